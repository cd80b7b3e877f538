// Front-ends shared by the entries of the copy, set, plane and duplication families: the argument checks
// in the library-wide order around one pixel map.
#ifndef WYQ_IMAGE_COPY_ENTRIES_H
#define WYQ_IMAGE_COPY_ENTRIES_H

#include "image/copy/maps.h"

WYQ_NS_BEGIN
namespace image {

// One source image to the destination (channel layouts, alpha-keeping copies, duplication).
template <class M>
StatusCode mapCopy(const void* src, intptr_t srcStep, void* dst, intptr_t dstStep, Size2D roi) {
  if (StatusCode st = checkRegion(src && dst, roi.width, roi.height)) return st;
  const uint8_t* in[1] = {static_cast<const uint8_t*>(src)};
  permuteRegion<M>(in, srcStep, static_cast<uint8_t*>(dst), dstStep, nullptr, 0,
                   static_cast<uint64_t>(roi.width), static_cast<uint64_t>(roi.height), false);
  return StatusOk;
}

// The pixels whose mask byte is not zero.
template <class M>
StatusCode mapCopyMasked(const void* src, intptr_t srcStep, void* dst, intptr_t dstStep, Size2D roi,
                         const Wyq8u* mask, intptr_t maskStep) {
  if (StatusCode st = checkRegion(src && dst && mask, roi.width, roi.height)) return st;
  const uint8_t* in[1] = {static_cast<const uint8_t*>(src)};
  permuteRegion<M>(in, srcStep, static_cast<uint8_t*>(dst), dstStep, mask, maskStep,
                   static_cast<uint64_t>(roi.width), static_cast<uint64_t>(roi.height), false);
  return StatusOk;
}

// A fill map from `channels` values (value null: ErrNullPointer with the other pointers; an AC4 fill reads
// three values for its four-channel pattern); mask null for the unmasked maps.
template <class M>
StatusCode mapFill(const void* value, int channels, void* dst, intptr_t dstStep, Size2D roi, const Wyq8u* mask,
                   intptr_t maskStep) {
  if (StatusCode st = checkRegion(value && dst && (mask || !M::kMasked), roi.width, roi.height)) return st;
  uint8_t pixel[M::kInBytes] = {};
  __builtin_memcpy(pixel, value, static_cast<size_t>(channels) * M::kE);
  const Pattern16<M> pat(pixel);
  const uint8_t* in[1] = {pat.b};
  permuteRegion<M>(in, 0, static_cast<uint8_t*>(dst), dstStep, mask, maskStep, static_cast<uint64_t>(roi.width),
                   static_cast<uint64_t>(roi.height), false);
  return StatusOk;
}

}  // namespace image
WYQ_NS_END

// The entries below are spelled at global scope, as every exported name is.
namespace wyq_image = ::wyq::WYQ_CODE::image;

// wyqiCopy_<t>_<L> for every element type on the map maps::<MAP><element size>: own bodies for 8u, 16s, 32s
// and 32f, and 16u running the 16s body.
#define WYQ_COPY_MAP_ENTRY(T, L, MAP)                                                                   \
  extern "C" StatusCode WYQ_FN(wyqiCopy_##T##_##L)(const Wyq##T* src, int32_t srcStep, Wyq##T* dst,    \
                                                   int32_t dstStep, Size2D roiSize) {                  \
    return wyq_image::mapCopy<wyq_image::maps::MAP<sizeof(Wyq##T)>>(src, srcStep, dst, dstStep, roiSize); \
  }                                                                                                     \
  WYQ_CHECK_SIGNATURE(wyqiCopy_##T##_##L);
#define WYQ_COPY_MAP_ENTRIES(L, MAP) \
  WYQ_COPY_MAP_ENTRY(8u, L, MAP)     \
  WYQ_COPY_MAP_ENTRY(16s, L, MAP)    \
  WYQ_COPY_MAP_ENTRY(32s, L, MAP)    \
  WYQ_COPY_MAP_ENTRY(32f, L, MAP)    \
  WYQ_IMAGE_FORWARD(wyqiCopy_16u_##L, wyqiCopy_16s_##L);

// The masked copies and fills of one element type and layout (N values for the array forms).
#define WYQ_COPY_MASKED(T, L, MAP)                                                                       \
  extern "C" StatusCode WYQ_FN(wyqiCopy_##T##_##L)(const Wyq##T* src, int32_t srcStep, Wyq##T* dst,     \
                                                   int32_t dstStep, Size2D roiSize, const Wyq8u* mask,  \
                                                   int32_t maskStep) {                                  \
    return wyq_image::mapCopyMasked<wyq_image::maps::MAP<sizeof(Wyq##T)>>(src, srcStep, dst, dstStep,  \
                                                                          roiSize, mask, maskStep);     \
  }                                                                                                      \
  WYQ_CHECK_SIGNATURE(wyqiCopy_##T##_##L);
#define WYQ_SET_MASKED_ONE(T)                                                                            \
  extern "C" StatusCode WYQ_FN(wyqiSet_##T##_C1MR)(Wyq##T value, Wyq##T* dst, int32_t dstStep,          \
                                                   Size2D roiSize, const Wyq8u* mask, int32_t maskStep) { \
    return wyq_image::mapFill<wyq_image::maps::SetC1M<sizeof(Wyq##T)>>(&value, 1, dst, dstStep, roiSize, \
                                                                       mask, maskStep);                 \
  }                                                                                                      \
  WYQ_CHECK_SIGNATURE(wyqiSet_##T##_C1MR);
#define WYQ_SET_MASKED(T, L, N, MAP)                                                                     \
  extern "C" StatusCode WYQ_FN(wyqiSet_##T##_##L)(const Wyq##T value[N], Wyq##T* dst, int32_t dstStep,  \
                                                  Size2D roiSize, const Wyq8u* mask, int32_t maskStep) { \
    return wyq_image::mapFill<wyq_image::maps::MAP<sizeof(Wyq##T)>>(value, N, dst, dstStep, roiSize, mask, \
                                                                    maskStep);                          \
  }                                                                                                      \
  WYQ_CHECK_SIGNATURE(wyqiSet_##T##_##L);

#endif
