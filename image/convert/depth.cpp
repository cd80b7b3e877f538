// Plain depth conversions: widening (exact; 32-bit integers to single precision under the caller's rounding
// field) and saturating narrowing, in the C1, C3, C4 and AC4 layouts.
//
// C3 and C4 rows are runs of width x channels elements. Forms with a stream rule bypass the cache when the
// bytes read and written exceed 512 KiB and reach the largest cache (the byte count in 64 bits).
#include "image/convert/convert.h"
#include "wyq/wyqsignal.h"

extern "C" decltype(wyqsConvert_8s16s) WYQ_FN(wyqsConvert_8s16s);
extern "C" decltype(wyqsConvert_32s32f_Sfs) WYQ_FN(wyqsConvert_32s32f_Sfs);

WYQ_NS_BEGIN
namespace image {
namespace cvt {
namespace {

// Rows of width x channels elements by the element rule; `streamBytes` per element enter the stream
// decision (0: never streams).
template <Check C, int StreamBytes, bool Merge, class S, class D, class F>
StatusCode runForm(const S* src, int32_t srcStep, D* dst, int32_t dstStep, Size2D roi, int channels, const F& f) {
  if (StatusCode st = check<C>(src, srcStep, dst, dstStep, roi)) return st;
  const uint64_t n = static_cast<uint64_t>(roi.width) * channels, h = static_cast<uint64_t>(roi.height);
  const bool nt = StreamBytes != 0 && streams(Stream::Decide, kFillRule, n * h * StreamBytes, 0);
  if (!nt && h > 1 && ruleRowsApart(src, srcStep, dst, dstStep, n, h, Merge, f)) return StatusOk;
  eachRow(src, srcStep, dst, dstStep, n, h, Merge, [&](const S* s, D* d, uint64_t m) { mapRun(s, d, m, f, nt); });
  return StatusOk;
}

template <Check C, bool Merge, class S, class D, class F>
StatusCode alphaForm(const S* src, int32_t srcStep, D* dst, int32_t dstStep, Size2D roi, const F& f) {
  if (StatusCode st = check<C>(src, srcStep, dst, dstStep, roi)) return st;
  eachRow(src, srcStep, dst, dstStep, static_cast<uint64_t>(roi.width) * 4, static_cast<uint64_t>(roi.height),
          Merge, [&](const S* s, D* d, uint64_t m) { mapRowAC4(s, d, m / 4, f); });
  return StatusOk;
}

}  // namespace
}  // namespace cvt
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::cvt;

#define WYQ_DEPTH_SIG(S, D, L) \
  extern "C" StatusCode WYQ_FN(wyqiConvert_##S##D##_##L##R)(const Wyq##S* src, int32_t srcStep, Wyq##D* dst, \
                                                             int32_t dstStep, Size2D roiSize)
#define WYQ_DEPTH_RUN(S, D, L, CH, CHECK, NT, MERGE, RULE)                                          \
  WYQ_DEPTH_SIG(S, D, L) {                                                                          \
    return runForm<Check::CHECK, NT, MERGE>(src, srcStep, dst, dstStep, roiSize, CH, RULE{});        \
  }                                                                                                 \
  WYQ_CHECK_SIGNATURE(wyqiConvert_##S##D##_##L##R);
#define WYQ_DEPTH_AC4(S, D, CHECK, MERGE, RULE)                                                      \
  WYQ_DEPTH_SIG(S, D, AC4) { return alphaForm<Check::CHECK, MERGE>(src, srcStep, dst, dstStep, roiSize, RULE{}); } \
  WYQ_CHECK_SIGNATURE(wyqiConvert_##S##D##_AC4R);

// The row-kernel pairs: C1 V1, C3 and C4 as `WRAP` (V3 for the channel wrappers, else V1), AC4 V1.
#define WYQ_DEPTH_KERNEL(S, D, WRAP, NT, RULE)        \
  WYQ_DEPTH_RUN(S, D, C1, 1, V1, NT, true, RULE)      \
  WYQ_DEPTH_RUN(S, D, C3, 3, WRAP, NT, true, RULE)    \
  WYQ_DEPTH_RUN(S, D, C4, 4, WRAP, NT, true, RULE)    \
  WYQ_DEPTH_AC4(S, D, V1, true, RULE)

WYQ_DEPTH_KERNEL(8u, 16s, V3, 3, Widen<Wyq16s>)
WYQ_DEPTH_KERNEL(8u, 32s, V3, 5, Widen<Wyq32s>)
WYQ_DEPTH_KERNEL(8u, 32f, V3, 5, Widen<Wyq32f>)
WYQ_DEPTH_KERNEL(8s, 32s, V1, 5, Widen<Wyq32s>)
WYQ_DEPTH_KERNEL(8s, 32f, V1, 5, Widen<Wyq32f>)
WYQ_DEPTH_KERNEL(16s, 32f, V1, 6, Widen<Wyq32f>)
WYQ_DEPTH_KERNEL(16u, 32f, V1, 6, Widen<Wyq32f>)
WYQ_DEPTH_KERNEL(16s, 8u, V3, 3, SaturateTo<Wyq8u>)
WYQ_DEPTH_KERNEL(16u, 8u, V1, 3, SaturateTo<Wyq8u>)
WYQ_DEPTH_KERNEL(32s, 8s, V1, 0, SaturateTo<Wyq8s>)
WYQ_DEPTH_KERNEL(32s, 8u, V1, 0, SaturateTo<Wyq8u>)

// 8u to 16u writes the bytes of 8u to 16s.
WYQ_IMAGE_FORWARD(wyqiConvert_8u16u_C1R, wyqiConvert_8u16s_C1R);
WYQ_DEPTH_RUN(8u, 16u, C3, 3, V3, 3, true, Widen<Wyq16u>)
WYQ_DEPTH_RUN(8u, 16u, C4, 4, V3, 3, true, Widen<Wyq16u>)
#if WYQ_IMAGE_IN(R8)
WYQ_IMAGE_FORWARD(wyqiConvert_8u16u_AC4R, wyqiConvert_8u16s_AC4R);
#else
WYQ_DEPTH_AC4(8u, 16u, V1, true, Widen<Wyq16u>)
#endif

WYQ_DEPTH_RUN(8s, 64f, C1, 1, V1, 0, false, Widen<Wyq64f>)

// Own loops that take any step.
WYQ_DEPTH_RUN(16s, 32s, C1, 1, V2, 0, true, Widen<Wyq32s>)
WYQ_DEPTH_RUN(16s, 32s, C3, 3, V2, 0, false, Widen<Wyq32s>)
WYQ_DEPTH_RUN(16s, 32s, C4, 4, V2, 0, false, Widen<Wyq32s>)
WYQ_DEPTH_AC4(16s, 32s, V2, true, Widen<Wyq32s>)
WYQ_DEPTH_RUN(16u, 32s, C1, 1, V2, 0, true, Widen<Wyq32s>)
WYQ_DEPTH_RUN(16u, 32s, C3, 3, V2, 0, false, Widen<Wyq32s>)
WYQ_DEPTH_RUN(16u, 32s, C4, 4, V2, 0, false, Widen<Wyq32s>)
WYQ_DEPTH_AC4(16u, 32s, V2, false, Widen<Wyq32s>)
WYQ_DEPTH_RUN(16u, 32u, C1, 1, V2, 0, false, Widen<Wyq32u>)
WYQ_DEPTH_RUN(32u, 32f, C1, 1, V2, 0, false, Unsigned32f)

WYQ_DEPTH_SIG(8s, 16s, C1) {
  return signalForm(src, srcStep, dst, dstStep, roiSize, true,
                    [](const Wyq8s* s, Wyq16s* d, int32_t n) { WYQ_FN(wyqsConvert_8s16s)(s, d, n); });
}
WYQ_CHECK_SIGNATURE(wyqiConvert_8s16s_C1R);
WYQ_DEPTH_SIG(32s, 32f, C1) {
  return signalForm(src, srcStep, dst, dstStep, roiSize, true,
                    [](const Wyq32s* s, Wyq32f* d, int32_t n) { WYQ_FN(wyqsConvert_32s32f_Sfs)(s, d, n, 0); });
}
WYQ_CHECK_SIGNATURE(wyqiConvert_32s32f_C1R);
