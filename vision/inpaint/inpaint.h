// Inpainting: the state record, the neighbour table entry and the gradient kernels the fill runs.
//
// State block (caller memory, any alignment of its start):
//   header (InpaintHeader: 104 bytes on ia32, 144 on x86-64), the square ("band") morphology spec at the
//   header's end, the 3x3 cross ("ring") spec behind it at the next 16-byte step; then, from the first
//   64-byte boundary at or after block + align64(header + both specs), the neighbour table (S² entries at
//   most), the fill list (8-byte keys), the mask map, the work map (both 8u, maskRowStep), the distance copy
//   (32f, distRowStep), the image-gradient plane (16s pairs per channel, gradRowStep) and, for the
//   distance-weighted method, the distance-gradient plane (16s pairs, distGradRowStep). Every map covers the
//   box: the mask's bounding rectangle grown by r + 1 on each side and clipped to the region.
// The header's count is the number of fill-list entries: the masked pixels whose distance is above 0.
#ifndef WYQ_VISION_INPAINT_INPAINT_H
#define WYQ_VISION_INPAINT_INPAINT_H

#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqvision.h"

struct InpaintState {
  uint8_t* maskMap;
  uint8_t* workMap;
  int16_t* gradient;
  int16_t* distGradient;
  float* distance;
  uint64_t* fillList;
  void* table;
  MorphSpec* bandSpec;
  MorphSpec* ringSpec;
  int32_t roiWidth, roiHeight;
  int32_t boxW, boxH;
  int32_t channels, method;
  int32_t count;
  int32_t boxX, boxY;
  int32_t boxW2, boxH2;
  float radius;
  int32_t tableLen;
  int32_t maskRowStep, distRowStep, gradRowStep, distGradRowStep;
};
static_assert(sizeof(void*) == 8 ? sizeof(InpaintState) == 144 : sizeof(InpaintState) == 104,
              "26 words on ia32; the same fields with 8-byte pointers on x86-64");

WYQ_NS_BEGIN
namespace inpaint {

// One neighbour offset (dx, dy) of the table: the centre lies at neighbour + (offX, offY).
struct Neighbour {
  int32_t offX, offY;
  float weight;
  int32_t maskOffset;      // bytes in the 8u maps
  int32_t distanceOffset;  // elements of the distance copy
  int32_t gradientOffset;  // 16-bit elements of the image-gradient plane
  int32_t imageOffset;     // bytes in the destination image; written by each apply call
};
static_assert(sizeof(Neighbour) == 28, "the table entry is 28 bytes");

constexpr int32_t kHeaderBytes = static_cast<int32_t>(sizeof(InpaintState));
// The state of an empty mask: the header, and at least the 128 bytes the query has always reported.
constexpr int32_t kEmptyStateBytes = kHeaderBytes > 128 ? kHeaderBytes : 128;

inline int64_t align64(int64_t v) { return (v + 63) & ~int64_t{63}; }
inline int64_t align16(int64_t v) { return (v + 15) & ~int64_t{15}; }

// A view of one plane inside the box: w x h pixels of ch channels.
struct Box {
  int32_t w, h;
};

// Image-gradient kernels on the box of an 8u image (ch 1 or 3). `absolute` selects the absolute form.
// Whole-selection pass: every pixel whose selection byte is non-zero gets its pair(s).
void gradientSelected(const uint8_t* src, intptr_t srcStep, int16_t* grad, intptr_t gradStep, const uint8_t* sel,
                      intptr_t selStep, Box b, int32_t ch, bool absolute);
// Ring correction: selected pixels redone with their pending neighbours left out (pending: flag non-zero).
void gradientRing(const uint8_t* src, intptr_t srcStep, int16_t* grad, intptr_t gradStep, const uint8_t* sel,
                  intptr_t selStep, const uint8_t* pending, intptr_t pendStep, Box b, int32_t ch, bool absolute);
// Point update after pixel (x, y) was filled: clears its pending flag and redoes the pairs of it and its
// four neighbours.
void gradientPoint(const uint8_t* src, intptr_t srcStep, int16_t* grad, intptr_t gradStep, uint8_t* pending,
                   intptr_t pendStep, Box b, int32_t ch, bool absolute, int32_t y, int32_t x);
// Distance gradient times 4096 at every selected pixel, the low 16 bits of the truncated product.
void distanceGradient(const float* t, intptr_t tStep, int16_t* grad, intptr_t gradStep, const uint8_t* sel,
                      intptr_t selStep, Box b);

}  // namespace inpaint
WYQ_NS_END

#endif
