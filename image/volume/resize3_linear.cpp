// Volume resize, trilinear: separable in x, y (in-plane) and z (depth). A plane of the region splits into an
// inner region, where both taps of each axis lie inside the source plane, and border strips, where taps are
// clamped to the edge row or column (the outside counts: coordinates below 0 or at or past extent − 1).
// Destination planes before the first source plane's centre or at or past the last one's are the in-plane
// resize of that plane, written straight; the others blend two resampled planes held in a two-slot window.
//
// Arithmetic by type (the definitions these results are fixed to):
//   8u   Q14 weights w = trunc(frac·16384 + 1e-7). Inner: rows (a·w0 + b·w1 + 128) >> 8 (value·64), columns
//        >> 20 with 2^19 (direct) or >> 14 with 2^13 (kept ·64), depth >> 20 with 2^19. Strips are whole
//        values: each step (p·(16384 − w) + q·w + 8192) >> 14.
//   16u  float fractions. Rows and columns a + (b − a)·w; direct results trunc(v + 0.50000012f) in single,
//        direct strips trunc(double(v) + 0.5000001); depth strips b·w + a·(1 − w) the same way in double,
//        depth inner a·(1 − w) + b·w with the single-precision constant. Strip buffers (1 − w)·p + w·q.
//   32f  as 16u without the conversions.
#include "image/volume/resize3.h"

#include "signal/math/scalar_math.h"

WYQ_NS_BEGIN
namespace image {
namespace volume {
namespace resize3 {
namespace {

inline int32_t clampTo(int32_t v, int32_t hi) { return v < 0 ? 0 : v > hi ? hi : v; }

template <class T>
struct Lin;

template <>
struct Lin<uint8_t> {
  using W = uint32_t;       // Q14 weight of the right tap, lower row or upper plane
  using Inter = int16_t;    // inner rows and planes: value·64
  using Strip = int16_t;    // strips: whole values
  static W weight(double frac) { return static_cast<W>(static_cast<int32_t>(frac * 16384.0 + 1e-7)); }
  static Inter row(uint8_t a, uint8_t b, W w) {
    int32_t t = (a * static_cast<int32_t>(16384 - w) + b * static_cast<int32_t>(w) + 128) >> 8;
    return static_cast<Inter>(t > 32767 ? 32767 : t < -32768 ? -32768 : t);
  }
  static uint8_t colDirect(Inter a, Inter b, W w) {
    const int32_t t = (a * static_cast<int32_t>(16384 - w) + b * static_cast<int32_t>(w) + 524288) >> 20;
    return static_cast<uint8_t>(clampTo(t, 255));
  }
  static Inter colInter(Inter a, Inter b, W w) {
    const uint32_t t = static_cast<uint16_t>(a) * (16384u - w) + static_cast<uint16_t>(b) * w + 8192u;
    return static_cast<Inter>(static_cast<uint16_t>(t >> 14));
  }
  static int32_t step(int32_t p, int32_t q, W w) {
    return (p * static_cast<int32_t>(16384 - w) + q * static_cast<int32_t>(w) + 8192) >> 14;
  }
  static uint8_t stripDirect(uint8_t p, uint8_t q, W w) { return static_cast<uint8_t>(step(p, q, w)); }
  static Strip stripValue(int32_t p, int32_t q, W w) { return static_cast<Strip>(step(p, q, w)); }
  static int32_t stripIn(uint8_t v) { return v; }
  static uint8_t toDst(Strip v) { return static_cast<uint8_t>(v); }
  static uint8_t depInner(Inter a, Inter b, W w) {
    return static_cast<uint8_t>((a * static_cast<int32_t>(16384 - w) + b * static_cast<int32_t>(w) + 524288) >> 20);
  }
  static uint8_t depBorder(Strip a, Strip b, W w) {
    return static_cast<uint8_t>((b * static_cast<int32_t>(w) + a * static_cast<int32_t>(16384 - w) + 8192) >> 14);
  }
};

template <class T>
struct LinFloat {
  using W = float;
  using Inter = float;
  using Strip = float;
  static W weight(double frac) { return static_cast<float>(frac); }
  static Inter row(T a, T b, W w) {
    const float p = static_cast<float>(a), q = static_cast<float>(b);
    return p + (q - p) * w;
  }
  static Inter colInter(Inter a, Inter b, W w) { return a + (b - a) * w; }
  static Strip stripValue(float p, float q, W w) { return (1.0f - w) * p + w * q; }
  static float stripIn(T v) { return static_cast<float>(v); }
};

template <>
struct Lin<uint16_t> : LinFloat<uint16_t> {
  static uint16_t round(float v) { return static_cast<uint16_t>(clampTo(static_cast<int32_t>(v + kHalfUp), 65535)); }
  static uint16_t roundD(float v) {
    return static_cast<uint16_t>(clampTo(static_cast<int32_t>(static_cast<double>(v) + 0.5000001), 65535));
  }
  static uint16_t colDirect(float a, float b, W w) { return round(a + (b - a) * w); }
  static uint16_t stripDirect(uint16_t p, uint16_t q, W w) {
    return roundD(static_cast<float>(p) + static_cast<float>(static_cast<int32_t>(q) - static_cast<int32_t>(p)) * w);
  }
  static uint16_t depInner(float a, float b, W w) { return round(a * (1.0f - w) + b * w); }
  static uint16_t depBorder(float a, float b, W w) { return roundD(b * w + a * (1.0f - w)); }
};

template <>
struct Lin<float> : LinFloat<float> {
  static float colDirect(float a, float b, W w) { return a + (b - a) * w; }
  static float stripDirect(float p, float q, W w) { return p + (q - p) * w; }
  static float depInner(float a, float b, W w) { return a * (1.0f - w) + b * w; }
  static float depBorder(float a, float b, W w) { return b * w + a * (1.0f - w); }
};

// One axis of the linear tables: floors, weights and the two outside counts.
template <class T>
void axisTable(int32_t d0, int32_t n, double scale, double offset, int32_t extent, int32_t* idx,
               typename Lin<T>::W* w, int32_t* before, int32_t* after) {
  int32_t b = 0, a = 0;
  const double o = offset - 0.5;
  for (int32_t i = 0; i < n; ++i) {
    const double pos = o + (static_cast<double>(d0 + i) + 0.5) * scale;
    double frac;
    idx[i] = floorIndex(pos, extent, &frac);
    w[i] = Lin<T>::weight(frac);
    if (pos < 0.0) ++b;
    if (pos >= static_cast<double>(extent - 1)) ++a;
  }
  *before = b, *after = a;
}

template <class T>
struct LinPlan {
  using K = Lin<T>;
  using W = typename K::W;
  using Inter = typename K::Inter;
  using Strip = typename K::Strip;

  const VolCall* c;
  const int32_t *xi, *yi;
  const W *xw, *yw;
  int32_t W_, H_;  // region width and height
  int32_t top, bottom, left, right, innerW, innerH, pitch;
  Inter* rows[2];
  uint8_t* slot[2];

  Inter* innerOf(int s) const { return reinterpret_cast<Inter*>(slot[s]); }
  Strip* stripsOf(int s) const {
    return reinterpret_cast<Strip*>(slot[s] + static_cast<intptr_t>(pitch) * innerH * sizeof(Inter));
  }
  const uint8_t* srcRow(const uint8_t* plane, int32_t y) const { return plane + y * c->srcRowBytes; }

  // The strip cells in strip-buffer order; f(row, column) gives each cell's value.
  template <class F>
  void forStrips(F&& f) const {
    forStripCells(H_, W_, top, bottom, left, right, f);
  }

  // Column taps of a strip cell: clamped to the edge column outside the plane.
  void colTaps(int32_t j, int32_t* c0, int32_t* c1) const {
    const int32_t x = xi[j];
    if (x < 0) *c0 = *c1 = 0;
    else if (x > c->srcW - 2) *c0 = *c1 = c->srcW - 1;
    else *c0 = x, *c1 = x + 1;
  }

  // H(r, j) for the top and bottom strips, V(c, i) for the left and right ones, in the strip-buffer form.
  Strip stripCell(const uint8_t* plane, int32_t i, int32_t j) const {
    if (i < top || i >= H_ - bottom) {
      const uint8_t* r = srcRow(plane, i < top ? 0 : c->srcH - 1);
      int32_t c0, c1;
      colTaps(j, &c0, &c1);
      return K::stripValue(K::stripIn(ldElem<T>(r, c0)), K::stripIn(ldElem<T>(r, c1)), xw[j]);
    }
    const int32_t col = j < left ? 0 : c->srcW - 1;
    return K::stripValue(K::stripIn(ldElem<T>(srcRow(plane, yi[i]), col)), K::stripIn(ldElem<T>(srcRow(plane, yi[i] + 1), col)),
                         yw[i]);
  }
  T stripDirect(const uint8_t* plane, int32_t i, int32_t j) const {
    if (i < top || i >= H_ - bottom) {
      const uint8_t* r = srcRow(plane, i < top ? 0 : c->srcH - 1);
      int32_t c0, c1;
      colTaps(j, &c0, &c1);
      return K::stripDirect(ldElem<T>(r, c0), ldElem<T>(r, c1), xw[j]);
    }
    const int32_t col = j < left ? 0 : c->srcW - 1;
    return K::stripDirect(ldElem<T>(srcRow(plane, yi[i]), col), ldElem<T>(srcRow(plane, yi[i] + 1), col), yw[i]);
  }

  void rowPass(const uint8_t* plane, int32_t y, Inter* out) const {
    const uint8_t* r = srcRow(plane, y);
    const int32_t* x = xi + left;
    const W* w = xw + left;
    for (int32_t j = 0; j < innerW; ++j) out[j] = K::row(ldElem<T>(r, x[j]), ldElem<T>(r, x[j] + 1), w[j]);
  }

  // The inner region by rows: each source row is resampled once while consecutive rows share it. `emit`
  // receives the inner row number, the upper and lower resampled rows and the y weight.
  template <class F>
  void inner(const uint8_t* plane, F&& emit) const {
    Inter* a = rows[0];
    Inter* b = rows[1];
    int32_t ha = -2, hb = -2;  // source rows held by a and b
    for (int32_t i = 0; i < innerH; ++i) {
      const int32_t y = yi[top + i];
      if (ha != y) {
        if (hb == y) {
          Inter* t = a;
          a = b, b = t;
          ha = y, hb = -2;
        } else {
          rowPass(plane, y, a);
          ha = y;
        }
      }
      if (hb != y + 1) {
        rowPass(plane, y + 1, b);
        hb = y + 1;
      }
      emit(i, a, b, yw[top + i]);
    }
  }

  // In-plane resize of one source plane straight into destination plane `dst` (strips, then inner).
  void direct(const uint8_t* plane, uint8_t* dst) const {
    const intptr_t ds = c->dstRowBytes;
    forStrips([&](int32_t i, int32_t j) { st<T>(dst + i * ds, j, stripDirect(plane, i, j)); });
    if (innerW <= 0 || innerH <= 0) return;
    uint8_t* d0 = dst + top * ds + static_cast<intptr_t>(left) * static_cast<intptr_t>(sizeof(T));
    inner(plane, [&](int32_t i, const Inter* a, const Inter* b, W w) {
      uint8_t* d = d0 + i * ds;
      for (int32_t j = 0; j < innerW; ++j) st<T>(d, j, K::colDirect(a[j], b[j], w));
    });
  }

  // The same into a window slot: the inner plane at pitch `pitch`, then the strips.
  void toSlot(const uint8_t* plane, int s) const {
    Strip* sp = stripsOf(s);
    forStrips([&](int32_t i, int32_t j) { *sp++ = stripCell(plane, i, j); });
    if (innerW <= 0 || innerH <= 0) return;
    Inter* o = innerOf(s);
    inner(plane, [&](int32_t i, const Inter* a, const Inter* b, W w) {
      Inter* d = o + static_cast<intptr_t>(i) * pitch;
      for (int32_t j = 0; j < innerW; ++j) d[j] = K::colInter(a[j], b[j], w);
    });
  }

  // Destination plane from the lower (s0) and upper (s1) slots with the plane's weight.
  void depth(uint8_t* dst, int s0, int s1, W w) const {
    const intptr_t ds = c->dstRowBytes;
    const Strip* a = stripsOf(s0);
    const Strip* b = stripsOf(s1);
    intptr_t n = 0;
    forStrips([&](int32_t i, int32_t j) {
      st<T>(dst + i * ds, j, K::depBorder(a[n], b[n], w));
      ++n;
    });
    if (innerW <= 0 || innerH <= 0) return;
    uint8_t* d0 = dst + top * ds + static_cast<intptr_t>(left) * static_cast<intptr_t>(sizeof(T));
    for (int32_t i = 0; i < innerH; ++i) {
      const Inter* p = innerOf(s0) + static_cast<intptr_t>(i) * pitch;
      const Inter* q = innerOf(s1) + static_cast<intptr_t>(i) * pitch;
      uint8_t* d = d0 + i * ds;
      if constexpr (sizeof(T) == 4) {
        T* dt = reinterpret_cast<T*>(d);
        if ((reinterpret_cast<uintptr_t>(dt) & 3) == 0) {
          for (int32_t j = 0; j < innerW; ++j) dt[j] = K::depInner(p[j], q[j], w);
          continue;
        }
      }
      for (int32_t j = 0; j < innerW; ++j) st<T>(d, j, K::depInner(p[j], q[j], w));
    }
  }
};

}  // namespace

template <class T>
void linearPath(const VolCall& c) {
  using P = LinPlan<T>;
  using W = typename P::W;
  const VolResizeMapping& m = c.m;
  const int64_t e = sizeof(typename P::Inter);
  const Layout L = layoutOf(2, m.dstWidth, m.dstHeight, m.dstDepth, e);
  int32_t* xi = regionAt<int32_t>(c.buf, L.xIdx);
  int32_t* yi = regionAt<int32_t>(c.buf, L.yIdx);
  int32_t* zi = regionAt<int32_t>(c.buf, L.zIdx);
  W* xw = regionAt<W>(c.buf, L.xW);
  W* yw = regionAt<W>(c.buf, L.yW);
  W* zw = regionAt<W>(c.buf, L.zW);
  P p;
  p.c = &c;
  int32_t nearOut, farOut;
  axisTable<T>(m.dstX0, m.dstWidth, m.xScale, m.xOffset, c.srcW, xi, xw, &p.left, &p.right);
  axisTable<T>(m.dstY0, m.dstHeight, m.yScale, m.yOffset, c.srcH, yi, yw, &p.top, &p.bottom);
  axisTable<T>(m.dstZ0, m.dstDepth, m.zScale, m.zOffset, c.srcD, zi, zw, &nearOut, &farOut);
  p.xi = xi, p.yi = yi, p.xw = xw, p.yw = yw;
  p.W_ = m.dstWidth, p.H_ = m.dstHeight;
  p.innerW = m.dstWidth - p.left - p.right;
  p.innerH = m.dstHeight - p.top - p.bottom;
  p.pitch = static_cast<int32_t>(up64(p.innerW));
  for (int r = 0; r < 2; ++r) p.rows[r] = regionAt<typename P::Inter>(c.buf, L.rows[r]);
  for (int s = 0; s < 2; ++s) p.slot[s] = c.buf + L.slots[s];

  for (int32_t k = 0; k < nearOut; ++k) p.direct(c.srcPlane(0), c.dstPlane(k));
  for (int32_t k = m.dstDepth - farOut; k < m.dstDepth; ++k) p.direct(c.srcPlane(c.srcD - 1), c.dstPlane(k));
  PlaneWindow win(2);
  for (int32_t k = nearOut; k < m.dstDepth - farOut; ++k) {
    // Here 0 <= z < depth − 1: both planes lie inside the source volume.
    const int32_t planes[2] = {zi[k], zi[k] + 1};
    int slotOf[2];
    win.acquire(planes, 2, slotOf, [&](int s, int32_t q) { p.toSlot(c.srcPlane(q), s); });
    p.depth(c.dstPlane(k), slotOf[0], slotOf[1], zw[k]);
  }
}

template void linearPath<uint8_t>(const VolCall&);
template void linearPath<uint16_t>(const VolCall&);
template void linearPath<float>(const VolCall&);

double floorOf(double x) { return wyqsFloorOne(x); }

}  // namespace resize3
}  // namespace volume
}  // namespace image
WYQ_NS_END
