// Shared pieces of the statistics tests: source data placed at any byte offset, float data whose
// magnitudes spread over many binades (so that a different order of additions shows in the last bits),
// and the loop over lengths and offsets.
#ifndef WYQ_TESTS_SIGNAL_STATS_REFERENCE_H
#define WYQ_TESTS_SIGNAL_STATS_REFERENCE_H

#include <cstdint>
#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/random.h"
#include "support/sweeps.h"

namespace wyq::test {

// A copy of v whose first element sits `offset` bytes past a 64-byte boundary.
template <class T>
struct Placed {
  Placed(const std::vector<T>& v, size_t offset) : buf(v.size(), offset) {
    std::memcpy(static_cast<void*>(buf.data()), v.data(), v.size() * sizeof(T));
  }
  const T* data() const { return buf.data(); }
  SentinelBuffer<T> buf;
};

// Values +-u * 2^e, u uniform in [1, 2), e in [-12, 12]: sums of them round differently in almost every
// grouping.
template <class F>
std::vector<F> spreadValues(size_t n, uint64_t seed) {
  std::vector<F> v(n);
  Rng r(seed);
  for (auto& x : v) {
    const double u = 1.0 + static_cast<double>(r.next() >> 11) * 0x1p-53;
    const int e = static_cast<int>(r.next() % 25) - 12;
    x = static_cast<F>((r.next() & 1 ? -u : u) * static_cast<double>(1u << (e + 12)) * 0x1p-12);
  }
  return v;
}

// Lengths 1 ... 131 at every offset 0 ... 63 (in steps of `offsetStep`), the longer lengths of lengths()
// at offsets 0 and 4 and one odd offset.
template <class Fn>
void forLengthsAndOffsets(Fn&& fn, int offsetStep = 1) {
  for (int len : lengths()) {
    if (len <= kTailMax) {
      for (int off = 0; off < 64; off += offsetStep) fn(len, off);
    } else {
      for (int off : {0, 4, 9}) fn(len, off);
    }
  }
}

}  // namespace wyq::test

#endif
