// The pair-sharing block of the square-kernel 32f three-channel filter (pairs.h), packed or in three
// planes, the L1 or the L2 norm; a source of its own so that the one-channel blocks keep their code. The
// range weight of pixel x at offset o is that of x + o at −o: the channel differences of the one pair are
// the negatives of those of the other, so |d| (L1) and d·d (L2) have the same magnitudes and the distance
// q = (e·e) / D or (Σd²) / D the same value (a zero difference may be −0 one way and +0 the other; both
// square to +0). So each row's weights are formed once per forward offset and every pixel sums its taps in
// window order with the values and operations of the per-tap runs (squareRunF): sum += w·t,
// acc_i += (v_i·w)·t, out_i = acc_i / sum.
//
// The window's rows are read as three planes of floats, each source row copied apart once a tile into a
// ring of KH rows (the values unchanged), so that the keys and the taps load whole vectors.
//
// NaNs as in the one-channel block: every value of the reach finite, D finite and positive and the
// spatial weights finite, or the pixels are left to the per-tap runs.
#include "image/filter/bilateral/pairs.h"
#include "image/filter/bilateral/square_rows.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace bilateral {
namespace {

using VF = simd::Vec<float, simd::kFloatBytes>;
constexpr int N = simd::Lanes<VF>::kN;

template <bool L2>
struct BlockF3 {
  const uint8_t* src[3];  // channel c's first element of the block, each at stride EL floats
  intptr_t step[3], EL;
  intptr_t n, m;
  int32_t rx, ry, T, c, F, S;
  int32_t dx[kMaxTaps], dy[kMaxTaps];
  float t[kMaxTaps];
  float D;
  uint8_t* dst[3];
  intptr_t dstep[3];
  intptr_t L, TW;  // floats per kept row (of one offset, or of one plane), tile width
  float* ring;
  float* planes;
  // L1 with every value of the reach an integer: the weight of each distance key e = 0 … 3K formed up
  // front (see square32f3), else null.
  const float* keyW;

  float* keptIn(intptr_t slot, int32_t f) const { return ring + (slot * F + f) * L; }
  // Source row yr (≥ −ry) as planes: plane ch at + ch·L, pixel tx − rx of the tile first.
  float* planeRow(intptr_t yr) const { return planes + ((yr + ry) % (2 * ry + 1)) * 3 * L; }

  void convertRow(intptr_t yr, intptr_t tx, intptr_t tw) const {
    float* f = planeRow(yr);
    const intptr_t count = tw + 2 * rx;
    for (int ch = 0; ch < 3; ++ch) {
      const float* p = reinterpret_cast<const float*>(src[ch] + yr * step[ch]) + (tx - rx) * EL;
      float* o = f + ch * L;
      if (EL == 1) memcpy(o, p, count * sizeof(float));
      else
        for (intptr_t x = 0; x < count; ++x) o[x] = p[x * EL];
    }
  }

  // The distance of the differences d0, d1, d2, as the runs form it.
  template <class V>
  WYQ_SIMD_INLINE static V distance(V d0, V d1, V d2, V Dv) {
    if constexpr (L2) {
      return ((d0 * d0 + d1 * d1) + d2 * d2) / Dv;
    } else {
      V d[3] = {d0, d1, d2};
      for (V& di : d) {
        if constexpr (sizeof(V) == 4) di = di < 0.0f ? -di : di;
        else di = simd::select(di < 0.0f, -di, di);
      }
      const V e = (d[0] + d[1]) + d[2];
      return (e * e) / Dv;
    }
  }

  // The weights of row y for the tile [tx, tx + tw): offset (dx, dy) from x' − max(dx, 0) to
  // x' + tw + max(−dx, 0), the pixels whose pair lands in the tile at either end.
  __attribute__((noinline)) void formRow(intptr_t y, intptr_t tx, intptr_t tw) const {
    const intptr_t slot = (y + ry) % S;
    const VF Dv = simd::splat<VF>(D);
    const float* b = planeRow(y) + rx - tx;
    for (int32_t f = 0; f < F; ++f) {
      const int32_t i = c + 1 + f, ox = dx[i], oy = dy[i];
      const intptr_t lo = tx - (ox > 0 ? ox : 0), hi = tx + tw + (ox < 0 ? -ox : 0);
      const float* a = planeRow(y + oy) + rx - tx + ox;
      float* out = keptIn(slot, f) + rx - tx;
      auto lanes = [&](intptr_t q) {
        VF d[3];
        for (int ch = 0; ch < 3; ++ch) d[ch] = simd::load<VF>(a + ch * L + q) - simd::load<VF>(b + ch * L + q);
        simd::store(out + q, rangeWeight(distance(d[0], d[1], d[2], Dv)));
      };
      intptr_t x = lo;
      for (; x + N <= hi; x += N) lanes(x);
      // The run's last group from hi − N, overlapping the one before (the same values again).
      if (x < hi && hi - lo >= N) lanes(hi - N), x = hi;
      for (; x < hi; ++x) {
        float d[3];
        for (int ch = 0; ch < 3; ++ch) d[ch] = a[ch * L + x] - b[ch * L + x];
        out[x] = rangeWeightOne(distance(d[0], d[1], d[2], D));
      }
    }
  }

  // formRow with the weights by integer distance (keyW, L1): e = (|d0| + |d1|) + |d2| is an integer then,
  // exactly, and the weight is keyW[e].
  __attribute__((noinline)) void formRowKeyed(intptr_t y, intptr_t tx, intptr_t tw) const {
    const intptr_t slot = (y + ry) % S;
    const float* b = planeRow(y) + rx - tx;
    for (int32_t f = 0; f < F; ++f) {
      const int32_t i = c + 1 + f, ox = dx[i], oy = dy[i];
      const intptr_t lo = tx - (ox > 0 ? ox : 0), hi = tx + tw + (ox < 0 ? -ox : 0);
      const float* a = planeRow(y + oy) + rx - tx + ox;
      float* out = keptIn(slot, f) + rx - tx;
      auto lanes = [&](intptr_t q) {
        VF e = simd::zero<VF>();
        for (int ch = 0; ch < 3; ++ch) {
          const VF d = simd::load<VF>(a + ch * L + q) - simd::load<VF>(b + ch * L + q);
          e = e + simd::select(d < 0.0f, -d, d);
        }
        simd::store(out + q, loadLanes(keyW, simd::truncToInt32(e), std::make_integer_sequence<int, N>()));
      };
      intptr_t x = lo;
      for (; x + N <= hi; x += N) lanes(x);
      if (x < hi && hi - lo >= N) lanes(hi - N), x = hi;
      for (; x < hi; ++x) {
        float e = 0.0f;
        for (int ch = 0; ch < 3; ++ch) {
          const float d = a[ch * L + x] - b[ch * L + x];
          e = e + (d < 0.0f ? -d : d);
        }
        out[x] = keyW[static_cast<int32_t>(e)];
      }
    }
  }

  // Per row: for tap i the address of its weight (null for the centre) and of its value in plane 0, both
  // less x.
  struct RowTaps {
    const float* w[kMaxTaps];
    const float* p[kMaxTaps];
  };
  void rowTaps(intptr_t y, intptr_t tx, RowTaps& r) const {
    intptr_t slot[16];  // of rows y − ry … y
    for (int32_t j = 0; j <= ry; ++j) slot[j] = (y + j) % S;
    for (int32_t i = 0; i < T; ++i) {
      r.p[i] = planeRow(y + dy[i]) + rx + dx[i] - tx;
      if (i < c) r.w[i] = keptIn(slot[ry + dy[i]], c - 1 - i) + rx - tx + dx[i];
      else if (i > c) r.w[i] = keptIn(slot[ry], i - c - 1) + rx - tx;
      else r.w[i] = nullptr;
    }
  }

  void put(intptr_t y, intptr_t x, int ch, float v) const {
    memcpy(dst[ch] + y * dstep[ch] + x * EL * 4, &v, 4);
  }

  // G groups of N pixels from x of row y; the centre's weight is kCentreWeight.
  template <int G>
  WYQ_SIMD_INLINE void filterLanes(const RowTaps& r, intptr_t y, intptr_t x) const {
    VF sum[G], acc[G][3];
    for (int g = 0; g < G; ++g) {
      sum[g] = simd::zero<VF>();
      for (int ch = 0; ch < 3; ++ch) acc[g][ch] = simd::zero<VF>();
    }
    for (int32_t i = 0; i < T; ++i) {
      const VF tv = simd::splat<VF>(t[i]);
      for (int g = 0; g < G; ++g) {
        const VF w = i == c ? simd::splat<VF>(kCentreWeight) : simd::load<VF>(r.w[i] + x + g * N);
        sum[g] = sum[g] + w * tv;
        for (int ch = 0; ch < 3; ++ch) {
          const VF v = simd::load<VF>(r.p[i] + ch * L + x + g * N);
          acc[g][ch] = acc[g][ch] + (v * w) * tv;
        }
      }
    }
    for (int g = 0; g < G; ++g)
      for (int ch = 0; ch < 3; ++ch) {
        const VF o = acc[g][ch] / sum[g];
        if (EL == 1) {
          simd::store(reinterpret_cast<float*>(dst[ch] + y * dstep[ch]) + x + g * N, o);
        } else {
          for (int l = 0; l < N; ++l) put(y, x + g * N + l, ch, o[l]);
        }
      }
  }

  void filterOne(const RowTaps& r, intptr_t y, intptr_t x) const {
    float sum = 0.0f, acc[3] = {};
    for (int32_t i = 0; i < T; ++i) {
      float v[3];
      for (int ch = 0; ch < 3; ++ch) v[ch] = r.p[i][ch * L + x];
      const float w = i == c ? kCentreWeight : r.w[i][x];
      sum = sum + w * t[i];
      for (int ch = 0; ch < 3; ++ch) acc[ch] = acc[ch] + (v[ch] * w) * t[i];
    }
    for (int ch = 0; ch < 3; ++ch) put(y, x, ch, acc[ch] / sum);
  }

  void form(intptr_t y, intptr_t tx, intptr_t tw) const {
    if constexpr (!L2)
      if (keyW) return formRowKeyed(y, tx, tw);
    formRow(y, tx, tw);
  }

  void run() const {
    RowTaps taps;
    for (intptr_t tx = 0; tx < n; tx += TW) {
      const intptr_t tw = n - tx < TW ? n - tx : TW;
      for (intptr_t y = -ry; y < ry; ++y) convertRow(y, tx, tw);
      for (intptr_t y = -ry; y < 0; ++y) form(y, tx, tw);
      for (intptr_t y = 0; y < m; ++y) {
        convertRow(y + ry, tx, tw);
        form(y, tx, tw);
        rowTaps(y, tx, taps);
        intptr_t x = tx;
        for (; x + 2 * N <= tx + tw; x += 2 * N) filterLanes<2>(taps, y, x);
        for (; x + N <= tx + tw; x += N) filterLanes<1>(taps, y, x);
        // The tile's last group again from its end − N: its pixels' results once more, the same bits.
        if (x < tx + tw && tw >= N) filterLanes<1>(taps, y, tx + tw - N), x = tx + tw;
        for (; x < tx + tw; ++x) filterOne(taps, y, x);
      }
    }
  }
};

template <bool L2>
bool run3(const uint8_t* const src[3], const intptr_t step[3], intptr_t EL, intptr_t n, intptr_t m, int32_t rx,
          int32_t ry, float D, const float* table, uint8_t* const dst[3], const intptr_t dstep[3], const float* keys) {
  alignas(64) float ring[kRingFloats];
  BlockF3<L2> b;
  int32_t T = 0;
  for (int32_t y = -ry; y <= ry; ++y)
    for (int32_t x = -rx; x <= rx; ++x, ++T) b.dx[T] = x, b.dy[T] = y, b.t[T] = table[T];
  b.rx = rx, b.ry = ry, b.T = T, b.c = (T - 1) / 2, b.F = (T - 1) / 2, b.S = ry + 1;
  // S·F kept rows and 3·KH plane rows, all of L floats.
  b.L = kRingFloats / (b.S * b.F + 3 * (2 * ry + 1));
  b.TW = (b.L - 2 * rx) / N * N;
  if (b.TW > kMaxTile) b.TW = kMaxTile;
  if (b.TW < 2 * N) return false;
  for (int ch = 0; ch < 3; ++ch) b.src[ch] = src[ch], b.step[ch] = step[ch], b.dst[ch] = dst[ch], b.dstep[ch] = dstep[ch];
  b.EL = EL, b.n = n, b.m = m, b.D = D, b.ring = ring, b.planes = ring + b.S * b.F * b.L, b.keyW = keys;
  b.run();
  return true;
}

// The 64-bit builds only: the 32-bit builds keep the per-tap runs.
template <bool Wide>
bool square32f3(const uint8_t* const src[3], const intptr_t step[3], intptr_t EL, intptr_t n, intptr_t m,
                int32_t KW, int32_t KH, float D, bool l2, const float* table, uint8_t* const dst[3],
                const intptr_t dstep[3]) {
  if constexpr (!Wide) {
    return false;
  } else {
    int32_t rx, ry;
    if (!pairBlockKernel(KW, KH, D, table, rx, ry)) return false;
    // Every value of the block's reach finite, whether all are integers, and their range: the rows of
    // interleaved pixels as one span each, planes one by one.
    ReachScan scan;
    for (intptr_t y = -ry; y < m + ry; ++y) {
      if (EL == 3) scan.add(reinterpret_cast<const float*>(src[0] + y * step[0]) - 3 * rx, 3 * (n + 2 * rx));
      else
        for (int ch = 0; ch < 3; ++ch) scan.add(reinterpret_cast<const float*>(src[ch] + y * step[ch]) - rx, n + 2 * rx);
    }
    if (!scan.finish()) return false;
    if (l2) return run3<true>(src, step, EL, n, m, rx, ry, D, table, dst, dstep, nullptr);
    // L1 with integers within K: each |d| ≤ K and the key e = (|d0| + |d1|) + |d2| ≤ 3K, all exact; a table
    // of the 3K + 1 weights formed by the expression of the per-pair weight, where it holds fewer entries
    // than an eighth of the weights the block forms.
    alignas(64) float keyW[kMaxKeys];
    const float* keys = nullptr;
    const int32_t F = (KW * KH - 1) / 2;
    if (scan.integersWithin((kMaxKeys - 1) / 3) &&
        (3 * static_cast<intptr_t>(scan.hi - scan.lo) + 1) * 8 <= n * m * F) {
      const int32_t E = 3 * static_cast<int32_t>(scan.hi - scan.lo);
      for (int32_t k = 0; k <= E; ++k) {
        const float e = static_cast<float>(k);
        keyW[k] = rangeWeightOne((e * e) / D);
      }
      keys = keyW;
    }
    return run3<false>(src, step, EL, n, m, rx, ry, D, table, dst, dstep, keys);
  }
}

}  // namespace

bool squareBlock32fC3(const uint8_t* const src[3], const intptr_t step[3], intptr_t EL, intptr_t n, intptr_t m,
                      int32_t KW, int32_t KH, float D, bool l2, const float* table, uint8_t* const dst[3],
                      const intptr_t dstep[3]) {
  return square32f3<sizeof(void*) == 8>(src, step, EL, n, m, KW, KH, D, l2, table, dst, dstep);
}

}  // namespace bilateral
}  // namespace image
WYQ_NS_END
