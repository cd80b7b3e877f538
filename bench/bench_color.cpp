// Colour benchmarks: the family sources in bench/color/ register their cases (colour models and luma-chroma
// decoders against OpenCV's cvtColor, one thread, or plain loops compiled for the build).
#include <cstdio>

#include "bench_support.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/core.hpp>
#endif

namespace wyq::bench {
namespace {

void registerColorCases() {
  for (int k = 0; k < 8; ++k) buffer(k);  // allocated and touched here, not in a case's first iteration
#ifdef WYQ_HAVE_OPENCV4
  std::printf("OpenCV %s, CPU features: %s\n", CV_VERSION, cv::getCPUFeaturesLine().c_str());
#endif
}

const CaseSource kColorCases(registerColorCases);

}  // namespace
}  // namespace wyq::bench
