// Cubic and Lanczos resize tiles through the exported entries: every type, channel count, lobe count and
// both 8u paths against the reference of the definitions, whole destinations and random tilings, every
// kind of border word, sources with exactly the readable margin the border words promise, work buffers at
// every offset, the documented cases, and agreement of every build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "image/resize/cubic_ref.h"
#include "support/crossbuild.h"

using namespace wyq::test;
using namespace wyq::test::resize;

namespace {

// Signature of the _L entries, with pointer-wide steps and _L points and sizes. The plain form
// below takes 32-bit steps instead, so runTile narrows its byte steps before calling through it.
template <class T>
using FnL = StatusCode (*)(const T*, intptr_t, T*, intptr_t, Point2D_L, Size2D_L, BorderWord, const T*,
                           const ResizeSpec*, Wyq8u*);
template <class T>
using FnP = StatusCode (*)(const T*, int32_t, T*, int32_t, Point2D, Size2D, BorderWord, const T*, const ResizeSpec*,
                           Wyq8u*);

// Declared without a body, so a pixel type that has no ENTRIES line below fails to compile instead
// of picking a wrong entry.
template <class T>
struct Entries;
// Builds both entry tables of one pixel type by token pasting. The bool indexes the rows, false
// for Lanczos and true for cubic, so the row order must stay as it is. Channel counts 1 and 3 map
// to columns 0 and 1, and any other count falls to the four-channel column.
#define ENTRIES(T)                                                                                          \
  template <>                                                                                               \
  struct Entries<Wyq##T> {                                                                                  \
    static FnL<Wyq##T> L(bool cubic, int c) {                                                               \
      static const FnL<Wyq##T> f[2][3] = {                                                                  \
          {wyqiResizeLanczos_##T##_C1R_L, wyqiResizeLanczos_##T##_C3R_L, wyqiResizeLanczos_##T##_C4R_L},    \
          {wyqiResizeCubic_##T##_C1R_L, wyqiResizeCubic_##T##_C3R_L, wyqiResizeCubic_##T##_C4R_L}};         \
      return f[cubic][c == 1 ? 0 : c == 3 ? 1 : 2];                                                         \
    }                                                                                                       \
    static FnP<Wyq##T> P(bool cubic, int c) {                                                               \
      static const FnP<Wyq##T> f[2][3] = {                                                                  \
          {wyqiResizeLanczos_##T##_C1R, wyqiResizeLanczos_##T##_C3R, wyqiResizeLanczos_##T##_C4R},          \
          {wyqiResizeCubic_##T##_C1R, wyqiResizeCubic_##T##_C3R, wyqiResizeCubic_##T##_C4R}};               \
      return f[cubic][c == 1 ? 0 : c == 3 ? 1 : 2];                                                         \
    }                                                                                                       \
  };
ENTRIES(8u)
ENTRIES(16u)
ENTRIES(16s)
ENTRIES(32f)
#undef ENTRIES

// A source image with `margin` readable pixels around it on every side, nothing more (so that a read
// beyond them is a heap overflow under the sanitizer).
template <class T>
struct Source {
  // The margin m is in pixels and stride is in elements, not bytes: w = 4, m = 2, c = 3 gives (4 +
  // 4) * 3 = 24. The px initialiser reads the stride member, so stride must stay declared before
  // px.
  int w, h, c, m, stride;
  std::vector<T> px;
  Source(int w_, int h_, int c_, int m_, std::mt19937& rng, double lo, double hi)
      : w(w_), h(h_), c(c_), m(m_), stride((w_ + 2 * m_) * c_), px(static_cast<size_t>(stride) * (h_ + 2 * m_)) {
    std::uniform_real_distribution<double> d(lo, hi);
    // Integer pixels are drawn from [lo, hi) and floored, so hi has to be one above the largest
    // wanted value: 0 to 256 gives 0..255.
    for (auto& v : px) v = static_cast<T>(std::is_floating_point_v<T> ? d(rng) : std::floor(d(rng)));
  }
  // Row and column are relative to the image proper and may be negative down to -m. With m = 2,
  // stride 24 and c = 3, at(-1, 0) is element 1 * 24 + 2 * 3 = 30.
  const T* at(int r, int p) const { return px.data() + static_cast<ptrdiff_t>(r + m) * stride + (p + m) * c; }
  T value(int r, int p, int ch) const { return at(r, p)[ch]; }
};
// Floating types need their own bound because numeric_limits<float>::min() is the smallest
// positive normal value, not the most negative one.
template <class T>
double lowOf() {
  return std::is_floating_point_v<T> ? -100.0 : static_cast<double>(std::numeric_limits<T>::min());
}
// The added 1.0 makes the maximum reachable after the floor in Source. The sum is taken in double,
// so it cannot overflow the pixel type.
template <class T>
double highOf() {
  return std::is_floating_point_v<T> ? 100.0 : static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
}

// One tile through an entry: pSrc at the offset the query reports, a work buffer of exactly the reported
// size at `bufOffset`, written into the tile's place of `dst` (the whole destination, rows of dstStride
// elements).
template <class T>
StatusCode runTile(const Spec& s, Kind k, bool plain, const Source<T>& src, std::vector<T>& dst, int dstStride,
                   int border, int x, int y, int w, int h, size_t bufOffset = 0) {
  const bool cubic = isCubic(k);
  Size2D_L tl{w, h};
  intptr_t bsize = 0;
  Point2D_L off{};
  // A plain spec must go through the plain queries and entries, and an _L spec through the _L
  // ones; ChecksInOrder shows a mixed pair refused with ErrSpecMismatch. The 8u query names serve
  // every T here.
  if (plain) {
    int32_t b = 0;
    Point2D o{};
    // GE lets a warning status above StatusOk pass, as DocumentedTiles asks for tiles larger than
    // the destination. The checks are EXPECT and not ASSERT because a fatal assertion cannot be
    // used in a function that returns a value.
    EXPECT_GE(wyqiResizeGetBufferSize_8u(s.get(), Size2D{w, h}, src.c, &b), StatusOk);
    EXPECT_EQ(wyqiResizeGetSrcOffset_8u(s.get(), Point2D{x, y}, &o), StatusOk);
    bsize = b;
    off = {o.x, o.y};
  } else {
    EXPECT_GE(wyqiResizeGetBufferSize_L(s.get(), tl, src.c, &bsize), StatusOk);
    EXPECT_EQ(wyqiResizeGetSrcOffset_L(s.get(), Point2D_L{x, y}, &off), StatusOk);
  }
  // Sentinels before and after the reported size.
  std::vector<uint8_t> buf(static_cast<size_t>(bsize) + bufOffset + 64, 0xC3);
  // The entry gets a pointer to the tile's own source origin, not to the image start, so an error
  // in the offset query shows up as wrong pixels.
  const T* p = src.at(static_cast<int>(off.y), static_cast<int>(off.x));
  T* d = dst.data() + static_cast<ptrdiff_t>(y) * dstStride + x * src.c;
  // Source and destination strides count elements while the entries take bytes, hence the factor
  // sizeof(T).
  const intptr_t ss = static_cast<intptr_t>(src.stride) * sizeof(T), ds = static_cast<intptr_t>(dstStride) * sizeof(T);
  const StatusCode st =
      plain ? Entries<T>::P(cubic, src.c)(p, static_cast<int32_t>(ss), d, static_cast<int32_t>(ds), Point2D{x, y},
                                          Size2D{w, h}, border, nullptr, s.get(), buf.data() + bufOffset)
            : Entries<T>::L(cubic, src.c)(p, ss, d, ds, Point2D_L{x, y}, tl, border, nullptr, s.get(),
                                          buf.data() + bufOffset);
  // Catches writes outside the reported size. There are 64 bytes to check behind it, but in front
  // only bufOffset bytes, so none when the offset is 0.
  for (size_t i = 0; i < buf.size(); ++i)
    if (i < bufOffset || i >= bufOffset + static_cast<size_t>(bsize)) EXPECT_EQ(buf[i], 0xC3) << "work buffer byte " << i;
  return st;
}

// Compares bit patterns, so equal NaNs match while 0.0 and -0.0 differ. It stops at the first
// difference to keep a broken tile from flooding the log, and the unary plus prints 8u pixels as
// numbers, not characters.
template <class T>
void expectSame(const std::vector<T>& got, const std::vector<T>& want, const char* what) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    if (std::memcmp(&got[i], &want[i], sizeof(T)) != 0) {
      ADD_FAILURE() << what << ": element " << i << " is " << +got[i] << ", expected " << +want[i];
      return;
    }
  }
}

struct Sizes {
  int sw, sh, dw, dh;
};
// 4 and 6 are the shortest source sides that four and six taps accept. The list also holds an
// exact doubling, an exact halving, and 9x6 -> 5x13, which shrinks one axis and enlarges the
// other.
const Sizes kSizes[] = {{4, 4, 8, 8}, {6, 6, 12, 12}, {7, 5, 33, 17}, {33, 17, 7, 5}, {9, 6, 5, 13}, {8, 8, 4, 4}};
// Bits 0x10, 0x20, 0x40 and 0x80 mark the top, bottom, left and right sides as readable memory;
// the other sides repeat the edge pixel. So 0x01 clamps all four, 0xA1 reads past the bottom and
// right, and both 0xF1 and 0xF0 clamp none.
const int kBorders[] = {0x01, 0x11, 0x41, 0xA1, 0xF1, 0xF0};

// Runs each spec over all channel counts and border words, first as one tile and then as a tiling,
// both against the same reference. That reference reads weights and indices from the spec itself,
// so this checks the tile arithmetic; the tables are checked by the initialisation tests.
template <class T>
void sweepType(const std::vector<Kind>& kinds) {
  std::mt19937 rng(79);
  for (Kind k : kinds)
    for (const Sizes& z : kSizes) {
      // A six-tap initialisation refuses a source side below 6 with ErrSize, so 4x4 and 7x5 are
      // left out for three lobes.
      if (tapsOf(k) == 6 && (z.sw < 6 || z.sh < 6)) continue;
      // Odd source widths (7, 33, 9) take the plain entries and even ones the _L entries, which
      // covers both without doubling the sweep. Fast specs come from _L initialisations and stay
      // on that path.
      const bool plain = !isFast(k) && (z.sw & 1);
      const Spec s = makeSpec(k, z.sw, z.sh, z.dw, z.dh, plain);
      ASSERT_EQ(s.status, StatusOk);
      for (int c : {1, 3, 4})
        for (int border : kBorders) {
          SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(k) << " " << z.sw << "x" << z.sh << " -> "
                                          << z.dw << "x" << z.dh << " C" << c << " border 0x" << std::hex << border);
          // Half the taps is the exact reach beyond a side. For 4 -> 8 the first index runs from
          // -1 to 3, so four taps touch columns -2 to 5, two pixels outside 0..3 at each end.
          const Source<T> src(z.sw, z.sh, c, tapsOf(k) / 2, rng, lowOf<T>(), highOf<T>());
          const auto want = referenceTile<T>(s.get(), k, c, border, 0, 0, z.dw, z.dh,
                                             [&](int r, int p, int ch) { return src.value(r, p, ch); });
          const int stride = z.dw * c;
          std::vector<T> whole(static_cast<size_t>(stride) * z.dh);
          ASSERT_EQ(runTile(s, k, plain, src, whole, stride, border, 0, 0, z.dw, z.dh), StatusOk);
          expectSame(whole, want, "whole destination");
          // A random tiling: every tile computed on its own gives the same pixels.
          std::vector<T> tiled(whole.size());
          // A tile side is a quarter of the destination plus 1 to 3, trimmed at the far edge: 17
          // rows give bands of 5 to 7. The added part keeps the side above zero, so both loops
          // advance.
          std::uniform_int_distribution<int> cut(1, 3);
          for (int y = 0; y < z.dh;) {
            const int th = std::min(z.dh - y, cut(rng) + z.dh / 4);
            for (int x = 0; x < z.dw;) {
              const int tw = std::min(z.dw - x, cut(rng) + z.dw / 4);
              // The offset varies with the tile position, so the work buffer starts at many
              // different alignments within one tiling.
              ASSERT_EQ(runTile(s, k, plain, src, tiled, stride, border, x, y, tw, th, (x + y) % 64), StatusOk);
              x += tw;
            }
            y += th;
          }
          expectSame(tiled, want, "tiled");
        }
    }
}

// The fast kinds are missing because the 16u, 16s and 32f entries refuse fixed-point specs.
const std::vector<Kind> kFloatKinds = {Kind::Cubic, Kind::Lanczos2, Kind::Lanczos3};

TEST(ResizeCubicTiles, MatchReference8u) {
  sweepType<Wyq8u>({Kind::Cubic, Kind::Lanczos2, Kind::Lanczos3, Kind::CubicFast, Kind::Lanczos2Fast,
                    Kind::Lanczos3Fast});
}
TEST(ResizeCubicTiles, MatchReference16u) { sweepType<Wyq16u>(kFloatKinds); }
TEST(ResizeCubicTiles, MatchReference16s) { sweepType<Wyq16s>(kFloatKinds); }
TEST(ResizeCubicTiles, MatchReference32f) { sweepType<Wyq32f>(kFloatKinds); }

// Unvalidated (B, C) pairs: NaN sums store the type's lowest value, huge ones saturate by their sign; the
// fixed-point tables of such pairs hold the defined wrap (0) instead of undefined conversions.
TEST(ResizeCubicTiles, NanAndHugeParametersSaturate) {
  std::mt19937 rng(7);
  // NaN and a huge finite value take different routes: NaN reaches the conversion as NaN, while
  // 1e30 gives weights whose sums lie far outside the pixel range.
  for (float B : {std::nanf(""), 1e30f}) {
    for (Kind k : {Kind::Cubic, Kind::CubicFast}) {
      const Spec s = makeSpec(k, 5, 5, 9, 7, false, B, 0.5f);
      ASSERT_EQ(s.status, StatusOk);
      // The range starts at 1 so that no tap drops out through a zero pixel.
      const Source<Wyq8u> src(5, 5, 1, 2, rng, 1.0, 256.0);
      auto ref = [&](int r, int p, int ch) { return src.value(r, p, ch); };
      std::vector<Wyq8u> d(9 * 7);
      ASSERT_EQ(runTile(s, k, false, src, d, 9, 0x01, 0, 0, 9, 7), StatusOk);
      expectSame(d, referenceTile<Wyq8u>(s.get(), k, 1, 0x01, 0, 0, 9, 7, ref), "8u");
      // A maximum of 0 proves that the whole tile is 0. On the fixed-point path the weights are 0,
      // which leaves just the rounding terms: 128 >> 8 = 0, then (1 << 19) >> 20 = 0.
      if (std::isnan(B)) EXPECT_EQ(*std::max_element(d.begin(), d.end()), 0);
    }
    const Spec s = makeSpec(Kind::Cubic, 5, 5, 9, 7, false, B, 0.5f);
    const Source<Wyq16s> s16(5, 5, 1, 2, rng, 1.0, 30000.0);
    std::vector<Wyq16s> d(9 * 7);
    ASSERT_EQ(runTile(s, Kind::Cubic, false, s16, d, 9, 0x01, 0, 0, 9, 7), StatusOk);
    expectSame(d, referenceTile<Wyq16s>(s.get(), Kind::Cubic, 1, 0x01, 0, 0, 9, 7,
                                        [&](int r, int p, int ch) { return s16.value(r, p, ch); }),
               "16s");
    if (std::isnan(B)) EXPECT_EQ(*std::max_element(d.begin(), d.end()), -32768);
    // The B part of a weight is -B/3 at distance 0 and +B/6 at distance 1, so one huge B yields
    // weights of both signs and both ends of the range must appear.
    if (!std::isnan(B)) {
      EXPECT_EQ(*std::max_element(d.begin(), d.end()), 32767);
      EXPECT_EQ(*std::min_element(d.begin(), d.end()), -32768);
    }
  }
}

// Equal sizes with B = 0, C = 1/2 reproduce the source on both 8u paths and for 16u; constant sources stay
// constant for every interpolation.
TEST(ResizeCubicTiles, IdentityAndConstantSources) {
  std::mt19937 rng(3);
  // Equal sizes give fraction 0 and weights 0, 1, 0, 0, or 16384 in Q14. Pixel 200 becomes (16384
  // * 200 + 128) >> 8 = 12800, then (16384 * 12800 + (1 << 19)) >> 20 = 200.
  for (Kind k : {Kind::Cubic, Kind::CubicFast}) {
    const Spec s = makeSpec(k, 11, 7, 11, 7);
    const Source<Wyq8u> src(11, 7, 3, 2, rng, 0.0, 256.0);
    std::vector<Wyq8u> d(11 * 7 * 3);
    ASSERT_EQ(runTile(s, k, false, src, d, 33, 0x01, 0, 0, 11, 7), StatusOk);
    for (int r = 0; r < 7; ++r)
      for (int e = 0; e < 33; ++e) ASSERT_EQ(d[r * 33 + e], src.at(r, 0)[e]);
  }
  {
    const Spec s = makeSpec(Kind::Cubic, 6, 9, 6, 9);
    const Source<Wyq16u> src(6, 9, 1, 2, rng, 0.0, 65536.0);
    std::vector<Wyq16u> d(6 * 9);
    ASSERT_EQ(runTile(s, Kind::Cubic, false, src, d, 6, 0xF0, 0, 0, 6, 9), StatusOk);
    for (int r = 0; r < 9; ++r)
      for (int e = 0; e < 6; ++e) ASSERT_EQ(d[r * 6 + e], src.at(r, 0)[e]);
  }
  for (Kind k : {Kind::Cubic, Kind::CubicFast, Kind::Lanczos2, Kind::Lanczos3, Kind::Lanczos2Fast,
                 Kind::Lanczos3Fast}) {
    const Spec s = makeSpec(k, 13, 7, 29, 5);
    Source<Wyq8u> src(13, 7, 4, 3, rng, 0.0, 1.0);
    // Fills the margin as well as the image. Truncated Q14 weights need not add up to 16384, and
    // the rounding has to absorb that: with -1023, 9216, 9216, -1023 on both axes the sum is
    // 16386, and 201 gives 12866 and then 201 again.
    std::fill(src.px.begin(), src.px.end(), Wyq8u{201});
    std::vector<Wyq8u> d(29 * 5 * 4);
    ASSERT_EQ(runTile(s, k, false, src, d, 29 * 4, 0x01, 0, 0, 29, 5), StatusOk);
    for (Wyq8u v : d) ASSERT_EQ(v, 201) << static_cast<int>(k);
  }
}

// The documented tiles of a 4 x 4 source enlarged to 8 x 8, dstStep 2002 bytes for 16u, and a 3-channel
// tile whose colTable starts at 3.
TEST(ResizeCubicTiles, DocumentedTiles) {
  std::mt19937 rng(11);
  const Spec s = makeSpec(Kind::Cubic, 4, 4, 8, 8);
  const Source<Wyq16u> src(4, 4, 1, 2, rng, 0.0, 65536.0);
  auto ref = [&](int r, int p, int ch) { return src.value(r, p, ch); };
  struct Case {
    int x, y, w, h, border;
    StatusCode st;
  };
  // The third tile asks for 100x100 at (6, 6) of an 8x8 destination, so 2x2 pixels are written and
  // the status is a warning, not an error.
  const Case cases[] = {{4, 4, 4, 4, 0x01, StatusOk}, {3, 0, 2, 8, 0x01, StatusOk}, {6, 6, 100, 100, 0x01, WarnCropped},
                        {0, 0, 8, 8, 0x11, StatusOk}, {0, 0, 8, 8, 0x41, StatusOk}, {0, 0, 8, 8, 0xF0, StatusOk}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
    const int stride = 1001;  // 2002 bytes
    std::vector<Wyq16u> d(static_cast<size_t>(stride) * 8, 0x5A5A);
    ASSERT_EQ(runTile(s, Kind::Cubic, false, src, d, stride, c.border, c.x, c.y, c.w, c.h), c.st);
    const int w = std::min(c.w, 8 - c.x), h = std::min(c.h, 8 - c.y);
    const auto want = referenceTile<Wyq16u>(s.get(), Kind::Cubic, 1, c.border, c.x, c.y, w, h, ref);
    for (int r = 0; r < 8; ++r)
      for (int e = 0; e < stride; ++e) {
        // The whole buffer is checked, including the 993 elements after each 8-pixel row, so a
        // store outside the cropped tile is caught.
        const bool inside = r >= c.y && r < c.y + h && e >= c.x && e < c.x + w;
        ASSERT_EQ(d[r * stride + e], inside ? want[(r - c.y) * w + (e - c.x)] : 0x5A5A) << r << "," << e;
      }
  }
  // 8 -> 3 columns of 3 channels: column 2 has firstIndex 5 and source origin 5; colTable entries in
  // elements. Checked through the reference on a tile at column 2.
  const Spec s3 = makeSpec(Kind::Lanczos2, 8, 8, 3, 3);
  const Source<Wyq8u> c3(8, 8, 3, 2, rng, 0.0, 256.0);
  std::vector<Wyq8u> d3(9 * 3);
  ASSERT_EQ(runTile(s3, Kind::Lanczos2, false, c3, d3, 9, 0x01, 2, 0, 1, 3), StatusOk);
  const auto w3 = referenceTile<Wyq8u>(s3.get(), Kind::Lanczos2, 3, 0x01, 2, 0, 1, 3,
                                       [&](int r, int p, int ch) { return c3.value(r, p, ch); });
  // The tile went to its place in the full destination, where column 2 starts at element 6, while
  // the reference holds just that column, three elements per row.
  for (int r = 0; r < 3; ++r)
    for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(d3[r * 9 + 6 + ch], w3[r * 3 + ch]);
}

// Checks in order, the spec kinds each entry accepts, and the fast specs the float entries refuse.
TEST(ResizeCubicTiles, ChecksInOrder) {
  const Spec cubicL = makeSpec(Kind::Cubic, 8, 8, 6, 6);
  const Spec cubicP = makeSpec(Kind::Cubic, 8, 8, 6, 6, true);
  const Spec fast = makeSpec(Kind::CubicFast, 8, 8, 6, 6);
  const Spec fastL = makeSpec(Kind::Lanczos3Fast, 8, 8, 6, 6);
  const Spec lanczos = makeSpec(Kind::Lanczos2, 8, 8, 6, 6);
  std::vector<float> src(12 * 12, 1.0f), dst(36);
  std::vector<Wyq8u> buf(4096);
  // The 8x8 source sits inside 12x12 floats with two pixels around it, which four taps need for
  // the 0xF1 call. A row is therefore 48 bytes.
  const float* p = src.data() + 2 * 12 + 2;
  auto callF = [&](const Spec& s, int border, const float* ps, intptr_t step, Point2D_L o, Size2D_L z, bool cubic) {
    return Entries<Wyq32f>::L(cubic, 1)(ps, step, dst.data(), 24, o, z, border, nullptr, s.get(), buf.data());
  };
  const Size2D_L full{6, 6};
  // Most calls here carry one fault, but some carry two to pin the order: this one also has a null
  // source, and the border word is reported first.
  EXPECT_EQ(callF(cubicL, 0x10, nullptr, 48, {0, 0}, full, true), ErrBorder);
  EXPECT_EQ(callF(cubicL, 0x101, p, 48, {0, 0}, full, true), ErrBorder);
  EXPECT_EQ(callF(cubicL, 0x06, p, 48, {0, 0}, full, true), ErrBorder);
  EXPECT_EQ(callF(cubicL, 0x01, nullptr, 48, {0, 0}, full, true), ErrNullPointer);
  // The empty tile is noticed before the plain spec is refused; the next call, with a full size,
  // gets the mismatch.
  EXPECT_EQ(callF(cubicP, 0x01, p, 48, {0, 0}, {0, 6}, true), WarnNothingDone);
  EXPECT_EQ(callF(cubicP, 0x01, p, 48, {0, 0}, full, true), ErrSpecMismatch);  // plain spec, _L entry
  EXPECT_EQ(callF(cubicL, 0x01, p, 48, {0, 0}, {-1, 6}, true), ErrSize);
  // 46 bytes would hold the 8 floats of a row but is not a multiple of 4.
  EXPECT_EQ(callF(cubicL, 0x01, p, 46, {0, 0}, full, true), ErrStep);
  EXPECT_EQ(callF(cubicL, 0x01, p, 48, {6, 0}, full, true), ErrOutOfRange);
  EXPECT_EQ(callF(cubicL, 0x01, p, 48, {0, 0}, full, false), ErrSpecMismatch);  // Lanczos entry, cubic spec
  EXPECT_EQ(callF(lanczos, 0x01, p, 48, {0, 0}, full, true), ErrSpecMismatch);
  EXPECT_EQ(callF(cubicL, 0xF1, p, 48, {0, 0}, full, true), StatusOk);
  EXPECT_EQ(callF(cubicL, 0x01, p, 48, {0, 0}, {7, 6}, true), WarnCropped);
  // Columns 3 to 8 run past the 6-wide destination, yet this is StatusOk, whereas a width of 7 at
  // offset 0 warns. The warning depends on the size asked for, not on offset plus size.
  EXPECT_EQ(callF(cubicL, 0x01, p, 48, {3, 0}, full, true), StatusOk);
  // Fast specs: only the 8u _L entries run them.
  EXPECT_EQ(callF(fast, 0x01, p, 48, {0, 0}, full, true), ErrSpecMismatch);
  EXPECT_EQ(callF(fastL, 0x01, p, 48, {0, 0}, full, false), ErrSpecMismatch);
  std::vector<Wyq16u> s16(144), d16(36);
  std::vector<Wyq16s> s16s(144), d16s(36);
  EXPECT_EQ(wyqiResizeCubic_16u_C1R_L(s16.data() + 26, 24, d16.data(), 12, {0, 0}, full, 1, nullptr, fast.get(),
                                      buf.data()),
            ErrSpecMismatch);
  EXPECT_EQ(wyqiResizeLanczos_16s_C1R_L(s16s.data() + 26, 24, d16s.data(), 12, {0, 0}, full, 1, nullptr, fastL.get(),
                                        buf.data()),
            ErrSpecMismatch);
  std::vector<Wyq8u> s8(144), d8(36);
  // With a step of 13, element 26 is the start of the third row. Border word 1 clamps every side,
  // so no margin is needed around the 8x8 pixels.
  EXPECT_EQ(wyqiResizeCubic_8u_C1R_L(s8.data() + 26, 13, d8.data(), 6, {0, 0}, full, 1, nullptr, fast.get(),
                                     buf.data()),
            StatusOk);  // odd 8u steps are accepted
  EXPECT_EQ(wyqiResizeCubic_8u_C1R(s8.data() + 26, 12, d8.data(), 6, {0, 0}, {6, 6}, 1, nullptr, fast.get(),
                                   buf.data()),
            ErrSpecMismatch);  // _L spec, plain entry
}

// Every build computes the same bytes, the fixed-point path and six taps included.
TEST(ResizeCubicTiles, BuildsAgree) {
  std::mt19937 rng(5);
  for (Kind k : {Kind::Lanczos3, Kind::Lanczos3Fast, Kind::Cubic}) {
    // Spec, source and work buffer are made once and shared by the builds, so a difference can
    // come from the tile code alone, and each build has to manage with the one reported buffer
    // size.
    const Spec s = makeSpec(k, 37, 23, 61, 17);
    const Source<Wyq8u> src(37, 23, 3, 3, rng, 0.0, 256.0);
    intptr_t bsize = 0;
    wyqiResizeGetBufferSize_L(s.get(), Size2D_L{61, 17}, 3, &bsize);
    std::vector<Wyq8u> buf(static_cast<size_t>(bsize));
    const char* name = isCubic(k) ? "wyqiResizeCubic_8u_C3R_L" : "wyqiResizeLanczos_8u_C3R_L";
    EXPECT_TRUE(buildsAgree("wyqimage", name, 61 * 17 * 3, [&](FnL<Wyq8u> f, Wyq8u* out) {
      return f(src.at(0, 0), src.stride, out, 61 * 3, Point2D_L{0, 0}, Size2D_L{61, 17}, 0x01, nullptr, s.get(),
               buf.data());
    }));
  }
}

}  // namespace
