// The float plans over 16-point modules whose walk runs in depth-first blocks (7168, 12288 .. points) in
// the 16-byte x86-64 build, whose work data takes blocks of four columns: every module formed first, in
// the order of its first inputs, as the engine forms those of its longer transforms, then the walk's
// stages over them as the engine runs them. Four modules of neighbouring first inputs a pass: each of the
// 16 inputs of a pass is four neighbouring (re, im) pairs, two 16-byte loads and two selections, where
// the walk's passes gather four pairs from four places an input and read each cache line of the source
// once for each of the depth-first blocks it holds values of. The 256-bit build's form of the same plan
// is wide_modules_32.cpp; this one is kept apart so that the engine's objects and that build's keep
// their code and placement.
#include <string.h>

#include <type_traits>

#include "signal/transform/dft/ordered_ops.h"
#include "signal/transform/dft/pfa_complex.h"
#include "signal/transform/dft/prime_core.h"

WYQ_NS_BEGIN
namespace dft {
namespace pfa {

#if WYQ_DFT_QUAD_MODULES
namespace {

using V4 = core::Lanes<float, 4>::type;

// The forms of the module's sums and differences, site by site, as this build's compiled passes of four
// modules take them (where two NaNs meet, an x86 sum keeps its first operand's; a negation folded into
// a sum keeps the other sign). For p + q: 0 p + q, 1 q + p, 2 p - (-q), 3 q - (-p); for p - q: 0 p - q,
// 1 (-q) + p, 2 p + (-q), 3 (-q) - (-p). Each form gives p + q (p - q) exactly; they differ only in
// which NaN survives and with which sign. They were found by running the compiled passes on modules with
// two NaNs at every pair of input parts, with infinities and with many NaNs, until every bit agreed.
// Sites: the real then the imaginary part of each complex sum, in the order the scheme below forms them.
constexpr unsigned char kFwd[152] = {
    // 4-point DFTs q = 0 .. 3 (16 sites each)
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 2,
    // twiddles (q, l), q = 1 .. 3, l = 0 .. 3 (2 sites each)
    0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1,
    // combinations l = 0 .. 3 (16 sites each)
    0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2,
    0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2,
};
constexpr unsigned char kInv[152] = {
    // 4-point DFTs q = 0 .. 3 (16 sites each)
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1, 0,
    // twiddles (q, l), q = 1 .. 3, l = 0 .. 3 (2 sites each)
    1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0,
    // combinations l = 0 .. 3 (16 sites each)
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0,
    0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 2, 0,
};

template <bool Inv, int S, bool Sub>
__attribute__((always_inline)) inline V4 sum(V4 p, V4 q) {
  constexpr int v = Inv ? kInv[S] : kFwd[S];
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

struct Zv {
  V4 re, im;
};
template <bool Inv, int S>
__attribute__((always_inline)) inline Zv add(const Zv& a, const Zv& b) {
  return {sum<Inv, S, false>(a.re, b.re), sum<Inv, S + 1, false>(a.im, b.im)};
}
template <bool Inv, int S>
__attribute__((always_inline)) inline Zv sub(const Zv& a, const Zv& b) {
  return {sum<Inv, S, true>(a.re, b.re), sum<Inv, S + 1, true>(a.im, b.im)};
}
// -i z forward, +i z inverse.
template <bool Inv>
__attribute__((always_inline)) inline Zv rot(const Zv& a) {
  if constexpr (Inv) return {-a.im, a.re};
  else return {a.im, -a.re};
}

// The 4-point DFT of the split form (core::dft4Split): sites S .. S + 15.
template <bool Inv, int S>
__attribute__((always_inline)) inline void dft4(const Zv& u0, const Zv& u1, const Zv& u2, const Zv& u3, Zv* out) {
  const Zv a = add<Inv, S>(u0, u2), b = sub<Inv, S + 2>(u0, u2), g = add<Inv, S + 4>(u1, u3);
  const Zv d = rot<Inv>(sub<Inv, S + 6>(u1, u3));
  out[0] = add<Inv, S + 8>(a, g);
  out[1] = add<Inv, S + 10>(b, d);
  out[2] = sub<Inv, S + 12>(a, g);
  out[3] = sub<Inv, S + 14>(b, d);
}

// c x for a constant c (1 x is x, -1 x its negation, as the compiled passes fold them). Any other c
// passes a barrier, as core::twiddleConst's (c, -c) roots do: seen as a constant, -c x would be formed
// as the negation of a c x at hand, which turns the sign of a NaN.
template <class C>
__attribute__((always_inline)) inline V4 scaled(V4 x) {
  constexpr float c = C::value();
  if constexpr (c == 1.0f) {
    return x;
  } else if constexpr (c == -1.0f) {
    return -x;
  } else {
    V4 w = {c, c, c, c};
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

// 16 points in split form (core::Scheme16Split) with the pinned forms; lanes are modules.
template <bool Inv>
struct Scheme16 {
  template <int W>
  __attribute__((always_inline)) static inline void run(const core::Z<float, W>* x, core::Z<float, W>* y) {
    static_assert(W == 4, "four modules a pass");
    Zv in[16], t[4][4];
    for (int k = 0; k < 16; ++k) in[k] = {x[k].re.v, x[k].im.v};
    const auto each = [](auto f) {
      f(std::integral_constant<int, 0>{});
      f(std::integral_constant<int, 1>{});
      f(std::integral_constant<int, 2>{});
      f(std::integral_constant<int, 3>{});
    };
    each([&](auto q) {
      constexpr int Q = decltype(q)::value;
      dft4<Inv, 16 * Q>(in[Q], in[Q + 4], in[Q + 8], in[Q + 12], t[Q]);
    });
    each([&](auto q) {
      constexpr int Q = decltype(q)::value;
      if constexpr (Q > 0)
        each([&](auto l) {
          constexpr int L = decltype(l)::value, S = 64 + 2 * ((Q - 1) * 4 + L);
          using R = TwRe<Q, L>;
          using I = TwIm<Q, L>;
          const Zv v = t[Q][L];
          if constexpr (Inv)
            t[Q][L] = {sum<Inv, S, false>(scaled<R>(v.re), scaled<I>(v.im)),
                       sum<Inv, S + 1, true>(scaled<R>(v.im), scaled<I>(v.re))};
          else
            t[Q][L] = {sum<Inv, S, true>(scaled<R>(v.re), scaled<I>(v.im)),
                       sum<Inv, S + 1, false>(scaled<R>(v.im), scaled<I>(v.re))};
        });
    });
    each([&](auto l) {
      constexpr int L = decltype(l)::value, S = 88 + 16 * L;
      const Zv e = add<Inv, S>(t[0][L], t[2][L]), f = sub<Inv, S + 2>(t[0][L], t[2][L]);
      const Zv g = add<Inv, S + 4>(t[1][L], t[3][L]);
      const Zv hh = rot<Inv>(sub<Inv, S + 6>(t[1][L], t[3][L]));
      const Zv r[4] = {add<Inv, S + 8>(e, g), sub<Inv, S + 10>(e, g), add<Inv, S + 12>(f, hh), sub<Inv, S + 14>(f, hh)};
      for (int k = 0; k < 4; ++k) y[L + 4 * (k == 0 ? 0 : k == 1 ? 2 : k == 2 ? 1 : 3)] = {{r[k].re}, {r[k].im}};
    });
  }
};

// Modules whose first inputs are neighbours: lane l's first input is element at[0] + l.
struct NeighbourSource {
  const float* p;
  template <int W>
  __attribute__((always_inline)) core::Z<float, W> lanes(const ptrdiff_t* at, ptrdiff_t off) const {
    static_assert(W == 4, "four modules a pass");
    // Pairs 0, 1 in h0 and 2, 3 in h1, each part one selection.
    const float* q = p + 2 * (at[0] + off);
    V4 h0, h1;
    memcpy(&h0, q, sizeof h0);
    memcpy(&h1, q + 4, sizeof h1);
    core::Z<float, 4> z;
    z.re.v = __builtin_shufflevector(h0, h1, 0, 2, 4, 6);
    z.im.v = __builtin_shufflevector(h0, h1, 1, 3, 5, 7);
    return z;
  }
};

constexpr int32_t kWalk = Limits<float>::walkLimit;
constexpr int32_t kPass = 4;

// The modules of one call of the walk's module step (its depth-first recursion as Engine::step takes it,
// then one pass over every group of a level). Where that count is a multiple of four every module of
// the walk ran in a whole pass of four, whose forms kFwd and kInv are.
inline int64_t walkModules(const DftStage* st, int32_t L) {
  int32_t j = 0;
  if (int64_t{st[0].factor} * st[0].subLen > kWalk) {
    j = 1;
    while (j < L && int64_t{st[j].factor} * st[j].subLen > kWalk) ++j;
    if (j == L) return st[L].factor;
  }
  return int64_t{st[L].groups / st[j].groups} * st[L].factor;
}

template <bool Inv>
bool plan(const DftSpec<float>* h, const float* src, float* dst, Wyq8u* buffer) {
  const DftStage* st = h->stages;
  const int32_t L = h->lastStage;
  if (L < 1 || st[L + 1].factor != 16) return false;
  using E = Engine<float, Inv, false>;
  const int64_t n = int64_t{st[0].factor} * st[0].subLen, total = st[L + 1].groups;
  // A transform of one block of the walk keeps it (its source stays in the first level's cache); from
  // the engine's own threshold on, it forms the modules first itself.
  if (n <= kWalk || n * 2 * int64_t{sizeof(float)} >= E::kModulesFirstFrom || total % kPass != 0 ||
      walkModules(st, L) % kPass != 0)
    return false;
  const E e(h, true);
  // Out of place the destination is the work area; in place the buffer is.
  float* work = src == dst ? reinterpret_cast<float*>(buffer) : dst;
  // The modules' places as the engine's ordered() gives them: module t (inputs t + k total) is the block
  // of 16 values from place(t) 16 on.
  ModuleOrder order;
  order.levels = L + 1;
  for (int32_t l = 0; l <= L; ++l) {
    order.factor[l] = st[l].factor;
    order.step[l] = st[L + 1].groups / st[l + 1].groups;
  }
  ModuleOrder::Cursor place{order};
  const NeighbourSource in{src};
  for (int64_t t = 0; t < total; t += kPass) {
    const ptrdiff_t at[kPass] = {t};
    float* to[kPass];
    for (int l = 0; l < kPass; ++l) to[l] = work + 32 * place.next();
    core::modulePass<float, 16, 4, Scheme16<Inv>, Scheme16<Inv>, kPass, false>(in, total, at,
                                                                             [&](int l) { return to[l]; });
  }
  e.innerOverModules(work);
  e.top(work, dst);
  return true;
}

}  // namespace

bool modulesFirst(bool inv, const DftSpec<float>* h, const float* src, float* dst, Wyq8u* buffer) {
  return inv ? plan<true>(h, src, dst, buffer) : plan<false>(h, src, dst, buffer);
}

#endif

}  // namespace pfa
}  // namespace dft
WYQ_NS_END
