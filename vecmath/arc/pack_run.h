// Direct runs on packs of registers for the masked-loop kernels of the arc and hyperbolic families.
//
// PackRunKernel<F, Regs> is LaneKernel<F> whose whole runs go through the harness's direct path (kDirect
// with its own pipelinedRun): Regs registers are loaded, F::fast runs on them as one pack (each step on
// all of the registers side by side, so the long dependent chains of several registers overlap instead of
// filling the scheduler with operations waiting on one register's chain), and the results go straight to
// the caller's array. The blocks stay LaneKernel's, so the head, the tail and every group holding a special
// lane take the buffered path with the same filler lanes as before; a lane's result, the reports and their
// order, and the flags raised do not depend on which path computed it (the operations are per lane).
//   F: what LaneKernel asks, and F::fast also taking Pack<V, Regs> (Regs a whole number of blocks).
#ifndef WYQ_VECMATH_ARC_PACK_RUN_H
#define WYQ_VECMATH_ARC_PACK_RUN_H

#include <stdint.h>

#include <type_traits>

#include "simd/simd.h"
#include "vecmath/harness.h"

WYQ_NS_BEGIN
namespace vm {

template <class F, int Regs>
struct PackRunKernel : LaneKernel<F> {
  using Base = LaneKernel<F>;
  using T = typename F::T;
  using V = typename Base::V;
  using P = simd::Pack<V, Regs>;
  static constexpr int kN = Base::kN;
  static constexpr int kBlock = Base::kBlock;
  static constexpr int kGroupRegs = kBlock / kN;
  static_assert(Regs % kGroupRegs == 0, "a pack is a whole number of blocks");
  static constexpr int kPackLanes = Regs * kN;
  // Formulas right for every input have no lane to test.
  static constexpr bool kNoSpecial = std::is_base_of_v<NoSpecialLanes<T>, F>;
  static constexpr bool kDirect = true;
  static constexpr bool kPipelined = true;

  // The first whole block at or after i that is not stored here, as the harness's direct runs ask. A pack
  // is loaded whole before any of it is stored (in place, every lane reads its own input); where a block
  // of it holds a special lane, the blocks before that one are stored and its index returned.
  WYQ_SIMD_INLINE static int64_t pipelinedRun(const T* a, T* d, int64_t i, int64_t len) {
    while (len - i >= kPackLanes) {
      P x;
      simd::loadPack(a + i, x);
      const P y = F::fast(x);
      if constexpr (!kNoSpecial) {
        uint32_t bad = 0;
        for (int r = 0; r < Regs; ++r) bad |= (simd::signBits(F::special(x.v[r], y.v[r])) != 0 ? 1u : 0u) << r;
        if (bad) {
          const int first = __builtin_ctz(bad) / kGroupRegs * kGroupRegs;
          for (int r = 0; r < first; ++r) simd::store(d + i + r * kN, y.v[r]);
          return i + first * kN;
        }
      }
      simd::storePack(d + i, y);
      i += kPackLanes;
    }
    while (len - i >= kBlock && Base::computeDirect(a + i, static_cast<const T*>(nullptr), d + i)) i += kBlock;
    return i;
  }
};

// PackRunKernel whose packs hold Blocks blocks, whatever the build's register width: a block is one register
// of a 32-byte build and two of a 16-byte one, and the narrower registers' chains want as many neighbours.
template <class F, int Blocks>
using BlockPackKernel = PackRunKernel<F, Blocks * (LaneKernel<F>::kBlock / LaneKernel<F>::kN)>;

}  // namespace vm
WYQ_NS_END

#endif
