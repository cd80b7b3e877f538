// The adaptive thresholds' kernels and driver: every pixel of an 8u region against a local mean of the
// m x m square centred on it (m = 2r + 1), lowered by delta.
//
// Box: valueGT where N * s > S - T, S the exact integer sum of the square, N = m * m, T = ceil(N * delta)
// with N * delta a single-precision product: exactly s > S / N - delta with that product, in every kernel,
// in place or not. Gauss: valueGT where (float)s > G - delta, G the separable weighted sum in single
// precision in one fixed order (columns first: the symmetric pairs w[k] * (a + b) for k = 0 .. r - 1 and then
// the centre, summed in that order; then the same over the column results along the row), in every
// kernel and build.
#ifndef WYQ_IMAGE_THRESHOLD_ADAPTIVE_H
#define WYQ_IMAGE_THRESHOLD_ADAPTIVE_H

#include "image/image.h"

struct AdaptiveGaussSpec;

WYQ_NS_BEGIN
namespace image {
namespace adaptive {

// The Gauss spec's header, found at the block plus its first byte (1 to 8), 8-byte aligned.
struct GaussHeader {
  uint32_t tag;
  int32_t dataType;
  int32_t channels;
  int32_t mask;
  float sigma;
  const float* weights;  // the header's own weights, right after it
};
constexpr uint32_t kGaussTag = 0x4B61738E;

// What a kernel needs besides the images.
struct Params {
  int32_t r;
  float delta;
  uint8_t gt, le;
  const float* weights;  // Gauss; null for box
};

// A kernel: src is the region's first pixel, rows -r .. h - 1 + r and columns -r .. w - 1 + r readable;
// work holds A((A(m + w - 1) + 4) * m + A(4 * w) * (m + 1)) bytes.
using Kernel = void (*)(const uint8_t* src, intptr_t ss, uint8_t* dst, intptr_t ds, int32_t w, int32_t h,
                        const Params& p, uint8_t* work);

// The kernel of a family (Gauss or box), form (in place or separate destination) and radius (1, 2, other).
Kernel kernelFor(bool gauss, bool inPlace, int32_t r);

inline uint64_t a32(uint64_t x) { return (x + 31) & ~uint64_t{31}; }
// Bytes of the kernel work area for width w.
inline uint64_t kernelBytes(uint64_t m, uint64_t w) { return a32((a32(m + w - 1) + 4) * m + a32(4 * w) * (m + 1)); }

}  // namespace adaptive
}  // namespace image
WYQ_NS_END

#endif
