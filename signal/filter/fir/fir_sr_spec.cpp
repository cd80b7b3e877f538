// Single-rate FIR: size queries and the initialisation of the five spec forms.
#include <string.h>

#include "signal/filter/fir/fir_sr.h"

// Answers how much memory a FIR spec and its work buffer need, then builds the spec inside one
// block supplied by the caller. The exported size queries go through srSizes and the exported
// initialisers through srInit, with the numeric form as the template argument. Both derive the FFT
// order from the tap count in the same way, so the offsets srInit lays out match the sum srSizes
// reported. The block holds the header, the arranged taps, the FFT spec, a buffer shared by FFT
// setup and transform, and the taps' spectrum. The header keeps pointers into that block, so an
// initialised spec must not be moved by a byte copy.
WYQ_DECLARE_ENTRY(wyqsFFTGetSize_R_32f)
WYQ_DECLARE_ENTRY(wyqsFFTGetSize_R_64f)
WYQ_DECLARE_ENTRY(wyqsFFTGetSize_C_32fc)
WYQ_DECLARE_ENTRY(wyqsFFTGetSize_C_64fc)
WYQ_DECLARE_ENTRY(wyqsFFTInit_R_32f)
WYQ_DECLARE_ENTRY(wyqsFFTInit_R_64f)
WYQ_DECLARE_ENTRY(wyqsFFTInit_C_32fc)
WYQ_DECLARE_ENTRY(wyqsFFTInit_C_64fc)
WYQ_DECLARE_ENTRY(wyqsFFTFwd_RToPerm_32f_I)
WYQ_DECLARE_ENTRY(wyqsFFTFwd_RToPerm_64f_I)
WYQ_DECLARE_ENTRY(wyqsFFTFwd_CToC_32fc_I)
WYQ_DECLARE_ENTRY(wyqsFFTFwd_CToC_64fc_I)

WYQ_NS_BEGIN
namespace fir {

// MIX shares the real 32f transform with F32 although its signal is complex; srInit spaces the
// taps to make that work. The branches here must pick the same transform family as fftInitForward,
// or the reserved areas will not fit.
template <Form F>
StatusCode fftSizes(int order, FftSizes& s) {
  if constexpr (F == F32 || F == MIX)
    return WYQ_FN(wyqsFFTGetSize_R_32f)(order, FftScaleInv, HintNone, &s.spec, &s.init, &s.work);
  else if constexpr (F == F64)
    return WYQ_FN(wyqsFFTGetSize_R_64f)(order, FftScaleInv, HintNone, &s.spec, &s.init, &s.work);
  else if constexpr (F == F32C)
    return WYQ_FN(wyqsFFTGetSize_C_32fc)(order, FftScaleInv, HintNone, &s.spec, &s.init, &s.work);
  else
    return WYQ_FN(wyqsFFTGetSize_C_64fc)(order, FftScaleInv, HintNone, &s.spec, &s.init, &s.work);
}

namespace {

template <Form F>
int orderOf(int64_t L) {
  return bitsOf(L) + Fir<F>::kOrderExtra;
}

inline int64_t maxOf(int64_t a, int64_t b) { return a > b ? a : b; }

// Builds the FFT spec in mem, then transforms the zero-padded taps in place. initBuf serves first
// as setup scratch and then as the transform's work buffer, so it must hold the larger of the two
// sizes. *spec is stored before the status is tested, so it is written on failure too.
template <Form F>
StatusCode fftInitForward(int order, Wyq8u* mem, Wyq8u* initBuf, void** spec, void* spectrum) {
  using Et = typename Fir<F>::Et;
  if constexpr (F == F32 || F == MIX) {
    FFTSpec_R_32f* s = nullptr;
    StatusCode st = WYQ_FN(wyqsFFTInit_R_32f)(&s, order, FftScaleInv, HintNone, mem, initBuf);
    *spec = s;
    if (st != StatusOk) return st;
    return WYQ_FN(wyqsFFTFwd_RToPerm_32f_I)(static_cast<Et*>(spectrum), s, initBuf);
  } else if constexpr (F == F64) {
    FFTSpec_R_64f* s = nullptr;
    StatusCode st = WYQ_FN(wyqsFFTInit_R_64f)(&s, order, FftScaleInv, HintNone, mem, initBuf);
    *spec = s;
    if (st != StatusOk) return st;
    return WYQ_FN(wyqsFFTFwd_RToPerm_64f_I)(static_cast<Et*>(spectrum), s, initBuf);
  } else if constexpr (F == F32C) {
    FFTSpec_C_32fc* s = nullptr;
    StatusCode st = WYQ_FN(wyqsFFTInit_C_32fc)(&s, order, FftScaleInv, HintNone, mem, initBuf);
    *spec = s;
    if (st != StatusOk) return st;
    return WYQ_FN(wyqsFFTFwd_CToC_32fc_I)(static_cast<Et*>(spectrum), s, initBuf);
  } else {
    FFTSpec_C_64fc* s = nullptr;
    StatusCode st = WYQ_FN(wyqsFFTInit_C_64fc)(&s, order, FftScaleInv, HintNone, mem, initBuf);
    *spec = s;
    if (st != StatusOk) return st;
    return WYQ_FN(wyqsFFTFwd_CToC_64fc_I)(static_cast<Et*>(spectrum), s, initBuf);
  }
}

// Arranges the taps as the direct kernels read them (see fir_sr_filter.cpp).
template <Form F>
void arrangeTaps(const typename Fir<F>::Tap* h, int32_t L, Wyq8u* area, FirSrHeaderReal* real) {
  if constexpr (F == F32) {
    float* t = reinterpret_cast<float*>(area);
    const int rows = kWide ? 8 : 4;
    // Short filters store each tap once per vector lane: with 4 rows, h0 h0 h0 h0 h1 h1 h1 h1 and
    // so on.
    if (L < 32) {
      real->tapLayout = 0;
      for (int32_t k = 0; k < L; ++k)
        for (int c = 0; c < rows; ++c) t[rows * k + c] = h[k];
    } else {
      real->tapLayout = 1;
      // Longer filters get one reversed copy of the taps per row, row r shifted right by r floats.
      // With 4 rows and L = 32, row 1 reads 0 h31 h30 .. h0 and then zeros. The last row ends at
      // index L + rows - 2, so rowLen must be at least L + rows - 1 to keep the rows apart.
      const int64_t rowLen = tapsBytes<F32>(L) / (4 * rows);
      memset(t, 0, static_cast<size_t>(tapsBytes<F32>(L)));
      for (int r = 0; r < rows; ++r)
        for (int32_t j = 0; j < L; ++j) t[r * rowLen + r + j] = h[L - 1 - j];
    }
  } else if constexpr (F == F64) {
    double* t = reinterpret_cast<double*>(area);
    const int copies = kWide ? 4 : 2;
    real->tapLayout = 0;
    for (int32_t k = 0; k < L; ++k)
      for (int c = 0; c < copies; ++c) t[copies * k + c] = h[k];
  } else if constexpr (F == F32C) {
    float* t = reinterpret_cast<float*>(area);
    for (int32_t k = 0; k < L; ++k) {
      const float a = h[k].re, b = h[k].im;
      // A tap a + ib becomes a a a a -b b -b b. Multiplying the first half by (re, im) pairs and
      // the second by swapped (im, re) pairs, then adding, gives re*a - im*b and im*a + re*b.
      float* p = t + 8 * k;
      p[0] = p[1] = p[2] = p[3] = a;
      p[4] = p[6] = -b;
      p[5] = p[7] = b;
    }
  } else if constexpr (F == F64C) {
    double* t = reinterpret_cast<double*>(area);
    const int reps = kWide ? 2 : 1;
    for (int32_t k = 0; k < L; ++k)
      for (int c = 0; c < reps; ++c) {
        // Stored as re im im re with no sign folded in, so the minus of the complex product's real
        // part is left to the reader of the table.
        double* p = t + 4 * (reps * k + c);
        p[0] = p[3] = h[k].re;
        p[1] = p[2] = h[k].im;
      }
  } else {
    float* t = reinterpret_cast<float*>(area);
    for (int32_t j = 0; j < L; ++j) t[j] = h[L - 1 - j];
  }
}

}  // namespace

template <Form F>
StatusCode srSizes(int64_t L, int64_t& specSize, int64_t& bufSize) {
  FftSizes s;
  if (fftSizes<F>(orderOf<F>(L), s) != StatusOk) return ErrTapsLength;
  const int64_t n = int64_t{1} << orderOf<F>(L);
  const int64_t e = Fir<F>::kE;
  // The terms follow srInit's layout, plus 63 spare bytes for the start that alignSpec moves. The
  // FFT areas are counted whatever algorithm is chosen later, because the size queries do not take
  // one.
  specSize = tapsBytes<F>(L) + kHeaderBytes + 63 + s.spec + n * Fir<F>::kEs + maxOf(s.init, s.work);
  bufSize = a64(2 * L * e) + a64(2 * (L - 1) * e) + 32768 + n * Fir<F>::kEs + s.work;
  // The sums are kept in 64 bits so that an oversized request is refused here instead of wrapping
  // when narrowed to int32_t.
  if (specSize > INT32_MAX || bufSize > INT32_MAX) return ErrTapsLength;
  return StatusOk;
}

template <Form F>
StatusCode srInit(const typename Fir<F>::Tap* taps, int32_t L, AlgType alg, void* pSpec) {
  if (L < 1) return ErrSize;
  if (!taps || !pSpec) return ErrNullPointer;
  if (alg != AlgAuto && alg != AlgDirect && alg != AlgFFT) return ErrAlgorithm;
  int64_t specSize, bufSize;
  // Applies to AlgDirect as well: a length whose FFT areas do not fit is refused even if they
  // would not be used.
  if (srSizes<F>(L, specSize, bufSize) != StatusOk) return ErrTapsLength;
  using Hdr = typename Fir<F>::Hdr;
  Wyq8u* base = alignSpec(pSpec);
  Hdr* h = reinterpret_cast<Hdr*>(base);
  Wyq8u* area = base + kHeaderBytes;
  h->tapsLen = L;
  h->pTaps = area;
  // Takes the tapLayout write for a form whose header is of another type; its content is dropped
  // on return.
  FirSrHeaderReal scratch;
  FirSrHeaderReal* real = nullptr;
  if constexpr (std::is_same_v<Hdr, FirSrHeaderReal>) real = h;
  else real = &scratch;
  arrangeTaps<F>(taps, L, area, real);
  // AlgAuto prepares both the direct taps and the spectrum. With AlgDirect the FFT fields of the
  // header stay unwritten, so algType has to be looked at before they are read.
  if (alg != AlgDirect) {
    const int order = orderOf<F>(L);
    FftSizes s;
    fftSizes<F>(order, s);
    const int64_t n = int64_t{1} << order;
    h->fftLen = static_cast<int32_t>(n);
    h->pFftSpecMem = area + tapsBytes<F>(L);
    h->pFftBuf = h->pFftSpecMem + s.spec;
    Wyq8u* spectrum = h->pFftBuf + maxOf(s.init, s.work);
    h->pTapsSpectrum = spectrum;
    using Et = typename Fir<F>::Et;
    Et* sp = reinterpret_cast<Et*>(spectrum);
    if constexpr (F == MIX) {
      // Taps h0 h1 become h0 0 h1 0. Convolving interleaved re, im samples with this combines re
      // only with re and im only with im, so one real transform filters both parts. It needs n >=
      // 2L.
      for (int32_t k = 0; k < L; ++k) { sp[2 * k] = taps[k]; sp[2 * k + 1] = 0.0f; }
      memset(sp + 2 * L, 0, static_cast<size_t>(n - 2 * L) * sizeof(Et));
    } else {
      // The spectrum is taken from the taps in their given order, not from the arranged copy, and
      // the padding up to n must be zero.
      memcpy(sp, taps, static_cast<size_t>(L) * sizeof(Et));
      memset(sp + L, 0, static_cast<size_t>(n - L) * sizeof(Et));
    }
    fftInitForward<F>(order, h->pFftSpecMem, h->pFftBuf, &h->pFftSpec, spectrum);
  }
  h->algType = alg;
  return StatusOk;
}

template StatusCode srSizes<F32>(int64_t, int64_t&, int64_t&);
template StatusCode srSizes<F32C>(int64_t, int64_t&, int64_t&);
template StatusCode srSizes<F64>(int64_t, int64_t&, int64_t&);
template StatusCode srSizes<F64C>(int64_t, int64_t&, int64_t&);
template StatusCode srSizes<MIX>(int64_t, int64_t&, int64_t&);

}  // namespace fir
WYQ_NS_END

using namespace wyq::WYQ_CODE::fir;

namespace {
// Leaves both outputs untouched on failure. The casts lose nothing because srSizes has bounded
// both values by INT32_MAX.
StatusCode writeSizes(StatusCode st, int64_t spec, int64_t buf, int32_t* pSpecSize, int32_t* pBufSize) {
  if (st != StatusOk) return st;
  *pSpecSize = static_cast<int32_t>(spec);
  *pBufSize = static_cast<int32_t>(buf);
  return StatusOk;
}
}  // namespace

extern "C" StatusCode WYQ_FN(wyqsFIRSRGetSize)(int32_t tapsLen, ElemType tapsType, int32_t* pSpecSize,
                                              int32_t* pBufSize) {
  if (tapsLen < 1) return ErrSize;
  if (tapsType != Elem32f && tapsType != Elem32fc && tapsType != Elem64f && tapsType != Elem64fc) return ErrDataType;
  if (!pSpecSize || !pBufSize) return ErrNullPointer;
  int64_t spec = 0, buf = 0;
  StatusCode st;
  switch (tapsType) {
    case Elem32f: st = srSizes<F32>(tapsLen, spec, buf); break;
    case Elem32fc: st = srSizes<F32C>(tapsLen, spec, buf); break;
    case Elem64f: st = srSizes<F64>(tapsLen, spec, buf); break;
    // Only Elem64fc can arrive here, since the type test above has turned away everything else.
    default: st = srSizes<F64C>(tapsLen, spec, buf); break;
  }
  return writeSizes(st, spec, buf, pSpecSize, pBufSize);
}
WYQ_CHECK_SIGNATURE(wyqsFIRSRGetSize);

// Real 32f taps on a complex signal need their own query, because Elem32f in the general one
// selects F32.
extern "C" StatusCode WYQ_FN(wyqsFIRSRGetSize32f_32fc)(int32_t tapsLen, int32_t* pSpecSize, int32_t* pBufSize) {
  if (tapsLen < 1) return ErrSize;
  if (!pSpecSize || !pBufSize) return ErrNullPointer;
  int64_t spec = 0, buf = 0;
  const StatusCode st = srSizes<MIX>(tapsLen, spec, buf);
  return writeSizes(st, spec, buf, pSpecSize, pBufSize);
}
WYQ_CHECK_SIGNATURE(wyqsFIRSRGetSize32f_32fc);

#define WYQ_FIR_SR_INIT(name, form, T)                                                                  \
  extern "C" StatusCode WYQ_FN(name)(const T* pTaps, int32_t tapsLen, AlgType algType, Wyq8u* pSpec) { \
    return srInit<form>(pTaps, tapsLen, algType, pSpec);                                                \
  }                                                                                                     \
  WYQ_CHECK_SIGNATURE(name);
WYQ_FIR_SR_INIT(wyqsFIRSRInit_32f, F32, Wyq32f)
WYQ_FIR_SR_INIT(wyqsFIRSRInit_32fc, F32C, Wyq32fc)
WYQ_FIR_SR_INIT(wyqsFIRSRInit_64f, F64, Wyq64f)
WYQ_FIR_SR_INIT(wyqsFIRSRInit_64fc, F64C, Wyq64fc)
WYQ_FIR_SR_INIT(wyqsFIRSRInit32f_32fc, MIX, Wyq32f)
#undef WYQ_FIR_SR_INIT
