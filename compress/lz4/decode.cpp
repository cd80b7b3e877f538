// LZ4 block decoding: the kernel (matches reach back into the output only) and the dictionary form
// (matches below index dictLen read the dictionary). One loop serves both.
//
// Every sequence is bounds-checked once: the literal run against the room and the source, the match
// against the room and, through its offset, against the bytes that exist behind the write position.
// Where at least 16 bytes (rounded up) lie ahead in both buffers, runs move in 16-byte units that may
// overshoot the run but never the buffers; later sequences overwrite the overshoot. Lengths are summed in
// 64 bits, so an extension that would overflow int32 is caught before it wraps.
#include "compress/lz4/lz4.h"
#include "compress/lz4/lz_copy.h"

WYQ_NS_BEGIN
namespace lz4 {
namespace {

struct Outcome {
  StatusCode status;
  size_t consumed;  // source bytes read
  size_t written;   // bytes written from the output start
};

constexpr uint64_t kMaxCount = 0x7FFFFFFF;

inline size_t roundUp16(size_t n) { return (n + 15) & ~size_t(15); }

// Reads a 255-run extension onto *sum. False when the source ends inside it.
inline bool readExtension(const uint8_t*& ip, const uint8_t* iend, uint64_t* sum) {
  unsigned b;
  do {
    if (ip >= iend) return false;
    b = *ip++;
    *sum += b;
  } while (b == 255);
  return true;
}

// base[0 .. dstIdx + room) is the destination buffer, written from dstIdx on. With kDict a match source
// index below dictLen reads dict; every other source index must lie below the index being written.
template <bool kDict>
Outcome decodeBlock(const uint8_t* src, size_t srcLen, uint8_t* base, size_t dstIdx, size_t room,
                    const uint8_t* dict, size_t dictLen) {
  const uint8_t* ip = src;
  const uint8_t* const iend = src + srcLen;
  uint8_t* const ostart = base + dstIdx;
  uint8_t* op = ostart;
  uint8_t* const oend = ostart + room;
  auto stop = [&](StatusCode s) { return Outcome{s, static_cast<size_t>(ip - src), static_cast<size_t>(op - ostart)}; };

  // Fast phase, without a dictionary: while 32 source bytes and 64 bytes of room lie ahead, a literal run
  // that keeps those margins moves in 16-byte units without further tests; a sequence whose literals
  // would not is left, unread, to the exact loop below.
  if (!kDict) {
    const uint8_t* const lowest = ostart;
    while (iend - ip > 32 && oend - op > 64) {
      const uint8_t* const seq = ip;
      const unsigned token = *ip++;
      size_t nLit = token >> 4;
      if (nLit == 15) {
        uint64_t lit = 15;
        if (!readExtension(ip, iend, &lit) || lit + 32 > static_cast<uint64_t>(iend - ip) ||
            lit + 64 > static_cast<uint64_t>(oend - op)) {
          ip = seq;
          break;
        }
        nLit = static_cast<size_t>(lit);
        for (size_t i = 0; i < nLit; i += 16) lz::copy16(op + i, ip + i);
      } else {
        lz::copy16(op, ip);
      }
      ip += nLit;
      op += nLit;
      const size_t off = lz::load16(ip);
      ip += 2;
      uint64_t ml = token & 15;
      if (ml == 15) {
        if (!readExtension(ip, iend, &ml)) return stop(WarnSrcIncomplete);
        if (ml > kMaxCount - 4) return stop(ErrSize);
      }
      ml += 4;
      const size_t room2 = static_cast<size_t>(oend - op);
      if (ml > room2) return stop(WarnDstFull);
      if (off == 0 || off > static_cast<size_t>(op - lowest)) return stop(ErrSize);
      const size_t n = static_cast<size_t>(ml);
      const uint8_t* ref = op - off;
      if (n + 15 > room2) {
        lz::copyMatch(op, ref, n, off);
      } else if (off >= 16) {
        for (size_t i = 0; i < n; i += 16) lz::copy16(op + i, ref + i);
      } else {
        lz::copyMatchShort(op, n, off);
      }
      op += n;
      if (ip == iend) return stop(StatusOk);
    }
  }

  for (;;) {
    const unsigned token = *ip++;
    uint64_t lit = token >> 4;
    if (lit == 15) {
      if (!readExtension(ip, iend, &lit)) return stop(WarnSrcIncomplete);
      if (lit > kMaxCount) return stop(ErrSize);
    }
    const size_t inLeft = static_cast<size_t>(iend - ip), outLeft = static_cast<size_t>(oend - op);
    if (lit > outLeft) return stop(WarnDstFull);
    if (lit > inLeft) return stop(WarnSrcIncomplete);
    const size_t nLit = static_cast<size_t>(lit);
    const size_t wide = roundUp16(nLit);
    if (wide <= inLeft && wide <= outLeft) {
      for (size_t i = 0; i < nLit; i += 16) lz::copy16(op + i, ip + i);
    } else {
      lz::copyExact(op, ip, nLit);
    }
    ip += nLit;
    op += nLit;
    if (ip == iend) return stop(StatusOk);
    // The plain kernel ends a block whose output filled the room; with a dictionary a match that follows
    // is reported below as not fitting.
    if (!kDict && op == oend) return stop(StatusOk);

    if (iend - ip < 2) return stop(WarnSrcIncomplete);
    const size_t off = lz::load16(ip);
    ip += 2;
    uint64_t ml = token & 15;
    if (ml == 15) {
      if (!readExtension(ip, iend, &ml)) return stop(WarnSrcIncomplete);
      if (ml > kMaxCount - 4) return stop(ErrSize);
    }
    ml += 4;
    const size_t room2 = static_cast<size_t>(oend - op);
    if (ml > room2) return stop(WarnDstFull);
    const size_t n = static_cast<size_t>(ml);
    const size_t opIdx = static_cast<size_t>(op - base);
    if (off == 0 || off > (kDict ? opIdx : static_cast<size_t>(op - ostart))) return stop(ErrSize);
    const size_t from = opIdx - off;
    if (kDict && from < dictLen) {
      const size_t n1 = n < dictLen - from ? n : dictLen - from;
      // The rest continues at index dictLen, which must already be behind the bytes it feeds.
      if (n1 < n && dictLen >= opIdx + n1) return stop(ErrSize);
      lz::copyExact(op, dict + from, n1);
      if (n1 < n) lz::copyMatch(op + n1, base + dictLen, n - n1, opIdx + n1 - dictLen);
    } else if (off >= 16 && roundUp16(n) <= room2) {
      const uint8_t* ref = op - off;
      for (size_t i = 0; i < n; i += 16) lz::copy16(op + i, ref + i);
    } else if (off < 16 && n + 15 <= room2) {
      lz::copyMatchShort(op, n, off);
    } else {
      lz::copyMatch(op, op - off, n, off);
    }
    op += n;
    if (ip == iend) return stop(StatusOk);
  }
}

}  // namespace
}  // namespace lz4

StatusCode ownsDecodeLZ4_8u(const Wyq8u* src, int32_t* srcLen, Wyq8u* dst, int32_t* dstLen) {
  if (!src || !srcLen || !dst || !dstLen) return ErrNullPointer;
  if (*srcLen <= 0 || *dstLen <= 0) return ErrSize;
  const lz4::Outcome r = lz4::decodeBlock<false>(src, static_cast<size_t>(*srcLen), dst, 0,
                                                 static_cast<size_t>(*dstLen), nullptr, 0);
  if (r.status == ErrSize) return ErrSize;
  *srcLen = static_cast<int32_t>(r.consumed);
  *dstLen = r.status == StatusOk ? static_cast<int32_t>(r.written) : -1;
  return r.status;
}

WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsDecodeLZ4_8u)(const Wyq8u* src, int32_t srcLen, Wyq8u* dst, int32_t* dstLen) {
  if (!src || !dst || !dstLen) return ErrNullPointer;
  int32_t len = srcLen;
  return ownsDecodeLZ4_8u(src, &len, dst, dstLen);
}
WYQ_CHECK_SIGNATURE(wyqsDecodeLZ4_8u);

extern "C" StatusCode WYQ_FN(wyqsDecodeLZ4Dict_8u)(const Wyq8u* src, int32_t* srcLen, Wyq8u* dst, int32_t dstIdx,
                                                    int32_t* dstLen, const Wyq8u* dict, int32_t dictLen) {
  if (!src || !srcLen || !dst || !dstLen) return ErrNullPointer;
  // An index before the buffer names no destination byte.
  if (dstIdx < 0) return ErrSize;
  if (!dict || dictLen == 0) return ownsDecodeLZ4_8u(src, srcLen, dst + dstIdx, dstLen);
  if (*srcLen <= 0 || *dstLen <= 0 || dictLen < 0) return ErrSize;
  const lz4::Outcome r = lz4::decodeBlock<true>(src, static_cast<size_t>(*srcLen), dst, static_cast<size_t>(dstIdx),
                                                static_cast<size_t>(*dstLen), dict, static_cast<size_t>(dictLen));
  if (r.status == ErrSize) return ErrSize;
  *dstLen = r.status == StatusOk ? static_cast<int32_t>(r.written) : -1;
  return r.status;
}
WYQ_CHECK_SIGNATURE(wyqsDecodeLZ4Dict_8u);
