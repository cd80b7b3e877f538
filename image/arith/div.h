// Division of images (second source by first, in place srcDst by src) and by per-channel constants, and
// division with a caller-chosen rounding mode.
//
// Values: every integer quotient is the exact one, n * 2^-sf / d rounded once (to nearest with ties to
// even, or by the requested mode) and saturated, whatever the processor's rounding mode; a zero divisor
// stores the type's maximum for a positive dividend, its minimum for a negative one and 0 for 0 / 0, and
// the call returns WarnDivByZero (the first warning of any row). The rows run the bodies of the signal
// division entries, which take every scale factor: outside their kernels' spans they answer without
// dividing (0 above, the saturated sign below) and still report zero divisors; the MXCSR handling of
// those entries is done once per call around all the rows. 32f: the IEEE quotient, a zero divisor giving the
// IEEE infinity (1 / -0 is -inf) and 0x7FBFFFFF for 0 / 0 and NaN / 0; the division by a constant
// multiplies by r = 1.0f / c, one correctly rounded division per channel in every layout (so an infinite
// constant gives the reciprocal 0 everywhere), which can differ from the quotient in the last bit.
//
// Checks, the first failing one deciding and nothing written:
//   8u, 16s, 32f and every rounding-mode division: any null pointer (the value array included), then a
//     height or width below 1 (ErrSize), then any step below 1 (ErrStep), then a zero constant
//     (ErrDivByZeroConst; 32f compares as a float, so -0.0 is zero and NaN is not) or a rounding mode
//     other than RoundZero, RoundNear and RoundHalfAway (ErrRoundMode).
//   16u: no step check. C1 division: pointers, then size; C3 and C4 test the size first, then reduce to
//     C1 over width x channels. Division by a constant: C1 fills zeros first above sf 16 with a non-zero
//     constant (the source tested unless in place, then the fill's own checks) and copies first for the
//     constant 1 at sf 0 (in place: StatusOk after the checks); then pointers, size, a zero constant.
//     C3 and C4 with equal constants run the C1 form over width x channels; a zero constant, then a zero
//     fill above sf 16, come after the pointer and size checks.
//
// AC4: the colour elements of a piece of pixels (the whole row while its colour elements fit 1024, else
// 256 pixels at a time) are copied into stack buffers of 1024 elements, divided there, and copied back
// into the colour elements of the destination; alpha is never written and a zero alpha divisor is never
// seen. Per-channel constants divide by a stack row of constants of up to 1024 pixels.
#ifndef WYQ_IMAGE_ARITH_DIV_H
#define WYQ_IMAGE_ARITH_DIV_H

#include "image/arith/arith_16u.h"
#include "signal/arith/div.h"
#include "wyq/wyqsignal.h"

extern "C" decltype(wyqsDivC_8u_Sfs) WYQ_FN(wyqsDivC_8u_Sfs);
extern "C" decltype(wyqsDivC_16s_Sfs) WYQ_FN(wyqsDivC_16s_Sfs);
extern "C" decltype(wyqsDivC_16u_Sfs) WYQ_FN(wyqsDivC_16u_Sfs);
extern "C" decltype(wyqsDiv_Round_8u_Sfs) WYQ_FN(wyqsDiv_Round_8u_Sfs);
extern "C" decltype(wyqsDiv_Round_16s_Sfs) WYQ_FN(wyqsDiv_Round_16s_Sfs);
extern "C" decltype(wyqsDiv_Round_16u_Sfs) WYQ_FN(wyqsDiv_Round_16u_Sfs);
extern "C" decltype(wyqiCopy_8u_AC4C3R) WYQ_FN(wyqiCopy_8u_AC4C3R);
extern "C" decltype(wyqiCopy_16s_AC4C3R) WYQ_FN(wyqiCopy_16s_AC4C3R);
extern "C" decltype(wyqiCopy_32f_AC4C3R) WYQ_FN(wyqiCopy_32f_AC4C3R);
extern "C" decltype(wyqiCopy_8u_C3AC4R) WYQ_FN(wyqiCopy_8u_C3AC4R);
extern "C" decltype(wyqiCopy_16s_C3AC4R) WYQ_FN(wyqiCopy_16s_C3AC4R);
extern "C" decltype(wyqiCopy_32f_C3AC4R) WYQ_FN(wyqiCopy_32f_C3AC4R);

WYQ_NS_BEGIN
namespace image {
namespace arith {

// The signal functions of one element type: division of rows (divisors a, dividends b), by a constant,
// with a rounding mode, and the staging copies of n four-channel pixels to and from three-channel rows.
// The rows of div run inside one DivRowsState of the call (divBody and divConstBody hold it).
inline StatusCode warnOf(int32_t zeroDivisor) { return zeroDivisor ? WarnDivByZero : StatusOk; }

template <class T>
struct DivFns;
template <>
struct DivFns<Wyq8u> {
  using T = Wyq8u;
  static StatusCode div(const T* a, const T* b, T* d, int32_t n, int32_t sf) { return warnOf(ownwyqsDivRow_8u(a, b, d, n, sf)); }
  static StatusCode divC(const T* a, T c, T* d, int32_t n, int32_t sf) { return WYQ_FN(wyqsDivC_8u_Sfs)(a, c, d, n, sf); }
  static StatusCode round(const T* a, const T* b, T* d, int32_t n, RoundMode m, int32_t sf) {
    return WYQ_FN(wyqsDiv_Round_8u_Sfs)(a, b, d, n, m, sf);
  }
  static void toC3(const T* s, T* d, int32_t n) { WYQ_FN(wyqiCopy_8u_AC4C3R)(s, 0, d, 0, Size2D{n, 1}); }
  static void toAC4(const T* s, T* d, int32_t n) { WYQ_FN(wyqiCopy_8u_C3AC4R)(s, 0, d, 0, Size2D{n, 1}); }
};
template <>
struct DivFns<Wyq16s> {
  using T = Wyq16s;
  static StatusCode div(const T* a, const T* b, T* d, int32_t n, int32_t sf) { return warnOf(ownwyqsDivRow_16s(a, b, d, n, sf)); }
  static StatusCode divC(const T* a, T c, T* d, int32_t n, int32_t sf) { return WYQ_FN(wyqsDivC_16s_Sfs)(a, c, d, n, sf); }
  static StatusCode round(const T* a, const T* b, T* d, int32_t n, RoundMode m, int32_t sf) {
    return WYQ_FN(wyqsDiv_Round_16s_Sfs)(a, b, d, n, m, sf);
  }
  static void toC3(const T* s, T* d, int32_t n) { WYQ_FN(wyqiCopy_16s_AC4C3R)(s, 0, d, 0, Size2D{n, 1}); }
  static void toAC4(const T* s, T* d, int32_t n) { WYQ_FN(wyqiCopy_16s_C3AC4R)(s, 0, d, 0, Size2D{n, 1}); }
};
template <>
struct DivFns<Wyq16u> {
  using T = Wyq16u;
  static StatusCode div(const T* a, const T* b, T* d, int32_t n, int32_t sf) { return warnOf(ownwyqsDivRow_16u(a, b, d, n, sf)); }
  static StatusCode divC(const T* a, T c, T* d, int32_t n, int32_t sf) { return WYQ_FN(wyqsDivC_16u_Sfs)(a, c, d, n, sf); }
  static StatusCode round(const T* a, const T* b, T* d, int32_t n, RoundMode m, int32_t sf) {
    return WYQ_FN(wyqsDiv_Round_16u_Sfs)(a, b, d, n, m, sf);
  }
  // Copies move bit patterns: the 16s ones serve.
  static void toC3(const T* s, T* d, int32_t n) {
    DivFns<Wyq16s>::toC3(reinterpret_cast<const Wyq16s*>(s), reinterpret_cast<Wyq16s*>(d), n);
  }
  static void toAC4(const T* s, T* d, int32_t n) {
    DivFns<Wyq16s>::toAC4(reinterpret_cast<const Wyq16s*>(s), reinterpret_cast<Wyq16s*>(d), n);
  }
};
template <>
struct DivFns<Wyq32f> {
  using T = Wyq32f;
  static StatusCode div(const T* a, const T* b, T* d, int32_t n, int32_t) { return warnOf(ownwyqsDivRow_32f(a, b, d, n)); }
  static void toC3(const T* s, T* d, int32_t n) { WYQ_FN(wyqiCopy_32f_AC4C3R)(s, 0, d, 0, Size2D{n, 1}); }
  static void toAC4(const T* s, T* d, int32_t n) { WYQ_FN(wyqiCopy_32f_C3AC4R)(s, 0, d, 0, Size2D{n, 1}); }
};

// The checks of the 8u, 16s and 32f families and of the rounding-mode division, up to the steps.
inline StatusCode checkDivision(bool pointersOk, int64_t w, int64_t h, intptr_t s1, intptr_t s2, intptr_t s3) {
  if (!pointersOk) return ErrNullPointer;
  if (h < 1 || w < 1) return ErrSize;
  if (s1 < 1 || s2 < 1 || s3 < 1) return ErrStep;
  return StatusOk;
}
template <Lay L, class T>
inline bool anyZero(const T* c) {
  bool zero = false;
  for (int k = 0; k < (L == Lay::AC4 ? 3 : kChannels<L>); ++k) zero = zero || c[k] == T(0);
  return zero;
}

// row(a, b, d, n) over every row, in pieces; the first status other than StatusOk is kept, and every row
// runs whatever the status.
template <bool FixedB, class T, class Row>
inline StatusCode divRows(const T* a, intptr_t as, const T* b, intptr_t bs, T* d, intptr_t ds, uint64_t elems,
                          int64_t h, Row row) {
  StatusCode st = StatusOk;
  eachRow<FixedB>(a, as, b, bs, d, ds, elems, static_cast<intptr_t>(h), [&](const T* ra, const T* rb, T* rd, int32_t n) {
    const StatusCode s = row(ra, rb, rd, n);
    if (st == StatusOk) st = s;
  });
  return st;
}

constexpr int64_t kStage = 1024;  // elements of each AC4 work buffer and pixels of a constant row
// Pixels per AC4 piece: the whole row while its colour elements fit one buffer, else 256.
inline int64_t stagePixels(int64_t w) { return 3 * w <= kStage ? w : 256; }

// AC4 rows through the work buffers: div(A, B, count) divides B by A in place over the colour elements of
// one piece. With ConstA, a is a three-channel constant row of stagePixels(w) pixels used for every piece.
// Both source pieces are read before the destination piece is written, so b may equal d.
template <class T, bool ConstA, class Div>
StatusCode ac4Staged(const T* a, intptr_t as, const T* b, intptr_t bs, T* d, intptr_t ds, int64_t w, int64_t h,
                     Div div) {
  alignas(32) T bufA[kStage];
  alignas(32) T bufB[kStage];
  const int64_t piece = stagePixels(w);
  StatusCode st = StatusOk;
  for (intptr_t y = 0; y < static_cast<intptr_t>(h); ++y) {
    const T* ra = ConstA ? a : rowAt(a, as, y);
    const T* rb = rowAt(b, bs, y);
    T* rd = rowAt(d, ds, y);
    for (int64_t x = 0; x < w; x += piece) {
      const int32_t n = static_cast<int32_t>(w - x < piece ? w - x : piece);
      const size_t off = static_cast<size_t>(x) * 4;
      const T* A = ra;
      if constexpr (!ConstA) {
        DivFns<T>::toC3(ra + off, bufA, n);
        A = bufA;
      }
      DivFns<T>::toC3(rb + off, bufB, n);
      const StatusCode s = div(A, bufB, 3 * n);
      DivFns<T>::toAC4(bufB, rd + off, n);
      if (st == StatusOk) st = s;
    }
  }
  return st;
}

// Two images after the checks: rows of width x channels elements, or AC4 through the work buffers.
// 32f rows of images beyond the largest cache store past it, as the other 32f arithmetic does (not in place).
template <class T, Lay L>
StatusCode divBody(const T* a, intptr_t as, const T* b, intptr_t bs, T* d, intptr_t ds, int64_t w, int64_t h,
                   int32_t sf, Stream mode = Stream::Decide) {
  const DivRowsState<T> state;
  const uint64_t elems = static_cast<uint64_t>(w) * kChannels<L>;
  if constexpr (L == Lay::AC4) {
    return ac4Staged<T, false>(a, as, b, bs, d, ds, w, h,
                               [sf](const T* A, T* B, int32_t n) { return DivFns<T>::div(A, B, B, n, sf); });
  } else {
    if constexpr (std::is_same_v<T, Wyq32f>) {
      if (streamsPast(mode, a, b, d, 12 * elems * static_cast<uint64_t>(h))) {
        auto row = [](const T* ra, const T* rb, T* rd, int32_t n) {
          return warnOf(ownwyqsDivRowStream_32f(ra, rb, rd, n));
        };
        const StatusCode st = divRows<false>(a, as, b, bs, d, ds, elems, h, row);
        simd::streamFence();
        return st;
      }
    }
    return divRows<false>(a, as, b, bs, d, ds, elems, h,
                          [sf](const T* ra, const T* rb, T* rd, int32_t n) { return DivFns<T>::div(ra, rb, rd, n, sf); });
  }
}

// An image by non-zero per-channel constants after the checks; the statuses of the rows (always
// StatusOk: the divisors are not zero) are not looked at.
template <class T, Lay L>
StatusCode divConstBody(const T* a, intptr_t as, const T* c, T* d, intptr_t ds, int64_t w, int64_t h, int32_t sf) {
  constexpr int N = kChannels<L>;
  if constexpr (L == Lay::C1) {
    const T v = c[0];
    eachRow<true>(a, as, a, 0, d, ds, static_cast<uint64_t>(w), static_cast<intptr_t>(h),
                  [v, sf](const T* ra, const T*, T* rd, int32_t n) { DivFns<T>::divC(ra, v, rd, n, sf); });
  } else if constexpr (L == Lay::AC4) {
    const DivRowsState<T> state;
    T row[kStage];
    const int64_t m = stagePixels(w);
    for (int64_t k = 0; k < 3 * m; ++k) row[k] = c[k % 3];
    ac4Staged<T, true>(row, 0, a, as, d, ds, w, h,
                       [sf](const T* A, T* B, int32_t n) { return DivFns<T>::div(A, B, B, n, sf); });
  } else {
    const DivRowsState<T> state;
    T row[kStage * N];
    const int64_t m = w < kStage ? w : kStage;
    for (int64_t k = 0; k < m * N; ++k) row[k] = c[k % N];
    for (intptr_t y = 0; y < static_cast<intptr_t>(h); ++y) {
      const T* ra = rowAt(a, as, y);
      T* rd = rowAt(d, ds, y);
      for (int64_t x = 0; x < w; x += kStage) {
        const int64_t n = w - x < kStage ? w - x : kStage;
        const size_t off = static_cast<size_t>(x) * N;
        DivFns<T>::div(row, ra + off, rd + off, static_cast<int32_t>(n * N), sf);
      }
    }
  }
  return StatusOk;
}

// ---- 8u, 16s, 32f ----

template <class T, Lay L>
StatusCode divImages(const T* a, intptr_t as, const T* b, intptr_t bs, T* d, intptr_t ds, int64_t w, int64_t h,
                     int32_t sf, bool) {
  if (StatusCode st = checkDivision(a && b && d, w, h, as, bs, ds)) return st;
  return divBody<T, L>(a, as, b, bs, d, ds, w, h, sf);
}

template <class T, Lay L>
StatusCode divConstImage(const T* a, intptr_t as, const T* c, T* d, intptr_t ds, int64_t w, int64_t h, int32_t sf,
                         bool) {
  if (StatusCode st = checkDivision(a && d && c, w, h, as, ds, ds)) return st;
  if (anyZero<L>(c)) return ErrDivByZeroConst;
  if constexpr (std::is_same_v<T, Wyq32f>) {
    // One reciprocal per channel, then the multiplication by constants of the layout.
    Wyq32f r[4] = {};
    for (int k = 0; k < (L == Lay::AC4 ? 3 : kChannels<L>); ++k) r[k] = 1.0f / c[k];
    (void)sf;
    return constImage<Mul, Wyq32f, L>(a, as, r, d, ds, static_cast<intptr_t>(w), static_cast<intptr_t>(h), 0, false);
  } else {
    return divConstBody<T, L>(a, as, c, d, ds, w, h, sf);
  }
}

// ---- 16u ----

template <Lay L>
StatusCode divImages16u(const Wyq16u* a, intptr_t as, const Wyq16u* b, intptr_t bs, Wyq16u* d, intptr_t ds, int64_t w,
                        int64_t h, int32_t sf, bool inPlace) {
  if constexpr (L == Lay::C3 || L == Lay::C4) {
    if (w < 1 || h < 1) return ErrSize;
    return divImages16u<Lay::C1>(a, as, b, bs, d, ds, w * kChannels<L>, h, sf, inPlace);
  } else {
    if (!a || !b || !d) return ErrNullPointer;
    if (w < 1 || h < 1) return ErrSize;
    return divBody<Wyq16u, L>(a, as, b, bs, d, ds, w, h, sf);
  }
}

template <Lay L>
StatusCode divConstImage16u(const Wyq16u* a, intptr_t as, const Wyq16u* c, Wyq16u* d, intptr_t ds, int64_t w, int64_t h,
                            int32_t sf, bool inPlace) {
  const Wyq16u zeros[4] = {};
  if constexpr (L == Lay::C1) {
    const Wyq16u v = c[0];
    if (sf > 16 && v != 0) {
      if (!inPlace && !a) return ErrNullPointer;
      return earlySet<L>(zeros, d, ds, w, h);
    }
    const bool unit = sf == 0 && v == 1;
    if (unit && !inPlace) return earlyCopy(a, as, d, ds, w, h);
    if (!a || !d) return ErrNullPointer;
    if (w < 1 || h < 1) return ErrSize;
    if (v == 0) return ErrDivByZeroConst;
    if (unit) return StatusOk;
  } else {
    if (!a || !d || !c) return ErrNullPointer;
    if (w < 1 || h < 1) return ErrSize;
    if constexpr (L != Lay::AC4) {
      bool equal = true;
      for (int k = 1; k < kChannels<L>; ++k) equal = equal && c[k] == c[0];
      if (equal) return divConstImage16u<Lay::C1>(a, as, c, d, ds, w * kChannels<L>, h, sf, inPlace);
    }
    if (anyZero<L>(c)) return ErrDivByZeroConst;
    if (sf > 16) return earlySet<L>(zeros, d, ds, w, h);
  }
  return divConstBody<Wyq16u, L>(a, as, c, d, ds, w, h, sf);
}

// ---- rounding mode ----

template <class T, Lay L>
StatusCode divRoundImages(const T* a, intptr_t as, const T* b, intptr_t bs, T* d, intptr_t ds, int64_t w, int64_t h,
                          RoundMode mode, int32_t sf) {
  if (StatusCode st = checkDivision(a && b && d, w, h, as, bs, ds)) return st;
  if (mode != RoundZero && mode != RoundNear && mode != RoundHalfAway) return ErrRoundMode;
  if constexpr (L == Lay::AC4) {
    return ac4Staged<T, false>(a, as, b, bs, d, ds, w, h, [mode, sf](const T* A, T* B, int32_t n) {
      return DivFns<T>::round(A, B, B, n, mode, sf);
    });
  } else {
    return divRows<false>(a, as, b, bs, d, ds, static_cast<uint64_t>(w) * kChannels<L>, h,
                          [mode, sf](const T* ra, const T* rb, T* rd, int32_t n) {
                            return DivFns<T>::round(ra, rb, rd, n, mode, sf);
                          });
  }
}

}  // namespace arith
}  // namespace image
WYQ_NS_END

#define WYQ_IDIV_TWO_8u(L) (wyq_iarith::divImages<Wyq8u, wyq_iarith::Lay::L>)
#define WYQ_IDIV_TWO_16s(L) (wyq_iarith::divImages<Wyq16s, wyq_iarith::Lay::L>)
#define WYQ_IDIV_TWO_32f(L) (wyq_iarith::divImages<Wyq32f, wyq_iarith::Lay::L>)
#define WYQ_IDIV_TWO_16u(L) (wyq_iarith::divImages16u<wyq_iarith::Lay::L>)
#define WYQ_IDIV_CONST_8u(L) (wyq_iarith::divConstImage<Wyq8u, wyq_iarith::Lay::L>)
#define WYQ_IDIV_CONST_16s(L) (wyq_iarith::divConstImage<Wyq16s, wyq_iarith::Lay::L>)
#define WYQ_IDIV_CONST_32f(L) (wyq_iarith::divConstImage<Wyq32f, wyq_iarith::Lay::L>)
#define WYQ_IDIV_CONST_16u(L) (wyq_iarith::divConstImage16u<wyq_iarith::Lay::L>)

#endif
