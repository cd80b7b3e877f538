// Orthonormal DCT through the exports: forward and inverse against a long-double direct sum (and FFTW's
// long-double REDFT10/REDFT01, scaled, where it is installed) at the plan boundaries and beyond, round
// trips, in place, the fixed kernels' values, the size table, the length limits, the check order and the
// cross-build check.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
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

using LD = long double;
const LD kPi = 3.141592653589793238462643383279502884L;

// FFTW's REDFT10 (y[k] = 2 sum x[n] cos(pi (n + 1/2) k / N)) and REDFT01 (y[n] = x[0] + 2 sum_{k>=1} x[k]
// cos(pi k (n + 1/2) / N)) in long double, when the library is there.
class Redft {
 public:
  static const Redft& get() {
    static const Redft r;
    return r;
  }
  bool run(std::vector<LD>& x, bool inverse) const {
    if (!plan_) return false;
    std::vector<LD> out(x.size());
    void* p = plan_(static_cast<int>(x.size()), x.data(), out.data(), inverse ? 4 : 5, 1u << 6);
    exec_(p);
    destroy_(p);
    x = out;
    return true;
  }

 private:
  Redft() {
    if (void* lib = dlopen("libfftw3l.so.3", RTLD_NOW | RTLD_LOCAL)) {
      plan_ = reinterpret_cast<decltype(plan_)>(dlsym(lib, "fftwl_plan_r2r_1d"));
      exec_ = reinterpret_cast<decltype(exec_)>(dlsym(lib, "fftwl_execute"));
      destroy_ = reinterpret_cast<decltype(destroy_)>(dlsym(lib, "fftwl_destroy_plan"));
      if (!exec_ || !destroy_) plan_ = nullptr;
    }
  }
  void* (*plan_)(int, LD*, LD*, int, unsigned) = nullptr;
  void (*exec_)(void*) = nullptr;
  void (*destroy_)(void*) = nullptr;
};

template <class T>
std::vector<T> uniform(int n, uint64_t seed) {
  std::vector<T> v(n);
  fillUniform(v.data(), v.size(), seed, T(-1), T(1));
  return v;
}

LD c(int k, int n) { return k == 0 ? 1 / sqrtl(LD(n)) : sqrtl(LD(2) / n); }

// The orthonormal DCT-II (inverse: DCT-III) of x.
template <class T>
std::vector<LD> reference(const std::vector<T>& x, bool inverse) {
  const int n = static_cast<int>(x.size());
  std::vector<LD> v(x.begin(), x.end());
  if (n > 64 && inverse) {
    for (int k = 0; k < n; ++k) v[k] *= k == 0 ? c(0, n) : c(k, n) / 2;
    if (Redft::get().run(v, true)) return v;
    v.assign(x.begin(), x.end());
  } else if (n > 64 && Redft::get().run(v, false)) {
    for (int k = 0; k < n; ++k) v[k] *= c(k, n) / 2;
    return v;
  }
  // Direct sums with the exact angle index (2n + 1) k mod 4N.
  std::vector<LD> cs(4 * n), r(n);
  for (int i = 0; i < 4 * n; ++i) cs[i] = cosl(2 * kPi * i / (4 * n));
  for (int a = 0; a < n; ++a) {
    LD s = 0;
    for (int b = 0; b < n; ++b) {
      const int k = inverse ? b : a, j = inverse ? a : b;
      s += (inverse ? c(k, n) : 1) * LD(x[b]) * cs[(int64_t{2 * j + 1} * k) % (4 * n)];
    }
    r[a] = inverse ? s : s * c(a, n);
  }
  return r;
}

template <class T>
struct Api;
#define WYQ_DCT_API(T, t)                                   \
  template <>                                               \
  struct Api<T> {                                           \
    using Fwd = DCTFwdSpec_##t;                             \
    using Inv = DCTInvSpec_##t;                             \
    static constexpr auto fwdSize = wyqsDCTFwdGetSize_##t;  \
    static constexpr auto invSize = wyqsDCTInvGetSize_##t;  \
    static constexpr auto fwdInit = wyqsDCTFwdInit_##t;     \
    static constexpr auto invInit = wyqsDCTInvInit_##t;     \
    static constexpr auto fwd = wyqsDCTFwd_##t;             \
    static constexpr auto inv = wyqsDCTInv_##t;             \
    static constexpr auto fwdI = wyqsDCTFwd_##t##_I;        \
    static constexpr auto invI = wyqsDCTInv_##t##_I;        \
    static constexpr auto fftSizeR = wyqsFFTGetSize_R_##t;  \
    static constexpr auto fftSizeC = wyqsFFTGetSize_C_##t##c; \
  };
WYQ_DCT_API(Wyq32f, 32f)
WYQ_DCT_API(Wyq64f, 64f)
#undef WYQ_DCT_API

// A forward and an inverse spec of length n with their buffers.
template <class T>
struct Plans {
  explicit Plans(int n) {
    int32_t s = 0, i = 0, w = 0;
    EXPECT_EQ(Api<T>::fwdSize(n, HintNone, &s, &i, &w), StatusOk) << n;
    fm.assign(s, 0);
    im.assign(s, 0);
    init.assign(i + 1, 0);
    work.assign(w + 1, 0);
    EXPECT_EQ(Api<T>::fwdInit(&f, n, HintNone, fm.data(), i ? init.data() : nullptr), StatusOk) << n;
    EXPECT_EQ(Api<T>::invInit(&v, n, HintNone, im.data(), i ? init.data() : nullptr), StatusOk) << n;
    wp = w ? work.data() : nullptr;
  }
  std::vector<Wyq8u> fm, im, init, work;
  typename Api<T>::Fwd* f = nullptr;
  typename Api<T>::Inv* v = nullptr;
  Wyq8u* wp = nullptr;
};

template <class T>
constexpr double kTol = sizeof(T) == 8 ? 4e-15 : 2e-6;

template <class T>
void checkLength(int n) {
  SCOPED_TRACE(::testing::Message() << "N = " << n << ", " << (sizeof(T) == 8 ? "64f" : "32f"));
  Plans<T> p(n);
  const std::vector<T> x = uniform<T>(n, 1000 + n);
  // Source and destination each at its own offset from a 64-byte boundary (0, 4 or 8 bytes).
  SentinelBuffer<T> in(n, 4 * ((n + 1) % 3));
  std::copy(x.begin(), x.end(), in.data());
  for (bool inverse : {false, true}) {
    const std::vector<LD> want = reference(x, inverse);
    LD norm = 0;
    for (LD w : want) norm = fmaxl(norm, fabsl(w));
    SentinelBuffer<T> out(n, 4 * (n % 3));
    const StatusCode st = inverse ? Api<T>::inv(in.data(), out.data(), p.v, p.wp)
                                  : Api<T>::fwd(in.data(), out.data(), p.f, p.wp);
    ASSERT_EQ(st, StatusOk);
    EXPECT_TRUE(out.intact());
    const LD tol = kTol<T> * (1 + log2l(LD(n))) * (norm + 1);
    for (int k = 0; k < n; ++k) ASSERT_NEAR(double(out[k]), double(want[k]), double(tol)) << "k = " << k << (inverse ? " inverse" : "");
    // In place gives the same bits.
    std::vector<T> io(x);
    ASSERT_EQ(inverse ? Api<T>::invI(io.data(), p.v, p.wp) : Api<T>::fwdI(io.data(), p.f, p.wp), StatusOk);
    EXPECT_EQ(0, std::memcmp(io.data(), out.data(), n * sizeof(T)));
  }
  // Round trip.
  std::vector<T> y(n), z(n);
  ASSERT_EQ(Api<T>::fwd(x.data(), y.data(), p.f, p.wp), StatusOk);
  ASSERT_EQ(Api<T>::inv(y.data(), z.data(), p.v, p.wp), StatusOk);
  for (int k = 0; k < n; ++k) ASSERT_NEAR(double(z[k]), double(x[k]), 20 * kTol<T> * (1 + log2(double(n)))) << k;
}

template <class T>
class Dct : public ::testing::Test {};
using Types = ::testing::Types<Wyq32f, Wyq64f>;
TYPED_TEST_SUITE(Dct, Types);

TYPED_TEST(Dct, EveryPlanAgainstReference) {
  using T = TypeParam;
  for (int n = 1; n <= 100; ++n) checkLength<T>(n);
  // FFT plan, chirp plan with odd and even M, and the lengths a benchmark uses.
  for (int n : {128, 256, 1000, 1024, 1021, 1022, 2046, 4095, 4096, 16384}) checkLength<T>(n);
}

TYPED_TEST(Dct, ConstantInput) {
  using T = TypeParam;
  for (int n : {1, 2, 4, 8, 16, 30, 47, 64, 100}) {
    Plans<T> p(n);
    std::vector<T> x(n, T(1.5)), y(n);
    ASSERT_EQ(Api<T>::fwd(x.data(), y.data(), p.f, p.wp), StatusOk);
    EXPECT_NEAR(double(y[0]), 1.5 * std::sqrt(double(n)), 16 * kTol<T> * n) << n;
    for (int k = 1; k < n; ++k) EXPECT_NEAR(double(y[k]), 0.0, 16 * kTol<T> * n) << n << " " << k;
  }
}

// The straight-line kernels of N = 2, 4, 8 keep their constants to the last bits: each basis vector is
// within two units in the last place of the orthonormal matrix entries.
TYPED_TEST(Dct, FixedKernelsAreTheMatrix) {
  using T = TypeParam;
  for (int n : {1, 2, 4, 8}) {
    Plans<T> p(n);
    EXPECT_EQ(p.wp, nullptr);
    for (int j = 0; j < n; ++j) {
      std::vector<T> e(n, T(0)), y(n), z(n);
      e[j] = 1;
      ASSERT_EQ(Api<T>::fwd(e.data(), y.data(), p.f, nullptr), StatusOk);
      ASSERT_EQ(Api<T>::inv(e.data(), z.data(), p.v, nullptr), StatusOk);
      for (int k = 0; k < n; ++k) {
        const LD fw = c(k, n) * cosl(kPi * (2 * j + 1) * k / (2 * n));
        const LD iv = c(j, n) * cosl(kPi * (2 * k + 1) * j / (2 * n));
        const double ulp = double(std::numeric_limits<T>::epsilon());
        EXPECT_NEAR(double(y[k]), double(fw), 2 * ulp) << n << " " << j << " " << k;
        EXPECT_NEAR(double(z[k]), double(iv), 2 * ulp) << n << " " << j << " " << k;
      }
    }
  }
}

TYPED_TEST(Dct, SizeTable) {
  using T = TypeParam;
  const int32_t e = sizeof(T);
  int32_t s, i, w;
  for (int n : {1, 2, 4, 8}) {
    ASSERT_EQ(Api<T>::fwdSize(n, HintNone, &s, &i, &w), StatusOk);
    if (sizeof(void*) == 4) EXPECT_EQ(s, e == 8 ? 140 : 132);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(w, 0);
  }
  for (int n : {3, 5, 30, sizeof(T) == 8 ? 45 : 35}) {
    ASSERT_EQ(Api<T>::fwdSize(n, HintNone, &s, &i, &w), StatusOk);
    EXPECT_EQ(s, 4 * n * e + 192);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(w, n * e + 64);
  }
  for (int order : {4, 10, 16}) {
    const int n = 1 << order;
    int32_t S, I, W;
    ASSERT_EQ(Api<T>::fftSizeR(order, FftNoScale, HintNone, &S, &I, &W), StatusOk);
    ASSERT_EQ(Api<T>::fwdSize(n, HintNone, &s, &i, &w), StatusOk);
    EXPECT_EQ(s, S + n * e + 192);
    EXPECT_EQ(i, I > 0 ? I + 64 : 0);
    EXPECT_EQ(w, W + n * e + 64);
  }
  struct Conv {
    int n, m, order;
  };
  for (Conv cv : {Conv{sizeof(T) == 8 ? 46 : 36, sizeof(T) == 8 ? 23 : 18, sizeof(T) == 8 ? 6 : 6},
                  Conv{47, 47, 7}, Conv{50, 25, 6}, Conv{1000, 500, 10}}) {
    int32_t S, I, W;
    ASSERT_EQ(Api<T>::fftSizeC(cv.order, FftNoScale, HintNone, &S, &I, &W), StatusOk);
    ASSERT_EQ(Api<T>::fwdSize(cv.n, HintNone, &s, &i, &w), StatusOk);
    const int l = 1 << cv.order;
    EXPECT_EQ(s, S + (l + 3 * cv.m) * 2 * e + 192) << cv.n;
    const int32_t mx = I > W ? I : W;
    EXPECT_EQ(i, mx > 0 ? mx + 64 : 0) << cv.n;
    EXPECT_EQ(w, W + l * 2 * e + 64) << cv.n;
  }
  // The inverse query forwards to the forward one.
  int32_t s2, i2, w2;
  for (int n : {1, 7, 64, 77}) {
    ASSERT_EQ(Api<T>::fwdSize(n, HintNone, &s, &i, &w), StatusOk);
    ASSERT_EQ(Api<T>::invSize(n, HintNone, &s2, &i2, &w2), StatusOk);
    EXPECT_EQ(s, s2);
    EXPECT_EQ(i, i2);
    EXPECT_EQ(w, w2);
  }
}

TYPED_TEST(Dct, LengthLimits) {
  using T = TypeParam;
  const bool dbl = sizeof(T) == 8;
  int32_t s, i, w;
  EXPECT_EQ(Api<T>::fwdSize(dbl ? 16777215 : 33554431, HintNone, &s, &i, &w), StatusOk);
  EXPECT_EQ(Api<T>::fwdSize(dbl ? 16777217 : 33554433, HintNone, &s, &i, &w), ErrSize);
  EXPECT_EQ(Api<T>::fwdSize(dbl ? 1 << 26 : 1 << 27, HintNone, &s, &i, &w), StatusOk);
  EXPECT_EQ(Api<T>::fwdSize(dbl ? 1 << 27 : 1 << 28, HintNone, &s, &i, &w), ErrSize);
  // Init rejects the longest chirp lengths before it touches any table.
  std::vector<Wyq8u> mem(256);
  typename Api<T>::Fwd* f = nullptr;
  EXPECT_EQ(Api<T>::fwdInit(&f, dbl ? 33554433 : 67108865, HintNone, mem.data(), nullptr), ErrSize);
  EXPECT_EQ(Api<T>::fwdInit(&f, dbl ? 1 << 27 : 1 << 28, HintNone, mem.data(), nullptr), ErrSize);
  EXPECT_EQ(f, nullptr);
}

TYPED_TEST(Dct, ChecksInOrder) {
  using T = TypeParam;
  int32_t s, i, w;
  EXPECT_EQ(Api<T>::fwdSize(0, HintNone, nullptr, &i, &w), ErrSize);
  EXPECT_EQ(Api<T>::fwdSize(5, HintNone, nullptr, &i, &w), ErrNullPointer);
  EXPECT_EQ(Api<T>::fwdSize(5, HintNone, &s, nullptr, &w), ErrNullPointer);
  EXPECT_EQ(Api<T>::invSize(5, HintNone, &s, &i, nullptr), ErrNullPointer);
  std::vector<Wyq8u> mem(4096);
  typename Api<T>::Fwd* f = nullptr;
  typename Api<T>::Inv* v = nullptr;
  EXPECT_EQ(Api<T>::fwdInit(nullptr, 0, HintNone, nullptr, nullptr), ErrSize);
  EXPECT_EQ(Api<T>::fwdInit(nullptr, 5, HintNone, mem.data(), nullptr), ErrNullPointer);
  EXPECT_EQ(Api<T>::invInit(&v, 5, HintNone, nullptr, nullptr), ErrNullPointer);

  Plans<T> p(30);
  std::vector<T> x(30, T(1)), y(30);
  const auto* asInv = reinterpret_cast<const typename Api<T>::Inv*>(p.f);
  EXPECT_EQ(Api<T>::fwd(x.data(), y.data(), nullptr, p.wp), ErrNullPointer);
  EXPECT_EQ(Api<T>::fwd(nullptr, y.data(), p.f, p.wp), ErrNullPointer);
  EXPECT_EQ(Api<T>::fwd(x.data(), nullptr, p.f, p.wp), ErrNullPointer);
  EXPECT_EQ(Api<T>::inv(x.data(), y.data(), asInv, p.wp), ErrSpecMismatch);
  EXPECT_EQ(Api<T>::inv(nullptr, y.data(), asInv, p.wp), ErrNullPointer);  // pointers before the tag
  EXPECT_EQ(Api<T>::fwd(x.data(), y.data(), p.f, nullptr), ErrNullPointer);
  // A spec of the other precision.
  using O = std::conditional_t<sizeof(T) == 8, Wyq32f, Wyq64f>;
  Plans<O> q(30);
  EXPECT_EQ(Api<T>::fwd(x.data(), y.data(), reinterpret_cast<const typename Api<T>::Fwd*>(q.f), p.wp),
            ErrSpecMismatch);
  // Every plan but the fixed kernels needs the work buffer.
  for (int n : {16, 47}) {
    Plans<T> r(n);
    std::vector<T> a(n, T(1)), b(n);
    EXPECT_EQ(Api<T>::fwd(a.data(), b.data(), r.f, nullptr), ErrNullPointer) << n;
    EXPECT_EQ(Api<T>::inv(a.data(), b.data(), r.v, nullptr), ErrNullPointer) << n;
  }
  (void)f;
}

// The transforms only read a spec: one forward and one inverse spec used for many calls in turn (out of
// place and in place) give, call for call, the bits specs made for each call give and keep the bytes Init
// wrote; two threads transforming at once, each with its own specs and work buffer, compute what one
// thread computes. Every plan: fixed, direct, FFT, and the chirp plan at odd and even lengths.
template <class T>
void checkSpecReuse(int n) {
  SCOPED_TRACE(::testing::Message() << "N = " << n << ", " << (sizeof(T) == 8 ? "64f" : "32f"));
  constexpr int kInputs = 3;
  std::vector<std::vector<T>> in;
  for (int c = 0; c < kInputs; ++c) in.push_back(uniform<T>(n, 300 + 11 * c + n));
  auto run = [&](Plans<T>& p, int c, bool inverse, bool inPlace) {
    std::vector<T> buf(in[c]), out(n, T(0));
    T* dst = inPlace ? buf.data() : out.data();
    EXPECT_EQ(inverse ? Api<T>::inv(buf.data(), dst, p.v, p.wp) : Api<T>::fwd(buf.data(), dst, p.f, p.wp), StatusOk);
    return inPlace ? buf : out;
  };
  std::vector<T> want[2][kInputs];
  for (int inverse = 0; inverse < 2; ++inverse)
    for (int c = 0; c < kInputs; ++c) {
      Plans<T> fresh(n);
      want[inverse][c] = run(fresh, c, inverse, false);
    }
  Plans<T> once(n);
  const std::vector<Wyq8u> fBytes = once.fm, iBytes = once.im;
  for (int round = 0; round < 2; ++round)
    for (int c = 0; c < kInputs; ++c)
      for (int inverse = 0; inverse < 2; ++inverse)
        ASSERT_EQ(0, std::memcmp(run(once, c, inverse, round == 1).data(), want[inverse][c].data(), n * sizeof(T)))
            << "input " << c << (inverse ? " inverse" : " forward") << (round ? " in place" : "");
  EXPECT_TRUE(once.fm == fBytes && once.im == iBytes) << "a transform wrote to its spec";
  int mismatches[2] = {0, 0};
  auto worker = [&](int t) {
    Plans<T> own(n);
    for (int rep = 0; rep < 20; ++rep)
      for (int c = 0; c < kInputs; ++c) {
        const int k = (c + t) % kInputs, inverse = (rep + t) % 2;
        if (std::memcmp(run(own, k, inverse, false).data(), want[inverse][k].data(), n * sizeof(T)) != 0) ++mismatches[t];
      }
  };
  std::thread a(worker, 0), b(worker, 1);
  a.join();
  b.join();
  EXPECT_EQ(mismatches[0] + mismatches[1], 0);
}

TYPED_TEST(Dct, OneSpecManyCallsAndThreads) {
  for (int n : {8, 30, 1024, 47, 50, 1000, 4095}) checkSpecReuse<TypeParam>(n);
}

// Every build runs the same plans with the same association of sums and no fused products: the results
// agree bit for bit, the chirp plan's (whose complex products an FMA build could otherwise fuse) included.
template <class T>
void buildsAgreeOn(int n) {
  using Size = decltype(Api<T>::fwdSize);
  using FInit = decltype(Api<T>::fwdInit);
  using IInit = decltype(Api<T>::invInit);
  using FRun = decltype(Api<T>::fwd);
  using IRun = decltype(Api<T>::inv);
  const char* sfx = sizeof(T) == 8 ? "64f" : "32f";
  auto nm = [&](const char* stem) { return std::string(stem) + sfx; };
  const std::vector<T> x = uniform<T>(n, 77 + n);
  std::string error;
  std::vector<std::vector<T>> results;
  for (const Build& bld : runnableBuilds("wyqsignal", &error)) {
    auto size = reinterpret_cast<Size>(exportOf(bld, nm("wyqsDCTFwdGetSize_").c_str(), &error));
    auto finit = reinterpret_cast<FInit>(exportOf(bld, nm("wyqsDCTFwdInit_").c_str(), &error));
    auto iinit = reinterpret_cast<IInit>(exportOf(bld, nm("wyqsDCTInvInit_").c_str(), &error));
    auto frun = reinterpret_cast<FRun>(exportOf(bld, nm("wyqsDCTFwd_").c_str(), &error));
    auto irun = reinterpret_cast<IRun>(exportOf(bld, nm("wyqsDCTInv_").c_str(), &error));
    ASSERT_TRUE(size && finit && iinit && frun && irun) << error;
    int32_t s = 0, i = 0, w = 0;
    ASSERT_EQ(size(n, HintNone, &s, &i, &w), StatusOk);
    std::vector<Wyq8u> fm(s), im(s), ib(i + 1), wb(w + 1);
    typename Api<T>::Fwd* f = nullptr;
    typename Api<T>::Inv* v = nullptr;
    ASSERT_EQ(finit(&f, n, HintNone, fm.data(), ib.data()), StatusOk);
    ASSERT_EQ(iinit(&v, n, HintNone, im.data(), ib.data()), StatusOk);
    std::vector<T> y(2 * n);
    ASSERT_EQ(frun(x.data(), y.data(), f, wb.data()), StatusOk);
    ASSERT_EQ(irun(x.data(), y.data() + n, v, wb.data()), StatusOk);
    results.push_back(y);
  }
  ASSERT_FALSE(results.empty()) << error;
  for (size_t b = 1; b < results.size(); ++b) EXPECT_EQ(results[b], results[0]) << "N = " << n << ", build " << b;
}

TYPED_TEST(Dct, BuildsAgree) {
  // Fixed, direct and FFT plans, then chirp lengths: odd, even with an odd half, even with an even half.
  for (int n : {8, 30, 64, 4096, 47, 50, 1000, 4095}) buildsAgreeOn<TypeParam>(n);
}

}  // namespace
