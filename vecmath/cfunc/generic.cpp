// The generic complex kernels: one complex scalar routine call per element, for the functions without a
// vector kernel of their own (Cos, Sin, Tan, Cosh, Sinh, Tanh, Log10, Pow, Powx and the inverse functions
// Asin, Acos, Atan, Asinh, Acosh, Atanh on 32fc and 64fc). One kernel fills all three accuracy slots of
// its table. The 32fc Sinh, Cosh, Tanh, Sin, Cos and Tan first pass whole registers through a screen in double lanes
// that yields the routine's own result where it can prove it (q0Screened), the rest element by element.
//
// Frame: the x87 word gets 64-bit precision, rounding to nearest and all masks for the call (the caller's
// other bits kept) and comes back on return, its flags cleared; MXCSR is never written (q0Screened reads
// its rounding and mask fields), so the caller's SSE rounding, FZ and DAZ govern the 32fc widening and narrowing and
// the flags they raise stay with the caller.
//
// Overflow: an element is armed when every component of every input is finite and non-zero on its stored
// bits (a subnormal counts as non-zero); an armed element whose stored result has an infinite part is
// reported with WarnOverflow, the report carrying a pointer to the kernel's copy of that result. Every
// other outcome returns 0.
#include <stdint.h>

#include "vecmath/cfunc/cscalar.h"
#include "vecmath/cfunc/cscalar_lanes.h"
#include "vecmath/dispatch.h"
#include "vecmath/harness.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using cs::Cd;

using cs::bitsOf;

inline bool live(float v) {
  const uint32_t b = bitsOf(v) & 0x7FFFFFFFu;
  return b != 0 && (b >> 23) != 0xFF;
}
inline bool live(double v) { return cs::isFiniteNonZero(v); }
template <class T>
inline bool live(const T& v) {
  return live(v.re) && live(v.im);
}

inline bool infinite(float v) { return (bitsOf(v) & 0x7FFFFFFFu) == 0x7F800000u; }
inline bool infinite(double v) { return cs::isInf(v); }
template <class T>
inline bool infinitePart(const T& v) {
  return infinite(v.re) || infinite(v.im);
}

inline Cd widen(const Wyq32fc& v) { return {static_cast<double>(v.re), static_cast<double>(v.im)}; }
inline Cd widen(const Wyq64fc& v) { return {v.re, v.im}; }

template <class T>
inline T narrow(Cd r);
template <>
inline Wyq64fc narrow<Wyq64fc>(Cd r) {
  return {r.re, r.im};
}
template <>
inline Wyq32fc narrow<Wyq32fc>(Cd r) {
  return cs::toSingle(r);
}

// The element loop. at(i) gives the complex double result of element i (reading the whole element before
// dst[i] is written, so a destination may equal a source); armed(i) the overflow arming.
template <bool Reports, class T, class At, class Armed>
StatusCode q0Loop(const ErrorSink& sink, const uint32_t* nameWord, const void* s1, const void* s2, T* dst,
                  int32_t len, At at, Armed armed) {
  VmFrame<EnvX87Only> frame(sink, reinterpret_cast<const char*>(nameWord), s1, s2, dst, dst);
  for (int32_t i = 0; i < len; ++i) {
    const bool arm = Reports && armed(i);
    T out = narrow<T>(at(i));
    dst[i] = out;
    if (Reports && arm && infinitePart(out)) frame.report(WarnOverflow, i, &out);
  }
  return frame.status();
}

template <bool Reports, class T>
StatusCode q0One(const ErrorSink& sink, const uint32_t* name, const T* src, T* dst, int32_t len, Cd (*f)(Cd)) {
  const StatusCode st = checkArgs(len, src, dst);
  if (st != StatusOk) return st;
  return q0Loop<Reports>(
      sink, name, src, src, dst, len, [&](int32_t i) { return f(widen(src[i])); },
      [&](int32_t i) { return live(src[i]); });
}

// The 32fc Sinh, Cosh, Tanh, Sin, Cos and Tan: whole registers of elements through the lane screen (vecmath/cfunc/
// cscalar_lanes.h), whose passing lanes carry the scalar routine's result; a register with a lane that
// does not pass, and the tail, go element by element as in q0Loop, the register's elements read before
// any of them is written. The screen's bounds hold in rounding to nearest only: in another MXCSR rounding
// mode, or with an SSE exception unmasked, every element takes the scalar path. Reading MXCSR changes
// nothing.
template <cs::lanes::Kind K, bool Reports>
StatusCode q0Screened(const ErrorSink& sink, const uint32_t* name, const Wyq32fc* src, Wyq32fc* dst,
                      int32_t len, Cd (*f)(Cd)) {
  const StatusCode st = checkArgs(len, src, dst);
  if (st != StatusOk) return st;
  VmFrame<EnvX87Only> frame(sink, reinterpret_cast<const char*>(name), src, src, dst, dst);
  const auto one = [&](int32_t j) {
    const bool arm = Reports && live(src[j]);
    Wyq32fc out = narrow<Wyq32fc>(f(widen(src[j])));
    dst[j] = out;
    if (Reports && arm && infinitePart(out)) frame.report(WarnOverflow, j, &out);
  };
  constexpr int kBlock = simd::Lanes<simd::VF>::kN;
  int32_t i = 0;
  // Rounding to nearest with every SSE exception masked (a caller's unmasked exception then traps where
  // the element path's conversions trap, not in the screen's arithmetic).
  constexpr uint32_t kMasks = 0x1F80;
  if ((fpenv::readMxcsr() & (fpenv::kMxcsrRounding | kMasks)) == kMasks) {
    for (; i + kBlock <= len; i += kBlock) {
      simd::VF re, im, outRe, outIm;
      simd::deinterleave(reinterpret_cast<const float*>(src + i), re, im);
      if (simd::signBits(cs::lanes::inDomain<K>(re, im)) == simd::allLanes(kBlock) &&
          simd::signBits(cs::lanes::screen<K>(re, im, outRe, outIm)) == simd::allLanes(kBlock)) {
        simd::interleaveStore(reinterpret_cast<float*>(dst + i), outRe, outIm);
      } else {
        for (int j = 0; j < kBlock; ++j) one(i + j);
      }
    }
  }
  for (; i < len; ++i) one(i);
  return frame.status();
}

template <class T>
StatusCode q0Pow(const ErrorSink& sink, const uint32_t* name, const T* a, const T* b, T* dst, int32_t len) {
  const StatusCode st = checkArgs(len, a, b, dst);
  if (st != StatusOk) return st;
  return q0Loop<true>(
      sink, name, a, b, dst, len, [&](int32_t i) { return cs::cpow(widen(a[i]), widen(b[i])); },
      [&](int32_t i) { return live(a[i]) && live(b[i]); });
}

template <class T>
StatusCode q0Powx(const ErrorSink& sink, const uint32_t* name, const T* src, T value, T* dst, int32_t len) {
  const StatusCode st = checkArgs(len, src, dst);
  if (st != StatusOk) return st;
  const Cd w = widen(value);
  const bool valueLive = live(value);
  return q0Loop<true>(
      sink, name, src, src, dst, len, [&](int32_t i) { return cs::cpow(widen(src[i]), w); },
      [&](int32_t i) { return valueLive && live(src[i]); });
}

}  // namespace
}  // namespace vm

// Each kernel's name word: zero, the generic kernels carry no name text.
#define WYQ_CF_ONE(t, T, Func, routine, reports)                                                   \
  StatusCode own_wyqs_##t##Func##_Q0HAynn(const vm::ErrorSink& k, const T* s, T* d, int32_t n) { \
    static const uint32_t kName = 0;                                                             \
    return vm::q0One<reports>(k, &kName, s, d, n, vm::cs::routine);                              \
  }
#define WYQ_CF_BOTH(Func, routine, reports)      \
  WYQ_CF_ONE(c, Wyq32fc, Func, routine, reports) \
  WYQ_CF_ONE(z, Wyq64fc, Func, routine, reports)
#define WYQ_CF_SCREENED(Func, routine, reports)                                                            \
  StatusCode own_wyqs_c##Func##_Q0HAynn(const vm::ErrorSink& k, const Wyq32fc* s, Wyq32fc* d, int32_t n) { \
    static const uint32_t kName = 0;                                                                     \
    return vm::q0Screened<vm::cs::lanes::Kind::Func, reports>(k, &kName, s, d, n, vm::cs::routine);      \
  }                                                                                                      \
  WYQ_CF_ONE(z, Wyq64fc, Func, routine, reports)
WYQ_CF_SCREENED(Cos, ccos, true)
WYQ_CF_SCREENED(Sin, csin, true)
WYQ_CF_SCREENED(Cosh, ccosh, true)
WYQ_CF_SCREENED(Sinh, csinh, true)
WYQ_CF_SCREENED(Tan, ctan, false)
WYQ_CF_SCREENED(Tanh, ctanh, false)
#undef WYQ_CF_SCREENED
WYQ_CF_BOTH(Log10, clog10, false)
WYQ_CF_BOTH(Asin, casin, false)
WYQ_CF_BOTH(Acos, cacos, false)
WYQ_CF_BOTH(Atan, catan, false)
WYQ_CF_BOTH(Asinh, casinh, false)
WYQ_CF_BOTH(Acosh, cacosh, false)
WYQ_CF_BOTH(Atanh, catanh, false)
#undef WYQ_CF_BOTH
#undef WYQ_CF_ONE

#define WYQ_CF_POW(t, T)                                                                                         \
  StatusCode own_wyqs_##t##Pow_Q0HAynn(const vm::ErrorSink& k, const T* a, const T* b, T* d, int32_t n) {       \
    static const uint32_t kName = 0;                                                                           \
    return vm::q0Pow(k, &kName, a, b, d, n);                                                                   \
  }                                                                                                            \
  StatusCode own_wyqs_##t##Powx_Q0HAynn(const vm::ErrorSink& k, const T* s, T value, T* d, int32_t n) {         \
    static const uint32_t kName = 0;                                                                           \
    return vm::q0Powx(k, &kName, s, value, d, n);                                                              \
  }
WYQ_CF_POW(c, Wyq32fc)
WYQ_CF_POW(z, Wyq64fc)
#undef WYQ_CF_POW

WYQ_NS_END

WYQ_VM_EXPORT(cCos)
WYQ_VM_EXPORT(zCos)
WYQ_VM_EXPORT(cSin)
WYQ_VM_EXPORT(zSin)
WYQ_VM_EXPORT(cCosh)
WYQ_VM_EXPORT(zCosh)
WYQ_VM_EXPORT(cSinh)
WYQ_VM_EXPORT(zSinh)
WYQ_VM_EXPORT(cTan)
WYQ_VM_EXPORT(zTan)
WYQ_VM_EXPORT(cTanh)
WYQ_VM_EXPORT(zTanh)
WYQ_VM_EXPORT(cLog10)
WYQ_VM_EXPORT(zLog10)
WYQ_VM_EXPORT(cPow)
WYQ_VM_EXPORT(zPow)
WYQ_VM_EXPORT(cPowx)
WYQ_VM_EXPORT(zPowx)
WYQ_VM_EXPORT(cAsin)
WYQ_VM_EXPORT(zAsin)
WYQ_VM_EXPORT(cAcos)
WYQ_VM_EXPORT(zAcos)
WYQ_VM_EXPORT(cAtan)
WYQ_VM_EXPORT(zAtan)
WYQ_VM_EXPORT(cAsinh)
WYQ_VM_EXPORT(zAsinh)
WYQ_VM_EXPORT(cAcosh)
WYQ_VM_EXPORT(zAcosh)
WYQ_VM_EXPORT(cAtanh)
WYQ_VM_EXPORT(zAtanh)
