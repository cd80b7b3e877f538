// Real twiddle butterflies of radix 7, 11 and 13, double and single precision: the outer steps of the
// real prime-factor DFT of odd lengths. A block is N rows of L values (L odd). Forward: the N
// half-spectra of length L (row n the spectrum of the samples n, n + N, ..) merge into the half-spectrum
// of length N L; inverse: the split back, unscaled. Positions are those of the half-spectrum of length
// N L: X(0) at 0, Re X(f) at 2f - 1, Im X(f) at 2f; bin c of a row at 2c - 1 and 2c of the row.
//
// Bin 0 of the rows takes the real scheme; bins c = 1 .. (L - 1)/2 are complex: forward, z_n = bin c of
// row n times w(c, n) and Y = DFT_N(z) gives X(c) = Y_0, X(q L + c) = Y_q and X(q L - c) = conj Y_(N-q)
// (q = 1 .. h); inverse, the transpose with the conjugate twiddles. Bins run several side by side
// (two lanes for double, four for float), the rest alone, all with the same arithmetic.
#include "signal/transform/dft/butterfly_core.h"
#include "signal/transform/dft/prime_modules.h"

WYQ_NS_BEGIN
namespace dft {

namespace {

using namespace core;

// w(c + l, n) for the W bins c .. c + W - 1: record c of 2 (N - 1) values, entry n - 1.
template <class T, int N, int W>
inline Z<T, W> twiddleOf(const T* tw, ptrdiff_t c, int n) {
  T re[W], im[W];
  for (int l = 0; l < W; ++l) {
    const T* rec = tw + 2 * (N - 1) * (c + l) + 2 * (n - 1);
    re[l] = rec[0];
    im[l] = rec[1];
  }
  return {fromLanes<T, W>(re), fromLanes<T, W>(im)};
}

template <class T, int N, int W>
inline void fwdBins(const T* s, T* d, ptrdiff_t L, ptrdiff_t c, const T* tw) {
  constexpr int h = (N - 1) / 2;
  Z<T, W> z[N], y[N];
  for (int n = 0; n < N; ++n) {
    T re[W], im[W];
    for (int l = 0; l < W; ++l) {
      re[l] = s[n * L + 2 * (c + l) - 1];
      im[l] = s[n * L + 2 * (c + l)];
    }
    z[n] = {fromLanes<T, W>(re), fromLanes<T, W>(im)};
    if (n > 0) z[n] = twiddle<false>(z[n], twiddleOf<T, N, W>(tw, c, n));
  }
  oddDft<T, N, false, W>(z, y);
  for (int l = 0; l < W; ++l) {
    const ptrdiff_t cl = c + l;
    d[2 * cl - 1] = y[0].re.v[l];
    d[2 * cl] = y[0].im.v[l];
    for (int q = 1; q <= h; ++q) {
      const ptrdiff_t up = q * L + cl, dn = q * L - cl;
      d[2 * up - 1] = y[q].re.v[l];
      d[2 * up] = y[q].im.v[l];
      d[2 * dn - 1] = y[N - q].re.v[l];
      d[2 * dn] = -y[N - q].im.v[l];
    }
  }
}

template <class T, int N, int W>
inline void invBins(const T* s, T* d, ptrdiff_t L, ptrdiff_t c, const T* tw) {
  constexpr int h = (N - 1) / 2;
  Z<T, W> v[N], z[N];
  T re[N][W], im[N][W];
  for (int l = 0; l < W; ++l) {
    const ptrdiff_t cl = c + l;
    re[0][l] = s[2 * cl - 1];
    im[0][l] = s[2 * cl];
    for (int q = 1; q <= h; ++q) {
      const ptrdiff_t up = q * L + cl, dn = q * L - cl;
      re[q][l] = s[2 * up - 1];
      im[q][l] = s[2 * up];
      re[N - q][l] = s[2 * dn - 1];
      im[N - q][l] = -s[2 * dn];
    }
  }
  for (int n = 0; n < N; ++n) v[n] = {fromLanes<T, W>(re[n]), fromLanes<T, W>(im[n])};
  oddDft<T, N, true, W>(v, z);
  for (int n = 0; n < N; ++n) {
    Z<T, W> r = z[n];
    if (n > 0) r = twiddle<true>(r, twiddleOf<T, N, W>(tw, c, n));
    for (int l = 0; l < W; ++l) {
      d[n * L + 2 * (c + l) - 1] = r.re.v[l];
      d[n * L + 2 * (c + l)] = r.im.v[l];
    }
  }
}

template <class T, int N, bool Inv>
void rFact(const T* src, T* dst, int32_t stride, int32_t count, const T* tw) {
  constexpr int h = (N - 1) / 2, W = sizeof(T) == 8 ? 2 : 4;
  const ptrdiff_t L = stride, bins = (L - 1) / 2;
  for (int32_t b = 0; b < count; ++b) {
    const T* s = src + N * L * b;
    T* d = dst + N * L * b;
    V<T, 1> a[N], y[N];
    if constexpr (!Inv) {
      for (int n = 0; n < N; ++n) a[n].v[0] = s[n * L];
      realFwd<T, N, 1>(a, y);
      d[0] = y[0].v[0];
      for (int q = 1; q <= h; ++q) {
        d[2 * q * L - 1] = y[2 * q - 1].v[0];
        d[2 * q * L] = y[2 * q].v[0];
      }
    } else {
      a[0].v[0] = s[0];
      for (int q = 1; q <= h; ++q) {
        a[2 * q - 1].v[0] = s[2 * q * L - 1];
        a[2 * q].v[0] = s[2 * q * L];
      }
      realInv<T, N, 1>(a, y);
      for (int n = 0; n < N; ++n) d[n * L] = y[n].v[0];
    }
    ptrdiff_t c = 1;
    for (; c + W - 1 <= bins; c += W) {
      if constexpr (Inv)
        invBins<T, N, W>(s, d, L, c, tw);
      else
        fwdBins<T, N, W>(s, d, L, c, tw);
    }
    for (; c <= bins; ++c) {
      if constexpr (Inv)
        invBins<T, N, 1>(s, d, L, c, tw);
      else
        fwdBins<T, N, 1>(s, d, L, c, tw);
    }
  }
}

}  // namespace

#define WYQ_DFT_RFACT(dir, inv, n)                                                                       \
  void ownsrDft##dir##_Fact##n##_64f(const double* src, double* dst, int32_t stride, int32_t count,     \
                                     const double* twiddles) {                                          \
    rFact<double, n, inv>(src, dst, stride, count, twiddles);                                           \
  }                                                                                                     \
  void ownsrDft##dir##_Fact##n##_32f(const float* src, float* dst, int32_t stride, int32_t count,       \
                                     const float* twiddles) {                                           \
    rFact<float, n, inv>(src, dst, stride, count, twiddles);                                            \
  }
WYQ_DFT_RFACT(Fwd, false, 7)
WYQ_DFT_RFACT(Fwd, false, 11)
WYQ_DFT_RFACT(Fwd, false, 13)
WYQ_DFT_RFACT(Inv, true, 7)
WYQ_DFT_RFACT(Inv, true, 11)
WYQ_DFT_RFACT(Inv, true, 13)
#undef WYQ_DFT_RFACT

}  // namespace dft
WYQ_NS_END
