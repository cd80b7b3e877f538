// Entry shapes of the power family: the checks every entry makes (each pointer non-null, ErrNullPointer;
// then len >= 1, ErrSize; nothing written on an error) and the definitions of the two-array and
// interleaved forms. The body is an expression of the arguments and n (the length as size_t) whose value,
// a StatusCode, the entry returns.
#ifndef WYQ_SIGNAL_POWER_ENTRIES_H
#define WYQ_SIGNAL_POWER_ENTRIES_H

#include <stddef.h>
#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqtypes.h"

WYQ_NS_BEGIN
namespace power {

template <class Body, class... P>
inline StatusCode checked(int32_t len, Body body, const P*... p) {
  if (((p == nullptr) || ...)) return ErrNullPointer;
  if (len < 1) return ErrSize;
  return body(static_cast<size_t>(len));
}

}  // namespace power
WYQ_NS_END

// (srcRe, srcIm, dst, len) and the same with a scale factor.
#define WYQ_POWER_PARTS(name, S, D, ...)                                                                   \
  extern "C" StatusCode WYQ_FN(name)(const S* srcRe, const S* srcIm, D* dst, int32_t len) {                 \
    return wyq::WYQ_CODE::power::checked(len, [&]([[maybe_unused]] size_t n) { return __VA_ARGS__; }, srcRe, srcIm, dst);   \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(name);
#define WYQ_POWER_PARTS_SFS(name, S, D, ...)                                                                \
  extern "C" StatusCode WYQ_FN(name)(const S* srcRe, const S* srcIm, D* dst, int32_t len, int32_t scaleFactor) { \
    return wyq::WYQ_CODE::power::checked(len, [&]([[maybe_unused]] size_t n) { return __VA_ARGS__; }, srcRe, srcIm, dst);   \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(name);
// (src, dst, len) of interleaved elements and the same with a scale factor.
#define WYQ_POWER_ELEMS(name, C, D, ...)                                                                   \
  extern "C" StatusCode WYQ_FN(name)(const C* src, D* dst, int32_t len) {                                   \
    return wyq::WYQ_CODE::power::checked(len, [&]([[maybe_unused]] size_t n) { return __VA_ARGS__; }, src, dst);            \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(name);
#define WYQ_POWER_ELEMS_SFS(name, C, D, ...)                                                               \
  extern "C" StatusCode WYQ_FN(name)(const C* src, D* dst, int32_t len, int32_t scaleFactor) {              \
    return wyq::WYQ_CODE::power::checked(len, [&]([[maybe_unused]] size_t n) { return __VA_ARGS__; }, src, dst);            \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(name);

#endif
