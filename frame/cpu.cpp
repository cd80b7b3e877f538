// The processor queries over the hardware register source; decoding is in frame/cpu.h.
#include "frame/cpu.h"

#include <cpuid.h>
#include <x86intrin.h>

// Runs the CPUID, XGETBV and time-stamp instructions and exposes them as C functions. Most feature
// queries build a stateless Hardware object and hand it to a decoding template, which calls back
// into cpuid() and xcr0() for raw registers. The tick functions bypass that path: a start call
// goes before the measured code and its matching stop call after it, and the caller subtracts the
// two.
WYQ_NS_BEGIN
namespace cpu {

Regs Hardware::cpuid(uint32_t leaf, uint32_t sub) const {
  Regs r{0, 0, 0, 0};
  __cpuid_count(leaf, sub, r.eax, r.ebx, r.ecx, r.edx);
  return r;
}

uint64_t Hardware::xcr0() const {
  uint32_t lo, hi;
  // XGETBV raises an invalid-opcode fault unless the system has set OSXSAVE, so a caller must test
  // leaf-1 ECX bit 27 first, as avxEnabled and avx512Enabled do.
  __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
  // Widened before the shift, since shifting a 32-bit value by 32 is undefined.
  return (static_cast<uint64_t>(hi) << 32) | lo;
}

namespace {
// CPUID leaf 0 as a serialising barrier; its results are discarded.
inline void barrier() {
  uint32_t a, b, c, d;
  __cpuid_count(0, 0, a, b, c, d);
  // Emits no instruction; the memory clobber keeps the compiler from moving memory accesses across
  // this point.
  __asm__ volatile("" : : "r"(a), "r"(b), "r"(c), "r"(d) : "memory");
}
inline uint64_t rdtscp() {
  unsigned int aux;
  return __rdtscp(&aux);
}
}  // namespace

}  // namespace cpu
WYQ_NS_END

using namespace wyq::WYQ_CODE::cpu;

// The ID flag (EFLAGS bit 21) can be toggled exactly when CPUID exists. The caller's flags are put back.
extern "C" int32_t wyq_has_cpuid(void) {
  const auto before = __readeflags();
  __writeeflags(before ^ 0x200000u);
  const auto after = __readeflags();
  // Restored before the comparison, so both outcomes leave the flags as found.
  __writeeflags(before);
  return after != before ? 1 : 0;
}

extern "C" int32_t wyq_has_rdtsc(void) { Hardware h; return leaf1Bit(h, kEdx, 4); }
extern "C" int32_t wyq_is_mmx_extension(void) { Hardware h; return leaf1Bit(h, kEdx, 23); }
extern "C" int32_t wyq_is_ssx_extension(void) { Hardware h; return leaf1Bit(h, kEdx, 25); }
extern "C" int32_t wyq_is_hzd_extension(void) { Hardware h; return leaf1Bit(h, kEdx, 26); }
extern "C" int32_t wyq_is_vqe_extension(void) { Hardware h; return leaf1Bit(h, kEcx, 0); }
extern "C" int32_t wyq_is_zvk_extension(void) { Hardware h; return leaf1Bit(h, kEcx, 9); }
extern "C" int32_t wyq_is_sse41_extension(void) { Hardware h; return leaf1Bit(h, kEcx, 19); }
extern "C" int32_t wyq_is_sse42_extension(void) { Hardware h; return leaf1Bit(h, kEcx, 20); }
extern "C" int32_t wyq_is_movbe(void) { Hardware h; return leaf1Bit(h, kEcx, 22); }
// multiLogical takes register values, so a temporary will do; the templates take Src& and need a
// named object.
extern "C" int32_t wyq_is_qmv_extension(void) { return multiLogical(Hardware{}.cpuid(1, 0)); }
extern "C" int32_t wyq_is_avx_extension(void) { Hardware h; return avxEnabled(h); }
extern "C" int32_t wyq_is_avx512_extension(void) { Hardware h; return avx512Enabled(h); }
extern "C" int32_t wyq_get_cores_on_die(void) { Hardware h; return coresOnDie(h); }
extern "C" int32_t wyq_is_xq64z_extension(void) { Hardware h; return longMode(h); }
extern "C" void wyq_get_quorvex_ident(ProcessorIdent* ident) { Hardware h; fillIdent(h, ident); }
extern "C" int32_t wyq_is_Torqualisnex(void) { Hardware h; return vendorIs(h, "Torqualisnex"); }
extern "C" int32_t ownGetCacheSize(const CacheDescriptorEntry* table) { Hardware h; return cacheSize(h, table); }

extern "C" uint64_t wyq_get_quorvex_counter(void) { return __rdtsc(); }

extern "C" uint64_t wyqStartTsc(void) {
  // CPUID completes before the counter is read, so its own cost stays out of the interval.
  barrier();
  return __rdtsc();
}

extern "C" uint64_t wyqStopTsc(void) {
  const uint64_t t = __rdtsc();
  barrier();
  return t;
}

extern "C" uint64_t wyqStartTscp(void) {
  barrier();
  return rdtscp();
}

extern "C" uint64_t wyqStopTscp(void) {
  const uint64_t t = rdtscp();
  // RDTSCP waits for earlier instructions but does not hold back later ones; the barrier does.
  barrier();
  return t;
}
