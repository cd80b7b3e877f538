// Character tests that walk subject text or node operands (the rest are inline in chartest.h).
#include "string/regex/chartest.h"

WYQ_NS_BEGIN

int32_t ownsRewindUnicodeStr(const Wyq8u* start, const Wyq8u* end, int32_t n) {
  // Walks back from end. A byte that is not a continuation byte (10xxxxxx) always starts a character,
  // however the text before it is read, so the last character is found from the last such byte at most
  // five continuation bytes back: it is the sequence there when that decodes (within [start, end)) to
  // exactly the bytes up to end, else the single last byte.
  const Wyq8u* p = end;
  for (int32_t k = 0; k < n; ++k) {
    if (p <= start) return n;
    const Wyq8u* q = p - 1;
    while (q > start && p - q < 6 && (*q & 0xC0) == 0x80) --q;
    p = (*q & 0xC0) != 0x80 && ownsGetCharSize(q, static_cast<size_t>(p - q)) == p - q ? q : p - 1;
  }
  return static_cast<int32_t>(end - p);
}

int32_t ownsIsCombinedSymbol(const Wyq8u* p, size_t remaining, int32_t* len) {
  DecodedChar c = decodeChar(p, remaining);
  if (ownsIsUnicodeProperty(c.value, uni::MaskM, 0) > 0) return -1;
  size_t n = static_cast<size_t>(c.size);
  while (n < remaining) {
    c = decodeChar(p + n, remaining - n);
    if (ownsIsUnicodeProperty(c.value, uni::MaskM, 0) < 0) break;
    n += static_cast<size_t>(c.size);
  }
  *len = static_cast<int32_t>(n);
  return 0;
}

int32_t ownsCheckUnicodeSymbol(uint32_t v, const rx::RegExpNode* node, int32_t fold) {
  switch (node->kind) {
    case rx::NodeCodePoint: {
      const uint32_t a = static_cast<uint32_t>(node->a);
      return (fold ? ownsToLowerUnicode(a) == ownsToLowerUnicode(v) : a == v) ? 0 : -1;
    }
    case rx::NodeCategory: return ownsIsUnicodeProperty(v, node->a, node->b);
    case rx::NodeCodeRange: {
      const int32_t r = v >= static_cast<uint32_t>(node->a) && v <= static_cast<uint32_t>(node->b) ? 1 : -1;
      return node->c ? -r : r;
    }
    case rx::NodeScript: {
      const auto* t = reinterpret_cast<const uni::ScriptRange*>(node->d);
      int32_t r = -1;
      for (int32_t i = 0; i < node->c; ++i)
        if (v >= static_cast<uint32_t>(t[i].low) && v <= static_cast<uint32_t>(t[i].high)) {
          r = 1;
          break;
        }
      return node->b ? -r : r;
    }
    default: return -1;
  }
}

WYQ_NS_END
