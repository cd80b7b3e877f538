// Convolution through 2-D real FFTs, overlap-save over destination tiles: the kernel operand is padded to
// one plane and transformed once per call; each tile's image block is padded to a second plane,
// transformed, multiplied by the kernel spectrum, transformed back, and the part of the circular result
// that equals the linear one is written out (integer forms: times divisorInverse, to nearest with ties to
// even, saturated). Sizes, orders and tiles come from convPlan. Several channels go channel by channel
// through one-channel planes (see convFFT).
//
// Why the offsets give the linear result: a full-shape tile past the first column reads its block from
// kernelWidth - 1 columns left of the tile and at most fftWidth columns wide, so the wrap-around falls only
// into the first kernelWidth - 1 result columns, which are skipped; the first column of tiles starts at the
// image edge with a block of at most tileWidth columns, whose linear result fits in the plane. Rows alike;
// in the valid shape every tile skips its first kernelWidth - 1 columns and kernelHeight - 1 rows.
#include "image/filter/convolution/fft.h"

#include <string.h>

#include "image/transform/fourier/fourier.h"

WYQ_DECLARE_ENTRY(wyqiFFTInit_R_32f)
WYQ_DECLARE_ENTRY(wyqiCopy_32f_C1R)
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

// The one-channel plane copy, and the conversions of each channel count.
struct PlaneOps {
  static constexpr auto copy = &WYQ_FN(wyqiCopy_32f_C1R);
};
template <int Ch>
struct Converts;
#define WYQ_CONV_CONVERTS(n)                                             \
  template <>                                                            \
  struct Converts<n> {                                                   \
    static constexpr auto to8u = &WYQ_FN(wyqiConvert_32f8u_C##n##R);     \
    static constexpr auto to16s = &WYQ_FN(wyqiConvert_32f16s_C##n##R);   \
  };
WYQ_CONV_CONVERTS(1)
WYQ_CONV_CONVERTS(3)
WYQ_CONV_CONVERTS(4)
#undef WYQ_CONV_CONVERTS

template <class T>
inline const T* at(const void* base, int32_t step, int64_t y, int64_t x, int ch) {
  return reinterpret_cast<const T*>(static_cast<const Wyq8u*>(base) + y * step + x * ch * int64_t{sizeof(T)});
}

inline int32_t min32(int32_t a, int32_t b) { return a < b ? a : b; }

// The w x h block of Ch-channel pixels at src (Ch = 1, 3 or 4), each channel converted to 32f into the
// top-left corner of its dense one-channel plane of fw x fh (channel k's plane at planes + k * planeSize),
// the rest of its rows and the row below it (if any) +0.0: the values the interleaved padding gives each
// channel (32f moved by its bits). The rows further down are zeros the column-group transforms never read:
// they take the transform of the row below the block for each (fourier::fftConvolveColumns_32f_C1IR).
template <class T, int Ch>
void padChannels(const T* src, int32_t step, int32_t w, int32_t h, Wyq32f* planes, int64_t planeSize, int32_t fw,
                 int32_t fh) {
  for (int32_t y = 0; y < h; ++y) {
    const T* s = at<T>(src, step, y, 0, Ch);
    Wyq32f* const d = planes + int64_t{y} * fw;
    if constexpr (sizeof(T) == 4 && Ch == 1) {
      memcpy(d, s, sizeof(Wyq32f) * static_cast<size_t>(w));
    } else if constexpr (sizeof(T) == 4) {
      fourier::wyqi_chanSplit_32f(s, Ch, Ch, d, w, static_cast<size_t>(planeSize));
    } else {
      for (int32_t x = 0; x < w; ++x)
        for (int k = 0; k < Ch; ++k) d[k * planeSize + x] = static_cast<Wyq32f>(s[int64_t{x} * Ch + k]);
    }
    for (int k = 0; k < Ch; ++k) memset(d + k * planeSize + w, 0, sizeof(Wyq32f) * static_cast<size_t>(fw - w));
  }
  if (h < fh)
    for (int k = 0; k < Ch; ++k)
      memset(planes + k * planeSize + int64_t{h} * fw, 0, sizeof(Wyq32f) * static_cast<size_t>(fw));
}

}  // namespace

// Several channels run channel by channel through one-channel planes: every transform, spectrum product and
// conversion works on each channel alone, so the results are those of the interleaved planes (the three-
// and four-channel transforms are one-channel transforms of each channel), at the cost of one-channel
// transforms, which need no channel gathering. The kernel spectra of the Ch channels fill the first region
// of the auxiliary area, one plane each, the tile planes the second.
template <class T, int Ch, bool Valid>
StatusCode convFFT(const ConvContext& c) {
  using Ops = PlaneOps;
  const int32_t fw = c.fftWidth, fh = c.fftHeight;
  // The regions are placed from the buffer's first 64-byte boundary: the 64 bytes the size query adds past
  // the last region cover the shift, and the planes and the spec then sit on whole cache lines.
  Wyq8u* const base = fourier::alignUp64(c.pBuffer);
  ImgFourierSpec* const spec = reinterpret_cast<ImgFourierSpec*>(base);
  Wyq8u* const init = base + c.fftSpecSize;
  Wyq8u* const work = init + c.fftInitSize;
  const int64_t plane = int64_t{fw} * fh;
  Wyq32f* const kPlane = reinterpret_cast<Wyq32f*>(work + c.fftWorkSize);  // channel k at kPlane + k * plane
  Wyq32f* const tPlane = kPlane + Ch * plane;
  const int32_t pitch = 4 * fw;  // below 2^31: the plan bounded 8 * Ch * fw * fh

  StatusCode st = WYQ_FN(wyqiFFTInit_R_32f)(c.fftOrderX, c.fftOrderY, 2 /* divide the inverse by fw * fh */,
                                            HintNone, spec, init);
  if (st != StatusOk) return st;
  // The kernel planes are padded in the tile planes' region and transformed into the kernel region by
  // column groups (the order the tiles' column stage reads them in). A channel whose padded kernel plane
  // holds the bits of an earlier one's takes that one's spectrum (the transform is a fixed sequence of
  // operations: equal inputs, equal bits), as when every channel has the same kernel; the planes differ
  // at most in their first kernelHeight rows.
  padChannels<T, Ch>(static_cast<const T*>(c.pKernel), c.kernelStep, c.kernelWidth, c.kernelHeight, tPlane, plane, fw,
                     fh);
  const Wyq32f* kSpectrum[Ch];
  const size_t kernelRowsBytes = sizeof(Wyq32f) * static_cast<size_t>(int64_t{c.kernelHeight} * fw);
  for (int k = 0; k < Ch; ++k) {
    Wyq32f* const p = tPlane + k * plane;
    kSpectrum[k] = kPlane + k * plane;
    for (int j = 0; j < k; ++j)
      if (kSpectrum[j] == kPlane + j * plane && memcmp(p, tPlane + j * plane, kernelRowsBytes) == 0) {
        kSpectrum[k] = kSpectrum[j];
        break;
      }
    if (kSpectrum[k] != kPlane + k * plane) continue;
    // Rows past the kernel's are zero: one row transform serves them all (the full transform's bits).
    st = fourier::fftFwdToColumns_32f_C1IR(p, pitch, spec, work, 0, c.kernelHeight, kPlane + k * plane);
    if (st < StatusOk) return st;
  }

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
      const T* const block = at<T>(c.pImage, c.imageStep, by, bx, Ch);
      padChannels<T, Ch>(block, c.imageStep, bw, bh, tPlane, plane, fw, fh);
      for (int k = 0; k < Ch; ++k) {
        Wyq32f* const t = tPlane + k * plane;
        // Forward, product with the kernel spectrum and inverse column group by column group; rows from bh
        // on are zero, and only the th result rows from oy are read, so only they take the inverse rows.
        st = fourier::fftConvolveColumns_32f_C1IR(t, pitch, spec, work, 0, bh, kSpectrum[k], oy, oy + th);
        if (st < StatusOk) return st;
      }
      const int64_t res = int64_t{oy} * fw + ox;  // the tile's first result in each channel plane
      T* const dst = const_cast<T*>(at<T>(c.pDst, c.dstStep, y0, x0, Ch));
      if constexpr (Ch == 1) {
        if constexpr (sizeof(T) == 4) {
          Ops::copy(tPlane + res, pitch, dst, c.dstStep, Size2D{tw, th});
        } else {
          WYQ_FN(wyqiMulC_32f_C1R)(tPlane + res, pitch, c.divisorInverse, tPlane + res, pitch, Size2D{tw, th});
          if constexpr (sizeof(T) == 1) Converts<1>::to8u(tPlane + res, pitch, dst, c.dstStep, Size2D{tw, th}, RoundNear);
          else Converts<1>::to16s(tPlane + res, pitch, dst, c.dstStep, Size2D{tw, th}, RoundNear);
        }
      } else {
        // Row by row, chunk by chunk: the channels interleaved again (bits moved), then scaled and
        // converted by the Ch-channel entries as the interleaved result was.
        constexpr int32_t kChunk = 256;
        Wyq32f row[kChunk * Ch];
        for (int32_t y = 0; y < th; ++y) {
          Wyq8u* const out = reinterpret_cast<Wyq8u*>(dst) + int64_t{y} * c.dstStep;
          for (int32_t x = 0; x < tw; x += kChunk) {
            const int32_t n = min32(kChunk, tw - x);
            Wyq32f* const d = sizeof(T) == 4 ? reinterpret_cast<Wyq32f*>(out) + int64_t{x} * Ch : row;
            fourier::wyqi_chanMerge_32f(tPlane + res + int64_t{y} * fw + x, Ch, Ch, d, n, static_cast<size_t>(plane));
            if constexpr (sizeof(T) != 4) {
              const int32_t bytes = 4 * Ch * kChunk;
              WYQ_FN(wyqiMulC_32f_C1R)(row, bytes, c.divisorInverse, row, bytes, Size2D{n * Ch, 1});
              T* const o = reinterpret_cast<T*>(out) + int64_t{x} * Ch;
              if constexpr (sizeof(T) == 1) Converts<Ch>::to8u(row, bytes, o, c.dstStep, Size2D{n, 1}, RoundNear);
              else Converts<Ch>::to16s(row, bytes, o, c.dstStep, Size2D{n, 1}, RoundNear);
            }
          }
        }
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
