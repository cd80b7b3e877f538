// The power-of-two FFT through the exported entries: every order of every kind, both directions, every
// scale flag, against a long-double reference transform, with data aligned only to the element type,
// work buffers at odd offsets and sentinel margins; in-place and out-of-place calls bit for bit; the real
// layouts; the size queries, initialisation and argument checks; every build bit-identical.
//
// Error bound: max |got - want| <= c log2(N) eps ||x||_2 with c = 2 (fft_reference.h); the RMS error is
// held to half of it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "signal/transform/fft_api.h"
#include "signal/transform/fft_reference.h"
#include "support/buffers.h"
#include "support/compare.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;
using namespace wyq::test::fft;

namespace {

// Orders and flags visited: every flag up to order 12, above it the unscaled and one scaled flag.
std::vector<int> flagsFor(int order) {
  // Example: order 12 gives four flags, order 13 gives two. Those two still cover a scaled and an
  // unscaled inverse, because FftScaleInv scales the inverse only and leaves the forward direction
  // as it is.
  if (order <= 12) return {FftScaleFwd, FftScaleInv, FftScaleSqrt, FftNoScale};
  return {FftNoScale, FftScaleInv};
}

// The fixture holds no state. T is the real element type, and the bodies reach the entries of that
// precision through Api<T>, so one test body serves both float and double.
template <class T>
class FftTyped : public ::testing::Test {};
using Precisions = ::testing::Types<Wyq32f, Wyq64f>;
TYPED_TEST_SUITE(FftTyped, Precisions);

// Interleaved and split complex transforms, forward and inverse, out of place (sources left unchanged),
// in place (bit-identical), split with one plane in place.
TYPED_TEST(FftTyped, ComplexMatchReference) {
  using T = TypeParam;
  using A = Api<T>;
  // Order 0 (N = 1) is included, so the loops over n below also have to hold for a single point.
  for (int order = 0; order <= A::kComplexMax; ++order) {
    const size_t n = size_t{1} << order;
    for (int flag : flagsFor(order)) {
      SCOPED_TRACE("order " + std::to_string(order) + " flag " + std::to_string(flag));
      Prepared<typename A::SpecC> pc(A::sizeC, A::initC, order, flag);
      Prepared<typename A::SpecS> ps(A::sizeS, A::initS, order, flag);
      std::vector<T> x(2 * n);
      fillUniform(x.data(), x.size(), 1000 + order * 7 + flag, T(-1), T(1));
      std::vector<LC> xl(n);
      for (size_t i = 0; i < n; ++i) xl[i] = LC(x[2 * i], x[2 * i + 1]);
      // The error bound is relative to the norm of the input, so it is taken once here and serves
      // both directions and both storage forms.
      const long double nx = wyq::test::fft::norm2(xl);
      for (int inv = 0; inv < 2; ++inv) {
        // The reference is unscaled: the exponent sign is -1 forward and +1 inverse. The factor
        // that the flag gives this direction travels separately as s into the comparison.
        const std::vector<LC> want = wyq::test::fft::dft(xl, inv ? 1 : -1);
        const long double s = scaleOf<T>(flag, inv, n);
        // Interleaved: source and destination aligned to the element only.
        SentinelBuffer<T> src(2 * n, sizeof(T)), dst(2 * n, sizeof(T) == 8 ? 8 : 4);
        std::memcpy(src.data(), x.data(), 2 * n * sizeof(T));
        auto c = inv ? A::invC : A::fwdC;
        ASSERT_EQ(c(reinterpret_cast<typename A::Cx*>(src.data()), reinterpret_cast<typename A::Cx*>(dst.data()),
                    pc.p, pc.w()), StatusOk);
        EXPECT_TRUE(equalBits(src.data(), x.data(), 2 * n));
        std::vector<LC> got(n);
        for (size_t i = 0; i < n; ++i) got[i] = LC(dst[2 * i], dst[2 * i + 1]);
        EXPECT_TRUE(near<T>(got, want, nx, s)) << (inv ? "inverse" : "forward") << " interleaved";
        // src still holds x here, since the out-of-place call may only read it. The in-place
        // result can therefore be compared with dst bit for bit, without a second error bound.
        auto ci = inv ? A::invCI : A::fwdCI;
        ASSERT_EQ(ci(reinterpret_cast<typename A::Cx*>(src.data()), pc.p, pc.w()), StatusOk);
        EXPECT_TRUE(equalBits(src.data(), dst.data(), 2 * n)) << "in place";
        EXPECT_TRUE(src.intact());
        EXPECT_TRUE(dst.intact());
        EXPECT_TRUE(pc.work->intact());
        // Split: out of place, then the real plane in place and the imaginary plane out of place.
        SentinelBuffer<T> re(n, sizeof(T)), im(n, 0), dre(n, 0), dim(n, sizeof(T));
        for (size_t i = 0; i < n; ++i) re[i] = x[2 * i], im[i] = x[2 * i + 1];
        auto sp = inv ? A::invS : A::fwdS;
        ASSERT_EQ(sp(re.data(), im.data(), dre.data(), dim.data(), ps.p, ps.w()), StatusOk);
        for (size_t i = 0; i < n; ++i) got[i] = LC(dre[i], dim[i]);
        EXPECT_TRUE(near<T>(got, want, nx, s)) << (inv ? "inverse" : "forward") << " split";
        // The expected planes are copied out because the next call writes dim again; comparing dim
        // with itself would prove nothing.
        std::vector<T> wantRe(dre.data(), dre.data() + n), wantIm(dim.data(), dim.data() + n);
        ASSERT_EQ(sp(re.data(), im.data(), re.data(), dim.data(), ps.p, ps.w()), StatusOk);
        EXPECT_TRUE(equalBits(re.data(), wantRe.data(), n));
        EXPECT_TRUE(equalBits(dim.data(), wantIm.data(), n));
        // The mixed call above replaced re with its result, so the real plane is loaded again. The
        // imaginary plane was only a source there and still holds its input.
        for (size_t i = 0; i < n; ++i) re[i] = x[2 * i];
        auto si = inv ? A::invSI : A::fwdSI;
        ASSERT_EQ(si(re.data(), im.data(), ps.p, ps.w()), StatusOk);
        EXPECT_TRUE(equalBits(re.data(), wantRe.data(), n));
        EXPECT_TRUE(equalBits(im.data(), wantIm.data(), n));
        EXPECT_TRUE(re.intact() && im.intact() && dre.intact() && dim.intact() && ps.work->intact());
      }
    }
  }
}

// Real transforms in the three layouts, forward and inverse, in and out of place; the inverse CCS forms
// ignore src[1] and src[N + 1].
TYPED_TEST(FftTyped, RealMatchReference) {
  using T = TypeParam;
  using A = Api<T>;
  // Real orders run one higher than the complex ones: a real transform of N points can be built on
  // a complex one of N/2.
  for (int order = 0; order <= A::kComplexMax + 1; ++order) {
    const size_t n = size_t{1} << order;
    for (int flag : flagsFor(order)) {
      SCOPED_TRACE("order " + std::to_string(order) + " flag " + std::to_string(flag));
      Prepared<typename A::SpecR> pr(A::sizeR, A::initR, order, flag);
      std::vector<T> x(n);
      fillUniform(x.data(), n, 2000 + order * 5 + flag, T(-1), T(1));
      std::vector<LC> xl(n);
      for (size_t i = 0; i < n; ++i) xl[i] = LC(x[i], 0);
      const long double nx = wyq::test::fft::norm2(xl);
      // One unscaled forward spectrum serves the three layouts. The forward checks compare against
      // it, and the inverse checks draw their input from it.
      const std::vector<LC> spec = wyq::test::fft::dft(xl, -1);
      const size_t h = n / 2;
      for (int lay = kPack; lay <= kCcs; ++lay) {
        // CCS stores a (re, im) pair for k = 0 .. N/2, which is N + 2 values. For N = 1 there is
        // just the pair of X[0], so the length is 2 and not 3. The other two layouts drop the zero
        // imaginary parts and take N values.
        const size_t len = lay == kCcs ? (n == 1 ? 2 : n + 2) : n;
        // Position of Re X[k] and Im X[k] (k = 0 .. N/2) in the layout; -1 where it is not stored.
        auto posRe = [&](size_t k) -> long {
          // For N = 8 the real parts of k = 0 .. 4 sit at 0, 1, 3, 5, 7 in Pack, at 0, 2, 4, 6, 1
          // in Perm and at 0, 2, 4, 6, 8 in CCS. The test for k == 0 must come first, because for
          // N = 1 h is 0 too and X[0] belongs at position 0.
          if (k == 0) return 0;
          if (lay == kCcs) return 2 * k;
          if (k == h) return lay == kPerm ? 1 : n - 1;
          return lay == kPerm ? 2 * k : 2 * k - 1;
        };
        auto posIm = [&](size_t k) -> long {
          // X[0] and X[N/2] of a real signal have no imaginary part. Only CCS gives them a slot,
          // for N = 8 at 1 and 9. Between them Pack puts Im X[k] at 2k, right after its real part
          // at 2k - 1.
          if (k == 0 || k == h) return lay == kCcs ? long(2 * k + 1) : -1;
          return lay == kCcs ? 2 * k + 1 : lay == kPerm ? 2 * k + 1 : 2 * k;
        };
        // Forward.
        const long double sf = scaleOf<T>(flag, false, n);
        SentinelBuffer<T> src(n, sizeof(T)), dst(len, sizeof(T) == 8 ? 24 : 12);
        std::memcpy(src.data(), x.data(), n * sizeof(T));
        ASSERT_EQ(A::fwdR[lay](src.data(), dst.data(), pr.p, pr.w()), StatusOk);
        EXPECT_TRUE(equalBits(src.data(), x.data(), n));
        std::vector<LC> got(h + 1), want(h + 1);
        // Only k = 0 .. N/2 is compared; the upper half of a real signal's spectrum is the
        // conjugate mirror of the lower and is not stored.
        for (size_t k = 0; k <= h && k < n; ++k) {
          const long pi = posIm(k);
          got[k] = LC(dst[posRe(k)], pi >= 0 ? static_cast<long double>(dst[pi]) : 0.0L);
          // Where the layout has no imaginary slot, both sides get zero, so the rounding residue
          // in the reference's imaginary part does not count as an error.
          want[k] = pi >= 0 ? spec[k] : LC(spec[k].real(), 0);
          // The zero must be +0. A -0 would compare equal to 0 numerically, so the sign bit is
          // tested on its own.
          if (pi >= 0 && (k == 0 || k == h)) EXPECT_EQ(std::signbit(dst[pi]), false) << "CCS zero at " << pi;
        }
        if (n == 1) got.resize(1), want.resize(1);
        EXPECT_TRUE(near<T>(got, want, nx, sf)) << "forward layout " << lay;
        std::vector<T> fwd(dst.data(), dst.data() + len);
        // The in-place buffer has the length of the result, not of the signal: CCS grows from N
        // values to N + 2, so the caller must provide the extra room behind the input.
        SentinelBuffer<T> io(len, sizeof(T));
        std::memcpy(io.data(), x.data(), n * sizeof(T));
        ASSERT_EQ(A::fwdRI[lay](io.data(), pr.p, pr.w()), StatusOk);
        EXPECT_TRUE(equalBits(io.data(), fwd.data(), len)) << "forward in place, layout " << lay;
        EXPECT_TRUE(io.intact() && src.intact() && dst.intact());

        // Inverse of the reference spectrum written in this layout (garbage at the CCS zeros).
        const long double si = scaleOf<T>(flag, true, n);
        SentinelBuffer<T> in(len, sizeof(T)), out(n, 0);
        for (size_t k = 0; k <= h && k < n; ++k) {
          // A forward transform multiplies the norm by sqrt(N). Dividing by it keeps the inverse's
          // input at about the norm of x, whatever the order.
          in[posRe(k)] = static_cast<T>(spec[k].real() / sqrtl(n));
          if (posIm(k) >= 0) in[posIm(k)] = static_cast<T>(spec[k].imag() / sqrtl(n));
        }
        if (lay == kCcs) {
          // Written after the spectrum, so these values replace the zeros at X[0] and X[N/2]. An
          // inverse that read them would miss the bound by far. For N = 1 the two positions would
          // belong to one bin and only in[1] exists.
          in[1] = T(1234.5);
          if (n > 1) in[n + 1] = T(-777);
        }
        std::vector<LC> full(n);
        // The full spectrum is rebuilt from the values already rounded to T, so that this rounding
        // is not charged to the transform. Bins above N/2 are mirrored: for N = 8, k = 6 takes the
        // conjugate of bin 2. At 0 and N/2 the imaginary part is set to zero, which keeps the
        // garbage out of the reference.
        for (size_t k = 0; k < n; ++k) {
          const size_t kk = k <= h ? k : n - k;
          LC v(in[posRe(kk)], (kk == 0 || kk == h) ? 0.0L : static_cast<long double>(in[posIm(kk)]));
          full[k] = k <= h ? v : std::conj(v);
        }
        const std::vector<LC> back = wyq::test::fft::dft(full, 1);
        std::vector<T> inCopy(in.data(), in.data() + len);
        ASSERT_EQ(A::invR[lay](in.data(), out.data(), pr.p, pr.w()), StatusOk);
        EXPECT_TRUE(equalBits(in.data(), inCopy.data(), len));
        std::vector<LC> y(n), yw(n);
        for (size_t i = 0; i < n; ++i) y[i] = LC(out[i], 0), yw[i] = LC(back[i].real(), 0);
        EXPECT_TRUE(near<T>(y, yw, wyq::test::fft::norm2(full), si)) << "inverse layout " << lay;
        std::vector<T> inv(out.data(), out.data() + n);
        // in still holds the spectrum with its garbage, as checked above, so the in-place form
        // must ignore those slots as well. Only the N signal values are compared; the last two
        // values of the CCS buffer are not part of the result.
        ASSERT_EQ(A::invRI[lay](in.data(), pr.p, pr.w()), StatusOk);
        EXPECT_TRUE(equalBits(in.data(), inv.data(), n)) << "inverse in place, layout " << lay;
        EXPECT_TRUE(in.intact() && out.intact() && pr.work->intact());
      }
    }
  }
}

// Forward then inverse returns x (FftScaleInv, FftScaleFwd, FftScaleSqrt) or N x (FftNoScale).
TYPED_TEST(FftTyped, RoundTrips) {
  using T = TypeParam;
  using A = Api<T>;
  for (int order : {0, 1, 3, 5, 6, 7, 11, 14, 15, A::kComplexMax}) {
    const size_t n = size_t{1} << order;
    for (int flag : {FftScaleFwd, FftScaleInv, FftScaleSqrt, FftNoScale}) {
      Prepared<typename A::SpecC> pc(A::sizeC, A::initC, order, flag);
      std::vector<T> x(2 * n), y(2 * n);
      fillUniform(x.data(), x.size(), 77 + order, T(-1), T(1));
      ASSERT_EQ(A::fwdC(reinterpret_cast<typename A::Cx*>(x.data()), reinterpret_cast<typename A::Cx*>(y.data()),
                        pc.p, pc.w()), StatusOk);
      ASSERT_EQ(A::invCI(reinterpret_cast<typename A::Cx*>(y.data()), pc.p, pc.w()), StatusOk);
      // The two scaling factors multiply to 1/N for the three scaling flags: 1/N and 1, 1 and 1/N,
      // or 1/sqrt(N) twice. Without scaling the signal comes back N times as large.
      const long double f = flag == FftNoScale ? n : 1;
      std::vector<LC> got(n), want(n);
      for (size_t i = 0; i < n; ++i) got[i] = LC(y[2 * i], y[2 * i + 1]), want[i] = LC(x[2 * i], x[2 * i + 1]);
      // The inverse starts from data whose unscaled norm is sqrt(N) times that of x, and its
      // rounding error grows with that norm. The factor 2 makes room for the errors of two
      // transforms in a row.
      EXPECT_TRUE(near<T>(got, want, wyq::test::fft::norm2(want) * sqrtl(n) * 2, f)) << order << " " << flag;
    }
  }
}

// Layout rows of the real transforms for N = 1, 2, 4 and 8.
TEST(FftReal, LayoutRows) {
  // One signal x and its unscaled spectrum as the three layouts store it.
  struct Row {
    int order;
    std::vector<double> x, pack, perm, ccs;
  };
  // For x = 1, 2, 3, 4: X[0] = 10, X[1] = (1 - 3) + (4 - 2)i = -2 + 2i and X[2] = 1 - 2 + 3 - 4 =
  // -2. Pack orders them 10, -2, 2, -2, Perm moves X[2] to second place, and CCS adds the two
  // zeros.
  const Row rows[] = {
      {0, {3}, {3}, {3}, {3, 0}},
      {1, {1, 2}, {3, -1}, {3, -1}, {3, 0, -1, 0}},
      {2, {1, 2, 3, 4}, {10, -2, 2, -2}, {10, -2, -2, 2}, {10, 0, -2, 2, -2, 0}},
      {3, {1, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 0, 1, 0, 1, 0, 1}, {1, 1, 1, 0, 1, 0, 1, 0}, {1, 0, 1, 0, 1, 0, 1, 0, 1, 0}},
  };
  for (const Row& r : rows) {
    Prepared<FFTSpec_R_64f> p(wyqsFFTGetSize_R_64f, wyqsFFTInit_R_64f, r.order, FftNoScale);
    const std::vector<double>* want[3] = {&r.pack, &r.perm, &r.ccs};
    for (int lay = kPack; lay <= kCcs; ++lay) {
      // The fill value occurs in none of the rows, so an element the transform leaves unwritten
      // fails the comparison.
      std::vector<double> d(want[lay]->size(), -99);
      ASSERT_EQ(Api<Wyq64f>::fwdR[lay](r.x.data(), d.data(), p.p, p.w()), StatusOk);
      // Exact equality is possible here: the inputs are small integers and the results are
      // integers that both precisions represent without rounding.
      for (size_t i = 0; i < d.size(); ++i) EXPECT_EQ(d[i], (*want[lay])[i]) << r.order << " " << lay << " " << i;
      std::vector<double> back(r.x.size(), -99);
      ASSERT_EQ(Api<Wyq64f>::invR[lay](d.data(), back.data(), p.p, p.w()), StatusOk);
      for (size_t i = 0; i < back.size(); ++i) EXPECT_EQ(back[i], r.x[i] * (1 << r.order)) << r.order << " " << lay;
    }
  }
}

// Size queries: the worked examples (32-bit layout; the 64-bit header is 128 or 136 bytes instead of 88 or
// 92, which adds the growth to the short specs and, in double precision, 64 bytes to specs with tables),
// and the order of checks.
TEST(FftSpec, SizeQueries) {
  // spec is the size on the 32-bit layout and specX64 the one on x86-64. The init and work sizes
  // are expected to be the same on both.
  struct Case {
    StatusCode (*size)(int32_t, FftFlag, AlgHint, int32_t*, int32_t*, int32_t*);
    int order;
    int32_t spec, init, work, specX64;
  };
  const Case cases[] = {
      {wyqsFFTGetSize_C_64fc, 6, 1408, 0, 1088, 1472},     {wyqsFFTGetSize_C_64fc, 11, 35136, 4224, 32832, 35200},
      {wyqsFFTGetSize_C_64f, 11, 35136, 4224, 32832, 35200}, {wyqsFFTGetSize_R_64f, 6, 704, 0, 0, 768},
      {wyqsFFTGetSize_R_64f, 7, 2432, 0, 1088, 2496},      {wyqsFFTGetSize_C_32fc, 6, 896, 0, 576, 896},
      {wyqsFFTGetSize_R_32f, 5, 320, 0, 0, 320},           {wyqsFFTGetSize_R_32f, 6, 448, 0, 0, 448},
      {wyqsFFTGetSize_R_32f, 11, 17728, 2176, 8256, 17728}, {wyqsFFTGetSize_C_64fc, 0, 156, 0, 0, 200},
      {wyqsFFTGetSize_C_32fc, 0, 152, 0, 0, 192},          {wyqsFFTGetSize_R_32f, 4, 152, 0, 0, 192},
      {wyqsFFTGetSize_C_64fc, 17, 1212736, 262272, 32832, 1212800},
      {wyqsFFTGetSize_R_64f, 18, 1233216, 524416, 32832, 1233280},
  };
  for (const Case& c : cases) {
    int32_t s = -1, i = -1, w = -1;
    ASSERT_EQ(c.size(c.order, FftScaleInv, HintFast, &s, &i, &w), StatusOk);
#if defined(__x86_64__)
    // Example: the order 0 C_64fc spec takes 136 + 64 = 200 bytes here and 92 + 64 = 156 in the
    // other branch, the header plus 64 bytes in each case.
    EXPECT_EQ(s, c.specX64) << c.order;
#else
    EXPECT_EQ(s, c.spec) << c.order;
#endif
    EXPECT_EQ(i, c.init) << c.order;
    EXPECT_EQ(w, c.work) << c.order;
  }
  // The value 7 marks the outputs: a refused query must leave them alone, which the last three
  // checks of this test confirm.
  int32_t s = 7, i = 7, w = 7;
  // Order 31 wins over the null pointers, so the plain range check comes first. Order 28 passes
  // that check, then the null pointer is reported, then the flag. Only with valid arguments is 28
  // refused, by a later check: a spec of order 17 already takes 1212736 bytes, and 2^11 times that
  // is beyond int32_t.
  EXPECT_EQ(wyqsFFTGetSize_C_64fc(31, FftNoScale, HintNone, nullptr, nullptr, nullptr), ErrFftOrder);
  EXPECT_EQ(wyqsFFTGetSize_R_32f(-1, 0, HintNone, nullptr, nullptr, nullptr), ErrFftOrder);
  EXPECT_EQ(wyqsFFTGetSize_C_64fc(28, FftNoScale, HintNone, &s, nullptr, &w), ErrNullPointer);
  EXPECT_EQ(wyqsFFTGetSize_C_64fc(28, 3, HintNone, &s, &i, &w), ErrFftFlag);
  EXPECT_EQ(wyqsFFTGetSize_C_64fc(28, FftNoScale, HintNone, &s, &i, &w), ErrFftOrder);
  EXPECT_EQ(wyqsFFTGetSize_R_32f(30, FftNoScale, HintNone, &s, &i, &w), ErrFftOrder);
  EXPECT_EQ(s, 7);
  EXPECT_EQ(i, 7);
  EXPECT_EQ(w, 7);
}

// Copies the leading bytes of a spec into a plain struct. memcpy is used because the spec is an
// opaque type in raw byte storage, and reading it through an H pointer would break the aliasing
// rules.
template <class H>
H headerAt(const Wyq8u* p) {
  H h;
  std::memcpy(&h, p, sizeof(h));
  return h;
}
// Mirrors the start of a double precision spec, so field order and widths must match the library's
// header. fwd and inv tell whether scale applies in that direction; four int32_t put scale at byte
// 16 without padding.
struct Head64 {
  int32_t tag, order, fwd, inv;
  double scale;
};
// The single precision counterpart: the same four integers, then a float scale at byte 16.
struct Head32 {
  int32_t tag, order, fwd, inv;
  float scale;
};

TEST(FftSpec, InitFields) {
  std::vector<Wyq8u> mem(70000), init(9000);
  // Rounds up to the next multiple of 64: an address with remainder 48 moves by 16. The outer % 64
  // turns a step of 64 into 0 when the address is already aligned. At most 63 bytes of mem are
  // lost.
  Wyq8u* base = mem.data() + (64 - reinterpret_cast<uintptr_t>(mem.data()) % 64) % 64;
  FFTSpec_C_64fc* c = nullptr;
  // A spec at a multiple of 64 starts there; one byte past it, 63 bytes later.
  ASSERT_EQ(wyqsFFTInit_C_64fc(&c, 6, FftScaleSqrt, HintNone, base, nullptr), StatusOk);
  EXPECT_EQ(reinterpret_cast<Wyq8u*>(c), base);
  ASSERT_EQ(wyqsFFTInit_C_64fc(&c, 6, FftScaleSqrt, HintNone, base + 1, nullptr), StatusOk);
  EXPECT_EQ(reinterpret_cast<Wyq8u*>(c), base + 64);
  Head64 h = headerAt<Head64>(base + 64);
  EXPECT_EQ(h.tag, 7);
  EXPECT_EQ(h.order, 6);
  EXPECT_EQ(h.fwd, 1);
  EXPECT_EQ(h.inv, 1);
  // Order 6 is N = 64, and the square root flag stores 1/sqrt(64) = 0.125 with both directions
  // marked as scaled.
  EXPECT_EQ(h.scale, 0.125);
  struct Flag {
    int flag, fwd, inv;
    double scale;
  };
  // Order 10 is N = 1024, hence 1/1024 for the one-sided flags and 1/32 for the square root.
  // Without scaling neither direction is marked and the stored scale is 0.
  for (const Flag& f : {Flag{FftScaleFwd, 1, 0, 1.0 / 1024}, Flag{FftScaleInv, 0, 1, 1.0 / 1024},
                        Flag{FftScaleSqrt, 1, 1, 1.0 / 32}, Flag{FftNoScale, 0, 0, 0}}) {
    FFTSpec_R_32f* r = nullptr;
    ASSERT_EQ(wyqsFFTInit_R_32f(&r, 10, f.flag, HintNone, base, nullptr), StatusOk);  // order 10: no init buffer
    const Head32 g = headerAt<Head32>(base);
    EXPECT_EQ(g.tag, 6);
    EXPECT_EQ(g.fwd, f.fwd);
    EXPECT_EQ(g.inv, f.inv);
    EXPECT_EQ(g.scale, static_cast<float>(f.scale));
  }
  for (int flag : {1, 2, 4}) {  // N = 1: every scale is 1
    ASSERT_EQ(wyqsFFTInit_C_64fc(&c, 0, flag, HintNone, base, nullptr), StatusOk);
    EXPECT_EQ(headerAt<Head64>(base).scale, 1.0);
  }
  // Neither 0 nor the combination 3 is a valid flag. The previous loop left a valid spec at base,
  // so the tag of 0 shows that a refused init clears it: the old spec no longer passes as usable,
  // and the caller's pointer stays null.
  for (int flag : {0, 3}) {
    c = nullptr;
    EXPECT_EQ(wyqsFFTInit_C_64fc(&c, 6, flag, HintNone, base, nullptr), ErrFftFlag);
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(headerAt<Head64>(base).tag, 0);
  }
  // The calls break several rules at once to fix which is reported: first the null spec pointer,
  // then the order, then the null spec memory, which goes before the invalid flag 0. Order 11 also
  // needs an init buffer, which may start at any byte.
  EXPECT_EQ(wyqsFFTInit_C_64fc(nullptr, 31, 0, HintNone, nullptr, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsFFTInit_C_64fc(&c, 31, 0, HintNone, nullptr, nullptr), ErrFftOrder);
  EXPECT_EQ(wyqsFFTInit_C_64fc(&c, -2, 0, HintNone, nullptr, nullptr), ErrFftOrder);
  EXPECT_EQ(wyqsFFTInit_C_64fc(&c, 6, 0, HintNone, nullptr, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsFFTInit_C_64fc(&c, 11, FftNoScale, HintNone, base, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsFFTInit_C_64fc(&c, 11, FftNoScale, HintNone, base, init.data() + 3), StatusOk);
  // The two-array kinds carry their own tags and are refused by the interleaved transforms, and back.
  FFTSpec_C_64f* s = nullptr;
  ASSERT_EQ(wyqsFFTInit_C_64f(&s, 6, FftNoScale, HintNone, base, nullptr), StatusOk);
  EXPECT_EQ(headerAt<Head64>(base).tag, 8);
  // The destination is filled with 5 so that a transform that writes before refusing its arguments
  // is noticed further down.
  std::vector<Wyq64fc> a(64), b(64, Wyq64fc{5, 5});
  std::vector<Wyq8u> work(2000);
  EXPECT_EQ(wyqsFFTFwd_CToC_64fc(a.data(), b.data(), reinterpret_cast<FFTSpec_C_64fc*>(s), work.data()),
            ErrSpecMismatch);
  FFTSpec_C_32f* s32 = nullptr;
  // 20000 is 312 * 64 + 32, so the spec does not start at the given address but 32 bytes later.
  // The header must be read through the returned pointer.
  ASSERT_EQ(wyqsFFTInit_C_32f(&s32, 6, FftNoScale, HintNone, base + 20000, nullptr), StatusOk);
  EXPECT_EQ(headerAt<Head32>(reinterpret_cast<Wyq8u*>(s32)).tag, 5);
  // The interleaved spec is built again because the split one was placed over the same memory.
  ASSERT_EQ(wyqsFFTInit_C_64fc(&c, 6, FftNoScale, HintNone, base, nullptr), StatusOk);
  std::vector<double> re(64), im(64);
  EXPECT_EQ(wyqsFFTFwd_CToC_64f(re.data(), im.data(), re.data(), im.data(), reinterpret_cast<FFTSpec_C_64f*>(c),
                                work.data()), ErrSpecMismatch);
  // Transform checks: spec, tag, data, work, in this order, nothing written.
  EXPECT_EQ(wyqsFFTFwd_CToC_64fc(nullptr, nullptr, nullptr, nullptr), ErrNullPointer);
  // c is of order 6, which needs a work buffer, so both the null destination and the null work
  // pointer have to be refused.
  EXPECT_EQ(wyqsFFTFwd_CToC_64fc(a.data(), nullptr, c, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsFFTFwd_CToC_64fc(a.data(), b.data(), c, nullptr), ErrNullPointer);
  EXPECT_EQ(b[0].re, 5);
  // Specs without a work buffer accept a null work pointer: complex order 5, real double and float 6.
  ASSERT_EQ(wyqsFFTInit_C_64fc(&c, 5, FftNoScale, HintNone, base, nullptr), StatusOk);
  EXPECT_EQ(wyqsFFTFwd_CToC_64fc(a.data(), b.data(), c, nullptr), StatusOk);
  std::vector<double> rx(64, 1), ry(66);
  FFTSpec_R_64f* r64 = nullptr;
  ASSERT_EQ(wyqsFFTInit_R_64f(&r64, 6, FftNoScale, HintNone, base, nullptr), StatusOk);
  EXPECT_EQ(wyqsFFTFwd_RToCCS_64f(rx.data(), ry.data(), r64, nullptr), StatusOk);
  // X[0] is the sum of the input, 64 ones.
  EXPECT_EQ(ry[0], 64);
  std::vector<float> fx(64, 1), fy(64);
  FFTSpec_R_32f* r32 = nullptr;
  ASSERT_EQ(wyqsFFTInit_R_32f(&r32, 6, FftNoScale, HintNone, base, nullptr), StatusOk);
  EXPECT_EQ(wyqsFFTInv_PermToR_32f(fx.data(), fy.data(), r32, nullptr), StatusOk);
  // Order 7 is the first single precision real order here that needs a work buffer. The arrays
  // hold 64 values, not the 128 of this order, so the call must return on the null work pointer
  // before it touches the data.
  ASSERT_EQ(wyqsFFTInit_R_32f(&r32, 7, FftNoScale, HintNone, base, nullptr), StatusOk);
  fy[0] = 9;
  EXPECT_EQ(wyqsFFTInv_PermToR_32f(fx.data(), fy.data(), r32, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsFFTInv_PermToR_32f(fx.data(), fy.data(), nullptr, nullptr), ErrNullPointer);
  EXPECT_EQ(fy[0], 9);
}

// Every build of this word size gives the same bits, for each kind at a short, a radix-4, (double) a
// separately reversed and a large order.
TEST(FftCrossBuild, BuildsAgree) {
  std::string error;
  const std::vector<Build> builds = runnableBuilds("wyqsignal", &error);
  ASSERT_TRUE(error.empty()) << error;
  using SizeFn = StatusCode (*)(int32_t, FftFlag, AlgHint, int32_t*, int32_t*, int32_t*);
  using InitFn = StatusCode (*)(void**, int32_t, FftFlag, AlgHint, Wyq8u*, Wyq8u*);
  using CFn = StatusCode (*)(const void*, void*, const void*, Wyq8u*);
  using SFn = StatusCode (*)(const void*, const void*, void*, void*, const void*, Wyq8u*);
  // kind completes the names of the size and init exports, fn is the full name of the transform,
  // and split selects the signature with two sources and two destinations. values counts T
  // elements per destination: 2N interleaved, N per split plane, N + 2 for CCS.
  struct Case {
    const char *kind, *fn;
    bool split;
    int order;
    size_t values;  // of the destination(s)
  };
  const Case cases[] = {
      {"C_64fc", "wyqsFFTFwd_CToC_64fc", false, 5, 64},  {"C_64fc", "wyqsFFTInv_CToC_64fc", false, 9, 1024},
      {"C_64fc", "wyqsFFTFwd_CToC_64fc", false, 15, 65536}, {"C_64f", "wyqsFFTFwd_CToC_64f", true, 10, 1024},
      {"C_64f", "wyqsFFTInv_CToC_64f", true, 16, 65536}, {"R_64f", "wyqsFFTFwd_RToCCS_64f", false, 12, 4098},
      {"R_64f", "wyqsFFTInv_PackToR_64f", false, 17, 131072}, {"R_64f", "wyqsFFTFwd_RToPerm_64f", false, 5, 32},
      {"C_32fc", "wyqsFFTFwd_CToC_32fc", false, 4, 32},  {"C_32fc", "wyqsFFTInv_CToC_32fc", false, 13, 16384},
      {"C_32f", "wyqsFFTFwd_CToC_32f", true, 17, 131072}, {"R_32f", "wyqsFFTFwd_RToPack_32f", false, 18, 262144},
      {"R_32f", "wyqsFFTInv_CCSToR_32f", false, 6, 64},
      {"R_64f", "wyqsFFTFwd_RToPerm_64f", false, 7, 128},
      // The large blocked transform: the table-driven and the tiled bit reversal, the two-level
      // recombination.
      {"C_64fc", "wyqsFFTFwd_CToC_64fc", false, 17, 131072}, {"C_32f", "wyqsFFTInv_CToC_32f", true, 19, 524288},
      {"R_64f", "wyqsFFTInv_CCSToR_64f", false, 18, 262144},
  };
  for (const Case& c : cases) {
    const bool dbl = std::string(c.kind).find("64") != std::string::npos;
    const size_t e = dbl ? 8 : 4, n = c.values;
    // Twice the destination length plus 4 covers the longest source: two planes of n values, or
    // the N + 2 values of a CCS spectrum whose result has only N.
    std::vector<double> in64(2 * n + 4);
    std::vector<float> in32(2 * n + 4);
    fillUniform(in64.data(), in64.size(), 9, -1.0, 1.0);
    // The float input is the rounded double input, made once before the loop over the builds, so
    // that they all transform identical bits.
    for (size_t i = 0; i < in32.size(); ++i) in32[i] = static_cast<float>(in64[i]);
    const void* in = dbl ? static_cast<const void*>(in64.data()) : in32.data();
    std::vector<unsigned char> first;
    for (const Build& b : builds) {
      auto size = reinterpret_cast<SizeFn>(exportOf(b, ("wyqsFFTGetSize_" + std::string(c.kind)).c_str(), &error));
      auto init = reinterpret_cast<InitFn>(exportOf(b, ("wyqsFFTInit_" + std::string(c.kind)).c_str(), &error));
      void* fn = exportOf(b, c.fn, &error);
      ASSERT_TRUE(size && init && fn) << error;
      int32_t s, i, w;
      // The square root flag scales both directions, so the scaling step takes part in the
      // comparison for forward and inverse cases alike.
      ASSERT_EQ(size(c.order, FftScaleSqrt, HintNone, &s, &i, &w), StatusOk);
      // One extra byte keeps data() non-null when the queried size is 0, since an empty vector may
      // return a null pointer.
      std::vector<Wyq8u> spec(s), ib(i + 1), work(w + 1);
      void* p = nullptr;
      ASSERT_EQ(init(&p, c.order, FftScaleSqrt, HintNone, spec.data(), ib.data()), StatusOk);
      // Zero-filled and longer than the result, so bytes that no build writes compare equal, while
      // a stray write by one build behind the result shows up as a difference.
      std::vector<unsigned char> out(2 * n * e + 16, 0);
      // Split sources and destinations lie in one array each, the imaginary plane n * e bytes
      // after the real one.
      if (c.split)
        ASSERT_EQ(reinterpret_cast<SFn>(fn)(in, static_cast<const char*>(in) + n * e, out.data(), out.data() + n * e, p,
                                            work.data()), StatusOk);
      else
        ASSERT_EQ(reinterpret_cast<CFn>(fn)(in, out.data(), p, work.data()), StatusOk);
      // The first build's output becomes the reference that the later ones must equal in every
      // byte.
      if (first.empty()) first = out;
      else {
        // Finds the first differing byte for the message; d equals out.size() when the outputs
        // agree.
        size_t d = 0;
        while (d < out.size() && out[d] == first[d]) ++d;
        EXPECT_TRUE(first == out) << b.name << " " << c.fn << " order " << c.order << " first byte " << d;
      }
    }
  }
}

}  // namespace
