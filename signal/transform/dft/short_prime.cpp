// The short DFT kernels of the lengths 3, 5, 7 (short_kernels.h).
#include "signal/transform/dft/short_kernels.h"

WYQ_NS_BEGIN
namespace dft {

template struct ShortDft<float, 3>;
template struct ShortDft<double, 3>;
template struct ShortDft<float, 5>;
template struct ShortDft<double, 5>;
template struct ShortDft<float, 7>;
template struct ShortDft<double, 7>;

}  // namespace dft
WYQ_NS_END
