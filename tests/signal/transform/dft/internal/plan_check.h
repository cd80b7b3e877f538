// Checks shared by the internal tests of the plans that take a transform from the engine's walk (pairPlan,
// modulesFirst): the DFT from its definition in double, and a plan's run on data flush against a guard
// page, out of place and in place.
#ifndef WYQ_TESTS_SIGNAL_TRANSFORM_DFT_PLAN_CHECK_H
#define WYQ_TESTS_SIGNAL_TRANSFORM_DFT_PLAN_CHECK_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "made_spec.h"
#include "support/buffers.h"
#include "support/compare.h"

namespace wyq::test {

// X(k) = sum_m x(m) e^(-+2 pi i m k / n) of the n = x.size() / 2 interleaved values, in double.
template <class T>
std::vector<double> definitionOf(const std::vector<T>& x, bool inv) {
  const int64_t n = static_cast<int64_t>(x.size() / 2);
  std::vector<double> c(n), s(n), y(2 * n);
  for (int64_t m = 0; m < n; ++m) c[m] = std::cos(2 * M_PI * m / n), s[m] = (inv ? 1 : -1) * std::sin(2 * M_PI * m / n);
  for (int64_t k = 0; k < n; ++k) {
    double re = 0, im = 0;
    for (int64_t m = 0, e = 0; m < n; ++m, e = (e + k) % n) {
      re += x[2 * m] * c[e] - x[2 * m + 1] * s[e];
      im += x[2 * m] * s[e] + x[2 * m + 1] * c[e];
    }
    y[2 * k] = re, y[2 * k + 1] = im;
  }
  return y;
}

// plan(inv, spec, src, dst, work) over the spec m, src to dst (each at element offset off of a region flush
// against the guard page on `side`), against want; and in place.
template <class Plan, class T>
void expectGuardedPlan(Plan plan, Made<T>& m, const std::vector<T>& x, const std::vector<T>& want, bool inv,
                       int off, Guard side, GuardedArena& src, GuardedArena& dst) {
  const size_t n = x.size(), pad = 2 * static_cast<size_t>(off);
  std::vector<T> xs(n + pad);
  std::copy(x.begin(), x.end(), xs.begin() + (side == Guard::After ? pad : 0));
  const T* s = src.place(xs, side) + (side == Guard::After ? pad : 0);
  T* d = dst.room<T>(n + pad, side) + (side == Guard::After ? pad : 0);
  std::fill(d, d + n, T(0));
  ASSERT_TRUE(plan(inv, m.h, s, d, m.buf()));
  ASSERT_TRUE(equalBitsUnlessSanitized(d, want.data(), want.size()))
      << (inv ? "inverse" : "forward") << ", offset " << off << (side == Guard::After ? ", guard after" : ", guard before");
  std::copy(x.begin(), x.end(), d);
  ASSERT_TRUE(plan(inv, m.h, d, d, m.buf()));
  ASSERT_TRUE(equalBitsUnlessSanitized(d, want.data(), want.size()))
      << (inv ? "inverse" : "forward") << " in place, offset " << off;
}

}  // namespace wyq::test

#endif
