// The radix-3 top stage of the odd double plans (odd_top3.h) in the x86-64 AVX2 build, four columns a
// 256-bit pass.
#include "signal/transform/dft/odd_top3.h"

WYQ_NS_BEGIN
namespace dft {
namespace pfa {

#if WYQ_DFT_WIDE_TABLES
bool oddTop3(bool inv, const DftSpec<double>* h, const double* src, double* dst, Wyq8u* buffer) {
  return inv ? top3::plan<true>(h, src, dst, buffer) : top3::plan<false>(h, src, dst, buffer);
}
#endif

}  // namespace pfa
}  // namespace dft
WYQ_NS_END
