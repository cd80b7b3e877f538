// The layer-down filter kernels against the model of the definitions: every member at widths k + 1 …
// k + 40, edgeFlags 3 (rows mirrored, nothing beyond the region read: guard pages on both sides) and 0
// (the rows beyond read from memory), flat images, the tie rule, negative and saturating taps, channels
// kept apart, and the rate-2 members against their exact sums.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/random.h"
#include "vision/pyramid/down.h"
#include "vision/pyramid/layer_down_model.h"

namespace wyq::WYQ_CODE::pyramid {
namespace {

using test::pyr::filterModel;

// A record with k slots and lines for rows of up to maxElems elements, taps given centre-out.
struct Record {
  LayerDownConv rec{};
  LayerDownConv* self = &rec;
  std::vector<void*> tables;
  std::vector<std::vector<int32_t>> lines;
  std::vector<int16_t> t8;
  std::vector<float> t4;
  Record(int k, int maxElems, const std::vector<int32_t>& centreOut, bool isFloat, const std::vector<float>& fTaps = {}) {
    tables.assign(4 * k, nullptr);
    lines.assign(k, std::vector<int32_t>(maxElems + 8));
    for (int j = 0; j < k; ++j) tables[3 * k + j] = lines[j].data();
    rec.srcRows = const_cast<const void**>(tables.data());
    rec.shortRows1 = tables.data() + k;
    rec.shortRows2 = tables.data() + 2 * k;
    rec.filteredRows = tables.data() + 3 * k;
    if (isFloat) {
      for (float v : fTaps) t4.insert(t4.end(), 4, v);
      rec.tapsX8 = t4.data();
      rec.tapsX4f = nullptr;
    } else {
      for (int32_t v : centreOut) {
        t8.insert(t8.end(), 8, static_cast<int16_t>(v));
        t4.insert(t4.end(), 4, static_cast<float>(v));
      }
      rec.tapsX8 = t8.data();
      rec.tapsX4f = t4.data();
    }
    rec.slot = &self;
  }
};

template <class K>
std::vector<K> fullTaps(const std::vector<K>& centreOut) {
  const int r = static_cast<int>(centreOut.size()) - 1;
  std::vector<K> t(2 * r + 1);
  for (int d = 0; d <= r; ++d) t[r - d] = t[r + d] = centreOut[d];
  return t;
}

// Runs the member for (S, I, C) on a w × h region placed between `above` and `below` extra rows of
// random data, with the given edge flags, and compares with the model (over the region alone for flags
// 3, over the whole image for flags 0). rowStep 2: only the even rows and the even pixels, packed, and
// nothing else of a written row.
template <class S, class I, int C>
::testing::AssertionResult member(const std::vector<int32_t>& taps, const std::vector<float>& ftaps, int w, int h, int flags,
                                  uint64_t seed, int rowStep = 1) {
  const int k = static_cast<int>((sizeof(S) == 4 ? ftaps.size() : taps.size()) * 2 - 1), r = k / 2;
  const int extra = flags == 3 ? 0 : r, rows = h + 2 * extra, n = w * C;
  std::vector<S> img(static_cast<size_t>(rows) * n);
  if constexpr (sizeof(S) == 4) test::fillUniform<S>(img.data(), img.size(), seed, -100.0f, 100.0f);
  else test::fillRandom(img.data(), img.size(), seed);
  // The region against guard pages: nothing beyond its rows may be read when flags is 3.
  test::GuardedImage<S> top(n, rows, n * sizeof(S), test::Guard::Before), bottom(n, rows, n * sizeof(S), test::Guard::After);
  for (int y = 0; y < rows; ++y) {
    std::memcpy(top.row(y), &img[static_cast<size_t>(y) * n], n * sizeof(S));
    std::memcpy(bottom.row(y), &img[static_cast<size_t>(y) * n], n * sizeof(S));
  }
  Record rec(k, n, taps, sizeof(S) == 4, ftaps);
  std::vector<S> regionImg(img.begin() + static_cast<size_t>(extra) * n, img.begin() + static_cast<size_t>(extra + h) * n);
  std::vector<double> want;
  if constexpr (sizeof(S) == 4) {
    want = filterModel<S, float>(flags == 3 ? regionImg : img, w, flags == 3 ? h : rows, C, fullTaps(ftaps));
  } else {
    std::vector<int16_t> t16;
    for (int32_t v : taps) t16.push_back(static_cast<int16_t>(v));
    want = filterModel<S, int16_t>(flags == 3 ? regionImg : img, w, flags == 3 ? h : rows, C, fullTaps(t16));
  }
  for (test::GuardedImage<S>* g : {&top, &bottom}) {
    const int stride = static_cast<int>((n + 7) & ~7);
    std::vector<I> out(static_cast<size_t>(stride) * h + 8, I(-77));
    const int step = sizeof(S) == 1 ? g->step() : g->step() / static_cast<int>(sizeof(S));
    ownPyramidConvolution<S, I, C>(g->row(extra), step, out.data(), &rec.rec, stride, w, h, k, sizeof(S) == 1 ? 15 : 11,
                                   flags, 0, rowStep);
    const int packed = (w + rowStep - 1) / rowStep * C;
    for (int y = 0; y < h; y += rowStep)
      for (int e = 0; e < stride; ++e) {
        const I got = out[static_cast<size_t>(y) * stride + e];
        if (e >= packed) {
          if (got != I(-77)) return ::testing::AssertionFailure() << "wrote element " << e << " of row " << y;
          continue;
        }
        const int src = rowStep * (e / C) * C + e % C;
        const double m = want[static_cast<size_t>(y + (flags == 3 ? 0 : extra)) * n + src];
        if (static_cast<double>(got) != static_cast<double>(static_cast<I>(m)))
          return ::testing::AssertionFailure() << "k " << k << " w " << w << " h " << h << " flags " << flags << " step "
                                               << rowStep << " at (" << e << ", " << y << "): " << +got << " want " << m;
      }
    if (out[static_cast<size_t>(stride) * h] != I(-77)) return ::testing::AssertionFailure() << "wrote past the rows";
  }
  return ::testing::AssertionSuccess();
}

TEST(PyramidKernels, EveryMemberAgainstTheModel) {
  const std::vector<std::vector<int32_t>> itaps = {{4096, 2048}, {3072, 2048, 512}, {2048, 1536, 1024, 512},
                                                   {1600, 1400, 1000, 600, 296}};
  const std::vector<std::vector<float>> ftaps = {{0.5f, 0.25f}, {0.375f, 0.25f, 0.0625f}, {0.3f, 0.2f, 0.1f, 0.05f},
                                                 {0.2f, 0.15f, 0.12f, 0.08f, 0.05f}};
  for (size_t t = 0; t < itaps.size(); ++t) {
    const int k = static_cast<int>(itaps[t].size()) * 2 - 1;
    for (int w = k + 1; w <= k + 40; w += (w < k + 26 ? 1 : 7))
      for (int flags : {3, 0}) {
        const int h = k + 1 + w % 4;
        for (int rs : {1, 2}) {
          EXPECT_TRUE((member<Wyq8u, int16_t, 1>(itaps[t], {}, w, h, flags, 10 * w + t, rs)));
          EXPECT_TRUE((member<Wyq8u, int16_t, 3>(itaps[t], {}, w, h, flags, 11 * w + t, rs)));
          std::vector<int32_t> half;
          for (int32_t v : itaps[t]) half.push_back(v / 2);
          EXPECT_TRUE((member<Wyq16u, int32_t, 1>(half, {}, w, h, flags, 12 * w + t, rs)));
          EXPECT_TRUE((member<Wyq16u, int32_t, 3>(half, {}, w, h, flags, 13 * w + t, rs)));
          EXPECT_TRUE((member<Wyq32f, float, 1>({}, ftaps[t], w, h, flags, 14 * w + t, rs)));
          EXPECT_TRUE((member<Wyq32f, float, 3>({}, ftaps[t], w, h, flags, 15 * w + t, rs)));
        }
      }
    // Rows whose even-pixel interior spans several stretches of the three-channel row passes.
    for (int w : {70, 131}) {
      std::vector<int32_t> half;
      for (int32_t v : itaps[t]) half.push_back(v / 2);
      EXPECT_TRUE((member<Wyq8u, int16_t, 3>(itaps[t], {}, w, k + 2, 3, 16 * w + t, 2)));
      EXPECT_TRUE((member<Wyq16u, int32_t, 3>(half, {}, w, k + 2, 3, 17 * w + t, 2)));
      EXPECT_TRUE((member<Wyq32f, float, 3>({}, ftaps[t], w, k + 2, 3, 18 * w + t, 2)));
    }
  }
}

// Runs one member on a flat image and returns the intermediate elements.
template <class S, class I, int C>
std::vector<I> flat(S v, const std::vector<int32_t>& taps, int w, int h) {
  const int k = static_cast<int>(taps.size()) * 2 - 1, n = w * C, stride = (n + 7) & ~7;
  std::vector<S> img(static_cast<size_t>(n) * h, v);
  Record rec(k, n, taps, false);
  std::vector<I> out(static_cast<size_t>(stride) * h);
  ownPyramidConvolution<S, I, C>(img.data(), n, out.data(), &rec.rec, stride, w, h, k, sizeof(S) == 1 ? 15 : 11, 3, 0);
  std::vector<I> e;
  for (int y = 0; y < h; ++y) e.insert(e.end(), out.begin() + static_cast<size_t>(y) * stride, out.begin() + static_cast<size_t>(y) * stride + n);
  return e;
}

TEST(PyramidKernels, FlatImagesTiesAndSaturation) {
  for (int16_t v : flat<Wyq8u, int16_t, 1>(255, {3072, 2048, 512}, 21, 7)) ASSERT_EQ(v, 2040);
  for (int16_t v : flat<Wyq8u, int16_t, 3>(255, {2048, 1536, 1024, 512}, 9, 8)) ASSERT_EQ(v, 2040);
  // 2048, 1280, 1280 on 4: h = 112, F = 24.5 · 2^15: nearest even, 24, for every element and width.
  for (int16_t v : flat<Wyq8u, int16_t, 1>(4, {2048, 1280, 1280}, 21, 6)) ASSERT_EQ(v, 24);
  for (int16_t v : flat<Wyq8u, int16_t, 3>(4, {2048, 1280, 1280}, 21, 6)) ASSERT_EQ(v, 24);
  for (int16_t v : flat<Wyq8u, int16_t, 1>(4, {2048, 2560}, 21, 4)) ASSERT_EQ(v, 24);
  for (int32_t v : flat<Wyq16u, int32_t, 1>(65535, {2048, 1024}, 17, 5)) ASSERT_EQ(v, 8 * 65535);
  for (int32_t v : flat<Wyq16u, int32_t, 3>(40000, {1024, 768, 256, 512}, 10, 9)) ASSERT_EQ(v, 8 * 40000);
  // Saturated taps: 8u clamps to int16, 16u sums beyond 2^31 stay exact and saturate to int32.
  for (int16_t v : flat<Wyq8u, int16_t, 1>(255, {32767, 32767}, 9, 5)) ASSERT_EQ(v, 32767);
  for (int32_t v : flat<Wyq16u, int32_t, 1>(65535, {32767, 32767, 32767, 32767, 32767}, 11, 10)) ASSERT_EQ(v, INT32_MAX);
  // A negative horizontal sum rounds toward minus infinity: -1 on an image of 1 with taps -1, 0.
  const auto neg = flat<Wyq8u, int16_t, 1>(1, {-1, 0}, 8, 4);
  Record rec(3, 8, {-1, 0}, false);
  std::vector<Wyq8u> ones(8 * 4, 1);
  std::vector<int16_t> out(8 * 4);
  ownPyramidConvolution<Wyq8u, int16_t, 1>(ones.data(), 8, out.data(), &rec.rec, 8, 8, 4, 3, 15, 3, 0);
  for (int j = 0; j < 3; ++j)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(static_cast<int32_t*>(rec.rec.filteredRows[j])[x], -1);
  for (int16_t v : neg) EXPECT_EQ(v, 0);  // 3 · (-1) · (-1) · 2^-15 rounds to 0
}

TEST(PyramidKernels, ChannelsKeptApart) {
  const int w = 12, h = 8, n = 3 * w;
  std::vector<Wyq8u> img(static_cast<size_t>(n) * h);
  for (int i = 0; i < n * h; ++i) img[i] = static_cast<Wyq8u>((i % 3) * 100 + 10);
  Record rec(5, n, {3072, 2048, 512}, false);
  std::vector<int16_t> out(static_cast<size_t>(40) * h);
  ownPyramidConvolution<Wyq8u, int16_t, 3>(img.data(), n, out.data(), &rec.rec, 40, w, h, 5, 15, 3, 0);
  for (int y = 0; y < h; ++y)
    for (int e = 0; e < n; ++e) ASSERT_EQ(out[y * 40 + e], 8 * ((e % 3) * 100 + 10));
}

// The rate-2 members against their exact sums (every column alike; the half-unit rounding of the
// spec-tap member), at widths across the blocks of 8 and 16 output columns.
TEST(PyramidKernels, RateTwoMembers) {
  for (const std::vector<int32_t>& taps : {std::vector<int32_t>{1536, 1024, 1024}, std::vector<int32_t>{3072, 2048, 512},
                                           std::vector<int32_t>{4000, 3000, -900}})
    for (int w = 6; w <= 40; ++w)
      for (int flags : {3, 1}) {
        const int h = 6 + w % 5, extra = flags == 3 ? 0 : 2, rows = h + 2 * extra;
        std::vector<Wyq8u> img(static_cast<size_t>(w) * rows);
        test::fillRandom(img.data(), img.size(), w * 7 + flags);
        Record rec(5, w, taps, false);
        const int L = (w + 1) / 2, Ho = (h + 1) / 2;
        std::vector<Wyq8u> a(static_cast<size_t>(L) * Ho), b(a.size());
        const Wyq8u* region = img.data() + static_cast<size_t>(w) * extra;
        ownPyramidR2_8u16s_C1R_5x5_R2cn(region, w, a.data(), &rec.rec, L, w, h, 5, 18, flags, 0);
        ownPyramidR2Kr146_8u16s_C1R_5x5_R2(region, w, b.data(), &rec.rec, L, w, h, 5, 18, flags, 0);
        auto row = [&](int y) {
          // Rows beyond an edge: mirrored where its flag is set, read from memory otherwise.
          if (y < 0 && (flags & 1)) y = -y;
          if (y >= h && (flags & 2)) y = 2 * (h - 1) - y;
          return region + static_cast<ptrdiff_t>(w) * y;
        };
        auto px = [&](int y, int x) { return int64_t(row(y)[test::pyr::mirrorNoRepeat(x, w)]); };
        static const int bin[5] = {1, 4, 6, 4, 1};
        const int64_t t[5] = {taps[2], taps[1], taps[0], taps[1], taps[2]};
        for (int i = 0; i < Ho; ++i)
          for (int j = 0; j < L; ++j) {
            int64_t s = 0, v = 0;
            for (int dy = 0; dy < 5; ++dy) {
              int64_t hs = 0;
              for (int dx = 0; dx < 5; ++dx) {
                s += bin[dy] * bin[dx] * px(2 * i + dy - 2, 2 * j + dx - 2);
                hs += t[dx] * px(2 * i + dy - 2, 2 * j + dx - 2);
              }
              hs >>= 8;
              v += t[dy] * hs;
            }
            v = (v + (1 << 17)) >> 18;
            ASSERT_EQ(b[i * L + j], (s + 128) >> 8) << w << " " << j << "," << i;
            ASSERT_EQ(a[i * L + j], v < 0 ? 0 : v > 255 ? 255 : v) << w << " " << j << "," << i;
          }
      }
}

}  // namespace
}  // namespace wyq::WYQ_CODE::pyramid
