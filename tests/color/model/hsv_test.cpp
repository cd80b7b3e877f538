// RGB to HSV and back against references from the definitions, single precision in the order written, the
// 8u forward with the correctly rounded reciprocals and the blue, green, red precedence in every column.
// All 2^24 inputs of both 8u directions in both layouts; region sweeps; worked values; the 8u round trip
// within its measured bound; checks; the agreement of the builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "color/model/all_inputs.h"
#include "color/model/color_sweep.h"
#include "support/crossbuild.h"
#include "wyq/wyqcolor.h"

using namespace wyq::test;
using namespace wyq::test::color;

namespace {

int nearest(float v) { return int(std::nearbyint(v)); }  // the default mode: ties to even

void fwd8(const Wyq8u* p, Wyq8u* q) {
  const float r = p[0], g = p[1], b = p[2];
  const float v = std::max(r, std::max(g, b)), m = std::min(r, std::min(g, b)), d = v - m;
  q[2] = Wyq8u(v);
  if (v == 0 || d == 0) {
    q[0] = q[1] = 0;
    return;
  }
  const float iv = 1.0f / v, id = 1.0f / d;
  q[1] = Wyq8u(nearest((iv * d) * 255.0f));
  const float rc = (v - r) * id, gc = (v - g) * id, bc = (v - b) * id;
  float hp;
  if (b == v)
    hp = (gc - rc) + 4.0f;
  else if (g == v)
    hp = (rc - bc) + 2.0f;
  else
    hp = bc - gc;
  float h = hp * 42.5f;
  if (h < 0) h += 255.0f;
  q[0] = Wyq8u(nearest(h));
}

void fwd16(const Wyq16u* p, Wyq16u* q) {
  const int r = p[0], g = p[1], b = p[2];
  const int v = std::max(r, std::max(g, b)), d = v - std::min(r, std::min(g, b));
  q[2] = Wyq16u(v);
  if (v == 0 || d == 0) {
    q[0] = q[1] = 0;
    return;
  }
  q[1] = Wyq16u(std::trunc((float(d) / float(v)) * 65535.0f + 0.5f));
  const float k = 1.0f / float(d);
  const float rc = float(v - r) * k, gc = float(v - g) * k, bc = float(v - b) * k;
  float hp;
  if (b == v)
    hp = (4.0f - rc) + gc;
  else if (g == v)
    hp = (rc + 2.0f) - bc;
  else
    hp = bc - gc;
  if (hp + 1.1920929e-7f < 0) hp += 6.0f;
  q[0] = Wyq16u(std::trunc((hp * 65535.0f) / 6.0f + 0.5f));
}

template <class T, int Top>
void inv(const T* p, T* q) {
  const float kHue = Top == 255 ? 1.4117647f : 0.005493248f, kSat = Top == 255 ? 0.003921569f : 1.5259022e-5f;
  const int hc = p[0], sc = p[1], vc = p[2];
  if (sc == 0) {
    q[0] = q[1] = q[2] = T(vc);
    return;
  }
  float h = (float(hc) * 0.016666668f) * kHue;
  if (hc == Top) h = 0;
  const int i = int(h);
  const float f = h - float(i), v = float(vc);
  const float k = v * (float(sc) * kSat);
  const float m = v - k, fk = f * k, t = m + fk, qq = v - fk;
  const T V = T(vc), M = T(nearest(m)), Tt = T(nearest(t)), Q = T(nearest(qq));
  const T rgb[6][3] = {{V, Tt, M}, {Q, V, M}, {M, V, Tt}, {M, Q, V}, {Tt, M, V}, {V, M, Q}};
  ASSERT_LT(i, 6);
  for (int c = 0; c < 3; ++c) q[c] = rgb[i][c];
}

#define WYQ_HSV_SWEEP(NAME, T, REF)                                                                             \
  sweep<T, T>(#NAME "_C3R", 3, 3, fillColor<T>, REF,                                                          \
              [](const T* s, int32_t ss, T* d, int32_t ds, Size2D r) { return NAME##_C3R(s, ss, d, ds, r); }); \
  sweep<T, T>(#NAME "_AC4R", 4, 4, fillColor<T>, REF,                                                         \
              [](const T* s, int32_t ss, T* d, int32_t ds, Size2D r) { return NAME##_AC4R(s, ss, d, ds, r); })

TEST(ColorHSV, Regions) {
  WYQ_HSV_SWEEP(wyqiRGBToHSV_8u, Wyq8u, fwd8);
  WYQ_HSV_SWEEP(wyqiHSVToRGB_8u, Wyq8u, (inv<Wyq8u, 255>));
  WYQ_HSV_SWEEP(wyqiRGBToHSV_16u, Wyq16u, fwd16);
  WYQ_HSV_SWEEP(wyqiHSVToRGB_16u, Wyq16u, (inv<Wyq16u, 65535>));
}

// The 16u forms convert eight pixels at a time in vector lanes, the rest of a row pixel by pixel: every
// row length in both layouts (the four-channel destination's element 3 kept).
TEST(ColorHSV, EveryRowLength16u) {
  for (int ch : {3, 4}) {
#define WYQ_HSV_LENGTHS(NAME, REF)                                                                        \
  sweepLengths<Wyq16u, Wyq16u>(#NAME, ch, ch, fillColor<Wyq16u>, REF,                                     \
                               [ch](const Wyq16u* s, int32_t ss, Wyq16u* d, int32_t ds, Size2D r) {       \
                                 return ch == 3 ? NAME##_C3R(s, ss, d, ds, r) : NAME##_AC4R(s, ss, d, ds, r); \
                               })
    WYQ_HSV_LENGTHS(wyqiRGBToHSV_16u, fwd16);
    WYQ_HSV_LENGTHS(wyqiHSVToRGB_16u, (inv<Wyq16u, 65535>));
#undef WYQ_HSV_LENGTHS
  }
}

// Bytes that are mostly black, grey and near-grey pixels, in runs: each byte 0, 1, 254, 255 or its left
// neighbour (the pixel before it, channel by channel) three times in four, so grey and black lanes sit
// at every position of a block beside coloured ones.
void fillGreyRuns(Wyq8u* p, size_t n, uint64_t seed) {
  Rng rng(seed);
  const Wyq8u edge[4] = {0, 1, 254, 255};
  for (size_t i = 0; i < n; ++i) {
    const uint64_t pick = rng.below(8);
    p[i] = pick < 3 ? edge[rng.below(4)] : pick < 6 && i >= 3 ? p[i - 3] : pick < 7 && i ? p[i - 1] : Wyq8u(rng.next());
  }
}

// The 8u forward in blocks of lanes, every row length 1 … 49 (three of the widest build's two-block
// steps and one), in both layouts, the source against a no-access page after and before it.
TEST(ColorHSV, GreyLanesEveryRowLength8u) {
  uint64_t seed = 3;
  for (int ch : {3, 4})
    for (int w = 1; w <= 49; ++w)
      for (int guard : {1, 2}) {
        const Region g{w, 3, 0, (w * 5) % 16, 0, guard - 1, 1, 1, guard};
        ::testing::AssertionResult r = runRegion<Wyq8u, Wyq8u>(
            g, ch, ch, fillGreyRuns, fwd8,
            [ch](const Wyq8u* s, int32_t ss, Wyq8u* d, int32_t ds, Size2D sz) {
              return ch == 3 ? wyqiRGBToHSV_8u_C3R(s, ss, d, ds, sz) : wyqiRGBToHSV_8u_AC4R(s, ss, d, ds, sz);
            },
            seed += 17);
        ASSERT_TRUE(r) << ch << " channels, " << g;
      }
}

TEST(ColorHSV, AllInputs8u) {
  if (!fullSweepBuild()) GTEST_SKIP() << "all inputs run in the widest build";
  EXPECT_TRUE(allInputsMatch(3, wyqiRGBToHSV_8u_C3R, fwd8));
  EXPECT_TRUE(allInputsMatch(4, wyqiRGBToHSV_8u_AC4R, fwd8));
  EXPECT_TRUE(allInputsMatch(3, wyqiHSVToRGB_8u_C3R, inv<Wyq8u, 255>));
  EXPECT_TRUE(allInputsMatch(4, wyqiHSVToRGB_8u_AC4R, inv<Wyq8u, 255>));
}

// 16-bit random pixels with every channel drawn from the edges half of the time (0, 1, 65534, 65535 and
// equal channels), so the achromatic and precedence cases are hit.
TEST(ColorHSV, Random16u) {
  Rng rng(5);
  const int w = 4096;
  std::vector<Wyq16u> src(size_t(w) * 3), dst(src.size());
  for (int round = 0; round < 8; ++round) {
    for (int i = 0; i < w; ++i) {
      for (int c = 0; c < 3; ++c) {
        const uint64_t pick = rng.below(8);
        const Wyq16u edge[4] = {0, 1, 65534, 65535};
        src[size_t(i) * 3 + c] = pick < 4 ? edge[pick] : Wyq16u(rng.next());
      }
      if (rng.below(4) == 0) src[size_t(i) * 3 + rng.below(3)] = src[size_t(i) * 3 + rng.below(3)];
    }
    for (int dir = 0; dir < 2; ++dir) {
      ASSERT_EQ((dir ? wyqiHSVToRGB_16u_C3R : wyqiRGBToHSV_16u_C3R)(src.data(), w * 6, dst.data(), w * 6, {w, 1}), StatusOk);
      for (int i = 0; i < w; ++i) {
        Wyq16u want[3];
        (dir ? inv<Wyq16u, 65535> : fwd16)(&src[size_t(i) * 3], want);
        for (int c = 0; c < 3; ++c) ASSERT_EQ(dst[size_t(i) * 3 + c], want[c]) << dir << " pixel " << i;
      }
    }
  }
}

struct Case {
  int dir;  // 0 forward, 1 inverse
  int in[3], out[3];
};

TEST(ColorHSV, WorkedValues) {
  const Case c8[] = {
      {0, {0, 0, 0}, {0, 0, 0}},         {0, {100, 100, 100}, {0, 0, 100}}, {0, {255, 0, 0}, {0, 255, 255}},
      {0, {0, 255, 0}, {85, 255, 255}},  {0, {0, 0, 255}, {170, 255, 255}}, {1, {0, 255, 255}, {255, 0, 0}},
      {1, {85, 255, 255}, {0, 255, 0}},  {1, {170, 255, 255}, {0, 0, 255}}, {1, {255, 255, 255}, {255, 0, 0}},
      {1, {21, 255, 255}, {255, 126, 0}}, {1, {0, 0, 200}, {200, 200, 200}},
  };
  const Case c16[] = {
      {0, {65535, 0, 0}, {0, 65535, 65535}},         {0, {0, 65535, 0}, {21845, 65535, 65535}},
      {0, {65535, 65535, 0}, {10923, 65535, 65535}}, {0, {0, 65535, 65535}, {32768, 65535, 65535}},
      {0, {65535, 0, 1}, {65535, 65535, 65535}},     {1, {21845, 65535, 65535}, {0, 65535, 0}},
      {1, {65535, 65535, 65535}, {65535, 0, 0}},
  };
  // Each case at every position of rows of widths 1 … 9, so no column takes another form.
  for (int w = 1; w <= 9; ++w) {
    for (const Case& c : c8) {
      std::vector<Wyq8u> s, d(size_t(w) * 3);
      for (int i = 0; i < w; ++i) s.insert(s.end(), {Wyq8u(c.in[0]), Wyq8u(c.in[1]), Wyq8u(c.in[2])});
      ASSERT_EQ((c.dir ? wyqiHSVToRGB_8u_C3R : wyqiRGBToHSV_8u_C3R)(s.data(), w * 3, d.data(), w * 3, {w, 1}), StatusOk);
      for (int i = 0; i < w; ++i)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(d[size_t(i) * 3 + k], c.out[k]) << c.in[0] << "," << c.in[1] << "," << c.in[2];
    }
    for (const Case& c : c16) {
      std::vector<Wyq16u> s, d(size_t(w) * 3);
      for (int i = 0; i < w; ++i) s.insert(s.end(), {Wyq16u(c.in[0]), Wyq16u(c.in[1]), Wyq16u(c.in[2])});
      ASSERT_EQ((c.dir ? wyqiHSVToRGB_16u_C3R : wyqiRGBToHSV_16u_C3R)(s.data(), w * 6, d.data(), w * 6, {w, 1}), StatusOk);
      for (int i = 0; i < w; ++i)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(d[size_t(i) * 3 + k], c.out[k]) << c.in[0] << "," << c.in[1] << "," << c.in[2];
    }
    // Yellow and cyan, where red/green and green/blue tie for the maximum: one hue in every column.
    std::vector<Wyq8u> s, d(size_t(w) * 6);
    for (int i = 0; i < w; ++i) s.insert(s.end(), {255, 255, 0, 0, 200, 200});
    ASSERT_EQ(wyqiRGBToHSV_8u_C3R(s.data(), w * 6, d.data(), w * 6, {2 * w, 1}), StatusOk);
    for (int i = 0; i < w; ++i) {
      EXPECT_EQ(d[size_t(i) * 6], d[0]);
      EXPECT_EQ(d[size_t(i) * 6 + 3], d[3]);
    }
  }
}

// 8u forward then inverse over all colours: each channel within 3, the largest difference measured over
// all 2^24 colours (the hue keeps 255 codes per turn, so the middle channel of a bright colour moves).
TEST(ColorHSV, RoundTrip8u) {
  if (!fullSweepBuild()) GTEST_SKIP() << "all inputs run in the widest build";
  const int n = 4096;
  const std::vector<Wyq8u> src = allInputs(3);
  std::vector<Wyq8u> hsv(src.size()), back(src.size());
  ASSERT_EQ(wyqiRGBToHSV_8u_C3R(src.data(), n * 3, hsv.data(), n * 3, {n, n}), StatusOk);
  ASSERT_EQ(wyqiHSVToRGB_8u_C3R(hsv.data(), n * 3, back.data(), n * 3, {n, n}), StatusOk);
  int worst = 0;
  for (size_t i = 0; i < src.size(); ++i) worst = std::max(worst, std::abs(int(src[i]) - int(back[i])));
  EXPECT_LE(worst, 3);
}

TEST(ColorHSV, Checks) {
  Wyq8u img[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(wyqiRGBToHSV_8u_C3R(nullptr, 3, img, 3, {0, 0}), ErrNullPointer);
  EXPECT_EQ(wyqiHSVToRGB_16u_AC4R(reinterpret_cast<Wyq16u*>(img), 8, nullptr, 8, {1, 1}), ErrNullPointer);
  EXPECT_EQ(wyqiRGBToHSV_16u_AC4R(reinterpret_cast<Wyq16u*>(img), 8, reinterpret_cast<Wyq16u*>(img), 8, {0, 1}), ErrSize);
  EXPECT_EQ(wyqiHSVToRGB_8u_C3R(img, 3, img, 3, {1, -1}), ErrSize);
  EXPECT_EQ(img[0], 1);
}

TEST(ColorHSV, BuildsAgree) {
  const int w = 31, h = 3;
  std::vector<uint8_t> bytes(size_t(w) * h * 8);
  fillRandom(bytes.data(), bytes.size(), 8);
#define WYQ_AGREE(NAME, T, CH)                                                                               \
  EXPECT_TRUE(buildsAgree("wyqcolor", #NAME, size_t(w) * h * CH, [&](decltype(&NAME) f, T* out) {             \
    return f(reinterpret_cast<const T*>(bytes.data()), w * CH * int(sizeof(T)), out, w * CH * int(sizeof(T)), {w, h}); \
  }))
#define WYQ_AGREE_DIR(N, T) WYQ_AGREE(N##_C3R, T, 3); WYQ_AGREE(N##_AC4R, T, 4)
  WYQ_AGREE_DIR(wyqiRGBToHSV_8u, Wyq8u);
  WYQ_AGREE_DIR(wyqiHSVToRGB_8u, Wyq8u);
  WYQ_AGREE_DIR(wyqiRGBToHSV_16u, Wyq16u);
  WYQ_AGREE_DIR(wyqiHSVToRGB_16u, Wyq16u);
#undef WYQ_AGREE_DIR
#undef WYQ_AGREE
}

}  // namespace
