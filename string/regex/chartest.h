// Character tests of the regular-expression engine, shared by the compiler and the search.
//
// A test result is a signed 32-bit value: 0 or above matches, below 0 does not. Results combine by AND
// (negative only when all are) and invert by XOR with a negation flag of 0 or -1.
//
// Subject characters are UTF-8 in the six-byte form (utf8.h); an invalid byte is a character of its own
// (unsigned) value, one byte long. Every routine that steps over characters takes the number of bytes
// left, and a lead byte whose sequence would pass the end is such an invalid one-byte character, so no
// step reads past the subject. Class letters test the first byte of a character only: a character whose
// first byte is 0x80 or above is never a digit, space or word character.
#ifndef WYQ_STRING_REGEX_CHARTEST_H
#define WYQ_STRING_REGEX_CHARTEST_H

#include <stddef.h>
#include <stdint.h>

#include "frame/export.h"
#include "string/regex/regex.h"
#include "string/regex/unicode.h"
#include "string/utf/utf8.h"

WYQ_NS_BEGIN

constexpr bool isAsciiLetter(uint32_t c) { return ((c | 0x20) - 'a') < 26; }

// 0 when subject byte c equals pattern byte p, or (fold set) c is an ASCII letter and the two differ only
// in bit 0x20; else -1.
inline int32_t ownsChCmp(uint32_t c, uint32_t p, int32_t fold) {
  if (c == p) return 0;
  return fold && isAsciiLetter(c) && (c ^ p) == 0x20 ? 0 : -1;
}

// 0 when low <= c <= high, or (fold set) c is an ASCII letter whose other case lies there; else -1.
inline int32_t ownsIsItInRange(uint32_t c, int32_t low, int32_t high, int32_t fold) {
  const auto in = [&](uint32_t x) { return static_cast<int64_t>(x) >= low && static_cast<int64_t>(x) <= high; };
  if (in(c)) return 0;
  return fold && isAsciiLetter(c) && in(c ^ 0x20) ? 0 : -1;
}

// Class predicates: plain forms take the byte, ...Unicode forms a pointer to the character (its first
// byte is tested).
constexpr int32_t ownsIsItAnyThing(uint32_t) { return 0; }
constexpr int32_t ownsIsItNewLineNot(uint32_t c) { return c == 0x0A ? -1 : 0; }
constexpr int32_t ownsIsItSpace(uint32_t c) { return c == 0x20 || (c >= 0x09 && c <= 0x0D && c != 0x0B) ? 0 : -1; }
constexpr int32_t ownsIsItSpaceNot(uint32_t c) { return ~ownsIsItSpace(c); }
constexpr int32_t ownsIsItDigit(uint32_t c) { return c - '0' < 10 ? 0 : -1; }
constexpr int32_t ownsIsItDigitNot(uint32_t c) { return ~ownsIsItDigit(c); }
constexpr int32_t ownsIsItWord(uint32_t c) { return isAsciiLetter(c) || c - '0' < 10 || c == '_' ? 0 : -1; }
constexpr int32_t ownsIsItWordNot(uint32_t c) { return ~ownsIsItWord(c); }

using BytePredicate = int32_t (*)(uint32_t);
using CharPredicate = int32_t (*)(const Wyq8u*);

// A byte predicate as a table of 256 bits (bit b set: it accepts b), for matchers that test many bytes
// against one class letter without a call per byte.
struct ByteBits {
  uint32_t w[8];
  bool has(uint32_t b) const { return w[b >> 5] >> (b & 31) & 1; }
};
template <BytePredicate P>
constexpr ByteBits bitsOf() {
  ByteBits r{};
  for (uint32_t b = 0; b < 256; ++b)
    if (P(b) >= 0) r.w[b >> 5] |= 1u << (b & 31);
  return r;
}
template <BytePredicate P>
inline constexpr ByteBits kBitsOf = bitsOf<P>();

// A class letter's predicate and its bit table.
struct Letter {
  BytePredicate test;
  const ByteBits* bits;
};
template <BytePredicate P>
constexpr Letter letterFor() {
  return {P, &kBitsOf<P>};
}
// The class letter ('.', 'd', 'D', 's', 'S', 'w', 'W'; the dot by dotAll), or nulls.
inline Letter classLetter(int32_t letter, int32_t dotAll) {
  switch (letter) {
    case '.': return dotAll ? letterFor<ownsIsItAnyThing>() : letterFor<ownsIsItNewLineNot>();
    case 's': return letterFor<ownsIsItSpace>();
    case 'S': return letterFor<ownsIsItSpaceNot>();
    case 'd': return letterFor<ownsIsItDigit>();
    case 'D': return letterFor<ownsIsItDigitNot>();
    case 'w': return letterFor<ownsIsItWord>();
    case 'W': return letterFor<ownsIsItWordNot>();
    default: return {nullptr, nullptr};
  }
}

template <BytePredicate P>
int32_t onFirstByte(const Wyq8u* p) {
  return P(p[0]);
}
inline int32_t ownsIsItAnyThingUnicode(const Wyq8u* p) { return onFirstByte<ownsIsItAnyThing>(p); }

// The predicate of class letter ('.', 'd', 'D', 's', 'S', 'w', 'W'; the dot by dotAll), or null.
inline BytePredicate ownsNodeLetterRangeChange(int32_t letter, int32_t dotAll) { return classLetter(letter, dotAll).test; }
inline CharPredicate ownsNodeLetterRangeChangeUnicode(int32_t letter, int32_t dotAll) {
  switch (letter) {
    case '.': return dotAll ? ownsIsItAnyThingUnicode : onFirstByte<ownsIsItNewLineNot>;
    case 's': return onFirstByte<ownsIsItSpace>;
    case 'S': return onFirstByte<ownsIsItSpaceNot>;
    case 'd': return onFirstByte<ownsIsItDigit>;
    case 'D': return onFirstByte<ownsIsItDigitNot>;
    case 'w': return onFirstByte<ownsIsItWord>;
    case 'W': return onFirstByte<ownsIsItWordNot>;
    default: return nullptr;
  }
}

// The simple lower-case mapping of v (v itself inside the ten uniform ranges, above U+E01EF and where the
// character has none).
inline uint32_t ownsToLowerUnicode(uint32_t v) { return uni::lowerOf(v); }

// The character at p, of which left >= 1 bytes remain: its value and length (an invalid byte is itself,
// one byte long).
struct DecodedChar {
  uint32_t value;
  int32_t size;
};
inline DecodedChar decodeChar(const Wyq8u* p, size_t left) {
  Wyq32u v;
  const int32_t r = ownsUTF8ToUnicode(p, left, &v);
  if (r < 1) return {p[0], 1};
  return {v, r};
}

// Length in bytes of the character at p (left >= 1 bytes remain).
inline int32_t ownsGetCharSize(const Wyq8u* p, size_t left) { return decodeChar(p, left).size; }

// Bytes taken by the last n characters before end, counting characters from start; n when fewer than n
// characters lie between them.
int32_t ownsRewindUnicodeStr(const Wyq8u* start, const Wyq8u* end, int32_t n);

// The grapheme cluster at p (remaining >= 1 bytes): a character that is not a mark and the marks after
// it. 0 with its length in *len, or -1 when p holds a mark.
int32_t ownsIsCombinedSymbol(const Wyq8u* p, size_t remaining, int32_t* len);

// Test of code point v against a NodeCodePoint, NodeCategory, NodeCodeRange or NodeScript node (fold:
// OptIgnoreCase compares code points lowered); -1 for other kinds.
int32_t ownsCheckUnicodeSymbol(uint32_t v, const rx::RegExpNode* node, int32_t fold);

WYQ_NS_END

#endif
