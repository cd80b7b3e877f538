// The single-precision box filters in every layout.
#include "image/filter/box/box_run.h"

// Compiles the float bodies of box::filter, which take its sizeof(T) == 4 branch: double sums,
// scaled by FloatMean, with no NearestScope. The entries see just the declaration in box.h, so a
// float layout they use needs its instantiation here to link.
WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace box {

template StatusCode filter<float, 1, 1, false>(const float*, intptr_t, float*, intptr_t, Size2D, Size2D, uint32_t,
                                               const float*, uint8_t*, int32_t);
template StatusCode filter<float, 3, 3, false>(const float*, intptr_t, float*, intptr_t, Size2D, Size2D, uint32_t,
                                               const float*, uint8_t*, int32_t);
template StatusCode filter<float, 4, 4, false>(const float*, intptr_t, float*, intptr_t, Size2D, Size2D, uint32_t,
                                               const float*, uint8_t*, int32_t);
// Three of four samples are filtered: the 1 x 1 mask's copy writes k = 0..2 and leaves d[x * 4 +
// 3] as it was.
template StatusCode filter<float, 4, 3, false>(const float*, intptr_t, float*, intptr_t, Size2D, Size2D, uint32_t,
                                               const float*, uint8_t*, int32_t);

}  // namespace box
}  // namespace filter
}  // namespace image
WYQ_NS_END
