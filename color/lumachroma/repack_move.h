// The entry side of the byte movers: the contracts of the repacking entries, the rounding of their
// region and the chroma geometry of their destination, and constructors of the sides from the arguments.
#ifndef WYQ_COLOR_LUMACHROMA_REPACK_MOVE_H
#define WYQ_COLOR_LUMACHROMA_REPACK_MOVE_H

#include "color/lumachroma/repack.h"

WYQ_NS_BEGIN
namespace color {
namespace lumachroma {

// Pointers first, then the minimum size; a minimum height of kAnyHeight means the height is not tested
// (a height below 1 converts nothing).
constexpr int32_t kAnyHeight = INT32_MIN;
constexpr Contract kW1H1{Check::PointersFirst, 1, 1, Warn::Never};
constexpr Contract kW2H1{Check::PointersFirst, 2, 1, Warn::Never};
constexpr Contract kW2Any{Check::PointersFirst, 2, kAnyHeight, Warn::Never};
constexpr Contract kW2H2{Check::PointersFirst, 2, 2, Warn::Never};
constexpr Contract kW4H1{Check::PointersFirst, 4, 1, Warn::Never};
constexpr Contract kW4Any{Check::PointersFirst, 4, kAnyHeight, Warn::Never};
constexpr Contract kW4H2{Check::PointersFirst, 4, 2, Warn::Never};

enum class Sub : uint8_t { S422, S420, S411 };

// The region rounded down (width to even, to a multiple of 4 where 4:1:1 takes part; height to even where
// 4:2:0 does), and the destination's chroma rows and samples a row.
struct Geo {
  size_t w;
  intptr_t h, cRows;
  size_t cCols;
};
inline Geo geometry(Size2D roi, Sub from, Sub to) {
  const bool quad = from == Sub::S411 || to == Sub::S411, pairs = from == Sub::S420 || to == Sub::S420;
  const int32_t w = roi.width & (quad ? ~3 : ~1);
  int32_t h = roi.height < 0 ? 0 : roi.height;
  if (pairs) h &= ~1;
  return Geo{size_t(w), h, to == Sub::S420 ? h / 2 : h, size_t(to == Sub::S411 ? w / 4 : w / 2)};
}

// Runs rule R over the rounded region; planes joined into packed rows stream when w·h exceeds
// streamAbove (negative: never).
template <Rule R, class S, class D>
inline StatusCode repack(const S& s, const D& d, Size2D roi, Sub from, Sub to, int64_t streamAbove = -1) {
  const Geo g = geometry(roi, from, to);
  const bool stream = streamAbove >= 0 && int64_t(g.w) * g.h > streamAbove;
  moveImage<R>(s, d, g.w, g.h, g.cRows, g.cCols, stream);
  return StatusOk;
}

inline PackedSide<const uint8_t> inC2(const uint8_t* p, int32_t step, const C2Order& o) { return {p, step, o}; }
inline PackedSide<uint8_t> outC2(uint8_t* p, int32_t step, const C2Order& o) { return {p, step, o}; }
inline TwoPlaneSide<const uint8_t> inP2(const uint8_t* y, int32_t ys, const uint8_t* c, int32_t cs, bool crFirst = false) {
  return {y, ys, c, cs, crFirst};
}
inline TwoPlaneSide<uint8_t> outP2(uint8_t* y, int32_t ys, uint8_t* c, int32_t cs, bool crFirst = false) {
  return {y, ys, c, cs, crFirst};
}

}  // namespace lumachroma
}  // namespace color
WYQ_NS_END

#endif
