// Motion-history update: where the silhouette is not 0 (32f: compares unequal to 0.0, so -0 is no motion
// and a NaN is motion) the pixel takes the time stamp; elsewhere a value below timestamp - duration
// (single precision) becomes 0 and any other value stays, bit for bit.
//
// Checks: null pointers, the size, the step lengths, the alignments (16u silhouette to 2, 32f silhouette
// and history to 4), then a negative duration (ErrOutOfRange; a NaN duration and any time stamp pass).
#include "vision/accum/accum.h"

WYQ_NS_BEGIN
namespace accum {
namespace {

template <class S>
struct Motion {
  static constexpr int kBytes = sizeof(S) < 4 ? kMixedBytes : simd::kFloatBytes;
  const S* sr;
  float* hr;
  const S* s;
  float* h;
  int32_t sStep, hStep;
  float ts, limit;

  float* setRow(int32_t y) {
    sr = rowAt(s, sStep, y);
    hr = rowAt(h, hStep, y);
    return hr;
  }
  template <class V>
  WYQ_SIMD_INLINE V vec(int32_t x) const {
    using VI = simd::Vec<int32_t, sizeof(V)>;
    const V m = simd::load<V>(hr + x);
    VI moved;
    if constexpr (sizeof(S) == 4) moved = simd::load<V>(sr + x) != 0.0f;
    else moved = simd::loadWiden<VI, S>(sr + x) != 0;
    const V kept = m < limit ? V{} : m;
    return moved ? simd::splat<V>(ts) : kept;
  }
  WYQ_SIMD_INLINE void one(int32_t x) const {
    if (sr[x] != 0) hr[x] = ts;
    else if (hr[x] < limit) hr[x] = 0.0f;
  }
};

template <class S>
StatusCode motionEntry(const S* sil, int32_t silStep, float* mhi, int32_t mhiStep, Size2D roi, float ts, float dur) {
  if (!sil || !mhi) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (static_cast<int64_t>(silStep) < static_cast<int64_t>(roi.width) * static_cast<int64_t>(sizeof(S)) ||
      static_cast<int64_t>(mhiStep) < static_cast<int64_t>(roi.width) * 4)
    return ErrStep;
  if ((sizeof(S) > 1 && silStep % static_cast<int32_t>(sizeof(S)) != 0) || mhiStep % 4 != 0) return ErrStepAlign;
  if (dur < 0.0f) return ErrOutOfRange;
  Motion<S> op{};
  op.s = sil;
  op.h = mhi;
  op.sStep = silStep;
  op.hStep = mhiStep;
  op.ts = ts;
  op.limit = ts - dur;
  runRegion<float>(op, roi, false);
  return StatusOk;
}

}  // namespace
}  // namespace accum
WYQ_NS_END

using namespace wyq::WYQ_CODE::accum;

#define WYQ_MOTION(t, S)                                                                                       \
  extern "C" StatusCode WYQ_FN(wyqiUpdateMotionHistory_##t##_C1IR)(const S* s, int32_t ss, Wyq32f* h,           \
                                                                   int32_t hs, Size2D r, Wyq32f ts, Wyq32f d) { \
    return motionEntry<S>(s, ss, h, hs, r, ts, d);                                                             \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqiUpdateMotionHistory_##t##_C1IR);
WYQ_MOTION(8u32f, Wyq8u)
WYQ_MOTION(16u32f, Wyq16u)
WYQ_MOTION(32f, Wyq32f)
