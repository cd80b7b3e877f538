// Two-argument arctangents dst[i] = atan2(src1[i], src2[i]) at three accuracies, single and double
// precision: the angle in [-pi, pi] of the point (x, y) = (src2[i], src1[i]), its sign the sign bit of y.
// The lane arithmetic is the one the complex argument uses (vecmath/complex/atan2_lanes.h); here y and x
// come from two arrays. The elements before the first source reaches a 16-byte boundary run as a partial
// block; lanes past the end of a partial block hold 0.75 in both inputs. No warning is ever returned.
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/complex/atan2_lanes.h"
#include "vecmath/dispatch.h"
#include "vecmath/harness.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;
using namespace angle;

// Packs of four registers of each input (as the complex argument); blocks of B elements, a whole number
// of packs. Zero lanes get their exact values in line, the other special lanes go to the fallback.
template <class R, Level L, int B>
struct Atan2Kernel {
  using T = R;
  using P = Pack<std::conditional_t<sizeof(R) == 4, VF, VD>, 4>;
  static constexpr int kLanes = PackTraits<P>::kLanes;
  static_assert(B % kLanes == 0, "whole packs");
  static constexpr int kBlock = B, kInputs = 2;
  static constexpr bool kAlignedHead = true;
  static constexpr R kFiller = R(0.75);
  // The pack at element k: its parts and the lanes' results.
  WYQ_SIMD_INLINE static P lanes(const R* y, const R* x, int k, P& re, P& im, uint32_t& special) {
    loadPack(x + k, re);
    loadPack(y + k, im);
    return argLanes<L>(re, im, special);
  }
  static uint32_t computeMasked(const R* y, const R* x, R* out) {
    uint32_t m = 0;
    for (int k = 0; k < B; k += kLanes) {
      P re, im;
      uint32_t special;
      storePack(out + k, lanes(y, x, k, re, im, special));
      if (__builtin_expect(special != 0, 0)) special &= ~zeroLanes(re, im, out + k);
      m |= special << k;
    }
    return m;
  }
  // Whole blocks are first tested for special lanes from their inputs alone (the test argLanes reports:
  // the range bounds of the level, NaNs, double HA's extreme ratios; zero lanes fall outside the bounds),
  // and a block with none is computed in registers and stored to dst. A block with one goes to the
  // buffered path, computed there only, so a zero component (common in gradients of integer images)
  // costs no second evaluation.
  static constexpr bool kDirect = true;
  static bool computeDirect(const R* y, const R* x, R* d) {
    uint32_t m = 0;
    for (int k = 0; k < B; k += kLanes) {
      P re, im;
      loadPack(x + k, re);
      loadPack(y + k, im);
      m |= specialBits<L>(absBits(re), absBits(im));
    }
    if (m) return false;
    // argLanes reports no lane now; its mask is still honoured, so the store stays right if the two
    // tests ever part.
    P res[B / kLanes];
    for (int k = 0; k < B; k += kLanes) {
      P re, im;
      uint32_t special;
      res[k / kLanes] = lanes(y, x, k, re, im, special);
      m |= special;
    }
    if (m) return false;
    for (int k = 0; k < B; k += kLanes) storePack(d + k, res[k / kLanes]);
    return true;
  }
  static int32_t rare(const R* y, const R* x, R* slot) {
    *slot = argRare(*x, *y);
    return 0;
  }
  // LA and EP: runs of whole groups without a special lane, pipelined: each block's reductions
  // (to the quotient and base angle) computed before the block before it is finished (polynomial,
  // reflection, sign) and stored, so that the finishing operations, their inputs ready, run beside the
  // next reductions. Each block is read before anything after it is stored.
  // (Not the doubles of the 16-byte builds, whose packs of four registers of two lanes ran slower so.)
  static constexpr bool kPiped = L != Level::HA && (sizeof(R) == 4 || kFloatBytes == 32);
  // Groups of two registers: the halfway state of two groups of four would not fit the registers.
  using G = Pack<std::conditional_t<sizeof(R) == 4, VF, VD>, 2>;
  static constexpr int kGroup = PackTraits<G>::kLanes;
  struct Started {
    G re, im;
    ArgHalfway<G> h;
  };
  WYQ_SIMD_INLINE static bool passes(const R* y, const R* x) {
    G re, im;
    loadPack(x, re);
    loadPack(y, im);
    return specialBits<L>(absBits(re), absBits(im)) == 0;
  }
  WYQ_SIMD_INLINE static Started start(const R* y, const R* x) {
    Started s;
    loadPack(x, s.re);
    loadPack(y, s.im);
    uint32_t special;
    s.h = argLanesStart<L>(s.re, s.im, special);
    return s;
  }
  WYQ_SIMD_INLINE static void finishStore(const Started& s, R* d) { storePack(d, argLanesFinish<L>(s.h, s.re, s.im)); }
  __attribute__((noinline)) static int64_t pipelinedRun(const R* y, const R* x, R* d, int64_t i, int64_t len) {
    return pipelineGroups<kGroup>(
        i, len, [y, x](int64_t at) __attribute__((always_inline)) { return passes(y + at, x + at); },
        [y, x](int64_t at) __attribute__((always_inline)) { return start(y + at, x + at); },
        [d](const Started& s, int64_t at) __attribute__((always_inline)) { finishStore(s, d + at); });
  }
};

// The masked loop; with K's pipelined runs first, the blocks they leave going through it one at a time
// (no element is ever reported, so the loop's element indices, which would count from the block, are
// not seen).
template <class K>
StatusCode twoInputs(const ErrorSink& sink, const char* name, const typename K::T* y, const typename K::T* x,
                     typename K::T* d, int32_t len) {
  if (const StatusCode e = checkArgs(len, y, x, d)) return e;
  VmFrame<EnvStandard> frame(sink, name, y, x, d, d);
  if constexpr (K::kPiped) {
    int64_t i = 0;
    for (;;) {
      i = K::pipelinedRun(y, x, d, i, len);
      if (i >= len) break;
      const int64_t n = len - i < K::kBlock ? len - i : K::kBlock;
      runMasked<K>(frame, y + i, x + i, d + i, n);
      i += n;
    }
  } else {
    runMasked<K>(frame, y, x, d, len);
  }
  return frame.status();
}

}  // namespace
}  // namespace vm

#define WYQ_VM_ATAN2(kernel, R, L, B, text)                                                           \
  StatusCode kernel(const vm::ErrorSink& k, const R* y, const R* x, R* d, int32_t n) {               \
    return vm::twoInputs<vm::Atan2Kernel<R, vm::angle::Level::L, B>>(k, text, y, x, d, n);            \
  }
WYQ_VM_ATAN2(own_wyqs_sAtan2_R4LAynn, Wyq32f, LA, 32, "Atan2 32f LA")
WYQ_VM_ATAN2(own_wyqs_sAtan2_R4HAynn, Wyq32f, HA, 32, "Atan2 32f HA")
WYQ_VM_ATAN2(own_wyqs_sAtan2_R2EPnnn, Wyq32f, EP, 32, "Atan2 32f EP")
WYQ_VM_ATAN2(own_wyqs_dAtan2_R2LAynn, Wyq64f, LA, 16, "Atan2 64f LA")
WYQ_VM_ATAN2(own_wyqs_dAtan2_R2HAynn, Wyq64f, HA, 16, "Atan2 64f HA")
WYQ_VM_ATAN2(own_wyqs_dAtan2_R4EPnnn, Wyq64f, EP, 16, "Atan2 64f EP")
#undef WYQ_VM_ATAN2

WYQ_NS_END

WYQ_VM_EXPORT(sAtan2)
WYQ_VM_EXPORT(dAtan2)
