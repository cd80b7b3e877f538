// Unsigned 16-bit addition, subtraction and multiplication: the order of checks and early fills and
// copies of each form, and documented values at the class edges (every shape and every scale-factor
// class against the reference are in arith_test.cpp).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

// The C1 forms test the zero-fill condition first and leave the destination and size to the fill; the
// reduced C3 and C4 forms test sizes first; Mul checks before it fills. Nothing is written on an error.
TEST(ImageArith16u, CheckOrderWithEarlyFills) {
  // a is all zeros and d is preset below, so d shows stores. A step of 2 bytes is one 16-bit
  // element, which is enough because a wide or tall region appears only together with a fault that
  // must end the call.
  Wyq16u a[16] = {}, d[16];
  // The byte fill 0x5A makes each 16-bit element read 0x5A5A, the value the last loop looks for.
  std::memset(d, 0x5A, sizeof d);
  const Wyq16u c3[3] = {1, 2, 3}, c4[4] = {1, 2, 3, 4};
  // got is the status of a call made while the table is being built, so every call has already run
  // before the first comparison.
  struct Row {
    const char* what;
    StatusCode got, want;
  };
  // Many rows carry two faults at once, and the status tells which one is tested first. Add C1
  // with a null source and width 0 gives ErrNullPointer, so pointers come first there. Mul C3 with
  // width 0 and nulls gives ErrSize, yet with height 0 and a null source it gives ErrNullPointer:
  // width, then pointers, then height. The large scales select the zero fill: the largest sum,
  // 131070, divided by 2^18 is below one half, and so is 65535 / 2^17 for Sub.
  const Row rows[] = {
      {"Add sf 18, null dst: the fill's check", wyqiAdd_16u_C1RSfs(a, 2, a, 2, nullptr, 2, {1, 1}, 18), ErrNullPointer},
      {"Add sf 18, width 0: the fill's check", wyqiAdd_16u_C1RSfs(a, 2, a, 2, d, 2, {0, 1}, 18), ErrSize},
      {"Add sf 18, null second source", wyqiAdd_16u_C1RSfs(a, 2, nullptr, 2, d, 2, {0, 1}, 18), ErrNullPointer},
      {"Add sf 17, width 0", wyqiAdd_16u_C1RSfs(a, 2, a, 2, d, 2, {0, 1}, 17), ErrSize},
      {"Add in place sf 18, null srcDst", wyqiAdd_16u_C1IRSfs(a, 2, nullptr, 2, {1, 1}, 18), ErrNullPointer},
      {"Add C3 height 0, null", wyqiAdd_16u_C3RSfs(nullptr, 2, nullptr, 2, nullptr, 2, {1, 0}, 0), ErrSize},
      {"Add AC4 width 0, null", wyqiAdd_16u_AC4RSfs(a, 2, a, 2, nullptr, 2, {0, 1}, 18), ErrNullPointer},
      {"Sub sf 17, null first source", wyqiSub_16u_C1RSfs(nullptr, 2, a, 2, d, 2, {0, 1}, 17), ErrNullPointer},
      {"Sub in place sf 17, width 0", wyqiSub_16u_C1IRSfs(a, 2, d, 2, {0, 1}, 17), ErrSize},
      {"Sub C4 width 0, null", wyqiSub_16u_C4IRSfs(nullptr, 2, nullptr, 2, {0, 5}, 0), ErrSize},
      {"Mul sf 40, null dst: own check", wyqiMul_16u_C1RSfs(a, 2, a, 2, nullptr, 2, {0, 1}, 40), ErrNullPointer},
      {"Mul sf 40, width 0", wyqiMul_16u_C1RSfs(a, 2, a, 2, d, 2, {0, 1}, 40), ErrSize},
      {"Mul C3 width 0, null", wyqiMul_16u_C3RSfs(nullptr, 2, nullptr, 2, nullptr, 2, {0, 1}, 0), ErrSize},
      {"Mul C3 height 0, null source", wyqiMul_16u_C3RSfs(nullptr, 2, a, 2, d, 2, {4, 0}, 0), ErrNullPointer},
      {"Mul C4 in place height 0", wyqiMul_16u_C4IRSfs(a, 2, d, 2, {4, 0}, 0), ErrSize},
      {"AddC sf 18, null source", wyqiAddC_16u_C1RSfs(nullptr, 2, 3, d, 2, {0, 1}, 18), ErrNullPointer},
      {"AddC sf -16, c 1, width 0", wyqiAddC_16u_C1RSfs(a, 2, 1, d, 2, {0, 1}, -16), ErrSize},
      {"AddC in place sf -16, c 1, null", wyqiAddC_16u_C1IRSfs(1, nullptr, 2, {1, 1}, -16), ErrNullPointer},
      {"AddC sf 0, c 0: the copy's check", wyqiAddC_16u_C1RSfs(a, 2, 0, d, 2, {1, -1}, 0), ErrSize},
      {"AddC C3 null values", wyqiAddC_16u_C3RSfs(a, 2, nullptr, d, 2, {0, 1}, 0), ErrNullPointer},
      {"AddC C3 width 0", wyqiAddC_16u_C3RSfs(a, 2, c3, d, 2, {0, 1}, 18), ErrSize},
      {"SubC sf 17, null source", wyqiSubC_16u_C1RSfs(nullptr, 2, 0, d, 2, {1, 1}, 17), ErrNullPointer},
      {"SubC in place sf 17, height 0", wyqiSubC_16u_C1IRSfs(5, d, 2, {1, 0}, 17), ErrSize},
      {"MulC c 0, null source", wyqiMulC_16u_C1RSfs(nullptr, 2, 0, d, 2, {1, 1}, 0), ErrNullPointer},
      {"MulC c 0, null dst", wyqiMulC_16u_C1RSfs(a, 2, 0, nullptr, 2, {1, 1}, 0), ErrNullPointer},
      {"MulC c 1, sf 0: the copy's check", wyqiMulC_16u_C1RSfs(a, 2, 1, nullptr, 2, {1, 1}, 0), ErrNullPointer},
      {"MulC in place c 0, width 0", wyqiMulC_16u_C1IRSfs(0, d, 2, {0, 1}, 3), ErrSize},
      {"MulC C4 height 0", wyqiMulC_16u_C4IRSfs(c4, d, 2, {1, 0}, 40), ErrSize},
      {"_L Mul C3 width 0, null", wyqiMul_16u_C3RSfs_L(nullptr, 2, nullptr, 2, nullptr, 2, {0, 1}, 0), ErrSize},
      {"_L Add sf 18, null dst", wyqiAdd_16u_C1RSfs_L(a, 2, a, 2, nullptr, 2, {1, 1}, 18), ErrNullPointer},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.what;
  // One look at d after all calls covers the whole table, since a store by any row would still be
  // visible here.
  for (Wyq16u x : d) EXPECT_EQ(x, 0x5A5A);
}

// The documented values of one element at the class edges of each family.
TEST(ImageArith16u, DocumentedValues) {
  const Size2D one{1, 1};
  // The C1 two-source functions of Add, Sub and Mul share one signature, so a single pointer type
  // serves all three. The preset 77 is not among the wanted values, so a call that returns
  // StatusOk without writing still fails its row. For Sub, x is the value taken away: the result
  // is y - x.
  auto two = [&](decltype(&wyqiAdd_16u_C1RSfs) f, int x, int y, int sf) {
    Wyq16u a = static_cast<Wyq16u>(x), b = static_cast<Wyq16u>(y), d = 77;
    EXPECT_EQ(f(&a, 2, &b, 2, &d, 2, one, sf), StatusOk);
    return int(d);
  };
  // Same scheme for the constant forms, where c goes by value between the source and the
  // destination. SubC takes the constant from the pixel, so here the order is x - c, the reverse
  // of two(wyqiSub_16u_C1RSfs, ...).
  auto cst = [&](decltype(&wyqiAddC_16u_C1RSfs) f, int x, int c, int sf) {
    Wyq16u a = static_cast<Wyq16u>(x), d = 77;
    EXPECT_EQ(f(&a, 2, static_cast<Wyq16u>(c), &d, 2, one, sf), StatusOk);
    return int(d);
  };
  struct Row {
    const char* what;
    int got, want;
  };
  // Ties go to the even neighbour: 65536 / 2^17 is exactly 0.5 and gives 0, while 65537 / 2^17
  // gives 1; 1.5 and 2.5 both give 2. Negative factors multiply before saturation: 1 * 2^15 is
  // 32768, but 2 * 2^15 is 65536 and clips to 65535. For products at sf 32 the half is 2^31:
  // 46341^2 = 2147488281 lies above it and gives 1, 46340^2 = 2147395600 lies below and gives 0.
  // 65535^2 / 2^20 is 4095.9 and gives 4096.
  const Row rows[] = {
      {"add 65535+65535 sf 17", two(wyqiAdd_16u_C1RSfs, 65535, 65535, 17), 1},
      {"add 65535+1 sf 17 (a tie)", two(wyqiAdd_16u_C1RSfs, 65535, 1, 17), 0},
      {"add 65535+2 sf 17", two(wyqiAdd_16u_C1RSfs, 65535, 2, 17), 1},
      {"add 65535+65535 sf 18", two(wyqiAdd_16u_C1RSfs, 65535, 65535, 18), 0},
      {"add 1+2 sf 1", two(wyqiAdd_16u_C1RSfs, 1, 2, 1), 2},
      {"add 2+3 sf 1", two(wyqiAdd_16u_C1RSfs, 2, 3, 1), 2},
      {"add 1+0 sf -15", two(wyqiAdd_16u_C1RSfs, 1, 0, -15), 32768},
      {"add 1+1 sf -15", two(wyqiAdd_16u_C1RSfs, 1, 1, -15), 65535},
      {"add 1+0 sf -16", two(wyqiAdd_16u_C1RSfs, 1, 0, -16), 65535},
      {"add 0+0 sf -16", two(wyqiAdd_16u_C1RSfs, 0, 0, -16), 0},
      {"mul 256*256 sf 0", two(wyqiMul_16u_C1RSfs, 256, 256, 0), 65535},
      {"mul 255*257 sf 0", two(wyqiMul_16u_C1RSfs, 255, 257, 0), 65535},
      {"mul 65535^2 sf 16", two(wyqiMul_16u_C1RSfs, 65535, 65535, 16), 65534},
      {"mul 65535^2 sf 17", two(wyqiMul_16u_C1RSfs, 65535, 65535, 17), 32767},
      {"mul 65535^2 sf 32", two(wyqiMul_16u_C1RSfs, 65535, 65535, 32), 1},
      {"mul 46341^2 sf 32", two(wyqiMul_16u_C1RSfs, 46341, 46341, 32), 1},
      {"mul 46340^2 sf 32", two(wyqiMul_16u_C1RSfs, 46340, 46340, 32), 0},
      {"mul 65535^2 sf 33", two(wyqiMul_16u_C1RSfs, 65535, 65535, 33), 0},
      {"mul 1*1 sf -15", two(wyqiMul_16u_C1RSfs, 1, 1, -15), 32768},
      {"mul 1*2 sf -15", two(wyqiMul_16u_C1RSfs, 1, 2, -15), 65535},
      {"mul 0*9 sf -16", two(wyqiMul_16u_C1RSfs, 0, 9, -16), 0},
      {"sub 5-3 sf 0 (first 3)", two(wyqiSub_16u_C1RSfs, 3, 5, 0), 2},
      {"sub 3-5 sf 0", two(wyqiSub_16u_C1RSfs, 5, 3, 0), 0},
      {"sub 65535-0 sf 16", two(wyqiSub_16u_C1RSfs, 0, 65535, 16), 1},
      {"sub 32768-0 sf 16 (a tie)", two(wyqiSub_16u_C1RSfs, 0, 32768, 16), 0},
      {"sub 32769-0 sf 16", two(wyqiSub_16u_C1RSfs, 0, 32769, 16), 1},
      {"sub 1-0 sf -16", two(wyqiSub_16u_C1RSfs, 0, 1, -16), 65535},
      {"mulc 3*1 sf 1", cst(wyqiMulC_16u_C1RSfs, 3, 1, 1), 2},
      {"mulc 5*1 sf 1", cst(wyqiMulC_16u_C1RSfs, 5, 1, 1), 2},
      {"mulc 65535*65535 sf 20", cst(wyqiMulC_16u_C1RSfs, 65535, 65535, 20), 4096},
      {"mulc 9*0 sf -20", cst(wyqiMulC_16u_C1RSfs, 9, 0, -20), 0},
      {"addc 0+1 sf -16", cst(wyqiAddC_16u_C1RSfs, 0, 1, -16), 65535},
      {"addc 0+0 sf -16", cst(wyqiAddC_16u_C1RSfs, 0, 0, -16), 0},
      {"subc 6-5 sf -16", cst(wyqiSubC_16u_C1RSfs, 6, 5, -16), 65535},
      {"subc 5-5 sf -16", cst(wyqiSubC_16u_C1RSfs, 5, 5, -16), 0},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.what;
}

// Per-channel constants: a zero element of a channel with a non-zero constant saturates below -15, a zero
// constant gives 0 in its channel only, and the AC4 zero fill keeps alpha.
TEST(ImageArith16u, PerChannelConstants) {
  const Size2D roi{2, 1};
  // The C3 calls read the first six values as the pixels (0, 0, 0) and (7, 4, 5); their step of 12
  // bytes is two pixels of three 16-bit elements.
  const Wyq16u src[8] = {0, 0, 0, 7, 4, 5, 6, 9};
  Wyq16u d[8];
  const Wyq16u add[3] = {5, 5, 6};
  // Every sum is at least 5, and 5 * 2^16 is already far above 65535, so all six elements
  // saturate, including those whose source is 0.
  ASSERT_EQ(wyqiAddC_16u_C3RSfs(src, 12, add, d, 12, roi, -16), StatusOk);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(d[k], 65535) << k;
  const Wyq16u mul[3] = {0, 2, 3};
  ASSERT_EQ(wyqiMulC_16u_C3RSfs(src, 12, mul, d, 12, roi, 0), StatusOk);
  // The second pixel gives 7*0 = 0, 4*2 = 8 and 5*3 = 15; the 7 shows that the zero constant, not
  // a zero source, clears channel 0.
  const Wyq16u want[6] = {0, 0, 0, 0, 8, 15};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(d[k], want[k]) << k;
  // Distinct non-zero values let the next check tell a kept alpha, 103 and 107, from a cleared or
  // shifted one.
  for (int k = 0; k < 8; ++k) d[k] = static_cast<Wyq16u>(100 + k);
  // At sf 17 the largest difference, 65535, scales to less than one half, so the colour channels
  // must be 0 whatever the constants. The three values in add suffice, as alpha takes no constant.
  ASSERT_EQ(wyqiSubC_16u_AC4IRSfs(add, d, 16, roi, 17), StatusOk);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(d[k], k % 4 == 3 ? 100 + k : 0) << k;
}

// The builds agree on the vector kernels, the per-channel pattern rows and the AC4 loops.
TEST(ImageArith16u, BuildsAgree) {
  const int w = 67, h = 3;
  // Room for four channels per pixel; the C3 call packs its rows at w * 6 bytes and uses only part
  // of it.
  const size_t n = static_cast<size_t>(w) * 4 * h;
  std::vector<Wyq16u> a(n), b(n);
  fillRandom(a.data(), n, 7, 0.2);
  fillRandom(b.data(), n, 8, 0.2);
  // A zero and the maximum sit among ordinary constants, so the channels of one row differ in
  // kind: MulC gives 0 in channel 1 at every scale.
  const Wyq16u c[4] = {3, 0, 65535, 9};
  // 17 is the last factor at which Add can give a non-zero result. At 24 Add and SubC are all
  // zeros, while a product can still reach 65535^2 / 2^24, which rounds to 256.
  for (int sf : {-3, 0, 1, 5, 17, 24}) {
    // The C1 form treats the row as 4 * w = 268 single elements. Steps are in bytes, so w * 8 is
    // the same row length as 67 pixels of four 16-bit channels.
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiAdd_16u_C1RSfs", n, [&](decltype(&wyqiAdd_16u_C1RSfs) f, Wyq16u* d) {
      return f(a.data(), w * 8, b.data(), w * 8, d, w * 8, {4 * w, h}, sf);
    }));
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiSubC_16u_C4RSfs", n, [&](decltype(&wyqiSubC_16u_C4RSfs) f, Wyq16u* d) {
      return f(a.data(), w * 8, c, d, w * 8, {w, h}, sf);
    }));
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiMul_16u_AC4RSfs", n, [&](decltype(&wyqiMul_16u_AC4RSfs) f, Wyq16u* d) {
      return f(a.data(), w * 8, b.data(), w * 8, d, w * 8, {w, h}, sf);
    }));
    // Three channels of two bytes make a step of w * 6.
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiMulC_16u_C3RSfs", n, [&](decltype(&wyqiMulC_16u_C3RSfs) f, Wyq16u* d) {
      return f(a.data(), w * 6, c, d, w * 6, {w, h}, sf);
    }));
  }
}

}  // namespace
