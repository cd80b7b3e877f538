// Shared FFT specs of the convolution and correlation entries (shared_spec.h).
#include "signal/transform/fft/shared_spec.h"

#include "frame/fpenv.h"
#include "wyq/wyqsignal.h"

WYQ_DECLARE_ENTRY(wyqsFFTGetSize_R_32f)
WYQ_DECLARE_ENTRY(wyqsFFTGetSize_R_64f)
WYQ_DECLARE_ENTRY(wyqsFFTGetSize_C_32fc)
WYQ_DECLARE_ENTRY(wyqsFFTGetSize_C_64fc)
WYQ_DECLARE_ENTRY(wyqsFFTInit_R_32f)
WYQ_DECLARE_ENTRY(wyqsFFTInit_R_64f)
WYQ_DECLARE_ENTRY(wyqsFFTInit_C_32fc)
WYQ_DECLARE_ENTRY(wyqsFFTInit_C_64fc)

WYQ_NS_BEGIN
namespace fft {

namespace {

// Room for the specs of all four kinds at every order up to 17 (about 12 MiB; each kind's orders together
// take about twice its largest); specs are placed first come, first served, and one that no longer fits is
// built per call. Pages of the arena that no spec uses are never touched.
constexpr intptr_t kArenaBytes = intptr_t{16} << 20;
alignas(64) Wyq8u gArena[kArenaBytes];
SpecShare gShare = {{}, {}, {}, 0, gArena, kArenaBytes};

constexpr uint32_t kFree = 0, kTaken = 1, kReady = 2;
// MXCSR control bits (masks, rounding, flush-to-zero, denormals-are-zero) and the exception flags.
constexpr uint32_t kControl = 0xFFC0, kFlags = 0x003F;

StatusCode sizeOf(SharedKind k, int order, int32_t* spec, int32_t* init) {
  int32_t work = 0;
  switch (k) {
    case SharedKind::R_32f: return WYQ_FN(wyqsFFTGetSize_R_32f)(order, FftScaleInv, HintNone, spec, init, &work);
    case SharedKind::R_64f: return WYQ_FN(wyqsFFTGetSize_R_64f)(order, FftScaleInv, HintNone, spec, init, &work);
    case SharedKind::C_32fc: return WYQ_FN(wyqsFFTGetSize_C_32fc)(order, FftScaleInv, HintNone, spec, init, &work);
    case SharedKind::C_64fc: return WYQ_FN(wyqsFFTGetSize_C_64fc)(order, FftScaleInv, HintNone, spec, init, &work);
  }
  return ErrDataType;
}

StatusCode build(SharedKind k, int order, Wyq8u* mem, Wyq8u* initBuf, void** spec) {
  switch (k) {
    case SharedKind::R_32f:
      return WYQ_FN(wyqsFFTInit_R_32f)(reinterpret_cast<FFTSpec_R_32f**>(spec), order, FftScaleInv, HintNone, mem,
                                       initBuf);
    case SharedKind::R_64f:
      return WYQ_FN(wyqsFFTInit_R_64f)(reinterpret_cast<FFTSpec_R_64f**>(spec), order, FftScaleInv, HintNone, mem,
                                       initBuf);
    case SharedKind::C_32fc:
      return WYQ_FN(wyqsFFTInit_C_32fc)(reinterpret_cast<FFTSpec_C_32fc**>(spec), order, FftScaleInv, HintNone,
                                        mem, initBuf);
    case SharedKind::C_64fc:
      return WYQ_FN(wyqsFFTInit_C_64fc)(reinterpret_cast<FFTSpec_C_64fc**>(spec), order, FftScaleInv, HintNone,
                                        mem, initBuf);
  }
  return ErrDataType;
}

// Claims bytes (a multiple of 64) of the arena; nullptr when they do not fit.
Wyq8u* claim(SpecShare* s, intptr_t bytes) {
  intptr_t used = __atomic_load_n(&s->used, __ATOMIC_RELAXED);
  do {
    if (bytes > s->arenaBytes - used) return nullptr;
  } while (!__atomic_compare_exchange_n(&s->used, &used, used + bytes, true, __ATOMIC_RELAXED, __ATOMIC_RELAXED));
  return s->arena + used;
}

}  // namespace

const void* sharedSpec(SpecShare* s, SharedKind kind, int order, Wyq8u* initBuf) {
  if (!s) s = &gShare;
  const uint32_t csr = fpenv::readMxcsr();
  if ((csr & kControl) != fpenv::kMxcsrPowerUp || order < 0 || order >= kSharedOrders) return nullptr;
  const int ki = static_cast<int>(kind);
  uint32_t* state = &s->state[ki][order];
  if (__atomic_load_n(state, __ATOMIC_ACQUIRE) == kReady) {
    const uint32_t raised = s->flags[ki][order];
    if (raised & ~csr) fpenv::loadMxcsr(csr | raised);
    return s->spec[ki][order];
  }
  int32_t specBytes = 0, initBytes = 0;
  if (sizeOf(kind, order, &specBytes, &initBytes) != StatusOk || (initBytes > 0 && !initBuf)) return nullptr;
  uint32_t expected = kFree;
  if (!__atomic_compare_exchange_n(state, &expected, kTaken, false, __ATOMIC_ACQUIRE, __ATOMIC_RELAXED))
    return nullptr;  // taken by another call: ready by now or not, this one builds its own
  // From here this call alone writes the slot; a failure leaves it taken for good.
  Wyq8u* mem = claim(s, (intptr_t{specBytes} + 63) & ~intptr_t{63});
  if (!mem) return nullptr;
  // Built with the flags cleared, to learn which the build raises; the caller's flags are kept.
  fpenv::loadMxcsr(csr & ~kFlags);
  void* spec = nullptr;
  const StatusCode st = build(kind, order, mem, initBuf, &spec);
  const uint32_t raised = fpenv::readMxcsr() & kFlags;
  fpenv::loadMxcsr(csr | raised);
  if (st != StatusOk) return nullptr;
  s->spec[ki][order] = spec;
  s->flags[ki][order] = raised;
  __atomic_store_n(state, kReady, __ATOMIC_RELEASE);
  return spec;
}

#define WYQ_SHARED_INIT(K)                                                                                     \
  StatusCode sharedFFTInit_##K(FFTSpec_##K** ppSpec, int32_t order, FftFlag flag, AlgHint hint, Wyq8u* specMem,   \
                               Wyq8u* initBuf) {                                                                 \
    if (ppSpec && flag == FftScaleInv && hint == HintNone) {                                                     \
      if (const void* p = sharedSpec(nullptr, SharedKind::K, order, initBuf)) {                                  \
        *ppSpec = static_cast<FFTSpec_##K*>(const_cast<void*>(p));                                               \
        return StatusOk;                                                                                         \
      }                                                                                                          \
    }                                                                                                            \
    return WYQ_FN(wyqsFFTInit_##K)(ppSpec, order, flag, hint, specMem, initBuf);                                 \
  }
WYQ_SHARED_INIT(R_32f)
WYQ_SHARED_INIT(R_64f)
WYQ_SHARED_INIT(C_32fc)
WYQ_SHARED_INIT(C_64fc)
#undef WYQ_SHARED_INIT

}  // namespace fft
WYQ_NS_END
