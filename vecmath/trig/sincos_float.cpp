// Float sine and cosine together: dst1[i] = sin(src[i]), dst2[i] = cos(src[i]); one kernel serves LA and
// EP (A21, A11), the other HA (A24).
//
// |x| <= 10000: k, the nearest multiple of pi/2, from a shifter in float; the remainder r = x - k pi/2
// (LA: four float parts, HA: two double parts, the leading products exact for every k of the range); odd
// polynomials of degree 7 for sin r and even of degree 8 for cos r (HA in double, rounded once to float),
// swapped for odd k and signed by the quadrant. Larger lanes below 2^30 take the double core's pair rounded
// to float, computed on vectors; other elements (larger, infinite, NaN) go one at a time to the fallback,
// the same pair; an infinity gives NaN in both and WarnDomain.
// The x87 precision control is at 53 bits while a call runs.
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/harness.h"
#include "vecmath/trig/cores.h"
#include "vecmath/trig/float_parts.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;

template <bool High>
struct SinCosFloat {
  using T = float;
  static constexpr int kBlock = 8;
  template <class V>
  static void fast(V x, V& sine, V& cosine) {
    const V a = absBits(x);
    const auto big = ~(a <= splat<V>(10000.0f)) & (a < splat<V>(0x1p30f));
    const uint32_t m = signBits(big);
    if (m == allLanes(Lanes<V>::kN)) return sinCosFloatCore(x, sine, cosine);
    sinCosFloatFast<High>(x, sine, cosine);
    if (m) sinCosFloatLarge(x, big, sine, cosine);
  }
  // Lanes up to 2^30 stay on the vector path; larger, infinite and NaN elements go one at a time.
  template <class V>
  static auto ordinary(V x) {
    return absBits(x) < splat<V>(0x1p30f);  // NaNs fail
  }
  // One element: the block arithmetic (which is odd and even in x, so the same on x or on |x| with the
  // sign put back), or the fallback.
  static int32_t scalar(const float* p, float* s, float* c) {
    const float x = ld<float>(p);
    if (!(__builtin_fabs(x) <= 10000.0f)) return core::fallbackSinCosFloat(x, s, c);
    using V = Vec<float, 16>;
    V vs, vc;
    fast(splat<V>(x), vs, vc);
    *s = vs[0], *c = vc[0];
    return 0;
  }
};

template <bool High>
StatusCode kernel(const ErrorSink& k, const char* name, const float* s, float* d1, float* d2, int32_t n) {
  return runScreenedTwoUnary<BlockKernelTwo<SinCosFloat<High>>, EnvX87Double>(k, name, s, d1, d2, n);
}

}  // namespace
}  // namespace vm

StatusCode own_wyqs_sSinCos_R2LAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d1, Wyq32f* d2, int32_t n) {
  return vm::kernel<false>(k, "SinCos 32f LA", s, d1, d2, n);
}
StatusCode own_wyqs_sSinCos_R2HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d1, Wyq32f* d2, int32_t n) {
  return vm::kernel<true>(k, "SinCos 32f HA", s, d1, d2, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(sSinCos)
