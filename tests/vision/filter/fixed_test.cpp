// Fixed Laplacian, low-pass and cross-Sobel filters: a reference built from the definitions (the row
// extended by the border word, rows above and below by the vertical rule, constant rows as borderValue
// times the row taps' sum), the row formulas in their narrow and wide orders and the column formulas in
// theirs, the 5x5 average's row pairs counted per column call of 16-row tiles. 8u and integer-valued 32f
// data are exact under every order, so they check the extension and tiling for every border; random 32f
// data check the orders bit for bit. Also the documented values, sizes, the in-place 32f low-pass and the
// argument checks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/test_code.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

enum Filter { Lap, Low, Cross };
const char* filterName(Filter f) { return f == Lap ? "Laplacian" : f == Low ? "Lowpass" : "SobelCross"; }
constexpr int kTop = 0x10, kBottom = 0x20, kLeft = 0x40, kRight = 0x80;

// A source with r declared-readable pixels on the sides the border word names, against a guard page.
struct Source {
  int w, h, r, L, T, stride;  // L, T: margins left and above; stride in pixels
  std::vector<double> px;     // (w + margins) x (h + margins), row-major
  double at(int x, int y) const { return px[size_t(y + T) * stride + (x + L)]; }
};

Source makeSource(int w, int h, int r, uint32_t border, Rng& rng, bool is8u, bool integral) {
  Source s;
  s.w = w, s.h = h, s.r = r;
  s.L = (border & kLeft) ? r : 0;
  s.T = (border & kTop) ? r : 0;
  const int R = (border & kRight) ? r : 0, B = (border & kBottom) ? r : 0;
  s.stride = w + s.L + R;
  s.px.resize(size_t(s.stride) * (h + s.T + B));
  for (auto& v : s.px) {
    if (is8u)
      v = static_cast<double>(rng.below(256));
    else if (integral)
      v = static_cast<double>(static_cast<int>(rng.below(201)) - 100);
    else
      v = static_cast<float>(rng.unit() * 20.0 - 10.0);
  }
  return s;
}

// ---- the reference ----------------------------------------------------------------------------------
// Horizontal extension of row y (an image row or a declared row above or below).
double ext(const Source& s, int x, int y, uint32_t border, double value) {
  const int w = s.w;
  if (x >= 0 && x < w) return s.at(x, y);
  const bool left = x < 0;
  if (left ? (border & kLeft) : (border & kRight)) return s.at(x, y);
  const uint32_t kind = border & 15u;
  if (border == 0xF0) return s.at(x, y);
  if (kind == 6) return value;
  if (kind == 1 || (w == 1 && !(border & (kLeft | kRight)))) return s.at(left ? 0 : w - 1, y);
  // Mirror about the edge pixel; one reflection may land on the other side's declared pixels.
  int q = left ? -x : 2 * (w - 1) - x;
  if (q >= 0 && q < w) return s.at(q, y);
  if (q < 0 && (border & kLeft) && q >= -s.r) return s.at(q, y);
  if (q >= w && (border & kRight) && q < w + s.r) return s.at(q, y);
  if (w == 1) return s.at(0, y);
  const int per = 2 * (w - 1);
  q = ((x % per) + per) % per;
  return s.at(q < w ? q : per - q, y);
}

// The row the vertical rule names for y outside the image, or INT32_MIN for a constant row.
int rowFor(int y, int h, uint32_t border) {
  if (y >= 0 && y < h) return y;
  const bool above = y < 0;
  if (above ? (border & kTop) : (border & kBottom)) return y;
  const uint32_t kind = border & 15u;
  if (kind == 1) return above ? 0 : h - 1;
  if (kind == 6) return INT32_MIN;
  const int d = above ? -y : y - h + 1;
  const bool topIn = border & kTop, bottomIn = border & kBottom;
  if (h == 1 && !(above ? bottomIn : topIn)) return 0;
  int pos = above ? 0 : h - 1, dir = above ? 1 : -1;
  for (int i = 0; i < d; ++i) {
    pos += dir;
    if (pos == h && !bottomIn) pos = h - 2, dir = -1;
    if (pos == -1 && !topIn) pos = 1, dir = 1;
  }
  return pos;
}

// Row kernels by name, in single precision with the narrow (width <= limit) or wide order.
enum RowK { RDxNeg3, RDxNeg5, RDx2, RSobel, RAvr3, RAvr5, RLapA, RLapB };
float rowFormula(RowK k, const float* e, bool narrow) {  // e[0] = e(x - 2) .. e[4] = e(x + 2)
  switch (k) {
    case RDxNeg3: return e[1] - e[3];
    case RDxNeg5: {
      const float d = e[1] - e[3];
      return (e[0] - e[4]) + (d + d);
    }
    case RDx2: return narrow ? (e[0] - 2 * e[2]) + e[4] : (e[0] + e[4]) - 2 * e[2];
    case RSobel:
      return narrow ? ((4 * (e[1] + e[3]) + e[0]) + 6 * e[2]) + e[4] : ((e[0] + e[4]) + 6 * e[2]) + 4 * (e[1] + e[3]);
    case RAvr3: return narrow ? (e[1] + e[2]) + e[3] : (e[1] + e[3]) + e[2];
    case RAvr5: return narrow ? (((e[0] + e[1]) + e[2]) + e[3]) + e[4] : ((e[0] + e[4]) + e[2]) + (e[1] + e[3]);
    case RLapA: return e[1] + e[3];
    default: return 8 * e[2];
  }
}
float tapSum(RowK k) { return k == RSobel ? 16 : k == RAvr3 ? 3 : k == RAvr5 ? 5 : k == RLapA ? 2 : 0; }

// Intermediate row value at (x, y), y in -2 .. h + 1.
float inter(const Source& s, RowK k, int x, int y, uint32_t border, float value) {
  const int row = rowFor(y, s.h, border);
  if (row == INT32_MIN) return k == RLapB ? NAN : tapSum(k) * value;
  float e[5] = {0, 0, 0, 0, 0};
  const bool three = k == RDxNeg3 || k == RAvr3 || k == RLapA || k == RLapB;
  for (int i = three ? 1 : 0; i < (three ? 4 : 5); ++i) e[i] = static_cast<float>(ext(s, x - 2 + i, row, border, value));
  const int limit = k == RDxNeg3 ? 20 : 10;
  return rowFormula(k, e, s.w <= limit);
}

// The column calls of the tiled driver: their row counts, in order.
std::vector<int> columnCalls(int h, int k) {
  const int ca = k / 2;
  std::vector<int> calls;
  int R = h, in = k - ca + 15, out = 16, done = 0;
  for (;;) {
    if (R < in) {
      out = out + R - in;
      if (out < 1) out = 0;
      in = R;
    }
    calls.push_back(out);
    R -= in, done += out;
    if (R < 1) break;
    in = out = 16;
  }
  calls.push_back(h - done);
  return calls;
}

// The filter's value at every pixel (as a double holding the float or integer result). For the 8u
// low-pass it returns the column sum S; the caller applies the division rule.
std::vector<double> reference(const Source& s, Filter f, int k, uint32_t border, float value) {
  const int w = s.w, h = s.h;
  std::vector<double> out(size_t(w) * h);
  auto I = [&](RowK rk, int x, int y) { return inter(s, rk, x, y, border, value); };
  const float inv9 = __builtin_bit_cast(float, 0x3DE38E39u), inv25 = __builtin_bit_cast(float, 0x3D23D70Au);
  // 5x5 average rows are made in pairs per column call.
  std::vector<int> pairPos(h, 0);  // 0 first of a pair, 1 second, 2 a lone last row
  if (f == Low && k == 5) {
    int y = 0;
    for (int n : columnCalls(h, 5)) {
      for (int i = 0; i < n; ++i) pairPos[y + i] = (n % 2 && i == n - 1) ? 2 : i % 2;
      y += n;
    }
  }
  const int g = w & ~3;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double v;
      if (f == Lap && k == 3) {
        const float t = I(RLapA, x, y - 1) + I(RLapA, x, y + 1);
        v = (t + t) - I(RLapB, x, y);
      } else if (f == Lap) {
        const float r0 = I(RSobel, x, y - 2), r2 = I(RSobel, x, y), r4 = I(RSobel, x, y + 2);
        const float first = (r0 + r4) - (r2 + r2);
        float q[5];
        for (int i = 0; i < 5; ++i) q[i] = I(RDx2, x, y - 2 + i);
        v = x < g ? first + ((q[0] + q[4]) + (6 * q[2] + 4 * (q[1] + q[3])))
                  : first + (((6 * q[2] + q[0]) + 4 * (q[1] + q[3])) + q[4]);
      } else if (f == Cross && k == 3) {
        v = I(RDxNeg3, x, y + 1) - I(RDxNeg3, x, y - 1);
      } else if (f == Cross) {
        const float t = I(RDxNeg5, x, y + 1) - I(RDxNeg5, x, y - 1);
        v = (I(RDxNeg5, x, y + 2) - I(RDxNeg5, x, y - 2)) + (t + t);
      } else if (k == 3) {
        v = ((I(RAvr3, x, y - 1) + I(RAvr3, x, y)) + I(RAvr3, x, y + 1)) * inv9;
      } else {
        // r0 .. r4 of this row's window; a pair's second row uses r5 = its own bottom row.
        const int p = pairPos[y];
        const int top = p == 1 ? y - 3 : y - 2;  // the pair's r0
        float r[6] = {0, 0, 0, 0, 0, 0};
        for (int i = p == 1 ? 1 : 0; i < (p == 1 ? 6 : 5); ++i) r[i] = I(RAvr5, x, top + i);
        const float first = p == 1 ? r[5] : r[0];
        float sum;
        if (x >= g)
          sum = (((first + r[1]) + r[2]) + r[3]) + r[4];
        else if (p == 2)
          sum = (r[3] + r[4]) + ((r[1] + r[2]) + r[0]);
        else
          sum = first + ((r[1] + r[2]) + (r[3] + r[4]));
        v = sum * inv25;
      }
      out[size_t(y) * w + x] = v;
    }
  return out;
}

// The 8u low-pass: the exact column sum S of the row sums, divided by the pass's rule.
std::vector<double> reference8uLow(const Source& s, int k, uint32_t border, float value) {
  std::vector<double> out(size_t(s.w) * s.h);
  const RowK rk = k == 3 ? RAvr3 : RAvr5;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) {
      long long S = 0;
      for (int i = -k / 2; i <= k / 2; ++i) S += static_cast<long long>(inter(s, rk, x, y + i, border, value));
      out[size_t(y) * s.w + x] = k == 3 ? ((S + 5) * 7280) >> 16 : (S + 12) / 25;
    }
  return out;
}

// ---- running the filters ----------------------------------------------------------------------------
int bufferSize(Filter f, bool is8u, Size2D roi, int mask) {
  int n = -1;
  StatusCode st;
  if (f == Lap)
    st = is8u ? wyqiFilterLaplacianGetBufferSize_8u16s_C1R(roi, mask, &n) : wyqiFilterLaplacianGetBufferSize_32f_C1R(roi, mask, &n);
  else if (f == Low)
    st = is8u ? wyqiFilterLowpassGetBufferSize_8u_C1R(roi, mask, &n) : wyqiFilterLowpassGetBufferSize_32f_C1R(roi, mask, &n);
  else
    st = is8u ? wyqiFilterSobelCrossGetBufferSize_8u16s_C1R(roi, mask, &n) : wyqiFilterSobelCrossGetBufferSize_32f_C1R(roi, mask, &n);
  EXPECT_EQ(st, StatusOk);
  return n;
}

// Runs one filter on s; the buffer ends at a guard page at exactly the reported size; the destination
// is a sentinel image. Returns the results as doubles.
std::vector<double> run(const Source& s, Filter f, bool is8u, int k, uint32_t border, float value) {
  const int w = s.w, h = s.h, mask = k == 3 ? 33 : 55;
  const int rows = static_cast<int>(s.px.size() / s.stride);
  GuardedBuffer<uint8_t> buf(bufferSize(f, is8u, {w, h}, mask), Guard::After);
  std::vector<double> out(size_t(w) * h);
  StatusCode st;
  if (is8u) {
    const int step = s.stride + 3;  // odd 8u source steps are accepted
    GuardedImage<uint8_t> src(s.stride, rows, step, Guard::After);
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < s.stride; ++x) src.row(y)[x] = static_cast<uint8_t>(s.px[size_t(y) * s.stride + x]);
    const uint8_t* p = src.row(s.T) + s.L;
    const uint8_t v = static_cast<uint8_t>(value);
    if (f == Low) {
      SentinelImage<uint8_t> dst(w, h, 3, w % 64);
      st = wyqiFilterLowpassBorder_8u_C1R(p, step, dst.data(), dst.step(), {w, h}, mask, border, v, buf.data());
      EXPECT_TRUE(dst.intact());
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out[size_t(y) * w + x] = dst.row(y)[x];
    } else {
      SentinelImage<int16_t> dst(w, h, 4, 2 * (w % 32));
      st = (f == Lap ? wyqiFilterLaplacianBorder_8u16s_C1R : wyqiFilterSobelCrossBorder_8u16s_C1R)(
          p, step, dst.data(), dst.step(), {w, h}, mask, border, v, buf.data());
      EXPECT_TRUE(dst.intact());
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out[size_t(y) * w + x] = dst.row(y)[x];
    }
  } else {
    const int step = 4 * s.stride + 8;
    GuardedImage<float> src(s.stride, rows, step, Guard::After);
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < s.stride; ++x) src.row(y)[x] = static_cast<float>(s.px[size_t(y) * s.stride + x]);
    SentinelImage<float> dst(w, h, 8, 4 * (w % 16));
    auto fn = f == Lap ? wyqiFilterLaplacianBorder_32f_C1R : f == Low ? wyqiFilterLowpassBorder_32f_C1R
                                                                    : wyqiFilterSobelCrossBorder_32f_C1R;
    st = fn(src.row(s.T) + s.L, step, dst.data(), dst.step(), {w, h}, mask, border, value, buf.data());
    EXPECT_TRUE(dst.intact());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) out[size_t(y) * w + x] = dst.row(y)[x];
  }
  EXPECT_EQ(st, StatusOk);
  return out;
}

::testing::AssertionResult same(const std::vector<double>& got, const std::vector<double>& want, int w) {
  for (size_t i = 0; i < want.size(); ++i) {
    const bool eq = std::isnan(want[i]) ? std::isnan(got[i])
                                        : __builtin_bit_cast(uint64_t, got[i]) == __builtin_bit_cast(uint64_t, want[i]) ||
                                              (got[i] == 0 && want[i] == 0 && !std::signbit(got[i]) == !std::signbit(want[i]));
    if (!eq)
      return ::testing::AssertionFailure() << "at " << i % w << "," << i / w << ": got " << got[i] << " want " << want[i];
  }
  return ::testing::AssertionSuccess();
}

void checkOne(Filter f, bool is8u, int k, int w, int h, uint32_t border, Rng& rng, bool integral = true) {
  const float value = is8u ? static_cast<float>(rng.below(256)) : integral ? 7.0f : 2.75f;
  const Source s = makeSource(w, h, k / 2, border, rng, is8u, integral);
  std::vector<double> want = is8u && f == Low ? reference8uLow(s, k, border, value) : reference(s, f, k, border, value);
  if (is8u && f != Low)
    for (auto& v : want) v = static_cast<int16_t>(v);
  if (!is8u)
    for (auto& v : want) v = static_cast<float>(v);
  const auto got = run(s, f, is8u, k, border, value);
  EXPECT_TRUE(same(got, want, w)) << filterName(f) << (is8u ? " 8u" : " 32f") << " k " << k << " " << w << "x" << h
                                  << " border 0x" << std::hex << border;
}

const uint32_t kBorders[] = {1, 3, 6, 0x11, 0x23, 0x46, 0x81, 0x33, 0xC6, 0xF1, 0xF3, 0xF6, 0x31, 0x53, 0xF0, 0xA6, 0x93};

TEST(FixedFilters, EveryWidthAndBorderExact) {
  Rng rng(66105);
  for (Filter f : {Lap, Low, Cross})
    for (bool is8u : {true, false})
      for (int k : {3, 5})
        for (int w = 1; w <= 40; ++w) {
          const uint32_t b = kBorders[(w + k) % (sizeof kBorders / sizeof kBorders[0])];
          checkOne(f, is8u, k, w, 1 + w % 3, b, rng);
          checkOne(f, is8u, k, w, 4 + w % 3, kBorders[(w * 7) % (sizeof kBorders / sizeof kBorders[0])], rng);
        }
}

TEST(FixedFilters, EverySideBitCombination) {
  Rng rng(7);
  for (Filter f : {Lap, Low, Cross})
    for (bool is8u : {true, false})
      for (int k : {3, 5})
        for (uint32_t kind : {1u, 3u, 6u})
          for (uint32_t sides = 0; sides < 16; ++sides)
            for (auto wh : {std::make_pair(9, 5), std::make_pair(1, 1), std::make_pair(2, 2)})
              checkOne(f, is8u, k, wh.first, wh.second, kind | sides << 4, rng);
}

TEST(FixedFilters, TileAndListWrapHeights) {
  Rng rng(11);
  for (int h : {1, 2, 3, 16, 17, 18, 19, 33, 1000})
    for (Filter f : {Lap, Low, Cross})
      for (bool is8u : {true, false})
        for (int k : {3, 5})
          for (uint32_t b : {1u, 3u, 6u, 0x13u, 0x23u, 0xF0u}) checkOne(f, is8u, k, h == 1000 ? 7 : 5 + h % 4, h, b, rng);
}

TEST(FixedFilters, FloatOrdersBitForBit) {
  Rng rng(3);
  // Both sides of the narrow limits (10/11 and 20/21) and of the groups of four; heights over tile edges.
  for (Filter f : {Lap, Low, Cross})
    for (int k : {3, 5})
      for (int w : {1, 2, 3, 4, 7, 10, 11, 13, 20, 21, 22, 37})
        for (int h : {1, 2, 5, 17, 18, 34, 35})
          checkOne(f, false, k, w, h, kBorders[(w + h) % (sizeof kBorders / sizeof kBorders[0])], rng, false);
}

TEST(FixedFilters, DocumentedValues) {
  Rng rng(1);
  // Constant images: Laplacian and cross Sobel 0, both 8u low-passes the constant.
  for (int v : {0, 1, 100, 255})
    for (int k : {3, 5})
      for (uint32_t b : {1u, 3u, 6u}) {
        Source s = makeSource(13, 6, k / 2, b, rng, true, true);
        for (auto& p : s.px) p = v;
        for (Filter f : {Lap, Low, Cross})
          for (double got : run(s, f, true, k, b, static_cast<float>(v))) EXPECT_EQ(got, f == Low ? v : 0) << filterName(f);
      }
  // 1 x 1 with a constant border v: 8v - 8s and ((8v + s + 5)·7280) >> 16.
  for (int sv : {0, 9, 255})
    for (int v : {0, 200, 255}) {
      Source s = makeSource(1, 1, 1, 6, rng, true, true);
      s.px[0] = sv;
      EXPECT_EQ(run(s, Lap, true, 3, 6, static_cast<float>(v))[0], 8 * v - 8 * sv);
      EXPECT_EQ(run(s, Low, true, 3, 6, static_cast<float>(v))[0], ((8 * v + sv + 5) * 7280) >> 16);
    }
  // 8u cross Sobel 3x3 on both sides of the one-pass limit, x·y giving -4 inside.
  for (int h : {1023, 1024}) {
    Source s{1024, h, 1, 0, 0, 1024, std::vector<double>(size_t(1024) * h)};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < 1024; ++x) s.px[size_t(y) * 1024 + x] = (x * 7 + y * 13 + (x * y) % 5) % 256;
    const auto want = reference(s, Cross, 3, 3, 0);
    std::vector<double> w16(want.begin(), want.end());
    EXPECT_TRUE(same(run(s, Cross, true, 3, 3, 0), w16, 1024)) << h;
  }
  Source xy{9, 7, 1, 0, 0, 9, std::vector<double>(63)};
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) xy.px[y * 9 + x] = x * y;
  const auto got = run(xy, Cross, false, 3, 1, 0);
  for (int y = 1; y < 6; ++y)
    for (int x = 1; x < 8; ++x) EXPECT_EQ(got[y * 9 + x], -4);
}

TEST(FixedFilters, InPlaceLowpassEqualsTwoPlanes) {
  Rng rng(17);
  for (int k : {3, 5})
    for (uint32_t b : {1u, 3u, 6u, 0x13u, 0x23u, 0x33u, 0xC3u, 0xF0u})
      for (auto wh : {std::make_pair(7, 1), std::make_pair(12, 2), std::make_pair(5, 3), std::make_pair(23, 40)}) {
        const int w = wh.first, h = wh.second, r = k / 2;
        const int sw = w + 2 * r, sh = h + 2 * r;
        std::vector<float> img(size_t(sw) * sh);
        for (auto& v : img) v = static_cast<float>(rng.unit() * 8 - 4);
        std::vector<float> copy = img, out(size_t(w) * h);
        int size = 0;
        ASSERT_EQ(wyqiFilterLowpassGetBufferSize_32f_C1R({w, h}, k == 3 ? 33 : 55, &size), StatusOk);
        std::vector<uint8_t> buf(size);
        float* p = img.data() + r * sw + r;
        ASSERT_EQ(wyqiFilterLowpassBorder_32f_C1R(p, 4 * sw, out.data(), 4 * w, {w, h}, k == 3 ? 33 : 55, b, 1.5f, buf.data()),
                  StatusOk);
        ASSERT_EQ(wyqiFilterLowpassBorder_32f_C1R(p, 4 * sw, p, 4 * sw, {w, h}, k == 3 ? 33 : 55, b, 1.5f, buf.data()),
                  StatusOk);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            ASSERT_EQ(__builtin_bit_cast(uint32_t, p[y * sw + x]), __builtin_bit_cast(uint32_t, out[y * w + x]))
                << k << " 0x" << std::hex << b << " " << w << "x" << h << " at " << x << "," << y;
      }
}

TEST(FixedFilters, LaplacianNaNsAsInPlace) {
  // Where both operands of a sum are NaN the first one's payload survives. A separate destination may take
  // another loop than the in-place call (which must read every source row before it writes over it), and
  // both must give the same bits: half the samples NaNs of random payloads, every width residue of 16 above
  // the narrow rows, heights 1-9, every border kind and side bit, the source against a guard page.
  if (librarySanitized()) GTEST_SKIP() << "NaN payloads";
  Rng rng(140);
  for (int w = 11; w <= 58; ++w)
    for (int h = 1; h <= 9; ++h) {
      const uint32_t b = kBorders[(w * 9 + h) % (sizeof kBorders / sizeof kBorders[0])];
      const int L = (b & kLeft) ? 1 : 0, T = (b & kTop) ? 1 : 0, sw = w + L + ((b & kRight) ? 1 : 0);
      const int sh = h + T + ((b & kBottom) ? 1 : 0), step = 4 * sw;
      GuardedImage<float> src(sw, sh, step, h % 2 ? Guard::After : Guard::Before);
      GuardedImage<float> in(sw, sh, step, Guard::After);
      for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
          const uint32_t nan = 0x7F800001u | static_cast<uint32_t>(rng.next() & 0x807FFFFFu);
          src.row(y)[x] = rng.below(2) ? __builtin_bit_cast(float, nan) : static_cast<float>(rng.unit() * 8 - 4);
          in.row(y)[x] = src.row(y)[x];
        }
      int size = 0;
      ASSERT_EQ(wyqiFilterLaplacianGetBufferSize_32f_C1R({w, h}, 33, &size), StatusOk);
      GuardedBuffer<uint8_t> buf(size, Guard::After);
      SentinelImage<float> dst(w, h, 8, 4 * (w % 16));
      ASSERT_EQ(wyqiFilterLaplacianBorder_32f_C1R(src.row(T) + L, step, dst.data(), dst.step(), {w, h}, 33, b, -0.5f,
                                                  buf.data()),
                StatusOk);
      EXPECT_TRUE(dst.intact());
      float* p = in.row(T) + L;
      ASSERT_EQ(wyqiFilterLaplacianBorder_32f_C1R(p, step, p, step, {w, h}, 33, b, -0.5f, buf.data()), StatusOk);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          ASSERT_EQ(__builtin_bit_cast(uint32_t, dst.row(y)[x]), __builtin_bit_cast(uint32_t, p[y * sw + x]))
              << w << "x" << h << " border 0x" << std::hex << b << " at " << std::dec << x << "," << y;
    }
}

TEST(FixedFilters, SizesAndChecks) {
  int n = 0;
  EXPECT_EQ(wyqiFilterLowpassGetBufferSize_32f_C1R({100, 1}, 33, &n), StatusOk);
  EXPECT_EQ(n, 9948);
  EXPECT_EQ(wyqiFilterLowpassGetBufferSize_32f_C1R({100, 5000}, 33, &n), StatusOk);
  EXPECT_EQ(n, 9948);
  EXPECT_EQ(wyqiFilterLaplacianGetBufferSize_8u16s_C1R({100, 7}, 55, &n), StatusOk);
  EXPECT_EQ(n, 13244);
  EXPECT_EQ(wyqiFilterSobelCrossGetBufferSize_8u16s_C1R({0, 7}, 55, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiFilterSobelCrossGetBufferSize_8u16s_C1R({0, 7}, 55, &n), ErrSize);
  EXPECT_EQ(wyqiFilterSobelCrossGetBufferSize_32f_C1R({4, 7}, 35, &n), ErrMaskSize);
  EXPECT_EQ(wyqiFilterLaplacianGetBufferSize_32f_C1R({20000000, 1}, 55, &n), ErrSizeOverflow);

  std::vector<float> f(256);
  std::vector<uint8_t> u(256), buf(4096);
  std::vector<int16_t> s16(256);
  struct Case {
    int nul;  // 1 src, 2 dst, 3 buffer
    int w, h, srcStep, dstStep, mask, border;
    StatusCode f32, lap8, low8;
  } const cases[] = {
      {1, 4, 2, 16, 16, 33, 1, ErrNullPointer, ErrNullPointer, ErrNullPointer},
      {2, 0, 2, 16, 16, 33, 1, ErrNullPointer, ErrNullPointer, ErrNullPointer},
      {3, 4, 2, 16, 16, 33, 1, ErrNullPointer, ErrNullPointer, ErrNullPointer},
      {0, 0, 2, 16, 16, 33, 1, ErrSize, ErrSize, ErrSize},
      {0, 4, 0, 16, 16, 33, 1, ErrSize, ErrSize, ErrSize},
      {0, 4, 2, 12, 16, 33, 1, ErrStep, StatusOk, StatusOk},
      {0, 4, 2, 16, 7, 33, 1, ErrStep, ErrStep, StatusOk},
      {0, 4, 2, 3, 16, 33, 1, ErrStep, ErrStep, ErrStep},
      {0, 4, 2, 18, 16, 33, 1, ErrStepAlign, StatusOk, StatusOk},  // 4w + 2
      {0, 4, 2, 16, 18, 33, 1, ErrStepAlign, StatusOk, StatusOk},
      {0, 4, 2, 5, 9, 33, 0x70, ErrStep, ErrStepAlign, ErrBorder},
      {0, 4, 2, 16, 16, 33, 0x70, ErrBorder, ErrBorder, ErrBorder},
      {0, 4, 2, 16, 16, 35, 2, ErrBorder, ErrBorder, ErrBorder},  // border before mask
      {0, 4, 2, 16, 16, 33, 4, ErrBorder, ErrBorder, ErrBorder},
      {0, 4, 2, 16, 16, 33, 0x30, ErrBorder, ErrBorder, ErrBorder},
      {0, 4, 2, 16, 16, 33, 0x101, ErrBorder, ErrBorder, ErrBorder},
      {0, 4, 2, 16, 16, 33, -1, ErrBorder, ErrBorder, ErrBorder},
      {0, 4, 2, 16, 16, 35, 1, ErrMaskSize, ErrMaskSize, ErrMaskSize},
      {0, 4, 2, 16, 16, 53, 0xF0, ErrMaskSize, ErrMaskSize, ErrMaskSize},
      {0, 4, 2, 17, 16, 55, 0xF0, ErrStepAlign, StatusOk, StatusOk},
  };
  for (const Case& c : cases) {
    auto P = [&](auto* p, int k) { return c.nul == k ? nullptr : p; };
    const Size2D r{c.w, c.h};
    // The in-memory cases read two pixels around: point into the middle of the buffers.
    float* fp = f.data() + 40;
    uint8_t* up = u.data() + 40;
    EXPECT_EQ(wyqiFilterLowpassBorder_32f_C1R(P(fp, 1), c.srcStep, P(fp + 100, 2), c.dstStep, r, c.mask, c.border, 0,
                                              P(buf.data(), 3)), c.f32) << c.srcStep << " " << c.dstStep << " " << c.border;
    EXPECT_EQ(wyqiFilterLaplacianBorder_32f_C1R(P(fp, 1), c.srcStep, P(fp + 100, 2), c.dstStep, r, c.mask, c.border, 0,
                                                P(buf.data(), 3)), c.f32);
    EXPECT_EQ(wyqiFilterSobelCrossBorder_32f_C1R(P(fp, 1), c.srcStep, P(fp + 100, 2), c.dstStep, r, c.mask, c.border, 0,
                                                 P(buf.data(), 3)), c.f32);
    EXPECT_EQ(wyqiFilterLaplacianBorder_8u16s_C1R(P(up, 1), c.srcStep, P(s16.data() + 40, 2), c.dstStep, r, c.mask, c.border,
                                                  0, P(buf.data(), 3)), c.lap8) << c.srcStep << " " << c.dstStep;
    EXPECT_EQ(wyqiFilterSobelCrossBorder_8u16s_C1R(P(up, 1), c.srcStep, P(s16.data() + 40, 2), c.dstStep, r, c.mask,
                                                   c.border, 0, P(buf.data(), 3)), c.lap8);
    EXPECT_EQ(wyqiFilterLowpassBorder_8u_C1R(P(up, 1), c.srcStep, P(up + 100, 2), c.dstStep, r, c.mask, c.border, 0,
                                             P(buf.data(), 3)), c.low8) << c.srcStep << " " << c.dstStep;
  }
}

TEST(FixedFilters, BuildsAgree) {
  Rng rng(8);
  const int w = 45, h = 37;
  std::vector<float> src(size_t(w + 4) * (h + 4));
  for (auto& v : src) v = static_cast<float>(rng.unit() * 10 - 5);
  for (int k : {3, 5})
    for (auto fn : {wyqiFilterLaplacianBorder_32f_C1R, wyqiFilterLowpassBorder_32f_C1R, wyqiFilterSobelCrossBorder_32f_C1R}) {
      const char* name = fn == wyqiFilterLaplacianBorder_32f_C1R ? "wyqiFilterLaplacianBorder_32f_C1R"
                         : fn == wyqiFilterLowpassBorder_32f_C1R ? "wyqiFilterLowpassBorder_32f_C1R"
                                                                 : "wyqiFilterSobelCrossBorder_32f_C1R";
      EXPECT_TRUE(buildsAgree("wyqvision", name, size_t(w) * h,
                              [&](decltype(&wyqiFilterLowpassBorder_32f_C1R) f, Wyq32f* out) {
                                std::vector<uint8_t> buf(40000);
                                return f(src.data() + 2 * (w + 4) + 2, 4 * (w + 4), out, 4 * w, {w, h}, k == 3 ? 33 : 55,
                                         0x93, 1.25f, buf.data());
                              }));
    }
}

}  // namespace
}  // namespace wyq::test
