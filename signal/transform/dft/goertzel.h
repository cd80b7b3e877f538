// The Goertzel coefficients' sine and cosine pair.
#ifndef WYQ_SIGNAL_TRANSFORM_DFT_GOERTZEL_H
#define WYQ_SIGNAL_TRANSFORM_DFT_GOERTZEL_H

#include "frame/export.h"

WYQ_NS_BEGIN
namespace dft {

// The accuracy of the pair: wyqsSinCos_64f_A53 (double forms), _A50 (single) or _A26 (16-bit).
enum class Acc { k53, k50, k26 };

// (sin theta, cos theta) for theta in [0, 2 pi), bit for bit the pair the vector-math entry of accuracy a
// gives, whatever the caller's MXCSR; the caller's control bits are back on return.
void sinCos(double theta, Acc a, double* s, double* c);

}  // namespace dft
WYQ_NS_END

#endif
