// The fixed 8 x 8 DCT in single precision against cv::dct on 8 x 8 matrices (one thread): the operand is
// a run of contiguous 64-float blocks, as many as the region (64 x 64) or the whole image (1920 x 1080)
// holds, each transformed on its own into the destination.
#include <string>

#include "bench_support.h"
#include "image/image_bench.h"
#include "wyq/wyqimage.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/core.hpp>
#endif

namespace wyq::bench {

namespace {

#ifdef WYQ_HAVE_OPENCV4

void dct8x8(bool fwd) {
  using Fn = decltype(&wyqiDCT8x8Fwd_32f_C1);
  const char* wyqName = fwd ? "wyqiDCT8x8Fwd_32f_C1" : "wyqiDCT8x8Inv_32f_C1";
  const auto fn = wyqFunction<Fn>(wyqName);
  if (!fn) return;
  constexpr int px = 4;
  auto blocks = [](const ImageShape& s) { return s.width * s.height / 64; };
  auto wyq = [=](const ImageShape& s) {
    const float* a = reinterpret_cast<const float*>(src(0));
    float* o = reinterpret_cast<float*>(dst());
    const int n = blocks(s);
    return [=] {
      for (int b = 0; b < n; ++b) fn(a + 64 * b, o + 64 * b);
    };
  };
  auto cv = [=](const ImageShape& s) {
    float* a = reinterpret_cast<float*>(src(0));
    float* o = reinterpret_cast<float*>(dst());
    const int n = blocks(s), flags = fwd ? 0 : cv::DCT_INVERSE;
    return [=] {
      for (int b = 0; b < n; ++b) {
        const cv::Mat in(8, 8, CV_32F, a + 64 * b);
        cv::Mat out(8, 8, CV_32F, o + 64 * b);
        cv::dct(in, out, flags);
      }
    };
  };
  vsOpenCv(fwd ? "DCT8x8Fwd_32f_C1" : "DCT8x8Inv_32f_C1", wyqName, px, wyq, cv);
}

void registerDct8x8Cases() {
  dct8x8(true);
  dct8x8(false);
}

#else

void registerDct8x8Cases() { skip("8 x 8 DCT", "OpenCV (pkg-config opencv4) was not found at configure time"); }

#endif

}  // namespace

const CaseSource kDct8x8Cases(registerDct8x8Cases);

}  // namespace wyq::bench
