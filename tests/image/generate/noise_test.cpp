// Uniform and Gaussian noise: the stream written from its definition (checked against its documented first
// words), every type and layout against it over widths 1 ... 131 (odd rows, one column, AC4 alpha bit for
// bit) and over long images at odd steps against guard pages, the documented rows and seed words, the
// caller's rounding mode and the check order.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "support/buffers.h"
#include "support/compare.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

// Two generators run side by side: a lagged subtraction with carry over w0 (oldest), w1 and w2
// (newest), and a linear congruential one in l. The seed becomes w2, and w1 and then w0 are
// derived from it, so the order of the two assignments matters. A sample is the wrapped sum of
// both; x alone is the word the image functions hand back as the next seed.
struct Stream {
  uint32_t w0, w1, w2, c = 1, l = 0x436CBAE9u;
  explicit Stream(uint32_t s) : w2(s) {
    w1 = 69069u * s + 1013904243u;
    w0 = 69069u * w1 + 1013904243u;
  }
  uint32_t x = 0;
  int32_t next() {
    const uint32_t d = w1 - w0 - c;
    // The carry is bit 31 of the wrapped difference, and a set carry takes 18 more off x. Seed 0,
    // second call: d = 0 - 0x3C6EF373 - 0 = 0xC3910C8D, so c = 1 and x = 0xC3910C7B, the second
    // word in the test below.
    c = (d >> 31) & 1u;
    x = d - 18u * c;
    w0 = w1, w1 = w2, w2 = x;
    l = 69069u * l + 1013904243u;
    return static_cast<int32_t>(x + l);
  }
};

TEST(Noise, StreamOfSeedZero) {
  Stream s(0);
  const uint32_t xs[3] = {0x055735E8u, 0xC3910C7Bu, 0x055735E7u};
  const uint32_t ls[3] = {0x7AE77508u, 0xDDC112DBu, 0xB0DB2BD2u};
  const uint32_t rs[3] = {0x803EAAF0u, 0xA1521F56u, 0xB63261B9u};
  for (int k = 0; k < 3; ++k) {
    const int32_t r = s.next();
    EXPECT_EQ(s.x, xs[k]);
    EXPECT_EQ(s.l, ls[k]);
    // Compared unsigned so that the words read as in the table: 0x055735E8 + 0x7AE77508 =
    // 0x803EAAF0, which is a negative sample.
    EXPECT_EQ(static_cast<uint32_t>(r), rs[k]);
  }
}

template <class T>
T saturate(double v) {
  const double lo = std::is_same_v<T, int16_t> ? -32768 : 0;
  const double hi = std::is_same_v<T, uint8_t> ? 255 : std::is_same_v<T, uint16_t> ? 65535 : 32767;
  // Clamping has to come before the cast, since converting a double outside T's range is
  // undefined. The callers pass whole numbers, so the cast drops no fraction.
  return static_cast<T>(v < lo ? lo : v > hi ? hi : v);
}

// The expected image: samples in raster order, take of every pix elements.
template <class T>
uint32_t referenceUniform(std::vector<std::vector<T>>& rows, int n, int pix, int take, T low, T high, uint32_t seed) {
  Stream s(seed);
  double span, sum;
  if constexpr (std::is_same_v<T, float>) {
    // For floats the difference and the sum are formed in T before widening; for integers they are
    // formed in 32 bits, because a span such as 30000 - (-30000) = 60000 does not fit 16 bits.
    span = static_cast<double>(high - low), sum = static_cast<double>(low + high);
  } else {
    span = static_cast<double>(int32_t{high} - int32_t{low}), sum = static_cast<double>(int32_t{low} + int32_t{high});
  }
  // The factor is about 2^-32, so a signed 32-bit sample covers about -0.5 to 0.5 of the span
  // around the middle. Bounds given in reverse only make the span negative.
  const double scale = span * 2.3283064365387e-10, mid = sum * 0.5;
  for (auto& row : rows)
    for (int i = 0; i < n; ++i) {
      // Skipped before the draw: an AC4 alpha element uses up no sample, so the next pixel goes on
      // where channel 2 stopped.
      if (i % pix >= take) continue;
      const double v = static_cast<double>(s.next()) * scale + mid;
      // The float noise is narrowed to single before the addition. The integer branch rounds the
      // noise with nearbyint, which follows the current rounding mode, then adds and saturates.
      if constexpr (std::is_same_v<T, float>) row[i] = row[i] + static_cast<float>(v);
      else row[i] = saturate<T>(static_cast<double>(row[i]) + std::nearbyint(v));
    }
  return s.x;
}

template <class T>
uint32_t referenceGauss(std::vector<std::vector<T>>& rows, int n, int pix, int take, T mean, T sd, uint32_t seed) {
  Stream s(seed);
  // The pair state lives outside both loops, so a value held at the end of one row goes to the
  // first sample of the next.
  bool pending = false;
  double held = 0;
  uint32_t last = 0;
  for (auto& row : rows)
    for (int i = 0; i < n; ++i) {
      if (i % pix >= take) continue;
      double g;
      if (pending) {
        g = held, pending = false;
      } else {
        double ua, ub, w;
        // Polar method: the factor is about 2^-31, which makes ua and ub a point in the square
        // from -1 to 1, kept only inside the unit circle. w == 0 is refused too, as the logarithm
        // and the division need a positive w. With seed 0 the first pair is about (-0.998,
        // -0.740), w is about 1.54, and it is drawn again.
        do {
          ua = s.next() * 4.656612873077e-10;
          ub = s.next() * 4.656612873077e-10;
          w = ub * ub + ua * ua;
        } while (w >= 1 || w == 0);
        // Taken when a pair is accepted, after its second draw. Using or dropping the held value
        // later does not change the word returned.
        last = s.x;
        const double f = std::sqrt((std::log(w) * -2.0) / w);
        g = (ua * static_cast<double>(sd)) * f + static_cast<double>(mean);
        held = (ub * static_cast<double>(sd)) * f + static_cast<double>(mean);
        pending = true;
      }
      // Unlike the uniform noise, integer Gaussian noise is truncated toward zero before it is
      // added.
      if constexpr (std::is_same_v<T, float>) row[i] = row[i] + static_cast<float>(g);
      else row[i] = saturate<T>(static_cast<double>(row[i]) + std::trunc(g));
    }
  return last;
}

// The step is in bytes. The two T values are low and high for uniform noise, mean and deviation
// for Gaussian; the last argument is the seed, read and then replaced.
template <class T>
using NoiseFn = StatusCode (*)(T*, int32_t, Size2D, T, T, uint32_t*);

template <class T>
struct Family {
  // The index is the layout number li of the sweeps and matches kChannels below.
  NoiseFn<T> uniform[4], gauss[4];  // C1, C3, C4, AC4
};
#define WYQ_FAMILY(T)                                                                                       \
  Family<Wyq##T> {                                                                                          \
    {wyqiAddRandUniform_##T##_C1IR, wyqiAddRandUniform_##T##_C3IR, wyqiAddRandUniform_##T##_C4IR,           \
     wyqiAddRandUniform_##T##_AC4IR},                                                                       \
    {wyqiAddRandGauss_##T##_C1IR, wyqiAddRandGauss_##T##_C3IR, wyqiAddRandGauss_##T##_C4IR,                  \
     wyqiAddRandGauss_##T##_AC4IR}                                                                          \
  }
// Elements per pixel in memory. AC4 occupies four like C4, so the sweeps tell it apart by li == 3.
constexpr int kChannels[4] = {1, 3, 4, 4};

// Random samples; 32f: moderate ones, and (alpha) fourth channels that an addition would change, -0 and a
// signalling NaN.
template <class T>
void fillSamples(T* row, int n, bool alpha, int y, uint64_t seed) {
  fillRandom(row, n, seed);
  if constexpr (std::is_same_v<T, float>) {
    for (int i = 0; i < n; ++i) row[i] = static_cast<float>((i * 37 + y) % 100) - 50.0f;
    if (alpha)
      for (int i = 3; i < n; i += 8) {
        row[i] = -0.0f;
        const uint32_t snan = 0x7F800001u;
        // Copied as bytes because passing a signalling NaN through a float operation may quiet it.
        std::memcpy(&row[i + 4 < n ? i + 4 : i], &snan, 4);
      }
  }
}

// Each layout over the shapes, both distributions: samples, alpha bits, the returned seed word.
template <class T>
void sweep(const Family<T>& fam, T a, T b, T ga, T gb) {
  for (int li = 0; li < 4; ++li) {
    const int ch = kChannels[li];
    // In AC4 three of every four elements take noise; in the other layouts each element does,
    // whatever its channel.
    const int pix = li == 3 ? 4 : 1, take = li == 3 ? 3 : 1;
    // Widths go one by one up to 12, then in steps of 9 from 21 to 129.
    for (int w = 1; w <= 131; w += (w < 12 ? 1 : 9)) {
      const int h = 1 + w % 5, n = w * ch;
      for (int gauss = 0; gauss < 2; ++gauss) {
        // An odd step for the 8-bit forms, a padded one otherwise.
        const size_t gap = sizeof(T) == 1 ? 3 : 2 * sizeof(T);
        SentinelImage<T> img(n, h, gap, (w * 4) % 64);
        std::vector<std::vector<T>> want(h);
        for (int y = 0; y < h; ++y) {
          fillSamples(img.row(y), n, li == 3, y, 13 * w + y + gauss);
          // The functions add to what is there, so the expected image starts as a copy of the
          // input and the reference then changes it in place.
          want[y].assign(img.row(y), img.row(y) + n);
        }
        uint32_t seed = 12345u * w + gauss, got = seed;
        const uint32_t wantSeed = gauss ? referenceGauss(want, n, pix, take, ga, gb, seed)
                                        : referenceUniform(want, n, pix, take, a, b, seed);
        const NoiseFn<T> fn = gauss ? fam.gauss[li] : fam.uniform[li];
        ASSERT_EQ(fn(img.data(), img.step(), {w, h}, gauss ? ga : a, gauss ? gb : b, &got), StatusOk);
        for (int y = 0; y < h; ++y)
          ASSERT_TRUE(equalBits(img.row(y), want[y].data(), n))
              << "layout " << li << " width " << w << " row " << y << (gauss ? " gauss" : " uniform");
        EXPECT_EQ(got, wantSeed) << "layout " << li << " width " << w;
        ASSERT_TRUE(img.intact());
      }
    }
  }
}

// Long images against the stream: rows of many runs and one-column images of many rows, so that the noise
// of a row and the Gaussian pairs cross the kernels' blocks and rows, with odd and even sample counts (the
// last pair's second value dropped or used), odd steps (rows at any byte address), every row's gap kept and
// the image flush against a no-access page after its last sample or before its first.
template <class T>
void longImages(const Family<T>& fam, T a, T b, T ga, T gb) {
  struct Shape {
    int width, height, gap;
  };
  // All gaps are odd, so for 2- and 4-byte types every step is odd and rows fall on misaligned
  // addresses. 333 x 5 gives 1665 C1 samples and 4995 in AC4, both odd; 1000 x 3 gives an even
  // count.
  const Shape shapes[] = {{1000, 3, 3}, {333, 5, 5}, {1, 977, 1}, {719, 2, 7}};
  for (const Shape& sh : shapes)
    for (int li = 0; li < 4; ++li)
      for (Guard side : {Guard::After, Guard::Before})
        for (int gauss = 0; gauss < 2; ++gauss) {
          const int ch = kChannels[li], n = sh.width * ch, h = sh.height;
          const int pix = li == 3 ? 4 : 1, take = li == 3 ? 3 : 1;
          const int step = n * static_cast<int>(sizeof(T)) + sh.gap;
          GuardedImage<T> img(n, h, step, side);
          uint8_t* bytes = reinterpret_cast<uint8_t*>(img.data());
          // The last row has no gap: its final sample ends the image, and with Guard::After the
          // next byte is off limits.
          const size_t total = static_cast<size_t>(h - 1) * step + n * sizeof(T);
          // Random bytes first fill the gaps as well, so a stray write between rows shows against
          // the snapshot taken below.
          fillRandom(bytes, total, 7u * n + h + li);
          std::vector<std::vector<T>> want(h);
          for (int y = 0; y < h; ++y) {
            // Rows are built in an aligned vector and copied bytewise, as a row inside the image
            // may not be aligned for T.
            std::vector<T> row(n);
            fillSamples(row.data(), n, li == 3, y, 31u * n + y + gauss);
            std::memcpy(bytes + static_cast<size_t>(y) * step, row.data(), n * sizeof(T));
            want[y] = row;
          }
          const std::vector<uint8_t> before(bytes, bytes + total);
          uint32_t seed = 977u * n + 2u * h + gauss, got = seed;
          const uint32_t wantSeed = gauss ? referenceGauss(want, n, pix, take, ga, gb, seed)
                                          : referenceUniform(want, n, pix, take, a, b, seed);
          const NoiseFn<T> fn = gauss ? fam.gauss[li] : fam.uniform[li];
          ASSERT_EQ(fn(img.data(), step, {sh.width, h}, gauss ? ga : a, gauss ? gb : b, &got), StatusOk);
          for (int y = 0; y < h; ++y) {
            std::vector<T> row(n);
            std::memcpy(row.data(), bytes + static_cast<size_t>(y) * step, n * sizeof(T));
            ASSERT_TRUE(equalBits(row.data(), want[y].data(), n))
                << "layout " << li << " " << sh.width << "x" << h << " row " << y << (gauss ? " gauss" : " uniform");
            // Only gaps between rows exist; reading one after the last row would run past the
            // image and the snapshot.
            if (y + 1 < h)
              ASSERT_EQ(std::memcmp(bytes + static_cast<size_t>(y) * step + n * sizeof(T),
                                    before.data() + static_cast<size_t>(y) * step + n * sizeof(T), sh.gap),
                        0)
                  << "gap after row " << y;
          }
          EXPECT_EQ(got, wantSeed) << "layout " << li << " " << sh.width << "x" << h << (gauss ? " gauss" : " uniform");
        }
}

TEST(Noise, LongImages) {
  longImages<Wyq8u>(WYQ_FAMILY(8u), 10, 200, 100, 30);
  longImages<Wyq16u>(WYQ_FAMILY(16u), 100, 60000, 30000, 5000);
  longImages<Wyq16s>(WYQ_FAMILY(16s), -30000, 30000, -100, -3000);
  longImages<Wyq32f>(WYQ_FAMILY(32f), -1.0f, 1.0f, 2.5f, 10.0f);
}

TEST(Noise, EveryTypeAndLayout) {
  sweep<Wyq8u>(WYQ_FAMILY(8u), 10, 200, 100, 30);
  // Reversed uniform bounds, and a Gaussian wide enough to saturate at both ends of 8 bits.
  sweep<Wyq8u>(WYQ_FAMILY(8u), 255, 0, 0, 255);
  sweep<Wyq16u>(WYQ_FAMILY(16u), 100, 60000, 30000, 5000);
  // The negative deviation is deliberate input: it only flips the sign of each offset from the
  // mean.
  sweep<Wyq16s>(WYQ_FAMILY(16s), -30000, 30000, -100, -3000);
  sweep<Wyq32f>(WYQ_FAMILY(32f), -1.0f, 1.0f, 2.5f, 10.0f);
}

// Integer sums round in the caller's mode.
TEST(Noise, CallerRoundingMode) {
  for (int mode : {FE_TOWARDZERO, FE_UPWARD, FE_DOWNWARD}) {
    std::fesetround(mode);
    // The reference runs under the same mode as the function, so the expected values shift with
    // it.
    sweep<Wyq8u>(WYQ_FAMILY(8u), 0, 9, 5, 3);
    // A fatal assertion inside sweep returns from sweep alone, so the default mode is still
    // restored here for later tests.
    std::fesetround(FE_TONEAREST);
  }
}

TEST(Noise, DocumentedRows) {
  // Uniform, three samples in a row, and the same in one column of three rows: both round.
  uint8_t row[3] = {0, 0, 0};
  uint32_t seed = 0;
  ASSERT_EQ(wyqiAddRandUniform_8u_C1IR(row, 3, {3, 1}, 0, 255, &seed), StatusOk);
  EXPECT_EQ(row[0], 0);
  EXPECT_EQ(row[1], 33);
  // The third sample is about 53.985, so truncation would give 53.
  EXPECT_EQ(row[2], 54);
  EXPECT_EQ(seed, 0x055735E7u);
  uint8_t col[3] = {0, 0, 0};
  seed = 0;
  ASSERT_EQ(wyqiAddRandUniform_8u_C1IR(col, 1, {1, 3}, 0, 255, &seed), StatusOk);
  EXPECT_EQ(col[0], 0);
  EXPECT_EQ(col[1], 33);
  EXPECT_EQ(col[2], 54);
  EXPECT_EQ(seed, 0x055735E7u);
  // Equal bounds add that constant.
  uint8_t c[4] = {0, 100, 200, 250};
  seed = 7;
  // The span is 0, so every sample scales to the middle, 10; the last element reaches 260 and
  // saturates at 255.
  ASSERT_EQ(wyqiAddRandUniform_8u_C1IR(c, 4, {4, 1}, 10, 10, &seed), StatusOk);
  const uint8_t cw[4] = {10, 110, 210, 255};
  EXPECT_TRUE(equalValues(c, cw, 4));
  // Gauss: the first pair rejected, then three pairs; a fifth sample drops the sixth value.
  for (int n : {6, 5}) {
    uint8_t g[6] = {};
    seed = 0;
    ASSERT_EQ(wyqiAddRandGauss_8u_C1IR(g, 6, {n, 1}, 100, 10, &seed), StatusOk);
    const uint8_t gw[6] = {86, 95, 92, 112, 106, 94};
    EXPECT_TRUE(equalValues(g, gw, n)) << n;
    // Eight draws in both cases, two rejected and six used, because the fifth value already needs
    // the whole last pair.
    EXPECT_EQ(seed, 0x771C771Cu) << n;
  }
  // AC4: the second pixel's channel 0 takes the stream's fourth value.
  uint8_t p[8] = {0, 0, 0, 77, 0, 0, 0, 99};
  uint8_t q[4] = {0, 0, 0, 0};
  seed = 3;
  uint32_t seed2 = 3;
  ASSERT_EQ(wyqiAddRandUniform_8u_AC4IR(p, 8, {2, 1}, 0, 255, &seed), StatusOk);
  ASSERT_EQ(wyqiAddRandUniform_8u_C1IR(q, 4, {4, 1}, 0, 255, &seed2), StatusOk);
  // The first pixel's three channels use samples one to three. Both buffers start at zero with the
  // same seed, so equal values mean the same sample.
  EXPECT_EQ(p[4], q[3]);
  EXPECT_EQ(p[3], 77);
  EXPECT_EQ(p[7], 99);
  // 32f within [-1, 1].
  std::vector<float> f(4096, 0.0f);
  seed = 99;
  ASSERT_EQ(wyqiAddRandUniform_32f_C1IR(f.data(), 4096 * 4, {4096, 1}, -1.0f, 1.0f, &seed), StatusOk);
  for (float v : f) ASSERT_LE(std::fabs(v), 1.0f);
}

TEST(Noise, Checks) {
  uint8_t b[16] = {};
  uint32_t seed = 5;
  // An empty size wins over a null image, and in the next call over a null seed and a zero step as
  // well.
  EXPECT_EQ(wyqiAddRandUniform_8u_C3IR(nullptr, 3, {0, 1}, 0, 1, &seed), ErrSize);
  EXPECT_EQ(wyqiAddRandGauss_16s_C4IR(nullptr, 0, {0, 0}, 0, 1, nullptr), ErrSize);
  EXPECT_EQ(wyqiAddRandUniform_8u_C1IR(nullptr, 3, {1, 1}, 0, 1, &seed), ErrNullPointer);
  EXPECT_EQ(wyqiAddRandGauss_8u_AC4IR(b, 4, {1, 1}, 0, 1, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiAddRandUniform_8u_C3IR(b, 3, {1, 0}, 0, 1, &seed), ErrSize);
  EXPECT_EQ(wyqiAddRandGauss_32f_C1IR(reinterpret_cast<float*>(b), 0, {1, 1}, 0, 1, &seed), ErrStep);
  EXPECT_EQ(wyqiAddRandUniform_16u_AC4IR(reinterpret_cast<uint16_t*>(b), -8, {1, 1}, 0, 1, &seed), ErrStep);
  // Refused calls leave the seed as well as the samples untouched.
  EXPECT_EQ(seed, 5u);
  for (uint8_t v : b) EXPECT_EQ(v, 0);
}

TEST(Noise, BuildsAgree) {
  std::vector<float> src(3 * 70 * 3);
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<float>(i % 17);
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiAddRandGauss_32f_C3IR", src.size(),
                          [&](decltype(&wyqiAddRandGauss_32f_C3IR) f, Wyq32f* out) {
                            // The noise is added in place and the seed overwritten, so each call
                            // needs fresh samples and a fresh local seed to be comparable.
                            std::memcpy(out, src.data(), src.size() * 4);
                            uint32_t seed = 42;
                            return f(out, 70 * 12, {70, 3}, 1.0f, 3.0f, &seed);
                          }));
  std::vector<int16_t> s(4 * 50 * 2, 100);
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiAddRandUniform_16s_AC4IR", s.size(),
                          [&](decltype(&wyqiAddRandUniform_16s_AC4IR) f, Wyq16s* out) {
                            std::memcpy(out, s.data(), s.size() * 2);
                            uint32_t seed = 43;
                            // 400 is the step in bytes: 50 pixels of four 2-byte channels.
                            return f(out, 400, {50, 2}, -500, 700, &seed);
                          }));
}

}  // namespace
