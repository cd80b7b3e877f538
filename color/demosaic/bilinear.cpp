// Colour-filter-array images to RGB by neighbour averaging.
//
// Every destination pixel depends on its source position and the image alone: in the interior (rows and
// columns 2 … H − 3, W − 3) green at a red or blue site follows the smaller of the gradients of the site's
// own colour two samples away (|far left − far right| against |far above − far below|; a tie takes the
// average of four), and the other colours are rounded averages of the nearest samples of that colour; in
// the two-sample border band every colour is a plain average of the 3 × 3 neighbourhood, samples beyond an
// edge read by reflection about the edge sample (−1 → 1, W → W − 2). avg2 = (a + b + 1) >> 1,
// avg4 = (a + b + c + d + 2) >> 2, exact in 32 bits.
//
// Checks, in order: null pSrc, null pDst, W or H below 2 (ErrSize), a grid outside 0 … 3 (ErrBadArgument),
// then the rectangle: a negative origin, an origin at or past W or H, a width or height below 1 are
// ErrSize (they used to read and write outside the image). A rectangle reaching past the right or bottom
// edge is clipped. The 16u entry addresses rows by the byte steps shifted right by one.
#include <stdint.h>

#include "color/demosaic/cfa.h"
#include "simd/mean.h"
#include "simd/pixel_bytes.h"

using namespace wyq::WYQ_CODE::color::demosaic;

namespace {

// Rows y − 2 … y + 2 of row y, reflected beyond the top and bottom edges (found once per row; only an
// interior row, 2 ≤ y ≤ H − 3, reads rows y ± 2, other rows have them alias row y).
struct RowPtrs {
  const uint8_t *u2, *u1, *c0, *d1, *d2;
  template <class T>
  RowPtrs(const Cfa<T>& img, intptr_t y, bool inner) {
    namespace image = wyq::WYQ_CODE::image;
    auto row = [&](intptr_t r) { return reinterpret_cast<const uint8_t*>(image::rowAt(img.p, img.step, r)); };
    c0 = row(y);
    if (inner) {
      u1 = image::advance(c0, -img.step), d1 = image::advance(c0, img.step);
      u2 = image::advance(u1, -img.step), d2 = image::advance(d1, img.step);
    } else {
      u1 = row(Cfa<T>::reflect(y - 1, img.h)), d1 = row(Cfa<T>::reflect(y + 1, img.h)), u2 = d2 = c0;
    }
  }
};

// What depends on a row's parity alone (found once for each of the two): the colour of column 0, the row's
// other colour (not green), the parity of the green columns, whether the other colour is red (blue above
// and below) or blue, and whether column W − 1 is green.
struct RowKind {
  int first, rowOther;
  intptr_t greenParity;
  bool redRow, lastGreen;
  RowKind(int32_t grid, intptr_t y, intptr_t w) {
    first = gridColour(grid, 0, y);
    rowOther = first == kGreen ? gridColour(grid, 1, y) : first;
    greenParity = first == kGreen ? 0 : 1;
    redRow = rowOther == kRed;
    lastGreen = gridColour(grid, w - 1, y) == kGreen;
  }
};

// The lane masks of a run (one load each, not a lane at a time: rows of a small region are short): green
// lanes of a register whose first column has parity q in a row whose green columns have parity p, at
// index p ^ q; the first and the last lane.
template <class T>
struct RunMasks {
  using B = wyq::WYQ_CODE::simd::Vec<T, wyq::WYQ_CODE::simd::kIntBytes>;
  using M = typename wyq::WYQ_CODE::simd::Lanes<B>::Mask;
  static constexpr intptr_t N = wyq::WYQ_CODE::simd::kIntBytes / sizeof(T);
  M green[2], firstLane, lastLane;
  RunMasks() {
    alignas(32) static constexpr T kLane[32] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                                16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
    const B lane = wyq::WYQ_CODE::simd::load<B>(kLane), zero{}, parity = lane & (zero + 1);
    green[0] = parity == zero, green[1] = parity != zero;
    firstLane = lane == zero, lastLane = lane == static_cast<T>(N - 1);
  }
};

template <class T>
struct Bilinear {
  Cfa<T> img;

  uint32_t at(intptr_t x, intptr_t y) const { return img.at(x, y); }
  static uint32_t avg2(uint32_t a, uint32_t b) { return (a + b + 1) >> 1; }
  static uint32_t avg4(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { return (a + b + c + d + 2) >> 2; }

  // The pixel at (x, y) as red, green, blue. Interior pixels read without reflection; border pixels
  // through the mirrored accessor.
  void pixel(intptr_t x, intptr_t y, T* out) const {
    const bool inner = x >= 2 && y >= 2 && x <= img.w - 3 && y <= img.h - 3;
    const int colour = img.colourAt(x, y);
    auto s = [&](intptr_t dx, intptr_t dy) { return inner ? at(x + dx, y + dy) : img.mirrored(x + dx, y + dy); };
    uint32_t rgb[3];
    if (colour == kGreen) {
      rgb[1] = s(0, 0);
      // The row neighbours' colour is the one of the sample to the left.
      const int rowColour = img.colourAt(x + 1, y);
      rgb[rowColour] = avg2(s(-1, 0), s(1, 0));
      rgb[2 - rowColour] = avg2(s(0, -1), s(0, 1));
    } else {
      rgb[colour] = s(0, 0);
      rgb[2 - colour] = avg4(s(-1, -1), s(1, -1), s(-1, 1), s(1, 1));
      const uint32_t up = s(0, -1), down = s(0, 1), left = s(-1, 0), right = s(1, 0);
      if (!inner) {
        rgb[1] = avg4(up, down, left, right);
      } else {
        const uint32_t gh = absDiff(s(-2, 0), s(2, 0)), gv = absDiff(s(0, -2), s(0, 2));
        rgb[1] = gh < gv ? avg2(left, right) : gv < gh ? avg2(up, down) : avg4(up, down, left, right);
      }
    }
    for (int c = 0; c < 3; ++c) out[c] = static_cast<T>(rgb[c]);
  }

  // pixel() for a pixel of the border band, the plain averages of its reflected 3 × 3 neighbourhood, with
  // the rows found once per row.
  void borderPixel(const RowPtrs& rs, intptr_t x, intptr_t y, T* out) const {
    constexpr intptr_t e = sizeof(T);
    const intptr_t xl = Cfa<T>::reflect(x - 1, img.w) * e, xc = x * e, xr = Cfa<T>::reflect(x + 1, img.w) * e;
    const uint8_t *u = rs.u1, *c = rs.c0, *d = rs.d1;
    auto s = [](const uint8_t* row, intptr_t off) -> uint32_t { return wyq::WYQ_CODE::simd::ld<T>(row + off); };
    const int colour = img.colourAt(x, y);
    uint32_t rgb[3];
    if (colour == kGreen) {
      rgb[1] = s(c, xc);
      const int rowColour = img.colourAt(x + 1, y);
      rgb[rowColour] = avg2(s(c, xl), s(c, xr));
      rgb[2 - rowColour] = avg2(s(u, xc), s(d, xc));
    } else {
      rgb[colour] = s(c, xc);
      rgb[2 - colour] = avg4(s(u, xl), s(u, xr), s(d, xl), s(d, xr));
      rgb[1] = avg4(s(u, xc), s(d, xc), s(c, xl), s(c, xr));
    }
    for (int k = 0; k < 3; ++k) out[k] = static_cast<T>(rgb[k]);
  }
  // borderPixel() for column 0 or W − 1, whose left and right neighbours are both column n (1 or W − 2, by
  // reflection): a pair mean of one sample twice is the sample, and the four diagonals are two samples
  // twice, (2a + 2b + 2) >> 2 = avg2(a, b). The same values with half the loads, no reflection and no
  // branch on the site: rowOther is the row's non-green colour (a green site's row neighbours, a red or
  // blue site's own), the third colour is 2 − rowOther.
  WYQ_SIMD_INLINE void edgePixel(const RowPtrs& rs, intptr_t x, intptr_t n, bool green, int rowOther, T* out) const {
    constexpr intptr_t e = sizeof(T);
    auto s = [](const uint8_t* row, intptr_t i) -> uint32_t { return wyq::WYQ_CODE::simd::ld<T>(row + i * e); };
    const uint32_t c = s(rs.c0, x), cn = s(rs.c0, n), u = s(rs.u1, x), d = s(rs.d1, x);
    const uint32_t un = s(rs.u1, n), dn = s(rs.d1, n);
    out[1] = static_cast<T>(green ? c : (u + d + 2 * cn + 2) >> 2);
    out[rowOther] = static_cast<T>(green ? cn : c);
    out[2 - rowOther] = static_cast<T>(green ? avg2(u, d) : avg2(un, dn));
  }
};

// The pixel rule over one register of columns from x, in a lane type V with the rounded means mean2 and
// mean4 of that type: the green, the row's other colour and the colour of the rows above and below, each
// taken from the sample or its estimate by the lane's site (isGreen). firstPlus / lastPlus: the first or
// last lane is column 1 or W − 2 (border band), whose green is the plain average.
template <bool Directed, class V, class M, class RS, class Ld, class Mean2, class Mean4>
WYQ_SIMD_INLINE void siteValues(const RS& rs, Ld ld, Mean2 mean2, Mean4 mean4, intptr_t x, M isGreen, bool firstPlus,
                                M firstLane, bool lastPlus, M lastLane, V& g, V& a, V& b) {
  namespace simd = wyq::WYQ_CODE::simd;
  const V c = ld(rs.c0, x), l = ld(rs.c0, x - 1), r = ld(rs.c0, x + 1), up = ld(rs.u1, x), dn = ld(rs.d1, x);
  const V lr = mean2(l, r), ud = mean2(up, dn), plus = mean4(up, dn, l, r);
  const V diag = mean4(ld(rs.u1, x - 1), ld(rs.u1, x + 1), ld(rs.d1, x - 1), ld(rs.d1, x + 1));
  V green = plus;
  if constexpr (Directed) {
    const V l2 = ld(rs.c0, x - 2), r2 = ld(rs.c0, x + 2), t2 = ld(rs.u2, x), b2 = ld(rs.d2, x);
    // |a − b| of unsigned lanes as the two saturating differences joined (one is 0): three instructions in
    // every build, where max − min of 16-bit lanes is emulated without SSE4.1.
    auto absDiffV = [](V p, V q) { return simd::subSat(p, q) | simd::subSat(q, p); };
    const V gh = absDiffV(l2, r2), gv = absDiffV(t2, b2);
    green = gh < gv ? lr : gv < gh ? ud : plus;
    if (firstPlus) green = firstLane ? plus : green;
    if (lastPlus) green = lastLane ? plus : green;
  }
  g = isGreen ? c : green;
  a = isGreen ? lr : c;     // the row's other colour
  b = isGreen ? ud : diag;  // the colour above and below
}

// Pixels x0 … x1 − 1 of row y into out (pixel x0 first), a whole register of pixels a step, by the pixel
// rule above without a branch per pixel: both sites' values in lanes of the sample type, picked by the
// column's parity, each register's three colours joined into pixels directly (no widening, no scratch
// row). The means are exact in the sample's lanes: mean2 is the rounded-up mean ceil((a + b) / 2) of the
// lanes' averaging instruction; the four-sample mean is the mean of two pair means, less the one that
// rounds up twice: with x, z the pair means, ceil((x + z) / 2) exceeds (a + b + c + d + 2) >> 2 by 1
// exactly when a pair sum is odd and x + z is odd, so the correction is ((a ^ b) | (c ^ d)) & (x ^ z) & 1.
// Directed: an interior row (2 ≤ y ≤ H − 3) and columns 1 ≤ x0, x1 ≤ W − 1, green at red and blue sites
// edge-directed except in columns 1 and W − 2, which are in the border band and take the plain average;
// their gradients read columns −1 and W of row y, which lie between rows y − 1 and y + 1 (in the row
// padding or the next row's first samples) and are discarded. Not directed: the plain averages of the
// border band for a row whose neighbour rows are reflected (1 ≤ x0, x1 ≤ W − 1, so no column is
// reflected; rows two away are not read). The last register overlaps the one before it when the count is
// not a multiple of the lane count (the same values are written twice), so everything is done once
// x1 − x0 ≥ the lane count; returns the count done (0 for a shorter run). The row holds green and one
// other colour. Samples move by byte address (a 16u image or destination may lie at any byte).
template <bool Directed, class T>
intptr_t interiorRun(const RowPtrs& rs, const RowKind& kind, const RunMasks<T>& m, intptr_t w, intptr_t x0, intptr_t x1,
                     T* out) {
  namespace simd = wyq::WYQ_CODE::simd;
  using B = typename RunMasks<T>::B;
  constexpr intptr_t N = RunMasks<T>::N;
  if (x1 - x0 < N) return 0;
  // Local copies: the stores into out may alias the caller's objects, which would reload them every register.
  const RowPtrs rows = rs;
  const bool redRow = kind.redRow;
  const typename RunMasks<T>::M greenEven = m.green[kind.greenParity], greenOdd = m.green[kind.greenParity ^ 1];
  const typename RunMasks<T>::M firstLane = m.firstLane, lastLane = m.lastLane;
  auto ld = [](const uint8_t* r, intptr_t x) { return simd::load<B>(r + x * intptr_t(sizeof(T))); };
  const B one = B{} + 1;
  auto mean2 = [](B a, B b) { return simd::roundedUpMean(a, b); };
  auto mean4 = [&](B a, B b, B c, B d) {
    const B x = mean2(a, b), z = mean2(c, d);
    return mean2(x, z) - (((a ^ b) | (c ^ d)) & (x ^ z) & one);
  };
  const bool leftEdge = x0 == 1, rightEdge = x1 == w - 1;
  for (intptr_t x = x0;; x += N) {
    if (x > x1 - N) x = x1 - N;  // the last register overlaps the one before: the same values again
    B g, a, c;  // green, the row's other colour, the colour above and below
    siteValues<Directed>(rows, ld, mean2, mean4, x, (x & 1) ? greenOdd : greenEven, leftEdge && x == 1, firstLane,
                         rightEdge && x + N == x1, lastLane, g, a, c);
    // Red first: selected in registers (an array indexed by the row's colour goes through memory).
    simd::joinBytes3(out + 3 * (x - x0), redRow ? a : c, g, redRow ? c : a);
    if (x == x1 - N) break;
  }
  return x1 - x0;
}

template <class T>
StatusCode cfaToRgb(const T* src, Rect2D roi, Size2D size, int32_t srcStep, T* dst, int32_t dstStep, int32_t grid) {
  if (!src || !dst) return ErrNullPointer;
  if (size.width < 2 || size.height < 2) return ErrSize;
  if (grid < 0 || grid > 3) return ErrBadArgument;
  if (roi.x < 0 || roi.y < 0 || roi.x >= size.width || roi.y >= size.height || roi.width < 1 || roi.height < 1)
    return ErrSize;
  const int64_t w = roi.width < size.width - roi.x ? roi.width : size.width - roi.x;
  const int64_t h = roi.height < size.height - roi.y ? roi.height : size.height - roi.y;
  const Bilinear<T> b{Cfa<T>(src, elementStepBytes<T>(srcStep), size, grid)};
  const intptr_t ds = elementStepBytes<T>(dstStep);
  const RowKind kinds[2] = {RowKind(grid, 0, size.width), RowKind(grid, 1, size.width)};
  const RunMasks<T> masks;
  for (int64_t j = 0; j < h; ++j) {
    T* row = advance(dst, static_cast<intptr_t>(j) * ds);
    const intptr_t y = roi.y + j;
    // Columns 1 … W − 2 take a run: edge-directed in an interior row, plain averages (rows reflected) in a
    // border row; columns 0 and W − 1 (edgePixel), and runs too short for a register, pixel by pixel.
    const bool innerRow = y >= 2 && y <= size.height - 3;
    intptr_t lo = roi.x > 1 ? roi.x : 1;
    intptr_t hi = roi.x + w < size.width - 1 ? roi.x + w : size.width - 1;
    if (hi <= lo) lo = hi = roi.x + w;
    // Left of the run every pixel is in the border band; right of it, past a run too short for a
    // register, interior pixels too.
    const RowPtrs rs(b.img, y, innerRow);
    const RowKind& kind = kinds[y & 1];
    auto any = [&](intptr_t x) {
      T* const o = row + 3 * (x - roi.x);
      if (innerRow && x >= 2 && x <= size.width - 3) b.pixel(x, y, o);
      else b.borderPixel(rs, x, y, o);
    };
    // Columns 0 and W − 1 inline, without the per-pixel accessor: at 64 pixels a row they cost as much as a
    // third of the row's run through it.
    const intptr_t last = size.width - 1;
    auto put = [&](intptr_t x) {
      T* const o = row + 3 * (x - roi.x);
      if (x == 0) b.edgePixel(rs, 0, 1, kind.first == kGreen, kind.rowOther, o);
      else if (x == last) b.edgePixel(rs, last, last - 1, kind.lastGreen, kind.rowOther, o);
      else any(x);
    };
    for (intptr_t x = roi.x; x < lo; ++x) put(x);
    T* const runOut = row + 3 * (lo - roi.x);
    intptr_t done = lo;
    done += innerRow ? interiorRun<true>(rs, kind, masks, size.width, lo, hi, runOut)
                     : interiorRun<false>(rs, kind, masks, size.width, lo, hi, runOut);
    for (intptr_t x = done; x < roi.x + w; ++x) put(x);
  }
  return StatusOk;
}

}  // namespace

extern "C" StatusCode WYQ_FN(wyqiCFAToRGB_8u_C1C3R)(const Wyq8u* src, Rect2D roi, Size2D size, int32_t srcStep,
                                                     Wyq8u* dst, int32_t dstStep, int32_t grid) {
  return cfaToRgb(src, roi, size, srcStep, dst, dstStep, grid);
}
WYQ_CHECK_SIGNATURE(wyqiCFAToRGB_8u_C1C3R);

extern "C" StatusCode WYQ_FN(wyqiCFAToRGB_16u_C1C3R)(const Wyq16u* src, Rect2D roi, Size2D size, int32_t srcStep,
                                                      Wyq16u* dst, int32_t dstStep, int32_t grid) {
  return cfaToRgb(src, roi, size, srcStep, dst, dstStep, grid);
}
WYQ_CHECK_SIGNATURE(wyqiCFAToRGB_16u_C1C3R);
