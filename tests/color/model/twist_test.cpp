// The colour twist against a reference written from its definition: (t3 + t0·x0) + (t1·x1 + t2·x2) in
// single precision, integer results clamped from above (NaN to the top) then from below and rounded to
// nearest with ties to even whatever the caller's mode; the 4 × 4 form ((t0·x0 + t1·x1) + t2·x2) + t3·x3.
// Region sweeps of every layout and type, in place against out of place, the size switch of the C3 form,
// the worked values, the check order and the agreement of the builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "color/model/color_sweep.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqcolor.h"

using namespace wyq::test;
using namespace wyq::test::color;

namespace {

template <class T>
T code(float d) {
  if constexpr (std::is_floating_point_v<T>) {
    return d;
  } else {
    const float hi = float(std::numeric_limits<T>::max()), lo = float(std::numeric_limits<T>::min());
    float m = d < hi ? d : hi;
    m = m > lo ? m : lo;
    return T(std::nearbyint(double(m)));  // under the default mode: ties to even
  }
}

struct Matrix {
  float t[3][4];
};

template <class T>
void refPixel(const Matrix& m, const T* x, T* q, int stride = 1) {
  const float x0 = float(x[0]), x1 = float(x[stride]), x2 = float(x[2 * stride]);
  float d[3];
  for (int i = 0; i < 3; ++i) {
    const float a = m.t[i][0] * x0, b = m.t[i][1] * x1, c = m.t[i][2] * x2;
    d[i] = (m.t[i][3] + a) + (b + c);
  }
  for (int i = 0; i < 3; ++i) q[i * stride] = code<T>(d[i]);
}

Matrix randomMatrix(uint64_t seed, float constScale) {
  Rng r(seed);
  Matrix m;
  for (auto& row : m.t) {
    for (int j = 0; j < 3; ++j) row[j] = float(r.unit() * 2.4 - 1.0);
    row[3] = float((r.unit() - 0.3) * constScale);
  }
  return m;
}

template <class T>
float constScaleOf() {
  return std::is_floating_point_v<T> ? 1.0f : float(std::numeric_limits<T>::max()) / 2;
}

#define WYQ_TWIST_SWEEPS(NAME, T, CSR)                                                                            \
  do {                                                                                                            \
    const Matrix m = randomMatrix(11, constScaleOf<T>());                                                         \
    sweep<T, T>(#NAME "_C3R", 3, 3, fillColor<T>, [&](const T* p, T* q) { refPixel(m, p, q); },                    \
                [&](const T* s, int32_t ss, T* d, int32_t ds, Size2D r) { return NAME##_C3R(s, ss, d, ds, r, m.t); }, \
                CSR, true);                                                                                       \
    sweep<T, T>(#NAME "_AC4R", 4, 4, fillColor<T>, [&](const T* p, T* q) { refPixel(m, p, q); },                   \
                [&](const T* s, int32_t ss, T* d, int32_t ds, Size2D r) { return NAME##_AC4R(s, ss, d, ds, r, m.t); }, \
                CSR, true);                                                                                       \
  } while (0)

TEST(ColorTwist, RegionsPacked) {
  WYQ_TWIST_SWEEPS(wyqiColorTwist_32f, Wyq32f, kDefaultCsr);
  for (uint32_t csr : {kDefaultCsr, kTowardZeroCsr}) {
    WYQ_TWIST_SWEEPS(wyqiColorTwist32f_8u, Wyq8u, csr);
    WYQ_TWIST_SWEEPS(wyqiColorTwist32f_16u, Wyq16u, csr);
    WYQ_TWIST_SWEEPS(wyqiColorTwist32f_16s, Wyq16s, csr);
  }
}

TEST(ColorTwist, RegionsFourByFour) {
  Rng r(5);
  float t[4][4];
  for (auto& row : t)
    for (float& v : row) v = float(r.unit() * 2 - 0.5);
  sweep<Wyq32f, Wyq32f>(
      "wyqiColorTwist_32f_C4R", 4, 4, fillColor<Wyq32f>,
      [&](const float* p, float* q) {
        float o[4];
        for (int i = 0; i < 4; ++i) {
          const float a = t[i][0] * p[0], b = t[i][1] * p[1], c = t[i][2] * p[2], d = t[i][3] * p[3];
          o[i] = ((a + b) + c) + d;
        }
        std::memcpy(q, o, sizeof o);
      },
      [&](const float* s, int32_t ss, float* d, int32_t ds, Size2D roi) { return wyqiColorTwist_32f_C4R(s, ss, d, ds, roi, t); },
      kDefaultCsr, true);
}

// 8u three-channel rows of every width 1 … 131 (every tail of the widest register, twice over), out of
// place at source and destination offsets and in place, under every caller mode (the entry rounds to
// nearest whatever it is) and flush-to-zero with denormals-as-zero; a random matrix that saturates both
// ways, one with a NaN row (the top) and one whose constants reach past 2^31 (the top and 0, where the
// limits act before the conversion). The bytes after the row keep their sentinel; at offset 0 the source
// and the destination also lie flush against a no-access page after their end and before their start.
TEST(ColorTwist, EveryRowLength8uC3) {
  Matrix nanRow = randomMatrix(31, 127.0f), far = randomMatrix(33, 127.0f);
  nanRow.t[1][2] = std::numeric_limits<float>::quiet_NaN();
  far.t[0][3] = 3e9f;
  far.t[2][3] = -3e9f;
  far.t[1][0] = 1e7f;
  GuardedArena arena(131 * 3);
  for (const Matrix& m : {randomMatrix(29, 127.0f), nanRow, far})
    for (uint32_t csr : {kDefaultCsr, kTowardZeroCsr, 0x3F80u, 0x5F80u, 0x9FC0u})
      for (int so : {0, 1, 7})
        for (int n = 1; n <= 131; ++n) {
          std::vector<Wyq8u> src(131 * 3 + 8), dst(131 * 3 + 8, 0xA5), want(dst);
          fillColor(src.data(), src.size(), n + so);
          for (int i = 0; i < n; ++i) refPixel(m, &src[so + 3 * i], &want[so + 3 * i]);
          StatusCode st = StatusOk;
          ASSERT_TRUE(keepsControl(csr, [&] {
            st = wyqiColorTwist32f_8u_C3R(src.data() + so, n * 3, dst.data() + so, n * 3, Size2D{n, 1}, m.t);
          }));
          ASSERT_EQ(st, StatusOk);
          ASSERT_EQ(dst, want) << "width " << n << " offset " << so;
          if (so == 0)
            for (Guard side : {Guard::After, Guard::Before}) {
              const Wyq8u* gs = arena.place(src.data(), size_t(3 * n), side);
              std::vector<Wyq8u> out(size_t(3 * n));
              ASSERT_TRUE(keepsControl(csr, [&] { st = wyqiColorTwist32f_8u_C3R(gs, n * 3, out.data(), n * 3, Size2D{n, 1}, m.t); }));
              ASSERT_EQ(st, StatusOk);
              ASSERT_EQ(0, std::memcmp(out.data(), want.data(), out.size())) << "guarded source, width " << n;
              GuardedBuffer<Wyq8u> gd(size_t(3 * n), side);
              ASSERT_TRUE(keepsControl(csr, [&] { st = wyqiColorTwist32f_8u_C3R(src.data(), n * 3, gd.data(), n * 3, Size2D{n, 1}, m.t); }));
              ASSERT_EQ(st, StatusOk);
              ASSERT_EQ(0, std::memcmp(gd.data(), want.data(), size_t(3 * n))) << "guarded destination, width " << n;
            }
          // In place: the converted row inside the source's own bytes.
          std::vector<Wyq8u> in(src);
          std::copy(src.begin(), src.begin() + so, want.begin());
          std::copy(src.begin() + so + 3 * n, src.end(), want.begin() + so + 3 * n);
          ASSERT_TRUE(keepsControl(csr, [&] { st = wyqiColorTwist32f_8u_C3IR(in.data() + so, n * 3, Size2D{n, 1}, m.t); }));
          ASSERT_EQ(st, StatusOk);
          ASSERT_EQ(in, want) << "in place, width " << n << " offset " << so;
        }
}

// Interleaved rows of every type and layout at every width 1 … 131 and three offsets (every block and tail
// of the lane paths), for a matrix that saturates the integer types both ways and one with a NaN entry;
// float sources with NaN, −0.0 and huge values among them, and pixels with infinities (for the matrix
// without NaN only, and never beside a NaN: where the processor's default NaN of inf − inf meets another
// NaN, the sign of the result follows the operand order the compiler chose).
template <class T, bool Infinities>
void fillTwistEdgy(T* p, size_t n, uint64_t seed) {
  fillColor(p, n, seed);
  if constexpr (std::is_floating_point_v<T>) {
    static const float edge[2][4] = {{std::numeric_limits<float>::quiet_NaN(), -0.0f, 1e30f, -3e9f},
                                     {INFINITY, -INFINITY, -0.0f, 1e30f}};
    Rng r(seed ^ 0x55);
    for (size_t i = 0; i + 2 < n; i += 3) {
      const int kind = Infinities && r.unit() < 0.5 ? 1 : 0;
      for (int k = 0; k < 3; ++k)
        if (r.unit() < 0.15) p[i + k] = edge[kind][r.next() % 4];
    }
  }
}
template <class T, class C3, class AC4>
void everyRowLength(const char* name, C3 c3, AC4 ac4) {
  Matrix nanRow = randomMatrix(37, constScaleOf<T>());
  nanRow.t[2][0] = std::numeric_limits<float>::quiet_NaN();
  const Matrix plain = randomMatrix(41, constScaleOf<T>());
  struct Case {
    const Matrix& m;
    void (*fill)(T*, size_t, uint64_t);
  };
  for (const Case& c : {Case{plain, fillTwistEdgy<T, true>}, Case{nanRow, fillTwistEdgy<T, false>}}) {
    const Matrix& mm = c.m;
    const auto fill = c.fill;
    const auto ref = [&](const T* p, T* q) { refPixel(mm, p, q); };
    sweepLengths<T, T>(name, 3, 3, fill, ref,
                       [&](const T* s, int32_t ss, T* d, int32_t ds, Size2D r) { return c3(s, ss, d, ds, r, mm.t); });
    sweepLengths<T, T>(name, 4, 4, fill, ref,
                       [&](const T* s, int32_t ss, T* d, int32_t ds, Size2D r) { return ac4(s, ss, d, ds, r, mm.t); });
  }
}
TEST(ColorTwist, EveryRowLengthInterleaved) {
#define WYQ_TWIST_LENGTHS(N, T) everyRowLength<T>(#N, N##_C3R, N##_AC4R)
  WYQ_TWIST_LENGTHS(wyqiColorTwist_32f, Wyq32f);
  WYQ_TWIST_LENGTHS(wyqiColorTwist32f_8u, Wyq8u);
  WYQ_TWIST_LENGTHS(wyqiColorTwist32f_16u, Wyq16u);
  WYQ_TWIST_LENGTHS(wyqiColorTwist32f_16s, Wyq16s);
#undef WYQ_TWIST_LENGTHS
}

// In place equals the reference (each pixel read before it is written); planar forms, in place and not,
// over widths that meet every remainder, rows of separate steps for source and destination.
template <class T, class Packed3, class Packed4, class Planar, class InPlanar>
void inPlaceAndPlanar(Packed3 ip3, Packed4 ip4, Planar p3, InPlanar ip3p, uint32_t csr) {
  const Matrix m = randomMatrix(23, constScaleOf<T>());
  for (int w : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 1920, 1921}) {
    const int h = 3;
    for (int ch : {3, 4}) {
      const int step = (w * ch + 3) * int(sizeof(T));
      std::vector<T> img(size_t(step / sizeof(T)) * h), want;
      fillColor(img.data(), img.size(), w * 7 + ch);
      want = img;
      for (int y = 0; y < h; ++y)
        for (int i = 0; i < w; ++i) refPixel(m, &want[size_t(y) * step / sizeof(T) + size_t(i) * ch], &want[size_t(y) * step / sizeof(T) + size_t(i) * ch]);
      StatusCode st = StatusOk;
      ASSERT_TRUE(keepsControl(csr, [&] { st = ch == 3 ? ip3(img.data(), step, Size2D{w, h}, m.t) : ip4(img.data(), step, Size2D{w, h}, m.t); }));
      ASSERT_EQ(st, StatusOk);
      ASSERT_EQ(0, std::memcmp(img.data(), want.data(), img.size() * sizeof(T))) << "in place, width " << w << " channels " << ch;
    }
    const int ss = (w + 5) * int(sizeof(T)), ds = (w + 2) * int(sizeof(T));
    std::vector<T> src(size_t(ss / sizeof(T)) * h * 3), dst(size_t(ds / sizeof(T)) * h * 3, T(7));
    fillColor(src.data(), src.size(), w);
    std::vector<T> want = dst;
    const T* sp[3];
    T* dp[3];
    for (int k = 0; k < 3; ++k) sp[k] = src.data() + size_t(k) * (ss / sizeof(T)) * h, dp[k] = dst.data() + size_t(k) * (ds / sizeof(T)) * h;
    for (int y = 0; y < h; ++y)
      for (int i = 0; i < w; ++i) {
        T x[3], o[3];
        for (int k = 0; k < 3; ++k) x[k] = sp[k][size_t(y) * (ss / sizeof(T)) + i];
        refPixel(m, x, o);
        for (int k = 0; k < 3; ++k) want[(dp[k] - dst.data()) + size_t(y) * (ds / sizeof(T)) + i] = o[k];
      }
    StatusCode st = StatusOk;
    ASSERT_TRUE(keepsControl(csr, [&] { st = p3(sp, ss, dp, ds, Size2D{w, h}, m.t); }));
    ASSERT_EQ(st, StatusOk);
    ASSERT_EQ(0, std::memcmp(dst.data(), want.data(), dst.size() * sizeof(T))) << "planar, width " << w;
    // In place on the source planes.
    T* inPlanes[3] = {const_cast<T*>(sp[0]), const_cast<T*>(sp[1]), const_cast<T*>(sp[2])};
    ASSERT_TRUE(keepsControl(csr, [&] { st = ip3p(inPlanes, ss, Size2D{w, h}, m.t); }));
    ASSERT_EQ(st, StatusOk);
    for (int k = 0; k < 3; ++k)
      for (int y = 0; y < h; ++y)
        ASSERT_EQ(0, std::memcmp(inPlanes[k] + size_t(y) * (ss / sizeof(T)), want.data() + (dp[k] - dst.data()) + size_t(y) * (ds / sizeof(T)), w * sizeof(T)))
            << "planar in place, width " << w << " plane " << k;
  }
}

TEST(ColorTwist, InPlaceAndPlanar) {
#define WYQ_IPP(N, T, CSR) inPlaceAndPlanar<T>(N##_C3IR, N##_AC4IR, N##_P3R, N##_IP3R, CSR)
  WYQ_IPP(wyqiColorTwist_32f, Wyq32f, kDefaultCsr);
  for (uint32_t csr : {kDefaultCsr, kTowardZeroCsr}) {
    WYQ_IPP(wyqiColorTwist32f_8u, Wyq8u, csr);
    WYQ_IPP(wyqiColorTwist32f_16u, Wyq16u, csr);
    WYQ_IPP(wyqiColorTwist32f_16s, Wyq16s, csr);
  }
#undef WYQ_IPP
}

// One run of 11,664 pixels and one of 11,665 (contiguous rows) give the reference's bytes.
TEST(ColorTwist, LargeRunsSameBytes) {
  const Matrix m = randomMatrix(3, 1);
  for (Size2D r : {Size2D{108, 108}, Size2D{5, 2333}, Size2D{1921, 17}}) {
    const size_t n = size_t(r.width) * r.height * 3;
    std::vector<float> src(n + 1), dst(n + 1, 0.0f), want(n + 1, 0.0f);
    fillColor(src.data(), n, 9);
    for (size_t i = 0; i < n; i += 3) refPixel(m, &src[i], &want[i]);
    ASSERT_EQ(wyqiColorTwist_32f_C3R(src.data(), r.width * 12, dst.data(), r.width * 12, r, m.t), StatusOk);
    ASSERT_EQ(0, std::memcmp(dst.data(), want.data(), (n + 1) * sizeof(float))) << r.width << "x" << r.height;
  }
}

TEST(ColorTwist, WorkedValues) {
  // Channel 0 takes the constant, channels 1 and 2 copy x1 and x2.
  auto mat = [](float c) {
    Matrix m{};
    m.t[0][3] = c;
    m.t[1][1] = 1;
    m.t[2][2] = 1;
    return m;
  };
  const struct {
    float c;
    int u8, s16;
  } cases[] = {{255.7f, 255, 256}, {NAN, 255, 32767}, {2.5f, 2, 2}, {3.5f, 4, 4}, {-3.2f, 0, -3}, {-40000.0f, 0, -32768},
               {INFINITY, 255, 32767}, {-INFINITY, 0, -32768}, {1e9f, 255, 32767}};
  for (const auto& k : cases) {
    const Matrix m = mat(k.c);
    Wyq8u p8[3] = {9, 10, 11};
    Wyq16s p16[3] = {9, 10, 11};
    for (uint32_t csr : {kDefaultCsr, kTowardZeroCsr}) {
      Wyq8u o8[3];
      Wyq16s o16[3];
      ASSERT_TRUE(keepsControl(csr, [&] { EXPECT_EQ(wyqiColorTwist32f_8u_C3R(p8, 3, o8, 3, {1, 1}, m.t), StatusOk); }));
      ASSERT_TRUE(keepsControl(csr, [&] { EXPECT_EQ(wyqiColorTwist32f_16s_C3R(p16, 6, o16, 6, {1, 1}, m.t), StatusOk); }));
      EXPECT_EQ(o8[0], k.u8) << k.c;
      EXPECT_EQ(o8[1], 10);
      EXPECT_EQ(o16[0], k.s16) << k.c;
      EXPECT_EQ(o16[2], 11);
    }
  }
  // The identity with zero constants: -0.0 becomes +0.0 (the constant comes first); an infinity makes
  // the other channels NaN (0 · infinity).
  Matrix id{};
  for (int i = 0; i < 3; ++i) id.t[i][i] = 1;
  const float px[6] = {-0.0f, 0.25f, -7.5f, INFINITY, 1.0f, 2.0f};
  float out[7];
  out[6] = 42.0f;
  ASSERT_EQ(wyqiColorTwist_32f_C3R(px, 12, out, 12, {2, 1}, id.t), StatusOk);
  EXPECT_FALSE(std::signbit(out[0]));
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_EQ(out[1], 0.25f);
  EXPECT_EQ(out[2], -7.5f);
  EXPECT_EQ(out[3], INFINITY);
  EXPECT_TRUE(std::isnan(out[4]));
  EXPECT_TRUE(std::isnan(out[5]));
  EXPECT_EQ(out[6], 42.0f);
  // 32f follows the caller's mode: 1 + 2^-24·3 toward zero is 1.
  Matrix small{};
  small.t[0][3] = 1.0f;
  small.t[0][0] = 1.0f;
  const float tiny[3] = {3 * 0x1p-25f, 0, 0};
  float o[3];
  ASSERT_TRUE(keepsControl(kTowardZeroCsr, [&] { EXPECT_EQ(wyqiColorTwist_32f_C3R(tiny, 12, o, 12, {1, 1}, small.t), StatusOk); }));
  EXPECT_EQ(o[0], 1.0f);
  ASSERT_EQ(wyqiColorTwist_32f_C3R(tiny, 12, o, 12, {1, 1}, small.t), StatusOk);
  EXPECT_EQ(o[0], 1.0f + 0x1p-23f);
}

TEST(ColorTwist, Checks) {
  Matrix m{};
  float img[16] = {};
  float* planes[3] = {img, img + 4, img + 8};
  float* holed[3] = {img, nullptr, img + 8};
  const float* cplanes[3] = {img, img + 4, img + 8};
  EXPECT_EQ(wyqiColorTwist_32f_C3R(img, 12, img, 12, {0, 0}, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiColorTwist_32f_C3R(nullptr, 12, img, 12, {1, 1}, m.t), ErrNullPointer);
  EXPECT_EQ(wyqiColorTwist_32f_C3R(img, 12, img, 12, {0, 1}, m.t), ErrSize);
  EXPECT_EQ(wyqiColorTwist_32f_C3R(img, 0, img, 0, {0, 1}, m.t), ErrSize);
  EXPECT_EQ(wyqiColorTwist_32f_C3R(img, 0, img, 12, {1, 1}, m.t), ErrStep);
  EXPECT_EQ(wyqiColorTwist_32f_C3R(img, 12, img, -12, {1, 1}, m.t), ErrStep);
  EXPECT_EQ(wyqiColorTwist32f_8u_AC4IR(nullptr, 4, {1, 1}, m.t), ErrNullPointer);
  EXPECT_EQ(wyqiColorTwist32f_16u_C3IR(reinterpret_cast<Wyq16u*>(img), 0, {1, 1}, m.t), ErrStep);
  EXPECT_EQ(wyqiColorTwist_32f_P3R(cplanes, 4, holed, 4, {1, 1}, m.t), ErrNullPointer);
  EXPECT_EQ(wyqiColorTwist_32f_IP3R(holed, 4, {0, 1}, m.t), ErrNullPointer);
  EXPECT_EQ(wyqiColorTwist_32f_IP3R(planes, 4, {0, 1}, m.t), ErrSize);
  EXPECT_EQ(wyqiColorTwist_32f_IP3R(planes, 0, {1, 1}, m.t), ErrStep);
  EXPECT_EQ(wyqiColorTwist_32f_P3R(nullptr, 4, planes, 4, {1, 1}, m.t), ErrNullPointer);
  float t4[4][4] = {};
  EXPECT_EQ(wyqiColorTwist_32f_C4R(img, 16, img, 16, {1, 1}, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiColorTwist_32f_C4R(img, 16, img, 16, {1, 0}, t4), ErrSize);
  EXPECT_EQ(wyqiColorTwist_32f_C4R(img, 16, img, 0, {1, 1}, t4), ErrStep);
  // A failing integer entry leaves the caller's mode alone too.
  ASSERT_TRUE(keepsControl(kTowardZeroCsr, [&] { EXPECT_EQ(wyqiColorTwist32f_8u_C3R(nullptr, 3, nullptr, 3, {1, 1}, m.t), ErrNullPointer); }));
}

TEST(ColorTwist, BuildsAgree) {
  const int w = 29, h = 3;
  const Matrix m = randomMatrix(17, 200);
  float t4[4][4];
  std::memcpy(t4, m.t, sizeof m.t);
  for (int j = 0; j < 4; ++j) t4[3][j] = 0.5f;
  std::vector<uint8_t> bytes(size_t(w) * h * 16);
  fillRandom(bytes.data(), bytes.size(), 3);
  std::vector<float> fl(size_t(w) * h * 4);
  fillColor(fl.data(), fl.size(), 4);
#define WYQ_AGREE(NAME, T, CH, SRC)                                                                          \
  EXPECT_TRUE(buildsAgree("wyqcolor", #NAME, size_t(w) * h * CH, [&](decltype(&NAME) f, T* out) {             \
    return f(reinterpret_cast<const T*>(SRC.data()), w * CH * int(sizeof(T)), out, w * CH * int(sizeof(T)), {w, h}, m.t); \
  }))
#define WYQ_AGREE_TYPE(N, T, SRC)                                                                            \
  WYQ_AGREE(N##_C3R, T, 3, SRC);                                                                             \
  WYQ_AGREE(N##_AC4R, T, 4, SRC);                                                                            \
  EXPECT_TRUE(buildsAgree("wyqcolor", #N "_C3IR", size_t(w) * h * 3, [&](decltype(&N##_C3IR) f, T* out) {     \
    std::memcpy(out, SRC.data(), size_t(w) * h * 3 * sizeof(T));                                             \
    return f(out, w * 3 * int(sizeof(T)), {w, h}, m.t);                                                      \
  }));                                                                                                       \
  EXPECT_TRUE(buildsAgree("wyqcolor", #N "_AC4IR", size_t(w) * h * 4, [&](decltype(&N##_AC4IR) f, T* out) {   \
    std::memcpy(out, SRC.data(), size_t(w) * h * 4 * sizeof(T));                                             \
    return f(out, w * 4 * int(sizeof(T)), {w, h}, m.t);                                                      \
  }));                                                                                                       \
  EXPECT_TRUE(buildsAgree("wyqcolor", #N "_P3R", size_t(w) * h * 3, [&](decltype(&N##_P3R) f, T* out) {       \
    const T* s = reinterpret_cast<const T*>(SRC.data());                                                     \
    const T* sp[3] = {s, s + w * h, s + 2 * w * h};                                                          \
    T* dp[3] = {out, out + w * h, out + 2 * w * h};                                                          \
    return f(sp, w * int(sizeof(T)), dp, w * int(sizeof(T)), {w, h}, m.t);                                  \
  }));                                                                                                       \
  EXPECT_TRUE(buildsAgree("wyqcolor", #N "_IP3R", size_t(w) * h * 3, [&](decltype(&N##_IP3R) f, T* out) {     \
    std::memcpy(out, SRC.data(), size_t(w) * h * 3 * sizeof(T));                                             \
    T* dp[3] = {out, out + w * h, out + 2 * w * h};                                                          \
    return f(dp, w * int(sizeof(T)), {w, h}, m.t);                                                           \
  }))
  WYQ_AGREE_TYPE(wyqiColorTwist_32f, Wyq32f, fl);
  WYQ_AGREE_TYPE(wyqiColorTwist32f_8u, Wyq8u, bytes);
  WYQ_AGREE_TYPE(wyqiColorTwist32f_16u, Wyq16u, bytes);
  WYQ_AGREE_TYPE(wyqiColorTwist32f_16s, Wyq16s, bytes);
  EXPECT_TRUE(buildsAgree("wyqcolor", "wyqiColorTwist_32f_C4R", size_t(w) * h * 4, [&](decltype(&wyqiColorTwist_32f_C4R) f, Wyq32f* out) {
    return f(fl.data(), w * 16, out, w * 16, {w, h}, t4);
  }));
#undef WYQ_AGREE_TYPE
#undef WYQ_AGREE
}

}  // namespace
