// The direct valid correlation coefficient for narrow outputs (outWidth <= 64, w * h < 32512): per output
// row the correlation accumulators Cw, the window sums Sw and the window sums of squares Qw of 64 positions
// in a stack area, then one normalisation per position.
//
// The 32f form adds in single precision in fixed orders: the correlation adds each product to its
// accumulator in tap order; the template sums run in raster order; the window sums of output row 0 are
// direct sums for positions 0..3 (and for all positions when n < 8), running differences with a prefix
// sum from position 3 on otherwise; moving down a row adds each template column's change to all positions
// in column order. The 8u forms sum exactly in int32: N < 32512 keeps N * 255^2 below 2^31.
#include <stddef.h>
#include <string.h>

#include "image/image.h"
#include "image/transform/matching/match.h"
#include "signal/math/scalar_math.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace matching {
namespace {

constexpr int32_t kRow = 64;
constexpr float kEps = 1.1920928955078125e-07f;  // 2^-23

template <class T>
struct Acc;
template <>
struct Acc<Wyq32f> {
  typedef float type;
  typedef float sum;  // the template sums
  static float mul(Wyq32f a, Wyq32f b) { return a * b; }
};
template <>
struct Acc<Wyq8u> {
  typedef int32_t type;
  typedef int64_t sum;
  static int32_t mul(Wyq8u a, Wyq8u b) { return static_cast<int32_t>(a) * b; }
};

// pAcc[x] += sum_j pSrcRow[x + j] * pTplRow[j], taps in order.
template <class T>
void crossCorrValid(const T* pSrcRow, const T* pTplRow, int32_t w, typename Acc<T>::type* pAcc, int32_t n) {
  for (int32_t j = 0; j < w; ++j) {
    const T t = pTplRow[j];
    for (int32_t x = 0; x < n; ++x) pAcc[x] = pAcc[x] + Acc<T>::mul(pSrcRow[x + j], t);
  }
}

// Template mean and deviation norm (before the clamp), evaluated in double from the template sums.
template <class T>
void tplNormMean(const T* pTpl, int32_t tplStep, int32_t w, int32_t h, float* pMean, float* pNorm) {
  typedef typename Acc<T>::sum Sum;
  Sum s = 0, q = 0;
  for (int32_t y = 0; y < h; ++y) {
    const T* r = rowAt(pTpl, tplStep, y);
    for (int32_t x = 0; x < w; ++x) {
      s = s + static_cast<Sum>(r[x]);
      q = q + static_cast<Sum>(Acc<T>::mul(r[x], r[x]));
    }
  }
  const double c = 1.0 / (static_cast<double>(w) * static_cast<double>(h));
  const double ds = static_cast<double>(s);
  *pMean = static_cast<float>(ds * c);
  double v = static_cast<double>(q) - ds * ds * c;
  if (!(v > 0.0)) v = 0.0;
  *pNorm = static_cast<float>(wyqsSqrtOne(v));
}

// Sw and Qw of output row 0 into sums (row 1) and sums + pitch (row 2), which hold zeros.
template <class T>
void autoNormMean(const T* pSrc, int32_t srcStep, int32_t w, int32_t h, typename Acc<T>::type* pSums, int32_t pitch,
                  int32_t n) {
  typedef typename Acc<T>::type A;
  A* sw = pSums;
  A* qw = pSums + pitch;
  auto direct = [&](int32_t x) {
    A s = 0, q = 0;
    for (int32_t k = 0; k < h; ++k) {
      const T* r = rowAt(pSrc, srcStep, k);
      for (int32_t j = 0; j < w; ++j) {
        s = s + static_cast<A>(r[x + j]);
        q = q + Acc<T>::mul(r[x + j], r[x + j]);
      }
    }
    sw[x] = s;
    qw[x] = q;
  };
  if (n < 8) {
    for (int32_t x = 0; x < n; ++x) direct(x);
    return;
  }
  for (int32_t x = 0; x < 4; ++x) direct(x);
  for (int32_t x = 4; x < n; ++x) {
    A s = 0, q = 0;
    for (int32_t k = 0; k < h; ++k) {
      const T* r = rowAt(pSrc, srcStep, k);
      const T in = r[x - 1 + w], out = r[x - 1];
      s = s + (static_cast<A>(in) - static_cast<A>(out));
      q = q + (Acc<T>::mul(in, in) - Acc<T>::mul(out, out));
    }
    sw[x] = s;
    qw[x] = q;
  }
  for (int32_t x = 4; x < n; ++x) {
    sw[x] = sw[x - 1] + sw[x];
    qw[x] = qw[x - 1] + qw[x];
  }
}

// Moves the windows down one row: the template columns in order, each column's change to all positions.
template <class T>
void correctAutoNormMean(const T* pOld, const T* pNew, int32_t w, typename Acc<T>::type* pSums, int32_t pitch,
                         int32_t n) {
  typedef typename Acc<T>::type A;
  A* sw = pSums;
  A* qw = pSums + pitch;
  for (int32_t j = 0; j < w; ++j)
    for (int32_t x = 0; x < n; ++x) {
      const T a = pNew[x + j], b = pOld[x + j];
      sw[x] = sw[x] + (static_cast<A>(a) - static_cast<A>(b));
      qw[x] = qw[x] + (Acc<T>::mul(a, a) - Acc<T>::mul(b, b));
    }
}

struct Stats {
  float mean, norm, invN;
};

// v = Qw - Sw * Sw * invN and num = Cw - Sw * m in extended precision, each rounded to float. The
// normalisers keep the statistics as long double locals and take the square root inline (SQRTSS: the
// correctly rounded root, the bits the double root rounded to float gives), so no call empties the x87
// stack inside the loop.
template <class A>
inline void deviation(const A* rows, int32_t x, long double invN, long double mean, float* v, float* num) {
  const long double c = static_cast<float>(rows[x]);
  const long double s = static_cast<float>(rows[kRow + x]);
  const long double q = static_cast<float>(rows[2 * kRow + x]);
  *v = static_cast<float>(q - s * s * invN);
  *num = static_cast<float>(c - s * mean);
}

template <class A>
void normLevelFloat(const A* rows, int32_t n, Wyq32f* pDst, const Stats& st) {
  const long double invN = st.invN, mean = st.mean, norm = st.norm;
  const float thr = kEps * st.norm;
  for (int32_t x = 0; x < n; ++x) {
    float v, num;
    deviation(rows, x, invN, mean, &v, &num);
    if (thr > v) {
      pDst[x] = 0.0f;
      continue;
    }
    const float r = simd::sqrtOf(v);
    pDst[x] = static_cast<float>(num / (static_cast<long double>(r) * norm));
  }
}

void normLevel8u(const int32_t* rows, int32_t n, Wyq8u* pDst, const Stats& st, float scale) {
  const long double invN = st.invN, mean = st.mean, norm = st.norm;
  for (int32_t x = 0; x < n; ++x) {
    float v, num;
    deviation(rows, x, invN, mean, &v, &num);
    if (kEps > v) {
      pDst[x] = 0;
      continue;
    }
    const float r = simd::sqrtOf(v);
    const float rs = r * scale;
    const float a = static_cast<float>(num / (static_cast<long double>(rs) * norm));
    if (a < 0.0f)
      pDst[x] = 0;
    else if (a > 255.0f)
      pDst[x] = 255;
    else
      pDst[x] = static_cast<Wyq8u>(static_cast<int32_t>(static_cast<double>(a) + 0.5));
  }
}

template <class T, class D>
StatusCode driver(const T* pSrc, int32_t srcStep, int32_t W, int32_t H, const T* pTpl, int32_t tplStep, int32_t w,
                  int32_t h, D* pDst, int32_t dstStep, float scale) {
  typedef typename Acc<T>::type A;
  const int32_t n = W - w + 1, outH = H - h + 1;
  const float N = static_cast<float>(w * h);
  Stats st;
  st.invN = 1.0f / N;
  tplNormMean(pTpl, tplStep, w, h, &st.mean, &st.norm);
  if (st.norm * st.norm < kEps) st.norm = static_cast<float>(wyqsSqrtOne(static_cast<double>(kEps)));
  alignas(64) A rows[3 * kRow];
  memset(rows, 0, sizeof rows);
  autoNormMean(pSrc, srcStep, w, h, rows + kRow, kRow, n);
  for (int32_t y = 0; y < outH; ++y) {
    for (int32_t k = 0; k < h; ++k) crossCorrValid(rowAt(pSrc, srcStep, y + k), rowAt(pTpl, tplStep, k), w, rows, n);
    if (y > 0) correctAutoNormMean(rowAt(pSrc, srcStep, y - 1), rowAt(pSrc, srcStep, y - 1 + h), w, rows + kRow, kRow, n);
    if constexpr (sizeof(D) == 1)
      normLevel8u(rows, n, rowAt(pDst, dstStep, y), st, scale);
    else
      normLevelFloat(rows, n, rowAt(pDst, dstStep, y), st);
    memset(rows, 0, sizeof(A) * kRow);
  }
  return StatusOk;
}

}  // namespace

StatusCode owniCrossCorrValid_NormLevel_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, int32_t W, int32_t H,
                                                const Wyq32f* pTpl, int32_t tplStep, int32_t w, int32_t h,
                                                Wyq32f* pDst, int32_t dstStep) {
  return driver(pSrc, srcStep, W, H, pTpl, tplStep, w, h, pDst, dstStep, 1.0f);
}
StatusCode owniCrossCorrValid_NormLevel_8u32f_C1R(const Wyq8u* pSrc, int32_t srcStep, int32_t W, int32_t H,
                                                  const Wyq8u* pTpl, int32_t tplStep, int32_t w, int32_t h,
                                                  Wyq32f* pDst, int32_t dstStep) {
  return driver(pSrc, srcStep, W, H, pTpl, tplStep, w, h, pDst, dstStep, 1.0f);
}
StatusCode owniCrossCorrValid_NormLevel_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, int32_t W, int32_t H,
                                               const Wyq8u* pTpl, int32_t tplStep, int32_t w, int32_t h,
                                               Wyq8u* pDst, int32_t dstStep, Wyq32f scale) {
  return driver(pSrc, srcStep, W, H, pTpl, tplStep, w, h, pDst, dstStep, scale);
}

}  // namespace matching
}  // namespace image
WYQ_NS_END
