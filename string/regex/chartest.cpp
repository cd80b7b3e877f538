// Character tests that walk subject text or node operands (the rest are inline in chartest.h).
#include "string/regex/chartest.h"

WYQ_NS_BEGIN

int32_t ownsRewindUnicodeStr(const Wyq8u* start, const Wyq8u* end, int32_t n) {
  if (n < 1) return 0;
  // Character starts are only known counting from start: keep the last n of them in a ring.
  constexpr int32_t kRing = 64;
  if (n > kRing) {  // long rewinds (look-behinds of many characters) count twice instead
    int32_t total = 0;
    for (const Wyq8u* p = start; p < end; p += ownsGetCharSize(p, static_cast<size_t>(end - p))) ++total;
    if (total < n) return n;
    const Wyq8u* p = start;
    for (int32_t k = 0; k < total - n; ++k) p += ownsGetCharSize(p, static_cast<size_t>(end - p));
    return static_cast<int32_t>(end - p);
  }
  const Wyq8u* ring[kRing];
  int32_t seen = 0;
  for (const Wyq8u* p = start; p < end; p += ownsGetCharSize(p, static_cast<size_t>(end - p))) ring[seen++ % kRing] = p;
  if (seen < n) return n;
  return static_cast<int32_t>(end - ring[(seen - n) % kRing]);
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
