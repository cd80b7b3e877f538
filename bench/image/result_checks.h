// Checks of image cases the shared helpers do not cover. For cases whose timed call keeps its result to itself
// (a level, a histogram, moments in a state of the side's own): the side made for the start-up check's image
// also puts the result where the check compares it, in a form both sides share. The rows' own sizes never
// take that branch, so what they time is unchanged.
#ifndef WYQ_BENCH_IMAGE_RESULT_CHECKS_H
#define WYQ_BENCH_IMAGE_RESULT_CHECKS_H

#include "bench_support.h"
#include "image/image_bench.h"

namespace wyq::bench {

// Whether a side is made for the start-up check (shapeOf's check image; no row of a case runs at it).
inline bool forCheck(const ImageShape& s) { return s.width == kCheck.width && s.height == kCheck.height; }

}  // namespace wyq::bench

#endif
