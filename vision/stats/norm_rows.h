// The single-precision row partials of the 32f L1 and L2 norms.
//
// Per row, four partials numbered by the column index mod 4 from the row start. Blocks of four pixels add
// their (mask-cleared) quantities lane by lane; the eight-partial schedule of the one-channel plain norms
// adds blocks of eight into eight partials (column mod 8) that fold into four, before the one block of
// four that may follow (L1) or at the row's end (L2). The pixels after the last block go one by one into
// one partial, skipped when unselected. At the row's end p0 + p2 and p1 + p3 (single precision) join two
// double sums; the total d0 + d1 is rounded to single precision at the end.
#ifndef WYQ_VISION_STATS_NORM_ROWS_H
#define WYQ_VISION_STATS_NORM_ROWS_H

#include "vision/stats/masked.h"

WYQ_NS_BEGIN
namespace maskstat {

struct Schedule {
  enum Eight { None, FoldBefore4, FoldAtEnd } eight;
  int span;  // the blocks of four cover the row's first multiple of `span` pixels (4 or 8)
  int left;  // the partial that receives the pixels after the blocks
};

struct RowTotals {
  double d0 = 0.0, d1 = 0.0;
  void add(const float p[4]) {
    d0 += static_cast<double>(p[0] + p[2]);
    d1 += static_cast<double>(p[1] + p[3]);
  }
  double total() const { return static_cast<double>(static_cast<float>(d0 + d1)); }
};

// e(x) is pixel x's quantity (selected or not); sel(x) whether it is selected.
template <class E, class S>
inline void rowPartials(int32_t w, const Schedule& s, E&& e, S&& sel, float p[4]) {
  float q[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  int32_t x = 0;
  if (s.eight != Schedule::None) {
    for (; x + 8 <= w; x += 8)
      for (int j = 0; j < 8; ++j) q[j] += sel(x + j) ? e(x + j) : 0.0f;
    if (s.eight == Schedule::FoldBefore4)
      for (int j = 0; j < 4; ++j) q[j] = q[j] + q[j + 4];
    if (x + 4 <= w) {
      for (int j = 0; j < 4; ++j) q[j] += sel(x + j) ? e(x + j) : 0.0f;
      x += 4;
    }
  } else {
    const int32_t end = w / s.span * s.span;
    for (; x < end; x += 4)
      for (int j = 0; j < 4; ++j) q[j] += sel(x + j) ? e(x + j) : 0.0f;
  }
  for (; x < w; ++x)
    if (sel(x)) q[s.left] += e(x);
  if (s.eight == Schedule::FoldAtEnd)
    for (int j = 0; j < 4; ++j) q[j] = q[j] + q[j + 4];
  for (int j = 0; j < 4; ++j) p[j] = q[j];
}

}  // namespace maskstat
WYQ_NS_END

#endif
