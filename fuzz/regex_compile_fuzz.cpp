// Fuzz target: the regular-expression compiler, the search and the replacement. The first byte chooses
// the option letters (one of them may be a bad one) and the side of the guard pages; the rest, up to its
// first zero, is the pattern, whose terminating zero is the last byte before a no-access page. The block
// is exactly the size the size query reports. A compile must succeed or fail with a compile error at an
// offset inside the pattern, and compiling the same pattern twice must give the same block.
// After the pattern's zero: a byte for the match limit (times 16) and the match capacity, a byte for the
// template's length, the template, and the subject (the rest, against a no-access page). A compiled
// pattern is searched and used for a replacement: records must lie inside the subject, the replacement
// must stay inside its room and report what it consumed and wrote.
#include <cstdint>
#include <cstring>

#include "frame/export.h"
#include "support/buffers.h"
#include "wyq/wyqstring.h"

extern "C" decltype(wyqsRegExpGetSize) WYQ_FN(wyqsRegExpGetSize);
extern "C" decltype(wyqsRegExpInit) WYQ_FN(wyqsRegExpInit);
extern "C" decltype(wyqsRegExpSetMatchLimit) WYQ_FN(wyqsRegExpSetMatchLimit);
extern "C" decltype(wyqsRegExpFind_8u) WYQ_FN(wyqsRegExpFind_8u);
extern "C" decltype(wyqsRegExpReplaceGetSize) WYQ_FN(wyqsRegExpReplaceGetSize);
extern "C" decltype(wyqsRegExpReplaceInit) WYQ_FN(wyqsRegExpReplaceInit);
extern "C" decltype(wyqsRegExpReplace_8u) WYQ_FN(wyqsRegExpReplace_8u);

using namespace wyq::test;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t choice = data[0];
  ++data;
  --size;
  const size_t len = strnlen(reinterpret_cast<const char*>(data), size);
  GuardedBuffer<char> pattern(len + 1, Guard::After);
  std::memcpy(pattern.data(), data, len);
  pattern.data()[len] = 0;

  static const char kLetters[] = "gimsxq";  // q is no option letter
  char options[8];
  int k = 0;
  for (int b = 0; b < 6; ++b)
    if (choice & (1 << b)) options[k++] = kLetters[b];
  options[k] = 0;
  const bool badOption = choice & 0x20;

  int32_t bytes = 0;
  if (WYQ_FN(wyqsRegExpGetSize)(pattern.data(), &bytes) != StatusOk) __builtin_trap();
  GuardedBuffer<uint8_t> block(static_cast<size_t>(bytes), choice & 0x80 ? Guard::Before : Guard::After);
  int32_t offset = -1;
  const StatusCode s = WYQ_FN(wyqsRegExpInit)(pattern.data(), (choice & 0x40) ? nullptr : options,
                                              reinterpret_cast<RegExpState*>(block.data()), &offset);
  if (s == StatusOk) {
    if (badOption && !(choice & 0x40)) __builtin_trap();
    if (offset != -1) __builtin_trap();
  } else {
    const bool compileError = s == ErrRegexOption || s == ErrRegexNesting || s == ErrRegexQuantifier ||
                              s == ErrReplaceTemplate || s == ErrRegexSyntax || s == ErrRegexEscape;
    if (!compileError || offset < 0 || static_cast<size_t>(offset) > len) __builtin_trap();
  }
  // The same pattern compiled again into another block gives the same nodes (pointers aside, the header
  // words and the node count agree).
  GuardedBuffer<uint8_t> again(static_cast<size_t>(bytes), Guard::After);
  int32_t offset2 = -1;
  const StatusCode s2 = WYQ_FN(wyqsRegExpInit)(pattern.data(), (choice & 0x40) ? nullptr : options,
                                               reinterpret_cast<RegExpState*>(again.data()), &offset2);
  if (s2 != s || offset2 != offset || std::memcmp(block.data(), again.data(), 32) != 0) __builtin_trap();
  if (s != StatusOk || len + 3 > size) return 0;

  const uint8_t* rest = data + len + 1;
  size_t left = size - len - 1;
  const uint8_t limitByte = rest[0];
  const size_t tmplLen = rest[1] < left - 2 ? rest[1] : left - 2;
  rest += 2;
  left -= 2;
  GuardedBuffer<char> tmpl(tmplLen + 1, Guard::After);
  std::memcpy(tmpl.data(), rest, tmplLen);
  tmpl.data()[tmplLen] = 0;
  rest += tmplLen;
  left -= tmplLen;
  const Guard side = choice & 0x80 ? Guard::Before : Guard::After;
  GuardedBuffer<uint8_t> subject(left ? left : 1, side);
  const uint8_t* src = side == Guard::After ? subject.data() + (left ? 0 : 1) : subject.data();
  std::memcpy(subject.data(), rest, left);
  auto* state = reinterpret_cast<RegExpState*>(block.data());
  if (WYQ_FN(wyqsRegExpSetMatchLimit)(16 * limitByte, state) != StatusOk) __builtin_trap();

  const int32_t capacity = 1 + (limitByte & 7);
  GuardedBuffer<RegExpMatch> matches(static_cast<size_t>(capacity), Guard::After);
  int32_t count = capacity;
  const int32_t n = static_cast<int32_t>(left);
  const StatusCode f = WYQ_FN(wyqsRegExpFind_8u)(src, n, state, matches.data(), &count);
  if (f != StatusOk && f != WarnOverflow && f != ErrMatchLimit) __builtin_trap();
  if (count < 0 || count > capacity) __builtin_trap();
  if (f != ErrMatchLimit)
    for (int32_t k = 0; k < count; ++k) {
      const RegExpMatch& m = matches.data()[k];
      if (m.len == -1 && !m.ptr) continue;
      if (m.len < 0 || m.ptr < src || m.ptr + m.len > src + n) __builtin_trap();
    }

  int32_t rsize = 0;
  if (WYQ_FN(wyqsRegExpReplaceGetSize)(tmpl.data(), &rsize) != StatusOk) __builtin_trap();
  GuardedBuffer<uint8_t> rs(static_cast<size_t>(rsize), Guard::After);
  auto* replace = reinterpret_cast<RegExpReplaceState*>(rs.data());
  const StatusCode t = WYQ_FN(wyqsRegExpReplaceInit)(tmpl.data(), replace);
  if (t != StatusOk && t != ErrReplaceTemplate) __builtin_trap();
  if (t != StatusOk || n < 1) return 0;
  const int32_t room = 1 + (limitByte >> 3) % 64 + n;
  GuardedBuffer<uint8_t> dst(static_cast<size_t>(room), Guard::After);
  int32_t srcLen = n, dstLen = room;
  count = capacity;
  const StatusCode r = WYQ_FN(wyqsRegExpReplace_8u)(src, &srcLen, dst.data(), &dstLen, matches.data(), &count, state, replace);
  if (r != StatusOk && r != WarnOverflow && r != ErrMatchLimit) __builtin_trap();
  if (srcLen < 0 || srcLen > n || dstLen < 0 || dstLen > room) __builtin_trap();
  return 0;
}
