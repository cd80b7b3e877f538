// The prepared down- and up-sampling filters: sizes and tap layouts, the validity tests, the filter rules
// against a direct sum (single-tap phase 1 included), the down-sampling form over split parities, the
// source span read (against guard pages on both sides), in-place decimation with one tap, the accumulating
// form and the two-band pass.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "signal/transform/wavelet/conv2.h"
#include "support/buffers.h"
#include "support/random.h"

using namespace wyq::test;
namespace wv = wyq::WYQ_CODE::wavelet;

namespace {

struct alignas(16) Block {
  uint8_t b[4096];
};

TEST(Conv2, SizesAndLayouts) {
  const int down[][2] = {{1, 48}, {2, 48}, {3, 64}, {4, 64}, {5, 96}, {7, 112}};
  for (auto c : down) EXPECT_EQ(wv::ownsConvDown2Init_32f_new(nullptr, nullptr, c[0]), c[1]) << c[0];
  const int up[][2] = {{1, 64}, {2, 64}, {3, 96}, {4, 96}, {5, 144}, {6, 144}, {7, 176}, {8, 176}, {9, 224}, {16, 336}};
  for (auto c : up) EXPECT_EQ(wv::ownsUp2ConvInit_32f_new(nullptr, nullptr, c[0]), c[1]) << c[0];

  const float h[5] = {1, 2, 3, 4, 5};
  Block st{};
  ASSERT_EQ(wv::ownsConvDown2Init_32f_new(st.b, h, 5), 96);
  const float* t = reinterpret_cast<const float*>(st.b + 16);
  const float* p = reinterpret_cast<const float*>(st.b + 16 + 32);
  EXPECT_EQ(0, std::memcmp(t, h, sizeof h));
  const float pairs[12] = {5, 4, 5, 4, 3, 2, 3, 2, 1, 0, 1, 0};
  EXPECT_EQ(0, std::memcmp(p, pairs, sizeof pairs));
  EXPECT_EQ(wv::ownsConvDown2Check_32f(st.b), 1);

  Block su{};
  ASSERT_EQ(wv::ownsUp2ConvInit_32f_new(su.b, h, 5), 144);
  const float* q = reinterpret_cast<const float*>(su.b + 16 + 32);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(q[4 * i + j], i < 5 ? h[4 - i] : 0.0f) << i;
  EXPECT_EQ(wv::ownsUp2ConvCheck_32f(su.b), 1);
  Block s4{};
  memset(s4.b, 0x7F, sizeof s4.b);
  ASSERT_EQ(wv::ownsUp2ConvInit_32f_new(s4.b, h, 4), 96);
  EXPECT_NE(reinterpret_cast<const float*>(s4.b + 16 + 16)[16], 0.0f);  // no zero block for even counts

  // The checks: null, a count below 1, a missing copy.
  EXPECT_EQ(wv::ownsConvDown2Check_32f(nullptr), 0);
  EXPECT_EQ(wv::ownsUp2ConvCheck_32f(nullptr), 0);
  for (int field = 0; field < 3; ++field) {
    Block d = st, u = su;
    reinterpret_cast<int32_t*>(d.b)[field] = 0;
    reinterpret_cast<int32_t*>(u.b)[field] = field == 0 ? -1 : 0;
    EXPECT_EQ(wv::ownsConvDown2Check_32f(d.b), 0) << field;
    EXPECT_EQ(wv::ownsUp2ConvCheck_32f(u.b), 0) << field;
  }
}

// dst[k] = sum_m h[m] src[2k - m], reading exactly src[-(L-1)] .. src[2n - 2]; to the bit, the documented
// order: two single-precision partial sums over h[L-1], h[L-3], ... and h[L-2], h[L-4], ..., each from +0
// and the oldest sample on, then added (one tap: the one product).
TEST(Conv2, DownSamplingRuleAndSpan) {
  for (int l : {1, 2, 3, 4, 5, 6, 7, 9, 16, 33, 63, 64, 65, 66}) {
    std::vector<float> h(l);
    fillUniform(h.data(), h.size(), l, -1.0f, 1.0f);
    Block st{};
    wv::ownsConvDown2Init_32f_new(st.b, h.data(), l);
    for (int n = 1; n <= 2 * 64 + 3; ++n) {  // every register tail of the vector bodies
      const int span = 2 * n - 1 + (l - 1);
      GuardedBuffer<float> after(span, Guard::After), before(span, Guard::Before);
      fillUniform(after.data(), span, n, -1.0f, 1.0f);
      memcpy(before.data(), after.data(), span * sizeof(float));
      for (int off = 0; off < 3; ++off) {
        SentinelBuffer<float> d1(n, 4 * off), d2(n, 4 * off);
        wv::ownsConvDown2_32f(st.b, after.data() + (l - 1), d1.data(), n);
        wv::ownsConvDown2_32f(st.b, before.data() + (l - 1), d2.data(), n);
        EXPECT_TRUE(d1.intact() && d2.intact());
        for (int k = 0; k < n; ++k) {
          double s = 0, mag = 0;
          for (int m = 0; m < l; ++m) {
            s += double(h[m]) * after[2 * k - m + l - 1];
            mag += std::fabs(double(h[m]) * after[2 * k - m + l - 1]);
          }
          ASSERT_NEAR(d1[k], s, 3e-7 * mag + 1e-30) << l << " " << n << " " << k;
          ASSERT_EQ(d1[k], d2[k]);
          const float* x = after.data() + 2 * k;
          float ea = 0.0f, eb = 0.0f;
          for (int i = 0; i + 1 < l; i += 2) {
            ea += x[i] * h[l - 1 - i];
            eb += x[i + 1] * h[l - 2 - i];
          }
          if (l & 1) ea += x[l - 1] * h[0];
          const float want = l == 1 ? x[0] * h[0] : ea + eb;
          ASSERT_EQ(0, std::memcmp(&d1[k], &want, 4)) << l << " " << n << " " << k;
        }
      }
      // The form over the two parities of the same samples: the same bits, reading exactly
      // we[0 .. n + (L-1)/2 - 1] and wo[0 .. n + L/2 - 2].
      std::vector<float> d1(n);
      wv::ownsConvDown2_32f(st.b, after.data() + (l - 1), d1.data(), n);
      const int ne = n + (l - 1) / 2, no = n + l / 2 - 1;
      for (Guard g : {Guard::After, Guard::Before}) {
        GuardedBuffer<float> we(ne, g), wo(no > 0 ? no : 1, g);
        for (int i = 0; i < ne; ++i) we[i] = after[2 * i];
        for (int i = 0; i < no; ++i) wo[i] = after[2 * i + 1];
        SentinelBuffer<float> d3(n, 4);
        wv::convDown2Phases_32f(st.b, we.data(), wo.data(), d3.data(), n);
        EXPECT_TRUE(d3.intact());
        ASSERT_EQ(0, std::memcmp(d3.data(), d1.data(), n * sizeof(float))) << l << " " << n;
      }
    }
  }
  // One tap in place: the first n elements become the decimated, scaled signal.
  const float h0 = 0.5f;
  Block st{};
  wv::ownsConvDown2Init_32f_new(st.b, &h0, 1);
  std::vector<float> x(40);
  for (int i = 0; i < 40; ++i) x[i] = float(i);
  wv::ownsConvDown2_32f(st.b, x.data(), x.data(), 20);
  for (int k = 0; k < 20; ++k) EXPECT_EQ(x[k], 0.5f * float(2 * k)) << k;
}

// dst[n] = sum_j h[j] u[n + p - j], u[2m] = src[m], u[2m + 1] = 0, summed in single precision from the
// largest j (exactly); reads exactly src[ceil((p - L + 1)/2)] .. src[floor((n - 1 + p)/2)]. Lengths across
// the blocks of outputs the filter computes per parity.
TEST(Conv2, UpSamplingRuleAndSpan) {
  for (int l : {1, 2, 3, 4, 5, 6, 7, 8, 9, 16}) {
    std::vector<float> h(l);
    fillUniform(h.data(), h.size(), 100 + l, -1.0f, 1.0f);
    Block st{};
    wv::ownsUp2ConvInit_32f_new(st.b, h.data(), l);
    for (int p : {0, 1}) {
      std::vector<int> lengths;
      for (int n = 1; n <= 2 * 64 + 3; ++n) lengths.push_back(n);
      for (int n : {256, 257, 259, 260, 263}) lengths.push_back(n);
      for (int n : lengths) {
        const int lo = -((l - 1 - p) / 2), hi = (n - 1 + p) / 2;  // ceil((p - L + 1)/2), floor((n - 1 + p)/2)
        const int span = hi - lo + 1;
        GuardedBuffer<float> after(span, Guard::After), before(span, Guard::Before);
        fillUniform(after.data(), span, 7 * n + p, -1.0f, 1.0f);
        memcpy(before.data(), after.data(), span * sizeof(float));
        SentinelBuffer<float> d1(n, 4 * (n % 3)), d2(n, 8), acc(n, 4 * (n % 4));
        std::vector<float> base(n);
        fillUniform(base.data(), n, 3, -1.0f, 1.0f);
        memcpy(acc.data(), base.data(), n * sizeof(float));
        wv::ownsUp2Conv_32f(st.b, after.data() - lo, d1.data(), n, p);
        wv::ownsUp2Conv_32f(st.b, before.data() - lo, d2.data(), n, p);
        wv::ownsUp2ConvAdd_32f(st.b, after.data() - lo, acc.data(), n, p);
        EXPECT_TRUE(d1.intact() && d2.intact() && acc.intact());
        for (int i = 0; i < n; ++i) {
          double s = 0, mag = 0;
          float f = 0.0f;
          for (int j = l - 1; j >= 0; --j) {
            const int t = i + p - j;
            if (t & 1) continue;
            const int m = (t >= 0 ? t / 2 : -((-t) / 2));
            s += double(h[j]) * after[m - lo];
            mag += std::fabs(double(h[j]) * after[m - lo]);
            f += h[j] * after[m - lo];
          }
          ASSERT_NEAR(d1[i], s, 3e-7 * mag + 1e-30) << l << " p " << p << " n " << n << " i " << i;
          ASSERT_EQ(d1[i], f) << l << " p " << p << " n " << n << " i " << i;
          ASSERT_EQ(d1[i], d2[i]);
          // The accumulating form adds the same sum; with one tap the outputs without a term keep their value.
          ASSERT_EQ(acc[i], l == 1 && mag == 0 && s == 0 ? base[i] : base[i] + d1[i]) << l << " " << p << " " << i;
        }
        // Two bands in one pass (a second filter of another length, at the other phase): the bits of
        // writing this band and then adding the second, reading only the two filters' spans.
        if (l >= 2) {
          const int lb = l == 16 ? 3 : l + 1, pb = 1 - p;
          std::vector<float> hb(lb);
          fillUniform(hb.data(), lb, 200 + l, -1.0f, 1.0f);
          Block sb{};
          wv::ownsUp2ConvInit_32f_new(sb.b, hb.data(), lb);
          const int lo2 = -((lb - 1 - pb) / 2), span2 = (n - 1 + pb) / 2 - lo2 + 1;
          GuardedBuffer<float> b1(span2, Guard::After), b2(span2, Guard::Before);
          fillUniform(b1.data(), span2, 11 * n + p, -1.0f, 1.0f);
          memcpy(b2.data(), b1.data(), span2 * sizeof(float));
          std::vector<float> want(d1.data(), d1.data() + n);
          wv::ownsUp2ConvAdd_32f(sb.b, b1.data() - lo2, want.data(), n, pb);
          SentinelBuffer<float> both(n, 4 * (n % 5)), both2(n, 12);
          wv::up2ConvSum_32f(st.b, after.data() - lo, p, sb.b, b1.data() - lo2, pb, both.data(), n);
          wv::up2ConvSum_32f(st.b, before.data() - lo, p, sb.b, b2.data() - lo2, pb, both2.data(), n);
          EXPECT_TRUE(both.intact() && both2.intact());
          ASSERT_EQ(0, std::memcmp(both.data(), want.data(), n * sizeof(float))) << l << " p " << p << " n " << n;
          ASSERT_EQ(0, std::memcmp(both2.data(), want.data(), n * sizeof(float))) << l << " p " << p << " n " << n;
        }
      }
    }
  }
}

// A single tap at phase 1 follows the filter rule: dst[2k + 1] = h0 src[k + 1], even outputs 0.
TEST(Conv2, SingleTapPhaseOne) {
  const float h0 = 3.0f;
  Block st{};
  wv::ownsUp2ConvInit_32f_new(st.b, &h0, 1);
  const float src[4] = {1, 2, 3, 4};
  float d[6];
  memset(d, 0x55, sizeof d);
  wv::ownsUp2Conv_32f(st.b, src, d, 6, 1);
  const float want[6] = {0, 6, 0, 9, 0, 12};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(d[i], want[i]) << i;
  float p0[5];
  wv::ownsUp2Conv_32f(st.b, src, p0, 5, 0);
  const float want0[5] = {3, 0, 6, 0, 9};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(p0[i], want0[i]) << i;
}

}  // namespace
