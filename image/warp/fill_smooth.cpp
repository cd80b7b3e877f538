// The warp's rectangle fills (the image set in pieces it accepts; 64f by its own loop) and the edge
// smoothing along the slanted sides of the warped source outline.
#include "image/warp/warp_proc.h"
#include "signal/math/scalar_math.h"

// Fills rectangles with a constant pixel and softens the slanted edges of a warped image. The
// fills for 8-, 16- and 32-bit types cut the rectangle into calls the image set can take, while
// 64f copies bit patterns itself; setRect picks one of them by type and channel count. Smoothing
// clips the outline, walks its slanted sides and blends uncovered pixels beside a side with their
// covered neighbours. It reads pixels and span tables that must already be filled in, so it
// belongs after the warp has written its rows.
WYQ_DECLARE_ENTRY(wyqiSet_8u_C1R)
WYQ_DECLARE_ENTRY(wyqiSet_8u_C3R)
WYQ_DECLARE_ENTRY(wyqiSet_8u_C4R)
WYQ_DECLARE_ENTRY(wyqiSet_16u_C1R)
WYQ_DECLARE_ENTRY(wyqiSet_16u_C3R)
WYQ_DECLARE_ENTRY(wyqiSet_16u_C4R)
WYQ_DECLARE_ENTRY(wyqiSet_16s_C1R)
WYQ_DECLARE_ENTRY(wyqiSet_16s_C3R)
WYQ_DECLARE_ENTRY(wyqiSet_16s_C4R)
WYQ_DECLARE_ENTRY(wyqiSet_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiSet_32f_C3R)
WYQ_DECLARE_ENTRY(wyqiSet_32f_C4R)

WYQ_NS_BEGIN
namespace image {
namespace warp {
namespace {

// The image set takes a 32-bit step: a wider one (x86-64 _L forms) goes row by row, where the step is
// never passed on.
template <class T, int C, class Set>
StatusCode setPieces(Set set, const T* value, T* dst, intptr_t step, int32_t w, int32_t h) {
  const bool stepFits = step >= INT32_MIN && step <= INT32_MAX;
  // A single row never uses its step, so an oversized one is replaced by 0 instead of forcing the
  // piecewise path.
  if (w <= kMaxSide && h <= kMaxSide && (stepFits || h == 1)) {
    const StatusCode st = set(value, dst, stepFits ? static_cast<int32_t>(step) : 0, Size2D{w, h});
    // Positive statuses are warnings and count as success here; negative ones go back unchanged.
    return st < 0 ? st : StatusOk;
  }
  for (int32_t r = 0; r < h; ++r) {
    T* row = rowAt(dst, step, r);
    // Pieces hold at most kMaxSide pixels, so a row of two and a half times that takes three
    // calls. A failing piece ends the fill and leaves the earlier pieces written.
    for (int32_t done = 0; done < w;) {
      const int32_t n = w - done < kMaxSide ? w - done : kMaxSide;
      const StatusCode st = set(value, row + static_cast<intptr_t>(done) * C, 0, Size2D{n, 1});
      if (st < 0) return st;
      done += n;
    }
  }
  return StatusOk;
}

template <int C>
void fill64(const double* value, double* dst, intptr_t step, int32_t w, int32_t h) {
  // An empty or negative size is a no-op, and the 64f wrappers still report StatusOk.
  if (w < 1 || h < 1) return;
  uint64_t v[C];
  __builtin_memcpy(v, value, sizeof v);  // bit patterns: NaN payloads move unchanged
  for (int32_t r = 0; r < h; ++r) {
    uint64_t* row = reinterpret_cast<uint64_t*>(rowAt(dst, step, r));
    if (C == 1) {
      int32_t i = 0;
      // For a row on an 8-byte boundary, one leading element reaches 16-byte alignment before the
      // blocks of eight. With w = 12 and an address 8 past such a boundary, element 0 is written
      // alone, 1 to 8 as a block and 9 to 11 by the tail loop. Shorter or unaligned rows use the
      // tail loop throughout.
      if (w >= 9 && (reinterpret_cast<uintptr_t>(row) & 7) == 0) {
        if (reinterpret_cast<uintptr_t>(row) & 15) row[i++] = v[0];
        for (; i + 8 <= w; i += 8)
          for (int k = 0; k < 8; ++k) row[i + k] = v[0];
      }
      for (; i < w; ++i) row[i] = v[0];
    } else {
      for (int32_t x = 0; x < w; ++x)
        for (int k = 0; k < C; ++k) __builtin_memcpy(row + static_cast<intptr_t>(x) * C + k, &v[k], 8);
    }
  }
}

}  // namespace

// The one-channel set takes its value by copy and the others take a pointer; the lambdas hide this
// so that setPieces can call them all in one form.
#define WYQ_WARP_SET(t, T)                                                                                    \
  StatusCode ownpi_Set_##t##_C1R_L(const T* value, T* dst, intptr_t step, int32_t w, int32_t h) {             \
    auto set = [](const T* v, T* d, int32_t s, Size2D r) { return WYQ_FN(wyqiSet_##t##_C1R)(*v, d, s, r); };  \
    return setPieces<T, 1>(set, value, dst, step, w, h);                                                      \
  }                                                                                                           \
  StatusCode ownpi_Set_##t##_C3R_L(const T* value, T* dst, intptr_t step, int32_t w, int32_t h) {             \
    auto set = [](const T* v, T* d, int32_t s, Size2D r) { return WYQ_FN(wyqiSet_##t##_C3R)(v, d, s, r); };   \
    return setPieces<T, 3>(set, value, dst, step, w, h);                                                      \
  }                                                                                                           \
  StatusCode ownpi_Set_##t##_C4R_L(const T* value, T* dst, intptr_t step, int32_t w, int32_t h) {             \
    auto set = [](const T* v, T* d, int32_t s, Size2D r) { return WYQ_FN(wyqiSet_##t##_C4R)(v, d, s, r); };   \
    return setPieces<T, 4>(set, value, dst, step, w, h);                                                      \
  }
WYQ_WARP_SET(8u, Wyq8u)
WYQ_WARP_SET(16u, Wyq16u)
WYQ_WARP_SET(16s, Wyq16s)
WYQ_WARP_SET(32f, Wyq32f)
#undef WYQ_WARP_SET

StatusCode ownpi_Set_64f_C1R_L(const Wyq64f* v, Wyq64f* d, intptr_t s, int32_t w, int32_t h) {
  fill64<1>(v, d, s, w, h);
  return StatusOk;
}
StatusCode ownpi_Set_64f_C3R_L(const Wyq64f* v, Wyq64f* d, intptr_t s, int32_t w, int32_t h) {
  fill64<3>(v, d, s, w, h);
  return StatusOk;
}
StatusCode ownpi_Set_64f_C4R_L(const Wyq64f* v, Wyq64f* d, intptr_t s, int32_t w, int32_t h) {
  fill64<4>(v, d, s, w, h);
  return StatusOk;
}

// Explicit specializations tie each element type and channel count to its fill, so templated code
// can call setRect without naming the type.
#define WYQ_WARP_SET_ROW(t, T)                                                                          \
  template <>                                                                                           \
  StatusCode setRect<T, 1>(const T* v, T* d, intptr_t s, int32_t w, int32_t h) {                        \
    return ownpi_Set_##t##_C1R_L(v, d, s, w, h);                                                        \
  }                                                                                                     \
  template <>                                                                                           \
  StatusCode setRect<T, 3>(const T* v, T* d, intptr_t s, int32_t w, int32_t h) {                        \
    return ownpi_Set_##t##_C3R_L(v, d, s, w, h);                                                        \
  }                                                                                                     \
  template <>                                                                                           \
  StatusCode setRect<T, 4>(const T* v, T* d, intptr_t s, int32_t w, int32_t h) {                        \
    return ownpi_Set_##t##_C4R_L(v, d, s, w, h);                                                        \
  }
WYQ_WARP_SET_ROW(8u, Wyq8u)
WYQ_WARP_SET_ROW(16u, Wyq16u)
WYQ_WARP_SET_ROW(16s, Wyq16s)
WYQ_WARP_SET_ROW(32f, Wyq32f)
WYQ_WARP_SET_ROW(64f, Wyq64f)
#undef WYQ_WARP_SET_ROW

// ---- smoothing ----

namespace {

template <class T>
T blendOne(T a, T b, double wa, double wb) {
  const double v = static_cast<double>(a) * wa + static_cast<double>(b) * wb;
  // Casting 0.5 to an integer type gives 0, which tells float and double from integers. Floating
  // results are stored without rounding or clamping.
  if constexpr (sizeof(T) >= 4 && static_cast<T>(0.5) != 0) {
    return static_cast<T>(v);
  } else {
    // Weights summing to 1 keep v within the type; the clamp only keeps the conversion defined.
    constexpr double lo = static_cast<T>(-1) < 0 ? -32768.0 : 0.0, hi = sizeof(T) == 1 ? 255.0 : lo < 0 ? 32767.0 : 65535.0;
    double r;
    if (lo < 0) r = v > 0 ? v + 0.5 : v - 0.5;
    else r = v + 0.5;
    // Adding half and truncating rounds halves away from zero: 10 and 20 with weights 0.25 and
    // 0.75 give 17.5, stored as 18, and a signed -2.5 becomes -3.
    r = r < lo ? lo : r > hi ? hi : r;
    return static_cast<T>(static_cast<int32_t>(r));
  }
}

template <class T>
void pelOf(void* image, intptr_t step, int32_t layout, int32_t x1, int32_t y1, int32_t x2, int32_t y2, double ws,
           double wo) {
  // In these layouts image points to an array of plane pointers, three or four, sharing one step;
  // otherwise it points to the pixels themselves.
  if (layout == 3 || layout == 5) {
    T* const* planes = static_cast<T* const*>(image);
    for (int k = 0; k < (layout == 3 ? 3 : 4); ++k) {
      T* p1 = rowAt(planes[k], step, y1) + x1;
      const T* p2 = rowAt(planes[k], step, y2) + x2;
      *p1 = blendOne(*p1, *p2, ws, wo);
    }
    return;
  }
  // Layouts other than 0 and 1 that reach this line are treated as four interleaved channels.
  const int c = layout == 0 ? 1 : layout == 1 ? 3 : 4;
  T* p1 = rowAt(static_cast<T*>(image), step, y1) + static_cast<intptr_t>(x1) * c;
  const T* p2 = rowAt(static_cast<T*>(image), step, y2) + static_cast<intptr_t>(x2) * c;
  for (int k = 0; k < c; ++k) p1[k] = blendOne(p1[k], p2[k], ws, wo);
}

// The span table the smoothing reads: the edge band's when the spec has one, else the inner one's.
struct Cover {
  const WarpRowSpan* rows = nullptr;
  // The default range is empty, so without a table at() is false everywhere and the smoothing
  // blends nothing.
  int32_t first = 0, last = -1;
  bool at(int32_t x, int32_t y) const {
    if (!rows || y < first || y > last) return false;
    // Entry 0 describes row first, not image row 0. A row whose xFirst exceeds its xLast covers no
    // pixel.
    const WarpRowSpan& r = rows[y - first];
    return x >= r.xFirst && x <= r.xLast;
  }
};

// Saturates out-of-range values and turns NaN into 0, because a plain cast of either would be
// undefined.
int32_t toI32(double v) {
  return v <= -2147483648.0 ? INT32_MIN : v >= 2147483647.0 ? INT32_MAX : v == v ? static_cast<int32_t>(v) : 0;
}
double dabs(double v) { return v < 0 ? -v : v; }

}  // namespace

void ownpi_SmoothPel(void* image, intptr_t step, int32_t code, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                     double wSelf, double wOther) {
  // The low three bits select the layout and the rest the element type: 33 is 32 + 1, 16s with
  // three interleaved channels. Unlisted types fall through to 16u.
  const int32_t layout = code & 7, type = code & ~7;
  switch (type) {
    case 0: return pelOf<Wyq8u>(image, step, layout, x1, y1, x2, y2, wSelf, wOther);
    case 8: return pelOf<Wyq32f>(image, step, layout, x1, y1, x2, y2, wSelf, wOther);
    case 24: return pelOf<Wyq64f>(image, step, layout, x1, y1, x2, y2, wSelf, wOther);
    case 32: return pelOf<Wyq16s>(image, step, layout, x1, y1, x2, y2, wSelf, wOther);
    default: return pelOf<Wyq16u>(image, step, layout, x1, y1, x2, y2, wSelf, wOther);
  }
}

// Expects orientation as ownpi_CheckQuad reports it, 1 or 0, since it decides which side of an
// edge is inside. Returns the vertex count of the clipped outline, whether or not a pixel was
// blended.
int32_t ownpi_SmoothBorderNew(void* origin, intptr_t step, int32_t code, const double outline[4][2], int32_t xMin,
                              int32_t yMin, int32_t xMax, int32_t yMax, int32_t orientation, const WarpSpec* spec) {
  double v[kClipCap][2], w[kClipCap][2];
  for (int i = 0; i < 4; ++i) v[i][0] = outline[i][0], v[i][1] = outline[i][1];
  int32_t n = 4;
  ownpi_ClipPolygon(v, w, &n, xMin, yMin, xMax, yMax);
  // Fewer than three vertices enclose no area; 0 means that the outline misses the rectangle.
  if (n < 3) return n;
  Cover cover;
  if (spec->edgeSpans) cover = {spec->edgeSpans, spec->edgeRowFirst, spec->edgeRowLast};
  else if (spec->innerSpans) cover = {spec->innerSpans, spec->innerRowFirst, spec->innerRowLast};
  struct Pel {
    int32_t x, y;
    bool operator==(const Pel& o) const { return x == o.x && y == o.y; }
  };
  Pel curFirst{-1000, -1000}, curLast{-1000, -1000}, prevFirst = curFirst, prevLast = curLast;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t h = i + 1 == n ? 0 : i + 1;
    const double xi = v[i][0], yi = v[i][1], dx = v[h][0] - xi, dy = v[h][1] - yi;
    // Sides parallel to an axis get no smoothing. Skipping them before the next line keeps the
    // remembered end pixels of the last slanted side.
    if (dabs(dy) <= 1e-10 || dabs(dx) <= 1e-10) continue;
    prevFirst = curFirst, prevLast = curLast;
    const bool steep = dabs(dy) > dabs(dx);
    // Steep edges walk rows and cross at x; shallow ones walk columns and cross at y.
    const double a0 = steep ? yi : xi, a1 = steep ? v[h][1] : v[h][0], b0 = steep ? xi : yi;
    // Dividing by the larger difference keeps the slope within -1 to 1, so each step along the
    // walk moves the crossing by at most one pixel.
    const double slope = steep ? dx / dy : dy / dx;
    const int32_t jFirst = toI32(wyqsCeilOne(a0 < a1 ? a0 : a1)), jLast = toI32(wyqsFloorOne(a0 < a1 ? a1 : a0));
    // With orientation 1, a steep side running down has the inside at smaller x, so floor is the
    // inner pixel; a shallow side running right has it at larger y, so ceil is.
    const bool forward = steep ? dy > 0 : dx > 0;
    // Which of floor and ceil of the crossing is inside (the tables of the smoothing rule).
    const bool inIsCeil = steep ? (orientation == 0) == forward : (orientation == 0) != forward;
    const int32_t lo = steep ? xMin : yMin, hi = steep ? xMax : yMax;
    // The 64-bit counter lets the loop end even when jLast is INT32_MAX.
    for (int64_t jj = jFirst; jj <= jLast; ++jj) {
      const int32_t j = static_cast<int32_t>(jj);
      const double t = (j - a0) * slope + b0;
      const int32_t fl = toI32(wyqsFloorOne(t)), ce = toI32(wyqsCeilOne(t));
      const int32_t in = inIsCeil ? ce : fl, out = inIsCeil ? fl : ce;
      // A crossing exactly on a pixel centre makes floor and ceil equal, leaving no pair to blend.
      if (t == static_cast<double>(in)) continue;
      if (out < lo || out > hi || in < lo || in > hi) continue;
      const Pel pin = steep ? Pel{in, j} : Pel{j, in}, pout = steep ? Pel{out, j} : Pel{j, out};
      // Blends only across the real border of the written area: the inner pixel must lie in the
      // span table and the outer one outside it.
      if (!cover.at(pin.x, pin.y) || cover.at(pout.x, pout.y)) continue;
      // Two neighbouring sides can reach the same outer pixel at their common corner. End pixels
      // are remembered and compared with those of the previous slanted side, so that such a pixel
      // is not blended twice.
      if (j == jFirst || j == jLast) {
        if (j == jFirst) curFirst = pout;
        if (j == jLast) curLast = pout;
        if (pout == prevFirst || pout == prevLast) continue;
      }
      // Each weight is the distance from the crossing, so the two sum to 1. For t = 10.3 with
      // inner pixel 11 and outer pixel 10, the outer pixel keeps 0.3 of itself and takes 0.7 of
      // its neighbour.
      ownpi_SmoothPel(origin, step, code, pout.x, pout.y, pin.x, pin.y, dabs(t - out), dabs(t - in));
    }
  }
  return n;
}

}  // namespace warp
}  // namespace image
WYQ_NS_END
