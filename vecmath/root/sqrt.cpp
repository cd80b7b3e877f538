// Square roots dst[i] = sqrt(src[i]) at three accuracies, single and double precision, from the
// processor's reciprocal-square-root estimate (RSQRTPS, relative error at most 1.5 * 2^-12), never the
// square-root instruction.
//
//   32f LA  one Newton step on the estimate folded with the product by x: ((y s) - 3) (s * -0.5)
//   32f HA  one Goldschmidt step, then a Newton correction from the residual computed almost exactly
//   32f EP  x times the estimate
//   64f     the seeded 1/sqrt(x) refined by the binomial series of degree 4 (LA), 5 with split products
//           (HA) or 2 (EP), times x
// Blocks of 16 (32f LA), 8 or 4 elements; a block holding a lane the formula cannot serve goes element by
// element through the per-element routine, which computes ordinary elements by the same operations.
// Special values: +-0 and +inf are copied, a NaN comes out quiet, a negative element or -inf gives the
// default NaN with the sign set and WarnDomain. Positive subnormals are scaled into the normal range
// (32f by 2^26 and the root by 2^-13; 64f by 2^54 and 2^27).
#include <stdint.h>

#include <type_traits>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/harness.h"
#include "vecmath/root/rsqrt.h"
#include "vecmath/root/sqrt_double.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;

// ---- single precision ------------------------------------------------------------------------------------

struct SingleBase {
  using T = float;
  static constexpr int kBlock = 8;
  static constexpr bool kPlusZero = false;
  template <class V>
  static auto ordinary(V, V y) {
    // The estimate's infinities and NaNs (negatives, +inf, NaN, positive subnormals) make y non-finite.
    return absBits(y) <= splat<V>(0x1.fffffep127f);
  }
  template <class F, class V>
  static V scaledBy(V x) {
    return F::fast(x * 0x1p26f) * 0x1p-13f;
  }
};

// 32f LA: y = estimate(x) (+0 for a zero x), s = x y, t = y s, r = (t - 3) (s * -0.5).
struct SqrtSingleLA : SingleBase {
  static constexpr int kBlock = 16;
  template <class V>
  static V fast(V x) {
    const V y = zeroWhereZero(x, rsqrtEstimate(x));
    const V s = x * y;
    const V t = y * s;
    return (t - 3.0f) * (s * -0.5f);
  }
  template <class V>
  static V scaled(V x) {
    return scaledBy<SqrtSingleLA>(x);
  }
  static int32_t scalar(const float* p, float* r) { return sqrtScalar<SqrtSingleLA>(p, r); }
};

// 32f HA: h0 = y0 / 2, r = 1/2 - h0 s0, h1 = h0 + h0 r, s1 = s0 + s0 r; then the residual
// e = s1lo sb + ((s1hi s1hi - x) + s1hi s1lo) with s1hi the top 8 bits of s1 (its products exact) and
// sb = s1 carrying the sign of x (for -0), and the result sb - h1 e.
struct SqrtSingleHA : SingleBase {
  template <class V>
  static V fast(V x) {
    using U = typename Lanes<V>::U;
    const V y0 = zeroWhereZero(x, rsqrtEstimate(x));
    const V s0 = x * y0;
    const V h0 = y0 * 0.5f;
    const V r = 0.5f - h0 * s0;
    const V h1 = h0 + h0 * r;
    const V s1 = s0 + s0 * r;
    const V s1hi = reinterpret_cast<V>(reinterpret_cast<U>(s1) & 0xFFFF0000u);
    const V s1lo = s1 - s1hi;
    const V sb = orSign(s1, x);
    const V e = s1lo * sb + ((s1hi * s1hi - x) + s1hi * s1lo);
    return sb - h1 * e;
  }
  template <class V>
  static auto ordinary(V x, V) {
    // s0 finite: the estimate's infinities and NaNs (negatives, +inf, NaN, positive subnormals) show.
    return absBits(x * zeroWhereZero(x, rsqrtEstimate(x))) <= splat<V>(0x1.fffffep127f);
  }
  template <class V>
  static V scaled(V x) {
    return scaledBy<SqrtSingleHA>(x);
  }
  static int32_t scalar(const float* p, float* r) { return sqrtScalar<SqrtSingleHA>(p, r); }
};

// 32f EP: s = y0 x.
struct SqrtSingleEP : SingleBase {
  template <class V>
  static V fast(V x) {
    return zeroWhereZero(x, rsqrtEstimate(x)) * x;
  }
  template <class V>
  static V scaled(V x) {
    return scaledBy<SqrtSingleEP>(x);
  }
  static int32_t scalar(const float* p, float* r) { return sqrtScalar<SqrtSingleEP>(p, r); }
};

// ---- double precision ------------------------------------------------------------------------------------

// LA and EP: the binomial series of degree 4 or 2; HA: degree 5 with split products
// (vecmath/root/sqrt_double.h).
template <class E>
struct SqrtDouble {
  using T = double;
  static constexpr bool kPlusZero = false;
  static constexpr int kBlock = std::is_same_v<E, SplitForm> ? 4 : 8;
  static constexpr bool kDirect = true;  // whole ordinary blocks straight to the destination
  template <class V>
  static V fast(V x) {
    return sqrtNormal<E>(x);
  }
  template <class V>
  static V scaled(V x) {
    return sqrtSubnormal<E>(x);
  }
  template <class V>
  static auto ordinary(V x, V) {
    return doubleBlockLanes(x);
  }
  static int32_t scalar(const double* p, double* r) { return sqrtScalar<SqrtDouble>(p, r); }
};

template <class F>
StatusCode sqrtKernel(const ErrorSink& sink, const char* name, const typename F::T* s, typename F::T* d, int32_t n) {
  using K = std::conditional_t<std::is_same_v<typename F::T, double>, WideDirectKernel<F>, BlockKernel<F>>;
  return runScreenedUnary<K>(sink, name, s, d, n);
}

}  // namespace
}  // namespace vm

StatusCode own_wyqs_sSqrt_R2LAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::sqrtKernel<vm::SqrtSingleLA>(k, "Sqrt 32f LA", s, d, n);
}
StatusCode own_wyqs_sSqrt_R3HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::sqrtKernel<vm::SqrtSingleHA>(k, "Sqrt 32f HA", s, d, n);
}
StatusCode own_wyqs_sSqrt_R2EPnnn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::sqrtKernel<vm::SqrtSingleEP>(k, "Sqrt 32f EP", s, d, n);
}
StatusCode own_wyqs_dSqrt_R2LAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::sqrtKernel<vm::SqrtDouble<vm::SeriesForm<4>>>(k, "Sqrt 64f LA", s, d, n);
}
StatusCode own_wyqs_dSqrt_R2HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::sqrtKernel<vm::SqrtDouble<vm::SplitForm>>(k, "Sqrt 64f HA", s, d, n);
}
StatusCode own_wyqs_dSqrt_R2EPnnn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::sqrtKernel<vm::SqrtDouble<vm::SeriesForm<2>>>(k, "Sqrt 64f EP", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(sSqrt)
WYQ_VM_EXPORT(dSqrt)
