// Widening conversions: integers to single and double precision, sign extension between integer types,
// single to double precision, and the scaled forms that multiply by 2^-sf on the way.
//
// Every result is exact except 32s -> 32f, which rounds magnitudes above 2^24 under the caller's rounding
// field (the conversion instruction's own rule). The scale factors are clamped so that the largest source
// magnitude times the largest scale stays finite and 1 times the smallest scale is still a normal number;
// each product is then exact, whatever the caller's rounding field, flush-to-zero or denormals-are-zero.
#include <stdint.h>

#include "frame/export.h"
#include "signal/elementwise.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

template <class S, class D>
inline void widen(const S* src, D* dst, int32_t len) {
  mapRow(src, dst, len, [](S v) { return static_cast<D>(v); });
}

template <class S, class D>
inline void widenScaled(const S* src, D* dst, int32_t len, D scale) {
  mapRow(src, dst, len, [scale](S v) { return static_cast<D>(v) * scale; });
}

inline int32_t clampSf(int32_t sf, int32_t lo, int32_t hi) { return sf < lo ? lo : (sf > hi ? hi : sf); }

// 2^-sf from its exponent bits.
inline float scale32f(int32_t sf) { return floatOf(static_cast<uint32_t>(0x3F800000 - sf * (1 << 23))); }
inline double scale64f(int32_t sf) {
  return doubleOf(static_cast<uint64_t>(static_cast<uint32_t>(0x3FF00000 - sf * (1 << 20))) << 32);
}

}  // namespace

void ownwyqsCnvrt_8s32f(const Wyq8s* s, Wyq32f* d, int32_t n) { widen(s, d, n); }
void ownwyqsCnvrt_8u32f(const Wyq8u* s, Wyq32f* d, int32_t n) { widen(s, d, n); }
void ownwyqsCnvrt_16s32f(const Wyq16s* s, Wyq32f* d, int32_t n) { widen(s, d, n); }
void ownwyqsCnvrt_16u32f(const Wyq16u* s, Wyq32f* d, int32_t n) { widen(s, d, n); }
void ownwyqsCnvrt_32s32f(const Wyq32s* s, Wyq32f* d, int32_t n) { widen(s, d, n); }
void ownwyqsCnvrt_32s64f(const Wyq32s* s, Wyq64f* d, int32_t n) { widen(s, d, n); }
void ownsConvert_8s16s_R2(const Wyq8s* s, Wyq16s* d, int32_t n) { widen(s, d, n); }
void ownsConvert_16s32s_R2(const Wyq16s* s, Wyq32s* d, int32_t n) { widen(s, d, n); }
void ownsConvert_32f64f_R2(const Wyq32f* s, Wyq64f* d, int32_t n) { widen(s, d, n); }
void ownsConvert_16s32f_R2(const Wyq16s* s, Wyq32f* d, int32_t n) { widen(s, d, n); }
void ownsConvert_16s64f_R2(const Wyq16s* s, Wyq64f* d, int32_t n) { widen(s, d, n); }
void ownsConvert_16s32f_Sfs_R2(const Wyq16s* s, Wyq32f* d, int32_t n, const Wyq32f* scale) {
  widenScaled(s, d, n, *scale);
}
void ownsConvert_16s64f_Sfs_R2(const Wyq16s* s, Wyq64f* d, int32_t n, const Wyq64f* scale) {
  widenScaled(s, d, n, *scale);
}

// The two 32s scaled forms run in ascending index order, each element read before its result is stored,
// so converting in place works (32s -> 32f) and overlapping buffers give the element-by-element result.
// Scale factor 0 is the plain conversion (no multiplication); the overlap test holds for it too.
template <class D>
inline void convert32sScaled(const Wyq32s* s, D* d, int32_t n, int32_t sf, D scale) {
  if (sf == 0) {
    if (rowsOverlap(s, d, n))
      serialRow(s, d, n, [](Wyq32s v) { return static_cast<D>(v); });
    else
      widen(s, d, n);
    return;
  }
  if (rowsOverlap(s, d, n))
    serialRow(s, d, n, [scale](Wyq32s v) { return static_cast<D>(v) * scale; });
  else
    widenScaled(s, d, n, scale);
}
void ownsConvert_32s32f_Sfs(const Wyq32s* s, Wyq32f* d, int32_t n, int32_t sf) {
  convert32sScaled(s, d, n, sf, scale32f(clampSf(sf, -96, 126)));
}
void ownsConvert_32s64f_Sfs(const Wyq32s* s, Wyq64f* d, int32_t n, int32_t sf) {
  convert32sScaled(s, d, n, sf, scale64f(clampSf(sf, -992, 1022)));
}

float ownsScale_16s32f(int32_t sf) { return scale32f(clampSf(sf, -112, 126)); }
double ownsScale_16s64f(int32_t sf) { return scale64f(clampSf(sf, -1008, 1022)); }

WYQ_NS_END

namespace {
namespace k = wyq::WYQ_CODE;

template <class S, class D>
inline StatusCode checked(const S* src, D* dst, int len) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  return StatusOk;
}
}  // namespace

#define WYQ_WIDEN_ENTRY(name, S, D, kernel)                                  \
  extern "C" StatusCode WYQ_FN(name)(const S* src, D* dst, int len) {       \
    const StatusCode st = checked(src, dst, len);                           \
    if (st == StatusOk) k::kernel(src, dst, len);                           \
    return st;                                                              \
  }                                                                         \
  WYQ_CHECK_SIGNATURE(name)

WYQ_WIDEN_ENTRY(wyqsConvert_8s32f, Wyq8s, Wyq32f, ownwyqsCnvrt_8s32f);
WYQ_WIDEN_ENTRY(wyqsConvert_8u32f, Wyq8u, Wyq32f, ownwyqsCnvrt_8u32f);
WYQ_WIDEN_ENTRY(wyqsConvert_16s32f, Wyq16s, Wyq32f, ownwyqsCnvrt_16s32f);
WYQ_WIDEN_ENTRY(wyqsConvert_16u32f, Wyq16u, Wyq32f, ownwyqsCnvrt_16u32f);
WYQ_WIDEN_ENTRY(wyqsConvert_32s32f, Wyq32s, Wyq32f, ownwyqsCnvrt_32s32f);
WYQ_WIDEN_ENTRY(wyqsConvert_32s64f, Wyq32s, Wyq64f, ownwyqsCnvrt_32s64f);
WYQ_WIDEN_ENTRY(wyqsConvert_8s16s, Wyq8s, Wyq16s, ownsConvert_8s16s_R2);
WYQ_WIDEN_ENTRY(wyqsConvert_16s32s, Wyq16s, Wyq32s, ownsConvert_16s32s_R2);
WYQ_WIDEN_ENTRY(wyqsConvert_32f64f, Wyq32f, Wyq64f, ownsConvert_32f64f_R2);

extern "C" StatusCode WYQ_FN(wyqsConvert_16s32f_Sfs)(const Wyq16s* src, Wyq32f* dst, int len, int scaleFactor) {
  const StatusCode st = checked(src, dst, len);
  if (st != StatusOk) return st;
  if (scaleFactor == 0) {
    k::ownsConvert_16s32f_R2(src, dst, len);
  } else {
    const Wyq32f scale = k::ownsScale_16s32f(scaleFactor);
    k::ownsConvert_16s32f_Sfs_R2(src, dst, len, &scale);
  }
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsConvert_16s32f_Sfs);

extern "C" StatusCode WYQ_FN(wyqsConvert_16s64f_Sfs)(const Wyq16s* src, Wyq64f* dst, int len, int scaleFactor) {
  const StatusCode st = checked(src, dst, len);
  if (st != StatusOk) return st;
  if (scaleFactor == 0) {
    k::ownsConvert_16s64f_R2(src, dst, len);
  } else {
    const Wyq64f scale = k::ownsScale_16s64f(scaleFactor);
    k::ownsConvert_16s64f_Sfs_R2(src, dst, len, &scale);
  }
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsConvert_16s64f_Sfs);

extern "C" StatusCode WYQ_FN(wyqsConvert_32s32f_Sfs)(const Wyq32s* src, Wyq32f* dst, int len, int scaleFactor) {
  const StatusCode st = checked(src, dst, len);
  if (st != StatusOk) return st;
  k::ownsConvert_32s32f_Sfs(src, dst, len, scaleFactor);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsConvert_32s32f_Sfs);

extern "C" StatusCode WYQ_FN(wyqsConvert_32s64f_Sfs)(const Wyq32s* src, Wyq64f* dst, int len, int scaleFactor) {
  const StatusCode st = checked(src, dst, len);
  if (st != StatusOk) return st;
  k::ownsConvert_32s64f_Sfs(src, dst, len, scaleFactor);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsConvert_32s64f_Sfs);
