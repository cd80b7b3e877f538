// Records shared by the forward and inverse wavelet states.
//
// A state is one caller block: a 20-byte header at the caller's address S, then, from A = S rounded up to
// 64, plus 32, the low channel's pieces, the high channel's, and for integer data a buffer of 1024 floats.
// Every link between the records is a 32-bit byte offset from S (0 for none), so the records and the
// sizes are the same in every build. The block holds offsets from S to places that depend on S's
// alignment: it cannot be moved.
//
// SampleRing (16 bytes, its data right behind it): 2 capacity floats, sample i at [i] and again at
// [i + capacity], so that any capacity consecutive samples from a ring index are contiguous; pos is the
// oldest sample and where the next one is written. WTChannel (16 bytes): the filter record and the delay
// ring (0 when the channel has no delay).
#ifndef WYQ_SIGNAL_WAVELET_WT_STATE_H
#define WYQ_SIGNAL_WAVELET_WT_STATE_H

#include <stdint.h>
#include <string.h>

#include "frame/export.h"
#include "signal/transform/wavelet/conv2.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN
namespace wavelet {

struct WtHeader {
  int32_t tag;
  int32_t low, high;  // WTChannel records
  int32_t convBuf;    // 1024 floats for integer data, else 0
  int32_t convLen;    // 1024 for integer data, else 0
};

struct SampleRing {
  int32_t data;
  int32_t capacity;
  int32_t pos;
  int32_t reserved;
};

struct WTChannel {
  int32_t filter;
  int32_t delay;
  int32_t reserved[2];
};

static_assert(sizeof(WtHeader) == 20 && sizeof(SampleRing) == 16 && sizeof(WTChannel) == 16, "record sizes");

constexpr int64_t round64(int64_t x) { return (x + 63) & ~int64_t{63}; }
constexpr int32_t kConvLen = 1024;
// The longest band run one channel step takes: twice it, and every index within a step, stays far inside
// int32_t, so a call of up to 2^31 - 1 band samples runs as several steps (a channel's state carries
// across steps exactly as across calls).
constexpr int32_t kMaxStep = 1 << 28;

// The float transforms of len band samples as channel steps of at most `step` band samples (the entries
// pass kMaxStep; a kernel test passes small steps to run the stepping on small calls).
void fwdFloatSteps(void* state, const float* src, float* lo, float* hi, int64_t len, int64_t step);
void invFloatSteps(void* state, const float* lo, const float* hi, float* dst, int64_t len, int64_t step);

template <class R, class B>
inline R* at(B* base, int32_t off) {
  return off ? reinterpret_cast<R*>(reinterpret_cast<uint8_t*>(const_cast<void*>(static_cast<const void*>(base))) + off)
             : nullptr;
}
template <class B>
inline int32_t offsetOf(const B* base, const void* p) {
  return static_cast<int32_t>(static_cast<const uint8_t*>(p) - reinterpret_cast<const uint8_t*>(base));
}

// The first 64-byte boundary at or after s.
inline uint8_t* alignedBase(void* s) {
  return reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(s) + 63) & ~uintptr_t{63});
}

// A ring of capacity cap at rec (data right behind the record, dataFloats of it cleared).
inline void initRing(const void* s, SampleRing* rec, int32_t cap, int64_t dataFloats) {
  rec->data = offsetOf(s, rec + 1);
  rec->capacity = cap;
  rec->pos = 0;
  rec->reserved = 0;
  memset(rec + 1, 0, static_cast<size_t>(dataFloats) * 4);
}

inline float* ringData(const void* s, const SampleRing* r) { return at<float>(s, r->data); }

inline void ringPush(float* d, SampleRing* r, float x) {
  d[r->pos] = x;
  d[r->pos + r->capacity] = x;
  if (++r->pos == r->capacity) r->pos = 0;
}
// Replaces the whole contents by x[0 .. capacity - 1], oldest first.
inline void ringReplace(float* d, SampleRing* r, const float* x) {
  memcpy(d, x, static_cast<size_t>(r->capacity) * 4);
  memcpy(d + r->capacity, x, static_cast<size_t>(r->capacity) * 4);
  r->pos = 0;
}

inline bool ringValid(const void* s, const SampleRing* r) {
  return r && r->data != 0 && r->capacity >= 1 && r->pos >= 0 && r->pos < r->capacity;
  (void)s;
}

// Element type codes of the integer side and the tag of each state kind.
enum class Side { F32, U8, U16, S16 };

// The state-level calls both directions share. D describes a direction's channel block:
//   static int64_t channelBytes(int64_t l, int64_t o);             bytes of one channel block
//   static uint8_t* buildChannel(void* s, uint8_t* p, const float* taps, int32_t l, int32_t o);
//   static bool channelValid(const void* s, int32_t chOff);
//   static void getLine(const void* s, int32_t chOff, float* dly);
//   static void setLine(void* s, int32_t chOff, const float* dly);
//   static constexpr int32_t tagOf(Side);
//   static constexpr bool kTagOnRefusal;                           whether a refused Init still writes the tag
template <class D>
struct WtCalls {
  static int64_t extraOf(Side side) { return side == Side::F32 ? 0 : 4 * kConvLen; }

  static int64_t stateBytes(Side side, int64_t ll, int64_t ol, int64_t lh, int64_t oh) {
    return extraOf(side) + round64(D::channelBytes(ll, ol) + D::channelBytes(lh, oh) + 32) + 64;
  }

  // Lengths and offsets: ErrSize / ErrWtOffset for values below their minimum, then for sizes beyond 31
  // bits (the tap counts' part first).
  static StatusCode checkShape(Side side, int32_t ll, int32_t ol, int32_t lh, int32_t oh) {
    if (ll < 1 || lh < 1) return ErrSize;
    if (ol < -1 || oh < -1) return ErrWtOffset;
    if (stateBytes(side, ll, 0, lh, 0) > INT32_MAX) return ErrSize;
    if (stateBytes(side, ll, ol, lh, oh) > INT32_MAX) return ErrWtOffset;
    return StatusOk;
  }

  static bool stateValid(const void* s, int32_t tag) {
    const WtHeader* h = static_cast<const WtHeader*>(s);
    if (h->tag != tag || h->low == 0 || h->high == 0) return false;
    if (!D::channelValid(s, h->low) || !D::channelValid(s, h->high)) return false;
    return h->convLen >= 0 && (h->convBuf != 0) == (h->convLen != 0);
  }

  static StatusCode getSize(ElemType type, int32_t ll, int32_t ol, int32_t lh, int32_t oh, int32_t* size) {
    if (!size) return ErrNullPointer;
    Side side;
    switch (type) {
      case Elem32f: side = Side::F32; break;
      case Elem8u: side = Side::U8; break;
      case Elem16u: side = Side::U16; break;
      case Elem16s: side = Side::S16; break;
      default: return ErrDataType;
    }
    const StatusCode st = checkShape(side, ll, ol, lh, oh);
    if (ll < 1 || lh < 1 || ol < -1 || oh < -1) {
      *size = static_cast<int32_t>(extraOf(side) + 64);
      return st;
    }
    if (st != StatusOk) return st;
    *size = static_cast<int32_t>(stateBytes(side, ll, ol, lh, oh));
    return StatusOk;
  }

  template <Side S>
  static StatusCode init(void* state, const float* tl, int32_t ll, int32_t ol, const float* th, int32_t lh,
                         int32_t oh) {
    if (!state || !tl || !th) return ErrNullPointer;
    WtHeader* h = static_cast<WtHeader*>(state);
    uint8_t* a = alignedBase(state);
    const StatusCode st = checkShape(S, ll, ol, lh, oh);
    h->convBuf = 0;
    h->convLen = S == Side::F32 ? 0 : kConvLen;
    if (st != StatusOk) {
      // No channels: every other call refuses the block until an Init succeeds.
      h->tag = D::kTagOnRefusal ? D::tagOf(S) : 0;
      h->low = h->high = 0;
      if (S != Side::F32) h->convBuf = offsetOf(state, a);
      return st;
    }
    h->tag = D::tagOf(S);
    uint8_t* p = a + 32;
    h->low = offsetOf(state, p);
    p = D::buildChannel(state, p, tl, ll, ol);
    h->high = offsetOf(state, p);
    p = D::buildChannel(state, p, th, lh, oh);
    if (S != Side::F32) h->convBuf = offsetOf(state, p);
    return StatusOk;
  }

  template <Side S>
  static StatusCode getDly(const void* state, float* dl, float* dh) {
    if (!state) return ErrNullPointer;
    if (!stateValid(state, D::tagOf(S))) return ErrSpecMismatch;
    if (!dl || !dh) return ErrNullPointer;
    const WtHeader* h = static_cast<const WtHeader*>(state);
    D::getLine(state, h->low, dl);
    D::getLine(state, h->high, dh);
    return StatusOk;
  }

  template <Side S>
  static StatusCode setDly(void* state, const float* dl, const float* dh) {
    if (!state) return ErrNullPointer;
    if (!stateValid(state, D::tagOf(S))) return ErrSpecMismatch;
    if (!dl || !dh) return ErrNullPointer;
    const WtHeader* h = static_cast<const WtHeader*>(state);
    D::setLine(state, h->low, dl);
    D::setLine(state, h->high, dh);
    return StatusOk;
  }
};

}  // namespace wavelet
WYQ_NS_END

#endif
