// Huge-argument sine, cosine, tangent and cotangent in x87 extended precision (64-bit mantissa), after a
// reduction modulo pi/4 that is exact for every double.
//
// Below 2^30 the reduction subtracts k*pi/4 with pi/4 in three to five parts whose products with k are
// exact in a 64-bit mantissa. From 2^30 the product x*4/pi is formed exactly in integer arithmetic over a
// 224-bit window of 4/pi (the leading bits of 4/pi contribute only multiples of 8, which no quadrant
// needs); its fraction keeps at least 136 correct bits, enough for the closest approach of any double to
// a multiple of pi/4 (about 2^-61 relative) to leave a 64-bit result.
#include <stdint.h>
#include <string.h>

#include "signal/math/scalar_math.h"
#include "signal/math/scalar_math_detail.h"
#include "signal/math/scalar_math_tables.h"

WYQ_NS_BEGIN

using namespace scalar_detail;

namespace {

// 2^e as an x87 extended value, built from its fields (any e of the extended range).
long double pow2l(int e) {
  unsigned char bytes[sizeof(long double)] = {};
  const uint64_t mant = 0x8000000000000000ull;
  const uint16_t se = static_cast<uint16_t>(16383 + e);
  memcpy(bytes, &mant, 8);
  memcpy(bytes + 8, &se, 2);
  long double v;
  memcpy(&v, bytes, sizeof v);
  return v;
}

constexpr long double kPio4L = 0xc90fdaa22168c235p-64L;  // pi/4 rounded to 64 bits
constexpr long double kPio4LoL = -0x1.d9cceba3f91f2p-67L;

// Bits [pos, pos + count) of the little-endian 32-bit limb array, count <= 64.
uint64_t limbBits(const uint32_t* limb, int pos, int count) {
  uint64_t v = 0;
  for (int i = count - 1; i >= 0; --i) {
    const int p = pos + i;
    v = (v << 1) | ((limb[p >> 5] >> (p & 31)) & 1u);
  }
  return v;
}

// Payne-Hanek for a double x >= 2^30: returns floor(x*4/pi) mod 8 and the fraction as a 128-bit fixed-
// point value.
int reduceLarge(double x, uint64_t& fracHi, uint64_t& fracLo) {
  const uint64_t b = bitsOf(x);
  const uint64_t mant = (b & 0x000fffffffffffffull) | 0x0010000000000000ull;
  const int e = static_cast<int>(b >> 52) - 1075;  // x = mant*2^e, e >= -22
  // Word k of 4/pi contributes mant*w_k*2^(e - 32k), a multiple of 8 once e - 32k >= 3.
  const int k0 = e < 3 ? 0 : (e - 3) / 32 + 1;
  constexpr int kWords = 7;
  uint32_t limb[kWords + 2] = {};
  const uint32_t mLo = static_cast<uint32_t>(mant), mHi = static_cast<uint32_t>(mant >> 32);
  for (int pass = 0; pass < 2; ++pass) {
    const uint64_t mPart = pass ? mHi : mLo;
    uint64_t carry = 0;
    for (int i = 0; i < kWords; ++i) {
      const uint64_t w = scalar_tables::kFourOverPi[k0 + kWords - 1 - i];
      const uint64_t t = mPart * w + limb[i + pass] + carry;
      limb[i + pass] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    for (int i = kWords + pass; carry && i < kWords + 2; ++i) {
      const uint64_t t = static_cast<uint64_t>(limb[i]) + carry;
      limb[i] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
  }
  const int point = 32 * (k0 + kWords - 1) - e;  // the binary point of the product, 190..221
  fracHi = limbBits(limb, point - 64, 64);
  fracLo = limbBits(limb, point - 128, 64);
  return static_cast<int>(limbBits(limb, point, 3));
}

// (hi*2^-64 + lo*2^-128) as an extended value rounded toward zero to 64 bits.
long double fixedToLong(uint64_t hi, uint64_t lo) {
  if (hi == 0 && lo == 0) return 0.0L;
  int shift = 0;
  if (hi == 0) {
    hi = lo;
    lo = 0;
    shift = 64;
  }
  const int lz = __builtin_clzll(hi);
  if (lz) hi = (hi << lz) | (lo >> (64 - lz));
  return static_cast<long double>(hi) * pow2l(-64 - shift - lz);
}

// Writes s as a double head and the double tail of the rest; out[0] + out[1] equals s.
void splitOut(long double s, double out[2]) {
  const double head = static_cast<double>(s);
  out[0] = head;
  out[1] = static_cast<double>(s - static_cast<long double>(head));
}

// |x| = k*pi/4 + r (k even), |r| <= pi/4; returns N0 = floor(|x|*4/pi) (mod 8 from 2^30). Extended
// precision is in force.
int64_t reduceQuarterPi(double ax, long double& r) {
  if (ax < 0x1p30) {
    const int64_t n0 = static_cast<int64_t>(ax * 0x1.45f306dc9c883p+0);
    const long double k = static_cast<long double>((n0 + 1) & ~int64_t{1});
    const long double lx = ax;
    if (ax < 0x1p21) {
      r = ((lx + k * -0x1.921fb54443000p-1L) + k * 0x1.73dcb3b39a000p-44L) + k * -0x1.45c06e0e68948p-87L;
    } else {
      r = (((lx + k * -0x1.921fb54400000p-1L) + k * -0x1.0b4611a600000p-35L) + k * -0x1.3198a2e000000p-70L) +
          k * -0x1.b839a252049c1p-105L;
    }
    return n0;
  }
  double o[2];
  const int n0 = ownsReducePi(ax, 0, o);
  r = static_cast<long double>(o[0]) + o[1];
  return n0;
}

}  // namespace

int ownsReducePi(long double x, int a, double out[2]) {
  X87Extended guard;
  if (x < 0x1p30L) {
    const int64_t n0 = static_cast<int64_t>(x * 0x1.45f306dc9c883p+0L);
    const long double k = static_cast<long double>(n0 + ((n0 + a) & 1));
    long double s;
    if (x < 0x1p17L) {
      s = ((x - k * 0x1.921fb54442d00p-1L) - k * 0x1.8469898cc5180p-49L) - k * -0x1.fc8f8cbb5bf6cp-98L;
    } else {
      s = ((((x - k * 0x1.921fb54400000p-1L) - k * 0x1.0b4611a600000p-35L) - k * 0x1.3198a2e000000p-70L) -
           k * 0x1.b839a25200000p-105L) - k * 0x1.27044533e63a0p-143L;
    }
    splitOut(s, out);
    return static_cast<int>(n0 + a);
  }
  uint64_t hi, lo;
  const int n = reduceLarge(static_cast<double>(x), hi, lo);
  bool negative = false;
  if ((n + a) & 1) {  // k = n + 1 (k + a even): the remainder is (fraction - 1)*pi/4
    lo = ~lo + 1;
    hi = ~hi + (lo == 0 ? 1 : 0);
    negative = true;
  }
  const long double f = fixedToLong(hi, lo);
  long double s = f * kPio4L + f * kPio4LoL;
  if (negative) s = -s;
  splitOut(s, out);
  return n + a;
}

void ownsSinCosHuge(double x, double out[2], int mode) {
  X87Extended guard;
  const double ax = fromBits(bitsOf(x) & ~kSignBit);
  long double r;
  const int64_t n0 = reduceQuarterPi(ax, r);
  const long double z = r * r;
  const long double sinR =
      r + r * z * (-0.166666666666666666671L + z * (0.00833333333333333333203L + z * (-0.000198412698412698375773L +
      z * (2.75573192239811014602e-6L + z * (-2.50521083823907482267e-8L + z * (1.60590427812554795606e-10L +
      z * (-7.64696137206991072030e-13L + z * 2.79124516859529918153e-15L)))))));
  const long double cosR =
      1.0L + z * (-0.5L + z * (0.0416666666666666666475L + z * (-0.00138888888888888818793L +
      z * (2.48015873015782078796e-5L + z * (-2.75573192181925455474e-7L + z * (2.08767549834210237030e-9L +
      z * (-1.14703613055861099094e-11L + z * 4.74108864040949931669e-14L)))))));
  const bool swap = ((n0 + 1) >> 1) & 1;
  long double s = swap ? cosR : sinR;
  long double c = swap ? sinR : cosR;
  if (((n0 + 1) & 4) != 0) s = -s;
  if (bitsOf(x) & kSignBit) s = -s;
  if (((n0 + 3) & 4) != 0) c = -c;
  if (mode & 1) out[0] = static_cast<double>(c);
  if (mode & 2) out[1] = static_cast<double>(s);
}

void ownsTanCotHuge(double x, double out[2], int mode) {
  X87Extended guard;
  const double ax = fromBits(bitsOf(x) & ~kSignBit);
  long double r;
  const int64_t n0 = reduceQuarterPi(ax, r);
  const long double z = r * r;
  const long double p = -0.387472363268635966698L + z * (0.0249237189032292297886L +
                        z * (-0.000284579878187113394685L + z * 2.07683581115662955021e-8L));
  const long double q = -1.16241708980590789961L + z * (0.539737992632050781426L +
                        z * (-0.0285480745283282727556L + z * 0.000297542587568336479381L));
  const long double tanR = r + r * z * p / q;
  const long double cotR = 1.0L / r + r * (-1.0L / 3 + z * (-1.0L / 45 + z * (-2.0L / 945 +
      z * (-0.000211640211640351448886L + z * (-2.13777991534052235965e-5L + z * (-2.16440430068889905410e-6L +
      z * (-2.19259363307088192514e-7L + z * (-2.22150472035103045053e-8L + z * (-2.24967607451298711744e-9L +
      z * (-2.29890390963151140793e-10L + z * (-2.11984576086682248542e-11L +
      z * -3.43933817269704511642e-12L)))))))))));
  const bool swap = ((n0 + 1) >> 1) & 1;
  long double t = swap ? -cotR : tanR;
  long double ct = swap ? -tanR : cotR;
  if (bitsOf(x) & kSignBit) {
    t = -t;
    ct = -ct;
  }
  if (mode & 2) out[0] = static_cast<double>(t);
  if (mode & 1) out[1] = static_cast<double>(ct);
}

WYQ_NS_END
