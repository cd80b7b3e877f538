// The 13-point module of the double odd plans formed first (odd_top3_64.cpp in the 256-bit build,
// top3_pairs_64.cpp in the 16-byte one), one module a lane, over a build's register type and its table of
// pinned operand orders.
#ifndef WYQ_SIGNAL_TRANSFORM_DFT_SCHEME13_H
#define WYQ_SIGNAL_TRANSFORM_DFT_SCHEME13_H

#include <type_traits>
#include <utility>

#include "signal/transform/dft/odd_top3.h"
#include "signal/transform/dft/pinned_modules.h"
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

#if WYQ_DFT_WIDE_TABLES || WYQ_DFT_QUAD_MODULES
// The plan of the double odd transforms over 13-point modules, every module formed first, W (4 or 2)
// neighbours a pass: K::pass<Inv>(q, ks, o) forms the W modules whose input k is the pairs from q + k ks on
// into o[0 .. W - 1] in the form of the walk's pass of W lanes, K::alone<Inv>(q, ks, o, w) one module in
// the form of its pass of w lanes (W, 2 or 1). False, nothing written, for the plans it does not take.
template <bool Inv, int W, class K>
bool plan13(const DftSpec<double>* h, const double* src, double* dst, Wyq8u* buffer) {
  const DftStage* st = h->stages;
  const int32_t L = h->lastStage;
  // The top stage is the radix-3 one of odd sub-length (top3) or itself a written kernel the engine calls
  // out of line (7, 11, 13: 1001 = 7 x 11 x 13 points ..).
  const int32_t r0 = st[0].factor;
  const bool odd3 = r0 == 3 && st[0].subLen % 2 == 1;
  const bool writtenTop = r0 == 7 || r0 == 11 || r0 == 13;
  if (L < 0 || st[L + 1].factor != 13 || !top3::writtenBelowTop(h) || !(odd3 || writtenTop)) return false;
  using E = Engine<double, Inv, false>;
  const int64_t n = int64_t{st[0].factor} * st[0].subLen, total = st[L + 1].groups;
  // The engine's modules-first form of the long transforms stays the engine's.
  if (n * 2 * int64_t{sizeof(double)} >= E::kModulesFirstFrom) return false;
  const E e(h, true);
  if (e.wideLayout()) return false;
  // Out of place the destination is the work area; in place the buffer is.
  double* work = src == dst ? reinterpret_cast<double*>(buffer) : dst;
  // The modules' places as the engine's ordered() gives them: module t (inputs t + k total) is the 13
  // values from place(t) 13 on.
  const ModuleOrder order = ModuleOrder::ofPlan(st, L);
  // The walk's calls of its module each form `call` neighbouring modules of the work area, W a pass and
  // the last call % W (odd, the factors being odd) in a pass of two (where W is 4) and one of one.
  const int64_t call = pinned::walkModules(st, L, Limits<double>::walkLimit), rest = call % W;
  const auto lanesAt = [&](int64_t p) {
    const int64_t q = p % call;
    return q < call - rest ? W : q < call - 1 ? 2 : 1;
  };
  // Every module of the passes of W neighbours in the form of the walk's pass of W, the loop free of any
  // test of its place; the last total % W each in the form of its place.
  ModuleOrder::Cursor place{order};
  const int64_t full = total - total % W;
  for (int64_t t = 0; t < full; t += W) {
    double* o[W];
    for (int l = 0; l < W; ++l) o[l] = work + 26 * place.next();
    K::template pass<Inv>(src + 2 * t, 2 * total, o);
  }
  for (int64_t t = full; t < total; ++t) {
    const int64_t p = place.next();
    K::template alone<Inv>(src + 2 * t, 2 * total, work + 26 * p, lanesAt(p));
  }
  // Then the modules of the walk's shorter passes among those of the passes of W formed again in the form
  // of their pass. The module at place p has the digits (p / step[l]) % factor[l], the
  // cursor's digits of its first input.
  for (int64_t base = 0; base < total; base += call) {
    for (int64_t q = call - rest; q < call && base + q < total; ++q) {
      const int64_t at = base + q;
      int64_t m = 0, radix = 1;
      for (int32_t l = 0; l <= L; ++l) {
        m += (at / order.step[l]) % order.factor[l] * radix;
        radix *= order.factor[l];
      }
      if (m < full) K::template alone<Inv>(src + 2 * m, 2 * total, work + 26 * at, q + 1 < call ? 2 : 1);
    }
  }
  e.innerOverModules(work);
  if (odd3) top3::top3<Inv>(work, dst, st[0].subLen, h->template at<double>(st[0].twiddles));
  else e.top(work, dst);
  return true;
}
#endif

}  // namespace mod13
}  // namespace pfa
}  // namespace dft
WYQ_NS_END

#endif  // WYQ_SIGNAL_TRANSFORM_DFT_SCHEME13_H
