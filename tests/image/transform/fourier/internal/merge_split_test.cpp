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

// The channel split and merge of the multi-channel rows against the plain per-pixel loops, every width
// through two vector steps plus each tail, the row and the planes at every 4-byte offset of a 16-byte line,
// the planes adjacent and apart: C3, C4 and AC4, whose channel 3 is neither read (a NaN there changes no
// plane) nor written.
TEST(FourierKernels, ChannelSplitAndMergeMatchThePixelLoops) {
  struct Layout {
    int K, T;
  };
  for (Layout l : {Layout{3, 3}, Layout{4, 4}, Layout{4, 3}})
    for (int w = 1; w <= 17; ++w)
      for (size_t off : {0, 1, 2, 3})
        for (size_t poff : {0, 1, 2, 3}) {
          const size_t n = static_cast<size_t>(w), floats = n * l.K, stride = n + poff;
          std::vector<float> row(floats + 8), planes(stride * l.T + 8), want(stride * l.T);
          fillRandom(row.data(), row.size(), w * 7 + l.K, 0.2);
          float* r = row.data() + off;
          float* p = planes.data() + poff;
          if (l.T == 3 && l.K == 4)
            for (size_t x = 0; x < n; ++x) r[4 * x + 3] = __builtin_nanf("");
          for (size_t x = 0; x < n; ++x)
            for (int c = 0; c < l.T; ++c) want[c * stride + x] = r[x * l.K + c];
          const std::vector<float> before = row;
          wyqi_chanSplit_32f(r, l.K, l.T, p, w, stride);
          for (int c = 0; c < l.T; ++c)
            ASSERT_EQ(std::memcmp(p + c * stride, want.data() + c * stride, n * 4), 0)
                << l.K << l.T << " " << w << " " << off << " plane " << c;
          // Back over a row whose transformed channels are cleared: the row as it was, bytes around it kept.
          for (size_t x = 0; x < n; ++x)
            for (int c = 0; c < l.T; ++c) r[x * l.K + c] = 0.0f;
          wyqi_chanMerge_32f(p, l.K, l.T, r, w, stride);
          ASSERT_EQ(std::memcmp(row.data(), before.data(), row.size() * 4), 0)
              << l.K << l.T << " " << w << " " << off << " " << poff;
        }
}

// The same moves with the row and the planes flush against a no-access page on either side: the quads read
// and write only their own pixels (the planes' last float ends the mapping, or the row's first float
// starts it).
TEST(FourierKernels, ChannelSplitAndMergeStayInsideTheirArrays) {
  struct Layout {
    int K, T;
  };
  GuardedArena rows(4096), planes(4096);
  for (Layout l : {Layout{3, 3}, Layout{4, 4}, Layout{4, 3}})
    for (int w = 1; w <= 13; ++w)
      for (Guard side : {Guard::After, Guard::Before}) {
        guardNote("K %d T %d width %d side %d", l.K, l.T, w, side == Guard::After);
        const size_t n = static_cast<size_t>(w), floats = n * l.K;
        std::vector<float> row(floats), want(n * l.T);
        fillRandom(row.data(), row.size(), w * 5 + l.K, 0.3);
        for (size_t x = 0; x < n; ++x)
          for (int c = 0; c < l.T; ++c) want[c * n + x] = row[x * l.K + c];
        float* r = rows.place(row, side);
        float* p = planes.room<float>(n * l.T, side);
        wyqi_chanSplit_32f(r, l.K, l.T, p, w, n);
        ASSERT_EQ(std::memcmp(p, want.data(), want.size() * 4), 0) << l.K << l.T << " " << w;
        for (size_t x = 0; x < n; ++x)
          for (int c = 0; c < l.T; ++c) r[x * l.K + c] = 0.0f;
        wyqi_chanMerge_32f(p, l.K, l.T, r, w, n);
        ASSERT_EQ(std::memcmp(r, row.data(), row.size() * 4), 0) << l.K << l.T << " " << w;
      }
}

}  // namespace
