// Initial run-length coding: the streaming encoder (which records the values it writes) and the streaming
// decoder. The decoder is a byte-at-a-time state machine whose whole state (the run's byte, how many
// equal bytes of a possible run it has passed, the copies still to write) lives in the caller's state, so
// any split of a block into calls decodes alike.
#include <string.h>

#include "compress/bwt/bwt.h"
#include "signal/movement/movement.h"

WYQ_NS_BEGIN
namespace bwt {

namespace {

constexpr int32_t kPendingMask = 0xFFFFFF;  // decoder: copies still to write, bits 0..23
constexpr int kEqShift = 24;                // decoder: equal bytes passed (0 to 4), bits 24..26
constexpr int32_t kPendingCap = 1 << 23;    // joined runs stop being gathered here

using Bytes = simd::VU8;
constexpr int32_t kCopyLanes = sizeof(Bytes);

// The decoder's step over a register of source bytes while no run of four is pending (eq < 4; v the
// last byte written, eq how many equal bytes end the output, 0 after a count byte): copies them up to
// the first that completes a run of four (included) or all of them, leaves v and eq as the byte-at-a-time
// steps would, and returns how many it copied. Needs a register's bytes of source and of room; writes
// only the bytes it copies.
inline int32_t copyRunFree(const uint8_t* s, uint8_t* d, int32_t* v, int* eq) {
  const Bytes cur = simd::load<Bytes>(s);
  // Bit i: byte i equals the byte before it (the last one written for i = 0, which counts only inside a run).
  uint32_t same = simd::byteSignBits(cur == simd::slideUpByte(cur, simd::splat<Bytes>(static_cast<uint8_t>(*v))));
  if (*eq == 0) same &= ~1u;
  // A run completes at byte i when bytes i - 3..i are equal: three equalities in a row, or fewer that
  // continue the run already written.
  uint32_t done = same & (same << 1) & (same << 2);
  if (*eq == 3) done |= same & 1u;
  if (*eq >= 2 && (same & 3u) == 3u) done |= 2u;
  if (done) {
    const int32_t i = __builtin_ctz(done);
    memcpy(d, s, static_cast<size_t>(i) + 1);
    *v = s[i];
    *eq = 4;
    return i + 1;
  }
  simd::store(d, cur);
  // No three equalities in a row: the run at the end is the equal bytes before the last, plus one.
  const uint32_t differs = ~same << (32 - kCopyLanes);  // the last byte's bit on top
  *v = s[kCopyLanes - 1];
  *eq = __builtin_clz(differs) + 1;
  return kCopyLanes;
}

}  // namespace

StatusCode encodeRle(const uint8_t** src, int32_t* srcLen, uint8_t* dst, int32_t* dstLen, RleStateBZ2* st) {
  const uint8_t* s = *src;
  const uint8_t* const end = s + *srcLen;
  uint8_t* d = dst;
  uint8_t* const dend = dst + *dstLen;
  int32_t last = st->lastByte, run = st->runLength;
  while (s < end && d < dend) {
    while (run < 4 && s < end && d < dend) {
      const uint8_t b = *s++;
      *d++ = b;
      st->inUse[b] = 1;
      run = b == last ? run + 1 : 1;
      last = b;
    }
    if (d == dend || run < 4) break;
    while (run < 259 && s < end && *s == last) {
      ++s;
      ++run;
    }
    if (s == end && run < 259) break;  // the count byte waits for more source or the flush
    const uint8_t count = static_cast<uint8_t>(run - 4);  // 0..255 unless the caller's state held more
    *d++ = count;
    st->inUse[count] = 1;
    run = 0;
  }
  st->lastByte = last;
  st->runLength = run;
  *srcLen = static_cast<int32_t>(end - s);
  *src = s;
  *dstLen = static_cast<int32_t>(d - dst);
  return s < end ? WarnDstFull : StatusOk;
}

StatusCode decodeRle(const uint8_t** src, int32_t* srcLen, uint8_t** dst, int32_t* dstLen, RleStateBZ2* st) {
  const uint8_t* s = *src;
  const uint8_t* const end = s + *srcLen;
  uint8_t* d = *dst;
  int32_t room = *dstLen;
  int32_t v = st->lastByte;
  int32_t pend = st->runLength & kPendingMask;
  int eq = (st->runLength >> kEqShift) & 7;
  auto writePending = [&]() {
    const int32_t w = pend < room ? pend : room;
    if (w > 0) ownsSet_8u(static_cast<uint8_t>(v), d, w);
    d += w;
    room -= w;
    pend -= w;
  };
  writePending();
  if (pend == 0) {
    while (s < end) {
      if (eq < 4 && end - s >= kCopyLanes && room >= kCopyLanes) {
        const int32_t k = copyRunFree(s, d, &v, &eq);
        s += k;
        d += k;
        room -= k;
        continue;
      }
      const uint8_t b = *s;
      if (eq == 4) {  // the count byte of a run of four
        ++s;
        pend = b;
        eq = 0;
        writePending();
        if (pend) break;
        continue;
      }
      if (room == 0) break;
      ++s;
      *d++ = b;
      --room;
      if (eq > 0 && b == v) {
        ++eq;
      } else {
        v = b;
        eq = 1;
      }
    }
    // The room is full: gather what completes the current run, so that a flush can write it.
    while (s < end && room == 0 && pend < kPendingCap) {
      const uint8_t b = *s;
      if (eq == 4) {
        pend += b;
        eq = 0;
      } else if (v >= 0 && b == v && (eq > 0 || pend > 0)) {
        ++pend;
        ++eq;
      } else {
        break;
      }
      ++s;
    }
  }
  if (pend == 0 && eq == 0) v = -1;
  st->lastByte = v;
  st->runLength = pend | (eq << kEqShift);
  *srcLen = static_cast<int32_t>(end - s);
  *src = s;
  *dstLen = room;
  *dst = d;
  return s < end || pend > 0 ? WarnDstFull : StatusOk;
}

}  // namespace bwt
WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsRLEGetSize_BZ2_8u)(int32_t* size) {
  if (!size) return ErrNullPointer;
  *size = static_cast<int32_t>(sizeof(RleStateBZ2));
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsRLEGetSize_BZ2_8u);

extern "C" StatusCode WYQ_FN(wyqsEncodeRLEInit_BZ2_8u)(RleStateBZ2* state) {
  if (!state) return ErrNullPointer;
  for (int i = 0; i < 256; ++i) state->inUse[i] = 0;
  state->lastByte = -1;
  state->runLength = 0;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsEncodeRLEInit_BZ2_8u);

extern "C" StatusCode WYQ_FN(wyqsEncodeRLE_BZ2_8u)(const Wyq8u** src, int32_t* srcLen, Wyq8u* dst, int32_t* dstLen,
                                                  RleStateBZ2* state) {
  if (!src || !dst || !srcLen || !dstLen) return ErrNullPointer;
  if (!*src || !state) return ErrNullPointer;
  if (*srcLen < 1 || *dstLen < 1) return ErrSize;
  return bwt::encodeRle(src, srcLen, dst, dstLen, state);
}
WYQ_CHECK_SIGNATURE(wyqsEncodeRLE_BZ2_8u);

extern "C" StatusCode WYQ_FN(wyqsEncodeRLEFlush_BZ2_8u)(Wyq8u* dst, int32_t* dstLen, RleStateBZ2* state) {
  if (!dst || !dstLen || !state) return ErrNullPointer;
  if (*dstLen < 1) return ErrSize;
  if (state->runLength > 3) {
    const int32_t c = state->runLength - 4;  // 0 to 255 in a state the encoder wrote
    dst[0] = static_cast<Wyq8u>(c);
    state->inUse[static_cast<Wyq8u>(c)] = 1;
    state->runLength = 0;
    *dstLen = 1;
  } else {
    *dstLen = 0;
  }
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsEncodeRLEFlush_BZ2_8u);

extern "C" StatusCode WYQ_FN(wyqsRLEGetInUseTable_8u)(Wyq8u* inUse, const RleStateBZ2* state) {
  if (!inUse || !state) return ErrNullPointer;
  for (int i = 0; i < 256; ++i) inUse[i] = state->inUse[i];
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsRLEGetInUseTable_8u);

extern "C" StatusCode WYQ_FN(wyqsDecodeRLEStateInit_BZ2_8u)(RleStateBZ2* state) {
  if (!state) return ErrNullPointer;
  state->lastByte = -1;
  state->runLength = 0;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsDecodeRLEStateInit_BZ2_8u);

extern "C" StatusCode WYQ_FN(wyqsDecodeRLEState_BZ2_8u)(const Wyq8u** src, int32_t* srcLen, Wyq8u** dst,
                                                       int32_t* dstLen, RleStateBZ2* state) {
  if (!src || !srcLen || !dst || !dstLen) return ErrNullPointer;
  if (!*src) return ErrNullPointer;
  if (!*dst || !state) return ErrNullPointer;
  if (*srcLen < 1 || *dstLen < 1) return ErrSize;
  return bwt::decodeRle(src, srcLen, dst, dstLen, state);
}
WYQ_CHECK_SIGNATURE(wyqsDecodeRLEState_BZ2_8u);

extern "C" StatusCode WYQ_FN(wyqsDecodeRLEStateFlush_BZ2_8u)(RleStateBZ2* state, Wyq8u** dst, int32_t* dstLen) {
  if (!state || !dst || !dstLen || !*dst) return ErrNullPointer;
  const int32_t pend = state->runLength & 0xFFFFFF;
  const int32_t room = *dstLen > 0 ? *dstLen : 0;
  const int32_t w = pend < room ? pend : room;
  if (w > 0) ownsSet_8u(static_cast<Wyq8u>(state->lastByte), *dst, w);
  *dst += w;
  *dstLen -= w;
  const int32_t left = pend - w, eq = (state->runLength >> 24) & 7;
  state->runLength = left | (eq << 24);
  if (left) return WarnDstFull;
  if (eq == 0) state->lastByte = -1;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsDecodeRLEStateFlush_BZ2_8u);
