// The reductions and scalar cores of the double trigonometric kernels: the worked reductions bit for bit,
// both reductions against a quad-precision oracle over the whole range, the cores' half-ulp bounds over
// random arguments and the doubles closest to multiples of pi/4, and the tables' check rows.
#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "support/random.h"
#include "vecmath/trig/cores.h"
#include "vecmath/trig/reduce.h"
#include "vecmath/trig/trig_tables.h"

using namespace wyq::WYQ_CODE;

namespace {

double f64(uint64_t b) {
  double x;
  std::memcpy(&x, &b, 8);
  return x;
}
const __float128 kPiQ = strtoflt128("3.14159265358979323846264338327950288419716939937510582", nullptr);

uint64_t b64(double x) {
  uint64_t b;
  std::memcpy(&b, &x, 8);
  return b;
}

struct Pio2Row {
  double x;
  int32_t q;
  uint64_t hi;
};

// The worked vectors: both methods, both splits of the small one, both signs.
TEST(VmTrigReduce, Pio2WorkedValues) {
  const Pio2Row rows[] = {
      {12800, 1, 0xBFDAD54578BDD6FDu},
      {131072, 3, 0x3FA58E8EC12C0AA8u},
      {8388607.5, 1, 0x3FE3F6445C27D071u},
      {8388608, 2, 0xBFDC9B6498C1137Fu},
      {1073741823, 3, 0xBFB833FEA47EB5EFu},
      {1073741824, 0, 0xBFE54A767D1830EEu},
      {2147483648.0, 3, 0x3FCEBC26B95FE14Fu},
      {1e10, 0, 0xBFE04B9EF621E213u},
      {1e22, 3, 0x3FE19EAB99633CD8u},
      {1e300, 3, 0xBFE39E51E3B9D3D4u},
      {f64(0x7FEFFFFFFFFFFFFFu), 2, 0xBF7453020FF06B39u},
      {std::ldexp(6381956970095103.0, 797), 1, 0x3C214AE72E6BA22Fu},
  };
  for (const Pio2Row& r : rows) {
    double out[2];
    EXPECT_EQ(vm::reducePio2d(r.x, out), r.q) << r.x;
    EXPECT_EQ(b64(out[0]), r.hi) << r.x;
    double neg[2];
    EXPECT_EQ(vm::reducePio2d(-r.x, neg), (4 - r.q) & 3) << -r.x;
    EXPECT_EQ(neg[0], -out[0]) << -r.x;
    EXPECT_EQ(neg[1], -out[1]) << -r.x;
  }
  double out[2];
  vm::reducePio2d(12800, out);
  EXPECT_EQ(out[1], 7.400105187555033e-18);
}

// The remainder against sin and cos of the argument itself: sin(x) = sin(r + q pi/2). Over random
// arguments from 12800 to the largest double, and the doubles next to the worked ones.
TEST(VmTrigReduce, Pio2AgainstTheOracle) {
  wyq::test::Rng rng(17);
  std::vector<double> xs;
  for (int i = 0; i < 20000; ++i) {
    const double m = 1 + rng.unit();
    xs.push_back(std::ldexp(m, 14 + static_cast<int>(rng.below(1010))));
  }
  for (double b : {12800.0, 131072.0, 8388608.0, 1073741824.0, 2147483648.0})
    for (int k = -3; k <= 3; ++k) xs.push_back(b + k * std::ldexp(1.0, std::ilogb(b) - 52));
  double worst = 0;
  for (double x : xs) {
    double out[2];
    const int32_t q = vm::reducePio2d(x, out);
    ASSERT_GE(q, 0);
    ASSERT_LE(q, 3);
    const __float128 r = static_cast<__float128>(out[0]) + out[1];
    const __float128 s = sinq(static_cast<__float128>(x)), c = cosq(static_cast<__float128>(x));
    // sin(x) from the remainder and the quadrant.
    const __float128 sr = sinq(r), cr = cosq(r);
    const __float128 got = q == 0 ? sr : q == 1 ? cr : q == 2 ? -sr : -cr;
    const double err = static_cast<double>(fabsq(got - s) / (fabsq(s) + fabsq(c) * fabsq(r) + 1e-300));
    if (err > worst) worst = err;
    ASSERT_LT(fabsq(r), static_cast<__float128>(0.7854)) << x;
  }
  EXPECT_LT(worst, 0x1p-70);
}

struct Pio256Row {
  uint64_t x;
  bool signedReduction;
  uint64_t k, R, Rlo;
};

TEST(VmTrigReduce, Pio256WorkedValues) {
  const Pio256Row rows[] = {
      {0x412E848000000000u, false, 483, 0xBF5B890C98EABA76u, 0x3BF4B0F6B8000000u},
      {0xC12E848000000000u, true, 29, 0x3F5B890C98EABA76u, 0xBBF4B0F6B8000000u},
      {0x40F0000010000000u, false, 194, 0x3F3B24DB39F76408u, 0xBBD2643600000000u},
      {0x7FEFFFFFFFFFFFFFu, false, 256, 0xBF7453020FF06B39u, 0xBC1AFAD108000000u},
      {0x4480F0CF064DD592u, false, 429, 0xBF5A723BB965BA48u, 0xBBDA58D780000000u},
      {0x40FF400020000000u, false, 427, 0xBF24C3EB9F2AAFD4u, 0x3BCE43A7C6000000u},
  };
  using V = simd::Vec<double, 16>;
  using Q = simd::Vec<uint64_t, 16>;
  for (const Pio256Row& r : rows) {
    const double x = f64(r.x);
    const V v = {x, x};
    const Q s = r.signedReduction ? Q{r.x & 0x8000000000000000u, r.x & 0x8000000000000000u} : Q{};
    const vm::Sectors<V> o = vm::reducePio256d(v, s);
    EXPECT_EQ(o.k[0], r.k) << x;
    EXPECT_EQ(b64(o.R[0]), r.R) << x;
    EXPECT_EQ(b64(o.Rlo[0]), r.Rlo) << x;
    EXPECT_EQ(b64(o.R[1]), r.R) << x;
  }
}

// k pi/256 + R + R_lo against x modulo 2 pi over the whole range, both signs (the signed reduction).
TEST(VmTrigReduce, Pio256AgainstTheOracle) {
  wyq::test::Rng rng(23);
  using V = simd::Vec<double, 16>;
  using Q = simd::Vec<uint64_t, 16>;
  double worst = 0, at = 0;
  for (int i = 0; i < 20000; ++i) {
    const double x = std::ldexp(1 + rng.unit(), static_cast<int>(rng.below(1040)) - 10);
    const bool neg = i & 1;
    const double sx = neg ? -x : x;
    const vm::Sectors<V> o = vm::reducePio256d(V{sx, sx}, neg ? Q{1ull << 63, 1ull << 63} : Q{});
    ASSERT_LT(o.k[0], 512u);
    const __float128 r = static_cast<__float128>(o.R[0]) + o.Rlo[0];
    ASSERT_LE(fabsq(r), kPiQ / 512 * (1 + static_cast<__float128>(1e-12))) << sx;
    const __float128 ang = static_cast<__float128>(o.k[0]) * kPiQ / 256 + r;
    const __float128 s = sinq(static_cast<__float128>(sx)), c = cosq(static_cast<__float128>(sx));
    const double err = static_cast<double>(fabsq(sinq(ang) - s) + fabsq(cosq(ang) - c));
    if (err > worst) worst = err, at = sx;
  }
  // The remainder's low part is one double about 2^-27 of the high part (the product with 2 pi in step
  // form), so R + R_lo holds about 80 bits: far beyond what the sector evaluation reads.
  EXPECT_LT(worst, 0x1p-82) << "at " << at;
}

TEST(VmTrigReduce, TableCheckRows) {
  EXPECT_EQ(kPio2Slices[1], 0x4C745F3060000000u);
  EXPECT_EQ(kPio2Slices[2], 0x4AEB939100000000u);
  EXPECT_EQ(kPio2Slices[3], 0x494529FC20000000u);
  EXPECT_EQ(kPio2Slices[4], 0x47AD5F47C0000000u);
  EXPECT_EQ(kPio2Slices[5], 0x4624D37700000000u);
  EXPECT_EQ(kPio2Slices[49], 0x016AEAFC20000000u);
  const uint64_t r1[4] = {0xBF73B92E176D6D31u, 0x3FB917A6BC29B42Cu, 0xBC3E2718E0000000u, 0x3FF0000000000000u};
  const uint64_t r8[4] = {0x3FCA827999FCEF32u, 0x3FE6A09E667F3BCDu, 0xBC8BDD3420000000u, 0x3FE0000000000000u};
  const uint64_t r15[4] = {0xBF9BA1650F592F50u, 0x3FEFD88DA3D12526u, 0xBC887DF640000000u, 0x3FC0000000000000u};
  EXPECT_EQ(0, std::memcmp(kSinCos32[1], r1, 32));
  EXPECT_EQ(0, std::memcmp(kSinCos32[8], r8, 32));
  EXPECT_EQ(0, std::memcmp(kSinCos32[15], r15, 32));
  const uint64_t s1[4] = {0xBF13BD2C8DA49511u, 0x3FF0000000000000u, 0x3F8921D1FCDEC784u, 0x3C29878EA0000000u};
  EXPECT_EQ(0, std::memcmp(kSector256[1], s1, 32));
  const uint64_t w886[3] = {0, 0, 1}, w1023[3] = {0x28Bu, 0xE60DB9391054A7F0u, 0x9D5F47D4D377036Du},
                 w1075[3] = {0x28BE60DB9391054Au, 0x7F09D5F47D4D3770u, 0x36D8A5664F10E410u},
                 w2046[3] = {0x4F758FD7CBE2F67Au, 0x0E73EF14A525D4D7u, 0xF6BF623F1ABA10ACu};
  EXPECT_EQ(0, std::memcmp(kInvTwoPiRows[886], w886, 24));
  EXPECT_EQ(0, std::memcmp(kInvTwoPiRows[1023], w1023, 24));
  EXPECT_EQ(0, std::memcmp(kInvTwoPiRows[1075], w1075, 24));
  EXPECT_EQ(0, std::memcmp(kInvTwoPiRows[2046], w2046, 24));
  // The tangent core's rows {j, field, bits}: K2, K3, K5, K0hi, W1, K1rest of j = 8; K0hi, K1rest of 9;
  // K1rest, K3, Q and the mask of 16.
  const struct {
    int j, f;
    uint64_t bits;
  } core[] = {{8, 3, 0x4000000000000000u},  {8, 5, 0x4005555555555555u},  {8, 9, 0x4011111111111111u},
              {8, 14, 0x3FF0000000000000u}, {8, 16, 0x4000000000000000u}, {8, 17, 0},
              {9, 14, 0xBFCE49CE5AF9E000u}, {9, 17, 0x3FD782941B4863CFu}, {16, 17, 0x3FD5555555555555u},
              {16, 5, 0x3F96C16C16C16C17u}, {16, 18, 0x3FF0000000000000u}, {16, 19, 0xFFFFFFF800000000u}};
  for (const auto& c : core) EXPECT_EQ(kTanCore32[c.j][c.f], c.bits) << c.j << " " << c.f;
  // K_n of rows j and 32 - j: (-1)^(n+1) apart (n of each field below).
  const int power[18] = {8, 9, 10, 2, 11, 3, 12, 4, 13, 5, 14, 6, 15, 7, 0, 0, 1, 1};
  for (int j = 1; j < 32; ++j)
    for (int f = 0; f < 18; ++f) {
      const uint64_t flip = power[f] % 2 ? 0 : 0x8000000000000000u;
      const uint64_t a = kTanCore32[j][f], b = kTanCore32[32 - j][f];
      if ((a << 1) != 0) {
        ASSERT_EQ(a ^ flip, b) << j << " " << f;
      }
    }
  // The float interval records and double sector rows the kernels are defined by.
  const uint32_t t1[10] = {0x3FC5EB9Bu, 0x32DE638Cu, 0, 0x3CC91A31u, 0x2F8E8D1Au, 0x3F800000u, 0x3A1DFA00u,
                           0x3CC9392Du, 0x3EAB1889u, 0x3C885D3Bu},
                 t64[10] = {0, 0, 0x3F800000u, 0, 0, 0x3E800000u, 0x3DAAAAABu, 0, 0x3CB5E28Bu, 0};
  EXPECT_EQ(0, std::memcmp(kTanRecord128[1], t1, 40));
  EXPECT_EQ(0, std::memcmp(kTanRecord128[64], t64, 40));
  // Records 128 - j mirror records j: fields 0, 1, 3, 4, 7, 9 change sign; B, c0 and c1 of the rows this
  // library built by rule do so exactly.
  for (int j : {2, 10, 30, 33, 50, 62})
    for (int f : {0, 3, 5, 6}) {
      const uint32_t flip = (f == 0 || f == 3) ? 0x80000000u : 0;
      ASSERT_EQ(kTanRecord128[j][f] ^ flip, kTanRecord128[128 - j][f]) << j << " " << f;
    }
  const uint64_t d128[13] = {0, 0, 0x3FF0000000000000u, 0, 0, 0x3FD0000000000000u, 0x3FB5555555555555u, 0,
                             0x3F96C16C16C4A87Eu, 0, 0x3F615658C88FB22Bu, 0, 0x3F45FEB9DABEDDC8u};
  EXPECT_EQ(0, std::memcmp(kTanSector256[128], d128, 104));
  EXPECT_EQ(kTanSector256[192][5], 0x4000000000000000u);
  // W and S_p by their rules; D_h and B_h of rows 256 - j the negatives of rows j.
  for (int j = 0; j < 256; ++j) {
    ASSERT_EQ(f64(kTanSector256[j][2]), j >= 64 && j <= 191 ? 1.0 : 0.0) << j;
    const double sp = j >= 67 && j <= 189 ? 0.25 : (j >= 64 && j <= 191) ? 0.5 : (j >= 51 && j <= 205) ? 2.0 : 1.0;
    ASSERT_EQ(f64(kTanSector256[j][5]), sp) << j;
    if (j > 1 && j < 255 && j != 128) {
      ASSERT_EQ(kTanSector256[j][0] ^ 0x8000000000000000u, kTanSector256[256 - j][0]) << j;
    }
  }
  for (int e = 0; e < 886; ++e) ASSERT_EQ(kInvTwoPiRows[e][2] | kInvTwoPiRows[e][1] | kInvTwoPiRows[e][0], 0u);
}

struct Pio128Row {
  uint32_t x;
  bool signedReduction;
  uint32_t k, hi, lo;
};

TEST(VmTrigReduce, Pio128WorkedValues) {
  const Pio128Row rows[] = {
      {0x469C4000u, false, 25, 0x3BF83723u, 0x2E26C000u}, {0xC69C4000u, true, 231, 0xBBF83723u, 0xAE26C000u},
      {0x461C4001u, false, 141, 0xBBF60424u, 0x2F0C8000u}, {0x7F7FFFFFu, false, 234, 0xBC14E639u, 0xAF17E000u},
      {0x3F800000u, false, 41, 0xBBCE2810u, 0x2E8A8000u},  {0x1C000000u, false, 0, 0x1C000000u, 0u},
  };
  using V = simd::Vec<float, 16>;
  using U = simd::Vec<uint32_t, 16>;
  for (const Pio128Row& r : rows) {
    float x;
    std::memcpy(&x, &r.x, 4);
    const uint32_t s = r.signedReduction ? (r.x & 0x80000000u) : 0u;
    const vm::SectorsF<V> o = vm::reducePio128f(V{x, x, x, x}, U{s, s, s, s});
    uint32_t hi, lo;
    std::memcpy(&hi, &o.hi[0], 4);
    std::memcpy(&lo, &o.lo[0], 4);
    EXPECT_EQ(o.k[0], r.k) << x;
    EXPECT_EQ(hi, r.hi) << x;
    EXPECT_EQ(lo, r.lo) << x;
  }
  const uint32_t e57[3] = {0, 0, 1}, e127[3] = {0x51u, 0x7CC1B727u, 0x220A94FEu},
                 e128[3] = {0xA2u, 0xF9836E4Eu, 0x441529FCu}, e255[3] = {0x9A6EE06Du, 0xB14ACC9Eu, 0x21C820FFu};
  EXPECT_EQ(0, std::memcmp(kInvPiRowsF[57], e57, 12));
  EXPECT_EQ(0, std::memcmp(kInvPiRowsF[127], e127, 12));
  EXPECT_EQ(0, std::memcmp(kInvPiRowsF[128], e128, 12));
  EXPECT_EQ(0, std::memcmp(kInvPiRowsF[255], e255, 12));
  const uint32_t s1[4] = {0xB99DE7DFu, 0x3CC90AB0u, 0xB005C998u, 0x3F800000u},
                 s32[4] = {0xBE95F61Au, 0x3F3504F3u, 0x324FE77Au, 0x3F800000u}, s64[4] = {0, 0x3F800000u, 0, 0},
                 s128[4] = {0, 0, 0, 0xBF800000u}, c0[4] = {0, 0x3F800000u, 0, 0},
                 c1[4] = {0x3BDBD541u, 0x3F7FEC43u, 0x3084CD0Du, 0xBD000000u},
                 c32[4] = {0x3E95F61Au, 0x3F3504F3u, 0x324FE77Au, 0xBF800000u},
                 c255[4] = {0xBBDBD541u, 0x3F7FEC43u, 0x3084CD0Du, 0x3D000000u};
  EXPECT_EQ(0, std::memcmp(kSinSector128[1], s1, 16));
  EXPECT_EQ(0, std::memcmp(kSinSector128[32], s32, 16));
  EXPECT_EQ(0, std::memcmp(kSinSector128[64], s64, 16));
  EXPECT_EQ(0, std::memcmp(kSinSector128[128], s128, 16));
  EXPECT_EQ(0, std::memcmp(kSinSector128[64], c0, 16));  // the cosine's row 0
  EXPECT_EQ(0, std::memcmp(kSinSector128[65], c1, 16));  // the cosine's row 1
  EXPECT_EQ(0, std::memcmp(kSinSector128[96], c32, 16));  // the cosine's row 32
  EXPECT_EQ(0, std::memcmp(kSinSector128[63], c255, 16));  // the cosine's row 255
}

// ulps of got at the exact value e.
double ulpsOf(double got, __float128 e) {
  int ex = 0;
  frexpq(e, &ex);
  return static_cast<double>(fabsq(static_cast<__float128>(got) - e) / ldexpq(1, std::max(ex - 53, -1074)));
}

// The doubles nearest to multiples of pi/4 (k pi/4 for k up to 2^20, and a spread of larger k): the
// hardest remainders below the large method's bound.
std::vector<double> nearMultiplesOfQuarterPi() {
  std::vector<double> v;
  for (int64_t k = 1; k < (1 << 20); k = k * 5 / 4 + 1) {
    const double x = static_cast<double>(static_cast<__float128>(k) * (kPiQ / 4));
    v.push_back(x), v.push_back(std::nextafter(x, 0.0)), v.push_back(std::nextafter(x, 1e300));
  }
  for (int64_t k = 1; k < (int64_t{1} << 40); k = k * 3 + 1) v.push_back(static_cast<double>(k * (kPiQ / 4)));
  return v;
}

TEST(VmTrigCores, HalfUlpBounds) {
  wyq::test::Rng rng(29);
  std::vector<double> xs = nearMultiplesOfQuarterPi();
  for (int i = 0; i < 60000; ++i) {
    const double m = 1 + rng.unit();
    const int e = i < 30000 ? static_cast<int>(rng.below(40)) - 20 : static_cast<int>(rng.below(2040)) - 1020;
    xs.push_back((i & 1 ? -1 : 1) * std::ldexp(m, e));
  }
  double ws = 0, wc = 0, wt = 0;
  for (double x : xs) {
    wt = std::max(wt, ulpsOf(vm::core::dTan(x), tanq(static_cast<__float128>(x))));
    const __float128 s = sinq(static_cast<__float128>(x)), c = cosq(static_cast<__float128>(x));
    double ss, cc;
    vm::core::dSinCos(x, &ss, &cc);
    ASSERT_EQ(b64(ss), b64(vm::core::dSin(x))) << x;
    // The two cosines may differ in the last bit (the sums run in different orders).
    ws = std::max(ws, ulpsOf(vm::core::dSin(x), s));
    wc = std::max({wc, ulpsOf(vm::core::dCos(x), c), ulpsOf(cc, c)});
    ws = std::max(ws, ulpsOf(ss, s));
  }
  std::printf("[ accuracy ] cores sin %.4f cos %.4f tan %.4f ulps\n", ws, wc, wt);
  // About 0.54 but for results just below 1 from the rows next to pi/4 (j = 7, 8, 24, 25), where the
  // constant term outweighs the linear one and the final compensation is not exact: 0.585 measured.
  EXPECT_LE(wt, 0.59);
  EXPECT_LE(ws, 0.51);
  EXPECT_LE(wc, 0.51);
}

// The cores' worked values and special cases.
TEST(VmTrigCores, WorkedValues) {
  using vm::core::dCos;
  using vm::core::dSin;
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(b64(dSin(-0.0)), b64(-0.0));
  EXPECT_EQ(dCos(-0.0), 1.0);
  EXPECT_EQ(dSin(5e-324), 5e-324);
  EXPECT_EQ(dCos(5e-324), 1.0);
  EXPECT_TRUE(std::isnan(dSin(inf)) && std::isnan(dCos(-inf)));
  const double nearHalfPi = 1.5707963267948966;
  EXPECT_EQ(dSin(nearHalfPi), 1.0);
  EXPECT_EQ(dCos(nearHalfPi), 6.123233995736766e-17);
  EXPECT_EQ(dSin(-nearHalfPi), -1.0);
  EXPECT_EQ(dSin(0.7853981633974483), 0.7071067811865475);
  EXPECT_EQ(dCos(0.7853981633974483), 0.7071067811865476);
  EXPECT_EQ(dSin(3.141592653589793), 1.2246467991473532e-16);
  EXPECT_EQ(dCos(3.141592653589793), -1.0);
  EXPECT_EQ(dSin(131071.99999999999), -0.9991137889513834);
  EXPECT_EQ(dSin(131072), -0.9991137889507709);
  EXPECT_EQ(dSin(1e22), -0.8522008497671888);
  EXPECT_EQ(dCos(1e22), 0.523214785395139);
  EXPECT_EQ(dSin(1e300), -0.8178819121159085);
  EXPECT_EQ(dCos(1e300), -0.5753861119575491);
  EXPECT_EQ(dSin(4.71238898038469), -1.0);
  EXPECT_EQ(dCos(4.71238898038469), -1.8369701987210297e-16);
  double s, c;
  vm::core::dSinCos(-inf, &s, &c);
  EXPECT_TRUE(std::isnan(s) && std::isnan(c));
  vm::core::dSinCos(-0.0, &s, &c);
  EXPECT_EQ(b64(s), b64(-0.0));
  EXPECT_EQ(c, 1.0);
  using vm::core::dTan;
  EXPECT_EQ(b64(dTan(-0.0)), b64(-0.0));
  EXPECT_EQ(dTan(5e-324), 5e-324);
  EXPECT_TRUE(std::isnan(dTan(inf)) && std::isnan(dTan(-inf)));
  EXPECT_EQ(dTan(nearHalfPi), 1.633123935319537e16);
  EXPECT_EQ(dTan(-nearHalfPi), -1.633123935319537e16);
  EXPECT_EQ(dTan(0.7853981633974483), 0.9999999999999999);
  EXPECT_EQ(dTan(3.141592653589793), -1.2246467991473532e-16);
  EXPECT_EQ(dTan(12799.999999999998), 2.2436932916996235);
  EXPECT_EQ(dTan(12800), 2.2436932917105996);
  EXPECT_EQ(dTan(1e22), -1.6287782256068988);
  EXPECT_EQ(dTan(1e300), 1.4214488238747245);
  EXPECT_EQ(dTan(4.71238898038469), 5443746451065123.0);
  // The float fallback: an infinity gives the default NaN and WarnDomain, others the core rounded.
  float r = 0;
  EXPECT_EQ(vm::core::fallbackTanFloat(-std::numeric_limits<float>::infinity(), &r), WarnDomain);
  uint32_t rb;
  std::memcpy(&rb, &r, 4);
  EXPECT_EQ(rb, 0xFFC00000u);
  EXPECT_EQ(vm::core::fallbackTanFloat(1e30f, &r), 0);
  EXPECT_EQ(r, static_cast<float>(dTan(1e30f)));
  // The EP kernels' rare-lane cosine sums in another order: one ulp from the core at 1e22.
  EXPECT_EQ(vm::core::epSinCos<true>(1e22), 0.5232147853951389);
  EXPECT_EQ(vm::core::epSinCos<false>(1e22), -0.8522008497671888);
}

}  // namespace
