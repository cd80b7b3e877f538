// Cubic and Lanczos initialisations through the exported entries: the weight tables against double
// references of the kernels and windows taken in the same single-precision steps, the documented rows, the
// choice of builder by exact comparison, the axis tables and their counts, the caller's MXCSR kept, the
// entries' checks in order and their hints, failed initialisations refused everywhere, and specs that stay
// inside the reported size at every offset.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/resize/cubic_ref.h"

using namespace wyq::test;
using namespace wyq::test::resize;

namespace {

float bitsOf(uint32_t u) {
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

// ---- references of the weights ---------------------------------------------------------------------------

double cubicRef(double d, double B, double C) {
  if (d < 1.0) return ((12 - 9 * B - 6 * C) * d * d * d + (-18 + 12 * B + 6 * C) * d * d + (6 - 2 * B)) / 6;
  if (d < 2.0) return ((-B - 6 * C) * d * d * d + (6 * B + 30 * C) * d * d + (-12 * B - 48 * C) * d + (8 * B + 24 * C)) / 6;
  return 0.0;
}
// Distances of the K taps of fraction t as the builders form them: e = -(K/2 - 1) - t, then e + k, in
// single precision.
std::vector<float> distancesOf(float t, int K) {
  const float e = -static_cast<float>(K / 2 - 1) - t;
  std::vector<float> d(K);
  for (int k = 0; k < K; ++k) d[k] = std::fabs(e + static_cast<float>(k));
  return d;
}
// The sampled windows from their formula.
std::vector<float> windowTable(int L) {
  const int step = L == 2 ? 200 : 100, n = L == 2 ? 401 : 300;
  std::vector<float> t(L == 2 ? 404 : 304, 0.0f);
  const double pi = 3.14159265358979323846;
  auto sinc = [pi](double x) { return x == 0.0 ? 1.0 : std::sin(pi * x) / (pi * x); };
  for (int k = 0; k < n; ++k) t[k] = static_cast<float>(sinc(double(k) / step) * sinc(double(k) / step / L));
  if (L == 3) t[100] = t[200] = -0.0f;  // the three-lobe window's zeros, as the table holds them
  return t;
}
std::vector<float> rawOf(float t, int L) {
  static const std::vector<float> t2 = windowTable(2), t3 = windowTable(3);
  const std::vector<float>& T = L == 2 ? t2 : t3;
  const float e = -static_cast<float>(L - 1) - t;
  std::vector<float> raw(2 * L);
  for (int k = 0; k < 2 * L; ++k) {
    const float x = e + static_cast<float>(k);
    if (!(x > -L && x < L)) continue;
    const float u = std::fabs(x) * static_cast<float>(L == 2 ? 200 : 100);
    const int m = static_cast<int>(u);
    raw[k] = T[m] + (T[m + 1] - T[m]) * (u - static_cast<float>(m));
  }
  return raw;
}
int16_t q14Ref(float w) {
  const double d = static_cast<double>(w * 16384.0f) + 1e-7;
  return static_cast<int16_t>(static_cast<int32_t>(std::trunc(d)));
}

// The fractions of an axis, from the definition.
std::vector<float> fractionsOf(int src, int dst) {
  std::vector<float> f(dst);
  for (int i = 0; i < dst; ++i) f[i] = static_cast<float>(linearTap(i, src, dst).frac);
  return f;
}

TEST(ResizeCubicInit, DocumentedWeightRows) {
  struct Row {
    Kind k;
    int src, dst, pos;  // the position's fraction: 5 -> 5 gives 0, 8 -> 4 0.5, 4 -> 8 0.25 at position 1
    float B, C;
    std::vector<double> f32;
    std::vector<int> q14;
  };
  const Row rows[] = {
      {Kind::Cubic, 5, 5, 0, 0.0f, 0.5f, {0, 1, 0, 0}, {}},
      {Kind::Cubic, 5, 5, 2, 1.0f, 0.0f, {1.0 / 6, 2.0 / 3, 1.0 / 6, 0}, {}},
      {Kind::Cubic, 5, 5, 4, 0.5f, bitsOf(0x3E99999A), {1.0 / 12, 5.0 / 6, 1.0 / 12, 0}, {}},
      {Kind::Cubic, 8, 4, 1, 0.0f, 0.5f, {-0.0625, 0.5625, 0.5625, -0.0625}, {}},
      {Kind::Cubic, 4, 8, 1, 0.0f, 0.5f, {-0.0703125, 0.8671875, 0.2265625, -0.0234375}, {}},
      {Kind::CubicFast, 8, 4, 1, 0.0f, 0.5f, {}, {-1023, 9216, 9216, -1023}},
      {Kind::CubicFast, 5, 5, 1, 0.0f, 0.5f, {}, {0, 16384, 0, 0}},
      {Kind::CubicFast, 5, 5, 1, 1.0f, 0.0f, {}, {2730, 10922, 2730, 0}},
      {Kind::CubicFast, 5, 5, 1, 0.5f, bitsOf(0x3E99999A), {}, {1365, 13653, 1365, 0}},
      {Kind::CubicFast, 4, 8, 1, 0.0f, 0.5f, {}, {-1151, 14208, 3712, -383}},
      {Kind::Lanczos2Fast, 8, 4, 1, 0, 0, {}, {-1023, 9216, 9216, -1023}},
      {Kind::Lanczos2Fast, 4, 8, 1, 0, 0, {}, {-1374, 14231, 3817, -290}},
      {Kind::Lanczos2Fast, 5, 5, 1, 0, 0, {}, {0, 16384, 0, 0}},
      {Kind::Lanczos3Fast, 12, 6, 1, 0, 0, {}, {400, -2226, 10017, 10017, -2226, 400}},
      {Kind::Lanczos3Fast, 12, 24, 1, 0, 0, {}, {493, -2183, 14627, 4440, -1114, 120}},
      {Kind::Lanczos3Fast, 7, 7, 1, 0, 0, {}, {0, 0, 16384, 0, 0, 0}},
      {Kind::Lanczos2, 8, 4, 1, 0, 0, {-0.0625, 0.5625, 0.5625, -0.0625}, {}},
      {Kind::Lanczos3, 12, 6, 1, 0, 0, {0.0244565, -0.1358696, 0.6114131, 0.6114131, -0.1358696, 0.0244565}, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(r.k) << " " << r.src << " -> " << r.dst);
    const Spec s = makeSpec(r.k, r.src, r.src, r.dst, r.dst, false, r.B, r.C);
    ASSERT_EQ(s.status, StatusOk);
    const int K = tapsOf(r.k);
    for (int axis : {kAxisX, kAxisY}) {
      if (!r.q14.empty()) {
        const int16_t* w = weightsQ14(s.get(), axis) + K * r.pos;
        for (int k = 0; k < K; ++k) EXPECT_EQ(w[k], r.q14[k]) << k;
      } else {
        const float* w = weights32f(s.get(), axis) + K * r.pos;
        const double tol = isCubic(r.k) ? 1e-7 : 2e-6;
        for (int k = 0; k < K; ++k) EXPECT_NEAR(w[k], r.f32[k], tol) << k;
      }
    }
  }
}

// Every weight of an axis with many distinct fractions against the reference: the cubics in double from
// the single-precision distances (the three fixed pairs with their exact constants), Q14 by truncation,
// Lanczos raw weights from the sampled window divided by the sum (float records: times the processor's
// reciprocal estimate refined once; the last two of six and Q14 by exact division).
TEST(ResizeCubicInit, WeightTablesMatchTheReference) {
  const int src = 13, dst = 37;
  const std::vector<float> fr = fractionsOf(src, dst);
  struct Pair {
    float B, C;
    double b, c;  // what the builder's constants stand for
  };
  const Pair pairs[] = {{0.0f, 0.5f, 0, 0.5}, {1.0f, 0.0f, 1, 0}, {0.5f, bitsOf(0x3E99999A), 0.5, 0.3},
                        {0.5f, bitsOf(0x3E999999), 0.5, bitsOf(0x3E999999)},
                        {0.5f, bitsOf(0x3E99999B), 0.5, bitsOf(0x3E99999B)}, {1.0f / 3, 1.0f / 3, 1.0 / 3, 1.0 / 3}};
  for (const Pair& p : pairs) {
    const Spec s = makeSpec(Kind::Cubic, src, src, dst, dst, false, p.B, p.C);
    const Spec q = makeSpec(Kind::CubicFast, src, src, dst, dst, false, p.B, p.C);
    const bool fixed = p.b != static_cast<double>(p.B) || p.c != static_cast<double>(p.C) || (p.B == 0 && p.C == 0.5f) ||
                       (p.B == 1 && p.C == 0);
    const double b = fixed ? p.b : static_cast<double>(p.B), c = fixed ? p.c : static_cast<double>(p.C);
    for (int i = 0; i < dst; ++i) {
      const std::vector<float> d = distancesOf(fr[i], 4);
      for (int k = 0; k < 4; ++k) {
        const float want = static_cast<float>(cubicRef(d[k], b, c));
        const float got = weights32f(s.get(), kAxisX)[4 * i + k];
        // The builder's Horner form and constants may differ from this form in the last bit of the double.
        EXPECT_NEAR(got, want, 2e-7f) << "B " << p.B << " C " << p.C << " position " << i << " tap " << k;
        const float gen = static_cast<float>(cubicRef(d[k], p.B, p.C));
        EXPECT_EQ(weightsQ14(q.get(), kAxisX)[4 * i + k], q14Ref(gen)) << i << " " << k;
      }
    }
  }
  // The choice at 0x3E99999A: 0.3 exactly against the single-precision C of the general formula. Some
  // position must tell them apart, or the comparison above proves nothing.
  const Spec fixedC = makeSpec(Kind::Cubic, src, src, dst, dst, false, 0.5f, bitsOf(0x3E99999A));
  const Spec general = makeSpec(Kind::Cubic, src, src, dst, dst, false, 0.5f, bitsOf(0x3E99999B));
  int told = 0;
  for (int i = 0; i < 4 * dst; ++i) {
    const float a = weights32f(fixedC.get(), kAxisX)[i];
    const double exact = cubicRef(distancesOf(fr[i / 4], 4)[i % 4], 0.5, 0.3);
    const double single = cubicRef(distancesOf(fr[i / 4], 4)[i % 4], 0.5, bitsOf(0x3E99999A));
    if (static_cast<float>(exact) != static_cast<float>(single)) {
      ++told;
      EXPECT_EQ(a, static_cast<float>(exact));
    }
  }
  EXPECT_GT(told, 0);
  (void)general;
  for (int L : {2, 3}) {
    const Kind kf = L == 2 ? Kind::Lanczos2 : Kind::Lanczos3, kq = L == 2 ? Kind::Lanczos2Fast : Kind::Lanczos3Fast;
    const Spec s = makeSpec(kf, src, src, dst, dst), q = makeSpec(kq, src, src, dst, dst);
    for (int i = 0; i < dst; ++i) {
      const std::vector<float> raw = rawOf(fr[i], L);
      float sum = raw[0];
      for (int k = 1; k < 2 * L; ++k) sum += raw[k];
      const float r0 = _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(sum)));
      const float r = (r0 + r0) - (sum * r0) * r0;
      for (int k = 0; k < 2 * L; ++k) {
        const float want = k < 4 ? raw[k] * r : raw[k] / sum;
        EXPECT_EQ(weights32f(s.get(), kAxisX)[2 * L * i + k], want) << L << " " << i << " " << k;
        EXPECT_EQ(weightsQ14(q.get(), kAxisX)[2 * L * i + k], q14Ref(raw[k] / sum)) << L << " " << i << " " << k;
      }
    }
  }
}

// The sampled windows agree with their formulas and the documented rows: a 5 -> 1000 axis samples the
// window at many distances; its weights times the sum are the raw values, so check the telling window
// rows through a position whose fraction puts a tap on a sample.
TEST(ResizeCubicInit, WindowRows) {
  const std::vector<float> t2 = windowTable(2), t3 = windowTable(3);
  EXPECT_NEAR(t2[1], 0.99994862, 1e-7);
  EXPECT_NEAR(t2[100], 0.57315922, 1e-7);
  EXPECT_NEAR(t2[259], -0.08643935, 1e-7);
  EXPECT_NEAR(t2[300], -0.06368435, 1e-7);
  EXPECT_NEAR(t3[1], 0.99981719, 1e-7);
  EXPECT_NEAR(t3[50], 0.60792708, 1e-7);
  EXPECT_NEAR(t3[137], -0.14725500, 1e-7);
  EXPECT_NEAR(t3[150], -0.13509491, 1e-7);
  EXPECT_NEAR(t3[250], 0.02431709, 1e-7);
  EXPECT_NEAR(t3[299], 0.00001118, 1e-7);
  // Fraction 0.5 with two lobes: raw weights are the window at 1.5 and 0.5.
  const std::vector<float> raw = rawOf(0.5f, 2);
  EXPECT_NEAR(raw[0], -0.0636844, 1e-7);
  EXPECT_NEAR(raw[1], 0.5731592, 1e-7);
}

// Axis tables and counts of the documented cases.
TEST(ResizeCubicInit, AxisCases) {
  struct Case {
    Kind k;
    int src, dst;
    std::vector<int> first;
    std::vector<float> frac;
    int lead, tail;
  };
  const Case cases[] = {
      {Kind::Cubic, 4, 8, {-1, 0, 0, 1, 1, 2, 2, 3}, {0.75f, 0.25f, 0.75f, 0.25f, 0.75f, 0.25f, 0.75f, 0.25f}, 3, 3},
      {Kind::Cubic, 8, 4, {0, 2, 4, 6}, {0.5f, 0.5f, 0.5f, 0.5f}, 1, 1},
      {Kind::Cubic, 5, 5, {0, 1, 2, 3, 4}, {0, 0, 0, 0, 0}, 1, 2},
      {Kind::Cubic, 4, 3, {0, 1, 2}, {1.0f / 6, 0.5f, 5.0f / 6}, 1, 1},
      {Kind::Cubic, 10, 3, {1, 4, 7}, {}, 0, 0},
      {Kind::Lanczos2, 4, 8, {-1, 0, 0, 1, 1, 2, 2, 3}, {}, 3, 3},
      {Kind::Lanczos3, 8, 4, {0, 2, 4, 6}, {}, 1, 1},
      {Kind::Lanczos3, 6, 6, {0, 1, 2, 3, 4, 5}, {}, 2, 3},
      {Kind::Lanczos2Fast, 6, 6, {0, 1, 2, 3, 4, 5}, {}, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.k) << ": " << c.src << " -> " << c.dst);
    const Spec s = makeSpec(c.k, c.src, 9, c.dst, 5);
    ASSERT_EQ(s.status, StatusOk);
    const int32_t* f = table(s.get(), kAxisX);
    for (int i = 0; i < c.dst; ++i) EXPECT_EQ(f[i], c.first[i]) << i;
    EXPECT_EQ(word(s.get(), kAxisX + leadAt()), c.lead);
    EXPECT_EQ(word(s.get(), kAxisX + leadAt() + 4), c.tail);
    const int K = tapsOf(c.k);
    EXPECT_EQ(word(s.get(), 12), K / 2);  // radiusX
    EXPECT_EQ(word(s.get(), 24), K / 2);  // borderLeft
    EXPECT_EQ(word(s.get(), 4), 13);      // dataKind
    EXPECT_EQ(word(s.get(), kWeightFormat), isFast(c.k) ? 1 : 2);
    // Each weight table on a 32-byte boundary, the column table after the row table.
    const uintptr_t wy = address(s.get(), kAxisY + axisPtr(isFast(c.k) ? 3 : 1));
    const uintptr_t wx = address(s.get(), kAxisX + axisPtr(isFast(c.k) ? 3 : 1));
    EXPECT_EQ(wy % 32, 0u);
    EXPECT_EQ(wx % 32, 0u);
    EXPECT_GE(wx, wy + 5 * K * (isFast(c.k) ? 2 : 4));
    EXPECT_EQ(address(s.get(), kAxisX + axisPtr(isFast(c.k) ? 1 : 3)), 0u);
  }
  // 600 -> 400: s = 1.5 i + 0.25 exactly.
  const Spec s = makeSpec(Kind::Lanczos3, 600, 6, 400, 6);
  for (int i = 0; i < 400; ++i) EXPECT_EQ(table(s.get(), kAxisX)[i], static_cast<int>(std::floor(1.5 * i + 0.25)));
}

// The caller's MXCSR is the same after every initialisation, whatever its flush-to-zero and underflow mask,
// the failing ones included.
TEST(ResizeCubicInit, KeepsTheCallersMxcsr) {
  const unsigned saved = _mm_getcsr();
  std::vector<uint8_t> spec(1 << 16), init(4096);
  auto* p = reinterpret_cast<ResizeSpec*>(spec.data());
  for (unsigned bits : {0x0000u, 0x8000u, 0x0800u, 0x8800u}) {
    const unsigned before = (saved & ~0x8800u & ~0x3Fu) | bits;
    auto check = [&](StatusCode want, StatusCode got) {
      EXPECT_EQ(got, want);
      EXPECT_EQ(_mm_getcsr() & ~0x2Fu, before & ~0x2Fu) << std::hex << bits;  // sticky flags but underflow aside
      _mm_setcsr(before);
    };
    _mm_setcsr(before);
    check(StatusOk, wyqiResizeCubicInit_8u({8, 8}, {5, 5}, 1e-30f, 0.5f, p, init.data()));
    check(StatusOk, wyqiResizeCubicInit_8u_L({8, 8}, {5, 5}, 0, 0.5f, HintFast, p, init.data()));
    check(StatusOk, wyqiResizeLanczosInit_8u({8, 8}, {5, 5}, 3, p, init.data()));
    check(StatusOk, wyqiResizeLanczosInit_8u_L({8, 8}, {5, 5}, 2, HintFast, p, init.data()));
    check(ErrMode, wyqiResizeLanczosInit_8u({8, 8}, {5, 5}, 4, p, init.data()));
    check(ErrSize, wyqiResizeLanczosInit_8u({5, 8}, {5, 5}, 3, p, init.data()));
  }
  _mm_setcsr(saved);
}

// The entries' checks in order and the specs their hints choose.
TEST(ResizeCubicInit, EntryChecksAndHints) {
  std::vector<uint8_t> spec(1 << 16), init(4096);
  auto* p = reinterpret_cast<ResizeSpec*>(spec.data());
  Wyq8u* ib = init.data();
  const Size2D_L big{0x2000000, 8}, ok{8, 8};
  struct Case {
    const char* what;
    StatusCode got, want;
  };
  const Case cases[] = {
      {"cubic null spec", wyqiResizeCubicInit_8u({0, 8}, {8, 8}, 0, 0.5f, nullptr, ib), ErrNullPointer},
      {"cubic null init", wyqiResizeCubicInit_16u({8, 8}, {8, 8}, 0, 0.5f, p, nullptr), ErrNullPointer},
      {"cubic zero", wyqiResizeCubicInit_16s({8, 8}, {0, 8}, 0, 0.5f, p, ib), WarnNothingDone},
      {"cubic negative", wyqiResizeCubicInit_32f({8, -8}, {8, 8}, 0, 0.5f, p, ib), ErrSize},
      {"cubic 3 wide", wyqiResizeCubicInit_8u({3, 100}, {8, 8}, 0, 0.5f, p, ib), ErrSize},
      {"cubic _L type", wyqiResizeCubicInit_L(ok, ok, 9, 0, 0.5f, p, ib), ErrDataType},
      {"cubic _L small before type", wyqiResizeCubicInit_L({3, 8}, ok, 9, 0, 0.5f, p, ib), ErrSize},
      {"cubic _L overflow", wyqiResizeCubicInit_L(big, ok, Elem16s, 0, 0.5f, p, ib), ErrSizeOverflow},
      {"cubic _L type before overflow", wyqiResizeCubicInit_L(big, ok, 9, 0, 0.5f, p, ib), ErrDataType},
      {"cubic 8u_L overflow", wyqiResizeCubicInit_8u_L(ok, big, 0, 0.5f, HintFast, p, ib), ErrSizeOverflow},
      {"cubic plain accepts big", wyqiResizeCubicInit_8u({0x2000000, 8}, {4, 4}, 0, 0.5f, p, ib), StatusOk},
      {"lanczos plain lobes", wyqiResizeLanczosInit_8u({8, 8}, {4, 4}, 4, p, ib), ErrMode},
      {"lanczos plain 3 wide", wyqiResizeLanczosInit_16u({3, 8}, {4, 4}, 2, p, ib), ErrSize},
      {"lanczos plain 5 wide", wyqiResizeLanczosInit_32f({5, 8}, {4, 4}, 3, p, ib), ErrSize},
      {"lanczos plain 4 wide", wyqiResizeLanczosInit_16s({4, 8}, {4, 4}, 2, p, ib), StatusOk},
      {"lanczos plain null", wyqiResizeLanczosInit_8u({8, 8}, {4, 4}, 4, p, nullptr), ErrNullPointer},
      {"lanczos plain zero", wyqiResizeLanczosInit_8u({8, 8}, {4, 0}, 4, p, ib), WarnNothingDone},
      {"lanczos _L lobes", wyqiResizeLanczosInit_L({5, 100}, ok, 9, 4, p, ib), ErrMode},
      {"lanczos _L type", wyqiResizeLanczosInit_L({5, 100}, ok, 9, 3, p, ib), ErrDataType},
      {"lanczos _L small", wyqiResizeLanczosInit_L({5, 100}, ok, Elem8u, 3, p, ib), ErrSize},
      {"lanczos _L overflow", wyqiResizeLanczosInit_L(big, ok, Elem32f, 3, p, ib), ErrSizeOverflow},
      {"lanczos 8u_L small", wyqiResizeLanczosInit_8u_L({8, 5}, ok, 3, HintFast, p, ib), ErrSize},
      {"lanczos 8u_L negative", wyqiResizeLanczosInit_8u_L({8, -5}, ok, 3, HintFast, p, ib), ErrSize},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  // Hints: cubic and Lanczos build the fixed-point spec only for HintFast.
  struct Hint {
    AlgHint h;
    int format;
  };
  for (const Hint& h : {Hint{HintNone, 2}, Hint{HintFast, 1}, Hint{HintAccurate, 2}, Hint{7, 2}}) {
    ASSERT_EQ(wyqiResizeCubicInit_8u_L(ok, ok, 0, 0.5f, h.h, p, ib), StatusOk);
    EXPECT_EQ(word(p, kWeightFormat), h.format);
    EXPECT_EQ(word(p, 0), TagResizeL);
    ASSERT_EQ(wyqiResizeLanczosInit_8u_L(ok, ok, 3, h.h, p, ib), StatusOk);
    EXPECT_EQ(word(p, kWeightFormat), h.format);
  }
  for (ElemType t : {Elem8u, Elem16u, Elem16s, Elem32f}) {
    ASSERT_EQ(wyqiResizeCubicInit_L(ok, ok, t, 0, 0.5f, p, ib), StatusOk);
    EXPECT_EQ(word(p, 4), 13);
    ASSERT_EQ(wyqiResizeLanczosInit_L(ok, ok, t, 2, p, ib), StatusOk);
    EXPECT_EQ(word(p, 4), 13);
  }
  ASSERT_EQ(wyqiResizeCubicInit_16s({8, 8}, {8, 8}, 0, 0.5f, p, ib), StatusOk);
  EXPECT_EQ(word(p, 0), TagResize);
}

// A refused Lanczos initialisation leaves a block that every query and tile entry refuses.
TEST(ResizeCubicInit, FailedLanczosRefusedEverywhere) {
  for (int lobes : {4, 3}) {
    std::vector<uint8_t> spec(1 << 16, 0xAB), init(4096), buf(1 << 16);
    auto* p = reinterpret_cast<ResizeSpec*>(spec.data());
    ASSERT_EQ(wyqiResizeLanczosInit_8u({5, 5}, {8, 8}, lobes, p, init.data()), lobes == 4 ? ErrMode : ErrSize);
    int32_t b = 0;
    BorderSize bs{};
    Point2D o{};
    Size2D z{};
    EXPECT_EQ(wyqiResizeGetBufferSize_8u(p, {8, 8}, 1, &b), ErrSpecMismatch);
    EXPECT_EQ(wyqiResizeGetBorderSize_8u(p, &bs), ErrSpecMismatch);
    EXPECT_EQ(wyqiResizeGetSrcOffset_8u(p, {0, 0}, &o), ErrSpecMismatch);
    EXPECT_EQ(wyqiResizeGetSrcRoi_8u(p, Rect2D{0, 0, 8, 8}, &o, &z), ErrSpecMismatch);
    std::vector<Wyq8u> src(20 * 20), dst(64);
    EXPECT_EQ(wyqiResizeLanczos_8u_C1R(src.data() + 42, 20, dst.data(), 8, {0, 0}, {8, 8}, 1, nullptr, p, buf.data()),
              ErrSpecMismatch);
    std::vector<Wyq32f> s32(400), d32(64);
    EXPECT_EQ(wyqiResizeLanczos_32f_C1R(s32.data() + 42, 80, d32.data(), 32, {0, 0}, {8, 8}, 0xF0, nullptr, p,
                                        buf.data()),
              ErrSpecMismatch);
  }
}

// Specs stay inside the reported size at every start offset, both interpolations, fast and float.
TEST(ResizeCubicInit, SpecsWithinReportedSize) {
  for (Kind k : {Kind::Cubic, Kind::CubicFast, Kind::Lanczos2, Kind::Lanczos3Fast, Kind::Lanczos3})
    for (size_t off = 0; off < 64; ++off) {
      const Spec s = makeSpec(k, 7, 9, 33, 19, false, 0.0f, 0.5f, off);
      ASSERT_EQ(s.status, StatusOk);
      for (size_t i = 0; i < off; ++i) ASSERT_EQ(s.block[i], 0xEE) << "before the spec, offset " << off;
      const uintptr_t at = reinterpret_cast<uintptr_t>(s.get()), hd = reinterpret_cast<uintptr_t>(headerOf(s.get()));
      EXPECT_EQ(hd, (at + 63) & ~uintptr_t{63});
      const int K = tapsOf(k), e = isFast(k) ? 2 : 4;
      const uintptr_t end = address(s.get(), kAxisX + axisPtr(isFast(k) ? 3 : 1)) + 33 * K * e;
      EXPECT_LE(end, reinterpret_cast<uintptr_t>(s.block.data() + s.block.size())) << off;
    }
}

}  // namespace
