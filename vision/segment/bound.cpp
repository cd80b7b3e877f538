// Segment boundaries by the plain rule: pixels are visited once each in raster order, and a pixel takes
// the line value when an earlier neighbour (left; above, and with 8 neighbours above-left and above-right)
// holds neither the line value nor the pixel's own value. Working in place gives each earlier neighbour its
// value after its own visit, as the rule asks.
#include <stdint.h>

#include <type_traits>

#include "frame/export.h"
#include "wyq/wyqvision.h"

WYQ_NS_BEGIN
namespace segment {
namespace {

template <class T>
StatusCode boundSegments(T* img, int32_t step, Size2D roi, T val, NormIndex norm) {
  if (!img) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (static_cast<int64_t>(step) < static_cast<int64_t>(roi.width) * static_cast<int64_t>(sizeof(T))) return ErrStep;
  if (sizeof(T) == 2 && (step & 1)) return ErrStepAlign;
  if (norm != NormIdxInf && norm != NormIdxL1) return ErrBadArgument;
  const int32_t w = roi.width;
  const bool eight = norm == NormIdxInf && w > 1;
  auto row = [&](int32_t y) { return reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(img) + static_cast<intptr_t>(y) * step); };
  auto differs = [val](T n, T p) { return n != val && n != p; };
  T* b = row(0);
  for (int32_t x = 1; x < w; ++x)
    if (differs(b[x - 1], b[x])) b[x] = val;
  // The rows after the first, with the neighbour set fixed at compile time and column 0 apart, so that the
  // inner loop carries no per-pixel tests of the norm or of the row's ends.
  auto rows = [&](auto eightNb) {
    constexpr bool kEight = decltype(eightNb)::value;
    for (int32_t y = 1; y < roi.height; ++y) {
      const T* t = row(y - 1);
      T* c = row(y);
      {
        const T p = c[0];
        if (differs(t[0], p) || (kEight && w > 1 && differs(t[1], p))) c[0] = val;
      }
      for (int32_t x = 1; x < w; ++x) {
        const T p = c[x];
        bool mark = differs(t[x], p) || differs(c[x - 1], p);
        if constexpr (kEight) mark = mark || differs(t[x - 1], p) || (x + 1 < w && differs(t[x + 1], p));
        if (mark) c[x] = val;
      }
    }
  };
  if (eight) rows(std::true_type{});
  else rows(std::false_type{});
  return StatusOk;
}

}  // namespace
}  // namespace segment
WYQ_NS_END

using namespace wyq::WYQ_CODE::segment;

extern "C" StatusCode WYQ_FN(wyqiBoundSegments_8u_C1IR)(Wyq8u* pMarker, int32_t markerStep, Size2D roiSize, Wyq8u val,
                                                         NormIndex norm) {
  return boundSegments<Wyq8u>(pMarker, markerStep, roiSize, val, norm);
}
WYQ_CHECK_SIGNATURE(wyqiBoundSegments_8u_C1IR);
extern "C" StatusCode WYQ_FN(wyqiBoundSegments_16u_C1IR)(Wyq16u* pMarker, int32_t markerStep, Size2D roiSize,
                                                          Wyq16u val, NormIndex norm) {
  return boundSegments<Wyq16u>(pMarker, markerStep, roiSize, val, norm);
}
WYQ_CHECK_SIGNATURE(wyqiBoundSegments_16u_C1IR);
