// Hilbert transform benchmarks: the analytic signal of N = 2^6 ... 2^16 real points and of 100, 1000 and
// 4095 (non-power-of-two lengths, odd among them), against the same computation on FFTW: a real-to-complex
// plan into the destination, the one-sided weighting (1 at k = 0 and, for even N, k = N/2; 2 between;
// 0 above) with the 1/N of the inverse folded in, and an in-place complex inverse plan, both made with
// FFTW_MEASURE on one thread in single precision. A case's size is the bytes of its complex output.
// Results differ in their last bits: the check compares both sides on data in [-1, 1) within the rounding
// bound of two chains of two transforms (transform_checks.h), at the row's length or, where its output
// would not fit a check slot, at the largest power of two that does; each row says how far apart the
// sides are on its own data and length (the tests hold wyq to the definition).
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "transform_checks.h"
#include "wyq/wyqsignal.h"

#ifdef WYQ_HAVE_FFTW3F
#include <fftw3.h>
#endif

namespace wyq::bench {

namespace {

#ifdef WYQ_HAVE_FFTW3F
// X[k] *= w(k) / N over the half spectrum r2c wrote; the upper half is cleared.
[[gnu::noinline]] void weight(fftwf_complex* __restrict y, int n) {
  const float one = 1.0f / static_cast<float>(n), two = 2.0f / static_cast<float>(n);
  const int half = n / 2;
  y[0][0] *= one, y[0][1] *= one;
  for (int k = 1; k < (n + 1) / 2; ++k) y[k][0] *= two, y[k][1] *= two;
  if (n % 2 == 0) y[half][0] *= one, y[half][1] *= one;
  for (int k = half + 1; k < n; ++k) y[k][0] = 0.0f, y[k][1] = 0.0f;
}
#endif

struct Prepared {
  std::vector<Wyq8u> spec, buf;
};

void registerHilbertCases() {
  const auto size = wyqFunction<decltype(&wyqsHilbertGetSize_32f32fc)>("wyqsHilbertGetSize_32f32fc");
  const auto init = wyqFunction<decltype(&wyqsHilbertInit_32f32fc)>("wyqsHilbertInit_32f32fc");
  const auto run = wyqFunction<decltype(&wyqsHilbert_32f32fc)>("wyqsHilbert_32f32fc");
  std::vector<int> lengths;
  for (int order = 6; order <= 16; ++order) lengths.push_back(1 << order);
  for (int n : {100, 1000, 4095}) lengths.push_back(n);
  for (int n : lengths) {
    const std::string name = "Hilbert_32f32fc/" + std::to_string(n);
    // A spec of m points, or null.
    const auto prepare = [=](int m) {
      auto p = std::make_shared<Prepared>();
      int32_t s = 0, b = 0;
      bool ok = size && init && run && size(m, HintNone, &s, &b) == StatusOk;
      if (ok) {
        p->spec.resize(s + 1), p->buf.resize(b + 1);
        ok = init(m, HintNone, reinterpret_cast<HilbertSpec*>(p->spec.data()), p->buf.data()) == StatusOk;
      }
      return ok ? p : nullptr;
    };
    const auto p = prepare(n);
    if (!p) {
      skip(name, "the build does not serve this length");
      continue;
    }
#ifdef WYQ_HAVE_FFTW3F
    const auto length = [=](size_t bytes) { return checkedPowerOfTwo(bytes, n, sizeof(Wyq32fc)); };
    // The analytic signal's 2-norm is at most sqrt(2) times the signal's, sqrt(2N) on data in [-1, 1).
    const int c = length(detail::kCheckBytes);
    registerPair(
        name, "fftw",
        [=](size_t bytes) {
          const int m = length(bytes);
          const auto q = m == n ? p : prepare(m);  // a spec of the check's length for the check
          const Wyq32f* x = reinterpret_cast<const Wyq32f*>(buffer(0));
          Wyq32fc* y = reinterpret_cast<Wyq32fc*>(buffer(kFirstDestination));
          const HilbertSpec* spec = reinterpret_cast<const HilbertSpec*>(q->spec.data());
          Wyq8u* work = q->buf.data();
          return [=] {
            (void)q;  // holds the check's spec
            run(x, y, spec, work);
          };
        },
        [=](size_t bytes) {
          const int n = length(bytes);
          float* x = reinterpret_cast<float*>(buffer(0));
          fftwf_complex* y = reinterpret_cast<fftwf_complex*>(buffer(kFirstDestination));
          // Planned on scratch arrays: FFTW_MEASURE overwrites what it plans on.
          float* a = fftwf_alloc_real(n);
          fftwf_complex* c = fftwf_alloc_complex(n);
          fftwf_plan fwd = fftwf_plan_dft_r2c_1d(n, a, c, FFTW_MEASURE);
          fftwf_plan inv = fftwf_plan_dft_1d(n, c, c, FFTW_BACKWARD, FFTW_MEASURE);
          fftwf_free(c);
          fftwf_free(a);
          return [=] {
            fftwf_execute_dft_r2c(fwd, x, y);
            weight(y, n);
            fftwf_execute_dft(inv, y, y);
          };
        },
        transformVerify<float>(transformApart<float>(c, std::sqrt(2.0 * c), 2), false), Sizes{n * sizeof(Wyq32fc)});
#else
    skip(name, "FFTW (fftw3f) not installed");
#endif
  }
}
const CaseSource kHilbertCases(registerHilbertCases);

}  // namespace
}  // namespace wyq::bench
