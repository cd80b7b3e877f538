// The column gather and scatter kernels: value k of row r lands at element k * len + r, split puts every
// bit pattern back (NaN payloads included), at aligned and unaligned addresses, odd and even lengths and
// steps that are and are not multiples of 16; nothing outside the eight columns is touched.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "image/transform/fourier/fourier.h"
#include "support/buffers.h"
#include "support/random.h"

namespace {

using namespace wyq::WYQ_CODE::image::fourier;
using namespace wyq::test;

TEST(FourierKernels, MergeAndSplitMoveBitPatterns) {
  for (int len : {1, 2, 3, 8, 17, 64})
    for (size_t offset : {0, 4, 8, 16})
      for (int gap : {0, 8, 16, 24}) {
        SentinelImage<Wyq32fc> img(8, len, gap, offset);
        std::vector<Wyq32fc> want(8 * len);
        fillRandom(reinterpret_cast<float*>(want.data()), 2 * want.size(), len * 31 + gap, 0.2);
        for (int r = 0; r < len; ++r) std::memcpy(img.row(r), &want[8 * r], 64);
        std::vector<Wyq32fc> buf(8 * len + 8);
        Wyq32fc* b = buf.data() + (offset ? 1 : 0);
        wyqi_cDftMerge_32fc(img.data(), img.step(), b, len);
        for (int r = 0; r < len; ++r)
          for (int k = 0; k < 8; ++k)
            ASSERT_EQ(std::memcmp(&b[k * len + r], &want[8 * r + k], 8), 0) << len << " " << r << " " << k;
        for (int r = 0; r < len; ++r) std::memset(img.row(r), 0, 64);
        wyqi_cDftSplit_32fc(img.data(), img.step(), b, len);
        for (int r = 0; r < len; ++r) ASSERT_EQ(std::memcmp(img.row(r), &want[8 * r], 64), 0) << r;
        EXPECT_TRUE(img.intact());
      }
}

}  // namespace
