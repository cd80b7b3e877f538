// Eigenvalues and eigenvectors of the structure tensor: derivatives by the fixed filters with border,
// the three products averaged by the low-pass filter, then per pixel either both eigenvalues with a unit
// vector each, or the smaller eigenvalue alone.
//
// Scale s = 1 / (255 * 2^(2 * aperture - 2)) (1/4080 for aperture 3, 1/65280 for 5), times 0.6125 for
// the Scharr masks; the vectors' sign sigma is -1 for the Sobel kernels and +1 for Scharr.
//
// Work buffer: planes of height rows of W16 (width rounded up to 16) elements, each on a 32-byte boundary
// after the one before: dx, dy (32f: one float plane each; 8u: two 16-bit planes in one float plane's
// room), dx*dx, dx*dy, dy*dy, then the filters' work area.
#include <string.h>

#include "image/image.h"
#include "signal/math/scalar_math.h"
#include "wyq/wyqvision.h"

// Computes, for each pixel, how strongly and in which direction the image varies around it.
// Control runs from an exported entry into one template, which checks arguments, lays out the
// caller's buffer, runs two derivative filters, forms three products, averages them and solves a
// 2x2 symmetric matrix per pixel. The size queries mirror that layout, so a change to the planes
// in one must be matched in the other. The buffer is the only working storage, and stages reuse
// its regions, which fixes their order. A nonzero status from a filter ends the call at once and
// is handed back.
WYQ_DECLARE_ENTRY(wyqiFilterSobelVertBorder_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiFilterSobelVertBorder_8u16s_C1R)
WYQ_DECLARE_ENTRY(wyqiFilterSobelNegVertBorder_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiFilterSobelNegVertBorder_8u16s_C1R)
WYQ_DECLARE_ENTRY(wyqiFilterSobelHorizBorder_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiFilterSobelHorizBorder_8u16s_C1R)
WYQ_DECLARE_ENTRY(wyqiFilterScharrVertMaskBorder_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiFilterScharrVertMaskBorder_8u16s_C1R)
WYQ_DECLARE_ENTRY(wyqiFilterScharrHorizMaskBorder_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiFilterScharrHorizMaskBorder_8u16s_C1R)
WYQ_DECLARE_ENTRY(wyqiFilterSobelVertBorderGetBufferSize)
WYQ_DECLARE_ENTRY(wyqiFilterSobelNegVertBorderGetBufferSize)
WYQ_DECLARE_ENTRY(wyqiFilterSobelHorizBorderGetBufferSize)
WYQ_DECLARE_ENTRY(wyqiFilterScharrVertMaskBorderGetBufferSize)
WYQ_DECLARE_ENTRY(wyqiFilterScharrHorizMaskBorderGetBufferSize)
WYQ_DECLARE_ENTRY(wyqiFilterLowpassBorder_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiFilterLowpassGetBufferSize_32f_C1R)

WYQ_NS_BEGIN
namespace vision {
namespace corner {
namespace {

// Derivative element type for a source type: 8-bit sources give 16-bit derivatives, which take
// half the room of the float planes. The buffer layout and the size query both depend on this.
template <class T> struct D { using G = float; };
template <> struct D<uint8_t> { using G = int16_t; };

// Runs the filter for dx, then the one for dy. Both use the same work area, which is possible
// because they run one after the other. Only the dx filter has a negated variant; DiffSobel and
// DiffSobelNeg share the dy filter.
template <class T>
StatusCode derivatives(const T* src, int32_t ss, typename D<T>::G* dx, typename D<T>::G* dy, int32_t ps, Size2D roi,
                       int kernel, int mask, BorderWord b, T v, uint8_t* work) {
  if constexpr (sizeof(T) == 1) {
    auto fx = kernel == DiffScharr    ? WYQ_FN(wyqiFilterScharrVertMaskBorder_8u16s_C1R)
              : kernel == DiffSobelNeg ? WYQ_FN(wyqiFilterSobelNegVertBorder_8u16s_C1R)
                                       : WYQ_FN(wyqiFilterSobelVertBorder_8u16s_C1R);
    auto fy = kernel == DiffScharr ? WYQ_FN(wyqiFilterScharrHorizMaskBorder_8u16s_C1R)
                                   : WYQ_FN(wyqiFilterSobelHorizBorder_8u16s_C1R);
    // A nonzero status from the first filter skips the second, so dy is then left unwritten.
    if (StatusCode s = fx(src, ss, dx, ps, roi, mask, b, v, work)) return s;
    return fy(src, ss, dy, ps, roi, mask, b, v, work);
  } else {
    auto fx = kernel == DiffScharr    ? WYQ_FN(wyqiFilterScharrVertMaskBorder_32f_C1R)
              : kernel == DiffSobelNeg ? WYQ_FN(wyqiFilterSobelNegVertBorder_32f_C1R)
                                       : WYQ_FN(wyqiFilterSobelVertBorder_32f_C1R);
    auto fy = kernel == DiffScharr ? WYQ_FN(wyqiFilterScharrHorizMaskBorder_32f_C1R)
                                   : WYQ_FN(wyqiFilterSobelHorizBorder_32f_C1R);
    if (StatusCode s = fx(src, ss, dx, ps, roi, mask, b, v, work)) return s;
    return fy(src, ss, dy, ps, roi, mask, b, v, work);
  }
}

// The step counts bytes, not elements, so the address is formed as an integer before the cast
// back. P may be const, which lets sources and destinations share this helper.
template <class P>
inline P* rowOf(P* p, intptr_t step, intptr_t y) {
  return reinterpret_cast<P*>(reinterpret_cast<uintptr_t>(p) + y * step);
}

// Both eigenvalues and their vectors of one averaged tensor (a = Sxx*s, d = Syy*s, b = Sxy*s).
inline void values(float a, float d, float b, float sigma, float* o) {
  // The root's argument is a sum of two squares, so it can't go negative, and g >= 0 puts the
  // larger eigenvalue in l1. With a = d = 3 and b = 1, g = 2, l1 = 4 and l2 = 2.
  const float g = wyqsSqrtOneF((4.0f * b) * b + (a - d) * (a - d));
  const float l1 = ((a + d) + g) * 0.5f, l2 = ((a + d) - g) * 0.5f;
  const float t = (a > d ? a : d) * 0.001f;
  // A nearly singular tensor gives six zeros, the larger eigenvalue included: a = 4, d = 1, b = 2
  // has determinant 0, below t = 0.004. The determinant is quadratic while t is linear, so the
  // outcome depends on the scale and the inputs must arrive already multiplied by s. With b = 0
  // the second test amounts to the smaller of a and d being under 0.001.
  if (t > (a < d ? a : d) || t > a * d - b * b) {
    for (int i = 0; i < 6; ++i) o[i] = 0.0f;
    return;
  }
  o[0] = l1;
  o[1] = l2;
  const float ab = b < 0 ? -b : b;
  // Here b is negligible against the larger diagonal entry, so the axes themselves serve as
  // eigenvectors, and the axis of the larger entry comes first to match l1.
  if (t > ab) {
    // The limits of the general vectors as b goes to 0 (first vector with lambda1).
    const bool dFirst = d >= a;
    o[2] = dFirst ? 0.0f : 1.0f;
    o[3] = dFirst ? 1.0f : 0.0f;
    o[4] = dFirst ? 1.0f : 0.0f;
    o[5] = dFirst ? 0.0f : -1.0f;
    return;
  }
  // Lower bound for the lengths divided by below. An all-zero tensor passes both earlier tests,
  // since 0 > 0 is false, and reaches this point with both lengths 0; the bound turns 0/0 into
  // zero vectors.
  const float kMin = 1.1920928955078125e-7f;
  // For an eigenvalue l, (b, l - a) solves the first row of the eigenvector equation. Sigma flips
  // only the b component, so it mirrors the vectors and leaves the eigenvalues alone. With a = d =
  // 3, b = 1 and sigma = -1, e1 = 1 and e2 = -1, giving about (-0.707, 0.707) and (-0.707,
  // -0.707).
  const float bs = b * sigma, e1 = l1 - a, e2 = l2 - a;
  const float m1 = wyqsSqrtOneF(e1 * e1 + bs * bs), m2 = wyqsSqrtOneF(bs * bs + e2 * e2);
  const float r1 = 1.0f / (m1 > kMin ? m1 : kMin), r2 = 1.0f / (m2 > kMin ? m2 : kMin);
  o[2] = bs * r1;
  o[3] = e1 * r1;
  o[4] = bs * r2;
  o[5] = e2 * r2;
}

// Rounds up to a multiple of 32: 33 becomes 64, and 64 stays 64.
inline intptr_t align32(intptr_t v) { return (v + 31) & ~intptr_t(31); }

// Shared body of the plain and bordered entries. VECS selects six floats per pixel or the smaller
// eigenvalue alone. All argument checks come before the first write to the buffer or dst.
template <class T, bool VECS>
StatusCode eigen(const T* src, int32_t ss, float* dst, int32_t ds, Size2D roi, int kernel, int ap, int wnd, bool bordered,
                 BorderWord border, T value, uint8_t* buffer) {
  if (!src || !dst || !buffer) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  const int64_t W = roi.width, H = roi.height;
  // W is 64-bit, so the row sizes can't wrap before they are compared with the 32-bit steps. A
  // VECS pixel takes 24 bytes, that is six floats.
  if (ss < W * static_cast<int64_t>(sizeof(T)) || ds < W * (VECS ? 24 : 4)) return ErrStep;
  if ((sizeof(T) == 4 && ss % 4) || ds % 4) return ErrStepAlign;
  if (kernel == DiffSobel || kernel == DiffSobelNeg) {
    if (ap != 3 && ap != 5) return ErrSize;
  } else if (kernel == DiffScharr) {
    if (ap != 3) return ErrSize;
  } else {
    return ErrBadArgument;
  }
  if (wnd != 3 && wnd != 5) return ErrSize;
  BorderWord avgKind = BorderRepl;
  T v = 0;
  if (bordered) {
    // The derivative filters receive the whole border word, the averaging only a kind. Kinds 1, 3,
    // 5 and 6 carry over; another kind is accepted only when all of bits 4 to 7 are set, and
    // averaging then uses BorderMirr. So 0xF3 averages with kind 3, 0xF0 with BorderMirr, and 0x10
    // is refused.
    const uint32_t u = static_cast<uint32_t>(border), kind = u & 0xF;
    if (u > 0xFFF) return ErrBorder;
    if (kind == 1 || kind == 3 || kind == 5 || kind == 6) avgKind = static_cast<BorderWord>(kind);
    else if ((u & 0xF0) == 0xF0) avgKind = BorderMirr;
    else return ErrBorder;
    v = value;
  } else {
    border = BorderRepl;
  }
  using G = typename D<T>::G;
  // A row of w16 floats is a multiple of 64 bytes, so once the base is aligned every row and plane
  // start stays on a 32-byte boundary. Width 100 gives w16 = 112 and fs = 448; with 10 rows a
  // plane is 4480 bytes.
  const intptr_t w16 = (W + 15) & ~int64_t(15), fs = 4 * w16, plane = fs * H;
  // Alignment can use up to 31 bytes of the caller's buffer, which the query's constant 224
  // covers.
  uint8_t* p = reinterpret_cast<uint8_t*>(align32(reinterpret_cast<intptr_t>(buffer)));
  G* dx = reinterpret_cast<G*>(p);
  G* dy;
  float* prod;
  // Both 16-bit planes fit in one float plane, so the products start one plane in for 8-bit
  // sources and two planes in for float ones.
  if constexpr (sizeof(T) == 1) {
    dy = reinterpret_cast<G*>(p + 2 * w16 * H);
    prod = reinterpret_cast<float*>(p + plane);
  } else {
    dy = reinterpret_cast<G*>(p + plane);
    prod = reinterpret_cast<float*>(p + 2 * plane);
  }
  float* xx = prod;
  float* xy = reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(prod) + plane);
  float* yy = reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(prod) + 2 * plane);
  uint8_t* work = reinterpret_cast<uint8_t*>(prod) + 3 * plane;
  const int32_t gs = static_cast<int32_t>(sizeof(G) * w16);
  // The factor 11 turns aperture 3 into mask 33 and 5 into 55, the form the filters take.
  if (StatusCode s = derivatives<T>(src, ss, dx, dy, gs, roi, kernel, ap * 11, border, v, work)) return s;
  for (int64_t y = 0; y < H; ++y) {
    const G* a = rowOf(dx, gs, y);
    const G* c = rowOf(dy, gs, y);
    float* oxx = rowOf(xx, fs, y);
    float* oxy = rowOf(xy, fs, y);
    float* oyy = rowOf(yy, fs, y);
    for (int64_t x = 0; x < W; ++x) {
      // Converting before multiplying lets 16-bit and float derivatives share this loop. Columns
      // from W to w16 are padding and stay unwritten.
      const float u = static_cast<float>(a[x]), t = static_cast<float>(c[x]);
      oxx[x] = u * u;
      oxy[x] = u * t;
      oyy[x] = t * t;
    }
  }
  // The plain forms average in place; the bordered ones into the plane before each product. The
  // low-pass filter gives the same bits either way.
  float* sxx = bordered ? reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(xx) - plane) : xx;
  // In the bordered form the averaged xx lands in the plane just before the products, which
  // overwrites derivatives. Nothing may read dx or dy after this point.
  float* sxy = bordered ? xx : xy;
  float* syy = bordered ? xy : yy;
  const int32_t fsi = static_cast<int32_t>(fs);
  const float fv = static_cast<float>(v);
  // The order xx, xy, yy matters in the bordered form: each call writes over the plane the
  // previous call has finished reading. Averaging xy first would destroy xx before it was used.
  if (StatusCode s = WYQ_FN(wyqiFilterLowpassBorder_32f_C1R)(xx, fsi, sxx, fsi, roi, wnd * 11, avgKind, fv, work)) return s;
  if (StatusCode s = WYQ_FN(wyqiFilterLowpassBorder_32f_C1R)(xy, fsi, sxy, fsi, roi, wnd * 11, avgKind, fv, work)) return s;
  if (StatusCode s = WYQ_FN(wyqiFilterLowpassBorder_32f_C1R)(yy, fsi, syy, fsi, roi, wnd * 11, avgKind, fv, work)) return s;
  float sc = 1.0f / static_cast<float>(255 << (2 * ap - 2));
  if (kernel == DiffScharr) sc = sc * 0.6125f;
  // The factor 0.5 of the eigenvalue formula is folded into the scale for the form without
  // vectors.
  const float sigma = kernel == DiffScharr ? 1.0f : -1.0f, half = sc * 0.5f;
  for (int64_t y = 0; y < H; ++y) {
    const float* a = rowOf(sxx, fs, y);
    const float* b = rowOf(sxy, fs, y);
    const float* e = rowOf(syy, fs, y);
    float* o = rowOf(dst, ds, y);
    for (int64_t x = 0; x < W; ++x) {
      if constexpr (VECS) {
        values(a[x] * sc, e[x] * sc, b[x] * sc, sigma, o + 6 * x);
      } else {
        // The smaller eigenvalue scales linearly with the tensor, so one multiplication at the end
        // is enough, unlike the thresholds in values, which need scaled inputs. For averages 3, 3
        // and 1 this is (6 - 2) * half, or 2 * sc.
        const float df = a[x] - e[x];
        o[x] = ((a[x] + e[x]) - wyqsSqrtOneF(df * df + (b[x] * b[x]) * 4.0f)) * half;
      }
    }
  }
  return StatusOk;
}

// Adds the plane sizes to the largest work area any stage asks for; the maximum suffices because
// the filters take turns in one area. The kernel is not a parameter, so the result covers every
// kernel the aperture allows.
template <class T>
StatusCode querySize(Size2D roi, int ap, int wnd, int32_t* size) {
  if (!size) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1 || (ap != 3 && ap != 5) || (wnd != 3 && wnd != 5)) return ErrSize;
  const ElemType st = sizeof(T) == 1 ? Elem8u : Elem32f, dt = sizeof(T) == 1 ? Elem16s : Elem32f;
  int64_t m = 0;
  int32_t q = 0;
  decltype(&::wyqiFilterSobelVertBorderGetBufferSize) derivs[5] = {
      WYQ_FN(wyqiFilterSobelVertBorderGetBufferSize), WYQ_FN(wyqiFilterSobelNegVertBorderGetBufferSize),
      WYQ_FN(wyqiFilterSobelHorizBorderGetBufferSize), WYQ_FN(wyqiFilterScharrVertMaskBorderGetBufferSize),
      WYQ_FN(wyqiFilterScharrHorizMaskBorderGetBufferSize)};
  // The two Scharr queries stand last in the array so that aperture 5, which Scharr does not
  // support, stops before them.
  for (int i = 0; i < (ap == 3 ? 5 : 3); ++i) {
    if (StatusCode s = derivs[i](roi, ap * 11, st, dt, 1, &q)) return s;
    if (q > m) m = q;
  }
  if (StatusCode s = WYQ_FN(wyqiFilterLowpassGetBufferSize_32f_C1R)(roi, wnd * 11, &q)) return s;
  if (q > m) m = q;
  const int64_t w16 = (static_cast<int64_t>(roi.width) + 15) & ~int64_t(15);
  // In 64 bits: a wrapped 32-bit size would let the stages write past the caller's buffer.
  const int64_t total = (sizeof(T) == 1 ? 16 : 20) * w16 * roi.height + m + 224;
  // The factors 16 and 20 are four and five float planes of 4 bytes per element. An 8-bit 100 x 10
  // region needs 16 * 112 * 10 + 224 = 18144 bytes plus the filters' area.
  if (total > 0x7FFFFFFF) return ErrSizeOverflow;
  *size = static_cast<int32_t>(total);
  return StatusOk;
}

}  // namespace
}  // namespace corner
}  // namespace vision
WYQ_NS_END

namespace ve = ::wyq::WYQ_CODE::vision::corner;

// The size depends on the source type and not on the output form, so the eigenvector and
// smaller-eigenvalue queries of one type return the same number.
#define WYQ_EIGEN_QUERY(NAME, T)                                                                            \
  extern "C" StatusCode WYQ_FN(NAME)(Size2D roiSize, int32_t apertureSize, int32_t avgWindow,                \
                                     int32_t* pBufferSize) {                                                  \
    return ve::querySize<T>(roiSize, apertureSize, avgWindow, pBufferSize);                                   \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(NAME);
WYQ_EIGEN_QUERY(wyqiEigenValsVecsGetBufferSize_32f_C1R, Wyq32f)
WYQ_EIGEN_QUERY(wyqiEigenValsVecsGetBufferSize_8u32f_C1R, Wyq8u)
WYQ_EIGEN_QUERY(wyqiMinEigenValGetBufferSize_32f_C1R, Wyq32f)
WYQ_EIGEN_QUERY(wyqiMinEigenValGetBufferSize_8u32f_C1R, Wyq8u)

#define WYQ_EIGEN(NAME, T, VECS)                                                                              \
  extern "C" StatusCode WYQ_FN(NAME)(const T* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,           \
                                     Size2D roiSize, DiffKernel kernel, int32_t apertureSize, int32_t avgWindow, \
                                     Wyq8u* pBuffer) {                                                         \
    return ve::eigen<T, VECS>(pSrc, srcStep, pDst, dstStep, roiSize, kernel, apertureSize, avgWindow, false,   \
                              BorderRepl, 0, pBuffer);                                                         \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(NAME);
#define WYQ_EIGEN_BORDER(NAME, T, VECS)                                                                       \
  extern "C" StatusCode WYQ_FN(NAME)(const T* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,           \
                                     Size2D roiSize, DiffKernel kernel, int32_t apertureSize, int32_t avgWindow, \
                                     BorderWord border, T borderValue, Wyq8u* pBuffer) {                       \
    return ve::eigen<T, VECS>(pSrc, srcStep, pDst, dstStep, roiSize, kernel, apertureSize, avgWindow, true,    \
                              border, borderValue, pBuffer);                                                   \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(NAME);
WYQ_EIGEN(wyqiEigenValsVecs_32f_C1R, Wyq32f, true)
WYQ_EIGEN(wyqiEigenValsVecs_8u32f_C1R, Wyq8u, true)
WYQ_EIGEN(wyqiMinEigenVal_32f_C1R, Wyq32f, false)
WYQ_EIGEN(wyqiMinEigenVal_8u32f_C1R, Wyq8u, false)
WYQ_EIGEN_BORDER(wyqiEigenValsVecsBorder_32f_C1R, Wyq32f, true)
WYQ_EIGEN_BORDER(wyqiEigenValsVecsBorder_8u32f_C1R, Wyq8u, true)
WYQ_EIGEN_BORDER(wyqiMinEigenValBorder_32f_C1R, Wyq32f, false)
WYQ_EIGEN_BORDER(wyqiMinEigenValBorder_8u32f_C1R, Wyq8u, false)
