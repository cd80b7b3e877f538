// The threshold row kernel with cache-bypassing stores asked for and not: the same bytes for every form
// and 16u layout, at every width to 131 elements' pixels, destinations at every element offset from a
// register boundary (and one off the element grid, where no bypass can start), rows padded.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "image/threshold/threshold.h"
#include "support/buffers.h"
#include "support/random.h"

namespace {

namespace th = wyq::WYQ_CODE::image::threshold;
using namespace wyq::test;

template <th::Form F, int CH>
void bothWays() {
  const Wyq16u c[4][4] = {{100, 0x8000, 7, 0xFFFF}, {1, 2, 3, 4}, {0x9000, 0x8000, 70, 0xFFFF}, {9, 8, 7, 6}};
  for (int w = 1; w <= 131; ++w)
    for (int off = 0; off <= 66; off += 2) {
      const int offset = off == 66 ? 1 : off;
      const int h = 1 + w % 3;
      const size_t rb = static_cast<size_t>(w) * CH * 2;
      SentinelImage<uint8_t> a(static_cast<int>(rb), h, 6, (w * 7) % 64), d1(static_cast<int>(rb), h, 10, offset % 64),
          d2(static_cast<int>(rb), h, 10, offset % 64);
      for (int y = 0; y < h; ++y) {
        fillRandom(a.row(y), rb, 100 + w * 7 + y);
        fillRandom(d1.row(y), rb, 5 + y);
        std::memcpy(d2.row(y), d1.row(y), rb);
      }
      auto run = [&](SentinelImage<uint8_t>& d, bool bypass) {
        th::thresholdRegion<F, Wyq16u, CH, false>(reinterpret_cast<const Wyq16u*>(a.data()), a.step(),
                                                  reinterpret_cast<Wyq16u*>(d.data()), d.step(), w, h, c, bypass);
      };
      run(d1, false);
      run(d2, true);
      for (int y = 0; y < h; ++y) ASSERT_EQ(std::memcmp(d1.row(y), d2.row(y), rb), 0) << "width " << w << " offset " << offset;
      ASSERT_TRUE(d2.intact());
      ASSERT_TRUE(d1.intact());
    }
}

TEST(ImageThresholdKernel, BypassWritesTheSameBytes) {
  bothWays<th::Form::ClampGT, 1>();
  bothWays<th::Form::ClampLT, 3>();
  bothWays<th::Form::ValGT, 4>();
  bothWays<th::Form::ValLT, 1>();
  bothWays<th::Form::ValLTGT, 3>();
}

}  // namespace
