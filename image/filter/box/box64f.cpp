// The double-precision box filter read in place: dst(x, y) = g x the sum of the maskW x maskH source block
// whose top-left element is the source moved up anchorY rows and left anchorX elements, plus (x, y);
// g = 1 / (maskW x maskH) in double precision. No border, no buffer: the destination holds the row sums of
// the rows still in the window and, in its last row, the running column totals.
//
// Row sums hs[x] of a row s: maskH = 1 and maskW 1, 2 one running sum S_{x+1} = (S_x - s[x]) + s[x + maskW]
// (S_0 left to right, 0.0 + s[0] for maskW 1); maskW 3 (s[x] + s[x+1]) + s[x+2]; maskW 5 ((s[x] + s[x+1]) +
// (s[x+2] + s[x+3])) + s[x+4]; other widths hs[0], hs[1] left to right and then two interleaved running sums,
// hs[x+2] = (hs[x] + (s[x+maskW] + s[x+maskW+1])) - (s[x] + s[x+1]). Columns: T_0 = hs_0 + ... + hs_{maskH-2},
// output k = g x (T_k + hs_{k+maskH-1}), T_{k+1} = (T_k + hs_{k+maskH-1}) - hs_k. Where a non-finite value
// leaves a running sum, that sum is formed afresh from its current members in first-sum order, so an
// output is non-finite only where its window holds a non-finite value (or its sum overflows).
#include <math.h>

#include "image/image.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace box {
namespace {

// The row sums of s at x = 0 ... w - 1, each passed to f(x, hs) in order.
template <class F>
void rowSums(const double* s, intptr_t w, intptr_t mw, bool single, F&& f) {
  auto direct = [&](intptr_t x) {
    double v = mw == 1 ? 0.0 + s[x] : s[x];
    for (intptr_t i = 1; i < mw; ++i) v += s[x + i];
    return v;
  };
  if (single || mw <= 2) {
    double S = direct(0);
    f(0, S);
    for (intptr_t x = 0; x + 1 < w; ++x) {
      S = isfinite(s[x]) ? (S - s[x]) + s[x + mw] : direct(x + 1);
      f(x + 1, S);
    }
  } else if (mw == 3) {
    for (intptr_t x = 0; x < w; ++x) f(x, (s[x] + s[x + 1]) + s[x + 2]);
  } else if (mw == 5) {
    for (intptr_t x = 0; x < w; ++x) f(x, ((s[x] + s[x + 1]) + (s[x + 2] + s[x + 3])) + s[x + 4]);
  } else {
    double h[2] = {direct(0), w > 1 ? direct(1) : 0.0};
    f(0, h[0]);
    if (w > 1) f(1, h[1]);
    for (intptr_t x = 0; x + 2 < w; ++x) {
      double& v = h[x & 1];
      v = isfinite(s[x]) && isfinite(s[x + 1]) ? (v + (s[x + mw] + s[x + mw + 1])) - (s[x] + s[x + 1]) : direct(x + 2);
      f(x + 2, v);
    }
  }
}

// One row sum at x, by the row's own method (the same value the stream gives).
double rowSumAt(const double* s, intptr_t x, intptr_t mw) {
  double r = 0;
  rowSums(s, x + 1, mw, false, [&](intptr_t i, double v) {
    if (i == x) r = v;
  });
  return r;
}

void boxFilter(const double* origin, intptr_t ss, double* dst, intptr_t ds, intptr_t w, intptr_t h, intptr_t mw,
               intptr_t mh) {
  const double g = 1.0 / (static_cast<double>(mw) * static_cast<double>(mh));
  auto S = [&](intptr_t r) { return rowAt(origin, ss, r); };
  auto D = [&](intptr_t r) { return rowAt(dst, ds, r); };
  if (mh == 1) {
    for (intptr_t y = 0; y < h; ++y) {
      double* d = D(y);
      rowSums(S(y), w, mw, true, [&](intptr_t x, double v) { d[x] = g * v; });
    }
    return;
  }
  // Rows 0 ... h - 2 of the destination hold the row sums of the same origin rows until they leave; row h - 1
  // holds the totals T.
  double* T = D(h - 1);
  rowSums(S(0), w, mw, false, [&](intptr_t x, double v) {
    T[x] = v;
    if (h > 1) D(0)[x] = v;
  });
  for (intptr_t r = 1; r <= mh - 2; ++r) {
    double* keep = r <= h - 2 ? D(r) : nullptr;
    rowSums(S(r), w, mw, false, [&](intptr_t x, double v) {
      T[x] += v;
      if (keep) keep[x] = v;
    });
  }
  for (intptr_t k = 0; k < h; ++k) {
    const intptr_t e = k + mh - 1;
    double* keep = e <= h - 2 ? D(e) : nullptr;
    double* out = D(k);
    rowSums(S(e), w, mw, false, [&](intptr_t x, double v) {
      const double t = T[x] + v;
      if (keep) keep[x] = v;
      if (k == h - 1) {
        out[x] = g * t;
        return;
      }
      const double leave = out[x];
      if (isfinite(leave)) {
        T[x] = t - leave;
      } else {
        // The total of rows k + 1 ... e afresh, left to right.
        double f = 0;
        for (intptr_t r = k + 1; r <= e; ++r) {
          const double m = r == e ? v : r <= h - 2 ? D(r)[x] : rowSumAt(S(r), x, mw);
          f = r == k + 1 ? m : f + m;
        }
        T[x] = f;
      }
      out[x] = g * t;
    });
  }
}

}  // namespace
}  // namespace box
}  // namespace filter
}  // namespace image
WYQ_NS_END

extern "C" StatusCode WYQ_FN(wyqiFilterBox_64f_C1R)(const Wyq64f* pSrc, int32_t srcStep, Wyq64f* pDst, int32_t dstStep,
                                                    Size2D dstRoiSize, Size2D maskSize, Point2D anchor) {
  using namespace ::wyq::WYQ_CODE::image;
  if (!pSrc || !pDst) return ErrNullPointer;
  if (dstRoiSize.width < 1 || dstRoiSize.height < 1 || maskSize.width < 1 || maskSize.height < 1) return ErrSize;
  if (static_cast<int64_t>(srcStep) < (static_cast<int64_t>(dstRoiSize.width) + maskSize.width - 1) * 8 ||
      static_cast<int64_t>(dstStep) < static_cast<int64_t>(dstRoiSize.width) * 8)
    return ErrStep;
  // Steps in whole elements, for the anchor shift as for the rows.
  const intptr_t ss = srcStep & ~7, ds = dstStep & ~7;
  const double* origin = advance(rowAt(pSrc, ss, -static_cast<intptr_t>(anchor.y)), -static_cast<intptr_t>(anchor.x) * 8);
  filter::box::boxFilter(origin, ss, pDst, ds, dstRoiSize.width, dstRoiSize.height, maskSize.width, maskSize.height);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiFilterBox_64f_C1R);
