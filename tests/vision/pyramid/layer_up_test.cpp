// Layer up: the spec's taps, sizes and checks; processing against the scattering model at several rates,
// kernel sizes and shapes; the worked values; the doubling path's closed form and its selection; the
// mends (saturated taps, a source larger than the spec, a spec of another type, blocks of exactly the
// reported size at high rates); rounding-mode independence of the integer instances; every build's
// agreement.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "vision/pyramid/layer_up_model.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

using pyr::layerUpModel;

template <class T, int C> struct Up;
#define UP_FNS(T, ET, KT, C)                                                                         \
  template <> struct Up<ET, C> {                                                                     \
    using Tap = KT;                                                                                  \
    static constexpr auto size = wyqiPyramidLayerUpGetSize_##T##_C##C##R;                             \
    static constexpr auto init = wyqiPyramidLayerUpInit_##T##_C##C##R;                                \
    static constexpr auto run = wyqiPyramidLayerUp_##T##_C##C##R;                                     \
  };
UP_FNS(8u, Wyq8u, Wyq16s, 1)
UP_FNS(8u, Wyq8u, Wyq16s, 3)
UP_FNS(16u, Wyq16u, Wyq16s, 1)
UP_FNS(16u, Wyq16u, Wyq16s, 3)
UP_FNS(32f, Wyq32f, Wyq32f, 1)
UP_FNS(32f, Wyq32f, Wyq32f, 3)

constexpr int kX64Extra = sizeof(void*) == 8 ? 16 : 0;

// A spec in a block of exactly the reported size (at `offset` past a 64-byte boundary).
template <class T, int C>
struct Spec {
  std::vector<uint8_t> mem;
  LayerUpSpec* spec = nullptr;
  StatusCode status;
  int32_t size = 0;
  Spec(Size2D s, float rate, const std::vector<typename Up<T, C>::Tap>& kernel, size_t offset = 0) {
    EXPECT_EQ((Up<T, C>::size(s, rate, static_cast<int32_t>(kernel.size()), &size)), StatusOk);
    mem.assign(size + 64 + offset, 0xA5);
    uint8_t* b = mem.data() + ((64 - reinterpret_cast<uintptr_t>(mem.data()) % 64) % 64) + offset;
    if (b + size > mem.data() + mem.size()) b -= 64;
    status = Up<T, C>::init(&spec, s, rate, kernel.data(), static_cast<int32_t>(kernel.size()), 2, b);
  }
  template <class K>
  std::vector<K> taps() const {
    LayerUpSpec h;
    std::memcpy(&h, spec, sizeof h);
    const K* t = static_cast<const K*>(h.taps);
    return std::vector<K>(t, t + h.kernelSize);
  }
};

TEST(PyramidLayerUpSpec, Taps) {
  struct Case { std::vector<Wyq16s> k; std::vector<Wyq16s> taps; StatusCode st; } cases[] = {
      {{1, 4, 6, 4, 1}, {512, 2048, 3072, 2048, 512}, StatusOk},
      {{1, 2, 1}, {2048, 4096, 2048}, StatusOk},
      {{1, 1, 1}, {2730, 2730, 2730}, StatusOk},
      {{3, 5, 3}, {2234, 3723, 2234}, StatusOk},
      {{1, 4, 6, 9, 9}, {512, 2048, 3072, 2048, 512}, WarnKernelNotSymmetric},
      // The centre rounds to 32768: shifted in 32 bits, not wrapped to -32768 first.
      {{-1, 4, -1}, {-4096, 16384, -4096}, StatusOk},
      {{-1, 2, -1}, {-1, 2, -1}, StatusOk},  // zero sum: raw values
      {{1, -1, 1}, {8192, -8192, 8192}, StatusOk},
      // Rounded values far outside int16 saturate after the shift.
      {{100, -199, 100}, {32767, -32768, 32767}, StatusOk},
  };
  for (const auto& c : cases) {
    Spec<Wyq8u, 1> s8({10, 10}, 2.0f, c.k);
    EXPECT_EQ(s8.status, c.st);
    EXPECT_EQ(s8.taps<Wyq16s>(), c.taps) << c.k[0] << " " << c.k[1];
    Spec<Wyq16u, 3> s16({10, 10}, 2.0f, c.k);
    EXPECT_EQ(s16.taps<Wyq16s>(), c.taps);
  }
  struct FCase { std::vector<float> k, taps; StatusCode st; } fcases[] = {
      {{1, 4, 6, 4, 1}, {0.0625f, 0.25f, 0.375f, 0.25f, 0.0625f}, StatusOk},
      {{0.25f, 0.5f, 0.25f}, {0.25f, 0.5f, 0.25f}, StatusOk},
      {{1, 4, 6, 4, 9}, {0.0625f, 0.25f, 0.375f, 0.25f, 0.0625f}, WarnKernelNotSymmetric},
      {{-1, 2, -1}, {-1, 2, -1}, StatusOk},
      {{1e-39f, 3, 0}, {1.0f / 3.0f * 1e-39f * 0 + 1e-39f / 3.0f, 1.0f, 1e-39f / 3.0f}, StatusOk},  // tiny differences count as equal
  };
  for (const auto& c : fcases) {
    Spec<Wyq32f, 1> s({10, 10}, 2.0f, c.k);
    EXPECT_EQ(s.status, c.st);
    EXPECT_EQ(s.taps<float>(), c.taps) << c.k[0];
  }
}

TEST(PyramidLayerUpSpec, LayoutAndReservedWords) {
  std::vector<uint8_t> mem(4096, 0x77);
  for (size_t off = 0; off < 32; ++off) {
    std::fill(mem.begin(), mem.end(), 0x77);
    LayerUpSpec* p = nullptr;
    const Wyq16s k[7] = {1, 2, 3, 4, 3, 2, 1};
    ASSERT_EQ(wyqiPyramidLayerUpInit_8u_C1R(&p, {3, 3}, 1.5f, k, 7, 2, mem.data() + off), StatusOk);
    ASSERT_EQ(reinterpret_cast<uint8_t*>(p), mem.data() + off);
    LayerUpSpec h;
    std::memcpy(&h, p, sizeof h);
    const uintptr_t S = reinterpret_cast<uintptr_t>(p), t = reinterpret_cast<uintptr_t>(h.taps);
    EXPECT_EQ(t % 32, 0u);
    if (sizeof(void*) == 4) {
      EXPECT_EQ(t, ((S + 16 + 31) & ~uintptr_t(31)) + 32);
    } else {
      EXPECT_EQ(t, (S + 64 + 31) & ~uintptr_t(31));
    }
    EXPECT_EQ(reinterpret_cast<uintptr_t>(h.work), (t + 14 + 31) & ~uintptr_t(31));
    EXPECT_EQ(h.kernelSize, 7);
    EXPECT_EQ(h.elemType, 1);
    EXPECT_EQ(h.initWidth, 3);
    EXPECT_EQ(h.initHeight, 3);
    EXPECT_EQ(h.mode, 2);
    EXPECT_EQ(h.rate, 1.5f);
    // The reserved words are not written.
    for (size_t b = 2 * sizeof(void*); b < offsetof(LayerUpSpec, kernelSize); ++b) EXPECT_EQ(mem[off + b], 0x77) << b;
  }
  EXPECT_EQ(offsetof(LayerUpSpec, kernelSize), sizeof(void*) == 4 ? 20u : 36u);
  EXPECT_EQ(offsetof(LayerDownSpec, kernelSize), offsetof(LayerUpSpec, kernelSize));
  EXPECT_EQ(offsetof(LayerUpSpec, rate), sizeof(void*) == 4 ? 40u : 56u);
  EXPECT_EQ(sizeof(LayerDownSpec), sizeof(void*) == 4 ? 48u : 64u);
}

TEST(PyramidLayerUpSpec, SizesAndChecks) {
  int32_t n = 0;
  ASSERT_EQ(wyqiPyramidLayerUpGetSize_8u_C1R({100, 100}, 2.0f, 3, &n), StatusOk);
  EXPECT_EQ(n, 105940 + kX64Extra);
  ASSERT_EQ(wyqiPyramidLayerUpGetSize_16u_C1R({100, 100}, 2.0f, 3, &n), StatusOk);
  EXPECT_EQ(n, 105940 + kX64Extra);
  ASSERT_EQ(wyqiPyramidLayerUpGetSize_32f_C1R({100, 100}, 2.0f, 5, &n), StatusOk);
  EXPECT_EQ(n, 130920 + kX64Extra);
  ASSERT_EQ(wyqiPyramidLayerUpGetSize_8u_C1R({1, 1}, 2.0f, 3, &n), StatusOk);
  EXPECT_EQ(n, 406 + kX64Extra);
  // Above rate 2 the row pass outgrows the formula; the query reports what processing uses.
  int32_t n10 = 0;
  ASSERT_EQ(wyqiPyramidLayerUpGetSize_8u_C1R({100, 100}, 10.0f, 3, &n10), StatusOk);
  EXPECT_GT(n10, n);

  n = -1;
  EXPECT_EQ(wyqiPyramidLayerUpGetSize_8u_C1R({0, 5}, 1.0f, 4, nullptr), ErrSize);
  EXPECT_EQ(wyqiPyramidLayerUpGetSize_8u_C1R({5, 0}, 2.0f, 3, &n), ErrSize);
  EXPECT_EQ(wyqiPyramidLayerUpGetSize_8u_C1R({5, 5}, 1.0f, 4, nullptr), ErrBadArgument);
  EXPECT_EQ(wyqiPyramidLayerUpGetSize_8u_C1R({5, 5}, std::nanf(""), 3, &n), ErrBadArgument);
  EXPECT_EQ(wyqiPyramidLayerUpGetSize_8u_C1R({5, 5}, 2.0f, 4, nullptr), ErrBadArgument);
  EXPECT_EQ(wyqiPyramidLayerUpGetSize_8u_C1R({5, 5}, 2.0f, 1, nullptr), ErrBadArgument);
  EXPECT_EQ(wyqiPyramidLayerUpGetSize_8u_C1R({5, 5}, 2.0f, 3, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiPyramidLayerUpGetSize_8u_C1R({5, 5}, 10.0f, 3, &n), StatusOk);
  // Sizes beyond 2^31 - 1 are refused, nothing written.
  n = -1;
  EXPECT_EQ(wyqiPyramidLayerUpGetSize_8u_C3R({30000, 30000}, 2.0f, 3, &n), ErrSizeOverflow);
  EXPECT_EQ(wyqiPyramidLayerUpGetSize_32f_C1R({1, 1}, 2.0f, 2000000001, &n), ErrSizeOverflow);
  EXPECT_EQ(n, -1);

  uint8_t blk[1024];
  LayerUpSpec* p = nullptr;
  const Wyq16s k[3] = {1, 2, 1};
  EXPECT_EQ(wyqiPyramidLayerUpInit_8u_C1R(nullptr, {0, 1}, 1.0f, nullptr, 4, 1, nullptr), ErrSize);
  EXPECT_EQ(wyqiPyramidLayerUpInit_8u_C1R(nullptr, {1, 1}, 1.0f, nullptr, 4, 1, nullptr), ErrBadArgument);
  EXPECT_EQ(wyqiPyramidLayerUpInit_8u_C1R(nullptr, {1, 1}, 2.0f, nullptr, 4, 1, nullptr), ErrBadArgument);
  EXPECT_EQ(wyqiPyramidLayerUpInit_8u_C1R(&p, {1, 1}, 2.0f, nullptr, 3, 1, blk), ErrNullPointer);
  EXPECT_EQ(wyqiPyramidLayerUpInit_8u_C1R(nullptr, {1, 1}, 2.0f, k, 3, 1, blk), ErrNullPointer);
  EXPECT_EQ(wyqiPyramidLayerUpInit_8u_C1R(&p, {1, 1}, 2.0f, k, 3, 1, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiPyramidLayerUpInit_8u_C1R(&p, {1, 1}, 2.0f, k, 3, 1, blk), ErrBadArgument);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(wyqiPyramidLayerUpInit_8u_C1R(&p, {1, 1}, 10.0f, k, 3, 2, blk), StatusOk);
}

template <class T>
std::vector<T> randomImage(size_t n, uint64_t seed) {
  std::vector<T> v(n);
  if constexpr (sizeof(T) == 4) fillUniform<T>(v.data(), n, seed, -100.0f, 1000.0f);
  else fillRandom(v.data(), n, seed);
  return v;
}

// Runs the instance into a SentinelImage and compares with the model bit for bit.
template <class T, int C>
::testing::AssertionResult matchesModel(const std::vector<typename Up<T, C>::Tap>& kernel, float rate, int w, int H, int Wd,
                                        int Hd, uint64_t seed, int off = 0) {
  Spec<T, C> sp({w, H}, rate, kernel, off % 32);
  const auto src = randomImage<T>(static_cast<size_t>(w) * H * C, seed);
  SentinelImage<T> in(w * C, H, 8, (off * sizeof(T)) % 64);
  for (int y = 0; y < H; ++y) std::memcpy(in.row(y), &src[static_cast<size_t>(y) * w * C], sizeof(T) * w * C);
  SentinelImage<T> out(Wd * C, Hd, 12, (off * 3 * sizeof(T)) % 64);
  const StatusCode st = Up<T, C>::run(in.data(), in.step(), {w, H}, out.data(), out.step(), {Wd, Hd}, sp.spec);
  if (st != StatusOk) return ::testing::AssertionFailure() << "status " << st;
  if (!out.intact()) return out.intact();
  const auto taps = sp.template taps<typename Up<T, C>::Tap>();
  const auto want = layerUpModel<T>(src, w, H, C, Wd, Hd, taps.data(), static_cast<int>(kernel.size()), rate);
  for (int y = 0; y < Hd; ++y)
    for (int x = 0; x < Wd * C; ++x) {
      const T g = out.row(y)[x], e = want[static_cast<size_t>(y) * Wd * C + x];
      if (std::memcmp(&g, &e, sizeof g) != 0)
        return ::testing::AssertionFailure() << w << "x" << H << " -> " << Wd << "x" << Hd << " k " << kernel.size() << " rate "
                                             << rate << " at (" << x << ", " << y << "): " << +g << " want " << +e;
    }
  return ::testing::AssertionSuccess();
}

template <class T, int C>
void sweepModel() {
  using K = typename Up<T, C>::Tap;
  const std::vector<std::vector<K>> kernels = {{1, 2, 1}, {1, 4, 6, 4, 1}, {1, 3, 5, 7, 5, 3, 1}, {1, 2, 3, 5, 8, 5, 3, 2, 1},
                                               {-1, 4, 10, 4, -1}};
  int seed = 1;
  for (const auto& k : kernels)
    for (float rate : {2.0f, 1.5f, 3.0f, 1.01f, 10.0f, 2.5f}) {
      // 32f C1 takes its closed form for 1 4 6 4 1 at rate 2 (tested on its own).
      if (sizeof(T) == 4 && C == 1 && rate == 2.0f && k == std::vector<K>{1, 4, 6, 4, 1}) continue;
      for (const Size2D s : {Size2D{1, 1}, Size2D{2, 3}, Size2D{5, 4}, Size2D{9, 2}, Size2D{3, 7}}) {
        Size2D lo{}, hi{};
        ASSERT_EQ(wyqiGetPyramidUpROI(s, &lo, &hi, rate), StatusOk);
        for (const Size2D d : {lo, hi, Size2D{lo.width, hi.height}})
          EXPECT_TRUE((matchesModel<T, C>(k, rate, s.width, s.height, d.width, d.height, ++seed, seed % 13)));
      }
    }
}

// Positions below -100 (a kernel of more than 200 taps at a rate near 1): the footprint starts at ⌊x⌋.
TEST(PyramidLayerUp, WideKernelsUseTheFloorOfNegativePositions) {
  std::vector<Wyq16s> k(211, 1);
  k[105] = 3;
  EXPECT_TRUE((matchesModel<Wyq8u, 1>(k, 1.01f, 3, 2, 4, 3, 77)));
  std::vector<float> kf(211, 1.0f);
  EXPECT_TRUE((matchesModel<Wyq32f, 1>(kf, 1.01f, 3, 2, 4, 3, 78)));
}

TEST(PyramidLayerUp, MatchesTheScatteringModel8u) {
  sweepModel<Wyq8u, 1>();
  sweepModel<Wyq8u, 3>();
}
TEST(PyramidLayerUp, MatchesTheScatteringModel16u) {
  sweepModel<Wyq16u, 1>();
  sweepModel<Wyq16u, 3>();
}
TEST(PyramidLayerUp, MatchesTheScatteringModel32f) {
  sweepModel<Wyq32f, 1>();
  sweepModel<Wyq32f, 3>();
}

TEST(PyramidLayerUp, EveryWidthAndOffset) {
  const std::vector<Wyq16s> k = {1, 4, 6, 4, 1};
  for (int w = 1; w <= 131; w += (w < 20 ? 1 : 7)) {
    const int H = 1 + w % 4;
    EXPECT_TRUE((matchesModel<Wyq8u, 1>(k, 2.0f, w, H, 2 * w, 2 * H, 900 + w, w % 64)));
    Size2D lo{}, hi{};
    ASSERT_EQ(wyqiGetPyramidUpROI({w, H}, &lo, &hi, 1.5f), StatusOk);
    EXPECT_TRUE((matchesModel<Wyq16u, 3>(k, 1.5f, w, H, hi.width, lo.height, 1900 + w, w % 61)));
    EXPECT_TRUE((matchesModel<Wyq32f, 1>({1, 2, 1}, 2.0f, w, H, 2 * w - (w > 1), 2 * H, 2900 + w, w % 59)));
  }
}

// 32f column sums where two NaNs meet: destination row 2 sums source rows 0 (+inf), 1 (-inf) and 2 (a NaN
// of its own payload) in that order, so the running sum turns into the default NaN before the third
// product arrives; the product's NaN is kept, in every build and at every width (registers and tail:
// every width up to three blocks of four 32-byte registers and one more).
template <int C>
void twoNaNs() {
  const uint32_t bits = 0x7FC01234u;
  float nan;
  std::memcpy(&nan, &bits, 4);
  for (int w = 1; w <= 49; ++w) {
    const int Wd = 2 * w, Hd = 6;
    Spec<Wyq32f, C> sp({w, 3}, 2.0f, {1, 3, 4, 3, 1});
    std::vector<float> src(static_cast<size_t>(w) * C * 3);
    for (size_t i = 0; i < src.size(); ++i) {
      const size_t row = i / (static_cast<size_t>(w) * C);
      src[i] = row == 0 ? INFINITY : row == 1 ? -INFINITY : nan;
    }
    std::vector<float> out(static_cast<size_t>(Wd) * C * Hd);
    ASSERT_EQ((Up<Wyq32f, C>::run(src.data(), w * C * 4, {w, 3}, out.data(), Wd * C * 4, {Wd, Hd}, sp.spec)), StatusOk);
    for (int x = 0; x < Wd * C; ++x) {
      uint32_t got;
      std::memcpy(&got, &out[static_cast<size_t>(2) * Wd * C + x], 4);
      ASSERT_EQ(got, bits) << "C" << C << " width " << w << " element " << x;
    }
  }
}
TEST(PyramidLayerUp, TwoNaNsKeepTheProducts32f) {
  twoNaNs<1>();
  twoNaNs<3>();
}

// 32f C3 row sums where two NaNs meet: source pixel m holds a NaN of payload A and m + 1 one of payload B
// (every channel, every row); positions 2m, 2m + 1 and 2m + 2 sum A's products before B's and keep A (the
// running sum's NaN), position 2m + 3 sees only B. Inside the rows' register blocks, at widths that put
// the pair at every position of a block of sixteen.
TEST(PyramidLayerUp, TwoNaNsInARowKeepTheEarlier32f) {
  const uint32_t aBits = 0xFFC00001u, bBits = 0x7FC00002u;
  float a, b;
  std::memcpy(&a, &aBits, 4);
  std::memcpy(&b, &bBits, 4);
  for (int w = 24; w <= 67; ++w) {
    const int H = 3, Wd = 2 * w, Hd = 2 * H, m = w / 2;
    Spec<Wyq32f, 3> sp({w, H}, 2.0f, {1, 4, 6, 4, 1});
    std::vector<float> src(static_cast<size_t>(w) * 3 * H, 1.0f);
    for (int y = 0; y < H; ++y)
      for (int c = 0; c < 3; ++c) {
        src[(static_cast<size_t>(y) * w + m) * 3 + c] = a;
        src[(static_cast<size_t>(y) * w + m + 1) * 3 + c] = b;
      }
    std::vector<float> out(static_cast<size_t>(Wd) * 3 * Hd);
    ASSERT_EQ((Up<Wyq32f, 3>::run(src.data(), w * 12, {w, H}, out.data(), Wd * 12, {Wd, Hd}, sp.spec)), StatusOk);
    for (int y = 0; y < Hd; ++y)
      for (int d = 2 * m; d <= 2 * m + 3; ++d)
        for (int c = 0; c < 3; ++c) {
          uint32_t got;
          std::memcpy(&got, &out[(static_cast<size_t>(y) * Wd + d) * 3 + c], 4);
          ASSERT_EQ(got, d < 2 * m + 3 ? aBits : bBits) << "width " << w << " row " << y << " position " << d;
        }
  }
}

// Wide rows of 8u: every kernel size at rate 2 (the interior by registers, the ends by lists) and
// fractional rates (the column pass's truncated terms), at widths around whole vector blocks.
TEST(PyramidLayerUp, WideRows8u) {
  const std::vector<std::vector<Wyq16s>> kernels = {{1, 2, 1}, {1, 3, 5, 7, 5, 3, 1}, {1, 2, 3, 5, 8, 5, 3, 2, 1}, {-1, 4, 10, 4, -1}};
  int seed = 5000;
  for (int w : {15, 16, 17, 33, 40, 67, 131})
    for (const auto& k : kernels) {
      EXPECT_TRUE((matchesModel<Wyq8u, 1>(k, 2.0f, w, 3, 2 * w, 6, ++seed, w % 64)));
      EXPECT_TRUE((matchesModel<Wyq8u, 1>(k, 2.0f, w, 2, 2 * w - 1, 3, ++seed, 3)));
      Size2D lo{}, hi{};
      ASSERT_EQ(wyqiGetPyramidUpROI({w, 3}, &lo, &hi, 1.5f), StatusOk);
      EXPECT_TRUE((matchesModel<Wyq8u, 3>(k, 1.5f, w, 3, hi.width, hi.height, ++seed, w % 61)));
      EXPECT_TRUE((matchesModel<Wyq8u, 1>(k, 1.5f, w, 3, lo.width, hi.height, ++seed, 7)));
    }
}

// Rate 2, 8u one and three channels and 32f three channels, kernels reaching 1 … 7 source rows per
// destination row (3, 5, 7, 9 and 13 taps: one to four source pairs a row position, negative taps): every
// destination width from 1 to three blocks of 32 bytes and one more, source heights 1 … 9, both images
// flush against a guard page at either end, against the model.
template <class T, int C>
void rate2AgainstGuardPages() {
  using K = typename Up<T, C>::Tap;
  const std::vector<std::vector<K>> kernels = {{1, 2, 1},
                                                    {1, 4, 6, 4, 1},
                                                    {1, 128, 254, 128, 1},  // 8u taps of 2^4: the bias counts
                                                    {-1, 4, 10, 4, -1},
                                                    {1, 3, 5, 7, 5, 3, 1},
                                                    {1, 2, 3, 5, 8, 5, 3, 2, 1},
                                                    {1, 1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1, 1}};
  int seed = 7000 + 1000 * C + 100 * sizeof(T);
  for (const auto& k : kernels)
    for (int Wd = 1; Wd <= 3 * 32 + 1; ++Wd)
      for (Guard side : {Guard::After, Guard::Before}) {
        const int w = (Wd + 1) / 2, H = 1 + Wd % 9, Hd = 2 * H - (Wd & 1);
        Spec<T, C> sp({w, H}, 2.0f, k);
        const auto src = randomImage<T>(static_cast<size_t>(w) * H * C, ++seed);
        const int sw = w * C * static_cast<int>(sizeof(T)), dw = Wd * C * static_cast<int>(sizeof(T));
        GuardedImage<T> in(w * C, H, sw, side), out(Wd * C, Hd, dw, side);
        for (int y = 0; y < H; ++y) std::memcpy(in.row(y), &src[static_cast<size_t>(y) * w * C], sw);
        guardNote("layer up %zu-byte C%d k %zu width %d", sizeof(T), C, k.size(), Wd);
        ASSERT_EQ((Up<T, C>::run(in.data(), sw, {w, H}, out.data(), dw, {Wd, Hd}, sp.spec)), StatusOk);
        const auto taps = sp.template taps<K>();
        const auto want = layerUpModel<T>(src, w, H, C, Wd, Hd, taps.data(), static_cast<int>(k.size()), 2.0f);
        for (int y = 0; y < Hd; ++y)
          ASSERT_EQ(std::memcmp(out.row(y), &want[static_cast<size_t>(y) * Wd * C], dw), 0)
              << sizeof(T) << "-byte C" << C << " k " << k.size() << " width " << Wd << " row " << y;
      }
}
TEST(PyramidLayerUp, Rate2EveryWidthAgainstGuardPages) {
  rate2AgainstGuardPages<Wyq8u, 1>();
  rate2AgainstGuardPages<Wyq8u, 3>();
  rate2AgainstGuardPages<Wyq32f, 3>();
}

// Rows wide enough that the row pass runs in bands through a ring of a few rows (about 192 KiB of
// row-pass rows: four to eight rows at these widths, so every height from 4 on wraps it; 32f borders its
// source rows in bands too; 8u bands only row-pass areas above 2 MiB, so its last heights are 40 … 47):
// rates 2 and 1.5, 32f one and three channels and 8u three channels, kernels
// reaching 1 … 4 source rows (8u also with negative taps), destination widths around the base over the
// last block tails, source heights 1 … 9 and 23; 32f data with NaNs (one payload, so that where two meet
// either one gives the same bits), +0, −0 and negative values, 8u data with 0 and 255; both images flush
// against a guard page, bit for bit against the model.
template <class T, int C>
void bandedRows() {
  using K = typename Up<T, C>::Tap;
  const uint32_t nanBits = 0x7FC01234u;
  float nan;
  std::memcpy(&nan, &nanBits, 4);
  // 1 4 6 4 1 at rate 2 takes the closed form in one-channel 32f.
  std::vector<std::vector<K>> kernels = {{1, 2, 1}, {1, 3, 4, 3, 1}, {1, 3, 5, 7, 5, 3, 1}};
  if (C == 3) kernels.push_back({1, 4, 6, 4, 1});
  if (sizeof(T) == 1) kernels.push_back({-1, 4, 10, 4, -1});
  const int base = C == 3 ? 4000 : 12000;
  int seed = 9100 + C + (sizeof(T) == 1 ? 50 : 0);
  for (float rate : {2.0f, 1.5f})
    for (const auto& k : kernels)
      for (int t = 0; t <= 3 * 8 + 1; ++t) {
        const Guard side = t & 1 ? Guard::Before : Guard::After;
        // 8u bands only row-pass areas above 2 MiB: its last cases are 40 … 47 rows tall.
        const int H = sizeof(T) == 1 && t >= 18 ? 22 + t : t == 25 ? 23 : 1 + t % 9, w = static_cast<int>((base + t) / rate);
        Size2D lo{}, hi{};
        ASSERT_EQ(wyqiGetPyramidUpROI({w, H}, &lo, &hi, rate), StatusOk);
        const int Wd = t % 3 == 0 ? lo.width : hi.width, Hd = t % 2 == 0 ? hi.height : lo.height;
        Spec<T, C> sp({w, H}, rate, k);
        auto src = randomImage<T>(static_cast<size_t>(w) * H * C, ++seed);
        for (size_t i = 0; i < src.size(); ++i) {
          const size_t u = (i * 2654435761u + static_cast<size_t>(seed)) % 97;
          if constexpr (sizeof(T) == 4) {
            if (u == 0) src[i] = nan;
            else if (u < 4) src[i] = 0.0f;
            else if (u < 7) src[i] = -0.0f;
            else if (u < 30) src[i] = -src[i];
          } else {
            if (u < 5) src[i] = 0;
            else if (u < 10) src[i] = 255;
          }
        }
        const int sw = w * C * static_cast<int>(sizeof(T)), dw = Wd * C * static_cast<int>(sizeof(T));
        GuardedImage<T> in(w * C, H, sw, side), out(Wd * C, Hd, dw, side);
        for (int y = 0; y < H; ++y) std::memcpy(in.row(y), &src[static_cast<size_t>(y) * w * C], sw);
        guardNote("layer up banded %zu-byte C%d rate %g k %zu width %d height %d", sizeof(T), C, rate, k.size(), Wd, H);
        ASSERT_EQ((Up<T, C>::run(in.data(), sw, {w, H}, out.data(), dw, {Wd, Hd}, sp.spec)), StatusOk);
        const auto taps = sp.template taps<K>();
        const auto want = layerUpModel<T>(src, w, H, C, Wd, Hd, taps.data(), static_cast<int>(k.size()), rate);
        for (int y = 0; y < Hd; ++y)
          ASSERT_EQ(std::memcmp(out.row(y), &want[static_cast<size_t>(y) * Wd * C], dw), 0)
              << sizeof(T) << "-byte C" << C << " rate " << rate << " k " << k.size() << " width " << Wd << " height " << H
              << " row " << y;
      }
}
TEST(PyramidLayerUp, BandedRowsAgainstGuardPages32f) {
  bandedRows<Wyq32f, 1>();
  bandedRows<Wyq32f, 3>();
}
TEST(PyramidLayerUp, BandedRowsAgainstGuardPages8u) { bandedRows<Wyq8u, 3>(); }

template <class T, int C>
std::vector<T> runUp(const std::vector<typename Up<T, C>::Tap>& k, float rate, const std::vector<T>& src, int w, int H, int Wd,
                     int Hd, StatusCode* st = nullptr) {
  Spec<T, C> sp({w, H}, rate, k);
  std::vector<T> out(static_cast<size_t>(Wd) * Hd * C + 1, T(77));
  const StatusCode s = Up<T, C>::run(src.data(), static_cast<int>(w * C * sizeof(T)), {w, H}, out.data(),
                                     static_cast<int>(Wd * C * sizeof(T)), {Wd, Hd}, sp.spec);
  if (st) *st = s;
  else EXPECT_EQ(s, StatusOk);
  return out;
}

TEST(PyramidLayerUp, WorkedValues) {
  const std::vector<Wyq16s> k5 = {1, 4, 6, 4, 1};
  struct Const { int w, H, Wd, Hd; float rate; } consts[] = {
      {4, 3, 8, 6, 2.0f}, {2, 2, 4, 4, 2.0f}, {5, 5, 7, 7, 1.5f}, {3, 2, 9, 6, 3.0f}};
  for (const auto& c : consts) {
    const auto out = runUp<Wyq8u, 1>(k5, c.rate, std::vector<Wyq8u>(c.w * c.H, 200), c.w, c.H, c.Wd, c.Hd);
    for (int i = 0; i < c.Wd * c.Hd; ++i) ASSERT_EQ(out[i], 200) << c.w << "x" << c.H << " at " << i;
    EXPECT_EQ(out[c.Wd * c.Hd], 77);
  }
  auto row = runUp<Wyq8u, 1>(k5, 2.0f, {0, 80, 160}, 3, 1, 6, 2);
  EXPECT_EQ(std::vector<Wyq8u>(row.begin(), row.begin() + 12),
            (std::vector<Wyq8u>{20, 40, 80, 120, 140, 120, 20, 40, 80, 120, 140, 120}));
  row = runUp<Wyq8u, 1>(k5, 2.0f, {0, 80, 160}, 3, 1, 5, 1);
  EXPECT_EQ(std::vector<Wyq8u>(row.begin(), row.begin() + 6), (std::vector<Wyq8u>{20, 40, 80, 120, 140, 77}));
  row = runUp<Wyq8u, 1>(k5, 1.5f, {0, 100, 200, 50}, 4, 1, 6, 1);
  EXPECT_EQ(std::vector<Wyq8u>(row.begin(), row.begin() + 6), (std::vector<Wyq8u>{45, 70, 130, 143, 125, 125}));
  for (const Size2D d : {Size2D{1, 1}, Size2D{1, 2}, Size2D{2, 1}, Size2D{2, 2}}) {
    const auto one = runUp<Wyq8u, 3>(k5, 2.0f, {9, 130, 251}, 1, 1, d.width, d.height);
    for (int i = 0; i < d.width * d.height; ++i) {
      EXPECT_EQ(one[3 * i], 9);
      EXPECT_EQ(one[3 * i + 1], 130);
      EXPECT_EQ(one[3 * i + 2], 251);
    }
  }
  // 16u truncates: the odd sample between 99 and 100 is 99.5 → 99 (8u rounds it to 100).
  const auto t16 = runUp<Wyq16u, 1>(k5, 2.0f, {99, 100}, 2, 1, 4, 1);
  EXPECT_EQ(t16[1], 99);
  const auto t8 = runUp<Wyq8u, 1>(k5, 2.0f, {99, 100}, 2, 1, 4, 1);
  EXPECT_EQ(t8[1], 100);
}

TEST(PyramidLayerUp, Checks) {
  const std::vector<Wyq16s> k5 = {1, 4, 6, 4, 1};
  Spec<Wyq16u, 1> sp({100, 4}, 2.0f, k5);
  std::vector<Wyq16u> src(100 * 4), dst(200 * 8 + 8);
  auto run = [&](const Wyq16u* s, int ss, Size2D sr, Wyq16u* d, int ds, Size2D dr, LayerUpSpec* p) {
    return wyqiPyramidLayerUp_16u_C1R(s, ss, sr, d, ds, dr, p);
  };
  EXPECT_EQ(run(nullptr, 0, {0, 0}, dst.data(), 0, {0, 0}, sp.spec), ErrNullPointer);
  EXPECT_EQ(run(src.data(), 0, {0, 0}, nullptr, 0, {0, 0}, sp.spec), ErrNullPointer);
  EXPECT_EQ(run(src.data(), 0, {0, 0}, dst.data(), 0, {0, 0}, nullptr), ErrNullPointer);
  EXPECT_EQ(run(src.data(), 0, {100, 0}, dst.data(), 0, {0, 0}, sp.spec), ErrSize);
  EXPECT_EQ(run(src.data(), 199, {100, 4}, dst.data(), 400, {200, 8}, sp.spec), ErrStep);
  EXPECT_EQ(run(src.data(), 200, {100, 4}, dst.data(), 399, {200, 8}, sp.spec), ErrStep);
  EXPECT_EQ(run(src.data(), 201, {100, 4}, dst.data(), 400, {200, 8}, sp.spec), ErrStepAlign);
  EXPECT_EQ(run(src.data(), 200, {100, 4}, dst.data(), 401, {200, 8}, sp.spec), ErrStepAlign);
  // The destination range for 100 x 4 at rate 2: 199 … 200 by 7 … 8; a 0 x 0 destination fails there.
  EXPECT_EQ(run(src.data(), 200, {100, 4}, dst.data(), 400, {0, 0}, sp.spec), ErrSize);
  EXPECT_EQ(run(src.data(), 200, {100, 4}, dst.data(), 400, {198, 8}, sp.spec), ErrSize);
  EXPECT_EQ(run(src.data(), 200, {100, 4}, dst.data(), 402, {201, 8}, sp.spec), ErrSize);
  EXPECT_EQ(run(src.data(), 200, {100, 4}, dst.data(), 400, {200, 9}, sp.spec), ErrSize);
  EXPECT_EQ(run(src.data(), 200, {100, 4}, dst.data(), 400, {199, 7}, sp.spec), StatusOk);
  // A rate word of 1.0 (an uninitialised block) comes before the size tests.
  std::vector<uint8_t> copy(sp.size + 64);
  LayerUpSpec h;
  std::memcpy(&h, sp.spec, sizeof h);
  h.rate = 1.0f;
  std::memcpy(copy.data(), &h, sizeof h);
  EXPECT_EQ(run(src.data(), 200, {100, 4}, dst.data(), 400, {0, 0}, reinterpret_cast<LayerUpSpec*>(copy.data())), ErrBadArgument);
  // A source larger than the spec's, and a spec of another type, are refused before anything is written.
  std::vector<Wyq16u> big(101 * 5, 1);
  std::fill(dst.begin(), dst.end(), 5);
  EXPECT_EQ(run(big.data(), 202, {101, 4}, dst.data(), 404, {202, 8}, sp.spec), ErrSize);
  EXPECT_EQ(run(big.data(), 200, {100, 5}, dst.data(), 400, {200, 10}, sp.spec), ErrSize);
  std::vector<Wyq8u> s8(101 * 4), d8(1600, 5);
  EXPECT_EQ(wyqiPyramidLayerUp_8u_C1R(s8.data(), 100, {100, 4}, d8.data(), 200, {200, 8}, sp.spec), ErrSpecMismatch);
  for (auto v : d8) ASSERT_EQ(v, 5);
  for (auto v : dst) ASSERT_EQ(v, 5);
  // 8u takes any step not below the row.
  Spec<Wyq8u, 1> s8p({100, 4}, 2.0f, k5);
  EXPECT_EQ(wyqiPyramidLayerUp_8u_C1R(s8.data(), 101, {99, 4}, d8.data(), 201, {198, 7}, s8p.spec), StatusOk);
  // 32f: a destination step that is not a multiple of 4.
  Spec<Wyq32f, 1> s32({100, 4}, 2.0f, {1, 2, 1});
  std::vector<float> f(100 * 4), g(201 * 8);
  EXPECT_EQ(wyqiPyramidLayerUp_32f_C1R(f.data(), 400, {100, 4}, g.data(), 802, {200, 8}, s32.spec), ErrStepAlign);
}

// At rates above 2 the spec of exactly the reported size, ending at a guard page, holds the largest
// destination's scratch.
TEST(PyramidLayerUp, HighRatesStayInsideTheReportedBlock) {
  for (float rate : {2.5f, 3.0f, 10.0f}) {
    const Size2D s{13, 6};
    Size2D lo{}, hi{};
    ASSERT_EQ(wyqiGetPyramidUpROI(s, &lo, &hi, rate), StatusOk);
    const Wyq16s k[9] = {1, 2, 3, 4, 5, 4, 3, 2, 1};
    int32_t size = 0;
    ASSERT_EQ(wyqiPyramidLayerUpGetSize_8u_C3R(s, rate, 9, &size), StatusOk);
    GuardPageBlock g(size, Guard::After);
    LayerUpSpec* p = nullptr;
    ASSERT_EQ(wyqiPyramidLayerUpInit_8u_C3R(&p, s, rate, k, 9, 2, g.data()), StatusOk);
    std::vector<Wyq8u> src(13 * 6 * 3, 100), dst(static_cast<size_t>(hi.width) * hi.height * 3);
    EXPECT_EQ(wyqiPyramidLayerUp_8u_C3R(src.data(), 39, s, dst.data(), hi.width * 3, hi, p), StatusOk);
    // At rate 10 the 9-tap footprints leave gaps with no weight (0 there); elsewhere a constant stays.
    if (rate < 9.0f)
      for (auto v : dst) ASSERT_EQ(v, 100);
    float fk[9] = {1, 2, 3, 4, 5, 4, 3, 2, 1};
    ASSERT_EQ(wyqiPyramidLayerUpGetSize_32f_C1R(s, rate, 9, &size), StatusOk);
    GuardPageBlock g2(size, Guard::After);
    ASSERT_EQ(wyqiPyramidLayerUpInit_32f_C1R(&p, s, rate, fk, 9, 2, g2.data()), StatusOk);
    std::vector<float> fs(13 * 6, 0.5f), fd(static_cast<size_t>(hi.width) * hi.height);
    EXPECT_EQ(wyqiPyramidLayerUp_32f_C1R(fs.data(), 52, s, fd.data(), hi.width * 4, hi, p), StatusOk);
  }
}

TEST(PyramidLayerUp, IntegerResultsIgnoreTheRoundingMode) {
  const std::vector<Wyq16s> k = {1, 3, 5, 3, 1};
  const auto src8 = randomImage<Wyq8u>(7 * 5 * 3, 5);
  const auto src16 = randomImage<Wyq16u>(7 * 5, 6);
  const auto want8 = runUp<Wyq8u, 3>(k, 1.7f, src8, 7, 5, 11, 8);
  const auto want16 = runUp<Wyq16u, 1>(k, 1.7f, src16, 7, 5, 11, 8);
  const unsigned saved = _mm_getcsr();
  for (unsigned mode : {_MM_ROUND_DOWN, _MM_ROUND_UP, _MM_ROUND_TOWARD_ZERO}) {
    _mm_setcsr((saved & ~0x6000u) | mode);
    const auto got8 = runUp<Wyq8u, 3>(k, 1.7f, src8, 7, 5, 11, 8);
    const auto got16 = runUp<Wyq16u, 1>(k, 1.7f, src16, 7, 5, 11, 8);
    const unsigned after = _mm_getcsr() & 0x6000u;
    _mm_setcsr(saved);
    EXPECT_EQ(after, mode);
    EXPECT_EQ(got8, want8) << mode;
    EXPECT_EQ(got16, want16) << mode;
  }
}

TEST(PyramidLayerUp, DoublingPath) {
  const std::vector<float> k = {1, 4, 6, 4, 1};
  auto row = runUp<Wyq32f, 1>(k, 2.0f, {0, 8, 16}, 3, 1, 6, 2);
  EXPECT_EQ(std::vector<float>(row.begin(), row.begin() + 12), (std::vector<float>{2, 4, 8, 12, 15, 16, 2, 4, 8, 12, 15, 16}));
  row = runUp<Wyq32f, 1>(k, 2.0f, {0, 8, 16}, 3, 1, 5, 1);
  EXPECT_EQ(std::vector<float>(row.begin(), row.begin() + 6), (std::vector<float>{2, 4, 8, 12, 15, 77}));
  row = runUp<Wyq32f, 1>(k, 2.0f, {7}, 1, 1, 2, 2);
  EXPECT_EQ(std::vector<float>(row.begin(), row.begin() + 5), (std::vector<float>{7, 7, 7, 7, 77}));
  // One column: the values along it, doubled sideways.
  row = runUp<Wyq32f, 1>(k, 2.0f, {0, 8, 16}, 1, 3, 2, 6);
  EXPECT_EQ(std::vector<float>(row.begin(), row.begin() + 12), (std::vector<float>{2, 2, 4, 4, 8, 8, 12, 12, 15, 15, 16, 16}));
  for (const Size2D d : {Size2D{6, 6}, Size2D{5, 5}, Size2D{5, 6}}) {
    const auto c = runUp<Wyq32f, 1>(k, 2.0f, std::vector<float>(9, 5.0f), 3, 3, d.width, d.height);
    for (int i = 0; i < d.width * d.height; ++i) ASSERT_EQ(c[i], 5.0f);
    EXPECT_EQ(c[d.width * d.height], 77.0f);
  }
  // The general shape against the closed form written out: rows then columns over the mirrored source.
  const int w = 5, H = 4;
  const auto src = randomImage<Wyq32f>(w * H, 42);
  auto b = [&](int y, int x) { return src[pyr::mirror3(y, H) * w + pyr::mirror3(x, w)]; };
  auto R = [&](int i, int j) {
    const int x = j / 2;
    return j % 2 ? (b(i, x) + b(i, x + 1)) * 4.0f : ((6.0f * b(i, x)) + b(i, x - 1)) + b(i, x + 1);
  };
  for (const Size2D d : {Size2D{10, 8}, Size2D{9, 7}}) {
    const auto got = runUp<Wyq32f, 1>(k, 2.0f, src, w, H, d.width, d.height);
    for (int y = 0; y < d.height; ++y)
      for (int j = 0; j < d.width; ++j) {
        const int yy = y / 2;
        const float want = y % 2 ? (R(yy, j) + R(yy + 1, j)) * 0.0625f : (((6.0f * R(yy, j)) + R(yy - 1, j)) + R(yy + 1, j)) * 0.015625f;
        ASSERT_EQ(got[y * d.width + j], want) << j << "," << y;
      }
    EXPECT_EQ(got[d.width * d.height], 77.0f);
  }
  // Selection: the last odd value of a one-row source is the edge sample on the closed form (16) and the
  // mirrored blend (12) on the general path.
  struct Sel { std::vector<float> k; float rate; bool fixed; } sels[] = {
      {{2, 8, 12, 8, 2}, 2.0f, true}, {{1, 4, 6, 4, 9}, 2.0f, true}, {{1.0001f, 4, 6, 4, 1.0001f}, 2.0f, false},
      {{1, 4, 6, 4, 1}, std::nextafter(2.0f, 3.0f), false}};
  for (const auto& s : sels) {
    const auto r = runUp<Wyq32f, 1>(s.k, s.rate, {0, 8, 16}, 3, 1, 6, 1);
    if (s.fixed) EXPECT_EQ(r[5], 16.0f) << s.k[0];
    else EXPECT_NEAR(r[5], 12.0f, 0.01f) << s.k[0] << " " << s.rate;
  }
  // The three-channel instance never takes it.
  const auto c3 = runUp<Wyq32f, 3>(k, 2.0f, {0, 0, 0, 8, 8, 8, 16, 16, 16}, 3, 1, 6, 1);
  EXPECT_EQ(c3[15], 12.0f);
}

// The doubling path at every shape: source widths 1 … three 32-byte registers and three more, and 61,
// heights 1 … 9, both destination sizes of each dimension, both images flush against a guard page, data
// with NaNs of many payloads and both signs, ±inf, ±0, against the closed form written out with its NaN
// rule (where both operands of an addition are NaN, the left one's, quieted), bit for bit.
TEST(PyramidLayerUp, DoublingPathEveryShapeAgainstGuardPages) {
  auto quiet = [](float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    u |= 0x00400000u;
    std::memcpy(&v, &u, 4);
    return v;
  };
  auto add = [&](float a, float b) { return a != a ? quiet(a) : b != b ? quiet(b) : a + b; };
  const std::vector<float> k = {1, 4, 6, 4, 1};
  int seed = 31000;
  std::vector<int> widths;
  for (int w = 1; w <= 27; ++w) widths.push_back(w);
  widths.push_back(61);
  for (int w : widths)
    for (int H = 1; H <= 9; ++H)
      for (int parity = 0; parity < 4; ++parity) {
        const int Wd = w == 1 ? 1 + (parity & 1) : 2 * w - (parity & 1), Hd = H == 1 ? 1 + (parity >> 1) : 2 * H - (parity >> 1);
        auto src = randomImage<Wyq32f>(static_cast<size_t>(w) * H, ++seed);
        for (size_t i = 0; i < src.size(); ++i) {
          const uint32_t u = static_cast<uint32_t>((i * 2654435761u + static_cast<size_t>(seed) * 40503u) % 1000);
          if (u < 150) {
            const uint32_t bits = (u & 1 ? 0xFF800000u : 0x7F800000u) | (u & 2 ? 0x00400000u : 0) | (u * 4099u % 0x3FFFFFu + 1);
            std::memcpy(&src[i], &bits, 4);
          } else if (u < 170) {
            src[i] = u & 1 ? INFINITY : -INFINITY;
          } else if (u < 200) {
            src[i] = u & 1 ? 0.0f : -0.0f;
          }
        }
        const Guard side = (w + H + parity) & 1 ? Guard::Before : Guard::After;
        GuardedImage<Wyq32f> in(w, H, w * 4, side), out(Wd, Hd, Wd * 4, side);
        for (int y = 0; y < H; ++y) std::memcpy(in.row(y), &src[static_cast<size_t>(y) * w], w * 4);
        Spec<Wyq32f, 1> sp({w, H}, 2.0f, k);
        guardNote("doubling path %d x %d -> %d x %d", w, H, Wd, Hd);
        ASSERT_EQ((Up<Wyq32f, 1>::run(in.data(), w * 4, {w, H}, out.data(), Wd * 4, {Wd, Hd}, sp.spec)), StatusOk);
        std::vector<float> want(static_cast<size_t>(Wd) * Hd);
        // One line of n samples s(0 … n − 1), its values at 2x and 2x + 1 (the last one repeats the edge).
        auto line = [&](int n, auto s, int p) {
          const int x = p / 2;
          const float c = s(x);
          if (x == 0) {
            const float s1 = n > 1 ? s(1) : c;
            return p % 2 ? (add(c, s1) * 4.0f) * 0.125f : add(6.0f * c, 2.0f * s1) * 0.125f;
          }
          if (x < n - 1) return p % 2 ? (add(c, s(x + 1)) * 4.0f) * 0.125f : add(add(6.0f * c, s(x - 1)), s(x + 1)) * 0.125f;
          return p % 2 ? (add(c, c) * 4.0f) * 0.125f : add(add(6.0f * c, c), s(x - 1)) * 0.125f;
        };
        auto b = [&](int y, int x) { return src[static_cast<size_t>(pyr::mirror3(y, H)) * w + pyr::mirror3(x, w)]; };
        auto R = [&](int i, int j) {
          const int x = j / 2;
          return j % 2 ? add(b(i, x), b(i, x + 1)) * 4.0f : add(add(6.0f * b(i, x), b(i, x - 1)), b(i, x + 1));
        };
        for (int y = 0; y < Hd; ++y)
          for (int j = 0; j < Wd; ++j) {
            float v;
            if (H == 1) v = line(w, [&](int x) { return src[x]; }, j);
            else if (w == 1) v = line(H, [&](int x) { return src[x]; }, y);
            else if (y % 2) v = add(R(y / 2, j), R(y / 2 + 1, j)) * 0.0625f;
            else v = add(add(6.0f * R(y / 2, j), R(y / 2 - 1, j)), R(y / 2 + 1, j)) * 0.015625f;
            want[static_cast<size_t>(y) * Wd + j] = v;
          }
        for (int y = 0; y < Hd; ++y)
          ASSERT_EQ(std::memcmp(out.row(y), &want[static_cast<size_t>(y) * Wd], Wd * 4), 0)
              << w << " x " << H << " -> " << Wd << " x " << Hd << " row " << y;
      }
}

TEST(PyramidLayerUp, BuildsAgree) {
  const int w = 23, H = 9, Wd = 39, Hd = 15;
  const auto s8 = randomImage<Wyq8u>(w * H * 3, 3);
  const auto s32 = randomImage<Wyq32f>(w * H, 4);
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiPyramidLayerUp_8u_C3R", Wd * Hd * 3,
      [&](decltype(&wyqiPyramidLayerUp_8u_C3R) f, Wyq8u* o) {
        Spec<Wyq8u, 3> sp({w, H}, 1.7f, {1, 3, 5, 7, 5, 3, 1});
        return f(s8.data(), w * 3, {w, H}, o, Wd * 3, {Wd, Hd}, sp.spec);
      }));
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiPyramidLayerUp_32f_C1R", 2 * w * 2 * H,
      [&](decltype(&wyqiPyramidLayerUp_32f_C1R) f, Wyq32f* o) {
        Spec<Wyq32f, 1> sp({w, H}, 2.0f, {1, 4, 6, 4, 1});
        return f(s32.data(), w * 4, {w, H}, o, 2 * w * 4, {2 * w, 2 * H}, sp.spec);
      }));
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiPyramidLayerUp_16u_C1R", Wd * Hd,
      [&](decltype(&wyqiPyramidLayerUp_16u_C1R) f, Wyq16u* o) {
        Spec<Wyq16u, 1> sp({w, H}, 1.7f, {1, 3, 5, 3, 1});
        std::vector<Wyq16u> s(w * H, 40000);
        return f(s.data(), w * 2, {w, H}, o, Wd * 2, {Wd, Hd}, sp.spec);
      }));
}

}  // namespace
}  // namespace wyq::test
