// Searches for one byte value and for any byte of a set, forwards and backwards, and the zero-terminated
// byte search. The scans compare a register of bytes a step (four registers in the main loop); a set of one
// byte is tested as that byte, a larger one through its nibble tables or, in the builds with the
// string-comparison instructions, a set of up to 16 bytes on a short string by those (bytes.h).
#include <string.h>

#include "string/bytes.h"
#include "string/search/search.h"
#include "wyq/wyqstring.h"

WYQ_NS_BEGIN

using namespace bytes;

StatusCode ownsFindC_8u(const Wyq8u* src, int32_t len, Wyq8u val, int32_t* index) {
  *index = scanFirst(src, len, EqualTo{val});
  return StatusOk;
}

StatusCode ownsFindRevC_8u(const Wyq8u* src, int32_t len, Wyq8u val, int32_t* index) {
  *index = scanLast(src, len, EqualTo{val});
  return StatusOk;
}

namespace {

// The first (First) or last byte of src that is in the set.
template <bool First>
inline StatusCode findAny(const Wyq8u* src, int32_t len, const Wyq8u* set, int32_t setLen, int32_t* index) {
  *index = -1;
  if (len == 0 || setLen == 0) return StatusOk;
  if (setLen == 1) return First ? ownsFindC_8u(src, len, set[0], index) : ownsFindRevC_8u(src, len, set[0], index);
  *index = withSetTest<true>(set, setLen, len, [&](const auto& test, auto width) {
    return First ? scanFirst<decltype(width)>(src, len, test) : scanLast<decltype(width)>(src, len, test);
  });
  return StatusOk;
}

}  // namespace

StatusCode ownsFindCAny_8u(const Wyq8u* src, int32_t len, const Wyq8u* set, int32_t setLen, int32_t* index) {
  return findAny<true>(src, len, set, setLen, index);
}

StatusCode ownsFindRevCAny_8u(const Wyq8u* src, int32_t len, const Wyq8u* set, int32_t setLen, int32_t* index) {
  return findAny<false>(src, len, set, setLen, index);
}

WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsFindC_8u)(const Wyq8u* src, int32_t len, Wyq8u valFind, int32_t* index) {
  if (const StatusCode st = checkSearch(src, len, src, 0, index)) return st;
  *index = scanFirst(src, len, EqualTo{valFind});  // in line: a short search costs about what a call does
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsFindC_8u);

extern "C" StatusCode WYQ_FN(wyqsFindRevC_8u)(const Wyq8u* src, int32_t len, Wyq8u valFind, int32_t* index) {
  if (const StatusCode st = checkSearch(src, len, src, 0, index)) return st;
  *index = scanLast(src, len, EqualTo{valFind});
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsFindRevC_8u);

extern "C" StatusCode WYQ_FN(wyqsFindCAny_8u)(const Wyq8u* src, int32_t len, const Wyq8u* set, int32_t setLen,
                                             int32_t* index) {
  if (const StatusCode st = checkSearch(src, len, set, setLen, index)) return st;
  return ownsFindCAny_8u(src, len, set, setLen, index);
}
WYQ_CHECK_SIGNATURE(wyqsFindCAny_8u);

extern "C" StatusCode WYQ_FN(wyqsFindRevCAny_8u)(const Wyq8u* src, int32_t len, const Wyq8u* set, int32_t setLen,
                                                int32_t* index) {
  if (const StatusCode st = checkSearch(src, len, set, setLen, index)) return st;
  return ownsFindRevCAny_8u(src, len, set, setLen, index);
}
WYQ_CHECK_SIGNATURE(wyqsFindRevCAny_8u);

// The terminator is found by the C library's strlen, which reads only whole aligned words that hold string
// bytes (so it never touches a page the string does not reach). A length beyond the int32 range cannot
// be reported in a position cell and is refused as the counted search refuses a negative length.
extern "C" StatusCode WYQ_FN(wyqsFindC_Z_8u)(const Wyq8u* src, Wyq8u valFind, int32_t* index) {
  if (!src || !index) return ErrNullPointer;
  const size_t len = strlen(reinterpret_cast<const char*>(src));
  if (len > static_cast<size_t>(INT32_MAX)) return ErrNegativeLength;
  if (valFind == 0) {
    *index = static_cast<int32_t>(len);
    return StatusOk;
  }
  return ownsFindC_8u(src, static_cast<int32_t>(len), valFind, index);
}
WYQ_CHECK_SIGNATURE(wyqsFindC_Z_8u);
