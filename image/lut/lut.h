// The lookup-table spec shared by its initialisation and its apply entries.
//
// A header (natural layout: 120 bytes with 4-byte pointers, 224 with 8-byte ones) followed, at the first
// 64-byte boundary at or after its end, by the data area: the full maps of the integer types (256 or 65536
// entries per described channel), the int32 copies of the 16-bit nearest C1 and C3 specs (which map small
// images by a search on them), and the float copies and per-interval doubles of the 32f specs. Every
// pointer of the header points into the same block.
#ifndef WYQ_IMAGE_LUT_LUT_H
#define WYQ_IMAGE_LUT_LUT_H

#include "image/image.h"

struct LutSpec {
  int32_t tag;
  void* tables;
  void* values[4];
  void* levels[4];
  int32_t levelCount[4];
  double* slopes[4];
  double* coef3[4];
  double* coef2[4];
  double* coef1[4];
};

WYQ_NS_BEGIN
namespace image {
namespace lut {

constexpr int32_t kTagBase = 0x1234567;
// Index of an interpolation code in the tag (-1: not accepted), of a layout (-1: not accepted).
inline int interpIndex(int32_t interp) { return interp == LutNearest ? 0 : interp == LutLinear ? 1 : interp == LutCubic ? 2 : -1; }
inline int layoutIndex(int32_t layout) {
  return layout == LayoutC1 ? 0 : layout == LayoutC3 ? 1 : layout == LayoutC4 ? 2 : layout == LayoutAC4 ? 3 : -1;
}
// Described channels of a layout index.
inline int describedOf(int layoutIdx) { return layoutIdx == 0 ? 1 : layoutIdx == 2 ? 4 : 3; }
inline int32_t tagOf(int interpIdx, int typeIdx, int layoutIdx) {
  return kTagBase + 16 * interpIdx + 4 * typeIdx + layoutIdx;
}
inline uintptr_t up64(uintptr_t a) { return (a + 63) & ~static_cast<uintptr_t>(63); }
inline uint8_t* dataStart(LutSpec* s) { return reinterpret_cast<uint8_t*>(up64(reinterpret_cast<uintptr_t>(s) + sizeof(LutSpec))); }

// Element types of the integer maps: domain MIN..MAX, entry of input x at x - MIN.
template <class T>
struct MapType;
template <>
struct MapType<uint8_t> {
  static constexpr int32_t kMin = 0, kMax = 255, kType = 0;
};
template <>
struct MapType<uint16_t> {
  static constexpr int32_t kMin = 0, kMax = 65535, kType = 1;
};
template <>
struct MapType<int16_t> {
  static constexpr int32_t kMin = -32768, kMax = 32767, kType = 2;
};

}  // namespace lut
}  // namespace image
WYQ_NS_END

#endif
