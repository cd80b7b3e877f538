// Perspective warp internals: the corner mapping and adjugate, the source rectangles, the stored spec
// fields, the coordinate generator, the row kernels against scalar models on the same coordinate slices
// (ties, edge taps, cubic records and weights, flushes, coordinates beyond int32, NaN and infinities), the
// walkers' run cutting and the drivers' border fallbacks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "frame/export.h"
#include "image/warp/perspective_rows.h"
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
  double buf[64];
  pp::Walk w{M, buf, 0, 10};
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
  double big[128];
  pp::Walk v{M, big, 10, 50};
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
  // Generated coordinates: one division per point, shared reciprocal.
  const double P[9] = {1, 0.5, 2, 0.25, 1, -1, 0.01, 0.02, 1};
  double g[8];
  wp::ownpi_WarpPC_64f(g, 4, 3, 0.5 * 2 + 2, 1 * 2 - 1, 0.02 * 2 + 1, 1, 0.25, 0.01);
  for (int i = 0; i < 4; ++i) {
    const double x = 3 + i, y = 2, wv = P[6] * x + P[7] * y + P[8];
    EXPECT_NEAR(g[i], (P[0] * x + P[1] * y + P[2]) / wv, 1e-14);
    EXPECT_NEAR(g[4 + i], (P[3] * x + P[4] * y + P[5]) / wv, 1e-14);
  }
}

}  // namespace

