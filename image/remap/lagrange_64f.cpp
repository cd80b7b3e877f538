// The one-element 64f Lagrange cubic functions of the two-lane builds (see lagrange.h): the groups ask for
// the lines ahead (TapLinesAhead); every point takes the operations, and the order of additions, of the rows
// of cubic.cpp.
#include "image/remap/lagrange.h"

WYQ_NS_BEGIN
namespace image {
namespace remap {
namespace {

struct LagrangeAheadTaps : LagrangeTaps {
  using LagrangeTaps::LagrangeTaps;
  static constexpr bool kLinesAhead = true;
};

}  // namespace

// Other builds take ownpi_Remap_C<double, kC1> and ownpi_RemapS_C<double, kC1>: empty bodies there.
void ownpi_Remap_C_64f_C1(WYQ_REMAP_ARGS) {
  if constexpr (kGroup64TwoLanes)
    tapGroupImage<CubicLagrange<double, kC1>, false, LagrangeAheadTaps>(pSrc, srcStep, pDst, dstStep, pxMap,
        xMapStep, pyMap, yMapStep, dstWidth, dstHeight, xMin, yMin, xMax, yMax, xLast, yLast);
}
void ownpi_RemapS_C_64f_C1(WYQ_REMAP_ARGS) {
  if constexpr (kGroup64TwoLanes)
    tapGroupImage<CubicLagrange<double, kC1>, true, LagrangeAheadTaps>(pSrc, srcStep, pDst, dstStep, pxMap,
        xMapStep, pyMap, yMapStep, dstWidth, dstHeight, xMin, yMin, xMax, yMax, xLast, yLast);
}

}  // namespace remap
}  // namespace image
WYQ_NS_END
