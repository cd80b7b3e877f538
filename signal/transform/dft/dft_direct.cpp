// Direct DFT of the odd lengths that no other path takes (17 .. 89 double, 17 .. 47 single), by the pair
// symmetry: with s_j = x_j + x_(n-j), t_j = x_j - x_(n-j) one pass over the (n-1)/2 pairs gives X_k and
// X_(n-k). Sums run in the input precision. The whole input is read into the scratch before anything is
// written, so dst may be src. Roots d[r] = e^(-2 pi i r/n) come from the direct table; r = jk mod n is
// stepped by k without a division.
#include <array>
#include <iterator>

#include "signal/transform/dft/dft_access.h"
#include "signal/transform/dft/ordered_ops.h"

WYQ_NS_BEGIN
namespace dft {

namespace {

// Whether this build takes the stepped sums below: the x86-64 AVX2 and SSSE3 builds, the two whose
// compiled operand orders they were matched to (the other builds carry this source for the 2-D transforms
// and keep the loops they compiled).
#if defined(__x86_64__) && (defined(__AVX2__) || !defined(__SSE4_1__))
#define WYQ_DFT_STEPPED_SUMS 1
#endif

#if defined(WYQ_DFT_STEPPED_SUMS)
// The interleaved double sums of complexDirect for B register widths of consecutive k, written for those
// builds: the B accumulators kept in registers and the root offsets r = jk mod n of every lane
// stepped in one integer register (the scalar steps, an add, a compare and a select per lane, were about
// half of the loop's instructions). Every lane is the scalar body's serial sum, and each sum keeps the
// operand order the compiled loops had (where both operands hold NaNs an x86 sum keeps the first one's
// payload): 16-byte registers product + sum (their accumulators lived in memory, a memory operand is the
// second one), 32-byte ones sum + product; both q + U for the result X_(n-k) (addFirst: ordered_ops.h).

// The byte offsets 16 r of L lanes' roots r = jk mod n (lane i at k0 + i), stepped over j = 1, 2, .. in
// one integer register: r + k, less n where that reaches n (r + k < 2 n), then taken out two a 64-bit word
// without a trip through memory.
template <int L>
struct OffsetReg {
  using type = __m128i;
};
template <>
struct OffsetReg<8> {
  using type = __m256i;
};
template <int L>
struct RootSteps {
  static_assert(L == 4 || L == 8, "one integer register of offsets");
  typename OffsetReg<L>::type r, step, top;
  uint64_t pair[L / 2];
  RootSteps(int32_t n, int32_t k0) {
    int32_t off[L];
    for (int i = 0; i < L; ++i) off[i] = 16 * (k0 + i);
    memcpy(&step, off, sizeof step);
    if constexpr (L == 8) {
      r = _mm256_setzero_si256(), top = _mm256_set1_epi32(16 * n);
    } else {
      r = _mm_setzero_si128(), top = _mm_set1_epi32(16 * n - 1);
    }
  }
  __attribute__((always_inline)) void next() {
    if constexpr (L == 8) {
      r = _mm256_add_epi32(r, step);
      r = _mm256_min_epu32(r, _mm256_sub_epi32(r, top));
      const __m128i lo = _mm256_castsi256_si128(r), hi = _mm256_extracti128_si256(r, 1);
      pair[0] = _mm_cvtsi128_si64(lo), pair[1] = _mm_extract_epi64(lo, 1);
      pair[2] = _mm_cvtsi128_si64(hi), pair[3] = _mm_extract_epi64(hi, 1);
    } else {
      r = _mm_add_epi32(r, step);
      r = _mm_sub_epi32(r, _mm_and_si128(_mm_cmpgt_epi32(r, top), _mm_add_epi32(top, _mm_set1_epi32(1))));
      pair[0] = _mm_cvtsi128_si64(r), pair[1] = _mm_cvtsi128_si64(_mm_unpackhi_epi64(r, r));
    }
  }
  // Lane i's offset after the last step.
  uint32_t at(int i) const { return static_cast<uint32_t>(pair[i / 2] >> (32 * (i % 2))); }
};
// The root (real part, then imaginary part) at byte offset off of the root table.
inline const double* rootAt(const char* base, uint32_t off) { return reinterpret_cast<const double*>(base + off); }

template <bool Inv, int B, Out O>
__attribute__((always_inline)) inline void directSums(const Cplx<double>& x0, const Cplx<double>* sc,
                                                      const Cplx<double>* d, int32_t n, int32_t m, int32_t k0,
                                                      Dst<double> dst) {
  using C = ColVec<double>;
  using V = typename C::V;
  constexpr int kW = C::kW, L = B * kW;
  constexpr bool kWide = sizeof(V) == 32;
  RootSteps<L> roots(n, k0);
  const char* base = reinterpret_cast<const char*>(d);
  V u[B], v[B];
#pragma GCC unroll 4
  for (int b = 0; b < B; ++b) u[b] = C::ldStrided(&x0, 0), v[b] = V{};
  for (int32_t j = 1; j <= m; ++j) {
    const V sj = C::ldStrided(sc + 2 * j - 2, 0), tj = C::ldStrided(sc + 2 * j - 1, 0);
    roots.next();
#pragma GCC unroll 4
    for (int b = 0; b < B; ++b) {
      V wr, wi;
      if constexpr (kWide) {
        const V w = simd::fromNat<V>(_mm256_loadu2_m128d(rootAt(base, roots.at(2 * b + 1)),
                                                         rootAt(base, roots.at(2 * b))));
        wr = simd::dupEven(w), wi = simd::dupOdd(w);
        u[b] = addFirst(u[b], simd::unfused(sj * wr));
        v[b] = addFirst(v[b], simd::unfused(tj * wi));
      } else {
        // (wr, wr) and (wi, wi) straight from the root's two halves.
        const double* w = rootAt(base, roots.at(b));
        wr = simd::fromNat<V>(_mm_loaddup_pd(w)), wi = simd::fromNat<V>(_mm_loaddup_pd(w + 1));
        u[b] = addFirst(simd::unfused(sj * wr), u[b]);
        v[b] = addFirst(simd::unfused(tj * wi), v[b]);
      }
    }
  }
#pragma GCC unroll 4
  for (int b = 0; b < B; ++b) {
    const V q = VecOps<double, Inv>::rot(v[b]), lo = u[b] - q, hi = addFirst(q, u[b]);
#pragma GCC unroll 2
    for (int l = 0; l < kW; ++l) {
      const int32_t k = k0 + b * kW + l;
      store<double, O>(dst, n, k, Cplx<double>{lo[2 * l], lo[2 * l + 1]});
      store<double, O>(dst, n, n - k, Cplx<double>{hi[2 * l], hi[2 * l + 1]});
    }
  }
}
#endif

// Complex forms: scratch per pair s (re, im), t (re, im).
template <class T, In I, Out O, bool Inv>
void complexDirect(Src<T> src, Dst<T> dst, int32_t n, const Cplx<T>* d, Cplx<T>* sc) {
  const int32_t m = (n - 1) / 2;
  const Cplx<T> x0 = load<T, I>(src, n, 0);
  Cplx<T> sum = x0;
  for (int32_t j = 1; j <= m; ++j) {
    const Cplx<T> a = load<T, I>(src, n, j), b = load<T, I>(src, n, n - j);
    const Cplx<T> s{a.re + b.re, a.im + b.im}, t{a.re - b.re, a.im - b.im};
    sc[2 * j - 2] = s, sc[2 * j - 1] = t;
    sum.re += s.re, sum.im += s.im;
  }
  store<T, O>(dst, n, 0, sum);
  // w.im = -sin: forward X_k = U - i V' with V' = sum t sin = -V.
  const auto put = [&](int32_t k, T ur, T ui, T vr, T vi) {
    if (!Inv) {
      store<T, O>(dst, n, k, Cplx<T>{ur - vi, ui + vr});
      store<T, O>(dst, n, n - k, Cplx<T>{ur + vi, ui - vr});
    } else {
      store<T, O>(dst, n, k, Cplx<T>{ur + vi, ui - vr});
      store<T, O>(dst, n, n - k, Cplx<T>{ur - vi, ui + vr});
    }
  };
  // B registers of kW consecutive k from k0, lane pair k holding (ur, ui) and (vr, vi), each lane the
  // serial sum of the scalar body below: U + s_j (wr, wr), V + t_j (wi, wi) with w = d[r] one load.
  using C = ColVec<T>;
  using V = typename C::V;
  using Op = VecOps<T, Inv>;
  constexpr int kW = C::kW;
  const auto sums = [&](auto blocks, int32_t k0) {
    constexpr int B = decltype(blocks)::value;
    // (Interleaved double data; the other forms keep the operand orders below.)
#if defined(WYQ_DFT_STEPPED_SUMS)
    if constexpr (B == 4 && std::is_same_v<T, double> && I == In::kC) {
      directSums<Inv, B, O>(x0, sc, d, n, m, k0, dst);
      return;
    }
#endif
    V u[B], v[B];
    int32_t r[B][kW] = {};
    for (int b = 0; b < B; ++b) u[b] = C::ldStrided(&x0, 0), v[b] = V{};
    for (int32_t j = 1; j <= m; ++j) {
      const V sj = C::ldStrided(sc + 2 * j - 2, 0), tj = C::ldStrided(sc + 2 * j - 1, 0);
      for (int b = 0; b < B; ++b) {
        for (int l = 0; l < kW; ++l) {
          r[b][l] += k0 + b * kW + l;
          if (r[b][l] >= n) r[b][l] -= n;
        }
        const V w = C::ldAt(d, r[b]);
        u[b] = u[b] + simd::unfused(sj * simd::dupEven(w));
        v[b] = v[b] + simd::unfused(tj * simd::dupOdd(w));
      }
    }
    // Forward (ur - vi, ui + vr) = U - (-i V) and (ur + vi, ui - vr) = U + (-i V); the inverse the same
    // with +i V.
    for (int b = 0; b < B; ++b) {
      const V q = Op::rot(v[b]), lo = u[b] - q, hi = u[b] + q;
      for (int l = 0; l < kW; ++l) {
        const int32_t k = k0 + b * kW + l;
        store<T, O>(dst, n, k, Cplx<T>{lo[2 * l], lo[2 * l + 1]});
        store<T, O>(dst, n, n - k, Cplx<T>{hi[2 * l], hi[2 * l + 1]});
      }
    }
  };
  int32_t k = 1;
  for (; k + 4 * kW - 1 <= m; k += 4 * kW) sums(std::integral_constant<int, 4>{}, k);
  for (; k + kW - 1 <= m; k += kW) sums(std::integral_constant<int, 1>{}, k);
  for (; k <= m; ++k) {
    T ur = x0.re, ui = x0.im, vr = 0, vi = 0;
    int32_t r = 0;
    for (int32_t j = 1; j <= m; ++j) {
      r += k;
      if (r >= n) r -= n;
      const Cplx<T> s = sc[2 * j - 2], t = sc[2 * j - 1], w = d[r];
      ur += mulu(s.re, w.re), ui += mulu(s.im, w.re);
      vr += mulu(t.re, w.im), vi += mulu(t.im, w.im);
    }
    put(k, ur, ui, vr, vi);
  }
}

#if defined(WYQ_DFT_STEPPED_SUMS)
// pairSums (below) of double for B = 4 on the root offsets of RootSteps, each sum in the operand order of
// directSums (16-byte registers product + sum, 32-byte ones sum + product).
template <int B>
std::array<typename ColVec<double>::V, B> pairSumsStepped(const double* sc, int32_t n, int32_t m, int32_t k0,
                                                          double x0, const Cplx<double>* d) {
  using C = ColVec<double>;
  using V = typename C::V;
  constexpr int kW = C::kW;
  constexpr bool kWide = sizeof(V) == 32;
  const Cplx<double>* p = reinterpret_cast<const Cplx<double>*>(sc);
  std::array<V, B> acc;
  for (int b = 0; b < B; ++b) {
    acc[b] = V{};
    for (int l = 0; l < kW; ++l) acc[b][2 * l] = x0;
  }
  RootSteps<B * kW> roots(n, k0);
  const char* base = reinterpret_cast<const char*>(d);
  for (int32_t j = 1; j <= m; ++j) {
    const V pj = C::ldStrided(p + j - 1, 0);
    roots.next();
#pragma GCC unroll 4
    for (int b = 0; b < B; ++b) {
      if constexpr (kWide) {
        const V w = simd::fromNat<V>(_mm256_loadu2_m128d(rootAt(base, roots.at(2 * b + 1)),
                                                         rootAt(base, roots.at(2 * b))));
        acc[b] = addFirst(acc[b], simd::unfused(pj * w));
      } else {
        const V w = simd::load<V>(rootAt(base, roots.at(b)));
        acc[b] = addFirst(simd::unfused(pj * w), acc[b]);
      }
    }
  }
  return acc;
}
#endif

// The real sums of B kW consecutive outputs from k0, each output's (re, im) or (P, Q) a lane pair of the
// result (B registers side by side so that one sum's additions wait less on its last): lane pair k the
// scalar bodies' serial sum x0 + p_1 d[r_1] + p_2 d[r_2] + .., r_j = jk mod n, p_j the pair sc[2j - 2],
// sc[2j - 1] (the same for every k) and a root d[r] the lane pair (re, im) it multiplies.
template <class T, int B>
std::array<typename ColVec<T>::V, B> pairSums(const T* sc, int32_t n, int32_t m, int32_t k0, T x0,
                                              const Cplx<T>* d) {
  using C = ColVec<T>;
  constexpr int kW = C::kW;
#if defined(WYQ_DFT_STEPPED_SUMS)
  if constexpr (std::is_same_v<T, double> && B == 4) return pairSumsStepped<B>(sc, n, m, k0, x0, d);
#endif
  const Cplx<T>* p = reinterpret_cast<const Cplx<T>*>(sc);
  std::array<typename C::V, B> acc;
  int32_t r[B][kW] = {};
  for (int b = 0; b < B; ++b) {
    acc[b] = typename C::V{};
    for (int l = 0; l < kW; ++l) acc[b][2 * l] = x0;
  }
  for (int32_t j = 1; j <= m; ++j) {
    const typename C::V pj = C::ldStrided(p + j - 1, 0);
    for (int b = 0; b < B; ++b) {
      for (int l = 0; l < kW; ++l) {
        r[b][l] += k0 + b * kW + l;
        if (r[b][l] >= n) r[b][l] -= n;
      }
      acc[b] = acc[b] + simd::unfused(pj * C::ldAt(d, r[b]));
    }
  }
  return acc;
}

// Real forward: n samples to the odd-length Perm (half spectrum); scratch per pair s, t.
template <class T>
void realFwdDirect(const T* x, T* dst, int32_t n, const Cplx<T>* d, T* sc) {
  const int32_t m = (n - 1) / 2;
  const T x0 = x[0];
  T sum = x0;
  for (int32_t j = 1; j <= m; ++j) {
    const T a = x[j], b = x[n - j];
    sc[2 * j - 2] = a + b, sc[2 * j - 1] = a - b;
    sum += sc[2 * j - 2];
  }
  dst[0] = sum;
  int32_t k = 1;
  const auto put = [&](int32_t k0, const auto& acc) {
    for (size_t b = 0; b < std::size(acc); ++b) simd::store(dst + 2 * (k0 + b * ColVec<T>::kW) - 1, acc[b]);
  };
  for (; k + 4 * ColVec<T>::kW - 1 <= m; k += 4 * ColVec<T>::kW) put(k, pairSums<T, 4>(sc, n, m, k, x0, d));
  for (; k + ColVec<T>::kW - 1 <= m; k += ColVec<T>::kW) put(k, pairSums<T, 1>(sc, n, m, k, x0, d));
  for (; k <= m; ++k) {
    T re = x0, im = 0;
    int32_t r = 0;
    for (int32_t j = 1; j <= m; ++j) {
      r += k;
      if (r >= n) r -= n;
      re += mulu(sc[2 * j - 2], d[r].re);
      im += mulu(sc[2 * j - 1], d[r].im);
    }
    dst[2 * k - 1] = re, dst[2 * k] = im;
  }
}

// Real inverse: the odd-length Perm spectrum to n samples, unscaled; scratch per k 2 Re X_k, 2 Im X_k.
template <class T>
void realInvDirect(const T* p, T* dst, int32_t n, const Cplx<T>* d, T* sc) {
  const int32_t m = (n - 1) / 2;
  const T X0 = p[0];
  T sum = X0;
  for (int32_t k = 1; k <= m; ++k) {
    sc[2 * k - 2] = 2 * p[2 * k - 1], sc[2 * k - 1] = 2 * p[2 * k];
    sum += sc[2 * k - 2];
  }
  dst[0] = sum;
  int32_t j = 1;
  const auto put = [&](int32_t j0, const auto& acc) {
    for (size_t b = 0; b < std::size(acc); ++b)
      for (int l = 0; l < ColVec<T>::kW; ++l) {
        const T P = acc[b][2 * l], Q = acc[b][2 * l + 1];
        const int32_t i = j0 + static_cast<int32_t>(b) * ColVec<T>::kW + l;
        dst[i] = P + Q, dst[n - i] = P - Q;
      }
  };
  for (; j + 4 * ColVec<T>::kW - 1 <= m; j += 4 * ColVec<T>::kW) put(j, pairSums<T, 4>(sc, n, m, j, X0, d));
  for (; j + ColVec<T>::kW - 1 <= m; j += ColVec<T>::kW) put(j, pairSums<T, 1>(sc, n, m, j, X0, d));
  for (; j <= m; ++j) {
    T P = X0, Q = 0;
    int32_t r = 0;
    for (int32_t k = 1; k <= m; ++k) {
      r += j;
      if (r >= n) r -= n;
      P += mulu(sc[2 * k - 2], d[r].re);
      Q += mulu(sc[2 * k - 1], d[r].im);
    }
    dst[j] = P + Q, dst[n - j] = P - Q;
  }
}

}  // namespace

template <class T, In I, Out O, bool Inv>
void dftDirect(Src<T> src, Dst<T> dst, int32_t n, const Wyq8u* table, void* scratch) {
  const Cplx<T>* d = reinterpret_cast<const Cplx<T>*>(table);
  if constexpr (I == In::kReal && O == Out::kPerm) {
    realFwdDirect<T>(src.a, dst.a, n, d, static_cast<T*>(scratch));
  } else if constexpr (I == In::kPerm && O == Out::kRealPart) {
    realInvDirect<T>(src.a, dst.a, n, d, static_cast<T*>(scratch));
  } else {
    complexDirect<T, I, O, Inv>(src, dst, n, d, static_cast<Cplx<T>*>(scratch));
  }
}

#define WYQ_DFT_DIRECT(T)                                                                        \
  template void dftDirect<T, In::kC, Out::kC, false>(Src<T>, Dst<T>, int32_t, const Wyq8u*, void*); \
  template void dftDirect<T, In::kC, Out::kC, true>(Src<T>, Dst<T>, int32_t, const Wyq8u*, void*);  \
  template void dftDirect<T, In::kSplit, Out::kSplit, false>(Src<T>, Dst<T>, int32_t, const Wyq8u*, void*); \
  template void dftDirect<T, In::kSplit, Out::kSplit, true>(Src<T>, Dst<T>, int32_t, const Wyq8u*, void*);  \
  template void dftDirect<T, In::kReal, Out::kPerm, false>(Src<T>, Dst<T>, int32_t, const Wyq8u*, void*);   \
  template void dftDirect<T, In::kPerm, Out::kRealPart, true>(Src<T>, Dst<T>, int32_t, const Wyq8u*, void*);
WYQ_DFT_DIRECT(float)
WYQ_DFT_DIRECT(double)
#undef WYQ_DFT_DIRECT

}  // namespace dft
WYQ_NS_END
