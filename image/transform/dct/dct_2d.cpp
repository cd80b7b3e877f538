// The orthonormal two-dimensional DCT of any size (type II forward, type III inverse), one, three and four
// channels and four with an untouched alpha: the one-dimensional DCT of every row and then of every
// column, except for an 8 x 8 spec, which runs the fixed 8 x 8 kernels. All scaling lives in those
// transforms. How columns are grouped into blocks changes no value: every column gets the same
// one-dimensional transform.
//
// The spec block is used from the caller's pointer rounded up to 64: the header ImageDCTSpec, then from
// byte 64 the row spec's memory and (sides differing) the column spec's on the next 64-byte boundary.
// Every size is formed in 64 bits: the work term 16 * W passes 31 bits at W = 2^27 and 32 * H at H = 2^26,
// lengths the one-dimensional transform accepts, so both are refused with ErrSizeOverflow before anything
// is written.
#include <stddef.h>
#include <stdint.h>

#include "frame/export.h"
#include "image/image.h"
#include "wyq/wyqimage.h"
#include "wyq/wyqsignal.h"

WYQ_DECLARE_ENTRY(wyqsZero_8u)
WYQ_DECLARE_ENTRY(wyqsDCTFwdGetSize_32f)
WYQ_DECLARE_ENTRY(wyqsDCTFwdInit_32f)
WYQ_DECLARE_ENTRY(wyqsDCTInvInit_32f)
WYQ_DECLARE_ENTRY(wyqsDCTFwd_32f)
WYQ_DECLARE_ENTRY(wyqsDCTInv_32f)
WYQ_DECLARE_ENTRY(wyqiDCT8x8Fwd_32f_C1)
WYQ_DECLARE_ENTRY(wyqiDCT8x8Inv_32f_C1)


WYQ_NS_BEGIN
namespace image {
namespace dct2d {
namespace {

// Nine words in the 32-bit build (36 bytes); the natural layout with 8-byte pointers in the 64-bit one.
// Both fit the 64 bytes before the one-dimensional spec memory.
struct ImageDCTSpec {
  int32_t tag;          // TagImgDCTFwd or TagImgDCTInv
  int32_t width;
  int32_t height;
  int32_t unused3;
  int32_t bufferBytes;  // work bytes a transform uses after aligning its buffer; never 0
  int32_t unused5;
  int32_t is8x8;
  void* rowSpec;        // length W, null in an 8 x 8 spec
  void* colSpec;        // length H, null when H = W (rowSpec serves) and in an 8 x 8 spec
};
static_assert(sizeof(ImageDCTSpec) <= 64, "the header fits before the one-dimensional specs");

constexpr uint64_t kMaxSize = 0x7FFFFFFF;
constexpr uint64_t r64(uint64_t n) { return (n + 63) & ~static_cast<uint64_t>(63); }
template <class P>
inline P* alignUp64(P* p) {
  return reinterpret_cast<P*>((reinterpret_cast<uintptr_t>(p) + 63) & ~static_cast<uintptr_t>(63));
}

struct Plan {
  bool is8x8;
  int32_t rowSpec, rowInit, rowWork, colSpec, colInit, colWork;
  uint64_t spec, init, buffer;  // as reported, the 64 bytes of alignment slack included
  uint64_t bufferBytes;         // word 4
};

// The sizes of a W x H spec (both directions alike), from the one-dimensional queries. Returns the
// first failing query's status, ErrSizeOverflow for a size past 31 bits, or StatusOk.
StatusCode makePlan(int32_t W, int32_t H, Plan* p) {
  *p = {};
  if (W == 8 && H == 8) {
    p->is8x8 = true;
    p->spec = 64 + 64;
    p->init = 0;
    p->bufferBytes = 16 * 8 * 8;
    p->buffer = p->bufferBytes + 64;
    return StatusOk;
  }
  StatusCode st = WYQ_FN(wyqsDCTFwdGetSize_32f)(W, HintNone, &p->rowSpec, &p->rowInit, &p->rowWork);
  if (st != StatusOk) return st;
  if (H != W) {
    st = WYQ_FN(wyqsDCTFwdGetSize_32f)(H, HintNone, &p->colSpec, &p->colInit, &p->colWork);
    if (st != StatusOk) return st;
  } else {
    p->colWork = p->rowWork;
  }
  const uint64_t spec = r64(static_cast<uint32_t>(p->rowSpec)) + r64(static_cast<uint32_t>(p->colSpec)) + 64;
  const uint64_t ri = static_cast<uint32_t>(p->rowInit), ci = static_cast<uint32_t>(p->colInit);
  const uint64_t init = r64(ri > ci ? ri : ci);
  const uint64_t a = 16 * static_cast<uint64_t>(W) + static_cast<uint32_t>(p->rowWork);
  const uint64_t b = 32 * static_cast<uint64_t>(H) + static_cast<uint32_t>(p->colWork);
  p->bufferBytes = a > b ? a : b;
  const uint64_t buffer = r64(p->bufferBytes);
  p->spec = spec + 64;
  p->init = init ? init + 64 : 0;
  p->buffer = buffer + 64;
  if (p->spec > kMaxSize || p->init > kMaxSize || p->buffer > kMaxSize) return ErrSizeOverflow;
  return StatusOk;
}

StatusCode getSize(Size2D roi, int32_t* pSpecSize, int32_t* pInitSize, int32_t* pBufferSize) {
  if (!pSpecSize || !pInitSize || !pBufferSize) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  Plan p;
  const StatusCode st = makePlan(roi.width, roi.height, &p);
  if (st != StatusOk) return st;
  *pSpecSize = static_cast<int32_t>(p.spec);
  *pInitSize = static_cast<int32_t>(p.init);
  *pBufferSize = static_cast<int32_t>(p.buffer);
  return StatusOk;
}

template <bool Fwd>
StatusCode init1D(int32_t len, Wyq8u* mem, Wyq8u* initBuf, void** out) {
  if constexpr (Fwd) {
    DCTFwdSpec_32f* s = nullptr;
    const StatusCode st = WYQ_FN(wyqsDCTFwdInit_32f)(&s, len, HintNone, mem, initBuf);
    *out = s;
    return st;
  } else {
    DCTInvSpec_32f* s = nullptr;
    const StatusCode st = WYQ_FN(wyqsDCTInvInit_32f)(&s, len, HintNone, mem, initBuf);
    *out = s;
    return st;
  }
}

template <bool Fwd>
StatusCode init(Wyq8u* pSpec, Size2D roi, Wyq8u* pMemInit) {
  if (!pSpec) return ErrNullPointer;
  const int32_t W = roi.width, H = roi.height;
  if (W < 1 || H < 1) return ErrSize;
  // Everything is known before the block is touched: a failing query, a size past 31 bits or a missing
  // init buffer leaves it as it was.
  Plan p;
  const StatusCode planned = makePlan(W, H, &p);
  if (planned != StatusOk) return planned;
  if (!pMemInit && (p.rowInit > 0 || p.colInit > 0)) return ErrNullPointer;
  ImageDCTSpec* s = alignUp64(reinterpret_cast<ImageDCTSpec*>(pSpec));
  WYQ_FN(wyqsZero_8u)(reinterpret_cast<Wyq8u*>(s), static_cast<int32_t>(sizeof(ImageDCTSpec)));
  s->tag = Fwd ? TagImgDCTFwd : TagImgDCTInv;
  s->width = W;
  s->height = H;
  if (p.is8x8) {
    s->is8x8 = 1;
    s->bufferBytes = static_cast<int32_t>(p.bufferBytes);
    return StatusOk;
  }
  Wyq8u* mem = reinterpret_cast<Wyq8u*>(s) + 64;
  StatusCode st = init1D<Fwd>(W, mem, pMemInit, &s->rowSpec);
  if (st != StatusOk) return st;
  if (H != W) {
    st = init1D<Fwd>(H, mem + r64(static_cast<uint32_t>(p.rowSpec)), pMemInit, &s->colSpec);
    if (st != StatusOk) return st;
  }
  s->bufferBytes = static_cast<int32_t>(p.bufferBytes);
  return StatusOk;
}

// One one-dimensional transform of the spec's direction; src may equal dst.
template <bool Fwd>
inline StatusCode run1D(const float* src, float* dst, const void* spec, Wyq8u* work) {
  if constexpr (Fwd)
    return WYQ_FN(wyqsDCTFwd_32f)(src, dst, static_cast<const DCTFwdSpec_32f*>(spec), work);
  else
    return WYQ_FN(wyqsDCTInv_32f)(src, dst, static_cast<const DCTInvSpec_32f*>(spec), work);
}
template <bool Fwd>
inline void kernel8x8(const float* src, float* dst) {
  if constexpr (Fwd)
    WYQ_FN(wyqiDCT8x8Fwd_32f_C1)(src, dst);
  else
    WYQ_FN(wyqiDCT8x8Inv_32f_C1)(src, dst);
}

inline const float* frow(const float* base, int32_t step, int32_t y) {
  return reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(base) + static_cast<intptr_t>(step) * y);
}
inline float* frow(float* base, int32_t step, int32_t y) {
  return reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(base) + static_cast<intptr_t>(step) * y);
}

// K floats per pixel, T of them transformed (AC4: channel 3 never read nor written); OrderB checks the
// buffer before the tag.
template <int K, int T, bool OrderB>
struct Layout {
  static constexpr int kChannels = K, kPlanes = T;
  static constexpr bool kOrderB = OrderB;
};

// Columns [j, j + k) of dst gathered into k vectors of H values (column i at float i * H), each
// transformed in place with the work area after the k vectors, scattered back.
template <bool Fwd>
StatusCode columnGroup(float* dst, int32_t dstStep, int32_t H, int32_t j, int32_t k, const void* spec, float* buf) {
  const size_t h = static_cast<size_t>(H);
  for (int32_t y = 0; y < H; ++y) {
    const float* r = frow(dst, dstStep, y) + j;
    for (int32_t i = 0; i < k; ++i) buf[i * h + y] = r[i];
  }
  Wyq8u* work = reinterpret_cast<Wyq8u*>(buf + h * static_cast<size_t>(k));
  for (int32_t i = 0; i < k; ++i) {
    const StatusCode st = run1D<Fwd>(buf + i * h, buf + i * h, spec, work);
    if (st != StatusOk) return st;
  }
  for (int32_t y = 0; y < H; ++y) {
    float* r = frow(dst, dstStep, y) + j;
    for (int32_t i = 0; i < k; ++i) r[i] = buf[i * h + y];
  }
  return StatusOk;
}

template <bool Fwd>
StatusCode oneChannel(const ImageDCTSpec* s, const float* pSrc, int32_t srcStep, float* pDst, int32_t dstStep,
                      float* buf) {
  const int32_t W = s->width, H = s->height;
  Wyq8u* bytes = reinterpret_cast<Wyq8u*>(buf);
  if (s->is8x8) {
    if (srcStep == 32 && dstStep == 32) {
      kernel8x8<Fwd>(pSrc, pDst);
      return StatusOk;
    }
    const float* in = pSrc;
    if (srcStep != 32) {
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) buf[8 * y + x] = frow(pSrc, srcStep, y)[x];
      in = buf;
    }
    float* out = dstStep == 32 ? pDst : buf;
    kernel8x8<Fwd>(in, out);
    if (dstStep != 32)
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) frow(pDst, dstStep, y)[x] = buf[8 * y + x];
    return StatusOk;
  }
  const void* colSpec = s->colSpec ? s->colSpec : s->rowSpec;
  if (H == 1) return run1D<Fwd>(pSrc, pDst, s->rowSpec, bytes);
  if (W == 1) {
    if (srcStep == 4 && dstStep == 4) return run1D<Fwd>(pSrc, pDst, colSpec, bytes);
    for (int32_t y = 0; y < H; ++y) buf[y] = *frow(pSrc, srcStep, y);
    const StatusCode st = run1D<Fwd>(buf, buf, colSpec, bytes + 4 * static_cast<size_t>(H));
    if (st != StatusOk) return st;
    for (int32_t y = 0; y < H; ++y) *frow(pDst, dstStep, y) = buf[y];
    return StatusOk;
  }
  for (int32_t y = 0; y < H; ++y) {
    const StatusCode st = run1D<Fwd>(frow(pSrc, srcStep, y), frow(pDst, dstStep, y), s->rowSpec, bytes);
    if (st != StatusOk) return st;
  }
  StatusCode st = StatusOk;
  int32_t j = 0;
  if (W >= 128 && H >= 128)
    for (; j + 8 <= W && st == StatusOk; j += 8) st = columnGroup<Fwd>(pDst, dstStep, H, j, 8, colSpec, buf);
  for (; j + 4 <= W && st == StatusOk; j += 4) st = columnGroup<Fwd>(pDst, dstStep, H, j, 4, colSpec, buf);
  for (; j < W && st == StatusOk; ++j) st = columnGroup<Fwd>(pDst, dstStep, H, j, 1, colSpec, buf);
  return st;
}

// n channel planes of len values at buf (plane c at c * len) from `len` pixels K floats apart, or back.
template <int T>
inline void split(const float* px, size_t pixelStride, size_t len, float* buf) {
  for (size_t i = 0; i < len; ++i)
    for (int c = 0; c < T; ++c) buf[c * len + i] = px[i * pixelStride + c];
}
template <int T>
inline void merge(float* px, size_t pixelStride, size_t len, const float* buf) {
  for (size_t i = 0; i < len; ++i)
    for (int c = 0; c < T; ++c) px[i * pixelStride + c] = buf[c * len + i];
}

template <class L, bool Fwd>
StatusCode manyChannels(const ImageDCTSpec* s, const float* pSrc, int32_t srcStep, float* pDst, int32_t dstStep,
                        float* buf) {
  constexpr int K = L::kChannels, T = L::kPlanes;
  const int32_t W = s->width, H = s->height;
  const size_t w = static_cast<size_t>(W), h = static_cast<size_t>(H);
  if (s->is8x8) {
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        for (int c = 0; c < T; ++c) buf[64 * c + 8 * y + x] = frow(pSrc, srcStep, y)[K * x + c];
    for (int c = 0; c < T; ++c) kernel8x8<Fwd>(buf + 64 * c, buf + 64 * c);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        for (int c = 0; c < T; ++c) frow(pDst, dstStep, y)[K * x + c] = buf[64 * c + 8 * y + x];
    return StatusOk;
  }
  const void* colSpec = s->colSpec ? s->colSpec : s->rowSpec;
  // One column x of `from` (rows `step` bytes apart) through the planes into the destination.
  auto column = [&](const float* from, int32_t step, int32_t x) -> StatusCode {
    for (int32_t y = 0; y < H; ++y)
      for (int c = 0; c < T; ++c) buf[c * h + y] = frow(from, step, y)[K * x + c];
    Wyq8u* work = reinterpret_cast<Wyq8u*>(buf + T * h);
    for (int c = 0; c < T; ++c) {
      const StatusCode st = run1D<Fwd>(buf + c * h, buf + c * h, colSpec, work);
      if (st != StatusOk) return st;
    }
    for (int32_t y = 0; y < H; ++y)
      for (int c = 0; c < T; ++c) frow(pDst, dstStep, y)[K * x + c] = buf[c * h + y];
    return StatusOk;
  };
  if (W == 1) return column(pSrc, srcStep, 0);
  Wyq8u* rowWork = reinterpret_cast<Wyq8u*>(buf + T * w);
  for (int32_t y = 0; y < H; ++y) {
    split<T>(frow(pSrc, srcStep, y), K, w, buf);
    for (int c = 0; c < T; ++c) {
      const StatusCode st = run1D<Fwd>(buf + c * w, buf + c * w, s->rowSpec, rowWork);
      if (st != StatusOk) return st;
    }
    merge<T>(frow(pDst, dstStep, y), K, w, buf);
  }
  if (H == 1) return StatusOk;
  for (int32_t x = 0; x < W; ++x) {
    const StatusCode st = column(pDst, dstStep, x);
    if (st != StatusOk) return st;
  }
  return StatusOk;
}

template <class L, bool Fwd>
StatusCode transform(const float* pSrc, int32_t srcStep, float* pDst, int32_t dstStep, const Wyq8u* pSpec,
                     Wyq8u* pBuffer) {
  const ImageDCTSpec* s = alignUp64(reinterpret_cast<const ImageDCTSpec*>(pSpec));
  if (!s) return ErrNullPointer;
  if (L::kOrderB && !pBuffer) return ErrNullPointer;
  if (s->tag != (Fwd ? TagImgDCTFwd : TagImgDCTInv)) return ErrSpecMismatch;
  if (!pSrc || !pDst) return ErrNullPointer;
  if (srcStep < 1 || dstStep < 1) return ErrStep;
  if (!pBuffer) return ErrNullPointer;
  float* buf = alignUp64(reinterpret_cast<float*>(pBuffer));
  if constexpr (L::kChannels == 1)
    return oneChannel<Fwd>(s, pSrc, srcStep, pDst, dstStep, buf);
  else
    return manyChannels<L, Fwd>(s, pSrc, srcStep, pDst, dstStep, buf);
}

}  // namespace
}  // namespace dct2d
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::dct2d;

extern "C" StatusCode WYQ_FN(wyqiDCTFwdGetSize_32f)(Size2D roiSize, int32_t* pSpecSize, int32_t* pInitSize,
                                                    int32_t* pBufferSize) {
  return getSize(roiSize, pSpecSize, pInitSize, pBufferSize);
}
WYQ_CHECK_SIGNATURE(wyqiDCTFwdGetSize_32f);
extern "C" StatusCode WYQ_FN(wyqiDCTInvGetSize_32f)(Size2D roiSize, int32_t* pSpecSize, int32_t* pInitSize,
                                                    int32_t* pBufferSize) {
  return getSize(roiSize, pSpecSize, pInitSize, pBufferSize);
}
WYQ_CHECK_SIGNATURE(wyqiDCTInvGetSize_32f);
extern "C" StatusCode WYQ_FN(wyqiDCTFwdInit_32f)(Wyq8u* pSpec, Size2D roiSize, Wyq8u* pMemInit) {
  return init<true>(pSpec, roiSize, pMemInit);
}
WYQ_CHECK_SIGNATURE(wyqiDCTFwdInit_32f);
extern "C" StatusCode WYQ_FN(wyqiDCTInvInit_32f)(Wyq8u* pSpec, Size2D roiSize, Wyq8u* pMemInit) {
  return init<false>(pSpec, roiSize, pMemInit);
}
WYQ_CHECK_SIGNATURE(wyqiDCTInvInit_32f);

#define WYQ_IDCT(D, FWD, N, K, T, B)                                                                        \
  extern "C" StatusCode WYQ_FN(wyqiDCT##D##_32f_##N##R)(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, \
                                                        int32_t dstStep, const Wyq8u* pSpec,               \
                                                        Wyq8u* pBuffer) {                                  \
    return transform<Layout<K, T, B>, FWD>(pSrc, srcStep, pDst, dstStep, pSpec, pBuffer);                  \
  }                                                                                                        \
  WYQ_CHECK_SIGNATURE(wyqiDCT##D##_32f_##N##R);

WYQ_IDCT(Fwd, true, C1, 1, 1, false)
WYQ_IDCT(Fwd, true, C3, 3, 3, false)
WYQ_IDCT(Fwd, true, C4, 4, 4, false)
WYQ_IDCT(Fwd, true, AC4, 4, 3, false)
WYQ_IDCT(Inv, false, C1, 1, 1, false)
WYQ_IDCT(Inv, false, C3, 3, 3, false)
WYQ_IDCT(Inv, false, C4, 4, 4, true)
WYQ_IDCT(Inv, false, AC4, 4, 3, true)
