// Standard Hough lines: a plain reference of the voting (fixed-point tables, votes rounded to nearest with
// ties to even) over the whole accumulator and of the peak and list rules, under every rounding mode; the
// documented angle counts, steps and ties; the region form; the checks and the size query.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

struct Result {
  std::vector<float> rho, theta;
};

Result reference(const std::vector<uint8_t>& img, int w, int h, PolarPoint d, int threshold, int maxLines,
                 const float* region = nullptr) {
  const int64_t NR = static_cast<int64_t>(static_cast<float>(2 * (w + h) + 1) / d.rho), c = (NR - 1) / 2;
  const int64_t NA = static_cast<int64_t>(3.14159 / static_cast<double>(d.theta));
  const double K = static_cast<double>(1.0f / d.rho) * 1024.0;
  std::vector<std::map<int64_t, int64_t>> acc(NA + 1);  // sparse: the cells that received votes
  float th = 0;
  int64_t kmin = 0, kmax = 0;
  float tmin = 0, tmax = 0;
  if (region) {
    tmin = std::max(0.0f, static_cast<float>(std::min<double>(region[1], 3.14159)));
    tmax = std::max(0.0f, static_cast<float>(std::min<double>(region[3], 3.14159)));
    kmin = static_cast<int64_t>(region[0] / d.rho + static_cast<float>(c));
    kmax = static_cast<int64_t>(region[2] / d.rho + static_cast<float>(c));
  }
  auto inRange = [&](int64_t i) {
    const float t = static_cast<float>(i) * d.theta;
    return !region || (tmin <= t && t <= tmax);
  };
  for (int64_t i = 0; i <= NA; ++i, th = th + d.theta) {
    const int64_t cs = static_cast<int64_t>(std::cos(static_cast<double>(th)) * K);
    const int64_t sn = static_cast<int64_t>(std::sin(static_cast<double>(th)) * K);
    if (!inRange(i)) continue;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (!img[y * w + x]) continue;
        int64_t k;
        if (region) {
          k = ((x * cs + 512 + y * sn) >> 10) + c;
          if (k < kmin || k > kmax) continue;
        } else {
          const float v = static_cast<float>(x) * static_cast<float>(cs) + static_cast<float>(y) * static_cast<float>(sn);
          k = ((static_cast<int64_t>(std::nearbyint(v)) + 512) >> 10) + c;
        }
        ++acc[i][k];
      }
  }
  auto A = [&](int64_t i, int64_t k) {
    if (i < 0 || i > NA) return int64_t(0);
    const auto it = acc[i].find(k);
    return it == acc[i].end() ? int64_t(0) : it->second;
  };
  struct Kept {
    int64_t k, a, v;
  };
  std::vector<Kept> kept;
  int64_t floor = 0;
  for (int64_t a = 0; a <= NA; ++a) {
    if (!inRange(a)) continue;
    std::vector<int64_t> peaks;
    for (const auto& cell : acc[a]) {
      const int64_t k = cell.first, v = cell.second;
      if (v > threshold && v >= floor && v > A(a, k - 1) && v >= A(a, k + 1) && v >= A(a + 1, k) && v > A(a - 1, k))
        peaks.push_back(k);
    }
    for (int64_t k : peaks) {
      const int64_t v = A(a, k);
      if (static_cast<int>(kept.size()) == maxLines) floor = kept.back().v;
      size_t m = 0;
      while (m < kept.size() && kept[m].v >= v) ++m;
      if (m == static_cast<size_t>(maxLines)) continue;
      kept.insert(kept.begin() + m, Kept{k, a, v});
      if (static_cast<int>(kept.size()) > maxLines) kept.pop_back();
    }
  }
  Result r;
  for (const Kept& k : kept) {
    r.rho.push_back(static_cast<float>(k.k - c) * d.rho);
    r.theta.push_back(static_cast<float>(k.a) * d.theta);
  }
  return r;
}

int sizeOf(int w, int h, PolarPoint d, int maxLines) {
  int n = 0;
  EXPECT_EQ(wyqiHoughLineGetSize_8u_C1R({w, h}, d, maxLines, &n), StatusOk);
  return n;
}

Result run(const std::vector<uint8_t>& img, int w, int h, PolarPoint d, int threshold, int maxLines, float* region = nullptr,
           StatusCode want = StatusOk) {
  GuardedBuffer<uint8_t> buf(sizeOf(w, h, d, maxLines), Guard::After);
  SentinelBuffer<PolarPoint> lines(maxLines);
  int count = -1;
  const StatusCode st =
      region ? wyqiHoughLine_Region_8u32f_C1R(img.data(), w, {w, h}, lines.data(), reinterpret_cast<PolarPoint*>(region),
                                              maxLines, &count, d, threshold, buf.data())
             : wyqiHoughLine_8u32f_C1R(img.data(), w, {w, h}, d, threshold, lines.data(), maxLines, &count, buf.data());
  EXPECT_EQ(st, want);
  EXPECT_TRUE(lines.intact());
  Result r;
  for (int i = 0; i < count; ++i) r.rho.push_back(lines[i].rho), r.theta.push_back(lines[i].theta);
  return r;
}

void expectSame(const Result& got, const Result& want, const char* what) {
  ASSERT_EQ(got.rho.size(), want.rho.size()) << what;
  for (size_t i = 0; i < want.rho.size(); ++i) {
    EXPECT_EQ(got.rho[i], want.rho[i]) << what << " line " << i;
    EXPECT_EQ(got.theta[i], want.theta[i]) << what << " line " << i;
  }
}

std::vector<uint8_t> lineImage(int w, int h, Rng& rng) {
  std::vector<uint8_t> img(size_t(w) * h, 0);
  for (int i = 0; i < w * h / 25; ++i) img[rng.below(w * h)] = 255;  // noise
  for (int x = 0; x < w; ++x) img[(h / 3) * w + x] = 1;               // a row
  for (int y = 0; y < h; ++y) img[y * w + (w * 2) / 3] = 9;           // a column
  for (int t = 0; t < std::min(w, h); ++t) img[t * w + t] = 200;      // a diagonal
  return img;
}

TEST(HoughLine, AgainstReferenceInEveryRoundingMode) {
  Rng rng(68112);
  const unsigned saved = _mm_getcsr();
  for (auto wh : {std::make_pair(31, 23), std::make_pair(64, 40), std::make_pair(7, 90)}) {
    const auto img = lineImage(wh.first, wh.second, rng);
    for (PolarPoint d : {PolarPoint{1.0f, 0.0174533f}, PolarPoint{2.0f, 0.05f}, PolarPoint{0.5f, 0.1f}}) {
      const Result want = reference(img, wh.first, wh.second, d, 5, 12);
      for (unsigned mode : {0x0000u, 0x2000u, 0x4000u, 0x6000u}) {
        _mm_setcsr((saved & ~0x6000u) | mode);
        const Result got = run(img, wh.first, wh.second, d, 5, 12);
        EXPECT_EQ(_mm_getcsr() & 0x6000u, mode);
        _mm_setcsr(saved);
        expectSame(got, want, "plain");
      }
      float region[4] = {-5.0f, 0.3f, 40.0f, 2.0f};
      const Result wantR = reference(img, wh.first, wh.second, d, 3, 9, region);
      expectSame(run(img, wh.first, wh.second, d, 3, 9, region), wantR, "region");
    }
  }
}

// The votes taken a register of points at a time, with the leftover points one by one: every width from 1
// to 3 x 16 + 1 (past three registers of the widest build) and rows of more than eight registers (whose
// last points are gathered into a list past the point list), one to three rows, sparse and dense points,
// the source and the work buffer against a no-access page on either side.
TEST(HoughLine, VotesAtEveryWidth) {
  Rng rng(7741);
  const PolarPoint d{1.0f, 0.0174533f};
  std::vector<int> widths;
  for (int w = 1; w <= 49; ++w) widths.push_back(w);
  // Rows of more than eight registers of points in every build, each tail of the widest registers.
  for (int w : {65, 66, 67, 68, 69, 70, 71, 72, 97, 130}) widths.push_back(w);
  for (int w : widths)
    for (int h : {1, 2, 3})
      for (int density : {3, 60, 100}) {
        std::vector<uint8_t> img(size_t(w) * h);
        for (auto& p : img) p = static_cast<int>(rng.below(100)) < density ? 1 + rng.below(255) : 0;
        const Result want = reference(img, w, h, d, 1, 50);
        for (Guard side : {Guard::Before, Guard::After}) {
          GuardedBuffer<uint8_t> src(img.size(), side), buf(sizeOf(w, h, d, 50), side);
          std::memcpy(src.data(), img.data(), img.size());
          PolarPoint lines[50];
          int count = -1;
          ASSERT_EQ(wyqiHoughLine_8u32f_C1R(src.data(), w, {w, h}, d, 1, lines, 50, &count, buf.data()), StatusOk);
          Result got;
          for (int i = 0; i < count; ++i) got.rho.push_back(lines[i].rho), got.theta.push_back(lines[i].theta);
          expectSame(got, want, ("w " + std::to_string(w) + " h " + std::to_string(h)).c_str());
        }
      }
}

// The kept list sorted by votes, ties in the order found: lists that never fill, fill exactly, and overflow
// many times over (hundreds of peaks with many equal vote counts at threshold 2).
TEST(HoughLine, KeptListAtEveryLength) {
  Rng rng(90417);
  const auto img = lineImage(73, 61, rng);
  const PolarPoint d{1.0f, 0.0174533f};
  const int total = static_cast<int>(reference(img, 73, 61, d, 2, 1 << 20).rho.size());
  ASSERT_GT(total, 300);
  for (int maxLines : {1, 2, 3, 17, 64, 255, total - 1, total, total + 1, 4 * total})
    expectSame(run(img, 73, 61, d, 2, maxLines), reference(img, 73, 61, d, 2, maxLines),
               ("maxLines " + std::to_string(maxLines)).c_str());
}

TEST(HoughLine, DocumentedCases) {
  std::vector<uint8_t> one(20 * 10, 0);
  one[3 * 20 + 4] = 1;
  EXPECT_TRUE(run(one, 20, 10, {1.0f, 0.01f}, 1, 5).rho.empty());  // one vote per angle: never above 1
  // dθ 1.0: angles 0 .. 3; dθ 3.0: angles 0 and 3 (a vertical line is found at θ 0).
  std::vector<uint8_t> col(16 * 12, 0);
  for (int y = 0; y < 12; ++y) col[y * 16 + 5] = 1;
  for (float dt : {1.0f, 3.0f}) {
    const Result r = run(col, 16, 12, {1.0f, dt}, 6, 4);
    ASSERT_FALSE(r.rho.empty());
    EXPECT_EQ(r.theta[0], 0.0f);
    EXPECT_EQ(r.rho[0], 5.0f);
    expectSame(r, reference(col, 16, 12, {1.0f, dt}, 6, 4), "dtheta");
  }
  // Steps: dθ 3.14159f exceeds the double 3.14159; dρ = w + h accepted, above refused.
  int n = 0;
  std::vector<uint8_t> buf(sizeOf(16, 12, {1.0f, 0.5f}, 4) + 65536);
  PolarPoint lines[4];
  EXPECT_EQ(wyqiHoughLine_8u32f_C1R(col.data(), 16, {16, 12}, {1.0f, 3.14159f}, 1, lines, 4, &n, buf.data()), ErrBadArgument);
  EXPECT_EQ(wyqiHoughLine_8u32f_C1R(col.data(), 16, {16, 12}, {28.0f, 1.0f}, 1, lines, 4, &n, buf.data()), StatusOk);
  EXPECT_EQ(wyqiHoughLine_8u32f_C1R(col.data(), 16, {16, 12}, {28.001f, 1.0f}, 1, lines, 4, &n, buf.data()), ErrBadArgument);
  // More peaks than room: the strongest stay, StatusOk.
  Rng rng(5);
  const auto img = lineImage(50, 50, rng);
  expectSame(run(img, 50, 50, {1.0f, 0.02f}, 2, 3), reference(img, 50, 50, {1.0f, 0.02f}, 2, 3), "full list");
  // Region: θmin > θmax is ErrRange with no lines; θmax 10 comes back as 3.14159f.
  float bad[4] = {0, 2.0f, 10, 1.0f};
  EXPECT_TRUE(run(col, 16, 12, {1.0f, 0.5f}, 2, 4, bad, ErrRange).rho.empty());
  float wide[4] = {-100, -1.0f, 100, 10.0f};
  run(col, 16, 12, {1.0f, 0.5f}, 2, 4, wide);
  EXPECT_EQ(wide[3], 3.14159f);
  EXPECT_EQ(wide[1], 0.0f);
  // Region votes in 64 bits: x·cosK reaches 3·10^9 on a 12000 x 4 image with dρ 0.004.
  std::vector<uint8_t> strip(12000 * 4, 0);
  for (int y = 0; y < 4; ++y) strip[y * 12000 + 11000] = 1;
  for (int x = 0; x < 12000; x += 7) strip[2 * 12000 + x] = 1;
  float r2[4] = {-30000, 0.0f, 30000, 0.6f};
  const float r2copy[4] = {-30000, 0.0f, 30000, 0.6f};
  const Result wr = run(strip, 12000, 4, {0.004f, 0.5f}, 3, 4, r2);
  expectSame(wr, reference(strip, 12000, 4, {0.004f, 0.5f}, 3, 4, r2copy), "wide region");
  ASSERT_FALSE(wr.rho.empty());
  EXPECT_NEAR(wr.rho[0], 11000.0f, 0.1f);  // the fixed-point tables lose a few cells in 10^6
  EXPECT_EQ(wr.theta[0], 0.0f);
}

TEST(HoughLine, ChecksAndSize) {
  std::vector<uint8_t> img(64, 1), buf(1 << 16);
  PolarPoint lines[2];
  PolarPoint region[2] = {{0, 0}, {10, 1}};
  int n = 0;
  struct Case {
    int nul, step, w, maxLines, threshold;
    PolarPoint d;
    StatusCode want;
  } const cases[] = {
      {1, 8, 8, 2, 1, {1, 1}, ErrNullPointer}, {2, 8, 8, 2, 1, {1, 1}, ErrNullPointer}, {3, 8, 8, 2, 1, {1, 1}, ErrNullPointer},
      {4, 8, 8, 2, 1, {1, 1}, ErrNullPointer}, {0, 0, 0, 2, 1, {1, 1}, ErrStep},        {0, 8, 0, 2, 1, {1, 1}, ErrSize},
      {0, 8, 8, 0, 1, {1, 1}, ErrSize},        {0, 8, 8, 2, 0, {1, 1}, ErrBadArgument}, {0, 8, 8, 2, 1, {0, 1}, ErrBadArgument},
      {0, 8, 8, 2, 1, {1, 0}, ErrBadArgument}, {0, 8, 8, 2, 1, {1, 1}, StatusOk},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wyqiHoughLine_8u32f_C1R(c.nul == 1 ? nullptr : img.data(), c.step, {c.w, 8}, c.d, c.threshold,
                                      c.nul == 2 ? nullptr : lines, c.maxLines, c.nul == 3 ? nullptr : &n,
                                      c.nul == 4 ? nullptr : buf.data()), c.want);
    EXPECT_EQ(wyqiHoughLine_Region_8u32f_C1R(c.nul == 1 ? nullptr : img.data(), c.step, {c.w, 8}, c.nul == 2 ? nullptr : lines,
                                             region, c.maxLines, c.nul == 3 ? nullptr : &n, c.d, c.threshold,
                                             c.nul == 4 ? nullptr : buf.data()), c.want);
  }
  EXPECT_EQ(wyqiHoughLine_Region_8u32f_C1R(img.data(), 8, {8, 8}, lines, nullptr, 2, &n, {1, 1}, 1, buf.data()), ErrNullPointer);
  int size = 0;
  EXPECT_EQ(wyqiHoughLineGetSize_8u_C1R({8, 8}, {1, 1}, 2, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiHoughLineGetSize_8u_C1R({0, 8}, {1, 1}, 2, &size), ErrSize);
  EXPECT_EQ(wyqiHoughLineGetSize_8u_C1R({8, 8}, {-1, 1}, 2, &size), ErrBadArgument);
  EXPECT_EQ(wyqiHoughLineGetSize_8u_C1R({8, 8}, {1, 1}, 2, &size), StatusOk);
  EXPECT_EQ(size, 16 * 33 + 8 * (4 * 8 + 48) + 16 * 2 + 8 * 3 + 264);
  size = 77;
  EXPECT_EQ(wyqiHoughLineGetSize_8u_C1R({1000, 1000}, {0.00001f, 1}, 2, &size), ErrSizeOverflow);
  EXPECT_EQ(wyqiHoughLineGetSize_8u_C1R({8, 8}, {1, 1e-12f}, 2, &size), ErrSizeOverflow);
  EXPECT_EQ(size, 77);
}

TEST(HoughLine, BuildsAgree) {
  Rng rng(3);
  const int w = 60, h = 45;
  const auto img = lineImage(w, h, rng);
  const int size = sizeOf(w, h, {1.0f, 0.03f}, 20);
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiHoughLine_8u32f_C1R", 40,
                          [&](decltype(&wyqiHoughLine_8u32f_C1R) f, Wyq32f* out) {
                            std::vector<uint8_t> buf(size);
                            int n = 0;
                            const StatusCode st = f(img.data(), w, {w, h}, {1.0f, 0.03f}, 3,
                                                    reinterpret_cast<PolarPoint*>(out), 20, &n, buf.data());
                            return st == StatusOk ? n : -1;
                          }));
}

}  // namespace
}  // namespace wyq::test
