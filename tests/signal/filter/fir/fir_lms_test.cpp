// LMS adaptive filters against a scalar reference of the update rule (fused multiply-adds in the AVX2
// build's 32f form), bit for bit: short and long filters, calls cut anywhere, delay lines with any index,
// 16-bit rounding and saturation, the state sizes, and the checks (the delay-line index range included).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "support/buffers.h"
#include "support/random.h"
#include "support/test_code.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;

namespace {

// The answer selects both the reference's 32f arithmetic and the expected 32f state size, so the
// two must agree on the build.
bool fusedBuild() {
  const std::string c = WYQ_TEST_CODE;
  return c == "j8" || c == "r8";
}

// The filter from its definition: window oldest first, taps reversed; y summed in the order the family
// fixes (t >= 80 without fusion: four partial sums by index mod 4, then (s0 + s2) + (s1 + s3)).
struct RefLms {
  // rev[i] pairs with hist[i], so the last element of rev, the caller's first tap, meets the
  // newest input. Both vectors must have the same length, at least 1.
  std::vector<float> rev, hist;  // hist: the t last inputs, oldest first
  bool fused;
  // The order matters: the new input enters the history, y comes from the old taps, and then the
  // taps change using that same history. The returned y is not rounded to 16 bits, and the error
  // is formed from this unrounded value.
  float step(float x, float ref, float mu) {
    const size_t t = rev.size();
    hist.erase(hist.begin());
    hist.push_back(x);
    float y;
    if (fused) {
      // The sum starts from a plain product because a fused add to 0 would turn -0 into +0, a
      // difference that a byte comparison sees.
      y = rev[0] * hist[0];
      for (size_t i = 1; i < t; ++i) y = std::fma(rev[i], hist[i], y);
    } else if (t >= 80) {
      // Float addition depends on order, so the grouping must match to the bit. With t = 82, s[0]
      // and s[1] take 21 products each, s[2] and s[3] take 20.
      float s[4] = {0, 0, 0, 0};
      for (size_t i = 0; i < t; ++i) s[i % 4] = s[i % 4] + rev[i] * hist[i];
      y = (s[0] + s[2]) + (s[1] + s[3]);
    } else {
      y = 0;
      for (size_t i = 0; i < t; ++i) y = y + rev[i] * hist[i];
    }
    // The doubled step is formed before the product, which fixes the rounding. With ref = 1, y =
    // 0.5 and mu = 0.01, g is about 0.01, so an input of 1 raises its tap by that much.
    const float g = (ref - y) * (mu + mu);
    for (size_t i = 0; i < t; ++i) rev[i] = fused ? std::fma(hist[i], g, rev[i]) : hist[i] * g + rev[i];
    return y;
  }
};

// nearbyint follows the current rounding mode, by default ties to even: 2.5 gives 2 and 3.5 gives
// 4. The clamp comes before the cast because converting an out-of-range float to int16_t is
// undefined; 40000 gives 32767.
int16_t round16(float v) {
  const float r = std::nearbyint(v);
  return static_cast<int16_t>(r > 32767 ? 32767 : r < -32768 ? -32768 : r);
}

TEST(FirLms, MatchesUpdateRule32f) {
  // The lengths surround 80, where the unfused summation order changes, and include a single tap,
  // for which both index values are 0.
  for (const int32_t t : {1, 5, 79, 80, 81, 82, 131})
    for (const int32_t index : {0, t / 2}) {
      SCOPED_TRACE(::testing::Message() << "t " << t << " index " << index);
      std::vector<float> taps(t), dly(t), x(600), ref(600);
      fillUniform(taps.data(), t, 1, -0.1f, 0.1f);
      fillUniform(dly.data(), t, 2, -1.0f, 1.0f);
      fillUniform(x.data(), x.size(), 3, -1.0f, 1.0f);
      fillUniform(ref.data(), ref.size(), 4, -1.0f, 1.0f);
      int32_t size = 0;
      ASSERT_EQ(wyqsFIRLMSGetStateSize_32f(t, 0, &size), StatusOk);
      // The spare byte lets the state start one byte into the vector, so Init must cope with
      // memory that has no useful alignment.
      std::vector<Wyq8u> mem(size + 1);
      FirLmsState* st = nullptr;
      ASSERT_EQ(wyqsFIRLMSInit_32f(&st, taps.data(), t, dly.data(), index, mem.data() + 1), StatusOk);
      std::vector<float> got(t);
      ASSERT_EQ(wyqsFIRLMSGetTaps_32f(st, got.data()), StatusOk);
      EXPECT_EQ(got, taps);
      RefLms r{std::vector<float>(taps.rbegin(), taps.rend()), {}, fusedBuild()};
      // The element at index is the oldest and the reading wraps: t = 5 with index 2 takes
      // elements 2, 3, 4, 0, 1.
      for (int32_t i = 0; i < t; ++i) r.hist.push_back(dly[(index + i) % t]);
      const float mu = 0.01f;
      std::vector<float> y(x.size());
      int32_t at = 0;
      // The counts add up to 600. Taps and history must carry over in the state from call to call,
      // since the reference runs through without a break.
      for (const int32_t n : {1, 3, 77, 200, 319}) {
        ASSERT_EQ(wyqsFIRLMS_32f(x.data() + at, ref.data() + at, y.data() + at, n, mu, st), StatusOk);
        at += n;
      }
      ASSERT_EQ(at, 600);
      for (size_t n = 0; n < x.size(); ++n) ASSERT_EQ(y[n], r.step(x[n], ref[n], mu)) << n;
      ASSERT_EQ(wyqsFIRLMSGetTaps_32f(st, got.data()), StatusOk);
      EXPECT_EQ(got, std::vector<float>(r.rev.rbegin(), r.rev.rend()));
      // The delay line read back, from its index, is the last t inputs oldest first.
      std::vector<float> d(t);
      int32_t idx = -1;
      ASSERT_EQ(wyqsFIRLMSGetDlyLine_32f(st, d.data(), &idx), StatusOk);
      // The index itself is not prescribed, just its range; the comparison below starts from
      // whatever position is returned.
      ASSERT_TRUE(idx >= 0 && idx < t);
      for (int32_t i = 0; i < t; ++i) EXPECT_EQ(d[(idx + i) % t], r.hist[i]);
    }
}

// Ten thousand samples in calls cut across the 16s output blocks: every output and the final taps are the
// reference's bits, for short, boundary and long filters in both forms.
template <class S>
void expectTapsAfterLongRun(int32_t t, float mu, S lo, S hi, Guard g) {
  constexpr bool is16 = std::is_same_v<S, Wyq16s>;
  SCOPED_TRACE(::testing::Message() << (is16 ? "16s" : "32f") << " t " << t);
  guardNote("LMS %s, %d taps, %s", is16 ? "16s" : "32f", t,
            g == Guard::After ? "input and reference ending at a page" : "input and reference after a page");
  const size_t len = 10000;
  std::vector<float> taps(t);
  std::vector<S> dly(t), xv(len), rv(len);
  fillUniform(taps.data(), t, 30 + t, -0.1f, 0.1f);
  fillUniform(dly.data(), t, 31, lo, hi);
  fillUniform(xv.data(), len, 32, lo, hi);
  fillUniform(rv.data(), len, 33, lo, hi);
  // Input and reference each get their own arena, so that each has its own guarded edge.
  GuardedArena xSide, refSide;
  const S* x = xSide.place(xv, g);
  const S* ref = refSide.place(rv, g);
  SentinelBuffer<S> y(len, 4);
  int32_t size = 0;
  // Both size functions take the same parameters, so a plain conditional compiles for either type.
  // The calls that pass S pointers need if constexpr, because the other branch would not compile.
  ASSERT_EQ(is16 ? wyqsFIRLMSGetStateSize32f_16s(t, 0, &size) : wyqsFIRLMSGetStateSize_32f(t, 0, &size), StatusOk);
  std::vector<Wyq8u> mem(size);
  FirLmsState* st = nullptr;
  // t / 3 is above 0 for the lengths used here, so the initial history wraps: for t = 16 it starts
  // at element 5.
  const int32_t index = t / 3;
  if constexpr (is16) ASSERT_EQ(wyqsFIRLMSInit32f_16s(&st, taps.data(), t, dly.data(), index, mem.data()), StatusOk);
  else ASSERT_EQ(wyqsFIRLMSInit_32f(&st, taps.data(), t, dly.data(), index, mem.data()), StatusOk);
  size_t at = 0;
  // The calls end at samples 1, 512, 1025, 3073 and 10000.
  for (const size_t n : {1, 511, 513, 2048, 6927}) {
    if constexpr (is16)
      ASSERT_EQ(wyqsFIRLMS32f_16s(x + at, ref + at, y.data() + at, int32_t(n), mu, st), StatusOk);
    else ASSERT_EQ(wyqsFIRLMS_32f(x + at, ref + at, y.data() + at, int32_t(n), mu, st), StatusOk);
    at += n;
  }
  ASSERT_EQ(at, len);
  EXPECT_TRUE(y.intact());
  // The 16-bit form is compared with the unfused reference in every build.
  RefLms r{std::vector<float>(taps.rbegin(), taps.rend()), {}, !is16 && fusedBuild()};
  for (int32_t i = 0; i < t; ++i) r.hist.push_back(float(dly[(index + i) % t]));
  for (size_t n = 0; n < len; ++n) {
    const float v = r.step(float(x[n]), float(ref[n]), mu);
    // The reference goes on with the unrounded v; rounding touches the compared output alone. The
    // float branch compares bytes, so -0 and +0 differ.
    if constexpr (is16) ASSERT_EQ(y[n], round16(v)) << n;
    else ASSERT_EQ(0, memcmp(&y[n], &v, sizeof v)) << n;
  }
  std::vector<float> got(t);
  ASSERT_EQ(is16 ? wyqsFIRLMSGetTaps32f_16s(st, got.data()) : wyqsFIRLMSGetTaps_32f(st, got.data()), StatusOk);
  const std::vector<float> want(r.rev.rbegin(), r.rev.rend());
  EXPECT_EQ(0, memcmp(got.data(), want.data(), t * sizeof(float)));
}

TEST(FirLms, TapsAfterTenThousandSamples) {
  for (Guard g : {Guard::After, Guard::Before})
    for (const int32_t t : {16, 64, 79, 80, 81, 82, 83, 256}) {
      expectTapsAfterLongRun<float>(t, 1e-3f, -1.0f, 1.0f, g);
      // The tap change grows with the square of the amplitude. Inputs up to 1000 bring a factor of
      // 1e6, so mu = 1e-9 matches the 1e-3 used with unit floats and keeps the adaptation
      // comparable.
      expectTapsAfterLongRun<Wyq16s>(t, 1e-9f, Wyq16s(-1000), Wyq16s(1000), g);
    }
}

TEST(FirLms, SixteenBit) {
  const int32_t t = 6;
  // The tap magnitudes add up to 1.75, so inputs near full scale can push y to about 57000, well
  // past the 16-bit range.
  std::vector<float> taps = {0.5f, 0.25f, 0, 0, 0, 1.0f};
  const std::vector<Wyq16s> dly = {1, 2, 3, 4, 5, 6};
  int32_t size = 0;
  ASSERT_EQ(wyqsFIRLMSGetStateSize32f_16s(t, 0, &size), StatusOk);
  std::vector<Wyq8u> mem(size);
  FirLmsState* st = nullptr;
  ASSERT_EQ(wyqsFIRLMSInit32f_16s(&st, taps.data(), t, dly.data(), 2, mem.data()), StatusOk);
  std::vector<Wyq16s> x(300), ref(300), y(300);
  Rng rng(8);
  for (auto& v : x) v = static_cast<Wyq16s>(static_cast<int>(rng.below(65536)) - 32768);
  for (auto& v : ref) v = static_cast<Wyq16s>(static_cast<int>(rng.below(65536)) - 32768);
  RefLms r{std::vector<float>(taps.rbegin(), taps.rend()), {}, false};
  for (int32_t i = 0; i < t; ++i) r.hist.push_back(dly[(2 + i) % t]);
  const float mu = 1e-11f;
  ASSERT_EQ(wyqsFIRLMS32f_16s(x.data(), ref.data(), y.data(), 100, mu, st), StatusOk);
  ASSERT_EQ(wyqsFIRLMS32f_16s(x.data() + 100, ref.data() + 100, y.data() + 100, 200, mu, st), StatusOk);
  bool saturated = false;
  for (size_t n = 0; n < x.size(); ++n) {
    const float v = r.step(x[n], ref[n], mu);
    // Without this flag the test could pass on data that never reaches the clamp.
    saturated |= std::fabs(v) > 32767;
    ASSERT_EQ(y[n], round16(v)) << n;
  }
  EXPECT_TRUE(saturated) << "the case should reach the saturation";
  std::vector<Wyq16s> d(t);
  int32_t idx = -1;
  ASSERT_EQ(wyqsFIRLMSGetDlyLine32f_16s(st, d.data(), &idx), StatusOk);
  // After 300 samples the line holds the raw inputs x[294] to x[299], oldest first from idx.
  for (int32_t i = 0; i < t; ++i) EXPECT_EQ(d[(idx + i) % t], x[x.size() - t + i]);
  // Ties to even: one tap of 0.5 and mu = 0.
  const float half = 0.5f;
  // The memory sized for six taps is reused, which is enough because the size does not shrink as t
  // grows. The null delay line does not matter here: with one tap the new input replaces the whole
  // history.
  ASSERT_EQ(wyqsFIRLMSInit32f_16s(&st, &half, 1, nullptr, 0, mem.data()), StatusOk);
  // The products are 2.5, 3.5 and -1.5, which round to 2, 4 and -2; mu = 0 keeps the tap at 0.5
  // throughout.
  const Wyq16s xs[3] = {5, 7, -3}, rs[3] = {0, 0, 0};
  Wyq16s ys[3];
  ASSERT_EQ(wyqsFIRLMS32f_16s(xs, rs, ys, 3, 0.0f, st), StatusOk);
  EXPECT_EQ(ys[0], 2);
  EXPECT_EQ(ys[1], 4);
  EXPECT_EQ(ys[2], -2);
}

TEST(FirLms, SizesAndChecks) {
  // Rounds up to a multiple of 16: 28 gives 32, and 32 stays 32.
  auto r16 = [](int64_t v) { return (v + 15) / 16 * 16; };
  for (const int32_t t : {1, 7, 80, 1000}) {
    int32_t s32 = 0, s16 = 0;
    // The second argument takes odd values here because the expected sizes depend on t alone.
    ASSERT_EQ(wyqsFIRLMSGetStateSize_32f(t, 12345, &s32), StatusOk);
    ASSERT_EQ(wyqsFIRLMSGetStateSize32f_16s(t, -1, &s16), StatusOk);
    const int64_t hdr = sizeof(void*) == 4 ? 0 : 16;
    const int64_t four = 4 * r16(8 * t + 12);
    // With 8-byte pointers and t = 7 the fused size is 32 + 384 + 96 + 16 = 528, and the unfused
    // one is 32 + 320 + 96 + 16 = 464.
    if (fusedBuild()) EXPECT_EQ(s32, (4 * t + 31) / 32 * 32 + ((32 * t + 236) & ~127) + 96 + hdr);
    else EXPECT_EQ(s32, r16(4 * t) + four + 96 + hdr);
    // The larger of two work areas counts. At t = 7 it is 8248 against 320; at t = 1000 the second
    // one wins, 32064 against 16192.
    EXPECT_EQ(s16, r16(4 * t) + std::max<int64_t>(8 * t + 8192, four) + 96 + hdr);
  }
  int32_t s = 0;
  EXPECT_EQ(wyqsFIRLMSGetStateSize_32f(0, 0, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsFIRLMSGetStateSize_32f(0, 0, &s), ErrTapsLength);
  // At four bytes a tap, this many taps would need a state size beyond int32_t, so the length must
  // be refused rather than overflow.
  EXPECT_EQ(wyqsFIRLMSGetStateSize32f_16s(INT32_MAX, 0, &s), ErrTapsLength);
  ASSERT_EQ(wyqsFIRLMSGetStateSize_32f(4, 0, &s), StatusOk);
  // The fill pattern makes any write by a refused Init visible.
  std::vector<Wyq8u> mem(s, 0x33), m16;
  FirLmsState* st = nullptr;
  // Each call carries several faults, which fixes the order: null pointers first, then the length,
  // then the index.
  EXPECT_EQ(wyqsFIRLMSInit_32f(nullptr, nullptr, 0, nullptr, 9, mem.data()), ErrNullPointer);
  EXPECT_EQ(wyqsFIRLMSInit_32f(&st, nullptr, 0, nullptr, 9, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsFIRLMSInit_32f(&st, nullptr, 0, nullptr, 9, mem.data()), ErrTapsLength);
  // The index must lie in 0 .. t - 1, so 4 is the first value too high for four taps.
  for (const int32_t bad : {-1, 4, INT32_MIN})
    EXPECT_EQ(wyqsFIRLMSInit_32f(&st, nullptr, 4, nullptr, bad, mem.data()), ErrBadArgument);
  EXPECT_EQ(mem, std::vector<Wyq8u>(s, 0x33)) << "nothing written on failure";
  // Null taps and a null delay line are accepted; the taps then read back as zeros.
  ASSERT_EQ(wyqsFIRLMSInit_32f(&st, nullptr, 4, nullptr, 3, mem.data()), StatusOk);
  std::vector<float> taps(4, 1.0f);
  ASSERT_EQ(wyqsFIRLMSGetTaps_32f(st, taps.data()), StatusOk);
  EXPECT_EQ(taps, std::vector<float>(4, 0.0f));
  float x[2] = {1, 2}, d[4];
  Wyq16s xs[2] = {1, 2};
  int32_t idx = 0;
  EXPECT_EQ(wyqsFIRLMS_32f(x, x, x, 2, 0.1f, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsFIRLMS_32f(nullptr, x, x, 2, 0.1f, st), ErrNullPointer);
  EXPECT_EQ(wyqsFIRLMS_32f(x, nullptr, x, 2, 0.1f, st), ErrNullPointer);
  EXPECT_EQ(wyqsFIRLMS_32f(x, x, nullptr, 2, 0.1f, st), ErrNullPointer);
  EXPECT_EQ(wyqsFIRLMS_32f(x, x, x, 0, 0.1f, st), ErrSize);
  // The state was made for 32f, so the 16-bit functions must refuse it, even when the delay line
  // passed is null.
  EXPECT_EQ(wyqsFIRLMS32f_16s(xs, xs, xs, 2, 0.1f, st), ErrSpecMismatch);
  EXPECT_EQ(wyqsFIRLMSGetTaps32f_16s(st, d), ErrSpecMismatch);
  EXPECT_EQ(wyqsFIRLMSGetDlyLine32f_16s(st, xs, &idx), ErrSpecMismatch);
  EXPECT_EQ(wyqsFIRLMSSetDlyLine32f_16s(st, nullptr, 0), ErrSpecMismatch);
  EXPECT_EQ(wyqsFIRLMSGetDlyLine_32f(st, d, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsFIRLMSSetDlyLine_32f(nullptr, d, 0), ErrNullPointer);
  for (const int32_t bad : {-1, 4}) EXPECT_EQ(wyqsFIRLMSSetDlyLine_32f(st, d, bad), ErrBadArgument);
  // The index is still the 3 given to Init, so none of the refused calls above moved it.
  ASSERT_EQ(wyqsFIRLMSGetDlyLine_32f(st, d, &idx), StatusOk);
  EXPECT_EQ(idx, 3);
  const float nd[4] = {1, 2, 3, 4};
  // The line is set and read back with no samples between, so both array and index return
  // unchanged, without rotation.
  ASSERT_EQ(wyqsFIRLMSSetDlyLine_32f(st, nd, 1), StatusOk);
  ASSERT_EQ(wyqsFIRLMSGetDlyLine_32f(st, d, &idx), StatusOk);
  EXPECT_EQ(idx, 1);
  EXPECT_EQ(std::vector<float>(d, d + 4), std::vector<float>(nd, nd + 4));
}

// Init reads the taps (reversed into the state) and the delay line through their own ends only: each flush
// against a no-access page at both ends, every tap count 1 .. 70, both types; the taps read back.
template <class S, class Init, class GetTaps>
void lmsInitsReadOnlyTheArrays(const char* name, Init init, GetTaps getTaps, int (*sizeOf)(int32_t)) {
  for (Guard g : {Guard::After, Guard::Before}) {
    GuardedArena tapsSide, dlySide;
    for (int32_t t = 1; t <= 70; ++t) {
      std::vector<float> taps(t);
      std::vector<S> dly(t);
      fillUniform(taps.data(), taps.size(), 10 + t, -1.0f, 1.0f);
      fillUniform(dly.data(), dly.size(), 20 + t, S(-100), S(100));
      guardNote("%s, %d taps, %s", name, t,
                g == Guard::After ? "arrays ending at a page" : "arrays starting after a page");
      std::vector<Wyq8u> mem(sizeOf(t));
      FirLmsState* st = nullptr;
      // t - 1 is the highest valid index, so the history starts at the last element and wraps at
      // once: t = 3 reads 2, 0, 1.
      ASSERT_EQ(init(&st, tapsSide.place(taps, g), t, dlySide.place(dly, g), t - 1, mem.data()), StatusOk) << t;
      std::vector<float> back(t);
      ASSERT_EQ(getTaps(st, back.data()), StatusOk);
      EXPECT_EQ(back, taps) << name << ", " << t << " taps";
    }
  }
}

// Turns the output parameter into a return value for the helper above, with 0 standing for a
// failed query.
int lmsSize32f(int32_t t) {
  int32_t s = 0;
  return wyqsFIRLMSGetStateSize_32f(t, 0, &s) == StatusOk ? s : 0;
}
int lmsSize16s(int32_t t) {
  int32_t s = 0;
  return wyqsFIRLMSGetStateSize32f_16s(t, 0, &s) == StatusOk ? s : 0;
}

TEST(FirLms, InitsReadOnlyTheArrays) {
  lmsInitsReadOnlyTheArrays<float>("LMS Init 32f", wyqsFIRLMSInit_32f, wyqsFIRLMSGetTaps_32f, lmsSize32f);
  lmsInitsReadOnlyTheArrays<Wyq16s>("LMS Init 32f_16s", wyqsFIRLMSInit32f_16s, wyqsFIRLMSGetTaps32f_16s, lmsSize16s);
}

}  // namespace
