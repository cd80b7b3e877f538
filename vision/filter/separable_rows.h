// The whole-row pass of the separable filters' row stage for 16-bit sources, included by their source only.
#ifndef WYQ_VISION_FILTER_SEPARABLE_ROWS_H
#define WYQ_VISION_FILTER_SEPARABLE_ROWS_H

#include "vision/filter/separable.h"

WYQ_NS_BEGIN
namespace separable {

// The row pass of the separable filters' 16-bit sources, found for their row stage by argument-dependent
// lookup in place of pipeline::rowPass (its caller is Filter::run, whose ring slots hold Ch (W + n - 1)
// floats): the bordered row (a left border pixels, the row, n - 1 - a right ones) as floats in the
// destination row, then every output in place in one vector pass, edge outputs included, instead of three
// runs each with its own conversion. The windows, products and order are those of the row pass's edge and
// inner runs, whose bodies convert the same elements. The border pixels are fillBorder's: its work row
// holds the left ones first and the right ones after the row's first min(W, n - 1) pixels and, when
// W >= n, its last n - 1. Only the 16-bit filters' source includes this file: the 8u and 32f filters
// compile as before (the 32f sums pass on the payload of whichever NaN operand each body's instructions
// keep, and the 8u integer sums did not gain). Only the builds with 32-byte integer registers take it: in
// the 16-byte builds 16u rows of 640 pixels and more ran 8-13 % slower with it, and they keep the three
// runs.
template <class S, class D, int Ch, class Op, class Tap,
          std::enable_if_t<(sizeof(S) == 2 && simd::kIntBytes == 32), int> = 0>
StatusCode rowPass(const S* pSrc, intptr_t srcStep, D* const* ppDst, uint8_t* work, int32_t width, int32_t height,
                   int32_t n, int32_t a, uint32_t border, const S* values, const Op& op,
                   const RowStage<S, Tap, Ch>& stage) {
  static_assert(std::is_same_v<D, float> && (std::is_same_v<S, Wyq16s> || std::is_same_v<S, Wyq16u>),
                "16-bit rows into float slots (their orders are never the 8u integer sums)");
  // One-channel 16s rows of more than 512 pixels keep the three runs: there the whole-row pass read
  // 0.94-0.97 of them (1080p, 3 and 5 taps), where 16u and the other layouts gained or held.
  if constexpr (std::is_same_v<S, Wyq16s> && Ch == 1)
    if (width > 512)
      return pipeline::rowPass<S, D, Ch>(pSrc, srcStep, ppDst, work, width, height, n, a, border, values, op, stage);
  using VF = typename Regs<S>::VF;
  constexpr int kN = Regs<S>::kN;
  auto toFloats = [&](const uint8_t* src, float* to, int64_t count) {
    int64_t j = 0;
    for (; j + kN <= count; j += kN) simd::store(to + j, floatsAt<S, VF>(src + j * sizeof(S)));
    for (; j < count; ++j) st<float>(to + j, static_cast<float>(ld<S>(src + j * sizeof(S))));
  };
  const int64_t head = width < n - 1 ? width : n - 1, tail = width >= n ? n - 1 : 0;
  const int64_t lo = static_cast<int64_t>(a) * Ch, hi = static_cast<int64_t>(n - 1 - a) * Ch;
  const int64_t m = static_cast<int64_t>(width) * Ch;
  for (int32_t y = 0; y < height; ++y) {
    float* F = ppDst[y];
    if (!F) return ErrNullPointer;
    const uint8_t* row = at(bytes(pSrc), static_cast<intptr_t>(y) * srcStep * static_cast<intptr_t>(sizeof(S)));
    fillBorder<sizeof(S), Ch>(row, work, width, n, a, border, values);
    toFloats(work, F, lo);
    toFloats(row, F + lo, m);
    toFloats(work + (lo + (head + tail) * Ch) * static_cast<int64_t>(sizeof(S)), F + lo + m, hi);
    uint8_t* d = reinterpret_cast<uint8_t*>(F);
    if (stage.order == Order::Blocked) stage.template blocksInPlace<1>(d, m);
    else if (stage.order == Order::Paired) stage.template blocksInPlace<2>(d, m);
    else stage.template blocksInPlace<kUnroll>(d, m);
  }
  return StatusOk;
}

}  // namespace separable
WYQ_NS_END

#endif
