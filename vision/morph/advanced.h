// Composite morphology: opening, closing, top-hat, black-hat and gradient over the single-pass dilation and
// erosion entries, and the two composite spec records.
//
// Records (32-byte header, fields through memcpy; embedded specs sit at any offset):
//   MorphAdvSpec:   firstSpec, reflectedSpec, interImage (1u), interImageSize (1u), passBufferSize (1u);
//                   then the first spec (S bytes), the reflected spec (S bytes), the reflected mask copy.
//   MorphSpecPairL: firstSpec, secondPassSpec, three unused words, reflectedSpec, keepNegative, one unused
//                   word on ia32 (natural order, same 32 bytes, on x86-64); then two MorphSpecL blocks of S1
//                   bytes each, then the reflected mask copy.
//
// Work buffer of the composites: the passes' work area from the start, the intermediate (or the gradient's
// eroded) image behind it. In the _L generation the image begins at 2 x max(B0, B1, B2), the single-pass
// sizes of the region, the once-grown and the twice-grown region, which is what the buffer query reserves:
// a first pass over a region grown on in-memory sides then has its whole work area ahead of the image.
#ifndef WYQ_VISION_MORPH_ADVANCED_H
#define WYQ_VISION_MORPH_ADVANCED_H

#include "vision/morph/morph.h"
#include "wyq/wyqimage.h"
#include "wyq/wyqsignal.h"

WYQ_DECLARE_ENTRY(wyqsZero_8u)
WYQ_DECLARE_ENTRY(wyqsThreshold_LT_16s)
WYQ_DECLARE_ENTRY(wyqsThreshold_LT_32f)
WYQ_DECLARE_ENTRY(wyqiDilateBorder_1u_C1R)
WYQ_DECLARE_ENTRY(wyqiErodeBorder_1u_C1R)
WYQ_DECLARE_ENTRY(wyqiDilate_1u_C1R_L)
WYQ_DECLARE_ENTRY(wyqiErode_1u_C1R_L)
WYQ_DECLARE_ENTRY(wyqiErodeGetSpecSize_L)
WYQ_DECLARE_ENTRY(wyqiErodeInit_L)

WYQ_NS_BEGIN
namespace morph {

constexpr int32_t kAdvHeaderBytes = 32;

struct AdvHeader {
  uint8_t* firstSpec;
  uint8_t* reflectedSpec;
  uint8_t* interImage;
  int32_t interImageSize, passBufferSize;
};
static_assert(sizeof(AdvHeader) <= 32, "the header fits its 32 bytes");

#if UINTPTR_MAX == 0xFFFFFFFFu
struct PairHeader {
  uint8_t* firstSpec;
  uint8_t* secondPassSpec;
  uint32_t unused[3];
  uint8_t* reflectedSpec;
  int32_t keepNegative;
  uint32_t unused2;
};
static_assert(sizeof(PairHeader) == 32, "ia32: the record's words to the byte");
#else
struct PairHeader {
  uint8_t* firstSpec;
  uint8_t* secondPassSpec;
  uint8_t* reflectedSpec;
  int32_t keepNegative;
};
static_assert(sizeof(PairHeader) <= 32, "the header fits its 32 bytes");
#endif

// Splits a composite _L border word: kind (bits 0-3), in-memory flags (4-7), first-pass flags (8-11; a
// side's first-pass flag is dropped when its in-memory flag is set). A kind other than 1, 3, 5, 6 is only
// accepted with all four in-memory flags and becomes defKind.
inline StatusCode CV_BORDER_CHECK_PARSE_FLAGS_NEW(uint32_t word, uint32_t* kind, uint32_t* inMem, uint32_t* firstPass,
                                                  int32_t defKind) {
  if (word > 0xFFF) return ErrBorder;
  const uint32_t w = word & ~((word & ~0xFu) << 4);
  *kind = w & 0xF;
  *inMem = w & 0xF0;
  *firstPass = w & 0xF00;
  if (*kind == BorderRepl || *kind == BorderMirr || *kind == BorderExtreme || *kind == BorderConst) return StatusOk;
  if (*inMem != 0xF0) return ErrBorder;
  *kind = static_cast<uint32_t>(defKind);
  return StatusOk;
}

// Single-pass _L work bytes as the dilation and erosion query reports them (binary mask sides mw x mh).
inline int64_t passBytesL(int64_t w, int64_t h, int64_t mw, int64_t mh, int32_t code, int32_t ch) {
  const int64_t grey = greyBufferBytes(w, h, mw | 1, mh | 1, code, ch);
  const int64_t bin = binarySizes(w, mw, mh).buffer;
  return grey > bin ? grey : bin;
}
// 2 x max(B0, B1, B2): where the _L composites place their image.
inline int64_t imageOffsetL(int64_t w, int64_t h, int64_t mw, int64_t mh, int32_t code, int32_t ch) {
  const int64_t W1 = mw | 1, H1 = mh | 1;
  int64_t b = passBytesL(w, h, mw, mh, code, ch);
  const int64_t b1 = passBytesL(w + W1 - 1, h + H1 - 1, mw, mh, code, ch);
  const int64_t b2 = passBytesL(w + 2 * W1 - 2, h + 2 * H1 - 2, mw, mh, code, ch);
  if (b1 > b) b = b1;
  if (b2 > b) b = b2;
  return 2 * b;
}

// The caller's mask sides as the _L first spec holds them (its binary part keeps them unpadded).
inline BinaryHeader binaryOfL(const uint8_t* specL) {
  return readHeader<BinaryHeader>(readPtr(specL + sizeof(void*)));
}
inline MorphHeader greyOfL(const uint8_t* specL) { return readHeader<MorphHeader>(readPtr(specL)); }

// The 32f dilation (op 0) or erosion (op 1) of an _L spec over an image in place, for the composites'
// second pass over the first pass's output in the destination; only where passInPlace32fAllowed says the
// values are those of a pass into another image (the source rows it reads are never ones it has written).
bool passInPlace32fAllowed(const MorphSpecL* spec, uint32_t kind);
StatusCode passInPlace32f(float* img, intptr_t step, Size2D_L roi, uint32_t word, const float* value,
                          const MorphSpecL* spec, uint8_t* buf, int32_t ch, int op);

// ---------------------------------------------------------------------------------------------------------
// Differences. d = a - b per element, rows with their own steps; d is a or b (in place) or separate.

void diff8u(const uint8_t* a, intptr_t as, const uint8_t* b, intptr_t bs, uint8_t* d, intptr_t ds, int64_t n,
            int64_t h);
// d bit = a bit AND NOT b bit, each image at its own bit offset (0 to 7); other bits of d keep their values.
void diff1u(const uint8_t* a, intptr_t as, int32_t ao, const uint8_t* b, intptr_t bs, int32_t bo, uint8_t* d,
            intptr_t ds, int32_t dof, int64_t w, int64_t h);
// Negative elements of n x h become 0, each row in pieces of at most 2^28 - 1 elements (the signal
// less-than threshold at 0); the first negative status ends the call.
StatusCode clampNegative(int16_t* d, intptr_t ds, int64_t n, int64_t h);
StatusCode clampNegative(float* d, intptr_t ds, int64_t n, int64_t h);

}  // namespace morph
WYQ_NS_END

#endif
