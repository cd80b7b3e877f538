// The cube root of the forward Lab and 8u LUV forms, which narrow the double cube root to single: a
// start from the bits (within about 3.2 %) and three Halley steps in double precision, which leave the
// root within a few units of the double's last place; narrowed to single this is, for every float t in
// (0.008856, 2], the single that the double power function gives (checked for each such t by the
// kernel test), at a fraction of its cost. Only for that range: the callers' arguments lie within it.
#ifndef WYQ_COLOR_MODEL_CUBE_ROOT_H
#define WYQ_COLOR_MODEL_CUBE_ROOT_H

#include <stdint.h>
#include <string.h>

#include "frame/export.h"

WYQ_NS_BEGIN
namespace color {

inline float cubeRootNarrow(float t) {
  uint32_t b;
  memcpy(&b, &t, sizeof b);
  b = b / 3 + 709921077u;
  float g;
  memcpy(&g, &b, sizeof g);
  const double x = t;
  double y = g;
  for (int k = 0; k < 3; ++k) {
    const double y3 = (y * y) * y;
    y = y * ((y3 + x) + x) / ((y3 + y3) + x);
  }
  return static_cast<float>(y);
}

}  // namespace color
WYQ_NS_END

#endif
