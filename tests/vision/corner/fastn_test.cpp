// FAST-N corners: a reference segment test from the listed circles (every radius, N at both ends of its
// range, bright and dark arcs, scores, orientation bins, 3x3 suppression), cropping, the checks, and the
// corner list.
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

// The first half of each circle as listed; the second half is the first negated.
std::vector<std::pair<int, int>> circle(int r) {
  // Entries are (x, y) offsets listed in order around the circle, starting below the centre at (0,
  // r). That order matters: N consecutive entries form an arc, and entry i + n / 2 lies opposite
  // entry i.
  static const int r1[] = {0, 1, -1, 1, -1, 0, -1, -1};
  static const int r2[] = {0, 2, -1, 2, -2, 1, -2, 0, -2, -1, -1, -2};
  static const int r3[] = {0, 3, -1, 3, -2, 2, -3, 1, -3, 0, -3, -1, -2, -2, -1, -3};
  static const int r5[] = {0, 5, -1, 5, -2, 5, -3, 4, -4, 3, -5, 2, -5, 1, -5, 0, -5, -1, -5, -2, -4, -3, -3, -4, -2, -5, -1, -5};
  static const int r7[] = {0, 7,  -1, 7,  -2, 7,  -3, 6,  -4, 6,  -5, 5,  -6, 4,  -6, 3,  -7, 2,  -7, 1,
                           -7, 0, -7, -1, -7, -2, -6, -3, -6, -4, -5, -5, -4, -6, -3, -6, -2, -7, -1, -7};
  static const int r9[] = {0,  9,  -1, 9,  -2, 9,  -3, 9,  -4, 8,  -5, 8,  -6, 7,  -7, 6,  -8, 5,
                           -8, 4,  -9, 3,  -9, 2,  -9, 1,  -9, 0,  -9, -1, -9, -2, -9, -3, -8, -4,
                           -8, -5, -7, -6, -6, -7, -5, -8, -4, -8, -3, -9, -2, -9, -1, -9};
  const int* t = r == 1 ? r1 : r == 2 ? r2 : r == 3 ? r3 : r == 5 ? r5 : r == 7 ? r7 : r9;
  // Counts pairs, not integers, so radius 3 has 8 listed points and 16 in the full circle. Any
  // radius not named here would get the table of radius 9.
  const int half = r == 1 ? 4 : r == 2 ? 6 : r == 3 ? 8 : r == 5 ? 14 : r == 7 ? 20 : 26;
  std::vector<std::pair<int, int>> c;
  for (int i = 0; i < half; ++i) c.push_back({t[2 * i], t[2 * i + 1]});
  for (int i = 0; i < half; ++i) c.push_back({-t[2 * i], -t[2 * i + 1]});
  return c;
}

// Owns the memory of one detector spec. The spec starts three bytes into the block, so it sits at
// an odd address; the eight spare bytes make room for that shift. data() is usable only after init
// has returned StatusOk.
struct Spec {
  std::vector<uint8_t> block;
  StatusCode init(int W, int H, int r, int N, int bins, int option, float thr) {
    int size = 0;
    StatusCode st = wyqiFastNGetSize({W, H}, r, N, bins, option, Elem8u, 1, &size);
    // A refused size query returns before anything is allocated, so init then reports the status
    // of the query.
    if (st != StatusOk) return st;
    block.assign(size + 8, 0);
    return wyqiFastNInit({W, H}, r, N, bins, option, thr, Elem8u, 1, block.data() + 3);
  }
  uint8_t* data() { return block.data() + 3; }
};

// Corner byte and score of every pixel of the image (the whole image as the region).
void reference(const std::vector<uint8_t>& img, int W, int H, int r, int N, int T, int option, int bins,
               std::vector<int>* cb, std::vector<int>* sc) {
  const auto c = circle(r);
  const int n = static_cast<int>(c.size());
  // Pixels closer than r to an edge are never tested and keep corner byte and score 0.
  cb->assign(size_t(W) * H, 0), sc->assign(size_t(W) * H, 0);
  for (int y = r; y < H - r; ++y)
    for (int x = r; x < W - r; ++x) {
      const int v = img[y * W + x];
      std::vector<int> d(n);
      for (int i = 0; i < n; ++i) d[i] = img[(y + c[i].second) * W + x + c[i].first] - v;
      auto neutral = [&](int i) { return std::abs(d[i]) <= T; };
      // An arc longer than half the circle must contain at least one of any two opposite points,
      // so a neutral opposite pair rules a corner out. With n = 16, a run that avoids points 4 and
      // 12 has at most 7 points, fewer than the smallest N of 9.
      if ((neutral(n / 4) && neutral(3 * n / 4)) || (neutral(0) && neutral(n / 2))) continue;
      // The score is the largest value, over all qualifying arcs, of the smallest difference
      // within the arc. Bright and dark cannot both qualify, because two arcs longer than half the
      // circle would share a point.
      int kind = 0, best = T;
      for (int sign : {1, -1})
        for (int i = 0; i < n; ++i) {
          // Starts above any difference of two bytes, so the first point of the arc replaces it.
          int m = 1000;
          bool all = true;
          for (int j = 0; j < N; ++j) all = all && sign * d[(i + j) % n] > T, m = std::min(m, sign * d[(i + j) % n]);
          if (all) kind = sign, best = std::max(best, m);
        }
      if (!kind) continue;
      int byte = kind > 0 ? 64 : 128;
      if (option & FastOrientation) {
        // Point i stands for the angle i * 2 pi / n. Each term is computed in double, and the sums
        // are rounded to float after every addition; the bin has to match exactly, so this order
        // of rounding is part of the reference.
        const float alpha = 6.2831855f / static_cast<float>(n);
        float S = 0, C = 0;
        for (int i = 0; i < n; ++i) {
          const double a = static_cast<double>(static_cast<float>(i) * alpha);
          S = S + static_cast<float>(d[i] * std::sin(a));
          C = C + static_cast<float>(d[i] * std::cos(a));
        }
        float th = static_cast<float>(std::atan2(static_cast<double>(C), static_cast<double>(S)));
        // Folds the atan2 result from -pi..pi into one positive turn before binning.
        if (th < 0) th = static_cast<float>(static_cast<double>(th) + 6.283185307179586);
        // With 16 bins an angle of 1.6 gives 1.6 * 16 * 0.159 = 4.07, so bin 4, and a bright
        // corner becomes 64 + 4 = 68. The mask keeps the bin out of the two type bits: with 64
        // bins, an angle rounded up to a full turn wraps to bin 0.
        byte += static_cast<int>(th * (static_cast<float>(bins) * 0.15915494f)) & 63;
      }
      (*cb)[y * W + x] = byte, (*sc)[y * W + x] = best;
    }
  if (option & FastNms) {
    // Decisions go into a copy and compare the original scores, so the result does not depend on
    // the scan order. Only a strictly larger neighbour removes a corner.
    std::vector<int> keep(*cb);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        if (!(*cb)[y * W + x]) continue;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int xx = x + dx, yy = y + dy;
            if ((dx || dy) && xx >= 0 && yy >= 0 && xx < W && yy < H && (*sc)[yy * W + xx] > (*sc)[y * W + x]) keep[y * W + x] = 0;
          }
      }
    for (size_t i = 0; i < keep.size(); ++i)
      if (!keep[i]) (*cb)[i] = 0, (*sc)[i] = 0;
  }
}

// The outputs are packed without row padding, so pixel (x, y) is at y * roi.width + x. The count
// starts at -1 to show whether the detector wrote it.
struct Out {
  std::vector<uint8_t> corner, score;
  int count = -1;
  StatusCode st;
};

Out runRegion(const std::vector<uint8_t>& img, int W, int H, Spec& s, Point2D off, Size2D roi, bool withScore,
              Guard side = Guard::After) {
  Out o;
  SentinelImage<uint8_t> corner(roi.width, roi.height, 3), score(roi.width, roi.height, 5, 7);
  int bsize = 0;
  // EXPECT is used rather than ASSERT because a fatal assertion cannot return from a function that
  // yields a value.
  EXPECT_EQ(wyqiFastNGetBufferSize(s.data(), roi, &bsize), StatusOk);
  GuardedBuffer<uint8_t> gbuf(bsize, Guard::After);
  GuardedImage<uint8_t> src(W, H, W, side);
  std::memcpy(src.data(), img.data(), img.size());
  // The fill value marks pixels the detector leaves alone, which the cropping cases look for.
  for (int y = 0; y < roi.height; ++y) std::memset(corner.row(y), 0x5A, roi.width), std::memset(score.row(y), 0x5A, roi.width);
  o.st = wyqiFastN_8u_C1R(src.data(), W, corner.data(), corner.step(), withScore ? score.data() : nullptr, score.step(),
                          &o.count, off, roi, s.data(), gbuf.data());
  EXPECT_TRUE(corner.intact());
  EXPECT_TRUE(score.intact());
  for (int y = 0; y < roi.height; ++y) {
    o.corner.insert(o.corner.end(), corner.row(y), corner.row(y) + roi.width);
    o.score.insert(o.score.end(), score.row(y), score.row(y) + roi.width);
  }
  return o;
}

// Blocks 3 wide and 4 high take the levels 0, 70 and 140 plus noise below 25, so neighbouring
// levels differ by at least 46. One pixel in forty is then overwritten with an arbitrary byte,
// which adds isolated corners.
std::vector<uint8_t> blocky(int W, int H, Rng& rng) {
  std::vector<uint8_t> img(size_t(W) * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) img[y * W + x] = static_cast<uint8_t>(((x / 3 + y / 4) % 3) * 70 + rng.below(25));
  for (int i = 0; i < W * H / 40; ++i) img[rng.below(W * H)] = static_cast<uint8_t>(rng.below(256));
  return img;
}

TEST(FastN, AgainstReference) {
  Rng rng(68114);
  struct R {
    int r, n;
  } const radii[] = {{1, 8}, {2, 12}, {3, 16}, {5, 28}, {7, 40}, {9, 52}};
  // The smallest allowed N is one more than half the circle, the largest is the whole circle.
  for (const R& rr : radii)
    for (int N : {rr.n / 2 + 1, rr.n})
      for (int option : {0x4, 0x24, 0x26, 0x25, 0x27}) {
        const int W = 41, H = 33, bins = 16;
        const auto img = blocky(W, H, rng);
        Spec s;
        // The reference gets 20 for the threshold 20.9: differences are integers, so exceeding
        // 20.9 and exceeding 20 select the same points.
        ASSERT_EQ(s.init(W, H, rr.r, N, bins, option, 20.9f), StatusOk);
        std::vector<int> cb, sc;
        reference(img, W, H, rr.r, N, 20, option, bins, &cb, &sc);
        // Without the score option the detector gets a null score image.
        const Out o = runRegion(img, W, H, s, {0, 0}, {W, H}, option & FastScore);
        ASSERT_EQ(o.st, StatusOk);
        int corners = 0;
        for (size_t i = 0; i < cb.size(); ++i) {
          corners += cb[i] != 0;
          ASSERT_EQ(o.corner[i], cb[i]) << "r " << rr.r << " N " << N << " option " << option << " at " << i % W << "," << i / W;
          if (option & FastScore) ASSERT_EQ(o.score[i], sc[i]) << "r " << rr.r << " N " << N << " at " << i;
        }
        EXPECT_EQ(o.count, corners);
        // A region inside the image gives the same bytes as the whole image there.
        const Out part = runRegion(img, W, H, s, {5, 4}, {20, 13}, option & FastScore);
        // Region pixel (0, 0) is image pixel (5, 4). With suppression on, pixels on the region's
        // rim must still be judged against neighbours outside the region to match.
        for (int y = 0; y < 13; ++y)
          for (int x = 0; x < 20; ++x) ASSERT_EQ(part.corner[y * 20 + x], cb[(y + 4) * W + x + 5]);
      }
}

// Every width of testable pixels up to three vectors and one more, one to nine testable rows, the source
// flush against a no-access page before and after it, regions inside the image, and the thresholds at the
// ends of a byte's differences (254 leaves only 0 against 255, 255 nothing).
TEST(FastN, EveryWidthAndEdge) {
  Rng rng(138);
  struct R {
    int r, n;
  } const radii[] = {{1, 8}, {3, 16}, {9, 52}};
  for (const R& rr : radii)
    for (int h = 1; h <= 9; ++h)
      for (int w = 1; w <= 3 * 32 + 1; ++w) {
        // w and h count the testable pixels, so the image is larger by the radius on each side.
        // The parity of w + h alternates N between the minimum and three quarters of the circle.
        const int W = w + 2 * rr.r, H = h + 2 * rr.r, N = (w + h) % 2 ? rr.n / 2 + 1 : rr.n * 3 / 4;
        const int option = (w + h) % 3 ? 0x27 : 0x24;
        const float thr = (w % 4 == 0) ? 0.0f : (w % 4 == 1) ? 20.9f : 55.0f;
        auto img = blocky(W, H, rng);
        Spec s;
        ASSERT_EQ(s.init(W, H, rr.r, N, 8, option, thr), StatusOk);
        std::vector<int> cb, sc;
        reference(img, W, H, rr.r, N, static_cast<int>(thr), option, 8, &cb, &sc);
        for (Guard side : {Guard::After, Guard::Before}) {
          const Out o = runRegion(img, W, H, s, {0, 0}, {W, H}, true, side);
          ASSERT_EQ(o.st, StatusOk);
          int corners = 0;
          for (size_t i = 0; i < cb.size(); ++i) {
            corners += cb[i] != 0;
            ASSERT_EQ(o.corner[i], cb[i]) << "r " << rr.r << " " << W << "x" << H << " at " << i % W << "," << i / W;
            if (option & FastScore) ASSERT_EQ(o.score[i], sc[i]) << "r " << rr.r << " " << W << "x" << H << " at " << i;
          }
          ASSERT_EQ(o.count, corners);
        }
        // Offsets vary from 0 to 4 columns and 0 to 2 rows, and up to 3 columns are left off at
        // the right, with fallbacks that keep the region non-empty. For r = 1 and w = 1, W is 3,
        // ox is 1 and rw is 1.
        const int ox = w % 5 < W ? w % 5 : 0, oy = h % 3 < H ? h % 3 : 0, rw = W - ox - (w % 4 < W - ox ? w % 4 : 0);
        const Out part = runRegion(img, W, H, s, {ox, oy}, {rw, H - oy}, true);
        for (int y = 0; y < H - oy; ++y)
          for (int x = 0; x < rw; ++x) ASSERT_EQ(part.corner[y * rw + x], cb[(y + oy) * W + x + ox]) << W << "x" << H;
      }
  const int W = 80, H = 9;
  std::vector<uint8_t> salt(W * H);
  // With only 0 and 255 in the image, differences are 0 or 255 in size, so a threshold of 254
  // still finds corners and 255 cannot.
  for (auto& v : salt) v = rng.below(2) ? 255 : 0;
  for (float thr : {253.5f, 254.0f, 255.0f, 1e6f}) {
    Spec s;
    ASSERT_EQ(s.init(W, H, 1, 5, 0, 0x26, thr), StatusOk);
    std::vector<int> cb, sc;
    reference(salt, W, H, 1, 5, static_cast<int>(std::fmin(thr, 1e6f)), 0x26, 0, &cb, &sc);
    const Out o = runRegion(salt, W, H, s, {0, 0}, {W, H}, true);
    int corners = 0;
    for (size_t i = 0; i < cb.size(); ++i) {
      corners += cb[i] != 0;
      ASSERT_EQ(o.corner[i], cb[i]) << thr << " at " << i;
    }
    EXPECT_EQ(o.count, corners);
    // Guards against an empty comparison: below 255 the image has to contain corners.
    if (thr < 255.0f) EXPECT_GT(corners, 0) << thr;
  }
}

TEST(FastN, DocumentedCases) {
  const int W = 15, H = 15;
  std::vector<uint8_t> img(W * H, 0);
  // All 16 circle points are 200 darker than this pixel, hence the dark type 128 and score 200.
  // Any other pixel sees at most one bright point, far short of N = 9.
  img[7 * W + 7] = 200;
  Spec s;
  ASSERT_EQ(s.init(W, H, 3, 9, 0, 0x24, 50), StatusOk);
  Out o = runRegion(img, W, H, s, {0, 0}, {W, H}, true);
  EXPECT_EQ(o.count, 1);
  EXPECT_EQ(o.corner[7 * W + 7], 128);
  EXPECT_EQ(o.score[7 * W + 7], 200);
  std::vector<uint8_t> flat(W * H, 77);
  o = runRegion(flat, W, H, s, {0, 0}, {W, H}, true);
  EXPECT_EQ(o.count, 0);
  for (auto v : o.corner) EXPECT_EQ(v, 0);
  // Cropping: an offset of (-2, 0) with width 2, or one equal to the width, writes nothing.
  for (Point2D off : {Point2D{-2, 0}, Point2D{W, 0}, Point2D{0, H}}) {
    // The region misses the image entirely, so the call must leave the count and the output bytes
    // as they were.
    o = runRegion(img, W, H, s, off, {2, 3}, true);
    EXPECT_EQ(o.st, WarnCropped);
    EXPECT_EQ(o.count, -1);
    for (auto v : o.corner) EXPECT_EQ(v, 0x5A);
  }
  o = runRegion(img, W, H, s, {-3, 5}, {12, 4}, true);  // clipped to 9 columns, written from column 0
  EXPECT_EQ(o.st, WarnCropped);
  // The bright pixel (7, 7) appears in row 7 - 5 = 2 and column 7, since the clipped region starts
  // at image column 0. Column 10 lies beyond the 9 written columns and keeps the fill value.
  EXPECT_EQ(o.corner[2 * 12 + 7], 128);
  EXPECT_EQ(o.corner[2 * 12 + 10], 0x5A);
  o = runRegion(img, W, H, s, {10, 10}, {10, 10}, true);
  EXPECT_EQ(o.st, WarnCropped);
  // Equal scores beside each other are both kept by the suppression.
  std::vector<uint8_t> two(W * H, 0);
  two[7 * W + 6] = two[7 * W + 8] = 100;
  Spec nms;
  ASSERT_EQ(nms.init(W, H, 1, 5, 0, 0x26, 10), StatusOk);
  std::vector<int> cb, sc;
  reference(two, W, H, 1, 5, 10, 0x26, 0, &cb, &sc);
  o = runRegion(two, W, H, nms, {0, 0}, {W, H}, true);
  for (size_t i = 0; i < cb.size(); ++i) EXPECT_EQ(o.corner[i], cb[i]) << i;
  EXPECT_EQ(o.corner[7 * W + 6], 128);
  EXPECT_EQ(o.corner[7 * W + 8], 128);
}

TEST(FastN, Checks) {
  int n = 0;
  struct Case {
    int r, N, bins, option;
    StatusCode want;
  } const cases[] = {
      {3, 9, 0, 0x4, StatusOk},        {3, 12, 0, 0x4, StatusOk},        {3, 16, 0, 0x4, StatusOk},
      {3, 8, 0, 0x4, ErrOutOfRange},   {3, 17, 0, 0x4, ErrOutOfRange},   {4, 9, 0, 0x4, ErrBadArgument},
      {3, 9, 0, 0x2, ErrBadArgument},  {3, 9, 0, 0x6, ErrBadArgument},   {3, 9, 0, 0x8, ErrBadArgument},
      {3, 9, 0, 0x26, StatusOk},       {3, 9, 1, 0x27, StatusOk},        {3, 9, 0, 0x25, ErrOutOfRange},
      {3, 9, 65, 0x25, ErrOutOfRange}, {3, 9, 64, 0x25, StatusOk},       {9, 27, 0, 0x4, StatusOk},
      {9, 26, 0, 0x4, ErrOutOfRange},
  };
  // The size query and the initialiser must agree on each combination. N runs from n / 2 + 1 to n,
  // bins matter only with orientation (bit 0x1) and then run from 1 to 64, and suppression (0x2)
  // is refused without scores (0x20).
  for (const Case& c : cases) {
    EXPECT_EQ(wyqiFastNGetSize({20, 20}, c.r, c.N, c.bins, c.option, Elem8u, 1, &n), c.want) << c.r << " " << c.N << " " << c.option;
    Spec s;
    EXPECT_EQ(s.init(20, 20, c.r, c.N, c.bins, c.option, 5), c.want);
  }
  EXPECT_EQ(wyqiFastNGetSize({20, 20}, 3, 9, 0, 4, Elem8u, 1, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiFastNGetSize({0, 20}, 3, 9, 0, 4, Elem8u, 1, &n), ErrSize);
  EXPECT_EQ(wyqiFastNGetSize({20, 20}, 3, 9, 0, 4, Elem16u, 1, &n), ErrDataType);
  EXPECT_EQ(wyqiFastNGetSize({20, 20}, 3, 9, 0, 4, Elem8u, 3, &n), ErrChannels);
  std::vector<uint8_t> block(1024);
  EXPECT_EQ(wyqiFastNInit({20, 20}, 3, 9, 0, 4, -1.0f, Elem8u, 1, block.data()), ErrThreshold);
  EXPECT_EQ(wyqiFastNInit({20, 20}, 3, 9, 0, 4, NAN, Elem8u, 1, block.data()), ErrThreshold);
  // A threshold beyond the int32 range is accepted, whereas a negative one and NaN are refused.
  EXPECT_EQ(wyqiFastNInit({20, 20}, 3, 9, 0, 4, 3e9f, Elem8u, 1, block.data()), StatusOk);
  // Detector checks: a foreign tag, a missing score image.
  Spec s;
  ASSERT_EQ(s.init(20, 20, 3, 9, 0, 0x24, 5), StatusOk);
  std::vector<uint8_t> img(400), c(400), sc(400), buf(2048), foreign(256, 0);
  foreign[0] = 8;
  EXPECT_EQ(wyqiFastN_8u_C1R(img.data(), 20, c.data(), 20, sc.data(), 20, &n, {0, 0}, {20, 20}, foreign.data(), buf.data()),
            ErrSpecMismatch);
  EXPECT_EQ(wyqiFastN_8u_C1R(img.data(), 20, c.data(), 20, nullptr, 20, &n, {0, 0}, {20, 20}, s.data(), buf.data()),
            ErrNullPointer);
  EXPECT_EQ(wyqiFastN_8u_C1R(img.data(), 20, c.data(), 20, sc.data(), 20, &n, {0, 0}, {0, 20}, s.data(), buf.data()), ErrSize);
  EXPECT_EQ(wyqiFastN_8u_C1R(img.data(), 20, nullptr, 20, sc.data(), 20, &n, {0, 0}, {20, 20}, s.data(), buf.data()),
            ErrNullPointer);
  int bs = 0;
  // The region may be wider than the 20 pixel image of the spec; the query does not compare the
  // two.
  EXPECT_EQ(wyqiFastNGetBufferSize(s.data(), {100, 1}, &bs), StatusOk);
  EXPECT_EQ(bs, 6 * 100 + 636);
}

TEST(FastN, CornerList) {
  Spec s;
  ASSERT_EQ(s.init(8, 4, 1, 5, 8, 0x5, 5), StatusOk);
  std::vector<uint8_t> c(32, 0), sc(32, 0);
  // The low six bits hold the orientation bin and the top two the type. Index 3 is pixel (3, 0),
  // index 9 is (1, 1) and index 31 is (7, 3), so the records come out in row order.
  c[3] = 128 + 5, sc[3] = 42;
  c[9] = 64 + 1, c[31] = 64;
  std::vector<CornerFastN> recs(4);
  int count = 0;
  ASSERT_EQ(wyqiFastN2DToVec_8u(c.data(), 8, sc.data(), 8, recs.data(), {8, 4}, 4, &count, s.data()), StatusOk);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(recs[0].x, 3);
  EXPECT_EQ(recs[0].cornerType, 1);
  EXPECT_EQ(recs[0].orientation, 5);
  // Bin 5 of 8 gives 5 * 360 / 8 = 225 degrees.
  EXPECT_EQ(recs[0].angle, 225.0f);
  EXPECT_EQ(recs[0].score, -1.0f);  // no FastScore in the spec
  EXPECT_EQ(recs[2].x, 7);
  EXPECT_EQ(recs[2].y, 3);
  EXPECT_EQ(recs[2].cornerType, 0);
  ASSERT_EQ(wyqiFastN2DToVec_8u(c.data(), 8, sc.data(), 8, recs.data(), {8, 4}, 0, &count, s.data()), StatusOk);
  // The count covers all corners found, not the records written: a capacity of 0 still reports 3.
  EXPECT_EQ(count, 3);
  Spec t;
  ASSERT_EQ(t.init(8, 4, 1, 5, 0, 0x24, 5), StatusOk);
  ASSERT_EQ(wyqiFastN2DToVec_8u(c.data(), 8, sc.data(), 8, recs.data(), {8, 4}, 1, &count, t.data()), StatusOk);
  EXPECT_EQ(recs[0].score, 42.0f);
  // This spec has no orientation, so the bin bits in the corner byte are ignored and both fields
  // are -1.
  EXPECT_EQ(recs[0].orientation, -1);
  EXPECT_EQ(recs[0].angle, -1.0f);
  EXPECT_EQ(wyqiFastN2DToVec_8u(c.data(), 8, nullptr, 8, recs.data(), {8, 4}, 1, &count, t.data()), ErrNullPointer);
  EXPECT_EQ(wyqiFastN2DToVec_8u(c.data(), 8, sc.data(), 8, recs.data(), {8, 4}, -1, &count, t.data()), ErrSize);
}

TEST(FastN, BuildsAgree) {
  Rng rng(1);
  const int W = 64, H = 48;
  const auto img = blocky(W, H, rng);
  Spec s;
  ASSERT_EQ(s.init(W, H, 3, 9, 37, 0x27, 12), StatusOk);
  // The output is twice the image size: corner bytes first, then the scores from offset W * H. The
  // callback returns the corner count, or -1 on failure, so the count is handed back along with
  // the images.
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiFastN_8u_C1R", size_t(W) * H * 2,
                          [&](decltype(&wyqiFastN_8u_C1R) f, Wyq8u* out) {
                            std::vector<uint8_t> buf(4096);
                            int n = 0;
                            const StatusCode st = f(img.data(), W, out, W, out + W * H, W, &n, {0, 0}, {W, H}, s.data(), buf.data());
                            return st == StatusOk ? n : -1;
                          }));
}

}  // namespace
}  // namespace wyq::test
