// Calls through generated entry stubs reach their implementations with every argument and the result
// intact, and the caller's own frame is left as it was.
#include <gtest/gtest.h>
#include <stdint.h>

extern "C" int64_t wyqxManyArgs(int32_t a0, int64_t a1, int32_t a2, int64_t a3, int32_t a4, int64_t a5,
                                int32_t a6, int64_t a7, double d0, float f1, double d2, float f3,
                                double d4, float f5, double d6, float f7, double d8, float f9,
                                int32_t a8, int64_t a9, int32_t a10, int64_t a11, int32_t a12,
                                int64_t a13, int32_t a14, int64_t* out);
extern "C" uint64_t wyqxReturnWide(uint32_t hi, uint32_t lo);

namespace {

int64_t expected(const int64_t (&ints)[15], const double (&fl)[10]) {
  int64_t s = 0;
  for (int i = 0; i < 15; ++i) s += ints[i] * (i + 1);
  for (int i = 0; i < 10; ++i) s += static_cast<int64_t>(fl[i]) * (100 + i);
  return s;
}

TEST(Binding, ManyArgumentsPassThroughTheStub) {
  const int64_t ints[15] = {1, -2000000000000LL, 3, 4000000000LL, -5, 6, 7, 8, 9, 10, -11, 12, 13, 14, 15};
  const double fl[10] = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0};
  int64_t out = 0;
  volatile int64_t guard = 0x1122334455667788LL;  // a local the caller keeps across the call
  const int64_t r = wyqxManyArgs(
      static_cast<int32_t>(ints[0]), ints[1], static_cast<int32_t>(ints[2]), ints[3],
      static_cast<int32_t>(ints[4]), ints[5], static_cast<int32_t>(ints[6]), ints[7], fl[0],
      static_cast<float>(fl[1]), fl[2], static_cast<float>(fl[3]), fl[4], static_cast<float>(fl[5]),
      fl[6], static_cast<float>(fl[7]), fl[8], static_cast<float>(fl[9]),
      static_cast<int32_t>(ints[8]), ints[9], static_cast<int32_t>(ints[10]), ints[11],
      static_cast<int32_t>(ints[12]), ints[13], static_cast<int32_t>(ints[14]), &out);
  EXPECT_EQ(out, expected(ints, fl));
  EXPECT_EQ(r, out ^ 0x5A5A5A5A5A5A5A5ALL);
  EXPECT_EQ(guard, 0x1122334455667788LL);
}

TEST(Binding, WideResultReturnsIntact) {
  const struct { uint32_t hi, lo; } cases[] = {{0, 0}, {0xFFFFFFFFu, 1}, {0x80000000u, 0x7FFFFFFFu}};
  for (const auto& c : cases) {
    EXPECT_EQ(wyqxReturnWide(c.hi, c.lo), (static_cast<uint64_t>(c.hi) << 32) | c.lo);
  }
}

}  // namespace
