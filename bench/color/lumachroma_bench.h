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
              const Verify& verify = Verify{}) {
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
// of 2^S pixels' sums, Cb and Cr with offset 128 and a rounding half; and the inverse, each channel
// clamp((76284·(Y − 16) + chroma terms + 2^15) >> 16).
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
  static uint8_t clamp(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }
  // B, G, R (and with Bpp 4 alpha) of luma y with chroma u, v (Cb and Cr) at q.
  template <int Bpp = 4>
  static void bgra(int y, int u, int v, uint8_t alpha, uint8_t* q) {
    const int l = 76284 * (y - 16), cu = u - 128, cv = v - 128;
    q[0] = clamp((l + 132186 * cu + 32768) >> 16);
    q[1] = clamp((l - 25690 * cu - 53281 * cv + 32768) >> 16);
    q[2] = clamp((l + 104595 * cv + 32768) >> 16);
    if (Bpp == 4) q[3] = alpha;
  }
};

}  // namespace wyq::bench::lumachroma

#endif
