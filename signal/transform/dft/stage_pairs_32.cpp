// The float 50-point plan (2-point modules, a radix-5 stage of sub-length 2, the radix-5 top stage of
// sub-length 10; the half length of the 100-point real transforms) on its interleaved data as loaded: each
// complex value stays a (re, im) pair, four of them a 256-bit register, where the engine's walk gathers
// the parts into lanes and scatters them back. Kept in a source of its own, so that the engine's other
// functions keep their code and placement.
#include <string.h>

#include "signal/transform/dft/ordered_ops.h"
#include "signal/transform/dft/pfa_complex.h"

WYQ_NS_BEGIN
namespace dft {
namespace pfa {

#if WYQ_DFT_WIDE_TABLES
namespace {

using V8 = float __attribute__((vector_size(32)));
using V4 = float __attribute__((vector_size(16)));

// The operand order of every sum of the walk's compiled kernels for this plan, part by part (1: the
// operand the source writes first is the instruction's first, whose NaN survives where two meet; the
// walk's passes of different widths were compiled with different orders). They were found by running
// both on values with two different NaNs at every pair of input positions and with many NaNs, until
// every result bit agreed. A kernel's sites from its base: 0-1 a1 = x1 + x4 (re, im), 2-3 a2 = x2 + x3,
// 4-5 x0 + a1, 6-7 that + a2, 8-9 c1 a1 + x0, 10-11 that + c2 a2, 12-13 c2 a1 + x0, 14-15 that + c1 a2,
// 16-17 s1 b1 + s2 b2, 18-19 t1 + (P.im, P.re), 20-21 t2 + (Q.im, Q.re), 22-25 the twiddle sum of legs
// 1-4 (forward the imaginary part w.re x.im + w.im x.re, inverse the real part w.re x.re + w.im x.im),
// 26-27 Q = s2 b1 - s1 b2 (0: formed as (-s1) b2 + s2 b1). The modules' sum x0 + x1 at 0-1 (the walk's
// passes of four) and 2-3 (its lone last module).
constexpr unsigned char kOrd[256] = {
    // forward, modules: passes of four, the lone last module (0)
    0, 0, 0, 0,
    // forward, stage 1, pairs of groups (4)
    1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0,
    1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1,
    // forward, stage 1, the lone last group (32)
    1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 1, 1,
    // forward, top stage, four columns (60)
    1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0,
    1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1,
    // forward, top stage, the last two columns (88)
    0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // (no sites)
    // inverse, modules: passes of four, the lone last module (128)
    0, 0, 0, 0,
    // inverse, stage 1, pairs of groups (132)
    1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0,
    1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1,
    // inverse, stage 1, the lone last group (160)
    1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 0, 1, 0, 1, 0, 0, 0, 0, 1, 1,
    // inverse, top stage, four columns (188)
    1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0,
    1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1,
    // inverse, top stage, the last two columns (216)
    0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // (no sites)
};
#define WYQ_ORD(i) (kOrd[i] != 0)

constexpr int kMod = 0, kStagePair = 4, kStageLone = 32, kTopFour = 60, kTopTwo = 88, kInv = 128;

template <class V>
__attribute__((always_inline)) inline V evenOdd(V e, V o) {
  if constexpr (sizeof(V) == 32) return __builtin_shufflevector(e, o, 0, 9, 2, 11, 4, 13, 6, 15);
  else return __builtin_shufflevector(e, o, 0, 5, 2, 7);
}
// (im, re) of every pair.
template <class V>
__attribute__((always_inline)) inline V swapPairs(V a) {
  if constexpr (sizeof(V) == 32) return __builtin_shufflevector(a, a, 1, 0, 3, 2, 5, 4, 7, 6);
  else return __builtin_shufflevector(a, a, 1, 0, 3, 2);
}
// a + b, the real parts with a first where fr, the imaginary parts where fi.
template <class V>
__attribute__((always_inline)) inline V sum(V a, V b, bool fr, bool fi) {
  if (fr == fi) return fr ? addFirst(a, b) : addFirst(b, a);
  const V ab = addFirst(a, b), ba = addFirst(b, a);
  return fr ? evenOdd(ab, ba) : evenOdd(ba, ab);
}
#define WYQ_SUM(a, b, i) sum((a), (b), WYQ_ORD(i), WYQ_ORD((i) + 1))

// x times the twiddle w (wr, wi each duplicated across its pair): forward (wr xr - wi xi, wr xi + wi xr),
// inverse (wr xr + wi xi, wr xi - wi xr); s the site of the sum.
template <bool Inv, class V>
__attribute__((always_inline)) inline V twiddle(V x, V wr, V wi, int s) {
  const V a = x * wr, b = swapPairs(x) * wi;
  const bool f = WYQ_ORD(s);
  const V ab = f ? addFirst(a, b) : addFirst(b, a), d = a - b;
  return Inv ? evenOdd(ab, d) : evenOdd(d, ab);
}

// a - s1 b (s1 < 0), as a + (-s1) b where the site's part takes b first: the same value (x - y is
// x + (-y) exactly), and where two NaNs meet the one of the operand first.
template <class V>
__attribute__((always_inline)) inline V diff5(V a, V b, int s) {
  constexpr float s1 = K<float>::s1, n1 = -K<float>::s1;
  const bool fr = WYQ_ORD(s), fi = WYQ_ORD(s + 1);
  if (fr && fi) return a - s1 * b;
  if (!fr && !fi) return addFirst(n1 * b, a);
  const V d = a - s1 * b, e = addFirst(n1 * b, a);
  return fr ? evenOdd(d, e) : evenOdd(e, d);
}

// The radix-5 kernel of the interleaved stages (smallDft<5> unblocked) on x (twiddled), results into y in
// natural order; o the kernel's first site.
template <bool Inv, class V>
__attribute__((always_inline)) inline void dft5(const V* x, V* y, int o) {
  using C = K<float>;
  const V a1 = WYQ_SUM(x[1], x[4], o), b1 = x[1] - x[4], a2 = WYQ_SUM(x[2], x[3], o + 2), b2 = x[2] - x[3];
  y[0] = WYQ_SUM(WYQ_SUM(x[0], a1, o + 4), a2, o + 6);
  const V t1 = WYQ_SUM(WYQ_SUM(C::c1 * a1, x[0], o + 8), C::c2 * a2, o + 10);
  const V t2 = WYQ_SUM(WYQ_SUM(C::c2 * a1, x[0], o + 12), C::c1 * a2, o + 14);
  const V p = swapPairs(WYQ_SUM(C::s1 * b1, C::s2 * b2, o + 16)), q = swapPairs(diff5(C::s2 * b1, b2, o + 26));
  // t - (-i P) = (t.re - P.im, t.im + P.re), t + (-i P) = (t.re + P.im, t.im - P.re).
  const V s1 = WYQ_SUM(t1, p, o + 18), d1 = t1 - p, s2 = WYQ_SUM(t2, q, o + 20), d2 = t2 - q;
  y[Inv ? 4 : 1] = evenOdd(d1, s1);
  y[Inv ? 1 : 4] = evenOdd(s1, d1);
  y[Inv ? 3 : 2] = evenOdd(d2, s2);
  y[Inv ? 2 : 3] = evenOdd(s2, d2);
}

template <class V>
__attribute__((always_inline)) inline V load(const float* p) {
  V v;
  memcpy(&v, p, sizeof v);
  return v;
}
template <class V>
__attribute__((always_inline)) inline void store(float* p, V v) {
  memcpy(p, &v, sizeof v);
}
// The 16 bytes at lo and at hi, one register.
__attribute__((always_inline)) inline V8 load2(const float* lo, const float* hi) {
  const V4 a = load<V4>(lo), b = load<V4>(hi);
  return __builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7);
}
__attribute__((always_inline)) inline void store2(float* lo, float* hi, V8 v) {
  store(lo, __builtin_shufflevector(v, v, 0, 1, 2, 3));
  store(hi, __builtin_shufflevector(v, v, 4, 5, 6, 7));
}
// The real and imaginary parts of a pair record (wr0, wi0, wr1, wi1 ..) each across its pair.
template <class V>
__attribute__((always_inline)) inline void dup(V w, V& wr, V& wi) {
  if constexpr (sizeof(V) == 32) {
    wr = __builtin_shufflevector(w, w, 0, 0, 2, 2, 4, 4, 6, 6);
    wi = __builtin_shufflevector(w, w, 1, 1, 3, 3, 5, 5, 7, 7);
  } else {
    wr = __builtin_shufflevector(w, w, 0, 0, 2, 2);
    wi = __builtin_shufflevector(w, w, 1, 1, 3, 3);
  }
}

// The 2-point modules as Engine::module takes them over the plan's blocks 0 .. 4 (offsets 0, 1, .., stride
// 5): module g = 5 b + q reads its inputs at elements b + 5 q and b + 5 q + 25 and writes its results 0
// and 1 to elements 2 g and 2 g + 1. The modules of blocks 0-3 at one q read neighbouring values, one
// 32-byte load an input for four of them; block 4's one at a time. (The walk's passes of four modules and
// its lone last one, g = 24, are sites of their own.)
template <bool Inv>
void modules2(const float* src, float* work) {
  constexpr int o = Inv ? kInv : 0;
  for (int q = 0; q < 5; ++q) {
    const float* p = src + 10 * q;
    const V8 x0 = load<V8>(p), x1 = load<V8>(p + 50);
    const V8 y0 = WYQ_SUM(x0, x1, o + kMod), y1 = x0 - x1;
    // (y0, y1) of blocks 0 and 1, then of blocks 2 and 3.
    const V8 u = __builtin_shufflevector(y0, y1, 0, 1, 8, 9, 2, 3, 10, 11);
    const V8 v = __builtin_shufflevector(y0, y1, 4, 5, 12, 13, 6, 7, 14, 15);
    store2(work + 4 * q, work + 4 * (5 + q), u);
    store2(work + 4 * (10 + q), work + 4 * (15 + q), v);
  }
  for (int q = 0; q < 5; ++q) {
    using V2 = float __attribute__((vector_size(8)));
    const V2 a = load<V2>(src + 2 * (4 + 5 * q)), b = load<V2>(src + 2 * (29 + 5 * q));
    const V4 x0 = __builtin_shufflevector(a, a, 0, 1, 0, 1), x1 = __builtin_shufflevector(b, b, 0, 1, 0, 1);
    const int s = o + kMod + (q == 4 ? 2 : 0);
    const V4 y0 = WYQ_SUM(x0, x1, s), y1 = x0 - x1;
    store(work + 4 * (20 + q), __builtin_shufflevector(y0, y1, 0, 1, 4, 5));
  }
}

// Stage 1: count radix-5 groups of sub-length 2, in place; group q's leg j is the 16 bytes at
// 20 q + 4 j (columns 0 and 1), every group twiddled by the same pair records (tw + 4 (j - 1)). Two
// groups a register, a last odd one alone.
template <bool Inv>
void stage1(float* work, int32_t count, const float* tw) {
  constexpr int o = Inv ? kInv : 0;
  V8 wr[5], wi[5];
  for (int j = 1; j < 5; ++j) {
    const V4 r = load<V4>(tw + 4 * (j - 1));
    dup(V8(__builtin_shufflevector(r, r, 0, 1, 2, 3, 0, 1, 2, 3)), wr[j], wi[j]);
  }
  int32_t q = 0;
  for (; q + 2 <= count; q += 2) {
    float* p = work + 20 * int64_t{q};
    V8 x[5], y[5];
    x[0] = load2(p, p + 20);
#pragma GCC unroll 4
    for (int j = 1; j < 5; ++j) x[j] = twiddle<Inv>(load2(p + 4 * j, p + 20 + 4 * j), wr[j], wi[j], o + kStagePair + 21 + j);
    dft5<Inv>(x, y, o + kStagePair);
    // Results 0 and 1, 2 and 3 of a group side by side: the top stage loads them as one register each
    // (a load of two separate stores would wait for both to retire).
    store(p, __builtin_shufflevector(y[0], y[1], 0, 1, 2, 3, 8, 9, 10, 11));
    store(p + 8, __builtin_shufflevector(y[2], y[3], 0, 1, 2, 3, 8, 9, 10, 11));
    store(p + 20, __builtin_shufflevector(y[0], y[1], 4, 5, 6, 7, 12, 13, 14, 15));
    store(p + 28, __builtin_shufflevector(y[2], y[3], 4, 5, 6, 7, 12, 13, 14, 15));
    store2(p + 16, p + 36, y[4]);
  }
  if (q < count) {
    float* p = work + 20 * int64_t{q};
    V4 x[5], y[5];
    x[0] = load<V4>(p);
#pragma GCC unroll 4
    for (int j = 1; j < 5; ++j) {
      const V4 r = load<V4>(tw + 4 * (j - 1));
      V4 a, b;
      dup(r, a, b);
      x[j] = twiddle<Inv>(load<V4>(p + 4 * j), a, b, o + kStageLone + 21 + j);
    }
    dft5<Inv>(x, y, o + kStageLone);
    store(p, __builtin_shufflevector(y[0], y[1], 0, 1, 2, 3, 4, 5, 6, 7));
    store(p + 8, __builtin_shufflevector(y[2], y[3], 0, 1, 2, 3, 4, 5, 6, 7));
    store(p + 16, y[4]);
  }
}

// The top stage: one radix-5 group of sub-length 10 from work into dst (may be work); column c of leg j
// at element 10 j + c, twiddled by the pair record of columns c and c + 1 (tw + 16 (c / 2) + 4 (j - 1)).
// Columns 0-3 and 4-7 a register each, 8 and 9 half of one.
template <bool Inv>
void top(const float* work, float* dst, const float* tw) {
  constexpr int o = Inv ? kInv : 0;
  for (int c = 0; c < 8; c += 4) {
    V8 x[5], y[5];
    x[0] = load<V8>(work + 2 * c);
#pragma GCC unroll 4
    for (int j = 1; j < 5; ++j) {
      V8 a, b;
      dup(load2(tw + 8 * c + 4 * (j - 1), tw + 8 * c + 16 + 4 * (j - 1)), a, b);
      x[j] = twiddle<Inv>(load<V8>(work + 20 * j + 2 * c), a, b, o + kTopFour + 21 + j);
    }
    dft5<Inv>(x, y, o + kTopFour);
#pragma GCC unroll 5
    for (int k = 0; k < 5; ++k) store(dst + 20 * k + 2 * c, y[k]);
  }
  V4 x[5], y[5];
  x[0] = load<V4>(work + 16);
#pragma GCC unroll 4
  for (int j = 1; j < 5; ++j) {
    V4 a, b;
    dup(load<V4>(tw + 64 + 4 * (j - 1)), a, b);
    x[j] = twiddle<Inv>(load<V4>(work + 20 * j + 16), a, b, o + kTopTwo + 21 + j);
  }
  dft5<Inv>(x, y, o + kTopTwo);
#pragma GCC unroll 5
  for (int k = 0; k < 5; ++k) store(dst + 20 * k + 16, y[k]);
}

template <bool Inv>
bool plan(const DftSpec<float>* h, const float* src, float* dst, Wyq8u* buffer) {
  const DftStage* st = h->stages;
  if (!h->primeFact || h->lastStage != 1 || st[2].factor != 2 || st[1].factor != 5 || st[1].subLen != 2 ||
      st[0].factor != 5 || st[0].subLen != 10)
    return false;
  const TwMap map1 = TwMap::of<float>(5, 2, false), map0 = TwMap::of<float>(5, 10, false);
  if (map1.kind != TwMap::kPair2 || map0.kind != TwMap::kPair2 || map0.nq != 4) return false;
  // The blocks of level 0 as the engine's pass takes them: the plan's own offsets where stage 1 has more
  // than one local group, else one block a group of stage 0's sub-transforms, st[0].groups values apart.
  const int32_t* offs = h->at<int32_t>(h->blockOffsets);
  int32_t nb = st[1].localGroups, ext[8];
  if (nb == 1) {
    nb = st[1].groups / st[0].groups;
    if (nb > 8) return false;
    for (int32_t b = 0; b < nb; ++b) ext[b] = offs[0] + b * st[0].groups;
    offs = ext;
  }
  if (nb != 5 || st[1].groups != 5) return false;
  for (int32_t b = 0; b < nb; ++b)
    if (offs[b] != b) return false;
  float* work = src == dst ? reinterpret_cast<float*>(buffer) : dst;
  modules2<Inv>(src, work);
  stage1<Inv>(work, nb, h->at<float>(st[1].twiddles));
  top<Inv>(work, dst, h->at<float>(st[0].twiddles));
  return true;
}

}  // namespace

bool pairPlan(bool inv, const DftSpec<float>* h, const float* src, float* dst, Wyq8u* buffer) {
  return inv ? plan<true>(h, src, dst, buffer) : plan<false>(h, src, dst, buffer);
}

#elif WYQ_DFT_QUAD_MODULES
namespace {

using V4 = float __attribute__((vector_size(16)));

// The plan in the 16-byte x86-64 build: the 2-point modules as Engine::module takes them over the blocks
// 0 .. 4 (offsets 0, 1, .., stride 5; module g = 5 b + q reads elements b + 5 q and b + 5 q + 25 and writes
// its results 0 and 1 to elements 2 g and 2 g + 1), blocks 0 and 1, 2 and 3 one 16-byte load an input, the
// sum in the operand order the engine's compiled module gives it (input 0 first; input 1 first in its lone
// last module, g = 24); then the engine's own stage-1 and top-stage
// functions, called through their addresses (so that they are not compiled again inlined here, with
// other operand orders), without the walk's dispatch around them.
void modules2(const float* src, float* work) {
  using V2 = float __attribute__((vector_size(8)));
  for (int q = 0; q < 5; ++q) {
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
      V4 x0, x1;
      memcpy(&x0, src + 10 * q + 4 * h, sizeof x0);
      memcpy(&x1, src + 10 * q + 4 * h + 50, sizeof x1);
      const V4 y0 = addFirst(x0, x1), y1 = x0 - x1;
      const V4 a = __builtin_shufflevector(y0, y1, 0, 1, 4, 5), b = __builtin_shufflevector(y0, y1, 2, 3, 6, 7);
      memcpy(work + 4 * (10 * h + q), &a, sizeof a);
      memcpy(work + 4 * (10 * h + q + 5), &b, sizeof b);
    }
    V2 a, b;
    memcpy(&a, src + 2 * (4 + 5 * q), sizeof a);
    memcpy(&b, src + 2 * (29 + 5 * q), sizeof b);
    const V4 x0 = __builtin_shufflevector(a, a, 0, 1, 0, 1), x1 = __builtin_shufflevector(b, b, 0, 1, 0, 1);
    const V4 y0 = q < 4 ? addFirst(x0, x1) : addFirst(x1, x0), y1 = x0 - x1;  // the last module input 1 first
    const V4 r = __builtin_shufflevector(y0, y1, 0, 1, 4, 5);
    memcpy(work + 4 * (20 + q), &r, sizeof r);
  }
}

template <bool Inv>
bool plan(const DftSpec<float>* h, const float* src, float* dst, Wyq8u* buffer) {
  const DftStage* st = h->stages;
  if (!h->primeFact || h->lastStage != 1 || st[2].factor != 2 || st[1].factor != 5 || st[1].subLen != 2 ||
      st[0].factor != 5 || st[0].subLen != 10)
    return false;
  const TwMap map1 = TwMap::of<float>(5, 2, false), map0 = TwMap::of<float>(5, 10, false);
  if (map1.kind != TwMap::kPair2 || map0.kind != TwMap::kPair2) return false;
  const int32_t* offs = h->at<int32_t>(h->blockOffsets);
  int32_t nb = st[1].localGroups, ext[8];
  if (nb == 1) {
    nb = st[1].groups / st[0].groups;
    if (nb > 8) return false;
    for (int32_t b = 0; b < nb; ++b) ext[b] = offs[0] + b * st[0].groups;
    offs = ext;
  }
  if (nb != 5 || st[1].groups != 5) return false;
  for (int32_t b = 0; b < nb; ++b)
    if (offs[b] != b) return false;
  float* work = src == dst ? reinterpret_cast<float*>(buffer) : dst;
  modules2(src, work);
  auto stage = &twoColumnStage<float, 5, Inv>;
  auto top = &interleaved<float, 5, Inv, false, WorkOut<float, 1>>;
  __asm__("" : "+r"(stage), "+r"(top));
  stage(work, work, nb, h->at<float>(st[1].twiddles), map1);
  top(work, WorkOut<float, 1>{dst}, 5, 10, h->at<float>(st[0].twiddles), map0, nullptr);
  return true;
}

}  // namespace

bool pairPlan(bool inv, const DftSpec<float>* h, const float* src, float* dst, Wyq8u* buffer) {
  return inv ? plan<true>(h, src, dst, buffer) : plan<false>(h, src, dst, buffer);
}

#endif

}  // namespace pfa
}  // namespace dft
WYQ_NS_END
