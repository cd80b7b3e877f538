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
#include "vecmath/pow/pow_rare.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;
using namespace powpath;

// The frame of every kernel here: two sources, head aligned on src1, filler 0.75 in both.
template <class Elem, int Block>
struct PowFrame {
  using T = Elem;
  using V = Vec<T, kFloatBytes>;
  static constexpr int kN = Lanes<V>::kN;
  static constexpr int kBlock = Block < kN ? kN : Block;
  static constexpr int kInputs = 2;
  static constexpr bool kAlignedHead = true;
  static constexpr T kFiller = T(0.75);
};

struct PowSingleHA : PowFrame<float, 8> {
  static uint32_t computeMasked(const float* a, const float* b, float* out) {
    using W = Vec<double, sizeof(V)>;
    uint32_t m = 0;
    for (int g = 0; g < kBlock / kN; ++g) {
      const V x = load<V>(a + g * kN), y = load<V>(b + g * kN);
      W xl, xh, yl, yh, wl, wh;
      widen(x, xl, xh);
      widen(y, yl, yh);
      const W rl = lnPow<false, false>(xl, yl, wl), rh = lnPow<false, false>(xh, yh, wh);
      store(out + g * kN, narrow(rl, rh));
      const uint32_t wbad = signBits(lnPowSpecial<0x4059FE36u, false>(xl, yl, wl)) |
                            signBits(lnPowSpecial<0x4059FE36u, false>(xh, yh, wh)) << (kN / 2);
      m |= (signBits(singleArgsSpecial(x, y)) | wbad) << (g * kN);
    }
    return m;
  }
  static int32_t rare(const float* x, const float* y, float* slot) {
    return powrare::powFloat(ld<float>(x), ld<float>(y), slot);
  }
};

struct PowSingleEP : PowFrame<float, 16> {
  static uint32_t computeMasked(const float* a, const float* b, float* out) {
    uint32_t m = 0;
    for (int g = 0; g < kBlock / kN; ++g) {
      const V x = load<V>(a + g * kN), y = load<V>(b + g * kN);
      V w;
      store(out + g * kN, singlePow<false>(x, y, w));
      m |= signBits(singleArgsSpecial(x, y) | singleWSpecial(w)) << (g * kN);
    }
    return m;
  }
  static int32_t rare(const float* x, const float* y, float* slot) {
    return powrare::powFloat(ld<float>(x), ld<float>(y), slot);
  }
};

inline int32_t powDoubleRare(const double* x, const double* y, double* slot) {
  return powrare::powDouble(ld<double>(x), ld<double>(y), slot);
}

template <bool HA>
struct PowDoubleLog2 : PowFrame<double, HA ? 4 : 8> {
  using V = typename PowFrame<double, HA ? 4 : 8>::V;
  static constexpr int kN = PowFrame<double, HA ? 4 : 8>::kN, kBlock = PowFrame<double, HA ? 4 : 8>::kBlock;
  static uint32_t computeMasked(const double* a, const double* b, double* out) {
    uint32_t m = 0;
    for (int g = 0; g < kBlock / kN; ++g) {
      const V x = load<V>(a + g * kN), y = load<V>(b + g * kN);
      V H, Lo, yh, yl, zh, zl;
      log2Pair(x, H, Lo);
      splitMask(y, yh, yl);
      log2Product(H, Lo, y, yh, yl, zh, zl);
      store(out + g * kN, exp2Pair<HA>(zh, zl));
      m |= signBits(log2PowSpecial<0x408F3FFFu>(x, y, zh)) << (g * kN);
    }
    return m;
  }
  static int32_t rare(const double* x, const double* y, double* slot) { return powDoubleRare(x, y, slot); }
};

struct PowDoubleEP : PowFrame<double, 8> {
  static uint32_t computeMasked(const double* a, const double* b, double* out) {
    uint32_t m = 0;
    for (int g = 0; g < kBlock / kN; ++g) {
      const V x = load<V>(a + g * kN), y = load<V>(b + g * kN);
      V w;
      store(out + g * kN, lnPow<true, true>(x, y, w));
      m |= signBits(lnPowSpecial<0x4086232Bu, true>(x, y, w)) << (g * kN);
    }
    return m;
  }
  static int32_t rare(const double* x, const double* y, double* slot) { return powDoubleRare(x, y, slot); }
};

}  // namespace
}  // namespace vm

StatusCode own_wyqs_sPow_R3HAynn(const vm::ErrorSink& k, const Wyq32f* a, const Wyq32f* b, Wyq32f* d, int32_t n) {
  return vm::runMaskedBinary<vm::PowSingleHA>(k, "Pow 32f HA", a, b, d, n);
}
StatusCode own_wyqs_sPow_R4EPnnn(const vm::ErrorSink& k, const Wyq32f* a, const Wyq32f* b, Wyq32f* d, int32_t n) {
  return vm::runMaskedBinary<vm::PowSingleEP>(k, "Pow 32f EP", a, b, d, n);
}
StatusCode own_wyqs_dPow_R4LAynn(const vm::ErrorSink& k, const Wyq64f* a, const Wyq64f* b, Wyq64f* d, int32_t n) {
  return vm::runMaskedBinary<vm::PowDoubleLog2<false>>(k, "Pow 64f LA", a, b, d, n);
}
StatusCode own_wyqs_dPow_R4HAynn(const vm::ErrorSink& k, const Wyq64f* a, const Wyq64f* b, Wyq64f* d, int32_t n) {
  return vm::runMaskedBinary<vm::PowDoubleLog2<true>>(k, "Pow 64f HA", a, b, d, n);
}
StatusCode own_wyqs_dPow_R4EPnnn(const vm::ErrorSink& k, const Wyq64f* a, const Wyq64f* b, Wyq64f* d, int32_t n) {
  return vm::runMaskedBinary<vm::PowDoubleEP>(k, "Pow 64f EP", a, b, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(sPow)
WYQ_VM_EXPORT(dPow)
