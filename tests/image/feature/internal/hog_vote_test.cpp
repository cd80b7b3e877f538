// The HOG vote row body (a register of pixels at a time plus the scalar tail) against the scalar body
// alone, bit for bit on all three planes, at every tail length and a few start offsets. The differences
// mix ordinary values with the ones that take the other paths: zeros, equal magnitudes (the octant tie),
// NaN and infinities (no vote), squares that overflow, and values whose orientation lands on a bin edge.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "image/feature/hog_vote.h"
#include "support/random.h"
#include "support/sweeps.h"

namespace {

namespace wf = wyq::WYQ_CODE::image::feature;

TEST(HogVoteRows, VectorBodyEqualsScalarBody) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const float special[] = {0.0f, -0.0f, 1.0f, -1.0f, 255.0f, -255.0f, 65535.0f, -65535.0f, 1e30f, -1e30f,
                           inf,  -inf,  nan,  1e-30f, 3.0f, -3.0f};
  for (int bins : {2, 9, 16}) {
    const float scale = static_cast<float>(bins / 3.14159265358979323846);
    for (int w : wyq::test::tailLengths())
      for (int off : {0, 1, 3}) {
        std::vector<float> gx = wyq::test::randomVector<float>(w + off, 5 + w * 3 + off);
        std::vector<float> gy = wyq::test::randomVector<float>(w + off, 7 + w * 5 + off);
        // Small integers as the integer sources give, and the specials at every lane position.
        for (int k = 0; k < w + off; ++k) {
          if (k % 3 == 0) gx[k] = static_cast<float>(k % 7 - 3), gy[k] = static_cast<float>(k % 5 - 2);
          if (k % 4 == 1) gx[k] = special[(k + w) % 16];
          if (k % 5 == 2) gy[k] = special[(k * 3 + off) % 16];
          if (k % 11 == 4) gy[k] = -gx[k];
        }
        const size_t bytes = 4 * static_cast<size_t>(w + 1);
        std::vector<uint8_t> a(3 * bytes, 0xCD), b(3 * bytes, 0xCD);
        wf::voteRow(gx.data() + off, gy.data() + off, w, scale, bins, a.data(), a.data() + bytes,
                    a.data() + 2 * bytes, 0);
        for (int k = 0; k < w; ++k)
          wf::vote(gx[off + k], gy[off + k], scale, bins, b.data(), b.data() + bytes, b.data() + 2 * bytes, k);
        ASSERT_EQ(0, std::memcmp(a.data(), b.data(), a.size())) << bins << " bins, width " << w << " offset " << off;
        for (int k = 0; k < w; ++k) {
          int16_t pair[2];
          std::memcpy(pair, a.data() + 4 * k, 4);
          ASSERT_TRUE(pair[0] >= 0 && pair[0] < bins && pair[1] >= 0 && pair[1] < bins) << "slot " << k;
        }
      }
  }
}

}  // namespace
