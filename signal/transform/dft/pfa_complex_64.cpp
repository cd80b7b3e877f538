// The complex prime-factor engine in double precision.
#include "signal/transform/dft/pfa_complex.h"

WYQ_NS_BEGIN
namespace dft {
WYQ_PFA_COMPLEX(double)
}  // namespace dft
WYQ_NS_END
