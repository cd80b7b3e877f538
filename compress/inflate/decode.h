// The inflate decoding loop, one template for both table formats (the format supplies the lookups, the
// layout of the saved step and its hot loop).
//
// The loop runs the steps of a symbol (InflateStep): decode the literal/length code, write a literal, read
// length extra bits, decode the distance code, read distance extra bits, copy the match. It stops at a
// symbol boundary when the input runs out (InflateNeedInput), inside a symbol when the input or the room
// runs out (InflateSuspended, the step saved in the state), or after the end-of-block code. At a symbol
// boundary with at least kHotInput input bytes and some room it enters the format's hot loop, which decodes
// whole symbols from a 64-bit bit buffer refilled 8 bytes at a time and returns at the first symbol boundary
// where its margins run out (or with a match that does not fit, which the copy step then continues).
//
// History: a match of distance D reaches first the dstPos bytes of the destination buffer before the
// output position, then the ring window, D - dstPos = d bytes before the buffer being ring position
// (windowPos - d) mod windowSize. A d above windowSize names history the ring does not hold: it is
// invalid data, as is any d without a window. Since d <= windowSize and windowPos <= windowSize, one
// conditional addition makes the position.
//
// The bit buffer: bit 0 is the next stream bit; outside the hot loop the bits above the count are zero and
// the count stays at most 32 (bytes are taken only as a lookup needs them), so the caller's 32-bit word
// holds it on return. After the hot loop whole bytes it had taken ahead are given back to the input, never
// more than this call took, so the input pointer never moves before its position at entry.
#ifndef WYQ_COMPRESS_INFLATE_DECODE_H
#define WYQ_COMPRESS_INFLATE_DECODE_H

#include <string.h>

#include "compress/inflate/tables.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace inflate {

// What a literal/length or distance lookup found; bits is what the entry consumes.
enum class Kind : uint8_t { Literal, Length, End, Invalid };
// A table entry as stored: info byte and value.
struct RawEntry {
  uint32_t info, value;
};
struct Entry {
  uint32_t bits;
  Kind kind;
  uint32_t value;  // literal byte, base length (3 ...), or (base) distance
  uint32_t extra;  // extra bits still to read
  uint32_t total;  // bits + extra, in the low byte (bits 6 and 7 clear); the bits above may hold other fields
  uint32_t from;   // bits, in the low six bits (the bits above may hold other fields): where the extra bits start
};

// Decoder position outside the bit-level details: input, output, history.
struct Cursor {
  const uint8_t* in;
  const uint8_t* inEnd;
  uint8_t* out;
  uint8_t* outEnd;
  uintptr_t bufferBase;  // address of the destination buffer's first byte (out - dstPos), as a number
  uint64_t bb;
  uint32_t n;
  const uint8_t* window;
  uint32_t windowPos, windowSize;
  uint32_t dstPos() const { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(out) - bufferBase); }
};

inline uint64_t lowBits(uint64_t x, uint32_t k) { return x & ((uint64_t{1} << k) - 1); }

// A bit count given as the low byte of a word whose upper bits may hold other fields (an Entry's total, a
// format's literal word): the buffer without those bits, the count, the low bits. The shift takes its
// count modulo 64, as the instruction does, so it needs no mask on the chain of dependent lookups.
inline uint64_t dropBits(uint64_t bb, uint32_t w) { return bb >> (w & 63); }
inline uint32_t countOf(uint32_t w) { return w & 0xFF; }
inline uint64_t lowBitsOf(uint64_t x, uint32_t w) {
#if defined(__BMI2__) && defined(__x86_64__)
  return _bzhi_u64(x, w);  // reads the index from the low byte
#else
  return lowBits(x, countOf(w));
#endif
}

// Results of the hot loops (the named hot-loop functions encode them as their interfaces state).
enum class Hot { Boundary, Match, End, Bad, NoHistory };

// ---- match copies -------------------------------------------------------------------------------------

// len bytes to o from dist bytes back, forward one byte after another in effect (a distance below the
// length repeats the last dist bytes); writes exactly len bytes.
inline void copyBack(uint8_t* o, uint32_t dist, uint32_t len) {
  const uint8_t* s = o - dist;
  if (dist >= len) {
    memcpy(o, s, len);
    return;
  }
  for (uint32_t i = 0; i < len; ++i) o[i] = s[i];
}

// Byte-shuffle patterns that repeat the first d bytes of a register (d = 2 ... 7).
struct RepeatPatterns {
  uint8_t m[8][16];
  constexpr RepeatPatterns() : m() {
    for (int d = 1; d < 8; ++d)
      for (int k = 0; k < 16; ++k) m[d][k] = static_cast<uint8_t>(k % d);
  }
};
inline constexpr RepeatPatterns kRepeat{};

// The same copy where at least len + kCopySlop bytes of room remain: whole 16- or 8-byte blocks, the
// first 32 bytes written whatever the length (most matches are that short, and a loop exit that depends
// on the length mispredicts), which may write up to 31 bytes past the match (inside the room) and read up
// to 31 bytes past the output position (the bytes a block reads are final when the distance is at least
// the block).
constexpr uint32_t kCopySlop = 32;
inline void copyBackFast(uint8_t* o, uint32_t dist, uint32_t len) {
  using V = simd::Vec<uint8_t, 16>;
  const uint8_t* s = o - dist;
  if (dist >= 16) {
    simd::store(o, simd::load<V>(s));
    simd::store(o + 16, simd::load<V>(s + 16));
    for (uint32_t i = 32; i < len; i += 16) simd::store(o + i, simd::load<V>(s + i));
  } else if (dist >= 8) {
    for (uint32_t i = 0; i < 32; i += 8) simd::st<uint64_t>(o + i, simd::ld<uint64_t>(s + i));
    for (uint32_t i = 32; i < len; i += 8) simd::st<uint64_t>(o + i, simd::ld<uint64_t>(s + i));
  } else {
    const V v = dist == 1 ? simd::splat<V>(s[0]) : simd::shuffleBytes(simd::load<V>(s), kRepeat.m[dist]);
    // A step of whole patterns (15 bytes for distances 3 and 5, 12 for 6, 14 for 7; 16 otherwise).
    const uint32_t step = 16 - 16 % dist;
    simd::store(o, v);
    simd::store(o + step, v);
    for (uint32_t i = 2 * step; i < len; i += step) simd::store(o + i, v);
  }
}

// History of a cursor, as values (the hot loop keeps them in registers: a byte store could alias them).
struct History {
  uintptr_t bufferBase;
  const uint8_t* window;
  uint32_t windowPos, windowSize;
};

// The whole match at o (len at most the room); the output position after it, or null when it reaches
// history the ring does not hold (nothing written then).
inline uint8_t* copyMatch(const History& h, uint8_t* o, uint32_t len, uint32_t dist, bool fast) {
  const uint32_t pos = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(o) - h.bufferBase);
  if (dist > pos) {
    const uint32_t d = dist - pos;
    if (!h.window || d > h.windowSize) return nullptr;
    int64_t p = static_cast<int64_t>(h.windowPos) - d;
    if (p < 0) p += h.windowSize;
    const uint32_t fromRing = len < d ? len : d;
    const uint32_t toEnd = h.windowSize - static_cast<uint32_t>(p);
    const uint32_t first = fromRing < toEnd ? fromRing : toEnd;
    memcpy(o, h.window + p, first);
    memcpy(o + first, h.window, fromRing - first);
    o += fromRing;
    len -= fromRing;
    fast = false;
  }
  if (len) {
    if (fast) copyBackFast(o, dist, len);
    else copyBack(o, dist, len);
  }
  return o + len;
}
// copyMatch for a match that reaches the ring window, out of line: the hot loop keeps its registers for
// the bit buffer and the pointers, and reads the history from memory only here.
__attribute__((noinline)) inline uint8_t* copyMatchFromWindow(const History& h, uint8_t* o, uint32_t len,
                                                              uint32_t dist) {
  return copyMatch(h, o, len, dist, false);
}
inline bool copyMatch(Cursor& c, uint32_t len, uint32_t dist) {
  const History h{c.bufferBase, c.window, c.windowPos, c.windowSize};
  uint8_t* o = copyMatch(h, c.out, len, dist, false);
  if (!o) return false;
  c.out = o;
  return true;
}

// ---- the hot loop -------------------------------------------------------------------------------------

// Whole symbols while at least 8 input bytes (one refill) and some room remain. After a refill at least 56
// bits are held: a whole length/distance symbol needs at most 15 + 5 + 15 + 13 = 48, a literal 15. The
// cursor's fields live in locals meanwhile: an output byte store could alias them.
//
// It runs in two parts. The first holds while kFastInput input bytes (three refills) and kFastRoom bytes
// of room remain at the start of a step, so that no room or input test is needed inside a step: a step is
// up to three literals, or up to two literals and a whole match (copied with the block copies of
// copyBackFast, whose slop stays inside the room). The literal/length entry of the next step is looked up
// before a match is copied, so the lookup does not wait for the copy. The second part, symbol by symbol
// with its tests, takes the rest down to the careful margins. Both stop only at symbol boundaries, so what
// the caller sees depends on the symbols decoded, not on where either part handed over.
constexpr size_t kFastRoom = 2 + 258 + kCopySlop;
constexpr size_t kFastInput = 24;
template <class F>
Hot hotLoop(const F& format, Cursor& c, uint32_t& matchLen, uint32_t& matchDist) {
  const F f = format;
  const History h{c.bufferBase, c.window, c.windowPos, c.windowSize};
  const uint8_t* in = c.in;
  const uint8_t* const inLast = c.inEnd - 8;
  uint8_t* out = c.out;
  uint8_t* const outEnd = c.outEnd;
  uint64_t bb = c.bb;
  uint32_t n = c.n;
  Hot r = Hot::Boundary;
  // Refill: the next 8 input bytes above the held bits; whole bytes are counted, so 56 to 63 bits are held
  // after it, and the bits above the count are the stream's next bits (a later refill ORs the same ones).
  // In the first part below the count drops by whole entry words: their low bytes are the bit counts (at
  // most 63, bits 6 and 7 clear), so the count's low six bits stay exact and only they are read; the bits
  // above them are cleared where that part ends.
  auto refill = [&] {
    bb |= simd::ld<uint64_t>(in) << (n & 63);
    in += (~n & 63) >> 3;
    n |= 56;
  };
  auto finish = [&](Hot result) {
    c.in = in;
    c.out = out;
    c.bb = bb;
    c.n = n & 63;
    return result;
  };
  if (static_cast<size_t>(c.inEnd - in) >= kFastInput && static_cast<size_t>(outEnd - out) >= kFastRoom) {
    // Each refill reads 8 bytes and advances at most 7: three of them stay inside the input from here.
    const uint8_t* const inFastLast = c.inEnd - kFastInput;
    uint8_t* const outFastEnd = outEnd - kFastRoom;
    // A literal: its bits out of the buffer, its byte out.
    auto putLiteral = [&](const auto& r) {
      bb = dropBits(bb, F::litBits(r));
      n -= F::litBits(r);
      *out++ = F::litByte(r);
    };
    // A word's bits leave the buffer before its kind is tested (a length's extra value is read from the
    // buffer as it was), and both lookups that may follow it are made from what remains: the next
    // literal/length word after a literal, the distance word after a length. So neither the next lookup nor
    // the one a mispredicted test turns to waits on the test.
    uint64_t was;
    decltype(f.litFirst(bb)) nextLit;
    decltype(f.distFirst(bb)) nextDist;
    auto take = [&](const auto& r) {
      was = bb;
      bb = dropBits(bb, F::taken(r));
      n -= F::taken(r);
      nextLit = f.litFirst(bb);
      nextDist = f.distFirst(bb);
    };
    refill();
    auto raw = f.litFirst(bb);
    for (;;) {
      // Here at least 56 bits are held: two literals of at most 15 bits leave 26 for a length code and
      // its extra bits; with no literal before it a whole match (up to 48 bits) fits.
      bool topped = true;
      take(raw);
      if (F::literal(raw)) {
        topped = false;
        *out++ = F::litByte(raw);
        raw = nextLit;
        take(raw);
        if (F::literal(raw)) {
          *out++ = F::litByte(raw);
          raw = nextLit;
          take(raw);
          if (F::literal(raw)) {
            *out++ = F::litByte(raw);
            if (in > inFastLast || out > outFastEnd) break;
            // The lookup read the bits before the refill (at least 64 - 45 of them are the stream's), so
            // the refill's OR runs beside the load instead of ahead of it.
            raw = nextLit;
            refill();
            continue;
          }
        }
      }
      if (__builtin_expect(!F::plainLength(raw), 0)) {
        // A link (a code longer than the first level), the end of the block, or an invalid code: its bits
        // go back, and the link is followed here, where at least 34 of the held bits are the stream's. A
        // long literal ends the step (at most its third: 45 bits since the refill), as three literals do.
        bb = was;
        n += F::taken(raw);
        raw = f.litRest(raw, bb);
        if (F::literal(raw)) {
          putLiteral(raw);
          if (in > inFastLast || out > outFastEnd) break;
          raw = f.litFirst(bb);
          refill();
          continue;
        }
        const Entry x = F::classify(raw);
        if (x.kind != Kind::Length) {
          if (x.kind != Kind::End) return finish(Hot::Bad);
          bb >>= x.bits;
          n -= x.bits;
          return finish(Hot::End);
        }
        was = bb;
        bb = dropBits(bb, x.total);
        n -= x.total;
        nextDist = f.distFirst(bb);
      }
      const Entry e = F::classify(raw);  // a length
      // After literals the refill comes after the length: it needs only the count, so it runs while the
      // distance word is loaded, off the chain of shifts and lookups. That word was read from at least 64 -
      // 30 - 20 = 14 bits of the stream, its first level; after the refill all 64 bits are the stream's
      // but for the distance (up to 28) and the next lookup. Its test follows the literal tests (no test
      // of the count, which would mispredict). Every exit and margin test below comes after the refill that
      // follows the distance, whose input position depends only on the bits consumed, so whether this one
      // ran is not seen.
      if (!topped) refill();
      const uint32_t len = e.value + static_cast<uint32_t>(lowBitsOf(was, e.total) >> (e.from & 63));
      const Entry d = f.distRest(nextDist, bb);
      if (__builtin_expect(d.kind == Kind::Invalid, 0)) {
        if (topped) refill();  // the state the caller sees is that of a refill after the length, as at every exit
        return finish(Hot::Bad);
      }
      const uint32_t dist = d.value + static_cast<uint32_t>(lowBitsOf(bb, d.total) >> (d.from & 63));
      bb = dropBits(bb, d.total);
      n -= d.total;
      // As after three literals: the lookup reads the bits before the refill.
      raw = f.litFirst(bb);
      refill();
      if (__builtin_expect(dist <= static_cast<uint32_t>(reinterpret_cast<uintptr_t>(out) - h.bufferBase), 1)) {
        copyBackFast(out, dist, len);
        out += len;
      } else {
        uint8_t* o = copyMatchFromWindow(h, out, len, dist);
        if (!o) return finish(Hot::NoHistory);
        out = o;
      }
      if (in > inFastLast || out > outFastEnd) break;
    }
    n &= 63;
  }
  while (in <= inLast && out < outEnd) {
    bb |= simd::ld<uint64_t>(in) << n;
    in += (63 - n) >> 3;
    n |= 56;
    auto raw = f.litRaw(bb);
    if (F::literal(raw)) {
      // Literals while 15 bits remain for the next code.
      bool refill = false;
      do {
        bb = dropBits(bb, F::litBits(raw));
        n -= countOf(F::litBits(raw));
        *out++ = F::litByte(raw);
        if (out == outEnd || n < 15) {
          refill = true;
          break;
        }
        raw = f.litRaw(bb);
      } while (F::literal(raw));
      if (refill || n < 48) continue;
    }
    const Entry e = F::classify(raw);
    bb >>= e.bits;
    n -= e.bits;
    if (e.kind == Kind::Length) {
      uint32_t len = e.value + static_cast<uint32_t>(lowBits(bb, e.extra));
      bb >>= e.extra;
      n -= e.extra;
      const Entry d = f.dist(bb);
      if (d.kind == Kind::Invalid) {
        r = Hot::Bad;
        break;
      }
      bb >>= d.bits;
      n -= d.bits;
      const uint32_t dist = d.value + static_cast<uint32_t>(lowBits(bb, d.extra));
      bb >>= d.extra;
      n -= d.extra;
      const size_t room = static_cast<size_t>(outEnd - out);
      if (len > room) {
        matchLen = len;
        matchDist = dist;
        r = Hot::Match;
        break;
      }
      uint8_t* o = copyMatch(h, out, len, dist, room >= len + kCopySlop);
      if (!o) {
        r = Hot::NoHistory;
        break;
      }
      out = o;
      continue;
    }
    r = e.kind == Kind::End ? Hot::End : Hot::Bad;
    break;
  }
  c.in = in;
  c.out = out;
  c.bb = bb;
  c.n = n;
  return r;
}

// Gives back whole bytes of the bit buffer beyond its last partial byte, at most `taken` (what this call
// took from the input); the bits above the count are cleared.
inline void giveBack(Cursor& c, size_t taken) {
  size_t k = c.n / 8;
  if (k > taken) k = taken;
  c.in -= k;
  c.n -= static_cast<uint32_t>(8 * k);
  c.bb = lowBits(c.bb, c.n);
}

// ---- the decoding loop --------------------------------------------------------------------------------

// The saved step of a suspended call, in the format's layout of resumeA ... resumeC.
struct Saved {
  int32_t step;
  uint32_t len, dist, extra, literal;
};

// Where a format saves its step values: resumeStep, resumeA (the literal or the length), and the slots
// (2: resumeB, 3: resumeC) of the distance and of the extra-bit count.
struct ResumeLayout {
  int distSlot, extraSlot;
  bool extraModulo16;
};
inline void loadSaved(const ResumeLayout& l, const int32_t* r, Saved& s) {
  s.step = r[0];
  const uint32_t a = static_cast<uint32_t>(r[1]);
  s.literal = a & 0xFF;
  s.len = a;
  s.dist = static_cast<uint32_t>(r[l.distSlot]);
  s.extra = static_cast<uint32_t>(r[l.extraSlot]);
  if (l.extraModulo16) s.extra &= 15;
}
inline void saveSaved(const ResumeLayout& l, int32_t* r, const Saved& s) {
  r[0] = s.step;
  r[1] = static_cast<int32_t>(s.step == StepLiteral ? s.literal : s.len);
  if (s.step == StepLengthExtra || s.step == StepDistanceExtra) r[l.extraSlot] = static_cast<int32_t>(s.extra);
  if (s.step == StepDistanceExtra || s.step == StepCopy) r[l.distSlot] = static_cast<int32_t>(s.dist);
}

// The hot loops run from 16 input bytes on (a refill reads 8); the last bytes go through the steps below.
constexpr size_t kHotInput = 16;

// Runs the call from the step given (or from a symbol boundary) to its end; *mode and saved receive the
// outcome. Returns StatusOk or ErrDeflateBlock.
template <class F>
StatusCode decode(const F& f, Cursor& c, Saved& s, InflateMode& mode) {
  const uint8_t* const inStart = c.in;
  auto need = [&](uint32_t k) {
    while (c.n < k && c.in < c.inEnd) {
      c.bb |= static_cast<uint64_t>(*c.in++) << c.n;
      c.n += 8;
    }
  };
  auto consume = [&](uint32_t k) {
    c.bb >>= k;
    c.n -= k;
  };
  // Adds the s.extra extra bits to v; false when they are not all there yet.
  auto extraBits = [&](uint32_t& v) {
    need(s.extra);
    if (c.n < s.extra) return false;
    v += static_cast<uint32_t>(lowBits(c.bb, s.extra));
    consume(s.extra);
    return true;
  };
  for (;;) {
    switch (s.step) {
      case StepSymbol: {
        if (static_cast<size_t>(c.inEnd - c.in) >= kHotInput && c.out < c.outEnd) {
          uint32_t len = 0, dist = 0;
          const Hot h = f.hot(c, len, dist);
          giveBack(c, static_cast<size_t>(c.in - inStart));
          if (h == Hot::Bad || h == Hot::NoHistory) return ErrDeflateBlock;
          if (h == Hot::End) {
            mode = InflateBlockDone;
            return StatusOk;
          }
          if (h == Hot::Match) {
            s.len = len;
            s.dist = dist;
            s.step = StepCopy;
            break;
          }
        }
        need(f.litBits());
        const Entry e = f.lit(c.bb);
        if (e.bits > c.n) {
          mode = InflateNeedInput;
          return StatusOk;
        }
        consume(e.bits);
        switch (e.kind) {
          case Kind::Literal:
            s.literal = e.value;
            s.step = StepLiteral;
            break;
          case Kind::Length:
            s.len = e.value;
            s.extra = e.extra;
            s.step = e.extra ? StepLengthExtra : StepDistance;
            break;
          case Kind::End:
            mode = InflateBlockDone;
            return StatusOk;
          default:
            return ErrDeflateBlock;
        }
        break;
      }
      case StepLiteral:
        if (c.out == c.outEnd) goto suspend;
        *c.out++ = static_cast<uint8_t>(s.literal);
        s.step = StepSymbol;
        break;
      case StepLengthExtra:
        if (!extraBits(s.len)) goto suspend;
        s.step = StepDistance;
        break;
      case StepDistance: {
        need(f.distBits());
        const Entry d = f.dist(c.bb);
        if (d.bits > c.n) goto suspend;
        if (d.kind == Kind::Invalid) return ErrDeflateBlock;
        consume(d.bits);
        s.dist = d.value;
        s.extra = d.extra;
        s.step = StepDistanceExtra;
        break;
      }
      case StepDistanceExtra:
        if (!extraBits(s.dist)) goto suspend;
        s.step = StepCopy;
        break;
      case StepCopy: {
        const size_t room = static_cast<size_t>(c.outEnd - c.out);
        if (room == 0) goto suspend;
        const uint32_t k = s.len < room ? s.len : static_cast<uint32_t>(room);
        if (!copyMatch(c, k, s.dist)) return ErrDeflateBlock;
        s.len -= k;
        if (s.len) goto suspend;
        s.step = StepSymbol;
        break;
      }
      default:
        return ErrDeflateBlock;
    }
  }
suspend:
  mode = InflateSuspended;
  return StatusOk;
}

// A resumed step whose values no decoder could have saved is invalid data: a step outside 2 to 6, a
// length outside 3 to 258 (1 to 258 bytes still to copy), more than 5 or 13 extra bits, a distance outside
// 1 to 32,768 (its base at least 1).
inline bool savedValid(const Saved& s) {
  const auto lenOk = [](uint32_t l) { return l >= 3 && l <= 258; };
  const auto distOk = [](uint32_t d) { return d >= 1 && d <= 32768; };
  switch (s.step) {
    case StepLengthExtra: return lenOk(s.len) && s.extra <= 5;
    case StepDistance: return lenOk(s.len);
    case StepDistanceExtra: return lenOk(s.len) && s.extra <= 13 && distOk(s.dist);
    case StepCopy: return s.len >= 1 && s.len <= 258 && distOk(s.dist);
    case StepLiteral: return true;
    default: return false;
  }
}

// The call around decode(): cursor from the arguments, resume, write-back. The arguments are checked.
template <class F>
StatusCode run(const F& f, const Wyq8u** src, int32_t* srcLen, Wyq32u* bitBuf, Wyq32u* bitsHeld, int32_t windowPos,
               Wyq8u** dst, int32_t* dstLen, int32_t dstPos, InflateMode* mode, const Wyq8u* window,
               Wyq32u windowSize, int32_t* resume) {
  Cursor c;
  c.in = *src;
  c.inEnd = *src + *srcLen;
  c.out = *dst;
  c.outEnd = *dst + *dstLen;
  c.bufferBase = reinterpret_cast<uintptr_t>(*dst) - static_cast<uint32_t>(dstPos);
  c.n = *bitsHeld;
  c.bb = lowBits(*bitBuf, c.n);
  c.window = window;
  c.windowPos = static_cast<uint32_t>(windowPos);
  c.windowSize = windowSize;
  Saved s{StepSymbol, 0, 0, 0, 0};
  InflateMode m = *mode;
  StatusCode st = StatusOk;
  if (m == InflateSuspended) {
    loadSaved(F::kResume, resume, s);
    if (!savedValid(s)) st = ErrDeflateBlock;
  }
  if (st == StatusOk) st = decode(f, c, s, m);
  *src = c.in;
  *srcLen = static_cast<int32_t>(c.inEnd - c.in);
  *bitBuf = static_cast<Wyq32u>(c.bb);
  *bitsHeld = c.n;
  *dst = c.out;
  *dstLen = static_cast<int32_t>(c.outEnd - c.out);
  if (st == StatusOk) {
    *mode = m;
    if (m == InflateSuspended) saveSaved(F::kResume, resume, s);
  }
  return st;
}

}  // namespace inflate
WYQ_NS_END

#endif
