// The quadrangle warp spec as its fields read: identity quadrangles, the trapezium's replaced corner,
// perspective coefficients, cleared smoothing, misses and their sizes, the cubic transparent band, the
// checks in order, the stored constant value, and initialisations inside their reported sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/warp/warp.h"

namespace {

namespace wp = wyq::WYQ_CODE::image::warp;

// Corners in order around the square, at the first and last pixel centres of a 10 x 10 image, so
// mapping it onto itself is the identity.
const double kSq[4][2] = {{0, 0}, {9, 0}, {9, 9}, {0, 9}};

// Arguments of one query and initialisation. The defaults form a call that succeeds, so a test
// changes only the fields it is about. The value pointer is borrowed: its array must outlive the
// Built made from it.
struct Q {
  int32_t interp = WarpLinear, sw = 10, sh = 10, dw = 10, dh = 10, kind = 0, type = Elem8u, nch = 3;
  double src[4][2], dst[4][2];
  int32_t border = 7, smooth = 0;
  const double* value = nullptr;
  Q() {
    std::memcpy(src, kSq, sizeof kSq);
    std::memcpy(dst, kSq, sizeof kSq);
  }
};

// Runs the size query and then the initialisation on the same arguments, keeping both statuses so
// that a test can compare them.
struct Built {
  std::vector<uint8_t> mem;
  int64_t spec = 0, init = 0;
  StatusCode sizeSt, st;
  size_t off;
  // The default offset of 3 puts the block at an odd place; s() therefore finds the record through
  // specIn and not by a plain cast.
  Built(const Q& q, size_t offset = 3) : off(offset) {
    sizeSt = wp::owniWarpQuadGetSize_L(q.sw, q.sh, q.src, q.dw, q.dh, q.dst, q.kind, q.type, q.interp, q.border, &spec,
                                       &init);
    // A failed query gives no usable size, so 4096 bytes take its place and the initialisation
    // still runs and reports its own status. The 0xA5 fill shows later which bytes were written.
    mem.assign((sizeSt < 0 ? 4096 : spec) + offset + 64, 0xA5);
    uint8_t buf[64];
    st = wp::owniWarpQuadInit_L(q.interp, q.sw, q.sh, q.src, q.dw, q.dh, q.dst, q.kind, q.type, q.nch, 0.5, 0.25,
                                q.border, q.value, q.smooth, q.kind ? wp::kTagWarpQuad : wp::kTagWarp,
                                mem.data() + offset, buf);
  }
  WarpSpec* s() { return wp::specIn(mem.data() + off); }
  // Checks the 64 bytes behind the reported size. With offset 3 and size n these are bytes n + 3
  // to n + 66. After a failed query there is no size to hold to, so the answer is true.
  bool tailIntact() const {
    if (sizeSt < 0) return true;
    for (size_t i = off + spec; i < mem.size(); ++i)
      if (mem[i] != 0xA5) return false;
    return true;
  }
};

TEST(WarpQuadSpec, IdentityQuadrangles) {
  Q q;
  Built b(q);
  ASSERT_EQ(b.st, StatusOk);
  EXPECT_EQ(b.sizeSt, StatusOk);
  WarpSpec* s = b.s();
  EXPECT_EQ(s->tag, wp::kTagWarp);
  const double id[6] = {1, 0, 0, 0, 1, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s->inverseCoeffs[i], id[i]) << i;
  ASSERT_TRUE(s->innerRowFirst == 0 && s->innerRowLast == 9);
  // The span table begins directly behind the record, with no gap.
  EXPECT_EQ(reinterpret_cast<uint8_t*>(s->innerSpans), reinterpret_cast<uint8_t*>(s + 1));
  for (int r = 0; r < 10; ++r) EXPECT_TRUE(s->innerSpans[r].xFirst == 0 && s->innerSpans[r].xLast == 9) << r;
  EXPECT_TRUE(s->rightAngle == nullptr && s->simpleSpec == nullptr && s->initStatus == 0);
  EXPECT_TRUE(b.tailIntact());
}

TEST(WarpQuadSpec, TrapeziumAndPerspective) {
  Q q;
  // The lower side is 5 long and the upper 9, so no affine map reaches all four corners.
  const double trap[4][2] = {{0, 0}, {9, 0}, {7, 9}, {2, 9}};
  std::memcpy(q.dst, trap, sizeof trap);
  Built b(q);
  EXPECT_EQ(b.st, WarnNotParallelogram);
  EXPECT_EQ(b.sizeSt, WarnNotParallelogram);
  // The warning is only returned; the record itself keeps 0, unlike after a miss.
  EXPECT_EQ(b.s()->initStatus, 0);
  // Spans of the parallelogram through q0, q1, q2: (0,0), (9,0), (7,9), (-2,9).
  EXPECT_TRUE(b.s()->innerSpans[9].xFirst == 0 && b.s()->innerSpans[9].xLast == 7);
  // A perspective map can meet all four corners, so the same trapezium now gives no warning.
  q.kind = 1;
  Built p(q);
  ASSERT_EQ(p.st, StatusOk);
  EXPECT_EQ(p.s()->tag, wp::kTagWarpQuad);
  EXPECT_EQ(p.s()->transformKind, 1);
  EXPECT_NE(p.s()->inverseCoeffs[7], 0.0);  // the trapezium narrows along y
  EXPECT_NE(p.s()->inverseCoeffs[8], 0.0);
  // The inverse takes the destination corners back to the source corners.
  for (int i = 0; i < 4; ++i) {
    double x, y;
    wp::ownpi_WarpPerspectiveTransform(p.s()->inverseCoeffs, trap[i][0], trap[i][1], &x, &y);
    EXPECT_NEAR(x, kSq[i][0], 1e-9);
    EXPECT_NEAR(y, kSq[i][1], 1e-9);
  }
  q.type = Elem64f;
  EXPECT_EQ(Built(q).st, ErrDataType);
}

TEST(WarpQuadSpec, SmoothingClearedAndMisses) {
  Q q;
  q.smooth = 1;
  // The source is 10 wide, so its last column is 9. The moved corner also spoils the
  // parallelogram, which is why any non-negative status is accepted below.
  q.src[2][0] = 12;  // beyond the source
  Built b(q);
  EXPECT_GE(b.st, 0);
  EXPECT_EQ(b.s()->smoothEdge, 0);
  const double zero[8] = {};
  EXPECT_EQ(std::memcmp(b.s()->srcQuad, zero, sizeof zero), 0);
  Q m;
  // Moves the corners to x = 50 to 59, wholly past the 10 destination columns.
  for (auto& p : m.dst) p[0] += 50;
  Built o(m);
  EXPECT_EQ(o.st, WarnQuadOutside);
  EXPECT_EQ(o.sizeSt, WarnQuadOutside);
  EXPECT_EQ(o.s()->initStatus, 30);
  // The last row lies before the first, so a loop from first to last runs zero times.
  EXPECT_TRUE(o.s()->innerRowFirst == -1 && o.s()->innerRowLast == -2);
  EXPECT_EQ(o.spec, wp::kSpecRecordBytes + 24);
  m.interp = WarpCubic;
  EXPECT_EQ(Built(m).spec, wp::kSpecRecordBytes + 48);
}

TEST(WarpQuadSpec, CubicTransparentBand) {
  Q q;
  q.interp = WarpCubic, q.smooth = 1;
  Built b(q);
  ASSERT_EQ(b.st, StatusOk);
  WarpSpec* s = b.s();
  EXPECT_EQ(s->smoothEdge, 0);
  // The cubic kernel needs neighbours on both sides, so the outermost rows and columns are left to
  // the edge spans.
  ASSERT_TRUE(s->innerRowFirst == 1 && s->innerRowLast == 8);
  ASSERT_TRUE(s->edgeRowFirst == 0 && s->edgeRowLast == 9);
  // Rows 1 to 8 take eight inner spans, and the edge spans follow at once. Both tables are indexed
  // from their own first row: innerSpans[0] is row 1.
  EXPECT_EQ(s->edgeSpans, s->innerSpans + 8);
  for (int r = 0; r < 8; ++r) EXPECT_TRUE(s->innerSpans[r].xFirst == 1 && s->innerSpans[r].xLast == 8) << r;
  for (int r = 0; r < 10; ++r) EXPECT_TRUE(s->edgeSpans[r].xFirst == 0 && s->edgeSpans[r].xLast == 9) << r;
  EXPECT_TRUE(b.tailIntact());
}

TEST(WarpQuadSpec, ChecksInOrder) {
  // The second and third corners are swapped, so two sides cross at (4.5, 4.5).
  const double bow[4][2] = {{0, 0}, {9, 9}, {9, 0}, {0, 9}};
  const double nanq[4][2] = {{0, 0}, {9, NAN}, {9, 9}, {0, 9}};
  // One row sets the arguments that differ from a good call and the status expected from each
  // function. Where a row breaks two rules, the status tells which check comes first.
  struct Case {
    const char* what;
    int32_t border, kind, type, sw, interp;
    // Must point at four corners, since the loop copies the full size of q.src from it.
    const double (*src)[2];
    StatusCode size, init;
  } cases[] = {
      {"word 6", 6, 0, Elem8u, 10, WarpLinear, kSq, ErrBorder, ErrBorder},
      {"word 1", 1, 0, Elem8u, 10, WarpLinear, kSq, ErrBorder, ErrBorder},
      {"0xF1 linear", 0xF1, 0, Elem8u, 10, WarpLinear, kSq, StatusOk, StatusOk},
      {"0xF1 nearest", 0xF1, 0, Elem8u, 10, WarpNearest, kSq, ErrBorder, ErrBorder},
      {"0xF6", 0xF6, 0, Elem8u, 10, WarpLinear, kSq, StatusOk, StatusOk},
      {"kind 2", 7, 2, Elem8u, 10, WarpLinear, kSq, ErrQuadFlag, ErrQuadFlag},
      {"64f perspective", 7, 1, Elem64f, 10, WarpLinear, kSq, ErrDataType, ErrDataType},
      {"type before sides", 0x17, 0, 3, 10, WarpLinear, kSq, ErrDataType, ErrDataType},
      {"source 1 after type", 7, 0, Elem8u, 1, WarpLinear, kSq, ErrSize, ErrSize},
      {"bow tie", 7, 0, Elem8u, 10, WarpLinear, bow, ErrQuad, ErrQuad},
      {"nan vertex", 7, 0, Elem8u, 10, WarpLinear, nanq, ErrQuad, ErrQuad},
  };
  for (const Case& k : cases) {
    Q q;
    q.border = k.border, q.kind = k.kind, q.type = k.type, q.sw = k.sw, q.interp = k.interp;
    std::memcpy(q.src, k.src, sizeof q.src);
    Built b(q);
    EXPECT_EQ(b.sizeSt, k.size) << k.what;
    EXPECT_EQ(b.st, k.init) << k.what;
    if (k.init == ErrQuad) {
      // The fill was 0xA5, so a zero tag shows that the initialisation cleared it before returning
      // this error.
      EXPECT_EQ(b.s()->tag, 0) << k.what;
    }
  }
  Q q;
  // Smoothing is refused with this border word, whereas with word 7 it is accepted and may be
  // cleared.
  q.border = 0xF6, q.smooth = 1;
  EXPECT_EQ(Built(q).st, ErrMode);
  uint8_t mem[4096];
  // Called directly because Built passes a work buffer every time; here the cubic initialisation
  // gets none.
  EXPECT_EQ(wp::owniWarpQuadInit_L(WarpCubic, 10, 10, kSq, 10, 10, kSq, 0, Elem8u, 1, 0, 0, 7, nullptr, 0,
                                   wp::kTagWarp, mem, nullptr),
            ErrNullPointer);
}

TEST(WarpQuadSpec, ConstantValueStored) {
  // Four values for three channels: the fourth must stay 0 in the record, not become 6.
  const double v[4] = {3, 4, 5, 6};
  Q q;
  q.border = 0xF6, q.value = v;
  Built b(q);
  ASSERT_EQ(b.st, StatusOk);
  EXPECT_TRUE(b.s()->borderValue[0] == 3 && b.s()->borderValue[2] == 5 && b.s()->borderValue[3] == 0);
  q.value = nullptr;
  // The temporary Built lives to the end of the full expression, so the pointer from s() is still
  // valid when read.
  EXPECT_EQ(Built(q).s()->borderValue[0], 0.0);
}

TEST(WarpQuadSpec, InsideReportedSize) {
  // Corners partly outside the image, well inside it, far beyond it, half a pixel apart, and the
  // plain square; each serves as source and as destination.
  const double shapes[][4][2] = {{{-3, 2}, {14, -1}, {12, 13}, {1, 9}},   {{2, 2}, {7, 3}, {8, 7}, {1, 6}},
                                 {{0, 0}, {1e6, 0}, {1e6, 1e6}, {0, 1e6}}, {{4, 4}, {4.5, 4}, {4.5, 4.5}, {4, 4.5}},
                                 {{0, 0}, {9, 0}, {9, 9}, {0, 9}}};
  int n = 0;
  for (const auto& a : shapes)
    for (const auto& d : shapes)
      for (int32_t kind : {0, 1})
        for (int32_t interp : {WarpNearest, WarpLinear, WarpCubic}) {
          Q q;
          std::memcpy(q.src, a, sizeof q.src);
          std::memcpy(q.dst, d, sizeof q.dst);
          q.kind = kind, q.interp = interp, q.dw = 23, q.dh = 17;
          // Offsets run from 1 to 15 and start again: n = 14 gives 15 and n = 15 gives 1.
          Built b(q, 1 + n % 15);
          // Counted before the skip, so refused combinations also move the offset on; the number
          // printed on failure is one above the one used for it.
          ++n;
          if (b.sizeSt < 0) continue;
          // Once the query has accepted the arguments, the initialisation may warn but not fail.
          ASSERT_GE(b.st, 0);
          EXPECT_TRUE(b.tailIntact()) << n;
        }
}

}  // namespace
