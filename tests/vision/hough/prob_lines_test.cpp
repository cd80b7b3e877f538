// Probabilistic Hough segments: a reference written from the definition (generator, votes, walks, ends,
// clearing) compared segment for segment; gaps, lengths, a full result array, the steps' limits, a wide
// image whose walks pass column 32767, and the size query.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

struct Seg {
  int x0, y0, x1, y1;
  bool operator==(const Seg& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
};

struct Rig {
  std::vector<uint8_t> spec, buf;
  StatusCode init(int w, int h, PolarPoint d) {
    int ss = 0, bs = 0;
    StatusCode st = wyqiHoughProbLineGetSize_8u_C1R({w, h}, d, &ss, &bs);
    if (st != StatusOk) return st;
    spec.assign(ss, 0), buf.assign(bs, 0xCC);
    return wyqiHoughProbLineInit_8u32f_C1R({w, h}, d, 7, reinterpret_cast<HoughProbSpec*>(spec.data()));
  }
  StatusCode run(const std::vector<uint8_t>& img, int w, int h, int thr, int len, int gap, int maxLines, std::vector<Seg>* out) {
    std::vector<Point2D> pts(2 * (maxLines > 0 ? maxLines : 1));
    int n = -1;
    const StatusCode st = wyqiHoughProbLine_8u32f_C1R(img.data(), w, {w, h}, thr, len, gap, pts.data(), maxLines, &n,
                                                      buf.data(), reinterpret_cast<HoughProbSpec*>(spec.data()));
    out->clear();
    for (int i = 0; i < n; ++i) out->push_back({pts[2 * i].x, pts[2 * i].y, pts[2 * i + 1].x, pts[2 * i + 1].y});
    return st;
  }
};

// The reference, from the definition; the spec's pairs made with pairRho (0: d.rho) in place of d.rho.
StatusCode reference(const std::vector<uint8_t>& img, int w, int h, PolarPoint d, int thr, int len, int gap, int maxLines,
                     std::vector<Seg>* out, float pairRho = 0.0f) {
  const long long NR = static_cast<long long>(static_cast<float>(2 * (w + h) + 1) / d.rho), c = (NR - 1) / 2;
  const long long NA = static_cast<long long>(3.14159 / static_cast<double>(d.theta));
  std::vector<float> cs(NA + 1), sn(NA + 1);
  float th = 0;
  for (long long i = 0; i <= NA; ++i, th = th + d.theta) {
    const double inv = static_cast<double>(1.0f / (pairRho > 0.0f ? pairRho : d.rho));
    cs[i] = static_cast<float>(std::cos(static_cast<double>(th)) * inv);
    sn[i] = static_cast<float>(std::sin(static_cast<double>(th)) * inv);
  }
  std::vector<int> acc((NA + 1) * NR, 0);
  // A vote beyond its row (only with pairs of another dρ) is dropped and reads as 0.
  auto vote = [&](long long i, long long x, long long y, int d) {
    const long long k = c + static_cast<long long>(cs[i] * static_cast<float>(x) + sn[i] * static_cast<float>(y));
    return k >= 0 && k < NR ? acc[i * NR + k] += d : 0;
  };
  std::vector<uint8_t> mask(size_t(w) * h);
  std::vector<std::pair<int, int>> pts;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((mask[y * w + x] = img[y * w + x] != 0)) pts.push_back({x, y});
  out->clear();
  unsigned long long s = 0xFFFFFFFFull, k = 0xFFFFFFFFull;
  for (size_t u = pts.size(); u > 0; --u) {
    const unsigned long long t = 4164903690ull * s + k;
    s = t & 0xFFFFFFFFull, k = t >> 32;
    const size_t j = s % u;
    const auto p = pts[j];
    pts[j] = pts[u - 1];
    if (!mask[p.second * w + p.first]) continue;
    int best = thr - 1;
    long long ba = 0;
    for (long long i = 0; i <= NA; ++i) {
      const int v = vote(i, p.first, p.second, 1);
      if (v > best) best = v, ba = i;
    }
    if (best < thr) continue;
    const float c0 = cs[ba], m0 = -sn[ba];
    const bool xm = std::fabs(m0) > std::fabs(c0);
    long long sx, sy, X0, Y0;
    if (xm) sx = m0 > 0 ? 1 : -1, sy = static_cast<long long>(c0 * 65536.0f / std::fabs(m0)), X0 = p.first, Y0 = p.second * 65536LL + 32768;
    else sy = c0 > 0 ? 1 : -1, sx = static_cast<long long>(m0 * 65536.0f / std::fabs(c0)), X0 = p.first * 65536LL + 32768, Y0 = p.second;
    auto pix = [&](long long X, long long Y) { return std::make_pair(xm ? X : X >> 16, xm ? Y >> 16 : Y); };
    std::pair<long long, long long> e[2] = {{p.first, p.second}, {p.first, p.second}};
    for (int dd = 0; dd < 2; ++dd) {
      long long X = X0, Y = Y0, g = 0;
      for (;;) {
        const auto q = pix(X, Y);
        if (q.first < 0 || q.second < 0 || q.first >= w || q.second >= h) break;
        if (mask[q.second * w + q.first]) e[dd] = q, g = 0;
        else if (++g > gap) break;
        X += dd ? -sx : sx, Y += dd ? -sy : sy;
      }
    }
    const bool good = std::llabs(e[1].first - e[0].first) >= len || std::llabs(e[1].second - e[0].second) >= len;
    for (int dd = 0; dd < 2; ++dd) {
      long long X = X0, Y = Y0;
      for (;;) {
        const auto q = pix(X, Y);
        if (mask[q.second * w + q.first]) {
          if (good)
            for (long long i = 0; i <= NA; ++i) vote(i, q.first, q.second, -1);
          mask[q.second * w + q.first] = 0;
        }
        if (q == e[dd]) break;
        X += dd ? -sx : sx, Y += dd ? -sy : sy;
      }
    }
    if (!good) continue;
    if (static_cast<int>(out->size()) >= maxLines) return WarnDstFull;
    out->push_back({int(e[0].first), int(e[0].second), int(e[1].first), int(e[1].second)});
  }
  return StatusOk;
}

std::vector<uint8_t> scene(int w, int h, Rng& rng) {
  std::vector<uint8_t> img(size_t(w) * h, 0);
  for (int x = 2; x < w - 3; ++x) img[(h / 2) * w + x] = 1;
  for (int y = 1; y < h - 1; ++y) img[y * w + w / 3] = 1;
  for (int t = 0; t < std::min(w, h) - 2; ++t) img[(t + 1) * w + t] = 1;
  for (int i = 0; i < w * h / 30; ++i) img[rng.below(w * h)] = 1;
  return img;
}

TEST(HoughProbLine, AgainstReference) {
  Rng rng(68113);
  for (auto wh : {std::make_pair(40, 30), std::make_pair(64, 17), std::make_pair(9, 50)})
    for (PolarPoint d : {PolarPoint{1.0f, 0.0174533f}, PolarPoint{2.0f, 0.05f}})
      for (int gap : {0, 2})
        for (int len : {0, 5}) {
          const int w = wh.first, h = wh.second;
          const auto img = scene(w, h, rng);
          Rig rig;
          ASSERT_EQ(rig.init(w, h, d), StatusOk);
          std::vector<Seg> got, again, want;
          const StatusCode st = rig.run(img, w, h, 6, len, gap, 50, &got);
          EXPECT_EQ(st, reference(img, w, h, d, 6, len, gap, 50, &want));
          EXPECT_EQ(got, want) << w << "x" << h << " gap " << gap << " len " << len;
          EXPECT_FALSE(got.empty());  // the scene's long lines are found
          rig.run(img, w, h, 6, len, gap, 50, &again);  // the same order on every call
          EXPECT_EQ(again, got);
        }
}

// The votes' cells taken in lanes, 256 angles at a time: every angle count from 1 to 3 x 8 + 1 and
// around the blocks (a long row peaking at the block edge), the spec copied to every misalignment of a float and flush against a
// no-access page (its last pair is the last bytes read).
TEST(HoughProbLine, AgainstReferenceAtEveryAngleCount) {
  Rng rng(2718);
  const int sw = 23, sh = 19;
  const auto small = scene(sw, sh, rng);
  // A 200-pixel row: its votes peak at the one angle nearest 90 degrees, 255 or 256 of 511 to 513 angles,
  // where the first block ends.
  const int lw = 300, lh = 40;
  std::vector<uint8_t> row(size_t(lw) * lh, 0);
  for (int x = 50; x < 250; ++x) row[20 * lw + x] = 1;
  struct Case {
    const std::vector<uint8_t>* img;
    int w, h, n;
  };
  std::vector<Case> cases;
  for (int n = 1; n <= 3 * 8 + 1; ++n) cases.push_back({&small, sw, sh, n});
  for (int n : {255, 256, 257, 511, 512, 513}) cases.push_back({&small, sw, sh, n});
  for (int n : {511, 512, 513}) cases.push_back({&row, lw, lh, n});
  for (const Case& k : cases) {
    const auto& img = *k.img;
    const int n = k.n, w = k.w, h = k.h;
    // trunc(3.14159 / dtheta) = n - 1 angles past the first.
    const PolarPoint d{1.0f, static_cast<float>(3.14159 / (n - 0.5))};
    Rig rig;
    ASSERT_EQ(rig.init(w, h, d), StatusOk);
    ASSERT_EQ(rig.spec.size(), size_t(8 * (n - 1) + 24));
    std::vector<Seg> want;
    const StatusCode ref = reference(img, w, h, d, 4, 3, 1, 40, &want);
    ASSERT_FALSE(want.empty()) << n;
    for (int shift = 0; shift < 4; ++shift) {
      GuardedBuffer<uint8_t> spec(rig.spec.size() + shift, Guard::After);
      std::memcpy(spec.data() + shift, rig.spec.data(), rig.spec.size());
      std::vector<Point2D> pts(80);
      int count = -1;
      ASSERT_EQ(wyqiHoughProbLine_8u32f_C1R(img.data(), w, {w, h}, 4, 3, 1, pts.data(), 40, &count, rig.buf.data(),
                                            reinterpret_cast<const HoughProbSpec*>(spec.data() + shift)),
                ref)
          << n;
      std::vector<Seg> got;
      for (int i = 0; i < count; ++i) got.push_back({pts[2 * i].x, pts[2 * i].y, pts[2 * i + 1].x, pts[2 * i + 1].y});
      ASSERT_EQ(got, want) << n << " angles, spec at +" << shift;
    }
  }
}

// A spec whose dρ field was changed after its pairs were made: the rows are narrower than the votes
// reach, and the votes beyond a row are passed over.
TEST(HoughProbLine, VotesBeyondTheRows) {
  Rng rng(31);
  const int w = 40, h = 30;
  const auto img = scene(w, h, rng);
  for (float rho : {2.0f, 3.5f, 8.0f})
    for (int thr : {2, 6}) {
      Rig rig;
      ASSERT_EQ(rig.init(w, h, {1.0f, 0.0174533f}), StatusOk);
      std::memcpy(rig.spec.data(), &rho, 4);
      std::vector<Seg> got, want;
      ASSERT_EQ(rig.run(img, w, h, thr, 4, 1, 50, &got),
                reference(img, w, h, {rho, 0.0174533f}, thr, 4, 1, 50, &want, 1.0f));
      EXPECT_EQ(got, want) << rho << " threshold " << thr;
      EXPECT_FALSE(got.empty());
    }
}

TEST(HoughProbLine, GapsLengthsAndLimits) {
  // A row with holes of 2 pixels: lineGap 2 bridges them, 1 does not.
  const int w = 30, h = 5;
  std::vector<uint8_t> img(w * h, 0);
  for (int x = 0; x < w; ++x)
    if (x % 5 < 3) img[2 * w + x] = 1;
  Rig rig;
  ASSERT_EQ(rig.init(w, h, {1.0f, 0.0174533f}), StatusOk);
  std::vector<Seg> got, want;
  for (int gap : {1, 2}) {
    ASSERT_EQ(rig.run(img, w, h, 3, 6, gap, 10, &got), reference(img, w, h, {1.0f, 0.0174533f}, 3, 6, gap, 10, &want));
    EXPECT_EQ(got, want);
    // Pieces of three pixels are shorter than 6: only bridged pieces make segments.
    EXPECT_EQ(got.empty(), gap == 1);
  }
  // lineLength 0 takes even a single pixel; maxLineCount 0 ends with WarnDstFull and no line.
  std::vector<uint8_t> dot(w * h, 0);
  dot[2 * w + 7] = 1;
  ASSERT_EQ(rig.run(dot, w, h, 1, 0, 0, 4, &got), StatusOk);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], (Seg{7, 2, 7, 2}));
  EXPECT_EQ(rig.run(dot, w, h, 1, 0, 0, 0, &got), WarnDstFull);
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(rig.run(std::vector<uint8_t>(w * h, 0), w, h, 1, 0, 0, 4, &got), StatusOk);
  EXPECT_TRUE(got.empty());
  // dρ up to 2 (w + h) + 1 leaves one cell; beyond it is refused everywhere.
  Rig edge;
  EXPECT_EQ(edge.init(w, h, {71.0f, 0.5f}), StatusOk);
  EXPECT_EQ(edge.run(img, w, h, 2, 3, 1, 4, &got), StatusOk);
  int ss, bs;
  EXPECT_EQ(wyqiHoughProbLineGetSize_8u_C1R({w, h}, {71.01f, 0.5f}, &ss, &bs), ErrBadArgument);
  std::vector<uint8_t> spec(1024);
  EXPECT_EQ(wyqiHoughProbLineInit_8u32f_C1R({w, h}, {71.01f, 0.5f}, 0, reinterpret_cast<HoughProbSpec*>(spec.data())),
            ErrBadArgument);
  EXPECT_EQ(edge.run(img, 3, 3, 2, 3, 1, 4, &got), ErrBadArgument);  // the call's size gives no cell
}

TEST(HoughProbLine, WideImage) {
  // A column at x = 35000: its walk runs down in 16.16 positions beyond 2^31 in x.
  const int w = 40000, h = 3;
  std::vector<uint8_t> img(size_t(w) * h, 0);
  for (int y = 0; y < h; ++y) img[size_t(y) * w + 35000] = 1;
  Rig rig;
  ASSERT_EQ(rig.init(w, h, {1.0f, 1.5707964f}), StatusOk);
  std::vector<Seg> got, want;
  ASSERT_EQ(rig.run(img, w, h, 3, 2, 0, 4, &got), StatusOk);
  ASSERT_EQ(reference(img, w, h, {1.0f, 1.5707964f}, 3, 2, 0, 4, &want), StatusOk);
  EXPECT_EQ(got, want);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].x0, 35000);
  EXPECT_EQ(got[0].x1, 35000);
  EXPECT_EQ(std::abs(got[0].y1 - got[0].y0), 2);
}

TEST(HoughProbLine, ChecksAndSizes) {
  int ss = 0, bs = 0;
  EXPECT_EQ(wyqiHoughProbLineGetSize_8u_C1R({10, 10}, {1, 1}, nullptr, &bs), ErrNullPointer);
  EXPECT_EQ(wyqiHoughProbLineGetSize_8u_C1R({10, 0}, {1, 1}, &ss, &bs), ErrSize);
  EXPECT_EQ(wyqiHoughProbLineGetSize_8u_C1R({10, 10}, {1, 0}, &ss, &bs), ErrBadArgument);
  EXPECT_EQ(wyqiHoughProbLineGetSize_8u_C1R({10, 10}, {1, 1}, &ss, &bs), StatusOk);
  EXPECT_EQ(bs, 9 * 100 + 4 * 41 * 4);
  EXPECT_EQ(ss, 8 * 3 + 24);
  EXPECT_EQ(wyqiHoughProbLineGetSize_8u_C1R({30000, 30000}, {1, 1}, &ss, &bs), ErrSizeOverflow);
  EXPECT_EQ(wyqiHoughProbLineInit_8u32f_C1R({0, 10}, {1, 1}, 0, nullptr), ErrSize);
  EXPECT_EQ(wyqiHoughProbLineInit_8u32f_C1R({10, 10}, {1, 1}, 0, nullptr), ErrNullPointer);
  Rig rig;
  ASSERT_EQ(rig.init(10, 10, {1, 1}), StatusOk);
  std::vector<uint8_t> img(100, 0);
  Point2D p[2];
  int n = 0;
  HoughProbSpec* spec = reinterpret_cast<HoughProbSpec*>(rig.spec.data());
  EXPECT_EQ(wyqiHoughProbLine_8u32f_C1R(img.data(), 10, {10, 10}, 1, 0, 0, p, 1, &n, rig.buf.data(), nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiHoughProbLine_8u32f_C1R(img.data(), 10, {10, 0}, 1, 0, 0, p, 1, &n, rig.buf.data(), spec), ErrSize);
  EXPECT_EQ(wyqiHoughProbLine_8u32f_C1R(img.data(), 10, {10, 10}, 0, 0, 0, p, 1, &n, rig.buf.data(), spec), ErrBadArgument);
  EXPECT_EQ(wyqiHoughProbLine_8u32f_C1R(img.data(), 10, {10, 10}, 1, -1, 0, p, 1, &n, rig.buf.data(), spec), ErrBadArgument);
  EXPECT_EQ(wyqiHoughProbLine_8u32f_C1R(img.data(), 10, {10, 10}, 1, 0, -1, p, 1, &n, rig.buf.data(), spec), ErrBadArgument);
}

TEST(HoughProbLine, BuildsAgree) {
  Rng rng(9);
  const int w = 50, h = 40;
  const auto img = scene(w, h, rng);
  Rig rig;
  ASSERT_EQ(rig.init(w, h, {1.0f, 0.02f}), StatusOk);
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiHoughProbLine_8u32f_C1R", 80,
                          [&](decltype(&wyqiHoughProbLine_8u32f_C1R) f, int32_t* out) {
                            std::vector<uint8_t> buf(rig.buf.size());
                            int n = 0;
                            const StatusCode st = f(img.data(), w, {w, h}, 5, 4, 1, reinterpret_cast<Point2D*>(out), 20, &n,
                                                    buf.data(), reinterpret_cast<HoughProbSpec*>(rig.spec.data()));
                            return st == StatusOk ? n : -1;
                          }));
}

}  // namespace
}  // namespace wyq::test
