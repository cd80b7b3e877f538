// The FFT paths against a double-precision direct convolution: 32f within a bound of the transform error,
// integer forms within one unit, and exactly where the data keep the transform error below a quarter unit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "image/filter/convolution/fft.h"
#include "support/random.h"

using namespace wyq::WYQ_CODE::image::filter::convolution;

namespace {

// An interleaved image with a row step of whole pixels plus `pad` bytes; pad bytes hold a sentinel.
template <class T>
struct Img {
  int32_t w, h, ch, step;
  std::vector<unsigned char> bytes;
  Img(int32_t w_, int32_t h_, int32_t ch_, int32_t pad)
      : w(w_), h(h_), ch(ch_), step(w_ * ch_ * int32_t{sizeof(T)} + pad),
        bytes(static_cast<size_t>(step) * h_ + 16, 0xA5) {}
  T* row(int32_t y) { return reinterpret_cast<T*>(bytes.data() + static_cast<size_t>(y) * step); }
  T& at(int32_t x, int32_t y, int32_t k) { return row(y)[x * ch + k]; }
};

template <class T>
void fill(Img<T>& im, wyq::test::Rng& rng, int32_t lo, int32_t hi) {
  for (int32_t y = 0; y < im.h; ++y)
    for (int32_t x = 0; x < im.w * im.ch; ++x) {
      const int32_t v = lo + static_cast<int32_t>(rng.below(static_cast<uint64_t>(hi - lo + 1)));
      im.row(y)[x] = sizeof(T) == 4 ? static_cast<T>(v / 4.0) : static_cast<T>(v);
    }
}

struct Result {
  std::vector<double> sum, mag;  // exact (integer data) sums and sums of |products|, per destination value
};

// Convolution by definition, with the image and kernel roles the plan fixed.
template <class T>
Result direct(Img<T>& im, Img<T>& ker, int32_t dw, int32_t dh, bool valid) {
  Result r;
  const int32_t ch = im.ch;
  r.sum.assign(static_cast<size_t>(dw) * dh * ch, 0.0);
  r.mag = r.sum;
  for (int32_t y = 0; y < dh; ++y)
    for (int32_t x = 0; x < dw; ++x)
      for (int32_t k = 0; k < ch; ++k) {
        double s = 0, m = 0;
        for (int32_t j = 0; j < ker.h; ++j)
          for (int32_t i = 0; i < ker.w; ++i) {
            const int32_t ix = valid ? x + ker.w - 1 - i : x - i, iy = valid ? y + ker.h - 1 - j : y - j;
            if (ix < 0 || iy < 0 || ix >= im.w || iy >= im.h) continue;
            const double p = static_cast<double>(ker.at(i, j, k)) * static_cast<double>(im.at(ix, iy, k));
            s += p;
            m += std::fabs(p);
          }
        const size_t o = (static_cast<size_t>(y) * dw + x) * ch + k;
        r.sum[o] = s;
        r.mag[o] = m;
      }
  return r;
}

double nearestEven(double v) {
  const double f = std::floor(v), d = v - f;
  if (d > 0.5 || (d == 0.5 && std::fmod(f, 2.0) != 0)) return f + 1;
  return f;
}

struct Case {
  Size2D a, b;
  bool valid;
  int32_t divisor;
  int32_t lo, hi;  // image and kernel values (32f: quarters)
  bool exact;      // integer forms: sums small enough for a transform error below a quarter unit
};

template <class T, int Ch>
void run(const Case& t, int seed) {
  constexpr ElemType type = sizeof(T) == 1 ? Elem8u : sizeof(T) == 2 ? Elem16s : Elem32f;
  wyq::test::Rng rng(static_cast<uint64_t>(seed));
  ConvContext c;
  bool swapped = false;
  int32_t total = 0;
  ASSERT_EQ(convPlan(t.a, t.b, type, Ch, AlgFFT | (t.valid ? ShapeValid : 0), &c, &swapped, &total), StatusOk);
  ASSERT_EQ(c.path, t.valid ? PathValidFFT : PathFullFFT);
  Img<T> s1(t.a.width, t.a.height, Ch, 4 * (1 + seed % 3)), s2(t.b.width, t.b.height, Ch, 8);
  fill(s1, rng, t.lo, t.hi);
  fill(s2, rng, t.lo, t.hi);
  Img<T>& im = swapped ? s2 : s1;
  Img<T>& ker = swapped ? s1 : s2;
  Img<T> dst(c.dstWidth, c.dstHeight, Ch, 12);
  c.pImage = im.bytes.data();
  c.imageStep = im.step;
  c.pKernel = ker.bytes.data();
  c.kernelStep = ker.step;
  c.pDst = dst.bytes.data();
  c.dstStep = dst.step;
  c.divisorInverse = 1.0f / static_cast<float>(t.divisor);
  const size_t off = static_cast<size_t>(seed) * 13 % 64;  // the buffer at any address
  std::vector<unsigned char> buf(static_cast<size_t>(total) + off + 64, 0x5A);
  c.pBuffer = buf.data() + off;
  const StatusCode st = t.valid ? convFFT<T, Ch, true>(c) : convFFT<T, Ch, false>(c);
  ASSERT_EQ(st, StatusOk);
  for (size_t i = 0; i < off; ++i) ASSERT_EQ(buf[i], 0x5A) << "before the buffer";
  for (size_t i = off + static_cast<size_t>(total); i < buf.size(); ++i) ASSERT_EQ(buf[i], 0x5A) << "past the buffer";

  const Result ref = direct(im, ker, c.dstWidth, c.dstHeight, t.valid);
  for (int32_t y = 0; y < c.dstHeight; ++y) {
    for (int32_t x = 0; x < c.dstWidth; ++x)
      for (int32_t k = 0; k < Ch; ++k) {
        const size_t o = (static_cast<size_t>(y) * c.dstWidth + x) * Ch + k;
        const double got = static_cast<double>(dst.at(x, y, k));
        if constexpr (sizeof(T) == 4) {
          // Single-precision transforms: the error grows with the magnitude of the products and the plane.
          const double tol = 1e-5 * (ref.mag[o] + 1.0) * (c.fftOrderX + c.fftOrderY);
          ASSERT_NEAR(got, ref.sum[o], tol) << x << "," << y << " ch " << k;
        } else {
          const double lim = sizeof(T) == 1 ? 0 : -32768, top = sizeof(T) == 1 ? 255 : 32767;
          const double q = static_cast<double>(static_cast<float>(ref.sum[o]) * c.divisorInverse);
          const double want = std::fmin(top, std::fmax(lim, nearestEven(q)));
          if (t.exact) ASSERT_EQ(got, want) << x << "," << y << " ch " << k;
          else ASSERT_LE(std::fabs(got - want), 1.0) << x << "," << y << " ch " << k;
        }
      }
    // bytes between destination rows untouched
    const unsigned char* p = dst.bytes.data() + static_cast<size_t>(y) * dst.step + c.dstWidth * Ch * sizeof(T);
    for (int32_t i = 0; i < 12; ++i) ASSERT_EQ(p[i], 0xA5) << "row " << y;
  }
}

const Case kCases[] = {
    {{40, 30}, {3, 3}, false, 1, 0, 3, true},     // full, tiled 16 x 16, clipped last tiles
    {{3, 3}, {40, 30}, false, 1, 0, 3, true},     // the same with the operands swapped
    {{5, 6}, {4, 4}, false, 1, 0, 3, true},       // full, one pass
    {{60, 3}, {2, 5}, false, 1, 0, 3, true},      // kernel taller than the image
    {{37, 9}, {1, 4}, false, 1, 0, 3, true},      // kernel one pixel wide
    {{40, 37}, {5, 4}, true, 1, 0, 3, true},      // valid, tiled
    {{9, 40}, {6, 3}, true, 1, 0, 3, true},       // valid, one column of tiles narrower than a tile
    {{12, 12}, {12, 12}, true, 1, 0, 3, true},    // valid, equal sizes: one value
    {{40, 30}, {7, 5}, false, 3, -200, 200, false},  // scaled, saturating both ways (16s), 8u clipped at 0
    {{30, 20}, {4, 4}, true, -2, 0, 255, false},  // negative divisor: 8u 0, 16s sign turned
};

template <class T, int Ch>
void runAll() {
  int seed = 1;
  for (const Case& t : kCases) {
    SCOPED_TRACE(testing::Message() << t.a.width << "x" << t.a.height << " " << t.b.width << "x" << t.b.height
                                    << (t.valid ? " valid" : " full") << " divisor " << t.divisor);
    Case u = t;
    if (sizeof(T) == 1 && u.lo < 0) u.lo = 0, u.hi = 255;  // 8u: large sums saturate at 255
    run<T, Ch>(u, seed++);
    if (testing::Test::HasFatalFailure()) return;
  }
}

TEST(ConvFFT, Float) {
  runAll<Wyq32f, 1>();
  runAll<Wyq32f, 3>();
  runAll<Wyq32f, 4>();
}

TEST(ConvFFT, Integer8u) {
  runAll<Wyq8u, 1>();
  runAll<Wyq8u, 3>();
  runAll<Wyq8u, 4>();
}

TEST(ConvFFT, Integer16s) {
  runAll<Wyq16s, 1>();
  runAll<Wyq16s, 3>();
  runAll<Wyq16s, 4>();
}

// Ties of the scaled sum go to the even neighbour: a one-pixel kernel of 1 and divisor 2 (a plane of 4 x 2,
// whose transforms are exact on these values).
TEST(ConvFFT, TiesAndSaturation) {
  Wyq8u img[8] = {5, 7, 255, 0, 1, 3, 9, 11};
  Wyq8u ker[1] = {1};
  ConvContext c;
  bool swapped;
  int32_t total;
  ASSERT_EQ(convPlan({8, 1}, {1, 1}, Elem8u, 1, AlgFFT, &c, &swapped, &total), StatusOk);
  std::vector<unsigned char> buf(static_cast<size_t>(total));
  Wyq8u dst[8] = {};
  c.pImage = img;
  c.imageStep = 8;
  c.pKernel = ker;
  c.kernelStep = 1;
  c.pDst = dst;
  c.dstStep = 8;
  c.pBuffer = buf.data();
  c.divisorInverse = 0.5f;
  ASSERT_EQ((convFFT<Wyq8u, 1, false>(c)), StatusOk);
  const Wyq8u want[8] = {2, 4, 128, 0, 0, 2, 4, 6};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(dst[i], want[i]) << i;
}

}  // namespace
