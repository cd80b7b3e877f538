// The decoding half of the luma-chroma layer: the inverse families, chroma readers for every source
// layout and pixel writers for every destination, joined by one row template.
//
// Every inverse family is one exact integer formula per output sample, used for every pixel of every
// function whatever its column, the width, the alignment or the path, so the bytes of a pixel depend only
// on its Y and the chroma its layout assigns to it (a group's: a pixel, a pair, a 2 x 2 block or four
// pixels of a row).
#ifndef WYQ_COLOR_LUMACHROMA_DECODE_H
#define WYQ_COLOR_LUMACHROMA_DECODE_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <type_traits>

#include "color/lumachroma/lumachroma.h"
#include "simd/held.h"
#include "simd/mean.h"
#include "simd/mul_high_rounded.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace color {
namespace lumachroma {

// ---- inverse families ----------------------------------------------------------------------------------

// R = clamp((yMul·(Y − yOffset) + rV·v + 2^15) >> 16), G = clamp((yMul·(Y − yOffset) − gU·u − gV·v + 2^15)
// >> 16), B = clamp((yMul·(Y − yOffset) + bU·u + 2^15) >> 16), u and v the chroma minus 128: Q16 with the
// rounding half in every channel. The largest magnitude, 76284·239 + 138609·128, is below 2^26, so every
// sum fits 32 bits; the shifted values lie in −300..600 before the clamp.
struct Inverse {
  int32_t yMul, yOffset;
  int32_t rV, gU, gV, bU;
};
// BT.601 studio range (Y 16..235 to 0..255: 76284 = 65536·255/219).
constexpr Inverse kInvBt601{76284, 16, 104595, 25690, 53281, 132186};
// YUV with full-range luma: R = Y + 1.140·v, G = Y − 0.394·u − 0.581·v, B = Y + 2.032·u.
constexpr Inverse kInvYuv{65536, 0, 74711, 25821, 38076, 133169};
// BT.709 weights, studio range.
constexpr Inverse kInvBt709Csc{76284, 16, 117506, 13959, 34996, 138609};
// BT.709 weights, full-range luma without offset.
constexpr Inverse kInvBt709Hdtv{65536, 0, 100925, 11993, 30081, 119013};

// Whether the build encodes its vector operations with three operands (AVX and up: the builds whose
// float registers are 32 bytes wide).
constexpr bool kAvx = simd::kFloatBytes == 32;
// The x86-64 SSE4.2 build's pixel pairs: red's and blue's chroma terms take their high halves by one shift
// and one high product each (chromaSplit's Floor), where the high product of lo(c), the hi(c) multiple and
// their sum take four operations and copies in the two-operand encoding. A 4:2:0 row pair's step (two
// registers of pixels) takes 168 instructions with it, 172 without.
constexpr bool kFloorHighs = !kAvx && sizeof(void*) == 8 && simd::kHasStringCompare;

inline uint8_t clamp255(int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// The low and high byte of each 16-bit lane of v, in 16-bit lanes: the even and odd bytes of a row.
inline void wordBytes(simd::VU8 v, simd::VS16& low, simd::VS16& high) {
  low = simd::as<simd::VS16>(v) & simd::splat<simd::VS16>(0xFF);
  high = simd::as<simd::VS16>(simd::as<simd::VU16>(v) >> 8);
}

template <const Inverse& F>
struct InverseFamily {
  static constexpr const Inverse& kFormula = F;
  // The vector form. Each coefficient is split as c = 65536·q + d with |d| < 2^15: for a sum 65536·A + B,
  // (65536·A + B) >> 16 = A + (B >> 16) exactly, so A (the q-weighted samples, within ±600) is summed in
  // 16-bit lanes and B (the d-weighted samples and the rounding half) in 32-bit lanes of pair products.
  static constexpr int32_t hi(int32_t c) { return (c + 32768) >> 16; }
  static constexpr int32_t lo(int32_t c) { return c - 65536 * hi(c); }
  static_assert(lo(F.yMul) > -32768 && lo(F.yMul) < 32768 && lo(F.rV) > -32768 && lo(F.rV) < 32768 &&
                    lo(F.gU) > -32768 && lo(F.gU) < 32768 && lo(F.gV) > -32768 && lo(F.gV) < 32768 &&
                    lo(F.bU) > -32768 && lo(F.bU) < 32768,
                "every coefficient split into a multiple of 2^16 and a 16-bit rest");
  typedef simd::VS16 W;
  typedef simd::VS32 D;
  // A register of 16-bit lanes alternating a, b.
  static W pairOf(int32_t a, int32_t b) {
    return simd::as<W>(simd::splat<D>(static_cast<int32_t>((static_cast<uint32_t>(b) << 16) | (static_cast<uint32_t>(a) & 0xFFFF))));
  }
  typedef simd::VU8 B;
  typedef simd::VU16 U;
  static constexpr uint8_t kHalves[16] = {0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15};
  static constexpr uint8_t kEvenOdd[16] = {0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15};
  // Where the split forms below take their constant registers from. Splats (the default): GCC 12 builds
  // each once ahead of a loop and, with more of them than the build has registers, keeps some on the
  // stack, a reload a use, and sets them up again before every row. Held: whole registers in constant
  // data read through one address held a step (simd/held.h), each a memory operand of its use. The same
  // values either way.
  struct Splats {
    static W of(int32_t x) { return simd::splat<W>(static_cast<int16_t>(x)); }
    static U ofU(int32_t x) { return simd::splat<U>(static_cast<uint16_t>(x)); }
    static W pair(int32_t a, int32_t b) { return pairOf(a, b); }
    static B evenWeights() { return simd::as<B>(simd::splat<simd::VS16>(2)); }
    static B oddWeights() { return simd::as<B>(simd::splat<simd::VS16>(0x200)); }
    static B halves(B v) { return simd::shuffleBytes(v, kHalves); }
    static B evenOdd(B v) { return simd::shuffleBytes(v, kEvenOdd); }
    static B signFlip() { return simd::splat<B>(0x80); }
    static B lowOnes() { return simd::as<B>(simd::splat<simd::VS16>(1)); }
  };
  struct Constants {
    W c128, twiceOffset, yQuarter, yHalfLow, rvLow, buLow;  // lo() of rV and bU
    W gPair;                                             // (lo(−gU), lo(−gV)) pairs
    U k32767;
    B even2, odd2;       // byte weights (2, 0) and (0, 2)
    B halves, evenOdd;   // the byte shuffles, in every 16-byte block
    B signFlip, lowOnes; // bytes 0x80; byte weights (1, 0)
  };
  template <class V, class T, size_t... L>
  static constexpr V fill(T x, std::index_sequence<L...>) {
    return V{((void)L, x)...};
  }
  template <size_t... L>
  static constexpr B table(const uint8_t (&m)[16], std::index_sequence<L...>) {
    return B{m[L % 16]...};
  }
  static constexpr W lanes16(int32_t x) {
    return fill<W>(static_cast<int16_t>(x), std::make_index_sequence<simd::Lanes<W>::kN>{});
  }
  static constexpr Constants constants() {
    constexpr auto n = std::make_index_sequence<sizeof(B)>{};
    constexpr uint8_t even2[16] = {2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0};
    constexpr uint8_t odd2[16] = {0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2};
    constexpr uint8_t low1[16] = {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0};
    constexpr uint8_t g[4] = {static_cast<uint8_t>(lo(-F.gU) & 0xFF), static_cast<uint8_t>((lo(-F.gU) >> 8) & 0xFF),
                              static_cast<uint8_t>(lo(-F.gV) & 0xFF), static_cast<uint8_t>((lo(-F.gV) >> 8) & 0xFF)};
    constexpr uint8_t gBytes[16] = {g[0], g[1], g[2], g[3], g[0], g[1], g[2], g[3],
                                    g[0], g[1], g[2], g[3], g[0], g[1], g[2], g[3]};
    return Constants{lanes16(128),
                     lanes16(2 * F.yOffset),
                     lanes16(F.yMul / 4),
                     lanes16(lo(F.yMul) / 2),
                     lanes16(lo(F.rV)),
                     lanes16(lo(F.bU)),
                     (W)table(gBytes, n),
                     fill<U>(static_cast<uint16_t>(32767), std::make_index_sequence<simd::Lanes<U>::kN>{}),
                     table(even2, n),
                     table(odd2, n),
                     table(kHalves, n),
                     table(kEvenOdd, n),
                     fill<B>(static_cast<uint8_t>(0x80), n),
                     table(low1, n)};
  }
  static constexpr Constants kConstants = constants();
  template <class V>
  static V pick(V v, V m) {
    if constexpr (sizeof(V) == 32) return simd::fromNat<V>(_mm256_shuffle_epi8(simd::nat(v), simd::nat(m)));
    else return simd::fromNat<V>(_mm_shuffle_epi8(simd::nat(v), simd::nat(m)));
  }
  struct Held {
    const Constants* k;
    W of(int32_t x) const {
      if (x == 128) return k->c128;
      if (x == 2 * F.yOffset) return k->twiceOffset;
      if (x == F.yMul / 4) return k->yQuarter;
      if (x == lo(F.yMul) / 2) return k->yHalfLow;
      if (x == lo(F.rV)) return k->rvLow;
      if (x == lo(F.bU)) return k->buLow;
      return Splats::of(x);
    }
    U ofU(int32_t x) const { return x == 32767 ? k->k32767 : simd::as<U>(of(x)); }
    W pair(int32_t a, int32_t b) const { return a == lo(-F.gU) && b == lo(-F.gV) ? k->gPair : pairOf(a, b); }
    B evenWeights() const { return k->even2; }
    B oddWeights() const { return k->odd2; }
    B halves(B v) const { return pick(v, k->halves); }
    B evenOdd(B v) const { return pick(v, k->evenOdd); }
    B signFlip() const { return k->signFlip; }
    B lowOnes() const { return k->lowOnes; }
  };
  // R, G, B of the Lanes<W>::kN pixels at y, c1, c2, in 16-bit lanes before the clamp.
  static void lanes(const uint8_t* y, const uint8_t* c1, const uint8_t* c2, W& r, W& g, W& b) {
    using namespace simd;
    lanes(loadWiden<W, uint8_t>(y), loadWiden<W, uint8_t>(c1), loadWiden<W, uint8_t>(c2), r, g, b);
  }
  // The same from lanes of Y, c1 and c2 (0..255), in any order.
  static void lanes(W y, W c1, W c2, W& r, W& g, W& b) {
    using namespace simd;
    const W l = y - splat<W>(static_cast<int16_t>(F.yOffset));
    const W u = c1 - splat<W>(128), v = c2 - splat<W>(128);
    const W two = splat<W>(2), kY = pairOf(lo(F.yMul), 16384);
    const D yLo = mulAddPairs(interleaveLo(l, two), kY), yHi = mulAddPairs(interleaveHi(l, two), kY);
    const W uvLo = interleaveLo(u, v), uvHi = interleaveHi(u, v);
    auto channel = [&](int32_t cu, int32_t cv, W a) {
      const W k = pairOf(cu, cv);
      const D sLo = (mulAddPairs(uvLo, k) + yLo) >> 16, sHi = (mulAddPairs(uvHi, k) + yHi) >> 16;
      return packSatBlocks<int16_t>(sLo, sHi) + a;
    };
    const W ly = l * splat<W>(static_cast<int16_t>(hi(F.yMul)));
    r = channel(0, lo(F.rV), ly + v * splat<W>(static_cast<int16_t>(hi(F.rV))));
    g = channel(-lo(F.gU), -lo(F.gV),
                ly - u * splat<W>(static_cast<int16_t>(hi(F.gU))) - v * splat<W>(static_cast<int16_t>(hi(F.gV))));
    b = channel(lo(F.bU), 0, ly + u * splat<W>(static_cast<int16_t>(hi(F.bU))));
  }
  // The fused form, reading luma and chroma straight into registers. A Q16 sum is split into 16-bit
  // halves: the luma term with the rounding, L = yMul·(Y − yOffset) + 2^15 = 2^16·Lh + Ll, and the chroma
  // term C = cu·u + cv·v = 2^16·Ch + Cl, with Ll and Cl in 0..65535. Then (L + C) >> 16, the formula
  // above, is Lh + Ch plus the carry out of Ll + Cl, which is one signed 16-bit comparison: Ll + Cl >=
  // 2^16 exactly when Ll >u 65535 − Cl, that is (Ll ^ 2^15) >s (32767 − Cl) with both sides wrapped to
  // 16 bits. Chroma halves are formed once per chroma sample (so once per pair where pairs share
  // chroma), luma halves once per pixel, and a channel then costs three 16-bit operations a pixel.
  struct Split {
    W h;  // the high half (luma: Lh; chroma: Ch)
    W l;  // luma: Ll ^ 2^15; chroma: 32767 − Cl; each as a 16-bit pattern
  };
  // Lanes of Y (0..255). With the rounding half added, Ll ^ 2^15 is the low half of the product itself
  // (zero when lo(yMul) is), and Lh is hi(yMul)·l plus the high half of lo(yMul)·l rounded to nearest.
  template <class K = Splats>
  static Split lumaSplit(W y, const K& k = K{}) {
    using namespace simd;
    if constexpr (kTwiceLuma) {
      return lumaSplitTwice(y + y, k);
    } else {
      const W l = y - splat<W>(static_cast<int16_t>(F.yOffset));
      W h = l * splat<W>(static_cast<int16_t>(hi(F.yMul))), low = zero<W>();
      if constexpr (lo(F.yMul) != 0) {
        low = as<W>(as<U>(l) * splat<U>(static_cast<uint16_t>(lo(F.yMul))));
        if constexpr (lo(F.yMul) % 2 == 0) {
          h += mulHighRounded(l, splat<W>(static_cast<int16_t>(lo(F.yMul) / 2)));
        } else {
          // The high half by PMULHW; the half carries into it exactly when the low half's top bit is set.
          h += mulHigh(l, splat<W>(static_cast<int16_t>(lo(F.yMul)))) - (low >> 15);
        }
      }
      return Split{h, low};
    }
  }
  // Where yMul = 4q with q a 16-bit factor, the split is formed on t = 2l (|t| <= 510): Lh = (yMul·l +
  // 2^15) >> 16 = (t·q + 2^14) >> 15 is one rounded high-half product, and t·(lo(yMul) / 2) wraps to the
  // low half (two multiplies and no add). From lanes of 2Y (0..510), which a byte multiply-add gives
  // straight from the even or odd bytes of a row.
  static constexpr bool kTwiceLuma = lo(F.yMul) != 0 && F.yMul % 4 == 0 && F.yMul / 4 < 32768;
  // Whether the luma split has a low half: without one (yMul a multiple of 2^16) the carry of a sum
  // depends on the chroma alone.
  static constexpr bool kLumaLow = lo(F.yMul) != 0;
  template <class K = Splats>
  static Split lumaSplitTwice(W y2, const K& k = K{}) {
    using namespace simd;
    static_assert(kTwiceLuma, "yMul a multiple of 4 below 2^17");
    const W t = y2 - k.of(2 * F.yOffset);
    return Split{mulHighRounded(t, k.of(F.yMul / 4)), as<W>(as<U>(t) * k.ofU(lo(F.yMul) / 2))};
  }
  // Lanes of u and v (the chroma minus 128) through coefficients cu, cv. The low half Cl is the wrapped
  // sum of the 16-bit products of the lo parts. The high half, with one coefficient c: x·lo(c) =
  // 2^16·mulHigh + Cl exactly; with two, from the 32-bit pair products. The hi parts (small multiples of
  // u, v) go to the high half.
  // Halves: with two coefficients, both halves taken from the 32-bit pair products, each of which is
  // 2^16·high + low exactly (Cl is its low half): one byte shuffle a register gathers the low halves of
  // its four sums into the first 8 bytes of each block and the high halves into the last, and 64-bit
  // unpacks of the two registers put each in lane order. Four shuffles in place of two low products, their
  // sum, two shifts and a pack: for terms that serve pixel pairs (measured 1.01-1.07x there), except in
  // the AVX builds where each term serves four pixels (4:2:0 row pairs: 0.99x); the loops of per-pixel
  // chroma, with three times the shuffles already, ran 0.98x with it.
  // Xor: the second half formed as Cl ^ 0x7FFF, which is 32767 − Cl wrapped to 16 bits (see chromaTerms).
  // Floor: a one-coefficient term's high half as one high product of 2^s·x (a shift) by a 16-bit factor
  // where one gives it exactly for every x in −128..127 (floorHigh), in place of the high product of lo(c)
  // and the hi(c) multiple of x.
  struct FloorHigh {
    int32_t shift, f;
  };
  static constexpr FloorHigh floorHigh(int32_t c) {
    for (int32_t s = 0; s < 5; ++s) {
      const int32_t f0 = c / (1 << s);
      for (int32_t f = f0 - 2; f <= f0 + 2; ++f) {
        if (f <= -32768 || f >= 32768) continue;
        bool exact = true;
        for (int32_t x = -128; x < 128 && exact; ++x) exact = ((x * (1 << s) * f) >> 16) == ((c * x) >> 16);
        if (exact) return FloorHigh{s, f};
      }
    }
    return FloorHigh{-1, 0};
  }
  template <int32_t cu, int32_t cv, bool Halves = false, bool Xor = false, bool Floor = false, class K = Splats>
  static Split chromaSplit(W u, W v, const K& k = K{}) {
    using namespace simd;
    constexpr bool kPairHalves = Halves && cu != 0 && cv != 0;
    constexpr FloorHigh kFloorHigh = Floor && (cu == 0 || cv == 0) ? floorHigh(cu == 0 ? cv : cu) : FloorHigh{-1, 0};
    constexpr bool kFloor = kFloorHigh.shift >= 0;
    U low = zero<U>();
    if constexpr (!kPairHalves && lo(cu) != 0) low += as<U>(u) * k.ofU(lo(cu));
    if constexpr (!kPairHalves && lo(cv) != 0) low += as<U>(v) * k.ofU(lo(cv));
    W h;
    if constexpr (kFloor) {
      h = mulHigh((cu == 0 ? v : u) << kFloorHigh.shift, k.of(kFloorHigh.f));
    } else if constexpr (cu == 0 || cv == 0) {
      constexpr int32_t c = cu == 0 ? cv : cu;
      h = mulHigh(cu == 0 ? v : u, k.of(lo(c)));
    } else if constexpr (!kPairHalves) {
      const W k = pairOf(lo(cu), lo(cv));
      h = packSatBlocks<int16_t>(mulAddPairs(interleaveLo(u, v), k) >> 16, mulAddPairs(interleaveHi(u, v), k) >> 16);
    } else {
      typedef Vec<uint64_t, sizeof(W)> Q;
      const W p = k.pair(lo(cu), lo(cv));
      const Q a = as<Q>(k.halves(as<VU8>(mulAddPairs(interleaveLo(u, v), p))));
      const Q b = as<Q>(k.halves(as<VU8>(mulAddPairs(interleaveHi(u, v), p))));
      low = as<U>(interleaveLo(a, b));
      h = as<W>(interleaveHi(a, b));
    }
    if constexpr (hi(cu) != 0 && !kFloor) h += u * splat<W>(static_cast<int16_t>(hi(cu)));
    if constexpr (hi(cv) != 0 && !kFloor) h += v * splat<W>(static_cast<int16_t>(hi(cv)));
    if constexpr (Xor) return Split{h, as<W>(low ^ splat<U>(0x7FFF))};
    else return Split{h, as<W>(k.ofU(32767) - low)};
  }
  struct Terms {
    Split r, g, b;
  };
  // Chroma lanes c1, c2 (0..255) to the three channels' halves; Halves as in chromaSplit. Xor gives the
  // same halves by an exclusive or in place of the subtraction from 32767: without AVX an operation
  // overwrites its first operand, so the subtraction takes a copy of the constant where the exclusive or
  // takes it as its second operand (the 4:2:0 row pairs in those builds; measured 1.03x there, and 0.99x
  // in the one-row loops).
  template <bool Halves = false, bool Xor = false, bool Floor = false, class K = Splats>
  static Terms chromaTerms(W c1, W c2, const K& k = K{}) {
    const W u = c1 - k.of(128), v = c2 - k.of(128);
    return Terms{chromaSplit<0, F.rV, Halves, Xor, Floor>(u, v, k), chromaSplit<-F.gU, -F.gV, Halves, Xor>(u, v, k),
                 chromaSplit<F.bU, 0, Halves, Xor, Floor>(u, v, k)};
  }
  // The same from u and v, the chroma minus 128 (−128..127).
  template <bool Halves = false, bool Xor = false, class K = Splats>
  static Terms centredTerms(W u, W v, const K& k = K{}) {
    return Terms{chromaSplit<0, F.rV, Halves, Xor>(u, v, k), chromaSplit<-F.gU, -F.gV, Halves, Xor>(u, v, k),
                 chromaSplit<F.bU, 0, Halves, Xor>(u, v, k)};
  }
  // The channel value before the clamp, within −300..600: a true comparison is −1, the carry subtracted.
  static W sum(const Split& l, const W& ch, const W& cl) { return l.h + ch - simd::as<W>(l.l > cl); }
  // Pixels with chroma of their own: bytes y, c1, c2 in lane order, by the split form on the halves the
  // byte unpacks give (measured cheaper than the 32-bit pair products even with no chroma shared: the
  // carry costs less than the 32-bit sums, shifts and packs of three channels).
  template <class K = Splats>
  static void each(B y, B c1, B c2, B& r, B& g, B& b, const K& k = K{}) {
    using namespace simd;
    const B z = zero<B>();
    eachWords(as<W>(interleaveLo(y, z)), as<W>(interleaveHi(y, z)), as<W>(interleaveLo(c1, z)),
              as<W>(interleaveHi(c1, z)), as<W>(interleaveLo(c2, z)), as<W>(interleaveHi(c2, z)), r, g, b, k);
  }
  // The same from the samples as 16-bit lanes, each row's first half (..0) and second half (..1) in the
  // block order the byte unpacks give, so that the in-block packs put the bytes back in lane order. Halves
  // and Xor as in chromaTerms.
  template <bool Halves = false, bool Xor = false, class K = Splats>
  static void eachWords(W y0, W y1, W c10, W c11, W c20, W c21, B& r, B& g, B& b, const K& k = K{}) {
    using namespace simd;
    const Terms lo = chromaTerms<Halves, Xor>(c10, c20, k), hi = chromaTerms<Halves, Xor>(c11, c21, k);
    const Split yl = lumaSplit(y0, k), yh = lumaSplit(y1, k);
    r = packSatBlocks<uint8_t>(sum(yl, lo.r.h, lo.r.l), sum(yh, hi.r.h, hi.r.l));
    g = packSatBlocks<uint8_t>(sum(yl, lo.g.h, lo.g.l), sum(yh, hi.g.h, hi.g.l));
    b = packSatBlocks<uint8_t>(sum(yl, lo.b.h, lo.b.l), sum(yh, hi.b.h, hi.b.l));
  }
  // Pixel pairs: lane k of c1, c2 (0..255, in lane order) serves pixels 2k and 2k + 1 of bytes y, which are
  // the low and high byte of 16-bit lane k, so each pixel meets its chroma in its own lane. The even and
  // odd pixels' values are packed with the clamp, then interleaved back within each 16-byte block.
  // The terms come from chromaTerms, so that the two rows of a 4:2:0 pair form them once.
  template <class K = Splats>
  static void pairs(const Terms& t, B y, B& r, B& g, B& b, const K& k = K{}) {
    using namespace simd;
    Split e, o;
    if constexpr (kTwiceLuma) {
      // 2Y of the even and of the odd pixels by byte multiply-adds with weights (2, 0) and (0, 2).
      e = lumaSplitTwice(mulAddBytes(y, as<VS8>(k.evenWeights())), k);
      o = lumaSplitTwice(mulAddBytes(y, as<VS8>(k.oddWeights())), k);
    } else {
      W even, odd;
      wordBytes(y, even, odd);
      e = lumaSplit(even), o = lumaSplit(odd);
    }
    auto channel = [&](const Split& c) {
      return k.evenOdd(packSatBlocks<uint8_t>(sum(e, c.h, c.l), sum(o, c.h, c.l)));
    };
    r = channel(t.r), g = channel(t.g), b = channel(t.b);
  }
  // m pixels of luma and chroma rows (c1 Cb or U, c2 Cr or V) to R, G and B rows: two registers of pixels a
  // step, the rest by the scalar form.
  static void block(const uint8_t* y, const uint8_t* c1, const uint8_t* c2, uint8_t* r, uint8_t* g, uint8_t* b,
                    size_t m) {
    constexpr size_t n = simd::Lanes<W>::kN;
    size_t i = 0;
    for (; i + 2 * n <= m; i += 2 * n) {
      W r0, g0, b0, r1, g1, b1;
      lanes(y + i, c1 + i, c2 + i, r0, g0, b0);
      lanes(y + i + n, c1 + i + n, c2 + i + n, r1, g1, b1);
      simd::store(r + i, simd::packSat<uint8_t>(r0, r1));
      simd::store(g + i, simd::packSat<uint8_t>(g0, g1));
      simd::store(b + i, simd::packSat<uint8_t>(b0, b1));
    }
    for (; i < m; ++i) {
      const int32_t l = F.yMul * (y[i] - F.yOffset), u = c1[i] - 128, v = c2[i] - 128;
      r[i] = clamp255((l + F.rV * v + 32768) >> 16);
      g[i] = clamp255((l - F.gU * u - F.gV * v + 32768) >> 16);
      b[i] = clamp255((l + F.bU * u + 32768) >> 16);
    }
  }
};
// The per-pixel (4:4:4) register form of the SSE4.2 and AVX2 builds' four-byte destinations: the family's
// formula with the rounding half moved from the luma term to a chroma term of each channel. With l = Y −
// yOffset, yMul·l = 2^16·Lf + Ll, and a chroma term c·x (+ 2^15 where it takes the half) = 2^16·Ch + Cl
// (Ll, Cl in 0..65535), a channel is Lf + the Ch plus the carries out of Ll + the Cl, and:
// - luma: for t = 2l + 2^14 the rounded high product of t and q = yMul / 4 is Lf + (q + 1) / 2 when q is
//   odd, and the low product of t and lo(yMul) / 2 is Ll ^ 2^15 when lo(yMul) = 4 mod 8: both halves from
//   one t, and Lf + 1 one subtraction away;
// - a term with the half has Ch = the rounded high product of k·x (k a power of 2) and a 16-bit factor,
//   found and checked below for every x, and Cl never 0 (checked): its carry is Ll >= 2^16 − Cl, that is,
//   both sides biased by 2^15, not N > Ll ^ 2^15 for N the low product of x and −c (a mask of −1 without
//   the carry: hence the + 1 of the luma half); the comparison takes the luma half as its second operand,
//   which the two-operand encoding need not copy, and the chroma needs no exclusive or;
// - green's second term (without the half) has Ch the high product of k·v and a factor (checked), its
//   carry the fused form's comparison (sum), and the green term with the half then meets the wrapped sum
//   of the luma and that term's low halves.
// Per 16 pixels 79 vector operations where the fused form (eachWords) compiles to 85 (no pair products or
// halves shuffles, one exclusive or where it has three): 1.03-1.05x on 256 x 16, 640 x 480 and 1080p
// rows. Only the operations count there: the fused form recompiled with 15 fewer register copies, or with
// fewer memory operands, ran 0.97-0.99x. The same bytes as the family's formula for every (Y, Cb, Cr)
// triple.
template <class Fam>
struct RoundedChroma444 {
  typedef typename Fam::W W;
  typedef typename Fam::B B;
  typedef typename Fam::U U;
  static constexpr const Inverse& F = Fam::kFormula;
  static constexpr int32_t mulhrs(int32_t a, int32_t b) { return (a * b + 16384) >> 15; }
  // Whether the rounded (Half) or plain high product of k·x and f is (c·x + Half·2^15) >> 16 for every x
  // in −128..127.
  template <bool Half>
  static constexpr bool highExact(int32_t c, int32_t k, int32_t f) {
    for (int32_t x = -128; x < 128; ++x)
      if ((Half ? mulhrs(k * x, f) : (k * x * f) >> 16) != (c * x + (Half ? 32768 : 0)) >> 16) return false;
    return true;
  }
  static constexpr bool lowNonzero(int32_t c) {
    for (int32_t x = -128; x < 128; ++x)
      if (((c * x + 32768) & 0xFFFF) == 0) return false;
    return true;
  }
  // A power-of-2 multiplier k (the smallest, or the one given) and a 16-bit factor f near the exact one
  // giving the high half exactly; k = 0 if none.
  struct High {
    int32_t k, f;
  };
  template <bool Half>
  static constexpr High high(int32_t c, int32_t only = 0) {
    for (int32_t k = 1; k < 16; k *= 2) {
      if (only != 0 && k != only) continue;
      const int32_t f0 = c / ((Half ? 2 : 1) * k);
      for (int32_t f = f0 - 2; f <= f0 + 2; ++f)
        if (f > -32768 && f < 32768 && highExact<Half>(c, k, f)) return High{k, f};
    }
    return High{0, 0};
  }
  // Red and blue take the half; green's u term takes it and its v term, on the same k·v as red, does not.
  static constexpr High kR = high<true>(F.rV), kB = high<true>(F.bU), kGu = high<true>(-F.gU, 1),
                        kGv = high<false>(-F.gV, kR.k);
  static constexpr int32_t q = F.yMul / 4, loHalf = Fam::lo(F.yMul) / 2, tOffset = 16384 - 2 * F.yOffset;
  static constexpr bool lumaExact() {
    for (int32_t y = 0; y < 256; ++y) {
      const int32_t t = 2 * y + tOffset, l = F.yMul * (y - F.yOffset);
      if (t >= 32768 || mulhrs(t, q) - (q - 1) / 2 != (l >> 16) + 1) return false;
      if (((t * loHalf) & 0xFFFF) != ((l & 0xFFFF) ^ 0x8000)) return false;
    }
    return true;
  }
  static constexpr bool kExact = Fam::kTwiceLuma && q % 2 == 1 && lumaExact() && kR.k != 0 && kB.k != 0 &&
                                 kGu.k == 1 && kGv.k == kR.k && lowNonzero(F.rV) && lowNonzero(F.bU) &&
                                 lowNonzero(-F.gU);
  static constexpr int32_t low16(int32_t x) { return static_cast<int16_t>(static_cast<uint16_t>(x & 0xFFFF)); }
  struct Constants {
    W c128, tOffset, q, lumaFix, loHalf, rFactor, rLow, bFactor, bLow, guFactor, guLow, gvFactor, gvLow, mask7fff;
  };
  static constexpr Constants kConstants{Fam::lanes16(128),          Fam::lanes16(tOffset),
                                        Fam::lanes16(q),            Fam::lanes16((q - 1) / 2),
                                        Fam::lanes16(loHalf),       Fam::lanes16(kR.f),
                                        Fam::lanes16(low16(-F.rV)), Fam::lanes16(kB.f),
                                        Fam::lanes16(low16(-F.bU)), Fam::lanes16(kGu.f),
                                        Fam::lanes16(low16(F.gU)),  Fam::lanes16(kGv.f),
                                        Fam::lanes16(low16(-F.gV)), Fam::lanes16(0x7FFF)};
  template <int32_t K>
  static W times(W x) {
    if constexpr (K == 1) return x;
    else if constexpr (K == 2) return x + x;
    else return x << (K == 4 ? 2 : K == 8 ? 3 : 4);
  }
  // Lanes of Y, Cb, Cr (0..255) to the channels before the clamp; k the constants as memory operands.
  static void channels(W y, W c1, W c2, W& r, W& g, W& b, const Constants* k) {
    using namespace simd;
    auto low = [](W x, W c) { return as<W>(as<U>(x) * as<U>(c)); };
    const W t = y + y + k->tOffset;
    const W lh = mulHighRounded(t, k->q) - k->lumaFix, lb = low(t, k->loHalf);
    const W u = c1 - k->c128, v = c2 - k->c128, kv = times<kR.k>(v);
    r = mulHighRounded(kv, k->rFactor) + lh + as<W>(low(v, k->rLow) > lb);
    b = mulHighRounded(times<kB.k>(u), k->bFactor) + lh + as<W>(low(u, k->bLow) > lb);
    const W clv = low(v, k->gvLow);
    // The low halves' sum wraps (the carry is the compare above), so it is formed in unsigned lanes.
    const W carryV = as<W>(lb > (clv ^ k->mask7fff)), sum = as<W>(as<U>(lb) + as<U>(clv));
    g = mulHighRounded(u, k->guFactor) + mulHigh(kv, k->gvFactor) + lh - carryV + as<W>(low(u, k->guLow) > sum);
  }
  // The sizeof(B) pixels at y, c1, c2; the constants held a half at a time, so that each is a memory
  // operand of its one use there. With 16-byte registers each half is widened by its own load; with 32-byte
  // ones (unpacked) the halves are the in-block byte unpacks of one load a row, which the in-block packs put
  // back in lane order (widening loads would leave the bytes in block order, for the writer to exchange).
  static void lanes(const uint8_t* y, const uint8_t* c1, const uint8_t* c2, B& r, B& g, B& b) {
    constexpr size_t h = simd::Lanes<W>::kN;
    W r0, g0, b0, r1, g1, b1;
    channels(simd::loadWiden<W, uint8_t>(y), simd::loadWiden<W, uint8_t>(c1), simd::loadWiden<W, uint8_t>(c2), r0, g0,
             b0, simd::held(&kConstants));
    channels(simd::loadWiden<W, uint8_t>(y + h), simd::loadWiden<W, uint8_t>(c1 + h),
             simd::loadWiden<W, uint8_t>(c2 + h), r1, g1, b1, simd::held(&kConstants));
    packs(r0, g0, b0, r1, g1, b1, r, g, b);
  }
  static void unpacked(const uint8_t* y, const uint8_t* c1, const uint8_t* c2, B& r, B& g, B& b) {
    unpacked(simd::load<B>(y), simd::load<B>(c1), simd::load<B>(c2), r, g, b);
  }
  // The same from registers of Y, Cb and Cr bytes (a packed reader's split): lanes in any order, each a
  // pixel by itself.
  static void unpacked(B yv, B u, B v, B& r, B& g, B& b) {
    using namespace simd;
    const B z = zero<B>();
    W r0, g0, b0, r1, g1, b1;
    channels(as<W>(interleaveLo(yv, z)), as<W>(interleaveLo(u, z)), as<W>(interleaveLo(v, z)), r0, g0, b0,
             held(&kConstants));
    channels(as<W>(interleaveHi(yv, z)), as<W>(interleaveHi(u, z)), as<W>(interleaveHi(v, z)), r1, g1, b1,
             held(&kConstants));
    packs(r0, g0, b0, r1, g1, b1, r, g, b);
  }
  static void packs(W r0, W g0, W b0, W r1, W g1, W b1, B& r, B& g, B& b) {
    r = simd::packSatBlocks<uint8_t>(r0, r1);
    g = simd::packSatBlocks<uint8_t>(g0, g1);
    b = simd::packSatBlocks<uint8_t>(b0, b1);
  }
};

typedef InverseFamily<kInvBt601> InvBt601;
typedef InverseFamily<kInvYuv> InvYuv;
typedef InverseFamily<kInvBt709Csc> InvBt709Csc;
typedef InverseFamily<kInvBt709Hdtv> InvBt709Hdtv;

// ---- writers -------------------------------------------------------------------------------------------

// The order the packed 4:2:2 rows' registers take between reader and writer where both allow it: block
// order in the 64-bit builds (in the AVX2 one no block exchange on either side: with the centred chroma
// bytes of Packed422 1.03-1.21x; with 16-byte registers it is lane order, the same code), spread order in
// the 32-bit builds (one exchange at the loads; not measured there).
constexpr bool kBlockOrder = sizeof(void*) == 8;

// What the fourth byte of a four-byte destination pixel gets.
enum class Fourth : uint8_t {
  None,   // three-byte pixels
  Keep,   // AC4 from AC4: not written
  Value,  // C4: the low byte of the caller's alpha; AC4 from planes: 0
};
// Interleaved destination rows: R, G, B or (Bgr) B, G, R, then the fourth byte.
template <int Bpp, bool Bgr, Fourth A>
struct PixelOut {
  uint8_t* p;
  uint8_t alpha;
  // putLanes takes every form (AC4: the destination's fourth bytes read and written back as they were);
  // and in block or spread order (kBlockOrder) four-byte pixels with a value.
  static constexpr bool kLanes = true;
  static constexpr bool kBlocks = Bpp == 4 && A == Fourth::Value;
  // AC4 pixels also take registers in spread order in every build (putSpread).
  static constexpr bool kSpread = A == Fourth::Keep;
  // sizeof(VU8) pixels from x0, one register a channel, in lane order (or Blocks: block or spread order,
  // as kBlockOrder says).
  template <bool Blocks = false>
  void putLanes(size_t x0, simd::VU8 r, simd::VU8 g, simd::VU8 b) const {
    static_assert(!Blocks || kBlocks, "block or spread order for four-byte pixels with a value");
    uint8_t* q = p + x0 * Bpp;
    if constexpr (Bpp == 3) simd::joinBytes3(q, Bgr ? b : r, g, Bgr ? r : b);
    else if constexpr (A == Fourth::Value && Blocks && kBlockOrder)
      simd::joinBytes4Blocks(q, Bgr ? b : r, g, Bgr ? r : b, simd::splat<simd::VU8>(alpha));
    else if constexpr (A == Fourth::Value)
      simd::joinBytes4<Blocks>(q, Bgr ? b : r, g, Bgr ? r : b, simd::splat<simd::VU8>(alpha));
    else simd::joinBytes3Over4(q, Bgr ? b : r, g, Bgr ? r : b);
  }
  // Registers in spread order: AC4 pixels, and four-byte pixels with a value (the 4:2:0 row pairs).
  void putSpread(size_t x0, simd::VU8 r, simd::VU8 g, simd::VU8 b) const {
    static_assert(kSpread || kBlocks, "four-byte pixels");
    if constexpr (kSpread) simd::joinBytes3Over4<true>(p + x0 * Bpp, Bgr ? b : r, g, Bgr ? r : b);
    else simd::joinBytes4<true>(p + x0 * Bpp, Bgr ? b : r, g, Bgr ? r : b, simd::splat<simd::VU8>(alpha));
  }
  // Pixels x0 .. x0+m−1 from colour rows, 16 at a time by byte unpacks (four-byte pixels with a value) or
  // a register at a time by byte shuffles (three-byte pixels); an AC4 pixel keeps its fourth byte.
  void put(size_t x0, const uint8_t* r, const uint8_t* g, const uint8_t* b, size_t m) const {
    uint8_t* q = p + x0 * Bpp;
    if (Bpp == 4 && A == Fourth::Value) {
      // 16 pixels: the first and second bytes paired, then the third and fourth, then the pairs.
      typedef simd::Vec<uint8_t, 16> B16;
      typedef simd::Vec<uint16_t, 16> H16;
      const B16 av = simd::splat<B16>(alpha);
      size_t i = 0;
      for (; i + 16 <= m; i += 16) {
        const B16 x = simd::load<B16>(Bgr ? b + i : r + i), y = simd::load<B16>(g + i),
                  z = simd::load<B16>(Bgr ? r + i : b + i);
        const H16 xyLo = simd::as<H16>(simd::interleaveLo(x, y)), xyHi = simd::as<H16>(simd::interleaveHi(x, y));
        const H16 zaLo = simd::as<H16>(simd::interleaveLo(z, av)), zaHi = simd::as<H16>(simd::interleaveHi(z, av));
        simd::store(q + 4 * i, simd::interleaveLo(xyLo, zaLo));
        simd::store(q + 4 * i + 16, simd::interleaveHi(xyLo, zaLo));
        simd::store(q + 4 * i + 32, simd::interleaveLo(xyHi, zaHi));
        simd::store(q + 4 * i + 48, simd::interleaveHi(xyHi, zaHi));
      }
      const uint32_t a = static_cast<uint32_t>(alpha) << 24;
      for (; i < m; ++i) {
        const uint32_t w = (Bgr ? b[i] : r[i]) | static_cast<uint32_t>(g[i]) << 8 |
                           static_cast<uint32_t>(Bgr ? r[i] : b[i]) << 16 | a;
        memcpy(q + 4 * i, &w, 4);
      }
      return;
    }
    size_t i = 0;
    if (Bpp == 3) {
      constexpr size_t n = sizeof(simd::VU8);
      for (; i + n <= m; i += n)
        simd::joinBytes3(q + 3 * i, simd::load<simd::VU8>(Bgr ? b + i : r + i), simd::load<simd::VU8>(g + i),
                         simd::load<simd::VU8>(Bgr ? r + i : b + i));
    }
    for (; i < m; ++i) {
      q[Bpp * i] = Bgr ? b[i] : r[i];
      q[Bpp * i + 1] = g[i];
      q[Bpp * i + 2] = Bgr ? r[i] : b[i];
    }
  }
};
template <int Bpp, bool Bgr, Fourth A>
struct PixelDst {
  typedef PixelOut<Bpp, Bgr, A> Row;
  uint8_t* base;
  intptr_t step;
  uint8_t alpha;
  Row row(intptr_t y) const { return Row{rowAt(base, step, y), alpha}; }
};
// Three destination planes R, G, B with one step.
struct PlaneOut {
  uint8_t *r, *g, *b;
  static constexpr bool kLanes = true;
  void putLanes(size_t x0, simd::VU8 rv, simd::VU8 gv, simd::VU8 bv) const {
    simd::store(r + x0, rv);
    simd::store(g + x0, gv);
    simd::store(b + x0, bv);
  }
  void put(size_t x0, const uint8_t* rs, const uint8_t* gs, const uint8_t* bs, size_t m) const {
    memcpy(r + x0, rs, m);
    memcpy(g + x0, gs, m);
    memcpy(b + x0, bs, m);
  }
};
struct PlaneDst {
  typedef PlaneOut Row;
  uint8_t* p[3];
  intptr_t step;
  Row row(intptr_t y) const { return Row{rowAt(p[0], step, y), rowAt(p[1], step, y), rowAt(p[2], step, y)}; }
};

// ---- readers -------------------------------------------------------------------------------------------

// The register form of a reader of pixel pairs with pairLanes: the chroma of the pairs, then its luma row.
template <class Fam, class Reader>
inline void pairsOf(const Reader& in, size_t x0, simd::VU8& r, simd::VU8& g, simd::VU8& b) {
  typename Fam::W u, v;
  in.pairLanes(x0, u, v);
  if constexpr (kFloorHighs && Fam::kTwiceLuma) {
    // As the packed 4:2:2 rows of this build: constants as memory operands, second halves by an exclusive
    // or, the one-coefficient high halves by Floor. The planar 4:2:2 rows to three bytes take 103
    // instructions a register of pixels where the plain terms took 109.
    const typename Fam::Held k{simd::held(&Fam::kConstants)};
    Fam::pairs(Fam::template chromaTerms<true, true, true>(u, v, k), simd::load<simd::VU8>(in.y + x0), r, g, b, k);
  } else {
    Fam::pairs(Fam::template chromaTerms<true>(u, v), simd::load<simd::VU8>(in.y + x0), r, g, b);
  }
}

// A row reader gives the luma of pixel x and the chroma pair of group k, and gathers m pixels from x0 (a
// multiple of 4) into byte rows, each group's chroma repeated over its pixels.
template <int S, class Reader>
inline void gatherEach(const Reader& in, size_t x0, size_t m, uint8_t* y, uint8_t* c1, uint8_t* c2) {
  constexpr size_t g = size_t(1) << S;
  for (size_t i = 0; i < m; ++i) y[i] = static_cast<uint8_t>(in.luma(x0 + i));
  for (size_t i = 0; i < m; i += g) {
    const Chroma c = in.chroma((x0 + i) >> S);
    for (size_t j = 0; j < g && i + j < m; ++j) c1[i + j] = c.c1, c2[i + j] = c.c2;
  }
}

// The SSE4.2 and AVX2 builds' four-byte destinations (x86-64) take the rounded-chroma form
// (RoundedChroma444) for the families it holds for (BT.601; BT.709's blue weight has no exact 16-bit
// factor near it); the other builds and destinations keep the fused form. In the AVX2 build a step of 32
// pixels of planes takes 104 instructions where the fused form with held constants took 121: 1.04-1.10x on
// 64-pixel rows, 1.05x on 256 x 16, 0.99-1.05x on 640 x 480 and 1.00-1.04x at 1080p.
template <class Fam>
constexpr bool kRoundedFour = sizeof(void*) == 8 && RoundedChroma444<Fam>::kExact &&
                              ((!kAvx && simd::kHasStringCompare && sizeof(simd::VU8) == 16) || sizeof(simd::VU8) == 32);

// Interleaved 4:4:4 pixels of Bpp bytes, Y, chroma 1, chroma 2 (a fourth byte is not read).
template <int Bpp>
struct Packed444 {
  const uint8_t* p;
  // The fused form: registers of pixels split into their bytes; four-byte pixels, each by itself, also in
  // spread order (Spread), which the AC4 writer's putSpread takes without a block exchange on either side
  // (AVX2 build: 1.05-1.10x over lane order on 64 x 64, 640 x 480 and 1080p; with 16-byte registers the
  // orders are one). Each register's source is read before its pixels are written, so a destination that
  // is the source decodes as any other.
  static constexpr bool kLanes = true, kSpread = Bpp == 4;
  template <int S>
  size_t laneEnd(size_t n) const {
    return n;
  }
  template <class Fam, int S, bool Spread = false>
  void lanes(size_t x0, simd::VU8& r, simd::VU8& g, simd::VU8& b) const {
    simd::VU8 c[Bpp];
    if constexpr (Bpp == 3) simd::splitBytes3(p + 3 * x0, c);
    else simd::splitBytes4<Spread>(p + 4 * x0, c);
    // The AC4 rows (four-byte pixels to four-byte pixels) take the rounded-chroma form where it holds:
    // 1.08-1.15x over the fused form (AVX2) and 1.07-1.10x (SSE4.2) on 64 x 64, 640 x 480 and 1080p.
    if constexpr (Bpp == 4 && kRoundedFour<Fam>) RoundedChroma444<Fam>::unpacked(c[0], c[1], c[2], r, g, b);
    else Fam::each(c[0], c[1], c[2], r, g, b);
  }
  int32_t luma(size_t x) const { return p[x * Bpp]; }
  Chroma chroma(size_t k) const { return Chroma{p[k * Bpp + 1], p[k * Bpp + 2]}; }
  template <int S>
  void gather(size_t x0, size_t m, uint8_t* y, uint8_t* c1, uint8_t* c2) const {
    const uint8_t* q = p + x0 * Bpp;
    for (size_t i = 0; i < m; ++i) y[i] = q[Bpp * i], c1[i] = q[Bpp * i + 1], c2[i] = q[Bpp * i + 2];
  }
};
// Planes: luma, and chroma rows whose sample k serves group k. `last` is the last sample of the rows:
// groups past it (the lone pixel of an odd 4:2:2 row whose chroma rows hold floor(w/2) samples, the last
// w mod 4 pixels of a 4:1:1 row) take the chroma of the last whole group, so nothing beyond the rows'
// samples is read.
// HeldConstants: per-pixel chroma (S = 0) in 32-byte registers (the x86-64 AVX2 build) takes the family's
// constants as memory operands (see InverseFamily::Splats). Chosen for four-byte destinations: 1.12-1.15x
// on 64-pixel rows, 1.00-1.02x on long ones; the three-byte and planar ones ran 0.95-0.99x on long rows.
template <bool HeldConstants>
struct PlanarChromaOf {
  const uint8_t *y, *c1, *c2;
  size_t last;
  template <class Fam>
  static constexpr bool kRounded = HeldConstants && kRoundedFour<Fam>;
  // The fused form: pixels below laneEnd have their group's chroma within the rows' samples.
  static constexpr bool kLanes = true;
  template <int S>
  size_t laneEnd(size_t n) const {
    const size_t whole = (last + 1) << S;
    return whole < n ? whole : n;
  }
  template <class Fam, int S>
  void lanes(size_t x0, simd::VU8& r, simd::VU8& g, simd::VU8& b) const {
    if constexpr (S == 0 && sizeof(simd::VU8) == 16) {
      // 16-byte registers: each half of each row widened by its own load (one instruction from SSE4.1 on),
      // in place of a load and two unpacks a row; the halves are then in the order the unpacks give.
      // In the x86-64 builds the two-coefficient term takes its halves by byte shuffles and every term its
      // second half by an exclusive or with a memory operand (chromaTerms' Halves and Xor): fewer products
      // and register copies, 1.01-1.04x on 1080p rows in the SSE4.2 build; the 32-bit builds keep the
      // plain form (not measured there).
      typedef typename Fam::W W;
      constexpr size_t h = simd::Lanes<W>::kN;
      constexpr bool kShuffled = sizeof(void*) == 8;
      auto half = [&](const uint8_t* p, size_t k) { return simd::loadWiden<W, uint8_t>(p + x0 + h * k); };
      if constexpr (kRounded<Fam>) {
        RoundedChroma444<Fam>::lanes(y + x0, c1 + x0, c2 + x0, r, g, b);
      } else {
        Fam::template eachWords<kShuffled, kShuffled>(half(y, 0), half(y, 1), half(c1, 0), half(c1, 1), half(c2, 0),
                                                      half(c2, 1), r, g, b);
      }
    } else if constexpr (S == 0 && kRounded<Fam>) {
      RoundedChroma444<Fam>::unpacked(y + x0, c1 + x0, c2 + x0, r, g, b);
    } else if constexpr (S == 0 && HeldConstants && sizeof(void*) == 8 && Fam::kTwiceLuma) {
      Fam::each(simd::load<simd::VU8>(y + x0), simd::load<simd::VU8>(c1 + x0), simd::load<simd::VU8>(c2 + x0), r, g,
                b, typename Fam::Held{simd::held(&Fam::kConstants)});
    } else if constexpr (S == 0) {
      Fam::each(simd::load<simd::VU8>(y + x0), simd::load<simd::VU8>(c1 + x0), simd::load<simd::VU8>(c2 + x0), r, g,
                b);
    } else if constexpr (S == 1) {
      pairsOf<Fam>(*this, x0, r, g, b);
    } else {
      // Runs of four: each sample zero-extended into a 32-bit lane, then copied into its upper half, so
      // both pairs of the run take it (exactly the run's samples are read).
      typedef typename Fam::W W;
      typedef simd::Vec<uint32_t, sizeof(W)> Q;
      auto twice = [&](const uint8_t* c) {
        const Q q = simd::loadWiden<Q, uint8_t>(c + x0 / 4);
        return simd::as<W>(q | (q << 16));
      };
      // Each term serves four pixels, as in the 4:2:0 row pairs: the halves by shuffles only without AVX.
      Fam::pairs(Fam::template chromaTerms<!kAvx>(twice(c1), twice(c2)), simd::load<simd::VU8>(y + x0), r, g, b);
    }
  }
  // The chroma of pixels x0 .. x0 + 2·lanes − 1 (x0 even), one lane a pair; Spread: the pairs in the
  // order the pixels of a luma register take in spread order.
  template <bool Spread = false>
  void pairLanes(size_t x0, simd::VS16& u, simd::VS16& v) const {
    u = simd::loadWiden<simd::VS16, uint8_t>(c1 + x0 / 2), v = simd::loadWiden<simd::VS16, uint8_t>(c2 + x0 / 2);
    if constexpr (Spread) u = simd::spreadOrder(u), v = simd::spreadOrder(v);
  }
  int32_t luma(size_t x) const { return y[x]; }
  Chroma chroma(size_t k) const {
    const size_t i = k < last ? k : last;
    return Chroma{c1[i], c2[i]};
  }
  template <int S>
  void gather(size_t x0, size_t m, uint8_t* yb, uint8_t* c1b, uint8_t* c2b) const {
    memcpy(yb, y + x0, m);
    if (((x0 + m - 1) >> S) <= last) {  // no group of the block past the rows' samples
      const uint8_t *a = c1 + (x0 >> S), *b = c2 + (x0 >> S);
      constexpr size_t g = size_t(1) << S;
      const size_t whole = m >> S;
      for (size_t k = 0; k < whole; ++k)
        for (size_t j = 0; j < g; ++j) c1b[g * k + j] = a[k], c2b[g * k + j] = b[k];
      for (size_t i = g * whole; i < m; ++i) c1b[i] = a[whole], c2b[i] = b[whole];
      return;
    }
    for (size_t i = 0; i < m; ++i) {
      const size_t k = (x0 + i) >> S, j = k < last ? k : last;
      c1b[i] = c1[j], c2b[i] = c2[j];
    }
  }
};
typedef PlanarChromaOf<false> PlanarChroma;
// A two-plane chroma row: pairs at bytes 2k, 2k+1, in the name's order (a YCrCb row swaps them).
template <bool Exchanged>
struct InterleavedChroma {
  const uint8_t *y, *c;
  // The fused form: each 16-bit word of the chroma row is one pair, its low byte first.
  static constexpr bool kLanes = true;
  template <int S>
  size_t laneEnd(size_t n) const {
    return n;
  }
  template <bool Spread = false>
  void pairLanes(size_t x0, simd::VS16& u, simd::VS16& v) const {
    simd::VS16 first, second;
    const simd::VU8 pairs = simd::load<simd::VU8>(c + x0);
    wordBytes(Spread ? simd::spreadOrder(pairs) : pairs, first, second);
    u = Exchanged ? second : first, v = Exchanged ? first : second;
  }
  template <class Fam, int S>
  void lanes(size_t x0, simd::VU8& r, simd::VU8& g, simd::VU8& b) const {
    pairsOf<Fam>(*this, x0, r, g, b);
  }
  int32_t luma(size_t x) const { return y[x]; }
  Chroma chroma(size_t k) const {
    return Exchanged ? Chroma{c[2 * k + 1], c[2 * k]} : Chroma{c[2 * k], c[2 * k + 1]};
  }
  // Pairs only (S = 1, even m).
  template <int S>
  void gather(size_t x0, size_t m, uint8_t* yb, uint8_t* c1b, uint8_t* c2b) const {
    memcpy(yb, y + x0, m);
    const uint8_t* q = c + x0;
    for (size_t k = 0; k < m / 2; ++k) {
      const uint8_t a = q[2 * k + (Exchanged ? 1 : 0)], b = q[2 * k + (Exchanged ? 0 : 1)];
      c1b[2 * k] = a, c1b[2 * k + 1] = a, c2b[2 * k] = b, c2b[2 * k + 1] = b;
    }
  }
};
// Packed 4:2:2 in byte order O. Group `pairs` is the half group of an odd width: its own chroma byte and
// the other component of the previous pair; a row of one pixel has no previous pair, and its one chroma
// byte serves as both.
template <const C2Order& O>
struct Packed422 {
  const uint8_t* p;
  size_t pairs;
  // The fused form over whole pairs: luma at the even or the odd bytes, each pair's chroma bytes in the
  // other half, one 16-bit lane a pair.
  // Pairs never straddle a four-pixel run, so the lanes may come in block or spread order too (see
  // kBlockOrder).
  static constexpr bool kLanes = true, kBlocks = true;
  template <int S>
  size_t laneEnd(size_t n) const {
    return 2 * pairs < n ? 2 * pairs : n;
  }
  template <class Fam, int S, bool Blocks = false>
  void lanes(size_t x0, simd::VU8& r, simd::VU8& g, simd::VU8& b) const {
    simd::VU8 c[2];
    if constexpr (Blocks && kBlockOrder) simd::splitBytes2Blocks(p + 2 * x0, c);
    else simd::splitBytes2<Blocks>(p + 2 * x0, c);
    const bool c1First = O.c1 < O.c2;
    if constexpr (kCentredBytes && Blocks) {
      centred<Fam>(c, r, g, b);
      return;
    }
    simd::VS16 first, second;
    wordBytes(c[1 - O.y0], first, second);
    const simd::VS16 c1 = c1First ? first : second, c2 = c1First ? second : first;
    if constexpr ((sizeof(simd::VU8) == 32 || !kAvx) && sizeof(void*) == 8 && Fam::kTwiceLuma) {
      // In the x86-64 AVX2 build the constants are memory operands (see Splats): 1.13-1.18x on 64-pixel
      // rows, where the splats' set-up before each row had cost as much, 1.01-1.03x on long ones. With
      // 16-byte registers the form ran 0.96-1.03x (AVX) and 0.97-1.02x (SSE4.2) alone; without AVX, with the
      // second halves by an exclusive or (chromaTerms' Xor: a memory operand, no copy of the constant), it
      // runs 1.02-1.05x on 640 x 480 and 1080p rows (SSE4.2), and the AVX build keeps the splats.
      const typename Fam::Held k{simd::held(&Fam::kConstants)};
      Fam::pairs(Fam::template chromaTerms<true, !kAvx, kFloorHighs>(c1, c2, k), c[O.y0], r, g, b, k);
    } else {
      Fam::pairs(Fam::template chromaTerms<true>(c1, c2), c[O.y0], r, g, b);
    }
  }
  // The centred chroma bytes in the x86-64 AVX2 build's four-byte rows only (those in block order), where
  // with that order they ran 1.03-1.21x; with 16-byte registers 0.99-1.03x (SSE4.2), for three-byte pixels
  // 0.97-1.07x, and the 32-bit build is not measured.
  static constexpr bool kCentredBytes = sizeof(simd::VU8) == 32 && sizeof(void*) == 8;
  // With kFloorHighs (the x86-64 SSE4.2 build) these rows take 101 instructions a register where the split
  // form compiled to 107, 1.01-1.04x on 640 x 480 and 1080p rows.
  // The block-order registers from the split source bytes (luma and chroma halves), by the centred chroma
  // bytes: the chroma bytes less 128 as signed bytes, widened with their sign: the low byte of each pair by
  // a byte multiply-add with weights (1, 0), the high one by an arithmetic shift (three operations where
  // the masks and the two subtractions of 128 take four).
  template <class Fam>
  static void centred(const simd::VU8 (&c)[2], simd::VU8& r, simd::VU8& g, simd::VU8& b) {
    const bool c1First = O.c1 < O.c2;
    auto decode = [&](const auto& k) {
      const simd::VU8 x = c[1 - O.y0] ^ k.signFlip();
      const simd::VS16 first = simd::mulAddBytes(k.lowOnes(), simd::as<simd::VS8>(x));
      const simd::VS16 second = simd::as<simd::VS16>(x) >> 8;
      const simd::VS16 u = c1First ? first : second, v = c1First ? second : first;
      Fam::pairs(Fam::template centredTerms<true>(u, v, k), c[O.y0], r, g, b, k);
    };
    if constexpr (Fam::kTwiceLuma) decode(typename Fam::Held{simd::held(&Fam::kConstants)});
    else decode(typename Fam::Splats{});
  }
  // With the centred bytes the row loop splits each register's source bytes within their blocks one step
  // ahead (decodeRow), so that the loads and the first shuffles, at the head of every chain of the step,
  // are done when the step's arithmetic starts. The step is held by its chains, not its pipes (on the loop
  // alone, two more operations at the head of its chains cost 3.7 cycles a step, four independent ones
  // 0.5): with the split ahead the rows ran 1.05-1.10x.
  static constexpr bool kAhead = kCentredBytes;
  struct Parts {
    simd::VU8 a, b;
  };
  Parts ahead(size_t x0) const {
    const uint8_t* q = p + 2 * x0;
    return Parts{simd::splitBytes2InBlocks(simd::load<simd::VU8>(q)),
                 simd::splitBytes2InBlocks(simd::load<simd::VU8>(q + sizeof(simd::VU8)))};
  }
  template <class Fam>
  static void lanesAhead(const Parts& h, simd::VU8& r, simd::VU8& g, simd::VU8& b) {
    simd::VU8 c[2];
    simd::splitBytes2Unpack(h.a, h.b, c);
    centred<Fam>(c, r, g, b);
  }
  int32_t luma(size_t x) const { return p[4 * (x >> 1) + ((x & 1) ? O.y1 : O.y0)]; }
  Chroma chroma(size_t k) const {
    const uint8_t* q = p + 4 * k;
    if (k < pairs) return Chroma{q[O.c1], q[O.c2]};
    const bool ownFirst = O.c1 < 2;  // which component the half group carries
    const uint8_t own = q[ownFirst ? O.c1 : O.c2];
    const uint8_t other = k ? q[(ownFirst ? O.c2 : O.c1) - 4] : own;
    return ownFirst ? Chroma{own, other} : Chroma{other, own};
  }
  template <int S>
  void gather(size_t x0, size_t m, uint8_t* y, uint8_t* c1, uint8_t* c2) const {
    const size_t whole = 2 * pairs > x0 ? (2 * pairs - x0 < m ? 2 * pairs - x0 : m) : 0;
    const uint8_t* q = p + 2 * x0;
    for (size_t k = 0; k < whole / 2; ++k) {
      const uint8_t* g = q + 4 * k;
      const uint8_t a = g[O.c1], b = g[O.c2];
      y[2 * k] = g[O.y0], y[2 * k + 1] = g[O.y1];
      c1[2 * k] = a, c1[2 * k + 1] = a, c2[2 * k] = b, c2[2 * k + 1] = b;
    }
    if (whole < m) gatherEach<S>(*this, x0 + whole, m - whole, y + whole, c1 + whole, c2 + whole);
  }
};
// Horizontally interpolated 4:2:0 chroma (n >= 1 samples a row): pixel 2k takes sample k, pixel 2k+1 the
// rounded mean of samples k and k+1, and both pixels of the last pair sample n − 1. Read per pixel (group
// size 1); the mean is formed on the 8-bit samples before the colour transform.
struct InterpolatedChroma {
  const uint8_t *y, *c1, *c2;
  size_t n;
  // The fused form, over the pairs before the last: a pair's samples k and k + 1 widened, the mean by the
  // rounded-up mean ((a + b + 1) >> 1 exactly), sample and mean the low and high byte of one 16-bit lane.
  static constexpr bool kLanes = true;
  template <int S>
  size_t laneEnd(size_t m) const {
    return 2 * (n - 1) < m ? 2 * (n - 1) : m;
  }
  template <class Fam, int S>
  void lanes(size_t x0, simd::VU8& r, simd::VU8& g, simd::VU8& b) const {
    typedef typename Fam::U U;
    auto pixels = [&](const uint8_t* c) {
      const U a = simd::loadWiden<U, uint8_t>(c + x0 / 2), next = simd::loadWiden<U, uint8_t>(c + x0 / 2 + 1);
      return simd::as<simd::VU8>(a | (simd::roundedUpMean(a, next) << 8));
    };
    Fam::each(simd::load<simd::VU8>(y + x0), pixels(c1), pixels(c2), r, g, b);
  }
  int32_t luma(size_t x) const { return y[x]; }
  Chroma chroma(size_t x) const {
    const size_t k = x >> 1;
    if ((x & 1) == 0 || k + 1 >= n) return Chroma{c1[k], c2[k]};
    return Chroma{static_cast<uint8_t>((c1[k] + c1[k + 1] + 1) >> 1), static_cast<uint8_t>((c2[k] + c2[k + 1] + 1) >> 1)};
  }
  template <int S>
  void gather(size_t x0, size_t m, uint8_t* yb, uint8_t* c1b, uint8_t* c2b) const {
    gatherEach<S>(*this, x0, m, yb, c1b, c2b);
  }
};

// ---- the row template ----------------------------------------------------------------------------------

// Pixels 0 .. n−1 of a row, pixel x with the chroma of group x >> S (S = 0: every pixel by itself, 1: pairs,
// 2: runs of four). In blocks of kBlock pixels: the reader's samples are gathered into byte rows (each
// group's chroma repeated over its pixels), the family formula runs over the rows in a loop the compiler
// vectorises, and the writer stores the colours. kBlock is a multiple of 4, so every block starts a group.
constexpr size_t kBlock = 64;

// Readers and writers with a fused form (kLanes) take whole registers of pixels first, straight from the
// rows through the family's register form (each reader has it for the group sizes it is used with); the
// rest of the row goes by blocks.
template <class T, class = void>
struct HasLanes {
  static constexpr bool value = false;
};
template <class T>
struct HasLanes<T, std::enable_if_t<T::kLanes>> {
  static constexpr bool value = true;
};
// Readers and writers that also take registers in block or spread order (simd/pixel_bytes.h, kBlockOrder),
// which saves block exchanges.
template <class T, class = void>
struct HasBlocks {
  static constexpr bool value = false;
};
template <class T>
struct HasBlocks<T, std::enable_if_t<T::kBlocks>> {
  static constexpr bool value = true;
};

// Readers whose block-order registers may be split a step ahead (Packed422::kAhead).
template <class T, class = void>
struct HasAhead {
  static constexpr bool value = false;
};
template <class T>
struct HasAhead<T, std::enable_if_t<T::kAhead>> {
  static constexpr bool value = true;
};

// Readers and writers that also take registers in spread order in every build (four-byte pixels, each by
// itself: Packed444::kSpread).
template <class T, class = void>
struct HasSpread {
  static constexpr bool value = false;
};
template <class T>
struct HasSpread<T, std::enable_if_t<T::kSpread>> {
  static constexpr bool value = true;
};

// Pixels start .. n−1 by blocks (start a multiple of 4).
template <class Fam, int S, class Reader, class Out>
inline void decodeBlocks(const Reader& in, const Out& out, size_t start, size_t n) {
  uint8_t yb[kBlock], c1b[kBlock], c2b[kBlock], rb[kBlock], gb[kBlock], bb[kBlock];
  for (size_t x0 = start; x0 < n; x0 += kBlock) {
    const size_t m = n - x0 < kBlock ? n - x0 : kBlock;
    in.template gather<S>(x0, m, yb, c1b, c2b);
    Fam::block(yb, c1b, c2b, rb, gb, bb, m);
    out.put(x0, rb, gb, bb, m);
  }
}

template <class Fam, int S, class Reader, class Out>
inline void decodeRow(const Reader& in, const Out& out, size_t n) {
  size_t start = 0;
  if constexpr (HasLanes<Reader>::value && HasLanes<Out>::value) {
    constexpr size_t step = sizeof(simd::VU8);
    const size_t end = in.template laneEnd<S>(n);
    constexpr bool blocks = HasBlocks<Reader>::value && HasBlocks<Out>::value;
    if constexpr (blocks && HasAhead<Reader>::value) {
      // Each step's source split ahead (Packed422::kAhead); the last step takes the parts read before it.
      if (start + step <= end) {
        typename Reader::Parts next = in.ahead(start);
        simd::VU8 r, g, b;
        for (; start + 2 * step <= end; start += step) {
          const typename Reader::Parts now = next;
          next = in.ahead(start + step);
          Reader::template lanesAhead<Fam>(now, r, g, b);
          out.template putLanes<true>(start, r, g, b);
        }
        Reader::template lanesAhead<Fam>(next, r, g, b);
        out.template putLanes<true>(start, r, g, b);
        start += step;
      }
    }
    constexpr bool spread = !blocks && HasSpread<Reader>::value && HasSpread<Out>::value;
    for (; start + step <= end; start += step) {
      simd::VU8 r, g, b;
      if constexpr (blocks) {
        in.template lanes<Fam, S, true>(start, r, g, b);
        out.template putLanes<true>(start, r, g, b);
      } else if constexpr (spread) {
        in.template lanes<Fam, S, true>(start, r, g, b);
        out.putSpread(start, r, g, b);
      } else {
        in.template lanes<Fam, S>(start, r, g, b);
        out.putLanes(start, r, g, b);
      }
    }
  }
  decodeBlocks<Fam, S>(in, out, start, n);
}

// The row pairs' registers in spread order: four-byte pixels with a value from 32-byte registers (the
// writer's putSpread), from start while a whole register remains; returns where the registers end. Each
// row's luma register and the pairs' chroma are put in spread order by one permutation each, which saves
// the four block exchanges the writer takes for a register in lane order (chroma pairs from one plane:
// 1.04-1.12x at 1080p, 1.02-1.05x at 640 x 480; from two planes 1.00-1.04x). The permutations lengthen
// each step's dependency chains, so the next step's registers are loaded and permuted ahead while this
// step is computed: without that the rows ran 0.95-0.97x.
// Rows of fewer than kSpreadPairsFrom registers keep the lane-order loop, whose short chains suit them
// (spread order there: 0.88-0.89x on 64-pixel rows).
constexpr size_t kSpreadPairsFrom = 4;
template <class Fam, class Reader, class Out>
inline size_t spreadRowPairs(const Reader& top, const Reader& bottom, const Out& out0, const Out& out1, size_t start,
                             size_t end) {
  typedef typename Fam::W W;
  constexpr size_t step = sizeof(simd::VU8);
  const auto luma = [](const uint8_t* y) { return simd::spreadOrder(simd::load<simd::VU8>(y)); };
  const auto both = [&](simd::VU8 y0, simd::VU8 y1, W u, W v, size_t x) {
    const typename Fam::Terms t = Fam::template chromaTerms<false, false>(u, v);
    simd::VU8 r, g, b;
    Fam::pairs(t, y0, r, g, b);
    out0.putSpread(x, r, g, b);
    Fam::pairs(t, y1, r, g, b);
    out1.putSpread(x, r, g, b);
  };
  simd::VU8 y0 = luma(top.y + start), y1 = luma(bottom.y + start);
  W u, v;
  top.template pairLanes<true>(start, u, v);
  for (; start + 2 * step <= end; start += step) {
    const simd::VU8 n0 = luma(top.y + start + step), n1 = luma(bottom.y + start + step);
    W nu, nv;
    top.template pairLanes<true>(start + step, nu, nv);
    both(y0, y1, u, v, start);
    y0 = n0, y1 = n1, u = nu, v = nv;
  }
  both(y0, y1, u, v, start);
  return start + step;
}

// The two rows of a 4:2:0 row pair, readers of the same chroma row: the fused form takes both rows'
// registers from one set of chroma terms.
template <class Fam, class Reader, class Out>
inline void decodeRowPair(const Reader& top, const Reader& bottom, const Out& out0, const Out& out1, size_t n) {
  size_t start = 0;
  if constexpr (HasLanes<Reader>::value && HasLanes<Out>::value) {
    constexpr size_t step = sizeof(simd::VU8);
    const size_t end = top.template laneEnd<1>(n);
    // Without AVX, in the 64-bit builds, both rows in one body hold more registers than the build has (the
    // two-operand forms copy every shared half) and the constants and halves spill: there runs of kRun
    // registers go row by row, the top row keeping its terms in a small array that the bottom row reads as
    // memory operands (1.01-1.06x over the one body; runs of 16 or more 0.96-0.98x, where the compiler no
    // longer inlines the row loop). With eight registers (the 32-bit builds) the one body is faster
    // (0.92-0.97x in runs), and with AVX it has the registers it needs. Families whose luma has no low
    // half keep the one body too: there the carries depend on the chroma alone, which the one body forms
    // once for both rows (0.93-0.99x in runs).
    if constexpr (kAvx || sizeof(void*) != 8 || !Fam::kLumaLow) {
      if constexpr (sizeof(simd::VU8) == 32 && HasBlocks<Out>::value)
        if (end - start >= kSpreadPairsFrom * step) start = spreadRowPairs<Fam>(top, bottom, out0, out1, start, end);
      for (; start + step <= end; start += step) {
        typename Fam::W u, v;
        top.pairLanes(start, u, v);
        const typename Fam::Terms t = Fam::template chromaTerms<!kAvx, !kAvx>(u, v);
        simd::VU8 r, g, b;
        Fam::pairs(t, simd::load<simd::VU8>(top.y + start), r, g, b);
        out0.putLanes(start, r, g, b);
        Fam::pairs(t, simd::load<simd::VU8>(bottom.y + start), r, g, b);
        out1.putLanes(start, r, g, b);
      }
    } else {
      constexpr size_t kRun = 8;
      typename Fam::Terms saved[kRun];
      while (start + step <= end) {
        const size_t k = (end - start) / step < kRun ? (end - start) / step : kRun;
        for (size_t i = 0; i < k; ++i) {
          const size_t x = start + i * step;
          typename Fam::W u, v;
          top.pairLanes(x, u, v);
          saved[i] = Fam::template chromaTerms<true, true, kFloorHighs>(u, v);
          simd::VU8 r, g, b;
          Fam::pairs(saved[i], simd::load<simd::VU8>(top.y + x), r, g, b);
          out0.putLanes(x, r, g, b);
        }
        for (size_t i = 0; i < k; ++i) {
          simd::VU8 r, g, b;
          Fam::pairs(saved[i], simd::load<simd::VU8>(bottom.y + start + i * step), r, g, b);
          out1.putLanes(start + i * step, r, g, b);
        }
        start += k * step;
      }
    }
  }
  decodeBlocks<Fam, 1>(top, out0, start, n);
  decodeBlocks<Fam, 1>(bottom, out1, start, n);
}

// 4:2:0 three planes with a step each, chroma planes in the order of `Dst3` (a YCrCb source exchanged):
// row pair j, luma rows 2j, 2j+1, chroma row j; floor(w/2) pairs, an odd last column or row untouched.
struct Src3 {
  const uint8_t* p[3];
  intptr_t step[3];
};
inline Src3 src3(const uint8_t* const s[3], const int32_t step[3], bool exchanged = false) {
  const int a = exchanged ? 2 : 1, b = exchanged ? 1 : 2;
  return Src3{{s[0], s[a], s[b]}, {step[0], step[a], step[b]}};
}

template <class Fam, class Dst>
inline void decode420(const Src3& s, const Dst& d, Size2D roi) {
  const size_t pairs = static_cast<size_t>(roi.width / 2);
  eachRowPair(roi.height, [&](intptr_t j) {
    const uint8_t* c1 = rowAt(s.p[1], s.step[1], j);
    const uint8_t* c2 = rowAt(s.p[2], s.step[2], j);
    const PlanarChroma top{rowAt(s.p[0], s.step[0], 2 * j), c1, c2, pairs - 1};
    const PlanarChroma bottom{rowAt(s.p[0], s.step[0], 2 * j + 1), c1, c2, pairs - 1};
    decodeRowPair<Fam>(top, bottom, d.row(2 * j), d.row(2 * j + 1), 2 * pairs);
  });
}

}  // namespace lumachroma
}  // namespace color
WYQ_NS_END

#endif
