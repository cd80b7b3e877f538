// Perspective warp internals: the corner mapping and adjugate, the source rectangles, the stored spec
// fields, the coordinate generator, the row kernels against scalar models on the same coordinate slices
// (ties, edge taps, cubic records and weights, flushes, coordinates beyond int32, NaN and infinities), the
// walkers' run cutting and the drivers' border fallbacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <type_traits>
#include <vector>

#include "frame/export.h"
#include "image/warp/perspective_rows.h"
#include "support/buffers.h"
#include "wyq/wyqimage.h"

WYQ_DECLARE_ENTRY(wyqiWarpGetRectInfinite)
WYQ_DECLARE_ENTRY(wyqiWarpPerspectiveNearestInit)
WYQ_DECLARE_ENTRY(wyqiWarpPerspectiveLinearInit)
WYQ_DECLARE_ENTRY(wyqiWarpPerspectiveCubicInit)

namespace {

namespace wp = wyq::WYQ_CODE::image::warp;
namespace pp = wp::persp;

TEST(WarpPerspectiveGeometry, MatricesAndCorners) {
  // The rectangle (0, 0, 10, 10) onto the square of side 20: diag(2, 2, 1), adjugate diag(2, 2, 4).
  const double q20[4][2] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
  double F[3][3], adj[9];
  int32_t o = -1;
  wp::ownpi_GetPerspectiveTransform(0, 0, 10, 10, q20, F, &o, 1);
  const double d221[9] = {2, 0, 0, 0, 2, 0, 0, 0, 1}, d224[9] = {2, 0, 0, 0, 2, 0, 0, 0, 4};
  for (int i = 0; i < 9; ++i) EXPECT_EQ((&F[0][0])[i], d221[i]) << i;
  EXPECT_EQ(o, 1);
  wp::ownpi_GetPerspectiveTransformInverse(&F[0][0], adj);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(adj[i], d224[i]) << i;
  // Orientation of the two listings of the unit square; quadA = quadB gives a multiple of the identity.
  const double sq[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, sq2[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  wp::ownpi_GetPerspectiveTransform(0, 0, 1, 1, sq, F, &o, 0);
  EXPECT_EQ(o, 1);
  for (int i = 0; i < 9; ++i) EXPECT_EQ((&F[0][0])[i], i % 4 == 0 ? 1.0 : 0.0);
  wp::ownpi_GetPerspectiveTransform(0, 0, 1, 1, sq2, F, &o, 1);
  EXPECT_EQ(o, 0);
  const double qa[4][2] = {{1, 2}, {9, 1}, {11, 8}, {0, 7}};
  wp::ownpi_GetPerspectiveTransformQ(qa, qa, F, &o);
  for (int i = 0; i < 9; ++i)
    EXPECT_NEAR((&F[0][0])[i], i % 4 == 0 ? F[0][0] : 0.0, 1e-12 * std::fabs(F[0][0])) << i;
  // adj m = det m I, and the built matrix sends the rectangle's corners onto the quadrangle.
  wp::ownpi_GetPerspectiveTransform(2, 3, 12, 9, qa, F, &o, 1);
  wp::ownpi_GetPerspectiveTransformInverse(&F[0][0], adj);
  const double* m = &F[0][0];
  const long double det = (long double)m[0] * (m[4] * m[8] - m[5] * m[7]) - (long double)m[1] * (m[3] * m[8] - m[5] * m[6]) +
                          (long double)m[2] * (m[3] * m[7] - m[4] * m[6]);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      long double s = 0;
      for (int k = 0; k < 3; ++k) s += (long double)adj[3 * r + k] * m[3 * k + c];
      EXPECT_NEAR(double(s), r == c ? double(det) : 0.0, 1e-12 * std::fabs(double(det))) << r << c;
    }
  double q[4][2];
  wp::ownpi_WarpPerspectiveRectFP(m, 2, 3, 12, 9, q);
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 2; ++k) EXPECT_NEAR(q[i][k], qa[i][k], 1e-12 * 12) << i << k;
  // The identity returns the corners in their order; a corner on the horizon is not finite, unreported.
  const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, hz[9] = {1, 0, 0, 0, 1, 0, -1, 0, 1};
  wp::ownpi_WarpPerspectiveRectFP(id, 1, 2, 3, 4, q);
  const double want[4][2] = {{1, 2}, {3, 2}, {3, 4}, {1, 4}};
  EXPECT_EQ(std::memcmp(q, want, sizeof q), 0);
  wp::ownpi_WarpPerspectiveRectFP(hz, 1, 2, 3, 4, q);
  EXPECT_FALSE(std::isfinite(q[0][0]));
}

TEST(WarpPerspectiveGeometry, SourceRectsAndCrossover) {
  struct Case {
    uint32_t border;
    int infinite, interp;
    double inner[4], outer[4];
    int want;
  } cases[] = {
      {6, 1, WarpNearest, {0, 0, 9, 7}, {-0.5, -0.5, 9.5, 7.5}, 1},
      {6, 1, WarpLinear, {0, 0, 9, 7}, {-1, -1, 10, 8}, 1},
      {6, 1, WarpCubic, {1, 1, 8, 6}, {-2, -2, 11, 9}, 1},
      {7, 1, WarpCubic, {1, 1, 8, 6}, {0, 0, 9, 7}, 1},
      {0xF7, 1, WarpCubic, {0, 0, 9, 7}, {0, 0, 9, 7}, 1},
      {0x57, 1, WarpCubic, {0, 0, 8, 6}, {0, 0, 9, 7}, 1},  // top and left readable: those sides stay
      {7, 1, WarpLinear, {0, 0, 9, 7}, {0, 0, 9, 7}, 0},
      {1, 1, WarpCubic, {1, 1, 8, 6}, {0, 0, 9, 7}, 0},
  };
  for (const Case& k : cases) {
    double in[4], out[4];
    int32_t want = -1;
    wp::ownpi_GetSourceRects(10, 8, 0, 0, 9, 7, k.border, k.infinite, k.interp, in, out, &want);
    EXPECT_EQ(want, k.want) << k.border << " " << k.interp;
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(in[i] == k.inner[i] && out[i] == k.outer[i]) << k.border << " " << i;
  }
  // A ROI well inside: the cubic inner rectangle is the outer one.
  double in[4], out[4];
  wp::ownpi_GetSourceRects(20, 20, 5, 5, 10, 10, 6, 0, WarpCubic, in, out, nullptr);
  EXPECT_TRUE(in[0] == 5 && in[2] == 10 && out[0] == 5);
  // The horizon x = 8.5 between the last two of ten columns is caught (the whole rectangle is tested).
  const double m[9] = {1, 0, 0, 0, 1, 0, -1, 0, 8.5}, m2[9] = {1, 0, 0, 0, 1, 0, -1, 0, 9.5};
  EXPECT_EQ(wp::ownpi_CheckInfinityCrossover(0, 0, 9, 9, m), 1);
  EXPECT_EQ(wp::ownpi_CheckInfinityCrossover(0, 0, 9, 9, m2), 0);
}

// On ia32 the record has the documented byte layout; x86-64 keeps the field order with 8-byte pointers.
TEST(WarpPerspectiveSpec, Layout) {
  if (sizeof(void*) != 4) GTEST_SKIP() << "natural x86-64 layout";
  EXPECT_EQ(offsetof(PerspectiveSpec, dstToSrc), 52u);
  EXPECT_EQ(offsetof(PerspectiveSpec, outerRowFirst), 124u);
  EXPECT_EQ(offsetof(PerspectiveSpec, cubicB), 144u);
  EXPECT_EQ(offsetof(PerspectiveSpec, border), 160u);
  EXPECT_EQ(offsetof(PerspectiveSpec, numChannels), 196u);
  EXPECT_EQ(offsetof(PerspectiveSpec, outerSpans), 200u);
  EXPECT_EQ(offsetof(PerspectiveSpec, innerSpans), 204u);
  EXPECT_EQ(offsetof(PerspectiveSpec, initStatus), 208u);
  EXPECT_EQ(offsetof(PerspectiveSpec, finiteSrcRoi), 216u);
}

struct Block {
  std::vector<uint8_t> mem = std::vector<uint8_t>(8192);
  WarpSpec* p() { return reinterpret_cast<WarpSpec*>(mem.data()); }
  const PerspectiveSpec* s() { return wp::perspectiveIn(mem.data()); }
};

// Stored fields for a table of requests: the border in force, the value only for a stored kind 6, the
// cropped ROI, the tables' rows and places.
TEST(WarpPerspectiveSpec, StoredFields) {
  const double c[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, v[3] = {4, 5, 6};
  const Rect2D inf = WYQ_FN(wyqiWarpGetRectInfinite)();
  struct Case {
    int interp, word;
    Rect2D roi;
    int dir;
    int border, finite, outer;
    StatusCode st;
  } cases[] = {
      {WarpNearest, 0x26, {1, 1, 4, 4}, 0, 0x27, 1, 0, StatusOk},
      {WarpLinear, 6, {2, 2, 20, 3}, 1, 7, 1, 0, WarnCropped},
      {WarpCubic, 6, {1, 1, 4, 4}, 0, 6, 1, 1, StatusOk},
      {WarpCubic, 0x31, {1, 1, 4, 4}, 0, 0x37, 1, 1, StatusOk},
      {WarpLinear, 6, inf, 0, 6, 0, 1, StatusOk},
      {WarpNearest, 1, inf, 1, 1, 0, 0, StatusOk},
      {WarpCubic, 0xF0, inf, 0, 0xF0, 0, 0, StatusOk},
  };
  for (const Case& k : cases) {
    Block b;
    uint8_t ib[64];
    StatusCode st;
    if (k.interp == WarpCubic)
      st = WYQ_FN(wyqiWarpPerspectiveCubicInit)({8, 8}, k.roi, {10, 10}, Elem16s, c, k.dir, 3, 0.25, 0.75, k.word, v, 0, b.p(), ib);
    else
      st = (k.interp == WarpNearest ? WYQ_FN(wyqiWarpPerspectiveNearestInit) : WYQ_FN(wyqiWarpPerspectiveLinearInit))(
          {8, 8}, k.roi, {10, 10}, Elem16s, c, k.dir, 3, k.word, v, 0, b.p());
    ASSERT_EQ(st, k.st) << k.word;
    const PerspectiveSpec* s = b.s();
    EXPECT_EQ(s->specTag, 0);
    EXPECT_EQ(s->border, k.border);
    EXPECT_EQ(s->finiteSrcRoi, k.finite);
    EXPECT_TRUE(s->transformKind == 1 && s->interpolation == k.interp && s->dataType == Elem16s && s->numChannels == 3);
    EXPECT_TRUE(s->initStatus == 0 && s->nonConvex == 0 && s->direction == k.dir);
    EXPECT_EQ(s->borderValue[1], (k.border & 0xF) == 6 ? 5.0 : 0.0);
    EXPECT_EQ(s->cubicB, k.interp == WarpCubic ? 0.25 : 0.0);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(s->dstToSrc[i], i % 4 == 0 ? 1.0 : 0.0);
    EXPECT_EQ(s->innerSpans, reinterpret_cast<const WarpRowSpan*>(s + 1));
    EXPECT_EQ(s->outerSpans != nullptr, k.outer == 1);
    if (k.finite) {
      EXPECT_TRUE(s->srcRoiX == k.roi.x && s->srcRoiY == k.roi.y && s->srcRoiWidth == std::min(k.roi.width, 8 - k.roi.x) &&
                  s->srcRoiHeight == std::min(k.roi.height, 8 - k.roi.y));
      // The identity: inner rows are the ROI's rows, each span its columns.
      if (k.interp != WarpCubic) {
        EXPECT_EQ(s->innerRowFirst, k.roi.y);
      }
    } else {
      EXPECT_TRUE(s->srcRoiX == 0 && s->srcRoiWidth == 8 && s->srcRoiHeight == 8);
    }
  }
  // The narrowed inner band of a cubic transparent spec still lies in the outer band.
  Block b;
  uint8_t ib[64];
  const double t[3][3] = {{0.8, 0.1, -2}, {-0.05, 0.7, -1.5}, {0.004, 0.006, 1}};
  ASSERT_EQ(WYQ_FN(wyqiWarpPerspectiveCubicInit)({23, 17}, inf, {31, 27}, Elem8u, t, 1, 1, 0, 0.5, 7, nullptr, 0, b.p(), ib),
            StatusOk);
  const PerspectiveSpec* s = b.s();
  EXPECT_TRUE(s->outerRowFirst <= s->innerRowFirst && s->innerRowLast <= s->outerRowLast);
  EXPECT_GE(s->innerSpans, reinterpret_cast<const WarpRowSpan*>(s + 1));
}

// ---- kernels against scalar models ----

double modelNearest(double v) { return std::floor(v + 0.5); }

TEST(WarpPerspectiveKernels, NearestTiesEdgesAndFarPoints) {
  // A 4 x 3 source, 8u C1, values 10 * row + column.
  Wyq8u src[12];
  for (int i = 0; i < 12; ++i) src[i] = Wyq8u(10 * (i / 4) + i % 4);
  const double big = 1e12, inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  struct P {
    double x, y;
    int mem, repl, cnst;  // expected values; -1 border
  } pts[] = {
      {2.5, 1, 13, 13, 13},      {-0.5, 1, 10, 10, 10},     {3.5, 1, -2, 13, -1},     {1.49, 0.5, 11, 11, 11},
      {-1, 0, -2, 0, -1},        {-10.25, 3, -2, 20, -1},   {big, 1, -2, 13, -1},     {1, big, -2, 21, -1},
      {-big, 1, -2, 10, -1},     {nan, 1, -2, 10, -1},      {inf, 2, -2, 20, -1},     {1, -inf, -2, 1, -1},
  };
  const Wyq8u border = 99;
  for (const P& p : pts) {
    Wyq8u d[3] = {0, 0, 0};
    pp::rowNN<Wyq8u, 1, pp::kRepl>(src, 4, d, 1, &p.x, &p.y, 3, 2, nullptr);
    pp::rowNN<Wyq8u, 1, pp::kConst>(src, 4, d + 1, 1, &p.x, &p.y, 3, 2, &border);
    EXPECT_EQ(d[0], p.repl) << p.x << "," << p.y;
    EXPECT_EQ(d[1], p.cnst < 0 ? 99 : p.cnst) << p.x << "," << p.y;
    if (p.mem >= 0) {
      pp::rowNN<Wyq8u, 1, pp::kMem>(src, 4, d + 2, 1, &p.x, &p.y, 3, 2, nullptr);
      EXPECT_EQ(d[2], p.mem);
    }
  }
  // The pick agrees with round-half-up everywhere in a sweep, whatever the mode.
  std::mt19937 rng(5);
  for (int mode : {0, 1, 2, 3}) {
    const unsigned saved = _mm_getcsr();
    _mm_setcsr((saved & ~0x6000u) | (unsigned(mode) << 13));
    for (int i = 0; i < 2000; ++i) {
      const double v = (double(rng() % 20000) - 10000) / 64.0 + (i % 3 ? 1e-9 * (rng() % 7) : 0);
      const int32_t got = pp::pickNearest(v), fl = pp::pickFloor(v);
      _mm_setcsr(saved);
      ASSERT_EQ(got, modelNearest(v)) << v << " mode " << mode;
      ASSERT_EQ(fl, std::floor(v)) << v << " mode " << mode;
      _mm_setcsr((saved & ~0x6000u) | (unsigned(mode) << 13));
    }
    _mm_setcsr(saved);
  }
  EXPECT_EQ(pp::pickFloor(-0x1p-55), 0);
  EXPECT_EQ(pp::pickFloor(-0x1p-52), -1);
  EXPECT_EQ(pp::pickNearest(2.7), 3);
  EXPECT_EQ(pp::pickFloor(7.3), 7);
}

// A 32f NaN source element arrives unchanged through the nearest copy, payload included.
TEST(WarpPerspectiveKernels, NearestMovesBits) {
  const uint32_t payload = 0x7FA12345;
  float src[4];
  for (float& f : src) std::memcpy(&f, &payload, 4);
  float d[4];
  const double xs[4] = {0, 1, 1, 0}, ys[4] = {0, 0, 1, 1};
  pp::rowNN<float, 1, pp::kMem>(src, 8, d, 4, xs, ys, 1, 1, nullptr);
  for (float f : d) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    EXPECT_EQ(u, payload);
  }
}

TEST(WarpPerspectiveKernels, LinearWorkedValues) {
  // 8u 4 x 3 (C3: channel c = base + 50 c), border (100, 150, 200).
  Wyq8u src[36];
  for (int i = 0; i < 12; ++i)
    for (int c = 0; c < 3; ++c) src[3 * i + c] = Wyq8u(10 * (i / 4) + 2 * (i % 4) + 50 * c);
  const Wyq8u border[3] = {100, 150, 200};
  auto px = [&](int x, int y, int c) { return double(src[3 * (4 * y + x) + c]); };
  struct P {
    int kernel;
    double x, y;
    double want0;  // channel 0
  } pts[] = {
      {pp::kConst, -1, 1, 100},                               // whole point left of the source: the border
      {pp::kConst, -0.25, 1, 0.25 * 100 + 0.75 * px(0, 1, 0)},
      {pp::kConst, 3, 1, px(3, 1, 0)},                        // last column: taps beyond weigh 0
      {pp::kConst, 4, 1, 100},
      {pp::kConst, 1, 3, 100},
      {pp::kMem, 3, 2, px(3, 2, 0)},                          // reached through fraction 1
      {pp::kMem, 3.5, 1, px(3, 1, 0) + 0.5 * (px(3, 1, 0) - px(2, 1, 0))},
      {pp::kRepl, -10.25, 2, px(0, 2, 0)},
      {pp::kRepl, 3 + 7.5, 2 + 2.5, px(3, 2, 0)},
      {pp::kRepl, 1e12, 1, px(3, 1, 0)},                      // far right: the last column, not column 0
      {pp::kRepl, 1.5, 1e15, 0.5 * (px(1, 2, 0) + px(2, 2, 0))},
  };
  for (const P& p : pts) {
    Wyq8u d[3];
    if (p.kernel == pp::kConst) pp::rowL<Wyq8u, 3, pp::kConst>(src, 12, d, 1, &p.x, &p.y, 3, 2, border);
    else if (p.kernel == pp::kMem) pp::rowL<Wyq8u, 3, pp::kMem>(src, 12, d, 1, &p.x, &p.y, 3, 2, nullptr);
    else pp::rowL<Wyq8u, 3, pp::kRepl>(src, 12, d, 1, &p.x, &p.y, 3, 2, nullptr);
    EXPECT_NEAR(d[0], std::nearbyint(p.want0), 0.5) << p.kernel << " " << p.x << "," << p.y;
  }
  // Each channel takes its own border element.
  const double x = -1, y = 1;
  Wyq8u d[3];
  pp::rowL<Wyq8u, 3, pp::kConst>(src, 12, d, 1, &x, &y, 3, 2, border);
  EXPECT_TRUE(d[0] == 100 && d[1] == 150 && d[2] == 200);
  // Stores: ties to even, saturation.
  EXPECT_EQ(pp::storeOf<Wyq8u>(2.5f), 2);
  EXPECT_EQ(pp::storeOf<Wyq8u>(3.5f), 4);
  EXPECT_EQ(pp::storeOf<Wyq16u>(65535.6f), 65535);
  EXPECT_EQ(pp::storeOf<Wyq16s>(-32770.0f), -32768);
  EXPECT_EQ(pp::storeOf<Wyq8u>(3e9f), 255);
  // n <= 0 reads and writes nothing.
  Wyq8u keep = 7;
  pp::rowL<Wyq8u, 1, pp::kConst>(nullptr, 0, &keep, 0, nullptr, nullptr, 3, 2, nullptr);
  pp::rowC<Wyq8u, 1, pp::kRepl>(nullptr, 0, &keep, -3, nullptr, nullptr, 0, 3, 0, 2, pp::CubicCoefs{}, nullptr);
  EXPECT_EQ(keep, 7);
}

// Runs of 1 to three groups and one, each from every lane of the coordinate tables xp, yp: body(n, o, xs,
// ys, d, want) with the coordinates and a destination of n C-element pixels flush against the guard on side,
// and a zeroed buffer for the reference.
template <class T, int C, class Body>
void everyRun(wyq::test::Guard side, const std::vector<double>& xp, const std::vector<double>& yp, Body body) {
  constexpr int N = pp::kLanes;
  wyq::test::GuardedArena xa(8 * (3 * N + 1)), ya(8 * (3 * N + 1)), da(sizeof(T) * C * (3 * N + 1));
  for (int n = 1; n <= 3 * N + 1; ++n)
    for (int o = 0; o < N; ++o) {
      const double* xs = xa.place(xp.data() + o, n, side);
      const double* ys = ya.place(yp.data() + o, n, side);
      T* d = da.room<T>(size_t(n) * C, side);
      std::vector<T> want(size_t(n) * C);
      body(n, o, xs, ys, d, want);
    }
}

// The rows in lanes (nearest of every element type, linear 8u) against the point loops, bit for bit: every
// layout and tap kind; runs of 1 to three groups and one, started at every lane of a coordinate table that
// mixes inside points, edges, exact integers and halves, tiny negatives, points beyond the int32 range,
// infinities and NaN; sources the lanes refuse (too narrow, one row) and take; source, coordinates and
// destination flush against a no-access page at either end; every rounding mode (the linear fractions and
// stores round in it). Source elements are random bit patterns, NaNs with payloads among the floats.
template <class T, int C, int K, int I>
void lanesCase(int w, int h, std::mt19937& rng) {
  using wyq::test::Guard;
  constexpr int N = pp::kLanes;
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  auto pool = [&](int limit) {
    const double anywhere[] = {-0.0, -0x1p-55, -0x1p-54, -0x1.0000000000001p-54, -0x1p-53, -4.9e-324, -1,
                               -1 - 0x1p-52, -0.5, limit + 1.0, limit + 0.25, limit + 0.5, limit - 0x1p-40,
                               2147483647.25, 2147483647.5, 2147483648.0, -2147483648.0, -2147483648.5,
                               -2147483648.75, -2147483649.5, 1e12, -1e12, 1.7976931348623157e308, inf, -inf, nan};
    const double inside[] = {0, -0.0, -0x1p-55, double(limit), limit - 0.5, limit - 1.0, 1, 0.5, 0.4999999999};
    constexpr int kAnywhere = sizeof anywhere / sizeof anywhere[0], kInside = sizeof inside / sizeof inside[0];
    std::uniform_real_distribution<double> any(-3, limit + 3), in(-0.4, limit + 0.4);
    std::vector<double> v;
    for (int i = 0; i < 4 * N + 2; ++i) {
      // The linear in-memory kernel reads a pick's right and lower neighbours: its points stay inside.
      const bool stayIn = K == pp::kMem && I == pp::kLinear;
      double x = stayIn ? in(rng) : any(rng);
      if (i % 5 == 1) x = std::floor(x);
      if (i % 7 == 2) x = std::round(x * 2) / 2;
      if (i % 3 == 0) x = stayIn ? inside[rng() % kInside] : anywhere[rng() % kAnywhere];
      // Its pick is clamped as well, so now and then it takes any coordinate too.
      if (stayIn && i % 11 == 4) x = anywhere[rng() % kAnywhere];
      v.push_back(x);
    }
    return v;
  };
  const std::vector<double> xp = pool(w - 1), yp = pool(h - 1);
  T border[4];
  for (T& b : border) {
    const uint32_t bits = rng();
    std::memcpy(&b, &bits, sizeof b);
    if (std::is_floating_point_v<T> && I == pp::kLinear) b = T(int(rng() % 2001) - 1000) / 8;
  }
  for (Guard side : {Guard::After, Guard::Before}) {
    wyq::test::GuardedImage<T> src(w * C, h, (w * C + (side == Guard::After ? 3 : 0)) * sizeof(T), side);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w * C; ++x) {
        const uint32_t bits = x % 5 == 0 && sizeof(T) == 4 ? 0x7FC00000u | (rng() & 0xFFFF) : rng();
        std::memcpy(src.row(y) + x, &bits, sizeof(T));
        // Blends of two NaNs may keep either payload: the linear float rows take finite samples.
        if (std::is_floating_point_v<T> && I == pp::kLinear) src.row(y)[x] = T(int(rng() % 20001) - 10000) / 64;
      }
    everyRun<T, C>(side, xp, yp, [&](int n, int o, const double* xs, const double* ys, T* d, std::vector<T>& want) {
        for (int mode = 0; mode < 4; ++mode) {
          wyq::test::guardNote("%s %zu-byte C%d kind %d %dx%d n %d from %d", I == pp::kLinear ? "linear" : "nearest",
                               sizeof(T), C, K, w, h, n, o);
          const unsigned saved = _mm_getcsr();
          _mm_setcsr((saved & ~0x6000u) | (unsigned(mode) << 13));
          if constexpr (I == pp::kLinear) {
            pp::rowL<T, C, K>(src.data(), src.step(), d, n, xs, ys, w - 1, h - 1, border);
            pp::rowLPoints<T, C, K>(src.data(), src.step(), want.data(), n, xs, ys, w - 1, h - 1, border);
          } else {
            pp::rowNN<T, C, K>(src.data(), src.step(), d, n, xs, ys, w - 1, h - 1, border);
            pp::rowNNPoints<T, C, K>(src.data(), src.step(), want.data(), n, xs, ys, w - 1, h - 1, border);
          }
          _mm_setcsr(saved);
          for (int i = 0; i < n * C; ++i)
            ASSERT_EQ(std::memcmp(&d[i], &want[i], sizeof(T)), 0)
                << (I == pp::kLinear ? "linear " : "nearest ") << sizeof(T) << "-byte C" << C << " kind " << K << " "
                << w << "x" << h << " n " << n << " from " << o << " mode " << mode << " point " << i / C << " at ("
                << xs[i / C] << ", " << ys[i / C] << ")";
        }
    });
  }
}

template <class T, int C, int I>
void everyTapKind(int w, int h, std::mt19937& rng) {
  lanesCase<T, C, pp::kMem, I>(w, h, rng);
  lanesCase<T, C, pp::kRepl, I>(w, h, rng);
  lanesCase<T, C, pp::kConst, I>(w, h, rng);
}

// The in-memory cubic rows in lanes against the point loop, bit for bit: one-channel 8u, 16u, 16s and 32f
// and three- and four-channel 8u; bounds of the image alone and with readable neighbours on some sides (the source
// then has a margin of one pixel, all of it flush against a no-access page at either end); any coordinate
// (the kernel clamps its pick); every rounding mode with and without flush-to-zero; three kernels.
template <class T, int C>
void cubicLanesCase(int w, int h, std::mt19937& rng) {
  using wyq::test::Guard;
  constexpr int N = pp::kLanes;
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  std::uniform_real_distribution<double> any(-4, std::max(w, h) + 4);
  // Points whose first taps sit on the bounds' first and last columns and rows, then anywhere.
  std::vector<double> xp = {1.5, 1.0, 0.5, w - 2.5, w - 1.0, 1.99, -0.5, w + 0.5, 0.25},
                      yp = {0.5, 0.0, 1.5, h - 1.5, h - 1.0, 0.99, -0.5, h + 0.5, 1.25};
  const double odd[] = {-0.0, -0x1p-55, 0.5, 1e-9, -1e-7, 2147483648.0, -2147483649.5, 1e12, inf, -inf, nan};
  for (int i = 0; i < 4 * N + 2; ++i) {
    xp.push_back(i % 4 == 0 ? odd[rng() % 11] : i % 5 == 1 ? std::floor(any(rng)) : any(rng));
    yp.push_back(i % 6 == 0 ? odd[rng() % 11] : any(rng));
  }
  const pp::CubicCoefs kernels[] = {pp::cubicCoefs(0, 0.75), pp::cubicCoefs(1, 0), pp::cubicCoefs(1.0 / 3, 1.0 / 3)};
  struct Bounds {
    int lx, hx, ly, hy;
  } bounds[] = {{0, w - 1, 0, h - 1}, {-1, w, -1, h}, {-1, w - 1, 0, h}};
  for (Guard side : {Guard::After, Guard::Before}) {
    const int W = (w + 2) * C;
    wyq::test::GuardedImage<T> img(W, h + 2, W * sizeof(T), side);
    for (int y = 0; y < h + 2; ++y)
      for (int x = 0; x < W; ++x) {
        const uint32_t bits = rng();
        std::memcpy(img.row(y) + x, &bits, sizeof(T));
        if (std::is_floating_point_v<T>) img.row(y)[x] = T(int(rng() % 20001) - 10000) / 64;
      }
    const T* src = img.row(1) + C;
    everyRun<T, C>(side, xp, yp, [&](int n, int o, const double* xs, const double* ys, T* d, std::vector<T>& want) {
        for (const Bounds& b : bounds)
          for (int mode = 0; mode < 8; ++mode) {
            const pp::CubicCoefs& cf = kernels[(n + o + mode) % 3];
            wyq::test::guardNote("cubic %zu-byte C%d %dx%d n %d from %d", sizeof(T), C, w, h, n, o);
            const unsigned saved = _mm_getcsr();
            _mm_setcsr((saved & ~0xE040u) | (unsigned(mode & 3) << 13) | (mode & 4 ? 0x8040u : 0u));
            pp::rowC<T, C, pp::kMem>(src, img.step(), d, n, xs, ys, b.lx, b.hx, b.ly, b.hy, cf, nullptr);
            pp::rowCPoints<T, C, pp::kMem>(src, img.step(), want.data(), n, xs, ys, b.lx, b.hx, b.ly, b.hy, cf, nullptr);
            _mm_setcsr(saved);
            for (int i = 0; i < n * C; ++i)
              ASSERT_EQ(std::memcmp(&d[i], &want[i], sizeof(T)), 0)
                  << "cubic " << sizeof(T) << "-byte C" << C << " " << w << "x" << h << " bounds " << b.lx << ".." << b.hx
                  << " n " << n << " from " << o << " mode " << mode << " point " << i / C << " at (" << xs[i / C]
                  << ", " << ys[i / C] << ")";
          }
    });
  }
}

TEST(WarpPerspectiveKernels, LanesMatchThePointLoops) {
  std::mt19937 rng(140);
  struct Shape {
    int w, h;
  };
  // Linear one channel: 4 columns go to the point loop, 5 are the narrowest the lanes take; others from 2.
  const Shape one[] = {{4, 3}, {5, 2}, {9, 7}, {40, 5}}, more[] = {{2, 2}, {3, 5}, {17, 4}};
  for (const Shape& s : one) everyTapKind<Wyq8u, 1, pp::kLinear>(s.w, s.h, rng);
  for (const Shape& s : more) {
    everyTapKind<Wyq8u, 3, pp::kLinear>(s.w, s.h, rng);
    everyTapKind<Wyq8u, 4, pp::kLinear>(s.w, s.h, rng);
    everyTapKind<Wyq16u, 1, pp::kLinear>(s.w, s.h, rng);
    everyTapKind<Wyq16s, 1, pp::kLinear>(s.w, s.h, rng);
    everyTapKind<float, 1, pp::kLinear>(s.w, s.h, rng);
    everyTapKind<float, 3, pp::kLinear>(s.w, s.h, rng);
    everyTapKind<float, 4, pp::kLinear>(s.w, s.h, rng);
  }
  // Layouts the linear lanes leave to the point loop.
  everyTapKind<Wyq16u, 3, pp::kLinear>(5, 4, rng);
  // Nearest: one pixel wide and high, and wider.
  for (const Shape& s : {Shape{1, 1}, Shape{2, 3}, Shape{13, 6}}) {
    everyTapKind<Wyq8u, 1, pp::kNearest>(s.w, s.h, rng);
    everyTapKind<Wyq8u, 3, pp::kNearest>(s.w, s.h, rng);
    everyTapKind<Wyq8u, 4, pp::kNearest>(s.w, s.h, rng);
    everyTapKind<Wyq16u, 1, pp::kNearest>(s.w, s.h, rng);
    everyTapKind<Wyq16s, 4, pp::kNearest>(s.w, s.h, rng);
    everyTapKind<float, 1, pp::kNearest>(s.w, s.h, rng);
    everyTapKind<float, 3, pp::kNearest>(s.w, s.h, rng);
  }
  // Cubic: sources of three columns or rows go to the point loop when the bounds are the image's (three
  // 8u channels: up to six columns).
  for (const Shape& s : {Shape{3, 5}, Shape{4, 4}, Shape{6, 4}, Shape{7, 3}, Shape{11, 6}}) {
    cubicLanesCase<Wyq8u, 1>(s.w, s.h, rng);
    cubicLanesCase<Wyq8u, 3>(s.w, s.h, rng);
    cubicLanesCase<Wyq8u, 4>(s.w, s.h, rng);
    cubicLanesCase<Wyq16u, 1>(s.w, s.h, rng);
    cubicLanesCase<Wyq16s, 1>(s.w, s.h, rng);
    cubicLanesCase<float, 1>(s.w, s.h, rng);
    cubicLanesCase<float, 3>(s.w, s.h, rng);
    cubicLanesCase<float, 4>(s.w, s.h, rng);
  }
  // A single source row: the linear edge kernels only (the lanes leave it to the point loop).
  lanesCase<Wyq8u, 1, pp::kRepl, pp::kLinear>(6, 1, rng);
  lanesCase<Wyq8u, 3, pp::kConst, pp::kLinear>(6, 1, rng);
}

TEST(WarpPerspectiveKernels, CubicRecordsWeightsAndFlush) {
  struct R {
    double B, C;
    float k[9];
  } recs[] = {
      {0, 0.5, {-0.5f, 1, 0.5f, 0, 1.5f, -2.5f, 1, -2, 0.5f}},
      {1, 0, {float(-1.0 / 6), 0.5f, 0.5f, float(1.0 / 6), 0.5f, -1, float(2.0 / 3), -0.5f, 0}},
      {0, 0, {0, 0, 0, 0, 2, -3, 1, -3, 0}},
  };
  for (const R& r : recs) {
    const pp::CubicCoefs c = pp::cubicCoefs(r.B, r.C);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(c.k[i], r.k[i]) << r.B << " " << r.C << " k" << i;
  }
  const pp::CubicCoefs cr = pp::cubicCoefs(0, 0.5);
  float w[4];
  pp::cubicWeights(cr, 0.5f, w);
  EXPECT_TRUE(w[0] == -0.0625f && w[1] == 0.5625f && w[2] == 0.5625f && w[3] == -0.0625f);
  pp::cubicWeights(cr, 0, w);
  EXPECT_TRUE(w[0] == 0 && w[1] == 1 && w[2] == 0 && w[3] == 0);
  pp::cubicWeights(cr, 1e-17f, w);
  EXPECT_TRUE(w[0] == 0 && w[1] == 1 && w[2] == 0 && w[3] == 0);
  pp::cubicWeights(cr, 1e-9f, w);
  EXPECT_TRUE(w[0] == cr.k[3] - cr.k[2] * 1e-9f && w[1] == cr.k[6] && w[3] == 0);
  pp::cubicWeights(cr, -0.5f, w);
  EXPECT_TRUE(w[0] == 0.5625f && w[1] == 0.1875f && w[2] == 0.4375f && w[3] == -0.1875f);
  pp::cubicWeights(cr, std::nanf(""), w);  // a NaN fraction is flushed to 0
  EXPECT_TRUE(w[1] == 1 && w[0] == 0);

  // 8u rows on a whole y, x = 1.5 (Catmull-Rom): 25; exact halves to even; overshoot saturates.
  struct Row {
    Wyq8u v[4];
    int want;
  } rows[] = {{{10, 20, 30, 40}, 25}, {{5, 3, 2, 0}, 2}, {{7, 4, 3, 0}, 4}, {{0, 0, 255, 255}, 128},
              {{0, 255, 255, 0}, 255}, {{255, 0, 0, 255}, 0}};
  for (const Row& r : rows) {
    Wyq8u src[16];
    for (int y = 0; y < 4; ++y) std::memcpy(src + 4 * y, r.v, 4);
    const double x = 1.5, y = 1;
    Wyq8u d = 77;
    pp::rowC<Wyq8u, 1, pp::kMem>(src, 4, &d, 1, &x, &y, 0, 3, 0, 3, cr, nullptr);
    EXPECT_EQ(d, r.want) << int(r.v[0]) << "," << int(r.v[1]);
    Wyq8u e = 77;
    pp::rowC<Wyq8u, 1, pp::kRepl>(src, 4, &e, 1, &x, &y, 0, 3, 0, 3, cr, nullptr);
    EXPECT_EQ(e, r.want);
  }
  // Const at x = -1 with a whole y gives the border value; at xLimit with B = 1 the border weighs 1/6.
  Wyq8u src[16];
  for (int i = 0; i < 16; ++i) src[i] = 60;
  const Wyq8u b0 = 0;
  const double xs[3] = {-1, 3, -0.5}, ys[3] = {1, 1, 1};
  Wyq8u d[3];
  pp::rowC<Wyq8u, 1, pp::kConst>(src, 4, d, 3, xs, ys, 0, 3, 0, 3, cr, &b0);
  EXPECT_EQ(d[0], 0);
  EXPECT_EQ(d[1], 60);
  EXPECT_EQ(d[2], 30);  // taps -2, -1 border (-0.0625, 0.5625), 0 and 1 source
  pp::rowC<Wyq8u, 1, pp::kConst>(src, 4, d + 1, 1, xs + 1, ys + 1, 0, 3, 0, 3, pp::cubicCoefs(1, 0), &b0);
  EXPECT_EQ(d[1], 50);  // 60 * (1/6 + 2/3)
  // Repl at x = -0.5 with low limit 0: 1.0625 column 0 - 0.0625 column 1.
  Wyq8u g[16];
  for (int i = 0; i < 16; ++i) g[i] = Wyq8u(i % 4 == 0 ? 100 : 20);
  pp::rowC<Wyq8u, 1, pp::kRepl>(g, 4, d, 1, xs + 2, ys + 2, 0, 3, 0, 3, cr, nullptr);
  EXPECT_EQ(d[0], 105);
  // Mem at xLow + 0.5: taps xLow .. xLow + 3, fraction -0.5; nothing outside is read.
  const double xm = 0.5, ym = 1;
  Wyq8u h[16];
  for (int i = 0; i < 16; ++i) h[i] = Wyq8u(16 * (i % 4));
  pp::rowC<Wyq8u, 1, pp::kMem>(h, 4, d, 1, &xm, &ym, 0, 3, 0, 3, cr, nullptr);
  EXPECT_EQ(d[0], 8);  // 0 * 0.5625 + 16 * 0.1875 + 32 * 0.4375 - 48 * 0.1875
  // Far, NaN and infinite coordinates stay inside the declared ranges (the source is exactly 4 x 4).
  const double fx[6] = {1e12, -1e12, std::nan(""), INFINITY, -INFINITY, 1}, fy[6] = {1, 1, 1, 1, 1, 1e300};
  std::vector<Wyq8u> exact(h, h + 16);
  Wyq8u o[6];
  pp::rowC<Wyq8u, 1, pp::kRepl>(exact.data(), 4, o, 6, fx, fy, 0, 3, 0, 3, cr, nullptr);
  EXPECT_EQ(o[0], 48);  // far right: the last column
  EXPECT_EQ(o[1], 0);
  pp::rowC<Wyq8u, 1, pp::kMem>(exact.data(), 4, o, 6, fx, fy, 0, 3, 0, 3, cr, nullptr);
  pp::rowC<Wyq8u, 1, pp::kConst>(exact.data(), 4, o, 6, fx, fy, 0, 3, 0, 3, cr, &b0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(o[i], 0) << i;
  // C4: the fourth channel is interpolated too.
  float s4[64];
  for (int i = 0; i < 64; ++i) s4[i] = float(i % 4 == 3 ? (i / 4) % 4 * 10 : 1);
  float o4[4];
  const double x15 = 1.5, y1 = 1;
  pp::rowC<float, 4, pp::kMem>(s4, 64, o4, 1, &x15, &y1, 0, 3, 0, 3, cr, nullptr);
  EXPECT_EQ(o4[3], 15.0f);
}

// A cubic driver given a border kind outside its table writes nothing and reports ErrBorder, as the
// nearest and linear drivers do; the walkers' status passes through.
TEST(WarpPerspectiveDrivers, BorderOutsideTheTable) {
  const double id[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Block b;
  uint8_t ib[64];
  ASSERT_EQ(WYQ_FN(wyqiWarpPerspectiveCubicInit)({8, 8}, WYQ_FN(wyqiWarpGetRectInfinite)(), {8, 8}, Elem8u, id, 0, 1, 0, 0.5, 7, nullptr,
                                         0, b.p(), ib),
            StatusOk);
  PerspectiveSpec* s = wp::perspectiveIn(b.mem.data());
  Wyq8u src[64], dst[64];
  for (int i = 0; i < 64; ++i) src[i] = Wyq8u(i);
  double buf[16];
  std::memset(dst, 9, 64);
  EXPECT_EQ((pp::driver<Wyq8u, 1, pp::kCubic>(src, 8, dst, 8, 0, 0, 8, 8, s, src, buf)), StatusOk);
  EXPECT_EQ(dst[18], 18);
  s->border = 2;
  std::memset(dst, 9, 64);
  for (int interp : {pp::kNearest, pp::kLinear, pp::kCubic}) {
    const StatusCode st = interp == pp::kNearest  ? pp::driver<Wyq8u, 1, pp::kNearest>(src, 8, dst, 8, 0, 0, 8, 8, s, src, buf)
                          : interp == pp::kLinear ? pp::driver<Wyq8u, 1, pp::kLinear>(src, 8, dst, 8, 0, 0, 8, 8, s, src, buf)
                                                  : pp::driver<Wyq8u, 1, pp::kCubic>(src, 8, dst, 8, 0, 0, 8, 8, s, src, buf);
    EXPECT_EQ(st, ErrBorder) << interp;
  }
  for (Wyq8u d : dst) ASSERT_EQ(d, 9);
}

// The banded walker's worked row: tile columns 0..10, outer {3, 12}, inner {5, 9}: edge 3..4 (slice 0),
// inside 5..9 (slice 2), edge 10 (slice 7); the coordinates of one generated run.
TEST(WarpPerspectiveWalkers, BandedRunCutting) {
  const double M[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  pp::Walk w{M, 0, 10};
  const WarpRowSpan outer = {3, 12}, inner = {5, 9};
  struct Call {
    char kind;
    int first, n;
    double x0;
  };
  std::vector<Call> calls;
  Wyq8u row[16];
  auto edge = [&](Wyq8u* d, int32_t n, const double* xs, const double*) { calls.push_back({'e', int(d - row), n, n > 0 ? xs[0] : -1}); };
  auto in = [&](Wyq8u* d, int32_t n, const double* xs, const double*) { calls.push_back({'i', int(d - row), n, n > 0 ? xs[0] : -1}); };
  pp::walkBanded<Wyq8u, 1>(w, row, 16, 4, 4, &outer, 4, 4, &inner, edge, in);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_TRUE(calls[0].kind == 'e' && calls[0].first == 3 && calls[0].n == 2 && calls[0].x0 == 3);
  EXPECT_TRUE(calls[1].kind == 'i' && calls[1].first == 5 && calls[1].n == 5 && calls[1].x0 == 5);
  EXPECT_TRUE(calls[2].kind == 'e' && calls[2].first == 10 && calls[2].n == 1 && calls[2].x0 == 10);
  // Tile 10..50 with outer 5..40 and inner 12..60: coordinates for 10..40, edge 10..11, inside 12..40.
  calls.clear();
  pp::Walk v{M, 10, 50};
  const WarpRowSpan o2 = {5, 40}, i2 = {12, 60};
  Wyq8u r2[64];
  auto edge2 = [&](Wyq8u* d, int32_t n, const double* xs, const double*) { calls.push_back({'e', int(d - r2), n, n > 0 ? xs[0] : -1}); };
  auto in2 = [&](Wyq8u* d, int32_t n, const double* xs, const double*) { calls.push_back({'i', int(d - r2), n, n > 0 ? xs[0] : -1}); };
  pp::walkBanded<Wyq8u, 1>(v, r2, 64, 0, 0, &o2, 0, 0, &i2, edge2, in2);
  ASSERT_GE(calls.size(), 2u);
  EXPECT_TRUE(calls[0].kind == 'e' && calls[0].first == 10 && calls[0].n == 2);
  EXPECT_TRUE(calls[1].kind == 'i' && calls[1].first == 12 && calls[1].n == 29 && calls[1].x0 == 12);
  for (size_t k = 2; k < calls.size(); ++k) EXPECT_LE(calls[k].n, 0);
  // The full-tile walker generates the whole tile width: edge 10..11, inside 12..50.
  calls.clear();
  pp::walkFull<Wyq8u, 1>(v, r2, 64, 0, 0, 0, 0, &i2, edge2, in2);
  ASSERT_GE(calls.size(), 2u);
  EXPECT_TRUE(calls[0].n == 2 && calls[1].kind == 'i' && calls[1].first == 12 && calls[1].n == 39);
}

// The walkers' coordinates (rows in lanes, runs in blocks) against one plain chain per row, bit for bit:
// the row terms start at the first row and add their steps once a row; a run's numerators and denominator
// start at its first column and add theirs once a point; one division per point. Every point of every run
// reaches exactly one kernel call, the edge or the inside one as the run's cut says; rows of every count
// modulo the lanes, empty runs and runs across several blocks.
TEST(WarpPerspectiveWalkers, CoordinatesFollowOneChainPerRow) {
  const double P[9] = {1.01, 0.37, 2.5, -0.21, 0.93, -1.25, 1e-3, -7e-4, 1.1};
  constexpr int32_t kStep = 512, colFirst = 3, colLast = 400;
  for (int32_t rows = 1; rows <= 2 * pp::kGenRows + 1; ++rows) {
    const int32_t rowFirst = 10, rowLast = rowFirst + rows - 1, innerFirst = 11, innerLast = rowLast - 1;
    std::vector<WarpRowSpan> outer(rows), inner(rows);
    for (int32_t r = 0; r < rows; ++r) {
      outer[r] = {colFirst - 5 + 37 * r % 50, colLast - 61 * r % 90};
      if (r % 4 == 3) outer[r] = {300, 200};  // empty
      inner[r] = {outer[r].xFirst + 7 + r % 3, outer[r].xLast - 129 * (r % 2)};
    }
    std::vector<Wyq8u> img(size_t(rows) * kStep);
    struct Hit {
      int kind = 0, count = 0;
      double x = 0, y = 0;
    };
    for (int full = 0; full < 2; ++full) {
      std::vector<Hit> hits(size_t(rows) * kStep);
      auto record = [&](int kind) {
        return [&, kind](Wyq8u* d, int32_t n, const double* xs, const double* ys) {
          for (int32_t k = 0; k < n; ++k) {
            Hit& h = hits[size_t(d - img.data()) + k];
            h.kind = kind, h.x = xs[k], h.y = ys[k], ++h.count;
          }
        };
      };
      pp::Walk w{P, colFirst, colLast};
      if (full)
        pp::walkFull<Wyq8u, 1>(w, img.data(), kStep, rowFirst, rowLast, innerFirst, innerLast, inner.data() + 1,
                               record(1), record(2));
      else
        pp::walkBanded<Wyq8u, 1>(w, img.data(), kStep, rowFirst, rowLast, outer.data(), innerFirst, innerLast,
                                 inner.data() + 1, record(1), record(2));
      double rx = P[1] * rowFirst + P[2], ry = P[4] * rowFirst + P[5], rw = P[7] * rowFirst + P[8];
      for (int32_t r = 0; r < rows; ++r, rx += P[1], ry += P[4], rw += P[7]) {
        const bool mid = rowFirst + r >= innerFirst && rowFirst + r <= innerLast;
        const WarpRowSpan o = full ? WarpRowSpan{colFirst, colLast} : outer[r];
        const int32_t A = std::max(o.xFirst, colFirst), W = std::min(o.xLast, colLast);
        const WarpRowSpan in = inner[r];
        double xn = P[0] * A + rx, yn = P[3] * A + ry, dn = P[6] * A + rw;
        for (int32_t c = 0; c < kStep; ++c) {
          const Hit& h = hits[size_t(r) * kStep + c];
          if (c < A || c > W) {
            ASSERT_EQ(h.count, 0) << rows << " rows, row " << r << " column " << c << (full ? " full" : " banded");
            continue;
          }
          const double q = 1.0 / dn, x = xn * q, y = yn * q;
          xn += P[0], yn += P[3], dn += P[6];
          const int kind = mid && c >= in.xFirst && c <= in.xLast ? 2 : 1;
          ASSERT_TRUE(h.count == 1 && h.kind == kind && h.x == x && h.y == y)
              << rows << " rows, row " << r << " column " << c << (full ? " full" : " banded") << ": " << h.count
              << " calls, kind " << h.kind << " (" << kind << "), " << h.x << " " << h.y << " (" << x << " " << y << ")";
        }
      }
    }
  }
}

}  // namespace

