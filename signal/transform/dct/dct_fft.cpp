// The DCT's FFT plan (powers of two from 16 up) and chirp-convolution plan (the longer other lengths).
//
// FFT plan: v[n] = x[2n], v[N-1-n] = x[2n+1] turns the DCT-II into Re(e^(-i pi k/2N) V[k]) with V the
// N-point real DFT of v, taken in the Perm layout; the inverse undoes both steps in reverse order.
// Chirp plan: the N-point (odd N: zero-padded 2N-point) real DFT that the same identity needs is formed
// from an M-point complex DFT of the samples taken in pairs, and that DFT as a circular convolution with
// the conjugate chirp through two L-point complex FFTs (Bluestein).
#include "signal/arith/mul_float_rows.h"
#include "signal/math/scalar_math.h"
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

// z <- the M-point DFT of z (M complex at w, zeros to L written here) through the chirp convolution.
template <class T>
StatusCode chirpDft(const DctHeader<T>* h, int32_t m, T* w, Wyq8u* fftWork) {
  const int32_t l = h->convLen;
  for (int64_t k = 2 * int64_t{m}; k < 2 * int64_t{l}; ++k) w[k] = 0;
  mulUnfused(h->chirpTab, w, m);
  StatusCode st = Fft<T>::fwdC(w, h->fftSpec, fftWork);
  if (st != StatusOk) return st;
  mulUnfused(h->filterTab, w, l);
  st = Fft<T>::invC(w, h->fftSpec, fftWork);
  if (st != StatusOk) return st;
  mulUnfused(h->chirpTab, w, m);
  return StatusOk;
}

}  // namespace

template <class T>
StatusCode fwdConv(const DctHeader<T>* h, const T* x, T* X, Wyq8u* work) {
  const int32_t n = h->len, m = (n & 1) ? n : n / 2;
  T* w = reinterpret_cast<T*>(work);
  if (n & 1) {
    const int32_t pairs = (n - 1) / 2;
    for (int32_t i = 0; i < 2 * pairs; ++i) w[i] = x[i];
    w[2 * pairs] = x[n - 1];
    for (int32_t i = 2 * pairs + 1; i < 2 * m; ++i) w[i] = 0;
  } else {
    for (int32_t i = 0; i < n / 2; ++i) {
      w[i] = x[2 * i];
      w[n - 1 - i] = x[2 * i + 1];
    }
  }
  const StatusCode st = chirpDft(h, m, w, work + int64_t{h->convLen} * 2 * sizeof(T));
  if (st != StatusOk) return st;

  // The spectrum Y of the 2M reals from Z: Y[0] and Y[M] packed into Z[0].
  const T* rc = h->recombTab;
  const T re0 = w[0], im0 = w[1];
  w[0] = re0 + im0;
  w[1] = re0 - im0;
  for (int32_t k = 1; 2 * k < m; ++k) {
    const T e = w[2 * k], hh = w[2 * k + 1], g = w[2 * (m - k)], f = w[2 * (m - k) + 1];
    const T cr = rc[2 * k], ci = rc[2 * k + 1];
    T p0 = cr * (f + hh), p1 = ci * (e - g), p2 = (f + hh) * ci, p3 = cr * (e - g);
    simd::unfused(p0, p1, p2, p3);
    const T t = p0 + p1, s = p2 - p3;
    w[2 * k] = g + t;
    w[2 * k + 1] = s - f;
    w[2 * (m - k)] = e - t;
    w[2 * (m - k) + 1] = s - hh;
  }
  if (!(m & 1)) w[m + 1] = -w[m + 1];

  const T* p = h->dctTwdTab;
  if (n & 1) {
    for (int32_t k = 0; k < n; ++k) {
      T a = w[2 * k] * p[2 * k], b = w[2 * k + 1] * p[2 * k + 1];
      simd::unfused(a, b);
      X[k] = a + b;
    }
  } else {
    X[0] = w[0] * p[0];
    X[m] = w[1] * p[0];
    for (int32_t k = 1; k < m; ++k) {
      const T zr = w[2 * k], zi = w[2 * k + 1], pr = p[2 * k], pi = p[2 * k + 1];
      T a = zr * pr, b = zi * pi, c = zr * pi, d = zi * pr;
      simd::unfused(a, b, c, d);
      X[k] = a + b;
      X[n - k] = c - d;
    }
  }
  return StatusOk;
}

template <class T>
StatusCode invConv(const DctHeader<T>* h, const T* X, T* x, Wyq8u* work) {
  const int32_t n = h->len, m = (n & 1) ? n : n / 2;
  T* w = reinterpret_cast<T*>(work);
  const T* p = h->dctTwdTab;
  if (n & 1) {
    for (int32_t k = 0; k < n; ++k) {
      w[2 * k] = X[k] * p[2 * k];
      w[2 * k + 1] = X[k] * p[2 * k + 1];
    }
    const T d = w[0], c = w[1];
    w[0] = d + c;
    w[1] = d - c;
  } else {
    const T d = X[0] * p[0], c = X[m] * p[0];
    w[0] = d + c;
    w[1] = d - c;
    for (int32_t k = 1; k < m; ++k) {
      const T pr = p[2 * k], pi = p[2 * k + 1];
      T a = X[k] * pr, b = X[n - k] * pi, c = X[k] * pi, d = X[n - k] * pr;
      simd::unfused(a, b, c, d);
      w[2 * k] = a + b;
      w[2 * k + 1] = c - d;
    }
  }
  const T* rc = h->recombTab;
  for (int32_t k = 1; 2 * k < m; ++k) {
    const T e = w[2 * k], hh = w[2 * k + 1], g = w[2 * (m - k)], f = w[2 * (m - k) + 1];
    const T cr = rc[2 * k], ci = rc[2 * k + 1];
    T p0 = ci * (e - g), p1 = cr * (f + hh), p2 = (e - g) * cr, p3 = ci * (f + hh);
    simd::unfused(p0, p1, p2, p3);
    const T o = p0 - p1, s = p2 + p3;
    w[2 * (m - k)] = e + g + o;
    w[2 * (m - k) + 1] = hh - f + s;
    w[2 * k] = e + g - o;
    w[2 * k + 1] = s - (hh - f);
  }
  if (!(m & 1)) {
    w[m] = 2 * w[m];
    w[m + 1] = -2 * w[m + 1];
  }
  const StatusCode st = chirpDft(h, m, w, work + int64_t{h->convLen} * 2 * sizeof(T));
  if (st != StatusOk) return st;
  if (n & 1) {
    for (int32_t i = 0; i < n; ++i) x[i] = w[i];
  } else {
    for (int32_t i = 0; i < n / 2; ++i) {
      x[2 * i] = w[i];
      x[2 * i + 1] = w[n - 1 - i];
    }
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
