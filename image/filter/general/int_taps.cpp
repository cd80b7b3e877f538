// Row drivers of the integer-tap and float-tap kinds on 8u, 16s and 16u images, and the two 8-bit kernels
// that image convolution runs.
//
// Integer taps: every window sum is exact (32-bit sums where the sum of the absolute taps times the
// largest sample magnitude fits, else 64-bit), divided by the divisor and rounded exactly as the spec's
// mode says, the offset added, saturated. No floating-point state is read or changed, so the caller's
// rounding field plays no part. Float taps: each sum is formed in one order, kernel rows top to bottom and
// taps left to right, one rounding per product and per addition; the offset is added and the row converted
// by the signal conversion in the spec's mode (which gives a NaN sum that conversion's result).
//
// Rows are taken in chunks of kChunk values kept on the stack, so no piece needs more than the windows
// themselves, whatever its width.
#include "image/filter/general/general.h"
#include "simd/mul_high32.h"
#include "wyq/wyqsignal.h"

#include <xmmintrin.h>

extern "C" decltype(wyqsConvert_32f8u_Sfs) WYQ_FN(wyqsConvert_32f8u_Sfs);
extern "C" decltype(wyqsConvert_32f16s_Sfs) WYQ_FN(wyqsConvert_32f16s_Sfs);
extern "C" decltype(wyqsConvert_32f16u_Sfs) WYQ_FN(wyqsConvert_32f16u_Sfs);

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace general {
namespace {

constexpr int kChunk = 512;

template <class T>
struct Range;
template <>
struct Range<uint8_t> {
  static constexpr int64_t lo = 0, hi = 255, magnitude = 255;
};
template <>
struct Range<int16_t> {
  static constexpr int64_t lo = -32768, hi = 32767, magnitude = 32768;
};
template <>
struct Range<uint16_t> {
  static constexpr int64_t lo = 0, hi = 65535, magnitude = 65535;
};

template <class T>
inline T saturate(int64_t v) {
  return static_cast<T>(v < Range<T>::lo ? Range<T>::lo : v > Range<T>::hi ? Range<T>::hi : v);
}

// Up to four taps of one kernel row in one pass over a chunk (exact integers: any grouping).
template <class Acc, class T, int CH, int N>
inline void intPass(Acc* __restrict acc, int n, const LooseT<T>* __restrict p, const Acc* k, bool store) {
  if (store) {
    for (int v = 0; v < n; ++v) {
      Acc s = k[0] * static_cast<Acc>(p[v]);
      for (int t = 1; t < N; ++t) s += k[t] * static_cast<Acc>(p[v + t * CH]);
      acc[v] = s;
    }
  } else {
    for (int v = 0; v < n; ++v) {
      Acc s = acc[v];
      for (int t = 0; t < N; ++t) s += k[t] * static_cast<Acc>(p[v + t * CH]);
      acc[v] = s;
    }
  }
}

// One chunk of window sums: acc[v] = sum over j < kh, i < kw of K[j][i] * row_j[v + i * ch].
template <class Acc, class T, int CH>
void sums(Acc* acc, int n, const uint8_t* origin, intptr_t srcStep, const int16_t* kLast, int32_t kw, int32_t kh) {
  bool store = true;
  for (int32_t j = 0; j < kh; ++j) {
    const LooseT<T>* row = reinterpret_cast<const LooseT<T>*>(rowAt(origin, srcStep, j));
    for (int32_t i = 0; i < kw; i += 4) {
      Acc k[4];
      const int m = kw - i < 4 ? kw - i : 4;
      for (int t = 0; t < m; ++t) k[t] = kLast[-(static_cast<intptr_t>(j) * kw + i + t)];
      const LooseT<T>* p = row + static_cast<intptr_t>(i) * CH;
      switch (m) {
        case 1: intPass<Acc, T, CH, 1>(acc, n, p, k, store); break;
        case 2: intPass<Acc, T, CH, 2>(acc, n, p, k, store); break;
        case 3: intPass<Acc, T, CH, 3>(acc, n, p, k, store); break;
        default: intPass<Acc, T, CH, 4>(acc, n, p, k, store); break;
      }
      store = false;
    }
  }
}

// Up to four taps of one kernel row, added one at a time in their order (each product and each addition
// rounded on its own); the first pass of a window starts from its first product.
template <class T, int CH, int N>
inline void floatPass(float* __restrict acc, int n, const LooseT<T>* __restrict p, const float* k, bool first) {
  if (first) {
    for (int v = 0; v < n; ++v) {
      float s = k[0] * static_cast<float>(p[v]);
      for (int t = 1; t < N; ++t) s = s + k[t] * static_cast<float>(p[v + t * CH]);
      acc[v] = s;
    }
  } else {
    for (int v = 0; v < n; ++v) {
      float s = acc[v];
      for (int t = 0; t < N; ++t) s = s + k[t] * static_cast<float>(p[v + t * CH]);
      acc[v] = s;
    }
  }
}

// s / 2^k rounded exactly, plus the offset, saturated; W the width the arithmetic runs in.
template <class W, class A, class T>
inline void powerOfTwo(const A* acc, int n, LooseT<T>* out, int32_t divisor, int32_t mode, int32_t offset) {
  const int k = __builtin_ctz(static_cast<uint32_t>(divisor));
  const W mask = static_cast<W>(divisor - 1), half = static_cast<W>(W{1} << (k - 1)), off = offset;
  auto store = [&](int v, W q) {
    const W x = q + off;
    out[v] = static_cast<T>(x < Range<T>::lo ? Range<T>::lo : x > Range<T>::hi ? Range<T>::hi : x);
  };
  if (mode == RoundZero) {
    for (int v = 0; v < n; ++v) {
      const W s = acc[v];
      store(v, (s + (s < 0 ? mask : 0)) >> k);
    }
  } else if (mode == RoundNear) {
    for (int v = 0; v < n; ++v) {
      const W s = acc[v], fl = s >> k, r = s & mask;
      store(v, fl + static_cast<W>(r + (fl & 1) > half));  // r > half, or a tie and fl odd
    }
  } else {
    for (int v = 0; v < n; ++v) {
      const W s = acc[v], fl = s >> k, r = s & mask;
      store(v, fl + static_cast<W>(r + static_cast<W>(s >= 0) > half));  // a tie goes up when s >= 0
    }
  }
}

using IV = simd::VS32;
using UV = simd::VU32;
constexpr int kLanes = simd::Lanes<IV>::kN;

// The rounded quotients of one register of sums |s| <= 2^31 - 1 (the exact quotient of |s| by |d| as a
// multiply and a shift, then the remainder n - q |d| decides the rounding and the signs are put back).
template <bool Pow2>
WYQ_SIMD_INLINE IV quotientLanes(IV s, const Divider& dv, int32_t mode) {
  using namespace simd;
  const IV neg = s >> 31;
  const UV n = as<UV>((s ^ neg) - neg), a = splat<UV>(dv.a);
  UV q, r;
  if constexpr (Pow2) {
    q = shiftRightBy(n, dv.shift);
    r = n & (a - 1);
  } else {
    q = shiftRightBy(mulHigh32Unsigned(n, splat<UV>(dv.m)), dv.shift);
    r = n - q * a;
  }
  // r - 1 lies in -1 ... 2^31 - 2 and t = |d| - r - 1 in 0 ... 2^31 - 1 (both formed in unsigned lanes),
  // so the comparisons of 2r with |d| are signed ones: 2r > |d| when r - 1 > t, 2r == |d| when r - 1 == t.
  const IV x = as<IV>(r - 1), t = as<IV>(a - r - 1);
  const IV tie = mode == RoundNear ? -as<IV>(q & 1) : splat<IV>(-1);
  const IV up = ((x > t) | ((x == t) & tie)) & splat<IV>(mode == RoundZero ? 0 : -1);
  const IV sign = neg ^ splat<IV>(dv.negative ? -1 : 0);
  return ((as<IV>(q) - up) ^ sign) - sign;
}

template <bool Pow2>
void quotientsOf(const int32_t* s, int32_t n, int32_t* q, const Divider& dv, int32_t mode) {
  int32_t v = 0;
  for (; v + kLanes <= n; v += kLanes) simd::store(q + v, quotientLanes<Pow2>(simd::load<IV>(s + v), dv, mode));
  if (v < n) simd::storePartial(q + v, quotientLanes<Pow2>(simd::loadPartial<IV>(s + v, n - v), dv, mode), n - v);
}

// Whole 16-byte blocks of results: quotients, then the offset, then saturation. The quotient is first
// clamped to the values that still reach the range plus one on each side, so adding the offset (any
// 32-bit value) cannot overflow and the narrowing store's saturation gives the result.
template <bool Pow2, class T>
int vectorFinish(const int32_t* acc, int n, LooseT<T>* out, const Divider& dv, int32_t mode, int32_t offset) {
  using namespace simd;
  constexpr int K = 16 / (kLanes * static_cast<int>(sizeof(T))), block = K * kLanes;
  auto clamp32 = [](int64_t v) { return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v); };
  const IV lo = splat<IV>(clamp32(Range<T>::lo - 1 - int64_t{offset})),
           hi = splat<IV>(clamp32(Range<T>::hi + 1 - int64_t{offset})), off = splat<IV>(offset);
  int v = 0;
  for (; v + block <= n; v += block) {
    Pack<IV, K> r;
    for (int k = 0; k < K; ++k) {
      IV q = quotientLanes<Pow2>(load<IV>(acc + v + k * kLanes), dv, mode);
      q = select(q < lo, lo, q);
      q = select(q > hi, hi, q);
      r.v[k] = q + off;
    }
    storeNarrowSat<T>(reinterpret_cast<T*>(out + v), r);
  }
  return v;
}

}  // namespace

Divider dividerOf(int32_t divisor) {
  Divider dv{};
  dv.negative = divisor < 0;
  dv.a = divisor < 0 ? 0u - static_cast<uint32_t>(divisor) : static_cast<uint32_t>(divisor);
  if ((dv.a & (dv.a - 1)) == 0) {
    dv.pow2 = true;
    dv.shift = static_cast<uint32_t>(__builtin_ctz(dv.a));
  } else {
    // a not a power of two, 2^(l-1) < a < 2^l: m = ceil(2^(31+l) / a) < 2^32, and m a - 2^(31+l) < a <= 2^l.
    const uint32_t l = 32 - static_cast<uint32_t>(__builtin_clz(dv.a));
    dv.m = static_cast<uint32_t>(((uint64_t{1} << (31 + l)) + dv.a - 1) / dv.a);
    dv.shift = l - 1;
  }
  return dv;
}

void roundedQuotients(const int32_t* s, int32_t n, int32_t* q, int32_t divisor, int32_t mode) {
  const Divider dv = dividerOf(divisor);
  if (dv.pow2) quotientsOf<true>(s, n, q, dv, mode);
  else quotientsOf<false>(s, n, q, dv, mode);
}

namespace {

// Quotients rounded exactly: mode 0 toward zero, 1 to nearest with ties to even, other to nearest with
// ties away from zero; then the offset, then saturation.
template <class Acc, class T>
void finishRow(const Acc* acc, int n, LooseT<T>* out, int32_t divisor, int32_t mode, int32_t offset) {
  const int64_t off = offset;
  if (divisor == 1) {
    for (int v = 0; v < n; ++v) out[v] = saturate<T>(static_cast<int64_t>(acc[v]) + off);
    return;
  }
  if (divisor > 1 && (divisor & (divisor - 1)) == 0) {
    // Shifts in the accumulator's width: the quotient of a 32-bit sum by 2 or more (at most 2^30 in
    // magnitude) plus an offset of at most 2^29 stays inside 32 bits; larger offsets take 64 bits.
    if constexpr (sizeof(Acc) == 4) {
      if (offset >= -(1 << 29) && offset <= (1 << 29)) {
        powerOfTwo<int32_t, Acc, T>(acc, n, out, divisor, mode, offset);
        return;
      }
    }
    powerOfTwo<int64_t, Acc, T>(acc, n, out, divisor, mode, offset);
    return;
  }
  int v0 = 0;
  if constexpr (sizeof(Acc) == 4) {
    // Sums of 32-bit accumulators (|s| <= 2^31 - 1) in vector lanes; the scalar loop takes the tail.
    const Divider dv = dividerOf(divisor);
    auto vf = [&](const int32_t* a, int m, LooseT<T>* o) {
      return dv.pow2 ? vectorFinish<true, T>(a, m, o, dv, mode, offset) : vectorFinish<false, T>(a, m, o, dv, mode, offset);
    };
    v0 = vf(acc, n, out);
    // The values past the last whole block as one more block ending at the last value: the results it
    // shares with the block before are stored again from the same sums (no source is read here).
    constexpr int block = static_cast<int>(16 / sizeof(T));
    if (v0 < n && n >= block) v0 = n, vf(acc + (n - block), block, out + (n - block));
  }
  const Acc d = static_cast<Acc>(divisor);
  const uint64_t ad = divisor < 0 ? 0 - static_cast<uint64_t>(static_cast<int64_t>(divisor))
                                  : static_cast<uint64_t>(divisor);
  for (int v = v0; v < n; ++v) {
    const Acc s = acc[v];
    Acc q = s / d;
    const Acc r = s % d;
    if (mode != RoundZero && r != 0) {
      const uint64_t twice = 2 * (r < 0 ? 0 - static_cast<uint64_t>(static_cast<int64_t>(r))
                                        : static_cast<uint64_t>(r));
      if (twice > ad || (twice == ad && (mode != RoundNear || (q & 1)))) q += (s < 0) != (divisor < 0) ? -1 : 1;
    }
    out[v] = saturate<T>(static_cast<int64_t>(q) + off);
  }
}

// 8-bit samples in 32-bit sums: each pair of adjacent taps (t_i, t_i+1) of a kernel row is one PMADDWD of
// the samples at i and i + 1 interleaved as 16-bit pairs, the window's pairs summed in registers for a
// block of kBlock values. Every pair sum and every partial sum is bounded by the sum of the absolute taps
// times 255, which the 32-bit accumulator's choice keeps below 2^31, so the sums are exact.
using WV = simd::VS16;
constexpr int kBlock = simd::Lanes<WV>::kN;
constexpr int kMaxPairs = 512;

// The tap-pair words of the window: row j's pair p is (t_2p, t_2p+1) in one 32-bit word, an odd last tap
// paired with 0. Returns 0 when the window has more pairs than the table holds.
int tapPairs(const int16_t* kLast, int32_t kw, int32_t kh, int32_t* pairs) {
  const int per = (kw + 1) / 2;
  if (static_cast<int64_t>(per) * kh > kMaxPairs) return 0;
  for (int32_t j = 0; j < kh; ++j)
    for (int p = 0; p < per; ++p) {
      const int16_t* k = kLast - static_cast<intptr_t>(j) * kw;
      const uint16_t lo = static_cast<uint16_t>(k[-2 * p]), hi = 2 * p + 1 < kw ? static_cast<uint16_t>(k[-2 * p - 1]) : 0;
      pairs[j * per + p] = static_cast<int32_t>(static_cast<uint32_t>(hi) << 16 | lo);
    }
  return per;
}

// Every value of a run of at least kBlock (else none): returns how many it summed. The values past the last
// whole block are one more block ending at the last value (the values it shares with the block before come
// out the same). Inlined where it is called, as the one loop of each row driver.
template <int CH>
WYQ_SIMD_INLINE int pairSums8u(int32_t* acc, int n, const uint8_t* origin, intptr_t srcStep, const int32_t* pairs,
                               int32_t kw, int32_t kh) {
  using namespace simd;
  const int per = (kw + 1) / 2;
  if (n < kBlock) return 0;
  for (int v = 0; v < n; v += kBlock) {
    if (v > n - kBlock) v = n - kBlock;
    IV lo = zero<IV>(), hi = zero<IV>();
    for (int32_t j = 0; j < kh; ++j) {
      const uint8_t* row = rowAt(origin, srcStep, j) + v;
      for (int p = 0; p < per; ++p) {
        const WV t = as<WV>(splat<IV>(pairs[j * per + p]));
        const WV a = loadWiden<WV, uint8_t>(row + 2 * p * CH);
        const WV b = 2 * p + 1 < kw ? loadWiden<WV, uint8_t>(row + (2 * p + 1) * CH) : zero<WV>();
        // Block order: lo holds values 0-3 of each 8-value block, hi values 4-7.
        lo += mulAddPairs(interleaveLo(a, b), t);
        hi += mulAddPairs(interleaveHi(a, b), t);
      }
    }
    storeHalves(acc + v, acc + v + 8, lo);
    storeHalves(acc + v + 4, acc + v + 12, hi);
  }
  return n;
}

template <class Acc, class T, int CH>
void intRows(const uint8_t* origin, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t w, int32_t h,
             const SpecHeader* s) {
  const int32_t kw = s->kernelWidth, kh = s->kernelHeight;
  const int16_t* kLast = static_cast<const int16_t*>(s->kernel) + (static_cast<intptr_t>(kw) * kh - 1);
  const int64_t len = static_cast<int64_t>(w) * CH;
  const int32_t mode = s->roundMode & 3;
  if constexpr (std::is_same_v<T, uint8_t> && sizeof(Acc) == 4)
    if (smallTaps8u(origin, srcStep, dst, dstStep, w, h, CH, s)) return;
  Acc acc[kChunk];
  int32_t pairs[kMaxPairs];
  const bool paired = std::is_same_v<T, uint8_t> && sizeof(Acc) == 4 && tapPairs(kLast, kw, kh, pairs) > 0;
  if (len < 16) {
    if constexpr (std::is_same_v<T, uint8_t> && sizeof(Acc) == 4) {
      // Narrow 8u pieces as runs of rows (narrowRuns), the leftover values of a run summed one by one.
      const int64_t reach = static_cast<int64_t>(kw - 1) * CH;
      if (paired && srcStep <= len + reach && srcStep <= kChunk &&
          windowsApart(origin, srcStep, static_cast<uint64_t>(len + reach), static_cast<uint64_t>(h) + kh - 1, dst,
                       dstStep, static_cast<uint64_t>(len), static_cast<uint64_t>(h))) {
        LooseT<T> outs[kChunk];
        narrowRuns(dst, dstStep, srcStep, len, h, kChunk, 0, outs, [&](int32_t y0, int64_t run) {
          const int n = static_cast<int>(run);
          const uint8_t* p = rowAt(origin, srcStep, y0);
          int32_t* a = reinterpret_cast<int32_t*>(acc);
          const int done = pairSums8u<CH>(a, n, p, srcStep, pairs, kw, kh);
          if (done < n) sums<Acc, T, CH>(acc + done, n - done, p + done, srcStep, kLast, kw, kh);
          finishRow<Acc, T>(acc, n, outs, s->divisor, mode, s->offset);
        });
        return;
      }
    }
    // Other narrow pieces: each value's window summed directly, the quotients of many rows taken in one
    // run.
    const int rows = static_cast<int>(kChunk / len);
    LooseT<T> outs[kChunk];
    for (int32_t y0 = 0; y0 < h; y0 += rows) {
      const int m = h - y0 < rows ? h - y0 : rows;
      for (int r = 0; r < m; ++r) {
        const uint8_t* o = rowAt(origin, srcStep, static_cast<intptr_t>(y0) + r);
        for (int v = 0; v < len; ++v) {
          Acc sum = 0;
          for (int32_t j = 0; j < kh; ++j) {
            const LooseT<T>* row = reinterpret_cast<const LooseT<T>*>(rowAt(o, srcStep, j)) + v;
            const int16_t* k = kLast - static_cast<intptr_t>(j) * kw;
            for (int32_t i = 0; i < kw; ++i) sum += static_cast<Acc>(k[-i]) * static_cast<Acc>(row[i * CH]);
          }
          acc[r * len + v] = sum;
        }
      }
      finishRow<Acc, T>(acc, static_cast<int>(m * len), outs, s->divisor, mode, s->offset);
      for (int r = 0; r < m; ++r)
        memcpy(rowAt(dst, dstStep, static_cast<intptr_t>(y0) + r), outs + r * len, static_cast<size_t>(len) * sizeof(T));
    }
    return;
  }
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* o = rowAt(origin, srcStep, y);
    LooseT<T>* out = reinterpret_cast<LooseT<T>*>(rowAt(dst, dstStep, y));
    for (int64_t v0 = 0; v0 < len; v0 += kChunk) {
      const int n = static_cast<int>(len - v0 < kChunk ? len - v0 : kChunk);
      const uint8_t* p = o + v0 * static_cast<int64_t>(sizeof(T));
      int done = 0;
      if constexpr (std::is_same_v<T, uint8_t> && sizeof(Acc) == 4)
        if (paired) done = pairSums8u<CH>(reinterpret_cast<int32_t*>(acc), n, p, srcStep, pairs, kw, kh);
      // A run shorter than a block (and every value of a window too large for the pair table).
      if (done < n) sums<Acc, T, CH>(acc + done, n - done, p + done * static_cast<int64_t>(sizeof(T)), srcStep, kLast, kw, kh);
      finishRow<Acc, T>(acc, n, out + v0, s->divisor, mode, s->offset);
    }
  }
}

template <class T>
void convertRow(const float* a, T* out, int n, int32_t mode) {
  if constexpr (sizeof(T) == 1) WYQ_FN(wyqsConvert_32f8u_Sfs)(a, out, n, mode, 0);
  else if constexpr (static_cast<T>(-1) < 0) WYQ_FN(wyqsConvert_32f16s_Sfs)(a, out, n, mode, 0);
  else WYQ_FN(wyqsConvert_32f16u_Sfs)(a, out, n, mode, 0);
}

}  // namespace

template <class T, int CH>
void intTapsDriver(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t w, int32_t h,
                   const void* spec, uint8_t*) {
  const SpecHeader* s = static_cast<const SpecHeader*>(spec);
  const Window g(s->kernelWidth, s->kernelHeight);
  const uint8_t* origin = advance(rowAt(src, srcStep, -g.ay), -static_cast<intptr_t>(g.ax) * CH * sizeof(T));
  const int16_t* rev = static_cast<const int16_t*>(s->kernel);
  const int64_t n = static_cast<int64_t>(g.kw) * g.kh;
  uint64_t taps = 0;
  for (int64_t i = 0; i < n; ++i) taps += static_cast<uint64_t>(rev[i] < 0 ? -rev[i] : rev[i]);
  if (taps * static_cast<uint64_t>(Range<T>::magnitude) <= 0x7FFFFFFF)
    intRows<int32_t, T, CH>(origin, srcStep, dst, dstStep, w, h, s);
  else
    intRows<int64_t, T, CH>(origin, srcStep, dst, dstStep, w, h, s);
}

template <class T, int CH>
void floatTapsDriver(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t w, int32_t h,
                     const void* spec, uint8_t*) {
  const SpecHeader* s = static_cast<const SpecHeader*>(spec);
  const Window g(s->kernelWidth, s->kernelHeight);
  const int32_t kw = g.kw, kh = g.kh;
  const uint8_t* origin = advance(rowAt(src, srcStep, -g.ay), -static_cast<intptr_t>(g.ax) * CH * sizeof(T));
  const float* kLast = static_cast<const float*>(s->kernel) + (static_cast<intptr_t>(kw) * kh - 1);
  const int64_t len = static_cast<int64_t>(w) * CH;
  const float offset = static_cast<float>(s->offset);
  const int32_t mode = s->roundMode & 3;
  float acc[kChunk];
  T conv[kChunk];
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* o = rowAt(origin, srcStep, y);
    uint8_t* out = rowAt(dst, dstStep, y);
    for (int64_t v0 = 0; v0 < len; v0 += kChunk) {
      const int n = static_cast<int>(len - v0 < kChunk ? len - v0 : kChunk);
      bool first = true;
      for (int32_t j = 0; j < kh; ++j) {
        const LooseT<T>* row = reinterpret_cast<const LooseT<T>*>(rowAt(o, srcStep, j)) + v0;
        for (int32_t i = 0; i < kw; i += 4) {
          float k[4];
          const int m = kw - i < 4 ? kw - i : 4;
          for (int t = 0; t < m; ++t) k[t] = kLast[-(static_cast<intptr_t>(j) * kw + i + t)];
          const LooseT<T>* p = row + static_cast<intptr_t>(i) * CH;
          switch (m) {
            case 1: floatPass<T, CH, 1>(acc, n, p, k, first); break;
            case 2: floatPass<T, CH, 2>(acc, n, p, k, first); break;
            case 3: floatPass<T, CH, 3>(acc, n, p, k, first); break;
            default: floatPass<T, CH, 4>(acc, n, p, k, first); break;
          }
          first = false;
        }
      }
      if (s->offset != 0)
        for (int v = 0; v < n; ++v) acc[v] = acc[v] + offset;
      // Converted into an aligned block, then moved: the destination row may start between samples.
      convertRow<T>(acc, conv, n, mode);
      memcpy(out + v0 * static_cast<int64_t>(sizeof(T)), conv, static_cast<size_t>(n) * sizeof(T));
    }
  }
}

#define WYQ_FILTER_INT_DRIVERS(T)                                                                              \
  template void intTapsDriver<T, 1>(const uint8_t*, intptr_t, uint8_t*, intptr_t, int32_t, int32_t, const void*, \
                                    uint8_t*);                                                                 \
  template void intTapsDriver<T, 3>(const uint8_t*, intptr_t, uint8_t*, intptr_t, int32_t, int32_t, const void*, \
                                    uint8_t*);                                                                 \
  template void intTapsDriver<T, 4>(const uint8_t*, intptr_t, uint8_t*, intptr_t, int32_t, int32_t, const void*, \
                                    uint8_t*);
WYQ_FILTER_INT_DRIVERS(uint8_t)
WYQ_FILTER_INT_DRIVERS(int16_t)
#define WYQ_FILTER_FLOAT_DRIVERS(T)                                                                            \
  template void floatTapsDriver<T, 1>(const uint8_t*, intptr_t, uint8_t*, intptr_t, int32_t, int32_t,          \
                                      const void*, uint8_t*);                                                  \
  template void floatTapsDriver<T, 3>(const uint8_t*, intptr_t, uint8_t*, intptr_t, int32_t, int32_t,          \
                                      const void*, uint8_t*);                                                  \
  template void floatTapsDriver<T, 4>(const uint8_t*, intptr_t, uint8_t*, intptr_t, int32_t, int32_t,          \
                                      const void*, uint8_t*);
WYQ_FILTER_FLOAT_DRIVERS(uint8_t)
WYQ_FILTER_FLOAT_DRIVERS(int16_t)
WYQ_FILTER_FLOAT_DRIVERS(uint16_t)

void ownAFilterRow_8u_C1R(const uint8_t* src, int32_t* acc, int32_t width, const int16_t* pairEntries, int32_t kw,
                          int32_t accumulate) {
  for (int32_t v = 0; v < width; ++v) {
    int32_t sum = 0;
    for (int32_t k = 0; k < kw; ++k) sum += pairEntries[(k / 2) * 8 + (k & 1)] * static_cast<int32_t>(src[v + k]);
    acc[v] = accumulate ? acc[v] + sum : sum;
  }
}

void ownAConvert32s_8u(const int32_t* acc, int32_t len, uint8_t* dst, float scale, int32_t shift) {
  for (int32_t i = 0; i < len; ++i) {
    int32_t v;
    if (shift >= 1) {
      const uint32_t x = static_cast<uint32_t>(acc[i]);
      const uint32_t t = x + ((1u << (shift - 1)) - 1) + ((x >> shift) & 1);
      v = static_cast<int32_t>(t) >> shift;
    } else {
      v = _mm_cvtss_si32(_mm_set_ss(static_cast<float>(acc[i]) * scale));
    }
    dst[i] = saturate<uint8_t>(v);
  }
}

}  // namespace general
}  // namespace filter
}  // namespace image
WYQ_NS_END
