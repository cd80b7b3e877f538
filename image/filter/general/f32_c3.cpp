// The single-precision filter of 3-channel images (kernels and dispatch of f32.h).
#include "image/filter/general/f32.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace general {
template void f32Driver<3>(const uint8_t*, intptr_t, uint8_t*, intptr_t, int32_t, int32_t, const void*, uint8_t*);
}  // namespace general
}  // namespace filter
}  // namespace image
WYQ_NS_END
