// FIR design against the windowed ideal responses written from their definitions in long double, for
// every filter, window and parity, with gain normalisation checked on the response itself; the buffer
// size formula and the checks in order.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "wyq/wyqsignal.h"

namespace {

using LD = long double;
const LD kPi = 3.141592653589793238462643383279502884L;

enum Kind { Low, High, Pass, Stop };

// k runs from 0 to n - 1 and t covers one full turn, so both ends carry the same weight. n must be
// above 1 because n - 1 divides. A code that matches no case gets weight 1, which leaves the ideal
// response as it is.
LD window(int w, int64_t k, int64_t n) {
  const LD t = 2 * kPi * k / (n - 1);
  switch (w) {
    // For n = 5 the weights are 0, 0.5, 1, 0.5, 0. For n = 6 the integer halving gives 2, so
    // samples 2 and 3 both weigh 0.8.
    case FirWinBartlett: return k <= (n - 1) / 2 ? 2.0L * k / (n - 1) : 2.0L - 2.0L * k / (n - 1);
    case FirWinBlackmanOpt: {
      // This a makes sample 1 vanish as well as sample 0. For n = 5 the cosine is 0, a is -0.5 and
      // the weights are 0, 0, 1, 0, 0.
      const LD a = -0.5L / (1 + std::cos(2 * kPi / (n - 1)));
      return (a + 1) / 2 - 0.5L * std::cos(t) - a / 2 * std::cos(2 * t);
    }
    case FirWinHamming: return 0.54L - 0.46L * std::cos(t);
    case FirWinHann: return 0.5L - 0.5L * std::cos(t);
    default: return 1;
  }
}

// The ideal response h[i] about the centre (L - 1) / 2, windowed, optionally scaled to unit gain.
std::vector<LD> ideal(Kind kind, LD fl, LD fh, int L, int w, bool norm) {
  std::vector<LD> h(L);
  // At m = 0 the quotient would be 0 / 0, so its limit 2f is used. The comparison is exact: m is a
  // whole number for odd L and an odd multiple of 0.5 for even L, which therefore never reaches 0.
  auto lowpass = [](LD f, LD m) { return m == 0 ? 2 * f : std::sin(2 * kPi * f * m) / (kPi * m); };
  for (int i = 0; i < L; ++i) {
    const LD m = i - (L - 1) / 2.0L;
    LD v;
    switch (kind) {
      case Low: v = lowpass(fl, m); break;
      // Odd L: a delta minus the low-pass; even L: cos(2 pi f |m|) / (pi |m|), negated on the second half.
      case High:
        // A symmetric filter of even length has no gain at half the sampling rate, where a
        // high-pass must pass, hence the antisymmetric even form.
        if (L % 2) v = (m == 0 ? 1 : 0) - lowpass(fl, m);
        else v = std::cos(2 * kPi * fl * m) / (kPi * std::fabs(m)) * (m < 0 ? 1 : -1);
        break;
      case Pass: v = lowpass(fh, m) - lowpass(fl, m); break;
      default:
        // For even L the delta's centre falls between two samples, so a sinc replaces it: 2 / pi
        // at m = 0.5, -2 / (3 pi) at m = 1.5.
        if (L % 2) v = (m == 0 ? 1 : 0) - lowpass(fh, m) + lowpass(fl, m);
        else v = std::sin(kPi * m) / (kPi * m) + lowpass(fl, m) - lowpass(fh, m);  // sin(pi m) = (-1)^k
        break;
    }
    h[i] = v * window(w, i, L);
  }
  if (norm) {
    // The gain is taken at a frequency inside the passband; for a band-pass with edges 0.1 and 0.3
    // that is 0.2.
    LD f = kind == Low || kind == Stop ? 0 : kind == High ? 0.5L : (fl + fh) / 2;
    LD re = 0, im = 0;
    for (int i = 0; i < L; ++i) {
      re += h[i] * std::cos(2 * kPi * f * i);
      im += h[i] * std::sin(2 * kPi * f * i);
    }
    // The sums count from i = 0 and not from the centre, which adds a phase, so the magnitude is
    // needed and not the real part alone.
    const LD g = std::sqrt(re * re + im * im);
    for (LD& v : h) v /= g;
  }
  return h;
}

// fh is dropped for Low and High, so their result depends on fl alone.
StatusCode run(Kind kind, double fl, double fh, double* taps, int L, int w, int norm, Wyq8u* buf) {
  switch (kind) {
    case Low: return wyqsFIRGenLowpass_64f(fl, taps, L, w, norm, buf);
    case High: return wyqsFIRGenHighpass_64f(fl, taps, L, w, norm, buf);
    case Pass: return wyqsFIRGenBandpass_64f(fl, fh, taps, L, w, norm, buf);
    default: return wyqsFIRGenBandstop_64f(fl, fh, taps, L, w, norm, buf);
  }
}

TEST(FirGen, AgainstWindowedIdeal) {
  struct Freqs {
    double fl, fh;
  };
  for (const Kind kind : {Low, High, Pass, Stop})
    for (const int L : {5, 6, 7, 8, 31, 64, 101})
      for (const int w : {0, 1, 2, 3, 7, -1})
        for (const Freqs fr : {Freqs{0.1, 0.3}, Freqs{0.2499, 0.2501}, Freqs{0.2501, 0.45}, Freqs{0.02, 0.49}})
          for (const int norm : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << "kind " << kind << " L " << L << " win " << w << " f " << fr.fl
                                              << "/" << fr.fh << " norm " << norm);
            int32_t size = 0;
            ASSERT_EQ(wyqsFIRGenGetBufferSize(L, &size), StatusOk);
            // The buffer at an address 8 past a 16-byte boundary, and exactly the size asked for.
            std::vector<double> raw(size / 8 + 4);
            Wyq8u* buf = reinterpret_cast<Wyq8u*>(raw.data());
            if (reinterpret_cast<uintptr_t>(buf) % 16 == 0) buf += 8;
            // The 16 bytes behind the buffer are copied before the call so that they can be
            // compared after it.
            std::vector<Wyq8u> guard(buf + size, buf + size + 16);
            std::vector<double> taps(L + 1, 777.0);
            ASSERT_EQ(run(kind, fr.fl, fr.fh, taps.data(), L, w, norm, buf), StatusOk);
            EXPECT_EQ(taps[L], 777.0);
            EXPECT_TRUE(std::equal(guard.begin(), guard.end(), buf + size)) << "buffer overrun";
            const std::vector<LD> want = ideal(kind, fr.fl, fr.fh, L, w, norm);
            LD big = 0;
            for (LD v : want) big = std::max(big, std::fabs(v));
            // The tolerance is absolute for small taps and grows with the largest one, so a
            // strongly scaled response is not held to a fixed error.
            for (int i = 0; i < L; ++i) ASSERT_NEAR(taps[i], want[i], 1e-12L * (big + 1)) << "tap " << i;
            const bool anti = kind == High && L % 2 == 0;
            // Mirror pairs must match exactly. L = 5 compares taps 0 with 4 and 1 with 3; the
            // middle one has no partner. EXPECT_EQ treats 0 and -0 as equal, so zero end taps pass
            // in the antisymmetric case.
            for (int i = 0; i < L / 2; ++i) EXPECT_EQ(taps[L - 1 - i], anti ? -taps[i] : taps[i]);
          }
}

TEST(FirGen, BufferSizeAndChecks) {
  int32_t s = 0;
  // The sizes follow 48 + 32 * (L / 4) with integer division: L = 7 gives 80, L = 8 gives 112.
  const std::pair<int, int> sizes[] = {{5, 80}, {6, 80}, {7, 80}, {8, 112}, {9, 112}, {10, 112}, {11, 112}, {12, 144}};
  for (auto [L, want] : sizes) {
    ASSERT_EQ(wyqsFIRGenGetBufferSize(L, &s), StatusOk);
    EXPECT_EQ(s, want) << L;
  }
  // Length 4 is itself refused, so this shows that the null check comes first.
  EXPECT_EQ(wyqsFIRGenGetBufferSize(4, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsFIRGenGetBufferSize(4, &s), ErrSize);
  double taps[8] = {5, 5, 5, 5, 5, 5, 5, 5};
  Wyq8u buf[256];
  struct Case {
    Kind kind;
    double fl, fh;
    int L;
    bool nullTaps, nullBuf;
    StatusCode want;
  };
  // The first two rows also have a bad length and frequency, yet expect the null error. The rest
  // show that edges must lie strictly between 0 and 0.5 and that fl must be below fh; equal edges
  // are refused.
  const Case cases[] = {
      {Low, 0.0, 0, 3, true, false, ErrNullPointer}, {Pass, 0.0, 0, 3, false, true, ErrNullPointer},
      {Low, 0.1, 0, 4, false, false, ErrSize},      {Low, 0.0, 0, 8, false, false, ErrSize},
      {High, 0.5, 0, 8, false, false, ErrSize},     {Pass, 0.3, 0.3, 8, false, false, ErrSize},
      {Stop, 0.3, 0.2, 8, false, false, ErrSize},   {Pass, 0.1, 0.5, 8, false, false, ErrSize},
      {Stop, -0.1, 0.2, 8, false, false, ErrSize},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.kind, c.fl, c.fh, c.nullTaps ? nullptr : taps, c.L, 0, 1, c.nullBuf ? nullptr : buf), c.want)
        << c.kind << " " << c.fl << " " << c.fh << " " << c.L;
    // A refused call must leave the taps as they were.
    for (double t : taps) EXPECT_EQ(t, 5);
  }
}

}  // namespace
