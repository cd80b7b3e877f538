// Grayscale morphology, bit-packed dilation and composites and reconstruction, which OpenCV lacks, against the
// plain loops a user writes for them, compiled with the build's flags, all checked to the byte: a 3 x 3
// grayscale dilation with every element taking part (edges clamped), the bit-packed 3 x 3 dilation, opening,
// closing, top-hat, black-hat and gradient (replicated edges) a byte of eight pixels at a time (pixel x is
// bit x mod 8 of byte x / 8), and 4-neighbour reconstruction by dilation as raster and anti-raster scans
// repeated until nothing changes. The reconstruction sides both start from a copy of the same marker.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "checked_image.h"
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

// A 3 x 3 square erosion (or dilation) of a bit image, edges replicated, into another bit image, a byte
// of eight pixels at a time: the three rows combined, then each byte with its neighbours' bits shifted in
// (the edge pixels' own bits beyond the edges); the bits past the width are left as they are.
void binaryPass(const uint8_t* s, int ss, uint8_t* d, int ds, int w, int h, bool dilate) {
  const int n = (w + 7) / 8, last = (w - 1) & 7;
  const uint8_t keep = static_cast<uint8_t>(0xFF << (last + 1));  // the bits past the width in the last byte
  std::vector<uint8_t> v(n + 2);
  for (int y = 0; y < h; ++y) {
    const uint8_t* __restrict a = s + std::max(y - 1, 0) * ss;
    const uint8_t* __restrict b = s + y * ss;
    const uint8_t* __restrict c = s + std::min(y + 1, h - 1) * ss;
    uint8_t* __restrict m = v.data() + 1;
    for (int i = 0; i < n; ++i) m[i] = dilate ? a[i] | b[i] | c[i] : a[i] & b[i] & c[i];
    // Edge replication: the pixel left of 0 is pixel 0, the one right of w - 1 is pixel w - 1.
    m[-1] = static_cast<uint8_t>((m[0] & 1) << 7);
    const uint8_t end = static_cast<uint8_t>((m[n - 1] >> last) & 1);
    m[n - 1] = static_cast<uint8_t>((m[n - 1] & ~keep) | (end ? keep : 0));
    m[n] = end;
    uint8_t* __restrict o = d + y * ds;
    for (int i = 0; i < n - 1; ++i) {
      const uint8_t l = static_cast<uint8_t>(m[i] << 1 | m[i - 1] >> 7), r = static_cast<uint8_t>(m[i] >> 1 | m[i + 1] << 7);
      o[i] = dilate ? m[i] | l | r : m[i] & l & r;
    }
    const int i = n - 1;
    const uint8_t l = static_cast<uint8_t>(m[i] << 1 | m[i - 1] >> 7), r = static_cast<uint8_t>(m[i] >> 1 | m[i + 1] << 7);
    const uint8_t t = dilate ? m[i] | l | r : m[i] & l & r;
    o[i] = static_cast<uint8_t>((o[i] & keep) | (t & ~keep));
  }
}

// The composites of two passes (opening: erosion then dilation; closing: the reverse) and the differences
// a AND NOT b (top-hat: source, opening; black-hat: closing, source; gradient: dilation, erosion).
enum Composite { kOpen, kClose, kTophat, kBlackhat, kGradient };
void compositeLoop(Composite op, const uint8_t* s, int ss, uint8_t* d, int ds, int w, int h, uint8_t* t, uint8_t* u) {
  switch (op) {
    case kOpen:
    case kTophat:
      binaryPass(s, ss, t, ds, w, h, false);
      binaryPass(t, ds, op == kOpen ? d : u, ds, w, h, true);
      break;
    case kClose:
    case kBlackhat:
      binaryPass(s, ss, t, ds, w, h, true);
      binaryPass(t, ds, op == kClose ? d : u, ds, w, h, false);
      break;
    case kGradient:
      binaryPass(s, ss, t, ds, w, h, true);
      binaryPass(s, ss, u, ds, w, h, false);
      break;
  }
  if (op == kOpen || op == kClose) return;
  const uint8_t* a = op == kTophat ? s : op == kBlackhat ? u : t;
  const uint8_t* b = op == kTophat ? u : op == kBlackhat ? s : u;
  const int as = op == kTophat ? ss : ds, bs = op == kBlackhat ? ss : ds, n = (w + 7) / 8;
  const uint8_t keep = static_cast<uint8_t>(0xFF << (((w - 1) & 7) + 1));
  for (int y = 0; y < h; ++y) {
    uint8_t* __restrict o = d + y * ds;
    const uint8_t *__restrict p = a + y * as, *__restrict q = b + y * bs;
    for (int i = 0; i < n - 1; ++i) o[i] = static_cast<uint8_t>(p[i] & ~q[i]);
    o[n - 1] = static_cast<uint8_t>((o[n - 1] & keep) | (p[n - 1] & ~q[n - 1] & ~keep));
  }
}

// The wyq side of a bit-packed 3 x 3 square case over the bit image of a shape (as many pixels as the byte
// shape, rows of (width + 7) / 8 bytes): the spec of Spec made once, then f with replicated edges.
template <class Spec, class Size, class Init, class Fn>
auto bitSide(Size size, Init init, Fn f) {
  return [=](const ImageShape& s) {
    const int step = (s.width + 7) / 8;
    int32_t specSize = 0, bufSize = 0;
    size({s.width, s.height}, {3, 3}, &specSize, &bufSize);
    auto spec = std::make_shared<std::vector<uint8_t>>(specSize);
    auto buf = std::make_shared<std::vector<uint8_t>>(bufSize);
    const uint8_t mask[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    init({s.width, s.height}, mask, {3, 3}, reinterpret_cast<Spec*>(spec->data()), buf->data());
    return [=] {
      f(src(), step, 0, dst(), step, 0, {s.width, s.height}, BorderRepl, 0, reinterpret_cast<const Spec*>(spec->data()),
        buf->data());
    };
  };
}

// The bit-packed composites with a 3 x 3 square, replicated edges, against compositeLoop.
void compositeCases() {
  auto size = wyqFunction<decltype(&wyqiMorphAdvGetSize_1u_C1R)>("wyqiMorphAdvGetSize_1u_C1R");
  auto init = wyqFunction<decltype(&wyqiMorphAdvInit_1u_C1R)>("wyqiMorphAdvInit_1u_C1R");
  if (!size || !init) return;
  static const char* const kNames[] = {"Open", "Close", "Tophat", "Blackhat", "Gradient"};
  for (int op = 0; op < 5; ++op) {
    const std::string fn = std::string("wyqiMorph") + kNames[op] + "Border_1u_C1R";
    auto f = wyqFunction<decltype(&wyqiMorphOpenBorder_1u_C1R)>(fn.c_str());
    if (!f) continue;
    checkedPair(fn.substr(4) + "_3x3", "loop", 1, bitSide<MorphAdvSpec>(size, init, f),
                [=](const ImageShape& s) {
                  const int step = (s.width + 7) / 8;
                  auto work = std::make_shared<std::vector<uint8_t>>(2 * static_cast<size_t>(step) * s.height);
                  return [=] {
                    compositeLoop(static_cast<Composite>(op), src(), step, dst(), step, s.width, s.height, work->data(),
                                  work->data() + static_cast<size_t>(step) * s.height);
                  };
                },
                exactOn<Wyq8u>());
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
  compositeCases();
  static const int32_t kElements[9] = {-3, 1, -2, 4, 0, 2, -1, 3, -4};
  if (auto size = wyqFunction<decltype(&wyqiMorphGrayGetSize_8u_C1R)>("wyqiMorphGrayGetSize_8u_C1R")) {
    auto init = wyqFunction<decltype(&wyqiMorphGrayInit_8u_C1R)>("wyqiMorphGrayInit_8u_C1R");
    auto f = wyqFunction<decltype(&wyqiGrayDilateBorder_8u_C1R)>("wyqiGrayDilateBorder_8u_C1R");
    if (init && f)
      checkedPair(
          "GrayDilate_8u_C1R_3x3", "loop", 1,
          [=](const ImageShape& s) {
            int32_t n = 0;
            size({s.width, s.height}, kElements, {3, 3}, &n);
            auto spec = std::make_shared<std::vector<uint8_t>>(n);
            init(reinterpret_cast<MorphGraySpec*>(spec->data()), {s.width, s.height}, kElements, {3, 3}, {1, 1});
            return [=] {
              f(src(), s.step(1), dst(), s.step(1), {s.width, s.height}, BorderRepl,
                reinterpret_cast<const MorphGraySpec*>(spec->data()));
            };
          },
          [=](const ImageShape& s) {
            return [=] { grayLoop(src(), s.step(1), dst(), s.step(1), s.width, s.height, kElements); };
          },
          exactOn<Wyq8u>());
  }
  if (auto f = wyqFunction<decltype(&wyqiDilateBorder_1u_C1R)>("wyqiDilateBorder_1u_C1R")) {
    auto size = wyqFunction<decltype(&wyqiMorphologyBorderGetSize_1u_C1R)>("wyqiMorphologyBorderGetSize_1u_C1R");
    auto init = wyqFunction<decltype(&wyqiMorphologyBorderInit_1u_C1R)>("wyqiMorphologyBorderInit_1u_C1R");
    if (size && init)
      checkedPair("Dilate_1u_C1R_3x3", "loop", 1, bitSide<MorphBinarySpec>(size, init, f),
                  [=](const ImageShape& s) {
                    const int step = (s.width + 7) / 8;
                    return [=] { binaryPass(src(), step, dst(), step, s.width, s.height, true); };
                  },
                  exactOn<Wyq8u>());
  }
  if (auto f = wyqFunction<decltype(&wyqiMorphReconstructDilate_8u_C1IR)>("wyqiMorphReconstructDilate_8u_C1IR")) {
    auto size = wyqFunction<decltype(&wyqiMorphReconstructGetBufferSize)>("wyqiMorphReconstructGetBufferSize");
    checkedPair(
        "MorphReconstructDilate_8u_C1IR_L1", "loop", 1,
        [=](const ImageShape& s) {
          int32_t n = 0;
          size({s.width, s.height}, 1, 1, &n);
          auto buf = std::make_shared<std::vector<uint8_t>>(n);
          return [=] {
            for (int y = 0; y < s.height; ++y) std::memcpy(dst() + y * s.step(1), src(1) + y * s.step(1), s.width);
            f(src(), s.step(1), dst(), s.step(1), {s.width, s.height}, buf->data(), NormIdxL1);
          };
        },
        [=](const ImageShape& s) {
          return [=] {
            for (int y = 0; y < s.height; ++y) std::memcpy(dst() + y * s.step(1), src(1) + y * s.step(1), s.width);
            reconstructLoop(src(), s.step(1), dst(), s.step(1), s.width, s.height);
          };
        },
        exactOn<Wyq8u>());
  }
}

const CaseSource kMorphLoopCases(registerMorphLoopCases);

}  // namespace
}  // namespace wyq::bench
