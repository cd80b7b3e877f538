// Linear resize tiles of 32f (single-precision tables) and 64f (double-precision tables) images.
#include "image/resize/linear.h"
#include "image/resize/linear_entries.h"

using namespace wyq::WYQ_CODE::image::resize;

#define WYQ_RESIZE_LINEAR_F(T, U, E, C) \
  WYQ_RESIZE_LINEAR_ENTRIES(T, C, E, ([](auto... a) { return owniResizeLinear<U, C>(a...); }))
WYQ_RESIZE_LINEAR_F(32f, float, Elem::F32, 1)
WYQ_RESIZE_LINEAR_F(32f, float, Elem::F32, 3)
WYQ_RESIZE_LINEAR_F(32f, float, Elem::F32, 4)
WYQ_RESIZE_LINEAR_F(64f, double, Elem::F64, 1)
WYQ_RESIZE_LINEAR_F(64f, double, Elem::F64, 3)
WYQ_RESIZE_LINEAR_F(64f, double, Elem::F64, 4)
