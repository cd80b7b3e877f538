// What the colour-model benchmark sources share: the packed entry type, the unit-range 32f source, the
// library's single-precision RGB to XYZ matrix, the refined reciprocal, the planes of a planar case, and
// the case of a three-channel packed form against a plain loop of its own arithmetic.
#ifndef WYQ_BENCH_COLOR_MODEL_BENCH_H
#define WYQ_BENCH_COLOR_MODEL_BENCH_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "bench_support.h"
#include "checked_image.h"
#include "image/image_bench.h"
#include "wyq/wyqcolor.h"

namespace wyq::bench {

template <class T>
using Packed = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D);

// n floats within [0, 1), multiples of 2^-24 from a linear congruential sequence started at `seed`.
inline void unitFloats(float* v, size_t n, uint32_t seed) {
  uint32_t x = seed;
  for (size_t i = 0; i < n; ++i) {
    x = x * 1664525u + 1013904223u;
    v[i] = static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
  }
}

// The unit-range LUV cases' source (model.cpp's cvtColor row, model_loops.cpp's loop row): three-channel
// 32f pixels within [0, 1) in slot dst(2), filled in a side's set-up, and the wyq side reading it.
inline float* unitSource(const ImageShape& s) {
  float* a = reinterpret_cast<float*>(dst(2));
  unitFloats(a, static_cast<size_t>(s.step(12) / 4) * s.height, 12345);
  return a;
}
inline auto unitLuvSide(Packed<Wyq32f> fn) {
  return [=](const ImageShape& s) {
    const float* a = unitSource(s);
    float* b = reinterpret_cast<float*>(dst());
    return [=] { fn(a, s.step(12), b, s.step(12), {s.width, s.height}); };
  };
}

// Linear RGB to CIE XYZ (BT.709 primaries, D65 white), as the library's single-precision matrix.
inline constexpr float kRgbToXyz[3][3] = {{0.412453f, 0.35758f, 0.180423f}, {0.212671f, 0.71516f, 0.072169f},
                                          {0.019334f, 0.119193f, 0.950227f}};

// 1/x refined by one Newton step from the correctly rounded quotient (the HLS and LUV forms' divisions).
inline float refinedReciprocal(float x) {
  const float r0 = 1.0f / x;
  return (r0 + r0) - ((x * r0) * r0);
}

// The planes of an image: three planes 1920 x 1080 bytes apart in the destination (forward) or source
// slots, or at the check's shape packed one after the other (the check slots hold far less).
inline Wyq8u* plane(uint8_t* base, int k, const ImageShape& s) {
  const size_t apart = s.width == kCheck.width ? bytesOf(kCheck, 1) : size_t{1920} * 1080;
  return base + static_cast<size_t>(k) * apart;
}

// A three-channel packed form against its plain loop (steps in elements), checked to the bit.
template <class T, class Loop>
void vsLoop(const char* name, Loop loop) {
  const auto fn = wyqFunction<Packed<T>>(name);
  if (!fn) return;
  constexpr int px = 3 * static_cast<int>(sizeof(T));
  checkedPair(
      std::string(name + 4), "loop", px,
      [=](const ImageShape& s) {
        return [=] { fn(reinterpret_cast<const T*>(src()), s.step(px), reinterpret_cast<T*>(dst()), s.step(px), {s.width, s.height}); };
      },
      [=](const ImageShape& s) {
        return [=] {
          const int es = s.step(px) / static_cast<int>(sizeof(T));
          loop(reinterpret_cast<const T*>(src()), es, reinterpret_cast<T*>(dst()), es, s.width, s.height);
        };
      },
      exactOn<T>());
}

}  // namespace wyq::bench

#endif
