// Homogeneity-directed demosaicing against a per-pixel reference written from the definition (the clamped
// green filters, colour differences, BT.601 integer luma-chroma, the homogeneity counts with 64-bit chroma
// distances, the 3 × 3 choice with a zero sum taking the row candidate, reflection then limiting at the
// edges): images 5, 6, 11, 12, 13 and 20 wide and high, every grid, rectangles with every parity of the
// origin and tiles equal to the whole image, clipping of negative origins to the intersection, flat and
// extreme images, an edge between two rows, 8u against 16u, the work buffer of exactly 30 rows against a
// guard page at odd steps, the checks and the agreement of the builds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqcolor.h"

using namespace wyq::test;

namespace {

// Only the parity of x and y matters, and `& 1` gives it for negative coordinates too (-1 & 1 is
// 1), so the reference can ask for the colour of positions beyond the left and top edges. Grid 1
// at (1, 0) picks index 1 of "RGGB", a green.
char colourOf(int grid, int64_t x, int64_t y) {
  static const char* cells[4] = {"BGGR", "RGGB", "GBRG", "GRBG"};
  return cells[grid][(y & 1) * 2 + (x & 1)];
}

// Keeps the image by reference, so the vector must outlive the object. Each pixel is worked out
// from the samples again, with nothing stored between pixels. Throughout, d = 0 is the candidate
// interpolated along the row and d = 1 the one along the column.
template <class T>
struct RefAhd {
  const std::vector<T>& img;
  int W, H, grid;
  int32_t mx() const { return sizeof(T) == 1 ? 255 : 65535; }
  // Division by 2^k rounded down, without shifting a negative number: fl(-5, 1) is -((5 + 1) >> 1)
  // = -3, where plain integer division gives -2.
  static int64_t fl(int64_t a, int k) { return a >= 0 ? a >> k : -((-a + (int64_t(1) << k) - 1) >> k); }
  // Reflection turns about the edge sample without repeating it, so it keeps the parity and with
  // it the colour. A pixel of whole() can reach five samples away: with H = 5, row -5 reflects to
  // 5 and is then limited to row 4, of the other parity, while colourOf still goes by the
  // unreflected position.
  int32_t S(int64_t r, int64_t c) const {
    auto m = [](int64_t i, int64_t last) {
      i = i < 0 ? -i : i > last ? 2 * last - i : i;
      return std::min<int64_t>(std::max<int64_t>(i, 0), last);
    };
    return img[size_t(m(r, H - 1)) * W + size_t(m(c, W - 1))];
  }
  int32_t green(int d, int64_t r, int64_t c) const {
    if (colourOf(grid, c, r) == 'G') return S(r, c);
    const int dr = d ? 1 : 0, dc = d ? 0 : 1;
    // The two terms are rounded down separately, so they can't be merged into one division. With
    // centre 10, outer samples 6 and 7 and neighbours 4 and 7: fl(7, 2) + fl(11, 1) = 1 + 5 = 6.
    const int64_t v = fl(2 * S(r, c) - S(r - 2 * dr, c - 2 * dc) - S(r + 2 * dr, c + 2 * dc), 2) +
                      fl(S(r - dr, c - dc) + S(r + dr, c + dc), 1);
    const int64_t a = S(r - dr, c - dc), b = S(r + dr, c + dc);
    // Limiting to the range of the two green neighbours also keeps the result within the sample
    // range, so cand() needs no saturation for green.
    return int32_t(std::min(std::max(v, std::min(a, b)), std::max(a, b)));
  }
  void cand(int d, int64_t r, int64_t c, int32_t* rgb) const {
    // Colour minus green, using the green of the same direction d. At a red or blue site the four
    // diagonal neighbours all carry the opposite colour.
    auto K = [&](int64_t rr, int64_t cc) { return int64_t(S(rr, cc)) - green(d, rr, cc); };
    auto sat = [&](int64_t v) { return int32_t(std::min<int64_t>(std::max<int64_t>(v, 0), mx())); };
    const int64_t g = green(d, r, c);
    const char s = colourOf(grid, c, r);
    rgb[1] = int32_t(g);
    if (s != 'G') {
      const int32_t o = sat(g + fl(K(r - 1, c - 1) + K(r - 1, c + 1) + K(r + 1, c - 1) + K(r + 1, c + 1), 2));
      rgb[0] = s == 'R' ? S(r, c) : o;
      rgb[2] = s == 'R' ? o : S(r, c);
    } else {
      const int32_t side = sat(g + fl(K(r, c - 1) + K(r, c + 1), 1)), ud = sat(g + fl(K(r - 1, c) + K(r + 1, c), 1));
      // At a green site the left and right neighbours share one colour and the upper and lower
      // ones have the other, so knowing the colour to the right settles both.
      const bool redRow = colourOf(grid, c + 1, r) == 'R';
      rgb[0] = redRow ? side : ud;
      rgb[2] = redRow ? ud : side;
    }
  }
  void ycc(int d, int64_t r, int64_t c, int64_t* o) const {
    int32_t p[3];
    cand(d, r, c, p);
    // The usual constant offsets are left out because diff() only subtracts these values from each
    // other. The weights of each chroma line sum to zero, so a grey pixel has chroma fl(128, 8) =
    // 0.
    o[0] = fl(66 * p[0] + 129 * p[1] + 25 * p[2] + 128, 8);
    o[1] = fl(112 * p[2] - 38 * p[0] - 74 * p[1] + 128, 8);
    o[2] = fl(112 * p[0] - 94 * p[1] - 18 * p[2] + 128, 8);
  }
  int diff(int64_t r, int64_t c) const {
    const int nb[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    // A 16u chroma value spans about -28672 to 28672, so a difference can near 57344, whose square
    // of about 3.29 billion no longer fits a signed 32-bit integer.
    int64_t dy[2][4], dc[2][4];
    for (int d = 0; d < 2; ++d) {
      int64_t p[3], q[3];
      ycc(d, r, c, p);
      for (int n = 0; n < 4; ++n) {
        ycc(d, r + nb[n][0], c + nb[n][1], q);
        dy[d][n] = std::llabs(p[0] - q[0]);
        dc[d][n] = (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]);
      }
    }
    // Each limit is the smaller of two maxima: the row candidate judged by its left and right
    // neighbours, the column candidate by those above and below. Both candidates are then counted
    // against the same limits over all four neighbours.
    const int64_t eY = std::min(std::max(dy[0][0], dy[0][1]), std::max(dy[1][2], dy[1][3]));
    const int64_t eC = std::min(std::max(dc[0][0], dc[0][1]), std::max(dc[1][2], dc[1][3]));
    int h[2] = {};
    for (int d = 0; d < 2; ++d)
      for (int n = 0; n < 4; ++n) h[d] += dy[d][n] <= eY && dc[d][n] <= eC;
    // Ranges from -4 to 4; a positive value means the row candidate is the more homogeneous here.
    return h[0] - h[1];
  }
  std::vector<T> whole() const {
    std::vector<T> out(size_t(W) * H * 3);
    for (int r = 0; r < H; ++r)
      for (int c = 0; c < W; ++c) {
        // The nine differences are summed before choosing, including those of positions outside
        // the image, which S() makes readable. Only a strictly negative sum selects the column
        // candidate.
        int t = 0;
        for (int i = -1; i <= 1; ++i)
          for (int j = -1; j <= 1; ++j) t += diff(r + i, c + j);
        int32_t p[3];
        cand(t >= 0 ? 0 : 1, r, c, p);
        for (int k = 0; k < 3; ++k) out[(size_t(r) * W + c) * 3 + k] = T(p[k]);
      }
    return out;
  }
};

// The argument after the destination step is the grid, followed by the work buffer and its step.
// All steps are in bytes.
template <class T>
using AhdFn = StatusCode (*)(const T*, Rect2D, Size2D, int32_t, T*, int32_t, int32_t, T*, int32_t);

// One rectangle (clipped to the image as an intersection) into a sentinel canvas, with a work buffer of
// exactly 30 rows of (w + 8) elements at an odd step, ending at a guard page.
template <class T>
void checkRect(AhdFn<T> fn, const std::vector<T>& img, int W, int H, int grid, Rect2D r, const std::vector<T>& want) {
  // The rectangle goes to the function unclipped, but the destination starts at the first pixel of
  // the intersection: for an origin of -3 the first pixel written is column 0 of the image, not
  // three pixels in.
  const int x = std::max(r.x, 0), y = std::max(r.y, 0);
  const int w = std::min(r.x + r.width, W) - x, h = std::min(r.y + r.height, H) - y;
  ASSERT_GT(w, 0);
  ASSERT_GT(h, 0);
  SentinelImage<T> dst(w * 3, h, 10);
  const int stepBytes = int((w + 8) * sizeof(T)) + 1;  // an odd step counts as the next lower even one (16u)
  GuardedBuffer<uint8_t> buf(size_t(29) * stepBytes + (w + 8) * sizeof(T), Guard::After);
  ASSERT_EQ(fn(img.data(), r, {W, H}, int32_t(W * sizeof(T)), dst.data(), dst.step(), grid,
               reinterpret_cast<T*>(buf.data()), stepBytes),
            StatusOk);
  EXPECT_TRUE(dst.intact());
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w * 3; ++i)
      ASSERT_EQ(dst.row(j)[i], want[(size_t(y + j) * W + x) * 3 + i])
          << "grid " << grid << " " << W << "x" << H << " rect " << r.x << "," << r.y << " " << r.width << "x"
          << r.height << " pixel " << x + i / 3 << "," << y + j << " channel " << i % 3;
}

template <class T>
void sweep(AhdFn<T> fn, uint64_t seed) {
  for (int W : {5, 6, 11, 12, 13, 20})
    for (int H : {5, 12, 20}) {
      if (W == 20 && H == 5) continue;
      for (int grid = 0; grid < 4; ++grid) {
        std::vector<T> img(size_t(W) * H);
        fillRandom<T>(img.data(), img.size(), seed++);
        const std::vector<T> want = RefAhd<T>{img, W, H, grid}.whole();
        checkRect(fn, img, W, H, grid, {0, 0, W, H}, want);
        // The rectangles below need room, for example columns 4 or 5 plus 7, so smaller images are
        // converted only as a whole.
        if (W < 12 || H < 12) continue;
        for (int ox = 0; ox < 2; ++ox)
          for (int oy = 0; oy < 2; ++oy) {
            checkRect(fn, img, W, H, grid, {ox + 4, oy + 5, 7, 5}, want);
            // Runs past the right and bottom edges, leaving 3 - ox columns and 2 + oy rows after
            // clipping.
            checkRect(fn, img, W, H, grid, {W - 3 + ox, H - 2 - oy, 9, 9}, want);
          }
        checkRect(fn, img, W, H, grid, {-3, -2, 10, 7}, want);  // clipped to columns 0 … 6, rows 0 … 4
        checkRect(fn, img, W, H, grid, {6, 6, 1, 1}, want);
        // Tiles of 5 × 6 give the whole image.
        std::vector<T> tiled(want.size());
        // One buffer row needs 5 + 8 = 13 elements for these tiles; 16 leaves three spare. The odd
        // tile width makes successive tiles start on columns of alternating parity.
        std::vector<T> wb(size_t(30) * 16);
        for (int ty = 0; ty < H; ty += 6)
          for (int tx = 0; tx < W; tx += 5)
            ASSERT_EQ(fn(img.data(), {tx, ty, 5, 6}, {W, H}, int32_t(W * sizeof(T)), &tiled[(size_t(ty) * W + tx) * 3],
                         int32_t(W * 3 * sizeof(T)), grid, wb.data(), int32_t(16 * sizeof(T))),
                      StatusOk);
        EXPECT_EQ(tiled, want) << "tiles " << W << "x" << H << " grid " << grid;
      }
    }
}

TEST(DemosaicAhd, AgainstReference) {
  sweep<Wyq16u>(wyqiDemosaicAHD_16u_C1C3R, 1);
  sweep<Wyq8u>(wyqiDemosaicAHD_8u_C1C3R, 500);
}

TEST(DemosaicAhd, EdgeValues) {
  const int W = 14, H = 16;
  std::vector<Wyq16u> wb(size_t(30) * (W + 8)), out(size_t(W) * H * 3);
  for (Wyq16u v : {Wyq16u(0), Wyq16u(777), Wyq16u(65535)}) {
    std::vector<Wyq16u> img(size_t(W) * H, v);
    ASSERT_EQ(wyqiDemosaicAHD_16u_C1C3R(img.data(), {0, 0, W, H}, {W, H}, W * 2, out.data(), W * 6, 1, wb.data(),
                                        (W + 8) * 2),
              StatusOk);
    for (Wyq16u o : out) ASSERT_EQ(o, v);
  }
  // An edge between rows 7 and 8, and between columns: no false colour.
  for (int vertical = 0; vertical < 2; ++vertical) {
    std::vector<Wyq16u> img(size_t(W) * H);
    for (int r = 0; r < H; ++r)
      for (int c = 0; c < W; ++c) img[size_t(r) * W + c] = (vertical ? c : r) < 8 ? 1000 : 30000;
    for (int grid = 0; grid < 4; ++grid) {
      ASSERT_EQ(wyqiDemosaicAHD_16u_C1C3R(img.data(), {0, 0, W, H}, {W, H}, W * 2, out.data(), W * 6, grid, wb.data(),
                                          (W + 8) * 2),
                StatusOk);
      // Along the edge the samples are constant, so that direction's candidate is exact: its green
      // equals the sample and every colour difference is zero. A pixel where the other candidate
      // won with a mixed value would show unequal channels or a level between 1000 and 30000.
      for (size_t p = 0; p < out.size(); p += 3) {
        ASSERT_EQ(out[p], out[p + 1]) << vertical << " " << grid << " " << p / 3;
        ASSERT_EQ(out[p + 1], out[p + 2]) << vertical << " " << grid << " " << p / 3;
        ASSERT_TRUE(out[p] == 1000 || out[p] == 30000);
      }
    }
  }
}

TEST(DemosaicAhd, EightAndSixteenBitsAgreeBelow128) {
  const int W = 17, H = 13;
  std::vector<Wyq8u> a(size_t(W) * H);
  // With samples up to 127, green is at most 127 and so is a mean colour difference, so no
  // candidate passes 254. The upper saturation, the one step that depends on the sample type,
  // therefore never acts.
  fillUniform<Wyq8u>(a.data(), a.size(), 7, 0, 127);
  std::vector<Wyq16u> b(a.begin(), a.end());
  std::vector<Wyq8u> oa(a.size() * 3), wa(30 * 32);
  std::vector<Wyq16u> ob(a.size() * 3), wbuf(30 * 32);
  for (int grid = 0; grid < 4; ++grid) {
    ASSERT_EQ(wyqiDemosaicAHD_8u_C1C3R(a.data(), {0, 0, W, H}, {W, H}, W, oa.data(), W * 3, grid, wa.data(), 32), StatusOk);
    ASSERT_EQ(wyqiDemosaicAHD_16u_C1C3R(b.data(), {0, 0, W, H}, {W, H}, W * 2, ob.data(), W * 6, grid, wbuf.data(), 64),
              StatusOk);
    for (size_t i = 0; i < oa.size(); ++i) ASSERT_EQ(oa[i], ob[i]) << grid << " " << i;
  }
}

TEST(DemosaicAhd, ChecksAndOddDestinationStep) {
  Wyq16u img[100] = {}, out[300], wb[30 * 20];
  // The cases with two bad arguments fix the order of the checks: null pointer, then size, then
  // grid. Width or height 4 is refused and 5 accepted. A rectangle that misses the image or is
  // empty succeeds.
  struct Case {
    const Wyq16u* s;
    Wyq16u* d;
    Rect2D r;
    Size2D size;
    int grid;
    StatusCode want;
  } cases[] = {
      {nullptr, out, {0, 0, 1, 1}, {1, 1}, 9, ErrNullPointer}, {img, nullptr, {0, 0, 1, 1}, {10, 10}, 0, ErrNullPointer},
      {img, out, {0, 0, 1, 1}, {4, 10}, 9, ErrSize},         {img, out, {0, 0, 1, 1}, {10, 4}, 0, ErrSize},
      {img, out, {0, 0, 1, 1}, {5, 5}, 4, ErrBadArgument},   {img, out, {0, 0, 1, 1}, {5, 5}, -1, ErrBadArgument},
      {img, out, {10, 0, 3, 3}, {10, 10}, 0, StatusOk},      {img, out, {0, 0, 0, 3}, {10, 10}, 0, StatusOk},
      {img, out, {-5, 0, 5, 3}, {10, 10}, 0, StatusOk},
  };
  for (const Case& c : cases) {
    std::memset(out, 0xA7, sizeof out);
    EXPECT_EQ(wyqiDemosaicAHD_16u_C1C3R(c.s, c.r, c.size, 20, c.d, 60, c.grid, wb, 40), c.want) << c.r.x;
    // Holds for the StatusOk cases as well, since their intersections are empty and nothing may be
    // written.
    EXPECT_EQ(out[0], 0xA7A7);
  }
  // An odd destination step places rows at the step's bytes.
  const int W = 9, H = 7;
  std::vector<Wyq16u> src(size_t(W) * H);
  fillRandom<Wyq16u>(src.data(), src.size(), 31);
  const std::vector<Wyq16u> want = RefAhd<Wyq16u>{src, W, H, 2}.whole();
  // 57 bytes for 54 bytes of pixels, so every second row starts at an odd offset; the comparison
  // below therefore works on bytes. Unlike the work buffer's step, this one isn't lowered to an
  // even number.
  const int step = W * 6 + 3;
  std::vector<uint8_t> dst(size_t(step) * H);
  std::vector<Wyq16u> w2(30 * (W + 8));
  ASSERT_EQ(wyqiDemosaicAHD_16u_C1C3R(src.data(), {0, 0, W, H}, {W, H}, W * 2, reinterpret_cast<Wyq16u*>(dst.data()),
                                      step, 2, w2.data(), (W + 8) * 2),
            StatusOk);
  for (int r = 0; r < H; ++r) EXPECT_EQ(0, std::memcmp(&dst[size_t(r) * step], &want[size_t(r) * W * 3], size_t(W) * 6)) << r;
}

TEST(DemosaicAhd, BuildsAgree) {
  const int W = 23, H = 15;
  // The work buffers are shared by all the calls and not cleared between them, so no result may
  // depend on their earlier contents.
  std::vector<Wyq16u> i16(size_t(W) * H), wb(30 * (W + 8));
  fillRandom<Wyq16u>(i16.data(), i16.size(), 41);
  std::vector<Wyq8u> i8(i16.size()), wb8(30 * (W + 8));
  fillRandom<Wyq8u>(i8.data(), i8.size(), 42);
  for (int grid = 0; grid < 4; ++grid) {
    EXPECT_TRUE(buildsAgree("wyqcolor", "wyqiDemosaicAHD_16u_C1C3R", size_t(W) * H * 3,
                            [&](AhdFn<Wyq16u> f, Wyq16u* out) {
                              return f(i16.data(), {0, 0, W, H}, {W, H}, W * 2, out, W * 6, grid, wb.data(), (W + 8) * 2);
                            }));
    EXPECT_TRUE(buildsAgree("wyqcolor", "wyqiDemosaicAHD_8u_C1C3R", size_t(W) * H * 3, [&](AhdFn<Wyq8u> f, Wyq8u* out) {
      // The shifted origin clips the rectangle to 22 × 13 pixels while the destination step stays
      // that of 23, which leaves the last pixel of each row and the last two rows unwritten.
      return f(i8.data(), {1, 2, W, H}, {W, H}, W, out, W * 3, grid, wb8.data(), W + 8);
    }));
  }
}

}  // namespace
