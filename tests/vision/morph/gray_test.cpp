// Grayscale morphology against a direct model (every element on the clamped source pixel, 8u saturated,
// 32f from -inf / +inf with strict comparisons and the +0 / -0 rule), the worked values, and the checks.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

// Runs the 8u and 32f gray dilation and erosion through the public C entry points and compares
// each result with literal values or with a slow per-pixel model. makeSpec performs the order the
// library needs, size query, allocation, then init, and the filter calls read the resulting record
// through p. The random test feeds the same images, elements and anchor to the library and to
// model, then compares pixel by pixel. The remaining tests pin NaN, infinity and zero-sign
// results, the precedence of error codes, and agreement between builds.
struct Spec {
  std::vector<uint8_t> mem;
  // Points into mem, offset bytes from its start, so it is valid only while that heap block lives.
  MorphGraySpec* p;
};

// The element type picks the entry points: Wyq32s elements go with 8u images, other types take the
// 32f pair. A nonzero offset places the record at an address that need not be aligned.
template <class E>
Spec makeSpec(Size2D roi, const std::vector<E>& el, Size2D mask, Point2D anchor, size_t offset = 0) {
  Spec s;
  int32_t size = 0;
  if constexpr (std::is_same_v<E, Wyq32s>)
    EXPECT_EQ(wyqiMorphGrayGetSize_8u_C1R(roi, el.data(), mask, &size), StatusOk);
  else
    EXPECT_EQ(wyqiMorphGrayGetSize_32f_C1R(roi, el.data(), mask, &size), StatusOk);
  // The extra offset bytes leave a full size bytes behind the shifted start.
  s.mem.assign(size + offset, 0);
  s.p = reinterpret_cast<MorphGraySpec*>(s.mem.data() + offset);
  if constexpr (std::is_same_v<E, Wyq32s>)
    EXPECT_EQ(wyqiMorphGrayInit_8u_C1R(s.p, roi, el.data(), mask, anchor), StatusOk);
  else
    EXPECT_EQ(wyqiMorphGrayInit_32f_C1R(s.p, roi, el.data(), mask, anchor), StatusOk);
  // Moving a vector hands over its heap block, so p still points into mem in the caller. A copied
  // Spec would keep pointing into the block of the original.
  return s;
}

// Visits the whole mask for each pixel, with no decomposition or early exit, so the expected value
// follows directly from the definition.
template <class P, class E>
std::vector<P> model(const std::vector<P>& src, int W, int H, const std::vector<E>& el, int mw, int mh, int ax, int ay,
                     bool dil) {
  std::vector<P> out(static_cast<size_t>(W) * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      if constexpr (std::is_same_v<P, Wyq8u>) {
        // 64 bits are needed because an element may be INT32_MAX: 255 + 2147483647 no longer fits
        // in 32.
        int64_t r = dil ? INT64_MIN : INT64_MAX;
        for (int j = 0; j < mh; ++j)
          for (int i = 0; i < mw; ++i) {
            // Clamping the coordinates replicates the edge pixels. The element offset is added,
            // not subtracted, so the mask is not mirrored for the dilation.
            const int sy = std::clamp(y + j - ay, 0, H - 1), sx = std::clamp(x + i - ax, 0, W - 1);
            const int64_t c = static_cast<int64_t>(src[sy * W + sx]) + el[j * mw + i];
            r = dil ? std::max(r, c) : std::min(r, c);
          }
        // Saturation comes once, after the extremum, so candidates below 0 or above 255 still
        // compare by their true values.
        out[y * W + x] = static_cast<Wyq8u>(std::clamp<int64_t>(r, 0, 255));
      } else {
        // A NaN candidate fails both the strict comparison and the equality below, so a window of
        // nothing but NaN returns this start value.
        float r = dil ? -INFINITY : INFINITY;
        for (int j = 0; j < mh; ++j)
          for (int i = 0; i < mw; ++i) {
            const int sy = std::clamp(y + j - ay, 0, H - 1), sx = std::clamp(x + i - ax, 0, W - 1);
            const float c = src[sy * W + sx] + el[j * mw + i];
            // Equality holds between +0 and -0, so the sign needs its own rule: a dilation gives
            // -0 only when both are negative, an erosion as soon as one is.
            if (dil ? c > r : c < r) r = c;
            else if (c == r && c == 0.0f) r = dil ? (std::signbit(r) && std::signbit(c) ? -0.0f : 0.0f)
                                                  : (std::signbit(r) || std::signbit(c) ? -0.0f : 0.0f);
          }
        out[y * W + x] = r;
      }
    }
  return out;
}

TEST(MorphGray, EightBitWorkedValues) {
  // A 1 x 1 element of -7, then 300: the pixel plus the element, saturated.
  for (auto [v, want] : {std::pair{-7, std::vector<int>{0, 93, 193, 248}}, std::pair{300, std::vector<int>{255, 255, 255, 255}},
                         std::pair{INT32_MAX, std::vector<int>{255, 255, 255, 255}}}) {
    const std::vector<Wyq32s> el{v};
    Spec s = makeSpec<Wyq32s>({4, 1}, el, {1, 1}, {0, 0});
    const Wyq8u src[4] = {0, 100, 200, 255};
    Wyq8u dst[4];
    // With a single element the maximum and minimum are the same candidate, so both filters share
    // one expected row. For -7 the first pixel is 0 - 7, saturated to 0, and the second is 100 - 7
    // = 93.
    for (auto f : {wyqiGrayDilateBorder_8u_C1R, wyqiGrayErodeBorder_8u_C1R}) {
      ASSERT_EQ(f(src, 4, dst, 4, {4, 1}, BorderRepl, s.p), StatusOk);
      for (int i = 0; i < 4; ++i) EXPECT_EQ(dst[i], want[i]) << v << " " << i;
    }
  }
  // Not reflected: +100 at element (0, 0) of a 3 x 3 anchored at (1, 1) puts 150 at (3, 3).
  std::vector<Wyq32s> el(9, 0);
  el[0] = 100;
  Spec s = makeSpec<Wyq32s>({5, 5}, el, {3, 3}, {1, 1}, 1);
  std::vector<Wyq8u> src(25, 0), dst(25);
  // Index 12 is (2, 2), which the element at offset (-1, -1) from the anchor reads for output (3,
  // 3): 50 + 100 = 150 at index 18. Elsewhere 100 on a zero pixel beats 50 + 0.
  src[12] = 50;
  ASSERT_EQ(wyqiGrayDilateBorder_8u_C1R(src.data(), 5, dst.data(), 5, {5, 5}, BorderRepl, s.p), StatusOk);
  for (int i = 0; i < 25; ++i) EXPECT_EQ(dst[i], i == 18 ? 150 : 100) << i;
  // A 21 x 7 mask anchored at (20, 6) on a 1 x 1 image: every candidate reads the one pixel.
  std::vector<Wyq32s> big(21 * 7);
  // The elements run from -70 to 76, so the pixel 100 dilates to 176 and erodes to 30.
  for (int i = 0; i < 147; ++i) big[i] = i - 70;
  Spec b = makeSpec<Wyq32s>({1, 1}, big, {21, 7}, {20, 6});
  const Wyq8u one = 100;
  Wyq8u out = 0;
  ASSERT_EQ(wyqiGrayDilateBorder_8u_C1R(&one, 1, &out, 1, {1, 1}, BorderRepl, b.p), StatusOk);
  EXPECT_EQ(out, 176);
  ASSERT_EQ(wyqiGrayErodeBorder_8u_C1R(&one, 1, &out, 1, {1, 1}, BorderRepl, b.p), StatusOk);
  EXPECT_EQ(out, 30);
}

TEST(MorphGray, FloatInfinitiesNaNAndSignedZeros) {
  // In the default rounding mode -0 + +0 is +0, so the last pixel loses its sign before any
  // comparison.
  const std::vector<Wyq32f> el{0.0f};
  Spec s = makeSpec<Wyq32f>({4, 1}, el, {1, 1}, {0, 0});
  const Wyq32f src[4] = {INFINITY, -INFINITY, NAN, -0.0f};
  Wyq32f d[4];
  ASSERT_EQ(wyqiGrayDilateBorder_32f_C1R(src, 16, d, 16, {4, 1}, BorderRepl, s.p), StatusOk);
  EXPECT_EQ(d[0], INFINITY);
  EXPECT_EQ(d[1], -INFINITY);  // the window holds only -inf, which is in the image
  EXPECT_EQ(d[2], -INFINITY);  // no ordered candidate
  EXPECT_FALSE(std::signbit(d[3]));
  ASSERT_EQ(wyqiGrayErodeBorder_32f_C1R(src, 16, d, 16, {4, 1}, BorderRepl, s.p), StatusOk);
  EXPECT_EQ(d[0], INFINITY);
  EXPECT_EQ(d[1], -INFINITY);
  // The erosion starts from +inf, and the NaN never replaces it.
  EXPECT_EQ(d[2], INFINITY);
  // The +0 / -0 tie: a dilation reports +0, an erosion -0, whichever comes first.
  const std::vector<Wyq32f> el2{-0.0f, -0.0f};  // x + (-0) keeps the sign of a zero x
  // Anchored at (0, 0), output 0 sees both pixels, while output 1 reads the second pixel twice
  // through the clamp. Only o[0] therefore tests the tie.
  Spec t = makeSpec<Wyq32f>({2, 1}, el2, {2, 1}, {0, 0});
  for (auto pair : {std::pair{0.0f, -0.0f}, std::pair{-0.0f, 0.0f}}) {
    const Wyq32f z[2] = {pair.first, pair.second};
    Wyq32f o[2];
    ASSERT_EQ(wyqiGrayDilateBorder_32f_C1R(z, 8, o, 8, {2, 1}, BorderRepl, t.p), StatusOk);
    EXPECT_FALSE(std::signbit(o[0]));
    ASSERT_EQ(wyqiGrayErodeBorder_32f_C1R(z, 8, o, 8, {2, 1}, BorderRepl, t.p), StatusOk);
    EXPECT_TRUE(std::signbit(o[0]));
  }
}

TEST(MorphGray, RandomImagesMatchTheModel) {
  Rng rng(7);
  for (int W : {1, 3, 8, 17, 600}) {  // 600: more than one chunk of a row
    // Gives heights 2, 4, 3, 6 and 1 for the five widths, so some images are lower than the masks
    // and the clamp acts on both edges at once.
    const int H = 1 + W % 6;
    for (auto [mw, mh] : {std::pair{1, 1}, std::pair{3, 3}, std::pair{5, 2}, std::pair{2, 7}}) {
      const int ax = static_cast<int>(rng.below(mw)), ay = static_cast<int>(rng.below(mh));
      std::vector<Wyq32s> ei(mw * mh);
      std::vector<Wyq32f> ef(mw * mh);
      for (int i = 0; i < mw * mh; ++i) {
        // Values reach past the 8u range in both directions, so saturation at 0 and at 255 both
        // occur.
        ei[i] = static_cast<int>(rng.below(601)) - 300;
        // Multiples of 0.5 added to small integers are exact in float, and sums that tie or cancel
        // to zero come up often.
        ef[i] = static_cast<float>(static_cast<int>(rng.below(21)) - 10) * 0.5f;
      }
      std::vector<Wyq8u> s8(W * H);
      std::vector<Wyq32f> sf(W * H);
      for (int i = 0; i < W * H; ++i) {
        s8[i] = static_cast<Wyq8u>(rng.next());
        const uint64_t r = rng.below(12);
        sf[i] = r == 0 ? NAN : r == 1 ? INFINITY : r == 2 ? -INFINITY : static_cast<float>(static_cast<int>(rng.below(9)) - 4);
      }
      // The spec is sized for a larger region (and lies at an odd address: unaligned elements).
      Spec a = makeSpec<Wyq32s>({W + 2, H + 1}, ei, {mw, mh}, {ax, ay}, 3);
      Spec b = makeSpec<Wyq32f>({W, H}, ef, {mw, mh}, {ax, ay}, 1);
      for (bool dil : {true, false}) {
        SentinelImage<Wyq8u> d8(W, H, 5);
        ASSERT_EQ((dil ? wyqiGrayDilateBorder_8u_C1R : wyqiGrayErodeBorder_8u_C1R)(s8.data(), W, d8.data(), d8.step(), {W, H},
                                                                                  BorderRepl, a.p), StatusOk);
        SentinelImage<Wyq32f> df(W, H, 4);
        ASSERT_EQ((dil ? wyqiGrayDilateBorder_32f_C1R : wyqiGrayErodeBorder_32f_C1R)(sf.data(), 4 * W, df.data(), df.step(),
                                                                                    {W, H}, BorderRepl, b.p), StatusOk);
        // Checked before the pixels, so a write outside the image is reported as such.
        EXPECT_TRUE(d8.intact());
        EXPECT_TRUE(df.intact());
        const auto w8 = model(s8, W, H, ei, mw, mh, ax, ay, dil);
        const auto wf = model(sf, W, H, ef, mw, mh, ax, ay, dil);
        for (int y = 0; y < H; ++y)
          for (int x = 0; x < W; ++x) {
            ASSERT_EQ(d8.row(y)[x], w8[y * W + x]) << W << " " << mw << "x" << mh << " " << dil;
            // A byte comparison tells +0 from -0, which == would accept as equal.
            ASSERT_EQ(std::memcmp(&df.row(y)[x], &wf[y * W + x], 4), 0) << W << " " << mw << "x" << mh << " " << dil;
          }
      }
    }
  }
}

TEST(MorphGray, ChecksInOrder) {
  const std::vector<Wyq32f> el(9, 0.0f);
  Wyq32f img[64] = {};
  Wyq32f out[64];
  int32_t size = 0;
  EXPECT_EQ(wyqiMorphGrayGetSize_32f_C1R({4, 4}, nullptr, {3, 3}, &size), ErrNullPointer);
  EXPECT_EQ(wyqiMorphGrayGetSize_32f_C1R({0, 4}, el.data(), {3, 3}, &size), ErrSize);
  EXPECT_EQ(wyqiMorphGrayGetSize_32f_C1R({4, 4}, el.data(), {3, 3}, &size), StatusOk);
  // The record size is pinned for each pointer width, so a change of its layout shows up here.
  EXPECT_EQ(size, static_cast<int32_t>(sizeof(void*) == 8 ? 68 : 64));
  std::vector<uint8_t> mem(size);
  auto* sp = reinterpret_cast<MorphGraySpec*>(mem.data());
  // Both the mask width 0 and the anchor x of 5 are invalid; the size error has to win.
  EXPECT_EQ(wyqiMorphGrayInit_32f_C1R(sp, {4, 4}, el.data(), {0, 3}, {5, 0}), ErrSize);
  // An anchor must be less than the mask side: 3 is already outside a width of 3, and the next
  // call tests the same limit in y.
  EXPECT_EQ(wyqiMorphGrayInit_32f_C1R(sp, {4, 4}, el.data(), {3, 3}, {3, 0}), ErrAnchor);
  EXPECT_EQ(wyqiMorphGrayInit_32f_C1R(sp, {4, 4}, el.data(), {3, 3}, {1, 3}), ErrAnchor);
  // 65536 x 32768 is 2^31 elements, one more than an int32_t can count.
  EXPECT_EQ(wyqiMorphGrayGetSize_32f_C1R({4, 4}, el.data(), {65536, 32768}, &size), ErrSizeOverflow);
  // The filter checks below need an initialised record, so this one is an ASSERT.
  ASSERT_EQ(wyqiMorphGrayInit_32f_C1R(sp, {4, 4}, el.data(), {3, 3}, {1, 1}), StatusOk);
  auto dil = wyqiGrayDilateBorder_32f_C1R;
  EXPECT_EQ(dil(nullptr, 16, out, 16, {4, 4}, BorderRepl, sp), ErrNullPointer);
  EXPECT_EQ(dil(img, 16, out, 16, {4, 0}, BorderRepl, sp), ErrSize);
  // A row of four floats takes 16 bytes: 14 is too short, while 18 in the next call is long enough
  // but not a multiple of 4.
  EXPECT_EQ(dil(img, 14, out, 16, {4, 4}, BorderRepl, sp), ErrStep);
  EXPECT_EQ(dil(img, 18, out, 16, {4, 4}, BorderRepl, sp), ErrStepAlign);
  for (int32_t b : {0, 3, 6, 0x11, 0xF1, 0xF0}) EXPECT_EQ(dil(img, 16, out, 16, {4, 4}, b, sp), ErrBadArgument) << b;
  // The record was made for a width of 4. The steps grow to 20 so that the wider region is the
  // only thing wrong.
  EXPECT_EQ(dil(img, 20, out, 20, {5, 4}, BorderRepl, sp), ErrSize);
  EXPECT_EQ(dil(img, 16, img, 16, {4, 4}, BorderRepl, sp), ErrInPlace);
}

TEST(MorphGray, BuildsAgree) {
  std::vector<Wyq32f> el(15);
  for (int i = 0; i < 15; ++i) el[i] = static_cast<float>(i % 4) - 1.5f;
  // The record is initialised once, here, and the callback passes that same record to whichever f
  // it is given.
  Spec s = makeSpec<Wyq32f>({19, 7}, el, {5, 3}, {4, 0});
  std::vector<Wyq32f> src(19 * 7);
  // 11 does not divide the row length 19, so the NaN pixels shift columns from row to row.
  for (int i = 0; i < 19 * 7; ++i) src[i] = i % 11 == 0 ? NAN : static_cast<float>((i * 37) % 23) - 11.0f;
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiGrayErodeBorder_32f_C1R", src.size(),
                          [&](decltype(&wyqiGrayErodeBorder_32f_C1R) f, Wyq32f* out) {
                            return f(src.data(), 19 * 4, out, 19 * 4, {19, 7}, BorderRepl, s.p);
                          }));
}

}  // namespace
}  // namespace wyq::test
