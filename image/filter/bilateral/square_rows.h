// The square-kernel bilateral filter of 8u pixels (one channel, or three interleaved with the L1 norm) over
// a run of pixels whose windows lie wholly in memory. Each pixel sums its taps in window order exactly
// as the general path does (sum += w·t, acc += (v·w)·t, w the range weight of the integer key from the
// caller's complete key table, t the spatial weight); the vector body holds one pixel per lane, so every
// lane sees the same operations in the same order. Vector = false is the scalar body the tails use.
#ifndef WYQ_IMAGE_FILTER_BILATERAL_SQUARE_ROWS_H
#define WYQ_IMAGE_FILTER_BILATERAL_SQUARE_ROWS_H

#include <stdint.h>
#include <string.h>

#include <type_traits>
#include <utility>

#include "frame/export.h"
#include "signal/math/scalar_math.h"
#include "signal/math/scalar_math_tables.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace bilateral {

// The pair blocks' limits (pairs.cpp, pairs_float.cpp, pairs_float3.cpp): windows up to 15 x 15, a ring
// of 48 KiB of kept weights (and, in the three-channel float block, its plane rows), column tiles of at
// most 512 pixels, at most 4096 weights by integer key.
constexpr int kMaxTaps = 225;
constexpr int kRingFloats = 12288;
constexpr int kMaxTile = 512;
constexpr int kMaxKeys = 4096;

// 8u store of r = mean + 0.5: rounded, ties to even as computed in float, saturated to 0 … 255, NaN → 0.
inline uint8_t store8u(float r) {
  if (!(r >= 0.0f)) return 0;
  if (r >= 256.0f) return 255;
  int32_t n = static_cast<int32_t>(r);
  if ((n & 1) && static_cast<float>(n) == r) --n;
  return static_cast<uint8_t>(n > 255 ? 255 : n);
}

// store8u in every lane, as integers 0 … 255: the truncation moved down by one where it is odd and
// exact (a tie), 255 from 256 on, 0 below 0 and for NaN (whose truncation is INT32_MIN).
template <class VI, class VF>
WYQ_SIMD_INLINE VI store8uLanes(VF r) {
  const VI n = simd::truncToInt32(r);
  const VI tie = simd::as<VI>(simd::toFloat(n) == r) & n & 1;
  const VI v = simd::select(r >= 256.0f, simd::splat<VI>(255), n - tie);
  return simd::select(r >= 0.0f, v, simd::zero<VI>());
}

// table[index[l]] in lane l, built from one scalar load per lane.
template <class VI, int... L>
WYQ_SIMD_INLINE simd::Vec<float, sizeof(VI)> loadLanes(const float* table, VI index,
                                                       std::integer_sequence<int, L...>) {
  return simd::Vec<float, sizeof(VI)>{table[static_cast<uint32_t>(index[L])]...};
}

// The range weight of the general path, q > 35 ? 0 : wyqsExpOneF(−q).
inline float rangeWeightOne(float q) { return q > 35.0f ? 0.0f : wyqsExpOneF(-q); }

// 8u L2 keys (sums of three squared differences) reach 3 · 255²: the first kL2Keys weights are kept in a
// table formed on first use (kUnset until then), larger keys are weighed where they occur. Either way a
// key's weight is rangeWeightOne(key / D), the expression of the general path.
constexpr int kL2Keys = 4096;
constexpr float kUnset = -1.0f;  // never a weight: exp gives ≥ 0, +inf or NaN
inline float l2Weight(float* keyW, int32_t key, float D) {
  if (key >= kL2Keys) return rangeWeightOne(static_cast<float>(key) / D);
  float& w = keyW[key];
  if (w == kUnset) w = rangeWeightOne(static_cast<float>(key) / D);
  return w;
}

// The three channels of VI's lanes-many interleaved 8u pixels at p, each in the low byte of its own 32-bit
// lane: 16-byte blocks at 12-byte strides (four pixels a block), so 4 bytes past the pixels are read.
template <class VI>
WYQ_SIMD_INLINE void split3(const uint8_t* p, VI (&v)[3]) {
  // Channel c of the four pixels of a block (bytes 3l + c) into the low bytes of 32-bit lanes.
  static constexpr uint8_t kSplit[3][16] = {
      {0, 0x80, 0x80, 0x80, 3, 0x80, 0x80, 0x80, 6, 0x80, 0x80, 0x80, 9, 0x80, 0x80, 0x80},
      {1, 0x80, 0x80, 0x80, 4, 0x80, 0x80, 0x80, 7, 0x80, 0x80, 0x80, 10, 0x80, 0x80, 0x80},
      {2, 0x80, 0x80, 0x80, 5, 0x80, 0x80, 0x80, 8, 0x80, 0x80, 0x80, 11, 0x80, 0x80, 0x80}};
  const VI g = simd::loadHalves<VI>(p, p + 12);
  for (int ch = 0; ch < 3; ++ch) v[ch] = simd::shuffleBytes(g, kSplit[ch]);
}

// rows[j] (j < KH) points at the first window column (the run's first pixel − rx) of window row j, centre at
// the run's first pixel, dst at its first destination pixel; table holds the KW·KH spatial weights.
// Keys: |d| for one channel; for three the L1 sum, or with L2 the sum of squares. keyW holds the weight of
// every key the L1 run can form (256 for one channel, 766 for three), or the L2 table of l2Weight (with
// D = σv² + σv²). The three-channel vector body reads each group of N pixels as 16-byte blocks at 12-byte
// strides (N = 4 per block), 4 bytes past the group, so it leaves the run's last two pixels to the scalar
// body. Planar (three channels) reads three planes: rows holds plane c's window row j at rows[c·KH + j],
// centre and dst point at arrays of three plane pointers.
template <bool Vector, int CH, bool L2 = false, bool Planar = false>
void squareRun8u(const uint8_t* const* rows, std::conditional_t<Planar, const uint8_t* const*, const uint8_t*> centre,
                 intptr_t n, int32_t KW, int32_t KH, float* keyW, const float* table,
                 std::conditional_t<Planar, uint8_t* const*, uint8_t*> dst, float D = 0.0f) {
  static_assert(CH == 3 || (!L2 && !Planar), "L2 and planes with three channels");
  // Addresses of channel ch of pixel q: in window row j (q counted from the row's first column), of the
  // centre and of the destination.
  auto tapAt = [&](int32_t j, intptr_t q, int ch) { return Planar ? rows[ch * KH + j] + q : rows[j] + q * CH + ch; };
  auto centreAt = [&](intptr_t q, int ch) {
    if constexpr (Planar) return centre[ch] + q;
    else return centre + q * CH + ch;
  };
  auto dstAt = [&](intptr_t q, int ch) {
    if constexpr (Planar) return dst[ch] + q;
    else return dst + q * CH + ch;
  };
  intptr_t p = 0;
  if constexpr (Vector) {
    using VI = simd::Vec<int32_t, simd::kIntBytes>;
    using VF = simd::Vec<float, simd::kIntBytes>;
    constexpr int N = simd::Lanes<VI>::kN;
    constexpr bool kPacked3 = CH == 3 && !Planar;
    // The channels of the N pixels from q on (window row j, or the centre for j < 0).
    auto pixel = [&](int32_t j, intptr_t q, VI (&v)[CH]) {
      if constexpr (kPacked3) {
        split3(j < 0 ? centreAt(q, 0) : tapAt(j, q, 0), v);
      } else {
        for (int ch = 0; ch < CH; ++ch) v[ch] = simd::loadWiden<VI, uint8_t>(j < 0 ? centreAt(q, ch) : tapAt(j, q, ch));
      }
    };
    // The weights by one load per lane: the keys index a table of at most 766 (L1) or kL2Keys entries that
    // stays in the first-level cache, where lane loads outrun the gather instruction. L2 lanes whose key
    // lies beyond the table, or whose entry is not formed yet, are weighed one by one.
    auto lookup = [&](VI key) {
      if constexpr (L2) {
        const VI big = key >= kL2Keys;
        VF w = loadLanes(keyW, simd::select(big, simd::zero<VI>(), key), std::make_integer_sequence<int, N>());
        const VI odd = simd::as<VI>(w == kUnset) | big;
        for (uint32_t m = simd::signBits(simd::as<VF>(odd)); m; m &= m - 1) {
          const int l = __builtin_ctz(m);
          w[l] = l2Weight(keyW, key[l], D);
        }
        return w;
      } else {
        return loadLanes(keyW, key, std::make_integer_sequence<int, N>());
      }
    };
    for (; p + N + (kPacked3 ? 2 : 0) <= n; p += N) {
      VI c[CH];
      pixel(-1, p, c);
      VF sum = simd::zero<VF>(), acc[CH];
      for (int i = 0; i < CH; ++i) acc[i] = simd::zero<VF>();
      const float* t = table;
      for (int32_t j = 0; j < KH; ++j) {
        for (int32_t i = 0; i < KW; ++i, ++t) {
          VI v[CH];
          pixel(j, p + i, v);
          VI key = simd::zero<VI>();
          for (int ch = 0; ch < CH; ++ch) {
            const VI d = v[ch] - c[ch];
            key = key + (L2 ? d * d : (d < 0 ? -d : d));
          }
          const VF w = lookup(key);
          const VF tv = simd::splat<VF>(*t);
          sum = sum + w * tv;
          for (int ch = 0; ch < CH; ++ch) acc[ch] = acc[ch] + (simd::toFloat(v[ch]) * w) * tv;
        }
      }
      VI out[CH];
      for (int ch = 0; ch < CH; ++ch) out[ch] = store8uLanes<VI>(acc[ch] / sum + 0.5f);
      if constexpr (kPacked3) {
        simd::pack24(dstAt(p, 0), out[0] | (out[1] << 8) | (out[2] << 16));
      } else {
        for (int ch = 0; ch < CH; ++ch) {
          simd::Pack<VI, 1> b;
          b.v[0] = out[ch];
          simd::storeNarrowSat<uint8_t, true>(dstAt(p, ch), b);
        }
      }
    }
  }
  for (; p < n; ++p) {
    float sum = 0, acc[CH] = {};
    const float* t = table;
    for (int32_t j = 0; j < KH; ++j) {
      for (int32_t i = 0; i < KW; ++i, ++t) {
        int32_t v[CH], key = 0;
        for (int ch = 0; ch < CH; ++ch) {
          v[ch] = *tapAt(j, p + i, ch);
          const int32_t d = v[ch] - int32_t(*centreAt(p, ch));
          key += L2 ? d * d : (d < 0 ? -d : d);
        }
        const float w = L2 ? l2Weight(keyW, key, D) : keyW[key];
        sum = sum + w * *t;
        for (int ch = 0; ch < CH; ++ch) acc[ch] = acc[ch] + (static_cast<float>(v[ch]) * w) * *t;
      }
    }
    for (int ch = 0; ch < CH; ++ch) *dstAt(p, ch) = store8u(acc[ch] / sum + 0.5f);
  }
}


// ---- 32f -----------------------------------------------------------------------------------------------

// The range weight of the general path, q > 35 ? 0 : wyqsExpOneF(−q), per float lane: the exponential's
// table path in double lanes with its operations in order (t = x·256/ln2, n the nearest integer, s the
// table entry scaled by 2^(n >> 8), r = s·((1 + C1·f) + C2·f·f) rounded once), x + 1 below 2^−28 in
// magnitude and x + x for a NaN, as the scalar function gives them. For q ≤ 35 no lane reaches the
// function's overflow or underflow branches.
template <class VF>
WYQ_SIMD_INLINE VF rangeWeight(VF q) {
  using VD = simd::Vec<double, sizeof(VF)>;
  using VL = simd::Vec<int64_t, sizeof(VF)>;
  using VQ = simd::Vec<uint64_t, sizeof(VF)>;
  using VI = simd::Vec<int32_t, sizeof(VF)>;
  constexpr double kInvL = 0x1.71547652b82fep+8, kC1 = 0x1.62e42fefa72c5p-9, kC2 = 0x1.ebfbdff82c58ep-19;
  const VD round52 = simd::splat<VD>(6755399441055744.0);
  const VL round52Bits = simd::as<VL>(round52);
  const VF x = -q;
  VD half[2];
  simd::widen(x, half[0], half[1]);
  for (VD& h : half) {
    const VD t = h * kInvL;
    const VD tr = t + round52;
    const VD dn = tr - round52;
    const VD f = t - dn;
    const VL n = (simd::as<VL>(tr) - round52Bits) + (int64_t(1) << 20);  // n + 2^20, non-negative
    const VL j = n & 255;
    const VQ m = simd::as<VQ>(simd::as<VL>(simd::as<VQ>(n) >> 8) - (int64_t(1) << 12));
    const VD sc = simd::as<VD>(simd::as<VQ>(simd::gather(scalar_tables::kExpF256, j)) + (m << 52));
    h = sc * ((1.0 + kC1 * f) + kC2 * f * f);
  }
  const VF r = simd::narrow(half[0], half[1]);
  const VI a = simd::as<VI>(x) & 0x7FFFFFFF;
  VF w = simd::select(a < 0x31800000, x + 1.0f, r);
  w = simd::select(a > 0x7F800000, x + x, w);
  const auto big = q > 35.0f;
  w = simd::select(big, simd::zero<VF>(), w);
  // A negative q (a caller's negative σv²) can reach the overflow range: those lanes by the function.
  const auto odd = (a >= 0x42AD496B) & (a <= 0x7F800000) & ~simd::as<VI>(big);
  for (uint32_t m = simd::signBits(simd::as<VF>(odd)); m; m &= m - 1) {
    const int l = __builtin_ctz(m);
    w[l] = wyqsExpOneF(x[l]);
  }
  return w;
}

// The kernels the 32f pair blocks take: odd widths of at least 3 and odd heights, radii rx, ry of at most 7,
// D in (0, FLT_MAX] and every spatial weight finite; false for any other (the per-tap runs serve it).
inline bool pairBlockKernel(int32_t KW, int32_t KH, float D, const float* table, int32_t& rx, int32_t& ry) {
  if (KW < 3 || KH < 1 || !(KW & 1) || !(KH & 1)) return false;
  rx = (KW - 1) / 2, ry = (KH - 1) / 2;
  if (rx > 7 || ry > 7 || !(D > 0.0f && D <= 3.40282347e38f)) return false;
  for (int32_t i = 0; i < KW * KH; ++i)
    if (!(table[i] >= -3.40282347e38f && table[i] <= 3.40282347e38f)) return false;
  return true;
}

// The centre's range weight in the 32f pair blocks, whose reach holds finite values only and whose D is
// finite and positive: the centre's difference v − v is ±0 in every rounding mode, its distance (either
// norm) +0, and the weight of +0 is x + 1 at x = −0, exactly 1 (as rangeWeight and rangeWeightOne give it).
constexpr float kCentreWeight = 1.0f;

// What the 32f pair blocks need to know of the values in their reach, added span by span: any not finite
// (exponent field all ones), any not an integer (below 2^22 in magnitude, v + 1.5·2^23 − 1.5·2^23 is v
// exactly in any rounding mode when v is an integer, another integer when not), and the least and the
// greatest (within ±2^21 they are exact; beyond, a table by integer difference is not taken).
struct ReachScan {
  using VF = simd::Vec<float, simd::kFloatBytes>;
  using VI = simd::Vec<int32_t, simd::kFloatBytes>;
  static constexpr int N = simd::Lanes<VF>::kN;
  VI vbad = simd::zero<VI>(), vfrac = simd::zero<VI>();
  VF vlo = simd::splat<VF>(0x1p21f), vhi = simd::splat<VF>(-0x1p21f);
  uint32_t bad = 0, frac = 0;
  float lo = 0x1p21f, hi = -0x1p21f;

  // The state in locals while the span is read (the members could alias the values for the compiler).
  // Once a value that is not an integer has been seen, the spans after are only checked for finite values.
  WYQ_SIMD_INLINE void add(const float* v, intptr_t count) {
    VI b = vbad;
    intptr_t x = 0;
    if (frac) {
      for (; x + N <= count; x += N) b = b | ((simd::as<VI>(simd::load<VF>(v + x)) & 0x7F800000) == 0x7F800000);
      vbad = b;
      uint32_t sb = bad;
      for (; x < count; ++x) {
        uint32_t u;
        memcpy(&u, v + x, 4);
        sb |= (u & 0x7F800000u) == 0x7F800000u;
      }
      bad = sb;
      return;
    }
    const VF magic = simd::splat<VF>(0x1.8p23f);
    VI q = vfrac;
    VF l = vlo, h = vhi;
    for (; x + N <= count; x += N) {
      const VF f = simd::load<VF>(v + x);
      b = b | ((simd::as<VI>(f) & 0x7F800000) == 0x7F800000);
      q = q | simd::as<VI>((f + magic) - magic != f);
      l = simd::select(f < l, f, l);
      h = simd::select(f > h, f, h);
    }
    vbad = b, vfrac = q, vlo = l, vhi = h;
    uint32_t sb = bad, sq = simd::signBits(simd::as<VF>(q)) != 0;
    float sl = lo, sh = hi;
    for (; x < count; ++x) {
      float f;
      uint32_t u;
      memcpy(&f, v + x, 4);
      memcpy(&u, &f, 4);
      sb |= (u & 0x7F800000u) == 0x7F800000u;
      sq |= (f + 0x1.8p23f) - 0x1.8p23f != f;
      sl = f < sl ? f : sl;
      sh = f > sh ? f : sh;
    }
    bad = sb, frac = sq, lo = sl, hi = sh;
  }
  // Folds the lanes in; true when every value was finite.
  bool finish() {
    for (int l = 0; l < N; ++l) {
      bad |= vbad[l] != 0, frac |= vfrac[l] != 0;
      lo = vlo[l] < lo ? vlo[l] : lo;
      hi = vhi[l] > hi ? vhi[l] : hi;
    }
    return !bad;
  }
  // Every value an integer within ±2^21 and hi − lo ≤ K: every difference of two is an integer of at most K
  // in magnitude, exactly.
  bool integersWithin(float K) const { return !frac && lo >= -0x1p21f && hi <= 0x1p21f && hi - lo <= K; }
};

// The 64f range weight of the general path, q > 35 ? 0 : wyqsExpOne(−q), per double lane: the
// exponential's main path with its operations in order (t = x·64/ln2 + 1.5·2^52, n its low bits, r the
// two-part reduction, p the polynomial about the table's low part, s = 2^m·mant, s + p·s), 1 + x below
// 2^−54 in magnitude. For q ≤ 35 no lane leaves that path; the others (a caller's negative σv², NaN) take
// the function itself.
template <class VD>
WYQ_SIMD_INLINE VD rangeWeight64(VD q) {
  using VL = simd::Vec<int64_t, sizeof(VD)>;
  using VQ = simd::Vec<uint64_t, sizeof(VD)>;
  constexpr int N = simd::Lanes<VD>::kN;
  constexpr double kInvL = 0x1.71547652b82fep+6, kL1 = 0x1.62e42fefa0000p-7, kL2 = 0x1.cf79abc9e3b3ap-46;
  constexpr double kC2 = 0x1.ffffffffffffep-2, kC3 = 0x1.5555555548ba1p-3, kC4 = 0x1.55555555b9e25p-5,
                   kC5 = 0x1.11115c090cf0fp-7, kC6 = 0x1.6c15ce3289860p-10;
  const VD round52 = simd::splat<VD>(6755399441055744.0);
  const VD x = -q;
  const VD t = x * kInvL + round52;
  const VD dn = t - round52;  // n exactly, |n| < 2^31
  const VD r = (x - dn * kL1) - dn * kL2;
  // n + 2^20, non-negative: its low 6 bits are j, its shift by 6 is m + 2^14.
  const VQ nb = simd::as<VQ>((simd::as<VL>(t) - simd::as<VL>(round52)) + (int64_t(1) << 20));
  const VQ j = nb & 63;
  VD lo;
  VQ mant;
  for (int l = 0; l < N; ++l) {
    lo[l] = scalar_tables::kExp64[j[l]].lo;
    mant[l] = scalar_tables::kExp64[j[l]].mant;
  }
  const VD r2 = r * r, r3 = r2 * r, r5 = r3 * r2;
  const VD p = ((r + lo) + r5 * (kC5 + kC6 * r)) + r3 * (kC3 + kC4 * r) + kC2 * r2;
  const VD sc = simd::as<VD>((((nb >> 6) + uint64_t(1023 - (1 << 14))) << 52) | mant);
  VD w = sc + p * sc;
  const VL a = simd::as<VL>(x) & INT64_MAX;
  w = simd::select(a < int64_t(0x3c90000000000000), x + 1.0, w);
  const auto big = q > 35.0;
  w = simd::select(big, simd::zero<VD>(), w);
  const auto odd = ~(x <= 700.0) & ~big;  // beyond the main path's scale range, or NaN
  for (uint32_t m = simd::signBits(simd::as<VD>(odd)); m; m &= m - 1) {
    const int l = __builtin_ctz(m);
    w[l] = wyqsExpOne(x[l]);
  }
  return w;
}

inline double rangeWeightOne(double q) { return q > 35.0 ? 0.0 : wyqsExpOne(-q); }

// The 32f and 64f run (T the element; one channel, or three interleaved with L1 or L2), as squareRun8u;
// D = σv² + σv² and the distance q formed as the general path forms it, in T; Planar as there.
template <class T, bool Vector, int CH, bool L2, bool Planar = false>
void squareRunF(const uint8_t* const* rows, std::conditional_t<Planar, const uint8_t* const*, const uint8_t*> centre,
                intptr_t n, int32_t KW, int32_t KH, T D, const T* table,
                std::conditional_t<Planar, uint8_t* const*, uint8_t*> dst) {
  static_assert(!Planar || CH == 3, "three planes");
  constexpr intptr_t S = sizeof(T);
  auto at = [](const uint8_t* p) {
    T v;
    memcpy(&v, p, sizeof v);
    return v;
  };
  // Addresses of channel ch of pixel q: in window row j (q counted from the row's first column), of the
  // centre and of the destination.
  auto tapAt = [&](int32_t j, intptr_t q, int ch) {
    return Planar ? rows[ch * KH + j] + q * S : rows[j] + (q * CH + ch) * S;
  };
  auto centreAt = [&](intptr_t q, int ch) {
    if constexpr (Planar) return centre[ch] + q * S;
    else return centre + (q * CH + ch) * S;
  };
  auto dstAt = [&](intptr_t q, int ch) {
    if constexpr (Planar) return dst[ch] + q * S;
    else return dst + (q * CH + ch) * S;
  };
  intptr_t p = 0;
  if constexpr (Vector) {
    using VF = simd::Vec<T, simd::kFloatBytes>;
    using VI = simd::Vec<std::conditional_t<S == 4, int32_t, int64_t>, simd::kFloatBytes>;
    constexpr int N = simd::Lanes<VF>::kN;
    VI lane3;
    for (int l = 0; l < N; ++l) lane3[l] = S == 4 ? 12 * l : 3 * l;  // bytes (32f) or elements (64f)
    // Channel ch of the N pixels from q on, from a contiguous row or every third element.
    auto lanes = [&](const uint8_t* a) {
      if constexpr (CH == 1 || Planar) return simd::load<VF>(a);
      else if constexpr (S == 4) return simd::as<VF>(simd::gatherBytes32(a, lane3));
      else return simd::gather(reinterpret_cast<const double*>(a), lane3);
    };
    auto weight = [](VF q) {
      if constexpr (S == 4) return rangeWeight(q);
      else return rangeWeight64(q);
    };
    const VF Dv = simd::splat<VF>(D);
    for (; p + N <= n; p += N) {
      VF c[CH];
      for (int ch = 0; ch < CH; ++ch) c[ch] = lanes(centreAt(p, ch));
      VF sum = simd::zero<VF>(), acc[CH];
      for (int i = 0; i < CH; ++i) acc[i] = simd::zero<VF>();
      const T* t = table;
      for (int32_t j = 0; j < KH; ++j) {
        for (int32_t i = 0; i < KW; ++i, ++t) {
          VF v[CH];
          for (int ch = 0; ch < CH; ++ch) v[ch] = lanes(tapAt(j, p + i, ch));
          VF q;
          if constexpr (CH == 1) {
            const VF d = v[0] - c[0];
            q = (d * d) / Dv;
          } else if constexpr (!L2) {
            VF d[3];
            for (int ch = 0; ch < 3; ++ch) {
              const VF di = v[ch] - c[ch];
              d[ch] = simd::select(di < T(0), -di, di);  // keeps −0 and a NaN's sign as the general path
            }
            const VF e = (d[0] + d[1]) + d[2];
            q = (e * e) / Dv;
          } else {
            VF d[3];
            for (int ch = 0; ch < 3; ++ch) d[ch] = v[ch] - c[ch];
            q = ((d[0] * d[0] + d[1] * d[1]) + d[2] * d[2]) / Dv;
          }
          const VF w = weight(q);
          const VF tv = simd::splat<VF>(*t);
          sum = sum + w * tv;
          for (int ch = 0; ch < CH; ++ch) acc[ch] = acc[ch] + (v[ch] * w) * tv;
        }
      }
      for (int ch = 0; ch < CH; ++ch) {
        const VF o = acc[ch] / sum;
        if constexpr (CH == 1 || Planar) simd::store(dstAt(p, ch), o);
        else
          for (int l = 0; l < N; ++l) memcpy(dstAt(p + l, ch), &o[l], S);
      }
    }
  }
  for (; p < n; ++p) {
    T sum = 0, acc[CH] = {};
    const T* t = table;
    for (int32_t j = 0; j < KH; ++j) {
      for (int32_t i = 0; i < KW; ++i, ++t) {
        T v[CH];
        for (int ch = 0; ch < CH; ++ch) v[ch] = at(tapAt(j, p + i, ch));
        T q;
        if constexpr (CH == 1) {
          const T d = v[0] - at(centreAt(p, 0));
          q = (d * d) / D;
        } else if constexpr (!L2) {
          T d[3];
          for (int ch = 0; ch < 3; ++ch) {
            const T di = v[ch] - at(centreAt(p, ch));
            d[ch] = di < 0 ? -di : di;
          }
          const T e = (d[0] + d[1]) + d[2];
          q = (e * e) / D;
        } else {
          T d[3];
          for (int ch = 0; ch < 3; ++ch) d[ch] = v[ch] - at(centreAt(p, ch));
          q = ((d[0] * d[0] + d[1] * d[1]) + d[2] * d[2]) / D;
        }
        const T w = rangeWeightOne(q);
        sum = sum + w * *t;
        for (int ch = 0; ch < CH; ++ch) acc[ch] = acc[ch] + (v[ch] * w) * *t;
      }
    }
    for (int ch = 0; ch < CH; ++ch) {
      const T o = acc[ch] / sum;
      memcpy(dstAt(p, ch), &o, S);
    }
  }
}

}  // namespace bilateral
}  // namespace image
WYQ_NS_END

#endif
