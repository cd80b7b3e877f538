// The single-precision 8x8 DCT pair: bit for bit against a scalar model of its flows and scale tables
// (every step one single-precision operation), within 5e-4 of the long-double definition, the flat and DC
// blocks, the round trip, basis blocks, alignments and in place, the null checks and agreement of the
// builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/compare.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

const double kPi = 3.14159265358979323846;

struct Model {
  float q[64], p[64];
  Model() {
    double qk[8], pk[8];
    for (int k = 0; k < 8; ++k) {
      const double c = std::cos(k * kPi / 16);
      qk[k] = k == 0 ? 1 / (2 * std::sqrt(2.0)) : k % 2 == 0 ? 1 / (4 * c) : std::cos(kPi / 8) / (4 * c);
      pk[k] = k % 2 == 0 ? (k == 0 ? std::sqrt(0.5) : 1.0) * c / 2 : c / (2 * std::sqrt(2.0) * std::cos(3 * kPi / 8));
    }
    for (int i = 0; i < 64; ++i) {
      q[i] = static_cast<float>(qk[i / 8] * qk[i % 8]);
      p[i] = static_cast<float>(pk[i / 8] * pk[i % 8]);
    }
  }
};
const Model& model() {
  static const Model m;
  return m;
}

// volatile stores keep each step one rounded single-precision operation whatever the compiler does.
float mul(float a, float b) {
  volatile float r = a * b;
  return r;
}
float add(float a, float b) {
  volatile float r = a + b;
  return r;
}
float sub(float a, float b) {
  volatile float r = a - b;
  return r;
}

const float K1 = 0.707106769f, K2 = 0.414213568f, K3 = 1.41421354f, K4 = 0.765366852f, K5 = 0.541196108f,
            K6 = 1.08239222f;

void fwdFlow(const float* x, float* y) {
  float s0 = add(x[0], x[7]), d0 = sub(x[0], x[7]), s1 = add(x[1], x[6]), d1 = sub(x[1], x[6]);
  float s2 = add(x[2], x[5]), d2 = sub(x[2], x[5]), s3 = add(x[3], x[4]), d3 = sub(x[3], x[4]);
  float a0 = add(s0, s3), a3 = sub(s0, s3), a1 = add(s1, s2), a2 = sub(s1, s2);
  y[0] = add(a0, a1);
  y[4] = sub(a0, a1);
  float z = mul(add(a2, a3), K1);
  y[2] = add(a3, z);
  y[6] = sub(a3, z);
  float b0 = add(d3, d2), b1 = add(d2, d1), b2 = add(d1, d0);
  float m1 = mul(b1, K4), m2 = mul(d0, K6);
  float c1 = add(m1, m2), c2 = sub(m2, m1);
  float c3 = add(mul(K2, b0), b2), c4 = sub(b0, mul(K2, b2));
  y[1] = add(c3, c1);
  y[7] = sub(c1, c3);
  y[5] = add(c4, c2);
  y[3] = sub(c2, c4);
}
void invFlow(const float* X, float ev1, float ev2, float* x) {
  float o1 = sub(X[3], X[5]), o2 = add(X[3], X[5]), o3 = add(X[1], X[7]), o4 = sub(X[1], X[7]);
  float o5 = add(o2, o3), o6 = sub(o3, o2);
  float o7 = add(mul(K2, o1), o4), o8 = sub(mul(K2, o4), o1);
  float o9 = mul(o5, K5), o10 = mul(o6, K4);
  float o11 = sub(o7, o9), o12 = sub(o10, o11), o13 = sub(o8, o12);
  float ev3 = add(X[2], X[6]), ev4 = mul(sub(X[2], X[6]), K3);
  float ev5 = add(ev1, ev3), ev6 = sub(ev1, ev3), ev7 = sub(ev4, ev3);
  float ev8 = add(ev2, ev7), ev9 = sub(ev2, ev7);
  x[0] = add(ev5, o9);
  x[7] = sub(ev5, o9);
  x[1] = add(ev8, o11);
  x[6] = sub(ev8, o11);
  x[2] = add(ev9, o12);
  x[5] = sub(ev9, o12);
  x[3] = add(ev6, o13);
  x[4] = sub(ev6, o13);
}

std::vector<float> modelFwd(const float* f) {
  float r[64], col[8], out[8];
  for (int y = 0; y < 8; ++y) fwdFlow(f + 8 * y, r + 8 * y);
  std::vector<float> F(64);
  for (int k = 0; k < 8; ++k) {
    for (int j = 0; j < 8; ++j) col[j] = r[8 * j + k];
    fwdFlow(col, out);
    for (int u = 0; u < 8; ++u) F[8 * u + k] = mul(out[u], model().q[8 * u + k]);
  }
  return F;
}
std::vector<float> modelInv(const float* F) {
  const float* P = model().p;
  float r[64], X[8], col[8], out[8];
  for (int u = 0; u < 8; ++u) {
    const float* c = F + 8 * u;
    for (int v = 0; v < 8; ++v) X[v] = mul(c[v], P[8 * u + v]);
    invFlow(X, mul(add(c[0], c[4]), P[8 * u]), mul(sub(c[0], c[4]), P[8 * u]), r + 8 * u);
  }
  std::vector<float> f(64);
  for (int x = 0; x < 8; ++x) {
    for (int u = 0; u < 8; ++u) col[u] = r[8 * u + x];
    invFlow(col, add(col[0], col[4]), sub(col[0], col[4]), out);
    for (int y = 0; y < 8; ++y) f[8 * y + x] = out[y];
  }
  return f;
}

long double alpha(int k) { return k ? 1.0L : 1.0L / std::sqrt(2.0L); }
long double basis(int y, int u) { return std::cos((2 * y + 1) * u * 3.14159265358979323846264338L / 16); }
std::vector<long double> exactFwd(const float* f) {
  std::vector<long double> F(64);
  for (int u = 0; u < 8; ++u)
    for (int v = 0; v < 8; ++v) {
      long double s = 0;
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) s += f[8 * y + x] * basis(y, u) * basis(x, v);
      F[8 * u + v] = s * alpha(u) * alpha(v) / 4;
    }
  return F;
}
std::vector<long double> exactInv(const float* F) {
  std::vector<long double> f(64);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      long double s = 0;
      for (int u = 0; u < 8; ++u)
        for (int v = 0; v < 8; ++v) s += alpha(u) * alpha(v) * F[8 * u + v] * basis(y, u) * basis(x, v);
      f[8 * y + x] = s / 4;
    }
  return f;
}

typedef StatusCode (*Pair)(const Wyq32f*, Wyq32f*);
typedef StatusCode (*InPlace)(Wyq32f*);
struct Form {
  const char* name;
  Pair pair;
  InPlace inPlace;
  std::vector<float> (*model)(const float*);
  std::vector<long double> (*exact)(const float*);
};
const Form kForms[] = {
    {"wyqiDCT8x8Fwd_32f_C1", wyqiDCT8x8Fwd_32f_C1, wyqiDCT8x8Fwd_32f_C1I, modelFwd, exactFwd},
    {"wyqiDCT8x8Inv_32f_C1", wyqiDCT8x8Inv_32f_C1, wyqiDCT8x8Inv_32f_C1I, modelInv, exactInv},
};

std::vector<float> run(const Form& f, const float* in) {
  std::vector<float> out(64);
  EXPECT_EQ(f.pair(in, out.data()), StatusOk);
  return out;
}

TEST(ImageDct8x8_32f, PrintedTables) {
  const float q0[8] = {0.125f, 0.08326f, 0.0956709f, 0.0982119f, 0.125f, 0.146984f, 0.230970f, 0.418576f};
  const float p0[8] = {0.125f, 0.320364f, 0.163320f, 0.271592f, 0.125f, 0.181472f, 0.0676495f, 0.0637245f};
  for (int v = 0; v < 8; ++v) {
    EXPECT_NEAR(model().q[v], q0[v], 5e-6 * q0[v] + 1e-6) << v;
    EXPECT_NEAR(model().p[v], p0[v], 5e-6 * p0[v] + 1e-7) << v;
  }
  EXPECT_NEAR(model().q[63], 1.40165f, 1e-5);
  EXPECT_NEAR(model().p[9], 0.821067f, 1e-6);
  for (int u = 0; u < 8; ++u) EXPECT_EQ(model().p[8 * u + 4], model().p[8 * u]);
}

TEST(ImageDct8x8_32f, ModelBitsAndDefinition) {
  Rng rng(96);
  for (const Form& f : kForms)
    for (int t = 0; t < 200; ++t) {
      float in[64];
      for (float& v : in) v = static_cast<float>(static_cast<int>(rng.below(511)) - 255);
      if (t % 3 == 1)
        for (float& v : in) v = static_cast<float>((rng.unit() - 0.5) * 510);
      if (t % 3 == 2)
        for (float& v : in) v = rng.below(2) ? 255.0f : -255.0f;
      const std::vector<float> got = run(f, in), want = f.model(in);
      ASSERT_TRUE(equalBits(got.data(), want.data(), 64)) << f.name << " block " << t;
      const std::vector<long double> exact = f.exact(in);
      // The bits are the defined flow's (above); its own error against the definition is what this bounds,
      // at the scale of the samples: 4.1e-4 (forward) and 2.1e-4 (inverse) at most over 200,000 random
      // blocks, on blocks of +-255 (the intermediates grow to about 2^14, where single precision steps by
      // 2^-10), so no bound of 7e-5 holds; 5e-4, the larger coefficients keeping the same relative error.
      for (int i = 0; i < 64; ++i) {
        const double e = static_cast<double>(exact[i]);
        ASSERT_NEAR(got[i], e, 5e-4 * std::max(1.0, std::fabs(e) / 255)) << f.name << " " << i;
      }
    }
}

TEST(ImageDct8x8_32f, FlatDcRoundTripAndBasis) {
  float in[64], out[64];
  for (float a : {1.0f, -255.0f, 100.5f}) {
    std::fill(in, in + 64, a);
    ASSERT_EQ(wyqiDCT8x8Fwd_32f_C1(in, out), StatusOk);
    EXPECT_EQ(out[0], 8 * a);
    for (int i = 1; i < 64; ++i) EXPECT_EQ(out[i], 0.0f) << a << " " << i;
  }
  std::fill(in, in + 64, 0.0f);
  in[0] = 800;
  ASSERT_EQ(wyqiDCT8x8Inv_32f_C1(in, out), StatusOk);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(out[i], 100.0f) << i;
  float ramp[64], back[64];
  for (int i = 0; i < 64; ++i) ramp[i] = static_cast<float>(i);
  ASSERT_EQ(wyqiDCT8x8Fwd_32f_C1(ramp, out), StatusOk);
  ASSERT_EQ(wyqiDCT8x8Inv_32f_C1(out, back), StatusOk);
  for (int i = 0; i < 64; ++i) EXPECT_NEAR(back[i], ramp[i], 2e-6 * 64) << i;  // 2e-6 relative to the range
  for (int u = 0; u < 8; ++u)
    for (int v = 0; v < 8; ++v) {
      std::fill(in, in + 64, 0.0f);
      in[8 * u + v] = 1;
      ASSERT_EQ(wyqiDCT8x8Inv_32f_C1(in, out), StatusOk);
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
          EXPECT_NEAR(out[8 * y + x], static_cast<double>(alpha(u) * alpha(v) * basis(y, u) * basis(x, v) / 4), 2e-7)
              << u << v << " at " << y << x;
    }
}

TEST(ImageDct8x8_32f, AlignmentsAndInPlace) {
  float in[64];
  fillUniform(in, 64, 7, -255.0f, 255.0f);
  for (const Form& f : kForms) {
    const std::vector<float> want = run(f, in);
    for (size_t so : {0, 4, 8})
      for (size_t dof : {0, 4, 8}) {
        SentinelBuffer<float> src(64, so), dst(64, dof);
        std::memcpy(src.data(), in, sizeof in);
        ASSERT_EQ(f.pair(src.data(), dst.data()), StatusOk);
        EXPECT_TRUE(equalBits(dst.data(), want.data(), 64)) << f.name << " " << so << " " << dof;
        EXPECT_TRUE(dst.intact());
        ASSERT_EQ(f.inPlace(src.data()), StatusOk);
        EXPECT_TRUE(equalBits(src.data(), want.data(), 64)) << f.name << " in place " << so;
        std::memcpy(src.data(), in, sizeof in);
        ASSERT_EQ(f.pair(src.data(), src.data()), StatusOk);
        EXPECT_TRUE(equalBits(src.data(), want.data(), 64)) << f.name << " same block " << so;
      }
    float b[64];
    EXPECT_EQ(f.pair(nullptr, b), ErrNullPointer);
    EXPECT_EQ(f.pair(in, nullptr), ErrNullPointer);
    EXPECT_EQ(f.inPlace(nullptr), ErrNullPointer);
  }
}

TEST(ImageDct8x8_32f, BuildsAgree) {
  float in[64];
  fillUniform(in, 64, 11, -255.0f, 255.0f);
  for (const Form& f : kForms)
    EXPECT_TRUE(buildsAgree("wyqimage", f.name, 64, [&](Pair fn, float* out) { return fn(in, out); }));
}

}  // namespace
