// Forward and backward bilinear warps through their entries: the choice between the affine and the
// bilinear path (−0.0 and NaN xy terms), the checks in order with the destination untouched, the shift by
// (5, 3); affine warps of every type, layout and kind against a reference that inverts the map in long
// double per destination pixel and samples from the definitions, with a work buffer of exactly the queried
// size against a guard page and a guarded source; small sources (kind reductions); edge smoothing; the
// MXCSR around the forward affine rows; rounding-mode independence of coverage and picks; build agreement.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "image/remap/remap_ref.h"
#include "support/buffers.h"
#include "support/crossbuild.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

namespace rf = wyq::test::remap;

// One signature for the whole entry family, so a test body can call any entry through a pointer.
// Each coefficient row reads {xy, x, y, constant}: {0, 1, 0, 5} gives X = x + 5.
template <class T>
using WarpFn = StatusCode (*)(const T*, Size2D, int32_t, Rect2D, T*, int32_t, Rect2D, const double[2][4], int32_t,
                              Wyq8u*);
// Only the specialisations stamped out below have a body; asking for another element type leaves
// an undefined function.
template <class T>
WarpFn<T> warpFn(bool back, int layout);
// W is pasted into the entry names. The table is indexed by direction (false 0, true 1) and by
// layout, which is a position and not a channel count: 0, 1, 2 pick C1, C3, C4, and 3 would read
// past the row.
#define WYQ_WARP_OF(T, W)                                                                                    \
  template <>                                                                                                \
  WarpFn<T> warpFn<T>(bool back, int layout) {                                                               \
    const WarpFn<T> f[2][3] = {{wyqiWarpBilinear_##W##_C1R, wyqiWarpBilinear_##W##_C3R, wyqiWarpBilinear_##W##_C4R}, \
                               {wyqiWarpBilinearBack_##W##_C1R, wyqiWarpBilinearBack_##W##_C3R,                \
                                wyqiWarpBilinearBack_##W##_C4R}};                                            \
    return f[back][layout];                                                                                  \
  }
WYQ_WARP_OF(uint8_t, 8u)
WYQ_WARP_OF(uint16_t, 16u)
WYQ_WARP_OF(float, 32f)

TEST(WarpBilinearEntry, ChecksInOrderLeaveTheDestination) {
  // The fills 0xEE and 0x55 make a write visible. Both buffers carry over from case to case
  // without a refill, which works because no case in the table may touch them.
  std::vector<uint8_t> src(30 * 30, 9), dst(40 * 40, 0xEE), buf(4096, 0x55);
  const double* kNoCoeffs = nullptr;
  // A case usually breaks more than one rule at once, or sits at a limit, so that the status tells
  // which check comes first. With a null source and a zero step, the affine map must answer
  // ErrStep and the bilinear one ErrNullPointer.
  struct Case {
    const char* what;
    bool back;
    double c[2][4];
    bool nullCoeffs, nullSrc, nullBuf;
    // The region may pass the source's edge and is clipped: {29, 0, 5, 5} in a source 30 wide
    // keeps column 29 alone, hence ErrSrcRect. Degeneracy follows the determinant: rows (1, 2) and
    // (0.5, 1) give 1·1 − 2·0.5 = 0.
    Size2D size;
    Rect2D sr;
    int32_t sstep, dstep, interp;
    StatusCode want;
  } cases[] = {
      {"forward, null coefficients", false, {}, true, true, false, {30, 30}, {0, 0, 30, 30}, 0, 40, 1, ErrNullPointer},
      {"backward, null coefficients", true, {}, true, true, false, {30, 30}, {0, 0, 30, 30}, 0, 40, 1, ErrNullPointer},
      {"affine: step before null source", false, {{0, 1, 0, 2}, {0, 0, 1, 2}}, false, true, false, {30, 30},
       {0, 0, 30, 30}, 0, 40, 1, ErrStep},
      {"affine: destination step", false, {{0, 1, 0, 2}, {0, 0, 1, 2}}, false, false, false, {30, 30},
       {0, 0, 30, 30}, 30, 0, 1, ErrStep},
      {"bilinear: null source before step", false, {{0.01, 1, 0, 2}, {0, 0, 1, 2}}, false, true, false, {30, 30},
       {0, 0, 30, 30}, 0, 40, 1, ErrNullPointer},
      {"affine: null buffer", false, {{0, 1, 0, 2}, {0, 0, 1, 2}}, false, false, true, {30, 30}, {0, 0, 30, 30}, 30,
       40, 1, ErrNullPointer},
      {"affine back: null buffer", true, {{0, 1, 0, 2}, {0, 0, 1, 2}}, false, false, true, {30, 30}, {0, 0, 30, 30},
       30, 40, 1, ErrNullPointer},
      {"affine: size", false, {{0, 1, 0, 2}, {0, 0, 1, 2}}, false, false, false, {30, 30}, {0, -1, 30, 30}, 30, 40,
       1, ErrSize},
      {"affine back: size before step", true, {{0, 1, 0, 2}, {0, 0, 1, 2}}, false, false, false, {30, 0},
       {0, 0, 30, 30}, 30, 0, 1, ErrSize},
      {"affine back: zero step", true, {{0, 1, 0, 2}, {0, 0, 1, 2}}, false, false, false, {30, 30}, {0, 0, 30, 30},
       30, 0, 1, ErrStep},
      {"affine: kind 3", false, {{0, 1, 0, 2}, {0, 0, 1, 2}}, false, false, false, {30, 30}, {0, 0, 30, 30}, 30, 40,
       3, ErrInterpolation},
      {"affine back: kind 6", true, {{0, 1, 0, 2}, {0, 0, 1, 2}}, false, false, false, {30, 30}, {0, 0, 30, 30}, 30,
       40, 6, ErrInterpolation},
      {"-0.0 xy terms are affine: kind 6 passes on to the degeneracy test", false, {{-0.0, 1, 1, 2}, {0, 2, 2, 2}},
       false, false, false, {30, 30}, {0, 0, 30, 30}, 30, 40, 6, ErrCoefficients},
      {"a NaN xy term is not affine: kind 6 refused", false, {{NAN, 1, 0, 2}, {0, 0, 1, 2}}, false, false, false,
       {30, 30}, {0, 0, 30, 30}, 30, 40, 6, ErrInterpolation},
      {"degenerate at 1e-10", false, {{0, 0, 1e-10, 2}, {0, 1, 0, 2}}, false, false, false, {30, 30},
       {0, 0, 30, 30}, 30, 40, 1, ErrCoefficients},
      {"degeneracy before the source origin", false, {{0, 1, 2, 2}, {0, 0.5, 1, 2}}, false, false, false, {30, 30},
       {30, 0, 30, 30}, 30, 40, 1, ErrCoefficients},
      {"source origin outside", false, {{0, 1, 0, 2}, {0, 0, 1, 2}}, false, false, false, {30, 30}, {30, 0, 30, 30},
       30, 40, 1, WarnSrcRoiOutside},
      {"one column after clipping", false, {{0, 1, 0, 2}, {0, 0, 1, 2}}, false, false, false, {30, 30},
       {29, 0, 5, 5}, 30, 40, 4, ErrSrcRect},
      {"non-finite constant", false, {{0, 1, 0, INFINITY}, {0, 0, 1, 2}}, false, false, false, {30, 30},
       {0, 0, 30, 30}, 30, 40, 1, ErrCoefficients},
      {"affine back: non-finite constant", true, {{0, 1, 0, NAN}, {0, 0, 1, 2}}, false, false, false, {30, 30},
       {0, 0, 30, 30}, 30, 40, 1, ErrCoefficients},
      {"outside the destination", false, {{0, 1, 0, 200}, {0, 0, 1, 2}}, false, false, false, {30, 30},
       {0, 0, 30, 30}, 30, 40, 1, WarnQuadOutside},
      {"affine back: outside the destination", true, {{0, 1, 0, -200}, {0, 0, 1, 2}}, false, false, false, {30, 30},
       {0, 0, 30, 30}, 30, 40, 2, WarnQuadOutside},
  };
  for (const Case& k : cases) {
    const auto f = warpFn<uint8_t>(k.back, 0);
    // Casting the typed null yields a null pointer to a coefficient row, the type the entries
    // take.
    const double(*c)[4] = k.nullCoeffs ? reinterpret_cast<const double(*)[4]>(kNoCoeffs) : k.c;
    EXPECT_EQ(f(k.nullSrc ? nullptr : src.data(), k.size, k.sstep, k.sr, dst.data(), k.dstep, {0, 0, 40, 40}, c,
                k.interp, k.nullBuf ? nullptr : buf.data()),
              k.want)
        << k.what;
    // Checked after each call and fatal on a mismatch, so the message names the case that wrote
    // and later cases do not run on a spoiled buffer.
    for (uint8_t v : dst) ASSERT_EQ(v, 0xEE) << k.what;
    for (uint8_t v : buf) ASSERT_EQ(v, 0x55) << k.what;
  }
  // 2e-10 at the absolute threshold is not degenerate.
  const double notDegenerate[2][4] = {{0, 0, 2e-10, 2}, {0, 1, 0, 2}};
  // The determinant is 0·0 − 2e-10·1, twice the refused size. Only ErrCoefficients is ruled out
  // here, and the call may get as far as writing, so it stands after the loop that relies on the
  // fills.
  EXPECT_NE(wyqiWarpBilinear_8u_C1R(src.data(), {30, 30}, 30, {0, 0, 30, 30}, dst.data(), 40, {0, 0, 40, 40},
                                    notDegenerate, 1, buf.data()),
            ErrCoefficients);
  // A one-column source region has no −57 test backward: the bilinear path runs it; on the affine path the
  // destination quadrangle of a zero-width region is degenerate.
  const double shift[2][4] = {{0, 1, 0, -10}, {0, 0, 1, 0}};
  // The same map as the shift but for a small xy term, which is enough to leave the affine path.
  const double bent[2][4] = {{1e-4, 1, 0, -10}, {0, 0, 1, 0}};
  EXPECT_EQ(wyqiWarpBilinearBack_8u_C1R(src.data(), {30, 30}, 30, {29, 0, 5, 30}, dst.data(), 40, {0, 0, 40, 40},
                                        bent, 4, buf.data()),
            StatusOk);
  // Clipping leaves column 29 alone, and x = X − 10 puts both its sides at X = 39, so the four
  // corners enclose no area.
  EXPECT_EQ(wyqiWarpBilinearBack_8u_C1R(src.data(), {30, 30}, 30, {29, 0, 5, 30}, dst.data(), 40, {0, 0, 40, 40},
                                        shift, 4, buf.data()),
            ErrCoefficients);
}

template <class T>
T sampleValue(std::mt19937& rng) {
  // Multiples of 1/64 up to 19999/64 ≈ 312.5 are exact floats, so the samples themselves bring no
  // rounding error into the comparison.
  if constexpr (std::is_same_v<T, float>) return float(rng() % 20000) / 64.0f;
  return T(rng() % (sizeof(T) == 1 ? 256 : 65536));
}

// The step is in bytes while the width is in pixels of E elements. Padding between rows is not
// written, and memcpy keeps the store valid whatever the alignment of base and step. The draws run
// row by row, so a seed fixes the image.
template <class T>
void fillImage(uint8_t* base, int width, int height, int E, int step, std::mt19937& rng) {
  for (int r = 0; r < height; ++r)
    for (int k = 0; k < width * E; ++k) {
      const T v = sampleValue<T>(rng);
      std::memcpy(base + r * step + k * sizeof(T), &v, sizeof v);
    }
}

TEST(WarpBilinearEntry, ForwardShiftByFiveAndThree) {
  const int W = 12, H = 9;
  std::mt19937 rng(3);
  std::vector<uint8_t> src(W * 3 * H);
  fillImage<uint8_t>(src.data(), W, H, 3, W * 3, rng);
  // Source pixel (x, y) lands on (x + 5, y + 3), so the 12 × 9 source covers columns 5 to 16 and
  // rows 3 to 11 of the 20 × 16 destination.
  const double c[2][4] = {{0, 1, 0, 5}, {0, 0, 1, 3}};
  std::vector<uint8_t> dst(20 * 3 * 16, 7), buf(4096);
  ASSERT_EQ(wyqiWarpBilinear_8u_C3R(src.data(), {W, H}, W * 3, {0, 0, W, H}, dst.data(), 60, {0, 0, 20, 16}, c, 1,
                                    buf.data()),
            StatusOk);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 20; ++x)
      for (int ch = 0; ch < 3; ++ch) {
        // The outermost source columns and rows count as covered: (5, 3) must hold source (0, 0)
        // and (16, 11) source (11, 8). This pins down the edges that checkAffine leaves out of its
        // comparison.
        const bool in = x >= 5 && x < 5 + W && y >= 3 && y < 3 + H;
        ASSERT_EQ(dst[(y * 20 + x) * 3 + ch], in ? src[((y - 3) * W + x - 5) * 3 + ch] : 7) << x << "," << y;
      }
}

// The affine map of a warp as destination-to-source coefficients in long double.
struct Affine {
  // Source x is a[0]·X + a[1]·Y + a[2], and source y is a[3]·X + a[4]·Y + a[5].
  long double a[6];
};
// Solves the 2 × 2 system by its determinant and ignores the xy terms, so it holds for affine maps
// with D ≠ 0 only. For X = 2x + 3, Y = y: D = 2, a[0] = 0.5 and a[2] = −1.5, so X = 3 goes back to
// x = 0.
Affine inverseOf(const double c[2][4]) {
  const long double a0 = c[0][1], a1 = c[0][2], a2 = c[0][3], a3 = c[1][1], a4 = c[1][2], a5 = c[1][3];
  const long double D = a0 * a4 - a1 * a3;
  return {{a4 / D, -a1 / D, (a1 * a5 - a4 * a2) / D, -a3 / D, a0 / D, (a3 * a2 - a0 * a5) / D}};
}

// Exact bilinear blend from the definition (base pulled back on the last column and row).
template <class T>
long double bilinearAt(const rf::Src<T>& s, long double x, long double y, int xLast, int yLast, int ch) {
  int ix = int(x), iy = int(y);
  // Keeps the right and lower taps inside the image. With xLast = 25, x = 25 takes base 24 and
  // fraction 1, which gives column 25 exactly. It needs at least two columns and rows, since xLast
  // = 0 would give base −1; checkAffine turns such sources to nearest first.
  ix = ix < 0 ? 0 : ix >= xLast ? xLast - 1 : ix;
  iy = iy < 0 ? 0 : iy >= yLast ? yLast - 1 : iy;
  // Taken from the limited base, so the fraction can reach 1 on the last column or row.
  const long double fx = x - ix, fy = y - iy;
  const long double t = s.at(ix, iy, ch) * (1 - fx) + s.at(ix + 1, iy, ch) * fx;
  const long double b = s.at(ix, iy + 1, ch) * (1 - fx) + s.at(ix + 1, iy + 1, ch) * fx;
  return t * (1 - fy) + b * fy;
}

// One affine warp of every pixel of a destination image against the reference: covered when the source
// position lies in the clipped source region (pixels within 1e-9 of its edges are not compared), the value
// from the kind's definition (nearest exact away from ties, the others within one unit, 32f relative 1e-5).
template <class T>
void checkAffine(bool back, const double c[2][4], Size2D size, Rect2D srcRoi, int layout, int32_t kind,
                 const char* what) {
  const int E = layout == 0 ? 1 : layout == 1 ? 3 : 4;
  const int W = size.width, H = size.height;
  // Two spare elements per row keep the step different from the row's width, so mixing up the two
  // reads the wrong samples.
  const int step = W * E * int(sizeof(T)) + 2 * int(sizeof(T));
  GuardedImage<T> src(W * E, H, step, Guard::After);
  // The seed depends on the layout alone: every map and kind run on the same size and type sees
  // the same image.
  std::mt19937 rng(11 + layout);
  fillImage<T>(reinterpret_cast<uint8_t*>(src.data()), W, H, E, step, rng);
  const rf::Src<T> s{reinterpret_cast<const uint8_t*>(src.data()), step, E};
  const int sx0 = srcRoi.x, sy0 = srcRoi.y;
  // Last column and row, inclusive, after clipping. Region {1, 2, 40, 17} in a 26 × 21 source
  // gives sx1 = min(41, 26) − 1 = 25 and sy1 = min(19, 21) − 1 = 18.
  const int sx1 = std::min(srcRoi.x + srcRoi.width, W) - 1, sy1 = std::min(srcRoi.y + srcRoi.height, H) - 1;
  // Leaves a margin on all four sides of the 36 × 30 image (columns 0–1 and 33–35, rows 0 and
  // 28–29), so writes outside the region are caught. The map's X and Y count from the image's
  // origin, not the region's.
  const Rect2D dr = {2, 1, 31, 27};
  const int DW = 36, DH = 30, dstStep = DW * E * int(sizeof(T));
  int32_t bytes = 0;
  // The query gets the same sizes, regions, map and kind as the warp, and its answer is the whole
  // allocation: a figure too small shows up as a fault on the guard page.
  ASSERT_EQ(wyqiWarpBilinearGetBufferSize(size, srcRoi, dr, back ? 1 : 0, c, kind, &bytes), StatusOk) << what;
  GuardedBuffer<uint8_t> buf(bytes, Guard::After);
  std::vector<T> dst(DW * E * DH, T(77));
  ASSERT_EQ(warpFn<T>(back, layout)(src.data(), size, step, srcRoi, dst.data(), dstStep, dr, c, kind, buf.data()),
            StatusOk)
      << what;
  // The kind that runs: one pixel wide or high nearest, cubic below 4 × 4 linear.
  int32_t k = kind & 0x7FFFFFFF;
  // The order matters: one column or row wins over the cubic rule. A 3 × 5 source with kind 4 is
  // checked as linear, 4 × 4 is the smallest checked as cubic, and kind 6 is not reduced by size.
  if (W == 1 || H == 1)
    k = 1;
  else if (k == 4 && (W < 4 || H < 4))
    k = 2;
  const Affine inv = inverseOf(c);
  // Counts pixels whose value was compared, so that a warp whose pixels are all skipped or
  // uncovered cannot pass.
  int compared = 0;
  for (int Y = 0; Y < DH; ++Y)
    for (int X = 0; X < DW; ++X) {
      const T* got = &dst[(Y * DW + X) * E];
      const bool inRoi = X >= dr.x && Y >= dr.y && X < dr.x + dr.width && Y < dr.y + dr.height;
      long double x, y;
      // Backward coefficients already lead from destination to source. The casts make the products
      // and sums long double, as they are on the forward side through inv.
      if (back) {
        x = c[0][1] * (long double)X + c[0][2] * (long double)Y + c[0][3];
        y = c[1][1] * (long double)X + c[1][2] * (long double)Y + c[1][3];
      } else {
        x = inv.a[0] * X + inv.a[1] * Y + inv.a[2];
        y = inv.a[3] * X + inv.a[4] * Y + inv.a[5];
      }
      const long double eps = 1e-9L;
      auto nearEdge = [&](long double v, int lo, int hi) { return std::fabs(v - lo) < eps || std::fabs(v - hi) < eps; };
      // Rounding may put such a position on either side of the edge. In the backward rotation,
      // pixel (4, 6) has x = 0.8·4 + 0.3·6 − 4 = 1, exactly sx0, and is skipped.
      if (nearEdge(x, sx0, sx1) || nearEdge(y, sy0, sy1)) continue;
      // Strict comparisons suffice because positions on the edges have already been left out.
      const bool covered = inRoi && x > sx0 && x < sx1 && y > sy0 && y < sy1;
      // A region one column or row wide has no interior, so covered stays false for it; positions
      // within 1e-6 of its line are left undecided instead of being required to stay untouched.
      const bool line = (sx0 == sx1 && std::fabs(x - sx0) < 1e-6L) || (sy0 == sy1 && std::fabs(y - sy0) < 1e-6L);
      if (line) continue;
      // Includes the pixels outside the destination region: every channel must still hold the
      // fill.
      if (!covered) {
        for (int ch = 0; ch < E; ++ch) ASSERT_EQ(got[ch], T(77)) << what << " (" << X << "," << Y << ")";
        continue;
      }
      long double want[4];
      T out[4];
      if (k == 1) {
        const long double hx = x - std::floor(x), hy = y - std::floor(y);
        // Near a half, the rounding of the position decides which neighbour is picked, so neither
        // is demanded.
        if (std::fabs(hx - 0.5L) < 1e-6L || std::fabs(hy - 0.5L) < 1e-6L) continue;
        // Covered positions are above 0, so truncating after adding 0.5 rounds to nearest: 7.4
        // gives 7 and 7.6 gives 8.
        const int cx = int(x + 0.5L), cy = int(y + 0.5L);
        for (int ch = 0; ch < E; ++ch) ASSERT_EQ(got[ch], s.at(cx, cy, ch)) << what << " (" << X << "," << Y << ")";
        ++compared;
        continue;
      }
      if (k == 2) {
        for (int ch = 0; ch < E; ++ch) want[ch] = bilinearAt(s, x, y, W - 1, H - 1, ch);
      } else {
        // The limits come from the whole source, not from the clipped region.
        const rf::Box b{-1, -1, W, H, W - 1, H - 1};
        // Floats near 25 lie about 2e-6 apart; the tolerances below absorb that narrowing.
        const float fx = float(double(x)), fy = float(double(y));
        if (k == 6)
          rf::catmullRom(s, fx, fy, b, out, E);
        else if constexpr (std::is_same_v<T, uint16_t>)
          rf::cubicLagrange(s, fx, fy, b, out, E);
        else
          rf::cubicShared(s, fx, fy, b, out, E);
        // The cubic references answer in T, so for integer types want is a whole number here,
        // while the linear blend above stays unrounded.
        for (int ch = 0; ch < E; ++ch) want[ch] = out[ch];
      }
      for (int ch = 0; ch < E; ++ch) {
        // The fixed 1e-3 keeps the allowance above zero for values near 0; at 312 the total is
        // about 0.0041.
        if (std::is_same_v<T, float>)
          ASSERT_NEAR(double(got[ch]), double(want[ch]), 1e-5 * std::fabs(double(want[ch])) + 1e-3)
              << what << " kind " << k << " (" << X << "," << Y << ")";
        else
          ASSERT_NEAR(double(got[ch]), double(want[ch]), 1.0) << what << " kind " << k << " (" << X << "," << Y << ")";
      }
      ++compared;
    }
  EXPECT_GT(compared, 3) << what;
}

struct AffineCase {
  const char* what;
  bool back;
  double c[2][4];
};
// A negative determinant reverses the corner order: the forward mirror has −1.1·1.2 = −1.32. The
// partly outside maps move part of the source beyond the destination region; the forward one sends
// source (0, 0) to (−5, 2).
const AffineCase kAffineCases[] = {
    {"forward rotation and scale", false, {{0, 0.9, -0.35, 10}, {0, 0.3, 0.95, 1}}},
    {"forward mirror (reversed orientation)", false, {{0, -1.1, 0, 34}, {0, 0.2, 1.2, -1}}},
    {"forward partly outside", false, {{0, 1.4, 0.1, -5}, {0, -0.2, 1.5, 2}}},
    {"backward rotation", true, {{0, 0.8, 0.3, -4}, {0, -0.25, 0.9, 3}}},
    {"backward mirror", true, {{0, -0.7, 0, 24}, {0, 0.1, 0.6, 1}}},
    {"backward partly outside", true, {{0, 1.2, 0, -3}, {0, 0, 0.9, -2}}},
};

template <class T>
void checkAffineTable() {
  for (const AffineCase& a : kAffineCases)
    for (int layout = 0; layout < 3; ++layout)
      for (int32_t kind : {1, 2, 4, 6}) {
        // The backward entries refuse kind 6, as the table of checks expects.
        if (a.back && kind == 6) continue;
        checkAffine<T>(a.back, a.c, {26, 21}, {1, 2, 40, 17}, layout, kind, a.what);
        // A fatal assertion leaves only checkAffine, so without this test the loops would carry on
        // and repeat the failure for each remaining combination.
        if (::testing::Test::HasFatalFailure()) return;
      }
}

TEST(WarpBilinearEntry, AffineWarpsAgainstReference8u) { checkAffineTable<uint8_t>(); }
TEST(WarpBilinearEntry, AffineWarpsAgainstReference16u) { checkAffineTable<uint16_t>(); }
TEST(WarpBilinearEntry, AffineWarpsAgainstReference32f) { checkAffineTable<float>(); }

TEST(WarpBilinearEntry, SmallSourcesRunTheReducedKinds) {
  // The enlargement gives even a 2 × 2 source, one step between its columns and rows, a quadrangle
  // of about 6.5 × 5.5 pixels, enough to pass the minimum count of compared pixels.
  const double fwd[2][4] = {{0, 6.5, 0.4, 3}, {0, -0.3, 5.5, 4}};
  const double back[2][4] = {{0, 0.12, 0.01, -0.4}, {0, 0.02, 0.3, -0.7}};
  // 3 × 5 and 5 × 3 fall short of four in one direction each, 2 × 2 in both, and 4 × 4 is the
  // first size that keeps the cubic.
  for (Size2D size : {Size2D{2, 2}, Size2D{3, 5}, Size2D{4, 4}, Size2D{5, 3}})
    for (int32_t kind : {1, 2, 4, 6}) {
      checkAffine<uint8_t>(false, fwd, size, {0, 0, size.width, size.height}, 0, kind, "forward small source");
      checkAffine<float>(false, fwd, size, {0, 0, size.width, size.height}, 2, kind, "forward small source");
      if (kind != 6)
        checkAffine<uint16_t>(true, back, size, {0, 0, size.width, size.height}, 1, kind, "backward small source");
      if (::testing::Test::HasFatalFailure()) return;
    }
  // A source one pixel wide runs nearest on the backward bilinear path whatever the kind.
  std::vector<uint8_t> col(9);
  for (int i = 0; i < 9; ++i) col[i] = uint8_t(20 * i + 5);
  // The xy term 1e-3 keeps this map off the affine path.
  const double bent[2][4] = {{1e-3, 0.01, 0, -0.05}, {0, 0.01, 0.3, 0.2}};
  std::vector<uint8_t> buf(4096), first;
  for (int32_t kind : {1, 2, 4}) {
    std::vector<uint8_t> dst(20 * 20, 3);
    ASSERT_EQ(wyqiWarpBilinearBack_8u_C1R(col.data(), {1, 9}, 1, {0, 0, 1, 9}, dst.data(), 20, {0, 0, 20, 20}, bent,
                                          kind, buf.data()),
              StatusOk);
    // Kind 1 runs first and is nearest by request, so its image is the one that kinds 2 and 4 must
    // reproduce.
    if (first.empty()) first = dst;
    EXPECT_EQ(dst, first) << kind;
  }
}

TEST(WarpBilinearEntry, ForwardSmoothingBlendsTheOuterPixel) {
  // X = x + 0.25·y + 10: the left edge crosses row 1 at x = 10.25 with the quadrangle to its right.
  const int W = 20, H = 20;
  std::vector<uint8_t> src(W * H);
  // Samples stay within 40 to 189, so a linear blend of them cannot give 200, and a pixel holding
  // the fill 200 is one the plain warp did not write.
  for (int i = 0; i < W * H; ++i) src[i] = uint8_t(40 + (i * 7) % 150);
  const double c[2][4] = {{0, 1, 0.25, 10}, {0, 0, 1, 0}};
  std::vector<uint8_t> buf(8192), plain(40 * 30, 200), smooth = plain;
  ASSERT_EQ(wyqiWarpBilinear_8u_C1R(src.data(), {W, H}, W, {0, 0, W, H}, plain.data(), 40, {0, 0, 40, 30}, c, 2,
                                    buf.data()),
            StatusOk);
  // The top bit asks for smoothing and the remaining bits are still kind 2; the cast is needed
  // because the literal does not fit a positive int32_t.
  ASSERT_EQ(wyqiWarpBilinear_8u_C1R(src.data(), {W, H}, W, {0, 0, W, H}, smooth.data(), 40, {0, 0, 40, 30}, c,
                                    int32_t(0x80000002u), buf.data()),
            StatusOk);
  EXPECT_EQ(plain[1 * 40 + 10], 200);
  // Pixel 10 lies 0.25 outside the edge, so it keeps a quarter of the background and takes the
  // rest from its inner neighbour. Pixel 11 reads x = 0.75 between 180 and 187, about 185, which
  // makes 50 + 138.75 + 0.5, cut to 189.
  EXPECT_EQ(int(smooth[1 * 40 + 10]), int(0.25 * 200 + 0.75 * smooth[1 * 40 + 11] + 0.5));
  for (int i = 0; i < 40 * 30; ++i)
    if (plain[i] != smooth[i]) EXPECT_EQ(plain[i], 200) << "only outer pixels change, " << i;
  // A rectangle (a shift) is not smoothed.
  const double shift[2][4] = {{0, 1, 0, 3}, {0, 0, 1, 2}};
  // Both images start equal, so any difference comes from the smoothing bit alone.
  std::vector<uint8_t> a(40 * 30, 200), b = a;
  wyqiWarpBilinear_8u_C1R(src.data(), {W, H}, W, {0, 0, W, H}, a.data(), 40, {0, 0, 40, 30}, shift, 2, buf.data());
  wyqiWarpBilinear_8u_C1R(src.data(), {W, H}, W, {0, 0, W, H}, b.data(), 40, {0, 0, 40, 30}, shift,
                          int32_t(0x80000002u), buf.data());
  EXPECT_EQ(a, b);
}

TEST(WarpBilinearEntry, ForwardAffineMasksUnderflowAndClearsItsFlag) {
  // Values near the smallest normal blended with fractional weights give subnormal results.
  const int W = 16, H = 16;
  std::vector<float> src(W * H);
  // Both values are normal floats just above 1.18e-38, but a weighted part such as 0.5·1.2e-38
  // falls below that limit.
  for (int i = 0; i < W * H; ++i) src[i] = (i & 1) ? 1.5e-38f : 1.2e-38f;
  const double c[2][4] = {{0, 1.3, 0.2, 0.3}, {0, -0.1, 1.2, 0.4}};
  std::vector<float> dst(24 * 24, 0.0f);
  std::vector<uint8_t> buf(8192);
  const unsigned saved = _mm_getcsr();
  // 0x083F clears the underflow mask and the six exception flags; 0x1780 masks the other five
  // exceptions. An underflow inside the call would now trap unless the entry masks it for its own
  // arithmetic.
  _mm_setcsr((saved & ~0x083Fu) | 0x1780u);  // underflow unmasked, flags clear, others masked
  const StatusCode st = wyqiWarpBilinear_32f_C1R(src.data(), {W, H}, W * 4, {0, 0, W, H}, dst.data(), 24 * 4,
                                                 {0, 0, 24, 24}, c, 2, buf.data());
  // Read before the restore, since that would overwrite the state under test. The expectations
  // wait until after it, so the test framework runs with the usual control word.
  const unsigned after = _mm_getcsr();
  _mm_setcsr(saved);
  EXPECT_EQ(st, StatusOk);
  EXPECT_EQ(after & 0x0800u, 0u) << "underflow unmasked again";
  EXPECT_EQ(after & 0x0010u, 0u) << "underflow flag clear as before";
}

TEST(WarpBilinearEntry, CoverageAndPicksIgnoreTheRoundingMode) {
  const int W = 23, H = 19;
  std::mt19937 rng(9);
  std::vector<uint8_t> src(W * H);
  fillImage<uint8_t>(src.data(), W, H, 1, W, rng);
  // Coefficients that put no position within rounding of a pick's tie (the double sums themselves follow
  // the mode).
  const double fwd[2][4] = {{0, 0.9317, -0.3713, 9.4371}, {0, 0.3119, 0.9707, 0.5173}};
  // The forward map again with small xy terms, which sends it through the bilinear path.
  const double bilin[2][4] = {{0.0031, 0.9317, -0.3713, 9.4371}, {0.0023, 0.3119, 0.9707, 0.5173}};
  const double back[2][4] = {{0, 0.8123, 0.3117, -4.4371}, {0, -0.2719, 0.9013, 3.4629}};
  std::vector<uint8_t> buf(16384);
  for (bool b : {false, true})
    for (const double(*c)[4] : {fwd, bilin, back}) {
      // Pairs each map with its direction: the backward map runs only when b is true, the two
      // forward maps only when it is false.
      if (b != (c == back)) continue;
      std::vector<uint8_t> first;
      // The two rounding bits: to nearest, down, up and toward zero. The first mode's image is the
      // reference for the other three.
      for (unsigned rc : {0x0000u, 0x2000u, 0x4000u, 0x6000u}) {
        std::vector<uint8_t> dst(36 * 30, 5);
        const unsigned saved = _mm_getcsr();
        _mm_setcsr((saved & ~0x6000u) | rc);
        const StatusCode st = warpFn<uint8_t>(b, 0)(src.data(), {W, H}, W, {0, 0, W, H}, dst.data(), 36,
                                                    {0, 0, 36, 30}, c, 1, buf.data());
        // Restored ahead of the assertion, which may return from the test and would otherwise
        // leave the altered mode in force.
        _mm_setcsr(saved);
        ASSERT_EQ(st, StatusOk);
        if (first.empty())
          first = dst;
        else
          EXPECT_EQ(dst, first) << "rounding " << rc << (b ? " backward" : " forward");
      }
    }
}

TEST(WarpBilinearEntry, BuildsAgree) {
  std::vector<float> src(40 * 33);
  for (size_t i = 0; i < src.size(); ++i) src[i] = float((i * 7919) % 1000) / 7.0f;
  const double affine[2][4] = {{0, 1.1, -0.3, 6.2}, {0, 0.25, 1.05, 1.7}};
  const double bilin[2][4] = {{0.004, 1.1, -0.3, 6.2}, {-0.003, 0.25, 1.05, 1.7}};
  const double back[2][4] = {{0, 0.8, 0.3, -4}, {0, -0.25, 0.9, 3}};
  std::vector<uint8_t> buf(16384);
  for (const double(*c)[4] : {affine, bilin})
    for (int32_t kind : {1, 2, 4, 6, int32_t(0x80000002u)}) {
      // Off the affine path kind 6 is refused, so there would be no image to compare.
      if (c == bilin && kind == 6) continue;
      EXPECT_TRUE(buildsAgree("wyqimage", "wyqiWarpBilinear_32f_C1R", 56 * 44,
                              [&](decltype(&wyqiWarpBilinear_32f_C1R) f, Wyq32f* out) {
                                // The warp is called through f and not by name, so that the
                                // function handed in is the one that runs. Steps are in bytes: 160
                                // = 40 floats of 4.
                                return f(src.data(), {40, 33}, 160, {0, 0, 40, 33}, out, 56 * 4, {0, 0, 56, 44}, c,
                                         kind, buf.data());
                              }))
          << kind;
    }
  std::vector<uint8_t> src8(40 * 3 * 33);
  // The multiplier is odd, so the wrapped values pass through all 256 bytes before they repeat.
  for (size_t i = 0; i < src8.size(); ++i) src8[i] = uint8_t(i * 31 + 7);
  for (int32_t kind : {1, 2, 4})
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiWarpBilinearBack_8u_C3R", 56 * 3 * 44,
                            [&](decltype(&wyqiWarpBilinearBack_8u_C3R) f, Wyq8u* out) {
                              return f(src8.data(), {40, 33}, 120, {0, 0, 40, 33}, out, 56 * 3, {0, 0, 56, 44}, back,
                                       kind, buf.data());
                            }))
        << kind;
}

}  // namespace
