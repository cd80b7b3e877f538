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

// Whether two arrays of n floats overlap without being the same array.
inline bool overlapsApart(const float* a, const float* b, int32_t n) {
  const uintptr_t x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
  const uintptr_t bytes = static_cast<uintptr_t>(n) * sizeof(float);
  return x != y && x < y + bytes && y < x + bytes;
}

// Runs of whole groups of R registers from i (a multiple of the 8-lane block) while every lane of a
// group is below 2^30: a group without lanes above 10000 takes the fast pair on all its registers side by
// side, any other register by register as a block does. Groups are read whole, then both results are
// stored; returns where the run stopped. The blocks of the loop that follows are those of the plain loop.
template <bool High, int R>
int64_t sinCosGroups(const float* s, float* d1, float* d2, int64_t i, int64_t n) {
  using V = VF;
  using P = Pack<V, R>;
  constexpr int kN = Lanes<V>::kN, G = R * kN;
  for (; n - i >= G; i += G) {
    P x;
    loadPack(s + i, x);
    uint32_t any = 0;
    for (int r = 0; r < R; ++r) any |= signBits(absBits(x.v[r]) <= splat<V>(10000.0f)) ^ allLanes(kN);
    P sn, cs;
    if (any == 0) {
      sinCosFloatFast<High>(x, sn, cs);
    } else {
      // Lanes from 2^30 on (NaNs too) are among those above 10000.
      uint32_t ok = allLanes(kN);
      for (int r = 0; r < R; ++r) ok &= signBits(absBits(x.v[r]) < splat<V>(0x1p30f));  // NaNs fail
      if (ok != allLanes(kN)) break;
      for (int r = 0; r < R; ++r) SinCosFloat<High>::fast(x.v[r], sn.v[r], cs.v[r]);
    }
    storePack(d1 + i, sn);
    storePack(d2 + i, cs);
  }
  return i;
}

// The block loop with the four-register group runs first.
template <bool High>
struct SinCosGrouped : BlockKernelTwo<SinCosFloat<High>> {
  static constexpr bool kPipelined = true;
  static int64_t pipelinedRun(const float* s, float* d1, float* d2, int64_t i, int64_t n) {
    return sinCosGroups<High, 4>(s, d1, d2, i, n);
  }
};

template <bool High>
StatusCode kernel(const ErrorSink& k, const char* name, const float* s, float* d1, float* d2, int32_t n) {
  using K = BlockKernelTwo<SinCosFloat<High>>;
  // Destinations overlapping the source or each other other than as the same array keep the plain loop:
  // what a block stores over later inputs depends on the block's width.
  if (n < 1 || !s || !d1 || !d2 || overlapsApart(s, d1, n) || overlapsApart(s, d2, n) || overlapsApart(d1, d2, n))
    return runScreenedTwoUnary<K, EnvX87Double>(k, name, s, d1, d2, n);
  return runScreenedTwoUnary<SinCosGrouped<High>, EnvX87Double>(k, name, s, d1, d2, n);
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
