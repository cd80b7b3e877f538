// Test images and noise against the plain loops a user would write for the same work, compiled with the
// build's flags: a ramp along y and one along x * y, the Jaehne image with the C library's sinf at every
// pixel, uniform noise from the same stream, Gaussian noise with the C library's logarithm and root. All
// checked to the bit before timing (the noise added to the same check data), but the Jaehne image.
#include <cmath>
#include <cstdint>
#include <string>

#include "bench_support.h"
#include "image/image_bench.h"
#include "wyq/wyqimage.h"

namespace wyq::bench {

namespace {

// The noise stream of the noise functions, as a plain loop keeps it.
struct Stream {
  uint32_t w0, w1, w2, c = 1, l = 0x436CBAE9u;
  explicit Stream(uint32_t s) : w2(s) {
    w1 = 69069u * s + 1013904243u;
    w0 = 69069u * w1 + 1013904243u;
  }
  int32_t next() {
    const uint32_t d = w1 - w0 - c;
    c = d >> 31;
    const uint32_t x = d - 18u * c;
    w0 = w1, w1 = w2, w2 = x;
    l = 69069u * l + 1013904243u;
    return static_cast<int32_t>(x + l);
  }
};

// loop(shape, true) runs wyq's function, loop(shape, false) the plain loop.
template <class Loop>
void vsLoop(const std::string& name, int pixelBytes, const Verify& verify, Loop loop) {
  registerPair(
      name, "loop", [=](size_t bytes) { return [=] { loop(shapeOf(bytes, pixelBytes), true); }; },
      [=](size_t bytes) { return [=] { loop(shapeOf(bytes, pixelBytes), false); }; }, verify,
      imageSizes(pixelBytes));
}

// The noise rows add to the destination in place: both sides start from the same check data there.
template <class T>
Verify inPlace(Verify v) {
  v.destination = &fillCheck<T>;
  return v;
}

// Both sides form the phase in single precision, each rounding its own way (the loop its constant pi / 2H and
// the product, wyq its reciprocal step and quotient). On the check's image the phase stays below 34, where a
// float's last place is 2^-18: within two such units, 2^-17, which the sine's half amplitude carries as
// 2^-18; wyq's 21-bit sine adds up to 2^-22. The rows' larger images reach larger phases, so each row says
// how far apart the sides are on its own image.
Verify jaehneApart() { return onEachRow(differentOn<Wyq32f>(0x1p-18 + 0x1p-22), &outputSpan<4>); }

void registerGenerateCases() {
  using Ramp8 = decltype(&wyqiImageRamp_8u_C1R);
  using Ramp32 = decltype(&wyqiImageRamp_32f_C1R);
  using Jaehne = decltype(&wyqiImageJaehne_32f_C1R);
  using Uniform = decltype(&wyqiAddRandUniform_8u_C1IR);
  using Gauss = decltype(&wyqiAddRandGauss_32f_C1IR);
  if (const auto fn = wyqFunction<Ramp8>("wyqiImageRamp_8u_C1R")) {
    vsLoop("ImageRamp_8u_C1R_Y", 1, exactOn<Wyq8u>(), [fn](const ImageShape& s, bool wyq) {
      uint8_t* d = dst();
      const int step = s.step(1);
      if (wyq) {
        fn(d, step, {s.width, s.height}, 3.0f, 0.2f, RampAlongY);
        return;
      }
      for (int y = 0; y < s.height; ++y) {
        const float v = static_cast<float>(y) * 0.2f + 3.0f;
        const uint8_t b = v >= 254.5f ? 255 : v < 0 ? 0 : static_cast<uint8_t>(static_cast<int>(v + 0.5f));
        for (int x = 0; x < s.width; ++x) d[static_cast<size_t>(y) * step + x] = b;
      }
    });
  }
  if (const auto fn = wyqFunction<Ramp32>("wyqiImageRamp_32f_C1R")) {
    vsLoop("ImageRamp_32f_C1R_XY", 4, exactOn<Wyq32f>(), [fn](const ImageShape& s, bool wyq) {
      float* d = reinterpret_cast<float*>(dst());
      const int step = s.step(4);
      if (wyq) {
        fn(d, step, {s.width, s.height}, 1.0f, 0.001f, RampAlongXY);
        return;
      }
      for (int y = 0; y < s.height; ++y) {
        float* row = d + static_cast<size_t>(y) * (step / 4);
        for (int x = 0; x < s.width; ++x) row[x] = static_cast<float>(static_cast<double>(x) * y) * 0.001f + 1.0f;
      }
    });
  }
  if (const auto fn = wyqFunction<Jaehne>("wyqiImageJaehne_32f_C1R")) {
    vsLoop("ImageJaehne_32f_C1R", 4, jaehneApart(), [fn](const ImageShape& s, bool wyq) {
      float* d = reinterpret_cast<float*>(dst());
      const int step = s.step(4);
      if (wyq) {
        fn(d, step, {s.width, s.height});
        return;
      }
      const float cx = 0.5f * (s.width - 1), cy = 0.5f * (s.height - 1), k = 3.14159265f / (2.0f * s.height);
      for (int y = 0; y < s.height; ++y) {
        float* row = d + static_cast<size_t>(y) * (step / 4);
        const float dy = y - cy;
        for (int x = 0; x < s.width; ++x) {
          const float dx = x - cx;
          row[x] = 0.5f * std::sin((dx * dx + dy * dy) * k) + 0.5f;
        }
      }
    });
  }
  if (const auto fn = wyqFunction<Uniform>("wyqiAddRandUniform_8u_C1IR")) {
    vsLoop("AddRandUniform_8u_C1IR", 1, inPlace<Wyq8u>(exactOn<Wyq8u>()), [fn](const ImageShape& s, bool wyq) {
      uint8_t* d = dst();
      const int step = s.step(1);
      uint32_t seed = 1;
      if (wyq) {
        fn(d, step, {s.width, s.height}, 0, 20, &seed);
        return;
      }
      Stream st(seed);
      const double scale = 20 * 2.3283064365387e-10, mid = 10;
      for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
          uint8_t& p = d[static_cast<size_t>(y) * step + x];
          const int v = p + static_cast<int>(std::lrint(st.next() * scale + mid));
          p = static_cast<uint8_t>(v > 255 ? 255 : v);
        }
      benchmark::DoNotOptimize(st.w2);
    });
  }
  if (const auto fn = wyqFunction<Gauss>("wyqiAddRandGauss_32f_C1IR")) {
    vsLoop("AddRandGauss_32f_C1IR", 4, inPlace<Wyq32f>(exactOn<Wyq32f>()), [fn](const ImageShape& s, bool wyq) {
      float* d = reinterpret_cast<float*>(dst());
      const int step = s.step(4);
      uint32_t seed = 1;
      if (wyq) {
        fn(d, step, {s.width, s.height}, 0.0f, 1.0f, &seed);
        return;
      }
      Stream st(seed);
      bool pending = false;
      double held = 0;
      for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
          double g;
          if (pending) {
            g = held, pending = false;
          } else {
            double a, b, w;
            do {
              a = st.next() * 4.656612873077e-10, b = st.next() * 4.656612873077e-10;
              w = a * a + b * b;
            } while (w >= 1 || w == 0);
            const double f = std::sqrt(-2 * std::log(w) / w);
            g = a * f, held = b * f, pending = true;
          }
          d[static_cast<size_t>(y) * (step / 4) + x] += static_cast<float>(g);
        }
    });
  }
}

const CaseSource kGenerateCases(registerGenerateCases);

}  // namespace

}  // namespace wyq::bench
