// The bit-run copy against a bit loop: every length 1 .. 40 and every pair of offsets, the destination bits
// before and after the run kept, and nothing read after the byte that holds the last source pixel.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/random.h"
#include "vision/morph/morph.h"

namespace wyq::WYQ_CODE::morph {
namespace {

TEST(MorphCopy1u, MatchesABitLoop) {
  test::Rng rng(3);
  for (int len = 1; len <= 40; ++len)
    for (int so = 0; so < 8; ++so)
      for (int dof = 0; dof < 8; ++dof) {
        const size_t srcBytes = static_cast<size_t>((so + len + 7) / 8);
        test::GuardedBuffer<uint8_t> src(srcBytes, test::Guard::After);
        for (size_t i = 0; i < srcBytes; ++i) src[i] = static_cast<uint8_t>(rng.next());
        std::vector<uint8_t> dst(8), want(8);
        for (auto& b : dst) b = static_cast<uint8_t>(rng.next());
        want = dst;
        for (int i = 0; i < len; ++i) {
          const int sb = (src[(so + i) >> 3] >> ((so + i) & 7)) & 1;
          const int p = dof + i;
          want[p >> 3] = static_cast<uint8_t>((want[p >> 3] & ~(1 << (p & 7))) | (sb << (p & 7)));
        }
        copy1u(src.data(), so, dst.data(), dof, len);
        ASSERT_EQ(dst, want) << len << " " << so << " " << dof;
      }
}

}  // namespace
}  // namespace wyq::WYQ_CODE::morph
