// FFT specs that the convolution and correlation entries share across calls, instead of building one in
// the caller's buffer on every call.
//
// A shared spec is the one the exported initialisation builds (flag FftScaleInv, no hint), made once per
// kind and order by the first call that asks for it, into a static arena of fixed size, and only read
// after that. The tables the initialisation computes depend on the caller's MXCSR (rounding mode,
// flush-to-zero, denormals-are-zero), so a spec is shared only with callers whose MXCSR control bits are
// the power-up ones, in which it was built; anyone else, a caller that meets the spec while another thread
// builds it, and every spec that no longer fits the arena gets nullptr and builds its own spec as before.
// Nothing waits: the slot's state word is claimed and published with atomic operations.
//
// The exception flags the initialisation raised while building are raised again in the caller's MXCSR
// each time the shared spec is handed out, so a call leaves the flags it left before.
#ifndef WYQ_SIGNAL_TRANSFORM_FFT_SHARED_SPEC_H
#define WYQ_SIGNAL_TRANSFORM_FFT_SHARED_SPEC_H

#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN
namespace fft {

enum class SharedKind { R_32f, R_64f, C_32fc, C_64fc };
constexpr int kSharedKinds = 4, kSharedOrders = 31;

// Slots of one arena: state 0 free, 1 taken (being built, or not available: no room, failed), 2 ready.
struct SpecShare {
  uint32_t state[kSharedKinds][kSharedOrders];
  uint32_t flags[kSharedKinds][kSharedOrders];  // MXCSR exception flags the build raised
  const void* spec[kSharedKinds][kSharedOrders];
  intptr_t used;  // arena bytes claimed
  Wyq8u* arena;   // 64-byte aligned
  intptr_t arenaBytes;
};

// The shared spec of kind and order in share (the library's own when share is null), or nullptr (see
// above; also for an order the kind's size query refuses, whose slot is then never ready). initBuf: the
// initialisation buffer the size query asks for (the caller's, used only while this call builds the spec).
const void* sharedSpec(SpecShare* share, SharedKind kind, int order, Wyq8u* initBuf);

// The initialisation entries' signatures, for the entries that embed a transform: with flag FftScaleInv
// and no hint, *ppSpec = the library's shared spec where there is one (then neither buffer is written),
// and otherwise the exported initialisation on the caller's buffers, as those entries called it before.
StatusCode sharedFFTInit_R_32f(FFTSpec_R_32f** ppSpec, int32_t order, FftFlag flag, AlgHint hint, Wyq8u* specMem,
                               Wyq8u* initBuf);
StatusCode sharedFFTInit_R_64f(FFTSpec_R_64f** ppSpec, int32_t order, FftFlag flag, AlgHint hint, Wyq8u* specMem,
                               Wyq8u* initBuf);
StatusCode sharedFFTInit_C_32fc(FFTSpec_C_32fc** ppSpec, int32_t order, FftFlag flag, AlgHint hint, Wyq8u* specMem,
                                Wyq8u* initBuf);
StatusCode sharedFFTInit_C_64fc(FFTSpec_C_64fc** ppSpec, int32_t order, FftFlag flag, AlgHint hint, Wyq8u* specMem,
                                Wyq8u* initBuf);

}  // namespace fft
WYQ_NS_END

#endif
