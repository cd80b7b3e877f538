// Lucy-Richardson deconvolution: one iteration bit for bit and twenty within a bound against a model of the
// iteration (its filterings through the library's general filter on planes of a stride of the test's own,
// the exact ratio, the update guard), the blur and correction anchors of an even asymmetric kernel against
// the defining sums in double, a one-tap kernel, cells that stay 0, one result whatever the maximum region,
// the block address and the regions served before, three equal channels against one,
// three different channels against three one-channel calls, the check order, the
// state sizes and their overflow, and agreement of the builds.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "border_ref.h"
#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

// Builds a deconvolution state in memory the test owns, runs the library on it and compares the
// output with independently computed references. LRState sizes and initialises a block, runLR
// deconvolves a one-channel image with it, and model recomputes the same iteration from library
// filters, so init has to succeed before s is used. The state's maximum region is given in
// extended cells, image side plus k - 1, not in image pixels. One state may serve several runs,
// and each run starts again from its source image. Since s points into mem, a copied LRState would
// still point into the block of the one it was copied from.
struct LRState {
  std::vector<uint8_t> mem;
  DeconvLRState* s = nullptr;
  // Asks for the size first and returns that status on failure, leaving mem and s as they were. An
  // nc other than 1 takes the three-channel form, so K must then hold 3 * k * k interleaved taps.
  // Some callers pass a temporary kernel, which is gone by the time the state is run.
  StatusCode init(int nc, const std::vector<float>& K, int k, Size2D maxRoi, float t, size_t offset = 0) {
    int32_t size = 0;
    const StatusCode q = wyqiDeconvLRGetSize_32f(nc, k, maxRoi, &size);
    if (q != StatusOk) return q;
    // The non-zero fill shows up an initialisation that relies on memory being zero beforehand.
    mem.assign(size + offset, 0xAB);
    s = reinterpret_cast<DeconvLRState*>(mem.data() + offset);
    return nc == 1 ? wyqiDeconvLRInit_32f_C1R(s, K.data(), k, maxRoi, t) : wyqiDeconvLRInit_32f_C3R(s, K.data(), k, maxRoi, t);
  }
};

// Steps are in bytes, four per float, with rows packed. The fill of -9 makes a pixel the call
// leaves unwritten stand out. The status is checked with EXPECT_EQ because ASSERT_EQ cannot be
// used in a function that returns a value.
std::vector<float> runLR(LRState& st, const std::vector<float>& src, int w, int h, int iters) {
  std::vector<float> dst(static_cast<size_t>(w) * h, -9.0f);
  EXPECT_EQ(wyqiDeconvLR_32f_C1R(src.data(), 4 * w, dst.data(), 4 * w, Size2D{w, h}, iters, st.s), StatusOk);
  return dst;
}

// The iteration on zero-padded planes with P spare cells on every side (P >= k): the blur is the library's
// filter of the reversed kernel read from the estimate shifted by (o - L, o - L), the correction the filter
// of the reversed transposed kernel.
std::vector<float> model(const std::vector<float>& src, int w, int h, const std::vector<float>& K, int k, float t,
                         int iters) {
  // L and o split the k - 1 border cells between the two sides. For k = 5 both are 2; for k = 4, L
  // is 1 and o is 2, so even kernels reach one cell further on one side. A 5-pixel row with k = 4
  // gives RW = 8, P = 6 and S = 25.
  const int L = (k - 1) / 2, o = k - 1 - L, RW = w + k - 1, RH = h + k - 1, P = k + 2;
  const int S = RW + 2 * P + 5;
  // E has two roles: it is the starting estimate and, unchanged through the iterations, the
  // numerator of the ratio.
  const std::vector<float> E = deconv_ref::extended(src, w, h, K, k, t);
  // Only the RH x RW region is written later, so the spare cells stay 0 and act as the zero border
  // the filters read.
  std::vector<float> est(static_cast<size_t>(S) * (RH + 2 * P), 0.0f), ratio(est.size(), 0.0f), corr(est.size(), 0.0f);
  // Takes region coordinates, which may go down to -P; anything lower would wrap when cast to
  // size_t.
  auto at = [&](std::vector<float>& p, int Y, int X) { return &p[static_cast<size_t>(Y + P) * S + X + P]; };
  for (int Y = 0; Y < RH; ++Y)
    for (int X = 0; X < RW; ++X) *at(est, Y, X) = E[Y * RW + X];
  // For k = 2 and K = {1, 2, 3, 4}, rev becomes {4, 3, 2, 1} and trev {4, 2, 3, 1}.
  std::vector<float> rev(k * k), trev(k * k);
  for (int i = 0; i < k; ++i)
    for (int j = 0; j < k; ++j) {
      rev[i * k + j] = K[(k - 1 - i) * k + (k - 1 - j)];
      trev[i * k + j] = K[(k - 1 - j) * k + (k - 1 - i)];
    }
  int32_t specSize = 0, bufSize = 0;
  // Both kernels have the same size and type, so one query sizes both specs, and the single work
  // buffer serves the two filters in turn.
  EXPECT_EQ(wyqiFilterBorderGetSize(Size2D{k, k}, Size2D{RW, RH}, Elem32f, Elem32f, 1, &specSize, &bufSize), StatusOk);
  std::vector<uint8_t> blurSpec(specSize), corrSpec(specSize), buf(bufSize);
  EXPECT_EQ(wyqiFilterBorderInit_32f(rev.data(), Size2D{k, k}, Elem32f, 1, RoundNear,
                                     reinterpret_cast<FilterBorderSpec*>(blurSpec.data())), StatusOk);
  EXPECT_EQ(wyqiFilterBorderInit_32f(trev.data(), Size2D{k, k}, Elem32f, 1, RoundNear,
                                     reinterpret_cast<FilterBorderSpec*>(corrSpec.data())), StatusOk);
  const float zero = 0.0f, guard = 1.1754943e-15f;
  for (int it = 0; it < iters; ++it) {
    // The offset L - o is 0 for odd k and -1 for even k. With k = 4 the blur needs cells -2 to 1
    // around the target and the correction -1 to 2, so only the blur starts one cell up and left.
    // Its output goes into the ratio plane, which is then overwritten in place.
    EXPECT_EQ(wyqiFilterBorder_32f_C1R(at(est, L - o, L - o), 4 * S, at(ratio, 0, 0), 4 * S, Size2D{RW, RH},
                                       BorderAllInMem, &zero, reinterpret_cast<FilterBorderSpec*>(blurSpec.data()),
                                       buf.data()), StatusOk);
    for (int Y = 0; Y < RH; ++Y)
      for (int X = 0; X < RW; ++X) {
        // With t = 0 the comparison still keeps a zero blur from being divided by. A blur of
        // 0.0005 under t = 0.001 yields 0, not a very large ratio.
        float* r = at(ratio, Y, X);
        *r = std::fabs(*r) > t ? E[Y * RW + X] / *r : 0.0f;
      }
    EXPECT_EQ(wyqiFilterBorder_32f_C1R(at(ratio, 0, 0), 4 * S, at(corr, 0, 0), 4 * S, Size2D{RW, RH}, BorderAllInMem,
                                       &zero, reinterpret_cast<FilterBorderSpec*>(corrSpec.data()), buf.data()),
              StatusOk);
    for (int Y = 0; Y < RH; ++Y)
      for (int X = 0; X < RW; ++X) {
        // Both factors must exceed the guard, so a cell that has reached 0 stays 0 in all later
        // iterations.
        float* x = at(est, Y, X);
        const float d = *at(corr, Y, X);
        *x = (std::fabs(*x) > guard && std::fabs(d) > guard) ? *x * d : 0.0f;
      }
  }
  std::vector<float> out(w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Crops the image out of the extended region: for k = 4, pixel (0, 0) is cell (2, 2). The
      // threshold is applied once more, this time to the result itself.
      const float v = *at(est, o + y, o + x);
      out[y * w + x] = std::fabs(v) > t ? v : 0.0f;
    }
  return out;
}

// Positive taps divided by their sum, so they add up to 1 apart from rounding. For k = 1 the
// single tap is exactly 1 whatever the seed.
std::vector<float> blurKernel(int k, uint64_t seed) {
  std::vector<float> K(k * k);
  fillUniform(K.data(), K.size(), seed, 0.2f, 1.0f);
  float s = 0;
  for (float v : K) s += v;
  for (float& v : K) v /= s;
  return K;
}

TEST(DeconvLR, AgreesWithTheIterationModel) {
  struct Case {
    int k, w, h;
  };
  // Includes a 1 x 1 image and images smaller than their kernel, such as 3 x 2 with k = 6, where
  // border cells outnumber pixels.
  const Case cases[] = {{1, 5, 3}, {2, 1, 1}, {3, 7, 5}, {4, 6, 9}, {5, 12, 12}, {6, 3, 2}, {7, 19, 4}};
  for (const Case& c : cases) {
    const std::vector<float> K = blurKernel(c.k, 40 + c.k);
    std::vector<float> src(c.w * c.h);
    fillUniform(src.data(), src.size(), c.w + 3 * c.h, 0.1f, 1.0f);
    LRState st;
    // The height is exactly the extended height, while the width has 3 cells to spare. For k = 3
    // and a 7 x 5 image the extended region is 9 x 7 and the maximum 9 + 3 = 12 by 7.
    ASSERT_EQ(st.init(1, K, c.k, Size2D{c.w + c.k + 2, c.h + c.k - 1}, 0.001f), StatusOk);
    const std::vector<float> one = runLR(st, src, c.w, c.h, 1), want1 = model(src, c.w, c.h, K, c.k, 0.001f, 1);
    ASSERT_EQ(std::memcmp(one.data(), want1.data(), 4 * one.size()), 0) << "k " << c.k;
    // The same state is run again, and the model starts from scratch, so the run must not carry on
    // from the estimate of the single iteration. The bound is 2e-4 for a value of 1 and approaches
    // 1e-4 near 0.
    const std::vector<float> many = runLR(st, src, c.w, c.h, 20), want20 = model(src, c.w, c.h, K, c.k, 0.001f, 20);
    for (size_t i = 0; i < many.size(); ++i) EXPECT_NEAR(many[i], want20[i], 1e-4f * (1 + std::fabs(want20[i]))) << c.k;
  }
}

// An even kernel, not symmetric: the blur anchored at (L, L) and the correction at (o, o) = (L + 1, L + 1),
// from the defining sums in double (one iteration, no threshold).
TEST(DeconvLR, EvenKernelAnchors) {
  const int k = 4, w = 5, h = 4, L = 1, o = 2, RW = w + k - 1, RH = h + k - 1;
  std::vector<float> K(k * k, 0.01f);
  // Tap (0, 3) makes the blur read (Y + 1, X - 2) and the correction read (Y - 1, X + 2). A wrong
  // anchor or a missing transpose would therefore move half a unit of weight to another cell.
  K[0 * k + 3] = 0.5f;  // far from the centre, in one corner
  K[2 * k + 1] = 0.3f;
  std::vector<float> src(w * h);
  fillUniform(src.data(), src.size(), 77, 0.5f, 1.0f);
  const std::vector<float> E = deconv_ref::extended(src, w, h, K, k, 0.0f);
  // Cells outside the extended region count as 0, like the spare cells of the model.
  auto cellE = [&](int Y, int X) { return (Y < 0 || X < 0 || Y >= RH || X >= RW) ? 0.0 : double(E[Y * RW + X]); };
  std::vector<double> R(RW * RH);
  for (int Y = 0; Y < RH; ++Y)
    for (int X = 0; X < RW; ++X) {
      double d1 = 0;
      for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j) d1 += K[i * k + j] * cellE(Y + L - i, X + L - j);
      R[Y * RW + X] = E[Y * RW + X] / d1;
    }
  auto cellR = [&](int Y, int X) { return (Y < 0 || X < 0 || Y >= RH || X >= RW) ? 0.0 : R[Y * RW + X]; };
  LRState st;
  ASSERT_EQ(st.init(1, K, k, Size2D{RW, RH}, 0.0f), StatusOk);
  const std::vector<float> got = runLR(st, src, w, h, 1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int Y = o + y, X = o + x;
      double d2 = 0;
      // The indices are swapped against the blur: j moves the row and i the column, and the anchor
      // is o instead of L.
      for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j) d2 += K[i * k + j] * cellR(Y + o - j, X + o - i);
      // After one iteration the result is the starting estimate times the correction. The
      // tolerance covers float arithmetic in the library against double here.
      EXPECT_NEAR(got[y * w + x], cellE(Y, X) * d2, 1e-5) << y << " " << x;
    }
}

TEST(DeconvLR, OneTapKernelAndCellsAtZero) {
  const int w = 9, h = 6;
  std::vector<float> src(w * h);
  fillUniform(src.data(), src.size(), 5, -1.0f, 1.0f);
  LRState st;
  // With k = 1 there is no border, so the maximum region equals the image.
  ASSERT_EQ(st.init(1, {0.8f}, 1, Size2D{w, h}, 0.1f), StatusOk);
  const std::vector<float> got = runLR(st, src, w, h, 5);
  // A blurred value 0.8 * src at most the threshold gives a ratio of 0, and the cell becomes 0.
  for (int i = 0; i < w * h; ++i) {
    // For a pixel of 0.5 the blur is 0.4, the ratio 1.25 and the correction 0.8 * 1.25 = 1, so the
    // pixel comes back unchanged after any number of iterations. A pixel of 0.12 blurs to 0.096
    // and ends at 0, although it is itself above the threshold.
    const float b = std::fabs(0.8f * src[i]);
    // Next to the threshold, at pixels near 0.125, rounding may decide either way, so those are
    // not compared.
    if (std::fabs(b - 0.1f) < 1e-5f) continue;
    EXPECT_NEAR(got[i], b > 0.1f ? src[i] : 0.0f, 1e-5f) << i;
  }
  // A zero pixel starts the estimate at 0 there, and the update keeps it 0.
  const std::vector<float> K = blurKernel(3, 6);
  std::vector<float> img(w * h, 0.5f);
  // The neighbours of this hole are 0.5, so its blur is not 0; it is the zero estimate that holds
  // the cell at 0.
  img[3 * w + 4] = 0.0f;
  LRState st3;
  ASSERT_EQ(st3.init(1, K, 3, Size2D{w + 2, h + 2}, 0.0f), StatusOk);
  for (int iters : {1, 7}) EXPECT_EQ(runLR(st3, img, w, h, iters)[3 * w + 4], 0.0f) << iters;
}

// One result whatever maxRoi (the plane stride), the block address and the region sizes served earlier.
TEST(DeconvLR, IndependentOfStateGeometryAndHistory) {
  const int k = 5;
  const std::vector<float> K = blurKernel(k, 8);
  std::vector<float> big(12 * 12), small(4 * 4);
  fillUniform(big.data(), big.size(), 9, 0.0f, 1.0f);
  fillUniform(small.data(), small.size(), 10, 0.0f, 1.0f);
  LRState fresh;
  ASSERT_EQ(fresh.init(1, K, k, Size2D{16, 16}, 0.01f), StatusOk);
  const std::vector<float> want = runLR(fresh, small, 4, 4, 3);
  LRState used;
  ASSERT_EQ(used.init(1, K, k, Size2D{16, 16}, 0.01f), StatusOk);
  // The 12 x 12 image extends to 16 x 16 and fills the whole maximum region, while the 4 x 4 one
  // needs 8 x 8. Whatever the large run leaves beyond those 8 x 8 cells must not reach the small
  // result.
  runLR(used, big, 12, 12, 3);
  EXPECT_EQ(runLR(used, small, 4, 4, 3), want);
  for (Size2D maxRoi : {Size2D{16, 16}, Size2D{41, 37}}) {
    int32_t size = 0;
    ASSERT_EQ(wyqiDeconvLRGetSize_32f(1, k, maxRoi, &size), StatusOk);
    for (size_t off = 0; off < 64; off += (maxRoi.width == 16 ? 1 : 7)) {
      GuardedBuffer<uint8_t> mem(size + off, Guard::After);
      auto* s = reinterpret_cast<DeconvLRState*>(mem.data() + off);
      ASSERT_EQ(wyqiDeconvLRInit_32f_C1R(s, K.data(), k, maxRoi, 0.01f), StatusOk);
      GuardedImage<float> src(4, 4, 16, Guard::After);
      for (int y = 0; y < 4; ++y) std::memcpy(src.row(y), &small[4 * y], 16);
      SentinelImage<float> dst(4, 4, 8, off % 16);
      ASSERT_EQ(wyqiDeconvLR_32f_C1R(src.data(), src.step(), dst.data(), dst.step(), Size2D{4, 4}, 3, s), StatusOk);
      ASSERT_TRUE(dst.intact());
      // Compared row by row because the destination has its own step, while want is packed at 16
      // bytes a row.
      for (int y = 0; y < 4; ++y)
        ASSERT_EQ(std::memcmp(dst.row(y), &want[4 * y], 16), 0) << maxRoi.width << " " << off << " " << y;
    }
  }
}

TEST(DeconvLR, ThreeEqualChannels) {
  const int k = 4, w = 7, h = 5;
  const std::vector<float> K = blurKernel(k, 12);
  std::vector<float> K3(3 * k * k), src(w * h), src3(3 * w * h), dst3(3 * w * h);
  // Kernel channels are interleaved tap by tap, in the same way as pixels: tap i of channel c is
  // at 3 * i + c.
  for (int i = 0; i < k * k; ++i) K3[3 * i] = K3[3 * i + 1] = K3[3 * i + 2] = K[i];
  fillUniform(src.data(), src.size(), 13, 0.0f, 1.0f);
  for (int i = 0; i < w * h; ++i) src3[3 * i] = src3[3 * i + 1] = src3[3 * i + 2] = src[i];
  LRState one, three;
  ASSERT_EQ(one.init(1, K, k, Size2D{w + k - 1, h + k - 1}, 0.01f), StatusOk);
  ASSERT_EQ(three.init(3, K3, k, Size2D{w + k - 1, h + k - 1}, 0.01f), StatusOk);
  const std::vector<float> want = runLR(one, src, w, h, 4);
  ASSERT_EQ(wyqiDeconvLR_32f_C3R(src3.data(), 12 * w, dst3.data(), 12 * w, Size2D{w, h}, 4, three.s), StatusOk);
  for (int i = 0; i < w * h; ++i)
    for (int c = 0; c < 3; ++c) ASSERT_EQ(dst3[3 * i + c], want[i]) << i << " " << c;
}

// Three different channels and kernel channels: each channel of the three-channel form is, bit for bit,
// the one-channel form on that channel with that kernel, at extended sides up to 8 … 128 and kernels 1, 3
// and 5 wide. The source rows are longer than the pixels (a step of 12·w + 4) and end against a guard page.
TEST(DeconvLR, ChannelsAgainstOneChannelCalls) {
  for (int order = 3; order <= 7; ++order)
    for (int k : {1, 3, 5}) {
      // The sides are chosen so that the extended region is exactly N x (N / 2 + 1), the maximum
      // given to the state. For N = 8 and k = 5 the image is 4 x 1 and extends to 8 x 5.
      const int N = 1 << order, w = N - k + 1, h = N / 2 - k + 2 > 0 ? N / 2 - k + 2 : 1;
      const Size2D maxRoi{N, N / 2 + 1};
      std::vector<float> K3(3 * k * k), src3(3 * w * h);
      for (int c = 0; c < 3; ++c) {
        const std::vector<float> K = blurKernel(k, 70 + order * 7 + k + c);
        for (int i = 0; i < k * k; ++i) K3[3 * i + c] = K[i];
      }
      // A normalised one-tap kernel is 1 in every channel, so distinct values are set here;
      // otherwise mixed-up kernel channels would go unnoticed.
      if (k == 1) K3 = {0.5f, 2.0f, 1.25f};
      fillUniform(src3.data(), src3.size(), 90 + order * 7 + k, 0.0f, 1.0f);
      LRState three;
      ASSERT_EQ(three.init(3, K3, k, maxRoi, 0.01f), StatusOk);
      // The image helper counts floats, so a three-channel row is 3 * w wide.
      GuardedImage<float> src(3 * w, h, 12 * w + 4, Guard::After);
      for (int y = 0; y < h; ++y) std::memcpy(src.row(y), &src3[3 * w * y], 12 * w);
      SentinelImage<float> dst(3 * w, h, 8, 4);
      ASSERT_EQ(wyqiDeconvLR_32f_C3R(src.data(), src.step(), dst.data(), dst.step(), Size2D{w, h}, 3, three.s), StatusOk);
      ASSERT_TRUE(dst.intact());
      for (int c = 0; c < 3; ++c) {
        const std::vector<float> K = deconv_ref::channel(K3, c), one = deconv_ref::channel(src3, c);
        LRState st;
        ASSERT_EQ(st.init(1, K, k, maxRoi, 0.01f), StatusOk);
        const std::vector<float> want = runLR(st, one, w, h, 3);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            ASSERT_EQ(std::memcmp(&dst.row(y)[3 * x + c], &want[y * w + x], 4), 0)
                << "side " << N << " k " << k << " channel " << c << " at " << x << ", " << y;
      }
    }
}

TEST(DeconvLR, ChecksInOrderAndSizes) {
  int32_t size = 0;
  EXPECT_EQ(wyqiDeconvLRGetSize_32f(1, 3, Size2D{8, 8}, nullptr), ErrNullPointer);
  // Two faults at once show the order: the kernel side of 0 is reported ahead of the channel count
  // of 2.
  EXPECT_EQ(wyqiDeconvLRGetSize_32f(2, 0, Size2D{8, 8}, &size), ErrSize);
  // A kernel longer than either side of the maximum region is refused, even when the other side
  // could hold it.
  EXPECT_EQ(wyqiDeconvLRGetSize_32f(1, 9, Size2D{8, 9}, &size), ErrSize);
  EXPECT_EQ(wyqiDeconvLRGetSize_32f(1, 9, Size2D{9, 8}, &size), ErrSize);
  EXPECT_EQ(wyqiDeconvLRGetSize_32f(1, 3, Size2D{0, 8}, &size), ErrSize);
  EXPECT_EQ(wyqiDeconvLRGetSize_32f(2, 3, Size2D{8, 8}, &size), ErrChannels);
  // The state sizes: the filter's sizes for the maximum region, the header and 64 bytes of alignment.
  const int32_t hdr1 = sizeof(void*) == 4 ? 80 : 128, hdr3 = sizeof(void*) == 4 ? 112 : 192;
  // Rounds up to a multiple of 16, so 4 becomes 16 and 17 becomes 32.
  auto r16 = [](int64_t n) { return (n + 15) / 16 * 16; };
  for (int k : {1, 4, 7})
    for (Size2D m : {Size2D{16, 16}, Size2D{41, 37}}) {
      int32_t spec = 0, buf = 0, s1 = 0, s3 = 0;
      ASSERT_EQ(wyqiFilterBorderGetSize(Size2D{k, k}, m, Elem32f, Elem32f, 1, &spec, &buf), StatusOk);
      // A plane has k extra cells in each direction. For k = 1 and 16 x 16 that is 4 * 17 * 17 =
      // 1156 bytes, rounded to 1168.
      const int64_t plane = r16(4 * int64_t(m.width + k) * (m.height + k));
      ASSERT_EQ(wyqiDeconvLRGetSize_32f(1, k, m, &s1), StatusOk);
      ASSERT_EQ(wyqiDeconvLRGetSize_32f(3, k, m, &s3), StatusOk);
      // The work buffer is counted once in both forms, while the pair of filter specs is counted
      // per channel. A change to the state's layout has to be carried over into these two sums.
      EXPECT_EQ(s1, buf + 2 * spec + 8 * k * k + 2 * r16(4 * k * k) + 4 * plane + hdr1 + 64);
      EXPECT_EQ(s3, buf + 3 * (2 * spec + 8 * k * k) + 2 * r16(12 * k * k) + 6 * plane + hdr3 + 64);
    }
  // Sizes past 2^31 - 1: the filter query's failure or the state's own limit, nothing written.
  size = -1;
  // At 30000 x 30000 a single float plane already takes 3.6e9 bytes. At 12000 x 12000 one plane is
  // about 576 million bytes and fits, but six of them come to about 3.46e9.
  EXPECT_EQ(wyqiDeconvLRGetSize_32f(1, 3, Size2D{30000, 30000}, &size), ErrSizeOverflow);
  EXPECT_EQ(wyqiDeconvLRGetSize_32f(3, 3, Size2D{12000, 12000}, &size), ErrSizeOverflow);
  EXPECT_EQ(size, -1);
  // The block stands in as the target of calls that must all fail, and its pattern is checked
  // afterwards to show that none of them wrote to it.
  std::vector<uint8_t> small(4096, 0x5A);
  const std::vector<float> K(27, 0.1f);
  auto* bad = reinterpret_cast<DeconvLRState*>(small.data());
  EXPECT_EQ(wyqiDeconvLRInit_32f_C1R(bad, K.data(), 3, Size2D{30000, 30000}, 0.0f), ErrSizeOverflow);
  EXPECT_EQ(wyqiDeconvLRInit_32f_C3R(bad, K.data(), 3, Size2D{12000, 12000}, 0.0f), ErrSizeOverflow);
  for (uint8_t b : small) ASSERT_EQ(b, 0x5A);

  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(wyqiDeconvLRInit_32f_C1R(bad, nullptr, 3, Size2D{8, 8}, 0.0f), ErrNullPointer);
  EXPECT_EQ(wyqiDeconvLRInit_32f_C1R(nullptr, K.data(), 3, Size2D{8, 8}, 0.0f), ErrNullPointer);
  // The kernel side of 9 is too large and the threshold negative, and the size error wins. K holds
  // 27 floats, fewer than the 81 such a kernel would have, so the refusal has to come before the
  // taps are read.
  EXPECT_EQ(wyqiDeconvLRInit_32f_C1R(bad, K.data(), 9, Size2D{8, 8}, -1.0f), ErrSize);
  EXPECT_EQ(wyqiDeconvLRInit_32f_C3R(bad, K.data(), 3, Size2D{8, 8}, -0.5f), ErrBadArgument);
  // NaN compares false with everything, so a plain test for t < 0 would let it through.
  EXPECT_EQ(wyqiDeconvLRInit_32f_C1R(bad, K.data(), 3, Size2D{8, 8}, nan), ErrBadArgument);
  for (uint8_t b : small) ASSERT_EQ(b, 0x5A);

  LRState st;
  // A maximum of 8 x 8 with k = 3 leaves room for images up to 6 x 6, the limit the size rows
  // below probe from both sides.
  ASSERT_EQ(st.init(1, blurKernel(3, 1), 3, Size2D{8, 8}, 0.0f), StatusOk);
  DeconvLRState* s = st.s;
  std::vector<float> img(64 * 8, 1.0f), out(64 * 8);
  const float* I = img.data();
  float* O = out.data();
  struct RunCase {
    bool c3;
    const float* src;
    float* dst;
    DeconvLRState* state;
    int w, h, srcStep, dstStep, iters;
    StatusCode want;
  };
  // Rows with several faults fix the order of the checks: size before iterations, then step, step
  // alignment and finally the iteration count. Four one-channel pixels need 16 bytes, so 12 is too
  // short and 18 is not a multiple of 4; three channels need 48. The last two rows pass the
  // one-channel state to the three-channel form and expect step errors, so a row meant to succeed
  // there would need a state of its own.
  const RunCase runs[] = {
      {false, nullptr, O, s, 4, 4, 16, 16, 1, ErrNullPointer}, {false, I, O, nullptr, 4, 4, 16, 16, 1, ErrNullPointer},
      {false, I, O, s, 0, 4, 16, 16, 0, ErrSize},              {false, I, O, s, 6, 6, 24, 24, 1, StatusOk},
      {false, I, O, s, 7, 6, 28, 28, 1, ErrSize},              {false, I, O, s, 6, 7, 24, 24, 1, ErrSize},
      {false, I, O, s, 4, 4, 12, 16, 0, ErrStep},              {false, I, O, s, 4, 4, 18, 16, 0, ErrStepAlign},
      {false, I, O, s, 4, 4, 16, 16, 0, ErrBadArgument},       {false, I, O, s, 4, 4, 16, 16, -1, ErrBadArgument},
      {true, I, O, s, 4, 4, 44, 48, 1, ErrStep},               {true, I, O, s, 4, 4, 48, 50, 1, ErrStepAlign},
  };
  for (const RunCase& c : runs) {
    auto fn = c.c3 ? wyqiDeconvLR_32f_C3R : wyqiDeconvLR_32f_C1R;
    EXPECT_EQ(fn(c.src, c.srcStep, c.dst, c.dstStep, Size2D{c.w, c.h}, c.iters, c.state), c.want)
        << c.w << " " << c.srcStep << " " << c.iters;
  }
}

// Three different channels with kernels 1, 3 and 5 wide.
TEST(DeconvLR, BuildsAgree) {
  std::string error;
  const std::vector<Build> builds = runnableBuilds("wyqimage", &error);
  ASSERT_TRUE(error.empty()) << error;
  for (auto [k, w, h] : {std::array<int, 3>{1, 8, 5}, {3, 30, 11}, {5, 13, 9}}) {
    std::vector<float> K(3 * k * k), src(3 * w * h);
    fillUniform(K.data(), K.size(), 51 + k, 0.01f, 0.08f);
    if (k == 1) K = {0.5f, 2.0f, 1.25f};
    fillUniform(src.data(), src.size(), 52 + k, 0.0f, 1.0f);
    std::vector<float> first;
    for (const Build& b : builds) {
      // Size query, initialisation and run are taken from the same build, so a state is used only
      // by the build that laid it out.
      auto size = reinterpret_cast<decltype(&wyqiDeconvLRGetSize_32f)>(exportOf(b, "wyqiDeconvLRGetSize_32f", &error));
      auto init = reinterpret_cast<decltype(&wyqiDeconvLRInit_32f_C3R)>(exportOf(b, "wyqiDeconvLRInit_32f_C3R", &error));
      auto run = reinterpret_cast<decltype(&wyqiDeconvLR_32f_C3R)>(exportOf(b, "wyqiDeconvLR_32f_C3R", &error));
      ASSERT_TRUE(size && init && run) << error;
      int32_t n = 0;
      // The maximum is 4 cells wider and 1 taller than the extended region needs.
      ASSERT_EQ(size(3, k, Size2D{w + k + 3, h + k}, &n), StatusOk);
      std::vector<uint8_t> mem(n);
      auto* s = reinterpret_cast<DeconvLRState*>(mem.data());
      ASSERT_EQ(init(s, K.data(), k, Size2D{w + k + 3, h + k}, 0.001f), StatusOk);
      std::vector<float> out(3 * w * h);
      ASSERT_EQ(run(src.data(), 12 * w, out.data(), 12 * w, Size2D{w, h}, 10, s), StatusOk);
      // The first build's output becomes the reference, and the later ones have to match it bit
      // for bit, even after ten iterations.
      if (first.empty()) first = out;
      EXPECT_EQ(std::memcmp(out.data(), first.data(), 4 * out.size()), 0) << b.name << " k " << k;
    }
  }
}

}  // namespace
