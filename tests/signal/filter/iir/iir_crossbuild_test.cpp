// Every build of the signal library of this word size filters alike, bit for bit: each build sizes and
// builds its own state from the same taps and filters the same signal; the designs agree to the last
// bits their vector-math kernels allow.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "signal/filter/iir/iir_reference.h"
#include "support/crossbuild.h"

using namespace wyq::test;
using namespace wyq::test::iir;

namespace {

// Filters one signal through a single build's exports and hands back the output, which agree()
// compares across builds. The size, init and run functions are looked up by name and cast to fixed
// signatures, so T and Tap must match the names passed in. The state is sized, initialised and run
// by the same build, and mem backs it, so mem has to live until the last run call.
template <class T, class Tap>
std::vector<T> runIn(const Build& b, const char* sizeName, const char* initName, const char* runName,
                     const std::vector<Tap>& taps, int count, const std::vector<T>& x, int sf, bool scaled) {
  std::string error;
  auto size = reinterpret_cast<StatusCode (*)(int32_t, int32_t*)>(exportOf(b, sizeName, &error));
  auto init = reinterpret_cast<StatusCode (*)(IirState**, const Tap*, int32_t, const void*, Wyq8u*)>(
      exportOf(b, initName, &error));
  // Kept untyped because the run functions come in two signatures: the scaled ones take a trailing
  // scale factor. The flag picks the cast at the call.
  void* run = exportOf(b, runName, &error);
  EXPECT_TRUE(size && init && run) << error;
  // EXPECT_TRUE records the failure but does not stop, so this return keeps a null pointer from
  // being called. The caller then receives an empty vector.
  if (!size || !init || !run) return {};
  int32_t bytes = 0;
  EXPECT_EQ(size(count, &bytes), StatusOk);
  std::vector<Wyq8u> mem(bytes);
  IirState* st = nullptr;
  EXPECT_EQ(init(&st, taps.data(), count, nullptr, mem.data()), StatusOk);
  std::vector<T> y(x.size());
  // Two calls, so that the second starts from the delay line the first left.
  const int32_t half = static_cast<int32_t>(x.size() / 3);
  // The split is at a third of the signal, whatever the variable is called: 2100 samples run as
  // 700 and then 1400 on the same st.
  for (const auto& [pos, len] : {std::pair<int32_t, int32_t>{0, half}, {half, static_cast<int32_t>(x.size()) - half}}) {
    StatusCode s;
    if (scaled)
      s = reinterpret_cast<StatusCode (*)(const T*, T*, int32_t, IirState*, int32_t)>(run)(x.data() + pos, y.data() + pos,
                                                                                         len, st, sf);
    else
      s = reinterpret_cast<StatusCode (*)(const T*, T*, int32_t, IirState*)>(run)(x.data() + pos, y.data() + pos, len, st);
    EXPECT_EQ(s, StatusOk);
  }
  return y;
}

// Takes the output of the first build that yields samples as the reference and holds the others to
// it. Tap is deduced from the taps, while T has to be named by the caller.
template <class T, class Tap>
void agree(const char* sizeName, const char* initName, const char* runName, const std::vector<Tap>& taps, int count,
           bool scaled) {
  SCOPED_TRACE(runName);
  std::string error;
  const std::vector<Build> builds = runnableBuilds("wyqsignal", &error);
  // ASSERT leaves only this helper, so the calls after it in the test still run.
  ASSERT_TRUE(error.empty()) << error;
  const std::vector<T> x = signal<T>(2100, 17, 20000);
  std::vector<T> first;
  for (const Build& b : builds) {
    const std::vector<T> y = runIn<T, Tap>(b, sizeName, initName, runName, taps, count, x, 1, scaled);
    // An empty y from a failed lookup leaves the next build to become the reference; later on, an
    // empty y compares nothing, its failure being recorded already. The comparison below is on
    // bytes, so 0.0 and -0.0 count as different, and a complex sample is compared in both parts.
    if (first.empty()) first = y;
    else
      for (size_t i = 0; i < y.size(); ++i)
        if (std::memcmp(&first[i], &y[i], sizeof(T)) != 0) {
          // One report per build is enough: in a recursive filter a wrong sample feeds the ones
          // after it.
          ADD_FAILURE() << b.name << ": sample " << i << " differs: " << static_cast<double>(partRe(y[i])) << ", "
                        << static_cast<double>(partIm(y[i])) << " vs " << static_cast<double>(partRe(first[i])) << ", "
                        << static_cast<double>(partIm(first[i]));
          break;
        }
  }
}

TEST(IirCrossBuild, FilteringAgrees) {
  // The count given to agree() repeats the first argument used here: the number of taps in each
  // half for arTaps, the number of sections for bqTaps.
  const auto ar = arTaps<Wyq64f>(6, 1), bq = bqTaps<Wyq64f>(3, 2), ar3 = arTaps<Wyq64f>(3, 4);
  const auto car = arTaps<Wyq64fc>(5, 3), cbq = bqTaps<Wyq64fc>(2, 5);
  agree<Wyq64f>("wyqsIIRGetStateSize_64f", "wyqsIIRInit_64f", "wyqsIIR_64f", ar, 6, false);
  agree<Wyq64f>("wyqsIIRGetStateSize_BiQuad_64f", "wyqsIIRInit_BiQuad_64f", "wyqsIIR_64f", bq, 3, false);
  agree<Wyq64fc>("wyqsIIRGetStateSize_64fc", "wyqsIIRInit_64fc", "wyqsIIR_64fc", car, 5, false);
  agree<Wyq64fc>("wyqsIIRGetStateSize_BiQuad_64fc", "wyqsIIRInit_BiQuad_64fc", "wyqsIIR_64fc", cbq, 2, false);
  agree<Wyq32f>("wyqsIIRGetStateSize64f_32f", "wyqsIIRInit64f_32f", "wyqsIIR64f_32f", ar3, 3, false);
  agree<Wyq32fc>("wyqsIIRGetStateSize64fc_BiQuad_32fc", "wyqsIIRInit64fc_BiQuad_32fc", "wyqsIIR64fc_32fc", cbq, 2,
                 false);
  agree<Wyq16s>("wyqsIIRGetStateSize64f_16s", "wyqsIIRInit64f_16s", "wyqsIIR64f_16s_Sfs", ar, 6, true);
  agree<Wyq16sc>("wyqsIIRGetStateSize64fc_16sc", "wyqsIIRInit64fc_16sc", "wyqsIIR64fc_16sc_Sfs", car, 5, true);
  // This run function serves three kinds of state in a row; the init function alone decides which
  // filter it executes.
  agree<Wyq32s>("wyqsIIRGetStateSize64f_32s", "wyqsIIRInit64f_32s", "wyqsIIR64f_32s_Sfs", ar3, 3, true);
  agree<Wyq32s>("wyqsIIRGetStateSize64f_BiQuad_32s", "wyqsIIRInit64f_BiQuad_32s", "wyqsIIR64f_32s_Sfs", bq, 3, true);
  agree<Wyq32s>("wyqsIIRGetStateSize64f_BiQuad_DF1_32s", "wyqsIIRInit64f_BiQuad_DF1_32s", "wyqsIIR64f_32s_Sfs", bq, 3,
                true);
  agree<Wyq32sc>("wyqsIIRGetStateSize64fc_BiQuad_32sc", "wyqsIIRInit64fc_BiQuad_32sc", "wyqsIIR64fc_32sc_Sfs", cbq, 2,
                 true);
}

TEST(IirCrossBuild, DesignAgrees) {
  for (const char* name : {"wyqsIIRGenLowpass_64f", "wyqsIIRGenHighpass_64f"})
    for (const IirFilterType kind : {IirButterworth, IirChebyshev1}) {
      SCOPED_TRACE(::testing::Message() << name << " " << kind);
      // Order 12 gives 13 numerator and 13 denominator taps, hence the 26.
      EXPECT_TRUE(buildsAgree(
          "wyqsignal", name, 26,
          [&](decltype(&wyqsIIRGenLowpass_64f) fn, Wyq64f* taps) {
            std::vector<Wyq8u> buf(16800);
            return fn(0.17, 1.5, 12, taps, kind, buf.data());
          },
          [](const Wyq64f* g, const Wyq64f* w, size_t n) -> ::testing::AssertionResult {
            // The bound is absolute near zero and relative for large taps: 1e-12 for a tap of 0,
            // about 1e-9 for one of 1000. The negated comparison makes a NaN fail.
            for (size_t i = 0; i < n; ++i)
              if (!(std::fabs(g[i] - w[i]) <= 1e-12 * (1 + std::fabs(w[i]))))
                return ::testing::AssertionFailure() << "tap " << i << ": " << g[i] << " vs " << w[i];
            return ::testing::AssertionSuccess();
          }));
    }
}

}  // namespace
