// Spec-free packed 4:2:2 resize: every path against a scalar model written from the definitions (the
// linear path's edge rows and bands with their trunc(v + 0.5000001) rounding, the cubic and Lanczos paths'
// clamped border sums and inner groupings with ties to even), identity sizes, reads that stay inside a
// two-pixel-wide image against guard pages, negative steps, ROIs outside the image or starting left of and
// above it, the nearest path's chroma slots at an odd ROI x, the x.5 cases, the buffer query and the
// entry's checks in order, the floating-point control word kept, and agreement of every build.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/sparse.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

struct Image {
  int width, height;
  std::vector<uint8_t> px;  // rows of 2·width bytes
  uint8_t at(int byte, int y) const { return px[static_cast<size_t>(y) * 2 * width + byte]; }
};
Image randomImage(int w, int h, uint32_t seed) {
  Image m{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 2)};
  std::mt19937 rng(seed);
  for (auto& v : m.px) v = static_cast<uint8_t>(rng());
  return m;
}

int clampTo(int v, int hi) { return v < 0 ? 0 : v > hi ? hi : v; }
uint8_t rne(float v) {
  const float r = std::nearbyint(v);
  return static_cast<uint8_t>(r < 0 ? 0 : r > 255 ? 255 : r);
}
uint8_t edge(float v) {
  const double d = static_cast<double>(v) + 0.5000001;
  return d < 0 ? 0 : d >= 255 ? 255 : static_cast<uint8_t>(static_cast<int>(d));
}
float lerp(int a, int b, float f) { return static_cast<float>(a) + static_cast<float>(b - a) * f; }

struct Pos {
  int n;
  float f;
};
Pos floorPos(double x) {
  const double n = std::floor(x);
  return {static_cast<int>(n), static_cast<float>(x - n)};
}

// The call's coordinates from the definition: ROI clipped at the right and bottom, X0 = x rounded down
// to even, xs = (ROI width rounded down to even) / W, ys = ROI height / destination height.
struct Geometry {
  const Image* s;
  int rx, ry, rw, rh, dw, dh, W, P;
  std::vector<Pos> rows, luma, pairs;
  Geometry(const Image& img, Rect2D roi, Size2D dst) : s(&img), rx(roi.x), ry(roi.y), dw(dst.width), dh(dst.height) {
    rw = std::min(roi.width, img.width - roi.x);
    rh = std::min(roi.height, img.height - roi.y);
    W = dw & ~1;
    P = W / 2;
    const int X0 = rx & ~1;
    const double xs = static_cast<double>(rw & ~1) / W, ys = static_cast<double>(rh) / dh;
    for (int k = 0; k < dh; ++k) rows.push_back(floorPos((ry - 0.5) + (k + 0.5) * ys));
    for (int i = 0; i < W; ++i) luma.push_back(floorPos((X0 - 0.5) + (i + 0.5) * xs));
    for (int p = 0; p < P; ++p) pairs.push_back(floorPos((X0 / 2 - 0.5) + (p + 0.5) * xs));
  }
  int lastPair() const { return 4 * (s->width / 2) - 4; }
};

// Linear destination byte b of row k.
uint8_t linearModel(const Geometry& g, int k, int b) {
  const Image& s = *g.s;
  int top = 0, bottom = 0, L = 0, R = 0;
  for (const Pos& r : g.rows) {
    top += r.n < 0;
    bottom += r.n >= s.height - 1;
  }
  for (int i = 0; i < g.P; ++i) L += g.luma[i].n < 0;
  for (int i = g.P; i < g.W; ++i) R += g.luma[i].n >= (s.width & ~1) - 1;
  const bool isLuma = (b & 1) == 0;
  const int i = b / 2, p = b / 4, ch = b & 3;
  const int lastY = 2 * s.width - 2, lastC = g.lastPair();
  auto taps = [&](int o, int stride, int last, int* a, int* c) {
    if (o < 0) *a = *c = 0;
    else if (o >= last) *a = *c = last;
    else *a = o, *c = o + stride;
  };
  auto single = [&](int row) {
    int a, c;
    if (isLuma) {
      taps(2 * g.luma[i].n, 2, lastY, &a, &c);
      return edge(lerp(s.at(a, row), s.at(c, row), g.luma[i].f));
    }
    taps(4 * g.pairs[p].n, 4, lastC, &a, &c);
    return edge(lerp(s.at(a + ch, row), s.at(c + ch, row), g.pairs[p].f));
  };
  if (k >= g.dh - bottom) return single(s.height - 1);
  if (k < top) return single(0);
  const int up = g.rows[k].n, lo = up + 1;
  const float fy = g.rows[k].f;
  const bool inner = g.P - L - R >= 1;
  auto vertical = [&](int byte) { return edge(lerp(s.at(byte, up), s.at(byte, lo), fy)); };
  if (isLuma) {
    const Pos x = g.luma[i];
    int a, c;
    taps(2 * x.n, 2, lastY, &a, &c);
    const float u = lerp(s.at(a, up), s.at(c, up), x.f), l = lerp(s.at(a, lo), s.at(c, lo), x.f);
    if (i >= g.W - R) return vertical(lastY);
    if (i >= g.W - 2 * R) return edge(u + (l - u) * fy);
    if (i >= 2 * L && inner) return rne(u + (l - u) * fy);
    if (i >= L) return edge(u + (l - u) * fy);
    return vertical(0);
  }
  if (p >= g.P - R) return vertical(lastC + ch);
  if (p >= L && inner) {
    const Pos x = g.pairs[p];
    const int a = 4 * x.n + ch, c = a + 4;
    const float u = lerp(s.at(a, up), s.at(c, up), x.f), l = lerp(s.at(a, lo), s.at(c, lo), x.f);
    return rne(u + (l - u) * fy);
  }
  return vertical(ch);
}

// The Lanczos-3 window every 1/100, then zeros.
std::vector<float> lanczosTable() {
  std::vector<float> t(304, 0.0f);
  const long double pi = 3.14159265358979323846264338327950288L;
  t[0] = 1.0f;
  for (int i = 1; i < 300; ++i) {
    const long double x = i / 100.0L;
    t[i] = i % 100 == 0 ? -0.0f : static_cast<float>(3.0L * sinl(pi * x) * sinl(pi * x / 3.0L) / (pi * x * pi * x));
  }
  return t;
}

std::vector<float> weightsOf(int code, float t) {
  std::vector<float> w;
  if (code == 16) {
    static const std::vector<float> T = lanczosTable();
    const float a = -t - 2.0f;
    for (int k = 0; k < 6; ++k) {
      const float d = std::min(std::fabs(a + static_cast<float>(k)), 3.0f);
      const float s = d * 100.0f;
      const int i = static_cast<int>(s);
      w.push_back(T[i] + (s - static_cast<float>(i)) * (T[i + 1] - T[i]));
    }
    const float sum = ((((w[0] + w[1]) + w[3]) + w[2]) + w[4]) + w[5];
    for (float& v : w) v = v / sum;
    return w;
  }
  const float a = -1.0f - t;
  for (int k = 0; k < 4; ++k) {
    const double d = std::fabs(a + static_cast<float>(k));
    double v;
    if (code == 4) {
      v = d < 1 ? ((0.5 * d * d - d) - 0.5) * d + 1 : d < 2 ? (((-1.0 / 6.0) * d * d + d) - 11.0 / 6.0) * d + 1 : 0;
    } else {
      v = d < 1 ? (1.5 * d - 2.5) * d * d + 1 : d < 2 ? ((-0.5 * d + 2.5) * d - 4) * d + 2 : 0;
    }
    w.push_back(static_cast<float>(v));
  }
  return w;
}

// Cubic (4, 6) or Lanczos (16) destination byte b of row k.
uint8_t highOrderModel(const Geometry& g, int code, int k, int b) {
  const Image& s = *g.s;
  const int K = code == 16 ? 6 : 4, lo = K / 2 - 1, hi = K / 2, ew = s.width & ~1;
  int top = 0, bottom = 0, lL = 0, lC = 0, rL = 0, rC = 0;
  for (const Pos& r : g.rows) {
    top += r.n < lo;
    bottom += r.n >= s.height - hi;
  }
  for (int i = 0; i < g.P; ++i) lL += g.luma[i].n < lo;
  for (int i = g.P; i < g.W; ++i) rL += g.luma[i].n >= ew - hi;
  for (int p = 0; p < g.P; ++p) {
    lC += g.pairs[p].n < lo;
    rC += g.pairs[p].n >= ew / 2 - hi;
  }
  const int Lm = std::max(lL, lC), Rm = std::max(rL, rC);
  const bool isLuma = (b & 1) == 0;
  const int i = b / 2, p = b / 4, ch = b & 3;
  const Pos x = isLuma ? g.luma[i] : g.pairs[p];
  const std::vector<float> cw = weightsOf(code, x.f), rw = weightsOf(code, g.rows[k].f);
  auto byteOf = [&](int tap) { return isLuma ? 2 * tap : 4 * tap + ch; };
  const bool inner = k >= top && k < g.dh - bottom && p >= Lm && p < g.P - Rm;
  if (!inner) {
    float v = 0.0f;
    for (int r = 0; r < K; ++r) {
      const int row = clampTo(g.rows[k].n - lo + r, s.height - 1);
      float h = 0.0f;
      for (int m = 0; m < K; ++m) {
        const int tap = clampTo(x.n - lo + m, isLuma ? s.width - 1 : s.width / 2 - 1);
        h = h + cw[m] * static_cast<float>(s.at(byteOf(tap), row));
      }
      v = v + rw[r] * h;
    }
    return edge(v);
  }
  float R[6];
  for (int r = 0; r < K; ++r) {
    const int row = g.rows[k].n - lo + r;
    float t[6];
    for (int m = 0; m < K; ++m) t[m] = static_cast<float>(s.at(byteOf(x.n - lo + m), row)) * cw[m];
    R[r] = K == 4 ? (t[0] + t[1]) + (t[2] + t[3]) : ((t[0] + t[1]) + t[4]) + ((t[2] + t[3]) + t[5]);
    R[r] = R[r] * rw[r];
  }
  const float v = K == 4 ? (R[0] + R[1]) + (R[2] + R[3]) : ((((R[0] + R[1]) + R[2]) + R[3]) + R[4]) + R[5];
  return rne(v);
}

uint8_t nearestModel(const Geometry& g, int k, int b) {
  const Image& s = *g.s;
  const double xs = static_cast<double>(g.rw) / g.dw, ys = static_cast<double>(g.rh) / g.dh;
  auto pos = [](int i, double sc) { return static_cast<int>((i + 0.5) * sc - 1e-10); };
  const int row = clampTo(g.ry + pos(k, ys), s.height - 1);
  if ((b & 1) == 0) return s.at(2 * clampTo(g.rx + pos(b / 2, xs), s.width - 1), row);
  const int pair = clampTo((g.rx & ~1) / 2 + pos(b / 4, xs), s.width / 2 - 1);
  return s.at(4 * pair + (b & 3), row);
}

uint8_t model(const Geometry& g, int code, int k, int b) {
  if (b >= 2 * g.W) return 0;  // an odd last column is not written
  switch (code) {
    case 1: return nearestModel(g, k, b);
    case 2: return linearModel(g, k, b);
    default: return highOrderModel(g, code, k, b);
  }
}

// One call on a source against a guard page (rows bottom-up for a negative step) with a work buffer of
// exactly the queried size against another; the destination with sentinels, its bytes returned.
std::vector<uint8_t> run(const Image& s, Rect2D roi, Size2D dst, int code, bool negative = false,
                         Guard side = Guard::After, StatusCode* status = nullptr) {
  const int rowBytes = 2 * s.width, step = rowBytes + 10;
  GuardedImage<uint8_t> in(rowBytes, s.height, step, side);
  for (int y = 0; y < s.height; ++y)
    std::memcpy(in.row(negative ? s.height - 1 - y : y), s.px.data() + static_cast<size_t>(y) * rowBytes, rowBytes);
  const uint8_t* src = negative ? in.row(s.height - 1) : in.row(0);
  int32_t bytes = 0;
  const StatusCode q = wyqiResizeYCbCr422GetBufSize(roi, dst, code, &bytes);
  EXPECT_TRUE(q == StatusOk || q == WarnOddSize) << q;
  GuardedBuffer<uint8_t> buf(static_cast<size_t>(bytes), Guard::After);
  SentinelImage<uint8_t> out(2 * dst.width, dst.height);
  const StatusCode st = wyqiResizeYCbCr422_8u_C2R(src, {s.width, s.height}, negative ? -step : step, roi, out.data(),
                                                  out.step(), dst, code, buf.data());
  if (status) *status = st;
  EXPECT_TRUE(out.intact());
  std::vector<uint8_t> r(static_cast<size_t>(2 * dst.width) * dst.height);
  for (int y = 0; y < dst.height; ++y)
    std::memcpy(r.data() + static_cast<size_t>(y) * 2 * dst.width, out.row(y), 2 * dst.width);
  return r;
}

const int kCodes[] = {1, 2, 4, 6, 16};

TEST(ResizeYCbCr422, EveryPathAgainstTheModel) {
  struct Case {
    Size2D src;
    Rect2D roi;
    Size2D dst;
  };
  const Case cases[] = {
      {{24, 10}, {0, 0, 24, 10}, {38, 13}},   // enlargement
      {{40, 20}, {0, 0, 40, 20}, {14, 9}},    // reduction
      {{40, 20}, {6, 4, 22, 11}, {30, 15}},   // inner ROI
      {{30, 16}, {3, 2, 40, 40}, {17, 21}},   // odd x and width, clipped, odd destination width
      {{20, 12}, {-5, -3, 14, 9}, {26, 14}},  // starting left of and above the image
      {{21, 9}, {0, 0, 21, 9}, {44, 18}},     // odd source width
      {{16, 1}, {0, 0, 16, 1}, {20, 5}},      // one row
      {{2, 2}, {0, 0, 2, 2}, {8, 6}},         // two pixels wide
      {{40, 20}, {0, 0, 40, 20}, {20, 10}},   // halving
      {{40, 20}, {4, 2, 32, 16}, {16, 8}},
      // doubling the width (the integer inner rows): both axes, odd width at one row a row, an inner ROI
      {{36, 10}, {0, 0, 36, 10}, {72, 20}},
      {{37, 6}, {0, 0, 37, 6}, {72, 6}},
      {{48, 12}, {4, 2, 34, 8}, {68, 4}},
  };
  uint32_t seed = 11;
  for (const Case& c : cases) {
    const Image s = randomImage(c.src.width, c.src.height, seed++);
    const Geometry g(s, c.roi, c.dst);
    for (int code : kCodes) {
      SCOPED_TRACE(testing::Message() << c.src.width << "x" << c.src.height << " roi " << c.roi.x << "," << c.roi.y
                                      << " " << c.roi.width << "x" << c.roi.height << " -> " << c.dst.width << "x"
                                      << c.dst.height << " code " << code);
      StatusCode st;
      const std::vector<uint8_t> out = run(s, c.roi, c.dst, code, false, Guard::After, &st);
      const bool odd = ((c.roi.x | c.src.width | g.rw | c.dst.width) & 1) != 0;
      EXPECT_EQ(st, odd ? WarnOddSize : StatusOk);
      int bad = 0;
      for (int k = 0; k < c.dst.height; ++k)
        for (int b = 0; b < 2 * c.dst.width; ++b) {
          const uint8_t want = model(g, code, k, b);
          const uint8_t got = out[static_cast<size_t>(k) * 2 * c.dst.width + b];
          if (got != want && ++bad <= 5) ADD_FAILURE() << "row " << k << " byte " << b << ": " << int(got) << " want " << int(want);
        }
      // The same image stored bottom-up, and against a guard page before its first row.
      EXPECT_TRUE(run(s, c.roi, c.dst, code, true) == out) << "negative step";
      if (c.src.width == 2) EXPECT_TRUE(run(s, c.roi, c.dst, code, false, Guard::Before) == out) << "guard before";
    }
  }
}

// x86-64: source and destination rows 2^30 + 64 bytes apart, so that the later rows lie past 2^31 from
// the first (reservations touched only where rows are written or read): every path gives the bytes it
// gives at a tight step, the region starting one row down.
TEST(ResizeYCbCr422, RowsBeyondTwoGiB) {
  if (sizeof(void*) == 4) GTEST_SKIP() << "32-bit address space";
  const int32_t step = (1 << 30) + 64;
  const Image s = randomImage(12, 6, 17);
  const Rect2D roi{0, 1, 12, 5};
  const Size2D dst{10, 4};
  SparseBlock in(size_t(step) * 5 + 64), out(size_t(step) * 3 + 64);
  if (!in.data() || !out.data()) GTEST_SKIP() << "no reservation";
  for (int y = 0; y < s.height; ++y)
    std::memcpy(in.data() + size_t(y) * step, s.px.data() + size_t(y) * 2 * s.width, 2 * s.width);
  for (int code : kCodes) {
    const std::vector<uint8_t> want = run(s, roi, dst, code);
    int32_t bytes = 0;
    ASSERT_EQ(wyqiResizeYCbCr422GetBufSize(roi, dst, code, &bytes), StatusOk);
    std::vector<uint8_t> buf(size_t(bytes) + 64);
    ASSERT_EQ(wyqiResizeYCbCr422_8u_C2R(in.data(), {s.width, s.height}, step, roi, out.data(), step, dst, code,
                                        buf.data()),
              StatusOk);
    for (int y = 0; y < dst.height; ++y)
      EXPECT_EQ(std::memcmp(out.data() + size_t(y) * step, want.data() + size_t(y) * 2 * dst.width, 2 * dst.width), 0)
          << "code " << code << " row " << y;
  }
}

TEST(ResizeYCbCr422, IdentitySizesReproduceTheRoi) {
  const Image s = randomImage(26, 12, 5);
  for (int code : kCodes)
    for (Rect2D roi : {Rect2D{0, 0, 26, 12}, Rect2D{4, 3, 16, 7}}) {
      const std::vector<uint8_t> out = run(s, roi, {roi.width, roi.height}, code);
      for (int k = 0; k < roi.height; ++k)
        for (int b = 0; b < 2 * roi.width; ++b)
          ASSERT_EQ(out[static_cast<size_t>(k) * 2 * roi.width + b], s.at(2 * roi.x + b, roi.y + k))
              << "code " << code << " row " << k << " byte " << b;
    }
}

// A middle-row sample exactly on x.5 (rows of 2 and 3 halfway): the edge bands store 3, the inner region
// the even 2. 8 columns at 1:1 put column 7 and pair 3 in the right bands.
TEST(ResizeYCbCr422, HalfwaySamplesRoundUpInTheBandsAndToEvenInside) {
  Image s{8, 4, std::vector<uint8_t>(64)};
  for (int y = 0; y < 4; ++y)
    for (int b = 0; b < 16; ++b) s.px[static_cast<size_t>(y) * 16 + b] = static_cast<uint8_t>(2 + (y & 1));
  const std::vector<uint8_t> out = run(s, {0, 0, 8, 4}, {8, 2}, 2);
  for (int b = 0; b < 16; ++b) {
    const bool band = b >= 12;  // luma 6 and 7, pair 3
    EXPECT_EQ(out[b], band ? 3 : 2) << b;
  }
}

TEST(ResizeYCbCr422, NearestKeepsChromaSlotsAtAnOddRoiX) {
  Image s = randomImage(20, 4, 8);
  for (int y = 0; y < 4; ++y)
    for (int p = 0; p < 10; ++p) {
      s.px[static_cast<size_t>(y) * 40 + 4 * p + 1] = static_cast<uint8_t>(100 + p);  // Cb: 100 + pair
      s.px[static_cast<size_t>(y) * 40 + 4 * p + 3] = static_cast<uint8_t>(200 + p);  // Cr: 200 + pair
    }
  for (int x : {1, 3, 5}) {
    const std::vector<uint8_t> out = run(s, {x, 0, 8, 4}, {4, 4}, 1);
    // ROI pairs 0 and 2 counted from the pair holding pixel x (the 1e-10 sends boundaries left).
    const int base = (x & ~1) / 2;
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(out[k * 8 + 1], 100 + base) << x;
      EXPECT_EQ(out[k * 8 + 3], 200 + base) << x;
      EXPECT_EQ(out[k * 8 + 5], 100 + base + 2) << x;
      EXPECT_EQ(out[k * 8 + 7], 200 + base + 2) << x;
      EXPECT_EQ(out[k * 8 + 0], s.at(2 * x, k));
      EXPECT_EQ(out[k * 8 + 2], s.at(2 * (x + 2), k));
    }
  }
}

TEST(ResizeYCbCr422, ChecksInOrderAndTheBufferQuery) {
  std::vector<uint8_t> src(64 * 8, 1), buf(1 << 14);
  SentinelImage<uint8_t> d(16, 4);
  auto R = [&](Size2D ss, Rect2D roi, Size2D ds, int code, const uint8_t* s = nullptr, uint8_t* b = nullptr) {
    return wyqiResizeYCbCr422_8u_C2R(s ? s : src.data(), ss, 64, roi, d.data(), d.step(), ds, code,
                                     b ? b : buf.data());
  };
  EXPECT_EQ(wyqiResizeYCbCr422_8u_C2R(src.data(), {1, 1}, 64, {0, 0, 0, 0}, d.data(), 16, {8, 4}, 3, nullptr),
            ErrNullPointer);
  EXPECT_EQ(R({1, 8}, {0, 0, 8, 8}, {8, 4}, 3), ErrSize);
  EXPECT_EQ(R({8, 8}, {0, 0, 1, 8}, {8, 4}, 3), ErrSize);
  EXPECT_EQ(R({8, 8}, {0, 0, 8, 0}, {8, 4}, 3), ErrSize);
  EXPECT_EQ(R({8, 8}, {0, 0, 8, 8}, {8, 0}, 3), ErrSize);
  for (int code : {0, 3, 5, 8, 7})
    EXPECT_EQ(R({8, 8}, {20, 0, 8, 8}, {8, 4}, code), ErrInterpolation) << code;
  for (Rect2D roi : {Rect2D{8, 0, 4, 4}, Rect2D{0, 8, 4, 4}, Rect2D{-4, 0, 4, 4}, Rect2D{0, -2, 4, 2},
                     Rect2D{0x7FFFFFF0, 0, 0x7FFFFFF0, 4}})
    EXPECT_EQ(R({8, 8}, roi, {8, 4}, 2), WarnSrcRoiOutside);
  EXPECT_TRUE(d.intact());
  for (int k = 0; k < 4; ++k)
    for (int b = 0; b < 16; ++b) ASSERT_EQ(d.row(k)[b], 0);
  EXPECT_EQ(R({8, 8}, {1, 0, 6, 4}, {8, 4}, 2), WarnOddSize);

  int32_t n = 0;
  EXPECT_EQ(wyqiResizeYCbCr422GetBufSize({0, 0, 1, 4}, {8, 4}, 2, &n), ErrSize);
  EXPECT_EQ(wyqiResizeYCbCr422GetBufSize({0, 0, 4, 4}, {8, 0}, 2, &n), ErrSize);
  EXPECT_EQ(wyqiResizeYCbCr422GetBufSize({0, 0, 4, 4}, {8, 4}, 8, nullptr), ErrInterpolation);
  EXPECT_EQ(wyqiResizeYCbCr422GetBufSize({0, 0, 4, 4}, {8, 4}, 2, nullptr), ErrNullPointer);
  // W = 10, H = 7: T = 4·A16(5) + 4·A16(10) + 4·A16(7) = 192.
  const int T = 192;
  struct Want {
    int code, bytes;
  } wants[] = {
      {1, T + 64},
      {2, 2 * T + ((80 + 252) & ~127) + 8 * 32 + 64},
      {4, 2 * T + 2 * ((160 + 508) & ~127) + 3 * ((80 + 252) & ~127) + ((112 + 508) & ~127) + 64},
      {16, 2 * T + 8 * ((60 + 191) & ~31) + 12 * ((30 + 95) & ~31) + 4 * ((42 + 191) & ~31) + 64},
  };
  for (const Want& w : wants) {
    EXPECT_EQ(wyqiResizeYCbCr422GetBufSize({0, 0, 6, 9}, {10, 7}, w.code, &n), StatusOk);
    EXPECT_EQ(n, w.bytes) << w.code;
  }
  EXPECT_EQ(wyqiResizeYCbCr422GetBufSize({0, 0, 6, 9}, {11, 7}, 6, &n), WarnOddSize);
  EXPECT_EQ(wyqiResizeYCbCr422GetBufSize({1, 0, 6, 9}, {10, 7}, 6, &n), WarnOddSize);
  EXPECT_EQ(wyqiResizeYCbCr422GetBufSize({0, 0, 6, 9}, {0x7FFFFFF0, 7}, 16, &n), ErrSizeOverflow);
}

// The linear path masks underflow for its duration and restores the caller's control word; every path
// leaves it as it was.
TEST(ResizeYCbCr422, ControlWordKept) {
  const Image s = randomImage(12, 6, 4);
  const unsigned saved = _mm_getcsr();
  for (unsigned csr : {saved, saved & ~0x800u}) {
    for (int code : kCodes) {
      _mm_setcsr(csr);
      run(s, {0, 0, 12, 6}, {30, 11}, code);
      EXPECT_EQ(_mm_getcsr(), csr) << code;
      _mm_setcsr(saved);
    }
  }
}

// Halving under round-down: the mean of each 2 x 2 block rounded down, as the blends in that mode give.
TEST(ResizeYCbCr422, HalvingFollowsTheRoundingMode) {
  const Image s = randomImage(24, 8, 21);
  const unsigned saved = _mm_getcsr();
  _mm_setcsr((saved & ~0x6000u) | 0x2000u);
  const std::vector<uint8_t> out = run(s, {0, 0, 24, 8}, {12, 4}, 2);
  _mm_setcsr(saved);
  const int first[4] = {0, 1, 4, 3}, second[4] = {2, 5, 6, 7};
  for (int k = 0; k < 4; ++k)
    for (int b = 0; b < 24; ++b) {
      const int a = 8 * (b / 4) + first[b & 3], c = 8 * (b / 4) + second[b & 3];
      const int sum = s.at(a, 2 * k) + s.at(c, 2 * k) + s.at(a, 2 * k + 1) + s.at(c, 2 * k + 1);
      ASSERT_EQ(out[static_cast<size_t>(k) * 24 + b], sum / 4) << k << " " << b;
    }
}

TEST(ResizeYCbCr422, BuildsAgree) {
  const Image s = randomImage(44, 30, 9);
  static uint8_t buf[1 << 16];
  for (int code : kCodes) {
    const size_t n = 2 * 27 * 41;
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiResizeYCbCr422_8u_C2R", n,
                            [&](decltype(&wyqiResizeYCbCr422_8u_C2R) f, Wyq8u* out) {
                              return f(s.px.data(), {44, 30}, 88, {3, 1, 37, 28}, out, 54, {27, 41}, code, buf);
                            }))
        << code;
  }
}

}  // namespace
