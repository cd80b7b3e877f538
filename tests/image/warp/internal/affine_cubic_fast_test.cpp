// The cubic shift/scale path: the tile split against the tables' rectangle, the inner block against a
// separable sum over the sub-spec's own tables (the resize kernels' order of additions), the strips equal
// to the general cubic warp run on each strip alone, and blocks below the size limit left whole to the
// general warp. The destination outside the tile must stay as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/warp/internal/cubic_fn.h"
#include "support/random.h"

namespace {

using namespace cubic_test;
using wyq::test::Rng;

template <class T>
constexpr bool kF = static_cast<T>(0.5) != 0;

TEST(WarpCubicFastPath, ComputeTiles) {
  WarpSimpleSpec sub{};
  sub.dstX0 = 10, sub.dstY0 = 20, sub.dstX1 = 89, sub.dstY1 = 79;
  struct Case {
    int x, y, w, h, count;
    int inner[4];
    int strips[4][4];  // x, y, width, height
  };
  const Case cases[] = {
      {0, 0, 100, 100, 5, {10, 20, 89, 79}, {{0, 0, 100, 20}, {0, 20, 11, 60}, {89, 20, 11, 60}, {0, 80, 100, 20}}},
      {20, 30, 10, 10, 1, {20, 30, 29, 39}, {}},
      {85, 75, 15, 25, 3, {85, 75, 89, 79}, {{89, 75, 11, 5}, {85, 80, 15, 20}}},
      {0, 25, 50, 5, 2, {10, 25, 49, 29}, {{0, 25, 11, 5}}},
      {90, 0, 10, 100, 0, {}, {}},  // right of the rectangle
      {0, 80, 100, 5, 0, {}, {}},   // below it
  };
  for (const Case& c : cases) {
    int32_t in[4], org[4][2], sz[4][2];
    const int32_t n = wp::computeTiles(c.x, c.y, c.w, c.h, Elem8u, &sub, in, org, sz);
    ASSERT_EQ(n, c.count) << c.x << "," << c.y;
    if (n == 0) continue;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(in[i], c.inner[i]) << c.x << "," << c.y;
    for (int k = 0; k + 1 < n; ++k) {
      EXPECT_EQ(org[k][0], c.strips[k][0]) << k;
      EXPECT_EQ(org[k][1], c.strips[k][1]) << k;
      EXPECT_EQ(sz[k][0], c.strips[k][2]) << k;
      EXPECT_EQ(sz[k][1], c.strips[k][3]) << k;
    }
  }
}

struct Img {
  int w, h, c, e, ring;
  std::vector<uint8_t> bytes;
  Img(int w_, int h_, int c_, int e_, int ring_ = 0)
      : w(w_), h(h_), c(c_), e(e_), ring(ring_), bytes((size_t)((w + 2 * ring) * c + 1) * e * (h + 2 * ring)) {}
  intptr_t step() const { return bytes.size() / (h + 2 * ring); }
  template <class T>
  T* at(int x, int y) {
    return reinterpret_cast<T*>(bytes.data() + (y + ring) * step() + (size_t)(x + ring) * c * e);
  }
};

template <class T>
void fill(Img& img, uint64_t seed) {
  Rng r(seed);
  for (size_t i = 0; i < img.bytes.size() / sizeof(T); ++i) {
    T* p = reinterpret_cast<T*>(img.bytes.data()) + i;
    if constexpr (kF<T>) *p = T(r.unit() * 300 - 50);
    else *p = T(r.next());
  }
}

template <class T>
T storeOf(float v) {
  if constexpr (kF<T>) {
    return v;
  } else {
    const float lo = static_cast<T>(-1) < 0 ? -32768.0f : 0.0f, hi = sizeof(T) == 1 ? 255.0f : lo < 0 ? 32767.0f : 65535.0f;
    const float s = !(v == v) ? lo : v < lo ? lo : v > hi ? hi : v;
    return static_cast<T>(std::nearbyint(s));
  }
}

// One block pixel from the sub-spec's tables: per source row the four column weights times the taps,
// then the four row weights times those sums; taps ordered from the entry's index - 1 to index + 2.
template <class T, int C>
void blockPixel(const WarpSimpleSpec* sub, Img& src, int x, int y, T* d) {
  const WarpSimpleAxis &ra = sub->rowAxis, &ca = sub->colAxis;
  const int yi = ra.indexTable[y - ra.dstFirst], xi = ca.indexTable[x - ca.dstFirst];
  const float* wy = ra.weightTable + 4 * (y - ra.dstFirst);
  const float* wx = ca.weightTable + 4 * (x - ca.dstFirst);
  for (int k = 0; k < C; ++k) {
    float h[4];
    for (int r = 0; r < 4; ++r) {
      float t[4];
      for (int j = 0; j < 4; ++j) t[j] = wx[j] * float(src.at<T>(xi - 1 + j, yi - 1 + r)[k]);
      h[r] = C == 1 ? (t[0] + t[1]) + (t[2] + t[3]) : (t[1] + t[2]) + (t[3] + t[0]);
    }
    float t[4];
    for (int r = 0; r < 4; ++r) t[r] = wy[r] * h[r];
    d[k] = storeOf<T>((t[0] + t[1]) + (t[2] + t[3]));
  }
}

struct Cubic {
  std::vector<uint8_t> mem, init;
  StatusCode st = ErrSize;
  Cubic(int sw, int sh, int dw, int dh, int type, const double* c, int nch, int word, const double* value) {
    int64_t spec = 0, ib = 0;
    if (wp::owniWarpAffineGetSize_L(sw, sh, dw, dh, type, c, WarpCubic, WarpForward, word, &spec, &ib) < 0) return;
    mem.assign(spec, 0);
    init.assign(ib + 64, 0);
    st = wp::owniWarpAffineInit_L(WarpCubic, sw, sh, dw, dh, type, c, WarpForward, nch, 0.5, 0.25, word, value, 0,
                                  wp::kTagWarp, mem.data(), init.data());
  }
  WarpSpec* spec() { return wp::specIn(mem.data()); }
};

long firstDiff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return long(i);
  return -1;
}

template <class T, int C>
void check() {
  const int sw = 60, sh = 54, dw = 84, dh = 76;
  Img src(sw, sh, C, sizeof(T), 1);  // a one-pixel ring for the in-memory word
  fill<T>(src, 31 + C + sizeof(T));
  const double value[4] = {-3.5, 1000.25, 7, 2.5};
  // Forward maps: scales 2/3, 1, 1.5 and -1.25 with half-pixel shifts.
  const double maps[][6] = {{2.0 / 3, 0, 0.5, 0, 1.5, -0.5},
                            {1, 0, 10.5, 0, 1, 0.5},
                            {1.5, 0, -2.5, 0, -1.25, 70.5},
                            {-1.25, 0, 80.5, 0, 2.0 / 3, 20.5}};
  struct Tile {
    int x, y, w, h;
  };
  const Tile tiles[] = {{0, 0, dw, dh}, {40, 30, 44, 46}};
  auto fn = CubicFn<T, C>::f;
  int fastSeen = 0;
  for (const auto& m : maps)
    for (int word : {1, 6, 7, 0xF0, 0x16}) {
      Cubic b(sw, sh, dw, dh, typeCode<T>(), m, C, word, value);
      ASSERT_GE(b.st, 0) << m[0] << " word " << word;
      WarpSpec* s = b.spec();
      WarpSimpleSpec* sub = s->simpleSpec;
      ASSERT_NE(sub, nullptr) << m[0] << " word " << word;
      int64_t bytes = 0;
      ASSERT_GE(wp::owniWarpGetBufferSize_L(s, dw, dh, &bytes), 0);
      std::vector<uint8_t> buffer(bytes);
      for (const Tile& t : tiles) {
        Img got(dw, dh, C, sizeof(T)), want(dw, dh, C, sizeof(T));
        for (size_t i = 0; i < got.bytes.size(); ++i) got.bytes[i] = want.bytes[i] = uint8_t(0x31 + i * 7);
        int32_t in[4], org[4][2], sz[4][2];
        const int32_t n = wp::computeTiles(t.x, t.y, t.w, t.h, s->dataType, sub, in, org, sz);
        const bool fast = n > 0 && in[2] - in[0] >= 32 && in[3] - in[1] >= 32;
        // The general warp alone (the sub-spec hidden) on the whole tile or on each strip.
        s->simpleSpec = nullptr;
        auto general = [&](int x, int y, int w, int h) {
          fn(src.at<T>(0, 0), src.step(), want.at<T>(x, y), want.step(), x, y, w, h, s, buffer.data());
        };
        if (!fast) {
          general(t.x, t.y, t.w, t.h);
        } else {
          ++fastSeen;
          for (int y = in[1]; y <= in[3]; ++y)
            for (int x = in[0]; x <= in[2]; ++x) blockPixel<T, C>(sub, src, x, y, want.at<T>(x, y));
          for (int k = 0; k + 1 < n; ++k) general(org[k][0], org[k][1], sz[k][0], sz[k][1]);
        }
        s->simpleSpec = sub;
        const StatusCode st =
            fn(src.at<T>(0, 0), src.step(), got.at<T>(t.x, t.y), got.step(), t.x, t.y, t.w, t.h, s, buffer.data());
        EXPECT_GE(st, 0);
        ASSERT_EQ(firstDiff(got.bytes, want.bytes), -1)
            << "map " << m[0] << " " << m[4] << " word " << word << " tile " << t.x << "," << t.y << " fast " << fast;
      }
      // The size limit: a rectangle 33 wide still takes the resize kernels, one 32 wide goes whole to the
      // general warp.
      for (int wide : {32, 33}) {
        const WarpSimpleSpec saved = *sub;
        if (sub->dstX1 - sub->dstX0 + 1 < wide || sub->dstY1 - sub->dstY0 < 32) continue;
        sub->dstX1 = sub->dstX0 + wide - 1;
        Img got(dw, dh, C, sizeof(T)), general(dw, dh, C, sizeof(T));
        fn(src.at<T>(0, 0), src.step(), got.at<T>(0, 0), got.step(), 0, 0, dw, dh, s, buffer.data());
        s->simpleSpec = nullptr;
        fn(src.at<T>(0, 0), src.step(), general.at<T>(0, 0), general.step(), 0, 0, dw, dh, s, buffer.data());
        s->simpleSpec = sub;
        if (wide == 32) {
          EXPECT_EQ(firstDiff(got.bytes, general.bytes), -1) << "word " << word;
        } else {
          // Inside the block (its first and last columns are the strips') the tables' values.
          T px[C];
          const int y = sub->dstY0 + 1, x = sub->dstX0 + 1;
          blockPixel<T, C>(sub, src, x, y, px);
          EXPECT_EQ(std::memcmp(px, got.at<T>(x, y), sizeof px), 0) << "word " << word;
        }
        *sub = saved;
      }
    }
  EXPECT_GT(fastSeen, 0);
}

TEST(WarpCubicFastPath, BlockAndStrips) {
  check<Wyq8u, 1>();
  check<Wyq8u, 3>();
  check<Wyq16u, 4>();
  check<Wyq16s, 1>();
  check<Wyq32f, 1>();
  check<Wyq32f, 4>();
}

}  // namespace
