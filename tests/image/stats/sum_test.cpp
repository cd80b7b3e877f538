// Image sums and means against references: integer sums exact (128-bit totals, rounded once), 32f sums in
// the two groupings (sum_ref.h) for the hints 0, 1, 2, 3, -1 and 7, over the region shapes (zero and
// negative steps are used as given); the documented values, the largest totals, the one fast one-channel
// result at every row address, the mean rules, the check order and the agreement of builds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "norm_ref.h"
#include "sum_ref.h"
#include "support/crossbuild.h"
#include "support/image_sweep.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;
using namespace wyq::test::images;
using namespace wyq::test::norms;
using namespace wyq::test::sums;

namespace {

// Checks the image sum and mean entry points bit for bit against references computed in plain
// loops. A table of cases hides element type, channel count and hint behind one call signature, so
// a single sweep can drive the whole table over the region shapes. The sweep gathers the row
// pointers the call should read, runs the call, then hands the same pointers to the reference, so
// the source must be filled before either. The remaining tests use small fixed inputs or checks of
// their own for rounding, large totals, alignment, non-finite values, error codes and agreement
// between builds.
enum class E { U8, S16, U16, F32 };
using Call = std::function<StatusCode(const uint8_t*, int, Size2D, double*, AlgHint)>;
struct Case {
  std::string name;
  E e;
  int ch;
  bool mean;
  Call call;
  int size() const { return e == E::U8 ? 1 : e == E::F32 ? 4 : 2; }
};

// The integer functions have no hint parameter, so the lambda accepts one and drops it. With f =
// Sum, t = 8u and L = C1 the pasted name is wyqiSum_8u_C1R and the source is cast to Wyq8u.
// Nothing ties T to t or CH to L: they must be passed in agreement, since row sizes and the
// reference are computed from them.
#define WYQ_T_SUMI(f, t, T, L, CH, M)                                                      \
  Case{"wyqi" #f "_" #t "_" #L "R", T, CH, M, [](const uint8_t* s, int st, Size2D r, double* o, AlgHint) { \
         return wyqi##f##_##t##_##L##R(reinterpret_cast<const Wyq##t*>(s), st, r, o);     \
       }}
#define WYQ_T_SUMF(f, L, CH, M)                                                                \
  Case{"wyqi" #f "_32f_" #L "R", E::F32, CH, M, [](const uint8_t* s, int st, Size2D r, double* o, AlgHint h) { \
         return wyqi##f##_32f_##L##R(reinterpret_cast<const Wyq32f*>(s), st, r, o, h);         \
       }}
#define WYQ_T_SUM_T(f, t, T, M) WYQ_T_SUMI(f, t, T, C1, 1, M), WYQ_T_SUMI(f, t, T, C3, 3, M), WYQ_T_SUMI(f, t, T, C4, 4, M)
#define WYQ_T_SUM_F(f, M) WYQ_T_SUMF(f, C1, 1, M), WYQ_T_SUMF(f, C3, 3, M), WYQ_T_SUMF(f, C4, 4, M)

// Built once, on the first call, so the references handed out stay valid. The position of a case
// feeds the seed of its source image, so inserting a case changes the data of those after it.
const std::vector<Case>& cases() {
  static const std::vector<Case> v = {
      WYQ_T_SUM_T(Sum, 8u, E::U8, false),  WYQ_T_SUM_T(Sum, 16s, E::S16, false), WYQ_T_SUM_T(Sum, 16u, E::U16, false),
      WYQ_T_SUM_F(Sum, false),             WYQ_T_SUM_T(Mean, 8u, E::U8, true),   WYQ_T_SUM_T(Mean, 16s, E::S16, true),
      WYQ_T_SUM_T(Mean, 16u, E::U16, true), WYQ_T_SUM_F(Mean, true)};
  return v;
}

// Writes c.ch results and leaves the rest of out alone. The total is formed first and scaled
// afterwards, so a mean carries the rounding of its sum.
void sumRef(const Case& c, const std::vector<const uint8_t*>& rows, size_t w, AlgHint hint, double* out) {
  if (c.e == E::F32) {
    // Only HintAccurate selects the double grouping; other values, -1 and 7 among them, fall
    // through to the fast one.
    if (hint == HintAccurate) accurateSum(rows, w, c.ch, c.ch, out);
    else fastSum(rows, w, c.ch, c.ch, out);
  } else {
    for (int k = 0; k < c.ch; ++k) {
      U128 pos;
      // Magnitudes below zero are gathered apart, because the 128-bit total is fed unsigned
      // values. Widening to int32_t first makes -v valid for -32768.
      uint64_t neg = 0;
      for (const uint8_t* row : rows)
        for (size_t x = 0; x < w; ++x) {
          const size_t i = x * c.ch + k;
          const int32_t v = c.e == E::U8 ? row[i] : c.e == E::S16 ? elem<int16_t>(row, i) : elem<uint16_t>(row, i);
          if (v < 0) neg += static_cast<uint64_t>(-v);
          else pos.add(static_cast<uint64_t>(v));
        }
      // The subtraction may wrap modulo 2^64 and the signed cast undoes it: 5 - 8 gives 2^64 - 3,
      // read back as -3. This needs a positive total within 64 bits and a difference within
      // int64_t. Without negative elements the full 128-bit total is rounded once.
      out[k] = neg ? static_cast<double>(static_cast<int64_t>(pos.lo - neg)) : pos.nearest();
    }
  }
  if (c.mean) {
    const double count = static_cast<double>(w * rows.size());
    // One channel divides, several multiply by a rounded reciprocal. The two can differ in the
    // last bit, so they can't be merged while results are compared by bits.
    if (c.ch == 1) {
      out[0] /= count;
    } else {
      const double r = 1.0 / count;
      for (int k = 0; k < c.ch; ++k) out[k] *= r;
    }
  }
}

// 32f values whose sums round: magnitudes over 2^-20 … 2^20 and both signs.
void fillF(uint8_t* p, size_t bytes, uint64_t seed) {
  Rng r(seed);
  // A tail shorter than four bytes is left as it was. The copy by memcpy lets p have any
  // alignment.
  for (size_t i = 0; i + 4 <= bytes; i += 4) {
    const float v = static_cast<float>(std::ldexp(r.unit() - 0.3, static_cast<int>(r.below(40)) - 20));
    std::memcpy(p + i, &v, 4);
  }
}

TEST(ImageSum, EveryShape) {
  const AlgHint hints[] = {0, 1, 2, 3, -1, 7, HintAccurate};
  const auto shapes = regionShapes();
  for (size_t ci = 0; ci < cases().size(); ++ci) {
    const Case& c = cases()[ci];
    SCOPED_TRACE(c.name);
    for (size_t si = 0; si < shapes.size(); ++si) {
      const Shape& s = shapes[si];
      const size_t rowBytes = static_cast<size_t>(s.width) * c.ch * c.size();
      SourceImage a(rowBytes, s.height, s.src, s.srcPlace, 11 * si + ci);
      // A zero step reads the one row height times, so filling row 0 is enough.
      if (c.e == E::F32)
        for (int y = 0; y < (s.src == Steps::Zero ? 1 : s.height); ++y) fillF(a.row(y), rowBytes, si * 3 + y);
      // Kept in the order y = 0, 1, 2 …, since the rounding of the 32f sums depends on which row
      // comes first.
      std::vector<const uint8_t*> rows;
      for (int y = 0; y < s.height; ++y) rows.push_back(a.row(y));
      // Hints rotate with the shape index instead of multiplying the sweep: shape 9 runs with
      // hints[2]. Reordering the shapes changes the pairing.
      const AlgHint hint = hints[si % 7];
      // Both arrays start at -1 and all four slots are compared, so a one-channel call that wrote
      // got[1] would fail.
      double got[4] = {-1, -1, -1, -1}, want[4] = {-1, -1, -1, -1};
      ASSERT_EQ(c.call(a.origin(), a.step(), {s.width, s.height}, got, hint), StatusOk) << s;
      sumRef(c, rows, static_cast<size_t>(s.width), hint, want);
      ASSERT_TRUE(sameBits(got, want, 4)) << s << " hint " << hint << ": " << show(got, c.ch) << " vs "
                                          << show(want, c.ch);
    }
  }
}

TEST(ImageSum, DocumentedValues) {
  double v[4];
  // 5 / 3 by division, 5 * (1 / 3) by the reciprocal.
  const Wyq8u three[9] = {1, 0, 0, 2, 0, 0, 2, 0, 0};
  const Wyq8u c1[3] = {1, 2, 2};
  ASSERT_EQ(wyqiMean_8u_C1R(c1, 3, {3, 1}, v), StatusOk);
  EXPECT_EQ(v[0], 1.6666666666666667);
  ASSERT_EQ(wyqiMean_8u_C3R(three, 9, {3, 1}, v), StatusOk);
  EXPECT_EQ(v[0], 1.6666666666666665);
  // 2^24 and 31 ones on a 16-byte boundary: the fast sum loses one, the accurate one none.
  alignas(64) Wyq32f row[32];
  // With 16 partials, partial 0 receives 2^24 and then row[16]. 2^24 + 1 has no float and rounds
  // back to 2^24, so that one is lost. The other 15 partials reach 2 exactly, giving 2^24 + 30.
  row[0] = 0x1p24f;
  for (int i = 1; i < 32; ++i) row[i] = 1;
  for (AlgHint h : {0, 1, 3, -1, 7}) {
    ASSERT_EQ(wyqiSum_32f_C1R(row, 128, {32, 1}, v, h), StatusOk);
    EXPECT_EQ(v[0], 16777216.0 + 30) << h;
  }
  ASSERT_EQ(wyqiSum_32f_C1R(row, 128, {32, 1}, v, HintAccurate), StatusOk);
  EXPECT_EQ(v[0], 16777216.0 + 31);
  // A zero step sums the first row height times; a negative one walks up.
  const Wyq16s r2[4] = {1, 2, 30, 40};
  ASSERT_EQ(wyqiSum_16s_C1R(r2, 0, {2, 3}, v), StatusOk);
  EXPECT_EQ(v[0], 9.0);
  // Steps are in bytes: -4 goes back two 16s elements, from {30, 40} to {1, 2}, and 70 + 3 = 73.
  ASSERT_EQ(wyqiSum_16s_C1R(r2 + 2, -4, {2, 2}, v), StatusOk);
  EXPECT_EQ(v[0], 73.0);
  // Packed and padded rows of 8u C1 give one sum.
  std::vector<Wyq8u> img(40 * 7);
  fillRandom(img.data(), img.size(), 3);
  std::vector<Wyq8u> packed(33 * 7);
  for (int y = 0; y < 7; ++y) std::memcpy(&packed[33 * y], &img[40 * y], 33);
  double p1, p2;
  ASSERT_EQ(wyqiSum_8u_C1R(img.data(), 40, {33, 7}, &p1), StatusOk);
  ASSERT_EQ(wyqiSum_8u_C1R(packed.data(), 33, {33, 7}, &p2), StatusOk);
  EXPECT_EQ(p1, p2);
}

// The largest totals: 8u three channels beyond 8421504 pixels (also the L1 norm, whose 32-bit blocks end
// there), 16s past 65535 pixels of -32768, 16u past 2^32.
TEST(ImageSum, LargestTotals) {
  double v[4];
  {
    // 4096 x 2100 is 8601600 pixels. At 255 each a channel reaches 2193408000, above the signed
    // 32-bit limit of 2147483647; 8421504 pixels give 2147483520, which still fits.
    const int w = 4096, h = 2100;
    std::vector<Wyq8u> img(static_cast<size_t>(w) * 3 * h, 255);
    ASSERT_EQ(wyqiSum_8u_C3R(img.data(), 3 * w, {w, h}, v), StatusOk);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(v[k], 255.0 * w * h);
    ASSERT_EQ(wyqiNorm_L1_8u_C3R(img.data(), 3 * w, {w, h}, v), StatusOk);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(v[k], 255.0 * w * h);
    ASSERT_EQ(wyqiMean_8u_C3R(img.data(), 3 * w, {w, h}, v), StatusOk);
    // Written as a product with the reciprocal, as the three-channel mean computes it; a plain
    // division could miss the last bit.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(v[k], 255.0 * w * h * (1.0 / (static_cast<double>(w) * h)));
  }
  {
    // Sized for four channels; the one-channel call reads just the first quarter, with a step of
    // 600 bytes. The total of -2949120000 lies below the int32_t range.
    std::vector<Wyq16s> img(300 * 300 * 4, -32768);
    ASSERT_EQ(wyqiSum_16s_C1R(img.data(), 600, {300, 300}, v), StatusOk);
    EXPECT_EQ(v[0], -32768.0 * 90000);
    ASSERT_EQ(wyqiSum_16s_C4R(img.data(), 2400, {300, 300}, v), StatusOk);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(v[k], -32768.0 * 90000);
  }
  {
    // A single row holds the whole total, 4587450000, so 32 bits overflow within the row and not
    // just across rows.
    std::vector<Wyq16u> img(70000 * 3, 65535);
    ASSERT_EQ(wyqiSum_16u_C1R(img.data(), 140000, {70000, 1}, v), StatusOk);
    EXPECT_EQ(v[0], 65535.0 * 70000);
    ASSERT_EQ(wyqiSum_16u_C3R(img.data(), 420000, {70000, 1}, v), StatusOk);
    EXPECT_EQ(v[2], 65535.0 * 70000);
  }
}

// The fast one-channel sum assigns its partials from the row start: one result at every row address.
TEST(ImageSum, FastSumIndependentOfAddress) {
  // The widths reach different tails after the blocks of 16: 5 leaves 4 + 1, 19 leaves 2 + 1, 37
  // leaves 4 + 1, 64 leaves none and 131 leaves 2 + 1.
  for (int w : {5, 19, 37, 64, 131}) {
    std::vector<Wyq32f> vals(static_cast<size_t>(w) * 3);
    fillF(reinterpret_cast<uint8_t*>(vals.data()), vals.size() * 4, w);
    std::vector<uint8_t> buf(vals.size() * 4 + 80);
    double first = 0;
    for (int off = 0; off < 16; ++off) {
      // The bracketed term moves up to the next 64-byte boundary, 16 bytes for an address that is
      // 48 modulo 64 and none for a multiple of 64. At most 63 + 15 bytes are skipped, which the
      // 80 spare bytes cover. Offsets that aren't multiples of 4 split the floats themselves,
      // hence the memcpy.
      uint8_t* p = buf.data() + (64 - reinterpret_cast<uintptr_t>(buf.data()) % 64) % 64 + off;
      std::memcpy(p, vals.data(), vals.size() * 4);
      double v;
      ASSERT_EQ(wyqiSum_32f_C1R(reinterpret_cast<const Wyq32f*>(p), 4 * w, {w, 3}, &v, HintFast), StatusOk);
      if (off == 0) first = v;
      EXPECT_EQ(bits(v), bits(first)) << "width " << w << " offset " << off;
    }
  }
}

// Only one infinity is present, so no partials of opposite sign can meet and turn the sum into
// NaN. The NaN result needs isnan, as NaN never compares equal.
TEST(ImageSum, NonFiniteValues) {
  const Wyq32f a[4] = {1, INFINITY, 2, 3}, b[4] = {1, NAN, 2, 3};
  double v;
  for (AlgHint h : {HintFast, HintAccurate}) {
    ASSERT_EQ(wyqiSum_32f_C1R(a, 16, {4, 1}, &v, h), StatusOk);
    EXPECT_EQ(v, INFINITY);
    ASSERT_EQ(wyqiMean_32f_C1R(b, 16, {4, 1}, &v, h), StatusOk);
    EXPECT_TRUE(std::isnan(v));
  }
}

TEST(ImageSum, CheckOrder) {
  const Wyq8u a[4] = {};
  double v[4] = {7, 7, 7, 7};
  // Arguments are wrong in more than one way on purpose: the size is bad too, so the code returned
  // shows which check runs first.
  EXPECT_EQ(wyqiSum_8u_C1R(nullptr, 1, {0, 0}, v), ErrNullPointer);
  EXPECT_EQ(wyqiSum_8u_C3R(a, 1, {0, 0}, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiSum_16u_C4R(reinterpret_cast<const Wyq16u*>(a), 1, {1, 0}, v), ErrSize);
  EXPECT_EQ(wyqiSum_32f_C1R(reinterpret_cast<const Wyq32f*>(a), -5, {0, 1}, v, 2), ErrSize);
  // Mean: its own pointer first, then the sum's checks.
  EXPECT_EQ(wyqiMean_16s_C1R(nullptr, 0, {0, 0}, nullptr), ErrNullPointer);
  // Here the output pointer and the size are valid, leaving the null source as the sole reason to
  // fail.
  EXPECT_EQ(wyqiMean_16s_C1R(nullptr, 0, {1, 1}, v), ErrNullPointer);
  EXPECT_EQ(wyqiMean_32f_C3R(reinterpret_cast<const Wyq32f*>(a), 0, {0, 1}, v, 0), ErrSize);
  // The sevens set at the start must survive, which shows that the failing calls given v wrote
  // nothing to it.
  for (double x : v) EXPECT_EQ(x, 7.0);
}

TEST(ImageSum, BuildsAgree) {
  const int w = 75, h = 3;
  std::vector<Wyq32f> a(static_cast<size_t>(w) * 4 * h);
  fillF(reinterpret_cast<uint8_t*>(a.data()), a.size() * 4, 9);
  for (AlgHint hint : {HintFast, HintAccurate}) {
    // Starting one float into the buffer gives the builds a source off the vector's own alignment.
    // The buffer is sized for four channels, so the shifted one-channel region stays well inside.
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiSum_32f_C1R", 1, [&](decltype(&wyqiSum_32f_C1R) f, double* out) {
      return f(a.data() + 1, w * 4, {w, h}, out, hint);
    }));
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiMean_32f_C3R", 3, [&](decltype(&wyqiMean_32f_C3R) f, double* out) {
      return f(a.data(), w * 12, {w, h}, out, hint);
    }));
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiSum_32f_C4R", 4, [&](decltype(&wyqiSum_32f_C4R) f, double* out) {
      return f(a.data(), w * 16, {w, h}, out, hint);
    }));
  }
}

}  // namespace
