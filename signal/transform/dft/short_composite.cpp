// The short DFT kernels of the lengths 9, 12, 15 (short_kernels.h).
#include "signal/transform/dft/short_kernels.h"

WYQ_NS_BEGIN
namespace dft {

template struct ShortDft<float, 9>;
template struct ShortDft<double, 9>;
template struct ShortDft<float, 12>;
template struct ShortDft<double, 12>;
template struct ShortDft<float, 15>;
template struct ShortDft<double, 15>;

}  // namespace dft
WYQ_NS_END
