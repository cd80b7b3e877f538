// Integer multiplication with a scale factor: 8u and 16s vectors and constants, 16u vectors and constants,
// and the mixed-type products (16u by 16s into 16s, 8u into 16u, 16s into 32s and 32f). The exact product
// is scaled by the classes of signal/arith/arith_rows.h; the named kernels of signal/arith/arith.h serve the image
// library's per-row multiplication.
//
// Limits (H, L): 8u (16, 7), 16s (30, 15), 16u (32, 15): above H every product rounds to 0, below -L every
// non-zero product saturates. 16u by 16s: (31, 14), since a product of -2^31 + 2^15 still rounds to -1 at
// 2^31 and 1 * 1 shifted by 15 already saturates. 16s into 32s: (30, 30).
#include "signal/arith/arith.h"
#include "signal/arith/arith_rows.h"
#include "wyq/wyqsignal.h"

// Multiplies integer vectors, or a vector by a constant, and scales each exact product by
// 2^-scaleFactor with rounding and saturation to the destination type. Entries whose operands and
// result share a type go through mulVectors or mulConstant, which check the arguments and call the
// scaled rows. Products into another type go through mulMixed, which also needs the working type
// and the scale limits of that pairing, except the conversion to float, which has its own loop.
// The void 16u kernels skip these checks, so their callers must supply valid pointers and a
// positive length.
WYQ_NS_BEGIN

WYQ_ARITH_MUL_KERNELS(WYQ_ARITH_DEF)

void ownps_Mul_16u_Sfs(const Wyq16u* src1, const Wyq16u* src2, Wyq16u* dst, int32_t len, int32_t sf) {
  // The status of scaledVV is dropped here, while mulVectors returns it.
  scaledVV<OpMul, Wyq16u>(src1, src2, dst, static_cast<size_t>(len), sf);
}
void ownps_MulC_16u_Sfs(const Wyq16u* src, int32_t val, Wyq16u* dst, int32_t len, int32_t sf) {
  // Keeps the low 16 bits of val: 65537 becomes 1 and -1 becomes 65535. A caller that wants
  // another result must bring val into 0..65535 first.
  const Wyq16u c = static_cast<Wyq16u>(val);
  scaledVC<OpMul, Wyq16u>(src, c, c, dst, static_cast<size_t>(len), sf);
}
void ownps_MulC_16u_ISfs(int32_t val, Wyq16u* srcDst, int32_t len, int32_t sf) {
  const Wyq16u c = static_cast<Wyq16u>(val);
  scaledVC<OpMul, Wyq16u>(srcDst, c, c, srcDst, static_cast<size_t>(len), sf);
}

namespace {

// sf is not range-checked, since every value has a meaning: a positive one divides, a negative one
// multiplies, and extremes end in zeros or saturation.
template <class T>
inline StatusCode mulVectors(const T* a, const T* b, T* d, int32_t len, int32_t sf) {
  if (!a || !b || !d) return ErrNullPointer;
  if (len < 1) return ErrSize;
  return scaledVV<OpMul, T>(a, b, d, static_cast<size_t>(len), sf);
}

// A constant of 0 zero-fills whatever the scale factor; a constant of 1 at scale factor 0 copies (in place:
// writes nothing).
template <class T>
inline StatusCode mulConstant(const T* a, T v, T* d, int32_t len, int32_t sf) {
  if (!a || !d) return ErrNullPointer;
  if (len < 1) return ErrSize;
  const size_t n = static_cast<size_t>(len);
  if (v == 0) return zeroFill(d, n);
  // A constant of 1 is a plain copy only at scale factor 0. At 1 it still halves: 5 gives 2.5,
  // which rounds to the even 2, and 3 gives 1.5, also 2.
  if (sf == 0 && v == 1) return copyOf(a, d, n);
  return scaledVC<OpMul, T>(a, v, v, d, n, sf);
}

// W is the type the products are worked out in, and lim must fit the ranges of A, B and D, because
// it decides which scale factors count as extreme.
template <class W, class A, class B, class D>
inline StatusCode mulMixed(const A* a, const B* b, D* d, int32_t len, int32_t sf, Limits lim) {
  if (!a || !b || !d) return ErrNullPointer;
  if (len < 1) return ErrSize;
  const size_t n = static_cast<size_t>(len);
  // byScale hands the class over as a type-carrying value, so decltype(c)::value can be a template
  // argument and the row is compiled per class, with no test of sf per element. The second
  // callback covers scale factors at which every product rounds to 0.
  return byScale(
      sf, lim, [&](auto c, int p) { rowVV<OpMul, decltype(c)::value, W>(a, b, d, n, p); },
      [&] { return zeroFill(d, n); });
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsMul_8u_Sfs)(const Wyq8u* src1, const Wyq8u* src2, Wyq8u* dst, int32_t len,
                                             int32_t scaleFactor) {
  // 200 * 100 = 20000 gives 78 at scale factor 8 (78.125) and saturates to 255 at 0. The largest
  // product, 65025, still rounds to 1 at 16 and to 0 at 17.
  return mulVectors(src1, src2, dst, len, scaleFactor);
}
WYQ_CHECK_SIGNATURE(wyqsMul_8u_Sfs);
extern "C" StatusCode WYQ_FN(wyqsMul_8u_ISfs)(const Wyq8u* src, Wyq8u* srcDst, int32_t len, int32_t scaleFactor) {
  return mulVectors(src, static_cast<const Wyq8u*>(srcDst), srcDst, len, scaleFactor);
}
WYQ_CHECK_SIGNATURE(wyqsMul_8u_ISfs);
extern "C" StatusCode WYQ_FN(wyqsMul_16s_Sfs)(const Wyq16s* src1, const Wyq16s* src2, Wyq16s* dst, int32_t len,
                                              int32_t scaleFactor) {
  return mulVectors(src1, src2, dst, len, scaleFactor);
}
WYQ_CHECK_SIGNATURE(wyqsMul_16s_Sfs);
extern "C" StatusCode WYQ_FN(wyqsMul_16s_ISfs)(const Wyq16s* src, Wyq16s* srcDst, int32_t len,
                                               int32_t scaleFactor) {
  return mulVectors(src, static_cast<const Wyq16s*>(srcDst), srcDst, len, scaleFactor);
}
WYQ_CHECK_SIGNATURE(wyqsMul_16s_ISfs);
extern "C" StatusCode WYQ_FN(wyqsMul_16s)(const Wyq16s* src1, const Wyq16s* src2, Wyq16s* dst, int32_t len) {
  // Without scaling the product still saturates: 200 * 200 = 40000 is stored as 32767.
  return mulVectors(src1, src2, dst, len, 0);
}
WYQ_CHECK_SIGNATURE(wyqsMul_16s);
extern "C" StatusCode WYQ_FN(wyqsMul_16s_I)(const Wyq16s* src, Wyq16s* srcDst, int32_t len) {
  return mulVectors(src, static_cast<const Wyq16s*>(srcDst), srcDst, len, 0);
}
WYQ_CHECK_SIGNATURE(wyqsMul_16s_I);
extern "C" StatusCode WYQ_FN(wyqsMul_16u_Sfs)(const Wyq16u* src1, const Wyq16u* src2, Wyq16u* dst, int32_t len,
                                              int32_t scaleFactor) {
  // The largest product, 65535 * 65535 = 4294836225, lies just below 2^32, so it rounds to 1 at
  // scale factor 32 and to 0 at 33.
  return mulVectors(src1, src2, dst, len, scaleFactor);
}
WYQ_CHECK_SIGNATURE(wyqsMul_16u_Sfs);
extern "C" StatusCode WYQ_FN(wyqsMul_16u_ISfs)(const Wyq16u* src, Wyq16u* srcDst, int32_t len,
                                               int32_t scaleFactor) {
  return mulVectors(src, static_cast<const Wyq16u*>(srcDst), srcDst, len, scaleFactor);
}
WYQ_CHECK_SIGNATURE(wyqsMul_16u_ISfs);

extern "C" StatusCode WYQ_FN(wyqsMulC_8u_Sfs)(const Wyq8u* src, Wyq8u val, Wyq8u* dst, int32_t len,
                                              int32_t scaleFactor) {
  // val already has the element type, so nothing is truncated here, unlike in the kernels that
  // take an int32_t constant.
  return mulConstant(src, val, dst, len, scaleFactor);
}
WYQ_CHECK_SIGNATURE(wyqsMulC_8u_Sfs);
extern "C" StatusCode WYQ_FN(wyqsMulC_8u_ISfs)(Wyq8u val, Wyq8u* srcDst, int32_t len, int32_t scaleFactor) {
  return mulConstant(static_cast<const Wyq8u*>(srcDst), val, srcDst, len, scaleFactor);
}
WYQ_CHECK_SIGNATURE(wyqsMulC_8u_ISfs);
extern "C" StatusCode WYQ_FN(wyqsMulC_16s_Sfs)(const Wyq16s* src, Wyq16s val, Wyq16s* dst, int32_t len,
                                               int32_t scaleFactor) {
  return mulConstant(src, val, dst, len, scaleFactor);
}
WYQ_CHECK_SIGNATURE(wyqsMulC_16s_Sfs);
extern "C" StatusCode WYQ_FN(wyqsMulC_16s_ISfs)(Wyq16s val, Wyq16s* srcDst, int32_t len, int32_t scaleFactor) {
  return mulConstant(static_cast<const Wyq16s*>(srcDst), val, srcDst, len, scaleFactor);
}
WYQ_CHECK_SIGNATURE(wyqsMulC_16s_ISfs);
extern "C" StatusCode WYQ_FN(wyqsMulC_16s_I)(Wyq16s val, Wyq16s* srcDst, int32_t len) {
  // A constant of -1 is not a pure negation: -32768 would become 32768 and saturates to 32767.
  return mulConstant(static_cast<const Wyq16s*>(srcDst), val, srcDst, len, 0);
}
WYQ_CHECK_SIGNATURE(wyqsMulC_16s_I);
extern "C" StatusCode WYQ_FN(wyqsMulC_16u_Sfs)(const Wyq16u* src, Wyq16u val, Wyq16u* dst, int32_t len,
                                               int32_t scaleFactor) {
  return mulConstant(src, val, dst, len, scaleFactor);
}
WYQ_CHECK_SIGNATURE(wyqsMulC_16u_Sfs);
extern "C" StatusCode WYQ_FN(wyqsMulC_16u_ISfs)(Wyq16u val, Wyq16u* srcDst, int32_t len, int32_t scaleFactor) {
  return mulConstant(static_cast<const Wyq16u*>(srcDst), val, srcDst, len, scaleFactor);
}
WYQ_CHECK_SIGNATURE(wyqsMulC_16u_ISfs);

extern "C" StatusCode WYQ_FN(wyqsMul_16u16s_Sfs)(const Wyq16u* src1, const Wyq16s* src2, Wyq16s* dst, int32_t len,
                                                 int32_t scaleFactor) {
  // 64 bits leave room for rounding: 65535 * 32767 = 2147385345 fits in 32 bits, but adding a half
  // of 2^30 would not.
  return mulMixed<int64_t>(src1, src2, dst, len, scaleFactor, Limits{31, 14});
}
WYQ_CHECK_SIGNATURE(wyqsMul_16u16s_Sfs);
extern "C" StatusCode WYQ_FN(wyqsMul_16s32s_Sfs)(const Wyq16s* src1, const Wyq16s* src2, Wyq32s* dst, int32_t len,
                                                 int32_t scaleFactor) {
  // The largest product is 2^30, from -32768 squared. At scale factor 31 it is exactly one half
  // and rounds to the even 0, hence the upper limit of 30. At -30 a product of 1 becomes 2^30,
  // which still fits, and one more doubling passes the maximum.
  return mulMixed<int64_t>(src1, src2, dst, len, scaleFactor, Limits{30, 30});
}
WYQ_CHECK_SIGNATURE(wyqsMul_16s32s_Sfs);
extern "C" StatusCode WYQ_FN(wyqsMul_8u16u)(const Wyq8u* src1, const Wyq8u* src2, Wyq16u* dst, int32_t len) {
  // 255 * 255 = 65025 fits in 16 unsigned bits, so no product saturates. The scale factor is fixed
  // at 0, so limits of 0 are enough.
  return mulMixed<int32_t>(src1, src2, dst, len, 0, Limits{0, 0});
}
WYQ_CHECK_SIGNATURE(wyqsMul_8u16u);

// The exact product converts under the caller's rounding mode (above 2^24 in magnitude it is rounded).
extern "C" StatusCode WYQ_FN(wyqsMul_16s32f)(const Wyq16s* src1, const Wyq16s* src2, Wyq32f* dst, int32_t len) {
  if (!src1 || !src2 || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  // The product is at most 2^30 in magnitude, so int32_t cannot overflow. 32767 * 32767 =
  // 1073676289 becomes 1073676288 when rounding to nearest. Elements of dst are twice as wide as
  // those of the sources, so a dst starting at a source would overwrite values not yet read.
  for (int32_t i = 0; i < len; ++i) dst[i] = static_cast<Wyq32f>(int32_t{src1[i]} * src2[i]);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsMul_16s32f);
