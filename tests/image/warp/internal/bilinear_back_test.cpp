// Backward bilinear warp driver and its point kernels: the nearest picks and the float conversion of the
// positions in every rounding mode; the clipped nearest kernel's bounds, NaN and passed-over points; the
// driver's checks in order with the destination untouched; the plain/clipped family choice of the
// documented 100 × 100 and 90 × 90 cases; whole warps of every type, layout and kind against a per-pixel
// reference (positions in long double, values from the remap's reference point models) over a guarded
// source.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "image/remap/remap_ref.h"
#include "image/warp/bilinear.h"
#include "image/warp/point_interp.h"
#include "support/buffers.h"

namespace {

namespace wp = wyq::WYQ_CODE::image::warp;
namespace sv = wyq::WYQ_CODE::simd;
namespace rf = wyq::test::remap;
using wyq::test::Guard;
using wyq::test::GuardedImage;

// FE_TONEAREST has to stay first: NearestAndCoverageIdenticalInEveryRoundingMode stores its
// baseline on that pass and compares the later modes with it.
constexpr int kModes[4] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};

// Sets a rounding mode for one scope. The member initializer reads the caller's mode before the
// constructor body changes it, and the destructor puts it back even when a failed ASSERT returns
// early from the test, so the mode cannot leak into later tests.
struct ModeGuard {
  int saved = std::fegetround();
  explicit ModeGuard(int m) { std::fesetround(m); }
  ~ModeGuard() { std::fesetround(saved); }
};

TEST(WarpBilinearPoint, NearestPickAndPositionsIgnoreTheRoundingMode) {
  const struct {
    double x;
    int32_t want;
  } picks[] = {{2.5, 2}, {3.5, 4}, {-0.5, 0}, {-0.6, -1}, {2.9, 3}, {9.0, 9}, {0.49999999999999994, 0},
               {1e6 + 0.5, 1000000}, {8.5000000001, 9}};
  std::mt19937_64 rng(7);
  std::vector<double> ds;
  // A 53-bit integer scaled to magnitudes from below 2^-10 up to 2^29, negative at odd i. Most
  // carry more bits than a float holds, so the conversion has to round.
  for (int i = 0; i < 2000; ++i) ds.push_back(std::ldexp(double(rng() >> 11), -53 + int(rng() % 40) - 10) * (i & 1 ? -1 : 1));
  ds.push_back(1.0 + 0x1p-24);             // a float tie: to even (1.0)
  ds.push_back(1.0 + 3 * 0x1p-24);         // a float tie: to even (1 + 2^-22)
  // This is 0.75 of 2^-149, so rounding to nearest gives the smallest subnormal, while truncation
  // would give zero.
  ds.push_back(0x1p-150 * 1.5);            // below the smallest subnormal
  // The expected floats must be computed before any ModeGuard exists, because the plain cast
  // follows the current mode.
  std::vector<float> want;
  for (double d : ds) want.push_back(static_cast<float>(d));  // default mode here
  for (int m : kModes) {
    ModeGuard g(m);
    for (const auto& p : picks) {
      EXPECT_EQ(sv::nearestEvenToInt32(p.x), p.want) << p.x << " mode " << m;
      // The narrowing of p.x follows mode m, so 8.5000000001 may become 8.5 or the next float up.
      // The float overload is therefore compared with the double overload on the same narrowed
      // value, not with p.want.
      EXPECT_EQ(sv::nearestEvenToInt32(static_cast<float>(p.x)), sv::nearestEvenToInt32(double(float(p.x))));
    }
    for (size_t i = 0; i < ds.size(); ++i) {
      const float f = wp::floatNearestEven(ds[i]);
      // Comparing bytes also tells a negative zero from a positive one, which == would not.
      ASSERT_EQ(std::memcmp(&f, &want[i], 4), 0) << ds[i] << " mode " << m;
    }
  }
}

// Coverage is decided on the unrounded position against inclusive bounds. x = 9.0 is taken, but
// 9.2 and −0.1 are passed over although they would round to columns 9 and 0. A NaN in either
// coordinate also passes the point over.
TEST(WarpBilinearPoint, ClipNearestBoundsAndPassedOverPoints) {
  // Each pixel holds 10·row + column, so an output value names the pixel it came from: (2.5, 2.0)
  // gives 22 and (3.5, 2.0) gives 24, both ties to even.
  uint8_t src[10][10];
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 10; ++c) src[r][c] = uint8_t(10 * r + c);
  const float nan = std::nanf("");
  const float xs[] = {9.0f, 9.2f, -0.1f, 0.0f, 2.5f, 3.5f, nan, 4.0f, 2.9f};
  const float ys[] = {0.5f, 1.0f, 1.0f, 9.0f, 2.0f, 2.0f, 1.0f, nan, 2.9f};
  const int want[] = {9, -1, -1, 90, 22, 24, -1, -1, 33};  // -1: passed over
  for (int m : kModes) {
    ModeGuard g(m);
    uint8_t dst[9];
    std::memset(dst, 0xEE, sizeof dst);
    wp::ownpi_dInterVectorClip_NN<uint8_t, wyq::WYQ_CODE::image::remap::kC1>(src, 10, dst, xs, ys, 9, 0, 0, 9, 9);
    // A passed-over point must leave the 0xEE fill in its own slot, and the points after it must
    // still land at their own index.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(dst[i], want[i] < 0 ? 0xEE : want[i]) << i << " mode " << m;
  }
  // 32-bit elements move as bit patterns: a NaN payload and a negative zero arrive unchanged.
  const uint32_t px[2][4] = {{0x7FC01234u, 0x80000000u, 0x3F800000u, 0xFFFFFFFFu}, {1, 2, 3, 4}};
  uint32_t out[4] = {};
  const float x0 = 0.0f, y0 = 0.0f;
  wp::ownpi_dInterVectorClip_NN<uint32_t, wyq::WYQ_CODE::image::remap::kC4>(px, 16, out, &x0, &y0, 1, 0, 0, 0, 1);
  EXPECT_EQ(std::memcmp(out, px[0], 16), 0);
  wp::ownpi_dInterVectorClip_NN<uint32_t, wyq::WYQ_CODE::image::remap::kC4>(px, 16, out, &x0, &y0, 0, 0, 0, 0, 1);
}

// ---- driver ----

struct Back {
  // The defaults form a valid call, so a test case changes just the fields it is about.
  int32_t dataCode = 0;
  Size2D size = {100, 100};
  Rect2D srcRoi = {0, 0, 100, 100};
  Rect2D dstRoi = {0, 0, 100, 100};
  // Row 0 gives xs and row 1 gives ys, each as coefficients of x·y, x, y and 1. The default is xs
  // = 0.001·x·y + x, ys = y.
  double c[2][4] = {{0.001, 1, 0, 0}, {0, 0, 1, 0}};
  int32_t interp = 1;
  int32_t srcStep = 100, dstStep = 100;
};

// Several cases carry two faults at once, and the expected status shows which check runs first: a
// null buffer wins over a zero step, a bad size over a zero step, and a zero step over a bad
// interpolation kind.
TEST(WarpBilinearBack, ChecksInOrderLeaveTheDestination) {
  std::vector<uint8_t> src(100 * 100, 7), dst(100 * 100, 0xEE), buf(8 * 100 + 64, 0x55);
  auto with = [](auto edit) {
    Back b;
    edit(b);
    return b;
  };
  struct Case {
    const char* what;
    Back b;
    bool nullSrc, nullDst, nullBuf;
    StatusCode want;
  } cases[] = {
      {"null source", Back{}, true, false, false, ErrNullPointer},
      {"null destination", Back{}, false, true, false, ErrNullPointer},
      {"null buffer", with([](Back& b) { b.srcStep = 0; }), false, false, true, ErrNullPointer},
      {"size before step", with([](Back& b) { b.dstRoi.width = 0, b.srcStep = 0; }), false, false, false, ErrSize},
      {"srcRoi.y negative", with([](Back& b) { b.srcRoi.y = -1; }), false, false, false, ErrSize},
      {"step before interpolation", with([](Back& b) { b.dstStep = 0, b.interp = 6; }), false, false, false, ErrStep},
      {"kind 6", with([](Back& b) { b.interp = 6; }), false, false, false, ErrInterpolation},
      {"degenerate before +29",
       with([](Back& b) {
         // Gives xs = 0.001·x·y + x + y and ys = x + y, whose linear terms have determinant 1·1 −
         // 1·1 = 0. The region start at 100 would alone return WarnSrcRoiOutside, so the result
         // shows that the coefficients are judged first.
         b.c[0][2] = 1, b.c[1][1] = 1, b.srcRoi.x = 100;
       }),
       false, false, false, ErrCoefficients},
      {"srcRoi.x at the width", with([](Back& b) { b.srcRoi.x = 100; }), false, false, false, WarnSrcRoiOutside},
      // One destination column: two corners coincide exactly.
      {"one-column region, equal corners",
       with([](Back& b) {
         b.c[0][0] = 1, b.c[0][1] = 1, b.c[1][2] = 1, b.dstRoi.width = 1;
       }),
       false, false, false, ErrCoefficients},
      {"NaN xy term", with([](Back& b) { b.c[1][0] = std::nan(""); }), false, false, false, ErrCoefficients},
      {"infinite constant", with([](Back& b) { b.c[0][3] = -INFINITY; }), false, false, false, ErrCoefficients},
      {"quadrangle right of the region", with([](Back& b) { b.c[0][3] = 200; }), false, false, false, WarnQuadOutside},
  };
  for (const Case& k : cases) {
    const Back& b = k.b;
    const StatusCode st = wp::ownpi_WarpBilinearBack(k.nullSrc ? nullptr : src.data(), b.size, b.srcStep, b.srcRoi,
                                                     k.nullDst ? nullptr : dst.data(), b.dstStep, b.dstRoi,
                                                     b.dataCode, &b.c[0][0], b.interp, k.nullBuf ? nullptr : buf.data());
    EXPECT_EQ(st, k.want) << k.what;
    // The rule covers the warnings as well as the errors: neither the destination nor the work
    // buffer may change when the call ends before warping.
    for (uint8_t v : dst) ASSERT_EQ(v, 0xEE) << k.what;
    for (uint8_t v : buf) ASSERT_EQ(v, 0x55) << k.what;
  }
  // The transposing map passes the degeneracy test (|p| = 0, |q| = 1).
  Back t;
  // The map becomes xs = 0.001·x·y + y, ys = x, with determinant −1 in its linear terms. Zero
  // diagonal terms alone must not count as degenerate.
  t.c[0][1] = 0, t.c[0][2] = 1, t.c[1][1] = 1, t.c[1][2] = 0;
  EXPECT_EQ(wp::ownpi_WarpBilinearBack(src.data(), t.size, 100, t.srcRoi, dst.data(), 100, t.dstRoi, 0, &t.c[0][0], 1,
                                       buf.data()),
            StatusOk);
}

TEST(WarpBilinearBack, CornersChooseTheFamily) {
  // xs = 0.001·x·y + x, ys = y: corner (99, 99) lands at 108.801 (clipped family), the 90 × 90 region's at
  // 96.921 (plain family, every pixel written).
  std::vector<uint8_t> src(100 * 100), buf(8 * 100 + 64);
  // The two pixels compared below hold 181 and 182, so a copied pixel cannot be mistaken for the
  // zero fill.
  for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t(i * 7 + 1);
  for (int32_t kind : {1, 2, 4}) {
    std::vector<uint8_t> dst(100 * 100, 0);
    Back b;
    b.interp = kind;
    ASSERT_EQ(wp::ownpi_WarpBilinearBack(src.data(), b.size, 100, b.srcRoi, dst.data(), 100, b.dstRoi, 0, &b.c[0][0],
                                         kind, buf.data()),
              StatusOk);
    EXPECT_EQ(dst[99 * 100 + 99], 0) << kind;
    // Destination (0, 99) maps to (0, 99) and (99, 0) maps to (99, 0). Both lie exactly on the
    // region's limits, which count as inside, and at whole positions each kind must return the
    // source pixel itself.
    EXPECT_EQ(dst[99 * 100 + 0], src[99 * 100 + 0]) << kind;  // xs = 0
    EXPECT_EQ(dst[0 * 100 + 99], src[0 * 100 + 99]) << kind;  // xs = 99
    std::vector<uint8_t> d90(100 * 100, 0);
    b.dstRoi = {0, 0, 90, 90};
    std::vector<uint8_t> src1(src.size(), 200);  // flat: every written pixel is 200 whatever the kind
    ASSERT_EQ(wp::ownpi_WarpBilinearBack(src1.data(), b.size, 100, b.srcRoi, d90.data(), 100, b.dstRoi, 0, &b.c[0][0],
                                         kind, buf.data()),
              StatusOk);
    int written = 0;
    for (int r = 0; r < 100; ++r)
      for (int c = 0; c < 100; ++c) written += d90[r * 100 + c] == 200 ? (r < 90 && c < 90) : 0;
    // 90 · 90 = 8100: no pixel of the region may be left at zero, which is what the clipped family
    // would leave at uncovered points.
    EXPECT_EQ(written, 8100) << kind;
  }
}

// ---- whole warps against the reference ----

template <class T>
struct TypeCode;
// kClass times 8 plus the layout index forms the data code passed to the driver, so uint16_t with
// layout 4 gives 8·2 + 4 = 20. The primary template is only declared, so a type without a
// specialization fails to compile.
template <>
struct TypeCode<uint8_t> {
  static constexpr int32_t kClass = 0;
};
template <>
struct TypeCode<float> {
  static constexpr int32_t kClass = 1;
};
template <>
struct TypeCode<uint16_t> {
  static constexpr int32_t kClass = 2;
};

struct Map {
  const char* what;
  double c[2][4];
};

// Warps a random source through each map, kind and layout, then recomputes every destination pixel
// on its own and compares. Pixels whose outcome depends on the last bits of the position are
// skipped instead of compared.
template <class T>
void checkWarps() {
  const int W = 23, H = 19;
  const Rect2D srcRoi = {2, 1, 30, 15};  // clipped to columns 2 … 22, rows 1 … 15
  // Inclusive limits of the region after clipping: 2 + 30 − 1 = 31 is cut to the last column 22,
  // while 1 + 15 − 1 = 15 fits within the 19 rows.
  const int xMin = 2, yMin = 1, xMax = 22, yMax = 15;
  const Map maps[] = {
      {"inside (plain family)", {{0.002, 0.61, 0.05, 3.2}, {-0.003, 0.04, 0.55, 1.7}}},
      {"partly outside (clipped family)", {{0.004, 0.9, -0.12, -1.3}, {0.002, 0.1, 0.8, -2.6}}},
      {"affine terms only, ties", {{0, 0.5, 0, 2.5}, {0, 0, 0.5, 1.5}}},
  };
  const int layouts[3] = {0, 1, 4}, elems[3] = {1, 3, 4};
  std::mt19937 rng(11);
  for (int li = 0; li < 3; ++li) {
    const int E = elems[li];
    // The 6 spare bytes make the float steps no multiple of 4 (92 + 6 = 98 for one channel), so
    // odd rows are misaligned. That is why the fill below writes through memcpy at byte offsets.
    const int step = W * E * int(sizeof(T)) + 6;
    GuardedImage<T> src(W * E, H, step, Guard::After);
    for (int r = 0; r < H; ++r)
      for (int k = 0; k < W * E; ++k) {
        // Float samples are multiples of 1/64 up to 19999/64, which a float holds exactly.
        const T v = std::is_same_v<T, float> ? T(float(rng() % 20000) / 64.0f) : T(rng() % (sizeof(T) == 1 ? 256 : 65536));
        std::memcpy(reinterpret_cast<uint8_t*>(src.data()) + r * step + k * sizeof(T), &v, sizeof v);
      }
    const rf::Src<T> s{reinterpret_cast<const uint8_t*>(src.data()), step, E};
    for (const Map& m : maps) {
      for (int32_t kind : {1, 2, 4}) {
        // The region starts away from the origin on purpose. The driver receives the base of the
        // whole destination image, and positions are computed from absolute x and y, not from
        // offsets within the region.
        const Rect2D dr = {3, 2, 31, 17};
        const int DW = 40, DH = 22, dstStep = DW * E * int(sizeof(T));
        std::vector<T> dst(DW * E * DH, T(77)), ref = dst;
        std::vector<uint8_t> buf(8 * dr.width + 64);
        const StatusCode st = wp::ownpi_WarpBilinearBack(src.data(), {W, H}, step, srcRoi, dst.data(), dstStep, dr,
                                                         8 * TypeCode<T>::kClass + layouts[li], &m.c[0][0], kind,
                                                         buf.data());
        ASSERT_EQ(st, StatusOk) << m.what;
        // The family from the corners, as defined.
        bool clip = false;
        // With one coordinate fixed the map is linear in the other, so its extremes over a
        // rectangle lie at the corners; four corners inside mean every pixel is inside. The third
        // map runs from xs = 4 to 19 and ys = 2.5 to 10.5, so it is not clipped.
        for (int cy : {dr.y, dr.y + dr.height - 1})
          for (int cx : {dr.x, dr.x + dr.width - 1}) {
            const long double xs = (long double)m.c[0][0] * cx * cy + (long double)m.c[0][1] * cx + (long double)m.c[0][2] * cy + m.c[0][3];
            const long double ys = (long double)m.c[1][0] * cx * cy + (long double)m.c[1][1] * cx + (long double)m.c[1][2] * cy + m.c[1][3];
            clip = clip || xs < xMin || xs > xMax || ys < yMin || ys > yMax;
          }
        int compared = 0;
        for (int y = dr.y; y < dr.y + dr.height; ++y)
          for (int x = dr.x; x < dr.x + dr.width; ++x) {
            const long double lx = (long double)m.c[0][0] * x * y + (long double)m.c[0][1] * x + (long double)m.c[0][2] * y + m.c[0][3];
            const long double ly = (long double)m.c[1][0] * x * y + (long double)m.c[1][1] * x + (long double)m.c[1][2] * y + m.c[1][3];
            const float fx = float(double(lx)), fy = float(double(ly));
            auto nearEdge = [](long double v, int lo, int hi) { return std::fabs(v - lo) < 1e-6L || std::fabs(v - hi) < 1e-6L; };
            // This close to a limit, the rounding of the position may put the point on either
            // side, so neither outcome is required.
            if (clip && (nearEdge(lx, xMin, xMax) || nearEdge(ly, yMin, yMax))) continue;
            // An unclipped warp has no per-pixel coverage test: every pixel must be written.
            const bool inside = !clip || (fx >= xMin && fx <= xMax && fy >= yMin && fy <= yMax);
            T* out = &ref[(y * DW + x) * E];
            const T* got = &dst[(y * DW + x) * E];
            if (!inside) {
              for (int ch = 0; ch < E; ++ch) ASSERT_EQ(got[ch], T(77)) << m.what << " (" << x << "," << y << ")";
              continue;
            }
            const int C = E;
            if (kind == 1) {
              const long double hx = lx - std::floor(lx), hy = ly - std::floor(ly);
              // Near a tie the pick hangs on the last bits of the position. In the third map every
              // even x or y gives a half, so just the odd ones remain.
              if (std::fabs(hx - 0.5L) < 1e-4L || std::fabs(hy - 0.5L) < 1e-4L) continue;
              const int cx = int(std::nearbyint(double(lx))), cy = int(std::nearbyint(double(ly)));
              for (int ch = 0; ch < C; ++ch) out[ch] = s.at(cx, cy, ch);
            } else if (kind == 2) {
              // The linear reference is bounded by the clipped source region when the warp is
              // clipped and by the whole image otherwise.
              const rf::Box b = clip ? rf::Box{xMin, yMin, xMax, yMax, W - 1, H - 1}
                                     : rf::Box{0, 0, W - 1, H - 1, W - 1, H - 1};
              rf::sharedLinear(s, fx, fy, b, out, C);
            } else {
              // Coverage was settled above, so the cubic reference gets limits one pixel wider
              // than the image on each side. 16u has its own cubic model; 8u and 32f share the
              // other.
              const rf::Box b{-1, -1, W, H, W - 1, H - 1};
              if constexpr (std::is_same_v<T, uint16_t>)
                rf::cubicLagrange(s, fx, fy, b, out, C);
              else
                rf::cubicShared(s, fx, fy, b, out, C);
            }
            // Nearest must match exactly. Float results may differ by 1e-5 relative plus 1e-5
            // absolute, about 0.003 at a value of 300, and integer results by one level.
            for (int ch = 0; ch < C; ++ch) {
              const double g = double(got[ch]), w = double(out[ch]);
              if (kind == 1)
                ASSERT_EQ(got[ch], out[ch]) << m.what << " (" << x << "," << y << ")";
              else if (std::is_same_v<T, float>)
                ASSERT_NEAR(g, w, 1e-5 * std::fabs(w) + 1e-5) << m.what << " kind " << kind << " (" << x << "," << y << ")";
              else
                ASSERT_NEAR(g, w, 1.0) << m.what << " kind " << kind << " (" << x << "," << y << ")";
            }
            ++compared;
          }
        // Keeps the skips above from emptying the test. The tightest case worked out is nearest on
        // the third map: 16 odd columns times 8 odd rows leave 128 pixels.
        EXPECT_GT(compared, 100) << m.what;
        // Outside the destination region nothing changes.
        for (int y = 0; y < DH; ++y)
          for (int x = 0; x < DW; ++x)
            if (x < dr.x || y < dr.y || x >= dr.x + dr.width || y >= dr.y + dr.height) {
              for (int ch = 0; ch < E; ++ch) {
                ASSERT_EQ(dst[(y * DW + x) * E + ch], T(77));
              }
            }
      }
    }
  }
}

TEST(WarpBilinearBack, WholeWarpsAgainstReference8u) { checkWarps<uint8_t>(); }
TEST(WarpBilinearBack, WholeWarpsAgainstReference16u) { checkWarps<uint16_t>(); }
TEST(WarpBilinearBack, WholeWarpsAgainstReference32f) { checkWarps<float>(); }

TEST(WarpBilinearBack, NearestAndCoverageIdenticalInEveryRoundingMode) {
  std::vector<uint8_t> src(30 * 30), buf(8 * 40 + 64);
  for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t(i * 13 + 5);
  // Destination (0, 0) maps to (2.5, 3.5), a tie in both coordinates. Destination (39, 39) reaches
  // xs = 30.463, beyond column 29, so even the full source region is clipped and coverage is
  // exercised too.
  const double c[2][4] = {{0.003, 0.5, 0.1, 2.5}, {0.001, -0.05, 0.5, 3.5}};
  // Holds the two baseline images one after the other, 1600 bytes each, in the order of the
  // regions. The second region is the one with a non-zero x, hence the offset chosen from roi.x
  // below.
  std::vector<uint8_t> first;
  for (int m : kModes) {
    for (const Rect2D roi : {Rect2D{0, 0, 30, 30}, Rect2D{4, 6, 15, 12}}) {
      std::vector<uint8_t> dst(40 * 40, 0);
      {
        ModeGuard g(m);
        ASSERT_EQ(wp::ownpi_WarpBilinearBack(src.data(), {30, 30}, 30, roi, dst.data(), 40, {0, 0, 40, 40}, 0,
                                             &c[0][0], 1, buf.data()),
                  StatusOk);
      }
      if (m == FE_TONEAREST) first.insert(first.end(), dst.begin(), dst.end());
      else
        EXPECT_EQ(std::memcmp(dst.data(), first.data() + (roi.x ? 1600 : 0), 1600), 0) << "mode " << m;
    }
  }
}

// The plain 8u linear rows of the bilinear warps (vector groups, the overlapping last group, the point loop
// for groups past the image) against the plain rule written out: pair column min(trunc x, xLast − 1),
// weights fx·16384 rounded in the current mode and capped at 16384, the Q14 sum with the +33 bias. Every
// run length and position array offset, the source flush against a guard page on either side, points in
// the image with a few up to a pixel past its last column or row, every rounding mode.
TEST(WarpBilinearPoint, PlainLinear8uRowsMatchThePlainRule) {
  namespace rm = wyq::WYQ_CODE::image::remap;
  std::mt19937 rng(11);
  // The longest run is 2·64 + 3 = 131 floats, or 524 bytes, well within the 2240 requested.
  wyq::test::GuardedArena arrays(4 * 140 * 4);
  auto plainRef = [](const rf::Src<uint8_t>& s, float x, float y, int xLast, int yLast, int C, uint8_t* out) {
    // Stopping one short of the last index keeps the pair ix, ix + 1 inside the image. At x =
    // xLast the pair starts at xLast − 1 with weight 16384, which returns the last column exactly.
    const int ix = std::min(static_cast<int>(x), xLast - 1), iy = std::min(static_cast<int>(y), yLast - 1);
    // nearbyint follows the current mode, so this reference has to run under the same mode as the
    // kernel. The cap makes a point past the last column repeat that column: an offset of 1.9
    // would otherwise weigh 31130.
    const int wx = std::min(static_cast<int>(std::nearbyint((x - float(ix)) * 16384.0f)), 16384);
    const int wy = std::min(static_cast<int>(std::nearbyint((y - float(iy)) * 16384.0f)), 16384);
    for (int ch = 0; ch < C; ++ch) {
      // Dropping 8 bits here keeps the next product in 32 bits: 255 becomes 16320, and 16320 ·
      // 16384 is below 2^31. The shifts of 8 and 20 together remove both Q14 scales.
      const int t = (s.at(ix, iy, ch) * (16384 - wx) + s.at(ix + 1, iy, ch) * wx) >> 8;
      const int u = (s.at(ix, iy + 1, ch) * (16384 - wx) + s.at(ix + 1, iy + 1, ch) * wx) >> 8;
      // Between 10 and 11 at weight 8192, t is 672 and 672 · 16384 is exactly 10.5 · 2^20, so the
      // result is 10: the bias of 33 is far too small to round halves up.
      out[ch] = static_cast<uint8_t>((t * (16384 - wy) + u * wy + 33) >> 20);
    }
  };
  for (int E : {1, 3, 4})
    for (const auto& [W, H] : {std::pair{2, 2}, std::pair{5, 3}, std::pair{6, 9}, std::pair{37, 4}})
      for (Guard side : {Guard::After, Guard::Before}) {
        const int step = W * E + 3;
        GuardedImage<uint8_t> src(W * E, H, step, side);
        for (int r = 0; r < H; ++r)
          for (int k = 0; k < W * E; ++k) src.row(r)[k] = static_cast<uint8_t>(rng());
        const rf::Src<uint8_t> s{src.data(), step, E};
        for (int32_t n = 1; n <= 2 * 64 + 3; ++n) {
          // The 16 extra entries leave room for the start offset, which is at most 15, so n values
          // remain after it.
          std::vector<float> xs(n + 16), ys(n + 16);
          for (int32_t k = 0; k < n + 16; ++k) {
            const bool past = rng() % 16 == 0;  // within a pixel past the last column or row
            xs[k] = std::uniform_real_distribution<float>(0.0f, W - (past ? 0.001f : 1.0f))(rng);
            ys[k] = std::uniform_real_distribution<float>(0.0f, H - (past ? 0.001f : 1.0f))(rng);
            if (rng() % 8 == 0) xs[k] = float(rng() % W);  // whole columns and rows, the last included
            if (rng() % 8 == 0) ys[k] = float(rng() % H);
          }
          const int off = n % 16, mode = kModes[n % 4];
          // The two arrays are placed against guards on opposite sides, so reading past the end of
          // x or before the start of y is caught.
          const float* x = arrays.place(xs.data() + off, n, Guard::After);
          const float* y = arrays.place(ys.data() + off, n, Guard::Before);
          std::vector<uint8_t> got(n * E + 64, 5), want = got;
          // Since 7 and 64 share no factor, any 64 successive run lengths visit all 64 destination
          // offsets. At least one filler byte remains after the run.
          const int dOff = (n * 7) % 64;
          {
            // One guard covers both the reference and the kernel, because both round their weights
            // in the current mode.
            ModeGuard g(mode);
            for (int32_t k = 0; k < n; ++k) plainRef(s, x[k], y[k], W - 1, H - 1, E, want.data() + dOff + k * E);
            auto fn = E == 1 ? &rm::ownpi_dInterVectorPlain_L8u<rm::kC1>
                             : E == 3 ? &rm::ownpi_dInterVectorPlain_L8u<rm::kC3> : &rm::ownpi_dInterVectorPlain_L8u<rm::kC4>;
            fn(src.data(), step, got.data() + dOff, x, y, n, W - 1, H - 1);
          }
          // The whole buffers are compared, so a write before or after the n pixels fails as well
          // as a wrong value.
          ASSERT_EQ(got, want) << "E " << E << " source " << W << " x " << H << " n " << n << " mode " << mode;
        }
      }
}

}  // namespace
