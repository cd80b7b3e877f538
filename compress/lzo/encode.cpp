// The LZO1X encoder: one probe per position through a 16,384-slot table of addresses, greedy matches
// of 3 bytes or more up to 49,151 bytes back, positions inside a match not entered.
//
// A slot is used only when it names an address inside the current source, before the probe and close
// enough, so addresses left by earlier calls (of this or another buffer) are proposals at worst. Init
// clears the slots anyway: compared uninitialised, they would make equal calls write different streams.
#include "compress/lz4/lz_copy.h"
#include "compress/lzo/lzo.h"
#include "signal/movement/movement.h"

WYQ_NS_BEGIN
namespace lzo {
namespace {

inline uint32_t hash4(const uint8_t* p) {
  const uint16_t* t = kRandVec.t;
  return (t[p[0]] ^ t[256 + p[1]] ^ t[512 + p[2]] ^ t[768 + p[3]]) & (kSlots - 1);
}

inline uint32_t secondary(uint32_t e) { return (e & 0x7FF) ^ 0x201F; }

// 0 bytes for each 255 while the rest exceeds 255, then the rest (1 to 255).
inline uint8_t* writeExtension(uint8_t* op, size_t rest) {
  while (rest > 255) {
    *op++ = 0;
    rest -= 255;
  }
  *op++ = static_cast<uint8_t>(rest);
  return op;
}

// A literal run of t bytes: into the previous match's trailing bits when 1 to 3 and a match precedes,
// as the stream's single first byte t + 17 when nothing is written yet and t <= 238, else t - 3 or the
// long form. Then the bytes.
inline uint8_t* writeLiterals(uint8_t* op, const uint8_t* out, const uint8_t* s, size_t t, bool firstForm) {
  if (t == 0) return op;
  if (op == out && firstForm && t <= 238) {
    *op++ = static_cast<uint8_t>(t + 17);
  } else if (op != out && t <= 3) {
    op[-2] = static_cast<uint8_t>(op[-2] | t);
  } else if (t <= 18) {
    *op++ = static_cast<uint8_t>(t - 3);
  } else {
    *op++ = 0;
    op = writeExtension(op, t - 18);
  }
  lz::copyExact(op, s, t);
  return op + t;
}

inline uint8_t* writeMatch(uint8_t* op, size_t m, size_t d) {
  if (m <= 8 && d <= 2048) {
    *op++ = static_cast<uint8_t>(((m - 1) << 5) | (((d - 1) & 7) << 2));
    *op++ = static_cast<uint8_t>((d - 1) >> 3);
    return op;
  }
  size_t v;
  if (d <= 16384) {
    if (m <= 33) {
      *op++ = static_cast<uint8_t>(0x20 | (m - 2));
    } else {
      *op++ = 0x20;
      op = writeExtension(op, m - 33);
    }
    v = (d - 1) << 2;
  } else {
    const size_t dd = d - 16384;
    const uint8_t hi = static_cast<uint8_t>(0x10 | ((dd & 0x4000) >> 11));
    if (m <= 9) {
      *op++ = static_cast<uint8_t>(hi | (m - 2));
    } else {
      *op++ = hi;
      op = writeExtension(op, m - 9);
    }
    v = dd << 2;
  }
  *op++ = static_cast<uint8_t>(v);
  *op++ = static_cast<uint8_t>(v >> 8);
  return op;
}

inline size_t matchLength(const uint8_t* a, const uint8_t* b, const uint8_t* end) {
  size_t len = 0;
  const size_t most = static_cast<size_t>(end - b);
  while (len + 8 <= most) {
    const uint64_t x = lz::load64(a + len) ^ lz::load64(b + len);
    if (x) return len + (__builtin_ctzll(x) >> 3);
    len += 8;
  }
  while (len < most && a[len] == b[len]) ++len;
  return len;
}

// The kernel: matches from src + 4 while the position lies before end - 13. Returns the start of the
// literals still pending; *opCell is advanced.
const uint8_t* ownEncodeLZO1X_asm(const uint8_t* src, size_t n, uint8_t* out, uint8_t** opCell, uintptr_t* dict) {
  if (n <= 17) return src;
  const uint8_t* const end = src + n;
  const uint8_t* const limit = end - 13;
  const uintptr_t lo = reinterpret_cast<uintptr_t>(src);
  const uint8_t* r = src + 4;
  const uint8_t* s = src;
  uint8_t* op = *opCell;
  while (r < limit) {
    const uintptr_t ra = reinterpret_cast<uintptr_t>(r);
    // c <= limit follows from c < r.
    auto usable = [&](uintptr_t c) { return c >= lo && c < ra && ra - c <= kMaxDistance; };
    auto farMismatch = [&](uintptr_t c) {
      return ra - c > 2048 && reinterpret_cast<const uint8_t*>(c)[3] != r[3];
    };
    uint32_t e = hash4(r);
    uintptr_t c = dict[e];
    bool ok = usable(c);
    if (ok && farMismatch(c)) {
      e = secondary(e);
      c = dict[e];
      ok = usable(c) && !farMismatch(c);
      if (!ok) {
        dict[e] = ra;
        ++r;
        continue;
      }
    }
    if (ok) {
      const uint8_t* m = reinterpret_cast<const uint8_t*>(c);
      if (lz::load16(m) == lz::load16(r)) {
        const size_t len = matchLength(m, r, end);
        if (len >= 3) {
          dict[e] = ra;
          op = writeLiterals(op, out, s, static_cast<size_t>(r - s), false);
          op = writeMatch(op, len, ra - c);
          r += len;
          s = r;
          continue;
        }
      }
    }
    dict[e] = ra;
    ++r;
  }
  *opCell = op;
  return s;
}

}  // namespace

uint8_t* encodeStream(const uint8_t* src, size_t n, uint8_t* out, uintptr_t* dict, size_t* trailing) {
  uint8_t* op = out;
  const uint8_t* s = ownEncodeLZO1X_asm(src, n, out, &op, dict);
  const size_t t = static_cast<size_t>(src + n - s);
  op = writeLiterals(op, out, s, t, true);
  *trailing = t;
  return op;
}

}  // namespace lzo
WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsEncodeLZOGetSize)(int32_t method, int32_t, int32_t* size) {
  if (!size) return ErrNullPointer;
  if (method != 0 && method != 1) {
    *size = 0;
    return ErrBadArgument;
  }
  *size = static_cast<int32_t>(sizeof(LzoState));
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsEncodeLZOGetSize);

extern "C" StatusCode WYQ_FN(wyqsEncodeLZOInit_8u)(int32_t method, int32_t, LzoState* state) {
  if (!state) return ErrNullPointer;
  if (method != 0 && method != 1) return ErrBadArgument;
  ownsZero_8u(reinterpret_cast<Wyq8u*>(state), static_cast<int32_t>(sizeof(LzoState)));
  state->method = 0;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsEncodeLZOInit_8u);

extern "C" StatusCode WYQ_FN(wyqsEncodeLZO_8u)(const Wyq8u* src, int32_t srcLen, Wyq8u* dst, int32_t* dstLen,
                                               LzoState* state) {
  if (!state || !src || !dst || !dstLen) return ErrNullPointer;
  if (srcLen == 0) {
    *dstLen = 0;
    return StatusOk;
  }
  if (state->method != 0 && state->method != 1) return ErrBadArgument;
  const size_t n = srcLen > 0 ? static_cast<size_t>(srcLen) : 0;
  uint8_t* out = dst;
  if (state->method == 1 && srcLen > 0) {
    // A container of one chunk: the chunk count field would need chunk records this state does not hold.
    const uint32_t total = static_cast<uint32_t>(srcLen);
    const uint8_t header[7] = {0x55, 1, 0x55 ^ 1, static_cast<uint8_t>(total), static_cast<uint8_t>(total >> 8),
                               static_cast<uint8_t>(total >> 16), static_cast<uint8_t>(total >> 24)};
    for (int i = 0; i < 7; ++i) out[i] = header[i];
    out += 7;
  }
  size_t trailing = 0;
  uint8_t* op = lzo::encodeStream(src, n, out, state->dict, &trailing);
  if (state->method == 1 && srcLen > 0) {
    state->chunkSize = static_cast<int32_t>(op - out);
    state->trailing = static_cast<int32_t>(trailing);
  }
  *op++ = 17;
  *op++ = 0;
  *op++ = 0;
  *dstLen = static_cast<int32_t>(op - dst);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsEncodeLZO_8u);
