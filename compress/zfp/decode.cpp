// The float block decoder: the mirror of the encoder's steps, reading exactly the bits the encoder
// appended for a block, then negabinary, coefficient order, the inverse lifting transform and the block
// scale. The same in every build; it reads the streams of all three forward transforms.
#include "compress/zfp/zfp.h"

WYQ_NS_BEGIN
namespace zfp {
namespace {

// The inverse lifting steps in 32-bit arithmetic that wraps, so a forward transform whose sums wrapped
// comes back.
inline void inverseGroup(uint32_t* p, int s) {
  uint32_t a = p[0], b = p[s], c = p[2 * s], d = p[3 * s];
  b += static_cast<uint32_t>(static_cast<int32_t>(d) >> 1);
  d -= static_cast<uint32_t>(static_cast<int32_t>(b) >> 1);
  b += d;
  d = 2 * d - b;
  c += a;
  a = 2 * a - c;
  b += c;
  c = 2 * c - b;
  d += a;
  a = 2 * a - d;
  p[0] = a;
  p[s] = b;
  p[2 * s] = c;
  p[3 * s] = d;
}

// Along z (sixteen neighbouring groups, which the compiler runs in vector lanes), then y, then x.
void inverseTransform(uint32_t* q) {
  for (int xy = 0; xy < 16; ++xy) inverseGroup(q + xy, 16);
  for (int z = 0; z < 4; ++z)
    for (int x = 0; x < 4; ++x) inverseGroup(q + 16 * z + x, 4);
  for (int yz = 0; yz < 16; ++yz) inverseGroup(q + 4 * yz, 1);
}

// Coefficient j of the planes 31 down to kmin (0 to 31): bit j of each plane word, most significant plane
// first.
// Each lane tests its own bit of the broadcast plane half.
void depositPlanes(const uint64_t* planes, int kmin, uint32_t* u) {
  using V = simd::VU32;
  constexpr int kN = simd::Lanes<V>::kN;
  V laneBit;
  for (int i = 0; i < kN; ++i) laneBit[i] = uint32_t{1} << i;
  for (int g = 0; g < 64 / kN; ++g) {
    V acc = simd::splat<V>(0);
    for (int k = 31; k >= kmin; --k) {
      const V t = simd::splat<V>(static_cast<uint32_t>(planes[k] >> (g * kN))) & laneBit;
      acc = (acc << 1) - simd::as<V>(t != 0);  // a set bit's lane mask is all ones: minus -1
    }
    simd::store(u + g * kN, acc << kmin);
  }
}

// integer * 2^(emax - 30), the integer first rounded to float. From exponent field 31 up the scale is a
// normal float; below it is not a float at all, so the product is formed in double (exact: a float
// times a power of two) and rounded to float once.
void scale(const int32_t* q, int e, float* out) {
  if (e > 30) {
    const float f = simd::floatOf(static_cast<uint32_t>(e - 30) << 23);
    for (int i = 0; i < 64; ++i) out[i] = static_cast<float>(q[i]) * f;
  } else {
    const double f = simd::doubleOf(static_cast<uint64_t>(e - 127 - 30 + 1023) << 52);
    for (int i = 0; i < 64; ++i) out[i] = static_cast<float>(static_cast<double>(static_cast<float>(q[i])) * f);
  }
}

// Reads plane words into planes[31..kmin] until the budget runs out; *lowest is the last plane read (32
// when none). False when the stream ends first.
bool readPlanes(Reader& r, int kmin, int64_t& bits, uint64_t* planes, int* lowest) {
  int n = 0;
  *lowest = 32;
  for (int k = 31; bits > 0 && k >= kmin; --k) {
    const int c = n < bits ? n : static_cast<int>(bits);
    bits -= c;
    uint64_t x;
    if (!r.get(c, x)) return false;
    while (n < 64 && bits > 0) {
      --bits;
      uint64_t b;
      if (!r.getBit(b)) return false;
      if (!b) break;
      // The zeros before the next 1, as many as the loaded bits hold at a time (the run may go on into
      // the next refill), never more than n and the budget allow.
      while (n < 63 && bits > 0) {
        if (r.count == 0 && !r.refill()) return false;
        const int limit = static_cast<int>(bits < 63 - n ? bits : 63 - n);
        int z = r.buffer ? __builtin_ctzll(r.buffer) : 64;
        if (z > r.count) z = r.count;
        if (z >= limit) {
          r.drop(limit);
          bits -= limit;
          n += limit;
          break;
        }
        if (z < r.count) {
          r.drop(z + 1);
          bits -= z + 1;
          n += z;
          break;
        }
        r.drop(z);
        bits -= z;
        n += z;
      }
      x |= uint64_t{1} << n;
      ++n;
    }
    planes[k] = x;
    *lowest = k;
  }
  return true;
}

StatusCode decodeBlock(ZfpState* state, float* dst, int32_t rowStep, int32_t planeStep) {
  Fields f = loadFields(state);
  if (f.bitCount < 0 || f.bitCount > 63) return ErrNoSpace;  // left by a failed call: the stream cannot go on
  Reader r{f.bitBuffer, f.bitCount, f.current, f.end};

  alignas(32) float out[64];
  uint64_t bit;
  bool ok = r.getBit(bit);
  if (ok && !bit) {
    ok = f.minBits < 2 || r.skip(static_cast<int64_t>(f.minBits) - 1);
    memset(out, 0, sizeof out);
  } else if (ok) {
    uint64_t e = 0;
    ok = r.get(8, e);
    const int emax = static_cast<int>(e) - 127;
    const int p = precisionOf(emax, f.maxPrec, f.minExp);
    const int kmin = p < 32 ? 32 - p : 0;
    const int64_t budget = planeBudget(f.maxBits);
    int64_t bits = budget;
    uint64_t planes[32];
    int lowest = 32;
    if (ok && p > 0) ok = readPlanes(r, kmin, bits, planes, &lowest);
    const int64_t used = kHeaderBits + (budget > 0 ? budget - bits : 0);
    if (ok && used < f.minBits) ok = r.skip(f.minBits - used);
    if (ok) {
      alignas(32) uint32_t u[64];
      alignas(32) uint32_t q[64];
      if (lowest < 32) depositPlanes(planes, lowest, u);
      else memset(u, 0, sizeof u);
      for (int i = 0; i < 64; ++i) q[i] = (u[kPermDecode[i]] ^ kNegabinary) - kNegabinary;
      inverseTransform(q);
      alignas(32) int32_t s[64];
      memcpy(s, q, sizeof s);
      scale(s, static_cast<int>(e), out);
    }
  }

  f.bitBuffer = r.buffer;
  f.bitCount = r.count;
  f.current = const_cast<uint8_t*>(r.current);
  storeFields(state, f);
  if (!ok) return ErrNoSpace;
  for (int z = 0; z < 4; ++z)
    for (int y = 0; y < 4; ++y) {
      char* row = reinterpret_cast<char*>(dst) + static_cast<ptrdiff_t>(z) * planeStep +
                  static_cast<ptrdiff_t>(y) * rowStep;
      memcpy(row, out + 16 * z + 4 * y, 4 * sizeof(float));
    }
  return StatusOk;
}

}  // namespace
}  // namespace zfp
WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsDecodeZfp444_32f)(ZfpState* state, Wyq32f* dst, int32_t rowStep,
                                                  int32_t planeStep) {
  if (!dst || !state) return ErrNullPointer;
  if (!zfp::tagged(state)) return ErrSpecMismatch;
  return zfp::decodeBlock(state, dst, rowStep, planeStep);
}
WYQ_CHECK_SIGNATURE(wyqsDecodeZfp444_32f);
