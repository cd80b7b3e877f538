// Single and double precision to integers with a scale factor and a rounding mode (C1RSfs): the rows run on
// the signal conversions (single precision: the signal rounding row inside one MXCSR scope for the call, one
// row per contiguous image; double precision: one signal call per row); 32f to 32u has an element loop of
// its own.
//
// 32f to 32u, for x * 2^-sf with modes 0 toward zero, 1 nearest with ties to even, other half away:
//   sf = 0:             NaN gives 4294967295; otherwise y = max(x, 0) rounded and saturated.
//   -180 <= sf <= 128:  NaN gives 0 in mode 0 and 4294967295 otherwise; x <= 0 gives 0; y = x * 2^-sf is
//                       exact in double precision (2^-277 <= |y| < 2^308) and is rounded and saturated.
//   sf > 128:           NaN gives 4294967295 and every other value 0.
//   sf < -180:          every x > 0 saturates (2^-149 * 2^181 = 2^32), every other value gives 0.
// Half away adds 0.5 in double precision, exact for every y below 2^32 that a float times a power of two
// can be. The loop runs under a scope that masks every exception and clears DAZ (a subnormal source is a
// value here), restoring the caller's control bits after.
#include "image/convert/convert.h"
#include "signal/convert/convert_round.h"
#include "wyq/wyqsignal.h"

extern "C" decltype(wyqsConvert_64f8u_Sfs) WYQ_FN(wyqsConvert_64f8u_Sfs);
extern "C" decltype(wyqsConvert_64f8s_Sfs) WYQ_FN(wyqsConvert_64f8s_Sfs);
extern "C" decltype(wyqsConvert_64f16u_Sfs) WYQ_FN(wyqsConvert_64f16u_Sfs);
extern "C" decltype(wyqsConvert_64f16s_Sfs) WYQ_FN(wyqsConvert_64f16s_Sfs);

WYQ_NS_BEGIN
namespace image {
namespace cvt {
namespace {

using cvtround::Rnd;

constexpr uint32_t kMax32u = 0xFFFFFFFFu;

inline bool isNan(float x) { return (bitsOf(x) & 0x7FFFFFFFu) > 0x7F800000u; }

// y in [0, 2^32) rounded by the mode; the truncations go through 64 bits and keep the low 32.
template <Rnd R>
inline uint32_t roundBelow32(double y) {
  if (R == Rnd::Zero) return static_cast<uint32_t>(static_cast<int64_t>(y));
  if (R == Rnd::Away) return static_cast<uint32_t>(static_cast<int64_t>(y + 0.5));
  const int64_t t = static_cast<int64_t>(y);
  const double f = y - static_cast<double>(t);
  return static_cast<uint32_t>(t + ((f > 0.5 || (f == 0.5 && (t & 1))) ? 1 : 0));
}

template <Rnd R>
struct To32u {
  double scale;
  uint32_t nan;
  uint32_t operator()(float x) const {
    if (isNan(x)) return nan;
    if (!(x > 0.0f)) return 0;
    const double y = static_cast<double>(x) * scale;
    if (y >= 4294967296.0) return kMax32u;
    return roundBelow32<R>(y);
  }
};
struct Saturate32u {
  uint32_t operator()(float x) const { return !isNan(x) && x > 0.0f ? kMax32u : 0; }
};
struct Nan32u {
  uint32_t operator()(float x) const { return isNan(x) ? kMax32u : 0; }
};

// Element by element, each source read before its destination is written (the in-place form).
template <class F>
void rows32u(const float* src, int32_t srcStep, Wyq32u* dst, int32_t dstStep, Size2D roi, const F& f) {
  for (int32_t y = 0; y < roi.height; ++y) {
    const float* s = rowAt(src, srcStep, y);
    Wyq32u* d = rowAt(dst, dstStep, y);
    if (static_cast<const void*>(s) == static_cast<const void*>(d) || !rowsOverlap(s, d, roi.width))
      mapRow(s, d, roi.width, f);
    else
      serialRow(s, d, roi.width, f);
  }
}

StatusCode convert32f32u(const float* src, int32_t srcStep, Wyq32u* dst, int32_t dstStep, Size2D roi,
                         RoundMode mode, int32_t sf) {
  if (StatusCode st = checkV2(src, dst, roi)) return st;
  const cvtround::MxcsrScope env(cvtround::kKeepRounding);
  if (sf > 128) {
    rows32u(src, srcStep, dst, dstStep, roi, Nan32u{});
  } else if (sf < -180) {
    rows32u(src, srcStep, dst, dstStep, roi, Saturate32u{});
  } else {
    const double scale = cvtround::pow2d(-sf);
    const uint32_t nan = sf != 0 && mode == 0 ? 0 : kMax32u;
    switch (cvtround::rndOf(mode)) {
      case Rnd::Near: rows32u(src, srcStep, dst, dstStep, roi, To32u<Rnd::Near>{scale, nan}); break;
      case Rnd::Zero: rows32u(src, srcStep, dst, dstStep, roi, To32u<Rnd::Zero>{scale, nan}); break;
      case Rnd::Away: rows32u(src, srcStep, dst, dstStep, roi, To32u<Rnd::Away>{scale, nan}); break;
    }
  }
  return StatusOk;
}

// Single precision: V2, then the rows under one scope, as the signal conversion gives them row by row.
template <class D>
StatusCode scaled32f(const float* src, int32_t srcStep, D* dst, int32_t dstStep, Size2D roi, RoundMode mode,
                     int32_t sf) {
  if (StatusCode st = checkV2(src, dst, roi)) return st;
  const Rnd r = cvtround::rndOf(mode);
  cvtround::convert32fRows(r, sf, cvtround::nanOf32f<D>(r), [&](auto run) {
    eachRow(src, srcStep, dst, dstStep, static_cast<uint64_t>(roi.width), static_cast<uint64_t>(roi.height), true,
            [&](const float* s, D* d, uint64_t m) { inPieces(s, d, m, run); });
  });
  return StatusOk;
}

}  // namespace
}  // namespace cvt
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::cvt;

#define WYQ_FLOAT_SFS(S, D)                                                                                  \
  extern "C" StatusCode WYQ_FN(wyqiConvert_##S##D##_C1RSfs)(const Wyq##S* src, int32_t srcStep, Wyq##D* dst, \
                                                             int32_t dstStep, Size2D roiSize, RoundMode roundMode, \
                                                             int32_t scaleFactor) {                          \
    return signalForm(src, srcStep, dst, dstStep, roiSize, false,                                             \
                      [=](const Wyq##S* s, Wyq##D* d, int32_t n) {                                          \
                        WYQ_FN(wyqsConvert_##S##D##_Sfs)(s, d, n, roundMode, scaleFactor);                  \
                      });                                                                                    \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqiConvert_##S##D##_C1RSfs);

WYQ_FLOAT_SFS(64f, 8u)
WYQ_FLOAT_SFS(64f, 8s)
WYQ_FLOAT_SFS(64f, 16u)
WYQ_FLOAT_SFS(64f, 16s)

#define WYQ_SINGLE_SFS(D)                                                                                    \
  extern "C" StatusCode WYQ_FN(wyqiConvert_32f##D##_C1RSfs)(const Wyq32f* src, int32_t srcStep, Wyq##D* dst,  \
                                                             int32_t dstStep, Size2D roiSize, RoundMode roundMode, \
                                                             int32_t scaleFactor) {                          \
    return scaled32f(src, srcStep, dst, dstStep, roiSize, roundMode, scaleFactor);                           \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqiConvert_32f##D##_C1RSfs);

WYQ_SINGLE_SFS(8u)
WYQ_SINGLE_SFS(8s)
WYQ_SINGLE_SFS(16u)
WYQ_SINGLE_SFS(16s)
WYQ_SINGLE_SFS(32s)

extern "C" StatusCode WYQ_FN(wyqiConvert_32f32u_C1RSfs)(const Wyq32f* src, int32_t srcStep, Wyq32u* dst,
                                                        int32_t dstStep, Size2D roiSize, RoundMode roundMode,
                                                        int32_t scaleFactor) {
  return convert32f32u(src, srcStep, dst, dstStep, roiSize, roundMode, scaleFactor);
}
WYQ_CHECK_SIGNATURE(wyqiConvert_32f32u_C1RSfs);
extern "C" StatusCode WYQ_FN(wyqiConvert_32f32u_C1IRSfs)(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize,
                                                         RoundMode roundMode, int32_t scaleFactor) {
  return convert32f32u(srcDst, srcDstStep, reinterpret_cast<Wyq32u*>(srcDst), srcDstStep, roiSize, roundMode,
                       scaleFactor);
}
WYQ_CHECK_SIGNATURE(wyqiConvert_32f32u_C1IRSfs);
