// Segment boundaries and gradient segmentation: the worked cases, the boundary property on random label
// images, and gradient segmentation against a reference on an ordinary priority queue keyed by (level,
// order of queueing), written with bounds tests instead of a frame.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/test_code.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

const int kDx[8] = {-1, 1, 0, 0, -1, 1, -1, 1}, kDy[8] = {0, 0, -1, 1, -1, -1, 1, 1};

TEST(BoundSegments, WorkedCases) {
  Wyq8u row[5] = {1, 1, 2, 2, 3};
  ASSERT_EQ(wyqiBoundSegments_8u_C1IR(row, 5, {5, 1}, 9, NormIdxL1), StatusOk);
  EXPECT_EQ(std::vector<Wyq8u>(row, row + 5), (std::vector<Wyq8u>{1, 1, 9, 2, 9}));
  Wyq16u row16[5] = {1, 1, 2, 2, 3};
  ASSERT_EQ(wyqiBoundSegments_16u_C1IR(row16, 10, {5, 1}, 9, NormIdxInf), StatusOk);
  EXPECT_EQ(std::vector<Wyq16u>(row16, row16 + 5), (std::vector<Wyq16u>{1, 1, 9, 2, 9}));
  // Two regions side by side: the first column of the right one takes the value.
  std::vector<Wyq8u> two{1, 1, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2};
  ASSERT_EQ(wyqiBoundSegments_8u_C1IR(two.data(), 4, {4, 3}, 0, NormIdxInf), StatusOk);
  EXPECT_EQ(two, (std::vector<Wyq8u>{1, 1, 0, 2, 1, 1, 0, 2, 1, 1, 0, 2}));
  // A diagonal contact marks the lower pixel with 8 neighbours only.
  for (int norm : {NormIdxInf, NormIdxL1}) {
    std::vector<Wyq8u> d{1, 3, 3, 2};
    ASSERT_EQ(wyqiBoundSegments_8u_C1IR(d.data(), 2, {2, 2}, 9, norm), StatusOk);
    EXPECT_EQ(d[3], norm == NormIdxInf ? 9 : 2);  // its upper and left neighbours hold the value
    std::vector<Wyq8u> e{1, 0, 0, 2};
    ASSERT_EQ(wyqiBoundSegments_8u_C1IR(e.data(), 2, {2, 2}, 0, norm), StatusOk);
    EXPECT_EQ(e[3], norm == NormIdxInf ? 0 : 2);
  }
  // Width 1 with norm 0: vertical pairs only; a pixel holding the value changes nothing below it.
  std::vector<Wyq16u> col{4, 4, 5, 9, 6};
  ASSERT_EQ(wyqiBoundSegments_16u_C1IR(col.data(), 2, {1, 5}, 9, NormIdxInf), StatusOk);
  EXPECT_EQ(col, (std::vector<Wyq16u>{4, 4, 9, 9, 6}));
  // Checks in order; the image untouched on failure.
  Wyq16u img[4] = {1, 2, 3, 4};
  EXPECT_EQ(wyqiBoundSegments_16u_C1IR(nullptr, 4, {0, 2}, 9, 5), ErrNullPointer);
  EXPECT_EQ(wyqiBoundSegments_16u_C1IR(img, 3, {0, 2}, 9, 5), ErrSize);
  EXPECT_EQ(wyqiBoundSegments_16u_C1IR(img, 3, {2, 2}, 9, 5), ErrStep);
  EXPECT_EQ(wyqiBoundSegments_16u_C1IR(img, 5, {2, 2}, 9, 5), ErrStepAlign);
  EXPECT_EQ(wyqiBoundSegments_16u_C1IR(img, 4, {2, 2}, 9, 2), ErrBadArgument);
  EXPECT_EQ(wyqiBoundSegments_8u_C1IR(reinterpret_cast<Wyq8u*>(img), 3, {3, 2}, 9, 3), ErrBadArgument);
  EXPECT_EQ(img[0] + img[1] + img[2] + img[3], 10);
}

TEST(BoundSegments, NoDifferentLabelsStayAdjacent) {
  Rng rng(3);
  for (auto [w, h] : {std::pair{1, 9}, std::pair{9, 1}, std::pair{17, 13}, std::pair{70, 5}})
    for (int norm : {NormIdxInf, NormIdxL1}) {
      std::vector<Wyq16u> in(w * h);
      for (auto& v : in) v = static_cast<Wyq16u>(rng.below(4) == 0 ? 7 : rng.below(3));
      SentinelImage<Wyq16u> img(w, h, 6);
      for (int i = 0; i < w * h; ++i) img.row(i / w)[i % w] = in[i];
      ASSERT_EQ(wyqiBoundSegments_16u_C1IR(img.data(), img.step(), {w, h}, 7, norm), StatusOk);
      EXPECT_TRUE(img.intact());
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const Wyq16u p = img.row(y)[x];
          EXPECT_TRUE(p == in[y * w + x] || p == 7);
          for (int k = 0; k < (norm == NormIdxInf ? 8 : 4); ++k) {
            const int u = x + kDx[k], v = y + kDy[k];
            if (u < 0 || v < 0 || u >= w || v >= h) continue;
            const Wyq16u q = img.row(v)[u];
            EXPECT_TRUE(p == 7 || q == 7 || p == q) << x << "," << y << " against " << u << "," << v;
          }
          // A pixel takes the value only from an earlier neighbour of another label (its value after its
          // own visit), so the first pixel never does.
          if (x == 0 && y == 0) EXPECT_EQ(p, in[0]);
        }
    }
}

// Boundaries by the pixel-by-pixel rule in place, raster order: the plain form the masked rows must equal.
template <class T>
void referenceBound(std::vector<T>& m, int w, int h, T val, bool eight) {
  auto differs = [&](int x, int y, T p) {
    if (x < 0 || x >= w || y < 0) return false;
    const T n = m[y * w + x];
    return n != val && n != p;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const T p = m[y * w + x];
      bool mark = differs(x - 1, y, p) || differs(x, y - 1, p);
      if (eight) mark = mark || differs(x - 1, y - 1, p) || differs(x + 1, y - 1, p);
      if (mark) m[y * w + x] = val;
    }
}

// Every width to past three 64-pixel steps, against guard pages on both sides, in label textures that give
// long alternating stretches (neighbours all different), sparse changes, and noise with the line value.
template <class T>
void boundAgainstReference(StatusCode (*f)(T*, int32_t, Size2D, T, NormIndex)) {
  Rng rng(sizeof(T) * 77);
  const T val = static_cast<T>(sizeof(T) == 1 ? 200 : 40000);
  for (int w = 1; w <= 3 * 64 + 9; ++w)
    for (int texture = 0; texture < 3; ++texture) {
      const int h = texture == 0 && w < 4 ? 1 : 1 + static_cast<int>(rng.below(5));
      std::vector<T> in(static_cast<size_t>(w) * h);
      for (int i = 0; i < w * h; ++i) {
        const int x = i % w, y = i / w;
        uint64_t v = texture == 0 ? (x + y + (rng.below(9) == 0)) % 3 : texture == 1 ? (x / 37 + y / 2) % 4 : rng.below(4);
        if (rng.below(texture == 2 ? 5 : 40) == 0) v = val;
        in[i] = static_cast<T>(v == val ? val : v + (sizeof(T) == 1 ? 1 : 1000));
      }
      for (NormIndex norm : {NormIdxInf, NormIdxL1})
        for (Guard side : {Guard::After, Guard::Before}) {
          std::vector<T> want = in;
          referenceBound(want, w, h, val, norm == NormIdxInf && w > 1);
          GuardedImage<T> img(w, h, static_cast<int>(w * sizeof(T)), side);
          for (int y = 0; y < h; ++y) std::memcpy(img.row(y), in.data() + y * w, w * sizeof(T));
          ASSERT_EQ(f(img.data(), img.step(), {w, h}, val, norm), StatusOk);
          for (int y = 0; y < h; ++y)
            ASSERT_EQ(std::vector<T>(img.row(y), img.row(y) + w), std::vector<T>(want.begin() + y * w, want.begin() + (y + 1) * w))
                << "width " << w << " height " << h << " texture " << texture << " norm " << norm << " row " << y;
        }
    }
}

TEST(BoundSegments, EqualsThePixelRule) {
  boundAgainstReference<Wyq8u>(wyqiBoundSegments_8u_C1IR);
  boundAgainstReference<Wyq16u>(wyqiBoundSegments_16u_C1IR);
}

// The reference of gradient segmentation.
template <int C>
std::vector<Wyq8u> referenceSegment(const std::vector<Wyq8u>& src, std::vector<Wyq8u> m, int w, int h, bool eight,
                                    int flags) {
  const int nn = eight ? 8 : 4;
  auto d = [&](int a, int b) {
    int r = 0;
    for (int c = 0; c < C; ++c) r = std::max(r, std::abs(int(src[a * C + c]) - int(src[b * C + c])));
    return r;
  };
  auto inner = [&](int x, int y) { return x > 0 && y > 0 && x < w - 1 && y < h - 1; };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (!inner(x, y)) m[y * w + x] = 255;
  auto label = [](Wyq8u v) { return v >= 1 && v <= 254; };
  // The queue: the pixel of the smallest level, of one level the first queued.
  struct Fifo {
    std::vector<int> v;
    size_t head = 0;
  };
  std::vector<Fifo> levels(256);
  size_t pending = 0;
  int lowest = 0;  // no level below holds a pixel
  auto push = [&](int level, int p) { levels[level].v.push_back(p), ++pending, lowest = std::min(lowest, level); };
  auto pop = [&] {
    for (;; ++lowest)
      if (levels[lowest].head < levels[lowest].v.size()) return --pending, levels[lowest].v[levels[lowest].head++];
  };
  for (int y = 1; y < h - 1; ++y)
    for (int x = 1; x < w - 1; ++x) {
      const int p = y * w + x;
      if (m[p]) continue;
      int best = 999;
      for (int k = 0; k < nn; ++k)
        if (label(m[p + kDy[k] * w + kDx[k]])) best = std::min(best, d(p, p + kDy[k] * w + kDx[k]));
      if (best == 999) continue;
      push(best, p);
      m[p] = 255;
    }
  if (!pending) return {};
  while (pending) {
    const int p = pop();
    int best = 999;
    Wyq8u lab = 0;
    for (int k = 0; k < nn; ++k) {
      const int t = p + kDy[k] * w + kDx[k];
      if (!label(m[t])) continue;
      if (d(p, t) < best) best = d(p, t), lab = m[t];
      else if (d(p, t) == best && m[t] < 254) lab = m[t];
    }
    m[p] = lab;
    if (flags & 0xC0)
      for (int k = 0; k < ((flags & 0x80) ? 8 : 4); ++k) {
        const Wyq8u v = m[p + kDy[k] * w + kDx[k]];
        if (v >= 1 && v <= 253 && v != lab) m[p] = 254;
      }
    for (int k = 0; k < nn; ++k) {
      const int t = p + kDy[k] * w + kDx[k];
      if (m[t]) continue;
      push(d(p, t), t);
      m[t] = 255;
    }
  }
  return m;
}

// Runs the C-channel segmentation on framed copies; an empty `want` means the marker stays as it was.
template <int C>
void checkSegment(const std::vector<Wyq8u>& src, const std::vector<Wyq8u>& marker, int w, int h, int norm, int flags,
                  size_t bufOff = 0) {
  std::vector<Wyq8u> want = referenceSegment<C>(src, marker, w, h, norm == NormIdxInf, flags);
  if (want.empty()) want = marker;
  SentinelImage<Wyq8u> s(w * C, h, 5), m(w, h, 3);
  for (int y = 0; y < h; ++y) {
    std::memcpy(s.row(y), &src[y * w * C], w * C);
    std::memcpy(m.row(y), &marker[y * w], w);
  }
  int32_t n = 0;
  ASSERT_EQ((C == 1 ? wyqiSegmentGradientGetBufferSize_8u_C1R : wyqiSegmentGradientGetBufferSize_8u_C3R)({w, h}, &n),
            StatusOk);
  SentinelBuffer<Wyq8u> buf(n, bufOff);
  ASSERT_EQ((C == 1 ? wyqiSegmentGradient_8u_C1IR : wyqiSegmentGradient_8u_C3IR)(s.data(), s.step(), m.data(),
                                                                                 m.step(), {w, h}, norm, flags,
                                                                                 buf.data()),
            StatusOk);
  EXPECT_TRUE(s.intact());
  EXPECT_TRUE(m.intact());
  EXPECT_TRUE(buf.intact());
  for (int y = 0; y < h; ++y)
    ASSERT_EQ(std::vector<Wyq8u>(m.row(y), m.row(y) + w), std::vector<Wyq8u>(&want[y * w], &want[y * w] + w))
        << w << "x" << h << " norm " << norm << " flags " << flags << " row " << y;
}

TEST(SegmentGradient, RandomImagesMatchTheReference) {
  Rng rng(8);
  for (auto [w, h] : {std::pair{1, 5}, std::pair{2, 2}, std::pair{3, 3}, std::pair{4, 7}, std::pair{23, 17},
                      std::pair{131, 6}})
    for (int norm : {NormIdxInf, NormIdxL1})
      for (int flags : {0, 0x40, 0x80, 0xC3}) {
        std::vector<Wyq8u> s1(w * h), s3(3 * w * h), mk(w * h);
        for (auto& v : s1) v = static_cast<Wyq8u>(rng.below(4) * 20 + rng.below(3));
        for (auto& v : s3) v = static_cast<Wyq8u>(rng.below(256));
        for (auto& v : mk) {
          const uint64_t r = rng.below(40);
          v = r == 0 ? 1 : r == 1 ? 2 : r == 2 ? 254 : r == 3 ? 255 : r == 4 ? 3 : 0;
        }
        const size_t off = rng.below(12);
        checkSegment<1>(s1, mk, w, h, norm, flags, off);
        checkSegment<3>(s3, mk, w, h, norm, flags, off);
      }
  // Sparse seeds: long runs without a marked pixel near them, which the seeding scan passes over by words.
  for (auto [w, h] : {std::pair{70, 40}, std::pair{131, 9}})
    for (int norm : {NormIdxInf, NormIdxL1}) {
      std::vector<Wyq8u> s1(w * h), mk(w * h, 0);
      for (auto& v : s1) v = static_cast<Wyq8u>(rng.below(256));
      for (int k = 0; k < 12; ++k) mk[rng.below(w * h)] = static_cast<Wyq8u>(1 + rng.below(3));
      checkSegment<1>(s1, mk, w, h, norm, 0x40, 0);
    }
}

TEST(SegmentGradient, WorkedCases) {
  // Width or height 1 and 2, and no label: unchanged.
  for (auto [w, h] : {std::pair{1, 4}, std::pair{5, 2}, std::pair{2, 5}}) {
    std::vector<Wyq8u> s(w * h, 0), m(w * h, 0);
    m[0] = 7;
    checkSegment<1>(s, m, w, h, NormIdxInf, 0x40);
  }
  // The labels on the frame seed nothing: unchanged, though a 0 interior pixel touches them.
  std::vector<Wyq8u> s(9, 0), m{5, 5, 5, 5, 0, 5, 5, 5, 5};
  {
    std::vector<Wyq8u> got(m);
    std::vector<Wyq8u> buf(13 * 9 + 103);
    ASSERT_EQ(wyqiSegmentGradient_8u_C1IR(s.data(), 3, got.data(), 3, {3, 3}, NormIdxInf, 0, buf.data()), StatusOk);
    EXPECT_EQ(got, m);
  }
  // Equal differences to 3 on the left and 5 on the right: 5; with 254 on the right: 3. The outer rows and
  // columns come back as 255.
  for (auto [right, want] : {std::pair{5, 5}, std::pair{254, 3}}) {
    const int w = 5, h = 3;
    std::vector<Wyq8u> src(w * h, 10), mk(w * h, 0);
    mk[w + 1] = 3;
    mk[w + 3] = static_cast<Wyq8u>(right);
    std::vector<Wyq8u> buf(13 * w * h + 103);
    ASSERT_EQ(wyqiSegmentGradient_8u_C1IR(src.data(), w, mk.data(), w, {w, h}, NormIdxL1, 0, buf.data()), StatusOk);
    EXPECT_EQ(mk[w + 2], want);
    EXPECT_EQ(mk[0], 255);
    EXPECT_EQ(mk[2 * w + 4], 255);
  }
  // Three channels: the largest channel difference. Left (label 3) differs by 10, 40, 25, right (label 5)
  // by 30, 30, 30: the right one is nearer.
  {
    const int w = 5, h = 3;
    std::vector<Wyq8u> src(3 * w * h, 100), mk(w * h, 0);
    const Wyq8u left[3] = {110, 140, 125}, right[3] = {130, 130, 130};
    std::memcpy(&src[3 * (w + 1)], left, 3);
    std::memcpy(&src[3 * (w + 3)], right, 3);
    mk[w + 1] = 3;
    mk[w + 3] = 5;
    std::vector<Wyq8u> buf(13 * w * h + 103);
    ASSERT_EQ(wyqiSegmentGradient_8u_C3IR(src.data(), 3 * w, mk.data(), w, {w, h}, NormIdxL1, 0, buf.data()),
              StatusOk);
    EXPECT_EQ(mk[w + 2], 5);
  }
  // Lines: two labels meeting on a flat image, by 4 and 8 neighbours; norm 1 against 0 on a diagonal.
  {
    const int w = 8, h = 6;
    std::vector<Wyq8u> src(w * h, 0), mk(w * h, 0);
    mk[2 * w + 1] = 1;
    mk[3 * w + 6] = 2;
    for (int flags : {0, 0x40, 0x80, 0xC0})
      for (int norm : {NormIdxInf, NormIdxL1}) checkSegment<1>(src, mk, w, h, norm, flags);
  }
  // Checks and sizes.
  Wyq8u a[16] = {}, b[16] = {}, buf[400];
  int32_t n = 0;
  auto f = wyqiSegmentGradient_8u_C3IR;
  EXPECT_EQ(f(a, 3, b, 1, {0, 1}, 7, 0, nullptr), ErrNullPointer);
  EXPECT_EQ(f(a, 3, b, 1, {1, 0}, 7, 0, buf), ErrSize);
  EXPECT_EQ(f(a, 5, b, 1, {2, 2}, 7, 0, buf), ErrStep);
  EXPECT_EQ(f(a, 6, b, 1, {2, 2}, 7, 0, buf), ErrStep);
  EXPECT_EQ(f(a, 6, b, 2, {2, 2}, 7, 0, buf), ErrBadArgument);
  EXPECT_EQ(wyqiSegmentGradient_8u_C1IR(a, 2, b, 2, {2, 2}, 0, 0, buf), StatusOk);
  for (auto q : {wyqiSegmentGradientGetBufferSize_8u_C1R, wyqiSegmentGradientGetBufferSize_8u_C3R}) {
    EXPECT_EQ(q({7, 5}, &n), StatusOk);
    EXPECT_EQ(n, 13 * 35 + 103);
    EXPECT_EQ(q({7, 5}, nullptr), ErrNullPointer);
    EXPECT_EQ(q({0, 5}, &n), ErrSize);
    EXPECT_EQ(q({5, 0}, &n), ErrSize);
    EXPECT_EQ(q({20000, 20000}, &n), ErrSizeOverflow);
  }
}

TEST(SegmentGradient, LargeImageUnderAGuardPage) {
  const std::string code = WYQ_TEST_CODE;
  if (code != "j8" && code != "r8") GTEST_SKIP() << "large images run in the AVX2 builds";
  const int w = 1920, h = 1080;
  Rng rng(17);
  std::vector<Wyq8u> src(w * h), mk(w * h, 0);
  // Random noise over tiles of eight levels: basins the floods fill tile by tile.
  for (int i = 0; i < w * h; ++i)
    src[i] = static_cast<Wyq8u>(rng.below(4) + 24 * (((i % w) / 48 + (i / w) / 48) % 8));
  for (int i = 0; i < 200; ++i) mk[rng.below(w * h)] = static_cast<Wyq8u>(1 + rng.below(254));
  const std::vector<Wyq8u> want = referenceSegment<1>(src, mk, w, h, true, 0x80);
  int32_t n = 0;
  ASSERT_EQ(wyqiSegmentGradientGetBufferSize_8u_C1R({w, h}, &n), StatusOk);
  GuardedBuffer<Wyq8u> buf(n, Guard::After);
  ASSERT_EQ(wyqiSegmentGradient_8u_C1IR(src.data(), w, mk.data(), w, {w, h}, NormIdxInf, 0x80, buf.data()), StatusOk);
  EXPECT_TRUE(mk == want);
}

TEST(SegmentGradient, BuildsAgree) {
  Rng rng(19);
  const int w = 45, h = 31;
  std::vector<Wyq8u> src(3 * w * h), mk(w * h, 0);
  for (auto& v : src) v = static_cast<Wyq8u>(rng.below(256));
  for (int i = 0; i < 20; ++i) mk[rng.below(w * h)] = static_cast<Wyq8u>(1 + rng.below(254));
  std::vector<Wyq8u> buf(13 * w * h + 103);
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiSegmentGradient_8u_C3IR", mk.size(),
                          [&](decltype(&wyqiSegmentGradient_8u_C3IR) f, Wyq8u* out) {
                            std::memcpy(out, mk.data(), mk.size());
                            return f(src.data(), 3 * w, out, w, {w, h}, NormIdxInf, 0x40, buf.data());
                          }));
  std::vector<Wyq8u> lab(w * h);
  for (auto& v : lab) v = static_cast<Wyq8u>(rng.below(3));
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiBoundSegments_8u_C1IR", lab.size(),
                          [&](decltype(&wyqiBoundSegments_8u_C1IR) f, Wyq8u* out) {
                            std::memcpy(out, lab.data(), lab.size());
                            return f(out, w, {w, h}, 9, NormIdxInf);
                          }));
}

}  // namespace
}  // namespace wyq::test
