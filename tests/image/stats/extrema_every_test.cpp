// Element-wise minimum and maximum of images against references from the definition: in place srcDst =
// pick(src, srcDst) with srcDst the second operand (a 32f NaN on either side, or equal values, +0 against
// -0 included, keep srcDst), the C1R forms pick(src1, src2) with src2 second; AC4 keeps the destination's
// fourth element. Every width 1 … 2·64 + 3 at several row offsets, destinations with sentinel margins,
// in place on the source itself, the check order, and the agreement of builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/sparse.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

template <class T>
T value(Rng& r) {
  if constexpr (std::is_floating_point_v<T>) {
    switch (r.below(12)) {
      case 0: return std::numeric_limits<float>::quiet_NaN();
      case 1: return 0.0f;
      case 2: return -0.0f;
      case 3: return std::numeric_limits<float>::infinity();
      default: return static_cast<float>(static_cast<int>(r.below(9)) - 4);
    }
  } else {
    // Extremes often, small values often, so that equal pairs and the sign boundary of 16-bit values show.
    switch (r.below(6)) {
      case 0: return std::numeric_limits<T>::lowest();
      case 1: return std::numeric_limits<T>::max();
      case 2: return static_cast<T>(0x7FFF);
      case 3: return static_cast<T>(0x8000);
      default: return static_cast<T>(r.next());
    }
  }
}

template <class T>
T pick(bool max, T s, T d) {
  if (max) return s > d ? s : d;
  return s < d ? s : d;
}

template <class T>
bool sameBits(T a, T b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

template <class T>
struct InPlace {
  std::string name;
  bool max;
  int ch;
  bool alpha;
  StatusCode (*fn)(const T*, int32_t, T*, int32_t, Size2D);
};
#define WYQ_T_IP(op, t, L, CH, A) \
  InPlace<Wyq##t> { #op "Every_" #t "_" #L "IR", std::string(#op) == "Max", CH, A, wyqi##op##Every_##t##_##L##IR }
#define WYQ_T_IPS(t)                                                                                 \
  {                                                                                                  \
    WYQ_T_IP(Max, t, C1, 1, false), WYQ_T_IP(Max, t, C3, 3, false), WYQ_T_IP(Max, t, C4, 4, false),  \
        WYQ_T_IP(Max, t, AC4, 4, true), WYQ_T_IP(Min, t, C1, 1, false), WYQ_T_IP(Min, t, C3, 3, false), \
        WYQ_T_IP(Min, t, C4, 4, false), WYQ_T_IP(Min, t, AC4, 4, true)                               \
  }

struct Layout {
  size_t srcGap, dstGap;
  int offset;
};

template <class T>
void inPlaceSweep(const std::vector<InPlace<T>>& fns) {
  uint64_t seed = 3;
  for (const auto& f : fns) {
    for (int w = 1; w <= 2 * 64 + 3; ++w) {
      // Padded rows at three offsets, and packed ones (rows a row's bytes apart), which run as one row
      // across the row ends.
      const int t = static_cast<int>(sizeof(T));
      for (const Layout& l :
           {Layout{8, 24, 0}, Layout{8, 24, t}, Layout{8, 24, 12}, Layout{0, 0, t}, Layout{0, 0, 5 * t}}) {
        const int off = l.offset, h = 3, n = w * f.ch;
        SentinelImage<T> src(n, h, l.srcGap, (off * 3) % 64), dst(n, h, l.dstGap, off);
        Rng r(++seed);
        std::vector<T> want(static_cast<size_t>(n) * h);
        for (int y = 0; y < h; ++y)
          for (int e = 0; e < n; ++e) {
            const T s = value<T>(r), d = value<T>(r);
            std::memcpy(&src.row(y)[e], &s, sizeof s);
            std::memcpy(&dst.row(y)[e], &d, sizeof d);
            want[static_cast<size_t>(y) * n + e] = f.alpha && e % 4 == 3 ? d : pick(f.max, s, d);
          }
        ASSERT_EQ(f.fn(src.data(), src.step(), dst.data(), dst.step(), {w, h}), StatusOk);
        for (int y = 0; y < h; ++y)
          for (int e = 0; e < n; ++e)
            ASSERT_TRUE(sameBits(dst.row(y)[e], want[static_cast<size_t>(y) * n + e]))
                << f.name << " width " << w << " offset " << off << (l.srcGap ? "" : " packed") << " row " << y
                << " element " << e << ": " << +dst.row(y)[e] << " want " << +want[static_cast<size_t>(y) * n + e];
        ASSERT_TRUE(dst.intact()) << f.name << " width " << w;
        ASSERT_TRUE(src.intact()) << f.name << " width " << w;
        // On itself: the image stays as it is.
        std::vector<T> before(dst.row(0), dst.row(0) + n);
        ASSERT_EQ(f.fn(dst.data(), dst.step(), dst.data(), dst.step(), {w, 1}), StatusOk);
        ASSERT_EQ(std::memcmp(before.data(), dst.row(0), n * sizeof(T)), 0) << f.name << " on itself, width " << w;
      }
    }
  }
}

TEST(ImageEvery, InPlace8u) { inPlaceSweep<Wyq8u>(WYQ_T_IPS(8u)); }
TEST(ImageEvery, InPlace16s) { inPlaceSweep<Wyq16s>(WYQ_T_IPS(16s)); }
TEST(ImageEvery, InPlace16u) { inPlaceSweep<Wyq16u>(WYQ_T_IPS(16u)); }
TEST(ImageEvery, InPlace32f) { inPlaceSweep<Wyq32f>(WYQ_T_IPS(32f)); }

template <class T>
struct Three {
  std::string name;
  bool max;
  StatusCode (*fn)(const T*, int32_t, const T*, int32_t, T*, int32_t, Size2D);
};

template <class T>
void threeSweep(const Three<T>& f) {
  for (int w = 1; w <= 2 * 64 + 3; ++w) {
    // Odd widths: padded rows; even widths: packed rows, one run across the row ends.
    const int h = 2 + w % 3;
    const size_t g = w % 2 ? 1 : 0;
    SentinelImage<T> a(w, h, 4 * g, 1 * sizeof(T)), b(w, h, 12 * g, 0), d(w, h, 20 * g, 3 * sizeof(T));
    Rng r(w);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) a.row(y)[x] = value<T>(r), b.row(y)[x] = value<T>(r);
    ASSERT_EQ(f.fn(a.data(), a.step(), b.data(), b.step(), d.data(), d.step(), {w, h}), StatusOk);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_TRUE(sameBits(d.row(y)[x], pick(f.max, a.row(y)[x], b.row(y)[x])))
            << f.name << " width " << w << " at " << x << ": " << +a.row(y)[x] << ", " << +b.row(y)[x] << " gave "
            << +d.row(y)[x];
    ASSERT_TRUE(d.intact()) << f.name << " width " << w;
  }
}

TEST(ImageEvery, SeparateDestination) {
  threeSweep<Wyq8u>({"MaxEvery_8u_C1R", true, wyqiMaxEvery_8u_C1R});
  threeSweep<Wyq8u>({"MinEvery_8u_C1R", false, wyqiMinEvery_8u_C1R});
  threeSweep<Wyq16u>({"MaxEvery_16u_C1R", true, wyqiMaxEvery_16u_C1R});
  threeSweep<Wyq16u>({"MinEvery_16u_C1R", false, wyqiMinEvery_16u_C1R});
  threeSweep<Wyq32f>({"MaxEvery_32f_C1R", true, wyqiMaxEvery_32f_C1R});
  threeSweep<Wyq32f>({"MinEvery_32f_C1R", false, wyqiMinEvery_32f_C1R});
}

// The operand roles in values: a NaN in the second source reaches the destination, one in the first does
// not; +0 against -0 keeps the destination-side zero; AC4 alpha unchanged.
TEST(ImageEvery, OperandRoles) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  float s1[4] = {nan, 1, 0.0f, -0.0f}, s2[4] = {1, nan, -0.0f, 0.0f}, d[4];
  ASSERT_EQ(wyqiMaxEvery_32f_C1R(s1, 16, s2, 16, d, 16, {4, 1}), StatusOk);
  EXPECT_EQ(d[0], 1.0f);
  EXPECT_TRUE(std::isnan(d[1]));
  EXPECT_TRUE(std::signbit(d[2]));
  EXPECT_FALSE(std::signbit(d[3]));
  ASSERT_EQ(wyqiMinEvery_32f_C1R(s1, 16, s2, 16, d, 16, {4, 1}), StatusOk);
  EXPECT_EQ(d[0], 1.0f);
  EXPECT_TRUE(std::isnan(d[1]));
  float sd[8] = {1, nan, -0.0f, nan, 1, nan, -0.0f, 7};
  float s[8] = {nan, 2, 0.0f, 5, nan, 2, 0.0f, 9};
  for (auto fn : {wyqiMinEvery_32f_AC4IR, wyqiMaxEvery_32f_AC4IR}) {
    float t[8];
    std::memcpy(t, sd, sizeof t);
    ASSERT_EQ(fn(s, 32, t, 32, {2, 1}), StatusOk);
    EXPECT_EQ(t[0], 1.0f);
    EXPECT_TRUE(std::isnan(t[1]));
    EXPECT_TRUE(std::signbit(t[2]));
    EXPECT_TRUE(std::isnan(t[3]));
    EXPECT_EQ(t[7], 7.0f);
  }
  Wyq16u a[4] = {40000, 1000, 0x7FFF, 9}, b[4] = {1000, 40000, 0x8000, 3};
  ASSERT_EQ(wyqiMaxEvery_16u_AC4IR(a, 8, b, 8, {1, 1}), StatusOk);
  EXPECT_EQ(b[0], 40000);
  EXPECT_EQ(b[1], 40000);
  EXPECT_EQ(b[2], 0x8000);
  EXPECT_EQ(b[3], 3);
  Wyq16s c[4] = {-32768, 32767, 0, 1}, e[4] = {32767, -32768, -1, 2};
  ASSERT_EQ(wyqiMinEvery_16s_C4IR(c, 8, e, 8, {1, 1}), StatusOk);
  EXPECT_EQ(e[0], -32768);
  EXPECT_EQ(e[1], -32768);
  EXPECT_EQ(e[2], -1);
  EXPECT_EQ(e[3], 1);
}

TEST(ImageEvery, CheckOrder) {
  Wyq8u p[16] = {}, q[16] = {};
  EXPECT_EQ(wyqiMaxEvery_8u_C1IR(nullptr, 0, q, 0, {0, 1}), ErrNullPointer);
  EXPECT_EQ(wyqiMaxEvery_8u_C1IR(p, 0, nullptr, 0, {0, 1}), ErrNullPointer);
  EXPECT_EQ(wyqiMaxEvery_8u_C3IR(p, 0, q, 0, {0, 1}), ErrSize);
  EXPECT_EQ(wyqiMinEvery_8u_AC4IR(p, 0, q, 4, {1, 1}), ErrStep);
  EXPECT_EQ(wyqiMinEvery_8u_C4IR(p, 4, q, -4, {1, 1}), ErrStep);
  EXPECT_EQ(wyqiMinEvery_8u_C1R(p, 1, nullptr, 1, q, 1, {0, 0}), ErrNullPointer);
  EXPECT_EQ(wyqiMinEvery_8u_C1R(p, 1, p, 1, q, 1, {1, 0}), ErrSize);
  EXPECT_EQ(wyqiMinEvery_8u_C1R(p, 1, p, 0, q, 1, {1, 1}), ErrStep);
  EXPECT_EQ(wyqiMinEvery_8u_C1R(p, 1, p, 1, q, 0, {1, 1}), ErrStep);
}

// Sources against a guard page on either side: nothing outside the regions is read.
TEST(ImageEvery, GuardPages) {
  for (Guard side : {Guard::After, Guard::Before}) {
    for (int w : {1, 2, 3, 5, 8, 9, 17}) {
      GuardedImage<Wyq32f> a(w * 4, 2, w * 16, side), d(w * 4, 2, w * 16, side);
      GuardedImage<Wyq8u> b(w * 4, 2, w * 4, side), e(w * 4, 2, w * 4, side);
      EXPECT_EQ(wyqiMaxEvery_32f_AC4IR(a.data(), a.step(), d.data(), d.step(), {w, 2}), StatusOk);
      EXPECT_EQ(wyqiMinEvery_32f_C3IR(a.data(), a.step(), d.data(), d.step(), {w, 2}), StatusOk);
      EXPECT_EQ(wyqiMinEvery_8u_AC4IR(b.data(), b.step(), e.data(), e.step(), {w, 2}), StatusOk);
      EXPECT_EQ(wyqiMaxEvery_8u_C1R(b.data(), b.step(), e.data(), e.step(), b.data(), b.step(), {w * 4, 2}), StatusOk);
    }
  }
}

// x86-64: one C4 row of 2^29 + 16 pixels, 2^31 + 64 elements, past what an int32 element count holds.
// Both images are aliased blocks whose 2 MiB periods repeat, so the row costs 4 MiB: every alias of a
// byte computes and stores the same value, and the destination's period ends as the element-wise maximum
// of the two periods (a row cut short or skipped leaves parts of it as they were).
TEST(ImageEvery, RowPastTwoGiB) {
  if (sizeof(void*) == 4) GTEST_SKIP() << "32-bit address space";
  const size_t period = size_t{1} << 21, pixels = (size_t{1} << 29) + 16, bytes = (size_t{1} << 31) + period;
  AliasedBlock a(bytes, period), b(bytes, period);
  if (!a.data() || !b.data()) GTEST_SKIP() << "no reservation";
  std::vector<Wyq8u> pa(period), pb(period);
  fillRandom(pa.data(), period, 61);
  fillRandom(pb.data(), period, 62);
  std::memcpy(a.data(), pa.data(), period);
  std::memcpy(b.data(), pb.data(), period);
  ASSERT_EQ(wyqiMaxEvery_8u_C4IR(a.data(), 64, b.data(), 64, {int32_t(pixels), 1}), StatusOk);
  for (size_t i = 0; i < period; ++i) ASSERT_EQ(b.data()[i], std::max(pa[i], pb[i])) << i;
}

TEST(ImageEvery, BuildsAgree) {
  const int w = 67, n = w * 4;
  std::vector<float> s(n), d(n);
  Rng r(11);
  for (int i = 0; i < n; ++i) s[i] = value<float>(r), d[i] = value<float>(r);
  for (auto name : {"wyqiMaxEvery_32f_AC4IR", "wyqiMinEvery_32f_AC4IR", "wyqiMinEvery_32f_C4IR"}) {
    EXPECT_TRUE(buildsAgree("wyqimage", name, n, [&](decltype(&wyqiMaxEvery_32f_AC4IR) fn, Wyq32f* out) {
      std::memcpy(out, d.data(), n * 4);
      return fn(s.data() + 1, n * 4, out, n * 4, {w - 1, 1});
    }));
  }
}

}  // namespace
