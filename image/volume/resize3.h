// What the volume resize paths share: the mapping record, the addressing of one call, the work-buffer
// layout (which the size query and the paths compute by one function, so the paths never pass the size
// reported for the same destination box) and the plane window.
//
// Along each axis destination voxel d maps to the source coordinate (d + 0.5)·scale + offset, with
// scale = 1/factor and offset = −shift/factor; the linear and cubic paths subtract 0.5 more (voxel centres
// onto voxel centres). Every coordinate is absolute in its own volume.
#ifndef WYQ_IMAGE_VOLUME_RESIZE3_H
#define WYQ_IMAGE_VOLUME_RESIZE3_H

#include <stddef.h>
#include <stdint.h>

#include "image/image.h"

WYQ_NS_BEGIN
namespace image {
namespace volume {
namespace resize3 {

struct VolResizeMapping {
  double xScale, yScale, zScale;
  double xOffset, yOffset, zOffset;
  int32_t dstX0, dstY0, dstZ0;
  int32_t dstX1, dstY1, dstZ1;
  int32_t dstWidth, dstHeight, dstDepth;  // each at least 1
};

// One call after the prelude. Planes are addressed by number: plane q of the source is srcPlanes[q] (plane
// pointers) or srcBase + q·srcPlaneBytes (one block); plane k of the destination region likewise from the
// region's first voxel. Row steps are whole elements, in bytes.
struct VolCall {
  const uint8_t* srcBase;
  const uint8_t* const* srcPlanes;
  intptr_t srcPlaneBytes, srcRowBytes;
  int32_t srcW, srcH, srcD;
  uint8_t* dstBase;          // region start of plane 0 (one block)
  uint8_t* const* dstPlanes; // plane pointers, indexed by absolute plane number
  intptr_t dstPlaneBytes, dstRowBytes, dstRegionBytes;  // dstRegionBytes: dstX0 and dstY0 inside a plane
  VolResizeMapping m;
  uint8_t* buf;  // 64-byte aligned work buffer start

  const uint8_t* srcPlane(int32_t q) const {
    return srcPlanes ? srcPlanes[q] : srcBase + static_cast<intptr_t>(q) * srcPlaneBytes;
  }
  uint8_t* dstPlane(int32_t k) const {
    return dstPlanes ? dstPlanes[m.dstZ0 + k] + dstRegionBytes : dstBase + static_cast<intptr_t>(k) * dstPlaneBytes;
  }
};

inline int64_t up16(int64_t n) { return (n + 15) & ~int64_t(15); }
inline int64_t up64(int64_t n) { return (n + 63) & ~int64_t(63); }

// Work-buffer regions, byte offsets from the 64-byte aligned start. The index tables come first (int32,
// each rounded up to 16 entries); the linear (taps 2) and cubic (taps 4) paths add their weight tables,
// their scratch rows and `taps` window slots. A slot holds one source plane resampled onto the region:
// its inner plane (rows of innerWidth rounded up to 64 elements) and then its strips; (W + 63)·H elements
// hold every split of a W × H plane into inner region and strips.
struct Layout {
  int64_t xIdx, yIdx, zIdx;
  int64_t xFrac, yFrac, zFrac;  // cubic: the fractions
  int64_t xW, yW, zW;
  int64_t rows[4];
  int64_t slots[4];
  int64_t end;
};

// taps 0 nearest, 2 linear, 4 cubic; elemBytes the intermediate element (2 or 4).
inline Layout layoutOf(int taps, int64_t W, int64_t H, int64_t D, int64_t elemBytes) {
  Layout L{};
  int64_t o = 0;
  L.xIdx = o, o += 4 * up16(W);
  L.yIdx = o, o += 4 * up16(H);
  L.zIdx = o, o += 4 * up16(D);
  if (taps == 0) {
    L.end = o;
    return L;
  }
  o = up64(o);
  const int64_t wb = taps == 4 ? 16 : 4;  // bytes of one weight entry
  if (taps == 4) {
    L.xFrac = o, o = up64(o + 4 * W);
    L.yFrac = o, o = up64(o + 4 * H);
    L.zFrac = o, o = up64(o + 4 * D);
  }
  L.xW = o, o = up64(o + wb * W);
  L.yW = o, o = up64(o + wb * H);
  L.zW = o, o = up64(o + wb * D);
  for (int r = 0; r < taps; ++r) L.rows[r] = o, o = up64(o + elemBytes * W);
  for (int s = 0; s < taps; ++s) L.slots[s] = o, o = up64(o + elemBytes * (W + 63) * H);
  L.end = o;
  return L;
}

// Bytes a call needs: the layout and 63 for aligning the caller's pointer.
inline int64_t bytesNeeded(int taps, int64_t W, int64_t H, int64_t D, int64_t elemBytes) {
  return layoutOf(taps, W, H, D, elemBytes).end + 63;
}

template <class T>
inline T* regionAt(uint8_t* base, int64_t off) {
  return reinterpret_cast<T*>(base + off);
}

// Element access by byte row and index (rows carry no alignment), and the clamp of a tap index.
template <class T>
inline T ldElem(const uint8_t* row, int32_t x) {
  T v;
  __builtin_memcpy(&v, row + static_cast<intptr_t>(x) * static_cast<intptr_t>(sizeof(T)), sizeof v);
  return v;
}
template <class T>
inline void st(uint8_t* row, int32_t x, T v) {
  __builtin_memcpy(row + static_cast<intptr_t>(x) * static_cast<intptr_t>(sizeof(T)), &v, sizeof v);
}
inline int32_t clampIdx(int32_t v, int32_t n) { return v < 0 ? 0 : v > n - 1 ? n - 1 : v; }

constexpr float kHalfUp = 0.50000012f;  // 0.5 + 2^-23, bit pattern 0x3F000002

// The strip cells of a plane of H rows and W columns in strip-buffer order: the top rows, the bottom rows
// (full width), then the left and the right columns of the middle rows, column by column; f(row, column).
template <class F>
inline void forStripCells(int32_t H, int32_t W, int32_t top, int32_t bottom, int32_t left, int32_t right, F&& f) {
  for (int32_t i = 0; i < top; ++i)
    for (int32_t j = 0; j < W; ++j) f(i, j);
  for (int32_t i = H - bottom; i < H; ++i)
    for (int32_t j = 0; j < W; ++j) f(i, j);
  for (int32_t j = 0; j < left; ++j)
    for (int32_t i = top; i < H - bottom; ++i) f(i, j);
  for (int32_t j = W - right; j < W; ++j)
    for (int32_t i = top; i < H - bottom; ++i) f(i, j);
}

// A window of source planes resampled onto the region: slot s holds plane held[s] (−1 none). A needed
// plane already held is reused; otherwise it goes to a slot that holds none of the needed planes. Every
// slot's content depends on its plane alone, so which slot serves which tap changes no value.
struct PlaneWindow {
  int32_t held[4];
  int n;
  explicit PlaneWindow(int slots) : held{-1, -1, -1, -1}, n(slots) {}

  // Slots for `count` planes (any may repeat); `compute(slot, plane)` fills a slot.
  template <class F>
  void acquire(const int32_t* planes, int count, int* slotOf, F&& compute) {
    bool keep[4] = {false, false, false, false};
    for (int t = 0; t < count; ++t) {
      slotOf[t] = -1;
      for (int s = 0; s < n; ++s)
        if (held[s] == planes[t]) slotOf[t] = s, keep[s] = true;
    }
    for (int t = 0; t < count; ++t) {
      if (slotOf[t] >= 0) continue;
      int s = 0;
      while (keep[s]) ++s;
      compute(s, planes[t]);
      held[s] = planes[t];
      keep[s] = true;
      for (int u = t; u < count; ++u)
        if (planes[u] == planes[t]) slotOf[u] = s;
    }
  }
};

// Floor and fraction of a linear or cubic coordinate: floor by the scalar helper, the fraction in double.
// A coordinate is first held within [−2, extent + 1] so that its floor is a valid int32 even for factors
// whose positions leave the int32 range; inside that range nothing changes.
double floorOf(double x);
inline int32_t floorIndex(double pos, int32_t extent, double* frac) {
  if (pos < -2.0) pos = -2.0;
  if (pos > static_cast<double>(extent) + 1.0) pos = static_cast<double>(extent) + 1.0;
  const double f = floorOf(pos);
  *frac = pos - f;
  return static_cast<int32_t>(f);
}

// The paths: the linear one for codes 2, the cubic ones for 4 … 7 (kind 0 … 3).
template <class T>
void linearPath(const VolCall& c);
template <class T>
void cubicPath(const VolCall& c, int kind);

}  // namespace resize3
}  // namespace volume
}  // namespace image
WYQ_NS_END

#endif
