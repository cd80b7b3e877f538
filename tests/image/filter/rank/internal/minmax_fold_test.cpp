// The vector row and column folds of the minimum and maximum filters against their scalar bodies, bit
// for bit: every row length from 1 to 2·64 + 3 elements (below one register, whole registers, the pair
// loop and the overlapping last register), one, three and four channels and four with the fourth kept,
// mask extents around the unrolled loop, every ring slot as the first row, the row pairs (the unrolled
// 3 x 3 and 5 x 5 folds and the integer block folds of tall masks too); samples with many ties and,
// for 32f, NaN of both signs, infinities and both zeros, so that any change of fold order shows (the
// regrouped 32f folds on samples without NaNs, and the looked-at row fold on both).
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "image/filter/rank/minmax_fold.h"

namespace {

namespace rk = wyq::WYQ_CODE::image::filter::rank;

template <class T>
T sampleOf(std::mt19937_64& rng) {
  const uint64_t r = rng();
  if constexpr (std::is_same_v<T, float>) {
    const float v[] = {-0.0f, 0.0f, std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
                       std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), 1.5f, -2.0f};
    return (r & 8) ? v[r % 8] : static_cast<float>(static_cast<int>(r >> 8) % 5) - 2.0f;
  } else {
    const int64_t lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
    const int64_t v[] = {lo, lo + 1, hi, hi - 1, 0, 1, (lo + hi) / 2, (lo + hi) / 2 + 1};
    return static_cast<T>(v[r % 8]);
  }
}

// The same without NaNs (32f): ties of signed zeros and infinities, which a regrouped fold must still
// resolve as the definition's order does.
template <class T>
T freeSampleOf(std::mt19937_64& rng) {
  T v;
  do v = sampleOf<T>(rng);
  while (v != v);
  return v;
}

template <class T>
bool sameBits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

template <class T, int CH, bool IsMax>
void checkRow(std::mt19937_64& rng) {
  // 8 and up take the integer doubling: powers of two and one past, the widest it takes (1024 elements
  // of reach) and one wider; rows past its block of 1024 elements, ending below a register and at one.
  for (int32_t mW : {1, 2, 3, 5, 8, 9, 15, 16, 17, 33, 1024 / CH + 2, 1024 / CH + 3}) {
    std::vector<intptr_t> lengths;
    for (intptr_t n = 1; n <= 2 * 64 + 3; ++n) lengths.push_back(n);
    if (mW == 15) lengths.insert(lengths.end(), {1024 + 1, 1024 + 31, 1024 + 32, 2048 + 65, 3 * 1024});
    for (intptr_t n : lengths) {
      std::vector<T> s(static_cast<size_t>(n + (mW - 1) * CH));
      for (auto& v : s) v = sampleOf<T>(rng);
      std::vector<T> want(static_cast<size_t>(n) + 8), got(want.size());
      for (size_t i = 0; i < want.size(); ++i) want[i] = got[i] = sampleOf<T>(rng);
      rk::rowFoldScalar<T, CH, IsMax>(s.data(), want.data(), n, mW);
      rk::rowFold<T, CH, IsMax>(s.data(), got.data(), n, mW);
      ASSERT_TRUE(sameBits(want, got)) << "CH " << CH << " mW " << mW << " n " << n;
      // The unrolled one-channel folds of 3 and 5 samples, with their results' NaN-freedom.
      if constexpr (CH == 1) {
        constexpr intptr_t N = wyq::WYQ_CODE::simd::Lanes<rk::FoldVec<T>>::kN;
        if ((mW == 3 || mW == 5) && n >= N) {
          const bool clean = rk::rowFoldSmall<T, IsMax>(s.data(), got.data(), n, mW);
          ASSERT_TRUE(sameBits(want, got) && clean == rk::noNaN(want.data(), n)) << "small, mW " << mW << " n " << n;
        }
      }
      // 32f looked at as the samples are read: regrouped where a doubling block holds no NaN (every sample
      // free, or one NaN in one block), in order elsewhere, and the results' NaN-freedom reported.
      if constexpr (std::is_floating_point_v<T>) {
        for (int pass = 0; pass < 3; ++pass) {
          if (pass > 0) {
            for (auto& v : s) v = freeSampleOf<T>(rng);
            if (pass == 2) s[rng() % s.size()] = std::numeric_limits<T>::quiet_NaN();
          }
          rk::rowFoldScalar<T, CH, IsMax>(s.data(), want.data(), n, mW);
          const bool clean = rk::rowFold<T, CH, IsMax>(s.data(), got.data(), n, mW, rk::RowOrder::Look);
          bool wantClean = true;
          for (intptr_t i = 0; i < n; ++i) wantClean &= want[i] == want[i];
          ASSERT_TRUE(sameBits(want, got) && clean == wantClean)
              << "look, pass " << pass << " CH " << CH << " mW " << mW << " n " << n;
        }
      }
    }
  }
}

template <class T, bool Alpha, bool IsMax>
void checkColumn(std::mt19937_64& rng) {
  const intptr_t stride = 2 * 64 + 16;
  for (int32_t mH : {1, 2, 3, 4, 5, 7}) {
    for (intptr_t n = 1; n <= 2 * 64 + 3; ++n) {
      if (Alpha && n % 4) continue;
      std::vector<T> ring(static_cast<size_t>(stride * mH));
      for (auto& v : ring) v = sampleOf<T>(rng);
      for (int32_t first = 0; first < mH; ++first) {
        std::vector<T> want(static_cast<size_t>(n) + 8), got(want.size());
        for (size_t i = 0; i < want.size(); ++i) want[i] = got[i] = sampleOf<T>(rng);
        rk::colFoldScalar<T, Alpha, IsMax>(ring.data(), stride, first, mH, want.data(), n);
        rk::colFold<T, Alpha, IsMax>(ring.data(), stride, first, mH, got.data(), n);
        ASSERT_TRUE(sameBits(want, got)) << "alpha " << Alpha << " mH " << mH << " first " << first << " n " << n;
        // The pair: the window's rows and then the window one row lower, whose last row is next and sits,
        // for the scalar body, in the slot of the first. 32f rings without NaNs (the pair regroups the
        // first window); next may hold NaNs (the second window folds in order), and so may the row it is
        // folded from, whose results' NaN-freedom the pair reports.
        {
          constexpr intptr_t N = wyq::WYQ_CODE::simd::Lanes<rk::FoldVec<T>>::kN;
          if (mH < 2 || n < N) continue;
          const std::vector<T> withNaNs = ring;
          if constexpr (std::is_floating_point_v<T>)
            for (auto& v : ring) v = freeSampleOf<T>(rng);
          std::vector<T> next(static_cast<size_t>(n)), want0(want.size()), want1(want.size());
          for (auto& v : next) v = sampleOf<T>(rng);
          for (size_t i = 0; i < want.size(); ++i) want0[i] = want1[i] = sampleOf<T>(rng);
          std::vector<T> got0 = want0, got1 = want1, lower = ring;
          std::copy(next.begin(), next.end(), lower.begin() + first * stride);
          rk::colFoldScalar<T, Alpha, IsMax>(ring.data(), stride, first, mH, want0.data(), n);
          rk::colFoldScalar<T, Alpha, IsMax>(lower.data(), stride, (first + 1) % mH, mH, want1.data(), n);
          rk::colFoldPair<T, Alpha, IsMax>(ring.data(), stride, first, mH, next.data(), got0.data(), got1.data(), n);
          ASSERT_TRUE(sameBits(want0, got0) && sameBits(want1, got1))
              << "pair, alpha " << Alpha << " mH " << mH << " first " << first << " n " << n;
          // The same with next folded from its source row, which also lands in the slot of the first.
          constexpr int CH = Alpha ? 4 : 1;
          const int32_t mW = 1 + 3 * (first % 3);
          std::vector<T> row(static_cast<size_t>(n + (mW - 1) * CH));
          for (auto& v : row) v = sampleOf<T>(rng);
          rk::rowFoldScalar<T, CH, IsMax>(row.data(), lower.data() + first * stride, n, mW);
          for (size_t i = 0; i < want.size(); ++i) want0[i] = want1[i] = sampleOf<T>(rng);
          got0 = want0, got1 = want1;
          rk::colFoldScalar<T, Alpha, IsMax>(ring.data(), stride, first, mH, want0.data(), n);
          rk::colFoldScalar<T, Alpha, IsMax>(lower.data(), stride, (first + 1) % mH, mH, want1.data(), n);
          std::vector<T> moved = ring;
          const bool clean = rk::colFoldPairRow<T, CH, Alpha, IsMax>(moved.data(), stride, first, mH, row.data(), mW,
                                                                     got0.data(), got1.data(), n);
          bool wantClean = true;
          for (intptr_t i = 0; i < n; ++i) wantClean &= lower[first * stride + i] == lower[first * stride + i];
          ASSERT_TRUE(sameBits(want0, got0) && sameBits(want1, got1) && sameBits(lower, moved) && clean == wantClean)
              << "pair with row, alpha " << Alpha << " mH " << mH << " first " << first << " n " << n;
          // The unrolled pair of a square 3 x 3 or 5 x 5 mask, one channel.
          if constexpr (!Alpha) {
            if (mH == 3 || mH == 5) {
              std::vector<T> srow(static_cast<size_t>(n + mH - 1));
              for (auto& v : srow) v = sampleOf<T>(rng);
              lower = ring;
              rk::rowFoldScalar<T, 1, IsMax>(srow.data(), lower.data() + first * stride, n, mH);
              for (size_t i = 0; i < want.size(); ++i) want0[i] = want1[i] = sampleOf<T>(rng);
              got0 = want0, got1 = want1;
              rk::colFoldScalar<T, false, IsMax>(ring.data(), stride, first, mH, want0.data(), n);
              rk::colFoldScalar<T, false, IsMax>(lower.data(), stride, (first + 1) % mH, mH, want1.data(), n);
              moved = ring;
              const bool cleanSmall = rk::colFoldPairRowSmall<T, IsMax>(moved.data(), stride, first, srow.data(), mH,
                                                                        got0.data(), got1.data(), n);
              ASSERT_TRUE(sameBits(want0, got0) && sameBits(want1, got1) && sameBits(lower, moved) &&
                          cleanSmall == rk::noNaN(lower.data() + first * stride, n))
                  << "small pair, mH " << mH << " first " << first << " n " << n;
            }
          }
          ring = withNaNs;
        }
      }
    }
  }
}

// The integer block folds: mH rows A in the ring from slot first, their suffixes written to a block of
// mH rows, then the mH - 1 rows B below in slots first .. first + mH - 2 and the prefixes folded in:
// output t the fold of rows t .. t + mH - 1 of A then B (integers: any order), rows apart by a byte step.
template <class T, bool IsMax>
void checkTall(std::mt19937_64& rng) {
  constexpr intptr_t N = wyq::WYQ_CODE::simd::Lanes<rk::FoldVec<T>>::kN;
  const intptr_t stride = 2 * 64 + 16;
  for (int32_t mH : {2, 3, 8, 15})
    for (intptr_t n = N; n <= 2 * 64 + 3; ++n)
      for (int32_t first = 0; first < mH; ++first) {
        std::vector<T> rows(static_cast<size_t>(stride * (2 * mH - 1)));
        for (auto& v : rows) v = sampleOf<T>(rng);
        std::vector<T> ring(static_cast<size_t>(stride * mH));
        for (int32_t j = 0; j < mH; ++j)
          std::copy_n(rows.begin() + j * stride, n, ring.begin() + ((first + j) % mH) * stride);
        const intptr_t ds = static_cast<intptr_t>(sizeof(T)) * (n + 3) + 1;
        std::vector<uint8_t> block(static_cast<size_t>(ds * mH + 64));
        for (auto& b : block) b = static_cast<uint8_t>(rng());
        const std::vector<uint8_t> before = block;
        rk::tallSuffixes<T, IsMax>(ring.data(), stride, first, mH, block.data(), ds, n);
        for (int32_t t = 1; t < mH; ++t)
          std::copy_n(rows.begin() + (mH - 1 + t) * stride, n, ring.begin() + ((first + t - 1) % mH) * stride);
        rk::tallPrefixes<T, IsMax>(ring.data(), stride, first, mH, mH, block.data(), ds, n);
        for (int32_t t = 0; t < mH; ++t) {
          std::vector<T> want(static_cast<size_t>(n)), got(want.size());
          rk::colFoldScalar<T, false, IsMax>(rows.data() + t * stride, stride, 0, mH, want.data(), n);
          std::memcpy(got.data(), block.data() + t * ds, sizeof(T) * static_cast<size_t>(n));
          ASSERT_TRUE(sameBits(want, got)) << "tall, mH " << mH << " first " << first << " n " << n << " row " << t;
          const size_t end = static_cast<size_t>(t * ds) + sizeof(T) * static_cast<size_t>(n);
          const size_t stop = t + 1 < mH ? static_cast<size_t>((t + 1) * ds) : block.size();
          ASSERT_TRUE(std::equal(block.begin() + end, block.begin() + stop, before.begin() + end))
              << "tall wrote past row " << t;
        }
      }
}

template <class T, bool IsMax>
void checkType() {
  std::mt19937_64 rng(sizeof(T) * 2 + IsMax);
  checkRow<T, 1, IsMax>(rng);
  checkRow<T, 3, IsMax>(rng);
  checkRow<T, 4, IsMax>(rng);
  checkColumn<T, false, IsMax>(rng);
  checkColumn<T, true, IsMax>(rng);
  if constexpr (std::is_integral_v<T>) checkTall<T, IsMax>(rng);
}

TEST(MinMaxFold, VectorEqualsScalar) {
  checkType<uint8_t, true>();
  checkType<uint8_t, false>();
  checkType<int16_t, true>();
  checkType<int16_t, false>();
  checkType<uint16_t, true>();
  checkType<uint16_t, false>();
  checkType<float, true>();
  checkType<float, false>();
}

}  // namespace
