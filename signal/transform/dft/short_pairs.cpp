// The short DFT kernels of the lengths 6, 10, 14 (short_kernels.h).
#include "signal/transform/dft/short_kernels.h"

WYQ_NS_BEGIN
namespace dft {

template struct ShortDft<float, 6>;
template struct ShortDft<double, 6>;
template struct ShortDft<float, 10>;
template struct ShortDft<double, 10>;
template struct ShortDft<float, 14>;
template struct ShortDft<double, 14>;

}  // namespace dft
WYQ_NS_END
