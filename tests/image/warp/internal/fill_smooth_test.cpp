// The warp's helpers: the pixel blend of the edge smoothing per type, the smoothing pass against a
// model of its edge walk on rotated squares of both orientations, the rectangle fills (pieces beyond the
// image set's limit, empty rectangles, 64f rows at every alignment) and the right-angle copies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/warp/warp.h"
#include "image/warp/warp_proc.h"

namespace {

namespace wp = wyq::WYQ_CODE::image::warp;

// Pixel (0, 0) is overwritten with wa times itself plus wb times pixel (1, 0). The cases with code
// 32 show that signed halves round away from zero: −2.5 becomes −3 and 3.5 becomes 4. Codes 8 and
// 24 keep the fraction.
TEST(WarpSmoothing, PixelBlend) {
  struct Case {
    int code;
    double a, b, wa, wb, want;
  } cases[] = {
      {0, 100, 200, 0.7, 0.3, 130},  {0, 100, 200, 0.75, 0.25, 125}, {0, 1, 2, 0.5, 0.5, 2},
      {16, 1, 2, 0.5, 0.5, 2},       {32, -3, -4, 0.5, 0.5, -4},     {32, 3, 4, 0.5, 0.5, 4},
      {32, -2, -3, 0.5, 0.5, -3},    {8, 1, 2, 0.25, 0.75, 1.75},    {24, 1, 2, 0.1, 0.9, 1 * 0.1 + 2 * 0.9},
      {16, 65535, 65535, 0.3, 0.7, 65535},
  };
  for (const Case& k : cases) {
    double got = 0;
    // The code selects the element type inside the function, so the array type and the byte step,
    // two elements in each branch, have to agree with it. Widening the result to double is exact
    // for all five types.
    if (k.code == 0) {
      uint8_t px[2] = {uint8_t(k.a), uint8_t(k.b)};
      wp::ownpi_SmoothPel(px, 2, k.code, 0, 0, 1, 0, k.wa, k.wb);
      got = px[0];
    } else if (k.code == 16) {
      uint16_t px[2] = {uint16_t(k.a), uint16_t(k.b)};
      wp::ownpi_SmoothPel(px, 4, k.code, 0, 0, 1, 0, k.wa, k.wb);
      got = px[0];
    } else if (k.code == 32) {
      int16_t px[2] = {int16_t(k.a), int16_t(k.b)};
      wp::ownpi_SmoothPel(px, 4, k.code, 0, 0, 1, 0, k.wa, k.wb);
      got = px[0];
    } else if (k.code == 8) {
      float px[2] = {float(k.a), float(k.b)};
      wp::ownpi_SmoothPel(px, 8, k.code, 0, 0, 1, 0, k.wa, k.wb);
      got = px[0];
    } else {
      double px[2] = {k.a, k.b};
      wp::ownpi_SmoothPel(px, 16, k.code, 0, 0, 1, 0, k.wa, k.wb);
      got = px[0];
    }
    EXPECT_EQ(got, k.want) << k.code << ": " << k.a << ", " << k.b;
  }
  // C4 blends alpha too; P3 changes every plane; the pixel read is another row's.
  uint8_t c4[2][8] = {{0, 0, 0, 0, 9, 9, 9, 9}, {100, 100, 100, 100, 0, 0, 0, 0}};
  // The target is pixel (1, 0), the four 9s, and the partner is pixel (0, 1), the four 100s: 54.5
  // + 0.5 truncates to 55.
  wp::ownpi_SmoothPel(c4, 8, 4, 1, 0, 0, 1, 0.5, 0.5);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(c4[0][4 + k], 55);
  uint16_t p0[4] = {10, 20, 30, 40}, p1[4] = {1, 2, 3, 4}, p2[4] = {7, 7, 7, 7};
  uint16_t* planes[3] = {p0, p1, p2};
  // For the planar code the first argument is the array of plane pointers. The step of 4 bytes
  // makes elements 2 and 3 the second row, so pixel (1, 1) is element 3 of each plane, and the
  // middle plane gives 2.5, rounded to 3.
  wp::ownpi_SmoothPel(planes, 4, 16 + 3, 0, 0, 1, 1, 0.5, 0.5);  // rows of 2 elements
  EXPECT_TRUE(p0[0] == 25 && p1[0] == 3 && p2[0] == 7);  // with pixel (1, 1): 40, 4, 7
}

// ---- a model of the smoothing pass ----

struct Cover {
  // The spans are indexed from row first, and both the row range and each span include their ends.
  // A null pointer means that nothing is covered.
  const WarpRowSpan* rows;
  int first, last;
  bool at(int x, int y) const {
    return rows && y >= first && y <= last && x >= rows[y - first].xFirst && x <= rows[y - first].xLast;
  }
};

// Walks the clipped outline's slanted edges and blends each outside pixel with its inside neighbour.
void smoothModel(uint8_t* img, int step, const WarpSpec* s, int x0, int y0, int x1, int y1) {
  // Clipping can add corners to the four of the quadrangle, so both arrays have the clipper's
  // capacity. The result is read back from v with the new count n.
  double v[wp::kClipCap][2], w[wp::kClipCap][2];
  for (int i = 0; i < 4; ++i) v[i][0] = s->srcQuad[i][0], v[i][1] = s->srcQuad[i][1];
  int n = 4;
  wp::ownpi_ClipPolygon(v, w, &n, x0, y0, x1, y1);
  if (n < 3) return;
  // The edge spans take precedence when the spec has them, otherwise the inner spans say which
  // pixels the warp wrote. A written pixel must be uncovered and its partner covered, so no
  // blended value is ever read as a partner.
  const Cover cov = s->edgeSpans ? Cover{s->edgeSpans, s->edgeRowFirst, s->edgeRowLast}
                                 : Cover{s->innerSpans, s->innerRowFirst, s->innerRowLast};
  // The start value lies outside every tile, so the first edge finds no match. An axis-aligned
  // edge leaves the record alone, and the next slanted edge still compares with the last slanted
  // one.
  int rec[4] = {-1000, -1000, -1000, -1000};  // first and last outer pixel of the last slanted edge
  for (int i = 0; i < n; ++i) {
    const double* p = v[i];
    const double* q = v[(i + 1) % n];
    const double dx = q[0] - p[0], dy = q[1] - p[1];
    if (std::fabs(dx) <= 1e-10 || std::fabs(dy) <= 1e-10) continue;
    // The copy has to be taken before the walk, because the loop overwrites rec at both ends of
    // the current edge.
    const int prev[4] = {rec[0], rec[1], rec[2], rec[3]};
    // Steep edges are walked row by row and blend horizontally; flat ones go column by column and
    // blend vertically. Each step therefore moves the crossing t by at most one pixel.
    const bool steep = std::fabs(dy) > std::fabs(dx);
    const int lo = int(std::ceil(steep ? std::min(p[1], q[1]) : std::min(p[0], q[0])));
    const int hi = int(std::floor(steep ? std::max(p[1], q[1]) : std::max(p[0], q[0])));
    for (int j = lo; j <= hi; ++j) {
      const double t = steep ? (j - p[1]) * (dx / dy) + p[0] : (j - p[0]) * (dy / dx) + p[1];
      // On a whole number, floor and ceil coincide and there is no pair of pixels to blend.
      if (t == std::floor(t)) continue;
      bool innerIsFloor;
      // The inner side follows from the direction of the edge together with the orientation of the
      // quadrangle. Reversing the vertex order flips both, so the same side results.
      if (steep) innerIsFloor = (s->srcQuadOrientation && dy > 0) || (!s->srcQuadOrientation && dy < 0);
      else innerIsFloor = !((s->srcQuadOrientation && dx > 0) || (!s->srcQuadOrientation && dx < 0));
      const int in = int(innerIsFloor ? std::floor(t) : std::ceil(t)), out = int(innerIsFloor ? std::ceil(t) : std::floor(t));
      const int ix = steep ? in : j, iy = steep ? j : in, ox = steep ? out : j, oy = steep ? j : out;
      // Both pixels have to lie in the tile, so a pair that straddles a tile border stays
      // unblended. In the tile one column wide this rules out every steep edge.
      if (ix < x0 || ix > x1 || ox < x0 || ox > x1 || iy < y0 || iy > y1 || oy < y0 || oy > y1) continue;
      if (!cov.at(ix, iy) || cov.at(ox, oy)) continue;
      // Neighbouring edges can meet at the same outer pixel. The ends are recorded first and then
      // compared with those of the previous slanted edge, so the shared pixel is blended once and
      // still known to the next edge.
      if (j == lo || j == hi) {
        if (j == lo) rec[0] = ox, rec[1] = oy;
        if (j == hi) rec[2] = ox, rec[3] = oy;
        if ((ox == prev[0] && oy == prev[1]) || (ox == prev[2] && oy == prev[3])) continue;
      }
      uint8_t& o = img[oy * step + ox];
      // Each weight is the pixel's own distance from the edge. With t = 10.25, outer pixel 10 and
      // inner pixel 11, the result is 0.25 of the outer plus 0.75 of the inner.
      const double val = o * std::fabs(t - out) + img[iy * step + ix] * std::fabs(t - in);
      o = uint8_t(std::trunc(val + 0.5));
    }
  }
}

struct SpecMem {
  std::vector<uint8_t> mem, init;
  StatusCode st;
  // The size query has to come first, since it gives the lengths of the two buffers that the
  // initialisation fills. The spec lives inside mem, so a pointer from spec() is valid only as
  // long as this object.
  SpecMem(const double* c, int sw, int sh, int dw, int dh, int smooth, int word) {
    int64_t a = 0, b = 0;
    wp::owniWarpAffineGetSize_L(sw, sh, dw, dh, Elem8u, c, WarpLinear, WarpForward, word, &a, &b);
    mem.assign(a, 0);
    init.assign(b, 0);
    st = wp::owniWarpAffineInit_L(WarpLinear, sw, sh, dw, dh, Elem8u, c, WarpForward, 1, 0, 0, word, nullptr, smooth,
                                  wp::kTagWarp, mem.data(), init.data());
  }
  const WarpSpec* spec() const { return wp::specIn(mem.data()); }
};

TEST(WarpSmoothing, EdgePassMatchesModel) {
  const int sw = 12, sh = 12, dw = 30, dh = 28;
  std::vector<uint8_t> src(sw * sh);
  // The source values run from 60 to 239, well above the background of 17, so a blend across the
  // outline changes the pixel visibly.
  for (int i = 0; i < sw * sh; ++i) src[i] = uint8_t(60 + (i * 37) % 180);
  uint8_t buf[64];
  struct Map {
    const char* what;
    double deg;
    bool mirror;
  } maps[] = {{"rotation 20", 20, false}, {"rotation 45", 45, false}, {"rotation 70", 70, false},
              {"mirrored 25", 25, true},  {"mirrored 60", 60, true},  {"axis aligned", 0, false}};
  struct Tile {
    int x, y, w, h;
  } tiles[] = {{0, 0, dw, dh}, {3, 2, 7, 5}, {20, 15, 9, 11}, {14, 0, 1, dh}};
  for (const Map& m : maps)
    for (int word : {7, 0xF0}) {
      const double a = m.deg * M_PI / 180, cs = std::cos(a) * 1.4, sn = std::sin(a) * 1.4;
      double c[6] = {cs, -sn, 14, sn, cs, 2};
      // Negating the first column of the matrix mirrors the source x axis and flips the sign of
      // the determinant, which exercises the other orientation.
      if (m.mirror) c[0] = -c[0], c[3] = -c[3], c[2] = 20;
      // The outline still starts at the fraction 0.5, so this case shows that axis-aligned edges
      // stay hard even between pixel centres.
      if (m.deg == 0) c[0] = 1.5, c[4] = 1.25, c[1] = c[3] = 0, c[2] = 0.5, c[5] = 0.5;
      SpecMem plain(c, sw, sh, dw, dh, 0, word), smooth(c, sw, sh, dw, dh, 1, word);
      ASSERT_EQ(smooth.st, StatusOk) << m.what;
      for (const Tile& t : tiles) {
        std::vector<uint8_t> want(dw * dh, 17), got(dw * dh, 17);
        // The destination pointer is moved to the tile's first pixel, while t.x and t.y still tell
        // the warp where the tile lies in the whole image.
        wp::owniWarpAffineLinear_8u_C1R_L(src.data(), sw, want.data() + t.y * dw + t.x, dw, t.x, t.y, t.w, t.h,
                                          reinterpret_cast<const WarpSpec*>(plain.mem.data()), buf);
        const std::vector<uint8_t> unsmoothed = want;
        // The model starts from the warp without smoothing, so only the edge pass is modelled. It
        // takes the whole image and inclusive tile bounds, and comparing whole images also catches
        // writes outside the tile.
        smoothModel(want.data(), dw, smooth.spec(), t.x, t.y, t.x + t.w - 1, t.y + t.h - 1);
        wp::owniWarpAffineLinear_8u_C1R_L(src.data(), sw, got.data() + t.y * dw + t.x, dw, t.x, t.y, t.w, t.h,
                                          reinterpret_cast<const WarpSpec*>(smooth.mem.data()), buf);
        EXPECT_EQ(got, want) << m.what << " tile " << t.x << "," << t.y;
        if (m.deg == 0) {
          EXPECT_EQ(got, unsmoothed) << "an axis-aligned outline changes nothing";
        } else if (t.w == dw) {
          // Only the full tile is certain to contain slanted edges; a small one may miss them all.
          EXPECT_NE(got, unsmoothed) << m.what << ": some pixel blended";
        }
      }
    }
}

// ---- fills ----

TEST(WarpFills, PiecesAndEmptyRectangles) {
  // Eight spare bytes on each side hold 0, and the bytes directly before and after the fill are
  // checked. A step of 0 is enough for a single row.
  std::vector<uint8_t> row(40000000 + 16, 0);
  const uint8_t v = 0xA7;
  EXPECT_EQ(wp::ownpi_Set_8u_C1R_L(&v, row.data() + 8, 0, 40000000, 1), StatusOk);
  EXPECT_EQ(row[7], 0);
  EXPECT_EQ(row[40000000 + 8], 0);
  size_t filled = 0;
  for (size_t i = 8; i < 40000000 + 8; ++i) filled += row[i] == 0xA7;
  EXPECT_EQ(filled, 40000000u);
  // Width 0: the image set's ErrSize for 8u to 32f, StatusOk from 64f; nothing written.
  uint8_t b8[4] = {1, 1, 1, 1};
  uint16_t b16[4] = {1, 1, 1, 1};
  float b32[4] = {1, 1, 1, 1};
  double b64[4] = {1, 1, 1, 1};
  const uint8_t v8[4] = {};
  const uint16_t v16[4] = {};
  const int16_t v16s[4] = {};
  const float v32[4] = {};
  const double v64[4] = {};
  EXPECT_EQ(wp::ownpi_Set_8u_C3R_L(v8, b8, 16, 0, 1), ErrSize);
  EXPECT_EQ(wp::ownpi_Set_16u_C1R_L(v16, b16, 16, 0, 1), ErrSize);
  EXPECT_EQ(wp::ownpi_Set_16s_C4R_L(v16s, reinterpret_cast<int16_t*>(b16), 16, 0, 1), ErrSize);
  EXPECT_EQ(wp::ownpi_Set_32f_C1R_L(v32, b32, 16, 1, 0), ErrSize);
  EXPECT_EQ(wp::ownpi_Set_64f_C1R_L(v64, b64, 16, 0, 1), StatusOk);
  // The 64f fills accept a negative height as empty too, whereas the 32f fill above reports
  // ErrSize for height 0.
  EXPECT_EQ(wp::ownpi_Set_64f_C4R_L(v64, b64, 16, 1, -1), StatusOk);
  EXPECT_EQ(wp::ownpi_Set_8u_C1R_L(v8, nullptr, 16, 1, 1), ErrNullPointer);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(b8[i] == 1 && b16[i] == 1 && b32[i] == 1 && b64[i] == 1);
}

TEST(WarpFills, DoubleRowsAtEveryAlignment) {
  alignas(16) uint8_t mem[4096];
  // This NaN has its quiet bit clear, so passing it through arithmetic would alter the bits. The
  // negative zero is there for the same reason as the memcmp below: == would not tell it from +0.
  uint64_t nanBits = 0x7FF4000000000123ull;
  double v[4];
  std::memcpy(&v[0], &nanBits, 8);
  v[1] = -0.0, v[2] = 3.5, v[3] = 1e300;
  for (int off : {0, 4, 8}) {
    for (int C : {1, 3, 4})
      for (int w : {1, 7, 8, 9, 17, 30}) {
        std::memset(mem, 0x55, sizeof mem);
        double* d = reinterpret_cast<double*>(mem + 16 + off);
        // The step of 968 bytes is 8 more than a multiple of 16, so the second row has a different
        // alignment from the first. Offset 4 gives doubles that are not even 8-byte aligned.
        const intptr_t step = 8 * 4 * 30 + 8;
        const StatusCode st = C == 1 ? wp::ownpi_Set_64f_C1R_L(v, d, step, w, 2)
                              : C == 3 ? wp::ownpi_Set_64f_C3R_L(v, d, step, w, 2)
                                       : wp::ownpi_Set_64f_C4R_L(v, d, step, w, 2);
        EXPECT_EQ(st, StatusOk);
        for (int r = 0; r < 2; ++r)
          for (int i = 0; i < w * C; ++i)
            EXPECT_EQ(std::memcmp(mem + 16 + off + r * step + 8 * i, &v[i % C], 8), 0) << off << " " << C << " " << w;
        // The longest row takes 960 of the 968 bytes, so this byte always falls in the gap before
        // the second row.
        EXPECT_EQ(mem[16 + off + w * C * 8], 0x55);
        EXPECT_EQ(mem[15 + off], 0x55);
      }
  }
}

// ---- right-angle copies ----

TEST(WarpRotations, QuarterAndHalfTurns) {
  // A 40 x 40 C3 16-bit source; pixel (x, y) holds (x, y, 7) so channel order shows.
  const int n = 40;
  std::vector<uint16_t> src(n * n * 3);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) src[(y * n + x) * 3] = uint16_t(x), src[(y * n + x) * 3 + 1] = uint16_t(y), src[(y * n + x) * 3 + 2] = 7;
  const intptr_t ss = n * 6;
  auto S = [&](int x, int y) { return src.data() + (y * n + x) * 3; };
  for (int cols : {1, 16, 32, 33})
    for (int dir : {1, -1}) {
      const int rows = 5;
      std::vector<uint16_t> dst(rows * 40 * 3, 0xEEEE);
      // Start at (20, 2): destination row i reads source column 20 + i * dir, its column j source row 2 + j.
      wp::ownpi_Rotate90_16_C3R(S(20, 2), dst.data(), rows, cols, ss, 40 * 6, dir);
      for (int i = 0; i < rows; ++i)
        for (int j = 0; j < 40; ++j) {
          const uint16_t* d = dst.data() + (i * 40 + j) * 3;
          if (j < cols) EXPECT_TRUE(d[0] == 20 + i * dir && d[1] == 2 + j && d[2] == 7) << cols << " " << dir;
          else EXPECT_EQ(d[0], 0xEEEE);
        }
    }
  // The drivers' 270 degrees: the negated step walks the source upwards.
  std::vector<uint8_t> s8(n * n), d8(4 * 4, 0);
  for (int i = 0; i < n * n; ++i) s8[i] = uint8_t(i);
  // Starting at row 10, column 3 with step −40, destination row 1, column 2 reads source row 8,
  // column 4, which is index 324 and holds 68.
  wp::ownpi_Rotate90_8_C1R(s8.data() + 10 * n + 3, d8.data(), 4, 4, -n, 4, 1);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(d8[i * 4 + j], s8[(10 - j) * n + 3 + i]);
  // Half turn: D(i, j) = S(-i, -j), channels in order.
  std::vector<uint16_t> h(3 * 4 * 3);
  // The start is the source pixel for the first destination pixel, and the copy runs left and up
  // from it: the last one, D(2, 3), reads (6, 4).
  wp::ownpi_Rotate180_16_C3R(S(9, 6), h.data(), 3, 4, ss, 4 * 6);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) {
      const uint16_t* d = h.data() + (i * 4 + j) * 3;
      EXPECT_TRUE(d[0] == 9 - j && d[1] == 6 - i && d[2] == 7);
    }
  // One pixel of every width and layout.
  uint64_t one[4] = {0x0102030405060708ull, 0x1112131415161718ull, 0x2122232425262728ull, 0x3132333435363738ull}, out[4] = {};
  wp::ownpi_Rotate180_64_C4R(one, out, 1, 1, 32, 32);
  EXPECT_EQ(std::memcmp(one, out, 32), 0);
  uint32_t o32[3] = {};
  wp::ownpi_Rotate90_32_C3R(one, o32, 1, 1, 12, 12, -1);
  EXPECT_EQ(std::memcmp(one, o32, 12), 0);
  wp::ownpi_Rotate90_8_C4R(one, out, 0, 1, 4, 4, 1);  // no rows: nothing written
  EXPECT_EQ(std::memcmp(one, out, 32), 0);
}

}  // namespace
