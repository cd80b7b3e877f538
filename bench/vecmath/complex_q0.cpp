// The element-by-element complex kernels (Cos, Sin, Tan, Cosh, Sinh, Tanh, Log10, Pow, Powx on 32fc and
// 64fc; one kernel serves the three suffixes of each, so one suffix is measured) against the plain loop
// of the C library's complex function of the same type, at 1024 and 1 Mi elements. The sources are random
// parts of either sign below 2 in magnitude (exponents from 2^-1 and the powers' below 1), where every
// function's result is finite.
#include <string>

#include "bench_support.h"
#include "vecmath/elementary.h"
#include "wyq/wyqvecmath.h"

// glibc's complex functions, declared here under C linkage (<complex.h> in C++ does not declare them).
extern "C" {
_Complex double ccos(_Complex double);
_Complex double csin(_Complex double);
_Complex double ctan(_Complex double);
_Complex double ccosh(_Complex double);
_Complex double csinh(_Complex double);
_Complex double ctanh(_Complex double);
_Complex double clog10(_Complex double);
_Complex double cpow(_Complex double, _Complex double);
_Complex float ccosf(_Complex float);
_Complex float csinf(_Complex float);
_Complex float ctanf(_Complex float);
_Complex float ccoshf(_Complex float);
_Complex float csinhf(_Complex float);
_Complex float ctanhf(_Complex float);
_Complex float clog10f(_Complex float);
_Complex float cpowf(_Complex float, _Complex float);
}

namespace wyq::bench {
namespace {

// n random elements in slot `slot` (a spare destination slot, written when the case is set up).
template <class C>
const C* source(size_t n, int slot, double scale) {
  using R = decltype(C{}.re);
  C* s = reinterpret_cast<C*>(buffer(slot));
  uint64_t st = 0x13198A2E03707344ull + static_cast<uint64_t>(slot);
  auto part = [&] {
    st = st * 6364136223846793005ull + 1442695040888963407ull;
    const double v = (static_cast<double>(st >> 11) * 0x1p-53 * 1.5 + 0.5) * scale;
    return static_cast<R>((st & 8) ? -v : v);
  };
  for (size_t i = 0; i < n; ++i) s[i] = C{part(), part()};
  return s;
}

template <class C>
Sizes counts() {
  return Sizes{1024 * sizeof(C), (size_t{1} << 20) * sizeof(C)};
}

template <class C>
using Cx = std::conditional_t<sizeof(C) == 8, _Complex float, _Complex double>;

template <class C>
Cx<C> toCx(const C& v) {
  Cx<C> z;
  __builtin_memcpy(&z, &v, sizeof v);
  return z;
}
template <class C>
C fromCx(Cx<C> z) {
  C v;
  __builtin_memcpy(&v, &z, sizeof v);
  return v;
}

// One case: both sides run over the same first source (parts below 2) and second source (the powers'
// exponents, parts below 1), each side a loop body (a, b, d, n).
template <class C, class Wyq, class Rival>
void q0Pair(const std::string& name, const char* rival, Wyq wyq, Rival rivalLoop, double rivalUlps) {
  auto side = [](auto body) {
    return [=](size_t bytes) {
      const size_t n = bytes / sizeof(C);
      const C* a = source<C>(n, kFirstDestination + 1, 1.0);
      const C* b = source<C>(n, kFirstDestination + 2, 0.5);
      C* d = reinterpret_cast<C*>(buffer(kFirstDestination));
      return [=] { body(a, b, d, n); };
    };
  };
  registerPair(name, rival, side(wyq), side(rivalLoop), elementary::ulpsCheck<decltype(C{}.re)>(name, rivalUlps),
               counts<C>());
}

template <class C>
void versusOne(const std::string& name, const char* rival, Cx<C> (*f)(Cx<C>)) {
  using Fn = StatusCode (*)(const C*, C*, int32_t);
  const Fn fn = wyqFunction<Fn>(("wyqs" + name).c_str());
  if (!fn) return;
  q0Pair<C>(
      name, rival, [fn](const C* a, const C*, C* d, size_t n) { fn(a, d, static_cast<int32_t>(n)); },
      [f](const C* a, const C*, C* d, size_t n) {
        for (size_t i = 0; i < n; ++i) d[i] = fromCx<C>(f(toCx(a[i])));
      },
      // The C library's complex functions: within 5 units of each part on the check's values; 8.
      8);
}

// The C library's power, exp(b log a), on parts compared one at a time: a part small beside the modulus
// takes the modulus's error in its own units (measured 1,140 in 32fc, 3,030 in 64fc Powx).
constexpr double kPowUlps = 16000;

template <class C>
void versusPow(const std::string& type, const char* level, const char* rival, Cx<C> (*f)(Cx<C>, Cx<C>)) {
  using Fn = StatusCode (*)(const C*, const C*, C*, int32_t);
  using Fx = StatusCode (*)(const C*, C, C*, int32_t);
  const std::string pow = "Pow_" + type + "_" + level, powx = "Powx_" + type + "_" + level;
  const Fn fn = wyqFunction<Fn>(("wyqs" + pow).c_str());
  const Fx fx = wyqFunction<Fx>(("wyqs" + powx).c_str());
  const C w{static_cast<decltype(C{}.re)>(0.75), static_cast<decltype(C{}.re)>(-0.5)};
  if (fn)
    q0Pair<C>(
        pow, rival, [fn](const C* a, const C* b, C* d, size_t n) { fn(a, b, d, static_cast<int32_t>(n)); },
        [f](const C* a, const C* b, C* d, size_t n) {
          for (size_t i = 0; i < n; ++i) d[i] = fromCx<C>(f(toCx(a[i]), toCx(b[i])));
        },
        kPowUlps);
  if (fx)
    q0Pair<C>(
        powx, rival, [fx, w](const C* a, const C*, C* d, size_t n) { fx(a, w, d, static_cast<int32_t>(n)); },
        [f, w](const C* a, const C*, C* d, size_t n) {
          const Cx<C> e = toCx(w);
          for (size_t i = 0; i < n; ++i) d[i] = fromCx<C>(f(toCx(a[i]), e));
        },
        kPowUlps);
}

void registerComplexQ0Cases() {
  versusOne<Wyq32fc>("Cos_32fc_A24", "ccosf", ccosf);
  versusOne<Wyq32fc>("Sin_32fc_A24", "csinf", csinf);
  versusOne<Wyq32fc>("Tan_32fc_A24", "ctanf", ctanf);
  versusOne<Wyq32fc>("Cosh_32fc_A24", "ccoshf", ccoshf);
  versusOne<Wyq32fc>("Sinh_32fc_A24", "csinhf", csinhf);
  versusOne<Wyq32fc>("Tanh_32fc_A24", "ctanhf", ctanhf);
  versusOne<Wyq32fc>("Log10_32fc_A24", "clog10f", clog10f);
  versusPow<Wyq32fc>("32fc", "A24", "cpowf", cpowf);
  versusOne<Wyq64fc>("Cos_64fc_A53", "ccos", ccos);
  versusOne<Wyq64fc>("Sin_64fc_A53", "csin", csin);
  versusOne<Wyq64fc>("Tan_64fc_A53", "ctan", ctan);
  versusOne<Wyq64fc>("Cosh_64fc_A53", "ccosh", ccosh);
  versusOne<Wyq64fc>("Sinh_64fc_A53", "csinh", csinh);
  versusOne<Wyq64fc>("Tanh_64fc_A53", "ctanh", ctanh);
  versusOne<Wyq64fc>("Log10_64fc_A53", "clog10", clog10);
  versusPow<Wyq64fc>("64fc", "A53", "cpow", cpow);
}

const CaseSource kComplexQ0Cases(registerComplexQ0Cases);

}  // namespace
}  // namespace wyq::bench
