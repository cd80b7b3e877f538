// Convolution through 2-D real FFTs, overlap-save over destination tiles: the kernel operand is padded to
// one plane and transformed once per call; each tile's image block is padded to a second plane,
// transformed, multiplied by the kernel spectrum, transformed back, and the part of the circular result
// that equals the linear one is written out (integer forms: times divisorInverse, to nearest with ties to
// even, saturated). Sizes, orders and tiles come from convPlan.
//
// Why the offsets give the linear result: a full-shape tile past the first column reads its block from
// kernelWidth - 1 columns left of the tile and at most fftWidth columns wide, so the wrap-around falls only
// into the first kernelWidth - 1 result columns, which are skipped; the first column of tiles starts at the
// image edge with a block of at most tileWidth columns, whose linear result fits in the plane. Rows alike;
// in the valid shape every tile skips its first kernelWidth - 1 columns and kernelHeight - 1 rows.
#include "image/filter/convolution/fft.h"

#include "image/transform/fourier/fourier.h"
#include "image/transform/matching/work_images.h"

WYQ_DECLARE_ENTRY(wyqiFFTInit_R_32f)
WYQ_DECLARE_ENTRY(wyqiFFTFwd_RToPack_32f_C1IR)
WYQ_DECLARE_ENTRY(wyqiFFTFwd_RToPack_32f_C3IR)
WYQ_DECLARE_ENTRY(wyqiFFTFwd_RToPack_32f_C4IR)
WYQ_DECLARE_ENTRY(wyqiFFTInv_PackToR_32f_C1IR)
WYQ_DECLARE_ENTRY(wyqiFFTInv_PackToR_32f_C3IR)
WYQ_DECLARE_ENTRY(wyqiFFTInv_PackToR_32f_C4IR)
WYQ_DECLARE_ENTRY(wyqiMulPack_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiMulPack_32f_C3R)
WYQ_DECLARE_ENTRY(wyqiMulPack_32f_C4R)
WYQ_DECLARE_ENTRY(wyqiCopy_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiCopy_32f_C3R)
WYQ_DECLARE_ENTRY(wyqiCopy_32f_C4R)
WYQ_DECLARE_ENTRY(wyqiMulC_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiConvert_32f8u_C1R)
WYQ_DECLARE_ENTRY(wyqiConvert_32f8u_C3R)
WYQ_DECLARE_ENTRY(wyqiConvert_32f8u_C4R)
WYQ_DECLARE_ENTRY(wyqiConvert_32f16s_C1R)
WYQ_DECLARE_ENTRY(wyqiConvert_32f16s_C3R)
WYQ_DECLARE_ENTRY(wyqiConvert_32f16s_C4R)

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace convolution {
namespace {

namespace mt = ::wyq::WYQ_CODE::image::matching;

template <int Ch>
struct PlaneOps;
#define WYQ_CONV_PLANE_OPS(n)                                                   \
  template <>                                                                   \
  struct PlaneOps<n> {                                                          \
    static constexpr auto fwd = &WYQ_FN(wyqiFFTFwd_RToPack_32f_C##n##IR);       \
    static constexpr auto inv = &WYQ_FN(wyqiFFTInv_PackToR_32f_C##n##IR);       \
    static constexpr auto mulPack = &WYQ_FN(wyqiMulPack_32f_C##n##R);           \
    static constexpr auto copy = &WYQ_FN(wyqiCopy_32f_C##n##R);                 \
    static constexpr auto to8u = &WYQ_FN(wyqiConvert_32f8u_C##n##R);            \
    static constexpr auto to16s = &WYQ_FN(wyqiConvert_32f16s_C##n##R);          \
    static constexpr auto pad8u = &mt::owniClipRectZeroTail_8u32f_C##n##R;      \
    static constexpr auto pad16s = &mt::owniClipRectZeroTail_16s32f_C##n##R;    \
    static constexpr auto pad32f = &mt::owniClipRectZeroTail_32f_C##n##R;       \
  };
WYQ_CONV_PLANE_OPS(1)
WYQ_CONV_PLANE_OPS(3)
WYQ_CONV_PLANE_OPS(4)
#undef WYQ_CONV_PLANE_OPS

// The block of w x h pixels at src, converted to 32f into the top-left corner of a dense plane, the rest
// of the plane +0.0.
template <class T, int Ch>
inline void pad(const T* src, int32_t step, int32_t w, int32_t h, Wyq32f* plane, int32_t fw, int32_t fh) {
  if constexpr (sizeof(T) == 1) PlaneOps<Ch>::pad8u(src, step, w, h, plane, fw, fh);
  else if constexpr (sizeof(T) == 2) PlaneOps<Ch>::pad16s(src, step, w, h, plane, fw, fh);
  else PlaneOps<Ch>::pad32f(src, step, w, h, plane, fw, fh);
}

template <class T>
inline const T* at(const void* base, int32_t step, int64_t y, int64_t x, int ch) {
  return reinterpret_cast<const T*>(static_cast<const Wyq8u*>(base) + y * step + x * ch * int64_t{sizeof(T)});
}

inline int32_t min32(int32_t a, int32_t b) { return a < b ? a : b; }

}  // namespace

template <class T, int Ch, bool Valid>
StatusCode convFFT(const ConvContext& c) {
  using Ops = PlaneOps<Ch>;
  const int32_t fw = c.fftWidth, fh = c.fftHeight;
  // The regions are placed from the buffer's first 64-byte boundary: the 64 bytes the size query adds past
  // the last region cover the shift, and the planes and the spec then sit on whole cache lines.
  Wyq8u* const base = fourier::alignUp64(c.pBuffer);
  ImgFourierSpec* const spec = reinterpret_cast<ImgFourierSpec*>(base);
  Wyq8u* const init = base + c.fftSpecSize;
  Wyq8u* const work = init + c.fftInitSize;
  Wyq32f* const kPlane = reinterpret_cast<Wyq32f*>(work + c.fftWorkSize);
  const int64_t planeFloats = int64_t{Ch} * fw * fh;
  Wyq32f* const tPlane = kPlane + planeFloats;
  const int32_t pitch = 4 * Ch * fw;  // below 2^31: the plan bounded 8 * Ch * fw * fh

  StatusCode st = WYQ_FN(wyqiFFTInit_R_32f)(c.fftOrderX, c.fftOrderY, 2 /* divide the inverse by fw * fh */,
                                            HintNone, spec, init);
  if (st != StatusOk) return st;
  pad<T, Ch>(static_cast<const T*>(c.pKernel), c.kernelStep, c.kernelWidth, c.kernelHeight, kPlane, fw, fh);
  st = Ops::fwd(kPlane, pitch, spec, work);
  if (st < StatusOk) return st;

  const int32_t kw = c.kernelWidth, kh = c.kernelHeight;
  for (int32_t y0 = 0; y0 < c.dstHeight; y0 += c.tileHeight) {
    const int32_t th = min32(c.tileHeight, c.dstHeight - y0);
    const int32_t oy = (Valid || y0 > 0) ? kh - 1 : 0;
    const int32_t by = Valid ? y0 : y0 - oy;
    const int32_t bh = min32(Valid ? kh + c.tileHeight - 1 : c.tileHeight + oy, c.imageHeight - by);
    for (int32_t x0 = 0; x0 < c.dstWidth; x0 += c.tileWidth) {
      const int32_t tw = min32(c.tileWidth, c.dstWidth - x0);
      const int32_t ox = (Valid || x0 > 0) ? kw - 1 : 0;
      const int32_t bx = Valid ? x0 : x0 - ox;
      const int32_t bw = min32(Valid ? kw + c.tileWidth - 1 : c.tileWidth + ox, c.imageWidth - bx);
      pad<T, Ch>(at<T>(c.pImage, c.imageStep, by, bx, Ch), c.imageStep, bw, bh, tPlane, fw, fh);
      st = Ops::fwd(tPlane, pitch, spec, work);
      if (st < StatusOk) return st;
      Ops::mulPack(kPlane, pitch, tPlane, pitch, tPlane, pitch, Size2D{fw, fh});
      st = Ops::inv(tPlane, pitch, spec, work);
      if (st < StatusOk) return st;
      Wyq32f* const res = tPlane + int64_t{oy} * Ch * fw + int64_t{ox} * Ch;
      T* const dst = const_cast<T*>(at<T>(c.pDst, c.dstStep, y0, x0, Ch));
      if constexpr (sizeof(T) == 4) {
        Ops::copy(res, pitch, dst, c.dstStep, Size2D{tw, th});
      } else {
        WYQ_FN(wyqiMulC_32f_C1R)(res, pitch, c.divisorInverse, res, pitch, Size2D{tw * Ch, th});
        if constexpr (sizeof(T) == 1) Ops::to8u(res, pitch, dst, c.dstStep, Size2D{tw, th}, RoundNear);
        else Ops::to16s(res, pitch, dst, c.dstStep, Size2D{tw, th}, RoundNear);
      }
    }
  }
  return StatusOk;
}

#define WYQ_CONV_FFT(T, n)                                   \
  template StatusCode convFFT<T, n, false>(const ConvContext&); \
  template StatusCode convFFT<T, n, true>(const ConvContext&);
WYQ_CONV_FFT(Wyq8u, 1)
WYQ_CONV_FFT(Wyq8u, 3)
WYQ_CONV_FFT(Wyq8u, 4)
WYQ_CONV_FFT(Wyq16s, 1)
WYQ_CONV_FFT(Wyq16s, 3)
WYQ_CONV_FFT(Wyq16s, 4)
WYQ_CONV_FFT(Wyq32f, 1)
WYQ_CONV_FFT(Wyq32f, 3)
WYQ_CONV_FFT(Wyq32f, 4)
#undef WYQ_CONV_FFT

}  // namespace convolution
}  // namespace filter
}  // namespace image
WYQ_NS_END
