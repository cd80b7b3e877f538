// The luma-chroma layer every RGB/YCbCr/YUV conversion shares: layout words and byte orders, the three
// argument-check orders as data per entry, minimum sizes and the odd-size warning, row and row-pair loops
// over signed steps, the implied steps of the entries without steps, plane arrays with Cb and Cr exchanged,
// and the encoding families.
//
// Every encoding family is one exact integer formula per output sample, used for every pixel of every
// function whatever its column, the width, the alignment or the path: an output byte depends only on the
// pixels of its own chroma group. Luma is a per-pixel formula; chroma takes the sums SR, SG, SB over a
// group of n = 2^s pixels (s = 0: one pixel, 1: a horizontal pair, 2: a 2 x 2 block or four pixels of a
// row) and divides by n in the final shift, so a uniform group gives the chroma of its colour.
#ifndef WYQ_COLOR_LUMACHROMA_LUMACHROMA_H
#define WYQ_COLOR_LUMACHROMA_LUMACHROMA_H

#include <stddef.h>
#include <stdint.h>

#include <initializer_list>

#include "frame/export.h"
#include "image/image.h"
#include "simd/add_adjacent.h"
#include "simd/byte_pick.h"
#include "simd/pixel_bytes.h"
#include "wyq/wyqcolor.h"

WYQ_NS_BEGIN
namespace color {
namespace lumachroma {

using image::advance;
using image::rowAt;

// ---- argument checks ------------------------------------------------------------------------------------

// The order of the checks, which decides the status of a call with both a null pointer and a bad size.
enum class Check : uint8_t {
  PointersFirst,     // every pointer (images, plane arrays, the planes in them), then the size
  PlanesAfterSizes,  // images and plane arrays, then the size, then the planes inside the arrays
  SizesFirst,        // the size, then every pointer
};
// When a call that passed its checks warns that part of the region was left unconverted.
enum class Warn : uint8_t {
  Never,
  OddWidthOrHeight,     // 4:2:0: floor(w/2) x floor(h/2) blocks converted
  WidthNotMultipleOf4,  // 4:1:1 encoders: floor(w/4) groups of chroma a row
  OddWidth,             // 4:2:2 planes whose chroma rows hold floor(w/2) samples
};
// One entry's contract: its check order, its minimum size and its warning.
struct Contract {
  Check order;
  int32_t minWidth, minHeight;
  Warn warn;
};

// A plane-pointer array of n planes; the array pointer is tested with the images, its planes where the
// entry's order puts them.
struct Planes {
  const void* const* array;
  int n;
};
template <class T>
inline Planes planes(T* const* array, int n) {
  return Planes{reinterpret_cast<const void* const*>(array), n};
}

inline StatusCode check(const Contract& c, std::initializer_list<const void*> images,
                        std::initializer_list<Planes> arrays, Size2D roi) {
  const bool sizeOk = roi.width >= c.minWidth && roi.height >= c.minHeight;
  bool topOk = true, planesOk = true;
  for (const void* p : images) topOk = topOk && p != nullptr;
  for (const Planes& a : arrays) topOk = topOk && a.array != nullptr;
  if (topOk)
    for (const Planes& a : arrays)
      for (int i = 0; i < a.n; ++i) planesOk = planesOk && a.array[i] != nullptr;
  switch (c.order) {
    case Check::PointersFirst:
      if (!topOk || !planesOk) return ErrNullPointer;
      return sizeOk ? StatusOk : ErrSize;
    case Check::PlanesAfterSizes:
      if (!topOk) return ErrNullPointer;
      if (!sizeOk) return ErrSize;
      return planesOk ? StatusOk : ErrNullPointer;
    case Check::SizesFirst:
      if (!sizeOk) return ErrSize;
      return topOk && planesOk ? StatusOk : ErrNullPointer;
  }
  return ErrNullPointer;
}

// The status of a call whose checks passed, after the conversion.
inline StatusCode finish(const Contract& c, Size2D roi) {
  switch (c.warn) {
    case Warn::Never:
      return StatusOk;
    case Warn::OddWidthOrHeight:
      return (roi.width | roi.height) & 1 ? WarnOddSize : StatusOk;
    case Warn::WidthNotMultipleOf4:
      return roi.width & 3 ? WarnOddSize : StatusOk;
    case Warn::OddWidth:
      return roi.width & 1 ? WarnOddSize : StatusOk;
  }
  return StatusOk;
}

// ---- implied steps ----------------------------------------------------------------------------------------

// Entries without steps treat every image as packed rows: `bytesPerPixel`·w for interleaved images, w for
// full-size planes, floor(w/2) (4:2:0) or ceil(w/2) (4:2:2) for chroma planes. At pointer width, so
// 3·w never wraps.
inline intptr_t packedStep(int32_t w, int bytesPerPixel) { return static_cast<intptr_t>(w) * bytesPerPixel; }
inline intptr_t chromaStep420(int32_t w) { return w / 2; }
inline intptr_t chromaStep422(int32_t w) { return (static_cast<intptr_t>(w) + 1) / 2; }

// ---- plane arrays ------------------------------------------------------------------------------------------

// Three destination planes with their steps, in the order the kernels write them: luma, then the chroma
// that a YCbCr name puts first (Cb or U), then the second. A YCrCb name's arrays (Y, Cr, Cb) are taken
// with entries 1 and 2 exchanged, so that one kernel serves both orders.
struct Dst3 {
  uint8_t* p[3];
  intptr_t step[3];
};
inline Dst3 dst3(uint8_t* const d[3], const int32_t step[3], bool exchanged = false) {
  const int a = exchanged ? 2 : 1, b = exchanged ? 1 : 2;
  return Dst3{{d[0], d[a], d[b]}, {step[0], step[a], step[b]}};
}
inline Dst3 dst3(uint8_t* const d[3], intptr_t step) { return Dst3{{d[0], d[1], d[2]}, {step, step, step}}; }

// ---- pixels and sources --------------------------------------------------------------------------------

struct Rgb {
  int32_t r, g, b;
};

// Pixel-interleaved source rows: Bpp bytes a pixel (3, or 4 with a fourth byte that is never read), the
// colour bytes R, G, B or (Bgr) B, G, R.
template <int Bpp, bool Bgr>
struct PackedRow {
  const uint8_t* p;
  Rgb operator()(size_t x) const {
    const uint8_t* q = p + x * Bpp;
    return Bgr ? Rgb{q[2], q[1], q[0]} : Rgb{q[0], q[1], q[2]};
  }
};
template <int Bpp, bool Bgr>
struct PackedSrc {
  typedef PackedRow<Bpp, Bgr> Row;
  const uint8_t* base;
  intptr_t step;
  Row row(intptr_t y) const { return Row{rowAt(base, step, y)}; }
};
// Three source planes R, G, B with one step.
struct PlanarRow {
  const uint8_t *r, *g, *b;
  Rgb operator()(size_t x) const { return Rgb{r[x], g[x], b[x]}; }
};
struct PlanarSrc {
  typedef PlanarRow Row;
  const uint8_t* p[3];
  intptr_t step;
  Row row(intptr_t y) const { return Row{rowAt(p[0], step, y), rowAt(p[1], step, y), rowAt(p[2], step, y)}; }
};

// ---- encoding families ---------------------------------------------------------------------------------

// A sample of one luma and the two chroma of a group.
struct Chroma {
  uint8_t c1, c2;  // Cb and Cr, or U and V
};

// The studio-range families are linear: Y = (kY·(R, G, B) + yOffset) >> 16 per pixel, and each chroma
// (kC·(SR, SG, SB) + 257·2^(15+s)) >> (16+s) over a group of 2^s pixels, that is offset 128 and a rounding
// half of the output step. `limit` holds every byte to 1..254 (the HDTV range, which keeps 0 and 255 for
// synchronisation); the other families stay within 16..240 by their coefficients.
struct Linear {
  int32_t yR, yG, yB, yOffset;
  int32_t bR, bG, bB;  // Cb
  int32_t rR, rG, rB;  // Cr
  bool limit;
};
// BT.601: Y 16..235, chroma 16..240.
constexpr Linear kBt601{16843, 33030, 6423, 1081344, -9699, -19071, 28770, 28770, -24117, -4653, false};
// BT.709 weights, studio range.
constexpr Linear kBt709Csc{11993, 40239, 4063, 1081344, -6619, -22151, 28770, 28770, -26149, -2621, false};
// BT.709 weights, full-range luma without offset, every byte 1..254.
constexpr Linear kBt709Hdtv{13959, 46858, 4719, 32768, -7668, -25821, 33489, 33489, -30409, -3080, true};

template <const Linear& F>
struct LinearFamily {
  static uint8_t limit(int32_t v) {
    if (!F.limit) return static_cast<uint8_t>(v);
    return static_cast<uint8_t>(v < 1 ? 1 : v > 254 ? 254 : v);
  }
  static uint8_t luma(Rgb p) { return limit((F.yR * p.r + F.yG * p.g + F.yB * p.b + F.yOffset) >> 16); }
  // Sums over 2^s pixels (each at most 255·4, every product and sum within 32 bits).
  template <int S>
  static Chroma chroma(Rgb sum) {
    constexpr int32_t half = 257 << (15 + S);
    return Chroma{limit((F.bR * sum.r + F.bG * sum.g + F.bB * sum.b + half) >> (16 + S)),
                  limit((F.rR * sum.r + F.rG * sum.g + F.rB * sum.b + half) >> (16 + S))};
  }
};
typedef LinearFamily<kBt601> Bt601;
typedef LinearFamily<kBt709Csc> Bt709Csc;
typedef LinearFamily<kBt709Hdtv> Bt709Hdtv;

// YUV: full-range luma Y = (c + 32768) >> 16 with c = 19595·R + 38470·G + 7471·B (weights adding to
// 2^16, so white is 255); chroma from the group's colour differences in units, dU = (2^16·SB − Σc +
// 32768) >> 16, U = ((dU·32244) >> (16+s)) + 128 (0.492·2^16), V likewise with SR and 57475 (0.877·2^16);
// V leaves 0..255 for saturated reds and cyans and is clamped; U stays within 16..240.
struct Yuv {
  static uint8_t clamp(int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }
  static uint8_t luma(Rgb p) { return static_cast<uint8_t>((19595 * p.r + 38470 * p.g + 7471 * p.b + 32768) >> 16); }
  template <int S>
  static Chroma chroma(Rgb sum) {
    const int32_t c = 19595 * sum.r + 38470 * sum.g + 7471 * sum.b;
    const int32_t du = (65536 * sum.b - c + 32768) >> 16, dv = (65536 * sum.r - c + 32768) >> 16;
    return Chroma{clamp(((du * 32244) >> (16 + S)) + 128), clamp(((dv * 57475) >> (16 + S)) + 128)};
  }
};

inline Rgb operator+(Rgb a, Rgb b) { return Rgb{a.r + b.r, a.g + b.g, a.b + b.b}; }

// ---- vector forms of the families ------------------------------------------------------------------------

// The row kernels below run a vector prefix over whole registers of pixels and finish the row with the
// scalar formulas above; the vector forms give the scalar bytes for every input (the internal kernel tests
// compare the two at every length). A byte register holds kPix pixels of one channel; the arithmetic runs
// in 16-bit lanes, two registers a byte register, with the 32-bit sums of PMADDWD.
typedef simd::VU8 PixB;
typedef simd::VS16 PixW;
typedef simd::VS32 PixD;
constexpr size_t kPix = sizeof(PixB);

// A register of 16-bit lanes alternating a, b.
inline PixW lanePair(int32_t a, int32_t b) {
  return simd::as<PixW>(
      simd::splat<PixD>(static_cast<int32_t>((static_cast<uint32_t>(b) << 16) | (static_cast<uint32_t>(a) & 0xFFFF))));
}
// The 16-bit part of a coefficient below 2^16 in magnitude that PMADDWD takes first; the rest, k − part,
// is then a 16-bit value too.
constexpr int32_t firstPart(int32_t k) { return k > 32767 ? 32767 : k < -32768 ? -32768 : k; }

// Whether a coefficient of 2^15 or more is even, so that it is taken as half of it times the doubled
// sample (one product fewer).
constexpr bool halved(int32_t k) { return (k > 32767 || k < -32768) && k % 2 == 0; }

// (kA·a + kB·b + kC·c + K) >> Sh per lane, exactly the 32-bit integer expression, for samples a, b, c in
// 0..1020 (sums of up to four bytes), |k| < 2^16 and K = q·2^14 + r with |q| < 2^15: the pairs (a, b) and
// (c, 2^14) multiplied by the first parts of the coefficients (and q), the second parts of any odd
// coefficient of 2^15 or more by the same pairs, and r added in 32-bit lanes; an even such coefficient
// multiplies the doubled sample by its half. The lanes of the result are in the order of the samples'
// lanes and must fit 16 bits.
template <int32_t kA0, int32_t kB0, int32_t kC0, int32_t K, int Sh>
inline PixW dot3(PixW a, PixW b, PixW c) {
  using namespace simd;
  constexpr int32_t kA = halved(kA0) ? kA0 / 2 : kA0, kB = halved(kB0) ? kB0 / 2 : kB0,
                    kC = halved(kC0) ? kC0 / 2 : kC0;
  if constexpr (halved(kA0)) a = a + a;
  if constexpr (halved(kB0)) b = b + b;
  if constexpr (halved(kC0)) c = c + c;
  constexpr int32_t a1 = firstPart(kA), b1 = firstPart(kB), c1 = firstPart(kC);
  constexpr int32_t a2 = kA - a1, b2 = kB - b1, c2 = kC - c1;
  constexpr int32_t q = K >= 0 ? K / 16384 : -((-K + 16383) / 16384), r = K - q * 16384;
  static_assert(a2 >= -32768 && a2 <= 32767 && b2 >= -32768 && b2 <= 32767 && c2 >= -32768 && c2 <= 32767 &&
                    q >= -32768 && q <= 32767,
                "coefficients below 2^16 and the constant within 2^29");
  const PixW unit = splat<PixW>(16384);
  const auto half = [&](PixW ab, PixW cu) {
    PixD s = mulAddPairs(ab, lanePair(a1, b1)) + mulAddPairs(cu, lanePair(c1, q));
    if constexpr (a2 != 0 || b2 != 0) s += mulAddPairs(ab, lanePair(a2, b2));
    if constexpr (c2 != 0) s += mulAddPairs(cu, lanePair(c2, 0));
    if constexpr (r != 0) s += splat<PixD>(r);
    return s >> Sh;
  };
  return packSatBlocks<int16_t>(half(interleaveLo(a, b), interleaveLo(c, unit)),
                                half(interleaveHi(a, b), interleaveHi(c, unit)));
}

template <const Linear& F>
struct LinearLanes {
  static PixW limit(PixW v) {
    if constexpr (!F.limit) return v;
    else return simd::minOf(simd::maxOf(v, simd::splat<PixW>(1)), simd::splat<PixW>(254));
  }
  static PixW luma(PixW r, PixW g, PixW b) { return limit(dot3<F.yR, F.yG, F.yB, F.yOffset, 16>(r, g, b)); }
  template <int S>
  static void chroma(PixW sr, PixW sg, PixW sb, PixW& c1, PixW& c2) {
    constexpr int32_t half = 257 << (15 + S);
    c1 = limit(dot3<F.bR, F.bG, F.bB, half, 16 + S>(sr, sg, sb));
    c2 = limit(dot3<F.rR, F.rG, F.rB, half, 16 + S>(sr, sg, sb));
  }
};
struct YuvLanes {
  static PixW luma(PixW r, PixW g, PixW b) { return dot3<19595, 38470, 7471, 32768, 16>(r, g, b); }
  // t = (32768 − Σc) >> 16, so dU = SB + t and dV = SR + t exactly (2^16·SB is a multiple of 2^16);
  // (dU·32244) >> 16 is the high half of the 16-bit product, and (dV·57475) >> 16 = dV + ((dV·(57475 −
  // 65536)) >> 16). The clamp to 0..255 is the unsigned pack of the caller.
  template <int S>
  static void chroma(PixW sr, PixW sg, PixW sb, PixW& c1, PixW& c2) {
    using namespace simd;
    const PixW t = dot3<-19595, -38470, -7471, 32768, 16>(sr, sg, sb);
    const PixW du = sb + t, dv = sr + t, mid = splat<PixW>(128);
    c1 = (mulHigh(du, splat<PixW>(32244)) >> S) + mid;
    c2 = ((dv + mulHigh(dv, splat<PixW>(-8061))) >> S) + mid;
  }
};
template <class Fam>
struct LanesOf;
template <const Linear& F>
struct LanesOf<LinearFamily<F>> {
  typedef LinearLanes<F> type;
};
template <>
struct LanesOf<Yuv> {
  typedef YuvLanes type;
};

// The bytes of a register in 16-bit lanes, the low or high half of each 128-bit block (in a 32-byte
// register, block order; packSatBlocks of the two halves' results restores lane order).
inline PixW lowWords(PixB v) { return simd::as<PixW>(simd::interleaveLo(v, simd::zero<PixB>())); }
inline PixW highWords(PixB v) { return simd::as<PixW>(simd::interleaveHi(v, simd::zero<PixB>())); }

// Y bytes of one register of pixels.
template <class Fam>
inline PixB lumaBytes(PixB r, PixB g, PixB b) {
  typedef typename LanesOf<Fam>::type L;
  return simd::packSatBlocks<uint8_t>(L::luma(lowWords(r), lowWords(g), lowWords(b)),
                                      L::luma(highWords(r), highWords(g), highWords(b)));
}
// Chroma bytes of two registers of group sums (the groups of lane order: the first register's, then the
// second's).
template <class Fam, int S>
inline void chromaBytes(PixW r0, PixW g0, PixW b0, PixW r1, PixW g1, PixW b1, PixB& c1, PixB& c2) {
  typedef typename LanesOf<Fam>::type L;
  PixW a1, a2, e1, e2;
  L::template chroma<S>(r0, g0, b0, a1, a2);
  L::template chroma<S>(r1, g1, b1, e1, e2);
  c1 = simd::packSat<uint8_t>(a1, e1);
  c2 = simd::packSat<uint8_t>(a2, e2);
}
template <class Fam>
inline void chromaBytes444(PixB r, PixB g, PixB b, PixB& c1, PixB& c2) {
  typedef typename LanesOf<Fam>::type L;
  PixW a1, a2, e1, e2;
  L::template chroma<0>(lowWords(r), lowWords(g), lowWords(b), a1, a2);
  L::template chroma<0>(highWords(r), highWords(g), highWords(b), e1, e2);
  c1 = simd::packSatBlocks<uint8_t>(a1, e1);
  c2 = simd::packSatBlocks<uint8_t>(a2, e2);
}
// Sums of the byte pairs 2k, 2k+1 of a register, in 16-bit lane k: one multiply-add of the bytes by 1
// (each sum at most 510, far from the instruction's saturation).
inline PixW pairSums(PixB v) { return simd::mulAddBytes(v, simd::splat<simd::VS8>(1)); }

// ---- vector source and destination registers -------------------------------------------------------------

// R, G and B of the kPix pixels from x; exactly the bytes of those pixels are read.
template <int Bpp, bool Bgr>
inline void loadRgb(const PackedRow<Bpp, Bgr>& s, size_t x, PixB& r, PixB& g, PixB& b) {
  PixB c[Bpp];
  if constexpr (Bpp == 3) simd::splitBytes3(s.p + x * Bpp, c);
  else simd::splitBytes4(s.p + x * Bpp, c);
  r = c[Bgr ? 2 : 0];
  g = c[1];
  b = c[Bgr ? 0 : 2];
}
inline void loadRgb(const PlanarRow& s, size_t x, PixB& r, PixB& g, PixB& b) {
  r = simd::load<PixB>(s.r + x);
  g = simd::load<PixB>(s.g + x);
  b = simd::load<PixB>(s.b + x);
}
// kPix three-byte pixels y, c1, c2 at q.
inline void store3(uint8_t* q, PixB y, PixB c1, PixB c2) { simd::joinBytes3(q, y, c1, c2); }

// The eight 4-byte runs of a 32-byte register whose block 0 holds the even runs and block 1 the odd ones
// (the in-block pack of two registers whose blocks each hold a quarter of their pixels' results) put in
// order by one permutation of 32-bit lanes; a 16-byte register's runs are in order.
template <class V>
inline V runsInOrder(V v) {
  if constexpr (sizeof(V) == 32) {
    return simd::fromNat<V>(_mm256_permutevar8x32_epi32(simd::nat(v), _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7)));
  } else {
    return v;
  }
}

// ---- row loops -----------------------------------------------------------------------------------------

// Rows 0 .. h−1 top to bottom; the kernel finds its rows by index, so a negative step walks upward.
template <class Kernel>
inline void eachRow(int32_t h, Kernel&& k) {
  for (int32_t y = 0; y < h; ++y) k(static_cast<intptr_t>(y));
}
// Row pairs 0 .. floor(h/2)−1 (rows 2j and 2j+1 and chroma row j); an odd last row is not visited.
template <class Kernel>
inline void eachRowPair(int32_t h, Kernel&& k) {
  for (int32_t j = 0; j < h / 2; ++j) k(static_cast<intptr_t>(j));
}

// ---- 4:4:4 --------------------------------------------------------------------------------------------

// The four-byte pixel-order form (Direct4, below) where the family and the source allow it.
template <class Fam, class Row>
struct Direct4Of;

// The Y, chroma 1 and chroma 2 bytes of the kPix pixels from x, each pixel by itself: in pixel order in the
// x86-64 builds where the family and the source allow it (four-byte pixels: 1.2-1.4x the split form into
// planes; the 32-bit builds are not measured and keep the split form), else split into channel registers.
template <class Fam, class Row>
inline void regs444(const Row& s, size_t x, PixB& y, PixB& c1, PixB& c2) {
  if constexpr (Direct4Of<Fam, Row>::kFits && Direct4Of<Fam, Row>::kRows444 && sizeof(void*) == 8) {
    Direct4Of<Fam, Row>::pixelRow(s.p + Direct4Of<Fam, Row>::kBpp * x, y, c1, c2);
  } else {
    PixB r, g, b;
    loadRgb(s, x, r, g, b);
    y = lumaBytes<Fam>(r, g, b);
    chromaBytes444<Fam>(r, g, b, c1, c2);
  }
}

// Every pixel by itself into Y, chroma 1, chroma 2 at byte offsets 0, 1, 2 of a destination pixel of
// `stride` bytes (3, or 4 with its fourth byte kept). `Vector` false gives the scalar body alone (the kernel
// tests' reference).
template <class Fam, class Row, bool Vector = true>
inline void row444Packed(const Row& s, uint8_t* d, size_t n, int stride) {
  size_t x = 0;
  if (Vector && (stride == 3 || stride == 4))
    for (; x + kPix <= n; x += kPix) {
      PixB y, c1, c2;
      regs444<Fam>(s, x, y, c1, c2);
      if (stride == 3) store3(d + 3 * x, y, c1, c2);
      else simd::joinBytes3Over4(d + 4 * x, y, c1, c2);
    }
  for (; x < n; ++x) {
    const Rgb p = s(x);
    const Chroma c = Fam::template chroma<0>(p);
    uint8_t* q = d + x * stride;
    q[0] = Fam::luma(p);
    q[1] = c.c1;
    q[2] = c.c2;
  }
}
template <class Fam, class Row, bool Vector = true>
inline void row444Planes(const Row& s, uint8_t* y, uint8_t* c1, uint8_t* c2, size_t n) {
  size_t x = 0;
  if (Vector)
    for (; x + kPix <= n; x += kPix) {
      PixB l, u, v;
      regs444<Fam>(s, x, l, u, v);
      simd::store(y + x, l);
      simd::store(c1 + x, u);
      simd::store(c2 + x, v);
    }
  for (; x < n; ++x) {
    const Rgb p = s(x);
    const Chroma c = Fam::template chroma<0>(p);
    y[x] = Fam::luma(p);
    c1[x] = c.c1;
    c2[x] = c.c2;
  }
}

// Two registers of pixels from x (2·kPix pixels, kPix pairs): their Y bytes and the pair sums of R, G, B
// (`sums` adds to them, for the second row of a 4:2:0 block).
struct PixPairs {
  PixB y[2];
  PixW r[2], g[2], b[2];
};
template <class Fam, class Row>
inline void loadPairs(const Row& s, size_t x, PixPairs& p, bool add) {
  for (int k = 0; k < 2; ++k) {
    PixB r, g, b;
    loadRgb(s, x + k * kPix, r, g, b);
    p.y[k] = lumaBytes<Fam>(r, g, b);
    const PixW sr = pairSums(r), sg = pairSums(g), sb = pairSums(b);
    p.r[k] = add ? p.r[k] + sr : sr;
    p.g[k] = add ? p.g[k] + sg : sg;
    p.b[k] = add ? p.b[k] + sb : sb;
  }
}

// ---- 4:2:2 --------------------------------------------------------------------------------------------

// Byte orders of packed 4:2:2 groups: the byte of each sample within the four bytes of pixels 2k, 2k+1.
// The half group of an odd last pixel is the first two bytes: its Y and the chroma that sits there.
struct C2Order {
  int y0, c1, y1, c2;
};
constexpr C2Order kYCbCr422{0, 1, 2, 3};  // Y0 Cb Y1 Cr (and YUV422: Y0 U Y1 V)
constexpr C2Order kCbYCr422{1, 0, 3, 2};  // Cb Y0 Cr Y1
constexpr C2Order kYCrCb422{0, 3, 2, 1};  // Y0 Cr Y1 Cb

// What an odd last pixel of a 4:2:2 row gets.
enum class Lone : uint8_t {
  HalfGroup,    // packed: Y and the chroma of the half group, from that pixel alone
  LumaOnly,     // planes whose chroma rows hold floor(w/2) samples: its Y byte only
  OwnChroma,    // planes whose chroma rows hold ceil(w/2) samples: its Y and both chroma from it alone
};

// The Y bytes and the two chroma bytes of the kPix pixel pairs of a row from pixel x (2·kPix pixels):
// four-byte pixels in pixel order where the family's coefficients allow (Direct4, below), else split
// into channel registers.
template <class Fam, class Row>
inline void pairRegs(const Row& s, size_t x, PixB (&y)[2], PixB& c1, PixB& c2);

template <class Fam, const C2Order& O, class Row, bool Vector = true>
inline void row422Packed(const Row& s, uint8_t* d, size_t n) {
  static_assert(O.y1 == O.y0 + 2 && (O.y0 == 0 || O.y0 == 1), "luma at both even or both odd bytes");
  const size_t pairs = n / 2;
  size_t k = 0;
  if (Vector)
    for (; 2 * k + 2 * kPix <= n; k += kPix) {
      PixB y[2], c1, c2;
      pairRegs<Fam>(s, 2 * k, y, c1, c2);
      // The chroma pair of a group in its byte order, then luma and pair bytes alternating.
      const PixB first = O.c1 < O.c2 ? c1 : c2, second = O.c1 < O.c2 ? c2 : c1;
      const PixB lo = simd::zipLo(first, second), hi = simd::zipHi(first, second);
      uint8_t* q = d + 4 * k;
      const auto put = [&](uint8_t* at, PixB l, PixB c, bool high) {
        simd::store(at, O.y0 == 0 ? (high ? simd::zipHi(l, c) : simd::zipLo(l, c))
                                  : (high ? simd::zipHi(c, l) : simd::zipLo(c, l)));
      };
      put(q, y[0], lo, false);
      put(q + kPix, y[0], lo, true);
      put(q + 2 * kPix, y[1], hi, false);
      put(q + 3 * kPix, y[1], hi, true);
    }
  for (; k < pairs; ++k) {
    const Rgb a = s(2 * k), b = s(2 * k + 1);
    const Chroma c = Fam::template chroma<1>(a + b);
    uint8_t* q = d + 4 * k;
    q[O.y0] = Fam::luma(a);
    q[O.y1] = Fam::luma(b);
    q[O.c1] = c.c1;
    q[O.c2] = c.c2;
  }
  if (n & 1) {
    const Rgb a = s(n - 1);
    const Chroma c = Fam::template chroma<0>(a);
    uint8_t* q = d + 4 * pairs;
    q[O.y0] = Fam::luma(a);
    if (O.c1 < 2) q[O.c1] = c.c1;
    if (O.c2 < 2) q[O.c2] = c.c2;
  }
}
template <class Fam, Lone L, class Row, bool Vector = true>
inline void row422Planes(const Row& s, uint8_t* y, uint8_t* c1, uint8_t* c2, size_t n) {
  const size_t pairs = n / 2;
  size_t k = 0;
  if (Vector)
    for (; 2 * k + 2 * kPix <= n; k += kPix) {
      PixB l[2], u, v;
      pairRegs<Fam>(s, 2 * k, l, u, v);
      simd::store(y + 2 * k, l[0]);
      simd::store(y + 2 * k + kPix, l[1]);
      simd::store(c1 + k, u);
      simd::store(c2 + k, v);
    }
  for (; k < pairs; ++k) {
    const Rgb a = s(2 * k), b = s(2 * k + 1);
    const Chroma c = Fam::template chroma<1>(a + b);
    y[2 * k] = Fam::luma(a);
    y[2 * k + 1] = Fam::luma(b);
    c1[k] = c.c1;
    c2[k] = c.c2;
  }
  if (n & 1) {
    const Rgb a = s(n - 1);
    y[n - 1] = Fam::luma(a);
    if (L == Lone::OwnChroma) {
      const Chroma c = Fam::template chroma<0>(a);
      c1[pairs] = c.c1;
      c2[pairs] = c.c2;
    }
  }
}

// ---- 4:2:0 and 4:1:1 ---------------------------------------------------------------------------------

// 4:2:0 and 4:2:2 from four-byte pixels taken in pixel order: no split into channel registers. Byte q of
// a pixel is R, G, B (or B, G, R) for q = 0, 1, 2; byte 3 has weight 0 everywhere.
//
// Luma: each coefficient k = 256·h + l with h, l in 0..255, and each byte c taken as the signed byte
// c − 128 (one XOR), so that PMADDUBSW with the unsigned h and l multiplies exactly: per pixel
// H = Σ h·(c − 128) and L = Σ l·(c − 128), each the sum of the pixel's two 16-bit pair sums. With
// K = 256·Kh + Kl and 128·Σl + Kl = 256·cq + cr,
//   Y = (Σ k·c + K) >> 16 = (H + 128·Σh + Kh + cq + ((L + cr) >> 8)) >> 8,
// because floor((256·a + b) / 65536) = floor((a + floor(b / 256)) / 256) for integers a, b. A pair sum
// stays within 16 bits while the pair's h (and l) add to at most 256; L lies within ±128·Σl, so with
// Σl ≤ 256, L + cr is exact in 16 bits; the sum before the last shift is floor((Σ k·c + K) / 256), below
// 2^16 while every luma is below 256, so it is formed in wrapping 16-bit lanes and shifted as unsigned.
// Chroma: a family's two chroma coefficient sets each add to zero (grey has chroma 128), so with the group
// sums S0, S1, S2 of byte positions 0, 1, 2 (position 1 is green in either byte order)
//   k0·S0 + k1·S1 + k2·S2 = k0·D0 + k2·D2,   D0 = S0 − S1, D2 = S2 − S1,
// an integer identity. Each pixel's differences b0 − b1 and b2 − b1 come from one byte shuffle (b0 b1 b2 b1)
// and PMADDUBSW by (1, −1); the two rows of a 4:2:0 block are added, then the two pixels of a pair, all in
// 16-bit lanes (|D| <= 4·255 = 1020); one PMADDWD by (k0, k2) gives the chroma's 32-bit sum X exactly
// (|X| <= 1020·(|k0| + |k2|) < 2^27), serving both chroma from one register of (D0, D2) pairs. The result
// (X + 257·2^(15+s)) >> (16+s) is taken from the high 16 bits H = floor(X / 2^16) as (H + 257·2^(s−1)) >> s
// (the rounding term is a multiple of 2^16 for s >= 1; floor(floor(a / b) / c) = floor(a / (b·c))), H
// within ±2^11, so in 16-bit lanes: two results' high halves go to one register by a shift and a blend.
//
// Three-byte pixels take the same form (Bpp 3, in 16-byte registers): each register of four pixels is one
// byte shuffle of the source bytes (the fourth byte of each pixel zero, weight 0), and a byte shuffle that
// a kernel applies to a register of pixels (the chroma's differences) is composed with it into one.
template <const Linear& F, bool Bgr, int Bpp = 4>
struct Direct4 {
  // Source bytes of one register of pixels.
  static constexpr size_t kRegBytes = sizeof(PixB) / 4 * Bpp;
  static constexpr size_t kBpp = Bpp;
  // A shuffle of four-byte pixels' bytes (16 indices, 0x80 for zero) as a shuffle of three-byte pixels'
  // bytes loaded `early` bytes before the first of them.
  struct From3 {
    uint8_t m[16];
    constexpr From3(const uint8_t (&four)[16], int early) : m() {
      for (int j = 0; j < 16; ++j) {
        const int f = four[j];
        m[j] = static_cast<uint8_t>(f & 0x80 || f % 4 == 3 ? 0x80 : 3 * (f / 4) + f % 4 + early);
      }
    }
  };
  // The same for the two blocks of a 32-byte register, loaded early0 and early1 bytes before their first
  // pixels.
  struct From3x2 {
    uint8_t m[32];
    constexpr From3x2(const uint8_t (&four)[16], int early0, int early1) : m() {
      const From3 a{four, early0}, b{four, early1};
      for (int j = 0; j < 16; ++j) m[j] = a.m[j], m[16 + j] = b.m[j];
    }
  };
  static constexpr uint8_t kSame[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  // Whether a shuffle leaves every byte where it is (by value: the sanitizer build does not fold a
  // comparison of two constants' addresses).
  static constexpr bool identity(const uint8_t (&m)[16]) {
    for (int j = 0; j < 16; ++j)
      if (m[j] != j) return false;
    return true;
  }
  // Register i of pixels from p (i·kRegBytes bytes on) through the shuffle `Four` of its four-byte pixels
  // (kSame: the pixels themselves). Three-byte pixels: 16 bytes loaded at the register's 12, or for the
  // register that ends a run of four (48 bytes) from 4 bytes early, so that no byte past the run is read.
  template <const uint8_t (&Four)[16]>
  static PixB pixels(const uint8_t* p, int i) {
    using namespace simd;
    const uint8_t* q = p + i * kRegBytes;
    if constexpr (Bpp == 4) {
      if constexpr (identity(Four)) return load<PixB>(q);
      else return shuffleBytes(load<PixB>(q), Four);
    } else if constexpr (sizeof(PixB) == 16) {
      static_assert(Bpp == 3, "three-byte pixels");
      static constexpr From3 m0{Four, 0}, m1{Four, 4};
      if (i % 4 == 3) return shuffleBytes(load<PixB>(q - 4), m1.m);
      return shuffleBytes(load<PixB>(q), m0.m);
    } else {
      // 32-byte registers of eight pixels (24 bytes), block 0 the first four, block 1 the next four, within
      // a run of eight registers from p (registers 0 .. 7, 192 bytes): one load from 4 bytes early puts the
      // first four at byte 4 of block 0 and the next four at byte 0 of block 1; the run's first and last
      // registers take their halves from q and q + 8 (block 1 at byte 4), so no byte outside the run is read.
      static_assert(Bpp == 3, "three-byte pixels");
      static constexpr From3x2 mid{Four, 4, 0}, edge{Four, 0, 4};
      if (i == 0 || i == 7) return pickBytes(loadHalves<PixB>(q, q + 8), load<PixB>(edge.m));
      return pickBytes(load<PixB>(q - 4), load<PixB>(mid.m));
    }
  }

  // The weight of byte q of a pixel among the channel weights r, g, b.
  static constexpr int32_t at(int q, int32_t r, int32_t g, int32_t b) {
    return q == 3 ? 0 : q == 1 ? g : (q == 0) == Bgr ? b : r;
  }
  static constexpr int32_t hi(int q) { return at(q, F.yR, F.yG, F.yB) >> 8; }
  static constexpr int32_t lo(int q) { return at(q, F.yR, F.yG, F.yB) & 255; }
  static constexpr int32_t kSumLo = lo(0) + lo(1) + lo(2);
  static constexpr int32_t kCarry = 128 * kSumLo + (F.yOffset & 255);  // 256·cq + cr
  static constexpr int32_t kLowRound = kCarry & 255;
  static constexpr int32_t kBias = (128 * (hi(0) + hi(1) + hi(2)) + (F.yOffset >> 8) + (kCarry >> 8)) & 0xFFFF;
  static constexpr bool fits16(int32_t k) { return k >= -32768 && k <= 32767; }
  static constexpr bool kFits = !F.limit && F.yR >= 0 && F.yG >= 0 && F.yB >= 0 && F.yR < 65536 &&
                                F.yG < 65536 && F.yB < 65536 && F.yOffset >= 0 && hi(0) + hi(1) <= 256 &&
                                lo(0) + lo(1) <= 256 && kSumLo <= 256 && hi(0) + hi(1) + hi(2) <= 256 &&
                                255 * (int64_t{F.yR} + F.yG + F.yB) + F.yOffset < (int64_t{1} << 24) &&
                                fits16(F.bR) && fits16(F.bG) && fits16(F.bB) && fits16(F.rR) && fits16(F.rG) &&
                                fits16(F.rB) && F.bR + F.bG + F.bB == 0 && F.rR + F.rG + F.rB == 0;

  // Byte weights b0, b1, b2, 0 of every pixel.
  static PixB byteWeights(int32_t b0, int32_t b1, int32_t b2) {
    return simd::as<PixB>(simd::splat<simd::VU32>(static_cast<uint32_t>(b0 | b1 << 8 | b2 << 16)));
  }
  // Each pixel's two byte-pair products of a and then of b added, within each 128-bit block a's pixels then
  // b's: the horizontal word addition, or in the x86-64 builds a PMADDWD by 1 a register and the pack, which
  // measured faster there (every pixel's sum lies within ±128·256, so the pack never saturates); the 32-bit
  // builds, with their extra register pressure, measured faster with the horizontal addition.
  static PixW pixelSums(PixW a, PixW b) {
    using namespace simd;
    if constexpr (sizeof(void*) == 4) return addAdjacentBlocks(a, b);
    const PixW one = splat<PixW>(1);
    return packSatBlocks<int16_t>(mulAddPairs(a, one), mulAddPairs(b, one));
  }
  // The luma bytes of the kPix pixels at p (four registers of pixels).
  static PixB luma(const uint8_t* p) {
    using namespace simd;
    static_assert(kFits, "coefficients the pixel-order form holds exactly");
    const PixB hw = byteWeights(hi(0), hi(1), hi(2)), lw = byteWeights(lo(0), lo(1), lo(2));
    PixW h[4], l[4];
    for (int k = 0; k < 4; ++k) {
      const VS8 x = as<VS8>(pixels<kSame>(p, k) ^ splat<PixB>(0x80));
      h[k] = mulAddBytes(hw, x);
      l[k] = mulAddBytes(lw, x);
    }
    PixW t[2];
    for (int k = 0; k < 2; ++k) {
      PixW lk = pixelSums(l[2 * k], l[2 * k + 1]);
      if constexpr (kLowRound != 0) lk = lk + splat<PixW>(static_cast<int16_t>(kLowRound));
      // Wrapping: in unsigned lanes.
      const VU16 v = as<VU16>(pixelSums(h[2 * k], h[2 * k + 1])) + splat<VU16>(static_cast<uint16_t>(kBias)) +
                     as<VU16>(lk >> 8);
      t[k] = as<PixW>(v >> 8);
    }
    return lumaOrder(packSatBlocks<uint8_t>(t[0], t[1]));
  }
  // A 32-byte register's block k holds the luma of pixels 4k .. 4k+3, 8+4k .., 16+4k .., 24+4k ..: one
  // permutation of 32-bit lanes puts them in pixel order.
  template <class V>
  static V lumaOrder(V y) {
    return runsInOrder(y);
  }

  // The differences (b0 − b1, b2 − b1) of each pixel of register i of pixels of one row from p, a 32-bit lane a
  // pixel, within each 128-bit block in the pixel order 0, 2, 1, 3 (so that pairs() meets a pair's pixels
  // in the two 64-bit halves).
  static constexpr uint8_t kDiffOrder[16] = {0, 1, 2, 1, 8, 9, 10, 9, 4, 5, 6, 5, 12, 13, 14, 13};
  static PixW diffsAt(const uint8_t* p, int i) { return diffsOf(pixels<kDiffOrder>(p, i)); }
  // The same from a register x of those pixels' bytes b0 b1 b2 b1 (kDiffOrder).
  static PixW diffsOf(PixB x) { return simd::mulAddBytes(x, simd::as<simd::VS8>(simd::splat<simd::VU16>(0xFF01))); }
  // The pair sums of two registers of pixel differences: within each 128-bit block the pairs (0, 1) and
  // (2, 3) of a's pixels, then those of b's.
  static PixW pairs(PixW a, PixW b) {
    using namespace simd;
    const VU64 x = as<VU64>(a), y = as<VU64>(b);
    return as<PixW>(interleaveLo(x, y)) + as<PixW>(interleaveHi(x, y));
  }
  // The high 16 bits of a's 32-bit lanes in the low halves, those of b's in the high halves.
  template <class V>
  static PixW highHalves(V a, V b) {
    using namespace simd;
    const VU32 lo = as<VU32>(a) >> 16;
#if defined(__SSE4_1__)
    if constexpr (sizeof(V) == 32) return fromNat<PixW>(_mm256_blend_epi16(nat(lo), nat(b), 0xAA));
    else return fromNat<PixW>(_mm_blend_epi16(nat(lo), nat(b), 0xAA));
#else
    return as<PixW>(lo | (as<VU32>(b) & splat<VU32>(0xFFFF0000u)));
#endif
  }
  // The chroma of 16-bit high halves of X: (H + 257·2^(S−1)) >> S.
  template <int S>
  static PixW fromHigh(PixW h) {
    static_assert(S >= 1 && (257 << (15 + S)) == (257 << (S - 1)) * 65536, "the rounding term a multiple of 2^16");
    return (h + simd::splat<PixW>(static_cast<int16_t>(257 << (S - 1)))) >> S;
  }
  // The bytes of one chroma of kPix groups from its two registers of 16-bit results w[h], each formed from
  // the 32-bit sums of the groups of registers 4h .. 4h+3 of differences by their high halves (sums 0, 1 and
  // 2, 3 of the four), packed and put in group order. In a 16-byte register the bytes come as groups 0, 4, 1,
  // 5, 2, 6, 3, 7, 8, 12, ...; in a 32-byte one block 0 holds 0, 8, 1, 9, 4, 12, 5, 13, 16, 24, ... and
  // block 1 the same from 2: a quadword exchange gives each block its 16 groups.
  static PixB chromaBytes(const PixW (&w)[2]) {
    using namespace simd;
    return groupOrder(packSatBlocks<uint8_t>(w[0], w[1]));
  }
  // Single: groups of one pixel (pixelRow), whose bytes come in a 32-byte register as 0, 8, 1, 9, ... of
  // each block's pair; in a 16-byte one they come as any groups' do.
  template <bool Single = false, class V>
  static V groupOrder(V b) {
    using namespace simd;
    if constexpr (sizeof(V) == 32) {
      static constexpr uint8_t kGroups[16] = {0, 2, 8, 10, 4, 6, 12, 14, 1, 3, 9, 11, 5, 7, 13, 15};
      static constexpr uint8_t kPixels[16] = {0, 2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11, 13, 15};
      return shuffleBytes(fromNat<V>(_mm256_permute4x64_epi64(nat(b), 0xD8)), Single ? kPixels : kGroups);
    } else {
      static constexpr uint8_t kGroups[16] = {0, 2, 4, 6, 1, 3, 5, 7, 8, 10, 12, 14, 9, 11, 13, 15};
      return shuffleBytes(b, kGroups);
    }
  }

  // The two chroma bytes of kPix groups of 2^S pixels, diffs(i) giving the pixel differences of register i
  // of eight (2·kPix pixels of a row, diffsAt or the sum of two rows' diffsAt). Each pair of 32-bit sums is
  // narrowed as soon as it is formed (eight live sums spill where there are eight registers).
  template <int S, class Diffs>
  static void chromaOf(Diffs&& diffs, PixB& c1, PixB& c2) {
    const PixW k1 = lanePair(at(0, F.bR, F.bG, F.bB), at(2, F.bR, F.bG, F.bB));
    const PixW k2 = lanePair(at(0, F.rR, F.rG, F.rB), at(2, F.rR, F.rG, F.rB));
    PixD x1{}, x2{};  // set on even j before odd j reads them (the sanitizer build cannot see that)
    PixW w1[2], w2[2];
    for (int j = 0; j < 4; ++j) {
      const PixW d = pairs(diffs(2 * j), diffs(2 * j + 1));
      const PixD y1 = simd::mulAddPairs(d, k1), y2 = simd::mulAddPairs(d, k2);
      if (j & 1) {
        w1[j / 2] = fromHigh<S>(highHalves(x1, y1));
        w2[j / 2] = fromHigh<S>(highHalves(x2, y2));
      } else {
        x1 = y1;
        x2 = y2;
      }
    }
    c1 = chromaBytes(w1);
    c2 = chromaBytes(w2);
  }
  // The kPix blocks of a row pair from s0, s1 (2·kPix pixels, eight registers, of each row): both luma
  // rows, and the two chroma rows' bytes.
  static void blocks(const uint8_t* s0, const uint8_t* s1, uint8_t* y0, uint8_t* y1, PixB& c1, PixB& c2) {
    if constexpr (kRedRelative) {
      blocksRedRelative(s0, s1, [&](int row, int h, PixB y) { simd::store((row ? y1 : y0) + h * kPix, y); }, c1, c2);
    } else if constexpr (kLumaOfDiffs) {
      rowsOfDiffs<2, true>(s0, s1, [&](int row, int h, PixB y) { simd::store((row ? y1 : y0) + h * kPix, y); }, c1, c2);
    } else {
      simd::store(y0, luma(s0));
      simd::store(y0 + kPix, luma(s0 + 4 * kRegBytes));
      simd::store(y1, luma(s1));
      simd::store(y1 + kPix, luma(s1 + 4 * kRegBytes));
      chromaOf<2>([&](int i) { return diffsAt(s0, i) + diffsAt(s1, i); }, c1, c2);
    }
  }
  // The two chroma bytes of the kPix pixels at p (four registers of pixels) by themselves, groups of one:
  // each pixel's differences in pixel order, X = k0·D0 + k2·D2 by one PMADDWD a chroma (|X| <= 255·(|k0| +
  // |k2|) < 2^24), and the result (X + 257·2^15) >> 16 as the high half of that sum, which lies in 16..240
  // (the chroma of a colour), so the shift of the first register's halves and the pack are exact. The high
  // halves of registers 2j and 2j+1 alternate in one register of 16-bit lanes, so the packed bytes come
  // as pixels 0, 4, 1, 5, ... of each register pair (16-byte registers) or 0, 8, 1, 9, ... of each 128-bit
  // block's pair (32-byte ones): a quadword exchange and a byte shuffle put them in pixel order.
  // With kLumaOfDiffs the luma bytes y come from the same differences (lumaSum in pixel order), else from
  // luma().
  static void pixelRow(const uint8_t* p, PixB& y, PixB& c1, PixB& c2) {
    using namespace simd;
    static constexpr uint8_t kPixelOrder[16] = {0, 1, 2, 1, 4, 5, 6, 5, 8, 9, 10, 9, 12, 13, 14, 13};
    static constexpr uint8_t kGreenInOrder[16] = {1, 0x80, 1, 0x80, 5, 0x80, 5, 0x80,
                                                  9, 0x80, 9, 0x80, 13, 0x80, 13, 0x80};
    static constexpr uint8_t kRegsInOrder[16] = {0, 2, 4, 6, 1, 3, 5, 7, 8, 10, 12, 14, 9, 11, 13, 15};
    const PixW k1 = lanePair(at(0, F.bR, F.bG, F.bB), at(2, F.bR, F.bG, F.bB));
    const PixW k2 = lanePair(at(0, F.rR, F.rG, F.rB), at(2, F.rR, F.rG, F.rB));
    const PixD half = splat<PixD>(257 << 15);
    PixW w1[2], w2[2], l[2];
    for (int j = 0; j < 2; ++j) {
      const auto diffs = [&](int i) {
        return mulAddBytes(pixels<kPixelOrder>(p, i), as<VS8>(splat<VU16>(0xFF01)));
      };
      const PixW a = diffs(2 * j), b = diffs(2 * j + 1);
      if constexpr (kLumaOfDiffs)
        l[j] = highHalves(lumaSum<kGreenInOrder>(p, 2 * j, a), lumaSum<kGreenInOrder>(p, 2 * j + 1, b));
      w1[j] = highHalves(mulAddPairs(a, k1) + half, mulAddPairs(b, k1) + half);
      w2[j] = highHalves(mulAddPairs(a, k2) + half, mulAddPairs(b, k2) + half);
    }
    if constexpr (kLumaOfDiffs) y = lumaOrder(shuffleBytes(packSatBlocks<uint8_t>(l[0], l[1]), kRegsInOrder));
    else y = luma(p);
    c1 = groupOrder<true>(packSatBlocks<uint8_t>(w1[0], w1[1]));
    c2 = groupOrder<true>(packSatBlocks<uint8_t>(w2[0], w2[1]));
  }
  // The kPix pixel pairs of one row from s (2·kPix pixels, eight registers): their luma and the two
  // chroma of each pair.
  static void pairs(const uint8_t* s, PixB (&y)[2], PixB& c1, PixB& c2) {
    if constexpr (kLumaOfDiffs) {
      rowsOfDiffs<1, false>(s, s, [&](int, int h, PixB v) { y[h] = v; }, c1, c2);
    } else {
      y[0] = luma(s);
      y[1] = luma(s + 4 * kRegBytes);
      chromaOf<1>([&](int i) { return diffsAt(s, i); }, c1, c2);
    }
  }

  // Luma from the chroma's pixel differences (the x86-64 builds): with D0 = b0 − b1, D2 = b2 − b1 and
  // k0 + k1 + k2 = kSum, the integer identity k0·b0 + k1·b1 + k2·b2 = k0·D0 + k2·D2 + kSum·b1 gives each
  // pixel's luma sum from one PMADDWD of the differences the chroma forms anyway (|k0|, |k2| < 2^15) and one
  // of b1 taken twice as the two 16-bit halves of its lane, by kSum's two halves (each below 2^15). Every
  // term is non-negative in sum, Σ k·b + yOffset < 2^24, so the sum is exact in 32 bits and the luma is its
  // high half, which the blend of two registers' halves and the unsigned pack take whole.
  static constexpr int32_t kSum = F.yR + F.yG + F.yB;
  // Whether the 4:4:4 rows take this form (their runs are four registers: not three-byte pixels in 32-byte
  // registers, whose loads assume runs of eight).
  static constexpr bool kRows444 = Bpp == 4 || sizeof(PixB) == 16;
  static constexpr bool kLumaOfDiffs = sizeof(void*) == 8 && fits16(at(0, F.yR, F.yG, F.yB)) &&
                                       fits16(at(2, F.yR, F.yG, F.yB)) && (kSum + 1) / 2 <= 32767;
  // b1 of each pixel as both 16-bit halves of its 32-bit lane, in the differences' pixel order (0, 2, 1, 3).
  static constexpr uint8_t kGreenTwice[16] = {1, 0x80, 1, 0x80, 9, 0x80, 9, 0x80, 5, 0x80, 5, 0x80, 13, 0x80, 13, 0x80};
  // Σ k·b + yOffset of the pixels of register i from p, d their differences (diffsAt, or with Green in
  // pixel order those of pixelRow).
  template <const uint8_t (&Green)[16] = kGreenTwice>
  static PixD lumaSum(const uint8_t* p, int i, PixW d) {
    using namespace simd;
    const PixW kd = lanePair(at(0, F.yR, F.yG, F.yB), at(2, F.yR, F.yG, F.yB));
    const PixW kb = lanePair((kSum + 1) / 2, kSum / 2);
    return mulAddPairs(d, kd) + (mulAddPairs(as<PixW>(pixels<Green>(p, i)), kb) + splat<PixD>(F.yOffset));
  }
  // lumaSum from x, the pixels' bytes b0 b1 b2 b1 (kDiffOrder) whose differences are d: the high byte of
  // each 16-bit lane of x is b1, so a shift by 8 gives the words of kGreenTwice (b1 twice a pixel, in the
  // differences' pixel order) without a second shuffle of the pixels.
  static PixD lumaSumOf(PixB x, PixW d) {
    using namespace simd;
    const PixW kd = lanePair(at(0, F.yR, F.yG, F.yB), at(2, F.yR, F.yG, F.yB));
    const PixW kb = lanePair((kSum + 1) / 2, kSum / 2);
    return mulAddPairs(d, kd) + (mulAddPairs(as<PixW>(as<VU16>(x) >> 8), kb) + splat<PixD>(F.yOffset));
  }
  // The luma bytes of four registers of pixels from the high halves of their sums, two registers a
  // register of 16-bit lanes (a's pixel, then b's, in the differences' order): within each 128-bit block
  // one byte shuffle gives the pixels of each source register in order, the blocks then as lumaOrder says.
  static PixB lumaOfHalves(PixW a, PixW b) {
    using namespace simd;
    static constexpr uint8_t kRegsInOrder[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    return lumaOrder(shuffleBytes(packSatBlocks<uint8_t>(a, b), kRegsInOrder));
  }
  // The luma of one row (Two false: s0) or of two (s0 and s1) of 2·kPix pixels, given to put(row, half,
  // bytes), and the chroma of their groups of 2^S pixels (a pair of one row, or the 2 x 2 block of two),
  // register by register so that few differences are live at once: of each half only its two registers of
  // group differences wait for the chroma's products (chromaOf's order of sums).
  template <int S, bool Two, class Put>
  static void rowsOfDiffs(const uint8_t* s0, const uint8_t* s1, Put&& put, PixB& c1, PixB& c2) {
    using namespace simd;
    const PixW k1 = lanePair(at(0, F.bR, F.bG, F.bB), at(2, F.bR, F.bG, F.bB));
    const PixW k2 = lanePair(at(0, F.rR, F.rG, F.rB), at(2, F.rR, F.rG, F.rB));
    PixW w1[2], w2[2];
    // Whole unrolling makes every register index a constant (the three-byte loads choose by it).
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
      PixW l0[2], l1[2], g[2];
#pragma GCC unroll 2
      for (int q = 0; q < 2; ++q) {
        const int i = 4 * h + 2 * q;
        if constexpr (Two) {
          // The block sums before the luma products, so that each register's differences end in its
          // luma's product (no copy kept for the sums in two-operand code), and green taken from the
          // differences' own bytes (lumaSumOf): one load of each register's pixels, one mask fewer live.
          const PixB x0 = pixels<kDiffOrder>(s0, i), x1 = pixels<kDiffOrder>(s0, i + 1);
          const PixB z0 = pixels<kDiffOrder>(s1, i), z1 = pixels<kDiffOrder>(s1, i + 1);
          const PixW a0 = diffsOf(x0), a1 = diffsOf(x1), b0 = diffsOf(z0), b1 = diffsOf(z1);
          g[q] = pairs(a0 + b0, a1 + b1);
          l0[q] = highHalves(lumaSumOf(x0, a0), lumaSumOf(x1, a1));
          l1[q] = highHalves(lumaSumOf(z0, b0), lumaSumOf(z1, b1));
        } else {
          const PixW a0 = diffsAt(s0, i), a1 = diffsAt(s0, i + 1);
          l0[q] = highHalves(lumaSum(s0, i, a0), lumaSum(s0, i + 1, a1));
          g[q] = pairs(a0, a1);
        }
      }
      put(0, h, lumaOfHalves(l0[0], l0[1]));
      if constexpr (Two) put(1, h, lumaOfHalves(l1[0], l1[1]));
      w1[h] = fromHigh<S>(highHalves(mulAddPairs(g[0], k1), mulAddPairs(g[1], k1)));
      w2[h] = fromHigh<S>(highHalves(mulAddPairs(g[0], k2), mulAddPairs(g[1], k2)));
    }
    c1 = chromaBytes(w1);
    c2 = chromaBytes(w2);
  }

  // 4:2:0 blocks with the luma relative to red (four-byte pixels): each pixel's bytes
  // taken as B R G R, so that one PMADDUBSW by (uB, uR, vG, vR) gives the words u = uB·B + uR·R and
  // v = vG·G + vR·R, and one PMADDWD by (gu, gv) the sum T = gu·u + gv·v + yOffset, where
  //   gu·uB = yB,  gv·vG = yG,  gu·uR + gv·vR = yR − 2^16,
  // so that T = Σ k·c + yOffset − 2^16·R and Y = R + floor(T / 2^16) exactly (floor(a / b + R) = floor(a / b)
  // + R for an integer R). No word saturates (the positive and the negative byte weights of each word add
  // to at most 128 in magnitude), |T| < 2^24, so its high half H (−173 … 235) is exact in 16-bit lanes, and
  // R comes to the same lanes by one word blend of the two registers' bytes and a shift (R is the high byte
  // of each word of B R G R). The chroma take the same bytes' differences B − R and G − R (one PMADDUBSW by
  // (1, −1)): a family's chroma coefficients add to zero, so kB·SB + kG·SG + kR·SR = kB·(SB − SR) +
  // kG·(SG − SR), an integer identity, and the rest is the chroma of rowsOfDiffs. Per four pixels one
  // byte shuffle, two PMADDUBSW, one PMADDWD and one addition where the green-difference form takes a shift,
  // a PMADDUBSW, two PMADDWD and two additions.
  struct RedWeights {
    int32_t uB, uR, vG, vR, gu, gv;
  };
  static constexpr RedWeights kRed{3, -26, 90, 19, 2141, 367};  // BT.601's weights 6423, 33030, 16843
  static constexpr bool byteWeight(int32_t a, int32_t b) {
    return a >= -128 && a <= 127 && b >= -128 && b <= 127 && (a > 0 ? a : 0) + (b > 0 ? b : 0) <= 128 &&
           (a < 0 ? a : 0) + (b < 0 ? b : 0) >= -128;
  }
  // The x86-64 builds with a word blend (SSE4.1): the SSSE3 build, which has to form the blend from three
  // logic operations, measured 0.90-0.93x with this form.
#if defined(__SSE4_1__)
  static constexpr bool kWordBlend = true;
#else
  static constexpr bool kWordBlend = false;
#endif
  static constexpr bool kRedRelative =
      sizeof(void*) == 8 && kWordBlend && Bpp == 4 && kFits && kRed.gu * kRed.uB == F.yB && kRed.gv * kRed.vG == F.yG &&
      kRed.gu * kRed.uR + kRed.gv * kRed.vR == F.yR - 65536 && byteWeight(kRed.uB, kRed.uR) &&
      byteWeight(kRed.vG, kRed.vR) && fits16(kRed.gu) && fits16(kRed.gv) && fits16(F.bB) && fits16(F.bG) &&
      fits16(F.rB) && fits16(F.rG);
  // Bytes B R G R of each pixel in the differences' pixel order 0, 2, 1, 3.
  static constexpr uint8_t kQB = Bgr ? 0 : 2, kQR = Bgr ? 2 : 0;
  static constexpr uint8_t kRedOrder[16] = {kQB,     kQR,     1, kQR,     8 + kQB,  8 + kQR,  9,  8 + kQR,
                                            4 + kQB, 4 + kQR, 5, 4 + kQR, 12 + kQB, 12 + kQR, 13, 12 + kQR};
  // The luma words of register a's pixels in the low halves, register b's in the high halves (highHalves'
  // lanes), from their bytes B R G R.
  template <class V>
  static PixW lumaRedRelative(V a, V b) {
    using namespace simd;
    const VS8 uv = as<VS8>(splat<VU32>(static_cast<uint32_t>((kRed.uB & 255) | (kRed.uR & 255) << 8 |
                                                               (kRed.vG & 255) << 16 | (kRed.vR & 255) << 24)));
    const PixW g = lanePair(kRed.gu, kRed.gv);
    const PixD ta = mulAddPairs(mulAddBytes(a, uv), g) + splat<PixD>(F.yOffset);
    const PixD tb = mulAddPairs(mulAddBytes(b, uv), g) + splat<PixD>(F.yOffset);
#if defined(__SSE4_1__)
    V ab;
    if constexpr (sizeof(V) == 32) ab = fromNat<V>(_mm256_blend_epi16(nat(a), nat(b), 0xAA));
    else ab = fromNat<V>(_mm_blend_epi16(nat(a), nat(b), 0xAA));
    return highHalves(ta, tb) + as<PixW>(as<VU16>(ab) >> 8);
#else
    static_assert(sizeof(V) == 0, "taken only where there is a word blend");
    return PixW{};
#endif
  }
  template <class Put>
  static void blocksRedRelative(const uint8_t* s0, const uint8_t* s1, Put&& put, PixB& c1, PixB& c2) {
    using namespace simd;
    const PixW k1 = lanePair(F.bB, F.bG), k2 = lanePair(F.rB, F.rG);
    const VS8 diff = as<VS8>(splat<VU16>(0xFF01));
    PixW w1[2], w2[2];
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
      PixW l0[2], l1[2], g[2];
#pragma GCC unroll 2
      for (int q = 0; q < 2; ++q) {
        const int i = 4 * h + 2 * q;
        const PixB x0 = pixels<kRedOrder>(s0, i), x1 = pixels<kRedOrder>(s0, i + 1);
        const PixB z0 = pixels<kRedOrder>(s1, i), z1 = pixels<kRedOrder>(s1, i + 1);
        g[q] = pairs(mulAddBytes(x0, diff) + mulAddBytes(z0, diff), mulAddBytes(x1, diff) + mulAddBytes(z1, diff));
        l0[q] = lumaRedRelative(x0, x1);
        l1[q] = lumaRedRelative(z0, z1);
      }
      put(0, h, lumaOfHalves(l0[0], l0[1]));
      put(1, h, lumaOfHalves(l1[0], l1[1]));
      w1[h] = fromHigh<2>(highHalves(mulAddPairs(g[0], k1), mulAddPairs(g[1], k1)));
      w2[h] = fromHigh<2>(highHalves(mulAddPairs(g[0], k2), mulAddPairs(g[1], k2)));
    }
    c1 = chromaBytes(w1);
    c2 = chromaBytes(w2);
  }
};
template <class Fam, class Row>
struct Direct4Of {
  static constexpr bool kFits = false;
  static constexpr bool kRows444 = false;
};
template <const Linear& F, bool Bgr>
struct Direct4Of<LinearFamily<F>, PackedRow<4, Bgr>> : Direct4<F, Bgr> {};
// Three-byte pixels in the x86-64 builds: in 16-byte registers 4:2:0 rows 1.1-1.2x the split form; in
// 32-byte ones with the luma from the differences (kLumaOfDiffs), the 4:2:0 and 4:2:2 rows only, whose runs
// are eight registers (their 4:4:4 rows keep the split form); the 32-bit builds are not measured.
template <const Linear& F, bool Bgr>
struct Direct4Of<LinearFamily<F>, PackedRow<3, Bgr>> : Direct4<F, Bgr, 3> {
  static constexpr bool kFits = Direct4<F, Bgr, 3>::kFits && sizeof(void*) == 8 &&
                                (sizeof(PixB) == 16 || Direct4<F, Bgr, 3>::kLumaOfDiffs);
};

template <class Fam, class Row>
inline void pairRegs(const Row& s, size_t x, PixB (&y)[2], PixB& c1, PixB& c2) {
  if constexpr (Direct4Of<Fam, Row>::kFits) {
    Direct4Of<Fam, Row>::pairs(s.p + Direct4Of<Fam, Row>::kBpp * x, y, c1, c2);
  } else {
    PixPairs p;
    loadPairs<Fam>(s, x, p, false);
    y[0] = p.y[0];
    y[1] = p.y[1];
    chromaBytes<Fam, 1>(p.r[0], p.g[0], p.b[0], p.r[1], p.g[1], p.b[1], c1, c2);
  }
}

// Row pair j: blocks k < nBlocks of columns 2k, 2k+1 of both rows; luma to both Y rows, chroma to sample
// k of the chroma rows: `interleaved` writes bytes 2k, 2k+1 of one row (two-plane), else byte k of two.
template <class Fam, class Row, bool Vector = true>
inline void rowPair420(const Row& s0, const Row& s1, uint8_t* y0, uint8_t* y1, uint8_t* c1, uint8_t* c2,
                       size_t nBlocks, bool interleaved) {
  size_t k = 0;
  // The chroma bytes of blocks k .. k + kPix − 1.
  const auto putChroma = [&](PixB u, PixB v) {
    if (interleaved) {
      simd::store(c1 + 2 * k, simd::zipLo(u, v));
      simd::store(c1 + 2 * k + kPix, simd::zipHi(u, v));
    } else {
      simd::store(c1 + k, u);
      simd::store(c2 + k, v);
    }
  };
  if constexpr (Vector && Direct4Of<Fam, Row>::kFits && sizeof(void*) == 8) {
    constexpr size_t kRun = 2 * Direct4Of<Fam, Row>::kBpp * kPix;  // source bytes of a row a step
    // The x86-64 builds ask for the same columns of the next row pair (two row steps on, rows 2j+2 and
    // 2j+3 of an image): each new pair of rows otherwise starts on lines the hardware has not fetched yet
    // (1.03-1.05x at 640 x 480 from the last-level cache). A prefetch never faults, past the image neither.
    const intptr_t ahead = 2 * (reinterpret_cast<intptr_t>(s1.p) - reinterpret_cast<intptr_t>(s0.p));
    for (; k + kPix <= nBlocks; k += kPix) {
      const uint8_t* a = s0.p + 2 * Direct4Of<Fam, Row>::kBpp * k;
      const uint8_t* b = s1.p + 2 * Direct4Of<Fam, Row>::kBpp * k;
      for (size_t o = 0; o < kRun; o += 64) {
        __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<intptr_t>(a) + ahead + static_cast<intptr_t>(o)));
        __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<intptr_t>(b) + ahead + static_cast<intptr_t>(o)));
      }
      PixB u, v;
      Direct4Of<Fam, Row>::blocks(a, b, y0 + 2 * k, y1 + 2 * k, u, v);
      putChroma(u, v);
    }
  } else if constexpr (Vector && Direct4Of<Fam, Row>::kFits) {
    for (; k + kPix <= nBlocks; k += kPix) {
      PixB u, v;
      Direct4Of<Fam, Row>::blocks(s0.p + 2 * Direct4Of<Fam, Row>::kBpp * k, s1.p + 2 * Direct4Of<Fam, Row>::kBpp * k,
                                  y0 + 2 * k, y1 + 2 * k, u, v);
      putChroma(u, v);
    }
  }
  if (Vector)
    for (; k + kPix <= nBlocks; k += kPix) {
      PixPairs p;
      loadPairs<Fam>(s0, 2 * k, p, false);
      simd::store(y0 + 2 * k, p.y[0]);
      simd::store(y0 + 2 * k + kPix, p.y[1]);
      loadPairs<Fam>(s1, 2 * k, p, true);
      simd::store(y1 + 2 * k, p.y[0]);
      simd::store(y1 + 2 * k + kPix, p.y[1]);
      PixB u, v;
      chromaBytes<Fam, 2>(p.r[0], p.g[0], p.b[0], p.r[1], p.g[1], p.b[1], u, v);
      putChroma(u, v);
    }
  for (; k < nBlocks; ++k) {
    const size_t x = 2 * k;
    const Rgb a = s0(x), b = s0(x + 1), c = s1(x), e = s1(x + 1);
    y0[x] = Fam::luma(a);
    y0[x + 1] = Fam::luma(b);
    y1[x] = Fam::luma(c);
    y1[x + 1] = Fam::luma(e);
    const Chroma ch = Fam::template chroma<2>(a + b + c + e);
    if (interleaved) {
      c1[x] = ch.c1;
      c1[x + 1] = ch.c2;
    } else {
      c1[k] = ch.c1;
      c2[k] = ch.c2;
    }
  }
}
// One row in groups of four pixels sharing one chroma sample; `lumaTail` also gives the last w mod 4
// pixels their Y (without chroma). The vector prefix takes kPix groups (four registers of pixels) a step:
// the pair sums of loadPairs, adjacent pairs added (each group's sums at most 4·255), in a 32-byte
// register a block of each source register's groups at a time, which the in-block pack of two such
// registers' chroma and runsInOrder put back in group order.
template <class Fam, class Row, bool Vector = true>
inline void row411(const Row& s, uint8_t* y, uint8_t* c1, uint8_t* c2, size_t n, bool lumaTail) {
  using namespace simd;
  typedef typename LanesOf<Fam>::type L;
  const size_t groups = n / 4;
  size_t k = 0;
  if (Vector)
    for (; k + kPix <= groups; k += kPix) {
      PixW r[2], g[2], b[2];
      for (int h = 0; h < 2; ++h) {
        const size_t x = 4 * k + 2 * kPix * h;
        PixPairs p;
        loadPairs<Fam>(s, x, p, false);
        store(y + x, p.y[0]);
        store(y + x + kPix, p.y[1]);
        r[h] = addAdjacentBlocks(p.r[0], p.r[1]);
        g[h] = addAdjacentBlocks(p.g[0], p.g[1]);
        b[h] = addAdjacentBlocks(p.b[0], p.b[1]);
      }
      PixW a1, a2, e1, e2;
      L::template chroma<2>(r[0], g[0], b[0], a1, a2);
      L::template chroma<2>(r[1], g[1], b[1], e1, e2);
      store(c1 + k, runsInOrder(packSatBlocks<uint8_t>(a1, e1)));
      store(c2 + k, runsInOrder(packSatBlocks<uint8_t>(a2, e2)));
    }
  for (; k < groups; ++k) {
    const size_t x = 4 * k;
    const Rgb a = s(x), b = s(x + 1), c = s(x + 2), e = s(x + 3);
    y[x] = Fam::luma(a);
    y[x + 1] = Fam::luma(b);
    y[x + 2] = Fam::luma(c);
    y[x + 3] = Fam::luma(e);
    const Chroma ch = Fam::template chroma<2>(a + b + c + e);
    c1[k] = ch.c1;
    c2[k] = ch.c2;
  }
  if (lumaTail)
    for (size_t x = 4 * groups; x < n; ++x) y[x] = Fam::luma(s(x));
}

// The fourth bytes of the n four-byte pixels at s (an alpha plane row).
inline void fourthBytes(const uint8_t* s, uint8_t* a, size_t n) {
  size_t x = 0;
  for (; x + kPix <= n; x += kPix) {
    PixB c[4];
    simd::splitBytes4(s + 4 * x, c);
    simd::store(a + x, c[3]);
  }
  for (; x < n; ++x) a[x] = s[4 * x + 3];
}

// ---- 4:4:4 entries shared by the BT.601 and YUV sources (yuv: the YUV family, else BT.601) ----------

StatusCode encode444Packed3(bool yuv, const uint8_t* src, int32_t srcStep, uint8_t* dst, int32_t dstStep, Size2D roi);
StatusCode encode444Packed4(bool yuv, const uint8_t* src, int32_t srcStep, uint8_t* dst, int32_t dstStep, Size2D roi);
// `alpha`: with a four-byte source, a fourth plane (of the same step) that takes the source's fourth bytes.
StatusCode encode444ToPlanes(bool yuv, bool planesAfterSizes, int srcBpp, const uint8_t* src, int32_t srcStep,
                             uint8_t* const dst[3], int32_t dstStep, Size2D roi, uint8_t* alpha = nullptr);
StatusCode encode444Planes(bool yuv, const uint8_t* const src[3], int32_t srcStep, uint8_t* const dst[3],
                           int32_t dstStep, Size2D roi);


// ---- whole images --------------------------------------------------------------------------------------

// 4:2:0 three-plane and two-plane destinations of a whole image.
template <class Fam, class Src>
inline void image420(const Src& src, const Dst3& d, Size2D roi) {
  eachRowPair(roi.height, [&](intptr_t j) {
    rowPair420<Fam>(src.row(2 * j), src.row(2 * j + 1), rowAt(d.p[0], d.step[0], 2 * j),
                    rowAt(d.p[0], d.step[0], 2 * j + 1), rowAt(d.p[1], d.step[1], j), rowAt(d.p[2], d.step[2], j),
                    static_cast<size_t>(roi.width / 2), false);
  });
}
template <class Fam, class Src>
inline void image420TwoPlane(const Src& src, uint8_t* y, intptr_t yStep, uint8_t* c, intptr_t cStep, Size2D roi) {
  eachRowPair(roi.height, [&](intptr_t j) {
    rowPair420<Fam>(src.row(2 * j), src.row(2 * j + 1), rowAt(y, yStep, 2 * j), rowAt(y, yStep, 2 * j + 1),
                    rowAt(c, cStep, j), nullptr, static_cast<size_t>(roi.width / 2), true);
  });
}

}  // namespace lumachroma
}  // namespace color
WYQ_NS_END

#endif
