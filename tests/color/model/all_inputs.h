// All 2^24 inputs of an 8u three-component conversion in one 4096 × 4096 image (input c holds the bytes
// c >> 16, c >> 8, c in channels 0, 1, 2), converted by one call and compared with a per-pixel reference.
// The builds run the same scalar code and agree bit for bit (each test's BuildsAgree case), so the full
// sweep runs in the widest build of each word size only, and not in the sanitizer tree, whose region
// sweeps check the memory accesses; this keeps the suite's time down.
#ifndef WYQ_TESTS_COLOR_MODEL_ALL_INPUTS_H
#define WYQ_TESTS_COLOR_MODEL_ALL_INPUTS_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "support/test_code.h"
#include "wyq/wyqtypes.h"

namespace wyq::test::color {

inline bool fullSweepBuild() {
  if (librarySanitized()) return false;
  const char* c = WYQ_TEST_CODE;
  return std::strcmp(c, "j8") == 0 || std::strcmp(c, "r8") == 0;
}

// The image of every input with `ch` channels; channel 3 holds a pattern that must not matter.
inline std::vector<Wyq8u> allInputs(int ch) {
  std::vector<Wyq8u> v(size_t(ch) << 24);
  for (uint32_t c = 0; c < (1u << 24); ++c) {
    Wyq8u* p = &v[size_t(c) * ch];
    p[0] = Wyq8u(c >> 16), p[1] = Wyq8u(c >> 8), p[2] = Wyq8u(c);
    if (ch == 4) p[3] = Wyq8u(c * 7 + 1);
  }
  return v;
}

// call(src, srcStep, dst, dstStep, roi) over all inputs of `ch` channels; ref(const Wyq8u* in, Wyq8u* out)
// writes three bytes. Channel 3 of the destination must keep 0xA5.
template <class Call, class Ref>
::testing::AssertionResult allInputsMatch(int ch, Call&& call, Ref&& ref) {
  const int n = 4096;
  const std::vector<Wyq8u> src = allInputs(ch);
  std::vector<Wyq8u> dst(src.size(), 0xA5);
  const StatusCode st = call(src.data(), n * ch, dst.data(), n * ch, Size2D{n, n});
  if (st != StatusOk) return ::testing::AssertionFailure() << "status " << st;
  for (uint32_t c = 0; c < (1u << 24); ++c) {
    Wyq8u want[3];
    ref(&src[size_t(c) * ch], want);
    const Wyq8u* got = &dst[size_t(c) * ch];
    if (got[0] != want[0] || got[1] != want[1] || got[2] != want[2] || (ch == 4 && got[3] != 0xA5))
      return ::testing::AssertionFailure() << "input " << int(src[size_t(c) * ch]) << "," << int(src[size_t(c) * ch + 1])
                                           << "," << int(src[size_t(c) * ch + 2]) << ": got " << int(got[0]) << ","
                                           << int(got[1]) << "," << int(got[2]) << " expected " << int(want[0]) << ","
                                           << int(want[1]) << "," << int(want[2]);
  }
  return ::testing::AssertionSuccess();
}

}  // namespace wyq::test::color

#endif
