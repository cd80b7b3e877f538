// Means and population standard deviations over a mask and one channel of interest.
//
// Precision per type. 8u and 16u gather n, the sum S1 and the sum of squares S2 as exact 64-bit integers
// for every width (S2 < 65535^2 * 2^31 < 2^63); S2 becomes a double once, exactly below 2^53. 16u forms
// its variance about the offset 32768 (l + o below), which returns the same value for a constant image.
// 32f sums values and single-precision squares in four single-precision lanes, lane = column mod 4
// counted from the row start, merged into double totals lane 0 to 3 in order: per row (masked forms, and
// the unmasked forms from 5,000 pixels up to 100,000 for C1R), per pair of rows (larger unmasked images),
// or, for small unmasked images, added in single precision once at the end. When the variance is small
// against the mean a second pass sums (x - m)^2 in single precision about m = the mean as a float.
#include "simd/first_nan_add.h"
#include "simd/simd.h"
#include "vision/stats/masked.h"

WYQ_NS_BEGIN
namespace maskstat {
namespace {

template <class T, int C, bool M>
StatusCode checks(const T* src, int32_t srcStep, const uint8_t* mask, int32_t maskStep, Size2D roi, int32_t coi,
                  bool meanNull) {
  if (!src || (M && !mask) || meanNull) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  const int64_t px = static_cast<int64_t>(C) * sizeof(T);
  const bool s = shortStep(srcStep, roi.width, px), m = M && shortStep(maskStep, roi.width, 1);
  if constexpr (sizeof(T) == 2) {
    if (s) return ErrStep;
    if (misaligned<T>(srcStep)) return ErrStepAlign;
    if (m) return ErrStep;
  } else {
    if (s || m) return ErrStep;
    if (misaligned<T>(srcStep)) return ErrStepAlign;
  }
  if (C == 3 && badCoi(coi)) return ErrChannelOfInterest;
  return StatusOk;
}

struct Totals {
  int64_t n = 0;
  double s1 = 0.0, s2 = 0.0;
  uint64_t i1 = 0;  // the exact integer S1 (8u, 16u)
};

// One-channel 8u rows in integer registers. The sums are exact integers, so the lanes may gather them in
// any order, and the registers run on from one row to the next (a 640-pixel row is only 20 registers in the
// 32-byte build, so emptying them at every row's end was a cost of its own): byte sums by PSADBW
// against zero into 64-bit lanes (and, masked, the selected count the same way from 0/1 bytes); squares of
// the low and the high byte of each 16-bit lane, split by a mask and a shift (no shuffle), by PMADDWD of
// each with itself, two squares (at most 2 * 255^2) per 32-bit lane per product, emptied into the 64-bit
// total every kRun registers (at most kRun * 4 * 255^2 < 2^31, so a lane never reaches the sign bit).
class Sums8u {
 public:
  // Adds a row's whole registers; returns the pixels done (a multiple of the register).
  int32_t row(const uint8_t* r, const uint8_t* m, int32_t w) {
    int32_t x = 0;
    while (x + N <= w) {
      const int32_t fit = (w - x) / N, steps = fit < left_ ? fit : left_;
      for (int32_t i = 0; i < steps; ++i, x += N) {
        V8 e = simd::load<V8>(r + x);
        if (m) {
          const V8 sel = reinterpret_cast<V8>(simd::load<V8>(m + x) != 0);
          e &= sel;
          k_ += simd::sumAbsDiff8(sel & 1, V8{});
        }
        a_ += simd::sumAbsDiff8(e, V8{});
        const V16 lo = simd::as<V16>(e) & 0xFF, hi = simd::as<V16>(simd::as<VU16>(e) >> 8);
        q_ += simd::mulAddPairs(lo, lo) + simd::mulAddPairs(hi, hi);
      }
      if ((left_ -= steps) == 0) empty();
    }
    if (!m) n_ += x;
    return x;
  }
  // The totals of every row added so far.
  void finish(uint64_t& s1, uint64_t& s2, int64_t& n) {
    empty();
    for (int j = 0; j < N / 8; ++j) s1 += a_[j], n += static_cast<int64_t>(k_[j]);
    s2 += s2_;
    n += n_;
  }

 private:
  using V8 = simd::Vec<uint8_t, simd::kIntBytes>;
  using V16 = simd::Vec<int16_t, simd::kIntBytes>;
  using VU16 = simd::Vec<uint16_t, simd::kIntBytes>;
  using V32 = simd::Vec<int32_t, simd::kIntBytes>;
  using V64 = simd::Vec<uint64_t, simd::kIntBytes>;
  static constexpr int N = simd::kIntBytes;
  static constexpr int32_t kRun = 4096;
  void empty() {
    for (int j = 0; j < N / 4; ++j) s2_ += static_cast<uint32_t>(q_[j]);
    q_ = V32{};
    left_ = kRun;
  }
  V64 a_{}, k_{};
  V32 q_{};
  int32_t left_ = kRun;
  uint64_t s2_ = 0;
  int64_t n_ = 0;
};

// Exact integer sums: 32-bit accumulators over row pieces short enough that none can wrap (32768 pixels:
// 8u squares sum below 2^31, 16u values below 2^31), widened into 64-bit totals after each piece; 16u
// squares go into 64-bit accumulators directly. Without kSquares (the means) the scalar rows leave the
// squares out and their total is 0 (masked 16u means 1.8-2.0 times as fast, 8u 1.1-1.8).
template <class T, int C, bool kSquares = true>
Totals integerSums(View<T, C> v, Mask mask, Size2D roi) {
  using Sq = std::conditional_t<sizeof(T) == 1, uint32_t, uint64_t>;
  constexpr int32_t kPiece = 32768;
  uint64_t s1 = 0, s2 = 0;
  int64_t n = 0;
  Sums8u lanes;
  for (int32_t y = 0; y < roi.height; ++y) {
    const T* r = v.row(y);
    const uint8_t* m = mask.row(y);
    int32_t start = 0;
    if constexpr (sizeof(T) == 1 && C == 1) start = lanes.row(r, m, roi.width);
    for (int32_t x0 = start; x0 < roi.width; x0 += kPiece) {
      const int32_t x1 = roi.width - x0 < kPiece ? roi.width : x0 + kPiece;
      uint32_t a = 0, k = 0;
      Sq b = 0;
      if (m) {
        for (int32_t x = x0; x < x1; ++x) {
          const uint32_t sel = m[x] != 0 ? ~0u : 0u;
          const uint32_t e = static_cast<uint32_t>(r[static_cast<size_t>(x) * C]) & sel;
          a += e;
          if constexpr (kSquares) b += static_cast<Sq>(e) * e;
          k -= sel;
        }
      } else {
        for (int32_t x = x0; x < x1; ++x) {
          const uint32_t e = r[static_cast<size_t>(x) * C];
          a += e;
          if constexpr (!kSquares) continue;
          if constexpr (sizeof(T) == 1) b += static_cast<uint16_t>(e * e);  // 255^2 fits 16 bits
          else b += static_cast<Sq>(e) * e;
        }
        k = static_cast<uint32_t>(x1 - x0);
      }
      s1 += a;
      s2 += b;
      n += k;
    }
  }
  if constexpr (sizeof(T) == 1 && C == 1) lanes.finish(s1, s2, n);
  Totals t;
  t.n = n;
  t.i1 = s1;
  t.s1 = toDouble(s1);
  t.s2 = toDouble(s2);
  return t;
}

// When the lanes of the 32f sums join the double totals.
enum class Merge { Once, Row, RowPair };

#if defined(__x86_64__) && defined(__SSE4_1__)
// A masked one-channel 32f row from x = 0 in whole steps of four pixels: the four lanes l1 and l2 are one
// register each (lane j takes columns j, j + 4, ..., as in the scalar loop), an unselected pixel's value
// cleared to +0 by its compared mask byte, each lane's sums the scalar loop's in its order. So the time
// is the two lanes' chains of additions, one addition a lane per four pixels, where the scalar loop
// waited on its lanes' stores and loads. Where a sum meets two NaNs, the scalar loop kept the pixel's in
// the builds of 32-byte registers and the lane's in the others, and its square's in every build: the
// operands are written in those orders. Out of line, and not in the SSSE3 build: inlined, or called there,
// it moved the compiler's choice of operand order in the unmasked rows, which keeps one of two NaNs.
// Returns the pixels done; adds the selected count to k.
__attribute__((noinline)) int32_t maskedLanes32f(const float* r, const uint8_t* m, int32_t w, float (&l1)[4],
                                                 float (&l2)[4], int32_t& k) {
  using V = simd::Vec<float, 16>;
  using VI = simd::Vec<int32_t, 16>;
  using VW = simd::Vec<int16_t, 16>;
  using VB = simd::Vec<uint8_t, 16>;
  V a = simd::load<V>(l1), b = simd::load<V>(l2);
  VI count{};
  auto lanes = [&](V v, VI sel) {
    const V e = simd::as<V>(simd::as<VI>(v) & sel);
    a = simd::kFloatBytes == 32 ? simd::addKeepingFirstNaN(e, a) : simd::addKeepingFirstNaN(a, e);
    b = simd::addKeepingFirstNaN(e * e, b);
    count -= sel;
  };
  int32_t x = 0;
  for (; x + 16 <= w; x += 16) {
    const VB sel = reinterpret_cast<VB>(simd::load<VB>(m + x) != VB{});
    const VW lo = simd::as<VW>(simd::interleaveLo(sel, sel)), hi = simd::as<VW>(simd::interleaveHi(sel, sel));
    lanes(simd::load<V>(r + x), simd::as<VI>(simd::interleaveLo(lo, lo)));
    lanes(simd::load<V>(r + x + 4), simd::as<VI>(simd::interleaveHi(lo, lo)));
    lanes(simd::load<V>(r + x + 8), simd::as<VI>(simd::interleaveLo(hi, hi)));
    lanes(simd::load<V>(r + x + 12), simd::as<VI>(simd::interleaveHi(hi, hi)));
  }
  for (; x + 4 <= w; x += 4) {
    uint32_t q;
    __builtin_memcpy(&q, m + x, 4);
    const VI bytes{static_cast<int32_t>(q), 0, 0, 0};
    const VB sel = reinterpret_cast<VB>(simd::as<VB>(bytes) != VB{});
    const VW lo = simd::as<VW>(simd::interleaveLo(sel, sel));
    lanes(simd::load<V>(r + x), simd::as<VI>(simd::interleaveLo(lo, lo)));
  }
  simd::store(l1, a);
  simd::store(l2, b);
  k += (count[0] + count[1]) + (count[2] + count[3]);
  return x;
}
#endif

template <int C>
Totals floatSums(View<float, C> v, Mask mask, Size2D roi, Merge merge) {
  float l1[4] = {0, 0, 0, 0}, l2[4] = {0, 0, 0, 0};
  Totals t;
  auto join = [&] {
    for (int j = 0; j < 4; ++j) {
      t.s1 += static_cast<double>(l1[j]);
      t.s2 += static_cast<double>(l2[j]);
      l1[j] = 0.0f;
      l2[j] = 0.0f;
    }
  };
  for (int32_t y = 0; y < roi.height; ++y) {
    const float* r = v.row(y);
    const uint8_t* m = mask.row(y);
    if (m) {
      // An unselected pixel adds +0 to its lane, which keeps the lane's bits (a lane is never -0).
      int32_t x = 0;
      int32_t k = 0;
#if defined(__x86_64__) && defined(__SSE4_1__)
      if constexpr (C == 1) x = maskedLanes32f(r, m, roi.width, l1, l2, k);
#endif
      for (; x < roi.width; ++x) {
        const bool sel = m[x] != 0;
        const float e = sel ? r[static_cast<size_t>(x) * C] : 0.0f;
        l1[x & 3] += e;
        l2[x & 3] += e * e;
        k += sel;
      }
      t.n += k;
    } else {
      int32_t x = 0;
      for (; x + 4 <= roi.width; x += 4)
        for (int j = 0; j < 4; ++j) {
          const float e = r[static_cast<size_t>(x + j) * C];
          l1[j] += e;
          l2[j] += e * e;
        }
      for (; x < roi.width; ++x) {
        const float e = r[static_cast<size_t>(x) * C];
        l1[x & 3] += e;
        l2[x & 3] += e * e;
      }
      t.n += roi.width;
    }
    if (merge == Merge::Row || (merge == Merge::RowPair && (y & 1))) join();
  }
  if (merge == Merge::Once) {
    t.s1 = static_cast<double>(((l1[0] + l1[1]) + l1[2]) + l1[3]);
    t.s2 = static_cast<double>(((l2[0] + l2[1]) + l2[2]) + l2[3]);
  } else {
    join();  // what the last row (pair) left; zeros when already joined
  }
  return t;
}

// The second pass: sum of (x - m)^2 in single precision, in four lanes (masked) or eight (unmasked) by
// column, the lanes added in order in single precision.
template <int C>
double secondPass(View<float, C> v, Mask mask, Size2D roi, float m) {
  float l[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  const int lanes = mask.any() ? 4 : 8;
  for (int32_t y = 0; y < roi.height; ++y) {
    const float* r = v.row(y);
    const uint8_t* k = mask.row(y);
    for (int32_t x = 0; x < roi.width; ++x) {
      if (k && !k[x]) continue;
      const float d = r[static_cast<size_t>(x) * C] - m;
      l[x & (lanes - 1)] += d * d;
    }
  }
  float s = l[0];
  for (int j = 1; j < lanes; ++j) s += l[j];
  return static_cast<double>(s);
}

template <class T, int C>
StatusCode meanStdDev(const T* src, int32_t srcStep, const uint8_t* mask, int32_t maskStep, Size2D roi, int32_t coi,
                      double* mean, double* dev) {
  const View<T, C> v{src, srcStep, C == 3 ? coi - 1 : 0};
  const Mask mk{mask, maskStep};
  Totals t;
  if constexpr (std::is_same_v<T, float>) {
    const int64_t px = static_cast<int64_t>(roi.width) * roi.height;
    Merge merge = Merge::Row;
    if (!mk.any()) {
      if (C == 1) merge = (px <= 5000 || roi.width < 4) ? Merge::Once : px < 100000 ? Merge::Row : Merge::RowPair;
      else merge = px < 5000 ? Merge::Once : Merge::Row;
    }
    t = floatSums(v, mk, roi, merge);
  } else {
    t = integerSums(v, mk, roi);
  }
  if (t.n == 0) {
    if (mean) *mean = 0.0;
    if (dev) *dev = 0.0;
    return StatusOk;
  }
  const double n = static_cast<double>(t.n);
  const double mu = t.s1 / n;
  double var;
  if constexpr (sizeof(T) == 2) {
    const int64_t n30 = t.n << 30;
    const double l = t.s2 - (65536.0 * t.s1 - static_cast<double>(n30));
    const double o = static_cast<double>(static_cast<int64_t>(t.i1) * 65536 - n30);
    var = (l + o) / n - mu * mu;
  } else {
    var = t.s2 / n - mu * mu;
  }
  double sd = wyqsSqrtOne(var < 0.0 ? -var : var);
  if constexpr (std::is_same_v<T, float>) {
    if (0.05 * mu * mu > sd * sd) sd = wyqsSqrtOne(secondPass(v, mk, roi, static_cast<float>(mu)) / n);
  }
  if (mean) *mean = mu;
  if (dev) *dev = sd;
  return StatusOk;
}

template <class T, int C, bool M>
StatusCode stdDevEntry(const T* src, int32_t srcStep, const uint8_t* mask, int32_t maskStep, Size2D roi, int32_t coi,
                       double* mean, double* dev) {
  const StatusCode st = checks<T, C, M>(src, srcStep, mask, maskStep, roi, coi, false);
  if (st != StatusOk) return st;
  return meanStdDev<T, C>(src, srcStep, M ? mask : nullptr, maskStep, roi, coi, mean, dev);
}

// The masked means. 32f: C1 adds groups of eight pixels into four lanes (two per lane, the first four then
// the next four), joined into the double total after every 240 groups counted across rows (the first time
// after 239) and at the end; the pixels after a row's last group are summed in single precision and added
// at the row's end. C3 adds each selected value to the double total. Integer types as above.
template <int C>
double maskedMean32f(View<float, C> v, Mask mk, Size2D roi, int64_t& n) {
  double total = 0.0;
  n = 0;
  if constexpr (C == 3) {
    for (int32_t y = 0; y < roi.height; ++y) {
      const float* r = v.row(y);
      const uint8_t* m = mk.row(y);
      for (int32_t x = 0; x < roi.width; ++x)
        if (m[x]) {
          total += static_cast<double>(r[static_cast<size_t>(x) * C]);
          ++n;
        }
    }
    return total;
  } else {
  float l[4] = {0, 0, 0, 0};
  int64_t groups = 0;
  auto join = [&] {
    for (int j = 0; j < 4; ++j) {
      total += static_cast<double>(l[j]);
      l[j] = 0.0f;
    }
  };
  for (int32_t y = 0; y < roi.height; ++y) {
    const float* r = v.row(y);
    const uint8_t* m = mk.row(y);
    int32_t x = 0;
    for (; x + 8 <= roi.width; x += 8) {
      for (int h = 0; h < 8; h += 4)
        for (int j = 0; j < 4; ++j) {
          const bool sel = m[x + h + j] != 0;
          l[j] += sel ? r[x + h + j] : 0.0f;
          n += sel;
        }
      if (++groups % 240 == 239) join();
    }
    float tail = 0.0f;
    bool any = false;
    for (; x < roi.width; ++x)
      if (m[x]) {
        tail += r[x];
        any = true;
        ++n;
      }
    if (any) total += static_cast<double>(tail);
  }
  join();
  return total;
  }
}

template <class T, int C>
StatusCode meanEntry(const T* src, int32_t srcStep, const uint8_t* mask, int32_t maskStep, Size2D roi, int32_t coi,
                     double* mean) {
  const StatusCode st = checks<T, C, true>(src, srcStep, mask, maskStep, roi, coi, mean == nullptr);
  if (st != StatusOk) return st;
  const View<T, C> v{src, srcStep, C == 3 ? coi - 1 : 0};
  const Mask mk{mask, maskStep};
  if constexpr (std::is_same_v<T, float>) {
    int64_t n = 0;
    const double total = maskedMean32f(v, mk, roi, n);
    *mean = n ? total / static_cast<double>(n) : 0.0;
  } else {
    const Totals t = integerSums<T, C, false>(v, mk, roi);
    *mean = t.n ? t.s1 / static_cast<double>(t.n) : 0.0;
  }
  return StatusOk;
}

}  // namespace
}  // namespace maskstat
WYQ_NS_END

using namespace wyq::WYQ_CODE::maskstat;

#define WYQ_MEAN(t)                                                                                             \
  extern "C" StatusCode WYQ_FN(wyqiMean_##t##_C1MR)(const Wyq##t* s, int32_t ss, const Wyq8u* m, int32_t ms,   \
                                                    Size2D r, Wyq64f* mean) {                                   \
    return meanEntry<Wyq##t, 1>(s, ss, m, ms, r, 1, mean);                                                      \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqiMean_##t##_C1MR);                                                                     \
  extern "C" StatusCode WYQ_FN(wyqiMean_##t##_C3CMR)(const Wyq##t* s, int32_t ss, const Wyq8u* m, int32_t ms,  \
                                                     Size2D r, int32_t coi, Wyq64f* mean) {                     \
    return meanEntry<Wyq##t, 3>(s, ss, m, ms, r, coi, mean);                                                    \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqiMean_##t##_C3CMR);                                                                    \
  extern "C" StatusCode WYQ_FN(wyqiMean_StdDev_##t##_C1R)(const Wyq##t* s, int32_t ss, Size2D r, Wyq64f* mean,  \
                                                          Wyq64f* dev) {                                        \
    return stdDevEntry<Wyq##t, 1, false>(s, ss, nullptr, 0, r, 1, mean, dev);                                   \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqiMean_StdDev_##t##_C1R);                                                               \
  extern "C" StatusCode WYQ_FN(wyqiMean_StdDev_##t##_C1MR)(const Wyq##t* s, int32_t ss, const Wyq8u* m,         \
                                                           int32_t ms, Size2D r, Wyq64f* mean, Wyq64f* dev) {   \
    return stdDevEntry<Wyq##t, 1, true>(s, ss, m, ms, r, 1, mean, dev);                                         \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqiMean_StdDev_##t##_C1MR);                                                              \
  extern "C" StatusCode WYQ_FN(wyqiMean_StdDev_##t##_C3CR)(const Wyq##t* s, int32_t ss, Size2D r, int32_t coi,  \
                                                           Wyq64f* mean, Wyq64f* dev) {                         \
    return stdDevEntry<Wyq##t, 3, false>(s, ss, nullptr, 0, r, coi, mean, dev);                                 \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqiMean_StdDev_##t##_C3CR);                                                              \
  extern "C" StatusCode WYQ_FN(wyqiMean_StdDev_##t##_C3CMR)(const Wyq##t* s, int32_t ss, const Wyq8u* m,        \
                                                            int32_t ms, Size2D r, int32_t coi, Wyq64f* mean,    \
                                                            Wyq64f* dev) {                                      \
    return stdDevEntry<Wyq##t, 3, true>(s, ss, m, ms, r, coi, mean, dev);                                       \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqiMean_StdDev_##t##_C3CMR);

WYQ_MEAN(8u)
WYQ_MEAN(16u)
WYQ_MEAN(32f)
