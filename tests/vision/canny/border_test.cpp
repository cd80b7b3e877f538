// Canny with border: a reference on the extended source from its definition (the in-memory rectangle,
// then replicate or constant), the operators' own integer sums, each path's sector rule (t and v from
// height 4, atan2 to height 3), the neighbour tests and the hysteresis as the survivors 8-connected to a
// strong pixel; every operator, mask, norm and border at small sizes, negative steps, the checks, and
// buffers of exactly the reported size against a guard page (a 10 x 10 image with 78 local maxima).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

// The region is W x H; px also holds the margins that count as memory, packed without padding, so
// stride is W plus the left and right margins. Valid coordinates for at() start at row -T and
// column -L, and it does no range check. The bottom margin has no field: it is recovered as
// px.size() / stride - H - T, so px has to hold whole rows.
struct Img {
  int W, H, h, L, T, stride;  // L, T: margins declared in memory
  std::vector<uint8_t> px;
  int at(int r, int c) const { return px[size_t(r + T) * stride + c + L]; }
};

// The high bits of border name the sides that exist in memory: 0x10 top, 0x20 bottom, 0x40 left,
// 0x80 right. Each such side gets h extra pixels. With W = 5, H = 4, h = 2 and border 0x46 only L
// becomes 2, so stride is 7 and px has 28 bytes.
Img makeImg(int W, int H, int h, uint32_t border, Rng& rng, int levels = 256) {
  Img m;
  const bool all = border == 0xF0;
  m.W = W, m.H = H, m.h = h;
  m.L = (all || (border & 0x40)) ? h : 0;
  m.T = (all || (border & 0x10)) ? h : 0;
  const int R = (all || (border & 0x80)) ? h : 0, B = (all || (border & 0x20)) ? h : 0;
  m.stride = W + m.L + R;
  m.px.resize(size_t(m.stride) * (H + m.T + B));
  // Four levels give the values 0, 64, 128 and 192. Few levels make equal magnitudes frequent,
  // which exercises the tie rules.
  for (auto& v : m.px) v = static_cast<uint8_t>(rng.below(levels) * (256 / levels));
  return m;
}

// Inside the in-memory rectangle a pixel is read as it is, even outside the region. Beyond it the
// low four bits decide: 6 returns value, anything else clamps to the nearest in-memory pixel. With
// 0x46 the left margin comes from memory, but its corner above row 0 is value.
int P(const Img& m, int r, int c, uint32_t border, int value) {
  // The bracketed term is the bottom margin: 8 stored rows with H = 4 and T = 2 leave 2, so r1 is
  // 5.
  const int r0 = -m.T, r1 = m.H - 1 + (static_cast<int>(m.px.size() / m.stride) - m.H - m.T);
  const int c0 = -m.L, c1 = m.stride - m.L - 1;
  const bool inside = r >= r0 && r <= r1 && c >= c0 && c <= c1;
  if (inside) return m.at(r, c);
  if ((border & 15u) == 6) return value;
  return m.at(std::min(std::max(r, r0), r1), std::min(std::max(c, c0), c1));
}

std::vector<uint8_t> reference(const Img& m, int kind, int mask, uint32_t border, int value, float low, float high, bool l2) {
  const int W = m.W, H = m.H;
  // A one-pixel frame of zeros surrounds the magnitudes, so the neighbour lookups need no range
  // check and nothing outside the region can suppress a pixel at its side. For W = 3, M(-1, -1) is
  // index 0 and M(0, 0) is index 6.
  std::vector<float> mag(size_t(W + 2) * (H + 2), 0.0f);
  std::vector<int> code(size_t(W) * H);
  auto M = [&](int r, int c) -> float& { return mag[size_t(r + 1) * (W + 2) + c + 1]; };
  for (int r = 0; r < H; ++r)
    for (int c = 0; c < W; ++c) {
      long dx = 0, dy = 0;
      if (mask == 33) {
        const int w[3] = {kind == 5 ? 3 : 1, kind == 5 ? 10 : 2, kind == 5 ? 3 : 1};
        for (int i = -1; i <= 1; ++i) {
          dx += w[i + 1] * (P(m, r + i, c + 1, border, value) - P(m, r + i, c - 1, border, value));
          dy += w[i + 1] * (P(m, r + 1, c + i, border, value) - P(m, r - 1, c + i, border, value));
        }
      } else {
        // The kernel is the product of the smoothing a and the derivative d. The positive half of
        // d sums to 3 and a sums to 16, so 0/255 pixels give at most 16 * 3 * 255 = 12240.
        const int a[5] = {1, 4, 6, 4, 1}, d[5] = {-1, -2, 0, 2, 1};
        for (int i = -2; i <= 2; ++i)
          for (int j = -2; j <= 2; ++j) {
            dx += a[i + 2] * d[j + 2] * P(m, r + i, c + j, border, value);
            dy += d[i + 2] * a[j + 2] * P(m, r + i, c + j, border, value);
          }
      }
      const float fx = static_cast<float>(std::labs(dx)), fy = static_cast<float>(std::labs(dy));
      // The sum of squares is rounded to single, the root is taken in double and rounded to single
      // again. The order matters: magnitudes are tested for exact ties and the squares can exceed
      // 2^24, where single precision starts to round.
      const float v = l2 ? static_cast<float>(std::sqrt(static_cast<double>(fx * fx + fy * fy))) : fx + fy;
      int cd;
      if (H >= 4) {
        // t is fx times tan 22.5° and vv is fx times tan 67.5°. For dx = 100 they are about 41.4
        // and 241.4: fy = 242 gives code 3 (vertical), fy = 41 code 1 (horizontal), fy = 100 a
        // diagonal chosen by the signs.
        const float t = 0.41421357f * fx, vv = (fx + fx) + t;
        cd = fy > vv ? 3 : t > fy ? 1 : ((dx < 0) != (dy < 0) ? 2 : 4);
      } else {
        // Opposite gradients share a sector, so a negative angle is turned by pi into the upper
        // half circle. (100, -100) has angle -0.785, becomes 2.356 and gets code 2. The limits are
        // the odd multiples of pi / 8, and angles near pi fall back to code 1.
        float a = static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
        if (a < 0) a = a + 3.1415927f;
        cd = a < 0.39269909f ? 1 : a <= 1.1780972f ? 4 : a < 1.9634955f ? 3 : a <= 2.7488937f ? 2 : 1;
      }
      // A magnitude equal to low is dropped, and a NaN low drops everything because the comparison
      // is false. From here on 0 means "not a candidate".
      M(r, c) = v > low ? v : 0.0f;
      code[size_t(r) * W + c] = cd;
    }
  std::vector<uint8_t> keep(size_t(W) * H, 0), out(size_t(W) * H, 0);
  std::vector<int> todo;
  for (int r = 0; r < H; ++r)
    for (int c = 0; c < W; ++c) {
      const float v = M(r, c);
      if (v == 0.0f) continue;
      const int cd = code[size_t(r) * W + c];
      // minus / plus neighbours of each code
      const int mr[5] = {0, 0, -1, -1, -1}, mc[5] = {0, -1, 1, 0, -1};
      // The plus neighbour mirrors the minus one through the pixel. Code 2, for example, compares
      // with the pixel above right and the one below left.
      const float minus = M(r + mr[cd], c + mc[cd]), plus = M(r - mr[cd], c - mc[cd]);
      // A tie with the plus neighbour is allowed in the horizontal and vertical sectors only, so
      // of two equal pixels side by side the left or upper one stays. On a diagonal both
      // comparisons are strict and an equal pair loses both.
      if (!(v > minus && (v > plus || ((cd == 1 || cd == 3) && v == plus)))) continue;
      keep[size_t(r) * W + c] = 1;
      if (v > high) out[size_t(r) * W + c] = 255, todo.push_back(r * W + c);
    }
  // Setting out before pushing marks a pixel as visited, so none is queued twice and the loop
  // ends. The order in which pixels are taken does not change the result.
  while (!todo.empty()) {
    const int i = todo.back();
    todo.pop_back();
    for (int r = i / W - 1; r <= i / W + 1; ++r)
      for (int c = i % W - 1; c <= i % W + 1; ++c)
        if (r >= 0 && c >= 0 && r < H && c < W && keep[size_t(r) * W + c] && !out[size_t(r) * W + c])
          out[size_t(r) * W + c] = 255, todo.push_back(r * W + c);
  }
  return out;
}

int sizeOf(int W, int H, int mask) {
  int n = 0;
  EXPECT_EQ(wyqiCannyBorderGetSize({W, H}, 0, mask, 0, &n), StatusOk);
  return n;
}

// The source as a guarded image (flipped and addressed with a negative step when asked).
std::vector<uint8_t> run(const Img& m, int kind, int mask, uint32_t border, int value, float low, float high, int norm,
                         bool negative = false, StatusCode* status = nullptr) {
  // rows counts the margins as well. The 5 extra bytes keep the step different from the row width,
  // so code that confuses the two reads wrong pixels.
  const int rows = static_cast<int>(m.px.size() / m.stride), step = m.stride + 5;
  GuardedImage<uint8_t> src(m.stride, rows, step, Guard::After);
  // With a negative step the rows are stored bottom up and p points at region row 0, which is
  // stored row rows - 1 - T. For H = 4 with one margin row above and below, rows is 6, p starts at
  // stored row 4, and region row 3 is found at stored row 1.
  for (int y = 0; y < rows; ++y) std::memcpy(src.row(negative ? rows - 1 - y : y), &m.px[size_t(y) * m.stride], m.stride);
  const uint8_t* p = negative ? src.row(rows - 1 - m.T) + m.L : src.row(m.T) + m.L;
  GuardedBuffer<uint8_t> buf(sizeOf(m.W, m.H, mask), Guard::After);
  SentinelImage<uint8_t> edges(m.W, m.H, 3, m.W % 64);
  const StatusCode st = wyqiCannyBorder_8u_C1R(p, negative ? -step : step, edges.data(), edges.step(), {m.W, m.H}, kind,
                                               mask, border, static_cast<uint8_t>(value), low, high, norm, buf.data());
  if (status) *status = st;
  else EXPECT_EQ(st, StatusOk);
  EXPECT_TRUE(edges.intact());
  std::vector<uint8_t> out;
  for (int y = 0; y < m.H; ++y) out.insert(out.end(), edges.row(y), edges.row(y) + m.W);
  return out;
}

struct Op {
  int kind, mask;
};
// Scharr appears with the 3x3 mask only, because the function refuses it with 55, as ChecksInOrder
// shows.
const Op kOps[] = {{GradSobel, 33}, {GradScharr, 33}, {GradSobel, 55}};
// The low digit is 1 for replicate and 6 for constant; the high digit adds the in-memory sides.
// 0x31 has top and bottom in memory and replicates left and right; 0xB6 has only the left side
// constant. 0xF0 needs no fill rule, since no read leaves the memory.
const uint32_t kBorders[] = {1, 6, 0x11, 0x21, 0x41, 0x81, 0x16, 0x26, 0x46, 0x86, 0x31, 0xC6, 0xF0, 0xF6, 0x71, 0xB6};

TEST(CannyBorder, AgainstReferenceSmallSizes) {
  Rng rng(66103);
  int n = 0;
  for (const Op& op : kOps)
    for (int norm : {NormL1, NormL2})
      for (int W = 1; W <= 6; ++W)
        for (int H = 1; H <= 6; ++H) {
          // The borders rotate instead of being crossed with each size. A block of 36 sizes
          // advances the index by 36, which is 4 modulo 16, so the next norm or operator pairs a
          // given size with a different border.
          const uint32_t b = kBorders[n++ % (sizeof kBorders / sizeof kBorders[0])];
          const Img m = makeImg(W, H, op.mask == 33 ? 1 : 2, b, rng, 4);
          const float low = op.mask == 55 ? 200.0f : 60.0f, high = 3 * low;
          const int v = static_cast<int>(rng.below(256));
          EXPECT_EQ(run(m, op.kind, op.mask, b, v, low, high, norm), reference(m, op.kind, op.mask, b, v, low, high, norm == NormL2))
              << "kind " << op.kind << " mask " << op.mask << " norm " << norm << " " << W << "x" << H << " border 0x"
              << std::hex << b;
        }
}

TEST(CannyBorder, EveryBorderOnLargerImages) {
  Rng rng(2);
  // Of the three sizes, 9 x 3 takes the atan2 sector rule of the reference and the other two, with
  // heights 17 and 5, the product rule.
  for (const Op& op : kOps)
    for (uint32_t b : kBorders)
      for (auto wh : {std::make_pair(23, 17), std::make_pair(9, 3), std::make_pair(40, 5)}) {
        const Img m = makeImg(wh.first, wh.second, op.mask == 33 ? 1 : 2, b, rng, 8);
        const float low = op.mask == 55 ? 300.0f : 80.0f;
        for (int norm : {NormL1, NormL2})
          EXPECT_EQ(run(m, op.kind, op.mask, b, 77, low, 2.5f * low, norm),
                    reference(m, op.kind, op.mask, b, 77, low, 2.5f * low, norm == NormL2))
              << op.kind << " " << op.mask << " 0x" << std::hex << b << std::dec << " " << wh.first << "x" << wh.second;
        // Negative source steps on both paths give the same edges.
        EXPECT_EQ(run(m, op.kind, op.mask, b, 77, low, 2 * low, NormL1, true),
                  reference(m, op.kind, op.mask, b, 77, low, 2 * low, false));
      }
}

// Random and structured images (rings whose edges chain across the whole region, so the growth runs
// long and reaches every side; 0/255 noise for the largest derivatives) at every width up to three
// registers and one, heights 1 to 9, and at 640 x 480, against the reference: the growth stops at the
// region's sides and every edge byte of a row is written, none past it.
TEST(CannyBorder, EdgeChainsAtManySizes) {
  Rng rng(9127);
  // Squared distance divided by period alternates between bright 200 and dark 20 to 26, so the
  // rings get thinner outwards. The small (x + y) % 7 pattern adds weak gradients in the dark
  // bands. The image carries margins of h on all four sides, as border 0xF0 requires.
  auto rings = [](int W, int H, int h, int period) {
    Img m{W, H, h, h, h, W + 2 * h, std::vector<uint8_t>(size_t(W + 2 * h) * (H + 2 * h))};
    for (int y = 0; y < H + 2 * h; ++y)
      for (int x = 0; x < W + 2 * h; ++x) {
        const int dx = x - W / 3, dy = y - H / 2, d2 = dx * dx + dy * dy;
        m.px[size_t(y) * m.stride + x] = static_cast<uint8_t>((d2 / period) % 2 ? 200 : 20 + (x + y) % 7);
      }
    return m;
  };
  std::vector<std::pair<int, int>> sizes;
  for (int W = 1; W <= 25; ++W)
    for (int H = 1; H <= 9; ++H) sizes.push_back({W, H});
  sizes.push_back({640, 480});
  sizes.push_back({3, 200});
  for (const Op& op : kOps)
    for (auto [W, H] : sizes) {
      const int h = op.mask == 33 ? 1 : 2;
      const float low = op.mask == 55 ? 400.0f : 100.0f;
      // Pixels of 0 and 255 only reach the operators' largest derivatives (5x5 Sobel 12240).
      Img extremes = makeImg(W, H, h, 0xF0, rng, 2);
      // Two levels from makeImg are 0 and 128, so the upper one has to be raised to 255 here.
      for (auto& v : extremes.px) v = v ? 255 : 0;
      const Img images[] = {makeImg(W, H, h, 0xF0, rng, 8), rings(W, H, h, 3 + W % 5), extremes};
      // The pair (low, 3 * low) leaves weak survivors that only the growth can reach. With (0, 0)
      // each survivor is strong at once, which puts the most seeds in the buffer.
      for (const Img& m : images)
        for (int norm : {NormL1, NormL2})
          for (auto t : {std::make_pair(low, 3 * low), std::make_pair(0.0f, 0.0f)})
            EXPECT_EQ(run(m, op.kind, op.mask, 0xF0, 0, t.first, t.second, norm),
                      reference(m, op.kind, op.mask, 0xF0, 0, t.first, t.second, norm == NormL2))
                << op.kind << " " << op.mask << " " << W << "x" << H << " norm " << norm << " low " << t.first
                << (&m == images ? " random" : &m == images + 1 ? " rings" : " extremes");
    }
}

TEST(CannyBorder, StepEdgeAndThresholdEquality) {
  // A vertical step: columns 0 .. 4 dark, 5 .. bright. Columns 4 and 5 have equal magnitudes in the
  // horizontal sector; 4 survives, 5 does not.
  Img m{12, 8, 1, 0, 0, 12, std::vector<uint8_t>(96)};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x) m.px[y * 12 + x] = x <= 4 ? 10 : 110;
  // At columns 4 and 5, dx is 4 * (110 - 10) = 400 and dy is 0. Column 4 has 0 on its left and a
  // permitted tie on its right; column 5 fails the strict test against column 4.
  auto out = run(m, GradSobel, 33, 1, 0, 50, 100, NormL1);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x) EXPECT_EQ(out[y * 12 + x], x == 4 ? 255 : 0) << x << "," << y;
  // Magnitude 400 at the edge: high = 400 admits nothing strong, low = 400 drops the magnitudes.
  for (auto t : {std::make_pair(10.0f, 400.0f), std::make_pair(400.0f, 400.0f), std::make_pair(400.0f, 500.0f)}) {
    out = run(m, GradSobel, 33, 1, 0, t.first, t.second, NormL1);
    for (auto v : out) EXPECT_EQ(v, 0);
  }
  out = run(m, GradSobel, 33, 1, 0, 399.5f, 399.5f, NormL1);
  EXPECT_EQ(out[12 + 4], 255);
  // A constant image gives no edges; NaN thresholds are accepted and give none.
  Img flat{7, 5, 2, 0, 0, 7, std::vector<uint8_t>(35, 90)};
  for (auto v : run(flat, GradSobel, 55, 6, 90, 0, 0, NormL2)) EXPECT_EQ(v, 0);
  for (auto v : run(m, GradSobel, 33, 1, 0, NAN, NAN, NormL1)) EXPECT_EQ(v, 0);
}

TEST(CannyBorder, EveryMaximumOfADenseImageFitsTheBuffer) {
  // 78 local maxima in 10 x 10 (Sobel 3x3, L1, replicate, thresholds 0): more than half the pixels.
  static const uint8_t dense[100] = {
      29,  10,  0,   133, 111, 239, 78,  131, 105, 214, 151, 109, 145, 150, 22,  156, 2,   140, 9,   208,
      43,  8,   54,  39,  178, 154, 139, 79,  24,  1,   206, 21,  71,  50,  161, 112, 221, 163, 80,  163,
      212, 191, 64,  96,  250, 88,  170, 73,  224, 46,  102, 115, 201, 146, 240, 165, 216, 177, 24,  229,
      240, 74,  157, 93,  205, 37,  92,  41,  85,  7,   118, 124, 39,  70,  201, 148, 238, 142, 69,  145,
      207, 4,   202, 74,  200, 61,  23,  56,  63,  79,  157, 252, 64,  172, 230, 94,  232, 214, 39,  132};
  Img m{10, 10, 1, 0, 0, 10, std::vector<uint8_t>(dense, dense + 100)};
  // With both thresholds 0 each of the local maxima is strong and has to be stored, while run()
  // gives the call a buffer of exactly the reported size.
  const auto out = run(m, GradSobel, 33, 1, 0, 0, 0, NormL1);
  EXPECT_EQ(out, reference(m, GradSobel, 33, 1, 0, 0, 0, false));
  EXPECT_EQ(std::count(out.begin(), out.end(), 255), 78);
  // The small path at W = 10, H = 3 with every maximum strong.
  Img s{10, 3, 1, 0, 0, 10, std::vector<uint8_t>(dense, dense + 30)};
  EXPECT_EQ(run(s, GradSobel, 33, 1, 0, 0, 0, NormL1), reference(s, GradSobel, 33, 1, 0, 0, 0, false));
  EXPECT_GE(sizeOf(10, 3, 33), 630);
}

TEST(CannyBorder, ChecksInOrder) {
  std::vector<uint8_t> src(64, 1), e(64), buf(sizeOf(4, 4, 55));
  // Several rows break more than one rule, and the expected status tells which check comes first.
  // Kind 8 with border 3 reports the argument, not the border; low = high = 2 passes the threshold
  // check and so reaches the border check.
  struct Case {
    bool nul;
    int w, kind, mask, border, norm;
    float low, high;
    StatusCode want;
  } const cases[] = {
      {true, 4, GradScharr, 55, 1, NormL1, 1, 2, ErrMaskSize},  // before the pointers
      {true, 4, GradSobel, 35, 1, NormL1, 1, 2, ErrMaskSize},
      {true, 4, GradSobel, 33, 1, NormL1, 1, 2, ErrNullPointer},
      {false, 0, GradSobel, 33, 1, NormL1, 1, 2, ErrSize},
      {false, 4, 8, 33, 3, NormL1, 1, 2, ErrBadArgument},
      {false, 4, GradSobel, 33, 3, NormInf, 1, 2, ErrBadArgument},
      {false, 4, GradSobel, 33, 3, NormL2, -1, 2, ErrBadArgument},
      {false, 4, GradSobel, 33, 3, NormL2, 3, 2, ErrBadArgument},
      {false, 4, GradSobel, 33, 3, NormL2, 2, 2, ErrBorder},
      {false, 4, GradSobel, 33, 0x10, NormL2, 2, 2, ErrBorder},
      {false, 4, GradSobel, 33, 0x101, NormL2, 2, 2, ErrBorder},
      {false, 4, GradSobel, 33, 2, NormL2, 2, 2, ErrBorder},
      {false, 4, GradSobel, 55, 6, NormL2, 2, 2, StatusOk},
      {false, 4, GradScharr, 33, 1, NormL1, 0, 0, StatusOk},
  };
  for (const Case& c : cases) {
    // The fill is renewed for each case, so a refused call that wrote the first edge byte would be
    // noticed.
    std::fill(e.begin(), e.end(), 0x3C);
    EXPECT_EQ(wyqiCannyBorder_8u_C1R(c.nul ? nullptr : src.data(), 8, e.data(), 8, {c.w, 4}, c.kind, c.mask, c.border, 0,
                                     c.low, c.high, c.norm, buf.data()), c.want) << c.kind << " " << c.mask << " " << c.border;
    if (c.want != StatusOk) EXPECT_EQ(e[0], 0x3C);
  }
  int n = 0;
  EXPECT_EQ(wyqiCannyBorderGetSize({4, 4}, 0, 33, 0, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiCannyBorderGetSize({0, 4}, 0, 33, 0, &n), ErrSize);
  EXPECT_EQ(wyqiCannyBorderGetSize({4, 4}, 0, 35, 0, &n), ErrMaskSize);
  // The values 12345 and -7 show that the second and fourth arguments are not checked for range.
  EXPECT_EQ(wyqiCannyBorderGetSize({4, 4}, 12345, 55, -7, &n), StatusOk);
  // 1.6e9 pixels still fit in int32; it is the buffer size that does not.
  EXPECT_EQ(wyqiCannyBorderGetSize({40000, 40000}, 0, 55, 0, &n), ErrSizeOverflow);
}

TEST(CannyBorder, BuildsAgree) {
  Rng rng(4);
  const int W = 41, H = 19;
  const Img m = makeImg(W, H, 2, 0xF0, rng, 16);
  for (const Op& op : kOps)
    EXPECT_TRUE(buildsAgree("wyqvision", "wyqiCannyBorder_8u_C1R", size_t(W) * H,
                            [&](decltype(&wyqiCannyBorder_8u_C1R) f, Wyq8u* out) {
                              // The scratch buffer is created inside the callback, so no call sees
                              // what another left behind. The source pointer skips two margin rows
                              // and columns, enough for the 5x5 mask; the 3x3 masks use one of
                              // them.
                              std::vector<uint8_t> buf(sizeOf(W, H, op.mask));
                              return f(m.px.data() + 2 * m.stride + 2, m.stride, out, W, {W, H}, op.kind, op.mask, 0xF0, 0,
                                       100, 300, NormL2, buf.data());
                            }));
}

}  // namespace
}  // namespace wyq::test
