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

// The twiddle product x f of lane vectors (the inverse with conj f). Written on the vector types, it
// never meets the vectoriser, so its products need no barrier.
template <bool Inv, class V>
inline void twiddle(V xr, V xi, V fr, V fi, V& tr, V& ti) {
  if constexpr (!Inv) tr = xr * fr - xi * fi, ti = xi * fr + xr * fi;
  else tr = xr * fr + xi * fi, ti = xi * fr - xr * fi;
}

// The twiddled radix-4 butterfly of a pass c -> 4c on lane vectors, each lane its own butterfly: x1 the
// quarter at offset 2c (factor f1), x2 the one at offset c (f2), x3 at 3c (f3), f the parts f1.re, f1.im,
// f2.re, .. f3.im; y[q] the output at offset q c. T2 = x2 f2 joins x0, T1 = x1 f1 joins T3 = x3 f3:
// s02 = x0 + T2, d02 = x0 - T2, s13 = T1 + T3, d13 = T1 - T3; y0 = s02 + s13, y2 = s02 - s13,
// y1 = d02 + rot d13, y3 = d02 - rot d13.
template <bool Inv, class X>
WYQ_SIMD_INLINE void butterflyR4(Cx<X> x0, Cx<X> x1, Cx<X> x2, Cx<X> x3, const X* f, Cx<X>* y) {
  X t1r, t1i, t2r, t2i, t3r, t3i;
  twiddle<Inv>(x1.re, x1.im, f[0], f[1], t1r, t1i);
  twiddle<Inv>(x2.re, x2.im, f[2], f[3], t2r, t2i);
  twiddle<Inv>(x3.re, x3.im, f[4], f[5], t3r, t3i);
  const X s02r = x0.re + t2r, s02i = x0.im + t2i, d02r = x0.re - t2r, d02i = x0.im - t2i;
  const X s13r = t1r + t3r, s13i = t1i + t3i, d13r = t1r - t3r, d13i = t1i - t3i;
  y[0] = {s02r + s13r, s02i + s13i};
  y[2] = {s02r - s13r, s02i - s13i};
  if constexpr (!Inv) {
    y[1] = {d02r + d13i, d02i - d13r};
    y[3] = {d02r - d13i, d02i + d13r};
  } else {
    y[1] = {d02r - d13i, d02i + d13r};
    y[3] = {d02r + d13i, d02i - d13r};
  }
}

}  // namespace fft
WYQ_NS_END

#endif
