// Layer up: the spec (size query and initialisation through one routine), the general scattering
// resampler and the closed-form doubling path of one-channel 32f data.
//
// Scattering. Source index s sits at x = float(s) · rate with base = ⌊x⌋ and frac = x - base. A
// fractional position (frac > kTiny) reaches d = base - h + 1 + j (j = 0 … 2h - 1) with the weight
// float(tap[j]) · frac + (1 - frac) · float(tap[j + 1]); an integral one reaches d = base - h + j (j = 0 … 2h)
// with tap[j]. Every destination sample is the sum of what reached it, in increasing s, times the
// reciprocal of the weight sum that reached its position (a true division). The sums are formed per
// destination sample by visiting its contributing s in increasing order: the same additions in the same
// order as scattering into a cleared buffer, so the float results are the scattering ones. 8u sums are
// exact integers, held in 64 bits and saturated where they are stored, so no tap set can overflow them.
//
// Work area (the spec's `work`): the source bordered by h mirrored pixels, then from the next multiple of
// 32 (A) the weight table (L + 2h floats, L = max(W', H')), then the row-pass rows at A + 8cL + 8h (8u,
// 16u) or A + 4cL + 8h (32f): rows -h … H + h - 1 of c · (W' + 2h) 32-bit values, column d at c · (h + d)
// (32f uses the first few of those rows as a ring, see the column pass).
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <array>
#include <type_traits>

#include "frame/export.h"
#include "frame/fpenv.h"
#include "simd/first_nan_add.h"
#include "simd/simd.h"
#include "vision/pyramid/levels.h"
#include "vision/pyramid/spec.h"
#include "wyq/wyqvision.h"

WYQ_NS_BEGIN
namespace pyramid {
namespace {

template <class T> struct UpType;
template <> struct UpType<Wyq8u> { using Tap = Wyq16s; using Row = int32_t; static constexpr int32_t code = 1; };
template <> struct UpType<Wyq16u> { using Tap = Wyq16s; using Row = float; static constexpr int32_t code = 5; };
template <> struct UpType<Wyq32f> { using Tap = Wyq32f; using Row = float; static constexpr int32_t code = 13; };

inline int64_t elemSizeOf(int32_t type) { return type == 1 ? 1 : type == 5 ? 2 : 4; }
inline int64_t alignUp(int64_t v, int64_t a) { return (v + a - 1) / a * a; }
inline double alignUp(double v, int64_t a) { return v + static_cast<double>(a); }  // an upper bound

// The spec size of the formula. Every term is positive, so once a double estimate lies below 2^32 the
// same sum in int64 is exact (the callers evaluate both).
template <class N>
N partSize(N w, N H, N k, N c, int32_t type) {
  const N h = static_cast<N>(static_cast<int64_t>(k) / 2), M = w > H ? w : H, P = (k + w - 1) * (k + H - 1),
          B = (w + 2 * h) * (H + 2 * h);
  if (type == 13) return 4 * c * B + 2 * (4 * c * (P + k + M - 1) + 4 * k + 112) + 32;
  return 2 * c * B + 2 * (4 * c * (P + 2 * (M + k) - 2) + 2 * k + 112) + 32;
}

// What processing uses for the largest destination of a w × H source at this rate, from any block
// address: taps, bordered source, weight table and row-pass rows (the doubling path's ring fits in the
// last).
template <class N>
N usedSize(N w, N H, N k, N c, int32_t type, float rate) {
  const N h = static_cast<N>(static_cast<int64_t>(k) / 2), e = static_cast<N>(elemSizeOf(type)),
          ts = static_cast<N>(type == 13 ? 4 : 2);
  const N Wd = static_cast<N>(upMax(static_cast<int32_t>(w), rate)), Hd = static_cast<N>(upMax(static_cast<int32_t>(H), rate));
  const N L = Wd > Hd ? Wd : Hd;
  return kTapsReach + alignUp(k * ts, 32) + alignUp(c * e * (w + 2 * h) * (H + 2 * h), 32) +
         (type == 13 ? 4 : 8) * c * L + 8 * h + 4 * c * (H + 2 * h) * (Wd + 2 * h);
}

template <class V>
inline void putField(uint8_t* block, size_t off, V v) {
  memcpy(block + off, &v, sizeof v);
}

// One routine behind every size query (flag 0) and initialisation (flag 1) of the six instances.
template <class K>
StatusCode ownPyramidLayerUpInit(LayerUpSpec** ppSpec, int32_t w, int32_t H, float rate, int32_t type, int32_t c,
                                 const K* kernel, int32_t k, int32_t mode, int32_t* pSize, uint8_t* block, int flag) {
  if (H < 1 || w < 1) return ErrSize;
  if (!rateOk(rate)) return ErrBadArgument;
  if (k < 3 || (k & 1) == 0) return ErrBadArgument;
  if (flag == 0) {
    if (!pSize) return ErrNullPointer;
  } else if (!ppSpec || !kernel || !block) {
    return ErrNullPointer;
  }
  if (flag == 0) {
    if (partSize<double>(w, H, k, c, type) > 4e9 || usedSize<double>(w, H, k, c, type, rate) > 4e9)
      return ErrSizeOverflow;
    int64_t size = partSize<int64_t>(w, H, k, c, type) + (kTapsReach - 79);
    const int64_t used = usedSize<int64_t>(w, H, k, c, type, rate);
    if (used > size) size = used;
    if (size > INT32_MAX) return ErrSizeOverflow;
    *pSize = static_cast<int32_t>(size);
    return StatusOk;
  }
  if (mode != 2) return ErrBadArgument;

  const int32_t h = k / 2;
  const uintptr_t taps = tapsAddress(block);
  const uintptr_t work = taps + static_cast<uintptr_t>(alignUp(int64_t(k) * static_cast<int64_t>(sizeof(K)), 32));
  K* t = reinterpret_cast<K*>(taps);
  bool symmetric = true;
  for (int32_t j = 0; j < h; ++j) {
    const K a = kernel[h - 1 - j], b = kernel[h + 1 + j];
    if constexpr (sizeof(K) == 2) symmetric &= a == b;
    else symmetric &= !(a - b > kTiny || b - a > kTiny);
  }
  if constexpr (sizeof(K) == 2) {
    // The integer taps must not depend on the caller's rounding mode.
    const FpEnvGuard env = FpEnvGuard::rounding(0u);
    float sum = static_cast<float>(4 * int32_t(kernel[h]));
    for (int32_t j = 0; j < h; ++j) sum += static_cast<float>(8 * int32_t(kernel[j]));
    const bool scale = sum > kTiny || sum < -kTiny;
    const float half = sum * 0.5f;
    auto tap = [&](K v) -> K {
      if (!scale) return v;
      // The rounded value is shifted as a 32-bit number, then saturated: keeping its low 16 bits first
      // would turn a rounded 32768 (the centre of -1 4 -1) into -32768.
      const int32_t r = truncSat32(static_cast<float>(4 * int32_t(v)) / half * 8192.0f + 0.5f) >> 1;
      return static_cast<K>(r > 32767 ? 32767 : r < -32768 ? -32768 : r);
    };
    for (int32_t j = 0; j < h; ++j) t[j] = t[k - 1 - j] = tap(kernel[j]);
    t[h] = tap(kernel[h]);
  } else {
    float sum = kernel[h];
    for (int32_t j = 0; j < h; ++j) sum = sum + 2.0f * kernel[j];
    const bool scale = sum > kTiny || sum < -kTiny;
    for (int32_t j = 0; j < h; ++j) t[j] = t[k - 1 - j] = scale ? kernel[j] / sum : kernel[j];
    t[h] = scale ? kernel[h] / sum : kernel[h];
  }
  // Field by field: the three reserved words stay as they were.
  putField(block, offsetof(LayerUpSpec, taps), reinterpret_cast<void*>(taps));
  putField(block, offsetof(LayerUpSpec, work), reinterpret_cast<void*>(work));
  putField(block, offsetof(LayerUpSpec, kernelSize), k);
  putField(block, offsetof(LayerUpSpec, elemType), type);
  putField(block, offsetof(LayerUpSpec, initWidth), w);
  putField(block, offsetof(LayerUpSpec, initHeight), H);
  putField(block, offsetof(LayerUpSpec, mode), int32_t(2));
  putField(block, offsetof(LayerUpSpec, rate), rate);
  *ppSpec = reinterpret_cast<LayerUpSpec*>(block);
  return symmetric ? StatusOk : WarnKernelNotSymmetric;
}

// One axis of the scattering: the taps, h, the rate.
template <class Tap>
struct Axis {
  const Tap* taps;
  int32_t h;
  float rate;

  // Whether source index s reaches destination position d, and with which weight. `integral` selects
  // the tap itself (`tap`), otherwise `wt` holds the interpolated weight.
  bool reach(int32_t s, int32_t d, float& wt, Tap& tap, bool& integral) const {
    const float x = static_cast<float>(s) * rate;
    const int32_t base = floorToInt(x);
    const float frac = x - static_cast<float>(base);
    integral = !(frac > kTiny);  // frac ≥ 0 with base = ⌊x⌋
    const int32_t j = d - base + h - (integral ? 0 : 1);
    if (j < 0 || j > 2 * h - (integral ? 0 : 1)) return false;
    if (integral) {
      tap = taps[j];
    } else {
      wt = static_cast<float>(taps[j]) * frac + (1.0f - frac) * static_cast<float>(taps[j + 1]);
    }
    return true;
  }
  // Calls f(s, integral, tap, wt) for every s in [sMin, sMax] that reaches d, in increasing s (wt is 0
  // for integral positions). At rate 2 every position 2s is integral and s reaches d exactly when
  // 0 ≤ d − 2s + h ≤ 2h, so the range is taken directly (the same set reach() accepts).
  template <class F>
  void each(int32_t d, int32_t sMin, int32_t sMax, F&& f) const {
    if (rate == 2.0f) {
      int32_t lo = (d - h + 1) >> 1, hi = (d + h) >> 1;  // ⌈(d − h) / 2⌉, ⌊(d + h) / 2⌋
      if (lo < sMin) lo = sMin;
      if (hi > sMax) hi = sMax;
      for (int32_t s = lo; s <= hi; ++s) f(s, true, taps[d - 2 * s + h], 0.0f);
      return;
    }
    int32_t s0, s1;
    candidates(d, sMin, sMax, s0, s1);
    float wt = 0.0f;
    Tap tap{};
    bool integral;
    for (int32_t s = s0; s <= s1; ++s)
      if (reach(s, d, wt, tap, integral)) f(s, integral, integral ? tap : Tap{}, integral ? 0.0f : wt);
  }
  // The source indices that can reach d lie in [lo, hi] (a superset; reach() decides).
  void candidates(int32_t d, int32_t sMin, int32_t sMax, int32_t& lo, int32_t& hi) const {
    const double r = static_cast<double>(rate);
    lo = static_cast<int32_t>(static_cast<double>(d - h) / r) - 2;
    hi = static_cast<int32_t>(static_cast<double>(d + h + 1) / r) + 2;
    if (lo < sMin) lo = sMin;
    if (hi > sMax) hi = sMax;
  }
};

// The 8u terms: fractional rows round half up through double, columns truncate; integral ones multiply.
inline int64_t rowTerm8(int32_t p, float wt) {
  return truncSat32(static_cast<double>(static_cast<float>(p) * wt) + 0.5);
}
inline int64_t colTerm8(int32_t q, float wt) { return truncSat32(static_cast<float>(q) * wt); }

// e where v = 2^e exactly (positive, normal, no fraction bits), else a value outside every caller's range.
inline int32_t powerOfTwoExponent(float v) {
  uint32_t bits;
  memcpy(&bits, &v, sizeof bits);
  return (bits & 0x807FFFFFu) == 0 && (bits >> 23) != 0 ? static_cast<int32_t>(bits >> 23) - 127 : -1000;
}
// The largest z with every tap a multiple of 2^z (15 for all-zero taps).
template <class I>
inline int32_t commonTwos(const I* t, int32_t n) {
  int32_t z2 = 15;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t z = t[i] != 0 ? __builtin_ctz(static_cast<uint32_t>(t[i])) : 15;
    z2 = z < z2 ? z : z2;
  }
  return z2;
}

// Three-channel 32f at rate 2: the interior columns of a row-pass row by registers. Position 2m + p takes
// the sources m + q (q = qLo(p) … qHi(p)) with tap[h + p − 2q] in increasing q, the listed path's sum term
// by term (starting from zero, products and sums rounded one at a time), so the values of one phase form
// one stream over the interleaved source, value 3m + c reading the values 3(m + q) + c: registers of
// consecutive values there, placed at their positions 2m + p by register shuffles. The reciprocal is the
// one of the phase, as the weight table holds it across the range (the caller checks).
struct Interior3f {
  using VF = simd::Vec<float, simd::kFloatBytes>;
  static constexpr int32_t kL = simd::kFloatBytes / 4;
  static constexpr int32_t kM = 8;  // position pairs a block: 3 · kM values a phase, whole registers
  int32_t qLo[2] = {0, 0}, qHi[2] = {0, 0};
  VF tv[2][32];
  VF rcp[2];

  // The phases' taps and the reciprocals of positions 2m and 2m + 1 (rcp2[0], rcp2[1]); false where a
  // phase has more sources than the registers held.
  bool setUp(const float* taps, int32_t h, const float* rcp2) {
    for (int32_t p = 0; p < 2; ++p) {
      qLo[p] = (p - h + 1) >> 1;  // as each() takes ⌈(d − h) / 2⌉ … ⌊(d + h) / 2⌋ from m
      qHi[p] = (p + h) >> 1;
      if (qHi[p] - qLo[p] >= 32) return false;
      for (int32_t q = qLo[p]; q <= qHi[p]; ++q) tv[p][q - qLo[p]] = simd::splat<VF>(taps[h + p - 2 * q]);
      rcp[p] = simd::splat<VF>(rcp2[p]);
    }
    return true;
  }
  // The source pixels a block from m reads: m + firstRead() … m + lastRead().
  int32_t firstRead() const { return qLo[0] < qLo[1] ? qLo[0] : qLo[1]; }
  int32_t lastRead() const { return kM - 1 + (qHi[0] > qHi[1] ? qHi[0] : qHi[1]); }
  // Positions dBegin … dEnd - 1 (dBegin even, the count a multiple of 2 · kM) of one row: b is the
  // bordered source row from column 0, s the source row of w pixels itself (the same values where both
  // have them; b may hold only the pixels the blocks reading past s need), out the row-pass row.
  void row(const float* b, const float* s, int32_t w, float* out, int32_t dBegin, int32_t dEnd) const {
    // The term counts of 3, 5 and 7 taps fixed, so that the sums unroll.
    const int32_t n0 = qHi[0] - qLo[0] + 1, n1 = qHi[1] - qLo[1] + 1;
    if (n0 == 3 && n1 == 2) rowBy<3, 2>(b, s, w, out, dBegin, dEnd);
    else if (n0 == 1 && n1 == 2) rowBy<1, 2>(b, s, w, out, dBegin, dEnd);
    else if (n0 == 3 && n1 == 4) rowBy<3, 4>(b, s, w, out, dBegin, dEnd);
    else rowBy<0, 0>(b, s, w, out, dBegin, dEnd);
  }
  // N0, N1: the phases' term counts (0: as set up).
  template <int32_t N0, int32_t N1>
  void rowBy(const float* bordered, const float* s, int32_t w, float* out, int32_t dBegin, int32_t dEnd) const {
    const int32_t first = firstRead(), last = lastRead();
    for (int32_t d = dBegin; d < dEnd; d += 2 * kM) {
      const int32_t m = d / 2;
      const float* b = m + first >= 0 && m + last <= w - 1 ? s : bordered;
      // Each phase's 3 · kM values as 16-byte quarters, then placed pixel by pixel by interleave().
      constexpr int32_t R = 3 * kM / kL;  // registers a phase
      VF a[2][R];
      for (int32_t k = 0; k < R; ++k) {
        a[0][k] = phase<N0>(b + 3 * m + k * kL, 0);
        a[1][k] = phase<N1>(b + 3 * m + k * kL, 1);
      }
      V4 v[2][3 * kM / 4];
      memcpy(v, a, sizeof v);  // the registers' quarters (moves between registers)
      for (int32_t g = 0; g < kM / 4; ++g) interleave(v[0] + 3 * g, v[1] + 3 * g, out + 3 * (d + 8 * g));
    }
  }
  // One register of phase p's values from src (N terms, 0: as set up). Where two NaNs meet, the running
  // sum's is kept: each addition takes the running sum as its first operand.
  template <int32_t N>
  WYQ_SIMD_INLINE VF phase(const float* src, int32_t p) const {
    const int32_t n = N > 0 ? N : qHi[p] - qLo[p] + 1;
    const float* q = src + 3 * qLo[p];
    VF acc = simd::splat<VF>(0.0f) + simd::load<VF>(q) * tv[p][0];
    for (int32_t i = 1; i < n; ++i) acc = simd::addKeepingFirstNaN(acc, simd::load<VF>(q + 3 * i) * tv[p][i]);
    return acc * rcp[p];
  }
  // Four pixels of each phase (A, B: three values a pixel, twelve a phase) as the 24 values of the eight
  // positions A0 B0 A1 B1 A2 B2 A3 B3, by two-register shuffles.
  using V4 = simd::Vec<float, 16>;
  static void interleave(const V4* a, const V4* b, float* out) {
    const V4 o0 = __builtin_shufflevector(a[0], b[0], 0, 1, 2, 4);
    const V4 t1 = __builtin_shufflevector(a[0], a[1], 3, 4, 3, 4);
    const V4 o1 = __builtin_shufflevector(b[0], t1, 1, 2, 4, 5);
    const V4 t2 = __builtin_shufflevector(b[0], b[1], 3, 4, 5, 5);
    const V4 o2 = __builtin_shufflevector(a[1], t2, 1, 4, 5, 6);
    const V4 t3 = __builtin_shufflevector(a[1], a[2], 2, 3, 4, 4);
    const V4 o3 = __builtin_shufflevector(t3, b[1], 0, 1, 2, 6);
    const V4 t4 = __builtin_shufflevector(b[1], b[2], 3, 4, 3, 4);
    const V4 o4 = __builtin_shufflevector(t4, a[2], 0, 1, 5, 6);
    const V4 o5 = __builtin_shufflevector(a[2], b[2], 3, 5, 6, 7);
    simd::store(out, o0);
    simd::store(out + 4, o1);
    simd::store(out + 8, o2);
    simd::store(out + 12, o3);
    simd::store(out + 16, o4);
    simd::store(out + 20, o5);
  }
};

template <class T, int C>
void closedForm(const T* src, int32_t srcStep, Size2D sr, T* dst, int32_t dstStep, Size2D dr, uint8_t* work);

template <class T, int C>
StatusCode layerUp(const T* pSrc, int32_t srcStep, Size2D sr, T* pDst, int32_t dstStep, Size2D dr, LayerUpSpec* pSpec) {
  using Tap = typename UpType<T>::Tap;
  using Row = typename UpType<T>::Row;
  constexpr int64_t e = sizeof(T);
  if (!pSrc || !pDst || !pSpec) return ErrNullPointer;
  if (sr.height < 1 || sr.width < 1) return ErrSize;
  if (srcStep < C * e * sr.width || dstStep < C * e * static_cast<int64_t>(dr.width)) return ErrStep;
  if (srcStep % e != 0 || dstStep % e != 0) return ErrStepAlign;
  const LayerUpSpec hd = loadHeader<LayerUpSpec>(pSpec);
  if (!rateOk(hd.rate)) return ErrBadArgument;
  const float rate = hd.rate;
  const Size2D lo{upMin(sr.width, rate), upMin(sr.height, rate)}, hi{upMax(sr.width, rate), upMax(sr.height, rate)};
  if (dr.height < lo.height || dr.width < lo.width || dr.height > hi.height || dr.width > hi.width) return ErrSize;
  // The work area holds a source of at most the initialised size, of the initialised type.
  if (sr.width > hd.initWidth || sr.height > hd.initHeight) return ErrSize;
  if (hd.elemType != UpType<T>::code) return ErrSpecMismatch;

  const int32_t k = hd.kernelSize, h = k / 2, w = sr.width, H = sr.height, Wd = dr.width, Hd = dr.height;
  const Tap* taps = static_cast<const Tap*>(hd.taps);
  uint8_t* work = static_cast<uint8_t*>(hd.work);

  if constexpr (sizeof(T) == 4 && C == 1) {
    static const float kFixed[5] = {0.0625f, 0.25f, 0.375f, 0.25f, 0.0625f};
    bool fixed = k == 5 && rate == 2.0f;
    for (int i = 0; fixed && i < 5; ++i) fixed = taps[i] == kFixed[i];
    if (fixed) {
      closedForm<T, C>(pSrc, srcStep, sr, pDst, dstStep, dr, work);
      return StatusOk;
    }
  }
  // 8u and 16u results never depend on the caller's rounding mode; 32f follows it.
  const FpEnvGuard env = sizeof(T) == 4 ? FpEnvGuard::untouched() : FpEnvGuard::rounding(0u);

  const int32_t bw = w + 2 * h;
  T* bord = reinterpret_cast<T*>(work);
  // 32f borders its rows band by band (see makeRows); the other types all at once.
  if constexpr (sizeof(T) != 4) ownCopyWithBorder<T, C>(pSrc, srcStep, w, H, bord, 3, h, h, h, h);
  const uintptr_t A = align32(reinterpret_cast<uintptr_t>(work) + static_cast<uintptr_t>(C * e) * bw * (H + 2 * h));
  const int32_t L = Wd > Hd ? Wd : Hd;
  float* wtab = reinterpret_cast<float*>(A) + h;
  Row* rows = reinterpret_cast<Row*>(A + (sizeof(T) == 4 ? 4 : 8) * static_cast<uintptr_t>(C) * L + 8 * h);
  const size_t rowStride = static_cast<size_t>(C) * (Wd + 2 * h);
  const Axis<Tap> ax{taps, h, rate};
  const int32_t r = static_cast<int32_t>(static_cast<double>(static_cast<float>(h) / rate) + 0.5);

  // Weight table over source indices -r … L + r - 1, then the reciprocals (N / sum; sums at most kTiny
  // stay as they are). The sums repeat with the phase of the position (at rate 2 two values fill the
  // table), so the last two quotients are kept: an equal sum gives the same quotient.
  const float N = sizeof(T) == 1 ? 32768.0f : 1.0f;
  float seenSum[2] = {0.0f, 0.0f}, seenRcp[2] = {0.0f, 0.0f};
  for (int32_t d = 0; d < L; ++d) {
    float acc = 0.0f;
    ax.each(d, -r, L + r - 1, [&](int32_t, bool integral, Tap tap, float wt) { acc += integral ? static_cast<float>(tap) : wt; });
    if (!(acc > kTiny || acc < -kTiny)) {
      wtab[d] = acc;
    } else if (acc == seenSum[d & 1]) {
      wtab[d] = seenRcp[d & 1];
    } else {
      seenSum[d & 1] = acc;
      wtab[d] = seenRcp[d & 1] = N / acc;
    }
  }

  // Row pass over the bordered rows the column pass reads (-r … H + h - 1), source columns -r … w + h - 1.
  int64_t maxRow = 0;  // 8u: the largest magnitude written
  // One destination column's value from the source indices that reach it, in increasing s.
  auto rowValue = [&](const T* b, int32_t d, auto&& each) {
    if constexpr (sizeof(T) == 1) {
      int64_t acc[C] = {};
      each([&](int32_t s, bool integral, Tap tap, float wt) {
        for (int ch = 0; ch < C; ++ch) {
          const int32_t p = b[static_cast<size_t>(s + h) * C + ch];
          acc[ch] += integral ? int64_t(p) * tap : rowTerm8(p, wt);
        }
      });
      std::array<Row, C> v;
      for (int ch = 0; ch < C; ++ch) v[ch] = truncSat32(toFloat(acc[ch]) * wtab[d] + 128.0f) >> 8;
      return v;
    } else {
      float acc[C] = {};
      each([&](int32_t s, bool integral, Tap tap, float wt) {
        for (int ch = 0; ch < C; ++ch) {
          const float p = static_cast<float>(b[static_cast<size_t>(s + h) * C + ch]);
          acc[ch] += integral ? p * static_cast<float>(tap) : p * wt;
        }
      });
      std::array<Row, C> v;
      for (int ch = 0; ch < C; ++ch) v[ch] = acc[ch] * wtab[d];
      return v;
    }
  };
  // Row-pass row i (-r ≤ i < H + h) lives in slot (i + h) mod ringRows of the row-pass area, and its
  // bordered source row in the same slot of the bordered rows. 32f and three-channel 8u rows are made in
  // bands just ahead of the destination rows that read them (see the column pass), so a few rows of the
  // row-pass area serve as a ring that stays in cache (32f borders its source rows band by band into a ring
  // as well; 8u borders the whole source first, slot i + h); the others make every row first (ringRows
  // covers them all, and the slot is i + h; one-channel 8u measured 1–3 % slower in bands).
  constexpr bool kBanded = sizeof(T) == 4 || (sizeof(T) == 1 && C == 3);
  int32_t ringRows = H + 2 * h;
  auto slotOf = [&](int32_t i) { return static_cast<size_t>(sizeof(T) == 4 ? (i + h) % ringRows : i + h); };
  auto outSlot = [&](int32_t i) { return static_cast<size_t>(kBanded ? (i + h) % ringRows : i + h); };
  auto rowOut = [&](int32_t i) { return rows + outSlot(i) * rowStride + static_cast<size_t>(C) * h; };
  auto rowIn = [&](int32_t i) { return bord + slotOf(i) * bw * C; };
  // Blocks of destination columns whose reaching sources are listed once and then serve every row;
  // kernels too long for the lists find their sources per row.
  constexpr int32_t kCols = 32, kMaxReach = 24;
  struct Reach {
    int32_t s;
    bool integral;
    Tap tap;
    float wt;
  };
  auto listedCols = [&](int32_t dBegin, int32_t dEnd, int32_t iBegin, int32_t iEnd) {
    for (int32_t d0 = dBegin; d0 < dEnd; d0 += kCols) {
      const int32_t nd = dEnd - d0 < kCols ? dEnd - d0 : kCols;
      Reach list[kCols][kMaxReach];
      int32_t count[kCols];
      bool listed = k + 6 <= kMaxReach;  // at most k + 6 candidates reach one position
      for (int32_t j = 0; j < nd && listed; ++j) {
        count[j] = 0;
        ax.each(d0 + j, -r, w + h - 1, [&](int32_t s, bool integral, Tap tap, float wt) {
          list[j][count[j]++] = Reach{s, integral, tap, wt};
        });
      }
      for (int32_t i = iBegin; i < iEnd; ++i) {
        const T* b = rowIn(i);
        Row* out = rowOut(i);
        for (int32_t j = 0; j < nd; ++j) {
          const int32_t d = d0 + j;
          const std::array<Row, C> v = listed ? rowValue(b, d, [&](auto&& f) {
            for (int32_t q = 0; q < count[j]; ++q) f(list[j][q].s, list[j][q].integral, list[j][q].tap, list[j][q].wt);
          }) : rowValue(b, d, [&](auto&& f) {
            ax.each(d, -r, w + h - 1, f);
          });
          for (int ch = 0; ch < C; ++ch) {
            out[d * C + ch] = v[ch];
            if constexpr (sizeof(T) == 1) maxRow = v[ch] > maxRow ? v[ch] : -v[ch] > maxRow ? -int64_t(v[ch]) : maxRow;
          }
        }
      }
    }
  };

  // 8u at rate 2, one or three channels: the interior columns (every reaching source inside the bordered
  // row) by registers of consecutive positions. Every position is integral; position d = 2m + p takes the sources
  // m + q (q = qLo … qHi) with tap[p − 2q + h] (a tap index outside the kernel is a zero tap). Below the
  // bound every product and partial sum is an integer under 2^24: the 32-bit integer sum is the listed
  // path's sum, exact in single precision, and the rescaling stays inside int32.
  // One channel: a register of four positions 2m, 2m + 1, 2m + 2, 2m + 3 (each 128-bit half; the upper
  // half of a 32-byte register two sources on) takes its sources in pairs: one byte shuffle places
  // (b[m + q], b[m + q + 1]) in the lanes of 2m and 2m + 1 and (b[m + 1 + q], b[m + 2 + q]) in those of
  // 2m + 2 and 2m + 3 as 16-bit pairs, and one 16-bit multiply-add takes each lane's own tap pair (even or
  // odd phase). An odd count of sources pads the last pair with a zero tap; the pair loads read up to 16
  // bytes on from a pair's first source, inside the work area (the weight table and the row-pass rows
  // follow the bordered source), and whatever they read beyond the kernel's reach is dropped by the
  // shuffle or multiplied by zero.
  // Run per band of rows iBegin … iEnd − 1 (the set-up, a few passes over the weight table, each time).
  int32_t vecBegin = 0, vecEnd = 0;
  [[maybe_unused]] auto interior8 = [&]([[maybe_unused]] int32_t iBegin, [[maybe_unused]] int32_t iEnd) {
  if constexpr (sizeof(T) == 1 && (C == 1 || C == 3)) {
    double tapSum = 0.0, maxW = 0.0;
    for (int32_t j = 0; j < k; ++j) tapSum += taps[j] < 0 ? -double(taps[j]) : double(taps[j]);
    for (int32_t d = 0; d < Wd; ++d) maxW = wtab[d] > maxW ? wtab[d] : -wtab[d] > maxW ? -wtab[d] : maxW;
    const double bound = 255.0 * tapSum;
    const int32_t qLo = -(h / 2), qHi = (h + 1) / 2, nq = qHi - qLo + 1, pairs = (nq + 1) / 2;
    if (rate == 2.0f && bound < 16777216.0 && bound * maxW + 256.0 < 2147483648.0 - 4194304.0 && nq <= 64) {
      vecBegin = -2 * r + h > 0 ? -2 * r + h : 0;
      vecBegin += vecBegin & 1;
      const int32_t last = 2 * (w + h - 1) - h + 1 < Wd - 1 ? 2 * (w + h - 1) - h + 1 : Wd - 1;
      constexpr int L = simd::kIntBytes / 4;
      using VI = simd::Vec<int32_t, simd::kIntBytes>;
      using VF = simd::Vec<float, simd::kIntBytes>;
      using V8 = simd::Vec<uint8_t, simd::kIntBytes>;
      using V16 = simd::Vec<int16_t, simd::kIntBytes>;
      // Positions a step: C1 two registers of L, C3 three registers of L values (L pixels).
      constexpr int32_t step = C == 1 ? 2 * L : L;
      const int32_t count = last + 1 - vecBegin > 0 ? (last + 1 - vecBegin) / step * step : 0;
      vecEnd = vecBegin + count;
      // Tap pair g of each phase as one 32-bit lane: source qLo + 2g in the low half, qLo + 2g + 1 above.
      auto phaseTap = [&](int32_t i, int32_t p) -> uint32_t {
        const int32_t j = h + p - 2 * (qLo + i);
        return i < nq && j >= 0 && j <= 2 * h ? static_cast<uint16_t>(taps[j]) : 0u;
      };
      auto tapPair = [&](int32_t g, int32_t p) {
        return static_cast<int32_t>(phaseTap(2 * g, p) | phaseTap(2 * g + 1, p) << 16);
      };
      const VF half = simd::splat<VF>(128.0f);
      // Per register kind J (one for one channel, three for three): its byte shuffle, its tap pairs.
      constexpr int kinds = C == 1 ? 1 : 3;
      uint8_t shuf[kinds][16];
      V16 pairTaps[kinds][32];
      VF rcp[kinds];
      // Three channels: a 128-bit half holds four consecutive values of four positions 2m … 2m + 3 (twelve
      // values, three halves J = 0, 1, 2). Value 4J + l is channel (4J + l) mod 3 of position
      // 2m + (4J + l) / 3, whose sources m + q sit at byte 3m + 3q + its offset below (the offset counts
      // from source m's first channel); one shuffle a half places the bytes of sources m + q and m + q + 1
      // (3 bytes apart) as a 16-bit pair, one multiply-add takes that lane's tap pair of its phase. The
      // upper half of a 32-byte register is the next four positions (6 bytes on). Each half's load reads
      // up to 16 bytes on from its first source, inside the work area as for one channel.
      static constexpr uint8_t kOff[2][3][4] = {{{0, 0, 1, 1}}, {{0, 1, 2, 0}, {1, 2, 3, 4}, {5, 3, 4, 5}}};
      // The position (from 2m) of lane l of register kind J.
      auto lanePos = [](int J, int l) { return C == 1 ? l & 3 : (4 * J + (l & 3)) / 3; };
      if constexpr (C == 3) {
        // In this range every reaching source lies inside the weight table's span, so the reciprocal is
        // the one of its phase (taken from the range's first two entries); a range where the table said
        // otherwise goes to the listed path.
        for (int32_t d = vecBegin; d < vecEnd; ++d)
          if (wtab[d] != wtab[vecBegin + ((d - vecBegin) & 1)]) vecEnd = vecBegin;
        if (vecEnd == vecBegin) vecBegin = vecEnd = 0;  // nothing below reads the table then
      }
      for (int J = 0; J < kinds && vecEnd > vecBegin; ++J) {
        for (int l = 0; l < 4; ++l) {
          // Lane l takes the bytes of its sources m + q and m + q + 1 (C bytes apart).
          const uint8_t o = kOff[C == 1 ? 0 : 1][J][l];
          shuf[J][4 * l] = o;
          shuf[J][4 * l + 1] = 0x80;
          shuf[J][4 * l + 2] = static_cast<uint8_t>(o + C);
          shuf[J][4 * l + 3] = 0x80;
        }
        if constexpr (C == 3) {
          float wl[L];
          for (int l = 0; l < L; ++l) wl[l] = wtab[vecBegin + (lanePos(J, l) & 1)];
          rcp[J] = simd::load<VF>(wl);
        }
        for (int32_t g = 0; g < pairs; ++g) {
          int32_t lanes[L];
          for (int l = 0; l < L; ++l) lanes[l] = tapPair(g, lanePos(J, l) & 1);
          pairTaps[J][g] = simd::load<V16>(lanes);
        }
      }
      // The rescale float(sum) · rcp + 128 is exact when every reciprocal of the range is one 2^e
      // (0 ≤ e ≤ 7) and the taps are multiples of 2^z with z + e ≥ 7 (float(sum) is exact below the
      // bound of 2^24; the result, a multiple of 2^7 under 2^31, keeps 24 bits): the truncated value is
      // then sum · 2^e + 128 itself, and its shift by 8 is (sum + 2^(7 − e)) >> (8 − e).
      int32_t rowE = vecEnd > vecBegin ? powerOfTwoExponent(wtab[vecBegin]) : -1;
      for (int32_t d = vecBegin; d < vecEnd && rowE >= 0; ++d)
        if (wtab[d] != wtab[vecBegin]) rowE = -1;
      const bool rowInt = rowE >= 0 && rowE <= 7 && commonTwos(taps, k) + rowE >= 7;
      const VI rowBias = simd::splat<VI>(rowInt ? int32_t(1) << (7 - rowE) : 0);
      const int32_t rowShift = 8 - rowE;
      auto rowsBy = [&](auto fixedPairs, auto integerRescale) {
        constexpr int32_t P = decltype(fixedPairs)::value;
        constexpr bool kInt = decltype(integerRescale)::value;
        auto rescale = [&](VI acc, VF rcpv) {
          if constexpr (kInt) return (acc + rowBias) >> rowShift;
          else return simd::truncToInt32(simd::toFloat(acc) * rcpv + half) >> 8;
        };
        const int32_t np = P > 0 ? P : pairs;
        // A fixed count of pairs keeps the tap pairs in registers across the rows.
        V16 tv[kinds][P > 0 ? P : 1];
        for (int J = 0; J < kinds; ++J)
          for (int32_t g = 0; g < P; ++g) tv[J][g] = pairTaps[J][g];
        // Pair g of a register starts 2g sources on; the upper half's block starts two sources on.
        auto sum = [&](const uint8_t* p, int J) {
          auto term = [&](int32_t g) {
            const V8 px = simd::shuffleBytes(simd::loadHalves<V8>(p + 2 * C * g, p + 2 * C * g + 2 * C), shuf[J]);
            if constexpr (P > 0) return simd::mulAddPairs(simd::as<V16>(px), tv[J][g]);
            else return simd::mulAddPairs(simd::as<V16>(px), pairTaps[J][g]);
          };
          VI acc = term(0);
          for (int32_t g = 1; g < np; ++g) acc += term(g);
          return acc;
        };
        for (int32_t i = iBegin; i < iEnd && vecEnd > vecBegin; ++i) {
          const T* b = rowIn(i) + C * (qLo + h);
          Row* out = rowOut(i);
          for (int32_t d = vecBegin; d < vecEnd; d += step) {
            const T* p = b + C * (d / 2);
            if constexpr (C == 1) {
              const VI v0 = rescale(sum(p, 0), simd::load<VF>(wtab + d));
              const VI v1 = rescale(sum(p + L / 2, 0), simd::load<VF>(wtab + d + L));
              simd::store(out + d, v0);
              simd::store(out + d + L, v1);
            } else {
              Row* o = out + 3 * d;
              for (int J = 0; J < 3; ++J)
                simd::storeHalves(o + 4 * J, o + 12 + 4 * J,
                                  rescale(sum(p, J), rcp[J]));
            }
          }
        }
      };
      auto rowsByPairs = [&](auto integerRescale) {
        if (pairs == 1) rowsBy(std::integral_constant<int32_t, 1>{}, integerRescale);
        else if (pairs == 2) rowsBy(std::integral_constant<int32_t, 2>{}, integerRescale);
        else if (pairs == 3) rowsBy(std::integral_constant<int32_t, 3>{}, integerRescale);
        else rowsBy(std::integral_constant<int32_t, 0>{}, integerRescale);
      };
      if (rowInt) rowsByPairs(std::true_type{});
      else rowsByPairs(std::false_type{});
      // These rows' magnitudes are bounded by the largest phase sum of 255 · |tap| times the largest
      // weight, rescaled (two more cover the product's rounding, the truncation and the flooring shift):
      // the column pass's range check takes that bound instead of the values.
      double phaseBound = 0.0;
      for (int32_t p = 0; p < 2; ++p) {
        double sum = 0.0;
        for (int32_t i = 0; i < nq; ++i) {
          const int32_t t = static_cast<int16_t>(phaseTap(i, p));
          sum += t < 0 ? -t : t;
        }
        phaseBound = sum > phaseBound ? sum : phaseBound;
      }
      const int64_t rowBound = static_cast<int64_t>((255.0 * phaseBound * maxW + 128.0) / 256.0) + 2;
      if (vecEnd > vecBegin) maxRow = rowBound > maxRow ? rowBound : maxRow;
    }
  }
  };
  // Three-channel 32f at rate 2: the interior columns by registers (see Interior3f).
  [[maybe_unused]] Interior3f in3;
  if constexpr (sizeof(T) == 4 && C == 3) {
    if (rate == 2.0f) {
      constexpr int32_t kM = Interior3f::kM;
      vecBegin = -2 * r + h > 0 ? -2 * r + h : 0;
      vecBegin += vecBegin & 1;
      const int32_t last = 2 * (w + h - 1) - h + 1 < Wd - 1 ? 2 * (w + h - 1) - h + 1 : Wd - 1;
      const int32_t count = last + 1 - vecBegin > 0 ? (last + 1 - vecBegin) / (2 * kM) * (2 * kM) : 0;
      vecEnd = vecBegin + count;
      for (int32_t d = vecBegin; d < vecEnd; ++d)
        if (wtab[d] != wtab[vecBegin + ((d - vecBegin) & 1)]) vecEnd = vecBegin;
      if (vecEnd > vecBegin && !in3.setUp(taps, h, wtab + vecBegin)) vecEnd = vecBegin;
      if (vecEnd == vecBegin) vecBegin = vecEnd = 0;
    }
  }
  // Row-pass rows iBegin … iEnd - 1, every destination column (32f: from their bordered rows, made here
  // as ownCopyWithBorder makes them, one row at a time).
  auto srcRow = [&](int32_t i) {
    const int32_t sy = i >= 0 && i < H ? i : mirrorIndex(i, H, 3);
    return reinterpret_cast<const T*>(reinterpret_cast<const uint8_t*>(pSrc) + static_cast<ptrdiff_t>(srcStep) * sy);
  };
  // Three-channel 32f with interior registers: the bordered rows need only the pixels the listed ends
  // (positions below vecBegin read sources up to (vecBegin − 1 + h) / 2, those from vecEnd on sources from
  // (vecEnd − h) / 2 − 1) and the interior blocks that reach past the source row read: pixels below
  // edgeLo and from edgeHi on, the mirrored columns included (they copy pixels 1 … h and w − 1 − h … w − 2);
  // the blocks inside read the source row where it lies.
  [[maybe_unused]] int32_t edgeLo = w, edgeHi = 0;
  if constexpr (sizeof(T) == 4 && C == 3)
    if (vecEnd > vecBegin) {
      const int32_t l1 = (vecBegin + h) / 2 + 1, l2 = -in3.firstRead() + in3.lastRead();
      const int32_t r1 = (vecEnd - h) / 2 - 1, r2 = w - 1 - in3.lastRead() + in3.firstRead();
      const int32_t lo = (l1 > l2 ? l1 : l2) + 1, hi = (r1 < r2 ? r1 : r2) - 1;
      if (lo > h && hi < w - 1 - h && lo < hi) {
        edgeLo = lo;
        edgeHi = hi;
      }
    }
  auto makeRows = [&](int32_t iBegin, int32_t iEnd) {
    if constexpr (sizeof(T) == 4)
      for (int32_t i = iBegin; i < iEnd; ++i) {
        if (edgeLo < edgeHi) {
          T* d = rowIn(i);
          const T* s = srcRow(i);
          memcpy(d + static_cast<size_t>(h) * C, s, sizeof(T) * C * static_cast<size_t>(edgeLo));
          memcpy(d + static_cast<size_t>(h + edgeHi) * C, s + static_cast<size_t>(edgeHi) * C,
                 sizeof(T) * C * static_cast<size_t>(w - edgeHi));
          for (int32_t a = 0; a < h; ++a) {
            memcpy(d + static_cast<size_t>(h - 1 - a) * C, d + static_cast<size_t>(h + 1 + a) * C, sizeof(T) * C);
            memcpy(d + static_cast<size_t>(h + w + a) * C, d + static_cast<size_t>(h + w - 2 - a) * C, sizeof(T) * C);
          }
        } else {
          ownCopyWithBorder<T, C>(srcRow(i), srcStep, w, 1, rowIn(i), 3, h, h, 0, 0);
        }
      }
    if constexpr (sizeof(T) == 1) interior8(iBegin, iEnd);
    if constexpr (sizeof(T) == 4 && C == 3)
      if (vecEnd > vecBegin)
        for (int32_t i = iBegin; i < iEnd; ++i) in3.row(rowIn(i) + 3 * h, srcRow(i), w, rowOut(i), vecBegin, vecEnd);
    listedCols(0, vecBegin, iBegin, iEnd);
    listedCols(vecEnd, Wd, iBegin, iEnd);
  };
  if constexpr (!kBanded) makeRows(-r, H + h);

  // Column pass over source rows -r … H + h - 1, in blocks of elements of a destination row.
  constexpr int32_t kBlock = 96, kMaxRows = 32;
  using Acc = typename std::conditional<sizeof(T) == 1, int64_t, float>::type;
  const int32_t elems = C * Wd;
  // The source rows destination row d reads, lo … hi (false when none reaches it).
  auto reachingRows = [&](int32_t d, int32_t& lo, int32_t& hi) {
    lo = H + h;
    hi = -r - 1;
    ax.each(d, -r, H + h - 1, [&](int32_t s, bool, Tap, float) {
      lo = s < lo ? s : lo;
      hi = s > hi ? s : hi;
    });
    return hi >= lo;
  };
  // Banded rows: when a destination row reaches past the rows made, the rows from there up
  // to its first reaching row plus the ring's size are made, so the column pass reads them from cache.
  // The ring holds the widest reach of one destination row plus a band of about kRingBytes; a row's slot is
  // overwritten only by a row at least ringRows further on, past every row a later destination row
  // reads, as long as the first reaching row never goes back (it does not at rates above 1; otherwise
  // every row is made at once).
  int32_t made = -r;  // rows -r … made - 1 are made
  if constexpr (kBanded) {
    constexpr int64_t kRingBytes = 192 * 1024;
    int32_t span = 1, prevLo = -r;
    bool forward = true;
    for (int32_t d = 0; d < Hd; ++d) {
      int32_t lo, hi;
      if (!reachingRows(d, lo, hi)) continue;
      span = hi - lo + 1 > span ? hi - lo + 1 : span;
      forward &= lo >= prevLo;
      prevLo = lo;
    }
    const int64_t band = kRingBytes / (static_cast<int64_t>(sizeof(Row)) * static_cast<int64_t>(rowStride));
    const int64_t ring = span + (band > 2 ? band : 2);
    // 8u keeps the whole row-pass area where it is small enough to stay in the cache levels near the core
    // (banding measured 2 % slower at 1.9 MB, 2–14 % faster at 12.6 MB).
    const int64_t whole = static_cast<int64_t>(sizeof(Row)) * static_cast<int64_t>(rowStride) * ringRows;
    const bool worth = sizeof(T) == 4 || whole > 2 * 1024 * 1024;
    if (forward && worth && ring < ringRows) ringRows = static_cast<int32_t>(ring);
  }
  for (int32_t d = 0; d < Hd; ++d) {
    T* const orow = reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(pDst) + static_cast<ptrdiff_t>(dstStep) * d);
    const float rcp = wtab[d];
    if constexpr (kBanded) {
      int32_t lo, hi;
      if (reachingRows(d, lo, hi) && hi >= made) {
        const int32_t from = made > lo ? made : lo, to = lo + ringRows < H + h ? lo + ringRows : H + h;
        makeRows(from, to);
        made = to;
      }
    }
    {
      if constexpr (sizeof(T) == 1) {
        // When this row's sums and their rescaled values stay inside int32 (bounded by the largest row
        // value times the magnitudes of the reaching weights), they run in 32-bit lanes: the same exact
        // integers (any order gives the same sum), the same single-precision steps, conversions that
        // cannot leave the range. The reaching rows are listed once and serve the whole row.
        const Row* qs[kMaxRows];
        int32_t ts[kMaxRows];
        float ws[kMaxRows];
        bool ints[kMaxRows];
        int32_t m = 0;
        bool fits = true;
        double weights = 0.0;
        ax.each(d, -r, H + h - 1, [&](int32_t s, bool integral, Tap tap, float wt) {
          weights += integral ? (tap < 0 ? -double(tap) : double(tap)) : (wt < 0.0f ? -double(wt) : double(wt));
          if (m == kMaxRows) {
            fits = false;
            return;
          }
          qs[m] = rowOut(s);
          ts[m] = tap;
          ws[m] = wt;
          ints[m] = integral;
          ++m;
        });
        const double bound = static_cast<double>(maxRow) * weights, limit = 2147483648.0 - 4194304.0;
        if (fits && bound < limit && bound * (rcp < 0.0f ? -double(rcp) : double(rcp)) < limit) {
          constexpr int L = simd::kIntBytes / 4;
          using VI = simd::Vec<int32_t, simd::kIntBytes>;
          using VF = simd::Vec<float, simd::kIntBytes>;
          const VF vr = simd::splat<VF>(rcp), vh = simd::splat<VF>(2097152.0f);
          bool allIntegral = true;
          for (int32_t i = 0; i < m; ++i) allIntegral &= ints[i];
          auto value = [&](int32_t at, auto integralOnly) {
            VI acc = simd::splat<VI>(0);
            for (int32_t i = 0; i < m; ++i) {
              const VI q = simd::load<VI>(qs[i] + at);
              if (integralOnly || ints[i]) acc += q * simd::splat<VI>(ts[i]);
              else acc += simd::truncToInt32(simd::toFloat(q) * simd::splat<VF>(ws[i]));
            }
            return simd::truncToInt32(simd::toFloat(acc) * vr + vh) >> 22;
          };
          int32_t x = 0;
          // Saturating packs clamp to 0 … 255 as the scalar form does.
          auto blocks = [&](auto integralOnly) {
            for (; x + 4 * L <= elems; x += 4 * L)
              simd::store(orow + x, simd::packSat4<uint8_t>(value(x, integralOnly), value(x + L, integralOnly),
                                                            value(x + 2 * L, integralOnly), value(x + 3 * L, integralOnly)));
          };
          // All-integral rows with few reaching rows (the common rate-2 kernels reach 2 or 3): the row
          // pointers and broadcast taps held in registers across the whole row, the count fixed at
          // compile time. The same integer sums as value() (exact, so in any order).
          // The rescale float(acc) · rcp + 2^21 is exact when rcp = 2^e (0 ≤ e ≤ 21), every tap a multiple
          // of 2^z with the sums' bound under 2^(24 + z) (float(acc) exact) and z + e ≥ 7 (the sum, a
          // multiple of 2^min(z + e, 21) under 2^31, keeps 24 bits): then the truncated value is the
          // integer acc · 2^e + 2^21 itself, and its shift by 22 is (acc + 2^(21 − e)) >> (22 − e). The
          // usual rate-2 kernels meet this (taps multiples of 2^11, rcp 2), so those rows stay integer.
          const int32_t e2 = powerOfTwoExponent(rcp), z2 = commonTwos(ts, m);
          const bool intRescale =
              e2 >= 0 && e2 <= 21 && z2 + e2 >= 7 && bound < static_cast<double>(int64_t(1) << (24 + z2));
          auto fixedBlocks = [&](auto count, auto integerRescale) {
            constexpr int32_t M = decltype(count)::value;
            constexpr bool kInt = decltype(integerRescale)::value;
            const Row* p[M];
            VI tv[M];
            for (int32_t i = 0; i < M; ++i) {
              p[i] = qs[i];
              tv[i] = simd::splat<VI>(ts[i]);
            }
            const VI bias = simd::splat<VI>(kInt ? int32_t(1) << (21 - e2) : 0);
            const int32_t sh = 22 - e2;
            auto fixedValue = [&](int32_t at) {
              VI acc = simd::load<VI>(p[0] + at) * tv[0];
              for (int32_t i = 1; i < M; ++i) acc += simd::load<VI>(p[i] + at) * tv[i];
              if constexpr (kInt) return (acc + bias) >> sh;
              else return simd::truncToInt32(simd::toFloat(acc) * vr + vh) >> 22;
            };
            for (; x + 4 * L <= elems; x += 4 * L)
              simd::store(orow + x, simd::packSat4<uint8_t>(fixedValue(x), fixedValue(x + L), fixedValue(x + 2 * L),
                                                            fixedValue(x + 3 * L)));
          };
          auto fixedBy = [&](auto count) {
            if (intRescale) fixedBlocks(count, std::true_type{});
            else fixedBlocks(count, std::false_type{});
          };
          if (allIntegral && m == 2) fixedBy(std::integral_constant<int32_t, 2>{});
          else if (allIntegral && m == 3) fixedBy(std::integral_constant<int32_t, 3>{});
          else if (allIntegral && m == 4) fixedBy(std::integral_constant<int32_t, 4>{});
          else if (allIntegral) blocks(std::true_type{});
          else blocks(std::false_type{});
          for (; x < elems; ++x) {
            int32_t acc = 0;
            for (int32_t i = 0; i < m; ++i)
              acc += ints[i] ? ts[i] * qs[i][x] : static_cast<int32_t>(static_cast<float>(qs[i][x]) * ws[i]);
            const int32_t t = static_cast<int32_t>(static_cast<float>(acc) * rcp + 2097152.0f) >> 22;
            orow[x] = static_cast<T>(t < 0 ? 0 : t > 255 ? 255 : t);
          }
          continue;
        }
      }
    }
    if constexpr (sizeof(T) == 4) {
      // 32f: the reaching rows and their multipliers listed once for the row, each register of elements
      // summed from zero in the same order, product by product (the block loop's terms and roundings).
      const Row* qs[kMaxRows];
      float ms[kMaxRows];
      int32_t m = 0;
      bool fits = true;
      ax.each(d, -r, H + h - 1, [&](int32_t s, bool integral, Tap tap, float wt) {
        if (m == kMaxRows) {
          fits = false;
          return;
        }
        qs[m] = rowOut(s);
        ms[m] = integral ? static_cast<float>(tap) : wt;
        ++m;
      });
      if (fits) {
        // Where two NaNs meet, the product's is kept (as the block loop gives it): each addition takes the
        // product as its first operand.
        using VF = simd::Vec<float, simd::kFloatBytes>;
        constexpr int32_t L = simd::kFloatBytes / 4;
        const VF vr = simd::splat<VF>(rcp);
        VF wv[kMaxRows];
        for (int32_t i = 0; i < m; ++i) wv[i] = simd::splat<VF>(ms[i]);
        int32_t x = 0;
        // M reaching rows (0: m, which may be none), each register's terms in row order.
        auto blocks = [&](auto count) {
          constexpr int32_t M = decltype(count)::value;
          const int32_t n = M > 0 ? M : m;
          // A fixed count keeps the row pointers and multipliers in registers across the row.
          const Row* p[M > 0 ? M : 1];
          VF t[M > 0 ? M : 1];
          for (int32_t i = 0; i < M; ++i) {
            p[i] = qs[i];
            t[i] = wv[i];
          }
          auto term = [&](int32_t i, int32_t at) {
            if constexpr (M > 0) return t[i] * simd::load<VF>(p[i] + at);
            else return wv[i] * simd::load<VF>(qs[i] + at);
          };
          for (; x + 4 * L <= elems; x += 4 * L) {
            VF a[4];
            for (int j = 0; j < 4; ++j) a[j] = simd::zero<VF>();
            for (int32_t i = 0; i < n; ++i)
              for (int j = 0; j < 4; ++j) a[j] = simd::addKeepingFirstNaN(term(i, x + j * L), a[j]);
            for (int j = 0; j < 4; ++j) simd::store(orow + x + j * L, a[j] * vr);
          }
        };
        if (m == 2) blocks(std::integral_constant<int32_t, 2>{});
        else if (m == 3) blocks(std::integral_constant<int32_t, 3>{});
        else if (m == 4) blocks(std::integral_constant<int32_t, 4>{});
        else blocks(std::integral_constant<int32_t, 0>{});
        for (; x < elems; ++x) {
          float a = 0.0f;
          for (int32_t i = 0; i < m; ++i) {
            const float p = ms[i] * qs[i][x];
            a = p != p ? p : a + p;
          }
          orow[x] = a * rcp;
        }
        continue;
      }
    }
    for (int32_t e0 = 0; e0 < elems; e0 += kBlock) {
      const int32_t n = elems - e0 < kBlock ? elems - e0 : kBlock;
      T* const o = orow + e0;
      Acc acc[kBlock] = {};
      ax.each(d, -r, H + h - 1, [&](int32_t s, bool integral, Tap tap, float wt) {
        const Row* q = rowOut(s) + e0;
        if constexpr (sizeof(T) == 1) {
          if (integral)
            for (int32_t x = 0; x < n; ++x) acc[x] += int64_t(tap) * q[x];
          else
            for (int32_t x = 0; x < n; ++x) acc[x] += colTerm8(q[x], wt);
        } else {
          const float m = integral ? static_cast<float>(tap) : wt;
          for (int32_t x = 0; x < n; ++x) acc[x] += m * q[x];
        }
      });
      for (int32_t x = 0; x < n; ++x) {
        if constexpr (sizeof(T) == 1) {
          const int32_t t = truncSat32(toFloat(acc[x]) * rcp + 2097152.0f) >> 22;
          o[x] = static_cast<T>(t < 0 ? 0 : t > 255 ? 255 : t);
        } else if constexpr (sizeof(T) == 2) {
          const float v = acc[x] * rcp;
          o[x] = static_cast<T>(v > 0.0f ? (v < 65535.0f ? static_cast<int32_t>(v) : 65535) : 0);
        } else {
          o[x] = acc[x] * rcp;
        }
      }
    }
  }
  return StatusOk;
}

// a0 b0 a1 b1 … from the low halves of a and b (High: from their high halves), in lane order.
template <bool High, class V>
inline V zipFloats(V a, V b) {
  if constexpr (sizeof(V) == 32) {
    if constexpr (High) return __builtin_shufflevector(a, b, 4, 12, 5, 13, 6, 14, 7, 15);
    else return __builtin_shufflevector(a, b, 0, 8, 1, 9, 2, 10, 3, 11);
  } else {
    if constexpr (High) return __builtin_shufflevector(a, b, 2, 6, 3, 7);
    else return __builtin_shufflevector(a, b, 0, 4, 1, 5);
  }
}

// The closed form of the kernel 1 4 6 4 1 at rate 2 (one-channel 32f only): see the header. One source
// row or column: s[-1] = s[1] and s[w] = s[w - 1]; the general shape mirrors on all sides through a border
// of 2. Every addition keeps its left operand's NaN where both are NaN (the order written), in the
// registers and the scalar ends alike.
template <class T, int C>
void closedForm(const T* src, int32_t srcStep, Size2D sr, T* dst, int32_t dstStep, Size2D dr, uint8_t* work) {
  using VF = simd::Vec<float, simd::kFloatBytes>;
  constexpr int32_t L = simd::kFloatBytes / 4;
  auto add = [](auto a, auto b) { return simd::addKeepingFirstNaN(a, b); };
  const int32_t w = sr.width, H = sr.height;
  auto dstRow = [&](int32_t y) {
    return reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(dst) + static_cast<ptrdiff_t>(dstStep) * y);
  };
  // One line of n samples, sample i at get(i); even and odd results through put(position, value).
  auto line = [&](int32_t n, auto get, auto put) {
    for (int32_t x = 0; x < n; ++x) {
      const float s = get(x);
      float ev, od;
      if (x == 0) {
        const float s1 = n > 1 ? get(1) : s;
        ev = add(6.0f * s, 2.0f * s1) * 0.125f;
        od = (add(s, s1) * 4.0f) * 0.125f;
      } else if (x < n - 1) {
        ev = add(add(6.0f * s, get(x - 1)), get(x + 1)) * 0.125f;
        od = (add(s, get(x + 1)) * 4.0f) * 0.125f;
      } else {
        ev = add(add(6.0f * s, s), get(x - 1)) * 0.125f;
        od = (add(s, s) * 4.0f) * 0.125f;
      }
      put(2 * x, ev);
      put(2 * x + 1, od);
    }
  };
  if (H == 1) {
    const float* s = reinterpret_cast<const float*>(src);
    line(w, [&](int32_t i) { return s[i]; }, [&](int32_t p, float v) {
      if (p >= dr.width) return;
      for (int32_t y = 0; y < dr.height; ++y) dstRow(y)[p] = v;
    });
    return;
  }
  if (w == 1) {
    line(H, [&](int32_t i) {
      return *reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(src) + static_cast<ptrdiff_t>(srcStep) * i);
    }, [&](int32_t p, float v) {
      if (p >= dr.height) return;
      for (int32_t x = 0; x < dr.width; ++x) dstRow(p)[x] = v;
    });
    return;
  }
  // The work area keeps room for the bordered source before the ring; the row pass reads the source rows
  // where they lie, the border mirrored by index (b[-1] = s[1], b[w] = s[w - 2]; rows likewise).
  const int32_t bw = w + 4;
  const size_t ringLen = static_cast<size_t>((2 * w + 3) & ~3);
  float* ring = reinterpret_cast<float*>(align32(reinterpret_cast<uintptr_t>(work) + 4 * static_cast<uintptr_t>(bw) * (H + 4)));
  const VF six = simd::splat<VF>(6.0f), four = simd::splat<VF>(4.0f);
  // Row i (-1 … H) of the bordered source into ring slot (i + 3) mod 3, unnormalised (8 × the result).
  // A register of the interior samples x … x + L - 1 (1 ≤ x, x + L ≤ w - 1) reads s[x - 1] … s[x + L];
  // the last register ends at sample w - 2 (overlapping the one before with the same values).
  auto rowPass = [&](int32_t i) {
    const float* s = reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(src) +
                                                    static_cast<ptrdiff_t>(srcStep) * mirrorIndex(i, H, 3));
    float* R = ring + ringLen * static_cast<size_t>((i + 3) % 3);
    auto block = [&](int32_t x) {
      const VF c = simd::load<VF>(s + x), n = simd::load<VF>(s + x + 1);
      const VF ev = add(add(six * c, simd::load<VF>(s + x - 1)), n), od = add(c, n) * four;
      simd::store(R + 2 * x, zipFloats<false>(ev, od));
      simd::store(R + 2 * x + L, zipFloats<true>(ev, od));
    };
    auto one = [&](int32_t x, float left, float right) {
      R[2 * x] = add(add(6.0f * s[x], left), right);
      R[2 * x + 1] = add(s[x], right) * 4.0f;
    };
    one(0, s[1], s[1]);
    int32_t x = 1;
    for (; x + L <= w - 1; x += L) block(x);
    if (x < w - 1 && w - 1 - L >= 1) {
      block(w - 1 - L);
      x = w - 1;
    }
    for (; x < w - 1; ++x) one(x, s[x - 1], s[x + 1]);
    one(w - 1, s[w - 2], s[w - 2]);
  };
  auto slot = [&](int32_t i) { return ring + ringLen * static_cast<size_t>((i + 3) % 3); };
  const int32_t pairs = dr.height / 2;
  const int32_t last = (dr.height & 1) ? (dr.height - 1) / 2 : -1;
  const int32_t ys = last > pairs - 1 ? last : pairs - 1;
  const VF c64 = simd::splat<VF>(0.015625f), c16 = simd::splat<VF>(0.0625f);
  for (int32_t y = 0; y <= ys; ++y) {
    if (y == 0) {
      rowPass(-1);
      rowPass(0);
    }
    rowPass(y + 1);
    const float *Rm = slot(y - 1), *R0 = slot(y), *Rp = slot(y + 1);
    float* o = dstRow(2 * y);
    auto even = [&](int32_t j, VF c, VF p) { simd::store(o + j, add(add(six * c, simd::load<VF>(Rm + j)), p) * c64); };
    int32_t j = 0;
    if (2 * y + 1 < dr.height) {
      // Both rows of the pair from one read of R_y and R_{y+1}.
      float* o1 = dstRow(2 * y + 1);
      for (; j + L <= dr.width; j += L) {
        const VF c = simd::load<VF>(R0 + j), p = simd::load<VF>(Rp + j);
        even(j, c, p);
        simd::store(o1 + j, add(c, p) * c16);
      }
      for (int32_t t = j; t < dr.width; ++t) o1[t] = add(R0[t], Rp[t]) * 0.0625f;
    }
    for (; j + L <= dr.width; j += L) even(j, simd::load<VF>(R0 + j), simd::load<VF>(Rp + j));
    for (; j < dr.width; ++j) o[j] = add(add(6.0f * R0[j], Rm[j]), Rp[j]) * 0.015625f;
  }
}

}  // namespace
}  // namespace pyramid
WYQ_NS_END

using namespace wyq::WYQ_CODE::pyramid;

#define WYQ_LAYER_UP(T, ET, KT, C, CODE)                                                                          \
  extern "C" StatusCode WYQ_FN(wyqiPyramidLayerUpGetSize_##T##_C##C##R)(Size2D srcRoi, Wyq32f rate, int32_t kerSize, \
                                                                       int32_t* pSpecSize) {                     \
    return ownPyramidLayerUpInit<KT>(nullptr, srcRoi.width, srcRoi.height, rate, CODE, C, nullptr, kerSize, 0,       \
                                     pSpecSize, nullptr, 0);                                                      \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiPyramidLayerUpGetSize_##T##_C##C##R);                                                   \
  extern "C" StatusCode WYQ_FN(wyqiPyramidLayerUpInit_##T##_C##C##R)(LayerUpSpec * *ppSpec, Size2D srcRoi,           \
                                                                    Wyq32f rate, const KT* pKernel, int32_t kerSize, \
                                                                    int32_t mode, Wyq8u* pSpecMem) {              \
    return ownPyramidLayerUpInit<KT>(ppSpec, srcRoi.width, srcRoi.height, rate, CODE, C, pKernel, kerSize, mode,     \
                                     nullptr, pSpecMem, 1);                                                       \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiPyramidLayerUpInit_##T##_C##C##R);                                                      \
  extern "C" StatusCode WYQ_FN(wyqiPyramidLayerUp_##T##_C##C##R)(const ET* pSrc, int32_t srcStep, Size2D srcRoi,     \
                                                                ET* pDst, int32_t dstStep, Size2D dstRoi,         \
                                                                LayerUpSpec* pSpec) {                             \
    return layerUp<ET, C>(pSrc, srcStep, srcRoi, pDst, dstStep, dstRoi, pSpec);                                   \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiPyramidLayerUp_##T##_C##C##R);

WYQ_LAYER_UP(8u, Wyq8u, Wyq16s, 1, 1)
WYQ_LAYER_UP(8u, Wyq8u, Wyq16s, 3, 1)
WYQ_LAYER_UP(16u, Wyq16u, Wyq16s, 1, 5)
WYQ_LAYER_UP(16u, Wyq16u, Wyq16s, 3, 5)
WYQ_LAYER_UP(32f, Wyq32f, Wyq32f, 1, 13)
WYQ_LAYER_UP(32f, Wyq32f, Wyq32f, 3, 13)
