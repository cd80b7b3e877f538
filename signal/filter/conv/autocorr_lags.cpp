// Direct double autocorrelation lags, a group of lags to a pass: every lag of a group runs the same eight
// partial sums as its own dot product would (sum l holds the products i = l mod 8, lane l mod W of
// register l / W), so that x[i] is loaded once for the group instead of once a lag. The group walks the
// blocks of eight products that all its lags have, then each lag's last products in the same lanes,
// masked past the lag's end; each lag's sums are combined in the dot product's order.
//
// Addition and multiplication commute bit for bit, signs of zero included, except for which payload a
// result carries when both operands are NaNs, and the compiled dot product orders the operands of its
// main loop and of its remainder differently. Without a NaN among the samples every NaN that a sum meets
// is the default NaN formed by an invalid operation, the same bits whatever the order; a source holding
// a NaN goes back to the dot product itself.
#include "signal/filter/conv/autocorr_lags.h"

#include "simd/simd.h"

WYQ_NS_BEGIN
namespace conv {
namespace {

using V = simd::Vec<double, simd::kFloatBytes>;
constexpr int kW = simd::Lanes<V>::kN;
constexpr int kR = 8 / kW;  // registers of one lag's eight sums
// Lags a group: its twelve accumulators, one x register and a product within sixteen registers.
constexpr int kG = kW == 4 ? 6 : 3;
// A group's last products start at most 7 + kG - 1 samples before x's end and end at most kG + 6
// samples after it: inside the tail copy below.
static_assert(kG + 6 <= 16, "the tail copy covers the group's last registers");

// The products from i of lag k (n - k of them) into the eight sums s, then the lag's value.
inline double finish(const double* x, int64_t n, int64_t k, int64_t i, double* s) {
  const double* a = x + k;
  const int64_t len = n - k;
  for (; i + 8 <= len; i += 8)
    for (int l = 0; l < 8; ++l) s[l] += a[i + l] * x[i + l];
  for (int l = 0; i < len; ++i, ++l) s[l] += a[i] * x[i];
  return ((s[0] + s[4]) + (s[2] + s[6])) + ((s[1] + s[5]) + (s[3] + s[7]));
}

// From kFirstLanes + 4 - c: a mask of the first c lanes of a register (0 <= c <= kW <= 4).
alignas(64) constexpr int64_t kFirstLanes[8] = {-1, -1, -1, -1, 0, 0, 0, 0};
static_assert(kW <= 4, "the mask rows hold registers of up to four lanes");

// The last samples of x (from base, max(0, n - 16)) followed by zeros, so that a register reaching past
// x's end loads inside this copy instead.
struct Tail {
  double v[32];
  int64_t base, n;
  Tail(const double* x, int64_t len) : base(len > 16 ? len - 16 : 0), n(len) {
    for (int t = 0; t < 32; ++t) v[t] = base + t < len ? x[base + t] : 0.0;
  }
  // The register from x + j, 0 <= j and j >= n - 16 wherever it reaches past n.
  WYQ_SIMD_INLINE V at(const double* x, int64_t j) const {
    return j + kW <= n ? simd::load<V>(x + j) : simd::load<V>(v + (j - base));
  }
};

template <int G>
WYQ_SIMD_INLINE void group(const double* x, int64_t n, const Tail& tail, int64_t k, double* dst) {
  using M = simd::Lanes<V>::Mask;
  V acc[G][kR];
#pragma GCC unroll 8
  for (int g = 0; g < G; ++g)
#pragma GCC unroll 8
    for (int r = 0; r < kR; ++r) acc[g][r] = simd::zero<V>();
  // Blocks of eight products that the group's shortest lag, k + G - 1, has in full.
  const int64_t end = (n - k - (G - 1)) & ~int64_t{7};
  for (int64_t i = 0; i < end; i += 8) {
#pragma GCC unroll 8
    for (int r = 0; r < kR; ++r) {
      const V b = simd::load<V>(x + i + r * kW);
#pragma GCC unroll 8
      for (int g = 0; g < G; ++g) acc[g][r] = acc[g][r] + simd::load<V>(x + k + g + i + r * kW) * b;
    }
  }
  // The last products of each lag (lag k + g has n - k - g, at most 7 + G - 1 of them from end) in the
  // same lanes, those past the lag's end made +0: adding +0 leaves every sum as it is (a sum from +0 is
  // -0 only after an exact cancellation rounded down, where -0 + +0 is -0 again).
  for (int64_t i = end; i < n - k; i += 8) {
#pragma GCC unroll 8
    for (int r = 0; r < kR; ++r) {
      const int64_t j = i + r * kW;
      if (j >= n - k) break;  // past every lag of the group (lag k is the longest)
      const V b = tail.at(x, j);
#pragma GCC unroll 8
      for (int g = 0; g < G; ++g) {
        const V p = tail.at(x, k + g + j) * b;
        const int64_t c = n - k - g - j;  // lanes of this register inside lag k + g
        const M in = simd::load<M>(kFirstLanes + 4 - (c < 0 ? 0 : c > kW ? kW : c));
        acc[g][r] = acc[g][r] + simd::as<V>(simd::as<M>(p) & in);
      }
    }
  }
#pragma GCC unroll 8
  for (int g = 0; g < G; ++g) {
    double s[8];
    for (int r = 0; r < kR; ++r) simd::store(s + r * kW, acc[g][r]);
    dst[g] = ((s[0] + s[4]) + (s[2] + s[6])) + ((s[1] + s[5]) + (s[3] + s[7]));
  }
}

}  // namespace

bool autoCorrLags64f(const double* x, int64_t n, double* dst, int64_t lags) {
  {
    V any = simd::zero<V>();
    int64_t i = 0;
    for (; i + kW <= n; i += kW) {
      const V v = simd::load<V>(x + i);
      any = simd::as<V>(simd::as<simd::Lanes<V>::Mask>(any) | (v != v));
    }
    bool nan = false;
    for (int l = 0; l < kW; ++l) nan |= simd::as<simd::Lanes<V>::Mask>(any)[l] != 0;
    for (; i < n; ++i) nan |= x[i] != x[i];
    if (nan) return false;
  }
  const Tail tail(x, n);
  int64_t k = 0;
  for (; k + kG <= lags; k += kG) group<kG>(x, n, tail, k, dst + k);
  for (; k < lags; ++k) {
    double s[8] = {};
    dst[k] = finish(x, n, k, 0, s);
  }
  return true;
}

}  // namespace conv
WYQ_NS_END
