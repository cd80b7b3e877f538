// The direct valid-shape paths of image convolution (PathValidFirst and PathValidLast), one entry per
// element type (Wyq8u, Wyq16s, Wyq32f) and channel count (1, 3, 4); the path field of the context picks
// the route. The context comes from convPlan with its pointers, steps and (integer forms) divisorInverse
// filled, the operands already ordered (the image operand at least as large as the kernel operand in
// both directions); the buffer holds at least the planned total. Returns the first failing status of a
// service it calls (the general filter's on the routes that use it), StatusOk otherwise.
#ifndef WYQ_IMAGE_FILTER_CONVOLUTION_VALID_H
#define WYQ_IMAGE_FILTER_CONVOLUTION_VALID_H

#include "image/filter/convolution/convolution.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace convolution {

template <class T, int Ch>
StatusCode convValidDirect(const ConvContext& c);

}  // namespace convolution
}  // namespace filter
}  // namespace image
WYQ_NS_END

#endif
