// One-level 2-D wavelet analysis and synthesis, one and three channels: bit for bit against scalar
// references of the sub-band and synthesis definitions in the fixed summation orders, every filter length
// 2 .. 9 with every anchor, widths across the 256-column strips; sources and bands surrounded by NaN beyond
// exactly the borders they may be read in; perfect reconstruction of the two-tap pair; addresses of
// destinations, buffers and specs; checks in order; sizes past 31 bits; agreement of the builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

// Arithmetic with a NaN operand gives NaN, even when the other factor is 0. A read beyond a
// permitted border therefore spoils the result, and a destination float that still holds NaN shows
// it was not written.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

struct Filter {
  std::vector<float> h;
  int a;
  int L() const { return static_cast<int>(h.size()); }
};

// The generator wraps modulo 2^32, so a seed gives the same taps on every run. After the shift the
// value is below 2^24, so the signed cast stays non-negative and the remainder is 0 .. 2000. Taps
// are whole multiples of 1/1024 from -1000/1024 to 1000/1024, each exact in a float.
Filter randomFilter(int L, int a, uint32_t seed) {
  Filter f{std::vector<float>(L), a};
  uint32_t s = seed * 2654435761u + 12345u;
  for (float& v : f.h) {
    s = s * 1664525u + 1013904223u;
    v = static_cast<float>(static_cast<int32_t>(s >> 8) % 2001 - 1000) / 1024.0f;
  }
  return f;
}

// A plane of floats with `b0` rows/columns of border before and `b1` after a w x h region, and one more
// NaN ring around that; pixels of K floats. at(r, c) addresses region coordinates.
struct Plane {
  // b0 and b1 apply to rows and columns alike. Only b0, K and stride enter the address
  // computation, so w and h may be changed after construction without moving a pixel.
  int K, w, h, b0, b1, stride;  // stride in floats
  std::vector<float> mem;
  Plane(int K_, int w_, int h_, int b0_, int b1_) : K(K_), w(w_), h(h_), b0(b0_), b1(b1_) {
    // The extra 2 is the NaN ring, one pixel on each side. With K = 3, w = 4, b0 = 1 and b1 = 2 a
    // row takes 3 * 9 = 27 floats.
    stride = K * (w + b0 + b1 + 2);
    mem.assign(static_cast<size_t>(stride) * (h + b0 + b1 + 2), kNaN);
  }
  // Valid rows run from -b0 - 1 to h + b1 as constructed, and columns likewise, with the ring
  // included. A smaller row would wrap to a huge offset in the size_t cast.
  float* at(int r, int c) { return mem.data() + static_cast<size_t>(r + b0 + 1) * stride + K * (c + b0 + 1); }
  // The library takes row steps in bytes, while stride counts floats.
  int step() const { return stride * 4; }
  // Writes the region and its borders and leaves the outer ring NaN. Values are multiples of 1/16
  // from -16 to 15.9375, so the sources themselves carry no rounding.
  void fill(uint32_t seed) {
    uint32_t s = seed;
    for (int r = -b0; r < h + b1; ++r)
      for (int c = -b0; c < w + b1; ++c)
        for (int k = 0; k < K; ++k) {
          s = s * 1664525u + 1013904223u;
          at(r, c)[k] = static_cast<float>(static_cast<int32_t>(s >> 9) % 512 - 256) / 16.0f;
        }
  }
};

// Column filter value at (row, col) for destination row i: sum_k h[L-1-k] x(2i - (L-a-1) + k), in k order.
float colFwd(Plane& x, const Filter& f, int i, int c, int ch) {
  // Tap h[a] always meets row 2i. With L = 3, a = 1 and i = 2, r0 is 3, and rows 3, 4, 5 meet
  // h[2], h[1], h[0].
  const int L = f.L(), r0 = 2 * i - (L - f.a - 1);
  // The sum starts from the first product, not from 0.0f: adding a product of -0 to +0 gives +0,
  // and the comparison is by bits.
  float acc = f.h[L - 1] * x.at(r0, c)[ch];
  for (int k = 1; k < L; ++k) acc += f.h[L - 1 - k] * x.at(r0 + k, c)[ch];
  return acc;
}
// Row filter with down-sampling over column-filtered values: two partial sums, oldest sample first.
template <class Col>
float rowFwd(const Filter& f, int j, Col col) {
  // This is the same start as in the column filter, 2j - (L - a - 1). With L = 5, a = 2 and j = 1,
  // c0 is 0: partial sum a takes columns 0, 2, 4 with h[4], h[2], h[0], and b takes columns 1, 3
  // with h[3], h[1].
  const int L = f.L(), c0 = 2 * j + f.a - (L - 1);
  // Float addition is not associative, so the two sums must stay apart until the end. One running
  // sum could differ in the last bit.
  float a = 0.0f, b = 0.0f;
  int t = 0;
  for (; t + 1 < L; t += 2) {
    a += col(c0 + t) * f.h[L - 1 - t];
    b += col(c0 + t + 1) * f.h[L - 2 - t];
  }
  // An odd length leaves t at L - 1, so the newest sample goes with h[0] into the first sum.
  if (L & 1) a += col(c0 + t) * f.h[L - 1 - t];
  return a + b;
}

// Values are packed without row padding: pixel (i, j), channel ch is at (i * W + j) * K + ch. Bit
// 0 of the band index picks the column filter and bit 1 the row filter, and this numbering is used
// throughout the tests.
struct Bands {
  std::vector<float> v[4];  // approx, column detail, row detail, diagonal detail: W x H x K each
};

// W and H are the size of one band, so the source region is 2W x 2H. Each output evaluates the
// column filter afresh for every column its row filter touches, which is slow but keeps no state
// between outputs.
Bands analyse(Plane& x, const Filter& lo, const Filter& hi, int W, int H) {
  const int K = x.K;
  Bands out;
  const Filter* colF[4] = {&lo, &hi, &lo, &hi};
  const Filter* rowF[4] = {&lo, &lo, &hi, &hi};
  for (int b = 0; b < 4; ++b) {
    out.v[b].resize(static_cast<size_t>(W) * H * K);
    for (int i = 0; i < H; ++i)
      for (int j = 0; j < W; ++j)
        for (int ch = 0; ch < K; ++ch)
          out.v[b][(static_cast<size_t>(i) * W + j) * K + ch] =
              rowFwd(*rowF[b], j, [&](int c) { return colFwd(x, *colF[b], i, c, ch); });
  }
  return out;
}

// Synthesis: the column polyphase sum (taps of the parity of r + a, largest first), the pair of bands
// sharing a row filter added after their own sums, then the row up-sampling sum (largest tap first); the
// high pair's row result added to the low pair's.
float colInv(Plane& band, const Filter& g, int r, int c, int ch) {
  // Only taps with the parity of r + a meet a band row; the others would meet the zeros that
  // up-sampling inserts. With L = 4 and a = 1, output row 2 uses h[3] on band row 0 and h[1] on
  // row 1, while row 3 uses h[2] on row 1 and h[0] on row 2.
  const int L = g.L();
  int k = L - 1;
  // With at least two taps k stays at 0 or above here. The matching parity makes r + a - k even,
  // so the halving below is exact for negative rows too and never truncates toward zero.
  if (((k ^ (r + g.a)) & 1) != 0) --k;
  float acc = g.h[k] * band.at((r + g.a - k) / 2, c)[ch];
  for (k -= 2; k >= 0; k -= 2) acc += g.h[k] * band.at((r + g.a - k) / 2, c)[ch];
  return acc;
}
// work[0] stands for band column -origin, so origin must equal the number of columns computed
// before column 0.
float rowInv(const Filter& g, int t, const std::vector<float>& work, int origin) {
  const int L = g.L();
  int j = L - 1;
  if (((j ^ (t + g.a)) & 1) != 0) --j;
  // Unlike the column sum, this one starts from 0.0f, which turns a sum of only -0 products into
  // +0. The two starting points are part of the bit-exact definition.
  float acc = 0.0f;
  for (; j >= 0; j -= 2) acc += g.h[j] * work[(t + g.a - j) / 2 + origin];
  return acc;
}

std::vector<float> synthesise(Plane* b, const Filter& lo, const Filter& hi, int W, int H) {
  const int K = b[0].K;
  std::vector<float> out(static_cast<size_t>(4) * W * H * K);
  const Filter* rowF[2] = {&lo, &hi};
  for (int r = 0; r < 2 * H; ++r)
    for (int ch = 0; ch < K; ++ch) {
      // Each row holds 2W values of one channel, so W may be at most 1024. The widest case in
      // these tests is 600.
      float row[2][2048];
      for (int p = 0; p < 2; ++p) {
        const Filter& g = *rowF[p];
        // These are the band columns the row sum reaches outside 0 .. W - 1: t = 0 with the
        // largest tap goes back (L - a - 1) / 2, and t = 2W - 1 with tap 0 goes (a + 1) / 2 past
        // the end. L = 4 and a = 1 need one column on each side.
        const int before = (g.L() - g.a - 1) / 2, after = (g.a + 1) / 2;
        std::vector<float> work;
        for (int c = -before; c < W + after; ++c) {
          // Bands 2p and 2p + 1 share row filter p. Each finishes its own column sum before the
          // two are added, and merging them into one sum would change the rounding.
          float v = colInv(b[2 * p], lo, r, c, ch);
          v += colInv(b[2 * p + 1], hi, r, c, ch);
          work.push_back(v);
        }
        for (int t = 0; t < 2 * W; ++t) row[p][t] = rowInv(g, t, work, before);
      }
      for (int t = 0; t < 2 * W; ++t) {
        float d = row[0][t];
        d += row[1][t];
        out[(static_cast<size_t>(r) * 2 * W + t) * K + ch] = d;
      }
    }
  return out;
}

using FwdFn = decltype(&wyqiWTFwd_32f_C1R);
using InvFn = decltype(&wyqiWTInv_32f_C1R);
using InitFn = decltype(&wyqiWTFwdInit_32f_C1R);
// One entry binds the four functions of a channel count, so each test body runs unchanged for
// both. Forward and inverse Inits share a signature, as do the one- and three-channel transforms.
struct Layout {
  int K;
  InitFn fwdInit, invInit;
  FwdFn fwd;
  InvFn inv;
};
// Some tests index this table directly: entry 0 is one channel, entry 1 is three.
const Layout kLayouts[] = {{1, wyqiWTFwdInit_32f_C1R, wyqiWTInvInit_32f_C1R, wyqiWTFwd_32f_C1R, wyqiWTInv_32f_C1R},
                           {3, wyqiWTFwdInit_32f_C3R, wyqiWTInvInit_32f_C3R, wyqiWTFwd_32f_C3R, wyqiWTInv_32f_C3R}};

// The vectors own the storage but the offset is not recorded. A caller that passed a non-zero off
// must add the same off to both data pointers when it runs the transform.
struct Blocks {
  std::vector<uint8_t> spec, buf;
  int32_t specSize = 0, bufSize = 0;
};

// Spec and buffer blocks of exactly the reported size, placed at `off` bytes into their storage.
Blocks makeFwd(const Layout& l, const Filter& lo, const Filter& hi, int off) {
  Blocks b;
  EXPECT_EQ(wyqiWTFwdGetSize_32f(l.K, lo.L(), lo.a, hi.L(), hi.a, &b.specSize, &b.bufSize), StatusOk);
  // The non-zero fill keeps anything the Init leaves unwritten from passing for a zeroed field.
  b.spec.assign(b.specSize + off, 0xEE);
  b.buf.assign(b.bufSize + off, 0xEE);
  EXPECT_EQ(l.fwdInit(b.spec.data() + off, lo.h.data(), lo.L(), lo.a, hi.h.data(), hi.L(), hi.a), StatusOk);
  return b;
}
// Counterpart of makeFwd for the inverse query and Init. Here lo and hi are the synthesis filters,
// with their own lengths and anchors.
Blocks makeInv(const Layout& l, const Filter& lo, const Filter& hi, int off) {
  Blocks b;
  EXPECT_EQ(wyqiWTInvGetSize_32f(l.K, lo.L(), lo.a, hi.L(), hi.a, &b.specSize, &b.bufSize), StatusOk);
  b.spec.assign(b.specSize + off, 0xEE);
  b.buf.assign(b.bufSize + off, 0xEE);
  EXPECT_EQ(l.invInit(b.spec.data() + off, lo.h.data(), lo.L(), lo.a, hi.h.data(), hi.L(), hi.a), StatusOk);
  return b;
}

// Runs the analysis into four NaN-filled destination planes (with `dOff` floats of row offset) and returns
// the band values.
Bands runFwd(const Layout& l, Plane& x, const Filter& lo, const Filter& hi, int W, int H, int off = 0,
             int dOff = 0) {
  Blocks b = makeFwd(l, lo, hi, off);
  // Each row is followed by three guard floats that must stay NaN. With K = 1, W = 3 and dOff = 1
  // the stride is 7, and floats 3, 4, 5 counted from the row's start are checked.
  const int K = l.K, stride = K * W + dOff + 3;
  std::vector<float> d[4];
  for (auto& v : d) v.assign(static_cast<size_t>(stride) * H + dOff + 3, kNaN);
  const StatusCode st = l.fwd(x.at(0, 0), x.step(), d[0].data() + dOff, stride * 4, d[1].data() + dOff,
                              stride * 4, d[2].data() + dOff, stride * 4, d[3].data() + dOff, stride * 4,
                              Size2D{W, H}, b.spec.data() + off, b.buf.data() + off);
  EXPECT_EQ(st, StatusOk);
  Bands out;
  for (int k = 0; k < 4; ++k) {
    // Strips the row padding, which gives the packed order the reference bands use.
    for (int i = 0; i < H; ++i)
      out.v[k].insert(out.v[k].end(), d[k].begin() + dOff + static_cast<size_t>(i) * stride,
                      d[k].begin() + dOff + static_cast<size_t>(i) * stride + K * W);
    // Nothing written outside the band rows.
    for (int i = 0; i < H; ++i)
      for (int c = K * W; c < stride - dOff; ++c)
        EXPECT_TRUE(std::isnan(d[k][dOff + static_cast<size_t>(i) * stride + c])) << "band " << k << " row " << i;
  }
  return out;
}

std::vector<float> runInv(const Layout& l, Plane* bands, const Filter& lo, const Filter& hi, int W, int H,
                          int off = 0, int dOff = 0) {
  Blocks b = makeInv(l, lo, hi, off);
  // The output is twice the band size in each direction, so a row holds 2 * K * W floats and there
  // are 2 * H rows, while the size passed to the library stays that of one band.
  const int K = l.K, stride = 2 * K * W + dOff + 3;
  std::vector<float> d(static_cast<size_t>(stride) * 2 * H + dOff, kNaN);
  const StatusCode st =
      l.inv(bands[0].at(0, 0), bands[0].step(), bands[1].at(0, 0), bands[1].step(), bands[2].at(0, 0),
            bands[2].step(), bands[3].at(0, 0), bands[3].step(), Size2D{W, H}, d.data() + dOff, stride * 4,
            b.spec.data() + off, b.buf.data() + off);
  EXPECT_EQ(st, StatusOk);
  std::vector<float> out;
  for (int r = 0; r < 2 * H; ++r) {
    out.insert(out.end(), d.begin() + dOff + static_cast<size_t>(r) * stride,
               d.begin() + dOff + static_cast<size_t>(r) * stride + 2 * K * W);
    for (int c = 2 * K * W; c < stride - dOff; ++c)
      EXPECT_TRUE(std::isnan(d[dOff + static_cast<size_t>(r) * stride + c])) << "row " << r;
  }
  return out;
}

Plane sourceFor(int K, const Filter& lo, const Filter& hi, int W, int H, uint32_t seed) {
  // The first output reaches L - a - 1 samples back, and the last, centred on 2W - 2, reaches a -
  // 1 past sample 2W - 1. Taps 9 with anchor 4 and taps 7 with anchor 3 give 4 before and 3 after.
  const int rb = std::max(lo.L() - lo.a - 1, hi.L() - hi.a - 1), ra = std::max(lo.a - 1, hi.a - 1);
  // A readAfter of -1 leaves the last row and column unread: they stay NaN.
  Plane x(K, 2 * W + std::min(ra, 0), 2 * H + std::min(ra, 0), rb, std::max(ra, 0));
  x.fill(seed);
  // The nominal size is restored only after the fill. If ra was -1, the last row and column now
  // fall on the NaN ring, which is allocated, so addressing them stays inside the storage.
  x.w = 2 * W;
  x.h = 2 * H;
  return x;
}

// The bands with exactly the borders synthesis may read: rows by the band's column filter, columns by its
// row filter.
void bandPlanes(std::vector<Plane>& p, int K, const Filter& lo, const Filter& hi, int W, int H, uint32_t seed) {
  const Filter* colF[4] = {&lo, &hi, &lo, &hi};
  const Filter* rowF[4] = {&lo, &lo, &hi, &hi};
  p.clear();
  for (int b = 0; b < 4; ++b) {
    // These match the reach of the synthesis sums: (L - a - 1) / 2 before and (a + 1) / 2 after,
    // taken from the column filter for rows and from the row filter for columns.
    const int cb = (colF[b]->L() - colF[b]->a - 1) / 2, ca = (colF[b]->a + 1) / 2;
    const int rb = (rowF[b]->L() - rowF[b]->a - 1) / 2, ra = (rowF[b]->a + 1) / 2;
    // A Plane has one border width for both directions, so it is built with the larger one and the
    // surplus is set back to NaN below.
    const int m0 = std::max(cb, rb), m1 = std::max(ca, ra);
    Plane q(K, W, H, m0, m1);
    // Each band gets its own seed, so that swapping two bands changes the result.
    q.fill(seed + b);
    // NaN outside the rectangle each band may be read in.
    for (int r = -m0; r < H + m1; ++r)
      for (int c = -m0; c < W + m1; ++c)
        if (r < -cb || r >= H + ca || c < -rb || c >= W + ra)
          for (int k = 0; k < K; ++k) q.at(r, c)[k] = kNaN;
    p.push_back(std::move(q));
  }
}

::testing::AssertionResult sameBits(const std::vector<float>& got, const std::vector<float>& want) {
  if (got.size() != want.size()) return ::testing::AssertionFailure() << "sizes differ";
  // Comparing bytes tells +0 from -0, which == would not, and accepts two NaNs only if their
  // patterns match.
  for (size_t i = 0; i < got.size(); ++i)
    if (std::memcmp(&got[i], &want[i], 4) != 0)
      return ::testing::AssertionFailure() << "element " << i << ": " << got[i] << " vs " << want[i];
  return ::testing::AssertionSuccess();
}

// Every length 2 .. 9 with every anchor as the low filter, paired with a high filter of another shape.
std::vector<Filter> allShapes() {
  // There are 2 + 3 + ... + 9 = 44 shapes. The seed 10L + a differs for each, since a stays below
  // 10.
  std::vector<Filter> v;
  for (int L = 2; L <= 9; ++L)
    for (int a = 0; a < L; ++a) v.push_back(randomFilter(L, a, static_cast<uint32_t>(10 * L + a)));
  return v;
}

TEST(WaveletImage, AnalysisAndSynthesisFollowTheDefinitionsForEveryShape) {
  const std::vector<Filter> shapes = allShapes();
  std::vector<std::pair<Filter, Filter>> pairs;
  // 7 and 44 have no common factor, so each shape is also the high filter exactly once. No shape
  // meets itself, because 6s + 3 is odd and cannot be a multiple of 44. The first pair is 2 taps
  // at anchor 0 with 3 taps at anchor 1.
  for (size_t s = 0; s < shapes.size(); ++s) pairs.emplace_back(shapes[s], shapes[(s * 7 + 3) % shapes.size()]);
  // Both anchors 0: the last source row and column are never read (they stay NaN).
  pairs.emplace_back(randomFilter(3, 0, 5), randomFilter(2, 0, 6));
  for (const Layout& l : kLayouts)
    for (size_t s = 0; s < pairs.size(); ++s) {
      const Filter& lo = pairs[s].first;
      const Filter& hi = pairs[s].second;
      // W runs through 3 .. 5 and H through 1 .. 5 with coprime periods, so all 15 size
      // combinations occur along the list.
      const int W = 3 + static_cast<int>(s % 3), H = 1 + static_cast<int>(s % 5);
      Plane x = sourceFor(l.K, lo, hi, W, H, static_cast<uint32_t>(s));
      const Bands want = analyse(x, lo, hi, W, H);
      const Bands got = runFwd(l, x, lo, hi, W, H);
      for (int b = 0; b < 4; ++b)
        EXPECT_TRUE(sameBits(got.v[b], want.v[b])) << "K " << l.K << " band " << b << " lo " << lo.L() << "/"
                                                   << lo.a << " hi " << hi.L() << "/" << hi.a;
      std::vector<Plane> bands;
      // Synthesis gets fresh random bands rather than the analysis output, so an error in one
      // direction cannot hide or cause one in the other.
      bandPlanes(bands, l.K, lo, hi, W, H, static_cast<uint32_t>(s) + 100);
      EXPECT_TRUE(sameBits(runInv(l, bands.data(), lo, hi, W, H), synthesise(bands.data(), lo, hi, W, H)))
          << "K " << l.K << " lo " << lo.L() << "/" << lo.a << " hi " << hi.L() << "/" << hi.a;
    }
}

// The spec Inits read exactly the taps they are given: each tap array flush against a no-access page,
// ending at it and starting right after it, for every length 2 .. 70 of each filter (the other counting
// down), anchors spread over 0 .. L - 1, one and three channels, and the spec of its queried size
// against a page too.
TEST(WaveletImage, InitsReadOnlyTheTaps) {
  for (Guard g : {Guard::After, Guard::Before}) {
    GuardedArena low, high, spec;
    for (int L = 2; L <= 70; ++L) {
      // The lengths always add up to 72, so the high filter runs from 70 down to 2. Both anchors
      // stay below their lengths: L = 2 gives anchors 1 and 23, L = 70 gives 50 and 0.
      const int Lh = 72 - L, al = 5 * L / 7, ah = Lh / 3;
      float* tl = low.room<float>(L, g);
      float* th = high.room<float>(Lh, g);
      fillUniform(tl, L, L, -1.0f, 1.0f);
      fillUniform(th, Lh, L + 1, -1.0f, 1.0f);
      for (const Layout& l : kLayouts)
        for (bool inv : {false, true}) {
          // Touching a no-access page is a memory fault, not a failed expectation, so the case is
          // described before the calls that could cause it.
          guardNote("image wavelet %s Init, %d channels, taps %d (anchor %d) and %d (anchor %d), %s",
                    inv ? "inverse" : "forward", l.K, L, al, Lh, ah,
                    g == Guard::After ? "taps ending at a page" : "taps starting after a page");
          int32_t s = 0, b = 0;
          ASSERT_EQ((inv ? wyqiWTInvGetSize_32f : wyqiWTFwdGetSize_32f)(l.K, L, al, Lh, ah, &s, &b), StatusOk);
          ASSERT_EQ((inv ? l.invInit : l.fwdInit)(spec.room<Wyq8u>(s, g), tl, L, al, th, Lh, ah), StatusOk) << L;
        }
    }
  }
}

TEST(WaveletImage, StripsAndAddressesChangeNoValue) {
  const Filter lo = randomFilter(9, 4, 1), hi = randomFilter(7, 3, 2);
  for (const Layout& l : kLayouts)
    for (int W : {1, 255, 256, 257, 600}) {
      const int H = 2;
      Plane x = sourceFor(l.K, lo, hi, W, H, static_cast<uint32_t>(W));
      const Bands want = analyse(x, lo, hi, W, H);
      std::vector<Plane> bands;
      bandPlanes(bands, l.K, lo, hi, W, H, static_cast<uint32_t>(W) + 7);
      const std::vector<float> wantInv = synthesise(bands.data(), lo, hi, W, H);
      // The offset is in bytes for the spec and buffer and in floats for the destinations: 12
      // bytes shift the bands by 3 floats. The expected values are computed once, because no
      // address may influence them.
      for (int off : {0, 4, 12}) {
        const Bands got = runFwd(l, x, lo, hi, W, H, off, off / 4);
        for (int b = 0; b < 4; ++b) EXPECT_TRUE(sameBits(got.v[b], want.v[b])) << "W " << W << " off " << off;
        EXPECT_TRUE(sameBits(runInv(l, bands.data(), lo, hi, W, H, off, off / 4), wantInv))
            << "K " << l.K << " W " << W << " off " << off;
      }
    }
}

TEST(WaveletImage, ThreeChannelsAreTheOneChannelResults) {
  const Filter lo = randomFilter(5, 2, 3), hi = randomFilter(4, 1, 4);
  const int W = 6, H = 3;
  Plane x3 = sourceFor(3, lo, hi, W, H, 9);
  const Bands b3 = runFwd(kLayouts[1], x3, lo, hi, W, H);
  for (int ch = 0; ch < 3; ++ch) {
    // The seed is irrelevant, since the loops below overwrite the region and its borders with one
    // channel of the three-channel source. Both planes get the same borders because they are built
    // from the same filters.
    Plane x1 = sourceFor(1, lo, hi, W, H, 0);
    for (int r = -x1.b0; r < x1.h + x1.b1; ++r)
      for (int c = -x1.b0; c < x1.w + x1.b1; ++c) x1.at(r, c)[0] = x3.at(r, c)[ch];
    const Bands b1 = runFwd(kLayouts[0], x1, lo, hi, W, H);
    for (int b = 0; b < 4; ++b)
      for (size_t p = 0; p < b1.v[b].size(); ++p)
        EXPECT_EQ(std::memcmp(&b1.v[b][p], &b3.v[b][3 * p + ch], 4), 0) << "band " << b << " channel " << ch;
  }
}

TEST(WaveletImage, TwoTapPairsAndPhases) {
  // With anchor 1 these filters cover exactly samples 2i and 2i + 1, giving half the sum and half
  // the difference. Samples 6 and 2 become 4 and 2.
  const Filter hl{{0.5f, 0.5f}, 1}, hh{{-0.5f, 0.5f}, 1};
  // With anchor 0 both output samples 2i and 2i + 1 read band index i. The low value is added to
  // both, the high value is added to the even one and subtracted from the odd one: 4 + 2 = 6 and 4
  // - 2 = 2.
  const Filter gl{{1.0f, 1.0f}, 0}, gh{{1.0f, -1.0f}, 0};
  const int W = 7, H = 4;
  for (const Layout& l : kLayouts) {
    Plane x = sourceFor(l.K, hl, hh, W, H, 5);  // exactly 2W x 2H, no border
    ASSERT_EQ(x.b0 + x.b1, 0);
    const Bands b = runFwd(l, x, hl, hh, W, H);
    for (int i = 0; i < H; ++i)
      for (int j = 0; j < W; ++j)
        for (int ch = 0; ch < l.K; ++ch) {
          const float tl = x.at(2 * i, 2 * j)[ch], tr = x.at(2 * i, 2 * j + 1)[ch];
          const float bl = x.at(2 * i + 1, 2 * j)[ch], br = x.at(2 * i + 1, 2 * j + 1)[ch];
          const size_t p = (static_cast<size_t>(i) * W + j) * l.K + ch;
          EXPECT_NEAR(b.v[0][p], (tl + tr + bl + br) / 4, 1e-5);
          EXPECT_NEAR(b.v[3][p], (tl + br - tr - bl) / 4, 1e-5);
        }
    // Back through the synthesis pair: the source, within rounding.
    std::vector<Plane> planes;
    for (int k = 0; k < 4; ++k) {
      planes.emplace_back(l.K, W, H, 0, 0);
      // Copied row by row, because the band values are packed while a Plane row carries the NaN
      // ring.
      for (int i = 0; i < H; ++i)
        std::memcpy(planes[k].at(i, 0), &b.v[k][static_cast<size_t>(i) * W * l.K], 4 * W * l.K);
    }
    const std::vector<float> y = runInv(l, planes.data(), gl, gh, W, H);
    for (int r = 0; r < 2 * H; ++r)
      for (int c = 0; c < 2 * W * l.K; ++c)
        EXPECT_NEAR(y[static_cast<size_t>(r) * 2 * W * l.K + c], x.at(r, 0)[c], 1e-5) << r << "," << c;
    // gL = (0, 1) at anchor 1 with zero details places approximation (i, j) at (2i, 2j), zeros elsewhere.
    const Filter place{{0.0f, 1.0f}, 1};
    // The whole storage is cleared, ring included. The anchor-1 filter reaches one row or column
    // past these borderless planes, which lands on the ring, and a NaN there would survive the
    // multiplication by a zero tap.
    for (int k = 1; k < 4; ++k)
      for (float& v : planes[k].mem) v = 0.0f;
    // One border row and column after the region is needed: output row 2H - 1 multiplies band row
    // H by the tap 0, which gives 0 only if that row is finite.
    Plane ap(l.K, W, H, 0, 1);
    ap.fill(11);
    // Assigning the whole Plane also replaces its border sizes and stride, on which the addressing
    // depends.
    planes[0] = ap;
    const std::vector<float> z = runInv(l, planes.data(), place, gh, W, H);
    for (int r = 0; r < 2 * H; ++r)
      for (int c = 0; c < 2 * W; ++c)
        for (int ch = 0; ch < l.K; ++ch) {
          const float want = (r % 2 == 0 && c % 2 == 0) ? ap.at(r / 2, c / 2)[ch] : 0.0f;
          EXPECT_EQ(z[(static_cast<size_t>(r) * 2 * W + c) * l.K + ch], want) << r << "," << c;
        }
  }
}

TEST(WaveletImage, NineSevenFiltersWithinRoundingOfTheDefinitions) {
  // The 9/7 biorthogonal taps (analysis 9 and 7, synthesis 7 and 9), anchors at the centres, on a periodic
  // 16 x 16 image given with wide enough borders: analysis then synthesis against both definitions
  // evaluated in double.
  const double l9[9] = {0.026748757411, -0.016864118443, -0.078223266529, 0.266864118443, 0.602949018236,
                        0.266864118443, -0.078223266529, -0.016864118443, 0.026748757411};
  const double h7[7] = {0.091271763114, -0.057543526229, -0.591271763114, 1.11508705,
                        -0.591271763114, -0.057543526229, 0.091271763114};
  // The low filter's middle tap h[4] meets sample 2i, while the high filter's middle tap h[3],
  // with anchor 2, meets sample 2i - 1.
  Filter lo{std::vector<float>(9), 4}, hi{std::vector<float>(7), 2};
  Filter gl{std::vector<float>(7), 3}, gh{std::vector<float>(9), 4};
  for (int k = 0; k < 9; ++k) lo.h[k] = static_cast<float>(l9[k]);
  for (int k = 0; k < 7; ++k) hi.h[k] = static_cast<float>(h7[k]);
  // Each synthesis filter is the opposite analysis filter doubled, with alternating signs. Odd
  // taps are positive multiples here, so gl.h[3] is 2 * 1.11508705, and in gh the even ones are.
  for (int k = 0; k < 7; ++k) gl.h[k] = static_cast<float>(2 * h7[k] * ((k % 2) ? 1 : -1));
  for (int k = 0; k < 9; ++k) gh.h[k] = static_cast<float>(2 * l9[k] * ((k % 2) ? -1 : 1));
  const int N = 16, W = N / 2, H = N / 2;
  std::vector<double> img(N * N);
  for (int r = 0; r < N; ++r)
    for (int c = 0; c < N; ++c) img[r * N + c] = std::sin(0.4 * r) * std::cos(0.3 * c) * 100;
  Plane x(1, 2 * W, 2 * H, 8, 8);
  for (int r = -8; r < N + 8; ++r)
    for (int c = -8; c < N + 8; ++c) x.at(r, c)[0] = static_cast<float>(img[((r + N) % N) * N + (c + N) % N]);
  const Bands b = runFwd(kLayouts[0], x, lo, hi, W, H);
  std::vector<Plane> planes;
  for (int k = 0; k < 4; ++k) {
    // Halving a 16-periodic image gives bands of period 8, so the borders can be filled by
    // wrapping. Synthesis with these filters reaches at most 2 rows or columns outside, within the
    // 4 supplied.
    planes.emplace_back(1, W, H, 4, 4);
    for (int i = -4; i < H + 4; ++i)
      for (int j = -4; j < W + 4; ++j)
        planes[k].at(i, j)[0] = b.v[k][static_cast<size_t>((i + H) % H) * W + (j + W) % W];
  }
  const std::vector<float> y = runInv(kLayouts[0], planes.data(), gl, gh, W, H);
  // Reference in double from the same definitions.
  auto sub = [&](const Filter& fc, const Filter& fr, int i, int j) {
    double s = 0;
    for (int p = 0; p < fc.L(); ++p)
      for (int q = 0; q < fr.L(); ++q)
        s += double{fc.h[p]} * fr.h[q] * img[((2 * i + fc.a - p + 4 * N) % N) * N + (2 * j + fr.a - q + 4 * N) % N];
    return s;
  };
  const Filter* colF[4] = {&lo, &hi, &lo, &hi};
  const Filter* rowF[4] = {&lo, &lo, &hi, &hi};
  const Filter* gcol[4] = {&gl, &gh, &gl, &gh};
  const Filter* grow[4] = {&gl, &gl, &gh, &gh};
  double maxErr = 0;
  for (int r = 0; r < N; ++r)
    for (int c = 0; c < N; ++c) {
      double s = 0;
      for (int band = 0; band < 4; ++band)
        for (int p = 0; p < gcol[band]->L(); ++p)
          for (int q = 0; q < grow[band]->L(); ++q) {
            const int ur = r + gcol[band]->a - p, uc = c + grow[band]->a - q;
            // Odd up-sampled positions hold inserted zeros and contribute nothing. For the even
            // ones ur / 2 is exact, and the double remainder wraps negatives: ur = -2 gives -1,
            // then 7 for H = 8.
            if ((ur & 1) || (uc & 1)) continue;
            s += double{gcol[band]->h[p]} * grow[band]->h[q] *
                 sub(*colF[band], *rowF[band], ((ur / 2) % H + H) % H, ((uc / 2) % W + W) % W);
          }
      // The distance is measured to the double reference, not to img, so this checks agreement
      // with the definitions rather than reconstruction.
      maxErr = std::max(maxErr, std::fabs(s - y[static_cast<size_t>(r) * N + c]));
    }
  EXPECT_LT(maxErr, 1e-2);
}

TEST(WaveletImage, QueriesAndInitsRefuseInOrder) {
  int32_t s = -1, b = -1;
  struct Case {
    int32_t ch, ll, al, lh, ah;
    StatusCode want;
  };
  // An anchor equal to its length is already out of range, as in {1, 2, 2, 2, 0}. A length of 1 <<
  // 27 fits an int32_t itself, so that refusal concerns the sizes to be reported.
  const Case cases[] = {{2, 2, 0, 2, 0, ErrChannels}, {4, 2, 0, 2, 0, ErrChannels}, {1, 1, 0, 2, 0, ErrSize},
                        {3, 2, 0, 1, 0, ErrSize},     {1, 2, 2, 2, 0, ErrAnchor},   {1, 2, 0, 3, 3, ErrAnchor},
                        {1, 2, -1, 2, 0, ErrAnchor},  {1, 1 << 27, 0, 2, 0, ErrSizeOverflow},
                        {3, 2, 0, 1 << 27, 0, ErrSizeOverflow}};
  using Q = decltype(&wyqiWTFwdGetSize_32f);
  for (Q q : {wyqiWTFwdGetSize_32f, wyqiWTInvGetSize_32f}) {
    EXPECT_EQ(q(1, 2, 0, 2, 0, nullptr, &b), ErrNullPointer);
    EXPECT_EQ(q(1, 2, 0, 2, 0, &s, nullptr), ErrNullPointer);
    for (const Case& c : cases) {
      // Both outputs are reset before each case, so a refused query that stores anything is
      // noticed.
      s = b = -1;
      EXPECT_EQ(q(c.ch, c.ll, c.al, c.lh, c.ah, &s, &b), c.want) << c.ch << " " << c.ll << " " << c.lh;
      EXPECT_EQ(s, -1);
      EXPECT_EQ(b, -1);
    }
  }
  const float t[2] = {1, 1};
  // Every Init call below is expected to be refused, so the block need not have the size of a real
  // spec.
  uint8_t block[64];
  for (const Layout& l : kLayouts)
    for (InitFn in : {l.fwdInit, l.invInit}) {
      EXPECT_EQ(in(nullptr, t, 2, 0, t, 2, 0), ErrNullPointer);
      EXPECT_EQ(in(block, nullptr, 2, 0, t, 2, 0), ErrNullPointer);
      EXPECT_EQ(in(block, t, 2, 0, nullptr, 2, 0), ErrNullPointer);
      EXPECT_EQ(in(block, t, 1, 0, t, 2, 0), ErrSize);
      EXPECT_EQ(in(block, t, 2, 0, t, 2, 2), ErrAnchor);
      std::memset(block, 0xEE, sizeof block);
      // t holds two taps only, so the overflow must be detected before the taps are read. The fill
      // above shows whether the first byte of the block was touched.
      EXPECT_EQ(in(block, t, 1 << 27, 0, t, 2, 0), ErrSizeOverflow);
      EXPECT_EQ(block[0], 0xEE) << "nothing written";
    }
}

TEST(WaveletImage, TransformsRefuseInOrder) {
  const Filter f{{0.5f, 0.5f}, 1};
  // Every transform call in this test is expected to fail its checks, so one small array can serve
  // as source and as all destinations at once.
  float px[64] = {};
  for (const Layout& l : kLayouts) {
    const Layout& other = kLayouts[l.K == 1 ? 1 : 0];
    Blocks fw = makeFwd(l, f, f, 0), iv = makeInv(l, f, f, 0);
    Blocks fwOther = makeFwd(other, f, f, 0), ivOther = makeInv(other, f, f, 0);
    const Size2D one{1, 1};
    uint8_t* sp = fw.spec.data();
    uint8_t* bf = fw.buf.data();
    EXPECT_EQ(l.fwd(px, 64, px, 64, px, 64, px, 64, px, 64, one, nullptr, bf), ErrNullPointer);
    EXPECT_EQ(l.fwd(px, 64, px, 64, px, 64, px, 64, px, 64, one, sp, nullptr), ErrNullPointer);
    // A spec belongs to one channel count and one direction: the first of these two calls passes
    // the other layout's spec, the second an inverse spec.
    EXPECT_EQ(l.fwd(px, 64, px, 64, px, 64, px, 64, px, 64, one, fwOther.spec.data(), bf), ErrSpecMismatch);
    EXPECT_EQ(l.fwd(px, 64, px, 64, px, 64, px, 64, px, 64, one, iv.spec.data(), bf), ErrSpecMismatch);
    // A null band with a spec of the other layout: one channel checks pointers first, three the spec first.
    EXPECT_EQ(l.fwd(px, 64, px, 64, px, 64, px, 64, nullptr, 64, one, fwOther.spec.data(), bf),
              l.K == 1 ? ErrNullPointer : ErrSpecMismatch);
    EXPECT_EQ(l.fwd(nullptr, 64, px, 64, px, 64, px, 64, px, 64, one, sp, bf), ErrNullPointer);
    EXPECT_EQ(l.fwd(px, 64, px, 64, px, 64, px, 64, px, 64, Size2D{0, 1}, sp, bf), ErrSize);
    EXPECT_EQ(l.fwd(px, 64, px, 64, px, 64, px, 64, px, 64, Size2D{1, 0}, sp, bf), ErrSize);
    EXPECT_EQ(l.fwd(px, 64, px, 64, px, 0, px, 64, px, 64, one, sp, bf), ErrStep);
    EXPECT_EQ(l.fwd(px, 0, px, 64, px, 64, px, 64, px, 64, one, sp, bf), ErrStep);
    // From here on the same two pointers refer to the inverse blocks, so the calls below start
    // from a matching spec.
    sp = iv.spec.data();
    bf = iv.buf.data();
    EXPECT_EQ(l.inv(px, 64, px, 64, px, 64, px, 64, one, px, 64, nullptr, bf), ErrNullPointer);
    EXPECT_EQ(l.inv(px, 64, px, 64, px, 64, px, 64, one, px, 64, sp, nullptr), ErrNullPointer);
    // The inverse reports the wrong spec before the null band for both channel counts, unlike the
    // one-channel forward transform. With the right spec the same null band gives ErrNullPointer,
    // as checked two calls below.
    EXPECT_EQ(l.inv(px, 64, px, 64, px, 64, nullptr, 64, one, px, 64, ivOther.spec.data(), bf), ErrSpecMismatch);
    EXPECT_EQ(l.inv(px, 64, px, 64, px, 64, px, 64, one, px, 64, fw.spec.data(), bf), ErrSpecMismatch);
    EXPECT_EQ(l.inv(px, 64, px, 64, px, 64, nullptr, 64, one, px, 64, sp, bf), ErrNullPointer);
    EXPECT_EQ(l.inv(px, 64, px, 64, px, 64, px, 64, one, nullptr, 64, sp, bf), ErrNullPointer);
    EXPECT_EQ(l.inv(px, 64, px, 64, px, 64, px, 64, Size2D{1, 0}, px, 64, sp, bf), ErrSize);
    EXPECT_EQ(l.inv(px, 64, px, 64, px, 64, px, 64, one, px, 0, sp, bf), ErrStep);
    EXPECT_EQ(l.inv(px, 64, px, 0, px, 64, px, 64, one, px, 64, sp, bf), ErrStep);
  }
}

TEST(WaveletImage, BuildsAgree) {
  const Filter lo = randomFilter(9, 4, 21), hi = randomFilter(6, 1, 22);
  // 37 is 1 more than a multiple of 4 and 5 more than a multiple of 8 or 16, so a loop over groups
  // of those sizes has columns left over.
  const int W = 37, H = 5;
  for (const Layout& l : kLayouts) {
    Plane x = sourceFor(l.K, lo, hi, W, H, 3);
    Blocks f = makeFwd(l, lo, hi, 0);
    const size_t band = static_cast<size_t>(W) * H * l.K;
    // The function name must belong to the layout in use, because the signature alone does not
    // tell one channel from three. The spec and buffer are made once and handed to each fn that is
    // called.
    EXPECT_TRUE(buildsAgree("wyqimage", l.K == 1 ? "wyqiWTFwd_32f_C1R" : "wyqiWTFwd_32f_C3R", 4 * band,
                            [&](FwdFn fn, Wyq32f* out) {
                              // Rows are packed without a gap, and the four bands lie one after
                              // another in out, which together makes the 4 * band floats
                              // requested.
                              const int st = W * l.K * 4;
                              return fn(x.at(0, 0), x.step(), out, st, out + band, st, out + 2 * band, st,
                                        out + 3 * band, st, Size2D{W, H}, f.spec.data(), f.buf.data());
                            }));
    std::vector<Plane> bands;
    bandPlanes(bands, l.K, lo, hi, W, H, 4);
    Blocks v = makeInv(l, lo, hi, 0);
    // The count is again 4 * band, now as one image of 2W x 2H pixels, with rows of 2 * W * K * 4
    // bytes.
    EXPECT_TRUE(buildsAgree("wyqimage", l.K == 1 ? "wyqiWTInv_32f_C1R" : "wyqiWTInv_32f_C3R", 4 * band,
                            [&](InvFn fn, Wyq32f* out) {
                              return fn(bands[0].at(0, 0), bands[0].step(), bands[1].at(0, 0), bands[1].step(),
                                        bands[2].at(0, 0), bands[2].step(), bands[3].at(0, 0), bands[3].step(),
                                        Size2D{W, H}, out, 2 * W * l.K * 4, v.spec.data(), v.buf.data());
                            }));
  }
}

}  // namespace
