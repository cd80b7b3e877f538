// Palette lookup: each channel value's low bits index the caller's palette of that channel. One-channel
// sources may map to entries of another width: 8-bit, packed 3-byte (24u) or 32-bit. AC4 keeps the
// destination's alpha and never reads the source's.
#include <string.h>

#include "image/image.h"

// Maps every sample of an image through a table chosen by its channel, using only the sample's low
// bits as the index. The exported C entry points are thin macro wrappers that cast the public
// types and choose the template arguments of one shared routine. That routine makes all its checks
// before the first write, so a failing call leaves the destination as it was, and then works row
// by row using the byte steps.
WYQ_NS_BEGIN
namespace image {
namespace lut {
namespace {

// S the source sample, D the palette entry (Bytes > 0: packed entries of that many bytes), N samples per
// pixel, C of them mapped.
template <class S, class D, int N, int C, int Bytes = 0>
StatusCode palette(const S* src, int32_t ss, uint8_t* dst, int32_t ds, Size2D roi, const D* const* tables,
                   bool tableArray, int32_t bits) {
  constexpr int kMaxBits = sizeof(S) == 1 ? 8 : 16;
  // Bytes of one destination entry, used by the step check: a packed entry counts 3 although D is
  // a single byte.
  constexpr uint64_t kEntry = Bytes ? Bytes : sizeof(D);
  if (!src || !dst || !tables) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  // Exactly C pointers are looked at, so an AC4 caller's array needs three. The C1 forms skip this
  // loop because they turn a null table into a null `tables`, rejected above.
  if (tableArray)
    for (int c = 0; c < C; ++c)
      if (!tables[c]) return ErrNullPointer;
  // This must come before the mask: it keeps the shift below 32 and the index within the sample's
  // width.
  if (bits < 1 || bits > kMaxBits) return ErrOutOfRange;
  const uint64_t w = static_cast<uint64_t>(roi.width);
  // The sign test comes first because a negative step cast to 64 bits would look huge and pass. N
  // counts here, not C: an AC4 row of 10 bytes-wide pixels needs 40 bytes.
  if (ss < 1 || static_cast<uint64_t>(ss) < w * N * sizeof(S)) return ErrStep;
  if (ds < 1 || static_cast<uint64_t>(ds) < w * N * kEntry) return ErrStep;
  // With 4 bits the mask is 15, so sample 0x37 reads entry 7. Each palette must hold 2^bits
  // entries.
  const uint32_t mask = (1u << bits) - 1;
  const D* t[C];
  for (int c = 0; c < C; ++c) t[c] = tables[c];
  for (int32_t y = 0; y < roi.height; ++y) {
    const S* s = rowAt(src, ss, y);
    uint8_t* d = rowAt(dst, ds, y);
    if constexpr (Bytes != 0) {
      const uint8_t* p = reinterpret_cast<const uint8_t*>(t[0]);
      // Entry k starts at byte 3k of the palette, and copying exactly 3 bytes keeps the last pixel
      // from writing past the row.
      for (uint64_t x = 0; x < w; ++x) memcpy(d + Bytes * x, p + Bytes * (s[x] & mask), Bytes);
    } else {
      D* o = reinterpret_cast<D*>(d);
      // Each sample is read just before its own entry is stored, so entries of the source's width
      // can be mapped in place.
      for (uint64_t x = 0; x < w; ++x)
        for (int c = 0; c < C; ++c) o[N * x + c] = t[c][s[N * x + c] & mask];
    }
  }
  return StatusOk;
}

}  // namespace
}  // namespace lut
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::lut;

// One palette (C1 forms): the pointer itself stands for the array of one.
#define WYQ_PAL1(name, S, SD, D, DD, Bytes)                                                                   \
  extern "C" StatusCode WYQ_FN(name)(const SD* pSrc, int32_t srcStep, DD* pDst, int32_t dstStep,              \
                                     Size2D roiSize, const DD* pTable, int32_t nBitSize) {                    \
    const D* one = reinterpret_cast<const D*>(pTable);                                                        \
    return palette<S, D, 1, 1, Bytes>(reinterpret_cast<const S*>(pSrc), srcStep,                              \
                                      reinterpret_cast<uint8_t*>(pDst), dstStep, roiSize, pTable ? &one : nullptr, \
                                      false, nBitSize);                                                      \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(name);
WYQ_PAL1(wyqiLUTPalette_8u_C1R, uint8_t, Wyq8u, uint8_t, Wyq8u, 0)
WYQ_PAL1(wyqiLUTPalette_8u24u_C1R, uint8_t, Wyq8u, uint8_t, Wyq8u, 3)
WYQ_PAL1(wyqiLUTPalette_8u32u_C1R, uint8_t, Wyq8u, uint32_t, Wyq32u, 0)
WYQ_PAL1(wyqiLUTPalette_16u_C1R, uint16_t, Wyq16u, uint16_t, Wyq16u, 0)
WYQ_PAL1(wyqiLUTPalette_16u8u_C1R, uint16_t, Wyq16u, uint8_t, Wyq8u, 0)
WYQ_PAL1(wyqiLUTPalette_16u24u_C1R, uint16_t, Wyq16u, uint8_t, Wyq8u, 3)
WYQ_PAL1(wyqiLUTPalette_16u32u_C1R, uint16_t, Wyq16u, uint32_t, Wyq32u, 0)

#define WYQ_PALN(name, S, SD, N, C)                                                                           \
  extern "C" StatusCode WYQ_FN(name)(const SD* pSrc, int32_t srcStep, SD* pDst, int32_t dstStep,              \
                                     Size2D roiSize, const SD* const pTable[C], int32_t nBitSize) {           \
    return palette<S, S, N, C>(reinterpret_cast<const S*>(pSrc), srcStep, reinterpret_cast<uint8_t*>(pDst),  \
                               dstStep, roiSize, reinterpret_cast<const S* const*>(pTable), true, nBitSize);  \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(name);
WYQ_PALN(wyqiLUTPalette_8u_C3R, uint8_t, Wyq8u, 3, 3)
WYQ_PALN(wyqiLUTPalette_8u_C4R, uint8_t, Wyq8u, 4, 4)
WYQ_PALN(wyqiLUTPalette_8u_AC4R, uint8_t, Wyq8u, 4, 3)
WYQ_PALN(wyqiLUTPalette_16u_C3R, uint16_t, Wyq16u, 3, 3)
WYQ_PALN(wyqiLUTPalette_16u_C4R, uint16_t, Wyq16u, 4, 4)
WYQ_PALN(wyqiLUTPalette_16u_AC4R, uint16_t, Wyq16u, 4, 3)
