// The separable resize passes: the fixed-point rows and columns at their documented values, the cubic
// Newton form at its nodes and against a Lagrange model, the rounding of the cubic columns, and the
// write extents (groups of four; the fourth element of a pixel never written).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "image/remap/plane_kernels.h"
#include "support/random.h"

namespace {

namespace rm = wyq::WYQ_CODE::image::remap;

// Weights are Q14 pairs that sum to 16384, and the 8u row pass keeps six fraction bits: (0·8192 +
// 255·8192) / 256 = 8160, which is 127.5·64.
TEST(PlaneKernels, LinearFixedPointValues) {
  const uint8_t s[4] = {0, 255, 7, 0};
  const int32_t idx[3] = {0, 2, 0};
  const int16_t w[6] = {8192, 8192, 16384, 0, 0, 16384};
  int16_t work[3] = {};
  rm::ownpi_RowLinear8pl(s, 3, idx, w, work);
  EXPECT_EQ(work[0], 8160);
  EXPECT_EQ(work[1], 7 * 64);
  EXPECT_EQ(work[2], 255 * 64);
  uint8_t d[3] = {};
  rm::ownpi_ColLinear8pl(d, 3, 0, work, work);
  EXPECT_EQ(d[0], 128);  // 127.5 rounded up
  EXPECT_EQ(d[1], 7);
  // 16320 is 255·64, the largest 8u row value. With both rows equal, every weight must give 255
  // back, with no wrap past the top of the byte.
  const int16_t top[2] = {16320, 16320};
  for (uint32_t wv : {0u, 1u, 8192u, 16384u}) {
    rm::ownpi_SummLinear8pl(d, 2, wv, top, top);
    EXPECT_EQ(d[0], 255) << wv;
  }
  const uint16_t u[4] = {65535, 65535, 0, 1};
  const int32_t ui[2] = {0, 2};
  // 3000 + 13384 = 16384, so two taps of 65535 must come back as 65535, through a product sum of
  // 65535·16384 that needs more than 16 bits.
  const uint16_t uw[4] = {3000, 13384, 8192, 8192};
  uint16_t uo[2];
  rm::ownpi_CoefLinear16pl(u, 2, ui, uw, uo);
  EXPECT_EQ(uo[0], 65535);
  EXPECT_EQ(uo[1], 1);  // 0.5 rounded up
  const int16_t sv[2] = {-1, 0};
  const int32_t si[1] = {0};
  const int16_t sw[2] = {8192, 8192};
  int16_t so[1];
  rm::ownpi_CoefLinear16Spl(sv, 1, si, sw, so);
  EXPECT_EQ(so[0], 0);  // −0.5 rounded up
  uint16_t ud[1];
  rm::ownpi_SummLinear16pl(ud, 1, 8192, &u[2], &u[3]);
  EXPECT_EQ(ud[0], 1);
}

TEST(PlaneKernels, CubicRowsAtTheNodesAndAgainstLagrange) {
  const float p[6] = {3, 10, 50, 20, 8, 1};
  const int32_t idx[4] = {1, 1, 2, 2};
  const float t[4] = {0.0f, 1.0f, 0.25f, 0.5f};
  for (int i = 0; i < 4; ++i) {
    float out[3];
    // Each sample is repeated three times to form four three-element pixels. The offset 3 counts
    // elements and names the second pixel, the node at t = 0; the kernel also reads one pixel
    // before it and two after.
    const float taps[12] = {p[idx[i] - 1], p[idx[i] - 1], p[idx[i] - 1], p[idx[i]], p[idx[i]], p[idx[i]],
                            p[idx[i] + 1], p[idx[i] + 1], p[idx[i] + 1], p[idx[i] + 2], p[idx[i] + 2], p[idx[i] + 2]};
    const int32_t at[1] = {3};
    rm::ownpi_CoefCubic32px(taps, 1, 3, at, &t[i], out);
    const double s = t[i], a = p[idx[i] - 1], b = p[idx[i]], c = p[idx[i] + 1], d = p[idx[i] + 2];
    // Lagrange weights for nodes at −1, 0, 1 and 2. At s = 0.5 they are −1/16, 9/16, 9/16, −1/16,
    // so the samples 10, 50, 20, 8 give 38.25.
    const double l = -s * (s - 1) * (s - 2) / 6 * a + (s + 1) * (s - 1) * (s - 2) / 2 * b -
                     (s + 1) * s * (s - 2) / 2 * c + (s + 1) * s * (s - 1) / 6 * d;
    for (float v : out) EXPECT_NEAR(v, l, 1e-4) << i;
  }
  float eq[4];
  const uint8_t flat[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  const int32_t fi[4] = {1, 2, 3, 4};
  const float ft[4] = {0.1f, 0.3f, 0.7f, 0.99f};
  // On flat input every difference in the Newton form is zero, so the result is exactly 9 at any
  // fraction and needs no tolerance. Indices 1 to 4 read elements 0 to 6.
  rm::ownpi_CoefCubic8pl_opt(flat, 4, fi, ft, eq);
  for (float v : eq) EXPECT_EQ(v, 9.0f);
}

TEST(PlaneKernels, CubicColumnsRoundAndSaturate) {
  const struct {
    float v;
    // 254.5 tells halves up from ties to even, which would give 254; −3.2 and 300 check both ends
    // of the saturation.
    int want8;
  } cases[] = {{254.49f, 254}, {254.5f, 255}, {-3.2f, 0}, {300.0f, 255}, {255.4f, 255}, {0.49f, 0}};
  for (const auto& c : cases) {
    // Four equal rows make the fraction irrelevant, so only rounding is tested. The arrays hold
    // four elements because a count of 1 still writes a whole group.
    const float r[4] = {c.v, c.v, c.v, c.v};
    uint8_t d[4] = {};
    rm::ownpi_SummCubic8pl_opt(d, 1, 0.3f, r, r, r, r);
    EXPECT_EQ(d[0], c.want8) << c.v;
  }
}

// Grouped kernels write ⌈count / 4⌉·4 values; pixel forms leave the fourth element.
TEST(PlaneKernels, WriteExtents) {
  std::vector<float> r(16, 100.0f);
  std::vector<uint8_t> d(16, 0xEE);
  rm::ownpi_SummCubic8pl_opt(d.data(), 5, 0.5f, r.data(), r.data(), r.data(), r.data());
  for (int i = 0; i < 16; ++i) EXPECT_EQ(d[i], i < 8 ? 100 : 0xEE) << i;
  std::vector<uint16_t> d16(16, 0xEEEE);
  rm::ownpi_SummCubic16px_opt(d16.data(), 5, 0.5f, r.data(), r.data(), r.data(), r.data());
  // eight colour values: pixels 0 and 1 whole, pixel 2 elements 0 and 1; element 3 of each untouched
  const int wrote[12] = {1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 0, 0};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(d16[i], wrote[i] ? 100 : 0xEEEE) << i;
  // The work rows are packed three values to a pixel, while the output pixels have four elements:
  // (3 + 5) / 2 = 4 lands in the first three.
  std::vector<int16_t> w1(6, 64 * 3), w2(6, 64 * 5);
  std::vector<uint8_t> px(8, 0xEE);
  rm::ownpi_ColLinear8px(px.data(), 2, 8192, w1.data(), w2.data());
  const int want[8] = {4, 4, 4, 0xEE, 4, 4, 4, 0xEE};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(px[i], want[i]) << i;
  // The pixel row of four-element pixels carries three values each.
  const uint8_t s4[12] = {1, 2, 3, 99, 5, 6, 7, 99, 9, 10, 11, 99};
  const int32_t idx[2] = {0, 4};
  // The first pair takes pixel 0 whole, the second takes the pixel after offset 4, hence 9, 10,
  // 11. The last work element stays −1 to show that only six values are written.
  const int16_t w[4] = {16384, 0, 0, 16384};
  int16_t work[7] = {-1, -1, -1, -1, -1, -1, -1};
  rm::ownpi_RowLinear8px(s4, 2, 4, idx, w, work);
  const int16_t wantw[7] = {64, 128, 192, 9 * 64, 10 * 64, 11 * 64, -1};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(work[i], wantw[i]) << i;
}

}  // namespace

namespace {

TEST(PlaneKernels, SuperSamplingBands) {
  std::vector<uint8_t> src(255 * 7, 255);
  // The sums start at −1, so a first row that added instead of storing would give 65024, not
  // 255·255 = 65025.
  int32_t acc[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  rm::ownpi_RowSuper8pl(src.data(), 7, 7, 255, acc);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(acc[i], 65025) << i;
  EXPECT_EQ(acc[7], -1);
  const int16_t s16[8] = {-5, 1, 2, 99, 7, -8, 9, 99};
  int32_t a16[8];
  for (int32_t& v : a16) v = 0x5A5A;
  rm::ownpi_RowSuper16Spx(s16, 8, 2, 1, a16, 4);  // one row copies; four-element pixels keep slot 3
  const int32_t want[8] = {-5, 1, 2, 0x5A5A, 7, -8, 9, 0x5A5A};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(a16[i], want[i]) << i;
}

TEST(PlaneKernels, LanczosRowsAndColumns) {
  const uint8_t src[8] = {1, 2, 3, 40, 5, 6, 7, 8};
  const int32_t idx[1] = {3};
  // The only nonzero weight is on the third tap, which must fall on the index itself: the six taps
  // run from idx − 2 to idx + 3.
  const float w[6] = {0, 0, 1, 0, 0, 0};
  float work[1];
  rm::ownpi_RowLanczosSP8pl(src, idx, w, work, 1);
  EXPECT_EQ(work[0], 40.0f);
  const float one[6] = {1, 0, 0, 0, 0, 0};
  const struct {
    float v;
    int w8, w16s;
  } cases[] = {{254.5f, 255, 255}, {300.2f, 255, 300}, {-0.7f, 0, -1}, {-1.2f, 0, -1}, {-1.5f, 0, -1},
               {-1.7f, 0, -2},     {32767.9f, 255, 32767}, {-40000.0f, 0, -32768}};
  for (const auto& c : cases) {
    const float r[4] = {c.v, c.v, c.v, c.v};
    uint8_t d8[4];
    int16_t d16[4];
    rm::ownpi_ColLanczos8pl(d8, 1, one, r, r, r, r, r, r);
    rm::ownpi_ColLanczos16Spl(d16, 1, one, r, r, r, r, r, r);
    EXPECT_EQ(d8[0], c.w8) << c.v;
    EXPECT_EQ(d16[0], c.w16s) << c.v;
  }
  float rows[6][3];
  const float cw[6] = {0.1f, 0.2f, 0.3f, 0.25f, 0.1f, 0.05f};
  for (int k = 0; k < 6; ++k)
    for (int e = 0; e < 3; ++e) rows[k][e] = float(k * 10 + e) + 0.3f;
  float px[4] = {-9, -9, -9, -9};
  rm::ownpi_ColLanczos32px(px, 1, cw, rows[0], rows[1], rows[2], rows[3], rows[4], rows[5]);
  for (int e = 0; e < 3; ++e) {
    // Float addition depends on order, so the exact comparison below holds the kernel to summing
    // the rows first to last.
    float s = rows[0][e] * cw[0];
    for (int k = 1; k < 6; ++k) s = s + rows[k][e] * cw[k];
    EXPECT_EQ(px[e], s) << e;
  }
  EXPECT_EQ(px[3], -9.0f);
}

}  // namespace
