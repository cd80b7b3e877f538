// The DCT's FFT plan (powers of two from 16 up) and chirp-convolution plan (the longer other lengths).
//
// FFT plan: v[n] = x[2n], v[N-1-n] = x[2n+1] turns the DCT-II into Re(e^(-i pi k/2N) V[k]) with V the
// N-point real DFT of v, taken in the Perm layout; the inverse undoes both steps in reverse order.
// Chirp plan: the N-point (odd N: zero-padded 2N-point) real DFT that the same identity needs is formed
// from an M-point complex DFT of the samples taken in pairs, and that DFT as a circular convolution with
// the conjugate chirp through two L-point complex FFTs (Bluestein).
#include <string.h>

#include <type_traits>

#include "signal/arith/mul_float_rows.h"
#include "signal/math/scalar_math.h"
#include "signal/transform/fft/fft.h"
#include "signal/transform/dct/dct.h"

WYQ_DECLARE_ENTRY(wyqsFFTGetSize_R_32f)
WYQ_DECLARE_ENTRY(wyqsFFTGetSize_R_64f)
WYQ_DECLARE_ENTRY(wyqsFFTGetSize_C_32fc)
WYQ_DECLARE_ENTRY(wyqsFFTGetSize_C_64fc)
WYQ_DECLARE_ENTRY(wyqsFFTInit_R_32f)
WYQ_DECLARE_ENTRY(wyqsFFTInit_R_64f)
WYQ_DECLARE_ENTRY(wyqsFFTInit_C_32fc)
WYQ_DECLARE_ENTRY(wyqsFFTInit_C_64fc)
WYQ_DECLARE_ENTRY(wyqsFFTFwd_RToPerm_32f_I)
WYQ_DECLARE_ENTRY(wyqsFFTFwd_RToPerm_64f_I)
WYQ_DECLARE_ENTRY(wyqsFFTInv_PermToR_32f_I)
WYQ_DECLARE_ENTRY(wyqsFFTInv_PermToR_64f_I)
WYQ_DECLARE_ENTRY(wyqsFFTFwd_CToC_32fc_I)
WYQ_DECLARE_ENTRY(wyqsFFTFwd_CToC_64fc_I)
WYQ_DECLARE_ENTRY(wyqsFFTInv_CToC_32fc_I)
WYQ_DECLARE_ENTRY(wyqsFFTInv_CToC_64fc_I)

WYQ_NS_BEGIN
namespace dct {
namespace {

template <class T>
struct Fft;
#define WYQ_DCT_FFT(T, t)                                                                                    \
  template <>                                                                                              \
  struct Fft<T> {                                                                                          \
    using Cx = Wyq##t##c;                                                                                  \
    static StatusCode sizeR(int order, int32_t* s, int32_t* i, int32_t* w) {                               \
      return WYQ_FN(wyqsFFTGetSize_R_##t)(order, FftNoScale, HintNone, s, i, w);                           \
    }                                                                                                      \
    static StatusCode sizeC(int order, int32_t* s, int32_t* i, int32_t* w) {                               \
      return WYQ_FN(wyqsFFTGetSize_C_##t##c)(order, FftNoScale, HintNone, s, i, w);                        \
    }                                                                                                      \
    static StatusCode initR(void** spec, int order, Wyq8u* mem, Wyq8u* buf) {                              \
      return WYQ_FN(wyqsFFTInit_R_##t)(reinterpret_cast<FFTSpec_R_##t**>(spec), order, FftNoScale,         \
                                       HintNone, mem, buf);                                                \
    }                                                                                                      \
    static StatusCode initC(void** spec, int order, Wyq8u* mem, Wyq8u* buf) {                              \
      return WYQ_FN(wyqsFFTInit_C_##t##c)(reinterpret_cast<FFTSpec_C_##t##c**>(spec), order, FftNoScale,   \
                                          HintNone, mem, buf);                                             \
    }                                                                                                      \
    static StatusCode fwdR(T* v, const void* spec, Wyq8u* w) {                                             \
      return WYQ_FN(wyqsFFTFwd_RToPerm_##t##_I)(v, static_cast<const FFTSpec_R_##t*>(spec), w);            \
    }                                                                                                      \
    static StatusCode invR(T* v, const void* spec, Wyq8u* w) {                                             \
      return WYQ_FN(wyqsFFTInv_PermToR_##t##_I)(v, static_cast<const FFTSpec_R_##t*>(spec), w);            \
    }                                                                                                      \
    static StatusCode fwdC(T* v, const void* spec, Wyq8u* w) {                                             \
      return WYQ_FN(wyqsFFTFwd_CToC_##t##c_I)(reinterpret_cast<Cx*>(v),                                    \
                                              static_cast<const FFTSpec_C_##t##c*>(spec), w);              \
    }                                                                                                      \
    static StatusCode invC(T* v, const void* spec, Wyq8u* w) {                                             \
      return WYQ_FN(wyqsFFTInv_CToC_##t##c_I)(reinterpret_cast<Cx*>(v),                                    \
                                              static_cast<const FFTSpec_C_##t##c*>(spec), w);              \
    }                                                                                                      \
  };
WYQ_DCT_FFT(Wyq32f, 32f)
WYQ_DCT_FFT(Wyq64f, 64f)
#undef WYQ_DCT_FFT

// srcDst[k] *= src[k], complex, k < n, each product rounded before the sum (never fused): the exported
// complex multiplication fuses them where the build has FMA, which would make the chirp plan's results
// depend on the build. For the same reason the chirp plan's recombination and twiddle stages pass their
// products through simd::unfused (the vectoriser pairs them into fused multiply-add-subtracts otherwise);
// the FFTs agree to the bit across builds.
template <class T>
void mulUnfused(const T* src, T* srcDst, int64_t n) {
  cmul::row<cmul::Mode::Plain, false>(src, srcDst, srcDst, static_cast<size_t>(n));
}

int log2Of(int64_t p) {
  int o = 0;
  while ((int64_t{1} << o) < p) ++o;
  return o;
}

// M and L of the chirp plan for n.
void convLengths(int32_t n, int64_t* m, int64_t* l) {
  *m = (n & 1) ? n : n / 2;
  int64_t p = 1;
  while (p < 2 * *m - 1) p *= 2;
  *l = p;
}

}  // namespace

template <class T>
StatusCode sizeFftPlan(int32_t n, PlanSizes* s) {
  int32_t S = 0, I = 0, W = 0;
  const StatusCode st = Fft<T>::sizeR(log2Of(n), &S, &I, &W);
  if (st != StatusOk) return st;
  const int64_t e = sizeof(T);
  s->spec = S + n * e;
  s->init = I;
  s->work = W + n * e;
  return StatusOk;
}

template <class T>
StatusCode sizeConvPlan(int32_t n, PlanSizes* s) {
  int64_t m, l;
  convLengths(n, &m, &l);
  int32_t S = 0, I = 0, W = 0;
  const StatusCode st = Fft<T>::sizeC(log2Of(l), &S, &I, &W);
  if (st != StatusOk) return st;
  const int64_t e = sizeof(T);
  s->spec = S + (l + 3 * m) * 2 * e;
  s->init = I > W ? I : W;
  s->work = W + l * 2 * e;
  return StatusOk;
}

template <class T>
StatusCode initFftPlan(DctHeader<T>* h, bool inverse, Wyq8u* initBuf) {
  const int32_t n = h->len;
  Wyq8u* base = reinterpret_cast<Wyq8u*>(h);
  T* t = reinterpret_cast<T*>(base + kTableOffset);
  const double sc = wyqsSqrtOne(2.0) / wyqsSqrtOne(static_cast<double>(n)) * (inverse ? 0.5 : 1.0);
  t[0] = static_cast<T>(1.0 / wyqsSqrtOne(static_cast<double>(n)));
  t[1] = 0;
  for (int32_t k = 1; k < n / 2; ++k) {
    double c, si;
    cisPi(k, 2 * int64_t{n}, &c, &si);
    t[2 * k] = static_cast<T>(-sc * c);
    t[2 * k + 1] = static_cast<T>(sc * si);
  }
  h->dctTwdTab = t;
  void* spec = nullptr;
  const StatusCode st = Fft<T>::initR(&spec, log2Of(n), reinterpret_cast<Wyq8u*>(t + n), initBuf);
  if (st != StatusOk) return st;
  h->fftSpec = spec;
  int32_t S = 0, I = 0, W = 0;
  Fft<T>::sizeR(log2Of(n), &S, &I, &W);
  h->workSize = W + n * static_cast<int32_t>(sizeof(T));
  h->useFft = 1;
  return StatusOk;
}

template <class T>
StatusCode initConvPlan(DctHeader<T>* h, bool inverse, Wyq8u* initBuf) {
  const int32_t n = h->len;
  int64_t m, l;
  convLengths(n, &m, &l);
  Wyq8u* base = reinterpret_cast<Wyq8u*>(h);
  T* chirp = reinterpret_cast<T*>(base + kTableOffset);
  T* filter = chirp + 2 * m;
  T* recomb = filter + 2 * l;
  T* twd = recomb + 2 * m;
  Wyq8u* fftMem = reinterpret_cast<Wyq8u*>(twd + 2 * m);
  h->convLen = static_cast<int32_t>(l);
  h->chirpTab = chirp;
  h->filterTab = filter;
  h->recombTab = recomb;
  h->dctTwdTab = twd;
  void* spec = nullptr;
  const int order = log2Of(l);
  StatusCode st = Fft<T>::initC(&spec, order, fftMem, initBuf);
  if (st != StatusOk) return st;
  h->fftSpec = spec;

  // chirp[k] = e^(-i pi k^2 / M), k^2 mod 2M advanced as (k + 1)^2 = k^2 + 2k + 1.
  int64_t j = 0;
  for (int64_t k = 0; k < m; ++k) {
    double c, s;
    cisPi(j, m, &c, &s);
    chirp[2 * k] = static_cast<T>(c);
    chirp[2 * k + 1] = static_cast<T>(-s);
    j = (j + 2 * k + 1) % (2 * m);
  }
  // The conjugate chirp, symmetric about 0 on the circle of L points, transformed and divided by L.
  for (int64_t k = 0; k < 2 * l; ++k) filter[k] = 0;
  for (int64_t k = 0; k < m; ++k) {
    filter[2 * k] = chirp[2 * k];
    filter[2 * k + 1] = -chirp[2 * k + 1];
    if (k > 0) {
      filter[2 * (l - k)] = chirp[2 * k];
      filter[2 * (l - k) + 1] = -chirp[2 * k + 1];
    }
  }
  st = Fft<T>::fwdC(filter, spec, initBuf);
  if (st != StatusOk) return st;
  const T invL = static_cast<T>(1.0 / static_cast<double>(l));
  for (int64_t k = 0; k < 2 * l; ++k) filter[k] *= invL;

  for (int64_t k = 0; k < m; ++k) {
    double c, s;
    cisPi(k, m, &c, &s);
    if (inverse) {
      recomb[2 * k] = static_cast<T>(c);
      recomb[2 * k + 1] = static_cast<T>(-s);
    } else {
      recomb[2 * k] = static_cast<T>(0.5 * c);
      recomb[2 * k + 1] = static_cast<T>(0.5 - 0.5 * s);
    }
  }
  const double rn = wyqsSqrtOne(static_cast<double>(n));
  const double sc = wyqsSqrtOne(2.0) / rn * (inverse ? 0.5 : 1.0);
  twd[0] = static_cast<T>(1.0 / rn);
  twd[1] = 0;
  for (int64_t k = 1; k < m; ++k) {
    double c, s;
    cisPi(k, 2 * int64_t{n}, &c, &s);
    twd[2 * k] = static_cast<T>(sc * c);
    twd[2 * k + 1] = static_cast<T>(sc * s);
  }
  int32_t S = 0, I = 0, W = 0;
  Fft<T>::sizeC(order, &S, &I, &W);
  h->workSize = static_cast<int32_t>(l * 2 * static_cast<int64_t>(sizeof(T)) + W);
  h->useConv = 1;
  return StatusOk;
}

template <class T>
StatusCode fwdFft(const DctHeader<T>* h, const T* x, T* X, Wyq8u* work) {
  const int32_t n = h->len, half = n / 2;
  T* v = reinterpret_cast<T*>(work);
  for (int32_t i = 0; i < half; ++i) {
    v[i] = x[2 * i];
    v[n - 1 - i] = x[2 * i + 1];
  }
  const StatusCode st = Fft<T>::fwdR(v, h->fftSpec, work + n * sizeof(T));
  if (st != StatusOk) return st;
  const T* t = h->dctTwdTab;
  X[0] = v[0] * t[0];
  X[half] = v[1] * t[0];
  for (int32_t k = 1; k < half; ++k) {
    const T r = v[2 * k], im = v[2 * k + 1], tr = t[2 * k], ti = t[2 * k + 1];
    X[k] = im * ti - r * tr;
    X[n - k] = im * tr + r * ti;
  }
  return StatusOk;
}

template <class T>
StatusCode invFft(const DctHeader<T>* h, const T* X, T* x, Wyq8u* work) {
  const int32_t n = h->len, half = n / 2;
  T* v = reinterpret_cast<T*>(work);
  const T* t = h->dctTwdTab;
  v[0] = X[0] * t[0];
  v[1] = X[half] * t[0];
  for (int32_t k = 1; k < half; ++k) {
    const T tr = t[2 * k], ti = t[2 * k + 1];
    v[2 * k] = ti * X[n - k] - tr * X[k];
    v[2 * k + 1] = ti * X[k] + tr * X[n - k];
  }
  const StatusCode st = Fft<T>::invR(v, h->fftSpec, work + n * sizeof(T));
  if (st != StatusOk) return st;
  for (int32_t i = 0; i < half; ++i) {
    x[2 * i] = v[i];
    x[2 * i + 1] = v[n - 1 - i];
  }
  return StatusOk;
}

namespace {

// ---- the chirp plan's stages around the inner FFTs ---------------------------------------------------
// Each stage is written once over V: a register (lanes of the integer registers' width, so that the lane
// reversal the mirrored indices M - k need is one permutation in every build) or one scalar for the
// values a register does not fill. Every lane takes the scalar's operations in the scalar's order, each
// product rounded (passed through simd::unfused), so a result does not depend on its position or on the
// build.

template <class T>
using Reg = simd::Vec<T, simd::kIntBytes>;

template <class V>
constexpr int32_t kWidth = std::is_floating_point_v<V> ? 1 : simd::Lanes<V>::kN;

template <class V>
inline V flip(V v) {
  if constexpr (std::is_floating_point_v<V>) {
    return v;
  } else {
    using L = simd::Lanes<V>;
    return simd::as<V>(simd::reverse<sizeof(typename L::T)>(simd::as<typename L::U>(v)));
  }
}

// Lane j holds element i + j of p, or i - j where Rev (the run ending at i, read and written downwards):
// complex elements (interleaved pairs) as their parts, or reals.
template <bool Rev, class V, class T>
inline void getC(const T* p, int64_t i, V& re, V& im) {
  if constexpr (std::is_floating_point_v<V>) {
    re = p[2 * i];
    im = p[2 * i + 1];
  } else {
    simd::deinterleave(p + 2 * (Rev ? i - kWidth<V> + 1 : i), re, im);
    if constexpr (Rev) re = flip(re), im = flip(im);
  }
}
template <bool Rev, class V, class T>
inline void putC(T* p, int64_t i, V re, V im) {
  if constexpr (std::is_floating_point_v<V>) {
    p[2 * i] = re;
    p[2 * i + 1] = im;
  } else if constexpr (Rev) {
    simd::interleaveStore(p + 2 * (i - kWidth<V> + 1), flip(re), flip(im));
  } else {
    simd::interleaveStore(p + 2 * i, re, im);
  }
}
template <bool Rev, class V, class T>
inline V getR(const T* p, int64_t i) {
  if constexpr (std::is_floating_point_v<V>) return p[i];
  else if constexpr (Rev) return flip(simd::load<V>(p + i - kWidth<V> + 1));
  else return simd::load<V>(p + i);
}
template <bool Rev, class V, class T>
inline void putR(T* p, int64_t i, V v) {
  if constexpr (std::is_floating_point_v<V>) p[i] = v;
  else if constexpr (Rev) simd::store(p + i - kWidth<V> + 1, flip(v));
  else simd::store(p + i, v);
}

// z <- c * z in the rounding steps of mulUnfused (c the chirp value): (cr zr - ci zi, ci zr + cr zi).
template <class V>
inline void chirpMul(V cr, V ci, V& zr, V& zi) {
  V a = cr * zr, b = ci * zi, c = ci * zr, d = cr * zi;
  simd::unfused(a, b, c, d);
  zr = a - b;
  zi = c + d;
}

// body(V{}, k) for the pairs k, M - k with 1 <= k and 2k < M: blocks of a register's width while a whole
// block lies below M/2 (so its two runs are disjoint), then single pairs.
template <class T, class Body>
inline void forPairs(int32_t m, Body&& body) {
  constexpr int32_t w = kWidth<Reg<T>>;
  int32_t k = 1;
  for (; 2 * (k + w - 1) < m; k += w) body(Reg<T>{}, k);
  for (; 2 * k < m; ++k) body(T{}, k);
}

// c * u for registers of complex values (c from the chirp table at the same reals): the vector steps of
// mulUnfused.
template <class T>
inline Reg<T> chirpTimes(const T* chirp, int64_t at, Reg<T> u) {
  return cmul::block<cmul::Mode::Plain>(simd::load<Reg<T>>(chirp + at), simd::dupEven(u), simd::dupOdd(u));
}

// Even N: v[i] = x[2i], v[N-1-i] = x[2i+1] for i < N/2, the M complex of v then multiplied by the chirp.
// A register block starts at an even real (i and N - i - width), so it holds whole complex values and is
// multiplied before it is stored; the reals between the blocks are reordered, then multiplied.
template <class T>
void splitTimesChirp(const T* x, int32_t n, const T* chirp, T* v) {
  constexpr int32_t w = kWidth<Reg<T>>;
  const int32_t half = n / 2;
  int32_t i = 0;
  for (; i + w <= half; i += w) {
    Reg<T> a, b;
    getC<false>(x, i, a, b);
    simd::store(v + i, chirpTimes(chirp, i, a));
    simd::store(v + n - i - w, chirpTimes(chirp, n - i - w, flip(b)));
  }
  for (int32_t j = i; j < half; ++j) {
    v[j] = x[2 * j];
    v[n - 1 - j] = x[2 * j + 1];
  }
  mulUnfused(chirp + i, v + i, (n - 2 * i) / 2);
}

// Even N, the inverse: v times the chirp, then x[2i] = v[i], x[2i+1] = v[N-1-i]; v is left partly
// multiplied.
template <class T>
void chirpTimesJoin(T* v, int32_t n, const T* chirp, T* x) {
  constexpr int32_t w = kWidth<Reg<T>>;
  const int32_t half = n / 2;
  int32_t i = 0;
  for (; i + w <= half; i += w) {
    const Reg<T> a = chirpTimes(chirp, i, simd::load<Reg<T>>(v + i));
    const Reg<T> b = chirpTimes(chirp, n - i - w, simd::load<Reg<T>>(v + n - i - w));
    putC<false>(x, i, a, flip(b));
  }
  mulUnfused(chirp + i, v + i, (n - 2 * i) / 2);
  for (int32_t j = i; j < half; ++j) {
    x[2 * j] = v[j];
    x[2 * j + 1] = v[n - 1 - j];
  }
}

// The tables' values at M - k from those at k, bit for bit, for 1 <= k and 2k < M: the chirp at M - k is
// (-1)^M times the chirp at k ((M - k)^2 = k^2 + M^2 mod 2M, M^2 = M or 0 mod 2M, and cisPi gives
// pi (j + M) / M the reduced angle of pi j / M in the opposite quadrant); for odd N (M = N) the twiddle
// at N - k is the one at k with its parts swapped (cisPi reduces pi (N - k) / 2N to the complement of the
// angle it takes for pi k / 2N). So the mirrored runs need no loads of their own.
template <class V>
inline void mirrorChirp(int32_t m, V& cr, V& ci) {
  if (m & 1) cr = -cr, ci = -ci;
}

// X from Y[i + j] (Rev: Y[i - j]) = (yr, yi) and the twiddle (pr, pi) of those indices: X[i] = yr pr +
// yi pi and, for even N, X[N - i] = yr pi - yi pr.
template <bool Rev, class V, class T>
inline void fwdTwiddle(V pr, V pi, int32_t n, int64_t i, V yr, V yi, T* X) {
  if (n & 1) {
    V a = yr * pr, b = yi * pi;
    simd::unfused(a, b);
    putR<Rev>(X, i, a + b);
  } else {
    V a = yr * pr, b = yi * pi, c = yr * pi, d = yi * pr;
    simd::unfused(a, b, c, d);
    putR<Rev>(X, i, a + b);
    putR<!Rev>(X, n - i, c - d);
  }
}

// w[i + j] (Rev: w[i - j]) = (re, im) twiddled from X and the inverse twiddle (pr, pi) of those
// indices: odd N (X[i] pr, X[i] pi); even N (X[i] pr + X[N-i] pi, X[i] pi - X[N-i] pr).
template <bool Rev, class V, class T>
inline void invTwiddle(V pr, V pi, int32_t n, int64_t i, const T* X, V& re, V& im) {
  const V a = getR<Rev, V>(X, i);
  if (n & 1) {
    re = a * pr;
    im = a * pi;
  } else {
    const V b = getR<!Rev, V>(X, n - i);
    V p = a * pr, q = b * pi, r = a * pi, s = b * pr;
    simd::unfused(p, q, r, s);
    re = p + q;
    im = r - s;
  }
}

// w[2M .. 2L) <- 0, then w <- the circular convolution of its L complex with the conjugate chirp: the
// forward FFT, the product with the filter spectrum (which holds 1/L), the inverse FFT. Where the inner
// FFT runs the radix-4 kernel, the product is taken in its last pass (the same operations): the spec was
// built here, unscaled, so the exported transform's checks and scaling have nothing to do.
template <class T>
StatusCode convolve(const DctHeader<T>* h, int32_t m, T* w, Wyq8u* fftWork) {
  const int64_t l = h->convLen;
  memset(w + 2 * int64_t{m}, 0, static_cast<size_t>(2 * (l - m)) * sizeof(T));
  const auto* f = static_cast<const fft::FftHeader<T>*>(h->fftSpec);
  if (f->order > fft::kShortMaxOrder && f->order <= fft::kRadix4MaxOrder<T>) {
    fft::radix4NormTimes<T>(w, w, static_cast<int32_t>(l), f->twdTab, f->bitRevTab, reinterpret_cast<T*>(fftWork),
                            h->filterTab);
  } else {
    const StatusCode st = Fft<T>::fwdC(w, h->fftSpec, fftWork);
    if (st != StatusOk) return st;
    mulUnfused(h->filterTab, w, l);
  }
  return Fft<T>::invC(w, h->fftSpec, fftWork);
}

}  // namespace

// Forward: z from x, times the chirp; the convolution; then, pair by pair, the second chirp product
// (Z = the M-point DFT of z), the recombination into the spectrum Y of the 2M reals (Y[0] and Y[M] packed
// into Z[0]) and the twiddle into X, in one pass.
template <class T>
StatusCode fwdConv(const DctHeader<T>* h, const T* x, T* X, Wyq8u* work) {
  const int32_t n = h->len, m = (n & 1) ? n : n / 2;
  T* w = reinterpret_cast<T*>(work);
  if (n & 1) {
    // The input zero-padded to 2N reals, times the chirp: the pairs of x, then (x[N-1], 0), then zeros
    // (their products keep the signs of zero the chirp gives them).
    const int32_t p = (n - 1) / 2;
    const T zero[2] = {0, 0};
    cmul::row<cmul::Mode::Plain, false>(h->chirpTab, x, w, static_cast<size_t>(p));
    cmul::one<cmul::Mode::Plain>(h->chirpTab[2 * p], h->chirpTab[2 * p + 1], x[n - 1], zero[0], w + 2 * p);
    cmul::row<cmul::Mode::Plain, true>(h->chirpTab + 2 * p + 2, zero, w + 2 * p + 2, static_cast<size_t>(m - p - 1));
  } else {
    splitTimesChirp(x, n, h->chirpTab, w);
  }
  const StatusCode st = convolve(h, m, w, work + int64_t{h->convLen} * 2 * sizeof(T));
  if (st != StatusOk) return st;

  const T* chirp = h->chirpTab;
  const T* rc = h->recombTab;
  const T* P = h->dctTwdTab;
  forPairs<T>(m, [&](auto z, int32_t k) {
    using V = decltype(z);
    V e, hh, g, f, cr, ci, pr, pi, qr, qi;
    getC<false>(w, k, e, hh);
    getC<false>(chirp, k, cr, ci);
    chirpMul(cr, ci, e, hh);
    getC<true>(w, m - k, g, f);
    mirrorChirp(m, cr, ci);
    chirpMul(cr, ci, g, f);
    getC<false>(rc, k, cr, ci);
    const V fh = f + hh, eg = e - g;
    V p0 = cr * fh, p1 = ci * eg, p2 = fh * ci, p3 = cr * eg;
    simd::unfused(p0, p1, p2, p3);
    const V t = p0 + p1, s = p2 - p3;
    getC<false>(P, k, pr, pi);
    if (n & 1) qr = pi, qi = pr;
    else getC<true>(P, m - k, qr, qi);
    fwdTwiddle<false>(pr, pi, n, k, g + t, s - f, X);
    fwdTwiddle<true>(qr, qi, n, m - k, e - t, s - hh, X);
  });
  if (!(m & 1)) {
    // Y[M/2] = conj(Z[M/2]) (even N only: M = N is odd otherwise), the negation a value of its own and
    // X[M/2]'s sum taken from the conjugated part's product, so that for a NaN input X[M/2] carries the
    // NaN of that part, its sign flipped.
    T zr = w[m], zi = w[m + 1];
    chirpMul(chirp[m], chirp[m + 1], zr, zi);
    const T yi = simd::unfused(-zi), pr = P[m], pi = P[m + 1];
    T a = zr * pr, b = yi * pi, c = zr * pi, d = yi * pr;
    simd::unfused(a, b, c, d);
    X[m / 2] = b + a;
    X[n - m / 2] = c - d;
  }
  T zr = w[0], zi = w[1];
  chirpMul(chirp[0], chirp[1], zr, zi);
  const T y0 = zr + zi, yM = zr - zi;
  if (n & 1) {
    T a = y0 * P[0], b = yM * P[1];
    simd::unfused(a, b);
    X[0] = a + b;
  } else {
    X[0] = y0 * P[0];
    X[m] = yM * P[0];
  }
  return StatusOk;
}

// Inverse: pair by pair, the twiddle from X, the recombination into the M complex whose DFT is the
// reordered output, and the first chirp product, in one pass; the convolution; the second chirp product;
// the output order.
template <class T>
StatusCode invConv(const DctHeader<T>* h, const T* X, T* x, Wyq8u* work) {
  const int32_t n = h->len, m = (n & 1) ? n : n / 2;
  T* w = reinterpret_cast<T*>(work);
  const T* chirp = h->chirpTab;
  const T* rc = h->recombTab;
  const T* P = h->dctTwdTab;
  forPairs<T>(m, [&](auto z, int32_t k) {
    using V = decltype(z);
    V e, hh, g, f, cr, ci, pr, pi, qr, qi;
    getC<false>(P, k, pr, pi);
    if (n & 1) qr = pi, qi = pr;
    else getC<true>(P, m - k, qr, qi);
    invTwiddle<false>(pr, pi, n, k, X, e, hh);
    invTwiddle<true>(qr, qi, n, m - k, X, g, f);
    getC<false>(rc, k, cr, ci);
    const V eg = e - g, fh = f + hh;
    V p0 = ci * eg, p1 = cr * fh, p2 = eg * cr, p3 = ci * fh;
    simd::unfused(p0, p1, p2, p3);
    const V o = p0 - p1, s = p2 + p3, sum = e + g, dif = hh - f;
    V ar = sum - o, ai = s - dif, br = sum + o, bi = dif + s;
    getC<false>(chirp, k, cr, ci);
    chirpMul(cr, ci, ar, ai);
    putC<false>(w, k, ar, ai);
    mirrorChirp(m, cr, ci);
    chirpMul(cr, ci, br, bi);
    putC<true>(w, m - k, br, bi);
  });
  if (!(m & 1)) {
    T re, im;
    invTwiddle<false>(P[m], P[m + 1], n, m / 2, X, re, im);
    re = 2 * re;
    im = -2 * im;
    chirpMul(chirp[m], chirp[m + 1], re, im);
    w[m] = re;
    w[m + 1] = im;
  }
  T d, c;
  if (n & 1) {
    d = X[0] * P[0];
    c = X[0] * P[1];
  } else {
    d = X[0] * P[0];
    c = X[m] * P[0];
  }
  T re = d + c, im = d - c;
  chirpMul(chirp[0], chirp[1], re, im);
  w[0] = re;
  w[1] = im;

  const StatusCode st = convolve(h, m, w, work + int64_t{h->convLen} * 2 * sizeof(T));
  if (st != StatusOk) return st;
  if (n & 1) {
    // Only the first N reals of the product are the output.
    const int32_t p = (n - 1) / 2;
    T last[2];
    cmul::row<cmul::Mode::Plain, false>(chirp, w, x, static_cast<size_t>(p));
    cmul::one<cmul::Mode::Plain>(chirp[2 * p], chirp[2 * p + 1], w[2 * p], w[2 * p + 1], last);
    x[n - 1] = last[0];
  } else {
    chirpTimesJoin(w, n, chirp, x);
  }
  return StatusOk;
}

#define WYQ_DCT_PLANS(T)                                                               \
  template StatusCode sizeFftPlan<T>(int32_t, PlanSizes*);                            \
  template StatusCode sizeConvPlan<T>(int32_t, PlanSizes*);                           \
  template StatusCode initFftPlan<T>(DctHeader<T>*, bool, Wyq8u*);                    \
  template StatusCode initConvPlan<T>(DctHeader<T>*, bool, Wyq8u*);                   \
  template StatusCode fwdFft<T>(const DctHeader<T>*, const T*, T*, Wyq8u*);           \
  template StatusCode invFft<T>(const DctHeader<T>*, const T*, T*, Wyq8u*);           \
  template StatusCode fwdConv<T>(const DctHeader<T>*, const T*, T*, Wyq8u*);          \
  template StatusCode invConv<T>(const DctHeader<T>*, const T*, T*, Wyq8u*);
WYQ_DCT_PLANS(Wyq32f)
WYQ_DCT_PLANS(Wyq64f)

}  // namespace dct
WYQ_NS_END
