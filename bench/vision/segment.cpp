// Marker watersheds of 8u reliefs (8u and 16u labels, priority queue and level flooding) against
// cv::watershed (CV_32S markers, the relief as a three-channel 8u image, one thread) and against the
// priority-queue flood loop below. The lines and algorithms differ, so the results are not compared (see
// each case). The relief is a smooth pattern of basins with a seed in each; the markers are restored from a
// copy inside the timing on both sides.
// The 32f watershed, gradient segmentation and segment boundaries, which OpenCV lacks, race the plain
// loops a user writes for them, compiled with the build's flags: a priority-queue flood of the float
// relief, a 256-bucket region growing by the absolute difference, and a raster boundary scan.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "checked_image.h"
#include "image/image_bench.h"
#include "wyq/wyqvision.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/imgproc.hpp>
#endif

namespace wyq::bench {
namespace {

// Basins 32 pixels apart: the relief rises with the distance to the nearest cell centre.
uint8_t reliefAt(int x, int y) {
  const int dx = x % 32 - 16, dy = y % 32 - 16;
  return static_cast<uint8_t>((dx * dx + dy * dy) / 3 & 255);
}
bool seedAt(int x, int y) { return x % 32 == 16 && y % 32 == 16; }

// The seeds of the pattern, as labels of type L.
template <class L>
std::vector<L> seedImage(int w, int h) {
  std::vector<L> m(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (seedAt(x, y)) m[y * w + x] = static_cast<L>(1 + (x / 32 + y / 32) % 200);
  return m;
}
std::vector<Wyq8u> reliefImage(int w, int h) {
  std::vector<Wyq8u> r(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) r[y * w + x] = reliefAt(x, y);
  return r;
}

// A priority-queue flood of a relief by 4 neighbours: the lowest queued pixel takes its label.
template <class R, class L>
void floodLoop(const R* relief, L* m, int w, int h) {
  using Item = std::pair<R, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> q;
  auto push = [&](int p) {
    const int x = p % w, y = p / w;
    const int nb[4] = {x > 0 ? p - 1 : -1, x + 1 < w ? p + 1 : -1, y > 0 ? p - w : -1, y + 1 < h ? p + w : -1};
    for (int n : nb)
      if (n >= 0 && m[n] == 0) q.push({relief[n], n});
  };
  for (int p = 0; p < w * h; ++p)
    if (m[p]) push(p);
  while (!q.empty()) {
    const int p = q.top().second;
    q.pop();
    if (m[p]) continue;
    const int x = p % w, y = p / w;
    const int nb[4] = {x > 0 ? p - 1 : -1, x + 1 < w ? p + 1 : -1, y > 0 ? p - w : -1, y + 1 < h ? p + w : -1};
    for (int n : nb)
      if (n >= 0 && m[n] && !m[p]) m[p] = m[n];
    push(p);
  }
}

template <class L>
void watershedCase(const char* name, const char* fn, int flags, int norm) {
  auto f = wyqFunction<StatusCode (*)(const Wyq8u*, int32_t, L*, int32_t, Size2D, NormIndex, int32_t, Wyq8u*)>(fn);
  auto q = wyqFunction<decltype(&wyqiSegmentWatershedGetBufferSize_8u_C1R)>(
      sizeof(L) == 1 ? "wyqiSegmentWatershedGetBufferSize_8u_C1R" : "wyqiSegmentWatershedGetBufferSize_8u16u_C1R");
  if (!f || !q) return;
  // The library's side, raced by OpenCV (another result) and by the flood loop a user writes.
  const auto side = [=](const ImageShape& s) {
    struct Data {
      std::vector<Wyq8u> relief, buf;
      std::vector<L> seeds, marker;
    };
    auto d = std::make_shared<Data>();
    const int w = s.width, h = s.height;
    d->relief = reliefImage(w, h);
    d->seeds = seedImage<L>(w, h);
    d->marker = d->seeds;
    int32_t n = 0;
    q({w, h}, &n);
    d->buf.resize(n);
    return [=] {
      std::memcpy(d->marker.data(), d->seeds.data(), d->seeds.size() * sizeof(L));
      f(d->relief.data(), w, d->marker.data(), w * static_cast<int>(sizeof(L)), {w, h}, norm, flags, d->buf.data());
    };
  };
  vsOpenCv(name, fn, 1, side,
           WYQ_CV([=](const ImageShape& s) {
             struct Data {
               cv::Mat relief, seeds, marker;
             };
             auto d = std::make_shared<Data>();
             const int w = s.width, h = s.height;
             d->relief.create(h, w, CV_8UC3);
             d->seeds = cv::Mat::zeros(h, w, CV_32S);
             for (int y = 0; y < h; ++y)
               for (int x = 0; x < w; ++x) {
                 const uint8_t v = reliefAt(x, y);
                 d->relief.template at<cv::Vec3b>(y, x) = cv::Vec3b(v, v, v);
                 if (seedAt(x, y)) d->seeds.template at<int32_t>(y, x) = 1 + (x / 32 + y / 32) % 200;
               }
             return [=] {
               d->seeds.copyTo(d->marker);
               cv::watershed(d->relief, d->marker);
             };
           }),
           // Unchecked: each side labels a marker image of its own (OpenCV's boundaries -1, in 32-bit
           // labels of another layout), not the destination the check compares.
           Verify{}, imageSizes(1));
  // Not compared: wyq draws watershed lines (flags 0x40 / 0x80) and floods by its own order of equal levels,
  // the loop draws none and takes the first queued neighbour's label; each labels a marker image of its own.
  pair(name, "loop", [=](size_t bytes) { return side(shapeOf(bytes, 1)); },
       [=](size_t bytes) {
         const ImageShape s = shapeOf(bytes, 1);
         auto relief = std::make_shared<std::vector<Wyq8u>>(reliefImage(s.width, s.height));
         auto seeds = std::make_shared<std::vector<L>>(seedImage<L>(s.width, s.height));
         auto marker = std::make_shared<std::vector<L>>(*seeds);
         return [=] {
           std::memcpy(marker->data(), seeds->data(), seeds->size() * sizeof(L));
           floodLoop(relief->data(), marker->data(), s.width, s.height);
         };
       },
       imageSizes(1));
}

void registerSegmentCases() {
  watershedCase<Wyq8u>("SegmentWatershed_8u_queue", "wyqiSegmentWatershed_8u_C1IR", 0x41, 1);
  watershedCase<Wyq8u>("SegmentWatershed_8u_level4", "wyqiSegmentWatershed_8u_C1IR", 0x42, 1);
  watershedCase<Wyq8u>("SegmentWatershed_8u_level8", "wyqiSegmentWatershed_8u_C1IR", 0x82, 0);
  watershedCase<Wyq16u>("SegmentWatershed_8u16u_queue", "wyqiSegmentWatershed_8u16u_C1IR", 0x41, 1);
  watershedCase<Wyq16u>("SegmentWatershed_8u16u_levelFM", "wyqiSegmentWatershed_8u16u_C1IR", 0x42, 3);
}
const CaseSource kSegmentCases(registerSegmentCases);

// Region growing on 256 first-in-first-out buckets by the absolute difference to the pixel that reached
// a pixel first; the outer rows and columns are not grown.
void growLoop(const uint8_t* src, uint8_t* m, int w, int h) {
  std::vector<std::vector<int>> bucket(256);
  std::vector<size_t> head(256, 0);
  std::vector<uint8_t> queued(static_cast<size_t>(w) * h, 0);
  int level = 0;  // the lowest bucket that may hold pixels
  auto push = [&](int p) {
    const int nb[4] = {p - 1, p + 1, p - w, p + w};
    for (int n : nb) {
      const int x = n % w, y = n / w;
      if (x < 1 || y < 1 || x >= w - 1 || y >= h - 1 || m[n] || queued[n]) continue;
      queued[n] = 1;
      const int d = std::abs(src[n] - src[p]);
      bucket[d].push_back(n);
      if (d < level) level = d;
    }
  };
  for (int p = 0; p < w * h; ++p)
    if (m[p]) push(p);
  while (level < 256) {
    if (head[level] == bucket[level].size()) {
      ++level;
      continue;
    }
    const int p = bucket[level][head[level]++];
    const int nb[4] = {p - 1, p + 1, p - w, p + w};
    for (int n : nb)
      if (m[n] && !m[p]) m[p] = m[n];
    push(p);
  }
  for (auto& b : bucket) b.clear();
}

// Boundaries by 4 neighbours: a pixel whose left or upper neighbour holds another label (not the line
// value) takes the line value.
void boundLoop(uint8_t* m, int w, int h, uint8_t val) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t p = m[y * w + x];
      const bool left = x > 0 && m[y * w + x - 1] != val && m[y * w + x - 1] != p;
      const bool up = y > 0 && m[(y - 1) * w + x] != val && m[(y - 1) * w + x] != p;
      if (left || up) m[y * w + x] = val;
    }
}

void registerLoopCases() {
  if (auto f = wyqFunction<decltype(&wyqiSegmentWatershed_32f16u_C1IR)>("wyqiSegmentWatershed_32f16u_C1IR")) {
    auto q = wyqFunction<decltype(&wyqiSegmentWatershedGetBufferSize_32f16u_C1R)>("wyqiSegmentWatershedGetBufferSize_32f16u_C1R");
    struct Data {
      std::vector<float> relief;
      std::vector<uint16_t> seeds, marker;
      std::vector<Wyq8u> buf;
    };
    auto make = [](const ImageShape& s) {
      auto d = std::make_shared<Data>();
      const std::vector<Wyq8u> r = reliefImage(s.width, s.height);
      d->relief.assign(r.begin(), r.end());
      d->seeds = seedImage<uint16_t>(s.width, s.height);
      d->marker = d->seeds;
      return d;
    };
    // Not compared, as the 8u watersheds against the loop: wyq's lines and level relaxation, the loop's
    // plain flood, each in a marker image of its own.
    pair("SegmentWatershed_32f16u_level4", "loop",
         [=](size_t bytes) {
           const ImageShape s = shapeOf(bytes, 1);
           auto d = make(s);
           int32_t n = 0;
           q({s.width, s.height}, &n);
           d->buf.resize(n);
           return [=] {
             std::memcpy(d->marker.data(), d->seeds.data(), d->seeds.size() * 2);
             f(d->relief.data(), 4 * s.width, d->marker.data(), 2 * s.width, {s.width, s.height}, NormIdxL1, 2, d->buf.data());
           };
         },
         [=](size_t bytes) {
           const ImageShape s = shapeOf(bytes, 1);
           auto d = make(s);
           return [=] {
             std::memcpy(d->marker.data(), d->seeds.data(), d->seeds.size() * 2);
             floodLoop(d->relief.data(), d->marker.data(), s.width, s.height);
           };
         },
         imageSizes(1));
  }
  if (auto f = wyqFunction<decltype(&wyqiSegmentGradient_8u_C1IR)>("wyqiSegmentGradient_8u_C1IR")) {
    auto q = wyqFunction<decltype(&wyqiSegmentGradientGetBufferSize_8u_C1R)>("wyqiSegmentGradientGetBufferSize_8u_C1R");
    struct Data {
      std::vector<Wyq8u> relief, seeds, marker, buf;
    };
    auto make = [](const ImageShape& s) {
      auto d = std::make_shared<Data>();
      d->relief = reliefImage(s.width, s.height);
      d->seeds = seedImage<Wyq8u>(s.width, s.height);
      d->marker = d->seeds;
      return d;
    };
    // Not compared: wyq writes 255 on the outer rows and columns, which the loop leaves 0, and takes pixels of
    // one difference in its own order where the loop's buckets take them first in, first out (another label
    // where two regions reach a pixel at the same difference: 123 of the region's interior pixels, 6 % of
    // the whole 1920 x 1080 image's); each grows a marker image of its own.
    pair("SegmentGradient_8u_C1IR_L1", "loop",
         [=](size_t bytes) {
           const ImageShape s = shapeOf(bytes, 1);
           auto d = make(s);
           int32_t n = 0;
           q({s.width, s.height}, &n);
           d->buf.resize(n);
           return [=] {
             std::memcpy(d->marker.data(), d->seeds.data(), d->seeds.size());
             f(d->relief.data(), s.width, d->marker.data(), s.width, {s.width, s.height}, NormIdxL1, 0, d->buf.data());
           };
         },
         [=](size_t bytes) {
           const ImageShape s = shapeOf(bytes, 1);
           auto d = make(s);
           return [=] {
             std::memcpy(d->marker.data(), d->seeds.data(), d->seeds.size());
             growLoop(d->relief.data(), d->marker.data(), s.width, s.height);
           };
         },
         imageSizes(1));
  }
  if (auto f = wyqFunction<decltype(&wyqiBoundSegments_8u_C1IR)>("wyqiBoundSegments_8u_C1IR")) {
    // Labels of 32 x 32 cells.
    auto make = [](const ImageShape& s) {
      auto v = std::make_shared<std::vector<Wyq8u>>(static_cast<size_t>(s.width) * s.height);
      for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) (*v)[y * s.width + x] = static_cast<Wyq8u>(1 + (x / 32 + 7 * (y / 32)) % 200);
      return v;
    };
    // Both sides mark the boundaries in the first destination; on the cell pattern the loop's in-place scan
    // (a neighbour it has marked reads as the line value) gives the definition's result from the original
    // labels. The check's 67 x 37 image crosses two cell columns and one cell row.
    checkedPair(
        "BoundSegments_8u_C1IR_L1", "loop", 1,
        [=](const ImageShape& s) {
          auto v = make(s);
          return [=] {
            std::memcpy(dst(), v->data(), v->size());
            f(dst(), s.width, {s.width, s.height}, 255, NormIdxL1);
          };
        },
        [=](const ImageShape& s) {
          auto v = make(s);
          return [=] {
            std::memcpy(dst(), v->data(), v->size());
            boundLoop(dst(), s.width, s.height, 255);
          };
        },
        exactOn<Wyq8u>(), ImageShape{67, 37});
  }
}
const CaseSource kSegmentLoopCases(registerLoopCases);

}  // namespace
}  // namespace wyq::bench
