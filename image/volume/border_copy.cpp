// Volume border copies: a source volume placed at (left, top, front) of a larger destination, everything
// around it set to a constant or to the nearest source element. Planes that receive source data are built
// by the image constant-border copy or by the replicate rows below; the planes in front and behind are
// filled directly (constant) or repeat the first and last padded plane (replicate).
//
// Both families refuse, before writing: a row step below 1 (the plane copies could not place a row), and a
// destination that cannot hold the source plus its left and top extents. A front extent at or beyond the
// destination's depth fills the whole destination with the constant. Source and destination are separate
// volumes; equal plane addresses still run the separate-buffer form, which writes only inside the
// destination volume.
#include "image/copy/copy.h"
#include "image/volume/volume.h"

WYQ_NS_BEGIN
namespace image {
namespace volume {
namespace {

// Elements of E bytes moved as one unsigned word (8 bytes as one 64-bit pattern, NaN and -0.0 intact).
template <int E>
struct Word;
template <>
struct Word<1> { using T = uint8_t; };
template <>
struct Word<2> { using T = uint16_t; };
template <>
struct Word<4> { using T = uint32_t; };
template <>
struct Word<8> { using T = uint64_t; };

template <int E>
inline typename Word<E>::T word(const uint8_t* p) {
  typename Word<E>::T v;
  __builtin_memcpy(&v, p, E);
  return v;
}

// One replicated plane: destination row j completed from source row clamp(j - top, 0, srcH - 1).
template <int E>
void replicatePlane(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, const CopyGeometry& g) {
  using W = typename Word<E>::T;
  const uint64_t right = g.dstW - g.left - g.srcW;
  for (uint64_t j = 0; j < g.dstH; ++j) {
    const uint64_t r = j < g.top ? 0 : (j - g.top >= g.srcH ? g.srcH - 1 : j - g.top);
    const uint8_t* s = rowAt(src, srcStep, static_cast<intptr_t>(r));
    uint8_t* d = rowAt(dst, dstStep, static_cast<intptr_t>(j));
    const W first = word<E>(s), last = word<E>(s + (g.srcW - 1) * E);
    for (uint64_t i = 0; i < g.left; ++i) __builtin_memcpy(d + i * E, &first, E);
    __builtin_memmove(d + g.left * E, s, g.srcW * E);  // a source plane may share the destination's bytes
    uint8_t* t = d + (g.left + g.srcW) * E;
    for (uint64_t i = 0; i < right; ++i) __builtin_memcpy(t + i * E, &last, E);
  }
}

template <int E>
void replicateVolume(const uint8_t* src, intptr_t srcPlaneStep, intptr_t srcStep, uint8_t* dst,
                     intptr_t dstPlaneStep, intptr_t dstStep, const CopyGeometry& g) {
  for (uint64_t k = 0; k < g.dstD; ++k) {
    const uint64_t s = k < g.front ? 0 : (k - g.front >= g.srcD ? g.srcD - 1 : k - g.front);
    replicatePlane<E>(rowAt(src, srcPlaneStep, static_cast<intptr_t>(s)), srcStep,
                      rowAt(dst, dstPlaneStep, static_cast<intptr_t>(k)), dstStep, g);
  }
}

}  // namespace

void copyConst(const uint8_t* src, intptr_t srcPlaneStep, intptr_t srcStep, uint8_t* dst, intptr_t dstPlaneStep,
               intptr_t dstStep, const CopyGeometry& g, const void* value, int elemBytes) {
  // 8-byte elements travel as one pixel of four 16-bit channels, as the plane copies take them.
  const int channels = elemBytes == 8 ? 4 : 1, bytes = elemBytes == 8 ? 2 : elemBytes;
  const BorderGeometry plane{g.srcW, g.srcH, g.dstW, g.dstH, g.top, g.left};
  const BorderGeometry whole{0, 0, g.dstW, g.dstH, 0, 0};
  const uint64_t front = g.front < g.dstD ? g.front : g.dstD;
  const uint64_t copied = g.srcD < g.dstD - front ? g.srcD : g.dstD - front;
  for (uint64_t k = 0; k < g.dstD; ++k) {
    uint8_t* d = rowAt(dst, dstPlaneStep, static_cast<intptr_t>(k));
    if (k >= front && k - front < copied)
      constBorder(rowAt(src, srcPlaneStep, static_cast<intptr_t>(k - front)), srcStep, d, dstStep, plane, value,
                  channels, bytes, false);
    else
      constBorder(nullptr, 0, d, dstStep, whole, value, channels, bytes, false);
  }
}

void copyReplicate(const uint8_t* src, intptr_t srcPlaneStep, intptr_t srcStep, uint8_t* dst,
                   intptr_t dstPlaneStep, intptr_t dstStep, const CopyGeometry& g, int elemBytes) {
  switch (elemBytes) {
    case 1:
      return replicateVolume<1>(src, srcPlaneStep, srcStep, dst, dstPlaneStep, dstStep, g);
    case 2:
      return replicateVolume<2>(src, srcPlaneStep, srcStep, dst, dstPlaneStep, dstStep, g);
    case 4:
      return replicateVolume<4>(src, srcPlaneStep, srcStep, dst, dstPlaneStep, dstStep, g);
    default:
      return replicateVolume<8>(src, srcPlaneStep, srcStep, dst, dstPlaneStep, dstStep, g);
  }
}

namespace {

// The checks both families share, in their order; the family's own last check follows.
inline StatusCode commonChecks(const void* src, intptr_t sps, intptr_t ss, const Size3D_L& sv, const void* dst,
                               intptr_t dps, intptr_t ds, const Size3D_L& dv, intptr_t top, intptr_t left,
                               intptr_t front) {
  if (!src || !dst) return ErrNullPointer;
  if (sv.width < 1 || sv.height < 1 || sv.depth < 1 || dv.width < 1 || dv.height < 1 || dv.depth < 1)
    return ErrSize;
  if (sps < 0 || ss < 1 || sps < ss || dps < 0 || ds < 1 || dps < ds) return ErrStep;
  if (left < 0 || top < 0 || front < 0) return ErrSize;
  return StatusOk;
}

inline CopyGeometry geometryOf(const Size3D_L& sv, const Size3D_L& dv, intptr_t top, intptr_t left,
                               intptr_t front) {
  return {static_cast<uint64_t>(sv.width), static_cast<uint64_t>(sv.height), static_cast<uint64_t>(sv.depth),
          static_cast<uint64_t>(dv.width), static_cast<uint64_t>(dv.height), static_cast<uint64_t>(dv.depth),
          static_cast<uint64_t>(top),      static_cast<uint64_t>(left),      static_cast<uint64_t>(front)};
}

template <int E>
StatusCode constEntry(const void* src, intptr_t sps, intptr_t ss, Size3D_L sv, void* dst, intptr_t dps,
                      intptr_t ds, Size3D_L dv, intptr_t top, intptr_t left, intptr_t front, const void* value) {
  if (StatusCode st = commonChecks(src, sps, ss, sv, dst, dps, ds, dv, top, left, front)) return st;
  if (!value) return ErrNullPointer;
  // Differences, not sums: no extent near the top of its range can wrap.
  if (dv.width - sv.width < left || dv.height - sv.height < top) return ErrSize;
  copyConst(static_cast<const uint8_t*>(src), sps, ss, static_cast<uint8_t*>(dst), dps, ds,
            geometryOf(sv, dv, top, left, front), value, E);
  return StatusOk;
}

template <int E>
StatusCode replicateEntry(const void* src, intptr_t sps, intptr_t ss, Size3D_L sv, void* dst, intptr_t dps,
                          intptr_t ds, Size3D_L dv, intptr_t top, intptr_t left, intptr_t front) {
  if (StatusCode st = commonChecks(src, sps, ss, sv, dst, dps, ds, dv, top, left, front)) return st;
  if (dv.width - sv.width < left || dv.height - sv.height < top || dv.depth - sv.depth < front) return ErrSize;
  copyReplicate(static_cast<const uint8_t*>(src), sps, ss, static_cast<uint8_t*>(dst), dps, ds,
                geometryOf(sv, dv, top, left, front), E);
  return StatusOk;
}

}  // namespace
}  // namespace volume
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::volume;

#define WYQ_VOLUME_COPIES(T)                                                                                     \
  extern "C" StatusCode WYQ_FN(wyqrCopyConstBorder_##T##_C1V_L)(                                                \
      const Wyq##T* pSrc, intptr_t srcPlaneStep, intptr_t srcStep, Size3D_L srcVolume, Wyq##T* pDst,            \
      intptr_t dstPlaneStep, intptr_t dstStep, Size3D_L dstVolume, intptr_t topBorderHeight,                    \
      intptr_t leftBorderWidth, intptr_t frontBorderDepth, const Wyq##T* pValue) {                              \
    return constEntry<sizeof(Wyq##T)>(pSrc, srcPlaneStep, srcStep, srcVolume, pDst, dstPlaneStep, dstStep,      \
                                      dstVolume, topBorderHeight, leftBorderWidth, frontBorderDepth, pValue);  \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqrCopyConstBorder_##T##_C1V_L);                                                          \
  extern "C" StatusCode WYQ_FN(wyqrCopyReplicateBorder_##T##_C1V_L)(                                            \
      const Wyq##T* pSrc, intptr_t srcPlaneStep, intptr_t srcStep, Size3D_L srcVolume, Wyq##T* pDst,            \
      intptr_t dstPlaneStep, intptr_t dstStep, Size3D_L dstVolume, intptr_t topBorderHeight,                    \
      intptr_t leftBorderWidth, intptr_t frontBorderDepth) {                                                    \
    return replicateEntry<sizeof(Wyq##T)>(pSrc, srcPlaneStep, srcStep, srcVolume, pDst, dstPlaneStep, dstStep,  \
                                          dstVolume, topBorderHeight, leftBorderWidth, frontBorderDepth);      \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqrCopyReplicateBorder_##T##_C1V_L);

WYQ_VOLUME_COPIES(8u)
WYQ_VOLUME_COPIES(16s)
WYQ_VOLUME_COPIES(32f)
WYQ_VOLUME_COPIES(64f)

// 16-bit elements move as bit patterns: the 16u copies run the 16s bodies.
WYQ_IMAGE_FORWARD(wyqrCopyConstBorder_16u_C1V_L, wyqrCopyConstBorder_16s_C1V_L);
WYQ_IMAGE_FORWARD(wyqrCopyReplicateBorder_16u_C1V_L, wyqrCopyReplicateBorder_16s_C1V_L);
