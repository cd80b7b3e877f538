// The frame every vector-math kernel runs in.
//
//   1. Argument tests (checkArgs): len below 1 is ErrSize, before any pointer is looked at; then the
//      first null pointer in argument order is ErrNullPointer. Nothing is written and the floating-point
//      environment is not touched on these returns.
//   2. VmFrame<Env>: sets the kernel's floating-point environment on construction and restores it on
//      destruction, writing a control word only where it differs from what the variant needs.
//   3. Special elements: a kernel computes a block, then hands its special lanes in ascending order to
//      frame.special(code, index, lane, dst): a non-zero code stores the lane into dst[index], sends one
//      report to the type's error sink, takes dst[index] back as the lane's result (whatever the sink left
//      there stands) and becomes the status. So the status is the code of the last reporting element in
//      index order; kernels whose elements raise one code only may merge it with a bitwise or.
//   4. The loop shapes shared by the kernel families (runMasked, runScreened) sit on top of 1 to 3, and
//      the adaptors LaneKernel and BlockKernel make their kernels from one vector formula.
//
// The error sinks own_wyqs_sError, _dError, _cError and _zError do nothing: the reports exist as a hook.
// A kernel is written as a function taking the sink as its first argument; the kernel the tables hold
// passes its type's no-op sink (vecmath/dispatch.h generates that form), while tests call the first form
// with a sink that records. The library keeps no state: the sink is an argument of the call.
#ifndef WYQ_VECMATH_HARNESS_H
#define WYQ_VECMATH_HARNESS_H

#include <stddef.h>
#include <stdint.h>

#include <type_traits>

#include "frame/export.h"
#include "frame/fpenv.h"
#include "simd/simd.h"
#include "wyq/wyqtypes.h"

WYQ_NS_BEGIN
namespace vm {

// ---- error reports and sinks -------------------------------------------------------------------------

// The seven fields of a report, in their order. index counts elements from the start of the caller's
// arrays; src2 repeats src1 for kernels with one source, dst2 repeats dst1 for kernels with one result.
struct ErrorReport {
  int32_t code;
  int32_t index;
  const void* src1;
  const void* src2;
  const void* dst1;
  const void* dst2;
  const char* name;
  const void* extra;  // the element's result where a kernel passes it (the generic complex kernels), else null
};

// Where a kernel sends its reports. context belongs to the sink (null for the library's own sinks).
struct ErrorSink {
  void (*report)(void* context, const ErrorReport& r);
  void* context;
};

}  // namespace vm

// The per-type sinks: 32f, 64f, 32fc and 64fc kernels. They return at once; every result of the library
// is defined with them doing nothing.
inline void own_wyqs_sError(void*, const vm::ErrorReport&) {}
inline void own_wyqs_dError(void*, const vm::ErrorReport&) {}
inline void own_wyqs_cError(void*, const vm::ErrorReport&) {}
inline void own_wyqs_zError(void*, const vm::ErrorReport&) {}

namespace vm {

// The no-op sink of a type letter, for the table-held form of each kernel.
template <char Letter>
inline const ErrorSink& sinkOf() {
  static_assert(Letter == 's' || Letter == 'd' || Letter == 'c' || Letter == 'z', "type letter");
  static constexpr ErrorSink s{Letter == 's'   ? &own_wyqs_sError
                               : Letter == 'd' ? &own_wyqs_dError
                               : Letter == 'c' ? &own_wyqs_cError
                                               : &own_wyqs_zError,
                               nullptr};
  return s;
}

// ---- argument tests ------------------------------------------------------------------------------------

inline StatusCode checkPointers() { return StatusOk; }
template <class P, class... Rest>
inline StatusCode checkPointers(P p, Rest... rest) {
  return p == nullptr ? static_cast<StatusCode>(ErrNullPointer) : checkPointers(rest...);
}

// len first, then each pointer in argument order.
template <class... P>
inline StatusCode checkArgs(int32_t len, P... ptrs) {
  return len < 1 ? static_cast<StatusCode>(ErrSize) : checkPointers(ptrs...);
}

// ---- floating-point environment ----------------------------------------------------------------------

// A variant of the environment: the x87 control word must hold X87Want in the bits X87Test, else
// (word AND X87Keep) OR X87Want is loaded; MXCSR the same with its three values. MxTest 0 means the
// variant leaves MXCSR alone (neither set nor restored nor its flags cleared).
template <uint16_t X87Test, uint16_t X87Want, uint16_t X87Keep, uint32_t MxTest, uint32_t MxWant, uint32_t MxKeep>
struct FpVariant {
  static constexpr uint16_t kX87Test = X87Test, kX87Want = X87Want, kX87Keep = X87Keep;
  static constexpr uint32_t kMxTest = MxTest, kMxWant = MxWant, kMxKeep = MxKeep;
};

// MXCSR bits 6-15: DAZ, the six masks, rounding, FZ. 0x1F80: every exception masked, rounding to nearest,
// FZ and DAZ off. The directed variants differ in the rounding field only.
constexpr uint32_t kMxControl = 0xFFC0;
constexpr uint32_t kMxMasks = 0x1F80;
// The flags cleared on exit when MXCSR was not changed: invalid, denormal, divide by zero, overflow,
// underflow. The precision flag (0x20) is left as the kernel left it.
constexpr uint32_t kMxFlagsCleared = 0x001F;

// x87: masks only (0x3F set, the rest kept), or masks, precision and rounding (0x0F3F) fixed to 53-bit
// (0x023F) or 64-bit (0x033F) mantissa with rounding to nearest; bits 6, 7 and 12-15 kept.
#define WYQ_VM_X87_MASKS 0x003F, 0x003F, 0xFFFF
#define WYQ_VM_X87_DOUBLE 0x0F3F, 0x023F, 0xF0C0
#define WYQ_VM_X87_EXTENDED 0x0F3F, 0x033F, 0xF0C0
#define WYQ_VM_MX_FIXED(word) kMxControl, word, static_cast<uint32_t>(~kMxControl)
#define WYQ_VM_MX_MASKS kMxMasks, kMxMasks, 0xFFFFFFFFu

using EnvStandard = FpVariant<WYQ_VM_X87_MASKS, WYQ_VM_MX_FIXED(0x1F80)>;
using EnvTowardZero = FpVariant<WYQ_VM_X87_MASKS, WYQ_VM_MX_FIXED(0x7F80)>;
using EnvUpward = FpVariant<WYQ_VM_X87_MASKS, WYQ_VM_MX_FIXED(0x5F80)>;
using EnvDownward = FpVariant<WYQ_VM_X87_MASKS, WYQ_VM_MX_FIXED(0x3F80)>;
using EnvMasksOnly = FpVariant<WYQ_VM_X87_MASKS, WYQ_VM_MX_MASKS>;
using EnvX87Double = FpVariant<WYQ_VM_X87_DOUBLE, WYQ_VM_MX_FIXED(0x1F80)>;
using EnvX87DoubleMasksOnly = FpVariant<WYQ_VM_X87_DOUBLE, WYQ_VM_MX_MASKS>;
using EnvX87Extended = FpVariant<WYQ_VM_X87_EXTENDED, WYQ_VM_MX_FIXED(0x1F80)>;
using EnvX87ExtendedMasksOnly = FpVariant<WYQ_VM_X87_EXTENDED, WYQ_VM_MX_MASKS>;
using EnvX87Only = FpVariant<WYQ_VM_X87_EXTENDED, 0, 0, 0>;

#undef WYQ_VM_X87_MASKS
#undef WYQ_VM_X87_DOUBLE
#undef WYQ_VM_X87_EXTENDED
#undef WYQ_VM_MX_FIXED
#undef WYQ_VM_MX_MASKS

// One kernel call: its environment (set here, restored by the destructor) and its report plumbing.
template <class Env>
class VmFrame {
 public:
  VmFrame(const ErrorSink& sink, const char* name, const void* src1, const void* src2, const void* dst1,
          const void* dst2)
      : sink_(sink), name_(name), src1_(src1), src2_(src2), dst1_(dst1), dst2_(dst2) {
    cw_ = fpenv::readX87Control();
    if ((cw_ & Env::kX87Test) != Env::kX87Want) {
      fpenv::clearX87Exceptions();
      fpenv::loadX87Control(static_cast<uint16_t>((cw_ & Env::kX87Keep) | Env::kX87Want));
      changed_ |= kX87Changed;
    }
    if (Env::kMxTest != 0) {
      mx_ = fpenv::readMxcsr();
      if ((mx_ & Env::kMxTest) != Env::kMxWant) {
        fpenv::loadMxcsr((mx_ & Env::kMxKeep) | Env::kMxWant);
        changed_ |= kMxChanged;
      }
    }
    simd::memoryBarrier();
  }

  ~VmFrame() {
    simd::memoryBarrier();
    // The x87 flags are clear on every exit. FNCLEX costs several status reads, so it runs only when a
    // flag, or the summary and busy bits that only a flag can set, is up.
    if (fpenv::readX87Status() & kX87FlagsAndSummary) fpenv::clearX87Exceptions();
    if (changed_ & kX87Changed) fpenv::loadX87Control(cw_);
    if (Env::kMxTest != 0) {
      if (changed_ & kMxChanged) {
        fpenv::loadMxcsr(mx_);  // the caller's flags exactly as at entry; the kernel's are dropped
      } else {
        const uint32_t now = fpenv::readMxcsr();
        if (now & kMxFlagsCleared) fpenv::loadMxcsr(now & ~kMxFlagsCleared);
      }
    }
  }

  VmFrame(const VmFrame&) = delete;
  VmFrame& operator=(const VmFrame&) = delete;

  // One report for element `index`, whose result already stands in the destination; the code becomes
  // the status.
  void report(int32_t code, int64_t index, const void* extra = nullptr) {
    const ErrorReport r{code, static_cast<int32_t>(index), src1_, src2_, dst1_, dst2_, name_, extra};
    sink_.report(sink_.context, r);
    status_ = code;
  }

  // A special lane's outcome: with a non-zero code the lane is stored to dst[index], reported, and read
  // back. A zero code changes nothing.
  template <class T>
  void special(int32_t code, int64_t index, T& lane, T* dst) {
    if (code == 0) return;
    __builtin_memcpy(dst + index, &lane, sizeof lane);  // arrays need no alignment
    simd::memoryBarrier();
    report(code, index);
    simd::memoryBarrier();
    __builtin_memcpy(&lane, dst + index, sizeof lane);
  }

  // The same for an element with two results (src, dst1, dst2 kernels): both are stored before the
  // report and read back after it.
  template <class T>
  void special(int32_t code, int64_t index, T& lane1, T& lane2, T* dst1, T* dst2) {
    if (code == 0) return;
    __builtin_memcpy(dst1 + index, &lane1, sizeof lane1);
    __builtin_memcpy(dst2 + index, &lane2, sizeof lane2);
    simd::memoryBarrier();
    report(code, index);
    simd::memoryBarrier();
    __builtin_memcpy(&lane1, dst1 + index, sizeof lane1);
    __builtin_memcpy(&lane2, dst2 + index, sizeof lane2);
  }

  // For kernels whose only code is merged by a bitwise or.
  void merge(int32_t code) { status_ |= code; }

  StatusCode status() const { return status_; }

 private:
  static constexpr unsigned kX87Changed = 1, kMxChanged = 2;
  static constexpr uint16_t kX87FlagsAndSummary = 0x80FF;  // six flags, stack fault, summary, busy
  const ErrorSink& sink_;
  const char* name_;
  const void *src1_, *src2_, *dst1_, *dst2_;
  StatusCode status_ = StatusOk;
  uint32_t mx_ = 0;
  uint16_t cw_ = 0;
  unsigned changed_ = 0;
};

// ---- loop shapes -----------------------------------------------------------------------------------------

// K::kRegisterCopy (optional, default false): in builds with 32-byte registers a whole block goes from the
// loop's local buffer to the caller's array in register-width copies instead of a memcpy. GCC expands the
// memcpy in 16-byte pieces, and a 16-byte load of half of a 32-byte store just made waits for the store to
// retire instead of taking its data forwarded, a stall of tens of cycles per block (16-byte builds store
// and copy in the same pieces). Opt-in: a different expansion of the loop may let GCC reorder a kernel's
// commutative operands, and with them which NaN payload a lane returns.
template <class K, class = void>
struct RegisterCopyOf {
  static constexpr bool kOn = false;
};
template <class K>
struct RegisterCopyOf<K, std::void_t<decltype(K::kRegisterCopy)>> {
  static constexpr bool kOn = K::kRegisterCopy;
};
template <class K>
constexpr bool kWideCopy = RegisterCopyOf<K>::kOn && simd::kFloatBytes == 32;

// The Bytes of `out` written in full (the empty asm reads them) before they are copied or dropped: a block
// that fails is still computed, as its arithmetic raises the precision flag the caller sees.
template <size_t Bytes>
WYQ_SIMD_INLINE void keepWritten(const void* out) {
  __asm__ volatile("" : : "m"(*static_cast<const char(*)[Bytes]>(out)));
}

// A whole block of Bytes from the local buffer src to dst, by K's rule.
template <class K, size_t Bytes>
WYQ_SIMD_INLINE void copyWhole(void* dst, const void* src) {
  using C = simd::Vec<uint8_t, simd::kFloatBytes>;
  if constexpr (kWideCopy<K> && Bytes % sizeof(C) == 0) {
    for (size_t k = 0; k < Bytes; k += sizeof(C))
      simd::store(static_cast<char*>(dst) + k, simd::load<C>(static_cast<const char*>(src) + k));
  } else {
    __builtin_memcpy(dst, src, Bytes);
  }
}

// Elements before `p` reaches the next 16-byte boundary (0 when aligned), at most len.
template <class T>
inline int64_t headToAlign16(const T* p, int64_t len) {
  const int64_t h = static_cast<int64_t>(((16 - (reinterpret_cast<uintptr_t>(p) & 15)) & 15) / sizeof(T));
  return h < len ? h : len;
}

// The masked loop (buffered frame). K describes one family member:
//   using T;                         element type of sources and destination, or instead
//   using In; using Out;             the source and the destination element types (complex to real)
//   static constexpr int kBlock;     lanes of a block (at most 32)
//   static constexpr int kInputs;    1 or 2 (with 1, b is handed unchanged to compute and rare: null, or
//                                    one value every lane shares, such as a scalar exponent)
//   static constexpr bool kAlignedHead;  whether the elements before the first 16-byte boundary of the
//                                        first source run first as a partial block
//   static constexpr T kFiller;      input of inactive lanes; must stay on the fast path
//   static void compute(const In* a, const In* b, Out* out);   kBlock lanes; b is null for one input
//   static uint32_t specialMask(const In* a, const In* b);   bit j: lane j needs the rare-lane routine
//   static int32_t rare(const In* a, const In* b, Out* slot);  one lane: writes *slot, returns its code
// (specialMask may instead take (a, b, out) to test the block's computed results.)
// Each group (head, whole blocks, tail) is read whole before any of it is written, so dst may be a source.
// Only active lanes are stored, reported or passed to rare().
template <class K, class = void>
struct LaneTypes {
  using In = typename K::T;
  using Out = typename K::T;
};
template <class K>
struct LaneTypes<K, std::void_t<typename K::Out>> {
  using In = typename K::In;
  using Out = typename K::Out;
};

template <class K, class In, class Out>
inline auto specialMaskOf(const In* a, const In* b, const Out* out, int) -> decltype(K::specialMask(a, b, out)) {
  return K::specialMask(a, b, out);
}
template <class K, class In, class Out>
inline uint32_t specialMaskOf(const In* a, const In* b, const Out*, long) {
  return K::specialMask(a, b);
}

// K may instead compute a block and return its mask in one pass: static uint32_t computeMasked(a, b, out).
template <class K, class In, class Out>
inline auto computeAndMask(const In* a, const In* b, Out* out, int) -> decltype(K::computeMasked(a, b, out)) {
  return K::computeMasked(a, b, out);
}
template <class K, class In, class Out>
inline uint32_t computeAndMask(const In* a, const In* b, Out* out, long) {
  K::compute(a, b, out);
  return specialMaskOf<K>(a, b, out, 0);
}

// K::kWide (optional): whole runs of kWide lanes (a multiple of kBlock, at most 32) go through
// K::computeMaskedWide(a, b, out) instead of kWide / kBlock calls of the block form. The head and the tail
// keep the block form, so the same lanes are computed (filler lanes included) as without it.
template <class K, class = void>
struct WideOf {
  static constexpr int kLanes = 0;
};
template <class K>
struct WideOf<K, std::void_t<decltype(K::kWide)>> {
  static constexpr int kLanes = K::kWide;
};

// K::kDirect (optional, default false): whole groups run first through K::computeDirect(a, b, dst), which
// computes a group in registers and, when no lane is special, stores it straight to dst and returns true
// (storing nothing otherwise; a kernel may test its inputs for special lanes before computing). These runs
// go through a function of their own, so the loop keeps its pointers and counter in registers (in the
// frame's loop the memory barriers of a report pin everything a lambda captures to the stack); a group
// that fails goes through the buffered path from its first lane, which computes it with the same
// operations, so results, reports and flags are those without it.
template <class K, class = void>
struct DirectOf {
  static constexpr bool kOn = false;
};
template <class K>
struct DirectOf<K, std::void_t<decltype(K::kDirect)>> {
  static constexpr bool kOn = K::kDirect;
};

// K::kPipelined (optional, default false; one input): the direct runs go through
// K::pipelinedRun(a, dst, i, len), which returns what directRun does but tests each group's inputs before
// computing it and overlaps consecutive registers, the first half of the next register's formula going
// before the second half of this one's. A long chain of dependent operations per register keeps the
// processor's scheduler full of operations waiting on their inputs; in this order those of the second
// half find their inputs ready.
template <class K, class = void>
struct PipelinedOf {
  static constexpr bool kOn = false;
};
template <class K>
struct PipelinedOf<K, std::void_t<decltype(K::kPipelined)>> {
  static constexpr bool kOn = K::kPipelined;
};

// The register type of V, a register or a pack of registers, for formulas written once for both (a pack
// runs each step on all of its registers side by side).
template <class V>
struct RegOf {
  using type = V;
};
template <class V, int K>
struct RegOf<simd::Pack<V, K>> {
  using type = V;
};
template <class V>
using Reg = typename RegOf<V>::type;

// The loop of a pipelined direct run: whole groups of W elements from i while passes(at) holds for the
// group at element at (tested from its inputs before it is computed); start(at) computes a group's first
// half (its loads included), finish(state, at) its second half and its stores, and each group's start goes
// before the finish of the group before it, so that the second half's operations, whose inputs are ready,
// run beside the next group's first half instead of waiting behind it. Every group is read before anything
// after it is stored. Returns the first group not stored (or the first start with fewer than W left).
template <int W, class Passes, class Start, class Finish>
WYQ_SIMD_INLINE int64_t pipelineGroups(int64_t i, int64_t len, Passes passes, Start start, Finish finish) {
  if (len - i < W || !passes(i)) return i;
  auto s = start(i);
  for (;;) {
    const int64_t next = i + W;
    if (len - next < W || !passes(next)) {
      finish(s, i);
      return next;
    }
    const auto n = start(next);
    finish(s, i);
    s = n;
    i = next;
  }
}

// pipelineGroups for a kernel K whose halves take the group's arrays: K::passes(a + at), K::start(a + at)
// and K::finish(state, d + at).
template <class K, int W, class T, class U>
WYQ_SIMD_INLINE int64_t pipelineHalves(const T* a, U* d, int64_t i, int64_t len) {
  return pipelineGroups<W>(
      i, len, [a](int64_t at) __attribute__((always_inline)) { return K::passes(a + at); },
      [a](int64_t at) __attribute__((always_inline)) { return K::start(a + at); },
      [d](const auto& s, int64_t at) __attribute__((always_inline)) { K::finish(s, d + at); });
}

// Pipelined runs with a slow form between them: runs of groups that pass pipelined (pipelineGroups), each
// group that stops a run computed alone by direct(at), until direct refuses one (false) or fewer than W
// elements are left. Returns the first group not stored.
template <int W, class Passes, class Start, class Finish, class Direct>
WYQ_SIMD_INLINE int64_t pipelineRunsBetween(int64_t i, int64_t len, Passes passes, Start start, Finish finish,
                                            Direct direct) {
  for (;;) {
    i = pipelineGroups<W>(i, len, passes, start, finish);
    if (len - i < W || !direct(i)) return i;
    i += W;
  }
}

// The first whole group at or after i that K::computeDirect does not store (or the first start with fewer
// than W elements left). With one input, b is handed on unchanged.
template <class K, int Inputs, class In, class Out>
__attribute__((noinline)) int64_t directRun(const In* a, const In* b, Out* dst, int64_t i, int64_t len) {
  constexpr int W = K::kBlock;
  if constexpr (PipelinedOf<K>::kOn) {
    static_assert(Inputs == 1, "pipelined runs take one input");
    return K::pipelinedRun(a, dst, i, len);
  } else {
    while (len - i >= W && K::computeDirect(a + i, Inputs == 2 ? b + i : b, dst + i)) i += W;
    return i;
  }
}

template <class K, class Env>
inline void runMasked(VmFrame<Env>& frame, const typename LaneTypes<K>::In* a, const typename LaneTypes<K>::In* b,
                      typename LaneTypes<K>::Out* dst, int64_t len) {
  using T = typename LaneTypes<K>::In;
  using O = typename LaneTypes<K>::Out;
  constexpr int W = K::kBlock;
  static_assert(W >= 1 && W <= 32, "block width");
  alignas(32) T ina[W], inb[W];
  alignas(32) O out[W];
  auto group = [&](int64_t at, int n) {
    // A whole group reads the caller's arrays in place (nothing is stored before the group is done); a
    // partial one is copied with filler lanes.
    const T* pa = a + at;
    const T* pb = K::kInputs == 2 ? b + at : b;
    if (n < W) {
      for (int j = 0; j < W; ++j) {
        ina[j] = j < n ? a[at + j] : K::kFiller;
        if (K::kInputs == 2) inb[j] = j < n ? b[at + j] : K::kFiller;
      }
      pa = ina;
      pb = K::kInputs == 2 ? inb : b;
    }
    uint32_t mask = computeAndMask<K>(pa, pb, out, 0) & (n == 32 ? 0xFFFFFFFFu : ((1u << n) - 1u));
    while (mask) {
      const int j = __builtin_ctz(mask);
      mask &= mask - 1;
      frame.special(K::rare(pa + j, K::kInputs == 2 ? pb + j : pb, out + j), at + j, out[j], dst);
    }
    // A whole group is stored as one block copy (vector moves), a partial one lane by lane.
    if (n == W) {
      copyWhole<K, sizeof out>(dst + at, out);
    } else {
      for (int j = 0; j < n; ++j) dst[at + j] = out[j];
    }
  };
  int64_t i = 0;
  if (K::kAlignedHead) {
    const int64_t h = headToAlign16(a, len);
    if (h) group(0, static_cast<int>(h));
    i = h;
  }
  if constexpr (DirectOf<K>::kOn) {
    for (;;) {
      i = directRun<K, K::kInputs>(a, b, dst, i, len);
      if (len - i < W) break;
      group(i, W);
      i += W;
    }
  } else if constexpr (WideOf<K>::kLanes > 0) {
    constexpr int WW = WideOf<K>::kLanes;
    static_assert(WW % W == 0 && WW <= 32, "wide run");
    alignas(32) O wide[WW];
    for (; len - i >= WW; i += WW) {
      const T* pa = a + i;
      const T* pb = K::kInputs == 2 ? b + i : b;
      uint32_t mask = K::computeMaskedWide(pa, pb, wide);
      while (mask) {
        const int j = __builtin_ctz(mask);
        mask &= mask - 1;
        frame.special(K::rare(pa + j, K::kInputs == 2 ? pb + j : pb, wide + j), i + j, wide[j], dst);
      }
      copyWhole<K, sizeof wide>(dst + i, wide);
    }
  }
  for (; len - i >= W; i += W) group(i, W);
  if (i < len) group(i, static_cast<int>(len - i));
}

// A whole one-source entry over a masked kernel K in the environment Env (the standard one unless named):
// the argument tests, the frame and the loop.
template <class K, class Env = EnvStandard>
inline StatusCode runMaskedUnary(const ErrorSink& sink, const char* name, const typename LaneTypes<K>::In* s,
                                 typename LaneTypes<K>::Out* d, int32_t len) {
  if (const StatusCode e = checkArgs(len, s, d)) return e;
  VmFrame<Env> frame(sink, name, s, s, d, d);
  runMasked<K>(frame, s, static_cast<const typename LaneTypes<K>::In*>(nullptr), d, len);
  return frame.status();
}

// The block loops of the register frame. K:
//   using T; static constexpr int kBlock;
//   static int32_t scalar(const T* src, T* r);   one element: writes *r, returns its code
// and one of two block forms:
//   screened:       static bool screen(const T* src);  true when every element of the block may take the
//                   block path; static void block(const T* src, T* dst) (reads all before writing any)
//   compute-first:  static bool compute(const T* src, T* out);  the block's kBlock results into out,
//                   true when all of them may be stored
// Blocks from element 0 while a whole block remains; a block that fails goes element by element through
// scalar(), whose non-zero codes are reported, and so does the tail. A compute-first block is computed
// into a local buffer and stored only when it passes, so in place the per-element path reads the inputs
// as they stood before the call (no stored part of a block has to be put back).
// K::kResume (optional, default ResumeRule::Block) says where a failing block resumes: after the whole
// block, or (ToMultiple) after one element at a time until the remaining count is a multiple of kBlock.
enum class ResumeRule { Block, ToMultiple };

template <class K, class = void>
struct ResumeOf {
  static constexpr ResumeRule kRule = ResumeRule::Block;
};
template <class K>
struct ResumeOf<K, std::void_t<decltype(K::kResume)>> {
  static constexpr ResumeRule kRule = K::kResume;
};

template <class K, class T>
inline auto blockOf(const T* src, T* dst, int) -> decltype(K::screen(src), bool()) {
  if (!K::screen(src)) return false;
  K::block(src, dst);
  return true;
}
template <class K, class T>
inline bool blockOf(const T* src, T* dst, long) {
  alignas(32) T out[K::kBlock];
  const bool pass = K::compute(src, out);
  if (kWideCopy<K>) keepWritten<sizeof out>(out);
  if (!pass) return false;
  copyWhole<K, sizeof out>(dst, out);
  return true;
}

template <class K, class Env>
inline void runScreened(VmFrame<Env>& frame, const typename K::T* src, typename K::T* dst, int64_t len) {
  using T = typename K::T;
  constexpr int W = K::kBlock;
  int64_t i = 0;
  auto one = [&](int64_t k) {
    T r;
    const int32_t code = K::scalar(src + k, &r);
    frame.special(code, k, r, dst);
    dst[k] = r;
  };
  while (len - i >= W) {
    if constexpr (DirectOf<K>::kOn) {
      // K::computeDirect(src, null, dst) as in runMasked: a compute-first block that passes, stored.
      i = directRun<K, 1>(src, static_cast<const T*>(nullptr), dst, i, len);
      if (len - i < W) break;
    }
    if (blockOf<K>(src + i, dst + i, 0)) {
      i += W;
    } else if (ResumeOf<K>::kRule == ResumeRule::ToMultiple) {
      do one(i++);
      while ((len - i) % W != 0);
    } else {
      for (int j = 0; j < W; ++j) one(i + j);
      i += W;
    }
  }
  for (; i < len; ++i) one(i);
}

// A whole one-source entry over a block-loop kernel K in the environment Env.
template <class K, class Env = EnvStandard>
inline StatusCode runScreenedUnary(const ErrorSink& sink, const char* name, const typename K::T* s,
                                   typename K::T* d, int32_t len) {
  if (const StatusCode e = checkArgs(len, s, d)) return e;
  VmFrame<Env> frame(sink, name, s, s, d, d);
  runScreened<K>(frame, s, d, len);
  return frame.status();
}

// ---- kernels written as vector formulas ----------------------------------------------------------------

// f applied to x alone: x in every lane of a 16-byte vector, lane 0 of the result. A per-element routine
// that computes an ordinary element this way repeats the block path's operations exactly (the operations
// are per lane, the estimates give the same value per lane at either width), so an element's result does
// not depend on the path that computed it.
template <class T, class F>
inline T viaLane(T x, F f) {
  using V = simd::Vec<T, 16>;
  return f(simd::splat<V>(x))[0];
}

// A masked-loop kernel (runMasked) from a formula F:
//   using T; static constexpr int kBlock; static constexpr bool kAlignedHead; static constexpr T kFiller;
//   template <class V> static V fast(V x);            the block formula, every lane
//   template <class V> static Mask special(V x, V y); lanes needing the rare-lane routine, from the input
//                                                     x and the formula's value y
//   static int32_t rare(const T* x, T* slot);         one lane: writes *slot, returns its code
// The block is at least one register of the build (the lane masks make the block width unobservable).
template <class F>
struct LaneKernel {
  using T = typename F::T;
  using V = simd::Vec<T, simd::kFloatBytes>;
  static constexpr int kN = simd::Lanes<V>::kN;
  static constexpr int kBlock = F::kBlock < kN ? kN : F::kBlock;
  static constexpr int kInputs = 1;
  static constexpr bool kAlignedHead = F::kAlignedHead;
  static constexpr T kFiller = F::kFiller;
  static constexpr bool kRegisterCopy = RegisterCopyOf<F>::kOn;
  static uint32_t computeMasked(const T* a, const T*, T* out) {
    uint32_t m = 0;
    for (int g = 0; g < kBlock / kN; ++g) {
      const V x = simd::load<V>(a + g * kN);
      const V y = F::fast(x);
      simd::store(out + g * kN, y);
      m |= simd::signBits(F::special(x, y)) << (g * kN);
    }
    return m;
  }
  static int32_t rare(const T* a, const T*, T* slot) { return F::rare(a, slot); }
  // F::kDirect (optional): the harness's direct runs. The group is loaded whole before anything is stored.
  static constexpr bool kDirect = DirectOf<F>::kOn;
  WYQ_SIMD_INLINE static bool computeDirect(const T* a, const T*, T* d) {
    V y[kBlock / kN];
    uint32_t m = 0;
    for (int g = 0; g < kBlock / kN; ++g) {
      const V x = simd::load<V>(a + g * kN);
      y[g] = F::fast(x);
      m |= simd::signBits(F::special(x, y[g]));
    }
    if (m) return false;
    for (int g = 0; g < kBlock / kN; ++g) simd::store(d + g * kN, y[g]);
    return true;
  }
  // F::start(x) and F::finish(state) (optional): the formula in two halves, F::fast(x) being
  // F::finish(F::start(x)), and F::special(x) reading the input alone. With them the direct runs are
  // pipelined (kPipelined): a group whose inputs pass is stored register by register, each register's
  // first half computed before the second half of the one before it. Every position is read before it
  // is written and no group is stored in part, so in place and for failing groups the results are those
  // of computeDirect.
  template <class G, class = void>
  struct Halves {
    static constexpr bool kOn = false;
  };
  template <class G>
  struct Halves<G, std::void_t<decltype(G::finish(G::start(V{}))), decltype(G::special(V{}))>> {
    static constexpr bool kOn = true;
  };
  static constexpr bool kPipelined = kDirect && Halves<F>::kOn;
  WYQ_SIMD_INLINE static bool groupPasses(const T* a) {
    uint32_t m = 0;
    for (int g = 0; g < kBlock / kN; ++g) m |= simd::signBits(F::special(simd::load<V>(a + g * kN)));
    return m == 0;
  }
  WYQ_SIMD_INLINE static int64_t pipelinedRun(const T* a, T* d, int64_t i, int64_t len) {
    constexpr int R = kBlock / kN;
    if (len - i < kBlock || !groupPasses(a + i)) return i;
    auto s = F::start(simd::load<V>(a + i));
    for (;;) {
      // The group at i passes; s holds its register 0 started.
      for (int g = 1; g < R; ++g) {
        const auto n = F::start(simd::load<V>(a + i + g * kN));
        simd::store(d + i + (g - 1) * kN, F::finish(s));
        s = n;
      }
      const int64_t next = i + kBlock;
      if (len - next < kBlock || !groupPasses(a + next)) {
        simd::store(d + i + (R - 1) * kN, F::finish(s));
        return next;
      }
      const auto n = F::start(simd::load<V>(a + next));
      simd::store(d + i + (R - 1) * kN, F::finish(s));
      s = n;
      i = next;
    }
  }
};

// LaneKernel whose whole runs of Regs registers go through the formula on packs (F::fast and F::special
// then take packs too): each step runs on all the registers side by side, so the long dependent chains of
// several registers overlap. The head and the tail keep LaneKernel's blocks; the lanes' results, the
// reports and their order, and the flags the filler lanes raise are those of LaneKernel.
template <class F, int Regs>
struct LanePackKernel : LaneKernel<F> {
  using Base = LaneKernel<F>;
  using T = typename F::T;
  using P = simd::Pack<typename Base::V, Regs>;
  static constexpr int kWide = simd::PackTraits<P>::kLanes;
  static_assert(kWide % Base::kBlock == 0, "a pack is a whole number of blocks");
  WYQ_SIMD_INLINE static uint32_t computeMaskedWide(const T* a, const T*, T* out) {
    P x;
    simd::loadPack(a, x);
    const P y = F::fast(x);
    simd::storePack(out, y);
    return simd::signBits(F::special(x, y));
  }
};

// For formulas whose arithmetic is right for every input (zeros, infinities and NaNs included): no lane is
// special and nothing is ever reported. A formula F derives from NoSpecialLanes<T> to say so.
template <class T>
struct NoSpecialLanes {
  template <class V>
  static typename simd::Lanes<V>::Mask special(V, V) {
    return typename simd::Lanes<V>::Mask{};
  }
  static int32_t rare(const T*, T*) { return 0; }
};

// A block-loop kernel (runScreened, compute-first) from a formula F:
//   using T; static constexpr int kBlock;
//   template <class V> static V fast(V x);              the block formula
//   template <class V> static Mask ordinary(V x, V y);  lanes the block path serves, from x and fast(x)
//   static int32_t scalar(const T* x, T* r);            one element (ordinary ones through viaLane)
template <class F>
struct BlockKernel {
  using T = typename F::T;
  using V = simd::Vec<T, simd::kFloatBytes>;
  static constexpr int kN = simd::Lanes<V>::kN;
  static constexpr int kBlock = F::kBlock < kN ? kN : F::kBlock;
  static constexpr ResumeRule kResume = ResumeOf<F>::kRule;
  static constexpr bool kRegisterCopy = RegisterCopyOf<F>::kOn;
  static bool compute(const T* a, T* out) {
    uint32_t m = ~0u;
    for (int g = 0; g < kBlock / kN; ++g) {
      const V x = simd::load<V>(a + g * kN);
      const V y = F::fast(x);
      simd::store(out + g * kN, y);
      m &= simd::signBits(F::ordinary(x, y));
    }
    return m == simd::allLanes(kN);
  }
  static int32_t scalar(const T* a, T* r) { return F::scalar(a, r); }
  // F::kDirect (optional): the harness's direct runs, a passing block stored from registers.
  static constexpr bool kDirect = DirectOf<F>::kOn;
  WYQ_SIMD_INLINE static bool computeDirect(const T* a, const T*, T* d) {
    V y[kBlock / kN];
    uint32_t m = ~0u;
    for (int g = 0; g < kBlock / kN; ++g) {
      const V x = simd::load<V>(a + g * kN);
      y[g] = F::fast(x);
      m &= simd::signBits(F::ordinary(x, y[g]));
    }
    if (m != simd::allLanes(kN)) return false;
    for (int g = 0; g < kBlock / kN; ++g) simd::store(d + g * kN, y[g]);
    return true;
  }
};

// ---- kernels with two results (src, dst1, dst2, len) -------------------------------------------------------

// The masked loop from the first element for a kernel K with two results per element:
//   using T; static constexpr int kBlock; static constexpr T kFiller;
//   static uint32_t computeMasked(const T* a, T* out1, T* out2);  kBlock lanes, the rare-lane mask
//   static int32_t rare(const T* a, T* slot1, T* slot2);          one lane: writes both, returns its code
// Whole blocks read the caller's array in place, the tail is copied with filler lanes; each group is read
// whole before either destination is written, so dst1 or dst2 may be the source.
template <class K, class Env>
inline void runMaskedTwo(VmFrame<Env>& frame, const typename K::T* a, typename K::T* dst1, typename K::T* dst2,
                         int64_t len) {
  using T = typename K::T;
  constexpr int W = K::kBlock;
  static_assert(W >= 1 && W <= 32, "block width");
  alignas(32) T in[W], out1[W], out2[W];
  for (int64_t at = 0; at < len; at += W) {
    const int n = len - at < W ? static_cast<int>(len - at) : W;
    const T* pa = a + at;
    if (n < W) {
      for (int j = 0; j < W; ++j) in[j] = j < n ? a[at + j] : K::kFiller;
      pa = in;
    }
    uint32_t mask = K::computeMasked(pa, out1, out2) & simd::allLanes(n);
    while (mask) {
      const int j = __builtin_ctz(mask);
      mask &= mask - 1;
      frame.special(K::rare(pa + j, out1 + j, out2 + j), at + j, out1[j], out2[j], dst1, dst2);
    }
    __builtin_memcpy(dst1 + at, out1, n * sizeof(T));
    __builtin_memcpy(dst2 + at, out2, n * sizeof(T));
  }
}

// The block loop with per-element fallbacks for two results: K::compute(const T* src, T* o1, T* o2) fills
// kBlock results of each and returns true when all may be stored; K::scalar(const T* src, T* r1, T* r2)
// does one element and returns its code. A failing block goes element by element and resumes after
// itself; the tail goes element by element. K::kPipelined (optional): K::pipelinedRun(src, dst1, dst2, i,
// len) stores whole blocks from i straight to both destinations and returns where it stopped, before each
// block of the loop (the blocks it leaves and the tail are the loop's, so the results are those without it).
template <class K, class Env>
inline void runScreenedTwo(VmFrame<Env>& frame, const typename K::T* src, typename K::T* dst1,
                           typename K::T* dst2, int64_t len) {
  using T = typename K::T;
  constexpr int W = K::kBlock;
  auto one = [&](int64_t k) {
    T r1, r2;
    frame.special(K::scalar(src + k, &r1, &r2), k, r1, r2, dst1, dst2);
    dst1[k] = r1;
    dst2[k] = r2;
  };
  int64_t i = 0;
  for (; len - i >= W; i += W) {
    if constexpr (PipelinedOf<K>::kOn) {
      i = K::pipelinedRun(src, dst1, dst2, i, len);
      if (len - i < W) break;
    }
    alignas(32) T o1[W], o2[W];
    if (K::compute(src + i, o1, o2)) {
      __builtin_memcpy(dst1 + i, o1, sizeof o1);
      __builtin_memcpy(dst2 + i, o2, sizeof o2);
    } else {
      for (int j = 0; j < W; ++j) one(i + j);
    }
  }
  for (; i < len; ++i) one(i);
}

// Two-result kernels from a formula F: using T; static constexpr int kBlock;
//   template <class V> static void fast(V x, V& r1, V& r2);   the block formula
// and for the masked loop (LaneKernelTwo): static constexpr T kFiller;
//   template <class V> static Mask special(V x);  static int32_t rare(const T* x, T* r1, T* r2);
// or for the block loop (BlockKernelTwo):
//   template <class V> static Mask ordinary(V x); static int32_t scalar(const T* x, T* r1, T* r2).
template <class F>
struct LaneKernelTwo {
  using T = typename F::T;
  using V = simd::Vec<T, simd::kFloatBytes>;
  static constexpr int kN = simd::Lanes<V>::kN;
  static constexpr int kBlock = F::kBlock < kN ? kN : F::kBlock;
  static constexpr T kFiller = F::kFiller;
  static uint32_t computeMasked(const T* a, T* o1, T* o2) {
    uint32_t m = 0;
    for (int g = 0; g < kBlock / kN; ++g) {
      const V x = simd::load<V>(a + g * kN);
      V r1, r2;
      F::fast(x, r1, r2);
      simd::store(o1 + g * kN, r1);
      simd::store(o2 + g * kN, r2);
      m |= simd::signBits(F::special(x)) << (g * kN);
    }
    return m;
  }
  static int32_t rare(const T* a, T* s1, T* s2) { return F::rare(a, s1, s2); }
};
template <class F>
struct BlockKernelTwo {
  using T = typename F::T;
  using V = simd::Vec<T, simd::kFloatBytes>;
  static constexpr int kN = simd::Lanes<V>::kN;
  static constexpr int kBlock = F::kBlock < kN ? kN : F::kBlock;
  static bool compute(const T* a, T* o1, T* o2) {
    uint32_t m = ~0u;
    for (int g = 0; g < kBlock / kN; ++g) {
      const V x = simd::load<V>(a + g * kN);
      V r1, r2;
      F::fast(x, r1, r2);
      simd::store(o1 + g * kN, r1);
      simd::store(o2 + g * kN, r2);
      m &= simd::signBits(F::ordinary(x));
    }
    return m == simd::allLanes(kN);
  }
  static int32_t scalar(const T* a, T* r1, T* r2) { return F::scalar(a, r1, r2); }
};

// Whole (src, dst1, dst2, len) entries over the two loops, in the environment Env.
template <class K, class Env = EnvStandard>
inline StatusCode runMaskedTwoUnary(const ErrorSink& sink, const char* name, const typename K::T* s,
                                    typename K::T* d1, typename K::T* d2, int32_t len) {
  if (const StatusCode e = checkArgs(len, s, d1, d2)) return e;
  VmFrame<Env> frame(sink, name, s, s, d1, d2);
  runMaskedTwo<K>(frame, s, d1, d2, len);
  return frame.status();
}
template <class K, class Env = EnvStandard>
inline StatusCode runScreenedTwoUnary(const ErrorSink& sink, const char* name, const typename K::T* s,
                                      typename K::T* d1, typename K::T* d2, int32_t len) {
  if (const StatusCode e = checkArgs(len, s, d1, d2)) return e;
  VmFrame<Env> frame(sink, name, s, s, d1, d2);
  runScreenedTwo<K>(frame, s, d1, d2, len);
  return frame.status();
}

// ---- two-source kernels --------------------------------------------------------------------------------

// A two-source masked-loop kernel (runMasked) from a formula F, as LaneKernel with a second input:
//   template <class V> static V fast(V x, V y);  template <class V> static Mask special(V x, V y, V r);
//   static int32_t rare(const T* x, const T* y, T* slot);
template <class F>
struct BinaryLaneKernel {
  using T = typename F::T;
  using V = simd::Vec<T, simd::kFloatBytes>;
  static constexpr int kN = simd::Lanes<V>::kN;
  static constexpr int kBlock = F::kBlock < kN ? kN : F::kBlock;
  static constexpr int kInputs = 2;
  static constexpr bool kAlignedHead = F::kAlignedHead;
  static constexpr T kFiller = F::kFiller;
  static uint32_t computeMasked(const T* a, const T* b, T* out) {
    uint32_t m = 0;
    for (int g = 0; g < kBlock / kN; ++g) {
      const V x = simd::load<V>(a + g * kN), y = simd::load<V>(b + g * kN);
      const V r = F::fast(x, y);
      simd::store(out + g * kN, r);
      m |= simd::signBits(F::special(x, y, r)) << (g * kN);
    }
    return m;
  }
  static int32_t rare(const T* a, const T* b, T* slot) { return F::rare(a, b, slot); }
};

// A whole two-source entry over a masked kernel K in the standard environment; the sink sees both sources.
template <class K>
inline StatusCode runMaskedBinary(const ErrorSink& sink, const char* name, const typename LaneTypes<K>::In* a,
                                  const typename LaneTypes<K>::In* b, typename LaneTypes<K>::Out* d, int32_t len) {
  if (const StatusCode e = checkArgs(len, a, b, d)) return e;
  VmFrame<EnvStandard> frame(sink, name, a, b, d, d);
  runMasked<K>(frame, a, b, d, len);
  return frame.status();
}

}  // namespace vm
WYQ_NS_END

#endif
