// Linear resize tiles of 8u (fixed-point or floating-point tables), 16u and 16s images.
#include "image/resize/linear.h"
#include "image/resize/linear_entries.h"

using namespace wyq::WYQ_CODE::image::resize;

// Stamps out linear resize entries for one, three and four channels, passing the shared macro a
// lambda that forwards its arguments to a template with the channel count, and for 16-bit data the
// element type, already fixed.
#define WYQ_RESIZE_LINEAR_8U(C)                                                                       \
  WYQ_RESIZE_LINEAR_ENTRIES(8u, C, Elem::U8, ([](auto... a) { return owniResizeLinearWithHint<C>(a...); }))
// The channel count must be a compile-time constant, since it becomes a template argument inside a
// lambda that captures nothing.
WYQ_RESIZE_LINEAR_8U(1)
WYQ_RESIZE_LINEAR_8U(3)
WYQ_RESIZE_LINEAR_8U(4)

#define WYQ_RESIZE_LINEAR_16(T, U, E, C) \
  WYQ_RESIZE_LINEAR_ENTRIES(T, C, E, ([](auto... a) { return owniResizeLinear<U, C>(a...); }))
WYQ_RESIZE_LINEAR_16(16u, uint16_t, Elem::U16, 1)
WYQ_RESIZE_LINEAR_16(16u, uint16_t, Elem::U16, 3)
WYQ_RESIZE_LINEAR_16(16u, uint16_t, Elem::U16, 4)
WYQ_RESIZE_LINEAR_16(16s, int16_t, Elem::S16, 1)
WYQ_RESIZE_LINEAR_16(16s, int16_t, Elem::S16, 3)
WYQ_RESIZE_LINEAR_16(16s, int16_t, Elem::S16, 4)
