// Floating-point multiplication: real, complex and real-by-complex vectors, and vectors by a real or
// complex constant. One IEEE product per real result; a complex part is one rounded sum or difference of
// two rounded products (signal/arith/mul_float_rows.h), fused in the AVX2 builds for the complex vector
// products only. Nothing reads or changes the floating-point environment.
#include "signal/arith/arith_rows.h"
#include "signal/arith/mul.h"
#include "signal/arith/mul_float_rows.h"
#include "wyq/wyqsignal.h"

// Multiplies floating-point vectors element by element, or by one constant, and exports the
// results as C entry points. An entry checks its pointers and length once, then calls a kernel
// that passes the data, complex values seen as interleaved parts, to a row template of cmul or to
// the local real-by-complex loop. The kernels check nothing themselves, so a direct caller must
// bring non-null pointers and a length of at least 1. Real constants take a route of their own,
// which sorts out 1 and 0 before the multiplying loop is reached.
WYQ_NS_BEGIN

namespace {

// Fixed at compile time. In a fused build the real part rounds ai * bi first and then forms ar *
// br minus that in a single rounding, so the last bit can differ from a plain build.
constexpr cmul::Mode kVectorMode = cmul::kFusedBuild ? cmul::Mode::Fused : cmul::Mode::Plain;

template <class T>
inline void realRow(const T* a, const T* b, T* d, size_t n) { cmul::realRow<false>(a, b, d, n); }
// The row reads b[0] alone for a constant, so the address of the parameter is enough. Since v is a
// copy, writing d cannot change it, even if the caller took it from d.
template <class T>
inline void realConstRow(const T* a, T v, T* d, size_t n) { cmul::realRow<true>(a, &v, d, n); }
// Complex parts c[2i], c[2i+1] times the real r[i]; ComplexFirst puts the complex operand first.
template <bool ComplexFirst>
inline void realByComplexRow(const Wyq32f* r, const Wyq32f* c, Wyq32f* d, size_t n) {
#pragma GCC ivdep
  for (size_t i = 0; i < n; ++i) {
    const Wyq32f x = r[i], re = c[2 * i], im = c[2 * i + 1];
    // For r[i] = 2 and parts {3, -4} the result is {6, -8}. Operand order leaves the value alone;
    // it can matter only for which NaN comes through when both are NaN.
    d[2 * i] = ComplexFirst ? re * x : x * re;
    d[2 * i + 1] = ComplexFirst ? im * x : x * im;
  }
}

// Gives the type of one part of a complex type. The primary template has no body, so a type
// without a specialisation stops the build.
template <class C>
struct PartOf;
template <>
struct PartOf<Wyq32fc> {
  using type = Wyq32f;
};
template <>
struct PartOf<Wyq64fc> {
  using type = Wyq64f;
};
template <class C>
using PartT = typename PartOf<C>::type;

// len counts complex values, not parts. The casts need C to be re followed by im without padding.
// A negative len would become a huge size_t here, which is why the entries test it first.
template <cmul::Mode M, class C>
inline void complexRow(const C* a, const C* b, C* d, int32_t len) {
  cmul::row<M, false>(reinterpret_cast<const PartT<C>*>(a), reinterpret_cast<const PartT<C>*>(b),
                      reinterpret_cast<PartT<C>*>(d), static_cast<size_t>(len));
}
template <class C>
inline void complexConstRow(const C* a, C v, C* d, int32_t len) {
  // Plain even in a fused build, so multiplying by v can differ in the last bit from multiplying
  // by a vector filled with v.
  const PartT<C> c[2] = {v.re, v.im};
  cmul::row<cmul::Mode::Plain, true>(reinterpret_cast<const PartT<C>*>(a), c, reinterpret_cast<PartT<C>*>(d),
                                     static_cast<size_t>(len));
}

}  // namespace

void ownsMul_32f(const Wyq32f* s1, const Wyq32f* s2, Wyq32f* d, int32_t len) { realRow(s1, s2, d, len); }
void ownsMul_32f_I(const Wyq32f* s, Wyq32f* sd, int32_t len) { realRow<Wyq32f>(sd, s, sd, len); }
void ownsMul_64f(const Wyq64f* s1, const Wyq64f* s2, Wyq64f* d, int32_t len) { realRow(s1, s2, d, len); }
void ownsMul_64f_I(const Wyq64f* s, Wyq64f* sd, int32_t len) { realRow<Wyq64f>(sd, s, sd, len); }
void ownsMul_32fc(const Wyq32fc* s1, const Wyq32fc* s2, Wyq32fc* d, int32_t len) {
  complexRow<kVectorMode>(s1, s2, d, len);
}
// Here s is the first operand, unlike in the real in-place kernels. In a fused build the order
// counts: the imaginary part rounds ar * bi before adding ai * br, so swapping s and sd could
// change its last bit.
void ownsMul_32fc_I(const Wyq32fc* s, Wyq32fc* sd, int32_t len) { complexRow<kVectorMode>(s, sd, sd, len); }
void ownsMul_64fc(const Wyq64fc* s1, const Wyq64fc* s2, Wyq64fc* d, int32_t len) {
  complexRow<kVectorMode>(s1, s2, d, len);
}
void ownsMul_64fc_I(const Wyq64fc* s, Wyq64fc* sd, int32_t len) { complexRow<kVectorMode>(s, sd, sd, len); }
void ownps_Mul_32f32fc(const Wyq32f* s1, const Wyq32fc* s2, Wyq32fc* d, int32_t len) {
  realByComplexRow<false>(s1, reinterpret_cast<const Wyq32f*>(s2), reinterpret_cast<Wyq32f*>(d), len);
}
void ownps_Mul_32f32fc_I(const Wyq32f* s, Wyq32fc* sd, int32_t len) {
  realByComplexRow<true>(s, reinterpret_cast<const Wyq32f*>(sd), reinterpret_cast<Wyq32f*>(sd), len);
}

// Multiplies whatever v is. With v = 0 an infinity gives NaN and -3 gives -0.0, where wyqsMulC_32f
// writes +0.0 for both.
void ownsMulC_32f(const Wyq32f* s, Wyq32f v, Wyq32f* d, int32_t len) { realConstRow(s, v, d, len); }
void ownsMulC_32f_I(Wyq32f v, Wyq32f* sd, int32_t len) { realConstRow<Wyq32f>(sd, v, sd, len); }
void ownsMulC_64f(const Wyq64f* s, Wyq64f v, Wyq64f* d, int32_t len) { realConstRow(s, v, d, len); }
void ownsMulC_64f_I(Wyq64f v, Wyq64f* sd, int32_t len) { realConstRow<Wyq64f>(sd, v, sd, len); }
void ownsMulC_32fc(const Wyq32fc* s, Wyq32fc v, Wyq32fc* d, int32_t len) { complexConstRow(s, v, d, len); }
void ownsMulC_32fc_I(Wyq32fc v, Wyq32fc* sd, int32_t len) { complexConstRow<Wyq32fc>(sd, v, sd, len); }
void ownsMulC_64fc(const Wyq64fc* s, Wyq64fc v, Wyq64fc* d, int32_t len) { complexConstRow(s, v, d, len); }
void ownsMulC_64fc_I(Wyq64fc v, Wyq64fc* sd, int32_t len) { complexConstRow<Wyq64fc>(sd, v, sd, len); }

namespace {

// Shared guard of the entries that have no special constants. The kernel comes as a callable and
// runs only after both tests pass, so a failing call writes nothing.
template <class T, class U, class V, class K>
inline StatusCode checked3(const T* a, const U* b, const V* d, int32_t len, K kernel) {
  // Pointers are tested before the length, so a null pointer with len = 0 reports ErrNullPointer.
  if (!a || !b || !d) return ErrNullPointer;
  if (len < 1) return ErrSize;
  kernel();
  return StatusOk;
}

// Real constants: 1.0 copies (in place: writes nothing), so signalling NaNs and -0.0 survive; +-0.0 writes
// +0.0 everywhere, whatever the source holds. A NaN constant equals neither and multiplies.
template <class T>
inline StatusCode realConstant(const T* a, T v, T* d, int32_t len) {
  if (!a || !d) return ErrNullPointer;
  if (len < 1) return ErrSize;
  const size_t n = static_cast<size_t>(len);
  if (v == T(1)) return copyOf(a, d, n);
  // The comparison also holds for -0.0. This test must come before the multiplication, which would
  // give NaN for an infinite source element.
  if (v == T(0)) return zeroFill(d, n);
  realConstRow(a, v, d, n);
  return StatusOk;
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

#define WYQ_MULF_VV(name, kernel, A, B, D)                                                     \
  extern "C" StatusCode WYQ_FN(name)(const A* src1, const B* src2, D* dst, int32_t len) {     \
    return checked3(src1, src2, dst, len, [&] { kernel(src1, src2, dst, len); });              \
  }                                                                                            \
  WYQ_CHECK_SIGNATURE(name);
// srcDst is passed as both second source and destination, so checked3 tests it twice without harm.
#define WYQ_MULF_VVI(name, kernel, A, D)                                                       \
  extern "C" StatusCode WYQ_FN(name)(const A* src, D* srcDst, int32_t len) {                   \
    return checked3(src, srcDst, srcDst, len, [&] { kernel(src, srcDst, len); });              \
  }                                                                                            \
  WYQ_CHECK_SIGNATURE(name);
// Serves complex constants, which get no shortcut: {1, 0} is multiplied out, so an element {Inf,
// 2} gets a NaN imaginary part from Inf * 0.
#define WYQ_MULF_VC(name, kernel, T)                                                           \
  extern "C" StatusCode WYQ_FN(name)(const T* src, T val, T* dst, int32_t len) {               \
    return checked3(src, src, dst, len, [&] { kernel(src, val, dst, len); });                  \
  }                                                                                            \
  WYQ_CHECK_SIGNATURE(name);
#define WYQ_MULF_VCI(name, kernel, T)                                                          \
  extern "C" StatusCode WYQ_FN(name)(T val, T* srcDst, int32_t len) {                          \
    return checked3(srcDst, srcDst, srcDst, len, [&] { kernel(val, srcDst, len); });           \
  }                                                                                            \
  WYQ_CHECK_SIGNATURE(name);

// In the mixed entries len counts pairs of one real and one complex value, so the destination
// takes 2 * len parts.
WYQ_MULF_VV(wyqsMul_32f, ownsMul_32f, Wyq32f, Wyq32f, Wyq32f)
WYQ_MULF_VVI(wyqsMul_32f_I, ownsMul_32f_I, Wyq32f, Wyq32f)
WYQ_MULF_VV(wyqsMul_64f, ownsMul_64f, Wyq64f, Wyq64f, Wyq64f)
WYQ_MULF_VVI(wyqsMul_64f_I, ownsMul_64f_I, Wyq64f, Wyq64f)
WYQ_MULF_VV(wyqsMul_32fc, ownsMul_32fc, Wyq32fc, Wyq32fc, Wyq32fc)
WYQ_MULF_VVI(wyqsMul_32fc_I, ownsMul_32fc_I, Wyq32fc, Wyq32fc)
WYQ_MULF_VV(wyqsMul_64fc, ownsMul_64fc, Wyq64fc, Wyq64fc, Wyq64fc)
WYQ_MULF_VVI(wyqsMul_64fc_I, ownsMul_64fc_I, Wyq64fc, Wyq64fc)
WYQ_MULF_VV(wyqsMul_32f32fc, ownps_Mul_32f32fc, Wyq32f, Wyq32fc, Wyq32fc)
WYQ_MULF_VVI(wyqsMul_32f32fc_I, ownps_Mul_32f32fc_I, Wyq32f, Wyq32fc)

WYQ_MULF_VC(wyqsMulC_32fc, ownsMulC_32fc, Wyq32fc)
WYQ_MULF_VCI(wyqsMulC_32fc_I, ownsMulC_32fc_I, Wyq32fc)
WYQ_MULF_VC(wyqsMulC_64fc, ownsMulC_64fc, Wyq64fc)
WYQ_MULF_VCI(wyqsMulC_64fc_I, ownsMulC_64fc_I, Wyq64fc)

extern "C" StatusCode WYQ_FN(wyqsMulC_32f)(const Wyq32f* src, Wyq32f val, Wyq32f* dst, int32_t len) {
  return realConstant(src, val, dst, len);
}
WYQ_CHECK_SIGNATURE(wyqsMulC_32f);
extern "C" StatusCode WYQ_FN(wyqsMulC_64f)(const Wyq64f* src, Wyq64f val, Wyq64f* dst, int32_t len) {
  // The tests against 1 and 0 are exact: a constant one step away from 1 is multiplied like any
  // other.
  return realConstant(src, val, dst, len);
}
WYQ_CHECK_SIGNATURE(wyqsMulC_64f);
extern "C" StatusCode WYQ_FN(wyqsMulC_32f_I)(Wyq32f val, Wyq32f* srcDst, int32_t len) {
  return realConstant(static_cast<const Wyq32f*>(srcDst), val, srcDst, len);
}
WYQ_CHECK_SIGNATURE(wyqsMulC_32f_I);
extern "C" StatusCode WYQ_FN(wyqsMulC_64f_I)(Wyq64f val, Wyq64f* srcDst, int32_t len) {
  return realConstant(static_cast<const Wyq64f*>(srcDst), val, srcDst, len);
}
WYQ_CHECK_SIGNATURE(wyqsMulC_64f_I);
