// Layer down: the spec's taps, paths, sizes, layout and checks; processing against a model written from
// the definitions (every instance, kernel sizes 3 … 9, rates 2, 1.5, 1.01, 3, 10, regular and small calls);
// the worked values; the mends (small calls of a regular spec inside the reported block, a source larger
// than the spec, a spec of another type, saturated taps); rounding-mode independence; every build's
// agreement.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "vision/pyramid/layer_down_model.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

template <class T, int C> struct Down;
#define DOWN_FNS(T, ET, KT, C)                                         \
  template <> struct Down<ET, C> {                                     \
    using Tap = KT;                                                    \
    static constexpr auto size = wyqiPyramidLayerDownGetSize_##T##_C##C##R; \
    static constexpr auto init = wyqiPyramidLayerDownInit_##T##_C##C##R;    \
    static constexpr auto run = wyqiPyramidLayerDown_##T##_C##C##R;         \
  };
DOWN_FNS(8u, Wyq8u, Wyq16s, 1)
DOWN_FNS(8u, Wyq8u, Wyq16s, 3)
DOWN_FNS(16u, Wyq16u, Wyq16s, 1)
DOWN_FNS(16u, Wyq16u, Wyq16s, 3)
DOWN_FNS(32f, Wyq32f, Wyq32f, 1)
DOWN_FNS(32f, Wyq32f, Wyq32f, 3)

// The record behind a regular spec (its layout as the library places it).
struct Conv {
  void** srcRows;
  void** shortRows1;
  void** shortRows2;
  void** filteredRows;
  void* tapsX8;
  float* tapsX4f;
  void* unused24;
  void** slot;
  int32_t bandRows;
  int32_t path;
};

// A spec in a block of exactly the reported size, the block `offset` bytes past a 64-byte boundary (or
// against a guard page).
template <class T, int C>
struct Spec {
  std::vector<uint8_t> mem;
  std::vector<uint8_t> buf;
  LayerDownSpec* spec = nullptr;
  StatusCode status = StatusOk;
  int32_t size = 0, bufSize = -1;
  uint8_t* block = nullptr;
  Spec(Size2D s, float rate, const std::vector<typename Down<T, C>::Tap>& kernel, size_t offset = 0, uint8_t* at = nullptr) {
    EXPECT_EQ((Down<T, C>::size(s, rate, static_cast<int32_t>(kernel.size()), &size, &bufSize)), StatusOk);
    mem.assign(size + 128, 0xA5);
    block = at ? at : mem.data() + ((64 - reinterpret_cast<uintptr_t>(mem.data()) % 64) % 64) + offset;
    buf.assign(bufSize > 0 ? bufSize : 0, 0);
    status = Down<T, C>::init(&spec, s, rate, kernel.data(), static_cast<int32_t>(kernel.size()), 2, block,
                              bufSize > 0 ? buf.data() : nullptr);
  }
  LayerDownSpec header() const {
    LayerDownSpec h;
    std::memcpy(&h, spec, sizeof h);
    return h;
  }
  Conv conv() const {
    Conv c;
    std::memcpy(&c, header().conv, sizeof c);
    return c;
  }
  template <class K>
  std::vector<K> taps() const {
    const LayerDownSpec h = header();
    const K* t = static_cast<const K*>(h.taps);
    return std::vector<K>(t, t + h.kernelSize);
  }
};

TEST(PyramidLayerDownSpec, TapsAndPaths) {
  struct Case { std::vector<Wyq16s> k; float rate; bool u16; std::vector<Wyq16s> taps; int path; StatusCode st; } cases[] = {
      {{1, 4, 6, 4, 1}, 2.0f, false, {512, 2048, 3072, 2048, 512}, 11, StatusOk},
      {{1, 4, 6, 9, 9}, 2.0f, false, {512, 2048, 3072, 2048, 512}, 11, WarnKernelNotSymmetric},
      {{1, 2, 1}, 2.0f, true, {1024, 2048, 1024}, 1, StatusOk},
      {{1, 4, 6, 4, 1}, 2.00001f, false, {512, 2048, 3072, 2048, 512}, 11, StatusOk},
      {{2, 4, 6, 4, 2}, 2.00001f, false, {910, 1820, 2730, 1820, 910}, 1, StatusOk},
      {{1, 4, 6, 4, 1}, 2.0001f, false, {512, 2048, 3072, 2048, 512}, 0, StatusOk},
      {{1, 4, 6, 4, 1}, 1.99998f, false, {512, 2048, 3072, 2048, 512}, 0, StatusOk},
      {{-1, 2, -1}, 2.0f, false, {-1, 2, -1}, 1, StatusOk},
      {{1, 4, 6, 4, 1}, 2.0f, true, {256, 1024, 1536, 1024, 256}, 11, StatusOk},
      // The quotient saturates to int16 (a kernel far from unit gain).
      {{10000, -19999, 10000}, 3.0f, false, {32767, -32768, 32767}, 0, StatusOk},
  };
  for (const auto& c : cases) {
    if (c.u16) {
      Spec<Wyq16u, 1> s({40, 30}, c.rate, c.k);
      EXPECT_EQ(s.status, c.st);
      EXPECT_EQ(s.taps<Wyq16s>(), c.taps);
      EXPECT_EQ(s.conv().path, c.path) << c.rate;
    } else {
      Spec<Wyq8u, 3> s({40, 30}, c.rate, c.k);
      EXPECT_EQ(s.status, c.st);
      EXPECT_EQ(s.taps<Wyq16s>(), c.taps) << c.k[0];
      EXPECT_EQ(s.conv().path, c.path) << c.rate;
    }
  }
  Spec<Wyq32f, 1> f({40, 30}, 2.0f, {1, 2, 1});
  EXPECT_EQ(f.taps<float>(), (std::vector<float>{0.25f, 0.5f, 0.25f}));
  EXPECT_EQ(f.conv().path, 1);
  Spec<Wyq32f, 3> f5({40, 30}, 2.0f, {1, 4, 6, 4, 1});
  EXPECT_EQ(f5.conv().path, 1);  // 32f never takes 11
  EXPECT_EQ(f5.conv().tapsX4f, nullptr);
  Spec<Wyq32f, 1> g({40, 30}, 2.0f, {0.25f, 0.5f, 0.25f});
  EXPECT_EQ(g.taps<float>(), (std::vector<float>{0.25f, 0.5f, 0.25f}));
  // The repeated tap tables.
  Spec<Wyq8u, 1> s({40, 30}, 2.0f, {1, 4, 6, 4, 1});
  const Conv cv = s.conv();
  const int16_t want[3] = {3072, 2048, 512};
  for (int d = 0; d <= 2; ++d)
    for (int i = 0; i < 8; ++i) EXPECT_EQ(static_cast<int16_t*>(cv.tapsX8)[8 * d + i], want[d]);
  for (int d = 0; d <= 2; ++d)
    for (int i = 0; i < 4; ++i) EXPECT_EQ(cv.tapsX4f[4 * d + i], static_cast<float>(want[d]));
  EXPECT_EQ(cv.bandRows, 0);
  EXPECT_EQ(*cv.slot, s.header().conv);
}

TEST(PyramidLayerDownSpec, SmallSpecAndChecks) {
  // k 5 with 5 x 100: small; no buffer size written, a null buffer accepted, no level list.
  int32_t size = 0, buf = -7;
  ASSERT_EQ(wyqiPyramidLayerDownGetSize_8u_C1R({5, 100}, 2.0f, 5, &size, &buf), StatusOk);
  EXPECT_EQ(buf, -7);
  std::vector<uint8_t> mem(size);
  LayerDownSpec* p = nullptr;
  const Wyq16s k5[5] = {1, 4, 6, 4, 1};
  ASSERT_EQ(wyqiPyramidLayerDownInit_8u_C1R(&p, {5, 100}, 2.0f, k5, 5, 2, mem.data(), nullptr), StatusOk);
  LayerDownSpec h;
  std::memcpy(&h, p, sizeof h);
  EXPECT_EQ(h.levels, nullptr);
  EXPECT_EQ(h.kernelSize, 5);
  EXPECT_EQ(h.elemType, 1);
  EXPECT_EQ(h.initWidth, 5);
  EXPECT_EQ(h.mode, 2);
  EXPECT_EQ(h.freeSize, 1);
  if (sizeof(void*) == 4) {
    // The small-spec formula (8u C1: B = align8(5) = 8, k 5, h 2, H 100).
    EXPECT_EQ(size, (4 * 8 + 54) * 5 + 2 * 5 * 7 + 4 * 100 + 4 * 105 * 13 + 244);
  }

  int32_t a = -1, b = -1;
  EXPECT_EQ(wyqiPyramidLayerDownGetSize_8u_C1R({0, 0}, 0.0f, 4, nullptr, &b), ErrNullPointer);
  EXPECT_EQ(wyqiPyramidLayerDownGetSize_8u_C1R({0, 0}, 0.0f, 4, &a, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiPyramidLayerDownGetSize_8u_C1R({5, 0}, 0.0f, 4, &a, &b), ErrSize);
  EXPECT_EQ(wyqiPyramidLayerDownGetSize_8u_C1R({5, 5}, 1.0f, 3, &a, &b), ErrBadArgument);
  EXPECT_EQ(wyqiPyramidLayerDownGetSize_8u_C1R({5, 5}, 2.0f, 4, &a, &b), ErrBadArgument);
  EXPECT_EQ(wyqiPyramidLayerDownGetSize_8u_C1R({5, 5}, 2.0f, 1, &a, &b), ErrBadArgument);
  EXPECT_EQ(wyqiPyramidLayerDownGetSize_8u_C1R({5, 5}, std::nanf(""), 3, &a, &b), ErrBadArgument);
  EXPECT_EQ(wyqiPyramidLayerDownGetSize_8u_C3R({40000, 40000}, 2.0f, 3, &a, &b), ErrSizeOverflow);
  EXPECT_EQ(wyqiPyramidLayerDownGetSize_16u_C1R({268435456, 4}, 2.0f, 3, &a, &b), ErrSizeOverflow);
  EXPECT_EQ(wyqiPyramidLayerDownGetSize_32f_C1R({3, 3}, 2.0f, 2000000001, &a, &b), ErrSizeOverflow);
  EXPECT_EQ(a, -1);
  EXPECT_EQ(b, -1);
  // Large images below the limit are sized, not refused.
  EXPECT_EQ(wyqiPyramidLayerDownGetSize_8u_C1R({16000, 16000}, 2.0f, 5, &a, &b), StatusOk);
  EXPECT_GT(a, 2 * 16000 * 16000);

  std::vector<uint8_t> blk(8192), wb(800);
  EXPECT_EQ(wyqiPyramidLayerDownInit_8u_C1R(nullptr, {0, 0}, 0.0f, nullptr, 4, 1, nullptr, nullptr), ErrBadArgument);
  EXPECT_EQ(wyqiPyramidLayerDownInit_8u_C1R(nullptr, {10, 10}, 2.0f, k5, 5, 2, blk.data(), wb.data()), ErrNullPointer);
  EXPECT_EQ(wyqiPyramidLayerDownInit_8u_C1R(&p, {10, 10}, 2.0f, nullptr, 5, 2, blk.data(), wb.data()), ErrNullPointer);
  EXPECT_EQ(wyqiPyramidLayerDownInit_8u_C1R(&p, {10, 10}, 2.0f, k5, 5, 2, nullptr, wb.data()), ErrNullPointer);
  EXPECT_EQ(wyqiPyramidLayerDownInit_8u_C1R(&p, {10, 10}, 2.0f, k5, 5, 2, blk.data(), nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiPyramidLayerDownInit_8u_C1R(&p, {10, 0}, 2.0f, k5, 5, 2, blk.data(), wb.data()), ErrSize);
  EXPECT_EQ(wyqiPyramidLayerDownInit_8u_C1R(&p, {10, 10}, 10.5f, k5, 5, 2, blk.data(), wb.data()), ErrBadArgument);
  EXPECT_EQ(wyqiPyramidLayerDownInit_8u_C1R(&p, {10, 10}, 2.0f, k5, 4, 2, blk.data(), wb.data()), ErrBadArgument);
  EXPECT_EQ(wyqiPyramidLayerDownInit_8u_C1R(&p, {10, 10}, 2.0f, k5, 1, 2, blk.data(), wb.data()), ErrBadArgument);
}

// Every address the spec holds, with the extent read or written behind it, lies inside the block.
template <class T, int C>
void checkRegions(Size2D s, float rate, int k, size_t off) {
  std::vector<typename Down<T, C>::Tap> kern(k, 1);
  Spec<T, C> sp(s, rate, kern, off);
  ASSERT_EQ(sp.status, StatusOk);
  const uintptr_t lo = reinterpret_cast<uintptr_t>(sp.block), hi = lo + sp.size;
  auto inside = [&](const void* p, size_t n, const char* what) {
    const uintptr_t a = reinterpret_cast<uintptr_t>(p);
    EXPECT_TRUE(a >= lo && a + n <= hi) << what << " k " << k << " off " << off << " " << s.width << "x" << s.height;
  };
  const LayerDownSpec h = sp.header();
  const int r = k / 2, c = C, es = sizeof(T);
  inside(h.taps, (sizeof(T) == 4 ? 4 : 2) * k, "taps");
  const bool regular = k < s.width && k < s.height;
  const int Wm = std::max(s.width, 2 * k), Hm = std::max(s.height, 2 * k);
  if (regular) {
    const int A4 = (c * Wm + 3) & ~3, st = sizeof(T) == 1 ? ((c * Wm + 7) & ~7) * 2 : A4 * 4;
    inside(h.work, static_cast<size_t>(st) * Hm + 4 * std::max(A4, Hm), "work");
    inside(h.levels, 8 * (h.levelCount + 1), "levels");
    const Conv cv = sp.conv();
    inside(h.conv, sizeof(Conv), "record");
    inside(cv.slot, sizeof(void*), "slot");
    inside(cv.srcRows, 4 * sizeof(void*) * k, "tables");
    for (int j = 0; j < k; ++j) {
      inside(cv.filteredRows[j], 4 * A4, "ring");
      inside(cv.shortRows1[j], (k + r - 1) * c * es, "strip1");
      inside(cv.shortRows2[j], (k + r - 1) * c * es, "strip2");
      EXPECT_EQ(reinterpret_cast<uintptr_t>(cv.filteredRows[j]) % 16, 0u);
    }
    inside(cv.tapsX8, 16 * (r + 1), "tapsX8");
    if (cv.tapsX4f) inside(cv.tapsX4f, 16 * (r + 1), "tapsX4f");
  }
  EXPECT_EQ(reinterpret_cast<uintptr_t>(h.taps) % 32, 0u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(h.work) % 32, 0u);
}

TEST(PyramidLayerDownSpec, RegionsInsideTheReportedSize) {
  for (size_t off = 0; off < 32; ++off)
    for (int k : {3, 5, 7, 9, 31}) {
      checkRegions<Wyq8u, 1>({40, 37}, 2.0f, k, off);
      checkRegions<Wyq8u, 3>({33, 40}, 1.5f, k, off);
      checkRegions<Wyq16u, 1>({40, 35}, 2.0f, k, off);
      checkRegions<Wyq16u, 3>({37, 40}, 3.0f, k, off);
      checkRegions<Wyq32f, 1>({40, 34}, 2.0f, k, off);
      checkRegions<Wyq32f, 3>({35, 40}, 1.2f, k, off);
    }
  if (sizeof(void*) == 4) {
    // The ia32 placement of 8u C1 to the byte (block at a multiple of 32 + 5).
    Spec<Wyq8u, 1> sp({20, 20}, 2.0f, {1, 4, 6, 4, 1}, 5);
    const uintptr_t S = reinterpret_cast<uintptr_t>(sp.block);
    auto al32 = [](uintptr_t v) { return (v + 31) & ~uintptr_t(31); };
    const LayerDownSpec h = sp.header();
    const uintptr_t k = 5, A4 = 20, A8 = 24, Hm = 20;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(h.taps), al32(S + 16) + 32);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(h.work), al32(S + 2 * k + 80));
    const uintptr_t D = 2 * k + 112 + 2 * A8 * Hm + 4 * std::max(A4, Hm);
    const Conv cv = sp.conv();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(cv.slot), S + D);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(h.levels), S + D + 4);
    const uintptr_t R = al32(S + D + 36 + 8 * h.levelCount);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(h.conv), R);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(cv.srcRows), R + 40);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(cv.filteredRows), R + 40 + 12 * k);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(cv.filteredRows[0]), al32(R + 16 * k + 72));
    const uintptr_t X = (k + 2 + 31) * k;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(cv.shortRows1[0]), al32(R + 4 * k * A4 + 16 * k + 104));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(cv.shortRows2[1]), al32(R + 4 * k * A4 + 16 * k + 136 + X) + 32);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(cv.tapsX8), al32(R + 4 * k * A4 + 16 * k + 168 + 2 * X));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(cv.tapsX4f), al32(R + 4 * k * A4 + 16 * k + 184 + 2 * X + 32) + 32);
  }
}

template <class T>
std::vector<T> randomImage(size_t n, uint64_t seed) {
  std::vector<T> v(n);
  if constexpr (sizeof(T) == 4) fillUniform<T>(v.data(), n, seed, -50.0f, 300.0f);
  else fillRandom(v.data(), n, seed);
  return v;
}

template <class T, int C>
::testing::AssertionResult matchesModel(const std::vector<typename Down<T, C>::Tap>& kernel, float rate, Size2D init,
                                        Size2D s, uint64_t seed, int off = 0) {
  Spec<T, C> sp(init, rate, kernel, off % 32);
  if (sp.status != StatusOk && sp.status != WarnKernelNotSymmetric) return ::testing::AssertionFailure() << "init " << sp.status;
  Size2D d{};
  wyqiGetPyramidDownROI(s, &d, rate);
  const auto src = randomImage<T>(static_cast<size_t>(s.width) * s.height * C, seed);
  SentinelImage<T> in(s.width * C, s.height, 8, (off * sizeof(T)) % 64);
  for (int y = 0; y < s.height; ++y) std::memcpy(in.row(y), &src[static_cast<size_t>(y) * s.width * C], sizeof(T) * s.width * C);
  SentinelImage<T> out(d.width * C, d.height, 12, (off * 5 * sizeof(T)) % 64);
  const StatusCode st = Down<T, C>::run(in.data(), in.step(), s, out.data(), out.step(), d, sp.spec);
  if (st != StatusOk) return ::testing::AssertionFailure() << "status " << st;
  if (!out.intact()) return out.intact();
  const auto taps = sp.template taps<typename Down<T, C>::Tap>();
  const int path = (sp.header().levels ? sp.conv().path : 0);
  const auto want = pyr::layerDownModel<T>(src, s.width, s.height, C, taps, rate, path, d.width, d.height);
  for (int y = 0; y < d.height; ++y)
    for (int x = 0; x < d.width * C; ++x) {
      const T g = out.row(y)[x], e = want[static_cast<size_t>(y) * d.width * C + x];
      if (std::memcmp(&g, &e, sizeof g) != 0)
        return ::testing::AssertionFailure() << s.width << "x" << s.height << " k " << kernel.size() << " rate " << rate
                                             << " at (" << x << ", " << y << "): " << +g << " want " << +e;
    }
  return ::testing::AssertionSuccess();
}

template <class T, int C>
void sweepModel() {
  using K = typename Down<T, C>::Tap;
  const std::vector<std::vector<K>> kernels = {{1, 2, 1}, {1, 4, 6, 4, 1}, {1, 3, 5, 3, 1}, {1, 3, 5, 7, 5, 3, 1},
                                               {1, 2, 3, 5, 8, 5, 3, 2, 1}, {-1, 4, 10, 4, -1}};
  int seed = 1;
  for (const auto& k : kernels)
    for (float rate : {2.0f, 1.5f, 1.01f, 3.0f, 10.0f}) {
      const int kk = static_cast<int>(k.size());
      for (const Size2D s : {Size2D{kk + 1, kk + 1}, Size2D{kk + 6, kk + 3}, Size2D{2 * kk + 5, kk + 2}, Size2D{3, 4},
                             Size2D{1, 1}, Size2D{kk + 2, 2}})
        EXPECT_TRUE((matchesModel<T, C>(k, rate, s, s, ++seed, seed % 29)));
    }
}

TEST(PyramidLayerDown, MatchesTheModel8u) {
  sweepModel<Wyq8u, 1>();
  sweepModel<Wyq8u, 3>();
}
TEST(PyramidLayerDown, MatchesTheModel16u) {
  sweepModel<Wyq16u, 1>();
  sweepModel<Wyq16u, 3>();
}
TEST(PyramidLayerDown, MatchesTheModel32f) {
  sweepModel<Wyq32f, 1>();
  sweepModel<Wyq32f, 3>();
}

TEST(PyramidLayerDown, WidthsAndSmallerCalls) {
  // Widths across the element groups, each through a spec for a larger image (small calls included).
  for (int w = 1; w <= 131; w += (w < 24 ? 1 : 9)) {
    const int H = 2 + w % 5 + 5;
    EXPECT_TRUE((matchesModel<Wyq8u, 1>({1, 4, 6, 4, 1}, 2.0f, {140, 12}, {w, H}, 100 + w, w)));
    EXPECT_TRUE((matchesModel<Wyq8u, 1>({1, 3, 4, 3, 1}, 2.0f, {140, 12}, {w, H}, 200 + w, w)));
    EXPECT_TRUE((matchesModel<Wyq16u, 3>({1, 2, 3, 2, 1}, 1.5f, {140, 12}, {w, H}, 300 + w, w)));
    EXPECT_TRUE((matchesModel<Wyq32f, 1>({1, 2, 3, 4, 3, 2, 1}, 2.0f, {140, 12}, {w, H}, 400 + w, w)));
  }
}

template <class T, int C>
std::vector<T> runDown(const std::vector<typename Down<T, C>::Tap>& k, float rate, const std::vector<T>& src, Size2D s,
                       Size2D* dOut = nullptr) {
  Spec<T, C> sp(s, rate, k);
  Size2D d{};
  wyqiGetPyramidDownROI(s, &d, rate);
  if (dOut) *dOut = d;
  std::vector<T> out(static_cast<size_t>(d.width) * d.height * C + 1, T(77));
  const StatusCode st = Down<T, C>::run(src.data(), static_cast<int>(s.width * C * sizeof(T)), s, out.data(),
                                       static_cast<int>(d.width * C * sizeof(T)), d, sp.spec);
  EXPECT_EQ(st, StatusOk);
  return out;
}

// Rate 2 at every width 1 … 131: the binomial 8u and the 5-tap 16u one-channel members and the 3- and
// 5-tap members of three channels, every tail of the even-pixel row passes and of the rows converted into the destination as
// they finish.
TEST(PyramidLayerDown, EveryWidthAtRateTwo) {
  for (int w = 1; w <= 131; ++w) {
    const Size2D s{w, 6 + w % 3};
    EXPECT_TRUE((matchesModel<Wyq8u, 1>({1, 4, 6, 4, 1}, 2.0f, s, s, 400 + w, w % 37)));
    EXPECT_TRUE((matchesModel<Wyq16u, 1>({1, 3, 5, 3, 1}, 2.0f, s, s, 450 + w, w % 13)));
    EXPECT_TRUE((matchesModel<Wyq8u, 3>({1, 2, 1}, 2.0f, s, s, 500 + w, w % 29)));
    EXPECT_TRUE((matchesModel<Wyq8u, 3>({1, 4, 6, 4, 1}, 2.0f, s, s, 600 + w, w % 31)));
    EXPECT_TRUE((matchesModel<Wyq16u, 3>({1, 3, 5, 3, 1}, 2.0f, s, s, 700 + w, w % 23)));
    EXPECT_TRUE((matchesModel<Wyq32f, 3>({1, 2, 1}, 2.0f, s, s, 800 + w, w % 19)));
    EXPECT_TRUE((matchesModel<Wyq32f, 3>({1, 4, 6, 4, 1}, 2.0f, s, s, 900 + w, w % 17)));
  }
}

// One call of a w × H source with both images flush against a guard page (before them for odd `side`,
// after for even), bit for bit against the model. Every `mark`-th sample (by a seeded pattern) is replaced
// by one of `marks`.
template <class T, int C>
void againstGuardPages(const std::vector<typename Down<T, C>::Tap>& k, float rate, int w, int H, int side, int seed,
                       const std::vector<T>& marks) {
  const Size2D s{w, H};
  Spec<T, C> sp(s, rate, k);
  ASSERT_TRUE(sp.status == StatusOk || sp.status == WarnKernelNotSymmetric) << sp.status;
  Size2D d{};
  wyqiGetPyramidDownROI(s, &d, rate);
  auto src = randomImage<T>(static_cast<size_t>(w) * H * C, seed);
  for (size_t i = 0; i < src.size(); ++i)
    if ((i * 7 + static_cast<size_t>(seed)) % 5 < 2) src[i] = marks[(i / 3 + static_cast<size_t>(seed)) % marks.size()];
  const int sw = w * C * sizeof(T), ow = d.width * C * sizeof(T);
  const Guard g = side & 1 ? Guard::Before : Guard::After;
  GuardedImage<T> in(w * C, H, sw, g), out(d.width * C, d.height, ow, g);
  for (int y = 0; y < H; ++y) std::memcpy(in.row(y), &src[static_cast<size_t>(y) * w * C], sw);
  guardNote("layer down %zu-byte C%d k %zu rate %g width %d height %d", sizeof(T), C, k.size(), rate, w, H);
  ASSERT_EQ((Down<T, C>::run(in.data(), sw, s, out.data(), ow, d, sp.spec)), StatusOk);
  const auto taps = sp.template taps<typename Down<T, C>::Tap>();
  const int path = sp.header().levels ? sp.conv().path : 0;
  const auto want = pyr::layerDownModel<T>(src, w, H, C, taps, rate, path, d.width, d.height);
  for (int y = 0; y < d.height; ++y)
    ASSERT_EQ(std::memcmp(out.row(y), &want[static_cast<size_t>(y) * d.width * C], ow), 0)
        << sizeof(T) << "-byte C" << C << " k " << k.size() << " rate " << rate << " width " << w << " height " << H
        << " row " << y;
}

// At rate 2 from the destination width: the source width that gives it, odd and even, with the guard on
// either side (a read past a row's end shows only with the guard after it, at odd widths as at even).
template <class T, int C>
void rateTwoAgainstGuardPages(const std::vector<typename Down<T, C>::Tap>& k, int dw, int H, int seed,
                              const std::vector<T>& marks) {
  for (int side = 0; side < 2; ++side)
    againstGuardPages<T, C>(k, 2.0f, 2 * dw - (dw & 1 && dw > 1 ? 1 : 0), H, side, seed, marks);
}

// 16u at rate 2 into a destination of the kernel's shape (the rows converted as they finish): one and three
// channels, kernels of 3, 5 and 7 taps with positive and negative taps and one whose sums are not narrow
// (5 −9 5: the taps saturate), destination widths 1 … 3 · 16 + 1 (every tail of the row blocks and of the
// vertical pass's two registers), source heights 1 … 9 beside the width's, samples at 0, 65535 and
// the bias boundary 32767/32768 as well as random, both images flush against a guard page, bit for bit
// against the model.
TEST(PyramidLayerDown, SixteenBitRateTwoAgainstGuardPages) {
  const std::vector<std::vector<Wyq16s>> kernels = {{1, 2, 1}, {1, 4, 6, 4, 1}, {-1, 4, 10, 4, -1}, {1, 3, 5, 7, 5, 3, 1}, {5, -9, 5}};
  const std::vector<Wyq16u> marks = {0, 65535, 32767, 32768};
  int seed = 4100;
  for (const auto& k : kernels)
    for (int dw = 1; dw <= 3 * 16 + 1; ++dw) {
      rateTwoAgainstGuardPages<Wyq16u, 1>(k, dw, 1 + dw % 9, ++seed, marks);
      rateTwoAgainstGuardPages<Wyq16u, 3>(k, dw, 1 + (dw + 4) % 9, ++seed, marks);
    }
}

// 8u at rate 2, one and three channels, the rows converted into the destination as they finish: kernels of
// 3, 5 and 7 taps with positive and negative taps, destination widths 1 … 3 · 16 + 1 (every tail of the
// three-channel pair blocks and of the vertical pass's four registers), source heights 1 … 9, samples at
// 0 and 255 as well as random, both images flush against a guard page, bit for bit against the model.
TEST(PyramidLayerDown, EightBitRateTwoAgainstGuardPages) {
  const std::vector<std::vector<Wyq16s>> kernels = {{1, 2, 1}, {1, 4, 6, 4, 1}, {-1, 4, 10, 4, -1}, {1, 3, 5, 7, 5, 3, 1}};
  const std::vector<Wyq8u> marks = {0, 255};
  int seed = 4600;
  for (const auto& k : kernels)
    for (int dw = 1; dw <= 3 * 16 + 1; ++dw) {
      rateTwoAgainstGuardPages<Wyq8u, 1>(k, dw, 1 + dw % 9, ++seed, marks);
      rateTwoAgainstGuardPages<Wyq8u, 3>(k, dw, 1 + (dw + 4) % 9, ++seed, marks);
    }
}

float floatOf(uint32_t u) {
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

// 32f NaNs of several payloads and both signs, quiet and signalling, with infinities and both zeros: where
// two NaNs meet in a sum or a product, the model's written order says which one survives.
std::vector<Wyq32f> floatMarks() {
  const float inf = std::numeric_limits<float>::infinity();
  return {-std::nanf(""), floatOf(0x7FC12345u), floatOf(0xFFC00001u), floatOf(0x7F800001u), floatOf(0xFFA5A5A5u),
          floatOf(0x7FBFFFFFu), 0.0f, -0.0f, inf, -inf};
}

// 32f at rate 2, the even-pixel row passes of one and three channels: kernels of 3, 5, 7 and 9 taps (and
// one with a NaN tap: every product meets a NaN), destination widths 1 … 3 · 16 + 1, heights 1 … 9, the
// marks among the samples, both images against a guard page, bit for bit against the model.
TEST(PyramidLayerDown, FloatRateTwoAgainstGuardPages) {
  const std::vector<std::vector<Wyq32f>> kernels = {{1, 2, 1}, {1, 4, 6, 4, 1}, {-1, 4, 10, 4, -1}, {1, 3, 5, 7, 5, 3, 1},
                                                    {1, 2, 3, 5, 8, 5, 3, 2, 1}, {1, 2, floatOf(0xFFD00BADu), 2, 1}};
  const std::vector<Wyq32f> marks = floatMarks();
  int seed = 5100;
  for (const auto& k : kernels)
    for (int dw = 1; dw <= 3 * 16 + 1; ++dw)
      for (int H = 1; H <= 9; H += 4) {
        rateTwoAgainstGuardPages<Wyq32f, 1>(k, dw, H + dw % 5, ++seed, marks);
        rateTwoAgainstGuardPages<Wyq32f, 3>(k, dw, H + (dw + 2) % 5, ++seed, marks);
      }
}

// 32f at the other rates (every pixel filtered along the row, then the bilinear steps): source widths
// 1 … 3 · 16 + 1 (every tail of the row and column registers), kernels of 3, 5 and 9 taps, the marks among
// the samples, both images against a guard page on either side, bit for bit against the model.
TEST(PyramidLayerDown, FloatOtherRatesAgainstGuardPages) {
  const std::vector<std::vector<Wyq32f>> kernels = {{1, 2, 1}, {1, 4, 6, 4, 1}, {1, 2, 3, 5, 8, 5, 3, 2, 1}};
  const std::vector<Wyq32f> marks = floatMarks();
  int seed = 5900;
  for (const auto& k : kernels)
    for (float rate : {1.5f, 3.0f, 10.0f})
      for (int w = 1; w <= 3 * 16 + 1; ++w) {
        againstGuardPages<Wyq32f, 1>(k, rate, w, 1 + (w + 3) % 13, w, ++seed, marks);
        againstGuardPages<Wyq32f, 3>(k, rate, w, 1 + w % 13, w + 1, ++seed, marks);
      }
}

TEST(PyramidLayerDown, WorkedValues) {
  const std::vector<Wyq16s> k5 = {1, 4, 6, 4, 1};
  auto o = runDown<Wyq8u, 1>(k5, 2.0f, std::vector<Wyq8u>(64, 200), {8, 8});
  for (int i = 0; i < 16; ++i) EXPECT_EQ(o[i], 200);
  EXPECT_EQ(o[16], 77);
  o = runDown<Wyq8u, 1>(k5, 2.0f, std::vector<Wyq8u>(25, 200), {5, 5});
  for (int i = 0; i < 9; ++i) EXPECT_EQ(o[i], 200);
  // 3 x 3 with k 5: the small convolution, then intermediate pixels (0,0), (2,0), (0,2), (2,2).
  const std::vector<Wyq8u> s3 = {10, 0, 50, 0, 0, 0, 90, 0, 130};
  o = runDown<Wyq8u, 1>(k5, 2.0f, s3, {3, 3});
  const auto m = pyr::filterModel<Wyq8u, Wyq16s>(s3, 3, 3, 1, {512, 2048, 3072, 2048, 512});
  EXPECT_EQ(o[0], pyr::convertModel<Wyq8u>(m[0]));
  EXPECT_EQ(o[1], pyr::convertModel<Wyq8u>(m[2]));
  EXPECT_EQ(o[2], pyr::convertModel<Wyq8u>(m[6]));
  EXPECT_EQ(o[3], pyr::convertModel<Wyq8u>(m[8]));
  // 16u: a flat image stays flat; 32f likewise.
  auto o16 = runDown<Wyq16u, 3>(k5, 1.5f, std::vector<Wyq16u>(3 * 40 * 30, 40000), {40, 30});
  for (size_t i = 0; i + 1 < o16.size(); ++i) ASSERT_EQ(o16[i], 40000);
  auto o16b = runDown<Wyq16u, 1>(k5, 2.0f, std::vector<Wyq16u>(40 * 30, 65535), {40, 30});
  for (size_t i = 0; i + 1 < o16b.size(); ++i) ASSERT_EQ(o16b[i], 65535);
  // Negative intermediate values give 0; the largest saturate.
  std::vector<Wyq8u> spike(20 * 20, 0);
  spike[10 * 20 + 10] = 255;
  const auto neg = runDown<Wyq8u, 1>({-1, -2, 9, -2, -1}, 1.5f, spike, {20, 20});
  int zeros = 0;
  for (size_t i = 0; i + 1 < neg.size(); ++i) zeros += neg[i] == 0;
  EXPECT_GT(zeros, 0);
  // Rate 1.5 on one row of 6 with 1 2 1: columns at 0, 1.5, 3.0, 4.5 (the last between 4 and 5).
  const std::vector<Wyq8u> r6 = {0, 40, 80, 120, 160, 200};
  Size2D d{};
  const auto b = runDown<Wyq8u, 1>({1, 2, 1}, 1.5f, r6, {6, 1}, &d);
  ASSERT_EQ(d.width, 4);
  const auto want = pyr::layerDownModel<Wyq8u, Wyq16s>(r6, 6, 1, 1, {2048, 4096, 2048}, 1.5f, 0, 4, 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(b[i], want[i]);
  // Column 0: row value (2048·40 >> 8) · 2 = 640, (8192 · 640 + 2^14) >> 15 = 160, (160 + 4) >> 3 = 20.
  EXPECT_EQ(b[0], 20);
}

TEST(PyramidLayerDown, Checks) {
  const std::vector<Wyq16s> k5 = {1, 4, 6, 4, 1};
  Spec<Wyq8u, 1> sp({640, 480}, 2.0f, k5);
  std::vector<Wyq8u> src(640 * 480), dst(320 * 241 + 1, 5);
  auto run = [&](const Wyq8u* s, int ss, Size2D sr, Wyq8u* d, int ds, Size2D dr, LayerDownSpec* p) {
    return wyqiPyramidLayerDown_8u_C1R(s, ss, sr, d, ds, dr, p);
  };
  EXPECT_EQ(run(nullptr, 640, {640, 480}, dst.data(), 320, {320, 240}, sp.spec), ErrNullPointer);
  EXPECT_EQ(run(src.data(), 640, {640, 480}, nullptr, 320, {320, 240}, sp.spec), ErrNullPointer);
  EXPECT_EQ(run(src.data(), 640, {640, 480}, dst.data(), 320, {320, 240}, nullptr), ErrNullPointer);
  EXPECT_EQ(run(src.data(), 640, {0, 480}, dst.data(), 320, {320, 240}, sp.spec), ErrSize);
  EXPECT_EQ(run(src.data(), 639, {640, 480}, dst.data(), 320, {320, 240}, sp.spec), ErrStep);
  EXPECT_EQ(run(src.data(), 640, {640, 480}, dst.data(), 319, {320, 240}, sp.spec), ErrStep);
  EXPECT_EQ(run(src.data(), 640, {640, 480}, dst.data(), 320, {320, 241}, sp.spec), ErrSize);
  EXPECT_EQ(run(src.data(), 640, {640, 480}, dst.data(), 320, {320, 240}, sp.spec), StatusOk);
  // A rate word outside (1, 10] or NaN.
  std::vector<uint8_t> copy(sizeof(LayerDownSpec));
  LayerDownSpec h = sp.header();
  h.rate = std::nanf("");
  std::memcpy(copy.data(), &h, sizeof h);
  EXPECT_EQ(run(src.data(), 640, {640, 480}, dst.data(), 320, {320, 241}, reinterpret_cast<LayerDownSpec*>(copy.data())),
            ErrBadArgument);
  // A source one pixel too wide, and a spec of another type: refused, nothing written.
  std::vector<Wyq8u> wide(641 * 480);
  std::fill(dst.begin(), dst.end(), 5);
  EXPECT_EQ(run(wide.data(), 641, {641, 480}, dst.data(), 321, {321, 240}, sp.spec), ErrSize);
  Spec<Wyq16u, 1> s16({64, 48}, 2.0f, k5);
  EXPECT_EQ(run(src.data(), 64, {64, 48}, dst.data(), 32, {32, 24}, s16.spec), ErrSpecMismatch);
  for (auto v : dst) ASSERT_EQ(v, 5);
  // 16u steps: 1281 bytes for 640 pixels is not whole elements, 1278 is too short.
  std::vector<Wyq16u> u(640 * 480), ud(320 * 240);
  Spec<Wyq16u, 1> su({640, 480}, 2.0f, k5);
  EXPECT_EQ(wyqiPyramidLayerDown_16u_C1R(u.data(), 1281, {640, 480}, ud.data(), 640, {320, 240}, su.spec), ErrStepAlign);
  EXPECT_EQ(wyqiPyramidLayerDown_16u_C1R(u.data(), 1278, {640, 480}, ud.data(), 640, {320, 240}, su.spec), ErrStep);
  std::vector<float> f(64 * 48), fd(32 * 24);
  Spec<Wyq32f, 1> sf({64, 48}, 2.0f, {1, 2, 1});
  EXPECT_EQ(wyqiPyramidLayerDown_32f_C1R(f.data(), 258, {64, 48}, fd.data(), 128, {32, 24}, sf.spec), ErrStepAlign);
}

// A regular spec serving small calls (k ≥ the call's width or height) in a block of exactly the reported
// size that ends at a guard page: the scratch stays inside and the spec still serves regular calls.
TEST(PyramidLayerDown, SmallCallsOfARegularSpecStayInside) {
  struct Case { Size2D init, call; } cases[] = {{{6, 10}, {5, 10}}, {{100, 6}, {100, 5}}};
  for (const auto& c : cases) {
    const Wyq16s k5[5] = {1, 4, 6, 4, 1};
    int32_t size = 0, buf = 0;
    ASSERT_EQ(wyqiPyramidLayerDownGetSize_8u_C1R(c.init, 2.0f, 5, &size, &buf), StatusOk);
    GuardPageBlock g(size, Guard::After);
    std::vector<uint8_t> wb(buf);
    LayerDownSpec* p = nullptr;
    ASSERT_EQ(wyqiPyramidLayerDownInit_8u_C1R(&p, c.init, 2.0f, k5, 5, 2, g.data(), wb.data()), StatusOk);
    LayerDownSpec before;
    std::memcpy(&before, p, sizeof before);
    std::vector<uint8_t> levels(8 * (before.levelCount + 1));
    std::memcpy(levels.data(), before.levels, levels.size());
    const auto src = randomImage<Wyq8u>(static_cast<size_t>(c.call.width) * c.call.height, 9);
    Size2D d{};
    wyqiGetPyramidDownROI(c.call, &d, 2.0f);
    std::vector<Wyq8u> out(d.width * d.height);
    ASSERT_EQ(wyqiPyramidLayerDown_8u_C1R(src.data(), c.call.width, c.call, out.data(), d.width, d, p), StatusOk);
    const auto want = pyr::layerDownModel<Wyq8u, Wyq16s>(src, c.call.width, c.call.height, 1, {512, 2048, 3072, 2048, 512},
                                                         2.0f, 11, d.width, d.height);
    EXPECT_EQ(out, want);
    EXPECT_EQ(std::memcmp(levels.data(), before.levels, levels.size()), 0);
    // The regular call afterwards still finds its record.
    const auto big = randomImage<Wyq8u>(static_cast<size_t>(c.init.width) * c.init.height, 10);
    wyqiGetPyramidDownROI(c.init, &d, 2.0f);
    out.assign(d.width * d.height, 0);
    ASSERT_EQ(wyqiPyramidLayerDown_8u_C1R(big.data(), c.init.width, c.init, out.data(), d.width, d, p), StatusOk);
    EXPECT_EQ(out, (pyr::layerDownModel<Wyq8u, Wyq16s>(big, c.init.width, c.init.height, 1, {512, 2048, 3072, 2048, 512}, 2.0f,
                                                        11, d.width, d.height)));
  }
}

TEST(PyramidLayerDown, IntegerResultsIgnoreTheRoundingMode) {
  const std::vector<Wyq16s> k = {1, 3, 5, 7, 5, 3, 1};
  const auto s8 = randomImage<Wyq8u>(3 * 30 * 20, 5);
  const auto s16 = randomImage<Wyq16u>(30 * 20, 6);
  const auto w8 = runDown<Wyq8u, 3>(k, 1.7f, s8, {30, 20});
  const auto w16 = runDown<Wyq16u, 1>(k, 2.0f, s16, {30, 20});
  const unsigned saved = _mm_getcsr();
  for (unsigned mode : {_MM_ROUND_DOWN, _MM_ROUND_UP, _MM_ROUND_TOWARD_ZERO}) {
    _mm_setcsr((saved & ~0x6000u) | mode);
    const auto g8 = runDown<Wyq8u, 3>(k, 1.7f, s8, {30, 20});
    const auto g16 = runDown<Wyq16u, 1>(k, 2.0f, s16, {30, 20});
    const unsigned after = _mm_getcsr() & 0x6000u;
    _mm_setcsr(saved);
    EXPECT_EQ(after, mode);
    EXPECT_EQ(g8, w8);
    EXPECT_EQ(g16, w16);
  }
}

TEST(PyramidLayerDown, BuildsAgree) {
  const Size2D s{45, 23};
  const auto s8 = randomImage<Wyq8u>(45 * 23 * 3, 3);
  const auto s32 = randomImage<Wyq32f>(45 * 23, 4);
  Size2D d{};
  wyqiGetPyramidDownROI(s, &d, 1.7f);
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiPyramidLayerDown_8u_C3R", d.width * d.height * 3,
      [&](decltype(&wyqiPyramidLayerDown_8u_C3R) f, Wyq8u* o) {
        Spec<Wyq8u, 3> sp(s, 1.7f, {1, 3, 5, 7, 5, 3, 1});
        return f(s8.data(), 45 * 3, s, o, d.width * 3, d, sp.spec);
      }));
  Size2D d2{};
  wyqiGetPyramidDownROI(s, &d2, 2.0f);
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiPyramidLayerDown_32f_C1R", d2.width * d2.height,
      [&](decltype(&wyqiPyramidLayerDown_32f_C1R) f, Wyq32f* o) {
        Spec<Wyq32f, 1> sp(s, 2.0f, {1, 2, 3, 4, 3, 2, 1});
        return f(s32.data(), 45 * 4, s, o, d2.width * 4, d2, sp.spec);
      }));
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiPyramidLayerDown_8u_C1R", d2.width * d2.height,
      [&](decltype(&wyqiPyramidLayerDown_8u_C1R) f, Wyq8u* o) {
        Spec<Wyq8u, 1> sp(s, 2.0f, {1, 4, 6, 4, 1});
        return f(s8.data(), 45, s, o, d2.width, d2, sp.spec);
      }));
}

}  // namespace
}  // namespace wyq::test
