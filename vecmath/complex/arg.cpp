// Complex argument dst[i] = atan2(im, re) in [-pi, pi], single (32fc) and double (64fc) precision, on
// the lane arithmetic of the two-argument arctangent (vecmath/complex/atan2_lanes.h) with re as x and
// im as y. No warning is ever returned.
#include <stdint.h>

#include <type_traits>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/exact.h"
#include "vecmath/complex/atan2_lanes.h"
#include "vecmath/harness.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;
using namespace angle;

// One pack of elements: results to out, and the mask of the lanes left to the fallback. The special
// test is one mask per pack; where it is not empty, the zero lanes are given their values (from the
// parts loaded again: the rare path keeps nothing of the fast one alive).
template <class P, Level L>
WYQ_SIMD_INLINE uint32_t argPack(const typename PackTraits<P>::T* a, typename PackTraits<P>::T* out) {
  P re, im;
  deinterleave(a, re, im);
  uint32_t special;
  storePack(out, argLanes<L>(re, im, special));
  if (__builtin_expect(special != 0, 0)) {
    deinterleave(a, re, im);
    return special & ~zeroLanes(re, im, out);
  }
  return 0;
}

// ---- the kernels -------------------------------------------------------------------------------------------

// Packs of four registers of each part (with AVX2 four measured up to 20% faster than two: the long
// chains of neighbouring registers overlap); blocks of B elements, a whole number of packs. Every lane
// goes through the fast arithmetic, special lanes with a zero part get their exact values, the others are
// left to the fallback.
template <class C, Level L, int B>
struct ArgKernel {
  using In = C;
  using R = decltype(C{}.re);
  using Out = R;
  using P = Pack<std::conditional_t<sizeof(R) == 4, VF, VD>, 4>;
  static constexpr int kLanes = PackTraits<P>::kLanes;
  static_assert(B % kLanes == 0, "whole packs");
  static constexpr int kBlock = B, kInputs = 1;
  static constexpr bool kAlignedHead = false;
  static constexpr C kFiller{1, 1};
  static uint32_t computeMasked(const In* a, const In*, Out* out) {
    uint32_t m = 0;
    for (int k = 0; k < B; k += kLanes) m |= argPack<P, L>(&a[k].re, out + k) << k;
    return m;
  }
  static int32_t rare(const In* a, const In*, Out* slot) {
    *slot = argRare(a->re, a->im);
    return 0;
  }
  // A block without special lanes is stored straight from registers (the harness's direct runs); one
  // with any goes through computeMasked from its first lane, which repeats the same arithmetic.
  static constexpr bool kDirect = true;
  WYQ_SIMD_INLINE static bool computeDirect(const In* a, const In*, Out* d) {
    P r[B / kLanes];
    uint32_t special = 0;
    for (int g = 0; g < B / kLanes; ++g) {
      P re, im;
      deinterleave(&a[g * kLanes].re, re, im);
      uint32_t s;
      r[g] = argLanes<L>(re, im, s);
      special |= s;
    }
    if (special != 0) return false;
    for (int g = 0; g < B / kLanes; ++g) storePack(d + g * kLanes, r[g]);
    return true;
  }
};

}  // namespace
}  // namespace vm

#define WYQ_VM_ARG(kernel, C, R, L, B, text)                                           \
  StatusCode kernel(const vm::ErrorSink& k, const C* s, R* d, int32_t n) {                \
    return vm::runMaskedUnary<vm::ArgKernel<C, vm::Level::L, B>>(k, text, s, d, n);       \
  }
WYQ_VM_ARG(own_wyqs_cArg_R4LAynn, Wyq32fc, Wyq32f, LA, 32, "Arg 32fc LA")
WYQ_VM_ARG(own_wyqs_cArg_R4HAynn, Wyq32fc, Wyq32f, HA, 32, "Arg 32fc HA")
WYQ_VM_ARG(own_wyqs_cArg_R4EPnnn, Wyq32fc, Wyq32f, EP, 32, "Arg 32fc EP")
WYQ_VM_ARG(own_wyqs_zArg_R2LAynn, Wyq64fc, Wyq64f, LA, 16, "Arg 64fc LA")
WYQ_VM_ARG(own_wyqs_zArg_R4HAynn, Wyq64fc, Wyq64f, HA, 16, "Arg 64fc HA")
WYQ_VM_ARG(own_wyqs_zArg_R4EPnnn, Wyq64fc, Wyq64f, EP, 16, "Arg 64fc EP")
#undef WYQ_VM_ARG

WYQ_NS_END

WYQ_VM_EXPORT(cArg)
WYQ_VM_EXPORT(zArg)
