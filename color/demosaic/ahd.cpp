// Adaptive homogeneity-directed demosaicing of 8u and 16u colour-filter-array images.
//
// Per pixel two full-colour candidates, one with green interpolated along the row (h) and one along the
// column (v): green at a red or blue site is the clamped second-order filter
//   clamp(((2 V0 − S(−2) − S(+2)) >> 2) + ((S(−1) + S(+1)) >> 1), S(−1), S(+1))
// along the direction; red and blue follow the colour differences K = S − G of the neighbours, saturated
// to the sample range. The candidates' homogeneity is counted in the integer BT.601 luma-chroma space
// (chroma distances squared in 64 bits) against thresholds from the row neighbours of h and the column
// neighbours of v; the pixel takes h when the 3 × 3 sum of the count differences is positive or zero and
// v when it is negative. A zero sum takes h with no memory of earlier pixels, so every pixel depends on
// the image alone: a rectangle gives the same pixels as the whole image, and tiles join without seams.
//
// Samples beyond an edge are read by reflection about the edge sample (−i, 2·last − i), then limited to
// 0 … last, so that images of exactly 5 columns or rows read only inside the image.
//
// Checks, in order: null pSrc or pDst, W or H below 5 (ErrSize), a grid outside 0 … 3 (ErrBadArgument).
// The rectangle is clipped to the image as an intersection (a negative x or y shortens the width or
// height by the amount cut); pDst addresses the clipped origin, an empty intersection writes nothing.
//
// Work rows (of the caller's buffer, 8u rows bufferStep bytes apart, 16u rows bufferStep / 2 elements
// apart): three rolling slots of the two green rows, three of the six candidate rows (red, green, blue of
// h and v) and three of the count differences, each w + 6 elements for the clipped width w: 27 of the 30
// rows of w + 8 elements the caller provides. Rows are computed once, top to bottom.
#include <stdint.h>

#include <type_traits>

#include "color/demosaic/cfa.h"

using namespace wyq::WYQ_CODE::color::demosaic;

namespace {

template <class T>
class Ahd {
 public:
  static constexpr int32_t kMax = sizeof(T) == 1 ? 255 : 65535;

  Ahd(const T* src, intptr_t srcStep, intptr_t W, intptr_t H, int32_t grid)
      : img_(src, srcStep, Size2D{static_cast<int32_t>(W), static_cast<int32_t>(H)}, grid) {}

  // The rectangle (x, y, w, h), already inside the image.
  void run(intptr_t x, intptr_t y, intptr_t w, intptr_t h, T* dst, intptr_t dstStep, T* buf, intptr_t bufRow) {
    x_ = x, w_ = w, buf_ = buf, bufRow_ = bufRow;
    for (intptr_t k = y - 3; k <= y + h + 2; ++k) {
      greenRow(k);
      if (k - 1 >= y - 2) candidateRow(k - 1);
      if (k - 2 >= y - 1) differenceRow(k - 2);
      if (k - 3 >= y) outputRow(k - 3, advance(dst, (k - 3 - y) * dstStep));
    }
  }

 private:
  // Work rows: green slot s (0..2) rows 2s (h), 2s + 1 (v); candidate slot s rows 6 + 6s + {Rh, Gh, Bh, Rv,
  // Gv, Bv}; difference slot s row 24 + s. Element e is column x − 3 + e.
  T* work(int r) const { return buf_ + r * bufRow_; }
  static int slot(intptr_t row) { return static_cast<int>(((row % 3) + 3) % 3); }
  intptr_t col(intptr_t c) const { return c - x_ + 3; }

  int32_t S(intptr_t r, intptr_t c) const {
    auto m = [](intptr_t i, intptr_t last) {
      i = i < 0 ? -i : i > last ? 2 * last - i : i;
      return i < 0 ? 0 : i > last ? last : i;
    };
    return static_cast<int32_t>(img_.at(m(c, img_.w - 1), m(r, img_.h - 1)));
  }
  int colour(intptr_t r, intptr_t c) const { return img_.colourAt(c, r); }
  static int32_t sat(int32_t v) { return v < 0 ? 0 : v > kMax ? kMax : v; }
  static int32_t clampBetween(int32_t v, int32_t a, int32_t b) {
    const int32_t lo = a < b ? a : b, hi = a < b ? b : a;
    return v < lo ? lo : v > hi ? hi : v;
  }

  void greenRow(intptr_t r) {
    T* gh = work(2 * slot(r));
    T* gv = work(2 * slot(r) + 1);
    for (intptr_t c = x_ - 3; c <= x_ + w_ + 2; ++c) {
      const int32_t v0 = S(r, c);
      int32_t h = v0, v = v0;
      if (colour(r, c) != kGreen) {
        h = clampBetween(((2 * v0 - S(r, c - 2) - S(r, c + 2)) >> 2) + ((S(r, c - 1) + S(r, c + 1)) >> 1),
                         S(r, c - 1), S(r, c + 1));
        v = clampBetween(((2 * v0 - S(r - 2, c) - S(r + 2, c)) >> 2) + ((S(r - 1, c) + S(r + 1, c)) >> 1),
                         S(r - 1, c), S(r + 1, c));
      }
      gh[col(c)] = static_cast<T>(h);
      gv[col(c)] = static_cast<T>(v);
    }
  }

  void candidateRow(intptr_t r) {
    for (int d = 0; d < 2; ++d) {
      auto G = [&](intptr_t rr, intptr_t c) { return static_cast<int32_t>(work(2 * slot(rr) + d)[col(c)]); };
      auto K = [&](intptr_t rr, intptr_t c) { return S(rr, c) - G(rr, c); };
      T* R = work(6 + 6 * slot(r) + 3 * d);
      T* Gd = R + bufRow_;
      T* B = Gd + bufRow_;
      for (intptr_t c = x_ - 2; c <= x_ + w_ + 1; ++c) {
        const int32_t g = G(r, c), s = S(r, c);
        int32_t red, blue;
        const int site = colour(r, c);
        if (site != kGreen) {
          const int32_t other = sat(g + ((K(r - 1, c - 1) + K(r - 1, c + 1) + K(r + 1, c - 1) + K(r + 1, c + 1)) >> 2));
          red = site == kRed ? s : other;
          blue = site == kRed ? other : s;
        } else {
          const int32_t side = sat(g + ((K(r, c - 1) + K(r, c + 1)) >> 1));
          const int32_t upDown = sat(g + ((K(r - 1, c) + K(r + 1, c)) >> 1));
          const bool redRow = colour(r, c + 1) == kRed;
          red = redRow ? side : upDown;
          blue = redRow ? upDown : side;
        }
        R[col(c)] = static_cast<T>(red);
        Gd[col(c)] = static_cast<T>(g);
        B[col(c)] = static_cast<T>(blue);
      }
    }
  }

  struct Ycc {
    int32_t y, cb, cr;
  };
  Ycc ycc(intptr_t r, intptr_t c, int d) const {
    const T* R = work(6 + 6 * slot(r) + 3 * d);
    const int32_t red = R[col(c)], g = R[bufRow_ + col(c)], b = R[2 * bufRow_ + col(c)];
    return {(66 * red + 129 * g + 25 * b + 128) >> 8, (112 * b - 38 * red - 74 * g + 128) >> 8,
            (112 * red - 94 * g - 18 * b + 128) >> 8};
  }

  void differenceRow(intptr_t r) {
    T* D = work(24 + slot(r));
    static constexpr int kN[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};  // left, right, above, below
    for (intptr_t c = x_ - 1; c <= x_ + w_; ++c) {
      int32_t dy[2][4];
      int64_t dc[2][4];
      for (int d = 0; d < 2; ++d) {
        const Ycc p = ycc(r, c, d);
        for (int n = 0; n < 4; ++n) {
          const Ycc q = ycc(r + kN[n][0], c + kN[n][1], d);
          dy[d][n] = p.y > q.y ? p.y - q.y : q.y - p.y;
          const int64_t b = p.cb - q.cb, e = p.cr - q.cr;
          dc[d][n] = b * b + e * e;
        }
      }
      auto mx = [](auto a, auto b) { return a > b ? a : b; };
      auto mn = [](auto a, auto b) { return a < b ? a : b; };
      const int32_t eY = mn(mx(dy[0][0], dy[0][1]), mx(dy[1][2], dy[1][3]));
      const int64_t eC = mn(mx(dc[0][0], dc[0][1]), mx(dc[1][2], dc[1][3]));
      int count[2] = {0, 0};
      for (int d = 0; d < 2; ++d)
        for (int n = 0; n < 4; ++n) count[d] += dy[d][n] <= eY && dc[d][n] <= eC;
      D[col(c)] = static_cast<T>(count[0] - count[1]);
    }
  }

  void outputRow(intptr_t r, T* dst) const {
    using S_ = std::conditional_t<sizeof(T) == 1, int8_t, int16_t>;
    for (intptr_t c = x_; c < x_ + w_; ++c) {
      int32_t t = 0;
      for (intptr_t rr = r - 1; rr <= r + 1; ++rr) {
        const T* D = work(24 + slot(rr));
        for (intptr_t cc = c - 1; cc <= c + 1; ++cc) t += static_cast<S_>(D[col(cc)]);
      }
      const int d = t >= 0 ? 0 : 1;
      const T* R = work(6 + 6 * slot(r) + 3 * d);
      T* o = dst + 3 * (c - x_);
      wyq::WYQ_CODE::simd::st(o, R[col(c)]);
      wyq::WYQ_CODE::simd::st(o + 1, R[bufRow_ + col(c)]);
      wyq::WYQ_CODE::simd::st(o + 2, R[2 * bufRow_ + col(c)]);
    }
  }

  Cfa<T> img_;
  intptr_t x_ = 0, w_ = 0, bufRow_ = 0;
  T* buf_ = nullptr;
};

template <class T>
StatusCode ahdEntry(const T* src, Rect2D roi, Size2D size, int32_t srcStep, T* dst, int32_t dstStep, int32_t grid,
                    T* buffer, int32_t bufferStep) {
  if (!src || !dst) return ErrNullPointer;
  if (size.width < 5 || size.height < 5) return ErrSize;
  if (grid < 0 || grid > 3) return ErrBadArgument;
  const int64_t x = roi.x > 0 ? roi.x : 0, y = roi.y > 0 ? roi.y : 0;
  const int64_t xe = static_cast<int64_t>(roi.x) + roi.width, ye = static_cast<int64_t>(roi.y) + roi.height;
  const int64_t w = (xe < size.width ? xe : size.width) - x, h = (ye < size.height ? ye : size.height) - y;
  if (w <= 0 || h <= 0) return StatusOk;
  const intptr_t bufRow = sizeof(T) == 1 ? bufferStep : bufferStep / 2;
  Ahd<T> a(src, srcStep, size.width, size.height, grid);
  a.run(static_cast<intptr_t>(x), static_cast<intptr_t>(y), static_cast<intptr_t>(w), static_cast<intptr_t>(h), dst,
        dstStep, buffer, bufRow);
  return StatusOk;
}

}  // namespace

extern "C" StatusCode WYQ_FN(wyqiDemosaicAHD_8u_C1C3R)(const Wyq8u* src, Rect2D roi, Size2D size, int32_t srcStep,
                                                        Wyq8u* dst, int32_t dstStep, int32_t grid, Wyq8u* buffer,
                                                        int32_t bufferStep) {
  return ahdEntry(src, roi, size, srcStep, dst, dstStep, grid, buffer, bufferStep);
}
WYQ_CHECK_SIGNATURE(wyqiDemosaicAHD_8u_C1C3R);

extern "C" StatusCode WYQ_FN(wyqiDemosaicAHD_16u_C1C3R)(const Wyq16u* src, Rect2D roi, Size2D size, int32_t srcStep,
                                                         Wyq16u* dst, int32_t dstStep, int32_t grid, Wyq16u* buffer,
                                                         int32_t bufferStep) {
  return ahdEntry(src, roi, size, srcStep, dst, dstStep, grid, buffer, bufferStep);
}
WYQ_CHECK_SIGNATURE(wyqiDemosaicAHD_16u_C1C3R);
