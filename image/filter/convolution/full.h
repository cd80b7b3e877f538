// The direct full-shape path of image convolution (PathFullDirect), one entry per element type (Wyq8u,
// Wyq16s, Wyq32f) and channel count (1, 3, 4). The context comes from convPlan with its pointers, steps
// and (integer forms) divisorInverse filled, the image operand at least as wide as the kernel operand;
// the integer forms need the planned buffer (auxSize bytes of row accumulator plus the 64 bytes past it),
// the 32f forms sum into the destination and touch no buffer. Always StatusOk.
//
// Orders of summation (every 32f product and sum rounded once, no fused multiply-add):
// - 32f one and three channels: row passes of one image row with one kernel row, image rows increasing;
//   kernels up to 7 wide in one chain per width, wider ones in groups of eight columns (groups
//   increasing within an image row) and then the remaining columns; the first image row's passes store.
// - 32f four channels: per kernel row, per image row, sweeps of four taps and then the remaining taps.
// - 16s: one float row accumulator per destination row, row pairs with the kernel row falling, within a
//   pair groups of four taps increasing, each group adding two exact pair sums in a per-layout order.
// - 8u: exact integer sums (8-byte accumulators where the plan asks for them).
// Integer results: the sum times divisorInverse in single precision, to nearest with ties to even under
// nearest rounding whatever the caller's mode, saturated; 8u images 1 to 3 pixels wide round halves up.
#ifndef WYQ_IMAGE_FILTER_CONVOLUTION_FULL_H
#define WYQ_IMAGE_FILTER_CONVOLUTION_FULL_H

#include "image/filter/convolution/convolution.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace convolution {

template <class T, int Ch>
StatusCode convFullDirect(const ConvContext& c);

}  // namespace convolution
}  // namespace filter
}  // namespace image
WYQ_NS_END

#endif
