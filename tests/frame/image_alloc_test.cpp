// Image allocation against the core-library probe: the argument rules in order, the step and byte count
// handed to the core library, the 32-bit wrap of a 2^31 step, the pointer-width limits of the x86-64 _L
// forms, and real blocks whose rows are 64-byte aligned and writable to the last byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "frame/probe_client.h"
#include "wyq/wyqimage.h"

namespace {

using wyq::test::resetProbe;

struct ImageFn {
  const char* name;  // <type>_<layout>
  int pixel;
  void* (*plain)(int32_t, int32_t, int32_t*);
  void* (*wide)(intptr_t, intptr_t, intptr_t*);
};

#define FN(tw, layout, pixel)                                                                         \
  {#tw "_" #layout, pixel,                                                                            \
   [](int32_t w, int32_t h, int32_t* s) -> void* { return wyqiMalloc_##tw##_##layout(w, h, s); },    \
   [](intptr_t w, intptr_t h, intptr_t* s) -> void* { return wyqiMalloc_##tw##_##layout##_L(w, h, s); }},
#define LAYOUTS(tw, e) FN(tw, C1, e) FN(tw, C2, 2 * e) FN(tw, C3, 3 * e) FN(tw, C4, 4 * e) FN(tw, AC4, 4 * e)
const ImageFn kFns[] = {LAYOUTS(8u, 1) LAYOUTS(16u, 2) LAYOUTS(16s, 2) LAYOUTS(32s, 4) LAYOUTS(32f, 4)
                            LAYOUTS(32sc, 8) LAYOUTS(32fc, 8)};
#undef LAYOUTS
#undef FN

const ImageFn& fn(const char* name) {
  for (const ImageFn& f : kFns)
    if (std::strcmp(f.name, name) == 0) return f;
  ADD_FAILURE() << "no function " << name;
  return kFns[0];
}

constexpr int64_t kUntouched = 0x5A5A5A5A;  // sentinel left in the step slot
constexpr int64_t kNoCall = -1;             // the core library must not be called
constexpr int64_t kMin32 = INT32_MIN;

struct Case {
  const char* fn;
  int64_t width, height;
  int64_t step;   // expected step slot
  int64_t bytes;  // expected byte count asked for, or kNoCall
};

// Cases with the same outcome for the plain and the _L form, in every build of both word sizes.
const Case kCommon[] = {
    {"8u_C1", 1, 1, 64, 64},
    {"32fc_AC4", 1, 1, 64, 64},
    {"8u_C1", 64, 1, 64, 64},
    {"8u_C1", 65, 1, 128, 128},
    {"8u_C3", 100, 10, 320, 3200},
    {"32fc_C4", 2, 3, 64, 192},
    {"16u_C2", 7, 5, 64, 320},
    {"32sc_C3", 3, 2, 128, 256},
    {"32f_C1", 1024, 524287, 4096, 2147479552},
    {"8u_C1", 2147483647 - 63, 1, 2147483647 - 63, 2147483647 - 63},
    {"8u_C1", 0, 5, 0, kNoCall},
    {"8u_C1", 5, 0, 0, kNoCall},
    {"16s_C4", -1, 5, 0, kNoCall},
    {"16s_C4", 5, INT32_MIN, 0, kNoCall},
    {"32s_AC4", INT32_MIN, INT32_MIN, 0, kNoCall},
};

// 32-bit size limits: plain forms in every build, _L forms in the 32-bit builds.
const Case kLimits32[] = {
    {"8u_C1", 2147483647, 1, kMin32, kNoCall},            // row 2^31 - 1 rounds to a step of 2^31
    {"8u_C1", 2147483647 - 62, 1, kMin32, kNoCall},
    {"16s_C3", 357913941, 1, kMin32, kNoCall},            // row 2147483646
    {"16s_C3", 357913942, 1, 0, kNoCall},                 // row 2147483652
    {"32fc_C4", 67108864, 1, 0, kNoCall},                 // row 2^31
    {"32fc_C4", 67108863, 1, kMin32, kNoCall},            // row 2^31 - 32
    {"32fc_C4", 67108862, 1, 2147483584, 2147483584},
    {"32fc_C4", 67108862, 2, 2147483584, kNoCall},
    {"32f_C1", 1024, 524288, 4096, kNoCall},              // exactly 2^31 bytes
    {"8u_C1", 2147483647 - 63, 2, 2147483647 - 63, kNoCall},
    {"8u_C4", 2, 33554432, 64, kNoCall},                  // 2^31 bytes
    {"8u_C4", 2, 33554431, 64, 2147483584},
};

#if INTPTR_MAX > INT32_MAX
constexpr int64_t kMax64 = INT64_MAX;
// Pointer-width limits of the x86-64 _L forms.
const Case kLimits64[] = {
    {"8u_C1", 2147483647, 1, 2147483648LL, 2147483648LL},
    {"16s_C3", 357913942, 1, 2147483712LL, 2147483712LL},
    {"32fc_C4", 67108864, 1, 2147483648LL, 2147483648LL},
    {"8u_C4", 2, 33554432, 64, 2147483648LL},
    {"32f_C1", 1024, 524288, 4096, 2147483648LL},
    {"8u_C1", 2147483647 - 63, 2, 2147483647 - 63, 4294967168LL},
    {"32fc_C4", 67108862, 2, 2147483584, 4294967168LL},
    {"8u_C1", kMax64, 1, INT64_MIN, kNoCall},             // row 2^63 - 1 rounds to 2^63
    {"32fc_C4", (kMax64 >> 5) + 1, 1, 0, kNoCall},        // row 2^63
    {"32fc_C4", kMax64 >> 5, 1, INT64_MIN, kNoCall},      // row 2^63 - 32
    {"16u_C3", kMax64 / 6 + 1, 1, 0, kNoCall},
    {"8u_C1", 64, (kMax64 >> 6), 64, (kMax64 >> 6) * 64},
    {"8u_C1", 64, (kMax64 >> 6) + 1, 64, kNoCall},        // 2^63 bytes
    {"32sc_C1", 1 << 20, kMax64, 8 << 20, kNoCall},
    {"8u_C1", 1, INT64_MIN, 0, kNoCall},
};
#endif

void runPlain(const Case& c) {
  SCOPED_TRACE(std::string("wyqiMalloc_") + c.fn + " " + std::to_string(c.width) + " x " +
               std::to_string(c.height));
  WyqProbeState* p = resetProbe(kProbeToken);
  if (!p) return;
  int32_t step = static_cast<int32_t>(kUntouched);
  void* r = fn(c.fn).plain(static_cast<int32_t>(c.width), static_cast<int32_t>(c.height), &step);
  EXPECT_EQ(step, c.step);
  if (c.bytes == kNoCall) {
    EXPECT_EQ(r, nullptr);
    EXPECT_EQ(p->calls, 0);
  } else {
    EXPECT_EQ(r, kProbeTokenPtr);
    EXPECT_EQ(p->calls, 1);
    EXPECT_EQ(p->lastFn, kProbeMalloc);
    EXPECT_EQ(p->lastBytes, c.bytes);
  }
}

void runWide(const Case& c) {
  SCOPED_TRACE(std::string("wyqiMalloc_") + c.fn + "_L " + std::to_string(c.width) + " x " +
               std::to_string(c.height));
  WyqProbeState* p = resetProbe(kProbeToken);
  if (!p) return;
  intptr_t step = static_cast<intptr_t>(kUntouched);
  void* r = fn(c.fn).wide(static_cast<intptr_t>(c.width), static_cast<intptr_t>(c.height), &step);
  EXPECT_EQ(static_cast<int64_t>(step), c.step);
  if (c.bytes == kNoCall) {
    EXPECT_EQ(r, nullptr);
    EXPECT_EQ(p->calls, 0);
  } else {
    EXPECT_EQ(r, kProbeTokenPtr);
    EXPECT_EQ(p->calls, 1);
    EXPECT_EQ(p->lastFn, kProbeMallocL);
    EXPECT_EQ(p->lastBytes, c.bytes);
  }
}

TEST(ImageAlloc, CaseTable) {
  for (const Case& c : kCommon) {
    runPlain(c);
    runWide(c);
  }
  for (const Case& c : kLimits32) {
    runPlain(c);
#if INTPTR_MAX == INT32_MAX
    runWide(c);
#endif
  }
#if INTPTR_MAX > INT32_MAX
  for (const Case& c : kLimits64) runWide(c);
#endif
}

// Every type and layout: its pixel size fixes the step; a null step pointer is never written nor the
// sizes looked at; a failing core library leaves the step written.
TEST(ImageAlloc, EveryFunction) {
  for (const ImageFn& f : kFns) {
    SCOPED_TRACE(f.name);
    const int64_t step = (100LL * f.pixel + 63) / 64 * 64;
    runPlain({f.name, 100, 3, step, step * 3});
    runWide({f.name, 100, 3, step, step * 3});

    const int64_t sizes[][2] = {{10, 10}, {0, 10}, {-1, -1}, {INT32_MAX, INT32_MAX}};
    for (const auto& s : sizes) {
      WyqProbeState* p = resetProbe(kProbeToken);
      if (!p) return;
      EXPECT_EQ(f.plain(static_cast<int32_t>(s[0]), static_cast<int32_t>(s[1]), nullptr), nullptr);
      EXPECT_EQ(f.wide(static_cast<intptr_t>(s[0]), static_cast<intptr_t>(s[1]), nullptr), nullptr);
      EXPECT_EQ(p->calls, 0);
    }

    WyqProbeState* p = resetProbe(kProbeFail);
    if (!p) return;
    int32_t s32 = 0;
    intptr_t sw = 0;
    EXPECT_EQ(f.plain(100, 3, &s32), nullptr);
    EXPECT_EQ(p->lastFn, kProbeMalloc);
    EXPECT_EQ(f.wide(100, 3, &sw), nullptr);
    EXPECT_EQ(p->lastFn, kProbeMallocL);
    EXPECT_EQ(s32, step);
    EXPECT_EQ(sw, step);
  }
}

// Real blocks: the block and so every row start is 64-byte aligned, the whole of step x height is
// writable, and wyqiFree hands the block (or null) back to the core library unchanged.
TEST(ImageAlloc, RealBlocks) {
  for (const ImageFn& f : kFns) {
    SCOPED_TRACE(f.name);
    for (int wide = 0; wide < 2; ++wide) {
      WyqProbeState* p = resetProbe(kProbePass);
      if (!p) return;
      const int32_t width = 37, height = 5;
      int64_t step = 0;
      uint8_t* img;
      if (wide) {
        intptr_t s = 0;
        img = static_cast<uint8_t*>(f.wide(width, height, &s));
        step = s;
      } else {
        int32_t s = 0;
        img = static_cast<uint8_t*>(f.plain(width, height, &s));
        step = s;
      }
      ASSERT_NE(img, nullptr);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(img) % 64, 0u);
      EXPECT_EQ(step % 64, 0);
      EXPECT_GE(step, width * f.pixel);
      std::memset(img, 0xA5, static_cast<size_t>(step * height));
      EXPECT_EQ(img[step * height - 1], 0xA5);
      wyqiFree(img);
      EXPECT_EQ(p->lastFn, kProbeFree);
      EXPECT_EQ(p->lastFreed, img);
    }
  }
  WyqProbeState* p = resetProbe(kProbePass);
  if (!p) return;
  wyqiFree(nullptr);
  EXPECT_EQ(p->calls, 1);
  EXPECT_EQ(p->lastFn, kProbeFree);
  EXPECT_EQ(p->lastFreed, nullptr);
}

}  // namespace
