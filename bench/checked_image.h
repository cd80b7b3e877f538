// Image cases whose rival computes the same result, or a result that differs by a stated amount: the
// start-up check runs both sides on a small image of its own shape (the check slots are 64 KiB, far below
// the whole image), then the timed runs use the region and the whole image of image/image_bench.h.
#ifndef WYQ_BENCH_CHECKED_IMAGE_H
#define WYQ_BENCH_CHECKED_IMAGE_H

#include <string>

#include "bench_support.h"
#include "image/image_bench.h"

namespace wyq::bench {

// The check's image: odd sides, so that vector tails and both edge columns and rows take part; packed rows,
// so that an image of up to 16-byte pixels, and outputs of a row and a column more, fit in one check slot.
constexpr ImageShape kCheckShape{45, 23};

// The shape a size stands for, the check's size included (`check`: kCheckShape unless a case needs sides of
// some multiple).
inline ImageShape checkedShapeOf(size_t bytes, int pixelBytes, ImageShape check = kCheckShape) {
  return forCheck(bytes) ? check : shapeOf(bytes, pixelBytes);
}

// A case of two sides over image shapes (factories of ImageShape) with the start-up check `verify`.
template <class Wyq, class Rival>
void checkedPair(const std::string& name, const std::string& rival, int pixelBytes, Wyq wyq, Rival r,
                 const Verify& verify, ImageShape check = kCheckShape) {
  registerPair(
      name, rival, [=](size_t bytes) { return wyq(checkedShapeOf(bytes, pixelBytes, check)); },
      [=](size_t bytes) { return r(checkedShapeOf(bytes, pixelBytes, check)); }, verify,
      imageSizes(pixelBytes));
}

// The same against OpenCV (one thread), as vsOpenCv does without the check.
template <class Wyq, class Cv>
void checkedVsOpenCv(const std::string& name, const char* wyqName, int pixelBytes, Wyq wyq, Cv cv,
                     const Verify& verify, ImageShape check = kCheckShape) {
  if (!wyqSymbol(wyqName)) return;
#ifdef WYQ_HAVE_OPENCV4
  cv::setNumThreads(1);
  checkedPair(name, "opencv", pixelBytes, wyq, cv, verify, check);
#else
  (void)check;
  (void)pixelBytes;
  (void)wyq;
  (void)cv;
  (void)verify;
  skip(name, "OpenCV (pkg-config opencv4) was not found at configure time");
#endif
}

}  // namespace wyq::bench

#endif
