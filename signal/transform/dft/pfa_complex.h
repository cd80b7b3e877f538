// The complex prime-factor engine: innermost modules, twiddle butterflies of every stage and the drivers
// that walk the plan's stage records (decimation in time), for interleaved and split data.
//
// Work-area layout: the whole transform is blocked (double: pairs, (re a, re b, im a, im b); float:
// quads, four real parts then four imaginary parts) when n is a multiple of the block width W (2 or 4),
// else interleaved. The plan puts an even module innermost whenever n is even, so every sub-length of
// the chain is then a multiple of W too, and one layout serves every step; only the top stage writes
// the caller's layout. With 256-bit registers a transform of interleaved data whose innermost module
// length is a multiple of a register's lanes takes the wide layout instead, one register a part: double
// quad blocks (four real parts, four imaginary parts; modules of 4, 8 or 16 points), float octet blocks
// (eight and eight; modules of 8 or 16). Every sub-length is then a multiple of the block. The twiddle
// tables keep their pair and quad records in every layout.
//
// The small kernels (radix 2 to 5) follow the groupings their definitions fix; the generic odd lengths
// sum their pair terms in the order each precision and layout fixes (Sum below). Every product is
// rounded on its own (no fused multiply-add), lane for lane, so the blocked and the interleaved paths
// and every build give the same bits.
#ifndef WYQ_SIGNAL_TRANSFORM_DFT_PFA_COMPLEX_H
#define WYQ_SIGNAL_TRANSFORM_DFT_PFA_COMPLEX_H

#include <string.h>

#include <type_traits>

#include "signal/transform/dft/butterfly_core.h"
#include "signal/transform/dft/dft.h"
#include "signal/transform/dft/ordered_ops.h"
#include "signal/transform/dft/prime_modules.h"

WYQ_NS_BEGIN
namespace dft {
namespace pfa {

using core::Z;

// Radix constants: h = -1/2, k3 = -sin 2pi/3, c1 = cos 2pi/5, c2 = cos 4pi/5, s1 = -sin 2pi/5,
// s2 = -sin 4pi/5. The double c2 and s2 are one unit in the last place from the nearest values, as the
// radix-5 definition fixes them.
template <class T>
struct K;
template <>
struct K<double> {
  static constexpr double h = -0.5, k3 = -0.8660254037844386, c1 = 0.30901699437494745,
                          c2 = -0.8090169943749473, s1 = -0.9510565162951535, s2 = -0.5877852522924732;
};
template <>
struct K<float> {
  static constexpr float h = -0.5f, k3 = -0.8660254f, c1 = 0.309017f, c2 = -0.809017f, s1 = -0.95105654f,
                         s2 = -0.58778524f;
};

// R(z) = -i z.
template <class T, int W>
inline Z<T, W> rot(const Z<T, W>& z) {
  return core::mulNegI(z);
}

// The radix-2 to radix-5 kernels on x (twiddled inputs), results into y in natural order; the inverse
// exchanges results k and r - k. Blocked5 is the regrouped radix-5 sum of the blocked butterflies.
template <class T, int R, bool Inv, bool Blocked5, int W>
__attribute__((always_inline)) inline void smallDft(const Z<T, W>* x, Z<T, W>* y) {
  using C = K<T>;
  if constexpr (R == 2) {
    y[0] = x[0] + x[1];
    y[1] = x[0] - x[1];
  } else if constexpr (R == 3) {
    const Z<T, W> s = x[1] + x[2], d = x[1] - x[2];
    y[0] = x[0] + s;
    const Z<T, W> t = x[0] + C::h * s, u = rot(C::k3 * d);
    y[Inv ? 2 : 1] = t - u;
    y[Inv ? 1 : 2] = t + u;
  } else if constexpr (R == 4) {
    const Z<T, W> a = x[0] + x[2], b = x[0] - x[2], g = x[1] + x[3], e = rot(x[1] - x[3]);
    y[0] = a + g;
    y[2] = a - g;
    y[Inv ? 3 : 1] = b + e;
    y[Inv ? 1 : 3] = b - e;
  } else {
    const Z<T, W> a1 = x[1] + x[4], b1 = x[1] - x[4], a2 = x[2] + x[3], b2 = x[2] - x[3];
    Z<T, W> t1, t2;
    if constexpr (Blocked5) {
      y[0] = (a1 + a2) + x[0];
      t1 = (C::c1 * a1 + C::c2 * a2) + x[0];
      t2 = (C::c2 * a1 + C::c1 * a2) + x[0];
    } else {
      y[0] = (x[0] + a1) + a2;
      t1 = (C::c1 * a1 + x[0]) + C::c2 * a2;
      t2 = (C::c2 * a1 + x[0]) + C::c1 * a2;
    }
    const Z<T, W> u1 = rot(C::s1 * b1 + C::s2 * b2), u2 = rot(C::s2 * b1 - C::s1 * b2);
    y[Inv ? 4 : 1] = t1 - u1;
    y[Inv ? 1 : 4] = t1 + u1;
    y[Inv ? 3 : 2] = t2 - u2;
    y[Inv ? 2 : 3] = t2 + u2;
  }
}

// Summation orders of the generic odd lengths: kSeq from x0 upwards one term at a time (double
// interleaved, float blocked); kTwoSets the odd terms from x0 and the even terms from zero, merged after
// the pairs, the last odd term after that (float interleaved); kZeroFirst every sum from its first term
// and x0 added last (double blocked).
enum class Sum { kSeq, kTwoSets, kZeroFirst };

// Odd p-point DFT over the root table (p roots, then the walk words 2 (m mod p), m < 2p) of the inputs
// x, into y; sd holds the pair sums and differences. X0 = x0 + s_1 + .. + s_m in that order; the
// difference sums start from zero, the cosine sums from x0 (kSeq, kTwoSets) or from zero (kZeroFirst).
template <class T, bool Inv, Sum S, int W>
inline void genericDft(int32_t p, const Z<T, W>* x, Z<T, W>* y, const T* table, Z<T, W>* sd) {
  using V = core::V<T, W>;
  const int32_t m = (p - 1) / 2;
  const int32_t* walk = reinterpret_cast<const int32_t*>(table + 2 * p);
  const Z<T, W> x0 = x[0];
  Z<T, W> acc = x0;
  for (int32_t j = 1; j <= m; ++j) {
    sd[2 * (j - 1)] = x[j] + x[p - j];
    sd[2 * (j - 1) + 1] = x[j] - x[p - j];
    acc = acc + sd[2 * (j - 1)];
  }
  y[0] = acc;
  for (int32_t k = 1; k <= m; ++k) {
    // e_j = j k mod p through the walk words: e_1 = k, e_(j+1) = walk[e_j + k] / 2.
    int32_t e = k;
    V ar{}, ai{}, br{}, bi{}, ar2{}, ai2{}, br2{}, bi2{};
    if constexpr (S != Sum::kZeroFirst) ar = x0.re, ai = x0.im;
    auto add = [&](int32_t j, V& r, V& i, V& u, V& v) {
      const T g = table[2 * e], sn = table[2 * e + 1];
      const Z<T, W>& sj = sd[2 * (j - 1)];
      const Z<T, W>& dj = sd[2 * (j - 1) + 1];
      r = r + g * sj.re, i = i + g * sj.im, u = u + sn * dj.re, v = v + sn * dj.im;
      e = walk[e + k] / 2;
    };
    if constexpr (S == Sum::kTwoSets) {
      int32_t j = 1;
      for (; j + 1 <= m; j += 2) add(j, ar, ai, br, bi), add(j + 1, ar2, ai2, br2, bi2);
      if (m >= 2) ar = ar + ar2, ai = ai + ai2, br = br + br2, bi = bi + bi2;
      if (j <= m) add(j, ar, ai, br, bi);
    } else {
      for (int32_t j = 1; j <= m; ++j) add(j, ar, ai, br, bi);
      if constexpr (S == Sum::kZeroFirst) ar = ar + x0.re, ai = ai + x0.im;
    }
    const Z<T, W> plus = {ar - bi, ai + br}, minus = {ar + bi, ai - br};
    y[k] = Inv ? minus : plus;
    y[p - k] = Inv ? plus : minus;
  }
}

// groupRun's start in the build of the wide records (kWideTables, dft.h); the other builds place it as
// they did before those records.
#if WYQ_DFT_WIDE_TABLES
#define WYQ_DFT_RUN_ALIGN __attribute__((aligned(64)))
#else
#define WYQ_DFT_RUN_ALIGN
#endif
// The out-of-line group and its runs start on 64 bytes in the x86-64 SSSE3 build, whose engine calls the
// narrow 4-point modules (WYQ_DFT_NARROW_MODULES below): those calls change the order in which GCC emits
// this header's functions, and at 16 bytes the stages' loops then started 32 bytes off main's places
// (the 50-point inverse, the half transform of the real 100, ran 0.95 of main's speed so).
#if defined(__x86_64__) && !defined(__SSE4_1__) && !WYQ_DFT_WIDE_TABLES
#define WYQ_DFT_KERNEL_ALIGN __attribute__((aligned(64)))
#else
#define WYQ_DFT_KERNEL_ALIGN
#endif

// The interleaved layouts' orders (kSeq double, kTwoSets float) run out of line in the builds with the wide
// records, as GCC placed them before those records came: inlined into the stage and module walks there, it
// gives some of their commutative additions the other operand order, which moves which of two meeting NaNs
// survives. (The other builds keep their calls as they were, for the same reason.)
template <class T, bool Inv, Sum S, int W>
__attribute__((noinline)) void genericDftCall(int32_t p, const Z<T, W>* x, Z<T, W>* y, const T* table, Z<T, W>* sd) {
  genericDft<T, Inv, S, W>(p, x, y, table, sd);
}
template <class T, bool Inv, Sum S, int W>
__attribute__((always_inline)) inline void genericSum(int32_t p, const Z<T, W>* x, Z<T, W>* y, const T* table,
                                                      Z<T, W>* sd) {
  if constexpr (kWideTables && S == (sizeof(T) == 8 ? Sum::kSeq : Sum::kTwoSets))
    genericDftCall<T, Inv, S, W>(p, x, y, table, sd);
  else genericDft<T, Inv, S, W>(p, x, y, table, sd);
}

template <class T>
constexpr int kW = sizeof(T) == 8 ? 2 : 4;

// Where results go: the work area in layout B, or the caller's split arrays.
template <class T, int B>
struct WorkOut {
  T* p;
  template <int W>
  void put(int64_t e, const Z<T, W>& z) const {
    core::store<B, T, W>(p, e, z);
  }
};
template <class T>
struct SplitOut {
  T* re;
  T* im;
  template <int W>
  void put(int64_t e, const Z<T, W>& z) const {
    for (int l = 0; l < W; ++l) re[e + l] = z.re.v[l], im[e + l] = z.im.v[l];
  }
};

// The twiddles of leg j (j >= 1) for columns c .. c + Wl - 1 of a blocked stage of radix R (0: the generic
// radix, whose map says where its legs start). TB: the columns of the table's block records (TwMap::w),
// whatever the data's block: nq records of 2 TB values per block, those of column block c / TB and, for a
// register of two blocks, of the next. c is a multiple of the data's block: where that is a multiple of
// TB, block c / TB starts c nq 2 values in (no division); a register of fewer columns than a block reads
// its columns c mod TB of the block's real and imaginary runs. The radices up to 13 store branches
// 1 .. r - 1 (j0 = 1).
template <class T, int R, int Wl, int TB = kW<T>>
__attribute__((always_inline)) inline Z<T, Wl> blockTw(const T* tw, const TwMap& map, int32_t c, int32_t j) {
  const int32_t j0 = R != 0 ? 1 : map.j0;
  if constexpr (Wl >= TB) {
    const T* q = tw + int64_t{c} * map.nq * 2 + (j - j0) * 2 * TB;
    return core::twRec<T, Wl, true, TB>(q, int64_t{map.nq} * 2 * TB);
  } else {
    const int32_t cm = c & (TB - 1);
    const T* q = tw + int64_t{c - cm} * map.nq * 2 + (j - j0) * 2 * TB + cm;
    Z<T, Wl> w;
    w.re = core::fromLanes<T, Wl>(q);
    w.im = core::fromLanes<T, Wl>(q + TB);
    return w;
  }
}

// Columns c .. c + Wl - 1 of one group of r sub-transforms of length L (radix R, or R = 0 for the
// generic radix r over its root table) from src in layout B into out: blocked (B = W = Wl), one column
// block, always twiddled; interleaved, Wl columns side by side (one per lane, each lane the operations
// of a lone column), twiddled unless Tw is false (column 0 of an odd L, whose slots may be absent).
// Every input of a column is read before its results are stored, so out may be src. TB: the columns of a
// blocked table's record blocks (TwMap::w). Pre (blocked only): the twiddles are pre[1 .. R - 1], read by
// the caller for the same columns.
template <class T, int R, bool Inv, int B, int Wl, bool Tw, bool PerColumn, class Out, int TB = kW<T>,
          bool Pre = false>
__attribute__((always_inline)) inline void columns(const T* src, const Out& out, int32_t r, int32_t L, int32_t c,
                                                   const T* tw, const TwMap& map, const T* roots,
                                                   const Z<T, Wl>* pre = nullptr) {
  constexpr bool kBlocked = B != 1;
  constexpr int kMax = 150;
  core::Scratch<Z<T, Wl>, R ? R : kMax> x, y;
  core::Scratch<Z<T, Wl>, R ? 1 : kMax> sd;
  const int32_t rr = R ? R : r;
  x[0] = core::load<B, T, Wl>(src, c);
#pragma GCC unroll 16
  for (int32_t j = 1; j < rr; ++j) {
    x[j] = core::load<B, T, Wl>(src, int64_t{j} * L + c);
    if constexpr (Tw) {
      Z<T, Wl> w;
      if constexpr (kBlocked && Pre) {
        w = pre[j];
      } else if constexpr (kBlocked) {
        w = blockTw<T, R, Wl, TB>(tw, map, c, j);
      } else if constexpr (PerColumn) {
        // Column c + l's record: nq complex values per column.
        w = core::gatherAt<T, Wl>(tw + (j - map.j0) * 2, [&](int l) { return (c + l) * int64_t{map.nq}; });
      } else if constexpr (sizeof(T) == 4) {
        // The float pair records hold (re, im) side by side (imOff 1) at even positions. Pair records
        // (an even L, whose passes of several columns start at even columns) put columns c, c + 1 in
        // one record of nq * 4 values a column pair: the addresses follow from c without the map's
        // per-lane index arithmetic.
        if (Wl > 1 && map.kind == TwMap::kPair2) {
          const T* q = tw + (c / 2) * int64_t{map.nq} * 4 + (j - map.j0) * 4;
          w = core::gatherAt<T, Wl>(q, [&](int l) { return (l / 2) * int64_t{map.nq} * 2 + l % 2; });
        } else {
          w = core::gatherAt<T, Wl>(tw, [&](int l) { return map.re(c + l, j) / 2; });
        }
      } else {
        w = core::zOf<T, Wl>([&](int l) { return tw[map.re(c + l, j)]; },
                             [&](int l) { return tw[map.re(c + l, j) + map.imOff]; });
      }
      x[j] = core::twiddle<Inv>(x[j], w);
    }
  }
  if constexpr (R != 0) {
    smallDft<T, R, Inv, kBlocked && R == 5>(x.a, y.a);
  } else {
    constexpr Sum S = kBlocked ? (sizeof(T) == 8 ? Sum::kZeroFirst : Sum::kSeq)
                               : (sizeof(T) == 8 ? Sum::kSeq : Sum::kTwoSets);
    if constexpr (kWideTables) genericSum<T, Inv, S>(r, x.a, y.a, roots, sd.a);
    else genericDft<T, Inv, S>(r, x.a, y.a, roots, sd.a);
  }
#pragma GCC unroll 16
  for (int32_t k = 0; k < rr; ++k) out.template put<Wl>(int64_t{k} * L + c, y[k]);
}

// Column 0 of an odd L alone and untwiddled, then kW columns a pass, then (float, x86-64) a pair of
// columns in 64-bit lanes, which costs about as much as one lone column; the rest one at a time. Every
// lane runs a lone column's operations, so the split cannot move a bit. (Eight-lane passes of 256-bit
// builds measured slower here: their twiddle and data gathers cost more than the passes they save.)
template <class T, int R, bool Inv, bool PerColumn, class Out>
inline void interleaved(const T* src, const Out& out, int32_t r, int32_t L, const T* tw, const TwMap& map,
                        const T* roots) {
  constexpr int Wc = kW<T>;
  int32_t c = 0;
  if (L % 2 == 1) columns<T, R, Inv, 1, 1, false, PerColumn>(src, out, r, L, c++, tw, map, roots);
  for (; c + Wc <= L; c += Wc) columns<T, R, Inv, 1, Wc, true, PerColumn>(src, out, r, L, c, tw, map, roots);
  if constexpr (Wc > 2 && core::Lanes<T, 2>::vec)
    for (; c + 2 <= L; c += 2) columns<T, R, Inv, 1, 2, true, PerColumn>(src, out, r, L, c, tw, map, roots);
  for (; c < L; ++c) columns<T, R, Inv, 1, 1, true, PerColumn>(src, out, r, L, c, tw, map, roots);
}

// Groups q .. q + G - 1 of a float interleaved stage of sub-length 2 (radix R <= 5, pair twiddle
// records) in one pass of 2 G lanes: lane l is column l % 2 of group q + l / 2, so a stage whose groups
// would each fill half a register runs whole ones (each lane still a lone column's operations). The
// groups' inputs are all read before any result is stored, so dst may be src.
template <class T, int R, bool Inv, int G>
__attribute__((always_inline)) inline void twoColumnGroups(const T* src, T* dst, int32_t q, const T* tw,
                                                           const TwMap& map) {
  constexpr int Wl = 2 * G;
  constexpr int64_t g = 2 * R;  // elements per group
  const auto at = [&](int64_t e) { return [=](int l) { return (q + l / 2) * g + e + l % 2; }; };
  Z<T, Wl> x[R], y[R];
  x[0] = core::gatherAt<T, Wl>(src, at(0));
#pragma GCC unroll 4
  for (int32_t j = 1; j < R; ++j) {
    // The pair record of columns 0 and 1: (re, im) of each at even positions, imOff 1.
    const Z<T, Wl> w = core::gatherAt<T, Wl>(tw + (j - map.j0) * 4, [](int l) { return l % 2; });
    x[j] = core::twiddle<Inv>(core::gatherAt<T, Wl>(src, at(2 * j)), w);
  }
  smallDft<T, R, Inv, false>(x, y);
#pragma GCC unroll 5
  for (int32_t k = 0; k < R; ++k) core::scatterAt<T, Wl>(dst, at(2 * k), y[k]);
}
template <class T, int R, bool Inv>
inline void twoColumnStage(const T* src, T* dst, int32_t count, const T* tw, const TwMap& mapRef) {
  const TwMap map = mapRef;
  int32_t q = 0;
  for (; q + 2 <= count; q += 2) twoColumnGroups<T, R, Inv, 2>(src, dst, q, tw, map);
  if (q < count) twoColumnGroups<T, R, Inv, 1>(src, dst, q, tw, map);
}

// One group: blocked, column block by column block; interleaved, as `interleaved` splits its columns. TB
// as for columns.
template <class T, int R, bool Inv, int B, class Out, int TB = kW<T>>
__attribute__((always_inline)) inline void groupBody(const T* src, const Out& outRef, int32_t r, int32_t L,
                                                     const T* tw, const TwMap& mapRef, const T* roots) {
  // Local copies: the stores through out.p could otherwise alias them, and each pass would reload them.
  const Out out = outRef;
  const TwMap map = mapRef;
  if constexpr (B != 1) {
    int32_t c = 0;
    // Radix 5 with 256-bit registers: two column blocks a pass, each lane still a column's own (radix 3
    // and 4 measured slower so, and stay one block a pass).
    constexpr int kWide = simd::kFloatBytes / static_cast<int>(sizeof(T));
    if constexpr (R == 5 && kWide > B)
      for (; c + kWide <= L; c += kWide)
        columns<T, R, Inv, B, kWide, true, false, Out, TB>(src, out, r, L, c, tw, map, roots);
    for (; c < L; c += B) columns<T, R, Inv, B, B, true, false, Out, TB>(src, out, r, L, c, tw, map, roots);
  } else if (map.kind == TwMap::kColumn) {
    interleaved<T, R, Inv, true>(src, out, r, L, tw, map, roots);
  } else {
    interleaved<T, R, Inv, false>(src, out, r, L, tw, map, roots);
  }
}

// The same out of line, for the one group of a top stage.
template <class T, int R, bool Inv, int B, int TB, class Out>
WYQ_DFT_KERNEL_ALIGN inline void group(const T* src, const Out& out, int32_t r, int32_t L, const T* tw,
                                       const TwMap& map, const T* roots) {
  groupBody<T, R, Inv, B, Out, TB>(src, out, r, L, tw, map, roots);
}

// The count consecutive groups of a stage in one loop: a group of a short sub-length is a pass or two,
// and a call with its setup per group cost about as much as the pass. The float stages of the 32-bit
// 256-bit build keep a call per group: with eight registers the loop's state spills there, and the one
// loop measured 0.98 of the calls at 60 points (1.03-1.06 without it at 60-1000 points). Each run starts on
// 64 bytes: where it started 32 bytes in, the same instructions ran 0.90 of the time at 100 points (float).
template <class T, int R, bool Inv, int B, int TB>
WYQ_DFT_RUN_ALIGN WYQ_DFT_KERNEL_ALIGN inline void groupRun(int32_t r, int32_t l, int32_t count, const T* src, T* dst,
                                                            const T* tw, const TwMap& map, const T* roots) {
  constexpr bool kCallEach = sizeof(void*) == 4 && simd::kFloatBytes == 32 && sizeof(T) == 4;
  const int64_t g = 2 * int64_t{r} * l;
  if constexpr (B == 2 * kW<T> && R != 0 && sizeof(void*) == 8) {
    if (l == B) {
      // One column block a group of the wide layout, whose twiddles (each part one wide record, or
      // joined from two narrow ones) are the same in every group: read once for the stage. (The 32-bit
      // builds' eight registers would hold them on the stack, and their NaN signs moved with it.)
      Z<T, B> w[R];
      for (int32_t j = 1; j < R; ++j) w[j] = blockTw<T, R, B, TB>(tw, map, 0, j);
      for (int32_t q = 0; q < count; ++q) {
        const WorkOut<T, B> out{dst + q * g};
        columns<T, R, Inv, B, B, true, false, WorkOut<T, B>, TB, true>(src + q * g, out, r, l, 0, tw, map, roots,
                                                                        w);
      }
      return;
    }
  }
  for (int32_t q = 0; q < count; ++q) {
    const WorkOut<T, B> out{dst + q * g};
    if constexpr (kCallEach) group<T, R, Inv, B, TB>(src + q * g, out, r, l, tw, map, roots);
    else groupBody<T, R, Inv, B, WorkOut<T, B>, TB>(src + q * g, out, r, l, tw, map, roots);
  }
}

// The table layout of a complex stage whose work data is in layout B: only the blocked layouts read
// blocked records, so the interleaved one's code does not see the flag. The builds without the wide
// records call TwMap::of itself at each stage (!kWideTables ? TwMap::of : tableOf), as a helper between
// moved the order in which GCC emits the functions, and so their placement.
template <class T, int B>
__attribute__((always_inline)) inline TwMap tableOf(int32_t r, int32_t l, bool wideTw) {
  if constexpr (B > 1 && kWideTables) return TwMap::of<T>(r, l, false, wideTw);
  else return TwMap::of<T>(r, l, false);
}
// Whether a stage's records are the wide layout's (the plan's wideTw, its radices up to 5: blocks of two
// narrow ones).
template <class T>
constexpr bool wideRecords(const TwMap& map) {
  return map.kind == TwMap::kBlocked && map.w == 2 * kW<T>;
}

// A stage of radix r (R = 0: the generic odd radix over roots) on count consecutive groups of sub-length
// l, from src to dst (may be src), work data in layout B, results in layout B; WideTw: the spec's flag
// wideTw is set (its records of the radices up to 5 are the wide layout's).
template <class T, bool Inv, int B, bool WideTw = false>
void groups(int32_t r, int32_t l, int32_t count, const T* src, T* dst, const T* tw, const T* roots) {
  const TwMap map = !kWideTables ? TwMap::of<T>(r, l, false) : tableOf<T, B>(r, l, WideTw);
  if constexpr (B == 1 && kW<T> == 4) {
    if (l == 2 && count > 1 && r <= 5 && map.kind == TwMap::kPair2) {
      switch (r) {
        case 2: return twoColumnStage<T, 2, Inv>(src, dst, count, tw, map);
        case 3: return twoColumnStage<T, 3, Inv>(src, dst, count, tw, map);
        case 4: return twoColumnStage<T, 4, Inv>(src, dst, count, tw, map);
        default: return twoColumnStage<T, 5, Inv>(src, dst, count, tw, map);
      }
    }
  }
  if constexpr (B > 1 && WideTw) {
    // (The caller found the records wide: radix 2 to 5.)
    constexpr int TB = 2 * kW<T>;
    switch (r) {
      case 2: return groupRun<T, 2, Inv, B, TB>(r, l, count, src, dst, tw, map, roots);
      case 3: return groupRun<T, 3, Inv, B, TB>(r, l, count, src, dst, tw, map, roots);
      case 4: return groupRun<T, 4, Inv, B, TB>(r, l, count, src, dst, tw, map, roots);
      default: return groupRun<T, 5, Inv, B, TB>(r, l, count, src, dst, tw, map, roots);
    }
  }
  constexpr int TB = kW<T>;
  switch (r) {
    case 2: return groupRun<T, 2, Inv, B, TB>(r, l, count, src, dst, tw, map, roots);
    case 3: return groupRun<T, 3, Inv, B, TB>(r, l, count, src, dst, tw, map, roots);
    case 4: return groupRun<T, 4, Inv, B, TB>(r, l, count, src, dst, tw, map, roots);
    case 5: return groupRun<T, 5, Inv, B, TB>(r, l, count, src, dst, tw, map, roots);
    default: return groupRun<T, 0, Inv, B, TB>(r, l, count, src, dst, tw, map, roots);
  }
}

// The B x B transposes of the real and of the imaginary parts of z[0 .. B - 1] (B lanes each): re[l] and
// im[l] hold lane l of z[0], z[1], .. in that order.
template <class T, int B, class Vec>
__attribute__((always_inline)) inline void transposeBlock(const Z<T, B>* z, Vec* re, Vec* im) {
  auto t = [](const Vec* a, Vec* o) {
    if constexpr (B == 2) {
      o[0] = __builtin_shufflevector(a[0], a[1], 0, 2);
      o[1] = __builtin_shufflevector(a[0], a[1], 1, 3);
    } else {
      const Vec t0 = __builtin_shufflevector(a[0], a[1], 0, 4, 1, 5), t1 = __builtin_shufflevector(a[0], a[1], 2, 6, 3, 7);
      const Vec t2 = __builtin_shufflevector(a[2], a[3], 0, 4, 1, 5), t3 = __builtin_shufflevector(a[2], a[3], 2, 6, 3, 7);
      o[0] = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
      o[1] = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
      o[2] = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
      o[3] = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
    }
  };
  Vec r[B], i[B];
  for (int k = 0; k < B; ++k) r[k] = z[k].re.v, i[k] = z[k].im.v;
  t(r, re);
  t(i, im);
}

// Innermost modules of length P (R = 0: the generic odd length p over its root table): module g = b count
// + q (block b, q < count) reads its inputs at offs[b] + (q + j count) stride (j < p) and writes its
// results to the work area at g p, layout B. In gives input element i as a complex value. Wl modules side
// by side, one per lane: lane l runs module g + l, whose input 0 is element base[l] and input j element
// base[l] + j jstep. Of the lanes only the first `used` are modules of their own: the others repeat the
// last of them (base holds its element, so they read only its inputs) and store nothing.
template <class T, int P, bool Inv, int B, int Wl, class In>
__attribute__((always_inline)) inline void moduleLanes(const In& in, const int64_t* base, int64_t jstep, T* dst,
                                                       int32_t p, int64_t e, const T* roots, int used = Wl) {
  constexpr int kMax = 150;
  constexpr Sum S = sizeof(T) == 8 ? Sum::kSeq : Sum::kTwoSets;
  core::Scratch<Z<T, Wl>, P ? P : kMax> x, y;
  core::Scratch<Z<T, Wl>, P ? 1 : kMax> sd;
  const int32_t pp = P ? P : p;
  // Input 0 apart, so that the compiler sees it written whatever it assumes of p (GCC 12 otherwise takes
  // the generic length's inputs for possibly unwritten).
  x[0] = in.template gather<Wl>([&](int l) { return base[l]; });
  for (int32_t j = 1; j < pp; ++j) x[j] = in.template gather<Wl>([&](int l) { return base[l] + j * jstep; });
  if constexpr (P != 0) smallDft<T, P, Inv, false>(x.a, y.a);
  else if constexpr (kWideTables) genericSum<T, Inv, S>(pp, x.a, y.a, roots, sd.a);
  else genericDft<T, Inv, S>(pp, x.a, y.a, roots, sd.a);
  if constexpr (B > 1 && Wl == kW<T> && P != 0 && P % B == 0 && core::Lanes<T, Wl>::vec) {
    // Wl modules side by side (Wl the table's block width, B a multiple of it and B dividing P, so e is a
    // multiple of B): results k0 .. k0 + Wl - 1 of lane l are Wl neighbours in one block, a Wl x Wl
    // transpose of the result registers (a quad block of double takes two such halves).
    for (int32_t k0 = 0; k0 < P; k0 += Wl) {
      typename core::Lanes<T, Wl>::type re[Wl], im[Wl];
      transposeBlock<T, Wl>(y.a + k0, re, im);
      for (int l = 0; l < used; ++l) {
        // reIdx<B>(x) = 2 x - x mod B for x >= 0 (B a power of two), without a signed division.
        const int64_t x = e + int64_t{l} * P + k0;
        T* q = dst + 2 * x - (x & (B - 1));
        memcpy(q, &re[l], sizeof(T) * Wl);
        memcpy(q + B, &im[l], sizeof(T) * Wl);
      }
    }
    return;
  }
  if constexpr (B == 1 && Wl > 1) {
    // Interleaved results, every lane a module of its own: result k of lane l at e + l pp + k, moved as
    // whole (re, im) pairs.
    if (used == Wl) {
      for (int32_t k = 0; k < pp; ++k)
        core::scatterAt<T, Wl>(dst, [&](int l) { return e + int64_t{l} * pp + k; }, y[k]);
      return;
    }
  }
  for (int l = 0; l < used; ++l)
    for (int32_t k = 0; k < pp; ++k) {
      Z<T, 1> v;
      v.re.v[0] = y[k].re.v[l], v.im.v[0] = y[k].im.v[l];
      core::store<B, T, 1>(dst, e + int64_t{l} * pp + k, v);
    }
}
// The modules of nBlocks blocks of count modules each, kW of them a pass across the blocks' boundaries
// (the modules of a block are often fewer than a register's lanes), the last fewer than kW in one pass of
// partly used lanes, or alone when one is left (every lane rounds as a lone module does). A loop of lone
// modules here is vectorised by GCC 12 with an epilogue that loads the (re, im) pair after the last
// element, past the end of the caller's array.
template <class T, int P, bool Inv, int B, class In>
inline void modules(const In& in, int32_t stride, T* dst, int32_t p, int32_t count, int32_t nBlocks,
                    const int32_t* offs, const T* roots) {
  constexpr int Wc = kW<T>;
  const int32_t pp = P ? P : p;
  const int64_t total = int64_t{count} * nBlocks, jstep = int64_t{count} * stride;
  // Block and index within it of the next module to place in a lane.
  int32_t b = 0, q = 0;
  auto next = [&] {
    const int64_t o = (offs ? offs[b] : 0) + int64_t{q} * stride;
    if (++q == count) q = 0, ++b;
    return o;
  };
  int64_t g = 0;
  for (; g + Wc <= total; g += Wc) {
    int64_t base[Wc];
    for (int l = 0; l < Wc; ++l) base[l] = next();
    moduleLanes<T, P, Inv, B, Wc>(in, base, jstep, dst, pp, g * pp, roots);
  }
  const int used = static_cast<int>(total - g);
  if (used == 1) {
    const int64_t base[1] = {next()};
    moduleLanes<T, P, Inv, B, 1>(in, base, jstep, dst, pp, g * pp, roots);
  } else if constexpr (Wc > 2) {
    // (Two lanes leave at most one module.)
    if (used > 1) {
      int64_t base[Wc];
      for (int l = 0; l < Wc; ++l) base[l] = l < used ? next() : base[used - 1];
      moduleLanes<T, P, Inv, B, Wc>(in, base, jstep, dst, pp, g * pp, roots, used);
    }
  }
}

// The next module's input 0 (at e, in values) in the order `modules` takes them: block after block (block
// b's first at offs[b], or 0 without offsets), count a block, step values apart. The walk's state stays
// the caller's locals.
template <class T>
__attribute__((always_inline)) inline const T* nextModule(const T* a, int64_t& e, int32_t& q, int32_t& b, int64_t step,
                                                          int32_t count, int32_t nBlocks, const int32_t* offs) {
  const T* r = a + e;
  e += step;
  if (++q == count) {
    q = 0;
    if (++b < nBlocks) e = 2 * int64_t{offs ? offs[b] : 0};
  }
  return r;
}

// The double 4-point modules into the quad blocks of the wide layout (256-bit builds), modules taken in
// the order `modules` takes them. Each value stays a (re, im) pair as loaded, two modules a register (the
// first in the low half): no transpose of the inputs, and the four results of a module are one block,
// two selections and two interleaves away. Every part takes the operations of smallDft<4>: with
// e = -i (x1 - x3) = (d.im, -d.re), b + e is (b.re + d.im, b.im - d.re) and b - e is (b.re - d.im,
// b.im + d.re), the halves of b + (d.im, d.re) and b - (d.im, d.re): each part one rounding of the same
// two operands as in the lane form.
template <class T, bool Inv, class Src>
inline void modules4Quad(const Src& in, int32_t stride, T* dst, int32_t count, int32_t nBlocks,
                         const int32_t* offs) {
  static_assert(sizeof(T) == 8 && core::Lanes<T, 4>::vec);
  using V2 = typename core::Lanes<T, 2>::type;
  using V4 = typename core::Lanes<T, 4>::type;
  // Input j of a module at p + j js (p its input 0).
  const int64_t js = 2 * int64_t{count} * stride, js2 = 2 * js, js3 = 3 * js;
  // y[k] = result k of each module in the register, natural order (the inverse exchanges 1 and 3).
  auto dft4 = [](const auto* x, auto* y) {
    const auto a = x[0] + x[2], bb = x[0] - x[2], g = x[1] + x[3], d = x[1] - x[3];
    std::remove_const_t<decltype(d)> ds;
    if constexpr (sizeof(d) == 16) ds = __builtin_shufflevector(d, d, 1, 0);
    else ds = __builtin_shufflevector(d, d, 1, 0, 3, 2);
    const auto pl = bb + ds, mi = bb - ds;
    std::remove_const_t<decltype(d)> pe, me;  // b + e and b - e
    if constexpr (sizeof(d) == 16) pe = __builtin_shufflevector(pl, mi, 0, 3), me = __builtin_shufflevector(mi, pl, 0, 3);
    else pe = __builtin_shufflevector(pl, mi, 0, 5, 2, 7), me = __builtin_shufflevector(mi, pl, 0, 5, 2, 7);
    y[0] = a + g;
    y[2] = a - g;
    y[Inv ? 3 : 1] = pe;
    y[Inv ? 1 : 3] = me;
  };
  auto two = [&](const T* p0, const T* p1, T* o) {
    const int64_t at[4] = {0, js, js2, js3};
    V4 x[4];
    for (int j = 0; j < 4; ++j) {
      V2 lo, hi;
      memcpy(&lo, p0 + at[j], sizeof lo);
      memcpy(&hi, p1 + at[j], sizeof hi);
      x[j] = __builtin_shufflevector(lo, hi, 0, 1, 2, 3);
    }
    // dft4's values, with results 1 and 3 left as the sums and differences whose parts they are: the
    // selections that form them fold into the interleaves below, which pick the same parts.
    const V4 a = x[0] + x[2], bb = x[0] - x[2], g = x[1] + x[3], d = x[1] - x[3];
    const V4 ds = __builtin_shufflevector(d, d, 1, 0, 3, 2);
    const V4 pl = bb + ds, mi = bb - ds;
    const V4 y0 = a + g, y2 = a - g;
    // Result 1 is (pl.re, mi.im) and result 3 (mi.re, pl.im) forward, the other way round inverse: the
    // real parts (y0, y1 | y2, y3) and the imaginary parts of each module, the first in the low halves.
    const V4 u = __builtin_shufflevector(y0, Inv ? mi : pl, 0, 4, 2, 6), v = __builtin_shufflevector(y2, Inv ? pl : mi, 0, 4, 2, 6);
    const V4 s = __builtin_shufflevector(y0, Inv ? pl : mi, 1, 5, 3, 7), t = __builtin_shufflevector(y2, Inv ? mi : pl, 1, 5, 3, 7);
    const V4 r0 = __builtin_shufflevector(u, v, 0, 1, 4, 5), i0 = __builtin_shufflevector(s, t, 0, 1, 4, 5);
    const V4 r1 = __builtin_shufflevector(u, v, 2, 3, 6, 7), i1 = __builtin_shufflevector(s, t, 2, 3, 6, 7);
    memcpy(o, &r0, sizeof r0);
    memcpy(o + 4, &i0, sizeof i0);
    memcpy(o + 8, &r1, sizeof r1);
    memcpy(o + 12, &i1, sizeof i1);
  };
  const T* a = in.a;
  T* o = dst;
  // Modules in order, block after block, two a pass (across a block's end too: a block's count is often
  // odd); e is the next module's input 0, in values.
  const int64_t total = int64_t{count} * nBlocks, step = 2 * int64_t{stride};
  int32_t b = 0, q = 0;
  int64_t e = 2 * int64_t{offs && nBlocks > 0 ? offs[0] : 0};
  auto next = [&] { return nextModule(a, e, q, b, step, count, nBlocks, offs); };
  int64_t g = 0;
  for (; g + 2 <= total; g += 2, o += 16) {
    const T* p0 = next();
    two(p0, next(), o);
  }
  const T* pending = g < total ? next() : nullptr;
  if (pending) {
    V2 x[4], y[4];
    memcpy(&x[0], pending, sizeof x[0]);
    memcpy(&x[1], pending + js, sizeof x[1]);
    memcpy(&x[2], pending + js2, sizeof x[2]);
    memcpy(&x[3], pending + js3, sizeof x[3]);
    dft4(x, y);
    const V2 r01 = __builtin_shufflevector(y[0], y[1], 0, 2), r23 = __builtin_shufflevector(y[2], y[3], 0, 2);
    const V2 i01 = __builtin_shufflevector(y[0], y[1], 1, 3), i23 = __builtin_shufflevector(y[2], y[3], 1, 3);
    memcpy(o, &r01, sizeof r01);
    memcpy(o + 2, &r23, sizeof r23);
    memcpy(o + 4, &i01, sizeof i01);
    memcpy(o + 6, &i23, sizeof i23);
  }
}

#if WYQ_DFT_WIDE_TABLES
// Whether the block offsets are 0, 1, .., n - 1 (the plans of two stages over the modules).
inline bool identityOffsets(const int32_t* offs, int32_t n) {
  for (int32_t b = 0; b < n; ++b)
    if (offs[b] != b) return false;
  return true;
}

// The float 4-point modules into quad blocks (the x86-64 AVX2 build), modules taken in the
// order `modules` takes them, four a register: each input stays a (re, im) pair as loaded, module m in
// pair m, and a module's four results are one block. Every part takes the operations of smallDft<4>
// as the double modules4Quad forms them: b + e and b - e are the halves of b + (d.im, d.re) and
// b - (d.im, d.re). A last pass of fewer than M modules repeats the last one in the spare pairs (reading
// only its inputs) and stores the used ones. Where the blocks are in order (plans of two stages over the
// modules with four blocks or more: 60, 100 .. points) the modules of four neighbouring blocks read
// neighbouring pairs, one 32-byte load an input in place of four pair loads and their joins (60 and 100
// points 1.08-1.11 of the pair loads' speed). (Two modules a 128-bit register measured 0.90-1.03 of the
// lane form at 60 points in the SSSE3 build.)
template <class T, bool Inv, class Src>
__attribute__((noinline)) void modules4QuadFloat(const Src& in, int32_t stride, T* dst, int32_t count, int32_t nBlocks,
                                                 const int32_t* offs) {
  static_assert(sizeof(T) == 4 && core::Lanes<T, 2>::vec && simd::kFloatBytes == 32);
  constexpr int M = 4;
  using P = typename core::Lanes<T, 2>::type;
  using V4 = typename core::Lanes<T, 4>::type;
  using V = typename core::Lanes<T, 2 * M>::type;
  // Input j of a module at p + j js (p its input 0).
  const int64_t js = 2 * int64_t{count} * stride;
  // The modules of x (input j of module m in pair m of x[j]), module m's block stored at out[m] for the
  // first `used`. The sums keep the operand orders these modules have always taken (where two NaNs meet,
  // a sum keeps its first operand's; ordered_ops.h): x2 + x0 and x3 + x1; then (d.im, d.re) + b and g + a
  // in the whole passes of M modules, b + (d.im, d.re) and a + g in a last pass of fewer (Last).
  auto dft = [&](auto last, const V* x, T* const* out, int used) {
    constexpr bool Last = decltype(last)::value;
    V y[4];
    const V a = addFirst(x[2], x[0]), b = x[0] - x[2], g = addFirst(x[3], x[1]), d = x[1] - x[3];
    const V ds = __builtin_shufflevector(d, d, 1, 0, 3, 2, 5, 4, 7, 6);
    const V pl = Last ? addFirst(b, ds) : addFirst(ds, b), mi = b - ds;
    // b + e and b - e
    const V pe = __builtin_shufflevector(pl, mi, 0, 9, 2, 11, 4, 13, 6, 15);
    const V me = __builtin_shufflevector(mi, pl, 0, 9, 2, 11, 4, 13, 6, 15);
    y[0] = Last ? addFirst(a, g) : addFirst(g, a);
    y[2] = a - g;
    y[Inv ? 3 : 1] = pe;
    y[Inv ? 1 : 3] = me;
    // The pairs (y0, y1) and (y2, y3) of modules 0 and 2 side by side, then their real and
    // imaginary parts; the high pairs likewise for modules 1 and 3.
    auto parts = [&](auto lo, int m0) {
      V u0, u1;
      if constexpr (decltype(lo)::value) {
        u0 = __builtin_shufflevector(y[0], y[1], 0, 1, 8, 9, 4, 5, 12, 13);
        u1 = __builtin_shufflevector(y[2], y[3], 0, 1, 8, 9, 4, 5, 12, 13);
      } else {
        u0 = __builtin_shufflevector(y[0], y[1], 2, 3, 10, 11, 6, 7, 14, 15);
        u1 = __builtin_shufflevector(y[2], y[3], 2, 3, 10, 11, 6, 7, 14, 15);
      }
      const V re = __builtin_shufflevector(u0, u1, 0, 2, 8, 10, 4, 6, 12, 14);
      const V im = __builtin_shufflevector(u0, u1, 1, 3, 9, 11, 5, 7, 13, 15);
      const V b0 = __builtin_shufflevector(re, im, 0, 1, 2, 3, 8, 9, 10, 11);
      const V b2 = __builtin_shufflevector(re, im, 4, 5, 6, 7, 12, 13, 14, 15);
      if (m0 < used) memcpy(out[m0], &b0, sizeof b0);
      if (m0 + 2 < used) memcpy(out[m0 + 2], &b2, sizeof b2);
    };
    parts(std::true_type{}, 0);
    parts(std::false_type{}, 1);
  };
  // The modules whose inputs 0 are at p[0 .. M - 1], each input pair loaded alone, stored at o, o + 8, ..
  auto pass = [&](auto last, const T* const* p, T* o, int used) {
    V x[4];
    for (int j = 0; j < 4; ++j) {
      P v[M];
      for (int m = 0; m < M; ++m) memcpy(&v[m], p[m] + j * js, sizeof(P));
      const V4 lo = __builtin_shufflevector(v[0], v[1], 0, 1, 2, 3), hi = __builtin_shufflevector(v[2], v[3], 0, 1, 2, 3);
      x[j] = __builtin_shufflevector(lo, hi, 0, 1, 2, 3, 4, 5, 6, 7);
    }
    T* const out[M] = {o, o + 8, o + 16, o + 24};
    dft(last, x, out, used);
  };
  // Four neighbouring (re, im) pairs from p, in one register.
  auto whole4 = [](const T* p) {
    V v;
    memcpy(&v, p, sizeof v);
    return v;
  };
  const T* a = in.a;
  if (offs && stride == nBlocks && nBlocks >= M && identityOffsets(offs, nBlocks)) {
    // Block b's modules start at b, b + stride, ..: for each q the inputs 0 of blocks b .. b + M - 1
    // are M neighbours, one 32-byte load an input; module (b, q) goes to block b count + q. The blocks
    // past the last whole M then take the walk below, whose passes start on a multiple of M modules as
    // they did.
    const int32_t whole = nBlocks / M * M;
    for (int32_t q = 0; q < count; ++q)
      for (int32_t b = 0; b < whole; b += M) {
        const T* p = a + 2 * (b + int64_t{q} * stride);
        const V x[4] = {whole4(p), whole4(p + js), whole4(p + 2 * js), whole4(p + 3 * js)};
        T* out[M];
        for (int m = 0; m < M; ++m) out[m] = dst + 8 * (int64_t{b + m} * count + q);
        dft(std::false_type{}, x, out, M);
      }
    offs += whole, nBlocks -= whole, dst += 8 * int64_t{whole} * count;
  }
  const int64_t total = int64_t{count} * nBlocks, step = 2 * int64_t{stride};
  int32_t b = 0, q = 0;
  int64_t e = 2 * int64_t{offs && nBlocks > 0 ? offs[0] : 0};
  auto next = [&] { return nextModule(a, e, q, b, step, count, nBlocks, offs); };
  T* o = dst;
  int64_t g = 0;
  for (; g + M <= total; g += M, o += 8 * M) {
    const T* p[M];
    for (int m = 0; m < M; ++m) p[m] = next();
    pass(std::false_type{}, p, o, M);
  }
  if (g < total) {
    const int used = static_cast<int>(total - g);
    const T* p[M];
    p[0] = next();
    for (int m = 1; m < M; ++m) p[m] = m < used ? next() : p[m - 1];
    pass(std::true_type{}, p, o, used);
  }
}
#else
// The other 256-bit build (x86-64 AVX, whose 2-D transforms take these modules) keeps the pair loads and
// the orders it compiled.
template <class T, bool Inv, class Src>
__attribute__((noinline)) void modules4QuadFloat(const Src& in, int32_t stride, T* dst, int32_t count, int32_t nBlocks,
                                                 const int32_t* offs) {
  static_assert(sizeof(T) == 4 && core::Lanes<T, 2>::vec && simd::kFloatBytes == 32);
  constexpr int M = 4;
  using P = typename core::Lanes<T, 2>::type;
  using V4 = typename core::Lanes<T, 4>::type;
  using V = typename core::Lanes<T, 2 * M>::type;
  // Input j of a module at p + j js (p its input 0).
  const int64_t js = 2 * int64_t{count} * stride;
  auto pass = [&](const T* const* p, T* o, int used) {
    V x[4], y[4];
    for (int j = 0; j < 4; ++j) {
      P v[M];
      for (int m = 0; m < M; ++m) memcpy(&v[m], p[m] + j * js, sizeof(P));
      const V4 lo = __builtin_shufflevector(v[0], v[1], 0, 1, 2, 3), hi = __builtin_shufflevector(v[2], v[3], 0, 1, 2, 3);
      x[j] = __builtin_shufflevector(lo, hi, 0, 1, 2, 3, 4, 5, 6, 7);
    }
    const V a = x[0] + x[2], b = x[0] - x[2], g = x[1] + x[3], d = x[1] - x[3];
    const V ds = __builtin_shufflevector(d, d, 1, 0, 3, 2, 5, 4, 7, 6);
    const V pl = b + ds, mi = b - ds;
    // b + e and b - e
    const V pe = __builtin_shufflevector(pl, mi, 0, 9, 2, 11, 4, 13, 6, 15);
    const V me = __builtin_shufflevector(mi, pl, 0, 9, 2, 11, 4, 13, 6, 15);
    y[0] = a + g;
    y[2] = a - g;
    y[Inv ? 3 : 1] = pe;
    y[Inv ? 1 : 3] = me;
    // The pairs (y0, y1) and (y2, y3) of modules 0 and 2 side by side, then their real and
    // imaginary parts; the high pairs likewise for modules 1 and 3.
    auto parts = [&](auto lo, int m0) {
      V u0, u1;
      if constexpr (decltype(lo)::value) {
        u0 = __builtin_shufflevector(y[0], y[1], 0, 1, 8, 9, 4, 5, 12, 13);
        u1 = __builtin_shufflevector(y[2], y[3], 0, 1, 8, 9, 4, 5, 12, 13);
      } else {
        u0 = __builtin_shufflevector(y[0], y[1], 2, 3, 10, 11, 6, 7, 14, 15);
        u1 = __builtin_shufflevector(y[2], y[3], 2, 3, 10, 11, 6, 7, 14, 15);
      }
      const V re = __builtin_shufflevector(u0, u1, 0, 2, 8, 10, 4, 6, 12, 14);
      const V im = __builtin_shufflevector(u0, u1, 1, 3, 9, 11, 5, 7, 13, 15);
      const V b0 = __builtin_shufflevector(re, im, 0, 1, 2, 3, 8, 9, 10, 11);
      const V b2 = __builtin_shufflevector(re, im, 4, 5, 6, 7, 12, 13, 14, 15);
      if (m0 < used) memcpy(o + 8 * m0, &b0, sizeof b0);
      if (m0 + 2 < used) memcpy(o + 8 * (m0 + 2), &b2, sizeof b2);
    };
    parts(std::true_type{}, 0);
    parts(std::false_type{}, 1);
  };
  const T* a = in.a;
  const int64_t total = int64_t{count} * nBlocks, step = 2 * int64_t{stride};
  int32_t b = 0, q = 0;
  int64_t e = 2 * int64_t{offs && nBlocks > 0 ? offs[0] : 0};
  auto next = [&] { return nextModule(a, e, q, b, step, count, nBlocks, offs); };
  T* o = dst;
  int64_t g = 0;
  for (; g + M <= total; g += M, o += 8 * M) {
    const T* p[M];
    for (int m = 0; m < M; ++m) p[m] = next();
    pass(p, o, M);
  }
  if (g < total) {
    const int used = static_cast<int>(total - g);
    const T* p[M];
    p[0] = next();
    for (int m = 1; m < M; ++m) p[m] = m < used ? next() : p[m - 1];
    pass(p, o, used);
  }
}
#endif

// The written-out kernels of the other lengths, by precision and direction (null where none exists).
template <class T, bool Inv>
struct Written;

#define WYQ_PFA_WRITTEN(T, CT, t, D, INV)                                                                    \
  template <>                                                                                               \
  struct Written<T, INV> {                                                                                  \
    using Mod = void (*)(const CT*, int32_t, CT*, int32_t, int32_t, const int32_t*);                        \
    using SMod = void (*)(const T*, const T*, int32_t, T*, int32_t, int32_t, const int32_t*);               \
    using Fact = void (*)(const T*, T*, int32_t, int32_t, const T*);                                       \
    using SFact = void (*)(const T*, T*, T*, int32_t, const T*);                                            \
    static Mod mod(int32_t n) {                                                                             \
      switch (n) {                                                                                          \
        case 6: return ownscDft##D##_Prime6_##t##c;                                                         \
        case 7: return ownscDft##D##_Prime7_##t##c;                                                         \
        case 8: return ownscDft##D##_Prime8_##t##c;                                                         \
        case 11: return ownscDft##D##_Prime11_##t##c;                                                       \
        case 13: return ownscDft##D##_Prime13_##t##c;                                                       \
        case 16: return ownscDft##D##_Prime16_##t##c;                                                       \
        default: return nullptr;                                                                            \
      }                                                                                                     \
    }                                                                                                       \
    static SMod smod(int32_t n) {                                                                           \
      switch (n) {                                                                                          \
        case 6: return ownscrDft##D##_Prime6_##t;                                                           \
        case 7: return ownscrDft##D##_Prime7_##t;                                                           \
        case 8: return ownscrDft##D##_Prime8_##t;                                                           \
        case 11: return ownscrDft##D##_Prime11_##t;                                                         \
        case 13: return ownscrDft##D##_Prime13_##t;                                                         \
        case 16: return ownscrDft##D##_Prime16_##t;                                                         \
        default: return nullptr;                                                                            \
      }                                                                                                     \
    }                                                                                                       \
    static Fact fact(int32_t r) {                                                                           \
      switch (r) {                                                                                          \
        case 7: return ownscDft##D##_Fact7_##t##c;                                                          \
        case 11: return ownscDft##D##_Fact11_##t##c;                                                        \
        case 13: return ownscDft##D##_Fact13_##t##c;                                                        \
        default: return nullptr;                                                                            \
      }                                                                                                     \
    }                                                                                                       \
    static SFact sfact(int32_t r) {                                                                         \
      switch (r) {                                                                                          \
        case 7: return ownscrDft##D##_Fact7_##t;                                                            \
        case 11: return ownscrDft##D##_Fact11_##t;                                                          \
        case 13: return ownscrDft##D##_Fact13_##t;                                                          \
        default: return nullptr;                                                                            \
      }                                                                                                     \
    }                                                                                                       \
  };
WYQ_PFA_WRITTEN(double, Wyq64fc, 64f, Fwd, false)
WYQ_PFA_WRITTEN(double, Wyq64fc, 64f, Inv, true)
WYQ_PFA_WRITTEN(float, Wyq32fc, 32f, Fwd, false)
WYQ_PFA_WRITTEN(float, Wyq32fc, 32f, Inv, true)
#undef WYQ_PFA_WRITTEN

// Source data of the engine: interleaved (a) or split (a real parts, b imaginary parts).
template <class T, bool Split>
struct Source {
  const T* a;
  const T* b;
  Source at(int64_t e) const { return Split ? Source{a + e, b + e} : Source{a + 2 * e, nullptr}; }
  // Element at(l) in lane l.
  template <int Wl, class At>
  __attribute__((always_inline)) Z<T, Wl> gather(const At& at) const {
    if constexpr (!Split) return core::gatherAt<T, Wl>(a, at);
    else return core::zOf<T, Wl>([&](int l) { return a[at(l)]; }, [&](int l) { return b[at(l)]; });
  }
};

#if WYQ_DFT_WIDE_TABLES
// The 4-point modules (b, q) of a short double plan (Engine::twoStages) from interleaved src into the
// wide layout at dst, as `modules` takes them over nb blocks 0, 1, .. of cnt modules: input j of module
// (b, q) at value b + nb q + j nb cnt, its results the quad block b cnt + q (pfa_short_64.cpp).
void shortModules4(bool inv, const double* src, double* dst, int32_t nb, int32_t cnt);
// The 8-point modules of the wide layout as dftModulesWide forms them (the same values), four a pass
// over modules whose first inputs are neighbours where the blocks' offsets allow it (prime_adjacent_64.cpp).
void adjacentModules8(bool inv, const double* src, int32_t stride, double* dst, int32_t cnt, int32_t nBlocks,
                      const int32_t* offs);
// A short double plan of 4-point modules (Engine::twoStages) in the wide layout over its own blocks,
// run through its kernels without the engine; false (nothing done) for any other plan.
bool shortPlan(bool inv, const DftSpec<double>* h, const double* src, double* dst, Wyq8u* buffer);
// Stage 1 of a short double plan over 2-point modules (radix 5, sub-length 2, pair blocks, narrow
// records): the count groups in place at work, two a 256-bit pass (stage_pairs_64.cpp).
void pairStage5(bool inv, double* work, int32_t count, const double* tw, const TwMap& map);
#endif
#if defined(__x86_64__)
// The 4-point modules of `modules` (the same values, in the order it takes them) into blocks of W
// columns, one module a pass with its values kept as (re, im) pairs (narrow_modules4_64.cpp, _32.cpp).
void narrowModules4(bool inv, const double* src, int32_t stride, double* dst, int32_t cnt, int32_t nBlocks,
                    const int32_t* offs);
void narrowModules4(bool inv, const float* src, int32_t stride, float* dst, int32_t cnt, int32_t nBlocks,
                    const int32_t* offs);
#endif
// The build whose engine takes narrowModules4: x86-64 SSSE3, the 16-byte signal build (its sums' operand
// order is the one read from that build's compiled modules; the others keep their own modules).
#if defined(__x86_64__) && !defined(__SSE4_1__)
#define WYQ_DFT_NARROW_MODULES 1
#else
#define WYQ_DFT_NARROW_MODULES 0
#endif

// The drivers: depth-first through the levels whose block r(k) s(k) exceeds the depth limit, level by
// level (all groups of a level in one pass) below that; the module writes the work area once, every
// stage but the top works in place on it, and the top stage writes the destination.
template <class T, bool Inv, bool Split>
class Engine {
 public:
  static constexpr int W = kW<T>;
  // The wide layout's block, one register of doubles or floats (256-bit builds): every step then loads
  // and stores whole registers, where the narrower blocks serve half a register an operation (the
  // twiddle tables keep their records of W columns, two of which fill a register).
  static constexpr int kWideB = simd::kFloatBytes / static_cast<int>(sizeof(T));
  static constexpr bool kWideBuild = kWideB > W && !Split;
  using WR = Written<T, Inv>;
  using Src = Source<T, Split>;

  // wide: the wide layout where the plan allows it (false keeps the blocks of W; the results are the
  // same bits either way).
  explicit Engine(const DftSpec<T>* h, bool wide)
      : h_(h), st_(h->stages), L_(h->lastStage), offs_(h->template at<int32_t>(h->blockOffsets)) {
    blocked_ = int64_t{st_[0].factor} * st_[0].subLen % W == 0;
    if constexpr (kWideTables)
      wide_ = kWideBuild && wide && blocked_ &&
              dft::widePlan<T>(st_, L_, int64_t{st_[0].factor} * st_[0].subLen, kWideB);
    else wide_ = kWideBuild && wide && blocked_ && widePlan();
    passOffs_ = offs_;
    extendOffsets();
  }

  // Forms the whole transform in work (n values in the engine's layout).
  void inner(Src s, T* work) const {
    const int32_t r0 = st_[0].factor, s0 = st_[0].subLen;
    done_ = ordered(s, work);
    if (int64_t{r0} * s0 > kWalk && L_ >= 1) {
      for (int32_t m = 0; m < r0; ++m) step(s.at(int64_t{m} * st_[0].groups), work + 2 * int64_t{m} * s0, 1);
    } else if (L_ == 0) {
      module(s, work, 1, offs_);
    } else {
      pass(s, work, 0);
    }
  }
  // Plans of two stages of radix 3 or 5 over 4-point modules in a blocked layout (36, 60, 100 points),
  // and in double over 2-point modules (50 points, the half length of a 100-point real transform, in
  // pair blocks: 1.02-1.05 of the walk's speed there): inner() and top() in one, the same kernels on the
  // same data in the same order, without the walk's dispatch (a third of the call at 60 points went to
  // the steps around the kernels). Float 50 points stays on the walk: its data is interleaved (2 r0 r1
  // never fills the quad block), and the direct run measured 0.95 of the walk forward, 1.05 inverse.
  // twoStagePlan(h) tells where the plan is of that shape.
  // The x86-64 256-bit builds only. In the 32-bit one a second caller of those kernels moved how GCC
  // inlines them, and with it NaN signs of other lengths; the 16-byte builds' float 60 points measured
  // 0.97-0.99 of the walk (the radix-3 stage inlined here ran slower than its call).
  static constexpr bool kTwoStages = !Split && sizeof(void*) == 8 && simd::kFloatBytes == 32;
  static bool twoStagePlan(const DftSpec<T>* h) {
    const DftStage* st = h->stages;
    // (Double also takes 2-point modules; the float test compiles as it did before them.)
    if (!kTwoStages || h->lastStage != 1 || (st[2].factor != 4 && !(sizeof(T) == 8 && st[2].factor == 2)) ||
        int64_t{st[0].factor} * st[0].subLen > kWalk)
      return false;
    const int32_t r0 = st[0].factor, r1 = st[1].factor;
    return (r0 == 3 || r0 == 5) && (r1 == 3 || r1 == 5);  // so n = 4 r0 r1 (2 r0 r1, double) is blocked
  }
  void twoStages(Src s, T* work, T* dst) const {
    if constexpr (!kTwoStages) {
      (void)s, (void)work, (void)dst;
    } else {
      const int32_t r0 = st_[0].factor, r1 = st_[1].factor;
      // As pass() takes the blocks of level 0.
      const bool own = passOffs_ == offs_;
      const int32_t nb = own ? st_[1].localGroups : st_[1].groups / st_[0].groups;
      const int32_t* offs = own ? offs_ : passOffs_;
      if constexpr (kWideTables && sizeof(T) == 8) {
        // Double 4-point modules of the wide layout over the plan's own blocks 0, 1, .. (stride nb):
        // the modules of neighbouring blocks read neighbouring values (shortModules4).
        if (wide_ && own && st_[2].factor == 4 && st_[1].groups == nb && identity(offs, nb))
          shortModules4(Inv, s.a, work, nb, st_[1].factor);
        else module(s, work, nb, offs);
      } else {
        module(s, work, nb, offs);
      }
      byLayout([&](auto b) {
        constexpr int B = decltype(b)::value;
        if constexpr (B != 1) {
          // Each stage's records as the spec laid them out (wide where its flag is set and the stage's
          // sub-length fills the wide blocks).
          const bool wideTw = h_->wideTw != 0;
          const T* tw1 = h_->template at<T>(st_[1].twiddles);
          const T* roots1 = h_->template at<T>(st_[1].rootTable);
          const TwMap map1 = tableOf<T, B>(r1, st_[1].subLen, wideTw);
          auto run1 = [&](auto tb) {
            constexpr int TB = decltype(tb)::value;
            if (r1 == 3) groupRun<T, 3, Inv, B, TB>(r1, st_[1].subLen, nb, work, work, tw1, map1, roots1);
            else groupRun<T, 5, Inv, B, TB>(r1, st_[1].subLen, nb, work, work, tw1, map1, roots1);
          };
          byRecords(map1, run1);
          const T* tw0 = h_->template at<T>(st_[0].twiddles);
          const T* roots0 = h_->template at<T>(st_[0].rootTable);
          const TwMap map0 = tableOf<T, B>(r0, st_[0].subLen, wideTw);
          const WorkOut<T, 1> out{dst};
          auto run0 = [&](auto tb) {
            constexpr int TB = decltype(tb)::value;
            if (r0 == 3) group<T, 3, Inv, B, TB>(work, out, r0, st_[0].subLen, tw0, map0, roots0);
            else group<T, 5, Inv, B, TB>(work, out, r0, st_[0].subLen, tw0, map0, roots0);
          };
          byRecords(map0, run0);
        }
      });
    }
  }
  static bool identity(const int32_t* offs, int32_t nb) {
    for (int32_t b = 0; b < nb; ++b)
      if (offs[b] != b) return false;
    return true;
  }
  // inner() over modules already formed in work as ordered() forms them (every module of the transform):
  // the walk's stages alone. wideLayout(): the work data takes the wide layout.
  void innerOverModules(T* work) const {
    done_ = true;
    const Src s{work, nullptr};  // (never read: the modules are done)
    const int32_t r0 = st_[0].factor, s0 = st_[0].subLen;
    if (int64_t{r0} * s0 > kWalk && L_ >= 1) {
      for (int32_t m = 0; m < r0; ++m) step(s, work + 2 * int64_t{m} * s0, 1);
    } else if (L_ >= 1) {
      pass(s, work, 0);
    }
  }
  bool wideLayout() const { return wide_; }
  // From this many bytes of data on, inner() forms the modules first (ordered).
  static constexpr int64_t kModulesFirstFrom = 14336 * 16;
  // Top stage into the interleaved destination.
  void top(const T* work, T* dst) const {
    if constexpr (kWideTables) byLayout([&](auto b) { stageOf<decltype(b)::value>(0, work, dst, 1, true); });
    else byLayout([&](auto b) { stage<decltype(b)::value>(0, work, dst, 1, true); });
  }
  // Top stage into split destinations.
  void topSplit(const T* work, T* dr, T* di) const {
    const int32_t r = st_[0].factor, l = st_[0].subLen;
    const T* tw = h_->template at<T>(st_[0].twiddles);
    if (auto f = WR::sfact(r)) return f(work, dr, di, l, tw);
    if (blocked_) split<W>(work, dr, di);
    else split<1>(work, dr, di);
  }

 private:
  // The plan's rule (dft::widePlan) as a member of each engine, for the builds without the wide records:
  // the shared function there moved which of the two directions' engines GCC inlines a double stage into
  // (the 32-bit AVX2 build), while the AVX2 build's direct runs measured 0.90-0.92 at 100 points (float)
  // with this member in place of the shared one.
  bool widePlan() const {
    if (L_ < 0 || st_[L_ + 1].factor % kWideB != 0) return false;
    for (int32_t k = 0; k <= L_; ++k)
      if (st_[k].factor == 11) return false;
    return true;
  }
  // The one group of a top stage of radix r (2 to 5) over the wide records, into out. The switch is the
  // narrow records' one with the other block: the builds without wide records keep that one inline where
  // it was, as a shared helper moved which of two meeting NaNs the 32-bit AVX2 build's float top stages
  // keep.
  template <int B, class Out>
  static void wideTopGroup(const T* src, const Out& out, int32_t r, int32_t l, const T* tw, const TwMap& map) {
    constexpr int TB = 2 * W;
    switch (r) {
      case 2: return group<T, 2, Inv, B, TB>(src, out, r, l, tw, map, nullptr);
      case 3: return group<T, 3, Inv, B, TB>(src, out, r, l, tw, map, nullptr);
      case 4: return group<T, 4, Inv, B, TB>(src, out, r, l, tw, map, nullptr);
      default: return group<T, 5, Inv, B, TB>(src, out, r, l, tw, map, nullptr);
    }
  }
  // A stage of radix r (2 to 5) over the wide records (stage below).
  template <int B>
  __attribute__((always_inline)) void wideStage(const T* src, T* dst, int32_t count, bool last, int32_t r,
                                                int32_t l, const T* tw, const TwMap& map) const {
    if (last) return wideTopGroup<B>(src, WorkOut<T, 1>{dst}, r, l, tw, map);
    groups<T, Inv, B, true>(r, l, count, src, dst, tw, nullptr);
  }
  // f(columns of a block record of the stage's table, map): the wide layout's where the records are wide
  // (the builds without them see only the narrow ones).
  template <class F>
  static void byRecords(const TwMap& map, const F& f) {
    if constexpr (kWideTables)
      if (wideRecords<T>(map)) return f(std::integral_constant<int, 2 * W>{});
    f(std::integral_constant<int, W>{});
  }
  // f(block width of the work data).
  template <class F>
  void byLayout(const F& f) const {
    if constexpr (kWideBuild)
      if (wide_) return f(std::integral_constant<int, kWideB>{});
    if (blocked_) f(std::integral_constant<int, W>{});
    else f(std::integral_constant<int, 1>{});
  }

  template <int B>
  void split(const T* work, T* dr, T* di) const {
    const int32_t r = st_[0].factor, l = st_[0].subLen;
    const T* tw = h_->template at<T>(st_[0].twiddles);
    const T* roots = h_->template at<T>(st_[0].rootTable);
    const TwMap map = !kWideTables ? TwMap::of<T>(r, l, false) : tableOf<T, B>(r, l, h_->wideTw != 0);
    const SplitOut<T> out{dr, di};
    if constexpr (kWideTables && B > 1)
      if (wideRecords<T>(map)) return wideTopGroup<B>(work, out, r, l, tw, map);
    switch (r) {
      case 2: return group<T, 2, Inv, B, W>(work, out, r, l, tw, map, roots);
      case 3: return group<T, 3, Inv, B, W>(work, out, r, l, tw, map, roots);
      case 4: return group<T, 4, Inv, B, W>(work, out, r, l, tw, map, roots);
      case 5: return group<T, 5, Inv, B, W>(work, out, r, l, tw, map, roots);
      default: return group<T, 0, Inv, B, W>(work, out, r, l, tw, map, roots);
    }
  }

  // Stage k by the spec's records: a plan of wide records takes stage<B, true>, the others stage<B>. The
  // builds without the wide records call stage<B> directly (top, inPlace): through this wrapper GCC
  // inlined their top stages' groups otherwise.
  template <int B>
  __attribute__((always_inline)) void stageOf(int32_t k, const T* src, T* dst, int32_t count, bool last) const {
    if constexpr (kWideTables && B > 1)
      if (h_->wideTw) return stage<B, true>(k, src, dst, count, last);
    stage<B, false>(k, src, dst, count, last);
  }
  // Stage k over count consecutive groups from src to dst (may be src); Last: the top stage, blocked in
  // and interleaved out (B = W) or interleaved throughout. WideTw: the spec's wideTw is set.
  template <int B, bool WideTw = false>
  void stage(int32_t k, const T* src, T* dst, int32_t count, bool last) const {
    const int32_t r = st_[k].factor, l = st_[k].subLen;
    const T* tw = h_->template at<T>(st_[k].twiddles);
    if constexpr (kWideBuild && B == kWideB) {
      if (WR::fact(r)) return dftFactWide(r, Inv, src, dst, l, last ? 0 : count, tw);
    }
    if (auto f = WR::fact(r)) return f(src, dst, l, last && B != 1 ? 0 : count, tw);
    const T* roots = h_->template at<T>(st_[k].rootTable);
    const TwMap map = !kWideTables ? TwMap::of<T>(r, l, false) : tableOf<T, B>(r, l, WideTw);
    if constexpr (WideTw)
      if (wideRecords<T>(map)) return wideStage<B>(src, dst, count, last, r, l, tw, map);
    if (last && B != 1 && r <= 5) {
      const WorkOut<T, 1> out{dst};
      switch (r) {
        case 2: return group<T, 2, Inv, B, W>(src, out, r, l, tw, map, roots);
        case 3: return group<T, 3, Inv, B, W>(src, out, r, l, tw, map, roots);
        case 4: return group<T, 4, Inv, B, W>(src, out, r, l, tw, map, roots);
        default: return group<T, 5, Inv, B, W>(src, out, r, l, tw, map, roots);
      }
    }
    groups<T, Inv, B>(r, l, count, src, dst, tw, roots);
    // The generic top stage of a blocked transform leaves blocked results: turned interleaved in place.
    if (last && B != 1) unblock<B>(dst, int64_t{r} * l);
  }
  void inPlace(int32_t k, T* a, int32_t count) const {
    if constexpr (kWideTables) byLayout([&](auto b) { stageOf<decltype(b)::value>(k, a, a, count, false); });
    else byLayout([&](auto b) { stage<decltype(b)::value>(k, a, a, count, false); });
  }
  template <int B>
  static void unblock(T* d, int64_t n) {
    for (int64_t i = 0; i < n; i += B) {
      T t[2 * B];
      for (int l = 0; l < 2 * B; ++l) t[l] = d[2 * i + l];
      for (int l = 0; l < B; ++l) d[2 * i + 2 * l] = t[l], d[2 * i + 2 * l + 1] = t[B + l];
    }
  }

  // The innermost modules of nBlocks groups from s into dst (offsets from the plan's table or its
  // extension).
  void module(Src s, T* dst, int32_t nBlocks, const int32_t* offs) const {
    if (done_) return;
    const int32_t N = st_[L_ + 1].factor, cnt = st_[L_].factor, stride = st_[L_].groups;
    if constexpr (Split) {
      if (auto f = WR::smod(N)) return f(s.a, s.b, stride, dst, cnt, nBlocks, offs);
    } else {
      using CT = std::conditional_t<sizeof(T) == 8, Wyq64fc, Wyq32fc>;
      if constexpr (kWideBuild)
        if (wide_ && WR::mod(N)) {
          if constexpr (kWideTables && sizeof(T) == 8)
            if (N == 8) return adjacentModules8(Inv, s.a, stride, dst, cnt, nBlocks, offs);
          return dftModulesWide(N, Inv, s.a, stride, dst, cnt, nBlocks, offs);
        }
      if (auto f = WR::mod(N))
        return f(reinterpret_cast<const CT*>(s.a), stride, reinterpret_cast<CT*>(dst), cnt, nBlocks, offs);
    }
    byLayout([&](auto b) { modulesOwn<decltype(b)::value>(N, s, stride, dst, cnt, nBlocks, offs); });
  }
  // The blocked 4-point modules of module(s, dst, nBlocks, offs) through narrowModules4 (kNarrow4): true
  // where it ran them, false (nothing done) for other modules. Ahead of module(), so that module() keeps
  // its callers and GCC its forms of the other modules (with module() called from here, the float
  // engine's 3-point modules took other operand orders, and NaN payloads of odd lengths moved); inline,
  // as a function of its own moved the double stages' code by half a cache line (the 100-point inverse
  // measured 0.98 of main's speed so, 1.08 inline).
  __attribute__((always_inline)) bool narrow(Src s, T* dst, int32_t nBlocks, const int32_t* offs) const {
#if WYQ_DFT_NARROW_MODULES
    if constexpr (kNarrow4)
      if (!done_ && blocked_ && st_[L_ + 1].factor == 4) {
        narrowModules4(Inv, s.a, st_[L_].groups, dst, st_[L_].factor, nBlocks, offs);
        return true;
      }
#endif
    (void)s, (void)dst, (void)nBlocks, (void)offs;
    return false;
  }
  template <int B>
  void modulesOwn(int32_t N, Src s, int32_t stride, T* dst, int32_t cnt, int32_t nBlocks, const int32_t* offs) const {
    if constexpr (B == 4 && sizeof(T) == 8 && !Split && core::Lanes<T, 4>::vec)
      if (N == 4) return modules4Quad<T, Inv>(s, stride, dst, cnt, nBlocks, offs);
    if constexpr (B == 4 && sizeof(T) == 4 && !Split && core::Lanes<T, 2>::vec && simd::kFloatBytes == 32)
      if (N == 4) return modules4QuadFloat<T, Inv>(s, stride, dst, cnt, nBlocks, offs);
    switch (N) {
      case 2: return modules<T, 2, Inv, B>(s, stride, dst, N, cnt, nBlocks, offs, nullptr);
      case 3: return modules<T, 3, Inv, B>(s, stride, dst, N, cnt, nBlocks, offs, nullptr);
      case 4: return modules<T, 4, Inv, B>(s, stride, dst, N, cnt, nBlocks, offs, nullptr);
      case 5: return modules<T, 5, Inv, B>(s, stride, dst, N, cnt, nBlocks, offs, nullptr);
      default: break;
    }
    // The generic odd length: once per block.
    const T* roots = h_->template at<T>(st_[L_ + 1].rootTable);
    for (int32_t b = 0; b < nBlocks; ++b)
      modules<T, 0, Inv, B>(s.at(offs[b]), stride, dst + 2 * int64_t{b} * cnt * N, N, cnt, 1, nullptr, roots);
  }

  // The sub-transform of level l (l >= 1) from s into dst, r(l) s(l) values.
  void step(Src s, T* dst, int32_t l) const {
    const int32_t r = st_[l].factor, sl = st_[l].subLen;
    if (l == L_) {
      if (!(kNarrow4 && narrow(s, dst, 1, offs_))) module(s, dst, 1, offs_);
      inPlace(l, dst, 1);
    } else if (int64_t{r} * sl > kWalk) {
      for (int32_t m = 0; m < r; ++m) step(s.at(int64_t{m} * st_[l].groups), dst + 2 * int64_t{m} * sl, l + 1);
      inPlace(l, dst, 1);
    } else {
      pass(s, dst, l);
    }
  }
  // Levels L .. j over every group of a level at once (the driver's level 0 is the top stage's): the
  // groups of level k inside the block are groups(k) / groups(j).
  // (Where the plan's table serves, localGroups are those counts.)
  void pass(Src s, T* a, int32_t j) const {
    if (passOffs_ == offs_) {
      if (!(kNarrow4 && narrow(s, a, st_[L_].localGroups, offs_))) module(s, a, st_[L_].localGroups, offs_);
      for (int32_t k = L_; k >= j && k >= 1; --k) inPlace(k, a, st_[k].localGroups);
      return;
    }
    if (!(kNarrow4 && narrow(s, a, st_[L_].groups / st_[j].groups, passOffs_)))
      module(s, a, st_[L_].groups / st_[j].groups, passOffs_);
    for (int32_t k = L_; k >= j && k >= 1; --k) inPlace(k, a, st_[k].groups / st_[j].groups);
  }

  // Long transforms with a written module innermost (interleaved sources): every module first, in the
  // order of their first inputs, then the walk without them (see ModuleOrder).
  bool ordered(Src s, T* work) const {
    if constexpr (!Split) {
      const int32_t N = st_[L_ + 1].factor;
      const int64_t n = int64_t{N} * st_[L_ + 1].groups;
      if (L_ < 0 || n * 2 * int64_t{sizeof(T)} < kOrderedFrom || !WR::mod(N)) return false;
      ModuleOrder order;
      order.levels = L_ + 1;
      for (int32_t l = 0; l <= L_; ++l) {
        order.factor[l] = st_[l].factor;
        order.step[l] = st_[L_ + 1].groups / st_[l + 1].groups;
      }
      const int64_t total = st_[L_ + 1].groups;
      dftModulesOrdered(N, Inv, s.a, total, total, work, order, wide_);
      return true;
    } else {
      (void)s, (void)work;
      return false;
    }
  }

  // The block offsets of the level-by-level passes. The walk recurses depth-first while a level's block
  // exceeds kWalk, so every pass starts at one level j; the plan's table covers the blocks below level
  // j0, the last level its depth limit split (localGroups 1). Where j < j0 the pass's blocks are those
  // of the levels j .. j0 - 1 (level j's digit the most significant, digit m of level l at source
  // offset m groups(l), as the recursion advances it) each followed by the plan's P blocks.
  void extendOffsets() {
    if (L_ < 1) return;
    int32_t j = 0;
    if (int64_t{st_[0].factor} * st_[0].subLen > kWalk)
      for (j = 1; j < L_ && int64_t{st_[j].factor} * st_[j].subLen > kWalk;) ++j;
    if (j == L_) return;  // the innermost level is reached by the recursion, which needs no table
    int32_t j0 = L_;
    while (st_[j0].localGroups != 1) --j0;
    if (j0 <= j) return;
    const int32_t P = st_[L_].localGroups, outer = st_[j0].groups / st_[j].groups;
    // outer P blocks of at least 4 values each lie in one block of at most kWalk values.
    int32_t digit[kMaxStages] = {};
    int32_t base = 0;
    for (int32_t o = 0; o < outer; ++o) {
      for (int32_t b = 0; b < P; ++b) ext_[o * P + b] = base + offs_[b];
      // The next outer block: increment the digits of levels j0 - 1 (least significant) .. j.
      for (int32_t l = j0 - 1; l >= j; --l) {
        base += st_[l].groups;
        if (++digit[l] < st_[l].factor) break;
        base -= st_[l].factor * st_[l].groups;
        digit[l] = 0;
      }
    }
    passOffs_ = ext_;
  }

  static constexpr int32_t kWalk = Limits<T>::walkLimit;
  // The walk's 4-point modules through narrow (see WYQ_DFT_NARROW_MODULES; blocks of W columns).
  static constexpr bool kNarrow4 = WYQ_DFT_NARROW_MODULES && !kWideBuild && !Split;
  // From this many bytes of data on the modules run first (measured in double with a 512 KB L2: 12288
  // points ran 0.96-0.98 of the walk's time so, 14336 points 1.10, 24576 points 1.35).
  static constexpr int64_t kOrderedFrom = kModulesFirstFrom;
  static constexpr int kMaxPassBlocks = kWalk / 4;

  const DftSpec<T>* h_;
  const DftStage* st_;
  int32_t L_;
  const int32_t* offs_;
  const int32_t* passOffs_;
  int32_t ext_[kMaxPassBlocks];
  bool blocked_;
  bool wide_;  // the work data in the wide layout (kWideBuild only)
  mutable bool done_ = false;  // the modules ran before the walk
};

}  // namespace pfa

namespace pfa {
// The short plans' direct run (Engine::twoStages), out of line, so that the calls of the other plans
// compile the walk as they did.
template <class T, bool Inv>
__attribute__((noinline)) void twoStages(const DftSpec<T>* h, const T* src, T* dst, Wyq8u* buffer, bool wide) {
  const Engine<T, Inv, false> e(h, wide);
  e.twoStages({src, nullptr}, src == dst ? reinterpret_cast<T*>(buffer) : dst, dst);
}
}  // namespace pfa

template <class T, bool Inv>
void cPrimeFact(const DftSpec<T>* h, const T* src, T* dst, Wyq8u* buffer, bool wide, bool direct) {
  // The direct run takes the layouts the library's calls take: over a plan's wide records, the wide one
  // (the narrower blocks over those records are a form for comparisons, left to the walk).
#if WYQ_DFT_WIDE_TABLES
  if constexpr (sizeof(T) == 8)
    if (direct && wide && h->wideTw && h->lastStage == 1 && h->stages[0].factor == 5 &&
        pfa::shortPlan(Inv, h, src, dst, buffer))
      return;
#endif
  if (direct && (wide || !h->wideTw) && pfa::Engine<T, Inv, false>::twoStagePlan(h))
    return pfa::twoStages<T, Inv>(h, src, dst, buffer, wide);
  const pfa::Engine<T, Inv, false> e(h, wide);
  // Out of place the destination is the work area; in place the buffer is.
  T* work = src == dst ? reinterpret_cast<T*>(buffer) : dst;
  e.inner({src, nullptr}, work);
  e.top(work, dst);
}

template <class T, bool Inv>
void crPrimeFact(const DftSpec<T>* h, const T* srcRe, const T* srcIm, T* dstRe, T* dstIm, Wyq8u* buffer) {
  const pfa::Engine<T, Inv, true> e(h, false);
  T* work = reinterpret_cast<T*>(buffer);
  e.inner({srcRe, srcIm}, work);
  e.topSplit(work, dstRe, dstIm);
}

#define WYQ_PFA_COMPLEX(T)                                                                                 \
  template void cPrimeFact<T, false>(const DftSpec<T>*, const T*, T*, Wyq8u*, bool, bool);                 \
  template void cPrimeFact<T, true>(const DftSpec<T>*, const T*, T*, Wyq8u*, bool, bool);                  \
  template void crPrimeFact<T, false>(const DftSpec<T>*, const T*, const T*, T*, T*, Wyq8u*);              \
  template void crPrimeFact<T, true>(const DftSpec<T>*, const T*, const T*, T*, T*, Wyq8u*);
}  // namespace dft
WYQ_NS_END

#endif
