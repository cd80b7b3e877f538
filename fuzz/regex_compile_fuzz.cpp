// Fuzz target: the regular-expression compiler. The first byte chooses the option letters (one of them
// may be a bad one) and the side of the block's guard page; the rest, up to its first zero, is the
// pattern, whose terminating zero is the last byte before a no-access page. The block is exactly the size
// the size query reports. A compile must succeed or fail with a compile error at an offset inside the
// pattern, and compiling the same pattern twice must give the same block.
#include <cstdint>
#include <cstring>

#include "frame/export.h"
#include "support/buffers.h"
#include "wyq/wyqstring.h"

extern "C" decltype(wyqsRegExpGetSize) WYQ_FN(wyqsRegExpGetSize);
extern "C" decltype(wyqsRegExpInit) WYQ_FN(wyqsRegExpInit);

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
  return 0;
}
