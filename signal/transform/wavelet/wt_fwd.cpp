// Forward wavelet transform: state, delay lines and the transform for 32f, 8u, 16u and 16s sources.
//
// Each channel is a first-in-first-out delay of O+ = max(O, 0) samples followed by the decimating filter,
// y[k] = sum_m h[m] x[2k - O - m]. The filter keeps its last L inputs in a history ring and a phase: 0 when
// the next input completes an output, 1 when the second next does (1 for O = -1, else 0; every call feeds
// an even count, so the phase is the same between calls). Per channel block, offsets from its start P:
//   0 WTChannel (16), 16 WTFwdFilter (32), 48 Down2ConvState D(L), 48 + D history ring (16) and its data
//   round16(8L), then revTaps round16(4L), then for O+ > 0 the delay ring (16) and round16(8 O+).
// State size E + round64(B(low) + B(high) + 32) + 64, E = 4096 for integer sources.
//
// Only the first d <= L samples of a run go through the one-output-at-a-time path (products rounded to
// single precision, summed in double, rounded once); the rest is filtered by the blocked filter directly
// from the run, and the history is reloaded from its last L samples. Integer sources run in blocks of
// 1024 samples, each converted once into the state's buffer split by parity (even samples in its first
// half, odd ones in its second) and read from there by both channels.
#include <algorithm>

#include "signal/transform/wavelet/wt_state.h"

WYQ_NS_BEGIN
namespace wavelet {
namespace {

struct WTFwdFilter {
  int32_t conv;
  int32_t history;
  int32_t tapCount;
  int32_t revTaps;
  int32_t phase;
  int32_t reserved[3];
};
static_assert(sizeof(WTFwdFilter) == 32, "record size");

// The channel block of this direction, for the state-level calls both directions share.
struct Fwd {
  static int64_t channelBytes(int64_t l, int64_t o);
  static uint8_t* buildChannel(void* s, uint8_t* p, const float* taps, int32_t l, int32_t o);
  static bool channelValid(const void* s, int32_t off);
  static void getLine(const void* s, int32_t chOff, float* dly);
  static void setLine(void* s, int32_t chOff, const float* dly);
  static constexpr int32_t tagOf(Side s) {
    return s == Side::F32 ? TagWTFwd_32f
           : s == Side::U8 ? TagWTFwd_8u32f
           : s == Side::U16 ? TagWTFwd_16u32f : TagWTFwd_16s32f;
  }
  static constexpr bool kTagOnRefusal = false;
};
using Calls = WtCalls<Fwd>;

int64_t Fwd::channelBytes(int64_t l, int64_t o) {
  const int64_t op = o > 0 ? o : 0;
  int64_t b = 64 + down2StateBytes(l) + round16(8 * l) + round16(4 * l);
  if (op > 0) b += 16 + round16(8 * op);
  return b;
}

// Lays out one channel at p; returns the next free byte.
uint8_t* Fwd::buildChannel(void* s, uint8_t* p, const float* taps, int32_t l, int32_t o) {
  const int32_t op = o > 0 ? o : 0;
  WTChannel* ch = reinterpret_cast<WTChannel*>(p);
  WTFwdFilter* f = reinterpret_cast<WTFwdFilter*>(p + 16);
  uint8_t* conv = p + 48;
  const int64_t d = ownsConvDown2Init_32f_new(conv, taps, l);
  SampleRing* hist = reinterpret_cast<SampleRing*>(conv + d);
  initRing(s, hist, l, round16(8 * int64_t{l}) / 4);
  float* rev = reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(hist + 1) + round16(8 * int64_t{l}));
  for (int32_t j = 0; j < l; ++j) rev[j] = taps[l - 1 - j];
  uint8_t* next = reinterpret_cast<uint8_t*>(rev) + round16(4 * int64_t{l});
  memset(ch, 0, sizeof(*ch));
  memset(f, 0, sizeof(*f));
  ch->filter = offsetOf(s, f);
  if (op > 0) {
    SampleRing* dl = reinterpret_cast<SampleRing*>(next);
    initRing(s, dl, op, round16(8 * int64_t{op}) / 4);
    ch->delay = offsetOf(s, dl);
    next += 16 + round16(8 * int64_t{op});
  }
  f->conv = offsetOf(s, conv);
  f->history = offsetOf(s, hist);
  f->tapCount = l;
  f->revTaps = offsetOf(s, rev);
  f->phase = o == -1 ? 1 : 0;
  return next;
}

bool Fwd::channelValid(const void* s, int32_t off) {
  const WTChannel* ch = at<const WTChannel>(s, off);
  const WTFwdFilter* f = at<const WTFwdFilter>(s, ch->filter);
  if (!f) return false;
  if (!ownsConvDown2Check_32f(at<const void>(s, f->conv))) return false;
  if (!ringValid(s, at<const SampleRing>(s, f->history))) return false;
  if (f->revTaps == 0 || f->tapCount < 1 || (f->phase != 0 && f->phase != 1)) return false;
  if (ch->delay != 0 && !ringValid(s, at<const SampleRing>(s, ch->delay))) return false;
  return true;
}

// ---- filter ----------------------------------------------------------------------------------------------

// A run of samples as the channel step reads it: one at a time, the blocked filter over the windows from
// sample i on, and its last samples into a ring. Floats holds the samples in order; Split holds sample
// 2m in e[m] and sample 2m + 1 in o[m] (the integer sources' buffer, filled once for both channels).
struct Floats {
  const float* p;
  float operator[](int64_t i) const { return p[i]; }
  // The outputs whose windows end at samples i, i + 2, ...; window k is [i - (L-1) + 2k, i + 2k].
  void filter(const void* conv, int32_t i, float* out, int32_t n) const { ownsConvDown2_32f(conv, p + i, out, n); }
  void toRing(float* d, SampleRing* r, int32_t i) const { ringReplace(d, r, p + i); }
};
struct Split {
  const float* e;
  const float* o;
  float operator[](int64_t i) const { return (i & 1) ? o[i >> 1] : e[i >> 1]; }
  void filter(const void* conv, int32_t i, float* out, int32_t n) const {
    const int32_t w = i - (static_cast<const Conv2Header*>(conv)->tapCount - 1);  // >= 0: inside the run
    if (w & 1) convDown2Phases_32f(conv, o + (w >> 1), e + (w >> 1) + 1, out, n);
    else convDown2Phases_32f(conv, e + (w >> 1), o + (w >> 1), out, n);
  }
  void toRing(float* d, SampleRing* r, int32_t i) const {
    for (int32_t j = 0; j < r->capacity; ++j) d[j] = d[j + r->capacity] = (*this)[i + int64_t{j}];
    r->pos = 0;
  }
};

struct Filter {
  void* s;
  WTFwdFilter* f;
  SampleRing* hist;
  float* hd;
  const float* rev;
  const void* conv;
  int32_t l;

  Filter(void* state, WTFwdFilter* rec)
      : s(state),
        f(rec),
        hist(at<SampleRing>(state, rec->history)),
        hd(ringData(state, hist)),
        rev(at<const float>(state, rec->revTaps)),
        conv(at<const void>(state, rec->conv)),
        l(rec->tapCount) {}

  void push(float x) { ringPush(hd, hist, x); }
  // The newest sample meets h[0]: window oldest first against the reversed taps.
  float window() const {
    const float* w = hd + hist->pos;  // the last L samples, oldest first
    double acc = 0.0;
    for (int32_t j = 0; j < l; ++j) acc += static_cast<double>(w[j] * rev[j]);
    return static_cast<float>(acc);
  }
  float pair(float a, float b) {
    if (f->phase) {
      push(a);
      push(b);
      return window();
    }
    push(a);
    const float y = window();
    push(b);
    return y;
  }
  template <class A>
  int32_t append(const A& a, int32_t n, float* out) {
    int32_t w = 0;
    for (int32_t i = 0; i + 1 < n; i += 2) out[w++] = pair(a[i], a[i + 1]);
    if (n & 1) {
      push(a[n - 1]);
      if (f->phase == 0) out[w++] = window();
      f->phase ^= 1;
    }
    return w;
  }
  // Feeds a[0 .. n - 1] (n >= 1); returns the outputs written from out[0] on.
  template <class A>
  int32_t stage(const A& a, int32_t n, float* out) {
    const int32_t total = (n - f->phase + 1) / 2;
    const int32_t lim = l - (f->phase ^ (l & 1));
    const int32_t d = lim < n ? lim : n;
    const int32_t p = append(a, d, out);
    if (n > d) {
      // The phase is 0 here and d >= L - 1: every window of the rest lies inside a.
      a.filter(conv, d, out + p, total - p);
      a.toRing(hd, hist, n - l);
      if ((n - d) & 1) f->phase ^= 1;
    }
    return total;
  }
};

// One call's block x[0 .. 2N - 1] through a channel into out[0 .. N - 1].
template <class A>
void channelStep(void* s, int32_t chOff, const A& x, int32_t n2, float* out) {
  WTChannel* ch = at<WTChannel>(s, chOff);
  Filter flt(s, at<WTFwdFilter>(s, ch->filter));
  SampleRing* dl = at<SampleRing>(s, ch->delay);
  if (!dl) {
    flt.stage(x, n2, out);
    return;
  }
  const int32_t q = dl->capacity;
  float* dd = ringData(s, dl);
  const int32_t c = q < n2 ? q : n2;
  const int32_t c1 = flt.stage(Floats{dd + dl->pos}, c, out);
  if (n2 - c > 0) flt.stage(x, n2 - c, out + c1);
  if (n2 >= q) {
    x.toRing(dd, dl, n2 - q);
  } else {
    for (int32_t i = 0; i < n2; ++i) ringPush(dd, dl, x[i]);
  }
}

// ---- delay lines -----------------------------------------------------------------------------------------

void Fwd::getLine(const void* s, int32_t chOff, float* dly) {
  const WTChannel* ch = at<const WTChannel>(s, chOff);
  const WTFwdFilter* f = at<const WTFwdFilter>(s, ch->filter);
  const SampleRing* hist = at<const SampleRing>(s, f->history);
  const int32_t m = f->tapCount - f->phase - 1;
  if (m > 0) memcpy(dly, ringData(s, hist) + hist->pos + hist->capacity - m, static_cast<size_t>(m) * 4);
  if (const SampleRing* dl = at<const SampleRing>(s, ch->delay))
    memcpy(dly + (m > 0 ? m : 0), ringData(s, dl) + dl->pos, static_cast<size_t>(dl->capacity) * 4);
}

void Fwd::setLine(void* s, int32_t chOff, const float* dly) {
  WTChannel* ch = at<WTChannel>(s, chOff);
  WTFwdFilter* f = at<WTFwdFilter>(s, ch->filter);
  SampleRing* hist = at<SampleRing>(s, f->history);
  const int32_t m = f->tapCount - f->phase - 1;
  float* hd = ringData(s, hist);
  for (int32_t i = 0; i < m; ++i) ringPush(hd, hist, dly[i]);
  if (SampleRing* dl = at<SampleRing>(s, ch->delay)) ringReplace(ringData(s, dl), dl, dly + (m > 0 ? m : 0));
}

// ---- entries ---------------------------------------------------------------------------------------------

// Samples 2m and 2m + 1 of src[0 .. 2 pairs - 1] to e[m] and o[m], exactly (every source value is a float).
// Each integer register holds one pair a lane (8u widened from 16 bits), taken apart with a mask and a shift;
// integer registers, so that the AVX build stays on its 16-byte integer instructions.
template <Side S, class Src>
void splitPairs(const Src* src, float* e, float* o, int32_t pairs) {
  using VI = simd::VS32;
  constexpr int32_t kW = simd::Lanes<VI>::kN;
  int32_t m = 0;
  for (; m + kW <= pairs; m += kW) {
    VI lo, hi;
    if constexpr (S == Side::U8) {
      const VI v = simd::loadWiden<VI, uint16_t>(src + 2 * m);
      lo = v & 0xFF;
      hi = v >> 8;
    } else {
      const VI v = simd::load<VI>(src + 2 * m);
      if constexpr (S == Side::S16) {
        lo = simd::as<VI>(simd::as<simd::VU32>(v) << 16) >> 16;  // the low half sign-extended
        hi = v >> 16;
      } else {
        lo = v & 0xFFFF;
        hi = (v >> 16) & 0xFFFF;
      }
    }
    simd::store(e + m, simd::toFloat(lo));
    simd::store(o + m, simd::toFloat(hi));
  }
  for (; m < pairs; ++m) {
    e[m] = static_cast<float>(src[2 * m]);
    o[m] = static_cast<float>(src[2 * m + 1]);
  }
}

template <Side S, class Src>
StatusCode transform(const Src* src, float* lo, float* hi, int32_t dstLen, WTFwdState* state) {
  if (!state || !src || !lo || !hi) return ErrNullPointer;
  if (!Calls::stateValid(state, Fwd::tagOf(S))) return ErrSpecMismatch;
  if (dstLen < 1) return ErrSize;
  const WtHeader* h = reinterpret_cast<const WtHeader*>(state);
  if constexpr (S == Side::F32) {
    fwdFloatSteps(state, src, lo, hi, dstLen, kMaxStep);
  } else {
    // Blocks of 1024 samples, each split once into the buffer's halves for both channels.
    float* buf = at<float>(state, h->convBuf);
    const int32_t half = kConvLen / 2;
    const int32_t full = dstLen > half ? (dstLen - 1) / half : 0;
    const Split run{buf, buf + half};
    for (int32_t b = 0; b <= full; ++b) {
      const int32_t n = b < full ? half : dstLen - half * full;
      splitPairs<S>(src + int64_t{kConvLen} * b, buf, buf + half, n);
      channelStep(state, h->low, run, 2 * n, lo + int64_t{half} * b);
      channelStep(state, h->high, run, 2 * n, hi + int64_t{half} * b);
    }
  }
  return StatusOk;
}

}  // namespace

void fwdFloatSteps(void* state, const float* src, float* lo, float* hi, int64_t len, int64_t step) {
  const WtHeader* h = reinterpret_cast<const WtHeader*>(state);
  for (int64_t done = 0; done < len; done += step) {
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(step, len - done));
    channelStep(state, h->low, Floats{src + 2 * done}, 2 * n, lo + done);
    channelStep(state, h->high, Floats{src + 2 * done}, 2 * n, hi + done);
  }
}

}  // namespace wavelet
WYQ_NS_END

using namespace wyq::WYQ_CODE::wavelet;

extern "C" StatusCode WYQ_FN(wyqsWTFwdGetSize)(ElemType srcType, int32_t lenLow, int32_t offsLow, int32_t lenHigh,
                                               int32_t offsHigh, int32_t* size) {
  return Calls::getSize(srcType, lenLow, offsLow, lenHigh, offsHigh, size);
}
WYQ_CHECK_SIGNATURE(wyqsWTFwdGetSize);

#define WYQ_WT_FWD(sfx, Src, side)                                                                               \
  extern "C" StatusCode WYQ_FN(wyqsWTFwdInit_##sfx)(WTFwdState * state, const Wyq32f* tapsLow, int32_t lenLow,  \
                                                    int32_t offsLow, const Wyq32f* tapsHigh, int32_t lenHigh,   \
                                                    int32_t offsHigh) {                                         \
    return Calls::init<side>(state, tapsLow, lenLow, offsLow, tapsHigh, lenHigh, offsHigh);                     \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqsWTFwdInit_##sfx);                                                                     \
  extern "C" StatusCode WYQ_FN(wyqsWTFwd_##sfx)(const Src* src, Wyq32f* dstLow, Wyq32f* dstHigh, int32_t dstLen, \
                                                WTFwdState* state) {                                            \
    return transform<side>(src, dstLow, dstHigh, dstLen, state);                                                \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqsWTFwd_##sfx);                                                                         \
  extern "C" StatusCode WYQ_FN(wyqsWTFwdGetDlyLine_##sfx)(const WTFwdState* state, Wyq32f* dlyLow,              \
                                                          Wyq32f* dlyHigh) {                                    \
    return Calls::getDly<side>(state, dlyLow, dlyHigh);                                                         \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqsWTFwdGetDlyLine_##sfx);                                                               \
  extern "C" StatusCode WYQ_FN(wyqsWTFwdSetDlyLine_##sfx)(WTFwdState * state, const Wyq32f* dlyLow,             \
                                                          const Wyq32f* dlyHigh) {                              \
    return Calls::setDly<side>(state, dlyLow, dlyHigh);                                                         \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqsWTFwdSetDlyLine_##sfx);

WYQ_WT_FWD(32f, Wyq32f, Side::F32)
WYQ_WT_FWD(8u32f, Wyq8u, Side::U8)
WYQ_WT_FWD(16s32f, Wyq16s, Side::S16)
WYQ_WT_FWD(16u32f, Wyq16u, Side::U16)
