// The Laplace, high-pass and sharpen filters with border: entries, size queries and the row drivers.
//
// Kernels (F the border width, 1 for 3x3, 2 for 5x5):
// - Laplace 3x3 (also the high-pass 3x3): 9c - (Sl + Sc + Sr), S the three-row column sums;
// - Laplace 5x5: the sum of three outer products, (1 0 0 0 1) x outer (-1 -3 -4 -3 -1), (0 1 0 1 0) x
//   inner (-3 0 6 0 -3) and (0 0 1 0 0) x centre (-4 6 20 6 -4);
// - high-pass 5x5: 25c - the sum of the 25 window elements;
// - sharpen 3x3: (17c - the sum of the nine) / 8.
// Integers are exact in 32 bits, saturated once (sharpen: the quotient rounded to nearest, ties to even).
// 32f takes one grouping for every element of every layout, so that a channel of a C3 or C4 image equals
// the C1 result of that channel wherever it lies in the row:
//   Laplace 3x3  ((9c - Sl) - Sc) - Sr, S = (top + middle) + bottom;
//   sharpen      (((17c - L) - M) - R) x 0.125, the column sums as above;
//   high-pass    25c - (((L2 + R2) + (L1 + M)) + R1), each five-row column sum ((((r0 + r1) + r2) + r3) + r4)
//                formed afresh for every element;
//   Laplace 5x5  per row, with u = 0 - (x0 + x4), v = x1 + x3, m = x2: outer (u - 3v) - 4m, inner
//                3u + (3m + 3m), centre (4u + (3v + 3v)) + ((4m + 4m) + ((3m + 3m) + (3m + 3m))); the output
//                (((outer(-2) + inner(-1)) + centre(0)) + inner(1)) + outer(2).
//
// The border driver cuts the region into at most four strips and the inner block (a region no wider or no
// higher than the kernel is bordered whole); AC4 borders through the four-channel copies with a value whose
// fourth element is 0, and its outputs never touch the fourth channel.
#include <type_traits>

#include "image/filter/filter.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace lhs {
namespace {

enum Kernel { Lap3, Lap5, Hip5, Sharp3 };

inline uint64_t align32(uint64_t x) { return (x + 31) & ~uint64_t{31}; }

template <class T, class A>
inline T finish(A v) {
  if constexpr (sizeof(T) == 4) return v;
  else if constexpr (sizeof(T) == 1) return static_cast<T>(v < 0 ? 0 : v > 255 ? 255 : v);
  else return static_cast<T>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

// The value of element e of a row (e = x * CH + channel), r[i] the rows of offsets i - F; neighbours of the
// same channel lie CH elements apart.
template <class T, int CH, int KER>
inline auto element(const T* const* r, intptr_t e) {
  using A = typename std::conditional<sizeof(T) == 4, float, int32_t>::type;
  constexpr int F = KER == Lap5 || KER == Hip5 ? 2 : 1;
  auto at = [&](int i, int j) { return static_cast<A>(r[i][e + j * CH]); };
  const A c = at(F, 0);
  A res;
  if constexpr (KER == Lap3 || KER == Sharp3) {
    A S[3];
    for (int j = 0; j < 3; ++j) S[j] = (at(0, j - 1) + at(1, j - 1)) + at(2, j - 1);
    if constexpr (KER == Lap3) {
      res = ((c * static_cast<A>(9) - S[0]) - S[1]) - S[2];
    } else {
      const A v = ((c * static_cast<A>(17) - S[0]) - S[1]) - S[2];
      if constexpr (sizeof(T) == 4) res = v * 0.125f;
      else res = (v + 3 + ((v >> 3) & 1)) >> 3;
    }
  } else if constexpr (KER == Hip5) {
    A S[5];
    for (int j = 0; j < 5; ++j) S[j] = (((at(0, j - 2) + at(1, j - 2)) + at(2, j - 2)) + at(3, j - 2)) + at(4, j - 2);
    res = c * static_cast<A>(25) - (((S[0] + S[4]) + (S[1] + S[2])) + S[3]);
  } else {
    const A three = 3, four = 4;
    auto outer = [&](int i) {
      const A u = static_cast<A>(0) - (at(i, -2) + at(i, 2)), v = at(i, -1) + at(i, 1), m = at(i, 0);
      return (u - v * three) - m * four;
    };
    auto inner = [&](int i) {
      const A u = static_cast<A>(0) - (at(i, -2) + at(i, 2)), m = at(i, 0);
      return u * three + (m * three + m * three);
    };
    auto centre = [&](int i) {
      const A u = static_cast<A>(0) - (at(i, -2) + at(i, 2)), v = at(i, -1) + at(i, 1), m = at(i, 0);
      return (u * four + (v * three + v * three)) + ((m * four + m * four) + ((m * three + m * three) + (m * three + m * three)));
    };
    res = (((outer(0) + inner(1)) + centre(2)) + inner(3)) + outer(4);
  }
  return finish<T>(res);
}

// Where every channel is filtered (C1, C3, C4) the row is one run of w x CH elements, each computed alike
// with its neighbours CH apart, so the compiler keeps whole vectors of elements in lanes whatever the
// layout; AC4 walks the pixels and leaves the fourth element of each as it is.
template <class T, int CH, int NF, int KER>
void rows(const uint8_t* src, intptr_t ss, uint8_t* dst, intptr_t ds, int32_t w, int32_t h, const void*,
          uint8_t*) {
  constexpr int F = KER == Lap5 || KER == Hip5 ? 2 : 1;
  constexpr int N = 2 * F + 1;
  for (int32_t y = 0; y < h; ++y) {
    const T* r[N];
    for (int i = 0; i < N; ++i) r[i] = reinterpret_cast<const T*>(rowAt(src, ss, y + i - F));
    T* o = reinterpret_cast<T*>(rowAt(dst, ds, y));
    if constexpr (NF == CH) {
      const intptr_t n = static_cast<intptr_t>(w) * CH;
      for (intptr_t e = 0; e < n; ++e) o[e] = element<T, CH, KER>(r, e);
    } else {
      for (int32_t x = 0; x < w; ++x)
        for (int ch = 0; ch < NF; ++ch) {
          const intptr_t e = static_cast<intptr_t>(x) * CH + ch;
          o[e] = element<T, CH, KER>(r, e);
        }
    }
  }
}

template <class T, int CH, int NF>
RowDriver driverOf(int ker) {
  switch (ker) {
    case Lap3: return &rows<T, CH, NF, Lap3>;
    case Lap5: return &rows<T, CH, NF, Lap5>;
    case Hip5: return &rows<T, CH, NF, Hip5>;
    default: return &rows<T, CH, NF, Sharp3>;
  }
}

// The Laplace query's checks in their order, then the size: the strip area A(n x e x G) with G the pixels
// of the larger strip (3 or 6 rows of max(w, h) + k - 1) or, for a region no wider or higher than the
// kernel, of its whole bordered copy, plus the intermediate rows the query has always counted (3x3: one row
// of n x (w + 2) sums; Laplace 5x5: twelve of n x w; high-pass 5x5: one of n x (w + 4)), plus 32 for the
// rounding of the start. In 64 bits: above 2^31 - 1 the size is 0 and ErrSizeOverflow.
StatusCode query(Size2D roi, int32_t mask, int32_t srcType, int32_t dstType, int32_t n, int32_t* size, bool hipass) {
  if (!size) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (mask != 33 && mask != 55) return ErrMaskSize;
  if ((srcType != Elem8u && srcType != Elem16s && srcType != Elem32f) || dstType != srcType) return ErrDataType;
  if (n != 1 && n != 3 && n != 4) return ErrChannels;
  const uint64_t w = static_cast<uint64_t>(roi.width), h = static_cast<uint64_t>(roi.height), c = static_cast<uint64_t>(n);
  const uint64_t k = mask == 33 ? 3 : 5, e = srcType == Elem8u ? 1 : srcType == Elem16s ? 2 : 4;
  const uint64_t s = srcType == Elem8u ? 2 : 4, m = w > h ? w : h;
  const uint64_t G = w > k && h > k ? (m + k - 1) * (k == 3 ? 3 : 6) : (w + k - 1) * (h + k - 1);
  const uint64_t inter = k == 3 ? align32(c * (w + 2) * s) : hipass ? align32(c * (w + 4) * s) : 12 * align32(c * w * s);
  const uint64_t total = align32(c * e * G) + inter + 32;
  if (total > 0x7FFFFFFF) {
    *size = 0;
    return ErrSizeOverflow;
  }
  *size = static_cast<int32_t>(total);
  return StatusOk;
}

// Selector: 0 Laplace (either mask) and high-pass 3x3; 1 sharpen and high-pass 5x5.
template <class T, int CH, int NF, int Sel, bool Only3x3>
StatusCode filter(const T* pSrc, int32_t ss, T* pDst, int32_t ds, Size2D roi, int32_t mask, int32_t border,
                  const T* pValue, uint8_t* pBuffer) {
  if (!pSrc || !pDst || !pBuffer) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (mask != 33 && (Only3x3 || mask != 55)) return ErrMaskSize;
  const uint32_t b = static_cast<uint32_t>(border);
  if (b > 255 || (b != 0xF0 && (b & 0xF) != BorderRepl && (b & 0xF) != BorderConst)) return ErrBorder;
  const bool allIn = (b & 0xF0) == 0xF0;
  T value[4] = {};
  if ((b & 0xF) == BorderConst && !allIn) {
    if (!pValue) return ErrNullPointer;
    for (int i = 0; i < NF; ++i) value[i] = pValue[i];
  }
  const int ker = Sel == 0 ? (mask == 33 ? Lap3 : Lap5) : (mask == 33 ? Sharp3 : Hip5);
  const int32_t kw = mask == 33 ? 3 : 5;
  filterWithBorder(reinterpret_cast<const uint8_t*>(pSrc), ss, reinterpret_cast<uint8_t*>(pDst), ds, roi.width,
                   roi.height, Window(kw, kw), static_cast<int32_t>(b), value,
                   CopyKind{static_cast<int>(sizeof(T)), CH}, pBuffer, driverOf<T, CH, NF>(ker), nullptr, nullptr);
  return StatusOk;
}

}  // namespace
}  // namespace lhs
}  // namespace filter
}  // namespace image
WYQ_NS_END

namespace wfl = ::wyq::WYQ_CODE::image::filter::lhs;

#define WYQ_LHS_C1(NAME, SEL, ONLY, T)                                                                          \
  extern "C" StatusCode WYQ_FN(wyqiFilter##NAME##Border_##T##_C1R)(                                             \
      const Wyq##T* pSrc, int32_t srcStep, Wyq##T* pDst, int32_t dstStep, Size2D roiSize, MaskCode mask,          \
      BorderWord borderType, Wyq##T borderValue, Wyq8u* pBuffer) {                                              \
    return wfl::filter<Wyq##T, 1, 1, SEL, ONLY>(pSrc, srcStep, pDst, dstStep, roiSize, mask, borderType,         \
                                                &borderValue, pBuffer);                                          \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqiFilter##NAME##Border_##T##_C1R);
#define WYQ_LHS_CN(NAME, SEL, ONLY, T, L, CH, NF)                                                               \
  extern "C" StatusCode WYQ_FN(wyqiFilter##NAME##Border_##T##_##L##R)(                                          \
      const Wyq##T* pSrc, int32_t srcStep, Wyq##T* pDst, int32_t dstStep, Size2D roiSize, MaskCode mask,          \
      BorderWord borderType, const Wyq##T* pBorderValue, Wyq8u* pBuffer) {                                      \
    return wfl::filter<Wyq##T, CH, NF, SEL, ONLY>(pSrc, srcStep, pDst, dstStep, roiSize, mask, borderType,       \
                                                  pBorderValue, pBuffer);                                        \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqiFilter##NAME##Border_##T##_##L##R);
#define WYQ_LHS_TYPE(NAME, SEL, ONLY, T)       \
  WYQ_LHS_C1(NAME, SEL, ONLY, T)               \
  WYQ_LHS_CN(NAME, SEL, ONLY, T, C3, 3, 3)     \
  WYQ_LHS_CN(NAME, SEL, ONLY, T, C4, 4, 4)     \
  WYQ_LHS_CN(NAME, SEL, ONLY, T, AC4, 4, 3)
#define WYQ_LHS_FAMILY(NAME, SEL, ONLY) \
  WYQ_LHS_TYPE(NAME, SEL, ONLY, 8u)     \
  WYQ_LHS_TYPE(NAME, SEL, ONLY, 16s)    \
  WYQ_LHS_TYPE(NAME, SEL, ONLY, 32f)

WYQ_LHS_FAMILY(Laplace, 0, false)
WYQ_LHS_FAMILY(Sharpen, 1, true)

// High-pass: mask 33 is the Laplace 3x3 (selector 0), mask 55 the high-pass 5x5 (selector 1).
#define WYQ_HIPASS_C1(T)                                                                                        \
  extern "C" StatusCode WYQ_FN(wyqiFilterHipassBorder_##T##_C1R)(                                               \
      const Wyq##T* pSrc, int32_t srcStep, Wyq##T* pDst, int32_t dstStep, Size2D roiSize, MaskCode mask,          \
      BorderWord borderType, Wyq##T borderValue, Wyq8u* pBuffer) {                                              \
    return mask == 33 ? wfl::filter<Wyq##T, 1, 1, 0, false>(pSrc, srcStep, pDst, dstStep, roiSize, mask,        \
                                                            borderType, &borderValue, pBuffer)                  \
                      : wfl::filter<Wyq##T, 1, 1, 1, false>(pSrc, srcStep, pDst, dstStep, roiSize, mask,        \
                                                            borderType, &borderValue, pBuffer);                 \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqiFilterHipassBorder_##T##_C1R);
#define WYQ_HIPASS_CN(T, L, CH, NF)                                                                             \
  extern "C" StatusCode WYQ_FN(wyqiFilterHipassBorder_##T##_##L##R)(                                            \
      const Wyq##T* pSrc, int32_t srcStep, Wyq##T* pDst, int32_t dstStep, Size2D roiSize, MaskCode mask,          \
      BorderWord borderType, const Wyq##T* pBorderValue, Wyq8u* pBuffer) {                                      \
    return mask == 33 ? wfl::filter<Wyq##T, CH, NF, 0, false>(pSrc, srcStep, pDst, dstStep, roiSize, mask,      \
                                                              borderType, pBorderValue, pBuffer)                \
                      : wfl::filter<Wyq##T, CH, NF, 1, false>(pSrc, srcStep, pDst, dstStep, roiSize, mask,      \
                                                              borderType, pBorderValue, pBuffer);               \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqiFilterHipassBorder_##T##_##L##R);
#define WYQ_HIPASS_TYPE(T) WYQ_HIPASS_C1(T) WYQ_HIPASS_CN(T, C3, 3, 3) WYQ_HIPASS_CN(T, C4, 4, 4) WYQ_HIPASS_CN(T, AC4, 4, 3)
WYQ_HIPASS_TYPE(8u)
WYQ_HIPASS_TYPE(16s)
WYQ_HIPASS_TYPE(32f)

extern "C" StatusCode WYQ_FN(wyqiFilterLaplaceBorderGetBufferSize)(Size2D roiSize, MaskCode mask, ElemType srcDataType,
                                                                   ElemType dstDataType, int32_t numChannels,
                                                                   int32_t* pBufferSize) {
  return wfl::query(roiSize, mask, srcDataType, dstDataType, numChannels, pBufferSize, false);
}
WYQ_CHECK_SIGNATURE(wyqiFilterLaplaceBorderGetBufferSize);

// Mask 55 runs the Laplace query's checks too, in their order (a zero width, an unknown type or two
// channels are errors here as there), with the high-pass size.
extern "C" StatusCode WYQ_FN(wyqiFilterHipassBorderGetBufferSize)(Size2D roiSize, MaskCode mask, ElemType srcDataType,
                                                                  ElemType dstDataType, int32_t numChannels,
                                                                  int32_t* pBufferSize) {
  if (mask != 33 && mask != 55) return ErrMaskSize;
  return wfl::query(roiSize, mask, srcDataType, dstDataType, numChannels, pBufferSize, mask == 55);
}
WYQ_CHECK_SIGNATURE(wyqiFilterHipassBorderGetBufferSize);

extern "C" StatusCode WYQ_FN(wyqiFilterSharpenBorderGetBufferSize)(Size2D roiSize, MaskCode mask, ElemType srcDataType,
                                                                   ElemType dstDataType, int32_t numChannels,
                                                                   int32_t* pBufferSize) {
  if (mask != 33) return ErrMaskSize;
  return wfl::query(roiSize, mask, srcDataType, dstDataType, numChannels, pBufferSize, false);
}
WYQ_CHECK_SIGNATURE(wyqiFilterSharpenBorderGetBufferSize);
