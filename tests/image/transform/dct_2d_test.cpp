// Two-dimensional DCT of any size: bit for bit against a composition of the one-dimensional DCTs of a
// signal build (rows, then columns), every layout and direction, at sizes that take every column grouping;
// within a bound of the long-double orthonormal definition; the 8 x 8 spec against the 8 x 8 entries;
// sizes, check orders A and B, alpha and in place, sizes past 31 bits and agreement of the builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "signal_entries.h"
#include "support/buffers.h"
#include "support/compare.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

using DctFn = decltype(&wyqiDCTFwd_32f_C1R);
struct Layout {
  const char* name;
  int K, T;
  DctFn fwd, inv;
};
const Layout kLayouts[] = {{"C1", 1, 1, wyqiDCTFwd_32f_C1R, wyqiDCTInv_32f_C1R},
                           {"C3", 3, 3, wyqiDCTFwd_32f_C3R, wyqiDCTInv_32f_C3R},
                           {"C4", 4, 4, wyqiDCTFwd_32f_C4R, wyqiDCTInv_32f_C4R},
                           {"AC4", 4, 3, wyqiDCTFwd_32f_AC4R, wyqiDCTInv_32f_AC4R}};

struct Spec {
  std::vector<Wyq8u> mem, init, work;
  int32_t specSize = 0, initSize = 0, workSize = 0;
  Spec(int W, int H, bool fwd) {
    const Size2D roi{W, H};
    EXPECT_EQ((fwd ? wyqiDCTFwdGetSize_32f : wyqiDCTInvGetSize_32f)(roi, &specSize, &initSize, &workSize), StatusOk);
    mem.resize(specSize);
    init.resize(initSize);
    work.resize(workSize);
    EXPECT_EQ((fwd ? wyqiDCTFwdInit_32f : wyqiDCTInvInit_32f)(mem.data(), roi, initSize ? init.data() : nullptr),
              StatusOk);
  }
  const Wyq8u* spec() const { return mem.data(); }
};

// One channel, dense: each row, then each column, by the one-dimensional transform.
std::vector<float> refComposed(std::vector<float> a, int W, int H, bool fwd) {
  Dct1D rx(W, fwd), cy(H, fwd);
  if (W > 1 || H == 1)
    for (int y = 0; y < H; ++y) rx.run(&a[static_cast<size_t>(y) * W]);
  if (H > 1) {
    std::vector<float> col(H);
    for (int x = 0; x < W; ++x) {
      for (int y = 0; y < H; ++y) col[y] = a[static_cast<size_t>(y) * W + x];
      cy.run(col.data());
      for (int y = 0; y < H; ++y) a[static_cast<size_t>(y) * W + x] = col[y];
    }
  }
  return a;
}

// The expected K-channel image: every transformed channel on its own, the rest from `keep`.
template <class F>
std::vector<float> perChannel(const std::vector<float>& src, const std::vector<float>& keep, const Layout& l, int W,
                              int H, F one) {
  const size_t n = static_cast<size_t>(W) * H;
  std::vector<float> out = keep;
  for (int c = 0; c < l.T; ++c) {
    std::vector<float> ch(n);
    for (size_t i = 0; i < n; ++i) ch[i] = src[i * l.K + c];
    ch = one(ch);
    for (size_t i = 0; i < n; ++i) out[i * l.K + c] = ch[i];
  }
  return out;
}

void put(SentinelImage<float>& img, const std::vector<float>& v, int E) {
  for (int y = 0; y < img.height(); ++y) std::memcpy(img.row(y), &v[static_cast<size_t>(y) * E], E * sizeof(float));
}
std::vector<float> get(const SentinelImage<float>& img, int E) {
  std::vector<float> v(static_cast<size_t>(E) * img.height());
  for (int y = 0; y < img.height(); ++y) std::memcpy(&v[static_cast<size_t>(y) * E], img.row(y), E * sizeof(float));
  return v;
}

// Source and destination with NaN payloads in the AC4 channel 3; out of place and in place.
template <class F>
void check(const Layout& l, int W, int H, bool fwd, uint64_t seed, F one) {
  const int E = W * l.K;
  const size_t n = static_cast<size_t>(E) * H;
  std::vector<float> src(n), prior = randomVector<float>(n, seed + 1);
  fillUniform(src.data(), n, seed, -1.0f, 1.0f);
  if (l.T < l.K)
    for (size_t i = 3; i < n; i += 4) {
      const uint32_t a = 0x7FA00000u + static_cast<uint32_t>(i), b = 0xFFC00001u + static_cast<uint32_t>(i);
      std::memcpy(&src[i], &a, 4);
      std::memcpy(&prior[i], &b, 4);
    }
  Spec s(W, H, fwd);
  SentinelImage<float> in(E, H, 12, 4), out(E, H, 20, 8);
  put(in, src, E);
  put(out, prior, E);
  auto fn = fwd ? l.fwd : l.inv;
  ASSERT_EQ(fn(in.data(), in.step(), out.data(), out.step(), s.spec(), s.work.data()), StatusOk);
  // Bit for bit: the one-dimensional transforms give the same result in every build, at every length.
  const std::vector<float> want = perChannel(src, prior, l, W, H, one);
  EXPECT_TRUE(equalBits(get(out, E).data(), want.data(), n)) << l.name << (fwd ? " forward " : " inverse ") << W << "x" << H;
  EXPECT_TRUE(out.intact());
  ASSERT_EQ(fn(in.data(), in.step(), in.data(), in.step(), s.spec(), s.work.data()), StatusOk);
  const std::vector<float> wantI = perChannel(src, src, l, W, H, one);
  EXPECT_TRUE(equalBits(get(in, E).data(), wantI.data(), n)) << l.name << " in place " << W << "x" << H;
  EXPECT_TRUE(in.intact());
}

struct Size {
  int W, H;
};

// 131 x 130: groups of 8 columns, one of 4, then single columns; 128 x 128 only groups of 8; 13 x 7 below
// 128: groups of 4 and single columns; single rows and columns; equal and unequal sides.
TEST(ImageDCT2D, EqualsRowsThenColumnsEveryLayout) {
  WYQ_NEED_SIGNAL();
  const Size sizes[] = {{131, 130}, {128, 128}, {13, 7}, {1, 5}, {6, 1}, {9, 9}, {8, 3}, {3, 8}, {17, 2}, {1, 1}};
  for (const Layout& l : kLayouts)
    for (const Size& z : sizes) {
      if (l.K > 1 && z.W > 100) continue;  // the multi-channel driver has no column groups
      for (bool fwd : {true, false})
        check(l, z.W, z.H, fwd, 7 * z.W + z.H + l.K,
              [&](const std::vector<float>& ch) { return refComposed(ch, z.W, z.H, fwd); });
    }
  for (bool fwd : {true, false})
    check(kLayouts[3], 37, 41, fwd, 5, [&](const std::vector<float>& ch) { return refComposed(ch, 37, 41, fwd); });
}

// One column with both steps 4 goes straight through the one-dimensional transform, others through the
// buffer: the same bits.
TEST(ImageDCT2D, ContiguousColumnEqualsBuffered) {
  const int H = 23;
  for (bool fwd : {true, false}) {
    Spec s(1, H, fwd);
    std::vector<float> a(H), b(H), padded(3 * H);
    fillUniform(a.data(), H, 3, -1.0f, 1.0f);
    for (int y = 0; y < H; ++y) padded[3 * y] = a[y];
    auto fn = fwd ? wyqiDCTFwd_32f_C1R : wyqiDCTInv_32f_C1R;
    ASSERT_EQ(fn(a.data(), 4, b.data(), 4, s.spec(), s.work.data()), StatusOk);
    ASSERT_EQ(fn(padded.data(), 12, padded.data(), 12, s.spec(), s.work.data()), StatusOk);
    for (int y = 0; y < H; ++y) EXPECT_TRUE(equalBits(&padded[3 * y], &b[y], 1)) << y;
  }
}

// The orthonormal definition in long double; the bound covers single-precision rounding of the
// one-dimensional transforms, growing with the sides.
TEST(ImageDCT2D, WithinBoundOfDefinition) {
  const long double pi = 3.14159265358979323846264338327950288L;
  const Size sizes[] = {{5, 3}, {12, 7}, {16, 16}, {1, 9}, {8, 8}, {40, 33}};
  for (const Size& z : sizes)
    for (bool fwd : {true, false}) {
      const int W = z.W, H = z.H, n = W * H;
      std::vector<float> a(n), got(n);
      fillUniform(a.data(), n, 40 + n, -1.0f, 1.0f);
      Spec s(W, H, fwd);
      ASSERT_EQ((fwd ? wyqiDCTFwd_32f_C1R : wyqiDCTInv_32f_C1R)(a.data(), 4 * W, got.data(), 4 * W, s.spec(),
                                                               s.work.data()),
                StatusOk);
      // basis(N)[k * N + p] = cN(k) cos(pi (2p + 1) k / 2N); the double sum is evaluated separably.
      auto basis = [&](int N) {
        std::vector<long double> t(static_cast<size_t>(N) * N);
        for (int k = 0; k < N; ++k)
          for (int q = 0; q < N; ++q)
            t[static_cast<size_t>(k) * N + q] =
                (k == 0 ? std::sqrt(1.0L / N) : std::sqrt(2.0L / N)) * std::cos(pi * (2 * q + 1) * k / (2 * N));
        return t;
      };
      const std::vector<long double> bw = basis(W), bh = basis(H);
      // Forward: F = BH f BW^T; inverse: f = BH^T F BW.
      auto bW = [&](int i, int j) { return fwd ? bw[static_cast<size_t>(i) * W + j] : bw[static_cast<size_t>(j) * W + i]; };
      auto bH = [&](int i, int j) { return fwd ? bh[static_cast<size_t>(i) * H + j] : bh[static_cast<size_t>(j) * H + i]; };
      std::vector<long double> rows(static_cast<size_t>(n));
      for (int y = 0; y < H; ++y)
        for (int u = 0; u < W; ++u) {
          long double sum = 0;
          for (int x = 0; x < W; ++x) sum += bW(u, x) * a[static_cast<size_t>(y) * W + x];
          rows[static_cast<size_t>(y) * W + u] = sum;
        }
      double worst = 0;
      for (int v = 0; v < H; ++v)
        for (int u = 0; u < W; ++u) {
          long double sum = 0;
          for (int y = 0; y < H; ++y) sum += bH(v, y) * rows[static_cast<size_t>(y) * W + u];
          worst = std::max(worst, static_cast<double>(std::fabs(sum - got[static_cast<size_t>(v) * W + u])));
        }
      EXPECT_LT(worst, 2e-6 * std::sqrt(double(n)) * (1 + std::log2(double(W) * H)))
          << W << "x" << H << (fwd ? " forward" : " inverse");
    }
}

TEST(ImageDCT2D, RoundTrip) {
  for (const Size& z : {Size{8, 8}, Size{7, 5}, Size{64, 3}}) {
    const int n = z.W * z.H;
    Spec f(z.W, z.H, true), i(z.W, z.H, false);
    std::vector<float> a(n), c(n), b(n);
    fillUniform(a.data(), n, 3 + n, -1.0f, 1.0f);
    ASSERT_EQ(wyqiDCTFwd_32f_C1R(a.data(), 4 * z.W, c.data(), 4 * z.W, f.spec(), f.work.data()), StatusOk);
    ASSERT_EQ(wyqiDCTInv_32f_C1R(c.data(), 4 * z.W, b.data(), 4 * z.W, i.spec(), i.work.data()), StatusOk);
    for (int k = 0; k < n; ++k) EXPECT_NEAR(b[k], a[k], 2e-6f) << z.W << "x" << z.H << " " << k;
  }
}

// 8 x 8: the query's 128 / 0 / 1088, a null init buffer, and per channel the 8 x 8 entries' result at
// 32-byte and other steps; a constant block gives 8 times the constant at (0, 0) alone.
TEST(ImageDCT2D, EightByEightIsTheFixedKernel) {
  int32_t s, i, w;
  ASSERT_EQ(wyqiDCTFwdGetSize_32f({8, 8}, &s, &i, &w), StatusOk);
  EXPECT_EQ(s, 128);
  EXPECT_EQ(i, 0);
  EXPECT_EQ(w, 1088);
  ASSERT_EQ(wyqiDCTInvGetSize_32f({8, 8}, &s, &i, &w), StatusOk);
  EXPECT_EQ(s, 128);
  EXPECT_EQ(w, 1088);
  for (bool fwd : {true, false}) {
    auto kernel = fwd ? wyqiDCT8x8Fwd_32f_C1 : wyqiDCT8x8Inv_32f_C1;
    auto one = [&](const std::vector<float>& ch) {
      std::vector<float> out(64);
      EXPECT_EQ(kernel(ch.data(), out.data()), StatusOk);
      return out;
    };
    for (const Layout& l : kLayouts) check(l, 8, 8, fwd, 90 + l.K, one);
    // C1 with 32-byte steps, and with only one of the steps 32.
    Spec sp(8, 8, fwd);
    std::vector<float> a(64), want(64), b(64), wide(8 * 11, -9.0f);
    fillUniform(a.data(), 64, 8, -1.0f, 1.0f);
    want = one(a);
    auto fn = fwd ? wyqiDCTFwd_32f_C1R : wyqiDCTInv_32f_C1R;
    ASSERT_EQ(fn(a.data(), 32, b.data(), 32, sp.spec(), sp.work.data()), StatusOk);
    EXPECT_TRUE(equalBits(b.data(), want.data(), 64));
    ASSERT_EQ(fn(a.data(), 32, wide.data(), 44, sp.spec(), sp.work.data()), StatusOk);
    for (int y = 0; y < 8; ++y) EXPECT_TRUE(equalBits(&wide[11 * y], &want[8 * y], 8)) << y;
    b.assign(64, 0);
    ASSERT_EQ(fn(wide.data(), 44, b.data(), 32, sp.spec(), sp.work.data()), StatusOk);
    EXPECT_TRUE(equalBits(b.data(), one(want).data(), 64));
  }
  Spec f(8, 8, true);
  std::vector<float> c(64, 0.25f), d(64);
  ASSERT_EQ(wyqiDCTFwd_32f_C1R(c.data(), 32, d.data(), 32, f.spec(), f.work.data()), StatusOk);
  EXPECT_NEAR(d[0], 2.0f, 1e-6f);
  for (int k = 1; k < 64; ++k) EXPECT_NEAR(d[k], 0.0f, 1e-6f) << k;
}

// The query adds the one-dimensional sizes: a square region holds one spec.
TEST(ImageDCT2D, SizesCombineTheOneDimensionalSizes) {
  WYQ_NEED_SIGNAL();
  const SignalEntries& sig = SignalEntries::get();
  auto r = [](int64_t n) { return (n + 63) / 64 * 64; };
  for (const Size& z : {Size{9, 9}, Size{100, 7}, Size{1, 64}, Size{1000, 3}}) {
    int32_t sx, ix, wx, sy = 0, iy = 0, wy;
    ASSERT_EQ(sig.dctSize(z.W, HintNone, &sx, &ix, &wx), StatusOk);
    wy = wx;
    if (z.H != z.W) ASSERT_EQ(sig.dctSize(z.H, HintNone, &sy, &iy, &wy), StatusOk);
    int32_t s, i, w;
    ASSERT_EQ(wyqiDCTFwdGetSize_32f({z.W, z.H}, &s, &i, &w), StatusOk);
    EXPECT_EQ(s, r(sx) + r(sy) + 128);
    const int64_t in = r(std::max(ix, iy));
    EXPECT_EQ(i, in ? in + 64 : 0);
    EXPECT_EQ(w, r(std::max<int64_t>(16 * int64_t{z.W} + wx, 32 * int64_t{z.H} + wy)) + 64);
  }
}

TEST(ImageDCT2D, SizeAndInitErrors) {
  int32_t s, i, w;
  std::vector<Wyq8u> mem(4096, 0xA5);
  for (auto q : {wyqiDCTFwdGetSize_32f, wyqiDCTInvGetSize_32f}) {
    EXPECT_EQ(q({0, 4}, nullptr, &i, &w), ErrNullPointer);
    EXPECT_EQ(q({4, 4}, &s, nullptr, &w), ErrNullPointer);
    EXPECT_EQ(q({0, 4}, &s, &i, &w), ErrSize);
    EXPECT_EQ(q({4, -1}, &s, &i, &w), ErrSize);
  }
  for (auto in : {wyqiDCTFwdInit_32f, wyqiDCTInvInit_32f}) {
    EXPECT_EQ(in(nullptr, {0, 4}, nullptr), ErrNullPointer);
    EXPECT_EQ(in(mem.data(), {0, 4}, nullptr), ErrSize);
    EXPECT_EQ(in(mem.data(), {4, 0}, nullptr), ErrSize);
  }
  for (Wyq8u b : mem) ASSERT_EQ(b, 0xA5);
  // 16 * W passes 31 bits at W = 2^27 and 32 * H at H = 2^26: refused, nothing written.
  for (const Size& z : {Size{1 << 27, 1}, Size{1, 1 << 26}}) {
    s = i = w = -7;
    EXPECT_EQ(wyqiDCTFwdGetSize_32f({z.W, z.H}, &s, &i, &w), ErrSizeOverflow) << z.W << "x" << z.H;
    EXPECT_TRUE(s == -7 && i == -7 && w == -7);
    std::vector<Wyq8u> scratch(64);
    EXPECT_EQ(wyqiDCTInvInit_32f(mem.data(), {z.W, z.H}, scratch.data()), ErrSizeOverflow);
  }
  for (Wyq8u b : mem) ASSERT_EQ(b, 0xA5);
  EXPECT_EQ(wyqiDCTFwdGetSize_32f({1 << 26, 1}, &s, &i, &w), StatusOk);
}

// Order A: spec, tag, images, steps, buffer. Order B (inverse C4 and AC4): spec, buffer, tag, images,
// steps. The buffer is needed on the 8 x 8 path with 32-byte steps too.
TEST(ImageDCT2D, CheckOrders) {
  Spec f(8, 8, true), inv(8, 8, false), f5(5, 3, true);
  std::vector<float> a(64 * 4);
  float* p = a.data();
  for (const Layout& l : kLayouts)
    for (bool fwd : {true, false}) {
      auto fn = fwd ? l.fwd : l.inv;
      const Wyq8u* right = fwd ? f.spec() : inv.spec();
      const Wyq8u* wrong = fwd ? inv.spec() : f.spec();
      Wyq8u* b = f.work.data();
      const bool orderB = !fwd && l.K == 4;
      EXPECT_EQ(fn(p, 32, p, 32, nullptr, b), ErrNullPointer);
      EXPECT_EQ(fn(p, 32, p, 32, wrong, b), ErrSpecMismatch) << l.name;
      EXPECT_EQ(fn(p, 32, p, 32, wrong, nullptr), orderB ? ErrNullPointer : ErrSpecMismatch) << l.name;
      EXPECT_EQ(fn(nullptr, 32, p, 32, wrong, nullptr), orderB ? ErrNullPointer : ErrSpecMismatch) << l.name;
      EXPECT_EQ(fn(nullptr, 32, p, 32, right, b), ErrNullPointer);
      EXPECT_EQ(fn(p, 32, nullptr, 32, right, b), ErrNullPointer);
      EXPECT_EQ(fn(p, 0, p, 32, right, b), ErrStep);
      EXPECT_EQ(fn(p, 32, p, -4, right, b), ErrStep);
      EXPECT_EQ(fn(p, 0, p, 32, right, nullptr), orderB ? ErrNullPointer : ErrStep);
      EXPECT_EQ(fn(p, 32, p, 32, right, nullptr), ErrNullPointer) << l.name;
      if (fwd) EXPECT_EQ(fn(p, 32, p, 32, f5.spec(), f5.work.data()), StatusOk);
    }
}

// Spec, init and work blocks of exactly the queried sizes against a guard page, and at odd offsets.
TEST(ImageDCT2D, ExactBuffersAtAnyAddress) {
  const int W = 37, H = 50;  // chirp-convolution lengths: both one-dimensional specs need init scratch
  int32_t s, i, w;
  ASSERT_EQ(wyqiDCTFwdGetSize_32f({W, H}, &s, &i, &w), StatusOk);
  std::vector<float> img(3 * W * H), out(3 * W * H), ref;
  fillUniform(img.data(), img.size(), 1, -1.0f, 1.0f);
  auto run = [&](Wyq8u* sp, Wyq8u* ip, Wyq8u* wp) {
    ASSERT_EQ(wyqiDCTFwdInit_32f(sp, {W, H}, ip), StatusOk);
    ASSERT_EQ(wyqiDCTFwd_32f_C3R(img.data(), 12 * W, out.data(), 12 * W, sp, wp), StatusOk);
    if (ref.empty()) ref = out;
    EXPECT_TRUE(equalBits(out.data(), ref.data(), out.size()));
  };
  for (int off : {1, 33, 63}) {
    SentinelBuffer<Wyq8u> spec(s, off), init(i ? i : 1, 63 - off), work(w, off / 2);
    run(spec.data(), i ? init.data() : nullptr, work.data());
    EXPECT_TRUE(spec.intact() && init.intact() && work.intact()) << off;
  }
  GuardedBuffer<Wyq8u> spec(s, Guard::After), init(i ? i : 1, Guard::After), work(w, Guard::After);
  run(spec.data(), i ? init.data() : nullptr, work.data());
}

// Lengths the one-dimensional DCT runs by cosine sums (35), by the real FFT (64) and by the chirp
// convolution (37 odd, 50 even with an odd half).
TEST(ImageDCT2D, BuildsAgree) {
  std::string error;
  const std::vector<Build> builds = runnableBuilds("wyqimage", &error);
  ASSERT_TRUE(error.empty()) << error;
  for (const Size& sz : {Size{35, 64}, Size{37, 50}}) {
    const int W = sz.W, H = sz.H, n = W * H;
    std::vector<float> img(n);
    fillUniform(img.data(), n, 11, -2.0f, 2.0f);
    std::vector<float> first;
    for (const Build& b : builds) {
      auto sym = [&](const char* name) {
        void* p = exportOf(b, name, &error);
        EXPECT_NE(p, nullptr) << error;
        return p;
      };
      auto size = reinterpret_cast<decltype(&wyqiDCTInvGetSize_32f)>(sym("wyqiDCTInvGetSize_32f"));
      auto init = reinterpret_cast<decltype(&wyqiDCTInvInit_32f)>(sym("wyqiDCTInvInit_32f"));
      auto inv = reinterpret_cast<decltype(&wyqiDCTInv_32f_C1R)>(sym("wyqiDCTInv_32f_C1R"));
      if (!size || !init || !inv) return;
      int32_t s, i, w;
      ASSERT_EQ(size({W, H}, &s, &i, &w), StatusOk);
      std::vector<Wyq8u> spec(s), scratch(i + 1), work(w);
      ASSERT_EQ(init(spec.data(), {W, H}, scratch.data()), StatusOk);
      std::vector<float> out(n);
      ASSERT_EQ(inv(img.data(), 4 * W, out.data(), 4 * W, spec.data(), work.data()), StatusOk);
      if (first.empty())
        first = out;
      else
        EXPECT_TRUE(equalBits(out.data(), first.data(), n)) << W << "x" << H << " " << b.name;
    }
  }
}

}  // namespace
