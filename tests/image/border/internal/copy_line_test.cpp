// The border families' row copy of ranges apart against d[k] = s[k]: the register loop on its own at every
// tail length from one register up, and the row copy across its three ranges (register copy below 2 KiB,
// register loop, string move) at every destination offset, with sentinels around the destination and both
// ranges against guard pages on either side.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "image/border/border.h"
#include "support/buffers.h"
#include "support/random.h"
#include "support/sweeps.h"

namespace {

using namespace wyq::WYQ_CODE::image::border;
using namespace wyq::test;

using Copy = void (*)(const uint8_t*, uint8_t*, uint64_t);

void expectCopies(Copy copy, const char* name, const std::vector<int>& lens, const std::vector<int>& dstOffsets) {
  int seed = 1;
  for (int n : lens)
    for (int off : dstOffsets) {
      SentinelBuffer<uint8_t> in(n, (off * 7 + 3) % 64), out(n, off);
      fillRandom(in.data(), n, seed++);
      std::vector<uint8_t> before(in.data(), in.data() + n);
      copy(in.data(), out.data(), n);
      for (int k = 0; k < n; ++k)
        ASSERT_EQ(out[k], before[k]) << name << " length " << n << " offset " << off << " byte " << k;
      ASSERT_TRUE(out.intact()) << name << " length " << n << " offset " << off;
      ASSERT_TRUE(in.intact());
      for (int k = 0; k < n; ++k) ASSERT_EQ(in[k], before[k]) << name << ": source changed";
    }
  GuardedArena src(8192), dst(8192);
  for (Guard side : {Guard::After, Guard::Before})
    for (int n : lens) {
      std::vector<uint8_t> v(n);
      fillRandom(v.data(), n, seed++);
      const uint8_t* s = src.place(v, side);
      uint8_t* d = dst.room<uint8_t>(n, side);
      guardNote("%s length %d against the guard %s", name, n, side == Guard::After ? "after" : "before");
      copy(s, d, n);
      for (int k = 0; k < n; ++k) ASSERT_EQ(d[k], v[k]) << name << " guarded, length " << n << " byte " << k;
    }
}

TEST(BorderRowCopy, RegisterLoopAtEveryTail) {
  std::vector<int> lens;
  for (int n = static_cast<int>(sizeof(wyq::WYQ_CODE::simd::VMove)); n <= kTailMax; ++n) lens.push_back(n);
  lens.push_back(2047);
  expectCopies(registerLine, "registerLine", lens, offsets());
}

TEST(BorderRowCopy, EachRangeOfTheRowCopy) {
  std::vector<int> lens = {2047, static_cast<int>(kStringRowFrom) - 1, static_cast<int>(kStringRowFrom),
                           4096 + 35};
  for (int t = 0; t <= kTailMax; ++t) lens.push_back(2048 + t);
  expectCopies(copyLine, "copyLine", lens, offsets());
}

}  // namespace
