// Quadrangle bilinear warp: the checks in order with the destination untouched; whole warps of every type,
// layout and kind against a reference that inverts the destination quadrangle's bilinear map in long double
// (Newton) per pixel centre and samples with the remap's reference point models, with a work buffer of
// exactly the queried size against a guard page and a guarded source; the edge-smoothing pass changing only
// pixels beside slanted edges; agreement of the builds.
#include <gtest/gtest.h>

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

// One signature covers the nine entry points. The first corner array belongs to the source and the
// second to the destination, and corner n of one maps to corner n of the other.
template <class T>
using QuadFn = StatusCode (*)(const T*, Size2D, int32_t, Rect2D, const double[4][2], T*, int32_t, Rect2D,
                              const double[4][2], int32_t, Wyq8u*);
// The primary template has no body, so a pixel type without a specialization below fails at link
// time instead of reaching a wrong entry point.
template <class T>
QuadFn<T> quadFn(int layout);
// W is pasted into the function names. The table order C1, C3, C4 must stay in step with elems in
// checkQuads, which passes its loop index as layout.
#define WYQ_QUAD_OF(T, W)                                                                              \
  template <>                                                                                          \
  QuadFn<T> quadFn<T>(int layout) {                                                                    \
    const QuadFn<T> f[3] = {wyqiWarpBilinearQuad_##W##_C1R, wyqiWarpBilinearQuad_##W##_C3R,           \
                            wyqiWarpBilinearQuad_##W##_C4R};                                           \
    return f[layout];                                                                                  \
  }
WYQ_QUAD_OF(uint8_t, 8u)
WYQ_QUAD_OF(uint16_t, 16u)
WYQ_QUAD_OF(float, 32f)

TEST(WarpBilinearQuad, ChecksInOrderLeaveTheDestination) {
  // The destination and the work buffer get fixed patterns, so a write by a call that ends in an
  // error or a warning shows up as a changed byte.
  std::vector<uint8_t> src(30 * 30, 9), dst(40 * 40, 0xEE), buf(4096, 0x55);
  const double sq[4][2] = {{2, 2}, {25, 3}, {27, 26}, {1, 24}};
  const double dq[4][2] = {{5, 4}, {35, 6}, {33, 36}, {3, 30}};
  // The corners of sq with the second and third swapped, which makes two sides cross.
  const double bow[4][2] = {{2, 2}, {27, 26}, {25, 3}, {1, 24}};
  // The first three corners share y = 2, so they lie on one line although the four points are
  // distinct.
  const double line[4][2] = {{2, 2}, {12, 2}, {22, 2}, {1, 24}};
  const double nanq[4][2] = {{2, 2}, {25, NAN}, {27, 26}, {1, 24}};
  const double infq[4][2] = {{5, 4}, {INFINITY, 6}, {33, 36}, {3, 30}};
  const double far[4][2] = {{105, 4}, {135, 6}, {133, 36}, {103, 30}};
  // Spans 5.1 to 5.9 in x and 4.1 to 4.9 in y, so it lies inside the region yet holds no integer
  // position.
  const double between[4][2] = {{5.1, 4.1}, {5.9, 4.1}, {5.9, 4.9}, {5.1, 4.9}};
  const double (*kNull)[2] = nullptr;
  // Several rows carry two faults, and the expected status shows which check comes first: the null
  // buffer also has a zero source step, the empty destination region also has a zero source step,
  // the zero destination step comes with kind 6, kind 6 comes with a bow tie, and the bow tie
  // comes with a source region starting at the width. Moving a check in the library therefore
  // breaks a row here.
  struct Case {
    const char* what;
    const double (*s)[2];
    const double (*d)[2];
    Size2D size;
    Rect2D sr, dr;
    int32_t sstep, dstep, interp;
    bool nullBuf;
    StatusCode want;
  } cases[] = {
      {"null quadrangle", sq, kNull, {30, 30}, {0, 0, 30, 30}, {0, 0, 40, 40}, 30, 40, 1, false, ErrNullPointer},
      {"null buffer", sq, dq, {30, 30}, {0, 0, 30, 30}, {0, 0, 40, 40}, 0, 40, 1, true, ErrNullPointer},
      {"size before step", sq, dq, {30, 30}, {0, 0, 30, 30}, {0, 0, 0, 40}, 0, 40, 1, false, ErrSize},
      {"step before interpolation", sq, dq, {30, 30}, {0, 0, 30, 30}, {0, 0, 40, 40}, 30, 0, 6, false, ErrStep},
      {"kind 6", bow, dq, {30, 30}, {0, 0, 30, 30}, {0, 0, 40, 40}, 30, 40, 6, false, ErrInterpolation},
      {"bow tie", bow, dq, {30, 30}, {30, 0, 30, 30}, {0, 0, 40, 40}, 30, 40, 1, false, ErrQuad},
      {"three on a line", sq, line, {30, 30}, {0, 0, 30, 30}, {0, 0, 40, 40}, 30, 40, 2, false, ErrQuad},
      {"NaN vertex", nanq, dq, {30, 30}, {0, 0, 30, 30}, {0, 0, 40, 40}, 30, 40, 1, false, ErrQuad},
      {"infinite vertex", sq, infq, {30, 30}, {0, 0, 30, 30}, {0, 0, 40, 40}, 30, 40, 1, false, ErrQuad},
      {"srcRoi.x at the width", sq, dq, {30, 30}, {30, 0, 30, 30}, {0, 0, 40, 40}, 30, 40, 1, false,
       WarnSrcRoiOutside},
      {"source quadrangle beside the region", far, dq, {30, 30}, {0, 0, 30, 30}, {0, 0, 40, 40}, 30, 40, 1, false,
       WarnQuadOutside},
      {"destination quadrangle outside", sq, far, {30, 30}, {0, 0, 30, 30}, {0, 0, 40, 40}, 30, 40, 1, false,
       WarnQuadOutside},
      {"between pixel centres", sq, between, {30, 30}, {0, 0, 30, 30}, {0, 0, 40, 40}, 30, 40, 1, false,
       WarnQuadOutside},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(wyqiWarpBilinearQuad_8u_C1R(src.data(), k.size, k.sstep, k.sr, k.s, dst.data(), k.dstep, k.dr, k.d,
                                          k.interp, k.nullBuf ? nullptr : buf.data()),
              k.want)
        << k.what;
    // The rows that expect a warning are held to this too, so a warning means that nothing was
    // drawn.
    for (uint8_t v : dst) ASSERT_EQ(v, 0xEE) << k.what;
    for (uint8_t v : buf) ASSERT_EQ(v, 0x55) << k.what;
  }
}

// (u, v) in the unit square with B(u, v) = (X, Y) for the bilinear map through the corners of q; Newton in
// long double from the centre.
bool unitOf(const double q[4][2], long double X, long double Y, long double* u, long double* v) {
  // The start does not depend on the target. The loop runs a fixed 60 steps with no convergence
  // test, so only the finiteness check at the end tells a failed inversion from a good one.
  long double a = 0.5L, b = 0.5L;
  for (int it = 0; it < 60; ++it) {
    long double fx = 0, fy = 0, dau[2] = {0, 0}, dav[2] = {0, 0};
    // Corner weights in the order (0,0), (1,0), (1,1), (0,1). They sum to 1, and at the start each
    // is 0.25.
    const long double w[4] = {(1 - a) * (1 - b), a * (1 - b), a * b, (1 - a) * b};
    // The derivatives of w by a and by b; each set sums to 0.
    const long double wa[4] = {-(1 - b), 1 - b, b, -b}, wb[4] = {-(1 - a), -a, a, 1 - a};
    for (int n = 0; n < 4; ++n) {
      fx += w[n] * q[n][0], fy += w[n] * q[n][1];
      dau[0] += wa[n] * q[n][0], dau[1] += wa[n] * q[n][1];
      dav[0] += wb[n] * q[n][0], dav[1] += wb[n] * q[n][1];
    }
    fx -= X, fy -= Y;
    // Determinant of the Jacobian. If it becomes zero, the divisions below give infinities or
    // NaNs, which stay in a and b and make the function return false.
    const long double det = dau[0] * dav[1] - dav[0] * dau[1];
    // Cramer's rule for the Newton step. The residual and the derivatives were all taken before a
    // changes, so updating a ahead of b does not mix two iterations.
    a -= (fx * dav[1] - fy * dav[0]) / det;
    b -= (dau[0] * fy - dau[1] * fx) / det;
  }
  *u = a, *v = b;
  // Points outside the quadrangle may still give finite values, outside 0 … 1. The caller has to
  // test the range itself, and it counts a failed inversion as not covered.
  return std::isfinite(double(a)) && std::isfinite(double(b));
}

// For each layout, pair and kind, warps once and then walks the whole destination, margins
// included. A pixel is skipped where rounding could decide either way, required to be untouched
// where nothing may be drawn, or compared with the reference.
template <class T>
void checkQuads() {
  const int W = 26, H = 21;
  const Rect2D srcRoi = {1, 2, 40, 17};  // clipped to columns 1 … 25, rows 2 … 18
  // Inclusive bounds of the clipped region: x ends at min(1 + 40, 26) − 1 = 25 and y at min(2 +
  // 17, 21) − 1 = 18.
  const int sx0 = 1, sy0 = 2, sx1 = 25, sy1 = 18;
  // The second pair is the first with both corner lists reversed, so it describes the same mapping
  // with the opposite winding. The last has its source corners exactly on the region's bounds.
  struct Pair {
    const char* what;
    double s[4][2], d[4][2];
  } pairs[] = {
      {"general, inside", {{2.2, 3.1}, {24.6, 2.5}, {23.3, 17.7}, {1.5, 16.2}}, {{3.3, 2.2}, {30.4, 4.1}, {28.8, 18.6}, {1.2, 15.5}}},
      {"reversed orientation", {{1.5, 16.2}, {23.3, 17.7}, {24.6, 2.5}, {2.2, 3.1}}, {{1.2, 15.5}, {28.8, 18.6}, {30.4, 4.1}, {3.3, 2.2}}},
      {"source partly outside", {{-3.0, 0.5}, {28.0, 2.0}, {24.0, 23.0}, {0.5, 19.5}}, {{-2.5, 1.0}, {34.0, 3.0}, {31.0, 24.0}, {2.0, 20.0}}},
      {"rectangle to rectangle", {{1, 2}, {25, 2}, {25, 18}, {1, 18}}, {{0, 0}, {33, 0}, {33, 19}, {0, 19}}},
  };
  const int elems[3] = {1, 3, 4};
  // A fixed seed keeps failures reproducible. The generator is not restarted, so each layout gets
  // different pixels.
  std::mt19937 rng(5);
  for (int li = 0; li < 3; ++li) {
    const int E = elems[li];
    // Two spare elements per row make the step differ from the row length, so code that confuses
    // the two reads the wrong pixels.
    const int step = W * E * int(sizeof(T)) + 2 * int(sizeof(T));
    GuardedImage<T> src(W * E, H, step, Guard::After);
    for (int r = 0; r < H; ++r)
      for (int k = 0; k < W * E; ++k) {
        // Float samples are multiples of 1/64 below 312.5 and so exactly representable; integer
        // samples use the full range of the type.
        const T v = std::is_same_v<T, float> ? T(float(rng() % 20000) / 64.0f) : T(rng() % (sizeof(T) == 1 ? 256 : 65536));
        // The step counts bytes, so the address is formed from a byte pointer.
        std::memcpy(reinterpret_cast<uint8_t*>(src.data()) + r * step + k * sizeof(T), &v, sizeof v);
      }
    const rf::Src<T> s{reinterpret_cast<const uint8_t*>(src.data()), step, E};
    for (const Pair& p : pairs) {
      bool clip = false;
      // True when a source corner lies strictly outside the region. Corners on the bounds do not
      // count, so the rectangle pair stays on the path without clipping. The flag decides below
      // whether positions outside the region are passed over.
      for (auto& v : p.s) clip = clip || v[0] < sx0 || v[0] > sx1 || v[1] < sy0 || v[1] > sy1;
      for (int32_t kind : {1, 2, 4}) {
        // The region covers columns 2 … 31 and rows 1 … 19 of a 36 × 22 image, which leaves a
        // margin on all four sides to reveal stray writes.
        const Rect2D dr = {2, 1, 30, 19};
        const int DW = 36, DH = 22, dstStep = DW * E * int(sizeof(T));
        int32_t bytes = 0;
        ASSERT_EQ(wyqiWarpBilinearQuadGetBufferSize({W, H}, srcRoi, p.s, dr, p.d, kind, &bytes), StatusOk) << p.what;
        GuardedBuffer<uint8_t> buf(bytes, Guard::After);
        // 77 marks pixels that were not written. A warped pixel may happen to equal it, which does
        // no harm because covered pixels are compared with the reference instead.
        std::vector<T> dst(DW * E * DH, T(77));
        ASSERT_EQ(quadFn<T>(li)(src.data(), {W, H}, step, srcRoi, p.s, dst.data(), dstStep, dr, p.d, kind, buf.data()),
                  StatusOk)
            << p.what;
        // Counts the pixels that reach the comparison, so that the skips below cannot empty the
        // test unnoticed.
        int compared = 0;
        for (int Y = 0; Y < DH; ++Y)
          for (int X = 0; X < DW; ++X) {
            const T* got = &dst[(Y * DW + X) * E];
            const bool inRoi = X >= dr.x && Y >= dr.y && X < dr.x + dr.width && Y < dr.y + dr.height;
            long double u, v;
            const bool ok = unitOf(p.d, X, Y, &u, &v);
            const long double eps = 1e-9L;
            // The tolerance is in unit-square coordinates, not pixels. In the rectangle pair all
            // of row 19 has v = 1 and is skipped here.
            if (ok && (std::fabs(u) < eps || std::fabs(u - 1) < eps || std::fabs(v) < eps || std::fabs(v - 1) < eps))
              continue;  // centre on an edge
            const bool covered = inRoi && ok && u > 0 && u < 1 && v > 0 && v < 1;
            if (!covered) {
              for (int ch = 0; ch < E; ++ch) ASSERT_EQ(got[ch], T(77)) << p.what << " (" << X << "," << Y << ")";
              continue;
            }
            // The same corner order as in unitOf, so the position found in the destination
            // quadrangle is carried to the matching place in the source one.
            const long double w[4] = {(1 - u) * (1 - v), u * (1 - v), u * v, (1 - u) * v};
            long double lx = 0, ly = 0;
            for (int n = 0; n < 4; ++n) lx += w[n] * p.s[n][0], ly += w[n] * p.s[n][1];
            // The region test and the interpolating references work on float positions, while the
            // skip tests use the long double ones.
            const float fx = float(double(lx)), fy = float(double(ly));
            // Within 1e-5 of a region bound, rounding could put the position on either side, so
            // such pixels are not judged when clipping is on.
            auto near = [](long double a, int lo, int hi) { return std::fabs(a - lo) < 1e-5L || std::fabs(a - hi) < 1e-5L; };
            if (clip && (near(lx, sx0, sx1) || near(ly, sy0, sy1))) continue;
            // A pixel inside the destination quadrangle still stays untouched when its source
            // position is outside the region, as happens near the source corner (-3.0, 0.5), since
            // the region starts at column 1 and row 2.
            if (clip && !(fx >= sx0 && fx <= sx1 && fy >= sy0 && fy <= sy1)) {
              for (int ch = 0; ch < E; ++ch) ASSERT_EQ(got[ch], T(77)) << p.what << " passed over (" << X << "," << Y << ")";
              continue;
            }
            T out[4];
            if (kind == 1) {
              // Nearest neighbour jumps halfway between pixels: 12.499999 reads column 12 and
              // 12.500001 column 13. Positions this close to a half are left out so that the rest
              // can be compared exactly.
              const long double hx = lx - std::floor(lx), hy = ly - std::floor(ly);
              if (std::fabs(hx - 0.5L) < 1e-5L || std::fabs(hy - 0.5L) < 1e-5L) continue;
              const int cx = int(std::nearbyint(double(lx))), cy = int(std::nearbyint(double(ly)));
              for (int ch = 0; ch < E; ++ch) out[ch] = s.at(cx, cy, ch);
            } else if (kind == 2) {
              // With clipping the box starts from the region's bounds, otherwise from the whole
              // image, 0 … 25 by 0 … 20.
              const rf::Box b = clip ? rf::Box{sx0, sy0, sx1, sy1, W - 1, H - 1} : rf::Box{0, 0, W - 1, H - 1, W - 1, H - 1};
              // Positions a rounding error outside the image on the plain path read as the edge.
              rf::sharedLinear(s, std::max(fx, 0.0f), std::max(fy, 0.0f), b, out, E);
            } else {
              // The cubic box begins one pixel outside the image on each side, whether or not
              // clipping is on. 16-bit pixels have a reference of their own; the other two types
              // share one.
              const rf::Box b{-1, -1, W, H, W - 1, H - 1};
              if constexpr (std::is_same_v<T, uint16_t>)
                rf::cubicLagrange(s, fx, fy, b, out, E);
              else
                rf::cubicShared(s, fx, fy, b, out, E);
            }
            // Nearest neighbour copies samples and must match exactly. Interpolated integers may
            // differ by one level. Floats get a relative and an absolute part, so a sample of 300
            // may be off by 0.061.
            for (int ch = 0; ch < E; ++ch) {
              if (kind == 1)
                ASSERT_EQ(got[ch], out[ch]) << p.what << " (" << X << "," << Y << ")";
              else if (std::is_same_v<T, float>)
                ASSERT_NEAR(double(got[ch]), double(out[ch]), 2e-4 * std::fabs(double(out[ch])) + 1e-3)
                    << p.what << " kind " << kind << " (" << X << "," << Y << ")";
              else
                ASSERT_NEAR(double(got[ch]), double(out[ch]), 1.0) << p.what << " kind " << kind << " (" << X << "," << Y << ")";
            }
            ++compared;
          }
        // Checked for each pair, kind and layout, so one combination cannot hide behind another.
        EXPECT_GT(compared, 200) << p.what;
      }
    }
  }
}

TEST(WarpBilinearQuad, WholeWarpsAgainstReference8u) { checkQuads<uint8_t>(); }
TEST(WarpBilinearQuad, WholeWarpsAgainstReference16u) { checkQuads<uint16_t>(); }
TEST(WarpBilinearQuad, WholeWarpsAgainstReference32f) { checkQuads<float>(); }

TEST(WarpBilinearQuad, SmoothingTouchesOnlyPixelsBesideSlantedEdges) {
  std::vector<uint8_t> src(30 * 30);
  for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t(i * 11 + 3);
  const double sq[4][2] = {{1, 1}, {28, 1}, {28, 28}, {1, 28}};
  // No side is parallel to an axis, so all four count as slanted.
  const double dq[4][2] = {{4.3, 2.2}, {33.1, 6.7}, {30.2, 35.4}, {2.6, 31.3}};
  std::vector<uint8_t> buf(4096);
  // Both images start from the same background of 50, so any difference comes from the smoothing
  // bit alone.
  std::vector<uint8_t> plain(40 * 40, 50), smooth = plain;
  ASSERT_EQ(wyqiWarpBilinearQuad_8u_C1R(src.data(), {30, 30}, 30, {0, 0, 30, 30}, sq, plain.data(), 40,
                                        {0, 0, 40, 40}, dq, 2, buf.data()),
            StatusOk);
  // The same kind 2 with bit 31 set, which asks for edge smoothing. The cast is needed because the
  // constant does not fit a positive int32_t.
  ASSERT_EQ(wyqiWarpBilinearQuad_8u_C1R(src.data(), {30, 30}, 30, {0, 0, 30, 30}, sq, smooth.data(), 40,
                                        {0, 0, 40, 40}, dq, int32_t(0x80000002u), buf.data()),
            StatusOk);
  int changed = 0;
  for (int r = 0; r < 40; ++r)
    for (int c = 0; c < 40; ++c) {
      if (plain[r * 40 + c] == smooth[r * 40 + c]) continue;
      ++changed;
      // An outer pixel: untouched by the warp, with a covered 4-neighbour.
      EXPECT_EQ(plain[r * 40 + c], 50) << r << "," << c;
    }
  // Without a lower bound the test would also pass if the smoothing bit did nothing.
  EXPECT_GT(changed, 20);
  // A destination rectangle is not smoothed.
  const double rect[4][2] = {{3, 3}, {33, 3}, {33, 30}, {3, 30}};
  // The same comparison with sides parallel to the axes, where the bit must leave no trace.
  std::vector<uint8_t> a(40 * 40, 50), b = a;
  wyqiWarpBilinearQuad_8u_C1R(src.data(), {30, 30}, 30, {0, 0, 30, 30}, sq, a.data(), 40, {0, 0, 40, 40}, rect, 2, buf.data());
  wyqiWarpBilinearQuad_8u_C1R(src.data(), {30, 30}, 30, {0, 0, 30, 30}, sq, b.data(), 40, {0, 0, 40, 40}, rect,
                              int32_t(0x80000002u), buf.data());
  EXPECT_EQ(a, b);
}

TEST(WarpBilinearQuad, BuildsAgree) {
  std::vector<float> src(40 * 33);
  for (size_t i = 0; i < src.size(); ++i) src[i] = float((i * 7919) % 1000) / 7.0f;
  // Reaches outside the 40 × 33 source at x = -2.5 and x = 39.2, while sIn below moves those two
  // corners inside. The pair exercises the warp both with and without clipping.
  const double sq[4][2] = {{-2.5, 1.5}, {39.2, 0.2}, {36.1, 31.8}, {1.1, 30.3}};
  const double sIn[4][2] = {{2.5, 1.5}, {37.2, 0.2}, {36.1, 31.8}, {1.1, 30.3}};
  const double dq[4][2] = {{3.3, 2.2}, {50.4, 6.1}, {44.8, 40.6}, {1.2, 35.5}};
  std::vector<uint8_t> buf(8192);
  // The list holds pointers to the first rows of the two arrays, so no corners are copied. The
  // kinds include linear with smoothing.
  for (const double(*s)[2] : {sq, sIn})
    for (int32_t kind : {1, 2, 4, int32_t(0x80000002u)})
      EXPECT_TRUE(buildsAgree("wyqimage", "wyqiWarpBilinearQuad_32f_C1R", 56 * 44,
                              [&](decltype(&wyqiWarpBilinearQuad_32f_C1R) f, Wyq32f* out) {
                                // Steps are in bytes: 160 is 40 floats for the source, and 56 * 4
                                // is one row of the 56 × 44 output.
                                return f(src.data(), {40, 33}, 160, {0, 0, 40, 33}, s, out, 56 * 4, {0, 0, 56, 44}, dq,
                                         kind, buf.data());
                              }))
          << kind;
}

}  // namespace
