// The inner blocks' pixels of the linear affine warp of 8u four-channel data in the SSE4.2 x86-64 build
// (innerPairsSplat): apart from the members, whose code keeps its placement.
#include "image/warp/affine_rows.h"

#if WYQ_WARP_AFFINE_QUAD_LANES && defined(__x86_64__)
WYQ_NS_BEGIN
namespace image {
namespace warp {
namespace rows {
void innerPairsSplat(const Frame& f, const double* px, const double* py, uint8_t* o) {
  innerPairsSplatOf(f, px, py, o);
}
void innerPairsSplat(const Frame& f, const float* px, const float* py, uint8_t* o) {
  innerPairsSplatOf(f, px, py, o);
}
}  // namespace rows
}  // namespace warp
}  // namespace image
WYQ_NS_END
#endif
