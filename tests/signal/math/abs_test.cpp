// Absolute value: saturating integers and sign-cleared floats against the definition at every tail
// length and offset, in and out of place; the worked values; the status codes; build agreement.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "support/crossbuild.h"
#include "support/row_sweep.h"
#include "wyq/wyqsignal.h"

namespace {
using namespace wyq::test;
using namespace wyq::test::rows;

// Compares the four absolute-value functions, out of place and in place, with a reference that
// treats floats as bit patterns and integers as widened numbers. One template feeds both forms
// through the sweeps with the same reference. Fixed values then pin the cases a random row could
// miss, followed by the error codes and a comparison between builds.
template <class T>
T refAbs(T x) {
  if constexpr (std::is_floating_point_v<T>) {
    using U = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
    U u;
    std::memcpy(&u, &x, sizeof u);
    // Clears the top bit and nothing else, so it also works for NaN. A test of x < 0 would miss
    // -0.0, which is not less than zero.
    u &= ~(U(1) << (8 * sizeof(U) - 1));
    std::memcpy(&x, &u, sizeof u);
    return x;
  } else {
    // Negating the minimum would overflow a 32-bit type. In 64 bits -32768 becomes 32768, and the
    // next line clamps it to 32767.
    const int64_t a = x < 0 ? -int64_t(x) : int64_t(x);
    return static_cast<T>(a > std::numeric_limits<T>::max() ? std::numeric_limits<T>::max() : a);
  }
}

template <class T>
void check(StatusCode (*fn)(const T*, T*, int32_t), StatusCode (*fnI)(T*, int32_t)) {
  // Takes no state, so both sweeps can share it.
  auto want = [](const T* s, T* w, int n) {
    for (int i = 0; i < n; ++i) w[i] = refAbs(s[i]);
  };
  sweepRow<T, 1, T, 1>(bitsFill<T>(), fn, want);
  sweepInPlace<T>(randomFill<T>(0.3), fnI, want);
}

TEST(Abs, EveryTailAndOffset) {
  check<Wyq16s>(wyqsAbs_16s, wyqsAbs_16s_I);
  check<Wyq32s>(wyqsAbs_32s, wyqsAbs_32s_I);
  check<Wyq32f>(wyqsAbs_32f, wyqsAbs_32f_I);
  check<Wyq64f>(wyqsAbs_64f, wyqsAbs_64f_I);
}

TEST(Abs, WorkedValuesAndStatus) {
  Wyq16s s[4] = {-32768, -1, 0, 32767}, d[4];
  ASSERT_EQ(wyqsAbs_16s(s, d, 4), StatusOk);
  EXPECT_TRUE(d[0] == 32767 && d[1] == 1 && d[2] == 0 && d[3] == 32767);
  Wyq32s m = INT32_MIN;
  ASSERT_EQ(wyqsAbs_32s_I(&m, 1), StatusOk);
  EXPECT_EQ(m, INT32_MAX);
  Wyq32f f[2] = {-0.0f, -NAN};
  ASSERT_EQ(wyqsAbs_32f_I(f, 2), StatusOk);
  // -0.0f == 0.0f holds, so an equality check could not see a sign left behind.
  EXPECT_FALSE(std::signbit(f[0]));
  EXPECT_TRUE(std::isnan(f[1]) && !std::signbit(f[1]));
  // Null pointers and a zero length together: the pointer error comes first.
  EXPECT_EQ(wyqsAbs_64f(nullptr, nullptr, 0), ErrNullPointer);
  EXPECT_EQ(wyqsAbs_16s(s, d, 0), ErrSize);
  EXPECT_EQ(wyqsAbs_32s_I(&m, -1), ErrSize);
  EXPECT_EQ(wyqsAbs_32f_I(nullptr, 1), ErrNullPointer);
}

TEST(Abs, BuildsAgree) {
  const int n = 1029;
  std::vector<Wyq16s> s(n);
  bitsFill<Wyq16s>()(s.data(), n, 3);
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsAbs_16s", n,
      [&](decltype(&wyqsAbs_16s) fn, Wyq16s* o) { return fn(s.data(), o, n); }));
}

}  // namespace
