// Split-destination twiddle butterflies of radix 7, 11 and 13, double and single precision: the
// outermost step of the split-array drivers. The work area holds N blocks of len values in the layout
// len selects; output m of butterfly j goes to index j + m len of the two destination arrays. The table
// is the interleaved butterflies' one. The destinations' alignment only lets the compiler pick the width
// of the stores.
#include "signal/transform/dft/butterfly_core.h"
#include "signal/transform/dft/prime_modules.h"

WYQ_NS_BEGIN
namespace dft {

namespace {

using namespace core;

inline bool aligned16(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 15) == 0; }

template <class T, int N, int W>
inline void storeSplit(T* re, T* im, ptrdiff_t L, ptrdiff_t j, const Z<T, W>* y) {
  for (int m = 0; m < N; ++m)
    for (int l = 0; l < W; ++l) {
      re[m * L + j + l] = y[m].re.v[l];
      im[m * L + j + l] = y[m].im.v[l];
    }
}

// Butterfly 0 of an odd len: untwiddled, interleaved work data.
template <class T, int N, bool Inv>
inline void firstAlone(const T* src, T* re, T* im, ptrdiff_t L) {
  Z<T, 1> y[N];
  butterflyCols<T, N, Inv, 1, 1, false, true>(src, L, 0, nullptr, y);
  storeSplit<T, N, 1>(re, im, L, 0, y);
}

// Double: odd len butterfly 0 alone, then pairs (records of N - 1 complex values per column), even len
// column pairs from the pair-blocked work area (N - 1 blocks of 4 doubles per pair).
template <int N, bool Inv, bool AlDst>
void crFact64(const double* src, double* dstRe, double* dstIm, int32_t len, const double* tw) {
  if (len <= 0) return;
  if constexpr (AlDst) {
    dstRe = static_cast<double*>(__builtin_assume_aligned(dstRe, 16));
    dstIm = static_cast<double*>(__builtin_assume_aligned(dstIm, 16));
  }
  const ptrdiff_t L = len;
  if (len & 1) {
    firstAlone<double, N, Inv>(src, dstRe, dstIm, L);
    // Columns 1 .. L - 1 (an even count) two at a time, one per lane.
    for (ptrdiff_t j = 1; j < L; j += 2) {
      Z<double, 2> y[N];
      butterflyColsByBlock<double, N, Inv, 2, 1>(src, L, j, tw + 2 * (N - 1) * j, y);
      storeSplit<double, N, 2>(dstRe, dstIm, L, j, y);
    }
    return;
  }
  for (ptrdiff_t j = 0; j < L; j += 2) {
    Z<double, 2> y[N];
    butterflyCols<double, N, Inv, 2, 2, true, true>(src, L, j, tw + 4 * (N - 1) * (j / 2), y);
    storeSplit<double, N, 2>(dstRe, dstIm, L, j, y);
  }
}


// Float: len not a multiple of 4, interleaved work data, butterfly 0 of an odd len alone, then pairs
// with (re, im, re, im) records, several pairs side by side; len a multiple of 4, quads from the
// quad-blocked work area.
template <int N, bool Inv, bool AlDst>
void crFact32(const float* src, float* dstRe, float* dstIm, int32_t len, const float* tw) {
  if (len <= 0) return;
  if constexpr (AlDst) {
    dstRe = static_cast<float*>(__builtin_assume_aligned(dstRe, 16));
    dstIm = static_cast<float*>(__builtin_assume_aligned(dstIm, 16));
  }
  const ptrdiff_t L = len;
  if (len & 3) {
    ptrdiff_t j = 0, skip = 0;
    if (len & 1) {
      firstAlone<float, N, Inv>(src, dstRe, dstIm, L);
      j = 1;
      skip = 2 * (N - 1);
    }
    pairRecordColumns<N, Inv>(src, L, j, tw, skip, [&](ptrdiff_t c, const auto* y) {
      constexpr int W = sizeof(y->re.v) / sizeof(float);
      storeSplit<float, N, W>(dstRe, dstIm, L, c, y);
    });
    return;
  }
  for (ptrdiff_t j = 0; j < L; j += 4) {
    Z<float, 4> y[N];
    butterflyCols<float, N, Inv, 4, 4, true, true>(src, L, j, tw + 8 * (N - 1) * (j / 4), y);
    storeSplit<float, N, 4>(dstRe, dstIm, L, j, y);
  }
}


}  // namespace

// The two-butterfly bodies of radix 11 and 13 in double (even len, aligned and unaligned destinations)
// and the four-butterfly ones in float (len a multiple of 4); radix 7 runs the same loops from its entry.
#define WYQ_DFT_CRFACT_BODIES(dir, inv, n)                                                                 \
  void crDft##dir##_Fact##n##_2a(const double* src, double* dstRe, double* dstIm, int32_t len,           \
                                 const double* tw) {                                                      \
    crFact64<n, inv, true>(src, dstRe, dstIm, len, tw);                                                   \
  }                                                                                                       \
  void crDft##dir##_Fact##n##_2m(const double* src, double* dstRe, double* dstIm, int32_t len,           \
                                 const double* tw) {                                                      \
    crFact64<n, inv, false>(src, dstRe, dstIm, len, tw);                                                  \
  }                                                                                                       \
  void crDft##dir##_Fact##n##_4a(const float* src, float* dstRe, float* dstIm, int32_t len, const float* tw) { \
    crFact32<n, inv, true>(src, dstRe, dstIm, len, tw);                                                   \
  }                                                                                                       \
  void crDft##dir##_Fact##n##_4m(const float* src, float* dstRe, float* dstIm, int32_t len, const float* tw) { \
    crFact32<n, inv, false>(src, dstRe, dstIm, len, tw);                                                  \
  }
WYQ_DFT_CRFACT_BODIES(Fwd, false, 11)
WYQ_DFT_CRFACT_BODIES(Fwd, false, 13)
WYQ_DFT_CRFACT_BODIES(Inv, true, 11)
WYQ_DFT_CRFACT_BODIES(Inv, true, 13)
#undef WYQ_DFT_CRFACT_BODIES

// Double: odd len the single-butterfly path; even len the two-butterfly path with 16-byte stores when
// both destinations allow them. Float: len not a multiple of 4 the pair path; else the quad path by the
// destinations' alignment.
#define WYQ_DFT_CRFACT(dir, inv, n, two, twoM, four, fourM)                                                    \
  void ownscrDft##dir##_Fact##n##_64f(const double* src, double* dstRe, double* dstIm, int32_t len,           \
                                      const double* twiddles) {                                               \
    if (len & 1) return crFact64<n, inv, false>(src, dstRe, dstIm, len, twiddles);                            \
    if (aligned16(dstRe) && aligned16(dstIm)) return two(src, dstRe, dstIm, len, twiddles);                   \
    twoM(src, dstRe, dstIm, len, twiddles);                                                                   \
  }                                                                                                           \
  void ownscrDft##dir##_Fact##n##_32f(const float* src, float* dstRe, float* dstIm, int32_t len,              \
                                      const float* twiddles) {                                                \
    if (len & 3) return crFact32<n, inv, false>(src, dstRe, dstIm, len, twiddles);                            \
    if (aligned16(dstRe) && aligned16(dstIm)) return four(src, dstRe, dstIm, len, twiddles);                  \
    fourM(src, dstRe, dstIm, len, twiddles);                                                                  \
  }
WYQ_DFT_CRFACT(Fwd, false, 7, (crFact64<7, false, true>), (crFact64<7, false, false>), (crFact32<7, false, true>),
               (crFact32<7, false, false>))
WYQ_DFT_CRFACT(Fwd, false, 11, crDftFwd_Fact11_2a, crDftFwd_Fact11_2m, crDftFwd_Fact11_4a, crDftFwd_Fact11_4m)
WYQ_DFT_CRFACT(Fwd, false, 13, crDftFwd_Fact13_2a, crDftFwd_Fact13_2m, crDftFwd_Fact13_4a, crDftFwd_Fact13_4m)
WYQ_DFT_CRFACT(Inv, true, 7, (crFact64<7, true, true>), (crFact64<7, true, false>), (crFact32<7, true, true>),
               (crFact32<7, true, false>))
WYQ_DFT_CRFACT(Inv, true, 11, crDftInv_Fact11_2a, crDftInv_Fact11_2m, crDftInv_Fact11_4a, crDftInv_Fact11_4m)
WYQ_DFT_CRFACT(Inv, true, 13, crDftInv_Fact13_2a, crDftInv_Fact13_2m, crDftInv_Fact13_4a, crDftInv_Fact13_4m)
#undef WYQ_DFT_CRFACT

}  // namespace dft
WYQ_NS_END
