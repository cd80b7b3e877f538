// Single-rate FIR filters: the spec block, its five tap/data forms and the direct and transform paths.
//
// The spec starts at the caller's block rounded up to 64 bytes. A header (64 bytes where pointers take 4
// bytes, 128 where they take 8) is followed by the taps area, then the FFT spec memory, the FFT work area
// and the spectrum of the zero-padded taps, each where the one before ends. The header fields are the
// words of the forms below in their natural layout; the real-tap header keeps the tap layout word, and two
// words (mr0, mr1) belong to the multi-rate filter that wraps a single-rate spec.
//
// Direct sums are formed in the data's precision, products added in one fixed order (the newest sample's
// tap last), the same in every build; the builds differ only in the taps area they reserve and in the tap
// count and length from which AlgAuto takes the transform path.
#ifndef WYQ_SIGNAL_FILTER_FIR_FIR_SR_H
#define WYQ_SIGNAL_FILTER_FIR_FIR_SR_H

#include <stddef.h>
#include <stdint.h>

#include "frame/export.h"
#include "simd/simd.h"
#include "wyq/wyqsignal.h"

struct FirSrHeaderReal {
  int32_t tapsLen;
  void* pTaps;
  int32_t tapLayout;  // 0 replicated taps, 1 shifted rows of reversed taps (32f from 32 taps on)
  int32_t algType;
  int32_t mr0, mr1;
  void* pFftSpec;
  Wyq8u* pFftSpecMem;
  Wyq8u* pFftBuf;
  void* pTapsSpectrum;
  int32_t fftLen;
};
struct FirSrHeaderCplx {
  int32_t tapsLen;
  void* pTaps;
  int32_t algType;
  int32_t mr0, mr1;
  void* pFftSpec;
  Wyq8u* pFftSpecMem;
  Wyq8u* pFftBuf;
  void* pTapsSpectrum;
  int32_t fftLen;
};

WYQ_NS_BEGIN
namespace fir {

constexpr int64_t kHeaderBytes = sizeof(void*) == 4 ? 64 : 128;
static_assert(sizeof(FirSrHeaderReal) <= kHeaderBytes && sizeof(FirSrHeaderCplx) <= kHeaderBytes, "header fits");

// The AVX2 build lays its taps out for eight-lane kernels and has thresholds of its own.
constexpr bool kWide = simd::kIntBytes == 32;

constexpr int64_t a64(int64_t v) { return (v + 63) & ~static_cast<int64_t>(63); }
inline Wyq8u* alignSpec(void* p) {
  return reinterpret_cast<Wyq8u*>((reinterpret_cast<uintptr_t>(p) + 63) & ~static_cast<uintptr_t>(63));
}
// Number of binary digits of v >= 1.
inline int bitsOf(int64_t v) {
  int b = 0;
  while (v) { ++b; v >>= 1; }
  return b;
}

enum Form { F32, F32C, F64, F64C, MIX };

// Per form: the data, tap and transformed element types, the header, the byte size E of a data element
// and Es of a transformed one, the FFT order offset, the AlgAuto thresholds and the in-place block.
template <Form F>
struct Fir;
template <>
struct Fir<F32> {
  using Data = Wyq32f; using Tap = Wyq32f; using Et = Wyq32f; using Hdr = FirSrHeaderReal;
  static constexpr int kE = 4, kEs = 4, kOrderExtra = 1, kPer = 1;  // kPer: transformed elements per sample
  static constexpr int kTtaps = kWide ? 46 : 62, kTlen = 256;
};
template <>
struct Fir<F32C> {
  using Data = Wyq32fc; using Tap = Wyq32fc; using Et = Wyq32fc; using Hdr = FirSrHeaderCplx;
  static constexpr int kE = 8, kEs = 8, kOrderExtra = 1, kPer = 1;
  static constexpr int kTtaps = kWide ? 22 : 17, kTlen = kWide ? 128 : 256;
};
template <>
struct Fir<F64> {
  using Data = Wyq64f; using Tap = Wyq64f; using Et = Wyq64f; using Hdr = FirSrHeaderReal;
  static constexpr int kE = 8, kEs = 8, kOrderExtra = 1, kPer = 1;
  static constexpr int kTtaps = kWide ? 40 : 48, kTlen = 384;
};
template <>
struct Fir<F64C> {
  using Data = Wyq64fc; using Tap = Wyq64fc; using Et = Wyq64fc; using Hdr = FirSrHeaderCplx;
  static constexpr int kE = 16, kEs = 16, kOrderExtra = 1, kPer = 1;
  static constexpr int kTtaps = kWide ? 17 : 18, kTlen = 256;
};
template <>
struct Fir<MIX> {
  using Data = Wyq32fc; using Tap = Wyq32f; using Et = Wyq32f; using Hdr = FirSrHeaderCplx;
  static constexpr int kE = 8, kEs = 4, kOrderExtra = 2, kPer = 2;
  static constexpr int kTtaps = kWide ? 46 : 62, kTlen = kWide ? 128 : 256;
};
template <Form F>
constexpr int kBlock = 32768 / Fir<F>::kE;

// Bytes of the taps area.
template <Form F>
int64_t tapsBytes(int64_t L) {
  if constexpr (F == F32 || F == MIX) return kWide ? 32 * ((L + 16) & ~7LL) : 16 * ((L + 6) & ~3LL);
  else if constexpr (F == F64) return kWide ? a64(32 * L) : 64 * (L / 4 + 1);
  else if constexpr (F == F32C) return a64(32 * L);
  else return kWide ? a64(64 * L) : a64(32 * L);
}

// The FFT sizes of the form's transform at this order.
struct FftSizes {
  int32_t spec = 0, init = 0, work = 0;
};
template <Form F>
StatusCode fftSizes(int order, FftSizes& s);

// The sizes of a tap count; ErrTapsLength when the FFT order is beyond the transform's range or a size
// leaves 31 bits.
template <Form F>
StatusCode srSizes(int64_t L, int64_t& specSize, int64_t& bufSize);

template <Form F>
StatusCode srInit(const typename Fir<F>::Tap* taps, int32_t L, AlgType alg, void* pSpec);

template <Form F>
StatusCode srFilter(const typename Fir<F>::Data* src, typename Fir<F>::Data* dst, int32_t n, const void* pSpec,
                    const typename Fir<F>::Data* dlySrc, typename Fir<F>::Data* dlyDst, Wyq8u* buf);

// The direct sums of real double taps (tb[j ts] weighs sample j of an output's window) over the sequence of
// da elements of a (zeros where a is null) followed by n of b, outputs 0 .. n-1, with the outputs strided across the lanes
// (fir_sr_lanes.cpp); the same bits as directReal. False, with nothing written, below kLanesMinTaps taps or
// a few registers of outputs, or where a tap or sample is a NaN; in the AVX2 build the NaN case is told by
// a NaN output and returns false with dst written, which the direct kernel then writes over (dst aliases
// none of the inputs).
constexpr int32_t kLanesMinTaps = 64;
bool directLanes64(const double* tb, ptrdiff_t ts, const double* a, int64_t da, const double* b, double* dst, int64_t n,
                   int32_t L);

// 16s and 16sc data through the 32f and 32fc forms.
template <Form F, class S>
StatusCode srFilter16(const S* src, S* dst, int32_t n, const void* pSpec, const S* dlySrc, S* dlyDst, Wyq8u* buf);

}  // namespace fir
WYQ_NS_END

#endif
