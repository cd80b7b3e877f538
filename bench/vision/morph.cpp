// Flat-mask dilation and erosion against cv::dilate and cv::erode (BORDER_REPLICATE, the region isolated,
// one thread): rectangles 3 x 3, 5 x 5 and 15 x 15 (the separable path) and a 3 x 3 cross and a 7 x 7
// ellipse (the masked path), on 8u C1, C3, C4, 16u, 16s and 32f C1, C3, C4, at the 64 x 64 region and the
// whole 1920 x 1080 image; and the composites (opening, closing, top-hat, black-hat, gradient) against
// cv::morphologyEx. The spec and buffer are made once per run, outside the timing. Minimum and maximum
// over the same cells with the same border are exact, and so are the composites' differences (of integers
// saturated, of floats rounded once), so every case is checked to the byte on the full-range check data.
#include <cstdint>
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

// One structuring element to time: w and h give the mask's size in cells, and name ends the case's
// name. Both sides build their element from the same three values, so a new entry needs no other
// change.
struct Shape {
  const char* name;
  int w, h;
  int cvShape;  // cv::MORPH_RECT 0, MORPH_CROSS 1, MORPH_ELLIPSE 2
};
constexpr Shape kShapes[] = {{"rect3", 3, 3, 0}, {"rect5", 5, 5, 0}, {"rect15", 15, 15, 0}, {"cross3", 3, 3, 1},
                             {"ellipse7", 7, 7, 2}};

// The mask bytes of a shape, the same cells as the rival's structuring element.
std::vector<Wyq8u> maskOf(const Shape& k) {
  // Rows are packed without padding, so rect15 takes 225 bytes. The mask starts as a full
  // rectangle, and OpenCV's element, when built in, then overwrites each cell.
  std::vector<Wyq8u> m(static_cast<size_t>(k.w) * k.h, 1);
#ifdef WYQ_HAVE_OPENCV4
  cv::Mat e = cv::getStructuringElement(k.cvShape, cv::Size(k.w, k.h));
  // Copied cell by cell because the mask is indexed as y * k.w + x whatever the Mat's own row
  // step: for ellipse7, x = 2 and y = 3 lands at 3 * 7 + 2 = 23.
  for (int y = 0; y < k.h; ++y)
    for (int x = 0; x < k.w; ++x) m[y * k.w + x] = e.at<uint8_t>(y, x);
#endif
  return m;
}

// Storage for one prepared case. The timed closure holds it through a shared_ptr, so the bytes
// outlive the preparing lambda. Neither vector may be resized after init, as the spec is built in
// place in those bytes.
struct Prepared {
  std::vector<uint8_t> spec, buf;
};

// Dilation and erosion share this signature for a given T, which lets one loop body in flatCases
// call either through f.
template <class T>
using FlatL = StatusCode (*)(const T*, intptr_t, T*, intptr_t, Size2D_L, BorderWord, const T*, const MorphSpecL*, Wyq8u*);

template <class T>
void flatCases(const char* layout, ElemType code, int ch, int cvType, const char* dilateName, const char* erodeName) {
  // The erosion helpers prepare the dilation cases too: both operations take the same MorphSpecL,
  // so the three functions are looked up once, and without any one of them no case is registered.
  auto getSpec = wyqFunction<decltype(&wyqiErodeGetSpecSize_L)>("wyqiErodeGetSpecSize_L");
  auto getBuf = wyqFunction<decltype(&wyqiErodeGetBufferSize_L)>("wyqiErodeGetBufferSize_L");
  auto init = wyqFunction<decltype(&wyqiErodeInit_L)>("wyqiErodeInit_L");
  if (!getSpec || !getBuf || !init) return;
  // Bytes per pixel across all channels, for example 3 * 4 = 12 for 32f C3. The row steps on both
  // sides are derived from it.
  const int pixelBytes = ch * static_cast<int>(sizeof(T));
  for (int op = 0; op < 2; ++op) {
    const char* name = op == 0 ? dilateName : erodeName;
    auto f = wyqFunction<FlatL<T>>(name);
    // A missing function drops only its own operation; the other one is still registered.
    if (!f) continue;
    for (const Shape& k : kShapes) {
      const std::string caseName = std::string(op == 0 ? "Dilate_" : "Erode_") + layout + "_" + k.name;
      vsOpenCv(caseName, name, pixelBytes,
               [=](const ImageShape& s) {
                 // This outer lambda is the untimed preparation and returns the closure that is
                 // timed. Captures are by value, so k is a copy of the Shape and stays valid after
                 // the loops end.
                 auto p = std::make_shared<Prepared>();
                 intptr_t specSize = 0, bufSize = 0;
                 // Sizes must be queried before the vectors are allocated and init fills the spec.
                 // Here the spec size depends on region and mask alone, while the buffer size also
                 // needs the element type and channel count.
                 getSpec({s.width, s.height}, {k.w, k.h}, &specSize);
                 getBuf({s.width, s.height}, {k.w, k.h}, code, ch, &bufSize);
                 p->spec.resize(specSize);
                 p->buf.resize(bufSize);
                 // The mask lives only until preparation returns; the timed call receives the spec
                 // and the buffer, not these bytes.
                 const std::vector<Wyq8u> m = maskOf(k);
                 init({s.width, s.height}, m.data(), {k.w, k.h}, reinterpret_cast<MorphSpecL*>(p->spec.data()));
                 return [=] {
                   // The null argument is the border value, which replication has no use for
                   // because outside pixels repeat the nearest edge pixel.
                   f(reinterpret_cast<const T*>(src()), s.step(pixelBytes), reinterpret_cast<T*>(dst()), s.step(pixelBytes),
                     {s.width, s.height}, BorderRepl, nullptr, reinterpret_cast<const MorphSpecL*>(p->spec.data()),
                     p->buf.data());
                 };
               },
               WYQ_CV([=](const ImageShape& s) {
                 cv::Mat a = mat(s, cvType, pixelBytes, src());
                 // Source and destination get the same size and cvType, so OpenCV finds b already
                 // fitting and writes into it. With a mismatch it would allocate a new image, and
                 // the result would never reach dst().
                 cv::Mat b = mat(s, cvType, pixelBytes, dst());
                 cv::Mat e = cv::getStructuringElement(k.cvShape, cv::Size(k.w, k.h));
                 return [=]() mutable {
                   // Point(-1, -1) puts the anchor at the element's centre, and the 1 after it is
                   // the iteration count, so a single pass is timed.
                   if (op == 0)
                     cv::dilate(a, b, e, cv::Point(-1, -1), 1, cv::BORDER_REPLICATE | cv::BORDER_ISOLATED);
                   else
                     cv::erode(a, b, e, cv::Point(-1, -1), 1, cv::BORDER_REPLICATE | cv::BORDER_ISOLATED);
                 };
               }),
               exactOn<T>());
    }
  }
}

// Differs from FlatL in the spec type: the composites take a MorphSpecPairL, so a spec made for
// one family cannot be passed to the other without a cast.
template <class T>
using CompositeL = StatusCode (*)(const T*, intptr_t, T*, intptr_t, Size2D_L, BorderWord, const T*,
                                  const MorphSpecPairL*, Wyq8u*);

// The composites against cv::morphologyEx: 3 x 3 and 5 x 5 rectangles and a 5 x 5 ellipse.
template <class T>
void compositeCases(const char* layout, const char* tn, ElemType code, int ch, int cvType) {
  // These queries are separate from those in flatCases. The spec size query and init also take the
  // element type and channel count here.
  auto getSpec = wyqFunction<decltype(&wyqiMorphGetSpecSize_L)>("wyqiMorphGetSpecSize_L");
  auto getBuf = wyqFunction<decltype(&wyqiMorphGetBufferSize_L)>("wyqiMorphGetBufferSize_L");
  auto init = wyqFunction<decltype(&wyqiMorphInit_L)>("wyqiMorphInit_L");
  if (!getSpec || !getBuf || !init) return;
  static const Shape kComposite[] = {{"rect3", 3, 3, 0}, {"rect5", 5, 5, 0}, {"ellipse5", 5, 5, 2}};
  // The order is shared with kCv below: op indexes both arrays, so an operation added or moved in
  // one must be changed in the other, along with the loop's bound of 5.
  static const char* const kOps[] = {"Open", "Close", "Tophat", "Blackhat", "Gradient"};
  const int pixelBytes = ch * static_cast<int>(sizeof(T));
  for (int op = 0; op < 5; ++op) {
    // Builds the name to look up: op 2 with tn "8u_C3" gives "wyqiMorphTophat_8u_C3R_L", while the
    // case itself is called "MorphTophat_8u_C3_rect3" for the first shape.
    const std::string name = std::string("wyqiMorph") + kOps[op] + "_" + tn + "R_L";
    auto f = wyqFunction<CompositeL<T>>(name.c_str());
    if (!f) continue;
    for (const Shape& k : kComposite) {
      const std::string caseName = std::string("Morph") + kOps[op] + "_" + layout + "_" + k.name;
      vsOpenCv(caseName, name.c_str(), pixelBytes,
               [=](const ImageShape& s) {
                 // The same preparation as in flatCases, with one spec and one work buffer per
                 // case that each timed run uses again.
                 auto p = std::make_shared<Prepared>();
                 intptr_t specSize = 0, bufSize = 0;
                 getSpec({s.width, s.height}, {k.w, k.h}, code, ch, &specSize);
                 getBuf({s.width, s.height}, {k.w, k.h}, code, ch, &bufSize);
                 p->spec.resize(specSize);
                 p->buf.resize(bufSize);
                 const std::vector<Wyq8u> m = maskOf(k);
                 init({s.width, s.height}, m.data(), {k.w, k.h}, code, ch,
                      reinterpret_cast<MorphSpecPairL*>(p->spec.data()));
                 return [=] {
                   f(reinterpret_cast<const T*>(src()), s.step(pixelBytes), reinterpret_cast<T*>(dst()),
                     s.step(pixelBytes), {s.width, s.height}, BorderRepl, nullptr,
                     reinterpret_cast<const MorphSpecPairL*>(p->spec.data()), p->buf.data());
                 };
               },
               WYQ_CV([=](const ImageShape& s) {
                 cv::Mat a = mat(s, cvType, pixelBytes, src());
                 cv::Mat b = mat(s, cvType, pixelBytes, dst());
                 cv::Mat e = cv::getStructuringElement(k.cvShape, cv::Size(k.w, k.h));
                 static const int kCv[] = {cv::MORPH_OPEN, cv::MORPH_CLOSE, cv::MORPH_TOPHAT, cv::MORPH_BLACKHAT,
                                           cv::MORPH_GRADIENT};
                 // Picked during preparation, so the timed closure carries a plain int and does no
                 // table lookup.
                 const int cvOp = kCv[op];
                 return [=]() mutable {
                   cv::morphologyEx(a, b, cvOp, e, cv::Point(-1, -1), 1,
                                    cv::BORDER_REPLICATE | cv::BORDER_ISOLATED);
                 };
               }),
               exactOn<T>());
    }
  }
}

#ifdef WYQ_HAVE_OPENCV4
constexpr int kC1 = CV_8UC1, kC3 = CV_8UC3, kC4 = CV_8UC4, k16u = CV_16UC1, k16s = CV_16SC1, kF1 = CV_32FC1,
              kF3 = CV_32FC3, kF4 = CV_32FC4;
#else
// Without OpenCV these zeros only let the registration calls below compile unchanged.
constexpr int kC1 = 0, kC3 = 0, kC4 = 0, k16u = 0, k16s = 0, kF1 = 0, kF3 = 0, kF4 = 0;
#endif

// The arguments of a call must agree with each other: T fixes the pixel size and the pointer type,
// code and the channel count go to the size queries, the cv type describes the same memory to
// OpenCV, and the names select functions that are called with T's signature. The compiler cannot
// check a name against T.
void registerMorphCases() {
  flatCases<Wyq8u>("8u_C1", 1, 1, kC1, "wyqiDilate_8u_C1R_L", "wyqiErode_8u_C1R_L");
  flatCases<Wyq8u>("8u_C3", 1, 3, kC3, "wyqiDilate_8u_C3R_L", "wyqiErode_8u_C3R_L");
  flatCases<Wyq8u>("8u_C4", 1, 4, kC4, "wyqiDilate_8u_C4R_L", "wyqiErode_8u_C4R_L");
  flatCases<Wyq16u>("16u_C1", 5, 1, k16u, "wyqiDilate_16u_C1R_L", "wyqiErode_16u_C1R_L");
  flatCases<Wyq16s>("16s_C1", 7, 1, k16s, "wyqiDilate_16s_C1R_L", "wyqiErode_16s_C1R_L");
  flatCases<Wyq32f>("32f_C1", 13, 1, kF1, "wyqiDilate_32f_C1R_L", "wyqiErode_32f_C1R_L");
  flatCases<Wyq32f>("32f_C3", 13, 3, kF3, "wyqiDilate_32f_C3R_L", "wyqiErode_32f_C3R_L");
  flatCases<Wyq32f>("32f_C4", 13, 4, kF4, "wyqiDilate_32f_C4R_L", "wyqiErode_32f_C4R_L");
  // The first string goes into the case name and the second into the function name; they are equal
  // in all six calls.
  compositeCases<Wyq8u>("8u_C1", "8u_C1", 1, 1, kC1);
  compositeCases<Wyq8u>("8u_C3", "8u_C3", 1, 3, kC3);
  compositeCases<Wyq16u>("16u_C1", "16u_C1", 5, 1, k16u);
  compositeCases<Wyq16s>("16s_C1", "16s_C1", 7, 1, k16s);
  compositeCases<Wyq32f>("32f_C1", "32f_C1", 13, 1, kF1);
  compositeCases<Wyq32f>("32f_C4", "32f_C4", 13, 4, kF4);
}

// Constructing this object hands registerMorphCases to CaseSource; nothing else here refers to
// that function.
const CaseSource kMorphCases(registerMorphCases);

}  // namespace
}  // namespace wyq::bench
