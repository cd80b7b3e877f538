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
// output is non-finite only where its window holds a non-finite value (or its sum overflows). Where NaNs
// meet in a sum the first operand's survives, as written above (each running sum before the value it
// takes in, a pair's left member before its right); a difference keeps its left operand's NaN anyway.
#include <math.h>
#include <string.h>

#include <type_traits>

#include "image/image.h"
#include "simd/first_nan_add.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace box {
namespace {

// Sums through the first-NaN-keeping addition: the compiler may swap the operands of a plain +, which
// changes which of two NaNs survives (and did, build by build). The product by g needs no pinning: g is
// never a NaN.
using VD = simd::VD;
constexpr intptr_t kL = simd::Lanes<VD>::kN;
template <class V>
inline V add(V a, V b) {
  return simd::addKeepingFirstNaN(a, b);
}
template <class V>
inline V ld(const double* p) {
  if constexpr (std::is_same_v<V, double>) return *p;
  else return simd::load<V>(p);
}
template <class V>
inline void st(double* p, V v) {
  if constexpr (std::is_same_v<V, double>) *p = v;
  else simd::store(p, v);
}
// f(V{}, i) for i = 0 .. n - 1: registers of kL lanes while they fit, then one element at a time.
template <class F>
inline void eachLane(intptr_t n, F&& f) {
  intptr_t i = 0;
  for (; i + kL <= n; i += kL) f(VD{}, i);
  for (; i < n; ++i) f(0.0, i);
}

// Whether any of v[0 .. n) is an infinity or NaN (exponent all ones), without a branch per element.
inline bool anyNonFinite(const double* v, intptr_t n) {
  uint64_t any = 0;
  for (intptr_t i = 0; i < n; ++i) {
    uint64_t u;
    memcpy(&u, v + i, 8);
    any |= static_cast<uint64_t>(((u >> 52) & 0x7FF) == 0x7FF);
  }
  return any != 0;
}

// The row sums of one row, a block of columns at a time: each block continues the running sums of the
// block before it, so the values are those of one pass from x = 0 in column order.
class RowSums {
 public:
  RowSums(const double* s, intptr_t w, intptr_t mw, bool single) : s_(s), w_(w), mw_(mw), single_(single || mw <= 2) {}

  // hs[i] = the row sum at x0 + i for i < n; blocks in order from x0 = 0, every block but the last of an
  // even length.
  void block(intptr_t x0, intptr_t n, double* __restrict hs) {
    const double* __restrict s = s_;
    const intptr_t mw = mw_;
    if (single_) {
      intptr_t i = 0;
      if (x0 == 0) hs[i++] = S_ = direct(0);
      for (; i < n; ++i) {
        const intptr_t x = x0 + i - 1;  // the column leaving
        S_ = isfinite(s[x]) ? add(S_ - s[x], s[x + mw]) : direct(x + 1);
        hs[i] = S_;
      }
    } else if (mw == 3) {
      eachLane(n, [&](auto v, intptr_t i) {
        using V = decltype(v);
        const double* r = s + x0 + i;
        st(hs + i, add(add(ld<V>(r), ld<V>(r + 1)), ld<V>(r + 2)));
      });
    } else if (mw == 5) {
      eachLane(n, [&](auto v, intptr_t i) {
        using V = decltype(v);
        const double* r = s + x0 + i;
        st(hs + i, add(add(add(ld<V>(r), ld<V>(r + 1)), add(ld<V>(r + 2), ld<V>(r + 3))), ld<V>(r + 4)));
      });
    } else {
      // The two chains (even and odd x) as two named values, a pair of outputs a step: held in an array
      // indexed by x & 1 they went through memory, a store-to-load delay on each chain's every addition.
      intptr_t i = 0;
      if (x0 == 0) {
        hs[i++] = h0_ = direct(0);
        if (n > 1) hs[i++] = h1_ = direct(1);
      }
      // Where no column leaving in this block is non-finite (x0 + i - 2 ... x0 + n - 2, all read below as
      // entering columns too), next() is its first form throughout: the two chains in registers, no test
      // per column, so that the chains' additions alone set the time.
      if (i + 1 < n && !anyNonFinite(s + x0 + i - 2, n - i + 1)) {
        double a = h0_, b = h1_;
        for (; i + 1 < n; i += 2) {
          const double* r = s + x0 + i - 2;
          a = add(a, add(r[mw], r[mw + 1])) - add(r[0], r[1]);
          b = add(b, add(r[mw + 1], r[mw + 2])) - add(r[1], r[2]);
          hs[i] = a;
          hs[i + 1] = b;
        }
        h0_ = a, h1_ = b;
      }
      for (; i + 1 < n; i += 2) {
        const intptr_t x = x0 + i - 2;
        hs[i] = h0_ = next(h0_, x);
        hs[i + 1] = h1_ = next(h1_, x + 1);
      }
      if (i < n) hs[i] = h0_ = next(h0_, x0 + i - 2);
    }
  }

  // The row sum at x alone, by the row's own method (the value the blocks give).
  double at(intptr_t x) {
    double b[kBlock];
    double r = 0;
    for (intptr_t x0 = 0; x0 <= x; x0 += kBlock) {
      const intptr_t n = x + 1 - x0 < kBlock ? x + 1 - x0 : kBlock;
      block(x0, n, b);
      r = b[n - 1];
    }
    return r;
  }

  static constexpr intptr_t kBlock = 256;

 private:
  double direct(intptr_t x) const {
    double v = mw_ == 1 ? add(0.0, s_[x]) : s_[x];
    for (intptr_t i = 1; i < mw_; ++i) v = add(v, s_[x + i]);
    return v;
  }
  // hs[x + 2] from hs[x].
  double next(double v, intptr_t x) const {
    const double* s = s_;
    return isfinite(s[x]) && isfinite(s[x + 1]) ? add(v, add(s[x + mw_], s[x + mw_ + 1])) - add(s[x], s[x + 1])
                                                : direct(x + 2);
  }

  const double* s_;
  intptr_t w_, mw_;
  bool single_;
  double S_ = 0, h0_ = 0, h1_ = 0;
};

void boxFilter(const double* origin, intptr_t ss, double* dst, intptr_t ds, intptr_t w, intptr_t h, intptr_t mw,
               intptr_t mh) {
  constexpr intptr_t B = RowSums::kBlock;
  const double g = 1.0 / (static_cast<double>(mw) * static_cast<double>(mh));
  auto S = [&](intptr_t r) { return rowAt(origin, ss, r); };
  auto D = [&](intptr_t r) { return rowAt(dst, ds, r); };
  // On a 64-byte boundary: the copies of a block into the kept rows (string moves) took several times as
  // long from some stack offsets of it.
  alignas(64) double hs[B];
  // Every row's sums a block at a time, each block passed to f(x0, n, hs) in column order.
  auto eachBlock = [&](intptr_t r, bool single, auto&& f) {
    RowSums rs(S(r), w, mw, single);
    for (intptr_t x0 = 0; x0 < w; x0 += B) {
      const intptr_t n = w - x0 < B ? w - x0 : B;
      rs.block(x0, n, hs);
      f(x0, n);
    }
  };
  if (mh == 1) {
    for (intptr_t y = 0; y < h; ++y) {
      double* d = D(y);
      eachBlock(y, true, [&](intptr_t x0, intptr_t n) {
        for (intptr_t i = 0; i < n; ++i) d[x0 + i] = g * hs[i];
      });
    }
    return;
  }
  // Rows 0 ... h - 2 of the destination hold the row sums of the same origin rows until they leave; row h - 1
  // holds the totals T.
  double* T = D(h - 1);
  eachBlock(0, false, [&](intptr_t x0, intptr_t n) {
    for (intptr_t i = 0; i < n; ++i) T[x0 + i] = hs[i];
    if (h > 1)
      for (intptr_t i = 0; i < n; ++i) D(0)[x0 + i] = hs[i];
  });
  for (intptr_t r = 1; r <= mh - 2; ++r) {
    double* keep = r <= h - 2 ? D(r) : nullptr;
    eachBlock(r, false, [&](intptr_t x0, intptr_t n) {
      eachLane(n, [&](auto v, intptr_t i) {
        using V = decltype(v);
        st(T + x0 + i, add(ld<V>(T + x0 + i), ld<V>(hs + i)));
      });
      if (keep)
        for (intptr_t i = 0; i < n; ++i) keep[x0 + i] = hs[i];
    });
  }
  for (intptr_t k = 0; k < h; ++k) {
    const intptr_t e = k + mh - 1;
    double* keep = e <= h - 2 ? D(e) : nullptr;
    double* out = D(k);
    eachBlock(e, false, [&](intptr_t x0, intptr_t n) {
      double* t = T + x0;
      double* o = out + x0;
      if (keep)
        for (intptr_t i = 0; i < n; ++i) keep[x0 + i] = hs[i];
      if (k == h - 1) {
        // o is T itself here: each element read before it is written.
        eachLane(n, [&](auto v, intptr_t i) {
          using V = decltype(v);
          st(o + i, g * add(ld<V>(t + i), ld<V>(hs + i)));
        });
        return;
      }
      if (!anyNonFinite(o, n)) {
        eachLane(n, [&](auto z, intptr_t i) {
          using V = decltype(z);
          const V v = add(ld<V>(t + i), ld<V>(hs + i));
          st(t + i, v - ld<V>(o + i));
          st(o + i, g * v);
        });
        return;
      }
      for (intptr_t i = 0; i < n; ++i) {
        const double v = add(t[i], hs[i]);
        const double leave = o[i];
        if (isfinite(leave)) {
          t[i] = v - leave;
        } else {
          // The total of rows k + 1 ... e afresh, left to right.
          const intptr_t x = x0 + i;
          double f = 0;
          for (intptr_t r = k + 1; r <= e; ++r) {
            const double m = r == e ? hs[i] : r <= h - 2 ? D(r)[x] : RowSums(S(r), w, mw, false).at(x);
            f = r == k + 1 ? m : add(f, m);
          }
          t[i] = f;
        }
        o[i] = g * v;
      }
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
