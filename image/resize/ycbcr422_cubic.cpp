// The separable high-order paths of the spec-free packed 4:2:2 resize: cubic through four points (code 4,
// Lagrange; code 6, Catmull-Rom) and Lanczos with three lobes (code 16). Each sample of each channel is a
// K × K weighted sum (K = 4 or 6) around its source position, on the linear path's coordinates.
//
// The destination splits into an inner region, whose taps all lie inside the image, and a border: the rows
// whose row taps reach above row 0 or below the last row, and the columns and pairs at both ends whose taps
// reach outside the row. Border samples clamp every tap to the image (rows by index, whatever the sign of
// the step; luma to the row's pixels; pairs to its complete pairs), sum the rows outer and the taps in
// order, and round by trunc(v + 0.5000001). Inner samples filter each source row once into a window of K
// rows, combine the window with the row weights, and round in the current mode.
#include "image/resize/cubic.h"
#include "image/resize/ycbcr422.h"

WYQ_NS_BEGIN
namespace image {
namespace resize {

namespace {

inline float absOf(float v) { return v < 0.0f ? -v : v; }

}  // namespace

void ownpi_Lanczos3(const float* fractions, int32_t count, float* weights, const float* table) {
  for (int32_t n = 0; n < count; ++n) {
    const float a = -fractions[n] - 2.0f;
    float w[6];
    for (int k = 0; k < 6; ++k) {
      float d = absOf(a + static_cast<float>(k));
      d = d < 3.0f ? d : 3.0f;
      const float s = d * 100.0f;
      const int32_t i = static_cast<int32_t>(s);
      w[k] = table[i] + (s - static_cast<float>(i)) * (table[i + 1] - table[i]);
    }
    const float sum = ((((w[0] + w[1]) + w[3]) + w[2]) + w[4]) + w[5];
    for (int k = 0; k < 6; ++k) weights[6 * n + k] = w[k] / sum;
  }
}

namespace {

// Horizontal sums of K products in the inner rule's grouping.
template <int K>
inline float hsum(const float* t) {
  if constexpr (K == 4) return (t[0] + t[1]) + (t[2] + t[3]);
  else return ((t[0] + t[1]) + t[4]) + ((t[2] + t[3]) + t[5]);
}
// Vertical combination of K window rows.
template <int K>
inline float vsum(const float* t) {
  if constexpr (K == 4) {
    return (t[0] + t[1]) + (t[2] + t[3]);
  } else {
    return ((((t[0] + t[1]) + t[2]) + t[3]) + t[4]) + t[5];
  }
}

template <int K>
struct Path {
  static constexpr int lead = K / 2 - 1;  // taps before the floor
  const Call422* c;
  Coords422 t;
  const float *wx, *wc, *wy;  // K weights per column, pair, row
  int32_t top, bottom, Lm, Rm;
  int32_t lastPair;  // index of the last complete pair

  // One border sample: channel byte `ch` (0 luma, 1 Cb, 3 Cr) of destination column or pair `j`, row `k`.
  uint8_t border(int32_t k, int32_t j, int ch) const {
    const int32_t y0 = t.rows[k] - lead;
    const bool luma = ch == 0;
    const int32_t x0 = (luma ? t.lumaOff[j] / 2 : t.pairOff[j] / 4) - lead;
    const float* cw = luma ? wx + K * j : wc + K * j;
    const float* rw = wy + K * k;
    float v = 0.0f;
    for (int r = 0; r < K; ++r) {
      const uint8_t* s = rowAt(c->src, c->srcStep, clampTo422(y0 + r, c->sh - 1));
      float h = 0.0f;
      for (int m = 0; m < K; ++m) {
        const int32_t x = x0 + m;
        const int32_t byte = luma ? 2 * clampTo422(x, c->sw - 1) : 4 * clampTo422(x, lastPair) + ch;
        h = h + cw[m] * static_cast<float>(s[byte]);
      }
      v = v + rw[r] * h;
    }
    return edgeByte(v);
  }

  // Inner pairs [p0, p1) of image row `s` into 4 floats per pair in destination byte order.
  void rowPass(const uint8_t* s, int32_t p0, int32_t p1, float* out) const {
    for (int32_t p = p0; p < p1; ++p) {
      float* o = out + 4 * (p - p0);
      for (int q = 0; q < 2; ++q) {
        const int32_t i = 2 * p + q;
        const uint8_t* y = s + t.lumaOff[i] - 2 * lead;
        float tp[K];
        for (int m = 0; m < K; ++m) tp[m] = static_cast<float>(y[2 * m]) * wx[K * i + m];
        o[2 * q] = hsum<K>(tp);
      }
      const uint8_t* b = s + t.pairOff[p] - 4 * lead;
      float tu[K], tv[K];
      for (int m = 0; m < K; ++m) {
        tu[m] = static_cast<float>(b[4 * m + 1]) * wc[K * p + m];
        tv[m] = static_cast<float>(b[4 * m + 3]) * wc[K * p + m];
      }
      o[1] = hsum<K>(tu);
      o[3] = hsum<K>(tv);
    }
  }

  void run(float* window) {
    const int32_t W = t.W, P = t.P, H = t.H;
    const int32_t p0 = Lm, p1 = P - Rm;
    const int32_t n = 4 * (p1 - p0);
    const bool inner = p1 > p0;
    float* buf[K];
    int64_t held[K];
    for (int k = 0; k < K; ++k) {
      buf[k] = window + static_cast<intptr_t>(k) * 2 * W;
      held[k] = INT64_MIN;
    }
    for (int32_t k = 0; k < H; ++k) {
      uint8_t* d = rowAt(c->dst, c->dstStep, k);
      const bool rowBorder = k < top || k >= H - bottom;
      if (!rowBorder && inner) {
        // The window slides to the row's taps; rows already filtered are kept.
        const float* rowsOf[K];
        const int32_t y0 = t.rows[k] - lead;
        bool used[K] = {};
        for (int r = 0; r < K; ++r)
          for (int b = 0; b < K; ++b)
            if (held[b] == y0 + r) {
              rowsOf[r] = buf[b];
              used[b] = true;
            }
        for (int r = 0; r < K; ++r) {
          bool have = false;
          for (int b = 0; b < K; ++b) have = have || held[b] == y0 + r;
          if (have) continue;
          int b = 0;
          while (used[b]) ++b;
          used[b] = true;
          held[b] = y0 + r;
          rowPass(rowAt(c->src, c->srcStep, y0 + r), p0, p1, buf[b]);
          rowsOf[r] = buf[b];
        }
        const float* w = wy + K * k;
        uint8_t* o = d + 4 * p0;
        for (int32_t e = 0; e < n; ++e) {
          float tv[K];
          for (int r = 0; r < K; ++r) tv[r] = rowsOf[r][e] * w[r];
          o[e] = roundedByte(vsum<K>(tv));
        }
      }
      // Border samples of this row: all of a border row, else the pairs outside [p0, p1).
      for (int32_t p = 0; p < P; ++p) {
        if (!rowBorder && inner && p >= p0 && p < p1) {
          p = p1 - 1;
          continue;
        }
        d[4 * p + 0] = border(k, 2 * p, 0);
        d[4 * p + 1] = border(k, p, 1);
        d[4 * p + 2] = border(k, 2 * p + 1, 0);
        d[4 * p + 3] = border(k, p, 3);
      }
    }
  }
};

// Border counts and the weight tables after the coordinates, then the window.
template <int K>
void runPath(const Call422& c, void* buffer, int32_t interpolation) {
  Path<K> path;
  path.c = &c;
  uint8_t* end = buildCoords422(c, buffer, &path.t);
  const Coords422& t = path.t;
  const int32_t W = t.W, P = t.P, H = t.H;
  float* window = reinterpret_cast<float*>(alignedAt(end, 32));
  float* wx = window + static_cast<intptr_t>(K) * 2 * W;
  float* wc = wx + static_cast<intptr_t>(K) * W;
  float* wy = wc + static_cast<intptr_t>(K) * P;
  if (K == 4) {
    auto build = interpolation == 4 ? ownpi_Cubic0Kernel : ownpi_Cubic2Kernel;
    build(t.fx, W, wx);
    build(t.fc, P, wc);
    build(t.fy, H, wy);
  } else {
    ownpi_Lanczos3(t.fx, W, wx, tblL3);
    ownpi_Lanczos3(t.fc, P, wc, tblL3);
    ownpi_Lanczos3(t.fy, H, wy, tblL3);
  }
  path.wx = wx;
  path.wc = wc;
  path.wy = wy;
  path.lastPair = c.sw / 2 - 1;
  // Reach of the taps beyond the floor: before it `lo`, after it `hi`.
  constexpr int32_t lo = K / 2 - 1, hi = K / 2;
  const int32_t evenW = c.sw & ~1;
  int32_t top = 0, bottom = 0, leftL = 0, leftC = 0, rightL = 0, rightC = 0;
  for (int32_t k = 0; k < H; ++k) {
    top += t.rows[k] < lo;
    bottom += t.rows[k] >= c.sh - hi;
  }
  for (int32_t i = 0; i < P; ++i) leftL += t.lumaOff[i] / 2 < lo;
  for (int32_t i = P; i < W; ++i) rightL += t.lumaOff[i] / 2 >= evenW - hi;
  for (int32_t p = 0; p < P; ++p) {
    leftC += t.pairOff[p] / 4 < lo;
    rightC += t.pairOff[p] / 4 >= evenW / 2 - hi;
  }
  path.top = top;
  path.bottom = bottom;
  path.Lm = leftL > leftC ? leftL : leftC;
  path.Rm = rightL > rightC ? rightL : rightC;
  path.run(window);
}

}  // namespace

void ownResizeYUY2_CUB(const Call422& c, int32_t interpolation, void* buffer) { runPath<4>(c, buffer, interpolation); }
void ownResizeYUY2_LAN(const Call422& c, void* buffer) { runPath<6>(c, buffer, 16); }

}  // namespace resize
}  // namespace image
WYQ_NS_END
