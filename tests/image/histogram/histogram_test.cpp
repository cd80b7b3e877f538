// Histograms and the Otsu level: counts of every type and layout over region shapes against a reference
// counting by the levels the spec reports (first level in bin 0, last excluded, NaN and +inf never), the
// even and table paths of 16-bit images giving the same counts for uniform specs from non-integer
// bounds, both 32f searches, the documented levels and sizes, every check in order, agreement of builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

constexpr bool kWide = sizeof(void*) == 8;
// Bytes of a spec ahead of its levels, which take 4 bytes each. The size depends on the pointer
// width, and SizesAndChecks pins it: 31 levels need 80 + 124 = 204 bytes with 8-byte pointers.
constexpr int32_t kHeader = kWide ? 80 : 64;

// Owns the bytes of a spec and hands out an address 3 bytes into them; the 8 extra bytes cover
// that shift and leave 5 behind. The pointer from get() is valid while mem keeps its storage.
struct Spec {
  std::vector<uint8_t> mem;
  HistogramSpec* get() { return reinterpret_cast<HistogramSpec*>(mem.data() + 3); }  // needs no alignment
  explicit Spec(size_t bytes) : mem(bytes + 8) {}
};

// Maps a pixel type to its run-time tag. A type that is none of the three integer ones gets
// Elem32f.
template <class T>
constexpr ElemType elemOf() {
  return std::is_same_v<T, Wyq8u> ? Elem8u : std::is_same_v<T, Wyq16u> ? Elem16u : std::is_same_v<T, Wyq16s> ? Elem16s : Elem32f;
}

// Chooses the entry point at compile time. C1 takes a single count pointer, so bins[0] is passed,
// while C3 and C4 take the array with one pointer per channel.
template <class T, int N>
StatusCode hist(const T* src, int step, Size2D roi, Wyq32s** bins, const HistogramSpec* spec, Wyq8u* buf) {
#define WYQ_T_H(t)                                                                                      \
  if constexpr (std::is_same_v<T, Wyq##t>) {                                                            \
    if constexpr (N == 1) return wyqiHistogram_##t##_C1R(src, step, roi, bins[0], spec, buf);           \
    if constexpr (N == 3) return wyqiHistogram_##t##_C3R(src, step, roi, bins, spec, buf);              \
    if constexpr (N == 4) return wyqiHistogram_##t##_C4R(src, step, roi, bins, spec, buf);              \
  }
  WYQ_T_H(8u) WYQ_T_H(16u) WYQ_T_H(16s) WYQ_T_H(32f)
#undef WYQ_T_H
  return StatusOk;
}

// Counts of channel c by the reported levels, value by value.
template <class T>
std::vector<Wyq32s> refCounts(const std::vector<T>& img, int N, int c, int w, int h, int rowElems,
                              const std::vector<float>& lv) {
  // n levels bound n - 1 bins.
  std::vector<Wyq32s> out(lv.size() - 1, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // double holds each 8-bit, 16-bit and float value exactly, so the comparisons with the
      // levels involve no rounding.
      const double v = double(img[size_t(y) * rowElems + size_t(x) * N + c]);
      // Bins are half open. With levels {-5, -2, 0, 4} the value -2 goes to bin 1 and 4 to none.
      // Two equal levels enclose nothing, so their bin stays empty, and a NaN fails each
      // comparison.
      for (size_t i = 0; i + 1 < lv.size(); ++i)
        if (lv[i] <= v && v < lv[i + 1]) {
          ++out[i];
          break;
        }
    }
  return out;
}

// Draws pixels that crowd the bin edges, where a wrong comparison would show, mixed with values
// spread over a wider range.
template <class T>
T randomValue(std::mt19937_64& g, const std::vector<float>& lv) {
  if constexpr (std::is_same_v<T, Wyq32f>) {
    switch (g() % 8) {
      case 0: return lv[g() % lv.size()];
      case 1: return std::numeric_limits<float>::quiet_NaN();
      case 2: return g() % 2 ? INFINITY : -INFINITY;
      // Spread from 2 below the first level to 2 above the last, so some values miss the histogram
      // on either side.
      default: return lv.front() - 2 + float(g() % 100000) / 100000.0f * (lv.back() - lv.front() + 4);
    }
  } else {
    const int64_t lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
    // About two draws in three land within 2 of a level, the rest anywhere in the type's range.
    // 64-bit arithmetic keeps the sums from overflowing T.
    int64_t v = g() % 3 ? int64_t(lv[g() % lv.size()]) + int64_t(g() % 5) - 2 : lo + int64_t(g() % uint64_t(hi - lo + 1));
    // Levels may lie outside the type, so the result is clamped: near an 8u level of -20 the draw
    // is -22 to -18 and becomes 0.
    return T(v < lo ? lo : v > hi ? hi : v);
  }
}

// Random rising levels for T (partly outside the type's range for integers).
template <class T>
std::vector<float> randomLevels(std::mt19937_64& g) {
  // From 2 to 10 levels, hence at least one bin.
  const int n = 2 + int(g() % 9);
  std::vector<float> lv(n);
  double at = std::is_same_v<T, Wyq8u> ? -20.0 + double(g() % 60) : std::is_same_v<T, Wyq16s> ? -33000.0 + double(g() % 20000)
              : std::is_same_v<T, Wyq16u> ? -5.0 + double(g() % 9000) : -3.0 + double(g() % 100) / 10;
  const double span = std::is_same_v<T, Wyq8u> ? 60 : std::is_same_v<T, Wyq32f> ? 2 : 16000;
  for (int j = 0; j < n; ++j) {
    lv[j] = float(at);
    // The 0.5 keeps the levels strictly rising, which wyqiHistogramInit demands. Steps below 1 can
    // still put two levels on the same integer once they are rounded for an integer type.
    at += 0.5 + double(g() % 1000) / 1000.0 * span;
  }
  return lv;
}

// Runs the whole sequence for one type and layout: size query, spec init, reading the levels back,
// counting, and comparison with refCounts. Widths go 1 to 16 one by one, then 39, 62, 85, 108 and
// 131.
template <class T, int N>
void sweepType(bool uniform, uint64_t seed) {
  std::mt19937_64 g(seed);
  for (int h = 1; h <= 5; h += 2)
    for (int w = 1; w <= 131; w += (w < 16 ? 1 : 23)) {
      std::vector<std::vector<float>> lv(N);
      const Wyq32f* lp[4];
      int32_t n[4];
      Wyq32f lo[4], hi[4];
      for (int c = 0; c < N; ++c) {
        lv[c] = randomLevels<T>(g);
        lp[c] = lv[c].data();
        n[c] = int32_t(lv[c].size());
        // randomLevels starts integer types on a whole number, so the added half gives the uniform
        // init a fractional lower bound.
        lo[c] = lv[c].front() + (std::is_same_v<T, Wyq32f> ? 0 : 0.5f);
        hi[c] = lv[c].back();
      }
      int32_t specSize = 0, bufSize = 0;
      ASSERT_EQ(wyqiHistogramGetBufferSize(elemOf<T>(), {w, h}, n, N, 0, &specSize, &bufSize), StatusOk);
      Spec spec(specSize);
      // The extra byte gives data() real storage for 32f too, whose reported buffer size is 0.
      std::vector<Wyq8u> buf(bufSize + 1);
      const StatusCode st = uniform ? wyqiHistogramUniformInit(elemOf<T>(), lo, hi, n, N, spec.get())
                                    : wyqiHistogramInit(elemOf<T>(), lp, n, N, spec.get());
      // A crop warning is a valid outcome here, since random levels can coincide after rounding to
      // integers. The spec is still usable.
      ASSERT_TRUE(st == StatusOk || st == WarnCropped) << st;
      std::vector<std::vector<float>> got(N);
      Wyq32f* gp[4];
      // The reference counts by the levels read back from the spec, not by those passed in,
      // because the init may have rounded them.
      for (int c = 0; c < N; ++c) got[c].resize(n[c]), gp[c] = got[c].data();
      ASSERT_EQ(wyqiHistogramGetLevels(spec.get(), gp), StatusOk);
      // Three elements of padding per row. They hold random values as well, so reading them as
      // pixels would disturb the counts.
      const int rowElems = N * w + 3;
      std::vector<T> img(size_t(rowElems) * h);
      // The levels of a random channel are used, so a channel also meets values near the edges of
      // its neighbours' bins.
      for (auto& v : img) v = randomValue<T>(g, got[g() % N]);
      GuardedImage<T> src(N * w, h, rowElems * int(sizeof(T)), Guard::After);
      for (int y = 0; y < h; ++y) std::memcpy(src.row(y), &img[size_t(y) * rowElems], size_t(N) * w * sizeof(T));
      std::vector<std::vector<Wyq32s>> bins(N);
      Wyq32s* bp[4];
      // The counts start at 12345 to show that a call sets them and does not add to what is there.
      for (int c = 0; c < N; ++c) bins[c].assign(n[c] - 1, 12345), bp[c] = bins[c].data();
      ASSERT_EQ((hist<T, N>(src.data(), src.step(), {w, h}, bp, spec.get(), buf.data())), StatusOk);
      for (int c = 0; c < N; ++c)
        ASSERT_EQ(bins[c], refCounts<T>(img, N, c, w, h, rowElems, got[c])) << "w " << w << " h " << h << " c " << c;
    }
}

TEST(ImageHistogram, EveryTypeLayoutAndShape) {
  for (bool u : {false, true}) {
    sweepType<Wyq8u, 1>(u, 1), sweepType<Wyq8u, 3>(u, 2), sweepType<Wyq8u, 4>(u, 3);
    sweepType<Wyq16u, 1>(u, 4), sweepType<Wyq16u, 3>(u, 5), sweepType<Wyq16u, 4>(u, 6);
    sweepType<Wyq16s, 1>(u, 7), sweepType<Wyq16s, 3>(u, 8), sweepType<Wyq16s, 4>(u, 9);
    sweepType<Wyq32f, 1>(u, 10), sweepType<Wyq32f, 3>(u, 11), sweepType<Wyq32f, 4>(u, 12);
  }
}

// A uniform spec from non-integer bounds counts by its stored levels below and above 65536 pixels.
TEST(ImageHistogram, UniformNonIntegerSameOnEveryPath) {
  const Wyq32f lo = -5.5f, hi = 4.0f;
  const int32_t n = 4;
  Spec spec(kHeader + 16);
  ASSERT_EQ(wyqiHistogramUniformInit(Elem16s, &lo, &hi, &n, 1, spec.get()), StatusOk);
  Wyq32f lv[4];
  Wyq32f* lp[1] = {lv};
  ASSERT_EQ(wyqiHistogramGetLevels(spec.get(), lp), StatusOk);
  // The evenly spaced points are -5.5, -2.33, 0.83 and 4; the expected levels are these cut toward
  // zero.
  EXPECT_EQ(std::vector<float>(lv, lv + 4), (std::vector<float>{-5, -2, 0, 4}));
  std::vector<Wyq8u> buf(262144);
  for (int pixels : {100, 70000}) {
    std::vector<Wyq16s> img(pixels, 0);
    // -5 and -3 fall in [-5, -2), nothing falls in [-2, 0), and 4 is the excluded top level. The 3
    // joins the pixels - 4 zeros in [0, 4), which makes pixels - 3.
    img[0] = -5, img[1] = -3, img[2] = 3, img[3] = 4;
    Wyq32s bins[3];
    ASSERT_EQ(wyqiHistogram_16s_C1R(img.data(), pixels * 2, {pixels, 1}, bins, spec.get(), buf.data()), StatusOk);
    EXPECT_EQ(bins[0], 2) << pixels;
    EXPECT_EQ(bins[1], 0) << pixels;
    EXPECT_EQ(bins[2], pixels - 3) << pixels;
  }
  // Integer bounds: the even path (100 x 100) and the table (300 x 300) by levels 0, 256, ..., 65536.
  const Wyq32f ulo = 0, uhi = 65536;
  // 257 levels over 65536 values make bins 256 wide, so the bin of a pixel is its high byte:
  // 0x1234 >> 8 = 18. The top level lies above the largest 16u value, so no pixel is left out.
  const int32_t un = 257;
  Spec us(kHeader + 4 * 257);
  ASSERT_EQ(wyqiHistogramUniformInit(Elem16u, &ulo, &uhi, &un, 1, us.get()), StatusOk);
  std::mt19937_64 g(9);
  std::vector<Wyq16u> big(300 * 300);
  for (auto& v : big) v = Wyq16u(g());
  for (int side : {100, 300}) {
    std::vector<Wyq32s> bins(256), want(256, 0);
    ASSERT_EQ(wyqiHistogram_16u_C1R(big.data(), side * 2, {side, side}, bins.data(), us.get(), buf.data()), StatusOk);
    for (int i = 0; i < side * side; ++i) ++want[big[i] >> 8];
    EXPECT_EQ(bins, want) << side;
  }
}

// A 32f uniform spec whose single-precision levels repeat (a step far below the spacing of floats there):
// the bins between equal levels stay empty and every value lands by the stored levels.
TEST(ImageHistogram, UniformFloatWithEqualLevels) {
  // Floats near 1.0e7 are 1 apart, while the levels should be 0.08 apart. The 101 levels can
  // therefore take just 9 different values.
  const Wyq32f lo = 1.0e7f, hi = 1.0e7f + 8.0f;
  const int32_t n = 101;
  Spec s(kHeader + 4 * 101);
  ASSERT_EQ(wyqiHistogramUniformInit(Elem32f, &lo, &hi, &n, 1, s.get()), StatusOk);
  std::vector<float> lv(101);
  Wyq32f* lp[1] = {lv.data()};
  ASSERT_EQ(wyqiHistogramGetLevels(s.get(), lp), StatusOk);
  std::vector<Wyq32f> img;
  // Covers both sides of the range. The added half cannot be stored at this size and rounds to a
  // neighbouring whole number.
  for (int i = -2; i < 12; ++i) img.push_back(1.0e7f + float(i)), img.push_back(1.0e7f + float(i) + 0.5f);
  std::vector<Wyq32s> bins(100);
  ASSERT_EQ(wyqiHistogram_32f_C1R(img.data(), 4 * int(img.size()), {int(img.size()), 1}, bins.data(), s.get(), nullptr), StatusOk);
  EXPECT_EQ(bins, refCounts<Wyq32f>(img, 1, 0, int(img.size()), 1, int(img.size()), lv));
}

// 32f against the reference at every level, the floats on either side of it, NaN and the infinities: specs
// of few and many levels, uniform and given, single-precision levels that repeat or lie far from their
// spacing, more levels than fit in the count tables; every tail of a register, chunk boundaries of the
// packed values, steps that misalign every row, the region against a no-access page at either end.
template <int N>
void floatLevelSweep(bool uniform, float lo, float hi, int n, uint64_t seed) {
  std::mt19937_64 g(seed);
  Wyq32f los[4], his[4];
  int32_t ns[4];
  std::vector<std::vector<float>> given(N);
  const Wyq32f* gp[4];
  for (int c = 0; c < N; ++c) {
    // Each channel gets its own bounds and level count, so using the spec data of another channel
    // would change the result.
    los[c] = lo + float(c), his[c] = hi + float(2 * c), ns[c] = n + c;
    given[c].resize(ns[c]);  // rising, unevenly spaced, from lo to about hi
    // The random factor averages about 500, so a step averages about the range divided by the
    // number of levels. It is never zero for a finite range, hence the rise.
    for (int j = 0; j < ns[c]; ++j)
      given[c][j] = j ? given[c][j - 1] + float(g() % 1000 + 1) * (his[c] - los[c]) / (500.0f * ns[c]) : los[c];
    gp[c] = given[c].data();
  }
  int32_t specSize = 0, bufSize = 0;
  ASSERT_EQ(wyqiHistogramGetBufferSize(Elem32f, {1, 1}, ns, N, 0, &specSize, &bufSize), StatusOk);
  Spec spec(specSize);
  ASSERT_EQ(uniform ? wyqiHistogramUniformInit(Elem32f, los, his, ns, N, spec.get())
                    : wyqiHistogramInit(Elem32f, gp, ns, N, spec.get()), StatusOk);
  std::vector<std::vector<float>> lv(N), values(N);
  Wyq32f* lp[4];
  for (int c = 0; c < N; ++c) lv[c].resize(ns[c]), lp[c] = lv[c].data();
  ASSERT_EQ(wyqiHistogramGetLevels(spec.get(), lp), StatusOk);
  for (int c = 0; c < N; ++c) {
    // A level belongs to the bin on its right and the float just below it to the bin on its left,
    // so a search that is off by one rounding step miscounts here.
    for (float l : lv[c])
      values[c].insert(values[c].end(), {l, std::nextafter(l, -INFINITY), std::nextafter(l, INFINITY)});
    values[c].insert(values[c].end(), {NAN, INFINITY, -INFINITY, -NAN});
    std::shuffle(values[c].begin(), values[c].end(), g);
  }
  std::vector<int> widths;
  for (int w = 1; w <= 19; ++w) widths.push_back(w);
  // These widths put the values of a row just under and just over 512, or near 1100. For N = 3
  // they are 170, 171 and 366 pixels, that is 510, 513 and 1098 values.
  for (int w : {511 / N, 512 / N + 1, 1100 / N}) widths.push_back(w);
  for (int w : widths)
    for (Guard side : {Guard::After, Guard::Before}) {
      // The step is odd, so it is no multiple of a float's size, and the image has to be held as
      // bytes.
      const int h = 3, step = 4 * N * w + 1 + 2 * (w % 3);  // rows at every misalignment
      std::vector<float> img(static_cast<size_t>(N * w * h));
      size_t at = g() % 1000;
      // img has no row padding, so i % N is the channel and each channel draws from its own edge
      // values. The running index cycles through the shuffled list from a random start.
      for (size_t i = 0; i < img.size(); ++i, ++at) img[i] = values[i % N][at % values[i % N].size()];
      GuardedImage<uint8_t> src(4 * N * w, h, step, side);
      for (int y = 0; y < h; ++y) std::memcpy(src.row(y), &img[size_t(y) * N * w], size_t(N) * w * 4);
      std::vector<std::vector<Wyq32s>> bins(N);
      Wyq32s* bp[4];
      for (int c = 0; c < N; ++c) bins[c].assign(ns[c] - 1, 12345), bp[c] = bins[c].data();
      ASSERT_EQ((hist<Wyq32f, N>(reinterpret_cast<const Wyq32f*>(src.data()), step, {w, h}, bp, spec.get(), nullptr)),
                StatusOk);
      for (int c = 0; c < N; ++c)
        ASSERT_EQ(bins[c], refCounts<Wyq32f>(img, N, c, w, h, N * w, lv[c])) << "w " << w << " c " << c << " n " << n;
    }
}

TEST(ImageHistogram, FloatOnAndBesideEveryLevel) {
  struct Case {
    bool uniform;
    float lo, hi;
    int n;
  };
  // floatLevelSweep gives channel c n + c levels, so the exact count named beside a case holds for
  // channel 0; channel 3 of the case with 2 levels has 5.
  const Case cases[] = {
      {true, 0, 1, 257},                // the usual uniform spec
      {true, -3, 5, 4},                 // the fewest levels the spacing's estimate serves
      {true, -1, 2, 3},                 // fewer
      {true, 1.0e7f, 1.0e7f + 8, 101},  // levels that repeat, far from their spacing
      {true, -1.0e6f, 3.0e5f, 3000},    // more than the count tables hold
      {true, 0, INFINITY, 6},           // infinite upper level
      {false, -2, 3, 2},                // one bin
      {false, -2, 3, 9},                // few given levels
      {false, -50, 70, 400},            // many
  };
  for (const Case& k : cases) {
    floatLevelSweep<1>(k.uniform, k.lo, k.hi, k.n, 1);
    floatLevelSweep<3>(k.uniform, k.lo, k.hi, k.n, 2);
    floatLevelSweep<4>(k.uniform, k.lo, k.hi, k.n, 3);
  }
}

// A uniform 32f spec from an infinite lower bound holds NaN levels between its ends: each admitted value
// still lands in one bin.
TEST(ImageHistogram, UniformFloatFromMinusInfinity) {
  const Wyq32f lo = -INFINITY, hi = 4;
  const int32_t n = 6;
  Spec s(kHeader + 4 * 6);
  ASSERT_EQ(wyqiHistogramUniformInit(Elem32f, &lo, &hi, &n, 1, s.get()), StatusOk);
  // Five of these lie in [-infinity, 4): -infinity, -1e30, 0, 3.5 and 1. The 4, +infinity and NaN
  // are not admitted.
  const std::vector<Wyq32f> img = {-INFINITY, -1e30f, 0, 3.5f, 4, INFINITY, NAN, 1};
  std::vector<Wyq32s> bins(5, 7);
  ASSERT_EQ(wyqiHistogram_32f_C1R(img.data(), 32, {8, 1}, bins.data(), s.get(), nullptr), StatusOk);
  // Only the sum is checked, because NaN levels do not say which inner bin a value belongs to. The
  // initial sevens would spoil the sum if a bin were left unwritten.
  EXPECT_EQ(bins[0] + bins[1] + bins[2] + bins[3] + bins[4], 5);
}

TEST(ImageHistogram, DocumentedLevelsAndBins) {
  Spec s(kHeader + 4 * 300);
  std::vector<Wyq8u> buf(4096);
  const Wyq32f l3[3] = {0, 0.5f, 1};
  const Wyq32f* lp[1] = {l3};
  const int32_t n3 = 3;
  ASSERT_EQ(wyqiHistogramInit(Elem8u, lp, &n3, 1, s.get()), StatusOk);
  Wyq32f got[300];
  Wyq32f* gp[1] = {got};
  ASSERT_EQ(wyqiHistogramGetLevels(s.get(), gp), StatusOk);
  // Given levels are rounded up for integer types. An integer is at least 0.5 exactly when it is
  // at least 1, so the counts do not change; the second bin becomes [1, 1) and stays empty.
  EXPECT_EQ(std::vector<float>(got, got + 3), (std::vector<float>{0, 1, 1}));
  // Repeated levels are refused as input, although rounding may produce them inside a spec.
  const Wyq32f lbad[3] = {0, 1, 1};
  const Wyq32f* lbp[1] = {lbad};
  // A copy of the whole storage shows that a refused init leaves the earlier spec as it was.
  std::vector<uint8_t> before(s.mem);
  EXPECT_EQ(wyqiHistogramInit(Elem8u, lbp, &n3, 1, s.get()), ErrRange);
  EXPECT_EQ(s.mem, before);
  const Wyq32f nanl[3] = {0, NAN, 1};
  const Wyq32f* nanp[1] = {nanl};
  EXPECT_EQ(wyqiHistogramInit(Elem32f, nanp, &n3, 1, s.get()), StatusOk);  // ordered comparison
  // Uniform 8u: 0..256 with 257 levels; 0..10 with 21 levels (cropped).
  Wyq32f lo = 0, hi = 256;
  int32_t n = 257;
  ASSERT_EQ(wyqiHistogramUniformInit(Elem8u, &lo, &hi, &n, 1, s.get()), StatusOk);
  ASSERT_EQ(wyqiHistogramGetLevels(s.get(), gp), StatusOk);
  // With levels 0 to 256 each 8u value has a bin of its own, which is why each count below is 1.
  for (int k = 0; k < 257; ++k) ASSERT_EQ(got[k], float(k));
  std::vector<Wyq8u> all(256);
  for (int i = 0; i < 256; ++i) all[i] = Wyq8u(i);
  std::vector<Wyq32s> bins(256);
  ASSERT_EQ(wyqiHistogram_8u_C1R(all.data(), 256, {256, 1}, bins.data(), s.get(), buf.data()), StatusOk);
  for (int k = 0; k < 256; ++k) ASSERT_EQ(bins[k], 1);
  hi = 10, n = 21;
  ASSERT_EQ(wyqiHistogramUniformInit(Elem8u, &lo, &hi, &n, 1, s.get()), WarnCropped);
  ASSERT_EQ(wyqiHistogramGetLevels(s.get(), gp), StatusOk);
  // The spacing is 0.5 and the halves are cut down: level 5 is 2.5 and becomes 2. The resulting
  // pairs of equal levels are what the warning reports.
  for (int k = 0; k < 21; ++k) ASSERT_EQ(got[k], float(k / 2));
  hi = 1, n = 5;
  ASSERT_EQ(wyqiHistogramUniformInit(Elem32f, &lo, &hi, &n, 1, s.get()), StatusOk);
  ASSERT_EQ(wyqiHistogramGetLevels(s.get(), gp), StatusOk);
  EXPECT_EQ(std::vector<float>(got, got + 5), (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
  // 255s with levels {0, 255}: none; with {0, 256}: all.
  std::vector<Wyq8u> full(40, 255);
  // The last level is excluded, so counting the value 255 takes a top level of 256.
  for (float top : {255.0f, 256.0f}) {
    const Wyq32f l2[2] = {0, top};
    const Wyq32f* l2p[1] = {l2};
    const int32_t n2 = 2;
    ASSERT_EQ(wyqiHistogramInit(Elem8u, l2p, &n2, 1, s.get()), StatusOk);
    Wyq32s b = -1;
    ASSERT_EQ(wyqiHistogram_8u_C1R(full.data(), 8, {8, 5}, &b, s.get(), buf.data()), StatusOk);
    EXPECT_EQ(b, top == 255 ? 0 : 40);
  }
  // 32f: 103 levels in C1 (bisecting) and in each channel of C3 (linear) give the same counts.
  std::vector<float> l103(103);
  // The levels run from -10 to 41 in halves. The random values below run from -12 to 47.95 and so
  // pass both ends.
  for (int k = 0; k < 103; ++k) l103[k] = float(k) * 0.5f - 10;
  const Wyq32f* lp3[3] = {l103.data(), l103.data(), l103.data()};
  const int32_t n103[3] = {103, 103, 103};
  Spec s1(kHeader + 4 * 103), s3(kHeader + 4 * 309);
  ASSERT_EQ(wyqiHistogramInit(Elem32f, lp3, n103, 1, s1.get()), StatusOk);
  ASSERT_EQ(wyqiHistogramInit(Elem32f, lp3, n103, 3, s3.get()), StatusOk);
  std::mt19937_64 g(4);
  std::vector<Wyq32f> v3(3 * 500);
  for (auto& v : v3) v = float(int(g() % 1200)) / 20.0f - 12;
  // Elements 0, 3, 6 and 9 are channel 0 of the first four pixels: the lowest level, which is
  // counted, then the top level, +infinity and NaN, which are not.
  v3[0] = -10, v3[3] = 41, v3[6] = INFINITY, v3[9] = NAN;
  std::vector<Wyq32s> c1(102), ca(102), cb(102), cc(102);
  Wyq32s* cp[3] = {ca.data(), cb.data(), cc.data()};
  // A region one pixel wide and 500 high with a step of 12 bytes visits channel 0 of the
  // interleaved data, so C1 and C3 count the same values.
  ASSERT_EQ(wyqiHistogram_32f_C1R(v3.data(), 12, {1, 500}, c1.data(), s1.get(), nullptr), StatusOk);
  ASSERT_EQ(wyqiHistogram_32f_C3R(v3.data(), 12 * 500, {500, 1}, cp, s3.get(), nullptr), StatusOk);
  EXPECT_EQ(c1, ca);
  std::vector<float> lvv(l103);
  EXPECT_EQ(ca, refCounts<Wyq32f>(v3, 3, 0, 500, 1, 1500, lvv));
}

TEST(ImageHistogram, SizesAndChecks) {
  int32_t ss = -1, bs = -1;
  const int32_t n[4] = {5, 9, 17, 2};
  ASSERT_EQ(wyqiHistogramGetBufferSize(Elem16s, {1, 1}, n, 3, 0, &ss, &bs), StatusOk);
  // 5 + 9 + 17 = 31 levels; the fourth entry is ignored for three channels.
  EXPECT_EQ(ss, kHeader + 4 * 31);
  // 262144 bytes for each of the three channels, the size the single-channel 16-bit test
  // allocates.
  EXPECT_EQ(bs, 786432);
  ASSERT_EQ(wyqiHistogramGetBufferSize(Elem8u, {1, 1}, n, 4, 7, &ss, &bs), StatusOk);
  EXPECT_EQ(bs, 4096);
  ASSERT_EQ(wyqiHistogramGetBufferSize(Elem32f, {1, 1}, n, 1, 0, &ss, &bs), StatusOk);
  EXPECT_EQ(bs, 0);
  ss = bs = -1;
  EXPECT_EQ(wyqiHistogramGetBufferSize(2, {1, 1}, n, 3, 0, &ss, &bs), ErrDataType);
  EXPECT_EQ(ss, -1);  // nothing written
  EXPECT_EQ(bs, -1);
  // A channel needs at least two levels, so the 1 in bad is an error. The count in huge is valid,
  // but at 4 bytes a level the size does not fit in 32 bits.
  const int32_t bad[4] = {2, 1, 2, 2}, huge[4] = {0x7FFFFFFF, 2, 2, 2};
  // The calls with type 2 carry several faults and shed them one by one, which fixes the order:
  // pointers, size, channels, level counts and, from the earlier call, the type last.
  EXPECT_EQ(wyqiHistogramGetBufferSize(2, {0, 1}, nullptr, 9, 0, &ss, &bs), ErrNullPointer);
  EXPECT_EQ(wyqiHistogramGetBufferSize(2, {0, 1}, n, 9, 0, &ss, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiHistogramGetBufferSize(2, {1, 0}, n, 9, 0, &ss, &bs), ErrSize);
  EXPECT_EQ(wyqiHistogramGetBufferSize(2, {1, 1}, n, 2, 0, &ss, &bs), ErrChannels);
  EXPECT_EQ(wyqiHistogramGetBufferSize(2, {1, 1}, bad, 3, 0, &ss, &bs), ErrHistLevels);
  EXPECT_EQ(wyqiHistogramGetBufferSize(Elem8u, {1, 1}, huge, 1, 0, &ss, &bs), ErrSizeOverflow);

  Spec s(kHeader + 64);
  const Wyq32f l[3] = {0, 1, 2}, fall[3] = {0, 2, 1};
  const Wyq32f* lp[4] = {l, l, l, l};
  const Wyq32f* lnull[4] = {l, nullptr, l, l};
  const Wyq32f* lfall[4] = {l, fall, l, l};
  const int32_t n3[4] = {3, 3, 3, 3}, n1[4] = {3, 1, 3, 3};
  // The inits check the type first, unlike the size query: the unknown type is reported although
  // the level array is null.
  EXPECT_EQ(wyqiHistogramInit(2, nullptr, n3, 3, s.get()), ErrDataType);
  EXPECT_EQ(wyqiHistogramInit(Elem8u, nullptr, n3, 9, s.get()), ErrNullPointer);
  EXPECT_EQ(wyqiHistogramInit(Elem8u, lp, n3, 2, s.get()), ErrChannels);
  // Channel 1 has both a null level array and a count of 1; the pointer is reported first.
  EXPECT_EQ(wyqiHistogramInit(Elem8u, lnull, n1, 3, s.get()), ErrNullPointer);
  EXPECT_EQ(wyqiHistogramInit(Elem8u, lp, n1, 3, s.get()), ErrHistLevels);
  EXPECT_EQ(wyqiHistogramInit(Elem8u, lfall, n3, 3, s.get()), ErrRange);
  // Channel 1 has equal bounds, which is a range error since the upper must exceed the lower.
  const Wyq32f lo[4] = {0, 0, 0, 0}, hi[4] = {1, 0, 1, 1};
  EXPECT_EQ(wyqiHistogramUniformInit(0, nullptr, hi, n3, 3, s.get()), ErrDataType);
  EXPECT_EQ(wyqiHistogramUniformInit(Elem16u, lo, nullptr, n3, 9, s.get()), ErrNullPointer);
  EXPECT_EQ(wyqiHistogramUniformInit(Elem16u, lo, hi, n3, 5, s.get()), ErrChannels);
  EXPECT_EQ(wyqiHistogramUniformInit(Elem16u, lo, hi, n1, 3, s.get()), ErrHistLevels);
  EXPECT_EQ(wyqiHistogramUniformInit(Elem16u, lo, hi, n3, 3, s.get()), ErrRange);

  // Counting: pointers, per-channel counts, size, step, spec tag; a failing call leaves the counts.
  ASSERT_EQ(wyqiHistogramInit(Elem16u, lp, n3, 3, s.get()), StatusOk);
  Wyq16u img[12] = {};
  Wyq32s b0[2] = {7, 7}, b1[2] = {7, 7}, b2[2] = {7, 7};
  Wyq32s* bp[3] = {b0, b1, b2};
  Wyq32s* bnull[3] = {b0, nullptr, b2};
  std::vector<Wyq8u> buf(786432);
  EXPECT_EQ(wyqiHistogram_16u_C3R(nullptr, 6, {1, 1}, bp, s.get(), buf.data()), ErrNullPointer);
  EXPECT_EQ(wyqiHistogram_16u_C3R(img, 6, {1, 1}, bp, s.get(), nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiHistogram_16u_C3R(img, 6, {0, 1}, bnull, s.get(), buf.data()), ErrNullPointer);
  EXPECT_EQ(wyqiHistogram_16u_C3R(img, 0, {0, 1}, bp, s.get(), buf.data()), ErrSize);
  // Two pixels of three 2-byte channels need 12 bytes, so 11 is the largest step that is too
  // small.
  EXPECT_EQ(wyqiHistogram_16u_C3R(img, 11, {2, 1}, bp, s.get(), buf.data()), ErrStep);
  Wyq32s* bp4[4] = {b0, b1, b2, b2};
  EXPECT_EQ(wyqiHistogram_16u_C4R(img, 8, {1, 1}, bp4, s.get(), buf.data()), ErrBadArgument);  // three channels
  EXPECT_EQ(wyqiHistogram_32f_C1R(reinterpret_cast<Wyq32f*>(img), 4, {1, 1}, b0, s.get(), nullptr), StatusOk);
  // The two zero pixels fall in [0, 1) of each channel, so each first bin becomes 2 and each
  // second bin 0.
  EXPECT_EQ(wyqiHistogram_16u_C3R(img, 12, {2, 1}, bp, s.get(), buf.data()), StatusOk);
  EXPECT_EQ(b0[0], 2);
  EXPECT_EQ(b2[1], 0);
  b0[0] = b0[1] = 7;
  // Clearing the start of the header makes the spec unrecognisable to both counting and GetLevels,
  // and the sevens set above must survive the refused call.
  std::memset(s.get(), 0, 16);
  EXPECT_EQ(wyqiHistogram_16u_C3R(img, 12, {2, 1}, bp, s.get(), buf.data()), ErrBadArgument);
  EXPECT_EQ(b0[0], 7);
  Wyq32f out[3];
  Wyq32f* op[1] = {out};
  EXPECT_EQ(wyqiHistogramGetLevels(s.get(), op), ErrBadArgument);
  EXPECT_EQ(wyqiHistogramGetLevels(nullptr, op), ErrNullPointer);
  EXPECT_EQ(wyqiHistogramGetLevels(s.get(), nullptr), ErrNullPointer);
}

// The Otsu level: documented images, checks, and random images against the split that maximises
// w0 * w1 * (mean0 - mean1)^2 (a level whose variance is that maximum up to rounding).
TEST(ImageOtsu, Levels) {
  auto otsu = [](const std::vector<Wyq8u>& img, int w, int h, int step) {
    // 77 is a marker: the final check on the outer t uses the same value to show that failing
    // calls store nothing.
    Wyq8u t = 77;
    EXPECT_EQ(wyqiComputeThreshold_Otsu_8u_C1R(img.data(), step, {w, h}, &t), StatusOk);
    return int(t);
  };
  // An image of one value has no split with pixels on both sides, and the level is then 0.
  EXPECT_EQ(otsu(std::vector<Wyq8u>(50, 131), 10, 5, 10), 0);
  EXPECT_EQ(otsu(std::vector<Wyq8u>(1, 9), 1, 1, 1), 0);
  std::vector<Wyq8u> two(64);
  for (int i = 0; i < 64; ++i) two[i] = i % 3 ? 10 : 200;
  // Any level from 10 to 199 separates the two values equally well; the lowest of them is
  // expected.
  EXPECT_EQ(otsu(two, 8, 8, 8), 10);
  for (int i = 0; i < 64; ++i) two[i] = i % 5 ? 0 : 255;
  // A width of 7 with a step of 8 leaves the last byte of each row outside the region.
  EXPECT_EQ(otsu(two, 7, 8, 8), 0);
  Wyq8u t = 77;
  EXPECT_EQ(wyqiComputeThreshold_Otsu_8u_C1R(nullptr, 8, {1, 1}, &t), ErrNullPointer);
  EXPECT_EQ(wyqiComputeThreshold_Otsu_8u_C1R(two.data(), 8, {1, 1}, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiComputeThreshold_Otsu_8u_C1R(two.data(), 0, {0, 1}, &t), ErrSize);
  EXPECT_EQ(wyqiComputeThreshold_Otsu_8u_C1R(two.data(), 7, {8, 1}, &t), ErrStep);
  EXPECT_EQ(wyqiComputeThreshold_Otsu_8u_C1R(two.data(), -8, {8, 1}, &t), ErrStep);
  EXPECT_EQ(t, 77);
  std::mt19937_64 g(11);
  for (int trial = 0; trial < 30; ++trial) {
    const int w = 1 + int(g() % 131), h = 1 + int(g() % 5);
    std::vector<Wyq8u> img(size_t(w + 5) * h);
    const int a = int(g() % 256), b = int(g() % 256);
    // Two clusters of values, 20 and 40 wide, that may overlap. The cast wraps past 255, so 250 +
    // 19 becomes 13 and a cluster can split between both ends.
    for (auto& v : img) v = Wyq8u(g() % 2 ? a + int(g() % 20) : b + int(g() % 40));
    const int got = otsu(img, w, h, w + 5);
    std::vector<double> hist(256, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) hist[img[size_t(y) * (w + 5) + x]] += 1;
    const double total = double(w) * h;
    auto variance = [&](int t) {
      double n0 = 0, s0 = 0, s1 = 0;
      // The comma expression adds the count to n0 for v <= t and then selects s0, otherwise s1, as
      // the target of the weighted sum. The 0.5 shifts both means equally and cancels in their
      // difference.
      for (int v = 0; v < 256; ++v) (v <= t ? (n0 += hist[v], s0) : s1) += hist[v] * (v + 0.5);
      const double n1 = total - n0;
      // An empty side has no mean; returning 0 avoids dividing by zero and ranks such a split
      // lowest.
      if (n0 == 0 || n1 == 0) return 0.0;
      const double d = s0 / n0 - s1 / n1;
      return n0 / total * (n1 / total) * d * d;
    };
    double best = 0;
    for (int t2 = 0; t2 < 256; ++t2) best = std::max(best, variance(t2));
    // Variances are compared, not levels, because several levels can share the maximum, for
    // instance across a gap with no pixels. For an image of one value both sides are exactly 0 and
    // the zero tolerance still passes.
    EXPECT_NEAR(variance(got), best, best * 1e-12) << trial;
  }
}

TEST(ImageHistogram, BuildsAgree) {
  std::vector<float> lv = {-3, -1.5f, 0, 2, 7, 100};
  const Wyq32f* lp[4] = {lv.data(), lv.data(), lv.data(), lv.data()};
  const int32_t n[4] = {6, 6, 6, 6};
  Spec s(kHeader + 4 * 24);
  ASSERT_EQ(wyqiHistogramInit(Elem16s, lp, n, 4, s.get()), StatusOk);
  std::mt19937_64 g(2);
  std::vector<Wyq16s> img(4 * 70 * 3);
  for (auto& v : img) v = Wyq16s(int(g() % 20) - 5);
  // Four channels at 262144 bytes each.
  std::vector<Wyq8u> buf(1048576);
  // 20 counts: four channels of five bins, laid end to end so that a single array holds the output
  // to compare.
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiHistogram_16s_C4R", 20, [&](decltype(&wyqiHistogram_16s_C4R) f, Wyq32s* out) {
    Wyq32s* bp[4] = {out, out + 5, out + 10, out + 15};
    return f(img.data(), 8 * 70, {70, 3}, bp, s.get(), buf.data());
  }));
  std::vector<Wyq8u> b8(300);
  for (auto& v : b8) v = Wyq8u(g() % 7 * 30);
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiComputeThreshold_Otsu_8u_C1R", 1,
                          [&](decltype(&wyqiComputeThreshold_Otsu_8u_C1R) f, Wyq8u* out) { return f(b8.data(), 30, {30, 10}, out); }));
}

}  // namespace
