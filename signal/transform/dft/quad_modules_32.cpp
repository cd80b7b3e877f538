// The float plans over 16-point modules whose walk runs in depth-first blocks (7168, 12288 .. points) in
// the 16-byte x86-64 build, whose work data takes blocks of four columns: every module formed first, in
// the order of its first inputs, as the engine forms those of its longer transforms, then the walk's
// stages over them as the engine runs them. Four modules of neighbouring first inputs a pass: each of the
// 16 inputs of a pass is four neighbouring (re, im) pairs, two 16-byte loads and two selections, where
// the walk's passes gather four pairs from four places an input and read each cache line of the source
// once for each of the depth-first blocks it holds values of. The 256-bit build's form of the same plan
// is wide_modules_32.cpp; this one is kept apart so that the engine's objects and that build's keep
// their code and placement. The plans over 8-point modules of one pass of the walk (up to 4000 points)
// form theirs first the same way (onePass).
#include <string.h>

#include "signal/transform/dft/pinned_modules.h"

WYQ_NS_BEGIN
namespace dft {
namespace pfa {

#if WYQ_DFT_QUAD_MODULES
namespace {

using V4 = core::Lanes<float, 4>::type;

// The forms of the module's sums and differences, site by site, as this build's compiled passes of four
// modules take them (pinned::sum lists the forms). They were found by running the compiled passes on
// modules with two NaNs at every pair of input parts, with infinities and with many NaNs, until every bit
// agreed.
// Sites: the real then the imaginary part of each complex sum, in the order the scheme below forms them.
constexpr unsigned char kFwd[152] = {
    // 4-point DFTs q = 0 .. 3 (16 sites each)
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 2,
    // twiddles (q, l), q = 1 .. 3, l = 0 .. 3 (2 sites each)
    0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1,
    // combinations l = 0 .. 3 (16 sites each)
    0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2,
    0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2,
};
constexpr unsigned char kInv[152] = {
    // 4-point DFTs q = 0 .. 3 (16 sites each)
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1, 0,
    // twiddles (q, l), q = 1 .. 3, l = 0 .. 3 (2 sites each)
    1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0,
    // combinations l = 0 .. 3 (16 sites each)
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0,
    0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 2, 0,
};

// A table of forms: Tab::v[S] is site S's.
template <bool Inv>
struct Forms16 {
  static constexpr const unsigned char* v = Inv ? kInv : kFwd;
};

using Zv = pinned::Zv<V4>;
using pinned::add;
using pinned::dft4;
using pinned::rot;
using pinned::scaled;
using pinned::sub;
using pinned::sum;
using pinned::TwIm;
using pinned::TwRe;

// 16 points in split form with the pinned forms, four modules a pass.
template <bool Inv>
using Scheme16 = pinned::Scheme16<Inv, Forms16<Inv>, 4>;

// The 8-point modules of the float plans whose walk is one pass (up to 4000 points), in the forms of this
// build's compiled module passes: an entry's transforms j, j + 1 in the radix-2-then-4 scheme with the
// odd quarter pre-scaled (core::Scheme8<float, Inv, true>), in passes of four or two alike; a last odd
// one of an odd len in split form (core::Scheme8Split), in passes of four or two alike, and a last one of
// an odd count alone in another form. Sites: the paired scheme's 52 sums in the order Pair8 forms them,
// the split form's 56 in the order Split8 forms them.
constexpr unsigned char kPair8Fwd[52] = {
    0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0,
    1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1,
    0, 2, 0, 2, 0, 0, 1, 1, 0, 2, 0, 2, 0, 0, 0, 0,
    0, 0, 0, 0,
};
constexpr unsigned char kPair8Inv[52] = {
    0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 1, 0,
    2, 0, 1, 0, 0, 0, 1, 0, 2, 0, 2, 0, 0, 0, 0, 0,
    0, 0, 0, 0,
};
constexpr unsigned char kLone8Fwd[56] = {
    0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 2, 0, 0, 0, 1,
    0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 2, 0, 0, 0, 2,
    0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 0,
    0, 0, 0, 1, 0, 0, 0, 0,
};
constexpr unsigned char kLone8Inv[56] = {
    0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 2, 1, 0, 0, 2, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 0, 0, 2, 0,
    1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0,
    0, 0, 1, 0, 0, 0, 0, 0,
};
// The split form of a transform the walk runs alone.
constexpr unsigned char kAlone8Fwd[56] = {
    0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 2,
    0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0,
    0, 0, 0, 1, 1, 0, 0, 0,
};
constexpr unsigned char kAlone8Inv[56] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1, 0,
    0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, 2, 0,
    1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0,
    0, 0, 1, 0, 0, 0, 0, 0,
};
template <bool Inv>
struct FormsPair8 {
  static constexpr const unsigned char* v = Inv ? kPair8Inv : kPair8Fwd;
};
template <bool Inv>
struct FormsLone8 {
  static constexpr const unsigned char* v = Inv ? kLone8Inv : kLone8Fwd;
};
template <bool Inv>
struct FormsAlone8 {
  static constexpr const unsigned char* v = Inv ? kAlone8Inv : kAlone8Fwd;
};

// core::Scheme8<float, Inv, true> and core::Scheme8Split with the pinned forms (pinned_modules.h); lanes
// are modules.
template <bool Inv>
using Pair8 = pinned::Pair8<Inv, FormsPair8<Inv>, 4>;
template <bool Inv, template <bool> class Forms>
using Split8 = pinned::Split8<Inv, Forms<Inv>, 4>;

// Modules whose first inputs are neighbours: lane l's first input is element at[0] + l.
struct NeighbourSource {
  const float* p;
  template <int W>
  __attribute__((always_inline)) core::Z<float, W> lanes(const ptrdiff_t* at, ptrdiff_t off) const {
    static_assert(W == 4, "four modules a pass");
    // Pairs 0, 1 in h0 and 2, 3 in h1, each part one selection.
    const float* q = p + 2 * (at[0] + off);
    V4 h0, h1;
    memcpy(&h0, q, sizeof h0);
    memcpy(&h1, q + 4, sizeof h1);
    core::Z<float, 4> z;
    z.re.v = __builtin_shufflevector(h0, h1, 0, 2, 4, 6);
    z.im.v = __builtin_shufflevector(h0, h1, 1, 3, 5, 7);
    return z;
  }
};

constexpr int32_t kWalk = Limits<float>::walkLimit;
constexpr int32_t kPass = 4;

template <bool Inv>
bool plan(const DftSpec<float>* h, const float* src, float* dst, Wyq8u* buffer) {
  const DftStage* st = h->stages;
  const int32_t L = h->lastStage;
  if (L < 1 || st[L + 1].factor != 16) return false;
  using E = Engine<float, Inv, false>;
  const int64_t n = int64_t{st[0].factor} * st[0].subLen, total = st[L + 1].groups;
  // A transform of one block of the walk keeps it (its source stays in the first level's cache); from
  // the engine's own threshold on, it forms the modules first itself.
  if (n <= kWalk || n * 2 * int64_t{sizeof(float)} >= E::kModulesFirstFrom || total % kPass != 0 ||
      pinned::walkModules(st, L, kWalk) % kPass != 0)
    return false;
  const E e(h, true);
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
    core::modulePass<float, 16, 4, Scheme16<Inv>, Scheme16<Inv>, kPass, false>(in, total, at,
                                                                             [&](int l) { return to[l]; });
  }
  e.innerOverModules(work);
  e.top(work, dst);
  return true;
}

// The float plans over 8-point modules whose walk is one pass over the whole transform (at most one block
// of the walk, kWalk points): every module formed first in the order of its first inputs, four neighbours
// a pass, each in the form of the pass the walk runs it in. The walk's module call takes count entries of
// len transforms, transform (i, j) written at place i len + j, which ModuleOrder gives for first input t
// (digit 0 the fastest; level L's digit j, weight 1 in the place): an entry's pairs in passes of four,
// then two (one form); an odd len's last transforms in passes of four, then two (another form), and a
// last one of an odd count alone (a third; place total - 1). (The 16-point modules formed so measured
// 0.82-1.10 of the walk's speed from 144 to 3840 points, 1.00 at 720: left to the walk.)
template <bool Inv>
bool onePass(const DftSpec<float>* h, const float* src, float* dst, Wyq8u* buffer) {
  const DftStage* st = h->stages;
  const int32_t L = h->lastStage;
  if (L < 1) return false;
  if (st[L + 1].factor != 8) return false;
  using E = Engine<float, Inv, false>;
  const int64_t n = int64_t{st[0].factor} * st[0].subLen;
  const int32_t total = st[L + 1].groups, len = st[L].factor, count = total / len;
  const int32_t lone = len % 2 ? count : 0;
  // Passes of four neighbours within each form's modules (the last pass of each steps back over some).
  if (n > kWalk || total - lone < 4 || (lone > 0 && lone < 4)) return false;
  const E e(h, true);
  float* work = src == dst ? reinterpret_cast<float*>(buffer) : dst;
  // Each module's place, twice over, plus 1 where it is the last of an odd len (one store a module: two
  // arrays made GCC fill the flags by a call a group).
  int32_t code[kWalk / 8];
  {
    int32_t digit[kMaxStages] = {};
    int64_t base = 0;
    const int32_t f0 = st[0].factor;
    const int64_t s0 = st[L + 1].groups / st[1].groups;
    for (int32_t t = 0; t < total;) {
      const int32_t isLast = lone > 0 && digit[L] == len - 1;
      for (int32_t d = 0; d < f0; ++d, ++t) code[t] = static_cast<int32_t>(2 * (base + d * s0)) + isLast;
      for (int32_t l = 1; l <= L; ++l) {
        const int64_t step = st[L + 1].groups / st[l + 1].groups;
        base += step;
        if (++digit[l] < st[l].factor) break;
        base -= st[l].factor * step;
        digit[l] = 0;
      }
    }
  }
  const auto last = [&](ptrdiff_t t) { return (code[t] & 1) != 0; };
  const NeighbourSource in{src};
  alignas(16) float spare[16];
  // Four modules from the first inputs at[0 .. 3] through S, lane l to its place where keep(l), else to
  // spare.
  auto pass = [&](auto scheme, const auto& source, const ptrdiff_t* at, const auto& keep) {
    using S = decltype(scheme);
    float* to[4];
    for (int l = 0; l < 4; ++l) to[l] = keep(l) ? work + 8 * (code[at[l]] & ~1) : spare;
    core::modulePass<float, 8, 4, S, S, 4, false>(source, total, at, [&](int l) { return to[l]; });
  };
  // A pass of both forms runs twice.
  for (int32_t t0 = 0; t0 < total; t0 += 4) {
    const int32_t t = t0 + 4 <= total ? t0 : total - 4;
    const ptrdiff_t at[4] = {t, t + 1, t + 2, t + 3};
    const int kinds = (code[t] & 1) + (code[t + 1] & 1) + (code[t + 2] & 1) + (code[t + 3] & 1);
    if (kinds < 4) pass(Pair8<Inv>{}, in, at, [&](int l) { return !last(t + l); });
    if (kinds > 0) pass(Split8<Inv, FormsLone8>{}, in, at, [&](int l) { return last(t + l); });
  }
  if (lone > 0 && count % 2) {
    // Every digit at its last value: first input total - 1.
    const ptrdiff_t t = total - 1, at[4] = {t, t, t, t};
    pass(Split8<Inv, FormsAlone8>{}, core::SrcInterleaved<float>{src}, at, [](int) { return true; });
  }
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
  return inv ? onePass<true>(h, src, dst, buffer) : onePass<false>(h, src, dst, buffer);
}

#endif

}  // namespace pfa
}  // namespace dft
WYQ_NS_END
