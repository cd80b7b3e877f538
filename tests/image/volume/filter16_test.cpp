// The 16-bit volume convolution against an exact reference: D(x, y, z) = the sum of K[l][j][i] times
// S(x + ax - i, y + ay - j, z + az - l) in 64 bits, divided by the divisor with ties to the even quotient,
// saturated. Over a table of kernel shapes x widths x divisors, with small taps (the 16-bit row sums) and
// with extreme taps and samples (sums that would wrap 32 bits), anchors outside the kernel, the planar
// form with planes below index 0, the conversion's worked values on both paths, odd row steps, a source
// row against a guard page, the buffer query, the check orders; builds agree.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

int16_t exactQuotient(int64_t s, int64_t d) {
  // Floor division and remainder, then ties to even.
  int64_t q = s / d, r = s % d;
  if (r != 0 && ((r < 0) != (d < 0))) {
    --q;
    r += d;
  }
  // s / d = q + r / d with 0 <= r / d < 1.
  const int64_t twice = r * 2, ad = d;  // |r| < |d| <= 2^31
  const bool up = d > 0 ? (twice > ad || (twice == ad && (q & 1))) : (twice < ad || (twice == ad && (q & 1)));
  if (up) ++q;
  return static_cast<int16_t>(q > 32767 ? 32767 : q < -32768 ? -32768 : q);
}

struct Volume3 {
  int w, h, d;
};

// A source covering the window of every output: origin at (ox, oy, oz) inside a block of rows of `step`
// bytes; samples from `pool` or random.
struct Problem {
  Volume3 dst, k;
  Point3D anchor;
  int32_t divisor;
  std::vector<int32_t> taps;
  int lx, ly, lz;        // samples before the origin on each axis: k - 1 - anchor
  int sw, sh, sd;        // source extent
  int32_t step, plane;   // bytes
  std::vector<int16_t> src;
  const int16_t* origin() const { return src.data() + lz * (plane / 2) + ly * (step / 2) + lx; }
  int16_t sample(int x, int y, int z) const {
    return src[static_cast<size_t>((z + lz) * (plane / 2) + (y + ly) * (step / 2) + (x + lx))];
  }
  int16_t want(int x, int y, int z) const {
    int64_t s = 0;
    for (int l = 0; l < k.d; ++l)
      for (int j = 0; j < k.h; ++j)
        for (int i = 0; i < k.w; ++i)
          s += static_cast<int64_t>(taps[static_cast<size_t>((l * k.h + j) * k.w + i)]) *
               sample(x + anchor.x - i, y + anchor.y - j, z + anchor.z - l);
    return exactQuotient(s, divisor);
  }
};

Problem make(Volume3 dst, Volume3 k, Point3D a, int32_t divisor, uint64_t seed, bool extreme) {
  Problem p{dst, k, a, divisor, {}, k.w - 1 - a.x, k.h - 1 - a.y, k.d - 1 - a.z, 0, 0, 0, 0, 0, {}};
  // The window reaches from -(k - 1 - a) to size - 1 + a on each axis.
  p.sw = dst.w + k.w - 1, p.sh = dst.h + k.h - 1, p.sd = dst.d + k.d - 1;
  p.step = 2 * (p.sw + static_cast<int>(seed % 3));
  p.plane = p.step * p.sh + 4;
  p.src.assign(static_cast<size_t>(p.sd) * (p.plane / 2), 0);
  Rng rng(seed);
  const int32_t bigTaps[] = {32766, -32767, 32767, -32768, 100000, 0, 1};
  const int16_t bigSamples[] = {32767, -32768, 32767, -1};
  for (auto& v : p.src)
    v = extreme ? bigSamples[rng.below(4)] : static_cast<int16_t>(static_cast<int>(rng.below(2001)) - 1000);
  for (int i = 0; i < k.w * k.h * k.d; ++i)
    p.taps.push_back(extreme ? bigTaps[rng.below(7)] : static_cast<int32_t>(rng.below(9)) - 4);
  return p;
}

int32_t bufferFor(Volume3 dst, Volume3 k) {
  int32_t size = 0;
  EXPECT_EQ(wyqrFilterGetBufSize({dst.w, dst.h, dst.d}, {k.w, k.h, k.d}, 1, &size), StatusOk);
  return size;
}

::testing::AssertionResult check(const Problem& p, bool planar, int32_t stepExtra = 0) {
  SentinelBlock dst(p.dst.w * 2u, static_cast<size_t>(p.dst.h) * p.dst.d, p.dst.w * 2u + 6, 2);
  const int32_t ds = static_cast<int32_t>(dst.step()), dps = ds * p.dst.h;
  GuardPageBlock buf(static_cast<size_t>(bufferFor(p.dst, p.k)), Guard::After);
  auto* out = reinterpret_cast<int16_t*>(dst.data());
  StatusCode st;
  if (planar) {
    // Source planes from -lz up; the array pointer passed points at plane 0.
    std::vector<const int16_t*> planes;
    for (int z = 0; z < p.sd; ++z) planes.push_back(p.src.data() + z * (p.plane / 2) + p.ly * (p.step / 2) + p.lx);
    std::vector<int16_t*> outs;
    for (int z = 0; z < p.dst.d; ++z) outs.push_back(reinterpret_cast<int16_t*>(dst.data() + z * dps));
    st = wyqrFilter_16s_C1PV(planes.data() + p.lz, p.step + stepExtra, outs.data(), ds, {p.dst.w, p.dst.h, p.dst.d},
                             p.taps.data(), {p.k.w, p.k.h, p.k.d}, p.anchor, p.divisor, buf.data());
  } else {
    st = wyqrFilter_16s_C1V(p.origin(), p.step + stepExtra, p.plane, out, ds, dps, {p.dst.w, p.dst.h, p.dst.d},
                            p.taps.data(), {p.k.w, p.k.h, p.k.d}, p.anchor, p.divisor, buf.data());
  }
  if (st != StatusOk) return ::testing::AssertionFailure() << "status " << st;
  if (auto kept = dst.intact(); !kept) return kept;
  for (int z = 0; z < p.dst.d; ++z)
    for (int y = 0; y < p.dst.h; ++y)
      for (int x = 0; x < p.dst.w; ++x) {
        const int16_t got = *reinterpret_cast<const int16_t*>(dst.data() + z * dps + y * ds + 2 * x);
        if (got != p.want(x, y, z))
          return ::testing::AssertionFailure() << "output (" << x << ", " << y << ", " << z << "): got " << got
                                               << ", want " << p.want(x, y, z);
      }
  return ::testing::AssertionSuccess();
}

const Volume3 kKernels[] = {{1, 1, 1}, {2, 3, 3}, {3, 3, 3}, {3, 3, 5}, {4, 4, 4}, {5, 5, 5}, {7, 7, 7}};
const int kWidths[] = {1, 8, 15, 16, 17, 47, 64};
const int32_t kDivisors[] = {1, -1, 2, 1 << 30, 3, 10, -3, 16777217};

// Every shape, width and divisor with small taps (the 16-bit row sums where the shape and width allow)
// and with extreme taps and samples (the exact sums); the same values either way.
TEST(VolumeFilter16, ShapesWidthsDivisors) {
  uint64_t seed = 1;
  for (const Volume3& k : kKernels)
    for (int w : kWidths)
      for (int32_t d : kDivisors)
        for (bool extreme : {false, true}) {
          ++seed;
          const Problem p = make({w, 2, 2}, k, {(k.w - 1) / 2, (k.h - 1) / 2, (k.d - 1) / 2}, d, seed, extreme);
          EXPECT_TRUE(check(p, seed % 4 == 0)) << "kernel " << k.w << "x" << k.h << "x" << k.d << " width " << w
                                               << " divisor " << d << (extreme ? " extreme" : "");
        }
}

// Three taps of 32766 over samples of 32767 exceed 32 bits: the exact sum's quotient saturates.
TEST(VolumeFilter16, SumsBeyond32Bits) {
  for (int w : {15, 16}) {
    Problem p = make({w, 1, 1}, {3, 3, 3}, {1, 1, 1}, 1, 7, false);
    for (auto& v : p.src) v = 32767;
    std::fill(p.taps.begin(), p.taps.end(), 0);
    p.taps[0] = p.taps[1] = p.taps[2] = 32766;
    EXPECT_TRUE(check(p, false));
    EXPECT_EQ(p.want(0, 0, 0), 32767);
  }
}

// The conversion's values on the 16-bit path (width 21: 16 + 4 + 1 outputs) and on the exact path
// (width 3): a 3x3x3 kernel with three taps of 1 along the centre row sums three samples.
TEST(VolumeFilter16, ConversionValues) {
  struct Row {
    int32_t divisor;
    int16_t a, b, c;
    int16_t want;
  };
  const Row rows[] = {{4, 6, 0, 0, 2},        {4, 10, 0, 0, 2},      {4, -6, 0, 0, -2}, {4, -10, 0, 0, -2},
                      {4, 7, 0, 0, 2},        {4, 5, 0, 0, 1},       {2, 32767, 32767, 1, 32767},
                      {2, -32768, -32768, -1, -32768}, {2, 1, 0, 0, 0}, {2, 3, 0, 0, 2}, {2, -1, 0, 0, 0},
                      {2, -3, 0, 0, -2},      {10, 5, 0, 0, 0},      {10, 15, 0, 0, 2}, {10, 25, 0, 0, 2},
                      {10, 35, 0, 0, 4},      {10, 9, 0, 0, 1},      {10, -9, 0, 0, -1},
                      {3, 32767, 32767, 32767, 32767}, {-3, 5, 0, 0, -2}, {-3, -9, 0, 0, 3},
                      {-1, -32768, 0, 0, 32767}, {1, 20000, 20000, 0, 32767}, {1, 1234, 0, 0, 1234}};
  for (int w : {21, 3}) {
    for (const Row& r : rows) {
      Problem p = make({w, 1, 1}, {3, 3, 3}, {1, 1, 1}, r.divisor, 3, false);
      std::fill(p.src.begin(), p.src.end(), 0);
      std::fill(p.taps.begin(), p.taps.end(), 0);
      p.taps[12] = p.taps[13] = p.taps[14] = 1;  // plane 1, row 1
      // Output x sums samples x - 1, x, x + 1 of the centre row: place a, b, c around the last output.
      const int x = w - 1;
      auto& s = p.src;
      auto idx = [&](int sx) { return static_cast<size_t>((0 + p.lz) * (p.plane / 2) + (0 + p.ly) * (p.step / 2) + sx + p.lx); };
      s[idx(x - 1)] = r.a, s[idx(x)] = r.b, s[idx(x + 1)] = r.c;
      ASSERT_EQ(p.want(x, 0, 0), r.want) << "divisor " << r.divisor << " sum of " << r.a << ", " << r.b << ", " << r.c;
      EXPECT_TRUE(check(p, false)) << "width " << w << " divisor " << r.divisor;
    }
  }
}

// Anchors outside the kernel shift the window; odd row steps lose their low bit.
TEST(VolumeFilter16, AnchorsAndOddSteps) {
  {
    Problem p = make({5, 2, 2}, {1, 1, 1}, {-1, 0, 0}, 1, 8, false);
    p.taps[0] = 1;
    EXPECT_TRUE(check(p, false));
    EXPECT_EQ(p.want(1, 0, 0), p.sample(0, 0, 0));
  }
  for (Point3D a : {Point3D{5, -2, 3}, Point3D{-1, 4, -2}}) {
    EXPECT_TRUE(check(make({17, 3, 2}, {3, 3, 3}, a, 3, 9, false), false));
    EXPECT_TRUE(check(make({17, 3, 2}, {3, 3, 3}, a, 3, 9, false), true));
  }
  EXPECT_TRUE(check(make({20, 3, 2}, {3, 3, 3}, {1, 1, 1}, 5, 10, false), false, 1));
}

// The planar form reads planes -(kD - 1 - az) to dstDepth - 1 + az of its array.
TEST(VolumeFilter16, PlanarBelowIndexZero) {
  for (int w : {8, 16, 33})
    EXPECT_TRUE(check(make({w, 3, 4}, {3, 3, 3}, {1, 1, 1}, 2, 11 + w, false), true));
  EXPECT_TRUE(check(make({16, 2, 3}, {5, 5, 5}, {2, 2, 4}, 7, 12, false), true));
}

// No row is read beyond sample dstW + kW - 1: the last source row ends at a guard page.
TEST(VolumeFilter16, RowsEndAtGuardPage) {
  for (Volume3 k : {Volume3{3, 3, 3}, Volume3{5, 5, 5}, Volume3{4, 4, 4}, Volume3{7, 3, 3}})
    for (int w : {8, 16, 21}) {
      const int sw = w + k.w - 1, sh = 2 + k.h - 1, sd = 1 + k.d - 1;
      GuardedBuffer<int16_t> src(static_cast<size_t>(sw) * sh * sd, Guard::After);
      Rng rng(w);
      for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<int16_t>(static_cast<int>(rng.below(200)) - 100);
      std::vector<int32_t> taps(static_cast<size_t>(k.w) * k.h * k.d, 1);
      std::vector<int16_t> out(static_cast<size_t>(w) * 2);
      std::vector<uint8_t> buf(static_cast<size_t>(bufferFor({w, 2, 1}, k)));
      const Point3D a{k.w - 1, k.h - 1, k.d - 1};  // window origin at the source's first sample
      EXPECT_EQ(wyqrFilter_16s_C1V(src.data(), 2 * sw, 2 * sw * sh, out.data(), 2 * w, 4 * w, {w, 2, 1}, taps.data(),
                                   {k.w, k.h, k.d}, a, 1, buf.data()),
                StatusOk);
      int64_t s = 0;
      for (int l = 0; l < k.d; ++l)
        for (int j = 0; j < k.h; ++j)
          for (int i = 0; i < k.w; ++i) s += src[static_cast<size_t>(l * sw * sh + (1 + j) * sw + w - 1 + i)];
      EXPECT_EQ(out[static_cast<size_t>(2 * w - 1)], exactQuotient(s, 1));
    }
}

TEST(VolumeFilter16, BufferQuery) {
  int32_t size = -1;
  EXPECT_EQ(wyqrFilterGetBufSize({0, 1, 1}, {1, 1, 1}, 1, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqrFilterGetBufSize({1, 1, 1}, {1, 0, 1}, 2, &size), ErrSize);
  EXPECT_EQ(wyqrFilterGetBufSize({1, 1, 1}, {1, 1, 1}, 2, &size), ErrChannels);
  EXPECT_EQ(wyqrFilterGetBufSize({1, 1, 1}, {4096, 4096, 16}, 1, &size), ErrSizeOverflow);
  EXPECT_EQ(size, -1);
  ASSERT_EQ(wyqrFilterGetBufSize({1, 1, 1}, {1, 1, 1}, 1, &size), StatusOk);
  EXPECT_EQ(size, 160);
  ASSERT_EQ(wyqrFilterGetBufSize({16, 5, 5}, {3, 3, 3}, 1, &size), StatusOk);
  EXPECT_EQ(size, 704);
}

TEST(VolumeFilter16, ChecksInOrderWriteNothing) {
  int16_t src[64] = {}, dst[8] = {7, 7, 7, 7, 7, 7, 7, 7};
  const int32_t tap = 1;
  uint8_t buf[256];
  const int16_t* planes[1] = {src};
  int16_t* outs[1] = {dst};
  struct Row {
    bool nullSrc, nullDst, nullKernel, nullBuf;
    Size3D v, k;
    int32_t divisor;
    StatusCode want;
  };
  const Row rows[] = {{true, false, false, false, {0, 1, 1}, {1, 1, 1}, 0, ErrNullPointer},
                      {false, true, false, false, {1, 1, 1}, {1, 1, 1}, 1, ErrNullPointer},
                      {false, false, true, false, {1, 1, 1}, {1, 1, 1}, 1, ErrNullPointer},
                      {false, false, false, true, {1, 1, 1}, {1, 1, 1}, 1, ErrNullPointer},
                      {false, false, false, false, {1, 1, 0}, {1, 1, 1}, 1, ErrSize},
                      {false, false, false, false, {1, 1, 1}, {1, -1, 1}, 1, ErrSize},
                      {false, false, false, false, {1, 1, 1}, {1, 1, 1}, 0, ErrSize}};
  for (const Row& r : rows) {
    EXPECT_EQ(wyqrFilter_16s_C1V(r.nullSrc ? nullptr : src, 2, 2, r.nullDst ? nullptr : dst, 2, 2, r.v,
                                 r.nullKernel ? nullptr : &tap, r.k, {0, 0, 0}, r.divisor, r.nullBuf ? nullptr : buf),
              r.want);
    EXPECT_EQ(wyqrFilter_16s_C1PV(r.nullSrc ? nullptr : planes, 2, r.nullDst ? nullptr : outs, 2, r.v,
                                  r.nullKernel ? nullptr : &tap, r.k, {0, 0, 0}, r.divisor, r.nullBuf ? nullptr : buf),
              r.want);
    EXPECT_EQ(std::vector<int16_t>(dst, dst + 8), std::vector<int16_t>(8, 7));
  }
}

TEST(VolumeFilter16, BuildsAgree) {
  const Problem p = make({40, 3, 2}, {3, 3, 3}, {1, 1, 1}, 10, 31, false);
  const Problem q = make({40, 3, 2}, {4, 3, 3}, {1, 1, 1}, 7, 32, true);
  std::vector<uint8_t> buf(65536);
  for (const Problem* r : {&p, &q})
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqrFilter_16s_C1V", 40 * 3 * 2,
                            [&](decltype(&wyqrFilter_16s_C1V) fn, Wyq16s* out) {
                              return fn(r->origin(), r->step, r->plane, out, 80, 240, {40, 3, 2}, r->taps.data(),
                                        {r->k.w, r->k.h, r->k.d}, r->anchor, r->divisor, buf.data());
                            }));
}

}  // namespace
