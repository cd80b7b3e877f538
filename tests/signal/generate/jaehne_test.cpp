// The Jaehne signal through the deliverable: every length against a long double sine of the argument formed
// as the definition says, the documented values, saturation of the unsigned forms, the checks and the
// cross-build check.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "support/buffers.h"
#include "support/compare.h"
#include "support/crossbuild.h"
#include "support/sweeps.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;

namespace {

// T the arithmetic type of the form; the sine itself may be off by a unit of T's last place, so floating
// results are compared within 2 ulps of M * sin rounded and integers within 1 of the rounded value.
template <class Out, class T>
void sweep(StatusCode (*fn)(Out*, int32_t, Out), const char* name, Out m, bool addM) {
  for (int len : lengths()) {
    if (len > 5000) continue;
    SentinelBuffer<Out> d(size_t(len), (len * 4) % 64);
    ASSERT_EQ(fn(d.data(), len, m), StatusOk);
    ASSERT_TRUE(d.intact());
    volatile T b = T(1.5707963267948966 / double(len));
    for (int k = 0; k < len; ++k) {
      volatile T arg = T(b * T(k));
      arg = T(arg * T(k));
      const long double s = len == 1 ? 0.0L : std::sin(static_cast<long double>(arg));
      const long double want = (long double)m * s + (addM ? (long double)m : 0.0L);
      if constexpr (std::is_floating_point_v<Out>) {
        const Out w = static_cast<Out>(want);
        ASSERT_LE(ulpDistance(d[k], w), 2u) << name << " len " << len << " k " << k << " got " << d[k] << " want " << w;
      } else {
        const long double c = std::fmin(std::fmax(want, (long double)std::numeric_limits<Out>::min()),
                                        (long double)std::numeric_limits<Out>::max());
        ASSERT_LE(std::fabs((long double)d[k] - std::nearbyint(c)), 1.0L) << name << " len " << len << " k " << k;
      }
    }
  }
  Out one{};
  EXPECT_EQ(fn(nullptr, -1, Out(-1)), ErrNullPointer);
  EXPECT_EQ(fn(&one, 0, Out(-1)), ErrSize);
  EXPECT_TRUE(buildsAgree("wyqsignal", name, 1031, [m](decltype(fn) f, Out* out) { return f(out, 1031, m); }));
}

TEST(VectorJaehne, EveryTypeAgainstTheSine) {
  sweep<Wyq8u, float>(wyqsVectorJaehne_8u, "wyqsVectorJaehne_8u", 200, true);
  sweep<Wyq16s, float>(wyqsVectorJaehne_16s, "wyqsVectorJaehne_16s", 32767, false);
  sweep<Wyq16u, float>(wyqsVectorJaehne_16u, "wyqsVectorJaehne_16u", 40000, true);
  sweep<Wyq32s, double>(wyqsVectorJaehne_32s, "wyqsVectorJaehne_32s", 2147483647, false);
  sweep<Wyq32f, float>(wyqsVectorJaehne_32f, "wyqsVectorJaehne_32f", 3.5f, false);
  sweep<Wyq64f, double>(wyqsVectorJaehne_64f, "wyqsVectorJaehne_64f", 1.25, false);
}

TEST(VectorJaehne, DocumentedCases) {
  Wyq64f d[2];
  ASSERT_EQ(wyqsVectorJaehne_64f(d, 2, 1.0), StatusOk);
  EXPECT_EQ(d[0], 0.0);
  EXPECT_LE(ulpDistance(d[1], 0.7071067811865476), 1u);
  Wyq8u u[300];
  ASSERT_EQ(wyqsVectorJaehne_8u(u, 300, 200), StatusOk);
  EXPECT_EQ(u[0], 200);
  int saturated = 0;
  for (Wyq8u v : u) saturated += v == 255;
  EXPECT_GT(saturated, 10);
  ASSERT_EQ(wyqsVectorJaehne_8u(u, 1, 77), StatusOk);
  EXPECT_EQ(u[0], 77);
  Wyq16s s = 5;
  ASSERT_EQ(wyqsVectorJaehne_16s(&s, 1, 9), StatusOk);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(wyqsVectorJaehne_16s(&s, 4, -1), ErrJaehneMagnitude);
  EXPECT_EQ(wyqsVectorJaehne_32s(nullptr, 4, -1), ErrNullPointer);
  Wyq32f f;
  EXPECT_EQ(wyqsVectorJaehne_32f(&f, 1, -0.5f), ErrJaehneMagnitude);
  EXPECT_EQ(wyqsVectorJaehne_64f(d, 2, -1e-300), ErrJaehneMagnitude);
}

}  // namespace
