// Vector allocation against the core-library probe: lengths below 1, the byte-count limit per element
// size (32-bit for the plain forms and the 32-bit _L forms, pointer width for the x86-64 _L forms), the
// core function each form calls, and real blocks writable to the last element.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "frame/probe_client.h"
#include "wyq/wyqsignal.h"

namespace {

using wyq::test::resetProbe;

struct VectorFn {
  const char* name;
  int size;  // bytes per element
  void* (*plain)(int32_t);
  void* (*wide)(intptr_t);
};

#define FN(tw, size) \
  {#tw, size, [](int32_t n) -> void* { return wyqsMalloc_##tw(n); }, [](intptr_t n) -> void* { return wyqsMalloc_##tw##_L(n); }},
const VectorFn kFns[] = {FN(8u, 1) FN(8s, 1) FN(8sc, 2) FN(16u, 2) FN(16s, 2) FN(16sc, 4) FN(32u, 4) FN(32s, 4)
                             FN(32f, 4) FN(32sc, 8) FN(32fc, 8) FN(64s, 8) FN(64f, 8) FN(64sc, 16) FN(64fc, 16)};
#undef FN

constexpr int64_t kNoCall = -1;
constexpr int64_t kMax32 = INT32_MAX;

struct Case {
  int64_t len;
  int64_t bytes;  // asked of the core library, or kNoCall
};

void run(const VectorFn& f, int64_t len, int64_t bytes, bool wide) {
  SCOPED_TRACE(std::string("wyqsMalloc_") + f.name + (wide ? "_L " : " ") + std::to_string(len));
  WyqProbeState* p = resetProbe(kProbeToken);
  if (!p) return;
  void* r = wide ? f.wide(static_cast<intptr_t>(len)) : f.plain(static_cast<int32_t>(len));
  if (bytes == kNoCall) {
    EXPECT_EQ(r, nullptr);
    EXPECT_EQ(p->calls, 0);
  } else {
    EXPECT_EQ(r, kProbeTokenPtr);
    EXPECT_EQ(p->calls, 1);
    EXPECT_EQ(p->lastFn, wide ? kProbeMallocL : kProbeMalloc);
    EXPECT_EQ(p->lastBytes, bytes);
  }
}

// For every element size: small lengths, lengths below 1, and the largest accepted length of the size
// type and the one above it.
TEST(VectorAlloc, CaseTable) {
  for (const VectorFn& f : kFns) {
    const int64_t n = f.size;
    const int64_t common[][2] = {{1, n}, {10, 10 * n}, {0, kNoCall}, {-5, kNoCall}, {INT32_MIN, kNoCall},
                                 {kMax32 / n, kMax32 / n * n}};
    for (const auto& c : common) {
      run(f, c[0], c[1], false);
      run(f, c[0], c[1], true);
    }
    if (n > 1) run(f, kMax32 / n + 1, kNoCall, false);
#if INTPTR_MAX > INT32_MAX
    const int64_t max = INT64_MAX;
    if (n > 1) run(f, kMax32 / n + 1, (kMax32 / n + 1) * n, true);
    run(f, max / n, max / n * n, true);
    if (n > 1) run(f, max / n + 1, kNoCall, true);
    run(f, INT64_MIN, kNoCall, true);
#else
    if (n > 1) run(f, kMax32 / n + 1, kNoCall, true);
#endif
  }
}

TEST(VectorAlloc, FailingCoreLibrary) {
  for (const VectorFn& f : kFns) {
    SCOPED_TRACE(f.name);
    WyqProbeState* p = resetProbe(kProbeFail);
    if (!p) return;
    EXPECT_EQ(f.plain(100), nullptr);
    EXPECT_EQ(p->lastFn, kProbeMalloc);
    EXPECT_EQ(f.wide(100), nullptr);
    EXPECT_EQ(p->lastFn, kProbeMallocL);
    EXPECT_EQ(p->calls, 2);
  }
}

TEST(VectorAlloc, RealBlocks) {
  for (const VectorFn& f : kFns) {
    SCOPED_TRACE(f.name);
    for (int wide = 0; wide < 2; ++wide) {
      WyqProbeState* p = resetProbe(kProbePass);
      if (!p) return;
      const int len = 131;
      uint8_t* v = static_cast<uint8_t*>(wide ? f.wide(len) : f.plain(len));
      ASSERT_NE(v, nullptr);
      EXPECT_EQ(p->lastBytes, int64_t{len} * f.size);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(v) % 64, 0u);
      std::memset(v, 0x5A, static_cast<size_t>(len) * f.size);
      EXPECT_EQ(v[len * f.size - 1], 0x5A);
      wyqsFree(v);
      EXPECT_EQ(p->lastFn, kProbeFree);
      EXPECT_EQ(p->lastFreed, v);
    }
  }
  WyqProbeState* p = resetProbe(kProbePass);
  if (!p) return;
  wyqsFree(nullptr);
  EXPECT_EQ(p->calls, 1);
  EXPECT_EQ(p->lastFreed, nullptr);
}

}  // namespace
