// What the image benchmark sources share: the three shapes a case runs at, the buffers of its operands, and
// the registration of a case against OpenCV (one thread).
//
// Image cases run at three shapes: a 64 x 64 region of a 1920-wide image (rows 1920 pixels apart, per-row
// costs show), a whole 640 x 480 image and a whole 1920 x 1080 image (packed rows). A case's size is the
// bytes of its main image operand.
#ifndef WYQ_BENCH_IMAGE_IMAGE_BENCH_H
#define WYQ_BENCH_IMAGE_IMAGE_BENCH_H

#include <cstdlib>
#include <map>
#include <string>

#include "bench_support.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/core.hpp>
#endif

namespace wyq::bench {

// The shape a case's size stands for: the region or the whole image, and the byte steps of operands of
// pixelBytes bytes.
struct ImageShape {
  int width, height;
  int step(int pixelBytes) const { return (width == 64 ? 1920 : width) * pixelBytes; }
};
constexpr ImageShape kRegion{64, 64}, kVga{640, 480}, kWhole{1920, 1080};
inline size_t bytesOf(const ImageShape& s, int pixelBytes) {
  return static_cast<size_t>(s.width) * static_cast<size_t>(s.height) * static_cast<size_t>(pixelBytes);
}
inline Sizes imageSizes(int pixelBytes) {
  return {bytesOf(kRegion, pixelBytes), bytesOf(kVga, pixelBytes), bytesOf(kWhole, pixelBytes)};
}
// The start-up check of a checked case runs at kCheck, packed rows of 37 pixels (a tail at every vector
// width) by 19, inside the check slots at every pixel size up to 32 bytes and enlargements up to 2x.
constexpr ImageShape kCheck{37, 19};
inline ImageShape shapeOf(size_t bytes, int pixelBytes) {
  if (forCheck(bytes)) return kCheck;
  if (bytes == bytesOf(kRegion, pixelBytes)) return kRegion;
  return bytes == bytesOf(kVga, pixelBytes) ? kVga : kWhole;
}

// Check data of pixel values 0 ... 255 held as T, for cases whose sums of products of the general check
// data's full-range reals would overflow single precision (matching, convolution through the FFT), or whose
// difference from the rival means something only on image data.
template <class T>
void fillPixels(uint8_t* p, size_t bytes, int slot, bool) {
  fillXorshift<T>(p, bytes, slot, [](uint64_t x) { return static_cast<T>(x % 256); });
}

// A rival that computes another result (other weights, another window, another order of sums) on pixels
// 0 ... 255 held as In, the outputs compared as Out: the check allows `tolerance`, and the rows say how far
// apart the sides are there, so that a row below its line shows the size of the difference beside its ratio.
template <class Out, class In = Out>
Verify pixelsApart(double tolerance) {
  return withFill(differentOn<Out, In>(tolerance), &fillPixels<In>);
}
// Float outputs of sources of T (matching, convolution through the FFT: other summation orders).
template <class T>
Verify pixelsWithin(double tolerance) {
  return pixelsApart<float, T>(tolerance);
}

// The bytes from a shape's first pixel to the end of its last row, the shape a case's size gives for
// SrcBytes-byte source pixels, at the step of OutBytes-byte output pixels: what a case writes at dst() when
// its output has the source's shape (or a smaller one at the same step), in pixels of its own size.
template <int SrcBytes, int OutBytes = SrcBytes>
size_t outputSpan(size_t bytes) {
  const ImageShape s = shapeOf(bytes, SrcBytes);
  return static_cast<size_t>(s.height - 1) * static_cast<size_t>(s.step(OutBytes)) +
         static_cast<size_t>(s.width) * OutBytes;
}
// A destination of at most four times the case's bytes (an enlargement by up to two each way, the case's
// size being its source's): what lies past the output's end neither side writes.
inline size_t fourTimes(size_t bytes) { return 4 * bytes; }
using SpanFn = size_t (*)(size_t);
inline SpanFn imageSpanOf(int pixelBytes) {
  switch (pixelBytes) {
    case 1: return &outputSpan<1>;
    case 2: return &outputSpan<2>;
    case 3: return &outputSpan<3>;
    case 4: return &outputSpan<4>;
    case 6: return &outputSpan<6>;
    case 8: return &outputSpan<8>;
    case 12: return &outputSpan<12>;
    case 16: return &outputSpan<16>;
  }
  std::abort();
}

// The check of a case whose results are Count doubles at dst() (means, deviations, norms), from sources of
// T: exact, unless `different` names the case with the largest difference it allows; then each row says how
// far apart the sides are on its own data (the sums of a whole image take other groupings than the check's).
template <int Count>
size_t resultsBytes(size_t) {
  return Count * sizeof(double);
}
template <class T, int Count>
Verify resultCheck(const std::map<std::string, double>& different, const std::string& name) {
  const auto d = different.find(name);
  if (d == different.end()) return exactOn<T>();
  return onEachRow(differentOn<double, T>(d->second), &resultsBytes<Count>);
}

// The same, and each row also says how far apart the sides are on its own data (Verify::eachRow): the
// output spans the shape at its step (outputSpan), or with pixelBytes 0 packed rows within the case's bytes.
template <class T>
Verify pixelsApartEachRow(double tolerance, int pixelBytes) {
  return onEachRow(pixelsApart<T>(tolerance), pixelBytes ? imageSpanOf(pixelBytes) : nullptr);
}

inline uint8_t* src(int k = 0) { return buffer(k); }
inline uint8_t* dst(int k = 0) { return buffer(kFirstDestination + k); }

#ifdef WYQ_HAVE_OPENCV4
inline cv::Mat mat(const ImageShape& s, int type, int pixelBytes, uint8_t* p) {
  return cv::Mat(s.height, s.width, type, p, static_cast<size_t>(s.step(pixelBytes)));
}
#endif

// A case whose rival's output cannot be compared with wyq's, registered without a check (the case says why).
template <class Wyq, class Rival>
inline void pair(const std::string& name, const std::string& rival, Wyq wyq, Rival r, Sizes sizes) {
  registerPair(name, rival, wyq, r, Verify{}, sizes);
}

// A case of pixelBytes-byte pixels against any rival: wyq(shape) and rival(shape) return the callables, and
// `verify` asks for the start-up check at kCheck.
template <class Wyq, class Rival>
inline void vsRival(const std::string& name, const std::string& rival, int pixelBytes, Wyq wyq, Rival r,
                    const Verify& verify) {
  registerPair(
      name, rival, [=](size_t bytes) { return wyq(shapeOf(bytes, pixelBytes)); },
      [=](size_t bytes) { return r(shapeOf(bytes, pixelBytes)); }, verify, imageSizes(pixelBytes));
}

// Registers a case against OpenCV: wyq(shape) and cv(shape) return the callables; `verify` asks for the
// start-up check at kCheck.
template <class Wyq, class Cv>
inline void vsOpenCv(const std::string& name, const char* wyqName, int pixelBytes, Wyq wyq, Cv cv,
                     const Verify& verify = Verify{}, Sizes sizes = {}) {
  if (!wyqSymbol(wyqName)) return;
#ifdef WYQ_HAVE_OPENCV4
  cv::setNumThreads(1);
  registerPair(
      name, "opencv", [=](size_t bytes) { return wyq(shapeOf(bytes, pixelBytes)); },
      [=](size_t bytes) { return cv(shapeOf(bytes, pixelBytes)); }, verify,
      sizes.empty() ? imageSizes(pixelBytes) : sizes);
#else
  (void)wyq;
  (void)cv;
  (void)verify;
  (void)sizes;
  skip(name, "OpenCV (pkg-config opencv4) was not found at configure time");
#endif
}

#ifdef WYQ_HAVE_OPENCV4
#define WYQ_CV(...) __VA_ARGS__
constexpr int kCv8u = CV_8U, kCv32f = CV_32F;
#else
#define WYQ_CV(...) [](const ImageShape&) { return [] {}; }
constexpr int kCv8u = 0, kCv32f = 0;
#endif

}  // namespace wyq::bench

#endif
