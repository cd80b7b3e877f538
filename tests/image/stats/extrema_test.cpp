// Minimum, maximum, both and their first positions, for every type and layout, against references written
// from the definitions in raster order: the extreme starts at the channel's value in the first pixel and
// is replaced only by a strictly better value (ordered), so a NaN decides only as the first pixel; a
// minimum over zeros of both signs is -0, a maximum +0; a position is the topmost row holding the
// extreme, then the leftmost column in it (either zero matching a zero; (0, 0) for a NaN result).
//
// Shapes: every width 1 … 2·64 + 3, row starts at odd, 2-, 8- and 16-byte offsets, padded, zero and
// negative steps; data: random, the type's extremes in early rows, ±Inf only, NaN in the first pixel and
// elsewhere, mixed zeros. Sources against guard pages, the early stop reading nothing past the row that
// reached the bounds, the check order, and the agreement of builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/sparse.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

template <class T>
uint64_t bitsOf(T v) {
  uint64_t b = 0;
  std::memcpy(&b, &v, sizeof v);
  return b;
}
template <class T>
bool isNaN(T v) {
  if constexpr (std::is_floating_point_v<T>) return std::isnan(v);
  else return false;
}

// ---- data ----------------------------------------------------------------------------------------------

enum class Data { Random, Extremes, Inf, NaNFirst, NaNSome, ZerosUp, ZerosDown };

template <class T>
T randomValue(Rng& r, Data d) {
  if constexpr (std::is_floating_point_v<T>) {
    const float inf = std::numeric_limits<float>::infinity();
    switch (d) {
      case Data::Inf: return r.below(2) ? inf : -inf;
      case Data::ZerosUp: {
        static const float v[] = {0.0f, -0.0f, 1.0f, 2.5f};
        return v[r.below(4)];
      }
      case Data::ZerosDown: {
        static const float v[] = {0.0f, -0.0f, -1.0f, -2.5f};
        return v[r.below(4)];
      }
      case Data::NaNSome:
        if (r.below(16) == 0) return std::numeric_limits<float>::quiet_NaN();
        [[fallthrough]];
      default:
        // Few distinct values, so that ties happen; now and then an infinity or a signed zero.
        switch (r.below(40)) {
          case 0: return inf;
          case 1: return -inf;
          case 2: return 0.0f;
          case 3: return -0.0f;
          default: return static_cast<float>(static_cast<int>(r.below(2001)) - 1000) * 0.125f;
        }
    }
  } else {
    return static_cast<T>(r.next());
  }
}

// A region addressed as the library reads it: logical row y at origin + y·step.
enum class Steps { Packed, Padded, Zero, Negative };

template <class T>
struct Region {
  std::vector<uint8_t> mem;
  uint8_t* origin = nullptr;
  int step = 0;
  const T* src() const { return reinterpret_cast<const T*>(origin); }
  T at(int y, size_t e) const {
    T v;
    std::memcpy(&v, origin + static_cast<intptr_t>(y) * step + e * sizeof(T), sizeof v);
    return v;
  }
  void set(int y, size_t e, T v) { std::memcpy(origin + static_cast<intptr_t>(y) * step + e * sizeof(T), &v, sizeof v); }
};

template <class T>
Region<T> makeRegion(int width, int height, int ch, int offset, Steps steps, Data d, uint64_t seed) {
  Region<T> g;
  const size_t row = static_cast<size_t>(width) * ch * sizeof(T);
  const int phys = steps == Steps::Zero ? 1 : height;
  const size_t pstep = row + (steps == Steps::Padded ? 19 : 0);
  g.mem.resize(pstep * phys + 128);
  uint8_t* base = g.mem.data() + ((64 - reinterpret_cast<uintptr_t>(g.mem.data()) % 64) % 64) + offset;
  g.step = steps == Steps::Zero ? 0 : steps == Steps::Negative ? -static_cast<int>(pstep) : static_cast<int>(pstep);
  g.origin = steps == Steps::Negative ? base + (phys - 1) * pstep : base;
  Rng r(seed);
  for (int y = 0; y < phys; ++y)
    for (size_t e = 0; e < static_cast<size_t>(width) * ch; ++e) g.set(y, e, randomValue<T>(r, d));
  const int rows = phys;
  if (d == Data::Extremes) {
    // Both bounds of the type in every channel within the first two rows.
    const T lo = std::numeric_limits<T>::lowest(), hi = std::numeric_limits<T>::max();
    for (int c = 0; c < ch; ++c) {
      g.set(0, r.below(width) * ch + c, hi);
      g.set(rows > 1 ? 1 : 0, r.below(width) * ch + c, lo);
      if (r.below(2)) g.set(0, r.below(width) * ch + c, lo);
    }
  }
  if (d == Data::NaNFirst)
    for (int c = 0; c < ch; ++c)
      if constexpr (std::is_floating_point_v<T>) g.set(0, c, std::numeric_limits<T>::quiet_NaN());
  return g;
}

// ---- references ----------------------------------------------------------------------------------------

template <class T>
struct Found {
  T v;
  int x, y;
};

// The extreme of channel c (min when lo) and its first position, from the definitions.
template <class T>
Found<T> reference(const Region<T>& g, int width, int height, int ch, int c, bool lo) {
  Found<T> f{g.at(0, c), 0, 0};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const T v = g.at(y, static_cast<size_t>(x) * ch + c);
      if (lo ? v < f.v : v > f.v) f.v = v;
    }
  if constexpr (std::is_floating_point_v<T>) {
    if (f.v == 0) {
      bool neg = false, pos = false;
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          const T v = g.at(y, static_cast<size_t>(x) * ch + c);
          if (v == 0) (std::signbit(v) ? neg : pos) = true;
        }
      f.v = lo ? (neg ? T(-0.0) : T(0.0)) : (pos ? T(0.0) : T(-0.0));
    }
  }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (g.at(y, static_cast<size_t>(x) * ch + c) == f.v) {
        f.x = x, f.y = y;
        return f;
      }
  return f;  // a NaN: the first pixel
}

// ---- the functions -------------------------------------------------------------------------------------

template <class T>
struct Layout {
  std::string name;
  int ch, out;
  StatusCode (*min)(const T*, int32_t, Size2D, T*);
  StatusCode (*max)(const T*, int32_t, Size2D, T*);
  StatusCode (*minmax)(const T*, int32_t, Size2D, T*, T*);
  StatusCode (*minIndx)(const T*, int32_t, Size2D, T*, int32_t*, int32_t*);
  StatusCode (*maxIndx)(const T*, int32_t, Size2D, T*, int32_t*, int32_t*);
};
#define WYQ_T_LAYOUT(t, L, CH, OUT) \
  Layout<Wyq##t> { #t "_" #L "R", CH, OUT, wyqiMin_##t##_##L##R, wyqiMax_##t##_##L##R, wyqiMinMax_##t##_##L##R, \
                   wyqiMinIndx_##t##_##L##R, wyqiMaxIndx_##t##_##L##R }
#define WYQ_T_LAYOUTS(t) \
  { WYQ_T_LAYOUT(t, C1, 1, 1), WYQ_T_LAYOUT(t, C3, 3, 3), WYQ_T_LAYOUT(t, C4, 4, 4), WYQ_T_LAYOUT(t, AC4, 4, 3) }

template <class T>
const std::vector<Layout<T>>& layouts();
template <>
const std::vector<Layout<Wyq8u>>& layouts() {
  static const std::vector<Layout<Wyq8u>> v = WYQ_T_LAYOUTS(8u);
  return v;
}
template <>
const std::vector<Layout<Wyq16s>>& layouts() {
  static const std::vector<Layout<Wyq16s>> v = WYQ_T_LAYOUTS(16s);
  return v;
}
template <>
const std::vector<Layout<Wyq16u>>& layouts() {
  static const std::vector<Layout<Wyq16u>> v = WYQ_T_LAYOUTS(16u);
  return v;
}
template <>
const std::vector<Layout<Wyq32f>>& layouts() {
  static const std::vector<Layout<Wyq32f>> v = WYQ_T_LAYOUTS(32f);
  return v;
}

// Every function of a layout on one region; results against the references, bit for bit, and the result
// elements past the reported channels untouched.
template <class T>
::testing::AssertionResult checkAll(const Layout<T>& L, const Region<T>& g, int width, int height) {
  const Size2D roi{width, height};
  Found<T> lo[4], hi[4];
  for (int c = 0; c < L.out; ++c) lo[c] = reference(g, width, height, L.ch, c, true), hi[c] = reference(g, width, height, L.ch, c, false);
  const T fill = static_cast<T>(77);
  T a[5], b[5];
  int32_t xs[5], ys[5];
  auto fail = [&](const char* fn, int c) {
    return ::testing::AssertionFailure() << fn << "_" << L.name << " " << width << "x" << height << " step " << g.step
                                         << " channel " << c;
  };
  auto same = [](T x, T y) { return bitsOf(x) == bitsOf(y); };
  auto reset = [&] {
    for (int i = 0; i < 5; ++i) a[i] = b[i] = fill, xs[i] = ys[i] = -7;
  };
  reset();
  if (L.min(g.src(), g.step, roi, a) != StatusOk) return fail("Min", -1) << " status";
  if (L.max(g.src(), g.step, roi, b) != StatusOk) return fail("Max", -1) << " status";
  for (int c = 0; c < L.out; ++c) {
    if (!same(a[c], lo[c].v)) return fail("Min", c) << " got " << +a[c] << " want " << +lo[c].v;
    if (!same(b[c], hi[c].v)) return fail("Max", c) << " got " << +b[c] << " want " << +hi[c].v;
  }
  for (int c = L.out; c < 5; ++c)
    if (!same(a[c], fill) || !same(b[c], fill)) return fail("Min/Max", c) << " written";
  reset();
  if (L.minmax(g.src(), g.step, roi, a, b) != StatusOk) return fail("MinMax", -1) << " status";
  for (int c = 0; c < 5; ++c) {
    if (!same(a[c], c < L.out ? lo[c].v : fill)) return fail("MinMax min", c) << " got " << +a[c];
    if (!same(b[c], c < L.out ? hi[c].v : fill)) return fail("MinMax max", c) << " got " << +b[c];
  }
  for (int dir = 0; dir < 2; ++dir) {
    reset();
    const auto fn = dir == 0 ? L.minIndx : L.maxIndx;
    const Found<T>* want = dir == 0 ? lo : hi;
    if (fn(g.src(), g.step, roi, a, xs, ys) != StatusOk) return fail(dir ? "MaxIndx" : "MinIndx", -1) << " status";
    for (int c = 0; c < 5; ++c) {
      if (c >= L.out) {
        if (!same(a[c], fill) || xs[c] != -7 || ys[c] != -7) return fail(dir ? "MaxIndx" : "MinIndx", c) << " written";
        continue;
      }
      if (!same(a[c], want[c].v) || xs[c] != want[c].x || ys[c] != want[c].y)
        return fail(dir ? "MaxIndx" : "MinIndx", c) << " got " << +a[c] << " at (" << xs[c] << ", " << ys[c]
                                                    << ") want " << +want[c].v << " at (" << want[c].x << ", "
                                                    << want[c].y << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

template <class T>
std::vector<Data> dataKinds() {
  if constexpr (std::is_floating_point_v<T>)
    return {Data::Random, Data::Inf, Data::NaNFirst, Data::NaNSome, Data::ZerosUp, Data::ZerosDown};
  else
    return {Data::Random, Data::Extremes};
}

template <class T>
void sweepType() {
  uint64_t seed = 1;
  for (const Layout<T>& L : layouts<T>()) {
    for (Data d : dataKinds<T>()) {
      // Every width at one height and offset, then the offsets and step kinds over the widths around the
      // vector steps.
      for (int w = 1; w <= 2 * 64 + 3; ++w) {
        const Region<T> g = makeRegion<T>(w, 3, L.ch, (w % 5) * 3, Steps::Padded, d, ++seed);
        ASSERT_TRUE(checkAll(L, g, w, 3));
      }
      for (int w : {7, 8, 9, 10, 11, 14, 15, 16, 17, 31, 32, 33, 64, 65}) {
        for (int off : {1, 2, 8, 16}) {
          for (Steps s : {Steps::Packed, Steps::Zero, Steps::Negative}) {
            for (int h : {1, 2, 6}) {
              const Region<T> g = makeRegion<T>(w, h, L.ch, off, s, d, ++seed);
              ASSERT_TRUE(checkAll(L, g, w, h));
            }
          }
        }
      }
    }
  }
}

TEST(ImageExtrema, Sweep8u) { sweepType<Wyq8u>(); }
TEST(ImageExtrema, Sweep16s) { sweepType<Wyq16s>(); }
TEST(ImageExtrema, Sweep16u) { sweepType<Wyq16u>(); }
TEST(ImageExtrema, Sweep32f) { sweepType<Wyq32f>(); }

// Tall images of few distinct values, where improvements stop early and the extreme's topmost row is
// far down.
TEST(ImageExtrema, TallRegions) {
  for (const auto& L : layouts<Wyq8u>()) {
    Region<Wyq8u> g = makeRegion<Wyq8u>(37, 300, L.ch, 5, Steps::Padded, Data::Random, 99);
    for (int y = 0; y < 300; ++y)
      for (int e = 0; e < 37 * L.ch; ++e) g.set(y, e, static_cast<Wyq8u>(100 + (g.at(y, e) % 50)));
    g.set(250, 3 * L.ch, 7);
    g.set(270, 1 * L.ch, 7);
    g.set(120, 30 * L.ch + (L.ch > 1 ? 1 : 0), 250);
    ASSERT_TRUE(checkAll(L, g, 37, 300));
  }
  for (const auto& L : layouts<Wyq32f>()) {
    Region<Wyq32f> g = makeRegion<Wyq32f>(45, 200, L.ch, 4, Steps::Padded, Data::Random, 98);
    g.set(190, 44 * L.ch, -1e30f);
    g.set(150, 2 * L.ch, std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(checkAll(L, g, 45, 200));
  }
}

// Directed positions: ties across rows and within a row, channels independent, the AC4 fourth element
// never deciding.
TEST(ImageExtrema, PositionTies) {
  const int w = 9, h = 6;
  Region<Wyq16u> g = makeRegion<Wyq16u>(w, h, 4, 0, Steps::Packed, Data::Random, 5);
  for (int y = 0; y < h; ++y)
    for (int e = 0; e < w * 4; ++e) g.set(y, e, 1000);
  auto px = [&](int x, int y, int c, Wyq16u v) { g.set(y, static_cast<size_t>(x) * 4 + c, v); };
  px(5, 2, 0, 10), px(3, 2, 0, 10), px(1, 5, 0, 10);        // channel 0: (3, 2)
  px(0, 4, 1, 10), px(8, 4, 1, 10), px(7, 1, 1, 11);        // channel 1: (0, 4)
  px(8, 0, 2, 60000), px(2, 3, 2, 60000), px(4, 0, 2, 5);   // channel 2 minimum: (4, 0)
  px(0, 0, 3, 0), px(1, 0, 3, 65535);                       // alpha extremes
  Wyq16u v[4];
  int32_t xs[4], ys[4];
  ASSERT_EQ(wyqiMinIndx_16u_AC4R(g.src(), g.step, {w, h}, v, xs, ys), StatusOk);
  EXPECT_EQ(v[0], 10);
  EXPECT_EQ(xs[0], 3);
  EXPECT_EQ(ys[0], 2);
  EXPECT_EQ(v[1], 10);
  EXPECT_EQ(xs[1], 0);
  EXPECT_EQ(ys[1], 4);
  EXPECT_EQ(v[2], 5);
  EXPECT_EQ(xs[2], 4);
  EXPECT_EQ(ys[2], 0);
  ASSERT_EQ(wyqiMaxIndx_16u_AC4R(g.src(), g.step, {w, h}, v, xs, ys), StatusOk);
  EXPECT_EQ(v[2], 60000);
  EXPECT_EQ(xs[2], 8);
  EXPECT_EQ(ys[2], 0);
  EXPECT_EQ(v[0], 1000);
  EXPECT_EQ(xs[0], 0);
  EXPECT_EQ(ys[0], 0);
  for (const auto& L : layouts<Wyq16u>()) ASSERT_TRUE(checkAll(L, g, L.ch == 4 ? w : 1, h));
}

// The 32f rule in values: only infinities, NaN in the first pixel, zeros of both signs.
TEST(ImageExtrema, FloatRule) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    std::vector<float> px;
    float min, max;
    int minX, maxX;
  } cases[] = {
      {{-inf, -inf, -inf}, -inf, -inf, 0, 0},
      {{inf, inf}, inf, inf, 0, 0},
      {{nan, -3, 4}, nan, nan, 0, 0},
      {{2, nan, -3, nan, 4}, -3, 4, 2, 4},
      {{0.0f, 1, -0.0f}, -0.0f, 1, 0, 1},
      {{-0.0f, -1, 0.0f, -0.0f}, -1, 0.0f, 1, 0},
      {{-0.0f, -0.0f}, -0.0f, -0.0f, 0, 0},
  };
  for (const Case& k : cases) {
    const int w = static_cast<int>(k.px.size());
    float mn, mx, v;
    int32_t x, y;
    ASSERT_EQ(wyqiMinMax_32f_C1R(k.px.data(), w * 4, {w, 1}, &mn, &mx), StatusOk);
    EXPECT_EQ(bitsOf(mn), bitsOf(k.min)) << mn;
    EXPECT_EQ(bitsOf(mx), bitsOf(k.max)) << mx;
    ASSERT_EQ(wyqiMinIndx_32f_C1R(k.px.data(), w * 4, {w, 1}, &v, &x, &y), StatusOk);
    EXPECT_EQ(bitsOf(v), bitsOf(k.min));
    EXPECT_EQ(x, k.minX);
    ASSERT_EQ(wyqiMaxIndx_32f_C1R(k.px.data(), w * 4, {w, 1}, &v, &x, &y), StatusOk);
    EXPECT_EQ(bitsOf(v), bitsOf(k.max));
    EXPECT_EQ(x, k.maxX);
  }
}

// Sources against a guard page on either side, and the early stop: a region whose first row holds the
// bounds in every reported channel is given a height of 4 while only that row is mapped, so a read of
// row 1 faults.
TEST(ImageExtrema, GuardPages) {
  for (int w : {1, 3, 16, 17, 40, 131}) {
    for (Guard side : {Guard::After, Guard::Before}) {
      GuardedImage<Wyq32f> img(w * 3, 4, w * 12 + 4, side);
      Rng r(w);
      for (int y = 0; y < 4; ++y)
        for (int e = 0; e < w * 3; ++e) img.row(y)[e] = randomValue<float>(r, Data::NaNSome);
      Region<Wyq32f> g;
      g.origin = reinterpret_cast<uint8_t*>(img.data());
      g.step = img.step();
      for (const auto& L : layouts<Wyq32f>())
        if (L.ch == 3) ASSERT_TRUE(checkAll(L, g, w, 4));
      GuardedImage<Wyq8u> b(w * 4, 1, w * 4, side);
      for (int e = 0; e < w * 4; ++e) b.row(0)[e] = e % 4 == 3 ? 9 : 255;
      Wyq8u v[4], u[4];
      int32_t xs[4], ys[4];
      const int step = side == Guard::After ? w * 4 : -w * 4;
      EXPECT_EQ(wyqiMax_8u_AC4R(b.data(), step, {w, 4}, v), StatusOk);
      EXPECT_EQ(v[0], 255);
      EXPECT_EQ(wyqiMaxIndx_8u_AC4R(b.data(), step, {w, 4}, v, xs, ys), StatusOk);
      EXPECT_EQ(ys[2], 0);
      for (int e = 0; e < w * 4; ++e) b.row(0)[e] = e % 2 ? 0 : 255;
      EXPECT_EQ(wyqiMinMax_8u_C1R(b.data(), step, {w * 4, 4}, v, u), StatusOk);
      EXPECT_EQ(wyqiMinIndx_8u_C1R(b.data(), step, {w * 4, 4}, v, xs, ys), StatusOk);
      EXPECT_EQ(xs[0], 1);
      GuardedImage<Wyq16u> c(w * 4, 1, w * 8, side);
      for (int e = 0; e < w * 4; ++e) c.row(0)[e] = 65535;
      Wyq16u m[4];
      EXPECT_EQ(wyqiMax_16u_C4R(c.data(), side == Guard::After ? w * 8 : -w * 8, {w, 4}, m), StatusOk);
      EXPECT_EQ(wyqiMaxIndx_16u_C4R(c.data(), side == Guard::After ? w * 8 : -w * 8, {w, 4}, m, xs, ys), StatusOk);
      EXPECT_EQ(m[3], 65535);
      GuardedImage<Wyq16s> d(w, 1, w * 2, side);
      for (int e = 0; e < w; ++e) d.row(0)[e] = e == w / 2 ? -32768 : 5;
      Wyq16s s;
      EXPECT_EQ(wyqiMinIndx_16s_C1R(d.data(), side == Guard::After ? w * 2 : -w * 2, {w, 4}, &s, xs, ys), StatusOk);
      EXPECT_EQ(xs[0], w / 2);
    }
  }
}

// x86-64: one C4 row of 2^29 + 16 pixels, 2^31 + 64 bytes, in an untouched reservation (zero pages) with
// its extremes in the last pixel alone: the scans reach them past 2^31 bytes.
TEST(ImageExtrema, RowPastTwoGiB) {
  if (sizeof(void*) == 4) GTEST_SKIP() << "32-bit address space";
  const int32_t width = (1 << 29) + 16;
  SparseBlock row(size_t(width) * 4);
  if (!row.data()) GTEST_SKIP() << "no reservation";
  Wyq8u* last = row.data() + size_t(width - 1) * 4;
  for (int c = 0; c < 4; ++c) last[c] = Wyq8u(200 + c);
  Wyq8u mn[4], mx[4], at[4];
  int32_t ix[4], iy[4];
  ASSERT_EQ(wyqiMinMax_8u_C4R(row.data(), 64, {width, 1}, mn, mx), StatusOk);
  ASSERT_EQ(wyqiMaxIndx_8u_C4R(row.data(), 64, {width, 1}, at, ix, iy), StatusOk);
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(mn[c], 0) << c;
    EXPECT_EQ(mx[c], 200 + c) << c;
    EXPECT_EQ(at[c], 200 + c) << c;
    EXPECT_EQ(ix[c], width - 1) << c;
    EXPECT_EQ(iy[c], 0) << c;
  }
}

TEST(ImageExtrema, CheckOrder) {
  Wyq8u px[4] = {1, 2, 3, 4}, v[4];
  int32_t x[4], y[4];
  EXPECT_EQ(wyqiMin_8u_C1R(nullptr, 1, {0, 0}, v), ErrNullPointer);
  EXPECT_EQ(wyqiMax_8u_C3R(px, 1, {0, 1}, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiMinMax_8u_C1R(px, 1, {1, 1}, v, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiMinMax_8u_C1R(px, 1, {1, 0}, v, v), ErrSize);
  EXPECT_EQ(wyqiMax_8u_C1R(px, 1, {0, 1}, v), ErrSize);
  EXPECT_EQ(wyqiMinIndx_8u_C1R(px, 1, {1, 1}, v, x, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiMaxIndx_8u_C3R(px, 1, {1, 1}, v, nullptr, y), ErrNullPointer);
  EXPECT_EQ(wyqiMaxIndx_8u_C1R(px, 1, {-1, 1}, v, x, y), ErrSize);
  EXPECT_EQ(wyqiMaxIndx_32f_C4R(nullptr, 1, {-1, 1}, nullptr, x, y), ErrNullPointer);
  // Steps are not examined: zero and negative ones read the rows they name.
  EXPECT_EQ(wyqiMax_8u_C1R(px, 0, {4, 3}, v), StatusOk);
  EXPECT_EQ(v[0], 4);
  EXPECT_EQ(wyqiMin_8u_C1R(px + 2, -2, {2, 2}, v), StatusOk);
  EXPECT_EQ(v[0], 1);
}

TEST(ImageExtrema, BuildsAgree) {
  const int w = 53, h = 9;
  const Region<Wyq32f> f = makeRegion<Wyq32f>(w, h, 4, 4, Steps::Padded, Data::NaNSome, 7);
  const Region<Wyq16u> u = makeRegion<Wyq16u>(w, h, 3, 2, Steps::Padded, Data::Random, 8);
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiMinMax_32f_AC4R", 6,
                          [&](decltype(&wyqiMinMax_32f_AC4R) fn, Wyq32f* out) {
                            return fn(f.src(), f.step, {w, h}, out, out + 3);
                          }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiMin_32f_C4R", 4, [&](decltype(&wyqiMin_32f_C4R) fn, Wyq32f* out) {
    return fn(f.src(), f.step, {w, h}, out);
  }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiMaxIndx_32f_C1R", 3,
                          [&](decltype(&wyqiMaxIndx_32f_C1R) fn, int32_t* out) {
                            Wyq32f v;
                            const StatusCode st = fn(f.src(), f.step, {w * 4, h}, &v, out, out + 1);
                            std::memcpy(out + 2, &v, 4);
                            return st;
                          }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiMinIndx_16u_C3R", 9,
                          [&](decltype(&wyqiMinIndx_16u_C3R) fn, int32_t* out) {
                            Wyq16u v[3];
                            const StatusCode st = fn(u.src(), u.step, {w, h}, v, out, out + 3);
                            for (int c = 0; c < 3; ++c) out[6 + c] = v[c];
                            return st;
                          }));
}

}  // namespace
