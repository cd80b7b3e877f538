// Arbitrary-ratio polyphase resampling through the exports: the filter bank of the definition rebuilt in
// long double (windowed sinc, Kaiser window, normalisation, linear interpolation between table points),
// outputs against it for factors above and below 1, the identity at factor 1, a stream split into calls
// with the time carried, long runs bit for bit against the defined sums (every group tail, data flush
// against guard pages, NaN-laden data, directed rounding), the 16-bit table and rounding, the sizes and
// the check order.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/random.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;

namespace {

// An independent model of the filter that shares no code with the library: half of the symmetric
// prototype, nStep points per input sample, kept in long double so that its own rounding stays far
// below the tolerances of the comparison.
struct Bank {
  Bank(float window, int nStep, float rollf, float alpha) : nStep(nStep) {
    // n is the half window in table steps, cut to an integer: window 16 with nStep 64 gives 8 * 64
    // = 512, so h holds points 0..512 and one more.
    const int n = int(float(window * 0.5f) * float(nStep));
    const long double pi = 3.141592653589793238462643383279502884L;
    // Power series of the Bessel function I0, whose k-th term is ((x/2)^k / k!)^2. Each term comes
    // from the one before, so no factorial is formed.
    auto i0 = [](long double x) {
      long double t = 1, s = 1;
      for (int k = 1; k < 500; ++k) {
        t *= (x / 2 / k) * (x / 2 / k);
        s += t;
      }
      return s;
    };
    h.resize(n + 2);
    // The sinc formula would be 0 / 0 here. Its limit is rollf, and the Kaiser factor at the
    // centre is 1.
    h[0] = rollf;
    for (int i = 1; i <= n; ++i)
      h[i] = sinl(i * (long double)rollf * pi / nStep) / (i * pi / nStep) * i0(alpha * sqrtl(1 - (long double)i * i / ((long double)n * n))) / i0(alpha);
    // The taps that a whole-numbered time meets are point 0 once and each multiple of nStep on
    // both sides. Dividing by their sum makes a constant input come out unchanged there.
    long double s = h[0];
    for (int i = nStep; i <= n; i += nStep) s += 2 * h[i];
    for (int i = 0; i <= n; ++i) h[i] /= s;
    // Interpolation from point n needs a right neighbour. Repeating the last value keeps the
    // filter flat over that final step instead of reading past the table.
    h[n + 1] = h[n];
  }
  // The interpolated filter at a distance of dist input samples (dist >= 0) at table resolution r.
  long double at(long double q) const {
    // q counts table points, not input samples. Stopping just short of the last point keeps j + 1
    // inside h: with 514 points, q = 512.5 uses h[512] and h[513], while q = 513 already gives 0.
    const long double lim = h.size() - 1;
    if (q >= lim - 1e-5L) return 0;
    const long j = long(q);
    const long double b = q - j;
    return h[j] * (1 - b) + h[j + 1] * b;
  }
  int nStep;
  std::vector<long double> h;
};

// One output by direct summation. The left wing takes p[0], p[-1], ... at distances f, f + 1, ...;
// the right wing takes p[1], p[2], ... at 1 - f, 2 - f, ....
long double reference(const Bank& bk, const float* x, long double t, double factor) {
  const long double i = floorl(t), f = t - i;
  const float* p = x + long(i);
  // Below factor 1 the table is walked in smaller steps, which widens the filter over more input
  // and lowers its cutoff. With 514 points, nStep 64 and f = 0 the left wing has 9 terms at factor
  // 1 and 17 at factor 0.5; the final multiplication by factor makes up for the extra terms.
  const long double s = factor >= 1 ? bk.nStep : factor * bk.nStep;
  long double acc = 0;
  for (long k = 0; s * (f + k) < bk.h.size() - 1 - 1e-5L; ++k) acc += p[-k] * bk.at(s * (f + k));
  for (long k = 0; s * (1 - f + k) < bk.h.size() - 1 - 1e-5L; ++k) acc += p[1 + k] * bk.at(s * (1 - f + k));
  return factor >= 1 ? acc : acc * factor;
}

// Owns the memory of a library state. st points into mem, so mem must not be resized after
// construction. A gtest ASSERT cannot return from a constructor, hence the EXPECTs, and a failure
// here does not stop the test that follows.
struct Poly {
  Poly(float window, int nStep, float rollf, float alpha, bool is16 = false, AlgHint hint = HintNone) {
    int32_t size = 0;
    EXPECT_EQ(is16 ? wyqsResamplePolyphaseGetSize_16s(window, nStep, &size, hint)
                   : wyqsResamplePolyphaseGetSize_32f(window, nStep, &size),
              StatusOk);
    mem.assign(size + 3, 0);
    st = reinterpret_cast<ResamplePolyphaseState*>(mem.data() + 3);  // no alignment needed
    EXPECT_EQ(is16 ? wyqsResamplePolyphaseInit_16s(window, nStep, rollf, alpha, st, hint)
                   : wyqsResamplePolyphaseInit_32f(window, nStep, rollf, alpha, st, hint),
              StatusOk);
  }
  std::vector<Wyq8u> mem;
  ResamplePolyphaseState* st;
};

TEST(ResamplePolyphase, AgainstFilterBank) {
  const float window = 16, rollf = 0.9f, alpha = 8;
  const int nStep = 64;
  Bank bk(window, nStep, rollf, alpha);
  Poly p(window, nStep, rollf, alpha);
  // The margin feeds the wings outside the 300 samples: at factor 0.31 a table step of 19.84 per
  // sample over 513 points reaches about 26 samples to either side.
  const int margin = 200, len = 300;
  std::vector<float> buf(len + 2 * margin);
  fillUniform(buf.data(), buf.size(), 3, -1.0f, 1.0f);
  const float* x = buf.data() + margin;
  for (double factor : {1.0, 1.5, 2.3, 0.75, 0.5, 0.31}) {
    for (double t0 : {0.0, 0.25, 3.7}) {
      std::vector<float> y(int(len * factor) + 8);
      double t = t0;
      int32_t n = 0;
      ASSERT_EQ(wyqsResamplePolyphase_32f(x, len, y.data(), factor, 1.5f, &t, &n, p.st), StatusOk);
      // Times run from t0 up to len + trunc(t0). For t0 = 3.7 and factor 0.5 that is (303 - 3.7) *
      // 0.5 = 149.65, so 150 outputs; one more or less is allowed because the time is a rounded
      // running sum.
      EXPECT_NEAR(n, std::ceil((len + std::trunc(t0) - t0) * factor), 1) << factor;
      long double tt = t0;
      for (int k = 0; k < n; ++k, tt += 1 / factor)
        ASSERT_NEAR(y[k], double(1.5L * reference(bk, x, tt, factor)), 2e-5) << factor << " " << t0 << " " << k;
      // The time handed back belongs to the first output not yet formed, which is what lets a
      // later call carry on.
      EXPECT_NEAR(t, double(t0 + n / factor), 1e-9);
    }
  }
}

TEST(ResamplePolyphase, IdentityAtFactorOne) {
  // With rollf 1 the sinc is zero at every whole sample but the centre, and whole-numbered times
  // meet only those points. Each output is then one input sample times the norm of 2.
  Poly p(12, 32, 1.0f, 10);
  std::vector<float> buf(400);
  fillUniform(buf.data(), buf.size(), 5, -1.0f, 1.0f);
  std::vector<float> y(200);
  double t = 2;
  int32_t n = 0;
  ASSERT_EQ(wyqsResamplePolyphase_32f(buf.data() + 100, 150, y.data(), 1.0, 2.0f, &t, &n, p.st), StatusOk);
  ASSERT_EQ(n, 150);
  for (int k = 0; k < n; ++k) ASSERT_NEAR(y[k], 2 * buf[100 + 2 + k], 1e-5) << k;
  // Steps of exactly 1 are free of rounding, so the end time 2 + 150 can be compared for equality.
  EXPECT_EQ(t, 152.0);
}

// The defined double arithmetic one output at a time, over the state's own table (nStep at byte 12,
// tapsLen at 16, gain at 20, flags at 24, the table's offset at 28): the left wing from +0, then the right
// wing, each tap the two neighbouring table points interpolated; the library forms outputs two at a time.
template <class S>
int oneAtATime(const Wyq8u* state, const S* x, int len, S* d, double factor, float norm, double* pt) {
  int32_t nStep, tl, flags, off;
  float gain;
  std::memcpy(&nStep, state + 12, 4);
  std::memcpy(&tl, state + 16, 4);
  std::memcpy(&gain, state + 20, 4);
  std::memcpy(&flags, state + 24, 4);
  std::memcpy(&off, state + 28, 4);
  // A 16-bit state holds integer taps unless its flags field is 1, in which case the table is read
  // as floats. Float data always goes with float taps.
  const bool intTaps = sizeof(S) == 2 && flags != 1;
  const auto tap = [&](int64_t j) {
    if (intTaps) {
      int16_t v;
      std::memcpy(&v, state + off + 2 * j, 2);
      return double(v);
    }
    float v;
    std::memcpy(&v, state + off + 4 * j, 4);
    return double(v);
  };
  // The end moves with the whole part of the start time: len 10 from 3.7 stops below 13, not below
  // 10.
  const double limit = double(len) + double(int64_t(*pt));
  int count = 0;
  double t = *pt;
  // The time is a running sum, not count / factor, because callers compare the final time exactly
  // and the rounding of each addition is part of the result.
  for (; t < limit; t += 1 / factor) {
    const double i = std::floor(t), f = t - i;
    const S* p = x + int64_t(i);
    double acc = 0;
    for (int side = 0; side < 2; ++side) {
      const double g = side ? 1 - f : f;
      if (factor >= 1) {
        const double u = nStep * g;
        // The small bias takes a position just under a table point as that point: nStep 1 and g =
        // 0.999995 give q = 1 and a = -0.000005. The slightly negative weight keeps the
        // interpolation on the same line, but the wing may have one term fewer.
        const int64_t q = int64_t(u + 1e-5);
        const double a = u - double(q);
        for (int64_t k = 0; q + k * nStep < tl; ++k) {
          const int64_t j = q + k * nStep;
          acc += double(side ? p[1 + k] : p[-k]) * (tap(j) * (1 - a) + tap(j + 1) * a);
        }
      } else {
        // Here the step is generally not a whole number of table points, so index and weight are
        // worked out anew for each term. q grows by repeated addition, whose rounding also counts
        // in a bitwise comparison.
        const double st = factor * nStep, lim = double(tl) - 1e-5;
        int64_t k = 0;
        for (double q = st * g; q < lim; q += st, ++k) {
          const int64_t j = int64_t(q);
          const double b = q - double(j);
          acc += double(side ? p[1 + k] : p[-k]) * (tap(j) * (1 - b) + tap(j + 1) * b);
        }
      }
    }
    // The grouping matters to the last bit: from factor 1 up, norm * gain is rounded to float
    // first, while below 1 every product is taken in double.
    const double y = factor >= 1 ? acc * double(norm * gain) : acc * double(gain) * factor * double(norm);
    if constexpr (sizeof(S) == 4) {
      d[count++] = float(y);
    } else {
      // Saturates first, then rounds halves away from zero by adding or subtracting 0.5 before
      // truncation: 2.5 becomes 3 and -2.5 becomes -3.
      d[count++] = y > 32767 ? 32767 : y < -32768 ? -32768 : int16_t(y >= 0 ? int64_t(y + 0.5) : int64_t(y - 0.5));
    }
  }
  *pt = t;
  return count;
}

template <class S>
void pairsCase(bool is16, AlgHint hint) {
  Poly p(12, 32, 0.9f, 8, is16, hint);
  std::vector<S> buf(400);
  if constexpr (sizeof(S) == 4) fillUniform(buf.data(), buf.size(), 3, -1.0f, 1.0f);
  else fillRandom(buf.data(), buf.size(), 3);
  const S* x = buf.data() + 100;
  for (double factor : {0.3, 0.75, 1.0, 1.3, 2.7})
    for (double t0 : {0.0, 0.37})
      for (int len = 1; len <= 40; ++len) {
        std::vector<S> got(200), want(200);
        double tg = t0, tw = t0;
        int32_t n = -1;
        if constexpr (sizeof(S) == 4)
          ASSERT_EQ(wyqsResamplePolyphase_32f(x, len, got.data(), factor, 0.8f, &tg, &n, p.st), StatusOk);
        else
          ASSERT_EQ(wyqsResamplePolyphase_16s(x, len, got.data(), factor, 0.8f, &tg, &n, p.st), StatusOk);
        const int m = oneAtATime(p.mem.data() + 3, x, len, want.data(), factor, 0.8f, &tw);
        ASSERT_EQ(n, m) << factor << " " << len;
        ASSERT_EQ(tg, tw);
        ASSERT_EQ(0, std::memcmp(got.data(), want.data(), m * sizeof(S))) << factor << " t0 " << t0 << " len " << len;
      }
}

// Two 16-bit states are tried because the hint may change the tap type, which oneAtATime reads
// from the state's flags.
TEST(ResamplePolyphase, OutputsInPairsEqualOneAtATime) {
  pairsCase<float>(false, HintNone);
  pairsCase<int16_t>(true, HintNone);
  pairsCase<int16_t>(true, HintAccurate);
}

// The first and last sample index (relative to pSrc) that the definition reads for a run of len inputs
// from t0 at factor >= 1.
void readRange(int nStep, int tl, int len, double factor, double t0, int64_t* lo, int64_t* hi) {
  // Must follow the same limit, time steps and biased index as oneAtATime, or the range would not
  // match the samples that it reads.
  const double limit = double(len) + double(int64_t(t0));
  *lo = INT64_MAX, *hi = INT64_MIN;
  for (double t = t0; t < limit; t += 1 / factor) {
    const double i = std::floor(t), f = t - i;
    for (int side = 0; side < 2; ++side) {
      const double u = nStep * (side ? 1 - f : f);
      const int64_t q = int64_t(u + 1e-5);
      int64_t n = 0;
      while (q + n * nStep < tl) ++n;
      // A wing can be empty when the table is shorter than a sample: with nStep 100, tapsLen 2 and
      // f = 0.37 the left wing starts at 37, past the table. If every wing is empty, lo stays
      // above hi.
      if (n == 0) continue;
      *lo = std::min(*lo, side ? int64_t(i) + 1 : int64_t(i) - (n - 1));
      *hi = std::max(*hi, side ? int64_t(i) + n : int64_t(i));
    }
  }
}

// Long runs (the library forms them several outputs a register where the call is long enough) against the
// defined sums one output at a time: output counts around every group tail, the phases whose wings differ
// in length by a term, input flush against a guard page at either end of what the definition reads,
// NaN-laden and infinite data (NaN outputs compared as NaN, every other output bit for bit), and the
// directed rounding modes (a missing term added as +0 must leave each sum as it is).
TEST(ResamplePolyphase, LongRunsEqualTheDefinedSums) {
  struct Shape {
    float window;
    int nStep;
  };
  GuardedArena arena(1 << 16), out(1 << 16);
  for (const Shape sh : {Shape{32, 128}, Shape{12, 32}, Shape{7, 3}, Shape{2, 1}, Shape{5.5f, 16}, Shape{0.03f, 100}}) {
    Poly p(sh.window, sh.nStep, 0.9f, 8);
    int32_t tl;
    std::memcpy(&tl, p.mem.data() + 3 + 16, 4);
    for (double factor : {1.0, 1.0000001, 1.3, 2.7, 6.5})
      for (double t0 : {0.0, 0.37, 2.999995, 0.9999999}) {
        // The input length that yields about nStep + 2 outputs: 130 for nStep 128 at factor 1, 20
        // at factor 6.5. The lengths around it vary the remainder of the output count; for small
        // nStep some fall below 1 and are skipped.
        const int first = int((sh.nStep + 2) / factor);
        for (int len : {first - 1, first, first + 1, first + 2, first + 3, first + 5, first + 8, 1000}) {
          if (len < 1) continue;
          for (int mode : {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD}) {
            int64_t lo, hi;
            // The rounding mode can shift a time or a table index, so the range is taken in the
            // mode of the run itself. Nearest is restored before any other work.
            std::fesetround(mode);
            readRange(sh.nStep, tl, len, factor, t0, &lo, &hi);
            std::fesetround(FE_TONEAREST);
            // No sample is read at all, so a single placeholder keeps the buffer from being empty.
            if (lo > hi) lo = hi = 0;
            std::vector<float> data(size_t(hi - lo + 1));
            for (int kind = 0; kind < 2; ++kind) {
              fillUniform(data.data(), data.size(), uint32_t(len + kind), -1.0f, 1.0f);
              if (kind) {
                for (size_t j = 7; j < data.size(); j += 97) data[j] = std::nanf("");
                for (size_t j = 50; j < data.size(); j += 211) data[j] = -INFINITY;
              }
              // Shifted so that index lo falls on the first element. Only indices lo..hi may be
              // read through it, and the same shift is applied to the guarded copy below.
              const float* wantX = data.data() - lo;
              std::vector<float> want(size_t((len + 4) * factor) + 8);
              double tw = t0;
              std::fesetround(mode);
              const int m = oneAtATime(p.mem.data() + 3, wantX, len, want.data(), factor, 0.8f, &tw);
              std::fesetround(FE_TONEAREST);
              for (Guard side : {Guard::Before, Guard::After}) {
                const float* x = arena.place(data, side) - lo;
                // Room for exactly m outputs beside a guard page, so a write past the end, or
                // ahead of the start on the other side, faults at once.
                float* got = out.room<float>(size_t(m), side);
                double tg = t0;
                int32_t n = -1;
                guardNote("nStep %d window %g factor %.9g t0 %.9g len %d kind %d guard %s mode %d", sh.nStep,
                          double(sh.window), factor, t0, len, kind, side == Guard::Before ? "before" : "after", mode);
                std::fesetround(mode);
                const StatusCode st = wyqsResamplePolyphase_32f(x, len, got, factor, 0.8f, &tg, &n, p.st);
                std::fesetround(FE_TONEAREST);
                ASSERT_EQ(st, StatusOk);
                ASSERT_EQ(n, m) << sh.nStep << " " << factor << " " << len;
                ASSERT_EQ(tg, tw);
                for (int k = 0; k < m; ++k) {
                  if (std::isnan(want[k])) {
                    ASSERT_TRUE(std::isnan(got[k])) << k;
                    continue;
                  }
                  // Bit patterns are compared because == would treat -0 and +0 as equal.
                  uint32_t a, b;
                  std::memcpy(&a, &got[k], 4);
                  std::memcpy(&b, &want[k], 4);
                  ASSERT_EQ(a, b) << "nStep " << sh.nStep << " factor " << factor << " t0 " << t0 << " len " << len
                                  << " kind " << kind << " mode " << mode << " output " << k;
                }
              }
            }
          }
        }
      }
  }
}

TEST(ResamplePolyphase, StreamInCalls) {
  Poly p(16, 64, 0.9f, 8);
  std::vector<float> buf(2000);
  fillUniform(buf.data(), buf.size(), 7, -1.0f, 1.0f);
  const float* x = buf.data() + 100;
  for (double factor : {1.37, 0.61}) {
    std::vector<float> one(3000), parts(3000);
    double t = 0.5;
    int32_t n = 0;
    ASSERT_EQ(wyqsResamplePolyphase_32f(x, 1500, one.data(), factor, 1.0f, &t, &n, p.st), StatusOk);
    double tp = 0.5;
    int32_t got = 0;
    int at = 0;
    // Both blocks lie in one buffer: the first call looks ahead into the second block, and the
    // second reads its history from the first. Separate buffers would need those samples copied
    // alongside.
    for (int len : {700, 800}) {
      int32_t m = 0;
      ASSERT_EQ(wyqsResamplePolyphase_32f(x + at, len, parts.data() + got, factor, 1.0f, &tp, &m, p.st), StatusOk);
      got += m;
      tp -= len;  // the time relative to the next block's first sample
      at += len;
    }
    // Subtracting the block length rounds the carried time differently from the single run, so an
    // output close to the end may fall on either side of the limit. The last common output is left
    // out below for that reason.
    EXPECT_NEAR(got, n, 1);
    for (int k = 0; k < std::min(n, got) - 1; ++k) ASSERT_NEAR(parts[k], one[k], 1e-5) << factor << " " << k;
  }
}

TEST(ResamplePolyphase, SixteenBit) {
  // The float state on the same samples serves as the reference for both 16-bit states, its
  // outputs saturated and rounded by hand.
  Poly fast(16, 64, 0.9f, 8, true), exact(16, 64, 0.9f, 8, true, HintAccurate), ref(16, 64, 0.9f, 8);
  std::vector<int16_t> buf(800);
  fillRandom(buf.data(), buf.size(), 9);
  std::vector<float> bf(buf.begin(), buf.end());
  for (double factor : {1.3, 0.7}) {
    std::vector<int16_t> a(1000), b(1000);
    std::vector<float> c(1000);
    double ta = 0.3, tb = 0.3, tc = 0.3;
    int32_t na = 0, nb = 0, nc = 0;
    ASSERT_EQ(wyqsResamplePolyphase_16s(buf.data() + 200, 400, a.data(), factor, 0.5f, &ta, &na, fast.st), StatusOk);
    ASSERT_EQ(wyqsResamplePolyphase_16s(buf.data() + 200, 400, b.data(), factor, 0.5f, &tb, &nb, exact.st), StatusOk);
    ASSERT_EQ(wyqsResamplePolyphase_32f(bf.data() + 200, 400, c.data(), factor, 0.5f, &tc, &nc, ref.st), StatusOk);
    ASSERT_EQ(na, nc);
    ASSERT_EQ(nb, nc);
    for (int k = 0; k < nc; ++k) {
      const double v = c[k];
      const int want = v > 32767 ? 32767 : v < -32768 ? -32768 : int(v >= 0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5));
      ASSERT_NEAR(b[k], want, 1) << k;
      ASSERT_NEAR(a[k], want, 8) << k;  // the 16-bit table quantises the taps
    }
  }
  // Saturation.
  std::vector<int16_t> y(100);
  double t = 0;
  int32_t n = 0;
  // At a norm of 100 a filtered value beyond about 328 in magnitude already saturates, so more
  // than half of the outputs should sit at a limit.
  ASSERT_EQ(wyqsResamplePolyphase_16s(buf.data() + 200, 50, y.data(), 1.0, 100.0f, &t, &n, fast.st), StatusOk);
  int sat = 0;
  for (int k = 0; k < n; ++k) sat += y[k] == 32767 || y[k] == -32768;
  EXPECT_GT(sat, n / 2);
}

TEST(ResamplePolyphase, SizesAndChecks) {
  int32_t size = 0;
  // nStep 1, window 2: tapsLen 2; size 64 + A64(4 * 3) + A64(8 * 3).
  ASSERT_EQ(wyqsResamplePolyphaseGetSize_32f(2, 1, &size), StatusOk);
  EXPECT_EQ(size, 64 + 64 + 64);
  ASSERT_EQ(wyqsResamplePolyphaseGetSize_16s(16, 64, &size, HintNone), StatusOk);
  // Window 16 and nStep 64 need 514 points: 1028 bytes of 16-bit taps round up to 1088 and 4112
  // bytes of doubles to 4160, which with the 64-byte header makes 5312.
  EXPECT_EQ(size, 64 + ((2 * 514 + 63) & ~63) + ((8 * 514 + 63) & ~63));
  EXPECT_EQ(wyqsResamplePolyphaseGetSize_32f(2, 1, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsResamplePolyphaseGetSize_32f(2, 0, &size), ErrSize);
  // Half of 1.9 is less than one table step at nStep 1, so the table would have no step at all.
  // The next call fails at the other end, with about 5e11 points.
  EXPECT_EQ(wyqsResamplePolyphaseGetSize_32f(1.9f, 1, &size), ErrBadArgument);
  EXPECT_EQ(wyqsResamplePolyphaseGetSize_32f(1e9f, 1000, &size), ErrBadArgument);
  std::vector<Wyq8u> mem(4096);
  auto* st = reinterpret_cast<ResamplePolyphaseState*>(mem.data());
  EXPECT_EQ(wyqsResamplePolyphaseInit_32f(2, 1, 1, 1, nullptr, HintNone), ErrNullPointer);
  EXPECT_EQ(wyqsResamplePolyphaseInit_32f(2, 0, 1, 1, st, HintNone), ErrSize);
  // The rolloff is refused at 0 and at 1.5 but accepted at exactly 1, and an alpha of 0.5 is
  // refused where 1 passes.
  EXPECT_EQ(wyqsResamplePolyphaseInit_32f(2, 1, 0, 1, st, HintNone), ErrBadArgument);
  EXPECT_EQ(wyqsResamplePolyphaseInit_32f(2, 1, 1.5f, 1, st, HintNone), ErrBadArgument);
  EXPECT_EQ(wyqsResamplePolyphaseInit_16s(2, 1, 1, 0.5f, st, HintNone), ErrBadArgument);
  ASSERT_EQ(wyqsResamplePolyphaseInit_32f(2, 1, 1, 1, st, HintNone), StatusOk);
  float x[4] = {0}, y[8];
  double t = 0;
  int32_t n = 0;
  // Each call spoils one argument of an otherwise valid set, so the status can only come from that
  // argument. A zero factor is reported as a size error, like a zero length.
  EXPECT_EQ(wyqsResamplePolyphase_32f(x, 2, y, 1.0, 1, &t, &n, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsResamplePolyphase_32f(x, 2, y, 1.0, 1, nullptr, &n, st), ErrNullPointer);
  EXPECT_EQ(wyqsResamplePolyphase_32f(x, 2, y, 0.0, 1, &t, &n, st), ErrSize);
  EXPECT_EQ(wyqsResamplePolyphase_32f(x, 0, y, 1.0, 1, &t, &n, st), ErrSize);
}

}  // namespace
