// The repacking conversions on worked values (the averages that now round alike in every column, the
// field filters, the four-tap interpolation, the flat slice, the sample moves), and round trips that the
// rules make exact.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/random.h"
#include "wyq/wyqcolor.h"

namespace {

typedef std::vector<uint8_t> Bytes;

// A three-plane image with chroma planes cw x ch, all packed rows.
struct Planes3 {
  Bytes p[3];
  int32_t step[3];
  Planes3(int w, int h, int cw, int ch, uint8_t fill = 0) {
    p[0].assign(size_t(w) * h, fill), step[0] = w;
    for (int i = 1; i < 3; ++i) p[i].assign(size_t(cw) * ch, fill), step[i] = cw;
  }
  const Wyq8u* src[3];
  Wyq8u* dst[3];
  const Wyq8u* const* in() { for (int i = 0; i < 3; ++i) src[i] = p[i].data(); return src; }
  Wyq8u* const* out() { for (int i = 0; i < 3; ++i) dst[i] = p[i].data(); return dst; }
};

TEST(LumaChromaRepackValues, PlaneResamplersRoundEveryAverageUp) {
  // 4:2:0 to 4:1:1 at W = 132: every interpolated output is (1 + 2 + 1) >> 1, output 32 included (which
  // once rounded down outside the 32-sample groups).
  Planes3 s(132, 4, 66, 2), d(132, 4, 33, 4);
  for (int i = 1; i < 3; ++i)
    for (int k = 0; k < 66; ++k) s.p[i][k] = 1, s.p[i][66 + k] = 2;
  ASSERT_EQ(wyqiYCbCr420To411_8u_P3R(s.in(), s.step, d.out(), d.step, Size2D{132, 4}), StatusOk);
  for (int k = 0; k < 33; ++k) {
    EXPECT_EQ(d.p[1][k], 1);
    EXPECT_EQ(d.p[1][33 + k], 2) << k;
    EXPECT_EQ(d.p[1][66 + k], 2); EXPECT_EQ(d.p[1][99 + k], 2);
  }
  // 4:1:1 to 4:2:0 at W = 8: a, (a + b + 1) >> 1, b, b.
  Planes3 s4(8, 4, 2, 4), d4(8, 4, 4, 2);
  s4.p[1][0] = 10, s4.p[1][1] = 21;
  ASSERT_EQ(wyqiYCbCr411To420_8u_P3R(s4.in(), s4.step, d4.out(), d4.step, Size2D{8, 4}), StatusOk);
  EXPECT_EQ(d4.p[1], (Bytes{10, 16, 21, 21, 0, 0, 0, 0}));
  // 1620 to 4:2:0 at 4 x 4: one sample fills the 2 x 2 plane; luma copied.
  Planes3 s16(4, 4, 1, 1, 77), d16(4, 4, 2, 2);
  ASSERT_EQ(wyqiYCbCr1620To420_8u_P3R(s16.in(), s16.step, d16.out(), d16.step, Size2D{4, 4}), StatusOk);
  EXPECT_EQ(d16.p[2], (Bytes{77, 77, 77, 77}));
  EXPECT_EQ(d16.p[0], Bytes(16, 77));
}

TEST(LumaChromaRepackValues, FieldFilters) {
  // Decimation: top-field rows 0 and 255 give 64, swapped 191; the bottom field never enters row 0.
  for (int swap = 0; swap < 2; ++swap) {
    Planes3 s(2, 4, 1, 4), d(2, 4, 1, 2);
    s.p[1] = swap ? Bytes{255, 9, 0, 9} : Bytes{0, 9, 255, 9};
    ASSERT_EQ(wyqiYCbCr422To420_Interlace_8u_P3R(s.in(), s.step, d.out(), d.step, Size2D{2, 4}), StatusOk);
    EXPECT_EQ(d.p[1][0], swap ? 191 : 64);
    EXPECT_EQ(d.p[1][1], 9);
  }
  // Interpolation at height 8: s[0] = 0, s[2] = 255 give 96 and 223; the first and last field lines copy.
  Planes3 s(2, 8, 1, 4), d(2, 8, 1, 8);
  s.p[1] = Bytes{0, 40, 255, 80};
  ASSERT_EQ(wyqiYCbCr420To422_Interlace_8u_P3R(s.in(), s.step, d.out(), d.step, Size2D{3, 9}), WarnOddSize);
  EXPECT_EQ(d.p[1], (Bytes{0, 40, 96, (7 * 40 + 80 + 4) >> 3, 223, (3 * 40 + 5 * 80 + 4) >> 3, 255, 80}));
}

TEST(LumaChromaRepackValues, FourTapUpsamplingAroundOneRow) {
  // A chroma plane of 100 with row m = 3 of 200: rows 2m ± 3 get 94, 2m ± 1 get 156, 2m keeps 200.
  const int w = 4, h = 16;
  Planes3 s(w, h, 2, 8, 100), d(w, h, 2, 16);
  for (int k = 0; k < 2; ++k) s.p[1][3 * 2 + k] = 200;
  ASSERT_EQ(wyqiYCbCr420ToYCbCr422_Filter_8u_P3R(s.in(), s.step, d.out(), d.step, Size2D{w, h}), StatusOk);
  for (int r = 0; r < 16; ++r) {
    const int want = r == 3 || r == 9 ? 94 : r == 5 || r == 7 ? 156 : r == 6 ? 200 : 100;
    EXPECT_EQ(d.p[1][2 * r], want) << r;
    EXPECT_EQ(d.p[2][2 * r], 100) << r;
  }
}

// A flat image keeps its values in every row and column of every slice form, scalar columns included
// (which once truncated or added 4 where the half is 2, turning 100 into 101).
TEST(LumaChromaRepackValues, FlatSlicesStayFlat) {
  const int w = 70, h = 8;
  Bytes y(size_t(w) * (h + 3), 100), c(size_t(w) * (h / 2 + 1), 50);
  const Wyq8u* sy = y.data() + 3 * w;
  const Wyq8u* sc = c.data() + w;
  for (int32_t layout : {1, 4, 16, 21}) {
    Bytes packed(size_t(2 * w) * (h + 2), 0);
    ASSERT_EQ(wyqiYCbCr420ToYCbCr422_Filter_8u_P2C2R(sy, w, sc, w, packed.data() + 4 * w, 2 * w, Size2D{w, h}, layout), StatusOk);
    for (size_t i = 0; i < packed.size(); ++i)
      if (packed[i]) ASSERT_EQ(packed[i], i % 2 ? 50 : 100) << layout << " " << i;
    Bytes py(size_t(w) * (h + 2), 0), pb(size_t(w / 2) * (h / 2 + 1), 0), pr(pb.size(), 0);
    Wyq8u* dst[3] = {py.data() + 2 * w, pb.data() + w / 2, pr.data() + w / 2};
    const int32_t steps[3] = {w, w / 2, w / 2};
    ASSERT_EQ(wyqiYCbCr420ToYCrCb420_Filter_8u_P2P3R(sy, w, sc, w, dst, steps, Size2D{w, h}, layout), StatusOk);
    for (uint8_t v : py) ASSERT_TRUE(v == 0 || v == 100) << layout;
    for (uint8_t v : pb) ASSERT_TRUE(v == 0 || v == 50) << layout;
  }
}

TEST(LumaChromaRepackValues, SampleMoves) {
  // 4:2:0 two-plane to 4:1:1 planes: the right sample moves down; and back to the same chroma row.
  Bytes y(16, 1), c{10, 20, 11, 21, 12, 22, 13, 23};
  Planes3 d(8, 2, 2, 2);
  ASSERT_EQ(wyqiYCbCr420ToYCbCr411_8u_P2P3R(y.data(), 8, c.data(), 8, d.out(), d.step, Size2D{8, 2}), StatusOk);
  EXPECT_EQ(d.p[1], (Bytes{10, 12, 11, 13}));
  EXPECT_EQ(d.p[2], (Bytes{20, 22, 21, 23}));
  Bytes y2(16), c2(8);
  ASSERT_EQ(wyqiYCbCr411ToYCbCr420_8u_P3P2R(d.in(), d.step, y2.data(), 8, c2.data(), 8, Size2D{8, 2}), StatusOk);
  EXPECT_EQ(c2, c);
  // 4:1:1 two-plane to packed 4:2:2: both groups of four pixels carry the pair.
  Bytes y4{1, 2, 3, 4}, c4{90, 200}, p4(8);
  ASSERT_EQ(wyqiYCbCr411ToYCbCr422_8u_P2C2R(y4.data(), 4, c4.data(), 2, p4.data(), 8, Size2D{4, 1}), StatusOk);
  EXPECT_EQ(p4, (Bytes{1, 90, 2, 200, 3, 90, 4, 200}));
  // Packed 4:2:2 to two-plane Cr, Cb pairs.
  Bytes g{16, 100, 17, 200, 18, 101, 19, 201}, gy(4), gc(2);
  ASSERT_EQ(wyqiYCbCr422ToYCrCb420_8u_C2P2R(g.data(), 4, gy.data(), 2, gc.data(), 2, Size2D{2, 2}), StatusOk);
  EXPECT_EQ(gc, (Bytes{200, 100}));
  EXPECT_EQ(gy, (Bytes{16, 17, 18, 19}));
}

TEST(LumaChromaRepackValues, ExactRoundTrips) {
  const int w = 36, h = 6;
  wyq::test::Rng rng(3);
  auto random = [&](size_t n) { Bytes b(n); for (uint8_t& v : b) v = uint8_t(rng.next()); return b; };
  {  // 4:2:0 -> 4:1:1 -> 4:2:0, two-plane both ends
    Bytes y = random(w * h), c = random(w * h / 2), y2(w * h), c2(w * h / 2);
    Planes3 m(w, h, w / 4, h);
    ASSERT_EQ(wyqiYCbCr420ToYCbCr411_8u_P2P3R(y.data(), w, c.data(), w, m.out(), m.step, Size2D{w, h}), StatusOk);
    ASSERT_EQ(wyqiYCbCr411ToYCbCr420_8u_P3P2R(m.in(), m.step, y2.data(), w, c2.data(), w, Size2D{w, h}), StatusOk);
    EXPECT_EQ(y2, y); EXPECT_EQ(c2, c);
  }
  {  // packed 4:2:2 <-> planes
    Bytes p = random(2 * w * h), p2(2 * w * h);
    Planes3 m(w, h, w / 2, h);
    ASSERT_EQ(wyqiYCbCr422_8u_C2P3R(p.data(), 2 * w, m.out(), m.step, Size2D{w, h}), StatusOk);
    ASSERT_EQ(wyqiYCbCr422_8u_P3C2R(m.in(), m.step, p2.data(), 2 * w, Size2D{w, h}), StatusOk);
    EXPECT_EQ(p2, p);
  }
  {  // two-plane <-> three-plane 4:2:0 and 4:1:1
    Bytes y = random(w * h), c = random(w * h / 2), y2(w * h), c2(w * h / 2);
    Planes3 m(w, h, w / 2, h / 2);
    ASSERT_EQ(wyqiYCbCr420_8u_P2P3R(y.data(), w, c.data(), w, m.out(), m.step, Size2D{w, h}), StatusOk);
    ASSERT_EQ(wyqiYCbCr420_8u_P3P2R(m.in(), m.step, y2.data(), w, c2.data(), w, Size2D{w, h}), StatusOk);
    EXPECT_EQ(y2, y); EXPECT_EQ(c2, c);
    Bytes c4 = random(w / 2 * h), c42(w / 2 * h);
    Planes3 m4(w, h, w / 4, h);
    ASSERT_EQ(wyqiYCbCr411_8u_P2P3R(y.data(), w, c4.data(), w / 2, m4.out(), m4.step, Size2D{w, h}), StatusOk);
    ASSERT_EQ(wyqiYCbCr411_8u_P3P2R(m4.in(), m4.step, y2.data(), w, c42.data(), w / 2, Size2D{w, h}), StatusOk);
    EXPECT_EQ(c42, c4);
  }
  {  // YCbCr422 <-> CbYCr422
    Bytes p = random(2 * w * h), q(2 * w * h), p2(2 * w * h);
    ASSERT_EQ(wyqiYCbCr422ToCbYCr422_8u_C2R(p.data(), 2 * w, q.data(), 2 * w, Size2D{w, h}), StatusOk);
    ASSERT_EQ(wyqiCbYCr422ToYCbCr422_8u_C2R(q.data(), 2 * w, p2.data(), 2 * w, Size2D{w, h}), StatusOk);
    EXPECT_EQ(p2, p);
    EXPECT_EQ(q[0], p[1]); EXPECT_EQ(q[1], p[0]);
  }
}

}  // namespace
