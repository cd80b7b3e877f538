// The table of decoders and their references (see decoders.h); shared by the decoder tests of this folder.
#include "decoders.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lcd {
namespace {

// Saturates a decoded component to a byte; the matrices overshoot at both ends for many valid
// triples.
int clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

}  // namespace

// Reference decoder in integers: coefficients are scaled by 65536, and q16 adds one half (32768)
// before the shift, so a component is rounded to nearest and then clamped. For Bt601 with y = 128
// and neutral chroma, 76284 * 112 = 8543808, about 130.4 in units of 65536, giving 130 in all
// three components.
Rgb decode(Fam f, int y, int c1, int c2) {
  const int u = c1 - 128, v = c2 - 128;
  auto q16 = [](long long s) { return clamp255(int((s + 32768) >> 16)); };
  switch (f) {
    // Bt601 and Csc subtract 16 from luma and stretch it by about 1.164, so 16 decodes to 0 and
    // 235 to 255 at neutral chroma. Yuv and Hdtv take luma at unit gain with no offset. Each
    // family has its own chroma weights, so a decoder given the wrong family shows up on coloured
    // input.
    case Fam::Bt601: {
      const long long l = 76284LL * (y - 16);
      return Rgb{q16(l + 104595LL * v), q16(l - 25690LL * u - 53281LL * v), q16(l + 132186LL * u)};
    }
    case Fam::Yuv: {
      const long long l = 65536LL * y;
      return Rgb{q16(l + 74711LL * v), q16(l - 25821LL * u - 38076LL * v), q16(l + 133169LL * u)};
    }
    case Fam::Csc: {
      const long long l = 76284LL * (y - 16);
      return Rgb{q16(l + 117506LL * v), q16(l - 13959LL * u - 34996LL * v), q16(l + 138609LL * u)};
    }
    case Fam::Hdtv: {
      const long long l = 65536LL * y;
      return Rgb{q16(l + 100925LL * v), q16(l - 11993LL * u - 30081LL * v), q16(l + 119013LL * u)};
    }
  }
  // Reached only by a value without a case above; -1 cannot come out of the clamp, so it is
  // distinguishable from a real component.
  return Rgb{-1, -1, -1};
}

// Row length in bytes and row count of each source plane for a w x h image, without padding. Odd
// sizes are where the layouts part: for w = 5 a C2 row has 10 bytes (two full groups and a half
// one), the chroma planes of P422Floor have 2 columns and those of P422Ceil have 3. The 4:2:0
// layouts round both directions down, so 5 x 3 has 2 x 1 chroma samples.
std::vector<Geometry> sourcePlanes(Src s, int w, int h) {
  switch (s) {
    case Src::I3: return {{3 * w, h}};
    case Src::I4: return {{4 * w, h}};
    case Src::P444: return {{w, h}, {w, h}, {w, h}};
    case Src::C2: return {{2 * w, h}};
    case Src::P422Floor: return {{w, h}, {w / 2, h}, {w / 2, h}};
    case Src::P422Ceil: return {{w, h}, {(w + 1) / 2, h}, {(w + 1) / 2, h}};
    case Src::P420:
    case Src::P420Filter: return {{w, h}, {w / 2, h / 2}, {w / 2, h / 2}};
    case Src::Two420: return {{w, h}, {2 * (w / 2), h / 2}};
    case Src::P411: return {{w, h}, {w / 4, h}, {w / 4, h}};
  }
  return {};
}

// The three four-channel kinds share one geometry; they differ in what expected() does with the
// fourth byte.
std::vector<Geometry> destinationPlanes(Dst d, int w, int h) {
  switch (d) {
    case Dst::C3: return {{3 * w, h}};
    case Dst::C4:
    case Dst::AC4Keep:
    case Dst::AC4Zero: return {{4 * w, h}};
    case Dst::P3: return {{w, h}, {w, h}, {w, h}};
  }
  return {};
}

// Gathers the luma and chroma that pixel (x, y) is decoded from, with any exchange of the chroma
// planes or bytes already undone, so decode() needs no knowledge of the layout. Returns false,
// leaving s as it was, for pixels the decoder is expected not to write. p must be laid out as g
// describes, as the row length serves as the step.
bool samplesOf(const Case& c, const std::vector<std::vector<uint8_t>>& p, const std::vector<Geometry>& g, int w,
               int h, int x, int y, Samples& s) {
  auto at = [&](int plane, int row, int col) { return int(p[plane][size_t(row) * g[plane].bytes + col]); };
  // Planes 1 and 2 in argument order; an exchanged layout holds Cr (V) first.
  auto planar = [&](int row, int col) {
    const int a = at(1, row, col), b = at(2, row, col);
    s.c1 = c.exchanged ? b : a, s.c2 = c.exchanged ? a : b;
  };
  switch (c.src) {
    case Src::I3:
    case Src::I4: {
      const int bpp = c.src == Src::I3 ? 3 : 4;
      s = Samples{at(0, y, bpp * x), at(0, y, bpp * x + 1), at(0, y, bpp * x + 2)};
      return true;
    }
    case Src::P444:
      s.y = at(0, y, x);
      planar(y, x);
      return true;
    case Src::C2: {
      // Two pixels share a group of four bytes. An odd x has its whole group inside the row, so
      // the half-group path below is taken just for the last column of an odd width.
      const int k = x / 2;
      if (2 * k + 1 < w) {
        s = Samples{at(0, y, 4 * k + (x & 1 ? c.c2y1 : c.c2y0)), at(0, y, 4 * k + c.c2c1), at(0, y, 4 * k + c.c2c2)};
        return true;
      }
      // The half group: Y and the chroma byte at its first two bytes; the other component from the pair
      // before, or the same byte when there is none.
      s.y = at(0, y, 4 * k + c.c2y0);
      // The half group keeps bytes 0 and 1 of a full one, so the chroma component whose offset is
      // below 2 is the one present. With YCRCB and w = 5, pixel 4 takes its second component from
      // byte 9 and its first from byte 7, in the group before. With w = 1 there is no such group,
      // and the one chroma byte serves as both.
      const bool ownFirst = c.c2c1 < 2;
      const int own = at(0, y, 4 * k + (ownFirst ? c.c2c1 : c.c2c2));
      const int other = k ? at(0, y, 4 * (k - 1) + (ownFirst ? c.c2c2 : c.c2c1)) : own;
      s.c1 = ownFirst ? own : other, s.c2 = ownFirst ? other : own;
      return true;
    }
    case Src::P422Floor:
      s.y = at(0, y, x);
      // An odd width has no chroma column for its last pixel, which reuses the last one: for w =
      // 5, pixel 4 takes column 1. The width must be at least 2, or the column would be -1.
      planar(y, std::min(x / 2, w / 2 - 1));
      return true;
    case Src::P422Ceil:
      s.y = at(0, y, x);
      planar(y, x / 2);
      return true;
    case Src::P420:
    case Src::P420Filter: {
      // An odd last column or row lies outside the 2 x 2 blocks and is reported as unwritten: in a
      // 5 x 3 image that is column 4 and row 2.
      if (x >= 2 * (w / 2) || y >= 2 * (h / 2)) return false;
      s.y = at(0, y, x);
      const int k = x / 2, n = w / 2;
      // The filtered layout blends horizontally and at odd x only: an even pixel takes its own
      // chroma sample, an odd one the mean with the next sample, rounded up at a half. Neighbours
      // 10 and 13 give 10 at x = 0 and 12 at x = 1. The last pair has no right neighbour and uses
      // its own sample for both pixels; rows are not blended.
      if (c.src == Src::P420 || x % 2 == 0 || k + 1 >= n) {
        planar(y / 2, k);
      } else {
        Samples a{}, b{};
        // planar() writes into s, so each result is copied out before the next call overwrites it.
        planar(y / 2, k), a = s;
        planar(y / 2, k + 1), b = s;
        s.c1 = (a.c1 + b.c1 + 1) >> 1, s.c2 = (a.c2 + b.c2 + 1) >> 1;
      }
      s.y = at(0, y, x);
      return true;
    }
    case Src::Two420: {
      if (x >= 2 * (w / 2) || y >= 2 * (h / 2)) return false;
      // The second plane interleaves the two chroma components, one byte pair for each 2 x 2
      // block.
      const int k = x / 2, a = at(1, y / 2, 2 * k), b = at(1, y / 2, 2 * k + 1);
      s = Samples{at(0, y, x), c.exchanged ? b : a, c.exchanged ? a : b};
      return true;
    }
    case Src::P411:
      s.y = at(0, y, x);
      // Four pixels share a chroma column and leftover pixels reuse the last: with w = 7 there is
      // one column, and pixels 4 to 6 take column 0. This needs w of at least 4.
      planar(y, std::min(x / 4, w / 4 - 1));
      return true;
  }
  return false;
}

// Builds the reference image on top of what dst already holds. Pixels outside the decoded area and
// the fourth byte of AC4Keep are not written, so dst must start with the same contents as the
// buffer handed to the decoder; a comparison of whole buffers then also catches stray writes.
void expected(const Case& c, const std::vector<std::vector<uint8_t>>& src, int w, int h, int alpha,
              std::vector<std::vector<uint8_t>>& dst) {
  const std::vector<Geometry> g = destinationPlanes(c.dst, w, h), sg = sourcePlanes(c.src, w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Samples s;
      if (!samplesOf(c, src, sg, w, h, x, y, s)) continue;
      const Rgb v = decode(c.fam, s.y, s.c1, s.c2);
      // Planar output is stored as R, G, B; the bgr flag is not consulted on this path.
      if (c.dst == Dst::P3) {
        const size_t i = size_t(y) * g[0].bytes + x;
        dst[0][i] = uint8_t(v.r), dst[1][i] = uint8_t(v.g), dst[2][i] = uint8_t(v.b);
        continue;
      }
      const int bpp = c.dst == Dst::C3 ? 3 : 4;
      uint8_t* q = &dst[0][size_t(y) * g[0].bytes + size_t(bpp) * x];
      q[0] = uint8_t(c.bgr ? v.b : v.r), q[1] = uint8_t(v.g), q[2] = uint8_t(c.bgr ? v.r : v.b);
      // C4 takes the caller's alpha and AC4Zero a zero. AC4Keep matches neither test, which leaves
      // its fourth byte as it was.
      if (c.dst == Dst::C4) q[3] = uint8_t(alpha);
      if (c.dst == Dst::AC4Zero) q[3] = 0;
    }
}

// The inverse of samplesOf(): stores a triple where pixel (x, y) will read it. Pixels that share
// chroma overwrite each other's, so the last call for a block decides. There is no clamping to the
// last column as in the reader, so the pixel must belong to a complete chroma group. With
// P420Filter an odd x reads the triple back only if the next chroma sample is equal or absent.
void putSamples(const Case& c, std::vector<std::vector<uint8_t>>& p, const std::vector<Geometry>& g, int x, int y,
                Samples s) {
  auto at = [&](int plane, int row, int col) -> uint8_t& { return p[plane][size_t(row) * g[plane].bytes + col]; };
  auto planar = [&](int row, int col) {
    at(1, row, col) = uint8_t(c.exchanged ? s.c2 : s.c1), at(2, row, col) = uint8_t(c.exchanged ? s.c1 : s.c2);
  };
  switch (c.src) {
    case Src::I3:
    case Src::I4: {
      const int bpp = c.src == Src::I3 ? 3 : 4;
      at(0, y, bpp * x) = uint8_t(s.y), at(0, y, bpp * x + 1) = uint8_t(s.c1), at(0, y, bpp * x + 2) = uint8_t(s.c2);
      return;
    }
    case Src::P444: at(0, y, x) = uint8_t(s.y), planar(y, x); return;
    case Src::C2: {
      const int k = x / 2;
      at(0, y, 4 * k + (x & 1 ? c.c2y1 : c.c2y0)) = uint8_t(s.y);
      at(0, y, 4 * k + c.c2c1) = uint8_t(s.c1), at(0, y, 4 * k + c.c2c2) = uint8_t(s.c2);
      return;
    }
    case Src::P422Floor:
    case Src::P422Ceil: at(0, y, x) = uint8_t(s.y), planar(y, x / 2); return;
    case Src::P420:
    case Src::P420Filter: at(0, y, x) = uint8_t(s.y), planar(y / 2, x / 2); return;
    case Src::Two420:
      at(0, y, x) = uint8_t(s.y);
      at(1, y / 2, 2 * (x / 2)) = uint8_t(c.exchanged ? s.c2 : s.c1);
      at(1, y / 2, 2 * (x / 2) + 1) = uint8_t(c.exchanged ? s.c1 : s.c2);
      return;
    case Src::P411: at(0, y, x) = uint8_t(s.y), planar(y, x / 4); return;
  }
}

// Describes the buffers to the call wrappers. Io receives bare pointers into the vectors, so these
// must outlive it and must not be resized while it is in use.
Io packedIo(const Case& c, const std::vector<std::vector<uint8_t>>& src, const std::vector<Geometry>& g,
            std::vector<std::vector<uint8_t>>& dst, const std::vector<Geometry>& dg) {
  Io io;
  for (size_t i = 0; i < src.size(); ++i) io.srcPl[i] = src[i].data(), io.srcSteps[i] = g[i].bytes;
  // The first plane doubles as the single source pointer, so one Io serves the packed, two-plane
  // and planar signatures alike.
  io.src = io.srcPl[0], io.srcStep = io.srcSteps[0];
  if (c.src == Src::Two420) io.chroma = io.srcPl[1], io.chromaStep = io.srcSteps[1];
  for (size_t i = 0; i < dst.size(); ++i) io.dstPl[i] = dst[i].data();
  // One step is enough for planar output as well, since the three destination planes have equal
  // row lengths.
  io.dst = dst[0].data(), io.dstStep = dg[0].bytes;
  return io;
}

// The OR has its low bit set if either dimension is odd, so 5 x 4 and 4 x 5 both warn, provided
// the case asks for it.
StatusCode expectedStatus(const Case& c, int w, int h) { return c.warnOdd && ((w | h) & 1) ? WarnOddSize : StatusOk; }

namespace {

// Expands to two initialisers of a table row: a lambda that calls the linked function, and one
// that calls the same signature through an untyped address p. The cast takes its type from the
// declared function, so the two cannot drift apart. ARGS arrives with its parentheses, which
// protect its commas and form the call, and it refers to io and r, so the lambda parameters must
// keep these names.
#define LCD_BOTH(fn, ARGS) \
  [](Io& io, Size2D r) { return fn ARGS; }, [](void* p, Io& io, Size2D r) { return reinterpret_cast<decltype(&fn)>(p) ARGS; }
// Chosen at call time, so a test can pass a null plane array by setting a flag in Io, as distinct
// from an array with a null entry.
#define LCD_S (io.nullSrcArray ? nullptr : io.srcPl)
#define LCD_D (io.nullDstArray ? nullptr : io.dstPl)
// The wrappers below differ in the argument list alone. A trailing A adds alpha; the digit in the
// PC and PP forms tells how source steps are passed: 1 for a single step, 3 for the array, 0 for
// none. LCD_D stands where the destination is an array of planes.
#define LCD_C(fn) LCD_BOTH(fn, (io.src, io.srcStep, io.dst, io.dstStep, r))
#define LCD_CA(fn) LCD_BOTH(fn, (io.src, io.srcStep, io.dst, io.dstStep, r, io.alpha))
#define LCD_CP(fn) LCD_BOTH(fn, (io.src, io.srcStep, LCD_D, io.dstStep, r))
#define LCD_PC1(fn) LCD_BOTH(fn, (LCD_S, io.srcSteps[0], io.dst, io.dstStep, r))
#define LCD_PC1A(fn) LCD_BOTH(fn, (LCD_S, io.srcSteps[0], io.dst, io.dstStep, r, io.alpha))
#define LCD_PP1(fn) LCD_BOTH(fn, (LCD_S, io.srcSteps[0], LCD_D, io.dstStep, r))
#define LCD_PC3(fn) LCD_BOTH(fn, (LCD_S, io.srcSteps, io.dst, io.dstStep, r))
#define LCD_PC3A(fn) LCD_BOTH(fn, (LCD_S, io.srcSteps, io.dst, io.dstStep, r, io.alpha))
#define LCD_PP3(fn) LCD_BOTH(fn, (LCD_S, io.srcSteps, LCD_D, io.dstStep, r))
// No steps are passed here, so a change to the steps in Io has no effect on these calls.
#define LCD_PC0(fn) LCD_BOTH(fn, (LCD_S, io.dst, r))
#define LCD_PP0(fn) LCD_BOTH(fn, (LCD_S, LCD_D, r))
#define LCD_P2(fn) LCD_BOTH(fn, (io.src, io.srcStep, io.chroma, io.chromaStep, io.dst, io.dstStep, r))
#define LCD_P2A(fn) LCD_BOTH(fn, (io.src, io.srcStep, io.chroma, io.chromaStep, io.dst, io.dstStep, r, io.alpha))

// Short names to keep the table rows narrow. P1, P2 and P3 are Order values here, unrelated to the
// plane counts in Dst::P3 or LCD_P2.
constexpr Order P1 = Order::PointersFirst, P2 = Order::PlanesAfterSizes, P3 = Order::SizesFirst;
constexpr Fam B6 = Fam::Bt601, YU = Fam::Yuv;
// Byte offsets in a four-byte group, in the order first luma, first chroma component, second luma,
// second component. CBYCR thus puts luma at bytes 1 and 3 and chroma at 0 and 2.
#define YCBCR 0, 1, 2, 3
#define CBYCR 1, 0, 3, 2
#define YCRCB 0, 3, 2, 1
// Zeros as fillers: the offsets are read in the Src::C2 branches alone.
#define NOC2 0, 0, 0, 0

}  // namespace

// The table is built on the first call, so it can be used while other files' statics are still
// being initialised, and references into it stay valid afterwards. Rows are initialised by
// position: a new field in Case needs a value in the same place in each row. The name and the
// wrapper's argument must denote the same function, and the family, layout and flags must describe
// it, since the expected image is derived from them.
const std::vector<Case>& cases() {
  static const std::vector<Case> v = {
      // 4:4:4
      {"wyqiYCbCrToRGB_8u_C3R", B6, Src::I3, NOC2, false, Dst::C3, false, P1, 1, 1, false, false, LCD_C(wyqiYCbCrToRGB_8u_C3R)},
      {"wyqiYCbCrToRGB_8u_AC4R", B6, Src::I4, NOC2, false, Dst::AC4Keep, false, P1, 1, 1, false, false, LCD_C(wyqiYCbCrToRGB_8u_AC4R)},
      {"wyqiYCbCrToRGB_8u_P3C3R", B6, Src::P444, NOC2, false, Dst::C3, false, P1, 1, 1, false, false, LCD_PC1(wyqiYCbCrToRGB_8u_P3C3R)},
      {"wyqiYCbCrToRGB_8u_P3C4R", B6, Src::P444, NOC2, false, Dst::C4, false, P2, 1, 1, false, false, LCD_PC1A(wyqiYCbCrToRGB_8u_P3C4R)},
      {"wyqiYCbCrToRGB_8u_P3R", B6, Src::P444, NOC2, false, Dst::P3, false, P2, 1, 1, false, false, LCD_PP1(wyqiYCbCrToRGB_8u_P3R)},
      {"wyqiYCbCrToBGR_8u_P3C3R", B6, Src::P444, NOC2, false, Dst::C3, true, P1, 1, 1, false, false, LCD_PC1(wyqiYCbCrToBGR_8u_P3C3R)},
      {"wyqiYCbCrToBGR_8u_P3C4R", B6, Src::P444, NOC2, false, Dst::C4, true, P1, 1, 1, false, false, LCD_PC1A(wyqiYCbCrToBGR_8u_P3C4R)},
      {"wyqiYUVToRGB_8u_C3R", YU, Src::I3, NOC2, false, Dst::C3, false, P1, 1, 1, false, false, LCD_C(wyqiYUVToRGB_8u_C3R)},
      {"wyqiYUVToRGB_8u_AC4R", YU, Src::I4, NOC2, false, Dst::AC4Keep, false, P1, 1, 1, false, false, LCD_C(wyqiYUVToRGB_8u_AC4R)},
      {"wyqiYUVToRGB_8u_C3C4R", YU, Src::I3, NOC2, false, Dst::C4, false, P1, 1, 1, false, false, LCD_CA(wyqiYUVToRGB_8u_C3C4R)},
      {"wyqiYUVToRGB_8u_P3C3R", YU, Src::P444, NOC2, false, Dst::C3, false, P2, 1, 1, false, false, LCD_PC1(wyqiYUVToRGB_8u_P3C3R)},
      {"wyqiYUVToRGB_8u_P3R", YU, Src::P444, NOC2, false, Dst::P3, false, P2, 1, 1, false, false, LCD_PP1(wyqiYUVToRGB_8u_P3R)},
      {"wyqiYCbCrToBGR_709CSC_8u_P3C3R", Fam::Csc, Src::P444, NOC2, false, Dst::C3, true, P1, 1, 1, false, false, LCD_PC1(wyqiYCbCrToBGR_709CSC_8u_P3C3R)},
      {"wyqiYCbCrToBGR_709CSC_8u_P3C4R", Fam::Csc, Src::P444, NOC2, false, Dst::C4, true, P1, 1, 1, false, false, LCD_PC1A(wyqiYCbCrToBGR_709CSC_8u_P3C4R)},
      // 4:2:2
      {"wyqiYCbCr422ToRGB_8u_C2P3R", B6, Src::C2, YCBCR, false, Dst::P3, false, P2, 1, 1, false, false, LCD_CP(wyqiYCbCr422ToRGB_8u_C2P3R)},
      {"wyqiYCrCb422ToRGB_8u_C2P3R", B6, Src::C2, YCRCB, false, Dst::P3, false, P2, 1, 1, false, false, LCD_CP(wyqiYCrCb422ToRGB_8u_C2P3R)},
      {"wyqiYCbCr422ToRGB_8u_C2C3R", B6, Src::C2, YCBCR, false, Dst::C3, false, P1, 1, 1, false, false, LCD_C(wyqiYCbCr422ToRGB_8u_C2C3R)},
      {"wyqiYCbCr422ToBGR_8u_C2C3R", B6, Src::C2, YCBCR, false, Dst::C3, true, P1, 2, 1, false, false, LCD_C(wyqiYCbCr422ToBGR_8u_C2C3R)},
      {"wyqiCbYCr422ToRGB_8u_C2C3R", B6, Src::C2, CBYCR, false, Dst::C3, false, P1, 1, 1, false, false, LCD_C(wyqiCbYCr422ToRGB_8u_C2C3R)},
      {"wyqiYCbCr422ToRGB_8u_P3C3R", B6, Src::P422Floor, NOC2, false, Dst::C3, false, P1, 2, 1, false, false, LCD_PC3(wyqiYCbCr422ToRGB_8u_P3C3R)},
      {"wyqiYCbCr422ToBGR_8u_P3C3R", B6, Src::P422Floor, NOC2, false, Dst::C3, true, P1, 2, 1, false, false, LCD_PC3(wyqiYCbCr422ToBGR_8u_P3C3R)},
      {"wyqiYCbCr422ToRGB_8u_C2C4R", B6, Src::C2, YCBCR, false, Dst::C4, false, P1, 1, 1, false, false, LCD_CA(wyqiYCbCr422ToRGB_8u_C2C4R)},
      {"wyqiYCbCr422ToBGR_8u_C2C4R", B6, Src::C2, YCBCR, false, Dst::C4, true, P1, 2, 1, false, false, LCD_CA(wyqiYCbCr422ToBGR_8u_C2C4R)},
      {"wyqiCbYCr422ToBGR_8u_C2C4R", B6, Src::C2, CBYCR, false, Dst::C4, true, P1, 1, 1, false, false, LCD_CA(wyqiCbYCr422ToBGR_8u_C2C4R)},
      {"wyqiYCrCb422ToBGR_8u_C2C3R", B6, Src::C2, YCRCB, false, Dst::C3, true, P1, 1, 1, false, false, LCD_C(wyqiYCrCb422ToBGR_8u_C2C3R)},
      {"wyqiYCrCb422ToBGR_8u_C2C4R", B6, Src::C2, YCRCB, false, Dst::C4, true, P1, 1, 1, false, false, LCD_CA(wyqiYCrCb422ToBGR_8u_C2C4R)},
      {"wyqiYCrCb422ToRGB_8u_C2C3R", B6, Src::C2, YCRCB, false, Dst::C3, false, P1, 1, 1, false, false, LCD_C(wyqiYCrCb422ToRGB_8u_C2C3R)},
      {"wyqiYCrCb422ToRGB_8u_C2C4R", B6, Src::C2, YCRCB, false, Dst::C4, false, P1, 1, 1, false, false, LCD_CA(wyqiYCrCb422ToRGB_8u_C2C4R)},
      {"wyqiCbYCr422ToBGR_709HDTV_8u_C2C3R", Fam::Hdtv, Src::C2, CBYCR, false, Dst::C3, true, P1, 1, 1, false, false, LCD_C(wyqiCbYCr422ToBGR_709HDTV_8u_C2C3R)},
      {"wyqiCbYCr422ToBGR_709HDTV_8u_C2C4R", Fam::Hdtv, Src::C2, CBYCR, false, Dst::C4, true, P1, 1, 1, false, false, LCD_CA(wyqiCbYCr422ToBGR_709HDTV_8u_C2C4R)},
      {"wyqiYUV422ToRGB_8u_C2C3R", YU, Src::C2, YCBCR, false, Dst::C3, false, P2, 1, 1, false, false, LCD_C(wyqiYUV422ToRGB_8u_C2C3R)},
      {"wyqiYUV422ToRGB_8u_P3C3R", YU, Src::P422Ceil, NOC2, false, Dst::C3, false, P2, 1, 1, false, false, LCD_PC3(wyqiYUV422ToRGB_8u_P3C3R)},
      {"wyqiYUV422ToRGB_8u_P3C3", YU, Src::P422Ceil, NOC2, false, Dst::C3, false, P2, 1, 1, false, true, LCD_PC0(wyqiYUV422ToRGB_8u_P3C3)},
      {"wyqiYUV422ToRGB_8u_P3R", YU, Src::P422Ceil, NOC2, false, Dst::P3, false, P2, 1, 1, false, false, LCD_PP3(wyqiYUV422ToRGB_8u_P3R)},
      {"wyqiYUV422ToRGB_8u_P3", YU, Src::P422Ceil, NOC2, false, Dst::P3, false, P2, 1, 1, false, true, LCD_PP0(wyqiYUV422ToRGB_8u_P3)},
      {"wyqiYUV422ToRGB_8u_P3AC4R", YU, Src::P422Ceil, NOC2, false, Dst::AC4Zero, false, P2, 1, 1, false, false, LCD_PC3(wyqiYUV422ToRGB_8u_P3AC4R)},
      // 4:2:0 two planes
      {"wyqiYCbCr420ToBGR_8u_P2C3R", B6, Src::Two420, NOC2, false, Dst::C3, true, P1, 1, 1, true, false, LCD_P2(wyqiYCbCr420ToBGR_8u_P2C3R)},
      {"wyqiYCbCr420ToBGR_8u_P2C4R", B6, Src::Two420, NOC2, false, Dst::C4, true, P1, 1, 1, true, false, LCD_P2A(wyqiYCbCr420ToBGR_8u_P2C4R)},
      {"wyqiYCbCr420ToRGB_8u_P2C3R", B6, Src::Two420, NOC2, false, Dst::C3, false, P1, 1, 1, true, false, LCD_P2(wyqiYCbCr420ToRGB_8u_P2C3R)},
      {"wyqiYCbCr420ToRGB_8u_P2C4R", B6, Src::Two420, NOC2, false, Dst::C4, false, P1, 1, 1, true, false, LCD_P2A(wyqiYCbCr420ToRGB_8u_P2C4R)},
      {"wyqiYCrCb420ToBGR_8u_P2C3R", B6, Src::Two420, NOC2, true, Dst::C3, true, P1, 1, 1, true, false, LCD_P2(wyqiYCrCb420ToBGR_8u_P2C3R)},
      {"wyqiYCrCb420ToBGR_8u_P2C4R", B6, Src::Two420, NOC2, true, Dst::C4, true, P3, 1, 1, true, false, LCD_P2A(wyqiYCrCb420ToBGR_8u_P2C4R)},
      {"wyqiYCrCb420ToRGB_8u_P2C3R", B6, Src::Two420, NOC2, true, Dst::C3, false, P1, 1, 1, true, false, LCD_P2(wyqiYCrCb420ToRGB_8u_P2C3R)},
      {"wyqiYCrCb420ToRGB_8u_P2C4R", B6, Src::Two420, NOC2, true, Dst::C4, false, P3, 1, 1, true, false, LCD_P2A(wyqiYCrCb420ToRGB_8u_P2C4R)},
      // 4:2:0 and 4:1:1 three planes
      {"wyqiYCbCr420ToBGR_8u_P3C4R", B6, Src::P420, NOC2, false, Dst::C4, true, P2, 1, 1, true, false, LCD_PC3A(wyqiYCbCr420ToBGR_8u_P3C4R)},
      {"wyqiYCrCb420ToRGB_8u_P3C4R", B6, Src::P420, NOC2, true, Dst::C4, false, P2, 1, 1, true, false, LCD_PC3A(wyqiYCrCb420ToRGB_8u_P3C4R)},
      {"wyqiYCrCb420ToBGR_Filter_8u_P3C4R", B6, Src::P420Filter, NOC2, true, Dst::C4, true, P2, 1, 1, true, false, LCD_PC3A(wyqiYCrCb420ToBGR_Filter_8u_P3C4R)},
      {"wyqiYCbCr420ToBGR_8u_P3C3R", B6, Src::P420, NOC2, false, Dst::C3, true, P2, 1, 1, true, false, LCD_PC3(wyqiYCbCr420ToBGR_8u_P3C3R)},
      {"wyqiYCbCr420ToRGB_8u_P3C3R", B6, Src::P420, NOC2, false, Dst::C3, false, P2, 1, 1, true, false, LCD_PC3(wyqiYCbCr420ToRGB_8u_P3C3R)},
      {"wyqiYCbCr411ToBGR_8u_P3C3R", B6, Src::P411, NOC2, false, Dst::C3, true, P1, 4, 1, false, false, LCD_PC3(wyqiYCbCr411ToBGR_8u_P3C3R)},
      {"wyqiYCbCr411ToBGR_8u_P3C4R", B6, Src::P411, NOC2, false, Dst::C4, true, P1, 4, 1, false, false, LCD_PC3A(wyqiYCbCr411ToBGR_8u_P3C4R)},
      {"wyqiYCbCr420ToBGR_709CSC_8u_P3C3R", Fam::Csc, Src::P420, NOC2, false, Dst::C3, true, P2, 1, 1, true, false, LCD_PC3(wyqiYCbCr420ToBGR_709CSC_8u_P3C3R)},
      {"wyqiYCbCr420ToBGR_709HDTV_8u_P3C4R", Fam::Hdtv, Src::P420, NOC2, false, Dst::C4, true, P2, 1, 1, true, false, LCD_PC3A(wyqiYCbCr420ToBGR_709HDTV_8u_P3C4R)},
      {"wyqiYUV420ToRGB_8u_P3R", YU, Src::P420, NOC2, false, Dst::P3, false, P2, 1, 1, true, false, LCD_PP3(wyqiYUV420ToRGB_8u_P3R)},
      {"wyqiYUV420ToRGB_8u_P3", YU, Src::P420, NOC2, false, Dst::P3, false, P2, 1, 1, true, true, LCD_PP0(wyqiYUV420ToRGB_8u_P3)},
      {"wyqiYUV420ToRGB_8u_P3C3R", YU, Src::P420, NOC2, false, Dst::C3, false, P2, 1, 1, true, false, LCD_PC3(wyqiYUV420ToRGB_8u_P3C3R)},
      {"wyqiYUV420ToRGB_8u_P3C3", YU, Src::P420, NOC2, false, Dst::C3, false, P2, 1, 1, true, true, LCD_PC0(wyqiYUV420ToRGB_8u_P3C3)},
      {"wyqiYUV420ToRGB_8u_P3AC4R", YU, Src::P420, NOC2, false, Dst::AC4Zero, false, P2, 1, 1, true, false, LCD_PC3(wyqiYUV420ToRGB_8u_P3AC4R)},
      {"wyqiYUV420ToBGR_8u_P3C3R", YU, Src::P420, NOC2, false, Dst::C3, true, P2, 2, 2, true, false, LCD_PC3(wyqiYUV420ToBGR_8u_P3C3R)},
  };
  return v;
}

// An unknown name records a failure without ending the test and yields an empty case. That case is
// static so that the returned reference does not dangle.
const Case& byName(const char* n) {
  for (const Case& c : cases())
    if (c.name == n) return c;
  static Case none{};
  ADD_FAILURE() << "no case " << n;
  return none;
}

}  // namespace lcd
