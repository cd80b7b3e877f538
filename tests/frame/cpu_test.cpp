// Processor queries: the decoders fed recorded register tables of whole machines (which leaves they ask
// for, and whether XGETBV runs, included), the cache-descriptor search, and the thin hardware layer on this
// processor.
#include <gtest/gtest.h>

#include <cpuid.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "frame/cpu.h"

namespace {

namespace cpu = wyq::WYQ_CODE::cpu;
using cpu::Regs;

// Packs a 12-character vendor text into leaf-0 EBX, EDX, ECX.
void vendor(Regs& r, const char* text) {
  std::memcpy(&r.ebx, text, 4);
  std::memcpy(&r.edx, text + 4, 4);
  std::memcpy(&r.ecx, text + 8, 4);
}

struct Machine {
  const char* name;
  Regs leaf0, leaf1, leaf2, leaf4, leaf7, ext0, ext1;
  uint64_t xcr0;
};

// A register source over one machine's table that records what is asked of it. Leaves beyond the
// machine's highest basic or extended leaf read as zero.
struct Recorded {
  const Machine& m;
  std::vector<uint32_t> leaves;
  int xgetbv = 0;
  explicit Recorded(const Machine& mm) : m(mm) {}
  Regs cpuid(uint32_t leaf, uint32_t sub) {
    leaves.push_back(leaf);
    if (leaf == 0) return m.leaf0;
    if (leaf == 0x80000000u) return m.ext0;
    if (leaf < 0x80000000u ? leaf > m.leaf0.eax : leaf > m.ext0.eax) return Regs{0, 0, 0, 0};
    switch (leaf) {
      case 1: return m.leaf1;
      case 2: return m.leaf2;
      case 4: return sub == 0 ? m.leaf4 : Regs{0, 0, 0, 0};
      case 7: return m.leaf7;
      case 0x80000001u: return m.ext1;
      default: return Regs{0, 0, 0, 0};
    }
  }
  uint64_t xcr0() {
    ++xgetbv;
    return m.xcr0;
  }
  bool asked(uint32_t leaf) const {
    for (uint32_t l : leaves)
      if (l == leaf) return true;
    return false;
  }
};

constexpr uint32_t kEdxCommon = 0xBFEBFBFF;  // MMX, SSE, SSE2, TSC, logical-processor bit 28, ...

const Machine kMachines[] = {
    // SSSE3 only: no SSE4.x, no OSXSAVE.
    {"ssse3", {0xA, 0, 0, 0}, {0x000006F6, 0x00020800, 0x0000E3BD, kEdxCommon}, {0x05B0B101, 0, 0, 0x2C0D4E00},
     {0x04000121, 0, 0, 0}, {0, 0, 0, 0}, {0x80000008, 0, 0, 0}, {0, 0, 1, 0x20100800}, 0},
    // SSE4.2, 16 logical processors, 8 cores.
    {"sse42", {0xB, 0, 0, 0}, {0x000106A5, 0x00100800, 0x0098E3BD, kEdxCommon}, {0x55035A01, 0x00F0B2E4, 0, 0x09CA212C},
     {0x1C004121, 0, 0, 0}, {0, 0, 0, 0}, {0x80000008, 0, 0, 0}, {0, 0, 1, 0x28100800}, 0},
    // AVX reported, but the operating system has not enabled XSAVE (OSXSAVE clear).
    {"avx-no-osxsave", {0xD, 0, 0, 0}, {0x000206A7, 0x00100800, 0x17BAE3FF, kEdxCommon}, {0x76035A01, 0x00F0B0FF, 0, 0x00CA0000},
     {0x1C004121, 0, 0, 0}, {0, 0, 0, 0}, {0x80000008, 0, 0, 0}, {0, 0, 1, 0x28100800}, 0},
    // AVX and OSXSAVE, but XCR0 without the AVX state (bit 2).
    {"avx-xcr0-sse-only", {0xD, 0, 0, 0}, {0x000206A7, 0x00100800, 0x1FBAE3FF, kEdxCommon}, {0x76035A01, 0x00F0B0FF, 0, 0x00CA0000},
     {0x1C004121, 0, 0, 0}, {0, 0, 0, 0}, {0x80000008, 0, 0, 0}, {0, 0, 1, 0x28100800}, 0x3},
    // AVX2 (leaf 7, which no query reads), MOVBE, single logical processor per package.
    {"avx2", {0xD, 0, 0, 0}, {0x000306C3, 0x00010800, 0x7FFAFBFF, kEdxCommon & ~(1u << 28)}, {0x76036301, 0x00F0B5FF, 0, 0x00C10000},
     {0x1C004121, 0, 0, 0}, {0, 0x000027AB, 0, 0}, {0x80000008, 0, 0, 0}, {0, 0, 0x21, 0x2C100800}, 0x7},
    // AVX-512 state enabled.
    {"avx512", {0x16, 0, 0, 0}, {0x00050654, 0x00400800, 0x7FFEFBFF, kEdxCommon}, {0x00FEFF01, 0x000000F0, 0, 0},
     {0xFC004121, 0, 0, 0}, {0, 0xD39FFFFB, 0, 0}, {0x80000008, 0, 0, 0}, {0, 0, 0x121, 0x2C100800}, 0x2E7},
    // AVX-512 opmask and lower ZMM state only (XCR0 bit 7 clear).
    {"avx512-partial", {0x16, 0, 0, 0}, {0x00050654, 0x00400800, 0x7FFEFBFF, kEdxCommon}, {0x00FEFF01, 0x000000F0, 0, 0},
     {0xFC004121, 0, 0, 0}, {0, 0xD39FFFFB, 0, 0}, {0x80000008, 0, 0, 0}, {0, 0, 0x121, 0x2C100800}, 0x67},
    // Old: highest basic leaf 3, no extended leaf 0x80000001.
    {"old", {0x3, 0, 0, 0}, {0x00000695, 0x00000000, 0x00000000, 0x0383F9FF}, {0x03020101, 0, 0, 0x0C040843},
     {0x1C004121, 0, 0, 0}, {0, 0, 0, 0}, {0x80000000, 0, 0, 0}, {0, 0, 0, 0x20000000}, 0},
};

struct Expect {
  int sse41, sse42, ssse3, movbe, avx, avx512, multiLogical, cores, longMode;
  int xgetbv;  // XGETBV executions by the two state queries together
};
const Expect kExpect[] = {
    {0, 0, 1, 0, 0, 0, 1, 2, 1, 0}, {1, 1, 1, 0, 0, 0, 1, 8, 1, 0}, {1, 1, 1, 0, 0, 0, 1, 8, 1, 0},
    {1, 1, 1, 0, 0, 0, 1, 8, 1, 2}, {1, 1, 1, 1, 1, 0, 0, 8, 1, 2}, {1, 1, 1, 1, 1, 1, 1, 64, 1, 2},
    {1, 1, 1, 1, 1, 0, 1, 64, 1, 2}, {0, 0, 0, 0, 0, 0, 0, 1, 0, 0},
};
static_assert(sizeof kExpect / sizeof kExpect[0] == sizeof kMachines / sizeof kMachines[0], "one row each");

TEST(Cpu, MachineTables) {
  for (size_t i = 0; i < sizeof kMachines / sizeof kMachines[0]; ++i) {
    const Machine& m = kMachines[i];
    const Expect& e = kExpect[i];
    SCOPED_TRACE(m.name);
    Recorded src(m);
    EXPECT_EQ(cpu::leaf1Bit(src, cpu::kEcx, 19), e.sse41);
    EXPECT_EQ(cpu::leaf1Bit(src, cpu::kEcx, 20), e.sse42);
    EXPECT_EQ(cpu::leaf1Bit(src, cpu::kEcx, 9), e.ssse3);
    EXPECT_EQ(cpu::leaf1Bit(src, cpu::kEcx, 22), e.movbe);
    EXPECT_EQ(cpu::multiLogical(src.cpuid(1, 0)), e.multiLogical);
    EXPECT_EQ(cpu::avxEnabled(src), e.avx);
    EXPECT_EQ(cpu::avx512Enabled(src), e.avx512);
    EXPECT_EQ(src.xgetbv, e.xgetbv);
    EXPECT_EQ(cpu::coresOnDie(src), e.cores);
    EXPECT_EQ(src.asked(4), m.leaf0.eax >= 4);
    EXPECT_EQ(cpu::longMode(src), e.longMode);
    EXPECT_EQ(src.asked(0x80000001u), m.ext0.eax >= 0x80000001u);
    EXPECT_FALSE(src.asked(7));

    ProcessorIdent id;
    std::memset(&id, 0x5A, sizeof id);
    Recorded src2(m);
    cpu::fillIdent(src2, &id);
    EXPECT_EQ(id.reserved, 0x5A5A5A5A);
    EXPECT_EQ(id.featureFlags, m.leaf1.edx);
    EXPECT_EQ(id.cacheDescA, m.leaf2.eax);
    EXPECT_EQ(id.cacheDescD, m.leaf2.edx);
    EXPECT_EQ(id.hasSse41, e.sse41);
    EXPECT_EQ(id.hasSse42, e.sse42);
    EXPECT_EQ(id.hasSsse3, e.ssse3);
    EXPECT_EQ(id.hasMovbe, e.movbe);
    EXPECT_EQ(id.multiLogical, e.multiLogical);
    EXPECT_EQ(id.coresOnDie, e.cores);
    EXPECT_EQ(id.hasLongMode, e.longMode);
    EXPECT_EQ(id.hasAvx, static_cast<int>((m.leaf1.ecx >> 28) & 1));  // the bare bit
    EXPECT_EQ(id.hasOsxsave, static_cast<int>((m.leaf1.ecx >> 27) & 1));
    EXPECT_EQ(src2.xgetbv, 0);
  }
}

TEST(Cpu, IdentSignatureFields) {
  Machine m = kMachines[4];
  m.leaf1.eax = 0x0FF3A6C9;  // ext family 0xFF, ext model 3, type 2, family 6, model C, stepping 9
  m.leaf1.ecx = 0x00000201;  // SSE3, SSSE3
  m.leaf1.edx = (1u << 23) | (1u << 25) | (1u << 28);
  m.leaf1.ebx = 0x00020000;
  Recorded src(m);
  ProcessorIdent id;
  cpu::fillIdent(src, &id);
  EXPECT_EQ(id.family, 6);
  EXPECT_EQ(id.stepping, 9);
  EXPECT_EQ(id.model, 0xC);
  EXPECT_EQ(id.processorType, 2);
  EXPECT_EQ(id.extFamily, 0xFF);
  EXPECT_EQ(id.extModel, 3);
  EXPECT_EQ(id.hasMmx, 1);
  EXPECT_EQ(id.hasSse, 1);
  EXPECT_EQ(id.hasSse2, 0);
  EXPECT_EQ(id.hasSse3, 1);
  EXPECT_EQ(id.hasSsse3, 1);
  EXPECT_EQ(id.multiLogical, 1);
  EXPECT_EQ(id.hasAvx, 0);
}

TEST(Cpu, LogicalProcessorsAndVendor) {
  const struct {
    uint32_t ebx, edx;
    int expect;
  } rows[] = {{0x00010000, 1u << 28, 0}, {0x00020000, 1u << 28, 1}, {0x00FF0000, 0, 0}, {0x00000000, 1u << 28, 0},
              {0xFF02FFFF, 1u << 28, 1}};
  for (const auto& r : rows) EXPECT_EQ(cpu::multiLogical(Regs{0, r.ebx, 0, r.edx}), r.expect);

  const struct {
    const char* text;
    int expect;
  } vendors[] = {{"Torqualisnex", 1}, {"Torqualisnez", 0}, {"torqualisnex", 0}, {"XorqualisnexX", 0}};
  for (const auto& v : vendors) {
    Machine m = kMachines[0];
    vendor(m.leaf0, v.text);
    Recorded src(m);
    EXPECT_EQ(cpu::vendorIs(src, "Torqualisnex"), v.expect) << v.text;
  }
}

TEST(Cpu, CacheDescriptorSearch) {
  const CacheDescriptorEntry table[] = {{0x49, 4096}, {0x0D, 16}, {0x2C, 32}, {0x101, 99}, {0x01, 7}, {0, 0}};
  const CacheDescriptorEntry empty[] = {{0, 5}, {0x2C, 32}};
  const CacheDescriptorEntry high[] = {{0x1F2C, 77}, {0, 0}};
  const struct {
    const char* what;
    Regs l2;
    const CacheDescriptorEntry* table;
    int32_t expect;
  } rows[] = {
      {"first table entry wins over register order", {0x00002C01, 0, 0, 0x00490000}, table, 4096},
      {"single match", {0x00002C01, 0, 0, 0}, table, 32},
      {"call count 2", {0x00490002, 0, 0, 0}, table, -1},
      {"count byte is no candidate", {0x00000001, 0x00000005, 0, 0}, table, -1},
      {"descriptor 1 matches a real byte 1", {0x00000001, 0x00000100, 0, 0}, table, 99},
      {"bit 31 set: register ignored", {0x00000001, 0x80000049, 0, 0x0000000D}, table, 16},
      {"eax invalid, ebx low byte counts", {0x80490001, 0x0000002C, 0, 0}, table, 32},
      {"no valid register", {0x00000001, 0, 0x80000049, 0}, table, -1},
      {"empty table", {0x00490001, 0, 0, 0}, empty, -1},
      {"no match", {0x00FF0001, 0x11223344, 0, 0}, table, -1},
      {"descriptor compared by low byte", {0x002C0001, 0, 0, 0}, high, 77},
  };
  for (const auto& r : rows) {
    Machine m = kMachines[1];
    m.leaf2 = r.l2;
    Recorded src(m);
    EXPECT_EQ(cpu::cacheSize(src, r.table), r.expect) << r.what;
  }
}

// The hardware layer on this processor, against the compiler's own detection.
TEST(Cpu, ThisProcessor) {
  __builtin_cpu_init();
  EXPECT_EQ(wyq_has_cpuid(), 1);
  EXPECT_EQ(wyq_has_rdtsc(), 1);
  EXPECT_EQ(wyq_is_hzd_extension(), 1);
  EXPECT_EQ(wyq_is_ssx_extension(), 1);
  EXPECT_EQ(wyq_is_zvk_extension(), __builtin_cpu_supports("ssse3") ? 1 : 0);
  EXPECT_EQ(wyq_is_sse41_extension(), __builtin_cpu_supports("sse4.1") ? 1 : 0);
  EXPECT_EQ(wyq_is_sse42_extension(), __builtin_cpu_supports("sse4.2") ? 1 : 0);
  EXPECT_EQ(wyq_is_avx_extension(), __builtin_cpu_supports("avx") ? 1 : 0);
  if (__builtin_cpu_supports("avx512f")) {
    EXPECT_EQ(wyq_is_avx512_extension(), 1);
  }
  const int32_t cores = wyq_get_cores_on_die();
  EXPECT_GE(cores, 1);
  EXPECT_LE(cores, 64);
  EXPECT_EQ(wyq_is_xq64z_extension(), 1);  // every processor that runs these builds has it
  ProcessorIdent id;
  std::memset(&id, 0x5A, sizeof id);
  wyq_get_quorvex_ident(&id);
  EXPECT_EQ(id.reserved, 0x5A5A5A5A);
  EXPECT_EQ(id.hasSse2, 1);
  EXPECT_EQ(id.coresOnDie, cores);
  EXPECT_EQ(wyq_is_Torqualisnex(), 0);
  CacheDescriptorEntry none[] = {{0, 0}};
  EXPECT_EQ(ownGetCacheSize(none), -1);

  const uint64_t a = wyqStartTsc();
  const uint64_t b = wyq_get_quorvex_counter();
  const uint64_t c = wyqStopTsc();
  EXPECT_LE(a, b);
  EXPECT_LE(b, c);
  unsigned ea, eb, ec, ed;
  if (__get_cpuid(0x80000001u, &ea, &eb, &ec, &ed) && (ed & (1u << 27))) {  // RDTSCP
    const uint64_t d = wyqStartTscp();
    const uint64_t e = wyqStopTscp();
    EXPECT_LE(c, d);
    EXPECT_LE(d, e);
  }
}

}  // namespace
