// Grayscale morphology, bit-packed dilation and reconstruction, which OpenCV lacks, against the plain loops a
// user writes for them, compiled with the build's flags: a 3 x 3 grayscale dilation with every element
// taking part (edges clamped), a 3 x 3 bit-packed dilation (replicated edges) bit by bit, and 4-neighbour
// reconstruction by dilation as raster and anti-raster scans repeated until nothing changes. The
// reconstruction sides both start from a copy of the same marker.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "image/image_bench.h"
#include "wyq/wyqvision.h"

namespace wyq::bench {
namespace {

void grayLoop(const uint8_t* s, int ss, uint8_t* d, int ds, int w, int h, const int32_t* e) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int32_t r = 0;
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
          const int yy = std::clamp(y + j - 1, 0, h - 1), xx = std::clamp(x + i - 1, 0, w - 1);
          r = std::max(r, s[yy * ss + xx] + e[j * 3 + i]);
        }
      d[y * ds + x] = static_cast<uint8_t>(std::min(r, 255));
    }
}

int bitOf(const uint8_t* row, int x) { return (row[x >> 3] >> (x & 7)) & 1; }
void binaryLoop(const uint8_t* s, int ss, uint8_t* d, int ds, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int r = 0;
      for (int j = -1; j <= 1 && !r; ++j)
        for (int i = -1; i <= 1 && !r; ++i)
          r = bitOf(s + std::clamp(y + j, 0, h - 1) * ss, std::clamp(x + i, 0, w - 1));
      uint8_t& b = d[y * ds + (x >> 3)];
      b = static_cast<uint8_t>(r ? b | (1 << (x & 7)) : b & ~(1 << (x & 7)));
    }
}

void reconstructLoop(const uint8_t* m, int ms, uint8_t* k, int ks, int w, int h) {
  for (bool changed = true; changed;) {
    changed = false;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t v = k[y * ks + x];
        if (x > 0) v = std::max(v, k[y * ks + x - 1]);
        if (y > 0) v = std::max(v, k[(y - 1) * ks + x]);
        v = std::min(v, m[y * ms + x]);
        changed |= v != k[y * ks + x];
        k[y * ks + x] = v;
      }
    for (int y = h - 1; y >= 0; --y)
      for (int x = w - 1; x >= 0; --x) {
        uint8_t v = k[y * ks + x];
        if (x < w - 1) v = std::max(v, k[y * ks + x + 1]);
        if (y < h - 1) v = std::max(v, k[(y + 1) * ks + x]);
        v = std::min(v, m[y * ms + x]);
        changed |= v != k[y * ks + x];
        k[y * ks + x] = v;
      }
  }
}

void registerMorphLoopCases() {
  static const int32_t kElements[9] = {-3, 1, -2, 4, 0, 2, -1, 3, -4};
  if (auto size = wyqFunction<decltype(&wyqiMorphGrayGetSize_8u_C1R)>("wyqiMorphGrayGetSize_8u_C1R")) {
    auto init = wyqFunction<decltype(&wyqiMorphGrayInit_8u_C1R)>("wyqiMorphGrayInit_8u_C1R");
    auto f = wyqFunction<decltype(&wyqiGrayDilateBorder_8u_C1R)>("wyqiGrayDilateBorder_8u_C1R");
    if (init && f)
      pair("GrayDilate_8u_C1R_3x3", "loop",
           [=](size_t bytes) {
             const ImageShape s = shapeOf(bytes, 1);
             int32_t n = 0;
             size({s.width, s.height}, kElements, {3, 3}, &n);
             auto spec = std::make_shared<std::vector<uint8_t>>(n);
             init(reinterpret_cast<MorphGraySpec*>(spec->data()), {s.width, s.height}, kElements, {3, 3}, {1, 1});
             return [=] {
               f(src(), s.step(1), dst(), s.step(1), {s.width, s.height}, BorderRepl,
                 reinterpret_cast<const MorphGraySpec*>(spec->data()));
             };
           },
           [=](size_t bytes) {
             const ImageShape s = shapeOf(bytes, 1);
             return [=] { grayLoop(src(), s.step(1), dst(), s.step(1), s.width, s.height, kElements); };
           },
           imageSizes(1));
  }
  if (auto f = wyqFunction<decltype(&wyqiDilateBorder_1u_C1R)>("wyqiDilateBorder_1u_C1R")) {
    auto size = wyqFunction<decltype(&wyqiMorphologyBorderGetSize_1u_C1R)>("wyqiMorphologyBorderGetSize_1u_C1R");
    auto init = wyqFunction<decltype(&wyqiMorphologyBorderInit_1u_C1R)>("wyqiMorphologyBorderInit_1u_C1R");
    // The bit image of a shape: as many pixels as the byte shape, rows of (width + 7) / 8 bytes.
    pair("Dilate_1u_C1R_3x3", "loop",
         [=](size_t bytes) {
           const ImageShape s = shapeOf(bytes, 1);
           const int step = (s.width + 7) / 8;
           int32_t specSize = 0, bufSize = 0;
           size({s.width, s.height}, {3, 3}, &specSize, &bufSize);
           auto spec = std::make_shared<std::vector<uint8_t>>(specSize);
           auto buf = std::make_shared<std::vector<uint8_t>>(bufSize);
           const uint8_t mask[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
           init({s.width, s.height}, mask, {3, 3}, reinterpret_cast<MorphBinarySpec*>(spec->data()), buf->data());
           return [=] {
             f(src(), step, 0, dst(), step, 0, {s.width, s.height}, BorderRepl, 0,
               reinterpret_cast<const MorphBinarySpec*>(spec->data()), buf->data());
           };
         },
         [=](size_t bytes) {
           const ImageShape s = shapeOf(bytes, 1);
           const int step = (s.width + 7) / 8;
           return [=] { binaryLoop(src(), step, dst(), step, s.width, s.height); };
         },
         imageSizes(1));
  }
  if (auto f = wyqFunction<decltype(&wyqiMorphReconstructDilate_8u_C1IR)>("wyqiMorphReconstructDilate_8u_C1IR")) {
    auto size = wyqFunction<decltype(&wyqiMorphReconstructGetBufferSize)>("wyqiMorphReconstructGetBufferSize");
    pair("MorphReconstructDilate_8u_C1IR_L1", "loop",
         [=](size_t bytes) {
           const ImageShape s = shapeOf(bytes, 1);
           int32_t n = 0;
           size({s.width, s.height}, 1, 1, &n);
           auto buf = std::make_shared<std::vector<uint8_t>>(n);
           return [=] {
             for (int y = 0; y < s.height; ++y) std::memcpy(dst() + y * s.step(1), src(1) + y * s.step(1), s.width);
             f(src(), s.step(1), dst(), s.step(1), {s.width, s.height}, buf->data(), NormIdxL1);
           };
         },
         [=](size_t bytes) {
           const ImageShape s = shapeOf(bytes, 1);
           return [=] {
             for (int y = 0; y < s.height; ++y) std::memcpy(dst() + y * s.step(1), src(1) + y * s.step(1), s.width);
             reconstructLoop(src(), s.step(1), dst(), s.step(1), s.width, s.height);
           };
         },
         imageSizes(1));
  }
}

const CaseSource kMorphLoopCases(registerMorphLoopCases);

}  // namespace
}  // namespace wyq::bench
