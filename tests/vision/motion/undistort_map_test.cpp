// Undistortion maps against a reference of each grouping, identity maps, the model choice by the
// tangential coefficients, rows of mixed alignment, the buffer changing nothing, the checks in order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

// The tests fill these fields by position and the order matches the parameters of the library
// call, so moving a field changes every camera below without a compile error.
struct Camera {
  float fx, fy, cx, cy, k1, k2, p1, p2;
};

// Both groupings from their definitions; `radial` picks the one without tangential terms.
void reference(const Camera& c, int w, int h, bool radial, std::vector<float>& X, std::vector<float>& Y) {
  X.assign(static_cast<size_t>(w) * h, 0);
  Y.assign(X.size(), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float fxp = static_cast<float>(x), fyp = static_cast<float>(y);
      const float dx = fxp - c.cx, dy = fyp - c.cy;
      float mx, my;
      if (radial) {
        const float a = 1.0f / (c.fx * c.fx), b = 1.0f / (c.fy * c.fy);
        const float xx = (dx * dx) * a, yy = (dy * dy) * b;
        // M carries the cross term of the squared radius: with r2 = xx + yy, k2 * r2 * r2 contains
        // 2 * k2 * xx * yy, which is xx * M. D is therefore k1 * r2 + k2 * r2 * r2, summed in an
        // order whose rounding the bitwise comparison depends on.
        const float Xr = (c.k2 * xx + c.k1) * xx, Yr = (c.k2 * yy + c.k1) * yy, M = yy * (2 * c.k2);
        const float D = (xx * M) + (Xr + Yr);
        mx = dx * D + fxp;
        my = dy * D + fyp;
      } else {
        const float xn = dx * (1.0f / c.fx), yn = dy * (1.0f / c.fy), r2 = xn * xn + yn * yn;
        // F gathers the radial factor and the tangential parts that scale the offset. The
        // remaining p2 * r2 and p1 * r2 terms are in normalised units, so the next two lines
        // multiply them by fx and fy to get pixels.
        const float F = (((c.k2 * r2 + c.k1) * r2) + (2 * c.p2) * xn) + (2 * c.p1) * yn;
        mx = F * dx + ((c.fx * c.p2) * r2 + fxp);
        my = F * dy + ((c.fy * c.p1) * r2 + fyp);
      }
      X[static_cast<size_t>(y) * w + x] = mx;
      Y[static_cast<size_t>(y) * w + x] = my;
    }
}

::testing::AssertionResult check(const Camera& c, int w, int h, bool radial, bool buffer, size_t offset) {
  // The two maps get different layouts from one number: offset 1 gives 8 and 1 for X but 4 and 7
  // for Y. The third argument stays a multiple of 4 because a step that is not one is rejected
  // with ErrStepAlign.
  SentinelImage<float> xm(w, h, 4 * (1 + offset % 3), offset % 64), ym(w, h, 4 * (offset % 5), (offset * 7) % 64);
  std::vector<Wyq8u> buf(static_cast<size_t>(w) * 12 + 64);
  const StatusCode st = wyqiCreateMapCameraUndistort_32f_C1R(xm.data(), xm.step(), ym.data(), ym.step(), {w, h}, c.fx, c.fy,
                                                             c.cx, c.cy, c.k1, c.k2, c.p1, c.p2, buffer ? buf.data() : nullptr);
  if (st != StatusOk) return ::testing::AssertionFailure() << "status " << st;
  if (auto ok = xm.intact(); !ok) return ok;
  if (auto ok = ym.intact(); !ok) return ok;
  std::vector<float> X, Y;
  reference(c, w, h, radial, X, Y);
  // Values are compared as bytes, so a difference in the last bit fails, and so does 0.0 against
  // -0.0.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (std::memcmp(&xm.row(y)[x], &X[y * w + x], 4) != 0 || std::memcmp(&ym.row(y)[x], &Y[y * w + x], 4) != 0)
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << " got " << xm.row(y)[x] << "," << ym.row(y)[x]
                                             << " want " << X[y * w + x] << "," << Y[y * w + x];
  return ::testing::AssertionSuccess();
}

TEST(UndistortMap, BothModelsAgainstTheirGroupings) {
  const Camera full{510.3f, 498.7f, 33.1f, 21.9f, -0.28f, 0.11f, 0.0013f, -0.0007f};
  // p1 is negative zero on purpose: it compares equal to zero, so the radial grouping must still
  // be chosen.
  const Camera radial{510.3f, 498.7f, 33.1f, 21.9f, -0.28f, 0.11f, -0.0f, 0.0f};
  // 1e-30 is far too small to move a pixel, but it is not zero, so the tangential grouping and its
  // rounding are expected.
  const Camera tiny{510.3f, 498.7f, 33.1f, 21.9f, -0.28f, 0.11f, 1e-30f, 0.0f};
  const Camera strong{60.0f, 55.0f, 20.0f, 10.0f, 3.5f, 2.0f, 0.0f, 0.0f};  // corners far outside
  // The counter runs on through all 56 checks of the loop, giving each a different offset from 0
  // to 55. Both buffer settings are held to the same reference, which is how the buffer is shown
  // to change nothing.
  size_t off = 0;
  for (int w : {1, 3, 4, 5, 17, 64, 131})
    for (bool buffer : {false, true}) {
      EXPECT_TRUE(check(full, w, 5, false, buffer, off++));
      EXPECT_TRUE(check(radial, w, 4, true, buffer, off++));
      EXPECT_TRUE(check(tiny, w, 3, false, buffer, off++));
      EXPECT_TRUE(check(strong, w, 2, true, buffer, off++));
    }
  // A map of 2^17 values and more, aligned rows: the same values.
  EXPECT_TRUE(check(full, 512, 257, false, false, 0));
}

TEST(UndistortMap, ZeroCoefficientsGiveIdentityMaps) {
  const int w = 37, h = 9;
  std::vector<float> X(w * h), Y(w * h);
  // With all coefficients zero the correction term is zero, so each map value is exactly its own
  // coordinate whatever the focal lengths and centre are, and exact equality is fair.
  ASSERT_EQ(wyqiCreateMapCameraUndistort_32f_C1R(X.data(), 4 * w, Y.data(), 4 * w, {w, h}, 300, 280, 18.5f, 4.5f, 0, 0, 0, 0,
                                                 nullptr),
            StatusOk);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      EXPECT_EQ(X[y * w + x], static_cast<float>(x));
      EXPECT_EQ(Y[y * w + x], static_cast<float>(y));
    }
}

TEST(UndistortMap, ChecksInOrder) {
  std::vector<float> m(64, -7.0f), n(64, -7.0f);
  const float nan = std::nanf("");
  struct {
    bool nullX;
    int xs, ys;
    Size2D roi;
    float fx, fy;
    // Most rows carry a later fault too, so the expected code also proves the order. With a width
    // of 8 a row takes 32 bytes: 28 is too short and wins over the other map's misaligned 34,
    // while 34 alone is long enough but no multiple of 4.
    StatusCode want;
  } cases[] = {{true, 0, 0, {0, 0}, 0, 0, ErrNullPointer}, {false, 32, 32, {0, 2}, 0, 0, ErrSize},
               {false, 32, 32, {8, 0}, 0, 0, ErrSize},      {false, 28, 34, {8, 2}, 0, 0, ErrStep},
               {false, 32, 28, {8, 2}, 0, 0, ErrStep},      {false, 34, 32, {8, 2}, 0, 0, ErrStepAlign},
               {false, 32, 34, {8, 2}, 0, 0, ErrStepAlign}, {false, 32, 32, {8, 2}, -0.0f, 1, ErrBadArgument},
               {false, 32, 32, {8, 2}, 1, 0.0f, ErrBadArgument}};
  for (auto& c : cases) {
    EXPECT_EQ(wyqiCreateMapCameraUndistort_32f_C1R(c.nullX ? nullptr : m.data(), c.xs, n.data(), c.ys, c.roi, c.fx, c.fy, 0, 0, 0,
                                                   0, 0, 0, nullptr),
              c.want);
    // A rejected call must leave both maps untouched, so every element still holds the fill value
    // after each case.
    for (float v : m) ASSERT_EQ(v, -7.0f);
    for (float v : n) ASSERT_EQ(v, -7.0f);
  }
  EXPECT_EQ(wyqiCreateMapCameraUndistort_32f_C1R(m.data(), 32, nullptr, 32, {8, 2}, 1, 1, 0, 0, 0, 0, 0, 0, nullptr), ErrNullPointer);
  // A NaN focal length is not zero: the maps are written as computed.
  EXPECT_EQ(wyqiCreateMapCameraUndistort_32f_C1R(m.data(), 32, n.data(), 32, {8, 2}, nan, 1, 0, 0, 0, 0, 0.1f, 0, nullptr), StatusOk);
}

TEST(UndistortMap, BuildsAgree) {
  const int w = 45, h = 7;
  std::vector<float> y(w * h);
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiCreateMapCameraUndistort_32f_C1R", static_cast<size_t>(w) * h,
                          [&](decltype(&wyqiCreateMapCameraUndistort_32f_C1R) f, Wyq32f* out) {
                            // The X map goes to the buffer supplied by the helper, while the Y map
                            // goes to storage shared by the calls.
                            return f(out, 4 * w, y.data(), 4 * w, {w, h}, 410.0f, 405.0f, 22.3f, 3.1f, -0.31f, 0.09f, 0.002f,
                                     0.001f, nullptr);
                          }));
}

}  // namespace
}  // namespace wyq::test
