// Adaptive thresholds: box and Gauss against the decision rule over a bordered view of the source (exact
// integer box sums; Gauss with the spec's weights in the fixed order), every border kind and in-memory
// side combination, masks 1 to 9 and masks larger than the region, in place equal to a separate
// destination, the shortcuts, the spec and size checks, agreement of builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

// Compares the adaptive threshold functions with a per-pixel reference that reads the source
// through an explicit border rule. A case builds a random source with the requested sides in
// memory, runs the box or Gauss call into a separate destination, checks each pixel, then repeats
// the call in place and expects the same output. Gauss cases take their weights out of the
// initialised spec, so the reference depends on the spec's byte layout as well as on the decision
// rule. Fixed tests add worked values, buffer sizes, the order of argument checks and agreement
// between builds.
constexpr bool kWide = sizeof(void*) == 8;
// Bytes from the start of the spec's header to its first weight; it depends on the pointer size of
// the build.
constexpr int kHeader = kWide ? 32 : 24;

// A source image with r readable pixels beyond each side whose in-memory bit is set, as the last bytes
// before a guard page.
struct Src {
  // W and H are the region; width and rows also count the in-memory border. img is initialised
  // from width and rows, and these from left and top, so the declaration order must stay.
  int W, H, r, top, left, width, rows;
  GuardedImage<Wyq8u> img;
  // Bits 0x10, 0x20, 0x40 and 0x80 stand for top, bottom, left and right. A 7 x 4 region with r =
  // 1 and 0x50 gets top = left = 1, width 8 and 5 rows. Rows are packed, so width is also the step
  // passed to the calls.
  Src(int w, int h, int r_, int border)
      : W(w), H(h), r(r_), top(border & 0x10 ? r_ : 0), left(border & 0x40 ? r_ : 0),
        width(w + left + (border & 0x80 ? r_ : 0)), rows(h + top + (border & 0x20 ? r_ : 0)),
        img(width, rows, width, Guard::After) {}
  Wyq8u* roi() { return img.row(top) + left; }
  // Pixel at region coordinates by the border rule.
  int at(int y, int x, int border, int bv) {
    // Limits of the pixels in memory, in region coordinates: from -top up to but excluding rows -
    // top, and likewise across.
    const int y0 = -top, y1 = rows - top, x0 = -left, x1 = width - left;
    if (y < y0 || y >= y1 || x < x0 || x >= x1) {
      // A side that isn't in memory yields bv even where the other axis is in range. 0xF0 is kept
      // out because it provides r pixels on each side, so a mask of that radius never leaves
      // memory.
      if ((border & 0xF) == BorderConst && border != 0xF0) return bv;
      // Each axis is clamped on its own, to the outermost pixel in memory and not to the region
      // edge. With only the top in memory, (-1, -1) reads row -1, column 0.
      y = std::min(std::max(y, y0), y1 - 1);
      x = std::min(std::max(x, x0), x1 - 1);
    }
    return img.row(y + top)[x + left];
  }
};

// The first byte of the spec is the distance to its header. The mask size is an int32_t at header
// offset 12 and the weights follow the header. memcpy avoids typed reads through a byte pointer.
std::vector<float> weightsOf(const AdaptiveGaussSpec* spec) {
  const uint8_t* b = reinterpret_cast<const uint8_t*>(spec);
  const uint8_t* h = b + b[0];
  int32_t m;
  std::memcpy(&m, h + 12, 4);
  std::vector<float> w(m);
  std::memcpy(w.data(), h + kHeader, 4 * m);
  return w;
}

// The decision of one pixel.
int refPixel(Src& s, int y, int x, int m, float delta, int border, int bv, const std::vector<float>* wt, int gt, int le) {
  const int r = m / 2;
  // The mean lies within 0 to 255, so for delta above 255 the threshold is negative and each pixel
  // passes.
  if (delta > 255.0f) return gt;
  // Written as a negation so that NaN, which fails both comparisons, ends at le as well; -255
  // itself also lands here.
  if (!(delta > -255.0f)) return le;
  // With mask 1 the mean is the pixel itself, so c > c - delta reduces to the sign of delta.
  if (m == 1) return delta > 0 ? gt : le;
  const int c = s.at(y, x, border, bv);
  if (!wt) {
    int64_t S = 0;
    for (int i = -r; i <= r; ++i)
      for (int j = -r; j <= r; ++j) S += s.at(y + i, x + j, border, bv);
    const int64_t N = int64_t(m) * m;
    // Multiplying by N avoids dividing the sum. Rounding N * delta up loses nothing, because both
    // sides are integers: for m = 3 and delta 0.25 the product 2.25 gives T = 3, and S - 9c = 2
    // passes while 3 doesn't. The product is formed in float before the ceiling, and that rounding
    // is part of the expected result.
    const float p = float(N) * delta;
    const int64_t T = int64_t(std::ceil(double(p)));
    return N * c > S - T ? gt : le;
  }
  const std::vector<float>& w = *wt;
  // Columns are filtered first, one value per horizontal offset, then combined across. In both
  // passes mirrored elements are added before weighting, from the outermost pair inwards, with the
  // centre last. Float addition depends on this order, so rearranging it changes results close to
  // the threshold. Only w[0] to w[r] are used, which relies on symmetric weights.
  std::vector<float> V(m);
  for (int j = -r; j <= r; ++j) {
    float a = 0.0f;
    for (int k = 0; k < r; ++k) a += w[k] * float(s.at(y - r + k, x + j, border, bv) + s.at(y + r - k, x + j, border, bv));
    V[j + r] = a + w[r] * float(s.at(y, x + j, border, bv));
  }
  float g = 0.0f;
  for (int k = 0; k < r; ++k) g += w[k] * (V[k] + V[2 * r - k]);
  g = g + w[r] * V[r];
  return float(c) > g - delta ? gt : le;
}

// Owns the bytes of a spec placed off bytes into mem, by default at an odd offset, so the
// functions must cope with an unaligned spec pointer. spec points into mem, so a copy of this
// struct would still refer to the first object's bytes.
struct Gauss {
  std::vector<uint8_t> mem;
  AdaptiveGaussSpec* spec;
  Gauss(int m, float sigma, size_t off = 3) : mem(64 + 4 * m + off) {
    spec = reinterpret_cast<AdaptiveGaussSpec*>(mem.data() + off);
    // Initialised for a 1 x 1 region yet used with larger ones below. EXPECT_EQ is used because
    // the return inside ASSERT_EQ isn't allowed in a constructor.
    EXPECT_EQ(wyqiThresholdAdaptiveGaussInit({1, 1}, {m, m}, Elem8u, 1, sigma, spec), StatusOk);
  }
};

void runCase(int W, int H, int m, int border, float delta, bool gauss, uint64_t seed) {
  const int r = m / 2;
  Src s(W, H, r, border == 0xF0 ? 0xF0 : border);
  std::mt19937_64 g(seed);
  const int base = int(g() % 200);
  for (int y = 0; y < s.rows; ++y)
    for (int x = 0; x < s.width; ++x) s.img.row(y)[x] = Wyq8u(g() % 4 ? base + int(g() % 12) : int(g() % 256));
  const int bv = int(g() % 256), gt = 200, le = 17;
  int32_t bytes = 0, specBytes = 0;
  ASSERT_EQ(wyqiThresholdAdaptiveGaussGetBufferSize({W, H}, {m, m}, Elem8u, 1, &specBytes, &bytes), StatusOk);
  std::vector<Wyq8u> buf(bytes);
  // Odd seeds give Gauss cases an explicit sigma; the others pass 0 and let Init choose one from
  // the mask.
  Gauss gs(m, gauss && (seed & 1) ? 1.7f : 0.0f);
  const std::vector<float> wt = weightsOf(gs.spec);
  SentinelImage<Wyq8u> dst(W, H, 5, seed % 64);
  const StatusCode st =
      gauss ? wyqiThresholdAdaptiveGauss_8u_C1R(s.roi(), s.width, dst.data(), dst.step(), {W, H}, delta, gt, le, border, bv, gs.spec, buf.data())
            : wyqiThresholdAdaptiveBox_8u_C1R(s.roi(), s.width, dst.data(), dst.step(), {W, H}, {m, m}, delta, gt, le, border, bv, buf.data());
  ASSERT_EQ(st, StatusOk);
  EXPECT_TRUE(dst.intact());
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      ASSERT_EQ(int(dst.row(y)[x]), refPixel(s, y, x, m, delta, border, bv, gauss ? &wt : nullptr, gt, le))
          << (gauss ? "gauss" : "box") << " W " << W << " H " << H << " m " << m << " border " << std::hex << border
          << std::dec << " delta " << delta << " at " << y << "," << x;
  // In place, through the C1IR form and through C1R with src == dst.
  for (int form = 0; form < 2; ++form) {
    // The in-place call overwrites the region, so the whole image, border included, is saved here
    // and put back at the end of the loop. Both forms thus start from the same pixels.
    std::vector<Wyq8u> keep(s.rows * s.width);
    for (int y = 0; y < s.rows; ++y) std::memcpy(&keep[y * s.width], s.img.row(y), s.width);
    Wyq8u* p = s.roi();
    const StatusCode si =
        gauss ? (form ? wyqiThresholdAdaptiveGauss_8u_C1R(p, s.width, p, s.width, {W, H}, delta, gt, le, border, bv, gs.spec, buf.data())
                      : wyqiThresholdAdaptiveGauss_8u_C1IR(p, s.width, {W, H}, delta, gt, le, border, bv, gs.spec, buf.data()))
              : (form ? wyqiThresholdAdaptiveBox_8u_C1R(p, s.width, p, s.width, {W, H}, {m, m}, delta, gt, le, border, bv, buf.data())
                      : wyqiThresholdAdaptiveBox_8u_C1IR(p, s.width, {W, H}, {m, m}, delta, gt, le, border, bv, buf.data()));
    ASSERT_EQ(si, StatusOk);
    // dst already matched the reference, so it serves as the expected result. A filter that read
    // neighbours it had already replaced would differ here.
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        ASSERT_EQ(p[y * s.width + x], dst.row(y)[x]) << "in place " << form << " m " << m << " border " << border << " W " << W << " H " << H;
    for (int y = 0; y < s.rows; ++y) std::memcpy(s.img.row(y), &keep[y * s.width], s.width);
  }
}

const int kBorders[] = {BorderRepl, BorderConst};

TEST(ImageThresholdAdaptive, EveryBorderAndSide) {
  uint64_t seed = 1;
  for (bool gauss : {false, true})
    for (int kind : kBorders)
      for (int bits = 0; bits < 16; ++bits)
        for (int m : {3, 5, 7}) {
          // bits runs through the 16 subsets of sides; 5 becomes 0x50, top and left in memory.
          const int border = kind | (bits << 4);
          runCase(m + 4 + bits % 5, m + 1 + bits % 3, m, border, bits % 3 ? 0.0f : 1.25f, gauss, seed++);
          runCase(1 + bits % 4, 2, m, border, -0.75f, gauss, seed++);  // mask beyond the region
        }
  for (bool gauss : {false, true}) runCase(9, 8, 5, 0xF0, 0.25f, gauss, 99);
}

TEST(ImageThresholdAdaptive, ShapesMasksAndDeltas) {
  uint64_t seed = 1000;
  // Widths go 1 to 12 one by one, then by 17 from 29 to 131, so narrow regions are covered fully
  // and wide ones sampled.
  for (bool gauss : {false, true})
    for (int m : {1, 3, 5, 9})
      for (int H : {1, 2, 5, 11})
        for (int W = 1; W <= 131; W += (W < 12 ? 1 : 17)) {
          // 256, -255 and NaN take the early exits, while 255 is the largest delta that still goes
          // through the filter.
          const float deltas[] = {0.0f, 0.25f, -0.25f, 3.5f, 255.0f, 256.0f, -255.0f, NAN};
          // The seed also picks border and delta, in cycles of 3 and 8, so the pairings shift from
          // one size to the next. The | binds before the ?:, so only the constant border has its
          // bottom side in memory.
          runCase(W, H, m, seed % 3 ? BorderRepl : BorderConst | 0x20, deltas[seed % 8], gauss, seed);
          ++seed;
        }
}

TEST(ImageThresholdAdaptive, DocumentedCases) {
  // 1x1 region, mask 3, replicate: valueGT exactly when delta > 0.
  Wyq8u px = 90, out = 0;
  std::vector<Wyq8u> buf(4096);
  // Replication makes all nine mask pixels 90, so 9c equals S and the sign of T decides: 0.01
  // gives ceil(0.09) = 1 and passes, -0.01 gives 0 and fails.
  for (float d : {0.0f, 0.01f, -0.01f}) {
    ASSERT_EQ(wyqiThresholdAdaptiveBox_8u_C1R(&px, 1, &out, 1, {1, 1}, {3, 3}, d, 1, 2, BorderRepl, 0, buf.data()), StatusOk);
    EXPECT_EQ(out, d > 0 ? 1 : 2);
  }
  // A flat 6x5 region of 100, constant border 0, mask 3, delta 0: the outer ring valueGT; replicate: none.
  std::vector<Wyq8u> flat(30, 100), o(30);
  // An edge pixel has three mask pixels outside: S = 600 under the zero constant, and 900 > 600
  // passes. Inside, or with replication, 900 > 900 fails.
  for (int kind : kBorders) {
    ASSERT_EQ(wyqiThresholdAdaptiveBox_8u_C1R(flat.data(), 6, o.data(), 6, {6, 5}, {3, 3}, 0.0f, 1, 0, kind, 0, buf.data()), StatusOk);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 6; ++x)
        EXPECT_EQ(o[y * 6 + x], kind == BorderConst && (y == 0 || y == 4 || x == 0 || x == 5) ? 1 : 0);
  }
  // Gauss, flat: delta 0.5 valueGT, -0.5 valueLE.
  Gauss g5(5, 0.0f);
  // The weighted mean of a flat region is 100 up to rounding, so a margin of 0.5 on either side is
  // far larger than the error of the weights.
  for (float d : {0.5f, -0.5f}) {
    ASSERT_EQ(wyqiThresholdAdaptiveGauss_8u_C1R(flat.data(), 6, o.data(), 6, {6, 5}, d, 1, 0, BorderRepl, 0, g5.spec, buf.data()), StatusOk);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(o[i], d > 0 ? 1 : 0);
  }
  // Init: sigma 0 with mask 5 stores 1.1f; the weights sum to 1 and are symmetric.
  const uint8_t* h = g5.mem.data() + 3 + g5.mem[3];
  EXPECT_EQ((reinterpret_cast<uintptr_t>(h)) % 8, 0u);
  float sigma;
  std::memcpy(&sigma, h + 16, 4);
  EXPECT_EQ(sigma, 1.1f);
  const auto w = weightsOf(g5.spec);
  EXPECT_NEAR(w[0] + w[1] + w[2] + w[3] + w[4], 1.0f, 1e-6f);
  EXPECT_EQ(w[0], w[4]);
  EXPECT_EQ(w[1], w[3]);
  uint32_t tag;
  std::memcpy(&tag, h, 4);
  EXPECT_EQ(tag, 0x4B61738Eu);
  // A spec of mask 1 takes the mask-1 shortcut.
  Gauss g1(1, 0.0f);
  // Runs in place, so flat no longer holds 100 from here on.
  ASSERT_EQ(wyqiThresholdAdaptiveGauss_8u_C1IR(flat.data(), 6, {6, 5}, 0.5f, 7, 0, BorderRepl, 0, g1.spec, buf.data()), StatusOk);
  EXPECT_EQ(flat[29], 7);
}

TEST(ImageThresholdAdaptive, Checks) {
  int32_t bs = -1, ss = -1;
  EXPECT_EQ(wyqiThresholdAdaptiveBoxGetBufferSize({1, 1}, {3, 3}, Elem8u, 1, nullptr), ErrNullPointer);
  // Size, mask, type and channels are all wrong; the cases below mend the earlier arguments step
  // by step to pin down the order of the checks.
  EXPECT_EQ(wyqiThresholdAdaptiveBoxGetBufferSize({0, 1}, {2, 3}, 0, 0, &bs), ErrSize);
  EXPECT_EQ(wyqiThresholdAdaptiveBoxGetBufferSize({1, 1}, {3, 5}, 0, 0, &bs), ErrMaskSize);
  EXPECT_EQ(wyqiThresholdAdaptiveBoxGetBufferSize({1, 1}, {4, 4}, 0, 0, &bs), ErrMaskSize);
  // -1 is odd and square, so only a range check can reject it.
  EXPECT_EQ(wyqiThresholdAdaptiveBoxGetBufferSize({1, 1}, {-1, -1}, 0, 0, &bs), ErrMaskSize);
  // 2901, used below, passes the mask check. 255 x 2901² = 2146029255 fits a signed 32-bit sum,
  // while 255 x 2903² = 2148989295 doesn't.
  EXPECT_EQ(wyqiThresholdAdaptiveBoxGetBufferSize({1, 1}, {2903, 2903}, Elem8u, 1, &bs), ErrMaskSize);
  EXPECT_EQ(wyqiThresholdAdaptiveBoxGetBufferSize({1, 1}, {3, 3}, Elem16u, 0, &bs), ErrDataType);
  EXPECT_EQ(wyqiThresholdAdaptiveBoxGetBufferSize({1, 1}, {3, 3}, Elem8u, 3, &bs), ErrChannels);
  EXPECT_EQ(wyqiThresholdAdaptiveBoxGetBufferSize({1000000, 1}, {2901, 2901}, Elem8u, 1, &bs), ErrSizeOverflow);
  // None of the failing calls may have touched the output.
  EXPECT_EQ(bs, -1);
  // 100 x 50, mask 5: strips; 3 x 50: the bordered copy (the documented formula).
  ASSERT_EQ(wyqiThresholdAdaptiveBoxGetBufferSize({100, 50}, {5, 5}, Elem8u, 1, &bs), StatusOk);
  // Rounds up to a multiple of 32: 104 becomes 128. The first size below comes to 640 + 448 + 256
  // + 3168 = 4512 bytes, the second to 384 + 384 = 768. Mask 5 adds 4 to a side, hence 104, 7 and
  // 54.
  auto A = [](int64_t x) { return (x + 31) / 32 * 32; };
  EXPECT_EQ(bs, A(6 * 104) + 2 * A(200) + 2 * A(100) + A((A(104) + 4) * 5 + A(400) * 6));
  ASSERT_EQ(wyqiThresholdAdaptiveBoxGetBufferSize({3, 50}, {5, 5}, Elem8u, 1, &bs), StatusOk);
  EXPECT_EQ(bs, A(7 * 54) + A((A(7) + 4) * 5 + A(12) * 6));
  bs = -1;
  EXPECT_EQ(wyqiThresholdAdaptiveGaussGetBufferSize({1, 1}, {3, 3}, Elem8u, 1, &ss, nullptr), ErrNullPointer);
  // With one of two outputs null, the valid one must stay unwritten.
  EXPECT_EQ(ss, -1);
  EXPECT_EQ(wyqiThresholdAdaptiveGaussGetBufferSize({1, 1}, {3, 3}, Elem8u, 1, nullptr, &bs), ErrNullPointer);
  ASSERT_EQ(wyqiThresholdAdaptiveGaussGetBufferSize({1, 1}, {5, 5}, Elem8u, 1, &ss, &bs), StatusOk);
  // Five weights take 20 bytes; the 8 on top leave room to align the header, as the spec may start
  // at any address.
  EXPECT_EQ(ss, 8 + kHeader + 20);
  std::vector<uint8_t> sm(64);
  auto* spec = reinterpret_cast<AdaptiveGaussSpec*>(sm.data());
  EXPECT_EQ(wyqiThresholdAdaptiveGaussInit({1, 1}, {3, 3}, Elem8u, 1, 0, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiThresholdAdaptiveGaussInit({1, 0}, {2, 2}, 0, 0, 0, spec), ErrSize);
  EXPECT_EQ(wyqiThresholdAdaptiveGaussInit({1, 1}, {2, 2}, 0, 0, 0, spec), ErrMaskSize);
  EXPECT_EQ(wyqiThresholdAdaptiveGaussInit({1, 1}, {3, 3}, 0, 0, 0, spec), ErrDataType);
  EXPECT_EQ(wyqiThresholdAdaptiveGaussInit({1, 1}, {3, 3}, Elem8u, 2, 0, spec), ErrChannels);

  Gauss g(3, 0.0f);
  Wyq8u img[16] = {}, out[16] = {};
  std::vector<Wyq8u> buf(4096);
  // Null pointers, size, mask (box), border, spec; a failing call writes nothing.
  std::memset(out, 0x33, 16);
  EXPECT_EQ(wyqiThresholdAdaptiveBox_8u_C1R(img, 4, out, 4, {4, 4}, {3, 3}, 0, 1, 0, BorderRepl, 0, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiThresholdAdaptiveBox_8u_C1R(nullptr, 4, out, 4, {0, 4}, {2, 3}, 0, 1, 0, 99, 0, buf.data()), ErrNullPointer);
  EXPECT_EQ(wyqiThresholdAdaptiveBox_8u_C1R(img, 4, out, 4, {0, 4}, {2, 3}, 0, 1, 0, 99, 0, buf.data()), ErrSize);
  EXPECT_EQ(wyqiThresholdAdaptiveBox_8u_C1R(img, 4, out, 4, {4, 4}, {2, 3}, 0, 1, 0, 99, 0, buf.data()), ErrMaskSize);
  EXPECT_EQ(wyqiThresholdAdaptiveBox_8u_C1IR(img, 4, {4, 4}, {3, 3}, 0, 1, 0, 99, 0, nullptr), ErrNullPointer);
  // Delta 300 would take the early exit, so these calls also show that the border is checked
  // before it. 0x30 has sides but no kind and is refused, whereas 0xF0, with all four sides, is
  // accepted below.
  for (int bad : {0x100, 0x30, int(BorderMirr), int(BorderWrap), int(BorderMirrR), int(BorderTransp), 0x10 | int(BorderExtreme), 0})
    EXPECT_EQ(wyqiThresholdAdaptiveBox_8u_C1R(img, 4, out, 4, {4, 4}, {3, 3}, 300.0f, 1, 0, bad, 0, buf.data()), ErrBorder) << bad;
  for (int good : {0xF0, 0xF1, 0xF6, 0x31, 0x96})
    EXPECT_EQ(wyqiThresholdAdaptiveGauss_8u_C1R(img, 4, out, 4, {4, 4}, 300.0f, 1, 0, good, 0, g.spec, buf.data()), StatusOk);
  // The accepted calls above wrote to out, so the pattern is set again before the next failures.
  std::memset(out, 0x33, 16);
  EXPECT_EQ(wyqiThresholdAdaptiveGauss_8u_C1R(img, 4, out, 4, {4, 4}, 0, 1, 0, BorderRepl, 0, nullptr, buf.data()), ErrNullPointer);
  EXPECT_EQ(wyqiThresholdAdaptiveGauss_8u_C1R(img, 4, out, 4, {4, 4}, 0, 1, 0, 0x30, 0, g.spec, buf.data()), ErrBorder);
  // A copy is damaged so that g stays usable. The offset of 3 and the skip byte carry over, so the
  // flipped byte is the first of the header.
  std::vector<uint8_t> bad(g.mem);
  bad[3 + bad[3]] ^= 1;  // the tag
  EXPECT_EQ(wyqiThresholdAdaptiveGauss_8u_C1R(img, 4, out, 4, {4, 4}, 0, 1, 0, BorderRepl, 0,
                                              reinterpret_cast<AdaptiveGaussSpec*>(bad.data() + 3), buf.data()), ErrSpecMismatch);
  EXPECT_EQ(wyqiThresholdAdaptiveGauss_8u_C1IR(img, 4, {4, 4}, 0, 1, 0, BorderRepl, 0,
                                               reinterpret_cast<AdaptiveGaussSpec*>(bad.data() + 3), buf.data()), ErrSpecMismatch);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(out[i], 0x33);
  // Shortcuts write the region without reading the source.
  EXPECT_EQ(wyqiThresholdAdaptiveBox_8u_C1R(img, 4, out, 4, {4, 4}, {3, 3}, 255.5f, 9, 8, BorderRepl, 0, buf.data()), StatusOk);
  EXPECT_EQ(out[15], 9);
}

TEST(ImageThresholdAdaptive, BuildsAgree) {
  const int W = 70, H = 9;
  std::vector<Wyq8u> img(W * H);
  std::mt19937_64 g(8);
  for (auto& v : img) v = Wyq8u(100 + g() % 30);
  std::vector<Wyq8u> buf(1 << 16);
  Gauss gs(7, 0.0f);
  for (int border : {int(BorderRepl), int(BorderConst) | 0x50})
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiThresholdAdaptiveGauss_8u_C1R", img.size(),
                            [&](decltype(&wyqiThresholdAdaptiveGauss_8u_C1R) f, Wyq8u* out) {
                              // With top and left in memory the source starts 3 rows and 3 columns
                              // in, the radius of mask 7, so reads above and to the left stay
                              // inside img. The region shrinks by 6 each way, to 64 x 3.
                              return f(img.data() + (border & 0x40 ? 3 * W + 3 : 0), W, out, W, {W - 6, H - 6}, 0.3f, 1, 0, border, 120, gs.spec, buf.data());
                            }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiThresholdAdaptiveBox_8u_C1R", img.size(),
                          [&](decltype(&wyqiThresholdAdaptiveBox_8u_C1R) f, Wyq8u* out) {
                            return f(img.data(), W, out, W, {W, H}, {5, 5}, 0.3f, 1, 0, BorderRepl, 0, buf.data());
                          }));
}

}  // namespace
