// The layout of a HaarClassifierBlock, shared by the initialisations and the applications.
//
// On ia32 the block is laid out to the byte: a 52-byte header, 24-byte feature records, 36-byte rectangle
// records, with 32-bit pointers into the block itself. On x86-64 the same records keep their natural
// layout with 8-byte pointers (64-byte header, 32-byte feature records); the size query reports what that
// layout needs. The work area starts at the first 64-byte boundary after the rectangle records.
#ifndef WYQ_VISION_HAAR_BLOCK_H
#define WYQ_VISION_HAAR_BLOCK_H

#include <stddef.h>
#include <stdint.h>

#include <type_traits>

#include "frame/export.h"
#include "wyq/wyqvision.h"

WYQ_NS_BEGIN
namespace haar {

// Corner pairs (column, row) relative to the window origin, in the order BR, BL, TR, TL, then the weight.
template <class V>
struct Rect {
  int32_t brx, bry, blx, bly, trx, try_, tlx, tly;
  V weight;
};

template <class V>
struct Feature {
  int32_t n;
  Rect<V>* rects;
  V threshold;
  V lower;  // added when the feature value is below the scaled threshold
  V upper;  // added otherwise
  int32_t index;  // caller position * 256; bit 0 set for a tilted feature
};

// Words 8 .. 11: 32f block count2, count23, rectTotal, firstWeightFlag; 32s block rectTotal, count2,
// count23 and an unused word.
struct Header {
  int32_t featureCount;
  int32_t rectCount;
  void* features;
  int32_t bounds[4];  // least x, least y, largest x + w, largest y + h of the caller's rectangles
  int32_t marks;      // bit 0: the block holds tilted features
  int32_t w8, w9, w10, w11;
  void* work;
};

static_assert(sizeof(Rect<float>) == 36 && sizeof(Rect<int32_t>) == 36, "rectangle records are 9 words");
static_assert(sizeof(void*) != 4 || (sizeof(Header) == 52 && sizeof(Feature<float>) == 24), "ia32 block layout");

template <class V>
inline Feature<V>* features(Header* h) { return static_cast<Feature<V>*>(h->features); }

inline uintptr_t align64(uintptr_t a) { return (a + 63) & ~static_cast<uintptr_t>(63); }

// The work area of the single-precision block: the corner offsets, then each table on its own 64-byte
// boundary after the space reserved for the one before.
struct Tables32f {
  int32_t* offsets;  // 4 per rectangle: BR, BL, TR, TL element offsets
  int32_t* counts;   // per feature (4 bytes reserved per rectangle)
  float* weights;    // per rectangle
  float* thresholds;
  float* lowers;
  float* uppers;
};
inline Tables32f tables32f(void* work, int64_t features, int64_t rects) {
  Tables32f t;
  uintptr_t a = reinterpret_cast<uintptr_t>(work);
  t.offsets = reinterpret_cast<int32_t*>(a);
  a = align64(a + 16 * rects);
  t.counts = reinterpret_cast<int32_t*>(a);
  a = align64(a + 4 * rects);
  t.weights = reinterpret_cast<float*>(a);
  a = align64(a + 4 * rects);
  t.thresholds = reinterpret_cast<float*>(a);
  a = align64(a + 4 * features);
  t.lowers = reinterpret_cast<float*>(a);
  a = align64(a + 4 * features);
  t.uppers = reinterpret_cast<float*>(a);
  return t;
}

}  // namespace haar
WYQ_NS_END

#endif
