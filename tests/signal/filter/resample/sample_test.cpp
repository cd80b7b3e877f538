// Up-sampling by zero insertion and down-sampling by decimation through the exports: the phase rules on
// every element size (bits moved unchanged, NaN payloads and -0 included), blocks carrying the phase,
// every tail length with sentinels, and the check order.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/random.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;

namespace {

template <class T>
struct Fn;
#define WYQ_SAMPLE_FN(T, t)                          \
  template <>                                        \
  struct Fn<T> {                                     \
    static constexpr auto up = wyqsSampleUp_##t;     \
    static constexpr auto down = wyqsSampleDown_##t; \
  };
WYQ_SAMPLE_FN(Wyq16s, 16s)
WYQ_SAMPLE_FN(Wyq16sc, 16sc)
WYQ_SAMPLE_FN(Wyq32f, 32f)
WYQ_SAMPLE_FN(Wyq32fc, 32fc)
WYQ_SAMPLE_FN(Wyq64f, 64f)
WYQ_SAMPLE_FN(Wyq64fc, 64fc)
#undef WYQ_SAMPLE_FN

// Every length to 3 x 16 x 3 + 1 (three registers of the widest 16-bit lanes, times the factor 3, plus one)
// and longer ones, every phase of the factors with loops of their own (2, 3, 4) and of run-time ones (5, 7),
// the source against a guard page on either side; down-sampling also in place.
template <class T>
void everyLength() {
  GuardedArena arena(4096);
  for (int len = 1; len <= 3 * 16 * 3 + 1 + 40; len += (len <= 3 * 16 * 3 + 1 ? 1 : 7)) {
    std::vector<T> bits(len);
    fillRandom(reinterpret_cast<uint8_t*>(bits.data()), len * sizeof(T), len);  // any bits, NaNs included
    for (int factor : {1, 2, 3, 4, 5, 7}) {
      for (int phase = 0; phase < factor; phase += (factor > 5 ? 3 : 1)) {
        const T* x = arena.place(bits, (len + phase) % 2 ? Guard::After : Guard::Before);
        guardNote("len %d factor %d phase %d", len, factor, phase);
        SentinelBuffer<T> up(size_t(len) * factor, 4);
        int32_t n = -1, p = phase;
        ASSERT_EQ(Fn<T>::up(x, len, up.data(), &n, factor, &p), StatusOk);
        EXPECT_TRUE(up.intact());
        ASSERT_EQ(n, len * factor);
        EXPECT_EQ(p, phase);
        const T zero{};
        for (int i = 0; i < n; ++i) {
          const bool kept = factor == 1 || i % factor == phase;
          const void* want = kept ? static_cast<const void*>(&x[i / factor]) : &zero;
          ASSERT_EQ(0, std::memcmp(&up[i], want, sizeof(T))) << len << " " << factor << " " << phase << " " << i;
        }
        // Down-sampling in two blocks equals one call.
        SentinelBuffer<T> down(len, 8);
        int32_t m = -1, q = phase;
        const int cut = len / 3;
        int32_t m1 = 0;
        if (cut > 0) ASSERT_EQ(Fn<T>::down(x, cut, down.data(), &m1, factor, &q), StatusOk);
        ASSERT_EQ(Fn<T>::down(x + cut, len - cut, down.data() + m1, &m, factor, &q), StatusOk);
        EXPECT_TRUE(down.intact());
        int k = 0;
        for (int i = factor == 1 ? 0 : phase; i < len; i += factor, ++k)
          ASSERT_EQ(0, std::memcmp(&down[k], &x[i], sizeof(T))) << len << " " << factor << " " << i;
        EXPECT_EQ(m1 + m, k);
        if (factor > 1) EXPECT_EQ(q, (phase - len % factor + factor * 1000) % factor);
        // In place, one call: the kept samples move down over the ones already read.
        std::vector<T> inPlace(bits);
        int32_t mi = -1, qi = phase;
        ASSERT_EQ(Fn<T>::down(inPlace.data(), len, inPlace.data(), &mi, factor, &qi), StatusOk);
        ASSERT_EQ(mi, k);
        EXPECT_EQ(0, std::memcmp(inPlace.data(), down.data(), size_t(k) * sizeof(T))) << len << " " << factor;
      }
    }
  }
}

TEST(SampleUpDown, EveryElementSize) {
  everyLength<Wyq16s>();
  everyLength<Wyq16sc>();
  everyLength<Wyq32f>();
  everyLength<Wyq32fc>();
  everyLength<Wyq64f>();
  everyLength<Wyq64fc>();
}

// Sources of a megabyte and more, which some builds take through another loop: every kept sample, each
// phase of factor 3.
TEST(SampleUpDown, LongSourcesDownByThree) {
  const int32_t len = (1 << 18) + 7;
  std::vector<Wyq32f> x(len), d(len / 3 + 1);
  for (int32_t i = 0; i < len; ++i) x[i] = static_cast<Wyq32f>(i);
  for (int32_t phase = 0; phase < 3; ++phase) {
    int32_t n = -1, p = phase;
    ASSERT_EQ(wyqsSampleDown_32f(x.data(), len, d.data(), &n, 3, &p), StatusOk);
    ASSERT_EQ(n, (len - phase + 2) / 3);
    for (int32_t k = 0; k < n; ++k) ASSERT_EQ(d[k], static_cast<Wyq32f>(phase + 3 * k)) << phase << " " << k;
  }
}

TEST(SampleUpDown, WorkedValuesAndChecks) {
  const float x[3] = {1, 2, 3};
  float up[9];
  int32_t n = 0, p = 2;
  ASSERT_EQ(wyqsSampleUp_32f(x, 3, up, &n, 3, &p), StatusOk);
  const float want[9] = {0, 0, 1, 0, 0, 2, 0, 0, 3};
  EXPECT_EQ(0, std::memcmp(up, want, sizeof want));
  EXPECT_EQ(n, 9);
  double s[10], d[10];
  for (int i = 0; i < 10; ++i) s[i] = i;
  p = 2;
  ASSERT_EQ(wyqsSampleDown_64f(s, 10, d, &n, 3, &p), StatusOk);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(p, 1);
  EXPECT_EQ(d[0], 2);
  EXPECT_EQ(d[2], 8);
  // A phase beyond the block: nothing written, the phase moves on.
  p = 6;
  ASSERT_EQ(wyqsSampleDown_64f(s, 4, d, &n, 7, &p), StatusOk);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(p, 2);
  // factor 1 copies; down-sampling then sets the phase to 0.
  p = 0;
  ASSERT_EQ(wyqsSampleDown_64f(s, 4, d, &n, 1, &p), StatusOk);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(p, 0);
  int32_t n0 = 77, p0 = 0;
  EXPECT_EQ(wyqsSampleUp_16s(nullptr, 0, nullptr, &n0, 0, &p0), ErrNullPointer);
  Wyq16s a[2] = {1, 2}, b[4];
  EXPECT_EQ(wyqsSampleUp_16s(a, 2, b, nullptr, 2, &p0), ErrNullPointer);
  EXPECT_EQ(wyqsSampleDown_16s(a, 2, b, &n0, 2, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsSampleUp_16s(a, 0, b, &n0, 0, &p0), ErrSize);
  EXPECT_EQ(wyqsSampleDown_16s(a, 2, b, &n0, 0, &p0), ErrSampleFactor);
  p0 = 2;
  EXPECT_EQ(wyqsSampleUp_16s(a, 2, b, &n0, 2, &p0), ErrSamplePhase);
  p0 = -1;
  EXPECT_EQ(wyqsSampleDown_16s(a, 2, b, &n0, 2, &p0), ErrSamplePhase);
  EXPECT_EQ(n0, 77);
  // An output longer than an int32 can count: refused before anything is written (b holds four).
  const std::vector<Wyq16s> longSrc(size_t{1} << 16, 1);
  p0 = 0;
  b[0] = 0x55;
  EXPECT_EQ(wyqsSampleUp_16s(longSrc.data(), 1 << 16, b, &n0, (1 << 15) + 1, &p0), ErrSize);
  EXPECT_EQ(n0, 77);
  EXPECT_EQ(b[0], 0x55);
}

}  // namespace
