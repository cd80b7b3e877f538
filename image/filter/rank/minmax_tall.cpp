// The column folds of the minimum and maximum filters under masks of 8 rows and more, in blocks of mH output
// rows (minmax_tall.h), one instance a type and operation: integers, and 32f windows free of NaN.
#include "image/filter/rank/minmax_tall.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace rank {

#define WYQ_MINMAX_TALL(T, ISMAX)                                                                         \
  template void tallSuffixes<T, ISMAX>(const T*, intptr_t, int32_t, int32_t, uint8_t*, intptr_t, intptr_t); \
  template void tallPrefixes<T, ISMAX>(const T*, intptr_t, int32_t, int32_t, int32_t, uint8_t*, intptr_t, intptr_t);
WYQ_MINMAX_TALL(uint8_t, true)
WYQ_MINMAX_TALL(uint8_t, false)
WYQ_MINMAX_TALL(uint16_t, true)
WYQ_MINMAX_TALL(uint16_t, false)
WYQ_MINMAX_TALL(int16_t, true)
WYQ_MINMAX_TALL(int16_t, false)
WYQ_MINMAX_TALL(float, true)
WYQ_MINMAX_TALL(float, false)
#undef WYQ_MINMAX_TALL

}  // namespace rank
}  // namespace filter
}  // namespace image
WYQ_NS_END
