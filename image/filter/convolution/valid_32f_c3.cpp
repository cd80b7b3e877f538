// Direct valid-shape convolution of three-channel 32f images. A kernel narrower than 8 pixels runs one row
// kernel of its width; a wider one runs a pass over its whole groups of eight kernel columns, then the row
// kernel of the kernelWidth mod 8 remaining columns adding onto it. Every destination value receives
// kernel row kernelHeight - 1 first and kernel row 0 last; within a kernel row the groups in order, then
// the remainder. Each product and each sum is rounded to single precision, no fused multiply-add, in the
// caller's floating-point environment; aligned and unaligned rows give the same bits (one body).
//
// Products of one kernel row and one destination value: p_t = image(x + t) * kernel(w - 1 - t) over the
// call's w columns. The last pixel of a row of odd width sums its products first and adds them as one
// (v + R); every other pixel takes them into v one by one in the order its width fixes.
#include "image/filter/convolution/valid_rows.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace convolution {
namespace valid {
namespace {

struct Rows {
  const Wyq8u* img;
  int32_t imageStep;
  const Wyq8u* ker;
  int32_t kernelStep;
  Wyq8u* dst;
  int32_t dstStep;
  const Wyq32f* image(int32_t y) const { return reinterpret_cast<const Wyq32f*>(img + int64_t{y} * imageStep); }
  const Wyq32f* kernel(int32_t r) const { return reinterpret_cast<const Wyq32f*>(ker + int64_t{r} * kernelStep); }
  Wyq32f* out(int32_t y) const { return reinterpret_cast<Wyq32f*>(dst + int64_t{y} * dstStep); }
};

// The whole groups: image columns from 0, kernel columns kw - 1 down to kw - 8G.
void groupPass(const Rows& m, int32_t dw, int32_t dh, int32_t kw, int32_t kh) {
  const int32_t G = kw >> 3;
  for (int32_t y = 0; y < dh; ++y) {
    Wyq32f* const out = m.out(y);
    for (int32_t kr = kh - 1; kr >= 0; --kr) {
      const Wyq32f* img = m.image(y + kh - 1 - kr);
      const Wyq32f* ker = m.kernel(kr);
      for (int32_t g = 0; g < G; ++g)
        rowC3_32f<true, 8>(img + 24 * g, ker + 3 * (kw - 1 - 8 * g), dw, out, kr == kh - 1 && g == 0);
    }
  }
}

// The row kernel of width W over image columns from col0 and kernel columns 0 .. W - 1.
// The first pass over short kernels takes all kernel rows of a destination row together (RowsC3_32f) when
// a row kernel's image rows and destination row would not stay in a 32 KiB first-level cache between
// kernel rows; on shorter rows the pass per kernel row, its taps in registers, is the faster.
template <int W>
void rowPass(const Rows& m, int32_t dw, int32_t dh, int32_t kh, int32_t col0, bool firstPass) {
  if (firstPass && kh <= rows32f::kMaxRows && int64_t{12} * dw * (kh + 1) > 32768) {
    const Wyq32f* ker[rows32f::kMaxRows];
    for (int32_t kr = 0; kr < kh; ++kr) ker[kr] = m.kernel(kr) + 3 * (W - 1);
    const RowsC3_32f<true, W> rows(ker, kh);
    for (int32_t y = 0; y < dh; ++y) {
      const Wyq32f* img[rows32f::kMaxRows];
      for (int32_t kr = 0; kr < kh; ++kr) img[kr] = m.image(y + kh - 1 - kr) + 3 * col0;
      rows(img, dw, m.out(y));
    }
    return;
  }
  for (int32_t y = 0; y < dh; ++y) {
    Wyq32f* const out = m.out(y);
    for (int32_t kr = kh - 1; kr >= 0; --kr)
      rowC3_32f<true, W>(m.image(y + kh - 1 - kr) + 3 * col0, m.kernel(kr) + 3 * (W - 1), dw, out,
                         firstPass && kr == kh - 1);
  }
}

void rowPassOf(const Rows& m, int32_t dw, int32_t dh, int32_t kh, int32_t col0, int32_t w, bool firstPass) {
  switch (w) {
    case 1: rowPass<1>(m, dw, dh, kh, col0, firstPass); break;
    case 2: rowPass<2>(m, dw, dh, kh, col0, firstPass); break;
    case 3: rowPass<3>(m, dw, dh, kh, col0, firstPass); break;
    case 4: rowPass<4>(m, dw, dh, kh, col0, firstPass); break;
    case 5: rowPass<5>(m, dw, dh, kh, col0, firstPass); break;
    case 6: rowPass<6>(m, dw, dh, kh, col0, firstPass); break;
    default: rowPass<7>(m, dw, dh, kh, col0, firstPass); break;
  }
}

}  // namespace

StatusCode valid32fC3(const ConvContext& c) {
  const Rows m{static_cast<const Wyq8u*>(c.pImage), c.imageStep, static_cast<const Wyq8u*>(c.pKernel),
               c.kernelStep, static_cast<Wyq8u*>(c.pDst), c.dstStep};
  const int32_t kw = c.kernelWidth, rem = kw & 7;
  if (kw < 8) {
    rowPassOf(m, c.dstWidth, c.dstHeight, c.kernelHeight, 0, kw, true);
  } else {
    groupPass(m, c.dstWidth, c.dstHeight, kw, c.kernelHeight);
    if (rem) rowPassOf(m, c.dstWidth, c.dstHeight, c.kernelHeight, kw - rem, rem, false);
  }
  return StatusOk;
}

}  // namespace valid
}  // namespace convolution
}  // namespace filter
}  // namespace image
WYQ_NS_END
