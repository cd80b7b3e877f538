// The float plans of the wide layout over 16-point modules whose walk runs in depth-first blocks (7168,
// 12288 .. points): every module formed first, in the order of its first inputs, as the engine forms those
// of its longer transforms, then the walk's stages over them as the engine runs them. Eight modules of
// neighbouring first inputs a pass: each of the 16 inputs of a pass is eight neighbouring (re, im) pairs,
// four 16-byte loads and two in-lane selections, where the walk's passes gather eight pairs from eight
// places an input and read each cache line of the source once for each of the depth-first blocks it
// holds values of. Kept in a source of its own, so that the engine's objects keep their code and
// placement.
#include <string.h>

#include "signal/transform/dft/pinned_modules.h"

WYQ_NS_BEGIN
namespace dft {
namespace pfa {

#if WYQ_DFT_WIDE_TABLES
namespace {

using V8 = core::Lanes<float, 8>::type;
using V4 = float __attribute__((vector_size(16)));

// The forms of the module's sums and differences, site by site, as the engine's compiled passes of eight
// modules take them (pinned::sum lists the forms). They were found by running the compiled passes on
// modules with two NaNs at every pair of input parts, with infinities and with many NaNs, until every bit
// agreed.
// Sites: the real then the imaginary part of each complex sum, in the order the scheme below forms them.
constexpr unsigned char kFwd[152] = {
    // 4-point DFTs q = 0 .. 3 (16 sites each)
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2,
    0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 2, 0, 0, 0, 2,
    // twiddles (q, l), q = 1 .. 3, l = 0 .. 3 (2 sites each)
    0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1,
    // combinations l = 0 .. 3 (16 sites each)
    1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2,
    1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2,
    1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2,
    1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2,
};
constexpr unsigned char kInv[152] = {
    // 4-point DFTs q = 0 .. 3 (16 sites each)
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 0, 0, 0, 2, 0,
    // twiddles (q, l), q = 1 .. 3, l = 0 .. 3 (2 sites each)
    1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0,
    // combinations l = 0 .. 3 (16 sites each)
    1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0,
    1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0,
    1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0,
    1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0,
};

template <bool Inv>
struct Forms16 {
  static constexpr const unsigned char* v = Inv ? kInv : kFwd;
};
// 16 points in split form with the pinned forms, eight modules a pass.
template <bool Inv>
using Scheme16 = pinned::Scheme16<Inv, Forms16<Inv>, 8>;

// Modules whose first inputs are neighbours: lane l's first input is element at[0] + l.
struct NeighbourSource {
  const float* p;
  template <int W>
  __attribute__((always_inline)) core::Z<float, W> lanes(const ptrdiff_t* at, ptrdiff_t off) const {
    static_assert(W == 8, "eight modules a pass");
    // Pairs 0, 1, 4, 5 in a and 2, 3, 6, 7 in b, each part one in-lane selection (as core::gatherAt
    // sorts them).
    const float* q = p + 2 * (at[0] + off);
    V4 h0, h1, h2, h3;
    memcpy(&h0, q, sizeof h0);
    memcpy(&h1, q + 4, sizeof h1);
    memcpy(&h2, q + 8, sizeof h2);
    memcpy(&h3, q + 12, sizeof h3);
    const V8 a = __builtin_shufflevector(h0, h2, 0, 1, 2, 3, 4, 5, 6, 7);
    const V8 b = __builtin_shufflevector(h1, h3, 0, 1, 2, 3, 4, 5, 6, 7);
    core::Z<float, 8> z;
    z.re.v = __builtin_shufflevector(a, b, 0, 2, 8, 10, 4, 6, 12, 14);
    z.im.v = __builtin_shufflevector(a, b, 1, 3, 9, 11, 5, 7, 13, 15);
    return z;
  }
};

constexpr int32_t kWalk = Limits<float>::walkLimit;
constexpr int32_t kPass = 8;

template <bool Inv>
bool plan(const DftSpec<float>* h, const float* src, float* dst, Wyq8u* buffer) {
  const DftStage* st = h->stages;
  const int32_t L = h->lastStage;
  if (L < 1 || st[L + 1].factor != 16 || !h->wideTw) return false;
  using E = Engine<float, Inv, false>;
  const int64_t n = int64_t{st[0].factor} * st[0].subLen, total = st[L + 1].groups;
  // A transform of one block of the walk keeps it (its source stays in the first level's cache); from
  // the engine's own threshold on, it forms the modules first itself.
  if (n <= kWalk || n * 2 * int64_t{sizeof(float)} >= E::kModulesFirstFrom || total % kPass != 0 ||
      pinned::walkModules(st, L, kWalk) % kPass != 0)
    return false;
  const E e(h, true);
  if (!e.wideLayout()) return false;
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
    core::modulePass<float, 16, 8, Scheme16<Inv>, Scheme16<Inv>, kPass, false>(in, total, at,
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
