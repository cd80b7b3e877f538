// Image benchmarks: copies, fills, masked forms, plane copies, channel extraction and insertion, constant
// borders and channel duplication against OpenCV (one thread), contiguous copies and fills against the C
// library, bit-plane conversions against plain loops compiled for the build.
//
// Shapes and the OpenCV registration are those of image/image_bench.h.
#include <cstdio>
#include <cstring>
#include <string>

#include "bench_support.h"
#include "checked_image.h"
#include "image/image_bench.h"
#include "wyq/wyqimage.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace wyq::bench {

namespace {

// A mask with about half of its bytes set, in slot 3 (a source slot, rewritten once here).
const uint8_t* mask() {
  // A function-local static, so the fill runs on the first call and later calls return the same
  // pointer. After that call slot 3 holds the mask, so a case that used it as an ordinary source
  // would read just 0x00 and 0xFF.
  static const uint8_t* m = [] {
    uint8_t* p = buffer(3);
    // The product is taken in size_t and bit 13 of it decides the byte. The multiplier is odd, so
    // the low 14 bits run through all 16384 values before repeating, and exactly half of the bytes
    // in such a stretch are set. The bytes come in short runs: byte 0 is clear, 1 to 5 are set, 6
    // to 10 are clear.
    for (size_t i = 0; i < size_t{1920} * 1080; ++i) p[i] = ((i * 2654435761u) >> 13) & 1 ? 0xFF : 0;
    return p;
  }();
  return m;
}

using Copy8u = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u*, int32_t, Size2D);
using Copy32f = StatusCode (*)(const Wyq32f*, int32_t, Wyq32f*, int32_t, Size2D);
using CopyMask8u = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u*, int32_t, Size2D, const Wyq8u*, int32_t);

// Registers the unmasked copies from a table, then the masked ones from a list of names. The outer
// lambda of a case prepares one image shape, and the lambda it returns holds the call to be timed.
void copies() {
  // One row per entry point; the two tables below must list the same names and pixel sizes,
  // whichever is compiled.
  struct Case {
    const char* name;
    // Bytes per pixel, not channels: three floats make 12.
    int px;
    // The OpenCV matrix type that matches px.
    int type;
  };
#ifdef WYQ_HAVE_OPENCV4
  const Case cases[] = {{"wyqiCopy_8u_C1R", 1, CV_8UC1}, {"wyqiCopy_8u_C3R", 3, CV_8UC3},
                        {"wyqiCopy_8u_C4R", 4, CV_8UC4}, {"wyqiCopy_32f_C3R", 12, CV_32FC3}};
#else
  // The CV_ type constants come from OpenCV's headers, so without them the type column is filled
  // with 0.
  const Case cases[] = {{"wyqiCopy_8u_C1R", 1, 0}, {"wyqiCopy_8u_C3R", 3, 0}, {"wyqiCopy_8u_C4R", 4, 0},
                        {"wyqiCopy_32f_C3R", 12, 0}};
#endif
  for (const Case& c : cases) {
    const auto fn = wyqFunction<Copy8u>(c.name);
    const int px = c.px;
    const int type = c.type;
    (void)type;
    // Skipping four characters drops the "wyqi" prefix, so wyqiCopy_8u_C1R is reported as
    // Copy_8u_C1R.
    checkedVsOpenCv(std::string(c.name + 4), c.name, px,
             [=](const ImageShape& s) {
               return [=] { fn(src(), s.step(px), dst(), s.step(px), {s.width, s.height}); };
             },
             WYQ_CV([=](const ImageShape& s) {
               // The matrix headers are built here, outside the returned lambda, so the rival's
               // timing doesn't include them. The type and size of b must equal those of a: copyTo
               // reallocates a destination that differs, and its output would then miss the
               // destination slot.
               cv::Mat a = mat(s, type, px, src()), b = mat(s, type, px, dst());
               return [=]() mutable { a.copyTo(b); };
             }), exactOn<Wyq8u>());
  }
  for (const char* name : {"wyqiCopy_8u_C1MR", "wyqiCopy_8u_C3MR"}) {
    const auto fn = wyqFunction<CopyMask8u>(name);
    // Counting from 0, "wyqiCopy_8u_C" takes positions 0 to 12, so the digit is at 13. A name with
    // a longer type tag, such as 16u, would move it.
    const int px = name[13] == '1' ? 1 : 3;  // the channel count's digit
    checkedVsOpenCv(std::string(name + 4), name, px,
             [=](const ImageShape& s) {
               // Fetched before the returned lambda is made, so neither the fill nor the check of
               // the static falls into the timed call.
               const uint8_t* m = mask();
               // The mask has one byte per pixel whatever the image's channel count, hence its own
               // step of s.step(1) beside s.step(px).
               return [=] { fn(src(), s.step(px), dst(), s.step(px), {s.width, s.height}, m, s.step(1)); };
             },
             WYQ_CV([=](const ImageShape& s) {
               // The cast drops const because a cv::Mat header takes a plain pointer to its data;
               // the mask is just read through it.
               cv::Mat a = mat(s, px == 1 ? CV_8UC1 : CV_8UC3, px, src()), b = mat(s, px == 1 ? CV_8UC1 : CV_8UC3, px, dst()),
                       m = mat(s, CV_8UC1, 1, const_cast<uint8_t*>(mask()));
               // OpenCV leaves a pixel alone where the mask is 0, so the final image depends on
               // what the destination held before the call as well as on the source.
               return [=]() mutable { a.copyTo(b, m); };
             }), exactOn<Wyq8u>());
  }
}

// Registers constant fills, plain and masked. They read no source image, so just the destination,
// the value and, for the masked forms, the mask take part. The value must be written identically
// on both sides of a pair, since the results are compared.
void fills() {
  if (auto fn = wyqFunction<decltype(&wyqiSet_8u_C1R)>("wyqiSet_8u_C1R"))
    checkedVsOpenCv("Set_8u_C1R", "wyqiSet_8u_C1R", 1,
             [=](const ImageShape& s) { return [=] { fn(0x5A, dst(), s.step(1), {s.width, s.height}); }; },
             WYQ_CV([](const ImageShape& s) {
               cv::Mat b = mat(s, CV_8UC1, 1, dst());
               // setTo is a non-const member and a lambda's copies are const by default, so this
               // lambda has to be mutable.
               return [=]() mutable { b.setTo(cv::Scalar(0x5A)); };
             }), exactOn<Wyq8u>());
  if (auto fn = wyqFunction<decltype(&wyqiSet_8u_C3R)>("wyqiSet_8u_C3R"))
    checkedVsOpenCv("Set_8u_C3R", "wyqiSet_8u_C3R", 3,
             [=](const ImageShape& s) {
               return [=] {
                 const Wyq8u v[3] = {1, 2, 3};
                 fn(v, dst(), s.step(3), {s.width, s.height});
               };
             },
             WYQ_CV([](const ImageShape& s) {
               cv::Mat b = mat(s, CV_8UC3, 3, dst());
               // Scalar element 0 goes to the first channel in memory, which is the order of v on
               // the other side.
               return [=]() mutable { b.setTo(cv::Scalar(1, 2, 3)); };
             }), exactOn<Wyq8u>());
  if (auto fn = wyqFunction<decltype(&wyqiSet_32f_C4R)>("wyqiSet_32f_C4R"))
    checkedVsOpenCv("Set_32f_C4R", "wyqiSet_32f_C4R", 16,
             [=](const ImageShape& s) {
               return [=] {
                 const Wyq32f v[4] = {1, 2, 3, 4};
                 // Steps are in bytes even though the pointer is to floats: a pixel is 4 channels
                 // of 4 bytes, hence 16.
                 fn(v, reinterpret_cast<Wyq32f*>(dst()), s.step(16), {s.width, s.height});
               };
             },
             WYQ_CV([](const ImageShape& s) {
               cv::Mat b = mat(s, CV_32FC4, 16, dst());
               return [=]() mutable { b.setTo(cv::Scalar(1, 2, 3, 4)); };
             }), exactOn<Wyq8u>());
  if (auto fn = wyqFunction<decltype(&wyqiSet_8u_C1MR)>("wyqiSet_8u_C1MR"))
    checkedVsOpenCv("Set_8u_C1MR", "wyqiSet_8u_C1MR", 1,
             [=](const ImageShape& s) {
               const uint8_t* m = mask();
               return [=] { fn(0x5A, dst(), s.step(1), {s.width, s.height}, m, s.step(1)); };
             },
             WYQ_CV([](const ImageShape& s) {
               cv::Mat b = mat(s, CV_8UC1, 1, dst()), m = mat(s, CV_8UC1, 1, const_cast<uint8_t*>(mask()));
               return [=]() mutable { b.setTo(cv::Scalar(0x5A), m); };
             }), exactOn<Wyq8u>());
  if (auto fn = wyqFunction<decltype(&wyqiSet_8u_C3MR)>("wyqiSet_8u_C3MR"))
    checkedVsOpenCv("Set_8u_C3MR", "wyqiSet_8u_C3MR", 3,
             [=](const ImageShape& s) {
               const uint8_t* m = mask();
               return [=] {
                 const Wyq8u v[3] = {1, 2, 3};
                 fn(v, dst(), s.step(3), {s.width, s.height}, m, s.step(1));
               };
             },
             WYQ_CV([](const ImageShape& s) {
               cv::Mat b = mat(s, CV_8UC3, 3, dst()), m = mat(s, CV_8UC1, 1, const_cast<uint8_t*>(mask()));
               return [=]() mutable { b.setTo(cv::Scalar(1, 2, 3), m); };
             }), exactOn<Wyq8u>());
}

// Plane copies, channel extraction and insertion, duplication: sizes count the interleaved image.
template <class T>
void planes(const char* t, int cvDepth) {
  using Split = StatusCode (*)(const T*, int32_t, T* const[3], int32_t, Size2D);
  using Join = StatusCode (*)(const T* const[3], int32_t, T*, int32_t, Size2D);
  // e is the size of one element and so of one plane's pixel, px that of an interleaved pixel: 1
  // and 3 for 8u, 4 and 12 for 32f.
  const int e = sizeof(T), px = 3 * e;
  (void)cvDepth;
  // For t = "8u" these give wyqiCopy_8u_C3P3R and wyqiCopy_8u_P3C3R. The text must agree with T,
  // because the lookup below takes its signature from T and its name from here.
  const std::string split = std::string("wyqiCopy_") + t + "_C3P3R", join = std::string("wyqiCopy_") + t + "_P3C3R";
  // Planes in three destination (split) or source (join) slots, each with the plane's own step.
  if (auto fn = wyqFunction<Split>(split.c_str()))
    checkedVsOpenCv(split.substr(4), split.c_str(), px,
             [=](const ImageShape& s) {
               return [=] {
                 T* p[3] = {reinterpret_cast<T*>(dst(0)), reinterpret_cast<T*>(dst(1)), reinterpret_cast<T*>(dst(2))};
                 fn(reinterpret_cast<const T*>(src()), s.step(px), p, s.step(e), {s.width, s.height});
               };
             },
             WYQ_CV([=](const ImageShape& s) {
               cv::Mat a = mat(s, CV_MAKETYPE(cvDepth, 3), px, src());
               // A bare depth is also the type of a one-channel matrix (CV_8U equals CV_8UC1), so
               // it serves here unchanged, while the interleaved image needs CV_MAKETYPE.
               cv::Mat p[3] = {mat(s, cvDepth, e, dst(0)), mat(s, cvDepth, e, dst(1)), mat(s, cvDepth, e, dst(2))};
               // split writes through a non-const Mat pointer, so the captured array must be
               // mutable. It keeps the three slots because the planes already have the source's
               // size and depth.
               return [=]() mutable { cv::split(a, p); };
             }), exactOn<Wyq8u>());
  if (auto fn = wyqFunction<Join>(join.c_str()))
    checkedVsOpenCv(join.substr(4), join.c_str(), px,
             [=](const ImageShape& s) {
               return [=] {
                 const T* p[3] = {reinterpret_cast<const T*>(src(0)), reinterpret_cast<const T*>(src(1)),
                                  reinterpret_cast<const T*>(src(2))};
                 fn(p, s.step(e), reinterpret_cast<T*>(dst()), s.step(px), {s.width, s.height});
               };
             },
             WYQ_CV([=](const ImageShape& s) {
               cv::Mat p[3] = {mat(s, cvDepth, e, src(0)), mat(s, cvDepth, e, src(1)), mat(s, cvDepth, e, src(2))};
               cv::Mat b = mat(s, CV_MAKETYPE(cvDepth, 3), px, dst());
               // The array arrives as a pointer, so the count is passed explicitly. b already has
               // the merged type and size, which keeps the output in its slot.
               return [=]() mutable { cv::merge(p, 3, b); };
             }), exactOn<Wyq8u>());
}

// Moves one channel between a gray and a three-channel 8-bit image, then copies a gray image into
// all three channels. The wyq side picks the channel by offsetting the pointer, the OpenCV side by
// an index, and the two must name the same channel.
void channels() {
  // Starting one byte in, pixel x is read from byte 3x + 1, which is channel 1 as in the
  // extractChannel call.
  if (auto fn = wyqFunction<Copy8u>("wyqiCopy_8u_C3C1R"))
    checkedVsOpenCv("Copy_8u_C3C1R", "wyqiCopy_8u_C3C1R", 3,
             [=](const ImageShape& s) { return [=] { fn(src() + 1, s.step(3), dst(), s.step(1), {s.width, s.height}); }; },
             WYQ_CV([](const ImageShape& s) {
               cv::Mat a = mat(s, CV_8UC3, 3, src()), b = mat(s, CV_8UC1, 1, dst());
               return [=]() mutable { cv::extractChannel(a, b, 1); };
             }), exactOn<Wyq8u>());
  // Here the destination pointer is offset, so bytes 3x + 1 are the ones to be written.
  // insertChannel likewise replaces channel 1 and keeps the other two as they were.
  if (auto fn = wyqFunction<Copy8u>("wyqiCopy_8u_C1C3R"))
    checkedVsOpenCv("Copy_8u_C1C3R", "wyqiCopy_8u_C1C3R", 3,
             [=](const ImageShape& s) { return [=] { fn(src(), s.step(1), dst() + 1, s.step(3), {s.width, s.height}); }; },
             WYQ_CV([](const ImageShape& s) {
               cv::Mat a = mat(s, CV_8UC1, 1, src()), b = mat(s, CV_8UC3, 3, dst());
               return [=]() mutable { cv::insertChannel(a, b, 1); };
             }), exactOn<Wyq8u>());
  if (auto fn = wyqFunction<Copy8u>("wyqiDup_8u_C1C3R"))
    checkedVsOpenCv("Dup_8u_C1C3R", "wyqiDup_8u_C1C3R", 3,
             [=](const ImageShape& s) { return [=] { fn(src(), s.step(1), dst(), s.step(3), {s.width, s.height}); }; },
             WYQ_CV([](const ImageShape& s) {
               cv::Mat a = mat(s, CV_8UC1, 1, src()), b = mat(s, CV_8UC3, 3, dst());
               // Three headers over the same gray plane; copying a Mat copies no pixels, so merge
               // reads one buffer three times.
               const cv::Mat p[3] = {a, a, a};
               return [=]() mutable { cv::merge(p, 3, b); };
             }), exactOn<Wyq8u>());
}

// Constant borders of 8 pixels on every side around the case's region.
void borders() {
  using Border1 = decltype(&wyqiCopyConstBorder_8u_C1R);
  using Border3 = decltype(&wyqiCopyConstBorder_8u_C3R);
  if (auto fn = wyqFunction<Border1>("wyqiCopyConstBorder_8u_C1R"))
    checkedVsOpenCv("CopyConstBorder_8u_C1R", "wyqiCopyConstBorder_8u_C1R", 1,
             [=](const ImageShape& s) {
               return [=] {
                 // The destination is 16 pixels wider and higher than the source. With 8 of them
                 // placed before the image, the other 8 are left for the right and bottom,
                 // matching the four eights given to OpenCV.
                 fn(src(), s.step(1), {s.width, s.height}, dst(), s.step(1) + 16, {s.width + 16, s.height + 16}, 8, 8, 7);
               };
             },
             WYQ_CV([](const ImageShape& s) {
               cv::Mat a = mat(s, CV_8UC1, 1, src());
               // cv::Mat takes rows before columns, the reverse of the width-first size above. The
               // size and step must describe the enlarged image, or copyMakeBorder would allocate
               // its own output.
               cv::Mat b(s.height + 16, s.width + 16, CV_8UC1, dst(), static_cast<size_t>(s.step(1) + 16));
               return [=]() mutable { cv::copyMakeBorder(a, b, 8, 8, 8, 8, cv::BORDER_CONSTANT, cv::Scalar(7)); };
             }), exactOn<Wyq8u>());
  if (auto fn = wyqFunction<Border3>("wyqiCopyConstBorder_8u_C3R"))
    checkedVsOpenCv("CopyConstBorder_8u_C3R", "wyqiCopyConstBorder_8u_C3R", 3,
             [=](const ImageShape& s) {
               return [=] {
                 const Wyq8u v[3] = {1, 2, 3};
                 // The step grows by 48 because the 16 extra pixels have 3 bytes apiece. The
                 // destination slot therefore has to hold more bytes than the source image.
                 fn(src(), s.step(3), {s.width, s.height}, dst(), s.step(3) + 48, {s.width + 16, s.height + 16}, 8, 8, v);
               };
             },
             WYQ_CV([](const ImageShape& s) {
               cv::Mat a = mat(s, CV_8UC3, 3, src());
               cv::Mat b(s.height + 16, s.width + 16, CV_8UC3, dst(), static_cast<size_t>(s.step(3) + 48));
               return [=]() mutable { cv::copyMakeBorder(a, b, 8, 8, 8, 8, cv::BORDER_CONSTANT, cv::Scalar(1, 2, 3)); };
             }), exactOn<Wyq8u>());
}

// Contiguous copies and fills against the C library, at the default sizes.
void contiguous() {
  // The step equals the row width, so the rows have no gaps and form one block. Both sides round n
  // down to whole rows: n = 10000 gives 2 rows and m = 8192, and n below 4096 gives 0 rows and m =
  // 0.
  if (auto fn = wyqFunction<Copy8u>("wyqiCopy_8u_C1R"))
    // Whole rows of 4096 bytes on both sides (every timed size is a multiple; the check's is not).
    registerPair(
        "Copy_8u_C1R_packed", "memcpy",
        [=](size_t n) { return [=] { fn(src(), 4096, dst(), 4096, {4096, static_cast<int>(n / 4096)}); }; },
        [=](size_t n) { return [=, m = n / 4096 * 4096] { std::memcpy(dst(), src(), m); }; }, exactOn<Wyq8u>(),
        defaultSizes());
  if (auto fn = wyqFunction<decltype(&wyqiSet_8u_C1R)>("wyqiSet_8u_C1R"))
    registerPair(
        "Set_8u_C1R_packed", "memset",
        [=](size_t n) { return [=] { fn(0x5A, dst(), 4096, {4096, static_cast<int>(n / 4096)}); }; },
        [=](size_t n) { return [=, m = n / 4096 * 4096] { std::memset(dst(), 0x5A, m); }; }, exactOn<Wyq8u>(),
        defaultSizes());
}

// Bit planes against plain loops compiled with this build's flags; sizes count the gray image.
void bitPlanes() {
  using ToGray = decltype(&wyqiBinToGray_1u8u_C1R);
  using ToBin = decltype(&wyqiGrayToBin_8u1u_C1R);
  auto sizes = imageSizes(1);
  if (auto fn = wyqFunction<ToGray>("wyqiBinToGray_1u8u_C1R"))
    registerPair(
        "BinToGray_1u8u_C1R", "loop",
        [=](size_t n) {
          const ImageShape s = shapeOf(n, 1);
          // The bit image starts at bit 3 of its first byte, so pixels are never byte-aligned with
          // the gray image. Its step is the gray step over 8 plus one: 1920 gives 241 bytes,
          // enough for 1923 bits.
          return [=] { fn(src(), (s.step(1) / 8 + 1), 3, dst(), s.step(1), {s.width, s.height}, 10, 200); };
        },
        [=](size_t n) {
          const ImageShape s = shapeOf(n, 1);
          return [=] {
            const uint8_t* b = src();
            uint8_t* g = dst();
            const int bs = (s.step(1) / 8 + 1), gs = s.step(1);
            // Bits are numbered from the least significant: pixel 0 is bit 3 of byte 0, and pixel
            // 5 is bit 0 of byte 1. A set bit becomes 200 and a clear one 10, the same two values
            // passed to the library call.
            for (int y = 0; y < s.height; ++y)
              for (int x = 0; x < s.width; ++x)
                g[y * gs + x] = (b[y * bs + (3 + x) / 8] >> ((3 + x) % 8)) & 1 ? 200 : 10;
          };
        },
        exactOn<Wyq8u>(), sizes);
  if (auto fn = wyqFunction<ToBin>("wyqiGrayToBin_8u1u_C1R"))
    registerPair(
        "GrayToBin_8u1u_C1R", "loop",
        [=](size_t n) {
          const ImageShape s = shapeOf(n, 1);
          return [=] { fn(src(), s.step(1), dst(), (s.step(1) / 8 + 1), 3, {s.width, s.height}, 0x40); };
        },
        [=](size_t n) {
          const ImageShape s = shapeOf(n, 1);
          return [=] {
            const uint8_t* g = src();
            uint8_t* b = dst();
            const int bs = (s.step(1) / 8 + 1), gs = s.step(1);
            for (int y = 0; y < s.height; ++y)
              for (int x = 0; x < s.width; ++x) {
                uint8_t& byte = b[y * bs + (3 + x) / 8];
                const int k = (3 + x) % 8;
                // Clears bit k and then sets it from the comparison, so the other bits survive,
                // including the three before the row's first pixel. The comparison is strict: gray
                // 64 gives 0 and 65 gives 1.
                byte = static_cast<uint8_t>((byte & ~(1 << k)) | ((g[y * gs + x] > 0x40) << k));
              }
          };
        },
        exactOn<Wyq8u>(), sizes);
}


// Depth conversions against cv::Mat::convertTo (rounding to nearest; alpha 2^-sf for the scaled forms), and
// the pairs and modes OpenCV lacks against plain loops compiled for the build. Sizes count source bytes.
template <class S, class D, class Call>
void convertVsOpenCv(const char* wyqName, int cvSrc, int cvDst, double alpha, Call call) {
  const int sb = sizeof(S), db = sizeof(D);
  auto fn = wyqFunction<StatusCode (*)(const S*, int32_t, D*, int32_t, Size2D)>(wyqName);
  (void)fn;
  // The shape is derived from the source element size, and the destination has the same pixel
  // count with its own step. For 8u to 32f the output is thus about four times the bytes the case
  // is labelled with.
  checkedVsOpenCv(std::string(wyqName + 4), wyqName, sb,
           [=](const ImageShape& s) {
             return [=] {
               call(reinterpret_cast<const S*>(src()), s.step(sb), reinterpret_cast<D*>(dst()), s.step(db),
                    Size2D{s.width, s.height});
             };
           },
           WYQ_CV([=](const ImageShape& s) {
             cv::Mat a = mat(s, cvSrc, sb, src()), b = mat(s, cvDst, db, dst());
             // b was created with type cvDst and the source's size, so convertTo writes into the
             // slot instead of allocating.
             return [=]() mutable { a.convertTo(b, cvDst, alpha); };
           }), exactOn<S>());
  (void)cvSrc;
  (void)cvDst;
  (void)alpha;
}

// Times a library conversion against a scalar function applied to one element at a time. Call
// receives pointers, byte steps and a size, and supplies whatever further arguments the entry
// point needs; Loop maps one S to one D and must give the same result to the bit.
template <class S, class D, class Call, class Loop>
void convertVsLoop(const std::string& name, const char* wyqName, Call call, Loop loop) {
  // Nothing is registered when the entry point isn't found.
  if (!wyqSymbol(wyqName)) return;
  const int sb = sizeof(S), db = sizeof(D);
  // Wraps either side in the same two layers, so both get identical pointers, steps and sizes and
  // differ just in f.
  auto run = [=](auto f) {
    return [=](size_t n) {
      const ImageShape s = shapeOf(n, sb);
      return [=] {
        f(reinterpret_cast<const S*>(src()), s.step(sb), reinterpret_cast<D*>(dst()), s.step(db),
          Size2D{s.width, s.height});
      };
    };
  };
  registerPair(name, "loop", run(call), run([=](const S* a, int as, D* b, int bs, Size2D r) {
         for (int y = 0; y < r.height; ++y) {
           // Steps are in bytes, so the row address is formed on a byte pointer and cast back.
           // Widening y first keeps the product from overflowing int on a large image.
           const S* sr = reinterpret_cast<const S*>(reinterpret_cast<const uint8_t*>(a) + static_cast<size_t>(y) * as);
           D* dr = reinterpret_cast<D*>(reinterpret_cast<uint8_t*>(b) + static_cast<size_t>(y) * bs);
           for (int x = 0; x < r.width; ++x) dr[x] = loop(sr[x]);
         }
       }),
       exactOn<S>(), imageSizes(sb));
}

// Forms the function type and the lookup string from one token, so the two can't disagree.
#define WYQ_CVT_FN(NAME) wyqFunction<decltype(&NAME)>(#NAME)
// Pairs conversions with OpenCV where it has the same function, else with a loop. Entries that
// take just pointers, steps and a size are passed as they are; the others go through a lambda that
// appends the rounding mode and, for the Sfs forms, the scale factor.
void conversions() {
#ifdef WYQ_HAVE_OPENCV4
  constexpr int k8u = CV_8U, k16s = CV_16S, k16u = CV_16U, k32f = CV_32F;
#else
  constexpr int k8u = 0, k16s = 0, k16u = 0, k32f = 0;
#endif
  if (auto f = WYQ_CVT_FN(wyqiConvert_8u32f_C1R)) convertVsOpenCv<Wyq8u, Wyq32f>("wyqiConvert_8u32f_C1R", k8u, k32f, 1.0, f);
  if (auto f = WYQ_CVT_FN(wyqiConvert_16s32f_C1R)) convertVsOpenCv<Wyq16s, Wyq32f>("wyqiConvert_16s32f_C1R", k16s, k32f, 1.0, f);
  if (auto f = WYQ_CVT_FN(wyqiConvert_16u32f_C1R)) convertVsOpenCv<Wyq16u, Wyq32f>("wyqiConvert_16u32f_C1R", k16u, k32f, 1.0, f);
  if (auto f = WYQ_CVT_FN(wyqiConvert_16s8u_C1R)) convertVsOpenCv<Wyq16s, Wyq8u>("wyqiConvert_16s8u_C1R", k16s, k8u, 1.0, f);
  if (auto f = WYQ_CVT_FN(wyqiConvert_32f8u_C1R))
    convertVsOpenCv<Wyq32f, Wyq8u>("wyqiConvert_32f8u_C1R", k32f, k8u, 1.0,
                                   [=](const Wyq32f* a, int as, Wyq8u* b, int bs, Size2D r) { f(a, as, b, bs, r, 1); });
  if (auto f = WYQ_CVT_FN(wyqiConvert_32f16s_C1R))
    convertVsOpenCv<Wyq32f, Wyq16s>("wyqiConvert_32f16s_C1R", k32f, k16s, 1.0,
                                    [=](const Wyq32f* a, int as, Wyq16s* b, int bs, Size2D r) { f(a, as, b, bs, r, 1); });
  if (auto f = WYQ_CVT_FN(wyqiConvert_32f16u_C1R))
    convertVsOpenCv<Wyq32f, Wyq16u>("wyqiConvert_32f16u_C1R", k32f, k16u, 1.0,
                                    [=](const Wyq32f* a, int as, Wyq16u* b, int bs, Size2D r) { f(a, as, b, bs, r, 1); });
  // The last argument is the scale factor 2, which divides by 4 and so must go with the alpha of
  // 0.25: an input of 100 becomes 25 on both sides.
  if (auto f = WYQ_CVT_FN(wyqiConvert_32f16s_C1RSfs))
    convertVsOpenCv<Wyq32f, Wyq16s>("wyqiConvert_32f16s_C1RSfs", k32f, k16s, 0.25,
                                    [=](const Wyq32f* a, int as, Wyq16s* b, int bs, Size2D r) { f(a, as, b, bs, r, 1, 2); });
  if (auto f = WYQ_CVT_FN(wyqiConvert_32u16u_C1RSfs))
    convertVsLoop<Wyq32u, Wyq16u>("Convert_32u16u_C1RSfs half away sf 3", "wyqiConvert_32u16u_C1RSfs",
                                  [=](const Wyq32u* a, int as, Wyq16u* b, int bs, Size2D r) { f(a, as, b, bs, r, 2, 3); },
                                  [](Wyq32u x) {
                                    // Adding 4, half of the divisor 8, rounds halves up: 12 gives
                                    // 2 and 11 gives 1. The sum is formed in 64 bits because the
                                    // largest inputs would wrap in 32 and come out near 0.
                                    const uint64_t v = (uint64_t{x} + 4) >> 3;
                                    // The clamp takes effect from x = 524284, whose rounded
                                    // quotient is 65536.
                                    return static_cast<Wyq16u>(v > 65535 ? 65535 : v);
                                  });
  if (auto f = WYQ_CVT_FN(wyqiConvert_8s64f_C1R))
    convertVsLoop<Wyq8s, Wyq64f>("Convert_8s64f_C1R", "wyqiConvert_8s64f_C1R", f,
                                 [](Wyq8s x) { return static_cast<Wyq64f>(x); });
  // The same entry point as above in mode 0, with a label of its own to tell the two cases apart.
  if (auto f = WYQ_CVT_FN(wyqiConvert_32f8u_C1R))
    convertVsLoop<Wyq32f, Wyq8u>("Convert_32f8u_C1R toward zero", "wyqiConvert_32f8u_C1R",
                                 [=](const Wyq32f* a, int as, Wyq8u* b, int bs, Size2D r) { f(a, as, b, bs, r, 0); },
                                 [](Wyq32f x) {
                                   // Clamped before the cast, because converting an out-of-range
                                   // float to an integer type is undefined. So 300 gives 255, and
                                   // 254.9 is cut to 254.
                                   const float c = x < 0.0f ? 0.0f : (x > 255.0f ? 255.0f : x);
                                   return static_cast<Wyq8u>(c);
                                 });
}

}  // namespace

void registerImageCases() {
  for (int k = 0; k < 8; ++k) buffer(k);  // allocated and touched here, not in a case's first iteration
  // Comes after the slots exist and before any case is registered, so the one-time rewrite of slot
  // 3 can't change a source in the middle of the run.
  mask();
#ifdef WYQ_HAVE_OPENCV4
  // The version is the one of the headers compiled against; the feature list is asked of the
  // library at run time.
  std::printf("OpenCV %s, CPU features: %s\n", CV_VERSION, cv::getCPUFeaturesLine().c_str());
#endif
  copies();
  fills();
  planes<Wyq8u>("8u", kCv8u);
  planes<Wyq32f>("32f", kCv32f);
  channels();
  borders();
  contiguous();
  bitPlanes();
  conversions();
}

// Being at namespace scope, this object is constructed during static initialisation, which is when
// it receives the function's address.
const CaseSource kImageCases(registerImageCases);

}  // namespace wyq::bench
