// The mixed-radix DFT of several sequences at once, a lane per sequence, for plans of radix 2 to 5 stages
// and modules of 2 to 8, 11, 13 or 16 points. Each lane repeats the one-dimensional engine's operations
// (pfa_complex.h) for its sequence, in the same order and with the spec's own tables, so each sequence gets
// its one-dimensional transform bit for bit:
//   modules: module q of block b (q < count = factor of the last stage, b < its local groups) takes the
//            inputs offs[b] + (q + j count) stride (stride: the last stage's groups), j < P, through the
//            P-point kernel (the written-out kernels' schemes for 6 .. 16), its results to elements
//            (b count + q) P + k;
//   stages L .. 0: in each group of r l elements, column c < l takes elements j l + c, each j >= 1 times
//            the stage's twiddle for (c, j) (not column 0 of an odd l where the transform is not blocked,
//            whose slots the table leaves out), through the r-point kernel (radix 5 in its blocked grouping
//            where the transform is blocked: n a multiple of four), results back to j l + c; stage 0 writes
//            the output, scaled where the spec scales.
// Which of two NaN operands an operation passes on may differ between a lane and the engine's own layout,
// as it may between builds. The work array holds n elements of a register of real parts and one of
// imaginary parts; the module pass reads every input before the top stage writes one, so a transform may
// be in place. The lanes are adjacent columns of an image (its column pass) or adjacent rows (its row pass).
#include "image/transform/fourier/dft_lanes.h"

WYQ_NS_BEGIN
namespace image {
namespace fourier {

namespace {

using namespace lanes;

template <int NL>
struct Gathered : LaneTypes<NL> {
  using typename LaneTypes<NL>::Zl;
  using typename LaneTypes<NL>::VF;
  const Wyq8u* src;
  Wyq8u* dst;
  intptr_t srcValue, dstValue;
  int used;
  intptr_t srcLane[NL], dstLane[NL];  // lane offsets; the reads of unused lanes repeat the last
  Gathered(const Wyq8u* s, intptr_t sLane, intptr_t sValue, Wyq8u* d, intptr_t dLane, intptr_t dValue, int u)
      : src(s), dst(d), srcValue(sValue), dstValue(dValue), used(u) {
    for (int l = 0; l < NL; ++l) {
      const int m = l < used ? l : used - 1;
      srcLane[l] = sLane * m, dstLane[l] = dLane * m;
    }
  }
  Zl in(int64_t i) const {
    const Wyq8u* p = src + srcValue * i;
    Zl z;
    simd::gatherComplex([&](int l) { return reinterpret_cast<const float*>(p + srcLane[l]); }, z.re.v, z.im.v);
    return z;
  }
  void out(int64_t i, VF re, VF im) const {
    Wyq8u* p = dst + dstValue * i;
    simd::scatterComplex([&](int l) { return reinterpret_cast<float*>(p + dstLane[l]); },
                         [&](int l) { return l < used; }, re, im);
  }
};

template <bool Inv, class Access>
struct Lanes {
  using Zl = typename Access::Zl;
  using VF = typename Access::VF;
  static constexpr int NL = Access::kNL;
  const dft::DftSpec<float>* h;
  const dft::DftStage* st;
  int32_t L;
  bool blocked;
  Access io;
  Zl* a;

  Zl in(int64_t y) const { return io.in(y); }
  void out(int64_t y, const Zl& z, bool scaled) const {
    VF re = z.re.v, im = z.im.v;
    if (scaled) re = re * h->scale, im = im * h->scale;
    io.out(y, re, im);
  }

  template <int P>
  void modules() const {
    const int32_t count = st[L].factor, stride = st[L].groups, nb = st[L].localGroups;
    const int32_t* offs = h->template at<int32_t>(h->blockOffsets);
    for (int32_t b = 0; b < nb; ++b)
      for (int32_t q = 0; q < count; ++q) {
        Zl x[P], y[P];
        for (int j = 0; j < P; ++j) x[j] = in(offs[b] + (q + int64_t{j} * count) * stride);
        moduleKernel<P, Inv, NL>(x, y, q, count);
        for (int k = 0; k < P; ++k) a[(int64_t{b} * count + q) * P + k] = y[k];
      }
  }

  // Stage k over `count` groups, in place in the work array, or into the output (stage 0).
  template <int R>
  void stage(int32_t k, int32_t count, bool scaled) const {
    const int32_t l = st[k].subLen;
    const float* tw = h->template at<float>(st[k].twiddles);
    const dft::TwMap map = dft::TwMap::of<float>(R, l, false);
    const bool skip0 = !blocked && (l & 1);
    // The branches of a column lie a fixed distance apart in every layout (TwMap): 2 w values in the
    // blocked one, one record of (re, im) per branch in the column one, two records in the pair ones.
    const int64_t jStep = map.kind == dft::TwMap::kBlocked ? 2 * map.w : map.kind == dft::TwMap::kColumn ? 2 : 4;
    for (int32_t c = 0; c < l; ++c) {
      const bool twiddled = !(skip0 && c == 0);
      const float* t = twiddled ? tw + map.re(c, 1) : tw;
      for (int32_t q = 0; q < count; ++q) {
        Zl* g = a + int64_t{q} * R * l;
        Zl x[R], y[R];
        x[0] = g[c];
#pragma GCC unroll 4
        for (int j = 1; j < R; ++j) {
          x[j] = g[int64_t{j} * l + c];
          if (!twiddled) continue;
          const float* e = t + (j - 1) * jStep;
          Zl w;
          w.re.v = VF{} + e[0], w.im.v = VF{} + e[map.imOff];
          x[j] = dft::core::twiddle<Inv>(x[j], w);
        }
        if (blocked) dft::pfa::smallDft<float, R, Inv, R == 5>(x, y);
        else dft::pfa::smallDft<float, R, Inv, false>(x, y);
#pragma GCC unroll 5
        for (int j = 0; j < R; ++j) {
          if (k == 0) out(int64_t{j} * l + c, y[j], scaled);
          else g[int64_t{j} * l + c] = y[j];
        }
      }
    }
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

  void run(bool scaled) const {
    auto mod = [&](auto P) { modules<decltype(P)::value>(); };
    switch (st[L + 1].factor) {
      case 6: mod(std::integral_constant<int, 6>{}); break;
      case 7: mod(std::integral_constant<int, 7>{}); break;
      case 8: mod(std::integral_constant<int, 8>{}); break;
      case 11: mod(std::integral_constant<int, 11>{}); break;
      case 13: mod(std::integral_constant<int, 13>{}); break;
      case 16: mod(std::integral_constant<int, 16>{}); break;
      default: byRadix(st[L + 1].factor, mod); break;
    }
    for (int32_t k = L; k >= 0; --k)
      byRadix(st[k].factor, [&](auto R) { stage<decltype(R)::value>(k, k == 0 ? 1 : st[k].localGroups, scaled); });
  }
};

}  // namespace

const dft::DftSpec<float>* dftLaneSpec(const void* spec) {
  const dft::DftSpec<float>* d = fourier::alignUp64(static_cast<const dft::DftSpec<float>*>(spec));
  if (d->len <= 16 || d->useFft || !d->primeFact || d->realOdd || d->len > dft::Limits<float>::depthLimit)
    return nullptr;
  if (d->lastStage < 0 || d->lastStage + 1 >= dft::kMaxStages) return nullptr;
  for (int32_t k = 0; k <= d->lastStage; ++k)
    if (!laneRadix(d->stages[k].factor)) return nullptr;
  if (!laneModule(d->stages[d->lastStage + 1].factor)) return nullptr;
  return d;
}

template <bool Inv, class Access>
void runLanes(const dft::DftSpec<float>* h, const Access& io, float* pBuf, bool scale = true) {
  const dft::DftStage* st = h->stages;
  const bool blocked = int64_t{st[0].factor} * st[0].subLen % 4 == 0;
  const Lanes<Inv, Access> e{h, st, h->lastStage, blocked, io, reinterpret_cast<typename Access::Zl*>(pBuf)};
  e.run(scale && (Inv ? h->scaleInv != 0 : h->scaleFwd != 0));
}

template <bool Inv>
void dftLanes(const dft::DftSpec<float>* h, const float* pSrc, intptr_t srcStep, float* pDst, intptr_t dstStep,
              float* pBuf) {
  runLanes<Inv>(h,
                ColumnBlock<kLaneCols>{{}, reinterpret_cast<const Wyq8u*>(pSrc), srcStep,
                                       reinterpret_cast<Wyq8u*>(pDst), dstStep},
                pBuf);
}
template <bool Inv>
void dftGatherLanes(const dft::DftSpec<float>* h, const Wyq32fc* pSrc, intptr_t srcLane, intptr_t srcValue,
                    Wyq32fc* pDst, intptr_t dstLane, intptr_t dstValue, int width, int used, float* pBuf,
                    bool scale) {
  const Wyq8u* s = reinterpret_cast<const Wyq8u*>(pSrc);
  Wyq8u* d = reinterpret_cast<Wyq8u*>(pDst);
  if constexpr (kLaneCols == 8)
    if (width == 4)
      return runLanes<Inv>(h, Gathered<4>(s, srcLane, srcValue, d, dstLane, dstValue, used), pBuf, scale);
  runLanes<Inv>(h, Gathered<kLaneCols>(s, srcLane, srcValue, d, dstLane, dstValue, used), pBuf, scale);
}
template void dftLanes<false>(const dft::DftSpec<float>*, const float*, intptr_t, float*, intptr_t, float*);
template void dftLanes<true>(const dft::DftSpec<float>*, const float*, intptr_t, float*, intptr_t, float*);
template void dftGatherLanes<false>(const dft::DftSpec<float>*, const Wyq32fc*, intptr_t, intptr_t, Wyq32fc*,
                                    intptr_t, intptr_t, int, int, float*, bool);
template void dftGatherLanes<true>(const dft::DftSpec<float>*, const Wyq32fc*, intptr_t, intptr_t, Wyq32fc*,
                                   intptr_t, intptr_t, int, int, float*, bool);

}  // namespace fourier
}  // namespace image
WYQ_NS_END
