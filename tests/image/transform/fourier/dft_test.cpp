// Two-dimensional DFT of any size, complex and real (packed): bit for bit against a composition of the
// one-dimensional DFTs of a signal build (complex: every row, then every column; real: every row, then
// column 0, column W-1 for even W and each column pair), every layout, direction and flag, at sizes that
// take every column blocking; FFTW in double for layout, sign and scale; the FFT for power-of-two sides;
// sizes, check orders, exactly sized buffers at any address, and agreement of the builds.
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

struct Spec2D {
  std::vector<Wyq8u> mem, init, work;
  ImgFourierSpec* spec = nullptr;
  int32_t specSize = 0, initSize = 0, workSize = 0;
  Spec2D(bool real, int W, int H, int flag) {
    auto getSize = real ? wyqiDFTGetSize_R_32f : wyqiDFTGetSize_C_32fc;
    auto initFn = real ? wyqiDFTInit_R_32f : wyqiDFTInit_C_32fc;
    EXPECT_EQ(getSize(W, H, flag, 0, &specSize, &initSize, &workSize), StatusOk) << W << "x" << H;
    mem.resize(specSize);
    init.resize(initSize);
    work.resize(workSize);
    spec = reinterpret_cast<ImgFourierSpec*>(mem.data());
    EXPECT_EQ(initFn(W, H, flag, 0, spec, initSize ? init.data() : nullptr), StatusOk) << W << "x" << H;
  }
};

// ---- references -------------------------------------------------------------------------------------------

std::vector<Wyq32fc> refComplex(std::vector<Wyq32fc> a, int W, int H, int flag, bool fwd) {
  Dft1D sx(false, W, flag), sy(false, H, flag);
  for (int y = 0; y < H; ++y) sx.c(fwd, &a[static_cast<size_t>(y) * W]);
  std::vector<Wyq32fc> col(H);
  for (int x = 0; x < W; ++x) {
    for (int y = 0; y < H; ++y) col[y] = a[static_cast<size_t>(y) * W + x];
    sy.c(fwd, col.data());
    for (int y = 0; y < H; ++y) a[static_cast<size_t>(y) * W + x] = col[y];
  }
  return a;
}

// One channel: rows by the real DFT; column 0 and (even W) column W-1 by the real DFT down the column;
// the pairs (2k-1, 2k), k = 1 .. (W-1)/2, as complex columns. A single row or column is its own
// one-dimensional transform.
std::vector<float> refReal1(std::vector<float> a, int W, int H, int flag, bool fwd) {
  Dft1D rx(true, W, flag), ry(true, H, flag), cy(false, H, flag);
  auto at = [&](int y, int x) -> float& { return a[static_cast<size_t>(y) * W + x]; };
  auto rows = [&] {
    for (int y = 0; y < H; ++y) rx.r(fwd, &at(y, 0));
  };
  auto cols = [&] {
    std::vector<float> v(H);
    std::vector<Wyq32fc> z(H);
    // Column 0, and column W-1 when W is even.
    for (int x = 0; x < W; x = W % 2 == 0 && x == 0 ? W - 1 : W) {
      for (int y = 0; y < H; ++y) v[y] = at(y, x);
      ry.r(fwd, v.data());
      for (int y = 0; y < H; ++y) at(y, x) = v[y];
    }
    for (int k = 1; k <= (W - 1) / 2; ++k) {
      const int x = 2 * k - 1;
      for (int y = 0; y < H; ++y) z[y] = {at(y, x), at(y, x + 1)};
      cy.c(fwd, z.data());
      for (int y = 0; y < H; ++y) {
        at(y, x) = z[y].re;
        at(y, x + 1) = z[y].im;
      }
    }
  };
  if (H == 1) {
    rows();
  } else if (W == 1) {
    cols();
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
  decltype(&wyqiDFTFwd_RToPack_32f_C1R) fwd, inv;
  decltype(&wyqiDFTFwd_RToPack_32f_C1IR) fwdI, invI;
};
#define WYQ_L(N, K, T)                                                                                      \
  Layout {                                                                                                  \
    #N, K, T, wyqiDFTFwd_RToPack_32f_##N##R, wyqiDFTInv_PackToR_32f_##N##R, wyqiDFTFwd_RToPack_32f_##N##IR, \
        wyqiDFTInv_PackToR_32f_##N##IR                                                                      \
  }
const Layout kLayouts[] = {WYQ_L(C1, 1, 1), WYQ_L(C3, 3, 3), WYQ_L(C4, 4, 4), WYQ_L(AC4, 4, 3)};

std::vector<float> refReal(const std::vector<float>& src, const std::vector<float>& keep, const Layout& l, int W,
                           int H, int flag, bool fwd) {
  const size_t n = static_cast<size_t>(W) * H;
  std::vector<float> out = keep;
  for (int c = 0; c < l.T; ++c) {
    std::vector<float> ch(n);
    for (size_t i = 0; i < n; ++i) ch[i] = src[i * l.K + c];
    ch = refReal1(ch, W, H, flag, fwd);
    for (size_t i = 0; i < n; ++i) out[i * l.K + c] = ch[i];
  }
  return out;
}

template <class T>
void put(SentinelImage<T>& img, const std::vector<T>& v, int rowElems) {
  for (int y = 0; y < img.height(); ++y)
    std::memcpy(img.row(y), &v[static_cast<size_t>(y) * rowElems], rowElems * sizeof(T));
}
template <class T>
std::vector<T> get(const SentinelImage<T>& img, int rowElems) {
  std::vector<T> v(static_cast<size_t>(rowElems) * img.height());
  for (int y = 0; y < img.height(); ++y)
    std::memcpy(&v[static_cast<size_t>(y) * rowElems], img.row(y), rowElems * sizeof(T));
  return v;
}

// Values of 2^109 in every fifth row (one a row, its column moving along), else uniform in [-1, 1]: rows
// and columns whose lane blocks hold them take the lane kernel's form for all inputs, the others its
// form for bounded ones; every value the transforms form stays finite.
template <class T>
void putLarge(T* v, int W, int H, int elemFloats) {
  for (int y = 2; y < H; y += 5) {
    float* f = reinterpret_cast<float*>(v) + (static_cast<size_t>(y) * W + (3 * y) % W) * elemFloats;
    f[0] = (y & 1) ? 0x1p109f : -0x1p109f;
  }
}

// Out of place into a sentinel image whose AC4 channel 3 holds NaN payloads, and in place.
void checkReal(const Layout& l, int W, int H, int flag, bool fwd, uint64_t seed, bool large = false) {
  const int E = W * l.K;
  const size_t n = static_cast<size_t>(E) * H;
  std::vector<float> src(n);
  fillUniform(src.data(), n, seed, -1.0f, 1.0f);
  if (large) putLarge(src.data(), W, H, l.K);
  std::vector<float> prior = randomVector<float>(n, seed + 1);
  if (l.T < l.K)
    for (size_t i = 3; i < n; i += 4) {
      const uint32_t a = 0x7FA00000u + static_cast<uint32_t>(i), b = 0xFFC00001u + static_cast<uint32_t>(i);
      std::memcpy(&src[i], &a, 4);
      std::memcpy(&prior[i], &b, 4);
    }
  Spec2D s(true, W, H, flag);
  SentinelImage<float> in(E, H, 12, 4), out(E, H, 20, 8);
  put(in, src, E);
  put(out, prior, E);
  ASSERT_EQ((fwd ? l.fwd : l.inv)(in.data(), in.step(), out.data(), out.step(), s.spec, s.work.data()), StatusOk);
  const std::vector<float> want = refReal(src, prior, l, W, H, flag, fwd);
  EXPECT_TRUE(equalBits(get(out, E).data(), want.data(), n))
      << l.name << (fwd ? " forward " : " inverse ") << W << "x" << H << " flag " << flag;
  EXPECT_TRUE(out.intact());
  EXPECT_TRUE(in.intact());
  ASSERT_EQ((fwd ? l.fwdI : l.invI)(in.data(), in.step(), s.spec, s.work.data()), StatusOk);
  const std::vector<float> wantI = refReal(src, src, l, W, H, flag, fwd);
  EXPECT_TRUE(equalBits(get(in, E).data(), wantI.data(), n)) << l.name << " in place " << W << "x" << H;
  EXPECT_TRUE(in.intact());
}

void checkComplex(int W, int H, int flag, bool fwd, uint64_t seed, bool large = false) {
  const size_t n = static_cast<size_t>(W) * H;
  std::vector<Wyq32fc> src(n);
  fillUniform(reinterpret_cast<float*>(src.data()), 2 * n, seed, -1.0f, 1.0f);
  if (large) putLarge(src.data(), W, H, 2);
  Spec2D s(false, W, H, flag);
  SentinelImage<Wyq32fc> in(W, H, 8, 4), out(W, H, 24, 8);
  put(in, src, W);
  auto fn = fwd ? wyqiDFTFwd_CToC_32fc_C1R : wyqiDFTInv_CToC_32fc_C1R;
  auto fnI = fwd ? wyqiDFTFwd_CToC_32fc_C1IR : wyqiDFTInv_CToC_32fc_C1IR;
  ASSERT_EQ(fn(in.data(), in.step(), out.data(), out.step(), s.spec, s.work.data()), StatusOk);
  const std::vector<Wyq32fc> want = refComplex(src, W, H, flag, fwd);
  EXPECT_TRUE(equalBits(&get(out, W)[0].re, &want[0].re, 2 * n))
      << (fwd ? "forward " : "inverse ") << W << "x" << H << " flag " << flag;
  EXPECT_TRUE(out.intact());
  ASSERT_EQ(fnI(in.data(), in.step(), s.spec, s.work.data()), StatusOk);
  EXPECT_TRUE(equalBits(&get(in, W)[0].re, &want[0].re, 2 * n)) << "in place " << W << "x" << H;
  EXPECT_TRUE(in.intact());
}

struct Size {
  int W, H;
};
// Every blocking: 13 x 7 (8, 4, 1 columns), the 5 x 3 cells, W = 9 (one block of 4 pairs), 10 (that block
// and a real Nyquist column), 7 (three single pairs), 2 (no pairs), single rows and columns, equal sides.
const Size kSizes[] = {{1, 1},  {1, 5},  {5, 1},  {13, 7}, {5, 3},   {9, 4},  {10, 3},  {7, 2},  {2, 9},
                       {8, 16}, {16, 17}, {17, 17}, {31, 3}, {3, 31}, {100, 13}, {7, 100}, {10, 10}, {2, 2}};

TEST(ImageDFT, ComplexEqualsRowsThenColumns) {
  WYQ_NEED_SIGNAL();
  for (const Size& z : kSizes)
    for (int flag : kFlags)
      for (bool fwd : {true, false}) checkComplex(z.W, z.H, flag, fwd, 100 * z.W + 10 * z.H + flag);
}

// Sides of 64 (a radix-4 length) run a block of rows or of columns a sequence per lane, and sides of 32 the
// 32-point kernel in lanes where a block is a whole 64-byte line: every width from 1 to three blocks of
// columns (blocks and the columns left over) and every height from 1 to 9 (one block of rows and a
// remainder), odd and prime sizes, against the one-row and one-column transforms.
TEST(ImageDFT, LaneBlocksEqualRowsThenColumns) {
  WYQ_NEED_SIGNAL();
  std::vector<Size> sizes;
  for (int side : {64, 32}) {
    for (int n = 1; n <= 24; ++n) sizes.push_back({n, side});
    for (int n = 1; n <= 9; ++n) sizes.push_back({side, n});
  }
  for (const Size& z : {Size{64, 64}, Size{128, 17}, Size{17, 256}})
    sizes.push_back(z);
  for (const Size& z : sizes)
    for (bool fwd : {true, false}) {
      const int flag = kFlags[(z.W + z.H) % 4];
      checkComplex(z.W, z.H, flag, fwd, 7 * z.W + z.H);
      checkReal(kLayouts[0], z.W, z.H, flag, fwd, 5 * z.W + z.H);
    }
}

// Power-of-two sides past 16 run the FFT of their inner specs; the 16-byte builds hand rows of an even
// order straight to the column lanes (64 to 256 rows; the inverse up to 2048-value rows), 64-value columns
// with tables in the work buffer beside the lanes' work. Every such pair of sides and flag and its
// neighbours of odd order, both directions, against the one-dimensional transforms, in place and out of
// place; at 64 rows also with a work block of the reported size flush against a guard page, starting one
// byte past a 64-byte boundary.
TEST(ImageDFT, PowerOfTwoSidesEqualRowsThenColumns) {
  WYQ_NEED_SIGNAL();
  for (int W : {32, 64, 256, 1024, 4096})
    for (int H : {32, 64, 128, 256})
      for (int flag : kFlags)
        for (bool fwd : {true, false})
          if (W < 4096 || (H == 64 && flag == kFlags[fwd])) checkComplex(W, H, flag, fwd, 3 * W + H + flag + fwd);
  for (int W : {64, 256, 1024})
    for (bool fwd : {true, false}) {
      const int H = 64;
      const size_t n = static_cast<size_t>(W) * H;
      std::vector<Wyq32fc> src(n), want(n), got(n);
      fillUniform(reinterpret_cast<float*>(src.data()), 2 * n, 40 + W + fwd, -1.0f, 1.0f);
      Spec2D s(false, W, H, FftScaleInv);
      auto fn = fwd ? wyqiDFTFwd_CToC_32fc_C1R : wyqiDFTInv_CToC_32fc_C1R;
      ASSERT_EQ(fn(src.data(), 8 * W, want.data(), 8 * W, s.spec, s.work.data()), StatusOk);
      GuardedBuffer<Wyq8u> work(static_cast<size_t>(s.workSize), Guard::After);
      ASSERT_EQ(fn(src.data(), 8 * W, got.data(), 8 * W, s.spec, work.data() + 1), StatusOk);
      EXPECT_TRUE(equalBits(&got[0].re, &want[0].re, 2 * n)) << (fwd ? "forward " : "inverse ") << W;
    }
}

// Sides whose mixed-radix plans have stages of radix 2 to 5 (60: 5 3 | 4; 45: 3 3 | 5, odd and not blocked;
// 50: 5 5 | 2; 36, 20, 100, 75, 125, 180) run blocks of columns, and of rows where the work buffer holds a
// block, a sequence per lane: every width from 1 to three blocks of columns and a remainder at height 60,
// heights that leave 1 .. 8 rows for the last block of rows, odd, prime and unequal sides, a row length
// whose block does not fit the buffer (300 x 7), against the one-row and one-column transforms; the real
// one-channel form's frequency columns likewise.
TEST(ImageDFT, MixedRadixLaneBlocksEqualRowsThenColumns) {
  WYQ_NEED_SIGNAL();
  std::vector<Size> sizes;
  for (int n = 1; n <= 25; ++n) sizes.push_back({n, 60});
  for (int n = 56; n <= 65; ++n) sizes.push_back({60, n});
  for (const Size& z : {Size{45, 45}, Size{50, 50}, Size{36, 36}, Size{20, 20}, Size{100, 100}, Size{75, 80},
                        Size{125, 20}, Size{17, 45}, Size{180, 180}, Size{300, 7}})
    sizes.push_back(z);
  // Innermost modules of the written-out kernels: 8 points after an odd count (24: 3 | 8, 40, 120: 5 3 | 8,
  // the last module of a block in the split form) and an even one (96: 3 4 | 8), 16 (48, 80), 6 (18, 30,
  // 90), 7 (35, 63), 11 (33, 55), 13 (39, 65).
  for (const Size& z : {Size{24, 40}, Size{40, 24}, Size{48, 18}, Size{30, 35}, Size{55, 39}, Size{63, 65},
                        Size{80, 96}, Size{120, 33}, Size{96, 120}, Size{90, 90}})
    sizes.push_back(z);
  // Rows whose block of eight lanes would not fit the buffer but one of four does, the last one partly used.
  for (const Size& z : {Size{120, 81}, Size{96, 50}}) sizes.push_back(z);
  for (const Size& z : sizes)
    for (bool fwd : {true, false}) {
      const int flag = kFlags[(z.W + z.H) % 4];
      checkComplex(z.W, z.H, flag, fwd, 3 * z.W + z.H);
      checkReal(kLayouts[0], z.W, z.H, flag, fwd, 11 * z.W + z.H);
    }
}

// Lane blocks with inputs past the bound of the faster form (see putLarge) and blocks without in one
// transform: rows of four and eight lanes, the last block partly used, columns, the real one-channel
// form's rows and frequency columns, against the one-row and one-column transforms.
TEST(ImageDFT, LaneBlocksPastTheBoundEqualRowsThenColumns) {
  WYQ_NEED_SIGNAL();
  for (const Size& z : {Size{60, 60}, Size{61, 37}, Size{45, 47}, Size{24, 40}, Size{100, 13}, Size{120, 81},
                        Size{36, 9}})
    for (bool fwd : {true, false}) {
      const int flag = kFlags[(z.W + z.H) % 4];
      checkComplex(z.W, z.H, flag, fwd, 5 * z.W + z.H, true);
      checkReal(kLayouts[0], z.W, z.H, flag, fwd, 7 * z.W + z.H, true);
    }
}

TEST(ImageDFT, RealEqualsRowsThenColumnsEveryLayout) {
  WYQ_NEED_SIGNAL();
  for (const Layout& l : kLayouts)
    for (const Size& z : kSizes)
      for (int flag : kFlags)
        for (bool fwd : {true, false}) checkReal(l, z.W, z.H, flag, fwd, 1000 * z.W + 10 * z.H + flag + 7 * l.K);
}

// Past the large-block thresholds (both sides above 450 for C1 and C3, 200 for C4 and AC4), odd and even.
TEST(ImageDFT, RealLargeBlocksChangeNoValue) {
  WYQ_NEED_SIGNAL();
  struct Case {
    int layout, W, H;
  };
  const Case cases[] = {{0, 467, 451}, {0, 460, 452}, {1, 452, 451}, {2, 203, 201}, {3, 202, 205}};
  for (const Case& c : cases)
    for (bool fwd : {true, false}) checkReal(kLayouts[c.layout], c.W, c.H, FftScaleInv, fwd, 31 * c.W + c.H);
}

// The one-channel column pass with both sides above 450. Heights no lane plan takes go through blocks of
// eight column pairs, which the 64-bit builds take two at a time with a single one last: block counts of
// either parity, each tail after them (none, the real column W - 1 at once, a block of four pairs, one to
// three single pairs), odd and even heights. Height 512 takes the radix-4 lanes (the 64-bit 32-byte
// builds: out of place through tiles of 64 values a row, then a lane block or an eight-pair block left).
// Source, destination and work buffer flush against a no-access page on either side, out of place and in
// place, both directions: the composition of one-dimensional DFTs, bit for bit.
TEST(ImageDFT, ColumnBlocksPastTheThresholdEqualRowsThenColumns) {
  WYQ_NEED_SIGNAL();
  const int widths[] = {465, 466, 464, 481, 475, 486};  // blocks 29, 29, 28, 30, 29, 30
  for (Guard g : {Guard::After, Guard::Before})
    for (int W : widths)
      for (int H : {451, 452, 512}) {
        GuardedArena workA, srcA, dstA;
        int32_t s, i, w;
        ASSERT_EQ(wyqiDFTGetSize_R_32f(W, H, FftScaleInv, 0, &s, &i, &w), StatusOk);
        std::vector<Wyq8u> mem(s), init(i);
        auto* spec = reinterpret_cast<ImgFourierSpec*>(mem.data());
        ASSERT_EQ(wyqiDFTInit_R_32f(W, H, FftScaleInv, 0, spec, init.data()), StatusOk);
        Wyq8u* work = workA.room<Wyq8u>(w, g);
        const size_t n = static_cast<size_t>(W) * H;
        std::vector<float> img(n);
        fillUniform(img.data(), n, W + H, -1.0f, 1.0f);
        for (bool fwd : {true, false}) {
          const std::vector<float> want = refReal1(img, W, H, FftScaleInv, fwd);
          float* src = srcA.place(img, g);
          float* dst = dstA.room<float>(n, g);
          guardNote("image DFT real column blocks %dx%d, %s", W, H,
                    g == Guard::After ? "ending at a page" : "after a page");
          const auto fn = fwd ? wyqiDFTFwd_RToPack_32f_C1R : wyqiDFTInv_PackToR_32f_C1R;
          const auto fnI = fwd ? wyqiDFTFwd_RToPack_32f_C1IR : wyqiDFTInv_PackToR_32f_C1IR;
          ASSERT_EQ(fn(src, 4 * W, dst, 4 * W, spec, work), StatusOk);
          EXPECT_TRUE(equalBits(dst, want.data(), n)) << (fwd ? "forward " : "inverse ") << W << "x" << H;
          ASSERT_EQ(fnI(src, 4 * W, spec, work), StatusOk);
          EXPECT_TRUE(equalBits(src, want.data(), n))
              << (fwd ? "forward " : "inverse ") << W << "x" << H << " in place";
        }
      }
}

// Round trips reproduce the image for odd and even sizes; without scaling, times W*H.
TEST(ImageDFT, RoundTrip) {
  for (const Size& z : {Size{5, 3}, Size{12, 7}, Size{9, 9}, Size{1, 6}, Size{7, 1}})
    for (int flag : kFlags) {
      const int n = z.W * z.H;
      const float gain = flag == FftNoScale ? static_cast<float>(n) : 1.0f;
      Spec2D sr(true, z.W, z.H, flag), sc(false, z.W, z.H, flag);
      std::vector<float> img(n), spec(n), back(n);
      fillUniform(img.data(), n, 9 + n, -1.0f, 1.0f);
      ASSERT_EQ(wyqiDFTFwd_RToPack_32f_C1R(img.data(), 4 * z.W, spec.data(), 4 * z.W, sr.spec, sr.work.data()),
                StatusOk);
      ASSERT_EQ(wyqiDFTInv_PackToR_32f_C1R(spec.data(), 4 * z.W, back.data(), 4 * z.W, sr.spec, sr.work.data()),
                StatusOk);
      for (int i = 0; i < n; ++i) EXPECT_NEAR(back[i], img[i] * gain, 2e-5f * gain) << z.W << "x" << z.H << " " << i;
      std::vector<Wyq32fc> c(n), cs(n), cb(n);
      fillUniform(&c[0].re, 2 * n, 10 + n, -1.0f, 1.0f);
      ASSERT_EQ(wyqiDFTFwd_CToC_32fc_C1R(c.data(), 8 * z.W, cs.data(), 8 * z.W, sc.spec, sc.work.data()), StatusOk);
      ASSERT_EQ(wyqiDFTInv_CToC_32fc_C1R(cs.data(), 8 * z.W, cb.data(), 8 * z.W, sc.spec, sc.work.data()), StatusOk);
      for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(cb[i].re, c[i].re * gain, 2e-5f * gain) << i;
        EXPECT_NEAR(cb[i].im, c[i].im * gain, 2e-5f * gain) << i;
      }
    }
}

// Power-of-two sides: the FFT's result up to rounding.
TEST(ImageDFT, PowerOfTwoSidesMatchTheFft) {
  const int ox = 4, oy = 3, W = 16, H = 8, n = W * H;
  std::vector<float> img(n), a(n), b(n);
  fillUniform(img.data(), n, 21, -1.0f, 1.0f);
  Spec2D d(true, W, H, FftScaleSqrt);
  int32_t s, i, w;
  ASSERT_EQ(wyqiFFTGetSize_R_32f(ox, oy, FftScaleSqrt, 0, &s, &i, &w), StatusOk);
  std::vector<Wyq8u> fs(s), fw(w);
  ASSERT_EQ(wyqiFFTInit_R_32f(ox, oy, FftScaleSqrt, 0, reinterpret_cast<ImgFourierSpec*>(fs.data()), nullptr),
            StatusOk);
  ASSERT_EQ(wyqiDFTFwd_RToPack_32f_C1R(img.data(), 4 * W, a.data(), 4 * W, d.spec, d.work.data()), StatusOk);
  ASSERT_EQ(wyqiFFTFwd_RToPack_32f_C1R(img.data(), 4 * W, b.data(), 4 * W,
                                       reinterpret_cast<ImgFourierSpec*>(fs.data()), fw.data()),
            StatusOk);
  for (int k = 0; k < n; ++k) EXPECT_NEAR(a[k], b[k], 1e-5f) << k;
  std::vector<Wyq32fc> z(n), za(n), zb(n);
  fillUniform(&z[0].re, 2 * n, 22, -1.0f, 1.0f);
  Spec2D dc(false, W, H, FftScaleSqrt);
  ASSERT_EQ(wyqiFFTGetSize_C_32fc(ox, oy, FftScaleSqrt, 0, &s, &i, &w), StatusOk);
  fs.assign(s, 0);
  fw.assign(w, 0);
  ASSERT_EQ(wyqiFFTInit_C_32fc(ox, oy, FftScaleSqrt, 0, reinterpret_cast<ImgFourierSpec*>(fs.data()), nullptr),
            StatusOk);
  ASSERT_EQ(wyqiDFTFwd_CToC_32fc_C1R(z.data(), 8 * W, za.data(), 8 * W, dc.spec, dc.work.data()), StatusOk);
  ASSERT_EQ(wyqiFFTFwd_CToC_32fc_C1R(z.data(), 8 * W, zb.data(), 8 * W, reinterpret_cast<ImgFourierSpec*>(fs.data()),
                                     fw.data()),
            StatusOk);
  for (int k = 0; k < n; ++k) {
    EXPECT_NEAR(za[k].re, zb[k].re, 1e-5f) << k;
    EXPECT_NEAR(za[k].im, zb[k].im, 1e-5f) << k;
  }
}

#if defined(WYQ_HAVE_FFTW3)
// The packed cells of a full double spectrum, odd sizes included: column 0 (and W-1 for even W) in the
// one-dimensional Pack format down the column, pairs (2k-1, 2k) for k = 1 .. (W-1)/2.
std::vector<double> packedFromFull(const std::vector<std::complex<double>>& F, int W, int H) {
  std::vector<double> P(static_cast<size_t>(W) * H);
  auto f = [&](int u, int v) { return F[static_cast<size_t>(v) * W + u]; };
  auto p = [&](int r, int x) -> double& { return P[static_cast<size_t>(r) * W + x]; };
  for (int col = 0; col < ((W % 2 == 0 && W > 1) ? 2 : 1); ++col) {
    const int x = col ? W - 1 : 0, u = col ? W / 2 : 0;
    p(0, x) = f(u, 0).real();
    for (int j = 1; j <= (H - 1) / 2; ++j) {
      p(2 * j - 1, x) = f(u, j).real();
      p(2 * j, x) = f(u, j).imag();
    }
    if (H % 2 == 0 && H > 1) p(H - 1, x) = f(u, H / 2).real();
  }
  for (int v = 0; v < H; ++v)
    for (int k = 1; k <= (W - 1) / 2; ++k) {
      p(v, 2 * k - 1) = f(k, v).real();
      p(v, 2 * k) = f(k, v).imag();
    }
  return P;
}

TEST(ImageDFT, LayoutSignAndScaleAgainstFftw) {
  const Size cases[] = {{5, 3}, {9, 4}, {10, 7}, {7, 2}, {2, 5}, {1, 3}, {3, 1}, {13, 7}, {6, 6}};
  for (const Size& c : cases)
    for (int flag : kFlags) {
      const int W = c.W, H = c.H, n = W * H;
      auto scaleOf = [&](bool fwd) {
        const int f = flag;
        if (f == FftScaleSqrt) return 1.0 / std::sqrt(double(n));
        return (fwd ? f == FftScaleFwd : f == FftScaleInv) ? 1.0 / n : 1.0;
      };
      std::vector<float> img(n);
      fillUniform(img.data(), n, 77 + n, -1.0f, 1.0f);
      std::vector<std::complex<double>> in(n), full(n);
      for (int i = 0; i < n; ++i) in[i] = img[i];
      fftw_plan pl = fftw_plan_dft_2d(H, W, reinterpret_cast<fftw_complex*>(in.data()),
                                      reinterpret_cast<fftw_complex*>(full.data()), FFTW_FORWARD, FFTW_ESTIMATE);
      fftw_execute(pl);
      fftw_destroy_plan(pl);
      const std::vector<double> want = packedFromFull(full, W, H);
      Spec2D sr(true, W, H, flag);
      std::vector<float> got(n), back(n);
      ASSERT_EQ(wyqiDFTFwd_RToPack_32f_C1R(img.data(), 4 * W, got.data(), 4 * W, sr.spec, sr.work.data()), StatusOk);
      for (int i = 0; i < n; ++i)
        EXPECT_NEAR(got[i], want[i] * scaleOf(true), 1e-5 * (1 + n)) << W << "x" << H << " cell " << i;
      // The inverse of an exact packed spectrum: FFTW's backward transform of the full spectrum.
      std::vector<float> packed(n);
      for (int i = 0; i < n; ++i) packed[i] = static_cast<float>(want[i]);
      ASSERT_EQ(wyqiDFTInv_PackToR_32f_C1R(packed.data(), 4 * W, back.data(), 4 * W, sr.spec, sr.work.data()),
                StatusOk);
      for (int i = 0; i < n; ++i)
        EXPECT_NEAR(back[i], img[i] * n * scaleOf(false), 1e-4 * (1 + n)) << W << "x" << H << " inverse " << i;
      std::vector<Wyq32fc> z(n), zs(n);
      fillUniform(&z[0].re, 2 * n, 5 + n, -1.0f, 1.0f);
      for (int dir : {FFTW_FORWARD, FFTW_BACKWARD}) {
        for (int i = 0; i < n; ++i) in[i] = {z[i].re, z[i].im};
        pl = fftw_plan_dft_2d(H, W, reinterpret_cast<fftw_complex*>(in.data()),
                              reinterpret_cast<fftw_complex*>(full.data()), dir, FFTW_ESTIMATE);
        fftw_execute(pl);
        fftw_destroy_plan(pl);
        const bool fwd = dir == FFTW_FORWARD;
        Spec2D sc(false, W, H, flag);
        ASSERT_EQ((fwd ? wyqiDFTFwd_CToC_32fc_C1R : wyqiDFTInv_CToC_32fc_C1R)(z.data(), 8 * W, zs.data(), 8 * W,
                                                                             sc.spec, sc.work.data()),
                  StatusOk);
        for (int i = 0; i < n; ++i) {
          EXPECT_NEAR(zs[i].re, full[i].real() * scaleOf(fwd), 1e-5 * (1 + n)) << i;
          EXPECT_NEAR(zs[i].im, full[i].imag() * scaleOf(fwd), 1e-5 * (1 + n)) << i;
        }
      }
    }
}
#endif

// ---- spec, sizes and checks -------------------------------------------------------------------------------

TEST(ImageDFT, SizesCombineTheOneDimensionalSizes) {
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
  for (int W : {1, 7, 64, 100, 1031})
    for (int H : {1, 7, 100, 1021}) {
      int32_t sx, ix, wx, sy = 0, iy = 0, wy, rsx, rix, rwx, rsy = 0, riy = 0, rwy, csy, ciy, cwy;
      ASSERT_EQ(sig.dftSizeC(W, FftScaleFwd, 0, &sx, &ix, &wx), StatusOk);
      ASSERT_EQ(sig.dftSizeC(H, FftScaleFwd, 0, &csy, &ciy, &cwy), StatusOk);
      ASSERT_EQ(sig.dftSizeR(W, FftScaleFwd, 0, &rsx, &rix, &rwx), StatusOk);
      wy = wx;
      rwy = rwx;
      if (H != W) {
        sy = csy, iy = ciy, wy = cwy;
        ASSERT_EQ(sig.dftSizeR(H, FftScaleFwd, 0, &rsy, &riy, &rwy), StatusOk);
      }
      int32_t s, i, w;
      ASSERT_EQ(wyqiDFTGetSize_C_32fc(W, H, FftScaleFwd, 0, &s, &i, &w), StatusOk);
      EXPECT_EQ(s, r(sx) + r(sy) + 128);
      EXPECT_EQ(i, r(ix) + r(iy) + (r(ix) + r(iy) ? 64 : 0));
      EXPECT_EQ(w, r(std::max<int64_t>(wx, wy + 64 * int64_t{H})) + 64);
      ASSERT_EQ(wyqiDFTGetSize_R_32f(W, H, FftScaleFwd, 0, &s, &i, &w), StatusOk);
      EXPECT_EQ(s, r(rsx) + r(rsy) + r(csy) + 128);
      const int64_t ri = r(rix) + r(riy) + r(ciy);
      EXPECT_EQ(i, ri + (ri ? 64 : 0));
      EXPECT_EQ(w, r(std::max<int64_t>({16 * int64_t{W} + rwx, 16 * int64_t{H} + rwy, pairBlocks(W, H) + cwy})) + 64);
    }
}

// The header: tag, W and H themselves, word 4 and, for equal sides, no column complex spec (complex) or
// column real spec (real).
TEST(ImageDFT, SpecHeader) {
  for (bool real : {false, true})
    for (const Size& z : {Size{12, 12}, Size{12, 5}}) {
      Spec2D s(real, z.W, z.H, FftNoScale);
      const Wyq8u* h = reinterpret_cast<const Wyq8u*>((reinterpret_cast<uintptr_t>(s.spec) + 63) & ~uintptr_t{63});
      int32_t words[6];
      std::memcpy(words, h, sizeof words);
      EXPECT_EQ(words[0], real ? TagImgDFT_R : TagImgDFT_C);
      EXPECT_EQ(words[1], z.W);
      EXPECT_EQ(words[2], z.H);
      EXPECT_NE(words[4], 0);
      EXPECT_EQ(words[5], 0);
      void* ptrs[4];
      std::memcpy(ptrs, h + 24, sizeof ptrs);
      const bool square = z.W == z.H;
      if (real) {
        EXPECT_EQ(ptrs[0], nullptr);
        EXPECT_NE(ptrs[1], nullptr);
        EXPECT_NE(ptrs[2], nullptr);
        EXPECT_EQ(ptrs[3] == nullptr, square);
      } else {
        EXPECT_NE(ptrs[0], nullptr);
        EXPECT_EQ(ptrs[1] == nullptr, square);
        EXPECT_EQ(ptrs[2], nullptr);
        EXPECT_EQ(ptrs[3], nullptr);
      }
    }
}

TEST(ImageDFT, SizeAndInitErrors) {
  std::vector<Wyq8u> mem(1 << 18, 0xA5);
  auto* spec = reinterpret_cast<ImgFourierSpec*>(mem.data());
  for (bool real : {false, true}) {
    auto getSize = real ? wyqiDFTGetSize_R_32f : wyqiDFTGetSize_C_32fc;
    auto initFn = real ? wyqiDFTInit_R_32f : wyqiDFTInit_C_32fc;
    int32_t s, i, w;
    EXPECT_EQ(getSize(0, 4, FftNoScale, 0, &s, &i, &w), ErrSize);
    EXPECT_EQ(getSize(4, 0, FftNoScale, 0, &s, &i, &w), ErrSize);
    EXPECT_EQ(getSize(-3, 4, FftNoScale, 0, &s, &i, &w), ErrSize);
    EXPECT_EQ(getSize(0, 4, FftNoScale, 0, nullptr, &i, &w), ErrNullPointer);
    EXPECT_EQ(getSize(0, 4, FftNoScale, 0, &s, &i, nullptr), ErrNullPointer);
    EXPECT_EQ(getSize(4, 4, 3, 0, &s, &i, &w), ErrFftFlag);
    EXPECT_EQ(initFn(0, 4, FftNoScale, 0, nullptr, nullptr), ErrNullPointer);
    EXPECT_EQ(initFn(0, 4, FftNoScale, 0, spec, nullptr), ErrSize);
    EXPECT_EQ(initFn(4, -1, FftNoScale, 0, spec, nullptr), ErrSize);
    EXPECT_EQ(initFn(4, 4, 3, 0, spec, nullptr), ErrFftFlag);
    // A length whose plan needs scratch refuses a null scratch pointer, writing nothing.
    ASSERT_EQ(getSize(4, 1031, FftNoScale, 0, &s, &i, &w), StatusOk);
    ASSERT_GT(i, 0);
    ASSERT_LE(s, static_cast<int32_t>(mem.size()));
    EXPECT_EQ(initFn(4, 1031, FftNoScale, 0, spec, nullptr), ErrNullPointer);
    EXPECT_EQ(initFn(1031, 4, FftNoScale, 0, spec, nullptr), ErrNullPointer);
    for (Wyq8u b : mem) ASSERT_EQ(b, 0xA5);
  }
}

// Sizes past 31 bits: 64*H passes 2^31 at H = 2^25, 16*W in the real work term near W = 2^27.
TEST(ImageDFT, SizesPast31BitsOverflow) {
  struct Case {
    bool real;
    int W, H;
  };
  const Case cases[] = {{false, 1, 1 << 25}, {true, 1, 1 << 25}, {true, 1 << 27, 1}};
  for (const Case& c : cases) {
    int32_t s = -7, i = -7, w = -7;
    EXPECT_EQ((c.real ? wyqiDFTGetSize_R_32f : wyqiDFTGetSize_C_32fc)(c.W, c.H, FftNoScale, 0, &s, &i, &w),
              ErrSizeOverflow)
        << c.real << " " << c.W << "x" << c.H;
    EXPECT_TRUE(s == -7 && i == -7 && w == -7);
    std::vector<Wyq8u> mem(256, 0xA5);
    std::vector<Wyq8u> scratch(256);
    EXPECT_EQ((c.real ? wyqiDFTInit_R_32f : wyqiDFTInit_C_32fc)(
                  c.W, c.H, FftNoScale, 0, reinterpret_cast<ImgFourierSpec*>(mem.data()), scratch.data()),
              ErrSizeOverflow);
    for (Wyq8u b : mem) ASSERT_EQ(b, 0xA5);
  }
}

TEST(ImageDFT, TransformCheckOrder) {
  Spec2D sc(false, 3, 5, FftNoScale), sr(true, 3, 5, FftNoScale);
  int32_t s, i, w;
  ASSERT_EQ(wyqiFFTGetSize_C_32fc(2, 2, FftNoScale, 0, &s, &i, &w), StatusOk);
  std::vector<Wyq8u> fc(s), fr;
  ASSERT_EQ(wyqiFFTInit_C_32fc(2, 2, FftNoScale, 0, reinterpret_cast<ImgFourierSpec*>(fc.data()), nullptr), StatusOk);
  ASSERT_EQ(wyqiFFTGetSize_R_32f(2, 2, FftNoScale, 0, &s, &i, &w), StatusOk);
  fr.resize(s);
  ASSERT_EQ(wyqiFFTInit_R_32f(2, 2, FftNoScale, 0, reinterpret_cast<ImgFourierSpec*>(fr.data()), nullptr), StatusOk);
  auto* fftC = reinterpret_cast<ImgFourierSpec*>(fc.data());
  auto* fftR = reinterpret_cast<ImgFourierSpec*>(fr.data());
  std::vector<Wyq32fc> z(15);
  std::vector<float> f(60);
  Wyq8u* b = sc.work.data();
  EXPECT_EQ(wyqiDFTFwd_CToC_32fc_C1R(nullptr, 0, nullptr, 0, nullptr, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiDFTFwd_CToC_32fc_C1R(nullptr, 0, nullptr, 0, fftC, nullptr), ErrSpecMismatch);
  EXPECT_EQ(wyqiDFTFwd_CToC_32fc_C1R(nullptr, 0, nullptr, 0, sr.spec, nullptr), ErrSpecMismatch);
  EXPECT_EQ(wyqiDFTFwd_CToC_32fc_C1R(z.data(), 0, nullptr, 0, sc.spec, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiDFTInv_CToC_32fc_C1R(z.data(), 0, z.data(), 24, sc.spec, nullptr), ErrStep);
  EXPECT_EQ(wyqiDFTInv_CToC_32fc_C1R(z.data(), 24, z.data(), 24, sc.spec, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiDFTFwd_CToC_32fc_C1IR(z.data(), 24, fftC, b), ErrSpecMismatch);
  EXPECT_EQ(wyqiDFTFwd_CToC_32fc_C1IR(z.data(), 0, sc.spec, b), ErrStep);
  EXPECT_EQ(wyqiDFTFwd_CToC_32fc_C1IR(z.data(), 24, sc.spec, b), StatusOk);
  // The FFT refuses the DFT's specs too.
  EXPECT_EQ(wyqiFFTFwd_CToC_32fc_C1IR(z.data(), 24, sc.spec, b), ErrSpecMismatch);
  EXPECT_EQ(wyqiFFTFwd_RToPack_32f_C1IR(f.data(), 12, sr.spec, b), ErrSpecMismatch);
  for (const Layout& l : kLayouts) {
    for (auto fn : {l.fwd, l.inv}) {
      EXPECT_EQ(fn(nullptr, 0, nullptr, 0, nullptr, nullptr), ErrNullPointer);
      EXPECT_EQ(fn(nullptr, 0, nullptr, 0, fftR, nullptr), ErrSpecMismatch);
      EXPECT_EQ(fn(nullptr, 0, nullptr, 0, sc.spec, nullptr), ErrSpecMismatch);
      EXPECT_EQ(fn(f.data(), 0, nullptr, 0, sr.spec, nullptr), ErrNullPointer);
      EXPECT_EQ(fn(f.data(), 12, f.data(), 0, sr.spec, nullptr), ErrStep);
      EXPECT_EQ(fn(f.data(), 12, f.data(), 12, sr.spec, nullptr), ErrNullPointer);
    }
    EXPECT_EQ(l.fwdI(f.data(), 12, fftR, b), ErrSpecMismatch);
    EXPECT_EQ(l.invI(nullptr, 12, sr.spec, b), ErrNullPointer);
  }
}

// Spec, scratch and work blocks of exactly the queried sizes: at offsets 1 .. 63 with sentinels, and at
// the end of a block against a guard page; the scratch is needed by lengths 1031 and 1021.
TEST(ImageDFT, ExactBuffersAtAnyAddress) {
  const int W = 1031, H = 21;
  for (bool real : {false, true}) {
    int32_t s, i, w;
    ASSERT_EQ((real ? wyqiDFTGetSize_R_32f : wyqiDFTGetSize_C_32fc)(W, H, FftScaleFwd, 0, &s, &i, &w), StatusOk);
    ASSERT_GT(i, 0);
    const size_t n = static_cast<size_t>(W) * H * (real ? 1 : 2);
    std::vector<float> img(n), out(n), ref;
    fillUniform(img.data(), n, 3, -1.0f, 1.0f);
    auto run = [&](Wyq8u* sp, Wyq8u* ip, Wyq8u* wp) {
      auto* p = reinterpret_cast<ImgFourierSpec*>(sp);
      ASSERT_EQ((real ? wyqiDFTInit_R_32f : wyqiDFTInit_C_32fc)(W, H, FftScaleFwd, 0, p, ip), StatusOk);
      if (real)
        ASSERT_EQ(wyqiDFTFwd_RToPack_32f_C1R(img.data(), 4 * W, out.data(), 4 * W, p, wp), StatusOk);
      else
        ASSERT_EQ(wyqiDFTFwd_CToC_32fc_C1R(reinterpret_cast<Wyq32fc*>(img.data()), 8 * W,
                                           reinterpret_cast<Wyq32fc*>(out.data()), 8 * W, p, wp),
                  StatusOk);
      if (ref.empty()) ref = out;
      EXPECT_TRUE(equalBits(out.data(), ref.data(), n));
    };
    for (int off : {1, 17, 40, 63}) {
      SentinelBuffer<Wyq8u> spec(s, off), init(i, 63 - off), work(w, off / 2);
      run(spec.data(), init.data(), work.data());
      EXPECT_TRUE(spec.intact()) << off;
      EXPECT_TRUE(init.intact()) << off;
      EXPECT_TRUE(work.intact()) << off;
    }
    GuardedBuffer<Wyq8u> spec(s, Guard::After), init(i, Guard::After), work(w, Guard::After);
    run(spec.data(), init.data(), work.data());
  }
}

// Every array on the caller's memory only: source and destination images of rows exactly their width
// apart, the spec, init and work buffers of their queried sizes, each flush against a no-access page
// (ending at it, then starting right after it), for every width 1 .. 256 at heights 1, 2 and 7: the real
// forms of every channel layout both ways, out of place and in place, and the complex forms.
TEST(ImageDFT, ArraysFlushAgainstGuardPages) {
  using RFn = decltype(&wyqiDFTFwd_RToPack_32f_C1R);
  using RIFn = decltype(&wyqiDFTFwd_RToPack_32f_C1IR);
  const struct {
    int K;
    RFn fwd, inv;
    RIFn fwdI, invI;
  } layouts[] = {
      {1, wyqiDFTFwd_RToPack_32f_C1R, wyqiDFTInv_PackToR_32f_C1R, wyqiDFTFwd_RToPack_32f_C1IR, wyqiDFTInv_PackToR_32f_C1IR},
      {3, wyqiDFTFwd_RToPack_32f_C3R, wyqiDFTInv_PackToR_32f_C3R, wyqiDFTFwd_RToPack_32f_C3IR, wyqiDFTInv_PackToR_32f_C3IR},
      {4, wyqiDFTFwd_RToPack_32f_C4R, wyqiDFTInv_PackToR_32f_C4R, wyqiDFTFwd_RToPack_32f_C4IR, wyqiDFTInv_PackToR_32f_C4IR},
      {4, wyqiDFTFwd_RToPack_32f_AC4R, wyqiDFTInv_PackToR_32f_AC4R, wyqiDFTFwd_RToPack_32f_AC4IR,
       wyqiDFTInv_PackToR_32f_AC4IR}};
  for (Guard g : {Guard::After, Guard::Before}) {
    GuardedArena specA, initA, workA, srcA, dstA;
    const char* side = g == Guard::After ? "arrays ending at a page" : "arrays starting after a page";
    for (int W = 1; W <= 256; ++W)
      for (int H : {1, 2, 7}) {
        for (bool real : {true, false}) {
          int32_t s, i, w;
          ASSERT_EQ((real ? wyqiDFTGetSize_R_32f : wyqiDFTGetSize_C_32fc)(W, H, FftNoScale, 0, &s, &i, &w), StatusOk);
          auto* spec = reinterpret_cast<ImgFourierSpec*>(specA.room<Wyq8u>(s, g));
          Wyq8u* work = workA.room<Wyq8u>(w, g);
          guardNote("image DFT %s Init %dx%d, %s", real ? "real" : "complex", W, H, side);
          ASSERT_EQ((real ? wyqiDFTInit_R_32f : wyqiDFTInit_C_32fc)(W, H, FftNoScale, 0, spec, initA.room<Wyq8u>(i, g)),
                    StatusOk);
          if (!real) {
            const size_t n = static_cast<size_t>(W) * H;
            Wyq32fc* src = srcA.room<Wyq32fc>(n, g);
            Wyq32fc* dst = dstA.room<Wyq32fc>(n, g);
            fillUniform(&src->re, 2 * n, W + H, -1.0f, 1.0f);
            guardNote("image DFT complex %dx%d, %s", W, H, side);
            ASSERT_EQ(wyqiDFTFwd_CToC_32fc_C1R(src, 8 * W, dst, 8 * W, spec, work), StatusOk);
            ASSERT_EQ(wyqiDFTInv_CToC_32fc_C1R(dst, 8 * W, src, 8 * W, spec, work), StatusOk);
            ASSERT_EQ(wyqiDFTFwd_CToC_32fc_C1IR(src, 8 * W, spec, work), StatusOk);
            ASSERT_EQ(wyqiDFTInv_CToC_32fc_C1IR(src, 8 * W, spec, work), StatusOk);
            continue;
          }
          for (const auto& l : layouts) {
            const size_t n = static_cast<size_t>(W) * H * l.K;
            const int step = 4 * W * l.K;
            float* src = srcA.room<float>(n, g);
            float* dst = dstA.room<float>(n, g);
            fillUniform(src, n, W + H, -1.0f, 1.0f);
            guardNote("image DFT real, %d channels, %dx%d, %s", l.K, W, H, side);
            ASSERT_EQ(l.fwd(src, step, dst, step, spec, work), StatusOk);
            ASSERT_EQ(l.inv(dst, step, src, step, spec, work), StatusOk);
            ASSERT_EQ(l.fwdI(src, step, spec, work), StatusOk);
            ASSERT_EQ(l.invI(src, step, spec, work), StatusOk);
          }
        }
      }
  }
}

// The lane blocks of rows (eight lanes, and four for 120 x 81) and of columns, the last ones partly used,
// and the power-of-two sides' FFT kernels, with every array flush against a no-access page, out of place
// and in place, both directions, complex and real one-channel forms.
TEST(ImageDFT, LaneBlocksFlushAgainstGuardPages) {
  for (Guard g : {Guard::After, Guard::Before}) {
    GuardedArena specA, initA, workA, srcA, dstA;
    for (const Size& z : {Size{60, 60}, Size{61, 60}, Size{60, 61}, Size{45, 47}, Size{20, 23}, Size{100, 103},
                          Size{120, 81}, Size{64, 64}, Size{256, 64}, Size{32, 128}, Size{1024, 32}}) {
      int32_t s, i, w;
      ASSERT_EQ(wyqiDFTGetSize_C_32fc(z.W, z.H, FftNoScale, 0, &s, &i, &w), StatusOk);
      auto* spec = reinterpret_cast<ImgFourierSpec*>(specA.room<Wyq8u>(s, g));
      Wyq8u* work = workA.room<Wyq8u>(w, g);
      ASSERT_EQ(wyqiDFTInit_C_32fc(z.W, z.H, FftNoScale, 0, spec, initA.room<Wyq8u>(i, g)), StatusOk);
      const size_t n = static_cast<size_t>(z.W) * z.H;
      Wyq32fc* src = srcA.room<Wyq32fc>(n, g);
      Wyq32fc* dst = dstA.room<Wyq32fc>(n, g);
      fillUniform(&src->re, 2 * n, z.W + z.H, -1.0f, 1.0f);
      guardNote("image DFT complex lanes %dx%d, %s", z.W, z.H, g == Guard::After ? "ending at a page" : "after a page");
      ASSERT_EQ(wyqiDFTFwd_CToC_32fc_C1R(src, 8 * z.W, dst, 8 * z.W, spec, work), StatusOk);
      ASSERT_EQ(wyqiDFTInv_CToC_32fc_C1R(dst, 8 * z.W, src, 8 * z.W, spec, work), StatusOk);
      ASSERT_EQ(wyqiDFTFwd_CToC_32fc_C1IR(src, 8 * z.W, spec, work), StatusOk);
      ASSERT_EQ(wyqiDFTInv_CToC_32fc_C1IR(src, 8 * z.W, spec, work), StatusOk);
      // The real one-channel form: its rows and frequency columns through the lanes.
      ASSERT_EQ(wyqiDFTGetSize_R_32f(z.W, z.H, FftNoScale, 0, &s, &i, &w), StatusOk);
      auto* rspec = reinterpret_cast<ImgFourierSpec*>(specA.room<Wyq8u>(s, g));
      Wyq8u* rwork = workA.room<Wyq8u>(w, g);
      ASSERT_EQ(wyqiDFTInit_R_32f(z.W, z.H, FftNoScale, 0, rspec, initA.room<Wyq8u>(i, g)), StatusOk);
      float* rsrc = srcA.room<float>(n, g);
      float* rdst = dstA.room<float>(n, g);
      fillUniform(rsrc, n, z.W + z.H, -1.0f, 1.0f);
      guardNote("image DFT real lanes %dx%d, %s", z.W, z.H, g == Guard::After ? "ending at a page" : "after a page");
      ASSERT_EQ(wyqiDFTFwd_RToPack_32f_C1R(rsrc, 4 * z.W, rdst, 4 * z.W, rspec, rwork), StatusOk);
      ASSERT_EQ(wyqiDFTInv_PackToR_32f_C1R(rdst, 4 * z.W, rsrc, 4 * z.W, rspec, rwork), StatusOk);
      ASSERT_EQ(wyqiDFTFwd_RToPack_32f_C1IR(rsrc, 4 * z.W, rspec, rwork), StatusOk);
      ASSERT_EQ(wyqiDFTInv_PackToR_32f_C1IR(rsrc, 4 * z.W, rspec, rwork), StatusOk);
    }
  }
}

TEST(ImageDFT, BuildsAgree) {
  std::string error;
  const std::vector<Build> builds = runnableBuilds("wyqimage", &error);
  ASSERT_TRUE(error.empty()) << error;
  const int W = 13, H = 10, n = W * H;
  std::vector<float> img(3 * n);
  fillUniform(img.data(), img.size(), 11, -2.0f, 2.0f);
  std::vector<Wyq32fc> z(n);
  fillUniform(&z[0].re, 2 * n, 12, -2.0f, 2.0f);
  std::vector<float> firstR, firstC;
  for (const Build& b : builds) {
    auto sym = [&](const char* name) {
      void* p = exportOf(b, name, &error);
      EXPECT_NE(p, nullptr) << error;
      return p;
    };
    auto sizeR = reinterpret_cast<decltype(&wyqiDFTGetSize_R_32f)>(sym("wyqiDFTGetSize_R_32f"));
    auto initR = reinterpret_cast<decltype(&wyqiDFTInit_R_32f)>(sym("wyqiDFTInit_R_32f"));
    auto fwdR = reinterpret_cast<decltype(&wyqiDFTFwd_RToPack_32f_C3R)>(sym("wyqiDFTFwd_RToPack_32f_C3R"));
    auto sizeC = reinterpret_cast<decltype(&wyqiDFTGetSize_C_32fc)>(sym("wyqiDFTGetSize_C_32fc"));
    auto initC = reinterpret_cast<decltype(&wyqiDFTInit_C_32fc)>(sym("wyqiDFTInit_C_32fc"));
    auto invC = reinterpret_cast<decltype(&wyqiDFTInv_CToC_32fc_C1R)>(sym("wyqiDFTInv_CToC_32fc_C1R"));
    if (!sizeR || !initR || !fwdR || !sizeC || !initC || !invC) return;
    int32_t s, i, w;
    ASSERT_EQ(sizeR(W, H, FftScaleSqrt, 0, &s, &i, &w), StatusOk);
    std::vector<Wyq8u> spec(s), init(i + 1), work(w);
    ASSERT_EQ(initR(W, H, FftScaleSqrt, 0, reinterpret_cast<ImgFourierSpec*>(spec.data()), init.data()), StatusOk);
    std::vector<float> outR(3 * n);
    ASSERT_EQ(fwdR(img.data(), 12 * W, outR.data(), 12 * W, reinterpret_cast<ImgFourierSpec*>(spec.data()),
                   work.data()),
              StatusOk);
    ASSERT_EQ(sizeC(W, H, FftScaleInv, 0, &s, &i, &w), StatusOk);
    spec.assign(s, 0);
    init.assign(i + 1, 0);
    work.assign(w, 0);
    ASSERT_EQ(initC(W, H, FftScaleInv, 0, reinterpret_cast<ImgFourierSpec*>(spec.data()), init.data()), StatusOk);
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
