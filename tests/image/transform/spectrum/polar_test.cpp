// Magnitude, phase and polar form of spectra: the complex forms equal the signal functions row by row; the
// packed forms equal the signal functions on the full spectrum that the test builds from the layout's cell
// table; the phase signs of real cells and mirrored values; the buffer queries and the check orders.
// Conversions between packed and complex spectra: the worked column, unpack then pack, the symmetry of an
// unpacked spectrum, the implicit half ignored, channel by channel packing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "../signal_entries.h"
#include "support/buffers.h"
#include "support/compare.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

// Checks the image library's magnitude, phase, polar and pack conversions against expected values
// that the test builds by another route. fullValue expands a packed image cell by cell into the
// full spectrum; its rows go through the one-dimensional functions from SignalEntries, or are
// compared directly with the unpacked output. Comparing bit patterns, through bits, negBit and
// equalBits, makes signed zeros count. Further tests pin status codes, the precedence of checks,
// buffer sizes, agreement between builds and accesses at the ends of rows.
uint32_t bits(float v) {
  uint32_t b;
  std::memcpy(&b, &v, 4);
  return b;
}
// Flips the sign bit instead of negating, which also turns +0 into -0 and leaves a NaN payload as
// it was; 3.0f, 0x40400000, becomes 0xC0400000.
float negBit(float v) {
  uint32_t b = bits(v) ^ 0x80000000u;
  std::memcpy(&v, &b, 4);
  return v;
}

// F_c(u, v) of a dense packed image (K channels) by the cell table, conjugates by the sign bit.
Wyq32fc fullValue(const std::vector<float>& P, int W, int H, int K, int c, int u, int v) {
  auto p = [&](int r, int x) { return P[(static_cast<size_t>(r) * W + x) * K + c]; };
  // Reads a vertically packed column, x = 0 or x = W - 1. Row 0 is real, rows 2v - 1 and 2v hold
  // real and imaginary parts, and an even H ends with a real row. For H = 6, v = 1 reads rows 1
  // and 2, v = 3 reads row 5, and v = 5 mirrors to m = 1, rows 1 and 2 again with the imaginary
  // sign flipped.
  auto column = [&](int x, int vv) -> Wyq32fc {
    if (vv == 0) return {p(0, x), 0.0f};
    if (2 * vv < H) return {p(2 * vv - 1, x), p(2 * vv, x)};
    if (2 * vv == H) return {p(H - 1, x), 0.0f};
    const int m = H - vv;
    return {p(2 * m - 1, x), negBit(p(2 * m, x))};
  };
  // Must come before the pair case: u = 0 also satisfies 2 * u < W and would index column -1.
  if (u == 0) return column(0, v);
  // With an even W the middle frequency is stored in the last column, so W = 6 reads u = 3 from
  // column 5.
  if (W % 2 == 0 && u == W / 2) return column(W - 1, v);
  if (2 * u < W) return {p(v, 2 * u - 1), p(v, 2 * u)};
  // Conjugate symmetry, F(u, v) = conj F(W - u, H - v), supplies the right half. With W = 6 and H
  // = 5, (4, 1) gives k = 2 and r = 4, so row 4, columns 3 and 4. The modulo keeps v = 0 on row 0.
  const int k = W - u, r = (H - v) % H;
  return {p(r, 2 * k - 1), negBit(p(r, 2 * k))};
}

using PackFn = decltype(&wyqiMagnitudePack_32f_C1R);
using CplxFn = decltype(&wyqiMagnitude_32fc32f_C1R);

TEST(ImageSpectrumPolar, PackedFormsEqualSignalOnFullSpectrum) {
  WYQ_NEED_SIGNAL();
  const SignalEntries& sig = SignalEntries::get();
  struct F {
    int K;
    bool phase;
    PackFn fn;
  };
  const F forms[] = {{1, false, wyqiMagnitudePack_32f_C1R},
                     {3, false, wyqiMagnitudePack_32f_C3R},
                     {1, true, wyqiPhasePack_32f_C1R},
                     {3, true, wyqiPhasePack_32f_C3R}};
  for (const F& f : forms)
    for (int W = 1; W <= 9; ++W)
      for (int H = 1; H <= 9; ++H) {
        const int E = W * f.K;
        std::vector<float> P(static_cast<size_t>(E) * H);
        fillRandom(P.data(), P.size(), 40 + W * 10 + H, 0.05);
        // The parity of i picks the sign: index 0 becomes +0, 5 becomes -0, 10 becomes +0. The
        // phase depends on these signs.
        for (size_t i = 0; i < P.size(); i += 5) P[i] = (i % 2) ? -0.0f : 0.0f;  // signed zeros
        std::vector<Wyq32fc> row(E);
        std::vector<float> want(static_cast<size_t>(E) * H);
        for (int v = 0; v < H; ++v) {
          for (int u = 0; u < W; ++u)
            for (int c = 0; c < f.K; ++c) row[u * f.K + c] = fullValue(P, W, H, f.K, c, u, v);
          // The signal functions work element by element, so a row of K interleaved channels goes
          // through as one run of W * K values.
          ASSERT_EQ((f.phase ? sig.phase : sig.magnitude)(row.data(), &want[static_cast<size_t>(v) * E], E), StatusOk);
        }
        int32_t size = 0;
        ASSERT_EQ((f.phase ? wyqiPhasePackGetBufferSize_32f : wyqiMagnitudePackGetBufferSize_32f)(f.K, {W, H}, &size),
                  StatusOk);
        SentinelBuffer<Wyq8u> buf(size, 1 + W);  // exactly the queried size, at an odd address
        SentinelImage<float> out(E, H, 8, 4);
        ASSERT_EQ(f.fn(P.data(), 4 * E, out.data(), out.step(), {W, H}, buf.data()), StatusOk);
        EXPECT_TRUE(equalBits(out.data(), out.step(), want.data(), 4 * E, E, H)) << f.K << " " << f.phase << " " << W << "x" << H;
        EXPECT_TRUE(out.intact());
        EXPECT_TRUE(buf.intact());
      }
}

// Real cells have phase +0 or pi, never -pi; a (-1, +0) vertical pair gives pi at (0, v) and -pi at
// (0, H - v); mirrored phases differ only in the sign bit.
TEST(ImageSpectrumPolar, PhaseSigns) {
  const int W = 4, H = 6;
  std::vector<float> P(W * H);
  fillUniform(P.data(), P.size(), 3, -1.0f, 1.0f);
  // Both parts are zero, yet the phase is pi, since atan2(+0, -0) is pi.
  P[0] = -0.0f;                              // F(0, 0) = (-0, +0)
  P[W - 1] = -5.0f;                          // F(2, 0)
  P[(H - 1) * W] = 2.0f;                     // F(0, 3)
  P[1 * W] = -1.0f, P[2 * W] = 0.0f;         // F(0, 1) = (-1, +0)
  std::vector<float> ph(W * H);
  // 8 * W + 64 = 96 bytes, the size formula for one channel that QueriesAndCheckOrder pins.
  std::vector<Wyq8u> buf(W * 8 + 64);
  ASSERT_EQ(wyqiPhasePack_32f_C1R(P.data(), 4 * W, ph.data(), 4 * W, {W, H}, buf.data()), StatusOk);
  const float pi = 3.14159274f;
  EXPECT_EQ(bits(ph[0]), bits(pi));
  // u = 2 comes from packed column 3: the output is indexed by frequency, not by packed column.
  EXPECT_EQ(bits(ph[W / 2]), bits(pi));
  EXPECT_EQ(bits(ph[3 * W]), 0u);
  EXPECT_EQ(bits(ph[1 * W]), bits(pi));
  // Row 5 mirrors row 1, and conjugation turns the +0 imaginary part into -0, which moves the
  // phase from pi to -pi.
  EXPECT_EQ(bits(ph[(H - 1) * W]), bits(-pi));
  for (int v = 0; v < H; ++v)
    for (int u = 0; u < W; ++u) {
      // The mirror of (1, 2) here is (3, 4); the modulo sends index 0 to itself.
      const int mu = (W - u) % W, mv = (H - v) % H;
      if (mu == u && mv == v) continue;  // real cells are their own mirrors
      EXPECT_EQ(bits(ph[v * W + u]) ^ 0x80000000u, bits(ph[mv * W + mu])) << u << "," << v;
    }
}

TEST(ImageSpectrumPolar, ComplexFormsRowByRow) {
  WYQ_NEED_SIGNAL();
  const SignalEntries& sig = SignalEntries::get();
  for (int K : {1, 3})
    for (int W : {1, 2, 7, 16, 33, 131}) {
      const int H = 3, E = W * K;
      std::vector<Wyq32fc> z(static_cast<size_t>(E) * H);
      fillRandom(reinterpret_cast<float*>(z.data()), 2 * z.size(), W + K, 0.05);
      std::vector<float> wantM(z.size()), wantP(z.size());
      for (int y = 0; y < H; ++y) {
        sig.magnitude(&z[y * E], &wantM[y * E], E);
        sig.phase(&z[y * E], &wantP[y * E], E);
      }
      SentinelImage<float> m(E, H, 8, 4), p(E, H, 4, 12);
      ASSERT_EQ((K == 1 ? wyqiMagnitude_32fc32f_C1R : wyqiMagnitude_32fc32f_C3R)(z.data(), 8 * E, m.data(), m.step(), {W, H}),
                StatusOk);
      ASSERT_EQ((K == 1 ? wyqiPhase_32fc32f_C1R : wyqiPhase_32fc32f_C3R)(z.data(), 8 * E, p.data(), p.step(), {W, H}),
                StatusOk);
      EXPECT_TRUE(equalBits(m.data(), m.step(), wantM.data(), 4 * E, E, H));
      EXPECT_TRUE(equalBits(p.data(), p.step(), wantP.data(), 4 * E, E, H));
      EXPECT_TRUE(m.intact() && p.intact());
      // Polar: magnitude and phase rows advance by the one source step.
      std::vector<float> mag(static_cast<size_t>(E) * H * 2), pha(mag.size());
      // One step of 8 * E bytes serves both inputs, so rows start 2 * E floats apart while E are
      // used. For W = 7 and K = 1, row 1 starts at float 14 and floats 7 to 13 are a gap. Hence
      // the arrays hold twice E * H floats.
      fillUniform(mag.data(), mag.size(), 5, 0.0f, 4.0f);
      fillUniform(pha.data(), pha.size(), 6, -3.0f, 3.0f);
      std::vector<Wyq32fc> wantZ(static_cast<size_t>(E) * H);
      for (int y = 0; y < H; ++y) sig.polar(&mag[2 * y * E], &pha[2 * y * E], &wantZ[y * E], E);
      SentinelImage<Wyq32fc> out(E, H, 16, 8);
      ASSERT_EQ((K == 1 ? wyqiPolarToCart_32fc_C1R : wyqiPolarToCart_32fc_C3R)(mag.data(), pha.data(), 8 * E, {W, H},
                                                                              out.data(), out.step()),
                StatusOk);
      for (int y = 0; y < H; ++y) EXPECT_TRUE(equalBits(&out.row(y)->re, &wantZ[y * E].re, 2 * E)) << y;
      EXPECT_TRUE(out.intact());
    }
}

TEST(ImageSpectrumPolar, QueriesAndCheckOrder) {
  int32_t s = -1;
  for (auto q : {wyqiMagnitudePackGetBufferSize_32f, wyqiPhasePackGetBufferSize_32f}) {
    EXPECT_EQ(q(1, {100, 1}, &s), StatusOk);
    // 100 * 8 + 64 bytes; with three channels it is 100 * 3 * 8 + 64 = 2464.
    EXPECT_EQ(s, 864);
    // The size depends on width and channels; a height of 0 or below is accepted by the query.
    EXPECT_EQ(q(3, {100, 0}, &s), StatusOk);
    EXPECT_EQ(s, 2464);
    EXPECT_EQ(q(3, {100, -5}, &s), StatusOk);
    EXPECT_EQ(q(2, {100, 1}, &s), ErrChannels);
    // Both arguments are bad here, and the width is reported before the channel count.
    EXPECT_EQ(q(2, {0, 1}, &s), ErrSize);
    EXPECT_EQ(q(1, {0, 1}, &s), ErrSize);
    EXPECT_EQ(q(1, {1, 1}, nullptr), ErrNullPointer);
    // Widths whose buffer passes 31 bits.
    s = -1;
    // 89478483 * 24 + 64 = 2147483656 is 9 above the largest int32_t. One column less gives
    // 2147483632, which fits.
    EXPECT_EQ(q(3, {89478483, 1}, &s), ErrSizeOverflow);
    EXPECT_EQ(q(1, {0x7FFFFFFF, 1}, &s), ErrSizeOverflow);
    // A failing query leaves the caller's value alone, here the -1 set before.
    EXPECT_EQ(s, -1);
    EXPECT_EQ(q(3, {89478482, 1}, &s), StatusOk);
    EXPECT_EQ(s, 89478482 * 24 + 64);
  }
  std::vector<float> f(64);
  std::vector<Wyq32fc> z(64);
  std::vector<Wyq8u> b(256);
  for (PackFn fn : {wyqiMagnitudePack_32f_C1R, wyqiPhasePack_32f_C3R}) {
    EXPECT_EQ(fn(f.data(), 16, f.data(), 16, {4, 4}, nullptr), ErrNullPointer);
    // Zero steps and a zero height together must report the size. The packed products in
    // mulpack_test.cpp check the other way round, step first.
    EXPECT_EQ(fn(f.data(), 0, f.data(), 0, {4, 0}, b.data()), ErrSize);
    EXPECT_EQ(fn(f.data(), 16, f.data(), 0, {4, 4}, b.data()), ErrStep);
  }
  for (CplxFn fn : {wyqiMagnitude_32fc32f_C1R, wyqiPhase_32fc32f_C3R}) {
    EXPECT_EQ(fn(z.data(), 32, nullptr, 16, {4, 4}), ErrNullPointer);
    EXPECT_EQ(fn(z.data(), 0, f.data(), 0, {4, 0}), ErrSize);
    EXPECT_EQ(fn(z.data(), 32, f.data(), 0, {4, 4}), ErrStep);
  }
  EXPECT_EQ(wyqiPolarToCart_32fc_C1R(f.data(), nullptr, 16, {4, 4}, z.data(), 32), ErrNullPointer);
  EXPECT_EQ(wyqiPolarToCart_32fc_C1R(f.data(), f.data(), 0, {0, 4}, z.data(), 32), ErrSize);
  EXPECT_EQ(wyqiPolarToCart_32fc_C3R(f.data(), f.data(), 16, {1, 4}, z.data(), 0), ErrStep);
}

// ---- conversions ------------------------------------------------------------------------------------------

TEST(ImageSpectrumConvert, WorkedColumnAndSmallSizes) {
  // With H = 3 the column holds F(0), then the real and imaginary parts of F(1); F(2) is the
  // conjugate of F(1).
  const std::vector<float> col{1.5f, -2.0f, 3.0f};
  std::vector<Wyq32fc> z(3);
  // Unpacking takes the size between the source and its step, whereas packing takes the step
  // first, then the size.
  ASSERT_EQ(wyqiPackToCplxExtend_32f32fc_C1R(col.data(), {1, 3}, 4, z.data(), 8), StatusOk);
  EXPECT_EQ(z[0].re, 1.5f);
  // Comparing bits rejects -0 here, which == would accept.
  EXPECT_EQ(bits(z[0].im), 0u);
  EXPECT_TRUE(z[1].re == -2.0f && z[1].im == 3.0f);
  EXPECT_TRUE(z[2].re == -2.0f && z[2].im == -3.0f);
  // At 2x2 each cell is its own mirror, so packed order equals frequency order and the imaginary
  // parts are +0.
  const std::vector<float> sq{1, 2, 3, 4};
  std::vector<Wyq32fc> s(4);
  ASSERT_EQ(wyqiPackToCplxExtend_32f32fc_C1R(sq.data(), {2, 2}, 8, s.data(), 16), StatusOk);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s[i].re, sq[i]);
    EXPECT_EQ(bits(s[i].im), 0u) << i;
  }
}

TEST(ImageSpectrumConvert, UnpackPackAndSymmetry) {
  for (int W = 1; W <= 9; ++W)
    for (int H = 1; H <= 9; ++H) {
      std::vector<float> P(static_cast<size_t>(W) * H);
      fillRandom(P.data(), P.size(), W * 13 + H, 0.1);
      SentinelImage<Wyq32fc> S(W, H, 8, 4);
      ASSERT_EQ(wyqiPackToCplxExtend_32f32fc_C1R(P.data(), {W, H}, 4 * W, S.data(), S.step()), StatusOk);
      EXPECT_TRUE(S.intact());
      for (int v = 0; v < H; ++v)
        for (int u = 0; u < W; ++u) {
          const Wyq32fc got = S.row(v)[u], want = fullValue(P, W, H, 1, 0, u, v);
          ASSERT_TRUE(bits(got.re) == bits(want.re) && bits(got.im) == bits(want.im)) << W << "x" << H << " " << u << "," << v;
          const int mu = (W - u) % W, mv = (H - v) % H;
          const Wyq32fc m = S.row(mv)[mu];
          if (mu == u && mv == v) {
            EXPECT_EQ(bits(got.im), 0u);
          } else {
            EXPECT_EQ(bits(m.re), bits(got.re));
            EXPECT_EQ(bits(m.im), bits(got.im) ^ 0x80000000u);
          }
        }
      // Packing reads only the independent half: garbage in the rest changes nothing.
      std::vector<Wyq32fc> full(static_cast<size_t>(W) * H);
      for (int v = 0; v < H; ++v)
        for (int u = 0; u < W; ++u) full[v * W + u] = S.row(v)[u];
      for (int v = 0; v < H; ++v)
        for (int u = 0; u < W; ++u) {
          const bool implicitCol = 2 * u > W;
          const bool realCol = u == 0 || (W % 2 == 0 && 2 * u == W);
          // For W = 4 and H = 6, row 4 loses u = 0, 2 and 3 and keeps u = 1, because the real
          // columns are mirrored in v as well.
          if (implicitCol || (realCol && 2 * v > H)) full[v * W + u] = {1e30f, -7.0f};
          // The packed form has no place for the imaginary part of a self-mirrored cell, so the 99
          // must vanish on packing.
          if (realCol && (v == 0 || 2 * v == H)) full[v * W + u].im = 99.0f;
        }
      SentinelImage<float> back(W, H, 12, 8);
      ASSERT_EQ(wyqiCplxExtendToPack_32fc32f_C1R(full.data(), 8 * W, {W, H}, back.data(), back.step()), StatusOk);
      EXPECT_TRUE(equalBits(back.data(), back.step(), P.data(), 4 * W, W, H)) << W << "x" << H;
      EXPECT_TRUE(back.intact());
    }
}

TEST(ImageSpectrumConvert, ThreeChannelsPackChannelByChannel) {
  const int W = 6, H = 5, n = W * H;
  std::vector<Wyq32fc> z(3 * n);
  // Random values without conjugate symmetry will do, because packing reads just the independent
  // half.
  fillRandom(reinterpret_cast<float*>(z.data()), 2 * z.size(), 21);
  std::vector<float> p3(3 * n);
  ASSERT_EQ(wyqiCplxExtendToPack_32fc32f_C3R(z.data(), 24 * W, {W, H}, p3.data(), 12 * W), StatusOk);
  for (int c = 0; c < 3; ++c) {
    std::vector<Wyq32fc> zc(n);
    for (int i = 0; i < n; ++i) zc[i] = z[3 * i + c];
    std::vector<float> p1(n);
    ASSERT_EQ(wyqiCplxExtendToPack_32fc32f_C1R(zc.data(), 8 * W, {W, H}, p1.data(), 4 * W), StatusOk);
    for (int i = 0; i < n; ++i) EXPECT_EQ(bits(p3[3 * i + c]), bits(p1[i])) << c << " " << i;
  }
}

TEST(ImageSpectrumConvert, CheckOrder) {
  std::vector<float> f(16);
  std::vector<Wyq32fc> z(16);
  // Null source, zero size and zero steps at once: the null pointer wins.
  EXPECT_EQ(wyqiPackToCplxExtend_32f32fc_C1R(nullptr, {0, 0}, 0, z.data(), 0), ErrNullPointer);
  EXPECT_EQ(wyqiPackToCplxExtend_32f32fc_C1R(f.data(), {0, 4}, 0, z.data(), 0), ErrSize);
  EXPECT_EQ(wyqiPackToCplxExtend_32f32fc_C1R(f.data(), {4, 4}, 16, z.data(), 0), ErrStep);
  EXPECT_EQ(wyqiCplxExtendToPack_32fc32f_C1R(z.data(), 32, {4, 4}, nullptr, 16), ErrNullPointer);
  EXPECT_EQ(wyqiCplxExtendToPack_32fc32f_C3R(z.data(), 0, {4, -4}, f.data(), 16), ErrSize);
  EXPECT_EQ(wyqiCplxExtendToPack_32fc32f_C3R(z.data(), 0, {1, 1}, f.data(), 16), ErrStep);
}

TEST(ImageSpectrum, BuildsAgree) {
  const int W = 7, H = 6, n = W * H;
  std::vector<float> P(3 * n);
  fillRandom(P.data(), P.size(), 31);
  // Room for three channels: 3 * 8 * W + 64 bytes.
  std::vector<Wyq8u> buf(24 * W + 64);
  for (const char* name : {"wyqiMagnitudePack_32f_C3R", "wyqiPhasePack_32f_C3R"})
    EXPECT_TRUE(buildsAgree("wyqimage", name, 3 * n, [&](PackFn fn, float* out) {
      return fn(P.data(), 12 * W, out, 12 * W, {W, H}, buf.data());
    }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiPackToCplxExtend_32f32fc_C1R", n,
                          [&](decltype(&wyqiPackToCplxExtend_32f32fc_C1R) fn, Wyq32fc* out) {
                            return fn(P.data(), {W, H}, 4 * W, out, 8 * W);
                          }));
}

// The packed rows are read through the mirrored pairs backwards (and the full rows written so): source,
// destination and buffer flush against a no-access page at both ends, rows packed tight, every width
// 1 .. 70, one and several rows, with the same bits as from ordinary arrays.
TEST(ImageSpectrumPolar, PackedRowsReadAndWrittenWithinTheirEnds) {
  struct F {
    const char* name;
    int K;
    // Null marks the conversion, which has another signature and takes no buffer, and sends it to
    // the else branch below.
    PackFn fn;
    StatusCode (*bufSize)(int32_t, Size2D, int32_t*);
  };
  const F forms[] = {{"MagnitudePack C1", 1, wyqiMagnitudePack_32f_C1R, wyqiMagnitudePackGetBufferSize_32f},
                     {"MagnitudePack C3", 3, wyqiMagnitudePack_32f_C3R, wyqiMagnitudePackGetBufferSize_32f},
                     {"PhasePack C1", 1, wyqiPhasePack_32f_C1R, wyqiPhasePackGetBufferSize_32f},
                     {"PhasePack C3", 3, wyqiPhasePack_32f_C3R, wyqiPhasePackGetBufferSize_32f},
                     {"PackToCplxExtend C1", 1, nullptr, nullptr}};
  for (Guard g : {Guard::After, Guard::Before}) {
    GuardedArena bufSide;
    for (const F& f : forms)
      for (int W = 1; W <= 70; ++W)
        for (int H : {1, 4}) {
          guardNote("%s, %dx%d, %s", f.name, W, H,
                    g == Guard::After ? "rows ending at a page" : "rows starting after a page");
          const int E = W * f.K;
          const int outBytes = f.fn ? 4 * E : 8 * E;
          std::vector<float> P(static_cast<size_t>(E) * H);
          fillRandom(P.data(), P.size(), 500 + W * 10 + H);
          // The step equals the row length, so no padding separates the image from the page. With
          // H = 1 the single row borders it; with H = 4 just the first or the last row does.
          GuardedImage<float> src(E, H, 4 * E, g);
          memcpy(src.data(), P.data(), 4 * P.size());
          GuardedImage<Wyq8u> out(outBytes, H, outBytes, g);
          std::vector<Wyq8u> want(static_cast<size_t>(outBytes) * H);
          if (f.fn) {
            int32_t size = 0;
            ASSERT_EQ(f.bufSize(f.K, {W, H}, &size), StatusOk);
            std::vector<Wyq8u> plainBuf(size);
            ASSERT_EQ(f.fn(P.data(), 4 * E, reinterpret_cast<float*>(want.data()), outBytes, {W, H}, plainBuf.data()),
                      StatusOk);
            // The buffer gets exactly the queried size beside the guard page, so a query that
            // reports too little shows up as well.
            ASSERT_EQ(f.fn(src.data(), 4 * E, reinterpret_cast<float*>(out.data()), outBytes, {W, H},
                           bufSide.room<Wyq8u>(size, g)),
                      StatusOk);
          } else {
            ASSERT_EQ(wyqiPackToCplxExtend_32f32fc_C1R(P.data(), {W, H}, 4 * E, reinterpret_cast<Wyq32fc*>(want.data()),
                                                       outBytes),
                      StatusOk);
            ASSERT_EQ(wyqiPackToCplxExtend_32f32fc_C1R(src.data(), {W, H}, 4 * E,
                                                       reinterpret_cast<Wyq32fc*>(out.data()), outBytes),
                      StatusOk);
          }
          EXPECT_EQ(memcmp(out.data(), want.data(), want.size()), 0) << f.name << ", " << W << "x" << H;
        }
  }
}

}  // namespace
