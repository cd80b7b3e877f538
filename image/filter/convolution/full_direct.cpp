// The direct full-shape path: one entry per element type and layout over the bodies of full_sum.h.
#include "image/filter/convolution/full_sum.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace convolution {

template <class T, int Ch>
StatusCode convFullDirect(const ConvContext& c) {
  if constexpr (sizeof(T) != 4) return full::directInt<T, Ch>(c);
  else if constexpr (Ch == 4) return full::direct32fC4(c);
  else return full::direct32f<Ch>(c);
}

#define WYQ_CONV_FULL(T)                                       \
  template StatusCode convFullDirect<T, 1>(const ConvContext&); \
  template StatusCode convFullDirect<T, 3>(const ConvContext&); \
  template StatusCode convFullDirect<T, 4>(const ConvContext&);
WYQ_CONV_FULL(Wyq8u)
WYQ_CONV_FULL(Wyq16s)
WYQ_CONV_FULL(Wyq32f)
#undef WYQ_CONV_FULL

}  // namespace convolution
}  // namespace filter
}  // namespace image
WYQ_NS_END
