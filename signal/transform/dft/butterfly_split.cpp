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

// Stores of the column walks: columns j .. j + W - 1 of the results y.
template <class T, int N>
struct SplitPut {
  T* re;
  T* im;
  ptrdiff_t L;
  template <class Zw>
  void operator()(ptrdiff_t j, const Zw* y) const {
    storeSplit<T, N, lanesOf<Zw>>(re, im, L, j, y);
  }
};

// Double: the column walk of the interleaved butterflies (odd len interleaved work data, even len
// pair-blocked).
template <int N, bool Inv, bool AlDst>
void crFact64(const double* src, double* dstRe, double* dstIm, int32_t len, const double* tw) {
  if (len <= 0) return;
  if constexpr (AlDst) {
    dstRe = static_cast<double*>(__builtin_assume_aligned(dstRe, 16));
    dstIm = static_cast<double*>(__builtin_assume_aligned(dstIm, 16));
  }
  doubleColumns<N, Inv>(src, len, tw, SplitPut<double, N>{dstRe, dstIm, len});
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
  const SplitPut<float, N> put{dstRe, dstIm, L};
  if (len & 3) {
    ptrdiff_t j = 0, skip = 0;
    if (len & 1) {
      firstAlone<float, N, Inv>(src, dstRe, dstIm, L);
      j = 1;
      skip = 2 * (N - 1);
    }
    pairRecordColumns<N, Inv>(src, L, j, tw, skip, put);
    return;
  }
  quadColumns<N, Inv>(src, L, tw, put);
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
