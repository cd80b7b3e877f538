// The float plans of the wide layout over 16-point modules whose walk runs in depth-first blocks (7168,
// 12288 .. points): every module formed first, in the order of its first inputs, as the engine forms those
// of its longer transforms, then the walk's stages over them as the engine runs them. Eight modules of
// neighbouring first inputs a pass: each of the 16 inputs of a pass is eight neighbouring (re, im) pairs,
// four 16-byte loads and two in-lane selections, where the walk's passes gather eight pairs from eight
// places an input and read each cache line of the source once for each of the depth-first blocks it
// holds values of. The plans over 8-point modules of one pass of the walk form the modules it runs in
// passes of eight first the same way (onePass). Kept in a source of its own, so that the engine's objects
// keep their code and placement.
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
  const ModuleOrder order = ModuleOrder::ofPlan(st, L);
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

// The 8-point modules of the plans whose walk is one pass (up to kWalk points). The walk's module call
// takes count entries of len transforms: the pairs j, j + 1 of every entry through the paired scheme
// (pinned::Pair8), an odd len's last transform of each entry through the split form (pinned::Split8),
// each kind in passes of eight transforms while eight are left, then of four, two, one. Each width of
// pass compiled its sums in forms of its own; the tables are those of the passes of eight, found by
// running the compiled passes on modules with two NaNs at every pair of input parts, with infinities
// and with many NaNs, until every bit agreed both ways. Sites: the paired scheme's 52 sums, the split
// form's 56, in the order the schemes form them.
constexpr unsigned char kPairFwd[52] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 2, 0, 2, 0, 2, 0, 2, 0, 0, 0, 0, 0, 2, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0,
};
constexpr unsigned char kPairInv[52] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 2, 0, 2, 0, 2, 0, 2, 0, 0, 0, 0, 0, 2, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};
constexpr unsigned char kLoneFwd[56] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2,
    0, 0, 0, 2, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0,
};
constexpr unsigned char kLoneInv[56] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0,
    0, 0, 2, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0,
};
template <bool Inv>
struct FormsPair8 {
  static constexpr const unsigned char* v = Inv ? kPairInv : kPairFwd;
};
template <bool Inv>
struct FormsLone8 {
  static constexpr const unsigned char* v = Inv ? kLoneInv : kLoneFwd;
};

// The float plans of the wide layout over 8-point modules whose walk is one pass over the whole
// transform (1000, 1152 .. points): the modules the walk runs in passes of eight formed first, in the
// order of their first inputs, eight neighbours a pass (one 32-byte load a half input, where the walk
// gathers eight pairs from eight places); the rest by the walk's own module call. Module t (first input t,
// inputs t + k total) is transform j of entry i: t = tt + count j, i = ent[tt] (the order's digits,
// level L's the slowest; ModuleOrder), written to the block of 16 values at place i len + j. The last
// count mod 8 entries go to the module call, which runs them in the passes the walk runs them in (over
// every entry, the walk's passes of eight end where those entries start); the others' modules all run
// in passes of eight there. A pass of neighbours that holds modules of both kinds runs once for each,
// the other kind's lanes and those of the call's entries to scratch.
// Whether onePass takes the plan h (its work area and tables are the wide layout's, checked there).
// (Plans with fewer than 8 entries of passes of eight for each one left to the call, 216 .. 1560 points,
// measured 0.82-0.99 of the walk's speed; the others 1.00-1.17, 1.05 at 1000.)
inline bool onePassPlan(const DftSpec<float>* h) {
  const DftStage* st = h->stages;
  const int32_t L = h->lastStage;
  if (L < 1 || st[L + 1].factor != 8 || !h->wideTw || int64_t{st[0].factor} * st[0].subLen > kWalk) return false;
  const int32_t count = st[L + 1].groups / st[L].factor;
  return count >= kPass * (count % kPass + 1) && st[L].localGroups == count;
}

// (Out of line, past the check: its frame is large.)
template <bool Inv>
__attribute__((noinline)) bool onePass(const DftSpec<float>* h, const float* src, float* dst, Wyq8u* buffer) {
  const DftStage* st = h->stages;
  const int32_t L = h->lastStage;
  using E = Engine<float, Inv, false>;
  const int32_t total = st[L + 1].groups, len = st[L].factor, count = total / len, tail = count % kPass;
  const E e(h, true);
  if (!e.wideLayout()) return false;
  float* work = src == dst ? reinterpret_cast<float*>(buffer) : dst;
  const int32_t* offs = h->template at<int32_t>(h->blockOffsets);
  const int32_t own = count - tail, paired = len - len % 2;
  // ent[tt]: the entry of the modules tt + count j (digit l < L weighs its weight in the place over len).
  int32_t ent[kWalk / 8];
  {
    int32_t estep[kMaxStages], digit[kMaxStages] = {};
    for (int32_t l = 1; l < L; ++l) estep[l] = st[L + 1].groups / st[l + 1].groups / len;
    const int32_t f0 = st[0].factor, e0 = st[L + 1].groups / st[1].groups / len;
    int32_t entry = 0;
    for (int32_t tt = 0; tt < count;) {
      for (int32_t d = 0; d < f0; ++d) ent[tt++] = entry + d * e0;
      for (int32_t l = 1; l < L; ++l) {
        entry += estep[l];
        if (++digit[l] < st[l].factor) break;
        entry -= st[l].factor * estep[l];
        digit[l] = 0;
      }
    }
  }
  const NeighbourSource in{src};
  alignas(32) float spare[16];
  auto pass = [&](auto scheme, const ptrdiff_t* at, float* const* to) {
    using S = decltype(scheme);
    core::modulePass<float, 8, 8, S, S, kPass, false>(in, total, at, [&](int l) { return to[l]; });
  };
  int32_t tt = 0, j = 0;
  for (int32_t t0 = 0; t0 < total; t0 += kPass) {
    // (The last pass steps back over modules already formed, and forms them again alike.)
    if (t0 + kPass > total) t0 = total - kPass, tt = t0 % count, j = t0 / count;
    const ptrdiff_t at[kPass] = {t0, t0 + 1, t0 + 2, t0 + 3, t0 + 4, t0 + 5, t0 + 6, t0 + 7};
    float* pairTo[kPass];
    float* loneTo[kPass];
    bool pairs = false, lones = false;
    for (int l = 0; l < kPass; ++l) {
      const int32_t i = ent[tt];
      float* const to = i < own ? work + 16 * (int64_t{i} * len + j) : spare;
      pairTo[l] = j < paired ? to : spare;
      loneTo[l] = j < paired ? spare : to;
      pairs |= j < paired && i < own;
      lones |= j >= paired && i < own;
      if (++tt == count) tt = 0, ++j;
    }
    if (pairs) pass(pinned::Pair8<Inv, FormsPair8<Inv>, kPass>{}, at, pairTo);
    if (lones) pass(pinned::Split8<Inv, FormsLone8<Inv>, kPass>{}, at, loneTo);
  }
  if (tail > 0) dftModulesWide(8, Inv, src, st[L].groups, work + 16 * int64_t{own} * len, len, tail, offs + own);
  e.innerOverModules(work);
  e.top(work, dst);
  return true;
}

}  // namespace

bool modulesFirst(bool inv, const DftSpec<float>* h, const float* src, float* dst, Wyq8u* buffer) {
  if (h->len <= kWalk) return modulesFirstOnePass(inv, h, src, dst, buffer);
  return inv ? plan<true>(h, src, dst, buffer) : plan<false>(h, src, dst, buffer);
}

bool modulesFirstOnePass(bool inv, const DftSpec<float>* h, const float* src, float* dst, Wyq8u* buffer) {
  if (!onePassPlan(h)) return false;
  return inv ? onePass<true>(h, src, dst, buffer) : onePass<false>(h, src, dst, buffer);
}

#endif

}  // namespace pfa
}  // namespace dft
WYQ_NS_END
