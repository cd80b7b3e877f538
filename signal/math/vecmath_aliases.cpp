// Signal-library names whose bodies are vector-math kernels compiled into this library.
#include <stdint.h>

#include <type_traits>

#include "frame/export.h"
#include "frame/fpenv.h"
#include "vecmath/harness.h"
#include "wyq/wyqsignal.h"
#include "wyq/wyqvecmath.h"

// The vector-math entries, compiled into this library from vecmath/.
WYQ_DECLARE_ENTRY(wyqsAtan_32f_A21)
WYQ_DECLARE_ENTRY(wyqsAtan_64f_A50)
WYQ_DECLARE_ENTRY(wyqsAbs_64fc_A50)
WYQ_DECLARE_ENTRY(wyqsExp_32f_A21)
WYQ_DECLARE_ENTRY(wyqsExp_64f_A50)
WYQ_DECLARE_ENTRY(wyqsLn_32f_A21)
WYQ_DECLARE_ENTRY(wyqsLn_64f_A50)
WYQ_DECLARE_ENTRY(wyqsCbrt_32f_A21)
// The signal conversions the integer cube root goes through.
WYQ_DECLARE_ENTRY(wyqsConvert_32s32f)
WYQ_DECLARE_ENTRY(wyqsConvert_32f16s_Sfs)

// The modulus of 64fc data is the vector-math LA modulus, checks, environment and results included.
extern "C" StatusCode WYQ_FN(wyqsMagnitude_64fc)(const Wyq64fc* src, Wyq64f* dst, int32_t len) {
  return WYQ_FN(wyqsAbs_64fc_A50)(src, dst, len);
}
WYQ_CHECK_SIGNATURE(wyqsMagnitude_64fc);

// The signal exponent, arctangent and logarithm: the signal checks (pointers before the length, unlike the
// vector-math entries), then the vector-math function on the whole vector. The logarithm turns the vector-math codes
// into the signal warnings: a provisional WarnLogNegative from a scan for an element below 0 (-0 and NaN
// are not), replaced by WarnLogZero when the last pole or domain element the kernel reported was a zero
// (the scan is left out where it cannot be seen, lnOf says when).
namespace {

template <class T>
StatusCode expOf(const T* src, T* dst, int32_t len, StatusCode (*kernel)(const T*, T*, int32_t)) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  return kernel(src, dst, len);
}

// Whether an element lies below 0, by the ordered comparison element after element up to the first that
// does, with the flags those comparisons raise (invalid for a NaN, denormal for a subnormal). A block in
// which no element is negative, a NaN or subnormal (tested on the bits, which raises nothing) raises no
// flag there and ends no scan, so only the other blocks are compared.
template <class T>
bool anyBelowZero(const T* src, int32_t len) {
  using U = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
  // The unmarked bit patterns: +0 and -0 (u << 1 is 0), and +least normal .. +inf (u - kLeastNormal at
  // most kSpan, every other pattern wrapping or landing above it).
  constexpr U kLeastNormal = static_cast<U>(sizeof(T) == 4 ? 0x00800000u : 0x0010000000000000u);
  constexpr U kSpan = static_cast<U>(sizeof(T) == 4 ? 0x7F800000u : 0x7FF0000000000000u) - kLeastNormal;
  constexpr int32_t kBlock = 64;
  for (int32_t i = 0; i < len; i += kBlock) {
    const int32_t m = len - i < kBlock ? len - i : kBlock;
    U marked = 0;
    for (int32_t j = 0; j < m; ++j) {
      U u;
      __builtin_memcpy(&u, src + i + j, sizeof u);
      marked |= static_cast<U>(u - kLeastNormal > kSpan) & static_cast<U>((u << 1) != 0);
    }
    if (!marked) continue;
    for (int32_t j = 0; j < m; ++j)
      if (src[i + j] < T(0)) return true;
  }
  return false;
}

// The kernel reports every element below zero (a negative number, subnormal or not, or -inf) with
// WarnDomain and every zero with WarnSingularity, and no other element, so its status (the last report's
// code) gives the warning by itself: WarnSingularity is WarnLogZero, WarnDomain means an element below
// zero, 0 none. The scan then matters only for the flags its comparisons raise, and where the caller's
// MXCSR controls are those the kernel runs with, the kernel clears those flags (invalid, denormal) on
// return: there the scan is left out. Elsewhere the kernel restores the MXCSR it found, the scan's flags
// included, so the scan runs first as defined.
template <class T>
StatusCode lnOf(const T* src, T* dst, int32_t len, StatusCode (*kernel)(const T*, T*, int32_t)) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  using Env = wyq::WYQ_CODE::vm::EnvStandard;
  if ((wyq::WYQ_CODE::fpenv::readMxcsr() & Env::kMxTest) == Env::kMxWant) {
    const StatusCode s = kernel(src, dst, len);
    return s == WarnSingularity ? static_cast<StatusCode>(WarnLogZero)
           : s == WarnDomain    ? static_cast<StatusCode>(WarnLogNegative)
                                : StatusOk;
  }
  const StatusCode provisional = anyBelowZero(src, len) ? static_cast<StatusCode>(WarnLogNegative) : StatusOk;
  return kernel(src, dst, len) == WarnSingularity ? static_cast<StatusCode>(WarnLogZero) : provisional;
}

}  // namespace

#define WYQ_SIGNAL_EXP_LN(name, T, form, kernel)                                             \
  extern "C" StatusCode WYQ_FN(wyqs##name)(const T* src, T* dst, int32_t len) {              \
    return form(src, dst, len, &WYQ_FN(kernel));                                             \
  }                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqs##name);                                                           \
  extern "C" StatusCode WYQ_FN(wyqs##name##_I)(T * srcDst, int32_t len) {                    \
    return form(static_cast<const T*>(srcDst), srcDst, len, &WYQ_FN(kernel));                \
  }                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqs##name##_I);

WYQ_SIGNAL_EXP_LN(Arctan_32f, Wyq32f, expOf, wyqsAtan_32f_A21)
WYQ_SIGNAL_EXP_LN(Arctan_64f, Wyq64f, expOf, wyqsAtan_64f_A50)
WYQ_SIGNAL_EXP_LN(Exp_32f, Wyq32f, expOf, wyqsExp_32f_A21)
WYQ_SIGNAL_EXP_LN(Exp_64f, Wyq64f, expOf, wyqsExp_64f_A50)
WYQ_SIGNAL_EXP_LN(Ln_32f, Wyq32f, lnOf, wyqsLn_32f_A21)
WYQ_SIGNAL_EXP_LN(Ln_64f, Wyq64f, lnOf, wyqsLn_64f_A50)

// The cube root of floats: the signal checks, then the vector-math LA cube root and its status.
extern "C" StatusCode WYQ_FN(wyqsCubrt_32f)(const Wyq32f* src, Wyq32f* dst, int32_t len) {
  return expOf(src, dst, len, &WYQ_FN(wyqsCbrt_32f_A21));
}
WYQ_CHECK_SIGNATURE(wyqsCubrt_32f);

// The cube root of 32-bit integers to 16-bit ones: blocks of 256 converted to float (rounded to 24 bits
// above 2^24), their roots taken in place, then scaled by 2^-scaleFactor, rounded to nearest even and
// saturated. The statuses of the steps are not looked at: every element of every block is written.
extern "C" StatusCode WYQ_FN(wyqsCubrt_32s16s_Sfs)(const Wyq32s* src, Wyq16s* dst, int32_t len, int scaleFactor) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  constexpr int32_t kBlock = 256;
  Wyq32f buf[kBlock];
  for (int32_t at = 0; at < len; at += kBlock) {
    const int32_t n = len - at < kBlock ? len - at : kBlock;
    WYQ_FN(wyqsConvert_32s32f)(src + at, buf, n);
    WYQ_FN(wyqsCbrt_32f_A21)(buf, buf, n);
    WYQ_FN(wyqsConvert_32f16s_Sfs)(buf, dst + at, n, RoundNear, scaleFactor);
  }
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsCubrt_32s16s_Sfs);
