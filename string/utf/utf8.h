// The one-character UTF-8 codecs of the string library, shared by the converters and the regular-expression
// engine. UTF-8 is read and written in its six-byte form: values up to 0x7FFFFFFF, lead bytes 0xC0 to 0xFD,
// overlong forms invalid, surrogate values and values above 0x10FFFF accepted as they are.
#ifndef WYQ_STRING_UTF_UTF8_H
#define WYQ_STRING_UTF_UTF8_H

#include <stddef.h>
#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqtypes.h"

WYQ_NS_BEGIN

// Indexed by the number of continuation bytes, 0 to 5: the largest value a sequence of that length
// carries, the mark of its lead byte, and the mask of the value bits in its lead byte.
inline constexpr int32_t UTF8_table1[6] = {0x7F, 0x7FF, 0xFFFF, 0x1FFFFF, 0x3FFFFFF, 0x7FFFFFFF};
inline constexpr int32_t UTF8_table2[6] = {0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
inline constexpr int32_t UTF8_table3[6] = {0xFF, 0x1F, 0x0F, 0x07, 0x03, 0x01};

// Decodes the sequence at src, of which left >= 1 bytes may be read. Returns its length (1 to 6) with the
// value in *value, or a result below 1 for an invalid sequence (*value untouched): 0 for a lead byte that
// is a continuation byte (10xxxxxx), 0xFE or 0xFF; -(k + 1) when continuation byte k (from 0) is not of the
// form 10xxxxxx, or lies past the end (the first missing byte counts as such a byte, so a sequence cut by
// the end of the string is invalid and nothing after src[left - 1] is read); -(n + 1) for a sequence of n
// continuation bytes that is not the shortest form of its value.
inline int32_t ownsUTF8ToUnicode(const Wyq8u* src, size_t left, Wyq32u* value) {
  const uint32_t lead = src[0];
  if (lead < 0x80) {
    *value = lead;
    return 1;
  }
  const int n = __builtin_clz(~(lead << 24)) - 1;  // leading one bits of the lead byte, less one
  if (n == 0 || n > 5) return 0;
  uint32_t v = lead & static_cast<uint32_t>(UTF8_table3[n]);
  for (int k = 0; k < n; ++k) {
    if (static_cast<size_t>(k) + 1 >= left) return -(k + 1);
    const uint32_t c = src[k + 1];
    if ((c & 0xC0) != 0x80) return -(k + 1);
    v = (v << 6) | (c & 0x3F);
  }
  if (v <= static_cast<uint32_t>(UTF8_table1[n - 1])) return -(n + 1);
  *value = v;
  return n + 1;
}

// The length of the UTF-8 form of value: 1 to 6 bytes (values above 0x7FFFFFFF take six, their bit 31
// dropped).
inline int32_t utf8Length(Wyq32u value) {
  if (value < 0x80) return 1;
  int32_t k = 1;
  while (k < 5 && value > static_cast<uint32_t>(UTF8_table1[k])) ++k;
  return k + 1;
}

// Writes the UTF-8 form of value to dst and returns its length; exactly utf8Length(value) bytes (at most
// six) are written.
inline int32_t ownCnvrtToUTF8(Wyq32u value, Wyq8u* dst) {
  if (value < 0x80) {
    dst[0] = static_cast<Wyq8u>(value);
    return 1;
  }
  const int32_t k = utf8Length(value) - 1;
  for (int32_t i = k; i >= 1; --i) {
    dst[i] = static_cast<Wyq8u>(0x80 | (value & 0x3F));
    value >>= 6;
  }
  dst[0] = static_cast<Wyq8u>((value & static_cast<uint32_t>(UTF8_table3[k])) | static_cast<uint32_t>(UTF8_table2[k]));
  return k + 1;
}

WYQ_NS_END

#endif
