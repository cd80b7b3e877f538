// What the depth-conversion tests share: an element-rule reference written over every region shape (typed
// element access at any byte offset), and a caller environment for the MXCSR checks.
#ifndef WYQ_TESTS_IMAGE_CONVERT_SWEEP_H
#define WYQ_TESTS_IMAGE_CONVERT_SWEEP_H

#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "support/image_sweep.h"
#include "wyq/wyqimage.h"

namespace wyq::test::images {

template <class T>
inline T loadAt(const uint8_t* p, size_t i) {
  T v;
  std::memcpy(&v, p + i * sizeof(T), sizeof(T));
  return v;
}
template <class T>
inline void storeAt(uint8_t* p, size_t i, T v) {
  std::memcpy(p + i * sizeof(T), &v, sizeof(T));
}

// Steps a form accepts: any (zero and negative included) or only positive ones.
inline bool positiveSteps(const Shape& s) {
  return (s.src == Steps::Packed || s.src == Steps::Padded) && (s.dst == Steps::Packed || s.dst == Steps::Padded);
}

// Every shape the form accepts: sources of `stride` elements per pixel (filled by fill(row, elements, seed)
// when given, random bytes otherwise), destinations whose channels 0 .. written-1 get rule(x) and whose
// other bytes stay; call(src, srcStep, dst, dstStep, roi) must return StatusOk and write exactly that.
template <class S, class D, class Rule, class Call, class Fill>
void sweepForm(const char* name, int stride, int written, bool anySteps, Rule rule, Call call, Fill fill) {
  uint64_t seed = 101;
  for (const Shape& s : regionShapes()) {
    if (!anySteps && !positiveSteps(s)) continue;
    const size_t n = static_cast<size_t>(s.width) * stride;
    SourceImage src(n * sizeof(S), s.height, s.src, s.srcPlace, seed++);
    for (int y = 0; y < (s.src == Steps::Zero ? 1 : s.height); ++y) fill(src.row(y), n, seed + 7 * y);
    DestImage dst(n * sizeof(D), s.height, s.dst, s.dstOffset, seed++);
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x)
        for (int c = 0; c < written; ++c) {
          const size_t i = static_cast<size_t>(x) * stride + c;
          storeAt<D>(dst.want(y), i, rule(loadAt<S>(src.row(y), i)));
        }
    ASSERT_EQ(call(reinterpret_cast<const S*>(src.origin()), src.step(), reinterpret_cast<D*>(dst.origin()),
                   dst.step(), Size2D{s.width, s.height}),
              StatusOk)
        << name << " " << s;
    ASSERT_TRUE(dst.matches()) << name << " " << s;
  }
}
struct RandomBytes {
  void operator()(uint8_t*, size_t, uint64_t) const {}  // SourceImage rows start random
};

// Runs f with the MXCSR set to `word` (flags clear) and checks that the control bits (rounding field, DAZ,
// FZ, masks) and the invalid flag are as they were afterwards; with exceptions unmasked a trap ends the test.
template <class F>
::testing::AssertionResult keepsControl(uint32_t word, F f) {
  const uint32_t saved = _mm_getcsr();
  _mm_setcsr(word);
  f();
  const uint32_t after = _mm_getcsr();
  _mm_setcsr(saved);
  if ((after & ~0x3Eu) != (word & ~0x3Eu))
    return ::testing::AssertionFailure() << std::hex << "MXCSR 0x" << word << " became 0x" << after;
  return ::testing::AssertionSuccess();
}
// Caller environments: default, toward zero, down, up, DAZ and FZ with every exception unmasked.
constexpr uint32_t kCallerWords[] = {0x1F80, 0x7F80, 0x3F80, 0x5F80, 0x8040, 0x0000, 0x9FC0};

}  // namespace wyq::test::images

#endif
