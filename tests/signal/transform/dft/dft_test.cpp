// DFT of any length through the exports: every kind, both directions, every flag and in place against
// FFTW in long double (double FFTW, or a long-double direct sum, where it is missing) for N = 1 .. 1000
// and the boundary lengths of the paths; the size queries and Init (path sizes, check order, limits);
// Goertzel; the cross-build check.
#include <dlfcn.h>
#include <fenv.h>
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/sweeps.h"
#include "support/test_code.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;

namespace {

using LC = std::complex<long double>;

// X[k] = sum x[n] e^(sign 2 pi i kn/N), unscaled.
class Oracle {
 public:
  static const Oracle& get() {
    static const Oracle o;
    return o;
  }
  bool fast() const { return plan_ != nullptr || dplan_ != nullptr; }
  std::vector<LC> dft(const std::vector<LC>& x, int sign) const {
    const int n = static_cast<int>(x.size());
    if (plan_) {
      std::vector<LC> in(x), out(n);
      void* p = plan_(n, in.data(), out.data(), sign, kEstimate);
      exec_(p);
      destroy_(p);
      return out;
    }
    if (dplan_) {
      std::vector<std::complex<double>> in(n), out(n);
      for (int i = 0; i < n; ++i) in[i] = std::complex<double>(double(x[i].real()), double(x[i].imag()));
      void* p = dplan_(n, in.data(), out.data(), sign, kEstimate);
      dexec_(p);
      ddestroy_(p);
      std::vector<LC> r(n);
      for (int i = 0; i < n; ++i) r[i] = LC(out[i].real(), out[i].imag());
      return r;
    }
    // Direct sum with the exact angle index jk mod N.
    std::vector<LC> w(n), r(n);
    const long double pi = 3.141592653589793238462643383279502884L;
    for (int k = 0; k < n; ++k) w[k] = LC(cosl(2 * pi * k / n), sign * sinl(2 * pi * k / n));
    for (int k = 0; k < n; ++k) {
      LC s = 0;
      for (int j = 0; j < n; ++j) s += x[j] * w[(int64_t{j} * k) % n];
      r[k] = s;
    }
    return r;
  }

 private:
  static constexpr unsigned kEstimate = 1u << 6;
  Oracle() {
    if (void* lib = dlopen("libfftw3l.so.3", RTLD_NOW | RTLD_LOCAL)) {
      plan_ = reinterpret_cast<decltype(plan_)>(dlsym(lib, "fftwl_plan_dft_1d"));
      exec_ = reinterpret_cast<decltype(exec_)>(dlsym(lib, "fftwl_execute"));
      destroy_ = reinterpret_cast<decltype(destroy_)>(dlsym(lib, "fftwl_destroy_plan"));
      if (!exec_ || !destroy_) plan_ = nullptr;
    }
    if (plan_) return;
    if (void* lib = dlopen("libfftw3.so.3", RTLD_NOW | RTLD_LOCAL)) {
      dplan_ = reinterpret_cast<decltype(dplan_)>(dlsym(lib, "fftw_plan_dft_1d"));
      dexec_ = reinterpret_cast<decltype(dexec_)>(dlsym(lib, "fftw_execute"));
      ddestroy_ = reinterpret_cast<decltype(ddestroy_)>(dlsym(lib, "fftw_destroy_plan"));
      if (!dexec_ || !ddestroy_) dplan_ = nullptr;
    }
  }
  void* (*plan_)(int, void*, void*, int, unsigned) = nullptr;
  void (*exec_)(void*) = nullptr;
  void (*destroy_)(void*) = nullptr;
  void* (*dplan_)(int, void*, void*, int, unsigned) = nullptr;
  void (*dexec_)(void*) = nullptr;
  void (*ddestroy_)(void*) = nullptr;
};

template <class T>
struct Api;
#define WYQ_DFT_API(T, t, C)                                                                                 \
  template <>                                                                                              \
  struct Api<T> {                                                                                          \
    using Cx = C;                                                                                          \
    using SpecC = DFTSpec_C_##t##c;                                                                        \
    using SpecS = DFTSpec_C_##t;                                                                           \
    using SpecR = DFTSpec_R_##t;                                                                           \
    static constexpr auto sizeC = wyqsDFTGetSize_C_##t##c;                                                 \
    static constexpr auto sizeS = wyqsDFTGetSize_C_##t;                                                    \
    static constexpr auto sizeR = wyqsDFTGetSize_R_##t;                                                    \
    static constexpr auto initC = wyqsDFTInit_C_##t##c;                                                    \
    static constexpr auto initS = wyqsDFTInit_C_##t;                                                       \
    static constexpr auto initR = wyqsDFTInit_R_##t;                                                       \
    static constexpr auto fwdC = wyqsDFTFwd_CToC_##t##c;                                                   \
    static constexpr auto invC = wyqsDFTInv_CToC_##t##c;                                                   \
    static constexpr auto fwdS = wyqsDFTFwd_CToC_##t;                                                      \
    static constexpr auto invS = wyqsDFTInv_CToC_##t;                                                      \
    static constexpr StatusCode (*fwdR[3])(const T*, T*, const SpecR*, Wyq8u*) = {                        \
        wyqsDFTFwd_RToPerm_##t, wyqsDFTFwd_RToPack_##t, wyqsDFTFwd_RToCCS_##t};                            \
    static constexpr StatusCode (*invR[3])(const T*, T*, const SpecR*, Wyq8u*) = {                        \
        wyqsDFTInv_PermToR_##t, wyqsDFTInv_PackToR_##t, wyqsDFTInv_CCSToR_##t};                            \
  };
WYQ_DFT_API(Wyq32f, 32f, Wyq32fc)
WYQ_DFT_API(Wyq64f, 64f, Wyq64fc)
#undef WYQ_DFT_API

enum { kPerm, kPack, kCcs };
constexpr int32_t kFlags[4] = {FftNoScale, FftScaleFwd, FftScaleInv, FftScaleSqrt};

// A spec with its buffers of exactly the reported sizes (the work buffer given at an odd address, so the
// 64 bytes of slack are used).
struct Spec {
  std::vector<Wyq8u> mem, init, work;
  StatusCode st = StatusOk;
  template <class Size, class Init>
  Spec(Size size, Init initFn, int32_t n, int32_t flag) {
    int32_t s = 0, i = 0, w = 0;
    st = size(n, flag, HintNone, &s, &i, &w);
    if (st != StatusOk) return;
    mem.resize(s), init.resize(i), work.resize(w + 1);
    st = initFn(n, flag, HintNone, mem.data(), i ? init.data() : nullptr);
  }
  template <class S>
  const S* spec() const {
    return reinterpret_cast<const S*>(mem.data());
  }
  Wyq8u* buf() { return work.size() > 1 ? work.data() + 1 : nullptr; }
};

long double scaleOf(int32_t flag, bool inv, int n) {
  if (flag == FftScaleSqrt) return 1.0L / sqrtl(static_cast<long double>(n));
  if ((flag == FftScaleFwd && !inv) || (flag == FftScaleInv && inv)) return 1.0L / n;
  return 1.0L;
}

// Allowed error of one output: c eps (log2 N + 2) ||x||_2.
template <class T>
long double tol(int n, long double norm) {
  return 8 * std::numeric_limits<T>::epsilon() * (std::log2(static_cast<long double>(n)) + 2) * norm;
}

long double norm2(const std::vector<LC>& x) {
  long double s = 0;
  for (const LC& v : x) s += std::norm(v);
  return sqrtl(s);
}

template <class T>
std::vector<LC> randomSignal(int n, uint64_t seed, bool real) {
  std::vector<T> v(2 * n);
  fillUniform(v.data(), v.size(), seed, T(-1), T(1));
  std::vector<LC> x(n);
  for (int i = 0; i < n; ++i) x[i] = LC(v[2 * i], real ? 0 : v[2 * i + 1]);
  return x;
}

// Complex kinds: forward and inverse out of place against the oracle, in place bit-equal to out of place.
template <class T>
void checkComplex(int n, int32_t flag) {
  using A = Api<T>;
  using Cx = typename A::Cx;
  const std::vector<LC> x = randomSignal<T>(n, 1000 + n, false);
  const long double bound = tol<T>(n, norm2(x));
  std::vector<Cx> src(n);
  std::vector<T> re(n), im(n);
  for (int i = 0; i < n; ++i) src[i] = Cx{T(x[i].real()), T(x[i].imag())}, re[i] = src[i].re, im[i] = src[i].im;
  Spec c(A::sizeC, A::initC, n, flag), s(A::sizeS, A::initS, n, flag);
  ASSERT_EQ(c.st, StatusOk) << n;
  ASSERT_EQ(s.st, StatusOk) << n;
  for (int inv = 0; inv < 2; ++inv) {
    const std::vector<LC> want = Oracle::get().dft(x, inv ? 1 : -1);
    const long double sc = scaleOf(flag, inv, n);
    std::vector<Cx> out(n + 2, Cx{T(7), T(7)}), same(src);
    const auto fc = inv ? A::invC : A::fwdC;
    ASSERT_EQ(fc(src.data(), out.data(), c.spec<typename A::SpecC>(), c.buf()), StatusOk);
    ASSERT_EQ(fc(same.data(), same.data(), c.spec<typename A::SpecC>(), c.buf()), StatusOk);
    EXPECT_EQ(out[n].re, T(7)) << n;
    std::vector<T> dr(n), di(n), sr(re), si(im);
    const auto fs = inv ? A::invS : A::fwdS;
    ASSERT_EQ(fs(re.data(), im.data(), dr.data(), di.data(), s.spec<typename A::SpecS>(), s.buf()), StatusOk);
    ASSERT_EQ(fs(sr.data(), si.data(), sr.data(), si.data(), s.spec<typename A::SpecS>(), s.buf()), StatusOk);
    long double worst = 0, worstS = 0;
    for (int k = 0; k < n; ++k) {
      const LC w = want[k] * sc;
      worst = std::max(worst, std::abs(LC(out[k].re, out[k].im) - w));
      worstS = std::max(worstS, std::abs(LC(dr[k], di[k]) - w));
      ASSERT_TRUE(same[k].re == out[k].re && same[k].im == out[k].im) << "in place, N " << n << " k " << k;
      ASSERT_TRUE(sr[k] == dr[k] && si[k] == di[k]) << "split in place, N " << n << " k " << k;
    }
    EXPECT_LE(worst, bound * sc) << "interleaved N " << n << " inv " << inv << " flag " << flag;
    EXPECT_LE(worstS, bound * sc) << "split N " << n << " inv " << inv << " flag " << flag;
  }
}

// Real kinds: the three forward layouts against the oracle, the three inverses of the exact spectrum
// (N times the signal, scaled), the Pack and CCS inverses in place.
template <class T>
void checkReal(int n, int32_t flag) {
  using A = Api<T>;
  const std::vector<LC> x = randomSignal<T>(n, 2000 + n, true);
  const std::vector<LC> X = Oracle::get().dft(x, -1);
  const long double bound = tol<T>(n, norm2(x));
  std::vector<T> src(n);
  for (int i = 0; i < n; ++i) src[i] = T(x[i].real());
  Spec r(A::sizeR, A::initR, n, flag);
  ASSERT_EQ(r.st, StatusOk) << n;
  const auto* sp = r.spec<typename A::SpecR>();
  const int h = n / 2;
  // Expected layouts.
  std::vector<long double> perm(n), pack(n), ccs(2 * h + 2);
  for (int k = 0; k <= h; ++k) ccs[2 * k] = X[k].real(), ccs[2 * k + 1] = (2 * k == n || k == 0) ? 0 : X[k].imag();
  pack[0] = perm[0] = X[0].real();
  int at = n % 2 == 0 ? 2 : 1;
  if (n % 2 == 0) perm[1] = X[h].real();
  for (int k = 1; 2 * k < n; ++k) perm[at] = X[k].real(), perm[at + 1] = X[k].imag(), at += 2;
  for (int k = 1; 2 * k < n; ++k) pack[2 * k - 1] = X[k].real(), pack[2 * k] = X[k].imag();
  if (n % 2 == 0) pack[n - 1] = X[h].real();
  const std::vector<long double>* want[3] = {&perm, &pack, &ccs};
  const long double sf = scaleOf(flag, false, n), si = scaleOf(flag, true, n);
  for (int lay = 0; lay < 3; ++lay) {
    const size_t len = lay == kCcs ? 2 * h + 2 : n;
    std::vector<T> out(len + 1, T(5));
    ASSERT_EQ(A::fwdR[lay](src.data(), out.data(), sp, r.buf()), StatusOk);
    EXPECT_EQ(out[len], T(5)) << "write past the end, N " << n << " layout " << lay;
    long double worst = 0;
    for (size_t k = 0; k < len; ++k)
      worst = std::max(worst, fabsl(out[k] - (*want[lay])[k] * sf));
    EXPECT_LE(worst, bound * sf) << "forward N " << n << " layout " << lay << " flag " << flag;
    // Inverse of the exact spectrum in this layout.
    std::vector<T> spec(len + 1), res(n + 1, T(5));
    for (size_t k = 0; k < len; ++k) spec[k] = T((*want[lay])[k]);
    // The zero slots I_0 and I_(N/2) of CCS never reach the result.
    if (lay == kCcs) {
      spec[1] = T(3);
      if (n % 2 == 0) spec[n + 1] = T(3);
    }
    ASSERT_EQ(A::invR[lay](spec.data(), res.data(), sp, r.buf()), StatusOk);
    EXPECT_EQ(res[n], T(5)) << n;
    worst = 0;
    for (int k = 0; k < n; ++k) worst = std::max(worst, fabsl(res[k] - n * x[k].real() * si));
    EXPECT_LE(worst, bound * sqrtl(n) * si * 2) << "inverse N " << n << " layout " << lay << " flag " << flag;
    if (lay != kPerm) {
      std::vector<T> ip(spec);
      ASSERT_EQ(A::invR[lay](ip.data(), ip.data(), sp, r.buf()), StatusOk);
      for (int k = 0; k < n; ++k) ASSERT_EQ(ip[k], res[k]) << "in place N " << n << " layout " << lay;
    }
  }
}

std::vector<int> sweepLengths() {
  std::vector<int> v;
  const int top = Oracle::get().fast() ? 1000 : 130;
  for (int n = 1; n <= top; ++n) v.push_back(n);
  if (!Oracle::get().fast())
    for (int n : {194, 200, 256, 360, 384}) v.push_back(n);
  return v;
}

TEST(DftTransforms, EveryLengthComplex) {
  for (int n : sweepLengths()) {
    checkComplex<Wyq64f>(n, kFlags[n % 4]);
    checkComplex<Wyq32f>(n, kFlags[(n + 1) % 4]);
    if (HasFatalFailure()) return;
  }
}

TEST(DftTransforms, EveryLengthReal) {
  for (int n : sweepLengths()) {
    checkReal<Wyq64f>(n, kFlags[(n + 2) % 4]);
    checkReal<Wyq32f>(n, kFlags[(n + 3) % 4]);
    if (HasFatalFailure()) return;
  }
}

// The boundary lengths of the paths: the last chirp-z length of the table and the first above it, the
// largest double plan of two big factors and the first length without a plan.
TEST(DftTransforms, BoundaryLengths) {
  if (!Oracle::get().fast()) GTEST_SKIP() << "no FFTW";
  for (int n : {4093, 4099, 7921, 9797}) {
    checkComplex<Wyq64f>(n, FftScaleInv);
    checkComplex<Wyq32f>(n, FftNoScale);
    checkReal<Wyq64f>(n, FftScaleFwd);
    checkReal<Wyq32f>(n, FftScaleSqrt);
    checkReal<Wyq64f>(2 * n, FftNoScale);
  }
}

// Mixed-radix lengths whose work area spans more than the blocks the stages run in: 3 * 2^12 (radix 4
// stages over 16-point modules), 30030 (radix 13, 5, 7 and 11 stages over 6-point modules), 10^5 and the
// real 2 * 3 * 5^4 * 7 (a half-length plan of radix 5 and 7 stages).
TEST(DftTransforms, CacheBlockedLengths) {
  if (!Oracle::get().fast()) GTEST_SKIP() << "no FFTW";
  for (int n : {12288, 30030}) {
    checkComplex<Wyq64f>(n, FftNoScale);
    checkComplex<Wyq32f>(n, FftScaleInv);
  }
  checkComplex<Wyq64f>(100000, FftScaleSqrt);
  checkReal<Wyq32f>(26250, FftNoScale);
}

// Routes of the prime-factor engines beyond the sweep: 1372 = 7^3 4 recurses at its first levels,
// 1925 = 5 5 7 11 and 2025 = 3^4 5^2 on both sides of the single-precision depth limit, the real 525 =
// 3 5 5 7 and 801 = 3 3 89 recurse (801's level 1 a module of 89 and one radix-3 stage), 15015 runs
// every written-out radix. The real forward in place gives the out-of-place bits.
template <class T>
void checkRealForwardInPlace(int n) {
  using A = Api<T>;
  Spec r(A::sizeR, A::initR, n, FftNoScale);
  ASSERT_EQ(r.st, StatusOk) << n;
  const std::vector<LC> x = randomSignal<T>(n, 77 + n, true);
  std::vector<T> src(n), out(n), same(n);
  for (int i = 0; i < n; ++i) src[i] = same[i] = T(x[i].real());
  const auto* sp = r.spec<typename A::SpecR>();
  ASSERT_EQ(A::fwdR[kPerm](src.data(), out.data(), sp, r.buf()), StatusOk);
  ASSERT_EQ(A::fwdR[kPerm](same.data(), same.data(), sp, r.buf()), StatusOk);
  for (int k = 0; k < n; ++k) ASSERT_EQ(same[k], out[k]) << "real in place N " << n << " k " << k;
}

TEST(DftTransforms, PrimeFactorRoutes) {
  if (!Oracle::get().fast()) GTEST_SKIP() << "no FFTW";
  checkComplex<Wyq64f>(1372, FftScaleFwd);
  for (int n : {1925, 2025}) {
    checkComplex<Wyq32f>(n, FftNoScale);
    checkReal<Wyq32f>(n, FftScaleInv);
    checkRealForwardInPlace<Wyq32f>(n);
  }
  for (int n : {525, 801, 15015}) {
    checkReal<Wyq64f>(n, FftNoScale);
    checkRealForwardInPlace<Wyq64f>(n);
  }
  for (int n : {315, 495}) checkRealForwardInPlace<Wyq64f>(n);
}

// Forward then inverse with each flag reproduces the input, N times it with no scaling.
// Long double transforms whose innermost written module runs over the whole source before the stages
// (interleaved sources from 14336 points on) give the bits of the split-source path, which keeps the
// modules in the plan's blocks: every written module length (6, 7, 8, 11, 13, 16 points), lengths on
// both sides of where that starts, both directions, in place and out.
TEST(DftTransforms, LongModulePassEqualsBlockedModules) {
  using A = Api<Wyq64f>;
  for (int n : {12288, 14336, 15015, 15309, 18750, 20480, 22275, 28672, 30030, 100000}) {
    const std::vector<LC> x = randomSignal<Wyq64f>(n, 500 + n, false);
    Spec c(A::sizeC, A::initC, n, FftNoScale), sp(A::sizeS, A::initS, n, FftNoScale);
    ASSERT_EQ(c.st, StatusOk) << n;
    ASSERT_EQ(sp.st, StatusOk) << n;
    std::vector<Wyq64fc> src(n);
    std::vector<Wyq64f> re(n), im(n);
    for (int i = 0; i < n; ++i) src[i] = {double(x[i].real()), double(x[i].imag())}, re[i] = src[i].re, im[i] = src[i].im;
    for (bool inv : {false, true}) {
      std::vector<Wyq64fc> out(n), same(src);
      std::vector<Wyq64f> dr(n), di(n);
      const auto* cs = c.spec<A::SpecC>();
      const auto* ss = sp.spec<A::SpecS>();
      ASSERT_EQ((inv ? A::invC : A::fwdC)(src.data(), out.data(), cs, c.buf()), StatusOk);
      ASSERT_EQ((inv ? A::invC : A::fwdC)(same.data(), same.data(), cs, c.buf()), StatusOk);
      ASSERT_EQ((inv ? A::invS : A::fwdS)(re.data(), im.data(), dr.data(), di.data(), ss, sp.buf()), StatusOk);
      for (int k = 0; k < n; ++k) {
        ASSERT_TRUE(out[k].re == dr[k] && out[k].im == di[k]) << "N " << n << " inv " << inv << " k " << k;
        ASSERT_TRUE(same[k].re == dr[k] && same[k].im == di[k]) << "in place, N " << n << " inv " << inv << " k " << k;
      }
    }
  }
}

TEST(DftTransforms, RoundTripByFlag) {
  using A = Api<Wyq64f>;
  for (int n : {17, 51, 97, 194, 360}) {
    for (int32_t flag : kFlags) {
      Spec c(A::sizeC, A::initC, n, flag);
      ASSERT_EQ(c.st, StatusOk);
      const std::vector<LC> x = randomSignal<Wyq64f>(n, 7 + n, false);
      std::vector<Wyq64fc> v(n), y(n);
      for (int i = 0; i < n; ++i) v[i] = Wyq64fc{double(x[i].real()), double(x[i].imag())};
      ASSERT_EQ(A::fwdC(v.data(), y.data(), c.spec<A::SpecC>(), c.buf()), StatusOk);
      ASSERT_EQ(A::invC(y.data(), y.data(), c.spec<A::SpecC>(), c.buf()), StatusOk);
      const double g = flag == FftNoScale ? n : 1;
      for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(y[i].re, g * v[i].re, 1e-12 * n) << n << " " << flag;
        EXPECT_NEAR(y[i].im, g * v[i].im, 1e-12 * n) << n << " " << flag;
      }
    }
  }
}

// ---- one spec for many calls, one spec per thread ----------------------------------------------------

// The transforms only read a spec: one spec used for many calls in turn (out of place and in place, both
// directions) gives, call for call, the bits a spec made for that call gives, and keeps the bytes Init
// wrote; two threads transforming at once with two specs of the same length compute what one thread
// computes. Lengths of every path: the fixed kernels, mixed radix over the written-out modules and
// butterflies, the direct sum and chirp-z; complex interleaved, and real to CCS and back.
template <class T, bool Real>
void checkSpecReuse(int n) {
  using A = Api<T>;
  constexpr int kInputs = 3;
  const size_t vals = Real ? 2 * (n / 2 + 1) : 2 * static_cast<size_t>(n);  // values of T per side
  std::vector<std::vector<T>> in(kInputs, std::vector<T>(vals, T(0)));
  for (int c = 0; c < kInputs; ++c) fillUniform(in[c].data(), Real ? n : vals, 500 + 7 * c + n, T(-1), T(1));
  auto make = [&] { return Real ? Spec(A::sizeR, A::initR, n, FftScaleInv) : Spec(A::sizeC, A::initC, n, FftScaleInv); };
  // Transform `inv` of input c with spec s, out of place or in place.
  auto run = [&](Spec& s, int c, bool inv, bool inPlace) {
    std::vector<T> out(vals, T(0)), buf(in[c]);
    const T* src = buf.data();
    T* dst = inPlace ? buf.data() : out.data();
    StatusCode st;
    if constexpr (Real) {
      const auto* sp = s.spec<typename A::SpecR>();
      st = inv ? A::invR[kCcs](src, dst, sp, s.buf()) : A::fwdR[kCcs](src, dst, sp, s.buf());
    } else {
      using Cx = typename A::Cx;
      const auto* sp = s.spec<typename A::SpecC>();
      st = (inv ? A::invC : A::fwdC)(reinterpret_cast<const Cx*>(src), reinterpret_cast<Cx*>(dst), sp, s.buf());
    }
    EXPECT_EQ(st, StatusOk) << n;
    return inPlace ? buf : out;
  };
  std::vector<T> want[2][kInputs];
  for (int inv = 0; inv < 2; ++inv)
    for (int c = 0; c < kInputs; ++c) {
      Spec s = make();
      ASSERT_EQ(s.st, StatusOk) << n;
      want[inv][c] = run(s, c, inv, false);
    }
  Spec once = make();
  const std::vector<Wyq8u> initBytes = once.mem;
  for (int round = 0; round < 2; ++round)
    for (int c = 0; c < kInputs; ++c)
      for (int inv = 0; inv < 2; ++inv) {
        // Real in place: the forward CCS result is longer than the signal, so only the inverse.
        const bool inPlace = round == 1 && (!Real || inv);
        const std::vector<T> got = run(once, c, inv, inPlace);
        const size_t cmp = Real && inv ? n : vals;
        ASSERT_EQ(std::memcmp(got.data(), want[inv][c].data(), cmp * sizeof(T)), 0)
            << "N " << n << " input " << c << " inv " << inv << " in place " << inPlace;
      }
  EXPECT_TRUE(once.mem == initBytes) << "a transform wrote to its spec, N " << n;
  // Two threads, a spec each, many forward transforms at once.
  int mismatches[2] = {0, 0};
  auto worker = [&](int t) {
    Spec s = make();
    for (int rep = 0; rep < 20; ++rep)
      for (int c = 0; c < kInputs; ++c) {
        const std::vector<T> got = run(s, (c + t) % kInputs, false, false);
        if (std::memcmp(got.data(), want[0][(c + t) % kInputs].data(), vals * sizeof(T)) != 0) ++mismatches[t];
      }
  };
  std::thread a(worker, 0), b(worker, 1);
  a.join();
  b.join();
  EXPECT_EQ(mismatches[0] + mismatches[1], 0) << "N " << n;
}

TEST(DftSpecs, OneSpecManyCallsAndThreads) {
  for (int n : {15, 53, 60, 100, 360, 720, 1000, 1001, 3003, 4099, 7168, 12288, 30030, 100000}) {
    checkSpecReuse<Wyq64f, false>(n);
    checkSpecReuse<Wyq32f, false>(n);
    if (HasFatalFailure()) return;
  }
  for (int n : {15, 89, 100, 1000, 1001, 4099}) {
    checkSpecReuse<Wyq64f, true>(n);
    checkSpecReuse<Wyq32f, true>(n);
  }
}

// ---- size queries and Init ------------------------------------------------------------------------------

struct Sizes {
  int32_t s, i, w;
};
template <class Size>
StatusCode query(Size size, int32_t n, int32_t flag, Sizes* z) {
  z->s = z->i = z->w = -1;
  return size(n, flag, HintNone, &z->s, &z->i, &z->w);
}

TEST(DftSpecs, ShortLengthsAndFlags) {
  using A = Api<Wyq64f>;
  using F = Api<Wyq32f>;
  const auto sizes = {A::sizeC, A::sizeS, A::sizeR};
  for (int n = 1; n <= 16; ++n) {
    for (auto size : sizes) {
      Sizes z;
      ASSERT_EQ(query(size, n, FftScaleFwd, &z), StatusOk);
      EXPECT_TRUE(z.s == 640 && z.i == 0 && z.w == 0) << n;
    }
    for (auto size : {F::sizeC, F::sizeS, F::sizeR}) {
      Sizes z;
      ASSERT_EQ(query(size, n, FftNoScale, &z), StatusOk);
      EXPECT_TRUE(z.s == 640 && z.i == 0 && z.w == 0) << n;
    }
    // No init buffer and no work buffer needed.
    std::vector<Wyq8u> mem(640);
    ASSERT_EQ(A::initC(n, FftScaleSqrt, HintNone, mem.data(), nullptr), StatusOk);
    std::vector<Wyq64fc> x(n, Wyq64fc{1, 0}), y(n);
    EXPECT_EQ(A::fwdC(x.data(), y.data(), reinterpret_cast<const A::SpecC*>(mem.data()), nullptr), StatusOk);
    EXPECT_NEAR(y[0].re, std::sqrt(double(n)), 1e-12);
  }
  for (int32_t flag : {0, 3, 16, -1}) {
    Sizes z;
    EXPECT_EQ(query(A::sizeC, 100, flag, &z), ErrFftFlag);
    EXPECT_TRUE(z.s == 640 && z.i == 0 && z.w == 0);
    std::vector<Wyq8u> mem(640);
    EXPECT_EQ(A::initR(100, flag, HintNone, mem.data(), nullptr), ErrFftFlag);
  }
}

TEST(DftSpecs, CheckOrder) {
  using A = Api<Wyq64f>;
  int32_t s, i, w;
  EXPECT_EQ(A::sizeC(0, 8, HintNone, nullptr, &i, &w), ErrNullPointer);
  EXPECT_EQ(A::sizeC(0, 8, HintNone, &s, &i, &w), ErrSize);
  EXPECT_EQ(A::initC(0, 8, HintNone, nullptr, nullptr), ErrNullPointer);
  std::vector<Wyq8u> mem(4096);
  EXPECT_EQ(A::initC(0, 8, HintNone, mem.data(), nullptr), ErrSize);
  EXPECT_EQ(A::initC(17, 8, HintNone, mem.data(), nullptr), ErrNullPointer);  // the base table needs it
  // A spec of another kind: the tag is checked before the data pointers.
  ASSERT_EQ(A::initR(20, 8, HintNone, mem.data(), nullptr), ErrNullPointer);
  std::vector<Wyq8u> ib(4096);
  ASSERT_EQ(A::initR(20, 8, HintNone, mem.data(), ib.data()), StatusOk);
  EXPECT_EQ(A::fwdC(nullptr, nullptr, reinterpret_cast<const A::SpecC*>(mem.data()), nullptr), ErrSpecMismatch);
  EXPECT_EQ(A::fwdC(nullptr, nullptr, nullptr, nullptr), ErrNullPointer);
  // N = 17 runs the direct path and needs its work buffer.
  ASSERT_EQ(A::initC(17, 8, HintNone, mem.data(), ib.data()), StatusOk);
  std::vector<Wyq64fc> x(17), y(17, Wyq64fc{9, 9});
  EXPECT_EQ(A::fwdC(x.data(), y.data(), reinterpret_cast<const A::SpecC*>(mem.data()), nullptr), ErrNullPointer);
  EXPECT_EQ(A::fwdC(x.data(), nullptr, reinterpret_cast<const A::SpecC*>(mem.data()), ib.data()), ErrNullPointer);
  EXPECT_EQ(y[0].re, 9);
  // N = 18 real: a half-length short kernel, no work buffer.
  ASSERT_EQ(A::initR(18, 8, HintNone, mem.data(), ib.data()), StatusOk);
  std::vector<double> r(18, 1.0), o(18);
  EXPECT_EQ(A::fwdR[kPerm](r.data(), o.data(), reinterpret_cast<const A::SpecR*>(mem.data()), nullptr), StatusOk);
  EXPECT_EQ(o[0], 18.0);
}

// Work sizes of each path, from the plan's formulas (each rounded to 64 plus the 64 bytes of slack).
TEST(DftSpecs, PathSizes) {
  using D = Api<Wyq64f>;
  using F = Api<Wyq32f>;
  struct Case {
    const char* what;
    StatusCode (*size)(int32_t, int32_t, AlgHint, int32_t*, int32_t*, int32_t*);
    int32_t n, work;
  };
  const Case cases[] = {
      {"direct 17 C_64fc", D::sizeC, 17, 320 + 64},           // 17 x 16
      {"direct 34 R_64f", D::sizeR, 34, 320 + 64},            // half 17, 16 bytes an element
      {"direct 17 R_64f", D::sizeR, 17, 192 + 64},            // 17 x 8
      {"direct 47 R_32f", F::sizeR, 47, 192 + 64},            // 47 x 4
      {"plan 18 C_64fc", D::sizeC, 18, 448 + 64},             // 18 x 16 + 128
      {"plan 51 C_32fc", F::sizeC, 51, 704 + 64},             // (51 + 17) x 8 + 128
      {"plan 646 C_64fc", D::sizeC, 646, 11072 + 64},         // (646 + 38) x 16 + 128
      {"plan 289 C_64fc", D::sizeC, 289, 5056 + 64},          // (289 + 17) x 16 + 128
  };
  for (const Case& c : cases) {
    Sizes z;
    ASSERT_EQ(query(c.size, c.n, FftNoScale, &z), StatusOk) << c.what;
    EXPECT_EQ(z.w, c.work) << c.what;
    EXPECT_EQ(z.i, ((c.size == F::sizeC || c.size == F::sizeR ? 8 : 16) * c.n + 63) / 64 * 64 + 64) << c.what;
  }
  // Powers of two: the FFT's sizes rounded, plus the header and the slack.
  for (int order : {5, 10, 17}) {
    int32_t s, i, w;
    ASSERT_EQ(wyqsFFTGetSize_C_64fc(order, FftScaleInv, HintNone, &s, &i, &w), StatusOk);
    Sizes z;
    ASSERT_EQ(query(D::sizeC, 1 << order, FftScaleInv, &z), StatusOk);
    auto r = [](int32_t v) { return (v + 63) / 64 * 64; };
    EXPECT_EQ(z.s, 576 + r(s) + 64);
    EXPECT_EQ(z.i, i ? r(i) + 64 : 0);
    EXPECT_EQ(z.w, w ? r(w) + 64 : 0);
  }
}

// Length limits: 2^26 is a power of two; 2^26 + 2 and the prime 2^25 + 35 have no path in double; the
// longest chirp-z lengths whose sizes pass 2^31 - 1 are refused by the query and by Init.
TEST(DftSpecs, LengthLimits) {
  using D = Api<Wyq64f>;
  using F = Api<Wyq32f>;
  Sizes z;
  EXPECT_EQ(query(D::sizeC, 1 << 26, FftNoScale, &z), StatusOk);
  EXPECT_GT(z.s, 0);
  EXPECT_EQ(query(D::sizeC, (1 << 26) + 2, FftNoScale, &z), ErrSize);
  EXPECT_EQ(query(D::sizeR, (1 << 26) + 2, FftNoScale, &z), ErrSize);
  EXPECT_EQ(query(D::sizeC, (1 << 25) + 35, FftNoScale, &z), ErrSize);
  EXPECT_EQ(query(F::sizeC, (1 << 27) + 2, FftNoScale, &z), ErrSize);
  // 2^25 - 1 = 31 x 601 x 1801 (no plan), within the double chirp-z bound, M = 2^26.
  EXPECT_EQ(query(D::sizeC, (1 << 25) - 1, FftNoScale, &z), ErrSize);
  EXPECT_EQ(query(D::sizeS, (1 << 25) - 1, FftNoScale, &z), ErrSize);
  // 2^26 - 5 is prime, within the single bound, M = 2^27.
  EXPECT_EQ(query(F::sizeC, (1 << 26) - 5, FftNoScale, &z), ErrSize);
  std::vector<Wyq8u> mem(1024), ib(64);
  EXPECT_EQ(D::initC((1 << 25) - 1, FftNoScale, HintNone, mem.data(), ib.data()), ErrSize);
  EXPECT_EQ(F::initC((1 << 26) - 5, FftNoScale, HintNone, mem.data(), ib.data()), ErrSize);
  // A chirp-z length that fits: sizes positive and below 2^31.
  EXPECT_EQ(query(D::sizeC, 4194301, FftNoScale, &z), StatusOk);  // prime
  EXPECT_GT(z.s, 0);
  EXPECT_GT(z.w, 0);
}

// ---- Goertzel ------------------------------------------------------------------------------------------

LC goertzRef(const std::vector<LC>& x, long double f) {
  LC s = 0;
  const long double pi = 3.141592653589793238462643383279502884L;
  for (size_t n = 0; n < x.size(); ++n) {
    const long double a = -2 * pi * fmodl(f * n, 1.0L);
    s += x[n] * LC(cosl(a), sinl(a));
  }
  return s;
}

TEST(Goertzel, AgainstSum) {
  const long double pi = 3.141592653589793238462643383279502884L;
  for (int len : {1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 64, 100, 1001}) {
    const std::vector<LC> x = randomSignal<Wyq32f>(len, 50 + len, false);
    std::vector<Wyq64f> r64(len);
    std::vector<Wyq64fc> c64(len);
    std::vector<Wyq32f> r32(len);
    std::vector<Wyq32fc> c32(len);
    std::vector<Wyq16s> r16(len);
    std::vector<Wyq16sc> c16(len);
    std::vector<LC> xr(len), xi16(len), xr16(len);
    for (int i = 0; i < len; ++i) {
      r64[i] = double(x[i].real()), c64[i] = Wyq64fc{double(x[i].real()), double(x[i].imag())};
      r32[i] = float(x[i].real()), c32[i] = Wyq32fc{float(x[i].real()), float(x[i].imag())};
      r16[i] = Wyq16s(lrintl(x[i].real() * 1000)), c16[i] = Wyq16sc{r16[i], Wyq16s(lrintl(x[i].imag() * 1000))};
      xr[i] = LC(x[i].real(), 0), xr16[i] = LC(r16[i], 0), xi16[i] = LC(c16[i].re, c16[i].im);
    }
    const long double nrm = norm2(x) + 1;
    for (long double f : {0.0L, fmodl(1.0L / len, 1.0L), 0.25L, 0.3L, 0.999L, 3.0L / len - std::floor(3.0L / len)}) {
      const long double rot = 2 * pi * fmodl(f * len, 1.0L);
      const LC e(cosl(rot), sinl(rot));  // the double forms' phase reference
      Wyq64fc g;
      ASSERT_EQ(wyqsGoertz_64f(r64.data(), len, &g, double(f)), StatusOk);
      EXPECT_LT(std::abs(LC(g.re, g.im) - e * goertzRef(xr, double(f))), 1e-13L * nrm * len) << len << " " << double(f);
      ASSERT_EQ(wyqsGoertz_64fc(c64.data(), len, &g, double(f)), StatusOk);
      EXPECT_LT(std::abs(LC(g.re, g.im) - e * goertzRef(x, double(f))), 1e-13L * nrm * len) << len;
      Wyq32fc h;
      const float ff = float(f);
      ASSERT_EQ(wyqsGoertz_32f(r32.data(), len, &h, ff), StatusOk);
      EXPECT_LT(std::abs(LC(h.re, h.im) - goertzRef(xr, ff)), 2e-6L * nrm * sqrtl(len)) << len << " " << ff;
      ASSERT_EQ(wyqsGoertz_32fc(c32.data(), len, &h, ff), StatusOk);
      EXPECT_LT(std::abs(LC(h.re, h.im) - goertzRef(x, ff)), 2e-6L * nrm * sqrtl(len)) << len;
      Wyq16sc q;
      ASSERT_EQ(wyqsGoertz_16s_Sfs(r16.data(), len, &q, ff, 4), StatusOk);
      LC want = goertzRef(xr16, ff) / 16.0L;
      EXPECT_LE(fabsl(q.re - std::max(-32768.0L, std::min(32767.0L, want.real()))), 1.0L + 1e-3L * len) << len;
      EXPECT_LE(fabsl(q.im - std::max(-32768.0L, std::min(32767.0L, want.imag()))), 1.0L + 1e-3L * len) << len;
      ASSERT_EQ(wyqsGoertz_16sc_Sfs(c16.data(), len, &q, ff, 4), StatusOk);
      want = goertzRef(xi16, ff) / 16.0L;
      EXPECT_LE(fabsl(q.re - std::max(-32768.0L, std::min(32767.0L, want.real()))), 1.0L + 1e-3L * len) << len;
      EXPECT_LE(fabsl(q.im - std::max(-32768.0L, std::min(32767.0L, want.imag()))), 1.0L + 1e-3L * len) << len;
    }
  }
}

TEST(Goertzel, WorkedValues) {
  const double one = 1.0;
  Wyq64fc g;
  ASSERT_EQ(wyqsGoertz_64f(&one, 1, &g, 0.25), StatusOk);
  EXPECT_NEAR(g.re, 0.0, 1e-15);
  EXPECT_NEAR(g.im, 1.0, 1e-15);
  const float onef = 1.0f;
  Wyq32fc h;
  ASSERT_EQ(wyqsGoertz_32f(&onef, 1, &h, 0.25f), StatusOk);
  EXPECT_EQ(h.re, 1.0f);
  EXPECT_EQ(h.im, 0.0f);
  // f = 0: the plain sum, and no imaginary offset in the single real forms.
  std::vector<double> d(1000, 0.5);
  ASSERT_EQ(wyqsGoertz_64f(d.data(), 1000, &g, 0.0), StatusOk);
  EXPECT_EQ(g.im, 0.0);
  EXPECT_NEAR(g.re, 500.0, 1e-9);
  std::vector<float> f(1000, 0.5f);
  ASSERT_EQ(wyqsGoertz_32f(f.data(), 1001 - 1, &h, 0.0f), StatusOk);
  EXPECT_EQ(h.im, 0.0f);
  EXPECT_EQ(h.re, 500.0f);
  std::vector<Wyq16s> s(1003, 1);
  Wyq16sc q;
  ASSERT_EQ(wyqsGoertz_16s_Sfs(s.data(), 1003, &q, 0.0f, 0), StatusOk);
  EXPECT_TRUE(q.re == 1003 && q.im == 0);
}

// Scale factor, rounding to nearest even, saturation and the clamp of the factor; the caller's rounding
// mode is kept.
TEST(Goertzel, ScaleFactor16s) {
  struct Case {
    Wyq16s x;
    int sf;
    Wyq16s want;
  };
  const Case cases[] = {{5, 1, 2},          {3, 1, 2},           {7, 1, 4},     {-5, 1, -2},     {5, 2, 1},
                        {32767, -1, 32767}, {-32768, -1, -32768}, {1, 200, 0},  {1, -200, 32767}, {-1, -127, -32768},
                        {100, 0, 100},      {9, 3, 1}};
  const int saved = fegetround();
  fesetround(FE_TOWARDZERO);
  for (const Case& c : cases) {
    Wyq16sc q;
    ASSERT_EQ(wyqsGoertz_16s_Sfs(&c.x, 1, &q, 0.0f, c.sf), StatusOk);
    EXPECT_EQ(q.re, c.want) << c.x << " sf " << c.sf;
    EXPECT_EQ(q.im, 0);
    const Wyq16sc xc{c.x, c.x};
    ASSERT_EQ(wyqsGoertz_16sc_Sfs(&xc, 1, &q, 0.0f, c.sf), StatusOk);
    EXPECT_TRUE(q.re == c.want && q.im == c.want) << c.x << " sf " << c.sf;
  }
  EXPECT_EQ(fegetround(), FE_TOWARDZERO);
  fesetround(saved);
}

// The double forms' coefficients are wyqsSinCos_64f_A53's pair for 2 pi f, whatever the caller's MXCSR
// (rounding, flush-to-zero, denormals-are-zero); the recurrence itself runs in the caller's state. The
// reference repeats the recurrence in the stated order with the pair from this build's vector-math
// deliverable.
TEST(Goertzel, DoubleCoefficientsAreTheSineCosinePair) {
  using SinCos = StatusCode (*)(const Wyq64f*, Wyq64f*, Wyq64f*, int32_t);
  SinCos sinCos = nullptr;
  std::string error;
  for (const Build& b : runnableBuilds("wyqvecmath", &error))
    if (b.code == WYQ_TEST_CODE) sinCos = reinterpret_cast<SinCos>(exportOf(b, "wyqsSinCos_64f_A53", &error));
  if (!sinCos) GTEST_SKIP() << "no vector-math build " << WYQ_TEST_CODE << " listed: " << error;
  std::vector<double> fs = {0.0, 0x1p-1074, 0x1p-1030, 1e-17, 0.125, 0.25, 0.5, 0.75, std::nextafter(1.0, 0.0)};
  Rng rng(134);
  for (int i = 0; i < 300; ++i) fs.push_back(double(rng.next() >> 11) * 0x1p-53);
  const int len = 37;
  const std::vector<LC> x = randomSignal<Wyq32f>(len, 7, false);
  std::vector<Wyq64f> r(len);
  std::vector<Wyq64fc> z(len);
  for (int i = 0; i < len; ++i) r[i] = double(x[i].real()), z[i] = Wyq64fc{double(x[i].real()), double(x[i].imag())};
  const auto bits = [](double v) { uint64_t b; std::memcpy(&b, &v, 8); return b; };
  const auto mul = [](double a, double b) {  // each product rounded on its own, as the kernels do
    volatile double p = a * b;
    return double(p);
  };
  const uint32_t saved = _mm_getcsr();
  for (const uint32_t word : {0x1F80u, 0x7F80u, 0x3F80u, 0x5F80u, 0x9FC0u}) {
    for (const double f : fs) {
      _mm_setcsr(word);
      const double theta = 6.283185307179586 * f;  // rounded in the caller's mode, as the kernels do
      double s, c;
      const StatusCode st = sinCos(&theta, &s, &c, 1);
      const double c2 = 2 * c;
      double r1 = 0, r2 = 0, i1 = 0, i2 = 0, q1 = 0, q2 = 0;
      for (int n = 0; n < len; ++n) {
        const double t = (z[n].re - r2) + mul(c2, r1), u = (z[n].im - i2) + mul(c2, i1);
        const double v = (r[n] - q2) + mul(c2, q1);
        r2 = r1, r1 = t, i2 = i1, i1 = u, q2 = q1, q1 = v;
      }
      const double wantC[2] = {mul(c, r1) - r2 - mul(s, i1), mul(c, i1) - i2 + mul(s, r1)};
      const double wantR[2] = {mul(c, q1) - q2, mul(s, q1)};
      Wyq64fc g, h;
      const StatusCode sc = wyqsGoertz_64fc(z.data(), len, &g, f), sr = wyqsGoertz_64f(r.data(), len, &h, f);
      _mm_setcsr(saved);
      ASSERT_EQ(st, StatusOk);
      ASSERT_EQ(sc, StatusOk);
      ASSERT_EQ(sr, StatusOk);
      EXPECT_EQ(bits(g.re), bits(wantC[0])) << std::hexfloat << f << " mxcsr " << std::hex << word;
      EXPECT_EQ(bits(g.im), bits(wantC[1])) << std::hexfloat << f << " mxcsr " << std::hex << word;
      EXPECT_EQ(bits(h.re), bits(wantR[0])) << std::hexfloat << f << " mxcsr " << std::hex << word;
      EXPECT_EQ(bits(h.im), bits(wantR[1])) << std::hexfloat << f << " mxcsr " << std::hex << word;
    }
  }
}

// The single and 16-bit forms bit for bit against the four-lane scheme written out one lane and one
// operation at a time (each product rounded on its own; finite samples, so the order of two terms of a
// sum cannot show): constants in double from wyqsSinCos_64f_A50 / _A26's pair, rounded to float; lanes
// Horner-stepped by e^(-4 i theta) from the last block back; lanes 2 and 3 absorbing the two leading
// samples nearest the blocks; the leading sample x_0 (odd len mod 4) and the weighted lanes summed in
// lane order. Every length 1 .. 13 (the tails of three blocks and one more) and a few longer, arrays
// flush against a no-access page at either end (so every alignment of the last block meets the page).
TEST(Goertzel, SingleLanesAreTheDefinedScheme) {
  using SinCos = StatusCode (*)(const Wyq64f*, Wyq64f*, Wyq64f*, int32_t);
  SinCos a50 = nullptr, a26 = nullptr;
  std::string error;
  for (const Build& b : runnableBuilds("wyqvecmath", &error))
    if (b.code == WYQ_TEST_CODE) {
      a50 = reinterpret_cast<SinCos>(exportOf(b, "wyqsSinCos_64f_A50", &error));
      a26 = reinterpret_cast<SinCos>(exportOf(b, "wyqsSinCos_64f_A26", &error));
    }
  if (!a50 || !a26) GTEST_SKIP() << "no vector-math build " << WYQ_TEST_CODE << " listed: " << error;
  const auto mul = [](float a, float b) {
    volatile float p = a * b;
    return float(p);
  };
  using CF = std::complex<float>;
  // P of the samples x (imaginary parts 0 for real input) at f, with the pair of sc.
  const auto scheme = [&](const std::vector<CF>& x, float f, SinCos sc) {
    const double theta = 6.283185307179586 * double(f);
    double sd, cd;
    EXPECT_EQ(sc(&theta, &sd, &cd, 1), StatusOk);
    const double c2 = 2 * cd * cd - 1, s2 = 2 * cd * sd;
    const float cm[5] = {1.0f, float(cd), float(c2), float((4 * cd * cd - 3) * cd), float(2 * c2 * c2 - 1)};
    const float sm[5] = {0.0f, float(sd), float(s2), float((3 - 4 * sd * sd) * sd), float(2 * c2 * s2)};
    const int len = int(x.size()), r = len % 4, K = len / 4;
    const auto step = [&](CF a, CF v) {  // v + a e^(-4 i theta)
      return CF((v.real() + mul(a.real(), cm[4])) + mul(a.imag(), sm[4]),
                (v.imag() + mul(a.imag(), cm[4])) - mul(a.real(), sm[4]));
    };
    CF A[4] = {};
    int w[4] = {r, r + 1, r + 2, r + 3};
    for (int b = K - 1; b >= 0; --b)
      for (int j = 0; j < 4; ++j) A[j] = step(A[j], x[r + 4 * b + j]);
    if (r >= 2)
      for (int j = 2; j < 4; ++j) A[j] = step(A[j], x[r - 4 + j]), w[j] -= 4;
    CF p = 0;
    if (r % 2 == 1) p = CF(0.0f + x[0].real(), 0.0f + x[0].imag());
    for (int j = 0; j < 4; ++j) {
      const float c = cm[w[j]], s = sm[w[j]];
      p = CF(p.real() + (mul(A[j].real(), c) + mul(A[j].imag(), s)),
             p.imag() + (mul(A[j].imag(), c) - mul(A[j].real(), s)));
    }
    return p;
  };
  const auto toInt = [](float v) {
    if (v > 32767.0f) v = 32767.0f;
    if (v < -32768.0f) v = -32768.0f;
    return Wyq16s(std::nearbyint(v));
  };
  const auto bits = [](float v) { uint32_t b; std::memcpy(&b, &v, 4); return b; };
  std::vector<int> lens;
  for (int n = 1; n <= 13; ++n) lens.push_back(n);
  for (int n : {16, 17, 18, 19, 64, 101, 1002}) lens.push_back(n);
  for (const int len : lens) {
    const std::vector<LC> z = randomSignal<Wyq32f>(len, 90 + len, false);
    std::vector<CF> xr(len), xc(len), hr(len), hc(len);
    for (int i = 0; i < len; ++i) {
      xr[i] = CF(float(z[i].real()), 0.0f), xc[i] = CF(float(z[i].real()), float(z[i].imag()));
      hr[i] = CF(std::nearbyint(float(z[i].real()) * 20000.0f), 0.0f);
      hc[i] = CF(hr[i].real(), std::nearbyint(float(z[i].imag()) * 20000.0f));
    }
    for (const Guard side : {Guard::After, Guard::Before}) {
      GuardedBuffer<Wyq32f> r32(len, side);
      GuardedBuffer<Wyq32fc> c32(len, side);
      GuardedBuffer<Wyq16s> r16(len, side);
      GuardedBuffer<Wyq16sc> c16(len, side);
      for (int i = 0; i < len; ++i) {
        r32[i] = xr[i].real(), c32[i] = Wyq32fc{xc[i].real(), xc[i].imag()};
        r16[i] = Wyq16s(hr[i].real()), c16[i] = Wyq16sc{Wyq16s(hc[i].real()), Wyq16s(hc[i].imag())};
      }
      for (const float f : {0.0f, 0.1234f, 0.25f, 0.5f, 0.77f, float(3.0 / len - std::floor(3.0 / len))}) {
        Wyq32fc g;
        ASSERT_EQ(wyqsGoertz_32f(r32.data(), len, &g, f), StatusOk);
        CF want = scheme(xr, f, a50);
        EXPECT_EQ(bits(g.re), bits(want.real())) << "32f len " << len << " f " << f;
        EXPECT_EQ(bits(g.im), bits(want.imag())) << "32f len " << len << " f " << f;
        ASSERT_EQ(wyqsGoertz_32fc(c32.data(), len, &g, f), StatusOk);
        want = scheme(xc, f, a50);
        EXPECT_EQ(bits(g.re), bits(want.real())) << "32fc len " << len << " f " << f;
        EXPECT_EQ(bits(g.im), bits(want.imag())) << "32fc len " << len << " f " << f;
        for (const int sf : {0, 3}) {
          const float m = std::ldexp(1.0f, -sf);
          Wyq16sc q;
          ASSERT_EQ(wyqsGoertz_16s_Sfs(r16.data(), len, &q, f, sf), StatusOk);
          want = scheme(hr, f, a26);
          EXPECT_EQ(q.re, toInt(want.real() * m)) << "16s len " << len << " f " << f;
          EXPECT_EQ(q.im, toInt(want.imag() * m)) << "16s len " << len << " f " << f;
          ASSERT_EQ(wyqsGoertz_16sc_Sfs(c16.data(), len, &q, f, sf), StatusOk);
          want = scheme(hc, f, a26);
          EXPECT_EQ(q.re, toInt(want.real() * m)) << "16sc len " << len << " f " << f;
          EXPECT_EQ(q.im, toInt(want.imag() * m)) << "16sc len " << len << " f " << f;
        }
      }
    }
  }
}

TEST(Goertzel, CheckOrder) {
  double x[4] = {1, 2, 3, 4};
  Wyq64fc g{7, 7};
  EXPECT_EQ(wyqsGoertz_64f(nullptr, 0, &g, 0.5), ErrNullPointer);
  EXPECT_EQ(wyqsGoertz_64f(x, 4, nullptr, 0.5), ErrNullPointer);
  EXPECT_EQ(wyqsGoertz_64f(x, 0, &g, 2.0), ErrSize);
  EXPECT_EQ(wyqsGoertz_64f(x, -1, &g, 0.5), ErrSize);
  EXPECT_EQ(wyqsGoertz_64f(x, 4, &g, 1.0), ErrRelFreq);
  EXPECT_EQ(wyqsGoertz_64f(x, 4, &g, -0.01), ErrRelFreq);
  EXPECT_EQ(wyqsGoertz_64f(x, 4, &g, std::nan("")), ErrRelFreq);
  EXPECT_EQ(g.re, 7.0);
  float xf[4] = {1, 2, 3, 4};
  Wyq32fc h;
  EXPECT_EQ(wyqsGoertz_32f(xf, 4, &h, 1.0f), ErrRelFreq);
  EXPECT_EQ(wyqsGoertz_32fc(nullptr, 4, &h, 0.5f), ErrNullPointer);
  Wyq16s s[2] = {1, 2};
  Wyq16sc q;
  EXPECT_EQ(wyqsGoertz_16s_Sfs(s, 0, &q, 0.5f, 0), ErrSize);
  EXPECT_EQ(wyqsGoertz_16sc_Sfs(nullptr, 2, &q, 0.5f, 0), ErrNullPointer);
  EXPECT_EQ(wyqsGoertz_64fc(nullptr, 2, &g, 0.0), ErrNullPointer);
  Wyq64fc c[1] = {{1, 1}};
  EXPECT_EQ(wyqsGoertz_64fc(c, 1, &g, 0.0), StatusOk);
}

// ---- every build gives the same bits ---------------------------------------------------------------------

// A build's transform `fn` with the spec of its kind for n points and flag, and a work buffer.
struct BuiltDft {
  void* fn = nullptr;
  std::vector<Wyq8u> spec, work;
};
void prepareDft(const Build& b, const char* kind, const char* fn, int n, int flag, BuiltDft* d) {
  using SizeFn = StatusCode (*)(int32_t, int32_t, AlgHint, int32_t*, int32_t*, int32_t*);
  using InitFn = StatusCode (*)(int32_t, int32_t, AlgHint, Wyq8u*, Wyq8u*);
  std::string error;
  auto size = reinterpret_cast<SizeFn>(exportOf(b, ("wyqsDFTGetSize_" + std::string(kind)).c_str(), &error));
  auto init = reinterpret_cast<InitFn>(exportOf(b, ("wyqsDFTInit_" + std::string(kind)).c_str(), &error));
  d->fn = exportOf(b, fn, &error);
  ASSERT_TRUE(size && init && d->fn) << error;
  int32_t s, i, w;
  ASSERT_EQ(size(n, flag, HintNone, &s, &i, &w), StatusOk);
  std::vector<Wyq8u> ib(i + 1);
  d->spec.assign(s, 0), d->work.assign(w + 1, 0);
  ASSERT_EQ(init(n, flag, HintNone, d->spec.data(), ib.data()), StatusOk);
}

TEST(DftCrossBuild, BuildsAgree) {
  std::string error;
  const std::vector<Build> builds = runnableBuilds("wyqsignal", &error);
  ASSERT_TRUE(error.empty()) << error;
  using CFn = StatusCode (*)(const void*, void*, const void*, Wyq8u*);
  using SFn = StatusCode (*)(const void*, const void*, void*, void*, const void*, Wyq8u*);
  struct Case {
    const char *kind, *fn;
    bool split;
    int n;
    size_t values;  // of the destination(s)
  };
  const Case cases[] = {
      {"C_64fc", "wyqsDFTFwd_CToC_64fc", false, 60, 120},  {"C_64fc", "wyqsDFTInv_CToC_64fc", false, 97, 194},
      {"C_64fc", "wyqsDFTFwd_CToC_64fc", false, 53, 106},  {"C_64f", "wyqsDFTInv_CToC_64f", true, 646, 646},
      {"R_64f", "wyqsDFTFwd_RToCCS_64f", false, 1000, 1002}, {"R_64f", "wyqsDFTInv_PackToR_64f", false, 4099, 4099},
      {"C_32fc", "wyqsDFTFwd_CToC_32fc", false, 51, 102},  {"C_32f", "wyqsDFTFwd_CToC_32f", true, 720, 720},
      {"R_32f", "wyqsDFTFwd_RToPack_32f", false, 194, 194}, {"R_32f", "wyqsDFTInv_CCSToR_32f", false, 53, 53},
      {"C_32f", "wyqsDFTFwd_CToC_32f", true, 1001, 1001},  {"C_32fc", "wyqsDFTInv_CToC_32fc", false, 30030, 60060},
      {"C_64fc", "wyqsDFTFwd_CToC_64fc", false, 100000, 200000},
      {"C_64fc", "wyqsDFTFwd_CToC_64fc", false, 1748, 3496}, {"C_32f", "wyqsDFTInv_CToC_32f", true, 289, 289},
      {"R_64f", "wyqsDFTFwd_RToPerm_64f", false, 89, 89},    {"R_32f", "wyqsDFTInv_PermToR_32f", false, 47, 47},
      {"R_64f", "wyqsDFTFwd_RToPack_64f", false, 525, 525},  {"R_32f", "wyqsDFTInv_PackToR_32f", false, 2025, 2025},
      {"C_64f", "wyqsDFTFwd_CToC_64f", true, 1372, 1372},  {"R_64f", "wyqsDFTInv_CCSToR_64f", false, 801, 801},
  };
  for (const Case& c : cases) {
    const bool dbl = std::string(c.kind).find("64") != std::string::npos;
    const size_t e = dbl ? 8 : 4, n = c.values;
    std::vector<double> in64(2 * n + 4);
    std::vector<float> in32(2 * n + 4);
    fillUniform(in64.data(), in64.size(), 9, -1.0, 1.0);
    for (size_t i = 0; i < in32.size(); ++i) in32[i] = static_cast<float>(in64[i]);
    const void* in = dbl ? static_cast<const void*>(in64.data()) : in32.data();
    std::vector<unsigned char> first;
    for (const Build& b : builds) {
      BuiltDft d;
      prepareDft(b, c.kind, c.fn, c.n, FftScaleSqrt, &d);
      ASSERT_FALSE(HasFatalFailure());
      std::vector<unsigned char> out(2 * n * e + 16, 0);
      if (c.split)
        ASSERT_EQ(reinterpret_cast<SFn>(d.fn)(in, static_cast<const char*>(in) + n * e, out.data(),
                                              out.data() + n * e, d.spec.data(), d.work.data()),
                  StatusOk);
      else
        ASSERT_EQ(reinterpret_cast<CFn>(d.fn)(in, out.data(), d.spec.data(), d.work.data()), StatusOk);
      if (first.empty()) first = out;
      else EXPECT_TRUE(first == out) << b.name << " " << c.fn << " N " << c.n;
    }
  }
  // Every length up to 64, every kind and direction, in all four rounding modes: the directed modes show a
  // sign that one build applies to a constant before the rounded product and another after it (to nearest
  // and toward zero the two agree). Specs are made to nearest; only the transform runs in the mode.
  struct Fn {
    const char *kind, *name;
    bool split, dbl, cplx;
  };
  const Fn fns[] = {
      {"C_64fc", "wyqsDFTFwd_CToC_64fc", false, true, true},  {"C_64fc", "wyqsDFTInv_CToC_64fc", false, true, true},
      {"C_64f", "wyqsDFTFwd_CToC_64f", true, true, true},     {"C_64f", "wyqsDFTInv_CToC_64f", true, true, true},
      {"R_64f", "wyqsDFTFwd_RToPerm_64f", false, true, false}, {"R_64f", "wyqsDFTInv_PermToR_64f", false, true, false},
      {"C_32fc", "wyqsDFTFwd_CToC_32fc", false, false, true}, {"C_32fc", "wyqsDFTInv_CToC_32fc", false, false, true},
      {"C_32f", "wyqsDFTFwd_CToC_32f", true, false, true},    {"C_32f", "wyqsDFTInv_CToC_32f", true, false, true},
      {"R_32f", "wyqsDFTFwd_RToPerm_32f", false, false, false}, {"R_32f", "wyqsDFTInv_PermToR_32f", false, false, false},
  };
  const auto& modes = wyq::test::kRoundingModes;
  const int saved = fegetround();
  for (const Fn& f : fns)
    for (int flag : {int(FftNoScale), int(FftScaleSqrt)})
      for (int n = 1; n <= 64; ++n) {
        const size_t e = f.dbl ? 8 : 4, vals = f.cplx ? 2 * size_t(n) : size_t(n);
        std::vector<double> in64(vals);
        fillUniform(in64.data(), vals, 1000 + n, -1.0, 1.0);
        std::vector<unsigned char> in(vals * e);
        for (size_t k = 0; k < vals; ++k) {
          const float v32 = static_cast<float>(in64[k]);
          std::memcpy(&in[k * e], f.dbl ? static_cast<const void*>(&in64[k]) : &v32, e);
        }
        std::vector<std::vector<unsigned char>> first(4);
        for (const Build& b : builds) {
          BuiltDft d;
          prepareDft(b, f.kind, f.name, n, flag, &d);
          ASSERT_FALSE(HasFatalFailure());
          for (int m = 0; m < 4; ++m) {
            std::vector<unsigned char> out(vals * e);
            const size_t half = f.split ? vals / 2 * e : 0;
            fesetround(modes[m].mode);
            const StatusCode st =
                f.split ? reinterpret_cast<SFn>(d.fn)(in.data(), in.data() + half, out.data(), out.data() + half,
                                                      d.spec.data(), d.work.data())
                        : reinterpret_cast<CFn>(d.fn)(in.data(), out.data(), d.spec.data(), d.work.data());
            fesetround(saved);
            ASSERT_EQ(st, StatusOk) << b.name << " " << f.name << " N " << n;
            if (first[m].empty()) first[m] = out;
            else
              EXPECT_TRUE(first[m] == out) << b.name << " " << f.name << " N " << n << " flag " << flag << " "
                                           << modes[m].name;
          }
        }
      }
  // Goertzel of single precision.
  std::vector<float> x(1003);
  fillUniform(x.data(), x.size(), 3, -1.0f, 1.0f);
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsGoertz_32f", 1, [&](decltype(&wyqsGoertz_32f) g, Wyq32fc* out) {
    return g(x.data(), 1003, out, 0.123f);
  }));
}

}  // namespace
