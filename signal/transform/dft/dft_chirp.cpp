// Chirp-z DFT: the n-point DFT as a circular convolution of length M >= 2n - 1 on a nested complex spec of
// an easy length, and the recombination of even real lengths.
//
// chirp[j] = e^(-pi i j^2/n) from a base table of length 2n; the filter h[j] = conj chirp[j] (and its mirror
// at M - j) is stored transformed and divided by M, so a run is: multiply by the chirp, forward M-point DFT,
// multiply by the filter, unnormalised inverse, multiply by the chirp. The inverse direction is the forward
// one with the outputs 1 .. n-1 reversed. Everything is read before dst is written.
#include "signal/arith/mul.h"
#include "signal/transform/dft/dft_access.h"

WYQ_NS_BEGIN
namespace dft {

namespace {

// Powers of two times 1, 9/8, 5/4, 3/2 and 25/16: each served by the radix 2 .. 5 plan or the inner FFT.
constexpr int32_t kConvLen[] = {128,  144,  160,  192,  200,  256,  288,  320,  384,  400,  512,
                                576,  640,  768,  800,  1024, 1152, 1280, 1536, 1600, 2048, 2304,
                                2560, 3072, 3200, 4096, 4608, 5120, 6144, 6400, 8192};

// The complex products are formed here without fused multiply-adds, so that every build gives the same
// bits (the library's complex multiply fuses in the AVX2 builds).
template <class T>
inline void mulI(const Cplx<T>* a, Cplx<T>* b, int32_t n) {
  mulRun(b, a, b, n);
}
inline void scaleBy(double s, Cplx<double>* p, int32_t n) { ownsMulC_64f_I(s, &p->re, 2 * n); }
inline void scaleBy(float s, Cplx<float>* p, int32_t n) { ownsMulC_32f_I(s, &p->re, 2 * n); }

template <class T>
Wyq8u* nestedWork(const DftSpec<T>* c, Wyq8u* at) {
  return c->workSize > 0 ? alignUp64(at) : nullptr;
}

// w <- (the forward M-point DFT of w) times filt. Where the nested spec runs the radix-4 FFT (a power of
// two up to its range; the spec is unscaled), the product is taken in the FFT's last pass: the same
// products and differences as the separate pass, one pass over the array fewer.
template <class T>
StatusCode forwardTimes(const DftSpec<T>* c, Cplx<T>* w, const Cplx<T>* filt, int32_t M, Wyq8u* nw) {
  if (c->useFft) {
    const auto* f = c->template at<fft::FftHeader<T>>(c->fftSpec);
    if (nw && f->order > fft::kShortMaxOrder && f->order <= fft::kRadix4MaxOrder<T> && !f->scaleFwd) {
      T* p = reinterpret_cast<T*>(w);
      fft::radix4NormTimes<T>(p, p, M, f->twdTab, f->bitRevTab, reinterpret_cast<T*>(nw),
                              reinterpret_cast<const T*>(filt));
      return StatusOk;
    }
  }
  const StatusCode st = complexTransform<T, false>(c, w, w, nw);
  if (st == StatusOk) mulI(filt, w, M);
  return st;
}

}  // namespace

int32_t convLength(int32_t n) {
  const int64_t c = 2 * int64_t{n} - 1;
  if (c <= 128) return 128;
  if (c <= 8192) {
    for (int32_t m : kConvLen)
      if (m >= c) return m;
  }
  int64_t m = 8192;
  while (m < c) m *= 2;
  return static_cast<int32_t>(m);
}

template <class T>
StatusCode convSizes(int32_t n, int32_t b, int64_t* specBytes, int64_t* initBytes, int64_t* workBytes,
                     int64_t* headerWork) {
  constexpr int64_t e = 2 * sizeof(T);
  const int32_t M = convLength(n);
  *specBytes = r64(e * n) + r64(e * M);
  *initBytes = n == b ? r64(2 * int64_t{n}) : 0;
  *workBytes = 0;
  int32_t sM, iM, bM;
  const StatusCode st = dftGetSize<T>(false, M, FftNoScale, 0, &sM, &iM, &bM);
  if (st != StatusOk) return st;
  *specBytes += r64(sM);
  *initBytes += r64(iM);
  const int64_t w = r64(bM);
  const int64_t W = w + e * M + 64;
  *headerWork = W;
  *workBytes = w + r64(W);
  *initBytes += r64(W);
  return StatusOk;
}

template <class T>
StatusCode initConv(DftSpec<T>* h, int32_t n, const Cplx<T>* base, int32_t b, Wyq8u* specCursor,
                    Wyq8u* initCursor) {
  const int32_t M = convLength(n);
  h->convLen = M;
  Cplx<T>* chirp = reinterpret_cast<Cplx<T>*>(alignUp64(specCursor));
  Cplx<T>* filt = reinterpret_cast<Cplx<T>*>(alignUp64(reinterpret_cast<Wyq8u*>(chirp + n)));
  Wyq8u* nested = alignUp64(reinterpret_cast<Wyq8u*>(filt + M));
  h->chirpTable = h->offsetOf(chirp);
  h->chirpFilter = h->offsetOf(filt);
  if (n == b) {
    Cplx<T>* b2 = reinterpret_cast<Cplx<T>*>(alignUp64(initCursor));
    initCursor = reinterpret_cast<Wyq8u*>(initBaseTable<T>(2 * n, b2));
    base = b2;
  }
  const int64_t twoN = 2 * int64_t{n};
  int64_t t = 0;
  for (int32_t j = 0; j < n; ++j) {
    chirp[j] = base[t];
    t += 2 * int64_t{j} + 1;
    while (t >= twoN) t -= twoN;
  }
  for (int32_t j = 0; j < n; ++j) filt[j] = Cplx<T>{chirp[j].re, -chirp[j].im};
  for (int32_t j = n; j < M; ++j) filt[j] = Cplx<T>{T(0), T(0)};
  for (int32_t j = 1; j < n; ++j) filt[M - j] = filt[j];
  h->convSpec = h->offsetOf(nested);
  const int32_t tag = sizeof(T) == 8 ? TagDFT_C_64fc : TagDFT_C_32fc;
  initCursor = alignUp64(initCursor);
  StatusCode st = dftInit<T>(false, tag, M, FftNoScale, 0, nested, initCursor);
  if (st != StatusOk) return st;
  const DftSpec<T>* c = reinterpret_cast<const DftSpec<T>*>(nested);
  st = complexTransform<T, false>(c, filt, filt, nestedWork(c, initCursor));
  if (st != StatusOk) return st;
  scaleBy(sizeof(T) == 8 ? static_cast<T>(1.0 / M) : static_cast<T>(1.0f / static_cast<float>(M)), filt, M);
  h->workSize = static_cast<int32_t>(2 * sizeof(T) * int64_t{M} + c->workSize + 64);
  return StatusOk;
}

template <class T, In I, Out O, bool Inv>
StatusCode dftConv(const DftSpec<T>* h, Src<T> src, Dst<T> dst, int32_t n, void* work) {
  const int32_t M = h->convLen;
  const Cplx<T>* chirp = h->template at<Cplx<T>>(h->chirpTable);
  const Cplx<T>* filt = h->template at<Cplx<T>>(h->chirpFilter);
  const DftSpec<T>* c = h->template at<DftSpec<T>>(h->convSpec);
  Cplx<T>* w = static_cast<Cplx<T>*>(work);
  Wyq8u* nw = nestedWork(c, reinterpret_cast<Wyq8u*>(w + M));
  if constexpr (I == In::kC) mulRun(reinterpret_cast<const Cplx<T>*>(src.a), chirp, w, n);
  else
    for (int32_t j = 0; j < n; ++j) w[j] = twiddle<false>(load<T, I>(src, n, j), chirp[j]);
  for (int32_t j = n; j < M; ++j) w[j] = Cplx<T>{T(0), T(0)};
  StatusCode st = forwardTimes(c, w, filt, M, nw);
  if (st != StatusOk) return st;
  st = complexTransform<T, true>(c, w, w, nw);
  if (st != StatusOk) return st;
  if constexpr (O == Out::kC && !Inv) {
    mulRun(w, chirp, reinterpret_cast<Cplx<T>*>(dst.a), n);
    return StatusOk;
  }
  mulRun(w, chirp, w, n);
  if (Inv) {
    for (int32_t k = 1, j = n - 1; k < j; ++k, --j) {
      const Cplx<T> t = w[k];
      w[k] = w[j], w[j] = t;
    }
  }
  storeAll<T, O>(dst, n, w);
  return StatusOk;
}

// ---- even real lengths --------------------------------------------------------------------------------

namespace {
template <class T>
inline void recEntry(const T* t, int32_t k, T* t0, T* t1) {
  if (sizeof(T) == 8) {
    const int32_t b = (k - 1) / 2, o = (k - 1) % 2;
    *t0 = t[4 * b + o], *t1 = t[4 * b + 2 + o];
  } else {
    *t0 = t[2 * (k - 1)], *t1 = t[2 * (k - 1) + 1];
  }
}

// The recombinations a register of values k .. k + kW - 1 at a time, against their mirrors n - k - kW + 1
// .. n - k read as one register with the values' order reversed. Each lane pair does the scalar body's
// IEEE operations (a sum with a negated term is the difference), so the finite results do not depend on
// where the vector loop stops. The two blocks are disjoint while 2 (k + kW - 1) < n.
template <class T>
struct RecVec {
  using C = ColVec<T>;
  using V = typename C::V;
  static constexpr int kW = C::kW;
  static V rev(V v) {
    if constexpr (sizeof(V) == 32 && std::is_same_v<T, float>) {
      const __m256 x = simd::nat(v);
      return simd::fromNat<V>(_mm256_permute_ps(_mm256_permute2f128_ps(x, x, 1), 0x4E));
    } else if constexpr (sizeof(V) == 32) {
      const __m256d x = simd::nat(v);
      return simd::fromNat<V>(_mm256_permute2f128_pd(x, x, 1));
    } else if constexpr (std::is_same_v<T, float>) {
      const __m128 x = simd::nat(v);
      return simd::fromNat<V>(_mm_shuffle_ps(x, x, 0x4E));
    } else {
      return v;
    }
  }
  // t0 of values k .. k + kW - 1 in both lanes of each pair (e), t1 likewise (o).
  static void table(const T* t, int32_t k, V* e, V* o) {
    if constexpr (std::is_same_v<T, float>) {
      const V v = C::ld(reinterpret_cast<const Cplx<T>*>(t + 2 * (k - 1)));
      *e = simd::dupEven(v), *o = simd::dupOdd(v);
    } else if constexpr (sizeof(V) == 32) {
      // k is odd here (the loop starts at 1 and steps by kW = 2), so values k and k + 1 are one block of
      // the table: t0 of both at 2 (k - 1), t1 of both two doubles on.
      const __m256d t0 = _mm256_broadcast_pd(reinterpret_cast<const __m128d*>(t + 2 * (k - 1)));
      const __m256d t1 = _mm256_broadcast_pd(reinterpret_cast<const __m128d*>(t + 2 * (k - 1) + 2));
      *e = simd::fromNat<V>(_mm256_permute_pd(t0, 0xC)), *o = simd::fromNat<V>(_mm256_permute_pd(t1, 0xC));
    } else {
      for (int i = 0; i < kW; ++i) {
        T t0, t1;
        recEntry(t, k + i, &t0, &t1);
        (*e)[2 * i] = (*e)[2 * i + 1] = t0;
        (*o)[2 * i] = (*o)[2 * i + 1] = t1;
      }
    }
  }
  // Forward, in place on z (complex view of x); returns the first k left to the scalar loop.
  static int32_t fwd(Cplx<T>* z, int32_t n, const T* t) {
    const V sr = C::template signMask<false>(), si = C::template signMask<true>();
    int32_t k = 1;
#if WYQ_DFT_QUAD_MODULES
    // (The loop below two values a pass, each lane its operations: the same results.)
    if constexpr (std::is_same_v<T, double>) k = pfa::recombinePairsFwd(reinterpret_cast<T*>(z), n, t);
#endif
    for (; 2 * (k + kW - 1) < n; k += kW) {
      Cplx<T>* zj = z + (n - k - kW + 1);
      const V A = C::ld(z + k), B = rev(C::ld(zj));  // (a, b), (c, d)
      V te, to;
      table(t, k, &te, &to);
      const V m = simd::addSub(A, B);                 // (a - c, b + d)
      const V y1 = simd::unfused(simd::swapPairs(m) * te), y2 = simd::unfused(m * to);
      const V w = y2 + simd::bitXor(y1, si);          // (U, V)
      C::st(z + k, w + simd::bitXor(B, si));          // (c + U, V - d)
      C::st(zj, rev(simd::bitXor(A, si) + simd::bitXor(w, sr)));  // (a - U, V - b)
    }
    return k;
  }
  // Inverse, src to dst (dst may be src); returns the first k left to the scalar loop.
  static int32_t inv(const Cplx<T>* s, Cplx<T>* d, int32_t n, const T* t) {
    const V sr = C::template signMask<false>(), si = C::template signMask<true>();
    int32_t k = 1;
    for (; 2 * (k + kW - 1) < n; k += kW) {
      const int32_t j = n - k - kW + 1;
      const V A = C::ld(s + k), B = rev(C::ld(s + j));  // (a, b), (c, d)
      V te, to;
      table(t, k, &te, &to);
      const V m = simd::addSub(A, B);                   // (a - c, b + d)
      const V p = A + simd::bitXor(B, si);              // (a + c, b - d)
      const V y1 = simd::unfused(m * to), y2 = simd::unfused(simd::swapPairs(m) * te);
      const V g = y1 + simd::bitXor(y2, sr);            // (Q, P)
      C::st(d + k, p + g);
      C::st(d + j, rev(simd::bitXor(p, si) + simd::bitXor(g, sr)));  // ((a + c) - Q, P - (b - d))
    }
    return k;
  }
};
}  // namespace

template <class T>
void fwdRecombine(T* x, int32_t n, const T* table) {
  const T p = x[0], q = x[1];
  x[0] = p + q, x[1] = p - q;
  for (int32_t k = RecVec<T>::fwd(reinterpret_cast<Cplx<T>*>(x), n, table); k < n - k; ++k) {
    T* zk = x + 2 * k;
    T* zj = x + 2 * (n - k);
    const T a = zk[0], b = zk[1], c = zj[0], d = zj[1];
    T t0, t1;
    recEntry(table, k, &t0, &t1);
    const T U = mulu(t0, b + d) + mulu(t1, a - c);
    const T V = mulu(t1, b + d) - mulu(t0, a - c);
    zk[0] = c + U, zk[1] = V - d;
    zj[0] = a - U, zj[1] = V - b;
  }
  if (n % 2 == 0) x[n + 1] = -x[n + 1];
}

template <class T>
void invRecombine(const T* src, T* dst, int32_t n, const T* table) {
  const T r0 = src[0], rh = src[1];
  dst[0] = r0 + rh, dst[1] = r0 - rh;
  if (n % 2 == 0) {
    const T re = src[n], im = src[n + 1];
    dst[n] = 2 * re, dst[n + 1] = (T(0) - im) * 2;
  }
  const int32_t k0 =
      RecVec<T>::inv(reinterpret_cast<const Cplx<T>*>(src), reinterpret_cast<Cplx<T>*>(dst), n, table);
  for (int32_t k = k0; k < n - k; ++k) {
    const T a = src[2 * k], b = src[2 * k + 1], c = src[2 * (n - k)], d = src[2 * (n - k) + 1];
    T t0, t1;
    recEntry(table, k, &t0, &t1);
    const T P = mulu(t1, b + d) + mulu(t0, a - c);
    const T Q = mulu(t1, a - c) - mulu(t0, b + d);
    dst[2 * k] = (a + c) + Q, dst[2 * k + 1] = (b - d) + P;
    dst[2 * (n - k)] = (a + c) - Q, dst[2 * (n - k) + 1] = P - (b - d);
  }
}

#define WYQ_DFT_CONV_RUN(T, I, O)                                                                          \
  template StatusCode dftConv<T, I, O, false>(const DftSpec<T>*, Src<T>, Dst<T>, int32_t, void*);          \
  template StatusCode dftConv<T, I, O, true>(const DftSpec<T>*, Src<T>, Dst<T>, int32_t, void*);
#define WYQ_DFT_CONV(T)                                                                                    \
  template StatusCode convSizes<T>(int32_t, int32_t, int64_t*, int64_t*, int64_t*, int64_t*);               \
  template StatusCode initConv<T>(DftSpec<T>*, int32_t, const Cplx<T>*, int32_t, Wyq8u*, Wyq8u*);          \
  template void fwdRecombine<T>(T*, int32_t, const T*);                                                    \
  template void invRecombine<T>(const T*, T*, int32_t, const T*);                                          \
  WYQ_DFT_CONV_RUN(T, In::kC, Out::kC)                                                                     \
  WYQ_DFT_CONV_RUN(T, In::kSplit, Out::kSplit)                                                             \
  WYQ_DFT_CONV_RUN(T, In::kReal, Out::kPerm)                                                               \
  WYQ_DFT_CONV_RUN(T, In::kPerm, Out::kRealPart)
WYQ_DFT_CONV(float)
WYQ_DFT_CONV(double)
#undef WYQ_DFT_CONV
#undef WYQ_DFT_CONV_RUN

}  // namespace dft
WYQ_NS_END
