// The 13-point module of the double odd plans formed first (odd_top3_64.cpp in the 256-bit build,
// top3_pairs_64.cpp in the 16-byte one), one module a lane, over a build's register type and its table of
// pinned operand orders.
#ifndef WYQ_SIGNAL_TRANSFORM_DFT_SCHEME13_H
#define WYQ_SIGNAL_TRANSFORM_DFT_SCHEME13_H

#include <type_traits>
#include <utility>

#include "signal/transform/dft/prime_modules.h"

WYQ_NS_BEGIN
namespace dft {
namespace pfa {
namespace mod13 {

template <class F, int... I>
__attribute__((always_inline)) inline void forEach(F&& f, std::integer_sequence<int, I...>) {
  (f(std::integral_constant<int, I>{}), ...);
}

// core::oddDft<double, 13> on one module a lane (V a register of doubles), each sum and difference
// through Ops: add<S, Lanes, Inv> and sub<S> take site S's operands in the order the walk's passes of
// Lanes give them, mul(c, v) the product by a constant. in(k, re, im) gives input k's parts; out(k, re, im)
// takes output k's. The sums and differences of mirrored inputs of both parts are formed as the inputs
// arrive (they are all the outputs need), then the outputs one pair (k, 13 - k) at a time, both parts,
// each stored as soon as formed; every sum keeps its own operands and order, only the order in which
// independent sums run is the compiler's.
template <class V, class Ops, bool Inv, int Lanes, class In, class Out>
__attribute__((always_inline)) inline void scheme13(In&& in, Out&& out) {
  constexpr int N = 13, H = 6;
  using C = core::Trig<double, 13>;
  // [0]: the real part's s_m (of the real inputs) and d_m (of the imaginary ones), [1]: the imaginary
  // part's.
  V s[2][H + 1], d[2][H + 1], x0[2];
  in(0, x0[0], x0[1]);
  forEach([&](auto mm) __attribute__((always_inline)) {
    constexpr int m = decltype(mm)::value + 1;
    V ar, ai, br, bi;
    in(m, ar, ai);
    in(N - m, br, bi);
    s[0][m] = Ops::template add<2 * (m - 1), Lanes, Inv>(ar, br);
    d[0][m] = Ops::template sub<2 * (m - 1) + 1>(ai, bi);
    s[1][m] = Ops::template add<96 + 2 * (m - 1), Lanes, Inv>(ai, bi);
    d[1][m] = Ops::template sub<96 + 2 * (m - 1) + 1>(ar, br);
  }, std::make_integer_sequence<int, H>{});
  const auto part = [&](auto isRe, auto kk, V& lo, V& hi) __attribute__((always_inline)) {
    constexpr bool kRe = decltype(isRe)::value;
    constexpr int B = kRe ? 0 : 96, P = kRe ? 0 : 1;
    constexpr int k = decltype(kk)::value + 1, S0 = B + 18 + 6 * (k - 1), T0 = B + 54 + 7 * (k - 1);
    const V* sp = s[P];
    const V* dp = d[P];
    V a = Ops::mul(C::c[core::foldIdx<N>(k)], sp[1]);
    forEach([&](auto mm) __attribute__((always_inline)) {
      constexpr int m = decltype(mm)::value + 2;
      a = Ops::template add<S0 + m - 2, Lanes, Inv>(a, Ops::mul(C::c[core::foldIdx<N>(k * m)], sp[m]));
    }, std::make_integer_sequence<int, H - 1>{});
    a = Ops::template add<S0 + 5, Lanes, Inv>(a, x0[P]);
    V p = Ops::mul(C::s[core::foldIdx<N>(k)], dp[1]);
    forEach([&](auto mm) __attribute__((always_inline)) {
      constexpr int m = decltype(mm)::value + 2;
      const V t = Ops::mul(C::s[core::foldIdx<N>(k * m)], dp[m]);
      if constexpr (core::foldNeg<N>(k * m)) p = Ops::template sub<T0 + m - 2>(p, t);
      else p = Ops::template add<T0 + m - 2, Lanes, Inv>(p, t);
    }, std::make_integer_sequence<int, H - 1>{});
    V first, second;
    if constexpr (kRe) first = Ops::template add<T0 + 5, Lanes, Inv>(a, p), second = Ops::template sub<T0 + 6>(a, p);
    else first = Ops::template sub<T0 + 5>(a, p), second = Ops::template add<T0 + 6, Lanes, Inv>(a, p);
    lo = Inv ? second : first;
    hi = Inv ? first : second;
  };
  const auto zero = [&](auto isRe) __attribute__((always_inline)) {
    constexpr bool kRe = decltype(isRe)::value;
    constexpr int B = kRe ? 0 : 96, P = kRe ? 0 : 1;
    V acc = s[P][1];
    forEach([&](auto mm) __attribute__((always_inline)) {
      constexpr int m = decltype(mm)::value + 2;
      acc = Ops::template add<B + 12 + (m - 2), Lanes, Inv>(acc, s[P][m]);
    }, std::make_integer_sequence<int, H - 1>{});
    return Ops::template add<B + 17, Lanes, Inv>(acc, x0[P]);
  };
  out(0, zero(std::true_type{}), zero(std::false_type{}));
  forEach([&](auto kk) __attribute__((always_inline)) {
    constexpr int k = decltype(kk)::value + 1;
    V r0, r1, i0, i1;
    part(std::true_type{}, kk, r0, r1);
    part(std::false_type{}, kk, i0, i1);
    out(k, r0, i0);
    out(N - k, r1, i1);
  }, std::make_integer_sequence<int, H>{});
}

}  // namespace mod13
}  // namespace pfa
}  // namespace dft
WYQ_NS_END

#endif  // WYQ_SIGNAL_TRANSFORM_DFT_SCHEME13_H
