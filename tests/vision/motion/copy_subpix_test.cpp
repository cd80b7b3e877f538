// Sub-pixel copies: a reference from the definitions (fractions, Q14 weights with their adjustment, the
// floored single-precision weights, direct and row-pair values by region size, the 8u16u scaling rule)
// bit for bit on random sources of exactly (w + 1) x (h + 1) pixels; the documented weights read back
// through the unscaled 8u16u form; the checks in order; the 16u form under every rounding mode; builds.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <array>
#include <cmath>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

float fracFloat(float v) {
  const float f = v - std::trunc(v);
  return f < 0 ? f + 1.0f : f;
}
float fracFixed(float v) {
  const float f = v - std::trunc(v);
  return f < 0 ? (1.0f + v) - std::trunc(v) : f;
}

std::array<uint32_t, 4> refQ14(float dx, float dy) {
  const uint32_t fx = static_cast<uint32_t>(std::trunc(fracFixed(dx) * 16384.0f + 0.5f));
  const uint32_t fy = static_cast<uint32_t>(std::trunc(fracFixed(dy) * 16384.0f + 0.5f));
  const uint32_t ax = 16384 - fx, ay = 16384 - fy;
  std::array<uint32_t, 4> w = {(ax * ay + 16384) >> 14, (fx * ay + 16384) >> 14, (ax * fy + 16384) >> 14,
                               (fx * fy + 16384) >> 14};  // w00 w01 w10 w11
  const int d = 16384 - static_cast<int>(w[0] + w[1] + w[2] + w[3]);
  // The largest in the order w00, w10, w01, w11 takes the excess.
  int pick = 3;
  for (int k : {0, 2, 1}) {
    bool largest = true;
    for (int o = 0; o < 4; ++o) largest = largest && w[k] >= w[o];
    if (largest) {
      pick = k;
      break;
    }
  }
  if (d < 0) w[pick] += d;
  return w;
}

// Exact: s * 2^(-14 - sf), rounded half up, saturated.
uint16_t refScale(uint32_t s, int64_t sf) {
  const int64_t e = -14 - sf;
  if (e < -40) return 0;
  if (e > 20) return s ? 65535 : 0;
  const long double v = std::floor(std::ldexp(static_cast<long double>(s), static_cast<int>(e)) + 0.5L);
  return static_cast<uint16_t>(v > 65535 ? 65535 : v);
}

template <class S, class D>
std::vector<D> reference(const std::vector<S>& src, int w, int h, float dx, float dy, int64_t sf) {
  const int sw = w + 1;
  std::vector<D> out(static_cast<size_t>(w) * h);
  auto p = [&](int x, int y) { return src[static_cast<size_t>(y) * sw + x]; };
  if constexpr (sizeof(S) == 1 && sizeof(D) <= 2) {
    const auto q = refQ14(dx, dy);
    for (int i = 0; i < h; ++i)
      for (int j = 0; j < w; ++j) {
        const uint32_t s = q[0] * p(j, i) + q[1] * p(j + 1, i) + q[2] * p(j, i + 1) + q[3] * p(j + 1, i + 1);
        out[i * w + j] = sizeof(D) == 1 ? static_cast<D>((s + 8192) >> 14) : static_cast<D>(refScale(s, sf));
      }
    return out;
  } else {
    const bool intDst = sizeof(D) == 2;
    const float fl6 = 1e-6f, fl9 = 1e-9f;
    float fx = fracFloat(dx), fy = fracFloat(dy);
    if (!intDst) fx = std::max(fx, fl6), fy = std::max(fy, sizeof(S) == 4 ? fl6 : fl9);
    const float w00 = (1 - fx) * (1 - fy), w01 = (1 - fy) * fx, w10 = (1 - fx) * fy, w11 = fx * fy, r = (1 - fy) / fy;
    const bool paired = !intDst && (sizeof(S) == 4 ? (w <= 64 && h <= 64) : (w >= 129 || h >= 4));
    for (int i = 0; i < h; ++i)
      for (int j = 0; j < w; ++j) {
        const float a0 = p(j, i), a1 = p(j + 1, i), b0 = p(j, i + 1), b1 = p(j + 1, i + 1);
        float v;
        if (paired && i % 2 == 1) {
          const float upper = a0 * w10 + a1 * w11;
          v = upper * r + (b0 * w10 + b1 * w11);
        } else {
          v = (a0 * w00 + a1 * w01) + (b0 * w10 + b1 * w11);
        }
        if constexpr (sizeof(D) == 2)
          out[i * w + j] = static_cast<D>(std::nearbyint(v));
        else
          out[i * w + j] = v;
      }
    return out;
  }
}

template <class S, class D>
StatusCode call(const S* s, int ss, D* d, int ds, Size2D roi, float dx, float dy, int32_t sf) {
  if constexpr (sizeof(S) == 1 && sizeof(D) == 1) return wyqiCopySubpix_8u_C1R(s, ss, d, ds, roi, dx, dy);
  if constexpr (sizeof(S) == 1 && sizeof(D) == 2) return wyqiCopySubpix_8u16u_C1R_Sfs(s, ss, d, ds, roi, dx, dy, sf);
  if constexpr (sizeof(S) == 1 && sizeof(D) == 4) return wyqiCopySubpix_8u32f_C1R(s, ss, d, ds, roi, dx, dy);
  if constexpr (sizeof(S) == 2 && sizeof(D) == 2) return wyqiCopySubpix_16u_C1R(s, ss, d, ds, roi, dx, dy);
  if constexpr (sizeof(S) == 2 && sizeof(D) == 4) return wyqiCopySubpix_16u32f_C1R(s, ss, d, ds, roi, dx, dy);
  if constexpr (sizeof(S) == 4) return wyqiCopySubpix_32f_C1R(s, ss, d, ds, roi, dx, dy);
}

// Calls on a source of exactly (w + 1) x (h + 1) pixels against a guard page at either end, into a sentinel
// image.
template <class S, class D>
void check(int w, int h, float dx, float dy, uint64_t seed, int32_t sf = 0, size_t offset = 0) {
  std::vector<S> img(static_cast<size_t>(w + 1) * (h + 1));
  if constexpr (sizeof(S) == 4)
    fillUniform(img.data(), img.size(), seed, -1000.0f, 1000.0f);
  else
    fillRandom(img.data(), img.size(), seed);
  const int ss = (w + 1) * static_cast<int>(sizeof(S));
  const std::vector<D> want = reference<S, D>(img, w, h, dx, dy, sf);
  for (Guard side : {Guard::After, Guard::Before}) {
    GuardedImage<S> src(w + 1, h + 1, ss, side);
    for (int y = 0; y <= h; ++y) std::copy_n(&img[static_cast<size_t>(y) * (w + 1)], w + 1, src.row(y));
    SentinelImage<D> dst(w, h, 12, offset);
    ASSERT_EQ((call<S, D>(src.data(), ss, dst.data(), dst.step(), {w, h}, dx, dy, sf)), StatusOk);
    ASSERT_TRUE(dst.intact());
    for (int y = 0; y < h; ++y)
      ASSERT_TRUE(equalBits(dst.row(y), &want[static_cast<size_t>(y) * w], w))
          << w << "x" << h << " dx " << dx << " dy " << dy << " sf " << sf << " row " << y;
  }
}

template <class S, class D>
void sweep(uint64_t seed) {
  const float shifts[][2] = {{0.0f, 0.0f}, {2.0f, -1.0f}, {0.5f, 0.5f}, {0.25f, 0.0f}, {-0.25f, 0.75f},
                             {-3.0f, 1.3f}, {7.1f, -2.9f}, {1e-7f, 0.999999f}};
  int k = 0;
  for (const auto& sh : shifts) {
    const float dx = sh[0], dy = sh[1];
    for (int w : {1, 2, 7, 16, 33})
      for (int h : {1, 2, 3, 4, 5}) check<S, D>(w, h, dx, dy, seed + k++, 0, static_cast<size_t>(k % 64));
  }
  // The region sizes around each scheme switch, and every tail length on one row pair.
  for (auto [w, h] : {std::pair{64, 64}, {65, 64}, {64, 65}, {128, 2}, {128, 3}, {128, 4}, {129, 2}, {129, 3}, {129, 4}})
    check<S, D>(w, h, 0.3f, 0.6f, seed + k++);
  for (int w = 1; w <= 2 * 64 + 3; ++w) check<S, D>(w, 2, 0.7f, 0.2f, seed + w);
}

TEST(CopySubpix, AgainstReference) {
  sweep<Wyq8u, Wyq8u>(2001);
  sweep<Wyq8u, Wyq16u>(2002);
  sweep<Wyq8u, Wyq32f>(2003);
  sweep<Wyq16u, Wyq16u>(2004);
  sweep<Wyq16u, Wyq32f>(2005);
  sweep<Wyq32f, Wyq32f>(2006);
}

// With scale factor -14 the 8u16u form returns the Q14 sum itself, so unit pixels read the weights back.
TEST(CopySubpix, Q14Weights) {
  struct Case {
    float dx, dy;
    uint16_t w00, w01, w10, w11;
  };
  const Case cases[] = {
      {0.0f, 0.0f, 16381, 1, 1, 1},        {2.0f, -1.0f, 16381, 1, 1, 1},   {0.5f, 0.5f, 4093, 4097, 4097, 4097},
      {0.25f, 0.0f, 12285, 4097, 1, 1},    {-3.0f, 0.0f, 16381, 1, 1, 1},
  };
  for (const Case& c : cases) {
    const uint16_t want[4] = {c.w00, c.w01, c.w10, c.w11};
    for (int k = 0; k < 4; ++k) {
      Wyq8u src[4] = {};
      src[k] = 1;  // p00 p01 / p10 p11
      Wyq16u out = 0;
      ASSERT_EQ(wyqiCopySubpix_8u16u_C1R_Sfs(src, 2, &out, 2, {1, 1}, c.dx, c.dy, -14), StatusOk);
      EXPECT_EQ(out, want[k]) << c.dx << "," << c.dy << " weight " << k;
    }
  }
  // dx = -0.25 is the fraction 0.75: fx14 = 12288, w01 = 12289 before it takes the excess of 4.
  Wyq8u src[4] = {0, 1, 0, 0};
  Wyq16u out = 0;
  ASSERT_EQ(wyqiCopySubpix_8u16u_C1R_Sfs(src, 2, &out, 2, {1, 1}, -0.25f, 0.0f, -14), StatusOk);
  EXPECT_EQ(out, refQ14(-0.25f, 0.0f)[1]);
  EXPECT_EQ(out, 12285);
  // A uniform source is reproduced exactly by the fixed-point forms.
  std::vector<Wyq8u> flat(5 * 6, 201);
  Wyq8u o8[4 * 5];
  ASSERT_EQ(wyqiCopySubpix_8u_C1R(flat.data(), 5, o8, 4, {4, 5}, 0.37f, 0.81f), StatusOk);
  for (Wyq8u v : o8) EXPECT_EQ(v, 201);
}

TEST(CopySubpix, ScaleFactors) {
  // Every factor, the mended ones included: the exact sum scaled, rounded half up and saturated.
  // Widths of one narrow register and of several wide ones with a tail.
  for (int w : {9, 37})
    for (int32_t sf : {0, -8, 9, 12, 17, -9, -13, -14, -31, 18, 32, INT32_MAX, INT32_MIN})
      check<Wyq8u, Wyq16u>(w, 3, 0.3f, 0.55f, 2100 + static_cast<uint32_t>(sf), sf);
  Wyq8u src[4] = {200, 200, 200, 200};
  Wyq16u out;
  const std::pair<int32_t, int> cases[] = {{-7, 25600}, {-8, 51200}, {-9, 65535}, {0, 200}, {7, 2}, {9, 0}, {18, 0},
                                           {INT32_MIN, 65535}, {INT32_MAX, 0}};
  for (auto [sf, want] : cases) {
    ASSERT_EQ(wyqiCopySubpix_8u16u_C1R_Sfs(src, 2, &out, 2, {1, 1}, 0.5f, 0.5f, sf), StatusOk);
    EXPECT_EQ(out, want) << "sf " << sf;
  }
  Wyq8u zero[4] = {};
  ASSERT_EQ(wyqiCopySubpix_8u16u_C1R_Sfs(zero, 2, &out, 2, {1, 1}, 0.5f, 0.5f, INT32_MIN), StatusOk);
  EXPECT_EQ(out, 0);
}

TEST(CopySubpix, ChecksInOrder) {
  Wyq16u src[5 * 4] = {};
  Wyq32f dst[4 * 3];
  struct Case {
    const Wyq16u* s;
    int ss;
    Wyq32f* d;
    int ds;
    Size2D roi;
    StatusCode want;
  };
  const Case cases[] = {
      {nullptr, 10, dst, 16, {4, 0}, ErrNullPointer},  // a null pointer with height 0
      {src, 10, nullptr, 16, {4, 3}, ErrNullPointer},
      {src, 10, dst, 16, {4, 0}, ErrSize},
      {src, 10, dst, 16, {0, 3}, ErrSize},
      {src, 7, dst, 15, {4, 3}, ErrStep},   // one byte less than the row
      {src, 8, dst, 15, {4, 3}, ErrStep},
      {src, 9, dst, 18, {4, 3}, ErrStepAlign},  // an odd 16u step
      {src, 10, dst, 18, {4, 3}, ErrStepAlign},
      {src, 8, dst, 16, {4, 3}, StatusOk},  // steps of exactly the row bytes
  };
  for (const Case& c : cases) {
    for (Wyq32f& v : dst) v = -7.0f;
    EXPECT_EQ(wyqiCopySubpix_16u32f_C1R(c.s, c.ss, c.d, c.ds, c.roi, 0.5f, 0.5f), c.want);
    if (c.want != StatusOk)
      for (Wyq32f v : dst) EXPECT_EQ(v, -7.0f);
  }
  // The 8u destination has no alignment test; the 8u source none either.
  Wyq8u s8[4 * 3] = {}, d8[3 * 2];
  EXPECT_EQ(wyqiCopySubpix_8u_C1R(s8, 4, d8, 3, {3, 2}, 0, 0), StatusOk);
  Wyq16u d16[3 * 2];
  EXPECT_EQ(wyqiCopySubpix_8u16u_C1R_Sfs(s8, 3, d16, 7, {3, 2}, 0, 0, 0), ErrStepAlign);
}

TEST(CopySubpix, RoundingModes) {
  const unsigned entry = _mm_getcsr();
  const int w = 19, h = 4;
  std::vector<Wyq16u> img((w + 1) * (h + 1));
  fillRandom(img.data(), img.size(), 2200);
  std::vector<Wyq16u> first(w * h), out(w * h);
  std::vector<Wyq8u> img8((w + 1) * (h + 1)), first8(w * h), out8(w * h);
  fillRandom(img8.data(), img8.size(), 2201);
  for (unsigned rc : {0x0000u, 0x2000u, 0x4000u, 0x6000u}) {
    _mm_setcsr((entry & ~0x6000u) | rc);
    ASSERT_EQ(wyqiCopySubpix_16u_C1R(img.data(), 2 * (w + 1), out.data(), 2 * w, {w, h}, -0.3f, 0.7f), StatusOk);
    ASSERT_EQ(wyqiCopySubpix_8u_C1R(img8.data(), w + 1, out8.data(), w, {w, h}, -1e-9f, -0.3f), StatusOk);
    const unsigned after = _mm_getcsr() & 0x6000u;
    _mm_setcsr(entry);
    EXPECT_EQ(after, rc);
    if (rc == 0) first = out, first8 = out8;
    EXPECT_EQ(out, first) << "mode " << rc;
    EXPECT_EQ(out8, first8) << "mode " << rc;
  }
}

TEST(CopySubpix, BuildsAgree) {
  const int w = 70, h = 9;
  std::vector<Wyq32f> img((w + 1) * (h + 1));
  fillUniform(img.data(), img.size(), 2300, -5.0f, 5.0f);
  std::vector<Wyq8u> img8((w + 1) * (h + 1));
  fillRandom(img8.data(), img8.size(), 2301);
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiCopySubpix_32f_C1R", w * h,
                          [&](decltype(&wyqiCopySubpix_32f_C1R) f, Wyq32f* out) {
                            return f(img.data(), 4 * (w + 1), out, 4 * w, {w, h}, 0.3f, 0.45f);
                          }));
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiCopySubpix_8u16u_C1R_Sfs", w * h,
                          [&](decltype(&wyqiCopySubpix_8u16u_C1R_Sfs) f, Wyq16u* out) {
                            return f(img8.data(), w + 1, out, 2 * w, {w, h}, 0.3f, 0.45f, -4);
                          }));
}

}  // namespace
}  // namespace wyq::test
