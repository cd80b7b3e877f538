// Convolution, biased convolution and normalised autocorrelation through the exports: long-double
// direct sums on both sides of the direct/FFT switches, the blocked direct path, every normalisation,
// the buffer-size rules, the check order (the late normalisation check included) and the cross-build
// check within the AVX2 build's own thresholds, and digests of the FFT paths' outputs.
#include <gtest/gtest.h>

#include <atomic>
#include <cfenv>
#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;

namespace {

template <class T>
std::vector<T> uniform(size_t n, uint64_t seed) {
  std::vector<T> v(n);
  fillUniform(v.data(), n, seed, T(-1), T(1));
  return v;
}

template <class T>
StatusCode convolve(const T* a, int la, const T* b, int lb, T* d, int alg, Wyq8u* buf) {
  if constexpr (sizeof(T) == 4) return wyqsConvolve_32f(a, la, b, lb, d, alg, buf);
  else return wyqsConvolve_64f(a, la, b, lb, d, alg, buf);
}

template <class T>
void convolveCase(int la, int lb, int alg) {
  SCOPED_TRACE(::testing::Message() << la << " * " << lb << " alg " << alg << (sizeof(T) == 4 ? " 32f" : " 64f"));
  const std::vector<T> a = uniform<T>(la, la), b = uniform<T>(lb, 7 * lb + 1);
  const int out = la + lb - 1;
  int32_t size = 0;
  ASSERT_EQ(wyqsConvolveGetBufferSize(la, lb, sizeof(T) == 4 ? Elem32f : Elem64f, alg, &size), StatusOk);
  SentinelBuffer<Wyq8u> buf(size, 5);
  SentinelBuffer<T> d(out, 4);
  ASSERT_EQ(convolve(a.data(), la, b.data(), lb, d.data(), alg, buf.data()), StatusOk);
  EXPECT_TRUE(d.intact() && buf.intact());
  const double tol = (sizeof(T) == 4 ? 2e-6 : 4e-15) * (4 + std::sqrt(double(lb < la ? lb : la))) * 8;
  for (int m = 0; m < out; ++m) {
    long double s = 0;
    for (int i = m - lb + 1 > 0 ? m - lb + 1 : 0; i < la && i <= m; ++i) s += (long double)a[i] * b[m - i];
    ASSERT_NEAR(double(d[m]), double(s), tol) << m;
  }
}

TEST(Convolve, AgainstDirectSums) {
  struct Case {
    int la, lb, alg;
  };
  const Case cases[] = {
      {1, 1, AlgAuto},      {1, 1, AlgFFT},        {3, 5, AlgAuto},      {5, 3, AlgDirect},   {449, 64, AlgAuto},
      {64, 449, AlgAuto},   {448, 64, AlgAuto},    {10000, 63, AlgAuto}, {10000, 63, 0x101},  {300, 100, AlgFFT},
      {299, 100, AlgFFT},   {5000, 200, AlgAuto},  {200, 5000, 0x10002}, {131, 131, AlgFFT},  {1000, 70, 0x10000},
  };
  for (const Case& c : cases) {
    convolveCase<Wyq32f>(c.la, c.lb, c.alg);
    convolveCase<Wyq64f>(c.la, c.lb, c.alg);
  }
}

TEST(Convolve, BufferSizeAndChecks) {
  int32_t size = 7;
  EXPECT_EQ(wyqsConvolveGetBufferSize(10, 10, Elem32f, AlgAuto, &size), StatusOk);
  EXPECT_EQ(size, 64);
  EXPECT_EQ(wyqsConvolveGetBufferSize(10, 10, Elem64f, AlgDirect, &size), StatusOk);
  EXPECT_EQ(size, 64);
  EXPECT_EQ(wyqsConvolveGetBufferSize(449, 64, Elem32fc, AlgAuto, &size), ErrDataType);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(wyqsConvolveGetBufferSize(1, 1, Elem32f, AlgAuto, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsConvolveGetBufferSize(0, 1, Elem32f, 3, &size), ErrSize);
  EXPECT_EQ(wyqsConvolveGetBufferSize(1, 1, 99, 3, &size), ErrAlgorithm);
  // The FFT size: spec, init, work and two arrays, each rounded to 64, and 64 bytes of slack.
  int32_t s, i, w;
  // 449 and 64: overlap-save with N = 4 * 64; 150 and 64: one transform of 2^ceil(log2 213).
  auto r64 = [](int32_t v) { return (v + 63) & ~63; };
  ASSERT_EQ(wyqsFFTGetSize_R_32f(8, FftScaleInv, HintNone, &s, &i, &w), StatusOk);
  ASSERT_EQ(wyqsConvolveGetBufferSize(449, 64, Elem32f, AlgAuto, &size), StatusOk);
  EXPECT_EQ(size, r64(s) + r64(i) + r64(w) + 2 * 256 * 4 + 64);
  ASSERT_EQ(wyqsFFTGetSize_R_64f(8, FftScaleInv, HintNone, &s, &i, &w), StatusOk);
  ASSERT_EQ(wyqsConvolveGetBufferSize(64, 150, Elem64f, AlgFFT, &size), StatusOk);
  EXPECT_EQ(size, r64(s) + r64(i) + r64(w) + 2 * 256 * 8 + 64);

  float a[4] = {1, 2, 3, 4}, d[8];
  Wyq8u buf[64];
  EXPECT_EQ(wyqsConvolve_32f(a, 4, a, 4, d, AlgDirect, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsConvolve_32f(nullptr, 0, a, 4, d, 7, buf), ErrNullPointer);
  EXPECT_EQ(wyqsConvolve_32f(a, 0, a, 4, d, 7, buf), ErrSize);
  EXPECT_EQ(wyqsConvolve_32f(a, 4, a, 4, d, 3, buf), ErrAlgorithm);
  // A transform beyond the FFT's range.
  double x[2] = {1, 2}, y[4];
  std::vector<Wyq8u> big(1 << 12);
  EXPECT_EQ(wyqsConvolveGetBufferSize(1 << 30, 1 << 29, Elem64f, AlgFFT, &size), ErrFftOrder);
  (void)x;
  (void)y;
}

// The window of outputs around the signal's time 0, reading only the len2 samples of the signal.
TEST(ConvBiased, AgainstDefinition) {
  struct Case {
    int len1, len2, dstLen, bias;
  };
  const Case cases[] = {{1, 1, 1, 0},    {4, 45, 41, 4},   {4, 45, 41, 5},   {11, 50, 40, 10}, {16, 56, 40, 16},
                        {31, 70, 40, 30}, {31, 110, 80, 30}, {40, 40, 40, 0}, {40, 40, 40, 3},  {60, 60, 60, 0},
                        {44, 44, 44, 0},  {164, 164, 164, 0}, {5, 10, 12, -3}, {7, 10, 5, 17},  {17, 100, 33, 20},
                        {3, 2, 9, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.len1 << " " << c.len2 << " " << c.dstLen << " bias " << c.bias);
    const std::vector<float> h = uniform<float>(c.len1, 3);
    // The signal against guard pages on both sides: nothing outside it may be read.
    GuardedBuffer<float> after(c.len2, Guard::After), before(c.len2, Guard::Before);
    fillUniform(after.data(), c.len2, 4, -1.0f, 1.0f);
    std::memcpy(before.data(), after.data(), c.len2 * sizeof(float));
    SentinelBuffer<float> d1(c.dstLen, 4), d2(c.dstLen, 8);
    ASSERT_EQ(wyqsConvBiased_32f(h.data(), c.len1, after.data() + c.bias, c.len2, d1.data(), c.dstLen, c.bias), StatusOk);
    ASSERT_EQ(wyqsConvBiased_32f(h.data(), c.len1, before.data() + c.bias, c.len2, d2.data(), c.dstLen, c.bias), StatusOk);
    EXPECT_TRUE(d1.intact() && d2.intact());
    for (int n = 0; n < c.dstLen; ++n) {
      long double s = 0;
      for (int k = 0; k < c.len1; ++k) {
        const int m = n - k + c.bias;  // index into the signal array
        if (m >= 0 && m < c.len2) s += (long double)h[k] * after[m];
      }
      ASSERT_NEAR(d1[n], double(s), 4e-6 * (1 + std::sqrt(double(c.len1)))) << n;
      ASSERT_EQ(d1[n], d2[n]);
    }
  }
  float a[2] = {1, 2}, d[2];
  EXPECT_EQ(wyqsConvBiased_32f(nullptr, 0, a, 2, d, 2, 0), ErrNullPointer);
  EXPECT_EQ(wyqsConvBiased_32f(a, 2, a, 2, nullptr, 2, 0), ErrNullPointer);
  EXPECT_EQ(wyqsConvBiased_32f(a, 2, a, 0, d, 2, 0), ErrSize);
  EXPECT_EQ(wyqsConvBiased_32f(a, 4, a, 45, d, 0, 4), ErrSize);
}

// The direct convolution as the tap-outer loop forms it, to the bit: the longer input (src1 on equal
// lengths) is the signal, every output a sum from +0 over the taps in order.
template <class T>
void tapOuterLoop(const T* a, int la, const T* b, int lb, T* d) {
  const bool swap = lb > la;
  const T* s = swap ? b : a;
  const T* k = swap ? a : b;
  const int len = swap ? lb : la, n = swap ? la : lb;
  for (int m = 0; m < len + n - 1; ++m) d[m] = 0;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < len; ++i) d[i + j] += s[i] * k[j];
}

// The direct path's register blocks (the outputs with every tap inside the signal, and the edge blocks
// before and after them) against the tap-outer loop bit for bit: every length of either input up to three
// groups of four registers and one, longer ones on both sides of the path switches, inputs against a
// guard page on either side. Taps of -0 make every product -0 (the sum from +0 gives +0); an infinite
// tap makes every output it reaches infinite and leaves the others finite, so a lane outside the signal
// must add nothing (infinity times its zero would be a NaN); an infinite sample with a zero tap makes NaN
// outputs from NaN-free inputs. In the directed rounding modes (the last two fixtures) a zero signal
// under taps of both signs tells +0 from -0 terms: toward -inf, +0 + -0 is -0.
template <class T>
void registerConvolveCases() {
  GuardedArena arenaA(8192), arenaB(8192);
  // Short inputs (the tap-outer loop, and the register path's small blocks in the 16-byte builds); then
  // every interior length up to 3 x 32 + 1 past the register path's thresholds, with short kernels and
  // with 256 taps and more.
  std::vector<std::pair<int, int>> shapes;
  for (int la = 1; la <= 3 * 4 * 8 + 1; ++la)
    for (int lb : {1, 2, 3, 5, 8, 9, 16, 17, 31, 33, 37, 64, 97})
      if (lb <= la + 40) shapes.push_back({la, lb});
  for (int la = 256; la <= 256 + 97; ++la)
    for (int lb : {1, 2, 9, 17, 37, 256, 257}) shapes.push_back({la, lb});
  for (auto [la, lb] : {std::pair{600, 100}, {1000, 63}, {256, 300}, {255, 256}}) shapes.push_back({la, lb});
  for (auto [la, lb] : shapes) {
    for (int fixture = 0; fixture < 6; ++fixture) {
      const bool negZero = fixture == 1;
      const int mode = fixture == 4 ? FE_DOWNWARD : fixture == 5 ? FE_UPWARD : FE_TONEAREST;
      std::vector<T> a = uniform<T>(la, 3 * la + lb);
      std::vector<T> b = uniform<T>(lb, 5 * lb + la);
      if (negZero) b.assign(lb, T(-0.0));
      if (fixture == 2) b[lb / 2] = std::numeric_limits<T>::infinity();
      if (fixture == 3) a[la / 2] = std::numeric_limits<T>::infinity(), b[lb - 1] = T(0);
      if (fixture >= 4) (lb > la ? b : a).assign(lb > la ? lb : la, T(0));
      std::vector<T> want(la + lb - 1);
      std::fesetround(mode);
      tapOuterLoop(a.data(), la, b.data(), lb, want.data());
      std::fesetround(FE_TONEAREST);
      for (Guard side : {Guard::After, Guard::Before}) {
        guardNote("convolve %d x %d", la, lb);
        const T* pa = arenaA.place(a, side);
        const T* pb = arenaB.place(b, side == Guard::After ? Guard::Before : Guard::After);
        SentinelBuffer<T> d(la + lb - 1, ((la + lb) * sizeof(T)) % 64);
        Wyq8u buf[64];
        std::fesetround(mode);
        const StatusCode st = convolve(pa, la, pb, lb, d.data(), AlgDirect, buf);
        std::fesetround(FE_TONEAREST);
        ASSERT_EQ(st, StatusOk);
        ASSERT_TRUE(d.intact());
        ASSERT_EQ(0, std::memcmp(d.data(), want.data(), want.size() * sizeof(T)))
            << la << " x " << lb << " fixture " << fixture << (sizeof(T) == 4 ? " 32f" : " 64f");
      }
    }
  }
}

TEST(Convolve, RegisterBlocksEqualTheTapLoop) {
  registerConvolveCases<Wyq32f>();
  registerConvolveCases<Wyq64f>();
}

// The one-sum loop the bounds-tested path defines, to the bit: for each n, k upwards from a sum of +0.
void biasedLoop(const float* h, int len1, const float* sig, int len2, float* d, int dstLen, int bias) {
  for (int n = 0; n < dstLen; ++n) {
    float acc = 0.0f;
    for (int k = 0; k < len1; ++k) {
      const int64_t m = int64_t{bias} + n - k;
      if (m >= 0 && m < len2) acc += h[k] * sig[m];
    }
    d[n] = acc;
  }
}

// The outputs with every term inside the signal run several to a register: they must equal the one-sum
// loop bit for bit at every window length up to three groups of eight registers and one, with the window
// wholly inside the signal and with bounded outputs before and after it, the signal against a guard page
// on either side. Taps of -0 make every product -0: the sum from +0 gives +0, the first product alone -0.
TEST(ConvBiased, RegisterOutputsEqualTheLoop) {
  GuardedArena arena(4096);
  for (int len1 : {1, 3, 5, 17, 64}) {
    for (bool negZero : {false, true}) {
      std::vector<float> h = uniform<float>(len1, len1 + 1);
      if (negZero) h.assign(len1, -0.0f);
      for (int dstLen = 1; dstLen <= 3 * 64 + 1; ++dstLen) {
        const int b0 = len1 - 1;
        // bias and len2: every term inside; three bounded outputs first; two bounded outputs last.
        const std::pair<int, int> shapes[] = {{b0, dstLen + b0}, {b0 - 3, dstLen + b0}, {b0, dstLen + b0 - 2}};
        for (auto [bias, len2] : shapes) {
          if (len2 < 1) continue;
          const std::vector<float> x = uniform<float>(len2, 31 * len2 + bias);
          std::vector<float> want(dstLen);
          biasedLoop(h.data(), len1, x.data(), len2, want.data(), dstLen, bias);
          for (Guard side : {Guard::After, Guard::Before}) {
            guardNote("taps %d dst %d bias %d len2 %d", len1, dstLen, bias, len2);
            const float* sig = arena.place(x, side);
            SentinelBuffer<float> d(dstLen, (dstLen * 4) % 64);
            ASSERT_EQ(wyqsConvBiased_32f(h.data(), len1, sig + bias, len2, d.data(), dstLen, bias), StatusOk);
            ASSERT_TRUE(d.intact());
            ASSERT_EQ(0, std::memcmp(d.data(), want.data(), dstLen * sizeof(float)))
                << len1 << " taps, " << dstLen << " outputs, bias " << bias << ", len2 " << len2;
          }
        }
      }
    }
  }
}

// ---- autocorrelation ----

template <class T>
struct Ac;
#define WYQ_AC(T, f, e)                            \
  template <>                                      \
  struct Ac<T> {                                   \
    static constexpr auto run = f;                 \
    static constexpr ElemType kType = e;           \
  };
WYQ_AC(Wyq32f, wyqsAutoCorrNorm_32f, Elem32f)
WYQ_AC(Wyq64f, wyqsAutoCorrNorm_64f, Elem64f)
WYQ_AC(Wyq32fc, wyqsAutoCorrNorm_32fc, Elem32fc)
WYQ_AC(Wyq64fc, wyqsAutoCorrNorm_64fc, Elem64fc)
#undef WYQ_AC

using LC = std::complex<long double>;
template <class T>
LC toL(const T& v) {
  if constexpr (std::is_same_v<T, Wyq32fc> || std::is_same_v<T, Wyq64fc>) return LC(v.re, v.im);
  else return LC(v, 0);
}
template <class T>
std::vector<T> randomsOf(size_t n, uint64_t seed) {
  if constexpr (std::is_same_v<T, Wyq32fc> || std::is_same_v<T, Wyq64fc>) {
    using R = decltype(T{}.re);
    std::vector<R> r = uniform<R>(2 * n, seed);
    std::vector<T> v(n);
    std::memcpy(v.data(), r.data(), n * sizeof(T));
    return v;
  } else {
    return uniform<T>(n, seed);
  }
}

template <class T>
void autoCase(int srcLen, int dstLen, int alg) {
  SCOPED_TRACE(::testing::Message() << "src " << srcLen << " dst " << dstLen << " alg " << std::hex << alg << " size "
                                    << sizeof(T));
  const std::vector<T> x = randomsOf<T>(srcLen, srcLen + 3);
  int32_t size = 0;
  ASSERT_EQ(wyqsAutoCorrNormGetBufferSize(srcLen, dstLen, Ac<T>::kType, alg, &size), StatusOk);
  SentinelBuffer<Wyq8u> buf(size, 9);
  SentinelBuffer<T> d(dstLen, 8);
  ASSERT_EQ(Ac<T>::run(x.data(), srcLen, d.data(), dstLen, alg, buf.data()), StatusOk);
  EXPECT_TRUE(d.intact() && buf.intact());
  const bool single = sizeof(T) == 4 || std::is_same_v<T, Wyq32fc>;
  // Every lag is bounded by lag 0, the energy of x; sums in the element precision.
  long double energy = 0;
  for (int i = 0; i < srcLen; ++i) energy += std::norm(toL(x[i]));
  const double tol = (single ? 6e-8 : 1.2e-16) * 4 * (2 + std::sqrt(double(srcLen))) * double(1 + energy);
  for (int k = 0; k < dstLen; ++k) {
    LC s = 0;
    for (int i = 0; i + k < srcLen; ++i) s += toL(x[i + k]) * std::conj(toL(x[i]));
    const int norm = (alg >> 8) & 0xFF;
    if (k < srcLen && norm == 1) s /= (long double)srcLen;
    if (k < srcLen && norm == 2) s /= (long double)(srcLen - k);
    const LC g = toL(d[k]);
    ASSERT_NEAR(double(g.real()), double(s.real()), tol) << k;
    ASSERT_NEAR(double(g.imag()), double(s.imag()), tol) << k;
  }
}

template <class T>
void autoCases() {
  for (int alg : {int(AlgAuto), int(AlgDirect), int(AlgFFT), AlgAuto | NormBiased, AlgFFT | NormUnbiased, AlgDirect | NormUnbiased,
                  0x10000}) {
    for (auto [s, d] : {std::pair{1, 4}, {10, 3}, {2, 2}, {5, 5}, {37, 40}, {200, 150}}) autoCase<T>(s, d, alg);
  }
  // Both sides of each build's direct/FFT switch (856 and 1200 real, 152 and 128 complex, 368 64fc).
  for (int n : {127, 128, 152, 153, 367, 368}) autoCase<T>(n, n, AlgAuto);
  if (sizeof(T) == 4 || sizeof(T) == 8) {
    for (int n : {855, 856, 1199, 1200}) autoCase<T>(n, n, AlgAuto);
  }
}

TEST(AutoCorrNorm, AgainstDirectSums) {
  autoCases<Wyq32f>();
  autoCases<Wyq64f>();
  autoCases<Wyq32fc>();
  autoCases<Wyq64fc>();
}

TEST(AutoCorrNorm, WorkedValuesAndChecks) {
  const Wyq32fc x[2] = {{1, 2}, {3, -1}};
  Wyq32fc d[2];
  Wyq8u buf[64];
  ASSERT_EQ(wyqsAutoCorrNorm_32fc(x, 2, d, 2, AlgDirect, buf), StatusOk);
  EXPECT_EQ(d[0].re, 15.0f);
  EXPECT_EQ(d[0].im, 0.0f);
  EXPECT_EQ(d[1].re, 1.0f);
  EXPECT_EQ(d[1].im, -7.0f);
  // A bad normalisation byte: the unnormalised lags are written, then ErrAlgorithm.
  const float r[3] = {1, 2, 3};
  float o[3] = {9, 9, 9};
  EXPECT_EQ(wyqsAutoCorrNorm_32f(r, 3, o, 3, 0x300, buf), ErrAlgorithm);
  EXPECT_EQ(o[0], 14.0f);
  EXPECT_EQ(o[1], 8.0f);
  EXPECT_EQ(o[2], 3.0f);
  int32_t size = 5;
  EXPECT_EQ(wyqsAutoCorrNormGetBufferSize(3, 3, Elem32f, 0x300, &size), ErrAlgorithm);
  EXPECT_EQ(size, 5);
  EXPECT_EQ(wyqsAutoCorrNormGetBufferSize(3, 3, Elem16s, AlgAuto, &size), ErrDataType);
  EXPECT_EQ(size, 0);
  for (ElemType t : {Elem32f, Elem64f, Elem32fc, Elem64fc}) {
    ASSERT_EQ(wyqsAutoCorrNormGetBufferSize(100, 100, t, AlgDirect, &size), StatusOk);
    EXPECT_EQ(size, 64);
  }
  EXPECT_EQ(wyqsAutoCorrNormGetBufferSize(3, 3, Elem32f, AlgAuto, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsAutoCorrNormGetBufferSize(0, 3, Elem32f, AlgAuto, &size), ErrSize);
  EXPECT_EQ(wyqsAutoCorrNorm_32f(r, 3, o, 3, AlgAuto, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsAutoCorrNorm_32f(nullptr, 0, o, 3, 3, buf), ErrNullPointer);
  EXPECT_EQ(wyqsAutoCorrNorm_32f(r, 3, o, 0, 3, buf), ErrSize);
  EXPECT_EQ(wyqsAutoCorrNorm_32f(r, 3, o, 3, 3, buf), ErrAlgorithm);
  // The FFT path at srcLen 856: order 11.
  int32_t s, i, w;
  ASSERT_EQ(wyqsFFTGetSize_R_32f(11, FftScaleInv, HintNone, &s, &i, &w), StatusOk);
  ASSERT_EQ(wyqsAutoCorrNormGetBufferSize(856, 856, Elem32f, AlgFFT, &size), StatusOk);
  auto r64 = [](int32_t v) { return (v + 63) & ~63; };
  EXPECT_EQ(size, r64(s) + r64(i) + r64(w) + 2048 * 4 + 64);
}

// ---- cross-correlation ----

template <class T>
struct Xc;
#define WYQ_XC(T, f, e)                  \
  template <>                            \
  struct Xc<T> {                         \
    static constexpr auto run = f;       \
    static constexpr ElemType kType = e; \
  };
WYQ_XC(Wyq32f, wyqsCrossCorrNorm_32f, Elem32f)
WYQ_XC(Wyq64f, wyqsCrossCorrNorm_64f, Elem64f)
WYQ_XC(Wyq32fc, wyqsCrossCorrNorm_32fc, Elem32fc)
WYQ_XC(Wyq64fc, wyqsCrossCorrNorm_64fc, Elem64fc)
#undef WYQ_XC

template <class T>
void crossCase(int len1, int len2, int dstLen, int lowLag, int alg) {
  SCOPED_TRACE(::testing::Message() << len1 << " x " << len2 << " dst " << dstLen << " low " << lowLag << " alg "
                                    << std::hex << alg << " size " << sizeof(T));
  const std::vector<T> a = randomsOf<T>(len1, len1 + 11), b = randomsOf<T>(len2, len2 + 13);
  int32_t size = -1;
  ASSERT_EQ(wyqsCrossCorrNormGetBufferSize(len1, len2, dstLen, lowLag, Xc<T>::kType, alg, &size), StatusOk);
  SentinelBuffer<Wyq8u> buf(size > 0 ? size : 1, 7);
  SentinelBuffer<T> d(dstLen, 8);
  ASSERT_EQ(Xc<T>::run(a.data(), len1, b.data(), len2, d.data(), dstLen, lowLag, alg, size > 0 ? buf.data() : nullptr),
            StatusOk);
  EXPECT_TRUE(d.intact() && buf.intact());
  const bool single = sizeof(T) == 4 || std::is_same_v<T, Wyq32fc>;
  const int S = std::min(len1, len2), Lg = std::max(len1, len2), F = len1 + len2 - 1;
  const double tol = (single ? 6e-8 : 1.2e-16) * 8 * (2 + std::sqrt(double(S))) * (1 + std::sqrt(double(S)));
  for (int i = 0; i < dstLen; ++i) {
    const int k = lowLag + i;
    LC s = 0;
    for (int n = 0; n < len1; ++n)
      if (n + k >= 0 && n + k < len2) s += std::conj(toL(a[n])) * toL(b[n + k]);
    const int J = k + len1 - 1;
    if (J >= 0 && J < F) {
      if (((alg >> 8) & 0xFF) == 1) s /= (long double)S;
      if (((alg >> 8) & 0xFF) == 2) s /= (long double)std::min({J + 1, S, F - J});
    }
    const LC g = toL(d[i]);
    ASSERT_NEAR(double(g.real()), double(s.real()), tol) << i;
    ASSERT_NEAR(double(g.imag()), double(s.imag()), tol) << i;
  }
  (void)Lg;
}

template <class T>
void crossCases() {
  struct Case {
    int len1, len2, dstLen, lowLag;
  };
  const Case cases[] = {{1, 1, 1, 0},        {5, 9, 13, -4},   {9, 5, 13, -8},     {7, 7, 30, -15},  {20, 70, 40, -25},
                        {70, 20, 40, -30},   {10, 10, 5, -30}, {10, 10, 5, 12},    {33, 200, 260, -40},
                        {200, 33, 260, -220}, {100, 400, 50, 120}, {400, 100, 50, -300}, {3, 2, 9, -5}};
  for (const Case& c : cases)
    for (int alg : {int(AlgDirect), int(AlgFFT), AlgFFT | NormUnbiased, AlgDirect | NormBiased, AlgAuto | NormUnbiased})
      crossCase<T>(c.len1, c.len2, c.dstLen, c.lowLag, alg);
  // The automatic switch: q = m S / Lg above the type's threshold (383 32f, 255 32fc, 511 64f and 64fc).
  const int t = std::is_same_v<T, Wyq32f> ? 383 : std::is_same_v<T, Wyq32fc> ? 255 : 511;
  crossCase<T>(t + 1, t + 1, t, 0, AlgAuto);
  crossCase<T>(t + 1, t + 1, t + 1, 0, AlgAuto);
}

TEST(CrossCorrNorm, AgainstDirectSums) {
  crossCases<Wyq32f>();
  crossCases<Wyq64f>();
  crossCases<Wyq32fc>();
  crossCases<Wyq64fc>();
}

// The unnormalised direct lag as its loop forms it, to the bit: n upwards from a sum of +0; for complex
// data each step adds (ar br + ai bi) and (ar bi - ai br), every product rounded on its own.
template <class T>
void macConj(T& acc, const T& x, const T& y) {
  if constexpr (std::is_floating_point_v<T>) {
    acc += x * y;
  } else {
    volatile auto rr = x.re * y.re, ii = x.im * y.im, ri = x.re * y.im, ir = x.im * y.re;
    acc.re += rr + ii;
    acc.im += ri - ir;
  }
}
template <class T>
void crossLoop(const T* a, int len1, const T* b, int len2, T* d, int dstLen, int lowLag) {
  for (int i = 0; i < dstLen; ++i) {
    const int k = lowLag + i;
    T acc{};
    for (int n = 0; n < len1; ++n)
      if (n + k >= 0 && n + k < len2) macConj(acc, a[n], b[n + k]);
    d[i] = acc;
  }
}

// Lags run several to a register, those with every product inside both sequences and those across an
// end of either: every lag count up to three groups of eight registers and one, windows starting before
// any overlap, at the first lag with overlap, before, at and inside the band of full lags and ending past
// it, b shorter than a, both sequences against a guard page on either side, bit for bit against the loop. A short sequence of
// -0 makes every real product -0 (the sum from +0 gives +0; for complex data, where the parts of b have
// either sign, the products' signs vary, and a sum started from the first step keeps a -0 part).
template <class T>
void crossRegisterLags() {
  GuardedArena arenaA(4096), arenaB(4096);
  for (int len1 : {1, 4, 13, 40}) {
    // Fixture 1: a all -0; fixture 2: one infinite element of a, whose products must reach only the lags
    // that take it (a lane outside b that multiplied it would turn +0 into NaN).
    for (int fixture : {0, 1, 2}) {
      std::vector<T> a = randomsOf<T>(len1, len1 + 5);
      if constexpr (std::is_floating_point_v<T>) {
        if (fixture == 1) a.assign(len1, T(-0.0));
        if (fixture == 2) a[len1 / 2] = std::numeric_limits<T>::infinity();
      } else if (fixture == 1) {
        a.assign(len1, T{-0.0f, -0.0f});
      } else if (fixture == 2) {
        a[len1 / 2].re = std::numeric_limits<decltype(a[0].re)>::infinity();
      }
      for (int lags = 1; lags <= 3 * 64 + 1; lags += lags < 80 ? 1 : 5) {
        // Windows from lags without overlap, from the first lag with overlap, and around the band's start.
        for (int lowLag : {-len1 - 5, 1 - len1, -3, 0, 2}) {
          // The band ends at len2 - len1: inside the window, or just past its last lag; or there is no band
          // (b shorter than a).
          for (int len2 : {len1 + lowLag + lags - 3, len1 + lowLag + lags + 1, len1 / 2}) {
            if (len2 < 1) continue;
            const std::vector<T> b = randomsOf<T>(len2, 7 * len2 + lags);
            std::vector<T> want(lags);
            crossLoop(a.data(), len1, b.data(), len2, want.data(), lags, lowLag);
            for (Guard side : {Guard::After, Guard::Before}) {
              guardNote("len1 %d len2 %d lags %d low %d", len1, len2, lags, lowLag);
              const T* pa = arenaA.place(a, side);
              const T* pb = arenaB.place(b, side == Guard::After ? Guard::Before : Guard::After);
              SentinelBuffer<T> d(lags, (lags * sizeof(T)) % 64);
              ASSERT_EQ(Xc<T>::run(pa, len1, pb, len2, d.data(), lags, lowLag, AlgDirect, nullptr), StatusOk);
              ASSERT_TRUE(d.intact());
              ASSERT_EQ(0, std::memcmp(d.data(), want.data(), lags * sizeof(T)))
                  << len1 << " x " << len2 << ", " << lags << " lags from " << lowLag << ", " << sizeof(T) << "-byte elements";
            }
          }
        }
      }
    }
  }
}

TEST(CrossCorrNorm, RegisterLagsEqualTheLoop) {
  crossRegisterLags<Wyq32f>();
  crossRegisterLags<Wyq64f>();
  crossRegisterLags<Wyq32fc>();
  crossRegisterLags<Wyq64fc>();
}

// The complex autocorrelation's direct lags are its cross-correlation with itself from lag 0, to the
// bit: lengths from 3 (below, long-double sums) to past three registers of lags, every lag count, the
// sequence against a guard page on either side, with an infinite element and with -0 parts.
template <class T>
void autoRegisterLags() {
  GuardedArena arena(4096);
  for (int n = 3; n <= 3 * 8 + 2; ++n) {
    for (int fixture : {0, 1, 2}) {
      std::vector<T> x = randomsOf<T>(n, n + 17);
      if (fixture == 1) x.assign(n, T{-0.0f, -0.0f});
      if (fixture == 2) x[n / 3].im = std::numeric_limits<decltype(x[0].im)>::infinity();
      for (int lags = 3; lags <= n; ++lags) {
        std::vector<T> want(lags);
        crossLoop(x.data(), n, x.data(), n, want.data(), lags, 0);
        for (Guard side : {Guard::After, Guard::Before}) {
          guardNote("n %d lags %d", n, lags);
          const T* px = arena.place(x, side);
          SentinelBuffer<T> d(lags, (lags * sizeof(T)) % 64);
          Wyq8u unused[64];
          ASSERT_EQ(Ac<T>::run(px, n, d.data(), lags, AlgDirect, unused), StatusOk);
          ASSERT_TRUE(d.intact());
          ASSERT_EQ(0, std::memcmp(d.data(), want.data(), lags * sizeof(T))) << n << " samples, " << lags << " lags";
        }
      }
    }
  }
}

TEST(AutoCorrNorm, ComplexRegisterLagsEqualTheLoop) {
  autoRegisterLags<Wyq32fc>();
  autoRegisterLags<Wyq64fc>();
}

// The double autocorrelation's direct lags are, to the bit, each lag's dot product in eight partial sums:
// product i of lag k, x[i + k] x[i], added to sum i mod 8 from +0 in increasing i, the sums combined as
// ((s0 + s4) + (s2 + s6)) + ((s1 + s5) + (s3 + s7)). Lengths from 7 (below, long-double sums) past four
// blocks of eight, every lag count from 4, a long source, the sequence flush against a guard page on
// either side and at every offset within a register, with an infinite element and with -0 values.
TEST(AutoCorrNorm, RealDoubleLagsAreEightSums) {
  GuardedArena arena(1 << 16);
  const auto eightSums = [](const double* x, int n, int k) {
    double s[8] = {};
    for (int i = 0; i + k < n; ++i) {
      volatile double p = x[i + k] * x[i];  // rounded on its own, as the definition adds it
      s[i % 8] += p;
    }
    return ((s[0] + s[4]) + (s[2] + s[6])) + ((s[1] + s[5]) + (s[3] + s[7]));
  };
  struct Shape {
    int n, lags;
  };
  std::vector<Shape> shapes;
  for (int n = 7; n <= 4 * 8 + 5; ++n)
    for (int lags = 4; lags <= n; ++lags) shapes.push_back({n, lags});
  shapes.push_back({300, 256});
  shapes.push_back({1000, 997});
  for (const Shape& sh : shapes) {
    for (int fixture : {0, 1, 2}) {
      std::vector<double> x = randomsOf<double>(sh.n, sh.n + 29);
      if (fixture == 1) x.assign(sh.n, -0.0);
      if (fixture == 2) x[sh.n / 3] = -std::numeric_limits<double>::infinity();
      std::vector<double> want(sh.lags);
      for (int k = 0; k < sh.lags; ++k) want[k] = eightSums(x.data(), sh.n, k);
      for (int off = 0; off < 4; ++off) {
        for (Guard side : {Guard::After, Guard::Before}) {
          guardNote("n %d lags %d offset %d", sh.n, sh.lags, off);
          // off elements between the sequence and the guard: other alignments (off = 0: flush).
          std::vector<double> padded(off, 1.0);
          padded.insert(side == Guard::After ? padded.begin() : padded.end(), x.begin(), x.end());
          const double* px = arena.place(padded, side) + (side == Guard::After ? 0 : off);
          SentinelBuffer<double> d(sh.lags, (sh.lags * 8 + off * 8) % 64);
          Wyq8u unused[64];
          ASSERT_EQ(wyqsAutoCorrNorm_64f(px, sh.n, d.data(), sh.lags, AlgDirect, unused), StatusOk);
          ASSERT_TRUE(d.intact());
          ASSERT_EQ(0, std::memcmp(d.data(), want.data(), sh.lags * sizeof(double)))
              << sh.n << " samples, " << sh.lags << " lags, fixture " << fixture << ", offset " << off;
        }
      }
    }
  }
}

TEST(CrossCorrNorm, SizesAndChecks) {
  int32_t size = 5;
  // The threshold boundary: 384 lags of 384-sample sequences take the FFT in 32f, 383 the direct path.
  ASSERT_EQ(wyqsCrossCorrNormGetBufferSize(384, 384, 383, 0, Elem32f, AlgAuto, &size), StatusOk);
  EXPECT_EQ(size, 0);
  ASSERT_EQ(wyqsCrossCorrNormGetBufferSize(384, 384, 384, 0, Elem32f, AlgAuto, &size), StatusOk);
  int32_t s, i, w;
  ASSERT_EQ(wyqsFFTGetSize_R_32f(10, FftScaleInv, HintNone, &s, &i, &w), StatusOk);
  auto r64 = [](int32_t v) { return (v + 63) & ~63; };
  EXPECT_EQ(size, r64(s) + r64(i) + r64(w) + 2 * 1024 * 4 + 64);
  size = 5;
  EXPECT_EQ(wyqsCrossCorrNormGetBufferSize(4, 4, 4, 0, Elem32f, 0x300, &size), ErrAlgorithm);
  EXPECT_EQ(size, 5);
  EXPECT_EQ(wyqsCrossCorrNormGetBufferSize(4, 4, 4, 0, 11, AlgFFT, &size), ErrDataType);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(wyqsCrossCorrNormGetBufferSize(4, 4, 0, 0, Elem32f, AlgFFT, &size), ErrSize);
  EXPECT_EQ(wyqsCrossCorrNormGetBufferSize(4, 4, 4, 0, Elem32f, AlgFFT, nullptr), ErrNullPointer);

  const float a[3] = {1, 2, 3}, b[2] = {1, -1};
  float d[6] = {9, 9, 9, 9, 9, 9};
  EXPECT_EQ(wyqsCrossCorrNorm_32f(nullptr, 3, b, 2, d, 4, -2, AlgDirect, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsCrossCorrNorm_32f(a, 3, b, 0, d, 4, -2, 3, nullptr), ErrSize);
  EXPECT_EQ(wyqsCrossCorrNorm_32f(a, 3, b, 2, d, 4, -2, 3, nullptr), ErrAlgorithm);
  // 0x300: the unnormalised correlation, then ErrAlgorithm; r(-2) = 3, r(-1) = 2 - 3, r(0) = 1 - 2, r(1) = -1.
  EXPECT_EQ(wyqsCrossCorrNorm_32f(a, 3, b, 2, d, 6, -3, 0x300, nullptr), ErrAlgorithm);
  const float want[6] = {0, 3, -1, -1, -1, 0};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(d[k], want[k]) << k;
  // No lag with overlap: zeros and StatusOk whatever byte 1 and the buffer.
  float z[3] = {7, 7, 7};
  EXPECT_EQ(wyqsCrossCorrNorm_32f(a, 3, b, 2, z, 3, 5, AlgFFT | 0x300, nullptr), StatusOk);
  EXPECT_EQ(z[0] + z[1] + z[2], 0.0f);
  // The FFT path needs its buffer once a lag has overlap.
  EXPECT_EQ(wyqsCrossCorrNorm_32f(a, 3, b, 2, d, 4, -2, AlgFFT, nullptr), ErrNullPointer);
}

// The direct auto- and cross-correlation of complex data (all 2n - 1 lags) in every build.
template <class Auto, class Cross, class C>
void complexLagsAgree(const char* autoName, const char* crossName, const C* a, const C* b, int n, Wyq8u* buf) {
  const int m = 2 * n - 1;
  EXPECT_TRUE(buildsAgree("wyqsignal", autoName, n,
                          [&](Auto f, C* out) { return f(a, n, out, n, AlgDirect, buf); }));
  EXPECT_TRUE(buildsAgree("wyqsignal", crossName, m,
                          [&](Cross f, C* out) { return f(a, n, b, n, out, m, 1 - n, AlgDirect, buf); }));
}

// The FFT path of the real forms gives the same bits in every build; the automatic choice differs only
// where the AVX2 thresholds lie.
TEST(AutoCorrNorm, BuildsAgree) {
  const int n = 700;
  const std::vector<float> x = uniform<float>(n, 5);
  std::vector<Wyq8u> buf;
  int32_t size = 0;
  ASSERT_EQ(wyqsAutoCorrNormGetBufferSize(n, n, Elem32f, AlgFFT, &size), StatusOk);
  buf.assign(size, 0);
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsAutoCorrNorm_32f", n,
                          [&](decltype(&wyqsAutoCorrNorm_32f) f, Wyq32f* out) {
                            return f(x.data(), n, out, n, AlgFFT | NormBiased, buf.data());
                          }));
  // The direct lags' partial sums follow the index only: the same bits at every vector width.
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsAutoCorrNorm_32f", n,
                          [&](decltype(&wyqsAutoCorrNorm_32f) f, Wyq32f* out) {
                            return f(x.data(), n, out, n, AlgDirect, buf.data());
                          }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsAutoCorrNorm_64f", n,
                          [&](decltype(&wyqsAutoCorrNorm_64f) f, Wyq64f* out) {
                            std::vector<double> a(x.begin(), x.end());
                            return f(a.data(), n, out, n, AlgDirect, buf.data());
                          }));
  // Complex direct lags: each of a term's four products rounded on its own in every build.
  const int nc = 300;
  const std::vector<double> za = uniform<double>(2 * nc, 8), zb = uniform<double>(2 * nc, 9);
  const std::vector<float> fa(za.begin(), za.end()), fb(zb.begin(), zb.end());
  complexLagsAgree<decltype(&wyqsAutoCorrNorm_64fc), decltype(&wyqsCrossCorrNorm_64fc)>(
      "wyqsAutoCorrNorm_64fc", "wyqsCrossCorrNorm_64fc", reinterpret_cast<const Wyq64fc*>(za.data()),
      reinterpret_cast<const Wyq64fc*>(zb.data()), nc, buf.data());
  complexLagsAgree<decltype(&wyqsAutoCorrNorm_32fc), decltype(&wyqsCrossCorrNorm_32fc)>(
      "wyqsAutoCorrNorm_32fc", "wyqsCrossCorrNorm_32fc", reinterpret_cast<const Wyq32fc*>(fa.data()),
      reinterpret_cast<const Wyq32fc*>(fb.data()), nc, buf.data());
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsConvolve_64f", 2 * n - 1,
                          [&](decltype(&wyqsConvolve_64f) f, Wyq64f* out) {
                            std::vector<double> a(x.begin(), x.end());
                            std::vector<Wyq8u> b(1 << 16);
                            return f(a.data(), n, a.data(), n, out, AlgDirect, b.data());
                          }));
}


// The complex FFT path forms the spectrum's products with itself in one pass: the same bits as the
// exported steps it stands for (forward transform, conjugate, multiply by the spectrum, inverse), at
// transform lengths 2 .. 1024 (register tails) and with zeros of both signs, infinities and NaNs with
// payloads in the data, so that the spectrum holds them too.
template <class C, class R, class Spec>
void complexFftLagsAreTheExportedSteps(
    StatusCode (*autoCorr)(const C*, int32_t, C*, int32_t, AlgType, Wyq8u*),
    StatusCode (*getSize)(int32_t, FftFlag, AlgHint, int32_t*, int32_t*, int32_t*),
    StatusCode (*init)(Spec**, int32_t, FftFlag, AlgHint, Wyq8u*, Wyq8u*),
    StatusCode (*fwd)(C*, const Spec*, Wyq8u*), StatusCode (*inv)(C*, const Spec*, Wyq8u*),
    StatusCode (*conj)(const C*, C*, int32_t), StatusCode (*mul)(const C*, const C*, C*, int32_t)) {
  const R inf = std::numeric_limits<R>::infinity();
  R nanP;
  const uint64_t payload = sizeof(R) == 4 ? 0x7fc01234u : 0x7ff8000000012345ull;
  std::memcpy(&nanP, &payload, sizeof(R));
  for (int n : {1, 2, 3, 5, 8, 13, 64, 100, 129, 300, 512}) {
    for (int special = 0; special < 4; ++special) {
      SCOPED_TRACE(::testing::Message() << "length " << n << " fixture " << special);
      std::vector<R> parts = uniform<R>(2 * n, 31 * n + special);
      if (special == 1) parts[0] = inf, parts[2 * (n / 2) + 1] = -R(0);
      if (special == 2) parts[2 * (n - 1)] = nanP;
      if (special == 3)
        for (int i = 0; i < 2 * n; ++i) parts[i] = i % 3 ? R(0) : -R(0);
      const C* x = reinterpret_cast<const C*>(parts.data());
      int32_t size = 0;
      ASSERT_EQ(wyqsAutoCorrNormGetBufferSize(n, n, sizeof(R) == 4 ? Elem32fc : Elem64fc, AlgFFT, &size), StatusOk);
      SentinelBuffer<Wyq8u> buf(size, 3);
      SentinelBuffer<C> got(n, 8);
      ASSERT_EQ(autoCorr(x, n, got.data(), n, AlgFFT, buf.data()), StatusOk);
      EXPECT_TRUE(got.intact() && buf.intact());
      int order = 0;
      while ((1 << order) < 2 * n) ++order;
      const int N = 1 << order;
      int32_t sSize = 0, iSize = 0, wSize = 0;
      ASSERT_EQ(getSize(order, FftScaleInv, HintNone, &sSize, &iSize, &wSize), StatusOk);
      std::vector<Wyq8u> specMem(sSize), initBuf(iSize + 64), work(wSize + 64);
      Spec* spec = nullptr;
      ASSERT_EQ(init(&spec, order, FftScaleInv, HintNone, specMem.data(), initBuf.data()), StatusOk);
      std::vector<C> a(N), b(N);
      std::memcpy(a.data(), x, n * sizeof(C));
      ASSERT_EQ(fwd(a.data(), spec, work.data()), StatusOk);
      ASSERT_EQ(conj(a.data(), b.data(), N), StatusOk);
      ASSERT_EQ(mul(b.data(), a.data(), a.data(), N), StatusOk);
      ASSERT_EQ(inv(a.data(), spec, work.data()), StatusOk);
      EXPECT_EQ(std::memcmp(got.data(), a.data(), n * sizeof(C)), 0);
    }
  }
}

TEST(AutoCorrNorm, ComplexFftLagsAreTheExportedSteps) {
  complexFftLagsAreTheExportedSteps<Wyq32fc, float>(wyqsAutoCorrNorm_32fc, wyqsFFTGetSize_C_32fc, wyqsFFTInit_C_32fc,
                                                    wyqsFFTFwd_CToC_32fc_I, wyqsFFTInv_CToC_32fc_I, wyqsConj_32fc,
                                                    wyqsMul_32fc);
  complexFftLagsAreTheExportedSteps<Wyq64fc, double>(wyqsAutoCorrNorm_64fc, wyqsFFTGetSize_C_64fc, wyqsFFTInit_C_64fc,
                                                     wyqsFFTFwd_CToC_64fc_I, wyqsFFTInv_CToC_64fc_I, wyqsConj_64fc,
                                                     wyqsMul_64fc);
}

// The FFT paths share each transform length's tables between calls and threads: threads that start
// together on the same lengths (each with its own buffers) get the bits one thread gets afterwards.
TEST(Convolve, ThreadsOnOneLengthAgreeWithOneThread) {
  constexpr int kThreads = 4;
  struct Job {
    int kind;  // 0 convolution, 1 autocorrelation, 2 cross-correlation
    ElemType type;
    int n;
  };
  const Job jobs[] = {{0, Elem32f, 5000}, {0, Elem64f, 5000},  {1, Elem32f, 6000},  {1, Elem64f, 6000},
                      {1, Elem32fc, 3000}, {1, Elem64fc, 3000}, {2, Elem32f, 7000}, {2, Elem64f, 7000},
                      {2, Elem32fc, 2500}, {2, Elem64fc, 2500}};
  const std::vector<double> src = uniform<double>(2 * 7000, 77);
  const std::vector<float> srcF(src.begin(), src.end());
  // One job's output bytes, all on the FFT path.
  const auto run = [&](const Job& j) {
    const int n = j.n, out = j.kind == 1 ? n : 2 * n - 1;
    const bool f = j.type == Elem32f || j.type == Elem32fc;
    const size_t es = j.type == Elem32f ? 4 : j.type == Elem64fc ? 16 : 8;
    int32_t size = 0;
    if (j.kind == 0) wyqsConvolveGetBufferSize(n, n, j.type, AlgFFT, &size);
    if (j.kind == 1) wyqsAutoCorrNormGetBufferSize(n, n, j.type, AlgFFT, &size);
    if (j.kind == 2) wyqsCrossCorrNormGetBufferSize(n, n, out, 1 - n, j.type, AlgFFT, &size);
    std::vector<Wyq8u> buf(size), d(out * es);
    const void* a = f ? static_cast<const void*>(srcF.data()) : src.data();
    const void* b = f ? static_cast<const void*>(srcF.data() + n) : src.data() + n;
    StatusCode st = ErrDataType;
    switch (j.kind * 4 + (j.type == Elem32f ? 0 : j.type == Elem64f ? 1 : j.type == Elem32fc ? 2 : 3)) {
#define WYQ_JOB(c, call) \
  case c: st = call; break;
      WYQ_JOB(0, wyqsConvolve_32f((const Wyq32f*)a, n, (const Wyq32f*)b, n, (Wyq32f*)d.data(), AlgFFT, buf.data()))
      WYQ_JOB(1, wyqsConvolve_64f((const Wyq64f*)a, n, (const Wyq64f*)b, n, (Wyq64f*)d.data(), AlgFFT, buf.data()))
      WYQ_JOB(4, wyqsAutoCorrNorm_32f((const Wyq32f*)a, n, (Wyq32f*)d.data(), n, AlgFFT, buf.data()))
      WYQ_JOB(5, wyqsAutoCorrNorm_64f((const Wyq64f*)a, n, (Wyq64f*)d.data(), n, AlgFFT, buf.data()))
      WYQ_JOB(6, wyqsAutoCorrNorm_32fc((const Wyq32fc*)a, n, (Wyq32fc*)d.data(), n, AlgFFT, buf.data()))
      WYQ_JOB(7, wyqsAutoCorrNorm_64fc((const Wyq64fc*)a, n, (Wyq64fc*)d.data(), n, AlgFFT, buf.data()))
      WYQ_JOB(8, wyqsCrossCorrNorm_32f((const Wyq32f*)a, n, (const Wyq32f*)b, n, (Wyq32f*)d.data(), out, 1 - n,
                                       AlgFFT, buf.data()))
      WYQ_JOB(9, wyqsCrossCorrNorm_64f((const Wyq64f*)a, n, (const Wyq64f*)b, n, (Wyq64f*)d.data(), out, 1 - n,
                                       AlgFFT, buf.data()))
      WYQ_JOB(10, wyqsCrossCorrNorm_32fc((const Wyq32fc*)a, n, (const Wyq32fc*)b, n, (Wyq32fc*)d.data(), out,
                                         1 - n, AlgFFT, buf.data()))
      WYQ_JOB(11, wyqsCrossCorrNorm_64fc((const Wyq64fc*)a, n, (const Wyq64fc*)b, n, (Wyq64fc*)d.data(), out,
                                         1 - n, AlgFFT, buf.data()))
#undef WYQ_JOB
      default: break;
    }
    EXPECT_EQ(st, StatusOk);
    return d;
  };
  std::vector<std::vector<Wyq8u>> got[kThreads];
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      ready.fetch_add(1);
      while (ready.load() < kThreads) {
      }
      for (const Job& j : jobs) got[t].push_back(run(j));
    });
  for (std::thread& t : threads) t.join();
  for (size_t i = 0; i < std::size(jobs); ++i) {
    const std::vector<Wyq8u> want = run(jobs[i]);
    for (int t = 0; t < kThreads; ++t)
      EXPECT_TRUE(got[t][i] == want) << "job " << i << " thread " << t;
  }
}

// The FFT paths' outputs as digests, the same in every build of both word sizes: the whole transform
// (300², 4096², 65536²), overlap-save blocks (1000 * 64, 20000 * 1000) and autocorrelation lags. The
// inputs are multiples of 1/1024 in [-1000/1024, 1000/1024] given by an index formula, so the fixture
// needs no generator; the digests were taken from the library before its FFT tables were rebuilt faster.
template <class T>
std::vector<T> indexed(int n, uint32_t seed) {
  std::vector<T> v(n);
  for (int i = 0; i < n; ++i)
    v[i] = T(int((uint32_t(i) * 2654435761u + seed * 40503u) % 2001u) - 1000) / T(1024);
  return v;
}
template <class T>
uint64_t digestOf(const std::vector<T>& v) {
  uint64_t d = 0xcbf29ce484222325ull;
  const auto* b = reinterpret_cast<const unsigned char*>(v.data());
  for (size_t k = 0; k < v.size() * sizeof(T); ++k) d = (d ^ b[k]) * 0x100000001b3ull;
  return d;
}

TEST(Convolve, FftPathDigests) {
  struct Row {
    bool autocorr;
    int a, b;  // lengths (autocorrelation: source and lags)
    uint64_t f32, f64;
  };
  const Row rows[] = {
      {false, 300, 300, 0x7c11597a28f023efull, 0xe97994fdbac2089eull},
      {false, 1000, 64, 0x21c30e05b4803f28ull, 0x3a8959c7169063a2ull},
      {false, 4096, 4096, 0x7f63591c83227b55ull, 0x821dbb002f811f3dull},
      {false, 20000, 1000, 0xcb9f421b642a7765ull, 0xedb4d0fe20886485ull},
      {false, 65536, 65536, 0x09f4fd041296e86dull, 0x08b68841b2dce686ull},
      {true, 4096, 4096, 0x2233d744da4e3d1full, 0x427f17145c0fe254ull},
      {true, 5000, 2000, 0x8420d47851d688c8ull, 0x75ad20732339c47full},
      {true, 65536, 4096, 0x362e73c0b744f5b1ull, 0x600d4962efa2e63aull},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << (r.autocorr ? "autocorrelation " : "convolution ") << r.a << ", " << r.b);
    int32_t size = 0;
    if (!r.autocorr) {
      const int out = r.a + r.b - 1;
      ASSERT_EQ(wyqsConvolveGetBufferSize(r.a, r.b, Elem32f, AlgAuto, &size), StatusOk);
      std::vector<Wyq8u> buf(size);
      std::vector<float> d(out);
      ASSERT_EQ(wyqsConvolve_32f(indexed<float>(r.a, 1).data(), r.a, indexed<float>(r.b, 2).data(), r.b, d.data(),
                                 AlgAuto, buf.data()), StatusOk);
      EXPECT_EQ(digestOf(d), r.f32);
      ASSERT_EQ(wyqsConvolveGetBufferSize(r.a, r.b, Elem64f, AlgAuto, &size), StatusOk);
      buf.assign(size, 0);
      std::vector<double> e(out);
      ASSERT_EQ(wyqsConvolve_64f(indexed<double>(r.a, 1).data(), r.a, indexed<double>(r.b, 2).data(), r.b, e.data(),
                                 AlgAuto, buf.data()), StatusOk);
      EXPECT_EQ(digestOf(e), r.f64);
    } else {
      ASSERT_EQ(wyqsAutoCorrNormGetBufferSize(r.a, r.b, Elem32f, AlgFFT, &size), StatusOk);
      std::vector<Wyq8u> buf(size);
      std::vector<float> d(r.b);
      ASSERT_EQ(wyqsAutoCorrNorm_32f(indexed<float>(r.a, 3).data(), r.a, d.data(), r.b, AlgFFT, buf.data()), StatusOk);
      EXPECT_EQ(digestOf(d), r.f32);
      ASSERT_EQ(wyqsAutoCorrNormGetBufferSize(r.a, r.b, Elem64f, AlgFFT, &size), StatusOk);
      buf.assign(size, 0);
      std::vector<double> e(r.b);
      ASSERT_EQ(wyqsAutoCorrNorm_64f(indexed<double>(r.a, 3).data(), r.a, e.data(), r.b, AlgFFT, buf.data()), StatusOk);
      EXPECT_EQ(digestOf(e), r.f64);
    }
  }
}

}  // namespace
