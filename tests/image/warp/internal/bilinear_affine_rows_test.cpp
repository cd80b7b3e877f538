// Row kernels of the affine bilinear warps: single points through each kernel (the linear groups' own
// arithmetic and rounding, the pull-back at the last column, the nearest kind's half-up picks, the
// Catmull-Rom overshoot, saturation and edge replication, the cubic rows' one-pixel window), and whole
// kernels over integer shifts (exact in every group) with empty spans and rows outside the band untouched.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "image/warp/bilinear.h"

namespace {

namespace wp = wyq::WYQ_CODE::image::warp;

// Table rows by element class and layout index.
int rowOf(int cls, int layout) { return 6 * cls + (layout == 0 ? 0 : layout == 1 ? 1 : 4); }
constexpr int kElems[3] = {1, 3, 4};

// One destination pixel at source position (x, y): a one-row band, span {0, 0}, c = {0, 0, x, 0, 0, y}.
template <class T>
void pointOf(int cls, int layout, int slot, const std::vector<T>& src, int width, int height, double x, double y,
             T* out) {
  const int E = kElems[layout];
  const WarpRowSpan span{0, 0};
  const double c[6] = {0, 0, x, 0, 0, y};
  alignas(64) uint8_t work[256];
  wp::ownpi_WarpAffineFunc(rowOf(cls, layout))[slot](src.data(), out, width * E * int(sizeof(T)), 64, 0, 0, &span, c,
                                                    width - 1, height - 1, work);
}

// Rows alike: every source row is `row` (C1) repeated over the channels.
template <class T>
std::vector<T> rowsAlike(std::initializer_list<double> row, int E, int height) {
  std::vector<T> v;
  for (int r = 0; r < height; ++r)
    for (double s : row)
      for (int e = 0; e < E; ++e) v.push_back(T(s));
  return v;
}

TEST(WarpAffineRows, LinearGroupsAndPoints) {
  struct Case {
    const char* what;
    int cls, layout;
    std::initializer_list<double> row;
    double x, y, want;
  } cases[] = {
      {"8u C1 single precision: 1.5 + 0.5 truncated", 0, 0, {0, 15}, 0.1, 0, 2},
      {"8u C3 Q14 weight 1638 of 16384: 1", 0, 1, {0, 15}, 0.1, 0, 1},
      {"8u C4 Q14 weight 1638 of 16384: 1", 0, 2, {0, 15}, 0.1, 0, 1},
      {"8u C3 half between 10 and 11 rounds up", 0, 1, {10, 11}, 0.5, 0, 11},
      {"16u C1 100.5 to even", 2, 0, {100, 101}, 0.5, 0, 100},
      {"16u C3 100.5 to even", 2, 1, {100, 101}, 0.5, 0, 100},
      {"16u C4 101.5 to even", 2, 2, {101, 102}, 0.5, 0, 102},
      {"8u C1 last column exact", 0, 0, {3, 9, 200, 17, 251}, 4.0, 1.0, 251},
      {"8u C3 last column exact", 0, 1, {3, 9, 200, 17, 251}, 4.0, 1.0, 251},
      {"16u C1 last column exact", 2, 0, {3, 9, 200, 17, 65001}, 4.0, 1.0, 65001},
      {"32f C1 last column exact", 1, 0, {3, 9, 200, 17, 0.3}, 4.0, 1.0, float(0.3)},
      // Columns first with weight 1 − 1 = 0: exact whatever the values; the others form a + 1·(b − a).
      {"32f C4 last column, a + 1·(b − a) exact here", 1, 2, {3, 9, 200, 17, 0.25}, 4.0, 1.0, 0.25},
      {"32f C1 quarter", 1, 0, {8, 16}, 0.25, 0, 10},
  };
  for (const Case& k : cases) {
    const int E = kElems[k.layout];
    const int width = int(k.row.size());
    if (k.cls == 0) {
      const auto src = rowsAlike<uint8_t>(k.row, E, 3);
      uint8_t out[4] = {0, 0, 0, 0};
      pointOf<uint8_t>(0, k.layout, 1, src, width, 3, k.x, k.y, out);
      for (int e = 0; e < E; ++e) EXPECT_EQ(out[e], k.want) << k.what;
    } else if (k.cls == 2) {
      const auto src = rowsAlike<uint16_t>(k.row, E, 3);
      uint16_t out[4] = {0, 0, 0, 0};
      pointOf<uint16_t>(2, k.layout, 1, src, width, 3, k.x, k.y, out);
      for (int e = 0; e < E; ++e) EXPECT_EQ(out[e], k.want) << k.what;
    } else {
      const auto src = rowsAlike<float>(k.row, E, 3);
      float out[4] = {0, 0, 0, 0};
      pointOf<float>(1, k.layout, 1, src, width, 3, k.x, k.y, out);
      for (int e = 0; e < E; ++e) EXPECT_EQ(out[e], float(k.want)) << k.what;
    }
  }
}

TEST(WarpAffineRows, NearestRoundsHalfUp) {
  const auto src = rowsAlike<uint8_t>({10, 11, 12, 13, 14, 15}, 1, 4);
  const struct {
    double x;
    uint8_t want;
  } picks[] = {{2.5, 13}, {3.5, 14}, {2.49, 12}, {0.0, 10}, {5.0, 15}, {-0.4, 10}};
  for (const auto& p : picks) {
    uint8_t out = 0;
    pointOf<uint8_t>(0, 0, 0, src, 6, 4, p.x, 1.0, &out);
    EXPECT_EQ(out, p.want) << p.x;
  }
}

TEST(WarpAffineRows, CatmullRomInnerAndEdgePaths) {
  struct Case {
    const char* what;
    std::initializer_list<double> row;
    double x, y, want;
  } cases[] = {
      {"overshoot 127.5 to even", {9, 9, 9, 9, 0, 0, 255, 255, 9, 9}, 5.5, 5.0, 128},
      {"overshoot 286.875 saturated", {9, 9, 9, 9, 0, 255, 255, 0, 9, 9}, 5.5, 5.0, 255},
      {"integral interior position", {9, 9, 9, 9, 0, 77, 255, 0, 9, 9}, 5.0, 4.0, 77},
      {"three pixels left: column 0 replicated", {61, 9, 200, 3, 0, 77, 255, 0, 9, 9}, -3.0, 4.3, 61},
      {"on the last column", {61, 9, 200, 3, 0, 77, 255, 0, 9, 140}, 9.0, 2.0, 140},
  };
  for (const Case& k : cases)
    for (int layout = 0; layout < 3; ++layout) {
      const auto src = rowsAlike<uint8_t>(k.row, kElems[layout], 10);
      uint8_t out[4] = {1, 1, 1, 1};
      pointOf<uint8_t>(0, layout, 3, src, 10, 10, k.x, k.y, out);
      for (int e = 0; e < kElems[layout]; ++e) EXPECT_EQ(out[e], k.want) << k.what << " layout " << layout;
    }
  // A two-pixel source: every point takes the edge path with indices inside the image.
  const std::vector<float> tiny = {1, 2, 3, 4};
  for (double x : {-0.7, 0.0, 0.5, 1.0, 1.6}) {
    float out = -1;
    pointOf<float>(1, 0, 3, tiny, 2, 2, x, 0.5, &out);
    EXPECT_GE(out, 0.5f) << x;
    EXPECT_LE(out, 4.5f) << x;
  }
}

TEST(WarpAffineRows, CubicRowsWriteOnlyTheOnePixelWindow) {
  const auto src = rowsAlike<uint8_t>({50, 60, 70, 80, 90, 100}, 1, 6);
  for (int cls : {0, 1, 2}) {
    const struct {
      double x;
      bool written;
    } cases[] = {{-1.5, false}, {-0.5, true}, {5.5, true}, {6.5, false}, {2.0, true}};
    for (const auto& k : cases) {
      if (cls == 0) {
        uint8_t out = 3;
        pointOf<uint8_t>(0, 0, 2, src, 6, 6, k.x, 2.0, &out);
        EXPECT_EQ(out != 3, k.written) << "8u " << k.x;
        if (k.x == 2.0) {
          EXPECT_EQ(out, 70);
        }
      } else if (cls == 2) {
        std::vector<uint16_t> s16(src.begin(), src.end());
        uint16_t out = 3;
        pointOf<uint16_t>(2, 0, 2, s16, 6, 6, k.x, 2.0, &out);
        EXPECT_EQ(out != 3, k.written) << "16u " << k.x;
      } else {
        std::vector<float> s32(src.begin(), src.end());
        float out = 3;
        pointOf<float>(1, 0, 2, s32, 6, 6, k.x, 2.0, &out);
        EXPECT_EQ(out != 3, k.written) << "32f " << k.x;
      }
    }
  }
}

// Every kernel over the integer shift x = j + 1, y = i − 2 (inside the last column and row, where 32f
// cubic and a + 1·(b − a) need not be exact) reproduces the source exactly inside the spans;
// the empty span of row 4 and everything outside the spans and the band keep their bytes.
template <class T>
void shiftTable(int cls) {
  const int W = 15, H = 12, DW = 16, DH = 9;
  std::mt19937 rng(cls);
  for (int layout = 0; layout < 3; ++layout) {
    const int E = kElems[layout];
    std::vector<T> src(W * H * E);
    for (T& v : src) v = std::is_same_v<T, float> ? T(float(rng() % 5000) / 8.0f) : T(rng() % 250);
    for (int slot = 0; slot < 4; ++slot) {
      std::vector<T> dst(DW * DH * E, T(7));
      const int yBegin = 3, yEnd = 6;
      const WarpRowSpan spans[4] = {{2, 9}, {5, 4}, {0, 12}, {3, 3}};
      const double c[6] = {1, 0, 1, 0, 1, -2};
      alignas(64) uint8_t work[8 * 16];
      const int dstStep = DW * E * int(sizeof(T));
      wp::ownpi_WarpAffineFunc(rowOf(cls, layout))[slot](src.data(), &dst[yBegin * DW * E], W * E * int(sizeof(T)),
                                                        dstStep, yBegin, yEnd, spans, c, W - 1, H - 1, work);
      for (int i = 0; i < DH; ++i)
        for (int j = 0; j < DW; ++j) {
          const WarpRowSpan* sp = i >= yBegin && i <= yEnd ? &spans[i - yBegin] : nullptr;
          const bool in = sp && j >= sp->xFirst && j <= sp->xLast;
          for (int e = 0; e < E; ++e) {
            const T got = dst[(i * DW + j) * E + e];
            const T want = in ? src[((i - 2) * W + j + 1) * E + e] : T(7);
            // 32f Catmull-Rom: the 1e-7 bias survives in a float fraction below 2 (weights 0, 1, 0, 0 up to
            // it); the 32f cubic moves its taps inside near the last column, with weights not exactly 0 and 1.
            if (std::is_same_v<T, float> && slot >= 2 && in)
              ASSERT_NEAR(double(got), double(want), 1e-5 * double(want))
                  << "layout " << layout << " (" << j << "," << i << ")";
            else
              ASSERT_EQ(got, want) << "class " << cls << " layout " << layout << " slot " << slot << " (" << j << ","
                                   << i << ")";
          }
        }
      // yEnd below yBegin: nothing.
      std::vector<T> none(DW * DH * E, T(7));
      wp::ownpi_WarpAffineFunc(rowOf(cls, layout))[slot](src.data(), none.data(), W * E * int(sizeof(T)), dstStep, 3,
                                                        2, spans, c, W - 1, H - 1, work);
      for (T v : none) ASSERT_EQ(v, T(7));
    }
  }
}

TEST(WarpAffineRows, IntegerShiftsAreExactAndSpansBound) {
  shiftTable<uint8_t>(0);
  shiftTable<float>(1);
  shiftTable<uint16_t>(2);
}

}  // namespace
