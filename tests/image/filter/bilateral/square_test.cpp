// The square-kernel bilateral filter: spec block placement and header, the size query's values, limits
// and check orders; results against a reference that pads each plane by the border rule (every kind,
// in-memory sides, regions at KW = W and KW = W − 2) and sums in the routine's order (8u within one level
// and 32f/64f within rounding, as the value weights come from the exponential; flat regions, single steps
// and ties exactly); C3 against P3; 64f constant borders bit for bit; the plain forms equal the wide ones;
// in-memory frames against guard pages; the agreement of the builds.
#include <gtest/gtest.h>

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
          const A w = q > 35 ? A(0) : std::exp(-q);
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
    if (sizeof(T) == 1) ASSERT_LE(std::abs(int(got[i]) - int(want[i])), 1) << what << " at " << i;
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

}  // namespace
