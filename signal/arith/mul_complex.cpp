// Complex 16-bit and 32-bit integer multiplication, by vectors and by constants, and 32-bit real
// multiplication, under the scale-factor convention: each exact part e becomes sat(RNE(e * 2^-sf)).
//
// Exact parts: a 16sc part lies within +-2^31 and is formed in 64 bits; a 32-bit product within 2^62
// (classes of signal/arith/arith_rows.h). A 32sc real part fits in 64 bits; the imaginary part reaches 2^63 when
// all four factors are -2^31, which wraps to -2^63, no possible true value, and is taken as 2^63 - 1:
// every class gives that the same result as 2^63. Limits (H, L): 16sc (31, 15), 32s (62, 31),
// 32sc (63, 31); above H every part rounds to 0, below -L every non-zero part saturates.
#include "signal/arith/arith_rows.h"
#include "signal/arith/mul.h"
#include "signal/arith/mul_wide.h"
#include "wyq/wyqsignal.h"

// Multiplies 16-bit complex, 32-bit complex and 32-bit real integer vectors by a second vector or
// by a constant. An entry point checks its arguments, sends most exact in-place complex calls to
// the in-place form, and hands over to a helper that lets byScale map the scale factor to a class
// and run the matching row loop, or zero-fill. The exported ownsMul kernels reach the same loops
// without argument checks. No state is shared, and the loops accept a destination that is equal to
// a source, not one shifted against it.
WYQ_NS_BEGIN

namespace {

// H is the last scale factor at which the largest part still rounds to 1. A 16sc part of 2^31
// gives 1 at 31 and exactly one half at 32, which rounds to the even 0. The 32s limits differ from
// those of the accumulated products, where the old accumulator enlarges the sum.
constexpr Limits k16scLimits{31, 15}, k32sLimits{62, 31}, k32scLimits{63, 31};

// d[i] = a[i] * b[i] (b[0] for every i when ConstB). d may equal a or b.
template <Cls C, bool ConstB>
inline void row16sc(const Wyq16sc* a, const Wyq16sc* b, Wyq16sc* d, size_t n, int p) {
#pragma GCC ivdep
  for (size_t i = 0; i < n; ++i) {
    const Wyq16sc& y = b[ConstB ? 0 : i];
    // All four factors are copied before anything is stored. When d is a or b, writing d[i].re
    // first would otherwise change a factor that the imaginary part still needs.
    const int64_t ar = a[i].re, ai = a[i].im, br = y.re, bi = y.im;
    // Four factors of -32768 give an imaginary part of 2^30 + 2^30 = 2^31, one more than 32 bits
    // can hold, hence the 64-bit operands.
    const int64_t re = ar * br - ai * bi, im = ar * bi + ai * br;
    // For (1 + 2i) * (3 + 4i) the parts are -5 and 10; at scale factor 1 they become -2.5, rounded
    // to the even -2, and 5.
    d[i].re = scaleTo<C, Wyq16s, int64_t>(re, p);
    d[i].im = scaleTo<C, Wyq16s, int64_t>(im, p);
  }
}

// Same layout as row16sc, including the copies that make in-place use work, but here the parts
// nearly fill 64 bits and the imaginary one needs special care.
template <Cls C, bool ConstB>
inline void row32sc(const Wyq32sc* a, const Wyq32sc* b, Wyq32sc* d, size_t n, int p) {
#pragma GCC ivdep
  for (size_t i = 0; i < n; ++i) {
    const Wyq32sc& y = b[ConstB ? 0 : i];
    const int64_t ar = a[i].re, ai = a[i].im, br = y.re, bi = y.im;
    // This cannot overflow: one product is at most 2^62, and the other can add at most 2^62 - 2^31
    // in the same direction, so the magnitude stays at or below 2^63 - 2^31.
    const int64_t re = ar * br - ai * bi;
    int64_t im = wrapMulAdd(ar, bi, ai * br);
    // The smallest true sum is -2^63 + 2^32, so INT64_MIN can only be the wrapped 2^63. Left alone
    // it would scale to a negative result; as 2^63 - 1 at scale factor 32 it rounds to 2^31 and
    // saturates to 2^31 - 1, just as 2^63 would.
    if (im == INT64_MIN) im = INT64_MAX;
    d[i].re = scaleWide<C, Wyq32s>(re, p);
    d[i].im = scaleWide<C, Wyq32s>(im, p);
  }
}

// The unnamed last argument is only a type tag: its value becomes ConstB, which tells the row
// whether b is a vector or points to a single constant. Pointers and len must already have been
// checked, since len is cast to size_t here.
template <class T>
inline StatusCode mul16sc(const Wyq16sc* a, const Wyq16sc* b, Wyq16sc* d, int32_t len, int32_t sf, T) {
  const size_t n = static_cast<size_t>(len);
  return byScale(
      sf, k16scLimits, [&](auto c, int p) { row16sc<decltype(c)::value, T::value>(a, b, d, n, p); },
      [&] { return zeroFill(d, n); });
}
template <class T>
inline StatusCode mul32sc(const Wyq32sc* a, const Wyq32sc* b, Wyq32sc* d, int32_t len, int32_t sf, T) {
  const size_t n = static_cast<size_t>(len);
  return byScale(
      sf, k32scLimits, [&](auto c, int p) { row32sc<decltype(c)::value, T::value>(a, b, d, n, p); },
      [&] { return zeroFill(d, n); });
}
using Vectors = std::false_type;
using Constant = std::true_type;

// Products are formed in 64 bits and then scaled by the chosen class. Both the checked entry
// points and the unchecked Sfs kernels come here.
inline StatusCode mul32s(const Wyq32s* a, const Wyq32s* b, Wyq32s* d, size_t n, int32_t sf) {
  return byScale(
      sf, k32sLimits, [&](auto c, int p) { rowVV<OpMul, decltype(c)::value, int64_t>(a, b, d, n, p); },
      [&] { return zeroFill(d, n); });
}

}  // namespace

// Shapes without P pass a shift of 0, also for the One and Bound classes, so their scaling has to
// come from the class alone.
#define WYQ_MUL16SC_DEF_VV(name, C) \
  void name(const Wyq16sc* s1, const Wyq16sc* s2, Wyq16sc* d, int32_t len) { row16sc<Cls::C, false>(s1, s2, d, len, 0); }
#define WYQ_MUL16SC_DEF_VVP(name, C)                                                     \
  void name(const Wyq16sc* s1, const Wyq16sc* s2, Wyq16sc* d, int32_t len, int32_t shift) { \
    row16sc<Cls::C, false>(s1, s2, d, len, shift);                                       \
  }
// srcDst goes in as first factor and as destination. Integer products are exact, so swapping the
// factors does not change a result.
#define WYQ_MUL16SC_DEF_VVI(name, C) \
  void name(const Wyq16sc* s, Wyq16sc* sd, int32_t len) { row16sc<Cls::C, false>(sd, s, sd, len, 0); }
#define WYQ_MUL16SC_DEF_VVIP(name, C) \
  void name(const Wyq16sc* s, Wyq16sc* sd, int32_t len, int32_t shift) { row16sc<Cls::C, false>(sd, s, sd, len, shift); }
// val is a by-value parameter, so its address stays valid for the whole call and writes to the
// destination cannot alter it.
#define WYQ_MUL16SC_DEF_VC(name, C) \
  void name(const Wyq16sc* s, Wyq16sc val, Wyq16sc* d, int32_t len) { row16sc<Cls::C, true>(s, &val, d, len, 0); }
#define WYQ_MUL16SC_DEF_VCP(name, C)                                                     \
  void name(const Wyq16sc* s, Wyq16sc val, Wyq16sc* d, int32_t len, int32_t shift) {     \
    row16sc<Cls::C, true>(s, &val, d, len, shift);                                       \
  }
#define WYQ_MUL16SC_DEF_VCI(name, C) \
  void name(Wyq16sc val, Wyq16sc* sd, int32_t len) { row16sc<Cls::C, true>(sd, &val, sd, len, 0); }
#define WYQ_MUL16SC_DEF_VCIP(name, C) \
  void name(Wyq16sc val, Wyq16sc* sd, int32_t len, int32_t shift) { row16sc<Cls::C, true>(sd, &val, sd, len, shift); }
// The exact 64-bit parts need no overflow-aware formation, so an Ovf kernel is its plain twin.
#define WYQ_MUL16SC_DEF(shape, name, cls, ovf) WYQ_MUL16SC_DEF_##shape(name, cls)
// Defines every kernel of the list in the header. X(VCP, ownsMulC_16sc_PosSfs, Pos, false), for
// instance, becomes a function that calls row16sc<Cls::Pos, true> with its shift.
WYQ_MUL16SC_KERNELS(WYQ_MUL16SC_DEF)

void ownsMul_32s(const Wyq32s* s1, const Wyq32s* s2, Wyq32s* d, int32_t len) {
  rowVV<OpMul, Cls::Plain, int64_t>(s1, s2, d, static_cast<size_t>(len), 0);
}
void ownsMul_32s_I(const Wyq32s* s, Wyq32s* sd, int32_t len) {
  // The cast gives both sources the type const Wyq32s*, as in the other rowVV calls.
  rowVV<OpMul, Cls::Plain, int64_t>(s, static_cast<const Wyq32s*>(sd), sd, static_cast<size_t>(len), 0);
}
void ownsMul_32s_Sfs(const Wyq32s* s1, const Wyq32s* s2, Wyq32s* d, int32_t len, int32_t sf) {
  mul32s(s1, s2, d, static_cast<size_t>(len), sf);
}
void ownsMul_32s_I_Sfs(const Wyq32s* s, Wyq32s* sd, int32_t len, int32_t sf) {
  mul32s(s, sd, sd, static_cast<size_t>(len), sf);
}

WYQ_NS_END

using namespace wyq::WYQ_CODE;

// --- complex 16-bit: a destination equal to a source runs the in-place form, before any check ---
extern "C" StatusCode WYQ_FN(wyqsMul_16sc_ISfs)(const Wyq16sc* src, Wyq16sc* srcDst, int32_t len, int32_t scaleFactor) {
  if (!src || !srcDst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  return mul16sc(srcDst, src, srcDst, len, scaleFactor, Vectors{});
}
WYQ_CHECK_SIGNATURE(wyqsMul_16sc_ISfs);
extern "C" StatusCode WYQ_FN(wyqsMul_16sc_Sfs)(const Wyq16sc* src1, const Wyq16sc* src2, Wyq16sc* dst, int32_t len,
                                               int32_t scaleFactor) {
  // These comparisons may come before the null checks because the in-place form does its own: if
  // dst and src2 are both null, it returns ErrNullPointer. When dst is src1, src2 takes the role
  // of the other factor, which is harmless as the product commutes.
  if (dst == src2) return WYQ_FN(wyqsMul_16sc_ISfs)(src1, dst, len, scaleFactor);
  if (dst == src1) return WYQ_FN(wyqsMul_16sc_ISfs)(src2, dst, len, scaleFactor);
  if (!src1 || !src2 || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  return mul16sc(src1, src2, dst, len, scaleFactor, Vectors{});
}
WYQ_CHECK_SIGNATURE(wyqsMul_16sc_Sfs);
extern "C" StatusCode WYQ_FN(wyqsMulC_16sc_ISfs)(Wyq16sc val, Wyq16sc* srcDst, int32_t len, int32_t scaleFactor) {
  if (!srcDst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  // The constant is passed as a one-element array, and the Constant tag makes the row read index 0
  // for every element.
  return mul16sc(srcDst, &val, srcDst, len, scaleFactor, Constant{});
}
WYQ_CHECK_SIGNATURE(wyqsMulC_16sc_ISfs);
extern "C" StatusCode WYQ_FN(wyqsMulC_16sc_Sfs)(const Wyq16sc* src, Wyq16sc val, Wyq16sc* dst, int32_t len,
                                                int32_t scaleFactor) {
  if (src == dst) return WYQ_FN(wyqsMulC_16sc_ISfs)(val, dst, len, scaleFactor);
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  return mul16sc(src, &val, dst, len, scaleFactor, Constant{});
}
WYQ_CHECK_SIGNATURE(wyqsMulC_16sc_Sfs);

// --- complex 32-bit ---
extern "C" StatusCode WYQ_FN(wyqsMul_32sc_ISfs)(const Wyq32sc* src, Wyq32sc* srcDst, int32_t len, int32_t scaleFactor) {
  if (!src || !srcDst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  return mul32sc(src, srcDst, srcDst, len, scaleFactor, Vectors{});
}
WYQ_CHECK_SIGNATURE(wyqsMul_32sc_ISfs);
extern "C" StatusCode WYQ_FN(wyqsMul_32sc_Sfs)(const Wyq32sc* src1, const Wyq32sc* src2, Wyq32sc* dst, int32_t len,
                                               int32_t scaleFactor) {
  // Same routing as for 16sc. If all three pointers are equal, the first test wins and the vector
  // is squared in place.
  if (dst == src2) return WYQ_FN(wyqsMul_32sc_ISfs)(src1, dst, len, scaleFactor);
  if (dst == src1) return WYQ_FN(wyqsMul_32sc_ISfs)(src2, dst, len, scaleFactor);
  if (!src1 || !src2 || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  return mul32sc(src1, src2, dst, len, scaleFactor, Vectors{});
}
WYQ_CHECK_SIGNATURE(wyqsMul_32sc_Sfs);
extern "C" StatusCode WYQ_FN(wyqsMulC_32sc_ISfs)(Wyq32sc val, Wyq32sc* srcDst, int32_t len, int32_t scaleFactor) {
  if (!srcDst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  return mul32sc(srcDst, &val, srcDst, len, scaleFactor, Constant{});
}
WYQ_CHECK_SIGNATURE(wyqsMulC_32sc_ISfs);
extern "C" StatusCode WYQ_FN(wyqsMulC_32sc_Sfs)(const Wyq32sc* src, Wyq32sc val, Wyq32sc* dst, int32_t len,
                                                int32_t scaleFactor) {
  if (src == dst) return WYQ_FN(wyqsMulC_32sc_ISfs)(val, dst, len, scaleFactor);
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  return mul32sc(src, &val, dst, len, scaleFactor, Constant{});
}
WYQ_CHECK_SIGNATURE(wyqsMulC_32sc_Sfs);

// --- 32-bit real ---
extern "C" StatusCode WYQ_FN(wyqsMul_32s_Sfs)(const Wyq32s* src1, const Wyq32s* src2, Wyq32s* dst, int32_t len,
                                              int32_t scaleFactor) {
  // No separate in-place route is needed: wyqsMul_32s_ISfs ends in the same mul32s call with
  // srcDst given twice.
  if (!src1 || !src2 || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  return mul32s(src1, src2, dst, static_cast<size_t>(len), scaleFactor);
}
WYQ_CHECK_SIGNATURE(wyqsMul_32s_Sfs);
extern "C" StatusCode WYQ_FN(wyqsMul_32s_ISfs)(const Wyq32s* src, Wyq32s* srcDst, int32_t len, int32_t scaleFactor) {
  if (!src || !srcDst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  return mul32s(src, srcDst, srcDst, static_cast<size_t>(len), scaleFactor);
}
WYQ_CHECK_SIGNATURE(wyqsMul_32s_ISfs);

namespace {
// A constant of 0 zero-fills whatever the scale factor; 1 at scale factor 0 copies (in place: nothing).
inline StatusCode mulC32s(const Wyq32s* a, Wyq32s v, Wyq32s* d, int32_t len, int32_t sf) {
  // The checks precede the shortcuts, so a constant of 0 or 1 still reports a null pointer or bad
  // length.
  if (!a || !d) return ErrNullPointer;
  if (len < 1) return ErrSize;
  const size_t n = static_cast<size_t>(len);
  if (v == 0) return zeroFill(d, n);
  // The copy is limited to scale factor 0, because any other factor changes the values: 3 * 1 at
  // scale factor 1 is 1.5 and rounds to 2.
  if (sf == 0 && v == 1) return copyOf(a, d, n);
  // The 64-bit product keeps the bits a 32-bit one would lose: 65536 * 65536 is 2^32, which
  // saturates at scale factor 0 and gives 2^28 at scale factor 4.
  return byScale(
      sf, k32sLimits, [&](auto c, int p) { rowVC<OpMul, decltype(c)::value, int64_t>(a, v, v, d, n, p); },
      [&] { return zeroFill(d, n); });
}
}  // namespace

extern "C" StatusCode WYQ_FN(wyqsMulC_32s_Sfs)(const Wyq32s* src, Wyq32s val, Wyq32s* dst, int32_t len,
                                               int32_t scaleFactor) {
  return mulC32s(src, val, dst, len, scaleFactor);
}
WYQ_CHECK_SIGNATURE(wyqsMulC_32s_Sfs);
extern "C" StatusCode WYQ_FN(wyqsMulC_32s_ISfs)(Wyq32s val, Wyq32s* srcDst, int32_t len, int32_t scaleFactor) {
  return mulC32s(srcDst, val, srcDst, len, scaleFactor);
}
WYQ_CHECK_SIGNATURE(wyqsMulC_32s_ISfs);
