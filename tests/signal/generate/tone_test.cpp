// Tones through the deliverable: every sample of both paths against magnitude cos (sin) at its phase (long
// double) within what the recurrences can gather, block restarts and lengths around the block size, the
// returned phase (and its 2 pi to 0 rule), frequency 0, the quarter-cycle pattern, 16-bit saturation and the
// truncated head against the rounded kernel values, split calls, the check order, sentinels and the
// cross-build check.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/compare.h"
#include "support/crossbuild.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;

namespace {

constexpr double kTwoPi = 6.283185307179586;

// One tone form: T the element, E its part type, P parts, M the magnitude type, F the frequency type.
template <class T, class E, int P, class M, class F>
struct ToneForm {
  const char* name;
  StatusCode (*fn)(T*, int32_t, M, F, F*, AlgHint);
  int block, head;  // fast-path block and head in samples
  long double kernelUnit;  // unit roundoff of the fast kernel
  long double sourceUnit;  // relative error allowed to the vector-math cosine the form calls
};

// A three-term recurrence of m steps in precision u whose step angle has sine s: its rounding errors, and the
// rounded coefficient's phase shift, grow at most like m min(m, 1 / s).
long double grown(long double u, long double m, long double s) {
  const long double inv = s > 0 ? 1 / s : 1e30L;
  return 3 * u * m * (m < inv ? m : inv);
}

template <class T, class E, int P, class M, class F>
void checkTone(const ToneForm<T, E, P, M, F>& f, M mag) {
  constexpr bool k16 = std::is_integral_v<E>;
  const long double outUnit = k16 ? 1.0L : std::is_same_v<E, float> ? 0x1p-24L * mag * 2 : 0x1p-53L * mag * 2;
  const double freqs[] = {0.0, 0.013, 0.11, 0.14, 0.25, 0.3, 0.4999};
  const double phases[] = {0.0, 1.3, 6.2};
  for (AlgHint hint : {HintAccurate, HintFast})
    for (double fr : freqs)
      for (double ph0 : phases)
        for (int len : {1, 2, 3, 5, 17, 100, f.block - 1, f.block, f.block + 1, f.block + f.head + 3,
                        2 * f.block + 31}) {
          SentinelBuffer<T> dst(size_t(len), (len * 4) % 64);
          F ph = F(ph0);
          ASSERT_EQ(f.fn(dst.data(), len, mag, F(fr), &ph, hint), StatusOk) << f.name;
          ASSERT_TRUE(dst.intact()) << f.name << " len " << len;
          const double w = double(F(fr)) * kTwoPi, phi = double(F(ph0));
          // Outgoing phase.
          const long double t = std::fmod(phi + (long double)len * w, 6.283185307179586476925L);
          const double dph = std::fabs(double(ph) - double(t));  // as angles: 0 and 2 pi agree
          EXPECT_LE(std::fmin(dph, kTwoPi - dph), 1e-6 * (1 + len * w)) << f.name;
          const long double sw = std::fabs(std::sin((long double)w)), s2 = std::fabs(std::sin(2 * (long double)w));
          for (int n = 0; n < len; ++n) {
            long double bound;
            if (hint != HintFast) {
              bound = P == 2 ? grown(0x1p-53L, n, sw) : grown(0x1p-53L, n / 2 + 1, s2);
            } else {
              const int j = n % f.block;
              const int step = 32 / int(sizeof(E) == 2 ? 4 : sizeof(E)) / P;  // samples per kernel step
              const long double ss = std::fabs(std::sin(step * (long double)w));
              // The head's error, carried on by the kernel's recurrence.
              const long double m = (j - f.head) / step + 2, carried = ss > 0 && 1 / ss < m ? 1 / ss : m;
              const long double head = grown(0x1p-53L, f.head, sw) + 0x1p-52L;
              bound = j < f.head ? head
                                 : head * (1 + carried) + grown(f.kernelUnit, m, ss) + 4 * f.kernelUnit;
            }
            // The coefficient c = 2 cos w carries the cosine's error: the step angle is off by up to
            // 2 u / |sin w|, which sample i (counted from its restart) gathers i times.
            const int i = hint == HintFast ? n % f.block : n;
            if (w > 0) bound += i * 2 * f.sourceUnit / sw;
            // A restart's angle (off + 1) w + phase is formed in double.
            bound += 4 * 0x1p-53L * ((n - i + 1) * w + phi);
            bound = bound * mag + 2 * f.sourceUnit * mag + 0x1p-50L * mag;
            for (int p = 0; p < P; ++p) {
              const long double a = phi + (long double)n * w;
              const long double want = mag * (p ? std::sin(a) : std::cos(a));
              const long double got = reinterpret_cast<const E*>(dst.data())[n * P + p];
              ASSERT_LE(std::fabs(got - want), bound + outUnit)
                  << f.name << " hint " << hint << " freq " << fr << " phase " << ph0 << " len " << len << " n " << n
                  << " part " << p;
            }
          }
        }
  // Frequency 0: every sample is the first, the phase comes back unchanged.
  for (AlgHint hint : {HintAccurate, HintFast}) {
    std::vector<T> v(3000);
    F ph = F(1.1);
    ASSERT_EQ(f.fn(v.data(), 3000, mag, F(0), &ph, hint), StatusOk);
    EXPECT_EQ(ph, F(1.1));
    // (16-bit fast path: the truncated head and the rounded kernel samples may differ by one.)
    for (int i = 1; i < 3000; ++i)
      for (int p = 0; p < P; ++p) {
        const E a = reinterpret_cast<const E*>(v.data())[i * P + p], b = reinterpret_cast<const E*>(v.data())[p];
        if (k16 && hint == HintFast) ASSERT_LE(std::abs(int(a) - int(b)), 1) << f.name << " " << i;
        else ASSERT_EQ(std::memcmp(&a, &b, sizeof(E)), 0) << f.name << " " << i;
      }
  }
  // Split calls continue the tone within the rounding of the handed-over phase.
  std::vector<T> whole(3000), parts(3000);
  F ph = F(0.7);
  ASSERT_EQ(f.fn(whole.data(), 3000, mag, F(0.0371), &ph, HintAccurate), StatusOk);
  ph = F(0.7);
  for (int i = 0; i < 3000; i += 1000) ASSERT_EQ(f.fn(parts.data() + i, 1000, mag, F(0.0371), &ph, HintAccurate), StatusOk);
  const double splitTol = k16 ? 2.0 : (std::is_same_v<F, float> ? 4e-6 : 1e-12) * double(mag);
  for (int i = 0; i < 3000 * P; ++i)
    ASSERT_NEAR(double(reinterpret_cast<E*>(parts.data())[i]), double(reinterpret_cast<E*>(whole.data())[i]), splitTol)
        << f.name << " " << i;
  // Check order; a failing call writes nothing, the phase included.
  T one[1];
  std::memset(one, 0x5A, sizeof one);
  ph = F(1);
  EXPECT_EQ(f.fn(nullptr, 0, M(0), F(0.7), nullptr, HintFast), ErrNullPointer);
  EXPECT_EQ(f.fn(one, 1, M(0), F(0.7), &ph, HintFast), ErrToneMagnitude);
  EXPECT_EQ(f.fn(one, 1, M(-1), F(0.1), &ph, HintFast), ErrToneMagnitude);
  EXPECT_EQ(f.fn(one, 1, mag, F(0.5), &(ph = F(9)), HintFast), ErrToneFreq);
  EXPECT_EQ(f.fn(one, 1, mag, F(-0.01), &ph, HintFast), ErrToneFreq);
  EXPECT_EQ(f.fn(one, 1, mag, F(0.1), &(ph = F(kTwoPi)), HintFast), ErrTonePhase);
  EXPECT_EQ(f.fn(one, 1, mag, F(0.1), &(ph = F(-0.001)), HintFast), ErrTonePhase);
  EXPECT_EQ(f.fn(nullptr, 1, mag, F(0.1), &(ph = F(1)), HintFast), ErrNullPointer);
  EXPECT_EQ(ph, F(1));
  EXPECT_EQ(f.fn(one, 0, mag, F(0.1), &ph, HintFast), ErrSize);
  EXPECT_EQ(ph, F(1));
  unsigned char fives[sizeof one];
  std::memset(fives, 0x5A, sizeof fives);
  EXPECT_EQ(std::memcmp(one, fives, sizeof one), 0);
  // Cross-build agreement on both paths.
  for (AlgHint hint : {HintAccurate, HintFast})
    for (int len : {5, f.block + 77}) {
      EXPECT_TRUE(buildsAgree("wyqsignal", f.name, size_t(len), [&](decltype(f.fn) fn, T* out) {
        F p = F(0.4);
        return fn(out, len, mag, F(0.123), &p, hint);
      })) << f.name << " " << len;
    }
}

TEST(Tone, EveryType) {
  checkTone(ToneForm<Wyq16s, Wyq16s, 1, Wyq16s, Wyq32f>{"wyqsTone_16s", wyqsTone_16s, 1024, 16, 0x1p-24L, 0x1p-26L}, Wyq16s(30000));
  checkTone(ToneForm<Wyq16sc, Wyq16s, 2, Wyq16s, Wyq32f>{"wyqsTone_16sc", wyqsTone_16sc, 1024, 8, 0x1p-24L, 0x1p-26L}, Wyq16s(20000));
  checkTone(ToneForm<Wyq32f, Wyq32f, 1, Wyq32f, Wyq32f>{"wyqsTone_32f", wyqsTone_32f, 1024, 16, 0x1p-24L, 0x1p-52L}, 2.5f);
  checkTone(ToneForm<Wyq32fc, Wyq32f, 2, Wyq32f, Wyq32f>{"wyqsTone_32fc", wyqsTone_32fc, 1024, 8, 0x1p-24L, 0x1p-52L}, 1.0f);
  checkTone(ToneForm<Wyq64f, Wyq64f, 1, Wyq64f, Wyq64f>{"wyqsTone_64f", wyqsTone_64f, 2048, 8, 0x1p-53L, 0x1p-52L}, 1.0);
  checkTone(ToneForm<Wyq64fc, Wyq64f, 2, Wyq64f, Wyq64f>{"wyqsTone_64fc", wyqsTone_64fc, 2048, 4, 0x1p-53L, 0x1p-52L}, 3.0);
}

TEST(Tone, WorkedCases) {
  // Quarter cycles: 1, 0, -1, 0, ...
  std::vector<Wyq32f> q(64);
  Wyq32f ph = 0;
  ASSERT_EQ(wyqsTone_32f(q.data(), 64, 1.0f, 0.25f, &ph, HintAccurate), StatusOk);
  const float pattern[4] = {1, 0, -1, 0};
  for (int i = 0; i < 64; ++i) EXPECT_NEAR(q[i], pattern[i % 4], 1e-6f) << i;
  // len 1 writes one sample and still moves the phase.
  Wyq32f one[3] = {7, 7, 7};
  ph = 0.5f;
  ASSERT_EQ(wyqsTone_32f(one + 1, 1, 1.0f, 0.1f, &ph, HintFast), StatusOk);
  EXPECT_NEAR(one[1], std::cos(0.5), 1e-7);
  EXPECT_EQ(one[0], 7.0f);
  EXPECT_EQ(one[2], 7.0f);
  EXPECT_NEAR(ph, 0.5 + 0.1 * kTwoPi, 1e-6);
  // A float phase that rounds up to 2 pi comes back as 0 (the double value was below 2 pi).
  const Wyq32f below = std::nextafter(float(kTwoPi), 0.0f);
  ASSERT_LT(double(below), kTwoPi);
  ph = below;
  Wyq32f two[2];
  ASSERT_EQ(wyqsTone_32f(two, 2, 1.0f, 2e-8f, &ph, HintAccurate), StatusOk);
  EXPECT_EQ(ph, 0.0f);
  // 16s at full scale: the fast kernel rounds and saturates (no wrap at the peaks); the head and the
  // accurate path truncate toward zero. The rule shows in the mean shortfall |want| - |sample|: about 0.5
  // truncated, about 0 rounded. The A26 cosine's error makes the samples drift by about 1e-3 units per
  // sample at this frequency, so the mean is taken over the first 64 samples after each restart.
  for (AlgHint hint : {HintAccurate, HintFast}) {
    std::vector<Wyq16s> s(4096);
    Wyq32f p = 0;
    const Wyq32f freq = 0.2f;
    ASSERT_EQ(wyqsTone_16s(s.data(), 4096, 32767, freq, &p, hint), StatusOk);
    double shortfall[2] = {0, 0};
    int count[2] = {0, 0};
    for (int i = 0; i < 4096; ++i) {
      const double want = 32767 * std::cos(i * (double(freq) * kTwoPi));
      const int j = hint == HintFast ? i % 1024 : i;
      ASSERT_LE(std::fabs(s[i] - want), 1.0 + 2e-3 * j) << i << " hint " << hint;
      if (j >= 64) continue;
      const int truncated = hint != HintFast || j < 16;
      shortfall[truncated] += std::fabs(want) - std::abs(int(s[i]));
      ++count[truncated];
    }
    EXPECT_NEAR(shortfall[1] / count[1], 0.5, 0.2) << hint;
    if (count[0]) EXPECT_NEAR(shortfall[0] / count[0], 0.0, 0.2) << hint;
  }
}

}  // namespace
