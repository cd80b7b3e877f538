// The size query and the two exports that configure a compiled block.
#include <string.h>

#include "string/regex/regex.h"

WYQ_NS_BEGIN
namespace rx {

int64_t patternLength(const char* p) {
  // The longest pattern whose block size fits 2^31 - 1 bytes; a longer one is not measured to its end.
  const size_t limit = (static_cast<size_t>(INT32_MAX) - kNodeArrayOffset) / kNodeBytes;
  const size_t n = strnlen(p, limit);
  return stateBytes(n) > static_cast<uint64_t>(INT32_MAX) ? -1 : static_cast<int64_t>(n);
}

}  // namespace rx

extern "C" StatusCode WYQ_FN(wyqsRegExpGetSize)(const char* pattern, int32_t* size) {
  if (!pattern || !size) return ErrNullPointer;
  const int64_t len = rx::patternLength(pattern);
  if (len < 0) return ErrSizeOverflow;
  *size = static_cast<int32_t>(rx::stateBytes(static_cast<uint64_t>(len)));
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsRegExpGetSize);

extern "C" StatusCode WYQ_FN(wyqsRegExpSetMatchLimit)(int32_t limit, RegExpState* state) {
  if (!state) return ErrNullPointer;
  if (limit < 0) return ErrNegativeLength;
  rx::header(state)->matchLimit = limit;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsRegExpSetMatchLimit);

extern "C" StatusCode WYQ_FN(wyqsRegExpSetFormat)(int32_t format, RegExpState* state) {
  if (!state) return ErrNullPointer;
  if (format != 0 && format != 1) return ErrRange;
  rx::header(state)->format = format;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsRegExpSetFormat);

WYQ_NS_END
