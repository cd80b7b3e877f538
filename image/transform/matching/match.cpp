// Normalised cross-correlation and normalised squared distance of a template against a source image, by
// tiles through the real two-dimensional FFT (or, for narrow valid coefficient outputs, directly).
//
// The plan: FFT sides at least twice the template (doubled once more, below order 7, when the output is
// larger), tiles of fftSide - templateSide + 1 outputs so that no tile's correlation wraps around, and the
// buffer regions from its 64-byte aligned start: spec, spec scratch, work area, denominator image, template
// work image, tile work image. Every size is formed in 64 bits; a total above 2^31 - 1 is ErrSizeOverflow
// from the query (0 written) and from every processing entry before anything is written.
#include <stddef.h>

#include "image/image.h"
#include "image/transform/fourier/fourier.h"
#include "image/transform/matching/match.h"
#include "image/transform/matching/work_images.h"

// Computes template matching by overlap-style tiling: the template is padded, transformed and
// conjugated once, then each output tile clips its block of source, takes a denominator image from
// it, multiplies spectra, inverts and normalises. getSize turns the sizes and the algorithm word
// into a MatchPlan, and both the size query and the processing entries call it, so the layout in
// the caller's buffer agrees with the size reported. run works from that plan and keeps its
// scratch in that one buffer, whose work area serves the FFT and the denominator rows in turn. The
// macros at the end stamp out the C entry points over entry and bufferSize.
WYQ_DECLARE_ENTRY(wyqiFFTGetSize_R_32f)
WYQ_DECLARE_ENTRY(wyqiFFTInit_R_32f)
WYQ_DECLARE_ENTRY(wyqiMulPack_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiCopy_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiConvert_32f8u_C1R)
WYQ_DECLARE_ENTRY(wyqiConvert_32f8u_C1RSfs)
WYQ_DECLARE_ENTRY(wyqiAdd_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiAddC_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiMulC_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiSubC_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiSqrt_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiNorm_L2_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiMean_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiThreshold_LTVal_32f_C1R)

WYQ_NS_BEGIN
namespace image {
namespace matching {
namespace {

constexpr int64_t kMax = 0x7FFFFFFF;
constexpr float kEps = 1.1920928955078125e-07f;   // 2^-23
// The square of kEps. It floors squared quantities such as the template's deviation sum, where
// kEps goes with the plain norm.
constexpr float kEps2 = 1.4210854715202004e-14f;  // 2^-46

// Rounds up to a multiple of 64: 1 gives 64, 64 stays 64, 65 gives 128.
constexpr int64_t r64(int64_t n) { return (n + 63) & ~static_cast<int64_t>(63); }

// The smallest k >= 1 with 2^k >= n (n >= 1, at most 2^32).
int32_t orderOf(int64_t n) {
  // Starting at 1 keeps every FFT side at 2 or more, even for n = 1. For n = 40 the loop stops at
  // k = 6, since 32 < 40 <= 64.
  int32_t k = 1;
  while ((static_cast<int64_t>(1) << k) < n) ++k;
  return k;
}

// Argument-word faults: the algorithm, then the shape, then the normalisation.
StatusCode checkAlg(int32_t algType, bool distance) {
  const int32_t norm = algType & kNormMask, shape = algType & kShapeMask;
  if ((algType & kAlgMask) > 2) return ErrAlgorithm;
  if (shape != ShapeFull && shape != ShapeValid && shape != ShapeSame) return ErrAlgorithm;
  // kNormLevel is accepted for correlation only; a distance request with it ends as ErrAlgorithm.
  if (norm != kNormNone && norm != kNormScaled && (distance || norm != kNormLevel)) return ErrAlgorithm;
  return StatusOk;
}

// Fills the derived fields of the plan from algType, W, H, w and h. The results stay in locals
// until every check has passed, so a failed call leaves the plan as it was.
StatusCode getSize(MatchPlan* p, bool distance) {
  const int32_t shape = p->algType & kShapeMask, norm = p->algType & kNormMask;
  const int64_t W = p->W, H = p->H, w = p->w, h = p->h;
  int64_t outW, outH;
  if (shape == ShapeFull) {
    outW = W + w - 1;
    outH = H + h - 1;
  } else if (shape == ShapeValid) {
    outW = W - w + 1;
    outH = H - h + 1;
  } else if (shape == ShapeSame) {
    outW = W;
    outH = H;
  } else {
    return ErrAlgorithm;
  }
  // The sums above are 64-bit, so a full output of two sides of 2^31 - 1 is seen here as 2^32 - 3
  // instead of wrapping to a negative width.
  if (outW > kMax || outH > kMax) return ErrSizeOverflow;
  int32_t ox, oy;
  // The entry points require W >= w and H >= h, so for them this holds only when source and
  // template have equal size. The output is then a single value, and a side that covers the source
  // is enough without doubling for the template.
  if (!distance && shape == ShapeValid && W * H <= w * h) {
    ox = orderOf(W);
    oy = orderOf(H);
    if (ox < 7) ++ox;
    if (oy < 7) ++oy;
  } else {
    // Example: w = 20 gives order 6 (64 points); with outW = 481 the next line raises it to 7. The
    // tile is then 128 - 20 + 1 = 109 outputs wide.
    ox = orderOf(2 * w);
    oy = orderOf(2 * h);
    if (ox < 7 && (static_cast<int64_t>(1) << ox) < outW) ++ox;
    if (oy < 7 && (static_cast<int64_t>(1) << oy) < outH) ++oy;
  }
  int32_t spec = 0, specBuf = 0, work = 0;
  const StatusCode st = WYQ_FN(wyqiFFTGetSize_R_32f)(ox, oy, 2, HintNone, &spec, &specBuf, &work);
  if (st != StatusOk) return st;
  const int64_t fw = static_cast<int64_t>(1) << ox, fh = static_cast<int64_t>(1) << oy;
  int64_t tw = fw - w + 1, th = fh - h + 1;
  // When the transform holds the whole full output, W + w - 1 points cannot wrap, so one tile
  // covers everything. run repeats this test as `single`; the two must stay equal, because it
  // selects kernels for that layout.
  if (shape == ShapeFull && fw >= outW && fh >= outH) {
    tw = outW;
    th = outH;
  }
  // Two images of fftWidth * fftHeight floats, one for the template and one for the tile;
  // regionsOf splits this size in half.
  const int64_t images = 2 * r64(4 * fw * fh);
  int64_t workSize = work, den = 0;
  if (distance || norm != kNormNone) {
    // The work area is also the denominator's row scratch: one row of tw doubles, or two rows for
    // kNormLevel. It takes the larger of this and the FFT's own need, as the two uses never
    // overlap in time.
    const int64_t rows = (!distance && norm == kNormLevel) ? 16 * tw : 8 * tw;
    if (rows > workSize) workSize = rows;
    den = r64(4 * tw * th);
  }
  // The final 64 bytes pay for aligning the start of the buffer, which can skip up to 63 bytes.
  const int64_t total = static_cast<int64_t>(spec) + specBuf + workSize + den + images + 64;
  if (total > kMax) return ErrSizeOverflow;
  // The narrowing casts hold their values from here on: outW and outH were checked above, and each
  // remaining quantity is bounded by total.
  p->fftWidth = static_cast<int32_t>(fw);
  p->fftHeight = static_cast<int32_t>(fh);
  p->outWidth = static_cast<int32_t>(outW);
  p->outHeight = static_cast<int32_t>(outH);
  p->tileWidth = static_cast<int32_t>(tw);
  p->tileHeight = static_cast<int32_t>(th);
  p->orderX = ox;
  p->orderY = oy;
  p->specSize = spec;
  p->specBufferSize = specBuf;
  p->workSize = static_cast<int32_t>(workSize);
  p->denSize = static_cast<int32_t>(den);
  p->imagesSize = static_cast<int32_t>(images);
  p->total = static_cast<int32_t>(total);
  return StatusOk;
}

// 2^e as a float: exact down to the subnormals (2^-149), 0 below, +inf above 2^127.
float pow2(int32_t e) {
  if (e > 127) return __builtin_inff();
  if (e < -149) return 0.0f;
  // Normal values put e + 127 in the exponent field: e = 0 gives 127 << 23, which is 1.0f. Below
  // -126 a single mantissa bit carries the value: e = -149 sets bit 0, the smallest subnormal.
  uint32_t bits = e >= -126 ? static_cast<uint32_t>(e + 127) << 23 : 1u << (e + 149);
  float f;
  __builtin_memcpy(&f, &bits, 4);
  return f;
}

// The buffer's regions.
struct Regions {
  // Pointers into the caller's buffer; nothing here is owned or freed.
  ImgFourierSpec* spec;
  Wyq8u* init;
  Wyq8u* work;
  Wyq32f* den;
  Wyq32f* tpl;
  Wyq32f* tile;
};
// Lays the regions out in the same order and with the same sizes that getSize added up. A region
// added or resized in one place must change in the other too, or the tile image runs past the end
// of the buffer.
Regions regionsOf(const MatchPlan& p, Wyq8u* pBuffer) {
  Wyq8u* b = fourier::alignUp64(pBuffer);
  Regions r;
  r.spec = reinterpret_cast<ImgFourierSpec*>(b);
  b += p.specSize;
  r.init = b;
  b += p.specBufferSize;
  r.work = b;
  b += p.workSize;
  r.den = reinterpret_cast<Wyq32f*>(b);
  b += p.denSize;
  r.tpl = reinterpret_cast<Wyq32f*>(b);
  b += p.imagesSize / 2;
  r.tile = reinterpret_cast<Wyq32f*>(b);
  return r;
}

// The overloads let run stay one template over the three source types: each widens to float in the
// work image. The source step ss is in bytes, while dw and dh count floats and rows.
inline void clipCorner(const Wyq32f* s, int32_t ss, int32_t w, int32_t h, Wyq32f* d, int32_t dw, int32_t dh) {
  owniClipRectZeroTail_32f_C1R(s, ss, w, h, d, dw, dh);
}
inline void clipCorner(const Wyq16u* s, int32_t ss, int32_t w, int32_t h, Wyq32f* d, int32_t dw, int32_t dh) {
  owniClipRectZeroTail_16u32f_C1R(s, ss, w, h, d, dw, dh);
}
inline void clipCorner(const Wyq8u* s, int32_t ss, int32_t w, int32_t h, Wyq32f* d, int32_t dw, int32_t dh) {
  owniClipRectZeroTail_8u32f_C1R(s, ss, w, h, d, dw, dh);
}
// Like clipCorner, but the block lands sx columns and sy rows into the work image, which gives the
// first tiles of the full and same shapes their leading border.
inline void clipShift(const Wyq32f* s, int32_t ss, int32_t w, int32_t h, Wyq32f* d, int32_t dw, int32_t dh, int32_t sx,
                      int32_t sy) {
  owniShiftClipRectZeroTail_32f_C1R(s, ss, w, h, d, dw, dh, sx, sy);
}
inline void clipShift(const Wyq16u* s, int32_t ss, int32_t w, int32_t h, Wyq32f* d, int32_t dw, int32_t dh, int32_t sx,
                      int32_t sy) {
  owniShiftClipRectZeroTail_16u32f_C1R(s, ss, w, h, d, dw, dh, sx, sy);
}
inline void clipShift(const Wyq8u* s, int32_t ss, int32_t w, int32_t h, Wyq32f* d, int32_t dw, int32_t dh, int32_t sx,
                      int32_t sy) {
  owniShiftClipRectZeroTail_8u32f_C1R(s, ss, w, h, d, dw, dh, sx, sy);
}

// Compares in 64 bits and narrows last: W + ox can pass 2^31 - 1, while the smallest argument
// fits.
inline int32_t min3(int64_t a, int64_t b, int64_t c) {
  const int64_t m = a < b ? a : b;
  return static_cast<int32_t>(m < c ? m : c);
}

// One tiled computation. Distance: the squared distance; otherwise the correlation with its
// normalisation. The result type D is Wyq32f or Wyq8u.
template <bool Distance, class T, class D>
StatusCode run(const T* pSrc, int32_t srcStep, const T* pTpl, int32_t tplStep, D* pDst, int32_t dstStep,
               int32_t scaleFactor, const MatchPlan& p, Wyq8u* pBuffer) {
  const int32_t shape = p.algType & kShapeMask, norm = p.algType & kNormMask;
  const bool valid = shape == ShapeValid;
  // For 8u results the scale 2^scaleFactor is folded into the normaliser, so one division both
  // normalises and scales.
  const float s = sizeof(D) == 1 ? pow2(scaleFactor) : 1.0f;

  // Small level-normalised valid jobs skip the FFT and leave pBuffer unused. The direct code keeps
  // 64 positions per row, so outWidth must not exceed 64 here. With w = 10, W = 73 gives 64
  // outputs and goes direct; w = 30, W = 80 gives 51 and fails both inner limits, so it takes the
  // FFT. 16u sources have no direct form.
  if (!Distance && valid && norm == kNormLevel && (p.algType & kAlgMask) != AlgFFT && sizeof(T) != 2 &&
      (p.outWidth <= 27 || (p.outWidth <= 64 && (p.w <= 10 || p.W <= 44))) &&
      static_cast<int64_t>(p.w) * p.h < kTypeDirectMax) {
    if constexpr (sizeof(T) == 4) {
      return owniCrossCorrValid_NormLevel_32f_C1R(pSrc, srcStep, p.W, p.H, pTpl, tplStep, p.w, p.h, pDst, dstStep);
    } else if constexpr (sizeof(T) == 1 && sizeof(D) == 4) {
      return owniCrossCorrValid_NormLevel_8u32f_C1R(pSrc, srcStep, p.W, p.H, pTpl, tplStep, p.w, p.h, pDst, dstStep);
    } else if constexpr (sizeof(T) == 1 && sizeof(D) == 1) {
      return owniCrossCorrValid_NormLevel_8u_C1R(pSrc, srcStep, p.W, p.H, pTpl, tplStep, p.w, p.h, pDst, dstStep, s);
    }
  }

  const int32_t fw = p.fftWidth, fh = p.fftHeight, pitch = 4 * fw;
  // The number of border columns before source column 0 that the first output reaches: w - 1 for
  // full, w / 2 for same, none for valid.
  const int32_t ox = shape == ShapeFull ? p.w - 1 : shape == ShapeSame ? p.w / 2 : 0;
  const int32_t oy = shape == ShapeFull ? p.h - 1 : shape == ShapeSame ? p.h / 2 : 0;
  const bool single = shape == ShapeFull && fw >= p.outWidth && fh >= p.outHeight;
  const Regions r = regionsOf(p, pBuffer);
  // Shares memory with the FFT work area, so row sums kept here last only until the next
  // transform.
  double* rows = reinterpret_cast<double*>(r.work);

  StatusCode st = WYQ_FN(wyqiFFTInit_R_32f)(p.orderX, p.orderY, 2, HintNone, r.spec, r.init);
  // Distance stops on any status other than StatusOk, correlation only on negative ones. The same
  // split follows each transform below.
  if (Distance ? st != StatusOk : st < 0) return st;

  // Template statistics over the corner of its work image.
  clipCorner(pTpl, tplStep, p.w, p.h, r.tpl, fw, fh);
  // Norm and mean must be taken now, while r.tpl still holds pixels; the forward transform below
  // overwrites it in place.
  const Size2D tplRoi = {p.w, p.h};
  const int64_t N = static_cast<int64_t>(p.w) * p.h;
  float F = 0.0f, eps = kEps, G = 0.0f, epsN = 0.0f, n2f = 0.0f;
  if (Distance || norm != kNormNone) {
    double n = 0.0;
    WYQ_FN(wyqiNorm_L2_32f_C1R)(r.tpl, pitch, tplRoi, &n, HintAccurate);
    // The floor of 2^-23 keeps F above zero for an all-zero template, unless s itself is 0.
    F = s * static_cast<float>(n > 1.1920928955078125e-07 ? n : 1.1920928955078125e-07);
    // The plain squared norm, without floor or scale: it is the template term of the squared
    // distance.
    if (Distance) n2f = static_cast<float>(n * n);
    if (!Distance && norm == kNormLevel) {
      double m = 0.0;
      WYQ_FN(wyqiMean_32f_C1R)(r.tpl, pitch, tplRoi, &m, HintAccurate);
      // Only the w x h corner is shifted, so the zero padding stays zero. With a zero-mean
      // template the correlation needs no correction for the window's mean.
      WYQ_FN(wyqiSubC_32f_C1R)(r.tpl, pitch, static_cast<float>(m), r.tpl, pitch, tplRoi);
      // Sum of squared deviations. Pixels 1 and 3 give n * n = 10, m = 2, N = 2, hence 10 - 8 = 2.
      // The scale enters G squared because this is a squared quantity.
      const float Dv = static_cast<float>(n * n - m * m * static_cast<double>(N));
      G = (s * s) * (Dv > kEps2 ? Dv : kEps2);
      epsN = valid ? kEps2 : kEps2 * static_cast<float>(N);
    }
  }
  st = owniFFTFwd_RToPack_32f_C1R(r.tpl, pitch, r.tpl, pitch, r.spec, r.work, 0, p.h);
  if (Distance ? st != StatusOk : st < 0) return st;
  // Multiplying by the conjugate spectrum yields correlation; without it the product would be a
  // convolution. Done once, then reused by every tile.
  owniRCPack2DConj_32f_C1IR(r.tpl, pitch, fw, fh);

  // Rows of the denominator image are a full tile apart, also for the narrower tiles at the right
  // edge. This step is in bytes; the owni kernels get the same distance as p.tileWidth floats.
  const int32_t denStep = 4 * p.tileWidth;
  for (int32_t y0 = 0; y0 < p.outHeight; y0 += p.tileHeight) {
    const int32_t th = p.tileHeight < p.outHeight - y0 ? p.tileHeight : p.outHeight - y0;
    for (int32_t x0 = 0; x0 < p.outWidth; x0 += p.tileWidth) {
      const int32_t tw = p.tileWidth < p.outWidth - x0 ? p.tileWidth : p.outWidth - x0;
      int32_t bandY0, blockH;
      if (valid) {
        // The block starts at the output position itself and may be up to fw wide, since tw
        // outputs read tw + w - 1 source columns.
        const int32_t bw = min3(static_cast<int64_t>(p.W) - x0, fw, fw);
        blockH = min3(static_cast<int64_t>(p.H) - y0, fh, fh);
        clipCorner(rowAt(pSrc, srcStep, y0) + x0, srcStep, bw, blockH, r.tile, fw, fh);
        bandY0 = 0;
      } else {
        // The first tile starts at source column 0 and is shifted right by ox; later tiles start
        // ox columns before x0. For same shape with w = 5 and W = 100, ox is 2 and a tile has 32 -
        // 5 + 1 = 28 outputs, so the second tile starts at column 26. It cannot go negative: the
        // FFT side is at least 2 * w, which makes a tile wider than ox.
        const int32_t sx = x0 == 0 ? 0 : x0 - ox, shiftX = x0 == 0 ? ox : 0;
        const int32_t sy = y0 == 0 ? 0 : y0 - oy, shiftY = y0 == 0 ? oy : 0;
        // For later tiles W + ox - x0 is what remains of the source from sx on, at least 1; for
        // the first tile the limit W applies instead.
        const int32_t bw = min3(static_cast<int64_t>(p.W) + ox - x0, p.W, fw);
        blockH = min3(static_cast<int64_t>(p.H) + oy - y0, p.H, fh);
        clipShift(rowAt(pSrc, srcStep, sy) + sx, srcStep, bw, blockH, r.tile, fw, fh, shiftX, shiftY);
        bandY0 = shiftY;
      }
      // The denominator is built from the tile's pixels, so it has to come before the in-place
      // forward transform, which also reuses the memory behind rows.
      if (Distance) {
        (single ? owniAutoSSFull_C1R : owniAutoSS_C1R)(r.tile, fw, p.w, p.h, r.den, p.tileWidth, tw, th, rows);
      } else if (norm == kNormScaled) {
        (single ? owniAutoCorrFull_C1R : owniAutoCorr_C1R)(r.tile, fw, p.w, p.h, r.den, p.tileWidth, tw, th, rows,
                                                            &eps, &F);
      } else if (norm == kNormLevel) {
        (single ? owniDenominatorFull_C1R : owniDenominator_C1R)(r.tile, fw, p.w, p.h, r.den, p.tileWidth, tw, th,
                                                                 rows, p.tileWidth, &epsN, &G);
      }
      // The last two arguments give the band of rows the clip was asked to fill.
      st = owniFFTFwd_RToPack_32f_C1R(r.tile, pitch, r.tile, pitch, r.spec, r.work, bandY0,
                                      static_cast<int32_t>(static_cast<int64_t>(bandY0) + blockH));
      if (Distance ? st != StatusOk : st < 0) return st;
      WYQ_FN(wyqiMulPack_32f_C1R)(r.tpl, pitch, r.tile, pitch, r.tile, pitch, {fw, fh});
      // Only the tile's th rows are read (the next tile's clip rewrites the whole work image).
      st = fourier::fftInvRows_32f_C1R(r.tile, pitch, r.tile, pitch, r.spec, r.work, th);
      if (Distance ? st != StatusOk : st < 0) return st;
      const Size2D roi = {tw, th};
      if (Distance) {
        // Squared distance as window energy - 2 * correlation + template energy. Window 1, 2
        // against template 3, 4: 5 - 22 + 25 = 8, which is 2^2 + 2^2.
        WYQ_FN(wyqiMulC_32f_C1R)(r.tile, pitch, -2.0f, r.tile, pitch, roi);
        WYQ_FN(wyqiAdd_32f_C1R)(r.den, denStep, r.tile, pitch, r.tile, pitch, roi);
        WYQ_FN(wyqiAddC_32f_C1R)(r.tile, pitch, n2f, r.tile, pitch, roi);
        if (norm == kNormScaled) {
          // Runs after the sum above, which needs the energies before the root. Values under
          // 2^-23, including negative rounding residue, become 0, so the root gets no negative
          // input from them.
          WYQ_FN(wyqiThreshold_LTVal_32f_C1R)(r.den, denStep, r.den, denStep, roi, kEps, 0.0f);
          WYQ_FN(wyqiSqrt_32f_C1R)(r.den, denStep, r.den, denStep, roi);
          WYQ_FN(wyqiMulC_32f_C1R)(r.den, denStep, F, r.den, denStep, roi);
          owniSDDiv_32f_C1IR(r.den, denStep, r.tile, pitch, tw, th);
        }
      } else if (norm != kNormNone) {
        owniCCDiv_32f_C1IR(r.den, denStep, r.tile, pitch, tw, th);
      }
      D* out = rowAt(pDst, dstStep, y0) + x0;
      if constexpr (sizeof(D) == 4) {
        WYQ_FN(wyqiCopy_32f_C1R)(r.tile, pitch, out, dstStep, roi);
      } else if (norm == kNormNone) {
        // Without normalisation no divisor carries the scale, so the conversion applies
        // scaleFactor itself.
        WYQ_FN(wyqiConvert_32f8u_C1RSfs)(r.tile, pitch, out, dstStep, roi, RoundNear, scaleFactor);
      } else {
        // The scale already went in through F or G; applying scaleFactor here would count it
        // twice.
        WYQ_FN(wyqiConvert_32f8u_C1R)(r.tile, pitch, out, dstStep, roi, RoundNear);
      }
    }
  }
  // The status of the last tile's inverse transform; for correlation this can be a positive code.
  return st;
}

template <bool Distance, class T, class D>
StatusCode entry(const T* pSrc, int32_t srcStep, Size2D srcRoi, const T* pTpl, int32_t tplStep, Size2D tplRoi,
                 D* pDst, int32_t dstStep, int32_t scaleFactor, int32_t algType, Wyq8u* pBuffer) {
  // The check order decides which error wins: a null pBuffer is reported only after sizes and
  // steps have passed.
  if (!pSrc || !pTpl || !pDst) return ErrNullPointer;
  // The template may not exceed the source in either direction, which keeps the valid output at
  // least 1 x 1.
  if (srcRoi.width < 1 || srcRoi.height < 1 || tplRoi.width < 1 || tplRoi.height < 1 ||
      srcRoi.width < tplRoi.width || srcRoi.height < tplRoi.height)
    return ErrSize;
  if (srcStep < 1 || tplStep < 1 || dstStep < 1) return ErrStep;
  if (!pBuffer) return ErrNullPointer;
  StatusCode st = checkAlg(algType, Distance);
  if (st != StatusOk) return st;
  MatchPlan p = {};
  p.algType = algType;
  p.srcType = sizeof(T) == 4 ? 13 : sizeof(T) == 2 ? 5 : 1;
  p.dstType = sizeof(D) == 4 ? 13 : 1;
  p.W = srcRoi.width;
  p.H = srcRoi.height;
  p.w = tplRoi.width;
  p.h = tplRoi.height;
  // Plans again from the arguments, so the buffer must come from a query with the same sizes and
  // algType; its length is not passed and cannot be checked.
  st = getSize(&p, Distance);
  if (st != StatusOk) return st;
  return run<Distance>(pSrc, srcStep, pTpl, tplStep, pDst, dstStep, scaleFactor, p, pBuffer);
}

StatusCode bufferSize(Size2D srcRoi, Size2D tplRoi, int32_t algType, int32_t* pBufferSize, bool distance) {
  if (!pBufferSize) return ErrNullPointer;
  if (srcRoi.width < 1 || srcRoi.height < 1 || tplRoi.width < 1 || tplRoi.height < 1 ||
      srcRoi.width < tplRoi.width || srcRoi.height < tplRoi.height)
    return ErrSize;
  StatusCode st = checkAlg(algType, distance);
  if (st != StatusOk) return st;
  MatchPlan p = {};
  p.algType = algType;
  p.W = srcRoi.width;
  p.H = srcRoi.height;
  p.w = tplRoi.width;
  p.h = tplRoi.height;
  // From here on the result is written, 0 on failure; the earlier returns leave *pBufferSize
  // unchanged.
  st = getSize(&p, distance);
  *pBufferSize = st == StatusOk ? p.total : 0;
  return st;
}

}  // namespace

// The caller sets algType, W, H, w and h first. These two skip the checks of entry and bufferSize;
// of the algorithm word only an unknown shape is refused.
StatusCode owniCrossCorrNormGetSize(MatchPlan* pPlan) { return getSize(pPlan, false); }
StatusCode owniSqrDistanceNormGetSize(MatchPlan* pPlan) { return getSize(pPlan, true); }

}  // namespace matching
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::matching;

// S only forms the exported name, while T and D choose the instantiation. The scale factor is
// fixed at 0, as float results are not scaled.
#define WYQ_MATCH(F, DIST, S, T, D)                                                                                \
  extern "C" StatusCode WYQ_FN(wyqi##F##_##S##_C1R)(const T* pSrc, int32_t srcStep, Size2D srcRoiSize,              \
                                                     const T* pTpl, int32_t tplStep, Size2D tplRoiSize, D* pDst,   \
                                                     int32_t dstStep, AlgType algType, Wyq8u* pBuffer) {           \
    return entry<DIST>(pSrc, srcStep, srcRoiSize, pTpl, tplStep, tplRoiSize, pDst, dstStep, 0, algType, pBuffer);  \
  }                                                                                                                \
  WYQ_CHECK_SIGNATURE(wyqi##F##_##S##_C1R);
WYQ_MATCH(CrossCorrNorm, false, 32f, Wyq32f, Wyq32f)
WYQ_MATCH(CrossCorrNorm, false, 16u32f, Wyq16u, Wyq32f)
WYQ_MATCH(CrossCorrNorm, false, 8u32f, Wyq8u, Wyq32f)
WYQ_MATCH(SqrDistanceNorm, true, 32f, Wyq32f, Wyq32f)
WYQ_MATCH(SqrDistanceNorm, true, 16u32f, Wyq16u, Wyq32f)
WYQ_MATCH(SqrDistanceNorm, true, 8u32f, Wyq8u, Wyq32f)
#undef WYQ_MATCH

#define WYQ_MATCH_SFS(F, DIST)                                                                                      \
  extern "C" StatusCode WYQ_FN(wyqi##F##_8u_C1RSfs)(const Wyq8u* pSrc, int32_t srcStep, Size2D srcRoiSize,         \
                                                     const Wyq8u* pTpl, int32_t tplStep, Size2D tplRoiSize,        \
                                                     Wyq8u* pDst, int32_t dstStep, int32_t scaleFactor,            \
                                                     AlgType algType, Wyq8u* pBuffer) {                            \
    return entry<DIST>(pSrc, srcStep, srcRoiSize, pTpl, tplStep, tplRoiSize, pDst, dstStep, scaleFactor, algType,  \
                       pBuffer);                                                                                   \
  }                                                                                                                \
  WYQ_CHECK_SIGNATURE(wyqi##F##_8u_C1RSfs);                                                                        \
  extern "C" StatusCode WYQ_FN(wyqi##F##GetBufferSize)(Size2D srcRoiSize, Size2D tplRoiSize, AlgType algType,      \
                                                        int32_t* pBufferSize) {                                    \
    return bufferSize(srcRoiSize, tplRoiSize, algType, pBufferSize, DIST);                                         \
  }                                                                                                                \
  WYQ_CHECK_SIGNATURE(wyqi##F##GetBufferSize);
WYQ_MATCH_SFS(CrossCorrNorm, false)
WYQ_MATCH_SFS(SqrDistanceNorm, true)
#undef WYQ_MATCH_SFS
