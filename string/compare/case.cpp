// Latin case mapping: the range shift (compare.h) over a string, one register a step with aligned stores.
// The shift is idempotent, which lets the first and last registers overlap their neighbours in place.
#include "string/compare/compare.h"
#include "wyq/wyqstring.h"

WYQ_NS_BEGIN

using namespace bytes;

StatusCode ownsUppercaseLatin_8u_R3(const Wyq8u* src, Wyq8u* dst, int32_t len, int32_t lo, int32_t hi,
                                    int32_t delta) {
  mapBytes(src, dst, len, RangeShift(lo, hi, delta));
  return StatusOk;
}

StatusCode ownsUppercaseLatin_8u_I_R3(Wyq8u* srcDst, int32_t len, int32_t lo, int32_t hi, int32_t delta) {
  mapBytes(srcDst, srcDst, len, RangeShift(lo, hi, delta));
  return StatusOk;
}

WYQ_NS_END

using namespace wyq::WYQ_CODE;

namespace {

struct Shift {
  int32_t lo, hi, delta;
};
constexpr Shift kToUpper{0x61, 0x7A, -32}, kToLower{0x41, 0x5A, 32};

inline StatusCode mapEntry(const Wyq8u* src, Wyq8u* dst, int32_t len, Shift s) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 0) return ErrNegativeLength;
  mapBytes(src, dst, len, RangeShift(s.lo, s.hi, s.delta));  // in line: the shift's registers become constants
  return StatusOk;
}
inline StatusCode mapEntryI(Wyq8u* srcDst, int32_t len, Shift s) {
  if (!srcDst) return ErrNullPointer;
  if (len < 0) return ErrNegativeLength;
  mapBytes(srcDst, srcDst, len, RangeShift(s.lo, s.hi, s.delta));
  return StatusOk;
}

}  // namespace

extern "C" StatusCode WYQ_FN(wyqsUppercaseLatin_8u)(const Wyq8u* src, Wyq8u* dst, int32_t len) {
  return mapEntry(src, dst, len, kToUpper);
}
WYQ_CHECK_SIGNATURE(wyqsUppercaseLatin_8u);

extern "C" StatusCode WYQ_FN(wyqsLowercaseLatin_8u)(const Wyq8u* src, Wyq8u* dst, int32_t len) {
  return mapEntry(src, dst, len, kToLower);
}
WYQ_CHECK_SIGNATURE(wyqsLowercaseLatin_8u);

extern "C" StatusCode WYQ_FN(wyqsUppercaseLatin_8u_I)(Wyq8u* srcDst, int32_t len) {
  return mapEntryI(srcDst, len, kToUpper);
}
WYQ_CHECK_SIGNATURE(wyqsUppercaseLatin_8u_I);

extern "C" StatusCode WYQ_FN(wyqsLowercaseLatin_8u_I)(Wyq8u* srcDst, int32_t len) {
  return mapEntryI(srcDst, len, kToLower);
}
WYQ_CHECK_SIGNATURE(wyqsLowercaseLatin_8u_I);
