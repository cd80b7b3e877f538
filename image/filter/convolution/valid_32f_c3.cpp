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
#include "image/filter/convolution/valid_kernels.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace convolution {
namespace valid {
namespace {

// Group of eight: the storing sum, and the add into v for pixels other than an odd row's last.
inline float groupStore(const float* p) { return ((((p[0] + p[3]) + (p[1] + p[2])) + p[4]) + p[5]) + (p[6] + p[7]); }
inline float groupAdd(float v, const float* p) {
  return (((((v + p[0]) + p[3]) + (p[1] + p[2])) + p[4]) + p[5]) + (p[6] + p[7]);
}

// Row kernels of widths 1 to 7: the storing sum (also the row sum R of an odd row's last pixel) and the
// add into v.
inline float rowStore(const float* p, int32_t w) {
  switch (w) {
    case 1: return p[0];
    case 2: return p[0] + p[1];
    case 3: return p[0] + (p[1] + p[2]);
    case 4: return (p[0] + p[3]) + (p[1] + p[2]);
    case 5: return ((p[0] + p[4]) + p[3]) + (p[1] + p[2]);
    case 6: return (((p[0] + p[3]) + (p[1] + p[2])) + p[4]) + p[5];
    default: return ((((p[0] + p[3]) + (p[1] + p[2])) + p[4]) + p[5]) + p[6];
  }
}
inline float rowAdd(float v, const float* p, int32_t w) {
  switch (w) {
    case 1: return v + p[0];
    case 2: return (v + p[0]) + p[1];
    case 3: return (v + p[0]) + (p[1] + p[2]);
    case 4: return ((v + p[0]) + p[3]) + (p[1] + p[2]);
    case 5: return (((v + p[0]) + p[4]) + p[3]) + (p[1] + p[2]);
    case 6: return (((((v + p[0]) + p[3]) + (p[1] + p[2])) + p[4]) + p[5]);
    default: return ((((((v + p[0]) + p[3]) + (p[1] + p[2])) + p[4]) + p[5]) + p[6]);
  }
}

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
  const bool odd = dw & 1;
  float p[8];
  for (int32_t y = 0; y < dh; ++y) {
    Wyq32f* const out = m.out(y);
    for (int32_t kr = kh - 1; kr >= 0; --kr) {
      const Wyq32f* img = m.image(y + kh - 1 - kr);
      const Wyq32f* ker = m.kernel(kr);
      for (int32_t g = 0; g < G; ++g) {
        const bool store = kr == kh - 1 && g == 0;
        for (int32_t v = 0; v < 3 * dw; ++v) {
          const int32_t ch = v % 3;
          for (int32_t t = 0; t < 8; ++t) p[t] = img[v + 3 * (8 * g + t)] * ker[3 * (kw - 1 - 8 * g - t) + ch];
          if (store) out[v] = groupStore(p);
          else if (odd && v >= 3 * (dw - 1)) out[v] = out[v] + groupStore(p);
          else out[v] = groupAdd(out[v], p);
        }
      }
    }
  }
}

// The row kernel of width w over image columns from col0 and kernel columns 0 .. w - 1.
void rowPass(const Rows& m, int32_t dw, int32_t dh, int32_t kh, int32_t col0, int32_t w, bool firstPass) {
  const bool odd = dw & 1;
  float p[8];
  for (int32_t y = 0; y < dh; ++y) {
    Wyq32f* const out = m.out(y);
    for (int32_t kr = kh - 1; kr >= 0; --kr) {
      const Wyq32f* img = m.image(y + kh - 1 - kr) + 3 * col0;
      const Wyq32f* ker = m.kernel(kr);
      const bool store = firstPass && kr == kh - 1;
      for (int32_t v = 0; v < 3 * dw; ++v) {
        const int32_t ch = v % 3;
        for (int32_t j = 0; j < w; ++j) p[j] = img[v + 3 * j] * ker[3 * (w - 1 - j) + ch];
        if (store) out[v] = rowStore(p, w);
        else if (odd && v >= 3 * (dw - 1)) out[v] = out[v] + rowStore(p, w);
        else out[v] = rowAdd(out[v], p, w);
      }
    }
  }
}

}  // namespace

StatusCode valid32fC3(const ConvContext& c) {
  const Rows m{static_cast<const Wyq8u*>(c.pImage), c.imageStep, static_cast<const Wyq8u*>(c.pKernel),
               c.kernelStep, static_cast<Wyq8u*>(c.pDst), c.dstStep};
  const int32_t kw = c.kernelWidth, rem = kw & 7;
  if (kw < 8) {
    rowPass(m, c.dstWidth, c.dstHeight, c.kernelHeight, 0, kw, true);
  } else {
    groupPass(m, c.dstWidth, c.dstHeight, kw, c.kernelHeight);
    if (rem) rowPass(m, c.dstWidth, c.dstHeight, c.kernelHeight, kw - rem, rem, false);
  }
  return StatusOk;
}

}  // namespace valid
}  // namespace convolution
}  // namespace filter
}  // namespace image
WYQ_NS_END
