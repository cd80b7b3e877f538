// The complex two-dimensional FFT and DFT: every row by the one-dimensional transform from source to destination,
// then every column in place in the destination. Columns of a radix-4 length run a register of columns
// at a time through the lane kernel, straight from the rows; the others (and the columns left over) are
// gathered in blocks of eight adjacent columns (one 64-byte line of each row) into contiguous vectors at
// the start of the work buffer. The column gather and scatter kernels are shared with the real FFT and
// the DFT families.
#include "image/transform/fourier/fourier.h"
#include "signal/arith/mul.h"
#include "signal/transform/fft/split64.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace fourier {

// Only bit patterns move (no arithmetic touches a value), so the vectors hold exactly the image's values.
// With the image, the buffer and the step on 16-byte boundaries and an even length, two rows go per step,
// value k of rows r and r + 1 as one 16-byte pair; otherwise one row per step. Both place every value
// alike.
namespace {
using Pair = simd::Vec<double, 16>;
using PairIndex = simd::Vec<int64_t, 16>;
inline bool pairedRows(const void* image, int32_t step, const void* buf, int32_t len) {
  return ((reinterpret_cast<uintptr_t>(image) | reinterpret_cast<uintptr_t>(buf)) & 15) == 0 && (len & 1) == 0 &&
         (step & 15) == 0;
}
}  // namespace

void wyqi_cDftMerge_32fc(const Wyq32fc* pSrc, int32_t srcStep, Wyq32fc* pBuf, int32_t len) {
  const size_t n = static_cast<size_t>(len);
  int32_t r = 0;
  if (pairedRows(pSrc, srcStep, pBuf, len)) {
    for (; r < len; r += 2) {
      const Wyq32fc* a = crow(pSrc, srcStep, r);
      const Wyq32fc* b = crow(pSrc, srcStep, r + 1);
      for (int i = 0; i < 4; ++i) {
        const Pair va = simd::load<Pair>(a + 2 * i), vb = simd::load<Pair>(b + 2 * i);
        simd::store(pBuf + (2 * i) * n + r, Pair(__builtin_shuffle(va, vb, PairIndex{0, 2})));
        simd::store(pBuf + (2 * i + 1) * n + r, Pair(__builtin_shuffle(va, vb, PairIndex{1, 3})));
      }
    }
  }
  for (; r < len; ++r) {
    const Wyq32fc* row = crow(pSrc, srcStep, r);
    for (int k = 0; k < 8; ++k) pBuf[k * n + r] = row[k];
  }
}

void wyqi_cDftSplit_32fc(Wyq32fc* pDst, int32_t dstStep, const Wyq32fc* pBuf, int32_t len) {
  const size_t n = static_cast<size_t>(len);
  int32_t r = 0;
  if (pairedRows(pDst, dstStep, pBuf, len)) {
    for (; r < len; r += 2) {
      Wyq32fc* a = crow(pDst, dstStep, r);
      Wyq32fc* b = crow(pDst, dstStep, r + 1);
      for (int i = 0; i < 4; ++i) {
        const Pair lo = simd::load<Pair>(pBuf + (2 * i) * n + r), hi = simd::load<Pair>(pBuf + (2 * i + 1) * n + r);
        simd::store(a + 2 * i, Pair(__builtin_shuffle(lo, hi, PairIndex{0, 2})));
        simd::store(b + 2 * i, Pair(__builtin_shuffle(lo, hi, PairIndex{1, 3})));
      }
    }
  }
  for (; r < len; ++r) {
    Wyq32fc* row = crow(pDst, dstStep, r);
    for (int k = 0; k < 8; ++k) row[k] = pBuf[k * n + r];
  }
}

namespace {
// The layouts as constants, so that the quad loops carry no per-channel test.
template <int K, int T>
void chanSplit(const float* pSrc, float* pPlanes, size_t n, size_t stride) {
  size_t x = 0;
  for (; x + 4 <= n; x += 4) {
    ChanQuad q{};
    splitQuad(pSrc + K * x, K, q);
    for (int c = 0; c < T; ++c) simd::store(pPlanes + c * stride + x, q.v[c]);
  }
  for (; x < n; ++x)
    for (int c = 0; c < T; ++c) pPlanes[c * stride + x] = pSrc[x * K + c];
}
template <int K, int T>
void chanMerge(const float* pPlanes, float* pDst, size_t n, size_t stride) {
  size_t x = 0;
  for (; x + 4 <= n; x += 4) {
    ChanQuad q{};
    for (int c = 0; c < T; ++c) q.v[c] = simd::load<ChanQuad::F4>(pPlanes + c * stride + x);
    mergeQuad(q, K, T, pDst + K * x);
  }
  for (; x < n; ++x)
    for (int c = 0; c < T; ++c) pDst[x * K + c] = pPlanes[c * stride + x];
}
}  // namespace

void wyqi_chanSplit_32f(const float* pSrc, int K, int T, float* pPlanes, int32_t w, size_t planeStride) {
  const size_t n = static_cast<size_t>(w);
  if (K == 3) return chanSplit<3, 3>(pSrc, pPlanes, n, planeStride);
  if (T == 4) return chanSplit<4, 4>(pSrc, pPlanes, n, planeStride);
  chanSplit<4, 3>(pSrc, pPlanes, n, planeStride);
}

void wyqi_chanMerge_32f(const float* pPlanes, int K, int T, float* pDst, int32_t w, size_t planeStride) {
  const size_t n = static_cast<size_t>(w);
  if (K == 3) return chanMerge<3, 3>(pPlanes, pDst, n, planeStride);
  if (T == 4) return chanMerge<4, 4>(pPlanes, pDst, n, planeStride);
  chanMerge<4, 3>(pPlanes, pDst, n, planeStride);
}

namespace {

template <bool Dft, bool Fwd>
inline StatusCode run(const Wyq32fc* src, Wyq32fc* dst, const void* spec, Wyq8u* work) {
  return cplx1D<Dft, Fwd>(src, dst, spec, work);
}

// Columns [j, j + n) of the destination through the buffer: gathered into n vectors of H values side by
// side, each transformed in place with the work area behind the n vectors, scattered back.
template <bool Dft, bool Fwd>
StatusCode columnBlock(Wyq32fc* pDst, int32_t dstStep, int32_t H, int32_t j, int32_t n, const void* colSpec,
                       Wyq32fc* buf) {
  const size_t h = static_cast<size_t>(H);
  Wyq32fc* col = pDst + j;
  Wyq8u* work = reinterpret_cast<Wyq8u*>(buf) + 8 * h * static_cast<size_t>(n);
  if (n == 8) {
    wyqi_cDftMerge_32fc(col, dstStep, buf, H);
  } else {
    for (int32_t y = 0; y < H; ++y) {
      const Wyq32fc* row = crow(col, dstStep, y);
      for (int32_t k = 0; k < n; ++k) buf[k * h + y] = row[k];
    }
  }
  for (int32_t k = 0; k < n; ++k) {
    const StatusCode st = run<Dft, Fwd>(buf + k * h, buf + k * h, colSpec, work);
    if (st != StatusOk) return st;
  }
  if (n == 8) {
    wyqi_cDftSplit_32fc(col, dstStep, buf, H);
  } else {
    for (int32_t y = 0; y < H; ++y) {
      Wyq32fc* row = crow(col, dstStep, y);
      for (int32_t k = 0; k < n; ++k) row[k] = buf[k * h + y];
    }
  }
  return StatusOk;
}

// Blocks of columns a column per lane, through 2 H registers of the buffer (no more than the gather
// uses), from column 0 while a whole block lies below cols; returns the first column left. Each column
// gets the bits of its one-dimensional transform.
template <bool Dft, bool Fwd>
int32_t laneColumns(Wyq32fc* pDst, int32_t dstStep, int32_t cols, const void* colSpec, Wyq32fc* buf) {
  int32_t j = 0;
  if (const fft::FftHeader<float>* c = laneSpec<Dft>(colSpec))
    for (; j + kLaneCols <= cols; j += kLaneCols)
      fft::radix4Lanes<!Fwd>(c, pDst + j, dstStep, pDst + j, dstStep, reinterpret_cast<float*>(buf));
  return j;
}

// The FFT's column pass over at least the columns [0, cols) of a W-wide destination (W >= 2, a power of
// two): lane blocks, then gathered blocks of 8 (or the one block of 4 or 2 columns), the last one cut at W.
template <bool Fwd>
StatusCode fftColumnPass(Wyq32fc* pDst, int32_t dstStep, int32_t W, int32_t H, int32_t cols, const void* colSpec,
                         Wyq32fc* buf) {
  int32_t j = laneColumns<false, Fwd>(pDst, dstStep, cols, colSpec, buf);
  const int32_t block = W >= 8 ? 8 : W;
  StatusCode st = StatusOk;
  for (; j < cols && st == StatusOk; j += block)
    st = columnBlock<false, Fwd>(pDst, dstStep, H, j, W - j < block ? W - j : block, colSpec, buf);
  return st;
}

// The forward transform in the builds of fft::kSplitRowLanes, rows of an even radix-4 order whose columns
// all take the lane kernel: each row's transform is left in its destination row in the lane-split layout
// (groups of four values, their real parts first), and the column lanes read one group of every row as
// their four columns. The rows hold the values of their one-dimensional transforms (scaled by the row
// spec as that transform scales), so every column gets the bits it gets from the interleaved rows; the
// rows' last pass does not interleave and the columns' first stage does not part. False, with nothing
// done, for the other shapes. The inverse likewise, for rows of up to 2048 values.
#if defined(__x86_64__) && !defined(__AVX__)
template <bool Fwd>
bool splitRowsToLanes(const Wyq32fc* pSrc, int32_t srcStep, Wyq32fc* pDst, int32_t dstStep, int32_t W, int32_t H,
                      const void* rowSpec, const void* colSpec, Wyq32fc* buf) {
  const auto* r = static_cast<const fft::FftHeader<float>*>(rowSpec);
  const fft::FftHeader<float>* c = laneSpec<false>(colSpec);
  if (!c || r->order <= fft::kShortMaxOrder || r->order > fft::kRadix4MaxOrder<float> || (r->order & 1)) return false;
  if (!Fwd && W > 2048) return false;
  float* work = reinterpret_cast<float*>(buf);
  // Rows and columns of 64 values take the kernels of that one length (their work array the buffer's start).
  const auto rowKernel = W == 64 && (reinterpret_cast<uintptr_t>(r->twdTab) & 15) == 0 ? fft::radix4Split64<!Fwd>
                         : Fwd                                                      ? fft::radix4NormSplitOut
                                                                                    : fft::radix4InvSplitOut;
  for (int32_t y = 0; y < H; ++y) {
    float* d = reinterpret_cast<float*>(crow(pDst, dstStep, y));
    rowKernel(reinterpret_cast<const float*>(crow(pSrc, srcStep, y)), d, W, r->twdTab, r->bitRevTab, work);
    if (Fwd ? r->scaleFwd : r->scaleInv) ownsMulC_32f_I(r->scale, d, 2 * W);
  }
  // 64-value columns take their factors from one table splatted per call: 1920 bytes past the lane work
  // array's 2048, inside the 64 H bytes every spec's buffer holds for the column gather.
  if (H == 64) {
    float* splat = work + 512;
    fft::radix4Lanes64Splat(c, splat);
    for (int32_t j = 0; j < W; j += kLaneCols)
      fft::radix4Lanes64Split<!Fwd>(c, pDst + j, dstStep, pDst + j, dstStep, work, splat);
  } else {
    for (int32_t j = 0; j < W; j += kLaneCols)
      fft::radix4Lanes<!Fwd, true>(c, pDst + j, dstStep, pDst + j, dstStep, work);
  }
  return true;
}
#endif

// The FFT's rows of the radix-4 orders straight through the kernel and the scaling that the one-dimensional
// transform runs for them, without its entry's checks, which hold for every row once they hold for one (the
// spec's tag, the buffer, the rows not null): H, the rows done, or 0, with nothing done, where the row spec
// takes another kernel (or would fail those checks).
template <bool Fwd>
int32_t radix4Rows(const Wyq32fc* pSrc, int32_t srcStep, Wyq32fc* pDst, int32_t dstStep, int32_t H,
                   const void* rowSpec, Wyq8u* work) {
  const auto* r = static_cast<const fft::FftHeader<float>*>(rowSpec);
  if (r->tag != fft::kTagC_32fc || r->order <= fft::kShortMaxOrder || r->order > fft::kRadix4MaxOrder<float>) return 0;
  if (r->workSize > 0 && !work) return 0;
  float* w = r->workSize > 0 ? reinterpret_cast<float*>(work) : nullptr;
  const int32_t n = int32_t{1} << r->order;
  const bool scaled = Fwd ? r->scaleFwd : r->scaleInv;
  for (int32_t y = 0; y < H; ++y) {
    float* d = reinterpret_cast<float*>(crow(pDst, dstStep, y));
    fft::radix4Norm<float, !Fwd>(reinterpret_cast<const float*>(crow(pSrc, srcStep, y)), d, n, r->twdTab,
                                 r->bitRevTab, w);
    if (scaled) ownsMulC_32f_I(r->scale, d, 2 * n);
  }
  return H;
}

// The inner FFT spec of a one-dimensional DFT spec of a power-of-two length past 16, whose transform is
// that FFT's (initialised with the DFT's flag, so with its scaling) and nothing else; null for the others.
inline void* dftInnerFft(const void* spec) {
  const dft::DftSpec<float>* d = fourier::alignUp64(static_cast<const dft::DftSpec<float>*>(spec));
  return d->len > 16 && d->useFft ? const_cast<void*>(d->at<void>(d->fftSpec)) : nullptr;
}

// The FFT treats a single row or column as the one-dimensional transform and blocks its columns by 8 (or
// the one block of 4 or 2 columns); the DFT has no single-row case and blocks its columns by 8 (W >= 8,
// H >= 2), then 4, then single ones. Blocking changes no value: every column gets the same transform.
template <bool Dft, bool Fwd>
StatusCode transform(const Wyq32fc* pSrc, int32_t srcStep, Wyq32fc* pDst, int32_t dstStep,
                     const ImgFourierSpec* pSpec, Wyq8u* pBuffer) {
  const ImgFourierSpec* s = specAt(pSpec);
  if (!s) return ErrNullPointer;
  if (s->tag != (Dft ? TagImgDFT_C : TagImgFFT_C)) return ErrSpecMismatch;
  if (!pSrc || !pDst) return ErrNullPointer;
  if (srcStep < 1 || dstStep < 1) return ErrStep;
  if (!pBuffer && s->bufSize != 0) return ErrNullPointer;
  const int32_t W = Dft ? s->orderX : 1 << s->orderX, H = Dft ? s->orderY : 1 << s->orderY;
  const void* rowSpec = s->rowSpecC;
  const void* colSpec = s->colSpecC ? s->colSpecC : s->rowSpecC;
  Wyq32fc* buf = alignUp64(reinterpret_cast<Wyq32fc*>(pBuffer));
  Wyq8u* bytes = reinterpret_cast<Wyq8u*>(buf);
  const size_t h = static_cast<size_t>(H);

  if constexpr (Dft) {
    // Sides of a power of two past 16: every row and column transform is the FFT of the inner spec, so the
    // FFT's transform over those specs gives each the bits of its one-dimensional DFT. Its buffer sizes
    // are the DFT's: max(the rows' work, the columns' work + 64 H bytes), the inner transforms' work no
    // more than the DFT's.
    if (void* rowFft = dftInnerFft(rowSpec))
      if (void* colFft = dftInnerFft(colSpec)) {
        alignas(64) ImgFourierSpec f{};
        f.tag = TagImgFFT_C;
        f.orderX = __builtin_ctz(static_cast<uint32_t>(W)), f.orderY = __builtin_ctz(static_cast<uint32_t>(H));
        f.bufSize = s->bufSize;
        f.rowSpecC = rowFft, f.colSpecC = colFft;
        return transform<false, Fwd>(pSrc, srcStep, pDst, dstStep, &f, pBuffer);
      }
  }
  if constexpr (!Dft) {
    if (H == 1) return run<Dft, Fwd>(pSrc, pDst, rowSpec, bytes);
    if (W == 1) {
      if (srcStep == 8 && dstStep == 8) return run<Dft, Fwd>(pSrc, pDst, colSpec, bytes);
      for (int32_t y = 0; y < H; ++y) buf[y] = *crow(pSrc, srcStep, y);
      const StatusCode st = run<Dft, Fwd>(buf, buf, colSpec, bytes + 8 * h);
      if (st != StatusOk) return st;
      for (int32_t y = 0; y < H; ++y) *crow(pDst, dstStep, y) = buf[y];
      return StatusOk;
    }
  }
#if defined(__x86_64__) && !defined(__AVX__)
  if constexpr (!Dft) {
    if (splitRowsToLanes<Fwd>(pSrc, srcStep, pDst, dstStep, W, H, rowSpec, colSpec, buf)) return StatusOk;
  }
#endif
  int32_t y = 0;
  if constexpr (!Dft) y = radix4Rows<Fwd>(pSrc, srcStep, pDst, dstStep, H, rowSpec, bytes);
  // Blocks of rows a row per lane (the last one partly used), kLaneCols rows a block where the lane kernel's
  // work array (8 bytes a value and lane) fits the buffer, else four; each row gets the bits of its
  // one-dimensional transform.
  if constexpr (Dft) {
    const dft::DftSpec<float>* d = dftLaneSpec(rowSpec);
    const int width = int64_t{8} * kLaneCols * W <= s->bufSize ? kLaneCols : int64_t{32} * W <= s->bufSize ? 4 : 0;
    if (d && width)
      for (; y < H; y += width)
        runDftGatherLanes<!Fwd>(d, crow(pSrc, srcStep, y), srcStep, 8, crow(pDst, dstStep, y), dstStep, 8, width,
                                H - y < width ? H - y : width, reinterpret_cast<float*>(buf));
  }
  for (; y < H; ++y) {
    const StatusCode st = run<Dft, Fwd>(crow(pSrc, srcStep, y), crow(pDst, dstStep, y), rowSpec, bytes);
    if (st != StatusOk) return st;
  }
  if constexpr (!Dft) {
    return fftColumnPass<Fwd>(pDst, dstStep, W, H, W, colSpec, buf);
  } else {
    int32_t j = laneColumns<Dft, Fwd>(pDst, dstStep, W, colSpec, buf);
    StatusCode st = StatusOk;
    // Blocks of columns a column per lane, adjacent ones straight from the rows, the last few apart.
    if (const dft::DftSpec<float>* d = j < W ? dftLaneSpec(colSpec) : nullptr) {
      float* b = reinterpret_cast<float*>(buf);
      for (; j + kLaneCols <= W; j += kLaneCols) {
        float* c = reinterpret_cast<float*>(pDst + j);
        runDftLanes<!Fwd>(d, c, dstStep, c, dstStep, b);
      }
      if (j < W) runDftGatherLanes<!Fwd>(d, pDst + j, 8, dstStep, pDst + j, 8, dstStep, kLaneCols, W - j, b), j = W;
    }
    if (W >= 8 && H >= 2)
      for (; j + 8 <= W && st == StatusOk; j += 8) st = columnBlock<Dft, Fwd>(pDst, dstStep, H, j, 8, colSpec, buf);
    for (; j + 4 <= W && st == StatusOk; j += 4) st = columnBlock<Dft, Fwd>(pDst, dstStep, H, j, 4, colSpec, buf);
    for (; j < W && st == StatusOk; ++j) st = columnBlock<Dft, Fwd>(pDst, dstStep, H, j, 1, colSpec, buf);
    return st;
  }
}

}  // namespace

template <bool Fwd>
StatusCode fftRow_32fc(const Wyq32fc* pSrc, Wyq32fc* pDst, const ImgFourierSpec* pSpec, Wyq8u* pBuffer) {
  return cplx1D<false, Fwd>(pSrc, pDst, specAt(pSpec)->rowSpecC, reinterpret_cast<Wyq8u*>(alignUp64(pBuffer)));
}

template <bool Fwd>
StatusCode fftColumns_32fc(Wyq32fc* pDst, int32_t dstStep, int32_t cols, const ImgFourierSpec* pSpec,
                           Wyq8u* pBuffer) {
  const ImgFourierSpec* s = specAt(pSpec);
  const void* colSpec = s->colSpecC ? s->colSpecC : s->rowSpecC;
  return fftColumnPass<Fwd>(pDst, dstStep, 1 << s->orderX, 1 << s->orderY, cols, colSpec,
                            alignUp64(reinterpret_cast<Wyq32fc*>(pBuffer)));
}

template StatusCode fftRow_32fc<true>(const Wyq32fc*, Wyq32fc*, const ImgFourierSpec*, Wyq8u*);
template StatusCode fftRow_32fc<false>(const Wyq32fc*, Wyq32fc*, const ImgFourierSpec*, Wyq8u*);
template StatusCode fftColumns_32fc<true>(Wyq32fc*, int32_t, int32_t, const ImgFourierSpec*, Wyq8u*);
template StatusCode fftColumns_32fc<false>(Wyq32fc*, int32_t, int32_t, const ImgFourierSpec*, Wyq8u*);
}  // namespace fourier
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::fourier;

extern "C" StatusCode WYQ_FN(wyqiFFTFwd_CToC_32fc_C1R)(const Wyq32fc* pSrc, int32_t srcStep, Wyq32fc* pDst,
                                                       int32_t dstStep, const ImgFourierSpec* pSpec,
                                                       Wyq8u* pBuffer) {
  return transform<false, true>(pSrc, srcStep, pDst, dstStep, pSpec, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiFFTFwd_CToC_32fc_C1R);

extern "C" StatusCode WYQ_FN(wyqiFFTInv_CToC_32fc_C1R)(const Wyq32fc* pSrc, int32_t srcStep, Wyq32fc* pDst,
                                                       int32_t dstStep, const ImgFourierSpec* pSpec,
                                                       Wyq8u* pBuffer) {
  return transform<false, false>(pSrc, srcStep, pDst, dstStep, pSpec, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiFFTInv_CToC_32fc_C1R);

extern "C" StatusCode WYQ_FN(wyqiFFTFwd_CToC_32fc_C1IR)(Wyq32fc* pSrcDst, int32_t srcDstStep,
                                                        const ImgFourierSpec* pSpec, Wyq8u* pBuffer) {
  return transform<false, true>(pSrcDst, srcDstStep, pSrcDst, srcDstStep, pSpec, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiFFTFwd_CToC_32fc_C1IR);

extern "C" StatusCode WYQ_FN(wyqiFFTInv_CToC_32fc_C1IR)(Wyq32fc* pSrcDst, int32_t srcDstStep,
                                                        const ImgFourierSpec* pSpec, Wyq8u* pBuffer) {
  return transform<false, false>(pSrcDst, srcDstStep, pSrcDst, srcDstStep, pSpec, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiFFTInv_CToC_32fc_C1IR);

extern "C" StatusCode WYQ_FN(wyqiDFTFwd_CToC_32fc_C1R)(const Wyq32fc* pSrc, int32_t srcStep, Wyq32fc* pDst,
                                                       int32_t dstStep, const ImgFourierSpec* pSpec,
                                                       Wyq8u* pBuffer) {
  return transform<true, true>(pSrc, srcStep, pDst, dstStep, pSpec, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiDFTFwd_CToC_32fc_C1R);

extern "C" StatusCode WYQ_FN(wyqiDFTInv_CToC_32fc_C1R)(const Wyq32fc* pSrc, int32_t srcStep, Wyq32fc* pDst,
                                                       int32_t dstStep, const ImgFourierSpec* pSpec,
                                                       Wyq8u* pBuffer) {
  return transform<true, false>(pSrc, srcStep, pDst, dstStep, pSpec, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiDFTInv_CToC_32fc_C1R);

extern "C" StatusCode WYQ_FN(wyqiDFTFwd_CToC_32fc_C1IR)(Wyq32fc* pSrcDst, int32_t srcDstStep,
                                                        const ImgFourierSpec* pSpec, Wyq8u* pBuffer) {
  return transform<true, true>(pSrcDst, srcDstStep, pSrcDst, srcDstStep, pSpec, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiDFTFwd_CToC_32fc_C1IR);

extern "C" StatusCode WYQ_FN(wyqiDFTInv_CToC_32fc_C1IR)(Wyq32fc* pSrcDst, int32_t srcDstStep,
                                                        const ImgFourierSpec* pSpec, Wyq8u* pBuffer) {
  return transform<true, false>(pSrcDst, srcDstStep, pSrcDst, srcDstStep, pSpec, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiDFTInv_CToC_32fc_C1IR);
