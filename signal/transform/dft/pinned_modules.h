// The pieces of the float modules-first plans (wide_modules_32.cpp in the 256-bit build, quad_modules_32.cpp
// in the 16-byte one): each sum of a module in the form a build's compiled module pass gives it, and the
// 16- and 8-point schemes over them. Lanes are modules; V is the
// build's register of floats, Tab a table of forms (Tab::v[S] is site S's).
#ifndef WYQ_SIGNAL_TRANSFORM_DFT_PINNED_MODULES_H
#define WYQ_SIGNAL_TRANSFORM_DFT_PINNED_MODULES_H

#include <type_traits>

#include "signal/transform/dft/ordered_ops.h"
#include "signal/transform/dft/pfa_complex.h"
#include "signal/transform/dft/prime_core.h"

WYQ_NS_BEGIN
namespace dft {
namespace pfa {
namespace pinned {

// The forms of a sum or difference: for p + q: 0 p + q, 1 q + p, 2 p - (-q), 3 q - (-p); for p - q: 0 p - q,
// 1 (-q) + p, 2 p + (-q), 3 (-q) - (-p). Each form gives p + q (p - q) exactly; they differ only in which
// NaN survives and with which sign (where two NaNs meet, an x86 sum keeps its first operand's; a negation
// folded into a sum keeps the other sign).
template <class Tab, int S, bool Sub, class V>
__attribute__((always_inline)) inline V sum(V p, V q) {
  constexpr int v = Tab::v[S];
  if constexpr (!Sub) {
    if constexpr (v == 0) return addFirst(p, q);
    else if constexpr (v == 1) return addFirst(q, p);
    else if constexpr (v == 2) return subFirst(p, -q);
    else return subFirst(q, -p);
  } else {
    if constexpr (v == 0) return subFirst(p, q);
    else if constexpr (v == 1) return addFirst(-q, p);
    else if constexpr (v == 2) return addFirst(p, -q);
    else return subFirst(-q, -p);
  }
}

template <class V>
struct Zv {
  V re, im;
};
template <class Tab, int S, class V>
__attribute__((always_inline)) inline Zv<V> add(const Zv<V>& a, const Zv<V>& b) {
  return {sum<Tab, S, false>(a.re, b.re), sum<Tab, S + 1, false>(a.im, b.im)};
}
template <class Tab, int S, class V>
__attribute__((always_inline)) inline Zv<V> sub(const Zv<V>& a, const Zv<V>& b) {
  return {sum<Tab, S, true>(a.re, b.re), sum<Tab, S + 1, true>(a.im, b.im)};
}
// -i z forward, +i z inverse.
template <bool Inv, class V>
__attribute__((always_inline)) inline Zv<V> rot(const Zv<V>& a) {
  if constexpr (Inv) return {-a.im, a.re};
  else return {a.im, -a.re};
}

// The 4-point DFT of the split form (core::dft4Split): sites S .. S + 15.
template <bool Inv, class Tab, int S, class V>
__attribute__((always_inline)) inline void dft4(const Zv<V>& u0, const Zv<V>& u1, const Zv<V>& u2, const Zv<V>& u3,
                                                Zv<V>* out) {
  const Zv<V> a = add<Tab, S>(u0, u2), b = sub<Tab, S + 2>(u0, u2), g = add<Tab, S + 4>(u1, u3);
  const Zv<V> d = rot<Inv>(sub<Tab, S + 6>(u1, u3));
  out[0] = add<Tab, S + 8>(a, g);
  out[1] = add<Tab, S + 10>(b, d);
  out[2] = sub<Tab, S + 12>(a, g);
  out[3] = sub<Tab, S + 14>(b, d);
}

// c x for a constant c (1 x is x, -1 x its negation, as the compiled passes fold them). Any other c
// passes a barrier, as core::twiddleConst's (c, -c) roots do: seen as a constant, -c x would be formed
// as the negation of a c x at hand, which turns the sign of a NaN.
template <class C, class V>
__attribute__((always_inline)) inline V scaled(V x) {
  constexpr float c = C::value();
  if constexpr (c == 1.0f) {
    return x;
  } else if constexpr (c == -1.0f) {
    return -x;
  } else {
    V w = V{} + c;
    __asm__("" : "+x"(w));
    return w * x;
  }
}
template <int Q, int L>
struct TwRe {
  static constexpr float value() { return core::Tw16f::re[Q][L]; }
};
template <int Q, int L>
struct TwIm {
  static constexpr float value() { return core::Tw16f::im[Q][L]; }
};

// 16 points in split form (core::Scheme16Split) with the forms of Tab, Lanes modules a pass. Sites: the
// 4-point DFTs q = 0 .. 3 (16 each), the twiddles (q, l), q = 1 .. 3, l = 0 .. 3 (2 each), the combinations
// l = 0 .. 3 (16 each).
template <bool Inv, class Tab, int Lanes>
struct Scheme16 {
  template <int W>
  __attribute__((always_inline)) static inline void run(const core::Z<float, W>* x, core::Z<float, W>* y) {
    static_assert(W == Lanes, "one module a lane");
    using V = typename core::Lanes<float, W>::type;
    Zv<V> in[16], t[4][4];
    for (int k = 0; k < 16; ++k) in[k] = {x[k].re.v, x[k].im.v};
    const auto each = [](auto f) {
      f(std::integral_constant<int, 0>{});
      f(std::integral_constant<int, 1>{});
      f(std::integral_constant<int, 2>{});
      f(std::integral_constant<int, 3>{});
    };
    each([&](auto q) {
      constexpr int Q = decltype(q)::value;
      dft4<Inv, Tab, 16 * Q>(in[Q], in[Q + 4], in[Q + 8], in[Q + 12], t[Q]);
    });
    each([&](auto q) {
      constexpr int Q = decltype(q)::value;
      if constexpr (Q > 0)
        each([&](auto l) {
          constexpr int L = decltype(l)::value, S = 64 + 2 * ((Q - 1) * 4 + L);
          using R = TwRe<Q, L>;
          using I = TwIm<Q, L>;
          const Zv<V> v = t[Q][L];
          if constexpr (Inv)
            t[Q][L] = {sum<Tab, S, false>(scaled<R>(v.re), scaled<I>(v.im)),
                       sum<Tab, S + 1, true>(scaled<R>(v.im), scaled<I>(v.re))};
          else
            t[Q][L] = {sum<Tab, S, true>(scaled<R>(v.re), scaled<I>(v.im)),
                       sum<Tab, S + 1, false>(scaled<R>(v.im), scaled<I>(v.re))};
        });
    });
    each([&](auto l) {
      constexpr int L = decltype(l)::value, S = 88 + 16 * L;
      const Zv<V> e = add<Tab, S>(t[0][L], t[2][L]), f = sub<Tab, S + 2>(t[0][L], t[2][L]);
      const Zv<V> g = add<Tab, S + 4>(t[1][L], t[3][L]);
      const Zv<V> hh = rot<Inv>(sub<Tab, S + 6>(t[1][L], t[3][L]));
      const Zv<V> r[4] = {add<Tab, S + 8>(e, g), sub<Tab, S + 10>(e, g), add<Tab, S + 12>(f, hh),
                          sub<Tab, S + 14>(f, hh)};
      for (int k = 0; k < 4; ++k) y[L + 4 * (k == 0 ? 0 : k == 1 ? 2 : k == 2 ? 1 : 3)] = {{r[k].re}, {r[k].im}};
    });
  }
};

// The 8-point schemes of the float modules, Lanes modules a pass, with the forms of Tab. Pair8:
// core::Scheme8<float, Inv, true> (radix 2 then 4, the odd quarter pre-scaled), 52 sites in the order
// it forms its sums. Split8: core::Scheme8Split (two 4-point DFTs, then the twiddled combinations), 56
// sites.
struct Half8 {
  static constexpr float value() { return 0.70710678118654752440f; }
};
template <bool Inv, class Tab, int Lanes>
struct Pair8 {
  template <int W>
  __attribute__((always_inline)) static inline void run(const core::Z<float, W>* x, core::Z<float, W>* y) {
    static_assert(W == Lanes, "one module a lane");
    using V = typename core::Lanes<float, W>::type;
    Zv<V> in[8], a[4], b[4];
    for (int k = 0; k < 8; ++k) in[k] = {x[k].re.v, x[k].im.v};
    a[0] = add<Tab, 0>(in[0], in[4]), b[0] = sub<Tab, 2>(in[0], in[4]);
    a[1] = add<Tab, 4>(in[1], in[5]), b[1] = sub<Tab, 6>(in[1], in[5]);
    a[2] = add<Tab, 8>(in[2], in[6]), b[2] = sub<Tab, 10>(in[2], in[6]);
    a[3] = add<Tab, 12>(in[3], in[7]), b[3] = sub<Tab, 14>(in[3], in[7]);
    const Zv<V> e0 = add<Tab, 16>(a[0], a[2]), e1 = sub<Tab, 18>(a[0], a[2]);
    const Zv<V> f0 = add<Tab, 20>(a[1], a[3]), f1 = sub<Tab, 22>(a[1], a[3]);
    Zv<V> o[8];
    o[0] = add<Tab, 24>(e0, f0);
    o[4] = sub<Tab, 26>(e0, f0);
    const Zv<V> rf1 = rot<Inv>(f1);
    o[2] = add<Tab, 28>(e1, rf1);
    o[6] = sub<Tab, 30>(e1, rf1);
    const Zv<V> rb2 = rot<Inv>(b[2]);
    const Zv<V> p = add<Tab, 32>(b[0], rb2), q = sub<Tab, 34>(b[0], rb2);
    const Zv<V> b1 = {scaled<Half8>(b[1].re), scaled<Half8>(b[1].im)};
    const Zv<V> b3 = {scaled<Half8>(b[3].re), scaled<Half8>(b[3].im)};
    const Zv<V> u = sub<Tab, 36>(b1, b3), w = rot<Inv>(add<Tab, 38>(b1, b3));
    const Zv<V> r1 = add<Tab, 40>(u, w), r3 = sub<Tab, 42>(u, w);
    o[1] = add<Tab, 44>(p, r1);
    o[5] = sub<Tab, 46>(p, r1);
    o[3] = sub<Tab, 48>(q, r3);
    o[7] = add<Tab, 50>(q, r3);
    for (int k = 0; k < 8; ++k) y[k] = {{o[k].re}, {o[k].im}};
  }
};
template <bool Inv, class Tab, int Lanes>
struct Split8 {
  template <int W>
  __attribute__((always_inline)) static inline void run(const core::Z<float, W>* x, core::Z<float, W>* y) {
    static_assert(W == Lanes, "one module a lane");
    using V = typename core::Lanes<float, W>::type;
    Zv<V> in[8], e[4], o[4];
    for (int k = 0; k < 8; ++k) in[k] = {x[k].re.v, x[k].im.v};
    dft4<Inv, Tab, 0>(in[0], in[2], in[4], in[6], e);
    dft4<Inv, Tab, 16>(in[1], in[3], in[5], in[7], o);
    const auto each = [](auto f) {
      f(std::integral_constant<int, 0>{});
      f(std::integral_constant<int, 1>{});
      f(std::integral_constant<int, 2>{});
      f(std::integral_constant<int, 3>{});
    };
    each([&](auto l) {
      constexpr int L = decltype(l)::value, S = 32 + 6 * L;
      using R = TwRe<2, L>;
      using I = TwIm<2, L>;
      const Zv<V> v = o[L];
      Zv<V> t;
      if constexpr (Inv)
        t = {sum<Tab, S, false>(scaled<R>(v.re), scaled<I>(v.im)), sum<Tab, S + 1, true>(scaled<R>(v.im), scaled<I>(v.re))};
      else
        t = {sum<Tab, S, true>(scaled<R>(v.re), scaled<I>(v.im)), sum<Tab, S + 1, false>(scaled<R>(v.im), scaled<I>(v.re))};
      const Zv<V> lo = add<Tab, S + 2>(e[L], t), hi = sub<Tab, S + 4>(e[L], t);
      y[L] = {{lo.re}, {lo.im}};
      y[L + 4] = {{hi.re}, {hi.im}};
    });
  }
};

// The modules of one call of the walk's module step (its depth-first recursion as Engine::step takes it,
// then one pass over every group of a level), for a walk of blocks of walk points. Where that count is a
// multiple of a pass's modules, every module of the walk ran in a whole pass.
inline int64_t walkModules(const DftStage* st, int32_t L, int64_t walk) {
  int32_t j = 0;
  if (int64_t{st[0].factor} * st[0].subLen > walk) {
    j = 1;
    while (j < L && int64_t{st[j].factor} * st[j].subLen > walk) ++j;
    if (j == L) return st[L].factor;
  }
  return int64_t{st[L].groups / st[j].groups} * st[L].factor;
}

}  // namespace pinned
}  // namespace pfa
}  // namespace dft
WYQ_NS_END

#endif
