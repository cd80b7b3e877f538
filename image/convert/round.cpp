// Single precision to 8u, 8s, 16u and 16s with a rounding mode: 0 toward zero, 1 to nearest with ties to
// even, every other value half away from zero; saturated to the destination range, NaN to its maximum in
// every layout and mode (16u included: one pixel converts alike in C1, C3, C4 and AC4).
//
// The rows run on the signal rounding row at scale factor 0, inside one MXCSR scope for the call: the
// rounding field the mode needs, every exception masked (a NaN or an out-of-range value never traps), DAZ
// and FZ off; on return the caller's control bits and invalid flag are back. AC4 rows gather channels 0 to
// 2 into a local run, so a source alpha neither changes a result nor raises a flag, and the destination
// alpha is never written.
#include "image/convert/convert.h"
#include "signal/convert/convert_round.h"

WYQ_NS_BEGIN
namespace image {
namespace cvt {
namespace {

template <int Channels, class D>
StatusCode roundForm(const float* src, int32_t srcStep, D* dst, int32_t dstStep, Size2D roi, RoundMode mode) {
  if (StatusCode st = checkV1(src, srcStep, dst, dstStep, roi)) return st;
  const cvtround::NanValues<D> nan{cvtround::Bounds<D>::hi, cvtround::Bounds<D>::hi};
  const uint64_t n = static_cast<uint64_t>(roi.width) * (Channels == 0 ? 4 : Channels);
  const uint64_t h = static_cast<uint64_t>(roi.height);
  cvtround::convertRowsIn(cvtround::rndOf(mode), cvtround::Float32<false>{1.0f, 1.0}, nan, [&](auto run) {
    if (Channels == 0)
      eachRow(src, srcStep, dst, dstStep, n, h, true,
              [&](const float* s, D* d, uint64_t m) { gatherRowAC4(s, d, m / 4, run); });
    else
      eachRow(src, srcStep, dst, dstStep, n, h, true,
              [&](const float* s, D* d, uint64_t m) __attribute__((always_inline)) {
                // Rows of up to 2^30 elements (all but the widest) go to the row kernel directly; inline,
                // so that short rows pay no call and no stack frame of their own.
                if (m <= kPieceElems) run(s, d, static_cast<int32_t>(m));
                else inPieces(s, d, m, run);
              });
  });
  return StatusOk;
}

}  // namespace
}  // namespace cvt
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::cvt;

#define WYQ_ROUND(D, L, CH)                                                                                    \
  extern "C" StatusCode WYQ_FN(wyqiConvert_32f##D##_##L##R)(const Wyq32f* src, int32_t srcStep, Wyq##D* dst,   \
                                                             int32_t dstStep, Size2D roiSize, RoundMode roundMode) { \
    return roundForm<CH>(src, srcStep, dst, dstStep, roiSize, roundMode);                                      \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqiConvert_32f##D##_##L##R);
#define WYQ_ROUND_ALL(D) WYQ_ROUND(D, C1, 1) WYQ_ROUND(D, C3, 3) WYQ_ROUND(D, C4, 4) WYQ_ROUND(D, AC4, 0)

WYQ_ROUND_ALL(8u)
WYQ_ROUND_ALL(8s)
WYQ_ROUND_ALL(16u)
WYQ_ROUND_ALL(16s)
