// Multiplication of 8u, 16u, 16s and 32f images by per-channel double constants (C1, C3, C4; in place or
// not), with a rounding mode for the integer types.
//
// Each element: p = x * value[k] in double (x exact). 32f stores p rounded once to single precision.
// Integers saturate p to the destination range and round the double itself by the mode: 0 toward zero,
// 1 to nearest with ties to even, any other value to nearest with ties away from zero. Nothing passes
// through single precision or the caller's rounding mode, so a product just below an integer or a half is
// never moved onto it. A NaN product (a NaN constant) stores 0. Steps are used as passed, any value.
#include "frame/fpenv.h"
#include "image/arith/arith.h"
#include "image/image.h"
#include "image/lut/map_runs.h"
#include "signal/elementwise.h"

WYQ_NS_BEGIN
namespace image {
namespace math {
namespace {

template <class T>
struct Range {
  static constexpr double lo = std::is_same_v<T, Wyq16s> ? -32768.0 : 0.0;
  static constexpr double hi = std::is_same_v<T, Wyq8u> ? 255.0 : std::is_same_v<T, Wyq16u> ? 65535.0 : 32767.0;
};

// The product saturated to the destination range; a NaN (a NaN constant) becomes 0.
template <class T>
inline double saturated(double p) {
  double v = p > Range<T>::hi ? Range<T>::hi : p;
  v = v < Range<T>::lo ? Range<T>::lo : v;
  return v == v ? v : 0.0;
}

// x truncated toward zero (|x| < 2^31).
template <class X>
inline X truncOf(X x) {
  if constexpr (std::is_arithmetic_v<X>) return static_cast<double>(static_cast<int32_t>(x));
  else return simd::toDoubleLow<X>(simd::truncToInt32Low(x));
}

// A saturated product (|v| <= 65535) rounded to an integer by the mode: t the truncation, v - t the exact
// fraction, and a step of one to the fraction's side where the mode asks for it. Branch-free, so that the
// rounding of data at random costs no mispredictions.
template <int Mode>
struct RoundBy {
  template <class X>
  X at(X v) const {
    const X t = truncOf(v);
    if constexpr (Mode == 0) {
      return t;
    } else {
      const X one = lift<X>(1.0), half = lift<X>(0.5);
      const X f = v - t, a = absOf(f);
      X up;
      if constexpr (Mode == 1) {
        const X h = t * half;
        const X odd = pick(h != truncOf(h), one, X{});
        up = pick(a > half, one, pick(a == half, odd, X{}));
      } else {
        up = pick(a >= half, one, X{});
      }
      return t + up * withSignOf(one, f);
    }
  }
};

// Blocks of 48 elements (whole pixels of one, three and four channels, so element j of a block has channel
// j mod N and its constant is cp[j]), in chunks of 16: integers widen to int32 lanes, to float (exact below
// 2^24) and to double; the product, its saturation and rounding run in double lanes, and the results
// narrow back with the saturating packs (every value already in range). 32f widens to double and narrows
// once. The last elements of a row take the scalar half of the same rules, so every position gives the
// same value. NearFast: rounding mode 1 with the caller's MXCSR rounding to nearest, where the conversion
// instruction itself rounds half to even.
constexpr size_t kBlock = 48, kChunk = 16;

using VI = simd::Vec<int32_t, simd::kIntBytes>;
using VFi = simd::Vec<float, simd::kIntBytes>;
using VDi = simd::Vec<double, simd::kIntBytes>;
using VF = simd::Vec<float, simd::kFloatBytes>;
using VD = simd::Vec<double, simd::kFloatBytes>;

// Saturated product lanes of one register of doubles; the NaN of a NaN or infinite constant becomes 0.
// minOf(hi, p) keeps a NaN; maxOf(v, lo) turns it into lo, which is 0 for the unsigned types.
template <class T>
inline VDi saturatedLanes(VDi p) {
  const VDi v = simd::maxOf(simd::minOf(simd::splat<VDi>(Range<T>::hi), p), simd::splat<VDi>(Range<T>::lo));
  if constexpr (std::is_unsigned_v<T>) return v;
  else return simd::select(p == p, v, VDi{});
}

// Saturate: clamp the products in double; without it (NearFast only, every |constant| at most kNoClamp) the
// products of 8- and 16-bit values stay inside the int32 range (|p| <= 65535 * 32767 < 2^31), where the
// conversion rounds them exactly and the saturating packs then give what clamping first would.
constexpr double kNoClamp = 32767.0;

template <class T, int Mode, bool NearFast, bool Saturate = true>
inline void intChunk(const T* a, const double* cp, T* d) {
  constexpr int K = static_cast<int>(kChunk / simd::Lanes<VI>::kN);
  constexpr int H = static_cast<int>(simd::Lanes<VDi>::kN);
  simd::Pack<VI, K> n, q;
  simd::loadWiden<T>(a, n);
  for (int k = 0; k < K; ++k) {
    VDi lo, hi;
    simd::widen(simd::toFloat(n.v[k]), lo, hi);
    lo = lo * simd::load<VDi>(cp + 2 * k * H);
    hi = hi * simd::load<VDi>(cp + (2 * k + 1) * H);
    if constexpr (Saturate) lo = saturatedLanes<T>(lo), hi = saturatedLanes<T>(hi);
    if constexpr (NearFast) {
      q.v[k] = simd::toInt32(lo, hi);
    } else {
      const RoundBy<Mode> r;
      q.v[k] = simd::truncToInt32(r.at(lo), r.at(hi));
    }
  }
  simd::storeNarrowSat<T, std::is_unsigned_v<T>>(d, q);
}

// NearFast without clamping (8- and 16-bit types) by exact double arithmetic in place of the lane-crossing
// conversions: an integer x (|x| < 2^31) in a 64-bit lane, added to the bits of M = 1.5 * 2^52, is the double
// M + x, and (M + x) - M is x exactly; a product p (|p| <= 65535 * 32767 < 2^51) plus M lies where the doubles
// are the integers, so the addition rounds p to an integer by the MXCSR mode (here to nearest, ties to even,
// as the conversion instruction rounds), and the low 32 bits of M + round(p) are round(p) in two's complement.
// The elements widen straight to 64-bit lanes and the low words are picked from pairs of registers. With
// 16-byte integer registers the conversions are cheap and this path was 3 % slower: the conversions there.
constexpr bool kExactLanes = simd::kIntBytes == 32;
template <class T>
inline void intChunkExact(const T* a, const double* cp, T* d) {
  using VL = simd::Vec<int64_t, simd::kIntBytes>;
  constexpr int K = static_cast<int>(kChunk / simd::Lanes<VI>::kN);
  constexpr int H = static_cast<int>(simd::Lanes<VDi>::kN);
  const VL bias = simd::splat<VL>(int64_t{0x4338000000000000});
  const VDi m = simd::splat<VDi>(0x1.8p52);
  simd::Pack<VI, K> q;
  for (int k = 0; k < K; ++k) {
    const VDi x0 = simd::as<VDi>(simd::loadWiden<VL, T>(a + 2 * k * H) + bias) - m;
    const VDi x1 = simd::as<VDi>(simd::loadWiden<VL, T>(a + (2 * k + 1) * H) + bias) - m;
    const VDi r0 = x0 * simd::load<VDi>(cp + 2 * k * H) + m;
    const VDi r1 = x1 * simd::load<VDi>(cp + (2 * k + 1) * H) + m;
    q.v[k] = simd::evenLanes(simd::as<VI>(r0), simd::as<VI>(r1));
  }
  simd::storeNarrowSat<T, std::is_unsigned_v<T>>(d, q);
}

inline void floatChunk(const float* a, const double* cp, float* d) {
  constexpr size_t H = simd::Lanes<VD>::kN;
  for (size_t k = 0; k < kChunk; k += 2 * H) {
    VD lo, hi;
    simd::widen(simd::load<VF>(a + k), lo, hi);
    simd::store(d + k, simd::narrow(lo * simd::load<VD>(cp + k), hi * simd::load<VD>(cp + k + H)));
  }
}

// One integer element by the scalar half of the rules.
template <class T, int Mode>
inline T intElement(T x, double c) {
  return static_cast<T>(static_cast<int32_t>(RoundBy<Mode>{}.at(saturated<T>(static_cast<double>(x) * c))));
}

template <class T, int N, int Mode, bool NearFast, bool Saturate = true>
inline void mulRow(const T* a, const double* cp, T* d, size_t pixels) {
  const size_t n = pixels * N;
  for (size_t i = 0; i < n; i += kBlock) {
    const size_t m = n - i < kBlock ? n - i : kBlock;
    const T* ai = a + i;
    T* di = d + i;
    size_t j = 0;
    for (; j + kChunk <= m; j += kChunk) {
      if constexpr (std::is_same_v<T, Wyq32f>) floatChunk(ai + j, cp + j, di + j);
      else if constexpr (NearFast && !Saturate && kExactLanes) intChunkExact(ai + j, cp + j, di + j);
      else intChunk<T, Mode, NearFast, Saturate>(ai + j, cp + j, di + j);
    }
    for (; j < m; ++j) {
      if constexpr (std::is_same_v<T, Wyq32f>) di[j] = static_cast<float>(static_cast<double>(ai[j]) * cp[j]);
      else di[j] = intElement<T, Mode>(ai[j], cp[j]);
    }
  }
}

// 8u through maps: x is only 0 to 255, so each channel's rule is evaluated once for every x (the scalar
// half above) into a 256-entry map, and the image looked up a register at a time: the same bytes by
// construction, 2.0 times the double lanes' speed with 32-byte registers and 1.7 times with 16-byte ones
// at 640 x 480 and 1080p. For images of at least kMapFrom samples (the 256 evaluations of a channel take a
// few thousand cycles).
constexpr uint64_t kMapFrom = 8192;

template <class T, int N, int Mode, bool NearFast = false, bool Saturate = true>
inline void mulImage(const T* a, int32_t as, const double* c, T* d, int32_t ds, Size2D r) {
  alignas(32) double cp[kBlock];
  for (size_t j = 0; j < kBlock; ++j) cp[j] = c[j % N];
  if constexpr (std::is_same_v<T, Wyq8u>) {
    if (static_cast<uint64_t>(r.width) * r.height * N >= kMapFrom) {
      alignas(32) uint8_t maps[N * 256];
      for (int k = 0; k < N; ++k)
        for (int x = 0; x < 256; ++x)
          maps[256 * k + x] = intElement<Wyq8u, Mode>(static_cast<Wyq8u>(x), c[k]);
      const auto row = [&](const Wyq8u* s, Wyq8u* o) { mulRow<T, N, Mode, NearFast>(s, cp, o, size_t(r.width)); };
      if (lut::mapRowsInRegisters<Wyq8u, N>(a, as, d, ds, r.width, r.height, maps, row)) return;
    }
  }
  arith::eachRow<true>(a, as, a, 0, d, ds, static_cast<uint64_t>(r.width) * N, r.height,
                       [&cp](const T* ra, const T*, T* rd, int32_t n) {
                         mulRow<T, N, Mode, NearFast, Saturate>(ra, cp, rd, static_cast<size_t>(n) / N);
                       });
}

template <class T, int N>
StatusCode mulC64f(const T* a, int32_t as, const double* c, T* d, int32_t ds, Size2D r, int32_t mode) {
  if (StatusCode st = checkRegion(a && d && c, r.width, r.height)) return st;
  if (std::is_same_v<T, Wyq32f> || mode == 0) mulImage<T, N, 0>(a, as, c, d, ds, r);
  else if (mode == 1 && (fpenv::readMxcsr() & fpenv::kMxcsrRounding) == 0) {
    bool small = sizeof(T) <= 2;
    for (int k = 0; k < N; ++k) small = small && c[k] >= -kNoClamp && c[k] <= kNoClamp;  // false for NaN
    if (small) mulImage<T, N, 1, true, false>(a, as, c, d, ds, r);
    else mulImage<T, N, 1, true>(a, as, c, d, ds, r);
  }
  else if (mode == 1) mulImage<T, N, 1>(a, as, c, d, ds, r);
  else mulImage<T, N, 2>(a, as, c, d, ds, r);
  return StatusOk;
}

}  // namespace
}  // namespace math
}  // namespace image
WYQ_NS_END

#define WYQ_MULC64F(t, L, N)                                                                                  \
  extern "C" StatusCode WYQ_FN(wyqiMulC64f_##t##_##L##R)(const Wyq##t* src, int32_t srcStep,                  \
                                                         const Wyq64f* value, Wyq##t* dst, int32_t dstStep,   \
                                                         Size2D roiSize, AlgHint, RoundMode rndMode) {        \
    return ::wyq::WYQ_CODE::image::math::mulC64f<Wyq##t, N>(src, srcStep, value, dst, dstStep, roiSize,       \
                                                             rndMode);                                       \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(wyqiMulC64f_##t##_##L##R);                                                              \
  extern "C" StatusCode WYQ_FN(wyqiMulC64f_##t##_##L##IR)(Wyq##t * srcDst, int32_t srcDstStep,                \
                                                          const Wyq64f* value, Size2D roiSize, AlgHint hint,  \
                                                          RoundMode rndMode) {                                \
    return WYQ_FN(wyqiMulC64f_##t##_##L##R)(srcDst, srcDstStep, value, srcDst, srcDstStep, roiSize, hint,     \
                                            rndMode);                                                         \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(wyqiMulC64f_##t##_##L##IR);
#define WYQ_MULC64F_TYPE(t) WYQ_MULC64F(t, C1, 1) WYQ_MULC64F(t, C3, 3) WYQ_MULC64F(t, C4, 4)

WYQ_MULC64F_TYPE(8u)
WYQ_MULC64F_TYPE(16u)
WYQ_MULC64F_TYPE(16s)
WYQ_MULC64F_TYPE(32f)
