// Vector-math benchmarks.
//   - Add, Mul, Div (each accuracy) and Floor against the plain loop written for speed, at 16, 1024 and
//     1 Mi elements: the shortest measures what a call costs beyond its arithmetic (dispatch, checks,
//     environment frame).
//   - The complex modulus and argument at each accuracy against a plain loop of the C library's hypot and
//     atan2 (calls, which no flag vectorises without changing their values), and against the vector
//     hypot/atan2 of SLEEF of comparable accuracy for the same instruction set (its 0.5/1.0-ulp forms for
//     the HA level, its 3.5-ulp forms for LA and EP).
// Everything here is compiled with the build's instruction-set flags.
#include <cmath>
#include <string>

#include "bench_support.h"
#include "vecmath/elementary.h"
#include "wyq/wyqvecmath.h"

#if defined(WYQ_HAVE_SLEEF)
#include <immintrin.h>
#include <sleef.h>

#include "vecmath/sleef_isa.h"
#endif

namespace wyq::bench {
namespace {

template <class T>
Sizes elementCounts() {
  return Sizes{16 * sizeof(T), 1024 * sizeof(T), (size_t{1} << 20) * sizeof(T)};
}

// floor(x) as the loop has it: the rounding instruction where the build has one (std::floor compiles to
// it when floating-point traps are off); else 2^23 (2^52) with x's sign added and taken away, which rounds
// to nearest, one down where that went up, and x's sign kept (floor(-0) is -0, floor(-0.5) is -1).
// Beyond 2^23 (2^52), and for infinities and NaNs, x is its own floor.
template <class T>
T floorOf(T x) {
#if defined(__SSE4_1__)
  return std::floor(x);
#else
  constexpr T big = sizeof(T) == 4 ? T(8388608.0) : T(4503599627370496.0);
  const T c = std::copysign(big, x);
  T t = (x + c) - c;
  t = t > x ? t - T(1) : t;
  return std::fabs(x) < big ? std::copysign(t, x) : x;
#endif
}

// Add, Mul and the HA division are the IEEE operation per element, Floor is exact: their rivals are
// checked bit for bit. The LA and EP divisions may differ from the IEEE quotient in their last bits.
template <class T>
void arithmetic(const char* type) {
  using Two = StatusCode (*)(const T*, const T*, T*, int32_t);
  using One = StatusCode (*)(const T*, T*, int32_t);
  const bool single = sizeof(T) == 4;
  auto two = [](Two f, const T* a, const T* b, T* d, int32_t n) { f(a, b, d, n); };
  const std::string t = type;
  const std::string ha = single ? "A24" : "A53";
  elementwiseVsLoop<T, T, T>("Add_" + t + "_" + ha, ("wyqsAdd_" + t + "_" + ha).c_str(), two,
                             [](T a, T b) { return a + b; }, exactOn<T>(), elementCounts<T>());
  elementwiseVsLoop<T, T, T>("Mul_" + t + "_" + ha, ("wyqsMul_" + t + "_" + ha).c_str(), two,
                             [](T a, T b) { return a * b; }, exactOn<T>(), elementCounts<T>());
  const char* const levels32[3] = {"A24", "A21", "A11"};
  const char* const levels64[3] = {"A53", "A50", "A26"};
  const char* const* levels = single ? levels32 : levels64;
  for (int l = 0; l < 3; ++l)
    elementwiseVsLoop<T, T, T>("Div_" + t + "_" + levels[l], ("wyqsDiv_" + t + "_" + levels[l]).c_str(), two,
                               [](T a, T b) { return a / b; },
                               l == 0 ? exactOn<T>() : elementary::ulpsCheck<T>("Div_" + t + "_" + levels[l], 0.5),
                               elementCounts<T>());
  elementwiseVsLoop<T, T>(
      "Floor_" + t, ("wyqsFloor_" + t).c_str(), [](One f, const T* s, T* d, int32_t n) { f(s, d, n); },
      [](T x) { return floorOf(x); }, exactOn<T>(), elementCounts<T>());
}

#if defined(WYQ_HAVE_SLEEF)
// One SLEEF vector of the build's width: its hypot and atan2 at two accuracies, and the split of
// interleaved complex elements into real and imaginary vectors (C per vector, in order).
template <class R>
struct SleefVec;

#if defined(__AVX__)
template <>
struct SleefVec<Wyq64f> {
  using V = __m256d;
  static constexpr int kElements = 4;
  static void split(const Wyq64fc* p, V& re, V& im) {
    const V a = _mm256_loadu_pd(&p[0].re), b = _mm256_loadu_pd(&p[2].re);
    const V lo = _mm256_permute2f128_pd(a, b, 0x20), hi = _mm256_permute2f128_pd(a, b, 0x31);
    re = _mm256_unpacklo_pd(lo, hi);
    im = _mm256_unpackhi_pd(lo, hi);
  }
  static void store(Wyq64f* d, V v) { _mm256_storeu_pd(d, v); }
};
template <>
struct SleefVec<Wyq32f> {
  using V = __m256;
  static constexpr int kElements = 8;
  static void split(const Wyq32fc* p, V& re, V& im) {
    const V a = _mm256_loadu_ps(&p[0].re), b = _mm256_loadu_ps(&p[4].re);
    const V lo = _mm256_permute2f128_ps(a, b, 0x20), hi = _mm256_permute2f128_ps(a, b, 0x31);
    re = _mm256_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0));
    im = _mm256_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1));
  }
  static void store(Wyq32f* d, V v) { _mm256_storeu_ps(d, v); }
};
#else
template <>
struct SleefVec<Wyq64f> {
  using V = __m128d;
  static constexpr int kElements = 2;
  static void split(const Wyq64fc* p, V& re, V& im) {
    const V a = _mm_loadu_pd(&p[0].re), b = _mm_loadu_pd(&p[1].re);
    re = _mm_unpacklo_pd(a, b);
    im = _mm_unpackhi_pd(a, b);
  }
  static void store(Wyq64f* d, V v) { _mm_storeu_pd(d, v); }
};
template <>
struct SleefVec<Wyq32f> {
  using V = __m128;
  static constexpr int kElements = 4;
  static void split(const Wyq32fc* p, V& re, V& im) {
    const V a = _mm_loadu_ps(&p[0].re), b = _mm_loadu_ps(&p[2].re);
    re = _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
    im = _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
  }
  static void store(Wyq32f* d, V v) { _mm_storeu_ps(d, v); }
};
#endif

// The SLEEF functions of one real type: hypot and atan2(im, re) at the accurate and the 3.5-ulp level.
template <class R>
struct SleefFns;
template <>
struct SleefFns<Wyq64f> {
  using V = SleefVec<Wyq64f>::V;
  static V hypotAccurate(V x, V y) { return WYQ_SLEEF_D(hypot, u05)(x, y); }
  static V hypotFast(V x, V y) { return WYQ_SLEEF_D(hypot, u35)(x, y); }
  static V atan2Accurate(V y, V x) { return WYQ_SLEEF_D(atan2, u10)(y, x); }
  static V atan2Fast(V y, V x) { return WYQ_SLEEF_D(atan2, u35)(y, x); }
};
template <>
struct SleefFns<Wyq32f> {
  using V = SleefVec<Wyq32f>::V;
  static V hypotAccurate(V x, V y) { return WYQ_SLEEF_F(hypot, u05)(x, y); }
  static V hypotFast(V x, V y) { return WYQ_SLEEF_F(hypot, u35)(x, y); }
  static V atan2Accurate(V y, V x) { return WYQ_SLEEF_F(atan2, u10)(y, x); }
  static V atan2Fast(V y, V x) { return WYQ_SLEEF_F(atan2, u35)(y, x); }
};

// A case against SLEEF: Fn(re, im) over whole vectors (every case size is a multiple of the width).
template <class C, class R, class Vfn>
void versusSleef(const std::string& name, const char* wyqName, const std::string& rival, Vfn vfn) {
  using Fn = StatusCode (*)(const C*, R*, int32_t);
  const Fn fn = wyqFunction<Fn>(wyqName);
  if (!fn) return;
  using S = SleefVec<R>;
  registerPair(
      name, rival,
      [=](size_t bytes) {
        const auto* s = reinterpret_cast<const C*>(buffer(0));
        R* d = reinterpret_cast<R*>(buffer(kFirstDestination));
        const auto n = static_cast<int32_t>(elementary::whole<S::kElements>(bytes / sizeof(C)));
        return [=] { fn(s, d, n); };
      },
      [=](size_t bytes) {
        const auto* s = reinterpret_cast<const C*>(buffer(0));
        R* d = reinterpret_cast<R*>(buffer(kFirstDestination));
        const size_t n = elementary::whole<S::kElements>(bytes / sizeof(C));
        return [=] {
          for (size_t i = 0; i < n; i += S::kElements) {
            typename S::V re, im;
            S::split(s + i, re, im);
            S::store(d + i, vfn(re, im));
          }
        };
      },
      elementary::ulpsCheck<R>(name, elementary::sleefUlps(rival.c_str() + 5)));
}
#endif

template <class C, class R>
void modulusAndArgument(const char* type, const char* const (&levels)[3]) {
  using Fn = StatusCode (*)(const C*, R*, int32_t);
  for (int l = 0; l < 3; ++l) {
    const char* level = levels[l];
    const std::string abs = std::string("wyqsAbs_") + type + "_" + level;
    const std::string arg = std::string("wyqsArg_") + type + "_" + level;
    elementwiseVsLoop<R, C>(
        abs.substr(4), abs.c_str(), [](Fn f, const C* s, R* d, int32_t n) { f(s, d, n); },
        [](C c) { return std::hypot(c.re, c.im); }, elementary::ulpsCheck<R>(abs, 1));
    elementwiseVsLoop<R, C>(
        arg.substr(4), arg.c_str(), [](Fn f, const C* s, R* d, int32_t n) { f(s, d, n); },
        [](C c) { return std::atan2(c.im, c.re); }, elementary::ulpsCheck<R>(arg, 1));
#if defined(WYQ_HAVE_SLEEF)
    using F = SleefFns<R>;
    using V = typename SleefVec<R>::V;
    const std::string isa = WYQ_SLEEF_ISA_TEXT(WYQ_SLEEF_ISA);
    if (l == 0) {
      versusSleef<C, R>(abs.substr(4), abs.c_str(), "sleef_u05_" + isa,
                        [](V re, V im) { return F::hypotAccurate(re, im); });
      versusSleef<C, R>(arg.substr(4), arg.c_str(), "sleef_u10_" + isa,
                        [](V re, V im) { return F::atan2Accurate(im, re); });
    } else {
      versusSleef<C, R>(abs.substr(4), abs.c_str(), "sleef_u35_" + isa,
                        [](V re, V im) { return F::hypotFast(re, im); });
      versusSleef<C, R>(arg.substr(4), arg.c_str(), "sleef_u35_" + isa,
                        [](V re, V im) { return F::atan2Fast(im, re); });
    }
#else
    if (l == 0) skip(abs.substr(4) + " and " + arg.substr(4) + " vs sleef", "SLEEF is not installed");
#endif
  }
}

}  // namespace

void registerVecmathCases() {
  arithmetic<Wyq32f>("32f");
  arithmetic<Wyq64f>("64f");
  static const char* const k32[3] = {"A24", "A21", "A11"};
  static const char* const k64[3] = {"A53", "A50", "A26"};
  modulusAndArgument<Wyq32fc, Wyq32f>("32fc", k32);
  modulusAndArgument<Wyq64fc, Wyq64f>("64fc", k64);
}

const CaseSource kVecmathCases(registerVecmathCases);

}  // namespace wyq::bench
