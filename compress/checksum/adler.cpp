// Adler-32: s1 = 1 + the sum of the bytes, s2 = the sum of the successive s1 values, both mod 65521.
//
// The kernel takes two integer registers of bytes (2W bytes, W the build's integer register width) a step.
// Over a step starting with sums s1, s2, the bytes b_0 ... b_{2W-1} add sum(b) to s1 and 2W * s1 +
// sum((2W - i) * b_i) to s2. Per lane the vector sums keep: vs1, the byte sums (PSADBW); vps, the sum of
// vs1 before each step (the 2W * s1 terms of the bytes of earlier steps); vs2, the weighted sums (PMADDUBSW
// with weights 2W ... 1, at most 64 * 255 + 63 * 255 per pair, inside int16, then PMADDWD into int32).
// After a chunk of kChunkSteps steps the lanes are added at 64 bits and reduced mod 65521: the lanes of vps
// stay below 2^32 for 1,024 steps (each step adds at most 2 * 2 * 2040 to a lane of vs1).
#include "compress/checksum/checksum.h"
#include "simd/simd.h"
#include "wyq/wyqcompress.h"

WYQ_NS_BEGIN

namespace {

constexpr uint32_t kBase = 65521;
constexpr size_t kChunkSteps = 1024;

template <class V>
inline uint64_t laneSum(V v) {
  uint64_t s = 0;
  for (int i = 0; i < simd::Lanes<V>::kN; ++i) s += static_cast<uint64_t>(v[i]);
  return s;
}

// Weights 2W ... W + 1 for the first register of a step, W ... 1 for the second.
template <int W>
struct Weights {
  int8_t hi[W], lo[W];
  constexpr Weights() : hi(), lo() {
    for (int i = 0; i < W; ++i) {
      hi[i] = static_cast<int8_t>(2 * W - i);
      lo[i] = static_cast<int8_t>(W - i);
    }
  }
};

void adler(uint32_t& s1io, uint32_t& s2io, const uint8_t* p, size_t n) {
  using simd::as;
  using VB = simd::VU8;
  constexpr int W = sizeof(VB);
  using VW = simd::Vec<int8_t, W>;
  using V16 = simd::Vec<int16_t, W>;
  using V32 = simd::Vec<uint32_t, W>;
  constexpr size_t kStep = 2 * W;
  static constexpr Weights<W> kWeights{};
  uint64_t s1 = s1io, s2 = s2io;
  const VW wHi = simd::load<VW>(kWeights.hi), wLo = simd::load<VW>(kWeights.lo);
  const V16 ones = simd::splat<V16>(1);
  const VB zero = simd::zero<VB>();
  while (n >= kStep) {
    const size_t steps = n / kStep < kChunkSteps ? n / kStep : kChunkSteps;
    V32 vs1{}, vps{}, vs2{};
    for (size_t k = 0; k < steps; ++k, p += kStep) {
      const VB a = simd::load<VB>(p), b = simd::load<VB>(p + W);
      vps += vs1;
      vs1 += as<V32>(simd::sumAbsDiff8(a, zero)) + as<V32>(simd::sumAbsDiff8(b, zero));
      vs2 += as<V32>(simd::mulAddPairs(simd::mulAddBytes(a, wHi), ones) +
                     simd::mulAddPairs(simd::mulAddBytes(b, wLo), ones));
    }
    n -= steps * kStep;
    s2 = (s2 + s1 * kStep * steps + kStep * laneSum(vps) + laneSum(vs2)) % kBase;
    s1 = (s1 + laneSum(vs1)) % kBase;
  }
  for (; n; --n, ++p) {
    s1 += *p;
    s2 += s1;
  }
  s1io = static_cast<uint32_t>(s1 % kBase);
  s2io = static_cast<uint32_t>(s2 % kBase);
}

}  // namespace

void ownsAdler32_8u(const Wyq8u* src, int32_t len, Wyq32u* cell) {
  uint32_t s1 = (*cell & 0xFFFF) % kBase, s2 = (*cell >> 16) % kBase;
  if (len > 0) adler(s1, s2, src, static_cast<size_t>(len));
  *cell = s1 | (s2 << 16);
}

WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsAdler32_8u)(const Wyq8u* src, int32_t len, Wyq32u* adler) {
  if (!adler) return ErrNullPointer;
  if (!src) {
    *adler = 1;
    return StatusOk;
  }
  ownsAdler32_8u(src, len, adler);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsAdler32_8u);
