// Morphology specs: the MorphSpec of flat-mask dilation and erosion with its mask analysis, the
// MorphBinarySpec of bit-packed images, the MorphSpecL that holds one of each, and the size queries.
//
// Sizes are formed in 64 bits; a size that does not fit an int32 is ErrSizeOverflow and nothing is written.
// The driver's buffer serves every region no larger than the one queried: a region narrower or lower than
// the mask is bordered whole, so the query counts that block for the widest and tallest such region too.
#include <stdint.h>
#include <string.h>

#include "image/image.h"
#include "vision/morph/morph.h"

// Sizes and fills the records that flat dilation and erosion read. The size queries and the
// initialisers share their byte formulas, so an initialiser refuses a spec whose size the query
// could not report. fillSpec pads even sides to odd ones and derives row lists, runs and shape
// flags from its own padded copy, while fillBinarySpec keeps the sides as given. The _L
// initialiser runs both on one block. Records hold absolute addresses into themselves, so a filled
// spec must stay where it was initialised; copying its bytes elsewhere leaves the pointers aimed
// at the old block.
WYQ_NS_BEGIN
namespace morph {

// Example: a 10 x 8 region, a 3 x 3 mask and one 1-byte channel. The rows need 12 * 3 = 36 and the
// columns 10 * 3 = 30, but the low block needs 12 * 5 = 60, so g ends at 60 and the result is 64 +
// 144 + 64 = 272.
int64_t greyBufferBytes(int64_t w, int64_t h, int64_t mw, int64_t mh, int32_t code, int32_t c) {
  const int64_t e = elemBytes(code);
  int64_t g;
  if (mw < w && mh < h) {
    // Strips: the top and bottom blocks are G wide and mh - 1 + T high, the side blocks mw - 1 + L wide.
    const int64_t rows = (mh - 1) / 2 > 0 ? (mw + w - 1) * (mh + (mh + 1) / 2 - 2) : 0;
    const int64_t cols = (mh + h - 1) * (mw + (mw + 1) / 2 - 2);
    g = (mw - 1) / 2 > 0 && cols >= rows ? cols : rows;
  } else {
    g = (mw + w - 1) * (mh + h - 1);
  }
  // A 1 x 1 mask needs no border. On a region larger than 1 both ways g then stays 0, and only the
  // worker area and the 64 extra bytes remain.
  if (mw > 1 || mh > 1) {
    // The whole-region block of a region narrower than the mask (at most mw wide, h high) or lower than it.
    const int64_t narrow = ((w < mw ? w : mw) + mw - 1) * (h + mh - 1);
    const int64_t low = (w + mw - 1) * ((h < mh ? h : mh) + mh - 1);
    if (narrow > g) g = narrow;
    if (low > g) g = low;
  }
  return align32(c * g * e) + workerBytes(w, mw, mh, e, c) + 64;
}

namespace {

// The built-in shapes, compared in this order (row-major, 1 a member).
struct Shape {
  int32_t side;
  // Each code already contains 0x100, the bit that marks any known shape in maskFeatures.
  uint32_t code;
  // Holds side x side characters without row breaks, so the side must match before a mask is
  // compared with it.
  const char* cells;
};
constexpr Shape kShapes[] = {
    {3, 0x100, "010111010"},
    {5, 0x300, "0010001110111110111000100"},
    {7, 0x500, "0001000011111001111101111111011111001111100001000"},
};

// The index counts int16 values, not bytes. memcpy is needed because the tables follow mw x mh
// mask bytes, an odd number, and so start at an odd address whenever the spec sits at an even one.
inline void put16(uint8_t* p, int64_t index, int32_t v) {
  const int16_t x = static_cast<int16_t>(v);
  memcpy(p + 2 * index, &x, 2);
}

// Starts with both uniform bits set and lets each element knock one out: a member clears
// MaskAllClear, a zero clears MaskAllSet. The scan ends early once both are gone.
uint32_t maskFeature(const uint8_t* m, int32_t mw, int32_t mh) {
  uint32_t f = MaskAllSet | MaskAllClear;
  const int64_t n = static_cast<int64_t>(mw) * mh;
  for (int64_t i = 0; i < n && (f & (MaskAllSet | MaskAllClear)); ++i) f &= m[i] ? ~MaskAllClear : ~MaskAllSet;
  auto rowClear = [&](int32_t r) {
    for (int32_t c = 0; c < mw; ++c)
      if (m[static_cast<int64_t>(r) * mw + c]) return false;
    return true;
  };
  auto colClear = [&](int32_t c) {
    for (int32_t r = 0; r < mh; ++r)
      if (m[static_cast<int64_t>(r) * mw + c]) return false;
    return true;
  };
  // One empty outer row or column is enough. A mask padded from an even side therefore always gets
  // this bit and never MaskAllSet, even if the caller's mask was full.
  if (rowClear(0) || rowClear(mh - 1) || colClear(0) || colClear(mw - 1)) f |= MaskEdgeClear;
  return f;
}

}  // namespace

void fillSpec(uint8_t* p, const uint8_t* mask, int32_t maskWidth, int32_t maskHeight, int filler) {
  // Rounds even sides up and leaves odd ones alone: 4 becomes 5, 5 stays 5.
  const int32_t mw = maskWidth | 1, mh = maskHeight | 1;
  MorphHeader hd;
  // Also zeroes the padding between the fields, which writeHeader copies along with them.
  memset(&hd, 0, sizeof hd);
  uint8_t* copy = p + kHeaderBytes;
  hd.pMask = copy;
  hd.maskWidth = mw;
  hd.maskHeight = mh;
  // The anchor is the centre of the padded mask. For a 4 wide mask it is column 2 of 5, which is
  // the caller's column 1 with filler 0 and column 2 with filler 1.
  hd.anchorX = (mw - 1) / 2;
  hd.anchorY = (mh - 1) / 2;
  // The added column and row go left and top (filler 0) or right and bottom (filler 1); no reflection.
  const int32_t dx = filler == 0 ? mw - maskWidth : 0, dy = filler == 0 ? mh - maskHeight : 0;
  // The filler row and column are never written below, so this is what makes them non-members.
  memset(copy, 0, static_cast<size_t>(mw) * mh);
  for (int32_t r = 0; r < maskHeight; ++r)
    for (int32_t c = 0; c < maskWidth; ++c)
      copy[static_cast<int64_t>(r + dy) * mw + c + dx] = mask[static_cast<int64_t>(r) * maskWidth + c] ? 255 : 0;

  // Each row owns mw + 1 slots: the member count, then the member columns in ascending order. Row
  // 1 0 1 gives 2, 0, 2. Slots past the count are not written, so readers must stop at the count.
  uint8_t* lists = copy + static_cast<int64_t>(mw) * mh;
  for (int32_t r = 0; r < mh; ++r) {
    const int64_t base = static_cast<int64_t>(r) * (mw + 1);
    int32_t n = 0;
    for (int32_t c = 0; c < mw; ++c)
      if (copy[static_cast<int64_t>(r) * mw + c]) put16(lists, base + 1 + n++, c);
    put16(lists, base, n);
  }
  // The lists take mh * (mw + 1) int16 values, hence the byte factor 2 * mw + 2. For a 3 x 3 mask
  // everything ends at 96 + 9 + 24 + 12 = 141 bytes, within the 153 of greySpecBytes.
  uint8_t* runs = lists + static_cast<int64_t>(mh) * (2 * mw + 2);
  hd.pRowLists = reinterpret_cast<int16_t*>(lists);
  hd.pRowRuns = reinterpret_cast<int16_t*>(runs);
  hd.rowsAreRuns = 1;
  // Stores length and first column per row: 0 1 1 gives (2, 1), and an empty row gives (0, -1) and
  // still counts as a run.
  for (int32_t r = 0; r < mh; ++r) {
    const uint8_t* row = copy + static_cast<int64_t>(r) * mw;
    int32_t first = -1, len = 0;
    bool gap = false, several = false;
    for (int32_t c = 0; c < mw; ++c) {
      if (row[c]) {
        if (first < 0) first = c;
        if (gap) several = true;
        else ++len;
      } else if (first >= 0) {
        gap = true;
      }
    }
    put16(runs, 2 * r, len);
    put16(runs, 2 * r + 1, first);
    // A member after a gap, as in 1 0 1, ends the analysis. Later rows keep whatever the block
    // held, so the table may be read only after checking rowsAreRuns.
    if (several) {
      hd.rowsAreRuns = 0;
      break;
    }
  }
  // Cross: one full row and one full column and nothing else (row counts against mh, column counts
  // against mw, as the record defines it, so only square masks pass).
  {
    int32_t fullRow = -1, fullCol = -1;
    bool ok = mh >= 2 && mw >= 2;
    // Where the arms meet is not checked, so a full row 0 with a full column 0 passes too. A mask
    // padded from an even side cannot pass, since its rows or columns fall short of full.
    for (int32_t r = 0; r < mh && ok; ++r) {
      int32_t n = 0;
      for (int32_t c = 0; c < mw; ++c) n += copy[static_cast<int64_t>(r) * mw + c] != 0;
      if (n == mh) {
        if (fullRow >= 0) ok = false;
        else fullRow = r;
      } else if (n > 1) {
        ok = false;
      }
    }
    for (int32_t c = 0; c < mw && ok; ++c) {
      int32_t n = 0;
      for (int32_t r = 0; r < mh; ++r) n += copy[static_cast<int64_t>(r) * mw + c] != 0;
      if (n == mw) {
        if (fullCol >= 0) ok = false;
        else fullCol = c;
      } else if (n > 1) {
        ok = false;
      }
    }
    hd.isCross = ok && fullRow >= 0 && fullCol >= 0;
    // A cross reuses the first pair of the run table for its arm positions, so row 0's run is
    // lost. In a centred 5 x 5 cross (1, 2) becomes (2, 2). Readers must test isCross before
    // taking that pair as a run, and this write must come after the run loop.
    if (hd.isCross) {
      put16(runs, 0, fullRow);
      put16(runs, 1, fullCol);
    }
  }
  uint32_t shape = 0;
  for (const Shape& s : kShapes) {
    // The sides are tested first, which keeps the index below within the cell string.
    if (s.side != mw || s.side != mh) continue;
    bool same = true;
    for (int32_t i = 0; i < mw * mh && same; ++i) same = (copy[i] != 0) == (s.cells[i] == '1');
    if (same) {
      hd.isKnownShape = 1;
      shape = s.code;
      break;
    }
  }
  // Example: the 3 x 3 cross gives 0x10 for runs, 0x20 for the cross and 0x100 for the shape,
  // together 0x130. The 5 x 5 built-in shape is no cross and gives 0x310.
  hd.maskFeatures = maskFeature(copy, mw, mh) | (hd.rowsAreRuns ? MaskRowRuns : 0u) | (hd.isCross ? MaskCross : 0u) |
                    (hd.isKnownShape ? 0x100u | shape : 0u);
  writeHeader(p, hd);
}

// The region height is not an input, so one size serves any height. With w = 10 and a 3 x 3 mask,
// filter is 224, ellipse 516, init 708 and stripe 400, which gives a spec of 112 bytes and a
// buffer of 708.
BinarySizes binarySizes(int64_t w, int64_t mw, int64_t mh) {
  const int64_t filter = align32(mh * (w + mw - 1)) + align32(mw) + mh * align32(w) + 32;
  const int64_t ellipse = (w + 32) * (mh * mh + 1) + 20 * mh + 36;
  const int64_t init = (ellipse > filter ? ellipse : filter) + align16(mw * mh) + align16(24 * mh) + 16 * mh + 48;
  const int64_t stripe = mh * align32(8 * (w + mw)) + 16;
  return {align16(mw * mh) + kHeaderBytes, stripe > init ? stripe : init};
}

void fillBinarySpec(uint8_t* p, int32_t roiWidth, const uint8_t* mask, int32_t mw, int32_t mh, int32_t ax,
                    int32_t ay) {
  const int64_t n = static_cast<int64_t>(mw) * mh;
  bool any = false;
  for (int64_t i = 0; i < n; ++i) any |= mask[i] != 0;
  uint8_t* elements = p + kHeaderBytes;
  BinaryHeader hd;
  memset(&hd, 0, sizeof hd);
  hd.maskData = elements;
  hd.maskWidth = mw;
  hd.maskHeight = mh;
  // An empty mask is marked by mode 3 alone: the element pointers stay null, and the anchor,
  // extents and work step stay 0. Code reading the record must look at mode before using them.
  if (!any) {
    hd.mode = 3;
    memset(elements, 0, static_cast<size_t>(n));
  } else {
    hd.erodeElements = hd.dilateElements = elements;
    hd.anchorX = ax;
    hd.anchorY = ay;
    // Extents count the columns and rows beyond the anchor: a mask 4 wide with ax = 1 has 2 to the
    // right.
    hd.rightExtent = mw - ax - 1;
    hd.bottomExtent = mh - ay - 1;
    // Ties the record to the region width given here. Width 10 with a mask 3 wide gives 16 bytes;
    // with a mask 200 wide, 209 bits exceed the 128 of that step, and it becomes 32.
    hd.workStep = binaryWorkStep(roiWidth, mw);
    // The bytes are copied as given, not turned into 0 or 255 as in fillSpec, so members are to be
    // tested against zero.
    memcpy(elements, mask, static_cast<size_t>(n));
  }
  writeHeader(p, hd);
}

namespace {

inline bool fits(int64_t v) { return v <= INT32_MAX; }

StatusCode borderGetSize(Size2D roi, Size2D mask, int32_t* pSpec, int32_t* pBuf, int32_t code, int32_t c) {
  if (!pSpec || !pBuf) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1 || mask.width < 1 || mask.height < 1) return ErrSize;
  const int64_t mw = mask.width | 1, mh = mask.height | 1;
  // Both sizes are formed before either output is written, so a failure leaves the caller's values
  // alone. A 2 x 2 mask gives the same sizes as a 3 x 3 one.
  const int64_t spec = greySpecBytes(mw, mh), buf = greyBufferBytes(roi.width, roi.height, mw, mh, code, c);
  if (!fits(spec) || !fits(buf)) return ErrSizeOverflow;
  *pSpec = static_cast<int32_t>(spec);
  *pBuf = static_cast<int32_t>(buf);
  return StatusOk;
}

// The buffer is only checked for null and the region only for its range; neither is stored in the
// record.
StatusCode borderInit(Size2D roi, const Wyq8u* pMask, Size2D mask, MorphSpec* pSpec, Wyq8u* pBuffer) {
  if (!pMask || !pSpec || !pBuffer) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1 || mask.width < 1 || mask.height < 1) return ErrSize;
  if (!fits(greySpecBytes(mask.width | 1, mask.height | 1))) return ErrSizeOverflow;
  fillSpec(reinterpret_cast<uint8_t*>(pSpec), pMask, mask.width, mask.height, 0);
  return StatusOk;
}

// The _L sizes: every dimension below 2^31 - 1 (so that the 32-bit driver serves both word sizes).
inline bool dimsOk(Size2D_L a, Size2D_L b) {
  return a.width < INT32_MAX && a.height < INT32_MAX && b.width < INT32_MAX && b.height < INT32_MAX;
}
inline bool dimsPositive(Size2D_L a, Size2D_L b) { return a.width >= 1 && a.height >= 1 && b.width >= 1 && b.height >= 1; }

// Bytes of a MorphSpecL: the pointer words, the grey spec of the odd sides, the binary part.
inline int64_t specLBytes(Size2D_L roi, Size2D_L mask) {
  const int64_t mw = static_cast<int64_t>(mask.width), mh = static_cast<int64_t>(mask.height);
  // Reserves the binary buffer size rather than the spec size. That is always enough for the
  // record: init alone holds align16(mw * mh) plus more than the 96 header bytes. It also makes
  // the result depend on the region width.
  return kPairBytes + greySpecBytes(mw | 1, mh | 1) + binarySizes(static_cast<int64_t>(roi.width), mw, mh).buffer;
}

}  // namespace
}  // namespace morph
WYQ_NS_END

using namespace wyq::WYQ_CODE::morph;

// Element code and channel count reach only the size query, where they change the buffer and not
// the spec. The initialiser ignores them, so the record is the same for every type.
#define WYQ_MORPH_SIZE_ENTRIES(T, C, code, ch)                                                                    \
  extern "C" StatusCode WYQ_FN(wyqiMorphologyBorderGetSize_##T##_##C##R)(Size2D roiSize, Size2D maskSize,         \
                                                                          int32_t * pSpecSize, int32_t * pBufferSize) { \
    return borderGetSize(roiSize, maskSize, pSpecSize, pBufferSize, code, ch);                                    \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiMorphologyBorderGetSize_##T##_##C##R);                                                  \
  extern "C" StatusCode WYQ_FN(wyqiMorphologyBorderInit_##T##_##C##R)(Size2D roiSize, const Wyq8u* pMask,         \
                                                                       Size2D maskSize, MorphSpec* pSpec, Wyq8u* pBuffer) { \
    return borderInit(roiSize, pMask, maskSize, pSpec, pBuffer);                                                  \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiMorphologyBorderInit_##T##_##C##R);

WYQ_MORPH_SIZE_ENTRIES(8u, C1, 1, 1)
WYQ_MORPH_SIZE_ENTRIES(8u, C3, 1, 3)
WYQ_MORPH_SIZE_ENTRIES(8u, C4, 1, 4)
WYQ_MORPH_SIZE_ENTRIES(16u, C1, 5, 1)
WYQ_MORPH_SIZE_ENTRIES(16s, C1, 7, 1)
WYQ_MORPH_SIZE_ENTRIES(32f, C1, 13, 1)
WYQ_MORPH_SIZE_ENTRIES(32f, C3, 13, 3)
WYQ_MORPH_SIZE_ENTRIES(32f, C4, 13, 4)

extern "C" StatusCode WYQ_FN(wyqiMorphologyBorderGetSize_1u_C1R)(Size2D roiSize, Size2D maskSize, int32_t* pSpecSize,
                                                                  int32_t* pBufferSize) {
  if (!pSpecSize || !pBufferSize) return ErrNullPointer;
  if (roiSize.width < 1 || roiSize.height < 1 || maskSize.width < 1 || maskSize.height < 1) return ErrSize;
  // The sides go in unrounded, because the binary record keeps even masks as they are.
  const BinarySizes s = binarySizes(roiSize.width, maskSize.width, maskSize.height);
  if (!fits(s.spec) || !fits(s.buffer)) return ErrSizeOverflow;
  *pSpecSize = static_cast<int32_t>(s.spec);
  *pBufferSize = static_cast<int32_t>(s.buffer);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiMorphologyBorderGetSize_1u_C1R);

extern "C" StatusCode WYQ_FN(wyqiMorphologyBorderInit_1u_C1R)(Size2D roiSize, const Wyq8u* pMask, Size2D maskSize,
                                                               MorphBinarySpec* pSpec, Wyq8u* pBuffer) {
  if (!pMask || !pSpec || !pBuffer) return ErrNullPointer;
  if (roiSize.width < 1 || roiSize.height < 1 || maskSize.width < 1 || maskSize.height < 1) return ErrSize;
  const BinarySizes s = binarySizes(roiSize.width, maskSize.width, maskSize.height);
  if (!fits(s.spec) || !fits(s.buffer)) return ErrSizeOverflow;
  // The anchor is the centre, or the element left of and above it for even sides: 4 gives 1.
  fillBinarySpec(reinterpret_cast<uint8_t*>(pSpec), roiSize.width, pMask, maskSize.width, maskSize.height,
                 (maskSize.width - 1) >> 1, (maskSize.height - 1) >> 1);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiMorphologyBorderInit_1u_C1R);

extern "C" StatusCode WYQ_FN(wyqiErodeGetSpecSize_L)(Size2D_L roiSize, Size2D_L maskSize, intptr_t* pSpecSize) {
  if (!pSpecSize) return ErrNullPointer;
  if (!dimsPositive(roiSize, maskSize)) return ErrSize;
  if (!dimsOk(roiSize, maskSize)) return ErrSizeOverflow;
  // With 8-byte pointers, a region 10 wide and a 3 x 3 mask need 16 + 153 + 708 = 877 bytes.
  const int64_t n = specLBytes(roiSize, maskSize);
  if (!fits(n)) return ErrSizeOverflow;
  *pSpecSize = static_cast<intptr_t>(n);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiErodeGetSpecSize_L);

extern "C" StatusCode WYQ_FN(wyqiErodeGetBufferSize_L)(Size2D_L roiSize, Size2D_L maskSize, ElemType dataType,
                                                        int32_t numChannels, intptr_t* pBufferSize) {
  if (!pBufferSize) return ErrNullPointer;
  if (!dimsPositive(roiSize, maskSize)) return ErrSize;
  if (dataType != 0 && dataType != 1 && dataType != 5 && dataType != 7 && dataType != 13) return ErrDataType;
  if (numChannels != 1 && numChannels != 3 && numChannels != 4) return ErrChannelCode;
  if (!dimsOk(roiSize, maskSize)) return ErrSizeOverflow;
  const int64_t w = static_cast<int64_t>(roiSize.width), h = static_cast<int64_t>(roiSize.height);
  const int64_t mw = static_cast<int64_t>(maskSize.width), mh = static_cast<int64_t>(maskSize.height);
  const int64_t grey = greyBufferBytes(w, h, mw | 1, mh | 1, dataType, numChannels);
  const int64_t bin = binarySizes(w, mw, mh).buffer;
  // One buffer has to serve either half of the spec, so the larger need wins whatever the data
  // type. For a 10 x 8 region, a 3 x 3 mask and one 8u channel that is 708, not 272.
  const int64_t n = grey > bin ? grey : bin;
  if (!fits(n)) return ErrSizeOverflow;
  *pBufferSize = static_cast<intptr_t>(n);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiErodeGetBufferSize_L);

extern "C" StatusCode WYQ_FN(wyqiErodeInit_L)(Size2D_L roiSize, const Wyq8u* pMask, Size2D_L maskSize, MorphSpecL* pSpec) {
  if (!pMask || !pSpec) return ErrNullPointer;
  if (!dimsPositive(roiSize, maskSize)) return ErrSize;
  if (!dimsOk(roiSize, maskSize) || !fits(specLBytes(roiSize, maskSize))) return ErrSizeOverflow;
  const int32_t w = static_cast<int32_t>(roiSize.width);
  const int32_t mw = static_cast<int32_t>(maskSize.width), mh = static_cast<int32_t>(maskSize.height);
  uint8_t* base = reinterpret_cast<uint8_t*>(pSpec);
  uint8_t* grey = base + kPairBytes;
  // The grey size is odd for odd sides, so the binary record starts at an odd offset, 16 + 153 =
  // 169 for a 3 x 3 mask with 8-byte pointers. Both fillers therefore write their headers through
  // memcpy.
  uint8_t* binary = grey + greySpecBytes(mw | 1, mh | 1);
  memcpy(base, &grey, sizeof grey);
  memcpy(base + sizeof(void*), &binary, sizeof binary);
  fillSpec(grey, pMask, mw, mh, 0);
  // This anchor matches the one fillSpec gets with filler 0: for a side of 4 both halves centre on
  // the caller's element 1. Changing the filler above would shift one half against the other.
  fillBinarySpec(binary, w, pMask, mw, mh, (mw - 1) >> 1, (mh - 1) >> 1);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiErodeInit_L);

// Dilation can share these functions because neither record stores an operation, and the binary
// one points its erode and dilate elements at the same bytes.
WYQ_IMAGE_FORWARD(wyqiDilateGetSpecSize_L, wyqiErodeGetSpecSize_L);
WYQ_IMAGE_FORWARD(wyqiDilateGetBufferSize_L, wyqiErodeGetBufferSize_L);
WYQ_IMAGE_FORWARD(wyqiDilateInit_L, wyqiErodeInit_L);
