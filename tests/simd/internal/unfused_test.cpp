// unfused() keeps a product a separately rounded value. GCC 12's loop vectoriser turns a product followed
// by the alternating subtraction and addition of an interleaved pair into a fused multiply-add-subtract
// even under -ffp-contract=off; this file is compiled at -O3, so in the FMA builds the loops below are
// exactly that case, on inputs where fusing changes the result.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "simd_check.h"

namespace {

using namespace wyq::test::simd_check;
using wyq::test::Rng;

// d[2i] = a[2i] * b[2i] - c[2i], d[2i+1] = a[2i+1] * b[2i+1] + c[2i+1]: the real and imaginary steps of a
// complex product, each product through its own barrier ...
template <class T>
__attribute__((noinline)) void minusPlus(const T* a, const T* b, const T* c, T* d, int pairs) {
  for (int i = 0; i < pairs; ++i) {
    d[2 * i] = unfused(a[2 * i] * b[2 * i]) - c[2 * i];
    d[2 * i + 1] = unfused(a[2 * i + 1] * b[2 * i + 1]) + c[2 * i + 1];
  }
}
// ... and both through one.
template <class T>
__attribute__((noinline)) void minusPlusTogether(const T* a, const T* b, const T* c, T* d, int pairs) {
  for (int i = 0; i < pairs; ++i) {
    T p = a[2 * i] * b[2 * i], q = a[2 * i + 1] * b[2 * i + 1];
    unfused(p, q);
    d[2 * i] = p - c[2 * i];
    d[2 * i + 1] = q + c[2 * i + 1];
  }
}

// The product rounded once: exact in the wide type (twice T's bits or more), then rounded to T.
template <class T, class Wide>
T roundedProduct(T a, T b) {
  return static_cast<T>(static_cast<Wide>(a) * static_cast<Wide>(b));
}

// Pairs whose terms cancel most of the rounded product (c = p or -p, or a neighbour), so that the fused
// result would keep the product's rounding error and differ from the separately rounded one.
template <class T, class Wide>
void cases(size_t pairs, uint64_t seed, std::vector<T>& a, std::vector<T>& b, std::vector<T>& c) {
  Rng r(seed);
  const std::vector<T> x = wyq::test::randomVector<T>(8 * pairs, seed);
  for (size_t i = 0; a.size() < 2 * pairs; ++i) {
    const T ai = x[2 * i % x.size()], bi = x[(2 * i + 1) % x.size()];
    const T p = roundedProduct<T, Wide>(ai, bi);
    const bool minus = a.size() % 2 == 0;  // lane 2i subtracts c, lane 2i+1 adds it
    T ci = minus ? p : -p;
    if (r.below(2)) ci = std::nextafter(ci, T(0));
    const Wide exact =
        static_cast<Wide>(ai) * static_cast<Wide>(bi) + (minus ? -static_cast<Wide>(ci) : static_cast<Wide>(ci));
    const T separate = minus ? p - ci : p + ci;
    if (static_cast<T>(exact) == separate) continue;  // fusing would not show here
    a.push_back(ai), b.push_back(bi), c.push_back(ci);
  }
}

template <class T, class Wide, class F>
void checkSeparatelyRounded(F loop, uint64_t seed) {
  std::vector<T> a, b, c;
  cases<T, Wide>(1000, seed, a, b, c);
  std::vector<T> want(a.size());
  for (size_t i = 0; i < a.size(); ++i) {
    const T p = roundedProduct<T, Wide>(a[i], b[i]);
    want[i] = i % 2 ? p + c[i] : p - c[i];
  }
  for (int pairs : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 1000}) {
    std::vector<T> d(2 * pairs);
    loop(a.data(), b.data(), c.data(), d.data(), pairs);
    expectSame(Match::Bits, d.data(), want.data(), d.size(), std::to_string(pairs) + " pairs", a.data(), b.data(),
               c.data());
  }
}

TEST(SimdUnfused, ProductsStaySeparatelyRoundedInVectorisedLoops) {
  checkSeparatelyRounded<float, long double>(minusPlus<float>, 601);
  checkSeparatelyRounded<double, __float128>(minusPlus<double>, 602);
  checkSeparatelyRounded<float, long double>(minusPlusTogether<float>, 603);
  checkSeparatelyRounded<double, __float128>(minusPlusTogether<double>, 604);
}

}  // namespace
