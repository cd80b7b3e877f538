// A Haar stage as the caller's arrays, its block, and a reference evaluation written from the definition:
// features in block order (two-rectangle, three-rectangle, then the rest), corners from the caller's
// rectangles, each form's precision.
#ifndef WYQ_TESTS_VISION_HAAR_SUPPORT_H
#define WYQ_TESTS_VISION_HAAR_SUPPORT_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "support/random.h"
#include "wyq/wyqvision.h"

namespace wyq::test::haar {

// The documented header: 13 words on ia32; the natural layout with 8-byte pointers on x86-64.
struct HeaderView {
  int32_t featureCount, rectCount;
  void* features;
  int32_t bounds[4];
  int32_t marks, w8, w9, w10, w11;
  void* work;
};
template <class V>
struct RectView {
  int32_t c[8];  // BR, BL, TR, TL as (column, row)
  V weight;
};
template <class V>
struct FeatureView {
  int32_t n;
  RectView<V>* rects;
  V threshold, lower, upper;
  int32_t index;
};

template <class V>
struct Stage {
  std::vector<Rect2D> rects;
  std::vector<V> weights, thr, lo, hi;
  std::vector<int32_t> counts;
  std::vector<uint8_t> mem;
  HaarClassifierBlock* block = nullptr;

  // Random features with the given rectangle counts inside a win x win window.
  Stage(const std::vector<int32_t>& n, int win, uint64_t seed, bool minusOne, V wScale, V tScale) : counts(n) {
    Rng rng(seed);
    for (size_t f = 0; f < n.size(); ++f) {
      for (int k = 0; k < n[f]; ++k) {
        const int w = 1 + static_cast<int>(rng.below(win / 2)), h = 1 + static_cast<int>(rng.below(win / 2));
        rects.push_back({static_cast<int32_t>(rng.below(win - w + 1)), static_cast<int32_t>(rng.below(win - h + 1)), w, h});
        const V wt = k == 0 && minusOne ? V(-1) : static_cast<V>((static_cast<double>(rng.below(9)) - 4) * wScale);
        weights.push_back(wt);
      }
      thr.push_back(static_cast<V>((static_cast<double>(rng.below(21)) - 10) * tScale));
      lo.push_back(static_cast<V>(static_cast<double>(rng.below(7)) - 3));
      hi.push_back(static_cast<V>(static_cast<double>(rng.below(7)) - 2));
    }
  }
  StatusCode init(bool tilted = false) {
    int32_t size = 0;
    const ElemType t = std::is_same<V, float>::value ? 13 : 11;
    EXPECT_EQ(wyqiHaarClassifierGetSize(t, {1, 1}, counts.data(), static_cast<int32_t>(counts.size()), &size), StatusOk);
    mem.assign(static_cast<size_t>(size) + 64, 0xEE);
    block = reinterpret_cast<HaarClassifierBlock*>(mem.data() + 8);
    return call(tilted);
  }
  StatusCode call(bool tilted);
  HeaderView& header() { return *reinterpret_cast<HeaderView*>(block); }
  // Block order of the caller's features.
  bool callerOrder = false;  // tilted initialisation
  std::vector<int> order() const {
    std::vector<int> o;
    if (callerOrder) {
      for (size_t f = 0; f < counts.size(); ++f) o.push_back(static_cast<int>(f));
      return o;
    }
    for (int pass = 0; pass < 3; ++pass)
      for (size_t f = 0; f < counts.size(); ++f)
        if ((pass == 0 && counts[f] == 2) || (pass == 1 && counts[f] == 3) || (pass == 2 && counts[f] != 2 && counts[f] != 3))
          o.push_back(static_cast<int>(f));
    return o;
  }
  std::vector<int> firsts() const {
    std::vector<int> s(counts.size());
    for (size_t f = 1; f < counts.size(); ++f) s[f] = s[f - 1] + counts[f - 1];
    return s;
  }
};

template <>
inline StatusCode Stage<float>::call(bool tilted) {
  auto fn = tilted ? wyqiTiltedHaarClassifierInit_32f : wyqiHaarClassifierInit_32f;
  return fn(block, rects.data(), weights.data(), thr.data(), lo.data(), hi.data(), counts.data(), static_cast<int32_t>(counts.size()));
}
template <>
inline StatusCode Stage<int32_t>::call(bool tilted) {
  auto fn = tilted ? wyqiTiltedHaarClassifierInit_32s : wyqiHaarClassifierInit_32s;
  return fn(block, rects.data(), weights.data(), thr.data(), lo.data(), hi.data(), counts.data(), static_cast<int32_t>(counts.size()));
}

// Reference decision for one pixel. S(f, row, col) reads the integral image of caller feature f relative
// to the pixel; tilted[f] selects the tilted corners (top (x, y), right (x + w, y + w), left (x - h, y + h),
// bottom (x + w - h, y + w + h)) in place of the upright ones.
template <class V, class Sum, class N>
V refStage(const Stage<V>& st, Sum S, N norm, int form, int sf, const std::vector<bool>& tilted = {}) {
  const auto first = st.firsts();
  V stage = 0;
  for (int f : st.order()) {
    float vf = 0;
    int64_t vi = 0;
    const bool t = !tilted.empty() && tilted[f];
    for (int k = 0; k < st.counts[f]; ++k) {
      const Rect2D& r = st.rects[first[f] + k];
      const auto br = t ? S(f, r.y + r.width + r.height, r.x + r.width - r.height) : S(f, r.y + r.height, r.x + r.width);
      const auto bl = t ? S(f, r.y + r.height, r.x - r.height) : S(f, r.y + r.height, r.x);
      const auto tr = t ? S(f, r.y + r.width, r.x + r.width) : S(f, r.y, r.x + r.width);
      const auto tl = S(f, r.y, r.x);
      const V w = st.weights[first[f] + k];
      if (form == 0) vf += (((br - bl) - tr) + tl) * static_cast<float>(w);
      else {
        const int32_t ri = static_cast<int32_t>(static_cast<int64_t>(br) - bl - tr + tl);
        if (form == 1) vf += static_cast<float>(ri) * static_cast<float>(w);
        else vi += static_cast<int64_t>(ri) * static_cast<int64_t>(w);
      }
    }
    bool below;
    if (form == 2) {
      const int s = -sf;
      const int64_t vs = s >= 64 ? 0 : static_cast<int64_t>(static_cast<uint64_t>(vi) << s);
      below = vs < static_cast<int64_t>(st.thr[f]) * static_cast<int64_t>(norm);
    } else {
      below = vf < static_cast<float>(st.thr[f]) * static_cast<float>(norm);
    }
    const V add = below ? st.lo[f] : st.hi[f];
    if constexpr (std::is_same<V, int32_t>::value) stage = static_cast<int32_t>(static_cast<uint32_t>(stage) + static_cast<uint32_t>(add));
    else stage += add;
  }
  return stage;
}

}  // namespace wyq::test::haar

#endif
