// Sparse IIR filtering: a few feed-forward and feedback taps at arbitrary delays, single precision.
//
// The state lies at the caller's block rounded up to 16 bytes. Its header holds, in this order, where the
// six arrays lie (byte offsets from the state, so that the header takes 40 bytes at any pointer width and
// the reported size always covers header, slack and arrays) and the four counts; the arrays follow from
// byte 48: the taps of each part largest delay first, their offsets O - delay in the same order (each
// array rounded up to 16 bytes), then the input history (2 O_F floats) and the output history (2 O_B
// floats). The first half of a history holds the last O inputs (outputs), oldest first; the second half
// takes the first samples of a call.
#include <string.h>

#include "signal/filter/fir/fir_sparse.h"
#include "signal/filter/iir/iir32.h"

struct IirSparseState32f {
  int32_t forwardTaps, feedbackTaps, forwardOffsets, feedbackOffsets, inputHistory, outputHistory;
  int32_t forwardCount, feedbackCount, forwardOrder, feedbackOrder;
};

WYQ_NS_BEGIN
namespace iir {

namespace {

constexpr int64_t kSparseArrays = 48;

inline int64_t r16(int64_t v) { return (v + 15) & ~static_cast<int64_t>(15); }

// The reported size: 2 R(4F) + 2 R(4B) + ((8 (O_F + O_B) + 23) & ~15) + 64.
inline int64_t sparseBytes(int64_t f, int64_t b, int64_t of, int64_t ob) {
  return 2 * r16(4 * f) + 2 * r16(4 * b) + ((8 * (of + ob) + 23) & ~static_cast<int64_t>(15)) + 64;
}

// ErrFilterOrder when the counts alone do not fit a size in 31 bits, ErrSparseTaps when the orders make
// it too large.
StatusCode sizeFits(int64_t f, int64_t b, int64_t of, int64_t ob) {
  if (sparseBytes(f, b, 0, 0) > INT32_MAX) return ErrFilterOrder;
  if (sparseBytes(f, b, of, ob) > INT32_MAX) return ErrSparseTaps;
  return StatusOk;
}

template <class T>
T* field(IirSparseState32f* st, int32_t off) {
  return reinterpret_cast<T*>(reinterpret_cast<Wyq8u*>(st) + off);
}

// Whether delays rise strictly.
bool rising(const int32_t* p, int32_t n) {
  for (int32_t k = 1; k < n; ++k)
    if (p[k] <= p[k - 1]) return false;
  return true;
}

}  // namespace

}  // namespace iir
WYQ_NS_END

using namespace wyq::WYQ_CODE::iir;
using wyq::WYQ_CODE::fir::ownFIRSparse_32f;

extern "C" StatusCode WYQ_FN(wyqsIIRSparseGetStateSize_32f)(int32_t nzTapsLen1, int32_t nzTapsLen2, int32_t order1,
                                                           int32_t order2, int32_t* pStateSize) {
  if (!pStateSize) return ErrNullPointer;
  if (nzTapsLen1 < 1 || nzTapsLen2 < 0) return ErrFilterOrder;
  if (order1 < 0 || order2 < 0) return ErrSparseTaps;
  const StatusCode fit = sizeFits(nzTapsLen1, nzTapsLen2, order1, order2);
  if (fit != StatusOk) return fit;
  *pStateSize = static_cast<int32_t>(sparseBytes(nzTapsLen1, nzTapsLen2, order1, order2));
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsIIRSparseGetStateSize_32f);

extern "C" StatusCode WYQ_FN(wyqsIIRSparseInit_32f)(IirSparseState32f** ppState, const Wyq32f* pNZTaps,
                                                   const int32_t* pNZTapPos, int32_t nzTapsLen1, int32_t nzTapsLen2,
                                                   const Wyq32f* pDlyLine, Wyq8u* pBuf) {
  if (!ppState || !pNZTaps || !pNZTapPos || !pBuf) return ErrNullPointer;
  if (nzTapsLen1 < 1 || nzTapsLen2 < 1) return ErrFilterOrder;
  const int32_t f = nzTapsLen1, b = nzTapsLen2;
  const int32_t* fp = pNZTapPos;
  const int32_t* bp = pNZTapPos + f;
  if (bp[0] == 0 || fp[0] < 0 || !rising(fp, f) || bp[0] < 0 || !rising(bp, b)) return ErrSparseTaps;
  const int32_t of = fp[f - 1], ob = bp[b - 1];
  const StatusCode fit = sizeFits(f, b, of, ob);
  if (fit != StatusOk) return fit;

  IirSparseState32f* st = reinterpret_cast<IirSparseState32f*>(
      (reinterpret_cast<uintptr_t>(pBuf) + 15) & ~static_cast<uintptr_t>(15));
  int64_t at = kSparseArrays;
  st->forwardTaps = static_cast<int32_t>(at), at += r16(4 * static_cast<int64_t>(f));
  st->feedbackTaps = static_cast<int32_t>(at), at += r16(4 * static_cast<int64_t>(b));
  st->forwardOffsets = static_cast<int32_t>(at), at += r16(4 * static_cast<int64_t>(f));
  st->feedbackOffsets = static_cast<int32_t>(at), at += r16(4 * static_cast<int64_t>(b));
  st->inputHistory = static_cast<int32_t>(at), at += 8 * static_cast<int64_t>(of);
  st->outputHistory = static_cast<int32_t>(at);
  st->forwardCount = f, st->feedbackCount = b, st->forwardOrder = of, st->feedbackOrder = ob;

  float* ft = field<float>(st, st->forwardTaps);
  float* bt = field<float>(st, st->feedbackTaps);
  int32_t* fo = field<int32_t>(st, st->forwardOffsets);
  int32_t* bo = field<int32_t>(st, st->feedbackOffsets);
  for (int32_t k = 0; k < f; ++k) ft[k] = pNZTaps[f - 1 - k], fo[k] = of - fp[f - 1 - k];
  for (int32_t k = 0; k < b; ++k) bt[k] = pNZTaps[f + b - 1 - k], bo[k] = ob - bp[b - 1 - k];
  float* hin = field<float>(st, st->inputHistory);
  float* hout = field<float>(st, st->outputHistory);
  memset(hin, 0, 8 * static_cast<size_t>(of));
  memset(hout, 0, 8 * static_cast<size_t>(ob));
  if (pDlyLine) {
    for (int32_t j = 0; j < of; ++j) hin[of - 1 - j] = pDlyLine[j];
    for (int32_t j = 0; j < ob; ++j) hout[ob - 1 - j] = pDlyLine[of + j];
  }
  *ppState = st;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsIIRSparseInit_32f);

extern "C" StatusCode WYQ_FN(wyqsIIRSparse_32f)(const Wyq32f* pSrc, Wyq32f* pDst, int32_t len,
                                               IirSparseState32f* pState) {
  if (!pState || !pSrc || !pDst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  IirSparseState32f* st = pState;
  const float* x = pSrc;
  float* y = pDst;
  const int32_t L = len, f = st->forwardCount, b = st->feedbackCount, of = st->forwardOrder, ob = st->feedbackOrder;
  const float* ft = field<float>(st, st->forwardTaps);
  const float* bt = field<float>(st, st->feedbackTaps);
  const int32_t* fo = field<int32_t>(st, st->forwardOffsets);
  const int32_t* bo = field<int32_t>(st, st->feedbackOffsets);
  float* hin = field<float>(st, st->inputHistory);
  float* hout = field<float>(st, st->outputHistory);
  const size_t fs = sizeof(float);

  memset(y, 0, static_cast<size_t>(L) * fs);
  // Feed-forward part: output i reads the input i - delay, from the history while that lies before the call.
  if (L > of) {
    memcpy(hin + of, x, static_cast<size_t>(of) * fs);
    ownFIRSparse_32f(ft, fo, hin, y, f, of);
    memcpy(hin, x + (L - of), static_cast<size_t>(of) * fs);
    ownFIRSparse_32f(ft, fo, x, y + of, f, L - of);
  } else {
    memcpy(hin + of, x, static_cast<size_t>(L) * fs);
    ownFIRSparse_32f(ft, fo, hin, y, f, L);
    memmove(hin, hin + L, static_cast<size_t>(of) * fs);
  }
  // Feedback part, sample by sample: every delay is at least 1, so only final outputs are read.
  auto recurse = [&](float* v, int32_t from, int32_t to, int32_t base) {
    for (int32_t i = from; i < to; ++i) {
      float s = v[i];
      for (int32_t k = 0; k < b; ++k) s = s + bt[k] * v[i - base + bo[k]];
      v[i] = s;
    }
  };
  if (L > ob) {
    memcpy(hout + ob, y, static_cast<size_t>(ob) * fs);
    recurse(hout, ob, 2 * ob, ob);
    memcpy(y, hout + ob, static_cast<size_t>(ob) * fs);
    recurse(y, ob, L, ob);
    memcpy(hout, y + (L - ob), static_cast<size_t>(ob) * fs);
  } else {
    memcpy(hout + ob, y, static_cast<size_t>(L) * fs);
    recurse(hout, ob, ob + L, ob);
    memcpy(y, hout + ob, static_cast<size_t>(L) * fs);
    memmove(hout, hout + L, static_cast<size_t>(ob) * fs);
  }
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsIIRSparse_32f);
