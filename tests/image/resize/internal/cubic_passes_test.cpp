// The four- and six-tap row and column passes (vector bodies with the scalar body finishing the row)
// against the scalar body alone, at every length 1 … 131: every element type, channel count and tap
// count, float and fixed point, sources ending exactly at the last tap read, outputs with sentinel margins, monotone and
// scattered column tables, extreme and NaN weights and sums, the four rounding modes. The border strips of
// 16-bit tiles through the inner kernel against the strips pixel by pixel.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "image/resize/cubic.h"
#include "support/buffers.h"

namespace {

namespace rz = wyq::WYQ_CODE::image::resize;

// Each check draws random input from a fixed-seed generator, hands the same input to two
// implementations writing into identically prefilled buffers, and compares the buffers over their
// full size, so a write outside the row shows up as well as a wrong result. The row and column
// checks set the full pass against its scalar body, while the band check sets the buffered border
// kernel against the per-pixel strips on a source with guarded edges. Template parameters choose
// taps K, channels C, element type T and arithmetic A, which supplies the buffer and weight types.
// The tests that vary the rounding mode change state outliving them, so they save it first and put
// it back afterwards.
constexpr uint32_t kMaxLen = 2 * 64 + 3;
constexpr int kMargin = 8;

// Integers are drawn as int32_t because the standard distribution does not accept 8-bit types; T
// must therefore have a range that fits in int32_t. Floats stay finite, so a NaN in a row pass can
// only come from a weight.
template <class T>
T randomElem(std::mt19937& g) {
  if constexpr (std::is_same_v<T, float>) {
    return std::uniform_real_distribution<float>(-1000.0f, 1000.0f)(g);
  } else {
    return static_cast<T>(std::uniform_int_distribution<int32_t>(std::numeric_limits<T>::min(),
                                                                 std::numeric_limits<T>::max())(g));
  }
}

// Bit-equal, or both NaN (a NaN's payload depends on operand order the compiler may swap).
template <class B>
bool same(B a, B b) {
  // Only a NaN differs from itself. Everything else is compared by bits, so +0 and -0 count as
  // different.
  if constexpr (std::is_same_v<B, float>) {
    if (a != a && b != b) return true;
  }
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// A weight, mostly ordinary, sometimes extreme or NaN.
float randomWeight(std::mt19937& g) {
  // Each special value comes up about once in 64 draws. 1e-40f lies below the smallest normal
  // float, so it exercises subnormal input.
  const uint32_t r = g() % 64;
  if (r == 0) return std::numeric_limits<float>::quiet_NaN();
  if (r == 1) return 1e30f;
  if (r == 2) return -1e30f;
  if (r == 3) return 1e-40f;
  return std::uniform_real_distribution<float>(-0.5f, 1.5f)(g);
}

template <int K, int C, class T, class A = rz::FloatArith>
void checkRowPass(bool scattered) {
  using Buf = typename A::Buf;
  // Taps to the left of the indexed pixel: 1 for K = 4, 2 for K = 6.
  constexpr int lead = K / 2 - 1;
  std::mt19937 g(K * 100 + C * 10 + (scattered ? 1 : 0) + static_cast<int>(sizeof(T)));
  for (uint32_t width = 1; width <= kMaxLen; ++width) {
    std::vector<int32_t> xIndex(width);
    int32_t at = 0, maxIdx = 0;
    for (uint32_t j = 0; j < width; ++j) {
      // Scattered indices jump anywhere in 0 to 261, backwards too. The others advance by 0, 1 or
      // 2, so neighbouring columns may share an index but never go back.
      if (scattered)
        at = static_cast<int32_t>(g() % (2 * kMaxLen));
      else
        at += static_cast<int32_t>(g() % 3);
      // The table holds element offsets, not pixels, hence the factor C.
      xIndex[j] = at * C;
      maxIdx = xIndex[j] > maxIdx ? xIndex[j] : maxIdx;
    }
    // The row starts lead pixels before index 0 and ends with the last channel of the last tap read.
    std::vector<T> src(static_cast<size_t>(maxIdx) + (K / 2 + 1) * C + lead * C);
    for (T& v : src) v = randomElem<T>(g);
    // With K = 4, C = 3 and maxIdx = 6, src has 6 + 9 + 3 = 18 elements and row starts at src[3].
    // The last tap's last channel is row[6 + 6 + 2], which is src[17], the final element.
    const T* row = src.data() + lead * C;
    std::vector<typename A::W> w(static_cast<size_t>(K) * width);
    for (auto& v : w) {
      // Only one float weight in eight goes through randomWeight, so NaN stays rare enough for
      // most pixels to compare ordinary numbers. Fixed-point weights cover all of int16_t.
      if constexpr (std::is_same_v<Buf, float>)
        v = g() % 8 == 0 ? randomWeight(g) : std::uniform_real_distribution<float>(-0.5f, 1.5f)(g);
      else
        v = randomElem<int16_t>(g);
    }
    const size_t n = static_cast<size_t>(width) * C;
    std::vector<Buf> got(n + 2 * kMargin, Buf(-7)), want(n + 2 * kMargin, Buf(-7));
    rz::rowPass<K, C, A>(row, width, xIndex.data(), w.data(), got.data() + kMargin);
    rz::rowPassScalar<K, C, A>(row, 0, width, xIndex.data(), w.data(), want.data() + kMargin);
    // The loop covers the margins too, where both buffers must still hold -7.
    for (size_t i = 0; i < got.size(); ++i)
      ASSERT_TRUE(same(got[i], want[i])) << "K " << K << " C " << C << " width " << width << " at " << i;
  }
}

template <class T>
void checkRowPasses() {
  for (bool scattered : {false, true}) {
    checkRowPass<4, 1, T>(scattered);
    checkRowPass<4, 3, T>(scattered);
    checkRowPass<4, 4, T>(scattered);
    checkRowPass<6, 1, T>(scattered);
    checkRowPass<6, 3, T>(scattered);
    checkRowPass<6, 4, T>(scattered);
  }
}

TEST(CubicPasses, RowPassVectorEqualsScalar) {
  checkRowPasses<uint8_t>();
  checkRowPasses<uint16_t>();
  checkRowPasses<int16_t>();
  checkRowPasses<float>();
  for (bool scattered : {false, true}) {
    checkRowPass<4, 1, uint8_t, rz::Q14Arith>(scattered);
    checkRowPass<4, 3, uint8_t, rz::Q14Arith>(scattered);
    checkRowPass<4, 4, uint8_t, rz::Q14Arith>(scattered);
    checkRowPass<6, 1, uint8_t, rz::Q14Arith>(scattered);
    checkRowPass<6, 3, uint8_t, rz::Q14Arith>(scattered);
    checkRowPass<6, 4, uint8_t, rz::Q14Arith>(scattered);
  }
}

// T is the output type here; the rows being combined are already in A's buffer type.
template <int K, class A, class T>
void checkColPass(std::mt19937& g) {
  using Buf = typename A::Buf;
  for (uint32_t len = 1; len <= kMaxLen; ++len) {
    std::vector<std::vector<Buf>> rows(K, std::vector<Buf>(len));
    const Buf* rowPtr[K];
    for (int k = 0; k < K; ++k) {
      for (Buf& v : rows[k]) {
        if constexpr (std::is_same_v<Buf, float>) {
          const uint32_t r = g() % 64;
          // Values of 3e38 are close to the float maximum, so weighted sums can reach infinity or,
          // with opposite signs, NaN. The ordinary range passes both ends of uint8_t and uint16_t,
          // so the conversion has to clamp.
          v = r == 0 ? std::numeric_limits<float>::quiet_NaN() : r == 1 ? 3e38f : r == 2 ? -3e38f
              : std::uniform_real_distribution<float>(-100.0f, 70000.0f)(g);
        } else {
          v = randomElem<Buf>(g);
        }
      }
      rowPtr[k] = rows[k].data();
    }
    typename A::W w[K];
    for (auto& v : w) {
      // A length has just K weights, so each float one may be extreme. In fixed point, -32768,
      // whose negation does not fit int16_t, is forced one time in eight, as a uniform draw would
      // hardly ever hit it.
      if constexpr (std::is_same_v<Buf, float>)
        v = randomWeight(g);
      else
        v = g() % 8 == 0 ? int16_t{-32768} : randomElem<int16_t>(g);
    }
    std::vector<T> got(len + 2 * kMargin, T(77)), want(len + 2 * kMargin, T(77));
    rz::colPass<K, A>(got.data() + kMargin, len, w, rowPtr);
    rz::colPassScalar<K, A>(want.data() + kMargin, 0, len, w, rowPtr);
    for (size_t i = 0; i < got.size(); ++i)
      ASSERT_TRUE(same(got[i], want[i])) << "K " << K << " len " << len << " at " << i;
  }
}

TEST(CubicPasses, ColumnPassVectorEqualsScalar) {
  // A failed ASSERT returns only from the helper, so the restore below is still reached.
  const unsigned saved = _MM_GET_ROUNDING_MODE();
  std::mt19937 g(5);
  for (unsigned mode : {_MM_ROUND_NEAREST, _MM_ROUND_DOWN, _MM_ROUND_UP, _MM_ROUND_TOWARD_ZERO}) {
    _MM_SET_ROUNDING_MODE(mode);
    checkColPass<4, rz::FloatArith, uint8_t>(g);
    checkColPass<4, rz::FloatArith, uint16_t>(g);
    checkColPass<4, rz::FloatArith, int16_t>(g);
    checkColPass<4, rz::FloatArith, float>(g);
    checkColPass<6, rz::FloatArith, uint8_t>(g);
    checkColPass<6, rz::FloatArith, uint16_t>(g);
    checkColPass<6, rz::FloatArith, int16_t>(g);
    checkColPass<6, rz::FloatArith, float>(g);
  }
  _MM_SET_ROUNDING_MODE(saved);
  checkColPass<4, rz::Q14Arith, uint8_t>(g);
  checkColPass<6, rz::Q14Arith, uint8_t>(g);
}

// Destination width w, height h, each in-memory side combination: borderBands against borderStrips on a
// source that ends at a guard page after its last or before its first pixel on the sides not in memory
// (margins of K pixels on the others), with the tile's counts worked out as the tile driver does.
template <int K, int C, class T>
void checkBands(wyq::test::GuardedArena& mem, std::mt19937& g) {
  using wyq::test::Guard;
  constexpr int lead = K / 2 - 1, M = K;
  constexpr int kMaxW = 3 * 4 + 1;
  std::vector<float> bufMem(static_cast<size_t>(K) * kMaxW * C + 64);
  float* bufs[K];
  for (int k = 0; k < K; ++k) bufs[k] = bufMem.data() + static_cast<size_t>(k) * kMaxW * C;
  // Maps destination centres to source indices and counts those whose taps cross either end. For
  // src = 4, dst = 8, K = 4 the indices are -1, 0, 0, 1, 1, 2, 2, 3, giving leadN = 3 (below 1)
  // and tailN = 3 (2 or more). Sources have at least K pixels, so no index counts at both ends.
  auto axis = [](int src, int dst, std::vector<int32_t>& idx, int32_t& leadN, int32_t& tailN) {
    idx.resize(static_cast<size_t>(dst));
    leadN = tailN = 0;
    for (int i = 0; i < dst; ++i) {
      const double x = (i + 0.5) * src / dst - 0.5;
      // The cast truncates toward zero and would turn -0.25 into 0; x never goes below -0.5, so -1
      // is the right floor.
      idx[static_cast<size_t>(i)] = static_cast<int32_t>(x < 0 ? -1 : x);
      leadN += idx[static_cast<size_t>(i)] < lead;
      tailN += idx[static_cast<size_t>(i)] >= src - K / 2;
    }
  };
  for (int w = 1; w <= kMaxW; ++w)
    for (int h = 1; h <= 9; ++h)
      for (int srcW : {std::max(K, (w + 1) / 2), std::max(K, 2 * w + 1)})
        for (int sides = 0; sides < 16; ++sides)
          for (Guard side : {Guard::After, Guard::Before}) {
            const int srcH = std::max(K, (h + 1) / 2);
            // One bit per side that has real pixels beyond it: sides = 5 means top and left.
            const bool inT = sides & 1, inB = sides & 2, inL = sides & 4, inR = sides & 8;
            std::vector<int32_t> xi, yi;
            int32_t leadX, tailX, leadY, tailY;
            axis(srcW, w, xi, leadX, tailX);
            axis(srcH, h, yi, leadY, tailY);
            // Scaled only after axis has counted, because the counts compare pixel indices.
            for (auto& v : xi) v *= C;
            const int mL = inL ? M : 0, mR = inR ? M : 0, mT = inT ? M : 0, mB = inB ? M : 0;
            const int step = (srcW + mL + mR) * C, rows = srcH + mT + mB;
            T* all = mem.room<T>(static_cast<size_t>(step) * rows, side);
            for (int i = 0; i < step * rows; ++i) all[i] = randomElem<T>(g);
            // For K = 4, C = 1, srcW = 4 and sides = 5, step is 8 and src is all + 4 * 8 + 4, the
            // first pixel inside the margins.
            const T* src = all + static_cast<intptr_t>(mT) * step + mL * C;
            std::vector<float> xw(static_cast<size_t>(K) * w), yw(static_cast<size_t>(K) * h);
            for (auto& v : xw) v = std::uniform_real_distribution<float>(-0.5f, 1.5f)(g);
            for (auto& v : yw) v = std::uniform_real_distribution<float>(-0.5f, 1.5f)(g);
            // A side in memory needs no border strip, since its taps read the margin pixels.
            const int32_t top = inT ? 0 : std::min(leadY, h), bottom = inB ? 0 : std::min(tailY, h);
            const int32_t left = inL ? 0 : std::min(leadX, w), right = inR ? 0 : std::min(tailX, w);
            // Three spare elements per row keep the value 77 and are compared with the rest, so a
            // write past a row's end is caught.
            const int dStep = w * C + 3;
            std::vector<T> got(static_cast<size_t>(dStep) * h + 8, T(77)), want = got;
            wyq::test::guardNote("bands K %d C %d %dx%d from %dx%d sides %d", K, C, w, h, srcW, srcH, sides);
            rz::borderBands<K, C, rz::FloatArith>(src, got.data(), step, dStep, 0, 0, srcW, srcH, 0, 0, w, h,
                                                 yi.data(), xi.data(), yw.data(), xw.data(), top, bottom, left,
                                                 right, bufs);
            rz::borderStrips<K, C, rz::FloatArith>(src, want.data(), step, dStep, 0, 0, srcW, srcH, 0, 0, w, h,
                                                  yi.data(), xi.data(), yw.data(), xw.data(), top, bottom, left,
                                                  right);
            ASSERT_EQ(got, want) << "K " << K << " C " << C << " " << w << "x" << h << " from " << srcW << "x"
                                 << srcH << " sides " << sides;
          }
}

TEST(CubicBorderBands, MatchTheStripsPixelByPixel) {
  wyq::test::GuardedArena mem(4096);
  std::mt19937 g(140);
  const unsigned saved = _MM_GET_ROUNDING_MODE();
  // The generator runs on across modes, so each mode sees different data.
  for (unsigned mode : {_MM_ROUND_NEAREST, _MM_ROUND_DOWN}) {
    _MM_SET_ROUNDING_MODE(mode);
    checkBands<4, 1, uint16_t>(mem, g);
    checkBands<4, 3, int16_t>(mem, g);
    checkBands<4, 4, uint16_t>(mem, g);
    checkBands<6, 1, int16_t>(mem, g);
    checkBands<6, 3, uint16_t>(mem, g);
    checkBands<6, 4, int16_t>(mem, g);
  }
  _MM_SET_ROUNDING_MODE(saved);
}

}  // namespace
