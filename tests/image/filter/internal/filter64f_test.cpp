// The double-precision body's column filter: with and without a work buffer (taps kept as lane pairs in
// it, or in registers), at widths on both sides of 16 and at every alignment of the buffer, one result: the
// sum from the top row down.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "image/filter/general/general.h"
#include "support/random.h"
#include "wyqcore.h"

using namespace wyq::WYQ_CODE::image::filter::general;

TEST(Filter64fKernels, ColumnWorkBufferChangesNothing) {
  wyq::test::Rng rng(9);
  for (int kh : {1, 2, 3, 5, 9})
    for (int w : {1, 15, 16, 17, 40}) {
      const int h = 3, rows = h + kh - 1, step = w * 8 + 8;
      std::vector<uint8_t> src(static_cast<size_t>(rows) * step);
      for (int y = 0; y < rows; ++y)
        for (int x = 0; x < w; ++x) {
          const double v = (rng.unit() - 0.5) * 1e6;
          std::memcpy(&src[y * step + x * 8], &v, 8);
        }
      std::vector<double> taps(kh);
      for (double& t : taps) t = rng.unit() - 0.5;
      std::vector<double> a(w * h), b(w * h);
      std::vector<uint8_t> work(32 * kh + 16);
      filter64f(src.data(), step, reinterpret_cast<uint8_t*>(a.data()), w * 8, w, h, taps.data() + kh - 1, 1, kh,
                nullptr);
      for (int shift : {0, 1, 8}) {
        filter64f(src.data(), step, reinterpret_cast<uint8_t*>(b.data()), w * 8, w, h, taps.data() + kh - 1, 1, kh,
                  work.data() + shift);
        ASSERT_EQ(std::memcmp(a.data(), b.data(), a.size() * 8), 0) << kh << " " << w << " " << shift;
      }
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          double s = 0;
          for (int r = 0; r < kh; ++r) {
            double v;
            std::memcpy(&v, &src[(y + r) * step + x * 8], 8);
            const double p = v * taps[kh - 1 - r];
            s = r == 0 ? p : s + p;
          }
          ASSERT_EQ(std::memcmp(&s, &a[y * w + x], 8), 0) << kh << " " << w;
        }
    }
}

// A region of at least the largest cache (width x height x 16 bytes) is written with cache-bypassing
// stores; the values are those of ordinary stores (a null work buffer never bypasses the cache).
TEST(Filter64fKernels, CacheBypassingColumnStores) {
  int32_t cache = 0;
  if (wyqGetMaxCacheSizeB(&cache) != 0 || cache <= 0) GTEST_SKIP() << "no cache size";
  const int w = 2051, h = static_cast<int>(static_cast<int64_t>(cache) / (16 * 2048) + 2), kh = 4;
  const int64_t step = w * 8 + 24;
  std::vector<uint8_t> src(static_cast<size_t>(h + kh - 1) * step + 64);
  wyq::test::Rng rng(4);
  for (size_t i = 0; i + 8 <= src.size(); i += 8) {
    const double v = rng.unit() * 100 - 50;
    std::memcpy(&src[i], &v, 8);
  }
  const double taps[kh] = {0.25, -1.5, 0.125, 3.0};
  std::vector<double> a(static_cast<size_t>(w) * h + 1), b(static_cast<size_t>(w) * h + 1);
  std::vector<uint8_t> work(32 * kh);
  // The destination starts 8 bytes past a 16-byte boundary in one call: the first output is stored alone.
  filter64f(src.data(), step, reinterpret_cast<uint8_t*>(a.data() + 1), w * 8, w, h, taps + kh - 1, 1, kh, nullptr);
  filter64f(src.data(), step, reinterpret_cast<uint8_t*>(b.data() + 1), w * 8, w, h, taps + kh - 1, 1, kh, work.data());
  ASSERT_EQ(std::memcmp(a.data(), b.data(), a.size() * 8), 0);
}
