// The mixed-radix engine (decimation in time) over the spec's stage records, for every data form.
//
// Innermost module g (g = 0 .. G-1, G = n / f_inner) reads the inputs o(g) + j G, j < f_inner, where o(g)
// is the mixed-radix digit reversal of g over the stage factors (o = sum of d_k groups_k), and writes its
// DFT to the work area at g f_inner. Stage k (from the last one to 0) then combines, in each of its groups
// of L = f l elements, the f sub-transforms of length l held at q l: column c of branch q is multiplied
// by W(q c) = e^(-2 pi i qc/L) and the f-point DFT of the column goes back to p l + c. Stage 0 writes
// interleaved results straight to dst and leaves the other forms' whole transform in the work area
// (n complex values), from which they are written: the innermost modules read all of src before
// anything is written to dst, so dst may be src.
//
// The f-point DFTs are written out for 2 to 5, the fixed-length kernels for the other radices up to 16
// (6, 7, 8, 11, 13, 16) and a sum over the factor's root table for the odd factors above 16. Whole
// registers of columns (stages) or of modules (the innermost step) go through vector forms of the same
// expressions, lane for lane the scalar operations, so a result does not depend on the path it took.
#include "signal/transform/dft/dft_access.h"

WYQ_NS_BEGIN
namespace dft {

namespace {

constexpr int kMaxFactor = 150;

// -i v (forward) or +i v (inverse).
template <bool Inv, class T>
inline Cplx<T> rotQ(Cplx<T> v) {
  return Inv ? Cplx<T>{-v.im, v.re} : Cplx<T>{v.im, -v.re};
}
template <class T>
inline Cplx<T> add(Cplx<T> a, Cplx<T> b) {
  return Cplx<T>{a.re + b.re, a.im + b.im};
}
template <class T>
inline Cplx<T> sub(Cplx<T> a, Cplx<T> b) {
  return Cplx<T>{a.re - b.re, a.im - b.im};
}
template <class T>
inline Cplx<T> scl(Cplx<T> a, T k) {
  return Cplx<T>{mulu(a.re, k), mulu(a.im, k)};
}

template <class T, bool Inv>
void oddDft(int32_t f, const Cplx<T>* in, Cplx<T>* out, int64_t os, const Cplx<T>* roots);

// The radices 2 to 5 of the stages written out; the others through the fixed-length kernels or the root
// table.
template <class T, bool Inv>
__attribute__((always_inline)) inline void pointDft(int32_t f, const Cplx<T>* in, Cplx<T>* out, int64_t os, const Cplx<T>* roots) {
  if (f == 2) {
    const Cplx<T> a = in[0], b = in[1];
    out[0] = add(a, b), out[1 * os] = sub(a, b);
    return;
  }
  if (f == 4) {
    const Cplx<T> p = add(in[0], in[2]), q = sub(in[0], in[2]), u = add(in[1], in[3]), g = sub(in[1], in[3]);
    out[0] = add(p, u), out[2 * os] = sub(p, u);
    const Cplx<T> r = rotQ<Inv>(g);
    out[1 * os] = add(q, r), out[3 * os] = sub(q, r);
    return;
  }
  if (f == 3) {
    const Cplx<T> t = add(in[1], in[2]), d = sub(in[1], in[2]);
    const Cplx<T> m = add(in[0], scl(t, T(-0.5)));
    const Cplx<T> q = rotQ<Inv>(scl(d, Trig<T, 3>::s[1]));
    out[0] = add(in[0], t), out[1 * os] = add(m, q), out[2 * os] = sub(m, q);
    return;
  }
  if (f == 5) {
    using K = Trig<T, 5>;
    const Cplx<T> s1 = add(in[1], in[4]), s2 = add(in[2], in[3]), d1 = sub(in[1], in[4]), d2 = sub(in[2], in[3]);
    const Cplx<T> a0 = in[0];
    out[0] = add(add(a0, s1), s2);
    const Cplx<T> p1 = add(add(a0, scl(s1, K::c[1])), scl(s2, K::c[2]));
    const Cplx<T> p2 = add(add(a0, scl(s1, K::c[2])), scl(s2, K::c[1]));
    const Cplx<T> q1 = rotQ<Inv>(add(scl(d1, K::s[1]), scl(d2, K::s[2])));
    const Cplx<T> q2 = rotQ<Inv>(sub(scl(d1, K::s[2]), scl(d2, K::s[1])));
    out[1 * os] = add(p1, q1), out[4 * os] = sub(p1, q1);
    out[2 * os] = add(p2, q2), out[3 * os] = sub(p2, q2);
    return;
  }
  if (f <= 16) {
    const SmallDftTables<T>& t = smallDftTables<T>();
    const auto kernel = (Inv ? t.tbl_cDFTinv_small : t.tbl_cDFTfwd_small)[f - 1];
    if (os == 1) {
      kernel(reinterpret_cast<const T*>(in), reinterpret_cast<T*>(out));
      return;
    }
    // The kernel stores parts one at a time: they are read back the same way (a whole-value load of two
    // separate stores cannot be forwarded and stalls).
    T tmp[32];
    kernel(reinterpret_cast<const T*>(in), tmp);
    for (int32_t k = 0; k < f; ++k) {
      const T re = simd::unfused(tmp[2 * k]), im = simd::unfused(tmp[2 * k + 1]);
      out[k * os].re = re, out[k * os].im = im;
    }
    return;
  }
  oddDft<T, Inv>(f, in, out, os, roots);
}

// Odd f above 16: pair sums as in the direct path, over the factor's root table.
template <class T, bool Inv>
__attribute__((noinline)) void oddDft(int32_t f, const Cplx<T>* in, Cplx<T>* out, int64_t os, const Cplx<T>* roots) {
  const int32_t m = (f - 1) / 2;
  Cplx<T> s[kMaxFactor / 2 + 1], d[kMaxFactor / 2 + 1];
  Cplx<T> x0 = in[0], sum = in[0];
  for (int32_t j = 1; j <= m; ++j) {
    s[j] = Cplx<T>{in[j].re + in[f - j].re, in[j].im + in[f - j].im};
    d[j] = Cplx<T>{in[j].re - in[f - j].re, in[j].im - in[f - j].im};
    sum.re += s[j].re, sum.im += s[j].im;
  }
  out[0] = sum;
  for (int32_t k = 1; k <= m; ++k) {
    T ur = x0.re, ui = x0.im, vr = 0, vi = 0;
    int32_t r = 0;
    for (int32_t j = 1; j <= m; ++j) {
      r += k;
      if (r >= f) r -= f;
      const Cplx<T> w = roots[r];
      ur += mulu(s[j].re, w.re), ui += mulu(s[j].im, w.re);
      vr += mulu(d[j].re, w.im), vi += mulu(d[j].im, w.im);
    }
    if (!Inv) {
      out[k * os] = Cplx<T>{ur - vi, ui + vr};
      out[(f - k) * os] = Cplx<T>{ur + vi, ui - vr};
    } else {
      out[k * os] = Cplx<T>{ur + vi, ui - vr};
      out[(f - k) * os] = Cplx<T>{ur - vi, ui + vr};
    }
  }
}

// kW complex values of the fixed-length kernels' interleaved kind, one per lane pair: lane for lane the
// operations of that kind's one-value form (each product rounded, -i s b the product of the exchanged
// parts with (s, -s)), so a lane's finite results are those of the kernel on that lane's values.
template <class T>
struct Cw {
  typename ColVec<T>::V v;
};
template <class T>
inline Cw<T> operator+(Cw<T> a, Cw<T> b) {
  return {a.v + b.v};
}
template <class T>
inline Cw<T> operator-(Cw<T> a, Cw<T> b) {
  return {a.v - b.v};
}
template <class T>
inline Cw<T> operator*(Cw<T> a, T c) {
  return {simd::unfused(a.v * simd::splat<typename ColVec<T>::V>(c))};
}
template <class T>
inline Cw<T> rotq(Cw<T> b, T s) {
  typename ColVec<T>::V k;
  for (int i = 0; i < 2 * ColVec<T>::kW; ++i) k[i] = i & 1 ? -s : s;
  return {simd::unfused(simd::swapPairs(b.v) * k)};
}

}  // namespace

template <class T>
struct ElemOf<Cw<T>> {
  using type = T;
};

namespace {

// The F-point DFTs of kW columns (or modules) at once, in[q] the q-th values, out[k] the k-th results:
// 2 to 5 written out as the scalar pointDft, 6, 7, 11 and 13 through the kernels' own expressions.
template <class T, bool Inv, int F>
__attribute__((always_inline)) inline void pointDftV(const typename ColVec<T>::V* in, typename ColVec<T>::V* out) {
  using O = VecOps<T, Inv>;
  if constexpr (F == 2) {
    out[0] = in[0] + in[1], out[1] = in[0] - in[1];
  } else if constexpr (F == 4) {
    const auto p = in[0] + in[2], q = in[0] - in[2], u = in[1] + in[3], g = in[1] - in[3];
    out[0] = p + u, out[2] = p - u;
    const auto r = O::rot(g);
    out[1] = q + r, out[3] = q - r;
  } else if constexpr (F == 3) {
    const auto t = in[1] + in[2], d = in[1] - in[2];
    const auto m = in[0] + O::scl(t, T(-0.5));
    const auto q = O::rot(O::scl(d, Trig<T, 3>::s[1]));
    out[0] = in[0] + t, out[1] = m + q, out[2] = m - q;
  } else if constexpr (F == 5) {
    using K = Trig<T, 5>;
    const auto s1 = in[1] + in[4], s2 = in[2] + in[3], d1 = in[1] - in[4], d2 = in[2] - in[3];
    const auto a0 = in[0];
    out[0] = (a0 + s1) + s2;
    const auto p1 = (a0 + O::scl(s1, K::c[1])) + O::scl(s2, K::c[2]);
    const auto p2 = (a0 + O::scl(s1, K::c[2])) + O::scl(s2, K::c[1]);
    const auto q1 = O::rot(O::scl(d1, K::s[1]) + O::scl(d2, K::s[2]));
    const auto q2 = O::rot(O::scl(d1, K::s[2]) - O::scl(d2, K::s[1]));
    out[1] = p1 + q1, out[4] = p1 - q1;
    out[2] = p2 + q2, out[3] = p2 - q2;
  } else {
    Cw<T> x[F], X[F];
    for (int q = 0; q < F; ++q) x[q].v = in[q];
    complexDft<F, Inv, false, false>(x, X, T(1));
    for (int k = 0; k < F; ++k) out[k] = X[k].v;
  }
}

// Odd f above 16 on kW columns (or modules) at once: lane pair for lane pair the operations of oddDft
// (the roots are the same for every column, so they are broadcast; u - rot(v) is the scalar body's
// (ur - vi, ui + vr) forward and (ur + vi, ui - vr) inverse, a subtraction of the negated part being the
// addition).
template <class T, bool Inv>
__attribute__((noinline)) void oddDftV(int32_t f, const typename ColVec<T>::V* in, typename ColVec<T>::V* out,
                                       const Cplx<T>* roots) {
  using V = typename ColVec<T>::V;
  using O = VecOps<T, Inv>;
  const int32_t m = (f - 1) / 2;
  V s[kMaxFactor / 2 + 1], d[kMaxFactor / 2 + 1];
  V sum = in[0];
  for (int32_t j = 1; j <= m; ++j) {
    s[j] = in[j] + in[f - j], d[j] = in[j] - in[f - j];
    sum = sum + s[j];
  }
  out[0] = sum;
  // kB outputs side by side, each its own serial sum, so that the additions of one wait less on the last.
  constexpr int kB = 4;
  int32_t k = 1;
  for (; k + kB - 1 <= m; k += kB) {
    V u[kB], v[kB];
    int32_t r[kB];
    for (int b = 0; b < kB; ++b) u[b] = in[0], v[b] = V{}, r[b] = 0;
    for (int32_t j = 1; j <= m; ++j) {
      for (int b = 0; b < kB; ++b) {
        r[b] += k + b;
        if (r[b] >= f) r[b] -= f;
        const Cplx<T> w = roots[r[b]];
        u[b] = u[b] + simd::unfused(s[j] * simd::splat<V>(w.re));
        v[b] = v[b] + simd::unfused(d[j] * simd::splat<V>(w.im));
      }
    }
    for (int b = 0; b < kB; ++b) {
      const V q = O::rot(v[b]);
      out[k + b] = u[b] - q, out[f - k - b] = u[b] + q;
    }
  }
  for (; k <= m; ++k) {
    V u = in[0], v{};
    int32_t r = 0;
    for (int32_t j = 1; j <= m; ++j) {
      r += k;
      if (r >= f) r -= f;
      const Cplx<T> w = roots[r];
      u = u + simd::unfused(s[j] * simd::splat<V>(w.re));
      v = v + simd::unfused(d[j] * simd::splat<V>(w.im));
    }
    const V q = O::rot(v);
    out[k] = u - q, out[f - k] = u + q;
  }
}

// One stage of an odd radix f above 16, as stagePass with the values in memory-sized arrays.
template <class T, bool Inv>
void stagePassOdd(const Cplx<T>* w, Cplx<T>* out, int32_t groups, int32_t l, int32_t f, const Cplx<T>* tw,
                  const Cplx<T>* roots) {
  using C = ColVec<T>;
  constexpr int kW = C::kW;
  const int64_t L = int64_t{f} * l;
  typename C::V v[kMaxFactor], r[kMaxFactor];
  Cplx<T> a[kMaxFactor];
  for (int32_t g = 0; g < groups; ++g) {
    const Cplx<T>* y = w + g * L;
    Cplx<T>* z = out + g * L;
    int32_t c = 0;
    for (; c + kW <= l; c += kW) {
      const Cplx<T>* t = tw + int64_t{c} * f;
      v[0] = C::ld(y + c);
      for (int32_t q = 1; q < f; ++q) v[q] = VecOps<T, Inv>::twiddle(C::ld(y + int64_t{q} * l + c), C::ldStrided(t + q, f));
      oddDftV<T, Inv>(f, v, r, roots);
      for (int32_t k = 0; k < f; ++k) C::st(z + int64_t{k} * l + c, r[k]);
    }
    for (; c < l; ++c) {
      const Cplx<T>* t = tw + int64_t{c} * f;
      a[0] = y[c];
      for (int32_t q = 1; q < f; ++q) a[q] = twiddle<Inv>(y[int64_t{q} * l + c], t[q]);
      oddDft<T, Inv>(f, a, z + c, l, roots);
    }
  }
}

// One stage of a radix F of the vector modules on `groups` consecutive groups from w to out (out may be
// w: a column is read whole before it is written): the column's values stay in registers, kW columns at
// a time, the columns past the last whole register one by one.
template <class T, bool Inv, int F>
void stagePass(const Cplx<T>* w, Cplx<T>* out, int32_t groups, int32_t l, const Cplx<T>* tw) {
  using C = ColVec<T>;
  constexpr int kW = C::kW;
  const int64_t L = int64_t{F} * l;
  for (int32_t g = 0; g < groups; ++g) {
    const Cplx<T>* y = w + g * L;
    Cplx<T>* z = out + g * L;
    int32_t c = 0;
    for (; c + kW <= l; c += kW) {
      const Cplx<T>* t = tw + int64_t{c} * F;
      typename C::V v[F], r[F];
      v[0] = C::ld(y + c);
      for (int q = 1; q < F; ++q) v[q] = VecOps<T, Inv>::twiddle(C::ld(y + int64_t{q} * l + c), C::ldStrided(t + q, F));
      pointDftV<T, Inv, F>(v, r);
      for (int k = 0; k < F; ++k) C::st(z + int64_t{k} * l + c, r[k]);
    }
    for (; c < l; ++c) {
      const Cplx<T>* t = tw + int64_t{c} * F;
      Cplx<T> v[F];
      v[0] = y[c];
      for (int q = 1; q < F; ++q) v[q] = twiddle<Inv>(y[int64_t{q} * l + c], t[q]);
      pointDft<T, Inv>(F, v, z + c, l, nullptr);
    }
  }
}

// Stage k on `groups` consecutive groups of it from w to out.
template <class T, bool Inv>
void runStage(const DftSpec<T>* h, int32_t k, const Cplx<T>* w, Cplx<T>* out, int32_t groups) {
  const DftStage& s = h->stages[k];
  const int32_t f = s.factor, l = s.subLen;
  const Cplx<T>* tw = h->template at<Cplx<T>>(s.twiddles);
  switch (f) {
    case 2: return stagePass<T, Inv, 2>(w, out, groups, l, tw);
    case 3: return stagePass<T, Inv, 3>(w, out, groups, l, tw);
    case 4: return stagePass<T, Inv, 4>(w, out, groups, l, tw);
    case 5: return stagePass<T, Inv, 5>(w, out, groups, l, tw);
    case 7: return stagePass<T, Inv, 7>(w, out, groups, l, tw);
    case 11: return stagePass<T, Inv, 11>(w, out, groups, l, tw);
    case 13: return stagePass<T, Inv, 13>(w, out, groups, l, tw);
    default: break;
  }
  const Cplx<T>* roots = s.rootTable ? h->template at<Cplx<T>>(s.rootTable) : nullptr;
  if (f > 16 && (f & 1)) return stagePassOdd<T, Inv>(w, out, groups, l, f, tw, roots);
  const int64_t L = int64_t{f} * l;
  Cplx<T> a[kMaxFactor];
  for (int32_t g = 0; g < groups; ++g) {
    const Cplx<T>* y = w + g * L;
    Cplx<T>* z = out + g * L;
    for (int32_t c = 0; c < l; ++c) {
      const Cplx<T>* t = tw + int64_t{c} * f;
      a[0] = y[c];
      for (int32_t q = 1; q < f; ++q) a[q] = twiddle<Inv>(y[int64_t{q} * l + c], t[q]);
      pointDft<T, Inv>(f, a, z + c, l, roots);
    }
  }
}

// The stages in cache-sized blocks. A group of stage k (L_k = n / groups_k values) depends only on its
// own values after the deeper stages, so the stages last .. c can run group of stage c by group, each
// group staying in cache through them, before the stages above c run; the results are the same, only
// the order of independent groups changes. cuts[0 .. levels-1] are such stages, the deepest first.
template <class T, bool Inv>
void blockStages(const DftSpec<T>* h, Cplx<T>* y, int32_t lo, const int32_t* cuts, int32_t levels) {
  const DftStage* st = h->stages;
  int32_t k = h->lastStage;
  if (levels > 0) {
    const int32_t c = cuts[levels - 1];
    const int32_t sub = st[c].groups / st[lo].groups;
    const int64_t Lc = int64_t{st[c].factor} * st[c].subLen;
    for (int32_t b = 0; b < sub; ++b) blockStages<T, Inv>(h, y + b * Lc, c, cuts, levels - 1);
    k = c - 1;
  }
  for (; k >= lo; --k) runStage<T, Inv>(h, k, y, y, st[k].groups / st[lo].groups);
}

// Data movement of the 8- and 16-point modules run one per lane of the lane kernels, whose rows hold, for
// each point, the kL real parts and then the kL imaginary parts. gather builds one point's row from kL
// consecutive interleaved inputs p[0 .. kL-1]; scatter turns the kernel's f rows (f a multiple of 4) into
// each module's f consecutive results, module l at d[l]. Only whole values move (no arithmetic), so the
// results are those of element-by-element copies; the complex values are moved as 64- or 128-bit units
// through register unpacks and lane exchanges instead of part by part through memory.
template <class T>
struct LaneMove {
  static constexpr int kL = fft::kLanes<T>;
  static void gather(const Cplx<T>* p, T* x) {
    const T* a = &p->re;
    if constexpr (std::is_same_v<T, double>) {
#if defined(__AVX__)
      const __m256d L0 = _mm256_loadu_pd(a), L1 = _mm256_loadu_pd(a + 4);  // (c0 | c1), (c2 | c3)
      const __m256d A = _mm256_permute2f128_pd(L0, L1, 0x20), B = _mm256_permute2f128_pd(L0, L1, 0x31);
      _mm256_storeu_pd(x, _mm256_unpacklo_pd(A, B)), _mm256_storeu_pd(x + kL, _mm256_unpackhi_pd(A, B));
#else
      const __m128d A = _mm_loadu_pd(a), B = _mm_loadu_pd(a + 2);
      _mm_storeu_pd(x, _mm_unpacklo_pd(A, B)), _mm_storeu_pd(x + kL, _mm_unpackhi_pd(A, B));
#endif
    } else {
#if defined(__AVX__)
      const __m256 L0 = _mm256_loadu_ps(a), L1 = _mm256_loadu_ps(a + 8);  // (c0 c1 | c2 c3), (c4 c5 | c6 c7)
      const __m256 A = _mm256_permute2f128_ps(L0, L1, 0x20), B = _mm256_permute2f128_ps(L0, L1, 0x31);
      _mm256_storeu_ps(x, _mm256_shuffle_ps(A, B, _MM_SHUFFLE(2, 0, 2, 0)));
      _mm256_storeu_ps(x + kL, _mm256_shuffle_ps(A, B, _MM_SHUFFLE(3, 1, 3, 1)));
#else
      const __m128 A = _mm_loadu_ps(a), B = _mm_loadu_ps(a + 4);
      _mm_storeu_ps(x, _mm_shuffle_ps(A, B, _MM_SHUFFLE(2, 0, 2, 0)));
      _mm_storeu_ps(x + kL, _mm_shuffle_ps(A, B, _MM_SHUFFLE(3, 1, 3, 1)));
#endif
    }
  }
  static void scatter(const T* y, int32_t f, Cplx<T>* const* d) {
    const auto at = [&](int m, int32_t k) { return &d[m][k].re; };
    if constexpr (std::is_same_v<T, double>) {
#if defined(__AVX__)
      // Two points at a time: (c0 | c2) and (c1 | c3) of each, the 128-bit halves exchanged across them.
      for (int32_t k = 0; k < f; k += 2, y += 4 * kL) {
        const __m256d l0 = _mm256_unpacklo_pd(_mm256_loadu_pd(y), _mm256_loadu_pd(y + kL));
        const __m256d h0 = _mm256_unpackhi_pd(_mm256_loadu_pd(y), _mm256_loadu_pd(y + kL));
        const __m256d l1 = _mm256_unpacklo_pd(_mm256_loadu_pd(y + 2 * kL), _mm256_loadu_pd(y + 3 * kL));
        const __m256d h1 = _mm256_unpackhi_pd(_mm256_loadu_pd(y + 2 * kL), _mm256_loadu_pd(y + 3 * kL));
        _mm256_storeu_pd(at(0, k), _mm256_permute2f128_pd(l0, l1, 0x20));
        _mm256_storeu_pd(at(1, k), _mm256_permute2f128_pd(h0, h1, 0x20));
        _mm256_storeu_pd(at(2, k), _mm256_permute2f128_pd(l0, l1, 0x31));
        _mm256_storeu_pd(at(3, k), _mm256_permute2f128_pd(h0, h1, 0x31));
      }
#else
      for (int32_t k = 0; k < f; ++k, y += 2 * kL) {
        const __m128d re = _mm_loadu_pd(y), im = _mm_loadu_pd(y + kL);
        _mm_storeu_pd(at(0, k), _mm_unpacklo_pd(re, im)), _mm_storeu_pd(at(1, k), _mm_unpackhi_pd(re, im));
      }
#endif
    } else {
#if defined(__AVX__)
      // Four points at a time: the (re, im) unpacks give the 64-bit complex values (c0 c1 | c4 c5) and
      // (c2 c3 | c6 c7) of each point, a 4 x 4 transpose of 64-bit units each module's four results.
      for (int32_t k = 0; k < f; k += 4, y += 8 * kL) {
        __m256d lo[4], hi[4];
        for (int i = 0; i < 4; ++i) {
          const __m256 re = _mm256_loadu_ps(y + 2 * kL * i), im = _mm256_loadu_ps(y + 2 * kL * i + kL);
          lo[i] = _mm256_castps_pd(_mm256_unpacklo_ps(re, im));
          hi[i] = _mm256_castps_pd(_mm256_unpackhi_ps(re, im));
        }
        const auto put = [&](const __m256d* v, int la, int lb) {
          const __m256d e0 = _mm256_unpacklo_pd(v[0], v[1]), e1 = _mm256_unpacklo_pd(v[2], v[3]);
          const __m256d o0 = _mm256_unpackhi_pd(v[0], v[1]), o1 = _mm256_unpackhi_pd(v[2], v[3]);
          _mm256_storeu_pd(reinterpret_cast<double*>(at(la, k)), _mm256_permute2f128_pd(e0, e1, 0x20));
          _mm256_storeu_pd(reinterpret_cast<double*>(at(la + 4, k)), _mm256_permute2f128_pd(e0, e1, 0x31));
          _mm256_storeu_pd(reinterpret_cast<double*>(at(lb, k)), _mm256_permute2f128_pd(o0, o1, 0x20));
          _mm256_storeu_pd(reinterpret_cast<double*>(at(lb + 4, k)), _mm256_permute2f128_pd(o0, o1, 0x31));
        };
        put(lo, 0, 1), put(hi, 2, 3);
      }
#else
      for (int32_t k = 0; k < f; k += 2, y += 4 * kL) {
        __m128d lo[2], hi[2];
        for (int i = 0; i < 2; ++i) {
          const __m128 re = _mm_loadu_ps(y + 2 * kL * i), im = _mm_loadu_ps(y + 2 * kL * i + kL);
          lo[i] = _mm_castps_pd(_mm_unpacklo_ps(re, im)), hi[i] = _mm_castps_pd(_mm_unpackhi_ps(re, im));
        }
        _mm_storeu_pd(reinterpret_cast<double*>(at(0, k)), _mm_unpacklo_pd(lo[0], lo[1]));
        _mm_storeu_pd(reinterpret_cast<double*>(at(1, k)), _mm_unpackhi_pd(lo[0], lo[1]));
        _mm_storeu_pd(reinterpret_cast<double*>(at(2, k)), _mm_unpacklo_pd(hi[0], hi[1]));
        _mm_storeu_pd(reinterpret_cast<double*>(at(3, k)), _mm_unpackhi_pd(hi[0], hi[1]));
      }
#endif
    }
  }
};

// The innermost modules in the order of their input offsets o = 0 .. G-1, so that consecutive modules
// read consecutive inputs o + j G (j < f); module o's results go to g f, g the mixed-radix digit reversal
// of o over the stage factors. o = sum d_k groups_k has its lowest digit at stage 0, g = sum d_k step_k
// with step_k = f_(k+1) ... f_last. Which order the modules run in does not change any result.
struct ModuleWalk {
  int32_t digit[kMaxStages];
  int64_t step[kMaxStages];
  int64_t g;
  const DftStage* st;
  int32_t last;
  ModuleWalk(const DftStage* s, int32_t lastStage) : g(0), st(s), last(lastStage) {
    int64_t p = 1;
    for (int32_t k = last; k >= 0; --k) digit[k] = 0, step[k] = p, p *= st[k].factor;
  }
  void next() {
    for (int32_t k = 0; k <= last; ++k) {
      g += step[k];
      if (++digit[k] < st[k].factor) return;
      digit[k] = 0;
      g -= int64_t{st[k].factor} * step[k];
    }
  }
};

// Modules f = F of kW at a time, one per lane pair; returns the first module left to the scalar body.
// When there are kW modules or more, a last register takes the last kW of them, the first few a second
// time: a module reads src only and writes its own results, so running it again stores the same values.
// F = 0: an odd f above 16 (f, roots) through oddDftV.
template <class T, In I, bool Inv, int F>
int32_t innerModulesV(Src<T> src, int32_t n, int32_t G, Cplx<T>* w, ModuleWalk& walk, int32_t f = F,
                      const Cplx<T>* roots = nullptr) {
  using C = ColVec<T>;
  constexpr int kW = C::kW;
  Cplx<T>* d[kW];
  const auto run = [&](int32_t first) {
    const auto at = [&](int j) {
      if constexpr (I == In::kC) {
        return C::ld(reinterpret_cast<const Cplx<T>*>(src.a) + first + int64_t{j} * G);
      } else {
        // Built in registers: parts stored one at a time and read back as a whole register cannot be
        // forwarded and stall.
        typename C::V e{};
        for (int i = 0; i < kW; ++i) {
          const Cplx<T> x = load<T, I>(src, n, first + i + int64_t{j} * G);
          e[2 * i] = x.re, e[2 * i + 1] = x.im;
        }
        return e;
      }
    };
    typename C::V v[F ? F : kMaxFactor], r[F ? F : kMaxFactor];
    const int32_t len = F ? F : f;  // a constant for the fixed radices
    v[0] = at(0);
    for (int j = 1; j < len; ++j) v[j] = at(j);
    if constexpr (F == 0) oddDftV<T, Inv>(f, v, r, roots);
    else pointDftV<T, Inv, F>(v, r);
    for (int k = 0; k < len; ++k) C::stLanes(r[k], d, k);
  };
  int32_t o = 0;
  for (; o + kW <= G; o += kW) {
    for (int i = 0; i < kW; ++i) d[i] = w + walk.g * f, walk.next();
    run(o);
  }
  if (o < G && G >= kW) {
    const int32_t rem = G - o;
    for (int i = 0; i < kW - rem; ++i) d[i] = d[i + rem];
    for (int i = kW - rem; i < kW; ++i) d[i] = w + walk.g * f, walk.next();
    run(G - kW);
    o = G;
  }
  return o;
}

}  // namespace

template <class T, In I, Out O, bool Inv>
void dftPrimeFact(const DftSpec<T>* h, Src<T> src, Dst<T> dst, int32_t n, void* work) {
  const DftStage* st = h->stages;
  const int32_t last = h->lastStage;
  const DftStage& inner = st[last + 1];
  Cplx<T>* w = static_cast<Cplx<T>*>(work);
  Cplx<T> a[kMaxFactor];

  // Innermost modules.
  {
    const int32_t f = inner.factor, G = n / f;
    const Cplx<T>* roots = inner.rootTable ? h->template at<Cplx<T>>(inner.rootTable) : nullptr;
    ModuleWalk walk(st, last);
    int32_t o = 0;
    if (f == 8 || f == 16) {
      // One module per lane of the lane kernels, kLanes at a time.
      constexpr int kL = fft::kLanes<T>;
      T x[16 * 2 * kL], y[16 * 2 * kL];
      Cplx<T>* d[kL];
      const auto run = [&](int32_t first) {
        for (int32_t j = 0; j < f; ++j) {
          if constexpr (I == In::kC) {
            LaneMove<T>::gather(reinterpret_cast<const Cplx<T>*>(src.a) + first + int64_t{j} * G, x + 2 * kL * j);
          } else {
            for (int l = 0; l < kL; ++l) {
              const Cplx<T> v = load<T, I>(src, n, first + l + int64_t{j} * G);
              x[2 * kL * j + l] = v.re, x[2 * kL * j + kL + l] = v.im;
            }
          }
        }
        if (f == 8) fft::cLanes<T, 3, Inv>(x, y);
        else fft::cLanes<T, 4, Inv>(x, y);
        LaneMove<T>::scatter(y, f, d);
      };
      for (; o + kL <= G; o += kL) {
        for (int l = 0; l < kL; ++l) d[l] = w + walk.g * f, walk.next();
        run(o);
      }
      // The last kL modules, the first few again (see innerModulesV).
      if (o < G && G >= kL) {
        const int32_t rem = G - o;
        for (int l = 0; l < kL - rem; ++l) d[l] = d[l + rem];
        for (int l = kL - rem; l < kL; ++l) d[l] = w + walk.g * f, walk.next();
        run(G - kL);
        o = G;
      }
    } else {
      switch (f) {
        case 2: o = innerModulesV<T, I, Inv, 2>(src, n, G, w, walk); break;
        case 3: o = innerModulesV<T, I, Inv, 3>(src, n, G, w, walk); break;
        case 4: o = innerModulesV<T, I, Inv, 4>(src, n, G, w, walk); break;
        case 5: o = innerModulesV<T, I, Inv, 5>(src, n, G, w, walk); break;
        case 6: o = innerModulesV<T, I, Inv, 6>(src, n, G, w, walk); break;
        case 7: o = innerModulesV<T, I, Inv, 7>(src, n, G, w, walk); break;
        case 11: o = innerModulesV<T, I, Inv, 11>(src, n, G, w, walk); break;
        case 13: o = innerModulesV<T, I, Inv, 13>(src, n, G, w, walk); break;
        default:
          if (f > 16 && (f & 1)) o = innerModulesV<T, I, Inv, 0>(src, n, G, w, walk, f, roots);
          break;
      }
    }
    for (; o < G; ++o) {
      for (int32_t j = 0; j < f; ++j) a[j] = load<T, I>(src, n, o + int64_t{j} * G);
      pointDft<T, Inv>(f, a, w + walk.g * f, 1, roots);
      walk.next();
    }
  }
  if (last < 0) {
    storeAll<T, O>(dst, n, w);
    return;
  }
  // Blocks of at most 16 KiB (in the first-level data cache) and 256 KiB (in the second): the deepest
  // stage whose groups fit each, above stage 0 and above the cut before it.
  int32_t cuts[2], levels = 0;
  for (const int64_t bytes : {int64_t{16} << 10, int64_t{256} << 10}) {
    if (int64_t{n} * int64_t{sizeof(Cplx<T>)} <= bytes) break;
    int32_t c = -1;
    for (int32_t k = last; k >= 1; --k)
      if (int64_t{n} / st[k].groups * int64_t{sizeof(Cplx<T>)} <= bytes) c = k;
    if (c >= 1 && (levels == 0 || c < cuts[levels - 1])) cuts[levels++] = c;
  }
  // Stage 0 runs on its own so that it can write interleaved results straight to dst (src has been read
  // whole by the innermost modules, so dst may be src).
  if (levels == 0) {
    for (int32_t k = last; k >= 1; --k) runStage<T, Inv>(h, k, w, w, st[k].groups);
  } else {
    // Stages last .. 1 on every group of stage 1 (groups_1 = f_0 of them), in blocks.
    const int64_t L1 = int64_t{st[1].factor} * st[1].subLen;
    for (int32_t b = 0; b < st[1].groups; ++b) blockStages<T, Inv>(h, w + b * L1, 1, cuts, levels);
  }
  if constexpr (O == Out::kC) {
    runStage<T, Inv>(h, 0, w, reinterpret_cast<Cplx<T>*>(dst.a), 1);
  } else {
    runStage<T, Inv>(h, 0, w, w, 1);
    storeAll<T, O>(dst, n, w);
  }
}

#define WYQ_DFT_PFA(T, I, O)                                                                     \
  template void dftPrimeFact<T, I, O, false>(const DftSpec<T>*, Src<T>, Dst<T>, int32_t, void*); \
  template void dftPrimeFact<T, I, O, true>(const DftSpec<T>*, Src<T>, Dst<T>, int32_t, void*);
WYQ_DFT_PFA(float, In::kC, Out::kC)
WYQ_DFT_PFA(float, In::kSplit, Out::kSplit)
WYQ_DFT_PFA(float, In::kReal, Out::kPerm)
WYQ_DFT_PFA(float, In::kPerm, Out::kRealPart)
WYQ_DFT_PFA(double, In::kC, Out::kC)
WYQ_DFT_PFA(double, In::kSplit, Out::kSplit)
WYQ_DFT_PFA(double, In::kReal, Out::kPerm)
WYQ_DFT_PFA(double, In::kPerm, Out::kRealPart)
#undef WYQ_DFT_PFA

}  // namespace dft
WYQ_NS_END
