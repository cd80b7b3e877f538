// Two-dimensional FFT, complex and real (packed): bit for bit against a composition of the one-dimensional
// transforms of a signal build (complex: every row, then every column; real: every row, then columns 0
// and W-1 as real transforms and each column pair as a complex one), every layout, direction and flag;
// FFTW in double as the independent check of layout, sign and scale; the spec sizes, the check orders,
// the spec and work buffer at any address of exactly the reported size, and agreement of the builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(WYQ_HAVE_FFTW3)
#include <fftw3.h>
#endif

#include "../signal_entries.h"
#include "support/buffers.h"
#include "support/compare.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

const int kFlags[] = {FftScaleFwd, FftScaleInv, FftScaleSqrt, FftNoScale};

// A spec of either family with its work buffer, built through the library.
struct Spec2D {
  std::vector<Wyq8u> mem, init, work;
  ImgFourierSpec* spec = nullptr;
  int32_t specSize = 0, initSize = 0, workSize = 0;
  Spec2D(bool real, int ox, int oy, int flag) {
    auto getSize = real ? wyqiFFTGetSize_R_32f : wyqiFFTGetSize_C_32fc;
    auto initFn = real ? wyqiFFTInit_R_32f : wyqiFFTInit_C_32fc;
    EXPECT_EQ(getSize(ox, oy, flag, 0, &specSize, &initSize, &workSize), StatusOk);
    mem.resize(specSize);
    init.resize(initSize);
    work.resize(workSize);
    spec = reinterpret_cast<ImgFourierSpec*>(mem.data());
    EXPECT_EQ(initFn(ox, oy, flag, 0, spec, initSize ? init.data() : nullptr), StatusOk);
  }
};

// ---- references -------------------------------------------------------------------------------------------

// Dense W x H complex image, transformed row by row and then column by column.
std::vector<Wyq32fc> refComplex(std::vector<Wyq32fc> a, int ox, int oy, int flag, bool fwd) {
  const int W = 1 << ox, H = 1 << oy;
  Spec1D sx(false, ox, flag), sy(false, oy, flag);
  for (int y = 0; y < H; ++y) sx.c(fwd, &a[static_cast<size_t>(y) * W]);
  std::vector<Wyq32fc> col(H);
  for (int x = 0; x < W; ++x) {
    for (int y = 0; y < H; ++y) col[y] = a[static_cast<size_t>(y) * W + x];
    sy.c(fwd, col.data());
    for (int y = 0; y < H; ++y) a[static_cast<size_t>(y) * W + x] = col[y];
  }
  return a;
}

// Dense W x H image of one channel, forward into the packed layout or back.
std::vector<float> refReal1(std::vector<float> a, int ox, int oy, int flag, bool fwd) {
  const int W = 1 << ox, H = 1 << oy;
  Spec1D rx(true, ox, flag), ry(true, oy, flag), cy(false, oy, flag);
  auto rows = [&] {
    for (int y = 0; y < H; ++y) rx.r(fwd, &a[static_cast<size_t>(y) * W]);
  };
  auto cols = [&] {
    std::vector<float> v(H);
    std::vector<Wyq32fc> z(H);
    for (int x = 0; x < W; x += W > 1 ? W - 1 : 1) {
      for (int y = 0; y < H; ++y) v[y] = a[static_cast<size_t>(y) * W + x];
      ry.r(fwd, v.data());
      for (int y = 0; y < H; ++y) a[static_cast<size_t>(y) * W + x] = v[y];
    }
    for (int x = 1; x + 1 <= W - 2; x += 2) {
      for (int y = 0; y < H; ++y) z[y] = {a[static_cast<size_t>(y) * W + x], a[static_cast<size_t>(y) * W + x + 1]};
      cy.c(fwd, z.data());
      for (int y = 0; y < H; ++y) {
        a[static_cast<size_t>(y) * W + x] = z[y].re;
        a[static_cast<size_t>(y) * W + x + 1] = z[y].im;
      }
    }
  };
  if (H == 1) {
    rows();
  } else if (fwd) {
    rows();
    cols();
  } else {
    cols();
    rows();
  }
  return a;
}

struct Layout {
  const char* name;
  int K, T;
  decltype(&wyqiFFTFwd_RToPack_32f_C1R) fwd, inv;
  decltype(&wyqiFFTFwd_RToPack_32f_C1IR) fwdI, invI;
};
#define WYQ_L(N, K, T)                                                                                      \
  Layout {                                                                                                  \
    #N, K, T, wyqiFFTFwd_RToPack_32f_##N##R, wyqiFFTInv_PackToR_32f_##N##R, wyqiFFTFwd_RToPack_32f_##N##IR, \
        wyqiFFTInv_PackToR_32f_##N##IR                                                                      \
  }
const Layout kLayouts[] = {WYQ_L(C1, 1, 1), WYQ_L(C3, 3, 3), WYQ_L(C4, 4, 4), WYQ_L(AC4, 4, 3)};

// The expected real result of a K-channel dense image: each transformed channel alone; channel 3 of AC4
// keeps `keep`'s values.
std::vector<float> refReal(const std::vector<float>& src, const std::vector<float>& keep, const Layout& l, int ox,
                           int oy, int flag, bool fwd) {
  const size_t n = (size_t{1} << ox) << oy;
  std::vector<float> out = keep;
  for (int c = 0; c < l.T; ++c) {
    std::vector<float> ch(n);
    for (size_t i = 0; i < n; ++i) ch[i] = src[i * l.K + c];
    ch = refReal1(ch, ox, oy, flag, fwd);
    for (size_t i = 0; i < n; ++i) out[i * l.K + c] = ch[i];
  }
  return out;
}

// Copies a dense image into a sentinel image and back.
template <class T>
void put(SentinelImage<T>& img, const std::vector<T>& v, int rowElems) {
  for (int y = 0; y < img.height(); ++y) std::memcpy(img.row(y), &v[static_cast<size_t>(y) * rowElems], rowElems * sizeof(T));
}
template <class T>
std::vector<T> get(const SentinelImage<T>& img, int rowElems) {
  std::vector<T> v(static_cast<size_t>(rowElems) * img.height());
  for (int y = 0; y < img.height(); ++y) std::memcpy(&v[static_cast<size_t>(y) * rowElems], img.row(y), rowElems * sizeof(T));
  return v;
}

// Runs one real transform of `src` through the library (out of place into a sentinel image whose channel 3
// is prefilled, and in place) and compares both with the composition.
void checkReal(const Layout& l, int ox, int oy, int flag, bool fwd, uint64_t seed) {
  const int W = 1 << ox, H = 1 << oy, E = W * l.K;
  const size_t n = static_cast<size_t>(E) * H;
  std::vector<float> src = randomVector<float>(n, seed);
  fillUniform(src.data(), n, seed, -1.0f, 1.0f);
  std::vector<float> prior = randomVector<float>(n, seed + 1);
  if (l.T < l.K)
    for (size_t i = 3; i < n; i += 4) {
      // NaN payloads in channel 3 of the source and of the destination.
      const uint32_t a = 0x7FA00000u + static_cast<uint32_t>(i), b = 0xFFC00001u + static_cast<uint32_t>(i);
      std::memcpy(&src[i], &a, 4);
      std::memcpy(&prior[i], &b, 4);
    }
  Spec2D s(true, ox, oy, flag);
  SentinelImage<float> in(E, H, 12, 4), out(E, H, 20, 8);
  put(in, src, E);
  put(out, prior, E);
  auto fn = fwd ? l.fwd : l.inv;
  ASSERT_EQ(fn(in.data(), in.step(), out.data(), out.step(), s.spec, s.work.data()), StatusOk);
  const std::vector<float> want = refReal(src, prior, l, ox, oy, flag, fwd);
  EXPECT_TRUE(equalBits(get(out, E).data(), want.data(), n))
      << l.name << (fwd ? " forward" : " inverse") << " orders " << ox << "," << oy << " flag " << flag;
  EXPECT_TRUE(out.intact());
  EXPECT_TRUE(in.intact());
  // In place gives the R form's result; AC4 keeps the source's channel 3 (NaN payloads) too.
  auto fnI = fwd ? l.fwdI : l.invI;
  ASSERT_EQ(fnI(in.data(), in.step(), s.spec, s.work.data()), StatusOk);
  const std::vector<float> wantI = refReal(src, src, l, ox, oy, flag, fwd);
  EXPECT_TRUE(equalBits(get(in, E).data(), wantI.data(), n)) << l.name << " in place";
  EXPECT_TRUE(in.intact());
}

void checkComplex(int ox, int oy, int flag, bool fwd, uint64_t seed) {
  const int W = 1 << ox, H = 1 << oy;
  const size_t n = static_cast<size_t>(W) * H;
  std::vector<Wyq32fc> src(n);
  fillUniform(reinterpret_cast<float*>(src.data()), 2 * n, seed, -1.0f, 1.0f);
  Spec2D s(false, ox, oy, flag);
  SentinelImage<Wyq32fc> in(W, H, 8, 4), out(W, H, 24, 8);
  put(in, src, W);
  auto fn = fwd ? wyqiFFTFwd_CToC_32fc_C1R : wyqiFFTInv_CToC_32fc_C1R;
  auto fnI = fwd ? wyqiFFTFwd_CToC_32fc_C1IR : wyqiFFTInv_CToC_32fc_C1IR;
  ASSERT_EQ(fn(in.data(), in.step(), out.data(), out.step(), s.spec, s.work.data()), StatusOk);
  const std::vector<Wyq32fc> want = refComplex(src, ox, oy, flag, fwd);
  EXPECT_TRUE(equalBits(reinterpret_cast<const float*>(get(out, W).data()), reinterpret_cast<const float*>(want.data()),
                        2 * n))
      << (fwd ? "forward" : "inverse") << " orders " << ox << "," << oy << " flag " << flag;
  EXPECT_TRUE(out.intact());
  ASSERT_EQ(fnI(in.data(), in.step(), s.spec, s.work.data()), StatusOk);
  EXPECT_TRUE(equalBits(reinterpret_cast<const float*>(get(in, W).data()), reinterpret_cast<const float*>(want.data()),
                        2 * n))
      << "in place";
  EXPECT_TRUE(in.intact());
}

TEST(ImageFFT, ComplexEqualsRowsThenColumns) {
  WYQ_NEED_SIGNAL();
  for (int ox = 0; ox <= 6; ++ox)
    for (int oy = 0; oy <= 6; ++oy)
      for (int flag : kFlags)
        for (bool fwd : {true, false}) checkComplex(ox, oy, flag, fwd, 100 * ox + 10 * oy + flag);
  checkComplex(9, 8, FftScaleFwd, true, 7);
}

// Radix-4 sides run blocks of rows and of columns a sequence per lane where the work buffer holds a block:
// every power-of-two width up to two blocks of columns against every lane order of the other side and the
// first one past them, either way round (blocks of rows, of columns, both, and the single-row remainder).
// The real transform's one-channel frequency columns likewise, beside the column pairs left over.
TEST(ImageFFT, LaneBlocksEqualRowsThenColumns) {
  WYQ_NEED_SIGNAL();
  for (int narrow = 0; narrow <= 4; ++narrow)
    for (int wide = 7; wide <= 13; ++wide)
      for (bool fwd : {true, false}) {
        const int flag = kFlags[(narrow + wide) % 4];
        checkComplex(narrow, wide, flag, fwd, 10 * narrow + wide);
        checkComplex(wide, narrow, flag, fwd, 10 * wide + narrow);
      }
  checkComplex(10, 10, FftScaleInv, false, 3);
  checkComplex(7, 8, FftNoScale, true, 4);
  // 32-point columns (lanes in the 32-byte builds) under wide rows.
  for (int ox = 7; ox <= 10; ++ox)
    for (bool fwd : {true, false}) checkComplex(ox, 5, kFlags[ox % 4], fwd, 50 + ox);
  for (int ox = 5; ox <= 7; ++ox)
    for (int oy = 5; oy <= 13; ++oy)
      for (bool fwd : {true, false}) checkReal(kLayouts[0], ox, oy, kFlags[(ox + oy) % 4], fwd, 10 * ox + oy);
}

// The 16-byte builds' transforms hand rows of even order straight to the column lanes (orders 6 to 8)
// in the lane-split layout (the inverse up to 2048-value rows): every such pair of orders and flag, square
// and not, both directions, against the interleaved one-dimensional transforms, in place and out of place.
TEST(ImageFFT, SplitRowsIntoColumnLanes) {
  WYQ_NEED_SIGNAL();
  for (int ox : {6, 8, 10})
    for (int oy = 6; oy <= 8; ++oy)
      for (int flag : kFlags)
        for (bool fwd : {true, false}) checkComplex(ox, oy, flag, fwd, 1000 + 10 * ox + oy + flag + fwd);
}

// Those of 64-value columns keep tables in the work buffer beside the column lanes' work: a block of the
// reported size, flush against a guard page and starting one byte past a 64-byte boundary (one byte less
// than the tightest placement of such a block leaves past its boundary), gives the same bits.
TEST(ImageFFT, SplitRowsWorkInsideTheReportedBuffer) {
  WYQ_NEED_SIGNAL();
  for (int ox : {6, 8, 10})
    for (bool fwd : {true, false}) {
      const int W = 1 << ox, H = 64;
      const size_t n = static_cast<size_t>(W) * H;
      std::vector<Wyq32fc> src(n), want(n), got(n);
      fillUniform(reinterpret_cast<float*>(src.data()), 2 * n, 40 + ox + fwd, -1.0f, 1.0f);
      Spec2D s(false, ox, 6, FftScaleInv);
      auto fn = fwd ? wyqiFFTFwd_CToC_32fc_C1R : wyqiFFTInv_CToC_32fc_C1R;
      ASSERT_EQ(fn(src.data(), 8 * W, want.data(), 8 * W, s.spec, s.work.data()), StatusOk);
      GuardedBuffer<Wyq8u> work(static_cast<size_t>(s.workSize), Guard::After);
      ASSERT_EQ(fn(src.data(), 8 * W, got.data(), 8 * W, s.spec, work.data() + 1), StatusOk);
      EXPECT_TRUE(equalBits(&got[0].re, &want[0].re, 2 * n)) << (fwd ? "forward" : "inverse") << " order " << ox;
    }
}

TEST(ImageFFT, RealEqualsRowsThenColumnsEveryLayout) {
  WYQ_NEED_SIGNAL();
  for (const Layout& l : kLayouts)
    for (int ox = 0; ox <= 6; ++ox)
      for (int oy = 0; oy <= 6; ++oy)
        for (int flag : kFlags)
          for (bool fwd : {true, false}) checkReal(l, ox, oy, flag, fwd, 1000 * ox + 100 * oy + flag + 7 * l.K);
}

// Past the blocking thresholds (450 for C1 and C3, 200 for C4 and AC4): the blocks change no value. 512 x
// 512 in C1 runs the lane blocks of frequencies and then the pairs left over; its blocks of 8 pairs, which
// serve column lengths past the lane kernel's, run for the DFT's sides of the same test.
TEST(ImageFFT, RealLargeBlocksChangeNoValue) {
  WYQ_NEED_SIGNAL();
  struct Case {
    int layout, ox, oy;
  };
  const Case cases[] = {{0, 9, 9}, {0, 10, 9}, {1, 9, 10}, {2, 8, 8}, {3, 8, 8}};
  for (const Case& c : cases)
    for (bool fwd : {true, false}) checkReal(kLayouts[c.layout], c.ox, c.oy, FftScaleInv, fwd, 31 * c.ox + c.oy);
}

// W = 1: contiguous columns (step 8 complex, 4 real) run directly, other steps through the buffer; both
// give the same bits.
TEST(ImageFFT, SingleColumnDirectEqualsBuffered) {
  WYQ_NEED_SIGNAL();
  const int oy = 5, H = 1 << oy;
  {
    Spec2D s(false, 0, oy, FftScaleSqrt);
    std::vector<Wyq32fc> a(H), b(H), padded(3 * H);
    fillUniform(reinterpret_cast<float*>(a.data()), 2 * H, 3, -1.0f, 1.0f);
    for (int y = 0; y < H; ++y) padded[3 * y] = a[y];
    ASSERT_EQ(wyqiFFTFwd_CToC_32fc_C1R(a.data(), 8, b.data(), 8, s.spec, s.work.data()), StatusOk);
    ASSERT_EQ(wyqiFFTFwd_CToC_32fc_C1IR(padded.data(), 24, s.spec, s.work.data()), StatusOk);
    for (int y = 0; y < H; ++y) EXPECT_TRUE(equalBits(&padded[3 * y].re, &b[y].re, 2)) << y;
  }
  {
    Spec2D s(true, 0, oy, FftScaleSqrt);
    std::vector<float> a(H), b(H), padded(5 * H);
    fillUniform(a.data(), H, 4, -1.0f, 1.0f);
    for (int y = 0; y < H; ++y) padded[5 * y] = a[y];
    ASSERT_EQ(wyqiFFTFwd_RToPack_32f_C1R(a.data(), 4, b.data(), 4, s.spec, s.work.data()), StatusOk);
    ASSERT_EQ(wyqiFFTFwd_RToPack_32f_C1IR(padded.data(), 20, s.spec, s.work.data()), StatusOk);
    for (int y = 0; y < H; ++y) EXPECT_TRUE(equalBits(&padded[5 * y], &b[y], 1)) << y;
  }
}

// A constant c transforms to c*W*H at (0, 0) and 0 elsewhere without scaling; forward then inverse
// returns the image (times W*H unscaled).
TEST(ImageFFT, ConstantAndRoundTrip) {
  for (int flag : kFlags) {
    const int ox = 3, oy = 2, W = 8, H = 4, n = W * H;
    const float gain = flag == FftNoScale ? static_cast<float>(n) : 1.0f;
    Spec2D sr(true, ox, oy, flag), sc(false, ox, oy, flag);
    std::vector<float> c(n, 0.75f), img(n), back(n);
    fillUniform(img.data(), n, 9, -1.0f, 1.0f);
    std::vector<float> spec(n);
    ASSERT_EQ(wyqiFFTFwd_RToPack_32f_C1R(c.data(), 4 * W, spec.data(), 4 * W, sr.spec, sr.work.data()), StatusOk);
    if (flag == FftNoScale) {
      EXPECT_EQ(spec[0], 0.75f * n);
      for (int i = 1; i < n; ++i) EXPECT_EQ(spec[i], 0.0f) << i;
    }
    ASSERT_EQ(wyqiFFTFwd_RToPack_32f_C1R(img.data(), 4 * W, spec.data(), 4 * W, sr.spec, sr.work.data()), StatusOk);
    ASSERT_EQ(wyqiFFTInv_PackToR_32f_C1R(spec.data(), 4 * W, back.data(), 4 * W, sr.spec, sr.work.data()), StatusOk);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(back[i], img[i] * gain, 1e-5f * gain) << i;

    std::vector<Wyq32fc> z(n, Wyq32fc{0.75f, -0.5f}), zs(n), zb(n);
    ASSERT_EQ(wyqiFFTFwd_CToC_32fc_C1R(z.data(), 8 * W, zs.data(), 8 * W, sc.spec, sc.work.data()), StatusOk);
    if (flag == FftNoScale) {
      EXPECT_EQ(zs[0].re, 0.75f * n);
      EXPECT_EQ(zs[0].im, -0.5f * n);
      for (int i = 1; i < n; ++i) EXPECT_TRUE(zs[i].re == 0.0f && zs[i].im == 0.0f) << i;
    }
    fillUniform(reinterpret_cast<float*>(z.data()), 2 * n, 10, -1.0f, 1.0f);
    ASSERT_EQ(wyqiFFTFwd_CToC_32fc_C1R(z.data(), 8 * W, zs.data(), 8 * W, sc.spec, sc.work.data()), StatusOk);
    ASSERT_EQ(wyqiFFTInv_CToC_32fc_C1R(zs.data(), 8 * W, zb.data(), 8 * W, sc.spec, sc.work.data()), StatusOk);
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(zb[i].re, z[i].re * gain, 1e-5f * gain) << i;
      EXPECT_NEAR(zb[i].im, z[i].im * gain, 1e-5f * gain) << i;
    }
  }
}

#if defined(WYQ_HAVE_FFTW3)
// The packed cells read from FFTW's double-precision spectrum by the layout's table.
std::vector<double> packedFromFull(const std::vector<std::complex<double>>& F, int W, int H) {
  std::vector<double> P(static_cast<size_t>(W) * H);
  auto f = [&](int u, int v) { return F[static_cast<size_t>(v) * W + u]; };
  auto p = [&](int r, int x) -> double& { return P[static_cast<size_t>(r) * W + x]; };
  for (int col = 0; col < ((W % 2 == 0 && W > 1) ? 2 : 1); ++col) {
    const int x = col ? W - 1 : 0, u = col ? W / 2 : 0;
    p(0, x) = f(u, 0).real();
    for (int j = 1; j <= (H + 1) / 2 - 1; ++j) {
      p(2 * j - 1, x) = f(u, j).real();
      p(2 * j, x) = f(u, j).imag();
    }
    if (H % 2 == 0 && H > 1) p(H - 1, x) = f(u, H / 2).real();
  }
  for (int v = 0; v < H; ++v)
    for (int k = 1; k <= (W + 1) / 2 - 1; ++k) {
      p(v, 2 * k - 1) = f(k, v).real();
      p(v, 2 * k) = f(k, v).imag();
    }
  return P;
}

TEST(ImageFFT, LayoutSignAndScaleAgainstFftw) {
  struct Case {
    int ox, oy;
  };
  const Case cases[] = {{2, 2}, {1, 3}, {1, 1}, {3, 0}, {0, 3}, {3, 2}, {0, 0}};
  for (const Case& c : cases)
    for (int flag : kFlags) {
      const int W = 1 << c.ox, H = 1 << c.oy, n = W * H;
      const double scale = flag == FftScaleFwd ? 1.0 / n : flag == FftScaleSqrt ? 1.0 / std::sqrt(double(n)) : 1.0;
      std::vector<float> img(n);
      fillUniform(img.data(), n, 77 + n, -1.0f, 1.0f);
      // Full spectrum in double from FFTW's complex transform of the real image.
      std::vector<std::complex<double>> in(n), full(n);
      for (int i = 0; i < n; ++i) in[i] = img[i];
      fftw_plan pl = fftw_plan_dft_2d(H, W, reinterpret_cast<fftw_complex*>(in.data()),
                                      reinterpret_cast<fftw_complex*>(full.data()), FFTW_FORWARD, FFTW_ESTIMATE);
      fftw_execute(pl);
      fftw_destroy_plan(pl);
      // The half spectrum of the real transform agrees with it.
      std::vector<std::complex<double>> half(static_cast<size_t>(H) * (W / 2 + 1));
      std::vector<double> rin(img.begin(), img.end());
      pl = fftw_plan_dft_r2c_2d(H, W, rin.data(), reinterpret_cast<fftw_complex*>(half.data()), FFTW_ESTIMATE);
      fftw_execute(pl);
      fftw_destroy_plan(pl);
      for (int v = 0; v < H; ++v)
        for (int u = 0; u <= W / 2; ++u) ASSERT_LT(std::abs(half[v * (W / 2 + 1) + u] - full[v * W + u]), 1e-9);
      const std::vector<double> want = packedFromFull(full, W, H);
      Spec2D sr(true, c.ox, c.oy, flag);
      std::vector<float> got(n);
      ASSERT_EQ(wyqiFFTFwd_RToPack_32f_C1R(img.data(), 4 * W, got.data(), 4 * W, sr.spec, sr.work.data()), StatusOk);
      for (int i = 0; i < n; ++i)
        EXPECT_NEAR(got[i], want[i] * scale, 1e-5 * (1 + std::sqrt(double(n)))) << W << "x" << H << " cell " << i;
      // Complex: forward against FFTW, inverse against FFTW's backward transform.
      std::vector<Wyq32fc> z(n), zs(n);
      fillUniform(reinterpret_cast<float*>(z.data()), 2 * n, 5 + n, -1.0f, 1.0f);
      for (int dir : {FFTW_FORWARD, FFTW_BACKWARD}) {
        for (int i = 0; i < n; ++i) in[i] = {z[i].re, z[i].im};
        pl = fftw_plan_dft_2d(H, W, reinterpret_cast<fftw_complex*>(in.data()),
                              reinterpret_cast<fftw_complex*>(full.data()), dir, FFTW_ESTIMATE);
        fftw_execute(pl);
        fftw_destroy_plan(pl);
        const bool fwd = dir == FFTW_FORWARD;
        const double s = fwd ? scale
                             : (flag == FftScaleInv ? 1.0 / n : flag == FftScaleSqrt ? 1.0 / std::sqrt(double(n)) : 1.0);
        Spec2D sc(false, c.ox, c.oy, flag);
        ASSERT_EQ((fwd ? wyqiFFTFwd_CToC_32fc_C1R : wyqiFFTInv_CToC_32fc_C1R)(z.data(), 8 * W, zs.data(), 8 * W, sc.spec,
                                                                             sc.work.data()),
                  StatusOk);
        for (int i = 0; i < n; ++i) {
          EXPECT_NEAR(zs[i].re, full[i].real() * s, 1e-5 * (1 + n)) << i;
          EXPECT_NEAR(zs[i].im, full[i].imag() * s, 1e-5 * (1 + n)) << i;
        }
      }
    }
}
#endif

// ---- spec, sizes and checks -------------------------------------------------------------------------------

TEST(ImageFFT, SizesCombineTheOneDimensionalSizes) {
  WYQ_NEED_SIGNAL();
  const SignalEntries& sig = SignalEntries::get();
  auto r = [](int64_t n) { return (n + 63) / 64 * 64; };
  // The real column pass: eight vectors of H values; in the 64-bit builds, with both sides above 450, the
  // larger of two blocks of eight vectors (each one's length rounded up to 8 values and 8 more apart) with
  // a float a row, and the lane kernel's 64 bytes an element with a tile of H rows of 68 floats.
  auto pairBlocks = [&](int64_t W, int64_t H) {
    if (sizeof(void*) != 8 || W <= 450 || H <= 450) return 64 * H;
    return std::max<int64_t>(2 * 64 * ((H + 7) / 8 * 8 + 8) + r(4 * H), 64 * H + 4 * 68 * H);
  };
  for (int ox : {0, 3, 10, 11})
    for (int oy : {0, 3, 10, 12}) {
      int32_t sx, ix, wx, sy = 0, iy = 0, wy, rsx, rix, rwx, rsy = 0, riy = 0, rwy, csy, ciy, cwy;
      ASSERT_EQ(sig.getSizeC(ox, FftScaleFwd, 0, &sx, &ix, &wx), StatusOk);
      ASSERT_EQ(sig.getSizeC(oy, FftScaleFwd, 0, &csy, &ciy, &cwy), StatusOk);
      ASSERT_EQ(sig.getSizeR(ox, FftScaleFwd, 0, &rsx, &rix, &rwx), StatusOk);
      wy = wx;
      rwy = rwx;
      if (oy != ox) {
        sy = csy, iy = ciy, wy = cwy;
        ASSERT_EQ(sig.getSizeR(oy, FftScaleFwd, 0, &rsy, &riy, &rwy), StatusOk);
      }
      const int64_t W = int64_t{1} << ox, H = int64_t{1} << oy;
      int32_t s, i, w;
      ASSERT_EQ(wyqiFFTGetSize_C_32fc(ox, oy, FftScaleFwd, 0, &s, &i, &w), StatusOk);
      EXPECT_EQ(s, r(sx) + r(sy) + 128);
      EXPECT_EQ(i, r(ix) + r(iy) + (r(ix) + r(iy) ? 64 : 0));
      EXPECT_EQ(w, r(std::max<int64_t>(wx, wy + 64 * H)) + 64);
      ASSERT_EQ(wyqiFFTGetSize_R_32f(ox, oy, FftScaleFwd, 0, &s, &i, &w), StatusOk);
      EXPECT_EQ(s, r(rsx) + r(rsy) + r(csy) + 128);
      const int64_t ri = r(rix) + r(riy) + r(ciy);
      EXPECT_EQ(i, ri + (ri ? 64 : 0));
      EXPECT_EQ(w, r(std::max({16 * W + rwx, 16 * H + rwy, pairBlocks(W, H) + cwy})) + 64);
      if (ox <= 10 && oy <= 10) EXPECT_EQ(i, 0);
    }
}

// The header: tag, orders, word 4 (never 0) and, for equal sides, no second spec pointer.
TEST(ImageFFT, SpecHeader) {
  for (bool real : {false, true}) {
    Spec2D s(real, 4, 4, FftNoScale);
    const Wyq8u* h = reinterpret_cast<const Wyq8u*>((reinterpret_cast<uintptr_t>(s.spec) + 63) & ~uintptr_t{63});
    int32_t words[6];
    std::memcpy(words, h, sizeof words);
    EXPECT_EQ(words[0], real ? TagImgFFT_R : TagImgFFT_C);
    EXPECT_EQ(words[1], 4);
    EXPECT_EQ(words[2], 4);
    EXPECT_NE(words[4], 0);
    EXPECT_EQ(words[5], 0);
    void* ptrs[4];
    std::memcpy(ptrs, h + 24, sizeof ptrs);
    if (real) {
      EXPECT_EQ(ptrs[0], nullptr);
      EXPECT_NE(ptrs[1], nullptr);  // the column complex spec
      EXPECT_NE(ptrs[2], nullptr);
      EXPECT_EQ(ptrs[3], nullptr);
    } else {
      EXPECT_NE(ptrs[0], nullptr);
      EXPECT_EQ(ptrs[1], nullptr);
    }
    for (size_t b = 24 + 4 * sizeof(void*); b < 56; ++b) EXPECT_EQ(h[b], 0) << b;
  }
}

TEST(ImageFFT, InitScratchAndOrderErrors) {
  std::vector<Wyq8u> mem(1 << 20);
  int32_t s, i, w;
  for (bool real : {false, true}) {
    auto getSize = real ? wyqiFFTGetSize_R_32f : wyqiFFTGetSize_C_32fc;
    auto initFn = real ? wyqiFFTInit_R_32f : wyqiFFTInit_C_32fc;
    ASSERT_EQ(getSize(10, 10, FftNoScale, 0, &s, &i, &w), StatusOk);
    EXPECT_EQ(i, 0);
    std::vector<Wyq8u> big(s);
    EXPECT_EQ(initFn(10, 10, FftNoScale, 0, reinterpret_cast<ImgFourierSpec*>(big.data()), nullptr), StatusOk);
    ASSERT_EQ(getSize(11, 2, FftNoScale, 0, &s, &i, &w), StatusOk);
    EXPECT_GT(i, 0);
    big.resize(s);
    EXPECT_EQ(initFn(11, 2, FftNoScale, 0, reinterpret_cast<ImgFourierSpec*>(big.data()), nullptr), ErrNullPointer);
    EXPECT_EQ(initFn(2, 11, FftNoScale, 0, reinterpret_cast<ImgFourierSpec*>(big.data()), nullptr), ErrNullPointer);
    // Orders and flags.
    EXPECT_EQ(getSize(31, 0, FftNoScale, 0, &s, &i, &w), ErrFftOrder);
    EXPECT_EQ(getSize(0, 31, FftNoScale, 0, &s, &i, &w), ErrFftOrder);
    EXPECT_EQ(getSize(-1, 0, FftNoScale, 0, &s, &i, &w), ErrFftOrder);
    EXPECT_EQ(getSize(2, 2, 3, 0, &s, &i, &w), ErrFftFlag);
    EXPECT_EQ(getSize(31, 0, FftNoScale, 0, nullptr, &i, &w), ErrNullPointer);
    EXPECT_EQ(initFn(31, 0, FftNoScale, 0, reinterpret_cast<ImgFourierSpec*>(mem.data()), nullptr), ErrFftOrder);
    EXPECT_EQ(initFn(0, -2, FftNoScale, 0, nullptr, nullptr), ErrFftOrder);
    EXPECT_EQ(initFn(2, 2, FftNoScale, 0, nullptr, nullptr), ErrNullPointer);
    EXPECT_EQ(initFn(2, 2, 3, 0, reinterpret_cast<ImgFourierSpec*>(mem.data()), nullptr), ErrFftFlag);
  }
  EXPECT_EQ(wyqiFFTGetSize_C_32fc(29, 0, FftNoScale, 0, &s, &i, &w), ErrFftOrder);
  EXPECT_EQ(wyqiFFTInit_C_32fc(29, 0, FftNoScale, 0, reinterpret_cast<ImgFourierSpec*>(mem.data()), nullptr),
            ErrFftOrder);
  // Real: order 29 is a real order, but the column complex spec refuses orderY 29. The initialisation
  // refuses it before it writes anything: no spec of a size the query never reported is built.
  EXPECT_EQ(wyqiFFTGetSize_R_32f(0, 29, FftNoScale, 0, &s, &i, &w), ErrFftOrder);
  std::vector<Wyq8u> scratch(1 << 16);
  mem.assign(mem.size(), 0xA5);
  EXPECT_EQ(wyqiFFTInit_R_32f(0, 29, FftNoScale, 0, reinterpret_cast<ImgFourierSpec*>(mem.data()), scratch.data()),
            ErrFftOrder);
  EXPECT_EQ(wyqiFFTInit_R_32f(29, 29, FftNoScale, 0, reinterpret_cast<ImgFourierSpec*>(mem.data()), scratch.data()),
            ErrFftOrder);
  for (Wyq8u b : mem) ASSERT_EQ(b, 0xA5);
}

// Sizes past 31 bits: refused by the query and by the initialisation, which then writes nothing.
TEST(ImageFFT, SizesPast31BitsOverflow) {
  struct Case {
    bool real;
    int ox, oy;
  };
  const Case cases[] = {{false, 0, 25}, {false, 3, 26}, {true, 0, 25}, {true, 27, 0}, {true, 2, 26}};
  for (const Case& c : cases) {
    int32_t s = -7, i = -7, w = -7;
    EXPECT_EQ((c.real ? wyqiFFTGetSize_R_32f : wyqiFFTGetSize_C_32fc)(c.ox, c.oy, FftNoScale, 0, &s, &i, &w),
              ErrSizeOverflow)
        << c.real << " " << c.ox << " " << c.oy;
    EXPECT_TRUE(s == -7 && i == -7 && w == -7);
    std::vector<Wyq8u> mem(256, 0xA5);
    EXPECT_EQ((c.real ? wyqiFFTInit_R_32f : wyqiFFTInit_C_32fc)(c.ox, c.oy, FftNoScale, 0,
                                                                reinterpret_cast<ImgFourierSpec*>(mem.data()), nullptr),
              ErrSizeOverflow);
    for (Wyq8u b : mem) ASSERT_EQ(b, 0xA5);
  }
  // The last orders that fit.
  int32_t s, i, w;
  EXPECT_EQ(wyqiFFTGetSize_C_32fc(0, 24, FftNoScale, 0, &s, &i, &w), StatusOk);
  EXPECT_EQ(wyqiFFTGetSize_R_32f(0, 24, FftNoScale, 0, &s, &i, &w), StatusOk);
  EXPECT_EQ(wyqiFFTGetSize_R_32f(26, 0, FftNoScale, 0, &s, &i, &w), StatusOk);
}

TEST(ImageFFT, TransformCheckOrder) {
  Spec2D sc(false, 2, 2, FftNoScale), sr(true, 2, 2, FftNoScale);
  std::vector<Wyq32fc> z(16);
  std::vector<float> f(16);
  Wyq8u* b = sc.work.data();
  EXPECT_EQ(wyqiFFTFwd_CToC_32fc_C1R(nullptr, 0, nullptr, 0, nullptr, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiFFTFwd_CToC_32fc_C1R(nullptr, 0, nullptr, 0, sr.spec, nullptr), ErrSpecMismatch);
  EXPECT_EQ(wyqiFFTFwd_CToC_32fc_C1R(z.data(), 0, nullptr, 0, sc.spec, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiFFTInv_CToC_32fc_C1R(z.data(), 0, z.data(), 32, sc.spec, nullptr), ErrStep);
  EXPECT_EQ(wyqiFFTInv_CToC_32fc_C1R(z.data(), 32, z.data(), 32, sc.spec, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiFFTFwd_CToC_32fc_C1IR(z.data(), 32, sr.spec, b), ErrSpecMismatch);
  EXPECT_EQ(wyqiFFTFwd_CToC_32fc_C1IR(z.data(), -32, sc.spec, b), ErrStep);
  EXPECT_EQ(wyqiFFTFwd_CToC_32fc_C1IR(z.data(), 32, sc.spec, b), StatusOk);
  for (const Layout& l : kLayouts) {
    for (auto fn : {l.fwd, l.inv}) {
      EXPECT_EQ(fn(nullptr, 0, nullptr, 0, nullptr, nullptr), ErrNullPointer);
      EXPECT_EQ(fn(nullptr, 0, nullptr, 0, sc.spec, nullptr), ErrSpecMismatch);
      EXPECT_EQ(fn(f.data(), 0, nullptr, 0, sr.spec, nullptr), ErrNullPointer);
      EXPECT_EQ(fn(f.data(), 16, f.data(), 0, sr.spec, nullptr), ErrStep);
      EXPECT_EQ(fn(f.data(), 16, f.data(), 16, sr.spec, nullptr), ErrNullPointer);
    }
    EXPECT_EQ(l.fwdI(f.data(), 16, sc.spec, b), ErrSpecMismatch);
    EXPECT_EQ(l.invI(nullptr, 16, sr.spec, b), ErrNullPointer);
  }
}

// The spec and the work buffer at every offset 1 .. 63 of a block of exactly the reported size: nothing
// is written outside (sentinels), and at the end of a block against a guard page nothing is read outside.
TEST(ImageFFT, SpecAndBufferAtAnyAddress) {
  const int ox = 3, oy = 4, W = 8, H = 16;
  std::vector<float> img(W * H), out(W * H), ref(W * H);
  fillUniform(img.data(), img.size(), 3, -1.0f, 1.0f);
  std::vector<Wyq32fc> z(W * H), zo(W * H), zref(W * H);
  fillUniform(reinterpret_cast<float*>(z.data()), 2 * z.size(), 4, -1.0f, 1.0f);
  {
    Spec2D s(true, ox, oy, FftScaleFwd), c(false, ox, oy, FftScaleFwd);
    ASSERT_EQ(wyqiFFTFwd_RToPack_32f_C1R(img.data(), 4 * W, ref.data(), 4 * W, s.spec, s.work.data()), StatusOk);
    ASSERT_EQ(wyqiFFTFwd_CToC_32fc_C1R(z.data(), 8 * W, zref.data(), 8 * W, c.spec, c.work.data()), StatusOk);
  }
  for (bool real : {false, true}) {
    int32_t s, i, w;
    ASSERT_EQ((real ? wyqiFFTGetSize_R_32f : wyqiFFTGetSize_C_32fc)(ox, oy, FftScaleFwd, 0, &s, &i, &w), StatusOk);
    auto run = [&](Wyq8u* sp, Wyq8u* wp) {
      auto* p = reinterpret_cast<ImgFourierSpec*>(sp);
      ASSERT_EQ((real ? wyqiFFTInit_R_32f : wyqiFFTInit_C_32fc)(ox, oy, FftScaleFwd, 0, p, nullptr), StatusOk);
      if (real) {
        ASSERT_EQ(wyqiFFTFwd_RToPack_32f_C1R(img.data(), 4 * W, out.data(), 4 * W, p, wp), StatusOk);
        EXPECT_TRUE(equalBits(out.data(), ref.data(), out.size()));
      } else {
        ASSERT_EQ(wyqiFFTFwd_CToC_32fc_C1R(z.data(), 8 * W, zo.data(), 8 * W, p, wp), StatusOk);
        EXPECT_TRUE(equalBits(&zo[0].re, &zref[0].re, 2 * zo.size()));
      }
    };
    for (int off = 1; off < 64; ++off) {
      SentinelBuffer<Wyq8u> spec(s, off), work(w, 63 - off / 2);
      run(spec.data(), work.data());
      EXPECT_TRUE(spec.intact()) << off;
      EXPECT_TRUE(work.intact()) << off;
    }
    GuardedBuffer<Wyq8u> spec(s, Guard::After), work(w, Guard::After);
    run(spec.data(), work.data());
  }
}

// Every build, each with a spec of its own (a spec holds its build's addresses), gives the same bits.
TEST(ImageFFT, BuildsAgree) {
  std::string error;
  const std::vector<Build> builds = runnableBuilds("wyqimage", &error);
  ASSERT_TRUE(error.empty()) << error;
  const int ox = 4, oy = 3, W = 16, H = 8, n = W * H;
  std::vector<float> img(3 * n);
  fillUniform(img.data(), img.size(), 11, -2.0f, 2.0f);
  std::vector<Wyq32fc> z(n);
  fillUniform(reinterpret_cast<float*>(z.data()), 2 * n, 12, -2.0f, 2.0f);
  std::vector<float> firstR, firstC;
  for (const Build& b : builds) {
    auto sym = [&](const char* name) {
      void* p = exportOf(b, name, &error);
      EXPECT_NE(p, nullptr) << error;
      return p;
    };
    auto sizeR = reinterpret_cast<decltype(&wyqiFFTGetSize_R_32f)>(sym("wyqiFFTGetSize_R_32f"));
    auto initR = reinterpret_cast<decltype(&wyqiFFTInit_R_32f)>(sym("wyqiFFTInit_R_32f"));
    auto fwdR = reinterpret_cast<decltype(&wyqiFFTFwd_RToPack_32f_C3R)>(sym("wyqiFFTFwd_RToPack_32f_C3R"));
    auto sizeC = reinterpret_cast<decltype(&wyqiFFTGetSize_C_32fc)>(sym("wyqiFFTGetSize_C_32fc"));
    auto initC = reinterpret_cast<decltype(&wyqiFFTInit_C_32fc)>(sym("wyqiFFTInit_C_32fc"));
    auto invC = reinterpret_cast<decltype(&wyqiFFTInv_CToC_32fc_C1R)>(sym("wyqiFFTInv_CToC_32fc_C1R"));
    if (!sizeR || !initR || !fwdR || !sizeC || !initC || !invC) return;
    int32_t s, i, w;
    ASSERT_EQ(sizeR(ox, oy, FftScaleSqrt, 0, &s, &i, &w), StatusOk);
    std::vector<Wyq8u> spec(s), work(w);
    ASSERT_EQ(initR(ox, oy, FftScaleSqrt, 0, reinterpret_cast<ImgFourierSpec*>(spec.data()), nullptr), StatusOk);
    std::vector<float> outR(3 * n);
    ASSERT_EQ(fwdR(img.data(), 12 * W, outR.data(), 12 * W, reinterpret_cast<ImgFourierSpec*>(spec.data()),
                   work.data()),
              StatusOk);
    ASSERT_EQ(sizeC(ox, oy, FftScaleInv, 0, &s, &i, &w), StatusOk);
    spec.assign(s, 0);
    work.assign(w, 0);
    ASSERT_EQ(initC(ox, oy, FftScaleInv, 0, reinterpret_cast<ImgFourierSpec*>(spec.data()), nullptr), StatusOk);
    std::vector<float> outC(2 * n);
    ASSERT_EQ(invC(z.data(), 8 * W, reinterpret_cast<Wyq32fc*>(outC.data()), 8 * W,
                   reinterpret_cast<ImgFourierSpec*>(spec.data()), work.data()),
              StatusOk);
    if (firstR.empty()) {
      firstR = outR;
      firstC = outC;
    } else {
      EXPECT_TRUE(equalBits(outR.data(), firstR.data(), outR.size())) << b.name;
      EXPECT_TRUE(equalBits(outC.data(), firstC.data(), outC.size())) << b.name;
    }
  }
}

}  // namespace
