// Cubic weight kernels: for each fraction t in [0, 1) the four weights of the taps at floor − 1, floor,
// floor + 1 and floor + 2. The distances are formed in single precision (a = −1 − t, then |a|, |a + 1|,
// |a + 2|, |a + 3|), widened, and the kernel polynomial is evaluated in double in the nested forms below, so
// the weights are reproducible to the bit; each weight is rounded to single precision.
//   0  four-point Lagrange            1  cubic B-spline (B = 1, C = 0)
//   2  Catmull-Rom (B = 0, C = 1/2)   3  B = 1/2, C = 3/10
// Shared by the volume resize and the 4:2:2 cubic row resize; a count below 1 writes nothing.
#ifndef WYQ_IMAGE_VOLUME_CUBIC_KERNELS_H
#define WYQ_IMAGE_VOLUME_CUBIC_KERNELS_H

#include <stdint.h>

#include "image/image.h"

WYQ_NS_BEGIN
namespace image {
namespace volume {

namespace cubicw {

// The constants are the doubles nearest to the fractions.
constexpr double kSixth = 0.16666666666666666, kElevenSixths = 1.8333333333333333;
constexpr double kTwoThirds = 0.6666666666666666, kFourThirds = 1.3333333333333333;
constexpr double kFiveSixths = 0.8333333333333334, k23Sixtieths = 0.38333333333333336;
constexpr double k28Fifteenths = 1.8666666666666667;

template <int Kind>
inline double weightAt(double d) {
  if (d >= 2.0) return 0.0;
  if (Kind == 0) {
    return d < 1.0 ? ((0.5 * d * d - d - 0.5) * d) + 1.0 : ((-kSixth * d * d + d - kElevenSixths) * d) + 1.0;
  } else if (Kind == 1) {
    return d < 1.0 ? ((0.5 * d * d - d) * d) + kTwoThirds : ((-kSixth * d * d + d) * d) + (kFourThirds - d - d);
  } else if (Kind == 2) {
    return d < 1.0 ? ((1.5 * d - 2.5) * d * d) + 1.0 : (((-0.5 * d + 2.5) * d - 4.0) * d) + 2.0;
  } else {
    return d < 1.0 ? ((0.95 * d - 1.7) * d * d) + kFiveSixths
                   : (((-k23Sixtieths * d + 2.0) * d - 3.4) * d) + k28Fifteenths;
  }
}

template <int Kind>
inline void weights(const float* fractions, int32_t count, float* w) {
  for (int32_t i = 0; i < count; ++i) {
    const float a = -1.0f - fractions[i];
    const float d[4] = {__builtin_fabsf(a), __builtin_fabsf(a + 1.0f), __builtin_fabsf(a + 2.0f),
                        __builtin_fabsf(a + 3.0f)};
    for (int k = 0; k < 4; ++k) w[4 * i + k] = static_cast<float>(weightAt<Kind>(static_cast<double>(d[k])));
  }
}

}  // namespace cubicw

inline void ownpi_Cubic0Kernel(const float* t, int32_t count, float* w) { cubicw::weights<0>(t, count, w); }
inline void ownpi_Cubic1Kernel(const float* t, int32_t count, float* w) { cubicw::weights<1>(t, count, w); }
inline void ownpi_Cubic2Kernel(const float* t, int32_t count, float* w) { cubicw::weights<2>(t, count, w); }
inline void ownpi_Cubic3Kernel(const float* t, int32_t count, float* w) { cubicw::weights<3>(t, count, w); }

}  // namespace volume
}  // namespace image
WYQ_NS_END

#endif
