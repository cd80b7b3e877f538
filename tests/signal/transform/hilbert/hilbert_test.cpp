// Hilbert transform through the exports: the analytic signal against a long-double DFT with the one-sided
// weighting, its defining properties (real part the input, cos to sin, constants to zero), N = 1 .. 4,
// the size formula, the check order and the cross-build check.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <thread>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;

namespace {

using LC = std::complex<long double>;
const long double kPi = 3.141592653589793238462643383279502884L;

struct Hilbert {
  explicit Hilbert(int n) : n(n) {
    int32_t s = 0, b = 0;
    EXPECT_EQ(wyqsHilbertGetSize_32f32fc(n, HintNone, &s, &b), StatusOk);
    mem.assign(s + 3, 0);
    buf.assign(b, 0);
    // The spec needs no alignment: place it 3 bytes into the block.
    spec = reinterpret_cast<HilbertSpec*>(mem.data() + 3);
    EXPECT_EQ(wyqsHilbertInit_32f32fc(n, HintNone, spec, buf.data()), StatusOk);
  }
  std::vector<Wyq32fc> run(const std::vector<float>& x) {
    SentinelBuffer<Wyq32fc> out(n, 8);
    EXPECT_EQ(wyqsHilbert_32f32fc(x.data(), out.data(), spec, buf.data()), StatusOk);
    EXPECT_TRUE(out.intact());
    return std::vector<Wyq32fc>(out.data(), out.data() + n);
  }
  int n;
  std::vector<Wyq8u> mem, buf;
  HilbertSpec* spec;
};

// The analytic signal from its definition: spectrum weights 1 (k = 0, k = N/2), 2 (0 < k < N/2), 0.
std::vector<LC> reference(const std::vector<float>& x) {
  const int n = static_cast<int>(x.size());
  std::vector<LC> X(n), y(n), w(n);
  for (int i = 0; i < n; ++i) w[i] = std::polar(1.0L, 2 * kPi * i / n);
  for (int k = 0; k < n; ++k) {
    LC s = 0;
    for (int j = 0; j < n; ++j) s += (long double)x[j] * std::conj(w[(int64_t(j) * k) % n]);
    const long double w = (k == 0 || 2 * k == n) ? 1 : 2 * k < n ? 2 : 0;
    X[k] = s * w;
  }
  for (int j = 0; j < n; ++j) {
    LC s = 0;
    for (int k = 0; k < n; ++k) s += X[k] * w[(int64_t(j) * k) % n];
    y[j] = s / (long double)n;
  }
  return y;
}

TEST(Hilbert, AgainstDefinition) {
  std::vector<int> lengths;
  for (int n = 1; n <= 40; ++n) lengths.push_back(n);
  for (int n : {64, 97, 100, 255, 256, 1000}) lengths.push_back(n);
  for (int n : lengths) {
    SCOPED_TRACE(n);
    Hilbert h(n);
    std::vector<float> x(n);
    fillUniform(x.data(), x.size(), 11 + n, -1.0f, 1.0f);
    const std::vector<Wyq32fc> y = h.run(x);
    const std::vector<LC> want = reference(x);
    const double tol = 4e-6 * (1 + std::log2(double(n)));
    for (int j = 0; j < n; ++j) {
      ASSERT_NEAR(y[j].re, double(want[j].real()), tol) << j;
      ASSERT_NEAR(y[j].im, double(want[j].imag()), tol) << j;
      ASSERT_NEAR(y[j].re, x[j], tol) << j;  // the real part is the input
    }
  }
}

TEST(Hilbert, CosineToSineAndConstants) {
  for (int n : {5, 16, 31, 100}) {
    Hilbert h(n);
    for (int f = 1; 2 * f < n; f += 1 + n / 7) {
      std::vector<float> x(n);
      for (int j = 0; j < n; ++j) x[j] = float(std::cos(2 * M_PI * f * j / n));
      const std::vector<Wyq32fc> y = h.run(x);
      for (int j = 0; j < n; ++j) ASSERT_NEAR(y[j].im, std::sin(2 * M_PI * f * j / n), 2e-5) << n << " " << f << " " << j;
    }
    const std::vector<Wyq32fc> y = h.run(std::vector<float>(n, 2.5f));
    for (int j = 0; j < n; ++j) EXPECT_NEAR(y[j].im, 0.0, 1e-5) << n;
  }
}

TEST(Hilbert, ShortLengths) {
  // N = 1, 2 copy the input with zero imaginary parts; N = 3 (K = 1) and N = 4 (K = 1, X[2] kept).
  struct Case {
    std::vector<float> x;
    std::vector<float> im;
  };
  const float s3 = float(1 / std::sqrt(3.0L));
  const Case cases[] = {
      {{3.0f}, {0.0f}},
      {{1.0f, -2.0f}, {0.0f, 0.0f}},
      {{1.0f, 0.0f, 0.0f}, {0.0f, s3, -s3}},
      {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.5f, 0.0f, -0.5f}},
  };
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.x.size());
    Hilbert h(n);
    const std::vector<Wyq32fc> y = h.run(c.x);
    for (int j = 0; j < n; ++j) {
      EXPECT_NEAR(y[j].re, c.x[j], 1e-6) << n << " " << j;
      EXPECT_NEAR(y[j].im, c.im[j], 1e-6) << n << " " << j;
    }
  }
}

TEST(Hilbert, SizesAndChecks) {
  for (int n : {1, 2, 7, 64, 1000}) {
    int32_t sc, ic, wc, sr, ir, wr, s, b;
    ASSERT_EQ(wyqsDFTGetSize_C_32fc(n, FftScaleInv, HintNone, &sc, &ic, &wc), StatusOk);
    ASSERT_EQ(wyqsDFTGetSize_R_32f(n, FftScaleInv, HintNone, &sr, &ir, &wr), StatusOk);
    ASSERT_EQ(wyqsHilbertGetSize_32f32fc(n, HintNone, &s, &b), StatusOk);
    EXPECT_EQ(s, sc + sr + 48);
    EXPECT_EQ(b, std::max({ic, wc, ir, wr}) + 16);
  }
  int32_t s = 0, b = 0;
  EXPECT_EQ(wyqsHilbertGetSize_32f32fc(0, HintNone, nullptr, &b), ErrNullPointer);
  EXPECT_EQ(wyqsHilbertGetSize_32f32fc(5, HintNone, &s, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsHilbertGetSize_32f32fc(0, HintNone, &s, &b), ErrSize);
  std::vector<Wyq8u> mem(4096), buf(4096);
  auto* spec = reinterpret_cast<HilbertSpec*>(mem.data());
  EXPECT_EQ(wyqsHilbertInit_32f32fc(0, HintNone, nullptr, buf.data()), ErrNullPointer);
  EXPECT_EQ(wyqsHilbertInit_32f32fc(0, HintNone, spec, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsHilbertInit_32f32fc(0, HintNone, spec, buf.data()), ErrSize);

  Hilbert h(1);
  std::vector<float> x(1, 1.0f);
  std::vector<Wyq32fc> y(1);
  // The buffer is required even where no DFT runs.
  EXPECT_EQ(wyqsHilbert_32f32fc(x.data(), y.data(), h.spec, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsHilbert_32f32fc(nullptr, y.data(), h.spec, h.buf.data()), ErrNullPointer);
  EXPECT_EQ(wyqsHilbert_32f32fc(x.data(), nullptr, h.spec, h.buf.data()), ErrNullPointer);
  EXPECT_EQ(wyqsHilbert_32f32fc(x.data(), y.data(), nullptr, h.buf.data()), ErrNullPointer);
  // A spec of another family.
  int32_t ds, di, dw;
  ASSERT_EQ(wyqsDFTGetSize_C_32fc(8, FftScaleInv, HintNone, &ds, &di, &dw), StatusOk);
  std::vector<Wyq8u> dmem(ds), dbuf(di + 1);
  ASSERT_EQ(wyqsDFTInit_C_32fc(8, FftScaleInv, HintNone, dmem.data(), dbuf.data()), StatusOk);
  EXPECT_EQ(wyqsHilbert_32f32fc(x.data(), y.data(), reinterpret_cast<HilbertSpec*>(dmem.data()), h.buf.data()),
            ErrSpecMismatch);
}

// Odd lengths from 2^25 on need more than 2^31 - 1 bytes of DFT specs: the query reports ErrSize instead
// of a wrapped sum.
TEST(Hilbert, SpecSizeBeyond31Bits) {
  int32_t s = 0, b = 0;
  const int32_t n = (1 << 25) + 1;
  int32_t sc, ic, wc, sr, ir, wr;
  const StatusCode c = wyqsDFTGetSize_C_32fc(n, FftScaleInv, HintNone, &sc, &ic, &wc);
  const StatusCode r = wyqsDFTGetSize_R_32f(n, FftScaleInv, HintNone, &sr, &ir, &wr);
  const StatusCode st = wyqsHilbertGetSize_32f32fc(n, HintNone, &s, &b);
  if (c != StatusOk) {
    EXPECT_EQ(st, c);
  } else if (r != StatusOk) {
    EXPECT_EQ(st, r);
  } else if (int64_t{sc} + sr + 48 > INT32_MAX) {
    EXPECT_EQ(st, ErrSize);
  } else {
    EXPECT_EQ(st, StatusOk);
    EXPECT_EQ(s, sc + sr + 48);
  }
}

// The transform only reads its spec: one spec used for many calls gives, call for call, the bits a spec
// made for each call gives and keeps the bytes Init wrote; two threads at once, a spec and buffer each,
// compute what one thread computes. Lengths of the short path, powers of two, even, odd and chirp-z ones.
TEST(Hilbert, OneSpecManyCallsAndThreads) {
  for (int n : {2, 100, 1024, 1000, 4095, 4099}) {
    SCOPED_TRACE(::testing::Message() << "N = " << n);
    constexpr int kInputs = 3;
    std::vector<std::vector<float>> in(kInputs, std::vector<float>(n));
    for (int c = 0; c < kInputs; ++c) fillUniform(in[c].data(), n, 40 + 3 * c + n, -1.0f, 1.0f);
    std::vector<Wyq32fc> want[kInputs];
    for (int c = 0; c < kInputs; ++c) want[c] = Hilbert(n).run(in[c]);
    Hilbert once(n);
    const std::vector<Wyq8u> initBytes = once.mem;
    for (int round = 0; round < 2; ++round)
      for (int c = 0; c < kInputs; ++c)
        ASSERT_EQ(0, std::memcmp(once.run(in[c]).data(), want[c].data(), n * sizeof(Wyq32fc))) << "input " << c;
    EXPECT_TRUE(once.mem == initBytes) << "a transform wrote to its spec";
    int mismatches[2] = {0, 0};
    auto worker = [&](int t) {
      Hilbert own(n);
      for (int rep = 0; rep < 20; ++rep)
        for (int c = 0; c < kInputs; ++c) {
          const int k = (c + t) % kInputs;
          if (std::memcmp(own.run(in[k]).data(), want[k].data(), n * sizeof(Wyq32fc)) != 0) ++mismatches[t];
        }
    };
    std::thread a(worker, 0), b(worker, 1);
    a.join();
    b.join();
    EXPECT_EQ(mismatches[0] + mismatches[1], 0);
  }
}

TEST(Hilbert, BuildsAgree) {
  for (int n : {7, 64, 1000}) {
    std::vector<float> x(n);
    fillUniform(x.data(), x.size(), 5, -1.0f, 1.0f);
    using Size = decltype(&wyqsHilbertGetSize_32f32fc);
    using Init = decltype(&wyqsHilbertInit_32f32fc);
    using Run = decltype(&wyqsHilbert_32f32fc);
    std::string error;
    std::vector<std::vector<float>> results;
    for (const Build& bld : runnableBuilds("wyqsignal", &error)) {
      auto size = reinterpret_cast<Size>(exportOf(bld, "wyqsHilbertGetSize_32f32fc", &error));
      auto init = reinterpret_cast<Init>(exportOf(bld, "wyqsHilbertInit_32f32fc", &error));
      auto run = reinterpret_cast<Run>(exportOf(bld, "wyqsHilbert_32f32fc", &error));
      ASSERT_TRUE(size && init && run) << error;
      int32_t s = 0, b = 0;
      ASSERT_EQ(size(n, HintNone, &s, &b), StatusOk);
      std::vector<Wyq8u> mem(s), buf(b);
      auto* spec = reinterpret_cast<HilbertSpec*>(mem.data());
      ASSERT_EQ(init(n, HintNone, spec, buf.data()), StatusOk);
      std::vector<float> y(2 * n);
      ASSERT_EQ(run(x.data(), reinterpret_cast<Wyq32fc*>(y.data()), spec, buf.data()), StatusOk);
      results.push_back(y);
    }
    ASSERT_FALSE(results.empty()) << error;
    for (size_t i = 1; i < results.size(); ++i) EXPECT_EQ(results[i], results[0]) << "N = " << n << ", build " << i;
  }
}

}  // namespace
