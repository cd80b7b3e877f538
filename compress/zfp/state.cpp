// The float block coder's record: size query, Init, the parameter setters, Flush and the compressed size.
// The Decode set-up names are the same functions under a second name: one record serves either direction.
#include "compress/zfp/zfp.h"

using namespace wyq::WYQ_CODE;
using namespace wyq::WYQ_CODE::zfp;

#define WYQ_ZFP_STR2(x) #x
#define WYQ_ZFP_STR(x) WYQ_ZFP_STR2(x)
#define WYQ_ZFP_FORWARD(name, target)                                                         \
  extern "C" decltype(name) WYQ_FN(name) __attribute__((alias(WYQ_ZFP_STR(WYQ_FN(target))))); \
  WYQ_CHECK_SIGNATURE(name)

extern "C" StatusCode WYQ_FN(wyqsEncodeZfpGetStateSize_32f)(int32_t* size) {
  if (!size) return ErrNullPointer;
  *size = kStateSize;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsEncodeZfpGetStateSize_32f);

extern "C" StatusCode WYQ_FN(wyqsEncodeZfpInit_32f)(Wyq8u* buf, int32_t len, ZfpState* state) {
  if (!state || !buf) return ErrNullPointer;
  if (len <= 0) return ErrSize;
  Fields f{kTag, kDefaultMinBits, kDefaultMaxBits, kDefaultMaxPrec, kDefaultMinExp, 0, 0, buf, buf, buf + len};
  storeFields(state, f);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsEncodeZfpInit_32f);

extern "C" StatusCode WYQ_FN(wyqsEncodeZfpSet_32f)(int32_t minBits, int32_t maxBits, int32_t maxPrec,
                                                   int32_t minExp, ZfpState* state) {
  if (!state) return ErrNullPointer;
  if (!tagged(state)) return ErrSpecMismatch;
  Fields f = loadFields(state);
  f.minBits = minBits;
  f.maxBits = maxBits;
  f.maxPrec = maxPrec;
  f.minExp = minExp;
  storeFields(state, f);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsEncodeZfpSet_32f);

extern "C" StatusCode WYQ_FN(wyqsEncodeZfpSetAccuracy_32f)(double tolerance, ZfpState* state) {
  if (!state) return ErrNullPointer;
  if (!tagged(state)) return ErrSpecMismatch;
  Fields f = loadFields(state);
  if (tolerance > 0) {
    // The exponent field itself: floor(log2) of a normal tolerance, -1023 for every subnormal one and
    // 1024 for +infinity.
    f.minExp = static_cast<int32_t>((simd::bitsOf(tolerance) >> 52) & 0x7FF) - 1023;
  } else {
    f.minExp = kDefaultMinExp;  // zero, negative and NaN tolerances set no accuracy limit
  }
  storeFields(state, f);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsEncodeZfpSetAccuracy_32f);

extern "C" StatusCode WYQ_FN(wyqsEncodeZfpFlush_32f)(ZfpState* state) {
  if (!state) return ErrNullPointer;
  if (!tagged(state)) return ErrSpecMismatch;
  Fields f = loadFields(state);
  if (f.bitCount <= 0) return StatusOk;
  StatusCode status = StatusOk;
  if (f.end - f.current >= 8) {
    memcpy(f.current, &f.bitBuffer, 8);
    f.current += 8;
    f.bitCount = 0;
    f.bitBuffer = 0;
  } else {
    while (f.bitCount > 0) {
      if (f.current >= f.end) {
        status = ErrNoSpace;  // the unsent bits stay pending
        break;
      }
      *f.current++ = static_cast<uint8_t>(f.bitBuffer);
      f.bitBuffer >>= 8;
      f.bitCount -= 8;
    }
    if (status == StatusOk) {
      f.bitCount = 0;
      f.bitBuffer = 0;
    }
  }
  storeFields(state, f);
  return status;
}
WYQ_CHECK_SIGNATURE(wyqsEncodeZfpFlush_32f);

extern "C" StatusCode WYQ_FN(wyqsEncodeZfpGetCompressedSize_32f)(const ZfpState* state, int32_t* size) {
  if (!state || !size) return ErrNullPointer;
  if (!tagged(state)) return ErrSpecMismatch;
  const Fields f = loadFields(state);
  *size = static_cast<int32_t>(f.current - f.begin);  // at most the int32 length Init was given
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsEncodeZfpGetCompressedSize_32f);

WYQ_ZFP_FORWARD(wyqsDecodeZfpGetStateSize_32f, wyqsEncodeZfpGetStateSize_32f);
WYQ_ZFP_FORWARD(wyqsDecodeZfpInit_32f, wyqsEncodeZfpInit_32f);
WYQ_ZFP_FORWARD(wyqsDecodeZfpSet_32f, wyqsEncodeZfpSet_32f);
WYQ_ZFP_FORWARD(wyqsDecodeZfpSetAccuracy_32f, wyqsEncodeZfpSetAccuracy_32f);
