// The window means of the Harris pipeline's three product planes, a row at a time, with the bits the
// bordered box filter gives each plane (its running-sum steps, order and non-finite rule), read from
// planes that cover the window's reach or from planes the border kind extends without a copy.
#ifndef WYQ_VISION_CORNER_HARRIS_MEANS_H
#define WYQ_VISION_CORNER_HARRIS_MEANS_H

#include <math.h>
#include <stdint.h>

#include <type_traits>

#include "image/filter/strips.h"
#include "image/image.h"

WYQ_NS_BEGIN
namespace vision {
namespace corner {

template <class P>
inline P* at(P* base, intptr_t step, intptr_t y, intptr_t x) {
  using B = std::conditional_t<std::is_const_v<P>, const uint8_t, uint8_t>;
  return reinterpret_cast<P*>(reinterpret_cast<B*>(base) + y * step) + x;
}

// The product planes as the window means read them: extended row y (row 0 the top of output row 0's
// window) and extended columns [lo, hi) of it, plane column x - lo at index x. Every side in memory: the
// planes themselves, lo = 0, hi = the window's reach. Otherwise the extension the border kind gives
// (replicate, mirror, 0.0) without copying it: rows beyond the plane are the rows the kind maps them to
// (a row of 0.0 for the constant), and a column beyond it has the column sums of the column it maps to
// (0.0) -- its values are that column's, so its running sums are the same operations on the same values.
struct InMemory {
  float* const* prod;
  intptr_t fp;
  const float* row(int i, intptr_t y) const { return at(static_cast<const float*>(prod[i]), fp, y, 0); }
  void pads(double*, intptr_t, intptr_t, intptr_t) const {}
};
struct Extended {
  float* const* prod;
  intptr_t fp;
  const float* zero;  // n zeros
  int kind;
  int64_t top, left, X, U;
  // The plane index of extended position t (plane coordinates) over n, or -1 for 0.0; the copies' rules
  // (mirror without repeating the edge, period 2n - 2; a line of one pixel repeats it).
  int64_t map(int64_t t, int64_t n) const {
    if (t >= 0 && t < n) return t;
    if (kind == BorderRepl) return t < 0 ? 0 : n - 1;
    if (kind != BorderMirr) return -1;
    if (n < 2) return 0;
    const uint64_t p = static_cast<uint64_t>(2 * n - 2);
    const int64_t k = static_cast<int64_t>((t < 0 ? static_cast<uint64_t>(-t) : static_cast<uint64_t>(t)) % p);
    return k < n ? k : 2 * n - 2 - k;
  }
  const float* row(int i, intptr_t y) const {
    const int64_t t = map(y - top, X);
    return (t < 0 ? zero : at(static_cast<const float*>(prod[i]), fp, static_cast<intptr_t>(t), 0)) - left;
  }
  void pads(double* c, intptr_t lo, intptr_t hi, intptr_t W) const {
    auto one = [&](intptr_t x) {
      const int64_t j = map(x - lo, U);
      c[x] = j < 0 ? 0.0 : c[lo + j];
    };
    for (intptr_t x = 0; x < lo; ++x) one(x);
    for (intptr_t x = hi; x < W; ++x) one(x);
  }
};

// The window means of the three product planes of a rectangle, a row at a time into out. Each plane
// takes the box filter's own steps (the bordered running-sum engine): double column sums formed top to
// bottom, then c += entering - leaving (formed anew from the window's rows after a non-finite leaving
// value); along a row the first window sum left to right, then S += entering - leaving (formed anew
// likewise); the mean float(S) * (1 / area). The three planes' row chains are independent and run side
// by side, so each mean has the bits the filter gives it. cs: three rows of W doubles; mean: three rows
// of rw floats; [lo, hi): the columns src reads, the rest from src.pads.
template <class Src, class Out>
void planeMeans(const Src& src, intptr_t lo, intptr_t hi, int rw, int rh, int wnd, double* const cs[3],
                float* const mean[3], const Out& out) {
  const intptr_t W = static_cast<intptr_t>(rw) + wnd - 1, n = hi - lo;
  const float r = 1.0f / static_cast<float>(static_cast<int64_t>(wnd) * wnd);
  for (int i = 0; i < 3; ++i) {
    const float* r0 = src.row(i, 0);
    double* c = cs[i];
    for (intptr_t x = lo; x < hi; ++x) c[x] = static_cast<double>(r0[x]);
    for (int j = 1; j < wnd; ++j) {
      const float* rj = src.row(i, j);
      for (intptr_t x = lo; x < hi; ++x) c[x] += static_cast<double>(rj[x]);
    }
    src.pads(c, lo, hi, W);
  }
  for (int y = 0; y < rh; ++y) {
    if (y > 0)
      for (int i = 0; i < 3; ++i) {
        const float* en = src.row(i, y + wnd - 1);
        const float* lv = src.row(i, y - 1);
        double* c = cs[i];
        for (intptr_t x = lo + image::filter::strips::columnStep<float, double>(c + lo, c + lo, en + lo, lv + lo, n);
             x < hi; ++x) {
          const double l = static_cast<double>(lv[x]);
          if (!isfinite(l)) {
            double s = static_cast<double>(src.row(i, y)[x]);
            for (int j = 1; j < wnd; ++j) s += static_cast<double>(src.row(i, y + j)[x]);
            c[x] = s;
          } else {
            c[x] += static_cast<double>(en[x]) - l;
          }
        }
        src.pads(c, lo, hi, W);
      }
    // Three named sums and pointers: kept in an array indexed by plane, the sums lived in memory and
    // each step waited on a store.
    const double *c0 = cs[0], *c1 = cs[1], *c2 = cs[2];
    float *m0 = mean[0], *m1 = mean[1], *m2 = mean[2];
    auto first = [&](const double* c) {
      double v = c[0];
      for (int j = 1; j < wnd; ++j) v += c[j];
      return v;
    };
    // The window sum of column x + 1 from that of column x.
    auto next = [&](const double* c, double v, intptr_t x) {
      const double leave = c[x];
      if (__builtin_expect(!isfinite(leave), 0)) {
        double u = c[x + 1];
        for (int j = 2; j <= wnd; ++j) u += c[x + j];
        return u;
      }
      return v + (c[x + wnd] - leave);
    };
    double S0 = first(c0), S1 = first(c1), S2 = first(c2);
    for (intptr_t x = 0;; ++x) {
      m0[x] = static_cast<float>(S0) * r;
      m1[x] = static_cast<float>(S1) * r;
      m2[x] = static_cast<float>(S2) * r;
      if (x + 1 == rw) break;
      S0 = next(c0, S0, x);
      S1 = next(c1, S1, x);
      S2 = next(c2, S2, x);
    }
    out.row(y, mean[0], mean[1], mean[2], rw);
  }
}

}  // namespace corner
}  // namespace vision
WYQ_NS_END

#endif
