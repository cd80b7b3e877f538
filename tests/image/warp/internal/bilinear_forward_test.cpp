// Forward bilinear warp driver: the checks in order with the destination untouched; the shift by (5, 3) and
// the map x' = x·y + x (the rational inverse, source position (X / (Y + 1), Y)); whole warps of every type,
// layout and kind against a reference that inverts the map in long double (Newton) per pixel centre and
// samples with the remap's reference point models, with a work buffer of exactly the size the query's rule
// gives against a guard page and a guarded source.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "image/remap/remap_ref.h"
#include "image/warp/bilinear.h"
#include "image/warp/warp.h"
#include "support/buffers.h"

namespace {

namespace wp = wyq::WYQ_CODE::image::warp;
namespace rf = wyq::test::remap;
using wyq::test::Guard;
using wyq::test::GuardedBuffer;
using wyq::test::GuardedImage;

// The forward size rule: ((8 × (yEnd − yBegin) + 55) & ~31) + 8 × width + 128.
int32_t bufferBytes(const double c[2][4], int32_t x0, int32_t y0, int32_t x1, int32_t y1, Rect2D d) {
  double q[4][2];
  wp::bilinearQuadOf(c, x0, y0, x1, y1, q);
  int32_t a = 0, b = 0;
  // The clip bounds are inclusive, hence the − 1 on the right and bottom. A quadrangle that misses
  // d yields 0, which the ASSERT_GT on the size in checkForward turns into a test failure.
  if (!wp::ownpi_ClipQuad(q, d.x, d.y, d.x + d.width - 1, d.y + d.height - 1, wp::quadOrientation(q), nullptr, &a, &b))
    return 0;
  // The mask rounds 8 × rows + 24 up to a multiple of 32. With b − a = 10 and a width of 33 it
  // gives 135 & ~31 = 128, then + 264 + 128 = 520 bytes.
  return ((8 * (b - a) + 55) & ~31) + 8 * d.width + 128;
}

// The first three rows carry a later mistake as well, which pins the order of the checks: the null
// buffer wins over step 0, the zero width wins over step 0, and step 0 wins over kind 6. The
// folding row has the Jacobian determinant 1 − 0.1·y, which reaches zero at y = 10, inside the
// source. The outside row shifts x by 200, past a destination 40 wide.
TEST(WarpBilinearForward, ChecksInOrderLeaveTheDestination) {
  // The destination and the work buffer hold different fill bytes, so a stray write to either one
  // shows up.
  std::vector<uint8_t> src(30 * 30, 9), dst(40 * 40, 0xEE), buf(4096, 0x55);
  struct Case {
    const char* what;
    double c[2][4];
    Size2D size;
    Rect2D sr;
    int32_t sstep, interp;
    bool nullBuf;
    StatusCode want;
  } cases[] = {
      {"null buffer", {{0.01, 1, 0, 2}, {0, 0, 1, 2}}, {30, 30}, {0, 0, 30, 30}, 0, 1, true, ErrNullPointer},
      {"size before step", {{0.01, 1, 0, 2}, {0, 0, 1, 2}}, {0, 30}, {0, 0, 30, 30}, 0, 1, false, ErrSize},
      {"step", {{0.01, 1, 0, 2}, {0, 0, 1, 2}}, {30, 30}, {0, 0, 30, 30}, 0, 6, false, ErrStep},
      {"kind 6", {{0.01, 1, 0, 2}, {0, 0, 1, 2}}, {30, 30}, {0, 0, 30, 30}, 30, 6, false, ErrInterpolation},
      {"srcRoi.x at the width", {{0.01, 1, 0, 2}, {0, 0, 1, 2}}, {30, 30}, {30, 0, 5, 5}, 30, 1, false,
       WarnSrcRoiOutside},
      {"one column after clipping", {{0.01, 1, 0, 2}, {0, 0, 1, 2}}, {30, 30}, {29, 0, 5, 5}, 30, 1, false,
       ErrSrcRect},
      {"folding", {{-0.1, 1, 0, 2}, {0, 0, 1, 2}}, {30, 30}, {0, 0, 30, 30}, 30, 1, false, ErrCoefficients},
      {"NaN", {{0.01, 1, 0, 2}, {0, 0, 1, NAN}}, {30, 30}, {0, 0, 30, 30}, 30, 1, false, ErrCoefficients},
      {"outside", {{0.01, 1, 0, 200}, {0, 0, 1, 2}}, {30, 30}, {0, 0, 30, 30}, 30, 1, false, WarnQuadOutside},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(wp::ownpi_WarpBilinear(src.data(), k.size, k.sstep, k.sr, dst.data(), 40, {0, 0, 40, 40}, 0, &k.c[0][0],
                                     k.interp, k.nullBuf ? nullptr : buf.data()),
              k.want)
        << k.what;
    // This holds for the two warning codes as well as the errors: a warp that finds nothing to
    // draw writes neither pixels nor work buffer.
    for (uint8_t v : dst) ASSERT_EQ(v, 0xEE) << k.what;
    for (uint8_t v : buf) ASSERT_EQ(v, 0x55) << k.what;
  }
  // The table stores its coefficients by value and cannot express a null coefficient pointer, so
  // that case has its own call.
  EXPECT_EQ(wp::ownpi_WarpBilinear(src.data(), {30, 30}, 30, {0, 0, 30, 30}, dst.data(), 40, {0, 0, 40, 40}, 0, nullptr,
                                   1, buf.data()),
            ErrNullPointer);
}

TEST(WarpBilinearForward, ShiftAndRationalInverse) {
  std::vector<uint8_t> src(30 * 30), buf(4096);
  // The factor 7 is odd, so the values repeat only after 256 pixels; horizontal neighbours differ
  // by 7 and vertical ones by 210 modulo 256, which exposes a position wrong by one.
  for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t(i * 7 + 3);
  const double shift[2][4] = {{0, 1, 0, 5}, {0, 0, 1, 3}};
  // The shift lands on whole source pixels, where nearest, linear and cubic sampling all have to
  // return the source value itself, so one expectation serves the three kinds.
  for (int32_t kind : {1, 2, 4}) {
    std::vector<uint8_t> dst(40 * 40, 0);
    ASSERT_EQ(wp::ownpi_WarpBilinear(src.data(), {30, 30}, 30, {0, 0, 30, 30}, dst.data(), 40, {0, 0, 40, 40}, 0,
                                     &shift[0][0], kind, buf.data()),
              StatusOk);
    for (int Y = 0; Y < 40; ++Y)
      for (int X = 0; X < 40; ++X) {
        // Both ends belong to the image: source column 0 lands on 5 and column 29 on 34, source
        // row 0 on 3 and row 29 on 32. Other pixels keep their initial 0.
        const bool in = X >= 5 && X <= 34 && Y >= 3 && Y <= 32;
        ASSERT_EQ(dst[Y * 40 + X], in ? src[(Y - 3) * 30 + X - 5] : 0) << kind << " (" << X << "," << Y << ")";
      }
  }
  // x' = x·y + x, y' = y over the source 20 × 8: destination (X, Y) reads (X / (Y + 1), Y).
  const double rat[2][4] = {{1, 1, 0, 0}, {0, 0, 1, 0}};
  std::vector<uint8_t> dst(200 * 10, 0);
  ASSERT_EQ(wp::ownpi_WarpBilinear(src.data(), {20, 8}, 30, {0, 0, 20, 8}, dst.data(), 200, {0, 0, 200, 10}, 0,
                                   &rat[0][0], 1, buf.data()),
            StatusOk);
  int checked = 0;
  for (int Y = 0; Y < 10; ++Y)
    for (int X = 0; X < 200; ++X) {
      // For example, X = 9, Y = 3 gives 9 / 4 = 2.25 and reads column 2, while X = 10 gives 2.5
      // and is skipped below as a tie.
      const double x = double(X) / (Y + 1);
      if (Y > 7 || x > 19) {
        ASSERT_EQ(dst[Y * 200 + X], 0) << X << "," << Y;
        continue;
      }
      // At a half, the last bit of the computed position decides which neighbour is taken, so the
      // test does not prescribe either.
      if (std::fabs(x - std::floor(x) - 0.5) < 1e-6) continue;
      ASSERT_EQ(dst[Y * 200 + X], src[Y * 30 + int(std::nearbyint(x))]) << X << "," << Y;
      ++checked;
    }
  // Rows 0 to 7 hold 692 positions up to x = 19, and 76 of them are ties, which leaves 616. The
  // bound stops the test from passing on skipped pixels alone.
  EXPECT_GT(checked, 500);
}

// (x, y) with F(x, y) = (X, Y), Newton in long double from (sx, sy).
void invert(const double c[2][4], long double X, long double Y, long double sx, long double sy, long double* x,
            long double* y) {
  // The loop runs a fixed 60 steps without a convergence test. It relies on a Jacobian that stays
  // non-singular between the start and the solution, so a new map in checkForward has to keep that
  // property.
  long double a = sx, b = sy;
  for (int it = 0; it < 60; ++it) {
    const long double fx = c[0][0] * a * b + c[0][1] * a + c[0][2] * b + c[0][3] - X;
    const long double fy = c[1][0] * a * b + c[1][1] * a + c[1][2] * b + c[1][3] - Y;
    const long double j00 = c[0][0] * b + c[0][1], j01 = c[0][0] * a + c[0][2];
    const long double j10 = c[1][0] * b + c[1][1], j11 = c[1][0] * a + c[1][2];
    const long double det = j00 * j11 - j01 * j10;
    // Cramer's rule solves J·d = (fx, fy) for the step. Both lines use the residuals and the
    // Jacobian taken before a changes, so their order does not matter.
    a -= (fx * j11 - fy * j01) / det;
    b -= (j00 * fy - j10 * fx) / det;
  }
  *x = a, *y = b;
}

// Each type runs 27 warps, three layouts by three maps by three kinds. Every destination pixel is
// then either compared with the reference, required to be untouched, or skipped because rounding
// could decide it.
template <class T>
void checkForward() {
  const int W = 24, H = 20;
  const Rect2D srcRoi = {1, 2, 40, 16};  // clipped to columns 1 … 23, rows 2 … 17
  const int x0 = 1, y0 = 2, x1 = 23, y1 = 17;
  const double maps[][2][4] = {
      {{0.004, 1.2, 0.1, 2.5}, {-0.003, 0.05, 1.1, 1.5}},   // general
      {{0.0, 1.3, -0.2, 4.1}, {0.006, 0.1, 1.0, 0.7}},      // xy term in y only
      {{0.0, 1.25, 0.0, 3.0}, {0.0, 0.0, 1.25, 2.0}},       // parallelogram
  };
  const int layouts[3] = {0, 1, 4}, elems[3] = {1, 3, 4};
  // The class is multiplied by 8 and added to the layout to form the type code passed to the warp,
  // so float with three elements is 8 · 1 + 1 = 9.
  const int32_t cls = std::is_same_v<T, uint8_t> ? 0 : std::is_same_v<T, float> ? 1 : 2;
  std::mt19937 rng(9);
  for (int li = 0; li < 3; ++li) {
    const int E = elems[li];
    // Four spare bytes per row make the step differ from the row's payload, so code that derives
    // one from the other reads wrong pixels. For uint16_t with three elements the step is 148, not
    // 144.
    const int step = W * E * int(sizeof(T)) + 4;
    GuardedImage<T> src(W * E, H, step, Guard::After);
    for (int r = 0; r < H; ++r)
      for (int k = 0; k < W * E; ++k) {
        // Float samples are multiples of 1/64 below 312.5 and therefore exact, which leaves the
        // sampling arithmetic as the source of any difference.
        const T v = std::is_same_v<T, float> ? T(float(rng() % 20000) / 64.0f) : T(rng() % (sizeof(T) == 1 ? 256 : 65536));
        std::memcpy(reinterpret_cast<uint8_t*>(src.data()) + r * step + k * sizeof(T), &v, sizeof v);
      }
    const rf::Src<T> s{reinterpret_cast<const uint8_t*>(src.data()), step, E};
    for (const auto& c : maps)
      for (int32_t kind : {1, 2, 4}) {
        // The rectangle sits inside the 38 × 27 image with a margin on every side, so writes
        // beyond it hit pixels that must still be 77. The map works in whole-image coordinates,
        // and the call gets the image origin rather than the rectangle's.
        const Rect2D dr = {2, 1, 33, 24};
        const int DW = 38, DH = 27, dstStep = DW * E * int(sizeof(T));
        const int32_t bytes = bufferBytes(c, x0, y0, x1, y1, dr);
        ASSERT_GT(bytes, 0);
        GuardedBuffer<uint8_t> buf(bytes, Guard::After);
        std::vector<T> dst(DW * E * DH, T(77));
        ASSERT_EQ(wp::ownpi_WarpBilinear(src.data(), {W, H}, step, srcRoi, dst.data(), dstStep, dr, 8 * cls + layouts[li],
                                         &c[0][0], kind, buf.data()),
                  StatusOk);
        int compared = 0;
        for (int Y = 0; Y < DH; ++Y)
          for (int X = 0; X < DW; ++X) {
            const T* got = &dst[(Y * DW + X) * E];
            long double lx, ly;
            invert(c, X, Y, 12, 10, &lx, &ly);
            const long double eps = 1e-9L;
            // Within 1e-9 of the outline, double rounding may put the pixel centre on either side,
            // so neither outcome is demanded.
            if (std::fabs(lx - x0) < eps || std::fabs(lx - x1) < eps || std::fabs(ly - y0) < eps || std::fabs(ly - y1) < eps)
              continue;
            const bool inRoi = X >= dr.x && Y >= dr.y && X < dr.x + dr.width && Y < dr.y + dr.height;
            // The negated form also sends a NaN from the inversion to the untouched branch, since
            // every comparison with NaN is false.
            if (!inRoi || !(lx > x0 && lx < x1 && ly > y0 && ly < y1)) {
              for (int ch = 0; ch < E; ++ch) ASSERT_EQ(got[ch], T(77)) << "(" << X << "," << Y << ")";
              continue;
            }
            const float fx = float(double(lx)), fy = float(double(ly));
            T out[16];  // E <= 4 used; the room keeps GCC 12's -O3 bounds warnings on the vectorised loops quiet
            // The references take float positions, so the inverse is narrowed first. Their boxes
            // are built from W and H, not from the clipped x0 … y1. Note that uint16_t has a cubic
            // model of its own, while the other two types share one.
            if (kind == 1) {
              if (std::fabs(lx - std::floor(lx) - 0.5L) < 1e-6L || std::fabs(ly - std::floor(ly) - 0.5L) < 1e-6L) continue;
              for (int ch = 0; ch < E; ++ch) out[ch] = s.at(long(std::nearbyint(double(lx))), long(std::nearbyint(double(ly))), ch);
            } else if (kind == 2) {
              rf::sharedLinear(s, fx, fy, rf::Box{0, 0, W - 1, H - 1, W - 1, H - 1}, out, E);
            } else if constexpr (std::is_same_v<T, uint16_t>) {
              rf::cubicLagrange(s, fx, fy, rf::Box{-1, -1, W, H, W - 1, H - 1}, out, E);
            } else {
              rf::cubicShared(s, fx, fy, rf::Box{-1, -1, W, H, W - 1, H - 1}, out, E);
            }
            for (int ch = 0; ch < E; ++ch) {
              // Nearest copies a pixel and must match exactly. Integer types may differ by one
              // unit, and float gets a relative and an absolute part: a value of 300 allows 0.061.
              if (kind == 1)
                ASSERT_EQ(got[ch], out[ch]) << "(" << X << "," << Y << ")";
              else if (std::is_same_v<T, float>)
                ASSERT_NEAR(double(got[ch]), double(out[ch]), 2e-4 * std::fabs(double(out[ch])) + 1e-3) << kind;
              else
                ASSERT_NEAR(double(got[ch]), double(out[ch]), 1.0) << kind << " (" << X << "," << Y << ")";
            }
            ++compared;
          }
        // The parallelogram map, for instance, covers columns 5 … 31 and rows 5 … 23, which makes
        // 513 compared pixels.
        EXPECT_GT(compared, 200);
      }
  }
}

TEST(WarpBilinearForward, WholeWarpsAgainstReference8u) { checkForward<uint8_t>(); }
TEST(WarpBilinearForward, WholeWarpsAgainstReference16u) { checkForward<uint16_t>(); }
TEST(WarpBilinearForward, WholeWarpsAgainstReference32f) { checkForward<float>(); }

}  // namespace
