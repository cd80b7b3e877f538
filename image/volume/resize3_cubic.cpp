// Volume resize, tricubic: separable over 4 × 4 × 4 taps at floor − 1 … floor + 2, with taps outside the
// source volume clamped to its edge. A plane of the region splits by the counts (coordinates below 1 or at
// or past extent − 2) into an inner region, resampled by rows then columns with pairwise sums
// (p0 + p1) + (p2 + p3), and border strips, summed in tap order (the weights of coinciding taps added first
// in the top strip's rows and the left and right strips' columns). Along z every destination plane blends
// four resampled source planes: the inner region pairwise, rounded by + 0.50000012f in single precision,
// the strips in tap order, rounded by + 0.5000001 in double (an 8u sum of 2.5 stores 3 inside and 3 in a
// strip; 2.4999998 stores 3 inside and 2 in a strip). Everything after the tables runs with flush-to-zero.
//
// Sources thinner than 3 voxels on an axis make the counts overlap: the near (left, top) side keeps the
// shared entries and every tap is clamped into the volume, which is the same replicate rule.
#include "frame/fpenv.h"
#include "image/volume/cubic_kernels.h"
#include "image/volume/resize3.h"

WYQ_NS_BEGIN
namespace image {
namespace volume {
namespace resize3 {
namespace {

template <class T>
inline float ldf(const uint8_t* row, int32_t x) {
  return static_cast<float>(ldElem<T>(row, x));
}

template <class T>
inline T fromInner(float s) {
  if constexpr (sizeof(T) == 4) {
    return s;
  } else {
    const int32_t hi = sizeof(T) == 1 ? 255 : 65535;
    const int32_t v = static_cast<int32_t>(s + kHalfUp);
    return static_cast<T>(v < 0 ? 0 : v > hi ? hi : v);
  }
}
template <class T>
inline T fromStrip(float s) {
  if constexpr (sizeof(T) == 4) {
    return s;
  } else {
    const int32_t hi = sizeof(T) == 1 ? 255 : 65535;
    const int32_t v = static_cast<int32_t>(static_cast<double>(s) + 0.5000001);
    return static_cast<T>(v < 0 ? 0 : v > hi ? hi : v);
  }
}

struct Counts {
  int32_t outBefore, before, outAfter, after;  // below 0, below 1, at or past n − 1, at or past n − 2
};

// One axis: floors, fractions and counts. Overlapping counts (extent below 3) are cut on the far side.
void axisTable(int32_t d0, int32_t n, double scale, double offset, int32_t extent, int32_t* idx, float* frac,
               Counts* k) {
  Counts c{0, 0, 0, 0};
  const double o = offset - 0.5;
  for (int32_t i = 0; i < n; ++i) {
    const double pos = o + (static_cast<double>(d0 + i) + 0.5) * scale;
    if (pos < 0.0) ++c.outBefore;
    if (pos < 1.0) ++c.before;
    if (pos >= static_cast<double>(extent - 1)) ++c.outAfter;
    if (pos >= static_cast<double>(extent - 2)) ++c.after;
    double f;
    idx[i] = floorIndex(pos, extent, &f);
    frac[i] = static_cast<float>(f);
  }
  if (c.after > n - c.before) c.after = n - c.before;
  if (c.outAfter > c.after) c.outAfter = c.after;
  *k = c;
}

template <class T>
struct CubPlan {
  const VolCall* c;
  const int32_t *xi, *yi;
  const float *xw, *yw;  // four weights per entry
  int32_t W_, H_;
  Counts cx, cy;
  int32_t innerW, innerH, pitch;
  float* rows[4];
  uint8_t* slot[4];

  float* innerOf(int s) const { return reinterpret_cast<float*>(slot[s]); }
  float* stripsOf(int s) const { return innerOf(s) + static_cast<intptr_t>(pitch) * innerH; }
  const uint8_t* srcRow(const uint8_t* plane, int32_t y) const { return plane + y * c->srcRowBytes; }

  template <class F>
  void forStrips(F&& f) const {
    forStripCells(H_, W_, cy.before, cy.after, cx.before, cx.after, f);
  }

  // Row r at the column taps of entry j (by its floor), the four products in tap order.
  float hc(const uint8_t* plane, int32_t r, int32_t j) const {
    const int32_t n = c->srcW, x = xi[j];
    int32_t t[4];
    if (x < 0) t[0] = 0, t[1] = 0, t[2] = 0, t[3] = 1;
    else if (x == 0) t[0] = 0, t[1] = 0, t[2] = 1, t[3] = 2;
    else if (x == n - 2) t[0] = n - 3, t[1] = n - 2, t[2] = n - 1, t[3] = n - 1;
    else if (x > n - 2) t[0] = n - 2, t[1] = n - 1, t[2] = n - 1, t[3] = n - 1;
    else t[0] = x - 1, t[1] = x, t[2] = x + 1, t[3] = x + 2;
    const uint8_t* row = srcRow(plane, clampIdx(r, c->srcH));
    const float* w = xw + 4 * j;
    float s = ldf<T>(row, clampIdx(t[0], n)) * w[0];
    for (int k = 1; k < 4; ++k) s = s + ldf<T>(row, clampIdx(t[k], n)) * w[k];
    return s;
  }

  // A middle row's source row at column pattern (0, 0, 0, 1), (0, 0, 1, 2), (W − 3, W − 2, W − 1, W − 1) or
  // (W − 2, W − 1, W − 1, W − 1), coinciding weights added first.
  float sideRow(const uint8_t* row, int32_t j) const {
    const int32_t n = c->srcW;
    const float* w = xw + 4 * j;
    auto at = [&](int32_t x) { return ldf<T>(row, clampIdx(x, n)); };
    if (j < cx.before) {
      if (j < cx.outBefore) return ((w[0] + w[1]) + w[2]) * at(0) + w[3] * at(1);
      return ((w[0] + w[1]) * at(0) + w[2] * at(1)) + w[3] * at(2);
    }
    if (j >= W_ - cx.outAfter) return w[0] * at(n - 2) + ((w[1] + w[2]) + w[3]) * at(n - 1);
    return (w[0] * at(n - 3) + w[1] * at(n - 2)) + (w[2] + w[3]) * at(n - 1);
  }

  float stripCell(const uint8_t* plane, int32_t i, int32_t j) const {
    const int32_t h = c->srcH;
    const float* w = yw + 4 * i;
    if (i < cy.before) {
      if (i < cy.outBefore) return ((w[0] + w[1]) + w[2]) * hc(plane, 0, j) + w[3] * hc(plane, 1, j);
      return ((w[0] + w[1]) * hc(plane, 0, j) + w[2] * hc(plane, 1, j)) + w[3] * hc(plane, 2, j);
    }
    if (i >= H_ - cy.after) {
      int32_t t[4];
      if (yi[i] >= h - 1) t[0] = h - 2, t[1] = h - 1, t[2] = h - 1, t[3] = h - 1;
      else t[0] = h - 3, t[1] = h - 2, t[2] = h - 1, t[3] = h - 1;
      float s = w[0] * hc(plane, t[0], j);
      for (int k = 1; k < 4; ++k) s = s + w[k] * hc(plane, t[k], j);
      return s;
    }
    // A middle row: 1 <= y < h − 2, its rows y − 1 … y + 2 lie inside the plane.
    const int32_t y = yi[i];
    float s = w[0] * sideRow(srcRow(plane, y - 1), j);
    for (int k = 1; k < 4; ++k) s = s + w[k] * sideRow(srcRow(plane, y - 1 + k), j);
    return s;
  }

  void rowPass(const uint8_t* plane, int32_t y, float* out) const {
    const uint8_t* r = srcRow(plane, y);
    const int32_t* x = xi + cx.before;
    const float* w = xw + 4 * cx.before;
    for (int32_t j = 0; j < innerW; ++j) {
      const int32_t b = x[j] - 1;
      const float* q = w + 4 * j;
      out[j] = (ldf<T>(r, b) * q[0] + ldf<T>(r, b + 1) * q[1]) + (ldf<T>(r, b + 2) * q[2] + ldf<T>(r, b + 3) * q[3]);
    }
  }

  // One source plane resampled into slot s: the inner plane (four rows in a ring, each source row
  // resampled once per call while consecutive rows share it), then the strips.
  void toSlot(const uint8_t* plane, int s) const {
    float* sp = stripsOf(s);
    forStrips([&](int32_t i, int32_t j) { *sp++ = stripCell(plane, i, j); });
    if (innerW <= 0 || innerH <= 0) return;
    int32_t held[4] = {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN};
    float* o = innerOf(s);
    for (int32_t i = 0; i < innerH; ++i) {
      const int32_t y = yi[cy.before + i];
      const float* r[4];
      bool keep[4] = {false, false, false, false};
      int slotOf[4] = {-1, -1, -1, -1};
      for (int k = 0; k < 4; ++k)
        for (int b = 0; b < 4; ++b)
          if (held[b] == y - 1 + k) slotOf[k] = b, keep[b] = true;
      for (int k = 3; k >= 0; --k) {
        if (slotOf[k] >= 0) continue;
        int b = 0;
        while (keep[b]) ++b;
        rowPass(plane, y - 1 + k, rows[b]);
        held[b] = y - 1 + k, keep[b] = true, slotOf[k] = b;
      }
      for (int k = 0; k < 4; ++k) r[k] = rows[slotOf[k]];
      const float* w = yw + 4 * (cy.before + i);
      float* d = o + static_cast<intptr_t>(i) * pitch;
      for (int32_t j = 0; j < innerW; ++j)
        d[j] = (r[0][j] * w[0] + r[1][j] * w[1]) + (r[2][j] * w[2] + r[3][j] * w[3]);
    }
  }

  // Destination plane from the slots of its four tap planes.
  void depth(uint8_t* dst, const int* s, const float* w) const {
    const intptr_t ds = c->dstRowBytes;
    const float *a = stripsOf(s[0]), *b = stripsOf(s[1]), *e = stripsOf(s[2]), *f = stripsOf(s[3]);
    intptr_t n = 0;
    forStrips([&](int32_t i, int32_t j) {
      const float v = ((w[0] * a[n] + w[1] * b[n]) + w[2] * e[n]) + w[3] * f[n];
      st<T>(dst + i * ds, j, fromStrip<T>(v));
      ++n;
    });
    if (innerW <= 0 || innerH <= 0) return;
    uint8_t* d0 = dst + cy.before * ds + static_cast<intptr_t>(cx.before) * static_cast<intptr_t>(sizeof(T));
    const float w0 = w[0], w1 = w[1], w2 = w[2], w3 = w[3];
    for (int32_t i = 0; i < innerH; ++i) {
      const intptr_t o = static_cast<intptr_t>(i) * pitch;
      const float *p0 = innerOf(s[0]) + o, *p1 = innerOf(s[1]) + o, *p2 = innerOf(s[2]) + o, *p3 = innerOf(s[3]) + o;
      uint8_t* d = d0 + i * ds;
      for (int32_t j = 0; j < innerW; ++j)
        st<T>(d, j, fromInner<T>((w0 * p0[j] + w1 * p1[j]) + (w2 * p2[j] + w3 * p3[j])));
    }
  }
};

}  // namespace

template <class T>
void cubicPath(const VolCall& c, int kind) {
  const VolResizeMapping& m = c.m;
  const Layout L = layoutOf(4, m.dstWidth, m.dstHeight, m.dstDepth, 4);
  int32_t* xi = regionAt<int32_t>(c.buf, L.xIdx);
  int32_t* yi = regionAt<int32_t>(c.buf, L.yIdx);
  int32_t* zi = regionAt<int32_t>(c.buf, L.zIdx);
  float* xf = regionAt<float>(c.buf, L.xFrac);
  float* yf = regionAt<float>(c.buf, L.yFrac);
  float* zf = regionAt<float>(c.buf, L.zFrac);
  float* xw = regionAt<float>(c.buf, L.xW);
  float* yw = regionAt<float>(c.buf, L.yW);
  float* zw = regionAt<float>(c.buf, L.zW);
  CubPlan<T> p;
  p.c = &c;
  Counts cz;
  axisTable(m.dstX0, m.dstWidth, m.xScale, m.xOffset, c.srcW, xi, xf, &p.cx);
  axisTable(m.dstY0, m.dstHeight, m.yScale, m.yOffset, c.srcH, yi, yf, &p.cy);
  axisTable(m.dstZ0, m.dstDepth, m.zScale, m.zOffset, c.srcD, zi, zf, &cz);
  p.xi = xi, p.yi = yi, p.xw = xw, p.yw = yw;
  p.W_ = m.dstWidth, p.H_ = m.dstHeight;
  p.innerW = m.dstWidth - p.cx.before - p.cx.after;
  p.innerH = m.dstHeight - p.cy.before - p.cy.after;
  p.pitch = static_cast<int32_t>(up64(p.innerW));
  for (int r = 0; r < 4; ++r) p.rows[r] = regionAt<float>(c.buf, L.rows[r]);
  for (int s = 0; s < 4; ++s) p.slot[s] = c.buf + L.slots[s];

  const FpEnvGuard ftz = FpEnvGuard::flushToZero();
  void (*kernel)(const float*, int32_t, float*) = kind == 0   ? ownpi_Cubic0Kernel
                                                  : kind == 1 ? ownpi_Cubic1Kernel
                                                  : kind == 2 ? ownpi_Cubic2Kernel
                                                              : ownpi_Cubic3Kernel;
  kernel(xf, m.dstWidth, xw);
  kernel(yf, m.dstHeight, yw);
  kernel(zf, m.dstDepth, zw);

  const int32_t d = c.srcD, D = m.dstDepth;
  PlaneWindow win(4);
  for (int32_t k = 0; k < D; ++k) {
    // Tap planes by range: near outside, near, middle, far, far outside, each clamped into the volume.
    int32_t t[4];
    if (k < cz.outBefore) t[0] = 0, t[1] = 0, t[2] = 0, t[3] = 1;
    else if (k < cz.before) t[0] = 0, t[1] = 0, t[2] = 1, t[3] = 2;
    else if (k >= D - cz.outAfter) t[0] = d - 2, t[1] = d - 1, t[2] = d - 1, t[3] = d - 1;
    else if (k >= D - cz.after) t[0] = d - 3, t[1] = d - 2, t[2] = d - 1, t[3] = d - 1;
    else t[0] = zi[k] - 1, t[1] = zi[k], t[2] = zi[k] + 1, t[3] = zi[k] + 2;
    for (int i = 0; i < 4; ++i) t[i] = clampIdx(t[i], d);
    int slotOf[4];
    win.acquire(t, 4, slotOf, [&](int s, int32_t q) { p.toSlot(c.srcPlane(q), s); });
    p.depth(c.dstPlane(k), slotOf, zw + 4 * k);
  }
}

template void cubicPath<uint8_t>(const VolCall&, int);
template void cubicPath<uint16_t>(const VolCall&, int);
template void cubicPath<float>(const VolCall&, int);

}  // namespace resize3
}  // namespace volume
}  // namespace image
WYQ_NS_END
