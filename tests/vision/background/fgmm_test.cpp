// Gaussian-mixture background model: a plain per-pixel model from the definition over random video, one
// pixel traced by hand, the documented scenarios, the check orders and layouts, and the mended faults.
#include <gtest/gtest.h>
#include <immintrin.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/test_code.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

// Shared starting parameters; tests override single fields. The background and match thresholds
// are equal, so a component that matches while the weight ahead of it is below 0.9 also makes the
// pixel background. Shadow testing is off, so masks hold only 0 and 255 unless a test turns it on.
FGMMModel baseModel() {
  FGMMModel m{};
  m.historyLength = 100;
  m.componentCount = 4;
  m.initialVariance = 16.0f;
  m.minVariance = 4.0f;
  m.maxVariance = 30.0f;
  m.backgroundThreshold = 9.0f;
  m.backgroundWeight = 0.9f;
  m.matchThreshold = 9.0f;
  m.complexityPrior = 0.05f;
  m.shadowValue = 127;
  m.shadowDetect = 0;
  m.shadowRatio = 0.5f;
  return m;
}

// ---- the model ----

struct Comp {
  // One Gaussian: weight, a single variance shared by the three channels, and the mean colour.
  float w, v, m[3];
};

// Reference the library must equal bit for bit, since masks and background images are compared
// exactly. The order of float operations and the brackets around sums are therefore part of the
// definition; regrouping them can change a result.
struct Model {
  FGMMModel p;
  int maxN;
  uint32_t frame = 0;
  // Slots below the used count run from heavy to light. The background weight limit and the
  // replacement of the last slot both rely on that order.
  std::vector<std::vector<Comp>> px;  // per pixel, componentCount slots
  std::vector<int> used;

  Model(int pixels, int n, const FGMMModel& m) : p(m), maxN(n), px(pixels, std::vector<Comp>(n, Comp{})), used(pixels, 0) {
    // The count argument replaces the one in the parameters, as the library's initialisation does:
    // a model asking for 4 components still runs with n.
    p.componentCount = n;
  }

  // Updates one pixel's mixture and returns its mask value. One pass ages the weights and fits at
  // most one component, the weights are normalised, an unmatched colour gets a component of its
  // own, and the shadow search then runs on the updated mixture. prune is zero or negative.
  Wyq8u update(int i, const float x[3], float alpha, float prune, float keep) {
    std::vector<Comp>& c = px[i];
    const int n = used[i];
    bool bg = false, fitted = false;
    float total = 0.0f;
    int live = n;
    // total holds the new weights of the components ahead of j, so the background test asks
    // whether heavier components already explain enough of the pixel. live can shrink inside the
    // loop and shorten it.
    for (int j = 0; j < live; ++j) {
      float w = c[j].w * keep + prune;
      int at = j;
      if (!fitted) {
        const float d[3] = {c[j].m[0] - x[0], c[j].m[1] - x[1], c[j].m[2] - x[2]};
        const float dist2 = (d[0] * d[0] + d[1] * d[1]) + d[2] * d[2];
        // Both tests must read the variance before the update below changes it. With variance 16
        // the limit is 9·16 = 144 in squared distance.
        if (total < p.backgroundWeight && dist2 < p.backgroundThreshold * c[j].v) bg = true;
        if (dist2 < p.matchThreshold * c[j].v) {
          fitted = true;
          w = w + alpha;
          // With rate 0 a component of weight 0 can be matched again, and alpha / w would be 0 /
          // 0. A step of 0 leaves its mean and variance finite.
          const float k = w == 0.0f ? 0.0f : alpha / w;
          for (int q = 0; q < 3; ++q) c[j].m[q] = c[j].m[q] - d[q] * k;
          // dist2 was measured from the mean before it moved. The clamp stops a steady pixel from
          // shrinking the variance to nothing and a noisy one from widening it without limit.
          c[j].v = std::fmin(std::fmax(c[j].v + (dist2 - c[j].v) * k, p.minVariance), p.maxVariance);
          while (at > 0 && c[at - 1].w <= w) std::swap(c[at - 1], c[at]), --at;
        }
      }
      // -prune is rate times complexity prior: at rate 0.1 and prior 0.05 a weight below 0.005 is
      // dropped to zero. The weight is stored at the slot the component moved to, not at j.
      if (w < -prune) w = 0.0f, --live;
      c[at].w = w;
      total = total + w;
    }
    // Pruning and float error leave the sum off 1, so the weights are scaled back before the next
    // step uses them.
    if (live > 0) {
      int j = 0;
      if (live >= 8) {
        const float r0 = _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(total)));  // the instruction's estimate
        // One Newton step refines the estimate of 1 / total. The result can differ from a true
        // division in the last bits, so whole groups of eight multiply by it and the rest divide:
        // with 9 live components, eight are multiplied and the ninth is divided.
        const float r = (r0 + r0) - total * (r0 * r0);
        for (; j < (live & ~7); ++j) c[j].w = c[j].w * r;
      }
      for (; j < live; ++j) c[j].w = c[j].w / total;
    }
    // Counts from the number on entry, not from live, so a component pruned above keeps its slot
    // with weight zero.
    int stored = n;
    if (!fitted) {
      // A full mixture gives up its last, lightest slot; otherwise the new component is appended
      // and the count grows by one.
      int j = n == p.componentCount ? n - 1 : n;
      if (n != p.componentCount) stored = n + 1;
      float w = 1.0f;
      // A sole component takes the whole weight. Otherwise the others shrink by keep to make room:
      // at rate 1/6 a weight of 1 becomes 5/6 and the newcomer gets 1/6.
      if (stored != 1) {
        w = alpha;
        for (int k = 0; k < stored - 1; ++k) c[k].w = c[k].w * keep;
      }
      c[j] = Comp{w, p.initialVariance, {x[0], x[1], x[2]}};
      while (j > 0 && c[j - 1].w <= alpha) std::swap(c[j - 1], c[j]), --j;
    }
    used[i] = stored;
    if (bg) return 0;
    // The mixture already holds the component made for an unmatched colour, so on a first frame a
    // non-black pixel is tested against itself: ratio 1, no residual, hence a shadow.
    if (!p.shadowDetect || stored < 1) return 255;
    float sum = 0.0f;
    for (int j = 0; j < stored; ++j) {
      const float* m = c[j].m;
      const float num = (x[0] * m[0] + x[1] * m[1]) + x[2] * m[2], den = (m[0] * m[0] + m[1] * m[1]) + m[2] * m[2];
      // A black mean gives no brightness ratio to divide by, and it ends the search instead of
      // being skipped.
      if (den == 0.0f) break;
      // A shadow is the component's colour made darker, never brighter. Grey 120 against a mean of
      // 200 gives num 72000 and den 120000: ratio 0.6, inside 0.5 to 1.
      if (num <= den && num >= p.shadowRatio * den) {
        const float a = num / den, e[3] = {a * m[0] - x[0], a * m[1] - x[1], a * m[2] - x[2]};
        // The squared distance limit shrinks with the square of the ratio, as the darkened mean
        // lies closer to black.
        if ((e[0] * e[0] + e[1] * e[1]) + e[2] * e[2] < ((p.backgroundThreshold * c[j].v) * a) * a) return p.shadowValue;
      }
      sum = sum + c[j].w;
      // Components past the background weight do not vouch for a shadow. The test comes after the
      // component's own check, so the one that crosses the limit still counts.
      if (sum > p.backgroundWeight) break;
    }
    return 255;
  }

  std::vector<Wyq8u> frameOf(const std::vector<Wyq8u>& src, double rate) {
    ++frame;
    double r = rate;
    // Written as a negated test so that NaN, which fails every comparison, takes the automatic
    // rate like a negative one. With a history of 100 that rate is 1/2, 1/4, 1/6 and so on,
    // reaching 1/100 at frame 50; frame 1 ignores the caller's rate.
    if (!(rate >= 0.0 && frame > 1)) r = 1.0 / static_cast<double>(std::min(2u * frame, static_cast<uint32_t>(p.historyLength)));
    // prune is computed in double and then narrowed, while keep is taken from the narrowed alpha.
    // Changing either breaks exact equality with the library.
    const float alpha = static_cast<float>(r), prune = static_cast<float>(-r * p.complexityPrior), keep = 1.0f - alpha;
    std::vector<Wyq8u> mask(used.size());
    for (size_t i = 0; i < used.size(); ++i) {
      const float x[3] = {float(src[3 * i]), float(src[3 * i + 1]), float(src[3 * i + 2])};
      mask[i] = update(static_cast<int>(i), x, alpha, prune, keep);
    }
    return mask;
  }

  // Averages the means of the leading components by weight until their sum passes the background
  // weight, then divides by the sum used. A pixel with no components or no weight stays black.
  std::vector<Wyq8u> background() const {
    std::vector<Wyq8u> out(3 * used.size());
    for (size_t i = 0; i < used.size(); ++i) {
      float ws = 0.0f, s[3] = {};
      for (int j = 0; j < used[i]; ++j) {
        ws = ws + px[i][j].w;
        for (int q = 0; q < 3; ++q) s[q] = s[q] + px[i][j].m[q] * px[i][j].w;
        if (ws > p.backgroundWeight) break;
      }
      for (int q = 0; q < 3; ++q) {
        if (used[i] == 0 || ws == 0.0f) continue;
        const float v = std::fmin(std::fmax(s[q] * (1.0f / ws), 0.0f), 255.0f);
        // Rounds to nearest under the default mode, so 42.7 gives 43 and 41.7 gives 42.
        out[3 * i + q] = static_cast<Wyq8u>(std::nearbyint(v));
      }
    }
    return out;
  }
};

// ---- the library ----

struct Runner {
  int w, h, n;
  // Members are initialised in declaration order: the size must come before the block allocated
  // from it, and the block before the pointer into it.
  int32_t size = 0;
  int frameIndex = 0;
  SentinelBuffer<Wyq8u> block;
  FGMMState* st;
  Runner(int w_, int h_, int n_, const FGMMModel& m, size_t offset = 0)
      : w(w_), h(h_), n(n_), size(sizeOf(w_, h_, n_)), block(size, offset),
        st(reinterpret_cast<FGMMState*>(block.data())) {
    EXPECT_EQ(wyqiFGMMInit_8u_C3R({w, h}, n, &m, st), StatusOk);
  }
  // Uses EXPECT because an ASSERT cannot return from a function with a value; a failed query
  // leaves s at 0.
  static int32_t sizeOf(int w, int h, int n) {
    int32_t s = 0;
    EXPECT_EQ(wyqiFGMMGetBufferSize_8u_C3R({w, h}, n, &s), StatusOk);
    return s;
  }
  // Rounds the block address up to a multiple of 32, where the library puts its header. Tests read
  // fields through this pointer but pass the unrounded st to the library.
  FGMMState* header() const {
    return reinterpret_cast<FGMMState*>((reinterpret_cast<uintptr_t>(st) + 31) & ~uintptr_t{31});
  }
  std::vector<Wyq8u> frame(const std::vector<Wyq8u>& src, double rate, const FGMMModel* m = nullptr) {
    // Alternates the guard side from frame to frame, so reads before the source and reads past it
    // are both covered. The rows carry 5 spare bytes.
    GuardedImage<Wyq8u> s(3 * w, h, 3 * w + 5, frameIndex++ % 2 ? Guard::After : Guard::Before);
    SentinelImage<Wyq8u> d(w, h, 9);
    for (int y = 0; y < h; ++y) std::memcpy(s.row(y), &src[3 * y * w], 3 * w);
    EXPECT_EQ(wyqiFGMMForeground_8u_C3R(s.data(), s.step(), d.data(), d.step(), {w, h}, st, m, rate), StatusOk);
    EXPECT_TRUE(d.intact());
    EXPECT_TRUE(block.intact());
    std::vector<Wyq8u> out(w * h);
    for (int y = 0; y < h; ++y) std::memcpy(&out[y * w], d.row(y), w);
    return out;
  }
  std::vector<Wyq8u> background() {
    SentinelImage<Wyq8u> d(3 * w, h, 6);
    EXPECT_EQ(wyqiFGMMBackground_8u_C3R(d.data(), d.step(), {w, h}, st), StatusOk);
    EXPECT_TRUE(d.intact());
    std::vector<Wyq8u> out(3 * w * h);
    for (int y = 0; y < h; ++y) std::memcpy(&out[3 * y * w], d.row(y), 3 * w);
    return out;
  }
};

// A scene of a few colours with noise, objects moving over it and occasional darkening.
std::vector<Wyq8u> sceneFrame(Rng& rng, int w, int h, int t, bool wild = false) {
  std::vector<Wyq8u> f(3 * w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int i = 3 * (y * w + x);
      const int base = ((x / 3 + y) % 4) * 50 + 30;
      const bool object = ((x + t * 2) % 17) < 3;
      const bool shade = ((x + y + t) % 23) == 0;
      for (int c = 0; c < 3; ++c) {
        int v = object ? 240 - 40 * c : base + 10 * c + static_cast<int>(rng.below(5)) - 2;
        if (wild && (t % 3)) v = static_cast<int>(rng.below(256));  // new colours: mixtures fill up
        if (shade) v = v * 7 / 10;
        f[i + c] = static_cast<Wyq8u>(std::clamp(v, 0, 255));
      }
    }
  return f;
}

TEST(FGMM, MatchesModelOverVideo) {
  Rng rng(4);
  // A cycle of eight rates over 14 frames mixes automatic, NaN, zero and fixed rates within one
  // state.
  const double rates[] = {-1.0, 0.05, std::numeric_limits<double>::quiet_NaN(), 0.2, -1.0, 0.0, 0.01, 0.5};
  for (auto [w, h] : {std::pair{1, 1}, std::pair{7, 3}, std::pair{64, 2}, std::pair{131, 1}, std::pair{5, 5}})
    for (int n : {1, 3, 9})
      for (int shadows : {0, 1}) {
        FGMMModel m = baseModel();
        m.shadowDetect = static_cast<Wyq8u>(shadows);
        // Nine components need a lower prior, or light ones would be pruned too readily for the
        // mixture to reach eight.
        m.complexityPrior = n == 9 ? 0.01f : 0.05f;
        Runner lib(w, h, n, m, rng.below(32));
        Model ref(w * h, n, m);
        for (int t = 0; t < 14; ++t) {
          const std::vector<Wyq8u> f = sceneFrame(rng, w, h, t, n == 9);
          const double rate = rates[t % 8];
          // Stops at the first difference, since later frames build on the diverged state.
          ASSERT_EQ(lib.frame(f, rate), ref.frameOf(f, rate)) << w << "x" << h << " n " << n << " frame " << t;
        }
        ASSERT_EQ(lib.background(), ref.background()) << w << "x" << h << " n " << n;
        // The fixture reaches the renormalisation of eight weights or more.
        if (n == 9) EXPECT_GE(*std::max_element(ref.used.begin(), ref.used.end()), 8) << w << "x" << h;
        EXPECT_EQ(lib.header()->frameCount, 14u);
      }
}

TEST(FGMM, OnePixelByHand) {
  FGMMModel m = baseModel();
  // Without a prior nothing is subtracted from the weights, which keeps the fractions below
  // simple.
  m.complexityPrior = 0.0f;
  Runner lib(1, 1, 3, m);
  const FGMMState* s = lib.header();
  // Reads slot j of pixel 0: weight and variance are stored in pairs, means in threes.
  auto comp = [&](int j) { return Comp{s->weightsVariances[2 * j], s->weightsVariances[2 * j + 1],
                                       {s->means[3 * j], s->means[3 * j + 1], s->means[3 * j + 2]}}; };
  // Frame 1: rate 1/2 whatever is asked; one component of weight 1, the pixel's colour, variance 16.
  EXPECT_EQ(lib.frame({100, 100, 100}, 0.01), std::vector<Wyq8u>{255});
  EXPECT_EQ(s->usedCounts[0], 1);
  EXPECT_EQ(comp(0).w, 1.0f);
  EXPECT_EQ(comp(0).v, 16.0f);
  EXPECT_EQ(comp(0).m[0], 100.0f);
  // Frame 2, rate 1/4: distance² 100 < 9·16, so background and fitted; k = 0.25: mean 102.5, variance
  // 16 + 84/4 = 37 clamped to 30.
  EXPECT_EQ(lib.frame({110, 100, 100}, -1.0), std::vector<Wyq8u>{0});
  EXPECT_EQ(comp(0).w, 1.0f);
  EXPECT_EQ(comp(0).m[0], 102.5f);
  EXPECT_EQ(comp(0).m[1], 100.0f);
  EXPECT_EQ(comp(0).v, 30.0f);
  // Frame 3, rate 1/6: black matches nothing; a second component of weight 1/6 behind the first (5/6).
  EXPECT_EQ(lib.frame({0, 0, 0}, -1.0), std::vector<Wyq8u>{255});
  EXPECT_EQ(s->usedCounts[0], 2);
  EXPECT_NEAR(comp(0).w, 5.0 / 6.0, 1e-6);
  EXPECT_NEAR(comp(1).w, 1.0 / 6.0, 1e-6);
  EXPECT_EQ(comp(1).m[0], 0.0f);
  EXPECT_EQ(comp(1).v, 16.0f);
  // Frame 4, rate 0.5: black fits the second (weight 1/12 + 1/2 = 7/12 > 5/12), which moves to the
  // front; its variance 16 - 16·(6/7) clamps to 4.
  EXPECT_EQ(lib.frame({0, 0, 0}, 0.5), std::vector<Wyq8u>{0});
  // The first component holds 5/6 · 1/2 = 5/12, below 0.9, when the second is tested, so the match
  // also counts as background.
  EXPECT_EQ(s->usedCounts[0], 2);
  EXPECT_NEAR(comp(0).w, 7.0 / 12.0, 1e-6);
  EXPECT_EQ(comp(0).v, 4.0f);
  EXPECT_EQ(comp(0).m[2], 0.0f);
  EXPECT_NEAR(comp(1).w, 5.0 / 12.0, 1e-6);
  EXPECT_EQ(comp(1).m[0], 102.5f);
  EXPECT_EQ(comp(1).v, 30.0f);
  // Background: 7/12 is not above 0.9, so both components count: 102.5·5/12 = 42.7 and 100·5/12 = 41.7.
  EXPECT_EQ(lib.background(), (std::vector<Wyq8u>{43, 42, 42}));
}

TEST(FGMM, Scenarios) {
  const std::vector<Wyq8u> scene = {200, 100, 50, 0, 0, 0, 10, 20, 30, 255, 255, 255};  // four pixels, one black
  FGMMModel m = baseModel();
  {  // First frame: nothing is background; with shadow testing non-black pixels are shadows of themselves.
    Runner a(4, 1, 3, m);
    EXPECT_EQ(a.frame(scene, 0.3), (std::vector<Wyq8u>{255, 255, 255, 255}));
    m.shadowDetect = 1;
    Runner b(4, 1, 3, m);
    EXPECT_EQ(b.frame(scene, 0.3), (std::vector<Wyq8u>{127, 255, 127, 127}));
    m.shadowDetect = 0;
  }
  {  // A static scene is background from frame 2 on, and the background image is the scene.
    Runner a(4, 1, 3, m);
    a.frame(scene, -1.0);
    for (int t = 0; t < 4; ++t) EXPECT_EQ(a.frame(scene, -1.0), std::vector<Wyq8u>(4, 0)) << t;
    EXPECT_EQ(a.background(), scene);
  }
  {  // Learning rates on frame 2 seen through the mean's step toward the pixel (k = rate for one component).
    // With the prior at 0.05 the weight would be 0.9875 rather than 1, the step 0.2532, and the
    // mean 102.53 instead of 102.5.
    m.complexityPrior = 0.0f;
    struct RateCase {
      double rate;
      float mean;
    };
    for (const RateCase& c : {RateCase{-1.0, 102.5f}, RateCase{std::numeric_limits<double>::quiet_NaN(), 102.5f},
                              RateCase{0.01, 100.1f}}) {
      Runner a(1, 1, 3, m);
      a.frame({100, 100, 100}, c.rate);
      a.frame({110, 100, 100}, c.rate);
      EXPECT_NEAR(a.header()->means[0], c.mean, 1e-4) << c.rate;
    }
    m.complexityPrior = 0.05f;
  }
  {  // A full mixture that matches nothing replaces its last component; the count stays.
    Runner a(1, 1, 2, m);
    a.frame({0, 0, 0}, 0.1);
    a.frame({100, 0, 0}, 0.1);
    EXPECT_EQ(a.header()->usedCounts[0], 2);
    a.frame({0, 0, 200}, 0.1);
    EXPECT_EQ(a.header()->usedCounts[0], 2);
    EXPECT_EQ(a.header()->means[0], 0.0f);  // the heavier first component stays
    EXPECT_EQ(a.header()->means[5], 200.0f);
  }
  for (int detect : {0, 1}) {  // A darkened pixel (ratio 0.6) is a shadow when asked for, else foreground.
    m.shadowDetect = static_cast<Wyq8u>(detect);
    Runner a(1, 1, 3, m);
    // The settled mean is 200, so 120 lies 3·80² = 19200 away in squared distance, far over 9·30 =
    // 270, and cannot match.
    for (int t = 0; t < 4; ++t) a.frame({200, 200, 200}, -1.0);
    EXPECT_EQ(a.frame({120, 120, 120}, -1.0), std::vector<Wyq8u>{detect ? Wyq8u{127} : Wyq8u{255}});
  }
  {  // No components: black background.
    Runner a(3, 2, 3, baseModel());
    EXPECT_EQ(a.background(), std::vector<Wyq8u>(18, 0));
  }
}

TEST(FGMM, ChecksAndLayout) {
  FGMMModel m = baseModel();
  int32_t size = 0;
  EXPECT_EQ(wyqiFGMMGetBufferSize_8u_C3R({4, 4}, 3, nullptr), ErrNullPointer);
  // Both the width and the component count are bad here; the size error must win.
  EXPECT_EQ(wyqiFGMMGetBufferSize_8u_C3R({0, 4}, 0, &size), ErrSize);
  EXPECT_EQ(wyqiFGMMGetBufferSize_8u_C3R({4, 0}, 3, &size), ErrSize);
  EXPECT_EQ(wyqiFGMMGetBufferSize_8u_C3R({4, 4}, 0, &size), ErrBadArgument);
  // A marker value: a failed query must leave the caller's variable untouched.
  size = 7;
  EXPECT_EQ(wyqiFGMMGetBufferSize_8u_C3R({10000, 10000}, 8, &size), ErrSizeOverflow);
  EXPECT_EQ(size, 7);
  EXPECT_EQ(wyqiFGMMGetBufferSize_8u_C3R({65536, 65536}, 1, &size), ErrSizeOverflow);  // the 32-bit product wraps to 0
  // r(12·5·3) + r(5·2) + r(12·10·3) + r(8·10·3) + 384 = 192 + 32 + 384 + 256 + 384.
  ASSERT_EQ(wyqiFGMMGetBufferSize_8u_C3R({5, 2}, 3, &size), StatusOk);
  EXPECT_EQ(size, 1248);

  std::vector<Wyq8u> block(size + 64);
  FGMMState* st = reinterpret_cast<FGMMState*>(block.data() + 1);
  EXPECT_EQ(wyqiFGMMInit_8u_C3R({5, 2}, 3, nullptr, st), ErrNullPointer);
  EXPECT_EQ(wyqiFGMMInit_8u_C3R({5, 2}, 3, &m, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiFGMMInit_8u_C3R({5, 0}, 3, &m, st), ErrSize);
  EXPECT_EQ(wyqiFGMMInit_8u_C3R({5, 2}, 0, &m, st), ErrBadArgument);
  FGMMModel h0 = m;
  h0.historyLength = 0;
  EXPECT_EQ(wyqiFGMMInit_8u_C3R({5, 2}, 3, &h0, st), ErrBadArgument);

  // Blocks at every offset of a 32-byte step: the header at the first boundary, nothing written outside.
  for (size_t off = 0; off < 32; ++off) {
    SentinelBuffer<Wyq8u> b(size, off);
    FGMMState* s = reinterpret_cast<FGMMState*>(b.data());
    ASSERT_EQ(wyqiFGMMInit_8u_C3R({5, 2}, 3, &m, s), StatusOk);
    const uintptr_t at = (reinterpret_cast<uintptr_t>(b.data()) + 31) & ~uintptr_t{31};
    const FGMMState* hd = reinterpret_cast<const FGMMState*>(at);
    // The buffers follow the header at +96 whatever the pointer size: row buffer, means, weight
    // and variance pairs, then used counts, each start a multiple of 32.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(hd->rowBuffer), at + 96);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(hd->means), at + 96 + 192);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(hd->weightsVariances), at + 96 + 192 + 384);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(hd->usedCounts), at + 96 + 192 + 384 + 256);
    // The model asks for 4 components; the count passed to initialisation wins.
    EXPECT_EQ(hd->componentCount, 3);
    EXPECT_EQ(hd->maxNGauss, 3);
    EXPECT_EQ(hd->frameCount, 0u);
    std::vector<Wyq8u> src(30, 77), dst(10);
    ASSERT_EQ(wyqiFGMMForeground_8u_C3R(src.data(), 15, dst.data(), 5, {5, 2}, s, nullptr, -1.0), StatusOk);
    EXPECT_TRUE(b.intact()) << off;
  }
  // Offsets differ by pointer size: the four pointers fill bytes 4 to 19 with 4-byte pointers and
  // 8 to 39 with 8-byte ones.
  EXPECT_EQ(offsetof(FGMMState, rowBuffer), sizeof(void*) == 4 ? 4u : 8u);
  EXPECT_EQ(offsetof(FGMMState, usedCounts), sizeof(void*) == 4 ? 16u : 32u);
  EXPECT_EQ(offsetof(FGMMState, historyLength), sizeof(void*) == 4 ? 20u : 40u);
  EXPECT_EQ(offsetof(FGMMState, shadowValue), sizeof(void*) == 4 ? 56u : 76u);
  EXPECT_EQ(offsetof(FGMMState, maxNGauss), sizeof(void*) == 4 ? 64u : 84u);
  EXPECT_EQ(offsetof(FGMMState, roiWidth), sizeof(void*) == 4 ? 68u : 88u);
  EXPECT_EQ(offsetof(FGMMState, roiHeight), sizeof(void*) == 4 ? 72u : 92u);
  EXPECT_EQ(offsetof(FGMMState, shadowRatio), sizeof(void*) == 4 ? 60u : 80u);
  EXPECT_EQ(sizeof(FGMMModel), 44u);

  ASSERT_EQ(wyqiFGMMInit_8u_C3R({5, 2}, 3, &m, st), StatusOk);
  // Large enough for the oversized regions below too: 5 by 3 needs 45 source and 15 mask bytes.
  std::vector<Wyq8u> src(48, 9), dst(16), bg(48);
  struct FgCase {
    const Wyq8u* s;
    int32_t ss;
    Wyq8u* d;
    int32_t ds;
    Size2D roi;
    FGMMState* st;
    StatusCode want;
  };
  const FgCase fg[] = {
      {nullptr, 15, dst.data(), 5, {5, 2}, st, ErrNullPointer}, {src.data(), 15, nullptr, 5, {5, 2}, st, ErrNullPointer},
      {src.data(), 15, dst.data(), 5, {5, 2}, nullptr, ErrNullPointer}, {src.data(), 0, dst.data(), 5, {5, 2}, st, ErrStep},
      {src.data(), 15, dst.data(), 0, {5, 2}, st, ErrStep},        {src.data(), 15, dst.data(), 5, {0, 2}, st, ErrSize},
      {src.data(), 18, dst.data(), 6, {6, 2}, st, ErrSize},        {src.data(), 15, dst.data(), 5, {5, 3}, st, ErrSize},
  };
  for (const FgCase& c : fg) EXPECT_EQ(wyqiFGMMForeground_8u_C3R(c.s, c.ss, c.d, c.ds, c.roi, c.st, nullptr, -1.0), c.want);
  const FGMMState* hd = reinterpret_cast<const FGMMState*>((reinterpret_cast<uintptr_t>(st) + 31) & ~uintptr_t{31});
  // Models refused before the frame count moves: one component too many, none, no history.
  FGMMModel bad = m;
  for (int variant = 0; variant < 3; ++variant) {
    bad = m;
    // Four is the base model's own count, but this state was sized for three.
    if (variant == 0) bad.componentCount = 4;
    if (variant == 1) bad.componentCount = 0;
    if (variant == 2) bad.historyLength = 0;
    EXPECT_EQ(wyqiFGMMForeground_8u_C3R(src.data(), 15, dst.data(), 5, {5, 2}, st, &bad, -1.0), ErrBadArgument) << variant;
    EXPECT_EQ(hd->frameCount, 0u);
  }
  // A smaller region is allowed.
  EXPECT_EQ(wyqiFGMMForeground_8u_C3R(src.data(), 15, dst.data(), 5, {4, 1}, st, nullptr, -1.0), StatusOk);
  EXPECT_EQ(hd->frameCount, 1u);
  EXPECT_EQ(wyqiFGMMBackground_8u_C3R(nullptr, 15, {5, 2}, st), ErrNullPointer);
  EXPECT_EQ(wyqiFGMMBackground_8u_C3R(bg.data(), 15, {5, 2}, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiFGMMBackground_8u_C3R(bg.data(), 0, {5, 2}, st), ErrStep);
  EXPECT_EQ(wyqiFGMMBackground_8u_C3R(bg.data(), 15, {5, 0}, st), ErrSize);
  EXPECT_EQ(wyqiFGMMBackground_8u_C3R(bg.data(), 18, {6, 2}, st), ErrSize);
  EXPECT_EQ(wyqiFGMMBackground_8u_C3R(bg.data(), 15, {5, 2}, st), StatusOk);
}

TEST(FGMM, RateZeroKeepsEveryValueFinite) {
  // With rate 0 every new component has weight 0; fitting one later must not make its mean 0 / 0.
  Runner a(2, 1, 3, baseModel());
  a.frame({10, 10, 10, 200, 200, 200}, -1.0);
  // The first pixel alternates between 60 and 10 and the second stays at 90, so components created
  // with weight 0 are matched again in later frames.
  for (int t = 0; t < 6; ++t) a.frame(t % 2 ? std::vector<Wyq8u>{10, 10, 10, 90, 90, 90} : std::vector<Wyq8u>{60, 60, 60, 90, 90, 90}, 0.0);
  const FGMMState* s = a.header();
  for (int i = 0; i < 2 * 3 * 3; ++i) EXPECT_TRUE(std::isfinite(s->means[i])) << i;
  for (int i = 0; i < 2 * 3 * 2; ++i) EXPECT_TRUE(std::isfinite(s->weightsVariances[i])) << i;
  // The first components keep weight 1, above 0.9, so the averages stop there and the weightless
  // ones add nothing.
  EXPECT_EQ(a.background(), (std::vector<Wyq8u>{10, 10, 10, 200, 200, 200}));
}

TEST(FGMM, LoweredComponentCountStaysInsideItsSlots) {
  // Mixtures filled with three components, then read with a stride of one: a stored count above the
  // stride is a full mixture, so no component is addressed beyond the state.
  FGMMModel m = baseModel();
  Runner a(1, 1, 3, m);
  // Values 0, 80 and 160 are too far apart to match, so each frame adds a component.
  for (int t = 0; t < 3; ++t) a.frame({static_cast<Wyq8u>(80 * t), 0, 0}, 0.1);
  EXPECT_EQ(a.header()->usedCounts[0], 3);
  m.componentCount = 1;
  for (int t = 0; t < 40; ++t) {
    const Wyq8u v = static_cast<Wyq8u>(37 * t);
    // Consecutive colours differ by at least 37 in two channels, 2·37² = 2738 against a limit of
    // at most 270, so the component just stored never matches.
    EXPECT_EQ(a.frame({v, static_cast<Wyq8u>(255 - v), 0}, 0.1, &m), std::vector<Wyq8u>{255});
    EXPECT_LE(a.header()->usedCounts[0], 3);
  }
  EXPECT_TRUE(a.block.intact());
}

TEST(FGMM, CallerRoundingModeChangesNothing) {
  Rng rng(8);
  std::vector<std::vector<Wyq8u>> frames;
  for (int t = 0; t < 6; ++t) frames.push_back(sceneFrame(rng, 9, 2, t));
  std::vector<Wyq8u> want;
  for (int mode : {FE_TONEAREST, FE_TOWARDZERO, FE_UPWARD, FE_DOWNWARD}) {
    Runner a(9, 2, 4, baseModel());
    std::vector<Wyq8u> got;
    std::fesetround(mode);
    for (const auto& f : frames) {
      const std::vector<Wyq8u> m = a.frame(f, 0.07);
      got.insert(got.end(), m.begin(), m.end());
    }
    const std::vector<Wyq8u> b = a.background();
    // Checked before the mode is reset: the library must hand back the caller's rounding mode.
    EXPECT_EQ(std::fegetround(), mode);
    std::fesetround(FE_TONEAREST);
    got.insert(got.end(), b.begin(), b.end());
    // The first pass, in round-to-nearest, supplies the reference for the other modes.
    if (want.empty()) want = got;
    EXPECT_EQ(got, want) << mode;
  }
}

TEST(FGMM, BuildsAgree) {
  Rng rng(12);
  std::vector<std::vector<Wyq8u>> frames;
  for (int t = 0; t < 10; ++t) frames.push_back(sceneFrame(rng, 33, 3, t));
  const int W = 33, H = 3;
  // Ten masks of 99 bytes, then one background image of 297: 1287 bytes in all.
  const size_t count = static_cast<size_t>(W * H) * 10 + 3 * W * H;
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiFGMMForeground_8u_C3R", count,
                          [&](decltype(&wyqiFGMMForeground_8u_C3R) fg, Wyq8u* out) {
                            // The state is built by this build's initialisation; the layout is shared.
                            FGMMModel m = baseModel();
                            m.complexityPrior = 0.005f;
                            int32_t size = 0;
                            wyqiFGMMGetBufferSize_8u_C3R({W, H}, 10, &size);
                            std::vector<Wyq8u> block(size);
                            FGMMState* st = reinterpret_cast<FGMMState*>(block.data());
                            wyqiFGMMInit_8u_C3R({W, H}, 10, &m, st);
                            // Statuses are combined with OR, so a failure in one frame is not
                            // overwritten by a later success.
                            StatusCode r = StatusOk;
                            for (size_t t = 0; t < frames.size(); ++t)
                              r = static_cast<StatusCode>(r | fg(frames[t].data(), 3 * W, out + t * W * H, W, {W, H}, st, nullptr, 0.02));
                            // Read by this build from the state the tested one left, so
                            // differences in the mixtures can show even where the masks agree.
                            wyqiFGMMBackground_8u_C3R(out + 10 * W * H, 3 * W, {W, H}, st);
                            return r;
                          }));
}

}  // namespace
}  // namespace wyq::test
