// Adaptive thresholds of 8u images: argument checks, the shortcuts, the Gauss spec, the buffer size and
// the driver that cuts a region into border strips and an inner region.
//
// A square position outside the readable area (the region widened by r on each side whose in-memory bit
// is set) takes, for BorderRepl, the readable pixel at its coordinates clamped into that area, for
// BorderConst the border value. Strips of depth r on the sides not in memory are copied with their border
// into the buffer and thresholded into result strips there; the inner region is read in the image itself;
// the strips are copied back last, so an in-place call reads source values everywhere. A mask wider or
// higher than the region thresholds a bordered copy of the whole region.
#include <string.h>

#include "image/threshold/adaptive.h"
#include "signal/math/scalar_math.h"

// Compares each pixel of an 8-bit region with a box or Gaussian local mean lowered by delta, and
// writes one of two values. The exported functions forward to shared workers: bufferSize sizes the
// scratch memory, gaussInit fills a spec, and threshold validates arguments, answers the trivial
// cases and hands the rest to drive. The Gauss form needs its spec initialised first, because the
// mask size and weights come from there and not from the call. bufferSize and drive describe the
// same scratch layout, so a change to one must be matched in the other.
struct AdaptiveGaussSpec {
  uint8_t offset;  // the header sits at the block plus this byte
};

WYQ_NS_BEGIN
namespace image {
namespace adaptive {
namespace {

// The bordered source: fetch(y, x) for any region coordinates.
struct Source {
  const uint8_t* src;
  intptr_t ss;
  int32_t y0, y1, x0, x1;  // readable rows y0 .. y1 - 1, columns x0 .. x1 - 1
  bool constant;
  uint8_t value;
  // Replication clamps row and column independently, so a corner position takes the nearest
  // readable corner. With a constant border, one coordinate outside the area is enough to return
  // the border value. If only the top is in memory, fetch(-1, -1) replicates the pixel at row -1,
  // column 0.
  uint8_t fetch(int32_t y, int32_t x) const {
    if (y < y0 || y >= y1 || x < x0 || x >= x1) {
      if (constant) return value;
      y = y < y0 ? y0 : y >= y1 ? y1 - 1 : y;
      x = x < x0 ? x0 : x >= x1 ? x1 - 1 : x;
    }
    return rowAt(src, ss, y)[x];
  }
  // The block of rows y - r .. y + h + r - 1 and columns x - r .. x + w + r - 1, row step w + 2r.
  void block(int32_t y, int32_t x, int32_t h, int32_t w, int32_t r, uint8_t* out) const {
    // The output has no row padding, so callers must pass this same width as the step when they
    // hand the block to a kernel.
    const int32_t bw = w + 2 * r;
    for (int32_t i = 0; i < h + 2 * r; ++i)
      for (int32_t j = 0; j < bw; ++j) out[static_cast<uint64_t>(i) * bw + j] = fetch(y - r + i, x - r + j);
  }
};

void copyRect(const uint8_t* s, intptr_t ss, uint8_t* d, intptr_t ds, int32_t w, int32_t h) {
  for (int32_t y = 0; y < h; ++y) memcpy(rowAt(d, ds, y), rowAt(s, ss, y), static_cast<size_t>(w));
}
void fillRect(uint8_t v, uint8_t* d, intptr_t ds, int32_t w, int32_t h) {
  for (int32_t y = 0; y < h; ++y) memset(rowAt(d, ds, y), v, static_cast<size_t>(w));
}

// Cuts the region so that the image itself is read just where a full square is readable. With W =
// 10, H = 8, m = 5 and no side in memory, r is 2: rows 0-1 and 6-7 become full-width strips,
// columns 0-1 and 8-9 of rows 2-5 become side strips, and the inner region is 6 x 4 at (2, 2).
void drive(const uint8_t* src, intptr_t ss, uint8_t* dst, intptr_t ds, int32_t W, int32_t H, int32_t m,
           const Params& p, uint32_t border, uint8_t bv, uint8_t* buf, bool gauss, bool inPlace) {
  const int32_t r = m / 2;
  // Strips go from one part of the buffer to another, so they use the separate-destination kernel
  // even when the call is in place; the inner region needs the kernel that matches the call.
  const Kernel own = kernelFor(gauss, inPlace, r), strip = kernelFor(gauss, false, r);
  const bool top = border & 0x10, bottom = border & 0x20, left = border & 0x40, right = border & 0x80;
  // With all four sides in memory no border has to be made up, and the kernel can run on the whole
  // image with the buffer as its work area.
  if (top && bottom && left && right) {
    own(src, ss, dst, ds, W, H, p, buf);
    return;
  }
  // A side in memory extends the readable area by exactly r, the furthest a square reaches past
  // the region.
  const Source in{src, ss, top ? -r : 0, bottom ? H + r : H, left ? -r : 0, right ? W + r : W,
                  (border & 0xF) == BorderConst, bv};
  // Opposite strips take 2r = m - 1 rows or columns together, so a region of at least m each way
  // keeps a non-empty inner part. Smaller regions cannot be cut like that.
  if (m > W || m > H) {
    const int32_t A = W + m - 1, B = H + m - 1;
    // The whole source is copied before the kernel writes anything, so this path also works when
    // dst is src.
    in.block(0, 0, H, W, r, buf);
    strip(buf + static_cast<uint64_t>(r) * A + r, A, dst, ds, W, H, p,
          buf + a32(static_cast<uint64_t>(A) * B));
    return;
  }
  // Work area first, then four result strips, then the bordered source copy that the strips reuse
  // in turn. The result strips must stay separate, as they are held until the inner region is
  // done.
  uint8_t* work = buf;
  uint8_t* rTop = work + kernelBytes(m, W);
  uint8_t* rBottom = rTop + a32(static_cast<uint64_t>(r) * W);
  uint8_t* rLeft = rBottom + a32(static_cast<uint64_t>(r) * W);
  uint8_t* rRight = rLeft + a32(static_cast<uint64_t>(r) * H);
  uint8_t* area = rRight + a32(static_cast<uint64_t>(r) * H);
  int32_t y = 0, x = 0, h = H, w = W;
  if (!top) {
    in.block(0, 0, r, W, r, area);
    // The start skips r bordered rows and r columns to reach the first region pixel: for W = 10
    // and r = 2 that is 2 * 14 + 2 = 30. Results are packed with step W.
    strip(area + static_cast<uint64_t>(r) * (W + 2 * r) + r, W + 2 * r, rTop, W, W, r, p, work);
    y += r, h -= r;
  }
  if (!bottom) {
    // y + h - r equals H - r whether or not a top strip was cut, since y and h moved by the same
    // amount.
    in.block(y + h - r, 0, r, W, r, area);
    strip(area + static_cast<uint64_t>(r) * (W + 2 * r) + r, W + 2 * r, rBottom, W, W, r, p, work);
    h -= r;
  }
  // The side strips cover just the rows left between top and bottom, so corners belong to the
  // full-width strips. Their squares still read source rows above and below through the block.
  if (!left) {
    in.block(y, 0, h, r, r, area);
    strip(area + static_cast<uint64_t>(r) * 3 * r + r, 3 * r, rLeft, r, r, h, p, work);
    x += r, w -= r;
  }
  if (!right) {
    in.block(y, x + w - r, h, r, r, area);
    strip(area + static_cast<uint64_t>(r) * 3 * r + r, 3 * r, rRight, r, r, h, p, work);
    w -= r;
  }
  // Must run after all strips are computed, since in place it overwrites source pixels they read,
  // and before they are copied back, since its squares reach r pixels into them.
  own(rowAt(src, ss, y) + x, ss, rowAt(dst, ds, y) + x, ds, w, h, p, work);
  if (!top) copyRect(rTop, W, dst, ds, W, r);
  if (!bottom) copyRect(rBottom, W, rowAt(dst, ds, H - r), ds, W, r);
  // y and h still describe the rows between the top and bottom strips, which is the height the
  // side strips were computed with.
  if (!left) copyRect(rLeft, r, rowAt(dst, ds, y), ds, r, h);
  if (!right) copyRect(rRight, r, rowAt(dst, ds, y) + (W - r), ds, r, h);
}

// The mask sizes whose sums 255 * m * m stay inside 32 bits.
constexpr int32_t kMaxMask = 2901;

// Accepts odd square masks. 2901 is the largest odd size whose sum also fits a signed 32-bit
// integer: 255 * 2901 * 2901 = 2146029255, while 2903 would give 2148989295.
inline StatusCode checkMask(Size2D mask) {
  if (mask.width != mask.height || mask.width < 1 || !(mask.width & 1) || mask.width > kMaxMask) return ErrMaskSize;
  return StatusOk;
}
inline StatusCode checkBorder(int32_t border) {
  // The unsigned conversion turns negative words into large values, so one comparison rejects them
  // too.
  const uint32_t b = static_cast<uint32_t>(border);
  if (b > 0xFF) return ErrBorder;
  // With all four in-memory bits set no border pixel is fetched, so a border kind is not required.
  if (b == 0xF0) return StatusOk;
  const uint32_t kind = b & 0xF;
  return kind == BorderRepl || kind == BorderConst ? StatusOk : ErrBorder;
}

// The size covers all four strips whatever border is used later, as the border is not an argument.
// For m = 3, W = 100, H = 50, S is 320 + 256 + 128 = 704 and the kernel work area is 2080, giving
// 2784 bytes.
StatusCode bufferSize(Size2D roi, Size2D mask, int32_t type, int32_t chans, int32_t* out) {
  if (!out) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (StatusCode st = checkMask(mask)) return st;
  if (type != Elem8u) return ErrDataType;
  if (chans != 1) return ErrChannels;
  const uint64_t m = static_cast<uint64_t>(mask.width), r = m / 2, W = static_cast<uint64_t>(roi.width),
                 H = static_cast<uint64_t>(roi.height);
  // The shared source copy must hold the larger of a 3r x (W + 2r) and a (H + 2r) x 3r block,
  // hence the longer side.
  const uint64_t S = (m > W || m > H) ? a32((m + W - 1) * (m + H - 1))
                                      : a32(3 * r * ((W > H ? W : H) + 2 * r)) + 2 * a32(r * W) + 2 * a32(r * H);
  const uint64_t size = S + kernelBytes(m, W);
  // Checked in 64 bits before narrowing, because the result is returned as an int32_t.
  if (size > 0x7FFFFFFF) return ErrSizeOverflow;
  *out = static_cast<int32_t>(size);
  return StatusOk;
}

inline GaussHeader* headerOf(AdaptiveGaussSpec* s) {
  return reinterpret_cast<GaussHeader*>(reinterpret_cast<uint8_t*>(s) + s->offset);
}

// Builds the header and normalised weights inside the caller's block. The header stores an
// absolute pointer to the weights, so the spec has to be used at the address where it was
// initialised.
StatusCode gaussInit(Size2D roi, Size2D mask, int32_t type, int32_t chans, float sigma, AdaptiveGaussSpec* spec) {
  if (!spec) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (StatusCode st = checkMask(mask)) return st;
  if (type != Elem8u) return ErrDataType;
  if (chans != 1) return ErrChannels;
  const int32_t m = mask.width, r = m / 2;
  // Gives 1 to 8, never 0, so the header cannot cover the offset byte. An address with remainder 3
  // gets 5; an aligned one gets 8.
  spec->offset = static_cast<uint8_t>(8 - reinterpret_cast<uintptr_t>(spec) % 8);
  GaussHeader* h = headerOf(spec);
  float* w = reinterpret_cast<float*>(h + 1);
  h->tag = kGaussTag;
  h->dataType = 1;
  h->channels = 1;
  h->mask = m;
  h->weights = w;
  // A sigma of zero or less selects one derived from the mask: 0.8 for m = 3, 1.1 for m = 5.
  if (sigma <= 0.0f) sigma = ((static_cast<float>(m) - 1.0f) * 0.5f - 1.0f) * 0.3f + 0.8f;
  h->sigma = sigma;
  const float den = sigma * (sigma + sigma);
  float sum = 0.0f;
  // Squaring the distance makes w[k] and w[m - 1 - k] equal, which the kernels' pairwise sums
  // depend on. For m = 3 and sigma 0.8 the raw weights are about 0.458, 1, 0.458, and 0.239,
  // 0.522, 0.239 after scaling.
  for (int32_t k = 0; k < m; ++k) {
    const float d = static_cast<float>(k - r);
    w[k] = wyqsExpOneF(-(d * d) / den);
    sum += w[k];
  }
  const float s = 1.0f / sum;
  for (int32_t k = 0; k < m; ++k) w[k] = w[k] * s;
  return StatusOk;
}

StatusCode threshold(const uint8_t* src, int32_t ss, uint8_t* dst, int32_t ds, Size2D roi, Size2D mask, float delta,
                     uint8_t gt, uint8_t le, int32_t border, uint8_t bv, const AdaptiveGaussSpec* spec, uint8_t* buf,
                     bool gauss, bool inPlace) {
  if (!src || !dst || !buf || (gauss && !spec)) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  // The Gauss entries pass a placeholder mask, so it is checked for box alone.
  if (!gauss)
    if (StatusCode st = checkMask(mask)) return st;
  if (StatusCode st = checkBorder(border)) return st;
  const float* weights = nullptr;
  int32_t m = mask.width;
  if (gauss) {
    const GaussHeader* h = headerOf(const_cast<AdaptiveGaussSpec*>(spec));
    // These tests come before the shortcuts, so a mismatched spec is reported even when delta
    // alone would settle the result.
    if (h->tag != kGaussTag || h->dataType != 1 || h->channels != 1 || !(h->mask & 1) || !h->weights)
      return ErrSpecMismatch;
    m = h->mask;
    weights = h->weights;
  }
  // Shortcuts: no pixel lies more than 255 below a mean that includes it, none at or above one 255 above;
  // a NaN delta compares false everywhere.
  if (delta > 255.0f) return fillRect(gt, dst, ds, roi.width, roi.height), StatusOk;
  // Written as a negation so that NaN lands here along with -255 and below.
  if (!(delta > -255.0f)) return fillRect(le, dst, ds, roi.width, roi.height), StatusOk;
  // The mean of a single pixel is the pixel itself, so s > s - delta reduces to delta > 0; a delta
  // of zero gives le.
  if (m == 1) return fillRect(delta > 0.0f ? gt : le, dst, ds, roi.width, roi.height), StatusOk;
  const Params p{m / 2, delta, gt, le, weights};
  drive(src, ss, dst, ds, roi.width, roi.height, m, p, static_cast<uint32_t>(border), bv, buf, gauss, inPlace);
  return StatusOk;
}

}  // namespace
}  // namespace adaptive
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::adaptive;

extern "C" StatusCode WYQ_FN(wyqiThresholdAdaptiveBoxGetBufferSize)(Size2D roiSize, Size2D maskSize,
                                                                     ElemType dataType, int32_t numChannels,
                                                                     int32_t* pBufferSize) {
  return bufferSize(roiSize, maskSize, dataType, numChannels, pBufferSize);
}
WYQ_CHECK_SIGNATURE(wyqiThresholdAdaptiveBoxGetBufferSize);

extern "C" StatusCode WYQ_FN(wyqiThresholdAdaptiveGaussGetBufferSize)(Size2D roiSize, Size2D maskSize,
                                                                       ElemType dataType, int32_t numChannels,
                                                                       int32_t* pSpecSize, int32_t* pBufferSize) {
  // bufferSize checks the other output pointer and the mask, so the spec size is written only
  // after both have passed.
  if (!pSpecSize) return ErrNullPointer;
  if (StatusCode st = bufferSize(roiSize, maskSize, dataType, numChannels, pBufferSize)) return st;
  // The offset byte and its slack (8), the header, the weights.
  *pSpecSize = static_cast<int32_t>(8 + sizeof(GaussHeader) + 4 * static_cast<uint32_t>(maskSize.width));
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiThresholdAdaptiveGaussGetBufferSize);

extern "C" StatusCode WYQ_FN(wyqiThresholdAdaptiveGaussInit)(Size2D roiSize, Size2D maskSize, ElemType dataType,
                                                              int32_t numChannels, Wyq32f sigma,
                                                              AdaptiveGaussSpec* pSpec) {
  return gaussInit(roiSize, maskSize, dataType, numChannels, sigma, pSpec);
}
WYQ_CHECK_SIGNATURE(wyqiThresholdAdaptiveGaussInit);

extern "C" StatusCode WYQ_FN(wyqiThresholdAdaptiveBox_8u_C1IR)(Wyq8u* pSrcDst, int32_t srcDstStep, Size2D roiSize,
                                                                Size2D maskSize, Wyq32f delta, Wyq8u valueGT,
                                                                Wyq8u valueLE, BorderWord border, Wyq8u borderValue,
                                                                Wyq8u* pBuffer) {
  return threshold(pSrcDst, srcDstStep, pSrcDst, srcDstStep, roiSize, maskSize, delta, valueGT, valueLE, border,
                   borderValue, nullptr, pBuffer, false, true);
}
WYQ_CHECK_SIGNATURE(wyqiThresholdAdaptiveBox_8u_C1IR);

extern "C" StatusCode WYQ_FN(wyqiThresholdAdaptiveBox_8u_C1R)(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst,
                                                               int32_t dstStep, Size2D roiSize, Size2D maskSize,
                                                               Wyq32f delta, Wyq8u valueGT, Wyq8u valueLE,
                                                               BorderWord border, Wyq8u borderValue,
                                                               Wyq8u* pBuffer) {
  // Equal pointers with equal steps select the in-place kernel, matching the C1IR entry; the same
  // pointer with another step does not.
  const bool same = pSrc == pDst && srcStep == dstStep;
  return threshold(pSrc, srcStep, pDst, dstStep, roiSize, maskSize, delta, valueGT, valueLE, border, borderValue,
                   nullptr, pBuffer, false, same);
}
WYQ_CHECK_SIGNATURE(wyqiThresholdAdaptiveBox_8u_C1R);

extern "C" StatusCode WYQ_FN(wyqiThresholdAdaptiveGauss_8u_C1IR)(Wyq8u* pSrcDst, int32_t srcDstStep,
                                                                  Size2D roiSize, Wyq32f delta, Wyq8u valueGT,
                                                                  Wyq8u valueLE, BorderWord border,
                                                                  Wyq8u borderValue,
                                                                  const AdaptiveGaussSpec* pSpec, Wyq8u* pBuffer) {
  // The 1 x 1 mask is a placeholder that threshold replaces with the size stored in the spec.
  return threshold(pSrcDst, srcDstStep, pSrcDst, srcDstStep, roiSize, Size2D{1, 1}, delta, valueGT, valueLE, border,
                   borderValue, pSpec, pBuffer, true, true);
}
WYQ_CHECK_SIGNATURE(wyqiThresholdAdaptiveGauss_8u_C1IR);

extern "C" StatusCode WYQ_FN(wyqiThresholdAdaptiveGauss_8u_C1R)(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst,
                                                                 int32_t dstStep, Size2D roiSize, Wyq32f delta,
                                                                 Wyq8u valueGT, Wyq8u valueLE, BorderWord border,
                                                                 Wyq8u borderValue, const AdaptiveGaussSpec* pSpec,
                                                                 Wyq8u* pBuffer) {
  const bool same = pSrc == pDst && srcStep == dstStep;
  return threshold(pSrc, srcStep, pDst, dstStep, roiSize, Size2D{1, 1}, delta, valueGT, valueLE, border, borderValue,
                   pSpec, pBuffer, true, same);
}
WYQ_CHECK_SIGNATURE(wyqiThresholdAdaptiveGauss_8u_C1R);
