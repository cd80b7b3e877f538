// The nearest affine rows of the constant, replicate, in-memory and transparent borders (the last two share
// nnMem, which takes rows in lanes in some builds), against the point loop a row at a time, bit for bit:
// element sizes 1, 2, 4 and 8 with one, three and four channels; tile widths 1 … 3 x lanes + 1 and one past
// a lane block; 1 … 2 x (rows a group) + 1 rows (whole lane groups and the rows left over); constant-border
// and inner spans of every length, empty ones among them (nnMem's status: whether any pixel was written);
// the source walked top down and bottom up; maps inside the source, far outside it, beyond the int32
// range, through halves (ties of the + 0.5) and NaN; every rounding mode; source and destination against a
// no-access page at either end, the tile's margins left as they were.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "image/warp/affine_rows.h"
#include "support/buffers.h"

namespace {

namespace wr = wyq::WYQ_CODE::image::warp::rows;
using ::WarpRowSpan;
using wyq::test::Guard;
using wyq::test::GuardedImage;

// Maps: rotation with scale, a 2:1 reduction through exact halves, a shear, steps far beyond the source
// and the int32 range, and NaN.
const double kMaps[][6] = {
    {0.866, -0.5, 3.25, 0.5, 0.866, -2.0}, {2.0, 0.0, 0.5, 0.0, 2.0, 0.5},   {0.5, 0.25, -1.5, -0.125, 1.0, 0.0},
    {1e9, 3.0, -7e9, -2e9, 1.0, 5e9},      {-0.75, 0.0, 9.5, 0.0, -1.5, 11.5}, {std::nan(""), 0.0, 1.0, 0.5, 1.0, 0.0},
};

template <class T, int C>
void rowsCase(int w, int h, Guard side, std::mt19937& rng) {
  constexpr int sw = 11, sh = 7, margin = 2;
  GuardedImage<T> src(sw * C, sh, (sw * C + (side == Guard::After ? 0 : 3)) * sizeof(T), side);
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < sw * C; ++x) {
      const uint64_t bits = (uint64_t(rng()) << 32) | rng();
      std::memcpy(src.row(y) + x, &bits, sizeof(T));
    }
  // The tile sits margin pixels into a destination image whose last row ends against the guard page.
  const int dw = (w + 2 * margin) * C;
  GuardedImage<T> got(dw, h + margin, dw * sizeof(T), side), want(dw, h + margin, dw * sizeof(T), side);
  for (const auto& c : kMaps)
    for (int mode = 0; mode < 4; ++mode)
      for (int kind = 0; kind < 3; ++kind) {  // replicate, constant, in-memory / transparent
        const bool constant = kind == 1, inner = kind == 2;
        std::vector<WarpRowSpan> spans(h);
        for (auto& s : spans) {
          s.xFirst = margin + int(rng() % (w + 1));
          s.xLast = s.xFirst + int(rng() % (w + 1)) - (rng() % 4 == 0 ? w + 1 : 1);
          if (rng() % 3 == 0) s = {margin, margin + w - 1};
        }
        for (int y = 0; y < h + margin; ++y)
          for (int x = 0; x < dw; ++x) {
            const uint64_t fill = 0x5A5A5A5A5A5A5A5Aull ^ uint64_t(y * 131 + x);
            std::memcpy(got.row(y) + x, &fill, sizeof(T));
            std::memcpy(want.row(y) + x, &fill, sizeof(T));
          }
        // One case in four walks the source bottom up (its last row first, a negative step).
        const bool flip = rng() % 4 == 0;
        auto frame = [&](GuardedImage<T>& d) {
          return wr::Frame{reinterpret_cast<const uint8_t*>(flip ? src.row(sh - 1) : src.data()),
                           flip ? -intptr_t(src.step()) : intptr_t(src.step()),
                           reinterpret_cast<uint8_t*>(d.data()) - intptr_t(margin) * d.step(), d.step(),
                           margin, margin + w - 1, c, sw - 1, sh - 1};
        };
        const wr::Frame fg = frame(got), fw = frame(want);
        const unsigned saved = _mm_getcsr();
        _mm_setcsr((saved & ~0x6000u) | (unsigned(mode) << 13));
        const int first = margin, last = margin + h - 1;
        StatusCode st = StatusOk;
        if (constant) wr::nnConst<T, C>(fg, first, last, spans.data());
        else if (inner) st = wr::nnMem<T, C>(fg, first, last, spans.data());
        else wr::nnRepl<T, C>(fg, first, last);
        wr::RowTerms rt(c, first, false);
        bool wrote = false;
        for (int y = first;; ++y) {
          const int a = constant || inner ? wr::spanFirst(fw, spans[y - first]) : margin;
          const int b = constant || inner ? wr::spanLast(fw, spans[y - first]) : margin + w - 1;
          if (a <= b) wr::nearRun<T, C>(fw, rt, y, a, b), wrote = true;
          if (y == last) break;
          rt.next(y + 1);
        }
        _mm_setcsr(saved);
        if (inner) {
          ASSERT_EQ(st, wrote ? StatusOk : WarnQuadOutside)
              << "size " << sizeof(T) << " C" << C << " w " << w << " h " << h << " map " << (&c - kMaps);
        }
        for (int y = 0; y < h + margin; ++y)
          ASSERT_EQ(std::memcmp(got.row(y), want.row(y), dw * sizeof(T)), 0)
              << "size " << sizeof(T) << " C" << C << " w " << w << " h " << h << " row " << y << " map "
              << (&c - kMaps) << " mode " << mode << (inner ? " inner" : constant ? " constant" : " replicate");
      }
}

template <class T, int C>
void rowsCases(std::mt19937& rng) {
  // The rows a group takes: four where the 16-byte build runs two registers of them (8u, one channel of
  // the wider elements).
  constexpr int lanes = wr::kNearQuadRows<T, C> && wr::kNearLanes < 4 ? 4 : wr::kNearLanes;
  std::vector<int> widths;
  for (int w = 1; w <= 3 * lanes + 1; ++w) widths.push_back(w);
  widths.push_back(wr::kNearBlock + 1);
  for (Guard side : {Guard::After, Guard::Before})
    for (int w : widths)
      for (int h = 1; h <= 2 * lanes + 1; ++h) rowsCase<T, C>(w, h, side, rng);
}

TEST(WarpAffineRows, NearestLanesMatchThePointLoop) {
  std::mt19937 rng(140);
  rowsCases<uint8_t, 1>(rng);
  rowsCases<uint8_t, 3>(rng);
  rowsCases<uint8_t, 4>(rng);
  rowsCases<uint16_t, 1>(rng);
  rowsCases<uint16_t, 3>(rng);
  rowsCases<uint16_t, 4>(rng);
  rowsCases<float, 1>(rng);
  rowsCases<float, 3>(rng);
  rowsCases<float, 4>(rng);
  rowsCases<double, 1>(rng);
  rowsCases<double, 3>(rng);
}

}  // namespace
