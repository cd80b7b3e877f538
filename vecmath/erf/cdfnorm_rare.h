// The rare-lane routines of the normal distribution kernels (one lane: its argument, its result slot;
// the result is written, the code returned: 0, or WarnUnderflow for a result that underflows to zero).
// Declared for the kernel tests, which check the general path over its whole interval.
#ifndef WYQ_VECMATH_ERF_CDFNORM_RARE_H
#define WYQ_VECMATH_ERF_CDFNORM_RARE_H

#include <stdint.h>

#include "frame/export.h"

WYQ_NS_BEGIN
namespace vm {

int32_t scdfnorm_cout_rare(const float* x, float* slot);
int32_t dcdfnorm_cout_rare(const double* x, double* slot);

}  // namespace vm
WYQ_NS_END

#endif
