// The derivative filters' entries and size queries. After the checks the region goes to the border driver
// with a tight cut (strips from 2k x 2k up): 8u16s pieces are written straight into the destination; 16s
// and 32f edge pieces go to the buffer's edge area first and reach the destination after the inner part,
// so that a call in place reads only pixels it has not written.
//
// Buffer, from its start rounded up to 32: the strip area align32(R x (max(w, h) + 2k) x e) (R = 3 for 3x3,
// 7 for 5x5: the whole bordered copy of a region whose smaller side is 2k - 1 has 4k - 1 rows), then for
// 16s and 32f the edge area align32(2k x (w + h) x e) and 2k ring rows of align32(4w) bytes.
#include "image/filter/fixed/derivative.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace fixed {
namespace {

inline uint64_t align32(uint64_t x) { return (x + 31) & ~uint64_t{31}; }

struct Areas {
  uint64_t strips, edges, ring, line;
};

inline Areas areas(uint64_t w, uint64_t h, int kk, uint64_t e, bool scratch) {
  const uint64_t R = kk == 1 ? 3 : 7, m = w > h ? w : h;
  Areas a{align32((m + 2 * kk) * R * e), 0, 0, align32(4 * w)};
  if (scratch) {
    a.edges = align32(2 * kk * (w + h) * e);
    a.ring = 2 * kk * a.line;
  }
  return a;
}

// The core query: checks in their order, the size in 64 bits.
StatusCode query(Size2D roi, int32_t mask, int32_t srcType, int32_t dstType, int32_t channels, int32_t* size) {
  if (!size) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (mask != 33 && mask != 55) return ErrMaskSize;
  const bool pairOk = (dstType == Elem16s && (srcType == Elem8u || srcType == Elem16s)) ||
                      (dstType == Elem32f && srcType == Elem32f);
  if (!pairOk) return ErrDataType;
  if (channels != 1) return ErrChannels;
  const uint64_t e = srcType == Elem8u ? 1 : srcType == Elem16s ? 2 : 4;
  const Areas a = areas(static_cast<uint64_t>(roi.width), static_cast<uint64_t>(roi.height), mask == 33 ? 1 : 2, e,
                        e != 1);
  const uint64_t total = a.strips + a.edges + a.ring + 32;
  if (total > 0x7FFFFFFF) {
    *size = 0;
    return ErrSizeOverflow;
  }
  *size = static_cast<int32_t>(total);
  return StatusOk;
}

template <class S>
constexpr bool stepsOk(int32_t ss, int32_t ds, bool toShort) {
  if (sizeof(S) == 1) return (ds & 1) == 0;
  if (toShort) return (ss & 1) == 0 && (ds & 1) == 0;
  return (ss & 3) == 0 && (ds & 3) == 0;
}

template <class S, int OP, int R>
RowDriver driverOf() {
  if constexpr (OP == RobertsDown || OP == RobertsUp) {
    if constexpr (sizeof(S) == 1) return &roberts8u<OP == RobertsDown>;
    else if constexpr (sizeof(S) == 2) return &robertsRing<int16_t, OP == RobertsDown>;
    else return &robertsRing<float, OP == RobertsDown>;
  } else {
    if constexpr (sizeof(S) == 1 && R == 1 && (OP == SobelVertSecond || OP == SobelHorizSecond))
      return &second8u<OP>;
    else if constexpr (sizeof(S) == 1) return &direct8u<OP, R>;
    else if constexpr (sizeof(S) == 2) return &ring<int16_t, int32_t, Pass<OP, R>, R>;
    else return &paths32f<OP, R>;
  }
}

template <class S, class D, int OP, bool Both>
StatusCode filter(const S* pSrc, int32_t ss, D* pDst, int32_t ds, Size2D roi, int32_t mask, int32_t border, S value,
                  uint8_t* pBuffer) {
  if (!pSrc || !pDst || !pBuffer) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (!stepsOk<S>(ss, ds, sizeof(D) == 2)) return ErrStepAlign;
  if (mask != 33 && !(Both && mask == 55)) return ErrMaskSize;
  const uint32_t b = static_cast<uint32_t>(border);
  if (b > 255) return ErrBorder;
  const uint32_t kind = b & 0xF;
  if (b != 0xF0 && kind != BorderRepl && kind != BorderMirr && kind != BorderConst) return ErrBorder;
  const int kk = mask == 33 ? 1 : 2;
  constexpr bool scratch = sizeof(S) != 1;
  const Areas a = areas(static_cast<uint64_t>(roi.width), static_cast<uint64_t>(roi.height), kk, sizeof(S), scratch);
  uint8_t* base = stripArea(pBuffer);
  Cut cut;
  cut.tight = true;
  cut.dstPixelBytes = static_cast<int>(sizeof(D));
  Ctx ctx{nullptr, static_cast<intptr_t>(a.line), base, base + a.strips};
  if (scratch) {
    cut.edges = base + a.strips;
    ctx.ring = base + a.strips + a.edges;
  }
  const RowDriver run = kk == 1 ? driverOf<S, OP, 1>() : driverOf<S, OP, Both ? 2 : 1>();
  const Window g(2 * kk + 1, 2 * kk + 1);
  filterWithBorder(reinterpret_cast<const uint8_t*>(pSrc), ss, reinterpret_cast<uint8_t*>(pDst), ds, roi.width,
                   roi.height, g, static_cast<int32_t>(b), &value, CopyKind{static_cast<int>(sizeof(S)), 1}, pBuffer,
                   run, &ctx, nullptr, cut);
  return StatusOk;
}

}  // namespace
}  // namespace fixed
}  // namespace filter
}  // namespace image
WYQ_NS_END

namespace wfx = ::wyq::WYQ_CODE::image::filter::fixed;

#define WYQ_FIXED_FILTER(NAME, OP, BOTH, T, S, D)                                                                 \
  extern "C" StatusCode WYQ_FN(wyqiFilter##NAME##Border_##T##_C1R)(const S* pSrc, int32_t srcStep, D* pDst,        \
                                                                    int32_t dstStep, Size2D roiSize, MaskCode mask, \
                                                                    BorderWord borderType, S borderValue,           \
                                                                    Wyq8u* pBuffer) {                               \
    return wfx::filter<S, D, wfx::OP, BOTH>(pSrc, srcStep, pDst, dstStep, roiSize, mask, borderType, borderValue,  \
                                            pBuffer);                                                               \
  }                                                                                                                 \
  WYQ_CHECK_SIGNATURE(wyqiFilter##NAME##Border_##T##_C1R);

#define WYQ_FIXED_THREE(NAME, OP, BOTH)                  \
  WYQ_FIXED_FILTER(NAME, OP, BOTH, 8u16s, Wyq8u, Wyq16s)  \
  WYQ_FIXED_FILTER(NAME, OP, BOTH, 16s, Wyq16s, Wyq16s)   \
  WYQ_FIXED_FILTER(NAME, OP, BOTH, 32f, Wyq32f, Wyq32f)
#define WYQ_FIXED_TWO(NAME, OP)                         \
  WYQ_FIXED_FILTER(NAME, OP, true, 8u16s, Wyq8u, Wyq16s) \
  WYQ_FIXED_FILTER(NAME, OP, true, 32f, Wyq32f, Wyq32f)

WYQ_FIXED_THREE(SobelVert, SobelVert, true)
WYQ_FIXED_THREE(SobelHoriz, SobelHoriz, true)
WYQ_FIXED_THREE(ScharrVertMask, ScharrVert, false)
WYQ_FIXED_THREE(ScharrHorizMask, ScharrHoriz, false)
WYQ_FIXED_THREE(PrewittVert, PrewittVert, false)
WYQ_FIXED_THREE(PrewittHoriz, PrewittHoriz, false)
WYQ_FIXED_THREE(RobertsDown, RobertsDown, false)
WYQ_FIXED_THREE(RobertsUp, RobertsUp, false)
WYQ_FIXED_TWO(SobelVertSecond, SobelVertSecond)
WYQ_FIXED_TWO(SobelHorizSecond, SobelHorizSecond)
WYQ_FIXED_TWO(SobelNegVert, SobelNegVert)

// The queries: a first check of their own (3x3-only operators: the mask; operators without a 16s form: the
// source type), then the core.
#define WYQ_FIXED_QUERY(NAME, FIRST)                                                                            \
  extern "C" StatusCode WYQ_FN(wyqiFilter##NAME##BorderGetBufferSize)(Size2D roiSize, MaskCode mask,            \
                                                                      ElemType srcDataType, ElemType dstDataType, \
                                                                      int32_t numChannels, int32_t* pBufferSize) { \
    FIRST;                                                                                                      \
    return wfx::query(roiSize, mask, srcDataType, dstDataType, numChannels, pBufferSize);                       \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqiFilter##NAME##BorderGetBufferSize);

#define WYQ_ONLY_3X3 \
  if (mask != 33) return ErrMaskSize
#define WYQ_NO_16S \
  if (srcDataType == Elem16s) return ErrDataType

WYQ_FIXED_QUERY(SobelVert, (void)0)
WYQ_IMAGE_FORWARD(wyqiFilterSobelHorizBorderGetBufferSize, wyqiFilterSobelVertBorderGetBufferSize);
WYQ_FIXED_QUERY(ScharrVertMask, WYQ_ONLY_3X3)
WYQ_FIXED_QUERY(ScharrHorizMask, WYQ_ONLY_3X3)
WYQ_FIXED_QUERY(PrewittVert, WYQ_ONLY_3X3)
WYQ_FIXED_QUERY(PrewittHoriz, WYQ_ONLY_3X3)
WYQ_FIXED_QUERY(RobertsDown, WYQ_ONLY_3X3)
#if WYQ_IMAGE_IN(R8)
WYQ_IMAGE_FORWARD(wyqiFilterRobertsUpBorderGetBufferSize, wyqiFilterRobertsDownBorderGetBufferSize);
#else
WYQ_FIXED_QUERY(RobertsUp, WYQ_ONLY_3X3)
#endif
WYQ_FIXED_QUERY(SobelNegVert, WYQ_NO_16S)
WYQ_FIXED_QUERY(SobelVertSecond, WYQ_NO_16S)
WYQ_FIXED_QUERY(SobelHorizSecond, WYQ_NO_16S)
