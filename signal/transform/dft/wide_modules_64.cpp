// The double plans of the wide layout over 16-point modules whose walk runs in depth-first blocks (7168,
// 12288 .. points): every module formed first, in the order of its first inputs, as the engine forms those
// of its longer transforms, then the walk's stages over them as the engine runs them. Two modules of
// neighbouring first inputs a 256-bit pass, their values (re, im) pairs as loaded: each input of a pass
// is one 32-byte load, where the walk's module runs one transform a pass in 16-byte registers and, in
// depth-first blocks, reads each cache line of the source once for each block it holds values of. Kept in
// a source of its own, so that the engine's objects keep their code and placement.
#include <string.h>

#include "signal/transform/dft/ordered_ops.h"
#include "signal/transform/dft/pfa_complex.h"
#include "signal/transform/dft/prime_core.h"

WYQ_NS_BEGIN
namespace dft {
namespace pfa {

#if WYQ_DFT_WIDE_TABLES
namespace {

using V4 = D4;

// Which operand of each complex sum of core::Scheme16 comes first (where two NaNs meet, an x86 sum keeps
// its first operand's), as the engine's compiled module takes them: 0 as written, 1 the other way round;
// the same for both parts, each of which that module sums in one instruction. Found by running the
// compiled module on modules with two NaNs at every pair of input parts, with infinities, huge values
// and many NaNs, until every bit agreed; each entry flipped alone moves bits there. Sites in the order
// the scheme below forms its sums: a, g, p of the columns q = 0 .. 3; p02, p13, y0, y4; hh, u, the sum
// under v, y2, y10; k, y1, y3, pp, rp, sa, sd, the sums under i1 and i5, s1, s5; y1, y7, y5, y3.
constexpr unsigned char kSwap[36] = {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1,
                                     1, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1};

// Two modules' values packed (re, im) part beside part, the first module in the low 128-bit half: each
// complex sum one instruction on both parts of both modules, as the engine's module takes one.
struct Zp {
  V4 v;
};
template <int S>
__attribute__((always_inline)) inline Zp add(const Zp& a, const Zp& b) {
  if constexpr (kSwap[S]) return {addFirst(b.v, a.v)};
  else return {addFirst(a.v, b.v)};
}
// (Pinned too, as the sums are.)
__attribute__((always_inline)) inline Zp sub(const Zp& a, const Zp& b) { return {subFirst(a.v, b.v)}; }
// -i z = (im, -re) forward, +i z = (-im, re) inverse: an exchange within each half and one negation, as
// the engine's module forms them.
template <bool Inv>
__attribute__((always_inline)) inline Zp rot(const Zp& a) {
  const V4 n = -a.v;
  if constexpr (Inv) return {__builtin_shufflevector(a.v, n, 5, 0, 7, 2)};
  else return {__builtin_shufflevector(a.v, n, 1, 4, 3, 6)};
}
// c z, each part rounded on its own.
__attribute__((always_inline)) inline Zp mul(double c, const Zp& a) {
  const V4 w = {c, c, c, c};
  return {w * a.v};
}

// core::Scheme16 on two modules with the pinned operand orders; inputs x, results y in natural order.
template <bool Inv>
__attribute__((always_inline)) inline void scheme16(const Zp* x, Zp* y) {
  constexpr double c = 0.7071067811865476, cs = 0.9238795325112867, sn = 0.3826834323650898;
  Zp a[4], b[4], g[4], e[4], p[4], m[4];
  const auto col = [&](auto q) {
    constexpr int Q = decltype(q)::value;
    a[Q] = add<3 * Q>(x[Q], x[Q + 8]);
    b[Q] = sub(x[Q], x[Q + 8]);
    g[Q] = add<3 * Q + 1>(x[Q + 4], x[Q + 12]);
    e[Q] = sub(x[Q + 12], x[Q + 4]);
    p[Q] = add<3 * Q + 2>(a[Q], g[Q]);
    m[Q] = sub(a[Q], g[Q]);
  };
  col(std::integral_constant<int, 0>{});
  col(std::integral_constant<int, 1>{});
  col(std::integral_constant<int, 2>{});
  col(std::integral_constant<int, 3>{});
  const Zp p02 = add<12>(p[0], p[2]), p13 = add<13>(p[1], p[3]), d02 = sub(p[0], p[2]);
  const Zp r13 = rot<Inv>(sub(p[1], p[3]));
  y[0] = add<14>(p02, p13);
  y[8] = sub(p02, p13);
  y[4] = add<15>(d02, r13);
  y[12] = sub(d02, r13);
  const Zp cm1 = mul(c, m[1]), cm3 = mul(c, m[3]);
  const Zp gg = sub(cm1, cm3), hh = add<16>(cm1, cm3);
  const Zp u = add<17>(m[0], gg), v = rot<Inv>(add<18>(m[2], hh)), u2 = sub(m[0], gg), v2 = rot<Inv>(sub(m[2], hh));
  y[2] = add<19>(u, v);
  y[14] = sub(u, v);
  y[6] = sub(u2, v2);
  y[10] = add<20>(u2, v2);
  const Zp cb2 = mul(c, b[2]), ce2 = mul(c, e[2]);
  const Zp k = add<21>(cb2, ce2), l = sub(ce2, cb2);
  const Zp y1 = add<22>(mul(cs, b[1]), mul(sn, e[1])), z1 = sub(mul(cs, e[1]), mul(sn, b[1]));
  const Zp y3 = add<23>(mul(sn, b[3]), mul(cs, e[3])), z3 = sub(mul(sn, e[3]), mul(cs, b[3]));
  const Zp pp = add<24>(b[0], k), pm = sub(b[0], k), rp = add<25>(e[0], l), rm = sub(e[0], l);
  const Zp sa = add<26>(y1, y3), sb = sub(y3, y1), sd = add<27>(z1, z3), se = sub(z1, z3);
  // i z is the negation of -i z (forward); the inverse exchanges the two.
  const Zp i1 = rot<!Inv>(add<28>(rp, sd)), i7 = rot<!Inv>(sub(sd, rp));
  const Zp i5 = rot<!Inv>(add<29>(rm, sb)), i3 = rot<!Inv>(sub(sb, rm));
  const Zp s1 = add<30>(pp, sa), s7 = sub(pp, sa), s5 = add<31>(pm, se), s3 = sub(pm, se);
  y[1] = add<32>(s1, i1);
  y[15] = sub(s1, i1);
  y[7] = add<33>(s7, i7);
  y[9] = sub(s7, i7);
  y[5] = add<34>(s5, i5);
  y[11] = sub(s5, i5);
  y[3] = add<35>(s3, i3);
  y[13] = sub(s3, i3);
}

// Two modules whose input k is the (re, im) pairs at q + k ks and q + k ks + 2 (one 32-byte load) into
// their quad blocks at oa and ob (ob null: only the first, its input pairs loaded alone). With stash, the
// next two pairs of each input (the rest of its 64 bytes) are copied to stash + 4 k: where the inputs lie
// a multiple of 4 KB apart (12288 points), their 16 cache lines share one set of the first level's
// cache, and a second pass over the same lines would fetch them again.
template <bool Inv>
__attribute__((always_inline)) inline void two(const double* q, int64_t ks, double* oa, double* ob,
                                               double* stash = nullptr) {
  Zp x[16], y[16];
#pragma GCC unroll 16
  for (int k = 0; k < 16; ++k) {
    const double* e = q + k * ks;
    if (ob) {
      x[k].v = loadD4(e);
      if (stash) {
        const V4 next = loadD4(e + 4);
        memcpy(stash + 4 * k, &next, sizeof next);
      }
    } else {
      double v[4] = {e[0], e[1], e[0], e[1]};
      memcpy(&x[k].v, v, sizeof v);
    }
  }
  scheme16<Inv>(x, y);
  // Results m .. m + 3 of each module as its quad block: the parts of m, m + 1 and of m + 2, m + 3
  // interleaved within the halves, then the halves joined.
#pragma GCC unroll 4
  for (int m = 0; m < 16; m += 4) {
    const V4 r01 = __builtin_shufflevector(y[m].v, y[m + 1].v, 0, 4, 2, 6);
    const V4 i01 = __builtin_shufflevector(y[m].v, y[m + 1].v, 1, 5, 3, 7);
    const V4 r23 = __builtin_shufflevector(y[m + 2].v, y[m + 3].v, 0, 4, 2, 6);
    const V4 i23 = __builtin_shufflevector(y[m + 2].v, y[m + 3].v, 1, 5, 3, 7);
    const V4 ra = __builtin_shufflevector(r01, r23, 0, 1, 4, 5), ia = __builtin_shufflevector(i01, i23, 0, 1, 4, 5);
    memcpy(oa + 2 * m, &ra, sizeof ra);
    memcpy(oa + 2 * m + 4, &ia, sizeof ia);
    if (ob) {
      const V4 rb = __builtin_shufflevector(r01, r23, 2, 3, 6, 7), ib = __builtin_shufflevector(i01, i23, 2, 3, 6, 7);
      memcpy(ob + 2 * m, &rb, sizeof rb);
      memcpy(ob + 2 * m + 4, &ib, sizeof ib);
    }
  }
}

constexpr int32_t kWalk = Limits<double>::walkLimit;

template <bool Inv>
bool plan(const DftSpec<double>* h, const double* src, double* dst, Wyq8u* buffer) {
  const DftStage* st = h->stages;
  const int32_t L = h->lastStage;
  if (L < 1 || st[L + 1].factor != 16 || !h->wideTw) return false;
  using E = Engine<double, Inv, false>;
  const int64_t n = int64_t{st[0].factor} * st[0].subLen, total = st[L + 1].groups;
  // A transform of one block of the walk keeps it (its source stays in the first level's cache); from
  // the engine's own threshold on, it forms the modules first itself. (The walk's module runs each
  // transform alone, so no grouping of the modules into passes can move a bit.)
  if (n <= kWalk || n * 2 * int64_t{sizeof(double)} >= E::kModulesFirstFrom) return false;
  const E e(h, true);
  if (!e.wideLayout()) return false;
  // Out of place the destination is the work area; in place the buffer is.
  double* work = src == dst ? reinterpret_cast<double*>(buffer) : dst;
  // The modules' places as the engine's ordered() gives them: module t (inputs t + k total) is the quad
  // blocks of 16 values from place(t) 16 on.
  const ModuleOrder order = ModuleOrder::ofPlan(st, L);
  ModuleOrder::Cursor place{order};
  int64_t t = 0;
  // Four modules of neighbouring first inputs, two a pass: each input's 64 bytes read once.
  for (; t + 4 <= total; t += 4) {
    alignas(32) double stash[64];
    double* o[4];
    for (int l = 0; l < 4; ++l) o[l] = work + 32 * place.next();
    two<Inv>(src + 2 * t, 2 * total, o[0], o[1], stash);
    two<Inv>(stash, 4, o[2], o[3]);
  }
  for (; t + 2 <= total; t += 2) {
    double* oa = work + 32 * place.next();
    two<Inv>(src + 2 * t, 2 * total, oa, work + 32 * place.next());
  }
  if (t < total) two<Inv>(src + 2 * t, 2 * total, work + 32 * place.next(), nullptr);
  e.innerOverModules(work);
  e.top(work, dst);
  return true;
}

}  // namespace

bool modulesFirst(bool inv, const DftSpec<double>* h, const double* src, double* dst, Wyq8u* buffer) {
  return inv ? plan<true>(h, src, dst, buffer) : plan<false>(h, src, dst, buffer);
}

#endif

}  // namespace pfa
}  // namespace dft
WYQ_NS_END
