// The complex prime-factor engine in single precision.
#include "signal/transform/dft/pfa_complex.h"

WYQ_NS_BEGIN
namespace dft {
WYQ_PFA_COMPLEX(float)
}  // namespace dft
WYQ_NS_END
