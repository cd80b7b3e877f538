// Single precision to 8- and 16-bit integers with a rounding mode, against the definition computed in long
// double (toward zero, nearest with ties to even, half away from zero; saturation; NaN to the range maximum
// in every layout and mode), over every region shape and layout; the caller's MXCSR; argument checks;
// agreement of builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "convert_sweep.h"
#include "support/crossbuild.h"
#include "support/random.h"

using namespace wyq::test;
using namespace wyq::test::images;

namespace {

long double roundBy(long double y, int mode) {
  if (mode == 0) return std::trunc(y);
  if (mode == 1) {
    const long double t = std::floor(y), f = y - t;
    if (f > 0.5L) return t + 1;
    if (f < 0.5L) return t;
    return std::fmod(t, 2.0L) == 0 ? t : t + 1;
  }
  return y < 0 ? -std::floor(-y + 0.5L) : std::floor(y + 0.5L);
}

template <class D>
struct RoundRule {
  int mode;
  D operator()(float x) const {
    if (std::isnan(x)) return std::numeric_limits<D>::max();
    const long double r = roundBy(x, mode);
    if (r <= std::numeric_limits<D>::min()) return std::numeric_limits<D>::min();
    if (r >= std::numeric_limits<D>::max()) return std::numeric_limits<D>::max();
    return static_cast<D>(r);
  }
};

// Values around the destination range: the bounds and their neighbours, ties, values just below one half,
// zeros, infinities, NaNs of both signs, subnormals, and random values over the range and past it.
template <class D>
std::vector<float> edgeFloats() {
  const float lo = std::numeric_limits<D>::min(), hi = std::numeric_limits<D>::max();
  std::vector<float> v = {0.0f, -0.0f, 0.5f, -0.5f, 1.5f, -1.5f, 2.5f, -2.5f, 0.49999997f, -0.49999997f,
                          lo, hi, lo - 0.5f, hi + 0.5f, lo - 1, hi + 1, hi - 0.5f, lo + 0.5f,
                          std::nextafter(hi + 0.5f, 0.0f), std::nextafter(lo - 0.5f, 0.0f), 254.7f, 300.0f,
                          65535.4f, -40000.0f, 32767.6f, -1e10f, 1e10f, 1e-40f, -1e-40f,
                          std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::signaling_NaN()};
  return v;
}
template <class D>
struct FloatFill {
  void operator()(uint8_t* row, size_t n, uint64_t seed) const {
    const std::vector<float> e = edgeFloats<D>();
    const float lo = std::numeric_limits<D>::min(), hi = std::numeric_limits<D>::max();
    Rng r(seed);
    for (size_t i = 0; i < n; ++i) {
      float x;
      const uint64_t k = r.below(4);
      if (k == 0) x = e[r.below(e.size())];
      else if (k == 1) x = static_cast<float>(static_cast<int64_t>(lo) - 2 + static_cast<int64_t>(r.below(static_cast<uint64_t>(hi - lo) + 5))) + 0.5f;
      else x = static_cast<float>(lo - 3 + r.unit() * (hi - lo + 6));
      storeAt<float>(row, i, x);
    }
  }
};

template <class D>
using RoundFn = StatusCode (*)(const Wyq32f*, int32_t, D*, int32_t, Size2D, RoundMode);

template <class D>
void sweepRounding(const char* name, RoundFn<D> c1, RoundFn<D> c3, RoundFn<D> c4, RoundFn<D> ac4) {
  const struct {
    RoundFn<D> fn;
    int stride, written;
  } forms[] = {{c1, 1, 1}, {c3, 3, 3}, {c4, 4, 4}, {ac4, 4, 3}};
  for (const auto& f : forms)
    for (int mode : {0, 1, 2}) {
      sweepForm<float, D>(name, f.stride, f.written, false, RoundRule<D>{mode},
                          [&](const float* s, int ss, D* d, int ds, Size2D roi) { return f.fn(s, ss, d, ds, roi, mode); },
                          FloatFill<D>{});
    }
}
#define WYQ_ROUND_FORMS(D) \
  sweepRounding<Wyq##D>("32f" #D, wyqiConvert_32f##D##_C1R, wyqiConvert_32f##D##_C3R, wyqiConvert_32f##D##_C4R, \
                        wyqiConvert_32f##D##_AC4R)

TEST(ImageRounding, EveryModeLayoutAndShape) {
  WYQ_ROUND_FORMS(8u);
  WYQ_ROUND_FORMS(8s);
  WYQ_ROUND_FORMS(16u);
  WYQ_ROUND_FORMS(16s);
}

// Every mode code other than 0 and 1 rounds half away; the caller's rounding field, DAZ, FZ and exception
// masks change no result, a NaN or an out-of-range value never traps with exceptions unmasked, and the
// control bits and the invalid flag are the caller's afterwards; a NaN in a source alpha changes nothing.
template <class D>
void environmentCase(RoundFn<D> c1, RoundFn<D> ac4) {
  std::vector<float> x = edgeFloats<D>();
  while (x.size() % 4) x.push_back(1.0f);
  const int w = static_cast<int>(x.size());
  for (int mode : {0, 1, 2, 3, 100, -1}) {
    std::vector<D> want(w);
    for (int i = 0; i < w; ++i) want[i] = RoundRule<D>{mode}(x[i]);
    for (uint32_t word : kCallerWords) {
      std::vector<D> got(w);
      EXPECT_TRUE(keepsControl(word, [&] { c1(x.data(), 4 * w, got.data(), 2 * w, {w, 1}, mode); })) << mode;
      EXPECT_EQ(got, want) << "C1 mode " << mode << " MXCSR " << word;
      // AC4: the alpha of every source pixel a NaN; no invalid flag may come of it.
      std::vector<float> px(4 * static_cast<size_t>(w));
      std::vector<D> out(4 * static_cast<size_t>(w), D(7));
      std::vector<D> wantPx(out);
      for (int i = 0; i < w; ++i) {
        for (int c = 0; c < 3; ++c) {
          px[4 * i + c] = x[(i + c) % w];
          wantPx[4 * i + c] = want[(i + c) % w];
        }
        px[4 * i + 3] = std::numeric_limits<float>::quiet_NaN();
      }
      const uint32_t clean = word & ~0x3Fu;
      {
        std::vector<float> finite(px);  // channels 0 to 2 in range, alpha NaN
        for (int i = 0; i < 4 * w; ++i)
          if (i % 4 != 3) finite[i] = static_cast<float>(i % 5);
        std::vector<D> o2(out);
        const uint32_t saved = _mm_getcsr();
        _mm_setcsr(clean);
        ac4(finite.data(), 16 * w, o2.data(), static_cast<int>(4 * sizeof(D)) * w, {w, 1}, mode);
        const uint32_t after = _mm_getcsr();
        _mm_setcsr(saved);
        EXPECT_EQ(after & 1u, 0u) << "a source alpha raised the invalid flag";
      }
      EXPECT_TRUE(keepsControl(word, [&] {
        ac4(px.data(), 16 * w, out.data(), static_cast<int>(4 * sizeof(D)) * w, {w, 1}, mode);
      }));
      EXPECT_EQ(out, wantPx) << "AC4 mode " << mode << " MXCSR " << word;
    }
  }
}

TEST(ImageRounding, CallersEnvironmentAndModeCodes) {
  environmentCase<Wyq8u>(wyqiConvert_32f8u_C1R, wyqiConvert_32f8u_AC4R);
  environmentCase<Wyq8s>(wyqiConvert_32f8s_C1R, wyqiConvert_32f8s_AC4R);
  environmentCase<Wyq16u>(wyqiConvert_32f16u_C1R, wyqiConvert_32f16u_AC4R);
  environmentCase<Wyq16s>(wyqiConvert_32f16s_C1R, wyqiConvert_32f16s_AC4R);
}

// The documented rows: one pixel of each layout converts alike (16u NaN gives 65535 in every form).
TEST(ImageRounding, WorkedValues) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float in[4] = {nan, nan, nan, nan};
  for (int mode : {0, 1, 2}) {
    Wyq16u d[4] = {1, 1, 1, 1};
    ASSERT_EQ(wyqiConvert_32f16u_C3R(in, 16, d, 8, {1, 1}, mode), StatusOk);
    EXPECT_EQ(d[0], 65535); EXPECT_EQ(d[2], 65535); EXPECT_EQ(d[3], 1);
    ASSERT_EQ(wyqiConvert_32f16u_AC4R(in, 16, d, 8, {1, 1}, mode), StatusOk);
    EXPECT_EQ(d[1], 65535); EXPECT_EQ(d[3], 1);
  }
  const float s[4] = {-0.6f, 254.5f, 300.0f, 2.5f};
  Wyq8u d[4];
  ASSERT_EQ(wyqiConvert_32f8u_C4R(s, 16, d, 4, {1, 1}, 2), StatusOk);
  EXPECT_EQ(d[0], 0); EXPECT_EQ(d[1], 255); EXPECT_EQ(d[2], 255); EXPECT_EQ(d[3], 3);
}

TEST(ImageRounding, ArgumentChecksLeaveTheEnvironment) {
  float s[4] = {1, 2, 3, 4};
  Wyq8u d[4];
  EXPECT_TRUE(keepsControl(0x5F80, [&] { EXPECT_EQ(wyqiConvert_32f8u_C1R(s, 16, d, 0, {4, 1}, 0), ErrStep); }));
  EXPECT_EQ(wyqiConvert_32f8u_C3R(nullptr, 16, d, 4, {0, 1}, 1), ErrNullPointer);
  EXPECT_EQ(wyqiConvert_32f8u_AC4R(s, 16, d, 4, {1, 0}, 1), ErrSize);
  EXPECT_EQ(wyqiConvert_32f16s_C4R(s, -16, reinterpret_cast<Wyq16s*>(d), 8, {1, 1}, 1), ErrStep);
}

TEST(ImageRounding, BuildsAgree) {
  const int w = 61, h = 3;
  std::vector<float> x(4 * w * h);
  FloatFill<Wyq16s>{}(reinterpret_cast<uint8_t*>(x.data()), x.size(), 9);
  for (int mode : {0, 1, 2}) {
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiConvert_32f16s_C3R", 3 * w * h,
                            [&](decltype(&wyqiConvert_32f16s_C3R) fn, Wyq16s* out) {
                              return fn(x.data(), 12 * w, out, 6 * w, {w, h}, mode);
                            }));
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiConvert_32f8u_AC4R", 4 * w * h,
                            [&](decltype(&wyqiConvert_32f8u_AC4R) fn, Wyq8u* out) {
                              return fn(x.data(), 16 * w, out, 4 * w, {w, h}, mode);
                            }));
  }
}

}  // namespace
