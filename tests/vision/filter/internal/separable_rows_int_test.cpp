// The row checks of the separable filter's 8-bit unsigned and 16-bit signed row kernels, which
// SeparableStages.RowBodiesAgree runs (separable_stages.h says why they compile here).
#include "separable_stages.h"

namespace wyq::WYQ_CODE::separable::stages_test {

template void checkRows<Wyq8u, int16_t, 1>();
template void checkRows<Wyq8u, int16_t, 3>();
template void checkRows<Wyq8u, int16_t, 4>();
template void checkRows<Wyq16s, int16_t, 1>();
template void checkRows<Wyq16s, int16_t, 3>();
template void checkRows<Wyq16s, int16_t, 4>();

}  // namespace wyq::WYQ_CODE::separable::stages_test
