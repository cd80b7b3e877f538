// The plain one-element 64f Lanczos-3 function of the builds of kLanczos64Groups (see lanczos.h).
#include "image/remap/lanczos.h"

WYQ_NS_BEGIN
namespace image {
namespace remap {

// Other builds take ownpi_Remap_L3<double, kC1>: an empty body there.
void ownpi_Remap_L3_64f_C1(WYQ_REMAP_ARGS) {
  if constexpr (kLanczos64Groups)
    lanczos64<kC1, false, true>(pSrc, srcStep, pDst, dstStep, pxMap, xMapStep, pyMap, yMapStep, dstWidth,
                                dstHeight, xMin, yMin, xMax, yMax, xLast, yLast);
}

}  // namespace remap
}  // namespace image
WYQ_NS_END
