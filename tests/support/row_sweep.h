// Row sweeps: one call of a row function over every tail length and start offset, checked against a reference
// computed in the test, with sentinel margins around the destination, an unchanged source, and a guard-page
// pass for reads and writes past either end.
//
//   sweepRow<Wyq16s, Wyq32f>(fill, call, ref);   // call(src, dst, len) -> StatusCode
//                                                  // ref(src, want, len) fills the expected row
// Element counts: the source holds len * SrcPer elements of S and the destination len * DstPer of D
// (3 bytes per 24-bit sample).
#ifndef WYQ_TESTS_SUPPORT_ROW_SWEEP_H
#define WYQ_TESTS_SUPPORT_ROW_SWEEP_H

#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/compare.h"
#include "support/random.h"
#include "support/sweeps.h"
#include "wyq/wyqtypes.h"

namespace wyq::test::rows {

// Full: every tail length at all 64 offsets and the large lengths at a spread of offsets. Light (for
// repeating one kernel over many parameter classes): the tail lengths and one large one at a few offsets.
enum class Shape { Full, Light };

inline std::vector<int> offsetsFor(int len, Shape shape = Shape::Full) {
  if (shape == Shape::Light) return {0, 5, 8, 32 + 13};
  if (len <= kTailMax) return offsets();
  return {0, 1, 3, 17, 32, 63};
}
inline std::vector<int> lengthsFor(Shape shape) {
  if (shape == Shape::Full) return lengths();
  std::vector<int> v = tailLengths();
  v.push_back(1031);
  return v;
}

template <class S, int SrcPer = 1, class D, int DstPer = 1, class Fill, class Call, class Ref>
void sweepRow(Fill fill, Call call, Ref ref, Shape shape = Shape::Full, uint64_t seed = 1) {
  for (int len : lengthsFor(shape)) {
    const size_t ns = static_cast<size_t>(len) * SrcPer, nd = static_cast<size_t>(len) * DstPer;
    std::vector<S> input(ns);
    std::vector<D> want(nd);
    for (int off : offsetsFor(len, shape)) {
      fill(input.data(), ns, seed + 131 * static_cast<uint64_t>(len) + off);
      ref(input.data(), want.data(), len);
      SentinelBuffer<S> src(ns, (off * 37 + 11) % 64);
      std::memcpy(static_cast<void*>(src.data()), input.data(), ns * sizeof(S));
      SentinelBuffer<D> dst(nd, off);
      ASSERT_EQ(call(src.data(), dst.data(), len), StatusOk) << "len " << len << " offset " << off;
      ASSERT_TRUE(equalBits(dst.data(), want.data(), nd)) << "len " << len << " dst offset " << off;
      ASSERT_TRUE(dst.intact()) << "len " << len << " offset " << off;
      ASSERT_TRUE(src.intact());
      ASSERT_EQ(std::memcmp(src.data(), input.data(), ns * sizeof(S)), 0) << "source changed, len " << len;
    }
    if (len <= kTailMax && shape == Shape::Full) {
      // Reads and writes right up to a no-access page on either side.
      for (Guard g : {Guard::After, Guard::Before}) {
        GuardedBuffer<S> src(ns, g);
        GuardedBuffer<D> dst(nd, g);
        std::memcpy(static_cast<void*>(src.data()), input.data(), ns * sizeof(S));
        ASSERT_EQ(call(src.data(), dst.data(), len), StatusOk);
        ASSERT_TRUE(equalBits(dst.data(), want.data(), nd)) << "guarded, len " << len;
      }
    }
  }
}

// In place: call(buf, len) over the same lengths and offsets; ref(src, want, len) as above.
template <class T, class Fill, class Call, class Ref>
void sweepInPlace(Fill fill, Call call, Ref ref, Shape shape = Shape::Full, uint64_t seed = 7) {
  for (int len : lengthsFor(shape)) {
    std::vector<T> input(len), want(len);
    for (int off : offsetsFor(len, shape)) {
      fill(input.data(), input.size(), seed + 131 * static_cast<uint64_t>(len) + off);
      ref(input.data(), want.data(), len);
      SentinelBuffer<T> buf(len, off);
      std::memcpy(static_cast<void*>(buf.data()), input.data(), len * sizeof(T));
      ASSERT_EQ(call(buf.data(), len), StatusOk) << "len " << len << " offset " << off;
      ASSERT_TRUE(equalBits(buf.data(), want.data(), len)) << "in place, len " << len << " offset " << off;
      ASSERT_TRUE(buf.intact());
    }
  }
}

template <class T>
auto randomFill(double edgeRate = 0.15) {
  return [edgeRate](T* p, size_t n, uint64_t seed) { fillRandom(p, n, seed, edgeRate); };
}

// Random bit patterns (every class of a floating type, NaN payloads included).
template <class T>
auto bitsFill() {
  static_assert(sizeof(T) <= sizeof(uint64_t), "one random word per element");
  return [](T* p, size_t n, uint64_t seed) {
    Rng r(seed);
    for (size_t i = 0; i < n; ++i) {
      const uint64_t v = r.next();
      std::memcpy(&p[i], &v, sizeof(T));
    }
  };
}

// Runs f with the MXCSR set to `word` and checks that the call left it exactly so (rounding field and
// flush-to-zero; flags are cleared in `word` and ignored afterwards).
template <class F>
::testing::AssertionResult keepsMxcsr(uint32_t word, F f) {
  const uint32_t saved = _mm_getcsr();
  _mm_setcsr(word);
  f();
  const uint32_t after = _mm_getcsr();
  _mm_setcsr(saved);
  if ((after & 0xFFC0) != (word & 0xFFC0))
    return ::testing::AssertionFailure() << std::hex << "MXCSR 0x" << word << " became 0x" << after;
  return ::testing::AssertionSuccess();
}

constexpr uint32_t kMxcsrDefault = 0x1F80, kMxcsrTowardZero = 0x7F80, kMxcsrFlushZero = 0x9F80,
                   kMxcsrDown = 0x3F80;

}  // namespace wyq::test::rows

#endif
