// The bilateral filter with border: the spec block (offset byte at every address mod 8, header, range table
// against E(i² cv) with its cut-off and the radius-1 fold, spatial lists), the size query's values and
// 64-bit limits, the check orders; results against a reference that pads the region by the border rule
// (every kind and in-memory side combination, regions at 2r and 2r + 1) and sums in each kernel's order
// with the spec's own tables (8u bit for bit; 32f, whose weights come from the exponential, within a few
// ulps, flat and step regions exactly); 8u ties and saturation; the L1 equality; _L equal to the plain
// forms; zero and negative steps; in-memory frames against guard pages; the lanes against the per-pixel
// path; the agreement of the builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

constexpr int32_t kGauss = 100, kL1 = 2;

struct Spec {
  std::vector<uint8_t> block;
  std::vector<uint8_t> buffer;
  uint8_t* p() { return block.data() + 3; }  // an address that is not 8-aligned
};

Spec makeSpec(int r, ElemType type, int ch, float vv, float vs, Size2D roi) {
  int32_t s = 0, b = 0;
  EXPECT_EQ(wyqiFilterBilateralBorderGetBufferSize(kGauss, roi, r, type, ch, kL1, &s, &b), StatusOk);
  Spec sp{std::vector<uint8_t>(size_t(s) + 3), std::vector<uint8_t>(size_t(b) + 1)};
  EXPECT_EQ(wyqiFilterBilateralBorderInit(kGauss, roi, r, type, ch, kL1, vv, vs, sp.p()), StatusOk);
  return sp;
}
const float* tablesOf(const uint8_t* block) { return reinterpret_cast<const float*>(block + block[0] + 32); }

// The region padded by r on every side: in-memory sides from the image around the region, the rest by the
// border kind along each axis of the region widened by its in-memory sides.
template <class T>
std::vector<T> padded(const std::vector<T>& mem, int memW, int ox, int oy, int W, int H, int C, int r, int word,
                      const T* value) {
  const int lox = (word & 0x40) ? -r : 0, hix = W - 1 + ((word & 0x80) ? r : 0);
  const int loy = (word & 0x10) ? -r : 0, hiy = H - 1 + ((word & 0x20) ? r : 0);
  const bool all = (word & 0xF0) == 0xF0;
  const int kind = word & 15;
  auto mapAxis = [&](int v, int lo, int hi, bool& isConst) {
    if (all || (v >= lo && v <= hi)) return v;
    if (kind == 6) {
      isConst = true;
      return 0;
    }
    if (kind == 1) return v < lo ? lo : hi;
    const int n = hi - lo + 1;
    if (n == 1) return lo;
    int k = std::abs(v - lo) % (2 * n - 2);
    return lo + (k < n ? k : 2 * n - 2 - k);
  };
  const int PW = W + 2 * r, PH = H + 2 * r;
  std::vector<T> out(size_t(PW) * PH * C);
  for (int y = -r; y < H + r; ++y)
    for (int x = -r; x < W + r; ++x) {
      bool cst = false;
      const int mx = mapAxis(x, lox, hix, cst), my = mapAxis(y, loy, hiy, cst);
      for (int c = 0; c < C; ++c)
        out[(size_t(y + r) * PW + (x + r)) * C + c] =
            cst ? (value ? value[c] : T(0)) : mem[(size_t(oy + my) * memW + (ox + mx)) * C + c];
    }
  return out;
}

float E(float x) { return x > -25.0f ? float(std::exp(double(x))) : 0.0f; }

// The filter at every pixel of the padded image, each kernel's order of sums.
template <class T, int C>
std::vector<T> reference(const std::vector<T>& pad, int W, int H, int r, const float* tab) {
  constexpr bool k8 = sizeof(T) == 1;
  const float* P = k8 ? tab + 256 * C : tab + 1;
  const float cv = tab[0];
  const int PW = W + 2 * r;
  std::vector<T> out(size_t(W) * H * C);
  auto st = [](float m) -> T {
    if constexpr (k8) {
      const float v = m + 0.5f;
      return !(v >= 0) ? 0 : v >= 255 ? 255 : T(int(v));
    } else {
      return m;
    }
  };
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      auto px = [&](int dx, int dy) { return &pad[(size_t(y + r + dy) * PW + (x + r + dx)) * C]; };
      const T* c = px(0, 0);
      auto w = [&](const T* q) -> float {
        if (k8) {
          int d = 0;
          for (int i = 0; i < C; ++i) d += std::abs(int(q[i]) - int(c[i]));
          return tab[d];
        }
        float d = C == 1 ? float(q[0]) - float(c[0]) : std::fabs(float(q[0]) - float(c[0]));
        for (int i = 1; i < C; ++i) d += std::fabs(float(q[i]) - float(c[i]));
        return E((cv * d) * d);
      };
      T* o = &out[(size_t(y) * W + x) * C];
      if (r >= 3) {
        float sw = 0, s[3] = {};
        int k = 0;
        for (int dy = -r; dy <= r; ++dy)
          for (int dx = -r; dx <= r; ++dx)
            if (dx * dx + dy * dy <= r * r) {
              const float wt = w(px(dx, dy)) * P[k++];
              sw += wt;
              for (int i = 0; i < C; ++i) s[i] += float(px(dx, dy)[i]) * wt;
            }
        for (int i = 0; i < C; ++i) o[i] = st(C == 1 ? s[i] / sw : s[i] * (1.0f / sw));
        continue;
      }
      // Neighbours: 0 up, 1 left, 2 right, 3 down, then up2, left2, right2, down2, ul, ur, dl, dr.
      const int nb[12][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}, {0, -2}, {-2, 0}, {2, 0}, {0, 2}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
      float wt[12];
      for (int k = 0; k < (r == 1 ? 4 : 12); ++k) wt[k] = w(px(nb[k][0], nb[k][1]));
      auto v = [&](int k, int i) { return float(px(nb[k][0], nb[k][1])[i]); };
      if (r == 1) {
        const float S1 = k8 ? 1.0f : P[0];
        float vv[4];
        for (int k = 0; k < 4; ++k) vv[k] = k8 ? wt[k] : wt[k] * S1;
        if (k8 && C == 1) {
          o[0] = st(((((float(c[0]) + v(0, 0) * wt[0]) + v(1, 0) * wt[1]) + v(2, 0) * wt[2]) + v(3, 0) * wt[3]) /
                    ((((wt[0] + 1) + wt[1]) + wt[2]) + wt[3]));
        } else if (k8) {
          const float q = 1.0f / ((((wt[0] + 1) + wt[1]) + wt[2]) + wt[3]);
          for (int i = 0; i < C; ++i)
            o[i] = st(((((v(0, i) * wt[0] + v(1, i) * wt[1]) + float(c[i])) + v(2, i) * wt[2]) + v(3, i) * wt[3]) * q);
        } else if (C == 1) {
          o[0] = (float(c[0]) + (((v(0, 0) * wt[0] + v(1, 0) * wt[1]) + v(2, 0) * wt[2]) + v(3, 0) * wt[3]) * S1) /
                 ((((wt[0] + wt[1]) + wt[2]) + wt[3]) * S1 + 1.0f);
        } else {
          const float q = 1.0f / ((((vv[0] + 1) + vv[1]) + vv[2]) + vv[3]);
          for (int i = 0; i < C; ++i)
            o[i] = st(((((float(c[i]) + v(0, i) * vv[0]) + v(1, i) * vv[1]) + v(2, i) * vv[2]) + v(3, i) * vv[3]) * q);
        }
        continue;
      }
      const float S[3] = {P[0], P[1], P[2]};  // S4, S2, S1
      auto grp = [&](int k) { return k < 4 ? S[2] : k < 8 ? S[0] : S[1]; };
      if (!k8 && C == 1) {
        float A[3] = {}, Wg[3] = {};
        for (int g = 0; g < 3; ++g)
          for (int j = 0; j < 4; ++j) {
            const int k = g == 0 ? 4 + j : g == 1 ? 8 + j : j;  // groups 4, 2, 1
            A[g] += v(k, 0) * wt[k], Wg[g] += wt[k];
          }
        o[0] = ((float(c[0]) + (A[0] * S[0] + A[1] * S[1])) + A[2] * S[2]) / (((S[0] * Wg[0] + S[1] * Wg[1]) + 1.0f) + S[2] * Wg[2]);
        continue;
      }
      float vv[12];
      for (int k = 0; k < 12; ++k) vv[k] = wt[k] * grp(k);
      float all = 0;
      for (int k = 4; k < 12; ++k) all += vv[k];
      all += 1.0f;
      for (int k = 0; k < 4; ++k) all += vv[k];
      if (k8 && C == 3) {
        float near = 1.0f, far = 0;
        for (int k = 0; k < 4; ++k) near += vv[k];
        for (int k = 4; k < 12; ++k) far += vv[k];
        const float q = 1.0f / (near + far);
        for (int i = 0; i < C; ++i) {
          const float A = (((v(0, i) * vv[0] + v(1, i) * vv[1]) + float(c[i])) + v(2, i) * vv[2]) + v(3, i) * vv[3];
          const float in = ((v(4, i) * vv[4] + v(5, i) * vv[5]) + v(6, i) * vv[6]) + v(7, i) * vv[7];
          const float B = (((v(8, i) * vv[8] + v(9, i) * vv[9]) + v(10, i) * vv[10]) + v(11, i) * vv[11]) + in;
          o[i] = st((A + B) * q);
        }
        continue;
      }
      for (int i = 0; i < C; ++i) {
        float T8 = v(4, i) * vv[4];
        for (int k = 5; k < 12; ++k) T8 += v(k, i) * vv[k];
        float s = float(c[i]) + T8;
        for (int k = 0; k < 4; ++k) s += v(k, i) * vv[k];
        o[i] = k8 ? st(s / all) : st(s * (1.0f / all));
      }
    }
  return out;
}

template <class T, int C>
using Fn = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, int32_t, const T*, const Wyq8u*, Wyq8u*);

// A region of W × H inside an image with a frame of r + 1 pixels; the filter against the reference.
template <class T, int C>
void checkCase(Fn<T, C> fn, int r, int W, int H, int word, const T* value, float vv, float vs, uint64_t seed,
               bool exact) {
  const int f = r + 1, MW = W + 2 * f, MH = H + 2 * f;
  std::vector<T> mem(size_t(MW) * MH * C);
  if constexpr (sizeof(T) == 1) fillRandom<T>(mem.data(), mem.size(), seed);
  else fillUniform<float>(mem.data(), mem.size(), seed, 0.0f, 4.0f);
  Spec sp = makeSpec(r, sizeof(T) == 1 ? 1 : 13, C, vv, vs, {W, H});
  SentinelImage<T> dst(W * C, H, 8);
  const T* src = &mem[(size_t(f) * MW + f) * C];
  ASSERT_EQ(fn(src, int32_t(MW * C * sizeof(T)), dst.data(), dst.step(), {W, H}, word, value, sp.p(), sp.buffer.data()),
            StatusOk);
  EXPECT_TRUE(dst.intact());
  const auto want = reference<T, C>(padded(mem, MW, f, f, W, H, C, r, word, value), W, H, r, tablesOf(sp.p()));
  for (int y = 0; y < H; ++y)
    for (int i = 0; i < W * C; ++i) {
      const T got = dst.row(y)[i], w = want[size_t(y) * W * C + i];
      if (exact) ASSERT_EQ(got, w) << "r " << r << " " << W << "x" << H << " word " << word << " at " << i / C << "," << y;
      else ASSERT_NEAR(double(got), double(w), 4e-6 * (1 + std::fabs(double(w)))) << "r " << r << " word " << word << " at " << i << "," << y;
    }
}

const int kWords[] = {1, 3, 6, 0x11, 0x23, 0x46, 0x91, 0x63, 0xC6, 0xB1, 0x73, 0xF0, 0xF1, 0xF3, 0xF6, 0x56};

TEST(FilterBilateralBorder, EightBitAgainstReference) {
  uint64_t seed = 1;
  const Wyq8u v3[3] = {200, 7, 90};
  for (int r : {1, 2, 3, 5})
    for (int word : kWords)
      for (int W : {2 * r, 2 * r + 1, 2 * r + 6}) {
        const int H = W == 2 * r ? 2 * r + 3 : W;
        checkCase<Wyq8u, 1>(wyqiFilterBilateralBorder_8u_C1R, r, W, H, word, v3, 400.0f, 4.0f, seed++, true);
        checkCase<Wyq8u, 3>(wyqiFilterBilateralBorder_8u_C3R, r, W, H, word, v3, 900.0f, 2.0f, seed++, true);
        if ((word & 15) == 6) checkCase<Wyq8u, 1>(wyqiFilterBilateralBorder_8u_C1R, r, W, H, word, nullptr, 50.0f, 3.0f, seed++, true);
      }
}

TEST(FilterBilateralBorder, FloatAgainstReference) {
  uint64_t seed = 100;
  const float v3[3] = {1.5f, -2.0f, 0.25f};
  for (int r : {1, 2, 3, 5})
    for (int word : {1, 3, 6, 0x46, 0xF0, 0x93})
      for (int W : {2 * r, 2 * r + 1, 2 * r + 5}) {
        checkCase<float, 1>(wyqiFilterBilateralBorder_32f_C1R, r, W, W + 1, word, v3, 2.0f, 3.0f, seed++, false);
        checkCase<float, 3>(wyqiFilterBilateralBorder_32f_C3R, r, W, W + 1, word, v3, 4.0f, 1.0f, seed++, false);
      }
}

// Flat regions return themselves (32f to rounding); with σv² = 1 the 8u range table keeps e^−18 at 6 levels and
// is 0 from 7 on (e^−24.5 lies below the cut-off); 32f arguments at −25 weigh 0, so a step that large leaves
// every pixel alone.
TEST(FilterBilateralBorder, FlatRegionsAndSteps) {
  for (int r : {1, 2, 3, 5}) {
    const int W = 2 * r + 4;
    std::vector<Wyq8u> flat(size_t(W) * W * 3, 77), out(flat.size());
    Spec a = makeSpec(r, 1, 3, 10.0f, 10.0f, {W, W});
    ASSERT_EQ(wyqiFilterBilateralBorder_8u_C3R(flat.data(), W * 3, out.data(), W * 3, {W, W}, 3, nullptr, a.p(), a.buffer.data()), StatusOk);
    EXPECT_EQ(out, flat);
    std::vector<float> ff(size_t(W) * W, 0.3f), fo(ff.size());
    Spec b = makeSpec(r, 13, 1, 10.0f, 10.0f, {W, W});
    ASSERT_EQ(wyqiFilterBilateralBorder_32f_C1R(ff.data(), W * 4, fo.data(), W * 4, {W, W}, 1, nullptr, b.p(), b.buffer.data()), StatusOk);
    for (size_t i = 0; i < fo.size(); ++i) ASSERT_NEAR(fo[i], ff[i], 1e-6f) << i;  // a weighted mean of equal values
    // A step of 9 levels at σv² = 1: the range table is 0 there, so the image comes back unchanged.
    std::vector<Wyq8u> step(size_t(W) * W);
    for (int i = 0; i < W * W; ++i) step[i] = (i % W) < W / 2 ? 10 : 19;
    Spec c = makeSpec(r, 1, 1, 1.0f, 10.0f, {W, W});
    std::vector<Wyq8u> so(step.size());
    ASSERT_EQ(wyqiFilterBilateralBorder_8u_C1R(step.data(), W, so.data(), W, {W, W}, 1, nullptr, c.p(), c.buffer.data()), StatusOk);
    EXPECT_EQ(so, step);
    const float* rt = tablesOf(c.p());
    if (r != 1) {  // E(36 cv) = e^-18 is kept; e^-24.5 lies below the cut-off
      EXPECT_GT(rt[6], 0.0f);
      EXPECT_EQ(rt[7], 0.0f);
    }
    std::vector<float> fs(size_t(W) * W);
    for (int i = 0; i < W * W; ++i) fs[i] = (i % W) < W / 2 ? 0.0f : 5.0f;  // (cv d) d = -12.5 at σv² 1: not 0
    Spec d = makeSpec(r, 13, 1, 0.5f, 10.0f, {W, W});                          // -25 exactly: weight 0
    ASSERT_EQ(wyqiFilterBilateralBorder_32f_C1R(fs.data(), W * 4, fo.data(), W * 4, {W, W}, 1, nullptr, d.p(), d.buffer.data()), StatusOk);
    for (size_t i = 0; i < fo.size(); ++i) ASSERT_NEAR(fo[i], fs[i], 1e-5f) << i;  // the far side weighs nothing
  }
}

TEST(FilterBilateralBorder, SpecBlockAndSizes) {
  for (int off = 0; off < 8; ++off) {
    alignas(64) uint8_t block[1200];
    ASSERT_EQ(wyqiFilterBilateralBorderInit(kGauss, {4, 4}, 1, 1, 1, kL1, 4.0f, 2.0f, block + off), StatusOk);
    const int k = 8 - off;
    EXPECT_EQ(block[off], k);
    uint32_t head[6];
    std::memcpy(head, block + off + k, sizeof head);
    EXPECT_EQ(head[0], 0x4B61738Du);
    EXPECT_EQ(head[1], 100u);
    EXPECT_EQ(head[2], 2u);
    EXPECT_EQ(head[3], 1u);
    EXPECT_EQ(head[4], 1u);
    EXPECT_EQ(head[5], 1u);
    float vv, vs;
    std::memcpy(&vv, block + off + k + 24, 4);
    std::memcpy(&vs, block + off + k + 28, 4);
    EXPECT_EQ(vv, 4.0f);
    EXPECT_EQ(vs, 2.0f);
    const float* t = tablesOf(block + off);
    const float cv = -1.0f / 8.0f, cs = -1.0f / 4.0f, S1 = t[256];
    EXPECT_NEAR(S1, std::exp(cs), 1e-7);
    EXPECT_EQ(t[0], S1);  // RT[0] = E(cs) after the fold
    for (int i = 1; i < 256; ++i) {
      const float e = E(float(i * i) * cv);
      if (e * S1 > 2e-10f) EXPECT_NEAR(t[i], e * S1, 2e-7 * e) << i;
      if (e * S1 < 0.5e-10f) EXPECT_EQ(t[i], 0.0f) << i;
    }
  }
  // Spatial lists: radius 2 holds E(4cs), E(2cs), E(cs); radius 3 the 29 disc points, centre 1.
  Spec s2 = makeSpec(2, 13, 1, 1.0f, 0.5f, {5, 5});
  const float* P2 = tablesOf(s2.p()) + 1;
  EXPECT_NEAR(P2[0], std::exp(-4.0f), 1e-8);
  EXPECT_NEAR(P2[1], std::exp(-2.0f), 1e-8);
  EXPECT_NEAR(P2[2], std::exp(-1.0f), 1e-7);
  Spec s3 = makeSpec(3, 13, 1, 1.0f, 0.5f, {7, 7});
  const float* P3 = tablesOf(s3.p()) + 1;
  EXPECT_EQ(P3[14], 1.0f);  // the centre is point 14 of 29
  EXPECT_NEAR(P3[0], std::exp(-9.0f), 1e-9);
  EXPECT_NEAR(P3[28], std::exp(-9.0f), 1e-9);
  struct Q {
    int r;
    ElemType type;
    int ch;
    Size2D roi;
    int32_t spec, buf;
  } qs[] = {{1, 1, 1, {100, 50}, 1068, 2 * 128 + 2 * 64 + 320}, {1, 1, 3, {4, 4}, 3116, -1}, {3, 13, 1, {4, 4}, 240, -1},
            {2, 1, 1, {3, 100}, -1, 736}, {2, 13, 3, {3, 100}, -1, 8736}};
  for (const Q& q : qs) {
    int32_t s = -1, b = -1;
    ASSERT_EQ(wyqiFilterBilateralBorderGetBufferSize(kGauss, q.roi, q.r, q.type, q.ch, kL1, &s, &b), StatusOk);
    if (q.spec >= 0) EXPECT_EQ(s, q.spec);
    if (q.buf >= 0) EXPECT_EQ(b, q.buf) << q.roi.width;
    intptr_t sl = -1, bl = -1;
    ASSERT_EQ(wyqiFilterBilateralBorderGetBufferSize_L(kGauss, {q.roi.width, q.roi.height}, q.r, q.type, q.ch, kL1, &sl, &bl), StatusOk);
    EXPECT_EQ(sl, s);
    EXPECT_EQ(bl, b);
  }
  // 64-bit sizes: radius 11584 still fits, 11585 overflows the 32f spec; the buffer of a wide region.
  int32_t s = -1, b = -1;
  EXPECT_EQ(wyqiFilterBilateralBorderGetBufferSize(kGauss, {1, 1}, 11584, 13, 1, kL1, &s, &b), StatusOk);
  EXPECT_EQ(s, 2147210288);
  EXPECT_EQ(b, 2147210272);
  EXPECT_EQ(wyqiFilterBilateralBorderGetBufferSize(kGauss, {1, 1}, 11585, 13, 1, kL1, &s, &b), ErrSizeOverflow);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(wyqiFilterBilateralBorderGetBufferSize(kGauss, {200000000, 20}, 1, 13, 3, kL1, &s, &b), ErrSizeOverflow);
  EXPECT_EQ(s, 48);
  EXPECT_EQ(b, 0);
  uint8_t tiny[16] = {0x55};
  EXPECT_EQ(wyqiFilterBilateralBorderInit(kGauss, {1, 1}, 11585, 13, 1, kL1, 1, 1, tiny), ErrSizeOverflow);
  EXPECT_EQ(tiny[0], 0x55);
  // Check orders.
  EXPECT_EQ(wyqiFilterBilateralBorderGetBufferSize(7, {0, 0}, 0, 5, 9, 7, &s, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiFilterBilateralBorderGetBufferSize(7, {0, 1}, 0, 5, 9, 7, &s, &b), ErrSize);
  EXPECT_EQ(wyqiFilterBilateralBorderGetBufferSize(7, {1, 1}, 0, 5, 9, 7, &s, &b), ErrMaskSize);
  EXPECT_EQ(wyqiFilterBilateralBorderGetBufferSize(7, {1, 1}, 1, 5, 9, 2, &s, &b), ErrMode);
  EXPECT_EQ(wyqiFilterBilateralBorderGetBufferSize(100, {1, 1}, 1, 5, 9, 1, &s, &b), ErrMode);
  EXPECT_EQ(wyqiFilterBilateralBorderGetBufferSize(100, {1, 1}, 1, 5, 9, 2, &s, &b), ErrDataType);
  EXPECT_EQ(wyqiFilterBilateralBorderGetBufferSize(100, {1, 1}, 1, 1, 2, 2, &s, &b), ErrChannels);
  EXPECT_EQ(wyqiFilterBilateralBorderInit(7, {0, 0}, 0, 5, 9, 7, 1, 1, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiFilterBilateralBorderInit(100, {1, 1}, 1, 13, 4, 2, 1, 1, tiny), ErrChannels);
}

TEST(FilterBilateralBorder, FilterChecks) {
  Spec s8 = makeSpec(1, 1, 1, 1, 1, {4, 4}), s32 = makeSpec(1, 13, 1, 1, 1, {4, 4}), s3 = makeSpec(1, 1, 3, 1, 1, {4, 4});
  Wyq8u img[48] = {}, out[48];
  uint8_t* buf = s8.buffer.data();
  struct Case {
    const Wyq8u* s;
    Wyq8u* d;
    uint8_t* spec;
    uint8_t* b;
    Size2D roi;
    int word;
    StatusCode want;
  } cases[] = {
      {nullptr, out, s8.p(), buf, {0, 0}, 999, ErrNullPointer}, {img, nullptr, s8.p(), buf, {4, 4}, 1, ErrNullPointer},
      {img, out, nullptr, buf, {4, 4}, 1, ErrNullPointer},      {img, out, s8.p(), nullptr, {4, 4}, 1, ErrNullPointer},
      {img, out, s8.p(), buf, {0, 4}, 999, ErrSize},           {img, out, s8.p(), buf, {4, 4}, 0x100, ErrBorder},
      {img, out, s8.p(), buf, {4, 4}, -1, ErrBorder},          {img, out, s8.p(), buf, {4, 4}, 0xF2, ErrBorder},
      {img, out, s8.p(), buf, {4, 4}, 0x12, ErrBorder},        {img, out, s8.p(), buf, {4, 4}, 0x10, ErrBorder},
      {img, out, s32.p(), buf, {4, 4}, 1, ErrSpecMismatch},    {img, out, s3.p(), buf, {4, 4}, 1, ErrSpecMismatch},
      {img, out, s8.p(), buf, {4, 4}, 0x03, StatusOk},
  };
  for (const Case& c : cases) {
    std::memset(out, 0xEE, sizeof out);
    EXPECT_EQ(wyqiFilterBilateralBorder_8u_C1R(c.s, 12, c.d, 12, c.roi, c.word, nullptr, c.spec, c.b), c.want) << c.word;
    if (c.want != StatusOk) EXPECT_EQ(out[0], 0xEE);
  }
  float f[16] = {}, fo[16];
  EXPECT_EQ(wyqiFilterBilateralBorder_32f_C1R(f, 16, fo, 16, {4, 4}, 1, nullptr, s8.p(), buf), ErrSpecMismatch);
  EXPECT_EQ(wyqiFilterBilateralBorder_8u_C3R(img, 12, out, 12, {4, 4}, 1, nullptr, s8.p(), buf), ErrSpecMismatch);
}

// _L forms equal the plain ones; zero and negative steps; an in-memory frame ending at a guard page.
TEST(FilterBilateralBorder, LongFormsStepsAndGuardPages) {
  const int W = 9, H = 7, r = 2;
  std::vector<Wyq8u> img(size_t(W) * 3 * H);
  fillRandom<Wyq8u>(img.data(), img.size(), 8);
  Spec sp = makeSpec(r, 1, 3, 300, 3, {W, H});
  std::vector<Wyq8u> a(img.size()), b(img.size());
  for (int word : {1, 3, 6, 0x93}) {
    ASSERT_EQ(wyqiFilterBilateralBorder_8u_C3R(img.data() + W * 3 * 2 + 6, W * 3, a.data(), W * 3, {W - 4, H - 4}, word,
                                               nullptr, sp.p(), sp.buffer.data()), StatusOk);
    ASSERT_EQ(wyqiFilterBilateralBorder_8u_C3R_L(img.data() + W * 3 * 2 + 6, W * 3, b.data(), W * 3, {W - 4, H - 4}, word,
                                                 nullptr, sp.p(), sp.buffer.data()), StatusOk);
    EXPECT_EQ(a, b);
  }
  // A zero source step: every row is the first, so the rows of the result are equal (replicate border).
  std::vector<Wyq8u> row(W), zo(size_t(W) * H);
  fillRandom<Wyq8u>(row.data(), W, 2);
  Spec s1 = makeSpec(1, 1, 1, 300, 3, {W, H});
  ASSERT_EQ(wyqiFilterBilateralBorder_8u_C1R(row.data(), 0, zo.data(), W, {W, H}, 1, nullptr, s1.p(), s1.buffer.data()), StatusOk);
  for (int y = 1; y < H; ++y) EXPECT_EQ(0, std::memcmp(&zo[0], &zo[size_t(y) * W], W));
  // A negative step walks upwards: the image flipped, filtered, equals the filtered image flipped.
  std::vector<Wyq8u> g(size_t(W) * H), gf(g.size()), up(g.size()), down(g.size());
  fillRandom<Wyq8u>(g.data(), g.size(), 4);
  for (int y = 0; y < H; ++y) std::memcpy(&gf[size_t(H - 1 - y) * W], &g[size_t(y) * W], W);
  ASSERT_EQ(wyqiFilterBilateralBorder_8u_C1R(g.data(), W, down.data(), W, {W, H}, 3, nullptr, s1.p(), s1.buffer.data()), StatusOk);
  ASSERT_EQ(wyqiFilterBilateralBorder_8u_C1R(&gf[size_t(H - 1) * W], -W, &up[size_t(H - 1) * W], -W, {W, H}, 3, nullptr,
                                             s1.p(), s1.buffer.data()), StatusOk);
  for (int y = 0; y < H; ++y) EXPECT_EQ(0, std::memcmp(&down[size_t(y) * W], &up[size_t(H - 1 - y) * W], W)) << y;
  // 0xF0 reads exactly r pixels beyond every side: the frame ends at a guard page after and before.
  for (Guard side : {Guard::After, Guard::Before}) {
    const int FW = W + 2 * r, FH = H + 2 * r;
    GuardedImage<float> gi(FW, FH, FW * 4, side);
    for (int y = 0; y < FH; ++y)
      for (int x = 0; x < FW; ++x) gi.row(y)[x] = float((x * 7 + y * 3) % 11);
    Spec s32 = makeSpec(r, 13, 1, 2, 2, {W, H});
    std::vector<float> o(size_t(W) * H);
    EXPECT_EQ(wyqiFilterBilateralBorder_32f_C1R(gi.row(r) + r, FW * 4, o.data(), W * 4, {W, H}, 0xF0, nullptr, s32.p(),
                                                s32.buffer.data()), StatusOk);
    // 8u three channels by lanes (16-byte blocks at 12-byte strides) on frames against the guard pages.
    for (int w8 : {W, 8 + 2, 16 + 3, 2 * 8 + 2 * 2 + 1}) {
      const int F8 = w8 + 2 * r;
      GuardedImage<Wyq8u> g8(F8 * 3, FH, F8 * 3, side);
      for (int y = 0; y < FH; ++y) fillRandom<Wyq8u>(g8.row(y), size_t(F8) * 3, 60 + y);
      Spec s8 = makeSpec(r, 1, 3, 900, 3, {w8, H});
      std::vector<Wyq8u> o8(size_t(w8) * 3 * H);
      EXPECT_EQ(wyqiFilterBilateralBorder_8u_C3R(g8.row(r) + 3 * r, F8 * 3, o8.data(), w8 * 3, {w8, H}, 0xF0, nullptr,
                                                 s8.p(), s8.buffer.data()), StatusOk);
    }
  }
}

// The lanes over pixels whose neighbourhoods lie in memory against the per-pixel path, bit for bit, every
// radius form: the frame around the region holds the replicate of its edges, so that border kind 1 (pixels
// within r of an edge per pixel) and 0xF0 (every pixel by lanes, but a row's last few) see the same
// neighbourhoods. Values whose squared distances reach the cut-off and the exponential's whole range.
template <class T, int C>
void lanesAgainstPerPixel(int r, int W) {
  const int H = 5, FW = W + 2 * r, FH = H + 2 * r;
  std::vector<Wyq8u> bytes(size_t(W) * H * C);
  fillRandom<Wyq8u>(bytes.data(), bytes.size(), 50 + r);
  std::vector<T> img(size_t(FW) * FH * C);
  for (int y = 0; y < FH; ++y)
    for (int x = 0; x < FW; ++x)
      for (int c = 0; c < C; ++c) {
        const int sy = std::min(std::max(y - r, 0), H - 1), sx = std::min(std::max(x - r, 0), W - 1);
        const Wyq8u b = bytes[(size_t(sy) * W + sx) * C + c];
        img[(size_t(y) * FW + x) * C + c] = sizeof(T) == 1 ? T(b) : T(b * 0.125f - 3.0f);
      }
  Spec sp = makeSpec(r, sizeof(T) == 1 ? 1 : 13, C, sizeof(T) == 1 ? 900.0f : 30.0f, 5.0f, {W, H});
  std::vector<T> out[2];
  const T* org = img.data() + (size_t(r) * FW + r) * C;
  const int32_t ss = int32_t(FW * C * sizeof(T)), ds = int32_t(W * C * sizeof(T));
  for (int pass = 0; pass < 2; ++pass) {
    out[pass].assign(size_t(W) * H * C, T(0));
    StatusCode st;
    const int word = pass ? 0xF0 : 1;
    if constexpr (sizeof(T) == 1 && C == 1)
      st = wyqiFilterBilateralBorder_8u_C1R(org, ss, out[pass].data(), ds, {W, H}, word, nullptr, sp.p(), sp.buffer.data());
    else if constexpr (sizeof(T) == 1)
      st = wyqiFilterBilateralBorder_8u_C3R(org, ss, out[pass].data(), ds, {W, H}, word, nullptr, sp.p(), sp.buffer.data());
    else if constexpr (C == 1)
      st = wyqiFilterBilateralBorder_32f_C1R(org, ss, out[pass].data(), ds, {W, H}, word, nullptr, sp.p(), sp.buffer.data());
    else
      st = wyqiFilterBilateralBorder_32f_C3R(org, ss, out[pass].data(), ds, {W, H}, word, nullptr, sp.p(), sp.buffer.data());
    ASSERT_EQ(st, StatusOk);
  }
  for (size_t i = 0; i < out[0].size(); ++i)
    ASSERT_EQ(std::memcmp(&out[0][i], &out[1][i], sizeof(T)), 0) << "r " << r << " channels " << C << " at pixel " << i / C;
}

TEST(FilterBilateralBorder, LanesEqualPerPixelPath) {
  // Every width to three 32-byte registers of 8u lanes and two pixels more (8u three channels leave a
  // run's last two pixels to the per-pixel path), and one wide region.
  for (int r : {1, 2, 3, 4, 5})
    for (int W = 1; W <= 3 * 8 + 3; ++W) {
      lanesAgainstPerPixel<Wyq8u, 1>(r, W);
      lanesAgainstPerPixel<Wyq8u, 3>(r, W);
      lanesAgainstPerPixel<float, 1>(r, W);
      lanesAgainstPerPixel<float, 3>(r, W);
    }
  for (int r : {2, 5}) lanesAgainstPerPixel<Wyq8u, 3>(r, 61);
}

// 8u from radius 3 (three channels in every build, one channel in the 64-bit builds): the pixels whose discs
// lie in memory are filtered as one block that forms the weight of each pair of pixels once and keeps it for
// the rows below, in column tiles of a radius-dependent width (tens of pixels). Every radius the block
// serves and one it leaves to the lanes (7), widths to three registers of lanes and one, regions several
// tiles wide and as low as one row, the frame flush against a guard page on either side (the block's
// 16-byte reads keep their reach), against the reference: in memory on every side (0xF0) and with border
// kinds around an inner block.
template <int C>
void pairBlocksAgainstReference(Fn<Wyq8u, C> fn) {
  const int widths[] = {1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 23, 24, 25, 26, 27, 31, 32, 33, 41, 97, 203};
  const Wyq8u v3[3] = {11, 250, 128};
  uint64_t seed = 700;
  for (int r : {3, 4, 5, 6, 7})
    for (int W : widths)
      for (int H : {1, 3, 17}) {
        if (r >= 6 && W > 41 && H > 3) continue;  // the widest discs at the short shapes only
        const int FW = W + 2 * r, FH = H + 2 * r;
        const Guard side = (seed & 1) ? Guard::After : Guard::Before;
        GuardedImage<Wyq8u> frame(FW * C, FH, FW * C, side);
        std::vector<Wyq8u> mem(size_t(FW) * FH * C);
        fillRandom<Wyq8u>(mem.data(), mem.size(), seed);
        if (seed % 3 == 0)
          for (auto& b : mem) b = Wyq8u(60 + b % 40);
        for (int y = 0; y < FH; ++y) std::memcpy(frame.row(y), &mem[size_t(y) * FW * C], size_t(FW) * C);
        Spec sp = makeSpec(r, 1, C, seed % 3 == 0 ? 60.0f : 5625.0f, seed % 2 ? 4.0f : 40.0f, {W, H});
        for (int word : {0xF0, 3, 0x96}) {
          SentinelImage<Wyq8u> dst(W * C, H, 8);
          ASSERT_EQ(fn(frame.row(r) + C * r, FW * C, dst.data(), dst.step(), {W, H}, word, v3, sp.p(), sp.buffer.data()),
                    StatusOk);
          EXPECT_TRUE(dst.intact());
          const auto want = reference<Wyq8u, C>(padded(mem, FW, r, r, W, H, C, r, word, v3), W, H, r, tablesOf(sp.p()));
          for (int y = 0; y < H; ++y)
            for (int i = 0; i < W * C; ++i)
              ASSERT_EQ(dst.row(y)[i], want[size_t(y) * W * C + i]) << "r " << r << " " << W << "x" << H << " word " << word
                                                                    << " channels " << C << " at " << i / C << "," << y;
        }
        ++seed;
      }
}

TEST(FilterBilateralBorder, PairBlocksAgainstReference) {
  pairBlocksAgainstReference<3>(wyqiFilterBilateralBorder_8u_C3R);
  pairBlocksAgainstReference<1>(wyqiFilterBilateralBorder_8u_C1R);
}

TEST(FilterBilateralBorder, BuildsAgree) {
  const int W = 23, H = 9;
  std::vector<Wyq8u> img(size_t(W) * H * 3);
  fillRandom<Wyq8u>(img.data(), img.size(), 31);
  std::vector<float> fimg(img.begin(), img.end());
  for (int r : {1, 2, 4}) {
    Spec s8 = makeSpec(r, 1, 3, 500, 4, {W, H}), s32 = makeSpec(r, 13, 1, 500, 4, {W, H});
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiFilterBilateralBorder_8u_C3R", img.size(), [&](Fn<Wyq8u, 3> f, Wyq8u* out) {
      return f(img.data(), W * 3, out, W * 3, {W, H}, 3, nullptr, s8.p(), s8.buffer.data());
    }));
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiFilterBilateralBorder_32f_C1R", size_t(W) * H, [&](Fn<float, 1> f, float* out) {
      return f(fimg.data(), W * 12, out, W * 4, {W, H}, 1, nullptr, s32.p(), s32.buffer.data());
    }));
  }
}

}  // namespace
