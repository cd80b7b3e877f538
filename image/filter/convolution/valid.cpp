// The direct valid-shape paths by element type and layout; the path field picks the route inside each.
#include "image/filter/convolution/valid_kernels.h"

// Hands a planned context unchanged to the routine for its element type and channel count and
// returns that routine's status; the choice is made at compile time, so the caller must name the
// form that matches its operands.
WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace convolution {

template <class T, int Ch>
StatusCode convValidDirect(const ConvContext& c) {
  // The element type is told by its size alone: 1 byte goes to 8u, 2 bytes to 16s, and any other
  // size falls through to the 32f routines.
  if constexpr (sizeof(T) == 1) {
    return valid::valid8u<Ch>(c);
  } else if constexpr (sizeof(T) == 2) {
    return valid::valid16s<Ch>(c);
  } else if constexpr (Ch == 1) {
    return valid::valid32fC1(c);
  } else if constexpr (Ch == 3) {
    return valid::valid32fC3(c);
  } else {
    // Takes every channel count but 1 and 3, so only the instantiations below keep it to 4.
    return valid::valid32fC4(c);
  }
}

// The header only declares the template, so a combination used from another source file links only
// if it is instantiated here.
template StatusCode convValidDirect<Wyq8u, 1>(const ConvContext&);
template StatusCode convValidDirect<Wyq8u, 3>(const ConvContext&);
template StatusCode convValidDirect<Wyq8u, 4>(const ConvContext&);
template StatusCode convValidDirect<Wyq16s, 1>(const ConvContext&);
template StatusCode convValidDirect<Wyq16s, 3>(const ConvContext&);
template StatusCode convValidDirect<Wyq16s, 4>(const ConvContext&);
template StatusCode convValidDirect<Wyq32f, 1>(const ConvContext&);
template StatusCode convValidDirect<Wyq32f, 3>(const ConvContext&);
template StatusCode convValidDirect<Wyq32f, 4>(const ConvContext&);

}  // namespace convolution
}  // namespace filter
}  // namespace image
WYQ_NS_END
