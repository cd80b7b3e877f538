// The radix-3 top stage of the odd double plans (odd_top3.h) in the x86-64 AVX2 build, four columns a
// 256-bit pass; where the module is 13 points (under that stage or under a written top stage of 7, 11 or
// 13 points: 1001), every module formed first, in the order of its first inputs, four modules of
// neighbouring first inputs a pass: each input of a pass is two 32-byte loads of neighbouring (re, im)
// pairs, where the walk's module gathers its four lanes' pairs from four places. Every module runs the
// same scheme (core::oddDft) with each sum's operands in the order the engine's compiled module takes
// them in the walk's pass of four (the lanes round alike whatever runs beside them); the few modules the
// walk forms in its passes of two and of one are formed again afterwards in those passes' orders, so the
// loop over the passes of four tests no module's place. Then the walk's stages run over them as the
// engine runs them.
#include <string.h>

#include <type_traits>
#include <utility>

#include "signal/transform/dft/odd_top3.h"
#include "signal/transform/dft/ordered_ops.h"
#include "signal/transform/dft/pinned_modules.h"
#include "signal/transform/dft/prime_modules.h"
#include "signal/transform/dft/scheme13.h"

WYQ_NS_BEGIN
namespace dft {
namespace pfa {

#if WYQ_DFT_WIDE_TABLES
namespace mod13 {

// Which operand of each sum of core::oddDft<double, 13> comes first (where two NaNs meet, an x86 sum
// keeps its first operand's), as the engine's compiled 13-point module takes them: 0 as written, 1 the
// other way round. Found by running that module on modules with two NaNs at every pair of input parts
// and with many NaNs and infinities until every bit agreed, both directions; each entry flipped alone
// moves bits there. Sites in the order the scheme forms them, the real parts' 96 then the imaginary
// parts': s_m and d_m for m = 1 .. 6, the five sums of acc and y_0, the six sums of each a_k (k = 1 ..
// 6), then for each k the five terms of p and the two results. Differences are 0 (as written).
constexpr unsigned char kSwap[192] = {
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0,
    0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0,
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0,
    0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
// The walk's module runs a call's last few transforms in passes of two lanes and one (core::runModule),
// compiled with other orders of the sums s_m (m >= 2) and, alone, the first sum of acc (forward both
// parts, inverse the real one): those sites are flipped there (the same search, on passes of two and
// of one after a pass of four).
constexpr bool flipped(bool inv, int lanes, int s) {
  const int q = s % 96;
  const bool sm = q >= 2 && q <= 10 && q % 2 == 0;
  return lanes == 2 ? sm : lanes == 1 ? sm || (q == 12 && !(inv && s == 108)) : false;
}

using V4 = D4;
using V2 = double __attribute__((vector_size(16)));

// The sums, differences and products of scheme13 in this build.
struct Ops {
  template <int S, int Lanes, bool Inv>
  __attribute__((always_inline)) static V4 add(V4 a, V4 b) {
    if constexpr ((kSwap[S] != 0) != flipped(Inv, Lanes, S)) return addFirst(b, a);
    else return addFirst(a, b);
  }
  template <int S>
  __attribute__((always_inline)) static V4 sub(V4 a, V4 b) {
    static_assert(kSwap[S] == 0 && !flipped(false, 1, S), "differences as written");
    return subFirst(a, b);
  }
  __attribute__((always_inline)) static V4 mul(double c, V4 a) {
    const V4 w = {c, c, c, c};
    return w * a;
  }
};

// Up to four modules (used) whose input k is the (re, im) pairs from q + k ks on (two 32-byte loads for
// four), into the interleaved blocks o[0 .. used - 1]; with fewer, the other lanes repeat the first.
template <bool Inv, int Lanes>
__attribute__((always_inline)) inline void four(const double* q, int64_t ks, double* const* o, int used) {
  const auto in = [&](int k, V4& re, V4& im) __attribute__((always_inline)) {
    const double* e = q + k * ks;
    V4 lo, hi;
    if (used == 4) {
      lo = loadD4(e);
      hi = loadD4(e + 4);
    } else {
      const int f1 = used > 1 ? 1 : 0, f2 = used > 2 ? 2 : 0;
      lo = V4{e[0], e[1], e[2 * f1], e[2 * f1 + 1]};
      hi = V4{e[2 * f2], e[2 * f2 + 1], e[0], e[1]};
    }
    // Lanes in the order of modules 0, 2, 1, 3: in-lane unpacking, no shuffle crossing the halves.
    re = __builtin_shufflevector(lo, hi, 0, 4, 2, 6);
    im = __builtin_shufflevector(lo, hi, 1, 5, 3, 7);
  };
  const auto out = [&](int k, V4 re, V4 im) __attribute__((always_inline)) {
    const V4 a = __builtin_shufflevector(re, im, 0, 4, 2, 6);
    const V4 b = __builtin_shufflevector(re, im, 1, 5, 3, 7);
    const V2 m[4] = {__builtin_shufflevector(a, a, 0, 1), __builtin_shufflevector(a, a, 2, 3),
                     __builtin_shufflevector(b, b, 0, 1), __builtin_shufflevector(b, b, 2, 3)};
    for (int l = 0; l < 4; ++l)
      if (l < used) memcpy(o[l] + 2 * k, &m[l], sizeof m[l]);
  };
  scheme13<V4, Ops, Inv, Lanes>(in, out);
}

// Four neighbouring modules in the walk's pass of four, out of line: the kernel has every register to
// itself, the caller's cursor and pointers waiting in its own.
template <bool Inv>
__attribute__((noinline)) void pass4(const double* q, int64_t ks, double* const* o) {
  four<Inv, 4>(q, ks, o, 4);
}

// One module in the form of the walk's pass of w lanes (4, 2 or 1).
template <bool Inv>
__attribute__((noinline)) void alone(const double* q, int64_t ks, double* o, int w) {
  double* to[4] = {o, nullptr, nullptr, nullptr};
  if (w == 4) four<Inv, 4>(q, ks, to, 1);
  else if (w == 2) four<Inv, 2>(q, ks, to, 1);
  else four<Inv, 1>(q, ks, to, 1);
}

// The passes plan13 takes in this build.
struct Kernels {
  template <bool Inv>
  static void pass(const double* q, int64_t ks, double* const* o) {
    pass4<Inv>(q, ks, o);
  }
  template <bool Inv>
  static void alone(const double* q, int64_t ks, double* o, int w) {
    mod13::alone<Inv>(q, ks, o, w);
  }
};

}  // namespace mod13

bool oddTop3(bool inv, const DftSpec<double>* h, const double* src, double* dst, Wyq8u* buffer) {
  if (inv ? mod13::plan13<true, 4, mod13::Kernels>(h, src, dst, buffer)
          : mod13::plan13<false, 4, mod13::Kernels>(h, src, dst, buffer)) return true;
  return inv ? top3::plan<true>(h, src, dst, buffer) : top3::plan<false>(h, src, dst, buffer);
}
#endif

}  // namespace pfa
}  // namespace dft
WYQ_NS_END
