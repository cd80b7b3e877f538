// Inpainting against cv::inpaint (INPAINT_TELEA, radius 3, one thread) with masks of about 1 % and 10 % of
// the image in 5 x 5 blots. Our side times the initialisation and the application together; its distance
// map (fast marching of the mask) is made once, outside the timing, while OpenCV computes its own. Both
// copy the source and fill the masked pixels.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "checked_image.h"
#include "image/image_bench.h"
#include "wyq/wyqvision.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/photo.hpp>
#endif

namespace wyq::bench {
namespace {

// 5 x 5 blots on a grid whose pitch gives the wanted share of masked pixels.
std::vector<Wyq8u> blots(const ImageShape& s, int percent) {
  std::vector<Wyq8u> m(static_cast<size_t>(s.width) * s.height, 0);
  const int pitch = percent >= 10 ? 16 : 50;
  for (int y = 2; y + 5 < s.height; y += pitch)
    for (int x = 3; x + 5 < s.width; x += pitch)
      for (int dy = 0; dy < 5; ++dy) std::memset(&m[static_cast<size_t>(y + dy) * s.width + x], 255, 5);
  return m;
}

// The timed rows' texture (wrapping from 255 to 0 along its lines), and for the check's image a smooth one,
// 128 + 60 sin(0.2 x + 0.3 y + c), on which the inpainted values mean something.
void texture(const ImageShape& s, int ch, uint8_t* p) {
  const bool check = s.width == kCheckShape.width && s.height == kCheckShape.height;
  for (int y = 0; y < s.height; ++y) {
    uint8_t* r = p + static_cast<size_t>(y) * s.step(ch);
    for (int i = 0; i < s.width * ch; ++i)
      r[i] = check ? static_cast<uint8_t>(128 + 60 * std::sin(0.2 * (i / ch) + 0.3 * y + i % ch))
                   : static_cast<uint8_t>((i * 7 + y * 3 + (i * y) % 13) & 255);
  }
}

// Both sides fill a masked pixel with Telea's weighted mean of the first-order estimates I(q) + grad I(q)
// (p - q) from the known pixels q within the radius 3, but each marches in the order of its own distance
// map, so the pixels known when p is filled differ. On the smooth check texture (second derivative below
// 60 (0.2^2 + 0.3^2) = 7.8 per pixel^2) an estimate lies within 7.8 * 3^2 / 2 = 35 of the value: the sides
// within 71 of each other with their roundings (first order; measured 14). On the rows' wrapping texture
// an estimate across a wrap line can be off by the whole range; each row says by how much.
constexpr double kInpaintApart = 71;

template <int C>
void inpaintCase(int percent) {
  const std::string name = std::string("wyqiInpaint_8u_C") + (C == 1 ? "1R" : "3R");
  checkedVsOpenCv(name.substr(4) + "/telea3/" + std::to_string(percent) + "%", name.c_str(), C,
           [=](const ImageShape& s) {
             texture(s, C, src());
             auto mask = std::make_shared<std::vector<Wyq8u>>(blots(s, percent));
             auto dist = std::make_shared<std::vector<Wyq32f>>(mask->size());
             int32_t fm = 0, ss = 0, bs = 0;
             wyqFunction<decltype(&wyqiFastMarchingGetBufferSize_8u32f_C1R)>("wyqiFastMarchingGetBufferSize_8u32f_C1R")(
                 {s.width, s.height}, &fm);
             std::vector<Wyq8u> fmBuf(fm);
             wyqFunction<decltype(&wyqiFastMarching_8u32f_C1R)>("wyqiFastMarching_8u32f_C1R")(
                 mask->data(), s.width, dist->data(), 4 * s.width, {s.width, s.height}, 0.0f, fmBuf.data());
             wyqFunction<decltype(&wyqiInpaintGetSize)>("wyqiInpaintGetSize")(mask->data(), s.width, {s.width, s.height},
                                                                               3.0f, 0, C, &ss, &bs);
             auto state = std::make_shared<std::vector<Wyq8u>>(ss);
             auto buf = std::make_shared<std::vector<Wyq8u>>(bs + 1);
             const auto init = wyqFunction<decltype(&wyqiInpaintInit_8u_C1R)>(C == 1 ? "wyqiInpaintInit_8u_C1R"
                                                                                      : "wyqiInpaintInit_8u_C3R");
             const auto apply = wyqFunction<decltype(&wyqiInpaint_8u_C1R)>(C == 1 ? "wyqiInpaint_8u_C1R" : "wyqiInpaint_8u_C3R");
             return [=] {
               InpaintState* st = nullptr;
               init(&st, dist->data(), 4 * s.width, mask->data(), s.width, {s.width, s.height}, 3.0f, 0, state->data(),
                    buf->data());
               apply(src(), s.step(C), dst(), s.step(C), {s.width, s.height}, st, buf->data());
             };
           },
           WYQ_CV([=](const ImageShape& s) {
             texture(s, C, src());
             auto mask = std::make_shared<cv::Mat>(s.height, s.width, CV_8UC1);
             const std::vector<Wyq8u> m = blots(s, percent);
             std::memcpy(mask->data, m.data(), m.size());
             return [=] {
               cv::Mat in = mat(s, CV_MAKETYPE(CV_8U, C), C, src()), out = mat(s, CV_MAKETYPE(CV_8U, C), C, dst());
               cv::inpaint(in, *mask, out, 3.0, cv::INPAINT_TELEA);
             };
           }),
           pixelsApartEachRow<Wyq8u>(kInpaintApart, C));
}

void registerInpaintCases() {
  for (int percent : {1, 10}) {
    inpaintCase<1>(percent);
    inpaintCase<3>(percent);
  }
}

const CaseSource kInpaintCases(registerInpaintCases);

}  // namespace
}  // namespace wyq::bench
