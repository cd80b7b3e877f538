// The decoders from YCbCr and YUV to RGB and BGR as a table of cases, with references written from the
// family formulas (one exact integer formula per family for every pixel) and from the layouts: which luma
// and chroma samples each pixel takes.
#ifndef WYQ_TESTS_COLOR_LUMACHROMA_DECODERS_H
#define WYQ_TESTS_COLOR_LUMACHROMA_DECODERS_H

#include <cstdint>
#include <string>
#include <vector>

#include "wyq/wyqcolor.h"

namespace lcd {

enum class Fam { Bt601, Yuv, Csc, Hdtv };
// Source layouts: interleaved 4:4:4 of 3 or 4 bytes, 4:4:4 planes with one step, packed 4:2:2, 4:2:2 planes
// with floor(w/2) or ceil(w/2) chroma samples a row, 4:2:0 planes (replicated or horizontally
// interpolated chroma), two-plane 4:2:0, 4:1:1 planes.
enum class Src { I3, I4, P444, C2, P422Floor, P422Ceil, P420, P420Filter, Two420, P411 };
// Destinations: three bytes, four with the alpha argument's low byte, AC4 with the fourth byte kept or
// zeroed, three planes with one step.
enum class Dst { C3, C4, AC4Keep, AC4Zero, P3 };
enum class Order { PointersFirst, PlanesAfterSizes, SizesFirst };

struct Io {
  const uint8_t* src = nullptr;  // interleaved, packed 4:2:2, or the luma plane of two planes
  int32_t srcStep = 0;
  const uint8_t* chroma = nullptr;  // the chroma plane of two planes
  int32_t chromaStep = 0;
  const uint8_t* srcPl[3] = {};
  int32_t srcSteps[3] = {};  // srcSteps[0] also serves the one-step plane forms
  uint8_t* dst = nullptr;
  int32_t dstStep = 0;
  uint8_t* dstPl[3] = {};
  int32_t alpha = 0;
  bool nullSrcArray = false, nullDstArray = false;  // pass a null plane-pointer array
};

struct Case {
  std::string name;
  Fam fam;
  Src src;
  int c2y0, c2c1, c2y1, c2c2;  // C2 byte positions of Y0, chroma 1, Y1, chroma 2
  bool exchanged;              // planes or pairs hold Cr (V) before Cb (U)
  Dst dst;
  bool bgr;
  Order order;
  int minW, minH;
  bool warnOdd;  // WarnOddSize for an odd width or height
  bool implied;  // no steps: packed rows
  StatusCode (*call)(Io&, Size2D);
  StatusCode (*via)(void*, Io&, Size2D);  // through a build's export
};

const std::vector<Case>& cases();
const Case& byName(const char* name);

struct Rgb {
  int r, g, b;
};
// The family formula: c1 is Cb or U, c2 Cr or V.
Rgb decode(Fam f, int y, int c1, int c2);

// The bytes of one source plane (or interleaved image) and one destination plane for a w x h region.
struct Geometry {
  int bytes, rows;
};
std::vector<Geometry> sourcePlanes(Src s, int w, int h);
std::vector<Geometry> destinationPlanes(Dst d, int w, int h);

// A source image: the bytes of every plane (rows of Geometry::bytes, packed) and the samples its layout
// gives pixel (x, y), false where the entry converts nothing.
struct Samples {
  int y, c1, c2;
};
// `g` is sourcePlanes(c.src, w, h).
bool samplesOf(const Case& c, const std::vector<std::vector<uint8_t>>& planes, const std::vector<Geometry>& g, int w,
               int h, int x, int y, Samples& s);
// The destination planes after the call, from their contents before it (`alpha` the call's argument).
void expected(const Case& c, const std::vector<std::vector<uint8_t>>& src, int w, int h, int alpha,
              std::vector<std::vector<uint8_t>>& dst);
StatusCode expectedStatus(const Case& c, int w, int h);
// Writes pixel (x, y)'s samples into source planes of layout c (a chroma sample shared by a group is
// written by each of its pixels).
void putSamples(const Case& c, std::vector<std::vector<uint8_t>>& planes, const std::vector<Geometry>& g, int x, int y,
                Samples s);
// An Io over planes of packed rows (each step the plane's row bytes), source and destination.
Io packedIo(const Case& c, const std::vector<std::vector<uint8_t>>& src, const std::vector<Geometry>& g,
            std::vector<std::vector<uint8_t>>& dst, const std::vector<Geometry>& dg);

}  // namespace lcd

#endif
