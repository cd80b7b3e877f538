// Inverse wavelet transform: state, delay lines and the transform for 32f, 8u, 16u and 16s destinations.
//
// Each band b is up-sampled and delayed, u[2q + p] = b[q - K] (p = O & 1, K = O / 2, zeros at the other
// parity), and filtered with its taps; dst[n] is the sum of both filtered bands. Per channel: E = (L + 1)/2
// even-numbered and D = L/2 odd-numbered taps, each set reversed, a history ring of the newest E consumed
// samples, and for K > 0 a delay ring of the K received samples not yet consumed. Per channel block,
// offsets from its start: 0 WTChannel (16), 16 WTInvFilter (32), 48 Up2ConvState S(L), evenTaps
// round16(4E), oddTaps round16(4D) (D > 0), the history ring (16) and round16(8E), for K > 0 the delay ring
// (16) and round16(8K). State size E' + round64(B(low) + B(high) + 32) + 64, E' = 4096 for integer data.
//
// Each segment of a channel's outputs starts with b <= L outputs from the history (pair steps: products
// in single precision summed in double, rounded once), the rest comes from the up-sampling filter run
// directly on the segment; the history is then reloaded from the segment's newest E samples. For short
// filters, from where both channels are in their last up-sampled part, one pass computes both bands'
// values (each rounded) and adds them.
#include <algorithm>

#include "signal/transform/wavelet/wt_state.h"

WYQ_DECLARE_ENTRY(wyqsConvert_32f8u_Sfs)
WYQ_DECLARE_ENTRY(wyqsConvert_32f16s_Sfs)
WYQ_DECLARE_ENTRY(wyqsConvert_32f16u_Sfs)

WYQ_NS_BEGIN
namespace wavelet {
namespace {

struct WTInvFilter {
  int32_t conv;
  int32_t history;
  int32_t tapCount;
  int32_t phase;
  int32_t evenTaps;
  int32_t evenCount;
  int32_t oddTaps;
  int32_t oddCount;
};
static_assert(sizeof(WTInvFilter) == 32, "record size");

// The channel block of this direction, for the state-level calls both directions share.
struct Inv {
  static int64_t channelBytes(int64_t l, int64_t o);
  static uint8_t* buildChannel(void* s, uint8_t* p, const float* taps, int32_t l, int32_t o);
  static bool channelValid(const void* s, int32_t off);
  static void getLine(const void* s, int32_t chOff, float* dly);
  static void setLine(void* s, int32_t chOff, const float* dly);
  static constexpr int32_t tagOf(Side s) {
    return s == Side::F32 ? TagWTInv_32f
           : s == Side::U8 ? TagWTInv_32f8u
           : s == Side::U16 ? TagWTInv_32f16u : TagWTInv_32f16s;
  }
  static constexpr bool kTagOnRefusal = true;
};
using Calls = WtCalls<Inv>;

int64_t Inv::channelBytes(int64_t l, int64_t o) {
  const int64_t e = (l + 1) / 2, d = l / 2, k = o / 2;
  int64_t b = 64 + up2StateBytes(l) + round16(4 * e) + round16(8 * e);
  if (d > 0) b += round16(4 * d);
  if (k > 0) b += 16 + round16(8 * k);
  return b;
}

uint8_t* Inv::buildChannel(void* s, uint8_t* p, const float* taps, int32_t l, int32_t o) {
  const int32_t e = (l + 1) / 2, d = l / 2, k = o / 2;
  WTChannel* ch = reinterpret_cast<WTChannel*>(p);
  WTInvFilter* f = reinterpret_cast<WTInvFilter*>(p + 16);
  memset(ch, 0, sizeof(*ch));
  memset(f, 0, sizeof(*f));
  ch->filter = offsetOf(s, f);
  f->tapCount = l;
  f->phase = o & 1;
  f->evenCount = e;
  f->oddCount = d;
  uint8_t* conv = p + 48;
  f->conv = offsetOf(s, conv);
  uint8_t* q = conv + ownsUp2ConvInit_32f_new(conv, taps, l);
  float* ev = reinterpret_cast<float*>(q);
  for (int32_t i = 0; i < e; ++i) ev[i] = taps[2 * (e - 1 - i)];
  f->evenTaps = offsetOf(s, ev);
  q += round16(4 * int64_t{e});
  if (d > 0) {
    float* od = reinterpret_cast<float*>(q);
    for (int32_t i = 0; i < d; ++i) od[i] = taps[2 * (d - 1 - i) + 1];
    f->oddTaps = offsetOf(s, od);
    q += round16(4 * int64_t{d});
  }
  SampleRing* hist = reinterpret_cast<SampleRing*>(q);
  initRing(s, hist, e, round16(8 * int64_t{e}) / 4);
  f->history = offsetOf(s, hist);
  q += 16 + round16(8 * int64_t{e});
  if (k > 0) {
    SampleRing* dl = reinterpret_cast<SampleRing*>(q);
    initRing(s, dl, k, round16(8 * int64_t{k}) / 4);
    ch->delay = offsetOf(s, dl);
    q += 16 + round16(8 * int64_t{k});
  }
  return q;
}

bool Inv::channelValid(const void* s, int32_t off) {
  const WTChannel* ch = at<const WTChannel>(s, off);
  const WTInvFilter* f = at<const WTInvFilter>(s, ch->filter);
  if (!f) return false;
  if (!ownsUp2ConvCheck_32f(at<const void>(s, f->conv))) return false;
  if (!ringValid(s, at<const SampleRing>(s, f->history))) return false;
  if (f->tapCount < 1 || f->evenTaps == 0 || f->evenCount < 1) return false;
  if (f->oddTaps != 0 && f->oddCount < 1) return false;
  if (f->phase != 0 && f->phase != 1) return false;
  if (ch->delay != 0 && !ringValid(s, at<const SampleRing>(s, ch->delay))) return false;
  return true;
}

// ---- filter ----------------------------------------------------------------------------------------------

struct Filter {
  WTInvFilter* f;
  SampleRing* hist;
  float* hd;
  const float* ev;
  const float* od;
  const void* conv;
  int32_t l, e, d;

  Filter(void* s, WTInvFilter* rec)
      : f(rec),
        hist(at<SampleRing>(s, rec->history)),
        hd(ringData(s, hist)),
        ev(at<const float>(s, rec->evenTaps)),
        od(at<const float>(s, rec->oddTaps)),
        conv(at<const void>(s, rec->conv)),
        l(rec->tapCount),
        e(rec->evenCount),
        d(rec->oddCount) {}

  void feed(float x) { ringPush(hd, hist, x); }
  // Sums over the newest E (even taps) or D (odd taps) samples, oldest first.
  float evenSum() const {
    const float* w = hd + hist->pos;
    double acc = 0.0;
    for (int32_t i = 0; i < e; ++i) acc += static_cast<double>(ev[i] * w[i]);
    return static_cast<float>(acc);
  }
  float oddSum() const {
    if (d == 0) return 0.0f;
    const float* w = hd + hist->pos + e - d;
    double acc = 0.0;
    for (int32_t i = 0; i < d; ++i) acc += static_cast<double>(od[i] * w[i]);
    return static_cast<float>(acc);
  }
  template <bool Add>
  static void put(float* o, float v) {
    if (Add)
      *o += v;
    else
      *o = v;
  }
  template <bool Add>
  void pairStep(float* out, float x) {
    if (f->phase == 0) {
      feed(x);
      put<Add>(out, evenSum());
      put<Add>(out + 1, oddSum());
    } else {
      put<Add>(out, oddSum());
      feed(x);
      put<Add>(out + 1, evenSum());
    }
  }
  // The outputs of a segment before its up-sampled part: b <= L, the same in every segment (the phase is
  // the same before and after each, as every segment is even).
  int32_t startCount() const { return l - (f->phase ^ (l & 1)); }
  // nseg outputs (even) from seg, at target; the up-sampled part stops at output stop (<= nseg).
  template <bool Add>
  void segment(const float* seg, int32_t nseg, float* target, int32_t stop) {
    const int32_t ph = f->phase;
    const int32_t lim = startCount();
    const int32_t b = lim < nseg ? lim : nseg;
    for (int32_t k = 0; k < b / 2; ++k) pairStep<Add>(target + 2 * k, seg[k]);
    if (b & 1) {
      put<Add>(target + b - 1, oddSum());
      f->phase = 0;
    }
    if (nseg > b) {
      // Phase 0 here; the (L - 1)/2 samples in front of seg + b/2 lie inside seg.
      if (Add)
        ownsUp2ConvAdd_32f(conv, seg + b / 2, target + b, stop - b, 0);
      else
        ownsUp2Conv_32f(conv, seg + b / 2, target + b, stop - b, 0);
      ringReplace(hd, hist, seg + nseg / 2 - e);
      if ((nseg - b) & 1) f->phase = ph;
    }
  }
};

// The last up-sampled part of a call of srcLen samples from x: its first output (-1 when the call has
// none) and the source sample it starts from (its output 0 at phase 0).
int32_t lastRun(void* s, int32_t chOff, const float* x, int32_t srcLen, const float** from) {
  const WTChannel* ch = at<const WTChannel>(s, chOff);
  const Filter flt(s, at<WTInvFilter>(s, ch->filter));
  const SampleRing* dl = at<const SampleRing>(s, ch->delay);
  const int32_t na = dl ? 2 * dl->capacity : 0, b = flt.startCount();
  if (2 * int64_t{srcLen} - na <= b) return -1;
  *from = x + b / 2;
  return na + b;
}

// One call of srcLen samples of a band through its channel into target[0 .. 2 srcLen - 1]; the last
// up-sampled part stops at output stop.
template <bool Add>
void channelCall(void* s, int32_t chOff, const float* x, int32_t srcLen, float* target, int32_t stop) {
  WTChannel* ch = at<WTChannel>(s, chOff);
  Filter flt(s, at<WTInvFilter>(s, ch->filter));
  const int32_t n = 2 * srcLen;
  SampleRing* dl = at<SampleRing>(s, ch->delay);
  if (!dl) {
    flt.segment<Add>(x, n, target, stop);
    return;
  }
  const int32_t k = dl->capacity;
  float* dd = ringData(s, dl);
  const int32_t na = 2 * k < n ? 2 * k : n;
  flt.segment<Add>(dd + dl->pos, na, target, na);
  if (n - na > 0) flt.segment<Add>(x, n - na, target + na, stop - na);
  if (srcLen >= k) {
    ringReplace(dd, dl, x + srcLen - k);
  } else {
    for (int32_t i = 0; i < srcLen; ++i) ringPush(dd, dl, x[i]);
  }
}

constexpr int32_t kFusedMaxTaps = 4;

// Both bands of a call into target[0 .. 2 srcLen - 1]: the low band written, the high band's values
// added. Where both channels are in their last up-sampled part (from output f on), one pass can compute
// both values and add them; before it, or when it does not pay, the channels run one after the other.
void bandsCall(void* s, const WtHeader* h, const float* lo, const float* hi, int32_t srcLen, float* target) {
  const int32_t n = 2 * srcLen;
  const void* convLow = at<const void>(s, at<const WTInvFilter>(s, at<const WTChannel>(s, h->low)->filter)->conv);
  const void* convHigh = at<const void>(s, at<const WTInvFilter>(s, at<const WTChannel>(s, h->high)->filter)->conv);
  const float *xl = nullptr, *xh = nullptr;
  const int32_t rl = lastRun(s, h->low, lo, srcLen, &xl), rh = lastRun(s, h->high, hi, srcLen, &xh);
  // The two-band pass needs a tap of either parity in both filters, and pays only for short ones: it saves
  // a pass over the destination, a large part of the work at two taps (about 6 % of a 4 KiB call), while
  // at 9 and 7 taps holding one band's finished values beside the other's sums cost more registers than
  // the pass it saves (about 5 % slower).
  const int32_t tl = static_cast<const Conv2Header*>(convLow)->tapCount;
  const int32_t th = static_cast<const Conv2Header*>(convHigh)->tapCount;
  const bool fused = rl >= 0 && rh >= 0 && tl > 1 && th > 1 && tl <= kFusedMaxTaps && th <= kFusedMaxTaps;
  const int32_t f = !fused ? n : rl > rh ? rl : rh;
  channelCall<false>(s, h->low, lo, srcLen, target, f);
  channelCall<true>(s, h->high, hi, srcLen, target, f);
  // Output f is output f - r of a channel's last part: its source advanced by (f - r)/2, at phase (f - r) & 1.
  if (fused)
    up2ConvSum_32f(convLow, xl + ((f - rl) >> 1), (f - rl) & 1, convHigh, xh + ((f - rh) >> 1), (f - rh) & 1,
                   target + f, n - f);
}

// ---- delay lines: the newest m = (L + p - 1)/2 consumed samples, then the K waiting ones --------------

void Inv::getLine(const void* s, int32_t chOff, float* dly) {
  const WTChannel* ch = at<const WTChannel>(s, chOff);
  const WTInvFilter* f = at<const WTInvFilter>(s, ch->filter);
  const SampleRing* hist = at<const SampleRing>(s, f->history);
  const int32_t m = (f->tapCount + f->phase - 1) / 2, e = hist->capacity;
  if (m > 0) memcpy(dly, ringData(s, hist) + hist->pos + e - m, static_cast<size_t>(m) * 4);
  if (const SampleRing* dl = at<const SampleRing>(s, ch->delay))
    memcpy(dly + m, ringData(s, dl) + dl->pos, static_cast<size_t>(dl->capacity) * 4);
}

void Inv::setLine(void* s, int32_t chOff, const float* dly) {
  WTChannel* ch = at<WTChannel>(s, chOff);
  WTInvFilter* f = at<WTInvFilter>(s, ch->filter);
  SampleRing* hist = at<SampleRing>(s, f->history);
  const int32_t m = (f->tapCount + f->phase - 1) / 2, e = hist->capacity;
  float* hd = ringData(s, hist);
  if (m > 0 && m < e) {
    for (int32_t i = 0; i < m; ++i) ringPush(hd, hist, dly[i]);
  } else if (m == e) {
    ringReplace(hd, hist, dly);
  }
  if (SampleRing* dl = at<SampleRing>(s, ch->delay)) ringReplace(ringData(s, dl), dl, dly + m);
}

// ---- entries ---------------------------------------------------------------------------------------------

template <Side S, class Dst>
void convert(const float* src, Dst* dst, int32_t n) {
  if constexpr (S == Side::U8)
    WYQ_FN(wyqsConvert_32f8u_Sfs)(src, dst, n, RoundNear, 0);
  else if constexpr (S == Side::U16)
    WYQ_FN(wyqsConvert_32f16u_Sfs)(src, dst, n, RoundNear, 0);
  else
    WYQ_FN(wyqsConvert_32f16s_Sfs)(src, dst, n, RoundNear, 0);
}

template <Side S, class Dst>
StatusCode transform(const float* lo, const float* hi, int32_t srcLen, Dst* dst, WTInvState* state) {
  if (!state || !lo || !hi || !dst) return ErrNullPointer;
  if (!Calls::stateValid(state, Inv::tagOf(S))) return ErrSpecMismatch;
  if (srcLen < 1) return ErrSize;
  const WtHeader* h = reinterpret_cast<const WtHeader*>(state);
  if constexpr (S == Side::F32) {
    invFloatSteps(state, lo, hi, dst, srcLen, kMaxStep);
  } else {
    float* buf = at<float>(state, h->convBuf);
    const int32_t half = kConvLen / 2;
    const int32_t full = srcLen > half ? (srcLen - 1) / half : 0;
    for (int32_t b = 0; b <= full; ++b) {
      const int32_t n = b < full ? half : srcLen - half * full;
      bandsCall(state, h, lo + int64_t{half} * b, hi + int64_t{half} * b, n, buf);
      convert<S>(buf, dst + int64_t{kConvLen} * b, 2 * n);
    }
  }
  return StatusOk;
}

}  // namespace

void invFloatSteps(void* state, const float* lo, const float* hi, float* dst, int64_t len, int64_t step) {
  const WtHeader* h = reinterpret_cast<const WtHeader*>(state);
  for (int64_t done = 0; done < len; done += step) {
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(step, len - done));
    bandsCall(state, h, lo + done, hi + done, n, dst + 2 * done);
  }
}

}  // namespace wavelet
WYQ_NS_END

using namespace wyq::WYQ_CODE::wavelet;

extern "C" StatusCode WYQ_FN(wyqsWTInvGetSize)(ElemType dstType, int32_t lenLow, int32_t offsLow, int32_t lenHigh,
                                               int32_t offsHigh, int32_t* size) {
  return Calls::getSize(dstType, lenLow, offsLow, lenHigh, offsHigh, size);
}
WYQ_CHECK_SIGNATURE(wyqsWTInvGetSize);

#define WYQ_WT_INV(sfx, Dst, side)                                                                               \
  extern "C" StatusCode WYQ_FN(wyqsWTInvInit_##sfx)(WTInvState * state, const Wyq32f* tapsLow, int32_t lenLow,  \
                                                    int32_t offsLow, const Wyq32f* tapsHigh, int32_t lenHigh,   \
                                                    int32_t offsHigh) {                                         \
    return Calls::init<side>(state, tapsLow, lenLow, offsLow, tapsHigh, lenHigh, offsHigh);                     \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqsWTInvInit_##sfx);                                                                     \
  extern "C" StatusCode WYQ_FN(wyqsWTInv_##sfx)(const Wyq32f* srcLow, const Wyq32f* srcHigh, int32_t srcLen,    \
                                                Dst* dst, WTInvState* state) {                                  \
    return transform<side>(srcLow, srcHigh, srcLen, dst, state);                                                \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqsWTInv_##sfx);                                                                         \
  extern "C" StatusCode WYQ_FN(wyqsWTInvGetDlyLine_##sfx)(const WTInvState* state, Wyq32f* dlyLow,              \
                                                          Wyq32f* dlyHigh) {                                    \
    return Calls::getDly<side>(state, dlyLow, dlyHigh);                                                         \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqsWTInvGetDlyLine_##sfx);                                                               \
  extern "C" StatusCode WYQ_FN(wyqsWTInvSetDlyLine_##sfx)(WTInvState * state, const Wyq32f* dlyLow,             \
                                                          const Wyq32f* dlyHigh) {                              \
    return Calls::setDly<side>(state, dlyLow, dlyHigh);                                                         \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqsWTInvSetDlyLine_##sfx);

WYQ_WT_INV(32f, Wyq32f, Side::F32)
WYQ_WT_INV(32f8u, Wyq8u, Side::U8)
WYQ_WT_INV(32f16s, Wyq16s, Side::S16)
WYQ_WT_INV(32f16u, Wyq16u, Side::U16)
