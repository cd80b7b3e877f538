// Complex exponential of a real argument dst[i] = {cos(src[i]), sin(src[i])}, single precision, at three
// accuracies.
//
//   HA (A24)  the high-accuracy sine-cosine pair (reduction by pi/2 and both polynomials in double) for
//             |x| <= 10000. A block of 8 holding a larger (or non-finite) element is computed through the
//             fallback, the double core's pair rounded to float, all 8 of them (on vectors while each is
//             below 2^30); a tail element takes the fallback only when it is large itself.
//   LA (A21)  |x| <= 10000: k, the nearest multiple of pi, and the remainders of |x| after k pi (the sine)
//             and after (k +- 1/2) pi on the side of the first remainder (the cosine, as a sine), pi in four
//             float parts; one odd polynomial of degree 9 for both.
//   EP (A11)  the same on three parts with a degree-5 polynomial (about 11 bits).
// LA and EP compute a vector holding a larger lane again through the reduction into sectors of pi/128 and
// the float sine table (the cosine 64 rows on): those lanes get the bits of the float sine and cosine
// kernels. Only +-0 get the real part 1.0 exactly at LA and EP. No element is reported: infinities give
// the default NaN in both parts, NaNs their quiet form, and the status is always StatusOk.
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/harness.h"
#include "vecmath/trig/cores.h"
#include "vecmath/trig/float_parts.h"
#include "vecmath/trig/reduce.h"
#include "vecmath/trig/trig_tables.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;


// The LA (EP false) and EP fast pair of every lane; lanes beyond 10000 carry garbage.
template <bool EP, class V>
inline void cisFastF(V x, V& re, V& im) {
  using U = UOf<V>;
  constexpr float P1 = 0x1.92p+1f, P2 = 0x1.fb4p-11f, P3LA = 0x1.444p-23f, P4LA = 0x1.68c234p-38f,
                  P3EP = 0x1.4442d2p-23f;
  const V a = absBits(x);
  const U s = reinterpret_cast<U>(x) & 0x80000000u;
  const V t = a * 0x1.45f306p-2f + 0x1.8p23f;  // 1/pi
  const V k = t - 0x1.8p23f;
  const U p = reinterpret_cast<U>(t) << 31;
  const V u = (a - k * P1) - k * P2;
  const U su = reinterpret_cast<U>(u) & 0x80000000u;
  const V kc = k + xorU(splat<V>(0.5f), su);
  V rs = u - k * (EP ? P3EP : P3LA);
  V rc = ((a - kc * P1) - kc * P2) - kc * (EP ? P3EP : P3LA);
  if (!EP) rs = rs - k * P4LA, rc = rc - kc * P4LA;
  // cos(k pi + v) = (-1)^k sin(pi/2 - v) for v >= 0 and (-1)^k sin(pi/2 + v) for v < 0.
  rs = xorU(rs, p);
  rc = xorU(rc, p ^ su ^ 0x80000000u);
  auto S = [](V r) {
    const V z = r * r;
    if (EP) return 0x1.fff0f8p-1f * r + r * (z * (0x1.f08a48p-8f * z + -0x1.53ce5ep-3f));
    return r + r * (z * (((0x1.5dbdf0p-19f * z + -0x1.9f6ffep-13f) * z + 0x1.110ed4p-7f) * z + -0x1.55554ep-3f));
  };
  re = select(a == 0.0f, splat<V>(1.0f), S(rc));
  im = xorU(S(rs), s);
}

template <bool EP>
struct CisFloat {
  using In = float;
  using Out = Wyq32fc;
  using V = VF;
  static constexpr int kN = Lanes<V>::kN;
  static constexpr int kBlock = 8 < kN ? kN : 8;
  static constexpr int kInputs = 1;
  static constexpr bool kAlignedHead = false;
  static constexpr float kFiller = 0.75f;
  static uint32_t computeMasked(const float* a, const float*, Wyq32fc* out) {
    using U = UOf<V>;
    uint32_t m = 0;
    for (int g = 0; g < kBlock / kN; ++g) {
      const V x = load<V>(a + g * kN);
      V re{}, im{};
      const auto big = ~(absBits(x) <= splat<V>(10000.0f));
      const uint32_t bm = signBits(big);
      if (bm != allLanes(kN)) cisFastF<EP>(x, re, im);  // a vector of large lanes only needs no fast value
      if (bm) {
        const V ax = absBits(x);
        const SectorsF<V> q = reducePio128f(ax, U{});
        re = select(big, sectorValueF(kSinSector128, q.k + 64u, q.hi, q.lo), re);
        im = select(big, xorU(sectorValueF(kSinSector128, q.k, q.hi, q.lo), reinterpret_cast<U>(x) & 0x80000000u), im);
        const auto nonFinite = (reinterpret_cast<U>(x) & 0x7F800000u) == 0x7F800000u;
        m |= signBits(reinterpret_cast<typename Lanes<V>::Mask>(nonFinite)) << (g * kN);
      }
      interleaveStore(&out[g * kN].re, re, im);
    }
    return m;
  }
  // Infinities: x 0, the default NaN; NaNs: x x, quiet. In both parts, without a code.
  static int32_t rare(const float* p, const float*, Wyq32fc* slot) {
    const float x = ld<float>(p);
    slot->re = slot->im = (bitsOf(x) & 0x7FFFFFFFu) == 0x7F800000u ? x * unfused(0.0f) : x * x;
    return 0;
  }
};

// HA: blocks of 8 on the vector pair, or all 8 through the fallback's pair (on vectors while every element
// is below 2^30, else element by element); the tail one element at a time.
StatusCode cisHA(const ErrorSink& sink, const char* name, const float* s, Wyq32fc* d, int32_t len) {
  if (const StatusCode e = checkArgs(len, s, d)) return e;
  VmFrame<EnvX87Double> frame(sink, name, s, s, d, d);
  using V = VF;
  constexpr int kN = Lanes<V>::kN;
  constexpr int W = 8 < kN ? kN : 8;
  auto fallback = [&](int64_t i) {
    float sn, cs;
    core::fallbackSinCosFloat(ld<float>(s + i), &sn, &cs);  // its WarnDomain is not reported here
    d[i].re = cs, d[i].im = sn;
  };
  int64_t i = 0;
  for (; len - i >= W; i += W) {
    alignas(32) Wyq32fc out[W];
    // A block holding a lane above 10000 takes the fallback's pair in every lane, on vectors while every
    // lane is below 2^30.
    uint32_t big = 0, ok = ~0u;
    for (int g = 0; g < W / kN; ++g) {
      const V x = load<V>(s + i + g * kN);
      big |= signBits(~(absBits(x) <= splat<V>(10000.0f)));
      ok &= signBits(absBits(x) < splat<V>(0x1p30f));
    }
    for (int g = 0; ok == allLanes(kN) && g < W / kN; ++g) {
      const V x = load<V>(s + i + g * kN);
      V sn, cs;
      if (big) sinCosFloatCore(x, sn, cs);
      else sinCosFloatFast<true>(x, sn, cs);
      interleaveStore(&out[g * kN].re, cs, sn);
    }
    if (ok == allLanes(kN)) {
      __builtin_memcpy(d + i, out, sizeof out);
    } else {
      for (int j = 0; j < W; ++j) fallback(i + j);
    }
  }
  for (; i < len; ++i) {
    const float x = ld<float>(s + i);
    if (!(__builtin_fabs(x) <= 10000.0f)) {
      fallback(i);
      continue;
    }
    using V4 = Vec<float, 16>;
    V4 sn, cs;
    sinCosFloatFast<true>(splat<V4>(x), sn, cs);
    d[i].re = cs[0], d[i].im = sn[0];
  }
  return frame.status();
}

}  // namespace
}  // namespace vm

StatusCode own_wyqs_cCIS_R2HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32fc* d, int32_t n) {
  return vm::cisHA(k, "CIS 32fc HA", s, d, n);
}
StatusCode own_wyqs_cCIS_R4LAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32fc* d, int32_t n) {
  return vm::runMaskedUnary<vm::CisFloat<false>>(k, "CIS 32fc LA", s, d, n);
}
StatusCode own_wyqs_cCIS_R4EPnnn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32fc* d, int32_t n) {
  return vm::runMaskedUnary<vm::CisFloat<true>>(k, "CIS 32fc EP", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(cCIS)
