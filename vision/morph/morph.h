// Flat-mask morphology: the spec records, their sizes, and the maximum/minimum driver that every grey and
// floating-point dilation and erosion ends in.
//
// Records. No record carries a tag and each is filled at the very address the caller passes, so records
// embedded in a MorphSpecL sit at any offset: every field is read and written through memcpy of a local
// header copy, never through a pointer to the caller's block cast to the record type.
//   MorphSpec:       96-byte header (MorphHeader at its start, the rest reserved), then the mask copy
//                    (mw x mh bytes of 0 or 255), the row lists (mh x (mw + 1) int16) and the run table
//                    (mh x 2 int16).
//   MorphSpecL:      two pointer words (morphSpec, binarySpec), then a MorphSpec and a MorphBinarySpec.
//   MorphBinarySpec: 96-byte header (BinaryHeader at its start), then the mask bytes.
#ifndef WYQ_VISION_MORPH_MORPH_H
#define WYQ_VISION_MORPH_MORPH_H

#include <stdint.h>
#include <string.h>

#include "frame/export.h"
#include "wyq/wyqvision.h"

WYQ_NS_BEGIN
namespace morph {

// Feature bits of the mask copy; only MaskAllSet and MaskAllClear steer the driver.
enum : uint32_t {
  MaskAllSet = 0x02,
  MaskAllClear = 0x04,
  MaskEdgeClear = 0x08,
  MaskRowRuns = 0x10,
  MaskCross = 0x20,
};

struct MorphHeader {
  uint8_t* pMask;
  int32_t maskWidth, maskHeight, anchorX, anchorY;
  int16_t* pRowLists;
  int32_t rowsAreRuns;
  int16_t* pRowRuns;
  uint32_t maskFeatures;
  int32_t isCross, isKnownShape;
};
static_assert(sizeof(MorphHeader) <= 96, "the header fits its 96 bytes");

struct BinaryHeader {
  const uint8_t* maskData;
  const uint8_t* erodeElements;
  const uint8_t* dilateElements;
  int32_t maskWidth, maskHeight, anchorX, anchorY, rightExtent, bottomExtent, workStep, mode;
};
static_assert(sizeof(BinaryHeader) <= 96, "the header fits its 96 bytes");

constexpr int32_t kHeaderBytes = 96;
// The two pointer words at the start of a MorphSpecL.
constexpr int32_t kPairBytes = 2 * static_cast<int32_t>(sizeof(void*));

template <class H>
inline H readHeader(const void* p) {
  H h;
  memcpy(&h, p, sizeof h);
  return h;
}
template <class H>
inline void writeHeader(void* p, const H& h) {
  memcpy(p, &h, sizeof h);
}
inline uint8_t* readPtr(const void* p) {
  uint8_t* q;
  memcpy(&q, p, sizeof q);
  return q;
}

// Element bytes of an ElemType code as the morphology sizes count them (codes other than 5, 7, 13: 1).
inline int32_t elemBytes(int32_t code) { return code == 5 || code == 7 ? 2 : code == 13 ? 4 : 1; }

inline int64_t align32(int64_t x) { return (x + 31) & ~int64_t{31}; }
inline int64_t align16(int64_t x) { return (x + 15) & ~int64_t{15}; }

// Grey spec bytes for the odd sides (64-bit; the caller narrows).
inline int64_t greySpecBytes(int64_t mw, int64_t mh) { return (2 * mw + 2) * mh * 2 + mw * mh + kHeaderBytes; }
// The worker area: the separable path's ring of mh rows, each padded to 32 bytes, plus slack.
inline int64_t workerBytes(int64_t w, int64_t mw, int64_t mh, int64_t e, int64_t c) {
  return align32(w * c * e) * mh + align32(mw * c * e) + 16 * e;
}
// Work-buffer bytes of the driver for regions up to w x h (odd mask sides mw, mh). Besides the strips of
// the region itself it holds the whole-region block that any narrower or lower region needs.
int64_t greyBufferBytes(int64_t w, int64_t h, int64_t mw, int64_t mh, int32_t code, int32_t c);

// Fills a MorphSpec at p from the caller's mask (sides as given; filler side 0: left/top, 1: right/bottom).
void fillSpec(uint8_t* p, const uint8_t* mask, int32_t maskWidth, int32_t maskHeight, int filler);

// Binary sizes (Border and _L alike, one value) and the initialiser.
struct BinarySizes {
  int64_t spec, buffer;
};
BinarySizes binarySizes(int64_t w, int64_t mw, int64_t mh);
void fillBinarySpec(uint8_t* p, int32_t roiWidth, const uint8_t* mask, int32_t mw, int32_t mh, int32_t ax, int32_t ay);
// The work-image step of a binary spec for a region w wide: align16(w) bytes, or the step that holds
// w + mw - 1 bits when the mask is several times wider than the region.
inline int32_t binaryWorkStep(int64_t w, int64_t mw) {
  const int64_t s = align16(w);
  return static_cast<int32_t>(w + mw - 1 <= 8 * s ? s : align16((w + mw + 6) >> 3));
}

// Copies len pixels of a bit row from (s, bit so) to (d, bit dof), offsets 0 to 7; the other destination
// bits keep their values and no source byte after the one holding the last pixel is read.
void copy1u(const uint8_t* s, int32_t so, uint8_t* d, int32_t dof, int64_t len);

// The driver: region w x h (>= 1), odd mask sides, normalised border word (kind 1, 3, 6 or 0xF0 with the
// in-memory bits 4 to 7), value per channel; op 0 maximum, 1 minimum. T is uint8_t, uint16_t, int16_t or
// float; ch is 1, 3 or 4.
template <class T>
StatusCode filterMaxMin(const T* src, intptr_t srcStep, T* dst, intptr_t dstStep, int32_t w, int32_t h, int32_t mw,
                        int32_t mh, uint32_t border, const T* value, uint8_t* buffer, int32_t ch, int op,
                        const uint8_t* spec);

}  // namespace morph
WYQ_NS_END

#endif
