// The large blocked transforms through the exported entries: complex orders 17 (double) or 18 (float) to
// 22 (23 and 24 forward only; split forms to 22) and the real orders one above up to 22, one transform per
// form and direction, against FFTW (double precision,
// the x86-64 tests) or, without it, the long-double reference up to order 20; every order also returns to
// its input through the inverse. Out-of-place calls leave the source alone and match the in-place call
// bit for bit; the split forms with the real plane in place and the imaginary plane out of place match
// both planes out of place. Arrays are aligned to the element only.
//
// WYQ_FFT_LARGE_MAX_ORDER=n runs every form up to order n (at most the kinds' highest orders): the long
// run; the highest orders need several GiB of memory.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "signal/transform/fft_api.h"
#include "signal/transform/fft_reference.h"
#include "signal/transform/fftw_oracle.h"
#include "support/buffers.h"
#include "support/compare.h"
#include "support/random.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;
using namespace wyq::test::fft;

namespace {

using CD = std::complex<double>;

// The highest order a test visits: `usual` (24 for the interleaved complex transforms, 22 for the split and
// real ones, to keep the usual run short) unless the environment names another.
int maxOrder(int kindMax, int usual) {
  const char* e = std::getenv("WYQ_FFT_LARGE_MAX_ORDER");
  const int m = e ? std::atoi(e) : usual;
  return m < kindMax ? m : kindMax;
}

// The reference transform of x (unscaled), or an empty vector where none is at hand.
std::vector<CD> oracle(const std::vector<CD>& x, int sign) {
  if (Fftw::get().available()) return Fftw::get().dft(x, sign);
  if (x.size() > (size_t{1} << 20)) return {};
  std::vector<LC> xl(x.begin(), x.end());
  const std::vector<LC> y = dft(std::move(xl), sign);
  return std::vector<CD>(y.begin(), y.end());
}

// max |got - s want| within c log2(N) eps ||x||_2 (c = 2), and the RMS error within c log2(N) eps of the
// RMS of s want.
// (Squared errors in double: far below the bounds, and fast over 2^24 values.)
template <class T, class Got>
::testing::AssertionResult matches(Got got, const std::vector<CD>& want, long double normIn, long double s) {
  const size_t n = want.size();
  const double b = static_cast<double>(bound<T>(n, normIn * s)), sd = static_cast<double>(s);
  double maxErr2 = 0, errSum = 0, wantSum = 0;
  size_t at = 0;
  for (size_t k = 0; k < n; ++k) {
    const CD w = want[k] * sd, d = got(k) - w;
    const double e2 = std::norm(d);
    errSum += e2, wantSum += std::norm(w);
    if (!(e2 <= maxErr2)) maxErr2 = e2, at = k;
  }
  double lg = 0;
  while ((size_t{1} << static_cast<int>(lg)) < n) lg += 1;
  const double rel = std::sqrt(errSum / wantSum), relBound = 2 * lg * std::numeric_limits<T>::epsilon();
  if (maxErr2 <= b * b && rel <= relBound) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "max error " << std::sqrt(maxErr2) << " at " << at << " (bound " << b
                                       << "), relative rms " << rel << " (bound " << relBound << ")";
}

long double normOf(const std::vector<CD>& x) {
  long double s = 0;
  for (const CD& v : x) s += std::norm(CD(v));
  return sqrtl(s);
}

// The flag of an order: each one in turn.
int flagOf(int order) {
  static const int kFlags[4] = {FftNoScale, FftScaleInv, FftScaleFwd, FftScaleSqrt};
  return kFlags[order % 4];
}

template <class T>
class FftLarge : public ::testing::Test {};
using Precisions = ::testing::Types<Wyq32f, Wyq64f>;
TYPED_TEST_SUITE(FftLarge, Precisions);

TYPED_TEST(FftLarge, ComplexMatchOracle) {
  using T = TypeParam;
  using A = Api<T>;
  using C = typename A::Cx;
  for (int order = A::kComplexMax + 1; order <= maxOrder(sizeof(T) == 8 ? 27 : 28, 24); ++order) {
    SCOPED_TRACE("order " + std::to_string(order));
    const size_t n = size_t{1} << order;
    const int flag = flagOf(order);
    Prepared<typename A::SpecC> pc(A::sizeC, A::initC, order, flag);
    SentinelBuffer<T> src(2 * n, sizeof(T)), dst(2 * n, 2 * sizeof(T) + sizeof(T));
    fillUniform(src.data(), 2 * n, 500 + order, T(-1), T(1));
    std::vector<CD> x(n);
    for (size_t i = 0; i < n; ++i) x[i] = CD(src[2 * i], src[2 * i + 1]);
    const long double nx = normOf(x);
    std::vector<T> keep(src.data(), src.data() + 2 * n);
    // Orders 23 and 24 of the usual run: the forward transform only.
    const bool full = order <= 22 || std::getenv("WYQ_FFT_LARGE_MAX_ORDER");
    for (int inv = 0; inv < (full ? 2 : 1); ++inv) {
      const char* dir = inv ? "inverse" : "forward";
      const std::vector<CD> want = oracle(x, inv ? 1 : -1);
      const long double s = scaleOf<T>(flag, inv, n);
      auto c = inv ? A::invC : A::fwdC;
      ASSERT_EQ(c(reinterpret_cast<C*>(src.data()), reinterpret_cast<C*>(dst.data()), pc.p, pc.w()), StatusOk);
      EXPECT_TRUE(equalBits(src.data(), keep.data(), 2 * n)) << dir << ": source written";
      if (!want.empty())
        EXPECT_TRUE(matches<T>([&](size_t k) { return CD(dst[2 * k], dst[2 * k + 1]); },
                               want, nx, s)) << dir << " interleaved";
      // In place on a copy of the source, into the same bits.
      SentinelBuffer<T> io(2 * n, sizeof(T));
      std::memcpy(io.data(), keep.data(), 2 * n * sizeof(T));
      ASSERT_EQ((inv ? A::invCI : A::fwdCI)(reinterpret_cast<C*>(io.data()), pc.p, pc.w()), StatusOk);
      EXPECT_TRUE(equalBits(io.data(), dst.data(), 2 * n)) << dir << " in place";
      EXPECT_TRUE(io.intact() && src.intact() && dst.intact() && pc.work->intact());
    }
    if (!full) continue;
    // Forward then inverse returns the input times N s_fwd s_inv.
    SentinelBuffer<T> rt(2 * n, sizeof(T));
    ASSERT_EQ(A::fwdC(reinterpret_cast<C*>(src.data()), reinterpret_cast<C*>(rt.data()), pc.p, pc.w()), StatusOk);
    ASSERT_EQ(A::invCI(reinterpret_cast<C*>(rt.data()), pc.p, pc.w()), StatusOk);
    const long double f = n * scaleOf<T>(flag, false, n) * scaleOf<T>(flag, true, n);
    EXPECT_TRUE(matches<T>([&](size_t k) { return CD(rt[2 * k], rt[2 * k + 1]); }, x,
                           nx * sqrtl(n) * 2, f)) << "round trip";
  }
}

TYPED_TEST(FftLarge, SplitMatchOracle) {
  using T = TypeParam;
  using A = Api<T>;
  for (int order = A::kComplexMax + 1; order <= maxOrder(sizeof(T) == 8 ? 27 : 28, 22); ++order) {
    SCOPED_TRACE("order " + std::to_string(order));
    const size_t n = size_t{1} << order;
    const int flag = flagOf(order + 1);
    Prepared<typename A::SpecS> ps(A::sizeS, A::initS, order, flag);
    SentinelBuffer<T> re(n, sizeof(T)), im(n, 0), dre(n, 0), dim(n, sizeof(T));
    fillUniform(re.data(), n, 700 + order, T(-1), T(1));
    fillUniform(im.data(), n, 800 + order, T(-1), T(1));
    const std::vector<T> keepRe(re.data(), re.data() + n), keepIm(im.data(), im.data() + n);
    std::vector<CD> x(n);
    for (size_t i = 0; i < n; ++i) x[i] = CD(re[i], im[i]);
    const long double nx = normOf(x);
    for (int inv = 0; inv < 2; ++inv) {
      const char* dir = inv ? "inverse" : "forward";
      const std::vector<CD> want = oracle(x, inv ? 1 : -1);
      auto sp = inv ? A::invS : A::fwdS;
      ASSERT_EQ(sp(re.data(), im.data(), dre.data(), dim.data(), ps.p, ps.w()), StatusOk);
      EXPECT_TRUE(equalBits(re.data(), keepRe.data(), n) && equalBits(im.data(), keepIm.data(), n)) << dir;
      if (!want.empty())
        EXPECT_TRUE(matches<T>([&](size_t k) { return CD(dre[k], dim[k]); }, want, nx,
                               scaleOf<T>(flag, inv, n))) << dir << " split";
      // The real plane in place, the imaginary plane out of place.
      const std::vector<T> gotRe(dre.data(), dre.data() + n), gotIm(dim.data(), dim.data() + n);
      ASSERT_EQ(sp(re.data(), im.data(), re.data(), dim.data(), ps.p, ps.w()), StatusOk);
      EXPECT_TRUE(equalBits(re.data(), gotRe.data(), n)) << dir << " real plane in place";
      EXPECT_TRUE(equalBits(dim.data(), gotIm.data(), n)) << dir << " imaginary plane out of place";
      EXPECT_TRUE(equalBits(im.data(), keepIm.data(), n)) << dir;
      std::memcpy(re.data(), keepRe.data(), n * sizeof(T));
      EXPECT_TRUE(re.intact() && im.intact() && dre.intact() && dim.intact() && ps.work->intact());
    }
  }
}

// Real transforms of the orders whose half-length transform is large, one layout per order in turn.
TYPED_TEST(FftLarge, RealMatchOracle) {
  using T = TypeParam;
  using A = Api<T>;
  for (int order = A::kComplexMax + 2; order <= maxOrder(sizeof(T) == 8 ? 28 : 29, 22); ++order) {
    SCOPED_TRACE("order " + std::to_string(order));
    const size_t n = size_t{1} << order, h = n / 2;
    const int flag = flagOf(order), lay = order % 3;
    const size_t len = lay == kCcs ? n + 2 : n;
    Prepared<typename A::SpecR> pr(A::sizeR, A::initR, order, flag);
    SentinelBuffer<T> src(n, sizeof(T)), dst(len, 0);
    fillUniform(src.data(), n, 900 + order, T(-1), T(1));
    const std::vector<T> keep(src.data(), src.data() + n);
    auto posRe = [&](size_t k) -> size_t {
      if (k == 0) return 0;
      if (lay == kCcs) return 2 * k;
      if (k == h) return lay == kPerm ? 1 : n - 1;
      return lay == kPerm ? 2 * k : 2 * k - 1;
    };
    auto posIm = [&](size_t k) -> size_t { return lay == kPack ? 2 * k : 2 * k + 1; };  // 0 < k < N/2
    auto spectrumAt = [&](const T* p, size_t k) {
      return CD(p[posRe(k)], k == 0 || k == h ? 0.0 : static_cast<double>(p[posIm(k)]));
    };
    // Forward against the reference of the complex signal x + 0i.
    std::vector<CD> xc(n);
    for (size_t i = 0; i < n; ++i) xc[i] = CD(src[i], 0);
    const long double nx = normOf(xc);
    std::vector<CD> want = Fftw::get().available() ? Fftw::get().r2c(std::vector<double>(keep.begin(), keep.end()))
                                                   : oracle(xc, -1);
    std::vector<CD>().swap(xc);
    ASSERT_EQ(A::fwdR[lay](src.data(), dst.data(), pr.p, pr.w()), StatusOk);
    EXPECT_TRUE(equalBits(src.data(), keep.data(), n));
    if (!want.empty()) {
      want.resize(h + 1);
      EXPECT_TRUE(matches<T>([&](size_t k) { return spectrumAt(dst.data(), k); }, want, nx,
                             scaleOf<T>(flag, false, n))) << "forward layout " << lay;
    }
    if (lay == kCcs) EXPECT_TRUE(dst[1] == 0 && dst[n + 1] == 0 && !std::signbit(dst[1]) && !std::signbit(dst[n + 1]));
    SentinelBuffer<T> io(len, sizeof(T));
    std::memcpy(io.data(), keep.data(), n * sizeof(T));
    ASSERT_EQ(A::fwdRI[lay](io.data(), pr.p, pr.w()), StatusOk);
    EXPECT_TRUE(equalBits(io.data(), dst.data(), len)) << "forward in place";
    // Inverse of the forward result, against the reference inverse of the same half spectrum.
    std::vector<CD> half(h + 1);
    for (size_t k = 0; k <= h; ++k) half[k] = spectrumAt(dst.data(), k);
    const std::vector<T> spec(dst.data(), dst.data() + len);
    SentinelBuffer<T> out(n, sizeof(T));
    ASSERT_EQ(A::invR[lay](dst.data(), out.data(), pr.p, pr.w()), StatusOk);
    EXPECT_TRUE(equalBits(dst.data(), spec.data(), len));
    std::vector<CD> back;
    if (Fftw::get().available()) {
      const std::vector<double> r = Fftw::get().c2r(half, n);
      back.assign(r.begin(), r.end());
    }
    // Without the oracle: the round trip back to N s_fwd s_inv x.
    const long double sf = back.empty() ? n * scaleOf<T>(flag, false, n) : 1;
    if (back.empty()) back.assign(keep.begin(), keep.end());
    long double nh = 0;
    for (size_t k = 0; k <= h; ++k) nh += (k == 0 || k == h ? 1 : 2) * std::norm(half[k]);
    EXPECT_TRUE(matches<T>([&](size_t i) { return CD(out[i], 0); }, back, sqrtl(nh),
                           sf * scaleOf<T>(flag, true, n))) << "inverse layout " << lay;
    ASSERT_EQ(A::invRI[lay](dst.data(), pr.p, pr.w()), StatusOk);
    EXPECT_TRUE(equalBits(dst.data(), out.data(), n)) << "inverse in place";
    EXPECT_TRUE(src.intact() && dst.intact() && io.intact() && out.intact() && pr.work->intact());
  }
}

}  // namespace
