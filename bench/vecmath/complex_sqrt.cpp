// Complex square roots against the SLEEF composite of the build's instruction set: |z| = hypot(x, y),
// ROOT1 = sqrt((|x| + |z|) / 2), ROOT2 = |y| / (2 ROOT1), placed by the sign of x with the sign of y on
// the imaginary part, one register of elements at a time (SLEEF has no complex functions). HA against the
// 0.5-ulp forms of sqrt and hypot, LA and EP against the 3.5-ulp forms, at 1024 and 1 Mi elements. The
// sources are random parts of either sign, magnitudes 2^-8 to 2^8.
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

#if defined(WYQ_HAVE_SLEEF)

template <class C>
using Unary = StatusCode (*)(const C*, C*, int32_t);

// n elements of random parts in a spare destination slot, the same for both sides.
template <class C>
const C* source(size_t n) {
  using R = decltype(C{}.re);
  C* s = reinterpret_cast<C*>(buffer(kFirstDestination + 1));
  uint64_t st = 0x243F6A8885A308D3ull;
  auto part = [&] {
    st = st * 6364136223846793005ull + 1442695040888963407ull;
    const double m = 1.0 + static_cast<double>(st >> 11) * 0x1p-53;
    const int e = static_cast<int>((st >> 3) % 17) - 8;
    return static_cast<R>((st & 4) ? -std::ldexp(m, e) : std::ldexp(m, e));
  };
  for (size_t i = 0; i < n; ++i) s[i] = C{part(), part()};
  return s;
}

// One register pair of complex elements: the parts separated and put back without lane-crossing moves
// (the same in-lane order both ways), and the composite on the parts.
#if defined(__AVX__)
using RF = __m256;
using RD = __m256d;
inline void split(const float* p, RF& re, RF& im) {
  const RF a = _mm256_loadu_ps(p), b = _mm256_loadu_ps(p + 8);
  re = _mm256_shuffle_ps(a, b, 0x88), im = _mm256_shuffle_ps(a, b, 0xDD);
}
inline void join(float* p, RF re, RF im) {
  _mm256_storeu_ps(p, _mm256_unpacklo_ps(re, im));
  _mm256_storeu_ps(p + 8, _mm256_unpackhi_ps(re, im));
}
inline void split(const double* p, RD& re, RD& im) {
  const RD a = _mm256_loadu_pd(p), b = _mm256_loadu_pd(p + 4);
  re = _mm256_unpacklo_pd(a, b), im = _mm256_unpackhi_pd(a, b);
}
inline void join(double* p, RD re, RD im) {
  _mm256_storeu_pd(p, _mm256_unpacklo_pd(re, im));
  _mm256_storeu_pd(p + 4, _mm256_unpackhi_pd(re, im));
}
inline RF absOf(RF x) { return _mm256_andnot_ps(_mm256_set1_ps(-0.0f), x); }
inline RD absOf(RD x) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), x); }
inline RF signOf(RF x) { return _mm256_and_ps(_mm256_set1_ps(-0.0f), x); }
inline RD signOf(RD x) { return _mm256_and_pd(_mm256_set1_pd(-0.0), x); }
inline RF bySign(RF s, RF a, RF b) { return _mm256_blendv_ps(b, a, s); }
inline RD bySign(RD s, RD a, RD b) { return _mm256_blendv_pd(b, a, s); }
inline RF orOf(RF a, RF b) { return _mm256_or_ps(a, b); }
inline RD orOf(RD a, RD b) { return _mm256_or_pd(a, b); }
#else
using RF = __m128;
using RD = __m128d;
inline void split(const float* p, RF& re, RF& im) {
  const RF a = _mm_loadu_ps(p), b = _mm_loadu_ps(p + 4);
  re = _mm_shuffle_ps(a, b, 0x88), im = _mm_shuffle_ps(a, b, 0xDD);
}
inline void join(float* p, RF re, RF im) {
  _mm_storeu_ps(p, _mm_unpacklo_ps(re, im));
  _mm_storeu_ps(p + 4, _mm_unpackhi_ps(re, im));
}
inline void split(const double* p, RD& re, RD& im) {
  const RD a = _mm_loadu_pd(p), b = _mm_loadu_pd(p + 2);
  re = _mm_unpacklo_pd(a, b), im = _mm_unpackhi_pd(a, b);
}
inline void join(double* p, RD re, RD im) {
  _mm_storeu_pd(p, _mm_unpacklo_pd(re, im));
  _mm_storeu_pd(p + 2, _mm_unpackhi_pd(re, im));
}
inline RF absOf(RF x) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), x); }
inline RD absOf(RD x) { return _mm_andnot_pd(_mm_set1_pd(-0.0), x); }
inline RF signOf(RF x) { return _mm_and_ps(_mm_set1_ps(-0.0f), x); }
inline RD signOf(RD x) { return _mm_and_pd(_mm_set1_pd(-0.0), x); }
// the sign bit spread over the lane (SSE2 has no variable blend)
inline RF bySign(RF s, RF a, RF b) {
  const RF m = _mm_castsi128_ps(_mm_srai_epi32(_mm_castps_si128(s), 31));
  return _mm_or_ps(_mm_and_ps(m, a), _mm_andnot_ps(m, b));
}
inline RD bySign(RD s, RD a, RD b) {
  const RD m = _mm_castsi128_pd(_mm_shuffle_epi32(_mm_srai_epi32(_mm_castpd_si128(s), 31), 0xF5));
  return _mm_or_pd(_mm_and_pd(m, a), _mm_andnot_pd(m, b));
}
inline RF orOf(RF a, RF b) { return _mm_or_ps(a, b); }
inline RD orOf(RD a, RD b) { return _mm_or_pd(a, b); }
#endif

template <class Reg, class R, class Sq, class Hyp>
inline void composite(R* p, const R* s, Sq sq, Hyp hyp) {
  Reg x, y;
  split(s, x, y);
  const Reg ax = absOf(x), ay = absOf(y);
  const Reg z = hyp(x, y);
  const Reg r1 = sq((ax + z) * R(0.5));
  const Reg r2 = ay / (r1 + r1);
  join(p, bySign(x, r2, r1), orOf(bySign(x, r1, r2), signOf(y)));
}

template <class C, class Reg, class Sq, class Hyp>
void versusComposite(const std::string& name, const char* accuracy, Sq sq, Hyp hyp) {
  using R = decltype(C{}.re);
  const Unary<C> fn = wyqFunction<Unary<C>>(("wyqs" + name).c_str());
  if (!fn) return;
  constexpr size_t kW = sizeof(Reg) / sizeof(R);  // elements per register pair
  const Sizes sizes{1024 * sizeof(C), (size_t{1} << 20) * sizeof(C)};
  registerPair(
      name, std::string("sleef_sqrt_hypot_") + accuracy + "_" + WYQ_SLEEF_ISA_TEXT(WYQ_SLEEF_ISA),
      [=](size_t bytes) {
        const size_t n = elementary::whole<kW>(bytes / sizeof(C));
        const C* s = source<C>(n);
        C* d = reinterpret_cast<C*>(buffer(kFirstDestination));
        return [=] { fn(s, d, static_cast<int32_t>(n)); };
      },
      [=](size_t bytes) {
        const size_t n = elementary::whole<kW>(bytes / sizeof(C));
        const R* s = &source<C>(n)->re;
        R* d = reinterpret_cast<R*>(buffer(kFirstDestination));
        return [=] {
          for (size_t i = 0; i < 2 * n; i += 2 * kW) composite<Reg, R>(d + i, s + i, sq, hyp);
        };
      },
      // SLEEF's square root and modulus, then a sum, a halving and a quotient rounded: its units and 2.
      elementary::ulpsCheck<R>(name, elementary::sleefUlps(accuracy) + 2), sizes);
}

void registerComplexSqrtCases() {
  versusComposite<Wyq32fc, RF>("Sqrt_32fc_A24", "u05", &WYQ_SLEEF_F(sqrt, u05), &WYQ_SLEEF_F(hypot, u05));
  versusComposite<Wyq32fc, RF>("Sqrt_32fc_A21", "u35", &WYQ_SLEEF_F(sqrt, u35), &WYQ_SLEEF_F(hypot, u35));
  versusComposite<Wyq32fc, RF>("Sqrt_32fc_A11", "u35", &WYQ_SLEEF_F(sqrt, u35), &WYQ_SLEEF_F(hypot, u35));
  versusComposite<Wyq64fc, RD>("Sqrt_64fc_A53", "u05", &WYQ_SLEEF_D(sqrt, u05), &WYQ_SLEEF_D(hypot, u05));
  versusComposite<Wyq64fc, RD>("Sqrt_64fc_A50", "u35", &WYQ_SLEEF_D(sqrt, u35), &WYQ_SLEEF_D(hypot, u35));
  versusComposite<Wyq64fc, RD>("Sqrt_64fc_A26", "u35", &WYQ_SLEEF_D(sqrt, u35), &WYQ_SLEEF_D(hypot, u35));
}
#else
void registerComplexSqrtCases() { skip("Sqrt_32fc/64fc vs sleef", "SLEEF is not installed"); }
#endif

const CaseSource kComplexSqrtCases(registerComplexSqrtCases);

}  // namespace
}  // namespace wyq::bench
