// LZO1X decoding: one loop for the checked kernel and the unchecked single-stream path, and the
// multi-chunk container, whose chunks are always decoded with checks.
//
// Checked decoding tests every literal run against the source and the room, every extension byte and
// distance byte against the source, and every match against the output start and the room. Counts are
// summed in 64 bits, so an extension of any length cannot wrap. The unchecked path does none of this.
#include "compress/lz4/lz_copy.h"
#include "compress/lzo/lzo.h"

WYQ_NS_BEGIN
namespace lzo {
namespace {

// What a byte below 16 means: after a match without trailing literals a literal run; after a literal run
// of 4 or more a 3-byte match; after 1 to 3 trailing literals a 2-byte match. Directly after a stream's
// first byte 16 or 17 it is not allowed.
enum class After { Match, Run, Trailing, Start };

template <bool kChecked>
bool decodeStreams(const uint8_t* src, size_t n, uint8_t* out, size_t room, size_t* written) {
  const uint8_t* ip = src;
  const uint8_t* const iend = src + n;
  uint8_t* op = out;
  uint8_t* const oend = kChecked ? out + room : nullptr;
  auto need = [&](size_t k) { return !kChecked || static_cast<size_t>(iend - ip) >= k; };
  auto fits = [&](uint64_t k) { return !kChecked || k <= static_cast<uint64_t>(oend - op); };
  // 255 per zero byte, then the first non-zero byte.
  auto extension = [&](uint64_t* v) {
    for (;;) {
      if (!need(1)) return false;
      const uint8_t b = *ip++;
      if (b) {
        *v += b;
        return true;
      }
      *v += 255;
    }
  };
  auto literals = [&](uint64_t t) {
    if (!need(t) || !fits(t)) return false;
    lz::copyExact(op, ip, static_cast<size_t>(t));
    ip += t;
    op += t;
    return true;
  };

  for (;;) {
    // A stream starts.
    if (ip >= iend) {
      *written = static_cast<size_t>(op - out);
      return true;
    }
    After state;
    {
      const uint32_t t = *ip++;
      if (t >= 18) {
        if (!literals(t - 17)) return false;
        state = t - 17 >= 4 ? After::Run : After::Trailing;
      } else if (t >= 16) {
        state = After::Start;
      } else {
        uint64_t count = t + 3;
        if (t == 0 && !extension(&count)) return false;
        if (t == 0) count += 15;
        if (!literals(count)) return false;
        state = After::Run;
      }
    }
    for (;;) {
      if (!need(1)) return false;
      const uint32_t t = *ip++;
      uint64_t m;
      size_t d;
      uint32_t trail;
      if (t < 16) {
        if (state == After::Start) return false;
        if (state == After::Match) {
          uint64_t count = t + 3;
          if (t == 0) {
            if (!extension(&count)) return false;
            count += 15;
          }
          if (!literals(count)) return false;
          state = After::Run;
          continue;
        }
        if (!need(1)) return false;
        const size_t b = *ip++;
        m = state == After::Run ? 3 : 2;
        d = (state == After::Run ? 2049 : 1) + (t >> 2) + (b << 2);
        trail = t & 3;
      } else if (t >= 64) {
        if (!need(1)) return false;
        m = (t >> 5) + 1;
        d = 1 + ((t >> 2) & 7) + (static_cast<size_t>(*ip++) << 3);
        trail = t & 3;
      } else {
        const bool m3 = t >= 32;
        const uint32_t mask = m3 ? 31 : 7;
        m = t & mask;
        if (m == 0) {
          m = mask;
          if (!extension(&m)) return false;
        }
        m += 2;
        if (!need(2)) return false;
        const uint32_t v = lz::load16(ip);
        ip += 2;
        trail = v & 3;
        if (m3) {
          d = 1 + (v >> 2);
        } else {
          const size_t part = (static_cast<size_t>(t & 8) << 11) + (v >> 2);
          if (part == 0 && t >= 17 && t <= 23) break;  // end of stream
          d = 16384 + part;
        }
      }
      if (kChecked && (d > static_cast<size_t>(op - out) || !fits(m))) return false;
      lz::copyMatch(op, op - d, static_cast<size_t>(m), d);
      op += m;
      if (trail) {
        if (!literals(trail)) return false;
        state = After::Trailing;
      } else {
        state = After::Match;
      }
    }
  }
}

inline uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

inline bool endsWithMarker(const uint8_t* p) { return p[0] == 17 && p[1] == 0 && p[2] == 0; }

// The chunk count of a container, or 0 for a single stream. A one-chunk container has no size field:
// its chunk is the rest of the source, which must end with an end marker.
uint32_t containerChunks(const uint8_t* src, size_t n) {
  if (n <= 3 || src[0] != 0x55) return 0;
  const uint32_t k = src[1];
  if (k < 1 || k > 32 || src[2] != (k ^ 0x55)) return 0;
  if (k == 1) return n >= 10 && endsWithMarker(src + n - 3) ? 1 : 0;
  if (n < 3 + 4 * static_cast<uint64_t>(k)) return 0;
  const uint64_t size0 = le32(src + 7), end0 = 4 * static_cast<uint64_t>(k) + size0;
  if (size0 + 7 > n || end0 + 3 > n) return 0;
  return endsWithMarker(src + end0) ? k : 0;
}

// Decodes every chunk, also after a failing one. room: the caller's room (checked export) or the total
// length itself (unchecked export).
StatusCode decodeContainer(const uint8_t* src, size_t n, uint32_t k, uint8_t* dst, uint64_t room, int32_t* dstLen) {
  const uint64_t total = le32(src + 3);
  if (total > room) return ErrLzoStream;
  const uint64_t per = total / k;
  uint64_t pos = 3 + 4 * static_cast<uint64_t>(k), sum = 0;
  bool ok = true;
  for (uint32_t i = 0; i < k; ++i) {
    uint64_t size;
    if (i + 1 < k) {
      size = le32(src + 7 + 4 * i);
    } else {
      if (pos > n) {
        ok = false;
        break;
      }
      size = n - pos;
    }
    if (pos + size > n) {
      ok = false;
      break;
    }
    const uint64_t chunkRoom = per + (i + 1 == k ? total % k : 0);
    size_t w = 0;
    if (decodeStreams<true>(src + pos, static_cast<size_t>(size), dst + i * per, static_cast<size_t>(chunkRoom), &w))
      sum += w;
    else
      ok = false;
    pos += size;
  }
  if (!ok) return ErrLzoStream;
  *dstLen = static_cast<int32_t>(sum);
  return StatusOk;
}

// The argument rules both exports share: StatusOk with the cell 0 for an empty result, else a code that
// is not StatusOk to go on (the container's chunk count in *chunks).
StatusCode screen(const Wyq8u* src, int32_t srcLen, Wyq8u* dst, int32_t* dstLen, bool* done) {
  *done = true;
  if (!src || !dst || !dstLen) return ErrNullPointer;
  if (srcLen < 0) return ErrSize;
  if (srcLen == 0 || (srcLen >= 3 && endsWithMarker(src))) {
    *dstLen = 0;
    return StatusOk;
  }
  *done = false;
  return StatusOk;
}

}  // namespace
}  // namespace lzo

StatusCode ownDecodeLZO1XSafe(const Wyq8u* src, int32_t srcLen, Wyq8u* dst, int32_t* dstLen) {
  const size_t room = *dstLen > 0 ? static_cast<size_t>(*dstLen) : 0;
  size_t w = 0;
  if (!lzo::decodeStreams<true>(src, static_cast<size_t>(srcLen), dst, room, &w)) return ErrLzoStream;
  *dstLen = static_cast<int32_t>(w);
  return StatusOk;
}

WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsDecodeLZO_8u)(const Wyq8u* src, int32_t srcLen, Wyq8u* dst, int32_t* dstLen) {
  bool done;
  const StatusCode st = lzo::screen(src, srcLen, dst, dstLen, &done);
  if (done) return st;
  const size_t n = static_cast<size_t>(srcLen);
  if (const uint32_t k = lzo::containerChunks(src, n)) return lzo::decodeContainer(src, n, k, dst, ~uint64_t(0), dstLen);
  size_t w = 0;
  lzo::decodeStreams<false>(src, n, dst, 0, &w);
  *dstLen = static_cast<int32_t>(w);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsDecodeLZO_8u);

extern "C" StatusCode WYQ_FN(wyqsDecodeLZOSafe_8u)(const Wyq8u* src, int32_t srcLen, Wyq8u* dst, int32_t* dstLen) {
  bool done;
  const StatusCode st = lzo::screen(src, srcLen, dst, dstLen, &done);
  if (done) return st;
  const size_t n = static_cast<size_t>(srcLen);
  if (const uint32_t k = lzo::containerChunks(src, n))
    return lzo::decodeContainer(src, n, k, dst, *dstLen > 0 ? static_cast<uint64_t>(*dstLen) : 0, dstLen);
  return ownDecodeLZO1XSafe(src, srcLen, dst, dstLen);
}
WYQ_CHECK_SIGNATURE(wyqsDecodeLZOSafe_8u);
