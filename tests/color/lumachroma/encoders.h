// The encoders from RGB and BGR to YCbCr and YUV as a table of cases, with references written from the
// family formulas: one exact integer formula per family for every pixel, chroma from the sums of a group
// of 2^s pixels.
#ifndef WYQ_TESTS_COLOR_LUMACHROMA_ENCODERS_H
#define WYQ_TESTS_COLOR_LUMACHROMA_ENCODERS_H

#include <cstdint>
#include <string>
#include <vector>

#include "wyq/wyqcolor.h"

namespace lc {

enum class Fam { Bt601, Yuv, Csc, Hdtv, Centred, Gamma };
enum class Src { C3, C4, P3 };
enum class Dst { Packed3, Packed4, Planes3, Planes4, C2, Planes422Luma, Planes422Own, Planes420, TwoPlane420,
                 Planes411, Planes411Luma };
enum class Order { PointersFirst, PlanesAfterSizes };
enum class Warn { Never, Odd, Width4, OddWidth };

struct Io {
  const uint8_t* src = nullptr;
  int32_t srcStep = 0;
  const uint8_t* srcPl[3] = {};
  uint8_t* dst = nullptr;
  int32_t dstStep = 0;
  uint8_t* dstPl[4] = {};
  int32_t dstSteps[4] = {};
};

struct Case {
  std::string name;
  Fam fam;
  Src src;
  bool bgr;
  Dst dst;
  int c2y0, c2c1, c2y1, c2c2;  // C2 byte positions
  bool exchanged;
  Order order;
  int minW, minH;
  Warn warn;
  bool implied;  // no steps: packed rows
  StatusCode (*call)(Io&, Size2D);
  StatusCode (*via)(void*, Io&, Size2D);  // through a build's export
};

const std::vector<Case>& cases();

struct Rgb {
  int r, g, b;
};
// Luma and the chroma pair of a group of 2^s pixels with sums `sum`, by the family formulas.
int luma(Fam f, Rgb p);
void chroma(Fam f, Rgb sum, int s, int& c1, int& c2);

}  // namespace lc

#endif
