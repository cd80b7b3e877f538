// Mirrors against their definition for every type, layout and flip code: copying forms over the region
// shapes of the image sweep, in-place forms against the copying ones (AC4: each position keeps its own
// channel 3, copying forms never write it), the diagonals of the one-channel copies with their worked case
// and overlap test, the check orders, and agreement of the builds.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/crossbuild.h"
#include "support/image_sweep.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;
using namespace wyq::test::images;

namespace {

struct Forms {
  const char* name;
  int px, moved, channels;  // pixel bytes, bytes a pixel moves (AC4: three channels), channels
  StatusCode (*r)(const void*, int32_t, void*, int32_t, Size2D, FlipCode);
  StatusCode (*ir)(void*, int32_t, Size2D, FlipCode);
};
#define WYQ_M(T, L, CH, MOVED)                                                                              \
  Forms {                                                                                                   \
    "wyqiMirror_" #T "_" #L, int(sizeof(Wyq##T) * CH), int(sizeof(Wyq##T) * MOVED), CH,                      \
        [](const void* s, int32_t ss, void* d, int32_t ds, Size2D r, FlipCode f) {                         \
          return wyqiMirror_##T##_##L##R(static_cast<const Wyq##T*>(s), ss, static_cast<Wyq##T*>(d), ds, r, f); \
        },                                                                                                  \
        [](void* d, int32_t ds, Size2D r, FlipCode f) {                                                     \
          return wyqiMirror_##T##_##L##IR(static_cast<Wyq##T*>(d), ds, r, f);                               \
        }                                                                                                   \
  }
#define WYQ_M_TYPE(T) WYQ_M(T, C1, 1, 1), WYQ_M(T, C3, 3, 3), WYQ_M(T, C4, 4, 4), WYQ_M(T, AC4, 4, 3)
const std::vector<Forms>& forms() {
  static const std::vector<Forms> v = {WYQ_M_TYPE(8u), WYQ_M_TYPE(16u), WYQ_M_TYPE(16s), WYQ_M_TYPE(32s),
                                       WYQ_M_TYPE(32f)};
  return v;
}

// Source pixel of destination (x, y) for flip codes 0 to 2.
void sourceOf(int flip, int w, int h, int x, int y, int* sx, int* sy) {
  *sx = flip == 0 ? x : w - 1 - x;
  *sy = flip == 1 ? y : h - 1 - y;
}

TEST(ImageMirror, CopyingFormsEveryShape) {
  std::vector<Shape> shapes = regionShapes(false);
  uint64_t seed = 3;
  for (const Forms& f : forms())
    for (int flip = 0; flip < 3; ++flip)
      for (const Shape& s : shapes) {
        if (s.width > 1100 && f.px > 4) continue;
        SourceImage src(s.width * f.px, s.height, s.src, s.srcPlace, seed += 5);
        DestImage dst(s.width * f.px, s.height, s.dst, s.dstOffset, seed + 1);
        for (int y = 0; y < s.height; ++y)
          for (int x = 0; x < s.width; ++x) {
            int sx, sy;
            sourceOf(flip, s.width, s.height, x, y, &sx, &sy);
            std::memcpy(dst.want(y) + x * f.px, src.row(sy) + sx * f.px, f.moved);
          }
        ASSERT_EQ(f.r(src.origin(), src.step(), dst.origin(), dst.step(), {s.width, s.height},
                      static_cast<FlipCode>(flip)),
                  StatusOk);
        ASSERT_TRUE(dst.matches()) << f.name << " flip " << flip << " " << s;
        ASSERT_TRUE(src.unchanged());
      }
}

// In place: the moved channels from the mirrored position, channel 3 of AC4 kept at each position; odd
// and even heights and widths (the middle row and pixel); the exact alias of a copying call runs in place.
TEST(ImageMirror, InPlaceFormsMatchTheDefinition) {
  for (const Forms& f : forms())
    for (int flip = 0; flip < 3; ++flip)
      for (int w : {1, 2, 3, 7, 16, 33, 67, 131})
        for (int h : {1, 2, 3, 4, 5})
          for (int alias = 0; alias < 2; ++alias) {
            const int rowBytes = w * f.px, step = rowBytes + 13;
            SentinelImage<uint8_t> img(rowBytes, h, 13, (w * 3 + h) % 64);
            for (int y = 0; y < h; ++y) fillRandom(img.row(y), rowBytes, w * 31 + h + y);
            std::vector<uint8_t> before(static_cast<size_t>(rowBytes) * h), want;
            for (int y = 0; y < h; ++y) std::memcpy(before.data() + y * rowBytes, img.row(y), rowBytes);
            want = before;
            for (int y = 0; y < h; ++y)
              for (int x = 0; x < w; ++x) {
                int sx, sy;
                sourceOf(flip, w, h, x, y, &sx, &sy);
                std::memcpy(want.data() + y * rowBytes + x * f.px, before.data() + sy * rowBytes + sx * f.px,
                            f.moved);
              }
            const StatusCode st = alias ? f.r(img.data(), step, img.data(), step, {w, h}, FlipCode(flip))
                                        : f.ir(img.data(), step, {w, h}, FlipCode(flip));
            ASSERT_EQ(st, StatusOk);
            for (int y = 0; y < h; ++y)
              ASSERT_EQ(std::memcmp(img.row(y), want.data() + y * rowBytes, rowBytes), 0)
                  << f.name << " flip " << flip << " " << w << "x" << h << " row " << y;
            ASSERT_TRUE(img.intact());
          }
}

// Regions on both sides of the fixed stream sizes give the bytes of the definition: 16-byte aligned rows
// spanning 1 MiB of height · (srcStep + dstStep) and one row more (one-channel reversals), and four-channel
// copies past 512 KiB of source and destination (they stream only where they also reach the largest
// cache: the next test).
TEST(ImageMirror, LargeRegions) {
  const int w = 1024;
  for (const Forms& f : forms()) {
    std::vector<int> heights = {80};
    if (f.channels == 1) {
      const int limit = 0x100000 / (2 * w * f.px);
      heights = {limit, limit + 1};
    }
    for (int h : heights)
      for (int flip = 0; flip < 3; ++flip) {
        const int rowBytes = w * f.px;
        SentinelImage<uint8_t> src(rowBytes, h, 0, 0);
        DestImage dst(rowBytes, h, Steps::Packed, 0, 11);
        for (int y = 0; y < h; ++y) fillRandom(src.row(y), rowBytes, 9 + y);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            int sx, sy;
            sourceOf(flip, w, h, x, y, &sx, &sy);
            std::memcpy(dst.want(y) + x * f.px, src.row(sy) + sx * f.px, f.moved);
          }
        ASSERT_EQ(f.r(src.data(), src.step(), dst.origin(), dst.step(), {w, h}, FlipCode(flip)), StatusOk);
        ASSERT_TRUE(dst.matches()) << f.name << " flip " << flip << " height " << h;
      }
  }
}

// Regions whose source and destination together just reach the largest cache the core reports take the
// cache-bypassing stores: every flip of one type of each pixel size that streams (16s and 32f move as 16u
// and 32s; 8u C3 and AC4 never stream), 8 KiB rows, against the definition.
TEST(ImageMirror, RegionsReachingTheLargestCache) {
  // The core library's answer, the one the mirror asks (the core comes with the image library).
  const auto query = reinterpret_cast<int32_t (*)(int32_t*)>(dlsym(RTLD_DEFAULT, "wyqGetMaxCacheSizeB"));
  int32_t cache = 0;
  if (!query || query(&cache) != 0 || cache <= 0 || cache > (64 << 20)) GTEST_SKIP() << "cache size " << cache;
  const int rowBytes = 8192;
  const int h = (cache + 2 * rowBytes - 1) / (2 * rowBytes) + 1;
  SentinelImage<uint8_t> src(rowBytes, h, 0, 0);
  for (int y = 0; y < h; ++y) fillRandom(src.row(y), rowBytes, 31 + y);
  for (const Forms& f : forms()) {
    const std::string n = f.name;
    const bool one = n.find("16s") == std::string::npos && n.find("32f") == std::string::npos &&
                     n.find("AC4") == std::string::npos && n != "wyqiMirror_8u_C3";
    if (!one) continue;
    const int w = rowBytes / f.px;
    for (int flip = 0; flip < 3; ++flip) {
      DestImage dst(size_t(w) * f.px, h, Steps::Packed, 0, 17);
      for (int y = 0; y < h; ++y) {
        const uint8_t* s = src.row(flip == 1 ? y : h - 1 - y);
        uint8_t* want = dst.want(y);
        if (flip == 0) std::memcpy(want, s, size_t(w) * f.px);
        else
          for (int x = 0; x < w; ++x) std::memcpy(want + x * f.px, s + (w - 1 - x) * f.px, f.px);
      }
      ASSERT_EQ(f.r(src.data(), src.step(), dst.origin(), dst.step(), {w, h}, FlipCode(flip)), StatusOk);
      ASSERT_TRUE(dst.matches()) << f.name << " flip " << flip << " height " << h;
    }
  }
}

// The diagonals: dst(x, y) = src(y, x) and dst(x, y) = src(H − 1 − y, W − 1 − x), the source H wide and
// W high.
TEST(ImageMirror, Diagonals) {
  const Wyq8u src[2][3] = {{1, 2, 3}, {4, 5, 6}};  // 3 wide, 2 high: a destination of 2 by 3
  Wyq8u d[3][2];
  ASSERT_EQ(wyqiMirror_8u_C1R(&src[0][0], 3, &d[0][0], 2, {2, 3}, FlipMainDiagonal), StatusOk);
  EXPECT_EQ(std::vector<int>(&d[0][0], &d[0][0] + 6), (std::vector<int>{1, 4, 2, 5, 3, 6}));
  ASSERT_EQ(wyqiMirror_8u_C1R(&src[0][0], 3, &d[0][0], 2, {2, 3}, FlipAntiDiagonal), StatusOk);
  EXPECT_EQ(std::vector<int>(&d[0][0], &d[0][0] + 6), (std::vector<int>{6, 3, 5, 2, 4, 1}));
  for (const Forms& f : forms()) {
    if (f.channels != 1) continue;
    for (int w : {1, 2, 5, 17, 70})
      for (int h : {1, 3, 64, 65}) {
        const int px = f.px, ss = h * px + 8 * px, ds = w * px + 4 * px;
        std::vector<uint8_t> in(static_cast<size_t>(ss) * w);
        fillRandom(in.data(), in.size(), w * 7 + h);
        for (int code = 3; code < 5; ++code) {
          SentinelImage<uint8_t> out(w * px, h, 4 * px, (w + h) % 64);
          ASSERT_EQ(f.r(in.data(), ss, out.data(), ds, {w, h}, FlipCode(code)), StatusOk);
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
              const int sx = code == 3 ? y : h - 1 - y, sy = code == 3 ? x : w - 1 - x;
              ASSERT_EQ(std::memcmp(out.row(y) + x * px, &in[static_cast<size_t>(sy) * ss + sx * px], px), 0)
                  << f.name << " code " << code << " " << w << "x" << h;
            }
          ASSERT_TRUE(out.intact());
        }
      }
  }
}

TEST(ImageMirror, ChecksInOrder) {
  alignas(16) uint8_t a[256] = {}, b[256] = {};
  for (const Forms& f : forms()) {
    const bool c1 = f.channels == 1 && f.moved == f.px;
    const int e = f.px / f.channels;
    struct Case {
      const char* what;
      const void* s;
      int32_t ss;
      void* d;
      int32_t ds;
      Size2D roi;
      int flip;
      StatusCode want;
    } cases[] = {
        {"src null", nullptr, 16, b, 16, {1, 1}, 0, ErrNullPointer},
        {"dst null, width 0", a, 16, nullptr, 16, {0, 1}, 1, ErrNullPointer},
        {"width 0", a, 16, b, 16, {0, 1}, 2, ErrSize},
        {"height -1, flip 5", a, 16, b, 16, {1, -1}, 5, ErrSize},
        {"flip 5", a, 16, b, 16, {1, 1}, 5, ErrMirrorAxis},
        {"flip -1", a, 16, b, 16, {1, 1}, -1, ErrMirrorAxis},
        {"steps 0 and -3, flip 1", a, 0, b, -3, {1, 1}, 1, StatusOk},
        {"both null, same steps", nullptr, 16, nullptr, 16, {1, 1}, 0, ErrNullPointer},
        {"flip 3", a, 16, b, 16, {1, 1}, 3, c1 ? StatusOk : ErrMirrorAxis},
        {"flip 3, src null, width 0", nullptr, 16, b, 16, {0, 1}, 3, c1 ? ErrNullPointer : ErrNullPointer},
        {"flip 4, dstStep 0", a, 16, b, 0, {1, 1}, 4, c1 ? ErrStep : ErrMirrorAxis},
        {"flip 3, srcStep 3", a, 3, b, 16, {1, 1}, 3, c1 ? (e == 1 ? StatusOk : ErrStep) : ErrMirrorAxis},
        {"flip 3, height 0", a, 16, b, 16, {1, 0}, 3, c1 ? ErrSize : ErrSize},
        {"flip 3, src == dst", a, 16, a, 16, {2, 2}, 3, c1 ? ErrMode : ErrMirrorAxis},
        {"flip 4, overlapping rows", a, 16, a + e, 16, {2, 2}, 4, c1 ? ErrMode : ErrMirrorAxis},
        {"flip 3, disjoint", a, 16, b, 16, {2, 2}, 3, c1 ? StatusOk : ErrMirrorAxis},
    };
    for (const Case& c : cases)
      EXPECT_EQ(f.r(c.s, c.ss, c.d, c.ds, c.roi, FlipCode(c.flip)), c.want) << f.name << ": " << c.what;
    EXPECT_EQ(f.ir(nullptr, 16, {0, 0}, FlipCode(7)), ErrNullPointer);
    EXPECT_EQ(f.ir(a, 16, {0, 1}, FlipCode(7)), ErrSize);
    EXPECT_EQ(f.ir(a, 16, {1, 1}, FlipMainDiagonal), ErrMirrorAxis);
    EXPECT_EQ(f.ir(a, 16, {1, 1}, FlipAntiDiagonal), ErrMirrorAxis);
    EXPECT_EQ(f.ir(a, 0, {1, 1}, FlipBoth), StatusOk);
  }
}

TEST(ImageMirror, BuildsAgree) {
  std::vector<uint8_t> src(67 * 9 * 16);
  fillRandom(src.data(), src.size(), 5);
  for (const Forms& f : forms())
    for (int flip = 0; flip < 3; ++flip) {
      const int px = f.px;
      EXPECT_TRUE(buildsAgree("wyqimage", (std::string(f.name) + "R").c_str(), static_cast<size_t>(9) * 67 * px,
                              [&](StatusCode (*fn)(const void*, int32_t, void*, int32_t, Size2D, FlipCode),
                                  uint8_t* out) { return fn(src.data(), 67 * px, out, 67 * px, {67, 9}, FlipCode(flip)); }));
    }
}

}  // namespace
