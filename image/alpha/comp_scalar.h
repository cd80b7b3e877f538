// Alpha compositing of the types whose rules run element by element (16s, 32f, 32s, 32u): the entry
// bodies over a rule table R of element type T, which gives
//   R::alphaOnly<Op>(a, b)           the alpha-only result of operation Op (0 to 5),
//   R::pixel<Code>(A, B, D)          one four-channel pixel of code Code, every value read before D is written,
//   R::terms(alphaA, alphaB)         the per-call terms of the constant-alpha form (R::Terms),
//   R::constant<Code>(A, B, terms)   one element of the constant-alpha form.
// Row element counts are 64-bit.
#ifndef WYQ_IMAGE_ALPHA_COMP_SCALAR_H
#define WYQ_IMAGE_ALPHA_COMP_SCALAR_H

#include "image/alpha/comp_u.h"

WYQ_NS_BEGIN
namespace image {
namespace alpha {

template <class T, class R>
StatusCode compAC1S(const T* a, int32_t as, const T* b, int32_t bs, T* d, int32_t ds, Size2D roi, int32_t op) {
  if (StatusCode st = checkComp(a && b && d, roi.width, roi.height, op)) return st;
  const int64_t n = roi.width;
  withCode(op % 6, [&](auto c) {
    eachRow(a, as, b, bs, d, ds, roi.height, [&](const T* ra, const T* rb, T* rd) {
      // Atop copies the second row as bit patterns (a float NaN keeps its payload and kind).
      using Bits = std::conditional_t<sizeof(T) == 2, uint16_t, uint32_t>;
      if constexpr (c.value == kAtop)
        for (int64_t i = 0; i < n; ++i) simd::st(rd + i, simd::ld<Bits>(rb + i));
      else
        for (int64_t i = 0; i < n; ++i) rd[i] = R::template alphaOnly<c.value>(ra[i], rb[i]);
    });
  });
  return StatusOk;
}

template <class T, class R>
StatusCode compAC4S(const T* a, int32_t as, const T* b, int32_t bs, T* d, int32_t ds, Size2D roi, int32_t op) {
  if (StatusCode st = checkComp(a && b && d, roi.width, roi.height, op)) return st;
  const int64_t n = roi.width;
  withCode(op, [&](auto c) {
    eachRow(a, as, b, bs, d, ds, roi.height, [&](const T* ra, const T* rb, T* rd) {
      for (int64_t p = 0; p < n; ++p) R::template pixel<c.value>(ra + 4 * p, rb + 4 * p, rd + 4 * p);
    });
  });
  return StatusOk;
}

template <class T, class R>
StatusCode compC1S(const T* a, int32_t as, T alphaA, const T* b, int32_t bs, T alphaB, T* d, int32_t ds, Size2D roi,
                   int32_t op) {
  if (StatusCode st = checkComp(a && b && d, roi.width, roi.height, op)) return st;
  const typename R::Terms k = R::terms(alphaA, alphaB);
  const int64_t n = roi.width;
  withCode(op, [&](auto c) {
    eachRow(a, as, b, bs, d, ds, roi.height, [&](const T* ra, const T* rb, T* rd) {
      for (int64_t i = 0; i < n; ++i) rd[i] = R::template constant<c.value>(ra[i], kReadsB<c.value> ? rb[i] : T{}, k);
    });
  });
  return StatusOk;
}

}  // namespace alpha
}  // namespace image
WYQ_NS_END

// The five compositing entries of type t with the rule table R.
#define WYQ_ALPHA_S_ENTRIES(t, R)                                                                                    \
  extern "C" StatusCode WYQ_FN(wyqiAlphaComp_##t##_AC1R)(const Wyq##t* a, int32_t as, const Wyq##t* b, int32_t bs,  \
                                                          Wyq##t* d, int32_t ds, Size2D roi, AlphaOp op) {           \
    return compAC1S<Wyq##t, R>(a, as, b, bs, d, ds, roi, op);                                                        \
  }                                                                                                                  \
  WYQ_CHECK_SIGNATURE(wyqiAlphaComp_##t##_AC1R);                                                                     \
  extern "C" StatusCode WYQ_FN(wyqiAlphaComp_##t##_AC4R)(const Wyq##t* a, int32_t as, const Wyq##t* b, int32_t bs,  \
                                                          Wyq##t* d, int32_t ds, Size2D roi, AlphaOp op) {           \
    return compAC4S<Wyq##t, R>(a, as, b, bs, d, ds, roi, op);                                                        \
  }                                                                                                                  \
  WYQ_CHECK_SIGNATURE(wyqiAlphaComp_##t##_AC4R);                                                                     \
  extern "C" StatusCode WYQ_FN(wyqiAlphaComp_##t##_AC4IR)(const Wyq##t* a, int32_t as, Wyq##t* bd, int32_t bds,     \
                                                           Size2D roi, AlphaOp op) {                                 \
    return WYQ_FN(wyqiAlphaComp_##t##_AC4R)(a, as, bd, bds, bd, bds, roi, op);                                       \
  }                                                                                                                  \
  WYQ_CHECK_SIGNATURE(wyqiAlphaComp_##t##_AC4IR);                                                                    \
  extern "C" StatusCode WYQ_FN(wyqiAlphaCompC_##t##_C1R)(const Wyq##t* a, int32_t as, Wyq##t alphaA,                \
                                                          const Wyq##t* b, int32_t bs, Wyq##t alphaB, Wyq##t* d,     \
                                                          int32_t ds, Size2D roi, AlphaOp op) {                      \
    return compC1S<Wyq##t, R>(a, as, alphaA, b, bs, alphaB, d, ds, roi, op);                                         \
  }                                                                                                                  \
  WYQ_CHECK_SIGNATURE(wyqiAlphaCompC_##t##_C1R);                                                                     \
  extern "C" StatusCode WYQ_FN(wyqiAlphaCompC_##t##_C1IR)(const Wyq##t* a, int32_t as, Wyq##t alphaA, Wyq##t* bd,   \
                                                           int32_t bds, Wyq##t alphaB, Size2D roi, AlphaOp op) {     \
    return WYQ_FN(wyqiAlphaCompC_##t##_C1R)(a, as, alphaA, bd, bds, alphaB, bd, bds, roi, op);                       \
  }                                                                                                                  \
  WYQ_CHECK_SIGNATURE(wyqiAlphaCompC_##t##_C1IR);

#endif
