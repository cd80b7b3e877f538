// Alpha compositing of signed 16-bit images. Full scale 32767; colours and alphas are signed and never
// clamped, so a negative alpha's complement 32767 - a reaches 65535.
//
//   D(t) = N(t + 16384), N(n) = (n + (n >> 15)) >> 15 with arithmetic shifts, in 64 bits: t / 32767
//          rounded to nearest for 0 <= t <= 32767^2, and exact for every product (the sum inside stays in
//          range even for -32768 * 65535, which leaves 32 bits).
//   W(x) the low 16 bits (wrap), Q(x) saturation to -32768..32767, Qf the same on the float before R.
//   F[...] single precision in the order written, R(v) the conversion in the caller's rounding mode.
//   K1 = 32769 * 2^-30 (nearest to 1/32767), K2 = 16385 * 2^-44 (nearest to 1/32767^2).
// The interleaved form's plain codes 0 to 2 round their alpha product to single precision first; its Xor
// alphas use another rule than the alpha-only rows: each form follows its own column.
#include "image/alpha/comp_scalar.h"

WYQ_NS_BEGIN
namespace image {
namespace alpha {
namespace {

struct Rules16s {
  static constexpr int64_t kMax = 32767;
  static constexpr float kK1 = 0x1.0002p-15f;
  static constexpr float kK2 = 0x1.0004p-30f;

  static int64_t N(int64_t n) { return (n + (n >> 15)) >> 15; }
  static int64_t D(int64_t t) { return N(t + 16384); }
  static int16_t W(int64_t x) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(x))); }
  static int16_t Q(int64_t x) { return static_cast<int16_t>(x < -32768 ? -32768 : x > 32767 ? 32767 : x); }
  static int32_t R(float v) { return simd::toInt32(v); }
  static int32_t RQf(float v) { return R(v < -32768.0f ? -32768.0f : v > 32767.0f ? 32767.0f : v); }
  static float f(int64_t x) { return static_cast<float>(x); }

  template <int Op>
  static Wyq16s alphaOnly(Wyq16s a16, Wyq16s b16) {
    const int64_t a = a16, b = b16, na = kMax - a, nb = kMax - b;
    if constexpr (Op == kOver) return W(a + D(na * b));
    else if constexpr (Op == kIn) return W(D(a * b));
    else if constexpr (Op == kOut) return W(D(a * nb));
    else if constexpr (Op == kAtop) return b16;
    else if constexpr (Op == kXor) return W(N(R((f(a) * f(nb) + 16384.0f) + f(na) * f(b))));
    else return Q(a + b);
  }

  // The colour rules with alphas a and b; the constant form shares codes 5 to 11.
  template <int Code>
  static Wyq16s colour(int64_t A, int64_t a, int64_t B, int64_t b) {
    const int64_t na = kMax - a, nb = kMax - b;
    if constexpr (Code == 0) return W(R((f(A) * f(a) + ((f(B) * kK1) * f(na)) * f(b)) * kK1));
    else if constexpr (Code == 1) return W(R(((f(A) * kK2) * f(a)) * f(b)));
    else if constexpr (Code == 2) return W(R(((f(A) * kK2) * f(a)) * f(nb)));
    else if constexpr (Code == 3) return W(R(((f(A) * f(a) + f(B) * f(na)) * f(b)) * kK2));
    else if constexpr (Code == 4) return W(R((f(A) * (f(a) * f(nb)) + f(B) * (f(na) * f(b))) * kK2));
    else if constexpr (Code == 5) return static_cast<Wyq16s>(RQf((f(A) * f(a) + f(B) * f(b)) * kK1));
    else if constexpr (Code == 6) return Q(A + D(B * na));
    else if constexpr (Code == 7) return W(D(A * b));
    else if constexpr (Code == 8) return W(D(A * nb));
    else if constexpr (Code == 9) return Q(R((f(A) * f(b) + f(B) * f(na)) * kK1));
    else if constexpr (Code == 10) return static_cast<Wyq16s>(RQf((f(A) * f(nb) + f(B) * f(na)) * kK1));
    else return Q(A + B);
  }

  template <int Code>
  static Wyq16s pixelAlpha(int64_t a, int64_t b) {
    const int64_t na = kMax - a, nb = kMax - b;
    constexpr int op = Code % 6;
    if constexpr (op == kAtop) return static_cast<Wyq16s>(b);
    else if constexpr (op == kPlus) return Q(a + b);
    else if constexpr (op == kXor) return W(R((f(a) * f(nb) + f(na) * f(b)) * kK1));
    else if constexpr (Code >= 6) return alphaOnly<op>(static_cast<Wyq16s>(a), static_cast<Wyq16s>(b));
    else if constexpr (op == kOver) return W(a + N(R(f(na) * f(b) + 16384.0f)));
    else if constexpr (op == kIn) return W(N(R(f(a) * f(b) + 16384.0f)));
    else return W(N(R(f(a) * f(nb) + 16384.0f)));
  }

  template <int Code>
  static void pixel(const Wyq16s* A, const Wyq16s* B, Wyq16s* D) {
    const int64_t a = A[3], b = B[3];
    Wyq16s r[4];
    for (int c = 0; c < 3; ++c) r[c] = colour<Code>(A[c], a, B[c], b);
    r[3] = pixelAlpha<Code>(a, b);
    for (int c = 0; c < 4; ++c) D[c] = r[c];
  }

  struct Terms {
    int64_t a, b;
    float over, in, out, ab, nab, anb;
  };
  static Terms terms(Wyq16s alphaA, Wyq16s alphaB) {
    Terms k;
    k.a = alphaA;
    k.b = alphaB;
    const float fa = f(k.a), fb = f(k.b), fna = f(kMax - k.a), fnb = f(kMax - k.b);
    k.over = (fna * kK1) * fb;
    k.in = (fa * kK2) * fb;
    k.out = (fa * kK2) * fnb;
    k.ab = fa * fb;
    k.nab = fna * fb;
    k.anb = fa * fnb;
    return k;
  }
  template <int Code>
  static Wyq16s constant(Wyq16s A, Wyq16s B, const Terms& k) {
    if constexpr (Code == 0) return W(R((f(A) * f(k.a) + f(B) * k.over) * kK1));
    else if constexpr (Code == 1) return W(R(f(A) * k.in));
    else if constexpr (Code == 2) return W(R(f(A) * k.out));
    else if constexpr (Code == 3) return W(R((f(A) * k.ab + f(B) * k.nab) * kK2));
    else if constexpr (Code == 4) return W(R((f(A) * k.anb + f(B) * k.nab) * kK2));
    else return colour<Code>(A, k.a, B, k.b);
  }
};

}  // namespace
}  // namespace alpha
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image;
using namespace wyq::WYQ_CODE::image::alpha;

WYQ_ALPHA_S_ENTRIES(16s, Rules16s)
