// Marker watersheds of 8u reliefs (8u and 16u labels, priority queue and level flooding) against
// cv::watershed (CV_32S markers, the relief as a three-channel 8u image, one thread). Its lines and
// algorithm differ, so the results are not compared. The relief is a smooth pattern of basins with a seed
// in each; the markers are restored from a copy inside the timing on both sides.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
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

template <class L>
void watershedCase(const char* name, const char* fn, int flags, int norm) {
  auto f = wyqFunction<StatusCode (*)(const Wyq8u*, int32_t, L*, int32_t, Size2D, NormIndex, int32_t, Wyq8u*)>(fn);
  auto q = wyqFunction<decltype(&wyqiSegmentWatershedGetBufferSize_8u_C1R)>(
      sizeof(L) == 1 ? "wyqiSegmentWatershedGetBufferSize_8u_C1R" : "wyqiSegmentWatershedGetBufferSize_8u16u_C1R");
  if (!f || !q) return;
  vsOpenCv(name, fn, 1,
           [=](const ImageShape& s) {
             struct Data {
               std::vector<Wyq8u> relief, buf;
               std::vector<L> seeds, marker;
             };
             auto d = std::make_shared<Data>();
             const int w = s.width, h = s.height;
             d->relief.resize(w * h);
             d->seeds.assign(w * h, 0);
             for (int y = 0; y < h; ++y)
               for (int x = 0; x < w; ++x) {
                 d->relief[y * w + x] = reliefAt(x, y);
                 if (seedAt(x, y)) d->seeds[y * w + x] = static_cast<L>(1 + (x / 32 + y / 32) % 200);
               }
             d->marker = d->seeds;
             int32_t n = 0;
             q({w, h}, &n);
             d->buf.resize(n);
             return [=] {
               std::memcpy(d->marker.data(), d->seeds.data(), d->seeds.size() * sizeof(L));
               f(d->relief.data(), w, d->marker.data(), w * static_cast<int>(sizeof(L)), {w, h}, norm, flags,
                 d->buf.data());
             };
           },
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
           }));
}

void registerSegmentCases() {
  watershedCase<Wyq8u>("SegmentWatershed_8u_queue", "wyqiSegmentWatershed_8u_C1IR", 0x41, 1);
  watershedCase<Wyq8u>("SegmentWatershed_8u_level4", "wyqiSegmentWatershed_8u_C1IR", 0x42, 1);
  watershedCase<Wyq8u>("SegmentWatershed_8u_level8", "wyqiSegmentWatershed_8u_C1IR", 0x82, 0);
  watershedCase<Wyq16u>("SegmentWatershed_8u16u_queue", "wyqiSegmentWatershed_8u16u_C1IR", 0x41, 1);
  watershedCase<Wyq16u>("SegmentWatershed_8u16u_levelFM", "wyqiSegmentWatershed_8u16u_C1IR", 0x42, 3);
}
const CaseSource kSegmentCases(registerSegmentCases);

}  // namespace
}  // namespace wyq::bench
