// Signal-library names whose bodies are vector-math kernels compiled into this library.
#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqsignal.h"
#include "wyq/wyqvecmath.h"

// The vector-math entry, compiled into this library from vecmath/complex/abs.cpp.
extern "C" StatusCode WYQ_FN(wyqsAbs_64fc_A50)(const Wyq64fc* src, Wyq64f* dst, int32_t len);

// The modulus of 64fc data is the vector-math LA modulus, checks, environment and results included.
extern "C" StatusCode WYQ_FN(wyqsMagnitude_64fc)(const Wyq64fc* src, Wyq64f* dst, int32_t len) {
  return WYQ_FN(wyqsAbs_64fc_A50)(src, dst, len);
}
WYQ_CHECK_SIGNATURE(wyqsMagnitude_64fc);
