// The FFT paths of image convolution (PathFullFFT with Valid false, PathValidFFT with Valid true), one body
// over element type (Wyq8u, Wyq16s, Wyq32f), channel count (1, 3, 4) and shape. The context comes from
// convPlan with its pointers, steps and (integer forms) divisorInverse filled; the buffer holds at least
// the planned total. Returns the first failing status of the spec initialisation or a transform; the
// tiles before a failing transform have been written.
#ifndef WYQ_IMAGE_FILTER_CONVOLUTION_FFT_H
#define WYQ_IMAGE_FILTER_CONVOLUTION_FFT_H

#include "image/filter/convolution/convolution.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace convolution {

template <class T, int Ch, bool Valid>
StatusCode convFFT(const ConvContext& c);

}  // namespace convolution
}  // namespace filter
}  // namespace image
WYQ_NS_END

#endif
