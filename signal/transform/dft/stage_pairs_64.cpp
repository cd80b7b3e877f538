// The short double plans over 2-point modules (30 and 50 points, the half lengths of the 60- and 100-point
// real transforms) with their radix-5 stage two groups a 256-bit pass (the 50-point one alone, one group a
// 16-byte pass, in the x86-64 SSSE3 build), the modules formed in that pass, in a source of their own so
// that the engine's other functions keep their code and placement.
#include <string.h>

#include "signal/transform/dft/ordered_ops.h"
#include "signal/transform/dft/pfa_complex.h"

WYQ_NS_BEGIN
namespace dft {
namespace pfa {

#if WYQ_DFT_WIDE_TABLES
namespace {

using V4 = D4;


// Stage 1 of the short plans over 2-point modules (30 and 50 points): count radix-5 groups of sub-length 2
// in pair blocks, in place. Each group is one pair block a leg, and every group takes the same twiddles
// (its columns 0 and 1), so two groups run as one 256-bit pass, group q in the low halves, where a pass of
// one group used half a register. Each lane takes smallDft<5>'s blocked operations in the operand order of
// the one-group pass as GCC compiled it (read from its code in both directions; this form compiles to the
// same). An odd count's last group runs in both halves of a pass (the same results twice, stored to the
// same place): the one-group form compiled here put one of its sums' operands the other way round.
template <bool Inv>
void pairGroups5(double* work, int32_t count, const double* tw, const TwMap& map) {
  constexpr int64_t g = 20;  // values a group: 5 legs of one pair block (re 0, re 1, im 0, im 1)
  Z<double, 4> w[5];
  for (int32_t j = 1; j < 5; ++j) {
    const Z<double, 2> n = blockTw<double, 5, 2, 2>(tw, map, 0, j);
    w[j].re.v = __builtin_shufflevector(n.re.v, n.re.v, 0, 1, 0, 1);
    w[j].im.v = __builtin_shufflevector(n.im.v, n.im.v, 0, 1, 0, 1);
  }
  for (int32_t q = 0; q < count; q += 2) {
    double* p0 = work + q * g;
    double* p1 = q + 1 < count ? p0 + g : p0;
    Z<double, 4> x[5], y[5];
#pragma GCC unroll 5
    for (int32_t j = 0; j < 5; ++j) {
      const V4 a = loadD4(p0 + 4 * j), b = loadD4(p1 + 4 * j);
      x[j].re.v = __builtin_shufflevector(a, b, 0, 1, 4, 5);
      x[j].im.v = __builtin_shufflevector(a, b, 2, 3, 6, 7);
      if (j > 0) x[j] = core::twiddle<Inv>(x[j], w[j]);
    }
    smallDft<double, 5, Inv, true>(x, y);
#pragma GCC unroll 5
    for (int32_t k = 0; k < 5; ++k) {
      const V4 a = __builtin_shufflevector(y[k].re.v, y[k].im.v, 0, 1, 4, 5),
               b = __builtin_shufflevector(y[k].re.v, y[k].im.v, 2, 3, 6, 7);
      memcpy(p0 + 4 * k, &a, sizeof a);
      memcpy(p1 + 4 * k, &b, sizeof b);
    }
  }
}

// The 2-point modules of the plan and pairGroups5 over their results in one pass. Module j of group b (leg
// j of its radix-5 group, as Engine::module takes them) reads its inputs at element offs[b] + j stride and
// 5 stride further; result 0 is their sum (input 0 first, the operand order of the engine's compiled
// modules), result 1 their difference. The inputs of a leg of groups q and q + 1 are one 256-bit register
// each (group q in the low half), and the sum and difference give the leg's values in the lanes where
// pairGroups5 loads them from the modules' pair blocks, so the modules' results never go through work.
// Every lane does the operations of the two passes in their order; an odd count's last group fills both
// halves, as in pairGroups5. One pass: groups q (inputs from s0, results to p0) and q + 1 (s1, p1; q's
// own for that last group). Adj: s1 is s0 + 2 (the two groups' first inputs are neighbours, as in the
// 30- and 50-point plans), so the two inputs of a leg are two 32-byte loads.
template <bool Inv, bool Adj>
__attribute__((always_inline)) inline void moduleGroupPass(const double* s0, const double* s1, double* p0, double* p1,
                                                           int64_t ls, int64_t js, const Z<double, 4>* w) {
  using V2 = double __attribute__((vector_size(16)));
  Z<double, 4> x[5], y[5];
#pragma GCC unroll 5
  for (int32_t j = 0; j < 5; ++j) {
    V4 x0, x1;
    if constexpr (Adj) {
      x0 = loadD4(s0 + j * ls), x1 = loadD4(s0 + j * ls + js);
    } else {
      V2 a0, a1, b0, b1;
      memcpy(&a0, s0 + j * ls, sizeof a0);
      memcpy(&b0, s1 + j * ls, sizeof b0);
      memcpy(&a1, s0 + j * ls + js, sizeof a1);
      memcpy(&b1, s1 + j * ls + js, sizeof b1);
      x0 = __builtin_shufflevector(a0, b0, 0, 1, 2, 3), x1 = __builtin_shufflevector(a1, b1, 0, 1, 2, 3);
    }
    const V4 y0 = addFirst(x0, x1), y1 = x0 - x1;
    x[j].re.v = __builtin_shufflevector(y0, y1, 0, 4, 2, 6);
    x[j].im.v = __builtin_shufflevector(y0, y1, 1, 5, 3, 7);
    if (j > 0) x[j] = core::twiddle<Inv>(x[j], w[j]);
  }
  smallDft<double, 5, Inv, true>(x, y);
#pragma GCC unroll 5
  for (int32_t k = 0; k < 5; ++k) {
    const V4 a = __builtin_shufflevector(y[k].re.v, y[k].im.v, 0, 1, 4, 5),
             b = __builtin_shufflevector(y[k].re.v, y[k].im.v, 2, 3, 6, 7);
    memcpy(p0 + 4 * k, &a, sizeof a);
    memcpy(p1 + 4 * k, &b, sizeof b);
  }
}

template <bool Inv>
void moduleGroups5(const double* src, double* work, int32_t stride, int32_t count, const int32_t* offs,
                   const double* tw, const TwMap& map) {
  constexpr int64_t g = 20;
  const int64_t ls = 2 * int64_t{stride}, js = 5 * ls;  // leg j of a group, input 1 of a module
  Z<double, 4> w[5];
  for (int32_t j = 1; j < 5; ++j) {
    const Z<double, 2> n = blockTw<double, 5, 2, 2>(tw, map, 0, j);
    w[j].re.v = __builtin_shufflevector(n.re.v, n.re.v, 0, 1, 0, 1);
    w[j].im.v = __builtin_shufflevector(n.im.v, n.im.v, 0, 1, 0, 1);
  }
  for (int32_t q = 0; q < count; q += 2) {
    const int32_t q1 = q + 1 < count ? q + 1 : q;
    const double* s0 = src + 2 * int64_t{offs[q]};
    const double* s1 = src + 2 * int64_t{offs[q1]};
    if (q1 != q && s1 == s0 + 2) moduleGroupPass<Inv, true>(s0, s1, work + q * g, work + q1 * g, ls, js, w);
    else moduleGroupPass<Inv, false>(s0, s1, work + q * g, work + q1 * g, ls, js, w);
  }
}

// The top stage (radix R0, sub-length l, pair blocks) from work into the interleaved dst, as the engine's
// group runs it.
template <int R0, bool Inv, int TB>
void top(const double* work, double* dst, int32_t l, const double* tw, const TwMap& map) {
  const WorkOut<double, 1> out{dst};
  groupBody<double, R0, Inv, 2, WorkOut<double, 1>, TB>(work, out, R0, l, tw, map, nullptr);
}

template <bool Inv>
bool plan(const DftSpec<double>* h, const double* src, double* dst, Wyq8u* buffer) {
  const DftStage* st = h->stages;
  const int32_t r0 = st[0].factor, l0 = st[0].subLen;
  if (!h->primeFact || h->lastStage != 1 || h->wideTw || st[2].factor != 2 || st[1].factor != 5 || st[1].subLen != 2 ||
      (r0 != 3 && r0 != 5) || int64_t{r0} * l0 > Limits<double>::walkLimit)
    return false;
  const TwMap map1 = TwMap::of<double>(5, 2, false), map0 = TwMap::of<double>(r0, l0, false);
  if (map1.kind != TwMap::kBlocked || map0.kind != TwMap::kBlocked) return false;
  // The blocks of level 0 as the engine takes them: the plan's own offsets where stage 1 has more than
  // one local group, else one block a group of stage 0's sub-transforms, st[0].groups values apart.
  const int32_t* offs = h->at<int32_t>(h->blockOffsets);
  int32_t nb = st[1].localGroups, ext[8];
  if (nb == 1) {
    nb = st[1].groups / st[0].groups;
    if (nb > 8 || nb > r0) return false;
    for (int32_t o = 0; o < nb; ++o) ext[o] = offs[0] + o * st[0].groups;
    offs = ext;
  }
  double* work = src == dst ? reinterpret_cast<double*>(buffer) : dst;
  moduleGroups5<Inv>(src, work, st[1].groups, nb, offs, h->at<double>(st[1].twiddles), map1);
  const double* tw0 = h->at<double>(st[0].twiddles);
  if (r0 == 3) top<3, Inv, 2>(work, dst, l0, tw0, map0);
  else top<5, Inv, 2>(work, dst, l0, tw0, map0);
  return true;
}

}  // namespace

bool pairPlan(bool inv, const DftSpec<double>* h, const double* src, double* dst, Wyq8u* buffer) {
  return inv ? plan<true>(h, src, dst, buffer) : plan<false>(h, src, dst, buffer);
}

void pairStage5(bool inv, double* work, int32_t count, const double* tw, const TwMap& map) {
  if (inv) pairGroups5<true>(work, count, tw, map);
  else pairGroups5<false>(work, count, tw, map);
}

#elif WYQ_DFT_QUAD_MODULES
namespace {

// The plans of the 16-byte x86-64 build: stage 1 one group a pass (a register holds a part of the
// group's two columns, as the engine's blocked pass holds it), its 2-point modules formed in the pass
// from one 16-byte load an input (sum input 0 first, difference), their results in the lanes where the
// pass loads them from the modules' pair blocks, so they never go through work. Every lane does the
// operations of the engine's module and blocked radix-5 pass in their order.
template <bool Inv>
WYQ_DFT_KERNEL_ALIGN void moduleGroups5(const double* src, double* work, int32_t stride, int32_t count,
                                        const int32_t* offs, const double* tw, const TwMap& map) {
  using V2 = double __attribute__((vector_size(16)));
  const int64_t ls = 2 * int64_t{stride}, js = 5 * ls;  // leg j of a group, input 1 of a module
  Z<double, 2> w[5];
  for (int32_t j = 1; j < 5; ++j) w[j] = blockTw<double, 5, 2, 2>(tw, map, 0, j);
  for (int32_t q = 0; q < count; ++q) {
    const double* s0 = src + 2 * int64_t{offs[q]};
    double* p = work + 20 * int64_t{q};
    Z<double, 2> x[5], y[5];
#pragma GCC unroll 5
    for (int32_t j = 0; j < 5; ++j) {
      V2 a, b;
      memcpy(&a, s0 + j * ls, sizeof a);
      memcpy(&b, s0 + j * ls + js, sizeof b);
      const V2 y0 = addFirst(a, b), y1 = a - b;
      x[j].re.v = __builtin_shufflevector(y0, y1, 0, 2);
      x[j].im.v = __builtin_shufflevector(y0, y1, 1, 3);
      if (j > 0) x[j] = core::twiddle<Inv>(x[j], w[j]);
    }
    smallDft<double, 5, Inv, true>(x, y);
#pragma GCC unroll 5
    for (int32_t k = 0; k < 5; ++k) {
      memcpy(p + 4 * k, &y[k].re.v, sizeof(V2));
      memcpy(p + 4 * k + 2, &y[k].im.v, sizeof(V2));
    }
  }
}

// The top stage: the engine's own out-of-line group (its compiled operand orders), called through its
// address so that it is not compiled again inlined here, where GCC ordered some of its sums otherwise.
template <int R0, bool Inv>
void top(const double* work, double* dst, int32_t l, const double* tw, const TwMap& map) {
  auto g = &group<double, R0, Inv, 2, 2, WorkOut<double, 1>>;
  __asm__("" : "+r"(g));
  g(work, WorkOut<double, 1>{dst}, R0, l, tw, map, nullptr);
}

template <bool Inv>
bool plan(const DftSpec<double>* h, const double* src, double* dst, Wyq8u* buffer) {
  const DftStage* st = h->stages;
  const int32_t r0 = st[0].factor, l0 = st[0].subLen;
  // The 50-point plan only: the 30-point one (radix-3 top stage) ran 0.96 of the engine's walk so.
  if (!h->primeFact || h->lastStage != 1 || st[2].factor != 2 || st[1].factor != 5 || st[1].subLen != 2 ||
      r0 != 5 || l0 != 10)
    return false;
  const TwMap map1 = TwMap::of<double>(5, 2, false), map0 = TwMap::of<double>(r0, l0, false);
  if (map1.kind != TwMap::kBlocked || map0.kind != TwMap::kBlocked) return false;
  const int32_t* offs = h->at<int32_t>(h->blockOffsets);
  int32_t nb = st[1].localGroups, ext[8];
  if (nb == 1) {
    nb = st[1].groups / st[0].groups;
    if (nb > 8 || nb > r0) return false;
    for (int32_t o = 0; o < nb; ++o) ext[o] = offs[0] + o * st[0].groups;
    offs = ext;
  }
  double* work = src == dst ? reinterpret_cast<double*>(buffer) : dst;
  moduleGroups5<Inv>(src, work, st[1].groups, nb, offs, h->at<double>(st[1].twiddles), map1);
  const double* tw0 = h->at<double>(st[0].twiddles);
  top<5, Inv>(work, dst, l0, tw0, map0);
  return true;
}

}  // namespace

bool pairPlan(bool inv, const DftSpec<double>* h, const double* src, double* dst, Wyq8u* buffer) {
  return inv ? plan<true>(h, src, dst, buffer) : plan<false>(h, src, dst, buffer);
}

// The forward recombination's register loop of the double real transforms (fwdRecombine, whose loop holds
// one value a register as a (re, im) pair) two values a pass, k and k + 1 against n - k and n - k - 1,
// their real and imaginary parts in lanes, each lane that loop's operations with the operand order and
// signs its compiled form gives them: with (a, b) = z[k], (c, d) = z[n - k], m = (a - c, b + d),
// U = (a - c) t1 + (b + d) t0, V = (b + d) t1 + (-((a - c) t0)), z[k] = (c + U, (-d) + V),
// z[n - k] = (a + (-U), (-b) + V). k is odd (from 1), so t0 of both values are one 16-byte record of the
// table and t1 the next. Kept here, in an object linked after the engine's, whose functions so keep
// their places (fwdRecombine's own code grows by the call alone).
int32_t recombinePairsFwd(double* x, int32_t n, const double* t) {
  using V2 = double __attribute__((vector_size(16)));
  using U2 = uint64_t __attribute__((vector_size(16)));
  const U2 sg = {uint64_t{1} << 63, uint64_t{1} << 63};
  const auto neg = [&](V2 v) { return reinterpret_cast<V2>(reinterpret_cast<U2>(v) ^ sg); };
  const auto ld = [](const double* p) {
    V2 v;
    memcpy(&v, p, sizeof v);
    return v;
  };
  int32_t k = 1;
  for (; 2 * (k + 1) < n; k += 2) {
    double* zk = x + 2 * k;
    double* zj = x + 2 * (n - k - 1);  // values n - k - 1, n - k
    const V2 p0 = ld(zk), p1 = ld(zk + 2), q0 = ld(zj + 2), q1 = ld(zj);
    const V2 a = __builtin_shufflevector(p0, p1, 0, 2), b = __builtin_shufflevector(p0, p1, 1, 3);
    const V2 c = __builtin_shufflevector(q0, q1, 0, 2), d = __builtin_shufflevector(q0, q1, 1, 3);
    const V2 t0 = ld(t + 2 * (k - 1)), t1 = ld(t + 2 * (k - 1) + 2);
    const V2 mr = subFirst(a, c), mi = addFirst(b, d);
    const V2 u = addFirst(mr * t1, mi * t0), v = addFirst(mi * t1, neg(mr * t0));
    const V2 kr = addFirst(c, u), ki = addFirst(neg(d), v);
    const V2 jr = addFirst(a, neg(u)), ji = addFirst(neg(b), v);
    const V2 k0 = __builtin_shufflevector(kr, ki, 0, 2), k1 = __builtin_shufflevector(kr, ki, 1, 3);
    const V2 j0 = __builtin_shufflevector(jr, ji, 0, 2), j1 = __builtin_shufflevector(jr, ji, 1, 3);
    memcpy(zk, &k0, sizeof k0);
    memcpy(zk + 2, &k1, sizeof k1);
    memcpy(zj + 2, &j0, sizeof j0);
    memcpy(zj, &j1, sizeof j1);
  }
  return k;
}

#endif

}  // namespace pfa
}  // namespace dft
WYQ_NS_END
