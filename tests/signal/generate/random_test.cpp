// Pseudo-random generators through the deliverable: the documented first values, the same sequences from
// calls of every length, the block sizes and bytes written by Init, tags and errors with the block left as
// it was, the bounds of the limited forms over long runs, Gaussian saturation and moments, any block
// address, and the cross-build check.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "support/compare.h"
#include "support/crossbuild.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;

namespace {

constexpr bool kIa32 = sizeof(void*) == 4;

// A block of the size the query reports, at an odd address inside a larger buffer of 0xA5 bytes.
struct Block {
  std::vector<unsigned char> mem;
  int size = 0;
  size_t at = 3;
  explicit Block(StatusCode (*getSize)(int32_t*)) {
    EXPECT_EQ(getSize(&size), StatusOk);
    mem.assign(size_t(size) + 16, 0xA5);
  }
  template <class S>
  S* state() { return reinterpret_cast<S*>(mem.data() + at); }
  template <class W>
  W field(size_t off) const {
    W w;
    std::memcpy(&w, mem.data() + at + off, sizeof w);
    return w;
  }
};

TEST(RandGenerators, SizesAndInitBytes) {
  struct Size { StatusCode (*fn)(int32_t*); int ia32, x64; };
  const Size sizes[] = {{wyqsRandUniformGetSize_8u, 48, 56},  {wyqsRandUniformGetSize_16s, 48, 56},
                        {wyqsRandUniformGetSize_32f, 52, 56}, {wyqsRandUniformGetSize_64f, 80, 80},
                        {wyqsRandGaussGetSize_8u, 60, 64},    {wyqsRandGaussGetSize_16s, 60, 64},
                        {wyqsRandGaussGetSize_32f, 68, 72},   {wyqsRandGaussGetSize_64f, 76, 80}};
  for (const Size& s : sizes) {
    int32_t n = -1;
    EXPECT_EQ(s.fn(&n), StatusOk);
    EXPECT_EQ(n, kIa32 ? s.ia32 : s.x64);
    EXPECT_EQ(s.fn(nullptr), ErrNullPointer);
  }
  // 16s uniform: mid and scale, then lcg and the seed-0 words after the bounds (offsets of the layout).
  Block u(wyqsRandUniformGetSize_16s);
  ASSERT_EQ(wyqsRandUniformInit_16s(u.state<RandUniformState>(), -32768, 32767, 0), StatusOk);
  const size_t d = kIa32 ? 12 : 16;
  EXPECT_EQ(u.field<int32_t>(0), 36);
  EXPECT_EQ(u.field<double>(d), -0.5);
  EXPECT_EQ(u.field<double>(d + 8), 65535 * 0x1p-32);
  EXPECT_EQ(u.field<uint32_t>(d + 16), 0x436CBAE9u);
  EXPECT_EQ(u.field<uint32_t>(d + 20), 0u);
  EXPECT_EQ(u.field<uint32_t>(d + 24), 1013904243u);
  EXPECT_EQ(u.field<uint32_t>(d + 28), 924302730u);
  EXPECT_EQ(u.field<uint32_t>(d + 32), 0xFFFFFFFFu);
  // 32f: the sum of the bounds is rounded to float before it is halved.
  Block f(wyqsRandUniformGetSize_32f);
  ASSERT_EQ(wyqsRandUniformInit_32f(f.state<RandUniformState>(), 1.0f, 16777216.0f, 7), StatusOk);
  EXPECT_EQ(f.field<double>(16), 8388608.0);
  EXPECT_EQ(f.field<double>(24), 16777215.0 * 0x1p-32);
  // 64f: 64-bit words and a borrow of 2^32 - 1.
  Block g(wyqsRandUniformGetSize_64f);
  ASSERT_EQ(wyqsRandUniformInit_64f(g.state<RandUniformState>(), 0, 1, 0), StatusOk);
  EXPECT_EQ(g.field<uint64_t>(40), 0x436CBAE9ull);
  EXPECT_EQ(g.field<uint64_t>(56), 1442695040888963407ull);
  EXPECT_EQ(g.field<uint64_t>(64), 1876011003808476466ull);
  EXPECT_EQ(g.field<uint64_t>(72), 0xFFFFFFFFull);
  EXPECT_EQ(g.mem[g.at + 80], 0xA5);
  // Gaussian 32f: the reserved word after lcg stays as it was, noSpare is 1.
  Block n(wyqsRandGaussGetSize_32f);
  ASSERT_EQ(wyqsRandGaussInit_32f(n.state<RandGaussState>(), 0, 1, 5), StatusOk);
  EXPECT_EQ(n.field<uint32_t>(16), 0x436CBAE9u);
  EXPECT_EQ(n.field<uint32_t>(20), 0xA5A5A5A5u);
  EXPECT_EQ(n.field<uint32_t>(24), 5u);
  EXPECT_EQ(n.field<int32_t>(40), 1);
  EXPECT_EQ(wyqsRandUniformInit_8u(nullptr, 0, 1, 0), ErrNullPointer);
  EXPECT_EQ(wyqsRandGaussInit_64f(nullptr, 0, 1, 0), ErrNullPointer);
}

TEST(RandGenerators, DocumentedSequences) {
  Block u(wyqsRandUniformGetSize_16s);
  auto* us = u.state<RandUniformState>();
  ASSERT_EQ(wyqsRandUniformInit_16s(us, -100, 100, 0), StatusOk);
  const Wyq16s want16[6] = {-100, -74, -58, -19, -29, 48};
  Wyq16s got16[6];
  ASSERT_EQ(wyqsRandUniform_16s(got16, 6, us), StatusOk);
  EXPECT_TRUE(equalValues(got16, want16, 6));
  ASSERT_EQ(wyqsRandUniformInit_16s(us, -100, 100, 0), StatusOk);
  for (int i = 0; i < 6; ++i) ASSERT_EQ(wyqsRandUniform_16s(got16 + i, 1, us), StatusOk);
  EXPECT_TRUE(equalValues(got16, want16, 6));

  Block g(wyqsRandUniformGetSize_64f);
  ASSERT_EQ(wyqsRandUniformInit_64f(g.state<RandUniformState>(), 0, 1, 0), StatusOk);
  Wyq64f got64[3];
  ASSERT_EQ(wyqsRandUniform_64f(got64, 3, g.state<RandUniformState>()), StatusOk);
  const Wyq64f want64[3] = {0.35219756137031993, 0.7682547188379397, 0.9380694571885346};
  EXPECT_TRUE(equalValues(got64, want64, 3));

  Block n(wyqsRandGaussGetSize_16s);
  auto* ns = n.state<RandGaussState>();
  ASSERT_EQ(wyqsRandGaussInit_16s(ns, 0, 1000, 0), StatusOk);
  Wyq16s gs[7];
  ASSERT_EQ(wyqsRandGauss_16s(gs, 7, ns), StatusOk);
  const Wyq16s wantG[7] = {-449, -1337, 1291, -788, -533, 657, 224};
  EXPECT_TRUE(equalValues(gs, wantG, 7));
  EXPECT_EQ(n.field<int32_t>(32), 0);  // a spare is pending
  ASSERT_EQ(wyqsRandGauss_16s(gs, 3, ns), StatusOk);
  const Wyq16s wantG2[3] = {1563, 41, 476};
  EXPECT_TRUE(equalValues(gs, wantG2, 3));
  // A spare takes no step: the generator words stay as they were.
  ASSERT_EQ(wyqsRandGaussInit_16s(ns, 0, 1000, 0), StatusOk);
  ASSERT_EQ(wyqsRandGauss_16s(gs, 1, ns), StatusOk);
  EXPECT_EQ(gs[0], -449);
  const std::vector<unsigned char> before(n.mem);
  ASSERT_EQ(wyqsRandGauss_16s(gs, 1, ns), StatusOk);
  EXPECT_EQ(gs[0], -1337);
  EXPECT_EQ(std::memcmp(before.data() + n.at + 12, n.mem.data() + n.at + 12, 20), 0);
}

// Every split of a long draw into calls gives the same values (uniform: exactly; Gaussian 8u and 64f
// exactly, the spares of 16s and 32f are formed with the other product order and may differ by a unit).
template <class T, class S>
void splits(StatusCode (*getSize)(int32_t*), StatusCode (*init)(S*, T, T, Wyq32u), StatusCode (*gen)(T*, int32_t, S*),
            T a, T b, double maxDiff) {
  const int total = 3000;
  Block one(getSize);
  ASSERT_EQ(init(one.state<S>(), a, b, 12345), StatusOk);
  std::vector<T> want(total);
  ASSERT_EQ(gen(want.data(), total, one.state<S>()), StatusOk);
  for (int chunk = 1; chunk <= 131; chunk += (chunk < 20 ? 1 : 7)) {
    Block blk(getSize);
    blk.at = size_t(chunk % 8);
    ASSERT_EQ(init(blk.state<S>(), a, b, 12345), StatusOk);
    std::vector<T> got(total);
    for (int i = 0; i < total; i += chunk) ASSERT_EQ(gen(got.data() + i, std::min(chunk, total - i), blk.state<S>()), StatusOk);
    for (int i = 0; i < total; ++i) {
      if (maxDiff == 0) ASSERT_TRUE(equalValues(&got[i], &want[i], 1)) << "chunk " << chunk << " i " << i;
      else ASSERT_LE(std::fabs(double(got[i]) - double(want[i])), maxDiff) << "chunk " << chunk << " i " << i;
    }
  }
  // Errors: null pointers, lengths, a block of another kind; the block is unchanged after each.
  Block blk(getSize);
  ASSERT_EQ(init(blk.state<S>(), a, b, 1), StatusOk);
  const std::vector<unsigned char> before(blk.mem);
  T x[4] = {};
  EXPECT_EQ(gen(nullptr, 4, blk.state<S>()), ErrNullPointer);
  EXPECT_EQ(gen(x, 4, nullptr), ErrNullPointer);
  EXPECT_EQ(gen(x, 0, blk.state<S>()), ErrSize);
  EXPECT_EQ(gen(x, -5, blk.state<S>()), ErrSize);
  std::vector<unsigned char> other(blk.mem);
  int32_t tag;
  std::memcpy(&tag, other.data() + blk.at, 4);
  for (int32_t wrong : {tag + 1, tag - 1, tag + 4, tag - 4, 0}) {
    std::memcpy(other.data() + blk.at, &wrong, 4);
    EXPECT_EQ(gen(x, 4, reinterpret_cast<S*>(other.data() + blk.at)), ErrSpecMismatch) << wrong;
  }
  EXPECT_EQ(std::memcmp(before.data(), blk.mem.data(), before.size()), 0);
  EXPECT_EQ(x[0], T(0));
}

TEST(RandGenerators, SplitsAndErrors) {
  splits<Wyq8u, RandUniformState>(wyqsRandUniformGetSize_8u, wyqsRandUniformInit_8u, wyqsRandUniform_8u, 3, 250, 0);
  splits<Wyq16s, RandUniformState>(wyqsRandUniformGetSize_16s, wyqsRandUniformInit_16s, wyqsRandUniform_16s, 500, -32768, 0);
  splits<Wyq32f, RandUniformState>(wyqsRandUniformGetSize_32f, wyqsRandUniformInit_32f, wyqsRandUniform_32f, -1.5f, 2.0f, 0);
  splits<Wyq64f, RandUniformState>(wyqsRandUniformGetSize_64f, wyqsRandUniformInit_64f, wyqsRandUniform_64f, -7.0, 1e3, 0);
  splits<Wyq8u, RandGaussState>(wyqsRandGaussGetSize_8u, wyqsRandGaussInit_8u, wyqsRandGauss_8u, 128, 40, 0);
  splits<Wyq16s, RandGaussState>(wyqsRandGaussGetSize_16s, wyqsRandGaussInit_16s, wyqsRandGauss_16s, -100, 3000, 1);
  splits<Wyq32f, RandGaussState>(wyqsRandGaussGetSize_32f, wyqsRandGaussInit_32f, wyqsRandGauss_32f, 2.0f, 0.5f, 1e-6);
  splits<Wyq64f, RandGaussState>(wyqsRandGaussGetSize_64f, wyqsRandGaussInit_64f, wyqsRandGauss_64f, -1.0, 4.0, 0);
}

// The limited forms stay within their bounds over long runs: 32f with low 1 and high 2^24 (whose centre
// is off by half a unit of the sum), 64f over [0, 1] and reversed bounds; equal bounds give the bound.
TEST(RandGenerators, BoundsNeverLeft) {
  const int chunk = 1 << 20;
  std::vector<Wyq32f> f(chunk);
  Block fb(wyqsRandUniformGetSize_32f);
  ASSERT_EQ(wyqsRandUniformInit_32f(fb.state<RandUniformState>(), 1.0f, 16777216.0f, 3), StatusOk);
  bool nearLow = false;
  for (int r = 0; r < 100; ++r) {
    ASSERT_EQ(wyqsRandUniform_32f(f.data(), chunk, fb.state<RandUniformState>()), StatusOk);
    for (Wyq32f v : f) {
      ASSERT_GE(v, 1.0f);
      ASSERT_LE(v, 16777216.0f);
      nearLow |= v < 2.0f;
    }
  }
  EXPECT_TRUE(nearLow);
  std::vector<Wyq64f> d(chunk);
  for (auto [lo, hi] : {std::pair{0.0, 1.0}, std::pair{1.0, 0.0}}) {
    Block db(wyqsRandUniformGetSize_64f);
    ASSERT_EQ(wyqsRandUniformInit_64f(db.state<RandUniformState>(), lo, hi, 0), StatusOk);
    for (int r = 0; r < 100; ++r) {
      ASSERT_EQ(wyqsRandUniform_64f(d.data(), chunk, db.state<RandUniformState>()), StatusOk);
      for (Wyq64f v : d) ASSERT_TRUE(v >= 0.0 && v <= 1.0) << v;
    }
  }
  Block eb(wyqsRandUniformGetSize_8u);
  ASSERT_EQ(wyqsRandUniformInit_8u(eb.state<RandUniformState>(), 77, 77, 9), StatusOk);
  Wyq8u e[64];
  ASSERT_EQ(wyqsRandUniform_8u(e, 64, eb.state<RandUniformState>()), StatusOk);
  for (Wyq8u v : e) EXPECT_EQ(v, 77);
}

TEST(RandGenerators, GaussianMomentsAndSaturation) {
  const int n = 10000000;
  std::vector<Wyq64f> d(n);
  Block b(wyqsRandGaussGetSize_64f);
  ASSERT_EQ(wyqsRandGaussInit_64f(b.state<RandGaussState>(), 3.0, 2.0, 11), StatusOk);
  ASSERT_EQ(wyqsRandGauss_64f(d.data(), n, b.state<RandGaussState>()), StatusOk);
  long double sum = 0, sq = 0;
  for (Wyq64f v : d) sum += v;
  const long double mean = sum / n;
  for (Wyq64f v : d) sq += (v - mean) * (v - mean);
  EXPECT_NEAR(double(mean), 3.0, 0.003);
  EXPECT_NEAR(std::sqrt(double(sq / n)), 2.0, 0.003);
  Block u(wyqsRandGaussGetSize_8u);
  ASSERT_EQ(wyqsRandGaussInit_8u(u.state<RandGaussState>(), 250, 100, 1), StatusOk);
  std::vector<Wyq8u> e(100000);
  ASSERT_EQ(wyqsRandGauss_8u(e.data(), int32_t(e.size()), u.state<RandGaussState>()), StatusOk);
  int top = 0;
  for (Wyq8u v : e) top += v == 255;
  EXPECT_NEAR(top / double(e.size()), 0.48, 0.02);
}

TEST(RandGenerators, BuildsAgree) {
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsRandGauss_64f", 1001, [](decltype(&wyqsRandGauss_64f) fn, Wyq64f* out) {
    std::vector<unsigned char> blk(128);
    auto* s = reinterpret_cast<RandGaussState*>(blk.data() + 1);
    wyqsRandGaussInit_64f(s, 0.5, 3.0, 77);
    return fn(out, 1001, s);
  }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsRandUniform_32f", 1001, [](decltype(&wyqsRandUniform_32f) fn, Wyq32f* out) {
    std::vector<unsigned char> blk(128);
    auto* s = reinterpret_cast<RandUniformState*>(blk.data() + 1);
    wyqsRandUniformInit_32f(s, -2.0f, 5.0f, 77);
    return fn(out, 1001, s);
  }));
}

}  // namespace
