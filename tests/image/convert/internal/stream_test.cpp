// Conversion runs written through the streaming stage give the bytes of the cached path, at every length
// around the stage size and every destination offset, and write nothing past the run.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "image/convert/convert.h"
#include "support/buffers.h"
#include "support/random.h"

namespace {

using namespace wyq::WYQ_CODE::image::cvt;
using namespace wyq::test;

template <class S, class D>
void bothWays() {
  for (size_t n : {size_t{1}, size_t{15}, size_t{131}, 4096 / sizeof(D) - 1, 4096 / sizeof(D), 4096 / sizeof(D) + 3,
                   3 * 4096 / sizeof(D) + 17}) {
    const std::vector<S> src = randomVector<S>(n, n);
    for (size_t off : {0, 1, 7, 13}) {
      SentinelBuffer<D> a(n, off * sizeof(D)), b(n, off * sizeof(D));
      mapRun(src.data(), a.data(), n, SaturateTo<D>{}, false);
      mapRun(src.data(), b.data(), n, SaturateTo<D>{}, true);
      ASSERT_TRUE(a.intact());
      ASSERT_TRUE(b.intact());
      for (size_t i = 0; i < n; ++i) ASSERT_EQ(a.data()[i], b.data()[i]) << n << " " << off << " " << i;
    }
  }
}

TEST(ImageConvertStream, StagedStreamingWritesTheCachedBytes) {
  bothWays<Wyq16s, Wyq8u>();
  bothWays<Wyq8u, Wyq32s>();
  bothWays<Wyq16u, Wyq16s>();
}

}  // namespace
