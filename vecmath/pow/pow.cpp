// Powers dst[i] = src1[i]^src2[i]:
//   32f HA  (also the LA slot) the double lnPow formula on widened lanes, rounded once to float
//   32f EP  the single-precision singlePow formula
//   64f LA  log2Pow with the plain exponential; HA with the exponential table's tails
//   64f EP  lnPow with the quartic logarithm
// Every lane the formula does not serve goes to the per-element routine: the float kernels' works in
// single precision with head-and-tail pairs, the double kernels' in double-double (vecmath/pow/pow_rare.h).
// The only report is WarnDomain (a zero base with a negative exponent, a negative base with a finite
// non-integer exponent); overflow and underflow are silent.
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/harness.h"
#include "vecmath/pow/pow_paths.h"

WYQ_NS_BEGIN

StatusCode own_wyqs_sPow_R3HAynn(const vm::ErrorSink& k, const Wyq32f* a, const Wyq32f* b, Wyq32f* d, int32_t n) {
  return vm::runMaskedBinary<vm::powpath::PowKernel<vm::powpath::LnWidened<true>, 2>>(k, "Pow 32f HA", a, b, d, n);
}
StatusCode own_wyqs_sPow_R4EPnnn(const vm::ErrorSink& k, const Wyq32f* a, const Wyq32f* b, Wyq32f* d, int32_t n) {
  return vm::runMaskedBinary<vm::powpath::PowKernel<vm::powpath::SingleEP<false>, 2>>(k, "Pow 32f EP", a, b, d, n);
}
StatusCode own_wyqs_dPow_R4LAynn(const vm::ErrorSink& k, const Wyq64f* a, const Wyq64f* b, Wyq64f* d, int32_t n) {
  return vm::runMaskedBinary<vm::powpath::PowKernel<vm::powpath::Log2Double<false, 0x408F3FFFu, 8>, 2>>(k, "Pow 64f LA", a, b, d, n);
}
StatusCode own_wyqs_dPow_R4HAynn(const vm::ErrorSink& k, const Wyq64f* a, const Wyq64f* b, Wyq64f* d, int32_t n) {
  return vm::runMaskedBinary<vm::powpath::PowKernel<vm::powpath::Log2Double<true, 0x408F3FFFu, 4>, 2>>(k, "Pow 64f HA", a, b, d, n);
}
StatusCode own_wyqs_dPow_R4EPnnn(const vm::ErrorSink& k, const Wyq64f* a, const Wyq64f* b, Wyq64f* d, int32_t n) {
  return vm::runMaskedBinary<vm::powpath::PowKernel<vm::powpath::LnDouble<true>, 2>>(k, "Pow 64f EP", a, b, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(sPow)
WYQ_VM_EXPORT(dPow)
