// The radix-3 top stage of the odd double plans (odd_top3.h) in the x86-64 SSSE3 build, two columns a
// 16-byte pass; where the module is 13 points (under that stage or under a written top stage of 7, 11 or
// 13 points: 1001), every module formed first, in the order of its first inputs, two modules of
// neighbouring first inputs a pass, each sum with the operands in the order the engine's compiled module
// takes them in the walk's pass of two; each of the walk's calls of its module forms its last module
// (the count is odd) in a pass of one compiled otherwise, and those are formed again afterwards in that
// pass's order, so the loop over the passes of two tests no module's place. (A source placed after the
// engine's: where it came before them, the 60- and 100-point double transforms and the real 100-point
// inverse ran 0.92-0.96 of their speed.)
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

#if WYQ_DFT_QUAD_MODULES
namespace mod13 {

// The sites of core::oddDft<double, 13>'s sums whose operands come the other way round (where two NaNs
// meet, an x86 sum keeps its first operand's) in this build's compiled 13-point module, for its pass of
// two lanes and its pass of one (a call's last module where the count is odd), each direction. Sites in
// the order the scheme forms them, the real parts' 96 then the imaginary parts' (+ 96): s_m and d_m for
// m = 1 .. 6, the five sums of acc and y_0, the six sums of each a_k (k = 1 .. 6), then for each k the
// five terms of p and the two results. Found by running that module on modules with two NaNs at every
// pair of its 26 input parts and with many NaNs and infinities until every bit agreed (0 of 330,304
// parts differ); each entry flipped alone moves bits there. Every one is a sum.
constexpr int kFwd2[] = {6, 59, 66, 73, 87, 94, 149, 184, 191};
constexpr int kInv2[] = {6, 59, 66, 73, 87, 94, 149, 156, 163, 170, 177, 184, 191};
constexpr int kFwd1[] = {6,   35,  47,  53,  59,  66,  73,  80,  87,  94,  119,
                         125, 131, 137, 143, 149, 156, 163, 170, 177, 179, 184};
constexpr int kInv1[] = {6,   35,  41,  47,  53,  59,  66,  73,  80,  87,  119,
                         125, 131, 137, 143, 149, 156, 163, 170, 177, 179};
template <size_t K>
constexpr bool listed(const int (&sites)[K], int s) {
  for (size_t i = 0; i < K; ++i)
    if (sites[i] == s) return true;
  return false;
}
constexpr bool swapped(bool inv, int lanes, int s) {
  if (lanes == 2) return inv ? listed(kInv2, s) : listed(kFwd2, s);
  return inv ? listed(kInv1, s) : listed(kFwd1, s);
}

using V2 = double __attribute__((vector_size(16)));

// The sums, differences and products of scheme13 in this build.
struct Ops {
  template <int S, int Lanes, bool Inv>
  __attribute__((always_inline)) static V2 add(V2 a, V2 b) {
    if constexpr (swapped(Inv, Lanes, S)) return addFirst(b, a);
    else return addFirst(a, b);
  }
  template <int S>
  __attribute__((always_inline)) static V2 sub(V2 a, V2 b) {
    static_assert(!swapped(false, 2, S) && !swapped(true, 2, S), "differences as written");
    static_assert(!swapped(false, 1, S) && !swapped(true, 1, S), "differences as written");
    return subFirst(a, b);
  }
  __attribute__((always_inline)) static V2 mul(double c, V2 a) {
    const V2 w = {c, c};
    return w * a;
  }
};

// Up to two modules (used) whose input k is the (re, im) pairs from q + k ks on (one 16-byte load a
// pair), into the interleaved blocks o[0 .. used - 1]; with one, the other lane repeats it.
template <bool Inv, int Lanes>
__attribute__((always_inline)) inline void two(const double* q, int64_t ks, double* const* o, int used) {
  const auto in = [&](int k, V2& re, V2& im) __attribute__((always_inline)) {
    const double* e = q + k * ks;
    V2 lo, hi;
    memcpy(&lo, e, sizeof lo);
    if (used == 2) memcpy(&hi, e + 2, sizeof hi);
    else hi = lo;
    re = __builtin_shufflevector(lo, hi, 0, 2);
    im = __builtin_shufflevector(lo, hi, 1, 3);
  };
  const auto out = [&](int k, V2 re, V2 im) __attribute__((always_inline)) {
    const V2 a = __builtin_shufflevector(re, im, 0, 2);
    const V2 b = __builtin_shufflevector(re, im, 1, 3);
    memcpy(o[0] + 2 * k, &a, sizeof a);
    if (used == 2) memcpy(o[1] + 2 * k, &b, sizeof b);
  };
  scheme13<V2, Ops, Inv, Lanes>(in, out);
}

// Two neighbouring modules in the walk's pass of two, out of line: the kernel has every register to
// itself, the caller's cursor and pointers waiting in its own.
template <bool Inv>
__attribute__((noinline)) void pass2(const double* q, int64_t ks, double* const* o) {
  two<Inv, 2>(q, ks, o, 2);
}

// One module in the form of the walk's pass of w lanes (2 or 1).
template <bool Inv>
__attribute__((noinline)) void alone(const double* q, int64_t ks, double* o, int w) {
  double* to[2] = {o, nullptr};
  if (w == 2) two<Inv, 2>(q, ks, to, 1);
  else two<Inv, 1>(q, ks, to, 1);
}

// The passes plan13 takes in this build.
struct Kernels {
  template <bool Inv>
  static void pass(const double* q, int64_t ks, double* const* o) {
    pass2<Inv>(q, ks, o);
  }
  template <bool Inv>
  static void alone(const double* q, int64_t ks, double* o, int w) {
    mod13::alone<Inv>(q, ks, o, w);
  }
};

}  // namespace mod13
bool oddTop3(bool inv, const DftSpec<double>* h, const double* src, double* dst, Wyq8u* buffer) {
  // (This build's entry calls it for every odd length.)
  if (!h->primeFact) return false;
  if (inv ? mod13::plan13<true, 2, mod13::Kernels>(h, src, dst, buffer)
          : mod13::plan13<false, 2, mod13::Kernels>(h, src, dst, buffer)) return true;
  return inv ? top3::plan<true>(h, src, dst, buffer) : top3::plan<false>(h, src, dst, buffer);
}
#endif

}  // namespace pfa
}  // namespace dft
WYQ_NS_END
