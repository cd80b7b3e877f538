// Alpha compositing of single-precision images. Full scale 1.0, nothing clamped or checked: values
// outside 0 to 1, infinities and NaNs go through the IEEE operations.
//
// Products of a colour and an alpha, and of the two alphas, are single-precision operations; every
// complement 1 - a, each product with one and each sum containing one is formed in double precision (the
// products first, then one addition) and rounded to single once on the store. Codes 1, 5, 7 and 11 are
// wholly single precision.
#include "image/alpha/comp_scalar.h"

WYQ_NS_BEGIN
namespace image {
namespace alpha {
namespace {

struct Rules32f {
  static double d(float x) { return static_cast<double>(x); }
  static float s(double x) { return static_cast<float>(x); }

  template <int Op>
  static float alphaOnly(float a, float b) {
    if constexpr (Op == kOver) return s(d(a) + (1.0 - d(a)) * d(b));
    else if constexpr (Op == kIn) return a * b;
    else if constexpr (Op == kOut) return s(d(a) * (1.0 - d(b)));
    else if constexpr (Op == kAtop) return b;
    else if constexpr (Op == kXor) return s(d(a) * (1.0 - d(b)) + d(b) * (1.0 - d(a)));
    else return a + b;
  }

  // The colour result; na = 1 - a and nb = 1 - b in double, ab = a * b in single.
  template <int Code>
  static float colour(float A, float a, float B, float b, double na, double nb, float ab) {
    if constexpr (Code == 0) return s(d(A * a) + d(B * b) * na);
    else if constexpr (Code == 1) return A * ab;
    else if constexpr (Code == 2) return s(d(A * a) * nb);
    else if constexpr (Code == 3) return s(d(A * ab) + d(B * b) * na);
    else if constexpr (Code == 4) return s(d(A * a) * nb + d(B * b) * na);
    else if constexpr (Code == 5) return A * a + B * b;
    else if constexpr (Code == 6) return s(d(A) + d(B) * na);
    else if constexpr (Code == 7) return A * b;
    else if constexpr (Code == 8) return s(d(A) * nb);
    else if constexpr (Code == 9) return s(d(A * b) + d(B) * na);
    else if constexpr (Code == 10) return s(d(A) * nb + d(B) * na);
    else return A + B;
  }

  template <int Code>
  static void pixel(const float* A, const float* B, float* D) {
    // The alpha is moved as a bit pattern where it is copied (Atop keeps a NaN's payload).
    const uint32_t bBits = simd::ld<uint32_t>(B + 3);
    const float a = A[3], b = B[3];
    const double na = 1.0 - d(a), nb = 1.0 - d(b);
    const float ab = a * b;
    float r[3];
    for (int c = 0; c < 3; ++c) r[c] = colour<Code>(A[c], a, B[c], b, na, nb, ab);
    const float al = alphaOnly<Code % 6>(a, b);
    for (int c = 0; c < 3; ++c) D[c] = r[c];
    if constexpr (Code % 6 == kAtop) simd::st(D + 3, bBits);
    else D[3] = al;
  }

  struct Terms {
    float a, b, ab;
    double na, nb;
  };
  static Terms terms(float a, float b) { return Terms{a, b, a * b, 1.0 - d(a), 1.0 - d(b)}; }
  template <int Code>
  static float constant(float A, float B, const Terms& k) {
    return colour<Code>(A, k.a, B, k.b, k.na, k.nb, k.ab);
  }
};

}  // namespace
}  // namespace alpha
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image;
using namespace wyq::WYQ_CODE::image::alpha;

WYQ_ALPHA_S_ENTRIES(32f, Rules32f)
