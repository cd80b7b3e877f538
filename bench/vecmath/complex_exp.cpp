// The complex exponent at every level against the SLEEF composite of the same instruction set: e^x from
// its exp (1.0 ulp, its only form) times the sine-cosine pair of y (1.0 ulp for HA, 3.5 ulp for LA and
// EP), on parts spread over [-50, 50] (every result finite and normal, every element on the vector path).
#include <string>
#include <type_traits>

#include "vecmath/elementary.h"

namespace wyq::bench {
namespace {

#if defined(WYQ_HAVE_SLEEF)
using elementary::counts;
using elementary::SleefReg;
using elementary::source;

// The parts of one register pair of interleaved elements, and their inverse: the lanes come out in a
// permuted element order that the store puts back.
#if defined(__AVX__)
inline void split(const float* p, __m256& re, __m256& im) {
  const __m256 a = _mm256_loadu_ps(p), b = _mm256_loadu_ps(p + 8);
  re = _mm256_shuffle_ps(a, b, 0x88), im = _mm256_shuffle_ps(a, b, 0xDD);
}
inline void split(const double* p, __m256d& re, __m256d& im) {
  const __m256d a = _mm256_loadu_pd(p), b = _mm256_loadu_pd(p + 4);
  re = _mm256_unpacklo_pd(a, b), im = _mm256_unpackhi_pd(a, b);
}
inline void join(float* p, __m256 re, __m256 im) {
  _mm256_storeu_ps(p, _mm256_unpacklo_ps(re, im));
  _mm256_storeu_ps(p + 8, _mm256_unpackhi_ps(re, im));
}
inline void join(double* p, __m256d re, __m256d im) {
  _mm256_storeu_pd(p, _mm256_unpacklo_pd(re, im));
  _mm256_storeu_pd(p + 4, _mm256_unpackhi_pd(re, im));
}
inline __m256 mul(__m256 a, __m256 b) { return _mm256_mul_ps(a, b); }
inline __m256d mul(__m256d a, __m256d b) { return _mm256_mul_pd(a, b); }
#else
inline void split(const float* p, __m128& re, __m128& im) {
  const __m128 a = _mm_loadu_ps(p), b = _mm_loadu_ps(p + 4);
  re = _mm_shuffle_ps(a, b, 0x88), im = _mm_shuffle_ps(a, b, 0xDD);
}
inline void split(const double* p, __m128d& re, __m128d& im) {
  const __m128d a = _mm_loadu_pd(p), b = _mm_loadu_pd(p + 2);
  re = _mm_unpacklo_pd(a, b), im = _mm_unpackhi_pd(a, b);
}
inline void join(float* p, __m128 re, __m128 im) {
  _mm_storeu_ps(p, _mm_unpacklo_ps(re, im));
  _mm_storeu_ps(p + 4, _mm_unpackhi_ps(re, im));
}
inline void join(double* p, __m128d re, __m128d im) {
  _mm_storeu_pd(p, _mm_unpacklo_pd(re, im));
  _mm_storeu_pd(p + 2, _mm_unpackhi_pd(re, im));
}
inline __m128 mul(__m128 a, __m128 b) { return _mm_mul_ps(a, b); }
inline __m128d mul(__m128d a, __m128d b) { return _mm_mul_pd(a, b); }
#endif

// One entry against exp(x) * {cos y, sin y}; n complex elements are 2n parts of the spread source.
template <class T, class Exp, class SinCos>
void expVersusSleef(const std::string& name, const char* wyqName, const char* accuracy, Exp e, SinCos sc) {
  using Complex = std::conditional_t<sizeof(T) == 4, Wyq32fc, Wyq64fc>;
  using Fn = StatusCode (*)(const Complex*, Complex*, int32_t);
  const Fn fn = wyqFunction<Fn>(wyqName);
  if (!fn) return;
  constexpr size_t kW = sizeof(SleefReg<T>) / sizeof(T);
  const Sizes sizes{1024 * sizeof(Complex), (size_t{1} << 20) * sizeof(Complex)};
  registerPair(
      name, elementary::sleefName(accuracy),
      [=](size_t bytes) {
        const auto n = static_cast<int32_t>(elementary::whole<kW>(bytes / sizeof(Complex)));
        const auto* s = reinterpret_cast<const Complex*>(source<T>(2 * static_cast<size_t>(n), -50, 50));
        auto* d = reinterpret_cast<Complex*>(buffer(kFirstDestination));
        return [=] { fn(s, d, n); };
      },
      [=](size_t bytes) {
        const size_t n = elementary::whole<kW>(bytes / sizeof(Complex));
        const T* s = source<T>(2 * n, -50, 50);
        T* d = reinterpret_cast<T*>(buffer(kFirstDestination));
        return [=] {
          for (size_t i = 0; i < 2 * n; i += 2 * kW) {
            SleefReg<T> x, y;
            split(s + i, x, y);
            const SleefReg<T> ex = e(x);
            const auto r = sc(y);  // x: the sines, y: the cosines
            join(d + i, mul(ex, r.y), mul(ex, r.x));
          }
        };
      },
      // SLEEF's exponential and sine or cosine, then their product rounded: its units, 1 and a half.
      elementary::ulpsCheck<T>(name, elementary::sleefUlps(accuracy) + 1.5), sizes);
}

void registerComplexExpCases() {
  expVersusSleef<float>("Exp_32fc_A24", "wyqsExp_32fc_A24", "u10", &WYQ_SLEEF_F(exp, u10), &WYQ_SLEEF_F(sincos, u10));
  expVersusSleef<float>("Exp_32fc_A21", "wyqsExp_32fc_A21", "u35", &WYQ_SLEEF_F(exp, u10), &WYQ_SLEEF_F(sincos, u35));
  expVersusSleef<float>("Exp_32fc_A11", "wyqsExp_32fc_A11", "u35", &WYQ_SLEEF_F(exp, u10), &WYQ_SLEEF_F(sincos, u35));
  expVersusSleef<double>("Exp_64fc_A53", "wyqsExp_64fc_A53", "u10", &WYQ_SLEEF_D(exp, u10), &WYQ_SLEEF_D(sincos, u10));
  expVersusSleef<double>("Exp_64fc_A50", "wyqsExp_64fc_A50", "u35", &WYQ_SLEEF_D(exp, u10), &WYQ_SLEEF_D(sincos, u35));
  expVersusSleef<double>("Exp_64fc_A26", "wyqsExp_64fc_A26", "u35", &WYQ_SLEEF_D(exp, u10), &WYQ_SLEEF_D(sincos, u35));
}
#else
void registerComplexExpCases() { skip("complex exponent vs sleef", "SLEEF is not installed"); }
#endif

const CaseSource kComplexExpCases(registerComplexExpCases);

}  // namespace
}  // namespace wyq::bench
