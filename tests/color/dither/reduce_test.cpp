// Bit reduction against the reference of reduce_ref.h: every pair, layout and dither type on random images
// at widths 1 … 7 and a few wide rows; the level output (top level the destination maximum, full-range
// reductions the identity); the worked images of the error-diffusion and ordered paths; the noise tables;
// each channel of an error-diffusion image dithered as its own plane; NaN and huge 32f sources; the entry
// checks and their order; the buffer query; buffers of exactly the reported size against a guard page;
// the agreement of the builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "color/dither/reduce_ref.h"
#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqcolor.h"

using namespace wyq::test;
using namespace wyq::test::dither;

namespace {

template <class S, class D>
using Fn = StatusCode (*)(const S*, int32_t, D*, int32_t, Size2D, int32_t, int32_t, int32_t, Wyq8u*);

template <class S, class D>
struct Entries {
  const char* pair;
  Fn<S, D> c1, c3, ac4, c4;
};

#define ENTRIES(P) {#P, wyqiReduceBits_##P##_C1R, wyqiReduceBits_##P##_C3R, wyqiReduceBits_##P##_AC4R, wyqiReduceBits_##P##_C4R}
const Entries<Wyq8u, Wyq8u> k8u = ENTRIES(8u);
const Entries<Wyq16u, Wyq16u> k16u = ENTRIES(16u);
const Entries<Wyq16s, Wyq16s> k16s = ENTRIES(16s);
const Entries<Wyq16u, Wyq8u> k16u8u = ENTRIES(16u8u);
const Entries<Wyq16s, Wyq8u> k16s8u = ENTRIES(16s8u);
const Entries<Wyq32f, Wyq8u> k32f8u = ENTRIES(32f8u);
const Entries<Wyq32f, Wyq16u> k32f16u = ENTRIES(32f16u);
const Entries<Wyq32f, Wyq16s> k32f16s = ENTRIES(32f16s);
#undef ENTRIES

std::vector<Wyq8u> bufferFor(int width, int noise, int type) {
  int32_t n = 0;
  EXPECT_EQ(wyqiReduceBitsGetBufferSize(LayoutC1, {width, 1}, noise, type, &n), StatusOk);
  return std::vector<Wyq8u>(size_t(n) + 1);
}

template <class S>
std::vector<S> randomSource(size_t n, uint64_t seed) {
  std::vector<S> v(n);
  if constexpr (std::is_same_v<S, float>) {
    fillUniform<float>(v.data(), n, seed, -0.1f, 1.1f);
  } else {
    fillRandom<S>(v.data(), n, seed);
  }
  return v;
}

struct Layout {
  int code, ch, stride;
};
const Layout kLayouts[] = {{1, 1, 1}, {3, 3, 3}, {4, 3, 4}, {5, 4, 4}};

template <class S, class D>
Fn<S, D> entryOf(const Entries<S, D>& e, int code) {
  return code == 1 ? e.c1 : code == 3 ? e.c3 : code == 4 ? e.ac4 : e.c4;
}

// One call on a w × h image in a sentinel canvas against the reference; the destination's fourth elements
// of AC4 hold a pattern that must survive.
template <class S, class D>
void checkImage(const Entries<S, D>& e, const Layout& L, int w, int h, int noise, int type, int levels, uint64_t seed) {
  const int n = w * L.stride;
  const std::vector<S> src = randomSource<S>(size_t(n) * h, seed);
  SentinelImage<D> dst(n, h, 24);
  std::vector<D> want(size_t(n) * h);
  for (int y = 0; y < h; ++y)
    for (int i = 0; i < n; ++i) dst.row(y)[i] = want[size_t(y) * n + i] = D(0x5A + i + y);
  refReduce<S, D>(src.data(), want.data(), w, h, L.ch, L.stride, noise, type, levels - 1);
  std::vector<Wyq8u> buf = bufferFor(w, noise, type);
  ASSERT_EQ(entryOf(e, L.code)(src.data(), int32_t(n * sizeof(S)), dst.data(), dst.step(), {w, h}, noise, type, levels,
                               buf.data() + 1),
            StatusOk);
  EXPECT_TRUE(dst.intact());
  for (int y = 0; y < h; ++y)
    for (int i = 0; i < n; ++i)
      ASSERT_EQ(int64_t(dst.row(y)[i]), int64_t(want[size_t(y) * n + i]))
          << e.pair << " layout " << L.code << " type " << type << " noise " << noise << " levels " << levels << " w "
          << w << " at (" << i << ", " << y << ")";
}

template <class S, class D>
void sweepPair(const Entries<S, D>& e, std::initializer_list<int> levelsSet) {
  uint64_t seed = 1;
  for (int type = 0; type <= 4; ++type)
    for (int noise : {0, 37, 100})
      for (const Layout& L : kLayouts)
        for (int levels : levelsSet) {
          for (int w = 1; w <= 7; ++w) checkImage(e, L, w, 3, noise, type, levels, ++seed);
          if (noise) checkImage(e, L, 1100, 2, noise, type, levels, ++seed);  // the draw wraps at 1024 columns
        }
}

TEST(ReduceBits, EveryPairLayoutAndDitherAgainstReference) {
  sweepPair(k8u, {2, 7, 256});
  sweepPair(k16u, {2, 42, 65536});
  sweepPair(k16s, {3, 255, 65536});
  sweepPair(k16u8u, {2, 83, 256});
  sweepPair(k16s8u, {3, 256});
  sweepPair(k32f8u, {2, 42, 256});
  sweepPair(k32f16u, {5, 65536});
  sweepPair(k32f16s, {2, 62});
}

// Every 8u value at every levels, and every 16-bit value at the listed levels, without dithering: the
// reference decision and the exact level output. The top level is 255 (levels 42 gave 254 when the level
// was written through its single-precision value) and 256 or 65536 levels are the identity.
TEST(ReduceBits, NoDitheringEveryValue) {
  Wyq8u all8[256], out8[256];
  for (int i = 0; i < 256; ++i) all8[i] = Wyq8u(i);
  for (int levels = 2; levels <= 256; ++levels) {
    ASSERT_EQ(wyqiReduceBits_8u_C1R(all8, 256, out8, 256, {256, 1}, 0, 0, levels, nullptr), StatusOk);
    for (int i = 0; i < 256; ++i)
      ASSERT_EQ(out8[i], (RefPair<Wyq8u, Wyq8u>::out(refNone<Wyq8u, Wyq8u>(Wyq8u(i), levels - 1), levels - 1)))
          << i << " levels " << levels;
    EXPECT_EQ(out8[255], 255) << levels;
  }
  for (int i = 0; i < 256; ++i) EXPECT_EQ(out8[i], i);
  std::vector<Wyq16u> u(65536), ou(65536);
  std::vector<Wyq16s> s(65536), os(65536);
  for (int i = 0; i < 65536; ++i) u[i] = Wyq16u(i), s[i] = Wyq16s(i - 32768);
  for (int levels : {2, 3, 255, 256, 65535, 65536}) {
    ASSERT_EQ(wyqiReduceBits_16u_C1R(u.data(), 0, ou.data(), 0, {65536, 1}, 0, 0, levels, nullptr), StatusOk);
    ASSERT_EQ(wyqiReduceBits_16s_C1R(s.data(), 0, os.data(), 0, {65536, 1}, 0, 0, levels, nullptr), StatusOk);
    for (int i = 0; i < 65536; ++i) {
      ASSERT_EQ(ou[i], (RefPair<Wyq16u, Wyq16u>::out(refNone<Wyq16u, Wyq16u>(u[i], levels - 1), levels - 1))) << i;
      ASSERT_EQ(os[i], (RefPair<Wyq16s, Wyq16s>::out(refNone<Wyq16s, Wyq16s>(s[i], levels - 1), levels - 1))) << i;
    }
    EXPECT_EQ(ou[65535], 65535);
    EXPECT_EQ(os[65535], 32767);
  }
  for (int i = 0; i < 65536; ++i) ASSERT_EQ(os[i], s[i]) << "16s identity at " << i;
  ASSERT_EQ(wyqiReduceBits_16u_C1R(u.data(), 0, ou.data(), 0, {65536, 1}, 0, 0, 65536, nullptr), StatusOk);
  for (int i = 0; i < 65536; ++i) ASSERT_EQ(ou[i], i) << "16u identity";
}

// 32f sources: ties, the smallest steps, values outside 0 … 1, NaN and magnitudes past the int32 range, in
// every dither type (NaN: the minimum with no error carried, so the pixel after it is unaffected).
TEST(ReduceBits, FloatEdgeValues) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float vals[] = {0.5f, std::nextafter(0.5f, 1.0f), 0x1p-23f, 1e-8f, 1.0f, 1.5f, -0.5f, 2.0f, -2.0f,
                        nan,  1e30f, -1e30f, 0.25f, 0.75f, 0.3f, 0.0f};
  const int n = int(std::size(vals));
  for (int type = 0; type <= 4; ++type)
    for (int noise : {0, 100})
      for (int levels : {2, 42, 256}) {
        Wyq8u out[n], want[n];
        std::vector<Wyq8u> buf = bufferFor(n, noise, type);
        ASSERT_EQ(wyqiReduceBits_32f8u_C1R(vals, 0, out, 0, {n, 1}, noise, type, levels, buf.data()), StatusOk);
        refReduce<float, Wyq8u>(vals, want, n, 1, 1, 1, noise, type, levels - 1);
        for (int i = 0; i < n; ++i) EXPECT_EQ(out[i], want[i]) << type << " " << noise << " " << levels << " at " << i;
        EXPECT_EQ(out[9], 0);     // NaN
        EXPECT_EQ(out[10], 255);  // 1e30
        EXPECT_EQ(out[11], 0);
      }
  // A tie stays at the lower level; the next float above goes up.
  Wyq8u o[2];
  ASSERT_EQ(wyqiReduceBits_32f8u_C1R(vals, 0, o, 0, {2, 1}, 0, 0, 2, nullptr), StatusOk);
  EXPECT_EQ(o[0], 0);
  EXPECT_EQ(o[1], 255);
  Wyq16s o16[2];
  const float pm[2] = {-0.5f, 1.5f};
  ASSERT_EQ(wyqiReduceBits_32f16s_C1R(pm, 0, o16, 0, {2, 1}, 0, 0, 2, nullptr), StatusOk);
  EXPECT_EQ(o16[0], -32768);
  EXPECT_EQ(o16[1], 32767);
}

// The worked images of the error-diffusion paths.
TEST(ReduceBits, ErrorDiffusionWorkedImages) {
  std::vector<Wyq8u> buf = bufferFor(8, 0, 3);
  Wyq8u src[18], dst[18];
  std::memset(src, 100, sizeof src);
  ASSERT_EQ(wyqiReduceBits_8u_C1R(src, 4, dst, 4, {4, 2}, 0, 1, 2, buf.data()), StatusOk);
  const Wyq8u fs[8] = {0, 255, 0, 0, 0, 255, 0, 255};
  EXPECT_EQ(0, std::memcmp(dst, fs, 8));
  const Wyq8u jjn[18] = {0, 0, 0, 255, 0, 0, 255, 0, 255, 0, 0, 255, 0, 255, 0, 0, 255, 0};
  const Wyq8u stucki[18] = {0, 0, 255, 0, 0, 255, 0, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255};
  ASSERT_EQ(wyqiReduceBits_8u_C1R(src, 6, dst, 6, {6, 3}, 0, 2, 2, buf.data()), StatusOk);
  EXPECT_EQ(0, std::memcmp(dst, jjn, 18));
  ASSERT_EQ(wyqiReduceBits_8u_C1R(src, 6, dst, 6, {6, 3}, 0, 3, 2, buf.data()), StatusOk);
  EXPECT_EQ(0, std::memcmp(dst, stucki, 18));
  // Levels on the grid pass unchanged.
  const Wyq8u grid[4] = {85, 170, 255, 0};
  ASSERT_EQ(wyqiReduceBits_8u_C1R(grid, 4, dst, 4, {4, 1}, 0, 1, 4, buf.data()), StatusOk);
  EXPECT_EQ(0, std::memcmp(dst, grid, 4));

  // Each channel of C3 starts from zero errors: three equal channels give three equal planes (one plane
  // used to start from the errors the previous one left: 0, 255, 0, 255 in channel 1).
  for (int type = 1; type <= 3; ++type) {
    Wyq8u c3[18], plane[6];
    std::memset(c3, 100, sizeof c3);
    ASSERT_EQ(wyqiReduceBits_8u_C3R(c3, 18, dst, 18, {6, 1}, 0, type, 2, buf.data()), StatusOk);
    ASSERT_EQ(wyqiReduceBits_8u_C1R(c3, 6, plane, 6, {6, 1}, 0, type, 2, buf.data()), StatusOk);
    for (int x = 0; x < 6; ++x)
      for (int c = 0; c < 3; ++c) EXPECT_EQ(dst[3 * x + c], plane[x]) << type << " " << x << " " << c;
  }

  // levels 3 on one pixel: the middle level is written as 128 (8-bit), 32768 (16u) or 0 (16s) by every
  // pair and dither type.
  for (int type = 1; type <= 3; ++type) {
    const Wyq16s s0 = 0;
    const Wyq16u u0 = 32768;
    const float f0 = 0.5f;
    Wyq8u o8 = 1;
    Wyq16u o16 = 1;
    Wyq16s o16s = 1;
    ASSERT_EQ(wyqiReduceBits_16s8u_C1R(&s0, 2, &o8, 1, {1, 1}, 0, type, 3, buf.data()), StatusOk);
    EXPECT_EQ(o8, 128);
    ASSERT_EQ(wyqiReduceBits_16u8u_C1R(&u0, 2, &o8, 1, {1, 1}, 0, type, 3, buf.data()), StatusOk);
    EXPECT_EQ(o8, 128);
    ASSERT_EQ(wyqiReduceBits_16u_C1R(&u0, 2, &o16, 2, {1, 1}, 0, type, 3, buf.data()), StatusOk);
    EXPECT_EQ(o16, 32768);
    ASSERT_EQ(wyqiReduceBits_16s_C1R(&s0, 2, &o16s, 2, {1, 1}, 0, type, 3, buf.data()), StatusOk);
    EXPECT_EQ(o16s, 0);
    ASSERT_EQ(wyqiReduceBits_32f16u_C1R(&f0, 4, &o16, 2, {1, 1}, 0, type, 3, buf.data()), StatusOk);
    EXPECT_EQ(o16, 32768) << type;
  }
}

// Wide rows and several rows of the diffusion paths, also with noise, against the reference.
TEST(ReduceBits, ErrorDiffusionWideRows) {
  for (int type = 1; type <= 3; ++type)
    for (int noise : {0, 50}) checkImage(k8u, kLayouts[0], 1920, 4, noise, type, 4, 77 + type);
}

// The ordered paths' worked regions: checkerboards, the top level on 255 (now 255 everywhere), region
// anchoring, narrow regions equal to the first columns of wide ones, rows at unaligned addresses.
TEST(ReduceBits, OrderedWorkedRegions) {
  Wyq8u src[16], dst[16];
  auto run = [&](Wyq8u v, int levels) {
    std::memset(src, v, 16);
    EXPECT_EQ(wyqiReduceBits_8u_C1R(src, 4, dst, 4, {4, 4}, 0, 4, levels, nullptr), StatusOk);
  };
  run(128, 2);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(dst[i], ((i / 4 + i % 4) % 2 == 0) ? 255 : 0) << i;
  run(17, 2);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(dst[i], i == 0 ? 255 : 0) << i;
  run(18, 2);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(dst[i], i == 0 || i == 10 ? 255 : 0) << i;
  run(255, 8);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(dst[i], 255) << i;
  std::vector<Wyq8u> buf = bufferFor(4, 100, 4);
  std::memset(src, 255, 16);
  ASSERT_EQ(wyqiReduceBits_8u_C1R(src, 4, dst, 4, {4, 4}, 73, 4, 8, buf.data()), StatusOk);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(dst[i], 255) << i;

  Wyq16s s16[16], d16[16];
  for (auto& v : s16) v = 0;
  ASSERT_EQ(wyqiReduceBits_16s_C1R(s16, 8, d16, 8, {4, 4}, 0, 4, 4, nullptr), StatusOk);
  static const int idx[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(d16[i], idx[i] <= 7 ? 10922 : -10923) << i;
  Wyq16u u16[16];
  for (auto& v : u16) v = 1000;
  ASSERT_EQ(wyqiReduceBits_16u8u_C1R(u16, 8, dst, 4, {4, 4}, 0, 4, 256, nullptr), StatusOk);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(dst[i], idx[i] >= 14 ? 3 : 4) << i;

  // Anchored at the region: a region one row lower restarts the matrix.
  Wyq8u img[8 * 8], a[8 * 8], b[8 * 8];
  for (int i = 0; i < 64; ++i) img[i] = Wyq8u(i * 3);
  ASSERT_EQ(wyqiReduceBits_8u_C1R(img, 8, a, 8, {8, 8}, 0, 4, 2, nullptr), StatusOk);
  ASSERT_EQ(wyqiReduceBits_8u_C1R(img + 8 * 5, 8, b, 8, {8, 3}, 0, 4, 2, nullptr), StatusOk);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 8; ++x) {
      const float t = refBayer(y & 3, x & 3) * 255.0f;
      const Wyq8u want = RefPair<Wyq8u, Wyq8u>::out(refOrdered<Wyq8u, Wyq8u>(img[(y + 5) * 8 + x], t, 1), 1);
      EXPECT_EQ(b[y * 8 + x], want) << x << " " << y;
    }

  // 16-bit source rows 2, 4, 8, 14 bytes past a 16-byte boundary, widths 1 … 9, against the reference.
  alignas(64) Wyq16u row[64];
  for (int i = 0; i < 64; ++i) row[i] = Wyq16u(i * 1031);
  for (int off : {0, 1, 2, 4, 7})
    for (int w = 1; w <= 9; ++w)
      for (int noise : {0, 100}) {
        Wyq16u out[16] = {}, want[16] = {};
        std::vector<Wyq8u> bb = bufferFor(w, noise, 4);
        ASSERT_EQ(wyqiReduceBits_16u_C1R(row + off, 128, out, 32, {w, 1}, noise, 4, 6, bb.data()), StatusOk);
        refReduce<Wyq16u, Wyq16u>(row + off, want, w, 1, 1, 1, noise, 4, 5);
        for (int x = 0; x < 16; ++x) EXPECT_EQ(out[x], want[x]) << off << " " << w << " " << x;
      }
}

// The noise tables built in the buffer: their first values and repetition, the same bytes on every call.
TEST(ReduceBits, NoiseTables) {
  std::vector<Wyq8u> buf = bufferFor(1, 100, 4);
  Wyq8u px = 128, out;
  ASSERT_EQ(wyqiReduceBits_8u_C1R(&px, 1, &out, 1, {1, 1}, 100, 4, 2, buf.data() + 1), StatusOk);
  const uint8_t* a = reinterpret_cast<const uint8_t*>((reinterpret_cast<uintptr_t>(buf.data() + 1) + 63) & ~uintptr_t(63));
  float thr[4];
  uint16_t idx[8];
  std::memcpy(thr, a, sizeof thr);
  std::memcpy(idx, a + 4096, sizeof idx);
  const uint16_t wantIdx[8] = {1, 133, 217, 413, 361, 759, 844, 242};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(idx[i], wantIdx[i]) << i;
  const float wantThr[4] = {-0.998088f, -0.739681f, -0.576587f, -0.193648f};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(thr[i], wantThr[i], 1e-6) << i;
  RefNoise ref(-1.0f, 1.0f);
  EXPECT_EQ(0, std::memcmp(ref.thr, a, 4096));
  EXPECT_EQ(0, std::memcmp(ref.idx, a + 4096, 2048));

  // The draw repeats every 1024 columns and 512 rows; two calls give the same bytes.
  const int w = 2048 + 3, h = 514;
  std::vector<Wyq8u> img(size_t(w) * h, 100), o1(img.size()), o2(img.size());
  std::vector<Wyq8u> bb = bufferFor(w, 60, 1);
  for (int type : {1, 4}) {
    ASSERT_EQ(wyqiReduceBits_8u_C1R(img.data(), w, o1.data(), w, {w, h}, 60, type, 2, bb.data()), StatusOk);
    ASSERT_EQ(wyqiReduceBits_8u_C1R(img.data(), w, o2.data(), w, {w, h}, 60, type, 2, bb.data()), StatusOk);
    EXPECT_EQ(o1, o2);
    if (type == 4)
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 1024; ++x) {
          ASSERT_EQ(o1[size_t(y) * w + x], o1[size_t(y) * w + x + 1024]) << x << " " << y;
          ASSERT_EQ(o1[size_t(y) * w + x], o1[size_t(y + 512) * w + x]) << x << " " << y;
        }
  }
}

// Entry checks in their order, the buffer-taking paths, the buffer query.
TEST(ReduceBits, ChecksAndBufferQuery) {
  Wyq8u s[4] = {}, d[4] = {};
  std::vector<Wyq8u> buf = bufferFor(4, 100, 3);
  struct Case {
    const Wyq8u* s;
    Wyq8u* d;
    Size2D roi;
    int noise, type, levels;
    Wyq8u* buffer;
    StatusCode want;
  } cases[] = {
      {nullptr, d, {0, 1}, 101, 9, 1, nullptr, ErrNullPointer}, {s, nullptr, {1, 1}, 0, 0, 2, nullptr, ErrNullPointer},
      {s, d, {0, 1}, 101, 9, 1, nullptr, ErrSize},             {s, d, {1, 0}, 0, 0, 2, nullptr, ErrSize},
      {s, d, {1, 1}, 101, 0, 2, nullptr, ErrNoiseRange},       {s, d, {1, 1}, -1, 7, 2, nullptr, ErrNoiseRange},
      {s, d, {1, 1}, 0, 7, 1, nullptr, ErrLevels},             {s, d, {1, 1}, 0, 0, 257, nullptr, ErrLevels},
      {s, d, {1, 1}, 0, 0, 0, nullptr, ErrLevels},             {s, d, {1, 1}, 0, 7, 2, nullptr, ErrDitherType},
      {s, d, {1, 1}, 0, -1, 2, nullptr, ErrDitherType},        {s, d, {1, 1}, 50, 0, 2, nullptr, StatusOk},
      {s, d, {1, 1}, 0, 4, 2, nullptr, StatusOk},              {s, d, {1, 1}, 1, 4, 2, nullptr, ErrNullPointer},
      {s, d, {1, 1}, 0, 1, 2, nullptr, ErrNullPointer},        {s, d, {1, 1}, 0, 2, 256, buf.data(), StatusOk},
  };
  for (const Case& c : cases) {
    std::memset(d, 0x77, 4);
    EXPECT_EQ(wyqiReduceBits_8u_C1R(c.s, 1, c.d, 1, c.roi, c.noise, c.type, c.levels, c.buffer), c.want)
        << c.noise << " " << c.type << " " << c.levels;
    if (c.want != StatusOk) EXPECT_EQ(d[0], 0x77);
  }
  Wyq16s s16 = 0, d16 = 0;
  EXPECT_EQ(wyqiReduceBits_16s8u_C1R(&s16, 2, d, 1, {1, 1}, 0, 0, 256, nullptr), StatusOk);
  EXPECT_EQ(wyqiReduceBits_16s8u_C1R(&s16, 2, d, 1, {1, 1}, 0, 0, 257, nullptr), ErrLevels);
  EXPECT_EQ(wyqiReduceBits_16s_C1R(&s16, 2, &d16, 2, {1, 1}, 0, 0, 65536, nullptr), StatusOk);
  EXPECT_EQ(wyqiReduceBits_16s_C1R(&s16, 2, &d16, 2, {1, 1}, 0, 0, 65537, nullptr), ErrLevels);

  struct Q {
    ChanLayout layout;
    int width, noise, type;
    StatusCode want;
    int32_t size;
  } qs[] = {{LayoutC1, 1, 0, 1, StatusOk, 88},       {LayoutC3, 1, 0, 2, StatusOk, 124},
            {LayoutC4, 1, 0, 3, StatusOk, 124},      {LayoutAC4, 1, 0, 4, StatusOk, 0},
            {LayoutC1, 1, 5, 4, StatusOk, 6320},     {LayoutC1, 1, 100, 0, StatusOk, 0},
            {LayoutC1, 1, 1, 1, StatusOk, 6344},     {LayoutC1, 1, 1, 3, StatusOk, 6380},
            {2, 1, 0, 1, ErrChannelCode, -1},        {LayoutC1, 0, 0, 1, ErrSize, -1},
            {LayoutC1, 1, 101, 1, ErrNoiseRange, -1}, {LayoutC1, 1, 0, 5, ErrDitherType, -1},
            {LayoutC1, 178956961, 0, 3, StatusOk, 2147483644},
            {LayoutC1, 178956962, 0, 3, ErrSize, -1}, {LayoutC1, 0x7FFFFFFF, 100, 2, ErrSize, -1}};
  for (const Q& q : qs) {
    int32_t size = -1;
    EXPECT_EQ(wyqiReduceBitsGetBufferSize(q.layout, {q.width, 0}, q.noise, q.type, &size), q.want) << q.width;
    EXPECT_EQ(size, q.size) << q.width << " " << q.type;
  }
  EXPECT_EQ(wyqiReduceBitsGetBufferSize(LayoutC1, {1, 1}, 0, 1, nullptr), ErrNullPointer);
}

// A buffer of exactly the reported size serves every buffer-taking path: on a 64-byte boundary and ending at a
// guard page (widths whose size is a multiple of 64), and one byte past a boundary inside sentinels.
TEST(ReduceBits, BufferOfExactSize) {
  for (int type = 1; type <= 4; ++type)
    for (int noise : {0, 100}) {
      if (type == 4 && noise == 0) continue;
      bool guarded = false;
      for (int w = 1; w <= 40; ++w) {
        int32_t n = 0;
        ASSERT_EQ(wyqiReduceBitsGetBufferSize(LayoutC4, {w, 1}, noise, type, &n), StatusOk);
        std::vector<float> src(size_t(w) * 4 * 3, 0.4f);
        std::vector<Wyq16u> dst(src.size());
        if (n % 64 == 0 || type == 4) {
          GuardedBuffer<Wyq8u> g(size_t(n), Guard::After);
          EXPECT_EQ(wyqiReduceBits_32f16u_C4R(src.data(), w * 16, dst.data(), w * 8, {w, 3}, noise, type, 9, g.data()),
                    StatusOk);
          guarded = true;
        }
        SentinelBuffer<Wyq8u> b(size_t(n), 1);
        EXPECT_EQ(wyqiReduceBits_32f16u_C4R(src.data(), w * 16, dst.data(), w * 8, {w, 3}, noise, type, 9, b.data()),
                  StatusOk);
        EXPECT_TRUE(b.intact()) << type << " " << noise << " " << w;
      }
      EXPECT_TRUE(guarded) << type << " " << noise;
    }
}

TEST(ReduceBits, OneBitPerPixel) {
  std::vector<Wyq8u> buf = bufferFor(8, 0, 3);
  Wyq8u src[32], dst[4];
  std::memset(src, 128, sizeof src);
  ASSERT_EQ(wyqiReduceBits_8u1u_C1R(src, 8, dst, 1, 0, {8, 4}, 0, 0, 3, 127, buf.data()), StatusOk);
  EXPECT_EQ(dst[0], 0xAA);
  EXPECT_EQ(dst[1], 0x55);
  EXPECT_EQ(dst[2], 0xAA);
  EXPECT_EQ(dst[3], 0x55);
  ASSERT_EQ(wyqiReduceBits_8u1u_C1R(src, 8, dst, 1, 0, {8, 4}, 5, 9, 0, 127, nullptr), StatusOk);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(dst[i], 0xFF);
  std::memset(src, 255, 8);
  ASSERT_EQ(wyqiReduceBits_8u1u_C1R(src, 8, dst, 1, 0, {8, 1}, 0, 0, 0, 255, nullptr), StatusOk);
  EXPECT_EQ(dst[0], 0x00);
  ASSERT_EQ(wyqiReduceBits_8u1u_C1R(src, 8, dst, 1, 0, {8, 1}, 0, 0, 3, 255, buf.data()), StatusOk);
  EXPECT_EQ(dst[0], 0x7E);
  // Offsets 9 and 1 place pixel 0 at bit 6; offset 5 with width 2 writes bits 2 and 1 only.
  Wyq8u row[2] = {200, 0};
  for (int off : {1, 9}) {
    Wyq8u o[2] = {0x00, 0xFF};
    ASSERT_EQ(wyqiReduceBits_8u1u_C1R(row, 2, o, 2, off, {2, 1}, 0, 0, 0, 100, nullptr), StatusOk);
    EXPECT_EQ(o[0], 0x40);
    EXPECT_EQ(o[1], 0xFF);
  }
  Wyq8u o = 0xFF;
  ASSERT_EQ(wyqiReduceBits_8u1u_C1R(row, 2, &o, 1, 5, {2, 1}, 0, 0, 0, 100, nullptr), StatusOk);
  EXPECT_EQ(o, 0xFD);  // bit 2 set (200), bit 1 cleared (0), the others kept
  o = 0x00;
  ASSERT_EQ(wyqiReduceBits_8u1u_C1R(row, 2, &o, 1, 5, {2, 1}, 0, 0, 0, 100, nullptr), StatusOk);
  EXPECT_EQ(o, 0x04);
  // A 13-pixel row from offset 3: bits 4 … 0 of byte 0, all of byte 1: the last byte keeps nothing past it.
  Wyq8u r13[13];
  for (int i = 0; i < 13; ++i) r13[i] = i % 3 ? 255 : 0;
  Wyq8u o2[3] = {0xFF, 0x00, 0xA5};
  ASSERT_EQ(wyqiReduceBits_8u1u_C1R(r13, 13, o2, 3, 3, {13, 1}, 0, 0, 0, 0, nullptr), StatusOk);
  EXPECT_EQ(o2[0], 0xE0 | 0x0D);  // pixels 0..4: 0 1 1 0 1
  EXPECT_EQ(o2[1], 0xB6);         // pixels 5..12: 1 0 1 1 0 1 1 0
  EXPECT_EQ(o2[2], 0xA5);
  // Checks.
  EXPECT_EQ(wyqiReduceBits_8u1u_C1R(nullptr, 1, dst, 1, 0, {0, 1}, 0, 0, 9, 0, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiReduceBits_8u1u_C1R(src, 1, dst, 1, -1, {1, 1}, 0, 0, 9, 0, nullptr), ErrSize);
  EXPECT_EQ(wyqiReduceBits_8u1u_C1R(src, 1, dst, 1, 0, {1, 0}, 0, 0, 9, 0, nullptr), ErrSize);
  for (int t : {1, 2, 4}) EXPECT_EQ(wyqiReduceBits_8u1u_C1R(src, 1, dst, 1, 0, {1, 1}, 0, 0, t, 0, buf.data()), ErrDitherType);
  EXPECT_EQ(wyqiReduceBits_8u1u_C1R(src, 1, dst, 1, 0, {1, 1}, 0, 0, 3, 0, nullptr), ErrNullPointer);
}

TEST(ReduceBits, BuildsAgree) {
  const int w = 45, h = 5;
  const std::vector<float> src = randomSource<float>(size_t(w) * 4 * h, 99);
  const std::vector<Wyq16s> s16 = randomSource<Wyq16s>(size_t(w) * 4 * h, 98);
  for (int type = 0; type <= 4; ++type)
    for (int noise : {0, 40}) {
      std::vector<Wyq8u> buf = bufferFor(w, noise, type);
      EXPECT_TRUE(buildsAgree("wyqcolor", "wyqiReduceBits_32f8u_C4R", size_t(w) * 4 * h,
                              [&](decltype(&wyqiReduceBits_32f8u_C4R) f, Wyq8u* out) {
                                return f(src.data(), w * 16, out, w * 4, {w, h}, noise, type, 7, buf.data());
                              }));
      EXPECT_TRUE(buildsAgree("wyqcolor", "wyqiReduceBits_16s_AC4R", size_t(w) * 4 * h,
                              [&](decltype(&wyqiReduceBits_16s_AC4R) f, Wyq16s* out) {
                                return f(s16.data(), w * 8, out, w * 8, {w, h}, noise, type, 300, buf.data());
                              }));
    }
  std::vector<Wyq8u> buf = bufferFor(w, 0, 3);
  std::vector<Wyq8u> s8(size_t(w) * h);
  for (size_t i = 0; i < s8.size(); ++i) s8[i] = Wyq8u(i * 37);
  EXPECT_TRUE(buildsAgree("wyqcolor", "wyqiReduceBits_8u1u_C1R", size_t(8) * h,
                          [&](decltype(&wyqiReduceBits_8u1u_C1R) f, Wyq8u* out) {
                            return f(s8.data(), w, out, 8, 3, {w, h}, 0, 0, 3, 99, buf.data());
                          }));
}

}  // namespace
