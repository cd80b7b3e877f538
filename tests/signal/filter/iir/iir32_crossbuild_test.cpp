// Every build of the signal library of this word size filters alike with single-precision coefficients,
// bit for bit: each build sizes and builds its own state (the AVX2 build's sizes differ) from the same
// taps and filters the same signal in two calls.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "signal/filter/iir/iir_reference.h"
#include "support/crossbuild.h"

using namespace wyq::test;
using namespace wyq::test::iir;

namespace {

using SizeFn = StatusCode (*)(int32_t, int32_t*);
using InitFn = StatusCode (*)(void**, const void*, int32_t, const void*, Wyq8u*);

// One kind in one build: state from size and init, then run(x, y, len, state) twice.
template <class T, class Run>
std::vector<T> runIn(const Build& b, const char* sizeName, const char* initName, const void* taps, int count,
                     const std::vector<T>& x, Run run, const char* runName) {
  std::string error;
  auto size = reinterpret_cast<SizeFn>(exportOf(b, sizeName, &error));
  auto init = reinterpret_cast<InitFn>(exportOf(b, initName, &error));
  void* fn = exportOf(b, runName, &error);
  // EXPECT records a failure and carries on, so the early return below keeps a missing export from
  // being called through a null pointer. The caller then gets an empty vector, which agree
  // compares over zero samples.
  EXPECT_TRUE(size && init && fn) << error;
  if (!size || !init || !fn) return {};
  int32_t bytes = 0;
  EXPECT_EQ(size(count, &bytes), StatusOk);
  std::vector<Wyq8u> mem(bytes);
  void* st = nullptr;
  EXPECT_EQ(init(&st, taps, count, nullptr, mem.data()), StatusOk);
  std::vector<T> y(x.size());
  // Despite its name, half is a third of the signal: 2100 samples are cut into 700 and 1400. The
  // second call continues from the delay line the first one left in the state, so mem must stay
  // alive across both.
  const int32_t half = static_cast<int32_t>(x.size() / 3), n = static_cast<int32_t>(x.size());
  EXPECT_EQ(run(fn, x.data(), y.data(), half, st), StatusOk);
  EXPECT_EQ(run(fn, x.data() + half, y.data() + half, n - half, st), StatusOk);
  return y;
}

template <class T, class Run>
void agree(const char* sizeName, const char* initName, const char* runName, const void* taps, int count, Run run) {
  SCOPED_TRACE(::testing::Message() << initName << " " << count);
  std::string error;
  const std::vector<Build> builds = runnableBuilds("wyqsignal", &error);
  ASSERT_TRUE(error.empty()) << error;
  const std::vector<T> x = signal<T>(2100, 17, 20000);
  std::vector<T> first;
  for (const Build& b : builds) {
    const std::vector<T> y = runIn<T>(b, sizeName, initName, taps, count, x, run, runName);
    // The first build that returns samples becomes the baseline for the later ones. Bytes are
    // compared rather than values, so +0 against -0 counts as a difference and equal NaN patterns
    // do not.
    if (first.empty()) first = y;
    else
      for (size_t i = 0; i < y.size(); ++i)
        if (std::memcmp(&first[i], &y[i], sizeof(T)) != 0) {
          ADD_FAILURE() << b.name << ": sample " << i << " differs";
          break;
        }
  }
}

// The export arrives as an untyped address and is cast to the signature built from T. Names are
// plain strings, so the compiler cannot catch a T that does not match the named function.
template <class T>
auto plainRun() {
  return [](void* fn, const T* s, T* d, int32_t n, void* st) {
    return reinterpret_cast<StatusCode (*)(const T*, T*, int32_t, void*)>(fn)(s, d, n, st);
  };
}
// As plainRun, for exports that take a scale factor; the fixed 1 halves the results, so odd values
// also exercise the rounding.
template <class T>
auto scaledRun() {
  return [](void* fn, const T* s, T* d, int32_t n, void* st) {
    return reinterpret_cast<StatusCode (*)(const T*, T*, int32_t, void*, int32_t)>(fn)(s, d, n, st, 1);
  };
}

std::vector<float> real(std::vector<Wyq64f> t) { return std::vector<float>(t.begin(), t.end()); }
std::vector<Wyq32fc> cplx(std::vector<Wyq64fc> t) {
  std::vector<Wyq32fc> r(t.size());
  for (size_t i = 0; i < t.size(); ++i) r[i] = Wyq32fc{static_cast<float>(t[i].re), static_cast<float>(t[i].im)};
  return r;
}

TEST(Iir32CrossBuild, FilteringAgrees) {
  // Orders 2 and 8 fall in the range where the AVX2 build's state is larger, order 12 lies beyond
  // it.
  for (const int n : {2, 8, 12}) {
    const auto t = real(arTaps<Wyq64f>(n, n));
    const auto c = cplx(arTaps<Wyq64fc>(n, n));
    agree<Wyq32f>("wyqsIIRGetStateSize_32f", "wyqsIIRInit_32f", "wyqsIIR_32f", t.data(), n, plainRun<Wyq32f>());
    agree<Wyq32fc>("wyqsIIRGetStateSize_32fc", "wyqsIIRInit_32fc", "wyqsIIR_32fc", c.data(), n, plainRun<Wyq32fc>());
  }
  const auto bq = real(bqTaps<Wyq64f>(3, 2)), ar = real(arTaps<Wyq64f>(5, 6));
  const auto cbq = cplx(bqTaps<Wyq64fc>(2, 5));
  agree<Wyq32f>("wyqsIIRGetStateSize_BiQuad_32f", "wyqsIIRInit_BiQuad_32f", "wyqsIIR_32f", bq.data(), 3,
                plainRun<Wyq32f>());
  // The run function and taps are those of the call above; just the initialisation differs, so
  // wyqsIIR_32f has to pick the filter form from the state.
  agree<Wyq32f>("wyqsIIRGetStateSize_BiQuad_DF1_32f", "wyqsIIRInit_BiQuad_DF1_32f", "wyqsIIR_32f", bq.data(), 3,
                plainRun<Wyq32f>());
  agree<Wyq32fc>("wyqsIIRGetStateSize_BiQuad_32fc", "wyqsIIRInit_BiQuad_32fc", "wyqsIIR_32fc", cbq.data(), 2,
                 plainRun<Wyq32fc>());
  agree<Wyq16s>("wyqsIIRGetStateSize32f_16s", "wyqsIIRInit32f_16s", "wyqsIIR32f_16s_Sfs", ar.data(), 5,
                scaledRun<Wyq16s>());
  agree<Wyq16sc>("wyqsIIRGetStateSize32fc_BiQuad_16sc", "wyqsIIRInit32fc_BiQuad_16sc", "wyqsIIR32fc_16sc_Sfs",
                 cbq.data(), 2, scaledRun<Wyq16sc>());
  agree<Wyq32f>("wyqsIIRIIRGetStateSize_32f", "wyqsIIRIIRInit_32f", "wyqsIIRIIR_32f", ar.data(), 5,
                plainRun<Wyq32f>());
  // These taps stay in double precision because the 64f initialisations read doubles through the
  // untyped pointer. Passing ar.data() here would compile and be misread.
  const auto ard = arTaps<Wyq64f>(4, 7);
  agree<Wyq32f>("wyqsIIRIIRGetStateSize64f_32f", "wyqsIIRIIRInit64f_32f", "wyqsIIRIIR64f_32f", ard.data(), 4,
                plainRun<Wyq32f>());
  agree<Wyq64f>("wyqsIIRIIRGetStateSize_64f", "wyqsIIRIIRInit_64f", "wyqsIIRIIR_64f", ard.data(), 4,
                plainRun<Wyq64f>());
}

TEST(Iir32CrossBuild, SparseAgrees) {
  // The first three taps go with positions 0, 3 and 17, the last two with 1 and 9; the counts 3
  // and 2 passed to the initialisation make that split.
  const float taps[] = {0.5f, 0.25f, -0.125f, 0.6f, -0.2f};
  const int32_t pos[] = {0, 3, 17, 1, 9};
  const std::vector<float> x = signal<float>(700, 9);
  EXPECT_TRUE(buildsAgree(
      "wyqsignal", "wyqsIIRSparse_32f", x.size(),
      [&](decltype(&wyqsIIRSparse_32f) fn, float* y) {
        // Every build lays the sparse state out alike; this one initialises it.
        std::vector<Wyq8u> mem(4096);
        // The state is built anew inside the callback, so no build starts from a delay line
        // another has advanced.
        IirSparseState32f* st = nullptr;
        const StatusCode r = wyqsIIRSparseInit_32f(&st, taps, pos, 3, 2, nullptr, mem.data());
        if (r != StatusOk) return r;
        return fn(x.data(), y, static_cast<int32_t>(x.size()), st);
      },
      [](const float* g, const float* w, size_t n) -> ::testing::AssertionResult {
        if (std::memcmp(g, w, n * sizeof(float)) != 0) return ::testing::AssertionFailure() << "outputs differ";
        return ::testing::AssertionSuccess();
      }));
}

}  // namespace
