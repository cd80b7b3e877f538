// The lane DFT kernel's form for bounded inputs (see below); dft_lanes.cpp holds the form for all inputs.
#include "image/transform/fourier/dft_lanes.h"

WYQ_NS_BEGIN
namespace image {
namespace fourier {

namespace {

using namespace lanes;

// The lane transforms of dft_lanes.cpp, with each pass's loop free of tests and the access state in
// registers, for inputs whose every lane has a sum S of the absolute values of its parts of at most
// kBoundedSum. Each value a stage leaves is a partial transform of some of the inputs (modulus at most S
// before rounding), each temporary of a butterfly or written-out module a sum of a few such values times
// constants and roots of modulus at most one (below 2^5 S), the scaling at most one, and each rounding
// grows a value by a factor of at most 1 + 2^-23: every value stays below 2^114, far from FLT_MAX. So no
// infinity and no NaN arises, and without a NaN every operation gives the same bits whichever operand the
// compiler puts first: the result is that of dftLanes or dftGatherLanes to the bit. The module pass
// checks the bound on the inputs it reads; where it fails, nothing has been written and the caller runs
// the form for all inputs, whose machine code (and so which of two NaNs each of its operations passes on)
// stays as it was.
constexpr float kBoundedSum = 0x1p108f;

// Full: every lane used (used == NL), lane l's sequence l lane steps on: the lane addresses are
// formed from the steps (no table, no store test).
template <int NL, bool Full>
struct FastGathered : LaneTypes<NL> {
  using typename LaneTypes<NL>::Zl;
  using typename LaneTypes<NL>::VF;
  const Wyq8u* src;
  Wyq8u* dst;
  intptr_t srcValue, dstValue, srcStep, dstStep;
  int used;
  intptr_t srcLane[NL], dstLane[NL];  // lane offsets; the reads of unused lanes repeat the last
  FastGathered(const Wyq8u* s, intptr_t sLane, intptr_t sValue, Wyq8u* d, intptr_t dLane, intptr_t dValue, int u)
      : src(s), dst(d), srcValue(sValue), dstValue(dValue), srcStep(sLane), dstStep(dLane), used(u) {
    for (int l = 0; l < NL; ++l) {
      const int m = l < used ? l : used - 1;
      srcLane[l] = sLane * m, dstLane[l] = dLane * m;
    }
  }
  Zl in(int64_t i) const {
    const Wyq8u* p = src + srcValue * i;
    Zl z;
    if constexpr (Full)
      simd::gatherComplex([&](int l) { return reinterpret_cast<const float*>(p + srcStep * l); }, z.re.v, z.im.v);
    else
      simd::gatherComplex([&](int l) { return reinterpret_cast<const float*>(p + srcLane[l]); }, z.re.v, z.im.v);
    return z;
  }
  void out(int64_t i, VF re, VF im) const {
    Wyq8u* p = dst + dstValue * i;
    if constexpr (Full)
      simd::scatterComplex([&](int l) { return reinterpret_cast<float*>(p + dstStep * l); }, [](int) { return true; },
                           re, im);
    else
      simd::scatterComplex([&](int l) { return reinterpret_cast<float*>(p + dstLane[l]); },
                           [&](int l) { return l < used; }, re, im);
  }
};

template <bool Inv, class Access>
struct FastLanes {
  using Zl = typename Access::Zl;
  using VF = typename Access::VF;
  static constexpr int NL = Access::kNL;
  const dft::DftSpec<float>* h;
  const dft::DftStage* st;
  int32_t L;
  bool blocked;
  Access io;
  Zl* a;

  // The passes read the access state from a local copy: the stores to the image go through pointers that
  // may alias anything, and would otherwise reload it from the object after each store. The module pass
  // reads every input once; it also sums each lane's absolute parts and returns false unless every lane's
  // sum is at most kBoundedSum (NaN and infinite sums fail).
  template <int P>
  bool modules() const {
    const Access acc = io;
    Zl* const w = a;
    const int32_t count = st[L].factor, stride = st[L].groups, nb = st[L].localGroups;
    const int32_t* offs = h->template at<int32_t>(h->blockOffsets);
    // A module's sum first, then the running one: one dependent addition a module, not one a value.
    VF sum{};
    for (int32_t b = 0; b < nb; ++b)
      for (int32_t q = 0; q < count; ++q) {
        Zl x[P], y[P];
        VF m{};
        for (int j = 0; j < P; ++j) {
          x[j] = acc.in(offs[b] + (q + int64_t{j} * count) * stride);
          const VF t = simd::absBits(x[j].re.v) + simd::absBits(x[j].im.v);
          m = j ? m + t : t;
        }
        sum = sum + m;
        moduleKernel<P, Inv, NL>(x, y, q, count);
        for (int k = 0; k < P; ++k) w[(int64_t{b} * count + q) * P + k] = y[k];
      }
    return simd::signBits(sum <= VF{} + kBoundedSum) == (1u << NL) - 1;
  }

  // Stage k over `count` groups, in place in the work array, or (Out: stage 0, one group) into the
  // output, times the spec's scale where Scaled.
  template <int R, bool Out, bool Scaled, bool Blocked5>
  void stage(int32_t k, int32_t count) const {
    const Access acc = io;
    Zl* const w = a;
    const int32_t l = st[k].subLen;
    const float* tw = h->template at<float>(st[k].twiddles);
    const dft::TwMap map = dft::TwMap::of<float>(R, l, false);
    const VF scale = VF{} + h->scale;
    // The branches of a column lie a fixed distance apart in every layout (TwMap): 2 w values in the
    // blocked one, one record of (re, im) per branch in the column one, two records in the pair ones.
    const int64_t jStep = map.kind == dft::TwMap::kBlocked ? 2 * map.w : map.kind == dft::TwMap::kColumn ? 2 : 4;
    const int64_t imOff = map.imOff;
    // The blocked layout's record of column c, branch 1, as TwMap::re places it for float tables (blocks
    // of four columns, blockStep floats apart), without its division.
    const bool quads = map.kind == dft::TwMap::kBlocked && map.w == 4;
    const int64_t blockStep = int64_t{map.nq} * 8, j1 = (1 - map.j0) * int64_t{8};
    auto column = [&](int32_t c, auto twiddled) {
      // The column's twiddles, in every lane, once for all its groups.
      Zl tv[R - 1];
      if constexpr (decltype(twiddled)::value) {
        const float* t = tw + (quads ? (c >> 2) * blockStep + (c & 3) + j1 : map.re(c, 1));
        for (int j = 1; j < R; ++j) {
          const float* e = t + (j - 1) * jStep;
          tv[j - 1].re.v = VF{} + e[0], tv[j - 1].im.v = VF{} + e[imOff];
        }
      }
      for (int32_t q = 0; q < count; ++q) {
        Zl* g = w + int64_t{q} * R * l;
        Zl x[R], y[R];
        x[0] = g[c];
#pragma GCC unroll 4
        for (int j = 1; j < R; ++j) {
          x[j] = g[int64_t{j} * l + c];
          if constexpr (decltype(twiddled)::value) x[j] = dft::core::twiddle<Inv>(x[j], tv[j - 1]);
        }
        dft::pfa::smallDft<float, R, Inv, Blocked5>(x, y);
#pragma GCC unroll 5
        for (int j = 0; j < R; ++j) {
          if constexpr (Out) {
            VF re = y[j].re.v, im = y[j].im.v;
            if constexpr (Scaled) re = re * scale, im = im * scale;
            acc.out(int64_t{j} * l + c, re, im);
          } else {
            g[int64_t{j} * l + c] = y[j];
          }
        }
      }
    };
    // Column 0 of an odd l where the transform is not blocked takes no twiddles (the table leaves its
    // slots out).
    int32_t c = 0;
    if (!blocked && (l & 1)) column(c++, std::false_type{});
    for (; c < l; ++c) column(c, std::true_type{});
  }

  template <class F>
  static void byRadix(int32_t r, const F& f) {
    switch (r) {
      case 2: return f(std::integral_constant<int, 2>{});
      case 3: return f(std::integral_constant<int, 3>{});
      case 4: return f(std::integral_constant<int, 4>{});
      default: return f(std::integral_constant<int, 5>{});
    }
  }

  // False (nothing written to the output) where the inputs are not bounded.
  bool run(bool scaled) const {
    auto mod = [&](auto P) { return modules<decltype(P)::value>(); };
    bool bounded;
    switch (st[L + 1].factor) {
      case 6: bounded = mod(std::integral_constant<int, 6>{}); break;
      case 7: bounded = mod(std::integral_constant<int, 7>{}); break;
      case 8: bounded = mod(std::integral_constant<int, 8>{}); break;
      case 11: bounded = mod(std::integral_constant<int, 11>{}); break;
      case 13: bounded = mod(std::integral_constant<int, 13>{}); break;
      case 16: bounded = mod(std::integral_constant<int, 16>{}); break;
      default: byRadix(st[L + 1].factor, [&](auto P) { bounded = mod(P); }); break;
    }
    if (!bounded) return false;
    // The regrouped radix-5 sum where the transform is blocked.
    auto pass = [&](int32_t k, auto R, auto out, auto scl) {
      constexpr int r = decltype(R)::value;
      if (r == 5 && blocked)
        stage<r, decltype(out)::value, decltype(scl)::value, r == 5>(k, out ? 1 : st[k].localGroups);
      else
        stage<r, decltype(out)::value, decltype(scl)::value, false>(k, out ? 1 : st[k].localGroups);
    };
    for (int32_t k = L; k >= 1; --k)
      byRadix(st[k].factor, [&](auto R) { pass(k, R, std::false_type{}, std::false_type{}); });
    byRadix(st[0].factor, [&](auto R) {
      if (scaled) pass(0, R, std::true_type{}, std::true_type{});
      else pass(0, R, std::true_type{}, std::false_type{});
    });
    return true;
  }
};

}  // namespace

template <bool Inv, class Access>
bool runBounded(const dft::DftSpec<float>* h, const Access& io, float* pBuf, bool scale = true) {
  const dft::DftStage* st = h->stages;
  const bool blocked = int64_t{st[0].factor} * st[0].subLen % 4 == 0;
  const FastLanes<Inv, Access> f{h, st, h->lastStage, blocked, io, reinterpret_cast<typename Access::Zl*>(pBuf)};
  return f.run(scale && (Inv ? h->scaleInv != 0 : h->scaleFwd != 0));
}

template <bool Inv>
bool dftLanesBounded(const dft::DftSpec<float>* h, const float* pSrc, intptr_t srcStep, float* pDst,
                     intptr_t dstStep, float* pBuf) {
  return runBounded<Inv>(h,
                         ColumnBlock<kLaneCols>{{}, reinterpret_cast<const Wyq8u*>(pSrc), srcStep,
                                                reinterpret_cast<Wyq8u*>(pDst), dstStep},
                         pBuf);
}
template <bool Inv>
bool dftGatherLanesBounded(const dft::DftSpec<float>* h, const Wyq32fc* pSrc, intptr_t srcLane, intptr_t srcValue,
                           Wyq32fc* pDst, intptr_t dstLane, intptr_t dstValue, int width, int used, float* pBuf,
                           bool scale) {
  const Wyq8u* s = reinterpret_cast<const Wyq8u*>(pSrc);
  Wyq8u* d = reinterpret_cast<Wyq8u*>(pDst);
  auto run = [&](auto lanes) {
    constexpr int NL = decltype(lanes)::value;
    if (used == NL)
      return runBounded<Inv>(h, FastGathered<NL, true>(s, srcLane, srcValue, d, dstLane, dstValue, used), pBuf, scale);
    return runBounded<Inv>(h, FastGathered<NL, false>(s, srcLane, srcValue, d, dstLane, dstValue, used), pBuf, scale);
  };
  if constexpr (kLaneCols == 8)
    if (width == 4) return run(std::integral_constant<int, 4>{});
  return run(std::integral_constant<int, kLaneCols>{});
}
template <bool Inv>
void runDftLanes(const dft::DftSpec<float>* h, const float* pSrc, intptr_t srcStep, float* pDst, intptr_t dstStep,
                 float* pBuf) {
  if (!dftLanesBounded<Inv>(h, pSrc, srcStep, pDst, dstStep, pBuf))
    dftLanes<Inv>(h, pSrc, srcStep, pDst, dstStep, pBuf);
}
template <bool Inv>
void runDftGatherLanes(const dft::DftSpec<float>* h, const Wyq32fc* pSrc, intptr_t srcLane, intptr_t srcValue,
                       Wyq32fc* pDst, intptr_t dstLane, intptr_t dstValue, int width, int used, float* pBuf,
                       bool scale) {
  if (!dftGatherLanesBounded<Inv>(h, pSrc, srcLane, srcValue, pDst, dstLane, dstValue, width, used, pBuf, scale))
    dftGatherLanes<Inv>(h, pSrc, srcLane, srcValue, pDst, dstLane, dstValue, width, used, pBuf, scale);
}

template void runDftLanes<false>(const dft::DftSpec<float>*, const float*, intptr_t, float*, intptr_t, float*);
template void runDftLanes<true>(const dft::DftSpec<float>*, const float*, intptr_t, float*, intptr_t, float*);
template void runDftGatherLanes<false>(const dft::DftSpec<float>*, const Wyq32fc*, intptr_t, intptr_t, Wyq32fc*,
                                       intptr_t, intptr_t, int, int, float*, bool);
template void runDftGatherLanes<true>(const dft::DftSpec<float>*, const Wyq32fc*, intptr_t, intptr_t, Wyq32fc*,
                                      intptr_t, intptr_t, int, int, float*, bool);
template bool dftLanesBounded<false>(const dft::DftSpec<float>*, const float*, intptr_t, float*, intptr_t, float*);
template bool dftLanesBounded<true>(const dft::DftSpec<float>*, const float*, intptr_t, float*, intptr_t, float*);
template bool dftGatherLanesBounded<false>(const dft::DftSpec<float>*, const Wyq32fc*, intptr_t, intptr_t, Wyq32fc*,
                                           intptr_t, intptr_t, int, int, float*, bool);
template bool dftGatherLanesBounded<true>(const dft::DftSpec<float>*, const Wyq32fc*, intptr_t, intptr_t, Wyq32fc*,
                                          intptr_t, intptr_t, int, int, float*, bool);

}  // namespace fourier
}  // namespace image
WYQ_NS_END
