// Processor identification and time stamps: a helper set with the same (unprefixed, hidden) names in every
// build of the image, vision, signal and colour libraries. Nothing in the libraries calls it.
//
// Decoding is a pure function of register values: the templates in wyq::<code>::cpu take a register
// source with cpuid(leaf, subleaf) and xcr0(), so they run against recorded tables as well as against the
// processor (Hardware, the only code that executes CPUID and XGETBV). No function caches anything: every
// call asks the processor again. CPUID leaves 1 and 2 are read without comparing them with the highest
// basic leaf; callers run on processors that have both.
#ifndef WYQ_FRAME_CPU_H
#define WYQ_FRAME_CPU_H

#include <stdint.h>

#include "frame/export.h"

// Filled by wyq_get_quorvex_ident. Signature fields are raw bit fields of leaf-1 EAX (family and
// extFamily, model and extModel are never combined); hasAvx is the bare CPUID bit.
struct ProcessorIdent {
  int32_t family;         // EAX 11-8
  int32_t stepping;       // EAX 3-0
  int32_t model;          // EAX 7-4
  int32_t processorType;  // EAX 13-12
  uint32_t featureFlags;  // leaf-1 EDX
  uint32_t cacheDescA;    // leaf-2 EAX as delivered
  uint32_t cacheDescD;    // leaf-2 EDX as delivered
  int32_t hasMmx;
  int32_t reserved;       // never written
  int32_t hasSse;
  int32_t hasSse2;
  int32_t multiLogical;
  int32_t hasSse3;
  int32_t hasLongMode;
  int32_t hasSsse3;
  int32_t coresOnDie;
  int32_t hasSse41;
  int32_t hasSse42;
  int32_t extFamily;      // EAX 27-20
  int32_t extModel;       // EAX 19-16
  int32_t hasMovbe;
  int32_t hasAvx;
  int32_t hasOsxsave;
};

// A table for ownGetCacheSize ends with a zero descriptor word; only the low 8 bits of a descriptor are
// compared, and cacheSize is returned as it stands.
struct CacheDescriptorEntry {
  int32_t descriptor;
  int32_t cacheSize;
};

// Kept in the image although nothing calls the set (retain: --gc-sections leaves them).
#define WYQ_INTERNAL_CPU_FN extern "C" __attribute__((visibility("hidden"), used, retain))

WYQ_INTERNAL_CPU_FN int32_t wyq_has_cpuid(void);
WYQ_INTERNAL_CPU_FN int32_t wyq_has_rdtsc(void);
WYQ_INTERNAL_CPU_FN int32_t wyq_is_mmx_extension(void);
WYQ_INTERNAL_CPU_FN int32_t wyq_is_ssx_extension(void);
WYQ_INTERNAL_CPU_FN int32_t wyq_is_hzd_extension(void);
WYQ_INTERNAL_CPU_FN int32_t wyq_is_qmv_extension(void);
WYQ_INTERNAL_CPU_FN int32_t wyq_is_vqe_extension(void);
WYQ_INTERNAL_CPU_FN int32_t wyq_is_zvk_extension(void);
WYQ_INTERNAL_CPU_FN int32_t wyq_is_sse41_extension(void);
WYQ_INTERNAL_CPU_FN int32_t wyq_is_sse42_extension(void);
WYQ_INTERNAL_CPU_FN int32_t wyq_is_movbe(void);
WYQ_INTERNAL_CPU_FN int32_t wyq_is_avx_extension(void);
WYQ_INTERNAL_CPU_FN int32_t wyq_is_avx512_extension(void);
WYQ_INTERNAL_CPU_FN int32_t wyq_get_cores_on_die(void);
WYQ_INTERNAL_CPU_FN int32_t wyq_is_xq64z_extension(void);
WYQ_INTERNAL_CPU_FN void wyq_get_quorvex_ident(ProcessorIdent* ident);
WYQ_INTERNAL_CPU_FN uint64_t wyq_get_quorvex_counter(void);
WYQ_INTERNAL_CPU_FN uint64_t wyqStartTsc(void);
WYQ_INTERNAL_CPU_FN uint64_t wyqStopTsc(void);
// Only on a processor with RDTSCP; the auxiliary word is dropped.
WYQ_INTERNAL_CPU_FN uint64_t wyqStartTscp(void);
WYQ_INTERNAL_CPU_FN uint64_t wyqStopTscp(void);
WYQ_INTERNAL_CPU_FN int32_t wyq_is_Torqualisnex(void);
WYQ_INTERNAL_CPU_FN int32_t ownGetCacheSize(const CacheDescriptorEntry* table);

WYQ_NS_BEGIN
namespace cpu {

struct Regs {
  uint32_t eax, ebx, ecx, edx;
};

enum Reg { kEax, kEbx, kEcx, kEdx };

inline uint32_t pick(const Regs& r, Reg reg) {
  switch (reg) {
    case kEax: return r.eax;
    case kEbx: return r.ebx;
    case kEcx: return r.ecx;
    default: return r.edx;
  }
}

inline int32_t bit(uint32_t word, int n) { return static_cast<int32_t>((word >> n) & 1u); }

template <class Src>
int32_t leaf1Bit(Src& src, Reg reg, int n) {
  return bit(pick(src.cpuid(1, 0), reg), n);
}

// EDX bit 28 and more than one logical processor (EBX 23-16) per package.
inline int32_t multiLogical(const Regs& l1) {
  return bit(l1.edx, 28) && ((l1.ebx >> 16) & 0xFFu) > 1 ? 1 : 0;
}

// XGETBV runs only once OSXSAVE is known to be set. XCR0 bits 1 and 2: SSE and AVX state.
template <class Src>
int32_t avxEnabled(Src& src) {
  const Regs l1 = src.cpuid(1, 0);
  if (!bit(l1.ecx, 27) || !bit(l1.ecx, 28)) return 0;
  return (src.xcr0() & 0x6u) == 0x6u ? 1 : 0;
}

// XCR0 bits 5, 6, 7: opmask, upper ZMM0-15, ZMM16-31. No leaf-7 bit takes part.
template <class Src>
int32_t avx512Enabled(Src& src) {
  if (!bit(src.cpuid(1, 0).ecx, 27)) return 0;
  return (src.xcr0() & 0xE0u) == 0xE0u ? 1 : 0;
}

// Leaf 4, sub-leaf 0, EAX 31-26 plus 1 (1..64); 1 when the highest basic leaf is below 4.
template <class Src>
int32_t coresOnDie(Src& src) {
  if (src.cpuid(0, 0).eax < 4) return 1;
  return static_cast<int32_t>(src.cpuid(4, 0).eax >> 26) + 1;
}

template <class Src>
int32_t longMode(Src& src) {
  if (src.cpuid(0x80000000u, 0).eax < 0x80000001u) return 0;
  return bit(src.cpuid(0x80000001u, 0).edx, 29);
}

// The vendor text is EBX, EDX, ECX, each register's bytes lowest first.
template <class Src>
int32_t vendorIs(Src& src, const char (&text)[13]) {
  const Regs r = src.cpuid(0, 0);
  const uint32_t words[3] = {r.ebx, r.edx, r.ecx};
  for (int i = 0; i < 12; ++i) {
    const uint8_t byte = static_cast<uint8_t>(words[i / 4] >> (8 * (i % 4)));
    if (byte != static_cast<uint8_t>(text[i])) return 0;
  }
  return 1;
}

template <class Src>
void fillIdent(Src& src, ProcessorIdent* id) {
  const Regs l1 = src.cpuid(1, 0);
  id->stepping = static_cast<int32_t>(l1.eax & 0xF);
  id->model = static_cast<int32_t>((l1.eax >> 4) & 0xF);
  id->family = static_cast<int32_t>((l1.eax >> 8) & 0xF);
  id->processorType = static_cast<int32_t>((l1.eax >> 12) & 0x3);
  id->extModel = static_cast<int32_t>((l1.eax >> 16) & 0xF);
  id->extFamily = static_cast<int32_t>((l1.eax >> 20) & 0xFF);
  id->featureFlags = l1.edx;
  id->hasMmx = bit(l1.edx, 23);
  id->hasSse = bit(l1.edx, 25);
  id->hasSse2 = bit(l1.edx, 26);
  id->multiLogical = multiLogical(l1);
  id->hasSse3 = bit(l1.ecx, 0);
  id->hasSsse3 = bit(l1.ecx, 9);
  id->hasSse41 = bit(l1.ecx, 19);
  id->hasSse42 = bit(l1.ecx, 20);
  id->hasMovbe = bit(l1.ecx, 22);
  id->hasAvx = bit(l1.ecx, 28);
  id->hasOsxsave = bit(l1.ecx, 27);
  id->hasLongMode = longMode(src);
  id->coresOnDie = coresOnDie(src);
  const Regs l2 = src.cpuid(2, 0);
  id->cacheDescA = l2.eax;
  id->cacheDescD = l2.edx;
}

// One leaf-2 call only (low byte of EAX must be 1). A register with bit 31 set holds no descriptors;
// EAX's low byte is the call count, never a candidate. The first table entry whose low byte occurs among
// the candidates wins, so a table by decreasing size yields the largest cache reported.
template <class Src>
int32_t cacheSize(Src& src, const CacheDescriptorEntry* table) {
  const Regs l2 = src.cpuid(2, 0);
  if ((l2.eax & 0xFF) != 1) return -1;
  uint32_t words[4] = {l2.eax, l2.ebx, l2.ecx, l2.edx};
  uint8_t cand[15];
  int n = 0;
  for (int r = 0; r < 4; ++r) {
    const uint32_t w = (words[r] & 0x80000000u) ? 0 : words[r];
    if (w == 0) continue;
    for (int b = r == 0 ? 1 : 0; b < 4; ++b) cand[n++] = static_cast<uint8_t>(w >> (8 * b));
  }
  if (n == 0) return -1;
  for (const CacheDescriptorEntry* e = table; e->descriptor != 0; ++e) {
    const uint8_t d = static_cast<uint8_t>(e->descriptor);
    for (int i = 0; i < n; ++i)
      if (cand[i] == d) return e->cacheSize;
  }
  return -1;
}

// The processor itself.
struct Hardware {
  Regs cpuid(uint32_t leaf, uint32_t sub) const;
  uint64_t xcr0() const;
};

}  // namespace cpu
WYQ_NS_END

#endif
