// Pixel arithmetic written once over a lane type F: float for one pixel, simd::VF for a block of
// kBlock pixels. Every operation is the IEEE single-precision operation per lane, so a block lane and a
// single pixel give the same bits, and a row is converted in blocks with single pixels for the rest of it.
// Branches are selects: every case is computed and the lane's case chosen, with the same conditions the
// single-pixel form tests; denominators of lanes whose result is discarded are replaced by 1, so nothing
// divides by zero.
//
// The row walker moves the pixels of any layout: each side is three (or four) channel pointers and the
// distance in elements between a channel's neighbouring pixels (3 or 4 interleaved, 1 for a plane). A
// block gathers its channels into lanes, converts and scatters them; the results are integer-valued
// floats (or the 32f values) that fit the destination type.
#ifndef WYQ_COLOR_MODEL_LANES_H
#define WYQ_COLOR_MODEL_LANES_H

#include <stdint.h>

#include <type_traits>

#include "color/model/frame.h"
#include "frame/fpenv.h"
#include "simd/select_blend.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace color {
namespace lanes {

using simd::VF;
constexpr int kBlock = simd::Lanes<VF>::kN;

// m ? a : b.
inline float sel(bool m, float a, float b) { return m ? a : b; }
template <class M>
inline VF sel(M m, VF a, VF b) {
  return simd::selectBlend(m, a, b);
}
// The instructions' maximum and minimum: the second operand unless the first is larger (smaller), NaN
// included.
inline float maxOf(float a, float b) { return a > b ? a : b; }
inline VF maxOf(VF a, VF b) { return simd::maxOf(a, b); }
inline float minOf(float a, float b) { return a < b ? a : b; }
inline VF minOf(VF a, VF b) { return simd::minOf(a, b); }
// Truncation toward zero and rounding in the current mode, back to float; the values are within ±2^24.
inline float truncF(float v) { return static_cast<float>(static_cast<int32_t>(v)); }
inline VF truncF(VF v) { return simd::toFloat(simd::truncToInt32(v)); }
inline float roundF(float v) { return static_cast<float>(roundCurrent(v)); }
inline VF roundF(VF v) { return simd::toFloat(simd::toInt32(v)); }
// v limited to [lo, hi] (a NaN gives lo), then truncated: the stored code of trunc(v) limited to the range.
template <class F>
inline F truncLimit(F v, float lo, float hi) {
  return truncF(minOf(maxOf(v, F{} + lo), F{} + hi));
}
// A constant factor (or divisor) of a term that a sum adds or subtracts, opaque to the compiler. Under the
// assumed round-to-nearest it rewrites a − c·x as a + (−c)·x, a − x/c as a + x/(−c) and a + (−c)·x as
// a − c·x when it can negate c, in vector lanes and scalar code differently: the same to nearest and
// toward zero, not upward or downward, where a block lane and a single pixel would then part. The value
// is loop-invariant, so it is formed once per row. Scalar code keeps the subtraction as written (the
// colour tests compare every row length with single pixels in every mode), and a register for the
// constant there measured slower.
template <class F>
inline F factor(float c) {
  if constexpr (std::is_same_v<F, float>) return c;
  else return simd::unfused(F{} + c);
}
// A term itself so kept: for a quotient, whose divisor then stays the instruction's memory operand.
template <class F>
inline F term(F v) {
  return simd::unfused(v);
}
// Lane masks combined; for one pixel they are bools.
inline bool either(bool a, bool b) { return a || b; }
template <class M>
inline M either(M a, M b) {
  return a | b;
}
// Whether any lane of a mask is set (for one pixel, the bool itself).
inline bool any(bool m) { return m; }
template <class M>
inline bool any(M m) {
  return simd::signBits(m) != 0;
}
// Lanes where exactly one of two masks is set.
inline bool differ(bool a, bool b) { return a != b; }
template <class M>
inline M differ(M a, M b) {
  return a ^ b;
}
inline bool both(bool a, bool b) { return a && b; }
template <class M>
inline M both(M a, M b) {
  return a & b;
}

template <class P>
struct Side {
  P* ch[4];
};

// 8u rows move whole groups of four pixels through 128-bit registers: an interleaved group is four pixel
// words (channel k in bits 8k … 8k + 7), a planar group four bytes of each plane; byte shuffles split them
// into channel lanes and join them again. A three-channel group reads 16 bytes for its 12, so it serves
// only blocks followed by at least two more pixels of the row; every group writes exactly its own bytes,
// and a four-channel group merges the destination's byte 3 back.
using W4 = simd::Vec<uint32_t, 16>;
using I4 = simd::Vec<int32_t, 16>;
using F4 = simd::Vec<float, 16>;
using simd::VI;

// Lanes 4c … 4c + 3 of a block as a 128-bit vector, and a block from its 128-bit groups, in registers.
template <int C, class V>
inline simd::Vec<typename simd::Lanes<V>::T, 16> group(V v) {
  if constexpr (sizeof(V) == 16) return v;
  else return __builtin_shufflevector(v, v, 4 * C, 4 * C + 1, 4 * C + 2, 4 * C + 3);
}
template <int N = kBlock, class V4>
inline simd::Vec<typename simd::Lanes<V4>::T, 4 * N> join(const V4 (&g)[N / 4]) {
  if constexpr (N == 4) return g[0];
  else return __builtin_shufflevector(g[0], g[1], 0, 1, 2, 3, 4, 5, 6, 7);
}
// A gather's integer lanes as the block's lanes: float (converted), or the codes themselves (VI).
template <class V, class I>
inline V lift(I v) {
  if constexpr (std::is_same_v<typename simd::Lanes<V>::T, float>) return simd::toFloat(v);
  else return v;
}

// V: VF, or VI for converters of integer codes (kCodesOf).
template <int Ch, class V = VF>
inline void gather8u(const Side<const uint8_t>& s, intptr_t i, V (&in)[3]) {
#if defined(__AVX2__)
  if constexpr (Ch == 3 && kBlock == 8) {
    // Both groups' 16 bytes in one register (pixels 0 … 3 in the low half, 4 … 7 in the high), each
    // channel zero-extended to its lanes by one byte shuffle.
    constexpr uint8_t z = 0x80;
    static constexpr uint8_t ch[3][16] = {{0, z, z, z, 3, z, z, z, 6, z, z, z, 9, z, z, z},
                                          {1, z, z, z, 4, z, z, z, 7, z, z, z, 10, z, z, z},
                                          {2, z, z, z, 5, z, z, z, 8, z, z, z, 11, z, z, z}};
    const uint8_t* p = s.ch[0] + i * 3;
    const W4 lo = simd::load<W4>(p), hi = simd::load<W4>(p + 12);
    const simd::VU w = __builtin_shufflevector(lo, hi, 0, 1, 2, 3, 4, 5, 6, 7);
    for (int k = 0; k < 3; ++k) in[k] = lift<V>(reinterpret_cast<VI>(simd::shuffleBytes(w, ch[k])));
    return;
  }
#endif
  if constexpr (Ch == 3 && kBlock == 4) {
    // The group's 16 bytes (12 of them its pixels), each channel zero-extended to its lanes by one byte
    // shuffle.
    constexpr uint8_t z = 0x80;
    static constexpr uint8_t ch[3][16] = {{0, z, z, z, 3, z, z, z, 6, z, z, z, 9, z, z, z},
                                          {1, z, z, z, 4, z, z, z, 7, z, z, z, 10, z, z, z},
                                          {2, z, z, z, 5, z, z, z, 8, z, z, z, 11, z, z, z}};
    const W4 w = simd::load<W4>(s.ch[0] + i * 3);
    for (int k = 0; k < 3; ++k) in[k] = lift<V>(reinterpret_cast<I4>(simd::shuffleBytes(w, ch[k])));
    return;
  }
  static constexpr uint8_t spread[16] = {0, 0x80, 0x80, 0x80, 1, 0x80, 0x80, 0x80,
                                         2, 0x80, 0x80, 0x80, 3, 0x80, 0x80, 0x80};
  using V4 = simd::Vec<typename simd::Lanes<V>::T, 16>;
  V4 g[3][kBlock / 4];
  for (int c = 0; c < kBlock / 4; ++c) {
    const intptr_t at = i + 4 * c;
    if constexpr (Ch == 1) {
      for (int k = 0; k < 3; ++k) {
        uint32_t bytes;
        __builtin_memcpy(&bytes, s.ch[k] + at, 4);
        g[k][c] = lift<V4>(reinterpret_cast<I4>(simd::shuffleBytes(W4{bytes, 0, 0, 0}, spread)));
      }
    } else {
      const uint8_t* p = s.ch[0] + at * Ch;
      const W4 w = Ch == 4 ? simd::load<W4>(p) : simd::spread24<W4>(p) >> 8;
      for (int k = 0; k < 3; ++k) g[k][c] = lift<V4>(reinterpret_cast<I4>((w >> (8 * k)) & 0xFFu));
    }
  }
  for (int k = 0; k < 3; ++k) in[k] = join(g[k]);
}

template <int Ch, int C>
inline void scatterGroup8u(const Side<uint8_t>& d, intptr_t i, const VI (&out)[3]) {
  static constexpr uint8_t low[16] = {0, 4, 8, 12, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
  const intptr_t at = i + 4 * C;
  const W4 r = reinterpret_cast<W4>(group<C>(out[0])), g = reinterpret_cast<W4>(group<C>(out[1])),
           b = reinterpret_cast<W4>(group<C>(out[2]));
  if constexpr (Ch == 1) {
    const W4 v[3] = {r, g, b};
    for (int k = 0; k < 3; ++k) {
      const uint32_t bytes = simd::shuffleBytes(v[k], low)[0];
      __builtin_memcpy(d.ch[k] + at, &bytes, 4);
    }
  } else {
    uint8_t* q = d.ch[0] + at * Ch;
    W4 w = r | (g << 8) | (b << 16);
    if constexpr (Ch == 4) {
      w = w | (simd::load<W4>(q) & 0xFF000000u);
      simd::store(q, w);
    } else {
      simd::pack24(q, w);
    }
  }
}
template <int Ch>
inline void scatter8u(const Side<uint8_t>& d, intptr_t i, const VI (&out)[3]) {
#if defined(__AVX2__)
  if constexpr (Ch == 3 && kBlock == 8) {
    // The pixel words of all eight lanes at once, then their low three bytes stored (exactly 24).
    simd::pack24(d.ch[0] + i * 3, reinterpret_cast<simd::VU>(out[0] | (out[1] << 8) | (out[2] << 16)));
    return;
  }
#endif
  scatterGroup8u<Ch, 0>(d, i, out);
  if constexpr (kBlock == 8) scatterGroup8u<Ch, 1>(d, i, out);
}

// Whether an 8u converter Cv has Cv::kCodes set: its blocks go from the source codes to the destination
// codes in integer lanes (Cv::codes(const VI (&in)[3], VI (&out)[3])), with no float lanes between.
template <class Cv, class = void>
constexpr bool kCodesOf = false;
template <class Cv>
constexpr bool kCodesOf<Cv, std::void_t<decltype(Cv::kCodes)>> = Cv::kCodes;

template <class Cv, int SD, int DD>
inline void convertBlock8u(const Side<const uint8_t>& s, const Side<uint8_t>& d, intptr_t i, const Cv& cv) {
  if constexpr (kCodesOf<Cv>) {
    VI in[3], codes[3];
    gather8u<SD>(s, i, in);
    cv.codes(in, codes);
    scatter8u<DD>(d, i, codes);
    return;
  }
  VF in[3], out[3];
  gather8u<SD>(s, i, in);
  cv.template run<VF>(in, out);
  const VI codes[3] = {simd::truncToInt32(out[0]), simd::truncToInt32(out[1]), simd::truncToInt32(out[2])};
  scatter8u<DD>(d, i, codes);  // integer-valued already
}

// Two blocks at a time, as convertBlocks32f: both gathered, both converted, both scattered.
template <class Cv, int SD, int DD>
inline void convertBlocks8u(const Side<const uint8_t>& s, const Side<uint8_t>& d, intptr_t i, const Cv& cv) {
  if constexpr (kCodesOf<Cv>) {
    VI in[2][3], codes[2][3];
    gather8u<SD>(s, i, in[0]);
    gather8u<SD>(s, i + kBlock, in[1]);
    cv.codes(in[0], codes[0]);
    cv.codes(in[1], codes[1]);
    for (int b = 0; b < 2; ++b) scatter8u<DD>(d, i + b * kBlock, codes[b]);
    return;
  }
  VF in[2][3], out[2][3];
  gather8u<SD>(s, i, in[0]);
  gather8u<SD>(s, i + kBlock, in[1]);
  cv.template run<VF>(in[0], out[0]);
  cv.template run<VF>(in[1], out[1]);
  for (int b = 0; b < 2; ++b) {
    const VI codes[3] = {simd::truncToInt32(out[b][0]), simd::truncToInt32(out[b][1]), simd::truncToInt32(out[b][2])};
    scatter8u<DD>(d, i + b * kBlock, codes);
  }
}

// 32f interleaved rows: four pixels at a time, three (or four) 128-bit loads transposed by shuffles; in
// the AVX2 builds a three-channel block is two such groups side by side in the 128-bit halves of 32-byte
// registers (16-byte loads and stores, shuffles within the halves: the lane permutes and blends of a
// full-width split cost more), a four-channel block four full-width loads split and joined by lane
// permutes and blends. A four-channel destination keeps its element 3.
// Four interleaved pixels held as Ch registers of four elements each, split into their channel registers
// (also for rows of other types widened to float).
// Lanes I0, I1 of x and I2 − 4, I3 − 4 of y, within each 128-bit half of the registers (one SHUFPS).
constexpr int inHalf(int k) { return k < 4 ? k : k + 4; }
template <int I0, int I1, int I2, int I3, class V>
inline V pick22(V x, V y) {
  if constexpr (sizeof(V) == 16)
    return __builtin_shufflevector(x, y, I0, I1, I2, I3);
  else
    return __builtin_shufflevector(x, y, inHalf(I0), inHalf(I1), inHalf(I2), inHalf(I3), inHalf(I0) + 4,
                                   inHalf(I1) + 4, inHalf(I2) + 4, inHalf(I3) + 4);
}
// For Ch = 3 also eight pixels in 32-byte registers, four in each 128-bit half (pixels 0 … 3 in the low
// halves, 4 … 7 in the high): every step stays within a half.
template <int Ch, class V>
inline void splitGroup(const V (&v)[Ch], V& r, V& g, V& b) {
  if constexpr (Ch == 3) {
    // x = r0 g0 b0 r1, y = g1 b1 r2 g2, z = b2 r3 g3 b3. Every step takes two lanes of its first operand
    // and two of its second (one SHUFPS each, seven in all, where general two-register shuffles cost
    // byte shuffles and merges).
    const V x = v[0], y = v[1], z = v[2];
    const V r2r3 = pick22<2, 2, 5, 5>(y, z), g0g1 = pick22<1, 1, 4, 4>(x, y);
    const V g2g3 = pick22<3, 3, 6, 6>(y, z), b0b1 = pick22<2, 2, 5, 5>(x, y);
    r = pick22<0, 3, 4, 6>(x, r2r3);
    g = pick22<0, 2, 4, 6>(g0g1, g2g3);
    b = pick22<0, 2, 4, 7>(b0b1, z);
  } else {
    const F4 lo01 = __builtin_shuffle(v[0], v[1], I4{0, 4, 1, 5}), lo23 = __builtin_shuffle(v[2], v[3], I4{0, 4, 1, 5});
    const F4 hi01 = __builtin_shuffle(v[0], v[1], I4{2, 6, 3, 7}), hi23 = __builtin_shuffle(v[2], v[3], I4{2, 6, 3, 7});
    r = __builtin_shuffle(lo01, lo23, I4{0, 1, 4, 5});
    g = __builtin_shuffle(lo01, lo23, I4{2, 3, 6, 7});
    b = __builtin_shuffle(hi01, hi23, I4{0, 1, 4, 5});
  }
}
#if defined(__AVX2__)
// Eight three-channel pixels held as three registers of eight elements, split into channel registers:
// each channel's lanes blended from the three (lane k of register j holds channel (8j + k) mod 3), then
// put in pixel order by one lane permutation. (The colour rows split pixels within 128-bit halves, which
// takes no lane permutation; this serves sources already held in full registers.)
inline void split3x8(VF a, VF b, VF c, VF (&in)[3]) {
  if constexpr (kBlock == 8) {
    const VF tr = __builtin_shufflevector(__builtin_shufflevector(a, b, 0, 9, 2, 3, 12, 5, 6, 15), c, 0, 1, 10, 3, 4, 13, 6, 7);
    const VF tg = __builtin_shufflevector(__builtin_shufflevector(a, b, 0, 1, 10, 3, 4, 13, 6, 7), c, 8, 1, 2, 11, 4, 5, 14, 7);
    const VF tb = __builtin_shufflevector(__builtin_shufflevector(a, b, 8, 1, 2, 11, 4, 5, 14, 7), c, 0, 9, 2, 3, 12, 5, 6, 15);
    in[0] = __builtin_shufflevector(tr, tr, 0, 3, 6, 1, 4, 7, 2, 5);
    in[1] = __builtin_shufflevector(tg, tg, 1, 4, 7, 2, 5, 0, 3, 6);
    in[2] = __builtin_shufflevector(tb, tb, 2, 5, 0, 3, 6, 1, 4, 7);
  }
}
// Eight four-channel pixels held as four registers of two pixels each, split into channel registers:
// a 4 x 4 transposition within each 128-bit half (pixels 0, 2, 4, 6 in the low halves, 1, 3, 5, 7 in
// the high), then each channel put in pixel order by one lane permutation.
// The transposition alone: channels 0 .. 2 in the lane order of pixels 0, 2, 4, 6, 1, 3, 5, 7.
inline void split4x8InLanes(VF e0, VF e1, VF e2, VF e3, VF& r, VF& g, VF& b) {
  const VF t0 = __builtin_shufflevector(e0, e1, 0, 8, 1, 9, 4, 12, 5, 13);
  const VF t1 = __builtin_shufflevector(e2, e3, 0, 8, 1, 9, 4, 12, 5, 13);
  const VF t2 = __builtin_shufflevector(e0, e1, 2, 10, 3, 11, 6, 14, 7, 15);
  const VF t3 = __builtin_shufflevector(e2, e3, 2, 10, 3, 11, 6, 14, 7, 15);
  r = __builtin_shufflevector(t0, t1, 0, 1, 8, 9, 4, 5, 12, 13);
  g = __builtin_shufflevector(t0, t1, 2, 3, 10, 11, 6, 7, 14, 15);
  b = __builtin_shufflevector(t2, t3, 0, 1, 8, 9, 4, 5, 12, 13);
}
inline void split4x8(VF e0, VF e1, VF e2, VF e3, VF (&in)[3]) {
  if constexpr (kBlock == 8) {
    VF r, g, b;
    split4x8InLanes(e0, e1, e2, e3, r, g, b);
    in[0] = __builtin_shufflevector(r, r, 0, 4, 1, 5, 2, 6, 3, 7);
    in[1] = __builtin_shufflevector(g, g, 0, 4, 1, 5, 2, 6, 3, 7);
    in[2] = __builtin_shufflevector(b, b, 0, 4, 1, 5, 2, 6, 3, 7);
  }
}
#endif
// Rotated (three channels in the AVX2 builds): a block's lanes in another pixel order, for converters that
// treat every lane alone (see kRotatedOf).
template <int Ch, bool Rotated = false>
inline void gather32f(const float* p, VF (&in)[3]) {
#if defined(__AVX2__)
  if constexpr (Ch == 3 && kBlock == 8) {
    if constexpr (Rotated) {
      // Lane k of loaded register j holds channel (2j + k) mod 3; each channel is two blends of the three,
      // red in the pixel order 0, 3, 6, 1, 4, 7, 2, 5, green and blue in that order turned by one and two
      // lanes, which one lane rotation each undoes.
      const VF a = simd::load<VF>(p), b = simd::load<VF>(p + 8), c = simd::load<VF>(p + 16);
      const VF g = __builtin_shufflevector(__builtin_shufflevector(a, b, 0, 1, 10, 3, 4, 13, 6, 7), c, 8, 1, 2, 11, 4, 5, 14, 7);
      const VF bl = __builtin_shufflevector(__builtin_shufflevector(a, b, 8, 1, 2, 11, 4, 5, 14, 7), c, 0, 9, 2, 3, 12, 5, 6, 15);
      in[0] = __builtin_shufflevector(__builtin_shufflevector(a, b, 0, 9, 2, 3, 12, 5, 6, 15), c, 0, 1, 10, 3, 4, 13, 6, 7);
      in[1] = __builtin_shufflevector(g, g, 1, 2, 3, 4, 5, 6, 7, 0);
      in[2] = __builtin_shufflevector(bl, bl, 2, 3, 4, 5, 6, 7, 0, 1);
    } else {
      // Pixels 0 … 3 in the low halves, 4 … 7 in the high (16-byte loads), split within the halves.
      VF v[3];
      for (int k = 0; k < 3; ++k)
        v[k] = __builtin_shufflevector(simd::load<F4>(p + 4 * k), simd::load<F4>(p + 12 + 4 * k), 0, 1, 2, 3, 4, 5, 6, 7);
      splitGroup<3>(v, in[0], in[1], in[2]);
    }
    return;
  } else if constexpr (kBlock == 8) {
    split4x8(simd::load<VF>(p), simd::load<VF>(p + 8), simd::load<VF>(p + 16), simd::load<VF>(p + 24), in);
    return;
  }
#endif
  F4 gr[kBlock / 4], gg[kBlock / 4], gb[kBlock / 4];
  for (int c = 0; c < kBlock / 4; ++c, p += 4 * Ch) {
    F4 v[Ch];
    for (int k = 0; k < Ch; ++k) v[k] = simd::load<F4>(p + 4 * k);
    splitGroup<Ch>(v, gr[c], gg[c], gb[c]);
  }
  in[0] = join(gr), in[1] = join(gg), in[2] = join(gb);
}

#if defined(__AVX2__)
// gather32f<3, true> for a block followed by at least one more pixel of the row (it reads two elements past
// the block): green and blue blended as red is, from the three registers loaded one and two elements
// later, which puts them in red's pixel order without the lane rotations (slow permutes).
inline void gather32fRotatedReach(const float* p, VF (&in)[3]) {
  if constexpr (kBlock == 8) {
    for (int k = 0; k < 3; ++k) {
      const VF a = simd::load<VF>(p + k), b = simd::load<VF>(p + 8 + k), c = simd::load<VF>(p + 16 + k);
      in[k] = __builtin_shufflevector(__builtin_shufflevector(a, b, 0, 9, 2, 3, 12, 5, 6, 15), c, 0, 1, 10, 3, 4, 13, 6, 7);
    }
  }
}
#endif

// The inverse of splitGroup: four pixels' channel registers r, g, b joined into Ch registers of four
// elements in memory order; for Ch = 4, element 3 of each pixel is taken from old (the destination's
// pixels as they are). V4 is a float or a 32-bit integer register.
template <int Ch, class V4>
inline void joinGroup(V4 r, V4 g, V4 b, const V4* old, V4 (&v)[Ch]) {
  if constexpr (Ch == 3) {
    // As splitGroup: two lanes of each operand a step (float shuffles for either register type: only bits
    // move), seven steps. A 32-byte float register joins eight pixels within its halves, as splitGroup.
    using FV = simd::Vec<float, sizeof(V4)>;
    const FV rf = reinterpret_cast<FV>(r), gf = reinterpret_cast<FV>(g), bf = reinterpret_cast<FV>(b);
    const FV rg01 = pick22<0, 4, 1, 5>(rf, gf), gb23 = pick22<2, 6, 3, 7>(gf, bf);
    const FV b02r13 = pick22<0, 2, 5, 7>(bf, rf);
    const FV g1b1 = pick22<1, 1, 5, 5>(gf, bf), r2g2 = pick22<2, 2, 6, 6>(rf, gf);
    v[0] = reinterpret_cast<V4>(pick22<0, 1, 4, 6>(rg01, b02r13));
    v[1] = reinterpret_cast<V4>(pick22<0, 2, 4, 6>(g1b1, r2g2));
    v[2] = reinterpret_cast<V4>(pick22<1, 3, 6, 7>(b02r13, gb23));
  } else {
    const V4 rg01 = __builtin_shuffle(r, g, I4{0, 4, 1, 5}), rg23 = __builtin_shuffle(r, g, I4{2, 6, 3, 7});
    const V4 px[4] = {__builtin_shuffle(rg01, b, I4{0, 1, 4, 4}), __builtin_shuffle(rg01, b, I4{2, 3, 5, 5}),
                      __builtin_shuffle(rg23, b, I4{0, 1, 6, 6}), __builtin_shuffle(rg23, b, I4{2, 3, 7, 7})};
    for (int j = 0; j < 4; ++j) v[j] = __builtin_shuffle(px[j], old[j], I4{0, 1, 2, 7});
  }
}

template <int Ch, int C>
inline void scatterGroup32f(float* q, const VF (&out)[3]) {
  q += 4 * Ch * C;
  F4 old[Ch], v[Ch];
  if constexpr (Ch == 4)
    for (int j = 0; j < 4; ++j) old[j] = simd::load<F4>(q + 4 * j);
  joinGroup<Ch>(group<C>(out[0]), group<C>(out[1]), group<C>(out[2]), old, v);
  for (int j = 0; j < Ch; ++j) simd::store(q + 4 * j, v[j]);
}

#if defined(__AVX2__)
// The inverse of split4x8, element 3 of each pixel kept from the destination: each channel put with
// pixels 0, 2, 4, 6 in its low half and 1, 3, 5, 7 in its high, a 4 x 4 transposition within each half
// (the blue lanes standing in for element 3), then element 3 blended back from the pixels in memory.
inline void join4x8(const VF (&out)[3], float* q) {
  if constexpr (kBlock == 8) {
    const VF r = __builtin_shufflevector(out[0], out[0], 0, 2, 4, 6, 1, 3, 5, 7);
    const VF g = __builtin_shufflevector(out[1], out[1], 0, 2, 4, 6, 1, 3, 5, 7);
    const VF b = __builtin_shufflevector(out[2], out[2], 0, 2, 4, 6, 1, 3, 5, 7);
    const VF rgLo = __builtin_shufflevector(r, g, 0, 8, 1, 9, 4, 12, 5, 13);
    const VF rgHi = __builtin_shufflevector(r, g, 2, 10, 3, 11, 6, 14, 7, 15);
    const VF bbLo = __builtin_shufflevector(b, b, 0, 0, 1, 1, 4, 4, 5, 5);
    const VF bbHi = __builtin_shufflevector(b, b, 2, 2, 3, 3, 6, 6, 7, 7);
    const VF px[4] = {__builtin_shufflevector(rgLo, bbLo, 0, 1, 8, 9, 4, 5, 12, 13),
                      __builtin_shufflevector(rgLo, bbLo, 2, 3, 10, 11, 6, 7, 14, 15),
                      __builtin_shufflevector(rgHi, bbHi, 0, 1, 8, 9, 4, 5, 12, 13),
                      __builtin_shufflevector(rgHi, bbHi, 2, 3, 10, 11, 6, 7, 14, 15)};
    for (int j = 0; j < 4; ++j)
      simd::store(q + 8 * j, __builtin_shufflevector(px[j], simd::load<VF>(q + 8 * j), 0, 1, 2, 11, 4, 5, 6, 15));
  }
}
#endif
#if defined(__AVX2__)
// v turned up by K lanes (lane i takes lane i − K mod 8): the halves swapped, then each 128-bit half joined
// with the other's top K lanes by one byte alignment, two shuffles that cost less than one full lane
// permutation.
template <int K>
inline VF turnUp(VF v) {
  const VF x = __builtin_shufflevector(v, v, 4, 5, 6, 7, 0, 1, 2, 3);
  return reinterpret_cast<VF>(_mm256_alignr_epi8(reinterpret_cast<__m256i>(v), reinterpret_cast<__m256i>(x), 16 - 4 * K));
}
#endif
// One block of kBlock pixels back to memory order (Rotated as gather32f).
template <int Ch, bool Rotated = false>
inline void scatter32f(float* q, const VF (&out)[3]) {
#if defined(__AVX2__)
  if constexpr (kBlock == 8) {
    if constexpr (Ch == 3) {
      if constexpr (Rotated) {
        // The inverse of gather32f's rotated split: green and blue turned back, each stored register
        // two blends of the three.
        const VF r = out[0], g = turnUp<1>(out[1]), b = turnUp<2>(out[2]);
        simd::store(q, __builtin_shufflevector(__builtin_shufflevector(r, g, 0, 9, 2, 3, 12, 5, 6, 15), b, 0, 1, 10, 3, 4, 13, 6, 7));
        simd::store(q + 8, __builtin_shufflevector(__builtin_shufflevector(b, r, 0, 9, 2, 3, 12, 5, 6, 15), g, 0, 1, 10, 3, 4, 13, 6, 7));
        simd::store(q + 16, __builtin_shufflevector(__builtin_shufflevector(g, b, 0, 9, 2, 3, 12, 5, 6, 15), r, 0, 1, 10, 3, 4, 13, 6, 7));
      } else {
        // Pixels 0 … 3 from the low halves, 4 … 7 from the high (16-byte stores).
        VF v[3];
        joinGroup<3>(out[0], out[1], out[2], static_cast<const VF*>(nullptr), v);
        for (int k = 0; k < 3; ++k) simd::store(q + 4 * k, group<0>(v[k]));
        for (int k = 0; k < 3; ++k) simd::store(q + 12 + 4 * k, group<1>(v[k]));
      }
    } else
      join4x8(out, q);
    return;
  }
#endif
  scatterGroup32f<Ch, 0>(q, out);
  if constexpr (kBlock == 8) scatterGroup32f<Ch, 1>(q, out);
}

// 16-bit interleaved rows (16u, or 16s entering as value + 32768 when Biased), eight pixels at a time as
// two groups of four: widened to float and split into channels; and back, each channel's codes (int32
// lanes within the element's range once the offset is removed) joined into pixels, a four-channel
// destination keeping its element 3, stored by saturating packs. Exactly the eight pixels' elements are
// read and written.
template <class T, int Ch, bool Biased = true>
inline void gather16(const T* p, F4 (&c)[2][3]) {
  for (int grp = 0; grp < 2; ++grp, p += 4 * Ch) {
    F4 v[Ch];
    for (int k = 0; k < Ch; ++k) {
      v[k] = simd::toFloat(simd::loadWiden<I4, T>(p + 4 * k));
      if (Biased && static_cast<T>(-1) < 0) v[k] += 32768.0f;
    }
    splitGroup<Ch>(v, c[grp][0], c[grp][1], c[grp][2]);
  }
}
template <class T, int Ch>
inline void scatter16(T* q, const I4 (&c)[2][3]) {
  simd::Pack<I4, 2 * Ch> px;
  for (int grp = 0; grp < 2; ++grp) {
    I4 old[Ch], v[Ch];
    if constexpr (Ch == 4)
      for (int j = 0; j < 4; ++j) old[j] = simd::loadWiden<I4, T>(q + 4 * (4 * grp + j));
    joinGroup<Ch>(c[grp][0], c[grp][1], c[grp][2], old, v);
    for (int j = 0; j < Ch; ++j) px.v[Ch * grp + j] = v[j];
  }
  simd::storeNarrowSat<T, !(static_cast<T>(-1) < 0)>(q, px);
}

// G groups of eight 16-bit pixels through Cv: the elements as they are (16s signed), as the single-pixel
// form sees them, in blocks of kBlock lanes; the integer-valued results truncated and packed. All groups
// are gathered before any is converted or scattered, so that their arithmetic (divisions above all)
// overlaps and a conversion in place stays sound.
template <class Cv, int Ch, int G = 2, class T>
inline void convertBlocks16(const T* s, T* d, const Cv& cv) {
  constexpr int kGroups = kBlock / 4;  // groups of four pixels a block
  F4 c[G][2][3];
  for (int e = 0; e < G; ++e) gather16<T, Ch, false>(s + 8 * Ch * e, c[e]);
  I4 codes[G][2][3];
  for (int e = 0; e < G; ++e)
    for (int b = 0; b < 2 / kGroups; ++b) {
      VF in[3], out[3];
      for (int k = 0; k < 3; ++k) {
        F4 parts[kGroups];
        for (int j = 0; j < kGroups; ++j) parts[j] = c[e][b * kGroups + j][k];
        in[k] = join(parts);
      }
      cv.template run<VF>(in, out);
      for (int k = 0; k < 3; ++k) {
        codes[e][b * kGroups][k] = simd::truncToInt32(group<0>(out[k]));
        if constexpr (kGroups == 2) codes[e][b * kGroups + 1][k] = simd::truncToInt32(group<1>(out[k]));
      }
    }
  for (int e = 0; e < G; ++e) scatter16<T, Ch>(d + 8 * Ch * e, codes[e]);
}

// The build whose converters set kRotated where measured faster: x86-64 AVX2 (blends on any vector pipe
// in place of the in-half shuffles on the two that also multiply or add).
#if defined(__AVX2__) && defined(__x86_64__)
constexpr bool kRotatedRows = true;
#else
constexpr bool kRotatedRows = false;
#endif
// Whether a 32f converter Cv has Cv::kRotated set: its lanes are independent, so that its three-channel
// blocks may take gather32f's rotated pixel order. (Where two NaNs meet in an operation whose operands
// the compiler may order either way, another order of the code can keep the other NaN: a converter sets
// it only where its results stay bit for bit.)
template <class Cv, class = void>
constexpr bool kRotatedOf = false;
template <class Cv>
constexpr bool kRotatedOf<Cv, std::void_t<decltype(Cv::kRotated)>> = Cv::kRotated;

// NB blocks at a time (two, or Cv::kBlocks for three-channel rows): all gathered, all converted, all
// scattered, so that their independent arithmetic (divisions above all) overlaps. The blocks' pixels
// are disjoint, so in place stays sound.
// Reach: the last block is followed by at least one more pixel of the row (for gather32fRotatedReach).
template <class Cv, int Ch, int NB = 2, bool Reach = false>
inline void convertBlocks32f(const float* s, float* d, const Cv& cv) {
  constexpr bool rot = kRotatedOf<Cv>;
  VF in[NB][3], out[NB][3];
#if defined(__AVX2__)
  if constexpr (Reach && rot && Ch == 3 && kBlock == 8) {
    for (int b = 0; b < NB; ++b) gather32fRotatedReach(s + b * kBlock * Ch, in[b]);
    for (int b = 0; b < NB; ++b) cv.template run<VF>(in[b], out[b]);
    for (int b = 0; b < NB; ++b) scatter32f<Ch, rot>(d + b * kBlock * Ch, out[b]);
    return;
  }
#endif
  if constexpr (NB == 2) {
    // Written out: the loop form compiles the two-block rows of the other conversions to other operand
    // orders, which moves the NaN that survives where two meet.
    gather32f<Ch, rot>(s, in[0]);
    gather32f<Ch, rot>(s + kBlock * Ch, in[1]);
    cv.template run<VF>(in[0], out[0]);
    cv.template run<VF>(in[1], out[1]);
  } else {
    for (int b = 0; b < NB; ++b) gather32f<Ch, rot>(s + b * kBlock * Ch, in[b]);
    for (int b = 0; b < NB; ++b) cv.template run<VF>(in[b], out[b]);
  }
  for (int b = 0; b < NB; ++b) scatter32f<Ch, rot>(d + b * kBlock * Ch, out[b]);
}
// Whether a 32f converter Cv has Cv::kAhead set: its rotated three-channel rows gather each step's blocks
// one step ahead (convertRow).
template <class Cv, class = void>
constexpr bool kAheadOf = false;
template <class Cv>
constexpr bool kAheadOf<Cv, std::void_t<decltype(Cv::kAhead)>> = Cv::kAhead;
template <class Cv, class = void>
constexpr int kBlocksOf = 2;
template <class Cv>
constexpr int kBlocksOf<Cv, std::void_t<decltype(Cv::kBlocks)>> = Cv::kBlocks;

// One row of `width` pixels: channels 0 … 2 of the source through Cv::run<F>(in[3], out[3]) to channels
// 0 … 2 of the destination, SD and DD the pixel distances. Each block's (and pixel's) channels are read
// before any of its outputs is written, so a conversion in place is sound. A converter with parameters
// (the colour twist's matrix) comes as the object cv, copied so that the compiler knows no store to the
// destination changes it; a stateless one is a type only.
template <class Cv, int SD, int DD, class S, class D>
inline void convertRow(const Side<const S>& s, const Side<D>& d, int32_t width, const Cv cv = Cv{}) {
  constexpr intptr_t sd = SD, dd = DD;
  int32_t i = 0;
  if constexpr (std::is_same_v<S, uint8_t> && std::is_same_v<D, uint8_t>) {
    // An interleaved side's s.ch / d.ch are its row's channels 0 … 2.
    constexpr int32_t reach = SD == 3 ? 2 : 0;
    for (; i + 2 * kBlock + reach <= width; i += 2 * kBlock) convertBlocks8u<Cv, SD, DD>(s, d, i, cv);
    for (; i + kBlock + reach <= width; i += kBlock) convertBlock8u<Cv, SD, DD>(s, d, i, cv);
  } else if constexpr (std::is_same_v<S, float> && std::is_same_v<D, float> && SD == DD && SD >= 3) {
    constexpr int nb = SD == 3 ? kBlocksOf<Cv> : 2;
#if defined(__AVX2__)
    if constexpr (SD == 3 && kRotatedOf<Cv> && kAheadOf<Cv> && kBlock == 8) {
      // Each step's blocks gathered one step ahead, so that the loads and blends that head every chain of
      // the step are done when its arithmetic starts. The next step's gather reads its own pixels and two
      // elements past them, none of which the step before it writes, so in place stays sound.
      if (i + nb * kBlock < width) {
        VF next[nb][3];
        for (int b = 0; b < nb; ++b) gather32fRotatedReach(s.ch[0] + (intptr_t(i) + b * kBlock) * SD, next[b]);
        for (;; i += nb * kBlock) {
          VF in[nb][3], out[nb][3];
          for (int b = 0; b < nb; ++b)
            for (int k = 0; k < 3; ++k) in[b][k] = next[b][k];
          const bool more = i + 2 * nb * kBlock < width;
          if (more)
            for (int b = 0; b < nb; ++b)
              gather32fRotatedReach(s.ch[0] + (intptr_t(i) + (nb + b) * kBlock) * SD, next[b]);
          for (int b = 0; b < nb; ++b) cv.template run<VF>(in[b], out[b]);
          for (int b = 0; b < nb; ++b) scatter32f<SD, true>(d.ch[0] + (intptr_t(i) + b * kBlock) * SD, out[b]);
          if (!more) {
            i += nb * kBlock;
            break;
          }
        }
      }
    } else if constexpr (SD == 3 && kRotatedOf<Cv> && kBlock == 8)
      for (; i + nb * kBlock < width; i += nb * kBlock)
        convertBlocks32f<Cv, SD, nb, true>(s.ch[0] + intptr_t(i) * SD, d.ch[0] + intptr_t(i) * SD, cv);
#endif
    for (; i + nb * kBlock <= width; i += nb * kBlock)
      convertBlocks32f<Cv, SD, nb>(s.ch[0] + intptr_t(i) * SD, d.ch[0] + intptr_t(i) * SD, cv);
    if constexpr (nb > 2)
      for (; i + 2 * kBlock <= width; i += 2 * kBlock)
        convertBlocks32f<Cv, SD>(s.ch[0] + intptr_t(i) * SD, d.ch[0] + intptr_t(i) * SD, cv);
  } else if constexpr (sizeof(S) == 2 && std::is_same_v<S, D> && SD == DD && SD >= 3) {
    for (; i + 16 <= width; i += 16) convertBlocks16<Cv, SD>(s.ch[0] + intptr_t(i) * SD, d.ch[0] + intptr_t(i) * SD, cv);
    for (; i + 8 <= width; i += 8) convertBlocks16<Cv, SD, 1>(s.ch[0] + intptr_t(i) * SD, d.ch[0] + intptr_t(i) * SD, cv);
  }
  for (; i + kBlock <= width; i += kBlock) {
    float in[3][kBlock], out[3][kBlock];
    for (int k = 0; k < 3; ++k)
      for (int j = 0; j < kBlock; ++j) in[k][j] = static_cast<float>(s.ch[k][(intptr_t(i) + j) * sd]);
    VF vin[3], vout[3];
    for (int k = 0; k < 3; ++k) vin[k] = simd::load<VF>(in[k]);
    cv.template run<VF>(vin, vout);
    for (int k = 0; k < 3; ++k) simd::store(out[k], vout[k]);
    for (int k = 0; k < 3; ++k)
      for (int j = 0; j < kBlock; ++j) d.ch[k][(intptr_t(i) + j) * dd] = static_cast<D>(out[k][j]);
  }
  for (; i < width; ++i) {
    float in[3], out[3];
    for (int k = 0; k < 3; ++k) in[k] = static_cast<float>(s.ch[k][intptr_t(i) * sd]);
    cv.template run<float>(in, out);
    for (int k = 0; k < 3; ++k) d.ch[k][intptr_t(i) * dd] = static_cast<D>(out[k]);
  }
}

// A row of Ch channels in stages (8u: three; 32f: three, or four with element 3 kept), for conversions
// whose lanes run long chains (cube roots): a batch of blocks through St::first (a block's channels to
// St::kStreams lane registers), then the first St::kMapped streams of the whole batch through a map
// (St::start, St::finish) as one stream of independent lanes, so that one block's chains overlap the
// next block's, then St::last (the streams to the 8u codes as integer lanes, or to the 32f values); an 8u
// conversion with St::kBounded takes stagedRowBounded below.
// St::Pixel converts the rest of the row (for 8u also the blocks whose reads would reach past the row:
// two pixels). A batch reads all its sources before it writes, so in place stays sound.
template <class St, int Ch = 3, class T>
inline void stagedRow(const T* s, T* d, int32_t width) {
  static_assert(Ch == 3 || !std::is_same_v<T, uint8_t>, "8u rows in stages have three channels");
  // Blocks a batch: (St::kStreams + 2 St::kMapped) × 16 lane registers of scratch, in L1 (32 blocks ran
  // slower for 32f rows at 1080p).
  constexpr int kBatch = 16;
  constexpr int32_t reach = std::is_same_v<T, uint8_t> ? 2 : 0;
  const int32_t blocks = width >= reach ? (width - reach) / kBlock : 0;
  for (int32_t j0 = 0; j0 < blocks; j0 += kBatch) {
    const int n = blocks - j0 < kBatch ? blocks - j0 : kBatch;
    const T* p = s + Ch * intptr_t(j0) * kBlock;
    T* q = d + Ch * intptr_t(j0) * kBlock;
    VF st[St::kStreams][kBatch];
    for (int j = 0; j < n; ++j) {
      VF in[3], v[St::kStreams];
      if constexpr (std::is_same_v<T, uint8_t>)
        gather8u<3>(Side<const uint8_t>{{p, p + 1, p + 2, nullptr}}, intptr_t(j) * kBlock, in);
      else
        gather32f<Ch>(p + Ch * intptr_t(j) * kBlock, in);
      St::first(in, v);
      for (int k = 0; k < St::kStreams; ++k) st[k][j] = v[k];
    }
    // The map in two passes (St::start, then St::finish with what start gave): a register's chain is
    // then two short ones, and the reorder window holds enough registers to overlap them.
    VF a[St::kMapped][kBatch], b[St::kMapped][kBatch];
    for (int k = 0; k < St::kMapped; ++k)
      for (int j = 0; j < n; ++j) St::start(st[k][j], a[k][j], b[k][j]);
    for (int k = 0; k < St::kMapped; ++k)
      for (int j = 0; j < n; ++j) st[k][j] = St::finish(st[k][j], a[k][j], b[k][j]);
    for (int j = 0; j < n; ++j) {
      VF v[St::kStreams];
      for (int k = 0; k < St::kStreams; ++k) v[k] = st[k][j];
      if constexpr (std::is_same_v<T, uint8_t>) {
        VI codes[3];
        St::last(v, codes);
        scatter8u<3>(Side<uint8_t>{{q, q + 1, q + 2, nullptr}}, intptr_t(j) * kBlock, codes);
      } else {
        VF out[3];
        St::last(v, out);
        scatter32f<Ch>(q + Ch * intptr_t(j) * kBlock, out);
      }
    }
  }
  const intptr_t done = Ch * intptr_t(blocks) * kBlock;
  convertRow<typename St::Pixel, Ch, Ch>(Side<const T>{{s + done, s + done + 1, s + done + 2, nullptr}},
                                       Side<T>{{d + done, d + done + 1, d + done + 2, nullptr}},
                                       width - blocks * kBlock);
}

// Whether a staged conversion St has St::bounded(v, r, codes): 8u codes straight from St::quickFinish's
// approximations r of the map, false for a register whose codes those cannot settle (it then takes
// St::exact and St::last).
template <class St, class = void>
constexpr bool kBoundedOf = false;
template <class St>
constexpr bool kBoundedOf<St, std::void_t<decltype(St::kBounded)>> = St::kBounded;

// The codes of block j of a batch by the exact map and St::last, out of the loop's line (rarely taken).
template <class St, int N>
[[gnu::noinline]] void exactCodes(const VF (&st)[St::kStreams][N], int j, VI (&codes)[3]) {
  VF v[St::kStreams];
  for (int k = 0; k < St::kStreams; ++k) v[k] = st[k][j];
  for (int k = 0; k < St::kMapped; ++k) v[k] = St::exact(v[k]);
  St::last(v, codes);
}

// The 8u three-channel row of a bounded conversion, as stagedRow: a batch through St::first, the map as
// two passes (St::quickStart, then St::quickFinish with what it gave), then the codes of St::bounded from
// those approximations, and St::exact with St::last only for the registers whose codes they leave open.
// A batch reads all its sources before it writes, so in place stays sound.
template <class St>
inline void stagedBlocksBounded(const uint8_t* s, uint8_t* d, int32_t blocks) {
  constexpr int kBatch = 16;
  for (int32_t j0 = 0; j0 < blocks; j0 += kBatch) {
    const int n = blocks - j0 < kBatch ? blocks - j0 : kBatch;
    const uint8_t* p = s + 3 * intptr_t(j0) * kBlock;
    uint8_t* q = d + 3 * intptr_t(j0) * kBlock;
    VF st[St::kStreams][kBatch];
    for (int j = 0; j < n; ++j) {
      VF in[3], v[St::kStreams];
      gather8u<3>(Side<const uint8_t>{{p, p + 1, p + 2, nullptr}}, intptr_t(j) * kBlock, in);
      St::first(in, v);
      for (int k = 0; k < St::kStreams; ++k) st[k][j] = v[k];
    }
    VF a[St::kMapped][kBatch];
    for (int k = 0; k < St::kMapped; ++k)
      for (int j = 0; j < n; ++j) a[k][j] = St::quickStart(st[k][j]);
    for (int k = 0; k < St::kMapped; ++k)
      for (int j = 0; j < n; ++j) a[k][j] = St::quickFinish(st[k][j], a[k][j]);
    for (int j = 0; j < n; ++j) {
      VF v[St::kStreams], rj[St::kMapped];
      for (int k = 0; k < St::kStreams; ++k) v[k] = st[k][j];
      for (int k = 0; k < St::kMapped; ++k) rj[k] = a[k][j];
      VI codes[3];
      if (__builtin_expect(!St::bounded(v, rj, codes), 0)) exactCodes<St>(st, j, codes);
      scatter8u<3>(Side<uint8_t>{{q, q + 1, q + 2, nullptr}}, intptr_t(j) * kBlock, codes);
    }
  }
}
// The blocks whose reads stay within the row (two pixels of reach), then the last two to kBlock + 1
// pixels: their first kBlock (or all, the rest of the lanes zeros) as one more block, read from and
// written to a copy, which costs less than as many pixels singly; the pixel after them, if any, singly.
template <class St>
inline void stagedRowBounded(const uint8_t* s, uint8_t* d, int32_t width) {
  int32_t blocks = width >= 2 ? (width - 2) / kBlock : 0;
  stagedBlocksBounded<St>(s, d, blocks);
  const int32_t rest = width - blocks * kBlock;
  if (rest >= 2) {
    const intptr_t at = 3 * intptr_t(blocks) * kBlock;
    const int32_t n = rest < kBlock ? rest : kBlock;
    uint8_t in[3 * (kBlock + 2)] = {}, out[3 * (kBlock + 2)];
    __builtin_memcpy(in, s + at, 3 * n);
    stagedBlocksBounded<St>(in, out, 1);
    __builtin_memcpy(d + at, out, 3 * n);
    if (rest == n) return;
    ++blocks;
  }
  const intptr_t done = 3 * intptr_t(blocks) * kBlock;
  convertRow<typename St::Pixel, 3, 3>(Side<const uint8_t>{{s + done, s + done + 1, s + done + 2, nullptr}},
                                       Side<uint8_t>{{d + done, d + done + 1, d + done + 2, nullptr}},
                                       width - blocks * kBlock);
}

// The checks and rows of an entry over stagedRow; steps in bytes as they are.
template <class St, int Ch = 3, class T>
inline StatusCode stagedEntry(const T* src, int32_t srcStep, T* dst, int32_t dstStep, Size2D roi) {
  const StatusCode st = checkFrame(src, dst, roi);
  if (st != StatusOk) return st;
  for (int32_t y = 0; y < roi.height; ++y, src = image::advance(src, srcStep), dst = image::advance(dst, dstStep))
    if constexpr (kBoundedOf<St>)
      stagedRowBounded<St>(src, dst, roi.width);
    else
      stagedRow<St, Ch>(src, dst, roi.width);
  return StatusOk;
}

inline bool roundsToNearest() { return (fpenv::readMxcsr() & fpenv::kMxcsrRounding) == 0; }
// The same with the staged form Near for a caller rounding to nearest, Any in the other modes (for
// conversions with a faster form whose bits equal the other's only in that mode).
template <class Near, class Any, int Ch = 3, class T>
inline StatusCode stagedEntryByMode(const T* src, int32_t srcStep, T* dst, int32_t dstStep, Size2D roi) {
  if (roundsToNearest()) return stagedEntry<Near, Ch>(src, srcStep, dst, dstStep, roi);
  return stagedEntry<Any, Ch>(src, srcStep, dst, dstStep, roi);
}

// The frame's interleaved entry (pointers, sizes, step conversion by element type) over convertRow.
template <class Cv, int Ch, class T>
inline void frameRows(const T* src, intptr_t ss, T* dst, intptr_t ds, Size2D roi) {
  for (int32_t y = 0; y < roi.height; ++y) {
    convertRow<Cv, Ch, Ch>(Side<const T>{{src, src + 1, src + 2, nullptr}}, Side<T>{{dst, dst + 1, dst + 2, nullptr}},
                           roi.width);
    src = image::advance(src, ss);
    dst = image::advance(dst, ds);
  }
}
// `exact` keeps the byte steps (see rowDistance).
template <class Cv, class T>
inline StatusCode frameEntry(const T* src, int32_t srcStep, T* dst, int32_t dstStep, Size2D roi, int ch,
                             bool exact = false) {
  const StatusCode st = checkFrame(src, dst, roi);
  if (st != StatusOk) return st;
  const intptr_t ss = rowDistance<T>(srcStep, exact), ds = rowDistance<T>(dstStep, exact);
  if (ch == 3)
    frameRows<Cv, 3>(src, ss, dst, ds, roi);
  else
    frameRows<Cv, 4>(src, ss, dst, ds, roi);
  return StatusOk;
}

}  // namespace lanes
}  // namespace color
WYQ_NS_END

// The C3R and AC4R entries of a packed conversion written over lanes (converter CV), at file scope after
// `using namespace wyq::WYQ_CODE::color;` (the alpha channel of AC4R is left as it is).
// The C3 and AC4 entries of one conversion, through converters CV3 and CV4 (the same one where the layouts
// share it).
#define WYQ_COLOR_LANES_C3_AC4_BY(NAME, T, CV3, CV4)                                                          \
  extern "C" StatusCode WYQ_FN(NAME##_C3R)(const T* s, int32_t ss, T* d, int32_t ds, Size2D r) {            \
    return lanes::frameEntry<CV3>(s, ss, d, ds, r, 3);                                                      \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(NAME##_C3R);                                                                          \
  extern "C" StatusCode WYQ_FN(NAME##_AC4R)(const T* s, int32_t ss, T* d, int32_t ds, Size2D r) {           \
    return lanes::frameEntry<CV4>(s, ss, d, ds, r, 4);                                                      \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(NAME##_AC4R);
#define WYQ_COLOR_LANES_C3_AC4(NAME, T, CV) WYQ_COLOR_LANES_C3_AC4_BY(NAME, T, CV, CV)

#endif
