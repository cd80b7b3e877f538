// Sums and means through every deliverable: exact integer results with each scale-factor class, float and
// double sums against references that follow the documented groupings bit for bit (any grouping by
// address would show at the odd offsets), the accurate float path against a quadruple-precision sum, the
// worked values, the argument checks and the cross-build agreement.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>
#include <xmmintrin.h>

#include "support/crossbuild.h"
#include "signal/stats/stats_reference.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;

namespace {

// ---- references written from the definitions ---------------------------------------------------------

// x * 2^-sf rounded half to even (exact for the 16-bit sums: |x| < 2^47), saturated to int32.
int32_t scaledEven(int64_t x, int sf) {
  // The x87 extended format has a 64-bit significand, so any int64 converts exactly and nearbyint
  // below is the only rounding.
  long double v = static_cast<long double>(x);
  // Beyond a shift of 100 even 2^63 scales to far less than one half, so zero is already the
  // rounded answer.
  if (sf > 0) v = sf > 100 ? 0.0L : std::ldexp(v, -sf);
  // Capping the shift at 100 changes no result: any nonzero integer times 2^100 is past the int32
  // range, and zero stays zero.
  if (sf < 0) v = std::ldexp(v, sf < -100 ? 100 : -sf);
  // Saturation must come before the cast, because converting an out-of-range floating value to an
  // integer is undefined.
  if (v > 2147483647.0L) return 2147483647;
  if (v < -2147483648.0L) return INT32_MIN;
  // In the default rounding mode nearbyint sends ties to the even integer: 1.5 and 2.5 both give
  // 2.
  return static_cast<int32_t>(std::nearbyint(v));
}

// Accurate float sum: element i of whole group b = i / 8 to P((i mod 8 - b) mod 8), the rest to
// P(-B mod 8), then ((P0 + P4) + (P2 + P6)) + ((P1 + P5) + (P3 + P7)) in extended precision.
double accurate32f(const std::vector<float>& x) {
  long double p[8] = {};
  const size_t whole = x.size() / 8;
  for (size_t i = 0; i < x.size(); ++i) {
    const size_t b = i / 8;
    // The lane assignment rotates by one per group: x[8] goes to p[7] and x[9] to p[0]. With 17
    // elements, the leftover x[16] goes to p[(0 - 2) mod 8] = p[6]. The added 8 * x.size() is a
    // multiple of 8, so it keeps the unsigned difference from going below zero without changing
    // the residue.
    const size_t k = b < whole ? ((i % 8) + 8 * x.size() - b) % 8 : (8 * x.size() - whole) % 8;
    // The addition happens in long double, so it follows the x87 precision and rounding mode in
    // force, which the exponent-range test relies on.
    p[k] += x[i];
  }
  return static_cast<double>(((p[0] + p[4]) + (p[2] + p[6])) + ((p[1] + p[5]) + (p[3] + p[7])));
}

// One block of the fast sum over the floats x[from, to): see the library's definition.
void fastBlockRef(const float* x, size_t m, float& a, float& b) {
  float part[16] = {}, lane[4];
  const size_t whole = m / 16 * 16;
  for (size_t i = 0; i < whole; ++i) part[i % 16] += x[i];
  // Folds sixteen partial sums into four lanes. The additions are in float, so this order is part
  // of the expected result.
  for (int k = 0; k < 4; ++k) lane[k] = (part[k] + part[k + 8]) + (part[k + 4] + part[k + 12]);
  size_t i = whole;
  // Leftovers go in by fours, then a pair, then a single. For m = 23, x[16..19] fill the four
  // lanes, x[20] and x[21] go to lanes 0 and 1, and x[22] goes to lane 0.
  while (m - i >= 4) {
    for (int k = 0; k < 4; ++k) lane[k] += x[i + k];
    i += 4;
  }
  if (m - i >= 2) {
    lane[0] += x[i];
    lane[1] += x[i + 1];
    i += 2;
  }
  if (i < m) lane[0] += x[i];
  // Lanes 0 and 2 hold even positions and lanes 1 and 3 odd ones, so for interleaved complex data
  // a is the real part and b the imaginary part.
  a = lane[0] + lane[2];
  b = lane[1] + lane[3];
}

// Fast sums over n floats: totals[0] gets each block's first float, totals[1] its second.
void fast32fRef(const float* x, size_t n, long double totals[2], bool complex) {
  // The loop ends on the first block shorter than 32768, which may be empty: n = 65536 gives
  // blocks of 32768, 32768 and 0. Start never passes n, so the unsigned n - start cannot wrap.
  for (size_t start = 0;; start += 32768) {
    const size_t m = std::min<size_t>(32768, n - start);
    float a, b;
    fastBlockRef(x + start, m, a, b);
    totals[0] += a;
    // For real data both halves go into totals[0] as two separate additions, and totals[1] is left
    // alone.
    totals[complex ? 1 : 0] += b;
    if (m < 32768) break;
  }
}

double sum64fRef(const std::vector<double>& x) {
  double p[8] = {};
  const size_t whole = x.size() / 8 * 8;
  for (size_t i = 0; i < whole; ++i) p[i % 8] += x[i];
  // Even and odd lanes fold separately, and only then do the leftovers join, alternating between
  // the two halves. With 11 elements, x[8] and x[10] go to s[0] and x[9] to s[1].
  double s[2] = {(p[0] + p[2]) + (p[4] + p[6]), (p[1] + p[3]) + (p[5] + p[7])};
  for (size_t i = whole; i < x.size(); ++i) s[(i - whole) % 2] += x[i];
  return s[1] + s[0];
}

template <class T>
std::vector<T> asVector(const T* p, size_t n) {
  return std::vector<T>(p, p + n);
}

// ---- integer sums and means --------------------------------------------------------------------------

TEST(Sum, IntegerSumsAreExactAtEveryLengthAndOffset) {
  forLengthsAndOffsets(
      [](int len, int off) {
        const size_t n = static_cast<size_t>(len);
        // The complex sum reads len pairs, hence 2 * n values. The real sum and the mean use just
        // the first n of the same array.
        const auto a = randomVector<Wyq16s>(2 * n, 7u * len + off, 0.3);
        const auto w = randomVector<Wyq32s>(n, 11u * len + off, 0.3);
        int64_t s16 = 0, re = 0, im = 0, s32 = 0;
        for (size_t i = 0; i < n; ++i) {
          s16 += a[i];
          re += a[2 * i];
          im += a[2 * i + 1];
          s32 += w[i];
        }
        Placed<Wyq16s> pa(a, off);
        // Clearing the two low bits rounds the offset down to a multiple of 4, the size of a
        // 32-bit element; 6 becomes 4.
        Placed<Wyq32s> pw(w, off & ~3);
        // The factors cover no scaling, division by 8 and multiplication by 4.
        for (int sf : {0, 3, -2}) {
          Wyq32s r32 = 0;
          ASSERT_EQ(wyqsSum_16s32s_Sfs(pa.data(), len, &r32, sf), StatusOk);
          ASSERT_EQ(r32, scaledEven(s16, sf)) << "len " << len << " off " << off << " sf " << sf;
          Wyq32sc rc{};
          ASSERT_EQ(wyqsSum_16sc32sc_Sfs(reinterpret_cast<const Wyq16sc*>(pa.data()), len, &rc, sf), StatusOk);
          ASSERT_EQ(rc.re, scaledEven(re, sf));
          ASSERT_EQ(rc.im, scaledEven(im, sf));
          ASSERT_EQ(wyqsSum_32s_Sfs(pw.data(), len, &r32, sf), StatusOk);
          ASSERT_EQ(r32, scaledEven(s32, sf)) << "32s len " << len << " off " << off << " sf " << sf;
          Wyq16s m16 = 0;
          ASSERT_EQ(wyqsMean_16s_Sfs(pa.data(), len, &m16, sf), StatusOk);
          // The total is scaled exactly and then divided, so the only rounding to an integer comes
          // at the end. Clamping before the cast keeps the value within 16 bits.
          const double want = std::ldexp(static_cast<double>(s16), -sf) / len;
          ASSERT_EQ(m16, static_cast<Wyq16s>(std::nearbyint(std::fmin(32767.0, std::fmax(-32768.0, want)))));
        }
      },
      3);
}

// One row serves both functions: sum and mean are the expected results for the same data and scale
// factor.
struct IntCase {
  const char* what;
  std::vector<Wyq32s> data;
  int sf;
  Wyq32s sum, mean;
};

TEST(Sum, WorkedIntegerValues) {
  // 16-bit sums of long constant arrays.
  std::vector<Wyq16s> big(100000, 32767);
  Wyq32s r = 0;
  // The true sum is 100000 * 32767 = 3276700000, past int32, so it saturates. With sf 1 the
  // expected half, 1638350000, is exact, which shows that saturation must follow scaling.
  EXPECT_EQ(wyqsSum_16s32s_Sfs(big.data(), 100000, &r, 0), StatusOk);
  EXPECT_EQ(r, 2147483647);
  EXPECT_EQ(wyqsSum_16s32s_Sfs(big.data(), 100000, &r, 1), StatusOk);
  EXPECT_EQ(r, 1638350000);
  // The sums 3 and 5 halve to 1.5 and 2.5. Both must give 2; rounding halves up would give 3 for
  // the second.
  const Wyq16s ties[2][2] = {{1, 2}, {1, 4}};
  for (auto& t : ties) {
    EXPECT_EQ(wyqsSum_16s32s_Sfs(t, 2, &r, 1), StatusOk);
    EXPECT_EQ(r, 2);
  }
  Wyq16s s16 = 0;
  EXPECT_EQ(wyqsSum_16s_Sfs(big.data(), 3, &s16, 0), StatusOk);
  EXPECT_EQ(s16, 32767);
  std::vector<Wyq16sc> c(3, Wyq16sc{-30000, 30000});
  Wyq16sc sc{};
  EXPECT_EQ(wyqsSum_16sc_Sfs(c.data(), 3, &sc, 0), StatusOk);
  EXPECT_EQ(sc.re, -32768);
  EXPECT_EQ(sc.im, 32767);
  // Scaling comes before saturation here too: -90000 / 4 = -22500 fits in 16 bits, although -90000
  // does not.
  EXPECT_EQ(wyqsSum_16sc_Sfs(c.data(), 3, &sc, 2), StatusOk);
  EXPECT_EQ(sc.re, -22500);
  EXPECT_EQ(sc.im, 22500);

  // 32-bit sums and means (sum and mean of each case).
  const IntCase cases[] = {
      {"max pair sf 0", {2147483647, 2147483647}, 0, 2147483647, 2147483647},
      {"max pair sf 1", {2147483647, 2147483647}, 1, 2147483647, 1073741824},
      {"max pair sf 2", {2147483647, 2147483647}, 2, 1073741824, 536870912},
      {"positive sf -40", {3, -1}, -40, 2147483647, 2147483647},
      {"negative sf -40", {-3, 1}, -40, INT32_MIN, INT32_MIN},
      {"zero sf -40", {5, -5}, -40, 0, 0},
      {"sf 100", {2147483647, 2147483647}, 100, 0, 0},
      {"mean ties", {-1, -2}, 0, -3, -2},
      {"mean 3.5", {3, 4}, 0, 7, 4},
      {"mean rounded twice", {2, 2, 3, 3, 3}, 1, 6, 2},
      {"mean beyond int32 sf -1", {536870912, 536870912, 536870913, 536870913}, -1, 2147483647, 1073741824},
      {"mean one rounding sf -1", {1, 2}, -1, 6, 3},
      {"mean 0.5 sf -40", {0, 1}, -40, 2147483647, 0},
      {"mean 1 sf -40", {1, 1}, -40, 2147483647, 2147483647},
      {"mean sf 32", {2147483647, 2147483647}, 32, 1, 0},
  };
  // With a positive factor the mean is rounded to an integer before it is scaled. In "mean rounded
  // twice", 13 / 5 = 2.6 becomes 3, and 3 / 2 = 1.5 becomes 2; a single rounding of 1.3 would give
  // 1. The sum is rounded once: 13 / 2 = 6.5 gives 6.
  for (const IntCase& k : cases) {
    Wyq32s sum = 0, mean = 0;
    const int32_t len = static_cast<int32_t>(k.data.size());
    EXPECT_EQ(wyqsSum_32s_Sfs(k.data.data(), len, &sum, k.sf), StatusOk);
    EXPECT_EQ(sum, k.sum) << k.what;
    // Negative factors come in two kinds. At sf -1 the mean 1.5 is doubled before rounding, giving
    // 3, where rounding first would give 4. At sf -40 the mean 0.5 rounds to 0 first and stays 0,
    // while a mean of 1 saturates.
    EXPECT_EQ(wyqsMean_32s_Sfs(k.data.data(), len, &mean, k.sf), StatusOk);
    EXPECT_EQ(mean, k.mean) << k.what;
  }

  const Wyq16s m1[] = {1, 2}, m2[] = {1, 4}, m3[] = {-1, -2};
  Wyq16s m = 0;
  // The means are 1.5, 2.5 and -1.5, which round to the even neighbours 2, 2 and -2.
  for (auto [p, want] : {std::pair{m1, 2}, std::pair{m2, 2}, std::pair{m3, -2}}) {
    EXPECT_EQ(wyqsMean_16s_Sfs(p, 2, &m, 0), StatusOk);
    EXPECT_EQ(m, want);
  }
  EXPECT_EQ(wyqsMean_16s_Sfs(m1, 2, &m, -30), StatusOk);
  EXPECT_EQ(m, 32767);
  EXPECT_EQ(wyqsMean_16s_Sfs(m1, 2, &m, 30), StatusOk);
  EXPECT_EQ(m, 0);
}

// ---- floating sums and means -------------------------------------------------------------------------

TEST(Sum, FloatSumsFollowTheirGroupingsAtEveryOffset) {
  forLengthsAndOffsets([](int len, int off) {
    const size_t n = static_cast<size_t>(len);
    // The seeds depend on the length and not on the offset, so each placement must reproduce the
    // same bits from the same data.
    const auto x = spreadValues<float>(2 * n, 13u * len);
    const auto d = spreadValues<double>(2 * n, 17u * len);
    Placed<float> px(x, off);
    Placed<double> pd(d, off);
    const std::vector<float> real(x.begin(), x.begin() + len);

    const float accurate = static_cast<float>(accurate32f(real));
    long double t[2] = {};
    fast32fRef(x.data(), n, t, false);
    // The total narrows from extended to double and then to float. Both steps are part of the
    // expected value, since a direct conversion could round differently.
    const float fast = static_cast<float>(static_cast<double>(t[0]));
    // Hint 1 alone selects the fast sum; 0, 2 and 7 are all expected to take the accurate one.
    for (AlgHint hint : {0, 1, 2, 7}) {
      float got = 0, mean = 0;
      ASSERT_EQ(wyqsSum_32f(px.data(), len, &got, hint), StatusOk);
      const float want = hint == 1 ? fast : accurate;
      // Comparing bytes also catches a wrong sign on a zero, which == would accept.
      ASSERT_EQ(std::memcmp(&got, &want, 4), 0) << "len " << len << " off " << off << " hint " << hint
                                                << ": " << got << " vs " << want;
      ASSERT_EQ(wyqsMean_32f(px.data(), len, &mean, hint), StatusOk);
      // The mean divides the double total, not the sum already rounded to float, which could
      // change the last bit.
      const double total = hint == 1 ? static_cast<double>(t[0]) : accurate32f(real);
      ASSERT_EQ(mean, static_cast<float>(total / len));
    }

    // Complex: accurate by components in groups of four, fast over the interleaved floats.
    long double r[4] = {}, m[4] = {};
    // This count is in complex elements, not floats, and the double-precision reference below uses
    // it again.
    const size_t whole = n / 4 * 4;
    for (size_t i = 0; i < whole; ++i) {
      r[i % 4] += x[2 * i];
      m[i % 4] += x[2 * i + 1];
    }
    // The four partial sums are folded first and the leftovers join the folded total. This differs
    // from accurate32f, where leftovers enter a partial sum before folding.
    long double re = (r[0] + r[2]) + (r[1] + r[3]), im = (m[0] + m[2]) + (m[1] + m[3]);
    for (size_t i = whole; i < n; ++i) {
      re += x[2 * i];
      im += x[2 * i + 1];
    }
    long double ft[2] = {};
    // The fast path sees 2 * n plain floats, so its blocks of 32768 floats hold 16384 complex
    // elements.
    fast32fRef(x.data(), 2 * n, ft, true);
    for (AlgHint hint : {2, 1}) {
      Wyq32fc got{}, mean{};
      ASSERT_EQ(wyqsSum_32fc(reinterpret_cast<const Wyq32fc*>(px.data()), len, &got, hint), StatusOk);
      const long double* w = hint == 1 ? ft : nullptr;
      const double wr = static_cast<double>(w ? w[0] : re), wi = static_cast<double>(w ? w[1] : im);
      ASSERT_EQ(got.re, static_cast<float>(wr)) << "32fc len " << len << " off " << off << " hint " << hint;
      ASSERT_EQ(got.im, static_cast<float>(wi)) << "32fc len " << len << " off " << off << " hint " << hint;
      ASSERT_EQ(wyqsMean_32fc(reinterpret_cast<const Wyq32fc*>(px.data()), len, &mean, hint), StatusOk);
      ASSERT_EQ(mean.re, static_cast<float>(wr / len));
      ASSERT_EQ(mean.im, static_cast<float>(wi / len));
    }

    // Doubles.
    const std::vector<double> dreal(d.begin(), d.begin() + len);
    double s = 0, mean = 0;
    ASSERT_EQ(wyqsSum_64f(pd.data(), len, &s), StatusOk);
    const double want = sum64fRef(dreal);
    ASSERT_EQ(std::memcmp(&s, &want, 8), 0) << "64f len " << len << " off " << off;
    ASSERT_EQ(wyqsMean_64f(pd.data(), len, &mean), StatusOk);
    ASSERT_EQ(mean, want / len);
    double a[8] = {};
    for (size_t i = 0; i < whole; ++i) {
      // Even slots collect real parts and odd slots imaginary parts. The fold below pairs slots
      // four apart, unlike sum64fRef, which pairs slots two apart.
      a[2 * (i % 4)] += d[2 * i];
      a[2 * (i % 4) + 1] += d[2 * i + 1];
    }
    double cre = (a[0] + a[4]) + (a[2] + a[6]), cim = (a[1] + a[5]) + (a[3] + a[7]);
    for (size_t i = whole; i < n; ++i) {
      cre += d[2 * i];
      cim += d[2 * i + 1];
    }
    Wyq64fc cs{}, cm{};
    ASSERT_EQ(wyqsSum_64fc(reinterpret_cast<const Wyq64fc*>(pd.data()), len, &cs), StatusOk);
    ASSERT_EQ(cs.re, cre) << "64fc len " << len << " off " << off;
    ASSERT_EQ(cs.im, cim) << "64fc len " << len << " off " << off;
    ASSERT_EQ(wyqsMean_64fc(reinterpret_cast<const Wyq64fc*>(pd.data()), len, &cm), StatusOk);
    // The complex mean multiplies by a rounded reciprocal, while the real mean divides. The two
    // can differ in the last bit, so neither form can stand in for the other.
    const double rcp = 1.0 / len;
    ASSERT_EQ(cm.re, cre * rcp);
    ASSERT_EQ(cm.im, cim * rcp);
  }, 5);
}

// The accurate sum over many blocks of data of every shape of exponent range: narrow and wide ranges,
// wide blocks among narrow ones, one tiny element at the end, totals of zero and of signed zeros,
// subnormals, infinities and NaNs, totals beyond the float range; under each rounding mode, a 24-bit
// x87 precision and DAZ. Every result is the grouped extended sum taken in the same environment.
TEST(Sum, AccurateSumIsTheGroupedExtendedSumForEveryExponentRange) {
  // Each generator gets a random word, the position, the count and the element before it. The last
  // lets "zero total" return the exact negative of its predecessor, so pairs cancel.
  struct Shape {
    const char* name;
    float (*value)(uint64_t r, size_t i, size_t n, float previous);
  };
  static const Shape kShapes[] = {
      {"integers", [](uint64_t r, size_t, size_t, float) {
         return static_cast<float>(static_cast<int>(r % 401) - 200); }},
      {"one binade", [](uint64_t r, size_t, size_t, float) {
         // Bit 0 picks the sign and the top 24 bits form a fraction in [0, 1), so sign and size
         // come from separate bits.
         return (r & 1 ? -1.0f : 1.0f) * (1.0f + static_cast<float>(r >> 40) * 0x1p-24f); }},
      {"[0, 1)", [](uint64_t r, size_t, size_t, float) { return static_cast<float>(r >> 40) * 0x1p-24f; }},
      {"tiny last", [](uint64_t r, size_t i, size_t n, float) {
         return i + 1 == n ? 1e-7f : 1.0f + static_cast<float>(r >> 40) * 0x1p-24f; }},
      {"wide blocks among narrow", [](uint64_t r, size_t i, size_t, float) {
         const float u = 1.0f + static_cast<float>(r >> 40) * 0x1p-24f;
         // Odd-numbered runs of 2048 elements are scaled by 2^0 down to 2^-19, and even-numbered
         // runs stay narrow.
         return (i / 2048) % 2 ? std::ldexp(u, -static_cast<int>(r % 20)) : u; }},
      {"spread 17", [](uint64_t r, size_t, size_t, float) {
         return std::ldexp(r & 1 ? -1.5f : 1.25f, static_cast<int>(r % 18)); }},
      {"spread 30", [](uint64_t r, size_t, size_t, float) {
         return std::ldexp(r & 1 ? -1.5f : 1.25f, static_cast<int>(r % 31) - 15); }},
      {"zero total", [](uint64_t r, size_t i, size_t, float previous) {
         return i % 2 ? -previous : 1.0f + static_cast<float>(r >> 40) * 0x1p-24f; }},
      {"signed zeros", [](uint64_t r, size_t, size_t, float) { return r & 1 ? -0.0f : 0.0f; }},
      {"subnormals", [](uint64_t r, size_t, size_t, float) { return r % 97 ? 1.5f : 1e-40f; }},
      {"subnormal total", [](uint64_t r, size_t, size_t, float) {
         // Multiples of 2^-149, the smallest float subnormal, are mixed with 2^-126, the smallest
         // normal value.
         return r % 3 ? std::ldexp(static_cast<float>(r % 1000), -149) : 0x1p-126f; }},
      {"infinity", [](uint64_t, size_t i, size_t n, float) { return i == n / 2 ? INFINITY : 1.5f; }},
      {"NaN", [](uint64_t, size_t i, size_t n, float) { return i == n / 3 ? NAN : 1.5f; }},
      {"beyond float", [](uint64_t r, size_t, size_t, float) { return r & 1 ? 3e38f : 2e38f; }},
  };
  // Bits 8 and 9 of the x87 control word set the significand length: 0 means 24 bits and 3 means
  // 64. Reading the word first preserves its rounding and exception settings.
  auto setX87Precision = [](int pc) {
    uint16_t cw;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    cw = static_cast<uint16_t>((cw & ~0x300) | (pc << 8));
    __asm__ volatile("fldcw %0" : : "m"(cw));
  };
  // The counts surround 2048 and leave short tails after several such runs: 6150 = 3 * 2048 + 6
  // and 65537 = 32 * 2048 + 1.
  for (const Shape& shape : kShapes)
    for (size_t n : {size_t{7}, size_t{2047}, size_t{2048}, size_t{2049}, size_t{6150}, size_t{65537}}) {
      // The extra slot x[0] is zero and serves as the predecessor of the first element. The data
      // proper starts at x[1], hence the + 1 in the call.
      std::vector<float> x(n + 1);
      uint64_t r = 0x9E3779B97F4A7C15ull ^ n;
      for (size_t i = 0; i < n; ++i) {
        // This xorshift step makes the data repeatable. Its state must not be zero, because zero
        // maps to itself.
        r ^= r << 13;
        r ^= r >> 7;
        r ^= r << 17;
        x[i + 1] = shape.value(r, i, n, x[i]);
      }
      const std::vector<float> real(x.begin() + 1, x.end());
      for (int env = 0; env < 6; ++env) {
        const int modes[] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};
        const unsigned csr = _mm_getcsr();
        if (env < 4) std::fesetround(modes[env]);
        if (env == 4) setX87Precision(0);  // 24-bit significands
        // These bits affect SSE arithmetic only; x87 operations ignore them.
        if (env == 5) _mm_setcsr(csr | 0x8040);  // FTZ and DAZ
        const float want = static_cast<float>(accurate32f(real));
        float got = 0;
        const StatusCode st = wyqsSum_32f(x.data() + 1, static_cast<int32_t>(n), &got, HintAccurate);
        // The environment is restored before the assertions, because a failing ASSERT returns from
        // the test at once and would leave the changed modes to later tests.
        std::fesetround(FE_TONEAREST);
        setX87Precision(3);
        _mm_setcsr(csr);
        ASSERT_EQ(st, StatusOk);
        ASSERT_EQ(std::memcmp(&got, &want, 4), 0)
            << shape.name << " n " << n << " environment " << env << ": " << got << " vs " << want;
      }
    }
}

TEST(Sum, AccuratePathIsCloseToTheQuadrupleSum) {
  for (size_t n : {size_t{1000}, size_t{65536 + 61}, size_t{1000000}}) {
    const auto x = spreadValues<float>(n, n);
    __float128 q = 0, mag = 0;
    for (float v : x) {
      q += v;
      mag += std::fabs(v);
    }
    float got = 0;
    ASSERT_EQ(wyqsSum_32f(x.data(), static_cast<int32_t>(n), &got, HintAccurate), StatusOk);
    // Extended accumulation: the error before the final rounding is far below one float ulp of the
    // magnitude sum, so the result is the float nearest the true sum or a neighbour of it.
    const double err = std::fabs(static_cast<double>(static_cast<__float128>(got) - q));
    // The first term allows for the final rounding to float. The second scales with the sum of
    // magnitudes, because q itself can be small after cancellation.
    EXPECT_LE(err, std::fabs(static_cast<double>(q)) * 0x1p-23 + static_cast<double>(mag) * 0x1p-50) << n;
  }
  // 0.1f is slightly more than 0.1, so the true total is about 100000.0015. Floats near 100000 are
  // 2^-7 = 0.0078 apart, which makes 100000.0f the nearest.
  std::vector<float> tenth(1000000, 0.1f);
  float got = 0;
  for (AlgHint hint : {0, 2, 5}) {
    ASSERT_EQ(wyqsSum_32f(tenth.data(), 1000000, &got, hint), StatusOk);
    EXPECT_EQ(got, 100000.0f) << "hint " << hint;
  }
  // A plain float loop must miss that value, which proves the data really tests accumulation
  // error: as the total grows, each added 0.1 is rounded to a coarser step.
  float running = 0;
  for (float v : tenth) running += v;
  EXPECT_NE(running, 100000.0f);
}

TEST(Sum, WorkedFloatValues) {
  // Length 1 gives the element itself; 64fc stores re first, im second at an odd multiple of 8 too.
  const float one = -3.25f;
  float got = 0;
  for (AlgHint hint : {1, 2}) {
    EXPECT_EQ(wyqsSum_32f(&one, 1, &got, hint), StatusOk);
    EXPECT_EQ(got, one);
  }
  std::vector<Wyq64fc> v = {{1, 10}, {2, 20}, {3, 30}};
  std::vector<double> raw(8);
  std::memcpy(raw.data() + 1, v.data(), sizeof(Wyq64fc) * 3);
  Wyq64fc s{};
  EXPECT_EQ(wyqsSum_64fc(reinterpret_cast<const Wyq64fc*>(raw.data() + 1), 3, &s), StatusOk);
  EXPECT_EQ(s.re, 6.0);
  EXPECT_EQ(s.im, 60.0);
  // Both means are 5 / 3, but 5 * (1.0 / 3) ends in ...665 and the direct division in ...667, so
  // the two constants differ on purpose.
  const Wyq64fc third[3] = {{1, 0}, {2, 0}, {2, 0}};
  const double thirdReal[3] = {1, 2, 2};
  Wyq64fc cm{};
  double dm = 0;
  EXPECT_EQ(wyqsMean_64fc(third, 3, &cm), StatusOk);
  EXPECT_EQ(cm.re, 1.6666666666666665);
  EXPECT_EQ(wyqsMean_64f(thirdReal, 3, &dm), StatusOk);
  EXPECT_EQ(dm, 1.6666666666666667);
}

TEST(Sum, ArgumentChecksInOrder) {
  const Wyq16s s[2] = {1, 2};
  const float f[2] = {1, 2};
  const double d[2] = {1, 2};
  Wyq16s r16;
  Wyq32s r32;
  float rf;
  double rd;
  Wyq64fc rc;
  // A null pointer outranks a bad length, so calls with both faults must return ErrNullPointer.
  EXPECT_EQ(wyqsSum_16s_Sfs(nullptr, 0, &r16, 0), ErrNullPointer);
  EXPECT_EQ(wyqsSum_16s32s_Sfs(s, 2, nullptr, 0), ErrNullPointer);
  EXPECT_EQ(wyqsSum_16s32s_Sfs(s, 0, &r32, 0), ErrSize);
  EXPECT_EQ(wyqsSum_32s_Sfs(nullptr, -1, &r32, 0), ErrNullPointer);
  EXPECT_EQ(wyqsSum_32f(f, -5, &rf, 1), ErrSize);
  EXPECT_EQ(wyqsSum_32f(f, 2, nullptr, 1), ErrNullPointer);
  EXPECT_EQ(wyqsSum_64f(d, 0, &rd), ErrSize);
  EXPECT_EQ(wyqsSum_64fc(nullptr, 1, &rc), ErrNullPointer);
  EXPECT_EQ(wyqsMean_16s_Sfs(s, 0, &r16, 0), ErrSize);
  EXPECT_EQ(wyqsMean_32s_Sfs(nullptr, 0, &r32, 0), ErrNullPointer);
  EXPECT_EQ(wyqsMean_32f(f, 0, &rf, 0), ErrSize);
  EXPECT_EQ(wyqsMean_64f(d, 2, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsMean_64fc(nullptr, 0, &rc), ErrNullPointer);
  EXPECT_EQ(wyqsMean_64fc(reinterpret_cast<const Wyq64fc*>(d), 0, &rc), ErrSize);
}

TEST(Sum, BuildsAgree) {
  // The longest case, 65597 floats, covers two full fast-sum blocks of 32768 and a tail of 61.
  for (int len : {1, 7, 33, 131, 65536 + 61}) {
    const auto x = spreadValues<float>(2 * len, len);
    const auto d = spreadValues<double>(2 * len, len + 1);
    for (int off : {0, 4, 8, 12}) {
      Placed<float> px(x, off);
      Placed<double> pd(d, off);
      for (AlgHint hint : {1, 2}) {
        EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsSum_32f", 1, [&](decltype(&wyqsSum_32f) fn, Wyq32f* out) {
          return fn(px.data(), len, out, hint);
        }));
        EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsSum_32fc", 1, [&](decltype(&wyqsSum_32fc) fn, Wyq32fc* out) {
          return fn(reinterpret_cast<const Wyq32fc*>(px.data()), len, out, hint);
        }));
        EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsMean_32f", 1, [&](decltype(&wyqsMean_32f) fn, Wyq32f* out) {
          return fn(px.data(), len, out, hint);
        }));
      }
      EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsSum_64f", 1, [&](decltype(&wyqsSum_64f) fn, Wyq64f* out) {
        return fn(pd.data(), len, out);
      }));
      EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsSum_64fc", 1, [&](decltype(&wyqsSum_64fc) fn, Wyq64fc* out) {
        return fn(reinterpret_cast<const Wyq64fc*>(pd.data()), len, out);
      }));
    }
  }
}

}  // namespace
