// Scalar complex arithmetic of the FFT kernels: values as (re, im) pairs, the rotation by -i (forward)
// or +i (inverse) as an exchange of parts with a sign, and the four-point butterfly. Every product passes
// the unfused barrier: GCC 12's vectoriser would otherwise fuse some of them into the alternating sums that
// follow, even under -ffp-contract=off, and the builds would round differently.
#ifndef WYQ_SIGNAL_TRANSFORM_FFT_COMPLEX_H
#define WYQ_SIGNAL_TRANSFORM_FFT_COMPLEX_H

#include <stdint.h>

#include "frame/export.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace fft {

template <class T>
struct Cx {
  T re, im;
};
template <class T>
inline Cx<T> operator+(Cx<T> a, Cx<T> b) {
  return {a.re + b.re, a.im + b.im};
}
template <class T>
inline Cx<T> operator-(Cx<T> a, Cx<T> b) {
  return {a.re - b.re, a.im - b.im};
}
template <class T>
inline T mul(T a, T b) {
  return simd::unfused(a * b);
}
template <class T>
inline Cx<T> operator*(Cx<T> a, T s) {
  return {mul(a.re, s), mul(a.im, s)};
}
// a + rot(b), a - rot(b) and rot(b).
template <bool Inv, class T>
inline Cx<T> addRot(Cx<T> a, Cx<T> b) {
  return Inv ? Cx<T>{a.re - b.im, a.im + b.re} : Cx<T>{a.re + b.im, a.im - b.re};
}
template <bool Inv, class T>
inline Cx<T> subRot(Cx<T> a, Cx<T> b) {
  return Inv ? Cx<T>{a.re + b.im, a.im - b.re} : Cx<T>{a.re - b.im, a.im + b.re};
}
template <bool Inv, class T>
inline Cx<T> rot(Cx<T> b) {
  return Inv ? Cx<T>{-b.im, b.re} : Cx<T>{b.im, -b.re};
}

// Lane-split groups of 16 bytes (L values of one part) in the build's float register X: the group at p in
// the low half and, where X has 32 bytes, the group at p + d in the high half, so that a pass runs the
// 16-byte lane operations on two groups at once and rounds as the 16-byte form does.
template <class X, class T>
inline X loadPair(const T* p, int64_t d) {
  if constexpr (sizeof(X) == 32) return simd::loadHalves<X>(p, p + d);
  else return simd::load<X>(p);
}
template <class X, class T>
inline void storePair(T* p, int64_t d, X v) {
  if constexpr (sizeof(X) == 32) {
    if (d == 16 / static_cast<int64_t>(sizeof(T))) simd::store(p, v);
    else simd::storeHalves(p, p + d, v);
  } else {
    simd::store(p, v);
  }
}

// Both parts of the group at p (and of the group d values further on) as loadPair reads them. Adjacent
// groups (d = 2L) are one 32-byte block each way: two whole loads or stores and a block shuffle per part
// in place of four 16-byte halves. The float loads keep the halves: with the shuffles there the compiler
// orders the operands of some sums the other way, which changes which NaN a sum of two NaNs returns.
template <class X, class T>
inline void loadParts(const T* p, int64_t d, X& re, X& im) {
  constexpr int64_t L = 16 / sizeof(T);
  if constexpr (sizeof(X) == 32 && sizeof(T) == 8) {
    if (d == 2 * L) {
      const X a = simd::load<X>(p), b = simd::load<X>(p + 2 * L);
      re = __builtin_shufflevector(a, b, 0, 1, 4, 5), im = __builtin_shufflevector(a, b, 2, 3, 6, 7);
      return;
    }
  }
  re = loadPair<X>(p, d), im = loadPair<X>(p + L, d);
}
template <class X, class T>
inline void storeParts(T* p, int64_t d, X re, X im) {
  constexpr int64_t L = 16 / sizeof(T);
  if constexpr (sizeof(X) == 32) {
    if (d == 2 * L) {
      if constexpr (sizeof(T) == 8) {
        simd::store(p, X(__builtin_shufflevector(re, im, 0, 1, 4, 5)));
        simd::store(p + 2 * L, X(__builtin_shufflevector(re, im, 2, 3, 6, 7)));
      } else {
        simd::store(p, X(__builtin_shufflevector(re, im, 0, 1, 2, 3, 8, 9, 10, 11)));
        simd::store(p + 2 * L, X(__builtin_shufflevector(re, im, 4, 5, 6, 7, 12, 13, 14, 15)));
      }
      return;
    }
  }
  storePair(p, d, re);
  storePair(p + L, d, im);
}

// The four-point transform of (a0, a1, a2, a3) in natural order into y[0], y[st], y[2 st], y[3 st]:
// p = a0 + a2, q = a0 - a2, u = a1 + a3, g = a1 - a3; outputs p + u, q + rot g, p - u, q - rot g. With
// Scale the intermediate values p, q, u and g are multiplied by s before the final sums.
template <bool Inv, bool Scale, class T>
inline void b4(Cx<T> a0, Cx<T> a1, Cx<T> a2, Cx<T> a3, Cx<T>* y, int st, T s = T()) {
  Cx<T> p = a0 + a2, q = a0 - a2, u = a1 + a3, g = a1 - a3;
  if constexpr (Scale) p = p * s, q = q * s, u = u * s, g = g * s;
  y[0] = p + u;
  y[st] = addRot<Inv>(q, g);
  y[2 * st] = p - u;
  y[3 * st] = subRot<Inv>(q, g);
}

}  // namespace fft
WYQ_NS_END

#endif
