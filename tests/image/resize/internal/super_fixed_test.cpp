// The fixed-ratio super-sampling kernels against the table-driven kernel, bit for bit: every ratio of the
// dispatch table in each type and channel count it exists for, tiles starting on a period boundary or a
// pixel after one, as wide as every register tail and wider than a chunk of scaled sums, the taps of the
// resize tables and arbitrary ones, edge values of 32f data, and every rounding mode.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "image/resize/super_fixed.h"
#include "support/random.h"

namespace {

namespace rz = wyq::WYQ_CODE::image::resize;
namespace ss = rz::super;

struct Ratio {
  int h, n;
};
// The dispatch table's ratios and three without a fixed kernel.
constexpr Ratio kRatios[] = {{2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {9, 8}, {3, 1},  {5, 2},  {5, 3}, {7, 3},
                             {9, 4}, {10, 7}, {4, 1}, {7, 2}, {8, 3}, {8, 1}, {7, 4}, {5, 1}, {11, 7}};

template <class T>
bool sameValue(T a, T b) {
  if constexpr (sizeof(T) == 4 && static_cast<T>(0.5f) != 0) {
    if (a != a && b != b) return true;  // the payload of a NaN sum may come from either operand
    uint32_t x, y;
    std::memcpy(&x, &a, 4);
    std::memcpy(&y, &b, 4);
    return x == y;
  } else {
    return a == b;
  }
}

// One tile of a 2:1 vertical period (two destination rows of one band each) reduced by the kernel the
// dispatch picks and by the table-driven one, from the same source, tables and accumulator layout.
template <class T, int C, ss::Sum R>
void checkRatio(const Ratio& r, bool tableWeights, uint64_t seed) {
  const uint32_t h = r.h, n = r.n, t = static_cast<uint32_t>(ss::tapsOf(r.h, r.n));
  std::vector<int32_t> off(n * t);
  std::vector<float> wt(n * t);
  rz::ownSuperKernel(r.h, r.n, t, off.data(), wt.data());
  wyq::test::Rng rng(seed);
  if (!tableWeights) {
    // Any weights, zeros among them: the fixed kernels read the tables, they do not assume them.
    for (auto& w : wt) w = rng.below(5) == 0 ? 0.0f : static_cast<float>(rng.unit() * 1.5);
  }
  const int32_t rowOff[2] = {0, 1};
  const float rowW[2] = {1.0f, 1.0f};
  std::vector<uint32_t> widths;
  for (uint32_t w = 1; w <= 2 * 64 + 3; ++w) widths.push_back(w);
  widths.push_back(300), widths.push_back(777);
  const uint32_t maxW = 777;
  const uint32_t srcCols = (maxW / n + 3) * h + h;
  const size_t rowElems = static_cast<size_t>(srcCols) * C;
  std::vector<T> src(rowElems * 4);
  wyq::test::fillRandom(src.data(), src.size(), seed, sizeof(T) == 4 ? 0.05 : 0.0);
  std::vector<float> accMem(C * (srcCols + 64) + 64);
  std::vector<T> d1, d2;
  // A tile starting on a period boundary and one starting a pixel later (a partial first period where
  // n > 1): the whole periods between are what the fixed-ratio rows reduce, every count of them.
  for (uint32_t X0 = 0; X0 < (tableWeights ? 2u : 1u); ++X0) {
    for (uint32_t W : widths) {
      const uint32_t A = (X0 / n) * h + static_cast<uint32_t>(off[(X0 % n) * t]);
      const uint32_t e = (X0 + W) % n;
      const uint32_t last = e != 0 ? static_cast<uint32_t>(off[e * t - 1]) : h - 1;
      const uint32_t S = ((X0 + W - 1) / n) * h + last + 1 - A;
      ss::Geometry g{};
      g.src = reinterpret_cast<const uint8_t*>(src.data() + static_cast<size_t>(A) * C);
      g.srcStep = static_cast<intptr_t>(rowElems * sizeof(T));
      g.srcY0 = 0;
      g.A = A;
      g.S = S;
      g.dstStep = static_cast<intptr_t>((W * C + 8) * sizeof(T));
      g.X0 = X0;
      g.Y0 = 0;
      g.W = W;
      g.H = 2;
      g.nv = 1, g.hv = 2, g.tv = 2;
      g.n = n, g.h = h, g.t = t;
      g.scale = (static_cast<float>(n) / static_cast<float>(h)) * 0.5f;
      g.rowOff = rowOff, g.rowW = rowW;
      g.colOff = off.data(), g.colW = wt.data();
      // The drivers' layout: the first whole period's element on a 32-byte boundary.
      const uintptr_t pad = 4 * static_cast<uintptr_t>(C) * ((h - A % h) % h);
      const uintptr_t base = reinterpret_cast<uintptr_t>(accMem.data()) + pad;
      g.acc = reinterpret_cast<float*>(((base + 31) & ~uintptr_t{31}) - pad);
      float* rows[1] = {g.acc};
      g.accRows = rows;
      g.accLen = static_cast<intptr_t>(S) * C;
      const size_t dElems = static_cast<size_t>(g.dstStep / sizeof(T)) * 2;
      d1.assign(dElems, T(77));
      d2.assign(dElems, T(77));
      g.dst = reinterpret_cast<uint8_t*>(d1.data());
      ss::dispatch<T, C, R>(g);
      g.dst = reinterpret_cast<uint8_t*>(d2.data());
      ss::reduce<T, C, R>(g);
      for (size_t i = 0; i < dElems; ++i) {
        if (!sameValue(d1[i], d2[i])) {
          ADD_FAILURE() << r.h << ":" << r.n << " C" << C << " size " << sizeof(T) << " X0 " << X0 << " W " << W
                        << " element " << i << ": " << +d1[i] << " against " << +d2[i];
          return;
        }
      }
    }
  }
}

template <class T, int C, ss::Sum R>
void checkAll(uint64_t seed, bool anyWeights = true) {
  for (const Ratio& r : kRatios) {
    checkRatio<T, C, R>(r, true, seed + r.h * 16 + r.n);
    if (anyWeights && ss::hasFixed(C, r.h, r.n)) checkRatio<T, C, R>(r, false, seed + 1000 + r.h * 16 + r.n);
  }
}

template <class T>
void checkType(uint64_t seed) {
  checkAll<T, 1, ss::Sum::OneChannel>(seed);
  checkAll<T, 3, ss::Sum::LeftToRight>(seed + 1);
  checkAll<T, 4, ss::Sum::LeftToRight>(seed + 2);
}

TEST(SuperFixedRatio, EqualsTableDrivenKernel) {
  checkType<uint8_t>(10);
  checkType<uint16_t>(20);
  checkType<int16_t>(30);
  checkType<float>(40);
  checkAll<uint8_t, 2, ss::Sum::EvenOdd>(50);  // the interleaved chroma plane
}

TEST(SuperFixedRatio, EqualsTableDrivenKernelInEveryRoundingMode) {
  const uint32_t saved = _mm_getcsr();
  for (uint32_t mode : {_MM_ROUND_DOWN, _MM_ROUND_UP, _MM_ROUND_TOWARD_ZERO}) {
    _mm_setcsr((saved & ~uint32_t{_MM_ROUND_MASK}) | mode);
    checkAll<uint8_t, 1, ss::Sum::OneChannel>(60 + mode, false);
    checkAll<int16_t, 4, ss::Sum::LeftToRight>(70 + mode, false);
    checkAll<float, 3, ss::Sum::LeftToRight>(80 + mode, false);
  }
  _mm_setcsr(saved);
}

}  // namespace
