// 8u windows of small integer taps in 16-bit lanes, the quotient taken in the same lanes.
//
// Sums: taps in -128 … 127 go into byte pairs, two window positions per PMADDUBSW (the samples of the two
// positions interleaved, the taps as signed bytes), the pair products added in 16-bit lanes. With the
// magnitudes of a pair adding up to at most 128 no pair saturates (128 * 255 < 2^15). The lanes then hold
// the window sum exactly in two cases: the sum of the absolute taps is at most 128 (|s| <= 32640, signed
// lanes), or every tap is at least 0 and they add up to at most 257 (0 <= s <= 65535, unsigned lanes,
// where the pair sums wrap modulo 2^16 on the way and the total does not).
//
// Quotient of n = |s| < 2^16 by a = |divisor| <= 32767: a power of two is a shift; otherwise, with 2^(l-1)
// < a < 2^l, m = ceil(2^(16+l) / a) lies in 2^16 … 2^17 and e = m a - 2^(16+l) < a <= 2^l, so n m /
// 2^(16+l) = Q + (R + n e / 2^(16+l)) / a with n e < 2^(16+l): floor(n m / 2^(16+l)) is the quotient Q
// for every such n. With m' = m - 2^16 and t = floor(n m' / 2^16) (PMULHUW), floor(n m / 2^16) = n + t
// and Q = (t + ((n - t) >> 1)) >> (l - 1), every step inside 16 bits. The remainder r = n - Q a (< a)
// against a - r decides the rounding as the mode says, then the sign, the offset and saturation.
//
// The result of every value is the exact rounded quotient, the one the 32-bit path computes: which of the
// two runs is a matter of speed alone.
#include "image/filter/general/general.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace general {
namespace {

using B8 = simd::VU8;
using S8 = simd::VS8;
using S16 = simd::VS16;
using U16 = simd::VU16;
constexpr int kB = simd::Lanes<B8>::kN;  // values per block
// At most 257 nonzero taps (each at least 1 in magnitude, 257 in all), so at most 257 pairs.
constexpr int kMaxPairs = 257;
// Bytes of results a run of narrow rows is computed into before they are moved to their rows.
constexpr int kRun = 1024;

struct Plan {
  int pairs;
  bool unsignedSums, pow2;
  uint32_t shift;  // k of a = 2^k, or l - 1
  // Constants of the finish, each in every lane.
  S16 a, mPrime, away, notZero, offset, offsetUp, offsetDown, divisorSign;
  intptr_t offA[kMaxPairs], offB[kMaxPairs];  // byte offsets of the pair's two positions from the window origin
  S8 taps[kMaxPairs];                         // (tap A, tap B) in every byte pair
};

// The quotients of one register of 16-bit sums, rounded, signed, offset and saturated to 0 … 255 (still in
// 16-bit lanes, ready for the unsigned pack).
template <bool Unsigned, bool Pow2>
WYQ_SIMD_INLINE S16 finish(S16 s, const Plan& p) {
  using namespace simd;
  S16 neg = zero<S16>();
  U16 n;
  if constexpr (Unsigned) {
    n = as<U16>(s);
  } else {
    neg = s >> 15;
    n = as<U16>((s ^ neg) - neg);
  }
  U16 q;
  if constexpr (Pow2) {
    q = shiftRightBy(n, p.shift);
  } else {
    const U16 t = mulHighUnsigned(n, as<U16>(p.mPrime));
    q = shiftRightBy(t + ((n - t) >> 1), p.shift);
  }
  const S16 r = as<S16>(n - q * as<U16>(p.a)), t = p.a - r;
  // Both r and a - r lie in 0 … 32767: 2r > a when r > a - r, a tie when they are equal.
  const S16 odd = -(as<S16>(q) & 1);
  const S16 up = ((r > t) | ((r == t) & (odd | p.away))) & p.notZero;
  const S16 qr = as<S16>(q) - up;  // q + 1 where the rounding goes up
  if constexpr (Unsigned) {
    // 0 <= qr <= 65535 (unsigned), the divisor positive: qr + offset saturated, then at most 255.
    const U16 x = subSat(addSat(as<U16>(qr), as<U16>(p.offsetUp)), as<U16>(p.offsetDown));
    return as<S16>(x - subSat(x, splat<U16>(255)));
  } else {
    const S16 sign = neg ^ p.divisorSign;
    return addSat((qr ^ sign) - sign, p.offset);
  }
}

template <bool Unsigned, bool Pow2>
WYQ_SIMD_INLINE void block(const uint8_t* src, uint8_t* out, const Plan& p) {
  using namespace simd;
  // Summed as unsigned lanes: the sums of nonnegative taps may pass 32767 on the way (modulo 2^16, defined
  // for unsigned lanes); the others never leave -32640 … 32640.
  U16 lo = zero<U16>(), hi = zero<U16>();
  for (int k = 0; k < p.pairs; ++k) {
    const B8 a = load<B8>(src + p.offA[k]), b = load<B8>(src + p.offB[k]);
    lo += as<U16>(mulAddBytes(interleaveLo(a, b), p.taps[k]));
    hi += as<U16>(mulAddBytes(interleaveHi(a, b), p.taps[k]));
  }
  // The interleaves and the pack work within 128-bit blocks, so the bytes come back in order.
  store(out, packSatBlocks<uint8_t>(finish<Unsigned, Pow2>(as<S16>(lo), p), finish<Unsigned, Pow2>(as<S16>(hi), p)));
}

// Values 0 … n - 1 (n >= kB) of the windows whose origins follow src; the last block overlaps the one
// before it where n is no multiple of kB (its values are computed twice, the same both times).
template <bool Unsigned, bool Pow2>
void span(const uint8_t* src, uint8_t* out, int64_t n, const Plan& p) {
  int64_t v = 0;
  for (; v + kB <= n; v += kB) block<Unsigned, Pow2>(src + v, out + v, p);
  if (v < n) block<Unsigned, Pow2>(src + (n - kB), out + (n - kB), p);
}

template <bool Unsigned, bool Pow2>
bool rows(const uint8_t* origin, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int64_t len, int32_t h,
          int64_t reach, const Plan& p) {
  if (len >= kB) {
    for (int32_t y = 0; y < h; ++y)
      span<Unsigned, Pow2>(rowAt(origin, srcStep, y), rowAt(dst, dstStep, y), len, p);
    return true;
  }
  // Narrow pieces: runs of whole rows, each run at least a block.
  if (srcStep > len + reach || srcStep > kRun) return false;
  const int64_t perRun = (kRun - len) / srcStep + 1;
  if ((h < perRun ? h - 1 : perRun - 1) * srcStep + len < kB) return false;
  uint8_t out[kRun];
  narrowRuns(dst, dstStep, srcStep, len, h, kRun, kB, out,
             [&](int32_t y0, int64_t n) { span<Unsigned, Pow2>(rowAt(origin, srcStep, y0), out, n, p); });
  return true;
}

}  // namespace

bool smallTaps8u(const uint8_t* origin, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t w, int32_t h,
                 int32_t ch, const SpecHeader* s) {
  using namespace simd;
  const int32_t kw = s->kernelWidth, kh = s->kernelHeight;
  const int64_t len = static_cast<int64_t>(w) * ch, reach = static_cast<int64_t>(kw - 1) * ch;
  // The windows' source and the destination must not share a byte: blocks may be stored twice.
  if (!windowsApart(origin, srcStep, static_cast<uint64_t>(len + reach), static_cast<uint64_t>(h) + kh - 1, dst, dstStep,
                    static_cast<uint64_t>(len), static_cast<uint64_t>(h)))
    return false;
  const int16_t* kLast = static_cast<const int16_t*>(s->kernel) + (static_cast<intptr_t>(kw) * kh - 1);
  int32_t sumAbs = 0;
  bool nonNegative = true;
  for (int32_t j = 0; j < kh; ++j)
    for (int32_t i = 0; i < kw; ++i) {
      const int32_t t = kLast[-(static_cast<intptr_t>(j) * kw + i)];
      if (t < -128 || t > 127) return false;
      sumAbs += t < 0 ? -t : t;
      nonNegative = nonNegative && t >= 0;
      if (sumAbs > 257) return false;
    }
  const int32_t divisor = s->divisor, offset = s->offset, mode = s->roundMode & 3;
  Plan p;
  if (nonNegative && divisor >= 1 && divisor <= 32767) {
    p.unsignedSums = true;
  } else if (sumAbs <= 128 && divisor >= -32767 && divisor <= 32767 && offset >= -32768 && offset <= 32767) {
    p.unsignedSums = false;
  } else {
    return false;
  }
  // Pairs of nonzero taps in the caller's order (a pair whose magnitudes pass 128 is split; a tap alone is
  // paired with 0 at its own position).
  p.pairs = 0;
  int32_t held = 0;
  intptr_t heldOff = 0;
  auto emit = [&](int32_t ta, intptr_t oa, int32_t tb, intptr_t ob) {
    const uint16_t word = static_cast<uint16_t>(static_cast<uint8_t>(ta) | static_cast<uint16_t>(static_cast<uint8_t>(tb)) << 8);
    p.taps[p.pairs] = as<S8>(splat<U16>(word));
    p.offA[p.pairs] = oa, p.offB[p.pairs] = ob;
    ++p.pairs;
  };
  for (int32_t j = 0; j < kh; ++j)
    for (int32_t i = 0; i < kw; ++i) {
      const int32_t t = kLast[-(static_cast<intptr_t>(j) * kw + i)];
      if (t == 0) continue;
      const intptr_t off = static_cast<intptr_t>(j) * srcStep + static_cast<intptr_t>(i) * ch;
      if (held == 0) {
        held = t, heldOff = off;
      } else if ((held < 0 ? -held : held) + (t < 0 ? -t : t) <= 128) {
        emit(held, heldOff, t, off);
        held = 0;
      } else {
        emit(held, heldOff, 0, heldOff);
        held = t, heldOff = off;
      }
    }
  if (held != 0) emit(held, heldOff, 0, heldOff);
  const uint32_t a = static_cast<uint32_t>(divisor < 0 ? -divisor : divisor);
  p.pow2 = (a & (a - 1)) == 0;
  p.a = splat<S16>(static_cast<int16_t>(a));
  if (p.pow2) {
    p.shift = static_cast<uint32_t>(__builtin_ctz(a));
    p.mPrime = zero<S16>();
  } else {
    const uint32_t l = 32 - static_cast<uint32_t>(__builtin_clz(a));
    const uint32_t m = static_cast<uint32_t>(((uint64_t{1} << (16 + l)) + a - 1) / a);
    p.shift = l - 1;
    p.mPrime = splat<S16>(static_cast<int16_t>(static_cast<uint16_t>(m - 65536)));
  }
  p.away = splat<S16>(mode == RoundNear ? 0 : -1);
  p.notZero = splat<S16>(mode == RoundZero ? 0 : -1);
  p.divisorSign = splat<S16>(divisor < 0 ? -1 : 0);
  p.offset = splat<S16>(static_cast<int16_t>(p.unsignedSums ? 0 : offset));
  // Unsigned sums: q + offset with q in 0 … 65535 is 255 or more for every q once the offset is 255, and
  // at most 0 once it is -65535, so the offset clamped there gives the same results.
  const int32_t c = offset < -65535 ? -65535 : offset > 255 ? 255 : offset;
  p.offsetUp = splat<S16>(static_cast<int16_t>(c > 0 ? c : 0));
  p.offsetDown = splat<S16>(static_cast<int16_t>(static_cast<uint16_t>(c < 0 ? -c : 0)));
  if (p.unsignedSums)
    return p.pow2 ? rows<true, true>(origin, srcStep, dst, dstStep, len, h, reach, p)
                  : rows<true, false>(origin, srcStep, dst, dstStep, len, h, reach, p);
  return p.pow2 ? rows<false, true>(origin, srcStep, dst, dstStep, len, h, reach, p)
                : rows<false, false>(origin, srcStep, dst, dstStep, len, h, reach, p);
}

}  // namespace general
}  // namespace filter
}  // namespace image
WYQ_NS_END
