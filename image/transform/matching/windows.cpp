// Window energies and sums by running sums in double, the guarded divisions, the band-limited forward
// transform and the conjugation of packed spectra.
//
// Running sums, in this order (every square and every sum rounded to double): position (0, 0) as the full
// window sum (rows outer, columns inner); the first row moves right, value(x) = value(x - 1) + entering
// - leaving per window row; each later row starts from D(0) = sum over the window's columns of entering
// - leaving, and moves right with the two-dimensional correction
//   D(x) = D(x - 1) + B(x-1, y-1)^2 + B(x-1+w, y-1+h)^2 - B(x-1, y-1+h)^2 - B(x-1+w, y-1)^2,
// value(x, y) = value(x, y - 1) + D(x). The Full forms read no cell at column >= tw or row >= th: those
// terms are zero, and adding a zero to a running value changes nothing (no chain starting at +0 reaches
// -0 by adding and subtracting zeros), so they are the plain recurrences with the reads guarded.
#include <stddef.h>

#include "image/image.h"
#include "image/transform/fourier/fourier.h"
#include "image/transform/matching/match.h"

WYQ_DECLARE_ENTRY(wyqiThreshold_Val_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiSqrt_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiMulC_32f_C1R)

WYQ_NS_BEGIN
namespace image {
namespace matching {
namespace {

template <bool Full, bool Sums>
struct Window {
  const Wyq32f* img;
  size_t pitch;
  int32_t w, h, tw, th;

  double px(int32_t x, int32_t y) const {
    if (Full && (x >= tw || y >= th)) return 0.0;
    return static_cast<double>(img[static_cast<size_t>(y) * pitch + static_cast<size_t>(x)]);
  }
  double sq(int32_t x, int32_t y) const {
    const double v = px(x, y);
    return v * v;
  }

  // Writes E (and S in sRow) of every position; emit(x, y, E, S) receives each value once.
  template <class Emit>
  void run(double* eRow, double* sRow, Emit emit) const {
    double e = 0.0, s = 0.0;
    for (int32_t k = 0; k < h; ++k)
      for (int32_t j = 0; j < w; ++j) {
        e += sq(j, k);
        if (Sums) s += px(j, k);
      }
    eRow[0] = e;
    if (Sums) sRow[0] = s;
    emit(0, 0, e, s);
    for (int32_t x = 1; x < tw; ++x) {
      for (int32_t k = 0; k < h; ++k) {
        e = e + sq(x - 1 + w, k);
        e = e - sq(x - 1, k);
        if (Sums) {
          s = s + px(x - 1 + w, k);
          s = s - px(x - 1, k);
        }
      }
      eRow[x] = e;
      if (Sums) sRow[x] = s;
      emit(x, 0, e, s);
    }
    // The later rows four at a time: each row's correction chain D runs serially along x as defined, the
    // four chains side by side (they are independent), a block of kBlock columns at a time; then each
    // column's value takes the four rows' D in row order. Lanes past the last row repeat it and are
    // discarded.
    constexpr int32_t kRows = 4, kBlock = 64;
    for (int32_t y0 = 1; y0 < th; y0 += kRows) {
      const int32_t nr = th - y0 < kRows ? th - y0 : kRows;
      int32_t yr[kRows];
      double de[kRows], ds[kRows];
      for (int32_t r = 0; r < kRows; ++r) {
        yr[r] = y0 + (r < nr ? r : nr - 1);
        de[r] = 0.0, ds[r] = 0.0;
      }
      for (int32_t j = 0; j < w; ++j)
        for (int32_t r = 0; r < kRows; ++r) {
          const int32_t y = yr[r];
          de[r] = de[r] + sq(j, y - 1 + h);
          de[r] = de[r] - sq(j, y - 1);
          if (Sums) {
            ds[r] = ds[r] + px(j, y - 1 + h);
            ds[r] = ds[r] - px(j, y - 1);
          }
        }
      double dE[kRows][kBlock], dS[kRows][kBlock];
      for (int32_t x0 = 0; x0 < tw; x0 += kBlock) {
        const int32_t x1 = tw - x0 < kBlock ? tw : x0 + kBlock;
        for (int32_t x = x0; x < x1; ++x)
          for (int32_t r = 0; r < kRows; ++r) {
            const int32_t y = yr[r];
            if (x > 0) {
              de[r] = de[r] + sq(x - 1, y - 1);
              de[r] = de[r] + sq(x - 1 + w, y - 1 + h);
              de[r] = de[r] - sq(x - 1, y - 1 + h);
              de[r] = de[r] - sq(x - 1 + w, y - 1);
              if (Sums) {
                ds[r] = ds[r] + px(x - 1, y - 1);
                ds[r] = ds[r] + px(x - 1 + w, y - 1 + h);
                ds[r] = ds[r] - px(x - 1, y - 1 + h);
                ds[r] = ds[r] - px(x - 1 + w, y - 1);
              }
            }
            dE[r][x - x0] = de[r];
            if (Sums) dS[r][x - x0] = ds[r];
          }
        for (int32_t r = 0; r < nr; ++r)
          for (int32_t x = x0; x < x1; ++x) {
            eRow[x] += dE[r][x - x0];
            if (Sums) sRow[x] += dS[r][x - x0];
            emit(x, y0 + r, eRow[x], Sums ? sRow[x] : 0.0);
          }
      }
    }
  }
};

template <bool Full>
void energies(const Wyq32f* pImg, int32_t imgPitch, int32_t w, int32_t h, Wyq32f* pDen, int32_t denPitch, int32_t tw,
              int32_t th, double* pWork) {
  const Window<Full, false> win{pImg, static_cast<size_t>(imgPitch), w, h, tw, th};
  win.run(pWork, nullptr, [&](int32_t x, int32_t y, double e, double) {
    pDen[static_cast<size_t>(y) * denPitch + x] = static_cast<float>(e);
  });
}

template <bool Full>
StatusCode autoCorr(const Wyq32f* pImg, int32_t imgPitch, int32_t w, int32_t h, Wyq32f* pDen, int32_t denPitch,
                    int32_t tw, int32_t th, double* pWork, const Wyq32f* pEps, const Wyq32f* pFactor) {
  energies<Full>(pImg, imgPitch, w, h, pDen, denPitch, tw, th, pWork);
  const int32_t step = denPitch * 4;
  WYQ_FN(wyqiThreshold_Val_32f_C1R)(pDen, step, pDen, step, {tw, th}, *pEps, 0.0f, CmpLT);
  WYQ_FN(wyqiSqrt_32f_C1R)(pDen, step, pDen, step, {tw, th});
  return WYQ_FN(wyqiMulC_32f_C1R)(pDen, step, *pFactor, pDen, step, {tw, th});
}

template <bool Full>
StatusCode denominator(const Wyq32f* pImg, int32_t imgPitch, int32_t w, int32_t h, Wyq32f* pDen, int32_t denPitch,
                       int32_t tw, int32_t th, double* pWork, int32_t workPitch, const Wyq32f* pEpsN,
                       const Wyq32f* pTplVar) {
  const Window<Full, true> win{pImg, static_cast<size_t>(imgPitch), w, h, tw, th};
  // V = SS - c * S^2 in extended precision, c = 1/N rounded to double.
  const long double c = 1.0 / (static_cast<double>(w) * static_cast<double>(h));
  win.run(pWork, pWork + workPitch, [&](int32_t x, int32_t y, double ss, double s) {
    const long double s2 = static_cast<long double>(s) * s;
    pDen[static_cast<size_t>(y) * denPitch + x] = static_cast<float>(static_cast<long double>(ss) - c * s2);
  });
  const int32_t step = denPitch * 4;
  const float threshold = *pEpsN * *pTplVar;
  WYQ_FN(wyqiThreshold_Val_32f_C1R)(pDen, step, pDen, step, {tw, th}, threshold, 0.0f, CmpLT);
  WYQ_FN(wyqiMulC_32f_C1R)(pDen, step, *pTplVar, pDen, step, {tw, th});
  return WYQ_FN(wyqiSqrt_32f_C1R)(pDen, step, pDen, step, {tw, th});
}

template <bool Scaled>
StatusCode guardedDiv(const Wyq32f* pDen, int32_t denStep, Wyq32f* pSrcDst, int32_t srcDstStep, int32_t width,
                      int32_t height) {
  StatusCode st = StatusOk;
  for (int32_t y = 0; y < height; ++y) {
    const Wyq32f* d = rowAt(pDen, denStep, y);
    Wyq32f* p = rowAt(pSrcDst, srcDstStep, y);
    for (int32_t x = 0; x < width; ++x) {
      if (d[x] == 0.0f) {
        if (Scaled) {
          p[x] = p[x] / 1.1920928955078125e-07f;
        } else {
          p[x] = 0.0f;
          st = static_cast<StatusCode>(2);
        }
      } else {
        p[x] = p[x] / d[x];
      }
    }
  }
  return Scaled ? StatusOk : st;
}

}  // namespace

void owniAutoSS_C1R(const Wyq32f* pImg, int32_t imgPitch, int32_t w, int32_t h, Wyq32f* pDen, int32_t denPitch,
                    int32_t tw, int32_t th, double* pWork) {
  energies<false>(pImg, imgPitch, w, h, pDen, denPitch, tw, th, pWork);
}
void owniAutoSSFull_C1R(const Wyq32f* pImg, int32_t imgPitch, int32_t w, int32_t h, Wyq32f* pDen,
                        int32_t denPitch, int32_t tw, int32_t th, double* pWork) {
  energies<true>(pImg, imgPitch, w, h, pDen, denPitch, tw, th, pWork);
}
StatusCode owniAutoCorr_C1R(const Wyq32f* pImg, int32_t imgPitch, int32_t w, int32_t h, Wyq32f* pDen,
                            int32_t denPitch, int32_t tw, int32_t th, double* pWork, const Wyq32f* pEps,
                            const Wyq32f* pFactor) {
  return autoCorr<false>(pImg, imgPitch, w, h, pDen, denPitch, tw, th, pWork, pEps, pFactor);
}
StatusCode owniAutoCorrFull_C1R(const Wyq32f* pImg, int32_t imgPitch, int32_t w, int32_t h, Wyq32f* pDen,
                                int32_t denPitch, int32_t tw, int32_t th, double* pWork, const Wyq32f* pEps,
                                const Wyq32f* pFactor) {
  return autoCorr<true>(pImg, imgPitch, w, h, pDen, denPitch, tw, th, pWork, pEps, pFactor);
}
StatusCode owniDenominator_C1R(const Wyq32f* pImg, int32_t imgPitch, int32_t w, int32_t h, Wyq32f* pDen,
                               int32_t denPitch, int32_t tw, int32_t th, double* pWork, int32_t workPitch,
                               const Wyq32f* pEpsN, const Wyq32f* pTplVar) {
  return denominator<false>(pImg, imgPitch, w, h, pDen, denPitch, tw, th, pWork, workPitch, pEpsN, pTplVar);
}
StatusCode owniDenominatorFull_C1R(const Wyq32f* pImg, int32_t imgPitch, int32_t w, int32_t h, Wyq32f* pDen,
                                   int32_t denPitch, int32_t tw, int32_t th, double* pWork, int32_t workPitch,
                                   const Wyq32f* pEpsN, const Wyq32f* pTplVar) {
  return denominator<true>(pImg, imgPitch, w, h, pDen, denPitch, tw, th, pWork, workPitch, pEpsN, pTplVar);
}

StatusCode owniCCDiv_32f_C1IR(const Wyq32f* pDen, int32_t denStep, Wyq32f* pSrcDst, int32_t srcDstStep,
                              int32_t width, int32_t height) {
  return guardedDiv<false>(pDen, denStep, pSrcDst, srcDstStep, width, height);
}
StatusCode owniSDDiv_32f_C1IR(const Wyq32f* pDen, int32_t denStep, Wyq32f* pSrcDst, int32_t srcDstStep,
                              int32_t width, int32_t height) {
  return guardedDiv<true>(pDen, denStep, pSrcDst, srcDstStep, width, height);
}

StatusCode owniFFTFwd_RToPack_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
                                      const ImgFourierSpec* pSpec, Wyq8u* pBuffer, int32_t y0, int32_t y1) {
  return fourier::fftFwdBand_32f_C1R(pSrc, srcStep, pDst, dstStep, pSpec, pBuffer, y0, y1);
}

// The imaginary cells of RCPack2D: column 0 (and column width - 1 for even widths) in the rows 2j of the
// vertical pairs, and the columns 2k of the horizontal pairs in every row. Only the sign bit changes.
void owniRCPack2DConj_32f_C1IR(Wyq32f* pSrcDst, int32_t srcDstStep, int32_t width, int32_t height) {
  auto flip = [](Wyq32f& v) { v = -v; };
  if (height > 2)
    for (int32_t j = 1; j <= (height - 1) / 2; ++j) {
      Wyq32f* r = rowAt(pSrcDst, srcDstStep, 2 * j);
      flip(r[0]);
      if (width % 2 == 0 && width > 1) flip(r[width - 1]);
    }
  if (width > 2)
    for (int32_t y = 0; y < height; ++y) {
      Wyq32f* r = rowAt(pSrcDst, srcDstStep, y);
      for (int32_t k = 1; k <= (width - 1) / 2; ++k) flip(r[2 * k]);
    }
}

}  // namespace matching
}  // namespace image
WYQ_NS_END
