// The signal exponent, arctangent and logarithm of floating-point vectors: the checks in their order, values against
// the C library within the accuracy of the vector-math functions they run (A21: 2^-20 relative, A50:
// 2^-49), in place equal to out of place, the logarithm's warnings from the worked cases, and the
// exponent's overflow warning.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "support/buffers.h"
#include "support/random.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;

namespace {

template <class T>
struct Form {
  StatusCode (*out)(const T*, T*, int32_t);
  StatusCode (*inPlace)(T*, int32_t);
  T (*ref)(T);
  T lo, hi;       // the argument range of the value check
  double rel;     // allowed relative error
};

template <class T>
void checkForm(const Form<T>& f) {
  for (int n : {1, 2, 3, 7, 8, 9, 31, 64, 131, 1000}) {
    std::vector<T> x(n);
    fillUniform(x.data(), n, 7u + n, f.lo, f.hi);
    SentinelBuffer<T> d(n, (n * 4) % 64), ip(n, 0);
    ASSERT_EQ(f.out(x.data(), d.data(), n), StatusOk);
    ASSERT_TRUE(d.intact());
    for (int i = 0; i < n; ++i) {
      const double want = f.ref(x[i]);
      ASSERT_LE(std::fabs(d[i] - want), f.rel * std::fabs(want)) << x[i];
    }
    std::memcpy(ip.data(), x.data(), n * sizeof(T));
    ASSERT_EQ(f.inPlace(ip.data(), n), StatusOk);
    ASSERT_EQ(std::memcmp(ip.data(), d.data(), n * sizeof(T)), 0) << n;
  }
  // Pointers before the length; nothing written.
  T buf[2] = {T(5), T(5)};
  EXPECT_EQ(f.out(nullptr, buf, 0), ErrNullPointer);
  EXPECT_EQ(f.out(buf, nullptr, 0), ErrNullPointer);
  EXPECT_EQ(f.inPlace(nullptr, 0), ErrNullPointer);
  EXPECT_EQ(f.out(buf, buf + 1, 0), ErrSize);
  EXPECT_EQ(f.inPlace(buf, -1), ErrSize);
  EXPECT_EQ(buf[1], T(5));
}

float expF(float x) { return std::exp(x); }
double expD(double x) { return std::exp(x); }
float lnF(float x) { return std::log(x); }
double lnD(double x) { return std::log(x); }
float atanF(float x) { return std::atan(x); }
double atanD(double x) { return std::atan(x); }

TEST(SignalExpLn, ValuesChecksAndInPlace) {
  checkForm<Wyq32f>({wyqsExp_32f, wyqsExp_32f_I, expF, -80.0f, 80.0f, 0x1p-20});
  checkForm<Wyq64f>({wyqsExp_64f, wyqsExp_64f_I, expD, -700.0, 700.0, 0x1p-49});
  checkForm<Wyq32f>({wyqsLn_32f, wyqsLn_32f_I, lnF, 1e-30f, 1e30f, 0x1p-20});
  checkForm<Wyq64f>({wyqsLn_64f, wyqsLn_64f_I, lnD, 1e-300, 1e300, 0x1p-49});
  checkForm<Wyq32f>({wyqsArctan_32f, wyqsArctan_32f_I, atanF, -1e3f, 1e3f, 0x1p-20});
  checkForm<Wyq64f>({wyqsArctan_64f, wyqsArctan_64f_I, atanD, -1e3, 1e3, 0x1p-49});
}

template <class T>
void checkLnWarnings(StatusCode (*ln)(const T*, T*, int32_t)) {
  const T inf = std::numeric_limits<T>::infinity(), nan = std::numeric_limits<T>::quiet_NaN();
  const struct {
    std::vector<T> x;
    StatusCode want;
  } rows[] = {
      {{1, -1, 0}, WarnLogZero},      // the last pole or domain element is a zero
      {{0, -1}, WarnLogNegative},     // the last is negative; a negative element was seen
      {{nan}, StatusOk},              // NaN is neither
      {{-T(0), 2}, WarnLogZero},      // -0 is a zero, not below zero
      {{-inf, 3}, WarnLogNegative},   // -inf is below zero
      {{4, 5, 6}, StatusOk},
  };
  for (const auto& r : rows) {
    std::vector<T> d(r.x.size());
    EXPECT_EQ(ln(r.x.data(), d.data(), int32_t(r.x.size())), r.want) << r.x[0];
  }
  // One element among positive ones, at every place of a few 64-element blocks: a negative one (subnormal
  // or not) warns, NaN of either sign and a positive subnormal do not.
  const T tiny = std::numeric_limits<T>::denorm_min();
  const struct {
    T v;
    StatusCode want;
  } marks[] = {{-1, WarnLogNegative}, {-tiny, WarnLogNegative}, {-nan, StatusOk}, {nan, StatusOk}, {tiny, StatusOk}};
  for (const auto& mk : marks)
    for (int k = 0; k < 131; ++k) {
      std::vector<T> x(131, T(2)), y(x.size());
      x[k] = mk.v;
      EXPECT_EQ(ln(x.data(), y.data(), int32_t(x.size())), mk.want) << mk.v << " at " << k;
    }
  T z[3] = {1, 0, 2}, d[3];
  ASSERT_EQ(ln(z, d, 3), WarnLogZero);
  EXPECT_EQ(d[1], -inf);
}

TEST(SignalExpLn, LogarithmWarningsAndExponentOverflow) {
  checkLnWarnings<Wyq32f>(wyqsLn_32f);
  checkLnWarnings<Wyq64f>(wyqsLn_64f);
  Wyq32f big[2] = {1, 100}, d[2];
  EXPECT_EQ(wyqsExp_32f(big, d, 2), WarnOverflow);
  EXPECT_EQ(d[1], std::numeric_limits<Wyq32f>::infinity());
  Wyq64f bigD[2] = {1, 1000}, dd[2];
  EXPECT_EQ(wyqsExp_64f(bigD, dd, 2), WarnOverflow);
}

// The scan for elements below zero compares the elements of the blocks that hold a NaN, a subnormal or
// a negative number: a subnormal raises the denormal flag there. Where the caller's MXCSR differs from the
// kernel's (rounding toward zero here) the kernel restores the caller's word, so that flag is seen after
// the call; in the default state the kernel clears it either way. The status is the same in both.
template <class T>
void checkScanFlags(StatusCode (*ln)(const T*, T*, int32_t)) {
  const T tiny = std::numeric_limits<T>::denorm_min();
  const std::vector<T> rows[] = {{2, tiny, 3}, {tiny}, {tiny, -1, 0}};
  const StatusCode want[] = {StatusOk, StatusOk, WarnLogZero};
  const unsigned saved = _mm_getcsr();
  for (int r = 0; r < 3; ++r)
    for (unsigned control : {0x1F80u, 0x7F80u}) {
      std::vector<T> d(rows[r].size());
      _mm_setcsr(control);
      const StatusCode st = ln(rows[r].data(), d.data(), int32_t(d.size()));
      const unsigned after = _mm_getcsr();
      _mm_setcsr(saved);
      EXPECT_EQ(st, want[r]) << "row " << r << " control " << control;
      EXPECT_EQ(after & 0x02u, control == 0x1F80u ? 0u : 0x02u) << "row " << r << " control " << control;
      EXPECT_EQ(after & ~0x3Fu, control);
    }
}

TEST(SignalExpLn, LogarithmScanFlagsWhereTheCallerSeesThem) {
  checkScanFlags<Wyq32f>(wyqsLn_32f);
  checkScanFlags<Wyq64f>(wyqsLn_64f);
}

}  // namespace
