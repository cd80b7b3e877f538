// NaN replacement in place: every NaN (quiet or signalling, either sign, any payload) and nothing else
// takes the exact bits of the value, against the bit definition at every tail length and offset, for
// several values (a NaN, -0.0, an infinity, a number); the status codes in check order; build agreement.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/row_sweep.h"
#include "support/crossbuild.h"
#include "wyq/wyqsignal.h"

namespace {
using namespace wyq::test;
using namespace wyq::test::rows;

template <class F>
using Bits = std::conditional_t<sizeof(F) == 4, uint32_t, uint64_t>;

// Always inlined: a 32-bit x86 function returns a float through the x87 stack, whose load would quiet a
// signalling NaN before the test could pass its bits on.
template <class F>
__attribute__((always_inline)) inline F fromBits(Bits<F> u) {
  F f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

template <class F>
bool isNanBits(F x) {
  Bits<F> u;
  std::memcpy(&u, &x, sizeof u);
  const Bits<F> inf = sizeof(F) == 4 ? 0x7F800000u : 0x7FF0000000000000ull;
  return (u & ~(Bits<F>(1) << (8 * sizeof(F) - 1))) > inf;
}

// Elements near the NaN boundary in both words, mixed with random patterns: ±Inf, the smallest and largest
// NaN fractions of either sign, and (64f) an infinity's high word with a non-zero low word.
template <class F>
auto nanFill() {
  return [](F* p, size_t n, uint64_t seed) {
    using U = Bits<F>;
    const U sign = U(1) << (8 * sizeof(U) - 1);
    const U inf = sizeof(F) == 4 ? 0x7F800000u : 0x7FF0000000000000ull;
    const U near[] = {inf, inf | sign, inf + 1, (inf + 1) | sign, ~sign, ~U(0), inf - 1, U(0), sign,
                      sizeof(F) == 4 ? U(0xFFC00000u) : U(0x7FF0000000000000ull | 0x80000000ull),
                      sizeof(F) == 4 ? U(0x7F800001u) : U(0x7FF00000FFFFFFFFull)};
    Rng r(seed);
    for (size_t i = 0; i < n; ++i) {
      const uint64_t k = r.below(16);
      const U u = k < sizeof(near) / sizeof(near[0]) ? near[k] : static_cast<U>(r.next());
      p[i] = fromBits<F>(u);
    }
  };
}

template <class F>
void checkReplace(StatusCode (*fn)(F*, int32_t, F)) {
  using U = Bits<F>;
  const U values[] = {sizeof(F) == 4 ? U(0x7FA12345u) : U(0xFFF123456789ABCDull),  // a signalling NaN
                      U(1) << (8 * sizeof(U) - 1),                                // -0.0
                      sizeof(F) == 4 ? U(0xFF800000u) : U(0xFFF0000000000000ull),  // -Inf
                      sizeof(F) == 4 ? U(0x3FC00000u) : U(0x3FF8000000000000ull)}; // 1.5
  for (U vb : values) {
    SCOPED_TRACE(::testing::Message() << std::hex << "value bits 0x" << static_cast<uint64_t>(vb));
    sweepInPlace<F>(nanFill<F>(), [&](F* p, int n) { return fn(p, n, fromBits<F>(vb)); },
        [&](const F* s, F* w, int n) {
          for (int i = 0; i < n; ++i)
            if (isNanBits(s[i])) std::memcpy(&w[i], &vb, sizeof vb);
            else w[i] = s[i];
        });
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(ReplaceNan, EveryLengthOffsetAndValue) {
  checkReplace<Wyq32f>(wyqsReplaceNAN_32f_I);
  checkReplace<Wyq64f>(wyqsReplaceNAN_64f_I);
}

TEST(ReplaceNan, BoundaryElements) {
  struct Case32 {
    uint32_t in;
    bool replaced;
  };
  const Case32 c32[] = {{0x7F800000u, false}, {0xFF800000u, false}, {0x7F800001u, true},
                        {0xFFC00000u, true},  {0x7F7FFFFFu, false}, {0x80000000u, false}};
  for (const Case32& c : c32) {
    Wyq32f x = fromBits<Wyq32f>(c.in);
    ASSERT_EQ(wyqsReplaceNAN_32f_I(&x, 1, 2.0f), StatusOk);
    uint32_t out;
    std::memcpy(&out, &x, 4);
    EXPECT_EQ(out, c.replaced ? 0x40000000u : c.in) << std::hex << c.in;
  }
  const uint64_t c64[][2] = {{0x7FF0000000000000ull, 0}, {0x7FF0000000000001ull, 1}, {0x7FF0000100000000ull, 1},
                             {0xFFF0000000000000ull, 0}, {0xFFF8000000000000ull, 1}, {0x7FEFFFFFFFFFFFFFull, 0}};
  for (const auto& c : c64) {
    Wyq64f x[5];
    for (Wyq64f& e : x) e = fromBits<Wyq64f>(c[0]);
    ASSERT_EQ(wyqsReplaceNAN_64f_I(x, 5, -0.0), StatusOk);
    for (const Wyq64f& e : x) {
      uint64_t out;
      std::memcpy(&out, &e, 8);
      EXPECT_EQ(out, c[1] ? 0x8000000000000000ull : c[0]) << std::hex << c[0];
    }
  }
}

TEST(ReplaceNan, StatusCodesInCheckOrder) {
  Wyq32f a[2] = {};
  Wyq64f b[2] = {};
  EXPECT_EQ(wyqsReplaceNAN_32f_I(nullptr, 0, 1.0f), ErrNullPointer);
  EXPECT_EQ(wyqsReplaceNAN_32f_I(a, 0, 1.0f), ErrSize);
  EXPECT_EQ(wyqsReplaceNAN_32f_I(a, -1, 1.0f), ErrSize);
  EXPECT_EQ(wyqsReplaceNAN_64f_I(nullptr, 5, 1.0), ErrNullPointer);
  EXPECT_EQ(wyqsReplaceNAN_64f_I(b, INT32_MIN, 1.0), ErrSize);
}

TEST(ReplaceNan, BuildsAgree) {
  const int n = 1029;
  std::vector<Wyq32f> f(n);
  std::vector<Wyq64f> d(n);
  nanFill<Wyq32f>()(f.data(), n, 1);
  nanFill<Wyq64f>()(d.data(), n, 2);
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsReplaceNAN_32f_I", n,
      [&](decltype(&wyqsReplaceNAN_32f_I) fn, Wyq32f* o) {
        std::memcpy(o, f.data(), n * 4);
        return fn(o + 1, n - 1, -0.0f);
      }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsReplaceNAN_64f_I", n,
      [&](decltype(&wyqsReplaceNAN_64f_I) fn, Wyq64f* o) {
        std::memcpy(o, d.data(), n * 8);
        return fn(o, n, 3.25);
      }));
}

}  // namespace
