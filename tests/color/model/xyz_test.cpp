// RGB to CIE XYZ and back against references from the definitions: exact integers for 8u (forward on the
// 2^15 set, inverse on the 2^16 set, in every column), the single-precision sums in their order for 16u,
// 16s and 32f (checked against a double evaluation), with the limits and saturation of each type. All
// 2^24 inputs for 8u in both layouts and directions; region sweeps; worked values; a 32f round trip; the
// agreement of the builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "color/model/color_sweep.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqcolor.h"

using namespace wyq::test;
using namespace wyq::test::color;

namespace {

const float kFwd[3][3] = {{0.412453f, 0.35758f, 0.180423f}, {0.212671f, 0.71516f, 0.072169f}, {0.019334f, 0.119193f, 0.950227f}};
const float kInv[3][3] = {{3.240479f, -1.53715f, -0.498535f}, {-0.969256f, 1.875991f, 0.041556f}, {0.055648f, -0.204043f, 1.057311f}};
const int64_t kFwd8[3][3] = {{13515, 11717, 5912}, {6969, 23434, 2365}, {634, 3906, 31137}};
const int64_t kInv8[3][3] = {{212368, -100738, -32671}, {-63521, 122944, 2723}, {3646, -13372, 69291}};

float sum3(const float (&m)[3], float a, float b, float c) {
  const float p = m[0] * a, q = m[1] * b, r = m[2] * c;
  return (p + q) + r;
}

void fwd8(const Wyq8u* p, Wyq8u* q) {
  for (int i = 0; i < 3; ++i) {
    const int64_t v = (kFwd8[i][0] * p[0] + kFwd8[i][1] * p[1] + kFwd8[i][2] * p[2]) / 32768;  // non-negative
    q[i] = Wyq8u(v > 255 ? 255 : v);
  }
}
void inv8(const Wyq8u* p, Wyq8u* q) {
  for (int i = 0; i < 3; ++i) {
    const int64_t s = kInv8[i][0] * p[0] + kInv8[i][1] * p[1] + kInv8[i][2] * p[2];
    const int64_t v = s >= 0 ? s / 65536 : -((-s + 65535) / 65536);  // floor
    q[i] = Wyq8u(v >= 255 ? 255 : v < 0 ? 0 : v);
  }
}

template <class T, bool Forward>
void ref16(const T* p, T* q) {
  const int off = std::is_signed_v<T> ? 32768 : 0;
  const float a = float(p[0] + off), b = float(p[1] + off), c = float(p[2] + off);
  const auto& m = Forward ? kFwd : kInv;
  for (int i = 0; i < 3; ++i) {
    const double t = std::trunc(double(sum3(m[i], a, b, c)));
    const int n = t < 0 ? 0 : t > 65535 ? 65535 : int(t);
    q[i] = T(n - off);
  }
}

void fwd32(const float* p, float* q) {
  const float x = sum3(kFwd[0], p[0], p[1], p[2]), y = sum3(kFwd[1], p[0], p[1], p[2]), z = sum3(kFwd[2], p[0], p[1], p[2]);
  float zl = z > 0 ? z : 0.0f;  // NaN and -0 to +0
  if (zl > 1) zl = 1;
  q[0] = x, q[1] = y, q[2] = zl;
}
void inv32(const float* p, float* q) {
  for (int i = 0; i < 3; ++i) {
    const float v = sum3(kInv[i], p[0], p[1], p[2]);
    q[i] = std::isnan(v) ? v : v < 0 ? 0.0f : v > 1 ? 1.0f : v;
  }
}

#define WYQ_XYZ_SWEEP(NAME, T, REF)                                                                             \
  sweep<T, T>(#NAME "_C3R", 3, 3, fillColor<T>, REF,                                                          \
              [](const T* s, int32_t ss, T* d, int32_t ds, Size2D r) { return NAME##_C3R(s, ss, d, ds, r); }); \
  sweep<T, T>(#NAME "_AC4R", 4, 4, fillColor<T>, REF,                                                         \
              [](const T* s, int32_t ss, T* d, int32_t ds, Size2D r) { return NAME##_AC4R(s, ss, d, ds, r); })

TEST(ColorXYZ, Regions) {
  WYQ_XYZ_SWEEP(wyqiRGBToXYZ_8u, Wyq8u, fwd8);
  WYQ_XYZ_SWEEP(wyqiXYZToRGB_8u, Wyq8u, inv8);
  WYQ_XYZ_SWEEP(wyqiRGBToXYZ_16u, Wyq16u, (ref16<Wyq16u, true>));
  WYQ_XYZ_SWEEP(wyqiXYZToRGB_16u, Wyq16u, (ref16<Wyq16u, false>));
  WYQ_XYZ_SWEEP(wyqiRGBToXYZ_16s, Wyq16s, (ref16<Wyq16s, true>));
  WYQ_XYZ_SWEEP(wyqiXYZToRGB_16s, Wyq16s, (ref16<Wyq16s, false>));
  WYQ_XYZ_SWEEP(wyqiRGBToXYZ_32f, Wyq32f, fwd32);
  WYQ_XYZ_SWEEP(wyqiXYZToRGB_32f, Wyq32f, inv32);
}

// The 16-bit forms convert eight pixels at a time in vector registers, the rest of a row pixel by pixel:
// every row length in both layouts (the four-channel destination's element 3 kept).
TEST(ColorXYZ, EveryRowLength16) {
  for (int ch : {3, 4}) {
#define WYQ_XYZ_LENGTHS(NAME, T, FWD)                                                                     \
  sweepLengths<T, T>(#NAME, ch, ch, fillColor<T>, ref16<T, FWD>,                                          \
                     [ch](const T* s, int32_t ss, T* d, int32_t ds, Size2D r) {                           \
                       return ch == 3 ? NAME##_C3R(s, ss, d, ds, r) : NAME##_AC4R(s, ss, d, ds, r);       \
                     })
    WYQ_XYZ_LENGTHS(wyqiRGBToXYZ_16u, Wyq16u, true);
    WYQ_XYZ_LENGTHS(wyqiXYZToRGB_16u, Wyq16u, false);
    WYQ_XYZ_LENGTHS(wyqiRGBToXYZ_16s, Wyq16s, true);
    WYQ_XYZ_LENGTHS(wyqiXYZToRGB_16s, Wyq16s, false);
#undef WYQ_XYZ_LENGTHS
  }
}

// The float forms in lanes, the rest of a row pixel by pixel: every row length in both layouts, with
// NaN, signed zeros, the limits and values just past them and far past them among random values (the
// limits meet every lane).
void fillEdgy(float* p, size_t n, uint64_t seed) {
  static const float edge[] = {std::nanf(""), 0.0f, -0.0f, 1.0f, 1.0000001f, -1e-30f, 4.0f, -3.0f, 1e30f};
  fillColor(p, n, seed);
  Rng r(seed ^ 0x5a5a);
  for (size_t i = 0; i < n; ++i)
    if (r.unit() < 0.25) p[i] = edge[size_t(r.unit() * (sizeof edge / sizeof edge[0]))];
}
TEST(ColorXYZ, EveryRowLength32f) {
  for (int ch : {3, 4}) {
#define WYQ_XYZ_LENGTHS(NAME, REF)                                                                        \
  sweepLengths<Wyq32f, Wyq32f>(#NAME, ch, ch, fillEdgy, REF,                                              \
                               [ch](const Wyq32f* s, int32_t ss, Wyq32f* d, int32_t ds, Size2D r) {       \
                                 return ch == 3 ? NAME##_C3R(s, ss, d, ds, r) : NAME##_AC4R(s, ss, d, ds, r); \
                               })
    WYQ_XYZ_LENGTHS(wyqiRGBToXYZ_32f, fwd32);
    WYQ_XYZ_LENGTHS(wyqiXYZToRGB_32f, inv32);
#undef WYQ_XYZ_LENGTHS
  }
}

// The three-channel 32f inverse in steps of four pixels with 16-byte registers (and the forward form
// beside it): long rows, every source flush against a guard page on either side, and rows converted in
// place.
TEST(ColorXYZ, LongRows32f) {
  sweepLongRows<Wyq32f>("wyqiRGBToXYZ_32f_C3R", fillEdgy, fwd32, wyqiRGBToXYZ_32f_C3R);
  sweepLongRows<Wyq32f>("wyqiXYZToRGB_32f_C3R", fillEdgy, inv32, wyqiXYZToRGB_32f_C3R);
}

// The single-precision references against double evaluations: within 4 · 2^-24 of the largest term sum.
TEST(ColorXYZ, FloatReferenceWithinDoubleBound) {
  Rng r(3);
  for (int i = 0; i < 100000; ++i) {
    float p[3];
    for (float& v : p) v = float(r.unit());
    for (int k = 0; k < 3; ++k) {
      const double ef = double(kFwd[k][0]) * p[0] + double(kFwd[k][1]) * p[1] + double(kFwd[k][2]) * p[2];
      ASSERT_NEAR(sum3(kFwd[k], p[0], p[1], p[2]), ef, 4 * 0x1p-24 * 1.1);
      const double ei = double(kInv[k][0]) * p[0] + double(kInv[k][1]) * p[1] + double(kInv[k][2]) * p[2];
      ASSERT_NEAR(sum3(kInv[k], p[0], p[1], p[2]), ei, 4 * 0x1p-24 * 5.3);
    }
  }
}

// All 2^24 inputs in one 4096 × 4096 image, both layouts and both directions; the alpha bytes stay.
TEST(ColorXYZ, AllInputs8u) {
  const int n = 4096;
  for (int ch : {3, 4}) {
    std::vector<Wyq8u> src(size_t(n) * n * ch, 0), dst(size_t(n) * n * ch, 0xA5);
    for (uint32_t c = 0; c < (1u << 24); ++c) {
      src[size_t(c) * ch] = Wyq8u(c >> 16), src[size_t(c) * ch + 1] = Wyq8u(c >> 8), src[size_t(c) * ch + 2] = Wyq8u(c);
      if (ch == 4) src[size_t(c) * 4 + 3] = Wyq8u(c * 7);
    }
    for (int dir = 0; dir < 2; ++dir) {
      const StatusCode st = dir == 0 ? (ch == 3 ? wyqiRGBToXYZ_8u_C3R : wyqiRGBToXYZ_8u_AC4R)(src.data(), n * ch, dst.data(), n * ch, {n, n})
                                     : (ch == 3 ? wyqiXYZToRGB_8u_C3R : wyqiXYZToRGB_8u_AC4R)(src.data(), n * ch, dst.data(), n * ch, {n, n});
      ASSERT_EQ(st, StatusOk);
      for (uint32_t c = 0; c < (1u << 24); ++c) {
        Wyq8u want[3];
        (dir == 0 ? fwd8 : inv8)(&src[size_t(c) * ch], want);
        const Wyq8u* got = &dst[size_t(c) * ch];
        ASSERT_TRUE(got[0] == want[0] && got[1] == want[1] && got[2] == want[2])
            << "input " << std::hex << c << " direction " << dir << " channels " << ch;
        if (ch == 4) ASSERT_EQ(got[3], 0xA5);
      }
    }
  }
}

TEST(ColorXYZ, WorkedValues) {
  // White keeps Y = 255 in every column; (242, 255, 255) comes back as (255, 254, 231).
  Wyq8u white[27], out[27];
  std::memset(white, 255, sizeof white);
  ASSERT_EQ(wyqiRGBToXYZ_8u_C3R(white, 27, out, 27, {9, 1}), StatusOk);
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(out[3 * i] == 242 && out[3 * i + 1] == 255 && out[3 * i + 2] == 255) << i;
  const Wyq8u xyz[3] = {242, 255, 255};
  ASSERT_EQ(wyqiXYZToRGB_8u_C3R(xyz, 3, out, 3, {1, 1}), StatusOk);
  EXPECT_EQ(out[0], 255);
  EXPECT_EQ(out[1], 254);
  EXPECT_EQ(out[2], 231);
  // 32f white: Z limited to 1; NaN: X and Y NaN, Z 0; inverse limits to [0, 1] and keeps NaN.
  const float f[6] = {1, 1, 1, NAN, 0, 0};
  float o[6];
  ASSERT_EQ(wyqiRGBToXYZ_32f_C3R(f, 24, o, 24, {2, 1}), StatusOk);
  EXPECT_NEAR(o[0], 0.950456f, 1e-6);
  EXPECT_NEAR(o[1], 1.0f, 1e-6);
  EXPECT_EQ(o[2], 1.0f);
  EXPECT_TRUE(std::isnan(o[3]) && std::isnan(o[4]));
  EXPECT_EQ(o[5], 0.0f);
  const float g[6] = {2, 0, 0, 0, NAN, 0};
  ASSERT_EQ(wyqiXYZToRGB_32f_C3R(g, 24, o, 24, {2, 1}), StatusOk);
  EXPECT_EQ(o[0], 1.0f);
  EXPECT_EQ(o[1], 0.0f);
  EXPECT_EQ(o[2], 0.055648f * 2.0f);  // B of (2, 0, 0) is 0.111296, within range
  EXPECT_TRUE(std::isnan(o[3]) && std::isnan(o[4]) && std::isnan(o[5]));
  // 16-bit extremes: white Z saturates to 65535; 16s in the offset scale.
  const Wyq16u w16[3] = {65535, 65535, 65535};
  Wyq16u o16[3];
  ASSERT_EQ(wyqiRGBToXYZ_16u_C3R(w16, 6, o16, 6, {1, 1}), StatusOk);
  EXPECT_EQ(o16[2], 65535);
  Wyq16u want16[3];
  ref16<Wyq16u, true>(w16, want16);
  EXPECT_EQ(o16[0], want16[0]);
  const Wyq16s b16[3] = {-32768, -32768, -32768};
  Wyq16s os[3];
  ASSERT_EQ(wyqiXYZToRGB_16s_C3R(b16, 6, os, 6, {1, 1}), StatusOk);
  for (Wyq16s v : os) EXPECT_EQ(v, -32768);
}

// 32f round trip for colours whose Z stays below 1: within 4e-6 (the largest difference measured over
// these inputs is about 1.5e-6; the matrices are inverse to about 1e-6).
TEST(ColorXYZ, RoundTrip32f) {
  Rng r(9);
  std::vector<float> rgb, xyz, back;
  while (rgb.size() < 3 * 20000) {
    float p[3] = {float(r.unit()), float(r.unit()), float(r.unit())};
    if (sum3(kFwd[2], p[0], p[1], p[2]) >= 1) continue;
    rgb.insert(rgb.end(), p, p + 3);
  }
  const int w = int(rgb.size() / 3);
  xyz.resize(rgb.size()), back.resize(rgb.size());
  ASSERT_EQ(wyqiRGBToXYZ_32f_C3R(rgb.data(), w * 12, xyz.data(), w * 12, {w, 1}), StatusOk);
  ASSERT_EQ(wyqiXYZToRGB_32f_C3R(xyz.data(), w * 12, back.data(), w * 12, {w, 1}), StatusOk);
  for (size_t i = 0; i < rgb.size(); ++i) ASSERT_NEAR(back[i], rgb[i], 4e-6) << i;
}

TEST(ColorXYZ, Checks) {
  Wyq16u img[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(wyqiRGBToXYZ_16u_C3R(nullptr, 6, img, 6, {0, 0}), ErrNullPointer);
  EXPECT_EQ(wyqiXYZToRGB_16u_AC4R(img, 8, nullptr, 8, {1, 1}), ErrNullPointer);
  EXPECT_EQ(wyqiRGBToXYZ_32f_AC4R(reinterpret_cast<float*>(img), 16, reinterpret_cast<float*>(img), 16, {0, 1}), ErrSize);
  EXPECT_EQ(wyqiXYZToRGB_8u_C3R(reinterpret_cast<Wyq8u*>(img), 3, reinterpret_cast<Wyq8u*>(img), 3, {1, 0}), ErrSize);
  EXPECT_EQ(img[0], 1);
  // A 16u source step of 7 advances 6 bytes: the second row is the pixel (4, 5, 6).
  Wyq16u src[6] = {100, 200, 300, 400, 500, 600}, dst[6] = {}, want[6];
  ASSERT_EQ(wyqiRGBToXYZ_16u_C3R(src, 7, dst, 7, {1, 2}), StatusOk);
  ref16<Wyq16u, true>(src, want);
  ref16<Wyq16u, true>(src + 3, want + 3);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(dst[i], want[i]) << i;
}

TEST(ColorXYZ, BuildsAgree) {
  const int w = 31, h = 3;
  std::vector<uint8_t> bytes(size_t(w) * h * 16);
  fillRandom(bytes.data(), bytes.size(), 8);
  std::vector<float> fl(size_t(w) * h * 4);
  fillColor(fl.data(), fl.size(), 2);
#define WYQ_AGREE(NAME, T, CH, SRC)                                                                          \
  EXPECT_TRUE(buildsAgree("wyqcolor", #NAME, size_t(w) * h * CH, [&](decltype(&NAME) f, T* out) {             \
    return f(reinterpret_cast<const T*>(SRC.data()), w * CH * int(sizeof(T)), out, w * CH * int(sizeof(T)), {w, h}); \
  }))
#define WYQ_AGREE_DIR(N, T, SRC) WYQ_AGREE(N##_C3R, T, 3, SRC); WYQ_AGREE(N##_AC4R, T, 4, SRC)
  WYQ_AGREE_DIR(wyqiRGBToXYZ_8u, Wyq8u, bytes);
  WYQ_AGREE_DIR(wyqiXYZToRGB_8u, Wyq8u, bytes);
  WYQ_AGREE_DIR(wyqiRGBToXYZ_16u, Wyq16u, bytes);
  WYQ_AGREE_DIR(wyqiXYZToRGB_16u, Wyq16u, bytes);
  WYQ_AGREE_DIR(wyqiRGBToXYZ_16s, Wyq16s, bytes);
  WYQ_AGREE_DIR(wyqiXYZToRGB_16s, Wyq16s, bytes);
  WYQ_AGREE_DIR(wyqiRGBToXYZ_32f, Wyq32f, fl);
  WYQ_AGREE_DIR(wyqiXYZToRGB_32f, Wyq32f, fl);
#undef WYQ_AGREE_DIR
#undef WYQ_AGREE
}

}  // namespace
