// Floating-point environment of the calling thread: the x87 control and status words and MXCSR.
//
// Two layers:
//   - the helper set: plain C functions with the same (unprefixed, hidden) names in every build of the
//     image, vision, signal and colour libraries; each library calls only its own copy. The colour
//     library carries all but wyqFpuSsx4TS and ps_destroy_ssx (frame/fpselect.cpp).
//   - FpEnvGuard: the save/set/restore sequences of domain code, built on the same inline register
//     operations as the helpers, so it is usable in every library (also those without the helper set).
//
// Register fields used here:
//   x87 control word  0x003F exception masks (set = masked), 0x0300 precision (0 24-bit, 0x200 53-bit,
//                     0x300 64-bit, 0x100 reserved), 0x0C00 rounding, 0x1000 infinity control,
//                     0x00C0 and 0xE000 reserved.
//   x87 status word   0x003F raised flags IE DE ZE OE UE PE; stack fault, summary, condition codes, top.
//   MXCSR             0x003F raised flags, 0x0040 DAZ, 0x1F80 masks, 0x6000 rounding, 0x8000 FZ,
//                     bits 16-31 reserved: loading a word with any of them set faults, so every load
//                     here clears them first.
#ifndef WYQ_FRAME_FPENV_H
#define WYQ_FRAME_FPENV_H

#include <stdint.h>
#include <xmmintrin.h>

#include "frame/export.h"

// Kept in the image although no library code calls most of the set (retain: --gc-sections leaves them).
#define WYQ_INTERNAL_FN extern "C" __attribute__((visibility("hidden"), used, retain))

// x87 words travel in the low 16 bits of a 32-bit value; the upper bits of a result are zero.
WYQ_INTERNAL_FN int32_t ps_get_cw_fpu(void);
// Loads (previous & ~mask) | (value & mask), even when nothing changes; returns the previous word.
WYQ_INTERNAL_FN int32_t ps_set_cw_fpu(int32_t value, int32_t mask);
WYQ_INTERNAL_FN int32_t ps_get_sw_fpu(void);
// Clears the x87 exception flags (with them the summary, stack-fault and busy bits); returns the status
// word as it was.
WYQ_INTERNAL_FN int32_t ps_clear_fpu(void);
WYQ_INTERNAL_FN uint32_t ps_get_ssx(void);
// Loads (previous & ~mask) | (value & mask), even when nothing changes; returns the previous word.
WYQ_INTERNAL_FN uint32_t ps_set_ssx(uint32_t value, uint32_t mask);
// Sets every bit of XMM0 to XMM7.
WYQ_INTERNAL_FN void ps_destroy_ssx(void);
// Selector 1..7: ps_set_cw_fpu(a, b), ps_get_cw_fpu, ps_get_sw_fpu, ps_clear_fpu, ps_set_ssx(a, b),
// ps_get_ssx, ps_destroy_ssx (result 0); any other selector returns 0 and touches nothing.
WYQ_INTERNAL_FN int32_t wyqFpuSsx4TS(int32_t selector, int32_t a, int32_t b);
// Loads 0x1F80 (power-up state); returns the previous word.
WYQ_INTERNAL_FN uint32_t wyq_clear_ssx(void);
// rc is not masked: a rounding value, or a whole word returned earlier (its rounding field is restored and
// its other bits OR-ed into the present word). Writes only when (previous & 0x6000) != rc.
WYQ_INTERNAL_FN uint32_t wyq_set_rc_ssx(uint32_t rc);
// Loads the whole word.
WYQ_INTERNAL_FN void wyq_set_cw_ssx(uint32_t word);
// Waiting read; writes (previous & ~mask) | value (value not masked) only when (previous & mask) != value.
WYQ_INTERNAL_FN int32_t wyq_set_rcpc_fpu(int32_t value, int32_t mask);
WYQ_INTERNAL_FN void wyq_set_cw_fpu(int32_t word);
// The abstract control word (fpenv::x87ToAbstract): returns (newWord & mask) | (old & ~mask) and loads its
// translation.
WYQ_INTERNAL_FN uint32_t wyq_control87(uint32_t newWord, uint32_t mask);
WYQ_INTERNAL_FN uint32_t wyq_status87(void);
WYQ_INTERNAL_FN uint32_t wyq_clear87(void);
// Integer tests on the bits of x: raise nothing, depend on no control setting.
WYQ_INTERNAL_FN int32_t wyq_isnan(double x);
WYQ_INTERNAL_FN int32_t wyq_finite(double x);
// 1 when the processor's MXCSR_MASK (FXSAVE image) allows DAZ.
WYQ_INTERNAL_FN int32_t wyq_tst_daz_ssx(void);

WYQ_NS_BEGIN
namespace fpenv {

constexpr uint32_t kMxcsrLoadable = 0xFFFF;
constexpr uint32_t kMxcsrPowerUp = 0x1F80;
constexpr uint32_t kMxcsrRounding = 0x6000;
constexpr uint32_t kMxcsrUnderflowMask = 0x0800;
constexpr uint32_t kMxcsrUnderflowFlag = 0x0010;
constexpr uint32_t kMxcsrDaz = 0x0040;
constexpr uint16_t kX87PrecisionExtended = 0x0300;
constexpr uint16_t kX87MasksPrecisionRounding = 0x0F3F;
constexpr uint16_t kX87ZeroDivideMask = 0x0004;

// --- registers ---------------------------------------------------------------------------------------

inline uint32_t readMxcsr() { return _mm_getcsr(); }
inline void loadMxcsr(uint32_t word) { _mm_setcsr(word & kMxcsrLoadable); }

inline uint16_t readX87Control() {
  uint16_t cw;
  __asm__ volatile("fnstcw %0" : "=m"(cw));
  return cw;
}
// Waits for pending unmasked x87 exceptions first.
inline uint16_t readX87ControlWaiting() {
  uint16_t cw;
  __asm__ volatile("fstcw %0" : "=m"(cw));
  return cw;
}
inline void loadX87Control(uint16_t cw) { __asm__ volatile("fldcw %0" : : "m"(cw) : "memory"); }
inline uint16_t readX87Status() {
  uint16_t sw;
  __asm__ volatile("fnstsw %0" : "=m"(sw));
  return sw;
}
inline uint16_t readX87StatusWaiting() {
  uint16_t sw;
  __asm__ volatile("fstsw %0" : "=m"(sw));
  return sw;
}
inline void clearX87Exceptions() { __asm__ volatile("fnclex" : : : "memory"); }

// --- merge rules shared by the helpers and the guard ---------------------------------------------------

inline uint32_t setMxcsr(uint32_t value, uint32_t mask) {
  const uint32_t prev = readMxcsr();
  loadMxcsr((prev & ~mask) | (value & mask));
  return prev;
}
inline uint32_t setMxcsrRounding(uint32_t rc) {
  const uint32_t prev = readMxcsr();
  if ((prev & kMxcsrRounding) != rc) loadMxcsr((prev & ~kMxcsrRounding) | rc);
  return prev;
}
inline uint16_t setX87Control(uint32_t value, uint32_t mask) {
  const uint16_t prev = readX87Control();
  loadX87Control(static_cast<uint16_t>((prev & ~mask) | (value & mask)));
  return prev;
}

// --- abstract x87 words --------------------------------------------------------------------------------
// Exception bits are shared by the control word (set = masked) and the status word (set = raised).

struct AbstractBit {
  uint32_t abstract;
  uint16_t hardware;
};
constexpr AbstractBit kAbstractExceptions[6] = {
    {0x10, 0x0001}, {0x80000, 0x0002}, {0x8, 0x0004}, {0x4, 0x0008}, {0x2, 0x0010}, {0x1, 0x0020}};

inline uint32_t x87ExceptionsToAbstract(uint16_t word) {
  uint32_t a = 0;
  for (const AbstractBit& b : kAbstractExceptions)
    if (word & b.hardware) a |= b.abstract;
  return a;
}

// Hardware control word to abstract: rounding 0x0C00 -> field 0x300 (same order), precision 0x300 -> 0,
// 0x200 -> 0x10000, 0x000 -> 0x20000, the reserved 0x100 -> 0 (reads as 64-bit), IC -> 0x40000.
inline uint32_t x87ToAbstract(uint16_t cw) {
  uint32_t a = x87ExceptionsToAbstract(cw);
  a |= static_cast<uint32_t>(cw & 0x0C00) >> 2;
  switch (cw & 0x0300) {
    case 0x0200: a |= 0x10000; break;
    case 0x0000: a |= 0x20000; break;
    default: break;
  }
  if (cw & 0x1000) a |= 0x40000;
  return a;
}

// Abstract to hardware, from 0: reserved bits come out clear, abstract precision 0x30000 (listed nowhere)
// gives 24-bit like 0x20000, and abstract bits outside the table are dropped.
inline uint16_t abstractToX87(uint32_t a) {
  uint16_t cw = 0;
  for (const AbstractBit& b : kAbstractExceptions)
    if (a & b.abstract) cw |= b.hardware;
  cw |= static_cast<uint16_t>((a & 0x300) << 2);
  switch (a & 0x30000) {
    case 0x00000: cw |= 0x0300; break;
    case 0x10000: cw |= 0x0200; break;
    default: break;
  }
  if (a & 0x40000) cw |= 0x1000;
  return cw;
}

// The MXCSR_MASK field of an FXSAVE image: 0 means the processor reports none and the default mask, which
// lacks DAZ, applies.
inline int32_t dazAllowed(uint32_t mxcsrMask) { return mxcsrMask != 0 && (mxcsrMask & kMxcsrDaz) ? 1 : 0; }

inline uint64_t doubleBits(double x) {
  uint64_t u;
  __builtin_memcpy(&u, &x, sizeof u);
  return u;
}

}  // namespace fpenv

// Save, set and restore around work that needs a particular environment. The constructor sets, the
// destructor restores; each kind skips its restore where its definition says nothing was changed.
//   rounding(rc)          MXCSR rounding rc (0 or 0x6000); the whole saved word comes back when the field
//                         was changed, so flags raised meanwhile are dropped.
//   roundingMerged(rc)    rounding rc; only the rounding field comes back (saved word OR-ed in), flags
//                         raised meanwhile stay.
//   roundingFlushOff(rc)  rounding rc with FZ off; whole restore when FZ or rounding changed.
//   flushToZero()         FZ and UM on; FZ, UM and the underflow flag return to their entry values.
//   underflowMasked()     UM on; UM and the underflow flag return to their entry values.
//   x87Extended()         x87 64-bit precision; masks, precision and rounding return.
//   x87ZeroDivide()       changes nothing; the x87 zero-divide mask returns to its entry value.
//   untouched()           no register is read or written (a rounding mode that needs no override).
class FpEnvGuard {
 public:
  static FpEnvGuard rounding(uint32_t rc) { return FpEnvGuard(kRounding, fpenv::setMxcsrRounding(rc), rc); }
  static FpEnvGuard roundingMerged(uint32_t rc) {
    return FpEnvGuard(kRoundingMerged, fpenv::setMxcsrRounding(rc), rc);
  }
  static FpEnvGuard roundingFlushOff(uint32_t rc) {
    return FpEnvGuard(kRoundingFlushOff, fpenv::setMxcsr(rc, 0xE000), rc);
  }
  static FpEnvGuard flushToZero() {
    const uint32_t saved = fpenv::readMxcsr();
    fpenv::setMxcsr(0x8800, 0x8800);
    return FpEnvGuard(kFlushToZero, saved, 0);
  }
  static FpEnvGuard underflowMasked() {
    const uint32_t saved = fpenv::readMxcsr();
    const bool set = (saved & fpenv::kMxcsrUnderflowMask) == 0;
    if (set) fpenv::setMxcsr(saved | fpenv::kMxcsrUnderflowMask, 0x1F80);
    return FpEnvGuard(kUnderflowMasked, saved, set ? 1u : 0u);
  }
  static FpEnvGuard x87Extended() {
    const uint32_t saved = fpenv::readX87Control();
    fpenv::setX87Control(fpenv::kX87PrecisionExtended, fpenv::kX87PrecisionExtended);
    return FpEnvGuard(kX87Extended, saved, 0);
  }
  static FpEnvGuard x87ZeroDivide() { return FpEnvGuard(kX87ZeroDivide, fpenv::readX87Control(), 0); }
  static FpEnvGuard untouched() { return FpEnvGuard(kUntouched, 0, 0); }

  FpEnvGuard(const FpEnvGuard&) = delete;
  FpEnvGuard& operator=(const FpEnvGuard&) = delete;

  // The word read on entry (MXCSR, or the x87 control word for the x87 kinds).
  uint32_t saved() const { return saved_; }

  ~FpEnvGuard() {
    switch (kind_) {
      case kRounding:
        if ((saved_ & fpenv::kMxcsrRounding) != arg_) fpenv::loadMxcsr(saved_);
        break;
      case kRoundingMerged:
        if ((saved_ & fpenv::kMxcsrRounding) != arg_) fpenv::setMxcsrRounding(saved_);
        break;
      case kRoundingFlushOff:
        if ((saved_ & 0xE000) != arg_) fpenv::loadMxcsr(saved_);
        break;
      case kFlushToZero:
        fpenv::setMxcsr(saved_ & 0x8810, 0x8810);
        break;
      case kUnderflowMasked: {
        const uint32_t now = fpenv::readMxcsr();
        if (arg_) fpenv::setMxcsr(now & ~fpenv::kMxcsrUnderflowMask, 0x1F80);
        if ((now & fpenv::kMxcsrUnderflowFlag) != (saved_ & fpenv::kMxcsrUnderflowFlag))
          fpenv::setMxcsr(now & ((saved_ & fpenv::kMxcsrUnderflowFlag) | ~fpenv::kMxcsrUnderflowFlag), 0x3F);
        break;
      }
      case kX87Extended:
        fpenv::setX87Control(saved_, fpenv::kX87MasksPrecisionRounding);
        break;
      case kX87ZeroDivide:
        if ((fpenv::readX87Control() ^ saved_) & fpenv::kX87ZeroDivideMask)
          fpenv::setX87Control(saved_, fpenv::kX87ZeroDivideMask);
        break;
      case kUntouched:
        break;
    }
  }

 private:
  enum Kind {
    kRounding,
    kRoundingMerged,
    kRoundingFlushOff,
    kFlushToZero,
    kUnderflowMasked,
    kX87Extended,
    kX87ZeroDivide,
    kUntouched
  };
  FpEnvGuard(Kind kind, uint32_t saved, uint32_t arg) : kind_(kind), saved_(saved), arg_(arg) {}

  Kind kind_;
  uint32_t saved_;
  uint32_t arg_;  // the requested field value, or (underflowMasked) whether UM was set
};

WYQ_NS_END

#endif
