// The image arithmetic row kernels of their own against the definition, at every tail length and offset:
// the pattern rows (row element k with value k mod channels, whatever the row's address), the 8u
// four-channel rows merged through the alpha mask, and the single-precision pattern rows; in place too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "../arith_ref.h"
#include "image/arith/arith.h"
#include "image/arith/div.h"
#include "support/random.h"
#include "support/row_sweep.h"

namespace {

namespace ia = wyq::WYQ_CODE::image::arith;
namespace ws = wyq::WYQ_CODE;
using namespace wyq::test;
using namespace wyq::test::rows;
using wyq::test::arith::Op;
using wyq::test::arith::refElem;

template <class K>
constexpr Op opOf() {
  if constexpr (std::is_same_v<K, ws::OpAdd>) return Op::Add;
  if constexpr (std::is_same_v<K, ws::OpSub>) return Op::Sub;
  if constexpr (std::is_same_v<K, ws::OpSubC>) return Op::SubC;
  return Op::Mul;
}

// The class's scale factor and the kernel's shift argument.
struct ClassCase {
  int sf, shift;
};
template <ws::Cls C>
constexpr ClassCase classCase() {
  if constexpr (C == ws::Cls::Plain) return {0, 0};
  if constexpr (C == ws::Cls::One) return {1, 1};
  if constexpr (C == ws::Cls::Pos) return {3, 3};
  if constexpr (C == ws::Cls::Neg) return {-2, 2};
  return {-40, 0};
}

// Rows of len pixels of N channels: a pattern of N values (Pat) or a second row; Alpha keeps element 3 of
// every pixel of the (zeroed) destination.
template <class K, ws::Cls C, class T, int N, bool Pat, bool Alpha>
void patternCase(Shape shape) {
  constexpr ClassCase cc = classCase<C>();
  const std::vector<T> values = {T(3), T(0), T(200 % 128 + 50), T(1)};
  const ia::Pattern<T, N> pat(values.data());
  const std::vector<int> lens = lengthsFor(shape);
  const std::vector<T> second = randomVector<T>(static_cast<size_t>(*std::max_element(lens.begin(), lens.end())) * N, 5);
  const T* b = Pat ? pat.v : second.data();
  auto ref = [&](const T* a, T* want, int len) {
    for (size_t k = 0; k < static_cast<size_t>(len) * N; ++k)
      want[k] = Alpha && k % 4 == 3 ? T(0) : refElem(opOf<K>(), a[k], Pat ? values[k % N] : second[k], cc.sf);
  };
  sweepRow<T, N, T, N>(
      randomFill<T>(0.2),
      [&](const T* a, T* d, int len) {
        ia::blockRow<K, C, T, N, Pat, Alpha>(a, b, d, static_cast<size_t>(len) * N, cc.shift);
        return StatusOk;
      },
      ref, shape);
  if constexpr (!Alpha)
    sweepInPlace<T>(
        randomFill<T>(0.2),
        [&](T* d, int len) {
          ia::blockRow<K, C, T, 1, Pat, false>(d, b, d, static_cast<size_t>(len), cc.shift);
          return StatusOk;
        },
        [&](const T* a, T* want, int len) {
          for (int k = 0; k < len; ++k) want[k] = refElem(opOf<K>(), a[k], Pat ? pat.v[k % ia::kSpan<T, 1>] : second[k], cc.sf);
        },
        Shape::Light);
}

template <class K, class T, int N, bool Pat, bool Alpha>
void everyClass() {
  patternCase<K, ws::Cls::Plain, T, N, Pat, Alpha>(Shape::Full);
  patternCase<K, ws::Cls::One, T, N, Pat, Alpha>(Shape::Light);
  patternCase<K, ws::Cls::Pos, T, N, Pat, Alpha>(Shape::Light);
  patternCase<K, ws::Cls::Neg, T, N, Pat, Alpha>(Shape::Light);
  patternCase<K, ws::Cls::Bound, T, N, Pat, Alpha>(Shape::Light);
}

TEST(ImageArithRows, PatternRows) {
  everyClass<ws::OpAdd, Wyq8u, 3, true, false>();
  everyClass<ws::OpSubC, Wyq8u, 4, true, false>();
  everyClass<ws::OpMul, Wyq16s, 3, true, false>();
  everyClass<ws::OpSubC, Wyq16s, 4, true, false>();
}

TEST(ImageArithRows, AlphaMergedRows) {
  everyClass<ws::OpAdd, Wyq8u, 4, false, true>();
  everyClass<ws::OpSub, Wyq8u, 4, false, true>();
  everyClass<ws::OpMul, Wyq8u, 4, true, true>();
}

template <class K, int N>
void floatPattern() {
  const Wyq32f values[4] = {1.5f, -0.0f, 3.0e38f, -7.25f};
  const ia::Pattern<Wyq32f, N> pat(values);
  sweepRow<Wyq32f, N, Wyq32f, N>(
      randomFill<Wyq32f>(0.2),
      [&](const Wyq32f* a, Wyq32f* d, int len) {
        ia::blockRowF<K, N>(a, pat.v, d, static_cast<size_t>(len) * N);
        return StatusOk;
      },
      [&](const Wyq32f* a, Wyq32f* want, int len) {
        for (size_t k = 0; k < static_cast<size_t>(len) * N; ++k) want[k] = refElem(opOf<K>(), a[k], values[k % N], 0);
      });
}

TEST(ImageArithRows, SinglePrecisionPatternRows) {
  floatPattern<ws::OpAdd, 3>();
  floatPattern<ws::OpSubC, 4>();
  floatPattern<ws::OpMul, 3>();
}

// The cache-bypassing single-precision rows, forced on through the region forms (one row of len pixels),
// against the definition: two images, in place, and constants of every channel count. The row's head
// before the destination's first aligned register and its tail go to the cached kernels, so every offset
// and length moves the split.
template <class F, ia::Lay L>
void streamedRows() {
  constexpr int N = ia::kChannels<L>;
  using K = typename F::Op;
  using KC = typename F::OpC;
  constexpr auto kAlways = ws::image::Stream::Always;
  const Wyq32f values[4] = {1.5f, -0.0f, 3.0e38f, -7.25f};
  const std::vector<int> lens = lengthsFor(Shape::Full);
  const std::vector<Wyq32f> second =
      randomVector<Wyq32f>(static_cast<size_t>(*std::max_element(lens.begin(), lens.end())) * N, 9);
  const auto fill = randomFill<Wyq32f>(0.2);
  sweepRow<Wyq32f, N, Wyq32f, N>(
      fill,
      [&](const Wyq32f* a, Wyq32f* d, int len) {
        const int32_t step = len * N * 4;
        return ia::twoImages<F, Wyq32f, L>(a, step, second.data(), step, d, step, len, 1, 0, kAlways);
      },
      [&](const Wyq32f* a, Wyq32f* want, int len) {
        for (size_t k = 0; k < static_cast<size_t>(len) * N; ++k) want[k] = refElem(opOf<K>(), a[k], second[k], 0);
      });
  sweepRow<Wyq32f, N, Wyq32f, N>(
      fill,
      [&](const Wyq32f* a, Wyq32f* d, int len) {
        const int32_t step = len * N * 4;
        return ia::constImage<F, Wyq32f, L>(a, step, values, d, step, len, 1, 0, false, kAlways);
      },
      [&](const Wyq32f* a, Wyq32f* want, int len) {
        for (size_t k = 0; k < static_cast<size_t>(len) * N; ++k) want[k] = refElem(opOf<KC>(), a[k], values[k % N], 0);
      });
  if constexpr (L == ia::Lay::C1) {
    sweepInPlace<Wyq32f>(
        fill,
        [&](Wyq32f* d, int len) {
          return ia::twoImages<F, Wyq32f, L>(second.data(), 0, d, 0, d, 0, len, 1, 0, kAlways);
        },
        [&](const Wyq32f* a, Wyq32f* want, int len) {
          for (int k = 0; k < len; ++k) want[k] = refElem(opOf<K>(), second[k], a[k], 0);
        });
    sweepInPlace<Wyq32f>(
        fill,
        [&](Wyq32f* d, int len) {
          return ia::constImage<F, Wyq32f, L>(d, 0, values, d, 0, len, 1, 0, true, kAlways);
        },
        [&](const Wyq32f* a, Wyq32f* want, int len) {
          for (int k = 0; k < len; ++k) want[k] = refElem(opOf<KC>(), a[k], values[0], 0);
        });
  }
}

// The streamed 32f division (second source over the row under test): IEEE quotients, a NaN quotient of a
// zero divisor the fixed pattern, and the zero-divisor warning.
template <ia::Lay L>
void streamedDivision() {
  constexpr int N = ia::kChannels<L>;
  const std::vector<int> lens = lengthsFor(Shape::Full);
  std::vector<Wyq32f> second =
      randomVector<Wyq32f>(static_cast<size_t>(*std::max_element(lens.begin(), lens.end())) * N, 11);
  for (size_t k = 0; k < second.size(); k += 7) second[k] = 0;
  sweepRow<Wyq32f, N, Wyq32f, N>(
      randomFill<Wyq32f>(0.3),
      [&](const Wyq32f* a, Wyq32f* d, int len) {
        const int32_t step = len * N * 4;
        const bool zero = std::any_of(a, a + static_cast<size_t>(len) * N, [](Wyq32f x) { return x == 0; });
        const StatusCode st = ia::divBody<Wyq32f, L>(a, step, second.data(), step, d, step, len, 1, 0,
                                                     ws::image::Stream::Always);
        return st == (zero ? WarnDivByZero : StatusOk) ? StatusOk : st;
      },
      [&](const Wyq32f* a, Wyq32f* want, int len) {
        for (size_t k = 0; k < static_cast<size_t>(len) * N; ++k) {
          want[k] = second[k] / a[k];
          if (a[k] == 0 && want[k] != want[k]) {
            const uint32_t pattern = 0x7FBFFFFF;
            std::memcpy(&want[k], &pattern, sizeof pattern);
          }
        }
      });
}

TEST(ImageArithRows, SinglePrecisionStreamedRows) {
  streamedDivision<ia::Lay::C1>();
  streamedDivision<ia::Lay::C3>();
  streamedRows<ia::Add, ia::Lay::C1>();
  streamedRows<ia::Sub, ia::Lay::C3>();
  streamedRows<ia::Mul, ia::Lay::C4>();
  streamedRows<ia::Sub, ia::Lay::C1>();
}

}  // namespace
