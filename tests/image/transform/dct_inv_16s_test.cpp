// The fixed-point 8x8 inverse DCTs: bit for bit against a scalar model of the row pass (32-bit sums that
// wrap, arithmetic shifts, saturation) and the saturating column pass, with the weights and rounders as
// printed tables; the reduced inverses against the full one; the To forms against their model; the
// documented values; R forms writing only their rows; the level shift and clip; checks; the builds agree.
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

typedef std::vector<int16_t> Block;

int16_t sat(int64_t a) { return static_cast<int16_t>(std::clamp<int64_t>(a, -32768, 32767)); }
int16_t mul(int16_t t, int64_t k) { return static_cast<int16_t>(std::floor(double(t) * double(k) / 65536)); }
int32_t wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
int16_t shr(int64_t v, int n) { return sat(static_cast<int64_t>(std::floor(wrap(v) / double(int64_t{1} << n)))); }

// Rows sets by s = 4, 1, 2, 3: K1 ... K7.
const int kK[4][7] = {{22725, 21407, 19266, 16384, 12873, 8867, 4520},
                      {31521, 29692, 26722, 22725, 17855, 12299, 6270},
                      {29692, 27969, 25172, 21407, 16819, 11585, 5906},
                      {26722, 25172, 22654, 19266, 15137, 10426, 5315}};
const int kSetOfRow[8] = {0, 1, 2, 3, 0, 3, 2, 1};
const int kRndStd[8] = {65536, 2901, 2260, 1704, 1024, 455, 512, 373};
const int kRndA10[8] = {65536, 5802, 4520, 3408, 2048, 910, 1024, 746};
const int t1 = 13036, t2 = 27146, t3 = 43790, c4 = 46341;

Block modelInv(const Block& F, bool a10) {
  int16_t Y[8][8];
  for (int r = 0; r < 8; ++r) {
    const int* K = kK[kSetOfRow[r]];
    auto k = [&](int j) -> int64_t { return K[j - 1]; };
    const int16_t* x = &F[8 * r];
    const int64_t rnd = (a10 ? kRndA10 : kRndStd)[r];
    const int64_t e[4] = {k(4) * x[0] + k(2) * x[2] + k(4) * x[4] + k(6) * x[6] + rnd,
                          k(4) * x[0] + k(6) * x[2] - k(4) * x[4] - k(2) * x[6] + rnd,
                          k(4) * x[0] - k(6) * x[2] - k(4) * x[4] + k(2) * x[6] + rnd,
                          k(4) * x[0] - k(2) * x[2] + k(4) * x[4] - k(6) * x[6] + rnd};
    const int64_t o[4] = {k(1) * x[1] + k(3) * x[3] + k(5) * x[5] + k(7) * x[7],
                          k(3) * x[1] - k(7) * x[3] - k(1) * x[5] - k(5) * x[7],
                          k(5) * x[1] - k(1) * x[3] + k(7) * x[5] + k(3) * x[7],
                          k(7) * x[1] - k(5) * x[3] + k(3) * x[5] - k(1) * x[7]};
    for (int i = 0; i < 4; ++i) {
      Y[r][i] = shr(e[i] + o[i], a10 ? 12 : 11);
      Y[r][7 - i] = shr(e[i] - o[i], a10 ? 12 : 11);
    }
  }
  Block f(64);
  for (int c = 0; c < 8; ++c) {
    auto y = [&](int i) { return Y[i][c]; };
    const int16_t P = sat(y(3) + mul(y(5), t3)), Q = sat(y(5) - mul(y(3), t3));
    const int16_t S = sat(y(1) + mul(y(7), t1)), W = sat(mul(y(1), t1) - y(7));
    const int16_t B0 = sat(P + S), B3 = sat(W + Q), T1 = sat(S - P), T2 = sat(W - Q);
    const int16_t B1 = mul(sat(T1 + T2), c4), B2 = mul(sat(T1 - T2), c4);
    const int16_t H1 = sat(y(2) + mul(y(6), t2)), H2 = sat(mul(y(2), t2) - y(6));
    const int16_t G0 = sat(y(0) + y(4)), G1 = sat(y(0) - y(4));
    const int16_t A0 = sat(G0 + H1), A3 = sat(G0 - H1), A1 = sat(G1 + H2), A2 = sat(G1 - H2);
    const int16_t Z[8] = {sat(A0 + B0), sat(A1 + B1), sat(A2 + B2), sat(A3 + B3),
                          sat(A3 - B3), sat(A2 - B2), sat(A1 - B1), sat(A0 - B0)};
    for (int m = 0; m < 8; ++m) f[8 * m + c] = static_cast<int16_t>(std::floor(Z[m] / (a10 ? 32.0 : 64.0)));
  }
  return f;
}

// The To forms' printed weights: by s = 4, 1, 2, 3.
const int kTo4[4][11] = {{16384, 15137, -6270, 20995, 7373, -4926, -4176, 8697, -17799, 11893, -1730},
                         {22725, 20995, -8697, 29121, 10226, -6833, -5793, 12063, -24688, 16496, -2399},
                         {21407, 19777, -8192, 27432, 9633, -6436, -5457, 11363, -23256, 15539, -2260},
                         {19266, 17799, -7373, 24688, 8669, -5793, -4911, 10226, -20929, 13985, -2034}};
const int kTo2[4][5] = {{16384, 14846, -5213, 3483, -2953}, {22725, 20592, -7231, 4832, -4096}, {}, 
                        {19266, 17457, -6130, 4096, -3472}};
const int kRndTo4[8] = {66560, 5802, 4520, 3408, 0, 910, 1024, 746};
const int kRndTo2[8] = {67072, 5802, 0, 3408, 0, 910, 0, 746};

Block modelTo4(const Block& F) {
  int16_t Y[8][4] = {};
  for (int r : {0, 1, 2, 3, 5, 6, 7}) {
    const int* w = kTo4[kSetOfRow[r]];
    const int16_t* x = &F[8 * r];
    const int64_t e0 = int64_t{w[0]} * x[0] + int64_t{w[1]} * x[2] + int64_t{w[2]} * x[6] + kRndTo4[r];
    const int64_t e1 = int64_t{w[0]} * x[0] - int64_t{w[1]} * x[2] - int64_t{w[2]} * x[6] + kRndTo4[r];
    const int64_t o0 = int64_t{w[3]} * x[1] + int64_t{w[4]} * x[3] + int64_t{w[5]} * x[5] + int64_t{w[6]} * x[7];
    const int64_t o1 = int64_t{w[7]} * x[1] + int64_t{w[8]} * x[3] + int64_t{w[9]} * x[5] + int64_t{w[10]} * x[7];
    Y[r][0] = shr(e0 + o0, 12);
    Y[r][1] = shr(e1 + o1, 12);
    Y[r][2] = shr(e1 - o1, 12);
    Y[r][3] = shr(e0 - o0, 12);
  }
  Block out(16);
  for (int c = 0; c < 4; ++c) {
    auto y = [&](int i) { return Y[i][c]; };
    const int16_t P = sat(y(3) + mul(y(5), t3)), Q = sat(y(5) - mul(y(3), t3));
    const int16_t S = sat(y(1) + mul(y(7), t1)), W = sat(mul(y(1), t1) - y(7));
    const int16_t B0 = sat(P + S), B3 = sat(W + Q), T1 = sat(S - P), T2 = sat(W - Q);
    const int16_t B1 = mul(sat(T1 + T2), c4), B2 = mul(sat(T1 - T2), c4);
    const int16_t H = sat(sat(mul(y(2), t2) - y(6)) + sat(y(2) + mul(y(6), t2)));
    const int16_t D0 = sat(2 * y(0)), U = sat(H + D0), L = sat(D0 - H), B01 = sat(B1 + B0), B23 = sat(B2 + B3);
    out[c] = static_cast<int16_t>(std::floor(sat(B01 + U) / 64.0));
    out[4 + c] = static_cast<int16_t>(std::floor(sat(B23 + L) / 64.0));
    out[8 + c] = static_cast<int16_t>(std::floor(sat(L - B23) / 64.0));
    out[12 + c] = static_cast<int16_t>(std::floor(sat(U - B01) / 64.0));
  }
  return out;
}

Block modelTo2(const Block& F) {
  int16_t Y[8][2] = {};
  for (int r : {0, 1, 3, 5, 7}) {
    const int* w = kTo2[kSetOfRow[r]];
    const int16_t* x = &F[8 * r];
    const int64_t e = int64_t{w[0]} * x[0] + kRndTo2[r];
    const int64_t o = int64_t{w[1]} * x[1] + int64_t{w[2]} * x[3] + int64_t{w[3]} * x[5] + int64_t{w[4]} * x[7];
    Y[r][0] = shr(e + o, 12);
    Y[r][1] = shr(e - o, 12);
  }
  Block out(4);
  for (int c = 0; c < 2; ++c) {
    auto y = [&](int i) { return Y[i][c]; };
    const int16_t P = sat(y(3) + mul(y(5), t3)), Q = sat(y(5) - mul(y(3), t3));
    const int16_t S = sat(y(1) + mul(y(7), t1)), W = sat(mul(y(1), t1) - y(7));
    const int16_t B0 = sat(P + S), T1 = sat(S - P), B3 = sat(W + Q), N = mul(T1, c4);
    const int16_t Tot = sat(sat(B0 + B3) + sat(2 * N)), D4 = sat(sat(2 * y(0)) + sat(2 * y(0)));
    out[c] = static_cast<int16_t>(std::floor(sat(D4 + Tot) / 128.0));
    out[2 + c] = static_cast<int16_t>(std::floor(sat(D4 - Tot) / 128.0));
  }
  return out;
}

typedef StatusCode (*Pair)(const Wyq16s*, Wyq16s*);
typedef StatusCode (*InPlace)(Wyq16s*);

Block call(Pair f, const Block& in, size_t n = 64) {
  Block out(n);
  EXPECT_EQ(f(in.data(), out.data()), StatusOk);
  return out;
}
Block dcOnly(int v, int at = 0) {
  Block b(64, 0);
  b[at] = static_cast<int16_t>(v);
  return b;
}

// Random blocks: dense in the typical range, sparse with large values, full range (wrapping row sums).
Block randomBlock(Rng& rng, int kind) {
  Block b(64, 0);
  for (int i = 0; i < 64; ++i) {
    if (kind == 0) b[i] = static_cast<int16_t>(static_cast<int>(rng.below(1025)) - 512) / (1 + i / 8 + i % 8);
    if (kind == 1 && rng.below(8) == 0) b[i] = static_cast<int16_t>(static_cast<int>(rng.below(8193)) - 4096);
    if (kind == 2) b[i] = static_cast<int16_t>(rng.next());
    if (kind == 3 && rng.below(6) == 0) b[i] = static_cast<int16_t>(rng.next());
  }
  return b;
}

TEST(ImageDct8x8Inv16s, ModelBits) {
  Rng rng(160);
  for (int t = 0; t < 400; ++t) {
    const Block F = randomBlock(rng, t % 4);
    ASSERT_EQ(call(wyqiDCT8x8Inv_16s_C1, F), modelInv(F, false)) << t;
    ASSERT_EQ(call(wyqiDCT8x8Inv_A10_16s_C1, F), modelInv(F, true)) << t;
    ASSERT_EQ(call(wyqiDCT8x8To4x4Inv_16s_C1, F, 16), modelTo4(F)) << t;
    ASSERT_EQ(call(wyqiDCT8x8To2x2Inv_16s_C1, F, 4), modelTo2(F)) << t;
    for (int n : {4, 2}) {
      Block corner(64, 0);
      for (int u = 0; u < n; ++u)
        for (int v = 0; v < n; ++v) corner[8 * u + v] = F[8 * u + v];
      const Pair f = n == 4 ? wyqiDCT8x8Inv_4x4_16s_C1 : wyqiDCT8x8Inv_2x2_16s_C1;
      ASSERT_EQ(call(f, F), call(wyqiDCT8x8Inv_16s_C1, corner)) << n << " " << t;  // outside unread
      ASSERT_EQ(call(f, corner), call(wyqiDCT8x8Inv_16s_C1, corner)) << n << " " << t;
    }
  }
}

TEST(ImageDct8x8Inv16s, DocumentedValues) {
  const Block half = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0,
                      0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  EXPECT_EQ(call(wyqiDCT8x8Inv_16s_C1, dcOnly(4)), half);
  EXPECT_EQ(call(wyqiDCT8x8Inv_A10_16s_C1, dcOnly(4)), half);
  struct Case {
    int dc, std, a10;
  } dcs[] = {{800, 100, 100}, {4096, 511, 512}, {32767, 511, 1023}, {-32768, -512, -1024}, {0, 0, 0}};
  for (const Case& c : dcs) {
    EXPECT_EQ(call(wyqiDCT8x8Inv_16s_C1, dcOnly(c.dc)), Block(64, c.std)) << c.dc;
    EXPECT_EQ(call(wyqiDCT8x8Inv_A10_16s_C1, dcOnly(c.dc)), Block(64, c.a10)) << c.dc;
  }
  const Block m4 = call(wyqiDCT8x8Inv_16s_C1, dcOnly(-4));
  for (int v : m4) EXPECT_TRUE(v == 0 || v == -1);
  const int ramp[8] = {17, 15, 10, 3, -3, -10, -15, -17};
  const Block r = call(wyqiDCT8x8Inv_16s_C1, dcOnly(100, 1));
  for (int i = 0; i < 64; ++i) EXPECT_EQ(r[i], ramp[i % 8]) << i;
  for (int k : {-512, -1, 0, 1, 100, 255, 511}) {
    EXPECT_EQ(call(wyqiDCT8x8To4x4Inv_16s_C1, dcOnly(8 * k), 16), Block(16, k)) << k;
    if (k >= -256 && k <= 255) EXPECT_EQ(call(wyqiDCT8x8To2x2Inv_16s_C1, dcOnly(8 * k), 4), Block(4, k)) << k;
  }
  EXPECT_EQ(call(wyqiDCT8x8To4x4Inv_16s_C1, dcOnly(4), 16), Block({1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1}));
  EXPECT_EQ(call(wyqiDCT8x8To2x2Inv_16s_C1, dcOnly(4), 4), Block({1, 1, 0, 0}));
  EXPECT_EQ(call(wyqiDCT8x8To2x2Inv_16s_C1, dcOnly(2044), 4), Block(4, 255));
  // Row 4 (and, for 2x2, rows 2, 4, 6) is never read.
  Rng rng(4);
  Block base = randomBlock(rng, 0), noisy = base;
  for (int v = 0; v < 8; ++v) noisy[32 + v] = static_cast<int16_t>(rng.next());
  EXPECT_EQ(call(wyqiDCT8x8To4x4Inv_16s_C1, noisy, 16), call(wyqiDCT8x8To4x4Inv_16s_C1, base, 16));
  for (int row : {2, 6}) for (int v = 0; v < 8; ++v) noisy[8 * row + v] = static_cast<int16_t>(rng.next());
  EXPECT_EQ(call(wyqiDCT8x8To2x2Inv_16s_C1, noisy, 4), call(wyqiDCT8x8To2x2Inv_16s_C1, base, 4));
}

TEST(ImageDct8x8Inv16s, RowFormsAndLevelShiftClip) {
  Rng rng(8);
  for (int t = 0; t < 30; ++t) {
    const Block F = randomBlock(rng, t % 4);
    const Block want = call(wyqiDCT8x8Inv_16s_C1, F);
    SentinelImage<int16_t> d16(8, 8, 24, t % 16);  // step 40
    ASSERT_EQ(wyqiDCT8x8Inv_16s_C1R(F.data(), d16.data(), d16.step()), StatusOk);
    EXPECT_EQ(d16.step(), 40);
    for (int m = 0; m < 8; ++m) EXPECT_TRUE(equalBits(d16.row(m), &want[8 * m], 8)) << m;
    EXPECT_TRUE(d16.intact());
    SentinelImage<uint8_t> d8(8, 8, 32, t % 16), c8(8, 8, 1, 3);
    ASSERT_EQ(wyqiDCT8x8Inv_16s8u_C1R(F.data(), d8.data(), d8.step()), StatusOk);
    const int16_t add = static_cast<int16_t>(rng.next());
    const uint8_t lo = static_cast<uint8_t>(rng.below(256)), hi = static_cast<uint8_t>(rng.below(256));
    ASSERT_EQ(wyqiDCT8x8InvLSClip_16s8u_C1R(F.data(), c8.data(), c8.step(), add, lo, hi), StatusOk);
    for (int i = 0; i < 64; ++i) {
      EXPECT_EQ(d8.row(i / 8)[i % 8], std::clamp<int>(want[i], 0, 255)) << i;
      int p = std::clamp<int>(static_cast<int16_t>(static_cast<uint16_t>(want[i] + add)), 0, 255);
      p = std::min<int>(std::max<int>(p, lo), hi);
      EXPECT_EQ(c8.row(i / 8)[i % 8], p) << i;
    }
    EXPECT_TRUE(d8.intact());
    EXPECT_TRUE(c8.intact());
  }
  uint8_t px[64];
  ASSERT_EQ(wyqiDCT8x8Inv_16s8u_C1R(dcOnly(-80).data(), px, 8), StatusOk);
  EXPECT_EQ(std::count(px, px + 64, 0), 64);
  ASSERT_EQ(wyqiDCT8x8Inv_16s8u_C1R(dcOnly(2400).data(), px, 8), StatusOk);
  EXPECT_EQ(std::count(px, px + 64, 255), 64);
  struct Clip {
    int dc, add, lo, hi, want;
  } clips[] = {{8 * 300, 0, 0, 255, 255}, {8 * -5, 0, 16, 235, 16}, {8 * 250, 0, 16, 235, 235},
               {800, 0, 200, 100, 100},   {8 * -100, 128, 0, 255, 28}, {8 * 10, 0, 0, 255, 10}};
  for (const Clip& c : clips) {
    ASSERT_EQ(wyqiDCT8x8InvLSClip_16s8u_C1R(dcOnly(c.dc).data(), px, 8, static_cast<int16_t>(c.add),
                                            static_cast<uint8_t>(c.lo), static_cast<uint8_t>(c.hi)),
              StatusOk);
    EXPECT_EQ(std::count(px, px + 64, c.want), 64) << c.dc << " " << c.lo << " " << c.hi;
  }
  // A sample of 511 (the top of the range) plus 32767 wraps to negative: pixel 0.
  ASSERT_EQ(wyqiDCT8x8InvLSClip_16s8u_C1R(dcOnly(4088).data(), px, 8, 32767, 0, 255), StatusOk);
  EXPECT_EQ(std::count(px, px + 64, 0), 64);
}

TEST(ImageDct8x8Inv16s, InPlaceForms) {
  struct F {
    Pair pair;
    InPlace inPlace;
    size_t written;
  } forms[] = {{wyqiDCT8x8Inv_16s_C1, wyqiDCT8x8Inv_16s_C1I, 64},
               {wyqiDCT8x8Inv_A10_16s_C1, wyqiDCT8x8Inv_A10_16s_C1I, 64},
               {wyqiDCT8x8Inv_4x4_16s_C1, wyqiDCT8x8Inv_4x4_16s_C1I, 64},
               {wyqiDCT8x8Inv_2x2_16s_C1, wyqiDCT8x8Inv_2x2_16s_C1I, 64},
               {wyqiDCT8x8To4x4Inv_16s_C1, wyqiDCT8x8To4x4Inv_16s_C1I, 16},
               {wyqiDCT8x8To2x2Inv_16s_C1, wyqiDCT8x8To2x2Inv_16s_C1I, 4}};
  Rng rng(9);
  for (const F& f : forms)
    for (size_t off : {0, 2, 8}) {
      const Block in = randomBlock(rng, 0);
      const Block want = call(f.pair, in, f.written);
      SentinelBuffer<int16_t> io(64, off);
      std::memcpy(io.data(), in.data(), 128);
      ASSERT_EQ(f.inPlace(io.data()), StatusOk);
      EXPECT_TRUE(equalBits(io.data(), want.data(), f.written));
      EXPECT_TRUE(equalBits(io.data() + f.written, in.data() + f.written, 64 - f.written));
      EXPECT_TRUE(io.intact());
      EXPECT_EQ(f.pair(nullptr, io.data()), ErrNullPointer);
      EXPECT_EQ(f.pair(in.data(), nullptr), ErrNullPointer);
      EXPECT_EQ(f.inPlace(nullptr), ErrNullPointer);
    }
}

TEST(ImageDct8x8Inv16s, StepChecksTouchNothing) {
  const Block F = dcOnly(800);
  uint8_t d[640];
  std::memset(d, 0x77, sizeof d);
  int16_t* d16 = reinterpret_cast<int16_t*>(d);
  EXPECT_EQ(wyqiDCT8x8Inv_16s_C1R(nullptr, d16, 0), ErrNullPointer);
  EXPECT_EQ(wyqiDCT8x8Inv_16s8u_C1R(nullptr, d, 0), ErrNullPointer);
  EXPECT_EQ(wyqiDCT8x8InvLSClip_16s8u_C1R(F.data(), nullptr, 0, 0, 0, 255), ErrNullPointer);
  for (int step : {0, -1}) {
    EXPECT_EQ(wyqiDCT8x8Inv_16s_C1R(F.data(), d16, step), ErrStep);
    EXPECT_EQ(wyqiDCT8x8Inv_16s8u_C1R(F.data(), d, step), ErrStep);
    EXPECT_EQ(wyqiDCT8x8InvLSClip_16s8u_C1R(F.data(), d, step, 0, 0, 255), ErrStep);
  }
  EXPECT_EQ(std::count(d, d + sizeof d, 0x77), 640);
}

TEST(ImageDct8x8Inv16s, BuildsAgree) {
  Rng rng(11);
  const Block F = randomBlock(rng, 2), G = randomBlock(rng, 0);
  for (const char* n : {"wyqiDCT8x8Inv_16s_C1", "wyqiDCT8x8Inv_A10_16s_C1", "wyqiDCT8x8Inv_4x4_16s_C1",
                        "wyqiDCT8x8Inv_2x2_16s_C1", "wyqiDCT8x8To4x4Inv_16s_C1", "wyqiDCT8x8To2x2Inv_16s_C1"})
    for (const Block* b : {&F, &G})
      EXPECT_TRUE(buildsAgree("wyqimage", n, 64, [&](Pair f, int16_t* o) { return f(b->data(), o); }));
  typedef StatusCode (*R16)(const Wyq16s*, Wyq16s*, int32_t);
  typedef StatusCode (*R8)(const Wyq16s*, Wyq8u*, int32_t);
  typedef StatusCode (*LS)(const Wyq16s*, Wyq8u*, int32_t, Wyq16s, Wyq8u, Wyq8u);
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiDCT8x8Inv_16s_C1R", 64, [&](R16 f, int16_t* o) { return f(G.data(), o, 16); }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiDCT8x8Inv_16s8u_C1R", 64, [&](R8 f, uint8_t* o) { return f(G.data(), o, 8); }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiDCT8x8InvLSClip_16s8u_C1R", 64,
                          [&](LS f, uint8_t* o) { return f(G.data(), o, 8, 128, 16, 235); }));
}

}  // namespace
