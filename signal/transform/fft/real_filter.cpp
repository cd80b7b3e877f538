// One block of a real double filter through the spectrum (real_filter.h): the half-length forward
// transform, then one pass over the pairs (k, j = M - k) that recombines them to the real spectrum,
// multiplies by the filter's spectrum and takes them back to the inverse's half-length spectrum, then
// the half-length inverse transform and its scaling. The three steps it joins each read a block of pairs
// and its partners and write the same places, so a pair's values go from one step to the next in
// registers instead of through the array.
#include "signal/transform/fft/real_filter.h"

#if WYQ_FFT_REAL_FILTER

#include "signal/arith/mul.h"
#include "signal/transform/fft/fft.h"
#include "signal/transform/fft/recombine_pairs.h"
#include "simd/simd.h"

WYQ_DECLARE_ENTRY(wyqsMulPerm_64f_I)

WYQ_NS_BEGIN
namespace fft {
namespace {

using R = Pairs<double>;
using V = R::V;

// a + b with a the instruction's first operand, whose payload the sum keeps where both are NaNs (the scalar
// addition builtin does not commute its operands).
inline double addFirst(double a, double b) { return _mm_cvtsd_f64(_mm_add_sd(_mm_set_sd(a), _mm_set_sd(b))); }

// The three steps on the pairs of data, M = m pairs: the forward recombination (realRecombine's
// one-level form), the Perm product a H (wyqsMulPerm_64f_I: re = Hr Xr - Hi Xi, im = Hi Xr + Hr Xi) and
// the inverse recombination (ccsRecombine in place), each in the association of its own step.
//
// A block's chain runs from its loads through about fifteen dependent operations to its stores, longer
// than the window of operations in flight holds at the pass's rate; so each block's forward step is
// computed one block ahead of its product and inverse step, which then overlap it. Blocks touch disjoint
// pairs (the last one alone holds k = M/2 on both sides), so reading the next block before this one is
// stored changes nothing.
struct Forward {
  V kre, kim, jre, jim;
};

// The partners' block as Pairs' loadJ and storeJ move it. With two pairs a register one shuffle a part
// both separates the parts and reverses the pairs (the pass meets no two NaNs, so no operand order
// matters here).
template <int kL = R::L>
WYQ_SIMD_INLINE void loadJ(const double* p, int32_t m, int64_t k0, V& re, V& im) {
  if constexpr (kL == 2) {
    const double* b = p + 2 * (m - k0 - 1);
    const V lo = simd::load<V>(b), hi = simd::load<V>(b + 2);
    re = __builtin_shufflevector(hi, lo, 0, 2), im = __builtin_shufflevector(hi, lo, 1, 3);
  } else {
    R::loadJ(p, 0, m, k0, re, im);
  }
}
template <int kL = R::L>
WYQ_SIMD_INLINE void storeJ(double* p, int32_t m, int64_t k0, V re, V im) {
  if constexpr (kL == 2) {
    double* b = p + 2 * (m - k0 - 1);
    simd::store(b, V(__builtin_shufflevector(re, im, 1, 3)));
    simd::store(b + 2, V(__builtin_shufflevector(re, im, 0, 2)));
  } else {
    R::storeJ(p, 0, m, k0, re, im);
  }
}

// The factors of block k0 (R::tableFactors). The tables start on 64-byte boundaries and a block's record
// lies 2 (k0 - 1) = 2 i L values in, a multiple of 32 bytes: with 16-byte registers the loads say so, which
// lets the compiler take them (and the split spectrum's, 64-byte aligned) as the products' memory operands
// instead of loading each into a register of its own, some twice.
template <int kL = R::L>
WYQ_SIMD_INLINE void factors(const double* tab, int64_t k0, V& f, V& g) {
  if constexpr (kL == 2) {
    const double* r = static_cast<const double*>(__builtin_assume_aligned(tab + 2 * (k0 - 1), 16));
    f = simd::load<V>(r), g = simd::load<V>(r + 2);
  } else {
    R::tableFactors(tab, k0, f, g);
  }
}

// kLast: k0 is the last block, whose top lane holds k = M/2 in both registers; the forward step leaves its j
// values there.
template <bool kLast>
WYQ_SIMD_INLINE Forward forward(const double* data, int32_t m, int64_t k0, const double* fwdTab) {
  V A, B, a, b, c, d;
  factors(fwdTab, k0, A, B);
  R::loadK(data, 0, k0, a, b);
  loadJ(data, m, k0, c, d);
  const V bd = b + d, ac = a - c;
  const V u = simd::unfused(A * bd), v = simd::unfused(B * ac);
  const V w = simd::unfused(B * bd) - simd::unfused(A * ac);
  Forward f{(c + u) + v, w - d, (a - u) - v, w - b};
  if constexpr (kLast) f.kre[R::L - 1] = f.jre[R::L - 1], f.kim[R::L - 1] = f.jim[R::L - 1];
  return f;
}

// The product and the inverse step of block k0 = 1 + i L. kSplit: the spectrum is read from split, in
// splitSpectrum64f's order (the block's four registers at split + 4 L i), else as pairs from H.
template <bool kSplit>
WYQ_SIMD_INLINE void backward(double* out, const double* H, const double* split, int32_t m, int64_t k0,
                              const Forward& f, const double* invTab) {
  V hkr, hki, hjr, hji;
  if constexpr (kSplit) {
    const double* s = static_cast<const double*>(__builtin_assume_aligned(split + 4 * (k0 - 1), 16));
    hkr = simd::load<V>(s), hki = simd::load<V>(s + R::L), hjr = simd::load<V>(s + 2 * R::L);
    hji = simd::load<V>(s + 3 * R::L);
  } else {
    R::loadK(H, 0, k0, hkr, hki);
    loadJ(H, m, k0, hjr, hji);
  }
  const V ykr = simd::unfused(hkr * f.kre) - simd::unfused(hki * f.kim);
  const V yki = simd::unfused(hki * f.kre) + simd::unfused(hkr * f.kim);
  const V yjr = simd::unfused(hjr * f.jre) - simd::unfused(hji * f.jim);
  const V yji = simd::unfused(hji * f.jre) + simd::unfused(hjr * f.jim);
  V cs, ms;  // cos t, -sin t
  factors(invTab, k0, cs, ms);
  const V apc = ykr + yjr, amc = ykr - yjr, bpd = yki + yji, bmd = yki - yji;
  const V sa = simd::unfused(ms * amc), cb = simd::unfused(cs * bpd);
  const V ca = simd::unfused(cs * amc), sb = simd::unfused(ms * bpd);
  R::storeK(out, 0, k0, (apc + sa) - cb, (bmd + ca) + sb);
  storeJ(out, m, k0, (apc - sa) + cb, (ca + sb) - bmd);
}

// Lanes where two blocks' forward values hold a NaN, or'ed into acc. A block's kim is w - d, w being
// B (b + d) - A (a - c): a NaN in any of its four data registers reaches every lane it is in (a product
// with a NaN is one), so kim tells whether the block's data holds one. In the last block the top lane of
// kim is jim's, w - b, which tells the same. A NaN made of infinities is noted too; the steps then run,
// which give the pass's bits wherever the data holds no NaN.
WYQ_SIMD_INLINE void noteNaN(const Forward& f, const Forward& g, V& acc) {
#if defined(__AVX__)
  acc = V(_mm256_or_pd(acc, _mm256_cmp_pd(f.kim, g.kim, _CMP_UNORD_Q)));
#else
  acc = V(_mm_or_pd(acc, _mm_cmpunord_pd(f.kim, g.kim)));
#endif
}

// From the half-length spectrum at data into out, an array of its own. Returns whether data holds a NaN, in which case out's values are not those of the steps.
template <bool kSplit>
WYQ_SIMD_INLINE bool joinedPass(const double* data, double* out, const double* H, const double* split, int32_t m,
                                const double* fwdTab, const double* invTab) {
  V nan{};
  const double a0 = data[0], b0 = data[1];
  {
    const double x0 = a0 + b0, x1 = a0 - b0;
    const double y0 = H[0] * x0, y1 = H[1] * x1;
    out[0] = y0 + y1;
    out[1] = y0 - y1;
  }
  // realFilterServes: m >= 64, so there are at least two blocks.
  const int64_t last = m / 2 - R::L + 1;
  // Two blocks a step, the two forward results taking turns, so that no register is copied to carry one
  // into the next step; the count of blocks, m / (2 L), is a power of two of at least 8, so the blocks
  // before the last two come in whole steps.
  Forward f = forward<false>(data, m, 1, fwdTab);
  int64_t k0 = 1;
  for (; k0 + R::L < last; k0 += 2 * R::L) {
    const Forward g = forward<false>(data, m, k0 + R::L, fwdTab);
    noteNaN(f, g, nan);
    backward<kSplit>(out, H, split, m, k0, f, invTab);
    f = forward<false>(data, m, k0 + 2 * R::L, fwdTab);
    backward<kSplit>(out, H, split, m, k0 + R::L, g, invTab);
  }
  const Forward g = forward<true>(data, m, last, fwdTab);
  noteNaN(f, g, nan);
  backward<kSplit>(out, H, split, m, k0, f, invTab);
  backward<kSplit>(out, H, split, m, last, g, invTab);
#if defined(__AVX__)
  return _mm256_movemask_pd(nan) != 0 || a0 != a0 || b0 != b0;
#else
  return _mm_movemask_pd(nan) != 0 || a0 != a0 || b0 != b0;
#endif
}

}  // namespace

bool realFilterServes(const FFTSpec_R_64f* spec) {
  const FftHeader<double>* h = reinterpret_cast<const FftHeader<double>*>(spec);
  return h->tag == kTagR_64f && !h->scaleFwd && h->scaleInv && h->order - 1 >= 6 &&
         h->order - 1 <= kRadix4MaxOrder<double>;
}

int64_t realFilterWorkBytes(const FFTSpec_R_64f* spec) {
  const FftHeader<double>* h = reinterpret_cast<const FftHeader<double>*>(spec);
  return h->workSize > 0 ? int64_t{h->workSize} + 63 : 0;
}

void splitSpectrum64f(const double* spectrum, int32_t n, double* split) {
  const int32_t m = n / 2;
  for (int64_t k0 = 1; k0 <= m / 2; k0 += R::L, split += 4 * R::L) {
    V re, im;
    R::loadK(spectrum, 0, k0, re, im);
    simd::store(split, re), simd::store(split + R::L, im);
    loadJ(spectrum, m, k0, re, im);
    simd::store(split + 2 * R::L, re), simd::store(split + 3 * R::L, im);
  }
}

bool anyNaN64f(const double* p, int64_t n) {
  int64_t i = 0;
  // Two registers compared unordered with each other: a NaN in either.
#if defined(__AVX__)
  __m256d any = _mm256_setzero_pd(), any2 = _mm256_setzero_pd();
  for (; i + 16 <= n; i += 16) {
    any = _mm256_or_pd(any, _mm256_cmp_pd(_mm256_loadu_pd(p + i), _mm256_loadu_pd(p + i + 4), _CMP_UNORD_Q));
    any2 = _mm256_or_pd(any2, _mm256_cmp_pd(_mm256_loadu_pd(p + i + 8), _mm256_loadu_pd(p + i + 12), _CMP_UNORD_Q));
  }
  bool nan = _mm256_movemask_pd(_mm256_or_pd(any, any2)) != 0;
#else
  __m128d any = _mm_setzero_pd(), any2 = _mm_setzero_pd();
  for (; i + 8 <= n; i += 8) {
    any = _mm_or_pd(any, _mm_cmpunord_pd(_mm_loadu_pd(p + i), _mm_loadu_pd(p + i + 2)));
    any2 = _mm_or_pd(any2, _mm_cmpunord_pd(_mm_loadu_pd(p + i + 4), _mm_loadu_pd(p + i + 6)));
  }
  bool nan = _mm_movemask_pd(_mm_or_pd(any, any2)) != 0;
#endif
  for (; i < n; ++i) nan |= p[i] != p[i];
  return nan;
}

void realFilter64f(const FFTSpec_R_64f* spec, const double* src, double* data, const double* spectrum,
                   bool spectrumHasNaN, const double* split, Wyq8u* work, double* out, int64_t from,
                   int64_t count) {
  const FftHeader<double>* h = reinterpret_cast<const FftHeader<double>*>(spec);
  const int o = h->order;
  const int32_t n = int32_t{1} << o, m = n / 2;
  double* w = h->workSize > 0 ? reinterpret_cast<double*>(alignUp64(work)) : nullptr;
  radix4Norm<double, false>(src, data, m, h->twdTab, h->bitRevTab, w);
  // The pass writes the transforms' work and the inverse reads it from there into data (which it then takes
  // as its own work, as it does out of place); data is left as the forward transform made it, so that where
  // the pass finds a NaN the steps run on it after all. data not aligned to the register (which the inverse
  // needs to take it as its work, and its passes not to split cache lines) takes the steps too.
  if (!spectrumHasNaN && w && (reinterpret_cast<uintptr_t>(data) & (sizeof(V) - 1)) == 0) {
    const bool nan = split ? joinedPass<true>(data, w, spectrum, split, m, h->realRecTab, h->ccsRecTab)
                           : joinedPass<false>(data, w, spectrum, nullptr, m, h->realRecTab, h->ccsRecTab);
    if (!nan) {
      radix4Norm<double, true>(w, data, m, h->twdTab, h->bitRevTab, w);
      ownsMulC_64f(data + from, h->scale, out, static_cast<int32_t>(count));
      return;
    }
  }
  {
    // The steps of the exported transforms; their two sums of real terms take the first operand first.
    const double a = data[0], b = data[1];
    data[0] = addFirst(a, b);
    data[1] = a - b;
    realRecombine(data, false, m, h->realRecTab);
    WYQ_FN(wyqsMulPerm_64f_I)(spectrum, data, n);
    const double r0 = data[0], rh = data[1];
    ccsRecombine(data, false, data, m, h->ccsRecTab);
    data[0] = addFirst(r0, rh);
    data[1] = r0 - rh;
  }
  radix4Norm<double, true>(data, data, m, h->twdTab, h->bitRevTab, w);
  // The scale is finite, so no product meets two NaNs: the out-of-place row gives the in-place one's bits.
  ownsMulC_64f(data + from, h->scale, out, static_cast<int32_t>(count));
}

}  // namespace fft
WYQ_NS_END

#endif
