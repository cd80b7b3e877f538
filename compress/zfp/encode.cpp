// The float block encoder: block exponent, block-floating-point integers, the decorrelating transform,
// sequency order and negabinary, and the embedded bit-plane coder under the budget, precision and accuracy
// limits, padded to the fewest bits a block takes.
#include "compress/zfp/transform.h"
#include "compress/zfp/zfp.h"
#include "wyq/wyqsignal.h"

extern "C" decltype(wyqsMaxAbs_32f) WYQ_FN(wyqsMaxAbs_32f);

WYQ_NS_BEGIN
namespace zfp {
namespace {

// The forward transform is part of what a build writes (the decoder reads all three): the SSSE3 build
// applies the decorrelating matrix exactly along every axis; the SSE4.2 and AVX builds (those with the
// SSE4.1 instructions) exactly along x and with the lifting steps along y and z; the AVX2 build (256-bit
// integer lanes) with the lifting steps along every axis.
enum class Forward { Exact, ExactXLiftedYZ, Lifted };
constexpr Forward kForward = simd::kIntBytes == 32 ? Forward::Lifted
                             : simd::kHasRoundInstruction ? Forward::ExactXLiftedYZ
                                                          : Forward::Exact;

template <bool kLift>
inline void forwardGroup(int32_t* p, int s) {
  if constexpr (kLift) liftGroup(p, s);
  else exactGroup(p, s);
}

// Along x, then y, then z.
void forwardTransform(int32_t* q) {
  constexpr bool kLiftX = kForward == Forward::Lifted;
  constexpr bool kLiftYZ = kForward != Forward::Exact;
  for (int yz = 0; yz < 16; ++yz) forwardGroup<kLiftX>(q + 4 * yz, 1);
  for (int z = 0; z < 4; ++z)
    for (int x = 0; x < 4; ++x) forwardGroup<kLiftYZ>(q + 16 * z + x, 4);
  for (int xy = 0; xy < 16; ++xy) forwardGroup<kLiftYZ>(q + xy, 16);
}

// The smallest e with m <= 2^e for a normal magnitude (the pattern rounded up to the next power of two),
// -126 for every subnormal, -127 for zero; 128 for the largest floats and for an infinity.
inline int exponentOf(uint32_t magnitudeBits) {
  if (magnitudeBits == 0) return -127;
  if (magnitudeBits >= 0x7F800000u) return 128;
  return static_cast<int>((magnitudeBits + 0x7FFFFFu) >> 23) - 127;
}

using simd::bitsOf;
using simd::floatOf;

// value * 2^(30 - emax) truncated toward zero; every |value| <= 2^emax, so the products lie within
// +-2^30 and are exact (a power-of-two scale up loses no bits). Down to emax -97 the scale is one float;
// below it would pass 2^127, so it is applied in two exact steps.
void quantise(const float* v, int emax, int32_t* q) {
  if (emax >= -97) {
    const float s = floatOf(0x4E800000u - static_cast<uint32_t>(emax * (1 << 23)));
    for (int i = 0; i < 64; ++i) q[i] = static_cast<int32_t>(v[i] * s);
  } else {
    const float s1 = floatOf(0x7F000000u);                                    // 2^127
    const float s2 = floatOf(static_cast<uint32_t>(127 - 97 - emax) << 23);  // 2^(-97 - emax), 1 to 29
    for (int i = 0; i < 64; ++i) q[i] = static_cast<int32_t>(v[i] * s1 * s2);
  }
}

// A block holding an infinity or a NaN: the exponent is that of the largest magnitude other than a NaN
// (128 with an infinity), a NaN becomes 0 and an infinity +-2^30, the integer of +-2^128.
int quantiseNonFinite(const float* v, int32_t* q) {
  uint32_t largest = 0;
  for (int i = 0; i < 64; ++i) {
    const uint32_t m = bitsOf(v[i]) & 0x7FFFFFFFu;
    if (m <= 0x7F800000u && m > largest) largest = m;
  }
  const int emax = exponentOf(largest);
  if (emax == -127) return emax;
  const float s = floatOf(0x4E800000u - static_cast<uint32_t>(emax * (1 << 23)));
  for (int i = 0; i < 64; ++i) {
    const uint32_t m = bitsOf(v[i]) & 0x7FFFFFFFu;
    const int32_t sign = bitsOf(v[i]) >> 31 ? -1 : 1;
    if (m > 0x7F800000u) q[i] = 0;
    else if (m == 0x7F800000u) q[i] = sign * (1 << 30);
    else q[i] = static_cast<int32_t>(v[i] * s);  // only finite values are left: emax >= their exponent
  }
  return emax;
}

// One bit plane x (bit j: the plane's bit of coefficient j), n coefficients already significant, bits
// the budget left. kChecked adds the end-of-buffer tests that matter only within 32 bytes of the end
// (one plane stores at most three words): a group-test bit with no byte left before the end, and verbatim
// bits left over after the word that filled the buffer, give up at once.
template <bool kChecked>
bool codePlane(Writer& w, uint64_t x, int& n, int64_t& bits) {
  const int c = n < bits ? n : static_cast<int>(bits);
  bits -= c;
  uint8_t* const before = w.current;
  if (!w.put(x & lowBits(c), c)) return false;
  if (kChecked && w.current != before && w.current == w.end && w.count > 0) return false;
  x = c == 64 ? 0 : x >> c;
  while (n < 64 && bits > 0) {
    if (kChecked && w.current >= w.end) return false;
    --bits;
    const uint64_t any = x != 0;
    if (!w.putBit(any)) return false;
    if (!any) break;
    if constexpr (kChecked) {
      while (n < 63 && bits > 0) {
        if (w.current >= w.end) return false;
        --bits;
        const uint64_t b = x & 1;
        if (!w.putBit(b)) return false;
        if (b) break;
        x >>= 1;
        ++n;
      }
    } else {
      // The bits up to the next significant coefficient at once: its zeros and its 1, or as many zeros as
      // n and the budget allow (x is not zero here, so the run ends within it).
      const int limit = static_cast<int>(bits < 63 - n ? bits : 63 - n);
      const int z = __builtin_ctzll(x);
      if (z < limit) {
        if (!w.put(uint64_t{1} << z, z + 1)) return false;
        bits -= z + 1;
        n += z;
        x >>= z;
      } else if (limit > 0) {
        if (!w.put(0, limit)) return false;
        bits -= limit;
        n += limit;
        x >>= limit;
      }
    }
    x >>= 1;
    ++n;
  }
  return true;
}

// Bit k of the 64 coefficients as one word: each plane's bit moved to the sign and the lanes' sign bits
// gathered.
struct Planes {
  static constexpr int kN = simd::Lanes<simd::VU32>::kN;
  simd::VU32 u[64 / kN];

  explicit Planes(const uint32_t* coefficients) {
    for (int g = 0; g < 64 / kN; ++g) u[g] = simd::load<simd::VU32>(coefficients + g * kN);
  }
  uint64_t plane(int k) const {
    uint64_t x = 0;
    for (int g = 0; g < 64 / kN; ++g)
      x |= static_cast<uint64_t>(simd::signBits(simd::as<simd::VS32>(u[g] << (31 - k)))) << (g * kN);
    return x;
  }
};

StatusCode encodeBlock(const float* src, int32_t rowStep, int32_t planeStep, ZfpState* state) {
  Fields f = loadFields(state);
  if (f.bitCount < 0 || f.bitCount > 63) return ErrNoSpace;  // left by a failed call: the stream cannot go on

  alignas(32) float v[64];
  for (int z = 0; z < 4; ++z)
    for (int y = 0; y < 4; ++y) {
      const char* row = reinterpret_cast<const char*>(src) + static_cast<ptrdiff_t>(z) * planeStep +
                        static_cast<ptrdiff_t>(y) * rowStep;
      memcpy(v + 16 * z + 4 * y, row, 4 * sizeof(float));
    }

  uint32_t special = 0;
  for (int i = 0; i < 64; ++i) special |= (bitsOf(v[i]) & 0x7F800000u) == 0x7F800000u;

  alignas(32) int32_t q[64];
  int emax;
  if (!special) {
    float m = 0;
    WYQ_FN(wyqsMaxAbs_32f)(v, 64, &m);
    emax = exponentOf(bitsOf(m) & 0x7FFFFFFFu);
    if (emax != -127) quantise(v, emax, q);
  } else {
    emax = quantiseNonFinite(v, q);
  }
  const int p = emax == -127 ? 0 : precisionOf(emax, f.maxPrec, f.minExp);

  Writer w{f.bitBuffer, f.bitCount, f.current, f.end};
  bool ok;
  if (p == 0) {
    ok = w.putBit(0) && (f.minBits < 2 || w.putZeros(static_cast<int64_t>(f.minBits) - 1));
  } else {
    ok = w.put(static_cast<uint64_t>(2 * (emax + 127) + 1), kHeaderBits);
    forwardTransform(q);
    alignas(32) uint32_t u[64];
    for (int k = 0; k < 64; ++k) u[k] = (static_cast<uint32_t>(q[kPerm[k]]) + kNegabinary) ^ kNegabinary;
    const Planes planes(u);
    const int64_t budget = planeBudget(f.maxBits);
    int64_t bits = budget;
    const int kmin = p < 32 ? 32 - p : 0;
    int n = 0;
    for (int k = 31; ok && bits > 0 && k >= kmin; --k) {
      const uint64_t x = planes.plane(k);
      ok = w.room(32) ? codePlane<false>(w, x, n, bits) : codePlane<true>(w, x, n, bits);
    }
    const int64_t used = kHeaderBits + (budget > 0 ? budget - bits : 0);
    if (ok && used < f.minBits) ok = w.putZeros(f.minBits - used);
  }

  f.bitBuffer = w.buffer;
  f.bitCount = w.count;
  f.current = w.current;
  storeFields(state, f);
  return ok ? StatusOk : ErrNoSpace;
}

}  // namespace
}  // namespace zfp
WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsEncodeZfp444_32f)(const Wyq32f* src, int32_t rowStep, int32_t planeStep,
                                                  ZfpState* state) {
  if (!src || !state) return ErrNullPointer;
  if (!zfp::tagged(state)) return ErrSpecMismatch;
  return zfp::encodeBlock(src, rowStep, planeStep, state);
}
WYQ_CHECK_SIGNATURE(wyqsEncodeZfp444_32f);
