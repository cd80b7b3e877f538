// Deconvolution by FFT: a one-tap kernel divides, a kernel of taps at most the threshold hands back the
// extended image, well-conditioned kernels against an inverse filter computed in double by a direct DFT,
// the regularised inverse read from the state, the check order, the state sizes of each word size and
// their overflow, three equal channels against one, three different channels against three one-channel
// calls at every order from 3 to 7, state blocks of exactly the reported size at every
// offset, guarded sources and sentinel destinations, and agreement of the builds.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "border_ref.h"
#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;

namespace {

// The documented header words.
struct FftHeader {
  int32_t fftSide, kernelSize;
  float threshold;
  float* pKernelCopy;
  Wyq8u* pFftBuffer;
  void* pFftSpec;
  Wyq32fc* pWork;
  Wyq32fc* pSpectrum;
  Wyq32fc* pInvKernel;
};

constexpr int32_t kHeaderConst = sizeof(void*) == 4 ? 112 : 128;

struct State {
  std::vector<uint8_t> mem;
  DeconvFFTState* s = nullptr;
  StatusCode init(int nc, const std::vector<float>& K, int k, int order, float t, size_t offset = 0) {
    int32_t size = 0;
    const StatusCode q = wyqiDeconvFFTGetSize_32f(nc, k, order, &size);
    if (q != StatusOk) return q;
    mem.assign(size + offset, 0xAB);
    s = reinterpret_cast<DeconvFFTState*>(mem.data() + offset);
    return nc == 1 ? wyqiDeconvFFTInit_32f_C1R(s, K.data(), k, order, t) : wyqiDeconvFFTInit_32f_C3R(s, K.data(), k, order, t);
  }
  const FftHeader* header() const { return reinterpret_cast<const FftHeader*>(s); }
};

std::vector<float> run1(State& st, const std::vector<float>& src, int w, int h) {
  std::vector<float> dst(static_cast<size_t>(w) * h, -9.0f);
  EXPECT_EQ(wyqiDeconvFFT_32f_C1R(src.data(), 4 * w, dst.data(), 4 * w, Size2D{w, h}, st.s), StatusOk);
  return dst;
}

// The inverse filter in double: E on the N x N grid, divided by the kernel's spectrum, read at (0, 0).
std::vector<double> inverseFilter(const std::vector<float>& E, int EW, int EH, const std::vector<float>& K, int k,
                                  int N, int w, int h) {
  using C = std::complex<double>;
  const double pi = 3.14159265358979323846;
  auto dft = [&](std::vector<C> a, int sign) {
    std::vector<C> t(a.size());
    for (int y = 0; y < N; ++y)  // rows
      for (int u = 0; u < N; ++u) {
        C s = 0;
        for (int x = 0; x < N; ++x) s += a[y * N + x] * std::polar(1.0, sign * 2 * pi * u * x / N);
        t[y * N + u] = s;
      }
    for (int u = 0; u < N; ++u)
      for (int v = 0; v < N; ++v) {
        C s = 0;
        for (int y = 0; y < N; ++y) s += t[y * N + u] * std::polar(1.0, sign * 2 * pi * v * y / N);
        a[v * N + u] = s;
      }
    return a;
  };
  std::vector<C> e(N * N), kk(N * N);
  for (int y = 0; y < EH; ++y)
    for (int x = 0; x < EW; ++x) e[y * N + x] = E[y * EW + x];
  for (int i = 0; i < k; ++i)
    for (int j = 0; j < k; ++j) kk[i * N + j] = K[i * k + j];
  std::vector<C> fe = dft(e, -1), fk = dft(kk, -1);
  for (int i = 0; i < N * N; ++i) fe[i] /= fk[i];
  std::vector<C> r = dft(fe, 1);
  std::vector<double> out(w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out[y * w + x] = r[y * N + x].real() / (N * N);
  return out;
}

TEST(DeconvFFT, OneTapKernelDivides) {
  const float t = 0.05f, k0 = 0.5f;
  State st;
  ASSERT_EQ(st.init(1, {k0}, 1, 3, t), StatusOk);
  for (int w : {1, 3, 8})
    for (int h : {1, 5, 8}) {
      std::vector<float> src(w * h);
      fillUniform(src.data(), src.size(), w * 10 + h, -0.2f, 0.2f);
      const std::vector<float> got = run1(st, src, w, h);
      for (int i = 0; i < w * h; ++i) {
        const float q = src[i] / k0;
        if (std::fabs(std::fabs(q) - t) < 1e-5f) continue;  // too close to the threshold to tell
        EXPECT_NEAR(got[i], std::fabs(q) > t ? q : 0.0f, 1e-6f) << w << "x" << h << " " << i;
        if (std::fabs(q) <= t) EXPECT_EQ(got[i], 0.0f);
      }
    }
}

// Every tap at most the threshold: the kernel image is zero, every inverse element {1, 0}, so the result
// is the top-left w x h corner of E (border included), thresholded.
TEST(DeconvFFT, NegligibleKernelGivesTheExtendedImage) {
  const int k = 5, w = 6, h = 4, order = 4, EW = w + k - 1, EH = h + k - 1;
  const float t = 0.3f;
  std::vector<float> K(k * k);
  fillUniform(K.data(), K.size(), 3, -0.3f, 0.3f);
  K[7] = 0.3f;  // equal to the threshold: still not counted
  State st;
  ASSERT_EQ(st.init(1, K, k, order, t), StatusOk);
  std::vector<float> src(w * h);
  fillUniform(src.data(), src.size(), 4, -2.0f, 2.0f);
  const std::vector<float> E = deconv_ref::extended(src, w, h, K, k, t);
  const std::vector<float> got = run1(st, src, w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float e = E[y * EW + x];
      EXPECT_NEAR(got[y * w + x], std::fabs(e) > t ? e : 0.0f, 2e-5f * (1 + std::fabs(e))) << y << " " << x;
    }
  (void)EH;
}

TEST(DeconvFFT, MatchesAnInverseFilterInDouble) {
  struct Case {
    int k, order, w, h;
  };
  const Case cases[] = {{2, 3, 7, 3}, {3, 3, 6, 6}, {4, 4, 13, 9}, {5, 4, 12, 12}, {7, 5, 20, 26}};
  for (const Case& c : cases) {
    // A dominant tap at the origin keeps the spectrum away from zero (|K(f)| >= 0.5).
    std::vector<float> K(c.k * c.k);
    fillUniform(K.data(), K.size(), c.k, 0.0f, 0.5f / (c.k * c.k));
    K[0] = 1.0f;
    State st;
    ASSERT_EQ(st.init(1, K, c.k, c.order, 0.0f), StatusOk);
    std::vector<float> src(c.w * c.h);
    fillUniform(src.data(), src.size(), c.w, 0.0f, 1.0f);
    const std::vector<float> E = deconv_ref::extended(src, c.w, c.h, K, c.k, 0.0f);
    const std::vector<double> want =
        inverseFilter(E, c.w + c.k - 1, c.h + c.k - 1, K, c.k, 1 << c.order, c.w, c.h);
    const std::vector<float> got = run1(st, src, c.w, c.h);
    for (int i = 0; i < c.w * c.h; ++i) EXPECT_NEAR(got[i], want[i], 2e-5) << "k " << c.k << " cell " << i;
  }
}

// Taps 2 and -1.5 in one row: the DC component is exactly 0.5, equal to the threshold, with a zero
// imaginary part, so its inverse is {1, 0}; at column N/2 the spectrum is 3.5.
TEST(DeconvFFT, InverseOfAComponentAtTheThreshold) {
  State st;
  ASSERT_EQ(st.init(1, {2.0f, -1.5f, 0.0f, 0.0f}, 2, 2, 0.5f), StatusOk);
  const FftHeader* hd = st.header();
  EXPECT_EQ(hd->fftSide, 4);
  EXPECT_EQ(hd->kernelSize, 2);
  EXPECT_EQ(hd->threshold, 0.5f);
  const Wyq32fc* inv = hd->pInvKernel;
  EXPECT_EQ(inv[0].re, 1.0f);
  EXPECT_EQ(inv[0].im, 0.0f);
  EXPECT_FLOAT_EQ(inv[2].re, 1.0f / 3.5f);
  EXPECT_NEAR(inv[2].im, 0.0f, 1e-7f);
  // The block contents follow the header's order: the spec at the first 64-byte boundary after the
  // header area, the planes in order.
  const uintptr_t base = reinterpret_cast<uintptr_t>(st.s);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(hd->pFftSpec), (base + (sizeof(void*) == 4 ? 48 : 64) + 63) & ~uintptr_t(63));
  EXPECT_LT(reinterpret_cast<uintptr_t>(hd->pFftSpec), reinterpret_cast<uintptr_t>(hd->pFftBuffer));
  EXPECT_LT(reinterpret_cast<uintptr_t>(hd->pFftBuffer), reinterpret_cast<uintptr_t>(hd->pKernelCopy));
  EXPECT_EQ(hd->pKernelCopy[1], -1.5f);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(hd->pSpectrum) - reinterpret_cast<uintptr_t>(hd->pWork), 8u * 16);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(hd->pInvKernel) - reinterpret_cast<uintptr_t>(hd->pSpectrum), 8u * 16);
}

TEST(DeconvFFT, SizesOfEachWordSize) {
  for (int nc : {1, 3})
    for (int k : {1, 4, 9})
      for (int order : {4, 6, 9}) {
        int32_t spec = 0, specBuf = 0, buf = 0, size = -1;
        ASSERT_EQ(wyqiFFTGetSize_C_32fc(order, order, FftScaleInv, HintAccurate, &spec, &specBuf, &buf), StatusOk);
        ASSERT_EQ(wyqiDeconvFFTGetSize_32f(nc, k, order, &size), StatusOk);
        const int64_t N = int64_t(1) << order;
        auto r16 = [](int64_t n) { return (n + 15) / 16 * 16; };
        EXPECT_EQ(size, spec + std::max(specBuf, buf) + r16(4 * k * k * nc) + 3 * nc * r16(8 * N * N) + kHeaderConst)
            << nc << " " << k << " " << order;
      }
  // From order 14 (one channel) and 13 (three) the block passes 2^31 - 1 bytes.
  int32_t size = -1;
  EXPECT_EQ(wyqiDeconvFFTGetSize_32f(1, 3, 13, &size), StatusOk);
  size = -1;
  EXPECT_EQ(wyqiDeconvFFTGetSize_32f(1, 3, 14, &size), ErrSizeOverflow);
  EXPECT_EQ(wyqiDeconvFFTGetSize_32f(3, 3, 13, &size), ErrSizeOverflow);
  EXPECT_EQ(size, -1);
  std::vector<uint8_t> small(4096, 0x5A);
  const std::vector<float> K(27, 1.0f);
  auto* s = reinterpret_cast<DeconvFFTState*>(small.data());
  EXPECT_EQ(wyqiDeconvFFTInit_32f_C1R(s, K.data(), 3, 14, 0.0f), ErrSizeOverflow);
  EXPECT_EQ(wyqiDeconvFFTInit_32f_C3R(s, K.data(), 3, 13, 0.0f), ErrSizeOverflow);
  for (uint8_t b : small) ASSERT_EQ(b, 0x5A);
}

TEST(DeconvFFT, ChecksInOrder) {
  int32_t size = 0;
  EXPECT_EQ(wyqiDeconvFFTGetSize_32f(1, 3, 4, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiDeconvFFTGetSize_32f(2, 0, 4, &size), ErrSize);
  EXPECT_EQ(wyqiDeconvFFTGetSize_32f(2, 3, 4, &size), ErrChannels);
  EXPECT_EQ(wyqiDeconvFFTGetSize_32f(1, 3, -1, &size), ErrSize);
  EXPECT_EQ(wyqiDeconvFFTGetSize_32f(1, 5, 2, &size), ErrSize);  // N = 4 < k
  EXPECT_EQ(wyqiDeconvFFTGetSize_32f(1, 3, 31, &size), ErrFftOrder);
  EXPECT_EQ(wyqiDeconvFFTGetSize_32f(1, 4, 2, &size), StatusOk);

  std::vector<float> K(9, 0.1f);
  K[4] = 1.0f;
  State st;
  ASSERT_EQ(st.init(1, K, 3, 3, 0.0f), StatusOk);
  DeconvFFTState* s = st.s;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct InitCase {
    const float* kernel;
    DeconvFFTState* state;
    int k, order;
    float t;
    StatusCode want;
  };
  const InitCase inits[] = {
      {nullptr, s, 3, 3, 0.0f, ErrNullPointer}, {K.data(), nullptr, 3, 3, 0.0f, ErrNullPointer},
      {K.data(), s, 0, 3, -1.0f, ErrSize},      {K.data(), s, 3, 3, -0.5f, ErrBadArgument},
      {K.data(), s, 3, 3, nan, ErrBadArgument}, {K.data(), s, 3, -1, 0.0f, ErrSize},
      {K.data(), s, 3, 31, 0.0f, ErrFftOrder},
  };
  for (const InitCase& c : inits) {
    EXPECT_EQ(wyqiDeconvFFTInit_32f_C1R(c.state, c.kernel, c.k, c.order, c.t), c.want);
    EXPECT_EQ(wyqiDeconvFFTInit_32f_C3R(c.state, c.kernel, c.k, c.order, c.t), c.want);
  }
  ASSERT_EQ(st.init(1, K, 3, 3, 0.0f), StatusOk);
  s = st.s;
  std::vector<float> img(64 * 8, 1.0f), out(64 * 8);
  struct RunCase {
    bool c3;
    const float* src;
    float* dst;
    DeconvFFTState* state;
    int w, h, srcStep, dstStep;
    StatusCode want;
  };
  const float* I = img.data();
  float* O = out.data();
  const RunCase runs[] = {
      {false, nullptr, O, s, 4, 4, 16, 16, ErrNullPointer}, {false, I, nullptr, s, 4, 4, 16, 16, ErrNullPointer},
      {false, I, O, nullptr, 4, 4, 16, 16, ErrNullPointer}, {false, I, O, s, 0, 4, 16, 16, ErrSize},
      {false, I, O, s, 4, 0, 16, 16, ErrSize},              {false, I, O, s, 6, 6, 24, 24, StatusOk},  // w + k - 1 = N
      {false, I, O, s, 7, 6, 28, 28, ErrSize},              {false, I, O, s, 6, 7, 24, 24, ErrSize},
      {false, I, O, s, 4, 4, 12, 16, ErrStep},              {false, I, O, s, 4, 4, 16, 12, ErrStep},
      {false, I, O, s, 4, 4, 18, 16, ErrStepAlign},         {false, I, O, s, 4, 4, 16, 18, ErrStepAlign},
      {true, I, O, s, 4, 4, 44, 48, ErrStep},               {true, I, O, s, 4, 4, 48, 50, ErrStepAlign},
  };
  for (const RunCase& c : runs) {
    auto fn = c.c3 ? wyqiDeconvFFT_32f_C3R : wyqiDeconvFFT_32f_C1R;
    EXPECT_EQ(fn(c.src, c.srcStep, c.dst, c.dstStep, Size2D{c.w, c.h}, c.state), c.want) << c.w << " " << c.srcStep;
  }
}

// With threshold 0 and a one-row image an even kernel's row set I(0) is empty: the border denominators are
// 0 and the cells must come out finite, not a NaN spread over the whole result.
TEST(DeconvFFT, EmptyBorderSetsStayFinite) {
  std::vector<float> K(16);
  fillUniform(K.data(), K.size(), 9, 0.0f, 0.1f);
  K[0] = 1.0f;
  for (int w : {1, 5})
    for (int h : {1, 5}) {
      State st;
      ASSERT_EQ(st.init(1, K, 4, 4, 0.0f), StatusOk);
      std::vector<float> src(w * h, 1.0f);
      for (float v : run1(st, src, w, h)) EXPECT_TRUE(std::isfinite(v)) << w << "x" << h;
    }
}

TEST(DeconvFFT, ThreeEqualChannelsAndRepeatedCalls) {
  const int k = 4, order = 4, w = 9, h = 7;
  std::vector<float> K(k * k), K3(3 * k * k), src(w * h);
  fillUniform(K.data(), K.size(), 21, 0.0f, 0.1f);
  K[5] = 1.0f;
  for (int i = 0; i < k * k; ++i) K3[3 * i] = K3[3 * i + 1] = K3[3 * i + 2] = K[i];
  fillUniform(src.data(), src.size(), 22, -1.0f, 1.0f);
  State one, three;
  ASSERT_EQ(one.init(1, K, k, order, 0.01f), StatusOk);
  ASSERT_EQ(three.init(3, K3, k, order, 0.01f), StatusOk);
  const std::vector<float> want = run1(one, src, w, h);
  EXPECT_EQ(run1(one, src, w, h), want);  // nothing carried over from the first call
  GuardedImage<float> src3(3 * w, h, 12 * w + 8, Guard::After);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) src3.row(y)[3 * x] = src3.row(y)[3 * x + 1] = src3.row(y)[3 * x + 2] = src[y * w + x];
  SentinelImage<float> dst3(3 * w, h, 20, 4);
  ASSERT_EQ(wyqiDeconvFFT_32f_C3R(src3.data(), src3.step(), dst3.data(), dst3.step(), Size2D{w, h}, three.s), StatusOk);
  EXPECT_TRUE(dst3.intact());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) ASSERT_EQ(dst3.row(y)[3 * x + c], want[y * w + x]) << y << " " << x << " " << c;
}

// Three different channels and kernel channels: each channel of the three-channel form is, bit for bit,
// the one-channel form on that channel with that kernel, from FFT order 3 to 7 and kernels 1, 3 and 5
// wide. The source rows are longer than the pixels (a step of 12·w + 4) and end against a guard page.
TEST(DeconvFFT, ChannelsAgainstOneChannelCalls) {
  for (int order = 3; order <= 7; ++order)
    for (int k : {1, 3, 5}) {
      const int N = 1 << order, w = N - k + 1, h = N / 2 - k + 2 > 0 ? N / 2 - k + 2 : 1;
      std::vector<float> K3(3 * k * k), src3(3 * w * h);
      fillUniform(K3.data(), K3.size(), 40 + order * 7 + k, 0.0f, 0.1f);
      for (int c = 0; c < 3; ++c) K3[3 * ((k / 2) * k + k / 2) + c] = 1.0f + 0.5f * c;
      fillUniform(src3.data(), src3.size(), 60 + order * 7 + k, -1.0f, 1.0f);
      State three;
      ASSERT_EQ(three.init(3, K3, k, order, 0.01f), StatusOk);
      GuardedImage<float> src(3 * w, h, 12 * w + 4, Guard::After);
      for (int y = 0; y < h; ++y) std::memcpy(src.row(y), &src3[3 * w * y], 12 * w);
      SentinelImage<float> dst(3 * w, h, 8, 4);
      ASSERT_EQ(wyqiDeconvFFT_32f_C3R(src.data(), src.step(), dst.data(), dst.step(), Size2D{w, h}, three.s), StatusOk);
      ASSERT_TRUE(dst.intact());
      for (int c = 0; c < 3; ++c) {
        const std::vector<float> K = deconv_ref::channel(K3, c), one = deconv_ref::channel(src3, c);
        State st;
        ASSERT_EQ(st.init(1, K, k, order, 0.01f), StatusOk);
        const std::vector<float> want = run1(st, one, w, h);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            ASSERT_EQ(std::memcmp(&dst.row(y)[3 * x + c], &want[y * w + x], 4), 0)
                << "order " << order << " k " << k << " channel " << c << " at " << x << ", " << y;
      }
    }
}

// The block of exactly the reported size against a guard page, at every offset, gives one result.
TEST(DeconvFFT, StateAtAnyOffsetOfExactSize) {
  const int k = 3, order = 3, w = 5, h = 6;
  std::vector<float> K = {0.05f, 0.1f, 0.0f, 0.1f, 1.0f, 0.1f, 0.0f, 0.1f, 0.05f};
  int32_t size = 0;
  ASSERT_EQ(wyqiDeconvFFTGetSize_32f(1, k, order, &size), StatusOk);
  GuardedImage<float> src(w, h, 4 * w, Guard::After);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) src.row(y)[x] = 0.1f * ((x * 7 + y * 3) % 11);
  std::vector<float> first;
  for (size_t off = 0; off < 64; ++off) {
    GuardedBuffer<uint8_t> mem(size + off, Guard::After);
    auto* s = reinterpret_cast<DeconvFFTState*>(mem.data() + off);
    ASSERT_EQ(wyqiDeconvFFTInit_32f_C1R(s, K.data(), k, order, 0.0f), StatusOk);
    SentinelImage<float> dst(w, h, 12, off % 16);
    ASSERT_EQ(wyqiDeconvFFT_32f_C1R(src.data(), src.step(), dst.data(), dst.step(), Size2D{w, h}, s), StatusOk);
    ASSERT_TRUE(dst.intact()) << off;
    std::vector<float> got;
    for (int y = 0; y < h; ++y) got.insert(got.end(), dst.row(y), dst.row(y) + w);
    if (off == 0) first = got;
    ASSERT_EQ(std::memcmp(got.data(), first.data(), 4 * got.size()), 0) << off;
  }
}

// The call as documented, channel c: the whole work grid {0, 0}, E at the origin, the whole-grid transforms
// by the exported entries (a spec of the state's own kind), the product with the state's inverse plane (each
// part one rounded sum of two rounded products), the top-left w x h corner thresholded.
std::vector<float> wholeGridCall(const State& st, int nc, int c, const std::vector<float>& src, int w, int h,
                                 const std::vector<float>& K, int k, int order, float t) {
  const int N = 1 << order;
  int32_t specSize = 0, initSize = 0, bufSize = 0;
  EXPECT_EQ(wyqiFFTGetSize_C_32fc(order, order, FftScaleInv, HintAccurate, &specSize, &initSize, &bufSize), StatusOk);
  std::vector<uint8_t> spec(specSize + 64), init(initSize + 64), buf(bufSize + 64);
  auto* sp = reinterpret_cast<ImgFourierSpec*>(spec.data());
  EXPECT_EQ(wyqiFFTInit_C_32fc(order, order, FftScaleInv, HintAccurate, sp, init.data()), StatusOk);
  const std::vector<float> one = nc == 1 ? src : deconv_ref::channel(src, c);
  const std::vector<float> Kc = nc == 1 ? K : deconv_ref::channel(K, c);
  const std::vector<float> E = deconv_ref::extended(one, w, h, Kc, k, t);
  const int EW = w + k - 1, EH = h + k - 1;
  std::vector<Wyq32fc> grid(static_cast<size_t>(N) * N, Wyq32fc{0.0f, 0.0f}), spectrum(grid.size());
  for (int y = 0; y < EH; ++y)
    for (int x = 0; x < EW; ++x) grid[y * N + x].re = E[y * EW + x];
  EXPECT_EQ(wyqiFFTFwd_CToC_32fc_C1R(grid.data(), 8 * N, spectrum.data(), 8 * N, sp, buf.data()), StatusOk);
  const Wyq32fc* inv = st.header()->pInvKernel + static_cast<size_t>(c) * N * N;
  for (size_t i = 0; i < spectrum.size(); ++i) {
    const float ar = inv[i].re, ai = inv[i].im, br = spectrum[i].re, bi = spectrum[i].im;
    const float rr = ar * br, ii = ai * bi, ri = ar * bi, ir = ai * br;
    spectrum[i] = {rr - ii, ri + ir};
  }
  EXPECT_EQ(wyqiFFTInv_CToC_32fc_C1R(spectrum.data(), 8 * N, grid.data(), 8 * N, sp, buf.data()), StatusOk);
  std::vector<float> out(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float v = grid[y * N + x].re;
      out[y * w + x] = std::fabs(v) > t ? v : 0.0f;
    }
  return out;
}

// A call transforms only the rows of E and one zero row forward, and runs the inverse column pass only
// over the blocks holding the w columns it reads: bit for bit the whole-grid call above, at widths 1 … 25
// (3 x 8 lanes + 1) and heights 1 … 9, the widest and tallest images the grid takes (no zero row left),
// odd and prime sides, grids 1 to 128 (the lane column blocks from 64), one and three channels, one state
// for calls of every shape in turn (taller and wider calls before smaller ones), sources ending against a
// guard page and destinations in sentinel canvases.
TEST(DeconvFFT, RowsOfTheImageEqualTheWholeGridCall) {
  GuardedArena arena;
  for (int nc : {1, 3})
    for (int order : {0, 1, 2, 3, 5, 6, 7})
      for (int k : {1, 2, 3, 5}) {
        const int N = 1 << order;
        if (k > N || (nc == 3 && order < 3)) continue;
        std::vector<float> K(static_cast<size_t>(nc) * k * k);
        fillUniform(K.data(), K.size(), 70 + k + order, -0.05f, 0.15f);
        for (int c = 0; c < nc; ++c) K[nc * ((k / 2) * k + k / 2) + c] = 1.0f + 0.25f * c;
        const float t = order % 2 ? 0.0f : 0.002f;
        State st;
        ASSERT_EQ(st.init(nc, K, k, order, t), StatusOk);
        std::vector<int> sides = {N - k + 1, N - k, N / 2 + 3, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        if (nc == 1)
          for (int x = 10; x <= 25; ++x) sides.push_back(x);
        sides.push_back(31);
        for (int w : sides)
          for (int h : {N - k + 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13, N - k - 2}) {
            if (w < 1 || h < 1 || w + k - 1 > N || h + k - 1 > N) continue;
            std::vector<float> src(static_cast<size_t>(nc) * w * h);
            fillUniform(src.data(), src.size(), 11 * w + 7 * h + order, -1.0f, 2.0f);
            const float* in = arena.place(src, (w + h) % 2 ? Guard::After : Guard::Before);
            SentinelImage<float> dst(nc * w, h, 8, (w + h) % 4);
            guardNote("deconv nc %d order %d k %d %d x %d", nc, order, k, w, h);
            const auto fn = nc == 1 ? wyqiDeconvFFT_32f_C1R : wyqiDeconvFFT_32f_C3R;
            ASSERT_EQ(fn(in, 4 * nc * w, dst.data(), dst.step(), Size2D{w, h}, st.s), StatusOk);
            ASSERT_TRUE(dst.intact()) << nc << " " << order << " " << k << " " << w << "x" << h;
            for (int c = 0; c < nc; ++c) {
              const std::vector<float> want = wholeGridCall(st, nc, c, src, w, h, K, k, order, t);
              for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                  ASSERT_EQ(std::memcmp(&dst.row(y)[nc * x + c], &want[y * w + x], 4), 0)
                      << "nc " << nc << " order " << order << " k " << k << " " << w << "x" << h << " c " << c
                      << " at " << x << "," << y << ": " << dst.row(y)[nc * x + c] << " vs " << want[y * w + x];
            }
          }
      }
}

// Three different channels at FFT orders 3, 5 and 7 with kernels 1, 3 and 5 wide.
TEST(DeconvFFT, BuildsAgree) {
  std::string error;
  const std::vector<Build> builds = runnableBuilds("wyqimage", &error);
  ASSERT_TRUE(error.empty()) << error;
  for (auto [k, order, w, h] : {std::array<int, 4>{1, 3, 8, 5}, {3, 5, 30, 11}, {5, 7, 124, 37}}) {
    std::vector<float> K(3 * k * k), src(3 * w * h);
    fillUniform(K.data(), K.size(), 31 + k, 0.0f, 0.05f);
    for (int c = 0; c < 3; ++c) K[3 * ((k / 2) * k + k / 2) + c] = 1.0f + 0.25f * c;
    fillUniform(src.data(), src.size(), 32 + k, -1.0f, 1.0f);
    std::vector<float> first;
    for (const Build& b : builds) {
      auto size = reinterpret_cast<decltype(&wyqiDeconvFFTGetSize_32f)>(exportOf(b, "wyqiDeconvFFTGetSize_32f", &error));
      auto init = reinterpret_cast<decltype(&wyqiDeconvFFTInit_32f_C3R)>(exportOf(b, "wyqiDeconvFFTInit_32f_C3R", &error));
      auto run = reinterpret_cast<decltype(&wyqiDeconvFFT_32f_C3R)>(exportOf(b, "wyqiDeconvFFT_32f_C3R", &error));
      ASSERT_TRUE(size && init && run) << error;
      int32_t n = 0;
      ASSERT_EQ(size(3, k, order, &n), StatusOk);
      std::vector<uint8_t> mem(n);
      auto* s = reinterpret_cast<DeconvFFTState*>(mem.data());
      ASSERT_EQ(init(s, K.data(), k, order, 0.001f), StatusOk);
      std::vector<float> out(3 * w * h);
      ASSERT_EQ(run(src.data(), 12 * w, out.data(), 12 * w, Size2D{w, h}, s), StatusOk);
      if (first.empty()) first = out;
      EXPECT_EQ(std::memcmp(out.data(), first.data(), 4 * out.size()), 0) << b.name << " k " << k;
    }
  }
}

}  // namespace
