// Weight builders of the four- and six-tap resize: the (B, C) cubic family in double precision from
// single-precision distances, and the Lanczos windows interpolated in the sampled tables and divided by
// their sum. Every builder turns `count` fractions t (0 <= t < 1) into groups of 4 (or 6) weights in tap
// order; the signed distances are e + k with e = -1 - t (or -2 - t), each rounded to single precision.
#include "image/resize/cubic.h"

WYQ_NS_BEGIN
namespace image {
namespace resize {
namespace {

// |e + k| for the K taps of fraction t, in single precision.
template <int K>
inline void distances(float t, float* d) {
  const float e = -static_cast<float>(K / 2 - 1) - t;
  for (int k = 0; k < K; ++k) {
    const float x = e + static_cast<float>(k);
    d[k] = x < 0.0f ? -x : x;
  }
}

// The general cubic at distance d (double precision; the divisions are the double constants multiplied).
inline float cubicAt(double d, double B, double C) {
  if (d < 1.0) return static_cast<float>(((2.0 - 1.5 * B - C) * d + (2.0 * B + C - 3.0)) * (d * d) +
                                         (1.0 - B * 0.3333333333333333));
  if (d < 2.0)
    return static_cast<float>((((-B * 0.16666666666666666 - C) * d + (B + 5.0 * C)) * d - (2.0 * B + 8.0 * C)) * d +
                              (B * 1.3333333333333333 + 4.0 * C));
  return 0.0f;
}

template <class F>
inline void cubicTable(const float* fractions, uint32_t count, float* weights, F k) {
  for (uint32_t i = 0; i < count; ++i) {
    float d[4];
    distances<4>(fractions[i], d);
    for (int n = 0; n < 4; ++n) weights[4 * i + n] = static_cast<float>(k(static_cast<double>(d[n])));
  }
}

// The raw window weight of a signed distance x: 0 unless -L < x < L, else the linear interpolation of the
// sampled window at u = |x| × samples per unit.
template <int L>
inline float rawAt(float x) {
  if (!(x > -static_cast<float>(L) && x < static_cast<float>(L))) return 0.0f;
  const float* tbl = L == 2 ? tblL2 : tblL3;
  const float u = (x < 0.0f ? -x : x) * (L == 2 ? 200.0f : 100.0f);
  const int32_t m = static_cast<int32_t>(u);
  return tbl[m] + (tbl[m + 1] - tbl[m]) * (u - static_cast<float>(m));
}

// Raw weights of fraction t and their sum in tap order.
template <int L>
inline float rawGroup(float t, float* raw) {
  constexpr int K = 2 * L;
  const float e = -static_cast<float>(L - 1) - t;
  float sum = 0.0f;
  for (int k = 0; k < K; ++k) {
    raw[k] = rawAt<L>(e + static_cast<float>(k));
    sum = k == 0 ? raw[0] : sum + raw[k];
  }
  return sum;
}

// The processor's reciprocal estimate of s refined once: 2r - s·r·r.
inline float refinedReciprocal(float s) {
  const float r = _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(s)));
  return (r + r) - (s * r) * r;
}

template <int L>
void lanczosFloat(const float* fractions, uint32_t count, float* weights) {
  constexpr int K = 2 * L;
  for (uint32_t i = 0; i < count; ++i) {
    float raw[K];
    const float sum = rawGroup<L>(fractions[i], raw);
    const float r = refinedReciprocal(sum);
    for (int k = 0; k < K; ++k) weights[K * i + k] = k < 4 ? raw[k] * r : raw[k] / sum;
  }
}

template <int L>
void lanczosQ14(const float* fractions, uint32_t count, int16_t* weights) {
  constexpr int K = 2 * L;
  for (uint32_t i = 0; i < count; ++i) {
    float raw[K];
    const float sum = rawGroup<L>(fractions[i], raw);
    for (int k = 0; k < K; ++k) weights[K * i + k] = toQ14(raw[k] / sum);
  }
}

}  // namespace

float cubicWindow(double d, double B, double C) { return cubicAt(d, B, C); }

void ownCubicKernel0(const float* fractions, float B, float C, uint32_t count, float* weights) {
  const double b = B, c = C;
  cubicTable(fractions, count, weights, [b, c](double d) { return cubicAt(d, b, c); });
}

void ownCubicKernel1(const float* fractions, uint32_t count, float* weights) {
  cubicTable(fractions, count, weights, [](double d) {
    if (d < 1.0) return (1.5 * d - 2.5) * (d * d) + 1.0;
    if (d < 2.0) return ((-0.5 * d + 2.5) * d - 4.0) * d + 2.0;
    return 0.0;
  });
}

void ownCubicKernel2(const float* fractions, uint32_t count, float* weights) {
  cubicTable(fractions, count, weights, [](double d) {
    if (d < 1.0) return (0.5 * (d * d) - d) * d + 0.6666666666666666;
    if (d < 2.0) return (-0.16666666666666666 * (d * d) + d) * d + (1.3333333333333333 - 2.0 * d);
    return 0.0;
  });
}

void ownCubicKernel3(const float* fractions, uint32_t count, float* weights) {
  cubicTable(fractions, count, weights, [](double d) {
    if (d < 1.0) return (0.95 * d - 1.7) * (d * d) + 0.8333333333333334;
    if (d < 2.0) return ((-0.38333333333333336 * d + 2.0) * d - 3.4) * d + 1.8666666666666667;
    return 0.0;
  });
}

void ownCubicKernel0_Q14(const float* fractions, float B, float C, uint32_t count, int16_t* weights) {
  const double b = B, c = C;
  for (uint32_t i = 0; i < count; ++i) {
    float d[4];
    distances<4>(fractions[i], d);
    for (int n = 0; n < 4; ++n) weights[4 * i + n] = toQ14(cubicAt(static_cast<double>(d[n]), b, c));
  }
}

void ownLanczosKernel2(const float* fractions, uint32_t count, float* weights) {
  lanczosFloat<2>(fractions, count, weights);
}
void ownLanczosKernel3(const float* fractions, uint32_t count, float* weights) {
  lanczosFloat<3>(fractions, count, weights);
}
void ownLanczosKernel2_Q14(const float* fractions, uint32_t count, int16_t* weights) {
  lanczosQ14<2>(fractions, count, weights);
}
void ownLanczosKernel3_Q14(const float* fractions, uint32_t count, int16_t* weights) {
  lanczosQ14<3>(fractions, count, weights);
}

}  // namespace resize
}  // namespace image
WYQ_NS_END
