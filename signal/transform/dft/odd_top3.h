// The double complex plans of odd length whose top stage is radix 3 over written stages and modules (3003
// = 3 x 7 x 11 x 13 points ..): the engine's walk as it runs, then the top stage four columns a 256-bit
// pass (x86-64 AVX2; two a 16-byte pass in the x86-64 SSSE3 build) with each pass's twiddles read from
// its records, where the engine runs two columns a 16-byte pass (its sub-length is odd, so the data stay
// interleaved) and finds each lane's twiddles through the table map's per-column index and its switch on
// the record kind. Each build compiles them in a source of its own (odd_top3_64.cpp, top3_pairs_64.cpp),
// placed where the library's other rows kept their speed, so that the engine's objects keep their code and
// placement.
#ifndef WYQ_SIGNAL_TRANSFORM_DFT_ODD_TOP3_H
#define WYQ_SIGNAL_TRANSFORM_DFT_ODD_TOP3_H

#include <string.h>

#include "signal/transform/dft/ordered_ops.h"
#include "signal/transform/dft/pfa_complex.h"

#if WYQ_DFT_WIDE_TABLES || WYQ_DFT_QUAD_MODULES
WYQ_NS_BEGIN
namespace dft {
namespace pfa {
namespace top3 {


using V2 = double __attribute__((vector_size(16)));
#if WYQ_DFT_WIDE_TABLES
using V4 = D4;
#endif
// The build's compiled order of x0 and h s in t = x0 + h s (the other sums are alike in both builds).
constexpr bool kHsFirst = !WYQ_DFT_WIDE_TABLES;

template <class V>
__attribute__((always_inline)) inline V bcast(double c) {
  if constexpr (sizeof(V) == 16) return V{c, c};
  else return V{c, c, c, c};
}

// Lanes of the columns c .. c + |V| - 1 (c odd) of one part of a twiddle of the radix-3 odd-sub-length
// records (TwMap::kPairOdd): the column pairs (1, 2), (3, 4), .. each hold re, re, im, im of branch 1,
// then of branch 2, 4 values past the table's head; p is a pair's first value of the part.
template <class V>
__attribute__((always_inline)) inline V twLanes(const double* p) {
  V2 a;
  memcpy(&a, p, sizeof a);
  if constexpr (sizeof(V) == 16) {
    return a;
  } else {
#if WYQ_DFT_WIDE_TABLES
    V2 b;
    memcpy(&b, p + 8, sizeof b);
    return __builtin_shufflevector(a, b, 0, 1, 2, 3);
#endif
  }
}

// Columns c .. c + |V| - 1 of one part, from interleaved values at p (|V| (re, im) pairs).
template <class V>
__attribute__((always_inline)) inline void loadParts(const double* p, V& re, V& im) {
  if constexpr (sizeof(V) == 16) {
    V2 a, b;
    memcpy(&a, p, sizeof a);
    memcpy(&b, p + 2, sizeof b);
    re = __builtin_shufflevector(a, b, 0, 2), im = __builtin_shufflevector(a, b, 1, 3);
  } else {
#if WYQ_DFT_WIDE_TABLES
    // (c, c + 2) and (c + 1, c + 3) joined, then in-lane unpacking: no shuffle crosses the halves.
    V2 a, b, e, f;
    memcpy(&a, p, sizeof a);
    memcpy(&b, p + 2, sizeof b);
    memcpy(&e, p + 4, sizeof e);
    memcpy(&f, p + 6, sizeof f);
    const V4 ac = __builtin_shufflevector(a, e, 0, 1, 2, 3), bd = __builtin_shufflevector(b, f, 0, 1, 2, 3);
    re = __builtin_shufflevector(ac, bd, 0, 4, 2, 6), im = __builtin_shufflevector(ac, bd, 1, 5, 3, 7);
#endif
  }
}
template <class V>
__attribute__((always_inline)) inline void storeParts(double* p, const V& re, const V& im) {
  if constexpr (sizeof(V) == 16) {
    const V2 a = __builtin_shufflevector(re, im, 0, 2), b = __builtin_shufflevector(re, im, 1, 3);
    memcpy(p, &a, sizeof a);
    memcpy(p + 2, &b, sizeof b);
  } else {
#if WYQ_DFT_WIDE_TABLES
    const V4 lo = __builtin_shufflevector(re, im, 0, 4, 2, 6), hi = __builtin_shufflevector(re, im, 1, 5, 3, 7);
    const V4 a = __builtin_shufflevector(lo, hi, 0, 1, 4, 5), b = __builtin_shufflevector(lo, hi, 2, 3, 6, 7);
    memcpy(p, &a, sizeof a);
    memcpy(p + 4, &b, sizeof b);
#endif
  }
}

// Columns c .. c + |V| - 1 (c odd) of the top stage: inputs k at src + 2 (k L + c), results k at
// dst + 2 (k L + c), all inputs read before a result is stored (dst may be src). Every lane takes the
// operations of the engine's lone column of smallDft<3> over twiddled inputs, with the operand order of
// each sum as GCC compiled the engine's passes of two columns (read from its code in both directions,
// where two NaNs meet a sum keeps its first operand's): the twiddle's sum wr xi + wi xr (forward; inverse
// wr xr + wi xi) of input 1 as written, of input 2 the other way round; s = x2 + x1; x0 first in x0 + s
// and (AVX2 build; h s in the SSSE3 one) in x0 + h s; t first in the results' sums, whose -(k3 d.re) is
// folded into them.
template <bool Inv, class V>
__attribute__((always_inline)) inline void columns3(const double* src, double* dst, int64_t Lv, const double* rec) {
  V r[3], i[3];
  loadParts<V>(src, r[0], i[0]);
  loadParts<V>(src + Lv, r[1], i[1]);
  loadParts<V>(src + 2 * Lv, r[2], i[2]);
  // Branch j's parts: re at rec + 4 (j - 1), im 2 further.
  for (int j = 1; j < 3; ++j) {
    const V wr = twLanes<V>(rec + 4 * (j - 1)), wi = twLanes<V>(rec + 4 * (j - 1) + 2);
    const V rr = wr * r[j], ii = wi * i[j], ri = wr * i[j], ir = wi * r[j];
    if constexpr (Inv) {
      r[j] = j == 1 ? addFirst(rr, ii) : addFirst(ii, rr);
      i[j] = subFirst(ri, ir);
    } else {
      r[j] = subFirst(rr, ii);
      i[j] = j == 1 ? addFirst(ri, ir) : addFirst(ir, ri);
    }
  }
  const V h = bcast<V>(K<double>::h), k3 = bcast<V>(K<double>::k3);
  const V sr = addFirst(r[2], r[1]), si = addFirst(i[2], i[1]);
  const V dr = subFirst(r[1], r[2]), di = subFirst(i[1], i[2]);
  const V y0r = addFirst(r[0], sr), y0i = addFirst(i[0], si);
  const V tr = kHsFirst ? addFirst(h * sr, r[0]) : addFirst(r[0], h * sr);
  const V ti = kHsFirst ? addFirst(h * si, i[0]) : addFirst(i[0], h * si);
  const V kr = k3 * dr, ki = k3 * di;
  // t - u = (t.re - k3 d.im, t.im + k3 d.re), t + u = (t.re + k3 d.im, t.im - k3 d.re).
  const V mr = subFirst(tr, ki), mi = addFirst(ti, kr), pr = addFirst(tr, ki), pi = subFirst(ti, kr);
  storeParts<V>(dst, y0r, y0i);
  storeParts<V>(dst + Lv * (Inv ? 2 : 1), mr, mi);
  storeParts<V>(dst + Lv * (Inv ? 1 : 2), pr, pi);
}

// Column 0 (untwiddled) in the engine's form: each complex value one 16-byte register, (re, im), with
// the orders GCC compiled there: s = x2 + x1, s first in s + x0 (AVX2 build; x0 in the SSSE3 one) and h s
// first in h s + x0; k = (k3 d.im, k3 d.re); the
// result t - u forward (t + u inverse) as t.re - k.re, t.im + k.im; the other as k.re + t.re, t.im - k.im.
template <bool Inv>
__attribute__((always_inline)) inline void column0(const double* src, double* dst, int64_t Lv) {
  V2 x0, x1, x2;
  memcpy(&x0, src, sizeof x0);
  memcpy(&x1, src + Lv, sizeof x1);
  memcpy(&x2, src + 2 * Lv, sizeof x2);
  const V2 s = addFirst(x2, x1), d = subFirst(x1, x2);
  const V2 y0 = kHsFirst ? addFirst(x0, s) : addFirst(s, x0), t = addFirst(bcast<V2>(K<double>::h) * s, x0);
  const V2 kd = bcast<V2>(K<double>::k3) * __builtin_shufflevector(d, d, 1, 0);
  const V2 sum = addFirst(kd, t), dif = subFirst(t, kd);
  const V2 m = {dif[0], addFirst(t, kd)[1]};  // (t.re - k.re, t.im + k.im)
  const V2 p = {sum[0], dif[1]};              // (k.re + t.re, t.im - k.im)
  memcpy(dst, &y0, sizeof y0);
  memcpy(dst + Lv * (Inv ? 2 : 1), &m, sizeof m);
  memcpy(dst + Lv * (Inv ? 1 : 2), &p, sizeof p);
}

// The top stage of radix 3 over the sub-length L (odd): column 0, then four columns a pass (AVX2 build),
// the last two (L - 1 is even; every pair in the SSSE3 build) in 16-byte passes.
template <bool Inv>
inline void top3(const double* src, double* dst, int32_t L, const double* tw) {
  const int64_t Lv = 2 * int64_t{L};
  column0<Inv>(src, dst, Lv);
  int32_t c = 1;
  // Column pair (c, c + 1)'s records at tw + 4 + 4 (c - 1).
#if WYQ_DFT_WIDE_TABLES
  for (; c + 4 <= L; c += 4) columns3<Inv, V4>(src + 2 * c, dst + 2 * c, Lv, tw + 4 + 4 * int64_t{c - 1});
  if (c + 2 <= L) columns3<Inv, V2>(src + 2 * c, dst + 2 * c, Lv, tw + 4 + 4 * int64_t{c - 1});
#else
  for (; c + 2 <= L; c += 2) columns3<Inv, V2>(src + 2 * c, dst + 2 * c, Lv, tw + 4 + 4 * int64_t{c - 1});
#endif
}

// Whether every stage below the top and the module run the written kernels, out of line in the engine's
// own objects (their bits cannot depend on this source's compilation): radix 7, 11 or 13 throughout.
inline bool writtenBelowTop(const DftSpec<double>* h) {
  const DftStage* st = h->stages;
  for (int32_t k = 1; k <= h->lastStage + 1; ++k) {
    const int32_t f = st[k].factor;
    if (f != 7 && f != 11 && f != 13) return false;
  }
  return true;
}

template <bool Inv>
inline bool plan(const DftSpec<double>* h, const double* src, double* dst, Wyq8u* buffer) {
  const DftStage* st = h->stages;
  const int32_t L = h->lastStage;
  if (L < 0 || st[0].factor != 3 || st[0].subLen % 2 == 0 || !writtenBelowTop(h)) return false;
  using E = Engine<double, Inv, false>;
  // The engine's modules-first form of the long transforms stays the engine's.
  if (int64_t{st[0].factor} * st[0].subLen * 2 * int64_t{sizeof(double)} >= E::kModulesFirstFrom) return false;
  const E e(h, true);
  // Out of place the destination is the work area; in place the buffer is.
  double* work = src == dst ? reinterpret_cast<double*>(buffer) : dst;
  e.inner({src, nullptr}, work);
  top3<Inv>(work, dst, st[0].subLen, h->template at<double>(st[0].twiddles));
  return true;
}

}  // namespace top3
}  // namespace pfa
}  // namespace dft
WYQ_NS_END
#endif

#endif
