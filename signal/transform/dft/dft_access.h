// Element access of the DFT paths: how a path reads its n complex inputs and writes its n complex results
// for each data form, so that one body serves interleaved, split, real and Perm data.
#ifndef WYQ_SIGNAL_TRANSFORM_DFT_DFT_ACCESS_H
#define WYQ_SIGNAL_TRANSFORM_DFT_DFT_ACCESS_H

#include <string.h>

#include <type_traits>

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

// Vector complex values: a register holds kW consecutive complex values (the columns of a stage, the
// modules of the innermost step, the points of a product run) as (re, im) lane pairs. Each lane pair goes through the same IEEE operations in the same order
// as the scalar body (products passed through the ordering barrier; a - (-b) and a + b round alike), so a
// value's finite result does not depend on whether it ran in a register or in the scalar tail.
template <class T>
struct ColVec {
  using V = simd::Vec<T, simd::kFloatBytes>;
  static constexpr int kW = static_cast<int>(sizeof(V) / (2 * sizeof(T)));
  // The sign bit in the real (Odd false) or the imaginary (Odd true) lanes.
  template <bool Odd>
  static V signMask() {
    V m{};
    for (int i = Odd ? 1 : 0; i < 2 * kW; i += 2) m[i] = T(-0.0);
    return m;
  }
  static V ld(const Cplx<T>* p) { return simd::load<V>(p); }
  static void st(Cplx<T>* p, V v) { simd::store(p, v); }
  // Lane pair i to d[i] + k (the results of kW modules, each at its own place).
  static void stLanes(V v, Cplx<T>* const* d, int32_t k) {
    if constexpr (std::is_same_v<T, double> && sizeof(V) == 32) {
      _mm256_storeu2_m128d(&d[1][k].re, &d[0][k].re, simd::nat(v));
    } else if constexpr (std::is_same_v<T, double>) {
      simd::store(d[0] + k, v);
    } else {
      const auto two = [&](__m128 h, int i) {
        _mm_storel_pi(reinterpret_cast<__m64*>(d[i] + k), h), _mm_storeh_pi(reinterpret_cast<__m64*>(d[i + 1] + k), h);
      };
      if constexpr (sizeof(V) == 32) {
        two(_mm256_castps256_ps128(simd::nat(v)), 0), two(_mm256_extractf128_ps(simd::nat(v), 1), 2);
      } else {
        two(simd::nat(v), 0);
      }
    }
  }
  // Complex values p[0], p[s], p[2 s], .. (the twiddles of kW consecutive columns; s = 0 repeats p[0]).
  static V ldStrided(const Cplx<T>* p, int64_t s) {
    int64_t o[kW];
    for (int k = 0; k < kW; ++k) o[k] = k * s;
    return ldAt(p, o);
  }
  // Complex values p[o[0]], .., p[o[kW-1]].
  template <class I>
  static V ldAt(const Cplx<T>* p, const I* o) {
    const T* a = reinterpret_cast<const T*>(p);
    if constexpr (std::is_same_v<T, double> && sizeof(V) == 32) {
      return simd::fromNat<V>(_mm256_loadu2_m128d(a + 2 * o[1], a + 2 * o[0]));
    } else if constexpr (std::is_same_v<T, double>) {
      return simd::load<V>(a + 2 * o[0]);
    } else {
      const auto pair = [&](int i) {
        return _mm_castpd_ps(_mm_loadh_pd(_mm_load_sd(reinterpret_cast<const double*>(a + 2 * o[i])),
                                          reinterpret_cast<const double*>(a + 2 * o[i + 1])));
      };
      if constexpr (sizeof(V) == 32)
        return simd::fromNat<V>(_mm256_set_m128(pair(2), pair(0)));
      else
        return simd::fromNat<V>(pair(0));
    }
  }
};

template <class T, bool Inv>
struct VecOps {
  using C = ColVec<T>;
  using V = typename C::V;
  // x times t (forward) or conj t (inverse): (xr tr - xi ti, xi tr + xr ti), ti negated for the inverse.
  static V twiddle(V x, V t) {
    V ti = simd::dupOdd(t);
    if constexpr (Inv) ti = -ti;
    const V p = simd::unfused(x * simd::dupEven(t)), q = simd::unfused(simd::swapPairs(x) * ti);
    return simd::addSub(p, q);
  }
  // -i v forward, +i v inverse.
  static V rot(V v) { return simd::bitXor(simd::swapPairs(v), C::template signMask<!Inv>()); }
  static V scl(V v, T k) { return simd::unfused(v * simd::splat<V>(k)); }
};

// out[j] = x[j] t[j] (the forward product of twiddle) for j < n, a register of values at a time; out may
// be x.
template <class T>
inline void mulRun(const Cplx<T>* x, const Cplx<T>* t, Cplx<T>* out, int32_t n) {
  using C = ColVec<T>;
  int32_t j = 0;
  for (; j + C::kW <= n; j += C::kW) C::st(out + j, VecOps<T, false>::twiddle(C::ld(x + j), C::ld(t + j)));
  for (; j < n; ++j) out[j] = twiddle<false>(x[j], t[j]);
}

}  // namespace dft
WYQ_NS_END

#endif
