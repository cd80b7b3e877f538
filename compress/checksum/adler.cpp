// Adler-32: s1 = 1 + the sum of the bytes, s2 = the sum of the successive s1 values, both mod 65521.
//
// The kernel takes two integer registers of bytes, a and b (2W bytes, W the build's integer register
// width), a step. Over a step starting with sums s1, s2, the bytes add sum(a) + sum(b) to s1 and 2W * s1 +
// sum((2W - i) * a_i) + sum((W - i) * b_i) to s2, i = 0 ... W - 1, which is 2W * s1 + W * sum(a) +
// sum((W - i) * (a_i + b_i)): one set of weights W ... 1 serves both registers, and the pair sums of a and
// b, at most 2 * 255 * (W + W - 1) = 32,130 (W = 32), add inside int16 before one PMADDWD widens them.
// Per lane the vector sums keep: vs1, the byte sums (PSADBW); vps, the sum of vs1 before each step (the
// 2W * s1 terms of the bytes of earlier steps); va, the byte sums of the a registers; vs2, the weighted
// pair sums. vs1, vps and va are kept in the 64-bit lanes PSADBW fills, vs2 in 32-bit lanes, which 1,024
// steps keep below 2^31 (a step adds at most 2 * 32,130 to a lane). After a chunk of kChunkSteps steps the
// lanes are added at 64 bits and reduced mod 65521.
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

// Weights W ... 1.
template <int W>
struct Weights {
  int8_t w[W];
  constexpr Weights() : w() {
    for (int i = 0; i < W; ++i) w[i] = static_cast<int8_t>(W - i);
  }
};

void adler(uint32_t& s1io, uint32_t& s2io, const uint8_t* p, size_t n) {
  using simd::as;
  using VB = simd::VU8;
  constexpr int W = sizeof(VB);
  using VW = simd::Vec<int8_t, W>;
  using V16 = simd::Vec<int16_t, W>;
  using V32 = simd::Vec<uint32_t, W>;
  using V64 = simd::Vec<uint64_t, W>;
  constexpr size_t kStep = 2 * W;
  static constexpr Weights<W> kWeights{};
  uint64_t s1 = s1io, s2 = s2io;
  const VW weights = simd::load<VW>(kWeights.w);
  const V16 ones = simd::splat<V16>(1);
  const VB zero = simd::zero<VB>();
  const auto weighted = [&](VB a, VB b) {
    return as<V32>(simd::mulAddPairs(simd::mulAddBytes(a, weights) + simd::mulAddBytes(b, weights), ones));
  };
  while (n >= kStep) {
    const size_t steps = n / kStep < kChunkSteps ? n / kStep : kChunkSteps;
    // Two steps a pass, with a weighted sum of its own for each: one chain of additions a sum then takes a
    // pass, not a step (the one-step loop took 11-13 % longer, AVX2 build, 4 KiB and 1 MiB). vps takes the
    // byte sums before both steps: vs1 before the first and vs1 + the first's sums before the second.
    V64 vs1{}, vps{}, va{};
    V32 vs2{}, vs2b{};
    size_t k = 0;
    for (; k + 2 <= steps; k += 2, p += 2 * kStep) {
      const VB a0 = simd::load<VB>(p), b0 = simd::load<VB>(p + W);
      const VB a1 = simd::load<VB>(p + 2 * W), b1 = simd::load<VB>(p + 3 * W);
      const V64 sa0 = simd::sumAbsDiff8(a0, zero), sa1 = simd::sumAbsDiff8(a1, zero);
      const V64 t0 = sa0 + simd::sumAbsDiff8(b0, zero), t1 = sa1 + simd::sumAbsDiff8(b1, zero);
      vps += vs1 + vs1 + t0;
      vs1 += t0 + t1;
      va += sa0 + sa1;
      vs2 += weighted(a0, b0);
      vs2b += weighted(a1, b1);
    }
    if (k < steps) {
      const VB a = simd::load<VB>(p), b = simd::load<VB>(p + W);
      const V64 sa = simd::sumAbsDiff8(a, zero);
      vps += vs1;
      vs1 += sa + simd::sumAbsDiff8(b, zero);
      va += sa;
      vs2 += weighted(a, b);
      p += kStep;
    }
    n -= steps * kStep;
    // The weighted sums widened in place (each 64-bit lane the sum of its two 32-bit halves) and added to
    // the other terms, so that one horizontal sum serves them all (a chunk of 4 KiB is 64 steps, and a
    // horizontal sum of each cost 6 % of it).
    const V64 w = as<V64>(vs2 + vs2b);
    s2 = (s2 + s1 * kStep * steps + laneSum(vps * kStep + va * W + (w & 0xFFFFFFFFu) + (w >> 32))) % kBase;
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
