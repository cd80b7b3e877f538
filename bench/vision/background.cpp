// Gaussian-mixture background model against cv::BackgroundSubtractorMOG2::apply (one thread, 8UC3 frames,
// 5 components, shadow detection on and off, the same parameters on both sides). Each iteration processes
// the next of four noisy frames of a scene with a moving block; the models are of the same kind, not of
// the same bits, so no result is compared.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "image/image_bench.h"
#include "wyq/wyqvision.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/video.hpp>
#endif

namespace wyq::bench {
namespace {

constexpr int kFrames = 4;

// The frames of a side, each at the shape's step: frame k a smooth scene with a little noise and a block
// that moves by 8 pixels a frame. They live in memory of the side's own, not in the shared source slots,
// which every later case in the process reads as its data.
using Frames = std::shared_ptr<const std::vector<uint8_t>>;
Frames frames(const ImageShape& s) {
  const size_t frameBytes = static_cast<size_t>(s.height) * static_cast<size_t>(s.step(3));
  auto all = std::make_shared<std::vector<uint8_t>>(kFrames * frameBytes);
  for (int k = 0; k < kFrames; ++k) {
    uint8_t* p = all->data() + k * frameBytes;
    uint32_t seed = 12345u + k;
    for (int y = 0; y < s.height; ++y) {
      uint8_t* r = p + static_cast<size_t>(y) * s.step(3);
      for (int x = 0; x < s.width; ++x) {
        seed = seed * 1664525u + 1013904223u;
        const int noise = static_cast<int>(seed >> 29) - 4;
        const bool block = x >= 8 * k && x < 8 * k + s.width / 4 && y < s.height / 3;
        for (int c = 0; c < 3; ++c) {
          const int v = block ? 230 - 60 * c : (x + 2 * y + 40 * c) % 200 + 20 + noise;
          r[3 * x + c] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
        }
      }
    }
  }
  return all;
}
inline const uint8_t* frameOf(const Frames& f, const ImageShape& s, int k) {
  return f->data() + static_cast<size_t>(k) * static_cast<size_t>(s.height) * static_cast<size_t>(s.step(3));
}

FGMMModel model(bool shadows) {
  FGMMModel m{};
  m.historyLength = 500;
  m.componentCount = 5;
  m.initialVariance = 15.0f;
  m.minVariance = 4.0f;
  m.maxVariance = 75.0f;
  m.backgroundThreshold = 16.0f;
  m.backgroundWeight = 0.9f;
  m.matchThreshold = 9.0f;
  m.complexityPrior = 0.05f;
  m.shadowValue = 127;
  m.shadowDetect = shadows ? 1 : 0;
  m.shadowRatio = 0.5f;
  return m;
}

void gmmCase(bool shadows) {
  // Not compared: the models are of the same kind with other update rules (OpenCV's variance and weight
  // updates, its shadow test and component ordering are its own), so their foreground masks need not agree
  // at any pixel the models see differently; OpenCV's mask is a matrix of its own, wyq's the first
  // destination.
  vsOpenCv(std::string("FGMMForeground_8u_C3R/5/") + (shadows ? "shadows" : "noshadows"), "wyqiFGMMForeground_8u_C3R", 3,
           [=](const ImageShape& s) {
             const Frames in = frames(s);
             int32_t size = 0;
             wyqFunction<decltype(&wyqiFGMMGetBufferSize_8u_C3R)>("wyqiFGMMGetBufferSize_8u_C3R")({s.width, s.height}, 5,
                                                                                                   &size);
             auto block = std::make_shared<std::vector<Wyq8u>>(size);
             const FGMMModel m = model(shadows);
             FGMMState* st = reinterpret_cast<FGMMState*>(block->data());
             wyqFunction<decltype(&wyqiFGMMInit_8u_C3R)>("wyqiFGMMInit_8u_C3R")({s.width, s.height}, 5, &m, st);
             auto k = std::make_shared<int>(0);
             const auto fg = wyqFunction<decltype(&wyqiFGMMForeground_8u_C3R)>("wyqiFGMMForeground_8u_C3R");
             return [=, keep = block] {  // the state's block lives as long as the case
               const int f = (*k = (*k + 1) % kFrames);
               fg(frameOf(in, s, f), s.step(3), dst(), s.step(1), {s.width, s.height}, st, nullptr, -1.0);
             };
           },
           WYQ_CV([=](const ImageShape& s) {
             const Frames in = frames(s);
             cv::Ptr<cv::BackgroundSubtractorMOG2> mog = cv::createBackgroundSubtractorMOG2(500, 16.0, shadows);
             mog->setNMixtures(5);
             mog->setVarInit(15.0);
             mog->setVarMin(4.0);
             mog->setVarMax(75.0);
             mog->setComplexityReductionThreshold(0.05);
             auto k = std::make_shared<int>(0);
             auto fg = std::make_shared<cv::Mat>(s.height, s.width, CV_8UC1);
             return [=] {
               const int f = (*k = (*k + 1) % kFrames);
               mog->apply(mat(s, CV_8UC3, 3, const_cast<uint8_t*>(frameOf(in, s, f))), *fg, -1.0);
             };
           }));
}

void registerBackgroundCases() {
  gmmCase(false);
  gmmCase(true);
}

const CaseSource kBackgroundCases(registerBackgroundCases);

}  // namespace
}  // namespace wyq::bench
