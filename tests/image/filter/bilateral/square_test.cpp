// The square-kernel bilateral filter: spec block placement and header, the size query's values, limits
// and check orders; results against a reference that pads each plane by the border rule (every kind,
// in-memory sides, regions at KW = W and KW = W − 2) and sums in the routine's order (8u exactly, 32f/64f
// within rounding, as their value weights come from the exponential at every tap; flat regions, single steps
// and ties exactly); C3 against P3; 64f constant borders bit for bit; the plain forms equal the wide ones;
// in-memory frames against guard pages; the vector runs against the per-tap path; the agreement of the
// builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

constexpr int32_t kGauss = 100, kL1 = 2, kL2 = 4;

template <class T>
constexpr ElemType typeOf() {
  return sizeof(T) == 1 ? 1 : sizeof(T) == 4 ? 13 : 19;
}

struct Spec {
  std::vector<uint8_t> block, buffer;
  int off;
  uint8_t* p() { return block.data() + off; }
  const uint8_t* base() const {
    return reinterpret_cast<const uint8_t*>((reinterpret_cast<uintptr_t>(block.data() + off) + 63) & ~uintptr_t(63));
  }
};

Spec makeSpec(int k, ElemType type, int ch, int method, double vv, double vs, Size2D roi, int off = 1) {
  int32_t s = 0, b = 0;
  EXPECT_EQ(wyqiFilterBilateralGetBufferSize(kGauss, roi, k, type, ch, method, &s, &b), StatusOk);
  Spec sp{std::vector<uint8_t>(size_t(s) + 64), std::vector<uint8_t>(size_t(b)), off};
  EXPECT_EQ(wyqiFilterBilateralInit(kGauss, roi, k, type, ch, method, vv, vs, sp.p()), StatusOk);
  return sp;
}

// Plane p of an image of C interleaved channels, padded by r on every side by the border rule about the
// region widened by its in-memory sides.
template <class T>
std::vector<T> padPlane(const T* org, intptr_t step, int C, int p, int W, int H, int r, int word, const T* value) {
  const bool all = (word & 0xF0) == 0xF0 || r == 0;
  const int lox = (word & 0x40) ? -r : 0, hix = W - 1 + ((word & 0x80) ? r : 0);
  const int loy = (word & 0x10) ? -r : 0, hiy = H - 1 + ((word & 0x20) ? r : 0);
  const int kind = word & 15;
  auto axis = [&](int v, int lo, int hi, bool& c) {
    if (all || (v >= lo && v <= hi)) return v;
    if (kind == 6) return c = true, 0;
    if (kind == 1) return v < lo ? lo : hi;
    const int n = hi - lo + 1;
    if (n == 1) return lo;
    const int k = std::abs(v - lo) % (2 * n - 2);
    return lo + (k < n ? k : 2 * n - 2 - k);
  };
  const int PW = W + 2 * r;
  std::vector<T> out(size_t(PW) * (H + 2 * r));
  for (int y = -r; y < H + r; ++y)
    for (int x = -r; x < W + r; ++x) {
      bool c = false;
      const int mx = axis(x, lox, hix, c), my = axis(y, loy, hiy, c);
      T v;
      if (c) v = value[p];
      else std::memcpy(&v, reinterpret_cast<const uint8_t*>(org) + intptr_t(my) * step + (intptr_t(mx) * C + p) * sizeof(T), sizeof(T));
      out[size_t(y + r) * PW + x + r] = v;
    }
  return out;
}

// The filter of three planes (or one) already padded, in the routine's order, weights from the spec.
template <class T>
std::vector<T> reference(const std::vector<std::vector<T>>& pl, int W, int H, int k, int method, const Spec& sp) {
  using A = std::conditional_t<sizeof(T) == 8, double, float>;
  const int r = (k - 1) / 2, PW = W + 2 * r, C = int(pl.size());
  double vv;
  std::memcpy(&vv, sp.base() + (sizeof(void*) == 8 ? 40 : 28), 8);
  const A D = A(vv) + A(vv);
  const A* tab = reinterpret_cast<const A*>(sp.base() + 64);
  std::vector<T> out(size_t(W) * H * C);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      A sum = 0, acc[3] = {};
      int n = 0;
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx, ++n) {
          A d[3], q;
          auto at = [&](int c, int ox, int oy) { return A(pl[c][size_t(y + r + oy) * PW + x + r + ox]); };
          for (int c = 0; c < C; ++c) d[c] = at(c, dx, dy) - at(c, 0, 0);
          if (C == 1) q = (d[0] * d[0]) / D;
          else if (method == kL1) {
            const A e = (std::fabs(d[0]) + std::fabs(d[1])) + std::fabs(d[2]);
            q = (e * e) / D;
          } else {
            q = ((d[0] * d[0] + d[1] * d[1]) + d[2] * d[2]) / D;
          }
          const A w = q > 35 ? A(0) : A(std::exp(double(-q)));  // float weights: e^x in double, rounded
          sum = sum + w * tab[n];
          for (int c = 0; c < C; ++c) acc[c] = acc[c] + (at(c, dx, dy) * w) * tab[n];
        }
      for (int c = 0; c < C; ++c) {
        const A m = acc[c] / sum;
        out[(size_t(y) * W + x) * C + c] = sizeof(T) == 1 ? T(std::nearbyint(std::fmin(std::fmax(m, 0), 255))) : T(m);
      }
    }
  return out;
}

template <class T>
void expectNear(const std::vector<T>& got, const std::vector<T>& want, const char* what) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    if (sizeof(T) == 1) ASSERT_EQ(int(got[i]), int(want[i])) << what << " at " << i;
    else ASSERT_NEAR(double(got[i]), double(want[i]), (sizeof(T) == 4 ? 2e-5 : 1e-12) * (1 + std::fabs(double(want[i])))) << what << " at " << i;
  }
}

// One case: a W x H region at (4, 4) of a larger image, C1 (ch 1), C3 and P3 (ch 3) forms.
template <class T>
void checkForms(int k, int W, int H, int word, int method, double vv, double vs, uint64_t seed) {
  const int FW = W + 8, FH = H + 8;
  std::vector<T> img(size_t(FW) * FH * 3);
  std::vector<Wyq8u> bytes(img.size());
  fillRandom<Wyq8u>(bytes.data(), bytes.size(), seed);
  for (size_t i = 0; i < img.size(); ++i) img[i] = sizeof(T) == 1 ? T(bytes[i]) : T(bytes[i] * 0.75 - 20.25);
  const T value[3] = {T(7), T(200), T(31)};
  const intptr_t s1 = FW * sizeof(T), s3 = 3 * FW * sizeof(T);
  const int r = (k - 1) / 2;
  std::string what = "k " + std::to_string(k) + " " + std::to_string(W) + "x" + std::to_string(H) + " word " + std::to_string(word);
  // One channel.
  {
    Spec sp = makeSpec(k, typeOf<T>(), 1, kL1, vv, vs, {W, H});
    std::vector<T> out(size_t(W) * H);
    const T* org = img.data() + 4 * FW + 4;
    StatusCode st;
    if constexpr (sizeof(T) == 1) st = wyqiFilterBilateral_8u_C1R(org, int(s1), out.data(), W * int(sizeof(T)), {W, H}, word, value, sp.p(), sp.buffer.data());
    else if constexpr (sizeof(T) == 4) st = wyqiFilterBilateral_32f_C1R(org, int(s1), out.data(), W * int(sizeof(T)), {W, H}, word, value, sp.p(), sp.buffer.data());
    else st = wyqiFilterBilateral_64f_C1R(org, int(s1), out.data(), W * int(sizeof(T)), {W, H}, word, value, sp.p(), sp.buffer.data());
    ASSERT_EQ(st, StatusOk) << what;
    expectNear(out, reference<T>({padPlane(org, s1, 1, 0, W, H, r, word, value)}, W, H, k, kL1, sp), (what + " C1").c_str());
  }
  // Three channels, interleaved and as planes of the same values.
  Spec sp = makeSpec(k, typeOf<T>(), 3, method, vv, vs, {W, H});
  const T* org = img.data() + 4 * FW * 3 + 12;
  std::vector<std::vector<T>> planes;
  for (int p = 0; p < 3; ++p) planes.push_back(padPlane(org, s3, 3, p, W, H, r, word, value));
  std::vector<T> c3(size_t(W) * H * 3);
  StatusCode st;
  if constexpr (sizeof(T) == 1) st = wyqiFilterBilateral_8u_C3R(org, int(s3), c3.data(), W * 3, {W, H}, word, value, sp.p(), sp.buffer.data());
  else if constexpr (sizeof(T) == 4) st = wyqiFilterBilateral_32f_C3R(org, int(s3), c3.data(), W * 12, {W, H}, word, value, sp.p(), sp.buffer.data());
  else st = wyqiFilterBilateral_64f_C3R(org, int(s3), c3.data(), W * 24, {W, H}, word, value, sp.p(), sp.buffer.data());
  ASSERT_EQ(st, StatusOk) << what;
  expectNear(c3, reference<T>(planes, W, H, k, method, sp), (what + " C3").c_str());
  // Planes: each source plane a separate image with the padding room around it.
  std::vector<std::vector<T>> src(3, std::vector<T>(size_t(FW) * FH)), dst(3, std::vector<T>(size_t(W) * H));
  for (int p = 0; p < 3; ++p)
    for (int y = 0; y < FH; ++y)
      for (int x = 0; x < FW; ++x) src[p][size_t(y) * FW + x] = img[(size_t(y) * FW + x) * 3 + p];
  const T* ps[3] = {src[0].data() + 4 * FW + 4, src[1].data() + 4 * FW + 4, src[2].data() + 4 * FW + 4};
  T* pd[3] = {dst[0].data(), dst[1].data(), dst[2].data()};
  const int32_t ss[3] = {int32_t(s1), int32_t(s1), int32_t(s1)}, ds[3] = {W * int(sizeof(T)), W * int(sizeof(T)), W * int(sizeof(T))};
  if constexpr (sizeof(T) == 1) st = wyqiFilterBilateral_8u_P3R(ps, ss, pd, ds, {W, H}, word, value, sp.p(), sp.buffer.data());
  else if constexpr (sizeof(T) == 4) st = wyqiFilterBilateral_32f_P3R(ps, ss, pd, ds, {W, H}, word, value, sp.p(), sp.buffer.data());
  else st = wyqiFilterBilateral_64f_P3R(ps, ss, pd, ds, {W, H}, word, value, sp.p(), sp.buffer.data());
  ASSERT_EQ(st, StatusOk) << what;
  for (int p = 0; p < 3; ++p)
    for (size_t i = 0; i < dst[p].size(); ++i) ASSERT_EQ(std::memcmp(&dst[p][i], &c3[i * 3 + p], sizeof(T)), 0) << what << " P3 plane " << p;
}

TEST(FilterBilateralSquare, AgainstReference) {
  const int words[] = {1, 3, 6, 0x11, 0x23, 0x46, 0x81, 0xC3, 0x36, 0xF0, 0xF1, 0xF3, 0xF6};
  uint64_t seed = 1;
  for (int k : {1, 3, 5, 7})
    for (int word : words)
      for (int W : {k, k + 2, 9}) {
        const int H = W == 9 ? 6 : W + 1;
        checkForms<Wyq8u>(k, W, H, word, (seed & 1) ? kL1 : kL2, 900.0, 2.0, seed++);
        checkForms<float>(k, W, H, word, (seed & 1) ? kL1 : kL2, 400.0, 3.0, seed++);
        checkForms<double>(k, W, H, word, (seed & 1) ? kL1 : kL2, 400.0, 3.0, seed++);
      }
}

TEST(FilterBilateralSquare, FlatStepsTiesAndNorms) {
  // A flat region returns itself; k = 1 returns the source in every form.
  for (int k : {1, 3, 5, 7}) {
    Spec sp = makeSpec(k, 1, 1, kL1, 1.0, 2.0, {8, 8});
    std::vector<Wyq8u> flat(64, 77), out(64);
    ASSERT_EQ(wyqiFilterBilateral_8u_C1R(flat.data(), 8, out.data(), 8, {8, 8}, 3, nullptr, sp.p(), sp.buffer.data()), StatusOk);
    EXPECT_EQ(out, flat);
    Spec sd = makeSpec(k, 19, 1, kL1, 1.0, 2.0, {8, 8});
    std::vector<double> fd(64, -0.5), od(64);  // a power of two: the weighted mean is exact
    ASSERT_EQ(wyqiFilterBilateral_64f_C1R(fd.data(), 64, od.data(), 64, {8, 8}, 1, nullptr, sd.p(), sd.buffer.data()), StatusOk);
    EXPECT_EQ(od, fd);
  }
  // σv² = 1: a neighbour 9 levels away weighs 0, so a 3x3 window of one 9-level step keeps both sides.
  {
    Spec sp = makeSpec(3, 1, 1, kL1, 1.0, 1.0, {6, 6});
    std::vector<Wyq8u> img(36), out(36);
    for (int i = 0; i < 36; ++i) img[i] = (i % 6) < 3 ? 100 : 109;
    ASSERT_EQ(wyqiFilterBilateral_8u_C1R(img.data(), 6, out.data(), 6, {6, 6}, 1, nullptr, sp.p(), sp.buffer.data()), StatusOk);
    EXPECT_EQ(out, img);
  }
  // L1 squares the summed differences: centre (0, 0, 0) against (30, 40, 0) with 2σv² = 100 gives q = 49
  // (weight 0: both pixels keep their values) where L2 gives 25.
  {
    std::vector<double> img = {0, 0, 0, 30, 40, 0};
    for (int method : {kL1, kL2}) {
      Spec sp = makeSpec(3, 19, 3, method, 50.0, 1e30, {2, 1});
      std::vector<double> out(6);
      ASSERT_EQ(wyqiFilterBilateral_64f_C3R(img.data(), 48, out.data(), 48, {2, 1}, 1, nullptr, sp.p(), sp.buffer.data()), StatusOk);
      if (method == kL1) EXPECT_EQ(out, img);
      else EXPECT_GT(out[0], 0.0);
    }
  }
}

TEST(FilterBilateralSquare, SpecBlockSizesAndChecks) {
  // The base is the block rounded up to 64; the header and the table at base + 64 (8u: float weights).
  alignas(64) uint8_t block[64 * 8];
  for (int off : {0, 1, 63}) {
    std::memset(block, 0xA5, sizeof block);
    ASSERT_EQ(wyqiFilterBilateralInit(kGauss, {4, 4}, 5, 1, 1, kL1, 3.0, 2.0, block + off), StatusOk);
    const uint8_t* base = block + (off ? 64 : 0);
    int32_t head[3];
    std::memcpy(head, base, 12);
    EXPECT_EQ(head[0], 0);
    EXPECT_EQ(head[1], 5);
    EXPECT_EQ(head[2], 5);
    const float* t = reinterpret_cast<const float*>(base + 64);
    EXPECT_EQ(t[12], 1.0f);
    EXPECT_NEAR(t[0], std::exp(-8.0 / 4.0), 1e-6);
    EXPECT_NEAR(t[7], std::exp(-1.0 / 4.0), 1e-6);
    if (sizeof(void*) == 4) {
      const uint8_t* ptrs[3];
      double v[2];
      int32_t chm[2];
      std::memcpy(ptrs, base + 12, 12);
      std::memcpy(v, base + 28, 16);
      std::memcpy(chm, base + 44, 8);
      EXPECT_EQ(ptrs[0], base + 64);
      EXPECT_EQ(ptrs[1], base + 64);
      EXPECT_EQ(ptrs[2], base + 64 + 128);
      EXPECT_EQ(v[0], 3.0);
      EXPECT_EQ(v[1], 2.0);
      EXPECT_EQ(chm[0], 1);
      EXPECT_EQ(chm[1], kL1);
    }
  }
  // Sizes: specSize 255 (k 5, 8u); bufferSize 767 (8u C1, 100 x 50, k 5); the whole-copy size for k >= W.
  struct Size {
    Size2D roi;
    int k, type, ch, method;
    int32_t spec, buf;
  } sizes[] = {
      {{100, 50}, 5, 1, 1, kL1, 255, 767},
      {{100, 50}, 5, 19, 3, kL2, 383, ((((624 * 24 + 31) & ~31) + 95) & ~63) + 63},
      {{3, 100}, 5, 13, 1, kL1, 255, ((((7 * 104 * 4 + 31) & ~31) + 95) & ~63) + 63},
      {{8, 8}, 1, 1, 1, kL1, 191, 127},  // k 1: no strip room
  };
  for (const Size& q : sizes) {
    int32_t sp = -1, b = -1;
    intptr_t spl = -1, bl = -1;
    ASSERT_EQ(wyqiFilterBilateralGetBufferSize(kGauss, q.roi, q.k, q.type, q.ch, q.method, &sp, &b), StatusOk);
    EXPECT_EQ(sp, q.spec);
    EXPECT_EQ(b, q.buf);
    ASSERT_EQ(wyqiFilterBilateralGetBufferSize_L(kGauss, {q.roi.width, q.roi.height}, q.k, q.type, q.ch, q.method, &spl, &bl), StatusOk);
    EXPECT_EQ(spl, q.spec);
    EXPECT_EQ(bl, q.buf);
  }
  // 64-bit sizes: a kernel whose table passes 2^31 − 1 is refused by the query and the initialisation.
  int32_t sp = 7, b = 7;
  EXPECT_EQ(wyqiFilterBilateralGetBufferSize_L(kGauss, {1, 1}, 16383, 19, 1, kL1, (intptr_t*)nullptr + 0, nullptr), ErrNullPointer);
  {
    intptr_t s2 = 7, b2 = 7;
    EXPECT_EQ(wyqiFilterBilateralGetBufferSize_L(kGauss, {100000, 100000}, 16385, 19, 1, kL1, &s2, &b2), ErrSizeOverflow);
    EXPECT_EQ(b2, 0);
    EXPECT_EQ(wyqiFilterBilateralGetBufferSize_L(kGauss, {1, 1}, 16385, 19, 1, kL1, &s2, &b2), ErrSizeOverflow);
    EXPECT_EQ(b2, 0);
    EXPECT_EQ(wyqiFilterBilateralGetBufferSize_L(kGauss, {1, 1}, 16383, 19, 1, kL1, &s2, &b2), StatusOk);
    EXPECT_EQ(s2, ((16383LL * 16383 * 8 + 63) & ~63LL) + 127);
  }
  EXPECT_EQ(wyqiFilterBilateralGetBufferSize(kGauss, {1, 1}, 16385, 19, 1, kL1, &sp, &b), ErrSizeOverflow);
  EXPECT_EQ(sp, 7);  // the plain query leaves the caller's sizes on failure
  uint8_t tiny[8] = {0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55};
  EXPECT_EQ(wyqiFilterBilateralInit(kGauss, {1, 1}, 16385, 19, 1, kL1, 1, 1, tiny), ErrSizeOverflow);
  EXPECT_EQ(tiny[0], 0x55);
  // Check orders.
  EXPECT_EQ(wyqiFilterBilateralGetBufferSize_L(99, {0, 0}, 2, 5, 9, 7, nullptr, nullptr), ErrMode);
  EXPECT_EQ(wyqiFilterBilateralGetBufferSize(kGauss, {1, 1}, 2, 1, 1, kL1, nullptr, &b), ErrNullPointer);
  struct Q {
    Size2D roi;
    int k, type, ch, method;
    StatusCode want;
  } qs[] = {{{0, 0}, 2, 5, 9, 7, ErrMaskSize}, {{0, 1}, 3, 5, 9, 7, ErrSize},     {{1, 1}, 3, 5, 9, 7, ErrDataType},
            {{1, 1}, 3, 1, 9, 7, ErrChannels}, {{1, 1}, 3, 1, 1, kL2, ErrMode},  {{1, 1}, 3, 1, 3, 7, ErrMode}};
  for (const Q& q : qs) {
    EXPECT_EQ(wyqiFilterBilateralGetBufferSize(kGauss, q.roi, q.k, q.type, q.ch, q.method, &sp, &b), q.want);
    intptr_t s2, b2;
    EXPECT_EQ(wyqiFilterBilateralGetBufferSize_L(kGauss, {q.roi.width, q.roi.height}, q.k, q.type, q.ch, q.method, &s2, &b2), q.want);
  }
  EXPECT_EQ(wyqiFilterBilateralInit(7, {0, 0}, 2, 5, 9, 7, 1, 1, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiFilterBilateralInit(7, {0, 1}, 2, 5, 9, 7, 1, 1, block), ErrSize);
  EXPECT_EQ(wyqiFilterBilateralInit(7, {1, 1}, 2, 5, 9, 7, 1, 1, block), ErrMaskSize);
  EXPECT_EQ(wyqiFilterBilateralInit(7, {1, 1}, 3, 5, 9, 7, 1, 1, block), ErrMode);
  EXPECT_EQ(wyqiFilterBilateralInit(kGauss, {1, 1}, 3, 5, 9, 7, 1, 1, block), ErrDataType);
  EXPECT_EQ(wyqiFilterBilateralInit(kGauss, {1, 1}, 3, 1, 9, 7, 1, 1, block), ErrChannels);
  EXPECT_EQ(wyqiFilterBilateralInit(kGauss, {1, 1}, 3, 1, 1, kL2, 1, 1, block), ErrMode);
  EXPECT_EQ(wyqiFilterBilateralInit(kGauss, {1, 1}, 3, 1, 3, kL2, 1, 1, block), StatusOk);
}

TEST(FilterBilateralSquare, FilterChecks) {
  Spec s8 = makeSpec(3, 1, 1, kL1, 1, 1, {4, 4}), s32 = makeSpec(3, 13, 1, kL1, 1, 1, {4, 4}),
       s3 = makeSpec(3, 1, 3, kL1, 1, 1, {4, 4}), f3 = makeSpec(3, 13, 3, kL1, 1, 1, {4, 4}),
       f1 = makeSpec(3, 13, 1, kL1, 1, 1, {4, 4});
  Wyq8u img[48] = {}, out[48];
  uint8_t* buf = s8.buffer.data();
  struct Case {
    const Wyq8u* s;
    Wyq8u* d;
    uint8_t* spec;
    uint8_t* b;
    Size2D roi;
    int ss, ds, word;
    StatusCode want;
  } cases[] = {
      {nullptr, out, s8.p(), buf, {0, 0}, 0, 0, 999, ErrNullPointer}, {img, nullptr, s8.p(), buf, {4, 4}, 4, 4, 1, ErrNullPointer},
      {img, out, nullptr, buf, {4, 4}, 4, 4, 1, ErrNullPointer},      {img, out, s8.p(), nullptr, {4, 4}, 4, 4, 1, ErrNullPointer},
      {img, out, s8.p(), buf, {0, 4}, 0, 0, 0x106, ErrNullPointer},   {img, out, s8.p(), buf, {0, 4}, 0, 0, 999, ErrSize},
      {img, out, s8.p(), buf, {4, 4}, 0, 0, 999, ErrStep},            {img, out, s8.p(), buf, {4, 4}, 1, 3, 999, ErrStep},
      {img, out, s8.p(), buf, {4, 4}, 1, 4, 0x100, ErrBorder},        {img, out, s8.p(), buf, {4, 4}, 1, 4, -1, ErrBorder},
      {img, out, s8.p(), buf, {4, 4}, 1, 4, 0x12, ErrBorder},         {img, out, s32.p(), buf, {4, 4}, 1, 4, 1, ErrSpecMismatch},
      {img, out, s3.p(), buf, {4, 4}, 1, 4, 1, ErrSpecMismatch},      {img, out, s8.p(), buf, {4, 4}, 4, 4, 0xF0, StatusOk},
  };
  for (const Case& c : cases) {
    std::memset(out, 0xEE, sizeof out);
    EXPECT_EQ(wyqiFilterBilateral_8u_C1R(c.s, c.ss, c.d, c.ds, c.roi, c.word, nullptr, c.spec, c.b), c.want) << c.word;
    if (c.want != StatusOk) EXPECT_EQ(out[0], 0xEE);
  }
  // Planes: a C3 spec serves, a C1 one does not; null arrays and pointers in their order.
  float fp[3][16] = {}, fo[3][16];
  const float* ps[3] = {fp[0], fp[1], fp[2]};
  float* pd[3] = {fo[0], fo[1], fo[2]};
  const int32_t st[3] = {16, 16, 16}, bad[3] = {16, 16, 12};
  EXPECT_EQ(wyqiFilterBilateral_32f_P3R(ps, st, pd, st, {4, 4}, 1, nullptr, f3.p(), buf), StatusOk);
  EXPECT_EQ(wyqiFilterBilateral_32f_P3R(ps, st, pd, st, {4, 4}, 1, nullptr, f1.p(), buf), ErrSpecMismatch);
  EXPECT_EQ(wyqiFilterBilateral_32f_P3R(ps, st, pd, bad, {4, 4}, 1, nullptr, f3.p(), buf), ErrStep);
  EXPECT_EQ(wyqiFilterBilateral_32f_P3R(ps, nullptr, pd, st, {4, 4}, 1, nullptr, f3.p(), buf), ErrNullPointer);
  const float* pn[3] = {fp[0], nullptr, fp[2]};
  EXPECT_EQ(wyqiFilterBilateral_32f_P3R(pn, st, pd, st, {0, 0}, 99, nullptr, f3.p(), buf), ErrNullPointer);
  EXPECT_EQ(wyqiFilterBilateral_32f_P3R(ps, st, pd, st, {4, 4}, 6, nullptr, f3.p(), buf), ErrNullPointer);
}

// 64f constant borders reach the routine bit for bit: a 1 x 1 region with k 3 of value 1 in a border of
// −0 gives (1 + 8 × −0) / 9; the plain forms equal the wide ones.
TEST(FilterBilateralSquare, ConstantBitsAndLongForms) {
  Spec sd = makeSpec(3, 19, 1, kL1, 1e30, 1e30, {3, 3});
  const double one = 1.0;
  double out = 0, outL = 0;
  const double zero = -0.0;
  ASSERT_EQ(wyqiFilterBilateral_64f_C1R(&one, 8, &out, 8, {1, 1}, 6, &zero, sd.p(), sd.buffer.data()), StatusOk);
  EXPECT_NEAR(out, 1.0 / 9.0, 1e-15);
  ASSERT_EQ(wyqiFilterBilateral_64f_C1R_L(&one, 8, &outL, 8, {1, 1}, 6, &zero, sd.p(), sd.buffer.data()), StatusOk);
  EXPECT_EQ(std::memcmp(&out, &outL, 8), 0);
  // The region lies inside a frame of two pixels (a 5x5 kernel's reach), which word 0x93 reads on two sides.
  const int W = 11, H = 7, FW = W + 4, FH = H + 4;
  std::vector<Wyq8u> img(size_t(FW) * FH * 3), a(size_t(W) * H * 3), b(a.size());
  fillRandom<Wyq8u>(img.data(), img.size(), 5);
  const Wyq8u* roi = img.data() + 2 * FW * 3 + 2 * 3;
  Spec s3 = makeSpec(5, 1, 3, kL2, 300, 3, {W, H});
  for (int word : {1, 3, 6, 0x93}) {
    const Wyq8u v[3] = {1, 2, 3};
    ASSERT_EQ(wyqiFilterBilateral_8u_C3R(roi, FW * 3, a.data(), W * 3, {W, H}, word, v, s3.p(), s3.buffer.data()), StatusOk);
    ASSERT_EQ(wyqiFilterBilateral_8u_C3R_L(roi, FW * 3, b.data(), W * 3, {W, H}, word, v, s3.p(), s3.buffer.data()), StatusOk);
    EXPECT_EQ(a, b) << word;
  }
}

// An in-memory frame read up to a guard page on either side, with a work buffer of the queried size.
TEST(FilterBilateralSquare, InMemoryFramesAgainstGuardPages) {
  const int W = 6, H = 5, k = 5, r = 2, FW = W + 2 * r, FH = H + 2 * r;
  Spec sp = makeSpec(k, 13, 1, kL1, 40, 2, {W, H});
  for (Guard g : {Guard::After, Guard::Before}) {
    GuardPageBlock frame(size_t(FW) * FH * 4, g), buf(sp.buffer.size(), g);
    float* f = reinterpret_cast<float*>(frame.data());
    for (int i = 0; i < FW * FH; ++i) f[i] = float(i % 13);
    std::vector<float> o(size_t(W) * H);
    EXPECT_EQ(wyqiFilterBilateral_32f_C1R(f + r * FW + r, FW * 4, o.data(), W * 4, {W, H}, 0xF0, nullptr, sp.p(), buf.data()), StatusOk);
  }
}

// The vector runs (every pixel whose window lies in memory) against the per-tap path, bit for bit: the
// frame around the region holds the replicate of its edges, so that border kind 1 (pixels within k / 2 of
// an edge through the per-tap path) and 0xF0 (every pixel through the runs) see the same windows. 8u, 32f
// and 64f, one channel, three interleaved and three planes, L1 and L2.
template <class T>
void runsAgainstPerTap(int k, int ch, int method, bool planes) {
  const int W = 19, H = 6, r = k / 2, FW = W + 2 * r, FH = H + 2 * r;
  std::vector<Wyq8u> bytes(size_t(W) * H * 3);
  fillRandom<Wyq8u>(bytes.data(), bytes.size(), 40 + k);
  // The framed image, interleaved, its frame the replicate of the region.
  std::vector<T> img(size_t(FW) * FH * ch);
  for (int y = 0; y < FH; ++y)
    for (int x = 0; x < FW; ++x)
      for (int c = 0; c < ch; ++c) {
        const int sy = std::min(std::max(y - r, 0), H - 1), sx = std::min(std::max(x - r, 0), W - 1);
        const Wyq8u b = bytes[(size_t(sy) * W + sx) * 3 + c];
        img[(size_t(y) * FW + x) * ch + c] = sizeof(T) == 1 ? T(b) : T(b * 0.375 - 7.0);
      }
  Spec sp = makeSpec(k, typeOf<T>(), ch, method, 300.0, 3.0, {W, H});
  std::vector<T> out[2];
  for (int pass = 0; pass < 2; ++pass) {
    const int word = pass ? 0xF0 : 1;
    out[pass].assign(size_t(W) * H * ch, T(0));
    StatusCode st;
    if (planes) {
      std::vector<T> src[3], dst[3];
      const T* ps[3];
      T* pd[3];
      for (int c = 0; c < 3; ++c) {
        src[c].resize(size_t(FW) * FH);
        for (size_t i = 0; i < src[c].size(); ++i) src[c][i] = img[i * 3 + c];
        dst[c].assign(size_t(W) * H, T(0));
        ps[c] = src[c].data() + r * FW + r;
        pd[c] = dst[c].data();
      }
      const int32_t ss[3] = {int32_t(FW * sizeof(T)), int32_t(FW * sizeof(T)), int32_t(FW * sizeof(T))};
      const int32_t ds[3] = {int32_t(W * sizeof(T)), int32_t(W * sizeof(T)), int32_t(W * sizeof(T))};
      if constexpr (sizeof(T) == 1) st = wyqiFilterBilateral_8u_P3R(ps, ss, pd, ds, {W, H}, word, nullptr, sp.p(), sp.buffer.data());
      else if constexpr (sizeof(T) == 4) st = wyqiFilterBilateral_32f_P3R(ps, ss, pd, ds, {W, H}, word, nullptr, sp.p(), sp.buffer.data());
      else st = wyqiFilterBilateral_64f_P3R(ps, ss, pd, ds, {W, H}, word, nullptr, sp.p(), sp.buffer.data());
      for (int c = 0; c < 3; ++c)
        for (size_t i = 0; i < dst[c].size(); ++i) out[pass][i * 3 + c] = dst[c][i];
    } else {
      const T* org = img.data() + (size_t(r) * FW + r) * ch;
      const int32_t ss = int32_t(FW * ch * sizeof(T)), ds = int32_t(W * ch * sizeof(T));
      if constexpr (sizeof(T) == 1)
        st = ch == 1 ? wyqiFilterBilateral_8u_C1R(org, ss, out[pass].data(), ds, {W, H}, word, nullptr, sp.p(), sp.buffer.data())
                     : wyqiFilterBilateral_8u_C3R(org, ss, out[pass].data(), ds, {W, H}, word, nullptr, sp.p(), sp.buffer.data());
      else if constexpr (sizeof(T) == 4)
        st = ch == 1 ? wyqiFilterBilateral_32f_C1R(org, ss, out[pass].data(), ds, {W, H}, word, nullptr, sp.p(), sp.buffer.data())
                     : wyqiFilterBilateral_32f_C3R(org, ss, out[pass].data(), ds, {W, H}, word, nullptr, sp.p(), sp.buffer.data());
      else
        st = ch == 1 ? wyqiFilterBilateral_64f_C1R(org, ss, out[pass].data(), ds, {W, H}, word, nullptr, sp.p(), sp.buffer.data())
                     : wyqiFilterBilateral_64f_C3R(org, ss, out[pass].data(), ds, {W, H}, word, nullptr, sp.p(), sp.buffer.data());
    }
    ASSERT_EQ(st, StatusOk);
  }
  for (size_t i = 0; i < out[0].size(); ++i)
    ASSERT_EQ(std::memcmp(&out[0][i], &out[1][i], sizeof(T)), 0)
        << "k " << k << " channels " << ch << " method " << method << " planes " << planes << " at pixel " << i / ch;
}

TEST(FilterBilateralSquare, RunsEqualPerTapPath) {
  for (int k : {3, 5, 7})
    for (auto [ch, method, planes] : {std::tuple{1, kL1, false}, {3, kL1, false}, {3, kL2, false}, {3, kL1, true}, {3, kL2, true}}) {
      runsAgainstPerTap<Wyq8u>(k, ch, method, planes);
      runsAgainstPerTap<float>(k, ch, method, planes);
      runsAgainstPerTap<double>(k, ch, method, planes);
    }
}

// 32f one channel, as the 8u case below: the block's pixels against the reference within rounding; in
// every other case the values are integers, so that the block weighs by a table of integer differences.
template <size_t NW>
void pairBlocks32f(const int (&widths)[NW]) {
  uint64_t seed = 700;
  for (int k : {3, 5, 7, 9, 11, 13, 15})
    for (int W : widths)
      for (int H : {1, 4, 19}) {
        if (k >= 9 && W > 65 && H > 4) continue;
        const int r = k / 2, FW = W + 2 * r, FH = H + 2 * r;
        GuardedImage<float> frame(FW, FH, FW * 4, (seed & 1) ? Guard::After : Guard::Before);
        std::vector<Wyq8u> b(size_t(FW) * FH);
        fillRandom<Wyq8u>(b.data(), b.size(), seed);
        for (int y = 0; y < FH; ++y)
          for (int x = 0; x < FW; ++x) {
            // Every other case integers (and −0), whose weights the block takes from a table by |d|.
            const float v = seed % 2 ? b[size_t(y) * FW + x] * 0.25f - 9.0f : float(b[size_t(y) * FW + x]) - 128.0f;
            frame.row(y)[x] = v == 0.0f && x % 2 ? -0.0f : v;
          }
        Spec sp = makeSpec(k, 13, 1, kL1, seed % 2 ? 30.0 : 400.0, 3.0, {W, H});
        const float* org = frame.row(r) + r;
        for (int word : {0xF0, 1}) {
          std::vector<float> out(size_t(W) * H);
          ASSERT_EQ(wyqiFilterBilateral_32f_C1R(org, FW * 4, out.data(), W * 4, {W, H}, word, nullptr, sp.p(), sp.buffer.data()), StatusOk);
          const std::string what = "32f k " + std::to_string(k) + " " + std::to_string(W) + "x" + std::to_string(H) + " word " + std::to_string(word);
          expectNear(out, reference<float>({padPlane(org, FW * 4, 1, 0, W, H, r, word, (const float*)nullptr)}, W, H, k, kL1, sp), what.c_str());
        }
        ++seed;
      }
}

// The 32f three-plane filter on the frames' planes (each region r rows and r pixels in, rows FW floats
// apart), its results interleaved into out (W·H·3).
StatusCode planes32f(const std::vector<std::unique_ptr<GuardedImage<float>>>& frames, int r, int FW, int W, int H,
                     int word, const float* value, Spec& sp, std::vector<float>& out) {
  std::vector<float> o[3];
  const float* ps[3];
  float* pd[3];
  const int32_t ss[3] = {FW * 4, FW * 4, FW * 4}, ds[3] = {W * 4, W * 4, W * 4};
  for (int c = 0; c < 3; ++c) {
    o[c].assign(size_t(W) * H, 0.0f);
    ps[c] = frames[c]->row(r) + r, pd[c] = o[c].data();
  }
  const StatusCode st = wyqiFilterBilateral_32f_P3R(ps, ss, pd, ds, {W, H}, word, value, sp.p(), sp.buffer.data());
  for (int c = 0; c < 3; ++c)
    for (size_t i = 0; i < o[c].size(); ++i) out[i * 3 + c] = o[c][i];
  return st;
}

// 32f three channels, interleaved and as three planes, L1 and L2: the block reads the window's rows as
// planes copied apart once a tile; kernels it serves and one it leaves to the runs (15), every width tail
// of two registers of lanes and a few wider, as above. Values in steps of 1/4, or in every other case
// integers (whose L1 weights the block takes from a table of integer distances); many equal differences,
// and ±0 between some neighbours (a pair's zero difference is −0 one way and +0 the other).
template <size_t NW>
void pairBlocks32f3(const int (&widths)[NW]) {
  uint64_t seed = 1700;
  for (auto [method, planar] : {std::pair{kL1, false}, {kL2, false}, {kL1, true}, {kL2, true}})
    for (int k : {3, 5, 7, 15})
      for (int W : widths)
        for (int H : {1, 4, 19}) {
          if ((k >= 7 && W > 65 && H > 4) || (k == 15 && W > 17)) continue;
          const int r = k / 2, FW = W + 2 * r, FH = H + 2 * r, C = planar ? 1 : 3;
          const Guard side = (seed & 1) ? Guard::After : Guard::Before;
          std::vector<std::unique_ptr<GuardedImage<float>>> frames;
          for (int p = 0; p < 4 - C; ++p) frames.push_back(std::make_unique<GuardedImage<float>>(FW * C, FH, FW * C * 4, side));
          std::vector<Wyq8u> b(size_t(FW) * FH * 3);
          fillRandom<Wyq8u>(b.data(), b.size(), seed);
          for (int y = 0; y < FH; ++y)
            for (int x = 0; x < FW; ++x)
              for (int c = 0; c < 3; ++c) {
                const Wyq8u u = b[(size_t(y) * FW + x) * 3 + c];
                const float v = seed % 2 ? u * 0.25f - 32.0f : float(u) - 128.0f;
                frames[planar ? c : 0]->row(y)[x * C + (planar ? 0 : c)] = v == 0.0f && (x + c) % 2 ? -0.0f : v;
              }
          Spec sp = makeSpec(k, 13, 3, method, seed % 2 ? 30.0 : 400.0, 3.0, {W, H});
          for (int word : {0xF0, 1}) {
            std::vector<float> out(size_t(W) * H * 3);
            std::vector<std::vector<float>> planes;
            if (planar) {
              for (int c = 0; c < 3; ++c)
                planes.push_back(padPlane(frames[c]->row(r) + r, FW * 4, 1, 0, W, H, r, word, (const float*)nullptr));
              ASSERT_EQ(planes32f(frames, r, FW, W, H, word, nullptr, sp, out), StatusOk);
            } else {
              const float* org = frames[0]->row(r) + r * 3;
              ASSERT_EQ(wyqiFilterBilateral_32f_C3R(org, FW * 12, out.data(), W * 12, {W, H}, word, nullptr, sp.p(), sp.buffer.data()), StatusOk);
              for (int c = 0; c < 3; ++c) planes.push_back(padPlane(org, FW * 12, 3, c, W, H, r, word, (const float*)nullptr));
            }
            const std::string what = std::string(planar ? "32f P3" : "32f C3") + (method == kL1 ? " L1" : " L2") + " k " +
                                     std::to_string(k) + " " + std::to_string(W) + "x" + std::to_string(H) + " word " +
                                     std::to_string(word);
            expectNear(out, reference<float>(planes, W, H, k, method, sp), what.c_str());
          }
          ++seed;
        }
}

// The 32f pair blocks against the per-tap runs, bit for bit: a NaN at the region's first pixel sends the
// whole region to the runs (the blocks take only finite values), and every pixel whose window does not
// reach that one (x > r or y > r, under every border rule) must come out as from the clean region through
// the block. One channel, three interleaved and three planes, L1 and L2; reals (the weights by exp) and
// integers (the L1 weights by a table of integer distances); widths 1 … 25 and heights 1 … 9, the frame
// flush against a guard page; in memory (0xF0) and each border kind, the block then covering the inside.
TEST(FilterBilateralSquare, PairBlocks32fEqualRuns) {
  uint64_t seed = 2500;
  for (auto [ch, method, planar] : {std::tuple{1, kL1, false}, {3, kL1, false}, {3, kL2, false}, {3, kL1, true}})
    for (int k : {3, 5, 15})
      for (int W = 1; W <= 25; ++W)
        for (int H = 1; H <= 9; ++H) {
          if (k == 15 && (W % 4 || H % 4)) continue;
          const int r = k / 2, FW = W + 2 * r, FH = H + 2 * r, C = planar ? 1 : ch, P = planar ? 3 : 1;
          const bool integers = seed % 2;
          std::vector<std::unique_ptr<GuardedImage<float>>> frames;
          for (int p = 0; p < P; ++p)
            frames.push_back(std::make_unique<GuardedImage<float>>(FW * C, FH, FW * C * 4, (seed & 2) ? Guard::After : Guard::Before));
          std::vector<Wyq8u> b(size_t(FW) * FH * 3);
          fillRandom<Wyq8u>(b.data(), b.size(), seed);
          for (int p = 0; p < P; ++p)
            for (int y = 0; y < FH; ++y)
              for (int i = 0; i < FW * C; ++i) {
                const Wyq8u u = b[(size_t(y) * FW * C + i) * P + p];
                frames[p]->row(y)[i] = integers ? float(u % 64) - 20.0f : float(u) * 0.3f - 17.0f;
              }
          Spec sp = makeSpec(k, 13, ch, method, integers ? 200.0 : 60.0, 2.5, {W, H});
          for (int word : {0xF0, 1, 3, 6}) {
            const float value[3] = {1.5f, -2.0f, 7.25f};
            std::vector<float> out[2];
            for (int pass = 0; pass < 2; ++pass) {
              const float keep = frames[0]->row(r)[r * C];
              if (pass) frames[0]->row(r)[r * C] = std::nanf("");
              out[pass].assign(size_t(W) * H * ch, 0.0f);
              if (planar) {
                ASSERT_EQ(planes32f(frames, r, FW, W, H, word, value, sp, out[pass]), StatusOk);
              } else {
                const auto fn = ch == 1 ? wyqiFilterBilateral_32f_C1R : wyqiFilterBilateral_32f_C3R;
                ASSERT_EQ(fn(frames[0]->row(r) + r * C, FW * C * 4, out[pass].data(), W * ch * 4, {W, H}, word, value,
                             sp.p(), sp.buffer.data()),
                          StatusOk);
              }
              frames[0]->row(r)[r * C] = keep;
            }
            for (int y = 0; y < H; ++y)
              for (int x = 0; x < W; ++x) {
                if (x <= r && y <= r) continue;
                const size_t i = (size_t(y) * W + x) * ch;
                ASSERT_EQ(std::memcmp(&out[0][i], &out[1][i], 4 * ch), 0)
                    << "channels " << ch << " method " << method << " planes " << planar << " k " << k << " " << W
                    << "x" << H << " word " << word << " at " << x << "," << y << ": " << out[0][i] << " vs " << out[1][i];
              }
          }
          ++seed;
        }
}

// 8u one channel, and three interleaved channels with the L1 norm: the pixels whose windows lie in memory
// are filtered as one block that forms the weight of each pair of pixels once and keeps it for the rows
// below, in column tiles of a kernel-dependent width (up to a few hundred pixels). Every kernel the block
// serves and two it leaves to the runs (13, 15), widths to three registers of lanes and one, and past a
// block of four registers by 0, 1 and up to 31 pixels, regions several tiles wide and as low as one row,
// the window frame flush against a guard page on either side, against the reference: in memory on every
// side (0xF0), and with border kinds, so that the block covers only the inner part. Rows whose source
// spans more than 1 MiB go as bands of 64 rows (the 64-bit builds): tall regions at a wide step cross
// band edges, the last band short.
TEST(FilterBilateralSquare, PairBlocksAgainstReference) {
  const int widths[] = {1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 23, 24, 25, 31, 33, 40, 47, 56, 63, 64, 65, 130, 301};
  pairBlocks32f(widths);
  pairBlocks32f3(widths);
  uint64_t seed = 900;
  auto check = [&](int ch, int k, int W, int H, int stepBytes) {
    const int r = k / 2, FW = W + 2 * r, FH = H + 2 * r;
    const Guard side = (seed & 1) ? Guard::After : Guard::Before;
    GuardedImage<Wyq8u> frame(FW * ch, FH, stepBytes ? stepBytes : FW * ch, side);
    for (int y = 0; y < FH; ++y) fillRandom<Wyq8u>(frame.row(y), size_t(FW) * ch, seed * 31 + y);
    if (seed % 3 == 0)  // neighbours near each other: few weights at the table's zero end
      for (int y = 0; y < FH; ++y)
        for (int x = 0; x < FW * ch; ++x) frame.row(y)[x] = Wyq8u(100 + frame.row(y)[x] % 24);
    const double vv = seed % 3 == 0 ? 40.0 : 900.0;
    Spec sp = makeSpec(k, 1, ch, kL1, vv, 3.0, {W, H});
    const Wyq8u* org = frame.row(r) + r * ch;
    const int step = stepBytes ? stepBytes : FW * ch;
    for (int word : {0xF0, 1, 0x43}) {
      std::vector<Wyq8u> out(size_t(W) * H * ch);
      const auto fn = ch == 1 ? wyqiFilterBilateral_8u_C1R : wyqiFilterBilateral_8u_C3R;
      ASSERT_EQ(fn(org, step, out.data(), W * ch, {W, H}, word, nullptr, sp.p(), sp.buffer.data()), StatusOk);
      const std::string what = "C" + std::to_string(ch) + " k " + std::to_string(k) + " " + std::to_string(W) + "x" +
                               std::to_string(H) + " word " + std::to_string(word);
      std::vector<std::vector<Wyq8u>> planes;
      for (int p = 0; p < ch; ++p) planes.push_back(padPlane(org, step, ch, p, W, H, r, word, (const Wyq8u*)nullptr));
      expectNear(out, reference<Wyq8u>(planes, W, H, k, kL1, sp), what.c_str());
    }
    ++seed;
  };
  for (int ch : {1, 3})
    for (int k : {3, 5, 7, 9, 11, 13, 15})
      for (int W : widths)
        for (int H : {1, 4, 19}) {
          if (k >= 11 && W > 33 && H > 4) continue;  // the widest kernels at the short shapes only
          if (ch == 3 && k >= 9 && W > 65) continue;
          check(ch, k, W, H, 0);
        }
  for (int ch : {1, 3})
    for (int k : {3, 5, 7})
      for (int H : {129, 150}) check(ch, k, ch == 1 ? 530 : 300, H, 12288);
}

template <class T>
using Fn1 = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, int32_t, const T*, const Wyq8u*, Wyq8u*);

TEST(FilterBilateralSquare, BuildsAgree) {
  const int W = 21, H = 9;
  std::vector<Wyq8u> img(size_t(W) * H * 3);
  fillRandom<Wyq8u>(img.data(), img.size(), 31);
  std::vector<float> fimg(img.begin(), img.end());
  std::vector<double> dimg(img.begin(), img.end());
  for (int k : {3, 5}) {
    Spec s8 = makeSpec(k, 1, 3, kL1, 500, 4, {W, H}), s32 = makeSpec(k, 13, 1, kL1, 500, 4, {W, H}),
         s64 = makeSpec(k, 19, 3, kL2, 500, 4, {W, H});
    const Wyq8u v8[3] = {9, 8, 7};
    const double v64[3] = {-0.0, 1.5, 2.5};
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiFilterBilateral_8u_C3R", img.size(), [&](Fn1<Wyq8u> f, Wyq8u* out) {
      return f(img.data(), W * 3, out, W * 3, {W, H}, 6, v8, s8.p(), s8.buffer.data());
    }));
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiFilterBilateral_32f_C1R", size_t(W) * H, [&](Fn1<float> f, float* out) {
      return f(fimg.data(), W * 12, out, W * 4, {W, H}, 3, nullptr, s32.p(), s32.buffer.data());
    }));
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiFilterBilateral_64f_C3R", dimg.size(), [&](Fn1<double> f, double* out) {
      return f(dimg.data(), W * 24, out, W * 24, {W, H}, 6, v64, s64.p(), s64.buffer.data());
    }));
  }
}

}  // namespace
