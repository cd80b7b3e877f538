// Shared pieces of the threshold tests: fills that put elements on, around and far from a level (edge
// values of the type included), and one check that runs an out-of-place and an in-place form of a rule
// over every tail length and offset against a reference written from the rule.
#ifndef WYQ_TESTS_SIGNAL_THRESHOLD_REFERENCE_H
#define WYQ_TESTS_SIGNAL_THRESHOLD_REFERENCE_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include "support/random.h"
#include "support/row_sweep.h"

namespace wyq::test::thr {

// Elements of a real type T: the level, its neighbours and its negation, the type's edge values, and
// random values of the level's magnitude.
template <class T>
auto nearLevel(T level) {
  return [level](T* p, size_t n, uint64_t seed) {
    Rng r(seed);
    const std::vector<T>& edges = edgeValues<T>();
    for (size_t i = 0; i < n; ++i) {
      const uint64_t k = r.below(10);
      T v;
      if constexpr (std::is_floating_point_v<T>) {
        const T mag = std::isfinite(level) && level != 0 ? std::fabs(level) : T(1);
        switch (k) {
          case 0: v = level; break;
          case 1: v = std::nextafter(level, T(INFINITY)); break;
          case 2: v = std::nextafter(level, T(-INFINITY)); break;
          case 3: v = -level; break;
          case 4: case 5: v = edges[r.below(edges.size())]; break;
          default: v = static_cast<T>((r.unit() * 4 - 2) * mag);
        }
      } else {
        using W = int64_t;
        const W lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
        auto clampTo = [&](W x) { return static_cast<T>(x < lo ? lo : (x > hi ? hi : x)); };
        switch (k) {
          case 0: v = level; break;
          case 1: v = clampTo(W(level) + 1); break;
          case 2: v = clampTo(W(level) - 1); break;
          case 3: v = clampTo(-W(level)); break;
          case 4: v = edges[r.below(edges.size())]; break;
          case 5: v = static_cast<T>(r.next()); break;
          default: {
            const W mag = W(level) < 0 ? -W(level) : W(level);
            v = clampTo(static_cast<W>(r.below(static_cast<uint64_t>(4 * mag + 3))) - 2 * mag - 1);
          }
        }
      }
      p[i] = v;
    }
  };
}

// call(src, dst, len) and callI(buf, len) against ref(x) per element, both returning StatusOk.
template <class T, class Fill, class Call, class CallI, class Ref>
void checkRule(Fill fill, Call call, CallI callI, Ref ref, rows::Shape shape = rows::Shape::Light) {
  auto want = [&](const T* s, T* w, int n) {
    for (int i = 0; i < n; ++i) w[i] = ref(s[i]);
  };
  rows::sweepRow<T, 1, T, 1>(fill, call, want, shape);
  if (::testing::Test::HasFatalFailure()) return;
  rows::sweepInPlace<T>(fill, callI, want, shape);
}

}  // namespace wyq::test::thr

#endif

namespace wyq::test::thr {

// Complex elements around a level: parts on the level's circle (3-4-5 triples when the level is a
// multiple of 5), inside and outside it, zeros of either sign, part-type edge values, NaN parts.
template <class C, class P>
auto nearLevelComplex(P level) {
  return [level](C* p, size_t n, uint64_t seed) {
    Rng r(seed);
    const std::vector<P>& edges = edgeValues<P>();
    const double l = static_cast<double>(level) > 0 ? static_cast<double>(level) : 1.0;
    for (size_t i = 0; i < n; ++i) {
      const uint64_t k = r.below(8);
      double re, im;
      if (k == 0) {
        re = 0.6 * l, im = (r.below(2) ? -0.8 : 0.8) * l;
      } else if (k == 1) {
        p[i] = C{edges[r.below(edges.size())], edges[r.below(edges.size())]};
        continue;
      } else if (k == 2) {
        p[i] = C{r.below(2) ? P(0) : P(-0.0), r.below(2) ? P(0) : P(-0.0)};
        continue;
      } else {
        const double a = r.unit() * 6.283185307179586, m = l * (0.25 + 1.5 * r.unit());
        re = m * std::cos(a), im = m * std::sin(a);
      }
      if constexpr (std::is_floating_point_v<P>) {
        p[i] = C{static_cast<P>(re), static_cast<P>(im)};
      } else {
        auto clampTo = [](double v) { return static_cast<P>(v > 32767 ? 32767 : (v < -32768 ? -32768 : std::lround(v))); };
        p[i] = C{clampTo(re), clampTo(im)};
      }
    }
  };
}

}  // namespace wyq::test::thr
