// Ramps through the deliverable: every length and destination offset against a plain model of the summation
// schedule (counted from element 0, so every offset must give the same values), the saturated stretches,
// the zero slope's half-away rounding, the documented cases, the 32u invalid-flag rule and the cross-build
// check.
#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/compare.h"
#include "support/crossbuild.h"
#include "support/sweeps.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;

namespace {

// The ramp value of element i by the schedule: vectors of 16 bytes of lanes (L lanes), four per block; lane l
// of vector m starts at ((l*s + q) + ... + q) + o (m times q, q = L*s by pairwise sums), every later block
// adds Q = (q+q)+(q+q) once more; after the last whole block the elements continue one s at a time from
// the next block's first value. The 64f form starts at (l*s + o), steps 2s per vector and 8s per block.
template <class T>
std::vector<T> scheduleValues(size_t n, T o, T s, bool doubleStart) {
  volatile T vs = s, vo = o;  // each operation rounded on its own
  const int L = 16 / sizeof(T), B = 4 * L;
  const T q = L == 4 ? T((vs + vs) + (vs + vs)) : T(vs + vs);
  const T Q = doubleStart ? T(vs * T(8)) : T((q + q) + (q + q));
  std::vector<T> start(B);
  for (int m = 0; m < 4; ++m)
    for (int l = 0; l < L; ++l) {
      volatile T v;
      if (doubleStart) {
        v = T(l) * vs + vo;
        for (int k = 0; k < m; ++k) v = v + T(vs + vs);
      } else {
        v = T(l) * vs;
        for (int k = 0; k < m; ++k) v = v + q;
        v = v + vo;
      }
      start[m * L + l] = v;
    }
  std::vector<T> r(n);
  const size_t blocks = n / B;
  for (size_t b = 0; b < blocks; ++b)
    for (int j = 0; j < B; ++j) {
      r[b * B + j] = start[j];
      volatile T v = start[j] + Q;
      start[j] = v;
    }
  volatile T next = start[0];
  for (size_t i = blocks * B; i < n; ++i) {
    r[i] = next;
    next = next + vs;
  }
  return r;
}

// The whole ramp function by its definition: split points, fills, then the schedule on the rest.
template <class Out, class T>
std::vector<Out> rampRef(size_t n, T offset, T slope, double lo, double hi, double bias) {
  std::vector<Out> r(n);
  auto toOut = [&](T v) -> Out {
    if constexpr (std::is_floating_point_v<Out>) {
      return static_cast<Out>(v);
    } else {
      double c = std::isnan(v) ? lo + bias : std::fmin(std::fmax(double(v), lo + bias), hi + bias);
      return static_cast<Out>(static_cast<int64_t>(std::nearbyint(c) - bias));
    }
  };
  if constexpr (std::is_floating_point_v<Out>) {
    const auto v = scheduleValues<T>(n, offset, slope, sizeof(Out) == 8);
    for (size_t i = 0; i < n; ++i) r[i] = toOut(v[i]);
    return r;
  } else {
    if (slope == 0) {
      double v = offset > 0 ? double(T(offset + T(0.5))) : double(offset);
      if (v < 0) v = double(T(T(v) - T(0.5)));
      v = std::isnan(v) ? lo : std::fmin(std::fmax(v, lo), hi);
      for (auto& x : r) x = static_cast<Out>(static_cast<int64_t>(std::trunc(v)));
      return r;
    }
    volatile T rr = T(1) / slope;
    T a = T((T(lo) - offset) * rr + T(1)), b = T(T(1) + rr * (T(hi) - offset));
    if (sizeof(T) == 8) {
      rr = float(T(1) / slope);
      a = float(T((T(lo) - offset) * rr + T(1)));
      b = float(T(T(1) + rr * (T(hi) - offset)));
    }
    auto cnt = [](T x) -> int64_t { return !(x >= 0) ? 0 : x >= T(2147483648.0) ? 2147483647 : int64_t(x); };
    int64_t len = int64_t(n), start = 0;
    const int64_t na = cnt(a), nb = cnt(b);
    const bool up = slope > 0;
    if (up || slope < 0) {
      const int64_t cut = up ? nb : na, lead = up ? na : nb;
      if (cut > 0 && cut < len) {
        for (int64_t i = cut; i < len; ++i) r[i] = static_cast<Out>(up ? hi : lo);
        len = cut;
      }
      if (lead > 0) {
        const int64_t k = std::min(lead, len);
        for (int64_t i = 0; i < k; ++i) r[i] = static_cast<Out>(up ? lo : hi);
        start = k;
        offset = T(offset + T(k) * slope);
      }
    }
    const auto v = scheduleValues<T>(size_t(len - start), T(offset + T(bias)), slope, false);
    for (int64_t i = start; i < len; ++i) r[i] = toOut(v[i - start]);
    return r;
  }
}

template <class Out, class T>
void sweep(StatusCode (*fn)(Out*, int32_t, T, T), const char* name, double lo, double hi, double bias) {
  struct Case { T offset, slope; };
  const Case cases[] = {{T(0), T(1)},       {T(0.3), T(0.1)},   {T(-3.25), T(1)},  {T(250), T(0.7)},
                        {T(100), T(-0.37)}, {T(1e4), T(-1000)}, {T(2.5), T(0)},    {T(-7.5), T(0)},
                        {T(40000), T(0)},   {T(0.5), T(1e-3)},  {T(-1e6), T(3e4)}, {T(1), T(NAN)}};
  for (const Case& c : cases)
    for (int len : lengths()) {
      const size_t n = size_t(len);
      const auto want = rampRef<Out, T>(n, c.offset, c.slope, lo, hi, bias);
      for (int off : {0, int(sizeof(Out)), 4, 24, 60}) {
        if (off % sizeof(Out) && len > 200) continue;
        SentinelBuffer<Out> d(n, off);
        ASSERT_EQ(fn(d.data(), len, c.offset, c.slope), StatusOk);
        ASSERT_TRUE(equalValues(d.data(), want.data(), n))
            << name << " offset " << c.offset << " slope " << c.slope << " len " << len << " at " << off;
        ASSERT_TRUE(d.intact());
      }
    }
  // Far from the saturation limits the schedule stays near offset + i * slope.
  std::vector<Out> d(4096 + 35);
  ASSERT_EQ(fn(d.data(), int32_t(d.size()), T(0.25), T(0.5)), StatusOk);
  for (size_t i = 0; i < d.size(); ++i)
    ASSERT_NEAR(double(d[i]), std::is_floating_point_v<Out> ? 0.25 + 0.5 * double(i) : std::fmin(std::nearbyint(0.25 + 0.5 * double(i)), hi), 1e-3) << name << " " << i;
  Out one{};
  EXPECT_EQ(fn(nullptr, 5, T(0), T(1)), ErrNullPointer);
  EXPECT_EQ(fn(nullptr, 0, T(0), T(1)), ErrNullPointer);
  EXPECT_EQ(fn(&one, 0, T(0), T(1)), ErrSize);
  EXPECT_EQ(fn(&one, -3, T(0), T(1)), ErrSize);
  EXPECT_TRUE(buildsAgree("wyqsignal", name, 1031, [](decltype(fn) f, Out* out) {
    return f(out, 1031, T(-17.3), T(0.613));
  }));
}

TEST(VectorSlope, EveryTypeEveryLengthAndOffset) {
  sweep<Wyq8u, float>(wyqsVectorSlope_8u, "wyqsVectorSlope_8u", 0, 255, 0);
  sweep<Wyq16s, float>(wyqsVectorSlope_16s, "wyqsVectorSlope_16s", -32768, 32767, 0);
  sweep<Wyq16u, float>(wyqsVectorSlope_16u, "wyqsVectorSlope_16u", 0, 65535, -32768);
  sweep<Wyq32s, double>(wyqsVectorSlope_32s, "wyqsVectorSlope_32s", -2147483648.0, 2147483647.0, 0);
  sweep<Wyq32u, double>(wyqsVectorSlope_32u, "wyqsVectorSlope_32u", 0, 4294967295.0, -2147483648.0);
  sweep<Wyq32f, float>(wyqsVectorSlope_32f, "wyqsVectorSlope_32f", 0, INFINITY, 0);
  sweep<Wyq64f, double>(wyqsVectorSlope_64f, "wyqsVectorSlope_64f", 0, INFINITY, 0);
}

TEST(VectorSlope, DocumentedCases) {
  Wyq8u u8[10];
  ASSERT_EQ(wyqsVectorSlope_8u(u8, 10, 250, 1), StatusOk);
  const Wyq8u top[10] = {250, 251, 252, 253, 254, 255, 255, 255, 255, 255};
  EXPECT_TRUE(equalValues(u8, top, 10));
  ASSERT_EQ(wyqsVectorSlope_8u(u8, 10, -3.25f, 1), StatusOk);
  const Wyq8u bottom[10] = {0, 0, 0, 0, 1, 2, 3, 4, 5, 6};
  EXPECT_TRUE(equalValues(u8, bottom, 10));
  Wyq16s s16[100];
  ASSERT_EQ(wyqsVectorSlope_16s(s16, 4, 2.5f, 0), StatusOk);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s16[i], 3);
  ASSERT_EQ(wyqsVectorSlope_16s(s16, 4, -2.5f, 0), StatusOk);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s16[i], -3);
  ASSERT_EQ(wyqsVectorSlope_16s(s16, 3, 1.5f, 0.5f), StatusOk);  // 1.5, 2.0, 2.5 inside the kernel
  EXPECT_EQ(s16[0], 2);
  EXPECT_EQ(s16[2], 2);
  ASSERT_EQ(wyqsVectorSlope_16s(s16, 100, 0, -1000), StatusOk);
  EXPECT_EQ(s16[32], -32000);
  for (int i = 33; i < 100; ++i) EXPECT_EQ(s16[i], -32768) << i;
  Wyq32f f = 1;
  ASSERT_EQ(wyqsVectorSlope_32f(&f, 1, -0.75f, 3), StatusOk);
  EXPECT_EQ(f, -0.75f);
  Wyq32u u32[4];
  ASSERT_EQ(wyqsVectorSlope_32u(u32, 4, 4294967294.6, 0), StatusOk);
  EXPECT_EQ(u32[3], 4294967295u);
  ASSERT_EQ(wyqsVectorSlope_32u(u32, 4, 4294967293.0, 1), StatusOk);
  const Wyq32u u32want[4] = {4294967293u, 4294967294u, 4294967295u, 4294967295u};
  EXPECT_TRUE(equalValues(u32, u32want, 4));
}

// The 32u form restores MXCSR when its conversions raised the invalid flag (a NaN ramp), and otherwise
// leaves the flags it found.
TEST(VectorSlope, Unsigned32KeepsTheInvalidFlag) {
  const unsigned saved = _mm_getcsr();
  std::vector<Wyq32u> d(37);
  _mm_setcsr(saved & ~0x3Fu);
  ASSERT_EQ(wyqsVectorSlope_32u(d.data(), 37, 1.0, NAN), StatusOk);
  EXPECT_EQ(_mm_getcsr() & 1u, 0u);
  _mm_setcsr((saved & ~0x3Fu) | 1u);
  ASSERT_EQ(wyqsVectorSlope_32u(d.data(), 37, 1.0, 2.0), StatusOk);
  EXPECT_EQ(_mm_getcsr() & 1u, 1u);
  _mm_setcsr(saved);
}

}  // namespace
