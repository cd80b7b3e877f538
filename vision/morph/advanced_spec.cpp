// Composite specs: the Border MorphAdvSpec and the _L MorphSpecPairL, their size queries, the _L mode.
//
// Sizes are formed in 64 bits; one that does not fit the int32 result is ErrSizeOverflow, nothing written.
// Both records hold the mask and its point reflection about the centre, each prepared as a single-pass spec,
// so the second pass of a composite is a plain pass with the reflected mask.
#include "vision/morph/advanced.h"

WYQ_NS_BEGIN
namespace morph {
namespace {

inline bool fits(int64_t v) { return v <= INT32_MAX; }

// Pixel bytes of the Border composites' image rows (1u: one byte per pixel of row room).
inline int64_t pixelBytes(int32_t code, int32_t ch) { return code == 0 ? 1 : elemBytes(code) * ch; }

// S and B of the single pass for the region and the caller's mask.
struct PassSizes {
  int64_t spec, buffer;
};
inline PassSizes passSizes(Size2D roi, Size2D mask, int32_t code, int32_t ch) {
  if (code == 0) {
    const BinarySizes b = binarySizes(roi.width, mask.width, mask.height);
    return {b.spec, b.buffer};
  }
  const int64_t mw = mask.width | 1, mh = mask.height | 1;
  return {greySpecBytes(mw, mh), greyBufferBytes(roi.width, roi.height, mw, mh, code, ch)};
}

StatusCode advGetSize(Size2D roi, Size2D mask, int32_t* pSpec, int32_t* pBuf, int32_t code, int32_t ch) {
  if (!pSpec || !pBuf) return ErrNullPointer;
  if (roi.height < 1 || roi.width < 1 || mask.width < 1 || mask.height < 1) return ErrSize;
  const PassSizes s = passSizes(roi, mask, code, ch);
  const int64_t W1 = mask.width | 1, H1 = mask.height | 1;
  const int64_t spec = W1 * H1 + 2 * s.spec + kAdvHeaderBytes;
  const int64_t buf =
      (roi.height + H1 - 1) * align32((roi.width + W1 - 1) * pixelBytes(code, ch)) + 2 * s.buffer;
  if (!fits(s.spec) || !fits(s.buffer) || !fits(spec) || !fits(buf)) return ErrSizeOverflow;
  *pSpec = static_cast<int32_t>(spec);
  *pBuf = static_cast<int32_t>(buf);
  return StatusOk;
}

// The point reflection of a w x h mask: value (r, c) of the copy is value (h - 1 - r, w - 1 - c).
void reflect(const uint8_t* m, int32_t w, int32_t h, uint8_t* out) {
  const int64_t n = static_cast<int64_t>(w) * h;
  for (int64_t i = 0; i < n; ++i) out[i] = m[n - 1 - i];
}

StatusCode advInitGrey(Size2D roi, const uint8_t* pMask, Size2D mask, uint8_t* spec, uint8_t* buffer) {
  if (!pMask || !spec || !buffer) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1 || mask.width < 1 || mask.height < 1) return ErrSize;
  const int64_t S = greySpecBytes(mask.width | 1, mask.height | 1);
  if (!fits(2 * S + (mask.width | 1) * int64_t{mask.height | 1} + kAdvHeaderBytes)) return ErrSizeOverflow;
  uint8_t* first = spec + kAdvHeaderBytes;
  uint8_t* second = first + S;
  uint8_t* tail = second + S;
  fillSpec(first, pMask, mask.width, mask.height, 0);
  // The reflection padded on the other sides is the exact reflection of the first spec's odd mask.
  reflect(pMask, mask.width, mask.height, tail);
  fillSpec(second, tail, mask.width, mask.height, 1);
  AdvHeader hd;
  memset(&hd, 0, sizeof hd);
  hd.firstSpec = first;
  hd.reflectedSpec = second;
  writeHeader(spec, hd);
  return StatusOk;
}

StatusCode advInit1u(Size2D roi, const uint8_t* pMask, Size2D mask, uint8_t* spec, uint8_t* buffer) {
  if (!pMask || !spec || !buffer) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1 || mask.width < 1 || mask.height < 1) return ErrSize;
  const int32_t mw = mask.width, mh = mask.height;
  const BinarySizes s = binarySizes(roi.width, mw, mh);
  const int64_t interSize = (static_cast<int64_t>(roi.height) + mh - 1) * align32(static_cast<int64_t>(roi.width) + mw - 1);
  if (!fits(s.spec) || !fits(s.buffer) || !fits(interSize) || !fits(2 * s.spec + (mw | 1) * int64_t{mh | 1} + 32))
    return ErrSizeOverflow;
  if (static_cast<int64_t>(roi.width) + mw - 1 > INT32_MAX) return ErrSizeOverflow;
  uint8_t* first = spec + kAdvHeaderBytes;
  uint8_t* second = first + s.spec;
  uint8_t* tail = second + s.spec;
  fillBinarySpec(first, roi.width + mw - 1, pMask, mw, mh, (mw - 1) >> 1, (mh - 1) >> 1);
  // The reflected anchor makes the second mask the reflection about the first mask's anchor.
  reflect(readHeader<BinaryHeader>(first).maskData, mw, mh, tail);
  fillBinarySpec(second, roi.width, tail, mw, mh, mw - 1 - ((mw - 1) >> 1), mh - 1 - ((mh - 1) >> 1));
  AdvHeader hd;
  memset(&hd, 0, sizeof hd);
  hd.firstSpec = first;
  hd.reflectedSpec = second;
  hd.interImage = buffer + 2 * s.buffer;
  hd.interImageSize = static_cast<int32_t>(interSize);
  hd.passBufferSize = static_cast<int32_t>(s.buffer);
  writeHeader(spec, hd);
  WYQ_FN(wyqsZero_8u)(hd.interImage, hd.interImageSize);
  return StatusOk;
}

inline bool typeOk(ElemType t) { return t == 0 || t == 1 || t == 5 || t == 7 || t == 13; }
inline bool channelsOk(int32_t c) { return c == 1 || c == 3 || c == 4; }

// Checks shared by the _L spec functions, then the dimension guard: sides of 2^31 - 1 or more would not
// survive the growth below, and no single pass accepts them.
StatusCode checkL(Size2D_L roi, Size2D_L mask, ElemType type, int32_t ch) {
  if (roi.height < 1 || roi.width < 1 || mask.width < 1 || mask.height < 1) return ErrSize;
  if (!typeOk(type)) return ErrDataType;
  if (!channelsOk(ch)) return ErrChannelCode;
  if (roi.height >= INT32_MAX || roi.width >= INT32_MAX || mask.width >= INT32_MAX || mask.height >= INT32_MAX)
    return ErrSizeOverflow;
  // The twice-grown region must stay a valid (32-bit on ia32) size.
  const int64_t W1 = static_cast<int64_t>(mask.width) | 1, H1 = static_cast<int64_t>(mask.height) | 1;
  if (static_cast<int64_t>(roi.width) + 2 * W1 - 2 >= INT32_MAX || static_cast<int64_t>(roi.height) + 2 * H1 - 2 >= INT32_MAX)
    return ErrSizeOverflow;
  return StatusOk;
}

}  // namespace
}  // namespace morph
WYQ_NS_END

using namespace wyq::WYQ_CODE::morph;

#define WYQ_ADV_SPEC_ENTRIES(T, C, code, ch, INIT)                                                                   \
  extern "C" StatusCode WYQ_FN(wyqiMorphAdvGetSize_##T##_##C##R)(Size2D roiSize, Size2D maskSize, int32_t * pSpecSize, \
                                                                  int32_t * pBufferSize) {                          \
    return advGetSize(roiSize, maskSize, pSpecSize, pBufferSize, code, ch);                                         \
  }                                                                                                                 \
  WYQ_CHECK_SIGNATURE(wyqiMorphAdvGetSize_##T##_##C##R);                                                            \
  extern "C" StatusCode WYQ_FN(wyqiMorphAdvInit_##T##_##C##R)(Size2D roiSize, const Wyq8u* pMask, Size2D maskSize,  \
                                                               MorphAdvSpec* pSpec, Wyq8u* pBuffer) {              \
    return INIT(roiSize, pMask, maskSize, reinterpret_cast<uint8_t*>(pSpec), pBuffer);                             \
  }                                                                                                                 \
  WYQ_CHECK_SIGNATURE(wyqiMorphAdvInit_##T##_##C##R);

WYQ_ADV_SPEC_ENTRIES(8u, C1, 1, 1, advInitGrey)
WYQ_ADV_SPEC_ENTRIES(8u, C3, 1, 3, advInitGrey)
WYQ_ADV_SPEC_ENTRIES(8u, C4, 1, 4, advInitGrey)
WYQ_ADV_SPEC_ENTRIES(16u, C1, 5, 1, advInitGrey)
WYQ_ADV_SPEC_ENTRIES(16s, C1, 7, 1, advInitGrey)
WYQ_ADV_SPEC_ENTRIES(32f, C1, 13, 1, advInitGrey)
WYQ_ADV_SPEC_ENTRIES(32f, C3, 13, 3, advInitGrey)
WYQ_ADV_SPEC_ENTRIES(32f, C4, 13, 4, advInitGrey)
WYQ_ADV_SPEC_ENTRIES(1u, C1, 0, 1, advInit1u)

extern "C" StatusCode WYQ_FN(wyqiMorphGetSpecSize_L)(Size2D_L roiSize, Size2D_L maskSize, ElemType dataType,
                                                      int32_t numChannels, intptr_t* pSpecSize) {
  if (!pSpecSize) return ErrNullPointer;
  StatusCode st = checkL(roiSize, maskSize, dataType, numChannels);
  if (st != StatusOk) return st;
  const intptr_t W1 = maskSize.width | 1, H1 = maskSize.height | 1;
  intptr_t S2 = 0;
  st = WYQ_FN(wyqiErodeGetSpecSize_L)(Size2D_L{roiSize.width + 2 * W1 - 2, roiSize.height + 2 * H1 - 2},
                                      Size2D_L{W1, H1}, &S2);
  if (st != StatusOk) return st;
  const int64_t n = static_cast<int64_t>(W1) * H1 + 2 * static_cast<int64_t>(S2) + kAdvHeaderBytes;
  if (!fits(n)) return ErrSizeOverflow;
  *pSpecSize = static_cast<intptr_t>(n);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiMorphGetSpecSize_L);

extern "C" StatusCode WYQ_FN(wyqiMorphGetBufferSize_L)(Size2D_L roiSize, Size2D_L maskSize, ElemType dataType,
                                                        int32_t numChannels, intptr_t* pBufferSize) {
  if (!pBufferSize) return ErrNullPointer;
  const StatusCode st = checkL(roiSize, maskSize, dataType, numChannels);
  if (st != StatusOk) return st;
  const int64_t W = static_cast<int64_t>(roiSize.width), H = static_cast<int64_t>(roiSize.height);
  const int64_t mw = static_cast<int64_t>(maskSize.width), mh = static_cast<int64_t>(maskSize.height);
  const int64_t W1 = mw | 1, H1 = mh | 1;
  const int64_t E = dataType == 0 ? 1 : elemBytes(dataType);
  const int64_t n = (H + 2 * H1 - 2) * align32(numChannels * (W + 2 * W1 - 2) * E) +
                    imageOffsetL(W, H, mw, mh, dataType, numChannels);
  if (!fits(n)) return ErrSizeOverflow;
  *pBufferSize = static_cast<intptr_t>(n);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiMorphGetBufferSize_L);

extern "C" StatusCode WYQ_FN(wyqiMorphInit_L)(Size2D_L roiSize, const Wyq8u* pMask, Size2D_L maskSize, ElemType dataType,
                                               int32_t numChannels, MorphSpecPairL* pSpec) {
  if (!pMask || !pSpec) return ErrNullPointer;
  StatusCode st = checkL(roiSize, maskSize, dataType, numChannels);
  if (st != StatusOk) return st;
  const intptr_t mw = maskSize.width, mh = maskSize.height, W1 = mw | 1, H1 = mh | 1;
  const Size2D_L grown{roiSize.width + W1 - 1, roiSize.height + H1 - 1};
  intptr_t S1 = 0;
  st = WYQ_FN(wyqiErodeGetSpecSize_L)(grown, Size2D_L{W1, H1}, &S1);
  if (st != StatusOk) return st;
  uint8_t* base = reinterpret_cast<uint8_t*>(pSpec);
  uint8_t* first = base + kAdvHeaderBytes;
  uint8_t* second = first + S1;
  uint8_t* tail = second + S1;
  // The first spec from the caller's mw x mh values (padded left and top for even sides); the second from
  // the reflection of that padded W' x H' mask, so both anchors lie at the centre and it is the exact
  // reflection for even sides too.
  WYQ_FN(wyqiErodeInit_L)(grown, pMask, maskSize, reinterpret_cast<MorphSpecL*>(first));
  const int64_t dx = W1 - mw, dy = H1 - mh;
  memset(tail, 0, static_cast<size_t>(W1 * H1));
  for (int64_t r = 0; r < mh; ++r)
    for (int64_t c = 0; c < mw; ++c) tail[(H1 - 1 - (r + dy)) * W1 + (W1 - 1 - (c + dx))] = pMask[r * mw + c];
  WYQ_FN(wyqiErodeInit_L)(grown, tail, Size2D_L{W1, H1}, reinterpret_cast<MorphSpecL*>(second));
  PairHeader hd;
  memset(&hd, 0, sizeof hd);
  hd.firstSpec = first;
  hd.secondPassSpec = second;
  hd.reflectedSpec = second;
  hd.keepNegative = 0;
  writeHeader(base, hd);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiMorphInit_L);

extern "C" StatusCode WYQ_FN(wyqiMorphSetMode_L)(int32_t mode, MorphSpecPairL* pSpec) {
  if (!pSpec) return ErrNullPointer;
  if (mode != MorphModeDefault && mode != MorphModeSameMask && mode != MorphModeKeepNegative) return ErrMode;
  uint8_t* base = reinterpret_cast<uint8_t*>(pSpec);
  PairHeader hd = readHeader<PairHeader>(base);
  hd.secondPassSpec = (mode & 1) ? hd.firstSpec : hd.reflectedSpec;
  hd.keepNegative = (mode & 4) ? 1 : 0;
  writeHeader(base, hd);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiMorphSetMode_L);
