// Absolute value of real data (32f, 64f) and the modulus |re + i im| of complex data (32fc, 64fc).
//
// Real: x * s with s = (x AND sign) OR 1.0, so -0 becomes +0, -inf +inf, a NaN comes out quiet with its
// sign bit kept; the kernels keep the caller's rounding, flush-to-zero and denormals-are-zero modes
// (only the exception masks are forced), so a subnormal input gives +0 under denormals-are-zero.
//
// Complex: the squared modulus S is formed in the element precision and its square root taken from the
// processor's estimate of 1/sqrt(S) (relative error at most 1.5 * 2^-12), refined:
//   LA  one coupled Newton step for sqrt and 1/sqrt (32fc), or a degree-4 Taylor correction (64fc);
//   HA  S formed from split parts as hi + lo, so that the refinement sees the rounding error of S;
//   EP  the bare estimate (32fc) or a degree-2 correction (64fc).
// Elements whose S is outside the range where that arithmetic is safe (zero, tiny, huge, infinite or NaN
// parts) go to the fallback, which scales the parts by a power of two, forms S exactly enough from
// split parts and takes the root from a table seed with three coupled Newton steps and a correction.
// The estimate's last bits belong to the processor, so the LA, HA and EP results may differ in their
// last bits between processor models, never between builds on one. No warning is ever returned.
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/exact.h"
#include "vecmath/harness.h"
#include "vecmath/pow/hypot_tables.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;

// ---- real absolute value -------------------------------------------------------------------------------

template <class R>
inline R absLane(R x) {
  const R s = withBits<R>((bitsOf(x) & Bits<R>::kSign) | bitsOf(R(1)));  // ±1 with the sign of x
  return x * s;
}

template <class R>
StatusCode absReal(const ErrorSink& sink, const char* name, const R* s, R* d, int32_t len) {
  if (const StatusCode e = checkArgs(len, s, d)) return e;
  VmFrame<EnvMasksOnly> frame(sink, name, s, s, d, d);
  for (int64_t i = 0; i < len; ++i) st(d + i, absLane(ld<R>(s + i)));
  return frame.status();
}

// ---- the fallback (vcabs_cout_rare, vzabs_cout_rare) ----------------------------------------------------

// The seeds are the hypotenuse kernels' table: entry 256 p + k is 1/sqrt(2^p (1 + k/256)) to the nearest
// multiple of 2^-11.

// ---- blocks of the build's registers --------------------------------------------------------------------

// A block is a pack of four registers of each part (128 bytes with 32-byte registers, 64 with 16-byte
// ones), so that the pieces' long dependency chains (the fallback's especially) overlap; with AVX2 four
// measured 5-15% faster than two, while SSE2 has no registers to spare for more.
constexpr int kPieces = 4, kLanesD = Lanes<VD>::kN, kLanesF = Lanes<VF>::kN;

// ---- the fallback (vcabs_cout_rare, vzabs_cout_rare) ----------------------------------------------------

template <class T>
inline T split27(T z, T& l) {  // Dekker's split with 2^27 + 1: the head, and the tail in l
  const T t = z * 134217729.0;
  const T h = t - (t - z);
  l = z - h;
  return h;
}

// sqrt(x^2 + y^2) per lane for x, y >= 0 finite and not both zero; other lanes give values nobody uses
// (every table index stays below 512 whatever the bits). The exponent arithmetic runs on the exponent
// fields in place (e << 52): non-negative patterns below infinity order as the numbers they encode, so
// its comparisons are comparisons of doubles.
template <class T>
__attribute__((always_inline)) inline T hypotCore(T x, T y) {
  constexpr uint64_t kExp = 0x7FF0000000000000ull, kUnit = 1ull << 52;
  const T big = maxOf(x, y), small = minOf(y, x);
  const auto eb = as<VQ>(big) & kExp, es = as<VQ>(small) & kExp;
  // 2^k with k = 1025 - e, or 1002 - e when e < 25 (big below 2^-998), so that big becomes [4, 8) or
  // stays below 2^-20 and 2^k and 2^-k are both normal.
  const auto tiny = as<VQ>(big < 0x1p-998) & (23 * kUnit);
  const T up = as<VD>(2048 * kUnit - eb - tiny), down = as<VD>(eb - 2 * kUnit + tiny);
  // small is split too when the exponent fields are at most 6 apart.
  const auto nearParts = as<VD>(eb - es) <= withBits<double>(6 * kUnit);
  const T b = big * up, s = small * up;
  T bl, sl0;
  const T bh = split27(b, bl), sh0 = split27(s, sl0);
  const T sh = select(nearParts, sh0, T{}), sl = select(nearParts, sl0, s);
  const T S = (bh * bh + sh * sh) + ((s + sh) * sl + bl * (b + bh));
  // S = m 2^E (positive, normal), m in [1, 2): x0 = m 2^p in [1, 4) with p the low bit of E, the seed
  // T[p 256 + top eight fraction bits], and 2^q = 2^((E - p) / 2).
  const auto sb = as<VQ>(S), eS = sb >> 52;
  const auto p = (eS & 1) ^ 1;
  const T x0 = as<VD>((sb & 0x000FFFFFFFFFFFFFull) | ((p + 1023) << 52));
  const T twoQ = as<VD>(((eS + 1023 - p) >> 1) << 52);
  const T seed = gather(kHypotSeed, (p << 8) | ((sb >> 44) & 0xFF));
  T g = x0 * seed, h = seed * 0.5;
  for (int n = 0; n < 3; ++n) {
    const T r = 0.5 - g * h;
    g = g + g * r;
    h = h + h * r;
  }
  T gl;
  const T gh = split27(g, gl);
  // The residual x0 - g^2 = x0 - gh^2 - 2 gh gl - gl^2, each step exact: gh^2 and 2 gh gl have at most
  // 53 bits, and x0 - gh^2 cancels exactly (the two are within a factor of two).
  const T d = ((x0 - gh * gh) - 2.0 * gh * gl) - gl * gl;
  return (g + d * h) * twoQ * down;
}

// The modulus of an element the vector fallback does not take: an infinite or NaN part, or both parts
// zero. The single-precision kernels run it on the widened parts and narrow the result once.
inline double hypotSpecial(double re, double im) {
  if (isInfinite(re) || isInfinite(im)) return positiveInfinity<double>();
  // One NaN part: that part squared (quiet, its sign bit kept). Two: re * im, which is re's NaN made
  // quiet; chosen explicitly, since the compiler may swap the operands of a product.
  if (isNaN(re)) return isNaN(im) ? quieted(re) : re * re;
  if (isNaN(im)) return im * im;
  return 0.0;
}

// Sorts a block's flagged lanes, x and y the magnitudes of its parts: those whose parts are finite and
// not both zero go to the vector fallback (their bits in `here`); the bits of the others (an infinite or
// NaN part, or both zero) are returned for hypotSpecial. The masks are combined as unsigned vectors: GCC
// lowers the AND of two 64-bit lane comparison results lane by lane where SSE4.1 is missing.
template <class T>
__attribute__((always_inline)) inline uint32_t sortFlagged(const T& x, const T& y, uint32_t flagged,
                                                          uint32_t& here) {
  using R = typename PackTraits<T>::T;
  using U = typename Lanes<typename PackTraits<T>::Reg>::U;
  const R top = sizeof(R) == 4 ? R(0x1.fffffep127f) : R(0x1.fffffffffffffp1023);
  here = flagged & signBits(as<U>(x <= top) & as<U>(y <= top) & (as<U>(x != R(0)) | as<U>(y != R(0))));
  return flagged & ~here;
}

// ---- complex kernels ------------------------------------------------------------------------------------

enum class Level { LA, HA, EP };

// 32fc. The fast range of LA and HA: bits of S, signed, in 0x1E300000 (1.375 * 2^-67) to 0x60A00000
// (1.25 * 2^66); EP: exponent field of S neither 0 nor 255.
template <Level L>
struct AbsSingle {
  using C = Wyq32fc;
  using R = float;
  using T = Pack<VF, kPieces>;
  static constexpr int kBlock = kPieces * kLanesF;
  // The magnitudes of the parts are not kept for a flagged block but loaded again: kept, they are
  // spilled in every block of the SSE2 builds (10-20% of these kernels on unflagged data), while loading
  // again costs only flagged blocks, a few percent of their fallback's time.
  static constexpr bool kKeepParts = false;
  // Whole unflagged blocks straight from registers (absDirect) in the 32-byte builds.
  static constexpr bool kDirect = true;

  // The fast results of kBlock elements in r and the magnitudes of their parts in x and y; returns the
  // lanes outside the fast range.
  __attribute__((always_inline)) static uint32_t block(const C* a, T& r, T& x, T& y) {
    T re, im;
    deinterleave(&a->re, re, im);
    x = absBits(re), y = absBits(im);
    T S, hi = {}, lo = {};
    if (L != Level::HA) {
      S = y * y + x * x;
    } else {
      // big and small compared as bit patterns (sign bits clear, so signed comparisons serve); five-bit
      // heads, the small one dropped when the parts are more than four binades apart.
      const auto xBig = as<VI>(x) >= as<VI>(y);
      const T big = select(xBig, x, y), small = select(xBig, y, x);
      const T bh = as<VF>(as<VU>(big) & 0xFFF80000u), bl = big - bh;
      const auto far = as<VI>(big) - as<VI>(small) > 0x02000000;
      const T sh = select(far, T{}, as<VF>(as<VU>(small) & 0xFFF80000u));
      const T sl = small - sh;
      hi = bh * bh + sh * sh;
      lo = (small * sl + bl * (big + bh)) + sh * sl;
      S = hi + lo;
    }
    // The range test first: S then need not stay live through the refinement.
    Pack<VI, kPieces> flagged;
    if (L == Level::EP) {
      const auto f = as<VI>(as<VU>(S) >> 23 & 0xFFu);
      flagged = (f == 0) | (f == 0xFF);
    } else {
      // Outside [0x1E300000, 0x60A00000] as one comparison: sb - 0x1E300000 above 0x42700000 unsigned,
      // compared signed with both sides offset by 2^31 (an addition and a comparison instead of two
      // comparisons and an or). The offset is added in unsigned lanes, which wrap.
      flagged = as<VI>(as<VU>(S) + 0x61D00000u) > static_cast<int32_t>(0xC2700000u);
    }
    const uint32_t out = signBits(flagged);
    const T y0 = rsqrtEstimate(S);
    if (L == Level::EP) {
      r = S * y0;
    } else {
      const T s0 = S * y0, h0 = 0.5f * y0;
      const T t = 0.5f - s0 * h0;
      const T s1 = s0 + s0 * t, h1 = h0 + h0 * t;
      if (L == Level::LA) {
        r = s1 - h1 * (s1 * s1 - S);
      } else {
        const T q = as<VF>(as<VU>(s1) & 0xFFFFE000u), ql = s1 - q;
        const T e = s1 * ql + (q * ql + (q * q - hi));  // s1^2 - hi
        r = s1 - h1 * (e - lo);
      }
    }
    return out;
  }
  static int32_t rare(const C* a, R* slot) {
    *slot = static_cast<float>(hypotSpecial(a->re, a->im));
    return 0;
  }
};

// 64fc. V: the single-precision estimate of 1/sqrt(S) widened; the refinement uses W = S V^2 - 1 and
// the Taylor coefficients of (1 + W)^(-1/2) - 1. Fast range: upper word of S, signed, in 0x3BC00000
// (2^-67) to 0x44100000 (just above 2^66), that is 2^-67 <= S <= the double with bits 0x44100000FFFFFFFF
// (S is a NaN, or non-negative, or has its sign bit set and lies below the range either way).
template <Level L>
struct AbsDouble {
  using C = Wyq64fc;
  using R = double;
  using T = Pack<VD, kPieces>;
  static constexpr int kBlock = kPieces * kLanesD;
  // Kept: no slower than loading again on unflagged data in any build, and faster on flagged data.
  static constexpr bool kKeepParts = true;
  // Not direct: with parts above 2^33 nearly every block is flagged, and leaving the direct loop at each
  // chunk measured 2-3% slower than the chunked loop alone.
  static constexpr bool kDirect = false;

  __attribute__((always_inline)) static uint32_t block(const C* a, T& r, T& x, T& y) {
    T re, im;
    deinterleave(&a->re, re, im);
    x = absBits(re), y = absBits(im);
    T S, hi = {}, lo = {};
    if (L != Level::HA) {
      S = y * y + x * x;
    } else {
      // Seven-bit heads; the small one dropped when the upper words of big and small are more than
      // 0x00600000 apart (six binades), tested on the upper words in place as doubles.
      const T big = maxOf(x, y), small = minOf(y, x);  // chosen by x >= y: a NaN part is small
      const T bh = as<VD>(as<VQ>(big) & 0xFFFFC00000000000ull), bl = big - bh;
      constexpr uint64_t kUpper = 0xFFFFFFFF00000000ull;
      const auto far =
          as<VD>((as<VQ>(big) & kUpper) - (as<VQ>(small) & kUpper)) > withBits<double>(0x0060000000000000ull);
      const T sh = select(far, T{}, as<VD>(as<VQ>(small) & 0xFFFFC00000000000ull));
      const T sl = small - sh;
      hi = bh * bh + sh * sh;
      lo = (bl * (big + bh) + small * sl) + sh * sl;
      S = hi + lo;
    }
    // Combined as unsigned vectors (see sortFlagged).
    const uint32_t out = signBits(~(as<VQ>(S >= 0x1p-67) & as<VQ>(S <= withBits<double>(0x44100000FFFFFFFFull))));
    const T V = rsqrtEstimateViaFloat(S);
    if (L == Level::LA) {
      const T W = S * (V * V) - 1.0;
      const T p = W * (-0.5 + W * (0.375 + W * (-0.3125 + W * 0.2734375)));
      r = S * V + S * (p * V);
    } else if (L == Level::EP) {
      const T W = S * (V * V) - 1.0;
      const T p = W * (0.375 * W - 0.5);
      r = S * V + S * (p * V);
    } else {
      const T v2 = V * V;
      const T W = lo * v2 + (hi * v2 - 1.0);
      const T p = W * (-0.5 + W * (0.375 + W * (-0.3125 + W * (0.2734375 + W * -0.24609375))));
      r = hi * V + (lo * V + S * (V * p));
    }
    return out;
  }
  static int32_t rare(const C* a, R* slot) {
    *slot = hypotSpecial(a->re, a->im);
    return 0;
  }
};

// Whole blocks from element i while no lane of theirs is flagged, each computed in registers and stored
// straight to d; returns where the first flagged block starts (or the first start with fewer than a
// block left), which the chunked loop below takes from there with the same block arithmetic. A block of
// the chunked loop goes through the stack, and GCC copies its 32-byte registers in 16-byte pieces, whose
// loads wait for the stores to retire. The block is read whole before it is stored, and d writes at
// most the bytes of the elements read so far, so d may start where s does. A function of its own, so
// that the loop keeps its pointers and counter in registers.
template <class K>
__attribute__((noinline)) int64_t absDirect(const typename K::C* s, typename K::R* d, int64_t i, int64_t len) {
  using T = typename K::T;
  constexpr int W = K::kBlock, kN = Lanes<typename PackTraits<T>::Reg>::kN;
  for (; len - i >= W; i += W) {
    T r, x, y;
    if (K::block(s + i, r, x, y)) return i;
    for (int k = 0; k < kPieces; ++k) store(d + i + k * kN, r.v[k]);
  }
  return i;
}

// The loop of the complex kernels, a chunk of kChunk elements at a time. Each block of the chunk gets
// its fast results, its elements for hypotSpecial are done at once (reading their element before the
// block is stored), and the parts of its elements for the vector fallback are kept (widened to double);
// after the chunk's blocks those run through the fallback together, so that it computes only lanes that
// need it, whole vectors at a time, and their results replace the fast ones. A block is read whole
// before any of it is written and the kept parts are copies, so dst may start where src starts. A
// partial last block is copied with filler elements that stay on the fast path. The codes of
// hypotSpecial go through the frame's report path (they are 0, so none is ever reported). Blocks are
// copied whole, as bytes: stored register by register, the four-register SSE2 blocks get split by the
// compiler into 64-bit pieces on the stack, which made that build up to 1.6 times slower.
template <class K>
StatusCode runAbs(const ErrorSink& sink, const char* name, const typename K::C* s, typename K::R* d, int32_t len) {
  using C = typename K::C;
  using R = typename K::R;
  using T = typename K::T;
  using P = Pack<VD, kPieces>;
  constexpr int W = K::kBlock, kChunk = 8 * W, kGroup = kPieces * kLanesD;
  static_assert(sizeof(T) == W * sizeof(R), "block layout");
  if (const StatusCode e = checkArgs(len, s, d)) return e;
  VmFrame<EnvStandard> frame(sink, name, s, s, d, d);
  alignas(32) R out[W];
  alignas(32) double cx[kChunk + kGroup], cy[kChunk + kGroup], res[kGroup];
  int where[kChunk];
  for (int64_t c = 0; c < len; c += kChunk) {
    if constexpr (K::kDirect && kFloatBytes == 32) {  // 16-byte builds: no faster (their blocks spill)
      c = absDirect<K>(s, d, c, len);
      if (c == len) break;
    }
    const int n = len - c < kChunk ? static_cast<int>(len - c) : kChunk;
    R* const dc = d + c;
    int taken = 0;
    for (int b = 0; b < n; b += W) {
      const C* a = s + c + b;
      C in[W];
      const int m = n - b < W ? n - b : W;
      if (m < W) {
        for (int j = 0; j < W; ++j) in[j] = j < m ? a[j] : C{1, 1};
        a = in;
      }
      T r, x, y;
      const uint32_t flagged = K::block(a, r, x, y);
      if (__builtin_expect(flagged != 0, 0)) {
        if (!K::kKeepParts) {
          // Nothing has overwritten the block's elements yet (it is stored below, the fallback's results
          // after the chunk). The barrier keeps the compiler from reusing the fast path's magnitudes.
          T re, im;
          memoryBarrier();
          deinterleave(&a->re, re, im);
          x = absBits(re), y = absBits(im);
        }
        uint32_t here;
        uint32_t special = sortFlagged(x, y, flagged & allLanes(m), here);
        if (here) {
          alignas(32) R mx[W], my[W];
          __builtin_memcpy(mx, &x, sizeof x);
          __builtin_memcpy(my, &y, sizeof y);
          do {
            const int j = __builtin_ctz(here);
            here &= here - 1;
            cx[taken] = mx[j], cy[taken] = my[j], where[taken] = b + j;
            ++taken;
          } while (here);
        }
        if (special) {
          __builtin_memcpy(out, &r, sizeof r);
          do {
            const int j = __builtin_ctz(special);
            special &= special - 1;
            frame.special(K::rare(a + j, out + j), c + b + j, out[j], d);
          } while (special);
          __builtin_memcpy(&r, out, sizeof r);
        }
      }
      if (m == W) {
        __builtin_memcpy(dc + b, &r, sizeof r);
      } else {
        __builtin_memcpy(out, &r, sizeof r);
        for (int j = 0; j < m; ++j) dc[b + j] = out[j];
      }
    }
    if (taken) {
      for (int k = taken; k % kGroup; ++k) cx[k] = cy[k] = 1.0;
      for (int k = 0; k < taken; k += kGroup) {
        P x, y;
        __builtin_memcpy(&x, cx + k, sizeof x);
        __builtin_memcpy(&y, cy + k, sizeof y);
        const P r = hypotCore(x, y);
        __builtin_memcpy(res, &r, sizeof r);
        const int e = taken - k < kGroup ? taken - k : kGroup;
        for (int j = 0; j < e; ++j) dc[where[k + j]] = static_cast<R>(res[j]);
      }
    }
  }
  return frame.status();
}

}  // namespace
}  // namespace vm

StatusCode own_wyqs_sAbs_R2HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::absReal(k, "Abs 32f HA", s, d, n);
}
StatusCode own_wyqs_dAbs_R2HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::absReal(k, "Abs 64f HA", s, d, n);
}

#define WYQ_VM_COMPLEX_ABS(kernel, K, C, R, text)                            \
  StatusCode kernel(const vm::ErrorSink& k, const C* s, R* d, int32_t n) { \
    return vm::runAbs<vm::K>(k, text, s, d, n);                         \
  }
WYQ_VM_COMPLEX_ABS(own_wyqs_cAbs_R4LAynn, AbsSingle<vm::Level::LA>, Wyq32fc, Wyq32f, "Abs 32fc LA")
WYQ_VM_COMPLEX_ABS(own_wyqs_cAbs_R4HAynn, AbsSingle<vm::Level::HA>, Wyq32fc, Wyq32f, "Abs 32fc HA")
WYQ_VM_COMPLEX_ABS(own_wyqs_cAbs_R4EPnnn, AbsSingle<vm::Level::EP>, Wyq32fc, Wyq32f, "Abs 32fc EP")
WYQ_VM_COMPLEX_ABS(own_wyqs_zAbs_R4LAynn, AbsDouble<vm::Level::LA>, Wyq64fc, Wyq64f, "Abs 64fc LA")
WYQ_VM_COMPLEX_ABS(own_wyqs_zAbs_R4HAynn, AbsDouble<vm::Level::HA>, Wyq64fc, Wyq64f, "Abs 64fc HA")
WYQ_VM_COMPLEX_ABS(own_wyqs_zAbs_R4EPnnn, AbsDouble<vm::Level::EP>, Wyq64fc, Wyq64f, "Abs 64fc EP")
#undef WYQ_VM_COMPLEX_ABS

WYQ_NS_END

WYQ_VM_EXPORT(sAbs)
WYQ_VM_EXPORT(dAbs)
WYQ_VM_EXPORT(cAbs)
WYQ_VM_EXPORT(zAbs)
