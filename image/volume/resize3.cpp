// Volume resize: the argument checks and clipping every member shares, the destination-box and buffer
// queries, and the nearest path. Along each axis a source position p lands at p·factor + shift; the region
// written is the part of the destination box whose voxel centres lie inside the scaled, clipped source box
// or on its faces (tolerance 1e-10). Codes 2 and 4 … 7 run the linear and cubic paths whatever the sizes.
#include "image/volume/resize3.h"
#include "wyq/wyqimage.h"

// Resizes a volume in three steps: check the arguments and cut out the destination region, record
// the call's addressing in a VolCall, then run the path chosen by the interpolation code. The two
// addressing forms, one block with a plane step or tables of plane pointers, differ only in how
// they fill that record, so the paths do not care which was used. Source indices stay absolute in
// the source volume, while destination planes are counted from the start of the region. The
// caller's work buffer is shared by all tables of a call and is laid out by the region's size. The
// two queries need no voxel data and can be called beforehand to get a destination box and a
// buffer size.
extern "C" decltype(wyqiCopy_8u_C1R) WYQ_FN(wyqiCopy_8u_C1R);
extern "C" decltype(wyqiCopy_16u_C1R) WYQ_FN(wyqiCopy_16u_C1R);
extern "C" decltype(wyqiCopy_32f_C1R) WYQ_FN(wyqiCopy_32f_C1R);

WYQ_NS_BEGIN
namespace image {
namespace volume {
namespace resize3 {
namespace {

// run sends everything except 1 and 2 to the cubic path as code − 4, so a code let through here
// must have a kernel there.
bool badCode(int32_t c) { return c != 1 && c != 2 && (c < 4 || c > 7); }
// Infinity minus itself and NaN minus itself are both NaN, which fails the comparison. This needs
// IEEE arithmetic and would break under fast-math options.
bool finite(double v) { return v - v == 0.0; }

// A factor at or below 0, or a factor or shift that is not finite.
bool badFactors(double xf, double yf, double zf, double xs, double ys, double zs) {
  // Written as !(f > 0) rather than f <= 0 so that a NaN factor is caught too.
  if (!(xf > 0.0) || !(yf > 0.0) || !(zf > 0.0)) return true;
  return !finite(xf) || !finite(yf) || !finite(zf) || !finite(xs) || !finite(ys) || !finite(zs);
}

// trunc(v) where only results of 0 and above matter: below 0 gives 0, past the int32 range its top.
int32_t truncIndex(double v) {
  // The negated test also sends NaN to 0.
  if (!(v > 0.0)) return 0;
  // The range test must come before the cast, since converting a double outside the int32 range is
  // undefined.
  return v >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(v);
}

// The order of the checks decides which status a call with several bad arguments gets. When an
// axis turns out empty, m may already be partly filled, so callers must use it only after
// StatusOk.
StatusCode ownrPreludeToResize(const void* pSrc, Size3D sv, Box3D s, const void* pDst, Box3D d, double xf, double yf,
                               double zf, double xs, double ys, double zs, int32_t code, const void* pBuffer,
                               VolResizeMapping* m) {
  if (!pSrc || !pDst || !pBuffer) return ErrNullPointer;
  if (sv.width <= 0 || sv.height <= 0 || sv.depth <= 0 || s.x < 0 || s.y < 0 || s.z < 0 || s.width <= 0 ||
      s.height <= 0 || s.depth <= 0 || d.x < 0 || d.y < 0 || d.z < 0 || d.width <= 0 || d.height <= 0 || d.depth <= 0)
    return ErrSize;
  if (badFactors(xf, yf, zf, xs, ys, zs)) return ErrResizeFactor;
  if (badCode(code)) return ErrInterpolation;
  // Has to precede the axis step: it guarantees extent − o is at least 1 there.
  if (s.x >= sv.width || s.y >= sv.height || s.z >= sv.depth) return WarnSrcVoiOutside;
  // Per axis: the clipped source box [o, o + n) scaled into the destination box [b, b + bn).
  const auto axis = [](int32_t o, int32_t w, int32_t extent, double f, double sh, int32_t b, int32_t bn, int32_t* d0,
                       int32_t* d1) {
    // Comparing with extent − o avoids forming o + w, which could overflow. With o = 6, w = 10 and
    // extent = 8, n is 2. Since o + n is then at most extent, the int32 sum in the next line fits.
    const int32_t n = w < extent - o ? w : extent - o;
    const double lo = static_cast<double>(o) * f + sh, hi = static_cast<double>(o + n) * f + sh;
    // The far end is added in double because b + bn may exceed int32.
    const double bl = static_cast<double>(b), bh = static_cast<double>(b) + static_cast<double>(bn);
    *d0 = truncIndex((lo > bl ? lo : bl) + 0.4999999999);
    *d1 = truncIndex((hi < bh ? hi : bh) + 0.5000000001);
    // Source box [1, 3) at factor 0.5 scales to 0.5 … 1.5; the ends become trunc(0.9999999999) = 0
    // and trunc(2.0000000001) = 2, so voxels 0 and 1 are written, their centres lying on the
    // faces. A scaled box 0.6 … 1.4 holds no centre: both ends give 1 and the axis is empty.
    return *d0 < *d1;
  };
  if (!axis(s.x, s.width, sv.width, xf, xs, d.x, d.width, &m->dstX0, &m->dstX1) ||
      !axis(s.y, s.height, sv.height, yf, ys, d.y, d.height, &m->dstY0, &m->dstY1) ||
      !axis(s.z, s.depth, sv.depth, zf, zs, d.z, d.depth, &m->dstZ0, &m->dstZ1))
    return WarnNothingDone;
  // Each axis passed d0 < d1 with d0 at least 0, so the sizes are at least 1 and the subtractions
  // cannot overflow.
  m->dstWidth = m->dstX1 - m->dstX0, m->dstHeight = m->dstY1 - m->dstY0, m->dstDepth = m->dstZ1 - m->dstZ0;
  m->xScale = 1.0 / xf, m->yScale = 1.0 / yf, m->zScale = 1.0 / zf;
  // Solves p·factor + shift = d for p. With factor 2 and shift 3, scale is 0.5 and offset −1.5, so
  // the centre 3.5 of destination voxel 3 maps to 0.25, inside source voxel 0.
  m->xOffset = -xs / xf, m->yOffset = -ys / yf, m->zOffset = -zs / zf;
  return StatusOk;
}

// The nearest source index of destination voxel d: (d + 0.5)·scale + offset − 1e-10 truncated, held inside
// the source volume (a centre on a face takes the lower voxel; past a clipped box or for tiny factors the
// index would otherwise leave the volume).
int32_t nearestIndex(int32_t d, double scale, double offset, int32_t extent) {
  // With factor 0.5 the scale is 2, and voxel 0 has its centre at 1.0, the face between source
  // voxels 0 and 1; the subtraction makes it 0.9999999999, which truncates to 0.
  const double v = ((static_cast<double>(d) + 0.5) * scale + offset) - 1e-10;
  if (!(v > 0.0)) return 0;
  // Compared in double before the cast, so a huge position cannot overflow int32. An extent of 1
  // always ends up at index 0.
  if (v >= static_cast<double>(extent - 1)) return extent - 1;
  return static_cast<int32_t>(v);
}

template <class T>
StatusCode copyPlane(const uint8_t* src, uint8_t* dst, intptr_t rowBytes, int32_t w, int32_t h) {
  // One step serves both sides because source and target are planes of the same destination.
  const int32_t step = static_cast<int32_t>(rowBytes);
  if constexpr (sizeof(T) == 1)
    return WYQ_FN(wyqiCopy_8u_C1R)(src, step, dst, step, {w, h});
  else if constexpr (sizeof(T) == 2)
    return WYQ_FN(wyqiCopy_16u_C1R)(reinterpret_cast<const Wyq16u*>(src), step, reinterpret_cast<Wyq16u*>(dst), step,
                                    {w, h});
  else
    return WYQ_FN(wyqiCopy_32f_C1R)(reinterpret_cast<const Wyq32f*>(src), step, reinterpret_cast<Wyq32f*>(dst), step,
                                    {w, h});
}

// Nearest: a sampled plane per distinct source plane, later planes of the same source plane copied from
// the destination plane before. Values move unchanged (32f bit for bit, NaNs included).
template <class T>
StatusCode nearestPath(const VolCall& c) {
  const VolResizeMapping& m = c.m;
  // Taps 0 lays out the index tables alone, so the element size is irrelevant. A width of 20 takes
  // 32 entries, which puts yIdx at byte 128.
  const Layout L = layoutOf(0, m.dstWidth, m.dstHeight, m.dstDepth, 0);
  int32_t* xi = regionAt<int32_t>(c.buf, L.xIdx);
  int32_t* yi = regionAt<int32_t>(c.buf, L.yIdx);
  int32_t* zi = regionAt<int32_t>(c.buf, L.zIdx);
  // Column and row indices do not depend on the plane, so they are computed once for the whole
  // region.
  for (int32_t i = 0; i < m.dstWidth; ++i) xi[i] = nearestIndex(m.dstX0 + i, m.xScale, m.xOffset, c.srcW);
  for (int32_t j = 0; j < m.dstHeight; ++j) yi[j] = nearestIndex(m.dstY0 + j, m.yScale, m.yOffset, c.srcH);
  StatusCode status = StatusOk;
  for (int32_t k = 0; k < m.dstDepth; ++k) {
    zi[k] = nearestIndex(m.dstZ0 + k, m.zScale, m.zOffset, c.srcD);
    uint8_t* dst = c.dstPlane(k);
    // The scale is positive, so zi never decreases and equal source planes are neighbours; looking
    // one plane back is enough. With zFactor 3 and no shift the indices run 0, 0, 0, 1, 1, 1, and
    // planes 1, 2, 4 and 5 are copies.
    if (k > 0 && zi[k] == zi[k - 1]) {
      const StatusCode st = copyPlane<T>(c.dstPlane(k - 1), dst, c.dstRowBytes, m.dstWidth, m.dstHeight);
      // Keeps the first status that is not StatusOk; the remaining planes are still processed.
      if (status == StatusOk) status = st;
      continue;
    }
    const uint8_t* plane = c.srcPlane(zi[k]);
    for (int32_t j = 0; j < m.dstHeight; ++j) {
      const uint8_t* s = plane + yi[j] * c.srcRowBytes;
      uint8_t* d = dst + j * c.dstRowBytes;
      // Copying by memcpy puts no alignment demand on the rows.
      for (int32_t i = 0; i < m.dstWidth; ++i)
        __builtin_memcpy(d + static_cast<intptr_t>(i) * static_cast<intptr_t>(sizeof(T)),
                         s + static_cast<intptr_t>(xi[i]) * static_cast<intptr_t>(sizeof(T)), sizeof(T));
    }
  }
  return status;
}

template <class T>
StatusCode run(VolCall& c, int32_t code) {
  // Rounds up to the next multiple of 64: 0x1005 becomes 0x1040. Up to 63 bytes are skipped, which
  // the size query allows for. The paths take region offsets from this aligned start, so it must
  // happen before any of them runs.
  c.buf = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(c.buf) + 63) & ~uintptr_t(63));
  switch (code) {
    case 1:
      return nearestPath<T>(c);
    case 2:
      linearPath<T>(c);
      return StatusOk;
    default:
      // Codes 4 … 7 become kinds 0 … 3. Like the linear path, this one returns no status of its
      // own.
      cubicPath<T>(c, code - 4);
      return StatusOk;
  }
}

template <class T>
StatusCode resizeBlock(const T* pSrc, Size3D sv, int32_t srcStep, int32_t srcPlaneStep, Box3D srcVoi, T* pDst,
                       int32_t dstStep, int32_t dstPlaneStep, Box3D dstVoi, double xf, double yf, double zf,
                       double xs, double ys, double zs, int32_t code, uint8_t* pBuffer) {
  // Zeroing leaves both plane-pointer tables null, which is what makes srcPlane and dstPlane
  // address by base and step.
  VolCall c{};
  const StatusCode st = ownrPreludeToResize(pSrc, sv, srcVoi, pDst, dstVoi, xf, yf, zf, xs, ys, zs, code, pBuffer, &c.m);
  // Warnings also stop here, with the destination untouched.
  if (st != StatusOk) return st;
  c.srcBase = reinterpret_cast<const uint8_t*>(pSrc);
  c.srcPlaneBytes = cutToElements<T>(srcPlaneStep), c.srcRowBytes = cutToElements<T>(srcStep);
  c.srcW = sv.width, c.srcH = sv.height, c.srcD = sv.depth;
  c.dstPlaneBytes = cutToElements<T>(dstPlaneStep), c.dstRowBytes = cutToElements<T>(dstStep);
  // Needs the steps set just above. For 16u with a plane step of 1000, a row step of 100 and a
  // region starting at x 3, y 2, z 1, the offset is 1000 + 200 + 6 = 1206 bytes. The source base
  // gets no such offset because its indices are absolute.
  c.dstBase = reinterpret_cast<uint8_t*>(pDst) + static_cast<intptr_t>(c.m.dstZ0) * c.dstPlaneBytes +
              static_cast<intptr_t>(c.m.dstY0) * c.dstRowBytes +
              static_cast<intptr_t>(c.m.dstX0) * static_cast<intptr_t>(sizeof(T));
  c.buf = pBuffer;
  return run<T>(c, code);
}

template <class T>
StatusCode resizePlanes(const T* const pSrc[], Size3D sv, int32_t srcStep, Box3D srcVoi, T* const pDst[],
                        int32_t dstStep, Box3D dstVoi, double xf, double yf, double zf, double xs, double ys,
                        double zs, int32_t code, uint8_t* pBuffer) {
  VolCall c{};
  const StatusCode st = ownrPreludeToResize(pSrc, sv, srcVoi, pDst, dstVoi, xf, yf, zf, xs, ys, zs, code, pBuffer, &c.m);
  if (st != StatusOk) return st;
  c.srcPlanes = reinterpret_cast<const uint8_t* const*>(pSrc);
  c.srcRowBytes = cutToElements<T>(srcStep);
  c.srcW = sv.width, c.srcH = sv.height, c.srcD = sv.depth;
  c.dstPlanes = reinterpret_cast<uint8_t* const*>(pDst);
  c.dstRowBytes = cutToElements<T>(dstStep);
  // Holds only the row and column offset: dstPlane adds dstZ0 itself when it picks the plane
  // pointer.
  c.dstRegionBytes = static_cast<intptr_t>(c.m.dstY0) * c.dstRowBytes +
                     static_cast<intptr_t>(c.m.dstX0) * static_cast<intptr_t>(sizeof(T));
  c.buf = pBuffer;
  return run<T>(c, code);
}

}  // namespace
}  // namespace resize3
}  // namespace volume
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::volume::resize3;

// W only forms the exported name; T selects the code. The C1V form takes plane steps, the C1PV
// form takes pointer tables instead.
#define WYQ_VOLUME_RESIZE(W, T)                                                                                     \
  extern "C" StatusCode WYQ_FN(wyqrResize_##W##_C1V)(                                                             \
      const T* pSrc, Size3D srcVolume, int32_t srcStep, int32_t srcPlaneStep, Box3D srcVoi, T* pDst,              \
      int32_t dstStep, int32_t dstPlaneStep, Box3D dstVoi, double xFactor, double yFactor, double zFactor,        \
      double xShift, double yShift, double zShift, int32_t interpolation, Wyq8u* pBuffer) {                       \
    return resizeBlock<T>(pSrc, srcVolume, srcStep, srcPlaneStep, srcVoi, pDst, dstStep, dstPlaneStep, dstVoi,    \
                          xFactor, yFactor, zFactor, xShift, yShift, zShift, interpolation, pBuffer);             \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqrResize_##W##_C1V);                                                                      \
  extern "C" StatusCode WYQ_FN(wyqrResize_##W##_C1PV)(                                                            \
      const T* const pSrc[], Size3D srcVolume, int32_t srcStep, Box3D srcVoi, T* const pDst[], int32_t dstStep,   \
      Box3D dstVoi, double xFactor, double yFactor, double zFactor, double xShift, double yShift, double zShift,  \
      int32_t interpolation, Wyq8u* pBuffer) {                                                                    \
    return resizePlanes<T>(pSrc, srcVolume, srcStep, srcVoi, pDst, dstStep, dstVoi, xFactor, yFactor, zFactor,    \
                           xShift, yShift, zShift, interpolation, pBuffer);                                       \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqrResize_##W##_C1PV);
// cubicPath is instantiated in its own source file for chosen element types, so a further type
// here needs an instantiation there as well, or it will not link.
WYQ_VOLUME_RESIZE(8u, Wyq8u)
WYQ_VOLUME_RESIZE(16u, Wyq16u)
WYQ_VOLUME_RESIZE(32f, Wyq32f)
#undef WYQ_VOLUME_RESIZE

extern "C" StatusCode WYQ_FN(wyqrGetResizeCuboid)(Box3D srcVoi, Box3D* pDstCuboid, double xFactor, double yFactor,
                                                  double zFactor, double xShift, double yShift, double zShift,
                                                  int32_t interpolation) {
  // No source volume or destination box is given, so the result is the whole scaled box, cut only
  // at 0 and at the int32 top.
  if (!pDstCuboid) return ErrNullPointer;
  if (srcVoi.x < 0 || srcVoi.width < 1 || srcVoi.y < 0 || srcVoi.height < 1 || srcVoi.z < 0 || srcVoi.depth < 1)
    return ErrSize;
  if (badFactors(xFactor, yFactor, zFactor, xShift, yShift, zShift)) return ErrResizeFactor;
  if (badCode(interpolation)) return ErrInterpolation;
  // start = trunc(o·f + shift + 0.4999999999), end = trunc((o + n)·f + shift + 0.5000000001), below 0 → 0.
  const auto axis = [](int32_t o, int32_t n, double f, double sh, int32_t* a, int32_t* b) {
    // With o = 2, n = 3, factor 1.5 and no shift, lo is 3.4999999999 and hi is 8.0000000001,
    // giving start 3 and width 5.
    const double lo = static_cast<double>(o) * f + sh + 0.4999999999;
    // Unlike the resize itself, nothing has clipped the box, so o + n is formed in double to avoid
    // int32 overflow.
    const double hi = (static_cast<double>(o) + static_cast<double>(n)) * f + sh + 0.5000000001;
    *a = truncIndex(lo);
    *b = truncIndex(hi);
    return *a < *b;
  };
  int32_t x0, x1, y0, y1, z0, z1;
  // A box shifted wholly below 0 gives 0 for both ends and counts as empty. The output is written
  // only after all three axes pass.
  if (!axis(srcVoi.x, srcVoi.width, xFactor, xShift, &x0, &x1) ||
      !axis(srcVoi.y, srcVoi.height, yFactor, yShift, &y0, &y1) ||
      !axis(srcVoi.z, srcVoi.depth, zFactor, zShift, &z0, &z1))
    return WarnNothingDone;
  *pDstCuboid = {x0, y0, z0, x1 - x0, y1 - y0, z1 - z0};
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqrGetResizeCuboid);

// The size of the work buffer for a destination box: the documented figure, or the layout the paths use
// where that is larger (large upscaling puts more rows and columns into the strips than the figure holds).
extern "C" StatusCode WYQ_FN(wyqrResizeGetBufSize)(Box3D srcVoi, Box3D dstVoi, int32_t nChannel,
                                                   int32_t interpolation, int32_t* pSize) {
  if (!pSize) return ErrNullPointer;
  const auto bad = [](const Box3D& b) {
    return b.x < 0 || b.width <= 0 || b.y < 0 || b.height <= 0 || b.z < 0 || b.depth <= 0;
  };
  // The source box is only validated; the size depends on the destination box and the code.
  if (bad(srcVoi) || bad(dstVoi)) return ErrSize;
  if (nChannel != 1) return ErrChannels;
  if (badCode(interpolation)) return ErrInterpolation;
  // Widened so that products such as H · up64(W) are not formed in int32.
  const int64_t W = dstVoi.width, H = dstVoi.height, D = dstVoi.depth;
  const auto dn64 = [](int64_t n) { return n & ~int64_t(63); };
  const int64_t small = 4 * (up16(W) + up16(H) + up16(D));
  const int64_t T = 4 * (up64(W) + up64(H) + up64(D)) + small;
  int64_t size;
  if (interpolation == 1) {
    // Matches the nearest layout, with 64 bytes covering the alignment skip, so no comparison with
    // bytesNeeded is required. A 20 × 10 × 5 box gives 4 · (32 + 16 + 16) + 64 = 320, against 319
    // needed.
    size = small + 64;
  } else if (interpolation == 2) {
    size = T + 8 * H * up64(W) + 4 * (dn64(2 * W + 127) + dn64(8 * (W + H) + 127)) + 64;
    // The layout can win because a slot row counts W + 63 elements, not up64(W). For W = 64 and H
    // = 1000 the two slots take 1016000 bytes, while the 8 · H · up64(W) term gives 512000. The
    // query is not told the voxel type, so it assumes the larger, 4-byte intermediate element.
    const int64_t need = bytesNeeded(2, W, H, D, 4);
    if (need > size) size = need;
  } else {
    size = T + 16 * H * up64(W) +
           4 * (dn64(128 * (W + H) + 255) + 2 * dn64(4 * W + 255) + dn64(4 * H + 255) + dn64(4 * D + 255)) + 64;
    const int64_t need = bytesNeeded(4, W, H, D, 4);
    if (need > size) size = need;
  }
  // The result is an int32, so a larger size is refused and pSize stays unwritten, as with the
  // other errors.
  if (size > 2147483647) return ErrSizeOverflow;
  *pSize = static_cast<int32_t>(size);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqrResizeGetBufSize);
