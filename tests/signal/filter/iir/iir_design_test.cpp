// IIR design: the worked taps, a long-double reference of the prototype poles, the corner transform, the
// bilinear map and the gain, the checks in order, and the floating-point environment left as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <vector>
#include <xmmintrin.h>

#include "signal/filter/iir/iir_reference.h"

using namespace wyq::test::iir;

namespace {

using Design = StatusCode (*)(Wyq64f, Wyq64f, int32_t, Wyq64f*, IirFilterType, Wyq8u*);

// Runs one design and returns its taps, n + 1 of the numerator followed by n + 1 of the
// denominator. The tests compare these with a long-double computation, closed forms and gain sums.
// The work buffer is filled with 0xCC so that a design relying on cleared memory would show up,
// and its 64 spare bytes let align shift the start.
std::vector<double> design(Design fn, double f, double ripple, int n, IirFilterType kind, size_t align = 0) {
  std::vector<double> taps(2 * n + 2, -7.0);
  std::vector<Wyq8u> buf(16800 + 64, 0xCC);
  EXPECT_EQ(fn(f, ripple, n, taps.data(), kind, buf.data() + align), StatusOk);
  return taps;
}

// The taps from the analogue prototype, in long double.
std::vector<LD> reference(bool high, double f, double ripple, int n, IirFilterType kind) {
  const LD pi = 3.141592653589793238462643383279502884L;
  // Prewarps the corner for the bilinear map below, whose constant is 4: at f = 0.25 the tangent
  // is 1 and w is 4.
  const LD w = 4 * std::tan(pi * f);
  std::vector<CLD> z;
  LD sh = 1, ch = 1;
  if (kind == IirChebyshev1) {
    const LD eps = std::sqrt(std::pow(10.0L, 0.1L * ripple) - 1);
    const LD mu = std::asinh(1 / eps) / n;
    // These stretch the pole circle into the Chebyshev ellipse. Butterworth keeps both at 1, so
    // its poles stay on the unit circle.
    sh = std::sinh(mu), ch = std::cosh(mu);
  }
  for (int k = 0; k < n; ++k) {
    // The angles lie strictly between 90 and 270 degrees (135 and 225 for n = 2), so each pole has
    // a negative real part and maps inside the unit circle.
    const LD th = (2 * k + 1) * pi / (2 * n) + pi / 2;
    const CLD p(std::cos(th) * sh, std::sin(th) * ch);
    // The high-pass form inverts the prototype pole, which turns the pass band around.
    const CLD s = high ? w / p : w * p;
    z.push_back((1.0L + s / 4.0L) / (1.0L - s / 4.0L));
  }
  std::vector<CLD> a(n + 1, 0);
  std::vector<LD> b(n + 1, 0);
  a[0] = 1, b[0] = 1;
  for (int k = 0; k < n; ++k) {
    // Multiplies in one more root in place. The index runs downwards because a[i - 1] must still
    // hold the old coefficient. The zeros all sit at -1 for low-pass and +1 for high-pass, so
    // order 2 gives 1, 2, 1 or 1, -2, 1.
    for (int i = k + 1; i >= 1; --i) a[i] -= z[k] * a[i - 1], b[i] -= (high ? 1 : -1) * b[i - 1];
  }
  LD sd = 0, sn = 0;
  for (int i = 0; i <= n; ++i) {
    // Evaluates both polynomials at the centre of the pass band: z = 1 for low-pass, z = -1 for
    // high-pass, where the odd taps change sign. For high-pass order 1 at f = 0.25, sd is 1 and sn
    // is 2, which gives 0.5 and -0.5.
    const LD wt = high && i % 2 ? -1 : 1;
    sd += wt * a[i].real(), sn += wt * b[i];
  }
  // An even-order Chebyshev response begins at the bottom of its ripple, an odd-order one at the
  // top, so only the even one is lowered.
  const LD g = kind == IirChebyshev1 && n % 2 == 0 ? std::pow(10.0L, -ripple / 20.0L) : 1;
  std::vector<LD> t(2 * n + 2);
  // The poles come in conjugate pairs or are real, so the imaginary parts cancel up to rounding
  // and can be dropped.
  for (int i = 0; i <= n; ++i) t[i] = b[i] * g * sd / sn, t[n + 1 + i] = a[i].real();
  return t;
}

TEST(IirDesign, MatchesLongDoubleReference) {
  for (const IirFilterType kind : {IirButterworth, IirChebyshev1})
    for (const bool high : {false, true})
      for (const double f : {0.03, 0.1, 0.25, 0.37, 0.49})
        for (int n = 1; n <= 12; ++n) {
          // Runs from 0.9 to 5.3, inside the range Chebyshev accepts. The n % 16 below also gives
          // each order its own buffer offset.
          const double ripple = 0.5 + n * 0.4;
          SCOPED_TRACE(::testing::Message() << (high ? "high" : "low") << " kind " << kind << " f " << f << " n " << n);
          const std::vector<double> t =
              design(high ? wyqsIIRGenHighpass_64f : wyqsIIRGenLowpass_64f, f, ripple, n, kind, n % 16);
          const std::vector<LD> r = reference(high, f, ripple, n, kind);
          LD scale = 0;
          for (LD v : r) scale = std::max(scale, std::fabs(v));
          // The numerator is the binomial row times a gain S_den / S_num whose sum S_den of the denominator
          // taps cancels for a narrow band: its relative error is that of the denominator taps over |S_den|.
          LD sden = 0;
          for (int i = 0; i <= n; ++i) sden += (high && i % 2 ? -1 : 1) * r[n + 1 + i];
          // A fixed floor plus the cancellation term, which grows as the denominator sum
          // approaches zero.
          const LD numRel = 2e-8L + (n + 1) * scale * 1e-14L / std::fabs(sden);
          for (int i = 0; i < 2 * n + 2; ++i)
            EXPECT_LE(std::fabs(t[i] - r[i]), i <= n ? std::fabs(r[i]) * numRel : scale * 2e-8L) << "tap " << i;
          // Exact on purpose: the leading denominator tap is the normalisation, not a rounded
          // result.
          EXPECT_EQ(t[n + 1], 1.0);
        }
}

struct Worked {
  bool high;
  int n;
  double f;
  std::vector<double> taps;
};

TEST(IirDesign, WorkedTaps) {
  // With k the low-pass sums agree: 4k and 1 + 3 - 2 * s2 are both about 1.17, so the gain at
  // frequency 0 is 1.
  const double s2 = std::sqrt(2.0), k = (2 - s2) / 2;
  const Worked cases[] = {
      {false, 1, 0.25, {0.5, 0.5, 1, 0}},
      {true, 1, 0.25, {0.5, -0.5, 1, 0}},
      {false, 2, 0.25, {k, 2 * k, k, 1, 0, 3 - 2 * s2}},
      {true, 2, 0.25, {k, -2 * k, k, 1, 0, 3 - 2 * s2}},
  };
  for (const Worked& c : cases) {
    const auto t = design(c.high ? wyqsIIRGenHighpass_64f : wyqsIIRGenLowpass_64f, c.f, 0, c.n, IirButterworth);
    for (size_t i = 0; i < t.size(); ++i) EXPECT_NEAR(t[i], c.taps[i], 1e-14) << c.high << " " << c.n << " " << i;
  }
  // Order 1 at any cutoff: the digital pole q = (1 - W/4) / (1 + W/4).
  for (const double f : {0.01, 0.1, 0.3, 0.45}) {
    const double w = 4 * std::tan(3.141592653589793 * f), q = (1 - w / 4) / (1 + w / 4);
    const auto lp = design(wyqsIIRGenLowpass_64f, f, 0, 1, IirButterworth);
    const auto hp = design(wyqsIIRGenHighpass_64f, f, 0, 1, IirButterworth);
    // Each numerator is scaled for unit gain in its pass band: the low-pass taps sum to 1 - q, as
    // does 1 - q below them; the high-pass does the same with alternating signs and 1 + q.
    const double wl[] = {(1 - q) / 2, (1 - q) / 2, 1, -q}, wh[] = {(1 + q) / 2, -(1 + q) / 2, 1, -q};
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(lp[i], wl[i], 1e-14) << f;
      EXPECT_NEAR(hp[i], wh[i], 1e-14) << f;
    }
  }
  // Chebyshev, ripple 3: gain 10^-0.15 at frequency 0 for order 2, 1 for order 3.
  for (const int n : {2, 3}) {
    const auto t = design(wyqsIIRGenLowpass_64f, 0.2, 3, n, IirChebyshev1);
    double sb = 0, sa = 0;
    // The plain sums are the two polynomials at z = 1, so their ratio is the gain at frequency 0.
    for (int i = 0; i <= n; ++i) sb += t[i], sa += t[n + 1 + i];
    EXPECT_NEAR(sb / sa, n == 2 ? std::pow(10.0, -0.15) : 1.0, 1e-12);
  }
}

// Butterworth takes any ripple; the checks come in their order, and nothing is written on an error.
TEST(IirDesign, Checks) {
  std::vector<Wyq8u> buf(16800);
  std::vector<double> t(26, 5.0);
  for (const Design fn : {wyqsIIRGenLowpass_64f, wyqsIIRGenHighpass_64f}) {
    // Rows with two faults fix the order of the checks: a null pointer wins over a bad cutoff, the
    // cutoff over the order and the kind, and the order over the ripple. The ripple limit of 29 is
    // itself accepted.
    struct Case {
      double f, ripple;
      int n;
      IirFilterType kind;
      bool nullTaps, nullBuf;
      StatusCode want;
    } cases[] = {
        {0.25, 0, 4, IirButterworth, false, false, StatusOk},
        {0.25, -3, 4, IirButterworth, false, false, StatusOk},
        {0.25, 40, 4, IirButterworth, false, false, StatusOk},
        {0.25, 29, 4, IirChebyshev1, false, false, StatusOk},
        {0.25, 0, 4, IirChebyshev1, false, false, ErrIirGenPassband},
        {0.25, 29.0000001, 4, IirChebyshev1, false, false, ErrIirGenPassband},
        {0.25, std::nan(""), 4, IirChebyshev1, false, false, ErrIirGenPassband},
        {0.0, 1, 4, IirButterworth, false, false, ErrIirGenCutoff},
        {0.5, 1, 4, IirButterworth, false, false, ErrIirGenCutoff},
        {std::nan(""), 1, 4, IirButterworth, false, false, ErrIirGenCutoff},
        {0.25, 1, 0, IirButterworth, false, false, ErrIirGenOrder},
        {0.25, 1, 13, IirButterworth, false, false, ErrIirGenOrder},
        {0.25, 0, 0, IirChebyshev1, false, false, ErrIirGenOrder},
        {0.7, 1, 13, IirButterworth, false, false, ErrIirGenCutoff},
        {0.7, 1, 4, IirButterworth, true, false, ErrNullPointer},
        {0.25, 1, 4, IirButterworth, false, true, ErrNullPointer},
        {0.25, 1, 4, 2, false, false, ErrBadArgument},
        {0.25, -1, 4, -1, false, false, ErrBadArgument},
        {0.6, -1, 4, 2, false, false, ErrIirGenCutoff},
    };
    for (const Case& c : cases) {
      // Refilled for each case because a successful design overwrites the taps, and the check
      // after an error looks for the 5.0 marker.
      std::fill(t.begin(), t.end(), 5.0);
      const StatusCode st = fn(c.f, c.ripple, c.n, c.nullTaps ? nullptr : t.data(), c.kind, c.nullBuf ? nullptr : buf.data());
      EXPECT_EQ(st, c.want) << c.f << " " << c.ripple << " " << c.n << " " << c.kind;
      if (st != StatusOk)
        for (double v : t) ASSERT_EQ(v, 5.0);
    }
  }
  int32_t size = 0;
  EXPECT_EQ(wyqsIIRGenGetBufferSize(0, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsIIRGenGetBufferSize(0, &size), ErrIirGenOrder);
  EXPECT_EQ(wyqsIIRGenGetBufferSize(13, &size), ErrIirGenOrder);
  for (const int n : {1, 12}) {
    ASSERT_EQ(wyqsIIRGenGetBufferSize(n, &size), StatusOk);
    // The size is the same for the lowest and the highest order.
    EXPECT_EQ(size, 16800);
  }
}

inline uint16_t x87Control() {
  uint16_t cw;
  __asm__ volatile("fnstcw %0" : "=m"(cw));
  return cw;
}
inline void loadX87Control(uint16_t cw) { __asm__ volatile("fldcw %0" : : "m"(cw)); }

// The design leaves the x87 control word and MXCSR as they were, whatever the zero-divide mask; the
// design fills the whole 16800-byte buffer's work inside it at any start.
TEST(IirDesign, FloatingPointEnvironment) {
  const uint16_t cw0 = x87Control();
  const unsigned csr0 = _mm_getcsr();
  // Bit 0x0004 is the zero-divide mask; the three words are the current one, one with the
  // exception unmasked and one with it masked.
  for (const uint16_t cw : {cw0, static_cast<uint16_t>(cw0 & ~0x0004), static_cast<uint16_t>(cw0 | 0x0004)}) {
    loadX87Control(cw);
    for (const IirFilterType kind : {IirButterworth, IirChebyshev1})
      for (const Design fn : {wyqsIIRGenLowpass_64f, wyqsIIRGenHighpass_64f}) {
        std::vector<double> t(26);
        std::vector<Wyq8u> buf(16800 + 32, 0xAB);
        for (size_t off : {0, 3, 15}) {
          ASSERT_EQ(fn(0.2, 2, 12, t.data(), kind, buf.data() + off), StatusOk);
          EXPECT_EQ(x87Control(), cw);
          // The low six bits are sticky exception flags that ordinary arithmetic may raise, so
          // only the masks and the rounding and denormal modes are compared.
          EXPECT_EQ(_mm_getcsr() & ~0x3Fu, csr0 & ~0x3Fu);
          // Bytes past the shifted buffer must keep their fill: an offset of 3 leaves 29 of the 32
          // spare bytes to check.
          for (size_t i = 16800 + off; i < buf.size(); ++i) ASSERT_EQ(buf[i], 0xAB);
        }
      }
  }
  // Restores the control word so that later tests in the process don't run with a changed mask.
  loadX87Control(cw0);
}

}  // namespace
