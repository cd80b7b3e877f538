// Shared by the luma-chroma encoder and decoder benches: the planes of an image in the shared buffers and
// the case against libyuv.
#ifndef WYQ_BENCH_COLOR_LUMACHROMA_BENCH_H
#define WYQ_BENCH_COLOR_LUMACHROMA_BENCH_H

#include <string>

#include "bench_support.h"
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

// A case against libyuv over images of srcBytes-byte source pixels: wyq(shape) and yuv(shape) return the
// callables.
template <class Wyq, class Yuv>
void vsLibyuv(const std::string& name, const char* wyqName, int srcBytes, Wyq wyq, Yuv yuv) {
  if (!wyqSymbol(wyqName)) return;
#ifdef WYQ_HAVE_LIBYUV
  pair(
      name, "libyuv", [=](size_t bytes) { return wyq(shapeOf(bytes, srcBytes)); },
      [=](size_t bytes) { return yuv(shapeOf(bytes, srcBytes)); }, imageSizes(srcBytes));
#else
  (void)wyq;
  (void)yuv;
  skip(name, "libyuv (libyuv.h, libyuv.so) was not found at configure time");
#endif
}

}  // namespace wyq::bench::lumachroma

#endif
