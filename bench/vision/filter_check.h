// The start-up check of the vision filter cases whose rival rounds otherwise (OpenCV's separable and
// Gaussian filters): the general check data, a stated tolerance, and each row saying how far apart the sides
// are on its own data, over an output whose elements may be wider than the source's (8u to 16s).
#ifndef WYQ_BENCH_VISION_FILTER_CHECK_H
#define WYQ_BENCH_VISION_FILTER_CHECK_H

#include <cstdlib>

#include "bench_support.h"
#include "image/image_bench.h"

namespace wyq::bench {

// The span a filter of ch channels from S to D writes (outputSpan).
template <class S, class D>
SpanFn outputSpanOf(int ch) {
  constexpr int in = sizeof(S), out = sizeof(D);
  switch (ch) {
    case 1: return &outputSpan<in, out>;
    case 3: return &outputSpan<3 * in, 3 * out>;
    case 4: return &outputSpan<4 * in, 4 * out>;
  }
  std::abort();
}

// Sources of S, ch channels, outputs of D within `tolerance`; each row says the difference on its own data.
// Tolerance 0: the rival computes our bytes on the check data (exactOn), and the rows say nothing.
template <class S, class D = S>
Verify apartOnEachRow(double tolerance, int ch) {
  if (tolerance == 0) return exactOn<S>();
  return onEachRow(differentOn<D, S>(tolerance), outputSpanOf<S, D>(ch));
}

}  // namespace wyq::bench

#endif
