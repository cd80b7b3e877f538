// The median filters that read their whole window from the caller's memory: the anchored 32f and 64f
// medians, the cross, colour and weighted-centre medians and the three-plane median, against plain
// per-pixel definitions (sorted windows, colour sums recomputed from scratch, ranks of the weighted
// multiset), bit for bit, on tables of masks, anchors and widths with destinations between sentinels;
// then the worked values, the checks in order, the size queries and the agreement of the builds.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "../box_ref.h"
#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;
using box_ref::Framed;

namespace {

template <class T>
bool sameBits(T a, T b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Checks every pixel of a destination against want(x, y, c), `nw` written channels of `ch`.
template <class T, class Want>
void expectImage(const SentinelImage<T>& d, int w, int h, int ch, int nw, Want want, const char* what) {
  EXPECT_TRUE(d.intact()) << what;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < nw; ++c) {
        const T got = d.row(y)[x * ch + c], exp = want(x, y, c);
        if (!sameBits(got, exp)) {
          ADD_FAILURE() << what << " (" << x << ", " << y << ", " << c << "): " << +got << " against " << +exp;
          return;
        }
      }
}

// ---- anchored medians ---------------------------------------------------------------------------------

// 64f keys: the order of the bit patterns (sign set below sign clear, NaN beyond the infinities).
int64_t key(double v) {
  int64_t b;
  std::memcpy(&b, &v, 8);
  return b < 0 ? ~(b & 0x7FFFFFFFFFFFFFFFll) : b;
}

template <class T>
T refMedian(const Framed<T>& s, int x, int y, int c, Size2D m, Point2D a, bool byKey) {
  std::vector<T> v;
  for (int j = 0; j < m.height; ++j)
    for (int i = 0; i < m.width; ++i) v.push_back(s.at(x - a.x + i, y - a.y + j, c));
  if constexpr (std::is_same_v<T, double>) {
    if (byKey) {
      std::sort(v.begin(), v.end(), [](double p, double q) { return key(p) < key(q); });
      return v[v.size() / 2];
    }
  }
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

const Size2D kMasks[] = {{1, 1}, {1, 3}, {1, 5}, {3, 1}, {5, 1}, {3, 3}, {5, 5},
                         {3, 5}, {5, 3}, {1, 7}, {7, 1}, {7, 7}, {9, 3}};

using Anchored32 = StatusCode (*)(const Wyq32f*, int32_t, Wyq32f*, int32_t, Size2D, Size2D, Point2D, Wyq8u*);
using Anchored64 = StatusCode (*)(const Wyq64f*, int32_t, Wyq64f*, int32_t, Size2D, Size2D, Point2D, Wyq8u*);

template <class T, class Fn>
void anchoredCase(Fn fn, int ch, int w, int h, Size2D m, Point2D a, size_t off, uint64_t seed, bool signedZeros) {
  SCOPED_TRACE(testing::Message() << ch << " ch " << w << "x" << h << " mask " << m.width << "x" << m.height
                                  << " anchor " << a.x << "," << a.y << " offset " << off);
  Framed<T> s(w, h, ch, std::max(m.width, m.height));
  Rng rng(seed);
  // Small integers give many ties; signed zeros (64f, bit-pattern order) only where the selection is defined.
  for (auto& v : s.data) {
    const int r = int(rng.below(9)) - 4;
    v = signedZeros && r == 0 && rng.below(2) ? T(-0.0) : T(r);
  }
  int32_t bytes = 0;
  if constexpr (sizeof(T) == 4) ASSERT_EQ(wyqiFilterMedianGetBufferSize_32f({w, h}, m, ch, &bytes), StatusOk);
  else ASSERT_EQ(wyqiFilterMedianGetBufferSize_64f({w, h}, m, ch, &bytes), StatusOk);
  GuardedBuffer<Wyq8u> buf(size_t(bytes), Guard::After);
  SentinelImage<T> d(w * ch, h, 8 * (off % 3) + 8, off);
  ASSERT_EQ(fn(&s.at(0, 0, 0), s.stride() * int(sizeof(T)), d.data(), int(d.step()), {w, h}, m, a, buf.data()),
            StatusOk);
  expectImage(d, w, h, ch, ch, [&](int x, int y, int c) { return refMedian(s, x, y, c, m, a, signedZeros); },
              "anchored");
}

TEST(FilterMedianAnchored, AgainstDefinition) {
  uint64_t seed = 1;
  for (const Size2D m : kMasks) {
    const Point2D anchors[] = {{m.width / 2, m.height / 2}, {0, 0}, {m.width - 1, m.height - 1}};
    for (const Point2D a : anchors)
      for (const int w : {1, 2, 7, 17, 33}) {
        const int h = 1 + int(seed % 4);
        anchoredCase<float>(wyqiFilterMedian_32f_C3R, 3, w, h, m, a, size_t(seed % 4) * 4, seed, false);
        anchoredCase<float>(wyqiFilterMedian_32f_C4R, 4, w, h, m, a, size_t(seed % 4) * 4, seed + 1, false);
        // 64f: the fixed networks give the median value; the general selection also orders -0 below +0.
        const bool general = !((m.width == 1 && (m.height == 3 || m.height == 5)) ||
                               (m.height == 1 && (m.width == 3 || m.width == 5)) ||
                               (m.width == m.height && (m.width == 3 || m.width == 5)));
        anchoredCase<double>(wyqiFilterMedian_64f_C1R, 1, w, h, m, a, size_t(seed % 2) * 8, seed + 2, general);
        ++seed;
      }
  }
}

TEST(FilterMedianAnchored, Widths) {
  for (int w = 1; w <= 2 * 64 + 3; w += (w < 40 ? 1 : 7))
    for (const Size2D m : {Size2D{3, 3}, Size2D{5, 5}, Size2D{5, 1}})
      anchoredCase<double>(wyqiFilterMedian_64f_C1R, 1, w, 2, m, {m.width / 2, m.height / 2}, size_t(w % 2) * 8,
                           uint64_t(w), false);
  // Rows longer than the column blocks the square masks sort at a time.
  for (const Size2D m : {Size2D{3, 3}, Size2D{5, 5}}) {
    anchoredCase<float>(wyqiFilterMedian_32f_C4R, 4, 131, 2, m, {m.width / 2, m.height / 2}, 4, 9, false);
    anchoredCase<float>(wyqiFilterMedian_32f_C3R, 3, 90, 1, m, {0, 0}, 0, 10, false);
    anchoredCase<double>(wyqiFilterMedian_64f_C1R, 1, 520, 1, m, {1, 1}, 8, 11, false);
  }
}

// NaN and signed zeros: one result whatever the width of the call and the address of the destination,
// since every path runs one network in one operand order.
TEST(FilterMedianAnchored, NaNAndZerosIndependentOfPlacement) {
  const int w = 40, h = 5;
  for (const Size2D m : {Size2D{3, 1}, Size2D{1, 5}, Size2D{3, 3}, Size2D{5, 5}, Size2D{3, 5}}) {
    SCOPED_TRACE(testing::Message() << m.width << "x" << m.height);
    Framed<float> s(w, h, 4, 5);
    Framed<double> t(w, h, 1, 5);
    Rng rng(7);
    const float fv[] = {-0.0f, 0.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f, -1.0f,
                        std::numeric_limits<float>::infinity()};
    for (auto& v : s.data) v = fv[rng.below(6)];
    for (auto& v : t.data) v = double(fv[rng.below(6)]);
    std::vector<uint8_t> buf(4096);
    const Point2D a{m.width / 2, m.height / 2};
    std::vector<float> whole(size_t(w) * h * 4);
    std::vector<double> whole64(size_t(w) * h);
    ASSERT_EQ(wyqiFilterMedian_32f_C4R(&s.at(0, 0, 0), s.stride() * 4, whole.data(), w * 16, {w, h}, m, a, buf.data()),
              StatusOk);
    ASSERT_EQ(wyqiFilterMedian_64f_C1R(&t.at(0, 0, 0), t.stride() * 8, whole64.data(), w * 8, {w, h}, m, a, buf.data()),
              StatusOk);
    for (const int x0 : {0, 1, 3, 17})
      for (const int n : {1, 2, 5, 19}) {
        SentinelImage<float> d(n * 4, h, 4, size_t(4 * (x0 % 4)));
        SentinelImage<double> e(n, h, 8, size_t(8 * (x0 % 2)));
        ASSERT_EQ(wyqiFilterMedian_32f_C4R(&s.at(x0, 0, 0), s.stride() * 4, d.data(), int(d.step()), {n, h}, m, a,
                                           buf.data()),
                  StatusOk);
        ASSERT_EQ(wyqiFilterMedian_64f_C1R(&t.at(x0, 0, 0), t.stride() * 8, e.data(), int(e.step()), {n, h}, m, a,
                                           buf.data()),
                  StatusOk);
        expectImage(d, n, h, 4, 4, [&](int x, int y, int c) { return whole[(size_t(y) * w + x0 + x) * 4 + c]; }, "32f");
        expectImage(e, n, h, 1, 1, [&](int x, int y, int) { return whole64[size_t(y) * w + x0 + x]; }, "64f");
      }
  }
}

// The 3x3 network element by element in its stated operand order (mn(a, b) is a only when a < b, mx(a, b)
// a only when a > b): each column sorted as (r0, r1, r2), then the median of the largest minimum, the
// median of the middles and the smallest maximum. With NaN and signed zeros only this order fixes the bits.
template <class T>
T network3x3(const T* r0, const T* r1, const T* r2, int e, int D) {
  auto mn = [](T a, T b) { return a < b ? a : b; };
  auto mx = [](T a, T b) { return a > b ? a : b; };
  auto med3 = [&](T x, T y, T z) { return mn(mx(x, y), mx(mn(x, y), z)); };
  T lo[3], mid[3], hi[3];
  for (int k = 0; k < 3; ++k) {
    const int i = e + k * D;
    const T l = mn(r0[i], r1[i]), h = mx(r0[i], r1[i]);
    lo[k] = mn(l, r2[i]), mid[k] = mx(mn(h, r2[i]), l), hi[k] = mx(h, r2[i]);
  }
  return med3(mx(mx(lo[0], lo[1]), lo[2]), med3(mid[0], mid[1], mid[2]), mn(mn(hi[0], hi[1]), hi[2]));
}

// The 3x3 mask on registers against the network element by element: every width to three 32-byte
// registers + 1 and around the column chunks, heights 1 to 9, NaN of both signs, infinities and both zeros;
// the source against a no-access page after its last or before its first element, the destination after
// its last.
// kind 1: only +0, positive normals (with ties) and +Inf, the samples whose bands the AVX2 build selects on
// their bit patterns; kind 2: the same with one sample of another kind (-0, a NaN, a negative or a
// subnormal) somewhere, so that one band of rows takes the network and the others not; kind 3: that sample
// in the last source row, read by the last band alone.
template <class T, class Fn>
void square3Case(Fn fn, int ch, int w, int h, Guard side, uint64_t seed, int kind = 0) {
  SCOPED_TRACE(testing::Message() << ch << " ch " << w << "x" << h << (side == Guard::After ? " after" : " before")
                                  << " kind " << kind);
  const int stride = (w + 2) * ch;  // elements a source row
  GuardedBuffer<T> src(size_t(stride) * (h + 2), side);
  Rng rng(seed);
  const T nan = std::numeric_limits<T>::quiet_NaN(), inf = std::numeric_limits<T>::infinity();
  const T vals[] = {T(-0.0), T(0.0), nan, -nan, inf, -inf, T(1.5), T(-2)};
  const T plain[] = {T(0.0), inf, T(1.5), T(2), T(2), T(3.25), std::numeric_limits<T>::min(), std::numeric_limits<T>::max()};
  const T other[] = {T(-0.0), nan, -nan, T(-1), std::numeric_limits<T>::denorm_min()};
  for (size_t i = 0; i < src.size(); ++i)
    src[i] = kind ? plain[rng.below(8)] : rng.below(2) ? vals[rng.below(8)] : T(int(rng.below(7)) - 3);
  if (kind == 2) src[rng.below(uint32_t(src.size()))] = other[rng.below(5)];
  if (kind == 3) src[size_t(h + 1) * stride + rng.below(uint32_t(stride))] = other[rng.below(5)];  // the last row
  GuardedBuffer<T> dst(size_t(w) * ch * h, Guard::After);
  const int ss = stride * int(sizeof(T)), ds = w * ch * int(sizeof(T));
  ASSERT_EQ(fn(src.data() + stride + ch, ss, dst.data(), ds, {w, h}, {3, 3}, {1, 1}, nullptr), StatusOk);
  for (int y = 0; y < h; ++y)
    for (int e = 0; e < w * ch; ++e) {
      const T* r0 = src.data() + size_t(y) * stride;
      const T want = network3x3(r0, r0 + stride, r0 + 2 * stride, e, ch), got = dst[size_t(y) * w * ch + e];
      if (!sameBits(got, want)) {
        ADD_FAILURE() << "element " << e << " of row " << y << ": " << got << " against " << want;
        return;
      }
    }
}

TEST(FilterMedianAnchored, Square3NetworkAtEveryWidth) {
  std::vector<int> widths;
  for (int w = 1; w <= 3 * 8 + 1; ++w) widths.push_back(w);
  for (int w : {63, 64, 65, 85, 86, 87, 171, 257, 260}) widths.push_back(w);  // column chunks of 256 elements
  uint64_t seed = 1;
  for (const Guard side : {Guard::After, Guard::Before})
    for (const int w : widths)
      for (int h = 1; h <= 9; ++h, ++seed) {
        square3Case<float>(wyqiFilterMedian_32f_C3R, 3, w, h, side, seed);
        square3Case<float>(wyqiFilterMedian_32f_C4R, 4, w, h, side, seed);
        Anchored64 f64 = [](const Wyq64f* s, int32_t ss, Wyq64f* d, int32_t ds, Size2D r, Size2D m, Point2D a,
                            Wyq8u*) {
          uint8_t buf[4096];
          return wyqiFilterMedian_64f_C1R(s, ss, d, ds, r, m, a, buf);
        };
        square3Case<double>(f64, 1, w, h, side, seed);
      }
}

// The same on samples whose bands may be selected on their bit patterns, heights across several bands of rows.
TEST(FilterMedianAnchored, Square3PatternBands) {
  std::vector<int> widths;
  for (int w = 1; w <= 3 * 8 + 1; ++w) widths.push_back(w);
  for (int w : {64, 87, 260}) widths.push_back(w);
  uint64_t seed = 7000;
  for (const Guard side : {Guard::After, Guard::Before})
    for (const int w : widths)
      for (int h : {1, 2, 3, 5, 8, 9, 12, 13, 25, 26})
        for (int kind : {1, 2}) {
          square3Case<float>(wyqiFilterMedian_32f_C3R, 3, w, h, side, seed++, kind);
          square3Case<float>(wyqiFilterMedian_32f_C4R, 4, w, h, side, seed++, kind);
          if (testing::Test::HasFailure()) return;
        }
}

// Three-channel rows whose bands of 14 source rows reach 256 KiB, where a band after an accepted one is
// checked as it runs and written again through the network when refused; and rows whose steps are whole
// 4 KiB (C3 1022, C4 254 and 1022 pixels and their two margin pixels), which take the network whole.
TEST(FilterMedianAnchored, Square3PatternBandsCheckedAsTheyRun) {
  uint64_t seed = 9000;
  for (const Guard side : {Guard::After, Guard::Before})
    for (int h : {12, 13, 24, 25, 37})
      for (int kind : {1, 2, 3}) {
        for (const int w : {850, 1003, 1022}) square3Case<float>(wyqiFilterMedian_32f_C3R, 3, w, h, side, seed++, kind);
        for (const int w : {254, 1022}) square3Case<float>(wyqiFilterMedian_32f_C4R, 4, w, h, side, seed++, kind);
        if (testing::Test::HasFailure()) return;
      }
}

// Images whose source and destination bytes pass the largest cache the core reports, where every build
// fetches the network's next rows ahead: four-channel 32f and one-channel 64f rows of 1022 pixels (steps
// of whole 4 KiB for 32f, which take the network whole), against the network.
TEST(FilterMedianAnchored, Square3BeyondTheCache) {
  const auto query = reinterpret_cast<int32_t (*)(int32_t*)>(dlsym(RTLD_DEFAULT, "wyqGetMaxCacheSizeB"));
  int32_t cache = 0;
  if (!query || query(&cache) != 0 || cache <= 0 || cache > (64 << 20)) GTEST_SKIP() << "cache size " << cache;
  const int w = 1022;
  square3Case<float>(wyqiFilterMedian_32f_C4R, 4, w, cache / (2 * 16 * w) + 2, Guard::After, 9500);
  Anchored64 f64 = [](const Wyq64f* s, int32_t ss, Wyq64f* d, int32_t ds, Size2D r, Size2D m, Point2D a, Wyq8u*) {
    uint8_t buf[4096];
    return wyqiFilterMedian_64f_C1R(s, ss, d, ds, r, m, a, buf);
  };
  square3Case<double>(f64, 1, w, cache / (2 * 8 * w) + 2, Guard::Before, 9501);
}

TEST(FilterMedianAnchored, WorkedValues) {
  // A 7x1 window of four -0 and three +0 (general selection): -0.
  const double row[7] = {0.0, -0.0, 0.0, -0.0, -0.0, 0.0, -0.0};
  double out = 1;
  std::vector<uint8_t> buf(4096);
  ASSERT_EQ(wyqiFilterMedian_64f_C1R(row + 3, 56, &out, 8, {1, 1}, {7, 1}, {3, 0}, buf.data()), StatusOk);
  EXPECT_TRUE(std::signbit(out) && out == 0);
  // Anchor (0, 0) under 3x3: output (x, y) from rows y .. y + 2, columns x .. x + 2.
  float src[5][5 * 3];
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 15; ++x) src[y][x] = float(y * 5 + x / 3);
  float d[3 * 3 * 3];
  ASSERT_EQ(wyqiFilterMedian_32f_C3R(&src[0][0], 60, d, 36, {3, 3}, {3, 3}, {0, 0}, nullptr), StatusOk);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(d[(y * 3 + x) * 3], float((y + 1) * 5 + x + 1));
  // 1x1 copies the region (no buffer needed); 64f 1x1 selects each pixel itself.
  ASSERT_EQ(wyqiFilterMedian_32f_C3R(&src[1][3], 60, d, 36, {3, 3}, {1, 1}, {0, 0}, nullptr), StatusOk);
  EXPECT_EQ(d[0], src[1][3]);
  EXPECT_EQ(d[26], src[3][11]);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  ASSERT_EQ(wyqiFilterMedian_64f_C1R(&nan, 8, &out, 8, {1, 1}, {1, 1}, {0, 0}, buf.data()), StatusOk);
  EXPECT_TRUE(sameBits(out, nan));
}

TEST(FilterMedianAnchored, ChecksAndQueries) {
  float s[64] = {}, d[64];
  double s64[64] = {}, d64[64];
  uint8_t buf[4096];
  const Size2D r{2, 2}, m{3, 3};
  struct Case32 {
    const float* s;
    int ss;
    float* d;
    int ds;
    Size2D roi, mask;
    Point2D a;
    uint8_t* b;
    StatusCode want;
  };
  const Case32 c32[] = {
      {nullptr, 0, d, 0, {0, 0}, {2, 2}, {9, 9}, nullptr, ErrNullPointer},
      {s, 0, d, 0, {0, 2}, {2, 2}, {9, 9}, nullptr, ErrSize},
      {s, 0, d, 48, r, {2, 2}, {9, 9}, nullptr, ErrStep},
      {s, 48, d, 48, r, {3, 2}, {9, 9}, nullptr, ErrMaskSize},
      {s, 48, d, 48, r, {0, 3}, {0, 0}, nullptr, ErrMaskSize},
      {s, 48, d, 48, r, m, {3, 0}, nullptr, ErrAnchor},
      {s, 48, d, 48, r, m, {0, -1}, nullptr, ErrAnchor},
      {s, 4 * 3 * 4 - 4, d, 48, r, m, {1, 1}, nullptr, ErrStep},  // (W + mW - 1) x 12 - 4
      {s + 15, 48, d, 48, r, m, {1, 1}, nullptr, StatusOk},       // fixed shapes never look at the buffer
      {s + 3, 96, d, 48, r, {7, 1}, {1, 0}, nullptr, ErrNullPointer},  // the general path does
      {s + 3, 96, d, 48, r, {7, 1}, {1, 0}, buf, StatusOk},
  };
  for (const auto& c : c32) EXPECT_EQ(wyqiFilterMedian_32f_C3R(c.s, c.ss, c.d, c.ds, c.roi, c.mask, c.a, c.b), c.want);
  EXPECT_EQ(wyqiFilterMedian_64f_C1R(s64 + 9, 64, d64, 64, r, m, {1, 1}, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiFilterMedian_64f_C1R(s64 + 9, 64, d64, 64, {2, 0}, m, {1, 1}, buf), ErrSize);
  EXPECT_EQ(wyqiFilterMedian_64f_C1R(s64 + 9, 0, d64, 64, r, m, {1, 1}, buf), ErrStep);
  EXPECT_EQ(wyqiFilterMedian_64f_C1R(s64 + 9, 64, d64, 64, r, {4, 3}, {1, 1}, buf), ErrMaskSize);
  EXPECT_EQ(wyqiFilterMedian_64f_C1R(s64 + 9, 64, d64, 64, r, m, {1, 3}, buf), ErrAnchor);

  using Q = StatusCode (*)(Size2D, Size2D, int32_t, int32_t*);
  struct QCase {
    Q q;
    Size2D roi, mask;
    int ch;
    StatusCode want;
    int32_t size;
  };
  const QCase qs[] = {
      {wyqiFilterMedianGetBufferSize_64f, {10, 10}, {3, 5}, 1, StatusOk, 2176},
      {wyqiFilterMedianGetBufferSize_64f, {10, 10}, {3, 5}, 2, ErrChannels, -1},
      {wyqiFilterMedianGetBufferSize_32f, {10, 10}, {3, 5}, 3, StatusOk, 60},
      {wyqiFilterMedianGetBufferSize_32f, {0, 10}, {3, 4}, 2, ErrSize, -1},
      {wyqiFilterMedianGetBufferSize_32f, {1, 1}, {3, 4}, 2, ErrMaskSize, -1},
      {wyqiFilterMedianGetBufferSize_32f, {30000, 30000}, {30001, 30001}, 1, ErrSizeOverflow, 0},
      // 2^31 boundary: 4 x 23169 x 23169 = 2147210244 fits, 4 x 23171 x 23171 does not.
      {wyqiFilterMedianGetBufferSize_32f, {1, 1}, {23169, 23169}, 4, StatusOk, 2147210244},
      {wyqiFilterMedianGetBufferSize_32f, {1, 1}, {23171, 23171}, 4, ErrSizeOverflow, 0},
      // 136 g + 144 rounded down to 16: g = 15790321 gives 2147483792 > 2^31 - 1, g = 15790319 2147483520.
      {wyqiFilterMedianGetBufferSize_64f, {1, 1}, {1, 15790321}, 1, ErrSizeOverflow, 0},
      {wyqiFilterMedianGetBufferSize_64f, {1, 1}, {15790319, 1}, 4, StatusOk, 2147483520},
  };
  for (const auto& c : qs) {
    int32_t size = -1;
    EXPECT_EQ(c.q(c.roi, c.mask, c.ch, &size), c.want) << c.mask.width << "x" << c.mask.height;
    EXPECT_EQ(size, c.size) << c.mask.width << "x" << c.mask.height;
  }
  EXPECT_EQ(wyqiFilterMedianGetBufferSize_64f({1, 1}, {3, 3}, 1, nullptr), ErrNullPointer);
}

// ---- three planes ---------------------------------------------------------------------------------------

TEST(Median3Planes, AgainstDefinition) {
  for (const int w : {1, 15, 16, 17, 31, 32, 33, 63, 64, 65, 70, 131})
    for (const size_t off : {0, 1, 8, 15}) {
      std::vector<uint8_t> p[3];
      Rng rng(uint64_t(w) * 31 + off);
      for (auto& v : p)
        for (int i = 0; i < (w + 5) * 3 + 16; ++i) v.push_back(uint8_t(rng.below(4) == 0 ? 7 : rng.next()));
      const Wyq8u* src[3] = {p[0].data() + off, p[1].data() + 1, p[2].data()};
      SentinelImage<uint8_t> d(w, 3, 3, off);
      ASSERT_EQ(wyqiMedian_8u_P3C1R(src, w + 5, d.data(), int(d.step()), {w, 3}), StatusOk);
      expectImage(d, w, 3, 1, 1, [&](int x, int y, int) {
        uint8_t v[3] = {src[0][y * (w + 5) + x], src[1][y * (w + 5) + x], src[2][y * (w + 5) + x]};
        std::sort(v, v + 3);
        return v[1];
      }, "planes");
    }
  // The destination one of the planes: each pixel reads its samples before it is written.
  for (const int w : {5, 40, 131}) {
    std::vector<uint8_t> p[3];
    Rng rng(static_cast<uint64_t>(w) + 7);
    for (auto& v : p)
      for (int i = 0; i < w * 2; ++i) v.push_back(uint8_t(rng.next()));
    std::vector<uint8_t> want(size_t(w) * 2);
    for (size_t i = 0; i < want.size(); ++i) {
      uint8_t v[3] = {p[0][i], p[1][i], p[2][i]};
      std::sort(v, v + 3);
      want[i] = v[1];
    }
    const Wyq8u* src[3] = {p[0].data(), p[1].data(), p[2].data()};
    ASSERT_EQ(wyqiMedian_8u_P3C1R(src, w, p[1].data(), w, {w, 2}), StatusOk);
    EXPECT_EQ(p[1], want) << "in place, width " << w;
  }
  const uint8_t a[] = {0, 7, 9}, b[] = {255, 7, 9}, c[] = {128, 200, 9};
  const Wyq8u* src[3] = {a, b, c};
  uint8_t d[3];
  ASSERT_EQ(wyqiMedian_8u_P3C1R(src, 3, d, 3, {3, 1}), StatusOk);
  EXPECT_EQ(d[0], 128);
  EXPECT_EQ(d[1], 7);
  EXPECT_EQ(d[2], 9);
  const Wyq8u* bad[3] = {a, nullptr, c};
  EXPECT_EQ(wyqiMedian_8u_P3C1R(nullptr, 3, d, 3, {3, 1}), ErrNullPointer);
  EXPECT_EQ(wyqiMedian_8u_P3C1R(src, 3, nullptr, 3, {3, 1}), ErrNullPointer);
  EXPECT_EQ(wyqiMedian_8u_P3C1R(bad, 3, d, 3, {0, 1}), ErrSize);  // sizes before the plane pointers
  EXPECT_EQ(wyqiMedian_8u_P3C1R(bad, 3, d, 3, {3, 1}), ErrNullPointer);
}

// ---- cross medians --------------------------------------------------------------------------------------

template <class T>
using CrossFn = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, MaskCode);

template <class T>
void crossCase(CrossFn<T> fn, int ch, bool alpha, int w, int h, int mask, size_t off, uint64_t seed) {
  SCOPED_TRACE(testing::Message() << ch << (alpha ? " AC4 " : " ch ") << w << "x" << h << " mask " << mask
                                  << " offset " << off);
  const int r = mask == Mask3x3 ? 1 : 2;
  Framed<T> s(w, h, ch, r);
  Rng rng(seed);
  for (auto& v : s.data) v = rng.below(3) == 0 ? T(5) : T(rng.next());
  // An odd source step for 16-bit samples: the frame shifted one byte.
  std::vector<uint8_t> raw(s.data.size() * sizeof(T) + 2 * h + 64);
  const int step = s.stride() * int(sizeof(T)) + (sizeof(T) == 2 ? 1 : 0);
  for (int y = 0; y < h + 2 * r; ++y)
    std::memcpy(raw.data() + 1 + size_t(y) * step, &s.data[size_t(y) * s.stride()], s.stride() * sizeof(T));
  const uint8_t* roi = raw.data() + 1 + size_t(r) * step + size_t(r) * ch * sizeof(T);
  SentinelImage<T> d(w * ch, h, 6, off);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * ch; ++x) d.row(y)[x] = T(0x3A00 + x);
  ASSERT_EQ(fn(reinterpret_cast<const T*>(roi), step, d.data(), int(d.step()), {w, h}, mask), StatusOk);
  expectImage(d, w, h, ch, ch, [&](int x, int y, int c) {
    if (alpha && c == 3) return T(0x3A00 + x * ch + c);
    std::vector<T> v;
    for (int i = -r; i <= r; ++i) v.push_back(s.at(x + i, y, c));
    for (int j = -r; j <= r; ++j)
      if (j) v.push_back(s.at(x, y + j, c));
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }, "cross");
}

template <class T>
void crossAll(CrossFn<T> c1, CrossFn<T> c3, CrossFn<T> ac4) {
  for (const int mask : {Mask3x3, Mask5x5})
    for (int w = 1; w <= 40; ++w) {
      const size_t off = size_t(w % 16) + (sizeof(T) == 2 && w % 3 == 0 ? 1 : 0);
      crossCase<T>(c1, 1, false, w, 1 + w % 3, mask, off, uint64_t(w) * 3 + mask);
      if (w % 4 == 1 || w > 30) {
        crossCase<T>(c3, 3, false, w, 2, mask, off, uint64_t(w) * 5 + mask);
        crossCase<T>(ac4, 4, true, w, 2, mask, off, uint64_t(w) * 7 + mask);
      }
    }
}

TEST(FilterMedianCross, AgainstDefinition) {
  crossAll<Wyq8u>(wyqiFilterMedianCross_8u_C1R, wyqiFilterMedianCross_8u_C3R, wyqiFilterMedianCross_8u_AC4R);
  crossAll<Wyq16s>(wyqiFilterMedianCross_16s_C1R, wyqiFilterMedianCross_16s_C3R, wyqiFilterMedianCross_16s_AC4R);
  crossAll<Wyq16u>(wyqiFilterMedianCross_16u_C1R, wyqiFilterMedianCross_16u_C3R, wyqiFilterMedianCross_16u_AC4R);
}

TEST(FilterMedianCross, WorkedValuesAndChecks) {
  // The cross of a 1x1 region: up, left, centre, right, down.
  const Wyq16u u[3][3] = {{9, 0, 9}, {1, 32767, 32768}, {9, 65535, 9}};
  const Wyq16s s[3][3] = {{9, -32768, 9}, {-1, 0, 1}, {9, 32767, 9}};
  Wyq16u du = 0;
  Wyq16s ds = 5;
  ASSERT_EQ(wyqiFilterMedianCross_16u_C1R(&u[1][1], 6, &du, 2, {1, 1}, Mask3x3), StatusOk);
  EXPECT_EQ(du, 32767);
  ASSERT_EQ(wyqiFilterMedianCross_16s_C1R(&s[1][1], 6, &ds, 2, {1, 1}, Mask3x3), StatusOk);
  EXPECT_EQ(ds, 0);
  uint8_t src[16] = {}, dst[4] = {7, 7, 7, 7};
  struct Case {
    const uint8_t* s;
    int ss;
    uint8_t* d;
    int ds;
    Size2D roi;
    int mask;
    StatusCode want;
  };
  const Case cases[] = {
      {nullptr, 4, dst, 4, {1, 1}, 0, ErrNullPointer}, {src + 5, 4, nullptr, 4, {1, 1}, 0, ErrNullPointer},
      {src + 5, 0, dst, 4, {0, 1}, 0, ErrSize},         {src + 5, 4, dst, 4, {1, 0}, 0, ErrSize},
      {src + 5, 0, dst, 4, {1, 1}, 0, ErrStep},         {src + 5, 4, dst, 0, {1, 1}, 0, ErrStep},
      {src + 5, 4, dst, 4, {1, 1}, 31, ErrMaskSize},    {src + 5, 4, dst, 4, {1, 1}, 13, ErrMaskSize},
      {src + 5, 4, dst, 4, {1, 1}, 51, ErrMaskSize},    {src + 5, 4, dst, 4, {1, 1}, 15, ErrMaskSize},
      {src + 5, 4, dst, 4, {1, 1}, 44, ErrMaskSize},    {src + 5, 4, dst, 4, {1, 1}, 0, ErrMaskSize},
  };
  for (const auto& c : cases) EXPECT_EQ(wyqiFilterMedianCross_8u_C1R(c.s, c.ss, c.d, c.ds, c.roi, c.mask), c.want);
  EXPECT_EQ(dst[0], 7);
}

// ---- colour medians -------------------------------------------------------------------------------------

template <class T>
using ColorFn = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, MaskCode);

// The window index with the least sum of L1 distances, recomputed from scratch (exact for the integer
// samples used here); the lowest index wins ties.
template <class T>
int refColorIndex(const Framed<T>& s, int x, int y, int k) {
  const int K = 2 * k + 1;
  long double best = 0;
  int bi = 0;
  for (int i = 0; i < K * K; ++i) {
    long double S = 0;
    for (int j = 0; j < K * K; ++j)
      for (int c = 0; c < 3; ++c)
        S += std::fabs((long double)s.at(x - k + i % K, y - k + i / K, c) - (long double)s.at(x - k + j % K, y - k + j / K, c));
    if (i == 0 || S < best) best = S, bi = i;
  }
  return bi;
}

template <class T>
void colorCase(ColorFn<T> fn, int ch, int w, int h, int mask, size_t off, uint64_t seed) {
  SCOPED_TRACE(testing::Message() << ch << " ch " << w << "x" << h << " mask " << mask << " offset " << off);
  const int k = mask == Mask3x3 ? 1 : 2, K = 2 * k + 1;
  Framed<T> s(w, h, ch, k);
  Rng rng(seed);
  // Few distinct colours give many equal sums, so the tie rule is exercised.
  for (int y = -k; y < h + k; ++y)
    for (int x = -k; x < w + k; ++x) {
      const uint32_t pick = uint32_t(rng.below(4));
      for (int c = 0; c < ch; ++c) {
        int v = int((pick * 37 + c * 11) % 7) * (std::is_same_v<T, Wyq8u> ? 36 : 9000);
        if (std::is_same_v<T, Wyq16s>) v -= 32768 / 2 * (c == 1);
        s.at(x, y, c) = T(c == 3 ? rng.next() : v);
      }
    }
  SentinelImage<T> d(w * ch, h, 4 * sizeof(T), off);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * ch; ++x) d.row(y)[x] = T(x + 1);
  ASSERT_EQ(fn(&s.at(0, 0, 0), s.stride() * int(sizeof(T)), d.data(), int(d.step()), {w, h}, mask), StatusOk);
  expectImage(d, w, h, ch, ch, [&](int x, int y, int c) {
    if (c == 3) return T(x * ch + c + 1);
    const int i = refColorIndex(s, x, y, k);
    return s.at(x - k + i % K, y - k + i / K, c);
  }, "colour");
}

TEST(FilterMedianColor, AgainstDefinition) {
  for (const int mask : {Mask3x3, Mask5x5})
    for (const int w : {1, 2, 5, 16, 19}) {
      const int h = 1 + w % 3;
      const size_t off = size_t(w % 4);
      colorCase<Wyq8u>(wyqiFilterMedianColor_8u_C3R, 3, w, h, mask, off, uint64_t(w + mask));
      colorCase<Wyq8u>(wyqiFilterMedianColor_8u_AC4R, 4, w, h, mask, off + 1, uint64_t(w + mask + 1));
      colorCase<Wyq16s>(wyqiFilterMedianColor_16s_C3R, 3, w, h, mask, 2 * off, uint64_t(w + mask + 2));
      colorCase<Wyq16s>(wyqiFilterMedianColor_16s_AC4R, 4, w, h, mask, 2 * off, uint64_t(w + mask + 3));
      colorCase<Wyq32f>(wyqiFilterMedianColor_32f_C3R, 3, w, h, mask, 4 * off, uint64_t(w + mask + 4));
      colorCase<Wyq32f>(wyqiFilterMedianColor_32f_AC4R, 4, w, h, mask, 4 * off, uint64_t(w + mask + 5));
    }
}

TEST(FilterMedianColor, WorkedValues) {
  // Three colours at equal distances: the first at indices 0, 2, 5, 6, the second at 1, 3, 4, 7, the
  // third at 8; sums 10, 10 and 16, and index 0 wins although the centre has the second colour.
  const uint8_t col[3][3] = {{0, 0, 0}, {1, 1, 0}, {1, 0, 1}};
  const int at[9] = {0, 1, 0, 1, 1, 0, 0, 1, 2};
  uint8_t img[3][9];
  for (int i = 0; i < 9; ++i) std::memcpy(&img[i / 3][(i % 3) * 3], col[at[i]], 3);
  uint8_t d[3] = {9, 9, 9};
  ASSERT_EQ(wyqiFilterMedianColor_8u_C3R(&img[1][3], 9, d, 3, {1, 1}, Mask3x3), StatusOk);
  EXPECT_EQ(d[0], 0);
  EXPECT_EQ(d[1], 0);
  EXPECT_EQ(d[2], 0);
  // 16s extremes: channel differences of 65535, exact.
  const Wyq16s e[3][9] = {{-32768, 0, 0, 32767, 0, 0, -32768, 0, 0},
                          {32767, 0, 0, -32768, 1, 2, 32767, 0, 0},
                          {-32768, 0, 0, 32767, 0, 0, 32767, 0, 0}};
  Wyq16s d16[3];
  ASSERT_EQ(wyqiFilterMedianColor_16s_C3R(&e[1][3], 18, d16, 6, {1, 1}, Mask3x3), StatusOk);
  // Four pixels at -32768 and five at 32767 in channel 0, so a 32767 pixel wins: the first, index 1.
  EXPECT_EQ(d16[0], 32767);
  EXPECT_EQ(d16[1], 0);
  EXPECT_EQ(wyqiFilterMedianColor_8u_C3R(&img[1][3], 9, d, 3, {1, 1}, 31), ErrMaskSize);
  EXPECT_EQ(wyqiFilterMedianColor_8u_C3R(&img[1][3], 9, nullptr, 3, {1, 1}, 31), ErrNullPointer);
  EXPECT_EQ(wyqiFilterMedianColor_8u_C3R(nullptr, 9, d, 3, {1, 1}, Mask3x3), ErrNullPointer);
  EXPECT_EQ(wyqiFilterMedianColor_8u_C3R(&img[1][3], 0, d, 3, {0, 1}, Mask3x3), ErrSize);
  EXPECT_EQ(wyqiFilterMedianColor_8u_C3R(&img[1][3], 9, d, 3, {1, 0}, Mask3x3), ErrSize);
  EXPECT_EQ(wyqiFilterMedianColor_8u_C3R(&img[1][3], 0, d, 3, {1, 1}, 31), ErrStep);
  EXPECT_EQ(wyqiFilterMedianColor_8u_C3R(&img[1][3], 9, d, 0, {1, 1}, 31), ErrStep);
}

// A pixel with an infinite channel and one with a channel of 1e30 decide nothing once they have left the
// window: the outputs then equal those of the same row without them.
TEST(FilterMedianColor, LeftPixelsDoNotDecide32f) {
  for (const int mask : {Mask3x3, Mask5x5}) {
    const int k = mask == Mask3x3 ? 1 : 2, w = 40, h = 1;
    Framed<float> a(w, h, 3, k), b(w, h, 3, k);
    Rng rng(11);
    for (size_t i = 0; i < a.data.size(); ++i) a.data[i] = b.data[i] = float(rng.below(5)) * 0.1f;
    for (int y = -k; y <= k; ++y) {
      a.at(2, y, 1) = std::numeric_limits<float>::infinity();
      a.at(4, y, 0) = 1e30f;
    }
    std::vector<float> da(size_t(w) * 3), db(size_t(w) * 3);
    ASSERT_EQ(wyqiFilterMedianColor_32f_C3R(&a.at(0, 0, 0), a.stride() * 4, da.data(), w * 12, {w, h}, mask), StatusOk);
    ASSERT_EQ(wyqiFilterMedianColor_32f_C3R(&b.at(0, 0, 0), b.stride() * 4, db.data(), w * 12, {w, h}, mask), StatusOk);
    for (int x = 4 + k + 1; x < w; ++x)
      for (int c = 0; c < 3; ++c) EXPECT_EQ(da[size_t(x) * 3 + c], db[size_t(x) * 3 + c]) << "mask " << mask << " x " << x;
  }
}

// ---- weighted centre ------------------------------------------------------------------------------------

TEST(FilterMedianWeightedCenter, EveryWeightAgainstRank) {
  for (int weight = 0; weight <= 11; ++weight)
    for (const int w : {1, 2, 7, 15, 16, 17, 31, 40}) {
      SCOPED_TRACE(testing::Message() << "weight " << weight << " width " << w);
      const int h = 1 + w % 3;
      Framed<uint8_t> s(w, h, 1, 1);
      Rng rng(uint64_t(weight * 100 + w));
      for (auto& v : s.data) v = uint8_t(rng.below(6) * 40);
      SentinelImage<uint8_t> d(w, h, 5, size_t(w % 16));
      const StatusCode want = weight < 1 ? ErrCenterWeight : weight % 2 ? StatusOk : WarnEvenWeight;
      ASSERT_EQ(wyqiFilterMedianWeightedCenter3x3_8u_C1R(&s.at(0, 0, 0), s.stride(), d.data(), int(d.step()), {w, h}, weight),
                want);
      if (weight < 1) continue;
      const int we = weight % 2 ? weight : weight - 1;
      expectImage(d, w, h, 1, 1, [&](int x, int y, int) {
        std::vector<uint8_t> v;
        for (int j = -1; j <= 1; ++j)
          for (int i = -1; i <= 1; ++i)
            if (i || j) v.push_back(s.at(x + i, y + j, 0));
        for (int n = 0; n < we; ++n) v.push_back(s.at(x, y, 0));
        std::sort(v.begin(), v.end());
        return v[size_t((9 + we) / 2 - 1)];
      }, "weighted");
    }
}

TEST(FilterMedianWeightedCenter, ChecksAndCopyWithoutFrame) {
  // Weights 9 and above read only the region: a source row ending at a guard page, starting on one.
  for (const Guard g : {Guard::After, Guard::Before}) {
    GuardedImage<uint8_t> s(13, 1, 13, g);
    for (int x = 0; x < 13; ++x) s.row(0)[x] = uint8_t(x * 7);
    for (const int weight : {9, 10, 25}) {
      uint8_t d[13] = {};
      EXPECT_EQ(wyqiFilterMedianWeightedCenter3x3_8u_C1R(s.data(), 13, d, 13, {13, 1}, weight),
                weight % 2 ? StatusOk : WarnEvenWeight);
      EXPECT_EQ(std::memcmp(d, s.row(0), 13), 0);
    }
  }
  uint8_t src[9] = {}, d = 3;
  EXPECT_EQ(wyqiFilterMedianWeightedCenter3x3_8u_C1R(nullptr, 3, &d, 1, {1, 1}, 0), ErrNullPointer);
  EXPECT_EQ(wyqiFilterMedianWeightedCenter3x3_8u_C1R(src + 4, 3, nullptr, 1, {1, 1}, 1), ErrNullPointer);
  EXPECT_EQ(wyqiFilterMedianWeightedCenter3x3_8u_C1R(src + 4, 3, &d, 1, {0, 1}, 0), ErrSize);
  EXPECT_EQ(wyqiFilterMedianWeightedCenter3x3_8u_C1R(src + 4, 3, &d, 1, {1, 0}, 0), ErrSize);
  EXPECT_EQ(wyqiFilterMedianWeightedCenter3x3_8u_C1R(src + 4, 0, &d, 1, {1, 1}, 0), ErrStep);
  EXPECT_EQ(wyqiFilterMedianWeightedCenter3x3_8u_C1R(src + 4, 3, &d, 0, {1, 1}, 0), ErrStep);
  EXPECT_EQ(wyqiFilterMedianWeightedCenter3x3_8u_C1R(src + 4, 3, &d, 1, {1, 1}, -3), ErrCenterWeight);
  EXPECT_EQ(d, 3);
}

// ---- memory -------------------------------------------------------------------------------------------

// A framed source copied to rows `step` bytes apart (any step, also not a whole number of elements)
// against a guard page: with Guard::After the frame's last byte is the last readable one, with
// Guard::Before its first byte the first. Returns the address of the region's first element.
template <class T>
struct Placed {
  GuardedImage<uint8_t> img;
  const T* roi;
  Placed(const Framed<T>& s, int step, Guard g)
      : img(s.stride() * int(sizeof(T)), s.h + 2 * s.m, step, g) {
    for (int y = 0; y < s.h + 2 * s.m; ++y)
      std::memcpy(img.row(y), &s.data[size_t(y) * s.stride()], s.stride() * sizeof(T));
    roi = reinterpret_cast<const T*>(img.row(s.m) + size_t(s.m) * s.ch * sizeof(T));
  }
};

// Every filter reads its frame and nothing beyond it, at the byte step as passed.
TEST(FilterMedianWindow, ReadsTheFrameAtTheByteStep) {
  const int w = 21, h = 3;
  for (const Guard g : {Guard::After, Guard::Before})
    for (const int extra : {0, 1, 2, 6}) {
      SCOPED_TRACE(testing::Message() << "step +" << extra << (g == Guard::After ? " after" : " before"));
      Rng rng(uint64_t(extra) + 40);
      Framed<float> f(w, h, 4, 4);
      Framed<Wyq16s> c(w, h, 3, 2);
      Framed<Wyq16u> x(w, h, 1, 2);
      Framed<uint8_t> b(w, h, 1, 1);
      Framed<double> e(w, h, 1, 3);
      for (auto& v : f.data) v = float(rng.below(7));
      for (auto& v : c.data) v = Wyq16s(rng.next());
      for (auto& v : x.data) v = Wyq16u(rng.next());
      for (auto& v : b.data) v = uint8_t(rng.next());
      for (auto& v : e.data) v = double(rng.below(9));
      const Placed<float> pf(f, f.stride() * 4 + extra, g);
      const Placed<Wyq16s> pc(c, c.stride() * 2 + extra, g);
      const Placed<Wyq16u> px(x, x.stride() * 2 + extra, g);
      const Placed<uint8_t> pb(b, b.stride() + extra, g);
      const Placed<double> pe(e, e.stride() * 8 + extra, g);
      std::vector<uint8_t> buf(4096);
      auto same = [&](auto fn, auto& framed, auto& placed, int ch, int step) {
        using T = std::remove_reference_t<decltype(framed.data[0])>;
        std::vector<T> want(size_t(w) * h * ch), got(want.size());
        ASSERT_EQ(fn(&framed.at(0, 0, 0), framed.stride() * int(sizeof(T)), want.data(), w * ch * int(sizeof(T))),
                  fn(placed.roi, step, got.data(), w * ch * int(sizeof(T))));
        EXPECT_EQ(std::memcmp(want.data(), got.data(), want.size() * sizeof(T)), 0);
      };
      same([&](const float* s, int ss, float* d, int ds) {
             return wyqiFilterMedian_32f_C4R(s, ss, d, ds, {w, h}, {5, 5}, {2, 2}, buf.data());
           }, f, pf, 4, f.stride() * 4 + extra);
      same([&](const float* s, int ss, float* d, int ds) {
             return wyqiFilterMedian_32f_C4R(s, ss, d, ds, {w, h}, {3, 5}, {0, 4}, buf.data());
           }, f, pf, 4, f.stride() * 4 + extra);
      same([&](const double* s, int ss, double* d, int ds) {
             return wyqiFilterMedian_64f_C1R(s, ss, d, ds, {w, h}, {7, 7}, {3, 3}, buf.data());
           }, e, pe, 1, e.stride() * 8 + extra);
      same([&](const Wyq16s* s, int ss, Wyq16s* d, int ds) {
             return wyqiFilterMedianColor_16s_C3R(s, ss, d, ds, {w, h}, Mask5x5);
           }, c, pc, 3, c.stride() * 2 + extra);
      same([&](const Wyq16u* s, int ss, Wyq16u* d, int ds) {
             return wyqiFilterMedianCross_16u_C1R(s, ss, d, ds, {w, h}, Mask5x5);
           }, x, px, 1, x.stride() * 2 + extra);
      same([&](const uint8_t* s, int ss, uint8_t* d, int ds) {
             return wyqiFilterMedianWeightedCenter3x3_8u_C1R(s, ss, d, ds, {w, h}, 5);
           }, b, pb, 1, b.stride() + extra);
    }
}

// ---- builds ---------------------------------------------------------------------------------------------

TEST(FilterMedianWindow, BuildsAgree) {
  const int w = 37, h = 6;
  Framed<float> s(w, h, 4, 4);
  Framed<double> t(w, h, 1, 4);
  Framed<Wyq16u> u(w, h, 4, 2);
  Rng rng(3);
  const float fv[] = {-0.0f, 0.0f, std::numeric_limits<float>::quiet_NaN(), 1.5f, -2.0f,
                      std::numeric_limits<float>::infinity(), 1e30f};
  for (auto& v : s.data) v = fv[rng.below(7)];
  for (auto& v : t.data) v = double(fv[rng.below(7)]);
  for (auto& v : u.data) v = Wyq16u(rng.next());
  std::vector<uint8_t> buf(1 << 16);
  for (const Size2D m : {Size2D{5, 5}, Size2D{3, 3}, Size2D{7, 3}}) {
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiFilterMedian_32f_C4R", size_t(w * h * 4),
                            [&](decltype(&wyqiFilterMedian_32f_C4R) f, Wyq32f* out) {
                              return f(&s.at(0, 0, 0), s.stride() * 4, out, w * 16, {w, h}, m, {1, 1}, buf.data());
                            }));
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiFilterMedian_64f_C1R", size_t(w * h),
                            [&](decltype(&wyqiFilterMedian_64f_C1R) f, Wyq64f* out) {
                              return f(&t.at(0, 0, 0), t.stride() * 8, out, w * 8, {w, h}, m, {2, 0}, buf.data());
                            }));
  }
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiFilterMedianColor_32f_AC4R", size_t(w * h * 4),
                          [&](decltype(&wyqiFilterMedianColor_32f_AC4R) f, Wyq32f* out) {
                            return f(&s.at(0, 0, 0), s.stride() * 4, out, w * 16, {w, h}, Mask5x5);
                          }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiFilterMedianCross_16u_AC4R", size_t(w * h * 4),
                          [&](decltype(&wyqiFilterMedianCross_16u_AC4R) f, Wyq16u* out) {
                            return f(&u.at(0, 0, 0), u.stride() * 2, out, w * 8, {w, h}, Mask5x5);
                          }));
}

}  // namespace
