// Image moments: the scan against exact 128-bit integer sums for 8u and 16u and, for 32f, against a
// reference of the defined order of the double sums (per row four sums in two partials: within whole steps
// of four pixels, two for AC4, even columns to the first and odd ones to the second, the rest to the
// first); the getters against their formula tables and against direct sums; the state's size, layout and
// any address; the error codes in check order; and the agreement of builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

// Grid element of M(p, q).
int el(int p, int q) { return p + 4 * q; }

// A state in a byte buffer at a chosen misalignment.
struct State {
  std::vector<uint8_t> mem = std::vector<uint8_t>(400 + 64);
  int off;
  explicit State(int offset = 0) : off(offset) {
    EXPECT_EQ(wyqiMomentInit_64f(get(), 2), StatusOk);
  }
  uint8_t* bytes() { return mem.data() + ((64 - reinterpret_cast<uintptr_t>(mem.data()) % 64) % 64) + off; }
  MomentState* get() { return reinterpret_cast<MomentState*>(bytes()); }
  int32_t word(int i) {
    int32_t v;
    std::memcpy(&v, bytes() + 4 * i, 4);
    return v;
  }
  double m(int c, int k) {
    double v;
    std::memcpy(&v, bytes() + 16 + (c * 16 + k) * 8, 8);
    return v;
  }
};

template <class T>
struct Img {
  int w, h, P;
  int step;
  std::vector<uint8_t> mem;
  T at(int x, int y, int c) const {
    T v;
    std::memcpy(&v, mem.data() + static_cast<size_t>(y) * step + (static_cast<size_t>(x) * P + c) * sizeof(T), sizeof v);
    return v;
  }
  const T* data() const { return reinterpret_cast<const T*>(mem.data()); }
};

template <class T>
Img<T> makeImg(int w, int h, int P, uint64_t seed, int pad = 8) {
  Img<T> g{w, h, P, static_cast<int>(w * P * sizeof(T)) + pad, {}};
  g.mem.resize(static_cast<size_t>(g.step) * h);
  Rng r(seed);
  for (size_t i = 0; i + sizeof(T) <= g.mem.size(); i += sizeof(T)) {
    T v;
    if constexpr (std::is_floating_point_v<T>) v = static_cast<float>(std::ldexp(r.unit() - 0.3, static_cast<int>(r.below(40)) - 20));
    else v = static_cast<T>(r.next());
    std::memcpy(g.mem.data() + i, &v, sizeof v);
  }
  return g;
}

// The defined double sums of one channel, for 32f (and any type).
template <class T>
void reference(const Img<T>& g, int c, int stepPx, double out[16]) {
  for (int k = 0; k < 16; ++k) out[k] = 0;
  const int whole = g.w / stepPx * stepPx;
  for (int y = 0; y < g.h; ++y) {
    double a[2][4] = {};
    for (int x = 0; x < g.w; ++x) {
      const double v = static_cast<double>(g.at(x, y, c)), xd = x;
      const int part = x < whole ? x % 2 : 0;
      const double vx = v * xd, vxx = vx * xd;
      a[part][0] += v, a[part][1] += vx, a[part][2] += vxx, a[part][3] += vxx * xd;
    }
    const double S0 = a[0][0] + a[1][0], S1 = a[0][1] + a[1][1], S2 = a[0][2] + a[1][2], S3 = a[0][3] + a[1][3];
    const double yd = y;
    out[el(0, 0)] += S0, out[el(1, 0)] += S1, out[el(0, 1)] += S0 * yd, out[el(1, 1)] += S1 * yd;
    out[el(2, 0)] += S2, out[el(3, 0)] += S3, out[el(2, 1)] += S2 * yd, out[el(0, 2)] += (S0 * yd) * yd;
    out[el(1, 2)] += (S1 * yd) * yd, out[el(0, 3)] += ((S0 * yd) * yd) * yd;
  }
}

// A signed 128-bit sum of 64-bit terms (the 32-bit builds of the tests have no 128-bit integer type).
struct Sum128 {
  uint64_t lo = 0;
  int64_t hi = 0;
  void add(int64_t t) {
    const uint64_t old = lo;
    lo += static_cast<uint64_t>(t);
    hi += (t < 0 ? -1 : 0) + (lo < old ? 1 : 0);
  }
  // Rounded once where the sum fits 64 bits (every sum of these tests), else nearly.
  explicit operator double() const {
    if (hi == 0) return static_cast<double>(lo);
    if (hi == -1 && lo != 0) return -static_cast<double>(~lo + 1);
    return static_cast<double>(hi) * 18446744073709551616.0 + static_cast<double>(lo);
  }
};

// Exact M(p, q) of an integer image about the origin (-a, -b); every term fits 64 bits here.
template <class T>
Sum128 exact(const Img<T>& g, int c, int p, int q, int a = 0, int b = 0) {
  Sum128 s;
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x) {
      int64_t t = g.at(x, y, c);
      for (int i = 0; i < p; ++i) t *= x + a;
      for (int i = 0; i < q; ++i) t *= y + b;
      s.add(t);
    }
  return s;
}

template <class T>
using Scan = StatusCode (*)(const T*, int32_t, Size2D, MomentState*);

struct ScanCase {
  std::string name;
  int P, C;
};

template <class T>
void integerCase(Scan<T> fn, int P, int C) {
  for (int w : {1, 2, 3, 4, 5, 7, 8, 9, 13, 15, 16, 17, 31, 33, 40, 63, 64, 65, 129}) {
    for (int h : {1, 2, 5, 29}) {
      const Img<T> g = makeImg<T>(w, h, P, w * 100 + h);
      State s(w % 8);
      ASSERT_EQ(fn(g.data(), g.step, {w, h}, s.get()), StatusOk);
      ASSERT_EQ(s.word(0), 33);
      ASSERT_EQ(s.word(2), C);
      for (int c = 0; c < 3; ++c)
        for (int q = 0; q < 4; ++q)
          for (int p = 0; p < 4; ++p) {
            const double want = c < C && p + q <= 3 ? static_cast<double>(exact(g, c, p, q)) : 0.0;
            ASSERT_EQ(s.m(c, el(p, q)), want) << w << "x" << h << " channel " << c << " M" << p << q;
          }
    }
  }
}

TEST(ImageMoments, IntegerScans) {
  integerCase<Wyq8u>(wyqiMoments64f_8u_C1R, 1, 1);
  integerCase<Wyq8u>(wyqiMoments64f_8u_C3R, 3, 3);
  integerCase<Wyq8u>(wyqiMoments64f_8u_AC4R, 4, 3);
  integerCase<Wyq16u>(wyqiMoments64f_16u_C1R, 1, 1);
  integerCase<Wyq16u>(wyqiMoments64f_16u_C3R, 3, 3);
  integerCase<Wyq16u>(wyqiMoments64f_16u_AC4R, 4, 3);
}

// Wide one-channel integer rows, around the widths where the sums stop being exact integers, with the
// type's largest value in every pixel of one row: the defined order bit for bit.
TEST(ImageMoments, WideIntegerRows) {
  auto run = [](auto fn, auto* tag, int w) {
    using T = std::remove_pointer_t<decltype(tag)>;
    Img<T> g = makeImg<T>(w, 3, 1, w);
    for (int x = 0; x < w; ++x) {
      const T top = std::numeric_limits<T>::max();
      std::memcpy(g.mem.data() + static_cast<size_t>(g.step) + x * sizeof(T), &top, sizeof top);
    }
    State s;
    ASSERT_EQ(fn(g.data(), g.step, {w, 3}, s.get()), StatusOk);
    double want[16];
    reference(g, 0, 4, want);
    for (int e = 0; e < 16; ++e) ASSERT_EQ(s.m(0, e), want[e]) << "width " << w << " element " << e;
  };
  for (int w : {2999, 3000, 3001, 3500}) run(wyqiMoments64f_8u_C1R, static_cast<Wyq8u*>(nullptr), w);
  for (int w : {799, 800, 801, 1200}) run(wyqiMoments64f_16u_C1R, static_cast<Wyq16u*>(nullptr), w);
}

TEST(ImageMoments, FloatOrder) {
  struct {
    Scan<Wyq32f> fn;
    int P, C, stepPx;
  } cases[] = {{wyqiMoments64f_32f_C1R, 1, 1, 4}, {wyqiMoments64f_32f_C3R, 3, 3, 4}, {wyqiMoments64f_32f_AC4R, 4, 3, 2}};
  for (const auto& k : cases) {
    for (int w = 1; w <= 2 * 64 + 3; w += (w < 20 ? 1 : 7)) {
      const Img<Wyq32f> g = makeImg<Wyq32f>(w, 4, k.P, w);
      State s(3);
      ASSERT_EQ(k.fn(g.data(), g.step, {w, 4}, s.get()), StatusOk);
      for (int c = 0; c < 3; ++c) {
        double want[16] = {};
        if (c < k.C) reference(g, c, k.stepPx, want);
        for (int e = 0; e < 16; ++e) {
          const double got = s.m(c, e);
          ASSERT_EQ(std::memcmp(&got, &want[e], 8), 0) << "width " << w << " channel " << c << " element " << e
                                                        << ": " << got << " want " << want[e];
        }
      }
    }
  }
  // Width 7, one row: the first partial takes columns 0, 2, 4, 5, 6 and the second 1, 3 (AC4: 0, 2, 4, 6
  // and 1, 3, 5).
  const float row[7] = {1e20f, 1, 1, -1e20f, 1, 1, 1};
  State s;
  ASSERT_EQ(wyqiMoments64f_32f_C1R(row, 28, {7, 1}, s.get()), StatusOk);
  EXPECT_EQ(s.m(0, 0), ((((0.0 + 1e20f) + 1) + 1) + 1 + 1) + (1 + -1e20f));
  float px[28] = {};
  for (int i = 0; i < 7; ++i) px[4 * i + 1] = row[i];
  ASSERT_EQ(wyqiMoments64f_32f_AC4R(px, 112, {7, 1}, s.get()), StatusOk);
  EXPECT_EQ(s.m(1, 0), (((0.0 + 1e20f) + 1) + 1 + 1) + ((1 + -1e20f) + 1));
}

// The getters: shifted spatial moments exactly as direct integer sums (small integer images keep every
// term exact), central, normalised and Hu values against their formulas and against direct sums.
TEST(ImageMoments, Getters) {
  const Img<Wyq8u> g = makeImg<Wyq8u>(11, 7, 3, 17);
  State s(5);
  ASSERT_EQ(wyqiMoments64f_8u_C3R(g.data(), g.step, {11, 7}, s.get()), StatusOk);
  for (int c = 0; c < 3; ++c) {
    const double M00 = s.m(c, 0);
    for (int p = 0; p <= 3; ++p)
      for (int q = 0; p + q <= 3; ++q) {
        double v = -1;
        for (Point2D off : {Point2D{0, 0}, Point2D{3, -2}, Point2D{-5, 9}}) {
          ASSERT_EQ(wyqiGetSpatialMoment_64f(s.get(), p, q, c, off, &v), StatusOk);
          EXPECT_EQ(v, static_cast<double>(exact(g, c, p, q, off.x, off.y))) << "M" << p << q << " at " << off.x << "," << off.y;
          double n = -1;
          ASSERT_EQ(wyqiGetNormalizedSpatialMoment_64f(s.get(), p, q, c, off, &n), StatusOk);
          EXPECT_EQ(n, v * std::pow(M00, (p + q + 2) * -0.5));
        }
        // Central moments against the long double sums about the centroid.
        long double sx = 0, sy = 0, s0 = 0;
        for (int y = 0; y < 7; ++y)
          for (int x = 0; x < 11; ++x) s0 += g.at(x, y, c), sx += (long double)x * g.at(x, y, c), sy += (long double)y * g.at(x, y, c);
        const long double xc = sx / s0, yc = sy / s0;
        long double mu = 0, mag = 0;
        for (int y = 0; y < 7; ++y)
          for (int x = 0; x < 11; ++x) {
            const long double t = std::pow((long double)x - xc, p) * std::pow((long double)y - yc, q) * g.at(x, y, c);
            mu += t, mag += std::fabs(t);
          }
        ASSERT_EQ(wyqiGetCentralMoment_64f(s.get(), p, q, c, &v), StatusOk);
        EXPECT_NEAR(v, static_cast<double>(mu), 1e-12 * static_cast<double>(mag) + 1e-9) << "mu" << p << q;
        double n = -1;
        ASSERT_EQ(wyqiGetNormalizedCentralMoment_64f(s.get(), p, q, c, &n), StatusOk);
        EXPECT_EQ(n, v * std::pow(M00, (p + q + 2) * -0.5));
      }
    // The central table and the Hu table, term for term.
    auto M = [&](int p, int q) { return s.m(c, el(p, q)); };
    const double r = 1.0 / M(0, 0), xc = M(1, 0) * r, yc = r * M(0, 1);
    const double mu20 = M(2, 0) - xc * M(1, 0), mu02 = M(0, 2) - yc * M(0, 1), mu11 = M(1, 1) - xc * M(0, 1);
    const double mu30 = (2 * xc * M(1, 0) - 3 * M(2, 0)) * xc + M(3, 0);
    const double mu03 = (2 * yc * M(0, 1) - 3 * M(0, 2)) * yc + M(0, 3);
    const double mu21 = (xc * M(0, 1) - M(1, 1)) * (2 * xc) + (M(2, 1) - yc * M(2, 0));
    const double mu12 = 2 * yc * (yc * M(1, 0) - M(1, 1)) + (M(1, 2) - xc * M(0, 2));
    const double mus[4][4] = {{M00, 0, mu02, mu03}, {0, mu11, mu12, 0}, {mu20, mu21, 0, 0}, {mu30, 0, 0, 0}};
    for (int p = 0; p <= 3; ++p)
      for (int q = 0; p + q <= 3; ++q) {
        double v;
        ASSERT_EQ(wyqiGetCentralMoment_64f(s.get(), p, q, c, &v), StatusOk);
        EXPECT_EQ(v, mus[p][q]) << "mu" << p << q;
      }
    const double s2 = std::pow(M00, -2.0), s3 = std::pow(M00, -2.5);
    const double n20 = mu20 * s2, n02 = mu02 * s2, n11 = mu11 * s2, n30 = mu30 * s3, n03 = mu03 * s3,
                 n21 = mu21 * s3, n12 = mu12 * s3;
    const double A = n30 + n12, B = n21 + n03;
    const double want[7] = {
        n20 + n02,
        (n20 - n02) * (n20 - n02) + 4 * n11 * n11,
        (n30 - 3 * n12) * (n30 - 3 * n12) + (3 * n21 - n03) * (3 * n21 - n03),
        A * A + B * B,
        (n30 - 3 * n12) * A * (A * A - 3 * B * B) + (3 * n21 - n03) * B * (3 * A * A - B * B),
        (n20 - n02) * (A * A - B * B) + 4 * n11 * A * B,
        (3 * n21 - n03) * A * (A * A - 3 * B * B) - (n30 - 3 * n12) * B * (3 * A * A - B * B),
    };
    double hu[7];
    ASSERT_EQ(wyqiGetHuMoments_64f(s.get(), c, hu), StatusOk);
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(hu[i], want[i], 1e-12 * std::fabs(want[i]) + 1e-300) << "hu" << i;
  }
}

TEST(ImageMoments, StateAndErrors) {
  int32_t size = 0;
  EXPECT_EQ(wyqiMomentGetStateSize_64f(77, nullptr), ErrNullPointer);
  ASSERT_EQ(wyqiMomentGetStateSize_64f(77, &size), StatusOk);
  EXPECT_EQ(size, 400);
  EXPECT_EQ(wyqiMomentInit_64f(nullptr, 0), ErrNullPointer);
  State s(1);
  EXPECT_EQ(s.word(0), 33);
  EXPECT_EQ(s.word(1), 2);
  EXPECT_EQ(s.word(2), -1);
  Wyq8u px[4 * 8] = {1, 2, 3, 4, 5, 6, 7, 8};
  double v;
  const Point2D o{0, 0};
  // Before any scan every getter refuses the channel.
  EXPECT_EQ(wyqiGetSpatialMoment_64f(s.get(), 0, 0, 0, o, &v), ErrChannelCode);
  // Scan checks: pointers, tag, step, size, step against the row.
  State bad(0);
  std::memset(bad.bytes(), 0, 4);
  EXPECT_EQ(wyqiMoments64f_8u_C3R(nullptr, 0, {0, 0}, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiMoments64f_8u_C3R(px, 0, {0, 0}, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiMoments64f_8u_C3R(px, 0, {0, 0}, bad.get()), ErrSpecMismatch);
  EXPECT_EQ(wyqiMoments64f_8u_C3R(px, 0, {0, 0}, s.get()), ErrStep);
  EXPECT_EQ(wyqiMoments64f_8u_C3R(px, 1, {0, 1}, s.get()), ErrSize);
  EXPECT_EQ(wyqiMoments64f_8u_C3R(px, 1, {1, 0}, s.get()), ErrSize);
  EXPECT_EQ(wyqiMoments64f_8u_C3R(px, 8, {3, 1}, s.get()), ErrStepTooSmall);
  EXPECT_EQ(wyqiMoments64f_16u_AC4R(reinterpret_cast<Wyq16u*>(px), 7, {1, 1}, s.get()), ErrStepTooSmall);
  EXPECT_EQ(wyqiMoments64f_32f_C1R(reinterpret_cast<Wyq32f*>(px), 7, {2, 1}, s.get()), ErrStepTooSmall);
  EXPECT_EQ(s.word(2), -1);  // failed scans leave the state
  ASSERT_EQ(wyqiMoments64f_8u_C3R(px, 9, {3, 1}, s.get()), StatusOk);
  EXPECT_EQ(s.word(2), 3);
  ASSERT_EQ(wyqiGetSpatialMoment_64f(s.get(), 0, 0, 0, o, &v), StatusOk);
  EXPECT_EQ(v, 1 + 4 + 7);
  // A C1 scan of the three-channel state: channels 1 and 2 are gone.
  ASSERT_EQ(wyqiMoments64f_8u_C1R(px, 8, {8, 1}, s.get()), StatusOk);
  EXPECT_EQ(wyqiGetSpatialMoment_64f(s.get(), 0, 0, 1, o, &v), ErrChannelCode);
  EXPECT_EQ(s.m(1, 0), 0.0);
  double hu[7];
  EXPECT_EQ(wyqiGetHuMoments_64f(s.get(), 1, hu), ErrChannelCode);
  EXPECT_EQ(wyqiGetHuMoments_64f(s.get(), -1, hu), ErrChannelCode);
  // Getter checks in order: pointers, tag, orders, channel, the zero moment.
  EXPECT_EQ(wyqiGetSpatialMoment_64f(nullptr, 9, 9, 9, o, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiGetSpatialMoment_64f(s.get(), 9, 9, 9, o, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiGetCentralMoment_64f(bad.get(), 9, 9, 9, &v), ErrSpecMismatch);
  EXPECT_EQ(wyqiGetCentralMoment_64f(s.get(), 2, 2, 9, &v), ErrSize);
  EXPECT_EQ(wyqiGetCentralMoment_64f(s.get(), -1, 0, 9, &v), ErrSize);
  EXPECT_EQ(wyqiGetNormalizedCentralMoment_64f(s.get(), 0, -2, 0, &v), ErrSize);
  EXPECT_EQ(wyqiGetNormalizedSpatialMoment_64f(s.get(), 4, 0, 0, o, &v), ErrSize);
  EXPECT_EQ(wyqiGetCentralMoment_64f(s.get(), 1, 1, 3, &v), ErrChannelCode);
  EXPECT_EQ(wyqiGetNormalizedSpatialMoment_64f(nullptr, 0, 0, 0, o, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiGetNormalizedSpatialMoment_64f(bad.get(), 0, 0, 0, o, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiGetNormalizedSpatialMoment_64f(bad.get(), 0, 0, 0, o, &v), ErrSpecMismatch);
  EXPECT_EQ(wyqiGetHuMoments_64f(s.get(), 0, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiGetHuMoments_64f(bad.get(), 0, hu), ErrSpecMismatch);
  // Zero, tiny and NaN M00.
  const Wyq8u zeros[4] = {};
  const float tiny[2] = {1e-17f, 1e-17f}, nan[1] = {std::numeric_limits<float>::quiet_NaN()};
  ASSERT_EQ(wyqiMoments64f_8u_C1R(zeros, 4, {4, 1}, s.get()), StatusOk);
  EXPECT_EQ(wyqiGetSpatialMoment_64f(s.get(), 1, 0, 0, o, &v), StatusOk);
  for (int k = 0; k < 3; ++k) {
    if (k == 1) ASSERT_EQ(wyqiMoments64f_32f_C1R(tiny, 8, {2, 1}, s.get()), StatusOk);
    if (k == 2) ASSERT_EQ(wyqiMoments64f_32f_C1R(nan, 4, {1, 1}, s.get()), StatusOk);
    EXPECT_EQ(wyqiGetCentralMoment_64f(s.get(), 2, 0, 0, &v), ErrMomentZero) << k;
    EXPECT_EQ(wyqiGetNormalizedCentralMoment_64f(s.get(), 0, 0, 0, &v), ErrMomentZero) << k;
    EXPECT_EQ(wyqiGetNormalizedSpatialMoment_64f(s.get(), 0, 0, 0, o, &v), ErrMomentZero) << k;
    EXPECT_EQ(wyqiGetHuMoments_64f(s.get(), 0, hu), ErrMomentZero) << k;
  }
  // Initialising again forgets the channels, not the moments.
  ASSERT_EQ(wyqiMoments64f_8u_C1R(px, 8, {8, 1}, s.get()), StatusOk);
  ASSERT_EQ(wyqiMomentInit_64f(s.get(), 0), StatusOk);
  EXPECT_EQ(s.word(2), -1);
  EXPECT_EQ(s.m(0, 0), 36.0);
}

// Sources against a guard page on either side: nothing outside the region is read.
TEST(ImageMoments, GuardPages) {
  for (Guard side : {Guard::After, Guard::Before}) {
    for (int w : {1, 3, 5, 7, 9, 17}) {
      GuardedImage<Wyq32f> f(w * 4, 3, w * 16, side);
      GuardedImage<Wyq8u> b(w, 3, w, side);
      GuardedImage<Wyq16u> u(w * 3, 3, w * 6, side);
      State s;
      EXPECT_EQ(wyqiMoments64f_32f_AC4R(f.data(), f.step(), {w, 3}, s.get()), StatusOk);
      EXPECT_EQ(wyqiMoments64f_32f_C1R(f.data(), f.step(), {w * 4, 3}, s.get()), StatusOk);
      EXPECT_EQ(wyqiMoments64f_8u_C1R(b.data(), b.step(), {w, 3}, s.get()), StatusOk);
      EXPECT_EQ(wyqiMoments64f_8u_AC4R(b.data(), b.step(), {w / 4, 3}, s.get()), w < 4 ? ErrSize : StatusOk);
      EXPECT_EQ(wyqiMoments64f_16u_C3R(u.data(), u.step(), {w, 3}, s.get()), StatusOk);
    }
  }
}

TEST(ImageMoments, BuildsAgree) {
  const Img<Wyq32f> f = makeImg<Wyq32f>(37, 11, 4, 9);
  const Img<Wyq16u> u = makeImg<Wyq16u>(300, 5, 3, 10);
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiMoments64f_32f_AC4R", 400,
                          [&](decltype(&wyqiMoments64f_32f_AC4R) fn, uint8_t* out) {
                            wyqiMomentInit_64f(reinterpret_cast<MomentState*>(out), 0);
                            return fn(f.data(), f.step, {37, 11}, reinterpret_cast<MomentState*>(out));
                          }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiMoments64f_16u_C3R", 400,
                          [&](decltype(&wyqiMoments64f_16u_C3R) fn, uint8_t* out) {
                            wyqiMomentInit_64f(reinterpret_cast<MomentState*>(out), 0);
                            return fn(u.data(), u.step, {300, 5}, reinterpret_cast<MomentState*>(out));
                          }));
  State s;
  ASSERT_EQ(wyqiMoments64f_32f_C3R(f.data(), f.step, {49, 11}, s.get()), StatusOk);
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiGetHuMoments_64f", 7, [&](decltype(&wyqiGetHuMoments_64f) fn, double* out) {
    return fn(s.get(), 2, out);
  }));
}

}  // namespace
