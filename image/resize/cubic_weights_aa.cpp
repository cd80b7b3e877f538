// Antialiasing weight groups of the triangle, cubic and Lanczos windows, stretched by the reduction.
#include "image/resize/cubic.h"
#include "signal/math/scalar_math.h"

WYQ_NS_BEGIN
namespace image {
namespace resize {

namespace {

// Index of the first weight of w[0 … n) on a 16-byte boundary.
inline uint32_t firstAligned(const float* w) {
  return static_cast<uint32_t>(((16 - (reinterpret_cast<uintptr_t>(w) & 15)) & 15) / 4);
}
inline bool hasBlock(const float* w, uint32_t n) { return n >= firstAligned(w) + 4; }

// Fills the 2h weights of every position with window(d) · scale (steps of single precision as the
// definition takes them), sums them, and divides by the sum.
template <class Window, class Sum>
void groups(const double* fractions, uint32_t count, float* weights, int32_t h, double scale, Window window, Sum sum) {
  const uint32_t n = static_cast<uint32_t>(2 * h);
  for (uint32_t i = 0; i < count; ++i) {
    float* w = weights + static_cast<uintptr_t>(n) * i;
    float x = static_cast<float>(static_cast<double>(1 - h) - fractions[i]);
    for (uint32_t j = 0; j < n; ++j) {
      const double p = static_cast<double>(x) * scale;
      const float d = static_cast<float>(p < 0 ? -p : p);
      w[j] = static_cast<float>(static_cast<double>(window(d)) * scale);
      x = x + 1.0f;
    }
    const float s = sum(w, n);
    if (n >= 8 && hasBlock(w, n)) {
      const float r0 = _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(s)));
      const float r = (r0 + r0) - (s * r0) * r0;
      const uint32_t a = firstAligned(w), b = a + (n - a) / 4 * 4;
      for (uint32_t j = 0; j < n; ++j) w[j] = (j >= a && j < b) ? w[j] * r : w[j] / s;
    } else {
      for (uint32_t j = 0; j < n; ++j) w[j] = w[j] / s;
    }
  }
}

float sequentialSum(const float* w, uint32_t n) {
  float s = 0.0f;
  for (uint32_t j = 0; j < n; ++j) s = s + w[j];
  return s;
}

// The triangle's sum: the leading weights one by one, the aligned blocks in four partial sums (the first
// starting from the leading sum) combined as (first + third) + (second + fourth), then the rest.
float blockSum(const float* w, uint32_t n) {
  if (!hasBlock(w, n)) return sequentialSum(w, n);
  const uint32_t a = firstAligned(w), b = a + (n - a) / 4 * 4;
  float p[4] = {sequentialSum(w, a), 0.0f, 0.0f, 0.0f};
  for (uint32_t j = a; j < b; j += 4)
    for (int k = 0; k < 4; ++k) p[k] = p[k] + w[j + k];
  float s = (p[0] + p[2]) + (p[1] + p[3]);
  for (uint32_t j = b; j < n; ++j) s = s + w[j];
  return s;
}

// sin(a)/a in double from the single-precision argument, rounded to single; 1 at 0.
inline float sincFactor(float a) {
  if (a == 0.0f) return 1.0f;
  return static_cast<float>(wyqsSinOne(static_cast<double>(a)) / static_cast<double>(a));
}
constexpr float kPi = 3.14159274f, kHalfPi = 1.57079637f;

}  // namespace

void ownLinearKernelAA(const double* fractions, uint32_t count, float* weights, int32_t halfWidth, double scale) {
  groups(fractions, count, weights, halfWidth, scale, [](float d) { return d < 1.0f ? 1.0f - d : 0.0f; }, blockSum);
}

void ownCubicKernelAA(const double* fractions, float B, float C, uint32_t count, float* weights, int32_t halfWidth,
                      double scale) {
  const double b = B, c = C;
  groups(fractions, count, weights, halfWidth, scale,
         [b, c](float d) { return d < 2.0f ? cubicWindow(static_cast<double>(d), b, c) : 0.0f; }, sequentialSum);
}

void ownLanczos2KernelAA(const double* fractions, uint32_t count, float* weights, int32_t halfWidth, double scale) {
  groups(fractions, count, weights, halfWidth, scale,
         [](float d) { return d < 2.0f ? sincFactor(kPi * d) * sincFactor(kHalfPi * d) : 0.0f; }, sequentialSum);
}

void ownLanczos3KernelAA(const double* fractions, uint32_t count, float* weights, int32_t halfWidth, double scale) {
  groups(fractions, count, weights, halfWidth, scale,
         [](float d) { return d < 3.0f ? sincFactor(d * kPi) * sincFactor((d / 3.0f) * kPi) : 0.0f; }, sequentialSum);
}

}  // namespace resize
}  // namespace image
WYQ_NS_END
