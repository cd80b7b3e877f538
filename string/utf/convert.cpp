// UTF-8 to UTF-16 and back, piecewise over caller buffers.
//
// Runs of ASCII move a register of bytes at a time while both sides have a register's worth left: bytes
// below 0x80 are zero-extended to units (into their high bytes for swapped units), and units below 0x80
// are packed to bytes. Everything else goes one character at a time through the codecs of utf8.h. After a
// register that is not all ASCII, the characters of that register's span are converted one by one before
// the next register is tried, so text with few ASCII runs pays one test per register, not per character.
#include "string/bytes.h"
#include "string/utf/utf8.h"
#include "wyq/wyqstring.h"

WYQ_NS_BEGIN

namespace {

using namespace bytes;
using VU16 = simd::VU16;

WYQ_SIMD_INLINE Wyq16u unitOf(uint32_t v, bool swap) {
  const Wyq16u u = static_cast<Wyq16u>(v);
  return swap ? static_cast<Wyq16u>((u >> 8) | (u << 8)) : u;
}
WYQ_SIMD_INLINE VU16 swapUnits(VU16 u) { return (u >> 8) | (u << 8); }

void utf8ToUtf16(const Wyq8u* src, size_t n, Wyq16u* dst, size_t room, bool swap, size_t* consumed,
                 size_t* written) {
  size_t i = 0, o = 0;
  size_t scalarUntil = 0;  // characters below this source position go one by one
  const V zero{};
  while (i < n && o < room) {
    if (i >= scalarUntil && n - i >= kW && room - o >= kW) {
      const V v = load<V>(src + i);
      if (byteSignBits(v) == 0) {
        store(dst + o, swap ? simd::zipLoBytes(zero, v) : simd::zipLoBytes(v, zero));
        store(dst + o + kW / 2, swap ? simd::zipHiBytes(zero, v) : simd::zipHiBytes(v, zero));
        i += kW;
        o += kW;
        continue;
      }
      scalarUntil = i + kW;
    }
    const Wyq8u b = src[i];
    if (b < 0x80) {
      dst[o++] = unitOf(b, swap);
      ++i;
      continue;
    }
    Wyq32u v;
    int32_t r = ownsUTF8ToUnicode(src + i, n - i, &v);
    if (r < 1) {  // an invalid byte stands for itself
      v = b;
      r = 1;
    }
    if (v <= 0xFFFF) {
      dst[o++] = unitOf(v, swap);
    } else {
      if (room - o < 2) break;  // the pair does not fit: the character stays for the next call
      const uint32_t w = v - 0x10000;
      dst[o] = unitOf(0xD800 + ((w >> 10) & 0x3FF), swap);
      dst[o + 1] = unitOf(0xDC00 + (w & 0x3FF), swap);
      o += 2;
    }
    i += static_cast<size_t>(r);
  }
  *consumed = i;
  *written = o;
}

void utf16ToUtf8(const Wyq16u* src, size_t n, Wyq8u* dst, size_t room, bool swap, size_t* consumed,
                 size_t* written) {
  size_t i = 0, o = 0;
  size_t scalarUntil = 0;
  constexpr int kUnits = kW / 2;  // units of one register
  while (i < n && o < room) {
    if (i >= scalarUntil && n - i >= kW && room - o >= kW) {
      VU16 a = load<VU16>(src + i), c = load<VU16>(src + i + kUnits);
      if (swap) {
        a = swapUnits(a);
        c = swapUnits(c);
      }
      if (byteSignBits((a | c) > 0x7F) == 0) {
        store(dst + o, simd::packSat<uint8_t>(simd::as<simd::VS16>(a), simd::as<simd::VS16>(c)));
        i += kW;
        o += kW;
        continue;
      }
      scalarUntil = i + kW;
    }
    const uint32_t u = unitOf(src[i], swap);
    if (u < 0x80) {
      dst[o++] = static_cast<Wyq8u>(u);
      ++i;
      continue;
    }
    uint32_t v = u;
    size_t units = 1;
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n) {  // a high surrogate with a unit after it
      const uint32_t w = unitOf(src[i + 1], swap);
      if (w >= 0xDC00 && w <= 0xDFFF) {
        v = (((u & 0x3FF) << 10) | (w & 0x3FF)) + 0x10000;
        units = 2;
      }
    }
    if (room - o < static_cast<size_t>(utf8Length(v))) break;  // stays whole for the next call
    o += static_cast<size_t>(ownCnvrtToUTF8(v, dst + o));
    i += units;
  }
  *consumed = i;
  *written = o;
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsConvertUTF_8u16u)(const Wyq8u* src, Wyq32u* srcLen, Wyq16u* dst, Wyq32u* dstLen,
                                                  int32_t bigEndian) {
  if (!src || !srcLen || !dst || !dstLen) return ErrNullPointer;
  size_t consumed, written;
  utf8ToUtf16(src, *srcLen, dst, *dstLen, bigEndian != 0, &consumed, &written);
  *srcLen = static_cast<Wyq32u>(consumed);
  *dstLen = static_cast<Wyq32u>(written);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsConvertUTF_8u16u);

extern "C" StatusCode WYQ_FN(wyqsConvertUTF_16u8u)(const Wyq16u* src, Wyq32u* srcLen, Wyq8u* dst, Wyq32u* dstLen,
                                                  int32_t bigEndian) {
  if (!src || !srcLen || !dst || !dstLen) return ErrNullPointer;
  size_t consumed, written;
  utf16ToUtf8(src, *srcLen, dst, *dstLen, bigEndian != 0, &consumed, &written);
  *srcLen = static_cast<Wyq32u>(consumed);
  *dstLen = static_cast<Wyq32u>(written);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsConvertUTF_16u8u);
