// Colour to gray with fixed or caller weights, and gray to three or four channels. The 8u, 16u, 16s and
// 32f forms run on the frame (rows a register of pixels at a time, bit for bit the per-pixel form); the
// 64f forms and the spreading to colour walk their rows in bytes.
//
// Every pixel takes the one per-pixel form, whatever its column: 8u the exact (R·w0 + G·w1 + B·w2 +
// 16384) >> 15 (a form that truncates each product first is one lower for 128,509 of the 2^24 colours
// with the fixed words); 64f the one association (R·w0 + G·w1) + B·w2. Integer results are saturated to
// the destination range, which only weights outside [0, 1] reach.
#include <string.h>

#include <type_traits>

#include "color/model/frame.h"
#include "color/model/lanes.h"
#include "simd/first_nan_add.h"
#include "simd/pixel_bytes.h"

WYQ_NS_BEGIN
namespace color {
namespace {

constexpr float kGray32f[3] = {0.299f, 0.587f, 0.114f};
// The single-precision weights widened, not the doubles nearest the decimals.
constexpr double kGray64f[3] = {static_cast<double>(0.299f), static_cast<double>(0.587f),
                                static_cast<double>(0.114f)};

// A caller's weight as a 15-bit fixed-point word: trunc(c·32768 + 0.5) in double, of which the low 16
// bits remain as an unsigned word (a negative weight becomes a large one). The 32-bit truncation is
// taken through 64 bits so that weights beyond the int32 range keep defined low bits.
inline uint32_t fixedWord(float c) {
  const double v = static_cast<double>(c) * 32768.0 + 0.5;
  int64_t t = 0;
  if (v > -9.2e18 && v < 9.2e18) t = static_cast<int64_t>(v);  // NaN and huge values give 0
  return static_cast<uint32_t>(t) & 0xFFFFu;
}

struct Gray8u {
  uint32_t w[3];
  void operator()(const uint8_t* p, uint8_t* q) const {
    // At most 3·255·65535 + 16384 < 2^26.
    const uint32_t v = (p[0] * w[0] + p[1] * w[1] + p[2] * w[2] + 16384) >> 15;
    *q = static_cast<uint8_t>(v > 255 ? 255 : v);
  }
};

// 16u and 16s: the sum in single precision, rounded to nearest in the current mode and saturated; 16s
// values enter as value + 32768 and the offset is removed after rounding.
template <class T>
struct Gray16 {
  float w[3];
  void operator()(const T* p, T* q) const {
    constexpr float off = sizeof(T) == 2 && static_cast<T>(-1) < 0 ? 32768.0f : 0.0f;
    const float r = static_cast<float>(p[0]) + off, g = static_cast<float>(p[1]) + off,
                b = static_cast<float>(p[2]) + off;
    const float v = (r * w[0] + g * w[1]) + b * w[2];
    const int32_t n = roundCurrent(clampLow(v, 0.0f, 65535.0f));
    *q = static_cast<T>(n - static_cast<int32_t>(off));
  }
};

struct Gray32f {
  float w[3];
  void operator()(const float* p, float* q) const { *q = (p[0] * w[0] + p[1] * w[1]) + p[2] * w[2]; }
};

struct Gray64f {
  double w[3];
  void operator()(const double* p, double* q) const { *q = (p[0] * w[0] + p[1] * w[1]) + p[2] * w[2]; }
};

// The vector prefix of an 8u row, for words below 2^15 (every weight in [0, 1)): a register of pixels
// split into channels, the pairs (R, G) and (B, 2^14) multiplied by (w0, w1) and (w2, 1) and added in
// 32-bit lanes (PMADDWD: the sum of the scalar form exactly), shifted, and packed with saturation to
// 0..255. Returns the pixels done; the scalar form takes the rest.
template <int Ch>
intptr_t gray8uVector(const uint8_t* s, uint8_t* d, intptr_t width, const uint32_t w[3]) {
  using namespace simd;
  typedef VU8 B;
  typedef VS16 W;
  typedef VS32 D;
  constexpr intptr_t n = sizeof(B);
  const auto pairOf = [](uint32_t a, uint32_t b) { return as<W>(splat<D>(static_cast<int32_t>(b << 16 | a))); };
  const W rg = pairOf(w[0], w[1]), bu = pairOf(w[2], 1), unit = splat<W>(16384);
  const auto words = [&](W r, W g, W b) {
    const D l = (mulAddPairs(interleaveLo(r, g), rg) + mulAddPairs(interleaveLo(b, unit), bu)) >> 15;
    const D h = (mulAddPairs(interleaveHi(r, g), rg) + mulAddPairs(interleaveHi(b, unit), bu)) >> 15;
    return packSatBlocks<int16_t>(l, h);
  };
  const auto lo = [](B v) { return as<W>(interleaveLo(v, zero<B>())); };
  const auto hi = [](B v) { return as<W>(interleaveHi(v, zero<B>())); };
  intptr_t i = 0;
  for (; i + n <= width; i += n) {
    B c[Ch];
    if constexpr (Ch == 3) splitBytes3(s + 3 * i, c);
    else splitBytes4(s + 4 * i, c);
    store(d + i, packSatBlocks<uint8_t>(words(lo(c[0]), lo(c[1]), lo(c[2])), words(hi(c[0]), hi(c[1]), hi(c[2]))));
  }
  return i;
}

// A source that spans more than kFarSpan bytes comes from memory rather than a cache. Its rows go in
// pieces, each after a request for the piece's source lines kFarAhead bytes on: the second-level
// cache's own stream keeps too few lines in flight there; in a cache the requests only cost
// instructions, so smaller images go without. A prefetch never faults, so lines past the image are
// harmless.
constexpr int64_t kFarSpan = int64_t(8) << 20;
constexpr intptr_t kFarAhead = 4096;

#if defined(__AVX2__) && defined(__x86_64__)
// The AVX2 prefix of a 16u or 16s row in the 64-bit build, sixteen pixels a step, without widening loads
// or lane-crossing splits: each 32-bit lane of a plain load holds two elements, the low one taken by a
// mask and the high one by a shift, and the lanes are picked so that lane j of every channel's registers
// holds the same pixel (16s elements enter as their bits with the sign bit flipped, the value + 32768
// exactly). The sums and the rounding are gray16Vector's, lane for lane; only the results' lane order
// differs, and one shuffle a step puts it back. Returns the pixels done.
//
// Three channels: pixels 0 … 7 in the low 128-bit halves of three registers, 8 … 15 in the high, split
// three ways within the halves (the float rows' shuffles), give the even pixels' (R, G), then (B, the
// next pixel's R), then the odd pixels' (G, B): pixels 0, 2, 4, 6 and 1, 3, 5, 7 in the low halves. The
// sum is limited above only (a NaN kept) and packed with unsigned saturation: a sum below 0 or NaN gives
// a negative integer or 0x80000000, which the pack takes to 0, as the limits would (so in both layouts).
// Four channels: the (R, G) and (B, A) lanes of eight pixels picked from two loads within 128-bit blocks,
// in the pixel order 0, 1, 4, 5, 2, 3, 6, 7.
template <class T, int Ch>
intptr_t gray16Wide(const T* s, T* d, intptr_t width, const float (&w)[3]) {
  using simd::VF;
  using simd::VI;
  using simd::VU;
  constexpr bool sgn = static_cast<T>(-1) < 0;
  const VF top8 = simd::splat<VF>(65535.0f);
  const VI low = simd::splat<VI>(0xFFFF), flip = simd::splat<VI>(static_cast<int32_t>(0x80008000u));
  const auto codes = [&](VF r, VF g, VF b) {
    const VF sum = (r * w[0] + g * w[1]) + b * w[2];
    return simd::toInt32(simd::minOf(top8, sum));  // to 0 … 65535 by the pack
  };
  const auto hiHalf = [](VI v) { return simd::as<VI>(simd::as<VU>(v) >> 16); };
  intptr_t i = 0;
  if constexpr (Ch == 3) {
    for (; i + 16 <= width; i += 16) {
      const T* p = s + i * 3;
      VF v[3];
      for (int k = 0; k < 3; ++k)
        v[k] = __builtin_shufflevector(simd::load<lanes::F4>(p + 8 * k), simd::load<lanes::F4>(p + 24 + 8 * k), 0, 1, 2, 3, 4, 5, 6, 7);
      VF x8, y8, z8;
      lanes::splitGroup<3>(v, x8, y8, z8);
      VI x = simd::as<VI>(x8), y = simd::as<VI>(y8), z = simd::as<VI>(z8);
      if constexpr (sgn) x ^= flip, y ^= flip, z ^= flip;
      const VF e[3] = {simd::toFloat(x & low), simd::toFloat(hiHalf(x)), simd::toFloat(y & low)};
      const VF o[3] = {simd::toFloat(hiHalf(y)), simd::toFloat(z & low), simd::toFloat(hiHalf(z))};
      const simd::VU16 m = simd::packSatBlocks<uint16_t>(codes(e[0], e[1], e[2]), codes(o[0], o[1], o[2]));
      simd::VU16 out = __builtin_shufflevector(m, m, 0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
      if constexpr (sgn) out ^= static_cast<uint16_t>(0x8000);
      simd::store(d + i, out);
    }
  } else {
    for (; i + 16 <= width; i += 16) {
      VI q[2];
      for (int h = 0; h < 2; ++h) {
        const T* p = s + (i + 8 * h) * 4;
        // (Picked as float lanes: one shuffle instruction each, where the integer view took three.)
        const VF x = simd::load<VF>(p), y = simd::load<VF>(p + 16);
        VI rg = simd::as<VI>(__builtin_shufflevector(x, y, 0, 2, 8, 10, 4, 6, 12, 14));
        VI ba = simd::as<VI>(__builtin_shufflevector(x, y, 1, 3, 9, 11, 5, 7, 13, 15));
        if constexpr (sgn) rg ^= flip, ba ^= flip;
        q[h] = codes(simd::toFloat(rg & low), simd::toFloat(hiHalf(rg)), simd::toFloat(ba & low));
      }
      // Packed within 128-bit blocks, the pairs of pixels (0, 1), (4, 5), (8, 9), (12, 13) in the low
      // block and (2, 3), (6, 7), (10, 11), (14, 15) in the high one; a lane permutation orders them.
      const VI v = simd::as<VI>(simd::packSatBlocks<uint16_t>(q[0], q[1]));
      VI out = __builtin_shufflevector(v, v, 0, 4, 1, 5, 2, 6, 3, 7);
      if constexpr (sgn) out ^= flip;
      simd::store(d + i, out);
    }
  }
  return i;
}
#endif

#if !defined(__AVX2__) && defined(__SSE4_1__) && defined(__x86_64__)
// gray16Wide in 16-byte registers for the 64-bit SSE4.1 and AVX builds, eight pixels a step. Three
// channels: each channel's elements of four pixels gathered from two of the three loads by a word blend
// and widened to 32-bit lanes in pixel order by a byte pick (SSSE3), 12 operations for the six registers
// where a split of the 32-bit lanes by blends and rotations and then of their halves by masks and shifts
// took 14 and left the pixels to be reordered after the pack; in the AVX build the float work of both
// groups of four pixels goes in 32-byte registers. Four channels: the (R, G) and (B, A) lanes of four
// pixels picked from two loads.
//
// The sum is rounded and packed with unsigned saturation: a sum below 0 gives a negative integer or 0,
// which the pack takes to 0, and one above 65535 an integer the pack takes to 65535, as the limits
// would. Only a sum the conversion cannot hold needs the limit above first (a NaN kept there, whose
// 0x80000000 the pack takes to 0): with finite weights of magnitude at most 8192 (Bounded) every sum
// lies within 3 · 65535 · 8192 < 2^31 and is no NaN, and the limit is left out (in 16-byte registers
// two of the 33 vector operations of a three-channel step of 16u pixels, of the 31 of a four-channel
// one).
template <class T, int Ch, bool Bounded>
intptr_t gray16Rows(const T* s, T* d, intptr_t width, const float (&w)[3]) {
  using lanes::F4;
  using lanes::I4;
  using U4 = simd::Vec<uint32_t, 16>;
  constexpr bool sgn = static_cast<T>(-1) < 0;
  const F4 top = simd::splat<F4>(65535.0f);
  const I4 low = simd::splat<I4>(0xFFFF), flip = simd::splat<I4>(static_cast<int32_t>(0x80008000u));
  const auto codes = [&](F4 r, F4 g, F4 b) {
    const F4 sum = (r * w[0] + g * w[1]) + b * w[2];
    if constexpr (Bounded) return simd::toInt32(sum);
    else return simd::toInt32(simd::minOf(top, sum));
  };
  const auto hiHalf = [](I4 v) { return simd::as<I4>(simd::as<U4>(v) >> 16); };
  intptr_t i = 0;
  if constexpr (Ch == 3) {
    using W8 = simd::Vec<uint16_t, 16>;
    // Byte picks: lane j of channel c's register for pixel 4g + j takes word (3 · (4g + j) + c) mod 8 of
    // its blend, zero-extended (an index byte of 0x80 gives 0).
    alignas(16) static constexpr uint8_t kPick[6][16] = {
        {0, 1, 128, 128, 6, 7, 128, 128, 12, 13, 128, 128, 2, 3, 128, 128},    // g = 0: R
        {2, 3, 128, 128, 8, 9, 128, 128, 14, 15, 128, 128, 4, 5, 128, 128},    //        G
        {4, 5, 128, 128, 10, 11, 128, 128, 0, 1, 128, 128, 6, 7, 128, 128},    //        B
        {8, 9, 128, 128, 14, 15, 128, 128, 4, 5, 128, 128, 10, 11, 128, 128},  // g = 1: R
        {10, 11, 128, 128, 0, 1, 128, 128, 6, 7, 128, 128, 12, 13, 128, 128},  //        G
        {12, 13, 128, 128, 2, 3, 128, 128, 8, 9, 128, 128, 14, 15, 128, 128}}; //        B
#if defined(__AVX__)
    using Lane = I4;  // widened to float after joining the two groups (below)
    const auto lane = [&](W8 v, int k) { return simd::as<I4>(simd::shuffleBytes(v, kPick[k])); };
#else
    using Lane = F4;
    const auto lane = [&](W8 v, int k) { return simd::toFloat(simd::as<I4>(simd::shuffleBytes(v, kPick[k]))); };
#endif
    for (; i + 8 <= width; i += 8) {
      const T* p = s + i * 3;
      W8 v0 = simd::load<W8>(p), v1 = simd::load<W8>(p + 8), v2 = simd::load<W8>(p + 16);
      if constexpr (sgn) v0 ^= 0x8000, v1 ^= 0x8000, v2 ^= 0x8000;
      // Pixels 0 … 3 lie in v0 and v1, 4 … 7 in v1 and v2. One word blend a channel and group gathers the
      // group's four elements of that channel (each at a word of its own), and one byte pick puts them in
      // pixel order, widened to 32-bit lanes: two operations a register, the results in pixel order.
      const Lane e[3] = {lane(__builtin_shufflevector(v0, v1, 0, 9, 2, 3, 4, 5, 6, 7), 0),
                         lane(__builtin_shufflevector(v0, v1, 0, 1, 10, 3, 4, 5, 6, 7), 1),
                         lane(__builtin_shufflevector(v0, v1, 8, 1, 2, 11, 4, 5, 6, 7), 2)};
      const Lane o[3] = {lane(__builtin_shufflevector(v1, v2, 0, 1, 10, 3, 4, 13, 6, 7), 3),
                         lane(__builtin_shufflevector(v1, v2, 8, 1, 2, 11, 4, 5, 14, 7), 4),
                         lane(__builtin_shufflevector(v1, v2, 0, 9, 2, 3, 12, 5, 6, 15), 5)};
#if defined(__AVX__)
      // With AVX the float work of both groups in one 32-byte register a channel, the same operations
      // lane for lane: nine, and four joins and splits, where the two groups took eighteen.
      using F8 = simd::Vec<float, 32>;
      const auto both = [](I4 a, I4 b) {
        const __m256i j = _mm256_insertf128_si256(_mm256_castsi128_si256(simd::nat(a)), simd::nat(b), 1);
        return simd::toFloat(simd::fromNat<simd::Vec<int32_t, 32>>(j));
      };
      F8 sum = (both(e[0], o[0]) * w[0] + both(e[1], o[1]) * w[1]) + both(e[2], o[2]) * w[2];
      if constexpr (!Bounded) sum = simd::minOf(simd::splat<F8>(65535.0f), sum);
      const __m256i c = simd::nat(simd::toInt32(sum));
      auto out = simd::packSat<uint16_t>(simd::fromNat<I4>(_mm256_castsi256_si128(c)),
                                         simd::fromNat<I4>(_mm256_extractf128_si256(c, 1)));
#else
      auto out = simd::packSat<uint16_t>(codes(e[0], e[1], e[2]), codes(o[0], o[1], o[2]));
#endif
      if constexpr (sgn) out ^= static_cast<uint16_t>(0x8000);  // n - 32768 for n in 0 … 65535
      simd::store(d + i, out);
    }
  } else {
    for (; i + 8 <= width; i += 8) {
      I4 q[2];
      for (int h = 0; h < 2; ++h) {
        const T* p = s + (i + 4 * h) * 4;
        const F4 x = simd::load<F4>(p), y = simd::load<F4>(p + 8);  // float lanes: see the AVX2 form
        I4 rg = simd::as<I4>(__builtin_shufflevector(x, y, 0, 2, 4, 6));
        I4 ba = simd::as<I4>(__builtin_shufflevector(x, y, 1, 3, 5, 7));
        if constexpr (sgn) rg ^= flip, ba ^= flip;
        q[h] = codes(simd::toFloat(rg & low), simd::toFloat(hiHalf(rg)), simd::toFloat(ba & low));
      }
      auto out = simd::packSat<uint16_t>(q[0], q[1]);
      if constexpr (sgn) out ^= static_cast<uint16_t>(0x8000);
      simd::store(d + i, out);
    }
  }
  return i;
}
#endif

// The vector prefix of a 16u or 16s row: two groups of four pixels widened to float (with the 16s
// offset) and split into channels, summed in the per-pixel order, limited to 0 … 65535 (NaN to 0) by
// the same comparisons, rounded in the current mode, and stored eight at a time. Returns the pixels
// done; the per-pixel form takes the rest.
template <class T, int Ch>
intptr_t gray16Vector(const T* s, T* d, intptr_t width, const float (&w)[3]) {
  using lanes::F4;
  constexpr int32_t off = static_cast<T>(-1) < 0 ? 32768 : 0;
  const F4 top = simd::splat<F4>(65535.0f);
  intptr_t i = 0;
#if defined(__AVX2__)
  if constexpr (lanes::kBlock == 8) {
    // Eight pixels widened to Ch registers of eight floats and split into channels (lanes.h).
    using simd::VF;
    const VF top8 = simd::splat<VF>(65535.0f);
#if defined(__x86_64__)
    i = gray16Wide<T, Ch>(s, d, width, w);
#endif
    for (; i + 8 <= width; i += 8) {
      VF e[Ch], c[3];
      for (int k = 0; k < Ch; ++k) {
        e[k] = simd::toFloat(simd::loadWiden<simd::VI, T>(s + i * Ch + 8 * k));
        if (off != 0) e[k] += 32768.0f;
      }
      if constexpr (Ch == 3) lanes::split3x8(e[0], e[1], e[2], c);
      else lanes::split4x8(e[0], e[1], e[2], e[3], c);
      const VF sum = (c[0] * w[0] + c[1] * w[1]) + c[2] * w[2];
      simd::storeNarrowSat<T, off == 0>(d + i, simd::Pack<simd::VI, 1>{{simd::toInt32(simd::minOf(simd::maxOf(sum, VF{}), top8)) - off}});
    }
    return i;
  }
#endif
  for (; i + 8 <= width; i += 8) {
    F4 c[2][3];
    lanes::gather16<T, Ch>(s + i * Ch, c);
    simd::Pack<lanes::I4, 2> codes;
    for (int g = 0; g < 2; ++g) {
      const F4 sum = (c[g][0] * w[0] + c[g][1] * w[1]) + c[g][2] * w[2];
      codes.v[g] = simd::toInt32(simd::minOf(simd::maxOf(sum, F4{}), top)) - off;
    }
    simd::storeNarrowSat<T, off == 0>(d + i, codes);
  }
  return i;
}

template <class T, int Ch>
StatusCode gray16(const T* s, int32_t ss, T* d, int32_t ds, Size2D roi, const float* c) {
  Gray16<T> px;
  memcpy(px.w, c ? c : kGray32f, sizeof px.w);
  const StatusCode st = checkFrame(s, d, roi);
  if (st != StatusOk) return st;
  const intptr_t sd = rowDistance<T>(ss), dd = rowDistance<T>(ds);
#if !defined(__AVX2__) && defined(__SSE4_1__) && defined(__x86_64__)
  // The form chosen once a call, so that each keeps its constants in registers across the rows. A far
  // source goes in pieces of 128 pixels (whole steps: the pixels and their bits are the whole row's);
  // at 1080p a call then takes 0.70-0.78 of the time in three channels, 0.62-0.73 in four.
  constexpr intptr_t piece = 128;
  const auto prefetchAhead = [](const T* p) {
    // As an address: the lines ahead may lie past the caller's array.
    const uintptr_t ahead = reinterpret_cast<uintptr_t>(p) + kFarAhead;
    for (intptr_t o = 0; o < piece * Ch * intptr_t(sizeof(T)); o += 64)
      __builtin_prefetch(reinterpret_cast<const void*>(ahead + uintptr_t(o)));
  };
  const bool far = (ss < 0 ? -int64_t(ss) : int64_t(ss)) * roi.height > kFarSpan;
  const auto rows = [&](auto vectorPrefix) {
    const auto rest = [&](intptr_t from) {
      const intptr_t done = from + vectorPrefix(s + from * Ch, d + from, roi.width - from, px.w);
      rowKernel(s + done * Ch, d + done, roi.width - done, Ch, 1, px);
    };
    if (!far) {
      for (int32_t y = 0; y < roi.height; ++y, s = advance(s, sd), d = advance(d, dd)) rest(0);
      return;
    }
    for (int32_t y = 0; y < roi.height; ++y, s = advance(s, sd), d = advance(d, dd)) {
      intptr_t i = 0;
      for (; i + piece <= roi.width; i += piece) {
        prefetchAhead(s + i * Ch);
        vectorPrefix(s + i * Ch, d + i, piece, px.w);
      }
      rest(i);
    }
  };
  const auto bounded = [](float w) { return w >= -8192.0f && w <= 8192.0f; };  // false for a NaN
  if (bounded(px.w[0]) && bounded(px.w[1]) && bounded(px.w[2]))
    rows([](const T* a, T* b, intptr_t n, const float (&w)[3]) { return gray16Rows<T, Ch, true>(a, b, n, w); });
  else
    rows([](const T* a, T* b, intptr_t n, const float (&w)[3]) { return gray16Rows<T, Ch, false>(a, b, n, w); });
#else
  for (int32_t y = 0; y < roi.height; ++y, s = advance(s, sd), d = advance(d, dd)) {
    const intptr_t done = gray16Vector<T, Ch>(s, d, roi.width, px.w);
    rowKernel(s + done * Ch, d + done, roi.width - done, Ch, 1, px);
  }
#endif
  return StatusOk;
}

template <int Ch>
StatusCode gray8u(const uint8_t* s, int32_t ss, uint8_t* d, int32_t ds, Size2D roi, const float* c) {
  Gray8u px{{9798, 19235, 3736}};
  if (c)
    for (int k = 0; k < 3; ++k) px.w[k] = fixedWord(c[k]);
  const StatusCode st = checkFrame(s, d, roi);
  if (st != StatusOk) return st;
  const bool vector = px.w[0] < 32768 && px.w[1] < 32768 && px.w[2] < 32768;
  for (int32_t y = 0; y < roi.height; ++y, s = advance(s, ss), d = advance(d, ds)) {
    const intptr_t done = vector ? gray8uVector<Ch>(s, d, roi.width, px.w) : 0;
    rowKernel(s + done * Ch, d + done, roi.width - done, Ch, 1, px);
  }
  return StatusOk;
}

#if defined(__AVX2__)
// The gray of eight four-channel pixels at p, each lane the per-pixel form's sum: the channels stay in the
// in-lane transposition's lane order (pixels 0, 2, 4, 6, 1, 3, 5, 7) and one permutation of the sums puts
// them in pixel order, where splitting into channel registers took three. The operands in the order the
// plain loop's compiled code has them (each product with the weight first), which decides which NaN
// survives where two meet.
inline simd::VF gray32fBlock4(const float* p, const float (&w)[3]) {
  using simd::VF, simd::addKeepingFirstNaN, simd::mulKeepingFirstNaN, simd::splat;
  VF r, g, bl;
  lanes::split4x8InLanes(simd::load<VF>(p), simd::load<VF>(p + 8), simd::load<VF>(p + 16), simd::load<VF>(p + 24), r, g, bl);
  const VF rg = addKeepingFirstNaN(mulKeepingFirstNaN(splat<VF>(w[0]), r), mulKeepingFirstNaN(splat<VF>(w[1]), g));
  const VF y = addKeepingFirstNaN(rg, mulKeepingFirstNaN(splat<VF>(w[2]), bl));
  return __builtin_shufflevector(y, y, 0, 4, 1, 5, 2, 6, 3, 7);
}
#endif

#if defined(__AVX2__)
// The gray of eight three-channel pixels at p, the operands in the order the plain loop's compiled code
// has them in that build (each product with the channel first; green's product first in the first sum,
// which then comes first in the second), which decides which NaN survives where two meet.
inline simd::VF gray32fBlock3x8(const float* p, simd::VF w0, simd::VF w1, simd::VF w2) {
  using simd::VF, simd::addKeepingFirstNaN, simd::mulKeepingFirstNaN;
  // Pixels 0 … 3 in the low halves, 4 … 7 in the high, split within the halves as gather32f does; each
  // high half a broadcast load blended in, which leaves the shuffle pipes to the split.
  VF v[3], in[3];
  for (int k = 0; k < 3; ++k)
    v[k] = simd::fromNat<VF>(_mm256_blend_ps(_mm256_castps128_ps256(_mm_loadu_ps(p + 4 * k)),
                                             _mm256_broadcast_ps(reinterpret_cast<const __m128*>(p + 12 + 4 * k)), 0xF0));
  lanes::splitGroup<3>(v, in[0], in[1], in[2]);
  const VF gr = addKeepingFirstNaN(mulKeepingFirstNaN(in[1], w1), mulKeepingFirstNaN(in[0], w0));
  return addKeepingFirstNaN(gr, mulKeepingFirstNaN(in[2], w2));
}
#endif

#if defined(__AVX2__)
// The rest of a three-channel row after its blocks (fewer than eight pixels at s, d), with the paths and
// operand orders of the plain rest loop's compiled code in that build, which decide which NaN survives
// where two meet: four pixels a register (each product with the channel first, red's product first)
// where there are four and source and destination do not overlap, then each pixel alone (each product
// with the weight first; red's product first in the first pixel after the register, green's in the
// others and wherever no register was taken).
inline void gray32fRest3(const float* s, float* d, intptr_t rest, const float (&w)[3]) {
  using simd::addKeepingFirstNaN, simd::mulKeepingFirstNaN;
  const auto one = [&](const float* p, bool redFirst) {
    const float r = mulKeepingFirstNaN(w[0], p[0]), g = mulKeepingFirstNaN(w[1], p[1]);
    return addKeepingFirstNaN(redFirst ? addKeepingFirstNaN(r, g) : addKeepingFirstNaN(g, r), mulKeepingFirstNaN(w[2], p[2]));
  };
  const uintptr_t s0 = reinterpret_cast<uintptr_t>(s), d0 = reinterpret_cast<uintptr_t>(d);
  const bool apart = s0 >= reinterpret_cast<uintptr_t>(d + rest) || d0 >= reinterpret_cast<uintptr_t>(s + 3 * rest);
  intptr_t i = 0;
  if (rest >= 4 && apart) {
    using lanes::F4;
    const F4 r = {s[0], s[3], s[6], s[9]}, g = {s[1], s[4], s[7], s[10]}, b = {s[2], s[5], s[8], s[11]};
    const F4 rg = addKeepingFirstNaN(mulKeepingFirstNaN(r, simd::splat<F4>(w[0])), mulKeepingFirstNaN(g, simd::splat<F4>(w[1])));
    simd::store(d, addKeepingFirstNaN(rg, mulKeepingFirstNaN(b, simd::splat<F4>(w[2]))));
    i = 4;
    if (i < rest) {
      d[i] = one(s + 3 * i, true);
      ++i;
    }
  }
  for (; i < rest; ++i) d[i] = one(s + 3 * i, false);
}
#endif

#if defined(__SSE4_1__) && !defined(__AVX__)
// The gray of four four-channel pixels at p (16-byte registers with SSE4.1, no AVX), the operands in the
// order the plain loop's compiled code has them in that build (each product with the channel first; red's
// product first in the first sum, blue's first in the second), which decides which NaN survives where two
// meet.
inline simd::VF gray32fBlock4x4(const float* p, simd::VF w0, simd::VF w1, simd::VF w2) {
  using simd::VF, simd::addKeepingFirstNaN, simd::mulKeepingFirstNaN, simd::fromNat;
  const __m128 a = _mm_loadu_ps(p), b = _mm_loadu_ps(p + 4), c = _mm_loadu_ps(p + 8), d = _mm_loadu_ps(p + 12);
  const __m128 lo0 = _mm_unpacklo_ps(a, b), lo1 = _mm_unpacklo_ps(c, d), hi0 = _mm_unpackhi_ps(a, b),
               hi1 = _mm_unpackhi_ps(c, d);
  const VF r = fromNat<VF>(_mm_movelh_ps(lo0, lo1)), g = fromNat<VF>(_mm_movehl_ps(lo1, lo0)),
           bl = fromNat<VF>(_mm_movelh_ps(hi0, hi1));
  const VF rg = addKeepingFirstNaN(mulKeepingFirstNaN(r, w0), mulKeepingFirstNaN(g, w1));
  return addKeepingFirstNaN(mulKeepingFirstNaN(bl, w2), rg);
}
#endif

// 32f rows: blocks of pixels split into channel lanes and summed as the per-pixel form does; the
// per-pixel form takes the rest of the row. Neither inlined nor cloned: whole images and the pieces of
// gray32fEntry's rows run this one compiled body.
template <int Ch>
[[gnu::noinline, gnu::noclone]] StatusCode gray32f(const float* s, int32_t ss, float* d, int32_t ds, Size2D roi,
                                                   const float* c) {
  Gray32f px;
  memcpy(px.w, c ? c : kGray32f, sizeof px.w);
  const StatusCode st = checkFrame(s, d, roi);
  if (st != StatusOk) return st;
  const intptr_t sd = rowDistance<float>(ss), dd = rowDistance<float>(ds);
  constexpr intptr_t n = lanes::kBlock;
  for (int32_t y = 0; y < roi.height; ++y, s = advance(s, sd), d = advance(d, dd)) {
    intptr_t i = 0;
#if defined(__SSE4_1__) && !defined(__AVX__)
    if constexpr (Ch == 4 && n == 4 && sizeof(void*) == 8) {
      // Two blocks a step (the 64-bit builds, with the registers for it): the loop's own instructions
      // were a sixth of its body.
      const simd::VF w0 = simd::splat<simd::VF>(px.w[0]), w1 = simd::splat<simd::VF>(px.w[1]),
                     w2 = simd::splat<simd::VF>(px.w[2]);
      for (; i + 2 * n <= roi.width; i += 2 * n) {
        simd::store(d + i, gray32fBlock4x4(s + i * Ch, w0, w1, w2));
        simd::store(d + i + n, gray32fBlock4x4(s + (i + n) * Ch, w0, w1, w2));
      }
      if (i + n <= roi.width) {
        simd::store(d + i, gray32fBlock4x4(s + i * Ch, w0, w1, w2));
        i += n;
      }
    }
#endif
#if defined(__AVX2__)
    if constexpr (Ch == 3 && n == 8 && sizeof(void*) == 8) {
      // Two blocks a step (the 64-bit build, with the registers for it): the loop's own instructions
      // were a sixth of one block's body.
      const simd::VF w0 = simd::splat<simd::VF>(px.w[0]), w1 = simd::splat<simd::VF>(px.w[1]),
                     w2 = simd::splat<simd::VF>(px.w[2]);
      for (; i + 2 * n <= roi.width; i += 2 * n) {
        simd::store(d + i, gray32fBlock3x8(s + i * Ch, w0, w1, w2));
        simd::store(d + i + n, gray32fBlock3x8(s + (i + n) * Ch, w0, w1, w2));
      }
      if (i + n <= roi.width) {
        simd::store(d + i, gray32fBlock3x8(s + i * Ch, w0, w1, w2));
        i += n;
      }
      gray32fRest3(s + i * Ch, d + i, roi.width - i, px.w);
      continue;
    }
#endif
    for (; i + n <= roi.width; i += n) {
#if defined(__AVX2__)
      if constexpr (Ch == 4 && n == 8) {
        simd::store(d + i, gray32fBlock4(s + i * Ch, px.w));
        continue;
      }
#endif
      simd::VF in[3];
      lanes::gather32f<Ch>(s + i * Ch, in);
      simd::store(d + i, (in[0] * px.w[0] + in[1] * px.w[1]) + in[2] * px.w[2]);
    }
    rowKernel(s + i * Ch, d + i, roi.width - i, Ch, 1, px);
  }
  return StatusOk;
}

// A 32f source past kFarSpan: its rows go in pieces of kFarPiece pixels, each after a request for the
// piece's source lines kFarAhead bytes on (a 1080p three-channel image took 0.65 against 0.48 ns a pixel
// without, four channels 1.03 against 0.86). Each piece is a one-row call of gray32f, whose blocks and
// rest of row are then those of the whole row (pieces of whole blocks, the rest in the last), and so are
// the bits: the operand orders that the compiler picks there (in the blocks, and in its own vector loops
// for the rest of a row) decide which of two NaNs survives.
constexpr int32_t kFarPiece = 16 * lanes::kBlock;
template <int Ch>
StatusCode gray32fEntry(const float* s, int32_t ss, float* d, int32_t ds, Size2D roi, const float* c) {
  const int64_t span = (ss < 0 ? -int64_t(ss) : int64_t(ss)) * roi.height;
  if (span <= kFarSpan || !s || !d || roi.width < 1) {
    // Rows end to end on both sides: one run, where every pixel takes the steps of two blocks that it takes
    // in its own row (the rest of a row may keep another of two NaNs). 640 x 480 without AVX: 1.04-1.05
    // times as fast (with AVX2 alike).
    const uint64_t w = static_cast<uint64_t>(roi.width);
    if (s && d && roi.width > 0 && w % (2 * lanes::kBlock) == 0 && w * static_cast<uint64_t>(roi.height) <= INT32_MAX &&
        image::oneRun(reinterpret_cast<const uint8_t*>(s), ss, 4 * Ch * w, reinterpret_cast<const uint8_t*>(d), ds,
                      4 * w, roi.height))
      roi = Size2D{roi.width * roi.height, 1};
    return gray32f<Ch>(s, ss, d, ds, roi, c);
  }
  const intptr_t sd = rowDistance<float>(ss), dd = rowDistance<float>(ds);
  for (int32_t y = 0; y < roi.height; ++y, s = advance(s, sd), d = advance(d, dd))
    for (int32_t i = 0; i < roi.width; i += kFarPiece) {
      // As an address: the lines ahead may lie past the caller's array.
      const uintptr_t ahead = reinterpret_cast<uintptr_t>(s + intptr_t(i) * Ch) + kFarAhead;
      for (int32_t o = 0; o < kFarPiece * Ch * int32_t(sizeof(float)); o += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(ahead + uintptr_t(o)));
      const int32_t w = roi.width - i < kFarPiece ? roi.width - i : kFarPiece;
      gray32f<Ch>(s + intptr_t(i) * Ch, ss, d + i, ds, {w, 1}, c);
    }
  return StatusOk;
}

// The vector prefix of a row of four-channel spreading, a 16-byte register of gray elements at a time:
// interleaved with themselves and with alpha at the element's width, then the two at twice the width,
// which gives (g, g, g, alpha) per pixel. Returns the pixels done.
template <class T>
int32_t spreadWithAlpha(const T* s, T* d, int32_t width, T alpha) {
  using V = simd::Vec<T, 16>;
  using W = std::conditional_t<sizeof(T) == 1, uint16_t, std::conditional_t<sizeof(T) == 2, uint32_t, uint64_t>>;
  using VW = simd::Vec<W, 16>;
  constexpr int32_t n = 16 / sizeof(T);
  const V a = simd::splat<V>(alpha);
  int32_t i = 0;
  for (; i + n <= width; i += n) {
    const V g = simd::load<V>(s + i);
    const VW gl = simd::as<VW>(simd::interleaveLo(g, g)), gh = simd::as<VW>(simd::interleaveHi(g, g));
    const VW al = simd::as<VW>(simd::interleaveLo(g, a)), ah = simd::as<VW>(simd::interleaveHi(g, a));
    T* q = d + static_cast<intptr_t>(i) * 4;
    simd::store(q, simd::interleaveLo(gl, al));
    simd::store(q + n, simd::interleaveHi(gl, al));
    simd::store(q + 2 * n, simd::interleaveLo(gh, ah));
    simd::store(q + 3 * n, simd::interleaveHi(gh, ah));
  }
  return i;
}

// The same for bytes, a whole register of the build at a time (simd::joinBytes4): with 32-byte registers
// half the stores of the 16-byte form, each store one block exchange of two unpacked registers. Returns
// the pixels done.
inline int32_t spreadBytesWithAlpha(const uint8_t* s, uint8_t* d, int32_t width, uint8_t alpha) {
  constexpr int32_t n = sizeof(simd::VU8);
  const simd::VU8 a = simd::splat<simd::VU8>(alpha);
  int32_t i = 0;
  for (; i + n <= width; i += n) {
    const simd::VU8 g = simd::load<simd::VU8>(s + i);
    simd::joinBytes4(d + static_cast<intptr_t>(i) * 4, g, g, g, a);
  }
  return i;
}

// The same for bytes in 16-byte registers: each store one shuffle of the gray bytes (pixel k of the store
// its byte 4j + k in channels 0-2, nothing in channel 3) with alpha in channel 3. Returns the pixels done.
inline int32_t spreadBytesWithAlpha16(const uint8_t* s, uint8_t* d, int32_t width, uint8_t alpha) {
  using V = simd::Vec<uint8_t, 16>;
  static constexpr uint8_t kSpread[4][16] = {{0, 0, 0, 0x80, 1, 1, 1, 0x80, 2, 2, 2, 0x80, 3, 3, 3, 0x80},
                                              {4, 4, 4, 0x80, 5, 5, 5, 0x80, 6, 6, 6, 0x80, 7, 7, 7, 0x80},
                                              {8, 8, 8, 0x80, 9, 9, 9, 0x80, 10, 10, 10, 0x80, 11, 11, 11, 0x80},
                                              {12, 12, 12, 0x80, 13, 13, 13, 0x80, 14, 14, 14, 0x80, 15, 15, 15, 0x80}};
  const V a = simd::as<V>(simd::splat<simd::Vec<uint32_t, 16>>(uint32_t{alpha} << 24));
  int32_t i = 0;
  for (; i + 16 <= width; i += 16) {
    const V g = simd::load<V>(s + i);
    uint8_t* q = d + static_cast<intptr_t>(i) * 4;
    for (int j = 0; j < 4; ++j) simd::store(q + 16 * j, simd::shuffleBytes(g, kSpread[j]) | a);
  }
  return i;
}

// Gray to colour: channels 0 to 2 take the gray element as bits (NaN payloads survive); a four-channel
// destination takes alpha in channel 3. Steps in bytes for every type.
template <class E, int Ch>
StatusCode grayToColor(const E* se, int32_t ss, E* de, int32_t ds, Size2D roi, E alphaValue) {
  // Moved as unsigned words of the element's size, so no float load can touch a NaN's bits.
  using T = std::conditional_t<sizeof(E) == 1, uint8_t, std::conditional_t<sizeof(E) == 2, uint16_t, uint32_t>>;
  const T* s = reinterpret_cast<const T*>(se);
  T* d = reinterpret_cast<T*>(de);
  T alpha;
  memcpy(&alpha, &alphaValue, sizeof alpha);
  const StatusCode st = checkFrame(s, d, roi);
  if (st != StatusOk) return st;
  for (int32_t y = 0; y < roi.height; ++y, s = advance(s, ss), d = advance(d, ds)) {
    int32_t i = 0;
    if constexpr (Ch == 4) {
      // Bytes in 32-byte registers in the 64-bit AVX2 build: a 64 x 64 call takes 0.82 of the 16-byte
      // interleaves' time, a 4096-pixel row 0.66, a 640 x 480 image 0.92-0.95. The other builds take one
      // shuffle a 16-byte store (SSE4.2 against OpenCV on 640 x 480 and 1080p 1.29-1.40, where the
      // interleaves read 0.88-0.99); the 32-bit AVX2 build has not been timed with the wider form.
      if constexpr (sizeof(T) == 1 && sizeof(simd::VU8) == 32 && sizeof(void*) == 8)
        i = spreadBytesWithAlpha(s, d, roi.width, alpha);
      else if constexpr (sizeof(T) == 1)
        i = spreadBytesWithAlpha16(s, d, roi.width, alpha);
      else
        i = spreadWithAlpha(s, d, roi.width, alpha);
    } else if constexpr (sizeof(T) == 1) {
      constexpr int32_t n = sizeof(simd::VU8);
      for (; i + n <= roi.width; i += n) {
        const simd::VU8 g = simd::load<simd::VU8>(s + i);
        simd::spreadBytes3(d + static_cast<intptr_t>(i) * 3, g);
      }
    }
    T* q = d + static_cast<intptr_t>(i) * Ch;
    for (; i < roi.width; ++i, q += Ch) {
      q[0] = q[1] = q[2] = s[i];
      if (Ch == 4) q[3] = alpha;
    }
  }
  return StatusOk;
}

}  // namespace
}  // namespace color
WYQ_NS_END

using namespace wyq::WYQ_CODE::color;

#define WYQ_GRAY_8U(L, CH)                                                                                    \
  extern "C" StatusCode WYQ_FN(wyqiRGBToGray_8u_##L)(const Wyq8u* s, int32_t ss, Wyq8u* d, int32_t ds,      \
                                                     Size2D r) {                                            \
    return gray8u<CH>(s, ss, d, ds, r, nullptr);                                                            \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(wyqiRGBToGray_8u_##L);                                                                \
  extern "C" StatusCode WYQ_FN(wyqiColorToGray_8u_##L)(const Wyq8u* s, int32_t ss, Wyq8u* d, int32_t ds,    \
                                                       Size2D r, const Wyq32f c[3]) {                       \
    return gray8u<CH>(s, ss, d, ds, r, c);                                                                  \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(wyqiColorToGray_8u_##L);
WYQ_GRAY_8U(C3C1R, 3)
WYQ_GRAY_8U(AC4C1R, 4)

#define WYQ_GRAY_F(T, FN, L)                                                                                  \
  extern "C" StatusCode WYQ_FN(wyqiRGBToGray_##T##_##L)(const Wyq##T* s, int32_t ss, Wyq##T* d, int32_t ds, \
                                                        Size2D r) {                                         \
    return FN(s, ss, d, ds, r, nullptr);                                                                    \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(wyqiRGBToGray_##T##_##L);                                                             \
  extern "C" StatusCode WYQ_FN(wyqiColorToGray_##T##_##L)(const Wyq##T* s, int32_t ss, Wyq##T* d,           \
                                                          int32_t ds, Size2D r, const Wyq32f c[3]) {        \
    return FN(s, ss, d, ds, r, c);                                                                          \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(wyqiColorToGray_##T##_##L);
WYQ_GRAY_F(16u, (gray16<Wyq16u, 3>), C3C1R)
WYQ_GRAY_F(16u, (gray16<Wyq16u, 4>), AC4C1R)
WYQ_GRAY_F(16s, (gray16<Wyq16s, 3>), C3C1R)
WYQ_GRAY_F(16s, (gray16<Wyq16s, 4>), AC4C1R)
WYQ_GRAY_F(32f, (gray32fEntry<3>), C3C1R)
WYQ_GRAY_F(32f, (gray32fEntry<4>), AC4C1R)

// 64f: byte steps (a double row distance in bytes equals its element count times 8 only for multiples
// of 8; the rows advance by the steps as given).
#define WYQ_GRAY_64F(L, CH)                                                                                   \
  extern "C" StatusCode WYQ_FN(wyqiColorToGray_64f_##L)(const Wyq64f* s, int32_t ss, Wyq64f* d, int32_t ds, \
                                                        Size2D r, const Wyq64f c[3]) {                      \
    const StatusCode st = checkFrame(s, d, r);                                                              \
    if (st != StatusOk) return st;                                                                          \
    Gray64f px;                                                                                             \
    memcpy(px.w, c ? c : kGray64f, sizeof px.w);                                                            \
    rowLoop(s, ss, d, ds, r, CH, 1, px);                                                                    \
    return StatusOk;                                                                                        \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(wyqiColorToGray_64f_##L);
WYQ_GRAY_64F(C3C1R, 3)
WYQ_GRAY_64F(AC4C1R, 4)

#define WYQ_SPREAD(T)                                                                                         \
  extern "C" StatusCode WYQ_FN(wyqiGrayToRGB_##T##_C1C3R)(const Wyq##T* s, int32_t ss, Wyq##T* d,           \
                                                          int32_t ds, Size2D r) {                           \
    return grayToColor<Wyq##T, 3>(s, ss, d, ds, r, Wyq##T{});                                               \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(wyqiGrayToRGB_##T##_C1C3R);                                                           \
  extern "C" StatusCode WYQ_FN(wyqiGrayToRGB_##T##_C1C4R)(const Wyq##T* s, int32_t ss, Wyq##T* d,           \
                                                          int32_t ds, Size2D r, Wyq##T a) {                 \
    return grayToColor<Wyq##T, 4>(s, ss, d, ds, r, a);                                                      \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(wyqiGrayToRGB_##T##_C1C4R);
WYQ_SPREAD(8u)
WYQ_SPREAD(16u)
WYQ_SPREAD(32f)
