// The rows of narrow tiles of the linear affine warp of 8u one-channel data in the SSE4.2 x86-64 build
// (narrowRows; their tails go in lanes): apart from the members, whose row loops keep their code.
#include "image/warp/affine_rows.h"

#if WYQ_WARP_AFFINE_QUAD_LANES
WYQ_NS_BEGIN
namespace image {
namespace warp {
namespace rows {
template StatusCode lMem<uint8_t, 1, true>(const Frame&, int32_t, int32_t, const WarpRowSpan*);
template StatusCode lConst<uint8_t, 1, true>(const Frame&, int32_t, int32_t, const WarpRowSpan*, int32_t, int32_t,
                                             const WarpRowSpan*, const uint8_t*);
template StatusCode lRepl<uint8_t, 1, true>(const Frame&, int32_t, int32_t, int32_t, int32_t, const WarpRowSpan*);
}  // namespace rows
}  // namespace warp
}  // namespace image
WYQ_NS_END
#endif
