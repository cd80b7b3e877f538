// The two-dimensional Fourier families' shared frame: the spec header ImgFourierSpec, its placement, the
// size arithmetic, the one-dimensional transforms they run and the column gather and scatter kernels.
//
// A spec block is used from the caller's pointer rounded up to 64 bytes. Its first 64 bytes are the
// header (cleared on initialisation), the one-dimensional specs follow on 64-byte boundaries. The header
// is ten words in the 32-bit build (the four spec pointers 4 bytes each, words 10 to 13 cleared and
// unused) and the natural layout in the 64-bit build (pointers 8 bytes each); both fit the same 64 bytes,
// so the size formulas are the same on both word sizes and only the one-dimensional sizes they combine
// differ.
//
// Every size is formed in 64 bits and refused with ErrSizeOverflow above 2^31 - 1: the work size grows
// with 64 * H, which passes 31 bits from orderY 25 on (the 64-bit builds' real column pass, with both
// sides above 450, with 336 * H: from orderY 23 on), long before the one-dimensional limits.
#ifndef WYQ_IMAGE_TRANSFORM_FOURIER_FOURIER_H
#define WYQ_IMAGE_TRANSFORM_FOURIER_FOURIER_H

#include <stddef.h>
#include <stdint.h>

#include "frame/export.h"
#include "image/image.h"
#include "signal/transform/dft/dft.h"
#include "signal/transform/fft/fft.h"
#include "simd/simd.h"
#include "wyq/wyqimage.h"
#include "wyq/wyqsignal.h"

WYQ_DECLARE_ENTRY(wyqsZero_8u)
WYQ_DECLARE_ENTRY(wyqsFFTGetSize_C_32fc)
WYQ_DECLARE_ENTRY(wyqsFFTGetSize_R_32f)
WYQ_DECLARE_ENTRY(wyqsFFTInit_C_32fc)
WYQ_DECLARE_ENTRY(wyqsFFTInit_R_32f)
WYQ_DECLARE_ENTRY(wyqsFFTFwd_CToC_32fc)
WYQ_DECLARE_ENTRY(wyqsFFTInv_CToC_32fc)
WYQ_DECLARE_ENTRY(wyqsFFTFwd_RToPack_32f)
WYQ_DECLARE_ENTRY(wyqsFFTInv_PackToR_32f)
WYQ_DECLARE_ENTRY(wyqsDFTGetSize_C_32fc)
WYQ_DECLARE_ENTRY(wyqsDFTGetSize_R_32f)
WYQ_DECLARE_ENTRY(wyqsDFTInit_C_32fc)
WYQ_DECLARE_ENTRY(wyqsDFTInit_R_32f)
WYQ_DECLARE_ENTRY(wyqsDFTFwd_CToC_32fc)
WYQ_DECLARE_ENTRY(wyqsDFTInv_CToC_32fc)
WYQ_DECLARE_ENTRY(wyqsDFTFwd_RToPack_32f)
WYQ_DECLARE_ENTRY(wyqsDFTInv_PackToR_32f)

struct ImgFourierSpec {
  int32_t tag;     // TagImgFFT_C, TagImgFFT_R, TagImgDFT_C, TagImgDFT_R
  int32_t orderX;  // log2 W (the DFT families: W itself)
  int32_t orderY;  // log2 H (the DFT families: H itself)
  int32_t hint;    // passed on to the one-dimensional specs, never read
  int32_t bufSize; // work bytes the transforms use, before the 64 bytes of alignment slack; never 0
  int32_t zero;
  void* rowSpecC;  // complex families: the row spec
  void* colSpecC;  // complex families: the column spec, null when W = H (the row spec serves);
                   // real FFT: the column complex spec
  void* rowSpecR;  // real families: the row real spec
  void* colSpecR;  // real families: the column real spec, null when W = H
};
static_assert(sizeof(ImgFourierSpec) <= 56, "the header and its cleared words fit the first 64 bytes");

WYQ_NS_BEGIN
namespace image {
namespace fourier {

// The bytes cleared at the header: words 0 to 13.
constexpr int32_t kHeaderClear = 56;
constexpr int64_t kMaxSize = 0x7FFFFFFF;

constexpr uint64_t roundUp64(uint64_t n) { return (n + 63) & ~static_cast<uint64_t>(63); }
template <class P>
inline P* alignUp64(P* p) {
  return reinterpret_cast<P*>((reinterpret_cast<uintptr_t>(p) + 63) & ~static_cast<uintptr_t>(63));
}
inline ImgFourierSpec* specAt(const ImgFourierSpec* raw) {
  return alignUp64(const_cast<ImgFourierSpec*>(raw));
}
inline uint64_t max3(uint64_t a, uint64_t b, uint64_t c) {
  const uint64_t m = a > b ? a : b;
  return m > c ? m : c;
}

// The one-channel real transforms' column pass with both sides above kEightPairMin.
//
// Eight-pair blocks: eight frequency columns, the 16 floats of each row from an odd value column, gathered
// into eight vectors of H values, each transformed alone, scattered back. The 64-bit builds, whose size
// queries report what their layout needs, take kEightPairSpans such blocks at once (each row visited once
// for all of them: fewer page and line misses), place the vectors a 64-byte line further apart than their
// 64-byte rounded length (a row step's stores then fall in different cache sets) and keep one float a row
// behind them, the last value of a block carried to the scatter of the next, so that every 16-float span
// of a row is written whole, once. The 32-bit builds keep the defined size: one block, vectors side by
// side, no carry.
//
// Lane tiles (the 64-bit builds of 32-byte registers, where the lane kernel takes the columns): the
// kLaneTileFloats values of each row from an odd value column are copied into a tile of the buffer (rows
// of kLaneTileRow floats: a float carried as above, the values, padding), the lane kernel transforms the
// tile's blocks of kLaneCols frequencies in place, and the tile's rows go back as whole 16-float spans.
// The lane kernel's work array (64 bytes an element) comes first, the tile behind it.
constexpr int32_t kEightPairMin = 450;
constexpr bool kWideColumnLayout = sizeof(void*) == 8;
constexpr int kEightPairSpans = kWideColumnLayout ? 2 : 1;
constexpr int32_t kLaneTileFloats = 64;
constexpr uint64_t kLaneTileRow = kLaneTileFloats + 4;
// Complex values from one vector to the next, and the bytes in front of the one-dimensional work area.
constexpr uint64_t eightPairStride(uint64_t h) { return kWideColumnLayout ? ((h + 7) & ~uint64_t{7}) + 8 : h; }
constexpr uint64_t eightPairBytes(uint64_t h) {
  return kWideColumnLayout ? 64 * kEightPairSpans * eightPairStride(h) + roundUp64(4 * h) : 64 * h;
}
// The column pass's bytes (before the one-dimensional work area of the eight-pair blocks), the same in
// every build of a word size.
constexpr uint64_t columnPassBytes(uint64_t h) {
  return kWideColumnLayout && 64 * h + 4 * kLaneTileRow * h > eightPairBytes(h) ? 64 * h + 4 * kLaneTileRow * h
                                                                                 : eightPairBytes(h);
}

// The sizes a one-dimensional query reports, widened.
struct Sizes1D {
  int64_t spec, init, work;
};
// n is the order (FFT) or the length (DFT).
inline StatusCode querySizes(bool dft, bool real, int32_t n, int32_t flag, AlgHint hint, Sizes1D* out) {
  int32_t s = 0, i = 0, w = 0;
  StatusCode st;
  if (dft)
    st = real ? WYQ_FN(wyqsDFTGetSize_R_32f)(n, flag, hint, &s, &i, &w)
              : WYQ_FN(wyqsDFTGetSize_C_32fc)(n, flag, hint, &s, &i, &w);
  else
    st = real ? WYQ_FN(wyqsFFTGetSize_R_32f)(n, flag, hint, &s, &i, &w)
              : WYQ_FN(wyqsFFTGetSize_C_32fc)(n, flag, hint, &s, &i, &w);
  *out = {s, i, w};
  return st;
}

// The one-dimensional transforms of either engine, in place or between two vectors. The spec pointers
// are those the header holds.
template <bool Dft, bool Fwd>
inline StatusCode real1D(const float* src, float* dst, const void* spec, Wyq8u* work) {
  if constexpr (Dft) {
    const auto* s = static_cast<const DFTSpec_R_32f*>(spec);
    return Fwd ? WYQ_FN(wyqsDFTFwd_RToPack_32f)(src, dst, s, work) : WYQ_FN(wyqsDFTInv_PackToR_32f)(src, dst, s, work);
  } else {
    const auto* s = static_cast<const FFTSpec_R_32f*>(spec);
    return Fwd ? WYQ_FN(wyqsFFTFwd_RToPack_32f)(src, dst, s, work) : WYQ_FN(wyqsFFTInv_PackToR_32f)(src, dst, s, work);
  }
}
template <bool Dft, bool Fwd>
inline StatusCode cplx1D(const Wyq32fc* src, Wyq32fc* dst, const void* spec, Wyq8u* work) {
  if constexpr (Dft) {
    const auto* s = static_cast<const DFTSpec_C_32fc*>(spec);
    return Fwd ? WYQ_FN(wyqsDFTFwd_CToC_32fc)(src, dst, s, work) : WYQ_FN(wyqsDFTInv_CToC_32fc)(src, dst, s, work);
  } else {
    const auto* s = static_cast<const FFTSpec_C_32fc*>(spec);
    return Fwd ? WYQ_FN(wyqsFFTFwd_CToC_32fc)(src, dst, s, work) : WYQ_FN(wyqsFFTInv_CToC_32fc)(src, dst, s, work);
  }
}

// The one-dimensional complex specs whose transforms run through the lane kernel (fft::radix4Lanes), a
// block of kLaneCols sequences at once: FFT specs of the 32-point kernel and of the radix-4 orders up to
// where a block (2^order elements of a register pair each) still sits in the second-level cache, and DFT
// specs of those lengths, which run their inner FFT spec (of their own scaling) and nothing else. The FFT spec's header, or null.
// Where a block is half a 64-byte line of each row (16-byte registers), every line is read by two blocks
// apart in time, which past 256 rows costs more than the lanes save (measured): those builds stop at 8.
// Their 32-point lanes (64 live registers of four lanes) ran at 0.82 to 0.97 of one column at a time
// (measured): they start at 64 rows.
constexpr int32_t kLaneCols = fft::kLanes<float>;
constexpr bool kWideLaneBlocks = kLaneCols * sizeof(Wyq32fc) >= 64;
constexpr int kLaneMinOrder = kWideLaneBlocks ? 5 : 6;
constexpr int kLaneMaxOrder = kWideLaneBlocks ? 12 : 8;
template <bool Dft>
inline const fft::FftHeader<float>* laneSpec(const void* spec) {
  const void* f = spec;
  if constexpr (Dft) {
    const dft::DftSpec<float>* d = fourier::alignUp64(static_cast<const dft::DftSpec<float>*>(spec));
    if (d->len <= 16 || !d->useFft) return nullptr;
    f = d->at<void>(d->fftSpec);
  }
  const auto* h = static_cast<const fft::FftHeader<float>*>(f);
  return h->order >= kLaneMinOrder && h->order <= kLaneMaxOrder ? h : nullptr;
}

// The one-dimensional complex DFT specs whose transforms run through the lane kernel dftLanes, a block
// of kLaneCols columns at once: plans of the mixed-radix engine (lengths 17 to its depth limit) whose
// stages are all of radix 2 to 5 and whose innermost module has 2 to 8, 11, 13 or 16 points (complex
// specs, and real ones of even length, whose plan is of half the length). The spec's aligned header, or
// null.
const dft::DftSpec<float>* dftLaneSpec(const void* spec);

// Rewrites a one-dimensional DFT spec of a two-dimensional plan (h: its aligned header) to the narrow
// twiddle records (dft::TwMap without the flag) in every stage. The build of the wide records
// (dft::kWideTables) lays the radix 2-5 stages of some plans out in blocks of 2 W columns (the spec's
// wideTw); each such block becomes the two narrow blocks it spans, the same values, and the flag is
// cleared. The lane kernels read only the narrow records: a form that read either layout compiled to
// other code, and its additions passed on the other of two meeting NaNs. The rows that run through the
// one-dimensional engine then take its narrow-record stages. The other builds never set the flag.
inline void narrowRecords(dft::DftSpec<float>* h) {
  if constexpr (dft::kWideTables) {
    if (!h->wideTw) return;
    for (int32_t k = 0; k <= h->lastStage; ++k) {
      const int32_t f = h->stages[k].factor, l = h->stages[k].subLen;
      const dft::TwMap narrow = dft::TwMap::of<float>(f, l, false), wide = dft::TwMap::of<float>(f, l, false, true);
      if (wide.w == narrow.w) continue;
      // A block of wide.w columns spans the same nq 2 wide.w values in both layouts; nq <= 4 (radix 5 at
      // most, branch 0 not stored), wide.w = 8.
      const int64_t span = int64_t{wide.nq} * 2 * wide.w;
      float* tw = h->template at<float>(h->stages[k].twiddles);
      float block[4 * 2 * 8];
      for (int32_t c0 = 0; c0 < l; c0 += wide.w) {
        const int64_t from = int64_t{c0 / wide.w} * span;
        for (int64_t i = 0; i < span; ++i) block[i] = tw[from + i];
        for (int32_t c = c0; c < c0 + wide.w; ++c)
          for (int32_t q = wide.j0; q < f; ++q) {
            const int64_t s = wide.re(c, q) - from, d = narrow.re(c, q);
            tw[d] = block[s], tw[d + narrow.imOff] = block[s + wide.imOff];
          }
      }
    }
    h->wideTw = 0;
  }
}

// The transforms of kLaneCols adjacent complex columns, each equal bit for bit to the one-dimensional
// transform of h (scaled as h scales): the column values of row y read at pSrc + y * srcStep bytes
// (kLaneCols complex values side by side, any alignment) and written at pDst + y * dstStep (the same rows,
// or apart), h->len rows. pBuf: 64-byte aligned, h->len times 8 kLaneCols bytes (what the column gather of
// 8 columns takes).
template <bool Inv>
void dftLanes(const dft::DftSpec<float>* h, const float* pSrc, intptr_t srcStep, float* pDst, intptr_t dstStep,
              float* pBuf);
// The same for `used` (1 .. width) sequences of n complex values apart in memory, width kLaneCols or 4
// (pBuf then n times 32 bytes): value i of sequence l read at pSrc + l * srcLane + i * srcValue bytes and
// written at pDst + l * dstLane + i * dstValue (rows: the row step and 8; columns: 8 and the row step). The
// destination may be the source. n is the plan's length: h->len, or half of it for an even real spec, whose
// complex half-length transform this is (scale false: unscaled, as the real transform scales last).
template <bool Inv>
void dftGatherLanes(const dft::DftSpec<float>* h, const Wyq32fc* pSrc, intptr_t srcLane, intptr_t srcValue,
                    Wyq32fc* pDst, intptr_t dstLane, intptr_t dstValue, int width, int used, float* pBuf,
                    bool scale = true);

// The same transforms where every lane's sum of the absolute values of its real and imaginary parts is
// at most 2^108 (so no value the transform forms overflows, and no NaN arises): the same bits, by a faster
// form. Where a lane's sum is larger, infinite or NaN they write nothing and return false; the caller then
// runs dftLanes or dftGatherLanes.
template <bool Inv>
bool dftLanesBounded(const dft::DftSpec<float>* h, const float* pSrc, intptr_t srcStep, float* pDst,
                     intptr_t dstStep, float* pBuf);
template <bool Inv>
bool dftGatherLanesBounded(const dft::DftSpec<float>* h, const Wyq32fc* pSrc, intptr_t srcLane, intptr_t srcValue,
                           Wyq32fc* pDst, intptr_t dstLane, intptr_t dstValue, int width, int used, float* pBuf,
                           bool scale = true);

// The faster form where it takes the inputs, else the form for all inputs (out of line, as those are: the
// callers' code stays as it was).
template <bool Inv>
void runDftLanes(const dft::DftSpec<float>* h, const float* pSrc, intptr_t srcStep, float* pDst, intptr_t dstStep,
                 float* pBuf);
template <bool Inv>
void runDftGatherLanes(const dft::DftSpec<float>* h, const Wyq32fc* pSrc, intptr_t srcLane, intptr_t srcValue,
                       Wyq32fc* pDst, intptr_t dstLane, intptr_t dstValue, int width, int used, float* pBuf,
                       bool scale = true);

// Rows of an image at pointer width.
inline Wyq32fc* crow(const void* base, int32_t step, int32_t y) {
  return reinterpret_cast<Wyq32fc*>(rowAt(const_cast<uint8_t*>(static_cast<const uint8_t*>(base)), step, y));
}
inline float* frow(const void* base, int32_t step, int32_t y) {
  return reinterpret_cast<float*>(rowAt(const_cast<uint8_t*>(static_cast<const uint8_t*>(base)), step, y));
}

// The forward one-channel real transform (same spec, result and building blocks as
// wyqiFFTFwd_RToPack_32f_C1R) of an image whose rows outside [y0, min(H, y1)) are zero: only the band's
// rows are transformed, the column passes take zeros for the others. In place, the destination rows
// outside the band must hold zeros (the eight-pair gather reads them). Always needs its work buffer.
StatusCode fftFwdBand_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
                              const ImgFourierSpec* pSpec, Wyq8u* pBuffer, int32_t y0, int32_t y1);
// wyqiFFTInv_PackToR_32f_C1R (same checks, spec and result) whose rows [0, min(H, rows)) only are
// wanted: the inverse row pass stops there, the rows below hold column results.
StatusCode fftInvRows_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
                              const ImgFourierSpec* pSpec, Wyq8u* pBuffer, int32_t rows);
// A convolution's transforms column group by column group (one channel, in place; W and H at least 2, else
// ErrSize). The forward transform is fftFwdBand_32f_C1R's with the rows outside [y0, min(H, y1)) zeros,
// but equal to the full transform bit for bit: those rows take one row transform between them (a row of
// zeros may transform to -0.0 in places, where the band form's +0.0 could change a sign of zero), computed
// in the zero row, the first row past the band (row 0 where y0 > 0), which must hold +0.0; the column
// passes read it for each such row and neither read nor write the others. Its column groups are real
// column 0, the frequencies u (pixel columns 2u - 1 and 2u: H complex values) and, for even W, real column
// W - 1; a group's values sit in a column buffer of W * H floats from its first pixel column times H, as
// the one-dimensional transforms leave them (a real column's H packed values, a frequency's H complex
// values).
// fftFwdToColumns_32f_C1IR: the forward transform's values into pCols by group (the band's rows and the
// zero row are left with their row transforms). fftConvolveColumns_32f_C1IR: with a kernel's columns from
// the former in pCols, each group's values times the kernel's (as wyqiMulPack_32f_C1R multiplies kernel and
// plane), transformed back by columns into the rows [r0, min(H, r1)) only, then those rows by the inverse
// row transform: they equal, bit for bit, the inverse transform (as wyqiFFTInv_PackToR_32f_C1R) of the
// product of the kernel's spectrum and the plane's forward transform.
StatusCode fftFwdToColumns_32f_C1IR(Wyq32f* pSrcDst, int32_t step, const ImgFourierSpec* pSpec, Wyq8u* pBuffer,
                                   int32_t y0, int32_t y1, Wyq32f* pCols);
StatusCode fftConvolveColumns_32f_C1IR(Wyq32f* pSrcDst, int32_t step, const ImgFourierSpec* pSpec, Wyq8u* pBuffer,
                                       int32_t y0, int32_t y1, const Wyq32f* pCols, int32_t r0, int32_t r1);

// The complex FFT of an image in its two passes, for callers that know which rows are alike or which
// columns they read (the deconvolution): fftRow_32fc transforms one row of W values by the spec's row
// transform, fftColumns_32fc the columns of pDst in place, at least [0, cols) of
// them (whole blocks, never past W). Together over every row and then every column they give the bits of
// wyqiFFTFwd/Inv_CToC_32fc_C1R. The spec is a complex FFT spec with W and H of at least 2 (the single row
// or column forms take the one-dimensional transform alone); pBuffer is the caller's buffer of that spec.
template <bool Fwd>
StatusCode fftRow_32fc(const Wyq32fc* pSrc, Wyq32fc* pDst, const ImgFourierSpec* pSpec, Wyq8u* pBuffer);
template <bool Fwd>
StatusCode fftColumns_32fc(Wyq32fc* pDst, int32_t dstStep, int32_t cols, const ImgFourierSpec* pSpec,
                           Wyq8u* pBuffer);

// Gathers eight adjacent complex values (64 bytes from p) of each of len rows into eight vectors of len
// values: row r, value k to buf[k * len + r]. split is its exact inverse. Both move bit patterns only.
void wyqi_cDftMerge_32fc(const Wyq32fc* pSrc, int32_t srcStep, Wyq32fc* pBuf, int32_t len);
void wyqi_cDftSplit_32fc(Wyq32fc* pDst, int32_t dstStep, const Wyq32fc* pBuf, int32_t len);

// Four pixels of K interleaved floats (K = 3 or 4) as one 4-float vector per channel, and back: a 4 x 4
// transpose for K = 4, two-source shuffles for K = 3 (splitQuad has two forms). With T = 3 and K = 4 (AC4) the merge
// writes the destination's channel 3 back as it found it. Only bit patterns move.
struct ChanQuad {
  using F4 = simd::Vec<float, 16>;
  using I4 = simd::Vec<int32_t, 16>;
  F4 v[4];
};
// ThirdLast (K = 3): each channel by two shuffles, the first of them on the first 32 bytes only, the third
// register entering last. The real transforms' column gather (two rows a step, far apart) takes that form:
// there it measured 1.04 times the single-shufps form at 1024 x 1024 (forward, C3); the row splits and every
// merge take the latter.
template <bool ThirdLast = false>
inline void splitQuad(const float* s, int K, ChanQuad& q) {
  using F4 = ChanQuad::F4;
  using I4 = ChanQuad::I4;
  const F4 a = simd::load<F4>(s), b = simd::load<F4>(s + 4), c = simd::load<F4>(s + 8);
  if (K == 3 && ThirdLast) {
    q.v[0] = __builtin_shuffle(F4(__builtin_shuffle(a, b, I4{0, 3, 6, 0})), c, I4{0, 1, 2, 5});
    q.v[1] = __builtin_shuffle(F4(__builtin_shuffle(a, b, I4{1, 4, 7, 0})), c, I4{0, 1, 2, 6});
    q.v[2] = __builtin_shuffle(F4(__builtin_shuffle(a, b, I4{2, 5, 0, 0})), c, I4{0, 1, 4, 7});
  } else if (K == 3) {
    // a = r0 g0 b0 r1, b = g1 b1 r2 g2, c = b2 r3 g3 b3. Every shuffle takes its low half from its first
    // operand and its high half from its second (one shufps each): u = a1 a2 b0 b1, v = b2 b3 c1 c2.
    const F4 u = __builtin_shuffle(a, b, I4{1, 2, 4, 5}), v = __builtin_shuffle(b, c, I4{2, 3, 5, 6});
    q.v[0] = __builtin_shuffle(a, v, I4{0, 3, 4, 6});
    q.v[1] = __builtin_shuffle(u, v, I4{0, 2, 5, 7});
    q.v[2] = __builtin_shuffle(u, c, I4{1, 3, 4, 7});
  } else {
    const F4 d = simd::load<F4>(s + 12);
    const F4 ab0 = __builtin_shuffle(a, b, I4{0, 4, 1, 5}), cd0 = __builtin_shuffle(c, d, I4{0, 4, 1, 5});
    const F4 ab1 = __builtin_shuffle(a, b, I4{2, 6, 3, 7}), cd1 = __builtin_shuffle(c, d, I4{2, 6, 3, 7});
    q.v[0] = __builtin_shuffle(ab0, cd0, I4{0, 1, 4, 5});
    q.v[1] = __builtin_shuffle(ab0, cd0, I4{2, 3, 6, 7});
    q.v[2] = __builtin_shuffle(ab1, cd1, I4{0, 1, 4, 5});
    q.v[3] = __builtin_shuffle(ab1, cd1, I4{2, 3, 6, 7});
  }
}
// Complex pairs transposed across registers: pair k of register j goes to pair j of register k, for two
// registers of two pairs or four of four (rows of values in, columns out, and back). Only bit patterns
// move: the pairs travel as double lanes.
template <class F>
inline void transposePairs(F& a, F& b) {
  using D = simd::Vec<double, sizeof(F)>;
  D x = simd::as<D>(a), y = simd::as<D>(b);
  simd::transposeLanes(x, y);
  a = simd::as<F>(x), b = simd::as<F>(y);
}
template <class F>
inline void transposePairs(F& a, F& b, F& c, F& d) {
  using D = simd::Vec<double, sizeof(F)>;
  D w = simd::as<D>(a), x = simd::as<D>(b), y = simd::as<D>(c), z = simd::as<D>(d);
  simd::transposeLanes(w, x, y, z);
  a = simd::as<F>(w), b = simd::as<F>(x), c = simd::as<F>(y), d = simd::as<F>(z);
}
inline void mergeQuad(const ChanQuad& q, int K, int T, float* d) {
  using F4 = ChanQuad::F4;
  using I4 = ChanQuad::I4;
  const F4 r = q.v[0], g = q.v[1], b = q.v[2];
  if (K == 3) {
    // The split's inverse in shuffles of the same form: s = r0 r2 g0 g2, t = b0 b2 r1 r3, u = g1 g3 b1 b3.
    const F4 s = __builtin_shuffle(r, g, I4{0, 2, 4, 6}), t = __builtin_shuffle(b, r, I4{0, 2, 5, 7});
    const F4 u = __builtin_shuffle(g, b, I4{1, 3, 5, 7});
    simd::store(d, F4(__builtin_shuffle(s, t, I4{0, 2, 4, 6})));
    simd::store(d + 4, F4(__builtin_shuffle(u, s, I4{0, 2, 5, 7})));
    simd::store(d + 8, F4(__builtin_shuffle(t, u, I4{1, 3, 5, 7})));
  } else {
    const F4 e = T == 4 ? q.v[3] : F4{d[3], d[7], d[11], d[15]};
    const F4 rg0 = __builtin_shuffle(r, g, I4{0, 4, 1, 5}), be0 = __builtin_shuffle(b, e, I4{0, 4, 1, 5});
    const F4 rg1 = __builtin_shuffle(r, g, I4{2, 6, 3, 7}), be1 = __builtin_shuffle(b, e, I4{2, 6, 3, 7});
    simd::store(d, F4(__builtin_shuffle(rg0, be0, I4{0, 1, 4, 5})));
    simd::store(d + 4, F4(__builtin_shuffle(rg0, be0, I4{2, 3, 6, 7})));
    simd::store(d + 8, F4(__builtin_shuffle(rg1, be1, I4{0, 1, 4, 5})));
    simd::store(d + 12, F4(__builtin_shuffle(rg1, be1, I4{2, 3, 6, 7})));
  }
}

// One row of w pixels of K interleaved floats (K = 3 or 4) to T planes of w floats (plane c at
// pPlanes + c * planeStride, planeStride >= w), and back. T = K, or K = 4 and T = 3: channel 3 is then
// never read, and the merge leaves it as it was in pDst. Quads of pixels, then single pixels; both place
// every value alike.
void wyqi_chanSplit_32f(const float* pSrc, int K, int T, float* pPlanes, int32_t w, size_t planeStride);
void wyqi_chanMerge_32f(const float* pPlanes, int K, int T, float* pDst, int32_t w, size_t planeStride);

}  // namespace fourier
}  // namespace image
WYQ_NS_END

#endif
