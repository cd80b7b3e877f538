// Flood fills against cv::floodFill (one thread), on one region covering the 64 x 64 region or the whole
// 640 x 480 or 1920 x 1080 image: each iteration fills it with whichever of two values it does not find at the seed (the
// sides share the image, so a side never meets a region the other left at the value it would write;
// equal fills: loDiff = upDiff = 0; range fills: FLOODFILL_FIXED_RANGE; gradient fills: the floating range),
// so no copy is timed. Marker labelling (8u to 32s) against cv::connectedComponents on blobs, a thresholded
// smooth field and noise, and speckle marking against cv::filterSpeckles on a pattern of blobs of several
// sizes. The 16u one-channel fills race the plain stack fill a user writes (checked on the random check
// image, where the regions are small and ragged).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench_support.h"
#include "checked_image.h"
#include "image/image_bench.h"
#include "wyq/wyqvision.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace wyq::bench {
namespace {

template <class T>
void fillImage(const ImageShape& s, int ch, uint8_t* p, T v) {
  for (int y = 0; y < s.height; ++y) {
    T* r = reinterpret_cast<T*>(p + static_cast<size_t>(y) * s.step(ch * sizeof(T)));
    for (int i = 0; i < s.width * ch; ++i) r[i] = v;
  }
}

enum Kind { kEqual, kRange, kGrad };

template <class T, int C>
std::string fillName(Kind kind, bool eight, const char* tn) {
  const char* kn = kind == kEqual ? "" : kind == kRange ? "Range" : "Grad";
  return std::string("wyqiFloodFill_") + kn + (eight ? "8Con_" : "4Con_") + tn + (C == 1 ? "_C1IR" : "_C3IR");
}

// The wyq side of a fill case: each call fills the region of the seed (0, 0) of the image in the first
// destination slot with the other of two values.
template <class T, int C>
auto wyqFill(Kind kind, void* sym) {
  const int pb = C * static_cast<int>(sizeof(T));
  const T a = T(10), b = T(200), d = T(kind == kEqual ? 0 : 1);
  return [=](const ImageShape& s) {
    fillImage<T>(s, C, dst(), a);
    int32_t n = 0;
    auto query = wyqFunction<decltype(&wyqiFloodFillGetSize)>(kind == kGrad ? "wyqiFloodFillGetSize_Grad"
                                                                            : "wyqiFloodFillGetSize");
    query({s.width, s.height}, &n);
    auto buf = std::make_shared<std::vector<Wyq8u>>(n);
    return [=] {
      const T nv = *reinterpret_cast<const T*>(dst()) == a ? b : a;
      const T v3[3] = {nv, nv, nv}, d3[3] = {d, d, d};
      FilledRegion r;
      T* img = reinterpret_cast<T*>(dst());
      const int step = s.step(pb);
      if (kind == kEqual) {
        if constexpr (C == 1)
          reinterpret_cast<StatusCode (*)(T*, int32_t, Size2D, Point2D, T, FilledRegion*, Wyq8u*)>(sym)(
              img, step, {s.width, s.height}, {0, 0}, nv, &r, buf->data());
        else
          reinterpret_cast<StatusCode (*)(T*, int32_t, Size2D, Point2D, const T*, FilledRegion*, Wyq8u*)>(sym)(
              img, step, {s.width, s.height}, {0, 0}, v3, &r, buf->data());
      } else {
        if constexpr (C == 1)
          reinterpret_cast<StatusCode (*)(T*, int32_t, Size2D, Point2D, T, T, T, FilledRegion*, Wyq8u*)>(sym)(
              img, step, {s.width, s.height}, {0, 0}, nv, d, d, &r, buf->data());
        else
          reinterpret_cast<StatusCode (*)(T*, int32_t, Size2D, Point2D, const T*, const T*, const T*,
                                          FilledRegion*, Wyq8u*)>(sym)(img, step, {s.width, s.height}, {0, 0},
                                                                       v3, d3, d3, &r, buf->data());
      }
    };
  };
}

template <class T, int C>
void fillCase(Kind kind, bool eight, const char* tn, int cvType) {
  const std::string name = fillName<T, C>(kind, eight, tn);
  void* sym = wyqSymbol(name.c_str());
  if (!sym) return;
  const int pb = C * static_cast<int>(sizeof(T));
  const T a = T(10), b = T(200), d = T(kind == kEqual ? 0 : 1);
  vsOpenCv(name.substr(4), name.c_str(), pb, wyqFill<T, C>(kind, sym),
           WYQ_CV([=](const ImageShape& s) {
             fillImage<T>(s, C, dst(), a);
             return [=] {
               cv::Mat m = mat(s, CV_MAKETYPE(cvType, C), pb, dst());
               const double nv = *reinterpret_cast<const T*>(dst()) == a ? double(b) : double(a);
               const int flags = (eight ? 8 : 4) | (kind == kRange ? cv::FLOODFILL_FIXED_RANGE : 0);
               cv::floodFill(m, cv::Point(0, 0), cv::Scalar::all(nv), nullptr, cv::Scalar::all(double(d)),
                             cv::Scalar::all(double(d)), flags);
             };
           }),
           exactOn<T>(), imageSizes(pb));
}

// The plain fill a user writes: a stack of pixels from the seed, a pixel joining when it equals the seed's
// value (equal fill), lies within d of it (range fill) or within d of the neighbour it is reached from
// (gradient fill), 4 or 8 neighbours; a visited map, so that the new value may be any value.
[[gnu::noinline]] void plainFill(Wyq16u* img, int step, int w, int h, Kind kind, bool eight, Wyq16u nv, int d,
                                 std::vector<uint8_t>& seen, std::vector<int32_t>& stack) {
  auto at = [&](int x, int y) -> Wyq16u& { return reinterpret_cast<Wyq16u*>(reinterpret_cast<uint8_t*>(img) + static_cast<size_t>(y) * step)[x]; };
  std::fill(seen.begin(), seen.end(), 0);
  const int seedValue = at(0, 0);
  stack.clear();
  stack.push_back(0), stack.push_back(seedValue);
  seen[0] = 1;
  static const int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1}, kDy[8] = {0, 0, 1, -1, 1, -1, 1, -1};
  while (!stack.empty()) {
    const int from = stack.back();
    stack.pop_back();
    const int p = stack.back();
    stack.pop_back();
    const int x = p % w, y = p / w;
    at(x, y) = nv;
    for (int k = 0; k < (eight ? 8 : 4); ++k) {
      const int u = x + kDx[k], v = y + kDy[k];
      if (u < 0 || v < 0 || u >= w || v >= h || seen[static_cast<size_t>(v) * w + u]) continue;
      const int q = at(u, v), ref = kind == kGrad ? from : seedValue;
      if (q < ref - d || q > ref + d) continue;
      seen[static_cast<size_t>(v) * w + u] = 1;
      stack.push_back(v * w + u), stack.push_back(q);
    }
  }
}

// The 16u one-channel fills against that loop, on the same image and seed.
void fill16uCase(Kind kind, bool eight) {
  const std::string name = fillName<Wyq16u, 1>(kind, eight, "16u");
  void* sym = wyqSymbol(name.c_str());
  if (!sym) return;
  const int d = kind == kEqual ? 0 : 1;
  checkedPair(name.substr(4), "loop", 2, wyqFill<Wyq16u, 1>(kind, sym), [=](const ImageShape& s) {
    fillImage<Wyq16u>(s, 1, dst(), 10);
    auto seen = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(s.width) * s.height);
    auto stack = std::make_shared<std::vector<int32_t>>();
    return [=] {
      const Wyq16u nv = *reinterpret_cast<const Wyq16u*>(dst()) == 10 ? 200 : 10;
      plainFill(reinterpret_cast<Wyq16u*>(dst()), s.step(2), s.width, s.height, kind, eight, nv, d, *seen, *stack);
    };
  }, exactOn<Wyq16u>());
}

// Blobs: squares of side 1 to 6 on a grid of 8-pixel cells, values 50 + side.
template <class T>
void blobs(const ImageShape& s, uint8_t* p, bool binary) {
  for (int y = 0; y < s.height; ++y) {
    T* r = reinterpret_cast<T*>(p + static_cast<size_t>(y) * s.step(sizeof(T)));
    for (int x = 0; x < s.width; ++x) {
      const int side = 1 + (x / 8 + y / 8) % 6;
      const bool in = x % 8 < side && y % 8 < side;
      r[x] = in ? T(binary ? 1 : 50 + side) : T(0);
    }
  }
}

// The marker images of the labelling cases: the blobs above (0 or 1); a smooth random field (a sum of
// plane waves of periods 24 to 61 pixels) thresholded at 0, irregular regions and holes covering about half
// the image; and noise, each pixel set with probability one half.
enum Marks { kBlobs, kField, kNoise };
void markImage(const ImageShape& s, uint8_t* p, Marks marks) {
  if (marks == kBlobs) return blobs<Wyq8u>(s, p, true);
  static const double kWave[6][3] = {{0.26, 0.05, 0.3}, {-0.07, 0.19, 1.7}, {0.11, -0.13, 2.9},
                                     {0.05, 0.09, 4.1}, {-0.17, -0.04, 5.3}, {0.02, -0.23, 0.9}};
  uint64_t state = 0x9E3779B97F4A7C15ull;
  for (int y = 0; y < s.height; ++y) {
    uint8_t* r = p + static_cast<size_t>(y) * s.step(1);
    for (int x = 0; x < s.width; ++x) {
      if (marks == kNoise) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        r[x] = static_cast<uint8_t>(state >> 63);
        continue;
      }
      double v = 0;
      for (const auto& k : kWave) v += std::sin(k[0] * x + k[1] * y + k[2]);
      r[x] = v > 0 ? 1 : 0;
    }
  }
}

// Two labellings of one image compared as partitions: each wyq label must stand for one rival label and
// each rival label for one wyq label. `abs` is the count of elements that break that pairing (0: the same
// regions), `count` the elements whose numbers differ (the regions numbered in another order).
Apart samePartition(const uint8_t* wyq, const uint8_t* rival, size_t bytes) {
  std::unordered_map<int32_t, int32_t> forward, backward;
  Apart d;
  for (size_t i = 0; i + 4 <= bytes; i += 4) {
    int32_t a, b;
    std::memcpy(&a, wyq + i, 4);
    std::memcpy(&b, rival + i, 4);
    if (a != b) ++d.count;
    const auto f = forward.emplace(a, b).first;
    const auto r = backward.emplace(b, a).first;
    if (f->second != b || r->second != a) d.abs += 1;
  }
  return d;
}

void registerFillCases() {
  for (bool eight : {false, true})
    for (Kind k : {kEqual, kRange, kGrad}) {
      fillCase<Wyq8u, 1>(k, eight, "8u", kCv8u);
      fillCase<Wyq8u, 3>(k, eight, "8u", kCv8u);
      fillCase<Wyq32f, 1>(k, eight, "32f", kCv32f);
      fillCase<Wyq32f, 3>(k, eight, "32f", kCv32f);
      fill16uCase(k, eight);
    }
  auto label = wyqFunction<decltype(&wyqiLabelMarkers_8u32s_C1R)>("wyqiLabelMarkers_8u32s_C1R");
  static const char* const kMarkName[] = {"", "_field", "_noise"};
  for (int norm : {0, 1})
    for (Marks marks : {kBlobs, kField, kNoise}) {
      if (!label) break;
      vsOpenCv(std::string("LabelMarkers_8u32s_") + (norm ? "4" : "8") + kMarkName[marks],
               "wyqiLabelMarkers_8u32s_C1R", 1,
               [=](const ImageShape& s) {
                 markImage(s, src(), marks);
                 auto buf = std::make_shared<std::vector<Wyq8u>>(6 * s.width * s.height + 32);
                 return [=] {
                   int32_t n;
                   label(src(), s.step(1), reinterpret_cast<Wyq32s*>(dst()), s.step(4), {s.width, s.height}, 1,
                         INT32_MAX - 1, norm, &n, buf->data());
                 };
               },
               WYQ_CV([=](const ImageShape& s) {
                 markImage(s, src(), marks);
                 return [=] {
                   cv::Mat a = mat(s, CV_8U, 1, src()), l = mat(s, CV_32S, 4, dst());
                   cv::connectedComponents(a, l, norm ? 4 : 8, CV_32S);
                 };
               }),
               // OpenCV numbers the regions in another order where 8-connected runs merge (the noise
               // marks): the check holds the regions equal and the row counts the pixels numbered apart.
               [] {
                 Verify v = exactOn<Wyq8u>();
                 v.diff = &samePartition;
                 return v;
               }(),
               imageSizes(1));
    }
  auto sp8 = wyqFunction<decltype(&wyqiMarkSpeckles_8u_C1IR)>("wyqiMarkSpeckles_8u_C1IR");
  auto sp16 = wyqFunction<decltype(&wyqiMarkSpeckles_16s_C1IR)>("wyqiMarkSpeckles_16s_C1IR");
  if (sp8)
    vsOpenCv("MarkSpeckles_8u", "wyqiMarkSpeckles_8u_C1IR", 1,
             [=](const ImageShape& s) {
               blobs<Wyq8u>(s, dst(), false);
               auto buf = std::make_shared<std::vector<Wyq8u>>(13 * s.width * s.height + 64);
               return [=] { sp8(dst(), s.step(1), {s.width, s.height}, 0, 10, 1, 1, buf->data()); };
             },
             WYQ_CV([=](const ImageShape& s) {
               blobs<Wyq8u>(s, dst(), false);
               return [=] {
                 cv::Mat a = mat(s, CV_8U, 1, dst());
                 cv::filterSpeckles(a, 0, 10, 1);
               };
             }),
             exactOn<Wyq8u>());
  if (sp16)
    vsOpenCv("MarkSpeckles_16s", "wyqiMarkSpeckles_16s_C1IR", 2,
             [=](const ImageShape& s) {
               blobs<Wyq16s>(s, dst(), false);
               auto buf = std::make_shared<std::vector<Wyq8u>>(13 * s.width * s.height + 64);
               return [=] {
                 sp16(reinterpret_cast<Wyq16s*>(dst()), s.step(2), {s.width, s.height}, 0, 10, 1, 1, buf->data());
               };
             },
             WYQ_CV([=](const ImageShape& s) {
               blobs<Wyq16s>(s, dst(), false);
               return [=] {
                 cv::Mat a = mat(s, CV_16S, 2, dst());
                 cv::filterSpeckles(a, 0, 10, 1);
               };
             }),
             exactOn<Wyq16s>());
}
const CaseSource kFillCases(registerFillCases);

}  // namespace
}  // namespace wyq::bench
