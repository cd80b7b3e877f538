// Row passes from 8u to 16s, one and three channels. Every output, at the edges as inside the row: the
// window sum S = sum_j k_j p_j formed exactly (in 64 bits from 258 taps on, where 32 would wrap), then
// q = fl(fl(S) * r) with r = fl(1 / fl(divisor)), converted to an integer in the caller's rounding mode (to
// nearest with ties to even, as the library runs) and saturated. The
// one-channel 3-tap pass at divisor 1 runs without floating point, S saturated: the same values, since r is
// 1 and fl(S) differs from S only beyond 2^24, far past saturation.
#include "vision/pipeline/pipeline.h"
#include "vision/pipeline/vec.h"

WYQ_NS_BEGIN
namespace pipeline {
namespace {

// Acc: 32 bits while n <= 257 (|S| <= n * 2^15 * 255 < 2^31), else 64.
template <int Ch, int K, class Acc>
struct Scaled {
  const Wyq16s* k;
  int32_t n;
  float r;
  Wyq16s operator()(const uint8_t* win, Place, int) const {
    const int32_t taps = K ? K : n;
    Acc s = 0;
    for (int32_t j = 0; j < taps; ++j) s += static_cast<Acc>(k[j]) * win[j * Ch];
    return static_cast<Wyq16s>(roundClamp16s(static_cast<float>(s) * r));
  }
};

struct Unscaled3 {
  const Wyq16s* k;
  Wyq16s operator()(const uint8_t* win, Place, int) const {
    const int32_t s = k[0] * win[0] + k[1] * win[1] + k[2] * win[2];  // |s| < 3 * 2^15 * 255
    return static_cast<Wyq16s>(sat(s, -32768, 32767));
  }
};

// The scaled pass with its edge outputs in registers too (rowPass then fills the work row in straight lines
// and takes the left run after the inner one): a step of kStep windows straight from the work row, the
// first m results kept. Each lane is the inner body's lane, which is Scaled's value (the window sum exact,
// its scaling and conversion the same), so the outputs are the scalar ones. The lanes past m read at most
// kStep - 1 elements past the run's windows: at most 3 (n - 1) Ch + kStep bytes from the work row's start,
// inside the smallest sizes the queries report (34 n + 66 bytes for one channel, 60 n + 144 for three; the
// values read there are dropped). One-channel rows of K >= 5 taps with a divisor 2^s take the pair body
// for their inner outputs (pairs, below), those of 3 taps in the 64-bit builds the interleaving body with
// the pair body's rounding (added).
template <int Ch, int K>
struct RowEdges : vec::RowInt<Wyq8u, Ch, K, true> {
  int32_t shift;  // s of the divisor 2^s when the pair body applies (pairShift), else 0
  int32_t delta = 0;  // 3 mirror-symmetric taps: vec::foldOffset's, for C = c (0: none) and the taps' word
  uint32_t c = 0;
  int32_t word = 0;
  static constexpr int64_t kEdgeMax = 64;
  bool narrow = false;  // sums16's range (narrowSums)
  int64_t operator()(const uint8_t* row, uint8_t* d, int64_t m) const {
    if constexpr (K > 0)
      if (narrow && m >= vec::kStep) return sums16(row, d, m);
    // From 5 taps: for 3 the interleaving body's folded pair and lone centre take fewer operations.
    if constexpr (Ch == 1 && K >= 5)
      if (shift != 0 && m >= vec::kStep) return pairs(row, d, m);
    if constexpr (Ch == 1 && K == 3 && sizeof(void*) == 8)  // the 32-bit builds keep the conversion
      if (shift != 0 && m >= vec::kStep) {
        vec::PairSum<3> ps;
        ps.init(this->k, 3);
        return ps.sym ? added<true>(ps, row, d, m) : added<false>(ps, row, d, m);
      }
    return vec::RowInt<Wyq8u, Ch, K, true>::operator()(row, d, m);
  }
  int64_t edge(const uint8_t* win, uint8_t* d, int64_t m) const {
    using namespace vec;
    const int32_t n = K ? K : this->n;
    if (m < 2 || m > kEdgeMax || n > 257) return 0;  // a lone edge output (3 taps) costs less in op
    PairSum<K ? K : 257> ps;
    ps.init(this->k, n);
    return ps.sym ? run<true>(ps, win, d, m) : run<false>(ps, win, d, m);
  }

 private:
  template <bool Sym, class P>
  int64_t run(const P& ps, const uint8_t* win, uint8_t* d, int64_t m) const {
    using namespace vec;
    const VF vr = simd::splat<VF>(this->r);
    alignas(32) Wyq16s y[kStep];
    for (int64_t e = 0; e < m; e += kStep) {
      const uint8_t* p = win + e;
      const Wide s = ps.template sum<Sym, K>([&](int32_t j) { return load8u(p + j * Ch); });
      const WideF q = toFloat(s) * vr;
      const Wide v{simd::toInt32(q.lo), simd::toInt32(q.hi)};
      if (e + kStep <= m) {
        storeSat<Wyq16s>(d + e * 2, v);
      } else {
        storeSat<Wyq16s>(reinterpret_cast<uint8_t*>(y), v);
        for (int64_t i = 0; i < m - e; ++i) st<Wyq16s>(d + (e + i) * 2, y[i]);
      }
    }
    return m;
  }

  // 3 taps with a divisor 2^s (pairShift): the interleaving body's sums S, rounded as the pair body rounds
  // them (below: one integer and one float addition, no conversion), the same values. Its own copy of the
  // tap words, as bytes8u keeps one.
  template <bool Sym>
  __attribute__((noinline)) int64_t added(const vec::PairSum<3>& taps, const uint8_t* row, uint8_t* d,
                                          int64_t m) const {
    using namespace vec;
    const PairSum<3> ps = taps;
    const float big = 1.5f * static_cast<float>(uint64_t{1} << (23 + shift));
    const V32 bias = simd::splat<V32>(0x4B400000);  // 1.5 * 2^23
    const VF vbig = simd::splat<VF>(big);
    const V32 base = simd::splat<V32>(static_cast<int32_t>(__builtin_bit_cast(uint32_t, 12582912.0f + big)));
    auto round = [&](V32 s) { return simd::as<V32>(simd::as<VF>(s + bias) + vbig) - base; };
    auto step = [&](int64_t e) {
      const Wide s = ps.template sum<Sym, 3>([&](int32_t j) { return load8u(row + e + j); });
      storeSat<Wyq16s>(d + e * 2, Wide{round(s.lo), round(s.hi)});
    };
    if constexpr (Sym) {
      // (The taps as this row reads them: a store may have reached them.)
      if (delta && ps.words[0] == word) {
        // The bits of S + C = k0 u + k1 (x1 + delta) rounded as foldOffset says.
        const uint32_t eC = c >> 23;
        const float fc = __builtin_bit_cast(float, c);
        const float fb = __builtin_bit_cast(float, ((eC + static_cast<uint32_t>(shift)) << 23) | 0x400000u);
        const V16 vd = simd::splat<V16>(static_cast<int16_t>(delta));
        const VF vb = simd::splat<VF>(fb);
        const V32 b2 = simd::splat<V32>(static_cast<int32_t>(__builtin_bit_cast(uint32_t, fc + fb)));
        auto fstep = [&](int64_t e) {
          const Wide s = ps.template sum<true, 3>([&](int32_t j) {
            const V16 v = load8u(row + e + j);
            return j == 1 ? v + vd : v;
          });
          storeSat<Wyq16s>(d + e * 2, Wide{simd::as<V32>(simd::as<VF>(s.lo) + vb) - b2,
                                           simd::as<V32>(simd::as<VF>(s.hi) + vb) - b2});
        };
        int64_t e = 0;
        for (; e + kStep <= m; e += kStep) fstep(e);
        if (e < m) fstep(m - kStep);
        return m;
      }
    }
    int64_t e = 0;
    for (; e + kStep <= m; e += kStep) step(e);
    if (e < m) step(m - kStep);
    return m;
  }
  // Divisor 1 with 255 sum |k_j| <= 32767 (narrowSums): every product k_j x_j and every partial sum of a
  // window lies within int16, so the window sum S forms exactly in 16-bit lanes in any grouping (mirrored
  // elements added first where the taps are mirror-symmetric), and it is the stored value: fl(S) r is S
  // for r = 1, and S needs no saturation. The last step overlaps the one before it.
  __attribute__((noinline)) int64_t sums16(const uint8_t* row, uint8_t* d, int64_t m) const {
    using namespace vec;
    V16 w[K];
    bool sym = true;
    for (int j = 0; j < K; ++j) {
      w[j] = simd::splat<V16>(this->k[j]);
      sym = sym && this->k[j] == this->k[K - 1 - j];
    }
    auto run = [&](auto mirrored) {
      constexpr bool kSym = decltype(mirrored)::value;
      auto step = [&](int64_t e) {
        const uint8_t* p = row + e;
        V16 s = (kSym && K > 1 ? load8u(p) + load8u(p + (K - 1) * Ch) : load8u(p)) * w[0];
        for (int j = 1; j < (kSym ? (K + 1) / 2 : K); ++j)
          s = s + (kSym && j < K - 1 - j ? load8u(p + j * Ch) + load8u(p + (K - 1 - j) * Ch) : load8u(p + j * Ch)) *
                      w[j];
        simd::store(d + e * 2, s);
      };
      int64_t e = 0;
      for (; e + kStep <= m; e += kStep) step(e);
      if (e < m) step(m - kStep);
      return m;
    };
    return sym ? run(std::true_type{}) : run(std::false_type{});
  }
  // The inner outputs kStep at a time as even and odd outputs, without interleaving: the zero-extended
  // bytes from element e + j are the int32 words (x[e + j + 2i], x[e + j + 2i + 1]), taps j and j + 1 of
  // output e + 2i and of output e + 2i + 1 for the words from e + j + 1, so one multiply-add by (k_j, k_j+1)
  // per pair of taps gives both products of every output; the last tap of an odd K is (k, 0) on the even
  // outputs' words and (0, k) on the same words for the odd outputs. Every sum is the exact window sum S
  // (|S| <= 255 sum |k_j| < 2^22, pairShift), so any grouping gives S. S 2^-s is rounded by one addition:
  // the bits of 1.5 2^23 + S (exact) plus 1.5 2^(23+s), whose ulp is 2^s, round in the caller's mode to
  // 1.5 2^23 + 1.5 2^(23+s) + 2^s q with q = S 2^-s rounded as the scalar conversion rounds it (not
  // toward zero: pairShift), and q is the difference of the bit patterns (3 <= s <= 22 keeps all of it in
  // one binade). The saturating pack then clamps as roundClamp16s does, and one byte shuffle per 16-byte
  // half puts the even and odd outputs back in order. The last step overlaps the one before it; no step
  // reads past its windows.
  __attribute__((noinline)) int64_t pairs(const uint8_t* row, uint8_t* d, int64_t m) const {
    using namespace vec;
    static_assert(Ch == 1 && K >= 5, "one-channel rows of a fixed size from 5 taps");
    constexpr int kFull = K / 2;
    auto word = [](int32_t lo, int32_t hi) {
      return simd::as<V16>(simd::splat<V32>(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(lo)) |
                                                                 static_cast<uint32_t>(static_cast<uint16_t>(hi)) << 16)));
    };
    V16 w[kFull > 0 ? kFull : 1];
    for (int q = 0; q < kFull; ++q) w[q] = word(this->k[2 * q], this->k[2 * q + 1]);
    const V16 lastEven = word(K & 1 ? this->k[K - 1] : 0, 0), lastOdd = word(0, K & 1 ? this->k[K - 1] : 0);
    const float big = 1.5f * static_cast<float>(uint64_t{1} << (23 + shift));
    const V32 bias = simd::splat<V32>(0x4B400000);  // 1.5 * 2^23
    const VF vbig = simd::splat<VF>(big);
    const V32 base = simd::splat<V32>(static_cast<int32_t>(__builtin_bit_cast(uint32_t, 12582912.0f + big)));
    auto round = [&](V32 s) { return simd::as<V32>(simd::as<VF>(s + bias) + vbig) - base; };
    auto step = [&](int64_t e) {
      const uint8_t* p = row + e;
      V32 ev = simd::mulAddPairs(load8u(p), w[0]), od = simd::mulAddPairs(load8u(p + 1), w[0]);
      for (int q = 1; q < kFull; ++q) {
        ev = ev + simd::mulAddPairs(load8u(p + 2 * q), w[q]);
        od = od + simd::mulAddPairs(load8u(p + 2 * q + 1), w[q]);
      }
      if constexpr (K & 1) {
        const V16 z = load8u(p + K - 1);
        ev = ev + simd::mulAddPairs(z, lastEven);
        od = od + simd::mulAddPairs(z, lastOdd);
      }
      const auto a = simd::nat(round(ev)), b = simd::nat(round(od));
      if constexpr (sizeof(V32) == 32) {
        const __m256i order = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15, 0, 1, 8, 9, 2, 3,
                                               10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + e * 2), _mm256_shuffle_epi8(_mm256_packs_epi32(a, b), order));
      } else {
        const __m128i order = _mm_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + e * 2), _mm_shuffle_epi8(_mm_packs_epi32(a, b), order));
      }
    };
    int64_t e = 0;
    for (; e + kStep <= m; e += kStep) step(e);
    if (e < m) step(m - kStep);
    return m;
  }
};

// s for a divisor 2^s, 3 <= s <= 22, with 255 sum |k_j| < 2^22 (the pair body's range), else 0; and 0
// when the caller rounds toward zero: the biased sum is positive, so there the addition would round a
// negative S 2^-s down where the conversion rounds it up.
int32_t pairShift(const Wyq16s* k, int32_t n, int32_t divisor) {
  if ((_mm_getcsr() & 0x6000u) == 0x6000u) return 0;
  if (divisor <= 0 || (divisor & (divisor - 1)) != 0) return 0;
  const int32_t s = __builtin_ctz(static_cast<uint32_t>(divisor));
  if (s < 3 || s > 22) return 0;
  return 255 * absSum(k, n) < (int64_t{1} << 22) ? s : 0;
}

// sums16's range: divisor 1 and 255 sum |k_j| <= 32767.
bool narrowSums(const Wyq16s* k, int32_t n, int32_t divisor) { return divisor == 1 && 255 * absSum(k, n) <= 32767; }

template <int Ch, int K>
StatusCode run(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* const* ppDst, Wyq8u* pBuffer, int32_t width,
               int32_t height, const Wyq16s* pKernel, int32_t n, int32_t xAnchor, uint32_t border,
               const Wyq8u* values, int32_t divisor) {
  if (n <= 257) {
    RowEdges<Ch, K> edges{{pKernel, n, recip(divisor)}, pairShift(pKernel, n, divisor)};
    edges.narrow = narrowSums(pKernel, n, divisor);
    // 16-byte registers: with 32-byte ones the fold ran slower on rows of 64 pixels.
    if (K == 3 && edges.shift != 0 && pKernel[0] == pKernel[2] && vec::kW == 16) {
      edges.delta = vec::foldOffset(pKernel[0], pKernel[1], edges.shift, 255, &edges.c);
      edges.word = static_cast<int32_t>(static_cast<uint16_t>(pKernel[0]) | static_cast<uint32_t>(static_cast<uint16_t>(pKernel[1])) << 16);
    }
    return rowPass<Wyq8u, Wyq16s, Ch>(pSrc, srcStep, ppDst, pBuffer, width, height, n, xAnchor, border, values,
                                      Scaled<Ch, K, int32_t>{pKernel, n, recip(divisor)}, edges);
  }
  return rowPass<Wyq8u, Wyq16s, Ch>(pSrc, srcStep, ppDst, pBuffer, width, height, n, xAnchor, border, values,
                                    Scaled<Ch, K, int64_t>{pKernel, n, recip(divisor)});
}

StatusCode ownFilterRowBorderPipeline_8u16s_C1R_3x3(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* const* ppDst,
                                                    Wyq8u* pBuffer, int32_t width, int32_t height,
                                                    const Wyq16s* pKernel, int32_t xAnchor, uint32_t border,
                                                    int32_t borderValue, int32_t divisor) {
  const Wyq8u v = static_cast<Wyq8u>(borderValue);
  if (divisor == 1)
    return rowPass<Wyq8u, Wyq16s, 1>(pSrc, srcStep, ppDst, pBuffer, width, height, 3, xAnchor, border, &v,
                                     Unscaled3{pKernel}, vec::RowInt<Wyq8u, 1, 3, false>{pKernel, 3, 1.0f});
  return run<1, 3>(pSrc, srcStep, ppDst, pBuffer, width, height, pKernel, 3, xAnchor, border, &v, divisor);
}

// The common sizes (the Gaussian's among them) with their taps unrolled, any other through the tap loop.
template <int Ch>
StatusCode sized(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* const* ppDst, Wyq8u* pBuffer, int32_t width,
                 int32_t height, const Wyq16s* pKernel, int32_t n, int32_t xAnchor, uint32_t border,
                 const Wyq8u* values, int32_t divisor) {
  auto go = [&](auto K) {
    return run<Ch, decltype(K)::value>(pSrc, srcStep, ppDst, pBuffer, width, height, pKernel, n, xAnchor, border,
                                       values, divisor);
  };
  return byTaps(n, go);
}

}  // namespace

StatusCode ownFilterRowBorderPipeline_8u16s_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* const* ppDst, int32_t width,
                                                int32_t height, const Wyq16s* pKernel, int32_t kernelSize,
                                                int32_t xAnchor, uint32_t border, int32_t borderValue,
                                                int32_t divisor, Wyq8u* pBuffer) {
  if (divisor == 0) return ErrBadArgument;
  const Wyq8u v = static_cast<Wyq8u>(borderValue);
  if (kernelSize == 3)
    return ownFilterRowBorderPipeline_8u16s_C1R_3x3(pSrc, srcStep, ppDst, pBuffer, width, height, pKernel, xAnchor,
                                                    border, borderValue, divisor);
  return sized<1>(pSrc, srcStep, ppDst, pBuffer, width, height, pKernel, kernelSize, xAnchor, border, &v, divisor);
}

StatusCode ownFilterRowBorderPipeline_8u16s_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* const* ppDst, int32_t width,
                                                int32_t height, const Wyq16s* pKernel, int32_t kernelSize,
                                                int32_t xAnchor, uint32_t border, const Wyq8u* pBorderValue,
                                                int32_t divisor, Wyq8u* pBuffer) {
  return sized<3>(pSrc, srcStep, ppDst, pBuffer, width, height, pKernel, kernelSize, xAnchor, border, pBorderValue,
                  divisor);
}

StatusCode ownFilterRowBorderPipeline_8u16s_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* const* ppDst, int32_t width,
                                                int32_t height, const Wyq16s* pKernel, int32_t kernelSize,
                                                int32_t xAnchor, uint32_t border, const Wyq8u* pBorderValue,
                                                int32_t divisor, Wyq8u* pBuffer) {
  return sized<4>(pSrc, srcStep, ppDst, pBuffer, width, height, pKernel, kernelSize, xAnchor, border, pBorderValue,
                  divisor);
}

}  // namespace pipeline
WYQ_NS_END
