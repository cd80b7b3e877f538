// Element access of the DFT paths: how a path reads its n complex inputs and writes its n complex results
// for each data form, so that one body serves interleaved, split, real and Perm data.
#ifndef WYQ_SIGNAL_TRANSFORM_DFT_DFT_ACCESS_H
#define WYQ_SIGNAL_TRANSFORM_DFT_DFT_ACCESS_H

#include <string.h>

#include "signal/transform/dft/dft.h"
#include "signal/transform/dft/short_kernels.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace dft {

// Input element i of n. kPerm (n odd): X_0 real, X_k = (p[2k-1], p[2k]) for k <= (n-1)/2, X_(n-k) its
// conjugate.
template <class T, In I>
inline Cplx<T> load(Src<T> s, int32_t n, int64_t i) {
  if constexpr (I == In::kC) {
    return reinterpret_cast<const Cplx<T>*>(s.a)[i];
  } else if constexpr (I == In::kSplit) {
    return Cplx<T>{s.a[i], s.b[i]};
  } else if constexpr (I == In::kReal) {
    return Cplx<T>{s.a[i], T(0)};
  } else {
    if (i == 0) return Cplx<T>{s.a[0], T(0)};
    if (2 * i < n) return Cplx<T>{s.a[2 * i - 1], s.a[2 * i]};
    const int64_t k = n - i;
    return Cplx<T>{s.a[2 * k - 1], -s.a[2 * k]};
  }
}

// Result k of n. kPerm keeps k = 0 .. (n-1)/2 (n odd; X_0's imaginary part is dropped), kRealPart the
// real parts.
template <class T, Out O>
inline void store(Dst<T> d, int32_t n, int64_t k, Cplx<T> v) {
  if constexpr (O == Out::kC) {
    reinterpret_cast<Cplx<T>*>(d.a)[k] = v;
  } else if constexpr (O == Out::kSplit) {
    d.a[k] = v.re, d.b[k] = v.im;
  } else if constexpr (O == Out::kPerm) {
    if (k == 0) d.a[0] = v.re;
    else if (2 * k < n) d.a[2 * k - 1] = v.re, d.a[2 * k] = v.im;
  } else {
    d.a[k] = v.re;
  }
}

template <class T, Out O>
inline void storeAll(Dst<T> d, int32_t n, const Cplx<T>* y) {
  if constexpr (O == Out::kC) {
    memmove(d.a, y, sizeof(Cplx<T>) * static_cast<size_t>(n));
  } else {
    for (int32_t k = 0; k < n; ++k) store<T, O>(d, n, k, y[k]);
  }
}

// A separately rounded product: GCC's vectoriser fuses a product into the alternating sums that follow
// even under -ffp-contract=off, and the builds would round differently.
template <class T>
inline T mulu(T a, T b) {
  return simd::unfused(a * b);
}

// a times t, or times conj t for the inverse.
template <bool Inv, class T>
inline Cplx<T> twiddle(Cplx<T> a, Cplx<T> t) {
  if (Inv) return Cplx<T>{mulu(a.re, t.re) + mulu(a.im, t.im), mulu(a.im, t.re) - mulu(a.re, t.im)};
  return Cplx<T>{mulu(a.re, t.re) - mulu(a.im, t.im), mulu(a.re, t.im) + mulu(a.im, t.re)};
}

}  // namespace dft
WYQ_NS_END

#endif
