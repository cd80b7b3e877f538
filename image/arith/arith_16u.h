// Unsigned 16-bit addition, subtraction and multiplication of images and by per-channel constants.
//
// Every stored value is the class rule of signal/arith/arith_rows.h applied to the exact result (sum,
// difference saturated at 0, 32-bit product): sat(RNE(e * 2^-sf)) for every scale factor. What sets these
// forms apart from the frame of image/arith/arith.h is their order of checks and their shortcuts:
//   - C1 rows run the row templates of the 16u signal kernels (signal/arith/arith_rows.h) with the class
//     chosen once per call rather than once per row, which short rows of a region feel; any sf up to the
//     zero limit H: 17 for sums, 16 for differences, 32 for products.
//   - Add, Sub, AddC, SubC and MulC test the zero-fill condition (sf > H; MulC also a zero constant) before
//     their own checks: the source (not in place) is tested, then the fill's own checks decide the code
//     (ErrNullPointer for the destination, then ErrSize). AddC also fills 65535 first below -15 with a
//     non-zero constant (every sum saturates). Mul checks before it fills.
//   - A unit constant (0 for AddC and SubC, 1 for MulC) at sf 0 copies through the copy function's own
//     checks, or, in place, returns StatusOk after the checks without writing.
//   - Add, Sub and Mul C3 and C4 reduce to C1 over width x channels after a size test (Mul: the width
//     alone; the height is then the C1 form's, after its pointer test).
//   - Per-channel constants with all values equal run the C1 form over width x channels; otherwise, like
//     AC4, the values come from the class rule per element. AC4 never touches channel 3.
// Widths after a channel reduction are formed in 64 bits; rows are handed out in pieces a 32-bit count
// holds, and fills and copies go to the 32-bit set and copy functions in pieces where they must.
#ifndef WYQ_IMAGE_ARITH_ARITH_16U_H
#define WYQ_IMAGE_ARITH_ARITH_16U_H

#include "image/arith/entries.h"

WYQ_NS_BEGIN
namespace image {
namespace arith {

// The set and copy functions through which the early fills and copies go, with the checks they make
// (pointers first, then the size); 16u values travel as 16s bit patterns.
template <Lay L>
inline StatusCode earlySet(const Wyq16u* v, Wyq16u* d, intptr_t ds, int64_t w, int64_t h) {
  if (!d) return ErrNullPointer;
  if (w < 1 || h < 1) return ErrSize;
  return setRegion<L>(reinterpret_cast<const Wyq16s*>(v), reinterpret_cast<Wyq16s*>(d), ds, static_cast<uint64_t>(w),
                      static_cast<intptr_t>(h));
}
inline StatusCode earlyCopy(const Wyq16u* a, intptr_t as, Wyq16u* d, intptr_t ds, int64_t w, int64_t h) {
  if (!a || !d) return ErrNullPointer;
  if (w < 1 || h < 1) return ErrSize;
  return copyRegion(reinterpret_cast<const Wyq16s*>(a), as, reinterpret_cast<Wyq16s*>(d), ds,
                    static_cast<uint64_t>(w), static_cast<intptr_t>(h));
}

// Two images (in place: b = d = srcDst, a = src).
template <class F, Lay L>
StatusCode twoImages16u(const Wyq16u* a, intptr_t as, const Wyq16u* b, intptr_t bs, Wyq16u* d, intptr_t ds, int64_t w,
                        int64_t h, int32_t sf, bool inPlace) {
  using T = Wyq16u;
  using Op = typename F::Op;
  constexpr bool kMul = std::is_same_v<F, Mul>;
  constexpr int32_t kH = limitsOf<Op, T>().H;
  const T zeros[4] = {};
  if constexpr (L == Lay::C3 || L == Lay::C4) {
    if (w < 1 || (!kMul && h < 1)) return ErrSize;
    return twoImages16u<F, Lay::C1>(a, as, b, bs, d, ds, w * kChannels<L>, h, sf, inPlace);
  } else {
    if (!kMul && L == Lay::C1 && sf > kH) {
      if (!a || (!inPlace && !b)) return ErrNullPointer;
      return earlySet<Lay::C1>(zeros, d, ds, w, h);
    }
    if (!a || !b || !d) return ErrNullPointer;
    if (w < 1 || h < 1) return ErrSize;
    if (sf > kH) return earlySet<L>(zeros, d, ds, w, h);
    const uint64_t elems = static_cast<uint64_t>(w) * kChannels<L>;
    const intptr_t rows = static_cast<intptr_t>(h);
    return byScale(
        sf, limitsOf<Op, T>(),
        [&](auto cls, int p) {
          constexpr Cls C = decltype(cls)::value;
          if constexpr (L == Lay::C1) {
            eachRow<false>(a, as, b, bs, d, ds, elems, rows, [p](const T* ra, const T* rb, T* rd, int32_t n) {
              rowVV<Op, C, WideOf<Op, T>>(ra, rb, rd, static_cast<size_t>(n), p);
            });
          } else {
            eachRow<false>(a, as, b, bs, d, ds, elems, rows, [p](const T* ra, const T* rb, T* rd, int32_t n) {
              colourRow<false>(ra, rb, rd, static_cast<size_t>(n) / 4,
                               [p](T x, T y) { return elemOf<Op, C, WideOf<Op, T>, T>(x, y, p); });
            });
          }
        },
        [] { return StatusOk; });  // sf > H was filled above
  }
}

// An image and per-channel values c (one for C1, three for C3 and AC4, four for C4); in place: a = d.
template <class F, Lay L>
StatusCode constImage16u(const Wyq16u* a, intptr_t as, const Wyq16u* c, Wyq16u* d, intptr_t ds, int64_t w, int64_t h,
                         int32_t sf, bool inPlace) {
  using T = Wyq16u;
  using Op = typename F::OpC;
  constexpr bool kMul = std::is_same_v<F, Mul>;
  constexpr Limits kLim = limitsOf<Op, T>();
  constexpr int N = kChannels<L>;
  const T zeros[4] = {};
  if constexpr (L == Lay::C1) {
    const T v = c[0];
    if (sf > kLim.H || (kMul && v == 0)) {
      if (!inPlace && !a) return ErrNullPointer;
      return earlySet<L>(zeros, d, ds, w, h);
    }
    if (std::is_same_v<F, Add> && sf < -kLim.L && v != 0) {
      const T full = 0xFFFF;
      if (!inPlace && !a) return ErrNullPointer;
      return earlySet<L>(&full, d, ds, w, h);
    }
    const bool unit = sf == 0 && v == (kMul ? 1 : 0);
    if (unit && !inPlace) return earlyCopy(a, as, d, ds, w, h);
    if (!a || !d) return ErrNullPointer;
    if (w < 1 || h < 1) return ErrSize;
    if (unit) return StatusOk;
    return byScale(
        sf, kLim,
        [&](auto cls, int p) {
          constexpr Cls C = decltype(cls)::value;
          eachRow<true>(a, as, a, 0, d, ds, static_cast<uint64_t>(w), static_cast<intptr_t>(h),
                        [v, p](const T* ra, const T*, T* rd, int32_t n) {
                          rowVC<Op, C, WideOf<Op, T>>(ra, v, v, rd, static_cast<size_t>(n), p);
                        });
        },
        [] { return StatusOk; });  // sf > H was filled above
  } else {
    if (!a || !d || !c) return ErrNullPointer;
    if (w < 1 || h < 1) return ErrSize;
    if constexpr (L != Lay::AC4) {
      bool equal = true;
      for (int k = 1; k < N; ++k) equal = equal && c[k] == c[0];
      if (equal) return constImage16u<F, Lay::C1>(a, as, c, d, ds, w * N, h, sf, inPlace);
    }
    if (sf > kLim.H) return earlySet<L>(zeros, d, ds, w, h);
    const uint64_t elems = static_cast<uint64_t>(w) * N;
    const intptr_t rows = static_cast<intptr_t>(h);
    return byScale(
        sf, kLim,
        [&](auto cls, int p) {
          constexpr Cls C = decltype(cls)::value;
          if constexpr (L == Lay::AC4) {
            const T v3[3] = {c[0], c[1], c[2]};
            eachRow<true>(a, as, v3, 0, d, ds, elems, rows, [p](const T* ra, const T* rv, T* rd, int32_t n) {
              colourRow<true>(ra, rv, rd, static_cast<size_t>(n) / 4,
                              [p](T x, T y) { return elemOf<Op, C, WideOf<Op, T>, T>(x, y, p); });
            });
          } else {
            const Pattern<T, N> pat(c);
            eachRow<true>(a, as, pat.v, 0, d, ds, elems, rows, [p](const T* ra, const T* pv, T* rd, int32_t n) {
              blockRow<Op, C, T, kChannels<L>, true, false>(ra, pv, rd, static_cast<size_t>(n), p);
            });
          }
        },
        [] { return StatusOk; });  // sf > H was filled above
  }
}

}  // namespace arith
}  // namespace image
WYQ_NS_END

#define WYQ_I16U_TWO_ADD(L) (wyq_iarith::twoImages16u<wyq_iarith::Add, wyq_iarith::Lay::L>)
#define WYQ_I16U_TWO_SUB(L) (wyq_iarith::twoImages16u<wyq_iarith::Sub, wyq_iarith::Lay::L>)
#define WYQ_I16U_TWO_MUL(L) (wyq_iarith::twoImages16u<wyq_iarith::Mul, wyq_iarith::Lay::L>)
#define WYQ_I16U_CONST_ADD(L) (wyq_iarith::constImage16u<wyq_iarith::Add, wyq_iarith::Lay::L>)
#define WYQ_I16U_CONST_SUB(L) (wyq_iarith::constImage16u<wyq_iarith::Sub, wyq_iarith::Lay::L>)
#define WYQ_I16U_CONST_MUL(L) (wyq_iarith::constImage16u<wyq_iarith::Mul, wyq_iarith::Lay::L>)

#endif
