// Sub-pixel copies with intersection: a nine-region reference from the definitions (placement, corners,
// band and strip values, the Q14 and single-precision weights, the conversions as mended) bit for bit on
// sources held between guard pages; the documented placements; the checks in order; the bad points; the
// rounding mode of the caller; builds.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

// Checks the sub-pixel window copies against a scalar reference that must match in each bit.
// placeRef solves one axis at a time, and reference crosses the two results into a blended centre,
// four edge strips and four corners, in Q14 integers or single precision depending on the pixel
// types. check ties this together: it fills a guarded source, calls the entry point chosen by
// call, and compares corners and pixels. Further tests pin literal values, error precedence with
// untouched outputs, independence from the rounding mode, and agreement between builds.
struct AxisRef {
  // i is the source coordinate under window position 0, and f below is the fraction beyond it.
  // Positions lo .. hi blend two neighbouring pixels, starting at source coordinate first;
  // positions before lo repeat first, those after hi repeat last. The range is empty when hi < lo.
  long i, lo, hi, first, last;
  float f;
};
AxisRef placeRef(float c, int dstN, int srcN) {
  AxisRef a;
  const float s = c - static_cast<float>(dstN - 1) * 0.5f;
  // Adding dstN first turns the truncation into a floor for s >= -dstN: s = -2.6 with dstN = 5
  // gives trunc(2.4) - 5 = -3 and f = 0.4, where a plain truncation would give -2. Further left i
  // is at most -dstN, so lo becomes dstN and nothing blends on this axis.
  a.i = static_cast<long>(std::trunc(s + static_cast<float>(dstN))) - dstN;
  a.f = s - static_cast<float>(a.i);
  a.lo = std::min(std::max(-a.i, 0L), static_cast<long>(dstN));
  // A blend also reads the right neighbour, so i + hi + 1 may be at most srcN - 1.
  a.hi = a.i + dstN - 1 > srcN - 2 ? srcN - 2 - a.i : dstN - 1;
  long c0 = std::max(a.i, 0L);
  // The window starts past the end of the source: the range is emptied and all positions repeat
  // the last pixel.
  if (c0 >= srcN) a.lo = 0, a.hi = -1, c0 = srcN - 1;
  a.first = c0;
  // One past the last blended coordinate. With srcN = 10, i = 7 and dstN = 5, hi is 1, first is 7
  // and last is 9, the final source pixel.
  a.last = c0 + std::max(a.hi - a.lo + 1, 0L);
  return a;
}

// Rounds a fraction to 14 fractional bits, halves upward: 0.5 becomes 8192 and 1.0 would be 16384.
uint32_t q14(float f) { return static_cast<uint32_t>(std::trunc(f * 16384.0f + 0.5f)); }

// The Q14 weights w00 w01 w10 w11 with the excess taken off the largest (order w00, w10, w01, w11).
void weightsRef(float fx, float fy, uint32_t w[4]) {
  const uint32_t x = q14(fx), y = q14(fy), ax = 16384 - x, ay = 16384 - y;
  // Adding 16384 before the shift adds a whole unit, not a half, so each weight is the floor plus
  // one. For fractions in 0 .. 1 the sum is therefore 1 to 4 above 16384.
  w[0] = (ax * ay + 16384) >> 14, w[1] = (x * ay + 16384) >> 14, w[2] = (ax * y + 16384) >> 14, w[3] = (x * y + 16384) >> 14;
  const int d = 16384 - static_cast<int>(w[0] + w[1] + w[2] + w[3]);
  if (d < 0)
    for (int k : {0, 2, 1, 3}) {
      bool largest = true;
      for (int o = 0; o < 4; ++o) largest = largest && w[k] >= w[o];
      if (largest) {
        w[k] -= static_cast<uint32_t>(-d);
        break;
      }
    }
}

// Turns a Q14 weighted sum into a pixel. The 8u result is rounded and ignores sf; the other result
// is scaled by 2^-sf as well and saturated to 65535.
template <class D>
D fixedRef(uint32_t s, int sf) {
  // Computed in 64 bits because sf may be INT32_MAX, where adding 14 would overflow an int.
  const int64_t shift = int64_t(14) + sf;
  if constexpr (std::is_same_v<D, Wyq8u>) {
    return static_cast<D>((s + 8192) >> 14);
  } else {
    // For sf = -7 the shift is 7, and a pixel of 200 gives (3276800 + 64) >> 7 = 25600. The sums
    // stay below 2^22, so they already round to 0 from shift 23 on; the cut at 40 changes no
    // result and only avoids shift counts of 64 or more.
    if (shift > 0) return static_cast<D>(std::min<uint64_t>(shift >= 40 ? 0 : (uint64_t(s) + (uint64_t(1) << (shift - 1))) >> shift, 65535));
    // With shift <= 0 there is nothing to round off, and the half unit 1 << (shift - 1) would not
    // exist. sf = -14 returns the sum itself and sf = -15 doubles it, both saturated.
    const long double v = static_cast<long double>(s) * std::pow(2.0L, -shift);
    return static_cast<D>(v > 65535 ? 65535 : v);
  }
}

// Builds the expected image and the two corners. srcStep is in bytes, and the corners are the
// blended ranges of both axes, so a maximum may be smaller than its minimum when nothing blends.
template <class S, class D>
std::vector<D> reference(const S* src, int srcStep, int srcW, int srcH, int dstW, int dstH, Point2D32f pt, int sf,
                         Point2D* mn, Point2D* mx) {
  const AxisRef X = placeRef(pt.x, dstW, srcW), Y = placeRef(pt.y, dstH, srcH);
  *mn = {static_cast<int>(X.lo), static_cast<int>(Y.lo)};
  *mx = {static_cast<int>(X.hi), static_cast<int>(Y.hi)};
  auto p = [&](long c, long r) { return reinterpret_cast<const S*>(reinterpret_cast<const uint8_t*>(src) + r * srcStep)[c]; };
  // Only 8u sources with an integer destination use Q14 weights; 8u to 32f and all 16u and 32f
  // sources use float weights.
  constexpr bool fixed = std::is_same_v<S, Wyq8u> && !std::is_same_v<D, Wyq32f>;
  const float fx = X.f, fy = Y.f, gx = 1 - fx, gy = 1 - fy;
  uint32_t w[4];
  weightsRef(fx, fy, w);
  // Strips blend along one axis with 16384 - x14 and x14, which add up to exactly 16384 and need
  // no correction.
  const uint32_t x14 = q14(fx), y14 = q14(fy);
  // 16u results are limited to 65535 before the conversion and rounded by nearbyint in the current
  // mode, ties to even by default. Float results pass unchanged.
  auto out = [&](float v) -> D {
    if constexpr (std::is_same_v<D, Wyq16u>) return static_cast<D>(std::nearbyint(std::min(v, 65535.0f)));
    else return static_cast<D>(v);
  };
  std::vector<D> d(static_cast<size_t>(dstW) * dstH);
  for (long i = 0; i < dstH; ++i)
    for (long j = 0; j < dstW; ++j) {
      const bool inX = j >= X.lo && j <= X.hi, inY = i >= Y.lo && i <= Y.hi;
      // Inside the range the column advances with j; to the left it stays at first, to the right
      // at last.
      const long c = inX ? X.first + (j - X.lo) : j < X.lo ? X.first : X.last;
      D v;
      if (inY) {
        const long y = Y.first + (i - Y.lo);
        if (inX) {
          // The float form adds the upper pair and the lower pair separately, then the two sums.
          // Another grouping can change the last bit, and the results are compared bit for bit.
          if constexpr (fixed)
            v = fixedRef<D>(w[0] * p(c, y) + w[1] * p(c + 1, y) + w[2] * p(c, y + 1) + w[3] * p(c + 1, y + 1), sf);
          else
            v = out((static_cast<float>(p(c, y)) * (gx * gy) + static_cast<float>(p(c + 1, y)) * (gy * fx)) +
                    (static_cast<float>(p(c, y + 1)) * (gx * fy) + static_cast<float>(p(c + 1, y + 1)) * (fx * fy)));
        } else {
          // Left or right of the range: a single column, blended between rows y and y + 1.
          if constexpr (fixed)
            v = fixedRef<D>(p(c, y) * (16384 - y14) + p(c, y + 1) * y14, sf);
          else
            v = out(static_cast<float>(p(c, y)) * gy + static_cast<float>(p(c, y + 1)) * fy);
        }
      } else {
        // Above or below the range a single row is repeated, so only x can still blend.
        const long r = i < Y.lo ? Y.first : Y.last;
        if (inX) {
          if constexpr (fixed)
            v = fixedRef<D>(p(c, r) * (16384 - x14) + p(c + 1, r) * x14, sf);
          else
            v = out(static_cast<float>(p(c, r)) * gx + static_cast<float>(p(c + 1, r)) * fx);
        } else {
          // A corner repeats one pixel. The float form still multiplies by gx + fx, because that
          // sum may round to just below 1 and a 32f result keeps the difference.
          if constexpr (fixed)
            v = fixedRef<D>(static_cast<uint32_t>(p(c, r)) * 16384u, sf);
          else
            v = out(static_cast<float>(p(c, r)) * (gx + fx));
        }
      }
      d[i * dstW + j] = v;
    }
  return d;
}

// Selects the entry point from the pixel types at compile time; sf reaches only the 8u to 16u
// form. A pair without a branch returns an error status, which check reports as a failure.
template <class S, class D>
StatusCode call(const S* s, int ss, Size2D sr, D* d, int ds, Size2D dr, Point2D32f pt, Point2D* mn, Point2D* mx, int sf) {
  if constexpr (std::is_same_v<S, Wyq8u> && std::is_same_v<D, Wyq8u>) return wyqiCopySubpixIntersect_8u_C1R(s, ss, sr, d, ds, dr, pt, mn, mx);
  if constexpr (std::is_same_v<S, Wyq8u> && std::is_same_v<D, Wyq16u>)
    return wyqiCopySubpixIntersect_8u16u_C1R_Sfs(s, ss, sr, d, ds, dr, pt, mn, mx, sf);
  if constexpr (std::is_same_v<S, Wyq8u> && std::is_same_v<D, Wyq32f>) return wyqiCopySubpixIntersect_8u32f_C1R(s, ss, sr, d, ds, dr, pt, mn, mx);
  if constexpr (std::is_same_v<S, Wyq16u> && std::is_same_v<D, Wyq16u>) return wyqiCopySubpixIntersect_16u_C1R(s, ss, sr, d, ds, dr, pt, mn, mx);
  if constexpr (std::is_same_v<S, Wyq16u> && std::is_same_v<D, Wyq32f>) return wyqiCopySubpixIntersect_16u32f_C1R(s, ss, sr, d, ds, dr, pt, mn, mx);
  if constexpr (std::is_same_v<S, Wyq32f>) return wyqiCopySubpixIntersect_32f_C1R(s, ss, sr, d, ds, dr, pt, mn, mx);
  return ErrBadArgument;
}

// Dividing by 37 gives float pixels that are mostly inexact, so a different order of operations is
// likely to show in the low bits.
template <class S>
S pixelOf(Rng& rng) {
  if constexpr (std::is_same_v<S, Wyq32f>)
    return static_cast<float>(rng.next() % 100000) / 37.0f;
  else
    return static_cast<S>(rng.next());
}

// The copy against the reference, the source exactly srcW x srcH between guard pages (one run each).
template <class S, class D>
::testing::AssertionResult check(int srcW, int srcH, int dstW, int dstH, Point2D32f pt, uint64_t seed, int sf = 0) {
  Rng rng(seed);
  for (Guard side : {Guard::After, Guard::Before}) {
    // The step is exactly one row of pixels, so there is no padding in which a read past a row's
    // end could go unnoticed at the guarded side.
    GuardedImage<S> g(srcW, srcH, srcW * static_cast<int>(sizeof(S)), side);
    for (int y = 0; y < srcH; ++y)
      for (int x = 0; x < srcW; ++x) g.row(y)[x] = pixelOf<S>(rng);
    SentinelImage<D> dst(dstW, dstH, sizeof(D) * (1 + seed % 4), seed % 64);
    // The reference never yields a corner of -9: minima are at least 0 and maxima at least -1. A
    // corner left unwritten therefore fails the comparison.
    Point2D mn{-9, -9}, mx{-9, -9}, rmn, rmx;
    const StatusCode st = call<S, D>(g.data(), g.step(), {srcW, srcH}, dst.data(), dst.step(), {dstW, dstH}, pt, &mn, &mx, sf);
    if (st != StatusOk) return ::testing::AssertionFailure() << "status " << st;
    if (auto ok = dst.intact(); !ok) return ok;
    const auto want = reference<S, D>(g.data(), g.step(), srcW, srcH, dstW, dstH, pt, sf, &rmn, &rmx);
    if (mn.x != rmn.x || mn.y != rmn.y || mx.x != rmx.x || mx.y != rmx.y)
      return ::testing::AssertionFailure() << "corners " << mn.x << "," << mn.y << " " << mx.x << "," << mx.y << " want "
                                           << rmn.x << "," << rmn.y << " " << rmx.x << "," << rmx.y;
    // Pixels are compared as bytes, so float results must agree in sign of zero and last bit too.
    // The unary plus in the message prints 8u values as numbers.
    for (int i = 0; i < dstH; ++i)
      for (int j = 0; j < dstW; ++j)
        if (std::memcmp(&dst.row(i)[j], &want[i * dstW + j], sizeof(D)) != 0)
          return ::testing::AssertionFailure() << "src " << srcW << "x" << srcH << " window " << dstW << "x" << dstH << " at ("
                                               << pt.x << ", " << pt.y << ") pixel " << i << "," << j << " got "
                                               << +dst.row(i)[j] << " want " << +want[i * dstW + j];
  }
  return ::testing::AssertionSuccess();
}

// x and y give the centre of the window, not its first pixel: a width of 7 at 50.25 starts at
// 50.25 - 3 = 47.25.
struct Placement {
  int srcW, srcH, dstW, dstH;
  float x, y;
};
const Placement kPlacements[] = {
    {100, 100, 7, 7, 50.25f, 40.5f},  // wholly inside
    {20, 20, 5, 5, 0.0f, 0.0f},       // top-left overhang
    {20, 10, 6, 5, 30.7f, 4.2f},      // wholly right
    {20, 10, 5, 6, 4.3f, 19.6f},      // wholly below
    {20, 10, 5, 4, -9.3f, 3.1f},      // further left than the width
    {20, 10, 4, 5, 3.3f, -8.8f},      // further above than the height
    {1, 7, 5, 3, 0.4f, 3.3f},         // source width 1
    {9, 1, 3, 4, 4.6f, 0.2f},         // source height 1
    {15, 12, 6, 6, 14.1f, -0.6f},     // top-right overhang
    {15, 12, 9, 9, 7.0f, 11.9f},      // bottom overhang with whole fractions in x
    {33, 17, 15, 15, 16.37f, 8.81f},  // the tracker's window size
    {70, 70, 65, 64, 35.1f, 34.9f},
};

TEST(CopySubpixIntersect, PlacementsAgainstTheReference) {
  // The seed advances with each check, so the pixels and the destination arguments derived from it
  // vary between forms and placements.
  uint64_t seed = 1;
  for (const auto& p : kPlacements) {
    const Point2D32f pt{p.x, p.y};
    EXPECT_TRUE((check<Wyq8u, Wyq8u>(p.srcW, p.srcH, p.dstW, p.dstH, pt, seed++)));
    EXPECT_TRUE((check<Wyq8u, Wyq16u>(p.srcW, p.srcH, p.dstW, p.dstH, pt, seed++, -7)));
    EXPECT_TRUE((check<Wyq8u, Wyq32f>(p.srcW, p.srcH, p.dstW, p.dstH, pt, seed++)));
    EXPECT_TRUE((check<Wyq16u, Wyq16u>(p.srcW, p.srcH, p.dstW, p.dstH, pt, seed++)));
    EXPECT_TRUE((check<Wyq16u, Wyq32f>(p.srcW, p.srcH, p.dstW, p.dstH, pt, seed++)));
    EXPECT_TRUE((check<Wyq32f, Wyq32f>(p.srcW, p.srcH, p.dstW, p.dstH, pt, seed++)));
  }
  // Every window width against one source, shifted across its right edge.
  for (int w = 1; w <= 2 * 64 + 3; w += 3)
    EXPECT_TRUE((check<Wyq32f, Wyq32f>(40, 6, w, 3, {30.0f + 0.37f * w, 2.6f}, seed++)));
}

TEST(CopySubpixIntersect, DocumentedValues) {
  // 7 x 7 at (50.25, 40.5) in 100 x 100: corners (0, 0) and (6, 6).
  std::vector<Wyq8u> src(100 * 100, 200);
  std::vector<Wyq16u> dst(49);
  Point2D mn, mx;
  ASSERT_EQ(wyqiCopySubpixIntersect_8u16u_C1R_Sfs(src.data(), 100, {100, 100}, dst.data(), 14, {7, 7}, {50.25f, 40.5f}, &mn, &mx, -7),
            StatusOk);
  EXPECT_EQ(mn.x, 0);
  EXPECT_EQ(mn.y, 0);
  EXPECT_EQ(mx.x, 6);
  EXPECT_EQ(mx.y, 6);
  for (auto v : dst) EXPECT_EQ(v, 25600);  // 200 at scale factor -7
  // 5 x 5 at (0, 0): minCorner (2, 2).
  ASSERT_EQ(wyqiCopySubpixIntersect_8u16u_C1R_Sfs(src.data(), 100, {100, 100}, dst.data(), 10, {5, 5}, {0, 0}, &mn, &mx, -7), StatusOk);
  // A width of 5 centred on 0 starts at -2, so positions 0 and 1 lie before the source and
  // blending runs from 2 to 4.
  EXPECT_EQ(mn.x, 2);
  EXPECT_EQ(mn.y, 2);
  EXPECT_EQ(mx.x, 4);
  EXPECT_EQ(mx.y, 4);
  // Scale factors beyond -7 keep the one rule: saturated, or 0 from 18 on.
  for (int sf : {-9, -14, -31, 18, 32, INT32_MIN, INT32_MAX})
    EXPECT_TRUE((check<Wyq8u, Wyq16u>(20, 20, 5, 5, {1.3f, 2.7f}, 300 + sf, sf))) << sf;
  // A 16u strip corner equals the source pixel it repeats: (1 - fx) + fx may round below 1.
  std::vector<Wyq16u> s16(4 * 4, 65535), d16(9);
  // With y = -5 the whole window lies above the source, so the output consists of strips and
  // corners only. A product just under 65535 has to round back to 65535.
  for (float x : {-5.7f, 0.1f, 0.3f, 0.7f, 1.9f}) {
    ASSERT_EQ(wyqiCopySubpixIntersect_16u_C1R(s16.data(), 8, {4, 4}, d16.data(), 6, {3, 3}, {x, -5.0f}, &mn, &mx), StatusOk);
    for (auto v : d16) EXPECT_EQ(v, 65535) << x;
  }
}

TEST(CopySubpixIntersect, ChecksInOrderAndBadPoints) {
  std::vector<Wyq16u> src(64, 7), dst(64, 0xABCD);
  Point2D mn{-1, -1}, mx{-1, -1};
  // Several rows break more than one rule to pin the order: the null source also has an empty
  // window, and the step of 14 comes with a destination step of 1. The last four rows hold NaN,
  // infinity and finite points beyond the int range.
  struct {
    const Wyq16u* s;
    int ss;
    Size2D sr;
    int ds;
    Size2D dr;
    Point2D32f pt;
    StatusCode want;
  } cases[] = {
      {nullptr, 16, {8, 8}, 16, {0, 0}, {1, 1}, ErrNullPointer},
      {src.data(), 16, {8, 0}, 16, {4, 4}, {1, 1}, ErrSize},
      {src.data(), 16, {8, 8}, 16, {0, 4}, {1, 1}, ErrSize},
      {src.data(), 14, {8, 8}, 1, {4, 4}, {1, 1}, ErrStep},
      {src.data(), 16, {8, 8}, 7, {4, 4}, {1, 1}, ErrStep},
      {src.data(), 17, {8, 8}, 9, {4, 4}, {1, 1}, ErrStepAlign},
      {src.data(), 16, {8, 8}, 9, {4, 4}, {1, 1}, ErrStepAlign},
      {src.data(), 16, {8, 8}, 8, {4, 4}, {NAN, 1}, ErrBadArgument},
      {src.data(), 16, {8, 8}, 8, {4, 4}, {1, 1e30f}, ErrBadArgument},
      {src.data(), 16, {8, 8}, 8, {4, 4}, {-3e9f, 1}, ErrBadArgument},
      {src.data(), 16, {8, 8}, 8, {4, 4}, {1, INFINITY}, ErrBadArgument},
  };
  for (auto& c : cases) {
    EXPECT_EQ(wyqiCopySubpixIntersect_16u_C1R(c.s, c.ss, c.sr, dst.data(), c.ds, c.dr, c.pt, &mn, &mx), c.want);
    // A rejected call must leave both corners and the destination as they were.
    EXPECT_EQ(mn.x, -1);
    EXPECT_EQ(mx.y, -1);
    for (auto v : dst) ASSERT_EQ(v, 0xABCD);
  }
  EXPECT_EQ(wyqiCopySubpixIntersect_16u_C1R(src.data(), 16, {8, 8}, dst.data(), 8, {4, 4}, {1, 1}, nullptr, &mx), ErrNullPointer);
  Wyq8u b[64] = {};
  // Steps of 9 and 5 are fine for one-byte pixels. Only the status matters here, since b is both
  // source and destination.
  EXPECT_EQ(wyqiCopySubpixIntersect_8u_C1R(b, 9, {8, 7}, b, 5, {4, 4}, {1, 1}, &mn, &mx), StatusOk);  // 8u: no alignment test
}

TEST(CopySubpixIntersect, IntegerFormsIgnoreTheCallersRoundingMode) {
  Rng rng(4);
  std::vector<Wyq16u> src(30 * 20);
  for (auto& v : src) v = static_cast<Wyq16u>(rng.next());
  std::vector<Wyq16u> ref(11 * 9), got(11 * 9);
  Point2D mn, mx;
  // The reference image is made before the mode is touched, in the mode the test was started with.
  ASSERT_EQ(wyqiCopySubpixIntersect_16u_C1R(src.data(), 60, {30, 20}, ref.data(), 22, {11, 9}, {25.37f, 1.61f}, &mn, &mx), StatusOk);
  const unsigned saved = _mm_getcsr();
  // Bits 0x6000 of MXCSR hold the SSE rounding control: 0x2000 rounds down, 0x4000 up, 0x6000
  // toward zero.
  for (unsigned rc : {0x2000u, 0x4000u, 0x6000u}) {
    _mm_setcsr((saved & ~0x6000u) | rc);
    const StatusCode st =
        wyqiCopySubpixIntersect_16u_C1R(src.data(), 60, {30, 20}, got.data(), 22, {11, 9}, {25.37f, 1.61f}, &mn, &mx);
    // The register is read before it is restored, to show that the call left the caller's mode in
    // place. Restoring comes ahead of the expectations, so the test framework never runs in an
    // altered mode.
    const unsigned after = _mm_getcsr();
    _mm_setcsr(saved);
    EXPECT_EQ(st, StatusOk);
    EXPECT_EQ(after & 0x6000u, rc);
    EXPECT_EQ(got, ref) << rc;
  }
}

TEST(CopySubpixIntersect, BuildsAgree) {
  Rng rng(8);
  std::vector<Wyq32f> src(40 * 30);
  for (auto& v : src) v = pixelOf<Wyq32f>(rng);
  // The window starts at (25.3, -3.55) and overhangs the right and top edges of the 40 x 30
  // source, so blended pixels, strips and corners all enter the comparison.
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiCopySubpixIntersect_32f_C1R", 21 * 17,
                          [&](decltype(&wyqiCopySubpixIntersect_32f_C1R) f, Wyq32f* out) {
                            Point2D mn, mx;
                            return f(src.data(), 160, {40, 30}, out, 84, {21, 17}, {35.3f, 4.45f}, &mn, &mx);
                          }));
  std::vector<Wyq8u> s8(40 * 30);
  for (auto& v : s8) v = static_cast<Wyq8u>(rng.next());
  // Here the window starts at (-4.7, 20.8) and overhangs left and bottom, which covers the
  // opposite edges with the Q14 weights. The corners are local to the callback and are not
  // compared.
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiCopySubpixIntersect_8u16u_C1R_Sfs", 15 * 15,
                          [&](decltype(&wyqiCopySubpixIntersect_8u16u_C1R_Sfs) f, Wyq16u* out) {
                            Point2D mn, mx;
                            return f(s8.data(), 40, {40, 30}, out, 30, {15, 15}, {2.3f, 27.8f}, &mn, &mx, -7);
                          }));
}

}  // namespace
}  // namespace wyq::test
