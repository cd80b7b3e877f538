// Column passes of the integer pipelines, one channel (the three-channel pipelines pass 3 x width): output
// row y, column x from x_j = ppSrc[y + j][x], j < n.
//
// 16s to 8u, 8s and 16s: weights w_j = fl(fl(k_j) r), r = fl(1 / fl(divisor)), terms t_j = fl(w_j x_j);
// 3 taps: (t0 + t1) + t2, except that with k0 == k2 the rows after the first take w1 x1 + w0 (x0 + x2)
// (the integer sum exact); 5 taps: (t2 + t3) + (t4 + (t0 + t1)); any other size: tap order. Then converted
// to an integer in the caller's rounding mode (to nearest, ties to even, as the library runs) and saturated
// to the destination type, in the vector steps and the columns after them alike.
// 16u: S = sum k_j x_j exact in 64 bits, fl(fl(S) r), clamped to 0 .. 65535, truncated; a negative
// divisor gives zeros.
// Low 16s: S reduced modulo 2^16, times r14, shifted right by 14, saturated (pipeline.h); the symmetric
// 5-tap kernel with divisor 16 on three rows or more goes to shift kernels chosen by alignment and size,
// which give the same values (S >> 4, r14 being 1024).
#include "vision/pipeline/pipeline.h"
#include "vision/pipeline/vec.h"

WYQ_NS_BEGIN
namespace pipeline {
namespace {

template <class S>
inline S src(const S* const* pp, int64_t row, int64_t x) {
  return ld<S>(bytes(pp[row]) + x * static_cast<int64_t>(sizeof(S)));
}
template <class D>
inline uint8_t* dstRow(D* pDst, int32_t dstStep, int32_t y) {
  return bytes(pDst) + static_cast<intptr_t>(y) * dstStep * static_cast<intptr_t>(sizeof(D));
}

// Several output rows per pass over the columns: a source row's elements are converted once and go into
// every output row of the block whose window holds them, output row o taking source row i as its term
// j = i - o. Each output still adds its terms in its own order, so it is the one-row value:
//   Five (5 taps): a = t0, a + t1, c = t2, c + t3, t4 + a, then c + a: (t2 + t3) + (t4 + (t0 + t1));
//   otherwise tap order: t0, + t1, + t2, ...
// A step is one register of int32 lanes of consecutive elements, widened in order; the columns after the
// last whole step go one by one in the same order (no overlapping step: a destination row may be the top
// source row of its own window, which an overlapping step would read after writing it).
constexpr int kColLanes = vec::kW / 4;
constexpr int kColRows = 4;

WYQ_SIMD_INLINE vec::VF column16(const uint8_t* p) { return simd::toFloat(simd::loadWiden<vec::V32, int16_t>(p)); }

// Output rows y .. y + R - 1 from source rows s[0 .. N + R - 2] (N = K, or n when K is 0), weights w.
template <class D, int Lo, int Hi, int K, bool Five, int R, bool Narrow>
void weightedRows(const uint8_t* const* s, uint8_t* const* d, int32_t width, const float* w, int32_t n) {
  const int32_t N = K ? K : n;
  int64_t x0 = 0;
  for (; x0 + kColLanes <= width; x0 += kColLanes) {
    vec::VF a[R], c[R];
    for (int o = 0; o < R; ++o) a[o] = c[o] = simd::zero<vec::VF>();  // set again at taps 0 and 2
#pragma GCC unroll 16
    for (int32_t i = 0; i < N + R - 1; ++i) {
      const vec::VF v = column16(s[i] + x0 * 2);
#pragma GCC unroll 8
      for (int o = 0; o < R; ++o) {
        const int32_t j = i - o;
        if (j < 0 || j >= N) continue;
        const vec::VF t = v * simd::splat<vec::VF>(w[j]);
        if (Five && (j == 2 || j == 3)) c[o] = j == 2 ? t : c[o] + t;
        else if (Five && j == 4) a[o] = t + a[o];
        else a[o] = j == 0 ? t : a[o] + t;
      }
    }
    for (int o = 0; o < R; ++o) {
      const vec::VF q = Five ? c[o] + a[o] : a[o];
      simd::storeNarrowSat<D>(reinterpret_cast<D*>(d[o] + x0 * sizeof(D)),
                              simd::Pack<vec::V32, 1>{{vec::roundForPack<Narrow>(q)}});
    }
  }
  for (int o = 0; o < R; ++o)
    for (int64_t x = x0; x < width; ++x) {
      auto t = [&](int32_t j) { return w[j] * static_cast<float>(ld<Wyq16s>(s[o + j] + x * 2)); };
      float q;
      if (Five) {
        q = (t(2) + t(3)) + (t(4) + (t(0) + t(1)));
      } else {
        q = t(0);
        for (int32_t j = 1; j < N; ++j) q = q + t(j);
      }
      st<D>(d[o] + x * sizeof(D), static_cast<D>(sat(roundClamp16s(q), Lo, Hi)));
    }
}

// Output rows y .. y + R - 1 (none the first row of the call) of the 3-tap pass with k0 == k2:
// w1 x1 + w2 (x0 + x2), the integer sum exact. Each source row is widened once.
template <class D, int Lo, int Hi, int R, bool Narrow>
void symmetric3Rows(const uint8_t* const* s, uint8_t* const* d, int32_t width, const float* w) {
  int64_t x0 = 0;
  const vec::VF w1 = simd::splat<vec::VF>(w[1]), w2 = simd::splat<vec::VF>(w[2]);
  for (; x0 + kColLanes <= width; x0 += kColLanes) {
    vec::V32 x[R + 2];
    for (int i = 0; i < R + 2; ++i) x[i] = simd::loadWiden<vec::V32, int16_t>(s[i] + x0 * 2);
    for (int o = 0; o < R; ++o) {
      const vec::VF q = simd::toFloat(x[o + 1]) * w1 + simd::toFloat(x[o] + x[o + 2]) * w2;
      simd::storeNarrowSat<D>(reinterpret_cast<D*>(d[o] + x0 * sizeof(D)),
                              simd::Pack<vec::V32, 1>{{vec::roundForPack<Narrow>(q)}});
    }
  }
  for (int o = 0; o < R; ++o)
    for (int64_t x = x0; x < width; ++x) {
      const float q = w[1] * static_cast<float>(ld<Wyq16s>(s[o + 1] + x * 2)) +
                      w[2] * static_cast<float>(ld<Wyq16s>(s[o] + x * 2) + ld<Wyq16s>(s[o + 2] + x * 2));
      st<D>(d[o] + x * sizeof(D), static_cast<D>(sat(roundClamp16s(q), Lo, Hi)));
    }
}

// The weighted pass of kColRows output rows at a time, then the rest as one smaller block. n <= 64 (K = 0).
// Sym3 (K = 3, k0 == k2): the first row of the call in tap order, the others in the symmetric form.
template <class D, int Lo, int Hi, int K, bool Five, bool Sym3, bool Narrow>
void weightedBlocks(const Wyq16s* const* pp, D* pDst, int32_t dstStep, int32_t width, int32_t height,
                    const float* w, int32_t n) {
  constexpr int R = kColRows;
  const int32_t N = K ? K : n;
  const uint8_t* s[(K ? K : 64) + R - 1];
  uint8_t* d[R];
  // The row addresses are read before a block's stores: the stores may alias anything, the pointer list
  // included.
  auto rows = [&](auto r, int32_t y) {
    constexpr int kR = decltype(r)::value;
    for (int32_t i = 0; i < N + kR - 1; ++i) s[i] = bytes(pp[y + i]);
    for (int o = 0; o < kR; ++o) d[o] = dstRow(pDst, dstStep, y + o);
    if (Sym3 && y > 0) symmetric3Rows<D, Lo, Hi, kR, Narrow>(s, d, width, w);
    else weightedRows<D, Lo, Hi, K, Five, kR, Narrow>(s, d, width, w, n);
  };
  int32_t y = 0;
  if (Sym3 && height > 0) rows(std::integral_constant<int, 1>{}, y++);
  for (; y + R <= height; y += R) rows(std::integral_constant<int, R>{}, y);
  // The last one to three rows as one block too (the Gaussian's calls of k rows leave such remainders).
  if (height - y == 3) rows(std::integral_constant<int, 3>{}, y);
  else if (height - y == 2) rows(std::integral_constant<int, 2>{}, y);
  else if (height - y == 1) rows(std::integral_constant<int, 1>{}, y);
}

// K = 3, 5 or 0 (any size). The row addresses and weights are kept in locals: the stores may alias
// anything, the pointer list included.
template <class D, int Lo, int Hi, int K>
StatusCode weighted(const Wyq16s* const* pp, D* pDst, int32_t dstStep, int32_t width, int32_t height,
                    const Wyq16s* k, int32_t n, int32_t divisor) {
  const float r = recip(divisor);
  auto out = [](uint8_t* d, int64_t x, float s) { st<D>(d + x * sizeof(D), static_cast<D>(sat(roundClamp16s(s), Lo, Hi))); };
  // Elements x .. x + kStep - 1 of a source row as floats (exact), in the vector bodies' lane order.
  auto vfl = [](const uint8_t* row, int64_t x) { return vec::toFloat(vec::widen(vec::load16(row + x * 2))); };
  // The sizes up to 64 with their weights held: kColRows rows at a time, the common sizes unrolled.
  if (K || n <= 64) {
    float w[64];
    double sum = 0;  // exact: at most 64 terms below 2^32
    for (int32_t j = 0; j < n; ++j) {
      w[j] = static_cast<float>(k[j]) * r;
      sum += w[j] < 0 ? -static_cast<double>(w[j]) : static_cast<double>(w[j]);
    }
    auto blocks = [&](auto narrow) {
      constexpr bool N = decltype(narrow)::value;
      if (K == 3 && k[0] == k[2]) weightedBlocks<D, Lo, Hi, 3, false, true, N>(pp, pDst, dstStep, width, height, w, 3);
      else if (K == 3) weightedBlocks<D, Lo, Hi, 3, false, false, N>(pp, pDst, dstStep, width, height, w, 3);
      else if (K == 5) weightedBlocks<D, Lo, Hi, 5, true, false, N>(pp, pDst, dstStep, width, height, w, 5);
      else if (n == 7) weightedBlocks<D, Lo, Hi, 7, false, false, N>(pp, pDst, dstStep, width, height, w, 7);
      else if (n == 9) weightedBlocks<D, Lo, Hi, 9, false, false, N>(pp, pDst, dstStep, width, height, w, 9);
      else if (n == 11) weightedBlocks<D, Lo, Hi, 11, false, false, N>(pp, pDst, dstStep, width, height, w, 11);
      else weightedBlocks<D, Lo, Hi, 0, false, false, N>(pp, pDst, dstStep, width, height, w, n);
    };
    if constexpr (kNarrowBodies) {
      if (narrowWeights(sum)) {
        blocks(std::true_type{});
        return StatusOk;
      }
    }
    blocks(std::false_type{});
    return StatusOk;
  }
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* d = dstRow(pDst, dstStep, y);
    const Wyq16s* const* rows = pp + y;
    int64_t x0 = 0;
    for (; x0 + vec::kStep <= width; x0 += vec::kStep) {
      vec::WideF q = vfl(bytes(rows[0]), x0) * simd::splat<vec::VF>(static_cast<float>(k[0]) * r);
      for (int32_t j = 1; j < n; ++j) q = q + vfl(bytes(rows[j]), x0) * simd::splat<vec::VF>(static_cast<float>(k[j]) * r);
      vec::storeSat<D>(d + x0 * sizeof(D), vec::roundClamp16s(q));
    }
    for (int64_t x = x0; x < width; ++x) {
      float s = (static_cast<float>(k[0]) * r) * static_cast<float>(src(rows, 0, x));
      for (int32_t j = 1; j < n; ++j) s = s + (static_cast<float>(k[j]) * r) * static_cast<float>(src(rows, j, x));
      out(d, x, s);
    }
  }
  return StatusOk;
}

// exact8u's rows: K taps (0: n), mirror-symmetric or not, divisor 2^shift. Round (3 <= shift <= 22,
// every |T| < 2^22): T 2^-s rounded by one addition, as the 8u row pass's pair body does (row_8u16s.cpp).
//   kAdd (the caller not rounding toward zero): the bits of 1.5 2^23 + T (exact) plus 1.5 2^(23+s), whose
//     ulp is 2^s, round in the caller's mode to a sum whose bit pattern less that of 1.5 2^23 + 1.5 2^(23+s)
//     is T 2^-s rounded as the conversion rounds it (toward zero it would round a negative T down);
//   kBiased (every T >= 0, an odd number of terms): the pair word of the lone last term carries -32768 in
//     its high half and the term's partner lane is -32768, so the sum is 2^30 + T < 2^31, whose bits are
//     the float 2 + T 2^-22 (exact); plus 1.5 2^(s+1), whose ulp is 2^(s-22), it rounds in any mode to a
//     sum whose bit pattern less that of 2 + 1.5 2^(s+1) is T 2^-s rounded as the conversion rounds it
//     (T >= 0: toward zero is downward), one addition saved.
// Otherwise fl(T) 2^-s (exact) converted. The tap words are copied into an object of the rows' own that no
// store can reach, so that the loop keeps their broadcasts in registers.
//   kFold (3 mirror-symmetric taps, every T >= 0): C = k1 delta (vec::foldOffset) joins the sum through the
//     middle row, read as x1 + delta, so that the sum's bits already are a float's; one addition rounds it.
//   kTrunc: fl(T) 2^-s (exact) truncated toward zero, whatever the caller's mode.
enum Round { kConvert, kAdd, kBiased, kFold, kTrunc };
// Output rows a pass over the columns of exactRows takes (K taps, 0: any): with 32-byte registers 4 up to
// 5 taps and 2 above; with 16-byte ones 2 from 5 taps, one row for 3 (its two-step store) and any size.
// Measured on 1080p three-channel rows (the pass reads its source rows from memory there), 5 taps AVX2:
// 1.73 -> 1.50 ms with 2 rows, and 1.37 -> 1.13 ms from 2 rows to 4; 4 rows with 7 taps and with 16-byte
// registers ran slower in cache.
constexpr int kExactRows(int K) { return vec::kW == 32 ? (K == 0 ? 1 : K <= 5 ? 4 : 2) : (K == 3 || K == 0 ? 1 : 2); }
// Two steps' int32 lanes of 16-byte registers saturated to 16 bytes of 8u at p.
template <class W>
WYQ_SIMD_INLINE void storeSat8u2(uint8_t* p, const W& a, const W& b) {
  static_assert(sizeof(a.lo) == 16, "16-byte registers");
  const __m128i lo = _mm_packs_epi32(simd::nat(a.lo), simd::nat(a.hi));
  const __m128i hi = _mm_packs_epi32(simd::nat(b.lo), simd::nat(b.hi));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(lo, hi));
}
template <int K, bool Sym, Round Rn = kConvert, class D = Wyq8u>
void exactRows(const vec::PairSum<257>& taps, const Wyq16s* const* pp, D* pDst, int32_t dstStep, int32_t width,
               int32_t height, const Wyq16s* k, int32_t n, int32_t shift, int32_t delta = 0, uint32_t c = 0) {
  static_assert(std::is_same_v<D, Wyq8u> || (std::is_same_v<D, Wyq16s> && Rn == kTrunc), "8u, or 16s truncated");
  static_assert(Rn != kFold || (K == 3 && Sym), "the fold serves 3 mirror-symmetric taps");
  vec::PairSum<K ? K : 257> ps{};
  ps.taps = taps.taps, ps.terms = taps.terms, ps.pairs = taps.pairs, ps.sym = taps.sym;
  for (int32_t q = 0; q < taps.pairs; ++q) ps.words[q] = taps.words[q];
  if (Rn == kBiased) ps.words[ps.pairs - 1] |= static_cast<int32_t>(0x80000000u);
  const vec::VF scale = simd::splat<vec::VF>(1.0f / static_cast<float>(1 << shift));
  const float big = Rn == kAdd     ? 1.5f * static_cast<float>(uint64_t{1} << (23 + shift))
                    : Rn == kBiased ? 1.5f * static_cast<float>(uint64_t{1} << (shift + 1))
                                   : 0.0f;
  const float origin = Rn == kBiased ? 2.0f : 12582912.0f;  // the float that T = 0 stands for
  const vec::V32 bias = simd::splat<vec::V32>(0x4B400000);   // 1.5 * 2^23
  const vec::V16 fill = Rn == kBiased ? simd::splat<vec::V16>(-32768) : simd::zero<vec::V16>();
  const vec::VF vbig = simd::splat<vec::VF>(big);
  const vec::V32 base = simd::splat<vec::V32>(static_cast<int32_t>(__builtin_bit_cast(uint32_t, origin + big)));
  const float fc = __builtin_bit_cast(float, c);
  const float fb = __builtin_bit_cast(float, (((c >> 23) + static_cast<uint32_t>(shift)) << 23) | 0x400000u);
  const vec::V16 vd = simd::splat<vec::V16>(static_cast<int16_t>(delta));
  const vec::VF vfb = simd::splat<vec::VF>(fb);
  const vec::V32 fbase = simd::splat<vec::V32>(static_cast<int32_t>(__builtin_bit_cast(uint32_t, fc + fb)));
  constexpr int kRows = kExactRows(K);
  const uint8_t* s[(K ? K : 257) + kRows - 1];
  // The rounded int32 lanes of outputs x .. x + kStep - 1 of the block's row o.
  auto lanes = [&](int64_t x, int o) {
    if constexpr (Rn == kFold) {
      const vec::Wide t = ps.template sum<true, 3>([&](int32_t j) {
        const vec::V16 v = vec::load16(s[j + o] + x * 2);
        return j == 1 ? v + vd : v;
      });
      return vec::Wide{simd::as<vec::V32>(simd::as<vec::VF>(t.lo) + vfb) - fbase,
                       simd::as<vec::V32>(simd::as<vec::VF>(t.hi) + vfb) - fbase};
    }
    const vec::Wide t = ps.template sum<Sym, K>([&](int32_t j) { return vec::load16(s[j + o] + x * 2); }, fill);
    if constexpr (Rn == kAdd || Rn == kBiased) {
      auto round = [&](vec::V32 v) {
        if constexpr (Rn == kAdd) v = v + bias;
        return simd::as<vec::V32>(simd::as<vec::VF>(v) + vbig) - base;
      };
      return vec::Wide{round(t.lo), round(t.hi)};
    }
    const vec::WideF q = vec::toFloat(t) * scale;
    if constexpr (Rn == kTrunc) return vec::Wide{simd::truncToInt32(q.lo), simd::truncToInt32(q.hi)};
    else return vec::Wide{simd::toInt32(q.lo), simd::toInt32(q.hi)};
  };
  // Output rows y .. y + R - 1 in one pass over the columns: each step reads its source rows once for
  // every output of the block, then stores them (the row addresses are read before the first store).
  auto block = [&](auto rows, int32_t y) {
    constexpr int R = decltype(rows)::value;
    uint8_t* d[R];
    for (int o = 0; o < R; ++o) d[o] = dstRow(pDst, dstStep, y + o);
    for (int32_t j = 0; j < n + R - 1; ++j) s[j] = bytes(pp[y + j]);
    auto step = [&](int64_t x) {
      vec::Wide v[R];
      for (int o = 0; o < R; ++o) v[o] = lanes(x, o);
      for (int o = 0; o < R; ++o) vec::storeSat<D>(d[o] + x * static_cast<int64_t>(sizeof(D)), v[o]);
    };
    int64_t x = 0;
    // 3 taps in 16-byte registers of the 64-bit builds: two steps a store (their 8-byte halves packed into
    // one register; from 5 taps the second step's registers spill and two steps ran slower).
    if constexpr (R == 1 && sizeof(vec::V32) == 16 && K == 3 && sizeof(void*) == 8 && sizeof(D) == 1)
      for (; x + 2 * vec::kStep <= width; x += 2 * vec::kStep) storeSat8u2(d[0] + x, lanes(x, 0), lanes(x + vec::kStep, 0));
    for (; x + vec::kStep <= width; x += vec::kStep) step(x);
    if (x < width && width >= vec::kStep) step(width - vec::kStep), x = width;
    for (int o = 0; o < R; ++o)
      for (int64_t i = x; i < width; ++i) {
        int32_t t = 0;
        for (int32_t j = 0; j < n; ++j) t += int32_t{k[j]} * ld<Wyq16s>(s[j + o] + i * 2);
        // T 2^-s (both factors exact) converted as the steps' lanes are.
        const float f = static_cast<float>(t) * (1.0f / static_cast<float>(1 << shift));
        const int32_t q = Rn == kTrunc ? static_cast<int32_t>(f) : simd::toInt32(f);
        if constexpr (sizeof(D) == 1) d[o][i] = static_cast<Wyq8u>(sat(q, 0, 255));
        else st<Wyq16s>(d[o] + i * 2, static_cast<Wyq16s>(sat(q, -32768, 32767)));
      }
  };
  int32_t y = 0;
  for (; y + kRows <= height; y += kRows) block(std::integral_constant<int, kRows>{}, y);
  for (; y < height; ++y) block(std::integral_constant<int, 1>{}, y);
}

// The 16s-to-8u pass where it is exact: a divisor 2^s (r = 2^-s, so w_j = k_j 2^-s exactly) and sources
// within [-bound, bound] with bound * sum |k_j| < 2^24. Every term k_j x_j 2^-s and every partial sum is
// then an integer multiple of 2^-s below 2^24 of them in magnitude, held exactly in single precision: the
// weighted pass's value is T 2^-s for the integer T = sum_j k_j x_j in any order or grouping, and its
// rounding and saturation that of T 2^-s. T comes from PairSum (mirrored pairs added first only where
// their sum, at most 2 bound, fits int16; any int16 source is within bound 32768), its scaling is exact
// in single precision, and it is converted in the caller's mode as the weighted pass converts.
bool exact8u(const Wyq16s* const* pp, Wyq8u* pDst, int32_t dstStep, int32_t width, int32_t height,
             const Wyq16s* k, int32_t n, int32_t divisor, int32_t bound, bool nonNegative) {
  if (divisor <= 0 || (divisor & (divisor - 1)) != 0 || bound < 0 || bound > 32768 || n > 257) return false;
  const int64_t sumAbs = absSum(k, n);
  if (sumAbs * bound >= (int64_t{1} << 24)) return false;
  const int32_t shift = __builtin_ctz(static_cast<uint32_t>(divisor));
  vec::PairSum<257> ps;
  ps.init(k, n, bound <= 16383);
  bool taps0 = true;  // every tap >= 0
  for (int32_t j = 0; j < n; ++j) taps0 = taps0 && k[j] >= 0;
  const bool inRange = shift >= 3 && shift <= 22 && sumAbs * bound < (int64_t{1} << 22);
  const bool biased = inRange && nonNegative && taps0 && (ps.terms & 1) != 0;
  const bool add = inRange && (_mm_getcsr() & 0x6000u) != 0x6000u;
  uint32_t c = 0;
  // 16-byte registers of the 64-bit builds (with 32-byte ones it ran slower on rows of 64 pixels).
  const int32_t delta = sizeof(void*) == 8 && vec::kW == 16 && n == 3 && ps.sym && inRange && nonNegative && taps0
                            ? vec::foldOffset(k[0], k[1], shift, bound, &c)
                            : 0;
  auto run = [&](auto K) {
    constexpr int kK = decltype(K)::value;
    if constexpr (kK == 3)
      if (delta) return exactRows<3, true, kFold>(ps, pp, pDst, dstStep, width, height, k, n, shift, delta, c);
    if (biased) {
      if (ps.sym) exactRows<kK, true, kBiased>(ps, pp, pDst, dstStep, width, height, k, n, shift);
      else exactRows<kK, false, kBiased>(ps, pp, pDst, dstStep, width, height, k, n, shift);
    } else if (add) {
      if (ps.sym) exactRows<kK, true, kAdd>(ps, pp, pDst, dstStep, width, height, k, n, shift);
      else exactRows<kK, false, kAdd>(ps, pp, pDst, dstStep, width, height, k, n, shift);
    } else if (ps.sym) {
      exactRows<kK, true>(ps, pp, pDst, dstStep, width, height, k, n, shift);
    } else {
      exactRows<kK, false>(ps, pp, pDst, dstStep, width, height, k, n, shift);
    }
  };
  byTaps(n, run);
  return true;
}

// ownFilterColumnExactTrunc for either destination: K taps (0: n), with or without mirrored pairs.
template <class D>
bool truncRows(const Wyq16s* const* pp, D* pDst, int32_t dstStep, int32_t width, int32_t height, const Wyq16s* k,
               int32_t n, int32_t shift, int32_t bound) {
  if (!exactTruncFits(k, n, shift, bound)) return false;
  vec::PairSum<257> ps;
  ps.init(k, n, bound <= 16383);
  auto run = [&](auto K) {
    constexpr int kK = decltype(K)::value;
    if (ps.sym) exactRows<kK, true, kTrunc>(ps, pp, pDst, dstStep, width, height, k, n, shift);
    else exactRows<kK, false, kTrunc>(ps, pp, pDst, dstStep, width, height, k, n, shift);
  };
  byTaps(n, run);
  return true;
}

// Elements x .. x + kStep - 1 of a 16u source row as four registers of doubles (exact), in lane order.
typedef simd::Vec<double, vec::kW> VDd;
struct Doubles {
  VDd q[4];
};
template <class V>
WYQ_SIMD_INLINE Doubles doubles16u(V x) {
  const auto w = vec::widenU(x);
  Doubles r;
  if constexpr (sizeof(V) == 32) {
    const __m256i lo = simd::nat(w.lo), hi = simd::nat(w.hi);
    r.q[0] = simd::fromNat<VDd>(_mm256_cvtepi32_pd(_mm256_castsi256_si128(lo)));
    r.q[1] = simd::fromNat<VDd>(_mm256_cvtepi32_pd(_mm256_extracti128_si256(lo, 1)));
    r.q[2] = simd::fromNat<VDd>(_mm256_cvtepi32_pd(_mm256_castsi256_si128(hi)));
    r.q[3] = simd::fromNat<VDd>(_mm256_cvtepi32_pd(_mm256_extracti128_si256(hi, 1)));
  } else {
    const __m128i lo = simd::nat(w.lo), hi = simd::nat(w.hi);
    r.q[0] = simd::fromNat<VDd>(_mm_cvtepi32_pd(lo));
    r.q[1] = simd::fromNat<VDd>(_mm_cvtepi32_pd(_mm_unpackhi_epi64(lo, lo)));
    r.q[2] = simd::fromNat<VDd>(_mm_cvtepi32_pd(hi));
    r.q[3] = simd::fromNat<VDd>(_mm_cvtepi32_pd(_mm_unpackhi_epi64(hi, hi)));
  }
  return r;
}
// The exact sums (doubles) back to single precision, each rounded once, in the in-half order of widenU.
template <class S>
WYQ_SIMD_INLINE vec::WideF floats(const S& s) {
  if constexpr (sizeof(s.q[0]) == 32) {
    return {simd::fromNat<vec::VF>(_mm256_set_m128(_mm256_cvtpd_ps(simd::nat(s.q[1])), _mm256_cvtpd_ps(simd::nat(s.q[0])))),
            simd::fromNat<vec::VF>(_mm256_set_m128(_mm256_cvtpd_ps(simd::nat(s.q[3])), _mm256_cvtpd_ps(simd::nat(s.q[2]))))};
  } else {
    return {simd::fromNat<vec::VF>(_mm_movelh_ps(_mm_cvtpd_ps(simd::nat(s.q[0])), _mm_cvtpd_ps(simd::nat(s.q[1])))),
            simd::fromNat<vec::VF>(_mm_movelh_ps(_mm_cvtpd_ps(simd::nat(s.q[2])), _mm_cvtpd_ps(simd::nat(s.q[3]))))};
  }
}

// The exact uint32 products x * k of uint16 lanes (k the same in every lane), in the in-half order.
template <class V>
WYQ_SIMD_INLINE vec::Wide mulWideU(V x, V k) {
  const auto a = simd::nat(x), b = simd::nat(k);
  if constexpr (sizeof(V) == 32) {
    const __m256i l = _mm256_mullo_epi16(a, b), h = _mm256_mulhi_epu16(a, b);
    return {simd::fromNat<vec::V32>(_mm256_unpacklo_epi16(l, h)), simd::fromNat<vec::V32>(_mm256_unpackhi_epi16(l, h))};
  } else {
    const __m128i l = _mm_mullo_epi16(a, b), h = _mm_mulhi_epu16(a, b);
    return {simd::fromNat<vec::V32>(_mm_unpacklo_epi16(l, h)), simd::fromNat<vec::V32>(_mm_unpackhi_epi16(l, h))};
  }
}
// a + b of uint32 lanes, modulo 2^32 (the sums below reach 2^32 - 1; the signed lanes' addition would
// overflow).
template <class V>
WYQ_SIMD_INLINE V addU32(V a, V b) {
  if constexpr (sizeof(V) == 32) return simd::fromNat<V>(_mm256_add_epi32(simd::nat(a), simd::nat(b)));
  else return simd::fromNat<V>(_mm_add_epi32(simd::nat(a), simd::nat(b)));
}
// fl(S) of uint32 lanes S = h 2^16 + l: h and l are below 2^16, so h, h 2^16 and l are exact in single
// precision and the one rounding of their sum is that of S.
template <class V>
WYQ_SIMD_INLINE vec::VF floatU32(V s) {
  const auto v = simd::nat(s);
  V h, l;
  if constexpr (sizeof(V) == 32) {
    h = simd::fromNat<V>(_mm256_srli_epi32(v, 16));
    l = simd::fromNat<V>(_mm256_and_si256(v, _mm256_set1_epi32(0xFFFF)));
  } else {
    h = simd::fromNat<V>(_mm_srli_epi32(v, 16));
    l = simd::fromNat<V>(_mm_and_si128(v, _mm_set1_epi32(0xFFFF)));
  }
  return simd::toFloat(h) * simd::splat<vec::VF>(65536.0f) + simd::toFloat(l);
}

// The 16u column pass, kStep outputs at a time. With sum k_j <= 65537 every S = sum k_j x_j is below 2^32
// and is summed exactly in uint32 lanes; otherwise every product (below 2^32) and every partial sum of
// fewer than 2^21 of them is exact in double precision. Either way the sum is S and its conversion fl(S).
// exact32: n <= 64 and sum k_j <= 65537.
void unsigned16Vec(const Wyq16u* const* pp, uint8_t* d, int64_t& x0, int32_t width, int32_t y, const Wyq16u* k,
                   int32_t n, float r, bool exact32) {
  typedef simd::Vec<double, vec::kW> VD;
  const vec::VF vr = simd::splat<vec::VF>(r);
  if (exact32) {
    const uint8_t* s[64];
    for (int32_t j = 0; j < n; ++j) s[j] = bytes(pp[y + j]);
    for (; x0 + vec::kStep <= width; x0 += vec::kStep) {
      vec::Wide S = mulWideU(vec::load16(s[0] + x0 * 2), simd::splat<vec::V16>(static_cast<int16_t>(k[0])));
      for (int32_t j = 1; j < n; ++j) {
        const vec::Wide p = mulWideU(vec::load16(s[j] + x0 * 2), simd::splat<vec::V16>(static_cast<int16_t>(k[j])));
        S = vec::Wide{addU32(S.lo, p.lo), addU32(S.hi, p.hi)};
      }
      vec::storeU16(d + x0 * 2, vec::truncClamp16u(vec::WideF{floatU32(S.lo), floatU32(S.hi)} * vr));
    }
    return;
  }
  for (; x0 + vec::kStep <= width; x0 += vec::kStep) {
    Doubles S{};
    for (int32_t j = 0; j < n; ++j) {
      const Doubles v = doubles16u(vec::load16(bytes(pp[y + j]) + x0 * 2));
      const VD kj = simd::splat<VD>(static_cast<double>(k[j]));
      for (int q = 0; q < 4; ++q) S.q[q] = S.q[q] + kj * v.q[q];
    }
    vec::storeU16(d + x0 * 2, vec::truncClamp16u(floats(S) * vr));
  }
}

StatusCode unsigned16(const Wyq16u* const* pp, Wyq16u* pDst, int32_t dstStep, int32_t width, int32_t height,
                      const Wyq16u* k, int32_t n, int32_t divisor) {
  const float r = recip(divisor);
  uint64_t sum = 0;
  for (int32_t j = 0; j < n && sum <= 65537; ++j) sum += k[j];
  const bool exact32 = n <= 64 && sum <= 65537;
  auto out = [r](uint8_t* d, int64_t x, float S) {
    st<Wyq16u>(d + x * 2, static_cast<Wyq16u>(truncClamp16u(S * r)));
  };
  if (n <= 7) {
    // Up to seven products of at most (2^16 - 1)^2 sum below 2^35, exactly in double precision; its one
    // conversion to single precision is then the rounding of the exact sum.
    double kd[7];
    for (int j = 0; j < n; ++j) kd[j] = k[j];
    for (int32_t y = 0; y < height; ++y) {
      uint8_t* d = dstRow(pDst, dstStep, y);
      const uint8_t* s[7];
      for (int j = 0; j < n; ++j) s[j] = bytes(pp[y + j]);
      int64_t x0 = 0;
      unsigned16Vec(pp, d, x0, width, y, k, n, r, exact32);
      for (int64_t x = x0; x < width; ++x) {
        double S = 0;
        for (int j = 0; j < n; ++j) S += kd[j] * ld<Wyq16u>(s[j] + x * 2);
        out(d, x, static_cast<float>(S));
      }
    }
    return StatusOk;
  }
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* d = dstRow(pDst, dstStep, y);
    int64_t x0 = 0;
    if (n < (1 << 20)) unsigned16Vec(pp, d, x0, width, y, k, n, r, exact32);
    for (int64_t x = x0; x < width; ++x) {
      uint64_t S = 0;
      for (int32_t j = 0; j < n; ++j) S += static_cast<uint64_t>(uint32_t{k[j]} * uint32_t{src(pp + y, j, x)});
      out(d, x, static_cast<float>(S));
    }
  }
  return StatusOk;
}

StatusCode low(const Wyq16s* const* pp, Wyq16s* pDst, int32_t dstStep, int32_t width, int32_t height,
               const Wyq16s* k, int32_t n, int32_t divisor) {
  const int32_t r14 = recip14(divisor);
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* d = dstRow(pDst, dstStep, y);
    for (int64_t x = 0; x < width; ++x) {
      uint32_t s = 0;
      for (int32_t j = 0; j < n; ++j) s += static_cast<uint32_t>(int32_t{k[j]} * src(pp + y, j, x));
      st<Wyq16s>(d + x * 2, static_cast<Wyq16s>(lowScale(s, r14)));
    }
  }
  return StatusOk;
}

// The shift kernels of the symmetric 5-tap Low column pass with divisor 16: k0 (x0 + x4) + k1 (x1 + x3) +
// k2 x2 in 16-bit wrapping arithmetic, shifted right by 4. The variants differ in loads and stores only
// (source rows aligned or not, destination aligned or not, image above 262144 values or not).
void lowShift(const Wyq16s* const* pp, Wyq16s* pDst, int32_t dstStep, int32_t width, int32_t height,
              const Wyq16s* k) {
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* d = dstRow(pDst, dstStep, y);
    const Wyq16s* const* rows = pp + y;
    for (int64_t x = 0; x < width; ++x) {
      const int64_t s = int64_t{k[0]} * (src(rows, 0, x) + src(rows, 4, x)) +
                        int64_t{k[1]} * (src(rows, 1, x) + src(rows, 3, x)) + int64_t{k[2]} * src(rows, 2, x);
      st<Wyq16s>(d + x * 2, static_cast<Wyq16s>(static_cast<int16_t>(static_cast<uint16_t>(s)) >> 4));
    }
  }
}
void ownFilterColumnLowPipeline_16s_C1R_5x5_16_AAB_R2cn(const Wyq16s* const* pp, Wyq16s* pDst, int32_t dstStep,
                                                        int32_t width, int32_t height, const Wyq16s* k) {
  lowShift(pp, pDst, dstStep, width, height, k);
}
void ownFilterColumnLowPipeline_16s_C1R_5x5_16_AAS_R2cn(const Wyq16s* const* pp, Wyq16s* pDst, int32_t dstStep,
                                                        int32_t width, int32_t height, const Wyq16s* k) {
  lowShift(pp, pDst, dstStep, width, height, k);
}
void ownFilterColumnLowPipeline_16s_C1R_5x5_16_NAB_R2cn(const Wyq16s* const* pp, Wyq16s* pDst, int32_t dstStep,
                                                        int32_t width, int32_t height, const Wyq16s* k) {
  lowShift(pp, pDst, dstStep, width, height, k);
}
void ownFilterColumnLowPipeline_16s_C1R_5x5_16_NAS_R2cn(const Wyq16s* const* pp, Wyq16s* pDst, int32_t dstStep,
                                                        int32_t width, int32_t height, const Wyq16s* k) {
  lowShift(pp, pDst, dstStep, width, height, k);
}
// The unaligned-destination forms keep no partial sums here, so they need no work area.
void ownFilterColumnLowPipeline_16s_C1R_5x5_16_AN_R2(const Wyq16s* const* pp, Wyq16s* pDst, int32_t dstStep,
                                                     int32_t width, int32_t height, const Wyq16s* k) {
  lowShift(pp, pDst, dstStep, width, height, k);
}
void ownFilterColumnLowPipeline_16s_C1R_5x5_16_NN_R2(const Wyq16s* const* pp, Wyq16s* pDst, int32_t dstStep,
                                                     int32_t width, int32_t height, const Wyq16s* k) {
  lowShift(pp, pDst, dstStep, width, height, k);
}

}  // namespace

#define WYQ_PIPE_COLUMN_DEF(t, D, Lo, Hi)                                                                     \
  StatusCode ownFilterColumnPipeline_##t##_C1R_3x3(const Wyq16s* const* ppSrc, D* pDst, int32_t dstStep,        \
                                                   int32_t width, int32_t height, const Wyq16s* pKernel,       \
                                                   int32_t divisor, Wyq8u*) {                                  \
    return weighted<D, Lo, Hi, 3>(ppSrc, pDst, dstStep, width, height, pKernel, 3, divisor);                   \
  }                                                                                                            \
  StatusCode ownFilterColumnPipeline_##t##_C1R_5x5(const Wyq16s* const* ppSrc, D* pDst, int32_t dstStep,        \
                                                   int32_t width, int32_t height, const Wyq16s* pKernel,       \
                                                   int32_t divisor, Wyq8u*) {                                  \
    return weighted<D, Lo, Hi, 5>(ppSrc, pDst, dstStep, width, height, pKernel, 5, divisor);                   \
  }                                                                                                            \
  StatusCode ownFilterColumnPipeline_##t##_C1R_X(const Wyq16s* const* ppSrc, D* pDst, int32_t dstStep,          \
                                                 int32_t width, int32_t height, const Wyq16s* pKernel,         \
                                                 int32_t kernelSize, int32_t divisor, Wyq8u*) {                \
    return weighted<D, Lo, Hi, 0>(ppSrc, pDst, dstStep, width, height, pKernel, kernelSize, divisor);          \
  }
WYQ_PIPE_COLUMN_DEF(16s8u, Wyq8u, 0, 255)
WYQ_PIPE_COLUMN_DEF(16s8s, Wyq8s, -128, 127)
WYQ_PIPE_COLUMN_DEF(16s, Wyq16s, -32768, 32767)
#undef WYQ_PIPE_COLUMN_DEF

StatusCode ownFilterColumnPipeline_16s8u_C1R_Bounded(const Wyq16s* const* ppSrc, Wyq8u* pDst, int32_t dstStep,
                                                   int32_t width, int32_t height, const Wyq16s* pKernel,
                                                   int32_t kernelSize, int32_t divisor, int32_t bound,
                                                   Wyq8u* pBuffer, bool nonNegative) {
  if (exact8u(ppSrc, pDst, dstStep, width, height, pKernel, kernelSize, divisor, bound, nonNegative)) return StatusOk;
  if (kernelSize == 3)
    return ownFilterColumnPipeline_16s8u_C1R_3x3(ppSrc, pDst, dstStep, width, height, pKernel, divisor, pBuffer);
  if (kernelSize == 5)
    return ownFilterColumnPipeline_16s8u_C1R_5x5(ppSrc, pDst, dstStep, width, height, pKernel, divisor, pBuffer);
  return ownFilterColumnPipeline_16s8u_C1R_X(ppSrc, pDst, dstStep, width, height, pKernel, kernelSize, divisor,
                                             pBuffer);
}

bool ownFilterColumnExactTrunc(const Wyq16s* const* ppSrc, Wyq8u* pDst, int32_t dstStep, int32_t width,
                               int32_t height, const Wyq16s* pKernel, int32_t kernelSize, int32_t shift,
                               int32_t bound) {
  return truncRows(ppSrc, pDst, dstStep, width, height, pKernel, kernelSize, shift, bound);
}
bool ownFilterColumnExactTrunc(const Wyq16s* const* ppSrc, Wyq16s* pDst, int32_t dstStep, int32_t width,
                               int32_t height, const Wyq16s* pKernel, int32_t kernelSize, int32_t shift,
                               int32_t bound) {
  return truncRows(ppSrc, pDst, dstStep, width, height, pKernel, kernelSize, shift, bound);
}

StatusCode ownFilterColumnPipeline_16u_C1R_3x3(const Wyq16u* const* ppSrc, Wyq16u* pDst, int32_t dstStep,
                                               int32_t width, int32_t height, const Wyq16u* pKernel, int32_t divisor,
                                               Wyq8u*) {
  return unsigned16(ppSrc, pDst, dstStep, width, height, pKernel, 3, divisor);
}
StatusCode ownFilterColumnPipeline_16u_C1R_5x5(const Wyq16u* const* ppSrc, Wyq16u* pDst, int32_t dstStep,
                                               int32_t width, int32_t height, const Wyq16u* pKernel, int32_t divisor,
                                               Wyq8u*) {
  return unsigned16(ppSrc, pDst, dstStep, width, height, pKernel, 5, divisor);
}
StatusCode ownFilterColumnPipeline_16u_C1R_X(const Wyq16u* const* ppSrc, Wyq16u* pDst, int32_t dstStep, int32_t width,
                                             int32_t height, const Wyq16u* pKernel, int32_t kernelSize,
                                             int32_t divisor, Wyq8u*) {
  return unsigned16(ppSrc, pDst, dstStep, width, height, pKernel, kernelSize, divisor);
}

StatusCode ownFilterColumnLowPipeline_16s_C1R_3x3(const Wyq16s* const* ppSrc, Wyq16s* pDst, int32_t dstStep,
                                                  int32_t width, int32_t height, const Wyq16s* pKernel,
                                                  int32_t divisor) {
  return low(ppSrc, pDst, dstStep, width, height, pKernel, 3, divisor);
}
StatusCode ownFilterColumnLowPipeline_16s_C1R_5x5(const Wyq16s* const* ppSrc, Wyq16s* pDst, int32_t dstStep,
                                                  int32_t width, int32_t height, const Wyq16s* pKernel,
                                                  int32_t divisor, Wyq8u*) {
  const Wyq16s* k = pKernel;
  if (k[0] != k[4] || k[1] != k[3] || divisor != 16 || height < 3)
    return low(ppSrc, pDst, dstStep, width, height, pKernel, 5, divisor);
  bool srcAligned = true;
  for (int64_t i = 0; i < static_cast<int64_t>(height) + 4; ++i)
    srcAligned = srcAligned && (reinterpret_cast<uintptr_t>(ppSrc[i]) & 15) == 0;
  const bool dstAligned = (reinterpret_cast<uintptr_t>(pDst) & 15) == 0 && (dstStep & 7) == 0;
  const bool big = static_cast<int64_t>(width) * height > 262144;
  if (dstAligned) {
    if (srcAligned)
      (big ? ownFilterColumnLowPipeline_16s_C1R_5x5_16_AAB_R2cn : ownFilterColumnLowPipeline_16s_C1R_5x5_16_AAS_R2cn)(
          ppSrc, pDst, dstStep, width, height, k);
    else
      (big ? ownFilterColumnLowPipeline_16s_C1R_5x5_16_NAB_R2cn : ownFilterColumnLowPipeline_16s_C1R_5x5_16_NAS_R2cn)(
          ppSrc, pDst, dstStep, width, height, k);
  } else {
    (srcAligned ? ownFilterColumnLowPipeline_16s_C1R_5x5_16_AN_R2 : ownFilterColumnLowPipeline_16s_C1R_5x5_16_NN_R2)(
        ppSrc, pDst, dstStep, width, height, k);
  }
  return StatusOk;
}
StatusCode ownFilterColumnLowPipeline_16s_C1R_X(const Wyq16s* const* ppSrc, Wyq16s* pDst, int32_t dstStep,
                                                int32_t width, int32_t height, const Wyq16s* pKernel,
                                                int32_t kernelSize, int32_t divisor) {
  return low(ppSrc, pDst, dstStep, width, height, pKernel, kernelSize, divisor);
}

}  // namespace pipeline
WYQ_NS_END
