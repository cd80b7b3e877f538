// The integer box filters: 8u, 16s and 16u in every layout.
#include "image/filter/box/box_run.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace box {

#define WYQ_BOX_INST(T, CH, NF, B)                                                                              \
  template StatusCode filter<T, CH, NF, B>(const T*, intptr_t, T*, intptr_t, Size2D, Size2D, uint32_t, const T*, \
                                           uint8_t*, int32_t);
WYQ_BOX_INST(uint8_t, 1, 1, false)
WYQ_BOX_INST(uint8_t, 3, 3, false)
WYQ_BOX_INST(uint8_t, 4, 4, false)
WYQ_BOX_INST(uint8_t, 4, 3, false)
WYQ_BOX_INST(int16_t, 1, 1, false)
WYQ_BOX_INST(int16_t, 3, 3, false)
WYQ_BOX_INST(int16_t, 4, 4, true)
WYQ_BOX_INST(int16_t, 4, 3, true)
WYQ_BOX_INST(uint16_t, 1, 1, false)
WYQ_BOX_INST(uint16_t, 3, 3, false)
WYQ_BOX_INST(uint16_t, 4, 4, false)
WYQ_BOX_INST(uint16_t, 4, 3, false)

}  // namespace box
}  // namespace filter
}  // namespace image
WYQ_NS_END
