// The repacking conversions as a table of cases, with a reference written from the layouts and sample
// rules (index arithmetic for the copies, the exact integer formulas for the filters).
#ifndef WYQ_TESTS_COLOR_LUMACHROMA_REPACKS_H
#define WYQ_TESTS_COLOR_LUMACHROMA_REPACKS_H

#include <climits>
#include <cstdint>
#include <vector>

#include "wyq/wyqcolor.h"

namespace lcr {

// What a case computes: byte moves by the subsampling pair's rule, plane resampling, interlaced filters,
// four-tap upsampling, sliced vertical averages, luma extraction.
enum class Kind { Move, Res, Int, Up, Slice, Gray };
// Side layouts: packed 4:2:2 in the orders YCbCr (Y), CbYCr (U), YCrCb (R); planes Y, Cb, Cr (P3) or Y,
// Cr, Cb (P3x); two planes with Cb, Cr (P2) or Cr, Cb (P2r) pairs; one gray plane.
enum class L { C2Y, C2U, C2R, P3, P3x, P2, P2r, G };
enum class Sub { S422, S420, S411, S1620 };
// Pointers: every pointer then the size. Split: outer pointers, size below 1, planes, size below 2.
// WarnOddWidth: pointers first, and WarnOddSize for an odd width.
enum class Order { Pointers, Split, WarnOddWidth };
constexpr int kAny = INT_MIN;  // height not tested

struct Io {
  const uint8_t* sp[3] = {};
  int32_t ss[3] = {};
  uint8_t* dp[3] = {};
  int32_t ds[3] = {};
  bool nullSrcArr = false, nullDstArr = false, nullDstSteps = false;
  const uint8_t* const* sa() const { return nullSrcArr ? nullptr : sp; }
  uint8_t* const* da() const { return nullDstArr ? nullptr : dp; }
  const int32_t* dsa() const { return nullDstSteps ? nullptr : ds; }
};

struct Case {
  const char* name;
  Kind kind;
  L src;
  Sub ssub;
  L dst;
  Sub dsub;
  int minW, minH;
  Order order;
  StatusCode (*via)(void* f, Io& io, Size2D roi, int32_t layout);
  void* fn;  // the export of the build under test
  StatusCode call(Io& io, Size2D roi, int32_t layout = 21) const { return via(fn, io, roi, layout); }
};
const std::vector<Case>& cases();
const Case& byName(const char* name);

// One plane: `rows` rows of `bytes`, packed, with `above` more rows before row 0 (the rows a slice reaches).
struct Plane {
  int bytes = 0, rows = 0, above = 0;
  std::vector<uint8_t> b;
  uint8_t& at(int r, int x) { return b[size_t(r + above) * bytes + x]; }
  uint8_t at(int r, int x) const { return b[size_t(r + above) * bytes + x]; }
};
typedef std::vector<Plane> Img;

// The planes of a side for a w x h region (chroma planes of exactly their stated size), unfilled.
Img sourcePlanes(const Case& c, int w, int h);
Img destinationPlanes(const Case& c, int w, int h);
// The rounded region a case converts.
void rounded(const Case& c, int w, int h, int& W, int& H);
// The destination after the call, from its contents before it.
void reference(const Case& c, const Img& src, Img& dst, int w, int h, int32_t layout);

}  // namespace lcr

#endif
