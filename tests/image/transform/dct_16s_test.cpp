// The fixed-point 8x8 DCT: the forward transform bit for bit against a scalar model of its column pass
// (saturating adds, wrapping shifts, high-half products, the |1 corrections) and row pass (32-bit sums
// that wrap), within one of the exact coefficients in the design range, flat blocks, the fetch variants
// and the level shift; the step and null checks; agreement of the builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/compare.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

const double kPi = 3.14159265358979323846;

// Takes 64 bits so the exact sum arrives before clamping: 20000 + 20000 gives 32767, not a wrapped
// value.
int16_t sat(int64_t a) { return static_cast<int16_t>(std::clamp<int64_t>(a, -32768, 32767)); }
// Drops the bits shifted out instead of saturating: 5000 shifted by 3 is 40000, which becomes
// -25536. The mask keeps the shift free of negative operands.
int16_t shl(int16_t a, int n) { return static_cast<int16_t>(static_cast<uint16_t>((a & 0xFFFF) << n)); }
// The high half of a signed 32-bit product rounds toward minus infinity, hence floor and not a
// cast: -1 times 27146 gives -1, not 0. The product fits a double exactly.
int16_t mulh(int16_t a, int c) { return static_cast<int16_t>(std::floor(double(a) * c / 65536)); }
// Forces the lowest bit, so 4 becomes 5, -2 becomes -1 and 0 becomes 1; odd values pass unchanged.
int16_t bit1(int16_t a) { return static_cast<int16_t>(a | 1); }

// Row-pass weight for output row u, column frequency v and folded sample j from 0 to 3, scaled by
// 16384. The largest, at u = 1, v = 1, j = 0, is 31521 and still fits 16 bits.
int16_t weight(int u, int v, int j) {
  // The scale depends on the output row because the column pass leaves its rows with different
  // gains. Rows u and 8 - u share one factor.
  const double k = (u == 0 || u == 4) ? 1.0
                   : (u == 1 || u == 7) ? std::sqrt(2.0) * std::cos(kPi / 16)
                   : (u == 2 || u == 6) ? std::sqrt(2.0) * std::cos(kPi / 8)
                                        : std::sqrt(2.0) * std::cos(3 * kPi / 16);
  return static_cast<int16_t>(std::lround(16384 * k * (v ? std::sqrt(2.0) : 1.0) * std::cos((2 * j + 1) * v * kPi / 16)));
}

// The order of saturating and wrapping steps is part of the result. Moving a shift across an add,
// or dropping an inner sat, changes the bits for large inputs even though small ones still agree.
std::vector<int16_t> modelFwd(const int16_t* f) {
  int16_t Y[8][8];
  for (int x = 0; x < 8; ++x) {
    int16_t r[8];
    for (int i = 0; i < 8; ++i) r[i] = f[8 * i + x];
    int16_t t[4], d[4];
    for (int i = 0; i < 4; ++i) {
      t[i] = sat(r[i] + r[7 - i]);
      d[i] = sat(r[i] - r[7 - i]);
    }
    // Each term is shifted, and may wrap, before the saturating add; the next line adds first and
    // shifts afterwards.
    const int16_t a1 = shl(t[1], 3), a2 = shl(t[2], 3), m12 = sat(a1 - a2), p12 = sat(a1 + a2);
    const int16_t m03 = shl(sat(t[0] - t[3]), 3), p03 = shl(sat(t[0] + t[3]), 3);
    Y[0][x] = sat(p03 + p12);
    Y[4][x] = sat(p03 - p12);
    Y[2][x] = bit1(sat(mulh(m12, 27146) + m03));
    Y[6][x] = bit1(sat(mulh(m03, 27146) - m12));
    // b1 and b2 get one more bit than b0 and b3 because the product with 23170 / 65536, about
    // 0.354, follows: 16 * 0.354 is 5.66, or 8 * 0.707, which is on the same scale of 8.
    const int16_t b1 = shl(d[1], 4), b2 = shl(d[2], 4), b0 = shl(d[0], 3), b3 = shl(d[3], 3);
    // Only p has its low bit forced; q does not, and the same asymmetry holds between Y[1] and
    // Y[7] below.
    const int16_t p = bit1(mulh(sat(b1 + b2), 23170)), q = mulh(sat(b1 - b2), 23170);
    const int16_t e1 = sat(b3 + q), e2 = sat(b3 - q), f1 = sat(b0 + p), f2 = sat(b0 - p);
    Y[1][x] = bit1(sat(mulh(e1, 13036) + f1));
    Y[7][x] = sat(mulh(f1, 13036) - e1);
    // Adding e2 back makes the factor 1 - 21746 / 65536 = 43790 / 65536; 43790 itself would not
    // fit a signed 16-bit constant.
    Y[3][x] = sat(f2 - sat(mulh(e2, -21746) + e2));
    Y[5][x] = sat(sat(mulh(f2, -21746) + f2) + e2);
  }
  std::vector<int16_t> F(64);
  for (int u = 0; u < 8; ++u)
    for (int v = 0; v < 8; ++v) {
      // Starts at half of 2^20, so the floor at the end rounds to nearest.
      int64_t S = 1 << 19;
      for (int j = 0; j < 4; ++j) {
        // The cosines are symmetric for even v and antisymmetric for odd v, so each mirrored pair
        // folds into one sample and four weights are enough.
        const int16_t z = v % 2 ? sat(Y[u][j] - Y[u][7 - j]) : sat(Y[u][j] + Y[u][7 - j]);
        S += int64_t{weight(u, v, j)} * z;
      }
      // The sum is kept in 64 bits and reduced modulo 2^32 once, which equals wrapping after each
      // add. Four products near 31521 * 32767 pass 2^31.
      const int32_t wrapped = static_cast<int32_t>(static_cast<uint32_t>(S));
      // The floor of the division by 2^20 acts as an arithmetic shift. The quotient lies in
      // -2048..2047, so sat merely narrows the type here.
      F[8 * u + v] = sat(static_cast<int32_t>(std::floor(wrapped / 1048576.0)));
    }
  return F;
}

// The orthonormal 8x8 definition in double precision, u vertical and v horizontal. A flat block of
// value a gives 64a * 0.5 / 4 = 8a at (0, 0).
double exactFwd(const int16_t* f, int u, int v) {
  double s = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      s += f[8 * y + x] * std::cos((2 * y + 1) * u * kPi / 16) * std::cos((2 * x + 1) * v * kPi / 16);
  return s * (u ? 1 : std::sqrt(0.5)) * (v ? 1 : std::sqrt(0.5)) / 4;
}

std::vector<int16_t> fwd(const int16_t* in) {
  std::vector<int16_t> out(64);
  EXPECT_EQ(wyqiDCT8x8Fwd_16s_C1(in, out.data()), StatusOk);
  return out;
}

// Ties weight() to literal integers, so an error in the model shows up here and not as a mismatch
// blamed on the transform.
TEST(ImageDct8x8_16s, PrintedWeights) {
  const int16_t row1[4] = {22725, 19266, 12873, 4520}, row7[4] = {4520, -12873, 19266, -22725};
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(weight(0, 1, j), row1[j]);
    EXPECT_EQ(weight(4, 7, j), row7[j]);
  }
  EXPECT_EQ(weight(1, 1, 0), 31521);
  EXPECT_EQ(weight(2, 1, 3), 5906);
  EXPECT_EQ(weight(3, 1, 1), 22654);
  EXPECT_EQ(weight(6, 0, 0), 21407);
}

TEST(ImageDct8x8_16s, ForwardModelAndDefinition) {
  Rng rng(52);
  for (int t = 0; t < 300; ++t) {
    int16_t in[64];
    // Draws -256..255, the range in which the result is also held to the exact definition.
    for (int16_t& v : in) v = static_cast<int16_t>(static_cast<int>(rng.below(512)) - 256);
    const std::vector<int16_t> got = fwd(in);
    ASSERT_TRUE(equalBits(got.data(), modelFwd(in).data(), 64)) << "block " << t;
    for (int i = 0; i < 64; ++i) ASSERT_LT(std::fabs(got[i] - exactFwd(in, i / 8, i % 8)), 1.0) << t << " " << i;
  }
  // Full-range blocks, and the checkerboard of the extremes: saturated and wrapped intermediates.
  for (int t = 0; t < 100; ++t) {
    int16_t in[64];
    // Compared with the model alone: at full range the true coefficients can exceed 16 bits, so
    // closeness to the definition is not expected.
    fillRandom(in, 64, 900 + t, t % 2 ? 0.3 : 0.0);
    ASSERT_TRUE(equalBits(fwd(in).data(), modelFwd(in).data(), 64)) << "full range " << t;
  }
  int16_t board[64];
  // In column 0 the first difference is 65535, which saturates to 32767 and then wraps to -8 in
  // the shift by 3. The second saturates to -32768 and wraps to 0 in the shift by 4.
  for (int i = 0; i < 64; ++i) board[i] = ((i / 8 + i) % 2) ? -32768 : 32767;
  EXPECT_TRUE(equalBits(fwd(board).data(), modelFwd(board).data(), 64));
  // The sign patterns of each basis function at the ends of the design range.
  for (int u = 0; u < 8; ++u)
    for (int v = 0; v < 8; ++v) {
      // 255 where the basis function is not negative and -256 elsewhere drives coefficient (u, v)
      // as far up as the range allows; u = v = 0 gives the flat block of 255.
      int16_t in[64];
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
          in[8 * y + x] = std::cos((2 * y + 1) * u * kPi / 16) * std::cos((2 * x + 1) * v * kPi / 16) >= 0 ? 255 : -256;
      const std::vector<int16_t> got = fwd(in);
      for (int i = 0; i < 64; ++i) ASSERT_LT(std::fabs(got[i] - exactFwd(in, i / 8, i % 8)), 1.0) << u << v << " " << i;
    }
}

TEST(ImageDct8x8_16s, FlatBlocks) {
  // -256 reaches the limit exactly: the folded sample is -32768 and the output -2048, the lowest
  // value the row pass can return. For 1, the forced low bits leave entries of 1 or -1 in other
  // rows, which must round away to 0.
  for (int a : {1, -256, 255}) {
    int16_t in[64];
    std::fill(in, in + 64, static_cast<int16_t>(a));
    const std::vector<int16_t> got = fwd(in);
    EXPECT_EQ(got[0], 8 * a);
    for (int i = 1; i < 64; ++i) EXPECT_EQ(got[i], 0) << a << " " << i;
  }
  SentinelImage<uint8_t> px(8, 8, 3);
  for (int y = 0; y < 8; ++y) std::fill(px.row(y), px.row(y) + 8, 255);
  int16_t out[64];
  ASSERT_EQ(wyqiDCT8x8Fwd_8u16s_C1R(px.data(), px.step(), out), StatusOk);
  EXPECT_EQ(out[0], 2040);
  // 255 - 128 = 127 in each pixel, so the first coefficient is 8 * 127 = 1016.
  ASSERT_EQ(wyqiDCT8x8FwdLS_8u16s_C1R(px.data(), px.step(), out, -128), StatusOk);
  EXPECT_EQ(out[0], 1016);
  for (int i = 1; i < 64; ++i) EXPECT_EQ(out[i], 0) << i;
}

TEST(ImageDct8x8_16s, FetchVariantsAndLevelShift) {
  Rng rng(3);
  for (int t = 0; t < 20; ++t) {
    uint8_t pix[64];
    int16_t s[64];
    // The same values as bytes and as 16-bit integers, so one expected block serves both source
    // types.
    for (int i = 0; i < 64; ++i) s[i] = pix[i] = static_cast<uint8_t>(rng.below(256));
    const std::vector<int16_t> want = fwd(s);
    for (int gap : {0, 1, 24}) {  // 16-bit steps 16, 17, 40
      // Width and gap are in bytes here. A gap of 1 gives an odd step, so successive rows of
      // 16-bit values alternate in alignment.
      SentinelImage<uint8_t> img(16, 8, gap, t % 16);
      for (int y = 0; y < 8; ++y) std::memcpy(img.row(y), s + 8 * y, 16);
      SentinelBuffer<int16_t> out(64, (t * 2) % 16);
      ASSERT_EQ(wyqiDCT8x8Fwd_16s_C1R(reinterpret_cast<const int16_t*>(img.data()), img.step(), out.data()), StatusOk);
      EXPECT_TRUE(equalBits(out.data(), want.data(), 64)) << gap;
      EXPECT_TRUE(out.intact());
    }
    for (int gap : {0, 1}) {  // 8-bit steps 8, 9
      SentinelImage<uint8_t> img(8, 8, gap, t % 16);
      for (int y = 0; y < 8; ++y) std::memcpy(img.row(y), pix + 8 * y, 8);
      int16_t out[64];
      ASSERT_EQ(wyqiDCT8x8Fwd_8u16s_C1R(img.data(), img.step(), out), StatusOk);
      EXPECT_TRUE(equalBits(out, want.data(), 64)) << gap;
      const int16_t add = static_cast<int16_t>(static_cast<int>(rng.below(65536)) - 32768);
      ASSERT_EQ(wyqiDCT8x8FwdLS_8u16s_C1R(img.data(), img.step(), out, add), StatusOk);
      int16_t shifted[64];
      // The shifted pixel wraps to 16 bits and does not saturate: 200 + 32700 = 32900 becomes
      // -32636. Such inputs leave the design range, so the model is the reference.
      for (int i = 0; i < 64; ++i) shifted[i] = static_cast<int16_t>(static_cast<uint16_t>(pix[i] + add));
      EXPECT_TRUE(equalBits(out, modelFwd(shifted).data(), 64)) << add;
    }
    int16_t io[64];
    std::memcpy(io, s, sizeof io);
    ASSERT_EQ(wyqiDCT8x8Fwd_16s_C1I(io), StatusOk);
    EXPECT_TRUE(equalBits(io, want.data(), 64));
  }
  // addVal 32767 on a pixel of 1 feeds -32768.
  uint8_t one[64];
  std::fill(one, one + 64, 1);
  int16_t out[64], flat[64];
  std::fill(flat, flat + 64, int16_t(-32768));
  ASSERT_EQ(wyqiDCT8x8FwdLS_8u16s_C1R(one, 8, out, 32767), StatusOk);
  EXPECT_TRUE(equalBits(out, modelFwd(flat).data(), 64));
}

TEST(ImageDct8x8_16s, ChecksTouchNothing) {
  SentinelBuffer<int16_t> dst(64);
  // Fills the 64 outputs with a known pattern, which the last loop expects to find after all the
  // refused calls.
  std::memset(dst.data(), 0xCD, 128);
  uint8_t src[128] = {};
  const int16_t* s16 = reinterpret_cast<const int16_t*>(src);
  EXPECT_EQ(wyqiDCT8x8Fwd_16s_C1(nullptr, dst.data()), ErrNullPointer);
  EXPECT_EQ(wyqiDCT8x8Fwd_16s_C1(s16, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiDCT8x8Fwd_16s_C1I(nullptr), ErrNullPointer);
  // Null source and step 0 together: the pointer is checked before the step.
  EXPECT_EQ(wyqiDCT8x8Fwd_16s_C1R(nullptr, 0, dst.data()), ErrNullPointer);
  EXPECT_EQ(wyqiDCT8x8Fwd_8u16s_C1R(nullptr, 0, dst.data()), ErrNullPointer);
  EXPECT_EQ(wyqiDCT8x8FwdLS_8u16s_C1R(nullptr, 0, dst.data(), 0), ErrNullPointer);
  EXPECT_EQ(wyqiDCT8x8FwdLS_8u16s_C1R(src, 8, nullptr, 0), ErrNullPointer);
  for (int step : {0, -1}) {
    EXPECT_EQ(wyqiDCT8x8Fwd_16s_C1R(s16, step, dst.data()), ErrStep);
    EXPECT_EQ(wyqiDCT8x8Fwd_8u16s_C1R(src, step, dst.data()), ErrStep);
    EXPECT_EQ(wyqiDCT8x8FwdLS_8u16s_C1R(src, step, dst.data(), 0), ErrStep);
  }
  EXPECT_TRUE(dst.intact());
  for (int i = 0; i < 64; ++i) ASSERT_EQ(dst[i], static_cast<int16_t>(0xCDCD)) << i;
}

TEST(ImageDct8x8_16s, BuildsAgree) {
  int16_t in[64];
  fillRandom(in, 64, 5, 0.2);
  // With a step of 9, eight rows of 8 pixels reach 7 * 9 + 8 = 71 bytes, inside the 80.
  uint8_t px[80];
  fillRandom(px, 80, 6);
  typedef StatusCode (*P)(const Wyq16s*, Wyq16s*);
  typedef StatusCode (*R16)(const Wyq16s*, int32_t, Wyq16s*);
  typedef StatusCode (*R8)(const Wyq8u*, int32_t, Wyq16s*);
  typedef StatusCode (*LS)(const Wyq8u*, int32_t, Wyq16s*, Wyq16s);
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiDCT8x8Fwd_16s_C1", 64, [&](P f, int16_t* o) { return f(in, o); }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiDCT8x8Fwd_16s_C1R", 64, [&](R16 f, int16_t* o) { return f(in, 16, o); }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiDCT8x8Fwd_8u16s_C1R", 64, [&](R8 f, int16_t* o) { return f(px, 9, o); }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiDCT8x8FwdLS_8u16s_C1R", 64, [&](LS f, int16_t* o) { return f(px, 9, o, -128); }));
}

}  // namespace
