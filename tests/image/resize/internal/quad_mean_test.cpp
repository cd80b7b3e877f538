// The 8u rows of 2 x 2 means with ties to even (the super-sampling 2:1 path of one to four channels)
// against the exact quotient rounded by nearbyint: every four-sample sum 0 .. 1020 at every lane position
// of a 32-byte register, and every row length across three registers and a tail, each source row and the
// destination flush against a no-access page on either side; and the 14-bit linear resize's 2:1 rows
// (ties rounded up) over the same shapes.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "image/resize/resize.h"
#include "image/resize/super.h"
#include "support/buffers.h"
#include "support/random.h"

namespace {

namespace rz = wyq::WYQ_CODE::image::resize;

// Element j's four samples: bytes x and x + C of both rows, x the first of its pixel pair's channel.
template <int C>
size_t pairStart(size_t j) {
  return 2 * C * (j / C) + j % C;
}

uint8_t meanOf(int s) {
  // The rows run in round-to-nearest, the mode of the path that forms these means in integers.
  return static_cast<uint8_t>(std::nearbyint(s / 4.0));
}

template <int C>
void fn(const uint8_t* r0, const uint8_t* r1, uint8_t* d, size_t n) {
  rz::quadMeanRow8u<C, false>(r0, r1, d, n);
}

template <int C>
void everySum() {
  ASSERT_EQ(std::fegetround(), FE_TONEAREST);
  constexpr int kSums = 1021, kLanes = 32;
  const size_t n = (kSums + kLanes) / C * C;
  std::vector<uint8_t> r0(2 * n), r1(2 * n), d(n);
  // Split two ways: as evenly as the four samples allow, and the first samples full.
  for (int split = 0; split < 2; ++split) {
    for (int o = 0; o < kLanes; ++o) {
      for (size_t j = 0; j < n; ++j) {
        const int s = static_cast<int>((j + o) % kSums);
        int v[4];
        for (int k = 0; k < 4; ++k) {
          const int before = split == 0 ? (s * k) / 4 : (s < 255 * k ? s : 255 * k);
          const int upTo = split == 0 ? (s * (k + 1)) / 4 : (s < 255 * (k + 1) ? s : 255 * (k + 1));
          v[k] = upTo - before;
        }
        const size_t x = pairStart<C>(j);
        r0[x] = static_cast<uint8_t>(v[0]), r0[x + C] = static_cast<uint8_t>(v[1]);
        r1[x] = static_cast<uint8_t>(v[2]), r1[x + C] = static_cast<uint8_t>(v[3]);
      }
      fn<C>(r0.data(), r1.data(), d.data(), n);
      for (size_t j = 0; j < n; ++j) {
        const int s = static_cast<int>((j + o) % kSums);
        if (d[j] != meanOf(s)) {
          ADD_FAILURE() << "C" << C << " split " << split << " offset " << o << " element " << j << " sum " << s
                        << ": " << +d[j] << ", expected " << +meanOf(s);
          return;
        }
      }
    }
  }
}

template <int C>
void everyLength(wyq::test::Guard side, uint64_t seed) {
  wyq::test::Rng rng(seed);
  for (size_t n = C; n <= 3 * 32 + C; n += C) {
    wyq::test::GuardedBuffer<uint8_t> r0(2 * n, side), r1(2 * n, side), d(n, side);
    for (size_t i = 0; i < 2 * n; ++i) {
      // Runs of the extremes among random samples: sums 0 and 1020 and the ties next to them.
      const uint64_t k = rng.below(8);
      r0[i] = k == 0 ? 0 : k == 1 ? 255 : static_cast<uint8_t>(rng.below(256));
      const uint64_t m = rng.below(8);
      r1[i] = m == 0 ? 0 : m == 1 ? 255 : static_cast<uint8_t>(rng.below(256));
    }
    wyq::test::guardNote("quad means C%d n %zu", C, n);
    fn<C>(r0.data(), r1.data(), d.data(), n);
    for (size_t j = 0; j < n; ++j) {
      const size_t x = pairStart<C>(j);
      const int s = r0[x] + r0[x + C] + r1[x] + r1[x + C];
      if (d[j] != meanOf(s)) {
        ADD_FAILURE() << "C" << C << " n " << n << " element " << j << " sum " << s << ": " << +d[j]
                      << ", expected " << +meanOf(s);
        return;
      }
    }
  }
}

// The many-row forms: destination row i from source rows 2i and 2i + 1 of an image with padded rows, each
// row's n elements against the sums of its own two source rows, heights 1 to 9; the last source and
// destination rows end flush against the guard page. Ties to even (super-sampling) or, TiesUp, the 14-bit
// linear resize's (s + 2) >> 2, which takes the destination width in pixels.
// Large: sources just above 160 KiB (the linear rows that fetch ahead), every length up to 2 * 64 + 3,
// the last rows against the guard page.
template <int C, bool TiesUp>
void manyRows(wyq::test::Guard side, uint64_t seed, bool large = false) {
  wyq::test::Rng rng(seed);
  for (size_t n = C; n <= (large ? 2 * 64 + 3 : 3 * 32 + C); n += C) {
    const uint32_t above = static_cast<uint32_t>((160 << 10) / (4 * n) + 1);
    for (uint32_t rows = large ? above : 1; rows <= (large ? above : 9); ++rows) {
      const size_t p = 2 * n + rng.below(5), q = n + rng.below(3);
      wyq::test::GuardedBuffer<uint8_t> src((2 * rows - 1) * p + 2 * n, side), d((rows - 1) * q + n, side);
      for (size_t i = 0; i < (2 * rows - 1) * p + 2 * n; ++i) {
        const uint64_t k = rng.below(8);
        src[i] = k == 0 ? 0 : k == 1 ? 255 : static_cast<uint8_t>(rng.below(256));
      }
      wyq::test::guardNote("quad mean rows C%d n %zu rows %u ties %s", C, n, rows, TiesUp ? "up" : "even");
      if constexpr (TiesUp)
        rz::linearHalf8u<C>(src.data(), static_cast<intptr_t>(p), static_cast<int32_t>(n / C), d.data(),
                            static_cast<intptr_t>(q), static_cast<int32_t>(rows));
      else
        rz::quadMeanRows8u<C>(src.data(), src.data() + p, static_cast<intptr_t>(2 * p), d.data(),
                              static_cast<intptr_t>(q), n, rows);
      for (uint32_t y = 0; y < rows; ++y) {
        const uint8_t *r0 = src.data() + 2 * y * p, *r1 = r0 + p;
        for (size_t j = 0; j < n; ++j) {
          const size_t x = pairStart<C>(j);
          const int s = r0[x] + r0[x + C] + r1[x] + r1[x + C];
          const uint8_t want = TiesUp ? static_cast<uint8_t>((s + 2) >> 2) : meanOf(s);
          if (d[y * q + j] != want) {
            ADD_FAILURE() << "C" << C << (TiesUp ? " ties up" : "") << " n " << n << " rows " << rows << " row " << y
                          << " element " << j << " sum " << s << ": " << +d[y * q + j] << ", expected " << +want;
            return;
          }
        }
      }
    }
  }
}

TEST(QuadMeans8u, ManyRowsAgainstGuardPages) {
  for (wyq::test::Guard side : {wyq::test::Guard::After, wyq::test::Guard::Before}) {
    manyRows<1, false>(side, 21);
    manyRows<2, false>(side, 22);
    manyRows<3, false>(side, 23);
    manyRows<4, false>(side, 24);
    manyRows<1, true>(side, 25);
    manyRows<3, true>(side, 26);
    manyRows<4, true>(side, 27);
  }
}

TEST(QuadMeans8u, LargeLinearSourcesAgainstGuardPages) {
  for (wyq::test::Guard side : {wyq::test::Guard::After, wyq::test::Guard::Before}) {
    manyRows<1, true>(side, 28, true);
    manyRows<4, true>(side, 29, true);
  }
}

TEST(QuadMeans8u, EverySumAtEveryLane) {
  everySum<1>();
  everySum<2>();
  everySum<3>();
  everySum<4>();
}

TEST(QuadMeans8u, EveryLengthAgainstGuardPages) {
  for (wyq::test::Guard side : {wyq::test::Guard::After, wyq::test::Guard::Before}) {
    everyLength<1>(side, 11);
    everyLength<2>(side, 12);
    everyLength<3>(side, 14);
    everyLength<4>(side, 13);
  }
}

}  // namespace
