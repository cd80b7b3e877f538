// Single and double precision to integers with a scale factor and a rounding mode, against the definition in
// long double (x * 2^-sf exact, rounded by the mode, saturated; NaN by the documented rule of each form),
// over a table of scale factors around each zero and saturation bound, every mode and every region shape;
// the in-place 32f to 32u form; the caller's MXCSR; argument checks; agreement of builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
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
    if (f != 0.5L) return f > 0.5L ? t + 1 : t;
    return std::fmod(t, 2.0L) == 0 ? t : t + 1;
  }
  return y < 0 ? -std::floor(-y + 0.5L) : std::floor(y + 0.5L);
}
template <class D>
D saturated(long double r) {
  const long double lo = std::numeric_limits<D>::min(), hi = std::numeric_limits<D>::max();
  return r <= lo ? std::numeric_limits<D>::min() : r >= hi ? std::numeric_limits<D>::max() : static_cast<D>(r);
}

// The wrappers give a NaN what the signal conversions give it. Single precision: 0 (sign clear) or the
// minimum (sign set) toward zero and to nearest; half away the maximum, except 0 for 16u and the minimum for
// a negative NaN into 32s. Double precision: 32767 for 16s; 0 for 8s, 8u and 16u, the maximum half away at a
// non-zero scale factor.
template <class D, class S>
D wrapperRef(S x, int mode, int sf) {
  if (std::isnan(x)) {
    const bool neg = std::signbit(x), away = mode != 0 && mode != 1;
    if (sizeof(S) == 8) {
      if (std::is_same<D, Wyq16s>::value) return std::numeric_limits<D>::max();
      return away && sf != 0 ? std::numeric_limits<D>::max() : D(0);
    }
    if (!away) return neg ? std::numeric_limits<D>::min() : D(0);
    if (sizeof(D) == 2 && std::numeric_limits<D>::min() == 0) return 0;
    if (sizeof(D) == 4 && neg) return std::numeric_limits<D>::min();
    return std::numeric_limits<D>::max();
  }
  return saturated<D>(roundBy(std::ldexp(static_cast<long double>(x), -sf), mode));
}

uint32_t ref32u(float x, int mode, int sf) {
  if (std::isnan(x)) return sf == 0 || sf > 128 ? 0xFFFFFFFFu : sf < -180 || mode == 0 ? 0 : 0xFFFFFFFFu;
  if (sf > 128) return 0;
  if (!(x > 0)) return 0;
  return saturated<uint32_t>(roundBy(std::ldexp(static_cast<long double>(x), -sf), mode));
}

template <class S>
std::vector<S> edgeFloats(uint64_t seed) {
  using L = std::numeric_limits<S>;
  std::vector<S> v = {S(0), -S(0), S(0.5), S(1.5), S(2.5), S(3.5), S(-2.5), S(-0.5), S(10), S(1.25), S(127.5),
                      S(128), S(-128.5), S(255.5), S(32767.5), S(-32768.5), S(65535.5), S(4294967040.0),
                      S(4294967296.0), S(2147483647.5), L::max(), L::lowest(), L::min(), L::denorm_min(),
                      S(1e-40), L::infinity(), -L::infinity(), L::quiet_NaN(), -L::quiet_NaN()};
  for (int e = -150; e <= 130; e += 7) v.push_back(std::ldexp(S(1) + S(0.5), e));
  Rng r(seed);
  for (int i = 0; i < 40; ++i) v.push_back(static_cast<S>((r.unit() - 0.3) * std::ldexp(1.0, static_cast<int>(r.below(40)))));
  return v;
}
template <class S>
struct FloatFill {
  void operator()(uint8_t* row, size_t n, uint64_t seed) const {
    const std::vector<S> e = edgeFloats<S>(seed);
    Rng r(seed);
    for (size_t i = 0; i < n; ++i) storeAt<S>(row, i, e[r.below(e.size())]);
  }
};

const int kScales[] = {-1000, -200, -181, -180, -170, -160, -159, -150, -126, -40, -3, -1, 0,
                       1,     2,    8,    16,   31,   32,   96,   100,  127,  128, 129, 200, 1000};

template <class S, class D>
using SfsFn = StatusCode (*)(const S*, int32_t, D*, int32_t, Size2D, RoundMode, int32_t);

template <class S, class D, class Ref>
void floatCase(const char* name, SfsFn<S, D> fn, Ref ref) {
  const std::vector<S> x = edgeFloats<S>(3);
  const int n = static_cast<int>(x.size());
  for (int sf : kScales)
    for (int mode : {0, 1, 2, -1, 100}) {
      std::vector<D> got(n);
      ASSERT_EQ(fn(x.data(), n * sizeof(S), got.data(), n * sizeof(D), {n, 1}, mode, sf), StatusOk);
      for (int i = 0; i < n; ++i)
        ASSERT_EQ(got[i], ref(x[i], mode, sf)) << name << " x " << x[i] << " mode " << mode << " sf " << sf;
    }
  for (int sf : {-2, 0, 3})
    for (int mode : {0, 1, 2})
      sweepForm<S, D>(name, 1, 1, true, [&](S v) { return ref(v, mode, sf); },
                      [&](const S* s, int ss, D* d, int ds, Size2D roi) { return fn(s, ss, d, ds, roi, mode, sf); },
                      FloatFill<S>{});
}
#define WYQ_FLOAT_CASE(S, D) \
  floatCase<Wyq##S, Wyq##D>(#S #D, wyqiConvert_##S##D##_C1RSfs, wrapperRef<Wyq##D, Wyq##S>)

TEST(ImageScaledFloat, WrappersEveryScaleModeAndShape) {
  WYQ_FLOAT_CASE(32f, 8u);
  WYQ_FLOAT_CASE(32f, 8s);
  WYQ_FLOAT_CASE(32f, 16u);
  WYQ_FLOAT_CASE(32f, 16s);
  WYQ_FLOAT_CASE(32f, 32s);
  WYQ_FLOAT_CASE(64f, 8u);
  WYQ_FLOAT_CASE(64f, 8s);
  WYQ_FLOAT_CASE(64f, 16u);
  WYQ_FLOAT_CASE(64f, 16s);
}

TEST(ImageScaledFloat, To32uEveryScaleModeAndShape) {
  floatCase<Wyq32f, Wyq32u>("32f32u", wyqiConvert_32f32u_C1RSfs, ref32u);
}

TEST(ImageScaledFloat, To32uWorkedValues) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  auto c = [](float x, int mode, int sf) {
    Wyq32u d;
    wyqiConvert_32f32u_C1RSfs(&x, 4, &d, 4, {1, 1}, mode, sf);
    return d;
  };
  const uint32_t M = 0xFFFFFFFFu;
  for (int mode : {0, 1, 2}) {
    EXPECT_EQ(c(nan, mode, 0), M); EXPECT_EQ(c(4294967296.0f, mode, 0), M); EXPECT_EQ(c(inf, mode, 0), M);
    EXPECT_EQ(c(-7.0f, mode, 0), 0u); EXPECT_EQ(c(4294967040.0f, mode, 0), 4294967040u);
    EXPECT_EQ(c(1.25f, mode, -3), 10u); EXPECT_EQ(c(1e30f, mode, 200), 0u); EXPECT_EQ(c(nan, mode, 200), M);
    EXPECT_EQ(c(1e-40f, mode, -200), M); EXPECT_EQ(c(-1.0f, mode, -200), 0u); EXPECT_EQ(c(nan, mode, -200), 0u);
    EXPECT_EQ(c(inf, mode, 96), M); EXPECT_EQ(c(std::numeric_limits<float>::max(), mode, 96), 4294967040u);
    EXPECT_EQ(c(std::ldexp(1.0f, 120), mode, 100), 1u << 20); EXPECT_EQ(c(inf, mode, 100), M);
    // The smallest subnormal is exactly 2^11 at sf = -160 (and 2^31 at -180).
    EXPECT_EQ(c(std::numeric_limits<float>::denorm_min(), mode, -160), 2048u);
    EXPECT_EQ(c(std::numeric_limits<float>::denorm_min(), mode, -180), 1u << 31);
  }
  EXPECT_EQ(c(2.5f, 0, 0), 2u); EXPECT_EQ(c(2.5f, 1, 0), 2u); EXPECT_EQ(c(2.5f, 2, 0), 3u);
  EXPECT_EQ(c(3.5f, 0, 0), 3u); EXPECT_EQ(c(3.5f, 1, 0), 4u); EXPECT_EQ(c(0.5f, 1, 0), 0u); EXPECT_EQ(c(0.5f, 2, 0), 1u);
  EXPECT_EQ(c(10.0f, 0, 2), 2u); EXPECT_EQ(c(10.0f, 1, 2), 2u); EXPECT_EQ(c(10.0f, 2, 2), 3u);
  EXPECT_EQ(c(nan, 0, 1), 0u); EXPECT_EQ(c(nan, 1, 1), M); EXPECT_EQ(c(nan, 2, 1), M);
}

// In place over a 3 x 2 image with 16-byte rows: both rows converted, the bytes between them kept.
TEST(ImageScaledFloat, To32uInPlace) {
  float img[8] = {1.5f, -2.0f, 7.25f, 99.0f, 2.5f, 4294967296.0f, 0.75f, -1.0f};
  const float pad = img[3];
  ASSERT_EQ(wyqiConvert_32f32u_C1IRSfs(img, 16, {3, 2}, 1, 0), StatusOk);
  Wyq32u u[8];
  std::memcpy(u, img, sizeof img);
  EXPECT_EQ(u[0], 2u); EXPECT_EQ(u[1], 0u); EXPECT_EQ(u[2], 7u);
  EXPECT_EQ(u[4], 2u); EXPECT_EQ(u[5], 0xFFFFFFFFu); EXPECT_EQ(u[6], 1u);
  EXPECT_EQ(img[3], pad); EXPECT_EQ(img[7], -1.0f);
}

// Rounding field, DAZ, FZ and unmasked exceptions change no result and come back as they were.
TEST(ImageScaledFloat, CallersEnvironment) {
  const std::vector<float> x = edgeFloats<float>(8);
  const int n = static_cast<int>(x.size());
  for (int sf : {-160, 0, 5})
    for (int mode : {0, 1, 2})
      for (uint32_t word : kCallerWords) {
        std::vector<Wyq32u> got(n);
        std::vector<Wyq16s> g16(n);
        EXPECT_TRUE(keepsControl(word, [&] {
          wyqiConvert_32f32u_C1RSfs(x.data(), 4 * n, got.data(), 4 * n, {n, 1}, mode, sf);
          wyqiConvert_32f16s_C1RSfs(x.data(), 4 * n, g16.data(), 2 * n, {n, 1}, mode, sf);
        }));
        for (int i = 0; i < n; ++i) {
          ASSERT_EQ(got[i], ref32u(x[i], mode, sf)) << x[i] << " MXCSR " << word;
          ASSERT_EQ(g16[i], (wrapperRef<Wyq16s, float>(x[i], mode, sf))) << x[i] << " MXCSR " << word;
        }
      }
}

TEST(ImageScaledFloat, ArgumentChecksInOrder) {
  float s[2] = {1, 2};
  Wyq8u d[2];
  EXPECT_EQ(wyqiConvert_32f8u_C1RSfs(nullptr, 4, d, 4, {0, 1}, 0, 0), ErrNullPointer);
  EXPECT_EQ(wyqiConvert_32f8u_C1RSfs(s, 4, d, 4, {1, 0}, 0, 0), ErrSize);
  EXPECT_EQ(wyqiConvert_32f8u_C1RSfs(s, 0, d + 1, -1, {1, 2}, 0, 0), StatusOk);  // rows d[1], d[0]
  EXPECT_EQ(wyqiConvert_32f32u_C1IRSfs(nullptr, 4, {0, 0}, 0, 0), ErrNullPointer);
  EXPECT_EQ(wyqiConvert_32f32u_C1IRSfs(s, 4, {0, 1}, 0, 0), ErrSize);
}

TEST(ImageScaledFloat, BuildsAgree) {
  const int w = 66, h = 3;
  std::vector<float> x(w * h);
  FloatFill<float>{}(reinterpret_cast<uint8_t*>(x.data()), x.size(), 21);
  for (int sf : {-160, 0, 3})
    for (int mode : {0, 1, 2}) {
      EXPECT_TRUE(buildsAgree("wyqimage", "wyqiConvert_32f32u_C1RSfs", w * h,
                              [&](decltype(&wyqiConvert_32f32u_C1RSfs) fn, Wyq32u* out) {
                                return fn(x.data(), 4 * w, out, 4 * w, {w, h}, mode, sf);
                              }));
      EXPECT_TRUE(buildsAgree("wyqimage", "wyqiConvert_32f8s_C1RSfs", w * h,
                              [&](decltype(&wyqiConvert_32f8s_C1RSfs) fn, Wyq8s* out) {
                                return fn(x.data(), 4 * w, out, w, {w, h}, mode, sf);
                              }));
    }
}

}  // namespace
