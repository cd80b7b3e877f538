// The one- and four-channel 32f super-sampling entries, which take 2:1 tiles in the default environment
// by lanes of their own, against the tile paths they call otherwise: source widths 2 … 2 (3 × lanes + 1)
// and heights 2 … 18 (destinations 1 … 3 × lanes + 1 by 1 … 9), whole images and tiles at an offset,
// sources flush against a guard page after their end and before their start, destinations with padding
// between rows that must come back as it was, bit patterns of every kind (NaNs with payloads, signalling
// ones, infinities, zeros of both signs, subnormals), the default environment and eight others.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "frame/export.h"
#include "simd/simd.h"
#include "support/buffers.h"
#include "support/compare.h"
#include "wyq/wyqimage.h"

extern "C" StatusCode WYQ_FN(superTiles_32f_C1R)(const Wyq32f*, int32_t, Wyq32f*, int32_t, Point2D, Size2D,
                                                const ResizeSpec*, Wyq8u*);
extern "C" StatusCode WYQ_FN(superTiles_32f_C4R)(const Wyq32f*, int32_t, Wyq32f*, int32_t, Point2D, Size2D,
                                                const ResizeSpec*, Wyq8u*);
WYQ_DECLARE_ENTRY(wyqiResizeSuper_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiResizeSuper_32f_C4R)
WYQ_DECLARE_ENTRY(wyqiResizeGetSize_32f)
WYQ_DECLARE_ENTRY(wyqiResizeGetBufferSize_32f)
WYQ_DECLARE_ENTRY(wyqiResizeSuperInit_32f)

namespace {

using Entry = StatusCode (*)(const Wyq32f*, int32_t, Wyq32f*, int32_t, Point2D, Size2D, const ResizeSpec*, Wyq8u*);

template <int C>
void halfAgainstTilePath(std::mt19937& g) {
  using wyq::test::Guard;
  constexpr int L = static_cast<int>(wyq::WYQ_CODE::simd::Lanes<wyq::WYQ_CODE::simd::VF>::kN);
  const Entry lanes = C == 1 ? WYQ_FN(wyqiResizeSuper_32f_C1R) : WYQ_FN(wyqiResizeSuper_32f_C4R);
  const Entry tiles = C == 1 ? WYQ_FN(superTiles_32f_C1R) : WYQ_FN(superTiles_32f_C4R);
  wyq::test::GuardedArena mem(4096);
  auto bitsOf = [&]() -> uint32_t {
    const uint32_t sign = static_cast<uint32_t>(g() & 1u) << 31;
    switch (g() % 6) {
      case 0: return sign | 0x7F800000u | (1u + g() % 0x7FFFFFu);  // NaN, either kind
      case 1: return sign | (g() & 0x7FFFFFu);                      // subnormal or zero
      case 2: return sign | (g() % 4 == 0 ? 0x7F800000u : 0u);      // infinity or zero
      default: return static_cast<uint32_t>(g());
    }
  };
  for (int W = 1; W <= 3 * L + 1; ++W) {
    for (int H = 1; H <= 9; ++H) {
      const Size2D s{2 * W, 2 * H}, d{W, H};
      int32_t specSize = 0, initSize = 0, bufSize = 0;
      ASSERT_EQ(WYQ_FN(wyqiResizeGetSize_32f)(s, d, ResizeSuper, 0, &specSize, &initSize), StatusOk);
      std::vector<Wyq8u> spec(static_cast<size_t>(specSize));
      auto* sp = reinterpret_cast<ResizeSpec*>(spec.data());
      ASSERT_EQ(WYQ_FN(wyqiResizeSuperInit_32f)(s, d, sp), StatusOk);
      ASSERT_EQ(WYQ_FN(wyqiResizeGetBufferSize_32f)(sp, d, C, &bufSize), StatusOk);
      std::vector<Wyq8u> buf(static_cast<size_t>(bufSize));
      for (Guard side : {Guard::After, Guard::Before}) {
        const size_t srcElems = static_cast<size_t>(s.width) * C * s.height;
        float* src = mem.room<float>(srcElems, side);
        for (size_t i = 0; i < srcElems; ++i) {
          const uint32_t b = bitsOf();
          std::memcpy(src + i, &b, 4);
        }
        const int32_t srcStep = s.width * C * 4, dstStep = (W * C + 3) * 4;
        // The whole image, and a tile from (1, 1) where the image has room for one.
        for (int t = 0; t < (W > 1 && H > 1 ? 2 : 1); ++t) {
          const Point2D at{t, t};
          const Size2D size{W - t, H - t};
          const float* tileSrc = src + static_cast<size_t>(2 * t) * s.width * C + static_cast<size_t>(2 * t) * C;
          wyq::test::guardNote("super half C%d W %d H %d tile %d", C, W, H, t);
          for (unsigned csr : {0x1F80u, 0x3F80u, 0x5F80u, 0x7F80u, 0x1FC0u, 0x9F80u, 0x9FC0u, 0xDFC0u, 0xBFC0u}) {
            std::vector<float> got(static_cast<size_t>(W * C + 3) * H, -7.0f), want = got;
            float* g0 = got.data() + static_cast<size_t>(t) * (W * C + 3) + t * C;
            float* w0 = want.data() + static_cast<size_t>(t) * (W * C + 3) + t * C;
            const unsigned saved = _mm_getcsr();
            _mm_setcsr(csr);
            const StatusCode a = lanes(tileSrc, srcStep, g0, dstStep, at, size, sp, buf.data());
            const StatusCode b = tiles(tileSrc, srcStep, w0, dstStep, at, size, sp, buf.data());
            _mm_setcsr(saved);
            ASSERT_EQ(a, b) << "C" << C << " W " << W << " H " << H;
            ASSERT_TRUE(wyq::test::equalBitsUnlessSanitized(got.data(), want.data(), got.size()))
                << "C" << C << " W " << W << " H " << H << " tile " << t << " MXCSR " << std::hex << csr;
          }
        }
      }
    }
  }
}

TEST(SuperHalf32f, EntriesEqualTheTilePaths) {
  std::mt19937 g(141);
  halfAgainstTilePath<1>(g);
  halfAgainstTilePath<4>(g);
}

}  // namespace
