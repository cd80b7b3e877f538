// Fixture of the direct valid-shape tests: interleaved operands at any byte offset and step (elements read
// and written bytewise, so steps need not be multiples of the element size), each image ending at its last
// pixel so that a read past it meets the sanitizer; a context from convPlan with its pointers filled; a
// work buffer of exactly the planned total; the exact integer reference.
#ifndef WYQ_TESTS_IMAGE_FILTER_CONVOLUTION_VALID_SUPPORT_H
#define WYQ_TESTS_IMAGE_FILTER_CONVOLUTION_VALID_SUPPORT_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "image/filter/convolution/valid.h"
#include "support/random.h"

namespace convtest {

using namespace wyq::WYQ_CODE::image::filter::convolution;

constexpr unsigned char kSentinel = 0xA5;

template <class T>
struct Img {
  int32_t w, h, ch, step;
  size_t off;
  std::vector<unsigned char> bytes;
  // pad: bytes between rows past the pixels; off: bytes before the first pixel.
  Img(int32_t w_, int32_t h_, int32_t ch_, int32_t pad = 0, size_t off_ = 0)
      : w(w_), h(h_), ch(ch_), step(w_ * ch_ * int32_t{sizeof(T)} + pad), off(off_),
        bytes(off_ + static_cast<size_t>(step) * (h_ - 1) + static_cast<size_t>(w_) * ch_ * sizeof(T), kSentinel) {}
  unsigned char* base() { return bytes.data() + off; }
  unsigned char* addr(int32_t x, int32_t y, int32_t k) {
    return base() + static_cast<size_t>(y) * step + (static_cast<size_t>(x) * ch + k) * sizeof(T);
  }
  T get(int32_t x, int32_t y, int32_t k) {
    T v;
    std::memcpy(&v, addr(x, y, k), sizeof v);
    return v;
  }
  void set(int32_t x, int32_t y, int32_t k, T v) { std::memcpy(addr(x, y, k), &v, sizeof v); }
  void fill(const std::function<T(int32_t, int32_t, int32_t)>& f) {
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        for (int32_t k = 0; k < ch; ++k) set(x, y, k, f(x, y, k));
  }
  void random(wyq::test::Rng& rng, double lo, double hi) {  // integers: whole values in [lo, hi]
    fill([&](int32_t, int32_t, int32_t) {
      if constexpr (sizeof(T) == 4) return static_cast<T>(lo + (hi - lo) * rng.unit());
      else return static_cast<T>(lo + static_cast<double>(rng.below(static_cast<uint64_t>(hi - lo + 1))));
    });
  }
};

template <class T>
constexpr ElemType elemOf() {
  return sizeof(T) == 1 ? Elem8u : sizeof(T) == 2 ? Elem16s : Elem32f;
}

// One planned call: plan, destination with sentinel padding, exact-size buffer at bufOff, run.
template <class T, int Ch>
struct Call {
  ConvContext c{};
  int32_t total = 0;
  StatusCode status = StatusOk;
  Img<T> dst{1, 1, Ch};
  std::vector<unsigned char> buf;

  // Plans the image and kernel operands as given (the image at least as large both ways).
  void run(Img<T>& im, Img<T>& ker, AlgType alg, int32_t divisor, int32_t expectPath, int32_t dstPad = 12,
           size_t dstOff = 0, size_t bufOff = 0) {
    bool swapped = false;
    ASSERT_EQ(convPlan({im.w, im.h}, {ker.w, ker.h}, elemOf<T>(), Ch, alg | ShapeValid, &c, &swapped, &total),
              StatusOk);
    ASSERT_FALSE(swapped);
    ASSERT_EQ(c.path, expectPath);
    dst = Img<T>(c.dstWidth, c.dstHeight, Ch, dstPad, dstOff);
    c.pImage = im.base();
    c.imageStep = im.step;
    c.pKernel = ker.base();
    c.kernelStep = ker.step;
    c.pDst = dst.base();
    c.dstStep = dst.step;
    c.divisorInverse = 1.0f / static_cast<float>(divisor);
    buf.assign(bufOff + static_cast<size_t>(total), 0x5A);
    c.pBuffer = buf.data() + bufOff;
    status = convValidDirect<T, Ch>(c);
  }

  // Every destination value against want(x, y, k); the padding between rows and before the first row
  // untouched.
  void expect(const std::function<T(int32_t, int32_t, int32_t)>& want) {
    for (size_t i = 0; i < dst.off; ++i) ASSERT_EQ(dst.bytes[i], kSentinel) << "before the destination";
    for (int32_t y = 0; y < dst.h; ++y) {
      for (int32_t x = 0; x < dst.w; ++x)
        for (int32_t k = 0; k < Ch; ++k) {
          const T w = want(x, y, k), g = dst.get(x, y, k);
          if constexpr (sizeof(T) == 4) {
            uint32_t a, b;
            std::memcpy(&a, &w, 4);
            std::memcpy(&b, &g, 4);
            ASSERT_EQ(a, b) << "at " << x << "," << y << " ch " << k << ": want " << w << " got " << g;
          } else {
            ASSERT_EQ(int32_t{w}, int32_t{g}) << "at " << x << "," << y << " ch " << k;
          }
        }
      if (y + 1 < dst.h) {
        const unsigned char* p = dst.addr(dst.w, y, 0);
        for (int32_t i = 0; i < dst.step - dst.w * Ch * int32_t{sizeof(T)}; ++i)
          ASSERT_EQ(p[i], kSentinel) << "padding of row " << y;
      }
    }
  }
};

// The exact sum of one destination value: the kernel turned by 180 degrees.
template <class T>
int64_t exactSum(Img<T>& im, Img<T>& ker, int32_t x, int32_t y, int32_t k) {
  int64_t s = 0;
  for (int32_t j = 0; j < ker.h; ++j)
    for (int32_t i = 0; i < ker.w; ++i)
      s += int64_t{im.get(x + i, y + j, k)} * int64_t{ker.get(ker.w - 1 - i, ker.h - 1 - j, k)};
  return s;
}

inline double nearestEven(double v) {
  const double f = std::floor(v), d = v - f;
  if (d > 0.5 || (d == 0.5 && std::fmod(f, 2.0) != 0)) return f + 1;
  return f;
}

// A single-precision value scaled by divisorInverse in single precision, to nearest (ties to even) and
// saturated to T.
template <class T>
T finish(float sum, float dinv) {
  const double lo = sizeof(T) == 1 ? 0 : -32768, hi = sizeof(T) == 1 ? 255 : 32767;
  const double v = nearestEven(static_cast<double>(sum * dinv));
  return static_cast<T>(std::fmin(hi, std::fmax(lo, v)));
}

// The exact integer result: f(S) (one rounding of the exact sum) times divisorInverse.
template <class T>
T exactResult(Img<T>& im, Img<T>& ker, int32_t x, int32_t y, int32_t k, float dinv) {
  return finish<T>(static_cast<float>(static_cast<double>(exactSum(im, ker, x, y, k))), dinv);
}

}  // namespace convtest

#endif
