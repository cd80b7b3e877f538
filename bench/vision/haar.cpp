// One Haar classifier stage (20 features, ten of two and ten of three rectangles in a 24 x 24 window, first
// weights -1) over every window position of the region or the whole image, every pixel a candidate,
// against the plain loop a user writes for it (corner offsets taken once, the stage sum in single
// precision), compiled with the build's flags. Both sides start from a fresh all-ones mask. The loop
// evaluates the library's stage in its order (each feature's rectangles from 0, the stage sum in feature
// order), so the check compares the masks for the bit: the check's 45 x 37 image gives 21 x 13 windows.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "checked_image.h"
#include "image/image_bench.h"
#include "wyq/wyqvision.h"

namespace wyq::bench {
namespace {

constexpr int kWin = 24, kFeatures = 20;

struct StageData {
  std::vector<Rect2D> rects;
  std::vector<float> weights, thr, lo, hi;
  std::vector<int32_t> counts;
  StageData() {
    uint32_t x = 12345;
    auto next = [&](int n) {
      x = x * 1664525u + 1013904223u;
      return static_cast<int>((x >> 8) % static_cast<uint32_t>(n));
    };
    for (int f = 0; f < kFeatures; ++f) {
      const int n = f < kFeatures / 2 ? 2 : 3;
      counts.push_back(n);
      for (int k = 0; k < n; ++k) {
        const int w = 2 + next(kWin / 2), h = 2 + next(kWin / 2);
        rects.push_back({next(kWin - w + 1), next(kWin - h + 1), w, h});
        weights.push_back(k == 0 ? -1.0f : static_cast<float>(1 + next(3)));
      }
      thr.push_back(static_cast<float>(next(41) - 20) * 0.5f);
      lo.push_back(static_cast<float>(next(5)) - 2.5f);
      hi.push_back(static_cast<float>(next(5)) - 1.5f);
    }
  }
};

// The 8u source's integral image (rows of 1921 elements, placed in a destination slot) and a constant
// normalisation; results for the window positions of roi, in a mask of its own (the check's in the first
// destination, where the check compares it).
struct Scene {
  Size2D roi;
  int iStep, nStep, mStep;
  std::shared_ptr<std::vector<float>> integral, norm;
  std::shared_ptr<std::vector<uint8_t>> mask;
  uint8_t* m;
  explicit Scene(const ImageShape& s, bool check) {
    const int W = s.width == 64 ? 64 + kWin : s.width, H = s.width == 64 ? 64 + kWin : s.height;
    roi = {W - kWin, H - kWin};
    if (s.width == 64) roi = {64, 64};
    iStep = 4 * (W + 1), nStep = 4 * roi.width, mStep = roi.width;
    integral = std::make_shared<std::vector<float>>(static_cast<size_t>(W + 1) * (H + 1));
    wyqFunction<decltype(&wyqiIntegral_8u32f_C1R)>("wyqiIntegral_8u32f_C1R")(src(), W, integral->data(), iStep, {W, H}, 0);
    norm = std::make_shared<std::vector<float>>(static_cast<size_t>(roi.width) * roi.height, 30.0f);
    mask = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(roi.width) * roi.height);
    m = check ? dst() : mask->data();
  }
};

// The plain loop: element offsets of each rectangle's corners, then per candidate the features' sums.
void haarLoop(const StageData& d, const Scene& sc, float stageThr, int32_t* positive) {
  const int e = sc.iStep / 4;
  std::vector<int32_t> off;
  for (const Rect2D& r : d.rects) {
    off.push_back((r.y + r.height) * e + r.x + r.width);
    off.push_back((r.y + r.height) * e + r.x);
    off.push_back(r.y * e + r.x + r.width);
    off.push_back(r.y * e + r.x);
  }
  int32_t count = 0;
  for (int i = 0; i < sc.roi.height; ++i)
    for (int j = 0; j < sc.roi.width; ++j) {
      uint8_t& m = sc.m[i * sc.mStep + j];
      if (!m) continue;
      const float* p = sc.integral->data() + static_cast<int64_t>(i) * e + j;
      const float n = (*sc.norm)[i * sc.roi.width + j];
      float stage = 0;
      const int32_t* o = off.data();
      size_t r = 0;
      for (int f = 0; f < kFeatures; ++f) {
        float v = 0;
        for (int k = 0; k < d.counts[f]; ++k, o += 4, ++r) v += (((p[o[0]] - p[o[1]]) - p[o[2]]) + p[o[3]]) * d.weights[r];
        stage += v < d.thr[f] * n ? d.lo[f] : d.hi[f];
      }
      if (stage < stageThr) m = 0;
      else ++count;
    }
  *positive = count;
}

// The check image: 255 at one pixel in 256, else 0, whose feature values fall on both sides of their
// thresholds (times the normalisation 30) from window to window, so that the check's stages accept most
// windows and reject some (on the general check data, as on the timed image, every window takes the same
// branches and is accepted).
void fillLowPixels(uint8_t* p, size_t bytes, int slot, bool) {
  fillXorshift<uint8_t>(p, bytes, slot, [](uint64_t x) { return static_cast<uint8_t>(x >> 56 ? 0 : 255); });
}

void registerHaarCases() {
  auto size = wyqFunction<decltype(&wyqiHaarClassifierGetSize)>("wyqiHaarClassifierGetSize");
  auto init = wyqFunction<decltype(&wyqiHaarClassifierInit_32f)>("wyqiHaarClassifierInit_32f");
  auto apply = wyqFunction<decltype(&wyqiApplyHaarClassifier_32f_C1R)>("wyqiApplyHaarClassifier_32f_C1R");
  if (!size || !init || !apply || !wyqSymbol("wyqiIntegral_8u32f_C1R")) return;
  const auto data = std::make_shared<StageData>();
  const float stageThr = 0.0f;
  constexpr ImageShape kCheck{45, 37};
  auto scene = [=](const ImageShape& s) { return Scene(s, s.width == kCheck.width && s.height == kCheck.height); };
  checkedPair(
      "ApplyHaarClassifier_32f_C1R_20x24x24", "loop", 1,
       [=](const ImageShape& s) {
         const Scene sc = scene(s);
         int32_t n = 0;
         size(13, sc.roi, data->counts.data(), kFeatures, &n);
         auto mem = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(n) + 64);
         auto* block = reinterpret_cast<HaarClassifierBlock*>(mem->data());
         init(block, data->rects.data(), data->weights.data(), data->thr.data(), data->lo.data(), data->hi.data(),
              data->counts.data(), kFeatures);
         return [=] {
           std::memset(sc.m, 1, sc.mask->size());
           int32_t pos = sc.roi.width * sc.roi.height;
           apply(sc.integral->data(), sc.iStep, sc.norm->data(), sc.nStep, sc.m, sc.mStep, sc.roi, &pos,
                 stageThr, block);
           (void)mem;
         };
       },
       [=](const ImageShape& s) {
         const Scene sc = scene(s);
         return [=] {
           std::memset(sc.m, 1, sc.mask->size());
           int32_t pos = 0;
           haarLoop(*data, sc, stageThr, &pos);
         };
       },
       withFill(exactOn<Wyq8u>(), &fillLowPixels), kCheck);
}

const CaseSource kHaarCases(registerHaarCases);

}  // namespace
}  // namespace wyq::bench
