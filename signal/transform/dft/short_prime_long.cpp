// The short DFT kernels of the lengths 11, 13 (short_kernels.h).
#include "signal/transform/dft/short_kernels.h"

WYQ_NS_BEGIN
namespace dft {

template struct ShortDft<float, 11>;
template struct ShortDft<double, 11>;
template struct ShortDft<float, 13>;
template struct ShortDft<double, 13>;

}  // namespace dft
WYQ_NS_END
