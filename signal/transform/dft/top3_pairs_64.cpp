// The radix-3 top stage of the odd double plans (odd_top3.h) in the x86-64 SSSE3 build, two columns a
// 16-byte pass. (A source placed after the engine's: where it came before them, the 60- and 100-point
// double transforms and the real 100-point inverse ran 0.92-0.96 of their speed.)
#include "signal/transform/dft/odd_top3.h"

WYQ_NS_BEGIN
namespace dft {
namespace pfa {

#if WYQ_DFT_QUAD_MODULES
bool oddTop3(bool inv, const DftSpec<double>* h, const double* src, double* dst, Wyq8u* buffer) {
  // (This build's entry calls it for every odd length.)
  if (!h->primeFact) return false;
  return inv ? top3::plan<true>(h, src, dst, buffer) : top3::plan<false>(h, src, dst, buffer);
}
#endif

}  // namespace pfa
}  // namespace dft
WYQ_NS_END
