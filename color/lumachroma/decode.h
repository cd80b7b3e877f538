// The decoding half of the luma-chroma layer: the inverse families, chroma readers for every source
// layout and pixel writers for every destination, joined by one row template.
//
// Every inverse family is one exact integer formula per output sample, used for every pixel of every
// function whatever its column, the width, the alignment or the path, so the bytes of a pixel depend only
// on its Y and the chroma its layout assigns to it. The chroma contributions of a group (a pixel, a pair,
// a 2 x 2 block, four pixels of a row) are formed once and added to the luma term of each of its pixels.
#ifndef WYQ_COLOR_LUMACHROMA_DECODE_H
#define WYQ_COLOR_LUMACHROMA_DECODE_H

#include <stddef.h>
#include <stdint.h>

#include "color/lumachroma/lumachroma.h"

WYQ_NS_BEGIN
namespace color {
namespace lumachroma {

// ---- inverse families ----------------------------------------------------------------------------------

// R = clamp((yMul·(Y − yOffset) + rV·v + 2^15) >> 16), G = clamp((yMul·(Y − yOffset) − gU·u − gV·v + 2^15)
// >> 16), B = clamp((yMul·(Y − yOffset) + bU·u + 2^15) >> 16), u and v the chroma minus 128: Q16 with the
// rounding half in every channel. The largest magnitude, 76284·239 + 138609·127, is below 2^25, so every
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

// The chroma contributions of one group, rounding half included.
struct Terms {
  int32_t r, g, b;
};

inline uint8_t clamp255(int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

template <const Inverse& F>
struct InverseFamily {
  // c1 is Cb or U, c2 Cr or V.
  static Terms terms(int32_t c1, int32_t c2) {
    const int32_t u = c1 - 128, v = c2 - 128;
    return Terms{F.rV * v + 32768, 32768 - F.gU * u - F.gV * v, F.bU * u + 32768};
  }
  static Rgb pixel(int32_t y, const Terms& t) {
    const int32_t l = F.yMul * (y - F.yOffset);
    return Rgb{clamp255((l + t.r) >> 16), clamp255((l + t.g) >> 16), clamp255((l + t.b) >> 16)};
  }
};
typedef InverseFamily<kInvBt601> InvBt601;
typedef InverseFamily<kInvYuv> InvYuv;
typedef InverseFamily<kInvBt709Csc> InvBt709Csc;
typedef InverseFamily<kInvBt709Hdtv> InvBt709Hdtv;

// ---- writers -------------------------------------------------------------------------------------------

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
  void operator()(size_t x, Rgb c) const {
    uint8_t* q = p + x * Bpp;
    q[0] = static_cast<uint8_t>(Bgr ? c.b : c.r);
    q[1] = static_cast<uint8_t>(c.g);
    q[2] = static_cast<uint8_t>(Bgr ? c.r : c.b);
    if (A == Fourth::Value) q[3] = alpha;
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
  void operator()(size_t x, Rgb c) const {
    r[x] = static_cast<uint8_t>(c.r);
    g[x] = static_cast<uint8_t>(c.g);
    b[x] = static_cast<uint8_t>(c.b);
  }
};
struct PlaneDst {
  typedef PlaneOut Row;
  uint8_t* p[3];
  intptr_t step;
  Row row(intptr_t y) const { return Row{rowAt(p[0], step, y), rowAt(p[1], step, y), rowAt(p[2], step, y)}; }
};

// ---- readers -------------------------------------------------------------------------------------------

// A row reader gives the luma of pixel x and the chroma pair of group k; the row template decides which
// pixels form a group.

// Interleaved 4:4:4 pixels of Bpp bytes, Y, chroma 1, chroma 2 (a fourth byte is not read).
template <int Bpp>
struct Packed444 {
  const uint8_t* p;
  int32_t luma(size_t x) const { return p[x * Bpp]; }
  Chroma chroma(size_t k) const { return Chroma{p[k * Bpp + 1], p[k * Bpp + 2]}; }
};
// Planes: luma, and chroma rows whose sample k serves group k. `last` is the last sample of the rows:
// groups past it (the lone pixel of an odd 4:2:2 row whose chroma rows hold floor(w/2) samples, the last
// w mod 4 pixels of a 4:1:1 row) take the chroma of the last whole group, so nothing beyond the rows'
// samples is read.
struct PlanarChroma {
  const uint8_t *y, *c1, *c2;
  size_t last;
  int32_t luma(size_t x) const { return y[x]; }
  Chroma chroma(size_t k) const {
    const size_t i = k < last ? k : last;
    return Chroma{c1[i], c2[i]};
  }
};
// A two-plane chroma row: pairs at bytes 2k, 2k+1, in the name's order (a YCrCb row swaps them).
template <bool Exchanged>
struct InterleavedChroma {
  const uint8_t *y, *c;
  int32_t luma(size_t x) const { return y[x]; }
  Chroma chroma(size_t k) const {
    return Exchanged ? Chroma{c[2 * k + 1], c[2 * k]} : Chroma{c[2 * k], c[2 * k + 1]};
  }
};
// Packed 4:2:2 in byte order O. Group `pairs` is the half group of an odd width: its own chroma byte and
// the other component of the previous pair; a row of one pixel has no previous pair, and its one chroma
// byte serves as both.
template <const C2Order& O>
struct Packed422 {
  const uint8_t* p;
  size_t pairs;
  int32_t luma(size_t x) const { return p[4 * (x >> 1) + ((x & 1) ? O.y1 : O.y0)]; }
  Chroma chroma(size_t k) const {
    const uint8_t* q = p + 4 * k;
    if (k < pairs) return Chroma{q[O.c1], q[O.c2]};
    const bool ownFirst = O.c1 < 2;  // which component the half group carries
    const uint8_t own = q[ownFirst ? O.c1 : O.c2];
    const uint8_t other = k ? q[(ownFirst ? O.c2 : O.c1) - 4] : own;
    return ownFirst ? Chroma{own, other} : Chroma{other, own};
  }
};
// Horizontally interpolated 4:2:0 chroma (n >= 1 samples a row): pixel 2k takes sample k, pixel 2k+1 the
// rounded mean of samples k and k+1, and both pixels of the last pair sample n − 1. Read per pixel (group
// size 1); the mean is formed on the 8-bit samples before the colour transform.
struct InterpolatedChroma {
  const uint8_t *y, *c1, *c2;
  size_t n;
  int32_t luma(size_t x) const { return y[x]; }
  Chroma chroma(size_t x) const {
    const size_t k = x >> 1;
    if ((x & 1) == 0 || k + 1 >= n) return Chroma{c1[k], c2[k]};
    return Chroma{static_cast<uint8_t>((c1[k] + c1[k + 1] + 1) >> 1), static_cast<uint8_t>((c2[k] + c2[k + 1] + 1) >> 1)};
  }
};

// ---- the row template ----------------------------------------------------------------------------------

// Pixels 0 .. n−1 of a row, pixel x in group x >> S (S = 0: every pixel by itself, 1: pairs, 2: runs of
// four); the group's chroma terms once, then each of its pixels.
template <class Fam, int S, class Reader, class Out>
inline void decodeRow(const Reader& in, const Out& out, size_t n) {
  constexpr size_t g = size_t(1) << S;
  const size_t whole = n >> S;
  for (size_t k = 0; k < whole; ++k) {
    const Chroma c = in.chroma(k);
    const Terms t = Fam::terms(c.c1, c.c2);
    for (size_t i = 0; i < g; ++i) out(g * k + i, Fam::pixel(in.luma(g * k + i), t));
  }
  if (n & (g - 1)) {
    const Chroma c = in.chroma(whole);
    const Terms t = Fam::terms(c.c1, c.c2);
    for (size_t x = g * whole; x < n; ++x) out(x, Fam::pixel(in.luma(x), t));
  }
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
    for (int r = 0; r < 2; ++r) {
      const PlanarChroma in{rowAt(s.p[0], s.step[0], 2 * j + r), c1, c2, pairs - 1};
      decodeRow<Fam, 1>(in, d.row(2 * j + r), 2 * pairs);
    }
  });
}

}  // namespace lumachroma
}  // namespace color
WYQ_NS_END

#endif
