// The elementwise kernels of absolute differences and accumulators on the row engine of accum.h.
//
// Accumulators, per pixel in single precision (a the accumulator, s the source as a float, 8u and 16u
// exactly): a + s, a + s*s, a + s1*s2, a + (s - a)*alpha, each operation rounded on its own (8u squares
// and products are exact in single precision, so the FMA builds' fused form of them rounds the same
// sum). Masked lanes keep the accumulator's bits. Absolute differences: 8u and 16u the larger minus the
// smaller; 32f the single-precision difference with its sign bit cleared (NaNs included).
#include "vision/accum/accum.h"
#include "simd/select_blend.h"

WYQ_NS_BEGIN
namespace accum {
namespace {

template <AccOp O, class S, bool M>
struct Acc {
  static constexpr int kBytes = (M || sizeof(S) < 4) ? kMixedBytes : simd::kFloatBytes;
  static constexpr bool kUnroll = !M && sizeof(S) < 4;
  const S* s1r;
  const S* s2r;
  const uint8_t* mr;
  const float* inr;
  float* outr;
  // the region
  const S* s1;
  const S* s2;
  const uint8_t* m;
  const float* in;
  float* out;
  int32_t s1Step, s2Step, mStep, inStep, outStep;
  float alpha;

  float* setRow(int32_t y) {
    s1r = rowAt(s1, s1Step, y);
    if (O == AccOp::Product) s2r = rowAt(s2, s2Step, y);
    if (M) mr = rowAt(m, mStep, y);
    inr = rowAt(in, inStep, y);
    outr = rowAt(out, outStep, y);
    return outr;
  }
  // In the builds with FMA, registers of 8u squares and products take the fused form: the product is
  // exact (at most 65025), so a + s t rounds the one exact sum either way (1.03-1.08 times as fast on
  // 640 x 480 and 1080p; the weighted update's addition on the multiply-add units ran slower).
  template <class V>
  WYQ_SIMD_INLINE V apply(V a, V s, V t) const {
#if defined(__FMA__)
    if constexpr (sizeof(V) >= 16 && sizeof(S) == 1 && O == AccOp::Square) return simd::fusedMulAdd(s, s, a);
    if constexpr (sizeof(V) >= 16 && sizeof(S) == 1 && O == AccOp::Product) return simd::fusedMulAdd(s, t, a);
#endif
    if constexpr (O == AccOp::Add) return a + s;
    else if constexpr (O == AccOp::Square) return a + s * s;
    else if constexpr (O == AccOp::Product) return a + s * t;
    else return a + (s - a) * alpha;
  }
  template <class V>
  WYQ_SIMD_INLINE V vec(int32_t x) const {
    const V a = simd::load<V>(inr + x);
    const V s = floatsOf<V>(s1r + x);
    V t{};
    if constexpr (O == AccOp::Product) t = floatsOf<V>(s2r + x);
    const V r = apply(a, s, t);
    if constexpr (M) return selectedOf<V>(mr + x) ? r : a;
    else return r;
  }
  // Masked 16u sums and weighted updates in the x86-64 SSE4.2 build take a step of their own
  // (masked16uBlock16; measured there only, so the other builds keep one register a step; the weighted
  // update on 640 x 480 took 0.72 of the one-register step's time), and so do the unmasked sums and
  // products (wideBlock32; the unmasked weighted update took 1.17 times that time in it, and stays).
#if defined(__x86_64__) && defined(__SSE4_1__) && !defined(__AVX__)
  static constexpr bool kMasked16u = sizeof(S) == 2 && M && (O == AccOp::Add || O == AccOp::Weighted);
  static constexpr bool kWide16u = sizeof(S) == 2 && !M && (O == AccOp::Add || O == AccOp::Product);
  // Masked 8u sums and products skip the blends of a step whose sixteen mask bytes are all set (as the
  // square step does; measured in this build only).
  static constexpr bool kSkipFullBlend = true;
#else
  static constexpr bool kMasked16u = false;
  static constexpr bool kWide16u = false;
  static constexpr bool kSkipFullBlend = false;
#endif
  // Masked 8u rows in 16-byte registers with a sign-bit blend (SSE4.1), sixteen pixels a step: the source
  // and mask bytes interleaved once, then one byte shuffle a register makes each 32-bit lane
  // s | (mask == 0 ? 0xFF000000 : 0). Its sign bit picks the accumulator's own bits; in the lanes it
  // picks, the word converts to garbage that the blend drops, and in the others it is s itself. A
  // product is made eight pixels at a time in 16-bit lanes before the words are built: the interleaved
  // (source, compared mask) pair is the 16-bit lane s + 256 * (mask == 0 ? 255 : 0), its low 16 bits
  // times t are s * t itself where the mask is set (at most 65025, exact; the same value as the product
  // of the two converted sources, which is exact too) and garbage elsewhere, and the word is that
  // product beside the pair's high byte (0xFF00 or 0), so the flag lands in the sign bit as above. A
  // square is the word's multiply-add with itself, s * s + 0 * 0 where the mask is set (cheaper here than
  // a float multiply; both are exact); x86-64 builds take a step of their own for squares
  // (squareBlock16). But for the weighted step, the step's four accumulator registers are read before
  // any is written: these rows run in place (or apart), never with the accumulator shifted against
  // itself. The row pointers are copied to locals for the loop (its stores could alias the operation's
  // fields).
#if defined(__SSE4_1__)
  static constexpr bool kBlock16 =
      (sizeof(S) == 1 && kBytes == 16 && (M || O == AccOp::Product)) || kMasked16u || kWide16u;
#else
  static constexpr bool kBlock16 = false;
#endif
  // The square step holds four accumulators and four words at once: it wants sixteen vector registers
  // (with eight it measured 11-28 % slower than the shuffled words).
#if defined(__x86_64__)
  static constexpr bool kSquareStep = true;
#else
  static constexpr bool kSquareStep = false;
#endif
  template <int K, bool Blend = true, class V, class VB>
  WYQ_SIMD_INLINE V quarter(V a, VB sm, VB t) const {
    using VI = simd::Vec<int32_t, 16>;
    // sm: pixels 8 (K / 2) … 8 (K / 2) + 7 as (source, compared mask) byte pairs.
    constexpr int p = 8 * (K % 2);
    static constexpr uint8_t kWord[16] = {p,     0x80, 0x80, p + 1, p + 2,  0x80, 0x80, p + 3,
                                          p + 4, 0x80, 0x80, p + 5, p + 6,  0x80, 0x80, p + 7};
    V r;
    if constexpr (O == AccOp::Product) {
      // sm: the pair lanes of pixels 8 (K / 2) … as above; t: their products s * t as 16-bit lanes.
      using VW = simd::Vec<uint16_t, 16>;
      const VW f = simd::as<VW>(sm) & static_cast<uint16_t>(0xFF00);
      const VW pt = simd::as<VW>(t);
      const VI w = simd::as<VI>(K % 2 ? simd::interleaveHi(pt, f) : simd::interleaveLo(pt, f));
      r = a + __builtin_convertvector(w, V);
      return Blend ? simd::blendBySign(w, a, r) : r;
    }
    const VI w = simd::as<VI>(simd::shuffleBytes(sm, kWord));
    if constexpr (O == AccOp::Square) {
      using VW = simd::Vec<int16_t, 16>;
      const VI st = simd::mulAddPairs(simd::as<VW>(w), simd::as<VW>(w));
      r = a + __builtin_convertvector(st, V);
    } else {
      r = apply(a, __builtin_convertvector(w, V), V{});
    }
    // On the word's sign bit (the vector layer's 16-byte select takes whole-lane masks).
    return Blend ? simd::blendBySign(w, a, r) : r;
  }
  // Runs the row's whole steps from x = 0; returns the first pixel left.
  template <class V>
  WYQ_SIMD_INLINE int32_t block16(float* dst, int32_t w) const {
    if constexpr (kMasked16u) return masked16uBlock16<V>(dst, w);
    else if constexpr (kWide16u) {
      if constexpr (O == AccOp::Product)
        if (w >= kAlignedRow && inr == dst && reinterpret_cast<uintptr_t>(dst) % 4 == 0)
          return alignedBlock32<V>(dst, w);
      return wideBlock32<V>(dst, w);
    }
    else if constexpr (M && O == AccOp::Square && kSquareStep) return squareBlock16<V>(dst, w);
    else if constexpr (M) return maskedBlock16<V>(dst, w);
    else return productBlock16<V>(dst, w);
  }
  template <class V>
  WYQ_SIMD_INLINE int32_t maskedBlock16(float* dst, int32_t w) const {
    using VB = simd::Vec<uint8_t, 16>;
    const uint8_t* mp = mr;
    const S* sp = s1r;
    const S* tp = s2r;
    const float* in = inr;
    int32_t x = 0;
    for (; x + 16 <= w; x += 16) {
      const VB off = reinterpret_cast<VB>(simd::load<VB>(mp + x) == VB{});
      const VB s = simd::load<VB>(sp + x);
      const VB lo = simd::interleaveLo(s, off), hi = simd::interleaveHi(s, off);
      // The products of each half's eight pixels (see above); unused but for products.
      VB tLo{}, tHi{};
      if constexpr (O == AccOp::Product) {
        using VW = simd::Vec<uint16_t, 16>;
        const VB t = simd::load<VB>(tp + x);
        tLo = simd::as<VB>(simd::as<VW>(lo) * simd::as<VW>(simd::interleaveLo(t, VB{})));
        tHi = simd::as<VB>(simd::as<VW>(hi) * simd::as<VW>(simd::interleaveHi(t, VB{})));
      }
      if constexpr (O == AccOp::Weighted) {
        // Register by register: the weighted step's temporaries leave no room for four accumulator
        // registers held at once with eight vector registers (32-bit builds).
        simd::store(dst + x, quarter<0>(simd::load<V>(in + x), lo, tLo));
        simd::store(dst + x + 4, quarter<1>(simd::load<V>(in + x + 4), lo, tLo));
        simd::store(dst + x + 8, quarter<2>(simd::load<V>(in + x + 8), hi, tHi));
        simd::store(dst + x + 12, quarter<3>(simd::load<V>(in + x + 12), hi, tHi));
      } else {
        const V a0 = simd::load<V>(in + x), a1 = simd::load<V>(in + x + 4), a2 = simd::load<V>(in + x + 8),
                a3 = simd::load<V>(in + x + 12);
        V r0, r1, r2, r3;
        if constexpr (kSkipFullBlend) {
          // All sixteen mask bytes set: every word's sign bit is clear, so the blends would pick r. (Two
          // complete branches instead measured 3-10 % slower in the other masked 8u forms: the sums' rows
          // no longer inlined into the region loop moved its code.)
          r0 = quarter<0, false>(a0, lo, tLo);
          r1 = quarter<1, false>(a1, lo, tLo);
          r2 = quarter<2, false>(a2, hi, tHi);
          r3 = quarter<3, false>(a3, hi, tHi);
          if (simd::byteSignBits(off) != 0) {
            r0 = quarter<0>(a0, lo, tLo);
            r1 = quarter<1>(a1, lo, tLo);
            r2 = quarter<2>(a2, hi, tHi);
            r3 = quarter<3>(a3, hi, tHi);
          }
        } else {
          r0 = quarter<0>(a0, lo, tLo);
          r1 = quarter<1>(a1, lo, tLo);
          r2 = quarter<2>(a2, hi, tHi);
          r3 = quarter<3>(a3, hi, tHi);
        }
        simd::store(dst + x, r0);
        simd::store(dst + x + 4, r1);
        simd::store(dst + x + 8, r2);
        simd::store(dst + x + 12, r3);
      }
    }
    return x;
  }
  // Masked 8u squares, sixteen pixels a step: the bytes squared in 16-bit lanes (at most 65025, the exact
  // value of the float square), each beside its compared mask word as the 32-bit lane
  // q | (mask == 0 ? 0xFFFF0000 : 0), q itself where the mask is set and negative elsewhere, so its sign
  // bit picks the accumulator's own bits as above. A step whose sixteen mask bytes are all set (common
  // in region masks) needs no blend: its words are the squares themselves.
  template <class V>
  WYQ_SIMD_INLINE int32_t squareBlock16(float* dst, int32_t w) const {
    using VB = simd::Vec<uint8_t, 16>;
    using VW = simd::Vec<uint16_t, 16>;
    using VI = simd::Vec<int32_t, 16>;
    const uint8_t* mp = mr;
    const S* sp = s1r;
    const float* in = inr;
    int32_t x = 0;
    for (; x + 16 <= w; x += 16) {
      const VB off = reinterpret_cast<VB>(simd::load<VB>(mp + x) == VB{});
      const VW sl = simd::loadWiden<VW, uint8_t>(sp + x), sh = simd::loadWiden<VW, uint8_t>(sp + x + 8);
      const VW ql = sl * sl, qh = sh * sh;
      const VW ml = simd::as<VW>(simd::interleaveLo(off, off)), mh = simd::as<VW>(simd::interleaveHi(off, off));
      const VI w0 = simd::as<VI>(simd::interleaveLo(ql, ml)), w1 = simd::as<VI>(simd::interleaveHi(ql, ml));
      const VI w2 = simd::as<VI>(simd::interleaveLo(qh, mh)), w3 = simd::as<VI>(simd::interleaveHi(qh, mh));
      const V a0 = simd::load<V>(in + x), a1 = simd::load<V>(in + x + 4), a2 = simd::load<V>(in + x + 8),
              a3 = simd::load<V>(in + x + 12);
      V r0 = a0 + __builtin_convertvector(w0, V), r1 = a1 + __builtin_convertvector(w1, V);
      V r2 = a2 + __builtin_convertvector(w2, V), r3 = a3 + __builtin_convertvector(w3, V);
      if (simd::byteSignBits(off) != 0) {
        r0 = simd::blendBySign(w0, a0, r0);
        r1 = simd::blendBySign(w1, a1, r1);
        r2 = simd::blendBySign(w2, a2, r2);
        r3 = simd::blendBySign(w3, a3, r3);
      }
      simd::store(dst + x, r0);
      simd::store(dst + x + 4, r1);
      simd::store(dst + x + 8, r2);
      simd::store(dst + x + 12, r3);
    }
    return x;
  }
  // Unmasked 8u products in 16-byte registers, sixteen pixels a step: the bytes widened to 16-bit lanes
  // and multiplied there (at most 255 * 255 = 65025, exact), the words converted: one conversion a pixel
  // in place of two and a multiply. A product of two bytes is exact in single precision too, so
  // a + s * t rounds the same value once either way. (Squares gain nothing: their one source converts
  // once already.) The loads and the order of the steps below measured 1.02-1.03 times as fast as four
  // widening loads a step and the step's four accumulator registers read before any is stored, on
  // 640 x 480 and 1080p.
  template <class V>
  WYQ_SIMD_INLINE int32_t productBlock16(float* dst, int32_t w) const {
    const S* sp = s1r;
    const S* tp = s2r;
    const float* in = inr;
    // Sixteen pixels a step: each source one 16-byte load, its halves widened; each accumulator register
    // read, summed and stored before the next (the step's sources are read first); two steps a loop.
    // Spelled in intrinsics: the same widenings through the vector layer's shuffles and conversions
    // compiled to a loop 1.6 times as slow.
    auto step = [&](int32_t x) {
      const __m128i z = _mm_setzero_si128();
      const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sp + x));
      const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tp + x));
      const __m128i lo = _mm_mullo_epi16(_mm_cvtepu8_epi16(s), _mm_cvtepu8_epi16(t));
      const __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(s, z), _mm_unpackhi_epi8(t, z));
      const __m128i q[4] = {_mm_cvtepu16_epi32(lo), _mm_unpackhi_epi16(lo, z), _mm_cvtepu16_epi32(hi),
                            _mm_unpackhi_epi16(hi, z)};
      for (int k = 0; k < 4; ++k)
        simd::store(dst + x + 4 * k, simd::load<V>(in + x + 4 * k) + simd::fromNat<V>(_mm_cvtepi32_ps(q[k])));
    };
    int32_t x = 0;
    for (; x + 32 <= w; x += 32) {
      step(x);
      step(x + 16);
    }
    if (x + 16 <= w) {
      step(x);
      x += 16;
    }
    return x;
  }
  // Masked 16u sums and weighted updates, sixteen pixels a step: each source word interleaved with its
  // compared mask word makes the 32-bit lane s | (mask == 0 ? 0xFFFF0000 : 0), s itself where the mask is
  // set (converted exactly) and negative elsewhere, so its sign bit picks the accumulator's own bits as in
  // the 8u step: one interleave a register widens the source and the mask at once, and one compare serves
  // sixteen pixels. The four accumulator registers are read before any is written (see above).
  template <class V>
  WYQ_SIMD_INLINE int32_t masked16uBlock16(float* dst, int32_t w) const {
    using VB = simd::Vec<uint8_t, 16>;
    using VW = simd::Vec<uint16_t, 16>;
    using VI = simd::Vec<int32_t, 16>;
    const uint8_t* mp = mr;
    const S* sp = s1r;
    const float* in = inr;
    int32_t x = 0;
    for (; x + 16 <= w; x += 16) {
      const VB off = reinterpret_cast<VB>(simd::load<VB>(mp + x) == VB{});
      const VW ml = simd::as<VW>(simd::interleaveLo(off, off)), mh = simd::as<VW>(simd::interleaveHi(off, off));
      const VW sl = simd::load<VW>(sp + x), sh = simd::load<VW>(sp + x + 8);
      const VI w0 = simd::as<VI>(simd::interleaveLo(sl, ml)), w1 = simd::as<VI>(simd::interleaveHi(sl, ml));
      const VI w2 = simd::as<VI>(simd::interleaveLo(sh, mh)), w3 = simd::as<VI>(simd::interleaveHi(sh, mh));
      const V a0 = simd::load<V>(in + x), a1 = simd::load<V>(in + x + 4), a2 = simd::load<V>(in + x + 8),
              a3 = simd::load<V>(in + x + 12);
      const V r0 = simd::blendBySign(w0, a0, apply(a0, __builtin_convertvector(w0, V), V{}));
      const V r1 = simd::blendBySign(w1, a1, apply(a1, __builtin_convertvector(w1, V), V{}));
      const V r2 = simd::blendBySign(w2, a2, apply(a2, __builtin_convertvector(w2, V), V{}));
      const V r3 = simd::blendBySign(w3, a3, apply(a3, __builtin_convertvector(w3, V), V{}));
      simd::store(dst + x, r0);
      simd::store(dst + x + 4, r1);
      simd::store(dst + x + 8, r2);
      simd::store(dst + x + 12, r3);
    }
    return x;
  }
  // Unmasked 16u sums and products, 32 pixels a step: each 16-byte load of eight source words widened by
  // interleaving with zeros, and each register's accumulator read, summed and stored before the next (on
  // 640 x 480 sums 1.12 times as fast as the eight conversions first and then the eight sums, which had
  // measured 2-3 % faster than four registers a step where the sums were tuned; a sum of an exact integer
  // has one result whatever the order; products 1.07 times as fast as the one-register step, whose
  // widening loads take four words each). A product is the engine's a + s * t of the converted words. A
  // later register's sources are read after the stores before it, so a row whose source bytes meet its
  // accumulator's takes the four-register loop instead. Out of line: inlined, it changed how the region
  // loop's other kernels compiled (masked 16u weighted updates ran 0.78 times as fast; the rest the same).
  template <class V>
  __attribute__((noinline)) int32_t wideBlock32(float* dst, int32_t w) const {
    using VW = simd::Vec<uint16_t, 16>;
    constexpr bool two = O == AccOp::Product;
    const S* sp = s1r;
    const S* tp = s2r;
    const float* in = inr;
    if (!rowApart(dst, w)) return 0;
    int32_t x = 0;
    for (; x + 32 <= w; x += 32) {
#pragma GCC unroll 4
      for (int k = 0; k < 4; ++k) {
        const VW q = simd::load<VW>(sp + x + 8 * k);
        VW r{};
        if constexpr (two) r = simd::load<VW>(tp + x + 8 * k);
        simd::store(dst + x + 8 * k, simd::load<V>(in + x + 8 * k) + addend<V, false>(q, r));
        simd::store(dst + x + 8 * k + 4, simd::load<V>(in + x + 8 * k + 4) + addend<V, true>(q, r));
      }
    }
    return x;
  }
  // Whether the row's source bytes are apart from its accumulator's, read and written (and the
  // accumulator read is the one written, or apart from it).
  bool rowApart(const float* dst, int32_t w) const {
    auto meetsRow = [w](const S* src, const float* p) {
      const uintptr_t s0 = reinterpret_cast<uintptr_t>(src), s1 = s0 + 2 * static_cast<uintptr_t>(w);
      const uintptr_t a0 = reinterpret_cast<uintptr_t>(p), a1 = a0 + 4 * static_cast<uintptr_t>(w);
      return s0 < a1 && a0 < s1;
    };
    auto meets = [&](const float* p) { return meetsRow(s1r, p) || (O == AccOp::Product && meetsRow(s2r, p)); };
    const uintptr_t i0 = reinterpret_cast<uintptr_t>(inr), d0 = reinterpret_cast<uintptr_t>(dst);
    const uintptr_t rowBytes = 4 * static_cast<uintptr_t>(w);
    return !meets(inr) && !meets(dst) && (i0 == d0 || d0 + rowBytes <= i0 || i0 + rowBytes <= d0);
  }
  // A register's addend: the source words converted, or the product of the two sources' converted words
  // (the engine's a + s * t); the low or the high four words.
  template <class V, bool High, class VW>
  static WYQ_SIMD_INLINE V addend(VW q, VW r) {
    using VI = simd::Vec<int32_t, 16>;
    auto half = [](VW v) {
      return __builtin_convertvector(simd::as<VI>(High ? simd::interleaveHi(v, VW{}) : simd::interleaveLo(v, VW{})), V);
    };
    if constexpr (O == AccOp::Product) return half(q) * half(r);
    else return half(q);
  }
  // The products' loop runs at four vector operations a cycle, so in place, in a long row whose
  // accumulator is 4-byte aligned, the additions take the accumulator from 16-byte aligned addresses as
  // their memory operand instead of a load of their own, after single pixels up to the first such address
  // (1.06-1.09 times as fast on 640 x 480 and 1080p, 0.98 on 200 x 200; rows of 64 pixels ran 0.8 times as
  // fast this way, hence long rows only). The sum of an integer-valued product and
  // the accumulator has one result in either operand order, a NaN accumulator's payload included (the
  // product is never NaN). Sums keep the loop above (their additions gained nothing).
  static constexpr int32_t kAlignedRow = 1024;
  template <class V>
  __attribute__((noinline)) int32_t alignedBlock32(float* dst, int32_t w) const {
    using VW = simd::Vec<uint16_t, 16>;
    const S* sp = s1r;
    const S* tp = s2r;
    if (!rowApart(dst, w)) return 0;
    const uintptr_t d0 = reinterpret_cast<uintptr_t>(dst);
    int32_t x = static_cast<int32_t>((16 - d0 % 16) % 16 / 4);
    for (int32_t i = 0; i < x; ++i) one(i);
    for (; x + 32 <= w; x += 32) {
#pragma GCC unroll 4
      for (int k = 0; k < 4; ++k) {
        const VW q = simd::load<VW>(sp + x + 8 * k), r = simd::load<VW>(tp + x + 8 * k);
        float* a = dst + x + 8 * k;
        simd::store(a, addend<V, false>(q, r) + simd::load<V>(__builtin_assume_aligned(a, 16)));
        simd::store(a + 4, addend<V, true>(q, r) + simd::load<V>(__builtin_assume_aligned(a + 4, 16)));
      }
    }
    return x;
  }
  WYQ_SIMD_INLINE void one(int32_t x) const {
    if (M && !mr[x]) {
      if (inr != outr) __builtin_memcpy(outr + x, inr + x, 4);
      return;
    }
    const float a = inr[x];
    const float s = static_cast<float>(s1r[x]);
    const float t = O == AccOp::Product ? static_cast<float>(s2r[x]) : 0.0f;
    outr[x] = apply(a, s, t);
  }
};

template <AccOp O, class S, bool M>
void accumulateAs(const void* s1, int32_t s1Step, const void* s2, int32_t s2Step, const uint8_t* mask,
                  int32_t maskStep, const float* in, int32_t inStep, float* out, int32_t outStep, Size2D roi,
                  float alpha, bool nt) {
  Acc<O, S, M> op{};
  op.s1 = static_cast<const S*>(s1);
  op.s2 = static_cast<const S*>(s2);
  op.m = mask;
  op.in = in;
  op.out = out;
  op.s1Step = s1Step;
  op.s2Step = s2Step;
  op.mStep = maskStep;
  op.inStep = inStep;
  op.outStep = outStep;
  op.alpha = alpha;
  runRegion<float>(op, roi, nt);
}

template <AccOp O, class S>
void accumulateType(const void* s1, int32_t s1Step, const void* s2, int32_t s2Step, const uint8_t* mask,
                    int32_t maskStep, const float* in, int32_t inStep, float* out, int32_t outStep, Size2D roi,
                    float alpha, bool nt) {
  if (mask)
    accumulateAs<O, S, true>(s1, s1Step, s2, s2Step, mask, maskStep, in, inStep, out, outStep, roi, alpha, nt);
  else
    accumulateAs<O, S, false>(s1, s1Step, s2, s2Step, mask, maskStep, in, inStep, out, outStep, roi, alpha, nt);
}

template <AccOp O>
void accumulateOp(int srcBytes, const void* s1, int32_t s1Step, const void* s2, int32_t s2Step, const uint8_t* mask,
                  int32_t maskStep, const float* in, int32_t inStep, float* out, int32_t outStep, Size2D roi,
                  float alpha, bool nt) {
  if (srcBytes == 1)
    accumulateType<O, uint8_t>(s1, s1Step, s2, s2Step, mask, maskStep, in, inStep, out, outStep, roi, alpha, nt);
  else if (srcBytes == 2)
    accumulateType<O, uint16_t>(s1, s1Step, s2, s2Step, mask, maskStep, in, inStep, out, outStep, roi, alpha, nt);
  else
    accumulateType<O, float>(s1, s1Step, s2, s2Step, mask, maskStep, in, inStep, out, outStep, roi, alpha, nt);
}

// |a - b| or |a - c|; with Ahead (two images) the row's lines fetched ahead, block16 below.
template <class T, bool K, bool Ahead = false>
struct AbsDiff {
  static constexpr int kBytes = sizeof(T) == 4 ? simd::kFloatBytes : simd::kIntBytes;
  static constexpr bool kUnroll = sizeof(T) < 4;  // four registers a step (32f gains nothing)
  // Whether two images in 32-byte registers take the saturating pair (vec below): measured in the
  // x86-64 build only, so the 32-bit ones keep the select form.
#if defined(__x86_64__)
  static constexpr bool kSatPair = !K;
#else
  static constexpr bool kSatPair = false;
#endif
  static constexpr bool kBlock16 = Ahead && !K;
  const T* ar;
  const T* br;
  T* dr;
  const T* a;
  const T* b;
  T* d;
  int32_t aStep, bStep, dStep;
  T c;

  T* setRow(int32_t y) {
    ar = rowAt(a, aStep, y);
    if (!K) br = rowAt(b, bStep, y);
    dr = rowAt(d, dStep, y);
    return dr;
  }
  template <class V>
  WYQ_SIMD_INLINE V vec(int32_t x) const {
    const V p = simd::load<V>(ar + x);
    V q;
    if constexpr (K) q = simd::splat<V>(c);
    else q = simd::load<V>(br + x);
    if constexpr (sizeof(T) == 4) return simd::absBits(p - q);
    // Two images in 32-byte registers: one of the two saturating differences is |p - q|, the other 0
    // (three instructions where the compare-and-select form takes five or six; 3 % faster on 1080p
    // three-channel bytes). The select form stays against the constant (there the saturating pair
    // measured 3-6 % slower) and in 16-byte registers (no gain measured).
    else if constexpr (kSatPair && sizeof(V) == 32) return simd::subSat(p, q) | simd::subSat(q, p);
    else return p > q ? p - q : q - p;
  }
  // The row's whole 64-byte steps, each fetching both sources' lines kNearAhead bytes on (a prefetch never
  // faults, so past the row's end too); the registers as the loop after it makes them. Returns the first
  // element left.
  template <class V>
  WYQ_SIMD_INLINE int32_t block16(T* dst, int32_t w) const {
    constexpr int N = static_cast<int>(sizeof(V) / sizeof(T)), kStep = 64 / static_cast<int>(sizeof(T));
    int32_t x = 0;
    for (; x + kStep <= w; x += kStep) {
      __builtin_prefetch(reinterpret_cast<const char*>(ar + x) + kNearAhead);
      __builtin_prefetch(reinterpret_cast<const char*>(br + x) + kNearAhead);
      for (int k = 0; k < kStep; k += N) simd::store(dst + x + k, vec<V>(x + k));
    }
    return x;
  }
  WYQ_SIMD_INLINE void one(int32_t x) const {
    const T p = ar[x], q = K ? c : br[x];
    if constexpr (sizeof(T) == 4) {
      dr[x] = __builtin_bit_cast(float, __builtin_bit_cast(uint32_t, p - q) & 0x7FFFFFFFu);
    } else {
      dr[x] = static_cast<T>(p > q ? p - q : q - p);
    }
  }
};

// Whether the rows of a region, rowBytes bytes each, lie end to end as one run: every step is the row's
// length (so below 2^31), the whole fits an int32 count, and the destination is each source itself or
// apart from it (elementwise results then never depend on where a row ends).
inline bool oneRun(const void* a, int32_t aStep, const void* b, int32_t bStep, const void* d, int32_t dStep,
                   int64_t rowBytes, Size2D roi) {
  if (roi.height < 2 || aStep != rowBytes || dStep != rowBytes || (b && bStep != rowBytes)) return false;
  const int64_t total = rowBytes * roi.height;
  if (total > INT32_MAX) return false;
  auto apart = [total, d](const void* s) {
    const uintptr_t x = reinterpret_cast<uintptr_t>(s), y = reinterpret_cast<uintptr_t>(d);
    return x == y || x + static_cast<uintptr_t>(total) <= y || y + static_cast<uintptr_t>(total) <= x;
  };
  return apart(a) && (!b || apart(b));
}

template <class T, bool K>
void absDiffAs(const void* a, int32_t aStep, const void* b, int32_t bStep, void* dst, int32_t dstStep, Size2D roi,
               uint32_t c, bool nt) {
  // Elementwise: packed rows run as one (no row ends, no tails but the last).
  const int64_t rowBytes = static_cast<int64_t>(roi.width) * static_cast<int64_t>(sizeof(T));
  if (oneRun(a, aStep, b, bStep, dst, dstStep, rowBytes, roi)) roi = Size2D{roi.width * roi.height, 1};
  auto run = [&](auto ahead) {
    AbsDiff<T, K, decltype(ahead)::value> op{};
    op.a = static_cast<const T*>(a);
    op.b = static_cast<const T*>(b);
    op.d = static_cast<T*>(dst);
    op.aStep = aStep;
    op.bStep = bStep;
    op.dStep = dstStep;
    if constexpr (sizeof(T) == 4) op.c = __builtin_bit_cast(float, c);
    else op.c = static_cast<T>(c);
    runRegion<T>(op, roi, nt);
  };
#if defined(__x86_64__) && ((defined(__SSE4_1__) && !defined(__AVX__)) || defined(__AVX2__))
  // Two images fetch ahead where the three move more than 2 MiB and at most half the largest data cache
  // (with cached stores): paired in one process with AVX2, 8u 1280 x 720 and 1920 x 1080 1.2-1.27 times as
  // fast, 2560 x 1440 1.04, and 5760 x 1080 (18.7 MB) 0.89; 32f 640 x 480 and 1280 x 720 1.1-1.13; in the
  // level-2 cache (8u 640 x 480) no gain. Measured in these builds only.
  if constexpr (!K)
    if (!nt && nearStreams(3 * sizeof(T) * static_cast<uint64_t>(roi.width) * static_cast<uint64_t>(roi.height)))
      return run(std::true_type{});
#endif
  run(std::false_type{});
}

template <class T>
void absDiffType(const void* a, int32_t aStep, const void* b, int32_t bStep, void* dst, int32_t dstStep, Size2D roi,
                 uint32_t c, bool nt) {
  if (b) absDiffAs<T, false>(a, aStep, b, bStep, dst, dstStep, roi, c, nt);
  else absDiffAs<T, true>(a, aStep, b, bStep, dst, dstStep, roi, c, nt);
}

}  // namespace

void accumulateRegion(AccOp op, int srcBytes, const void* s1, int32_t s1Step, const void* s2, int32_t s2Step,
                      const uint8_t* mask, int32_t maskStep, const float* in, int32_t inStep, float* out,
                      int32_t outStep, Size2D roi, float alpha, bool nt) {
  switch (op) {
    case AccOp::Add:
      return accumulateOp<AccOp::Add>(srcBytes, s1, s1Step, s2, s2Step, mask, maskStep, in, inStep, out, outStep,
                                      roi, alpha, nt);
    case AccOp::Square:
      return accumulateOp<AccOp::Square>(srcBytes, s1, s1Step, s2, s2Step, mask, maskStep, in, inStep, out,
                                         outStep, roi, alpha, nt);
    case AccOp::Product:
      return accumulateOp<AccOp::Product>(srcBytes, s1, s1Step, s2, s2Step, mask, maskStep, in, inStep, out,
                                          outStep, roi, alpha, nt);
    case AccOp::Weighted:
      return accumulateOp<AccOp::Weighted>(srcBytes, s1, s1Step, s2, s2Step, mask, maskStep, in, inStep, out,
                                           outStep, roi, alpha, nt);
  }
}

void absDiffRegion(int elemBytes, const void* a, int32_t aStep, const void* b, int32_t bStep, void* dst,
                   int32_t dstStep, Size2D roi, uint32_t c, bool nt) {
  if (elemBytes == 1) absDiffType<uint8_t>(a, aStep, b, bStep, dst, dstStep, roi, c, nt);
  else if (elemBytes == 2) absDiffType<uint16_t>(a, aStep, b, bStep, dst, dstStep, roi, c, nt);
  else absDiffType<float>(a, aStep, b, bStep, dst, dstStep, roi, c, nt);
}

}  // namespace accum
WYQ_NS_END
