// The cases of the one-input real vector-math functions (exponentials, logarithms, roots): a wyq entry at
// 1024 and 1 Mi elements against SLEEF's vector function of the same instruction set, or against the
// plain loop compiled for the build. The sources are the shared buffers' moderate positive numbers.
#ifndef WYQ_BENCH_VECMATH_ELEMENTARY_H
#define WYQ_BENCH_VECMATH_ELEMENTARY_H

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

#include "bench_support.h"
#include "wyq/wyqvecmath.h"

#if defined(WYQ_HAVE_SLEEF)
#include <immintrin.h>
#include <sleef.h>

#include "vecmath/sleef_isa.h"
#endif

namespace wyq::bench::elementary {

template <class T>
using Unary = StatusCode (*)(const T*, T*, int32_t);

template <class T>
inline Sizes counts() {
  return Sizes{1024 * sizeof(T), (size_t{1} << 20) * sizeof(T)};
}

// The source of a case: the shared buffer's moderate positive numbers, or (lo < hi) values spread evenly
// over [lo, hi] written into a spare destination slot when the case is set up (the exponentials' inputs:
// the shared values as doubles reach 2^35, whose results overflow).
template <class T>
const T* source(size_t n, double lo, double hi) {
  if (!(lo < hi)) return reinterpret_cast<const T*>(buffer(0));
  T* s = reinterpret_cast<T*>(buffer(kFirstDestination + 1));
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<T>(lo + (hi - lo) * static_cast<double>((i * 7919) % n) / n);
  return s;
}

// How far apart wyq's and a rival's results lie in units in the last place of T: `abs` is the largest
// distance in representable values (both NaN: none; one NaN: infinite; -0 and +0: none), `rel` as
// maxDifference has it, no scale (the units are their own), `count` the elements whose bits differ. The
// functions' results span many magnitudes, where one absolute bound says nothing.
template <class T>
Apart ulpsApart(const uint8_t* a, const uint8_t* b, size_t bytes) {
  using I = std::conditional_t<sizeof(T) == 4, int32_t, int64_t>;
  const auto ordered = [](T v) {
    I i;
    std::memcpy(&i, &v, sizeof v);
    return i < 0 ? static_cast<long double>(-(i & std::numeric_limits<I>::max())) : static_cast<long double>(i);
  };
  Apart worst = maxDifference<T>(a, b, bytes);
  worst.abs = worst.scale = 0;
  for (size_t i = 0; i + sizeof(T) <= bytes; i += sizeof(T)) {
    T x, y;
    std::memcpy(&x, a + i, sizeof(T));
    std::memcpy(&y, b + i, sizeof(T));
    const double d = std::isnan(x) || std::isnan(y) ? (std::isnan(x) && std::isnan(y) ? 0 : HUGE_VAL)
                                                    : static_cast<double>(std::fabs(ordered(x) - ordered(y)));
    worst.abs = std::max(worst.abs, d);
  }
  return worst;
}

// The check of an entry whose name carries its accuracy level (_A<bits>) against a rival of `rivalUlps`:
// wyq within 2^(p - bits) units of T's p-bit significand, twice that for margin, and the rival's own.
// Without a level, the rival's units and 4. Each row also says how far apart the sides are on its data.
template <class T>
Verify ulpsCheck(const std::string& name, double rivalUlps) {
  constexpr int p = std::numeric_limits<T>::digits;
  const size_t at = name.find("_A");
  const int bits = at == std::string::npos ? p : std::atoi(name.c_str() + at + 2);
  Verify v = onEachRow(exactOn<T>());
  v.diff = &ulpsApart<T>;
  v.tolerance = 2 * std::ldexp(1.0, p - (bits > 0 && bits <= p ? bits : p)) + rivalUlps + 4;
  return v;
}

// SLEEF's stated bound of a form named u05, u10, u35 ...: in tenths of a unit.
inline double sleefUlps(const char* accuracy) { return std::atoi(accuracy + 1) / 10.0; }

// The entry `wyqName` against the plain loop of op.
template <class T, class Op>
void versusLoop(const std::string& name, const char* wyqName, Op op) {
  elementwiseVsLoop<T, T>(
      name, wyqName, [](Unary<T> f, const T* s, T* d, int32_t n) { f(s, d, n); }, op, ulpsCheck<T>(name, 1),
      counts<T>());
}

#if defined(WYQ_HAVE_SLEEF)
// One register of the build for SLEEF's functions.
#if defined(__AVX__)
inline __m256 loadReg(const float* p) { return _mm256_loadu_ps(p); }
inline __m256d loadReg(const double* p) { return _mm256_loadu_pd(p); }
inline void storeReg(float* p, __m256 v) { _mm256_storeu_ps(p, v); }
inline void storeReg(double* p, __m256d v) { _mm256_storeu_pd(p, v); }
#else
inline __m128 loadReg(const float* p) { return _mm_loadu_ps(p); }
inline __m128d loadReg(const double* p) { return _mm_loadu_pd(p); }
inline void storeReg(float* p, __m128 v) { _mm_storeu_ps(p, v); }
inline void storeReg(double* p, __m128d v) { _mm_storeu_pd(p, v); }
#endif
// Taken from loadReg rather than picked by std::conditional_t, whose template arguments would drop the
// intrinsic types' attributes (GCC warns so).
template <class T>
using SleefReg = decltype(loadReg(static_cast<const T*>(nullptr)));

inline std::string sleefName(const char* accuracy) {
  return std::string("sleef_") + accuracy + "_" + WYQ_SLEEF_ISA_TEXT(WYQ_SLEEF_ISA);
}

// The elements of whole registers in n: every row's n (the check's 523 doubles or 1046 floats leave a
// tail, which both sides then leave alone).
template <size_t kW>
constexpr size_t whole(size_t n) {
  return n / kW * kW;
}

// The entry against SLEEF's f over whole registers (every case size is a multiple of the width).
template <class T, class F>
// `rivalLoss`: units the rival's own formula loses beyond SLEEF's bound.
void versusSleef(const std::string& name, const char* wyqName, const char* accuracy, F f, double lo, double hi,
                 double rivalLoss = 0) {
  const Unary<T> fn = wyqFunction<Unary<T>>(wyqName);
  if (!fn) return;
  constexpr size_t kW = sizeof(SleefReg<T>) / sizeof(T);
  registerPair(
      name, sleefName(accuracy),
      [=](size_t bytes) {
        const T* s = source<T>(whole<kW>(bytes / sizeof(T)), lo, hi);
        T* d = reinterpret_cast<T*>(buffer(kFirstDestination));
        const auto n = static_cast<int32_t>(whole<kW>(bytes / sizeof(T)));
        return [=] { fn(s, d, n); };
      },
      [=](size_t bytes) {
        const size_t n = whole<kW>(bytes / sizeof(T));
        const T* s = source<T>(n, lo, hi);
        T* d = reinterpret_cast<T*>(buffer(kFirstDestination));
        return [=] {
          for (size_t i = 0; i < n; i += kW) storeReg(d + i, f(loadReg(s + i)));
        };
      },
      ulpsCheck<T>(name, sleefUlps(accuracy) + rivalLoss), counts<T>());
}

// Values spread evenly over [lo, hi] in the spare slot after source()'s, in another order than source()'s
// (the second input of a two-input case).
template <class T>
const T* secondSource(size_t n, double lo, double hi) {
  T* s = reinterpret_cast<T*>(buffer(kFirstDestination + 2));
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<T>(lo + (hi - lo) * static_cast<double>((i * 104729) % n) / n);
  return s;
}

// The two-input entry dst = f(src1, src2) against SLEEF's f(a, b) over whole registers, src1 spread over
// [lo1, hi1] and src2 over [lo2, hi2].
template <class T, class F>
void binaryVersusSleef(const std::string& name, const char* wyqName, const char* accuracy, F f, double lo1,
                       double hi1, double lo2, double hi2) {
  using Fn = StatusCode (*)(const T*, const T*, T*, int32_t);
  const Fn fn = wyqFunction<Fn>(wyqName);
  if (!fn) return;
  constexpr size_t kW = sizeof(SleefReg<T>) / sizeof(T);
  registerPair(
      name, sleefName(accuracy),
      [=](size_t bytes) {
        const size_t n = whole<kW>(bytes / sizeof(T));
        const T *a = source<T>(n, lo1, hi1), *b = secondSource<T>(n, lo2, hi2);
        T* d = reinterpret_cast<T*>(buffer(kFirstDestination));
        return [=] { fn(a, b, d, static_cast<int32_t>(n)); };
      },
      [=](size_t bytes) {
        const size_t n = whole<kW>(bytes / sizeof(T));
        const T *a = source<T>(n, lo1, hi1), *b = secondSource<T>(n, lo2, hi2);
        T* d = reinterpret_cast<T*>(buffer(kFirstDestination));
        return [=] {
          for (size_t i = 0; i < n; i += kW) storeReg(d + i, f(loadReg(a + i), loadReg(b + i)));
        };
      },
      ulpsCheck<T>(name, sleefUlps(accuracy)), counts<T>());
}
#endif

// Each level of a function and type against SLEEF: `ha` (the accuracy of SLEEF's form for HA) and `fast`
// (for LA and EP; SLEEF's only form where it has one), on the shared sources or, with a range (r32 and r64
// the 32f and 64f bound b, inputs in [-b, b]), spread values. Without SLEEF, a note.
#if defined(WYQ_HAVE_SLEEF)
#define WYQ_BENCH_VS_SLEEF(func, sleefFunc, haU, fastU) WYQ_BENCH_VS_SLEEF_RANGE(func, sleefFunc, haU, fastU, 0, 0)
#define WYQ_BENCH_VS_SLEEF_RANGE(func, sleefFunc, haU, fastU, r32, r64)                                       \
  do {                                                                                                        \
    using namespace ::wyq::bench::elementary;                                                                 \
    versusSleef<float>(#func "_32f_A24", "wyqs" #func "_32f_A24", #haU, &WYQ_SLEEF_F(sleefFunc, haU), -(r32), r32);        \
    versusSleef<float>(#func "_32f_A21", "wyqs" #func "_32f_A21", #fastU, &WYQ_SLEEF_F(sleefFunc, fastU), -(r32), r32);    \
    versusSleef<float>(#func "_32f_A11", "wyqs" #func "_32f_A11", #fastU, &WYQ_SLEEF_F(sleefFunc, fastU), -(r32), r32);    \
    versusSleef<double>(#func "_64f_A53", "wyqs" #func "_64f_A53", #haU, &WYQ_SLEEF_D(sleefFunc, haU), -(r64), r64);       \
    versusSleef<double>(#func "_64f_A50", "wyqs" #func "_64f_A50", #fastU, &WYQ_SLEEF_D(sleefFunc, fastU), -(r64), r64);   \
    versusSleef<double>(#func "_64f_A26", "wyqs" #func "_64f_A26", #fastU, &WYQ_SLEEF_D(sleefFunc, fastU), -(r64), r64);   \
  } while (0)
#else
#define WYQ_BENCH_VS_SLEEF(func, sleefFunc, haU, fastU) ::wyq::bench::skip(#func " vs sleef", "SLEEF is not installed")
#define WYQ_BENCH_VS_SLEEF_RANGE(func, sleefFunc, haU, fastU, r32, r64) WYQ_BENCH_VS_SLEEF(func, sleefFunc, haU, fastU)
#endif

}  // namespace wyq::bench::elementary

#endif
