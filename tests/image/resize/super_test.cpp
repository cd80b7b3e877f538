// Super-sampling resize: the period tables against the worked periods and the area rule, whole images of
// every type and layout against the area mean in double precision, every tiling equal to the one-tile
// image bit for bit with the source exposed only through the reported window, the rounding of the
// integer types, the dispatch cases (copy, one axis kept, fixed and other ratios), the work buffer inside
// its reported size at every offset, the checks in order, and agreement of every build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

#include "image/resize/resize_ref.h"
#include "support/buffers.h"
#include "support/crossbuild.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;
using namespace wyq::test::resize;

namespace {

std::vector<uint8_t> superSpec(Size2D src, Size2D dst, size_t offset = 0, bool longForm = false) {
  int32_t size = 0, init = 0;
  EXPECT_EQ(wyqiResizeGetSize_8u(src, dst, ResizeSuper, 0, &size, &init), StatusOk);
  std::vector<uint8_t> s(size + offset, 0);
  auto* p = reinterpret_cast<ResizeSpec*>(s.data() + offset);
  if (longForm)
    EXPECT_EQ(wyqiResizeSuperInit_L({src.width, src.height}, {dst.width, dst.height}, Elem16s, p), StatusOk);
  else
    EXPECT_EQ(wyqiResizeSuperInit_32f(src, dst, p), StatusOk);
  s.erase(s.begin(), s.begin() + static_cast<long>(offset));  // the spec is valid only where it was built
  return s;
}

struct Entry {
  int32_t index;
  float weight;
};
std::vector<Entry> axisTable(const std::vector<uint8_t>& spec, int axis, int entries) {
  const int32_t* ix = reinterpret_cast<const int32_t*>(address(spec.data(), axis + axisPtr(0)));
  const float* wt = reinterpret_cast<const float*>(address(spec.data(), axis + axisPtr(1)));
  std::vector<Entry> e;
  for (int k = 0; k < entries; ++k) e.push_back({ix[k], wt[k]});
  return e;
}
int tapsOf(int s, int d) { return s / d + (s % d == 0 ? 0 : s % d == 1 ? 1 : 2); }

TEST(ResizeSuper, PeriodTablesOfTheWorkedRatios) {
  struct Case {
    int src, dst;
    std::vector<Entry> want;
  };
  const float t3 = 1.0f / 3, t23 = 2.0f / 3;
  const Case cases[] = {
      {2, 1, {{0, 1}, {1, 1}}},
      {3, 2, {{0, 1}, {1, 0.5f}, {1, 0.5f}, {2, 1}}},
      {5, 3, {{0, 1}, {1, t23}, {1, 0}, {1, t3}, {2, 1}, {3, t3}, {3, t23}, {4, 1}, {4, 0}}},
      {8, 3, {{0, 1}, {1, 1}, {2, t23}, {2, 0}, {2, t3}, {3, 1}, {4, 1}, {5, t3}, {5, t23}, {6, 1}, {7, 1}, {7, 0}}},
      {4, 3, {{0, 1}, {1, t3}, {1, t23}, {2, t23}, {2, t3}, {3, 1}}},
  };
  for (const Case& c : cases) {
    // Columns: the case; rows: 1:1, a single entry (0, 1).
    std::vector<uint8_t> s = superSpec({c.src * 2, 7}, {c.dst * 2, 7});
    const std::vector<Entry> got = axisTable(s, kAxisX, static_cast<int>(c.want.size()));
    for (size_t k = 0; k < c.want.size(); ++k) {
      EXPECT_EQ(got[k].index, c.want[k].index) << c.src << ":" << c.dst << " entry " << k;
      EXPECT_NEAR(got[k].weight, c.want[k].weight, 1e-6) << c.src << ":" << c.dst << " entry " << k;
    }
    const std::vector<Entry> rows = axisTable(s, kAxisY, 1);
    EXPECT_EQ(rows[0].index, 0);
    EXPECT_EQ(rows[0].weight, 1.0f);
    EXPECT_EQ(word(s.data(), kAxisX + SrcPeriod), c.src);
    EXPECT_EQ(word(s.data(), kAxisX + DstPeriod), c.dst);
  }
}

TEST(ResizeSuper, PeriodTablesFollowTheAreaRule) {
  for (int src = 2; src <= 40; ++src)
    for (int dst = 1; dst < src; ++dst) {
      std::vector<uint8_t> s = superSpec({7, src}, {7, dst});
      const int g = std::gcd(src, dst), h = src / g, n = dst / g, t = tapsOf(h, n);
      const std::vector<Entry> e = axisTable(s, kAxisY, n * t);
      for (int j = 0; j < n; ++j) {
        double sum = 0;
        for (int k = 0; k < t; ++k) {
          const Entry& x = e[j * t + k];
          ASSERT_GE(x.index, 0);
          ASSERT_LT(x.index, h);
          ASSERT_GE(x.weight, 0.0f);
          ASSERT_LE(x.weight, 1.0f);
          if (j * t + k > 0) ASSERT_GE(x.index, e[j * t + k - 1].index) << h << ":" << n;
          // Weight of each source pixel: its overlap with [j r, (j + 1) r].
          const double r = static_cast<double>(h) / n;
          const double lo = std::max<double>(x.index, j * r), hi = std::min<double>(x.index + 1, (j + 1) * r);
          if (x.weight != 0.0f) ASSERT_NEAR(x.weight, hi - lo, 1e-6) << h << ":" << n << " pixel " << j;
          sum += x.weight;
        }
        ASSERT_NEAR(sum, static_cast<double>(h) / n, 1e-5) << h << ":" << n << " pixel " << j;
      }
    }
}

TEST(ResizeSuper, TablesInsideTheReportedSizeAtEveryOffset) {
  const Size2D cases[][2] = {{{17, 16}, {16, 15}}, {{100, 100}, {40, 40}}, {{1000, 999}, {997, 2}}, {{5, 5}, {5, 5}}};
  for (const auto& c : cases) {
    int32_t size = 0, init = 0;
    ASSERT_EQ(wyqiResizeGetSize_8u(c[0], c[1], ResizeSuper, 0, &size, &init), StatusOk);
    for (size_t off : {size_t{0}, size_t{1}, size_t{31}, size_t{63}}) {
      SentinelBuffer<uint8_t> buf(static_cast<size_t>(size), off);
      ASSERT_EQ(wyqiResizeSuperInit_8u(c[0], c[1], reinterpret_cast<ResizeSpec*>(buf.data())), StatusOk);
      ASSERT_TRUE(buf.intact()) << c[0].width << "x" << c[0].height << " at " << off;
      EXPECT_EQ(word(buf.data(), 8), ResizeSuper);
    }
  }
}

TEST(ResizeSuper, InitialisationChecksInOrder) {
  std::vector<uint8_t> s(4096);
  auto* p = reinterpret_cast<ResizeSpec*>(s.data());
  EXPECT_EQ(wyqiResizeSuperInit_8u({4, 4}, {2, 2}, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiResizeSuperInit_16u({0, 4}, {-1, 2}, p), WarnNothingDone);
  EXPECT_EQ(wyqiResizeSuperInit_16s({4, -4}, {2, 2}, p), ErrSize);
  EXPECT_EQ(wyqiResizeSuperInit_8u({10, 10}, {20, 5}, p), ErrSize);
  EXPECT_EQ(wyqiResizeSuperInit_L({10, 10}, {10, 11}, Elem8u, p), ErrSize);
  EXPECT_EQ(wyqiResizeSuperInit_L({0x2000000, 10}, {10, 10}, static_cast<ElemType>(99), p), ErrSizeOverflow);
  EXPECT_EQ(wyqiResizeSuperInit_L({10, 10}, {10, 10}, static_cast<ElemType>(99), p), ErrDataType);
  EXPECT_EQ(wyqiResizeSuperInit_L({10, 10}, {5, 5}, Elem32f, p), StatusOk);
}

// The source of a test: random elements (finite floats) in a padded image.
template <class T>
struct Source {
  int w, h, C;
  intptr_t step;
  std::vector<uint8_t> mem;
  Source(int w_, int h_, int C_, uint32_t seed) : w(w_), h(h_), C(C_) {
    step = static_cast<intptr_t>(w * C * sizeof(T)) + 8;
    mem.resize(static_cast<size_t>(step * h));
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w * C; ++x) {
        T v;
        if constexpr (std::is_floating_point_v<T>)
          v = static_cast<T>(static_cast<int>(rng() % 20001) - 10000) / 64;
        else
          v = static_cast<T>(rng());
        std::memcpy(&mem[y * step + x * sizeof(T)], &v, sizeof(T));
      }
  }
  T at(int x, int y, int c) const {
    T v;
    std::memcpy(&v, &mem[y * step + (x * C + c) * sizeof(T)], sizeof(T));
    return v;
  }
};

// The area mean of destination pixel (j, i) in double precision, from the definition.
template <class T>
double areaMean(const Source<T>& s, int dw, int dh, int j, int i, int c) {
  const double rx = static_cast<double>(s.w) / dw, ry = static_cast<double>(s.h) / dh;
  double sum = 0;
  for (int y = static_cast<int>(i * ry); y < s.h && y < (i + 1) * ry; ++y) {
    const double oy = std::min<double>(y + 1, (i + 1) * ry) - std::max<double>(y, i * ry);
    for (int x = static_cast<int>(j * rx); x < s.w && x < (j + 1) * rx; ++x) {
      const double ox = std::min<double>(x + 1, (j + 1) * rx) - std::max<double>(x, j * rx);
      sum += ox * oy * static_cast<double>(s.at(x, y, c));
    }
  }
  return sum / (rx * ry);
}

template <class T>
using SuperFn = StatusCode (*)(const T*, int32_t, T*, int32_t, Point2D, Size2D, const ResizeSpec*, Wyq8u*);

// Runs one tile with the source exposed only through the reported window, guarded on the given side.
template <class T>
StatusCode runTile(SuperFn<T> fn, const Source<T>& s, const std::vector<uint8_t>& spec, Rect2D t, T* out,
                   int32_t outStep, Guard side, size_t bufOffset) {
  auto* sp = reinterpret_cast<const ResizeSpec*>(spec.data());
  const int dw = word(spec.data(), kAxisX + DstLen), dh = word(spec.data(), kAxisY + DstLen);
  const Rect2D c{t.x, t.y, std::min(t.width, dw - t.x), std::min(t.height, dh - t.y)};
  Point2D o;
  Size2D r;
  EXPECT_EQ(wyqiResizeGetSrcRoi_8u(sp, c, &o, &r), StatusOk);
  Point2D o2;
  EXPECT_EQ(wyqiResizeGetSrcOffset_8u(sp, {t.x, t.y}, &o2), StatusOk);
  EXPECT_EQ(o.x, o2.x);
  EXPECT_EQ(o.y, o2.y);
  const int rowBytes = r.width * s.C * static_cast<int>(sizeof(T));
  GuardedImage<T> win(r.width * s.C, r.height, rowBytes + 4 * static_cast<int>(sizeof(T)), side);
  for (int y = 0; y < r.height; ++y)
    std::memcpy(win.row(y), &s.mem[(o.y + y) * s.step + o.x * s.C * sizeof(T)], static_cast<size_t>(rowBytes));
  int32_t bufSize = 0;
  EXPECT_GE(wyqiResizeGetBufferSize_8u(sp, {t.width, t.height}, s.C, &bufSize), StatusOk);
  SentinelBuffer<uint8_t> buf(static_cast<size_t>(bufSize), bufOffset);
  const StatusCode st = fn(win.data(), win.step(), out, outStep, {t.x, t.y}, {t.width, t.height}, sp, buf.data());
  EXPECT_TRUE(buf.intact()) << "work buffer at offset " << bufOffset;
  return st;
}

template <class T, int C>
void checkSuper(SuperFn<T> fn, uint32_t seed) {
  // Fixed ratios on both axes, the other ratios, one axis kept, and 1:1.
  const Size2D sizes[][2] = {{{16, 12}, {8, 6}},   {{18, 9}, {12, 3}},  {{40, 21}, {15, 7}}, {{21, 16}, {12, 9}},
                             {{17, 16}, {16, 15}}, {{35, 10}, {5, 10}}, {{12, 33}, {12, 7}}, {{9, 5}, {9, 5}},
                             {{70, 8}, {20, 5}},   {{44, 11}, {28, 4}}, {{131, 6}, {1, 1}},  {{72, 16}, {9, 2}},
                             {{45, 20}, {10, 9}},  {{30, 15}, {21, 3}}, {{36, 8}, {16, 6}},  {{20, 10}, {10, 5}}};
  for (const auto& sz : sizes) {
    const Size2D src = sz[0], dst = sz[1];
    std::vector<uint8_t> spec = superSpec(src, dst);
    Source<T> s(src.width, src.height, C, seed++);
    // The whole image in one tile (guarded after, then before), then a random tiling.
    SentinelImage<T> whole(dst.width * C, dst.height, 24, seed % 64);
    ASSERT_EQ(runTile<T>(fn, s, spec, {0, 0, dst.width, dst.height}, whole.row(0), whole.step(), Guard::After, 0),
              StatusOk);
    ASSERT_TRUE(whole.intact());
    for (int i = 0; i < dst.height; ++i)
      for (int j = 0; j < dst.width; ++j)
        for (int c = 0; c < C; ++c) {
          const double want = areaMean(s, dst.width, dst.height, j, i, c);
          const double got = static_cast<double>(whole.row(i)[j * C + c]);
          ASSERT_NEAR(got, want, std::is_floating_point_v<T> ? 2e-3 : sizeof(T) == 1 ? 0.5 + 1e-3 : 0.5 + 0.05)
              << src.width << "x" << src.height << " -> " << dst.width << "x" << dst.height << " at " << j << ","
              << i << "," << c;
        }
    std::mt19937 rng(seed);
    for (Guard side : {Guard::Before, Guard::After}) {
      SentinelImage<T> tiled(dst.width * C, dst.height, 24, rng() % 64);
      for (int y = 0; y < dst.height;) {
        const int h = 1 + static_cast<int>(rng() % std::min(5, dst.height));
        for (int x = 0; x < dst.width;) {
          const int w = 1 + static_cast<int>(rng() % std::min(9, dst.width));  // may run past the edge
          ASSERT_EQ(runTile<T>(fn, s, spec, {x, y, w, h}, tiled.row(y) + x * C, tiled.step(), side, rng() % 64),
                    w > dst.width || h > dst.height ? WarnCropped : StatusOk);
          x += w;
        }
        y += h;
      }
      ASSERT_TRUE(tiled.intact());
      for (int i = 0; i < dst.height; ++i)
        ASSERT_EQ(std::memcmp(tiled.row(i), whole.row(i), dst.width * C * sizeof(T)), 0)
            << src.width << "x" << src.height << " -> " << dst.width << "x" << dst.height << " row " << i;
    }
  }
}

TEST(ResizeSuper, EveryTypeAndLayoutAgainstTheAreaMeanAndEveryTiling) {
  checkSuper<Wyq8u, 1>(wyqiResizeSuper_8u_C1R, 1);
  checkSuper<Wyq8u, 3>(wyqiResizeSuper_8u_C3R, 2);
  checkSuper<Wyq8u, 4>(wyqiResizeSuper_8u_C4R, 3);
  checkSuper<Wyq16u, 1>(wyqiResizeSuper_16u_C1R, 4);
  checkSuper<Wyq16u, 3>(wyqiResizeSuper_16u_C3R, 5);
  checkSuper<Wyq16u, 4>(wyqiResizeSuper_16u_C4R, 6);
  checkSuper<Wyq16s, 1>(wyqiResizeSuper_16s_C1R, 7);
  checkSuper<Wyq16s, 3>(wyqiResizeSuper_16s_C3R, 8);
  checkSuper<Wyq16s, 4>(wyqiResizeSuper_16s_C4R, 9);
  checkSuper<Wyq32f, 1>(wyqiResizeSuper_32f_C1R, 10);
  checkSuper<Wyq32f, 3>(wyqiResizeSuper_32f_C3R, 11);
  checkSuper<Wyq32f, 4>(wyqiResizeSuper_32f_C4R, 12);
}

TEST(ResizeSuper, WorkedValuesAndRounding) {
  uint8_t buf[4096];
  // 3:2 across, 2:1 down: rows of 10, 20, 30 give 13 and 27.
  {
    std::vector<uint8_t> spec = superSpec({3, 2}, {2, 1});
    const Wyq8u src[6] = {10, 20, 30, 10, 20, 30};
    Wyq8u dst[2];
    ASSERT_EQ(wyqiResizeSuper_8u_C1R(src, 3, dst, 2, {0, 0}, {2, 1}, reinterpret_cast<ResizeSpec*>(spec.data()), buf),
              StatusOk);
    EXPECT_EQ(dst[0], 13);
    EXPECT_EQ(dst[1], 27);
    // Bottom-up rows (a negative source step) read the same two rows.
    const Wyq8u two[6] = {30, 60, 90, 10, 20, 30};
    ASSERT_EQ(wyqiResizeSuper_8u_C1R(two + 3, -3, dst, 2, {0, 0}, {2, 1}, reinterpret_cast<ResizeSpec*>(spec.data()),
                                     buf),
              StatusOk);
    EXPECT_EQ(dst[0], 27);
    EXPECT_EQ(dst[1], 53);
  }
  // 2:1 both ways, ties to even: sums 2, 6, 10, 1020 give 0, 2, 2, 255.
  {
    std::vector<uint8_t> spec = superSpec({8, 2}, {4, 1});
    const Wyq8u src[16] = {1, 1, 3, 3, 5, 5, 255, 255, 0, 0, 0, 0, 0, 0, 255, 255};
    Wyq8u dst[4];
    ASSERT_EQ(wyqiResizeSuper_8u_C1R(src, 8, dst, 4, {0, 0}, {4, 1}, reinterpret_cast<ResizeSpec*>(spec.data()), buf),
              StatusOk);
    EXPECT_EQ(std::vector<int>(dst, dst + 4), (std::vector<int>{0, 2, 2, 255}));
    const Wyq16s s16[8] = {-1, 0, -32768, -32768, 0, -1, -32768, -32768};
    Wyq16s d16[2];
    std::vector<uint8_t> spec2 = superSpec({4, 2}, {2, 1});
    ASSERT_EQ(wyqiResizeSuper_16s_C1R(s16, 8, d16, 4, {0, 0}, {2, 1}, reinterpret_cast<ResizeSpec*>(spec2.data()), buf),
              StatusOk);
    EXPECT_EQ(d16[0], 0);
    EXPECT_EQ(d16[1], -32768);
  }
  // 5:3 across, rows kept: the cut pixels counted by their fractions.
  {
    std::vector<uint8_t> spec = superSpec({5, 1}, {3, 1});
    const Wyq32f src[5] = {3, 6, 9, 12, 15};
    Wyq32f dst[3];
    ASSERT_EQ(wyqiResizeSuper_32f_C1R(src, 20, dst, 12, {0, 0}, {3, 1}, reinterpret_cast<ResizeSpec*>(spec.data()), buf),
              StatusOk);
    EXPECT_NEAR(dst[0], (3 + 6 * 2.0 / 3) * 0.6, 1e-5);
    EXPECT_NEAR(dst[1], (6 / 3.0 + 9 + 12 / 3.0) * 0.6, 1e-5);
    EXPECT_NEAR(dst[2], (12 * 2.0 / 3 + 15) * 0.6, 1e-5);
  }
}

TEST(ResizeSuper, ScaleOfThreeToOneAndTheExactTwoByTwoMeans) {
  uint8_t buf[4096];
  // 3:1 both ways on ones: V / 3 (one and four channels) gives 1, (1/3) * V (three channels) one unit
  // in the last place more.
  std::vector<uint8_t> spec = superSpec({3, 3}, {1, 1});
  const Wyq32f ones[36] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                           1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  Wyq32f out[4];
  auto* sp = reinterpret_cast<ResizeSpec*>(spec.data());
  ASSERT_EQ(wyqiResizeSuper_32f_C1R(ones, 12, out, 16, {0, 0}, {1, 1}, sp, buf), StatusOk);
  EXPECT_EQ(out[0], 1.0f);
  ASSERT_EQ(wyqiResizeSuper_32f_C4R(ones, 48, out, 16, {0, 0}, {1, 1}, sp, buf), StatusOk);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(out[c], 1.0f);
  ASSERT_EQ(wyqiResizeSuper_32f_C3R(ones, 36, out, 16, {0, 0}, {1, 1}, sp, buf), StatusOk);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(out[c], std::nextafter(1.0f, 2.0f));
  // 2:1 both ways rounding upward: the 16-bit means still take ties to even, 8u follows the mode.
  std::vector<uint8_t> s21 = superSpec({6, 2}, {3, 1});
  auto* p21 = reinterpret_cast<ResizeSpec*>(s21.data());
  const Wyq16u u16[12] = {1, 1, 3, 3, 5, 5, 0, 0, 0, 0, 0, 0};
  const Wyq8u u8[12] = {1, 1, 3, 3, 5, 5, 0, 0, 0, 0, 0, 0};
  Wyq16u d16[3];
  Wyq8u d8[3];
  const int mode = std::fegetround();
  std::fesetround(FE_UPWARD);
  const StatusCode a = wyqiResizeSuper_16u_C1R(u16, 12, d16, 6, {0, 0}, {3, 1}, p21, buf);
  const StatusCode b = wyqiResizeSuper_8u_C1R(u8, 6, d8, 3, {0, 0}, {3, 1}, p21, buf);
  std::fesetround(mode);
  ASSERT_EQ(a, StatusOk);
  ASSERT_EQ(b, StatusOk);
  EXPECT_EQ(std::vector<int>(d16, d16 + 3), (std::vector<int>{0, 2, 2}));
  EXPECT_EQ(std::vector<int>(d8, d8 + 3), (std::vector<int>{1, 2, 3}));
}

// Fillers (weight 0, repeating a pixel's last real tap) at 5:3: a zero row weight skips its source row,
// a zero column weight still multiplies. A guard page cannot show the skip, since a filler's row is its
// pixel's last real row and is read anyway; an infinity in that row can: skipped, destination row 0 is
// +Inf, added as Inf * 0 it would be NaN. In a column the same infinity gives NaN.
template <int C>
void fillerRule(SuperFn<Wyq32f> fn) {
  SCOPED_TRACE(testing::Message() << C << " channels");
  const float inf = std::numeric_limits<float>::infinity();
  uint8_t buf[4096];
  // Rows: 4 x 5 -> 4 x 3, source row 1 infinite. Destination rows 0 and 1 read it with weights 2/3, 1/3.
  {
    std::vector<uint8_t> spec = superSpec({4, 5}, {4, 3});
    std::vector<Wyq32f> src(4 * 5 * C, 1.0f), dst(4 * 3 * C, 0.0f);
    for (int i = 0; i < 4 * C; ++i) src[4 * C + i] = inf;
    ASSERT_EQ(fn(src.data(), 16 * C, dst.data(), 16 * C, {0, 0}, {4, 3}, reinterpret_cast<ResizeSpec*>(spec.data()),
                 buf),
              StatusOk);
    for (int i = 0; i < 4 * C; ++i) {
      EXPECT_EQ(dst[i], inf) << i;
      EXPECT_EQ(dst[4 * C + i], inf) << i;
      EXPECT_NEAR(dst[8 * C + i], 1.0f, 1e-6f) << i;
    }
  }
  // Columns: 5 x 4 -> 3 x 4, source column 1 infinite: pixel 0's filler repeats column 1 with weight 0.
  {
    std::vector<uint8_t> spec = superSpec({5, 4}, {3, 4});
    std::vector<Wyq32f> src(5 * 4 * C, 1.0f), dst(3 * 4 * C, 0.0f);
    for (int y = 0; y < 4; ++y)
      for (int c = 0; c < C; ++c) src[(5 * y + 1) * C + c] = inf;
    ASSERT_EQ(fn(src.data(), 20 * C, dst.data(), 12 * C, {0, 0}, {3, 4}, reinterpret_cast<ResizeSpec*>(spec.data()),
                 buf),
              StatusOk);
    for (int y = 0; y < 4; ++y)
      for (int c = 0; c < C; ++c) {
        EXPECT_TRUE(std::isnan(dst[(3 * y) * C + c])) << y << " " << c;
        EXPECT_EQ(dst[(3 * y + 1) * C + c], inf) << y << " " << c;
        EXPECT_NEAR(dst[(3 * y + 2) * C + c], 1.0f, 1e-6f) << y << " " << c;
      }
  }
}

TEST(ResizeSuper, ZeroRowWeightsSkipAndZeroColumnWeightsMultiply) {
  fillerRule<1>(wyqiResizeSuper_32f_C1R);
  fillerRule<3>(wyqiResizeSuper_32f_C3R);
  fillerRule<4>(wyqiResizeSuper_32f_C4R);
}

TEST(ResizeSuper, OneToOneCopiesAndChecksInOrder) {
  std::vector<uint8_t> spec = superSpec({6, 4}, {3, 2});
  auto* sp = reinterpret_cast<const ResizeSpec*>(spec.data());
  Wyq16u src[64] = {}, dst[64];
  uint8_t buf[4096];
  EXPECT_EQ(wyqiResizeSuper_16u_C1R(nullptr, 12, dst, 6, {0, 0}, {3, 2}, sp, buf), ErrNullPointer);
  EXPECT_EQ(wyqiResizeSuper_16u_C1R(src, 12, dst, 6, {0, 0}, {3, 2}, sp, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiResizeSuper_16u_C1R(src, 12, dst, 6, {0, 0}, {0, -2}, sp, buf), WarnNothingDone);
  EXPECT_EQ(wyqiResizeSuper_16u_C1R_L(src, 12, dst, 6, {0, 0}, {3, 2}, sp, buf), ErrSpecMismatch);
  EXPECT_EQ(wyqiResizeSuper_16u_C1R(src, 12, dst, 6, {0, 0}, {-3, 2}, sp, buf), ErrSize);
  EXPECT_EQ(wyqiResizeSuper_16u_C1R(src, 13, dst, 6, {0, 0}, {3, 2}, sp, buf), ErrStep);
  EXPECT_EQ(wyqiResizeSuper_16u_C1R(src, 12, dst, 6, {3, 0}, {3, 2}, sp, buf), ErrOutOfRange);
  EXPECT_EQ(wyqiResizeSuper_16u_C1R(src, 12, dst, 6, {0, -1}, {3, 2}, sp, buf), ErrOutOfRange);
  EXPECT_EQ(wyqiResizeSuper_16u_C1R(src, 12, dst, 6, {0, 0}, {4, 2}, sp, buf), WarnCropped);
  // A nearest spec is refused by the super-sampling entries.
  int32_t size = 0, init = 0;
  ASSERT_EQ(wyqiResizeGetSize_8u({6, 4}, {3, 2}, ResizeNearest, 0, &size, &init), StatusOk);
  std::vector<uint8_t> near(size);
  ASSERT_EQ(wyqiResizeNearestInit_16u({6, 4}, {3, 2}, reinterpret_cast<ResizeSpec*>(near.data())), StatusOk);
  EXPECT_EQ(wyqiResizeSuper_16u_C1R(src, 12, dst, 6, {0, 0}, {3, 2}, reinterpret_cast<ResizeSpec*>(near.data()), buf),
            ErrSpecMismatch);
  // 1:1: the tile is the source, NaN payloads included.
  std::vector<uint8_t> same = superSpec({4, 3}, {4, 3}, 0, true);
  const uint32_t bits[12] = {0x7FC00001u, 0x80000000u, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xFF800000u};
  Wyq32f fs[12], fd[12];
  std::memcpy(fs, bits, sizeof fs);
  ASSERT_EQ(wyqiResizeSuper_32f_C1R_L(fs, 16, fd, 16, {0, 0}, {4, 3}, reinterpret_cast<ResizeSpec*>(same.data()), buf),
            StatusOk);
  EXPECT_EQ(std::memcmp(fs, fd, sizeof fs), 0);
}

// 2:1 both ways on 16-bit pixels of one, three and four channels: each channel's four samples added exactly
// and divided by 4 to the nearest, ties to even, at every destination width from 1 to 40 (the pixel pairs
// of the vector bodies and every tail), the source and destination each flush against a no-access page
// on either side, extremes among the values.
template <class T, int C>
void exactMeans(StatusCode (*fn)(const T*, int32_t, T*, int32_t, Point2D, Size2D, const ResizeSpec*, Wyq8u*)) {
  SCOPED_TRACE(testing::Message() << C << " channels, " << sizeof(T) << "-byte "
                                  << (T(-1) < 0 ? "signed" : "unsigned"));
  std::mt19937 rng(C * 7 + (T(-1) < 0));
  for (int w = 1; w <= 40; ++w) {
    const int h = 1 + w % 3;
    const size_t srcElems = static_cast<size_t>(4 * w * h) * C, dstElems = static_cast<size_t>(w * h) * C;
    std::vector<T> in(srcElems), want(dstElems);
    for (auto& v : in) {
      const uint32_t r = rng();
      v = r % 8 == 0 ? std::numeric_limits<T>::max() : r % 8 == 1 ? std::numeric_limits<T>::min() : static_cast<T>(r);
    }
    const int sr = 2 * w * C;  // source elements a row
    for (int i = 0; i < h; ++i)
      for (int j = 0; j < w * C; ++j) {
        const int e = 2 * i * sr + 2 * C * (j / C) + j % C;
        const int32_t sum = int32_t{in[e]} + in[e + C] + in[e + sr] + in[e + sr + C];
        const int32_t q = sum >= 0 ? sum / 4 : -((-sum) / 4), r = sum - 4 * q;  // truncated quotient
        const int32_t fl = r < 0 ? q - 1 : q, fr = r < 0 ? r + 4 : r;        // floor and its remainder
        want[i * w * C + j] = static_cast<T>(fl + (fr > 2 || (fr == 2 && (fl & 1))));
      }
    std::vector<uint8_t> spec = superSpec({2 * w, 2 * h}, {w, h});
    auto* sp = reinterpret_cast<const ResizeSpec*>(spec.data());
    int32_t bufSize = 0;
    ASSERT_EQ(wyqiResizeGetBufferSize_8u(sp, {w, h}, C, &bufSize), StatusOk);
    std::vector<uint8_t> buf(static_cast<size_t>(bufSize));
    for (Guard side : {Guard::After, Guard::Before}) {
      GuardedBuffer<T> src(srcElems, side), dst(dstElems, side);
      std::memcpy(src.data(), in.data(), srcElems * sizeof(T));
      ASSERT_EQ(fn(src.data(), sr * static_cast<int>(sizeof(T)), dst.data(), w * C * static_cast<int>(sizeof(T)),
                   {0, 0}, {w, h}, sp, buf.data()),
                StatusOk);
      for (size_t k = 0; k < dstElems; ++k)
        ASSERT_EQ(+dst[k], +want[k]) << "width " << w << ", element " << k;
    }
  }
}

TEST(ResizeSuper, SixteenBitTwoByTwoMeansAtEveryWidth) {
  exactMeans<Wyq16u, 1>(wyqiResizeSuper_16u_C1R);
  exactMeans<Wyq16u, 3>(wyqiResizeSuper_16u_C3R);
  exactMeans<Wyq16u, 4>(wyqiResizeSuper_16u_C4R);
  exactMeans<Wyq16s, 1>(wyqiResizeSuper_16s_C1R);
  exactMeans<Wyq16s, 3>(wyqiResizeSuper_16s_C3R);
  exactMeans<Wyq16s, 4>(wyqiResizeSuper_16s_C4R);
}

// Four channels take each channel's sum in the order three channels do (both add the taps left to
// right), so the first three channels of a four-channel image come out as the three-channel image of
// those channels, bit for bit, while the kernels behind the two differ: ratios without a fixed kernel
// (the table-driven pixels), fixed ratios, 2:1 both ways and one axis kept. 3:1 is left out: there the two
// scales differ in the last bit by definition.
template <class T>
void fourAgainstThree(SuperFn<T> four, SuperFn<T> three, uint32_t seed) {
  SCOPED_TRACE(testing::Message() << sizeof(T) << "-byte elements");
  const Size2D sizes[][2] = {{{64, 64}, {51, 51}}, {{64, 64}, {21, 21}}, {{29, 13}, {17, 9}}, {{70, 8}, {40, 5}},
                             {{33, 20}, {30, 19}}, {{40, 12}, {30, 9}},  {{75, 10}, {60, 8}}, {{32, 10}, {16, 5}},
                             {{45, 7}, {30, 7}},   {{20, 30}, {20, 7}},  {{100, 9}, {81, 4}}};
  for (const auto& sz : sizes) {
    const Size2D src = sz[0], dst = sz[1];
    std::vector<uint8_t> spec = superSpec(src, dst);
    auto* sp = reinterpret_cast<const ResizeSpec*>(spec.data());
    Source<T> s4(src.width, src.height, 4, seed++);
    std::vector<T> in3(static_cast<size_t>(src.width) * src.height * 3);
    for (int y = 0; y < src.height; ++y)
      for (int x = 0; x < src.width; ++x)
        for (int c = 0; c < 3; ++c) in3[(y * src.width + x) * 3 + c] = s4.at(x, y, c);
    const size_t n = static_cast<size_t>(dst.width) * dst.height;
    std::vector<T> out4(n * 4), out3(n * 3);
    int32_t b4 = 0, b3 = 0;
    ASSERT_EQ(wyqiResizeGetBufferSize_8u(sp, dst, 4, &b4), StatusOk);
    ASSERT_EQ(wyqiResizeGetBufferSize_8u(sp, dst, 3, &b3), StatusOk);
    std::vector<uint8_t> buf(static_cast<size_t>(std::max(b4, b3)));
    ASSERT_EQ(four(reinterpret_cast<const T*>(s4.mem.data()), static_cast<int32_t>(s4.step), out4.data(),
                   dst.width * 4 * static_cast<int>(sizeof(T)), {0, 0}, dst, sp, buf.data()),
              StatusOk);
    ASSERT_EQ(three(in3.data(), src.width * 3 * static_cast<int>(sizeof(T)), out3.data(),
                    dst.width * 3 * static_cast<int>(sizeof(T)), {0, 0}, dst, sp, buf.data()),
              StatusOk);
    for (size_t p = 0; p < n; ++p)
      ASSERT_EQ(std::memcmp(&out4[4 * p], &out3[3 * p], 3 * sizeof(T)), 0)
          << src.width << "x" << src.height << " -> " << dst.width << "x" << dst.height << " pixel " << p;
  }
}

TEST(ResizeSuper, FourChannelsGiveTheThreeChannelImageOfTheirFirstThree) {
  fourAgainstThree<Wyq8u>(wyqiResizeSuper_8u_C4R, wyqiResizeSuper_8u_C3R, 100);
  fourAgainstThree<Wyq16u>(wyqiResizeSuper_16u_C4R, wyqiResizeSuper_16u_C3R, 200);
  fourAgainstThree<Wyq16s>(wyqiResizeSuper_16s_C4R, wyqiResizeSuper_16s_C3R, 300);
  fourAgainstThree<Wyq32f>(wyqiResizeSuper_32f_C4R, wyqiResizeSuper_32f_C3R, 400);
}

TEST(ResizeSuper, BuildsAgree) {
  std::vector<uint8_t> spec = superSpec({77, 19}, {23, 7});
  std::vector<Wyq8u> in(80 * 3 * 19);
  std::mt19937 rng(5);
  for (auto& v : in) v = static_cast<Wyq8u>(rng());
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiResizeSuper_8u_C3R", 23 * 3 * 7,
                          [&](decltype(&wyqiResizeSuper_8u_C3R) f, Wyq8u* out) {
                            static uint8_t buf[1 << 16];
                            return f(in.data(), 240, out, 69, {0, 0}, {23, 7},
                                     reinterpret_cast<const ResizeSpec*>(spec.data()), buf);
                          }));
  std::vector<uint8_t> spec2 = superSpec({50, 20}, {20, 9});
  std::vector<Wyq32f> fin(50 * 4 * 20);
  for (auto& v : fin) v = static_cast<float>(rng() % 1000) / 7;
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiResizeSuper_32f_C4R", 20 * 4 * 9,
                          [&](decltype(&wyqiResizeSuper_32f_C4R) f, Wyq32f* out) {
                            static uint8_t buf[1 << 16];
                            return f(fin.data(), 800, out, 320, {0, 0}, {20, 9},
                                     reinterpret_cast<const ResizeSpec*>(spec2.data()), buf);
                          }));
}

}  // namespace
