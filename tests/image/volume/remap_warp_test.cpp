// Volume remap and affine warp: the checks in order with the destination untouched; the one-plane
// hand-overs; the point rules bit for bit against a scalar model written from their definitions, on
// hand-made map rows; the block and plane-pointer layouts and signed steps agreeing; the warp against a
// per-voxel reference (inverse in long double); the transform tests (permutations accepted, parallel rows
// and small determinants refused); small-volume reductions; build agreement.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

// ---- a volume held as one block, with its plane pointers ------------------------------------------------

template <class T>
struct Vol {
  int w, h, d, step;  // step in bytes, plane step = h·step
  std::vector<uint8_t> mem;
  std::vector<const T*> planes;
  Vol(int w_, int h_, int d_, int pad = 3) : w(w_), h(h_), d(d_), step(int((w_ + pad) * sizeof(T))) {
    mem.assign(size_t(step) * h * d, 0);
    for (int z = 0; z < d; ++z) planes.push_back(reinterpret_cast<const T*>(mem.data() + size_t(z) * h * step));
  }
  int planeStep() const { return h * step; }
  T* data() { return reinterpret_cast<T*>(mem.data()); }
  T at(int x, int y, int z) const {
    T v;
    std::memcpy(&v, mem.data() + size_t(z) * h * step + size_t(y) * step + size_t(x) * sizeof(T), sizeof v);
    return v;
  }
  void set(int x, int y, int z, T v) {
    std::memcpy(mem.data() + size_t(z) * h * step + size_t(y) * step + size_t(x) * sizeof(T), &v, sizeof v);
  }
  T* const* mutablePlanes() { return const_cast<T* const*>(planes.data()); }
};

template <class T>
void fillRandom(Vol<T>& v, unsigned seed) {
  std::mt19937 rng(seed);
  for (int z = 0; z < v.d; ++z)
    for (int y = 0; y < v.h; ++y)
      for (int x = 0; x < v.w; ++x)
        v.set(x, y, z, std::is_same_v<T, float> ? T(float(rng() % 40000) / 64.0f) : T(rng() % (sizeof(T) == 1 ? 256 : 65536)));
}

// ---- scalar model of the point rules --------------------------------------------------------------------

struct Box {
  int x0, x1, y0, y1, z0, z1;
};

long double kernelAt(int table, long double d) {
  if (d >= 2) return 0;
  const long double d2 = d * d, d3 = d2 * d;
  if (d < 1) {
    switch (table) {
      case 0: return (d3 - 2 * d2 - d + 2) / 2;
      case 1: return (3 * d3 - 6 * d2 + 4) / 6;
      case 2: return (3 * d3 - 5 * d2 + 2) / 2;
      default: return (5.7L * d3 - 10.2L * d2 + 5) / 6;
    }
  }
  switch (table) {
    case 0: return (-d3 + 6 * d2 - 11 * d + 6) / 6;
    case 1: return (-d3 + 6 * d2 - 12 * d + 8) / 6;
    case 2: return (-d3 + 5 * d2 - 8 * d + 4) / 2;
    default: return (-2.3L * d3 + 12 * d2 - 20.4L * d + 11.2L) / 6;
  }
}
// The tables: the single nearest to K(i/100).
const std::vector<float>& table(int t) {
  static std::vector<float> tb[4];
  if (tb[t].empty())
    for (int i = 0; i < 208; ++i) tb[t].push_back(i <= 200 ? float(kernelAt(t, i / 100.0L)) : 0.0f);
  return tb[t];
}

template <class T, class P>
bool modelPoint(const Vol<T>& s, const Box& b, int kind, P x, P y, P z, T* out) {
  if (!(x >= P(b.x0) && x <= P(b.x1) && y >= P(b.y0) && y <= P(b.y1) && z >= P(b.z0) && z <= P(b.z1))) return false;
  auto frac = [](P v, int i) -> float {
    if constexpr (std::is_same_v<P, float>) return v - float(i);
    return float(v) - float(i);
  };
  if (kind == 1) {
    *out = s.at(int(std::nearbyint(double(x))), int(std::nearbyint(double(y))), int(std::nearbyint(double(z))));
    return true;
  }
  const int ix = int(x), iy = int(y), iz = int(z);
  if (kind == 2) {
    int i[3] = {ix, iy, iz};
    const int m[3] = {b.x1, b.y1, b.z1};
    for (int a = 0; a < 3; ++a)
      if (i[a] == m[a]) --i[a];
    const float f[3] = {frac(x, i[0]), frac(y, i[1]), frac(z, i[2])};
    auto v = [&](int a, int bb, int c) {
      return float(s.at(std::max(i[0] + a, 0), std::max(i[1] + bb, 0), std::max(i[2] + c, 0)));
    };
    float bz[2];
    for (int c = 0; c < 2; ++c) {
      float by[2];
      for (int r = 0; r < 2; ++r) by[r] = v(0, r, c) * (1.0f - f[0]) + v(1, r, c) * f[0];
      bz[c] = by[0] * (1.0f - f[1]) + by[1] * f[1];
    }
    const float r = bz[0] * (1.0f - f[2]) + bz[1] * f[2];
    *out = std::is_same_v<T, float> ? T(r) : T(std::nearbyint(r));
    return true;
  }
  const std::vector<float>& tb = table(kind - 4);
  auto weights = [&](float f, float* w) {
    for (int k = 0; k < 4; ++k) {
      float dd = std::fabs(float(k - 1) - f);
      dd = std::min(dd, 2.0f);
      const float p = 100.0f * dd;
      const int j = int(p);
      w[k] = tb[j] + (p - float(j)) * (tb[j + 1] - tb[j]);
    }
  };
  auto taps = [](int i, int m, int* t) {
    if (i <= 0) return t[0] = 0, t[1] = 0, t[2] = 1, t[3] = 2, false;
    if (i == m - 1) return t[0] = i - 1, t[1] = i, t[2] = i + 1, t[3] = i + 1, false;
    if (i >= m) return t[0] = i - 1, t[1] = i, t[2] = i, t[3] = i, false;
    return t[0] = i - 1, t[1] = i, t[2] = i + 1, t[3] = i + 2, true;
  };
  float wx[4], wy[4], wz[4];
  weights(frac(x, ix), wx), weights(frac(y, iy), wy), weights(frac(z, iz), wz);
  int tx[4], ty[4], tz[4];
  const bool a = taps(ix, b.x1, tx), bb = taps(iy, b.y1, ty), c = taps(iz, b.z1, tz);
  if (a && bb && c) {
    float P4[4];
    for (int p = 0; p < 4; ++p) {
      float r[4];
      for (int q = 0; q < 4; ++q) {
        float e[4];
        for (int k = 0; k < 4; ++k) e[k] = float(s.at(tx[k], ty[q], tz[p]));
        r[q] = (e[0] * wx[0] + e[1] * wx[1]) + (e[2] * wx[2] + e[3] * wx[3]);
      }
      P4[p] = (r[0] * wy[0] + r[1] * wy[1]) + (r[2] * wy[2] + r[3] * wy[3]);
    }
    const float sum = (P4[0] * wz[0] + P4[2] * wz[2]) + (P4[1] * wz[1] + P4[3] * wz[3]);
    if constexpr (std::is_same_v<T, float>)
      *out = sum;
    else
      *out = T(std::clamp(double(std::nearbyint(sum)), 0.0, double(std::numeric_limits<T>::max())));
    return true;
  }
  float sum = 0;
  for (int p = 0; p < 4; ++p) {
    float pl = 0;
    for (int q = 0; q < 4; ++q) {
      float r = 0;
      for (int k = 0; k < 4; ++k) r = k ? r + float(s.at(tx[k], ty[q], tz[p])) * wx[k] : float(s.at(tx[k], ty[q], tz[p])) * wx[k];
      pl = q ? pl + r * wy[q] : r * wy[q];
    }
    sum = p ? sum + pl * wz[p] : pl * wz[p];
  }
  if constexpr (std::is_same_v<T, float>)
    *out = sum;
  else
    *out = T(std::clamp(std::trunc(double(sum) + 0.5000001), 0.0, double(std::numeric_limits<T>::max())));
  return true;
}

template <class T>
using RemapV = decltype(&wyqrRemap_8u_C1V);
template <class T>
auto remapV() {
  if constexpr (std::is_same_v<T, uint8_t>) return wyqrRemap_8u_C1V;
  else if constexpr (std::is_same_v<T, uint16_t>) return wyqrRemap_16u_C1V;
  else return wyqrRemap_32f_C1V;
}
template <class T>
auto remapPV() {
  if constexpr (std::is_same_v<T, uint8_t>) return wyqrRemap_8u_C1PV;
  else if constexpr (std::is_same_v<T, uint16_t>) return wyqrRemap_16u_C1PV;
  else return wyqrRemap_32f_C1PV;
}
template <class T>
auto warpV() {
  if constexpr (std::is_same_v<T, uint8_t>) return wyqrWarpAffine_8u_C1V;
  else if constexpr (std::is_same_v<T, uint16_t>) return wyqrWarpAffine_16u_C1V;
  else return wyqrWarpAffine_32f_C1V;
}
template <class T>
auto warpPV() {
  if constexpr (std::is_same_v<T, uint8_t>) return wyqrWarpAffine_8u_C1PV;
  else if constexpr (std::is_same_v<T, uint16_t>) return wyqrWarpAffine_16u_C1PV;
  else return wyqrWarpAffine_32f_C1PV;
}

TEST(VolumeRemap, CubicKernelsAtAnInteger) {
  // A volume varying along x only (x²): at an interior integer C0 and C2 give the voxel, C1 (1, 4, 1)/6 and
  // C3 (1, 10, 1)/12 of the neighbours (the weights of y and z sum to 1).
  Vol<float> s(8, 6, 6);
  for (int z = 0; z < 6; ++z)
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) s.set(x, y, z, float(x * x));
  const float xs[1] = {3}, ys[1] = {2}, zs[1] = {2};
  const double want[4] = {9, (4 + 4 * 9 + 16) / 6.0, 9, (4 + 10 * 9 + 16) / 12.0};
  for (int code = 4; code <= 7; ++code) {
    float out = -1;
    ASSERT_EQ(wyqrRemap_32f_C1V(s.data(), {8, 6, 6}, s.step, s.planeStep(), {0, 0, 0, 8, 6, 6}, xs, ys, zs, 4, 4, &out,
                                4, 4, {1, 1, 1}, code),
              StatusOk);
    EXPECT_NEAR(out, want[code - 4], 2e-5) << code;
  }
}

TEST(VolumeRemap, ChecksInOrderLeaveTheDestination) {
  Vol<uint8_t> s(6, 5, 4);
  std::vector<float> map(6 * 5 * 4, 1.0f);
  std::vector<uint8_t> dst(6 * 5 * 4, 0xEE);
  const float* m = map.data();
  struct Case {
    const char* what;
    Size3D sv;
    Box3D voi;
    int32_t code, step;
    bool nullMap;
    StatusCode want;
  } cases[] = {
      {"null map", {6, 5, 4}, {0, 0, 0, 6, 5, 4}, 2, 6, true, ErrNullPointer},
      {"size", {6, 0, 4}, {0, 0, 0, 6, 5, 4}, 2, 6, false, ErrSize},
      {"box depth", {6, 5, 4}, {0, 0, 0, 6, 5, 0}, 2, 6, false, ErrSize},
      {"code 0", {6, 5, 4}, {0, 0, 0, 6, 5, 4}, 0, 6, false, ErrInterpolation},
      {"code 3", {6, 5, 4}, {0, 0, 0, 6, 5, 4}, 3, 6, false, ErrInterpolation},
      {"code 8", {6, 5, 4}, {0, 0, 0, 6, 5, 4}, 8, 6, false, ErrInterpolation},
      {"flag bit", {6, 5, 4}, {0, 0, 0, 6, 5, 4}, int32_t(0x80000002u), 6, false, ErrInterpolation},
      {"one plane: code 5", {6, 5, 1}, {0, 0, 0, 6, 5, 1}, 5, 6, false, ErrInterpolation},
      {"one plane: origin outside is +29", {6, 5, 1}, {6, 0, 0, 6, 5, 1}, 2, 6, false, WarnSrcRoiOutside},
      {"one plane: zero step", {6, 5, 1}, {0, 0, 0, 6, 5, 1}, 2, 0, false, ErrStep},
      {"box past the depth", {6, 5, 2}, {0, 0, 2, 6, 5, 1}, 2, 6, false, WarnSrcVoiOutside},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(wyqrRemap_8u_C1V(s.data(), k.sv, k.step, s.planeStep(), k.voi, m, m, k.nullMap ? nullptr : m, 24, 120,
                               dst.data(), 6, 30, {6, 5, 4}, k.code),
              k.want)
        << k.what;
    for (uint8_t v : dst) ASSERT_EQ(v, 0xEE) << k.what;
  }
}

// Hand-made positions through the remap, bit for bit against the model, for every type and kind.
template <class T>
void pointTable() {
  Vol<T> s(9, 7, 6);
  fillRandom(s, 5);
  if constexpr (!std::is_same_v<T, float>) {
    // A step for the overshoot: 0 up to column 4, the maximum from 5 on.
    for (int z = 0; z < 6; ++z)
      for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) s.set(x, 5, z, x < 5 ? T(0) : std::numeric_limits<T>::max());
  }
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const float beyond = std::nextafter(8.0f, 9.0f);
  const struct {
    const char* what;
    Box box;
    float x, y, z;
  } pts[] = {
      {"integral", {0, 8, 0, 6, 0, 5}, 3, 2, 2},
      {"halves", {0, 8, 0, 6, 0, 5}, 2.5f, 3.5f, 1.5f},
      {"fractions", {0, 8, 0, 6, 0, 5}, 4.3f, 2.71f, 3.1f},
      {"upper bounds exactly", {0, 8, 0, 6, 0, 5}, 8, 6, 5},
      {"just past xMax", {0, 8, 0, 6, 0, 5}, beyond, 2, 2},
      {"first voxel", {0, 8, 0, 6, 0, 5}, 0.4f, 0, 0.2f},
      {"near the last index", {0, 8, 0, 6, 0, 5}, 7.6f, 5.5f, 4.4f},
      {"the overshoot row", {0, 8, 0, 6, 0, 5}, 4.5f, 5, 2},
      {"box from 5 reads column 4", {5, 8, 1, 6, 1, 5}, 5.3f, 3.2f, 2.6f},
      {"box one voxel thick at 0", {0, 0, 0, 6, 0, 0}, 0, 3.3f, 0},
      {"box one voxel thick at 4", {4, 4, 2, 2, 0, 5}, 4, 2, 3.7f},
      {"negative", {0, 8, 0, 6, 0, 5}, -0.25f, 2, 2},
      {"infinite", {0, 8, 0, 6, 0, 5}, 2, inf, 2},
      {"NaN", {0, 8, 0, 6, 0, 5}, 2, 2, nan},
  };
  for (const auto& p : pts)
    for (int code : {1, 2, 4, 5, 6, 7}) {
      T out = T(3), want = T(3);
      const Box3D voi = {p.box.x0, p.box.y0, p.box.z0, p.box.x1 - p.box.x0 + 1, p.box.y1 - p.box.y0 + 1,
                         p.box.z1 - p.box.z0 + 1};
      ASSERT_EQ(remapV<T>()(s.data(), {9, 7, 6}, s.step, s.planeStep(), voi, &p.x, &p.y, &p.z, 4, 4, &out, 4, 4,
                            {1, 1, 1}, code),
                StatusOk);
      modelPoint(s, p.box, code, p.x, p.y, p.z, &want);
      if constexpr (std::is_same_v<T, float>)
        ASSERT_EQ(std::memcmp(&out, &want, 4), 0) << p.what << " code " << code << ": " << out << " vs " << want;
      else
        ASSERT_EQ(out, want) << p.what << " code " << code;
    }
}
TEST(VolumeRemap, PointRulesAgainstTheModel8u) { pointTable<uint8_t>(); }
TEST(VolumeRemap, PointRulesAgainstTheModel16u) { pointTable<uint16_t>(); }
TEST(VolumeRemap, PointRulesAgainstTheModel32f) { pointTable<float>(); }

// Rows taken a register of points at a time (nearest, trilinear, and the cubics' interior and edge groups):
// every row length 1 … 25 (three groups of the widest register and one), points inside the box drawn from
// ties of both parities, fractions, the bounds and −0.0, and in every other row one coordinate outside (just
// past a bound, infinities, NaN, far out), on the whole volume and an inset box, in every rounding mode, the
// source and the map rows flush against a no-access page on either side; bit for bit against the model
// (nearest: the nearest voxel, halves to even, in any mode; trilinear and cubic: the arithmetic and the
// integer result in the caller's mode), voxels of refused points untouched.
template <class T>
void remapRows() {
  const int w = 9, h = 7, d = 6;
  Vol<T> s(w, h, d, 0);
  fillRandom(s, 41);
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const int saved = std::fegetround();
  std::mt19937 rng(9);
  // A coordinate inside lo … hi, or outside it.
  auto inside = [&](int lo, int hi) {
    const float f = float(lo), g = float(hi);
    const float c[] = {f, g, f + 0.5f, f + 1.5f, g - 0.5f, g - 1.5f, f + 0.49999994f, g - 0.50000006f,
                       lo == 0 ? -0.0f : f, f + (g - f) * float(rng() % 1000) / 1000.0f};
    const float v = c[rng() % (sizeof c / sizeof c[0])];
    return v < f ? f : v > g ? g : v;
  };
  auto outside = [&](int lo, int hi) {
    const float c[] = {std::nextafter(float(hi), inf), float(lo) - 0.25f, inf, -inf, nan, 1e30f, -1e30f};
    return c[rng() % (sizeof c / sizeof c[0])];
  };
  GuardedArena src(s.mem.size()), xa(4 * 32), ya(4 * 32), za(4 * 32);
  int row = 0;
  for (int code : {1, 2, 4, 5, 6, 7})
    for (const Box box : {Box{0, 8, 0, 6, 0, 5}, Box{2, 6, 1, 5, 1, 4}})
      for (int n = 1; n <= 25; ++n)
        for (Guard g : {Guard::After, Guard::Before}) {
          std::vector<float> xs(n), ys(n), zs(n);
          for (int i = 0; i < n; ++i)
            xs[i] = inside(box.x0, box.x1), ys[i] = inside(box.y0, box.y1), zs[i] = inside(box.z0, box.z1);
          if (++row % 2 == 0) {
            const int i = int(rng() % n), axis = int(rng() % 3);
            (axis == 0 ? xs : axis == 1 ? ys : zs)[i] =
                axis == 0 ? outside(box.x0, box.x1) : axis == 1 ? outside(box.y0, box.y1) : outside(box.z0, box.z1);
          }
          const T* sv = reinterpret_cast<const T*>(src.place(s.mem, g));
          const float* px = xa.place(xs, g);
          const float* py = ya.place(ys, g);
          const float* pz = za.place(zs, g);
          const Box3D voi = {box.x0, box.y0, box.z0, box.x1 - box.x0 + 1, box.y1 - box.y0 + 1, box.z1 - box.z0 + 1};
          for (int mode : {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO}) {
            std::vector<T> out(n, T(7)), want(n, T(7));
            guardNote("remap rows: code %d, %d points, guard %d, rounding %d", code, n, int(g), mode);
            // The nearest model rounds in the default mode; the others in the caller's.
            if (code != 1) std::fesetround(mode);
            for (int i = 0; i < n; ++i) modelPoint(s, box, code, xs[i], ys[i], zs[i], &want[i]);
            std::fesetround(mode);
            const StatusCode st = remapV<T>()(sv, {w, h, d}, s.step, s.planeStep(), voi, px, py, pz, n * 4, n * 4,
                                              out.data(), n * int(sizeof(T)), n * int(sizeof(T)), {n, 1, 1}, code);
            std::fesetround(saved);
            ASSERT_EQ(st, StatusOk);
            for (int i = 0; i < n; ++i)
              ASSERT_EQ(std::memcmp(&out[i], &want[i], sizeof(T)), 0)
                  << "code " << code << ", " << n << " points, point " << i << " at " << xs[i] << ", " << ys[i]
                  << ", " << zs[i] << ", rounding " << mode << ", box from " << box.x0;
          }
        }
}
TEST(VolumeRemap, RowsOfEveryLength) {
  remapRows<uint8_t>();
  remapRows<uint16_t>();
  remapRows<float>();
}

// 32f cubic results that are NaN (NaN voxels of several payloads, infinities) are the point loop's, NaN
// payloads included, in both layouts: against the same call with the divide-by-zero exception unmasked
// (no remap divides), which keeps the points in order and so runs the point loop.
TEST(VolumeRemap, CubicNaNResultsAreThePointLoops) {
  const int W = 11, H = 9, D = 7, DW = 29, DH = 5, DD = 3;
  Vol<float> s(W, H, D);
  fillRandom(s, 52);
  std::mt19937 rng(53);
  const float inf = std::numeric_limits<float>::infinity();
  for (int k = 0; k < 6; ++k) {
    uint32_t bits = 0x7FC00000u | (rng() & 0x3FFFFFu) | (k & 1 ? 0x80000000u : 0u);
    float nan;
    std::memcpy(&nan, &bits, 4);
    s.set(int(rng() % W), int(rng() % H), int(rng() % D), nan);
  }
  s.set(5, 4, 3, inf), s.set(6, 4, 3, -inf);
  std::vector<float> mx(size_t(DW) * DH * DD), my(mx.size()), mz(mx.size());
  for (size_t i = 0; i < mx.size(); ++i)
    mx[i] = float(rng() % (W * 100)) / 100.0f, my[i] = float(rng() % (H * 100)) / 100.0f,
    mz[i] = float(rng() % (D * 100)) / 100.0f;
  std::vector<const float*> px, py, pz;
  for (int k = 0; k < DD; ++k)
    px.push_back(&mx[size_t(k) * DW * DH]), py.push_back(&my[size_t(k) * DW * DH]),
        pz.push_back(&mz[size_t(k) * DW * DH]);
  const unsigned saved = _mm_getcsr();
  int nans = 0;
  for (int code : {4, 5, 6, 7})
    for (bool planes : {false, true}) {
      std::vector<float> out[2];
      for (int inOrder : {0, 1}) {
        out[inOrder].assign(mx.size(), -1.0f);
        std::vector<float*> pd;
        for (int k = 0; k < DD; ++k) pd.push_back(&out[inOrder][size_t(k) * DW * DH]);
        _mm_setcsr(inOrder ? saved & ~0x0200u : saved);
        const StatusCode st =
            planes ? wyqrRemap_32f_C1PV(s.planes.data(), {W, H, D}, s.step, {0, 0, 0, W, H, D}, px.data(), py.data(),
                                        pz.data(), DW * 4, pd.data(), DW * 4, {DW, DH, DD}, code)
                   : wyqrRemap_32f_C1V(s.data(), {W, H, D}, s.step, s.planeStep(), {0, 0, 0, W, H, D}, mx.data(),
                                       my.data(), mz.data(), DW * 4, DW * DH * 4, out[inOrder].data(), DW * 4,
                                       DW * DH * 4, {DW, DH, DD}, code);
        _mm_setcsr(saved);
        ASSERT_EQ(st, StatusOk);
      }
      EXPECT_EQ(std::memcmp(out[0].data(), out[1].data(), out[0].size() * 4), 0) << code << " planes " << planes;
      for (float v : out[0]) nans += v != v;
    }
  EXPECT_GT(nans, 100) << "rows meeting NaNs";
}

// A destination that overlaps what the call reads takes the points in order: the 32f cubic remap writing
// into its own x map one element on, so that each result is the next point's x.
TEST(VolumeRemap, OverlappingDestinationTakesThePointsInOrder) {
  const int W = 12, H = 9, D = 7, n = 40;
  Vol<float> s(W, H, D);
  std::mt19937 rng(54);
  for (int z = 0; z < D; ++z)
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) s.set(x, y, z, 1.5f + float(rng() % 800) / 100.0f);
  std::vector<float> ys(n), zs(n), mem(n + 1);
  for (int i = 0; i < n; ++i) ys[i] = 1.2f + float(rng() % 500) / 100.0f, zs[i] = 1.1f + float(rng() % 300) / 100.0f;
  for (int code : {4, 6}) {
    mem[0] = 4.3f;
    for (int i = 1; i <= n; ++i) mem[i] = float(i % 7) + 2.25f;
    std::vector<float> want = mem;
    for (int i = 0; i < n; ++i)
      modelPoint(s, Box{0, W - 1, 0, H - 1, 0, D - 1}, code, want[i], ys[i], zs[i], &want[i + 1]);
    ASSERT_EQ(wyqrRemap_32f_C1V(s.data(), {W, H, D}, s.step, s.planeStep(), {0, 0, 0, W, H, D}, mem.data(), ys.data(),
                                zs.data(), 4 * n, 4 * n, mem.data() + 1, 4 * n, 4 * n, {n, 1, 1}, code),
              StatusOk);
    EXPECT_EQ(std::memcmp(mem.data(), want.data(), mem.size() * 4), 0) << code;
  }
}

// The warp's nearest voxel at exact halves: destination x reads x + 0.5 (y and z as they are), which is x
// for even x and x + 1 for odd x, in every rounding mode (the transform maps source to destination).
TEST(VolumeWarp, NearestHalvesGoToEven) {
  Vol<uint8_t> s(26, 3, 3);
  fillRandom(s, 43);
  const double shift[3][4] = {{1, 0, 0, -0.5}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  const unsigned saved = _mm_getcsr();
  for (unsigned rc : {0x0000u, 0x2000u, 0x4000u, 0x6000u}) {
    std::vector<uint8_t> out(26 * 3 * 3, 0);
    _mm_setcsr((saved & ~0x6000u) | rc);
    const StatusCode st = wyqrWarpAffine_8u_C1V(s.data(), {26, 3, 3}, s.step, s.planeStep(), {0, 0, 0, 26, 3, 3},
                                                out.data(), 26, 78, {0, 0, 0, 25, 3, 3}, shift, 1, nullptr);
    _mm_setcsr(saved);
    ASSERT_EQ(st, StatusOk);
    for (int z = 0; z < 3; ++z)
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 25; ++x)
          ASSERT_EQ(out[z * 78 + y * 26 + x], s.at(x + (x & 1), y, z)) << "x " << x << " rounding " << rc;
  }
}

TEST(VolumeRemap, EdgeAndInteriorRoundingDiffer) {
  // C1 at index 0 along x weighs columns 0 and 1 by 5/6 and 1/6: with 0 and 15 the sum is 2.5 (just above in
  // single precision) at an edge, stored 3; 32f keeps the fraction.
  Vol<uint8_t> s(6, 6, 6);
  for (int z = 0; z < 6; ++z)
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) s.set(x, y, z, x == 1 ? 15 : 0);
  const float xs = 0, ys = 2, zs = 2;
  uint8_t out = 0;
  ASSERT_EQ(wyqrRemap_8u_C1V(s.data(), {6, 6, 6}, s.step, s.planeStep(), {0, 0, 0, 6, 6, 6}, &xs, &ys, &zs, 4, 4,
                             &out, 4, 4, {1, 1, 1}, 5),
            StatusOk);
  EXPECT_EQ(out, 3) << "15/6 = 2.5 at an edge rounds up";
  Vol<float> f(6, 6, 6);
  for (int z = 0; z < 6; ++z)
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) f.set(x, y, z, x == 1 ? 103.5f : 0.0f);
  float fo = 0;
  ASSERT_EQ(wyqrRemap_32f_C1V(f.data(), {6, 6, 6}, f.step, f.planeStep(), {0, 0, 0, 6, 6, 6}, &xs, &ys, &zs, 4, 4,
                              &fo, 4, 4, {1, 1, 1}, 5),
            StatusOk);
  EXPECT_NEAR(fo, 103.5 / 6, 1e-4) << "the fraction is kept";
}

// Whole remaps: the block and plane-pointer layouts, and negative steps, give the same destination. The
// large form's clipped source box passes 8 MiB and its maps turn the destination rows across the box
// (jittered; every eighth point drawn at random), where trilinear calls go row by row with the source
// prefetched ahead of the walk; its rows are 3 or 4 registers of the widest build and a few points long.
struct LayoutCase {
  int w, h, d, dw, dh, dd;
  bool rotated;
};
template <class T>
void layoutsAgree(const LayoutCase& lc) {
  const int W = lc.w, H = lc.h, D = lc.d, DW = lc.dw, DH = lc.dh, DD = lc.dd;
  Vol<T> s(W, H, D);
  fillRandom(s, 8);
  std::mt19937 rng(2);
  std::vector<float> mx(size_t(DW) * DH * DD), my(mx.size()), mz(mx.size());
  const double a = 0.35, cs = std::cos(a), sn = std::sin(a);
  for (size_t i = 0; i < mx.size(); ++i) {
    const int l = int(i % DW), j = int(i / DW % DH), k = int(i / (size_t(DW) * DH));
    if (lc.rotated && i % 8 != 3) {
      const double u = l * double(W) / DW - W / 2.0, v = j * double(H) / DH - H / 2.0;
      mx[i] = float(W / 2.0 + cs * u - sn * v + double(rng() % 100) / 400);
      my[i] = float(H / 2.0 + sn * u + cs * v + double(rng() % 100) / 400);
      mz[i] = float(k * (D - 1.0) / DD + double(rng() % 100) / 100);
    } else {
      mx[i] = float(rng() % (W * 100 + 100)) / 100.0f - 0.5f, my[i] = float(rng() % (H * 100 + 50)) / 100.0f - 0.3f,
      mz[i] = float(rng() % (D * 100 + 20)) / 100.0f - 0.2f;
    }
  }
  std::vector<const float*> px, py, pz;
  for (int k = 0; k < DD; ++k)
    px.push_back(&mx[size_t(k) * DW * DH]), py.push_back(&my[size_t(k) * DW * DH]),
        pz.push_back(&mz[size_t(k) * DW * DH]);
  // The same source with planes and rows stored last to first.
  Vol<T> r(W, H, D);
  for (int z = 0; z < D; ++z)
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) r.set(x, H - 1 - y, D - 1 - z, s.at(x, y, z));
  const T* rOrigin =
      reinterpret_cast<const T*>(r.mem.data() + size_t(D - 1) * r.planeStep() + size_t(H - 1) * r.step);
  const int rowBytes = DW * int(sizeof(T)), planeBytes = DW * DH * int(sizeof(T));
  for (int code : {1, 2, 4, 5, 6, 7}) {
    std::vector<T> a(size_t(DW) * DH * DD, T(9)), b = a, c = a;
    std::vector<T*> pb;
    for (int k = 0; k < DD; ++k) pb.push_back(&b[size_t(k) * DW * DH]);
    const Box3D voi = {1, 0, 1, W - 1, H - 1, D + 4};
    ASSERT_EQ(remapV<T>()(s.data(), {W, H, D}, s.step, s.planeStep(), voi, mx.data(), my.data(), mz.data(), DW * 4,
                          DW * DH * 4, a.data(), rowBytes, planeBytes, {DW, DH, DD}, code),
              StatusOk);
    ASSERT_EQ(remapPV<T>()(s.planes.data(), {W, H, D}, s.step, voi, px.data(), py.data(), pz.data(), DW * 4,
                           pb.data(), rowBytes, {DW, DH, DD}, code),
              StatusOk);
    ASSERT_EQ(remapV<T>()(rOrigin, {W, H, D}, -r.step, -r.planeStep(), voi, mx.data(), my.data(), mz.data(), DW * 4,
                          DW * DH * 4, c.data(), rowBytes, planeBytes, {DW, DH, DD}, code),
              StatusOk);
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(T)), 0) << code;
    EXPECT_EQ(std::memcmp(a.data(), c.data(), a.size() * sizeof(T)), 0) << code;
    // And each voxel is the model's (the box clipped to x 1 … W − 1, y 0 … H − 2, z 1 … D − 1).
    for (int k = 0; k < DD; ++k)
      for (int j = 0; j < DH; ++j)
        for (int i = 0; i < DW; ++i) {
          const size_t n = (size_t(k) * DH + j) * DW + i;
          T want = T(9);
          modelPoint(s, Box{1, W - 1, 0, H - 2, 1, D - 1}, code, mx[n], my[n], mz[n], &want);
          ASSERT_EQ(std::memcmp(&a[n], &want, sizeof(T)), 0) << code << " at " << i << "," << j << "," << k;
        }
  }
}
constexpr LayoutCase kSmallLayouts{7, 6, 5, 9, 4, 3, false};
// Boxes of 8.4-8.8 MiB once clipped by one voxel on three sides.
template <class T>
constexpr LayoutCase kLargeLayouts = sizeof(T) == 1   ? LayoutCase{256, 256, 136, 33, 40, 3, true}
                                     : sizeof(T) == 2 ? LayoutCase{256, 200, 88, 25, 44, 3, true}
                                                      : LayoutCase{160, 160, 88, 29, 36, 3, true};
TEST(VolumeRemap, LayoutsAndSignedStepsAgree8u) {
  layoutsAgree<uint8_t>(kSmallLayouts);
  layoutsAgree<uint8_t>(kLargeLayouts<uint8_t>);
}
TEST(VolumeRemap, LayoutsAndSignedStepsAgree16u) {
  layoutsAgree<uint16_t>(kSmallLayouts);
  layoutsAgree<uint16_t>(kLargeLayouts<uint16_t>);
}
TEST(VolumeRemap, LayoutsAndSignedStepsAgree32f) {
  layoutsAgree<float>(kSmallLayouts);
  layoutsAgree<float>(kLargeLayouts<float>);
}

TEST(VolumeRemap, SmallVolumesReduceTheKind) {
  // 3 wide: cubic runs trilinear; 1 wide: every code runs nearest.
  Vol<uint16_t> s(3, 6, 6);
  fillRandom(s, 4);
  const float xs[3] = {1.3f, 0.6f, 2.0f}, ys[3] = {2.2f, 4.7f, 1.1f}, zs[3] = {3.4f, 0.5f, 4.9f};
  std::vector<uint16_t> lin(3), cub(3);
  ASSERT_EQ(wyqrRemap_16u_C1V(s.data(), {3, 6, 6}, s.step, s.planeStep(), {0, 0, 0, 3, 6, 6}, xs, ys, zs, 12, 12,
                              lin.data(), 6, 6, {3, 1, 1}, 2),
            StatusOk);
  ASSERT_EQ(wyqrRemap_16u_C1V(s.data(), {3, 6, 6}, s.step, s.planeStep(), {0, 0, 0, 3, 6, 6}, xs, ys, zs, 12, 12,
                              cub.data(), 6, 6, {3, 1, 1}, 6),
            StatusOk);
  EXPECT_EQ(lin, cub);
  Vol<uint16_t> t(1, 6, 6);
  fillRandom(t, 6);
  const float x0[3] = {0, 0, 0};
  std::vector<uint16_t> nn(3), any(3);
  for (int code : {1, 2, 4}) {
    ASSERT_EQ(wyqrRemap_16u_C1V(t.data(), {1, 6, 6}, t.step, t.planeStep(), {0, 0, 0, 1, 6, 6}, x0, ys, zs, 12, 12,
                                code == 1 ? nn.data() : any.data(), 6, 6, {3, 1, 1}, code),
              StatusOk);
    if (code != 1) EXPECT_EQ(any, nn) << code;
  }
}

TEST(VolumeRemap, OnePlaneGoesToTheTwoDimensionalRemap) {
  Vol<float> s(8, 7, 1);
  fillRandom(s, 3);
  const int DW = 5, DH = 4;
  std::vector<float> mx(DW * DH * 3), my(mx.size()), mz(mx.size(), 0.0f);
  for (size_t i = 0; i < mx.size(); ++i) mx[i] = float(i % 7) * 0.9f + 0.2f, my[i] = float(i % 5) * 1.1f + 0.3f;
  std::vector<float> dst(DW * DH * 3, -1.0f), plane(DW * DH, -1.0f);
  ASSERT_EQ(wyqrRemap_32f_C1V(s.data(), {8, 7, 1}, s.step, s.planeStep(), {0, 0, 0, 8, 7, 1}, mx.data(), my.data(),
                              mz.data(), DW * 4, DW * DH * 4, dst.data(), DW * 4, DW * DH * 4, {DW, DH, 3}, 4),
            StatusOk);
  ASSERT_EQ(wyqiRemap_32f_C1R(s.data(), {8, 7}, s.step, {0, 0, 8, 7}, mx.data(), DW * 4, my.data(), DW * 4,
                              plane.data(), DW * 4, {DW, DH}, 4),
            StatusOk);
  EXPECT_EQ(std::memcmp(dst.data(), plane.data(), plane.size() * 4), 0);
  for (size_t i = plane.size(); i < dst.size(); ++i) ASSERT_EQ(dst[i], -1.0f) << "planes 1 and 2 untouched";
}

TEST(VolumeRemapWarp, NearestAndBoundsIgnoreTheRoundingMode) {
  // Nearest picks the nearest voxel in every rounding mode (2.7 is voxel 3 also when rounding down).
  Vol<uint8_t> s(6, 5, 4);
  fillRandom(s, 30);
  const float xs[3] = {2.7f, 1.2f, 3.5f}, ys[3] = {1.6f, 3.4f, 2.5f}, zs[3] = {2.2f, 0.7f, 1.5f};
  const double sh[3][4] = {{1, 0, 0, -0.3}, {0, 1, 0, 0.4}, {0, 0, 1, -0.35}};
  uint8_t want[3];
  for (int i = 0; i < 3; ++i)
    want[i] = s.at(int(std::nearbyint(xs[i])), int(std::nearbyint(ys[i])), int(std::nearbyint(zs[i])));
  for (unsigned rc : {0x0000u, 0x2000u, 0x4000u, 0x6000u}) {
    uint8_t out[3] = {0, 0, 0};
    std::vector<uint8_t> w(6 * 5 * 4, 0);
    const unsigned saved = _mm_getcsr();
    _mm_setcsr((saved & ~0x6000u) | rc);
    const StatusCode a = wyqrRemap_8u_C1V(s.data(), {6, 5, 4}, s.step, s.planeStep(), {0, 0, 0, 6, 5, 4}, xs, ys, zs,
                                          12, 12, out, 3, 3, {3, 1, 1}, 1);
    const StatusCode b = wyqrWarpAffine_8u_C1V(s.data(), {6, 5, 4}, s.step, s.planeStep(), {0, 0, 0, 6, 5, 4},
                                               w.data(), 6, 30, {0, 0, 0, 6, 5, 4}, sh, 1, nullptr);
    _mm_setcsr(saved);
    ASSERT_EQ(a, StatusOk);
    ASSERT_EQ(b, StatusOk);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(out[i], want[i]) << "rounding " << rc << " point " << i;
    // Destination (x, y, z) reads the source at (x + 0.3, y − 0.4, z + 0.35): nearest (x, y, z).
    for (int z = 0; z < 3; ++z)
      for (int y = 1; y < 5; ++y)
        for (int x = 0; x < 5; ++x) ASSERT_EQ(w[z * 30 + y * 6 + x], s.at(x, y, z)) << rc;
  }
}

TEST(VolumeRemapWarp, OneVoxelBoxAtZeroReadsNothingBeforeTheVolume) {
  // Planes that begin at a guard page and a plane array that does too: a read of column, row or plane −1
  // faults. Trilinear at (0, 0, 0) with the box one voxel thick at 0 on every axis is voxel (0, 0, 0).
  std::unique_ptr<GuardedImage<float>> planes[4];
  GuardedBuffer<const float*> arr(4, Guard::Before);
  for (int z = 0; z < 4; ++z) {
    planes[z] = std::make_unique<GuardedImage<float>>(5, 5, 20, Guard::Before);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x) planes[z]->row(y)[x] = float(100 * z + 10 * y + x + 1);
    arr[z] = planes[z]->data();
  }
  const float zero = 0;
  float out = -1;
  ASSERT_EQ(wyqrRemap_32f_C1PV(arr.data(), {5, 5, 4}, 20, {0, 0, 0, 1, 1, 1}, std::vector<const float*>{&zero}.data(),
                               std::vector<const float*>{&zero}.data(), std::vector<const float*>{&zero}.data(), 4,
                               std::vector<float*>{&out}.data(), 4, {1, 1, 1}, 2),
            StatusOk);
  EXPECT_EQ(out, 1.0f);
  const double id[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  float row[2] = {-1, -1};
  ASSERT_EQ(wyqrWarpAffine_32f_C1PV(arr.data(), {5, 5, 4}, 20, {0, 0, 0, 1, 1, 1}, std::vector<float*>{row}.data(), 8,
                                    {0, 0, 0, 2, 1, 1}, id, 2, nullptr),
            StatusOk);
  EXPECT_EQ(row[0], 1.0f);
  EXPECT_EQ(row[1], -1.0f) << "column 1 lies outside the box";
  // The block layout (its trilinear rows keep the point in lanes): a block that begins at a guard page, the
  // point on all six faces of the box at once.
  GuardedBuffer<float> block(5 * 5 * 4, Guard::Before);
  for (int z = 0; z < 4; ++z)
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x) block[(z * 5 + y) * 5 + x] = float(100 * z + 10 * y + x + 1);
  float line[3] = {-1, -1, -1};
  ASSERT_EQ(wyqrWarpAffine_32f_C1V(block.data(), {5, 5, 4}, 20, 100, {0, 0, 0, 1, 1, 1}, line, 12, 12,
                                   {0, 0, 0, 3, 1, 1}, id, 2, nullptr),
            StatusOk);
  EXPECT_EQ(line[0], 1.0f);
  EXPECT_EQ(line[1], -1.0f) << "block layout: column 1 lies outside the box";
  EXPECT_EQ(line[2], -1.0f) << "block layout: column 2 lies outside the box";
}

// ---- affine warp ----------------------------------------------------------------------------------------

TEST(VolumeWarp, ChecksInOrderLeaveTheDestination) {
  Vol<uint8_t> s(6, 5, 4);
  std::vector<uint8_t> dst(8 * 8 * 8, 0xEE);
  const double id[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  const double par[3][4] = {{1, 0, 0, 0}, {0, 1, 2, 0}, {0, 2, 4, 0}};
  const double rows01[3][4] = {{1, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}};
  const double tiny[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 5e-11, 0}};
  const double nanc[3][4] = {{1, 0, 0, NAN}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  const double infc[3][4] = {{1, 0, 0, 0}, {0, INFINITY, 0, 0}, {0, 0, 1, 0}};
  const double (*kNone)[4] = nullptr;
  struct Case {
    const char* what;
    const double (*c)[4];
    Size3D sv;
    Box3D sb, db;
    int32_t code;
    StatusCode want;
  } cases[] = {
      {"null coefficients", kNone, {6, 5, 4}, {0, 0, 0, 6, 5, 4}, {0, 0, 0, 8, 8, 8}, 2, ErrNullPointer},
      {"size", id, {6, 5, 4}, {0, 0, 0, 6, 5, 4}, {0, -1, 0, 8, 8, 8}, 2, ErrSize},
      {"parallel rows before the code", par, {6, 5, 4}, {0, 0, 0, 6, 5, 4}, {0, 0, 0, 8, 8, 8}, 3, ErrCoefficients},
      {"NaN coefficient", nanc, {6, 5, 4}, {0, 0, 0, 6, 5, 4}, {0, 0, 0, 8, 8, 8}, 2, ErrCoefficients},
      {"infinite coefficient", infc, {6, 5, 4}, {0, 0, 0, 6, 5, 4}, {0, 0, 0, 8, 8, 8}, 2, ErrCoefficients},
      {"code 3", id, {6, 5, 4}, {0, 0, 0, 6, 5, 4}, {0, 0, 0, 8, 8, 8}, 3, ErrInterpolation},
      {"origin outside before the determinant", rows01, {6, 5, 4}, {6, 0, 0, 6, 5, 4}, {0, 0, 0, 8, 8, 8}, 2,
       WarnSrcVoiOutside},
      {"rows 0 and 1 equal: determinant", rows01, {6, 5, 4}, {0, 0, 0, 6, 5, 4}, {0, 0, 0, 8, 8, 8}, 2,
       ErrCoefficients},
      {"determinant 5e-11", tiny, {6, 5, 4}, {0, 0, 0, 6, 5, 4}, {0, 0, 0, 8, 8, 8}, 1, ErrCoefficients},
      {"one plane: code 7", id, {6, 5, 1}, {0, 0, 0, 6, 5, 1}, {0, 0, 0, 8, 8, 1}, 7, ErrInterpolation},
      {"one plane: origin outside is +29", id, {6, 5, 1}, {6, 0, 0, 6, 5, 1}, {0, 0, 0, 8, 8, 1}, 2,
       WarnSrcRoiOutside},
      {"depth 2, box past it", id, {6, 5, 2}, {0, 0, 2, 6, 5, 1}, {0, 0, 0, 8, 8, 8}, 2, WarnSrcVoiOutside},
  };
  std::vector<uint8_t> buf(4096);
  for (const Case& k : cases) {
    EXPECT_EQ(wyqrWarpAffine_8u_C1V(s.data(), k.sv, s.step, s.planeStep(), k.sb, dst.data(), 8, 64, k.db, k.c,
                                    k.code, buf.data()),
              k.want)
        << k.what;
    for (uint8_t v : dst) ASSERT_EQ(v, 0xEE) << k.what;
  }
  // diag(1, 1, 1e-10) passes (the determinant bound is strict); the permutation x' = y, y' = z, z' = x is
  // invertible and runs.
  const double edge[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1e-10, 0}};
  const double perm[3][4] = {{0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}};
  EXPECT_EQ(wyqrWarpAffine_8u_C1V(s.data(), {6, 5, 4}, s.step, s.planeStep(), {0, 0, 0, 6, 5, 4}, dst.data(), 8, 64,
                                  {0, 0, 0, 8, 8, 8}, edge, 2, nullptr),
            StatusOk);
  EXPECT_EQ(wyqrWarpAffine_8u_C1V(s.data(), {6, 5, 4}, s.step, s.planeStep(), {0, 0, 0, 6, 5, 4}, dst.data(), 8, 64,
                                  {0, 0, 0, 8, 8, 8}, perm, 2, nullptr),
            StatusOk);
  // Size query.
  int32_t size = -1;
  EXPECT_EQ(wyqrWarpAffineGetBufSize({6, 5, 2}, {0, 0, 0, 6, 5, 2}, {0, 0, 0, 8, 8, 8}, id, 1, 2, &size), StatusOk);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(wyqrWarpAffineGetBufSize({6, 5, 2}, {0, 0, 0, 6, 5, 2}, {0, 0, 0, 8, 8, 8}, id, 3, 2, &size), ErrChannels);
  EXPECT_EQ(wyqrWarpAffineGetBufSize({6, 5, 1}, {0, 0, 0, 6, 5, 1}, {0, 0, 0, 8, 8, 1}, id, 1, 5, &size),
            ErrInterpolation);
}

TEST(VolumeWarp, OnePlaneKeepsItsTranslation) {
  Vol<uint16_t> s(12, 10, 1);
  fillRandom(s, 12);
  const double c[3][4] = {{0.9, 0.2, 7.0, 3.25}, {-0.15, 1.1, 5.0, 1.5}, {0, 0, 1, 0}};
  const double p[2][4] = {{0, 0.9, 0.2, 3.25}, {0, -0.15, 1.1, 1.5}};
  int32_t bytes = 0, planeBytes = 0;
  ASSERT_EQ(wyqrWarpAffineGetBufSize({12, 10, 1}, {0, 0, 0, 12, 10, 1}, {0, 0, 0, 16, 14, 3}, c, 1, 2, &bytes),
            StatusOk);
  ASSERT_EQ(wyqiWarpBilinearGetBufferSize({12, 10}, {0, 0, 12, 10}, {0, 0, 16, 14}, 0, p, 2, &planeBytes), StatusOk);
  EXPECT_EQ(bytes, planeBytes);
  GuardedBuffer<uint8_t> buf(bytes, Guard::After);
  std::vector<uint16_t> vol(16 * 14 * 3, 7), plane(16 * 14, 7);
  ASSERT_EQ(wyqrWarpAffine_16u_C1V(s.data(), {12, 10, 1}, s.step, s.planeStep(), {0, 0, 0, 12, 10, 1}, vol.data(), 32,
                                   32 * 14, {0, 0, 2, 16, 14, 3}, c, 2, buf.data()),
            StatusOk);
  ASSERT_EQ(wyqiWarpBilinear_16u_C1R(s.data(), {12, 10}, s.step, {0, 0, 12, 10}, plane.data(), 32, {0, 0, 16, 14}, p,
                                     2, buf.data()),
            StatusOk);
  EXPECT_EQ(std::memcmp(vol.data(), plane.data(), plane.size() * 2), 0);
  for (size_t i = plane.size(); i < vol.size(); ++i) ASSERT_EQ(vol[i], 7) << "only plane 0 is written";
}

// A source row step that is not a whole number of elements is cut toward zero: a negative one of -(4w + 2)
// bytes reads rows 4w bytes apart, as the step -4w does, and so stays within the caller's rows (cut downward
// to -(4w + 4), the lowest row would start 2 (h - 1) bytes before them). The source's lowest byte is flush
// against a no-access page; the remap and the warp of every kind, the cubic ones on both of their paths.
TEST(VolumeRemapWarp, NegativeRowStepsCutTowardZero) {
  const int w = 9, h = 7, d = 5, step = 4 * w + 2;
  const size_t bytes = size_t(step) * (h - 1) + 4 * w + size_t(4 * w * h) * (d - 1);
  GuardedBuffer<uint8_t> mem(bytes, Guard::Before);
  std::mt19937 rng(5);
  for (size_t i = 0; i < bytes; i += 4) {
    const float v = float(rng() % 4000) / 16.0f;
    std::memcpy(mem.data() + i, &v, std::min<size_t>(4, bytes - i));
  }
  // Plane z's row 0 at the top of its plane, rows below it in memory: planes of h rows of 4w bytes, the
  // caller's rows 4w + 2 apart fitting in them.
  const auto* top = reinterpret_cast<const float*>(mem.data() + size_t(step) * (h - 1));
  const double c[3][4] = {{0.95, 0.2, 0.1, 0.3}, {-0.2, 0.9, 0.05, 0.4}, {0.05, -0.1, 1.0, 0.2}};
  const Box3D box{0, 0, 0, w, h, d};
  std::vector<float> xs(w * h * d), ys(xs.size()), zs(xs.size());
  for (size_t i = 0; i < xs.size(); ++i)
    xs[i] = float(rng() % 900) / 100.0f, ys[i] = float(rng() % 700) / 100.0f, zs[i] = float(rng() % 500) / 100.0f;
  for (int code : {1, 2, 4, 5, 6, 7}) {
    SCOPED_TRACE(testing::Message() << "code " << code);
    std::vector<float> out[2][2];  // [warp, remap][step -(4w + 2), step -4w]
    for (int cut : {0, 1}) {
      const int32_t s = cut ? -4 * w : -step;
      std::vector<float>&a = out[0][cut], &b = out[1][cut];
      a.assign(w * h * d, -1.0f), b.assign(w * h * d, -1.0f);
      ASSERT_EQ(wyqrWarpAffine_32f_C1V(top, {w, h, d}, s, 4 * w * h, box, a.data(), 4 * w, 4 * w * h, box, c, code,
                                       nullptr),
                StatusOk);
      ASSERT_EQ(wyqrRemap_32f_C1V(top, {w, h, d}, s, 4 * w * h, box, xs.data(), ys.data(), zs.data(), 4 * w, 4 * w * h,
                                  b.data(), 4 * w, 4 * w * h, {w, h, d}, code < 4 ? code : 4),
                StatusOk);
    }
    EXPECT_EQ(std::memcmp(out[0][0].data(), out[0][1].data(), out[0][0].size() * 4), 0) << "warp";
    EXPECT_EQ(std::memcmp(out[1][0].data(), out[1][1].data(), out[1][0].size() * 4), 0) << "remap";
  }
}

// The warp of every voxel of a destination box against the reference: the inverse in long double, covered
// when inside the clipped source box (voxels within 1e-7 of its faces not compared), nearest equal away from
// ties, the other kinds within one unit (32f 1e-5 relative) of the model at the position.
template <class T>
void warpAgainstReference(const double c[3][4], Size3D sv, Box3D sb, const char* what) {
  Vol<T> s(sv.width, sv.height, sv.depth);
  fillRandom(s, 21);
  const Box b{sb.x, std::min(sb.x + sb.width, sv.width) - 1, sb.y, std::min(sb.y + sb.height, sv.height) - 1,
              sb.z, std::min(sb.z + sb.depth, sv.depth) - 1};
  const int DW = 14, DH = 12, DD = 9;
  const Box3D db = {1, 1, 1, 12, 10, 7};
  long double m[3][4];
  {
    const long double a[3][3] = {{c[0][0], c[0][1], c[0][2]}, {c[1][0], c[1][1], c[1][2]}, {c[2][0], c[2][1], c[2][2]}};
    const long double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                            a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                            a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 3; ++k) {
        const int r1 = (k + 1) % 3, r2 = (k + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
        m[r][k] = (a[r1][c1] * a[r2][c2] - a[r1][c2] * a[r2][c1]) / det;
      }
    for (int r = 0; r < 3; ++r) m[r][3] = -(m[r][0] * c[0][3] + m[r][1] * c[1][3] + m[r][2] * c[2][3]);
  }
  int least = std::min(sv.width, std::min(sv.height, sv.depth));
  for (int code : {1, 2, 4, 5, 6, 7}) {
    int kind = code;
    if (least < 4 && kind >= 4) kind = 2;
    if (least < 2) kind = 1;
    std::vector<T> a(DW * DH * DD, T(5)), bb = a;
    std::vector<T*> pb;
    for (int k = 0; k < DD; ++k) pb.push_back(&bb[k * DW * DH]);
    const int ds = DW * int(sizeof(T));
    ASSERT_EQ(warpV<T>()(s.data(), sv, s.step, s.planeStep(), sb, a.data(), ds, ds * DH, db, c, code, nullptr),
              StatusOk);
    ASSERT_EQ(warpPV<T>()(s.planes.data(), sv, s.step, sb, pb.data(), ds, db, c, code, nullptr), StatusOk);
    ASSERT_EQ(std::memcmp(a.data(), bb.data(), a.size() * sizeof(T)), 0) << what << " layouts, code " << code;
    int compared = 0;
    for (int z = 0; z < DD; ++z)
      for (int y = 0; y < DH; ++y)
        for (int x = 0; x < DW; ++x) {
          const T got = a[(size_t(z) * DH + y) * DW + x];
          const bool inBox = x >= db.x && x < db.x + db.width && y >= db.y && y < db.y + db.height && z >= db.z &&
                             z < db.z + db.depth;
          const long double p[3] = {m[0][0] * x + m[0][1] * y + m[0][2] * z + m[0][3],
                                    m[1][0] * x + m[1][1] * y + m[1][2] * z + m[1][3],
                                    m[2][0] * x + m[2][1] * y + m[2][2] * z + m[2][3]};
          const int lo[3] = {b.x0, b.y0, b.z0}, hi[3] = {b.x1, b.y1, b.z1};
          bool near = false, inside = inBox;
          for (int k = 0; k < 3; ++k) {
            const long double e0 = std::fabs(p[k] - lo[k]), e1 = std::fabs(p[k] - hi[k]);
            near = near || (e0 > 0 && e0 < 1e-7L) || (e1 > 0 && e1 < 1e-7L);
            inside = inside && p[k] >= lo[k] && p[k] <= hi[k];
            if (kind == 1) near = near || std::fabs(p[k] - std::floor(p[k]) - 0.5L) < 1e-7L;
          }
          if (near) continue;
          if (!inside) {
            ASSERT_EQ(got, T(5)) << what << " code " << code << " (" << x << "," << y << "," << z << ")";
            continue;
          }
          T want{};
          ASSERT_TRUE(modelPoint(s, b, kind, double(p[0]), double(p[1]), double(p[2]), &want));
          if (kind == 1)
            ASSERT_EQ(got, want) << what;
          else if (std::is_same_v<T, float>)
            ASSERT_NEAR(double(got), double(want), 1e-5 * std::fabs(double(want)) + 1e-3)
                << what << " code " << code << " (" << x << "," << y << "," << z << ")";
          else
            ASSERT_NEAR(double(got), double(want), 1.0)
                << what << " code " << code << " (" << x << "," << y << "," << z << ")";
          ++compared;
        }
    EXPECT_GT(compared, 20) << what << " code " << code;
  }
}

template <class T>
void warpTable() {
  const double rot[3][4] = {{0.9, -0.3, 0.1, 1.2}, {0.28, 0.93, -0.05, -0.4}, {-0.08, 0.06, 1.02, 0.3}};
  const double shift[3][4] = {{1, 0, 0, 2}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  const double perm[3][4] = {{0, 1, 0, 0.3}, {0, 0, 1, 0.2}, {1, 0, 0, 0.6}};
  const double down[3][4] = {{1, 0, 0, 2}, {0, 1, 0, 1}, {0, 0, 1, 0}};
  warpAgainstReference<T>(rot, {11, 10, 8}, {1, 0, 1, 9, 40, 6}, "rotation");
  warpAgainstReference<T>(shift, {11, 10, 8}, {2, 1, 0, 8, 8, 8}, "translation (2, 0, 0)");
  warpAgainstReference<T>(perm, {9, 8, 10}, {0, 0, 0, 9, 8, 10}, "axis permutation");
  warpAgainstReference<T>(rot, {3, 10, 8}, {0, 0, 0, 3, 10, 8}, "three wide: cubic as trilinear");
  warpAgainstReference<T>(down, {11, 1, 8}, {0, 0, 0, 11, 1, 8}, "one high: nearest");
}
TEST(VolumeWarp, AgainstReference8u) { warpTable<uint8_t>(); }
TEST(VolumeWarp, AgainstReference16u) { warpTable<uint16_t>(); }
TEST(VolumeWarp, AgainstReference32f) { warpTable<float>(); }

TEST(VolumeRemapWarp, BuildsAgree) {
  Vol<float> s(10, 9, 7);
  fillRandom(s, 17);
  const double rot[3][4] = {{0.9, -0.3, 0.1, 1.2}, {0.28, 0.93, -0.05, -0.4}, {-0.08, 0.06, 1.02, 0.3}};
  for (int code : {1, 2, 4, 5, 6, 7})
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqrWarpAffine_32f_C1V", 12 * 10 * 8,
                            [&](decltype(&wyqrWarpAffine_32f_C1V) f, Wyq32f* out) {
                              return f(s.data(), {10, 9, 7}, s.step, s.planeStep(), {0, 0, 0, 10, 9, 7}, out, 48,
                                       480, {0, 0, 0, 12, 10, 8}, rot, code, nullptr);
                            }))
        << code;
  std::vector<float> mx(40), my(40), mz(40);
  for (int i = 0; i < 40; ++i) mx[i] = i * 0.23f - 0.4f, my[i] = 8.3f - i * 0.2f, mz[i] = (i % 13) * 0.47f;
  for (int code : {1, 2, 4, 5, 6, 7})
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqrRemap_32f_C1V", 40,
                            [&](decltype(&wyqrRemap_32f_C1V) f, Wyq32f* out) {
                              return f(s.data(), {10, 9, 7}, s.step, s.planeStep(), {0, 0, 0, 10, 9, 7}, mx.data(),
                                       my.data(), mz.data(), 160, 160, out, 160, 160, {40, 1, 1}, code);
                            }))
        << code;
}

}  // namespace
