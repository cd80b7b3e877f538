// The row steps of both methods against their formulas written out cell by cell, at every length 1 ... 131
// and four starting offsets, so the vector blocks, the scalar tails and their seams are all compared bit
// for bit; cells past the end keep their values. The rows mix ordinary values with zeros of both signs,
// values at and around the thresholds, NaN and infinities.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "image/transform/deconvolution/deconvolution.h"
#include "support/random.h"

namespace {

using namespace wyq::WYQ_CODE::image::deconv;
using namespace wyq::test;

constexpr size_t kMaxN = 131, kPad = 4;

bool sameBits(float a, float b) { return std::memcmp(&a, &b, 4) == 0; }
float absOf(float v) { return v < 0 ? -v : v; }

// Uniform values with every seventh cell one of the special values.
std::vector<float> row(uint32_t seed, float lo, float hi, float t) {
  std::vector<float> v(kMaxN + 2 * kPad);
  fillUniform(v.data(), v.size(), seed, lo, hi);
  const float inf = std::numeric_limits<float>::infinity();
  const float special[] = {0.0f, -0.0f, t, -t, t * 1.0000001f, std::numeric_limits<float>::quiet_NaN(), inf, -inf,
                           1.1754943e-15f, -1.1754944e-15f, 1e-20f};
  for (size_t i = seed % 7; i < v.size(); i += 7) v[i] = special[(i / 7 + seed) % (sizeof special / sizeof *special)];
  return v;
}

// The inverse-spectrum product: two rounded products and one rounded sum per part (volatile keeps the
// reference from being contracted).
TEST(DeconvRows, SpectrumProduct) {
  std::vector<float> inv(2 * (kMaxN + kPad)), spec(2 * (kMaxN + kPad));
  fillUniform(inv.data(), inv.size(), 11, -3.0f, 3.0f);
  fillUniform(spec.data(), spec.size(), 12, -100.0f, 100.0f);
  for (size_t off = 0; off < kPad; ++off)
    for (size_t n = 1; n <= kMaxN; ++n) {
      std::vector<float> got = spec;
      ownDeconvMulSpectrum(reinterpret_cast<const Wyq32fc*>(inv.data()) + off,
                           reinterpret_cast<Wyq32fc*>(got.data()) + off, n);
      for (size_t i = 0; i < got.size() / 2; ++i) {
        float re = spec[2 * i], im = spec[2 * i + 1];
        if (i >= off && i < off + n) {
          // The inverse value at i - off of the shifted row is inv[i].
          const float ar = inv[2 * i], ai = inv[2 * i + 1], br = spec[2 * i], bi = spec[2 * i + 1];
          volatile float rr = ar * br, ii = ai * bi, ri = ar * bi, ir = ai * br;
          re = rr - ii;
          im = ri + ir;
        }
        ASSERT_TRUE(sameBits(got[2 * i], re) && sameBits(got[2 * i + 1], im)) << "n " << n << " off " << off << " at " << i;
      }
    }
}

TEST(DeconvRows, RatioAndUpdate) {
  for (float t : {0.0f, 0.25f}) {
    const std::vector<float> e = row(1, -2.0f, 2.0f, t), r = row(2, -1.0f, 1.0f, t);
    const std::vector<float> est = row(3, -1.0f, 1.0f, t), corr = row(4, -1e-14f, 1e-14f, t);
    const float g = 1.1754943e-15f;
    for (size_t off = 0; off < kPad; ++off)
      for (int32_t n = 1; n <= static_cast<int32_t>(kMaxN); ++n) {
        std::vector<float> gotR = r, gotU = est;
        ownDeconvLRRatio_32f(e.data() + off, gotR.data() + off, n, t);
        ownDeconvLRUpdate_32f(gotU.data() + off, corr.data() + off, n);
        for (size_t i = 0; i < r.size(); ++i) {
          float wantR = r[i], wantU = est[i];
          if (i >= off && i < off + static_cast<size_t>(n)) {
            volatile float q = e[i] / r[i], p = est[i] * corr[i];
            wantR = absOf(r[i]) > t ? q : 0.0f;
            wantU = absOf(est[i]) > g && absOf(corr[i]) > g ? p : 0.0f;
          }
          ASSERT_TRUE(sameBits(gotR[i], wantR)) << "ratio t " << t << " n " << n << " off " << off << " at " << i;
          ASSERT_TRUE(sameBits(gotU[i], wantU)) << "update n " << n << " off " << off << " at " << i;
        }
      }
  }
}

}  // namespace
