// Sums and differences without a scale factor whose result type differs from the sources' or that
// saturate as unsigned: 16s to 32f, 8u to 16u, 16s accumulated into 32s, 16u and 32u saturating sums.
// Every result is exact before its conversion or saturation.
#include "signal/arith/arith_rows.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

// d[i] = f(a[i], b[i]) in blocks computed before they are stored (d may equal b).
template <class A, class B, class D, class F>
inline void mapPairs(const A* a, const B* b, D* d, size_t n, F f) {
  constexpr size_t K = 16;
  size_t i = 0;
  for (; i + K <= n; i += K) {
    D t[K];
    for (size_t j = 0; j < K; ++j) t[j] = f(a[i + j], b[i + j]);
    for (size_t j = 0; j < K; ++j) d[i + j] = t[j];
  }
  for (; i < n; ++i) d[i] = f(a[i], b[i]);
}

template <class A, class B, class D, class F>
inline StatusCode pairForm(const A* a, const B* b, D* d, int32_t len, F f) {
  if (!a || !b || !d) return ErrNullPointer;
  if (len < 1) return ErrSize;
  mapPairs(a, b, d, static_cast<size_t>(len), f);
  return StatusOk;
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

// The sums lie in -65536 .. 65534 and the differences in -65535 .. 65535: exact as floats.
extern "C" StatusCode WYQ_FN(wyqsAdd_16s32f)(const Wyq16s* src1, const Wyq16s* src2, Wyq32f* dst, int32_t len) {
  return pairForm(src1, src2, dst, len, [](Wyq16s a, Wyq16s b) { return static_cast<Wyq32f>(int32_t{a} + b); });
}
WYQ_CHECK_SIGNATURE(wyqsAdd_16s32f);

extern "C" StatusCode WYQ_FN(wyqsSub_16s32f)(const Wyq16s* src1, const Wyq16s* src2, Wyq32f* dst, int32_t len) {
  return pairForm(src1, src2, dst, len, [](Wyq16s a, Wyq16s b) { return static_cast<Wyq32f>(int32_t{b} - a); });
}
WYQ_CHECK_SIGNATURE(wyqsSub_16s32f);

extern "C" StatusCode WYQ_FN(wyqsAdd_8u16u)(const Wyq8u* src1, const Wyq8u* src2, Wyq16u* dst, int32_t len) {
  return pairForm(src1, src2, dst, len, [](Wyq8u a, Wyq8u b) { return static_cast<Wyq16u>(a + b); });
}
WYQ_CHECK_SIGNATURE(wyqsAdd_8u16u);

extern "C" StatusCode WYQ_FN(wyqsAdd_16s32s_I)(const Wyq16s* src, Wyq32s* srcDst, int32_t len) {
  return pairForm(src, static_cast<const Wyq32s*>(srcDst), srcDst, len,
                  [](Wyq16s a, Wyq32s b) { return satTo<Wyq32s>(int64_t{a} + b); });
}
WYQ_CHECK_SIGNATURE(wyqsAdd_16s32s_I);

extern "C" StatusCode WYQ_FN(wyqsAdd_16u)(const Wyq16u* src1, const Wyq16u* src2, Wyq16u* dst, int32_t len) {
  if (!src1 || !src2 || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  rowVV<OpAdd, Cls::Plain, int32_t>(src1, src2, dst, static_cast<size_t>(len), 0);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsAdd_16u);

extern "C" StatusCode WYQ_FN(wyqsAdd_32u)(const Wyq32u* src1, const Wyq32u* src2, Wyq32u* dst, int32_t len) {
  // a + min(~a, b) is min(a + b, 2^32 - 1) without a 33-bit intermediate.
  return pairForm(src1, src2, dst, len, [](Wyq32u a, Wyq32u b) { return a + (~a < b ? ~a : b); });
}
WYQ_CHECK_SIGNATURE(wyqsAdd_32u);

extern "C" StatusCode WYQ_FN(wyqsAdd_32u_I)(const Wyq32u* src, Wyq32u* srcDst, int32_t len) {
  return WYQ_FN(wyqsAdd_32u)(src, srcDst, srcDst, len);
}
WYQ_CHECK_SIGNATURE(wyqsAdd_32u_I);
