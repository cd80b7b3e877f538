// The row checks of the separable filter's 16-bit unsigned and float row kernels, which
// SeparableStages.RowBodiesAgree runs (separable_stages.h says why they compile here).
#include "separable_stages.h"

namespace wyq::WYQ_CODE::separable::stages_test {

template void checkRows<Wyq16u, float, 1>();
template void checkRows<Wyq16u, float, 3>();
template void checkRows<Wyq16u, float, 4>();
template void checkRows<float, float, 1>();
template void checkRows<float, float, 3>();
template void checkRows<float, float, 4>();

}  // namespace wyq::WYQ_CODE::separable::stages_test
