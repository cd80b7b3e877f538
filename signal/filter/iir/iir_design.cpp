// Butterworth and Chebyshev type I low-pass and high-pass IIR design through a state-space model.
//
// The analogue prototype's poles (corner 1 rad/s) become the state matrix of a cascade of first- and
// second-order sections whose eigenvalues they are; the matrix is moved to the corner W = 4 tan(pi f) (W A
// for the low-pass, W A^-1 for the high-pass), mapped by the bilinear transform with sampling rate 2, and
// the digital poles are read back as its eigenvalues. The zeros are all at -1 (low-pass) or +1
// (high-pass), and the numerator is scaled to the gain G at frequency 0 or at half the sampling rate: 1,
// or 10^(-ripple/20) for an even-order Chebyshev filter (the bottom of its ripple band).
#include "frame/fpenv.h"
#include "signal/filter/iir/iir.h"
#include "signal/math/scalar_math.h"
#include "wyq/wyqvecmath.h"

WYQ_DECLARE_ENTRY(wyqsPowx_64f_A53)
WYQ_DECLARE_ENTRY(wyqsSqrt_64f_A53)
WYQ_DECLARE_ENTRY(wyqsLn_64f_A53)
WYQ_DECLARE_ENTRY(wyqsSinh_64f_A53)
WYQ_DECLARE_ENTRY(wyqsCosh_64f_A53)
WYQ_DECLARE_ENTRY(wyqsSinCos_64f_A53)

WYQ_NS_BEGIN
namespace iir {

namespace {

constexpr int32_t kMaxOrder = 12;
constexpr int32_t kBufferBytes = 16800;
constexpr double kPi = 3.141592653589793;

inline double fabsOf(double x) { return x < 0 ? -x : x; }

// The work arrays, carved from the buffer rounded up to 16 bytes (about 8 KB at order 12).
struct Work {
  double poles[2 * kMaxOrder];     // complex pole list
  double cplx[2 * kMaxOrder];      // complex poles while they are sorted
  double a[kMaxOrder * kMaxOrder];  // state matrix
  double t1[kMaxOrder * kMaxOrder], t2[kMaxOrder * kMaxOrder], inv[kMaxOrder * kMaxOrder];
  double scratch[kMaxOrder * kMaxOrder];
  double wr[kMaxOrder], wi[kMaxOrder];
  double theta[kMaxOrder], sn[kMaxOrder], cs[kMaxOrder];
  double den[2 * (kMaxOrder + 1)], tmp[2 * (kMaxOrder + 1)];
  double num[kMaxOrder + 1];
};
static_assert(sizeof(Work) + 15 <= kBufferBytes, "the design's work arrays fit the buffer at any alignment");

// Orders the poles (complex ones by ascending real part, each pair with its negative imaginary part
// first, then the real poles with imaginary part 0) and builds the state matrix A: a first-order section
// for odd N, then one 2 x 2 block [[s, -P/w], [w, 0]] per pair, each coupled to the section before it.
void State_Space_Transform(Work& wk, int32_t n) {
  double* p = wk.poles;
  double norm = 0;
  for (int32_t k = 0; k < n; ++k) norm += p[2 * k] * p[2 * k] + p[2 * k + 1] * p[2 * k + 1];
  norm = wyqsSqrtOne(norm);
  const double tol = n * 2.220446049250313e-10 * norm + 2.220446049250313e-16;
  int32_t nc = 0, nr = 0;
  double realParts[kMaxOrder];
  for (int32_t k = 0; k < n; ++k) {
    const double re = p[2 * k], im = p[2 * k + 1];
    const double mag = wyqsSqrtOne(re * re + im * im);
    if (fabsOf(im) <= mag * tol) {
      realParts[nr++] = re;
    } else {
      wk.cplx[2 * nc] = re, wk.cplx[2 * nc + 1] = im;
      ++nc;
    }
  }
  double* c = wk.cplx;
  for (int32_t pass = 0; pass < nc; ++pass)
    for (int32_t k = 0; k + 1 < nc; ++k)
      if (c[2 * k + 2] < c[2 * k]) {
        const double r = c[2 * k], i = c[2 * k + 1];
        c[2 * k] = c[2 * k + 2], c[2 * k + 1] = c[2 * k + 3];
        c[2 * k + 2] = r, c[2 * k + 3] = i;
      }
  for (int32_t k = 0; k + 1 < nc; k += 2)
    if (c[2 * k + 3] < c[2 * k + 1]) {
      const double r = c[2 * k], i = c[2 * k + 1];
      c[2 * k] = c[2 * k + 2], c[2 * k + 1] = c[2 * k + 3];
      c[2 * k + 2] = r, c[2 * k + 3] = i;
    }
  for (int32_t k = 0; k < nc; ++k) p[2 * k] = c[2 * k], p[2 * k + 1] = c[2 * k + 1];
  for (int32_t k = 0; k < nr; ++k) p[2 * (nc + k)] = realParts[k], p[2 * (nc + k) + 1] = 0;

  double* a = wk.a;
  for (int32_t k = 0; k < n * n; ++k) a[k] = 0;
  auto A = [&](int32_t i, int32_t j) -> double& { return a[i * n + j]; };
  const bool odd = n % 2 != 0;
  if (odd) A(0, 0) = p[2 * (n - 1)];
  double prevInvW = 0;
  for (int32_t j = 0; 2 * j + 1 < n; ++j) {
    const double* q0 = p + 4 * j;
    const double* q1 = q0 + 2;
    const double s = q0[0] + q1[0];
    const double prod = q0[0] * q1[0] - q0[1] * q1[1];
    double w = wyqsSqrtOne(fabsOf(prod));
    if (w == 0) w = 1.0;
    const int32_t r = odd ? 2 * j + 1 : 2 * j;
    A(r, r) = s;
    A(r, r + 1) = -((1 / w) * prod);
    A(r + 1, r) = w;
    A(r + 1, r + 1) = 0;
    if (odd && j == 0) A(r, r - 1) = 1;
    else if (j > 0) A(r, r - 1) = prevInvW;
    prevInvW = 1 / w;
  }
}

// A = (I - cA)^-1 (I + cA) with c = 0.5 (1 / fs).
void Bilinear_Transform(Work& wk, double fs, int32_t n) {
  const double c = 0.5 * (1 / fs);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t k = 0; k < n; ++k) {
      const double v = wk.a[i * n + k];
      wk.t1[i * n + k] = c * v + (i == k ? 1.0 : 0.0);
      wk.t2[i * n + k] = -(c * v) + (i == k ? 1.0 : 0.0);
    }
  ownInvert_Matrx_64f(wk.t2, 8 * n, 8, wk.scratch, wk.inv, 8 * n, 8, n);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t k = 0; k < n; ++k) {
      double s = 0;
      for (int32_t l = 0; l < n; ++l) s += wk.inv[i * n + l] * wk.t1[l * n + k];
      wk.a[i * n + k] = s;
    }
}

void design(double f, double ripple, int32_t n, double* taps, int32_t kind, Wyq8u* buffer, bool high) {
  Work& wk = *reinterpret_cast<Work*>((reinterpret_cast<uintptr_t>(buffer) + 15) & ~static_cast<uintptr_t>(15));
  const double wc = wyqsTanOne((2 * kPi * f) * 0.5) * 4.0;
  double* p = wk.poles;
  if (kind == IirButterworth) {
    for (int32_t k = 0; k < n / 2; ++k) {
      const double th = ((2 * k + 1) * kPi) / (2 * n) + kPi / 2;
      const double re = wyqsCosOne(th), im = wyqsSinOne(th);
      p[4 * k] = re, p[4 * k + 1] = im, p[4 * k + 2] = re, p[4 * k + 3] = -im;
    }
    if (n % 2) p[2 * (n - 1)] = -1.0, p[2 * (n - 1) + 1] = 0.0;
  } else {
    const double ten = 10.0;
    double e;
    WYQ_FN(wyqsPowx_64f_A53)(&ten, 0.1 * ripple, &e, 1);
    e -= 1.0;
    WYQ_FN(wyqsSqrt_64f_A53)(&e, &e, 1);
    const double x = 1.0 / e;
    double r = x * x + 1.0;
    WYQ_FN(wyqsSqrt_64f_A53)(&r, &r, 1);
    r = x + r;
    WYQ_FN(wyqsLn_64f_A53)(&r, &r, 1);
    const double mu = r / n;
    for (int32_t k = 0; k < n; ++k) wk.theta[k] = ((2 * k + 1) * kPi) / (2 * n) + kPi / 2;
    WYQ_FN(wyqsSinCos_64f_A53)(wk.theta, wk.sn, wk.cs, n);
    double sh, ch;
    WYQ_FN(wyqsSinh_64f_A53)(&mu, &sh, 1);
    WYQ_FN(wyqsCosh_64f_A53)(&mu, &ch, 1);
    for (int32_t k = 0; k < n; ++k) p[2 * k] = wk.cs[k] * sh, p[2 * k + 1] = wk.sn[k] * ch;
  }
  State_Space_Transform(wk, n);
  const int32_t nn = n * n;
  if (high) {
    ownInvert_Matrx_64f(wk.a, 8 * n, 8, wk.scratch, wk.inv, 8 * n, 8, n);
    for (int32_t k = 0; k < nn; ++k) wk.a[k] = wc * wk.inv[k];
  } else {
    for (int32_t k = 0; k < nn; ++k) wk.a[k] *= wc;
  }
  Bilinear_Transform(wk, 2.0, n);
  ownEigenVal_64f(wk.a, n, wk.wr, wk.wi);

  // Denominator: the product of (1 - r_k z^-1) over the roots in reverse order, in complex arithmetic.
  double* c = wk.den;
  for (int32_t i = 0; i <= 2 * n + 1; ++i) c[i] = 0;
  c[0] = 1;
  for (int32_t k = 0; k < n; ++k) {
    const Cx r{wk.wr[n - 1 - k], wk.wi[n - 1 - k]};
    for (int32_t i = 0; i <= k; ++i) {
      const Cx t = r * Cx{c[2 * i], c[2 * i + 1]};
      wk.tmp[2 * i] = t.re, wk.tmp[2 * i + 1] = t.im;
    }
    for (int32_t i = 0; i <= k; ++i) c[2 * i + 2] -= wk.tmp[2 * i], c[2 * i + 3] -= wk.tmp[2 * i + 1];
  }
  // Numerator: the same recurrence over N roots at -1 (low-pass) or +1 (high-pass): binomial rows.
  const double root = high ? 1.0 : -1.0;
  double* b = wk.num;
  for (int32_t i = 0; i <= n; ++i) b[i] = 0;
  b[0] = 1;
  for (int32_t k = 0; k < n; ++k) {
    double t[kMaxOrder + 1];
    for (int32_t i = 0; i <= k; ++i) t[i] = root * b[i];
    for (int32_t i = 0; i <= k; ++i) b[i + 1] -= t[i];
  }
  double sDen = 0, sNum = 0;
  for (int32_t i = 0; i <= n; ++i) {
    const double w = high ? wyqsCosOne(i * kPi) : 1.0;
    sDen += w * c[2 * i];
    sNum += w * b[i];
  }
  const double g = kind == IirChebyshev1 && n % 2 == 0 ? wyqsPowOne(10.0, (-ripple) / 20.0) : 1.0;
  const double gain = g * sDen;
  for (int32_t i = 0; i <= n; ++i) taps[i] = (b[i] * gain) / sNum;
  taps[n + 1] = 1.0;
  for (int32_t i = 1; i <= n; ++i) taps[n + 1 + i] = c[2 * i];
}

StatusCode designEntry(double f, double ripple, int32_t n, double* taps, int32_t kind, Wyq8u* buffer, bool high) {
  if (!taps || !buffer) return ErrNullPointer;
  if (!(f > 0 && f < 0.5)) return ErrIirGenCutoff;
  if (n < 1 || n > kMaxOrder) return ErrIirGenOrder;
  if (kind == IirChebyshev1 && !(ripple > 0 && ripple <= 29)) return ErrIirGenPassband;
  if (kind != IirButterworth && kind != IirChebyshev1) return ErrBadArgument;
  if (kind == IirChebyshev1) {
    // The vector-math kernels may change the x87 zero-divide mask; it returns to its entry value.
    const FpEnvGuard keep = FpEnvGuard::x87ZeroDivide();
    design(f, ripple, n, taps, kind, buffer, high);
  } else {
    design(f, ripple, n, taps, kind, buffer, high);
  }
  return StatusOk;
}

}  // namespace

}  // namespace iir
WYQ_NS_END

using namespace wyq::WYQ_CODE::iir;

extern "C" StatusCode WYQ_FN(wyqsIIRGenGetBufferSize)(int32_t order, int32_t* pBufferSize) {
  if (!pBufferSize) return ErrNullPointer;
  if (order < 1 || order > kMaxOrder) return ErrIirGenOrder;
  *pBufferSize = kBufferBytes;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsIIRGenGetBufferSize);

extern "C" StatusCode WYQ_FN(wyqsIIRGenLowpass_64f)(Wyq64f cutoff, Wyq64f ripple, int32_t order, Wyq64f* pTaps,
                                                    IirFilterType kind, Wyq8u* pBuffer) {
  return designEntry(cutoff, ripple, order, pTaps, kind, pBuffer, false);
}
WYQ_CHECK_SIGNATURE(wyqsIIRGenLowpass_64f);

extern "C" StatusCode WYQ_FN(wyqsIIRGenHighpass_64f)(Wyq64f cutoff, Wyq64f ripple, int32_t order, Wyq64f* pTaps,
                                                     IirFilterType kind, Wyq8u* pBuffer) {
  return designEntry(cutoff, ripple, order, pTaps, kind, pBuffer, true);
}
WYQ_CHECK_SIGNATURE(wyqsIIRGenHighpass_64f);
