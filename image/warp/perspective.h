// The perspective warp's spec view and the workers shared by its sources.
//
// A perspective spec is the warp family's one record (WarpSpec, warp.h) at the same place in the caller's
// block, so the processing entries read a perspective spec, a quadrangle spec with a perspective map and an
// affine spec through one layout. Two words the affine record keeps as sub-record addresses are the
// perspective spec's `nonConvex` and `finiteSrcRoi`; both are 0 in a quadrangle spec, whose two addresses
// are never set. The span tables follow the record: the inner table first, the outer one right after the
// entries the inner region had before it was narrowed to the outer band.
#ifndef WYQ_IMAGE_WARP_PERSPECTIVE_H
#define WYQ_IMAGE_WARP_PERSPECTIVE_H

#include <stddef.h>
#include <stdint.h>

#include "image/warp/warp.h"

struct PerspectiveSpec {
  int32_t specTag;  // 0: the perspective spec carries no tag
  int32_t srcWidth, srcHeight;
  int32_t srcRoiX, srcRoiY, srcRoiWidth, srcRoiHeight;  // cropped to the source image
  int32_t dstWidth, dstHeight;
  int32_t direction;
  int32_t transformKind;  // 1 perspective, 0 affine
  int32_t dataType;
  int32_t interpolation;
  double dstToSrc[9];
  int32_t outerRowFirst, outerRowLast;  // -1, -2 for a miss; 0, 0 without an outer table
  int32_t innerRowFirst, innerRowLast;  // -1, -2 for a miss
  int32_t smoothEdge;
  double cubicB, cubicC;
  int32_t border;
  double borderValue[4];
  int32_t numChannels;
  WarpRowSpan* outerSpans;  // null without an outer region
  WarpRowSpan* innerSpans;
  int32_t initStatus;  // 0 or WarnQuadOutside
  union {
    void* simpleSlot;
    int32_t nonConvex;
  };
  union {
    void* rightAngleSlot;
    int32_t finiteSrcRoi;
  };
  double srcRoiQuad[4][2];
  int32_t quadOrientation;
};

#define WYQ_PERSP_SAME(a, b) static_assert(offsetof(PerspectiveSpec, a) == offsetof(WarpSpec, b), #a)
WYQ_PERSP_SAME(srcWidth, srcWidth);
WYQ_PERSP_SAME(srcRoiX, srcRoiX);
WYQ_PERSP_SAME(dstWidth, dstWidth);
WYQ_PERSP_SAME(transformKind, transformKind);
WYQ_PERSP_SAME(interpolation, interpolation);
WYQ_PERSP_SAME(dstToSrc, inverseCoeffs);
WYQ_PERSP_SAME(outerRowFirst, edgeRowFirst);
WYQ_PERSP_SAME(innerRowLast, innerRowLast);
WYQ_PERSP_SAME(smoothEdge, smoothEdge);
WYQ_PERSP_SAME(cubicB, cubicB);
WYQ_PERSP_SAME(border, borderType);
WYQ_PERSP_SAME(borderValue, borderValue);
WYQ_PERSP_SAME(numChannels, numChannels);
WYQ_PERSP_SAME(outerSpans, edgeSpans);
WYQ_PERSP_SAME(innerSpans, innerSpans);
WYQ_PERSP_SAME(initStatus, initStatus);
WYQ_PERSP_SAME(nonConvex, simpleSpec);
WYQ_PERSP_SAME(finiteSrcRoi, rightAngle);
WYQ_PERSP_SAME(srcRoiQuad, srcQuad);
WYQ_PERSP_SAME(quadOrientation, srcQuadOrientation);
#undef WYQ_PERSP_SAME
static_assert(sizeof(PerspectiveSpec) == sizeof(WarpSpec), "one record for every warp spec");

WYQ_NS_BEGIN
namespace image {
namespace warp {

inline const PerspectiveSpec* perspectiveIn(const void* block) {
  return reinterpret_cast<const PerspectiveSpec*>(specIn(block));
}
inline PerspectiveSpec* perspectiveIn(void* block) { return reinterpret_cast<PerspectiveSpec*>(specIn(block)); }

// ---- geometry (double, formulas in their stated order) ----
// Corners (x0, y0), (x1, y0), (x1, y1), (x0, y1) through m, each row summed (m0 x + m1 y) + m2.
void ownpi_WarpPerspectiveRectFP(const double m[9], double x0, double y0, double x1, double y1, double q[4][2]);
// adj m = det(m) I; not divided by the determinant.
void ownpi_GetPerspectiveTransformInverse(const double m[9], double adj[9]);
// The inner and outer source rectangles (x0, y0, x1, y1) of a cropped ROI with inclusive corners.
void ownpi_GetSourceRects(int32_t srcWidth, int32_t srcHeight, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                          uint32_t border, int32_t infiniteRoi, int32_t interpolation, double inner[4],
                          double outer[4], int32_t* wantOuter);
// 1 when the destination rectangle meets the line dstToSrc sends to infinity (or that cannot be ruled out).
int32_t ownpi_CheckInfinityCrossover(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const double m[9]);
// The destination region of a source rectangle whose image is unbounded, found from the destination side.
int32_t ownpi_ClipDstRect(double sx0, double sy0, double sx1, double sy1, int32_t dx0, int32_t dy0, int32_t dx1,
                          int32_t dy1, const double srcToDst[9], const double dstToSrc[9], WarpRowSpan* spans,
                          int32_t* rowFirst, int32_t* rowLast);

}  // namespace warp
}  // namespace image
WYQ_NS_END

#endif
