// Shared by the luma-chroma encoder and decoder benches: the planes of an image in the shared buffers and
// the case against libyuv.
#ifndef WYQ_BENCH_COLOR_LUMACHROMA_BENCH_H
#define WYQ_BENCH_COLOR_LUMACHROMA_BENCH_H

#include <string>

#include "bench_support.h"
#include "checked_image.h"
#include "image/image_bench.h"
#include "wyq/wyqtypes.h"

#ifdef WYQ_HAVE_LIBYUV
#include <libyuv.h>
#endif

namespace wyq::bench::lumachroma {

// Three planes from `base`: luma rows of the luma step, then two chroma planes of chromaRows rows each at
// the luma step divided by chromaDiv.
template <class P>
struct PlaneSet {
  P p[3];
  int32_t steps[3];
  PlaneSet(P base, const ImageShape& s, int chromaDiv, int chromaRows) {
    const int32_t step = s.step(1), cstep = step / chromaDiv;
    p[0] = base;
    p[1] = base + static_cast<size_t>(step) * s.height;
    p[2] = p[1] + static_cast<size_t>(cstep) * chromaRows;
    steps[0] = step;
    steps[1] = steps[2] = cstep;
  }
};
// A source's planes in the source buffer, a destination's in the destination buffer.
struct Planes : PlaneSet<const Wyq8u*> {
  Planes(const ImageShape& s, int chromaDiv, int chromaRows) : PlaneSet(src(), s, chromaDiv, chromaRows) {}
};
struct OutPlanes : PlaneSet<Wyq8u*> {
  OutPlanes(const ImageShape& s, int chromaDiv, int chromaRows) : PlaneSet(dst(), s, chromaDiv, chromaRows) {}
};

// The check image of the cases against libyuv and against the plain loops: even sides, so that every
// pair and 2 x 2 block is whole (the libraries give an odd last column or row different treatment), and a
// tail at every vector width.
constexpr ImageShape kCheckEven{46, 18};

// The cases against libyuv and their plain loops run at the region, the 640 x 480 image and the 1080p
// image (image/image_bench.h's imageSizes).
// A case against libyuv over images of srcBytes-byte source pixels: wyq(shape) and yuv(shape) return the
// callables. libyuv's formulas have 6- and 8-bit coefficients: `verify` (differentOn) has the rows say how
// far its bytes are from wyq's.
template <class Wyq, class Yuv>
void vsLibyuv(const std::string& name, const char* wyqName, int srcBytes, Wyq wyq, Yuv yuv,
              const Verify& verify) {
  if (!wyqSymbol(wyqName)) return;
#ifdef WYQ_HAVE_LIBYUV
  checkedPair(name, "libyuv", srcBytes, wyq, yuv, verify, kCheckEven);
#else
  (void)srcBytes;
  (void)wyq;
  (void)yuv;
  (void)verify;
  skip(name, "libyuv (libyuv.h, libyuv.so) was not found at configure time");
#endif
}

// The same case against a plain loop of wyq's own integer formula (loop(shape) returns its callable),
// checked to the byte.
template <class Wyq, class Loop>
void vsFormulaLoop(const std::string& name, const char* wyqName, int srcBytes, Wyq wyq, Loop loop) {
  if (!wyqSymbol(wyqName)) return;
  checkedPair(name, "loop", srcBytes, wyq, loop, exactOn<Wyq8u>(), kCheckEven);
}

// The BT.601 studio-range formulas as a user would write them from their definition: Y and, over a group
// of 2^S pixels' sums, Cb and Cr with offset 128 and a rounding half.
struct Bt601Formula {
  static uint8_t y(int r, int g, int b) { return static_cast<uint8_t>((16843 * r + 33030 * g + 6423 * b + 1081344) >> 16); }
  template <int S>
  static uint8_t cb(int r, int g, int b) {
    return static_cast<uint8_t>((-9699 * r - 19071 * g + 28770 * b + (257 << (15 + S))) >> (16 + S));
  }
  template <int S>
  static uint8_t cr(int r, int g, int b) {
    return static_cast<uint8_t>((28770 * r - 24117 * g - 4653 * b + (257 << (15 + S))) >> (16 + S));
  }
};

// The inverse formulas the same way: each channel clamp((yMul·(Y − yOffset) + chroma terms + 2^15) >> 16),
// with u, v the chroma (Cb, Cr) less 128.
struct InverseFormula {
  int yMul, yOffset, rV, gU, gV, bU;
  static uint8_t clamp(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }
  // The pixel of luma y with chroma u, v at q: B, G, R (or, Bgr false, R, G, B), and with Bpp 4 alpha.
  template <int Bpp, bool Bgr>
  void pixel(int y, int u, int v, uint8_t alpha, uint8_t* q) const {
    const int l = yMul * (y - yOffset), cu = u - 128, cv = v - 128;
    q[Bgr ? 0 : 2] = clamp((l + bU * cu + 32768) >> 16);
    q[1] = clamp((l - gU * cu - gV * cv + 32768) >> 16);
    q[Bgr ? 2 : 0] = clamp((l + rV * cv + 32768) >> 16);
    if (Bpp == 4) q[3] = alpha;
  }
};
// BT.601 studio range (76284 = 65536·255/219); BT.709 weights with full-range luma and no offset.
inline constexpr InverseFormula kInvBt601{76284, 16, 104595, 25690, 53281, 132186};
inline constexpr InverseFormula kInvBt709Hdtv{65536, 0, 100925, 11993, 30081, 119013};

// The plain loop of the inverse formula F over luma rows and chroma samples: a chroma row for RowsDiv luma
// rows, a sample for ColsDiv pixels, Pitch bytes apart (1: planes, 2: one plane of pairs), to Bpp-byte
// B, G, R (A) pixels, or R, G, B (A) with Bgr false.
template <int Bpp, int ColsDiv, int RowsDiv, int Pitch, bool Bgr = true, const InverseFormula& F = kInvBt601>
[[gnu::noinline]] void decodePlanesLoop(const uint8_t* l, int32_t ls, const uint8_t* u, const uint8_t* v, int32_t cs,
                                        uint8_t* d, int32_t ds, int w, int h) {
  for (int y = 0; y < h; ++y) {
    const uint8_t* __restrict a = l + static_cast<size_t>(y) * ls;
    const uint8_t* __restrict cu = u + static_cast<size_t>(y / RowsDiv) * cs;
    const uint8_t* __restrict cv = v + static_cast<size_t>(y / RowsDiv) * cs;
    uint8_t* __restrict o = d + static_cast<size_t>(y) * ds;
    for (int x = 0; x < w; ++x) {
      const int k = x / ColsDiv * Pitch;
      F.template pixel<Bpp, Bgr>(a[x], cu[k], cv[k], 255, o + Bpp * x);
    }
  }
}
using DecodeLoop = void (*)(const uint8_t*, int32_t, const uint8_t*, const uint8_t*, int32_t, uint8_t*, int32_t, int,
                           int);

// Packed 4:2:2 (two bytes a pixel, luma first or, with LumaFirst false, chroma first) to Bpp-byte pixels in
// the order of decodePlanesLoop, by the BT.601 inverse.
template <bool LumaFirst, int Bpp = 4, bool Bgr = true>
[[gnu::noinline]] void decodePackedLoop(const uint8_t* s, int32_t ss, uint8_t* d, int32_t ds, int w, int h) {
  constexpr int y0 = LumaFirst ? 0 : 1, c = LumaFirst ? 1 : 0;
  for (int y = 0; y < h; ++y) {
    const uint8_t* __restrict a = s + static_cast<size_t>(y) * ss;
    uint8_t* __restrict o = d + static_cast<size_t>(y) * ds;
    for (int k = 0; k < w / 2; ++k) {
      const uint8_t* g = a + 4 * k;
      kInvBt601.pixel<Bpp, Bgr>(g[y0], g[c], g[c + 2], 255, o + 2 * Bpp * k);
      kInvBt601.pixel<Bpp, Bgr>(g[y0 + 2], g[c], g[c + 2], 255, o + 2 * Bpp * k + Bpp);
    }
  }
}

}  // namespace wyq::bench::lumachroma

#endif
