// The fixed-ratio super-sampling kernels and the table-driven rows against the table-driven pixels, bit
// for bit: every ratio of the dispatch table in each type and channel count it exists for and some others,
// tiles starting on a period boundary or a pixel after one, as wide as every register tail and wider than
// a chunk of scaled sums, the taps of the resize tables and arbitrary ones, edge values of 32f data, and
// every rounding mode. The 2:1 32f lanes without the products by unit column weights against those with
// them, and the 32f entries' own 2:1 lanes against the tile paths.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "image/resize/super_fixed.h"
#include "support/buffers.h"
#include "support/compare.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

extern "C" StatusCode WYQ_FN(superTiles_32f_C1R)(const Wyq32f*, int32_t, Wyq32f*, int32_t, Point2D, Size2D,
                                                const ResizeSpec*, Wyq8u*);
extern "C" StatusCode WYQ_FN(superTiles_32f_C4R)(const Wyq32f*, int32_t, Wyq32f*, int32_t, Point2D, Size2D,
                                                const ResizeSpec*, Wyq8u*);
WYQ_DECLARE_ENTRY(wyqiResizeSuper_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiResizeSuper_32f_C4R)
WYQ_DECLARE_ENTRY(wyqiResizeGetSize_32f)
WYQ_DECLARE_ENTRY(wyqiResizeGetBufferSize_32f)
WYQ_DECLARE_ENTRY(wyqiResizeSuperInit_32f)

// The 32f pair kernels are used as the library's object has them. Their sums are written with the vector
// type's +, whose operands the compiler may swap, and a swap changes which of two NaNs survives: a copy
// instantiated in this source can keep the other NaN than the library's, and the linker keeps whichever
// copy it meets first, so the unit-weight check would depend on the order the objects are linked. These
// declarations keep every call here on the library object's instantiation.
extern template bool wyq::WYQ_CODE::image::resize::super::pairs32f<
    1, wyq::WYQ_CODE::image::resize::super::Sum::OneChannel>(const wyq::WYQ_CODE::image::resize::super::Geometry&);
extern template bool wyq::WYQ_CODE::image::resize::super::pairs32f<
    4, wyq::WYQ_CODE::image::resize::super::Sum::LeftToRight>(const wyq::WYQ_CODE::image::resize::super::Geometry&);

namespace {

namespace rz = wyq::WYQ_CODE::image::resize;
namespace ss = rz::super;

struct Ratio {
  int h, n;
};
// The dispatch table's ratios and some without a fixed kernel (periods of fewer and of more pixels than a
// register holds, up to four taps and more; periods of 213 pixels, which 640 columns to 426 and to 213 have).
constexpr Ratio kRatios[] = {{2, 1},  {3, 2},   {4, 3},   {5, 4},   {6, 5},   {9, 8},  {3, 1},  {5, 2},
                             {5, 3},  {7, 3},   {9, 4},   {10, 7},  {4, 1},   {7, 2},  {8, 3},  {8, 1},
                             {7, 4},  {5, 1},   {11, 7},  {17, 9},  {21, 16}, {32, 21}, {64, 51}, {35, 9},
                             {320, 213}, {640, 213}};

// The whole periods of a row pixel by pixel from the tables, as the partial periods at a row's ends are:
// the reference of the table-driven rows, which may lay neighbouring pixels into lanes.
template <class T, int C, ss::Sum R>
struct PixelRow {
  explicit PixelRow(const ss::Geometry&) {}
  T* whole(const ss::Geometry& g, const float* a, intptr_t base, uint32_t count, T* d) const {
    for (uint32_t k = 0; k < count; ++k, base += g.h) d = ss::tablePixels<T, C, R>(g, a, 0, g.n, base, d);
    return d;
  }
};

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
// dispatch picks and by the table-driven one, from the same source, tables and accumulator layout. With a
// guard side the accumulator row is exactly its S C sums, flush against a no-access page on that side.
template <class T, int C, ss::Sum R>
void checkRatio(const Ratio& r, bool tableWeights, uint64_t seed, const wyq::test::Guard* guard = nullptr) {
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
  wyq::test::GuardedArena guarded(guard ? static_cast<size_t>(rowElems) * sizeof(float) : 0);
  std::vector<T> d1, d2, d3;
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
      g.rowLen = C * static_cast<intptr_t>((S + 31) / 32 * 32);  // the drivers' padded rows
      if (guard) {
        g.rowLen = C * static_cast<intptr_t>(S);
        g.acc = rows[0] = guarded.room<float>(static_cast<size_t>(g.rowLen), *guard);
        wyq::test::guardNote("%d:%d C%d X0 %u W %u", r.h, r.n, C, X0, W);
      }
      g.accLen = g.rowLen;
      const size_t dElems = static_cast<size_t>(g.dstStep / sizeof(T)) * 2;
      d1.assign(dElems, T(77));
      d2.assign(dElems, T(77));
      d3.assign(dElems, T(77));
      g.dst = reinterpret_cast<uint8_t*>(d1.data());
      ss::dispatch<T, C, R>(g);
      g.dst = reinterpret_cast<uint8_t*>(d2.data());
      ss::reduce<T, C, R>(g);
      g.dst = reinterpret_cast<uint8_t*>(d3.data());
      ss::reduce<T, C, R, PixelRow<T, C, R>>(g);
      for (size_t i = 0; i < dElems; ++i) {
        if (!sameValue(d1[i], d3[i]) || !sameValue(d2[i], d3[i])) {
          ADD_FAILURE() << r.h << ":" << r.n << " C" << C << " size " << sizeof(T) << " X0 " << X0 << " W " << W
                        << " element " << i << ": " << +d1[i] << " (dispatch) and " << +d2[i]
                        << " (table rows) against " << +d3[i];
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
    checkAll<uint8_t, 4, ss::Sum::LeftToRight>(90 + mode, false);
    checkAll<float, 3, ss::Sum::LeftToRight>(80 + mode, false);
  }
  _mm_setcsr(saved);
}

// check(r, seed, side) for each ratio r of kRatios that `take` admits, in every rounding mode, with the
// accumulator row against a no-access page after its last sum and before its first.
template <class Take, class Check>
void guardedInEveryMode(uint64_t seed, Take take, Check check) {
  const uint32_t saved = _mm_getcsr();
  for (uint32_t mode : {_MM_ROUND_NEAREST, _MM_ROUND_DOWN, _MM_ROUND_UP, _MM_ROUND_TOWARD_ZERO}) {
    for (wyq::test::Guard side : {wyq::test::Guard::After, wyq::test::Guard::Before}) {
      for (const Ratio& r : kRatios) {
        if (!take(r)) continue;
        _mm_setcsr((saved & ~uint32_t{_MM_ROUND_MASK}) | mode);
        check(r, ++seed, &side);
        _mm_setcsr(saved);
      }
    }
  }
}

// The four-channel 8u rows of fixed tap counts without a fixed-ratio kernel (two pixels a register where
// the integer registers are 32 bytes, periods of odd pixel counts among them, so that pairs straddle two
// periods; five taps, which the pixel rows decline), with the accumulator row flush against a no-access
// page before its first sum and after its last: every tap read stays within the row, in every rounding
// mode.
TEST(SuperFixedRatio, FourChannelPixelRowsReadOnlyTheirAccumulatorRow) {
  guardedInEveryMode(
      1300, [](const Ratio& r) { return !ss::hasFixed(4, r.h, r.n); },
      [](const Ratio& r, uint64_t seed, const wyq::test::Guard* side) {
        checkRatio<uint8_t, 4, ss::Sum::LeftToRight>(r, true, seed, side);
      });
}

// The one-channel table-driven rows (in the builds without gathers the tap count fixed at compile time
// and a period's sums converted a register at a time), with the accumulator row flush against a
// no-access page before its first sum and after its last, in every rounding mode: 8- and 16-bit
// results, periods of 1 to 213 pixels, two to four taps and five.
TEST(SuperFixedRatio, OneChannelTableRowsReadOnlyTheirAccumulatorRow) {
  guardedInEveryMode(
      1500, [](const Ratio&) { return true; },
      [](const Ratio& r, uint64_t seed, const wyq::test::Guard* side) {
        checkRatio<uint8_t, 1, ss::Sum::OneChannel>(r, true, seed, side);
        checkRatio<int16_t, 1, ss::Sum::OneChannel>(r, true, seed + 5000, side);
      });
}

}  // namespace

// The vertical pass: each accumulator row 0 plus its source rows in order (skipping weight 0, adding
// weight 1 unchanged, else the product added), against that rule element by element, for rows of 1 to 11
// taps (several passes past eight) of weights with zeros and ones among them, every count up to three
// registers and one, 8- and 16-bit and float sources (-0, infinities and NaNs among the floats). And
// bands of two rows shaped as those of 3:2 ((1, c) on rows i, j and (c, 1) on rows j, k, further taps of
// weight 0), which share row j, with the near misses that must not.
template <class T>
void checkRows(const char* what, uint64_t seed, int32_t tv, uint32_t rows, size_t count, const std::vector<int32_t>& off,
               const std::vector<float>& w) {
  std::vector<T> src(count * (off.size() + 3));
  wyq::test::fillRandom(src.data(), src.size(), seed + count, sizeof(T) == 4 ? 0.05 : 0.0);
  std::vector<float> got(rows * count, 12345.0f);
  float* accRows[3] = {got.data(), got.data() + count, got.data() + (rows > 2 ? 2 * count : 0)};
  const intptr_t step = static_cast<intptr_t>(count * sizeof(T));
  ss::vsum<T>(reinterpret_cast<const uint8_t*>(src.data()), step, count, tv, 0, static_cast<uint32_t>(off.size()),
              off.data(), w.data(), accRows);
  for (uint32_t r = 0; r < rows; ++r)
    for (size_t j = 0; j < count; ++j) {
      float x = 0.0f;
      for (uint32_t k = r * tv; k < (r + 1) * tv; ++k) {
        const float s = static_cast<float>(src[static_cast<size_t>(off[k]) * count + j]);
        if (w[k] == 1.0f) x = x + s;
        else if (w[k] != 0.0f) x = s * w[k] + x;
      }
      ASSERT_TRUE(sameValue(got[r * count + j], x))
          << what << " taps " << tv << " count " << count << " row " << r << " element " << j << ": "
          << got[r * count + j] << " against " << x;
    }
}

template <class T>
void checkVerticalPass(uint64_t seed) {
  wyq::test::Rng rng(seed);
  for (int32_t tv = 1; tv <= 11; ++tv) {
    const uint32_t rows = 3, taps = rows * static_cast<uint32_t>(tv);
    for (size_t count = 1; count <= 3 * 32 + 1; ++count) {
      std::vector<int32_t> off(taps);
      std::vector<float> w(taps);
      for (uint32_t k = 0; k < taps; ++k) {
        off[k] = static_cast<int32_t>(rng.below(taps + 1));
        const uint64_t c = rng.below(4);
        w[k] = c == 0 ? 0.0f : c == 1 ? 1.0f : static_cast<float>(rng.unit());
      }
      checkRows<T>("random", seed, tv, rows, count, off, w);
    }
  }
  // Two-row bands: the shape of 3:2 (first source row 0 or 2), then with one thing changed each.
  struct Band {
    const char* what;
    int32_t first, gap0, gap1, gap2;  // rows first, + gap0; first + gap0 + gap1, + gap2
    float a, c, d, b;                  // weights (a, c) and (d, b)
  };
  const float c = static_cast<float>(rng.unit() * 0.9 + 0.05);
  const Band bands[] = {{"3:2", 0, 1, 0, 1, 1.0f, 0.5f, 0.5f, 1.0f},
                        {"3:2 at row 2", 2, 1, 0, 1, 1.0f, c, c, 1.0f},
                        {"weights apart", 0, 1, 0, 1, 1.0f, 0.5f, c, 1.0f},
                        {"first weight not 1", 0, 1, 0, 1, c, 0.5f, 0.5f, 1.0f},
                        {"last weight not 1", 0, 1, 0, 1, 1.0f, 0.5f, 0.5f, c},
                        {"no shared row", 0, 1, 1, 1, 1.0f, 0.5f, 0.5f, 1.0f},
                        {"rows apart", 0, 2, 0, 1, 1.0f, 0.5f, 0.5f, 1.0f},
                        {"weight 1 shared", 0, 1, 0, 1, 1.0f, 1.0f, 1.0f, 1.0f}};
  for (const Band& b : bands) {
    for (int32_t tv = 2; tv <= 4; ++tv) {
      for (size_t count = 1; count <= 3 * 32 + 1; ++count) {
        std::vector<int32_t> off(2 * static_cast<size_t>(tv));
        std::vector<float> w(off.size(), 0.0f);
        const int32_t r1 = b.first + b.gap0, r2 = r1 + b.gap1, r3 = r2 + b.gap2;
        for (int32_t k = 0; k < tv; ++k) off[k] = r1, off[tv + k] = r3;
        off[0] = b.first, off[tv] = r2;
        w[0] = b.a, w[1] = b.c, w[tv] = b.d, w[tv + 1] = b.b;
        // A filler of weight 0 past the taps, where one fits, which the shared band must not read as a tap.
        if (tv > 2 && count % 2 == 0) w[2] = 0.0f, off[2] = r1 + 1;
        checkRows<T>(b.what, seed, tv, 2, count, off, w);
      }
    }
  }
}

TEST(SuperFixedRatio, VerticalPassSumsEachRowsTapsInOrder) {
  checkVerticalPass<uint8_t>(90);
  checkVerticalPass<uint16_t>(91);
  checkVerticalPass<int16_t>(92);
  checkVerticalPass<float>(93);
}

// The 8u one-channel tiles formed straight from the source rows against the accumulator path, bit for
// bit: column ratios with and without byte-window tables, vertical periods of one to four source rows a
// destination row (and more, which the direct path declines) from the resize tables and with arbitrary
// weights (zeros and ones among them), tiles from a period boundary or a pixel and a row after one, every
// width up to three 16-pixel stores and one past and some wider (to past 32 stores), sources flush
// against a no-access page after their last byte and before their first, rows with and without a gap,
// every rounding mode.
namespace {

// Row weights: the resize tables', arbitrary ones (zeros and ones among them), quarters of 0 .. 1, or
// (4:3 rows) the tables' form (1, a), (2 a, 2 a'), (a', 1) with arbitrary a and a'.
enum class RowWeights { Tables, Any, Quarters, Doubled };
struct DirectCase {
  Ratio x, y;
  RowWeights rows;
};

// C channels: the one- and two-channel tiles of directTile8u (each with its sum rule), or the four-channel
// ones of directTile8uC4; where Fused, the 4:3 tiles of fusedTile4x3_8uC4 or (one and two channels)
// fusedTile4x3_8u.
template <int C, bool Fused = false>
void checkDirect(const DirectCase& c, uint32_t mode, uint64_t seed, wyq::test::Guard side, bool& took) {
  const uint32_t h = c.x.h, n = c.x.n, t = static_cast<uint32_t>(ss::tapsOf(c.x.h, c.x.n));
  const uint32_t hv = c.y.h, nv = c.y.n, tv = static_cast<uint32_t>(ss::tapsOf(c.y.h, c.y.n));
  std::vector<int32_t> off(n * t), rowOff(nv * tv);
  std::vector<float> wt(n * t), rowW(nv * tv);
  rz::ownSuperKernel(h, n, t, off.data(), wt.data());
  rz::ownSuperKernel(hv, nv, tv, rowOff.data(), rowW.data());
  wyq::test::Rng rng(seed);
  if (c.rows == RowWeights::Any)
    for (auto& w : rowW) {
      const uint64_t k = rng.below(4);
      w = k == 0 ? 0.0f : k == 1 ? 1.0f : static_cast<float>(rng.unit() * 1.5);
    }
  if (c.rows == RowWeights::Quarters)
    for (auto& w : rowW) w = static_cast<float>(rng.below(5)) * 0.25f;
  if (c.rows == RowWeights::Doubled) {
    const float a = static_cast<float>(0.01 + 0.98 * rng.unit()), b = static_cast<float>(0.01 + 0.98 * rng.unit());
    rowW = {1.0f, a, 2.0f * a, 2.0f * b, b, 1.0f};
  }
  std::vector<uint32_t> widths;
  for (uint32_t w = 1; w <= 3 * 16 + 1; ++w) widths.push_back(w);
  // Wider rows: past the 32 stores from which rows with pixels after their last store are taken too.
  widths.push_back(97), widths.push_back(300), widths.push_back(32 * 16 + 5), widths.push_back(777);
  std::vector<uint8_t> d1, d2;
  for (uint32_t X0 = 0; X0 < 2; ++X0) {
    for (uint32_t Y0 = 0; Y0 < 2; ++Y0) {
      for (uint32_t W : widths) {
        const uint32_t H = 1 + static_cast<uint32_t>(rng.below(2 * nv + 1));
        const uint32_t A = (X0 / n) * h + static_cast<uint32_t>(off[(X0 % n) * t]);
        const uint32_t e = (X0 + W) % n;
        const uint32_t S = ((X0 + W - 1) / n) * h + (e != 0 ? static_cast<uint32_t>(off[e * t - 1]) : h - 1) + 1 - A;
        const uint32_t y0 = (Y0 / nv) * hv + static_cast<uint32_t>(rowOff[(Y0 % nv) * tv]);
        const uint32_t ey = (Y0 + H) % nv;
        const uint32_t spanY =
            ((Y0 + H - 1) / nv) * hv + (ey != 0 ? static_cast<uint32_t>(rowOff[ey * tv - 1]) : hv - 1) + 1 - y0;
        const int step = static_cast<int>(S * C + (W & 1) * 5);
        wyq::test::GuardedImage<uint8_t> img(static_cast<int>(S * C), static_cast<int>(spanY), step, side);
        for (uint32_t r = 0; r < spanY; ++r)
          for (uint32_t j = 0; j < S * C; ++j)
            img.row(static_cast<int>(r))[j] = rng.below(6) == 0 ? static_cast<uint8_t>(255 * rng.below(2))
                                                                 : static_cast<uint8_t>(rng.below(256));
        ss::Geometry g{};
        g.src = img.data();
        g.srcStep = step;
        g.srcY0 = y0;
        g.A = A;
        g.S = S;
        g.dstStep = static_cast<intptr_t>(W * C + 8);
        g.X0 = X0, g.Y0 = Y0, g.W = W, g.H = H;
        g.nv = nv, g.hv = hv, g.tv = tv;
        g.n = n, g.h = h, g.t = t;
        g.scale = (static_cast<float>(n) / static_cast<float>(h)) * (static_cast<float>(nv) / static_cast<float>(hv));
        g.rowOff = rowOff.data(), g.rowW = rowW.data();
        g.colOff = off.data(), g.colW = wt.data();
        const uint32_t bandRows = nv < H ? nv : H;
        g.rowLen = static_cast<intptr_t>((S * C + 31) / 32 * 32);
        std::vector<float> accMem(static_cast<size_t>(g.rowLen) * bandRows + 64 + h * C);
        const uintptr_t pad = 4 * C * static_cast<uintptr_t>((h - A % h) % h);
        const uintptr_t base = reinterpret_cast<uintptr_t>(accMem.data()) + pad;
        g.acc = reinterpret_cast<float*>(((base + 31) & ~uintptr_t{31}) - pad);
        std::vector<float*> rows(bandRows);
        for (uint32_t k = 0; k < bandRows; ++k) rows[k] = g.acc + k * g.rowLen;
        g.accRows = rows.data();
        g.accLen = g.rowLen * bandRows;
        const size_t dBytes = static_cast<size_t>(g.dstStep) * H;
        d1.assign(dBytes, 77);
        d2.assign(dBytes, 77);
        wyq::test::guardNote("direct C%d %d:%d rows %d:%d X0 %u Y0 %u W %u H %u", C, c.x.h, c.x.n, c.y.h, c.y.n,
                             X0, Y0, W, H);
        g.dst = d1.data();
        const uint32_t saved = _mm_getcsr();
        _mm_setcsr((saved & ~uint32_t{_MM_ROUND_MASK}) | mode);
        constexpr ss::Sum R = C == 1 ? ss::Sum::OneChannel : C == 2 ? ss::Sum::EvenOdd : ss::Sum::LeftToRight;
        bool direct;
        if constexpr (C == 4) direct = Fused ? ss::fusedTile4x3_8uC4(g) : ss::directTile8uC4(g);
        else direct = Fused ? ss::fusedTile4x3_8u<C>(g) : ss::directTile8u<C, R>(g, ss::hasFixed(C, c.x.h, c.x.n));
        g.dst = d2.data();
        ss::reduce<uint8_t, C, R>(g);
        _mm_setcsr(saved);
        if (!direct) continue;
        took = true;
        for (size_t i = 0; i < dBytes; ++i) {
          if (d1[i] != d2[i]) {
            ADD_FAILURE() << "C" << C << " columns " << c.x.h << ":" << c.x.n << " rows " << c.y.h << ":" << c.y.n << " X0 " << X0
                          << " Y0 " << Y0 << " W " << W << " H " << H << " byte " << i << ": " << +d1[i]
                          << " direct, " << +d2[i] << " by the accumulator";
            return;
          }
        }
      }
    }
  }
}

// 32f bit patterns of every kind: NaNs with payloads (quiet and signalling), subnormals and zeros of both
// signs, normals near the smallest (whose sums fall below it), infinities, any bits.
uint32_t edgeBits(std::mt19937& g) {
  const uint32_t sign = static_cast<uint32_t>(g() & 1u) << 31;
  switch (g() % 6) {
    case 0: return sign | 0x7F800000u | (1u + g() % 0x7FFFFFu);  // NaN, either kind
    case 1: return sign | (g() & 0x7FFFFFu);                      // subnormal or zero
    case 2: return sign | (0x00800000u + g() % 0x00400000u);      // near the smallest normal
    case 3: return sign | (g() % 4 == 0 ? 0x7F800000u : 0u);      // infinity or zero
    default: return static_cast<uint32_t>(g());
  }
}

// unitPairs32f against pairs32f (which multiplies by the unit weights) at widths 1 … 3 × lanes + 1 and
// heights 1 … 9, one and four channels, sources flush against a guard page after their end and before
// their start, bit patterns of every kind (NaNs with payloads, signalling ones, infinities, zeros of both
// signs, subnormals, normals whose sums are subnormal), every rounding mode with FTZ and DAZ each on and
// off. The unit form takes only rows of whole registers and must leave the others untouched.
template <int C, ss::Sum R>
void checkUnitPairs(std::mt19937& g) {
  using wyq::test::Guard;
  constexpr int L = static_cast<int>(wyq::WYQ_CODE::simd::Lanes<wyq::WYQ_CODE::simd::VF>::kN);
  const int32_t off[2] = {0, 1};
  const float unit[2] = {1.0f, 1.0f};
  wyq::test::GuardedArena mem(4096);
  for (int W = 1; W <= 3 * L + 1; ++W)
    for (int H = 1; H <= 9; ++H)
      for (Guard side : {Guard::After, Guard::Before}) {
        const size_t rowElems = static_cast<size_t>(2 * W * C), n = static_cast<size_t>(W * C);
        float* src = mem.room<float>(rowElems * 2 * H, side);
        for (size_t i = 0; i < rowElems * 2 * H; ++i) {
          const uint32_t b = edgeBits(g);
          std::memcpy(src + i, &b, 4);
        }
        ss::Geometry geo{};
        geo.src = reinterpret_cast<const uint8_t*>(src);
        geo.srcStep = static_cast<intptr_t>(rowElems * sizeof(float));
        geo.dstStep = static_cast<intptr_t>((n + 3) * sizeof(float));
        geo.W = static_cast<uint32_t>(W);
        geo.H = static_cast<uint32_t>(H);
        geo.nv = geo.n = 1, geo.hv = geo.h = 2, geo.tv = geo.t = 2;
        geo.scale = 0.25f;
        geo.rowOff = geo.colOff = off, geo.rowW = geo.colW = unit;
        wyq::test::guardNote("unit pairs C%d W %d H %d", C, W, H);
        for (unsigned csr : {0x1F80u, 0x3F80u, 0x5F80u, 0x7F80u, 0x1FC0u, 0x9F80u, 0x9FC0u, 0xDFC0u, 0xBFC0u}) {
          std::vector<float> got((n + 3) * H, -7.0f), want = got;
          const unsigned saved = _mm_getcsr();
          _mm_setcsr(csr);
          geo.dst = reinterpret_cast<uint8_t*>(got.data());
          const bool took = ss::unitPairs32f<C, R>(geo);
          geo.dst = reinterpret_cast<uint8_t*>(want.data());
          ASSERT_TRUE((ss::pairs32f<C, R>(geo)));
          _mm_setcsr(saved);
          ASSERT_EQ(took, n % L == 0) << "C" << C << " W " << W;
          if (!took) {
            for (float v : got) ASSERT_EQ(v, -7.0f) << "C" << C << " W " << W << " wrote without taking the tile";
            continue;
          }
          ASSERT_TRUE(wyq::test::equalBitsUnlessSanitized(got.data(), want.data(), got.size()))
              << "C" << C << " W " << W << " H " << H << " MXCSR " << std::hex << csr;
        }
      }
}

TEST(SuperFixedRatio, UnitWeightLanesEqualTheWeighedLanes) {
  std::mt19937 g(140);
  checkUnitPairs<1, ss::Sum::OneChannel>(g);
  checkUnitPairs<4, ss::Sum::LeftToRight>(g);
}

}  // namespace

// One channel with its sum rule, and the two interleaved channels of the 4:2:0 chroma planes with theirs.
template <int C, ss::Sum R>
void checkDirectTiles() {
  // Column ratios of two taps (which every build forms directly), of three and four, with windows too
  // wide or periods too long for the tables, and 2:1, which the direct path leaves alone; row periods of
  // one to five weighted rows a destination row.
  // Periods of 213, 171 and 47 pixels end 5, 11 and 15 pixels past their last whole 16-pixel store (with
  // two channels 10, 6 and 14 bytes past their last whole store).
  const Ratio cols[] = {{4, 3},  {3, 2},  {5, 4},     {9, 8},     {2, 1},     {3, 1},  {10, 7},
                        {5, 2},  {64, 51}, {320, 213}, {640, 213}, {256, 171}, {64, 47}};
  const Ratio rowsOf[] = {{4, 3}, {2, 1}, {3, 2}, {3, 1}, {7, 2}, {9, 2}};
  uint64_t seed = C == 1 ? 500 : 2500;
  for (wyq::test::Guard side : {wyq::test::Guard::After, wyq::test::Guard::Before}) {
    for (const Ratio& x : cols) {
      bool took = false;
      for (const Ratio& y : rowsOf) checkDirect<C>({x, y, RowWeights::Tables}, _MM_ROUND_NEAREST, ++seed, side, took);
      checkDirect<C>({x, {4, 3}, RowWeights::Any}, _MM_ROUND_NEAREST, ++seed, side, took);
      checkDirect<C>({x, {7, 2}, RowWeights::Any}, _MM_ROUND_NEAREST, ++seed, side, took);
      for (uint32_t mode : {_MM_ROUND_DOWN, _MM_ROUND_UP, _MM_ROUND_TOWARD_ZERO})
        checkDirect<C>({x, {4, 3}, RowWeights::Tables}, mode, ++seed, side, took);
      // Two taps a pixel in short periods always have tables (2:1 keeps the accumulator's pairs; two
      // channels with four lanes a register keep the fixed-ratio kernels).
      const bool fixedPairs = C == 2 && ss::DirectRows8u<C, R>::PL == 4 && ss::hasFixed(C, x.h, x.n);
      if (x.n <= 8 && x.n > 1 && ss::tapsOf(x.h, x.n) == 2 && !fixedPairs) {
        EXPECT_TRUE(took) << C << " channels " << x.h << ":" << x.n;
      }
      // The long periods are their own table cycles with four lanes a register, and with two channels
      // in every build.
      if ((ss::DirectRows8u<C, R>::PL == 4 || C == 2) && x.n > 32) {
        EXPECT_TRUE(took) << C << " channels " << x.h << ":" << x.n;
      }
    }
  }
}

TEST(SuperFixedRatio, DirectTilesEqualAccumulatorPath) {
  checkDirectTiles<1, ss::Sum::OneChannel>();
  checkDirectTiles<2, ss::Sum::EvenOdd>();
}

// The four-channel integer tiles against the accumulator path, bit for bit: column ratios whose weights are
// quarters, halves or wholes (two taps, which take two pixels a 16-byte half, three and four taps, one
// pixel a half) and ones the path declines (thirds, 2:1, five taps); row periods of one to four weighted
// rows from the tables, quarters of 0 .. 1 (zeros among them) and arbitrary weights, which it declines.
TEST(SuperFixedRatio, FourChannelDirectTilesEqualAccumulatorPath) {
  struct Cols {
    Ratio x;
    bool taken;
  };
  const Cols cols[] = {{{3, 2}, true}, {{5, 4}, true},  {{9, 8}, true},  {{3, 1}, true},  {{5, 2}, true},
                       {{7, 4}, true}, {{4, 1}, true},  {{7, 2}, true},  {{4, 3}, false}, {{2, 1}, false},
                       {{5, 1}, false}, {{8, 3}, false}, {{320, 213}, false}};
  const Ratio rowsOf[] = {{3, 2}, {5, 4}, {3, 1}, {2, 1}, {4, 1}, {4, 3}, {9, 2}};
  uint64_t seed = 900;
  for (wyq::test::Guard side : {wyq::test::Guard::After, wyq::test::Guard::Before}) {
    for (const Cols& x : cols) {
      bool took = false;
      for (const Ratio& y : rowsOf) checkDirect<4>({x.x, y, RowWeights::Tables}, _MM_ROUND_NEAREST, ++seed, side, took);
      checkDirect<4>({x.x, {4, 3}, RowWeights::Any}, _MM_ROUND_NEAREST, ++seed, side, took);
      checkDirect<4>({x.x, {3, 1}, RowWeights::Quarters}, _MM_ROUND_NEAREST, ++seed, side, took);
      for (uint32_t mode : {_MM_ROUND_DOWN, _MM_ROUND_UP, _MM_ROUND_TOWARD_ZERO}) {
        checkDirect<4>({x.x, {3, 2}, RowWeights::Tables}, mode, ++seed, side, took);
        checkDirect<4>({x.x, {5, 4}, RowWeights::Quarters}, mode, ++seed, side, took);
      }
      EXPECT_EQ(took, x.taken) << x.x.h << ":" << x.x.n;
    }
  }
}

// The float tiles of 4:3 columns straight from the source rows against the accumulator path, bit for bit,
// in every build: four channels (two pixels a 32-byte register or one a 16-byte one), one channel and the
// two interleaved ones of the chroma planes (phase planes of 32- and 16-byte steps, the pixels at either
// end alone; every width to three steps and one, so every step tail and store at a row's end); row
// periods of one to four weighted rows from the tables (thirds among them, whose sums depend on the
// order), arbitrary weights (zeros and ones among them) and quarters, and more rows than it takes (9:2);
// other column ratios, which it declines; every rounding mode.
template <int C>
void checkFusedThirds() {
  const Ratio cols[] = {{4, 3}, {5, 3}, {3, 2}, {8, 3}, {320, 213}};
  const Ratio rowsOf[] = {{4, 3}, {3, 2}, {5, 4}, {2, 1}, {3, 1}, {8, 3}, {4, 1}, {9, 2}};
  uint64_t seed = C == 4 ? 1700 : 1700 + 100 * C;
  for (wyq::test::Guard side : {wyq::test::Guard::After, wyq::test::Guard::Before}) {
    for (const Ratio& x : cols) {
      bool took = false;
      for (uint32_t mode : {_MM_ROUND_NEAREST, _MM_ROUND_DOWN, _MM_ROUND_UP, _MM_ROUND_TOWARD_ZERO}) {
        for (const Ratio& y : rowsOf) checkDirect<C, true>({x, y, RowWeights::Tables}, mode, ++seed, side, took);
        checkDirect<C, true>({x, {4, 3}, RowWeights::Any}, mode, ++seed, side, took);
        checkDirect<C, true>({x, {3, 1}, RowWeights::Any}, mode, ++seed, side, took);
        checkDirect<C, true>({x, {3, 1}, RowWeights::Quarters}, mode, ++seed, side, took);
        checkDirect<C, true>({x, {4, 3}, RowWeights::Doubled}, mode, ++seed, side, took);
      }
      EXPECT_EQ(took, x.h == 4 && x.n == 3) << C << " channels " << x.h << ":" << x.n;
    }
  }
}

TEST(SuperFixedRatio, FourChannelFusedThirdsTilesEqualAccumulatorPath) { checkFusedThirds<4>(); }

TEST(SuperFixedRatio, OneAndTwoChannelFusedThirdsTilesEqualAccumulatorPath) {
  checkFusedThirds<1>();
  checkFusedThirds<2>();
  // The one-channel tiles of 4:3 both ways take whole vertical periods three rows at once where the
  // tables have the doubled thirds, which the resize tables do.
  std::vector<int32_t> off(6);
  std::vector<float> wt(6);
  rz::ownSuperKernel(4, 3, 2, off.data(), wt.data());
  ss::Geometry g{};
  g.nv = g.n = 3, g.hv = g.h = 4, g.tv = g.t = 2;
  g.rowOff = g.colOff = off.data(), g.rowW = g.colW = wt.data();
  EXPECT_TRUE(ss::Fused4x3Period8u::fits(g));
}

namespace {

using Entry = StatusCode (*)(const Wyq32f*, int32_t, Wyq32f*, int32_t, Point2D, Size2D, const ResizeSpec*, Wyq8u*);

// The one- and four-channel 32f entries, which take 2:1 tiles in the default environment by lanes of
// their own, against the tile paths they call otherwise: destinations 1 … 3 × lanes + 1 by 1 … 9, whole
// images and tiles at an offset, sources flush against a guard page after their end and before their
// start, destinations with padding between rows that must come back as it was, edgeBits data, the
// default environment and eight others.
template <int C>
void halfAgainstTilePath(std::mt19937& g) {
  using wyq::test::Guard;
  constexpr int L = static_cast<int>(wyq::WYQ_CODE::simd::Lanes<wyq::WYQ_CODE::simd::VF>::kN);
  const Entry lanes = C == 1 ? WYQ_FN(wyqiResizeSuper_32f_C1R) : WYQ_FN(wyqiResizeSuper_32f_C4R);
  const Entry tiles = C == 1 ? WYQ_FN(superTiles_32f_C1R) : WYQ_FN(superTiles_32f_C4R);
  wyq::test::GuardedArena mem(4096);
  for (int W = 1; W <= 3 * L + 1; ++W) {
    for (int H = 1; H <= 9; ++H) {
      const Size2D s{2 * W, 2 * H}, d{W, H};
      int32_t specSize = 0, initSize = 0, bufSize = 0;
      ASSERT_EQ(WYQ_FN(wyqiResizeGetSize_32f)(s, d, ResizeSuper, 0, &specSize, &initSize), StatusOk);
      std::vector<Wyq8u> spec(static_cast<size_t>(specSize));
      auto* sp = reinterpret_cast<ResizeSpec*>(spec.data());
      ASSERT_EQ(WYQ_FN(wyqiResizeSuperInit_32f)(s, d, sp), StatusOk);
      ASSERT_EQ(WYQ_FN(wyqiResizeGetBufferSize_32f)(sp, d, C, &bufSize), StatusOk);
      std::vector<Wyq8u> buf(static_cast<size_t>(bufSize));
      for (Guard side : {Guard::After, Guard::Before}) {
        const size_t srcElems = static_cast<size_t>(s.width) * C * s.height;
        float* src = mem.room<float>(srcElems, side);
        for (size_t i = 0; i < srcElems; ++i) {
          const uint32_t b = edgeBits(g);
          std::memcpy(src + i, &b, 4);
        }
        const int32_t srcStep = s.width * C * 4, dstStep = (W * C + 3) * 4;
        // The whole image, and a tile from (1, 1) where the image has room for one.
        for (int t = 0; t < (W > 1 && H > 1 ? 2 : 1); ++t) {
          const Point2D at{t, t};
          const Size2D size{W - t, H - t};
          const float* tileSrc = src + static_cast<size_t>(2 * t) * s.width * C + static_cast<size_t>(2 * t) * C;
          wyq::test::guardNote("super half C%d W %d H %d tile %d", C, W, H, t);
          for (unsigned csr : {0x1F80u, 0x3F80u, 0x5F80u, 0x7F80u, 0x1FC0u, 0x9F80u, 0x9FC0u, 0xDFC0u, 0xBFC0u}) {
            std::vector<float> got(static_cast<size_t>(W * C + 3) * H, -7.0f), want = got;
            float* g0 = got.data() + static_cast<size_t>(t) * (W * C + 3) + t * C;
            float* w0 = want.data() + static_cast<size_t>(t) * (W * C + 3) + t * C;
            const unsigned saved = _mm_getcsr();
            _mm_setcsr(csr);
            const StatusCode a = lanes(tileSrc, srcStep, g0, dstStep, at, size, sp, buf.data());
            const StatusCode b = tiles(tileSrc, srcStep, w0, dstStep, at, size, sp, buf.data());
            _mm_setcsr(saved);
            ASSERT_EQ(a, b) << "C" << C << " W " << W << " H " << H;
            ASSERT_TRUE(wyq::test::equalBitsUnlessSanitized(got.data(), want.data(), got.size()))
                << "C" << C << " W " << W << " H " << H << " tile " << t << " MXCSR " << std::hex << csr;
          }
        }
      }
    }
  }
}

}  // namespace

TEST(SuperHalf32f, EntriesEqualTheTilePaths) {
  std::mt19937 g(141);
  halfAgainstTilePath<1>(g);
  halfAgainstTilePath<4>(g);
}
