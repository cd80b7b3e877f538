// LMS adaptive FIR filters: 32f data, and 16s data with single-precision taps.
//
// The state lies at the caller's block rounded up to 64 bytes: a header (32 bytes where pointers take 4
// bytes, 48 where they take 8), the taps in reverse order (pRevTaps[i] weighs the i-th oldest sample of the
// window), then the history area. The history holds copies of the t last inputs, each value a[i] at [i]
// and again at [t + i] so that the t values from any index are contiguous; copy k starts k copyStride bytes
// into the area. The AVX2 build keeps one copy for the 32f form and forms sums and updates with fused
// multiply-adds; elsewhere four copies are kept (one per 4-byte phase of a 16-byte boundary).
//
// Per sample: the input enters at the oldest position, the window is the t values from the next one;
// y = sum pRevTaps[i] window[i] (t >= 80 outside the fused path: four partial sums by i mod 4, combined as
// (s0 + s2) + (s1 + s3)); g = (ref - y) (mu + mu); pRevTaps[i] = window[i] g + pRevTaps[i]. Below 80 taps
// (and in the fused path) a call leaves the history linear, oldest value at index 0. Each output's sum is
// one chain of dependent additions (four in the long non-fused form), and the next sample's sum needs the
// taps this one's error updates: a sample costs the latency of that chain, whatever the register width.
#include <string.h>

#include "frame/export.h"
#include "simd/simd.h"
#include "wyq/wyqsignal.h"

struct FirLmsState {
  int32_t tag;
  float* pRevTaps;
  float* pHistory;
  int32_t dlyIndex;
  int32_t tapsLen;
  int32_t copyStride;
};

WYQ_DECLARE_ENTRY(wyqsConvert_32f16s_Sfs)

WYQ_NS_BEGIN
namespace fir {
namespace {

constexpr int64_t kHeader = sizeof(void*) == 4 ? 32 : 48;
static_assert(sizeof(FirLmsState) <= kHeader, "header fits");
constexpr int32_t kTag32f = 0x4C4D5331, kTag16s = 0x4C4D5300;
constexpr int32_t kLongTaps = 80;

inline int64_t r16(int64_t v) { return (v + 15) & ~int64_t{15}; }
inline int64_t r32(int64_t v) { return (v + 31) & ~int64_t{31}; }

template <bool Is16>
constexpr bool kFused = !Is16 && simd::kHasFma && simd::kIntBytes == 32;

template <bool Is16>
int copiesOf() { return kFused<Is16> ? 1 : 4; }

// Bytes of the history area and the reported state size.
template <bool Is16>
int64_t areaBytes(int64_t t) {
  if constexpr (kFused<Is16>) return (32 * t + 236) & ~int64_t{127};
  const int64_t four = 4 * r16(8 * t + 12);
  if constexpr (Is16) return four > 8 * t + 8192 ? four : 8 * t + 8192;
  return four;
}
template <bool Is16>
int64_t stateBytes(int64_t t) {
  const int64_t taps = kFused<Is16> ? r32(4 * t) : r16(4 * t);
  return taps + areaBytes<Is16>(t) + kHeader + 64;
}

template <bool Is16>
FirLmsState* stateOf(void* p) {
  return reinterpret_cast<FirLmsState*>((reinterpret_cast<uintptr_t>(p) + 63) & ~static_cast<uintptr_t>(63));
}
inline float* copyAt(const FirLmsState* st, int k) {
  return reinterpret_cast<float*>(reinterpret_cast<Wyq8u*>(st->pHistory) + static_cast<int64_t>(k) * st->copyStride);
}

template <bool Is16, class S>
void storeHistory(FirLmsState* st, const S* dly) {
  const int32_t t = st->tapsLen;
  const int copies = copiesOf<Is16>();
  memset(st->pHistory, 0, static_cast<size_t>(copies == 1 ? 8 * t : 4 * r16(8 * int64_t{t} + 12)));
  if (!dly) return;
  for (int k = 0; k < copies; ++k) {
    float* c = copyAt(st, k);
    for (int32_t i = 0; i < t; ++i) c[i] = c[t + i] = static_cast<float>(dly[i]);
  }
}

inline float fusedMulAdd(float a, float b, float c) { return __builtin_fmaf(a, b, c); }

// sum taps[i] w[i] as four partial sums by i mod 4, combined as (s0 + s2) + (s1 + s3): lane l of one
// four-float register holds the sum of l, and the last t mod 4 products go to their lanes in turn.
inline float fourSums(const float* taps, const float* w, int32_t t) {
  using V4 = simd::Vec<float, 16>;
  V4 s = simd::splat<V4>(0.0f);
  int32_t i = 0;
  for (; i + 4 <= t; i += 4) s = s + simd::load<V4>(taps + i) * simd::load<V4>(w + i);
  float p[4];
  simd::store(p, s);
  for (; i < t; ++i) p[i & 3] = p[i & 3] + taps[i] * w[i];
  return (p[0] + p[2]) + (p[1] + p[3]);
}

// The same sums with the register's lanes read from it, not through an array: stored to one (as above),
// GCC keeps the sums in its stack slot through the loop, and each step's addition waits on the last one's
// store (13 cycles a step where the addition takes 3). Taken only where no input holds a NaN (see
// lmsRunHeld), since GCC picks the operands' order of each commutative operation, which decides which
// payload survives where two NaNs meet, and picks it anew wherever the code around it changes.
inline float fourSumsHeld(const float* taps, const float* w, int32_t t) {
  using V4 = simd::Vec<float, 16>;
  V4 s = simd::splat<V4>(0.0f);
  int32_t i = 0;
  for (; i + 4 <= t; i += 4) s = s + simd::load<V4>(taps + i) * simd::load<V4>(w + i);
  float p0 = s[0], p1 = s[1], p2 = s[2];
  const float p3 = s[3];
  // i is a multiple of 4 here: the t mod 4 <= 3 last products go to lanes 0, 1 and 2.
  if (i < t) p0 = p0 + taps[i] * w[i];
  if (i + 1 < t) p1 = p1 + taps[i + 1] * w[i + 1];
  if (i + 2 < t) p2 = p2 + taps[i + 2] * w[i + 2];
  return (p0 + p2) + (p1 + p3);
}

// One sample's update and the next sample's sum in one pass: taps[i] = w[i] g + taps[i] (updateTaps'
// unfused operations), and the sum of the updated taps over next as fourSumsHeld forms it (lane i mod 4,
// in order of i, then (s0 + s2) + (s1 + s3)). The next sum's chain of additions then overlaps the update's
// loads and stores, which otherwise ran between two sums.
inline float updateAndSum(float* taps, const float* w, const float* next, float g, int32_t t) {
  using V4 = simd::Vec<float, 16>;
  const V4 gv = simd::splat<V4>(g);
  V4 s = simd::splat<V4>(0.0f);
  int32_t i = 0;
  for (; i + 4 <= t; i += 4) {
    const V4 c = simd::load<V4>(w + i) * gv + simd::load<V4>(taps + i);
    simd::store(taps + i, c);
    s = s + c * simd::load<V4>(next + i);
  }
  float p0 = s[0], p1 = s[1], p2 = s[2];
  const float p3 = s[3];
  if (i < t) taps[i] = w[i] * g + taps[i], p0 = p0 + taps[i] * next[i];
  if (i + 1 < t) taps[i + 1] = w[i + 1] * g + taps[i + 1], p1 = p1 + taps[i + 1] * next[i + 1];
  if (i + 2 < t) taps[i + 2] = w[i + 2] * g + taps[i + 2], p2 = p2 + taps[i + 2] * next[i + 2];
  return (p0 + p2) + (p1 + p3);
}

// taps[i] = w[i] g + taps[i] for i < t, fused where the build's form fuses; the lanes are independent, so
// any register width gives the same taps.
template <bool Fused>
inline void updateTaps(float* taps, const float* w, float g, int32_t t) {
  using V = simd::VF;
  constexpr int kN = simd::Lanes<V>::kN;
  const V gv = simd::splat<V>(g);
  int32_t i = 0;
  for (; i + kN <= t; i += kN) {
    const V x = simd::load<V>(w + i), c = simd::load<V>(taps + i);
    if constexpr (Fused) simd::store(taps + i, simd::fusedMulAdd(x, gv, c));
    else simd::store(taps + i, x * gv + c);
  }
  for (; i < t; ++i) {
    if constexpr (Fused) taps[i] = fusedMulAdd(w[i], g, taps[i]);
    else taps[i] = w[i] * g + taps[i];
  }
}

// The 16s outputs are rounded and saturated a block at a time (one conversion call per block rather than
// per sample).
constexpr int32_t kOutBlock = 512;

template <bool Is16, class S>
void lmsRun(FirLmsState* st, const S* src, const S* ref, S* dst, int32_t len, float mu) {
  const int32_t t = st->tapsLen;
  const int copies = copiesOf<Is16>();
  float* taps = st->pRevTaps;
  const float twoMu = mu + mu;
  int32_t idx = st->dlyIndex;
  [[maybe_unused]] float outs[Is16 ? kOutBlock : 1];
  for (int32_t n = 0; n < len; ++n) {
    const float x = static_cast<float>(src[n]);
    for (int k = 0; k < copies; ++k) {
      float* c = copyAt(st, k);
      c[idx] = c[t + idx] = x;
    }
    idx = idx + 1 == t ? 0 : idx + 1;
    const float* w = copyAt(st, 0) + idx;
    float y;
    if constexpr (kFused<Is16>) {
      y = taps[0] * w[0];
      for (int32_t i = 1; i < t; ++i) y = fusedMulAdd(taps[i], w[i], y);
    } else if (t >= kLongTaps) {
      y = fourSums(taps, w, t);
    } else {
      y = 0;
      for (int32_t i = 0; i < t; ++i) y = y + taps[i] * w[i];
    }
    if constexpr (!Is16) dst[n] = y;
    const float g = (static_cast<float>(ref[n]) - y) * twoMu;
    if constexpr (Is16) {
      // Written once the block's last reference sample is read.
      const int32_t k = n % kOutBlock;
      outs[k] = y;
      if (k == kOutBlock - 1 || n == len - 1)
        WYQ_FN(wyqsConvert_32f16s_Sfs)(outs, dst + (n - k), k + 1, RoundNear, 0);
    }
    updateTaps<kFused<Is16>>(taps, w, g, t);
  }
  // The short and fused paths leave the history linear, the oldest value first.
  if (kFused<Is16> || t < kLongTaps) {
    if (idx != 0) {
      float* c0 = copyAt(st, 0);
      memmove(c0, c0 + idx, static_cast<size_t>(t) * sizeof(float));
      memcpy(c0 + t, c0, static_cast<size_t>(t) * sizeof(float));
      for (int k = 1; k < copies; ++k) memcpy(copyAt(st, k), c0, static_cast<size_t>(2 * t) * sizeof(float));
    }
    idx = 0;
  }
  st->dlyIndex = idx;
}

// Whether any of n floats is a NaN.
inline bool anyNaN(const float* p, int64_t n) {
  bool any = false;
  for (int64_t i = 0; i < n; ++i) any |= p[i] != p[i];
  return any;
}

// The long filter outside the fused build (t >= kLongTaps) with fourSumsHeld, where neither mu, a tap,
// the history nor (32f) a sample or reference value is a NaN: then every NaN the call makes is the default
// one, no two NaNs of different payloads meet, and any operand order gives lmsRun's bits. The steps are
// lmsRun's for these taps (the history stays circular).
template <bool Is16, class S>
bool lmsRunHeld(FirLmsState* st, const S* src, const S* ref, S* dst, int32_t len, float mu) {
  const int32_t t = st->tapsLen;
  if (kFused<Is16> || t < kLongTaps || mu != mu) return false;
  float* taps = st->pRevTaps;
  // Copy 0 holds each history value at [i] and [t + i]; the other copies hold the same values.
  if (anyNaN(taps, t) || anyNaN(copyAt(st, 0), t)) return false;
  if constexpr (!Is16)
    if (anyNaN(src, len) || anyNaN(ref, len)) return false;
  const int copies = copiesOf<Is16>();
  const float twoMu = mu + mu;
  int32_t idx = st->dlyIndex;
  [[maybe_unused]] float outs[Is16 ? kOutBlock : 1];
  // A sample enters at the oldest position (at [idx] and [t + idx]) and its window is then the t values
  // from idx + 1. Sample n's window w is copy 0 from idx; sample n + 1 enters at idx, whose [t + idx] is
  // w[t], which sample n's update does not read, so it is stored first and the pass over w finds sample
  // n + 1's window at w + 1 (where idx + 1 = t, [t, 2t) holds the same values as [0, t)); [idx] = w[0]
  // and the other copies take it once the update has read w[0].
  const auto enter = [&](float x, int32_t at) {
    for (int k = 0; k < copies; ++k) {
      float* c = copyAt(st, k);
      c[at] = c[t + at] = x;
    }
  };
  enter(static_cast<float>(src[0]), idx);
  idx = idx + 1 == t ? 0 : idx + 1;
  const float* w = copyAt(st, 0) + idx;
  float y = fourSumsHeld(taps, w, t);
  for (int32_t n = 0; n < len; ++n) {
    if constexpr (!Is16) dst[n] = y;
    const float g = (static_cast<float>(ref[n]) - y) * twoMu;
    if constexpr (Is16) {
      const int32_t k = n % kOutBlock;
      outs[k] = y;
      if (k == kOutBlock - 1 || n == len - 1)
        WYQ_FN(wyqsConvert_32f16s_Sfs)(outs, dst + (n - k), k + 1, RoundNear, 0);
    }
    if (n + 1 == len) {
      updateTaps<false>(taps, w, g, t);
      break;
    }
    const float x = static_cast<float>(src[n + 1]);
    float* c0 = copyAt(st, 0);
    c0[t + idx] = x;
    y = updateAndSum(taps, w, c0 + idx + 1, g, t);
    enter(x, idx);
    idx = idx + 1 == t ? 0 : idx + 1;
    w = c0 + idx;
  }
  st->dlyIndex = idx;
  return true;
}

template <bool Is16, class S>
StatusCode lmsInit(FirLmsState** pp, const float* taps, int32_t t, const S* dly, int32_t index, Wyq8u* buf) {
  if (!pp || !buf) return ErrNullPointer;
  if (t < 1) return ErrTapsLength;
  if (stateBytes<Is16>(t) > INT32_MAX) return ErrTapsLength;
  if (index < 0 || index >= t) return ErrBadArgument;
  FirLmsState* st = stateOf<Is16>(buf);
  const int64_t tapBytes = kFused<Is16> ? r32(4 * int64_t{t}) : r16(4 * int64_t{t});
  memset(st, 0, static_cast<size_t>(kHeader + tapBytes + areaBytes<Is16>(t)));
  st->pRevTaps = reinterpret_cast<float*>(reinterpret_cast<Wyq8u*>(st) + kHeader);
  st->pHistory = reinterpret_cast<float*>(reinterpret_cast<Wyq8u*>(st->pRevTaps) + tapBytes);
  st->dlyIndex = index;
  st->tapsLen = t;
  st->tag = Is16 ? kTag16s : kTag32f;
  st->copyStride = static_cast<int32_t>(r16(8 * int64_t{t} + 12) + 4);
  if (taps)
    for (int32_t i = 0; i < t; ++i) st->pRevTaps[i] = taps[t - 1 - i];
  storeHistory<Is16>(st, dly);
  *pp = st;
  return StatusOk;
}

// The filtering entry's checks and lmsRun, compiled as a function of their own with no assumption from
// its one caller (noipa), as the entry compiled them before lmsRunHeld was put in front of them: GCC's
// choice of operand orders in lmsRun, which decides which of two NaNs' payloads survives, follows the
// code around it.
template <bool Is16, class S>
[[gnu::noipa]] StatusCode lmsFilter(const S* pSrc, const S* pRef, S* pDst, int32_t len, float mu,
                                    FirLmsState* pState) {
  if (!pState || !pSrc || !pRef || !pDst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (pState->tag != (Is16 ? kTag16s : kTag32f)) return ErrSpecMismatch;
  lmsRun<Is16>(pState, pSrc, pRef, pDst, len, mu);
  return StatusOk;
}

}  // namespace
}  // namespace fir
WYQ_NS_END

using namespace wyq::WYQ_CODE::fir;

#define WYQ_LMS_ENTRIES(SUF, IS16, S)                                                                          \
  extern "C" StatusCode WYQ_FN(wyqsFIRLMSGetStateSize##SUF)(int32_t tapsLen, int32_t dlyLineIndex,             \
                                                           int32_t* pBufferSize) {                             \
    (void)dlyLineIndex;                                                                                        \
    if (!pBufferSize) return ErrNullPointer;                                                                   \
    if (tapsLen < 1 || stateBytes<IS16>(tapsLen) > INT32_MAX) return ErrTapsLength;                            \
    *pBufferSize = static_cast<int32_t>(stateBytes<IS16>(tapsLen));                                            \
    return StatusOk;                                                                                           \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqsFIRLMSGetStateSize##SUF);                                                            \
  extern "C" StatusCode WYQ_FN(wyqsFIRLMSInit##SUF)(FirLmsState** ppState, const Wyq32f* pTaps, int32_t tapsLen, \
                                                   const S* pDlyLine, int32_t dlyLineIndex, Wyq8u* pBuffer) {  \
    return lmsInit<IS16>(ppState, pTaps, tapsLen, pDlyLine, dlyLineIndex, pBuffer);                            \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqsFIRLMSInit##SUF);                                                                    \
  extern "C" StatusCode WYQ_FN(wyqsFIRLMS##SUF)(const S* pSrc, const S* pRef, S* pDst, int32_t len, Wyq32f mu,  \
                                               FirLmsState* pState) {                                         \
    if (!pState || !pSrc || !pRef || !pDst) return ErrNullPointer;                                            \
    if (len < 1) return ErrSize;                                                                               \
    if (pState->tag != (IS16 ? kTag16s : kTag32f)) return ErrSpecMismatch;                                     \
    if (lmsRunHeld<IS16>(pState, pSrc, pRef, pDst, len, mu)) return StatusOk;                                 \
    return lmsFilter<IS16>(pSrc, pRef, pDst, len, mu, pState);                                                 \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqsFIRLMS##SUF);                                                                        \
  extern "C" StatusCode WYQ_FN(wyqsFIRLMSGetTaps##SUF)(const FirLmsState* pState, Wyq32f* pOutTaps) {          \
    if (!pState || !pOutTaps) return ErrNullPointer;                                                           \
    if (pState->tag != (IS16 ? kTag16s : kTag32f)) return ErrSpecMismatch;                                     \
    const int32_t t = pState->tapsLen;                                                                         \
    for (int32_t k = 0; k < t; ++k) pOutTaps[k] = pState->pRevTaps[t - 1 - k];                                \
    return StatusOk;                                                                                           \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqsFIRLMSGetTaps##SUF);                                                                 \
  extern "C" StatusCode WYQ_FN(wyqsFIRLMSGetDlyLine##SUF)(const FirLmsState* pState, S* pDlyLine,              \
                                                         int32_t* pDlyLineIndex) {                            \
    if (!pState || !pDlyLine || !pDlyLineIndex) return ErrNullPointer;                                         \
    if (pState->tag != (IS16 ? kTag16s : kTag32f)) return ErrSpecMismatch;                                     \
    const float* c = pState->pHistory;                                                                         \
    for (int32_t i = 0; i < pState->tapsLen; ++i) pDlyLine[i] = static_cast<S>(c[i]);                         \
    *pDlyLineIndex = pState->dlyIndex;                                                                         \
    return StatusOk;                                                                                           \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqsFIRLMSGetDlyLine##SUF);                                                              \
  extern "C" StatusCode WYQ_FN(wyqsFIRLMSSetDlyLine##SUF)(FirLmsState* pState, const S* pDlyLine,              \
                                                         int32_t dlyLineIndex) {                              \
    if (!pState) return ErrNullPointer;                                                                        \
    if (pState->tag != (IS16 ? kTag16s : kTag32f)) return ErrSpecMismatch;                                     \
    if (dlyLineIndex < 0 || dlyLineIndex >= pState->tapsLen) return ErrBadArgument;                            \
    pState->dlyIndex = dlyLineIndex;                                                                           \
    storeHistory<IS16>(pState, pDlyLine);                                                                      \
    return StatusOk;                                                                                           \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqsFIRLMSSetDlyLine##SUF);
WYQ_LMS_ENTRIES(_32f, false, Wyq32f)
WYQ_LMS_ENTRIES(32f_16s, true, Wyq16s)
#undef WYQ_LMS_ENTRIES
