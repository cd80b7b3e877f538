// Stage application against the reference decision on random integral images and stages, every kernel of
// the single-precision form, the boundary decisions, the scale factors of the integer form, the mixed
// application on upright and tilted blocks, the checks in order and every build's agreement.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "vision/haar/haar_support.h"

namespace wyq::test::haar {
namespace {

constexpr int kWin = 12;

// A random 8u source of (w + win + 2) x (h + win + 2) pixels and its integral images; normalisation
// images; a mask of bytes 0, 1 and 2.
struct Images {
  int w, h, sw, sh;
  std::vector<Wyq8u> px;
  std::vector<Wyq32f> If, Tf, Nf;
  std::vector<Wyq32s> Is, Ts, Ns;
  std::vector<Wyq8u> mask;
  int is, ts, ns, ms;
  Images(int w_, int h_, uint64_t seed) : w(w_), h(h_), sw(w_ + kWin + 2), sh(h_ + kWin + 2) {
    Rng rng(seed);
    px.resize(static_cast<size_t>(sw) * sh);
    for (auto& p : px) p = static_cast<Wyq8u>(rng.below(256));
    is = 4 * (sw + 1) + 8, ts = 4 * (sw + 2) + 4, ns = 4 * w + 12, ms = w + 5;
    If.resize(is / 4 * (sh + 1)); Is.resize(If.size());
    Tf.resize(ts / 4 * (sh + 2)); Ts.resize(Tf.size());
    EXPECT_EQ(wyqiIntegral_8u32f_C1R(px.data(), sw, If.data(), is, {sw, sh}, 0), StatusOk);
    EXPECT_EQ(wyqiIntegral_8u32s_C1R(px.data(), sw, Is.data(), is, {sw, sh}, 0), StatusOk);
    EXPECT_EQ(wyqiTiltedIntegral_8u32f_C1R(px.data(), sw, Tf.data(), ts, {sw, sh}, 0), StatusOk);
    EXPECT_EQ(wyqiTiltedIntegral_8u32s_C1R(px.data(), sw, Ts.data(), ts, {sw, sh}, 0), StatusOk);
    Nf.resize(ns / 4 * h); Ns.resize(Nf.size());
    for (size_t k = 0; k < Nf.size(); ++k) {
      Ns[k] = 1 + static_cast<int32_t>(rng.below(60));
      Nf[k] = static_cast<float>(Ns[k]) * 0.75f;
    }
    mask.resize(static_cast<size_t>(ms) * h);
    for (auto& m : mask) m = static_cast<Wyq8u>(rng.below(4) == 0 ? 0 : 1 + rng.below(2));
  }
  int candidates() const {
    int c = 0;
    for (int i = 0; i < h; ++i)
      for (int j = 0; j < w; ++j) c += mask[i * ms + j] != 0;
    return c;
  }
  // The stage sum of every candidate; tilted features read T at (i + 1, j + 1).
  template <class V>
  std::vector<V> stageSums(const Stage<V>& st, int form, int sf, const std::vector<bool>& tilted = {}) const {
    std::vector<V> out(mask.size(), V(0));
    for (int i = 0; i < h; ++i)
      for (int j = 0; j < w; ++j) {
        if (!mask[i * ms + j]) continue;
        auto S = [&](int f, int r, int c) -> double {
          const bool t = !tilted.empty() && tilted[f];
          const long row = t ? i + 1 + r : i + r, col = t ? j + 1 + c : j + c;
          const long e = (t ? ts : is) / 4;
          if (form == 0) return t ? Tf[row * e + col] : If[row * e + col];
          return t ? Ts[row * e + col] : Is[row * e + col];
        };
        V& o = out[i * ms + j];
        if (form == 0) {
          auto Sf = [&](int f, int r, int c) { return static_cast<float>(S(f, r, c)); };
          o = static_cast<V>(refStage(st, Sf, Nf[i * (ns / 4) + j], 0, 0, tilted));
        } else {
          auto Si = [&](int f, int r, int c) { return static_cast<int32_t>(S(f, r, c)); };
          o = form == 1 ? static_cast<V>(refStage(st, Si, Nf[i * (ns / 4) + j], 1, 0, tilted))
                        : static_cast<V>(refStage(st, Si, Ns[i * (ns / 4) + j], 2, sf, tilted));
        }
      }
    return out;
  }
  // The reference mask and count for a stage threshold; with pick, the threshold becomes the median stage
  // sum of the candidates, so that some are accepted and some rejected.
  template <class V>
  std::pair<std::vector<Wyq8u>, int> reference(const Stage<V>& st, V& thr, int form, int sf,
                                               const std::vector<bool>& tilted = {}, bool pick = true) const {
    const std::vector<V> sums = stageSums(st, form, sf, tilted);
    if (pick) {
      std::vector<V> c;
      for (size_t k = 0; k < mask.size(); ++k)
        if (mask[k] && static_cast<int>(k % ms) < w) c.push_back(sums[k]);
      std::sort(c.begin(), c.end());
      thr = c[c.size() / 2];
    }
    std::vector<Wyq8u> m = mask;
    int count = 0;
    for (int i = 0; i < h; ++i)
      for (int j = 0; j < w; ++j) {
        Wyq8u& b = m[i * ms + j];
        if (!b) continue;
        if (sums[i * ms + j] < thr) b = 0;
        else ++count;
      }
    return {m, count};
  }
};

const std::vector<int32_t> kShapes = {2, 3, 5, 2, 3, 2, 4};

// The group kernels evaluate whole groups of pixels at once: every row width 1 ... 131 (groups of four and
// eight, the remainders) gives the reference mask and count, with and without the negated first weights.
TEST(HaarApply, SinglePrecisionGroupsAtEveryWidth) {
  for (int w = 1; w <= 2 * 64 + 3; ++w) {
    const int h = 3;
    Images im(w, h, 500 + w);
    if (im.candidates() == 0) continue;
    for (bool minusOne : {true, false}) {
      Stage<float> st(kShapes, kWin, 3 * w + minusOne, minusOne, 1.0f, 40.0f);
      ASSERT_EQ(st.init(), StatusOk);
      float thr = 0;
      const auto [want, count] = im.reference(st, thr, 0, 0);
      for (int ratio : {1, 5}) {
        std::vector<Wyq8u> m = im.mask;
        int32_t pos = std::max(1, w * h / ratio);
        ASSERT_EQ(wyqiApplyHaarClassifier_32f_C1R(im.If.data(), im.is, im.Nf.data(), im.ns, m.data(), im.ms, {w, h}, &pos, thr, st.block), StatusOk);
        ASSERT_EQ(pos, count) << w << " " << ratio << " " << minusOne;
        ASSERT_EQ(m, want) << w << " " << ratio << " " << minusOne;
      }
    }
  }
}

TEST(HaarApply, SinglePrecisionKernelsGiveOneResult) {
  const int w = 24, h = 10;  // 240 pixels
  Images im(w, h, 11);
  for (bool minusOne : {true, false}) {
    Stage<float> st(kShapes, kWin, 21 + minusOne, minusOne, 1.0f, 40.0f);
    ASSERT_EQ(st.init(), StatusOk);
    ASSERT_EQ(st.header().w11, minusOne ? 1 : 0);
    float thr = 0;
    const auto [want, count] = im.reference(st, thr, 0, 0);
    ASSERT_GT(count, 0);
    ASSERT_LT(count, im.candidates());
    for (int ratio : {1, 4, 7, 8, 100}) {
      std::vector<Wyq8u> m = im.mask;
      int32_t pos = w * h / ratio;
      ASSERT_EQ(wyqiApplyHaarClassifier_32f_C1R(im.If.data(), im.is, im.Nf.data(), im.ns, m.data(), im.ms, {w, h}, &pos, thr, st.block), StatusOk);
      EXPECT_EQ(pos, count) << ratio << " " << minusOne;
      EXPECT_EQ(m, want) << ratio << " " << minusOne;  // accepted bytes 2 stay 2
    }
    // The mixed application on the upright block gives the same.
    std::vector<Wyq8u> m = im.mask;
    int32_t pos = -5;
    ASSERT_EQ(wyqiApplyMixedHaarClassifier_32f_C1R(im.If.data(), im.is, im.Tf.data(), im.ts, im.Nf.data(), im.ns, m.data(), im.ms, {w, h}, &pos, thr, st.block), StatusOk);
    EXPECT_EQ(pos, count);
    EXPECT_EQ(m, want);
  }
}

TEST(HaarApply, IntegralFormsMatchTheReference) {
  const int w = 19, h = 7;
  Images im(w, h, 12);
  {
    Stage<float> st(kShapes, kWin, 31, false, 1.5f, 40.0f);
    ASSERT_EQ(st.init(), StatusOk);
    float thr = 0;
    const auto [want, count] = im.reference(st, thr, 1, 0);
    ASSERT_GT(count, 0);
    ASSERT_LT(count, im.candidates());
    for (int mixed : {0, 1}) {
      std::vector<Wyq8u> m = im.mask;
      int32_t pos = 0;  // not read
      ASSERT_EQ(mixed ? wyqiApplyMixedHaarClassifier_32s32f_C1R(im.Is.data(), im.is, im.Ts.data(), im.ts, im.Nf.data(), im.ns, m.data(), im.ms, {w, h}, &pos, thr, st.block)
                      : wyqiApplyHaarClassifier_32s32f_C1R(im.Is.data(), im.is, im.Nf.data(), im.ns, m.data(), im.ms, {w, h}, &pos, thr, st.block), StatusOk);
      EXPECT_EQ(pos, count);
      EXPECT_EQ(m, want);
    }
  }
  // Weights of up to 4 * 10^6 make products beyond the int32 range; both applications form them in 64 bits.
  for (int sf : {0, -1, -63, -64, -100}) {
    Stage<int32_t> st(kShapes, kWin, 41 - sf, sf == -1, 1000000, 4000000);
    ASSERT_EQ(st.init(), StatusOk);
    int32_t thr = 0;
    const auto [want, count] = im.reference(st, thr, 2, sf, {}, sf > -63);
    for (int mixed : {0, 1}) {
      std::vector<Wyq8u> m = im.mask;
      int32_t pos = 0;
      ASSERT_EQ(mixed ? wyqiApplyMixedHaarClassifier_32s_C1RSfs(im.Is.data(), im.is, im.Ts.data(), im.ts, im.Ns.data(), im.ns, m.data(), im.ms, {w, h}, &pos, thr, st.block, sf)
                      : wyqiApplyHaarClassifier_32s_C1RSfs(im.Is.data(), im.is, im.Ns.data(), im.ns, m.data(), im.ms, {w, h}, &pos, thr, st.block, sf), StatusOk);
      EXPECT_EQ(pos, count) << sf << " " << mixed;
      EXPECT_EQ(m, want) << sf << " " << mixed;
    }
  }
}

TEST(HaarApply, MixedReadsTiltedFeaturesFromTheTiltedImage) {
  const int w = 13, h = 6;
  Images im(w, h, 13);
  for (int form = 0; form < 3; ++form) {
    // (x, y, w, h) with x + 1 >= h; the rectangle (1, 0, 2, 2) reads its left corner at column j.
    if (form == 2) {
      Stage<int32_t> st({2, 3}, 6, 51, false, 3, 20);
      st.rects = {{1, 0, 2, 2}, {3, 1, 2, 3}, {2, 0, 3, 1}, {4, 2, 1, 4}, {1, 1, 2, 2}};
      st.weights = {3, -2, 2, -1, -1};
      st.thr = {0, 1};
      st.lo = {-1, -2};
      st.hi = {1, 2};
      st.callerOrder = true;
      ASSERT_EQ(st.init(true), StatusOk);
      int32_t thr = 0;
      const auto [want, count] = im.reference(st, thr, 2, -2, {true, true});
      ASSERT_GT(count, 0);
      ASSERT_LT(count, im.candidates());
      std::vector<Wyq8u> m = im.mask;
      int32_t pos = 0;
      ASSERT_EQ(wyqiApplyMixedHaarClassifier_32s_C1RSfs(im.Is.data(), im.is, im.Ts.data(), im.ts, im.Ns.data(), im.ns, m.data(), im.ms, {w, h}, &pos, thr, st.block, -2), StatusOk);
      EXPECT_EQ(pos, count);
      EXPECT_EQ(m, want);
      continue;
    }
    // Features 0 and 2 tilted by the tilt call (flag 1), feature 1 upright.
    Stage<float> st({2, 3, 2}, 6, 52 + form, false, 1.0f, 20.0f);
    st.rects = {{1, 0, 2, 2}, {3, 1, 2, 3}, {2, 0, 3, 1}, {4, 2, 1, 4}, {1, 1, 2, 2}, {2, 2, 1, 1}, {3, 0, 2, 1}};
    // Weights balanced by the areas (8 and 12 tilted, 3, 4, 4 upright, 2 and 4 tilted) so the decisions vary.
    st.weights = {-3, 2, 4, -1.5f, -1.5f, -2, 1};
    st.thr = {0, 0, 0};
    st.lo = {-1, -2, -4};
    st.hi = {1, 2, 4};
    ASSERT_EQ(st.init(), StatusOk);
    const Wyq8u sel[3] = {1, 0, 1};
    ASSERT_EQ(wyqiTiltHaarFeatures_32f(sel, 1, st.block), StatusOk);
    float thr = 0;
    const auto [want, count] = im.reference(st, thr, form, 0, {true, false, true});
    ASSERT_GT(count, 0);
    ASSERT_LT(count, im.candidates());
    std::vector<Wyq8u> m = im.mask;
    int32_t pos = 0;
    ASSERT_EQ(form == 0 ? wyqiApplyMixedHaarClassifier_32f_C1R(im.If.data(), im.is, im.Tf.data(), im.ts, im.Nf.data(), im.ns, m.data(), im.ms, {w, h}, &pos, thr, st.block)
                        : wyqiApplyMixedHaarClassifier_32s32f_C1R(im.Is.data(), im.is, im.Ts.data(), im.ts, im.Nf.data(), im.ns, m.data(), im.ms, {w, h}, &pos, thr, st.block), StatusOk);
    EXPECT_EQ(pos, count) << form;
    EXPECT_EQ(m, want) << form;
  }
}

TEST(HaarApply, BoundaryDecisions) {
  // A zero image: every rectangle sum is 0, so v = 0 = threshold * N selects the upper value 2; a stage
  // threshold of 2 accepts (equal), 2.5 rejects.
  const int w = 9, h = 2;
  std::vector<Wyq32f> I((w + kWin) * (h + kWin), 0.0f), N(w * h, 3.0f);
  Stage<float> st({2}, 8, 61, true, 1.0f, 1.0f);
  st.thr = {0.0f}; st.lo = {-7.0f}; st.hi = {2.0f};
  ASSERT_EQ(st.init(), StatusOk);
  for (auto [thr, acc] : {std::pair{2.0f, true}, {2.5f, false}}) {
    for (int32_t in : {w * h, 1}) {  // the group and the sparse kernels
      std::vector<Wyq8u> m(w * h, 2);
      int32_t pos = in;
      ASSERT_EQ(wyqiApplyHaarClassifier_32f_C1R(I.data(), 4 * (w + kWin), N.data(), 4 * w, m.data(), w, {w, h}, &pos, thr, st.block), StatusOk);
      EXPECT_EQ(pos, acc ? w * h : 0);
      EXPECT_EQ(m, std::vector<Wyq8u>(w * h, acc ? 2 : 0));
    }
  }
  // positive 0: nothing is evaluated, the mask stays.
  std::vector<Wyq8u> m(w * h, 1);
  int32_t pos = 0;
  ASSERT_EQ(wyqiApplyHaarClassifier_32f_C1R(I.data(), 4 * (w + kWin), N.data(), 4 * w, m.data(), w, {w, h}, &pos, 100.0f, st.block), StatusOk);
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(m, std::vector<Wyq8u>(w * h, 1));
  // A mask of zeros returns 0 without reading an image.
  std::vector<Wyq8u> z(w * h, 0);
  pos = 5;
  Wyq32s dummy = 0;
  ASSERT_EQ(wyqiApplyMixedHaarClassifier_32s32f_C1R(&dummy + 0, 4 * w, &dummy, 4 * w, N.data(), 4 * w, z.data(), w, {w, h}, &pos, 0.0f, st.block), StatusOk);
  EXPECT_EQ(pos, 0);
}

TEST(HaarApply, ChecksInOrder) {
  const int w = 4, h = 2;
  std::vector<Wyq32s> I(256);
  std::vector<Wyq32s> N(64);
  std::vector<Wyq8u> m(64, 1);
  int32_t pos = 1;
  Stage<int32_t> st({2}, 4, 71, false, 1, 1);
  ASSERT_EQ(st.init(), StatusOk);
  auto* b = st.block;
  EXPECT_EQ(wyqiApplyHaarClassifier_32s_C1RSfs(I.data(), 16, N.data(), 16, m.data(), 4, {w, h}, nullptr, 0, b, 0), ErrNullPointer);
  EXPECT_EQ(wyqiApplyHaarClassifier_32s_C1RSfs(I.data(), 16, N.data(), 16, m.data(), 4, {w, 0}, &pos, 0, b, 1), ErrSize);
  EXPECT_EQ(wyqiApplyHaarClassifier_32s_C1RSfs(I.data(), 15, N.data(), 16, m.data(), 4, {w, h}, &pos, 0, b, 1), ErrStep);
  EXPECT_EQ(wyqiApplyHaarClassifier_32s_C1RSfs(I.data(), 16, N.data(), 16, m.data(), 3, {w, h}, &pos, 0, b, 1), ErrStep);
  EXPECT_EQ(wyqiApplyHaarClassifier_32s_C1RSfs(I.data(), 18, N.data(), 16, m.data(), 4, {w, h}, &pos, 0, b, 1), ErrStepAlign);
  EXPECT_EQ(wyqiApplyHaarClassifier_32s_C1RSfs(I.data(), 16, N.data(), 16, m.data(), 4, {w, h}, &pos, 0, b, 1), ErrBadArgument);
  EXPECT_EQ(wyqiApplyMixedHaarClassifier_32s_C1RSfs(I.data(), 16, nullptr, 16, N.data(), 16, m.data(), 4, {w, h}, &pos, 0, b, 0), ErrNullPointer);
  EXPECT_EQ(wyqiApplyMixedHaarClassifier_32s_C1RSfs(I.data(), 16, I.data(), 12, N.data(), 16, m.data(), 4, {w, h}, &pos, 0, b, 0), ErrStep);
  EXPECT_EQ(wyqiApplyMixedHaarClassifier_32s_C1RSfs(I.data(), 16, I.data(), 20, N.data(), 18, m.data(), 4, {w, h}, &pos, 0, b, 0), ErrStepAlign);
  EXPECT_EQ(wyqiApplyMixedHaarClassifier_32s_C1RSfs(I.data(), 16, I.data(), 16, N.data(), 16, m.data(), 4, {w, h}, &pos, 0, b, 1), ErrBadArgument);
  // A null work-area word is found after the scale factor.
  st.header().work = nullptr;
  EXPECT_EQ(wyqiApplyHaarClassifier_32s_C1RSfs(I.data(), 16, N.data(), 16, m.data(), 4, {w, h}, &pos, 0, b, 1), ErrBadArgument);
  EXPECT_EQ(wyqiApplyHaarClassifier_32s_C1RSfs(I.data(), 16, N.data(), 16, m.data(), 4, {w, h}, &pos, 0, b, 0), ErrNullPointer);
  EXPECT_EQ(m, std::vector<Wyq8u>(64, 1));
}

TEST(HaarApply, BuildsAgree) {
  const int w = 29, h = 5;
  Images im(w, h, 14);
  Stage<float> st(kShapes, kWin, 81, true, 1.0f, 40.0f);
  ASSERT_EQ(st.init(), StatusOk);
  const size_t n = im.mask.size();
  float thr = 0;
  im.reference(st, thr, 0, 0);
  for (int32_t in : {w * h, w * h / 5, 1}) {
    EXPECT_TRUE(buildsAgree("wyqvision", "wyqiApplyHaarClassifier_32f_C1R", n, [&](decltype(&wyqiApplyHaarClassifier_32f_C1R) f, Wyq8u* o) {
      std::memcpy(o, im.mask.data(), n);
      int32_t pos = in;
      const StatusCode s = f(im.If.data(), im.is, im.Nf.data(), im.ns, o, im.ms, {w, h}, &pos, thr, st.block);
      return s == StatusOk ? pos : -1000 + s;
    }));
  }
}

}  // namespace
}  // namespace wyq::test::haar
