// BGR to HLS and back with a change of layout: every one of the twelve forms gives, pixel for pixel, the
// bytes of the packed 8u conversions in BGR order (all 2^24 inputs for the interleaved-to-planar and
// planar-to-interleaved forms, region sweeps for all); the alpha channel is copied; the checks run
// pointers, plane pointers, steps, then sizes; the builds agree.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "color/model/all_inputs.h"
#include "color/model/plane_sweep.h"
#include "support/crossbuild.h"
#include "wyq/wyqcolor.h"

using namespace wyq::test;
using namespace wyq::test::color;

namespace {

// The packed conversions, one pixel: BGR to HLS by the BGR form, HLS to BGR by the RGB form with the
// channels reversed.
void packedFwd(const Wyq8u* bgr, Wyq8u* hls) {
  Wyq8u in[4] = {bgr[0], bgr[1], bgr[2], 0}, out[4] = {};
  ASSERT_EQ(wyqiBGRToHLS_8u_AC4R(in, 4, out, 4, {1, 1}), StatusOk);
  std::memcpy(hls, out, 3);
}
void packedInv(const Wyq8u* hls, Wyq8u* bgr) {
  Wyq8u rgb[3];
  ASSERT_EQ(wyqiHLSToRGB_8u_C3R(hls, 3, rgb, 3, {1, 1}), StatusOk);
  bgr[0] = rgb[2], bgr[1] = rgb[1], bgr[2] = rgb[0];
}

// The packed results of all 2^24 inputs (one call each way over the whole image).
struct Packed {
  std::vector<Wyq8u> src, fwd, inv;
  Packed() : src(allInputs(4)), fwd(src.size(), 0), inv(src.size(), 0) {
    const int n = 4096;
    EXPECT_EQ(wyqiBGRToHLS_8u_AC4R(src.data(), n * 4, fwd.data(), n * 4, {n, n}), StatusOk);
    std::vector<Wyq8u> rgb(src.size());
    EXPECT_EQ(wyqiHLSToRGB_8u_AC4R(src.data(), n * 4, rgb.data(), n * 4, {n, n}), StatusOk);
    for (size_t i = 0; i < src.size(); i += 4) inv[i] = rgb[i + 2], inv[i + 1] = rgb[i + 1], inv[i + 2] = rgb[i];
  }
};

TEST(ColorHLSPlanar, AllInputsEqualPacked) {
  if (!fullSweepBuild()) GTEST_SKIP() << "all inputs run in the widest build";
  const Packed pk;
  const int n = 4096;
  const size_t count = size_t(1) << 24;
  std::vector<Wyq8u> planes(count * 4), inter(count * 4, 0);
  Wyq8u* pl[4] = {&planes[0], &planes[count], &planes[2 * count], &planes[3 * count]};
  for (int dir = 0; dir < 2; ++dir) {
    const std::vector<Wyq8u>& want = dir ? pk.inv : pk.fwd;
    // Interleaved with alpha to four planes.
    ASSERT_EQ((dir ? wyqiHLSToBGR_8u_AC4P4R : wyqiBGRToHLS_8u_AC4P4R)(pk.src.data(), n * 4, pl, n, {n, n}), StatusOk);
    for (size_t i = 0; i < count; ++i) {
      ASSERT_TRUE(pl[0][i] == want[4 * i] && pl[1][i] == want[4 * i + 1] && pl[2][i] == want[4 * i + 2]) << dir << " " << i;
      ASSERT_EQ(pl[3][i], pk.src[4 * i + 3]);
    }
    // The inputs as four planes to interleaved with alpha.
    for (size_t i = 0; i < count; ++i)
      for (int c = 0; c < 4; ++c) pl[c][i] = pk.src[4 * i + c];
    const Wyq8u* cpl[4] = {pl[0], pl[1], pl[2], pl[3]};
    ASSERT_EQ((dir ? wyqiHLSToBGR_8u_AP4C4R : wyqiBGRToHLS_8u_AP4C4R)(cpl, n, inter.data(), n * 4, {n, n}), StatusOk);
    for (size_t i = 0; i < count; ++i)
      ASSERT_EQ(0, std::memcmp(&inter[4 * i], &want[4 * i], 3)) << dir << " " << i;
    for (size_t i = 0; i < count; ++i) ASSERT_EQ(inter[4 * i + 3], pk.src[4 * i + 3]);
  }
}

// Region sweeps of the twelve layouts against the packed results; in[3] and out[3] are the alpha.
TEST(ColorHLSPlanar, Regions) {
  const auto fwd = [](const Wyq8u (&in)[4], Wyq8u (&out)[4]) {
    packedFwd(in, out);
    out[3] = in[3];
  };
  const auto inv = [](const Wyq8u (&in)[4], Wyq8u (&out)[4]) {
    packedInv(in, out);
    out[3] = in[3];
  };
  const Layout c3{false, 3}, c4{false, 4}, p3{true, 3}, p4{true, 4};
#define WYQ_PLANAR(DIR, REF)                                                                                    \
  planeSweep<Wyq8u, Wyq8u>(#DIR "_C3P3R", c3, p3, REF, [](const Wyq8u* const* s, int32_t ss, Wyq8u* const* d,    \
                                                          int32_t ds, Size2D r) { return wyqi##DIR##_8u_C3P3R(s[0], ss, d, ds, r); }); \
  planeSweep<Wyq8u, Wyq8u>(#DIR "_AC4P4R", c4, p4, REF, [](const Wyq8u* const* s, int32_t ss, Wyq8u* const* d,   \
                                                           int32_t ds, Size2D r) { return wyqi##DIR##_8u_AC4P4R(s[0], ss, d, ds, r); }); \
  planeSweep<Wyq8u, Wyq8u>(#DIR "_P3C3R", p3, c3, REF, [](const Wyq8u* const* s, int32_t ss, Wyq8u* const* d,    \
                                                          int32_t ds, Size2D r) { return wyqi##DIR##_8u_P3C3R(s, ss, d[0], ds, r); }); \
  planeSweep<Wyq8u, Wyq8u>(#DIR "_AP4C4R", p4, c4, REF, [](const Wyq8u* const* s, int32_t ss, Wyq8u* const* d,   \
                                                           int32_t ds, Size2D r) { return wyqi##DIR##_8u_AP4C4R(s, ss, d[0], ds, r); }); \
  planeSweep<Wyq8u, Wyq8u>(#DIR "_P3R", p3, p3, REF, [](const Wyq8u* const* s, int32_t ss, Wyq8u* const* d,      \
                                                        int32_t ds, Size2D r) { return wyqi##DIR##_8u_P3R(s, ss, d, ds, r); }); \
  planeSweep<Wyq8u, Wyq8u>(#DIR "_AP4R", p4, p4, REF, [](const Wyq8u* const* s, int32_t ss, Wyq8u* const* d,     \
                                                         int32_t ds, Size2D r) { return wyqi##DIR##_8u_AP4R(s, ss, d, ds, r); })
  WYQ_PLANAR(BGRToHLS, fwd);
  WYQ_PLANAR(HLSToBGR, inv);
#undef WYQ_PLANAR
}

TEST(ColorHLSPlanar, WorkedValues) {
  // B, G, R → H, L, S and H, L, S → B, G, R, at every position of rows of widths 1 … 9.
  const Wyq8u fwd[][6] = {{0, 0, 255, 0, 127, 255}, {0, 0, 128, 0, 64, 255}, {1, 0, 255, 254, 127, 255},
                          {0, 255, 255, 42, 127, 255}, {255, 0, 0, 170, 127, 255}, {0, 0, 0, 0, 0, 0},
                          {255, 255, 255, 0, 255, 0}, {9, 9, 9, 0, 9, 0}};
  const Wyq8u inv[][6] = {{0, 128, 255, 1, 1, 254}, {85, 128, 255, 1, 254, 1}, {170, 128, 255, 254, 1, 1},
                          {10, 10, 10, 9, 9, 10},   {0, 255, 96, 255, 255, 254}, {200, 77, 0, 77, 77, 77},
                          {255, 128, 255, 1, 1, 254}, {0, 127, 255, 0, 0, 254}};
  for (int w = 1; w <= 9; ++w)
    for (int dir = 0; dir < 2; ++dir)
      for (const auto& c : dir ? inv : fwd) {
        std::vector<Wyq8u> src, p0(w), p1(w), p2(w);
        for (int i = 0; i < w; ++i) src.insert(src.end(), c, c + 3);
        Wyq8u* d[3] = {p0.data(), p1.data(), p2.data()};
        ASSERT_EQ((dir ? wyqiHLSToBGR_8u_C3P3R : wyqiBGRToHLS_8u_C3P3R)(src.data(), 3 * w, d, w, {w, 1}), StatusOk);
        for (int i = 0; i < w; ++i)
          EXPECT_TRUE(p0[i] == c[3] && p1[i] == c[4] && p2[i] == c[5])
              << dir << " " << int(c[0]) << "," << int(c[1]) << "," << int(c[2]) << " width " << w << " pixel " << i
              << ": " << int(p0[i]) << "," << int(p1[i]) << "," << int(p2[i]);
      }
}

TEST(ColorHLSPlanar, Checks) {
  Wyq8u a[16] = {1, 2, 3, 4}, b[16] = {5}, c[16] = {6}, e[16] = {7};
  Wyq8u* planes[4] = {b, c, e, a};
  Wyq8u* holed[4] = {b, nullptr, e, a};
  const Wyq8u* cplanes[4] = {b, c, e, a};
  const Wyq8u* choled[4] = {b, c, e, nullptr};
  // Order: source, destination, source planes, destination planes, source step, destination step,
  // width, height.
  EXPECT_EQ(wyqiBGRToHLS_8u_C3P3R(nullptr, 0, nullptr, 0, {0, 0}), ErrNullPointer);
  EXPECT_EQ(wyqiBGRToHLS_8u_C3P3R(a, 3, holed, 1, {1, 1}), ErrNullPointer);
  EXPECT_EQ(wyqiHLSToBGR_8u_AP4C4R(choled, 1, a, 4, {1, 1}), ErrNullPointer);  // plane 3 is used
  EXPECT_EQ(wyqiHLSToBGR_8u_P3C3R(choled, 0, a, 0, {0, 0}), ErrStep);          // plane 3 is not
  EXPECT_EQ(wyqiBGRToHLS_8u_AP4R(cplanes, 1, holed, 1, {1, 1}), ErrNullPointer);
  EXPECT_EQ(wyqiBGRToHLS_8u_P3R(cplanes, 0, planes, 0, {0, 0}), ErrStep);
  EXPECT_EQ(wyqiBGRToHLS_8u_P3R(cplanes, 1, planes, -1, {0, 0}), ErrStep);
  EXPECT_EQ(wyqiHLSToBGR_8u_AC4P4R(a, 4, planes, 1, {0, 1}), ErrSize);
  EXPECT_EQ(wyqiHLSToBGR_8u_P3R(cplanes, 1, planes, 1, {1, 0}), ErrSize);
  EXPECT_TRUE(a[0] == 1 && b[0] == 5 && c[0] == 6 && e[0] == 7);
}

TEST(ColorHLSPlanar, BuildsAgree) {
  const int w = 37, h = 3, n = w * h;
  std::vector<uint8_t> bytes(size_t(n) * 4);
  fillRandom(bytes.data(), bytes.size(), 21);
  const Wyq8u* planes[4] = {&bytes[0], &bytes[n], &bytes[2 * n], &bytes[3 * n]};
  // The interleaved output of the planar-to-interleaved forms, and the planes of the others laid end to end.
#define WYQ_AGREE_TO(NAME, CH)                                                                                   \
  EXPECT_TRUE(buildsAgree("wyqcolor", #NAME, size_t(n) * CH, [&](decltype(&NAME) f, Wyq8u* out) {                \
    Wyq8u* d[4] = {out, out + n, out + 2 * n, out + 3 * n};                                                        \
    return f(bytes.data(), w * CH, d, w, {w, h});                                                                  \
  }))
#define WYQ_AGREE_FROM(NAME, CH)                                                                                 \
  EXPECT_TRUE(buildsAgree("wyqcolor", #NAME, size_t(n) * CH, [&](decltype(&NAME) f, Wyq8u* out) {                \
    return f(planes, w, out, w * CH, {w, h});                                                                      \
  }))
#define WYQ_AGREE_PP(NAME, CH)                                                                                   \
  EXPECT_TRUE(buildsAgree("wyqcolor", #NAME, size_t(n) * CH, [&](decltype(&NAME) f, Wyq8u* out) {                \
    Wyq8u* d[4] = {out, out + n, out + 2 * n, out + 3 * n};                                                        \
    return f(planes, w, d, w, {w, h});                                                                             \
  }))
  WYQ_AGREE_TO(wyqiBGRToHLS_8u_C3P3R, 3);
  WYQ_AGREE_TO(wyqiBGRToHLS_8u_AC4P4R, 4);
  WYQ_AGREE_FROM(wyqiBGRToHLS_8u_P3C3R, 3);
  WYQ_AGREE_FROM(wyqiBGRToHLS_8u_AP4C4R, 4);
  WYQ_AGREE_PP(wyqiBGRToHLS_8u_P3R, 3);
  WYQ_AGREE_PP(wyqiBGRToHLS_8u_AP4R, 4);
  WYQ_AGREE_TO(wyqiHLSToBGR_8u_C3P3R, 3);
  WYQ_AGREE_TO(wyqiHLSToBGR_8u_AC4P4R, 4);
  WYQ_AGREE_FROM(wyqiHLSToBGR_8u_P3C3R, 3);
  WYQ_AGREE_FROM(wyqiHLSToBGR_8u_AP4C4R, 4);
  WYQ_AGREE_PP(wyqiHLSToBGR_8u_P3R, 3);
  WYQ_AGREE_PP(wyqiHLSToBGR_8u_AP4R, 4);
#undef WYQ_AGREE_TO
#undef WYQ_AGREE_FROM
#undef WYQ_AGREE_PP
}

}  // namespace
