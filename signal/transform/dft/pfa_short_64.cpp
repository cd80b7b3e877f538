// The 4-point modules of the short double plans (two radix-3 or radix-5 stages over 4-point modules: 36,
// 60 and 100 points) into the wide layout, in a source of their own so that the engine's other functions
// keep their placement.
#include <string.h>

#include "signal/transform/dft/ordered_ops.h"
#include "signal/transform/dft/pfa_complex.h"

WYQ_NS_BEGIN
namespace dft {
namespace pfa {

#if WYQ_DFT_WIDE_TABLES
namespace {

using V2 = double __attribute__((vector_size(16)));
using V4 = D4;

__attribute__((always_inline)) inline V2 ld2(const double* p) {
  V2 v;
  memcpy(&v, p, sizeof v);
  return v;
}

// Module (b, q)'s input j is value b + nb q + j nb cnt (b < nb, q < cnt), its four results the quad block
// b cnt + q. The modules of neighbouring blocks b, b + 1 and the same q read neighbouring values, one
// 32-byte load an input (module b in the low half); where nb is odd the last block's modules pair up as q,
// q + 1 from two 16-byte loads. Every part takes smallDft<4>'s operations as modules4Quad forms them
// (b + e and b - e the halves of b + (d.im, d.re) and b - (d.im, d.re)), each sum in the operand order
// of that function's compiled passes: x2 + x0 in its two-module passes and x0 + x2 in the lone module
// that ends an odd count; x1 + x3, a + g and b + (d.im, d.re) in both.
template <bool Inv>
__attribute__((always_inline)) inline void pairOf(const V4* x, double* o0, double* o1) {
  const V4 a = addFirst(x[2], x[0]), bb = x[0] - x[2], g = addFirst(x[1], x[3]), d = x[1] - x[3];
  const V4 ds = __builtin_shufflevector(d, d, 1, 0, 3, 2);
  const V4 pl = addFirst(bb, ds), mi = bb - ds;
  const V4 y0 = addFirst(a, g), y2 = a - g;
  // Result 1 is (pl.re, mi.im) and result 3 (mi.re, pl.im) forward, the other way round inverse.
  const V4 u = __builtin_shufflevector(y0, Inv ? mi : pl, 0, 4, 2, 6), v = __builtin_shufflevector(y2, Inv ? pl : mi, 0, 4, 2, 6);
  const V4 s = __builtin_shufflevector(y0, Inv ? pl : mi, 1, 5, 3, 7), t = __builtin_shufflevector(y2, Inv ? mi : pl, 1, 5, 3, 7);
  const V4 r0 = __builtin_shufflevector(u, v, 0, 1, 4, 5), i0 = __builtin_shufflevector(s, t, 0, 1, 4, 5);
  const V4 r1 = __builtin_shufflevector(u, v, 2, 3, 6, 7), i1 = __builtin_shufflevector(s, t, 2, 3, 6, 7);
  memcpy(o0, &r0, sizeof r0);
  memcpy(o0 + 4, &i0, sizeof i0);
  memcpy(o1, &r1, sizeof r1);
  memcpy(o1 + 4, &i1, sizeof i1);
}

template <bool Inv>
__attribute__((always_inline)) inline void lone(const double* p, int64_t js, double* o) {
  const V2 x[4] = {ld2(p), ld2(p + js), ld2(p + 2 * js), ld2(p + 3 * js)};
  const V2 g = addFirst(x[1], x[3]), d = x[1] - x[3], a = addFirst(x[0], x[2]), bb = x[0] - x[2];
  const V2 ds = __builtin_shufflevector(d, d, 1, 0);
  const V2 pl = addFirst(bb, ds), mi = bb - ds;
  const V2 pe = __builtin_shufflevector(pl, mi, 0, 3), me = __builtin_shufflevector(mi, pl, 0, 3);
  const V2 y0 = addFirst(a, g), y2 = a - g, y1 = Inv ? me : pe, y3 = Inv ? pe : me;
  const V2 r01 = __builtin_shufflevector(y0, y1, 0, 2), r23 = __builtin_shufflevector(y2, y3, 0, 2);
  const V2 i01 = __builtin_shufflevector(y0, y1, 1, 3), i23 = __builtin_shufflevector(y2, y3, 1, 3);
  memcpy(o, &r01, sizeof r01);
  memcpy(o + 2, &r23, sizeof r23);
  memcpy(o + 4, &i01, sizeof i01);
  memcpy(o + 6, &i23, sizeof i23);
}

template <bool Inv>
void modules(const double* src, double* dst, int32_t nb, int32_t cnt) {
  const int64_t js = 2 * int64_t{nb} * cnt;
  int32_t b = 0;
  for (; b + 2 <= nb; b += 2)
    for (int32_t q = 0; q < cnt; ++q) {
      const double* p = src + 2 * (b + int64_t{nb} * q);
      const V4 x[4] = {loadD4(p), loadD4(p + js), loadD4(p + 2 * js), loadD4(p + 3 * js)};
      pairOf<Inv>(x, dst + 8 * (int64_t{b} * cnt + q), dst + 8 * (int64_t{b + 1} * cnt + q));
    }
  if (b == nb) return;
  // The last block: its modules q, q + 1 a pass (both of its quad blocks neighbours), the last alone.
  double* o = dst + 8 * int64_t{b} * cnt;
  int32_t q = 0;
  for (; q + 2 <= cnt; q += 2, o += 16) {
    const double* p = src + 2 * (b + int64_t{nb} * q);
    const auto join = [&](int j) {
      return __builtin_shufflevector(ld2(p + j * js), ld2(p + j * js + 2 * nb), 0, 1, 2, 3);
    };
    const V4 x[4] = {join(0), join(1), join(2), join(3)};
    pairOf<Inv>(x, o, o + 8);
  }
  if (q < cnt) lone<Inv>(src + 2 * (b + int64_t{nb} * q), js, o);
}

// The whole short plan (Engine::twoStages without the engine): the modules, then stage 1 in place over
// the r0 groups of sub-length 4, then the top stage into dst, the same kernels on the same data.
template <bool Inv, int R1, int R0>
void plan(const DftSpec<double>* h, const double* src, double* work, double* dst) {
  const DftStage* st = h->stages;
  modules<Inv>(src, work, R0, R1);
  const bool wideTw = h->wideTw != 0;
  const double* tw1 = h->at<double>(st[1].twiddles);
  const TwMap map1 = TwMap::of<double>(R1, st[1].subLen, false, wideTw);
  if (wideRecords<double>(map1)) groupRun<double, R1, Inv, 4, 4>(R1, st[1].subLen, R0, work, work, tw1, map1, nullptr);
  else groupRun<double, R1, Inv, 4, 2>(R1, st[1].subLen, R0, work, work, tw1, map1, nullptr);
  const double* tw0 = h->at<double>(st[0].twiddles);
  const TwMap map0 = TwMap::of<double>(R0, st[0].subLen, false, wideTw);
  const WorkOut<double, 1> out{dst};
  if (wideRecords<double>(map0)) group<double, R0, Inv, 4, 4>(work, out, R0, st[0].subLen, tw0, map0, nullptr);
  else group<double, R0, Inv, 4, 2>(work, out, R0, st[0].subLen, tw0, map0, nullptr);
}

template <bool Inv>
bool planOf(const DftSpec<double>* h, const double* src, double* work, double* dst) {
  const DftStage* st = h->stages;
  if (!Engine<double, Inv, false>::twoStagePlan(h) || st[2].factor != 4 || st[1].localGroups != st[0].factor ||
      st[1].groups != st[0].factor)
    return false;
  const int32_t* offs = h->at<int32_t>(h->blockOffsets);
  for (int32_t b = 0; b < st[0].factor; ++b)
    if (offs[b] != b) return false;
  // A radix-3 top stage (36 points) stays in the engine: its group compiled here kept other NaNs where
  // two meet.
  if (st[0].factor != 5) return false;
  if (st[1].factor == 3) plan<Inv, 3, 5>(h, src, work, dst);
  else plan<Inv, 5, 5>(h, src, work, dst);
  return true;
}

}  // namespace

void shortModules4(bool inv, const double* src, double* dst, int32_t nb, int32_t cnt) {
  if (inv) modules<true>(src, dst, nb, cnt);
  else modules<false>(src, dst, nb, cnt);
}

bool shortPlan(bool inv, const DftSpec<double>* h, const double* src, double* dst, Wyq8u* buffer) {
  double* work = src == dst ? reinterpret_cast<double*>(buffer) : dst;
  return inv ? planOf<true>(h, src, work, dst) : planOf<false>(h, src, work, dst);
}
#endif

}  // namespace pfa
}  // namespace dft
WYQ_NS_END
