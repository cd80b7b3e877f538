// The platform library. Its only state is the processor's answers, remembered after the first query: under
// a hypervisor every CPUID traps and costs microseconds, more than many calls that ask it. Each answer is
// one word that any thread may compute and store; the value is the same whoever wins, so relaxed atomic
// accesses suffice and no lock or guard is needed.
#include "wyqcore.h"

#include <cpuid.h>
#include <stdlib.h>
#include <unistd.h>

#define WYQCORE_API extern "C" __attribute__((visibility("default")))

namespace {

constexpr size_t kAlign = 64;

struct Regs {
  unsigned a, b, c, d;
};

Regs cpuid(unsigned leaf, unsigned sub = 0) {
  Regs r{0, 0, 0, 0};
  __cpuid_count(leaf, sub, r.a, r.b, r.c, r.d);
  return r;
}

unsigned maxLeaf(unsigned base) { return __get_cpuid_max(base, nullptr); }

uint64_t xcr0() {
  unsigned lo, hi;
  __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
  return (static_cast<uint64_t>(hi) << 32) | lo;
}

uint64_t queryFeatures() {
  uint64_t f = 0;
  const unsigned top = maxLeaf(0);
  if (top < 1) return 0;
  const Regs l1 = cpuid(1);
  if (l1.d & (1u << 26)) f |= WYQ_FEATURE_SSE2;
  if (l1.c & (1u << 0)) f |= WYQ_FEATURE_SSE3;
  if (l1.c & (1u << 9)) f |= WYQ_FEATURE_SSSE3;
  if (l1.c & (1u << 19)) f |= WYQ_FEATURE_SSE41;
  if (l1.c & (1u << 20)) f |= WYQ_FEATURE_SSE42;
  if (l1.c & (1u << 23)) f |= WYQ_FEATURE_POPCNT;
  if (l1.c & (1u << 1)) f |= WYQ_FEATURE_PCLMULQDQ;
  if (l1.c & (1u << 25)) f |= WYQ_FEATURE_AES;
  if (l1.c & (1u << 22)) f |= WYQ_FEATURE_MOVBE;
  // AVX state needs OSXSAVE and the operating system's consent in XCR0 (SSE and AVX state, bits 1-2).
  const bool osxsave = (l1.c & (1u << 27)) != 0;
  const uint64_t x = osxsave ? xcr0() : 0;
  const bool avxState = (x & 0x6) == 0x6;
  const bool zmmState = (x & 0xE6) == 0xE6;
  if (avxState && (l1.c & (1u << 28))) {
    f |= WYQ_FEATURE_AVX;
    if (l1.c & (1u << 29)) f |= WYQ_FEATURE_F16C;
    if (l1.c & (1u << 12)) f |= WYQ_FEATURE_FMA;
  }
  if (top >= 7) {
    const Regs l7 = cpuid(7, 0);
    if (l7.b & (1u << 3)) f |= WYQ_FEATURE_BMI1;
    if (l7.b & (1u << 8)) f |= WYQ_FEATURE_BMI2;
    if (l7.b & (1u << 29)) f |= WYQ_FEATURE_SHA;
    if (avxState && (l7.b & (1u << 5))) f |= WYQ_FEATURE_AVX2;
    if (zmmState && (l7.b & (1u << 16))) f |= WYQ_FEATURE_AVX512F;
    if (zmmState && (l7.b & (1u << 30))) f |= WYQ_FEATURE_AVX512BW;
  }
  if (maxLeaf(0x80000000u) >= 0x80000001u) {
    const Regs e1 = cpuid(0x80000001u);
    if (e1.c & (1u << 5)) f |= WYQ_FEATURE_LZCNT;
  }
  return f;
}

// The answer of query() remembered in *slot (unset: 0 for the feature word, whose value always has
// WYQ_FEATURE_SSE2 or another bit on this library's processors; -1 for the cache size).
template <class T, class Query>
T remembered(T* slot, T unset, Query query) {
  T v = __atomic_load_n(slot, __ATOMIC_RELAXED);
  if (v == unset) {
    v = query();
    __atomic_store_n(slot, v, __ATOMIC_RELAXED);
  }
  return v;
}

uint64_t gFeatures = 0;
int64_t gLargestCache = -1;

uint64_t features() { return remembered<uint64_t>(&gFeatures, 0, queryFeatures); }

// Largest data or unified cache from the deterministic cache parameters (leaf 4, or AMD's 0x8000001D).
int64_t largestCacheFromCpuid() {
  int64_t best = 0;
  auto scan = [&best](unsigned leaf) {
    for (unsigned i = 0; i < 32; ++i) {
      const Regs r = cpuid(leaf, i);
      const unsigned type = r.a & 0x1F;  // 0: no more caches; 1 data, 2 instruction, 3 unified
      if (type == 0) break;
      if (type == 2) continue;
      const int64_t ways = ((r.b >> 22) & 0x3FF) + 1;
      const int64_t parts = ((r.b >> 12) & 0x3FF) + 1;
      const int64_t line = (r.b & 0xFFF) + 1;
      const int64_t sets = static_cast<int64_t>(r.c) + 1;
      const int64_t size = ways * parts * line * sets;
      if (size > best) best = size;
    }
  };
  if (maxLeaf(0) >= 4) scan(4);
  if (best == 0 && maxLeaf(0x80000000u) >= 0x8000001Du) scan(0x8000001Du);
  return best;
}

int64_t largestCacheFromSystem() {
  int64_t best = 0;
  const int names[] = {_SC_LEVEL1_DCACHE_SIZE, _SC_LEVEL2_CACHE_SIZE, _SC_LEVEL3_CACHE_SIZE,
                       _SC_LEVEL4_CACHE_SIZE};
  for (int name : names) {
    const long v = sysconf(name);
    if (v > best) best = v;
  }
  return best;
}

}  // namespace

WYQCORE_API void* wyqMalloc_L(intptr_t bytes) {
  if (bytes < 1) return nullptr;
  // aligned_alloc wants a multiple of the alignment; round up without overflowing.
  const size_t n = static_cast<size_t>(bytes);
  if (n > static_cast<size_t>(-1) - kAlign) return nullptr;
  return aligned_alloc(kAlign, (n + kAlign - 1) & ~(kAlign - 1));
}

WYQCORE_API void* wyqMalloc(int32_t bytes) { return wyqMalloc_L(bytes); }

WYQCORE_API void wyqFree(void* ptr) { free(ptr); }

WYQCORE_API void* wyqAlignPtr(void* ptr, int32_t align) {
  const uintptr_t a = align > 0 ? static_cast<uintptr_t>(align) : 1;
  const uintptr_t p = reinterpret_cast<uintptr_t>(ptr);
  return reinterpret_cast<void*>((p + a - 1) & ~(a - 1));
}

WYQCORE_API int32_t wyqGetMaxCacheSizeB(int32_t* size) {
  if (!size) return -8;
  const int64_t s = remembered<int64_t>(&gLargestCache, -1, [] {
    const int64_t c = largestCacheFromCpuid();
    return c > 0 ? c : largestCacheFromSystem();
  });
  if (s <= 0) {
    *size = 0;
    return -1002;
  }
  *size = s > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(s);
  return 0;
}

WYQCORE_API int32_t wyq_get_cache_line_size(void) {
  if (maxLeaf(0) >= 1) {
    const unsigned clflush = (cpuid(1).b >> 8) & 0xFF;  // in units of 8 bytes
    if (clflush) return static_cast<int32_t>(clflush * 8);
  }
  const long v = sysconf(_SC_LEVEL1_DCACHE_LINESIZE);
  return v > 0 ? static_cast<int32_t>(v) : 64;
}

WYQCORE_API int32_t ownGetFeature(uint64_t mask) { return (features() & mask) == mask ? 1 : 0; }
