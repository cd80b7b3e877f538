// The LZSS codec of this library's own bit format: a literal is a 1 bit and the byte, a match a 0 bit, a
// 15-bit distance and the length minus 3 in 8 bits, most significant bit first.
//
// Encoder: hash chains over the last 32,768 positions (three-byte tabulation hash, at most 16 candidates,
// a two-byte test at the current best length before any byte loop). Positions grow over the whole
// stream and are compared as unsigned differences, so the -32768 of a fresh table stays out of reach.
// The window buffer holds the history at base + position and, during a call, a copy of the first 258
// source bytes right after it, so a match may start in the history and run on into the new input.
//
// Decoder: a ring of the last 32,768 output bytes; a match reads the ring for bytes before this call's
// output and the destination for the rest. Init zeroes the ring, so a distance reaching before the first
// output byte reads zeros; distance 0 reads the byte 32,768 back (never the byte being written).
#include <algorithm>

#include "compress/deflate/deflate.h"
#include "signal/movement/movement.h"

namespace {

constexpr int32_t kWindow = 32768;
constexpr int32_t kMaxMatch = 258;
constexpr int32_t kBuffer = 65536;
constexpr int32_t kEmpty = -32768;

}  // namespace

// One block serves both sides; its size is the encoder's (327,724 bytes on ia32).
struct LzssEncoderState {
  const void* hashTables;  // randVecLZSS
  int32_t* chain;          // by position & 32767
  int32_t* head;           // by hash
  uint8_t* window;
  uintptr_t base;          // the address position 0 maps to: position p lies at base + p
  int32_t pos;             // position of the next input byte
  int32_t pendingCount;
  uint32_t pendingHi, pendingLo;  // pending bits at the top of the 64-bit word
  int32_t reserved[2];
  int32_t chainTable[kWindow];
  int32_t headTable[kWindow];
  uint8_t windowBuffer[kBuffer];
};

struct LzssDecoderState {
  int32_t pendingCount;
  uint32_t pending;       // at the top
  int32_t matchDistance;  // a match cut by a full output
  int32_t matchLeft;
  uint32_t produced;      // output so far, modulo 2^32 (the ring index)
  uint8_t ring[kWindow];
};

struct LzssState {
  LzssEncoderState encoder;
};

static_assert(sizeof(LzssDecoderState) <= sizeof(LzssEncoderState), "the decoder fits the block");

WYQ_NS_BEGIN
namespace lzss {
namespace {

// randVecLZSS: the first three hash tables of the deflate matcher (15-bit values), and the fill pattern
// of a fresh table.
struct RandVecLzss {
  int16_t t[3][256];
  int32_t fill[4];
};
constexpr RandVecLzss makeTables() {
  RandVecLzss r{};
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 256; ++i) r.t[k][i] = static_cast<int16_t>(deflate::randVec[k][i]);
  for (int i = 0; i < 4; ++i) r.fill[i] = kEmpty;
  return r;
}
constexpr RandVecLzss randVecLZSS = makeTables();

inline uint32_t hash3(uint8_t a, uint8_t b, uint8_t c) {
  return static_cast<uint32_t>(randVecLZSS.t[0][a] ^ randVecLZSS.t[1][b] ^ randVecLZSS.t[2][c]);
}

class Encoder {
 public:
  Encoder(LzssEncoderState* st, const uint8_t* src, uint32_t n)
      : st_(st), src_(src), p0_(static_cast<uint32_t>(st->pos)), end_(p0_ + n) {}

  // The byte at position q (q >= the oldest kept position).
  uint8_t at(uint32_t q) const {
    return q - p0_ < end_ - p0_ ? src_[q - p0_] : reinterpret_cast<const uint8_t*>(st_->base)[q];
  }
  // A candidate's bytes from q on: the window (its copy of the source head covers any match) or the source.
  const uint8_t* from(uint32_t q) const {
    return q - p0_ < end_ - p0_ ? src_ + (q - p0_) : reinterpret_cast<const uint8_t*>(st_->base + q);
  }

  void insert(uint32_t g) {
    const uint32_t h = hash3(at(g), at(g + 1), at(g + 2));
    const int32_t t = st_->head[h];
    st_->chain[g & (kWindow - 1)] = t;
    st_->head[h] = static_cast<int32_t>(g);
  }

  // The longest match at g (0 when below 3), after g was inserted; *dist its distance.
  uint32_t longest(uint32_t g, uint32_t* dist) const {
    const uint32_t most = std::min<uint32_t>(kMaxMatch, end_ - g - 2);
    uint32_t t = static_cast<uint32_t>(st_->chain[g & (kWindow - 1)]);
    if (g - t >= static_cast<uint32_t>(kWindow) || most < 3) return 0;
    const uint8_t* a = src_ + (g - p0_);
    uint32_t best = 2;
    for (int tries = 0; tries < 16 && g - t < static_cast<uint32_t>(kWindow) && best < most; ++tries) {
      const uint8_t* b = from(t);
      if (b[best - 1] == a[best - 1] && b[best] == a[best]) {
        uint32_t len = 0;
        while (len < most && a[len] == b[len]) ++len;
        if (len > best) {
          best = len;
          *dist = g - t;
        }
      }
      t = static_cast<uint32_t>(st_->chain[t & (kWindow - 1)]);
    }
    return best >= 3 ? best : 0;
  }

  void put(uint32_t bits, int count) {
    uint64_t v = (static_cast<uint64_t>(st_->pendingHi) << 32) | st_->pendingLo;
    v |= static_cast<uint64_t>(bits) << (64 - st_->pendingCount - count);
    st_->pendingCount += count;
    st_->pendingHi = static_cast<uint32_t>(v >> 32);
    st_->pendingLo = static_cast<uint32_t>(v);
  }

  // Whole pending bytes into the room; false when it filled.
  static bool drain(LzssEncoderState* st, uint8_t** dst, int32_t* room) {
    uint64_t v = (static_cast<uint64_t>(st->pendingHi) << 32) | st->pendingLo;
    bool full = false;
    while (st->pendingCount >= 8) {
      if (*room <= 0) {
        full = true;
        break;
      }
      *(*dst)++ = static_cast<uint8_t>(v >> 56);
      --*room;
      v <<= 8;
      st->pendingCount -= 8;
      if (*room == 0) {
        full = true;
        break;
      }
    }
    st->pendingHi = static_cast<uint32_t>(v >> 32);
    st->pendingLo = static_cast<uint32_t>(v);
    return !full;
  }

  // Encodes positions p0 .. end; returns the positions consumed and whether the room filled.
  uint32_t run(uint8_t** dst, int32_t* room, bool* full) {
    uint32_t g = p0_;
    *full = false;
    while (g < end_) {
      uint32_t step = 1, dist = 0, len = 0;
      if (end_ - g > 2) {
        insert(g);
        len = longest(g, &dist);
      }
      if (len) {
        put((dist << 8) | (len - 3), 24);
        for (uint32_t q = g + 1; q < g + len; ++q) insert(q);
        step = len;
      } else {
        put(0x100u | at(g), 9);
      }
      g += step;
      if (!drain(st_, dst, room)) {
        *full = true;
        break;
      }
    }
    return g - p0_;
  }

 private:
  LzssEncoderState* st_;
  const uint8_t* src_;
  uint32_t p0_, end_;
};

// Appends the consumed bytes to the history; keeps the last 32,768 at the buffer start when the room
// after them would drop below 258 bytes or more than 32,767 were consumed.
void keepHistory(LzssEncoderState* st, const uint8_t* src, uint32_t consumed) {
  const uint32_t p0 = static_cast<uint32_t>(st->pos), p1 = p0 + consumed;
  uint8_t* const buf = st->windowBuffer;
  const uint32_t startPos = static_cast<uint32_t>((reinterpret_cast<uintptr_t>(buf) - st->base));
  const uint32_t used = p0 - startPos;  // history bytes in the buffer
  if (consumed > static_cast<uint32_t>(kWindow - 1) || used + consumed + kMaxMatch > static_cast<uint32_t>(kBuffer)) {
    const uint32_t keep = std::min<uint32_t>(kWindow, used + consumed);
    const uint32_t fromSrc = std::min(keep, consumed), fromOld = keep - fromSrc;
    if (fromOld) ownsMove_8u(buf + used - fromOld, buf, static_cast<int32_t>(fromOld));
    if (fromSrc) ownsCopy_8u(src + consumed - fromSrc, buf + fromOld, static_cast<int32_t>(fromSrc));
    st->base = reinterpret_cast<uintptr_t>(buf) - (p1 - keep);
  } else if (consumed) {
    ownsCopy_8u(src, buf + used, static_cast<int32_t>(consumed));
  }
  st->pos = static_cast<int32_t>(p1);
}

}  // namespace
}  // namespace lzss
WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsLZSSGetSize_8u)(int32_t* size) {
  if (!size) return ErrNullPointer;
  *size = static_cast<int32_t>(sizeof(LzssState));
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsLZSSGetSize_8u);

extern "C" StatusCode WYQ_FN(wyqsEncodeLZSSInit_8u)(LzssState* state) {
  if (!state) return ErrNullPointer;
  LzssEncoderState* st = &state->encoder;
  st->hashTables = &lzss::randVecLZSS;
  st->chain = st->chainTable;
  st->head = st->headTable;
  st->window = st->windowBuffer;
  st->base = reinterpret_cast<uintptr_t>(st->windowBuffer);
  st->pos = 0;
  st->pendingCount = 0;
  st->pendingHi = st->pendingLo = 0;
  st->reserved[0] = st->reserved[1] = 0;
  for (int32_t i = 0; i < kWindow; ++i) st->chainTable[i] = st->headTable[i] = kEmpty;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsEncodeLZSSInit_8u);

extern "C" StatusCode WYQ_FN(wyqsEncodeLZSS_8u)(const Wyq8u** src, int32_t* srcLen, Wyq8u** dst, int32_t* dstLen,
                                                LzssState* state) {
  if (!src || !srcLen || !dst || !dstLen || !state || !*src || !*dst) return ErrNullPointer;
  if (*dstLen <= 0) return WarnDstFull;
  if (*srcLen <= 0) return StatusOk;
  LzssEncoderState* st = &state->encoder;
  // Bytes left pending by a call that filled its room go out first, so at most 7 bits wait for a token.
  if (!lzss::Encoder::drain(st, dst, dstLen)) return WarnDstFull;
  const uint8_t* s = *src;
  const uint32_t n = static_cast<uint32_t>(*srcLen);
  // The head of the source after the history, for matches that start there and run on.
  {
    uint8_t* buf = st->windowBuffer;
    const uint32_t used = static_cast<uint32_t>(st->pos) - static_cast<uint32_t>(reinterpret_cast<uintptr_t>(buf) - st->base);
    ownsCopy_8u(s, buf + used, static_cast<int32_t>(std::min<uint32_t>(n, kMaxMatch)));
  }
  lzss::Encoder e(st, s, n);
  bool full = false;
  const uint32_t consumed = e.run(dst, dstLen, &full);
  lzss::keepHistory(st, s, consumed);
  *src = s + consumed;
  *srcLen -= static_cast<int32_t>(consumed);
  return full ? WarnDstFull : StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsEncodeLZSS_8u);

extern "C" StatusCode WYQ_FN(wyqsEncodeLZSSFlush_8u)(Wyq8u** dst, int32_t* dstLen, LzssState* state) {
  if (!dst || !dstLen || !state || !*dst) return ErrNullPointer;
  if (*dstLen <= 0) return ErrSize;
  LzssEncoderState* st = &state->encoder;
  // Pad to a whole byte, then write.
  st->pendingCount = (st->pendingCount + 7) & ~7;
  lzss::Encoder::drain(st, dst, dstLen);
  return st->pendingCount == 0 ? StatusOk : WarnDstFull;
}
WYQ_CHECK_SIGNATURE(wyqsEncodeLZSSFlush_8u);

extern "C" StatusCode WYQ_FN(wyqsDecodeLZSSInit_8u)(LzssState* state) {
  if (!state) return ErrNullPointer;
  LzssDecoderState* st = reinterpret_cast<LzssDecoderState*>(state);
  st->pendingCount = 0;
  st->pending = 0;
  st->matchDistance = 0;
  st->matchLeft = 0;
  st->produced = 0;
  ownsZero_8u(st->ring, kWindow);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsDecodeLZSSInit_8u);

extern "C" StatusCode WYQ_FN(wyqsDecodeLZSS_8u)(const Wyq8u** src, int32_t* srcLen, Wyq8u** dst, int32_t* dstLen,
                                                LzssState* state) {
  if (!src || !srcLen || !dst || !dstLen || !state || !*src || !*dst) return ErrNullPointer;
  if (*dstLen <= 0) return ErrSize;
  LzssDecoderState* st = reinterpret_cast<LzssDecoderState*>(state);
  const uint8_t* const start = *src;
  const uint8_t* ip = start;
  const uint8_t* const iend = ip + (*srcLen > 0 ? *srcLen : 0);
  uint8_t* const out = *dst;
  const uint32_t room = static_cast<uint32_t>(*dstLen);
  const uint32_t base = st->produced;  // output count at this call's first byte
  uint32_t w = 0;
  uint32_t bits = st->pending;
  int32_t count = st->pendingCount;
  // A match source d bytes back from this call's w-th byte: this call's output or the ring.
  auto copyMatch = [&](uint32_t d, uint32_t len) {
    if (d == 0) d = kWindow;
    for (uint32_t i = 0; i < len; ++i, ++w)
      out[w] = w >= d ? out[w - d] : st->ring[(base + w - d) & (kWindow - 1)];
  };
  StatusCode result = StatusOk;
  if (st->matchLeft > 0) {
    const uint32_t len = std::min<uint32_t>(static_cast<uint32_t>(st->matchLeft), room);
    copyMatch(static_cast<uint32_t>(st->matchDistance), len);
    st->matchLeft -= static_cast<int32_t>(len);
    if (st->matchLeft > 0 || w == room) result = WarnDstFull;
  }
  while (result == StatusOk) {
    while (count < 24 && ip < iend) {
      bits |= static_cast<uint32_t>(*ip++) << (24 - count);
      count += 8;
    }
    if (bits & 0x80000000u) {
      if (count < 9) break;
      out[w++] = static_cast<uint8_t>(bits >> 23);
      bits <<= 9;
      count -= 9;
    } else {
      if (count < 24) break;
      const uint32_t d = (bits >> 16) & 0x7FFF, len = ((bits >> 8) & 0xFF) + 3;
      bits <<= 24;
      count -= 24;
      const uint32_t n = std::min(len, room - w);
      copyMatch(d, n);
      if (n < len) {
        st->matchDistance = static_cast<int32_t>(d);
        st->matchLeft = static_cast<int32_t>(len - n);
      }
    }
    if (w == room) result = WarnDstFull;
  }
  // The ring keeps the last 32,768 bytes of all output.
  const uint32_t keep = std::min<uint32_t>(w, kWindow);
  for (uint32_t i = w - keep; i < w; ++i) st->ring[(base + i) & (kWindow - 1)] = out[i];
  st->produced = base + w;
  st->pending = bits;
  st->pendingCount = count;
  *src = ip;
  *srcLen -= static_cast<int32_t>(ip - start);
  *dst = out + w;
  *dstLen -= static_cast<int32_t>(w);
  return result;
}
WYQ_CHECK_SIGNATURE(wyqsDecodeLZSS_8u);
