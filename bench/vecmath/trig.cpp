// Sines, cosines, tangents, sine-cosine pairs, complex exponentials and arctangents at every level against
// SLEEF of the same instruction set: its 1.0-ulp forms for HA, its 3.5-ulp forms for LA and EP, on
// arguments spread over (-100, 100) and, as a second row for the periodic functions, over (-1e6, 1e6)
// (beyond the float fast ranges of 10000 and 8256 and the double HA range of 65536). The complex
// exponential's rival is SLEEF's sine-cosine pair with the two parts interleaved.
#include <string>
#include <type_traits>

#include "vecmath/elementary.h"

namespace wyq::bench {
namespace {

#if defined(WYQ_HAVE_SLEEF)
using elementary::counts;
using elementary::loadReg;
using elementary::SleefReg;
using elementary::source;
using elementary::storeReg;

// {c0, s0, c1, s1, ...} from the registers of cosines and sines.
#if defined(__AVX__)
inline void storeInterleaved(float* p, __m256 c, __m256 s) {
  const __m256 lo = _mm256_unpacklo_ps(c, s), hi = _mm256_unpackhi_ps(c, s);
  _mm256_storeu_ps(p, _mm256_permute2f128_ps(lo, hi, 0x20));
  _mm256_storeu_ps(p + 8, _mm256_permute2f128_ps(lo, hi, 0x31));
}
inline void storeInterleaved(double* p, __m256d c, __m256d s) {
  const __m256d lo = _mm256_unpacklo_pd(c, s), hi = _mm256_unpackhi_pd(c, s);
  _mm256_storeu_pd(p, _mm256_permute2f128_pd(lo, hi, 0x20));
  _mm256_storeu_pd(p + 4, _mm256_permute2f128_pd(lo, hi, 0x31));
}
#else
inline void storeInterleaved(float* p, __m128 c, __m128 s) {
  _mm_storeu_ps(p, _mm_unpacklo_ps(c, s));
  _mm_storeu_ps(p + 4, _mm_unpackhi_ps(c, s));
}
inline void storeInterleaved(double* p, __m128d c, __m128d s) {
  _mm_storeu_pd(p, _mm_unpacklo_pd(c, s));
  _mm_storeu_pd(p + 2, _mm_unpackhi_pd(c, s));
}
#endif

// SinCos (Cis false) or CIS of one level against SLEEF's pair f over [-b, b].
template <bool Cis, class T, class F>
void pairVersusSleef(const std::string& name, const char* wyqName, const char* accuracy, F f, double b) {
  using Complex = std::conditional_t<sizeof(T) == 4, Wyq32fc, Wyq64fc>;
  using Fn = std::conditional_t<Cis, StatusCode (*)(const T*, Complex*, int32_t), StatusCode (*)(const T*, T*, T*, int32_t)>;
  const Fn fn = wyqFunction<Fn>(wyqName);
  if (!fn) return;
  constexpr size_t kW = sizeof(SleefReg<T>) / sizeof(T);
  registerPair(
      name, elementary::sleefName(accuracy),
      [=](size_t bytes) {
        const auto n = static_cast<int32_t>(elementary::whole<kW>(bytes / sizeof(T)));
        const T* s = source<T>(n, -b, b);
        T* d1 = reinterpret_cast<T*>(buffer(kFirstDestination));
        T* d2 = reinterpret_cast<T*>(buffer(kFirstDestination + 2));
        return [=] {
          if constexpr (Cis) fn(s, reinterpret_cast<Complex*>(d1), n);
          else fn(s, d1, d2, n);
        };
      },
      [=](size_t bytes) {
        const size_t n = elementary::whole<kW>(bytes / sizeof(T));
        const T* s = source<T>(n, -b, b);
        T* d1 = reinterpret_cast<T*>(buffer(kFirstDestination));
        T* d2 = reinterpret_cast<T*>(buffer(kFirstDestination + 2));
        return [=] {
          for (size_t i = 0; i < n; i += kW) {
            const auto r = f(loadReg(s + i));  // x: the sines, y: the cosines
            if constexpr (Cis) {
              storeInterleaved(d1 + 2 * i, r.y, r.x);
            } else {
              storeReg(d1 + i, r.x);
              storeReg(d2 + i, r.y);
            }
          }
        };
      },
      elementary::ulpsCheck<T>(name, elementary::sleefUlps(accuracy)), counts<T>());
}

#define WYQ_BENCH_PAIR(cis, func, tf, td, b)                                                                                  \
  do {                                                                                                                        \
    const std::string r = " |x|<" #b;                                                                                         \
    pairVersusSleef<cis, float>(#func "_" #tf "_A24" + r, "wyqs" #func "_" #tf "_A24", "u10", &WYQ_SLEEF_F(sincos, u10), b);  \
    pairVersusSleef<cis, float>(#func "_" #tf "_A21" + r, "wyqs" #func "_" #tf "_A21", "u35", &WYQ_SLEEF_F(sincos, u35), b);  \
    pairVersusSleef<cis, float>(#func "_" #tf "_A11" + r, "wyqs" #func "_" #tf "_A11", "u35", &WYQ_SLEEF_F(sincos, u35), b);  \
    pairVersusSleef<cis, double>(#func "_" #td "_A53" + r, "wyqs" #func "_" #td "_A53", "u10", &WYQ_SLEEF_D(sincos, u10), b); \
    pairVersusSleef<cis, double>(#func "_" #td "_A50" + r, "wyqs" #func "_" #td "_A50", "u35", &WYQ_SLEEF_D(sincos, u35), b); \
    pairVersusSleef<cis, double>(#func "_" #td "_A26" + r, "wyqs" #func "_" #td "_A26", "u35", &WYQ_SLEEF_D(sincos, u35), b); \
  } while (0)
// The six entries of one function over [-b, b], the case names carrying the range.
#define WYQ_BENCH_TRIG(func, sleefFunc, b)                                                                  \
  do {                                                                                                      \
    using namespace ::wyq::bench::elementary;                                                               \
    const std::string r = " |x|<" #b;                                                                       \
    versusSleef<float>(#func "_32f_A24" + r, "wyqs" #func "_32f_A24", "u10", &WYQ_SLEEF_F(sleefFunc, u10), -(b), b);  \
    versusSleef<float>(#func "_32f_A21" + r, "wyqs" #func "_32f_A21", "u35", &WYQ_SLEEF_F(sleefFunc, u35), -(b), b);  \
    versusSleef<float>(#func "_32f_A11" + r, "wyqs" #func "_32f_A11", "u35", &WYQ_SLEEF_F(sleefFunc, u35), -(b), b);  \
    versusSleef<double>(#func "_64f_A53" + r, "wyqs" #func "_64f_A53", "u10", &WYQ_SLEEF_D(sleefFunc, u10), -(b), b); \
    versusSleef<double>(#func "_64f_A50" + r, "wyqs" #func "_64f_A50", "u35", &WYQ_SLEEF_D(sleefFunc, u35), -(b), b); \
    versusSleef<double>(#func "_64f_A26" + r, "wyqs" #func "_64f_A26", "u35", &WYQ_SLEEF_D(sleefFunc, u35), -(b), b); \
  } while (0)

void registerTrigCases() {
  WYQ_BENCH_TRIG(Sin, sin, 100);
  WYQ_BENCH_TRIG(Sin, sin, 1e6);
  WYQ_BENCH_TRIG(Cos, cos, 100);
  WYQ_BENCH_TRIG(Cos, cos, 1e6);
  WYQ_BENCH_TRIG(Tan, tan, 100);
  WYQ_BENCH_TRIG(Tan, tan, 1e6);
  WYQ_BENCH_TRIG(Atan, atan, 100);
  // atan2(y, x) over the four quadrants: y and x both over [-100, 100], in two orders.
  for (const char* l : {"A24", "A21", "A11"}) {
    const bool ha = std::string(l) == "A24";
    elementary::binaryVersusSleef<float>(std::string("Atan2_32f_") + l, (std::string("wyqsAtan2_32f_") + l).c_str(),
                                         ha ? "u10" : "u35", ha ? &WYQ_SLEEF_F(atan2, u10) : &WYQ_SLEEF_F(atan2, u35),
                                         -100, 100, -100, 100);
  }
  for (const char* l : {"A53", "A50", "A26"}) {
    const bool ha = std::string(l) == "A53";
    elementary::binaryVersusSleef<double>(std::string("Atan2_64f_") + l, (std::string("wyqsAtan2_64f_") + l).c_str(),
                                          ha ? "u10" : "u35", ha ? &WYQ_SLEEF_D(atan2, u10) : &WYQ_SLEEF_D(atan2, u35),
                                          -100, 100, -100, 100);
  }
  WYQ_BENCH_PAIR(false, SinCos, 32f, 64f, 100);
  WYQ_BENCH_PAIR(false, SinCos, 32f, 64f, 1e6);
  WYQ_BENCH_PAIR(true, CIS, 32fc, 64fc, 100);
  WYQ_BENCH_PAIR(true, CIS, 32fc, 64fc, 1e6);
}
#else
void registerTrigCases() { skip("trigonometry vs sleef", "SLEEF is not installed"); }
#endif

const CaseSource kTrigCases(registerTrigCases);

}  // namespace
}  // namespace wyq::bench
