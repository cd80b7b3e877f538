// DCT size queries, initialisation and transforms; the fixed kernels and the direct plan.
#include <string.h>

#include "signal/math/scalar_math.h"
#include "signal/transform/dct/dct.h"

WYQ_NS_BEGIN
namespace dct {

void cisPi(int64_t j, int64_t m, double* c, double* s) {
  // theta = pi j / m = q pi/2 + pi r / (2m), 0 <= r < m; the octant's complement keeps |phi| <= pi/4.
  const double pi = 3.14159265358979323846;
  const int64_t q = (2 * j) / m, r = 2 * j - q * m;
  double cc, ss;
  if (2 * r <= m) {
    const double phi = pi * static_cast<double>(r) / static_cast<double>(2 * m);
    cc = wyqsCosOne(phi);
    ss = wyqsSinOne(phi);
  } else {
    const double phi = pi * static_cast<double>(m - r) / static_cast<double>(2 * m);
    cc = wyqsSinOne(phi);
    ss = wyqsCosOne(phi);
  }
  switch (q & 3) {
    case 0: *c = cc; *s = ss; break;
    case 1: *c = -ss; *s = cc; break;
    case 2: *c = -cc; *s = -ss; break;
    default: *c = ss; *s = -cc; break;
  }
}

namespace {

enum class Plan { Fixed, Fft, Direct, Conv };

template <class T>
constexpr int32_t kDirectMax = sizeof(T) == 8 ? 45 : 35;
// Largest power of two of the FFT plan, and the largest chirp lengths the query and Init accept.
template <class T>
constexpr int32_t kFftMax = sizeof(T) == 8 ? (1 << 26) : (1 << 27);
template <class T>
constexpr int32_t kConvMaxQuery = sizeof(T) == 8 ? (1 << 24) - 1 : (1 << 25) - 1;
template <class T>
constexpr int32_t kConvMaxInit = sizeof(T) == 8 ? (1 << 25) - 1 : (1 << 26) - 1;

// The plan of n >= 1, or false when n is beyond its plan's limit.
template <class T>
bool planOf(int32_t n, bool query, Plan* p) {
  if (n == 1 || n == 2 || n == 4 || n == 8) {
    *p = Plan::Fixed;
    return true;
  }
  if ((n & (n - 1)) == 0) {
    *p = Plan::Fft;
    return n <= kFftMax<T>;
  }
  if (n <= kDirectMax<T>) {
    *p = Plan::Direct;
    return true;
  }
  *p = Plan::Conv;
  return n <= (query ? kConvMaxQuery<T> : kConvMaxInit<T>);
}

// ---- fixed kernels: every input is read before an output is written ----------------------------------

template <class T>
void fixedFwd(int32_t n, const T* x, T* y) {
  if (n == 1) {
    y[0] = x[0];
  } else if (n == 2) {
    const T r = T(0.7071067811865476);
    const T a = x[0] * r, b = x[1] * r;
    y[0] = a + b;
    y[1] = a - b;
  } else if (n == 4) {
    const T c1 = T(0.6532814824381883), c3 = T(0.2705980500730985), h = T(0.5);
    const T s03 = x[0] + x[3], s12 = x[1] + x[2], d03 = x[0] - x[3], d12 = x[1] - x[2];
    y[0] = (s03 + s12) * h;
    y[2] = (s03 - s12) * h;
    y[1] = c1 * d03 + c3 * d12;
    y[3] = c3 * d03 - c1 * d12;
  } else {
    const T q = T(0.3535533905932738), p1 = T(0.46193976625564337), p3 = T(0.1913417161825449);
    const T s2 = T(1.4142135623730951), k1 = T(0.3467599613305369), k7 = T(0.06897484482073576);
    const T k5 = T(0.1964237395967756), k3 = T(0.2939689006048397);
    const T a07 = x[0] + x[7], a34 = x[3] + x[4], a16 = x[1] + x[6], a25 = x[2] + x[5];
    const T t = (x[2] - x[5]) + (x[1] - x[6]), u = (x[1] - x[6]) - (x[2] - x[5]);
    const T a = (x[0] - x[7]) * s2, b = (x[3] - x[4]) * s2;
    y[0] = (a07 + a34 + (a16 + a25)) * q;
    y[4] = (a07 + a34 - (a16 + a25)) * q;
    y[2] = p1 * (a07 - a34) + p3 * (a16 - a25);
    y[6] = p3 * (a07 - a34) - p1 * (a16 - a25);
    y[1] = k1 * (t + a) + k7 * (u + b);
    y[7] = k7 * (t + a) - k1 * (u + b);
    y[5] = k5 * (a - t) + k3 * (b - u);
    y[3] = k3 * (a - t) - k5 * (b - u);
  }
}

template <class T>
void fixedInv(int32_t n, const T* X, T* x) {
  if (n <= 2) {
    fixedFwd(n, X, x);  // N = 1 and N = 2 are their own inverses
  } else if (n == 4) {
    const T c1 = T(0.6532814824381883), c3 = T(0.2705980500730985), hf = T(0.5);
    const T e = c1 * X[1] + c3 * X[3], f = (X[0] + X[2]) * hf;
    const T g = c3 * X[1] - c1 * X[3], h = (X[0] - X[2]) * hf;
    x[0] = f + e;
    x[3] = f - e;
    x[1] = h + g;
    x[2] = h - g;
  } else {
    const T q = T(0.3535533905932738), p1 = T(0.46193976625564337), p3 = T(0.1913417161825449);
    const T s2 = T(1.4142135623730951), k1 = T(0.3467599613305369), k7 = T(0.06897484482073576);
    const T k5 = T(0.1964237395967756), k3 = T(0.2939689006048397);
    const T l = p1 * X[2] + p3 * X[6], m = (X[0] + X[4]) * q;
    const T o = k1 * X[1] + k7 * X[7], r8 = k5 * X[5] + k3 * X[3];
    const T t = (o + r8) * s2;
    const T a = k7 * X[1] - k1 * X[7], c = k3 * X[5] - k5 * X[3];
    const T u = (o - r8) + (a - c);
    const T e = p3 * X[2] - p1 * X[6], f = (X[0] - X[4]) * q;
    const T v = (o - r8) - (a - c);
    const T w = (a + c) * s2;
    x[0] = l + m + t;
    x[7] = l + m - t;
    x[1] = u + (e + f);
    x[6] = (e + f) - u;
    x[5] = (f - e) - v;
    x[2] = (f - e) + v;
    x[3] = (m - l) + w;
    x[4] = (m - l) - w;
  }
}

// ---- direct plan: idx(n, k) = (2n + 1) k mod 4N, advanced by 2k with wrap-around ----------------------

template <class T>
void directFwd(const DctHeader<T>* hd, const T* x, T* X, T* work) {
  const int32_t n = hd->len, h = n / 2, n4 = 4 * n;
  const T* cs = hd->cosTab;
  T* s = work;
  T* d = work + h;
  for (int32_t i = 0; i < h; ++i) {
    s[i] = x[i] + x[n - 1 - i];
    d[i] = x[i] - x[n - 1 - i];
  }
  const bool odd = (n & 1) != 0;
  const T mid = odd ? x[h] : T(0);
  T sum = 0;
  for (int32_t i = 0; i < h; ++i) sum += s[i];
  X[0] = odd ? sum + mid : sum;
  for (int32_t k = 1; k < n; ++k) {
    const T* src = (k & 1) ? d : s;
    const int32_t step = (2 * k) % n4;
    int32_t idx = k % n4;
    T acc = 0;
    for (int32_t i = 0; i < h; ++i) {
      acc += src[i] * cs[idx];
      idx += step;
      if (idx >= n4) idx -= n4;
    }
    if (odd && !(k & 1)) acc += (k / 2) & 1 ? -mid : mid;
    X[k] = acc;
  }
  X[0] *= hd->scaleDc;
  for (int32_t k = 1; k < n; ++k) X[k] *= hd->scaleAc;
}

template <class T>
void directInv(const DctHeader<T>* hd, const T* X, T* x, T* y) {
  const int32_t n = hd->len, h = n / 2, n4 = 4 * n;
  const T* cs = hd->cosTab;
  y[0] = X[0] * hd->scaleDc;
  for (int32_t k = 1; k < n; ++k) y[k] = X[k] * hd->scaleAc;
  for (int32_t i = 0; i < h; ++i) {
    T e = 0, o = 0;
    const int32_t base = 2 * i + 1;
    int32_t idx = 0;  // base * k mod 4N for k = 0
    for (int32_t k = 0; k < n; ++k) {
      if (k & 1)
        o += y[k] * cs[idx];
      else
        e += y[k] * cs[idx];
      idx += base;
      if (idx >= n4) idx -= n4;
    }
    x[i] = e + o;
    x[n - 1 - i] = e - o;
  }
  if (n & 1) {
    T m = 0;
    for (int32_t k = 0; k < n; k += 2) m += (k / 2) & 1 ? -y[k] : y[k];
    x[h] = m;
  }
}

// ---- entries ------------------------------------------------------------------------------------------

template <class T>
StatusCode getSize(int32_t len, int32_t* specSize, int32_t* initSize, int32_t* workSize) {
  if (len < 1) return ErrSize;
  if (!specSize || !initSize || !workSize) return ErrNullPointer;
  Plan plan;
  if (!planOf<T>(len, true, &plan)) return ErrSize;
  PlanSizes s{0, 0, 0};
  switch (plan) {
    case Plan::Fixed:
      *specSize = static_cast<int32_t>(64 + sizeof(DctHeader<T>));
      *initSize = 0;
      *workSize = 0;
      return StatusOk;
    case Plan::Direct:
      s.spec = 4 * int64_t{len} * int64_t{sizeof(T)};
      s.work = int64_t{len} * int64_t{sizeof(T)};
      break;
    case Plan::Fft: {
      const StatusCode st = sizeFftPlan<T>(len, &s);
      if (st != StatusOk) return st;
      break;
    }
    case Plan::Conv: {
      const StatusCode st = sizeConvPlan<T>(len, &s);
      if (st != StatusOk) return st;
      break;
    }
  }
  const int64_t spec = s.spec + 192, init = s.init > 0 ? s.init + 64 : 0, work = s.work + 64;
  if (spec > INT32_MAX || init > INT32_MAX || work > INT32_MAX) return ErrSize;
  *specSize = static_cast<int32_t>(spec);
  *initSize = static_cast<int32_t>(init);
  *workSize = static_cast<int32_t>(work);
  return StatusOk;
}

template <class T>
constexpr int32_t tagOf(bool inv) {
  return sizeof(T) == 8 ? (inv ? kTagInv64f : kTagFwd64f) : (inv ? kTagInv32f : kTagFwd32f);
}

template <class T, bool Inv>
StatusCode init(void** ppSpec, int32_t len, int32_t hint, Wyq8u* specMem, Wyq8u* initBuf) {
  if (len < 1) return ErrSize;
  if (!ppSpec || !specMem) return ErrNullPointer;
  Wyq8u* base = reinterpret_cast<Wyq8u*>((reinterpret_cast<uintptr_t>(specMem) + 63) & ~uintptr_t{63});
  DctHeader<T>* h = reinterpret_cast<DctHeader<T>*>(base);
  memset(h, 0, sizeof(*h));
  h->len = len;
  h->hint = hint;
  Plan plan;
  const bool fits = planOf<T>(len, false, &plan);
  if (plan == Plan::Fixed) {
    h->useFixed = 1;
  } else {
    const double rn = wyqsSqrtOne(static_cast<double>(len));
    h->scaleDc = static_cast<T>(1.0 / rn);
    h->scaleAc = static_cast<T>(wyqsSqrtOne(2.0) / rn);
    if (!fits) return ErrSize;
    if (plan == Plan::Direct) {
      T* tab = reinterpret_cast<T*>(base + kTableOffset);
      h->cosTab = tab;
      for (int32_t i = 0; i < 4 * len; ++i) {
        double c, s;
        cisPi(i, 2 * int64_t{len}, &c, &s);
        tab[i] = static_cast<T>(c);
      }
      h->workSize = static_cast<int32_t>(len * int32_t{sizeof(T)});
    } else {
      const StatusCode st = plan == Plan::Fft ? initFftPlan<T>(h, Inv, initBuf) : initConvPlan<T>(h, Inv, initBuf);
      if (st != StatusOk) return st;
    }
  }
  h->tag = tagOf<T>(Inv);
  *ppSpec = h;
  return StatusOk;
}

template <class T, bool Inv>
StatusCode run(const T* src, T* dst, const void* spec, Wyq8u* workBuf) {
  if (!spec || !src || !dst) return ErrNullPointer;
  const DctHeader<T>* h = static_cast<const DctHeader<T>*>(spec);
  if (h->tag != tagOf<T>(Inv)) return ErrSpecMismatch;
  if (!workBuf && h->workSize >= 1) return ErrNullPointer;
  Wyq8u* work = reinterpret_cast<Wyq8u*>((reinterpret_cast<uintptr_t>(workBuf) + 63) & ~uintptr_t{63});
  if (h->useFixed) {
    if (Inv)
      fixedInv(h->len, src, dst);
    else
      fixedFwd(h->len, src, dst);
    return StatusOk;
  }
  if (h->useFft) return Inv ? invFft(h, src, dst, work) : fwdFft(h, src, dst, work);
  if (h->useConv) return Inv ? invConv(h, src, dst, work) : fwdConv(h, src, dst, work);
  if (Inv)
    directInv(h, src, dst, reinterpret_cast<T*>(work));
  else
    directFwd(h, src, dst, reinterpret_cast<T*>(work));
  return StatusOk;
}

}  // namespace
}  // namespace dct
WYQ_NS_END

using namespace wyq::WYQ_CODE::dct;

#define WYQ_DCT_ENTRIES(t, T)                                                                                  \
  extern "C" StatusCode WYQ_FN(wyqsDCTFwdGetSize_##t)(int32_t len, AlgHint hint, int32_t* specSize,          \
                                                      int32_t* initSize, int32_t* workSize) {                \
    (void)hint;                                                                                              \
    return getSize<T>(len, specSize, initSize, workSize);                                                    \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqsDCTFwdGetSize_##t);                                                                \
  extern "C" StatusCode WYQ_FN(wyqsDCTInvGetSize_##t)(int32_t len, AlgHint hint, int32_t* specSize,          \
                                                      int32_t* initSize, int32_t* workSize) {                \
    return WYQ_FN(wyqsDCTFwdGetSize_##t)(len, hint, specSize, initSize, workSize);                           \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqsDCTInvGetSize_##t);                                                                \
  extern "C" StatusCode WYQ_FN(wyqsDCTFwdInit_##t)(DCTFwdSpec_##t * *ppSpec, int32_t len, AlgHint hint,     \
                                                   Wyq8u * specMem, Wyq8u * initBuf) {                       \
    return init<T, false>(reinterpret_cast<void**>(ppSpec), len, hint, specMem, initBuf);                    \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqsDCTFwdInit_##t);                                                                   \
  extern "C" StatusCode WYQ_FN(wyqsDCTInvInit_##t)(DCTInvSpec_##t * *ppSpec, int32_t len, AlgHint hint,     \
                                                   Wyq8u * specMem, Wyq8u * initBuf) {                       \
    return init<T, true>(reinterpret_cast<void**>(ppSpec), len, hint, specMem, initBuf);                     \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqsDCTInvInit_##t);                                                                   \
  extern "C" StatusCode WYQ_FN(wyqsDCTFwd_##t)(const T* src, T* dst, const DCTFwdSpec_##t* spec,             \
                                               Wyq8u* workBuf) {                                             \
    return run<T, false>(src, dst, spec, workBuf);                                                           \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqsDCTFwd_##t);                                                                       \
  extern "C" StatusCode WYQ_FN(wyqsDCTInv_##t)(const T* src, T* dst, const DCTInvSpec_##t* spec,             \
                                               Wyq8u* workBuf) {                                             \
    return run<T, true>(src, dst, spec, workBuf);                                                            \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqsDCTInv_##t);                                                                       \
  extern "C" StatusCode WYQ_FN(wyqsDCTFwd_##t##_I)(T * srcDst, const DCTFwdSpec_##t* spec, Wyq8u* workBuf) { \
    return WYQ_FN(wyqsDCTFwd_##t)(srcDst, srcDst, spec, workBuf);                                            \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqsDCTFwd_##t##_I);                                                                   \
  extern "C" StatusCode WYQ_FN(wyqsDCTInv_##t##_I)(T * srcDst, const DCTInvSpec_##t* spec, Wyq8u* workBuf) { \
    return WYQ_FN(wyqsDCTInv_##t)(srcDst, srcDst, spec, workBuf);                                            \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqsDCTInv_##t##_I);

WYQ_DCT_ENTRIES(32f, Wyq32f)
WYQ_DCT_ENTRIES(64f, Wyq64f)
