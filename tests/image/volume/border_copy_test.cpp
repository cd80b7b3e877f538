// The volume constant- and replicate-border copies against the definitions (the source at (left, top,
// front); the constant elsewhere, or the source element at the clamped indices), for every type, over a
// table of geometries: plain copies, x-y borders, every border, depth-1 sources, sources deeper than the
// room behind the front planes, front extents equal to and beyond the depth. Destinations are sentinel
// volumes; refusals write nothing; 64f values move bit for bit; the check orders; builds agree.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

using CopyFn = StatusCode (*)(const void*, intptr_t, intptr_t, Size3D_L, void*, intptr_t, intptr_t, Size3D_L,
                              intptr_t, intptr_t, intptr_t, const void*);

struct Family {
  std::string name;
  int bytes;
  bool constant;
  CopyFn fn;
};

#define WYQ_CONST(T)                                                                                          \
  Family {                                                                                                    \
    "wyqrCopyConstBorder_" #T "_C1V_L", int(sizeof(Wyq##T)), true,                                            \
        [](const void* s, intptr_t sps, intptr_t ss, Size3D_L sv, void* d, intptr_t dps, intptr_t ds,          \
           Size3D_L dv, intptr_t t, intptr_t l, intptr_t f, const void* v) {                                  \
          return wyqrCopyConstBorder_##T##_C1V_L(static_cast<const Wyq##T*>(s), sps, ss, sv,                  \
                                                 static_cast<Wyq##T*>(d), dps, ds, dv, t, l, f,               \
                                                 static_cast<const Wyq##T*>(v));                              \
        }                                                                                                     \
  }
#define WYQ_REPL(T)                                                                                           \
  Family {                                                                                                    \
    "wyqrCopyReplicateBorder_" #T "_C1V_L", int(sizeof(Wyq##T)), false,                                       \
        [](const void* s, intptr_t sps, intptr_t ss, Size3D_L sv, void* d, intptr_t dps, intptr_t ds,          \
           Size3D_L dv, intptr_t t, intptr_t l, intptr_t f, const void*) {                                    \
          return wyqrCopyReplicateBorder_##T##_C1V_L(static_cast<const Wyq##T*>(s), sps, ss, sv,              \
                                                     static_cast<Wyq##T*>(d), dps, ds, dv, t, l, f);          \
        }                                                                                                     \
  }

const std::vector<Family>& families() {
  static const std::vector<Family> v = {WYQ_CONST(8u), WYQ_CONST(16s), WYQ_CONST(16u), WYQ_CONST(32f),
                                        WYQ_CONST(64f), WYQ_REPL(8u),  WYQ_REPL(16s), WYQ_REPL(16u),
                                        WYQ_REPL(32f),  WYQ_REPL(64f)};
  return v;
}

struct Geometry {
  intptr_t sw, sh, sd, dw, dh, dd, top, left, front;
};

// The Part's list and a few shapes around it.
const Geometry kCases[] = {
    {3, 2, 2, 3, 2, 2, 0, 0, 0},     // plain copy
    {3, 4, 2, 7, 8, 2, 2, 3, 0},     // x-y borders, replicate: a plane-by-plane copy
    {5, 3, 4, 8, 6, 9, 1, 2, 3},     // every border
    {1, 1, 1, 4, 3, 5, 1, 1, 2},     // one element
    {4, 3, 1, 6, 5, 4, 1, 1, 1},     // depth-1 source
    {4, 3, 5, 6, 5, 4, 1, 1, 1},     // deeper than the room behind the front planes
    {4, 3, 2, 6, 5, 3, 1, 1, 3},     // front equal to the depth
    {4, 3, 2, 6, 5, 3, 1, 1, 5},     // front beyond the depth
    {67, 5, 3, 70, 7, 6, 1, 2, 1},   // long rows
    {1, 1, 1, 1, 1, 1, 0, 0, 0},
    {2, 2, 2, 2, 5, 2, 3, 0, 0},     // only rows above
};

bool replicateFits(const Geometry& g) {
  return g.dw - g.sw >= g.left && g.dh - g.sh >= g.top && g.dd - g.sd >= g.front;
}

// The expected destination element (x, y, z) as bytes.
const uint8_t* expected(const Family& f, const Geometry& g, const uint8_t* src, int64_t sps, int64_t ss,
                        const uint8_t* value, int64_t x, int64_t y, int64_t z) {
  int64_t sx = x - g.left, sy = y - g.top, sz = z - g.front;
  if (f.constant) {
    if (sx < 0 || sx >= g.sw || sy < 0 || sy >= g.sh || sz < 0 || sz >= g.sd) return value;
  } else {
    auto clamp = [](int64_t v, int64_t n) { return v < 0 ? 0 : v >= n ? n - 1 : v; };
    sx = clamp(sx, g.sw), sy = clamp(sy, g.sh), sz = clamp(sz, g.sd);
  }
  return src + sz * sps + sy * ss + sx * f.bytes;
}

// Destination volume: dh * dd rows of a sentinel block (sentinel gaps after every row), plane step dh rows.
struct Volume {
  SentinelBlock block;
  int64_t step, planeStep;
  Volume(const Geometry& g, int bytes, size_t gap, size_t offset)
      : block(static_cast<size_t>(g.dw * bytes), static_cast<size_t>(g.dh * g.dd),
              static_cast<size_t>(g.dw * bytes) + gap, offset),
        step(static_cast<int64_t>(block.step())), planeStep(static_cast<int64_t>(block.step()) * g.dh) {}
};

TEST(VolumeBorderCopy, DefinitionOverGeometries) {
  int seed = 1;
  for (const Family& f : families()) {
    for (const Geometry& g : kCases) {
      SCOPED_TRACE(f.name + " src " + std::to_string(g.sw) + "x" + std::to_string(g.sh) + "x" +
                   std::to_string(g.sd) + " dst " + std::to_string(g.dw) + "x" + std::to_string(g.dh) + "x" +
                   std::to_string(g.dd) + " borders " + std::to_string(g.top) + "," + std::to_string(g.left) +
                   "," + std::to_string(g.front));
      ++seed;
      // Source rows longer than their data; plane steps a whole number of rows or a few bytes more.
      const int64_t ss = g.sw * f.bytes + 8 * (seed % 3), sps = g.sh * ss + (seed % 2) * 24;
      std::vector<uint8_t> src(static_cast<size_t>(sps * g.sd + 64));
      fillRandom(src.data(), src.size(), seed);
      uint8_t value[8];
      fillRandom(value, 8, seed + 1000);
      if (f.bytes == 8 && seed % 2) {
        const double negZero = -0.0;
        std::memcpy(value, &negZero, 8);
      }
      Volume dst(g, f.bytes, 8 * (seed % 4), static_cast<size_t>(seed % 64));
      const StatusCode want = f.constant || replicateFits(g) ? StatusOk : ErrSize;
      const StatusCode got = f.fn(src.data(), sps, ss, {g.sw, g.sh, g.sd}, dst.block.data(), dst.planeStep,
                                  dst.step, {g.dw, g.dh, g.dd}, g.top, g.left, g.front, value);
      ASSERT_EQ(got, want);
      EXPECT_TRUE(dst.block.intact());
      for (int64_t z = 0; z < g.dd; ++z)
        for (int64_t y = 0; y < g.dh; ++y)
          for (int64_t x = 0; x < g.dw; ++x) {
            const uint8_t* d = dst.block.data() + z * dst.planeStep + y * dst.step + x * f.bytes;
            if (want != StatusOk) {
              for (int b = 0; b < f.bytes; ++b) ASSERT_EQ(d[b], 0) << x << "," << y << "," << z;
              continue;
            }
            const uint8_t* e = expected(f, g, src.data(), sps, ss, value, x, y, z);
            ASSERT_EQ(std::memcmp(d, e, static_cast<size_t>(f.bytes)), 0) << "at " << x << "," << y << "," << z;
          }
    }
  }
}

// A NaN with payload and -0.0 as the constant and as data arrive bit for bit.
TEST(VolumeBorderCopy, DoubleBitPatterns) {
  const uint64_t nan = 0x7FF4000000000123ull, negZero = 0x8000000000000000ull;
  Wyq64f src[2], value, dst[3 * 3 * 2];
  std::memcpy(&src[0], &nan, 8);
  std::memcpy(&src[1], &negZero, 8);
  std::memcpy(&value, &nan, 8);
  ASSERT_EQ(wyqrCopyConstBorder_64f_C1V_L(src, 8, 8, {1, 1, 2}, dst, 72, 24, {3, 3, 2}, 1, 1, 0, &value),
            StatusOk);
  for (int i = 0; i < 18; ++i) {
    uint64_t bits;
    std::memcpy(&bits, &dst[i], 8);
    EXPECT_EQ(bits, i == 13 ? negZero : nan) << i;
  }
  ASSERT_EQ(wyqrCopyReplicateBorder_64f_C1V_L(src, 8, 8, {1, 1, 2}, dst, 72, 24, {3, 3, 2}, 1, 1, 0), StatusOk);
  for (int i = 0; i < 18; ++i) {
    uint64_t bits;
    std::memcpy(&bits, &dst[i], 8);
    EXPECT_EQ(bits, i < 9 ? nan : negZero) << i;
  }
}

struct Refusal {
  const char* what;
  bool nullSrc, nullDst, nullValue;
  Geometry g;
  int64_t sps, ss, dps, ds;  // 0 in sps/dps: a whole number of rows
  StatusCode constWant, replWant;
};

// In check order: pointers, sizes, steps (a row step of 0 refused), extents, then the value (constant) or
// the fit (replicate; the constant family refuses a destination narrower or lower than source + extent).
TEST(VolumeBorderCopy, ChecksInOrderWriteNothing) {
  const Geometry ok{2, 2, 2, 4, 4, 4, 1, 1, 1};
  auto with = [&](auto change) {
    Geometry g = ok;
    change(g);
    return g;
  };
  const Refusal cases[] = {
      {"null src", true, false, false, ok, 0, 2, 0, 4, ErrNullPointer, ErrNullPointer},
      {"null dst", false, true, false, ok, 0, 2, 0, 4, ErrNullPointer, ErrNullPointer},
      {"null src before size", true, false, false, with([](Geometry& g) { g.sw = 0; }), 0, 2, 0, 4,
       ErrNullPointer, ErrNullPointer},
      {"src width 0", false, false, false, with([](Geometry& g) { g.sw = 0; }), 0, 2, 0, 4, ErrSize, ErrSize},
      {"src depth 0", false, false, false, with([](Geometry& g) { g.sd = 0; }), 0, 2, 0, 4, ErrSize, ErrSize},
      {"dst height 0", false, false, false, with([](Geometry& g) { g.dh = 0; }), 0, 2, 0, 4, ErrSize, ErrSize},
      {"dst depth -1", false, false, false, with([](Geometry& g) { g.dd = -1; }), 0, 2, 0, 4, ErrSize, ErrSize},
      {"size before step", false, false, false, with([](Geometry& g) { g.dw = 0; }), -1, 2, 0, 4, ErrSize, ErrSize},
      {"src plane step -1", false, false, false, ok, -1, 2, 0, 4, ErrStep, ErrStep},
      {"src row step 0", false, false, false, ok, 4, 0, 0, 4, ErrStep, ErrStep},
      {"src plane below row", false, false, false, ok, 1, 2, 0, 4, ErrStep, ErrStep},
      {"dst row step 0", false, false, false, ok, 0, 2, 16, 0, ErrStep, ErrStep},
      {"dst plane below row", false, false, false, ok, 0, 2, 3, 4, ErrStep, ErrStep},
      {"step before extent", false, false, false, with([](Geometry& g) { g.left = -1; }), 0, 0, 0, 4, ErrStep,
       ErrStep},
      {"left -1", false, false, false, with([](Geometry& g) { g.left = -1; }), 0, 2, 0, 4, ErrSize, ErrSize},
      {"top -1", false, false, false, with([](Geometry& g) { g.top = -1; }), 0, 2, 0, 4, ErrSize, ErrSize},
      {"front -1", false, false, false, with([](Geometry& g) { g.front = -1; }), 0, 2, 0, 4, ErrSize, ErrSize},
      {"extent before value", false, false, true, with([](Geometry& g) { g.front = -1; }), 0, 2, 0, 4, ErrSize,
       ErrSize},
      {"null value", false, false, true, ok, 0, 2, 0, 4, ErrNullPointer, StatusOk},
      {"value before fit", false, false, true, with([](Geometry& g) { g.dw = 2; }), 0, 2, 0, 4, ErrNullPointer,
       ErrSize},
      {"narrow", false, false, false, with([](Geometry& g) { g.dw = 2; }), 0, 2, 0, 4, ErrSize, ErrSize},
      {"low", false, false, false, with([](Geometry& g) { g.dh = 2; }), 0, 2, 0, 4, ErrSize, ErrSize},
      {"shallow", false, false, false, with([](Geometry& g) { g.dd = 2; }), 0, 2, 0, 4, StatusOk, ErrSize},
  };
  for (const Family& f : families()) {
    for (const Refusal& c : cases) {
      SCOPED_TRACE(f.name + ": " + c.what);
      const StatusCode want = f.constant ? c.constWant : c.replWant;
      if (want == StatusOk) continue;
      const Geometry& g = c.g;
      std::vector<uint8_t> src(256, 7), dst(1024, 0);
      uint8_t value[8] = {9, 9, 9, 9, 9, 9, 9, 9};
      const int64_t ss = c.ss * f.bytes, ds = c.ds * f.bytes;
      const int64_t sps = c.sps ? c.sps * f.bytes : 2 * ss, dps = c.dps ? c.dps * f.bytes : 4 * ds;
      EXPECT_EQ(f.fn(c.nullSrc ? nullptr : src.data(), sps, ss, {g.sw, g.sh, g.sd},
                     c.nullDst ? nullptr : dst.data(), dps, ds, {g.dw, g.dh, g.dd}, g.top, g.left, g.front,
                     c.nullValue ? nullptr : value),
                want);
      EXPECT_EQ(dst, std::vector<uint8_t>(1024, 0));
    }
  }
}

// A replicate copy whose source plane starts at its destination plane's address (outside the contract)
// writes only inside the destination volume.
TEST(VolumeBorderCopy, SameAddressStaysInside) {
  for (const Family& f : families()) {
    if (f.constant) continue;
    SCOPED_TRACE(f.name);
    const Geometry g{3, 3, 2, 5, 5, 4, 1, 1, 1};
    Volume dst(g, f.bytes, 16, 0);
    uint8_t value[8] = {};
    EXPECT_EQ(f.fn(dst.block.data(), dst.planeStep, dst.step, {g.sw, g.sh, g.sd}, dst.block.data(), dst.planeStep,
                   dst.step, {g.dw, g.dh, g.dd}, g.top, g.left, g.front, value),
              StatusOk);
    EXPECT_TRUE(dst.block.intact());
  }
}

TEST(VolumeBorderCopy, BuildsAgree) {
  std::vector<Wyq32f> src(5 * 4 * 3);
  fillRandom(src.data(), src.size(), 77);
  const Wyq32f value = 1.5f;
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqrCopyConstBorder_32f_C1V_L", 9 * 7 * 6,
                          [&](decltype(&wyqrCopyConstBorder_32f_C1V_L) fn, Wyq32f* out) {
                            return fn(src.data(), 80, 20, {5, 4, 3}, out, 9 * 7 * 4, 36, {9, 7, 6}, 2, 1, 2, &value);
                          }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqrCopyReplicateBorder_32f_C1V_L", 9 * 7 * 6,
                          [&](decltype(&wyqrCopyReplicateBorder_32f_C1V_L) fn, Wyq32f* out) {
                            return fn(src.data(), 80, 20, {5, 4, 3}, out, 9 * 7 * 4, 36, {9, 7, 6}, 2, 1, 2);
                          }));
}

}  // namespace
