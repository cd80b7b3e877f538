// The cubic affine warp through the exported members: the argument checks and statuses, the values
// against the kernel function evaluated in long double, the worked values of the weights (the taps of
// an in-memory edge, border values, flat sources), the split under every rounding mode, the caller's
// floating-point control word, sources against guard pages, sentinel destinations and the builds'
// agreement.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

struct CSpec {
  std::vector<uint8_t> mem, init;
  StatusCode st = ErrSize;
  CSpec(Size2D src, Size2D dst, ElemType type, const double (*c)[3], int dir, int nch, int word, double B,
        double C, const double* value = nullptr, bool L = false) {
    int32_t size = 0, initSize = 0;
    const StatusCode q = wyqiWarpAffineGetSize(src, dst, type, c, WarpCubic, dir, word, &size, &initSize);
    if (q < 0) {
      st = q;
      return;
    }
    mem.assign(size, 0);
    init.assign(initSize + 64, 0);
    WarpSpec* p = reinterpret_cast<WarpSpec*>(mem.data());
    if (L)
      st = wyqiWarpAffineCubicInit_L({src.width, src.height}, {dst.width, dst.height}, type, c, WarpDirection(dir),
                                     nch, B, C, BorderWord(word), value, 0, p, init.data());
    else
      st = wyqiWarpAffineCubicInit(src, dst, type, c, WarpDirection(dir), nch, B, C, BorderWord(word), value, 0, p,
                                   init.data());
  }
  const WarpSpec* p() const { return reinterpret_cast<const WarpSpec*>(mem.data()); }
};

uint8_t gBuf[1 << 18];

template <class T>
using Fn = StatusCode (*)(const T*, int32_t, T*, int32_t, Point2D, Size2D, const WarpSpec*, Wyq8u*);

long double K(long double d, long double B, long double C) {
  d = std::fabs(d);
  if (d < 1) return ((12 - 9 * B - 6 * C) * d * d * d + (-18 + 12 * B + 6 * C) * d * d + (6 - 2 * B)) / 6;
  if (d < 2) return ((-B - 6 * C) * d * d * d + (6 * B + 30 * C) * d * d - (12 * B + 48 * C) * d + (8 * B + 24 * C)) / 6;
  return 0;
}

TEST(WarpAffineCubic, ChecksAndStatuses) {
  const double rot[2][3] = {{0.8, -0.6, 3}, {0.6, 0.8, -1}};
  CSpec s({8, 8}, {10, 10}, Elem16u, rot, WarpForward, 1, 1, 0, 0.5);
  CSpec sL({8, 8}, {10, 10}, Elem16u, rot, WarpForward, 1, 1, 0, 0.5, nullptr, true);
  ASSERT_EQ(s.st, StatusOk);
  ASSERT_EQ(sL.st, StatusOk);
  Wyq16u src[64] = {}, dst[100] = {};
  auto f = wyqiWarpAffineCubic_16u_C1R;
  EXPECT_EQ(f(nullptr, 16, dst, 20, {0, 0}, {10, 10}, s.p(), gBuf), ErrNullPointer);
  EXPECT_EQ(f(src, 16, dst, 20, {0, 0}, {10, 10}, s.p(), nullptr), ErrNullPointer);
  EXPECT_EQ(f(src, 16, dst, 20, {0, 0}, {0, 10}, s.p(), gBuf), WarnNothingDone);
  EXPECT_EQ(f(src, 16, dst, 20, {0, 0}, {10, 10}, sL.p(), gBuf), ErrSpecMismatch);
  EXPECT_EQ(wyqiWarpAffineCubic_16s_C1R(reinterpret_cast<Wyq16s*>(src), 16, reinterpret_cast<Wyq16s*>(dst), 20,
                                        {0, 0}, {10, 10}, s.p(), gBuf),
            ErrSpecMismatch);
  EXPECT_EQ(wyqiWarpAffineCubic_16u_C3R(src, 48, dst, 60, {0, 0}, {1, 1}, s.p(), gBuf), ErrSpecMismatch);
  EXPECT_EQ(f(src, 16, dst, 20, {0, 0}, {-1, 10}, s.p(), gBuf), ErrSize);
  EXPECT_EQ(f(src, 15, dst, 20, {0, 0}, {10, 10}, s.p(), gBuf), ErrStep);
  EXPECT_EQ(f(src, 16, dst, 20, {10, 0}, {1, 1}, s.p(), gBuf), ErrOutOfRange);
  EXPECT_EQ(f(src, 16, dst, 20, {0, 0}, {11, 10}, s.p(), gBuf), WarnCropped);
  EXPECT_EQ(f(src, 16, dst, 20, {0, 0}, {10, 10}, s.p(), gBuf), StatusOk);
  EXPECT_EQ(wyqiWarpAffineCubic_16u_C1R_L(src, 16, dst, 20, {0, 0}, {10, 10}, sL.p(), gBuf), StatusOk);
  EXPECT_EQ(wyqiWarpAffineCubic_16u_C1R_L(src, 16, dst, 20, {0, 0}, {10, 10}, s.p(), gBuf), ErrSpecMismatch);

  // Transparent border over a tile that maps outside the source: nothing written.
  const double far[2][3] = {{1, 0, 100}, {0, 1, 0}};
  CSpec miss({8, 8}, {10, 10}, Elem8u, far, WarpBackward, 1, 7, 0, 0.5);
  ASSERT_GE(miss.st, 0);
  Wyq8u s8[64] = {}, d8[100];
  std::memset(d8, 77, sizeof d8);
  EXPECT_EQ(wyqiWarpAffineCubic_8u_C1R(s8, 8, d8, 10, {0, 0}, {10, 10}, miss.p(), gBuf), WarnQuadOutside);
  for (Wyq8u v : d8) ASSERT_EQ(v, 77);
  // Constant border over the same tile: the border value everywhere.
  const double bv[1] = {9};
  CSpec cst({8, 8}, {10, 10}, Elem8u, far, WarpBackward, 1, 6, 0, 0.5, bv);
  ASSERT_GE(cst.st, 0);
  EXPECT_GE(wyqiWarpAffineCubic_8u_C1R(s8, 8, d8, 10, {0, 0}, {10, 10}, cst.p(), gBuf), 0);
  for (Wyq8u v : d8) ASSERT_EQ(v, 9);
}

// Interior pixels (all 16 taps inside the source) against the kernel sum in long double: within 1 for
// the integer types, a small relative bound for 32f and 64f.
template <class T, int C>
void againstKernel(ElemType type, Fn<T> fn, double tol) {
  const int sw = 23, sh = 17, dw = 29, dh = 21;
  const double maps[][6] = {
      {0.8660254037844387, -0.5, 6.2, 0.5, 0.8660254037844387, -2.7},  // rotation by 30 degrees
      {0.5, 0, 3.25, 0, 0.5, 2.5},                                      // scale 2 (inverse 0.5)
      {0.3333, 0.2, 1.1, -0.1, 0.3333, 4.4},                            // shear and minification
      {-1.25, 0, 30.5, 0, 0.75, 0.5},                                   // mirror and scales
  };
  const double BC[][2] = {{0, 0.5}, {1, 0}, {1.0 / 3, 1.0 / 3}, {0, 0}, {-0.5, 2}};
  std::vector<T> src(sw * sh * C);
  for (int y = 0; y < sh; ++y)
    for (int i = 0; i < sw * C; ++i) src[y * sw * C + i] = T(((y * 37 + i * 11) % 97) + (i % 3) * 50);
  for (const auto& m : maps)
    for (const auto& bc : BC)
      for (int word : {1, 6}) {
        const double c[2][3] = {{m[0], m[1], m[2]}, {m[3], m[4], m[5]}};
        const double bv[4] = {1, 2, 3, 4};
        CSpec s({sw, sh}, {dw, dh}, type, c, WarpBackward, C, word, bc[0], bc[1], bv);
        ASSERT_GE(s.st, 0) << m[0] << " " << bc[0] << " " << bc[1] << " word " << word;
        std::vector<T> dst(dw * dh * C);
        ASSERT_GE(fn(src.data(), sw * C * sizeof(T), dst.data(), dw * C * sizeof(T), {0, 0}, {dw, dh}, s.p(), gBuf), 0);
        for (int y = 0; y < dh; ++y)
          for (int x = 0; x < dw; ++x) {
            const double sx = m[0] * x + m[1] * y + m[2], sy = m[3] * x + m[4] * y + m[5];
            const int kx = int(std::floor(sx)), ky = int(std::floor(sy));
            if (kx < 1 || kx > sw - 3 || ky < 1 || ky > sh - 3) continue;
            for (int k = 0; k < C; ++k) {
              long double r = 0;
              for (int i = -1; i <= 2; ++i)
                for (int j = -1; j <= 2; ++j)
                  r += (long double)src[((ky + i) * sw + kx + j) * C + k] * K(sx - (kx + j), bc[0], bc[1]) *
                       K(sy - (ky + i), bc[0], bc[1]);
              const double got = double(dst[(y * dw + x) * C + k]);
              if constexpr (static_cast<T>(0.5) == 0) {
                const long double lo = type == Elem8u ? 0 : type == Elem16s ? -32768 : 0;
                const long double hi = type == Elem8u ? 255 : type == Elem16s ? 32767 : 65535;
                const long double e = r < lo ? lo : r > hi ? hi : r;
                ASSERT_LE(std::fabs(got - double(e)), 1.0) << x << "," << y << " B=" << bc[0] << " word " << word;
              } else {
                ASSERT_LE(std::fabs(got - double(r)), tol * 300) << x << "," << y << " B=" << bc[0];
              }
            }
          }
      }
}

TEST(WarpAffineCubic, AgainstKernel) {
  againstKernel<Wyq8u, 1>(Elem8u, wyqiWarpAffineCubic_8u_C1R, 0);
  againstKernel<Wyq8u, 3>(Elem8u, wyqiWarpAffineCubic_8u_C3R, 0);
  againstKernel<Wyq16u, 4>(Elem16u, wyqiWarpAffineCubic_16u_C4R, 0);
  againstKernel<Wyq16s, 1>(Elem16s, wyqiWarpAffineCubic_16s_C1R, 0);
  againstKernel<Wyq32f, 3>(Elem32f, wyqiWarpAffineCubic_32f_C3R, 1e-5);
  againstKernel<Wyq64f, 1>(Elem64f, wyqiWarpAffineCubic_64f_C1R, 1e-12);
  againstKernel<Wyq64f, 4>(Elem64f, wyqiWarpAffineCubic_64f_C4R, 1e-12);
}

// Worked values: a flat source stays flat under every border path (weights sum to one); an in-memory
// border at x = 9.0 on a 10-wide source reads column 10 with weight B/6; the constant border's value
// comes back exactly far outside.
TEST(WarpAffineCubic, WorkedValues) {
  const double rot[2][3] = {{0.9 * 0.8660254037844387, -0.45, 3.3}, {0.45, 0.9 * 0.8660254037844387, -2.9}};
  std::vector<Wyq8u> flat(12 * 9, 100);
  for (int word : {1, 6, 7}) {
    const double bv[1] = {100};
    CSpec s({12, 9}, {15, 13}, Elem8u, rot, WarpBackward, 1, word, 1.0 / 3, 1.0 / 3, bv);
    ASSERT_GE(s.st, 0);
    std::vector<Wyq8u> d(15 * 13, 100);
    EXPECT_GE(wyqiWarpAffineCubic_8u_C1R(flat.data(), 12, d.data(), 15, {0, 0}, {15, 13}, s.p(), gBuf), 0);
    for (Wyq8u v : d) ASSERT_EQ(v, 100) << word;
  }
  // 10 x 4 source inside a one-pixel ring; column 10 (the ring) holds 60, everything else 0.
  const int rw = 12, rh = 6;
  std::vector<Wyq16u> ring(rw * rh, 0);
  for (int y = 0; y < rh; ++y) ring[y * rw + 11] = 60;
  const double shift[2][3] = {{1, 0, 0}, {0, 1, 0}};
  CSpec mem({10, 4}, {10, 4}, Elem16u, shift, WarpBackward, 1, 0xF0, 1, 0);
  ASSERT_GE(mem.st, 0);
  Wyq16u d[40] = {};
  EXPECT_EQ(wyqiWarpAffineCubic_16u_C1R(ring.data() + rw + 1, rw * 2, d, 20, {0, 0}, {10, 4}, mem.p(), gBuf), StatusOk);
  EXPECT_EQ(d[9], 10);   // 60 * B/6
  EXPECT_EQ(d[8], 0);
  // Constant border 0.5-shift B = 0: far points give the border value itself.
  const double off[2][3] = {{1, 0, -40.5}, {0, 1, -40.5}};
  const double bv[3] = {5, 1000, 65535};
  CSpec cst({10, 4}, {4, 4}, Elem16u, off, WarpBackward, 3, 6, 0, 0.5, bv);
  Wyq16u src3[10 * 4 * 3] = {}, d3[4 * 4 * 3] = {};
  ASSERT_GE(cst.st, 0);
  EXPECT_GE(wyqiWarpAffineCubic_16u_C3R(src3, 60, d3, 24, {0, 0}, {4, 4}, cst.p(), gBuf), 0);
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(d3[i * 3] == 5 && d3[i * 3 + 1] == 1000 && d3[i * 3 + 2] == 65535) << i;
}

// The split is a position: the same taps under every rounding mode (only the store's rounding
// follows the mode), and the caller's FTZ, underflow mask, underflow flag and rounding come back.
TEST(WarpAffineCubic, RoundingModesAndControlWord) {
  const double c[2][3] = {{1, 0, 7.3}, {0, 1, 1.7}};
  std::vector<Wyq32f> src(16 * 6);
  for (size_t i = 0; i < src.size(); ++i) src[i] = float((i * 29) % 41) * 1.5f;
  CSpec s({16, 6}, {4, 2}, Elem32f, c, WarpBackward, 1, 1, 0, 0.5);
  ASSERT_GE(s.st, 0);
  Wyq32f ref[8];
  ASSERT_EQ(wyqiWarpAffineCubic_32f_C1R(src.data(), 64, ref, 16, {0, 0}, {4, 2}, s.p(), gBuf), StatusOk);
  const int saved = std::fegetround();
  const unsigned savedCsr = _mm_getcsr();
  for (int mode : {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO})
    for (unsigned extra : {0u, 0x8000u, 0x0010u, 0x8810u}) {
      std::fesetround(mode);
      _mm_setcsr((_mm_getcsr() & ~0x8810u) | extra);  // FTZ, underflow mask and flag as the case asks
      const unsigned entry = _mm_getcsr();
      Wyq32f d[8];
      const StatusCode st = wyqiWarpAffineCubic_32f_C1R(src.data(), 64, d, 16, {0, 0}, {4, 2}, s.p(), gBuf);
      const unsigned after = _mm_getcsr();
      _mm_setcsr(savedCsr);
      std::fesetround(saved);
      EXPECT_EQ(st, StatusOk);
      EXPECT_EQ(after & 0xE810u, entry & 0xE810u) << std::hex << entry;
      for (int i = 0; i < 8; ++i) EXPECT_NEAR(d[i], ref[i], 1e-3) << mode << " " << i;
    }
}

// Sources against guard pages before and after (every word whose taps stay in the source), edge
// transforms, destinations with sentinel margins and work buffers of exactly the queried size.
template <class T, int C>
void guardedSweep(ElemType type, Fn<T> fn) {
  const int sw = 9, sh = 7, dw = 23, dh = 19;
  const double tfs[][6] = {
      {1, 0, 0, 0, 1, 0},
      {-1, 0, 8, 0, -1, 6},
      {2.5, 0, -0.75, 0, 2.5, -0.75},
      {0x1p-20, 0, 3, 0, 0x1p-20, 2},
      {1, 1 - 1e-9, 2, 1, 1, 2},
      {0.7071067811865476, -0.7071067811865476, 7, 0.7071067811865476, 0.7071067811865476, 1},
  };
  const int words[] = {1, 6, 7, 0x11, 0x16, 0x86, 0x21, 0x46};
  const double bv[4] = {1, 2, 3, 4};
  const int px = C * int(sizeof(T));
  for (Guard g : {Guard::After, Guard::Before})
    for (int word : words) {
      // Readable: the source and the column right of it and the row below it where the word's bits say
      // so (the replicate and constant rows never read left of or above the source).
      const int R = word & 0x80 ? 1 : 0, Bt = word & 0x20 ? 1 : 0, pw = sw + R;
      GuardedImage<T> src(pw * C, sh + Bt, pw * px, g);
      for (int y = 0; y < sh + Bt; ++y)
        for (int i = 0; i < pw * C; ++i) src.row(y)[i] = T(y * 10 + i);
      for (const auto& t : tfs) {
        const double c[2][3] = {{t[0], t[1], t[2]}, {t[3], t[4], t[5]}};
        CSpec s({sw, sh}, {dw, dh}, type, c, WarpForward, C, word, 0.5, 0.25, bv);
        if (s.st < 0) continue;
        SentinelImage<T> dst(dw * C, dh);
        int32_t bytes = 0;
        ASSERT_GE(wyqiWarpGetBufferSize(s.p(), {dw, dh}, &bytes), 0);
        std::vector<uint8_t> work(bytes + 64, 0xA5);
        EXPECT_GE(fn(src.data(), src.step(), dst.data(), dst.step(), {0, 0}, {dw, dh}, s.p(), work.data()), 0);
        EXPECT_TRUE(dst.intact()) << word;
        for (int i = 0; i < 64; ++i) ASSERT_EQ(work[bytes + i], 0xA5) << "work buffer overrun, word " << word;
        SentinelImage<T> part(3 * C, 2);
        EXPECT_GE(fn(src.data(), src.step(), part.data(), part.step(), {dw - 3, dh - 2}, {3, 2}, s.p(), gBuf), 0);
        EXPECT_TRUE(part.intact()) << word;
      }
  }
}

TEST(WarpAffineCubic, ReadsStayInSource) {
  guardedSweep<Wyq8u, 1>(Elem8u, wyqiWarpAffineCubic_8u_C1R);
  guardedSweep<Wyq8u, 4>(Elem8u, wyqiWarpAffineCubic_8u_C4R);
  guardedSweep<Wyq16u, 3>(Elem16u, wyqiWarpAffineCubic_16u_C3R);
  guardedSweep<Wyq16s, 1>(Elem16s, wyqiWarpAffineCubic_16s_C1R);
  guardedSweep<Wyq32f, 1>(Elem32f, wyqiWarpAffineCubic_32f_C1R);
  guardedSweep<Wyq32f, 3>(Elem32f, wyqiWarpAffineCubic_32f_C3R);
  guardedSweep<Wyq64f, 3>(Elem64f, wyqiWarpAffineCubic_64f_C3R);
}

// The shift/scale path (destinations large enough for its inner block): sources against guard pages with
// exactly the rows and columns each word's side bits declare readable, sentinel destinations, work
// buffers at every offset from a 64-byte boundary and of exactly the queried size, the caller's control
// word unchanged; the results do not depend on the buffer's offset.
template <class T, int C>
void fastPathSweep(ElemType type, Fn<T> fn) {
  const int dw = 52, dh = 48;
  const double tfs[][6] = {
      {1.5, 0, 0.5, 0, 1.5, -0.5},       // magnification with half-pixel shifts
      {-1.25, 0, 51.5, 0, 2.5, -1.25},   // mirror
      {2.0 / 3, 0, 0.25, 0, 1, 0.5},     // the smallest scale the path takes
      {0.8660254037844387, -0.5, 20, 0.5, 0.8660254037844387, -5},  // rotation: general rows only
  };
  const int words[] = {1, 6, 7, 0x11, 0x16, 0x47, 0x86, 0xF0, 0x81, 0x37};
  const double bv[4] = {1, 2, 3, 4};
  const int px = C * int(sizeof(T));
  alignas(64) static uint8_t work[1 << 16];
  for (int sw : {40, 2})
    for (Guard g : {Guard::After, Guard::Before})
      for (int word : words) {
        const int sh = sw == 2 ? 3 : 36;
        const int L = word & 0x40 ? 1 : 0, R = word & 0x80 ? 1 : 0, Tp = word & 0x10 ? 1 : 0, B = word & 0x20 ? 1 : 0;
        const int pw = sw + L + R, ph = sh + Tp + B;
        GuardedImage<T> mem(pw * C, ph, pw * px, g);
        for (int y = 0; y < ph; ++y)
          for (int i = 0; i < pw * C; ++i) mem.row(y)[i] = T((y * 13 + i * 7) % 200);
        const T* src = mem.row(Tp) + L * C;
        for (const auto& t : tfs) {
          const double c[2][3] = {{t[0], t[1], t[2]}, {t[3], t[4], t[5]}};
          CSpec s({sw, sh}, {dw, dh}, type, c, WarpForward, C, word, 0, 0.5, bv);
          if (s.st < 0) continue;
          int32_t bytes = 0;
          ASSERT_GE(wyqiWarpGetBufferSize(s.p(), {dw, dh}, &bytes), 0);
          ASSERT_LE(bytes + 128, int(sizeof work));
          std::vector<T> first;
          for (int off : {0, 17, 63}) {
            SentinelImage<T> dst(dw * C, dh);
            std::memset(work, 0xA5, sizeof work);
            const unsigned csr = _mm_getcsr();
            EXPECT_GE(fn(src, mem.step(), dst.data(), dst.step(), {0, 0}, {dw, dh}, s.p(), work + off), 0);
            EXPECT_EQ(_mm_getcsr(), csr);
            EXPECT_TRUE(dst.intact()) << word;
            for (int i = 0; i < 64; ++i) ASSERT_EQ(work[off + bytes + i], 0xA5) << "work buffer overrun, word " << word;
            std::vector<T> out(dw * C * dh);
            for (int y = 0; y < dh; ++y) std::memcpy(&out[y * dw * C], dst.row(y), dw * px);
            if (first.empty()) first = out;
            else ASSERT_EQ(std::memcmp(first.data(), out.data(), out.size() * sizeof(T)), 0) << "offset " << off;
          }
        }
      }
}

TEST(WarpAffineCubic, FastPathReadsBuffersAndControlWord) {
  fastPathSweep<Wyq8u, 1>(Elem8u, wyqiWarpAffineCubic_8u_C1R);
  fastPathSweep<Wyq8u, 3>(Elem8u, wyqiWarpAffineCubic_8u_C3R);
  fastPathSweep<Wyq16u, 4>(Elem16u, wyqiWarpAffineCubic_16u_C4R);
  fastPathSweep<Wyq16s, 1>(Elem16s, wyqiWarpAffineCubic_16s_C1R);
  fastPathSweep<Wyq32f, 1>(Elem32f, wyqiWarpAffineCubic_32f_C1R);
  fastPathSweep<Wyq32f, 4>(Elem32f, wyqiWarpAffineCubic_32f_C4R);
}

// A dw x dw 32f destination of -1 warped from the P x P image mem, whose source lies inside a one-pixel
// ring of it.
void ringWarp(const CSpec& s, const Wyq32f* mem, int P, int dw, Wyq32f* d) {
  ASSERT_GE(s.st, 0);
  for (int i = 0; i < dw * dw; ++i) d[i] = -1;
  EXPECT_EQ(wyqiWarpAffineCubic_32f_C1R(mem + P + 1, P * 4, d, dw * 4, {0, 0}, {dw, dw}, s.p(), gBuf), StatusOk);
}

// Transparent border with side bits: the rows read one column or row beyond each side in memory and
// clamp every other tap to the source's edge; only pixels whose source point lies in the source are
// written. Source 6 x 6 of 10 inside a ring of 200; X = x + 0.25, Y = y + 0.25, so column and row 0
// take tap -1 from the ring exactly when the left or top side is in memory, and column and row 4 take
// tap 6 exactly when the right or bottom side is.
TEST(WarpAffineCubic, TransparentSideLimits) {
  const int W = 6, P = W + 2, dw = 7;
  const double c[2][3] = {{1, 0, 0.25}, {0, 1, 0.25}}, B = 0, C = 0.5;
  Wyq32f mem[P * P];
  for (int y = 0; y < P; ++y)
    for (int x = 0; x < P; ++x) mem[y * P + x] = x == 0 || y == 0 || x == P - 1 || y == P - 1 ? 200.f : 10.f;
  for (int word : {0x07, 0x47, 0x17, 0x87, 0x27, 0xB7}) {
    const int minX = word & 0x40 ? -1 : 0, minY = word & 0x10 ? -1 : 0;
    const int maxX = word & 0x80 ? W : W - 1, maxY = word & 0x20 ? W : W - 1;
    CSpec s({W, W}, {dw, dw}, Elem32f, c, WarpBackward, 1, word, B, C);
    Wyq32f d[dw * dw];
    ASSERT_NO_FATAL_FAILURE(ringWarp(s, mem, P, dw, d)) << word;
    for (int y = 0; y < dw; ++y)
      for (int x = 0; x < dw; ++x) {
        if (x + 0.25 > W - 1 || y + 0.25 > W - 1) {
          EXPECT_EQ(d[y * dw + x], -1) << "word " << word << " at " << x << "," << y;
          continue;
        }
        long double e = 0;
        for (int r = -1; r <= 2; ++r)
          for (int j = -1; j <= 2; ++j) {
            const int cx = std::min(std::max(x + j, minX), maxX), cy = std::min(std::max(y + r, minY), maxY);
            e += mem[(cy + 1) * P + cx + 1] * K(j - 0.25L, B, C) * K(r - 0.25L, B, C);
          }
        EXPECT_NEAR(d[y * dw + x], double(e), 1e-3) << "word " << word << " at " << x << "," << y;
      }
    // A one-column tile writes one pixel per row: written, so not WarnQuadOutside.
    Wyq32f col[dw];
    for (Wyq32f& v : col) v = -1;
    EXPECT_EQ(wyqiWarpAffineCubic_32f_C1R(mem + P + 1, P * 4, col, 4, {2, 0}, {1, dw}, s.p(), gBuf), StatusOk);
    for (int y = 0; y < dw; ++y) EXPECT_EQ(col[y], d[y * dw + 2]) << "word " << word << " row " << y;
  }
}

// Replicate and constant borders with some side bits: the column right of the source (0x80) and the
// row below it (0x20) are read as source, the left and top bits only widen the inside table to the
// whole source, whose pixels then take the base index limited to 1 .. max - 2 with the weight
// polynomials evaluated at the fraction that leaves. A 6 x 6 32f source (values in no low-order
// pattern) inside a ring of 200, X = x - 1.75 and Y = y - 1.75 so that the points cross every edge;
// each pixel against the per-pixel rule in long double, the constant border's unwritten pixels holding
// the prefill.
TEST(WarpAffineCubic, ReplicateAndConstantSideLimits) {
  const int W = 6, P = W + 2, dw = 11;
  const double c[2][3] = {{1, 0, -1.75}, {0, 1, -1.75}}, B = 1.0 / 3, C = 1.0 / 3, bv[1] = {50};
  Wyq32f mem[P * P];
  for (int y = 0; y < P; ++y)
    for (int x = 0; x < P; ++x)
      mem[y * P + x] = x == 0 || y == 0 || x == P - 1 || y == P - 1 ? 200.f : float(((x * 7 + y * 3) % 5) * 10);
  auto at = [&](int cx, int cy) { return (long double)mem[(cy + 1) * P + cx + 1]; };
  // The weight of tap j at fraction t from the polynomial table (the kernel itself for t in [0, 1)).
  auto w = [&](int j, long double t) {
    const long double m[4][4] = {{B / 6, 1 - B / 3, B / 6, 0},
                                 {-(B / 2 + C), 0, B / 2 + C, 0},
                                 {B / 2 + 2 * C, 2 * B + C - 3, -(2.5L * B + 2 * C - 3), -C},
                                 {-B / 6 - C, 2 - 1.5L * B - C, -(2 - 1.5L * B - C), B / 6 + C}};
    return m[0][j] + m[1][j] * t + m[2][j] * t * t + m[3][j] * t * t * t;
  };
  for (int word : {0x01, 0x41, 0x81, 0x21, 0x11, 0xB1, 0x06, 0x86, 0x26, 0x46, 0xB6}) {
    const bool cst = (word & 0xF) == 6, sides = (word & 0xF0) != 0;
    const int maxX = word & 0x80 ? W : W - 1, maxY = word & 0x20 ? W : W - 1;
    CSpec s({W, W}, {dw, dw}, Elem32f, c, WarpBackward, 1, word, B, C, bv);
    Wyq32f d[dw * dw];
    ASSERT_NO_FATAL_FAILURE(ringWarp(s, mem, P, dw, d)) << word;
    for (int y = 0; y < dw; ++y)
      for (int x = 0; x < dw; ++x) {
        const long double xs = x - 1.75L, ys = y - 1.75L;
        const double got = d[y * dw + x];
        if (cst && !(xs >= -2 && xs <= maxX + 2 && ys >= -2 && ys <= maxY + 2)) {
          EXPECT_EQ(got, 50) << "word " << word << " at " << x << "," << y;
          continue;
        }
        const long double lo = sides ? 0 : 1, hi = sides ? W - 1 : W - 2;
        const bool inside = xs >= lo && xs <= hi && ys >= lo && ys <= hi;
        int kx = int(std::floor(xs)), ky = int(std::floor(ys));
        if (inside) kx = std::min(std::max(kx, 1), maxX - 2), ky = std::min(std::max(ky, 1), maxY - 2);
        long double e = 0;
        for (int r = 0; r < 4; ++r)
          for (int j = 0; j < 4; ++j) {
            int cx = kx - 1 + j, cy = ky - 1 + r;
            long double v;
            if (inside) v = at(cx, cy);
            else if (cst) v = cx < 0 || cx > maxX || cy < 0 || cy > maxY ? 50 : at(cx, cy);
            else v = at(std::min(std::max(cx, 0), maxX), std::min(std::max(cy, 0), maxY));
            e += v * w(j, xs - kx) * w(r, ys - ky);
          }
        EXPECT_NEAR(got, double(e), 1e-3) << "word " << word << " at " << x << "," << y;
      }
  }
}

// The whole-pixel shift (B = 0): the constant and replicate words without side bits fill the rest of the
// tile, words with side bits write only the covered part and report WarnQuadOutside for a tile that
// misses it, the tile unchanged.
TEST(WarpAffineCubic, ShiftWithSideBits) {
  const int sw = 4, sh = 3, dw = 8, dh = 6;
  Wyq8u src[sw * sh];
  for (int i = 0; i < sw * sh; ++i) src[i] = Wyq8u(10 + i);
  const double bv[1] = {99};
  struct Case {
    int word, sx;  // the source's column 0 lands on destination column sx (rows: 1)
    StatusCode st;
    const char* rest;  // what the pixels outside the covered part hold: b border, r replicated, u unchanged
  };
  const Case cases[] = {{0x06, 2, StatusOk, "b"},  {0x01, 2, StatusOk, "r"},        {0x86, 2, StatusOk, "u"},
                        {0x81, 2, StatusOk, "u"},  {0x86, 20, WarnQuadOutside, "u"}, {0x41, 20, WarnQuadOutside, "u"},
                        {0x06, 20, StatusOk, "b"}, {0x01, 20, StatusOk, "r"}};
  for (const Case& c : cases) {
    const double m[2][3] = {{1, 0, double(-c.sx)}, {0, 1, -1}};
    CSpec s({sw, sh}, {dw, dh}, Elem8u, m, WarpBackward, 1, c.word, 0, 0.5, bv);
    ASSERT_GE(s.st, 0) << c.word;
    Wyq8u d[dw * dh];
    std::memset(d, 7, sizeof d);
    EXPECT_EQ(wyqiWarpAffineCubic_8u_C1R(src, sw, d, dw, {0, 0}, {dw, dh}, s.p(), gBuf), c.st) << c.word;
    for (int y = 0; y < dh; ++y)
      for (int x = 0; x < dw; ++x) {
        const int cx = x - c.sx, cy = y - 1;
        const bool covered = cx >= 0 && cx < sw && cy >= 0 && cy < sh;
        const int rx = std::min(std::max(cx, 0), sw - 1), ry = std::min(std::max(cy, 0), sh - 1);
        const int want = covered ? src[cy * sw + cx] : c.rest[0] == 'b' ? 99 : c.rest[0] == 'r' ? src[ry * sw + rx] : 7;
        EXPECT_EQ(d[y * dw + x], want) << "word " << c.word << " at " << x << "," << y;
      }
  }
}

// Far points of the replicate border take their own edge, not column 0.
TEST(WarpAffineCubic, FarPointsReplicateTheirEdge) {
  const double c[2][3] = {{1, 0, 1e12}, {0, 1, 0}};
  Wyq8u src[4 * 4];
  for (int i = 0; i < 16; ++i) src[i] = Wyq8u(i % 4 == 3 ? 200 : 10);
  CSpec s({4, 4}, {2, 2}, Elem8u, c, WarpBackward, 1, 1, 0, 0.5);
  ASSERT_GE(s.st, 0);
  Wyq8u d[4] = {};
  EXPECT_EQ(wyqiWarpAffineCubic_8u_C1R(src, 4, d, 2, {0, 0}, {2, 2}, s.p(), gBuf), StatusOk);
  for (Wyq8u v : d) EXPECT_EQ(v, 200);
}

TEST(WarpAffineCubic, BuildsAgree) {
  const double c[2][3] = {{0.83, -0.41, 4.3}, {0.37, 0.91, -2.2}};
  const double bv[3] = {10, 20, 30};
  CSpec s({21, 17}, {24, 20}, Elem8u, c, WarpForward, 3, 6, 1.0 / 3, 1.0 / 3, bv);
  CSpec f({21, 17}, {24, 20}, Elem32f, c, WarpForward, 1, 1, -0.5, 2);
  ASSERT_GE(s.st, 0);
  ASSERT_GE(f.st, 0);
  std::vector<Wyq8u> src(21 * 17 * 3);
  std::vector<Wyq32f> srcF(21 * 17);
  for (size_t i = 0; i < src.size(); ++i) src[i] = Wyq8u(i * 7 + (i >> 3));
  for (size_t i = 0; i < srcF.size(); ++i) srcF[i] = float(i) * 0.37f;
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiWarpAffineCubic_8u_C3R", 24 * 20 * 3,
                          [&](decltype(&wyqiWarpAffineCubic_8u_C3R) fn, Wyq8u* out) {
                            return fn(src.data(), 63, out, 72, {0, 0}, {24, 20}, s.p(), gBuf);
                          }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiWarpAffineCubic_32f_C1R", 24 * 20,
                          [&](decltype(&wyqiWarpAffineCubic_32f_C1R) fn, Wyq32f* out) {
                            return fn(srcF.data(), 84, out, 96, {0, 0}, {24, 20}, f.p(), gBuf);
                          }));
}

}  // namespace
