// Sparse FIR filtering: a few taps at arbitrary delays, single precision, history kept in the state.
//
// The state lies at the caller's block rounded up to 16 bytes: a header (32 bytes where pointers take 4
// bytes, 48 where they take 8), then the taps in reverse order, their offsets order - position (each array
// rounded up to 16 bytes), the history of 2 order floats (the last order inputs oldest first, then room for
// the first inputs of a call), and every reversed tap four times. Output k of a window h is
// sum_i revTaps[i] h[k + revPos[i]], accumulated from 0 in stored order (largest position first).
#include <string.h>

#include "signal/filter/fir/fir_sparse.h"
#include "simd/simd.h"
#include "wyq/wyqsignal.h"

struct FirSparseState_32f {
  float* pRevTaps;
  int32_t* pRevPos;
  float* pHistory;
  float* pTapsRep4;
  int32_t nzTapsLen;
  int32_t order;
};

WYQ_NS_BEGIN
namespace fir {

void ownFIRSparse_32f(const float* taps, const int32_t* offsets, const float* src, float* dst, int32_t tapCount,
                      int32_t len) {
  for (int32_t k = 0; k < tapCount; ++k) {
    const float t = taps[k];
    const float* s = src + offsets[k];
    for (int32_t i = 0; i < len; ++i) dst[i] = dst[i] + t * s[i];
  }
}

namespace {

constexpr int64_t kHeader = sizeof(void*) == 4 ? 32 : 48;
static_assert(sizeof(FirSparseState_32f) <= kHeader, "header fits");

inline int64_t r16(int64_t v) { return (v + 15) & ~int64_t{15}; }
inline int64_t stateBytes(int64_t taps, int64_t order) {
  return 16 * taps + 2 * r16(4 * taps) + r16(8 * order) + kHeader + 16;
}

// Outputs 0 .. n-1 over the window h, each a sum from 0 over the taps in stored order.
void sparseKernel(const float* rep4, const int32_t* pos, const float* h, float* out, int32_t taps, int64_t n) {
  using V = simd::VF;
  constexpr int kN = simd::Lanes<V>::kN;
  int64_t k = 0;
  for (; k + 3 * kN <= n; k += 3 * kN) {
    V a0{}, a1{}, a2{};
    for (int32_t i = 0; i < taps; ++i) {
      const V t = simd::splat<V>(rep4[4 * i]);
      const float* s = h + k + pos[i];
      a0 = a0 + t * simd::load<V>(s);
      a1 = a1 + t * simd::load<V>(s + kN);
      a2 = a2 + t * simd::load<V>(s + 2 * kN);
    }
    simd::store(out + k, a0);
    simd::store(out + k + kN, a1);
    simd::store(out + k + 2 * kN, a2);
  }
  for (; k < n; ++k) {
    float a = 0.0f;
    for (int32_t i = 0; i < taps; ++i) a = a + rep4[4 * i] * h[k + pos[i]];
    out[k] = a;
  }
}

}  // namespace
}  // namespace fir
WYQ_NS_END

using namespace wyq::WYQ_CODE::fir;

extern "C" StatusCode WYQ_FN(wyqsFIRSparseGetStateSize_32f)(int32_t nzTapsLen, int32_t order, int32_t* pStateSize) {
  if (!pStateSize) return ErrNullPointer;
  if (nzTapsLen < 1 || order < 1) return ErrTapsLength;
  const int64_t bytes = stateBytes(nzTapsLen, order);
  if (bytes > INT32_MAX) return ErrTapsLength;
  *pStateSize = static_cast<int32_t>(bytes);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsFIRSparseGetStateSize_32f);

extern "C" StatusCode WYQ_FN(wyqsFIRSparseInit_32f)(FirSparseState_32f** ppState, const Wyq32f* pNZTaps,
                                                   const int32_t* pNZTapPos, int32_t nzTapsLen,
                                                   const Wyq32f* pDlyLine, Wyq8u* pBuffer) {
  if (!ppState || !pNZTaps || !pNZTapPos || !pBuffer) return ErrNullPointer;
  if (nzTapsLen < 1) return ErrTapsLength;
  if (pNZTapPos[0] < 0) return ErrSparseTaps;
  for (int32_t j = 1; j < nzTapsLen; ++j)
    if (pNZTapPos[j] <= pNZTapPos[j - 1]) return ErrSparseTaps;
  const int32_t order = pNZTapPos[nzTapsLen - 1];
  Wyq8u* base = reinterpret_cast<Wyq8u*>((reinterpret_cast<uintptr_t>(pBuffer) + 15) & ~static_cast<uintptr_t>(15));
  FirSparseState_32f* st = reinterpret_cast<FirSparseState_32f*>(base);
  Wyq8u* p = base + kHeader;
  st->pRevTaps = reinterpret_cast<float*>(p);
  p += r16(4 * int64_t{nzTapsLen});
  st->pRevPos = reinterpret_cast<int32_t*>(p);
  p += r16(4 * int64_t{nzTapsLen});
  st->pHistory = reinterpret_cast<float*>(p);
  p += r16(8 * int64_t{order});
  st->pTapsRep4 = reinterpret_cast<float*>(p);
  st->nzTapsLen = nzTapsLen;
  st->order = order;
  for (int32_t i = 0; i < nzTapsLen; ++i) {
    const float t = pNZTaps[nzTapsLen - 1 - i];
    st->pRevTaps[i] = t;
    st->pRevPos[i] = order - pNZTapPos[nzTapsLen - 1 - i];
    for (int c = 0; c < 4; ++c) st->pTapsRep4[4 * i + c] = t;
  }
  for (int32_t i = 0; i < order; ++i) st->pHistory[i] = pDlyLine ? pDlyLine[order - 1 - i] : 0.0f;
  memset(st->pHistory + order, 0, static_cast<size_t>(order) * sizeof(float));
  *ppState = st;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsFIRSparseInit_32f);

extern "C" StatusCode WYQ_FN(wyqsFIRSparse_32f)(const Wyq32f* pSrc, Wyq32f* pDst, int32_t len,
                                               FirSparseState_32f* pState) {
  if (!pState || !pSrc || !pDst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  FirSparseState_32f* st = pState;
  const int32_t order = st->order, taps = st->nzTapsLen;
  float* h = st->pHistory;
  if (len > order) {
    memcpy(h + order, pSrc, static_cast<size_t>(order) * sizeof(float));
    sparseKernel(st->pTapsRep4, st->pRevPos, h, pDst, taps, order);
    memcpy(h, pSrc + (len - order), static_cast<size_t>(order) * sizeof(float));
    sparseKernel(st->pTapsRep4, st->pRevPos, pSrc, pDst + order, taps, len - order);
  } else {
    memcpy(h + order, pSrc, static_cast<size_t>(len) * sizeof(float));
    sparseKernel(st->pTapsRep4, st->pRevPos, h, pDst, taps, len);
    memmove(h, h + len, static_cast<size_t>(order) * sizeof(float));
  }
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsFIRSparse_32f);

extern "C" StatusCode WYQ_FN(wyqsFIRSparseGetDlyLine_32f)(const FirSparseState_32f* pState, Wyq32f* pDlyLine) {
  if (!pState || !pDlyLine) return ErrNullPointer;
  const int32_t order = pState->order;
  for (int32_t i = 0; i < order; ++i) pDlyLine[i] = pState->pHistory[order - 1 - i];
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsFIRSparseGetDlyLine_32f);

extern "C" StatusCode WYQ_FN(wyqsFIRSparseSetDlyLine_32f)(FirSparseState_32f* pState, const Wyq32f* pDlyLine) {
  if (!pState) return ErrNullPointer;
  const int32_t order = pState->order;
  for (int32_t i = 0; i < order; ++i) pState->pHistory[i] = pDlyLine ? pDlyLine[order - 1 - i] : 0.0f;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsFIRSparseSetDlyLine_32f);
