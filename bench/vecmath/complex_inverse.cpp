// The complex inverse circular and inverse hyperbolic functions against plain loops of the C library's
// complex functions (through std::complex, which calls them), at 1024 and 1 Mi elements. Both sides are
// scalar per element; the results differ in the last bits, so the cases are timed without the start-up
// check.
#include <complex>

#include "bench_support.h"
#include "vecmath/elementary.h"
#include "wyq/wyqvecmath.h"

namespace wyq::bench {
namespace {

template <class C>
Sizes elementSizes() {
  return {size_t{1024} * sizeof(C), (size_t{1} << 20) * sizeof(C)};
}

template <class C, class Op>
void inverseCase(const std::string& name, const char* wyqName, Op op) {
  using R = decltype(C{}.re);
  elementwiseVsLoop<C, C>(
      name, wyqName, [](StatusCode (*f)(const C*, C*, int32_t), const C* s, C* d, int32_t n) { f(s, d, n); },
      [op](C z) {
        const std::complex<R> w = op(std::complex<R>(z.re, z.im));
        return C{w.real(), w.imag()};
      },
      // The C++ library's complex inverses: within 3 units of each part on the check's values.
      elementary::ulpsCheck<R>(name, 4), elementSizes<C>());
}

#define WYQ_BENCH_CINV(Func, fn)                                                                            \
  inverseCase<Wyq64fc>(#Func "_64fc", "wyqs" #Func "_64fc_A53", [](std::complex<double> z) { return fn(z); }); \
  inverseCase<Wyq32fc>(#Func "_32fc", "wyqs" #Func "_32fc_A24", [](std::complex<float> z) { return fn(z); });

void registerComplexInverseCases() {
  WYQ_BENCH_CINV(Asin, std::asin)
  WYQ_BENCH_CINV(Acos, std::acos)
  WYQ_BENCH_CINV(Atan, std::atan)
  WYQ_BENCH_CINV(Asinh, std::asinh)
  WYQ_BENCH_CINV(Acosh, std::acosh)
  WYQ_BENCH_CINV(Atanh, std::atanh)
}
#undef WYQ_BENCH_CINV

const CaseSource kComplexInverseCases(registerComplexInverseCases);

}  // namespace
}  // namespace wyq::bench
