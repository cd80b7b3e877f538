// Segment boundaries by the plain rule: pixels are visited once each in raster order, and a pixel takes
// the line value when an earlier neighbour (left; above, and with 8 neighbours above-left and above-right)
// holds neither the line value nor the pixel's own value. Working in place gives each earlier neighbour its
// value after its own visit, as the rule asks.
//
// Away from a row's ends the row is taken 64 pixels at a time as bit masks. With U the pixels that an
// upper neighbour marks (the row above is final) and L those whose left neighbour differs by its value
// before any visit, a pixel is marked when U holds, or L holds and its left neighbour was not marked (a
// marked neighbour holds the line value, which never differs): m = U | (L & ~(m << 1)). On a stretch of
// T = L & ~U the marks alternate, starting from the inverse of the mark before the stretch; outside T the
// mark is U. The stretches' starting parity and the mark before each are spread over the stretch by one
// carrying addition each, so the 64 marks come without a pixel-serial chain.
#include <stdint.h>

#include <type_traits>

#include "frame/export.h"
#include "simd/simd.h"
#include "wyq/wyqvision.h"

WYQ_NS_BEGIN
namespace segment {
namespace {

// The marks of 64 pixels from the masks U and L above (bit k for pixel k). The pixel before bit 0 counts as
// unmarked: where it was marked it holds the line value, so bit 0 of L is clear already.
inline uint64_t marksOf(uint64_t up, uint64_t left) {
  constexpr uint64_t kEven = 0x5555555555555555ull;
  const uint64_t t = left & ~up;
  const uint64_t start = t & ~(t << 1);
  // The bits of the stretches whose first bit is in s: adding s carries through exactly those stretches
  // (a stretch ends before a clear bit of t, which takes the carry and stops it).
  auto stretches = [t](uint64_t s) { return t & ~(t + s); };
  const uint64_t afterMark = stretches(start & (up << 1));
  const uint64_t fromEven = stretches(start & kEven);
  // Bits an even distance from their stretch's first bit take the inverse of the mark before it.
  const uint64_t flip = (fromEven & kEven) | (t & ~fromEven & ~kEven);
  return up | (t & (afterMark ^ flip));
}

// Lanes k of the K (32 or 64) elements at n and p (bit k) where n holds the line value or equals p: the
// pixels that the neighbour n does not mark. Bits from K on are clear.
template <int K, class T>
inline uint64_t sameBits(const T* n, const T* p, T val) {
  using V = simd::Vec<T, simd::kIntBytes>;
  constexpr int kN = simd::Lanes<V>::kN;
  const V v = simd::splat<V>(val);
  auto same = [&](int i) {
    const V a = simd::load<V>(n + i);
    return simd::as<V>((a == v) | (a == simd::load<V>(p + i)));
  };
  uint64_t bits = 0;
  if constexpr (sizeof(T) == 1) {
    for (int i = 0; i < K; i += kN) bits |= uint64_t(simd::byteSignBits(same(i))) << i;
  } else {
    using S = simd::Vec<int16_t, simd::kIntBytes>;
    for (int i = 0; i < K; i += 2 * kN)
      bits |= uint64_t(simd::byteSignBits(simd::packSat<int8_t>(simd::as<S>(same(i)), simd::as<S>(same(i + kN))))) << i;
  }
  return bits;
}

// The marks of the K pixels from p; t and c point at the first one's upper and left neighbours, each with
// its row's elements before and after readable as the neighbour set needs (t null for the first row). The
// left neighbour is read as it is now: where it was marked it holds the line value and marks nothing, so
// its mark is not needed.
template <int K, bool kEight, class T>
inline uint64_t marksAt(const T* t, const T* c, const T* p, T val) {
  constexpr uint64_t kAll = K == 64 ? ~uint64_t(0) : (uint64_t(1) << K) - 1;
  uint64_t up = 0;
  if (t) {
    uint64_t keep = sameBits<K>(t, p, val);
    if constexpr (kEight) keep &= sameBits<K>(t - 1, p, val) & sameBits<K>(t + 1, p, val);
    up = ~keep & kAll;
  }
  const uint64_t left = ~sameBits<K>(c, p, val) & kAll;
  return up | left ? marksOf(up, left) : 0;
}

// Row c from column 1 to its end, but for the last column with 8 neighbours (its upper right neighbour
// is outside), 64 or 32 pixels a step (t the final row above, or null for the first row). The last step
// overlaps the one before it: a pixel done already reads what it read on its own visit, or holds the line
// value, so it is given the same value again. Returns the first column not done: rows of fewer than 32
// such columns are left to the pixel loop.
template <bool kEight, class T>
int32_t markRuns(const T* t, T* c, int32_t w, T val) {
  const int32_t end = w - (kEight ? 1 : 0);
  if (end - 1 < 32) return 1;
  auto step = [&](auto k, int32_t x) {
    constexpr int K = decltype(k)::value;
    uint64_t m = marksAt<K, kEight>(t ? t + x : nullptr, c + x - 1, c + x, val);
    for (; m; m &= m - 1) c[x + __builtin_ctzll(m)] = val;
  };
  using Wide = std::integral_constant<int, 64>;
  using Narrow = std::integral_constant<int, 32>;
  int32_t x = 1;
  for (; x + 64 <= end; x += 64) step(Wide{}, x);
  if (x == end) return end;
  if (end - 64 >= 1) {
    step(Wide{}, end - 64);
  } else {
    step(Narrow{}, 1);
    if (end > 33) step(Narrow{}, end - 32);
  }
  return end;
}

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
  for (int32_t x = markRuns<false, T>(nullptr, b, w, val); x < w; ++x)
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
      for (int32_t x = markRuns<kEight, T>(t, c, w, val); x < w; ++x) {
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
