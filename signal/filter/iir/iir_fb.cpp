// Forward-backward (zero-phase) IIR filtering over the plain arbitrary-order states: 32f (float taps and
// data), 64f_32f (double taps, float data) and 64f (double taps and data).
//
// The block is the plain state (within the first S bytes, S being what the plain size query reports)
// followed at block + S by the steady-state vector (N taps' type values) and the work buffers A and B
// (6N + 1024 samples each). The plain state's header words 10..13 hold the ready flag (1 only after a
// successful forward-backward initialisation: a state of the same tag made by the plain initialisation
// has neither vector nor buffers and is refused) and the three pointers. The 32f filter, whose results do
// not depend on where the signal is cut into calls, uses A alone (3N samples of it); the sizes stay those
// of every variant.
#include <string.h>

#include "signal/filter/iir/iir32.h"
#include "signal/filter/iir/iir_filter.h"
#include "wyq/wyqsignal.h"

WYQ_DECLARE_ENTRY(wyqsFlip_32f_I)
WYQ_DECLARE_ENTRY(wyqsFlip_64f_I)

WYQ_NS_BEGIN
namespace iir {

namespace {

// The three variants: the state, the data type D, the taps' type P, the plain layout and filter.
struct Fb32f {
  using St = IirState32f;
  using D = float;
  using P = float;
  static constexpr int32_t kTag = TagIIR_32f;
  static int64_t plainBytes(int64_t n) { return stateBytes32(Kind32::kReal, n, kTag); }
  static StatusCode plainInit(St** pp, const P* taps, int32_t n, const P* dly, Wyq8u* buf) {
    return initState32(Kind32::kReal, kTag, pp, taps, n, dly, buf);
  }
  static void filter(const D* s, D* d, int32_t len, St* st) { filterReal32(s, d, len, st); }
  // The backward pass straight from the forward outputs, from the last one down.
  static constexpr bool kBackward = true;
  static void filterBack(const D* s, D* d, int32_t len, St* st) { filterAr32Backward(s, d, len, st); }
  static int32_t& ready(St* st) { return st->iirIirReady; }
  static int32_t order(const St* st) { return st->order; }
  static P* delay(const St* st) { return st->dlyLine; }
  static void setBuffers(St* st, P* ss, D* a, D* b) { st->steadyState = ss, st->passInput = a, st->passOutput = b; }
  static P* steady(const St* st) { return st->steadyState; }
  static D* bufA(const St* st) { return st->passInput; }
  static D* bufB(const St* st) { return st->passOutput; }
  static void reset(St* st) { st->reset0 = st->reset1 = 0; }
};

template <class Data, int32_t Tag, bool Reset>
struct Fb64 {
  using St = IirState;
  using D = Data;
  using P = double;
  static constexpr int32_t kTag = Tag;
  static int64_t plainBytes(int64_t n) { return stateBytes(Layout::kReal, n, kTag); }
  static StatusCode plainInit(St** pp, const P* taps, int32_t n, const P* dly, Wyq8u* buf) {
    return initState(Layout::kReal, kTag, pp, taps, n, dly, buf);
  }
  static void filter(const D* s, D* d, int32_t len, St* st) { filterAr<D, true>(s, d, len, st, 0); }
  // The block filter's sums depend on where its blocks start, so the backward pass keeps running forward
  // over reversed copies, cut into calls as before.
  static constexpr bool kBackward = false;
  static void filterBack(const D*, D*, int32_t, St*) {}
  static int32_t& ready(St* st) { return st->flag; }
  static int32_t order(const St* st) { return st->dlyLen; }
  static P* delay(const St* st) { return st->pDelay; }
  static void setBuffers(St* st, P* ss, D* a, D* b) {
    st->pDelayDF1 = ss;
    st->word12 = reinterpret_cast<uintptr_t>(a);
    st->word13 = reinterpret_cast<uintptr_t>(b);
  }
  static P* steady(const St* st) { return st->pDelayDF1; }
  static D* bufA(const St* st) { return reinterpret_cast<D*>(st->word12); }
  static D* bufB(const St* st) { return reinterpret_cast<D*>(st->word13); }
  // The 64f_32f state is filtered without a history, so only the 64f variant clears the reset words.
  static void reset(St* st) {
    if (Reset) st->word14 = st->word15 = 0;
  }
};
using Fb64f32f = Fb64<float, TagIIR64f_32f, false>;
using Fb64f = Fb64<double, TagIIR_64f, true>;

// The bytes behind the plain state.
template <class F>
int64_t extraBytes(int64_t n) {
  return n * static_cast<int64_t>(sizeof(typename F::P)) + 2 * (6 * n + kBlock) * static_cast<int64_t>(sizeof(typename F::D));
}

template <class F>
StatusCode sizeQuery(int32_t order, int32_t* size) {
  if (!size) return ErrNullPointer;
  if (order < 1) return ErrFilterOrder;
  const int64_t b = F::plainBytes(order) + extraBytes<F>(order);
  if (b > INT32_MAX) return ErrFilterOrder;
  *size = static_cast<int32_t>(b);
  return StatusOk;
}

// The transposed-direct-form delay line after an endless unit step, from the taps as given (a0 taken as
// 1): z0 = sum B_k / (1 + sum a_k) with B_k = b_k - b0 a_k; z1 = (1 + a1) z0 - B1; z_(N-1) = c_N and
// z_i = c_(i+1) + z_(i+1) down to i = 2, with c_k = B_k - a_k z0.
template <class P>
void steadyState(const P* taps, int32_t n, P* z) {
  const P* b = taps;
  const P* a = taps + n + 1;
  auto B = [&](int32_t k) { return b[k] - b[0] * a[k]; };
  P sb = 0, sa = 1;
  for (int32_t k = 1; k <= n; ++k) sb += B(k), sa += a[k];
  z[0] = sb / sa;
  if (n >= 2) z[1] = (1 + a[1]) * z[0] - B(1);
  if (n >= 3) {
    auto c = [&](int32_t k) { return B(k) - a[k] * z[0]; };
    z[n - 1] = c(n);
    for (int32_t i = n - 2; i >= 2; --i) z[i] = c(i + 1) + z[i + 1];
  }
}

template <class F>
StatusCode init(typename F::St** ppState, const typename F::P* taps, int32_t order, const typename F::P* dly,
                Wyq8u* buf) {
  using P = typename F::P;
  using D = typename F::D;
  if (!taps || !ppState || !buf) return ErrNullPointer;
  if (order < 1) return ErrFilterOrder;
  const int64_t plain = F::plainBytes(order);
  if (plain + extraBytes<F>(order) > INT32_MAX) return ErrFilterOrder;
  P* ss = reinterpret_cast<P*>(buf + plain);
  D* a = reinterpret_cast<D*>(ss + order);
  D* b = a + 6 * static_cast<int64_t>(order) + kBlock;
  steadyState(taps, order, ss);
  const StatusCode r = F::plainInit(ppState, taps, order, dly ? dly : ss, buf);
  typename F::St* st = *ppState;
  F::setBuffers(st, ss, a, b);
  if (r != StatusOk) return r;
  F::ready(st) = 1;
  return StatusOk;
}

// In place, by the vector reversal of the data-movement family (n < 2^31 here: at most the signal length
// or 6 times the order).
void reverse(float* p, int64_t n) {
  if (n > 1) WYQ_FN(wyqsFlip_32f_I)(p, static_cast<int32_t>(n));
}
void reverse(double* p, int64_t n) {
  if (n > 1) WYQ_FN(wyqsFlip_64f_I)(p, static_cast<int32_t>(n));
}

template <class F>
void scaleDelay(typename F::St* st, typename F::P v) {
  typename F::P* d = F::delay(st);
  for (int32_t j = 0; j < F::order(st); ++j) d[j] = d[j] * v;
}
template <class F>
void steadyTimes(typename F::St* st, typename F::P v) {
  const typename F::P* z = F::steady(st);
  typename F::P* d = F::delay(st);
  for (int32_t j = 0; j < F::order(st); ++j) d[j] = z[j] * v;
}

template <class F>
StatusCode process(const typename F::D* x, typename F::D* y, int32_t len, typename F::St* st) {
  using D = typename F::D;
  using P = typename F::P;
  if (!st || !x || !y) return ErrNullPointer;
  if (st->tag != F::kTag || F::ready(st) != 1) return ErrSpecMismatch;
  const int32_t n = F::order(st);
  if (len < 3 * static_cast<int64_t>(n) + 1) return ErrIirIirLength;
  const int32_t p = 3 * n;
  const int32_t L = len;
  D* A = F::bufA(st);
  D* B = F::bufB(st);
  const D two0 = 2 * x[0], twoL = 2 * x[L - 1];
  for (int32_t i = 0; i < p; ++i) A[i] = two0 - x[p - i];
  scaleDelay<F>(st, static_cast<P>(A[0]));
  if constexpr (F::kBackward) {
    // The extended signal is the p samples of A, the signal, then A refilled with the trailing p: each
    // filtered where it lies (the leading outputs are dropped). The trailing samples are formed before an
    // in-place call overwrites the signal. The backward pass starts from the last forward output and never
    // runs over the leading extension, whose outputs are not kept.
    F::filter(A, A, p, st);
    for (int32_t i = 0; i < p; ++i) A[i] = twoL - x[L - 2 - i];
    F::filter(x, y, L, st);
    F::filter(A, A, p, st);
    steadyTimes<F>(st, static_cast<P>(A[p - 1]));
    F::reset(st);
    F::filterBack(A, A, p, st);
    F::filterBack(y, y, L, st);
  } else if (L <= kBlock) {
    memcpy(A + p, x, static_cast<size_t>(L) * sizeof(D));
    for (int32_t i = 0; i < p; ++i) A[p + L + i] = twoL - x[L - 2 - i];
    const int32_t m = L + 2 * p;
    F::filter(A, B, m, st);
    for (int32_t i = 0; i < m; ++i) A[i] = B[m - 1 - i];
    steadyTimes<F>(st, static_cast<P>(A[0]));
    F::reset(st);
    F::filter(A, B, m, st);
    for (int32_t i = 0; i < L; ++i) y[i] = B[p + L - 1 - i];
  } else {
    F::filter(A, B, p, st);
    if (x != y) {
      F::filter(x, y, L, st);
      for (int32_t i = 0; i < p; ++i) A[i] = twoL - x[L - 2 - i];
    } else {
      for (int32_t i = 0; i < p; ++i) A[i] = twoL - x[L - 2 - i];
      F::filter(y, y, L, st);
    }
    F::filter(A, B + p, p, st);
    reverse(B, 2 * static_cast<int64_t>(p));
    reverse(y, L);
    steadyTimes<F>(st, static_cast<P>(B[0]));
    F::reset(st);
    F::filter(B, A, p, st);
    F::filter(y, y, L, st);
    reverse(y, L);
  }
  steadyTimes<F>(st, 1);
  F::reset(st);
  return StatusOk;
}

template <class F>
StatusCode getDly(const typename F::St* st, typename F::P* out) {
  if (!st || !out) return ErrNullPointer;
  if (st->tag != F::kTag) return ErrSpecMismatch;
  memcpy(out, F::delay(st), static_cast<size_t>(F::order(st)) * sizeof(typename F::P));
  return StatusOk;
}

// A null vector restores the steady state of a forward-backward state and clears the line of a plain one.
template <class F>
StatusCode setDly(typename F::St* st, const typename F::P* in) {
  if (!st) return ErrNullPointer;
  if (st->tag != F::kTag) return ErrSpecMismatch;
  const size_t bytes = static_cast<size_t>(F::order(st)) * sizeof(typename F::P);
  if (in) memcpy(F::delay(st), in, bytes);
  else if (F::ready(st) == 1) memcpy(F::delay(st), F::steady(st), bytes);
  else memset(F::delay(st), 0, bytes);
  F::reset(st);
  return StatusOk;
}

}  // namespace

}  // namespace iir
WYQ_NS_END

using namespace wyq::WYQ_CODE::iir;

#define WYQ_IIRIIR(F, sfx, St, D, P)                                                                             \
  extern "C" StatusCode WYQ_FN(wyqsIIRIIRGetStateSize##sfx)(int32_t order, int32_t * pBufferSize) {             \
    return sizeQuery<F>(order, pBufferSize);                                                                   \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqsIIRIIRGetStateSize##sfx);                                                            \
  extern "C" StatusCode WYQ_FN(wyqsIIRIIRInit##sfx)(St * *ppState, const P* pTaps, int32_t order,              \
                                                   const P* pDlyLine, Wyq8u* pBuf) {                           \
    return init<F>(ppState, pTaps, order, pDlyLine, pBuf);                                                     \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqsIIRIIRInit##sfx);                                                                    \
  extern "C" StatusCode WYQ_FN(wyqsIIRIIR##sfx)(const D* pSrc, D* pDst, int32_t len, St* pState) {              \
    return process<F>(pSrc, pDst, len, pState);                                                                \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqsIIRIIR##sfx);                                                                        \
  extern "C" StatusCode WYQ_FN(wyqsIIRIIR##sfx##_I)(D * pSrcDst, int32_t len, St * pState) {                    \
    return process<F>(pSrcDst, pSrcDst, len, pState);                                                          \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqsIIRIIR##sfx##_I);                                                                    \
  extern "C" StatusCode WYQ_FN(wyqsIIRIIRGetDlyLine##sfx)(const St* pState, P* pDlyLine) {                      \
    return getDly<F>(pState, pDlyLine);                                                                        \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqsIIRIIRGetDlyLine##sfx);                                                              \
  extern "C" StatusCode WYQ_FN(wyqsIIRIIRSetDlyLine##sfx)(St * pState, const P* pDlyLine) {                     \
    return setDly<F>(pState, pDlyLine);                                                                        \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqsIIRIIRSetDlyLine##sfx);

WYQ_IIRIIR(Fb32f, _32f, IirState32f, Wyq32f, Wyq32f)
WYQ_IIRIIR(Fb64f32f, 64f_32f, IirState, Wyq32f, Wyq64f)
WYQ_IIRIIR(Fb64f, _64f, IirState, Wyq64f, Wyq64f)
