// What the short-DFT kernel tests share: calls through the sixteen-slot tables by kind, direction and
// scaling, the long-double DFT written from the definition, and the Perm layout.
#ifndef WYQ_TESTS_SIGNAL_TRANSFORM_DFT_SHORT_SUPPORT_H
#define WYQ_TESTS_SIGNAL_TRANSFORM_DFT_SHORT_SUPPORT_H

#include <cmath>
#include <complex>
#include <vector>

#include "signal/transform/dft/short_kernels.h"

namespace wyq::test::shortdft {

using wyq::WYQ_CODE::dft::SmallDftTables;
using wyq::WYQ_CODE::dft::smallDftTables;

enum Kind { kC, kCr, kR };
inline const char* kindName(Kind k) { return k == kC ? "c" : k == kCr ? "cr" : "r"; }

// The lengths the short DFTs themselves provide (the others are the FFT's).
inline const std::vector<int>& ownLengths() {
  static const std::vector<int> v = {3, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15};
  return v;
}

// Interleaved call (kind c, or kind r with n real values).
template <class T>
void callC(Kind kind, int n, bool inv, bool scaled, T s, const T* src, T* dst) {
  const SmallDftTables<T>& t = smallDftTables<T>();
  if (kind == kC) {
    if (scaled) (inv ? t.tbl_cDFTinv_small_scale : t.tbl_cDFTfwd_small_scale)[n - 1](src, dst, s);
    else (inv ? t.tbl_cDFTinv_small : t.tbl_cDFTfwd_small)[n - 1](src, dst);
  } else {
    if (scaled) (inv ? t.tbl_rDFTinv_small_scale : t.tbl_rDFTfwd_small_scale)[n - 1](src, dst, s);
    else (inv ? t.tbl_rDFTinv_small : t.tbl_rDFTfwd_small)[n - 1](src, dst);
  }
}
template <class T>
void callCr(int n, bool inv, bool scaled, T s, const T* sr, const T* si, T* dr, T* di) {
  const SmallDftTables<T>& t = smallDftTables<T>();
  if (scaled) (inv ? t.tbl_crDFTinv_small_scale : t.tbl_crDFTfwd_small_scale)[n - 1](sr, si, dr, di, s);
  else (inv ? t.tbl_crDFTinv_small : t.tbl_crDFTfwd_small)[n - 1](sr, si, dr, di);
}

using LCx = std::complex<long double>;

// X[k] = sum x[n] exp(-+2 pi i nk/N) in long double, the angle reduced exactly (nk mod N).
inline std::vector<LCx> refDft(const std::vector<LCx>& x, bool inv) {
  const int n = static_cast<int>(x.size());
  const long double pi = 3.141592653589793238462643383279502884L;
  std::vector<LCx> X(n);
  for (int k = 0; k < n; ++k) {
    LCx acc = 0;
    for (int j = 0; j < n; ++j) {
      const long double a = 2 * pi * static_cast<long double>((j * k) % n) / n;
      acc += x[j] * LCx(cosl(a), inv ? sinl(a) : -sinl(a));
    }
    X[k] = acc;
  }
  return X;
}

// The Perm layout of a real signal's spectrum X (n values) and back (the Hermitian spectrum).
template <class T>
std::vector<T> toPerm(const std::vector<LCx>& X) {
  const int n = static_cast<int>(X.size());
  std::vector<T> p(n);
  p[0] = static_cast<T>(X[0].real());
  int at = 1;
  if (n % 2 == 0) p[at++] = static_cast<T>(X[n / 2].real());
  for (int k = 1; k < (n + 1) / 2; ++k)
    p[at++] = static_cast<T>(X[k].real()), p[at++] = static_cast<T>(X[k].imag());
  return p;
}
template <class T>
std::vector<LCx> fromPerm(const T* p, int n) {
  std::vector<LCx> X(n);
  X[0] = p[0];
  int at = 1;
  if (n % 2 == 0) X[n / 2] = p[at++];
  for (int k = 1; k < (n + 1) / 2; ++k, at += 2) {
    X[k] = LCx(p[at], p[at + 1]);
    X[n - k] = std::conj(X[k]);
  }
  return X;
}

// Sum of |re| + |im| over x: the scale of the rounding error of any output.
inline long double l1(const std::vector<LCx>& x) {
  long double s = 0;
  for (const LCx& v : x) s += fabsl(v.real()) + fabsl(v.imag());
  return s;
}

// Values equal, -0 and +0 alike: where the definition lets a zero's sign differ.
template <class T>
::testing::AssertionResult sameValues(const T* got, const T* want, int n) {
  for (int i = 0; i < n; ++i)
    if (!(got[i] == want[i]) && !(std::isnan(got[i]) && std::isnan(want[i])))
      return ::testing::AssertionFailure()
             << "element " << i << ": got " << got[i] << ", expected " << want[i];
  return ::testing::AssertionSuccess();
}

}  // namespace wyq::test::shortdft

#endif
