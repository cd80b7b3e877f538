// The pair-sharing block of the square-kernel 32f one-channel filter (pairs.h), beside the 8u blocks so
// that their code stays as it was. The range weight of pixel x at offset o is that of x + o at −o: the
// differences v(x + o) − v(x) and v(x) − v(x + o) are negatives of each other, so their squares are the
// same. So each row's weights are formed once per forward offset and every pixel sums its taps in window
// order with the values and operations of the per-tap runs (squareRunF): sum += w·t, acc += (v·w)·t,
// out = acc / sum.
//
// NaNs: where two NaNs meet in a product or a sum, the one that survives is the first operand's, and the
// compiler orders the operands of a commutative operation as it likes (so the block's order need not be
// the runs' in every build and tail). With every value the block reads finite, a finite positive D and
// finite spatial weights, a NaN can only arise as the default NaN of an invalid operation (∞ − ∞ in a
// sum, 0 / 0), the same whichever operand comes first; a NaN or an infinity anywhere in the block's
// reach, or a D or spatial weight outside that, leaves the pixels to the per-tap runs.
#include "image/filter/bilateral/pairs.h"
#include "image/filter/bilateral/square_rows.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace bilateral {
namespace {

using VF = simd::Vec<float, simd::kFloatBytes>;
constexpr int N = simd::Lanes<VF>::kN;

struct BlockF {
  const uint8_t* src;
  intptr_t step, n, m;
  int32_t rx, ry, T, c, F, S;
  int32_t dx[kMaxTaps], dy[kMaxTaps];
  float t[kMaxTaps];
  float D;
  uint8_t* dst;
  intptr_t dstep;
  intptr_t L, TW;  // floats per kept row of one offset, tile width
  float* ring;
  // With every value of the reach an integer: the weight of each |d| = 0 … K formed up front (see
  // square32f), else null.
  const float* keyW;

  const float* at(intptr_t x, intptr_t y) const { return reinterpret_cast<const float*>(src + y * step) + x; }
  float* keptIn(intptr_t slot, int32_t f) const { return ring + (slot * F + f) * L; }

  WYQ_SIMD_INLINE static VF weightOf(VF d, VF Dv) { return rangeWeight((d * d) / Dv); }
  float weightOne(float d) const { return rangeWeightOne((d * d) / D); }

  // The weights of row y for the tile [tx, tx + tw): offset (dx, dy) from x' − max(dx, 0) to
  // x' + tw + max(−dx, 0), the pixels whose pair lands in the tile at either end.
  void formRow(intptr_t y, intptr_t tx, intptr_t tw) const {
    const intptr_t slot = (y + ry) % S;
    const VF Dv = simd::splat<VF>(D);
    for (int32_t f = 0; f < F; ++f) {
      const int32_t i = c + 1 + f, ox = dx[i], oy = dy[i];
      const intptr_t lo = tx - (ox > 0 ? ox : 0), hi = tx + tw + (ox < 0 ? -ox : 0);
      const float* a = at(ox, y + oy);
      const float* b = at(0, y);
      float* out = keptIn(slot, f) + rx - tx;
      auto lanes = [&](intptr_t q) {
        const VF d = simd::load<VF>(a + q) - simd::load<VF>(b + q);
        simd::store(out + q, weightOf(d, Dv));
      };
      intptr_t x = lo;
      for (; x + N <= hi; x += N) lanes(x);
      // The run's last group from hi − N, overlapping the one before (the same values again).
      if (x < hi && hi - lo >= N) lanes(hi - N), x = hi;
      for (; x < hi; ++x) out[x] = weightOne(a[x] - b[x]);
    }
  }

  // formRow with the weights by integer difference (keyW).
  __attribute__((noinline)) void formRowKeyed(intptr_t y, intptr_t tx, intptr_t tw) const {
    const intptr_t slot = (y + ry) % S;
    for (int32_t f = 0; f < F; ++f) {
      const int32_t i = c + 1 + f, ox = dx[i], oy = dy[i];
      const intptr_t lo = tx - (ox > 0 ? ox : 0), hi = tx + tw + (ox < 0 ? -ox : 0);
      const float* a = at(ox, y + oy);
      const float* b = at(0, y);
      float* out = keptIn(slot, f) + rx - tx;
      auto keyed = [&](intptr_t q) {
        const VF d = simd::load<VF>(a + q) - simd::load<VF>(b + q);
        const auto key = simd::truncToInt32(simd::select(d < 0.0f, -d, d));
        simd::store(out + q, loadLanes(keyW, key, std::make_integer_sequence<int, N>()));
      };
      intptr_t x = lo;
      for (; x + N <= hi; x += N) keyed(x);
      if (x < hi && hi - lo >= N) keyed(hi - N), x = hi;
      for (; x < hi; ++x) {
        const float d = a[x] - b[x];
        out[x] = keyW[static_cast<int32_t>(d < 0.0f ? -d : d)];
      }
    }
  }

  // Per row: for tap i the address of its weight (null for the centre) and of its value, both less x.
  struct RowTaps {
    const float* w[kMaxTaps];
    const float* p[kMaxTaps];
  };
  void rowTaps(intptr_t y, intptr_t tx, RowTaps& r) const {
    intptr_t slot[16];  // of rows y − ry … y
    for (int32_t j = 0; j <= ry; ++j) slot[j] = (y + j) % S;
    for (int32_t i = 0; i < T; ++i) {
      r.p[i] = at(dx[i], y + dy[i]);
      if (i < c) r.w[i] = keptIn(slot[ry + dy[i]], c - 1 - i) + rx - tx + dx[i];
      else if (i > c) r.w[i] = keptIn(slot[ry], i - c - 1) + rx - tx;
      else r.w[i] = nullptr;
    }
  }

  // G groups of N pixels from x of row y; the centre's weight is kCentreWeight.
  template <int G>
  WYQ_SIMD_INLINE void filterLanes(const RowTaps& r, intptr_t x, float* o) const {
    VF sum[G], acc[G];
    for (int g = 0; g < G; ++g) {
      sum[g] = simd::zero<VF>();
      acc[g] = simd::zero<VF>();
    }
    for (int32_t i = 0; i < T; ++i) {
      const VF tv = simd::splat<VF>(t[i]);
      for (int g = 0; g < G; ++g) {
        const VF w = i == c ? simd::splat<VF>(kCentreWeight) : simd::load<VF>(r.w[i] + x + g * N);
        const VF v = simd::load<VF>(r.p[i] + x + g * N);
        sum[g] = sum[g] + w * tv;
        acc[g] = acc[g] + (v * w) * tv;
      }
    }
    for (int g = 0; g < G; ++g) simd::store(o + x + g * N, acc[g] / sum[g]);
  }

  void filterOne(const RowTaps& r, intptr_t x, float* o) const {
    float sum = 0.0f, acc = 0.0f;
    for (int32_t i = 0; i < T; ++i) {
      const float v = r.p[i][x];
      const float w = i == c ? kCentreWeight : r.w[i][x];
      sum = sum + w * t[i];
      acc = acc + (v * w) * t[i];
    }
    o[x] = acc / sum;
  }

  void run() const {
    RowTaps taps;
    for (intptr_t tx = 0; tx < n; tx += TW) {
      const intptr_t tw = n - tx < TW ? n - tx : TW;
      for (intptr_t y = -ry; y < 0; ++y) keyW ? formRowKeyed(y, tx, tw) : formRow(y, tx, tw);
      for (intptr_t y = 0; y < m; ++y) {
        keyW ? formRowKeyed(y, tx, tw) : formRow(y, tx, tw);
        rowTaps(y, tx, taps);
        float* o = reinterpret_cast<float*>(dst + y * dstep);
        intptr_t x = tx;
        for (; x + 2 * N <= tx + tw; x += 2 * N) filterLanes<2>(taps, x, o);
        for (; x + N <= tx + tw; x += N) filterLanes<1>(taps, x, o);
        // The tile's last group again from its end − N: its pixels' results once more, the same bits.
        if (x < tx + tw && tw >= N) filterLanes<1>(taps, tx + tw - N, o), x = tx + tw;
        for (; x < tx + tw; ++x) filterOne(taps, x, o);
      }
    }
  }
};

// The 64-bit builds only: the 32-bit builds keep the per-tap runs.
template <bool Wide>
bool square32f(const uint8_t* src, intptr_t step, intptr_t n, intptr_t m, int32_t KW, int32_t KH, float D,
               const float* table, uint8_t* dst, intptr_t dstep) {
  if constexpr (!Wide) {
    return false;
  } else {
    int32_t rx, ry;
    if (!pairBlockKernel(KW, KH, D, table, rx, ry)) return false;
    // Every value of the block's reach finite, whether all are integers, and their range.
    ReachScan scan;
    for (intptr_t y = -ry; y < m + ry; ++y) scan.add(reinterpret_cast<const float*>(src + y * step) - rx, n + 2 * rx);
    if (!scan.finish()) return false;
    // Integers: every difference d is an integer, |d| ≤ K = hi − lo exactly, and d·d is |d|·|d|, so the
    // weight of |d| is the weight of d: a table of K + 1 weights formed by the expression of weightOne,
    // where it holds fewer entries than an eighth of the weights the block forms.
    alignas(64) float keyW[kMaxKeys];
    const float* keys = nullptr;
    if (scan.integersWithin(kMaxKeys - 1) &&
        (static_cast<intptr_t>(scan.hi - scan.lo) + 1) * 8 <= n * m * ((KW * KH - 1) / 2)) {
      const int32_t K = static_cast<int32_t>(scan.hi - scan.lo);
      for (int32_t k = 0; k <= K; ++k) {
        const float d = static_cast<float>(k);
        keyW[k] = rangeWeightOne((d * d) / D);
      }
      keys = keyW;
    }
    alignas(64) float ring[kRingFloats];
    BlockF b;
    int32_t T = 0;
    for (int32_t y = -ry; y <= ry; ++y)
      for (int32_t x = -rx; x <= rx; ++x, ++T) b.dx[T] = x, b.dy[T] = y, b.t[T] = table[T];
    b.rx = rx, b.ry = ry, b.T = T, b.c = (T - 1) / 2, b.F = (T - 1) / 2, b.S = ry + 1;
    b.L = kRingFloats / (b.S * b.F);
    b.TW = (b.L - 2 * rx) / N * N;
    if (b.TW > kMaxTile) b.TW = kMaxTile;
    if (b.TW < 2 * N) return false;
    b.src = src, b.step = step, b.n = n, b.m = m, b.D = D, b.dst = dst, b.dstep = dstep;
    b.ring = ring, b.keyW = keys;
    b.run();
    return true;
  }
}

}  // namespace

bool squareBlock32fC1(const uint8_t* src, intptr_t step, intptr_t n, intptr_t m, int32_t KW, int32_t KH, float D,
                      const float* table, uint8_t* dst, intptr_t dstep) {
  return square32f<sizeof(void*) == 8>(src, step, n, m, KW, KH, D, table, dst, dstep);
}

}  // namespace bilateral
}  // namespace image
WYQ_NS_END
