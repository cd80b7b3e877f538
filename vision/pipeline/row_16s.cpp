// Row passes of 16s rows, one and three channels. r = fl(1 / fl(divisor)), f_j = fl(k_j * r) the prescaled
// taps; every output is clamped to the 16s range and converted to an integer in the caller's rounding mode
// (to nearest with ties to even, as the library runs), at the edges as in the vector bodies.
//
// One channel, chosen once per call: the integer path (3 and 5 taps with sum |k_j| below 65535, so every
// window sum fits 32 bits; any other size with no tap -32768) or the single-precision path.
//   edge outputs, 3 and 5 taps: T = tap-order sum of fl(v_j k_j), then fl(T r);
//   edge outputs of the any-size pass, and its inner outputs on rows of fewer than n + 16 pixels: two
//     accumulators over the even and odd taps, A + B, then the odd last tap: sums of fl(v_j f_j);
//   inner outputs, integer path, 3 and 5 taps: fl(fl(S) r), S exact;
//   inner outputs, integer path, any size: blocks of eight outputs from the first while sixteen or more
//     remain, each a single-precision sum of the exact sums of four taps (formed in 64 bits: four products
//     can leave 32 bits) and then of the last n mod 4 products; the outputs after the blocks sum every
//     product in tap order; then fl(sum r);
//   inner outputs, single precision: groups of four from the first while eight or more remain and the rest
//     one by one, each in its own order (below); the any-size pass sums three taps at a time everywhere.
// Three channels: inner outputs in blocks of four pixels from the first while more than four remain after
// the block sum fl(v_j f_j) in tap order; every other output sums fl(v_j k_j) in tap order and scales by r.
#include "vision/pipeline/pipeline.h"
#include "vision/pipeline/vec.h"

WYQ_NS_BEGIN
namespace pipeline {
namespace {

inline float fv(const uint8_t* win, int64_t j, int ch) { return static_cast<float>(ld<Wyq16s>(win + j * ch * 2)); }
inline int32_t iv(const uint8_t* win, int64_t j, int ch) { return ld<Wyq16s>(win + j * ch * 2); }

struct Taps {
  static constexpr int kKept = 64;
  const Wyq16s* k;
  int32_t n;
  float r;
  float f[kKept];  // the first prescaled taps; the others are formed where they are used (the same values)
  bool narrow;  // the prescaled taps are narrow (pipeline.h)
  float fj(int64_t j) const { return j < kKept ? f[j] : static_cast<float>(k[j]) * r; }
};

// The 3- and 5-tap one-channel pass, on the integer path or the single-precision one.
template <int K, bool integer>
struct Fixed {
  Taps t;
  bool sym;
  Wyq16s operator()(const uint8_t* w, Place pl, int) const {
    const Wyq16s* k = t.k;
    if (!pl.inner) {
      float T = static_cast<float>(iv(w, 0, 1) * k[0]);
      for (int j = 1; j < K; ++j) T = T + static_cast<float>(iv(w, j, 1) * k[j]);
      return static_cast<Wyq16s>(roundClamp16s(T * t.r));
    }
    if constexpr (integer) {
      int32_t S = 0;  // sum |k_j| <= 65534: |S| < 2^31
      for (int j = 0; j < K; ++j) S += k[j] * iv(w, j, 1);
      return static_cast<Wyq16s>(roundClamp16s(static_cast<float>(S) * t.r));
    }
    const bool block = pl.count >= 8 && pl.i < 4 * ((pl.count - 4) / 4);
    const float* f = t.f;
    float s0 = fv(w, 0, 1), s1 = fv(w, 1, 1), s2 = fv(w, 2, 1), q;
    if (K == 3) {
      if (block)
        q = sym ? (s0 + s2) * f[0] + s1 * f[1] : (s0 * f[0] + s2 * f[2]) + s1 * f[1];
      else
        q = (s0 * f[0] + s1 * f[1]) + s2 * (sym ? f[0] : f[2]);
    } else {
      const float s3 = fv(w, 3, 1), s4 = fv(w, 4, 1);
      if (block && sym)
        q = (s0 + s4) * f[4] + ((s1 + s3) * f[3] + s2 * f[2]);
      else if (block)
        q = ((s0 * f[0] + s3 * f[3]) + s4 * f[4]) + (s1 * f[1] + s2 * f[2]);
      else
        q = (s3 * f[3] + s2 * f[2]) + ((s0 * f[0] + s1 * f[1]) + s4 * f[4]);
    }
    return static_cast<Wyq16s>(roundClamp16s(q));
  }
};

// The any-size one-channel pass (K: 7, or 0 for any size).
template <int K>
struct Any {
  Taps t;
  bool integer;
  Wyq16s operator()(const uint8_t* w, Place pl, int) const {
    const int32_t n = K ? K : t.n;
    const Wyq16s* k = t.k;
    if (!pl.inner || pl.count < 17) {
      float A = 0.0f, B = 0.0f;
      for (int32_t i = 0; i < n / 2; ++i) {
        A = A + fv(w, 2 * i, 1) * t.fj(2 * i);
        B = B + fv(w, 2 * i + 1, 1) * t.fj(2 * i + 1);
      }
      float q = A + B;
      if (n & 1) q = q + fv(w, n - 1, 1) * t.fj(n - 1);
      return static_cast<Wyq16s>(roundClamp16s(q));
    }
    if (integer) {
      const bool block = pl.i < 8 * ((pl.count - 8) / 8);
      float acc = 0.0f;
      int32_t j = 0;
      if (block)
        for (; j + 4 <= n; j += 4) {
          int64_t P = 0;
          for (int m = 0; m < 4; ++m) P += static_cast<int64_t>(k[j + m]) * iv(w, j + m, 1);
          acc = acc + static_cast<float>(P);
        }
      for (; j < n; ++j) acc = acc + static_cast<float>(k[j] * iv(w, j, 1));
      return static_cast<Wyq16s>(roundClamp16s(acc * t.r));
    }
    float acc = 0.0f;
    int32_t j = 0;
    for (; n - j >= 3; j += 3)
      acc = (acc + fv(w, j, 1) * t.fj(j)) + (fv(w, j + 1, 1) * t.fj(j + 1) + fv(w, j + 2, 1) * t.fj(j + 2));
    for (; j < n; ++j) acc = acc + fv(w, j, 1) * t.fj(j);
    return static_cast<Wyq16s>(roundClamp16s(acc));
  }
};

// The three-channel pass, every size (K: 3 or 5, or 0 for any size).
template <int K>
struct Three {
  Taps t;
  Wyq16s operator()(const uint8_t* w, Place pl, int) const {
    const int32_t n = K ? K : t.n;
    const Wyq16s* k = t.k;
    const bool block = pl.inner && pl.i < 4 * ((pl.count - 1) / 4);
    if (block) {
      float T = fv(w, 0, 3) * t.fj(0);
      for (int32_t j = 1; j < n; ++j) T = T + fv(w, j, 3) * t.fj(j);
      return static_cast<Wyq16s>(roundClamp16s(T));
    }
    float U = static_cast<float>(k[0] * iv(w, 0, 3));
    for (int32_t j = 1; j < n; ++j) U = U + static_cast<float>(k[j] * iv(w, j, 3));
    return static_cast<Wyq16s>(roundClamp16s(U * t.r));
  }
};

// Int32 lanes a and b in [-32768, 32767] stored as int16 elements a0 b0 a1 b1 ... at p.
template <class V>
WYQ_SIMD_INLINE void storeEvenOdd(uint8_t* p, V a, V b) {
  const auto x = simd::nat(a), y = simd::nat(b);
  if constexpr (sizeof(V) == 32) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_blend_epi16(x, _mm256_slli_epi32(y, 16), 0xAA));
  } else {
#if defined(__SSE4_1__)
    const __m128i v = _mm_blend_epi16(x, _mm_slli_epi32(y, 16), 0xAA);
#else
    const __m128i v = _mm_or_si128(_mm_and_si128(x, _mm_set1_epi32(0xFFFF)), _mm_slli_epi32(y, 16));
#endif
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
  }
}

// The first n (< L) lanes of c, each in [-32768, 32767], as int16 elements at p: taken from the packed
// register 32 bits at a time (no round trip through memory, whose narrower reloads would wait for the
// wider store). The 64-bit builds' last partial register of an edge run (kLateEdges).
template <class V>
WYQ_SIMD_INLINE void storeFirst16(uint8_t* p, V c, int64_t n) {
  const auto x = simd::nat(c);
  __m128i v;
  if constexpr (sizeof(V) == 32)
    v = _mm_packs_epi32(_mm256_castsi256_si128(x), _mm256_extracti128_si256(x, 1));
  else
    v = _mm_packs_epi32(x, x);
  for (; n >= 2; n -= 2, p += 4, v = _mm_srli_si128(v, 4)) st<int32_t>(p, _mm_cvtsi128_si32(v));
  if (n) st<int16_t>(p, static_cast<int16_t>(_mm_cvtsi128_si32(v)));
}

// Vector bodies of the inner outputs, each lane in its scalar order.
// The any-size pass on the integer path (rows of 17 inner outputs or more): its blocks of eight and the
// outputs after them, kStep outputs at a time, as two registers of even and odd outputs. Lane i of the
// int32 words loaded at element e + j is the pair (x[e + j + 2i], x[e + j + 2i + 1]): taps j and j + 1 of
// output e + 2i, and in its high half tap j of output e + 2i + 1. Multiply-adds of these words by
// (k_j, k_j+1), (k_j, 0) or (0, k_j) form the pair sums and single products (each exact: no tap is -32768)
// without interleaving the elements; the even and odd results are merged as int16 lanes at the store.
// small: every group of four taps has sum |k_j| <= 65535, so its sum is below 2^31 in magnitude and exact in
// int32 lanes (two multiply-adds of tap pairs), converted once; otherwise the two pair sums are added in
// double precision, exact, and rounded once.
template <int K>
struct AnyInner {
  Any<K> op;
  bool small;
  // (No narrow-weight form here: the even and odd halves are merged as int16 lanes, which needs the
  // clamped values.) Out of line: its loops keep the held taps in registers, whatever the row driver's
  // scalar outputs around the call need.
  __attribute__((noinline)) int64_t operator()(const uint8_t* row, uint8_t* d, int64_t m) const {
    using namespace vec;
    if (!op.integer || m < 17) return 0;
    const int32_t n = K ? K : op.t.n;
    const Wyq16s* k = op.t.k;
    const int64_t nb = 8 * ((m - 8) / 8);
    const VF r = simd::splat<VF>(op.t.r);
    auto word = [](int32_t lo, int32_t hi) {
      return static_cast<int32_t>(static_cast<uint16_t>(lo) | static_cast<uint32_t>(static_cast<uint16_t>(hi)) << 16);
    };
    // The multiply-add words broadcast once a call: tap pairs (k_j, k_j+1) and single taps (k_j, 0), (0, k_j).
    const auto w2 = heldTaps<V32>([k, word](int32_t j) { return word(k[j], k[j + 1]); }, n - 1);
    const auto wl = heldTaps<V32>([k, word](int32_t j) { return word(k[j], 0); }, n);
    const auto wh = heldTaps<V32>([k, word](int32_t j) { return word(0, k[j]); }, n);
    auto at = [](const uint8_t* p, int32_t j) { return load16(p + j * 2); };
    // Tap j's products of the even outputs (lo) and the odd ones (hi), as floats.
    auto term = [&](const uint8_t* p, int32_t j) {
      const V16 x = at(p, j);
      return WideF{simd::toFloat(simd::mulAddPairs(x, simd::as<V16>(wl[j]))),
                   simd::toFloat(simd::mulAddPairs(x, simd::as<V16>(wh[j])))};
    };
    // Taps j .. j + 3, their exact sum rounded once.
    auto four = [&](const uint8_t* p, int32_t j) {
      const V16 w0 = simd::as<V16>(w2[j]), w1 = simd::as<V16>(w2[j + 2]);
      const V32 e0 = simd::mulAddPairs(at(p, j), w0), e1 = simd::mulAddPairs(at(p, j + 2), w1);
      const V32 o0 = simd::mulAddPairs(at(p, j + 1), w0), o1 = simd::mulAddPairs(at(p, j + 3), w1);
      if (!small) return WideF{sumToFloat(e0, e1), sumToFloat(o0, o1)};
      return WideF{simd::toFloat(e0 + e1), simd::toFloat(o0 + o1)};
    };
    auto store = [&](int64_t e, const WideF& acc) {
      storeEvenOdd(d + e * 2, roundClamp16s(acc.lo * r), roundClamp16s(acc.hi * r));
    };
    // The first term starts each sum: a conversion of an integer is never -0, so 0 + x would be x.
    auto block = [&](int64_t e) {
      const uint8_t* p = row + e * 2;
      int32_t j = n >= 4 ? 4 : 1;
      WideF acc = n >= 4 ? four(p, 0) : term(p, 0);
      for (; j + 4 <= n; j += 4) acc = acc + four(p, j);
      for (; j < n; ++j) acc = acc + term(p, j);
      store(e, acc);
    };
    auto after = [&](int64_t e) {
      const uint8_t* p = row + e * 2;
      WideF acc = term(p, 0);
      for (int32_t j = 1; j < n; ++j) acc = acc + term(p, j);
      store(e, acc);
    };
    // The 8 .. 15 outputs after the blocks first, in steps of whole registers ending at m (m >= 17 >=
    // kStep): a step reaching back into the blocks writes outputs the blocks then write again with their
    // own values. Then the blocks, their last step overlapping the one before it (outputs depend on their
    // windows only).
    int64_t e = nb;
    for (; e + kStep <= m; e += kStep) after(e);
    if (e < m) after(m - kStep);
    if (nb < kStep) {
      for (e = 0; e < nb; ++e) st<Wyq16s>(d + e * 2, op(row + e * 2, Place{true, e, m}, 0));
      return m;
    }
    for (e = 0; e + kStep <= nb; e += kStep) block(e);
    if (e < nb) block(nb - kStep);
    return m;
  }
  // The edge outputs (Any's two-chain form), a register of them at a time straight from the work row;
  // the first m results are kept. The lanes past m read at most L - 1 elements past the run's windows,
  // which end at the work row's end at most: 3 (n - 1) elements from the buffer's start, far inside the
  // 48 n + 112 bytes the size query reports (their values are dropped). Runs of up to kEdgeMax outputs
  // with up to kEdgeMax taps (longer ones are left to op).
  static constexpr int64_t kEdgeMax = 64;
  int64_t edge(const uint8_t* win, uint8_t* d, int64_t m) const {
    using namespace vec;
    constexpr int64_t L = kW / 4;
    const int32_t n = K ? K : op.t.n;
    if (m > kEdgeMax || n > kEdgeMax) return 0;
    const Taps& t = op.t;
    auto at = [&](int64_t i) { return simd::toFloat(simd::loadWiden<V32, int16_t>(win + i * 2)); };
    alignas(16) int16_t y[L];
    for (int64_t e = 0; e < m; e += L) {
      VF A = simd::zero<VF>(), B = simd::zero<VF>();
      for (int32_t i = 0; i < n / 2; ++i) {
        A = A + at(e + 2 * i) * simd::splat<VF>(t.fj(2 * i));
        B = B + at(e + 2 * i + 1) * simd::splat<VF>(t.fj(2 * i + 1));
      }
      VF q = A + B;
      if (n & 1) q = q + at(e + n - 1) * simd::splat<VF>(t.fj(n - 1));
      // Clamped and converted in the caller's rounding mode, as op and the inner bodies do.
      const simd::Pack<V32, 1> r{{roundClamp16s(q)}};
      if (e + L <= m) {
        simd::storeNarrowSat<Wyq16s>(reinterpret_cast<Wyq16s*>(d + e * 2), r);
      } else if constexpr (kLateEdges) {
        storeFirst16(d + e * 2, r.v[0], m - e);
      } else {
        simd::storeNarrowSat<Wyq16s>(y, r);
        for (int64_t k = 0; k < m - e; ++k) st<Wyq16s>(d + (e + k) * 2, y[k]);
      }
    }
    return m;
  }
};

// The three-channel pass: the block pixels (the first 4 ((count - 1) / 4)), kStep elements at a time.
template <int K>
struct ThreeInner {
  // Kernels of up to kChunkTaps taps convert chunks of kChunk elements first; in the 16-byte builds only
  // up to 7 taps (11 ran at 0.92 of the converting loads there, its held taps filling the registers).
  static constexpr int64_t kChunk = 512, kChunkTaps = vec::kW == 32 ? 64 : 7;
  const Taps* t;
  int64_t operator()(const uint8_t* row, uint8_t* d, int64_t m) const {
    if constexpr (kNarrowBodies)
      if (t->narrow) return run<true>(row, d, m);
    return run<false>(row, d, m);
  }
  // Every block pixel: the blocks' last elements short of a register too, by a register ending at the
  // blocks' end (its other elements written again with their own values).
  int64_t whole(const uint8_t* row, uint8_t* d, int64_t m) const {
    if constexpr (kNarrowBodies)
      if (t->narrow) return run<true, true>(row, d, m);
    return run<false, true>(row, d, m);
  }
  template <bool Narrow, bool Whole = false>
  int64_t run(const uint8_t* row, uint8_t* d, int64_t m) const {
    using namespace vec;
    const int32_t n = K ? K : t->n;
    const int64_t count = m / 3, mb = 3 * (4 * ((count - 1) / 4));
    int64_t e = 0;
    // One register of int32 lanes a step, each element widened in order by its load.
    constexpr int64_t L = kW / 4;
    if (mb < L) return e;
    const Taps* taps = t;
    const auto f = heldTaps<VF>([taps](int32_t j) { return taps->fj(j); }, n);
    auto at = [](const uint8_t* p) { return simd::toFloat(simd::loadWiden<V32, int16_t>(p)); };
    auto store = [&](int64_t e, VF T) {
      simd::storeNarrowSat<Wyq16s>(reinterpret_cast<Wyq16s*>(d + e * 2),
                                   simd::Pack<V32, 1>{{roundForPack<Narrow>(T)}});
    };
    if (n > kChunkTaps) {
      for (; e + L <= mb; e += L) {
        const uint8_t* p = row + e * 2;
        VF T = at(p) * f[0];
        for (int32_t j = 1; j < n; ++j) T = T + at(p + j * 6) * f[j];
        store(e, T);
      }
      if constexpr (Whole) {
        if (e < mb) {
          const uint8_t* p = row + (mb - L) * 2;
          VF T = at(p) * f[0];
          for (int32_t j = 1; j < n; ++j) T = T + at(p + j * 6) * f[j];
          store(mb - L, T);
          e = mb;
        }
      }
      return e;
    }
    // Chunks of the row converted to floats once (exact), each element then read by every tap: the
    // conversion is not repeated n times.
    alignas(64) float x[kChunk + 3 * (kChunkTaps - 1) + 8];
    for (; e + L <= mb;) {
      const int64_t len = (mb - e) / L * L < kChunk ? (mb - e) / L * L : kChunk, span = len + 3 * (n - 1);
      const uint8_t* p = row + e * 2;
      int64_t i = 0;
      for (; i + L <= span; i += L) simd::store(x + i, at(p + i * 2));
      for (; i < span; ++i) x[i] = static_cast<float>(ld<Wyq16s>(p + i * 2));
      for (int64_t c = 0; c < len; c += L) {
        VF T = simd::load<VF>(x + c) * f[0];
        for (int32_t j = 1; j < n; ++j) T = T + simd::load<VF>(x + c + 3 * j) * f[j];
        store(e + c, T);
      }
      e += len;
    }
    // (The chunks' floats are the exact conversions of the direct loads.)
    if constexpr (Whole) {
      if (e < mb) {
        const uint8_t* p = row + (mb - L) * 2;
        VF T = at(p) * f[0];
        for (int32_t j = 1; j < n; ++j) T = T + at(p + j * 6) * f[j];
        store(mb - L, T);
        e = mb;
      }
    }
    return e;
  }
};

// The three-channel pass with vector bodies for its other outputs too, the edge ones and the 3 .. 12
// elements after the blocks, each lane in Three's order for them: U = fl(k_0 v_0) + ... + fl(k_{n-1}
// v_{n-1}) in tap order, each product exact in int32 (a multiply-add of the widened element by the word
// (k_j, 0)) and converted once, then fl(U r), clamped and converted in the caller's rounding mode. In the
// builds of kThreeEdges (below), 64-bit ones: the straight-line fill, the left run after the inner one and
// the last partial register of a run stored from the register (kLateEdges).
template <int K>
struct ThreeInnerEdges : ThreeInner<K> {
  using ThreeInner<K>::t;
  // U r of the L elements at p (tap j's element 3 j elements on), words[j] = (k_j, 0).
  template <class W>
  static WYQ_SIMD_INLINE vec::VF scaled(const uint8_t* p, const W& words, int32_t n, vec::VF r) {
    using namespace vec;
    auto term = [&](int32_t j) {
      return simd::toFloat(simd::mulAddPairs(simd::as<V16>(simd::loadWiden<V32, int16_t>(p + j * 6)),
                                             simd::as<V16>(words[j])));
    };
    VF U = term(0);
    for (int32_t j = 1; j < n; ++j) U = U + term(j);
    return U * r;
  }
  template <class W>
  static WYQ_SIMD_INLINE void put(uint8_t* d, const W& words, const uint8_t* p, int32_t n, vec::VF r) {
    simd::storeNarrowSat<Wyq16s>(reinterpret_cast<Wyq16s*>(d),
                                 simd::Pack<vec::V32, 1>{{vec::roundClamp16s(scaled(p, words, n, r))}});
  }
  auto words() const {
    const Wyq16s* k = t->k;
    return vec::heldTaps<vec::V32>(
        [k](int32_t j) { return static_cast<int32_t>(static_cast<uint16_t>(k[j])); }, K ? K : t->n);
  }
  // The elements after the blocks first (registers ending at m, the first starting at the blocks' end: a
  // register reaching back into the blocks writes elements the blocks then write again with their own
  // values), then the blocks, their last register ending at their end.
  int64_t operator()(const uint8_t* row, uint8_t* d, int64_t m) const {
    using namespace vec;
    constexpr int64_t L = kW / 4;
    const int64_t count = m / 3, mb = 3 * (4 * ((count - 1) / 4));
    if (mb < L) return 0;
    const int32_t n = K ? K : t->n;
    const VF r = simd::splat<VF>(t->r);
    const auto w = words();
    int64_t e = mb;
    for (; e + L <= m; e += L) put(d + e * 2, w, row + e * 2, n, r);
    if (e < m) put(d + (m - L) * 2, w, row + (m - L) * 2, n, r);
    this->whole(row, d, m);
    return m;
  }
  // The edge outputs, a register at a time from the work row; the lanes past m are computed and dropped
  // (they read at most L - 1 elements past the run's windows, which end 9 (n - 1) elements from the work
  // row's start at most: inside the 40 n + 96 bytes the size query reports).
  int64_t edge(const uint8_t* win, uint8_t* d, int64_t m) const {
    using namespace vec;
    constexpr int64_t L = kW / 4;
    const int32_t n = K ? K : t->n;
    const VF r = simd::splat<VF>(t->r);
    const auto w = words();
    int64_t e = 0;
    for (; e + L <= m; e += L) put(d + e * 2, w, win + e * 2, n, r);
    if (e < m) storeFirst16(d + e * 2, roundClamp16s(scaled(win + e * 2, w, n, r)), m - e);
    return m;
  }
};

// The builds whose three-channel pass takes ThreeInnerEdges: the 64-bit AVX2 and SSE4.2 ones, where it was
// measured (1.2 to 1.5 times as fast at 64 x 64 pixels, the same on whole images). The others keep
// ThreeInner with Three's scalar outputs.
#if defined(__x86_64__) && (defined(__AVX2__) || (defined(__SSE4_2__) && !defined(__AVX__)))
constexpr bool kThreeEdges = kLateEdges;
#else
constexpr bool kThreeEdges = false;
#endif
template <int K>
using ThreeBody = std::conditional_t<kThreeEdges, ThreeInnerEdges<K>, ThreeInner<K>>;

Taps taps(const Wyq16s* k, int32_t n, int32_t divisor) {
  Taps t{k, n, recip(divisor), {}, false};
  double sum = 0;  // exact for up to 2^21 terms below 2^32
  for (int32_t j = 0; j < n; ++j) {
    const float f = static_cast<float>(k[j]) * t.r;
    if (j < Taps::kKept) t.f[j] = f;
    sum += f < 0 ? -static_cast<double>(f) : static_cast<double>(f);
  }
  t.narrow = narrowWeights(sum);
  return t;
}

// Inlined into the entry, as the compiler chose before the 64-bit builds' edge passes (kLateEdges) grew
// the entry past its inlining limits there; the 32-bit builds, whose entry did not change, leave it to the
// compiler, which inlines it as before.
#if defined(__x86_64__)
#define WYQ_PIPELINE_FIXED_C1 inline __attribute__((always_inline))
#else
#define WYQ_PIPELINE_FIXED_C1
#endif
template <int K>
WYQ_PIPELINE_FIXED_C1 StatusCode fixedC1(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* const* ppDst, Wyq8u* pBuffer,
                                         int32_t width, int32_t height, const Wyq16s* pKernel, int32_t xAnchor,
                                         uint32_t border, int32_t borderValue, int32_t divisor) {
  float sumAbs = 0.0f;
  for (int j = 0; j < K; ++j) sumAbs = sumAbs + static_cast<float>(pKernel[j] < 0 ? -pKernel[j] : pKernel[j]);
  const bool sym = K == 3 ? pKernel[0] == pKernel[2] : pKernel[0] == pKernel[4] && pKernel[1] == pKernel[3];
  const Wyq16s v = static_cast<Wyq16s>(borderValue);
  if (sumAbs < 65535.0f)
    return rowPass<Wyq16s, Wyq16s, 1>(pSrc, srcStep, ppDst, pBuffer, width, height, K, xAnchor, border, &v,
                                      Fixed<K, true>{taps(pKernel, K, divisor), sym},
                                      vec::RowInt<Wyq16s, 1, K, true>{pKernel, K, recip(divisor)});
  return rowPass<Wyq16s, Wyq16s, 1>(pSrc, srcStep, ppDst, pBuffer, width, height, K, xAnchor, border, &v,
                                    Fixed<K, false>{taps(pKernel, K, divisor), sym});
}

}  // namespace

StatusCode ownFilterRowBorderPipeline_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* const* ppDst, int32_t width,
                                              int32_t height, const Wyq16s* pKernel, int32_t kernelSize,
                                              int32_t xAnchor, uint32_t border, int32_t borderValue, int32_t divisor,
                                              Wyq8u* pBuffer) {
  const int32_t step = srcStep >> 1;
  if (kernelSize == 3)
    return fixedC1<3>(pSrc, step, ppDst, pBuffer, width, height, pKernel, xAnchor, border, borderValue, divisor);
  if (kernelSize == 5)
    return fixedC1<5>(pSrc, step, ppDst, pBuffer, width, height, pKernel, xAnchor, border, borderValue, divisor);
  bool integer = true, small = true;
  for (int32_t j = 0; j < kernelSize; ++j) integer = integer && pKernel[j] != -32768;
  for (int32_t j = 0; j + 4 <= kernelSize; j += 4) {
    int32_t g = 0;
    for (int m = 0; m < 4; ++m) g += pKernel[j + m] < 0 ? -pKernel[j + m] : pKernel[j + m];
    small = small && g <= 65535;
  }
  const Wyq16s v = static_cast<Wyq16s>(borderValue);
  if (kernelSize == 7) {  // a common size, with its taps unrolled
    const Any<7> op{taps(pKernel, 7, divisor), integer};
    return rowPass<Wyq16s, Wyq16s, 1>(pSrc, step, ppDst, pBuffer, width, height, 7, xAnchor, border, &v, op,
                                      AnyInner<7>{op, small});
  }
  if (kernelSize == 11) {  // the Gaussian's common size
    const Any<11> op{taps(pKernel, 11, divisor), integer};
    return rowPass<Wyq16s, Wyq16s, 1>(pSrc, step, ppDst, pBuffer, width, height, 11, xAnchor, border, &v, op,
                                      AnyInner<11>{op, small});
  }
  const Any<0> op{taps(pKernel, kernelSize, divisor), integer};
  return rowPass<Wyq16s, Wyq16s, 1>(pSrc, step, ppDst, pBuffer, width, height, kernelSize, xAnchor, border, &v, op,
                                    AnyInner<0>{op, small});
}

StatusCode ownFilterRowBorderPipeline_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* const* ppDst, int32_t width,
                                              int32_t height, const Wyq16s* pKernel, int32_t kernelSize,
                                              int32_t xAnchor, uint32_t border, const Wyq16s* pBorderValue,
                                              int32_t divisor, Wyq8u* pBuffer) {
  const Taps t = taps(pKernel, kernelSize, divisor);
  // ThreeBody<K>{{&t}}: ThreeInner or ThreeInnerEdges, whose base is ThreeInner.
  if (kernelSize == 3)
    return rowPass<Wyq16s, Wyq16s, 3>(pSrc, srcStep >> 1, ppDst, pBuffer, width, height, 3, xAnchor, border,
                                      pBorderValue, Three<3>{t}, ThreeBody<3>{{&t}});
  if (kernelSize == 5)
    return rowPass<Wyq16s, Wyq16s, 3>(pSrc, srcStep >> 1, ppDst, pBuffer, width, height, 5, xAnchor, border,
                                      pBorderValue, Three<5>{t}, ThreeBody<5>{{&t}});
  if (kernelSize == 7)  // common sizes, with their taps unrolled
    return rowPass<Wyq16s, Wyq16s, 3>(pSrc, srcStep >> 1, ppDst, pBuffer, width, height, 7, xAnchor, border,
                                      pBorderValue, Three<7>{t}, ThreeBody<7>{{&t}});
  if (kernelSize == 11)
    return rowPass<Wyq16s, Wyq16s, 3>(pSrc, srcStep >> 1, ppDst, pBuffer, width, height, 11, xAnchor, border,
                                      pBorderValue, Three<11>{t}, ThreeBody<11>{{&t}});
  return rowPass<Wyq16s, Wyq16s, 3>(pSrc, srcStep >> 1, ppDst, pBuffer, width, height, kernelSize, xAnchor, border,
                                    pBorderValue, Three<0>{t}, ThreeBody<0>{{&t}});
}

}  // namespace pipeline
WYQ_NS_END
