// Models of the compositing rules, written from their definitions: integer divisions by the full scale as
// exact rounded quotients (not the add-and-shift forms), floating rules one operation at a time in the
// stated order and precision, conversions in the current rounding mode (nearbyint), storing rules
// (wrap, saturation, the out-of-range value) spelled out. One model per element type; each gives the
// alpha-only result, the result of a four-channel pixel with its own alphas, and the colour with constant
// alphas, by code.
#ifndef WYQ_TESTS_IMAGE_ALPHA_MODEL_H
#define WYQ_TESTS_IMAGE_ALPHA_MODEL_H

#include <cmath>
#include <cstdint>
#include <cstring>

namespace wyq::test::alpha {

inline float fbits(uint32_t u) {
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}
inline double dbits(uint64_t u) {
  double d;
  std::memcpy(&d, &u, 8);
  return d;
}

// Where a form evaluates differently: the interleaved form with alphas in the pixels, the planar one, the
// constant-alpha one- to four-channel forms, the constant-alpha interleaved form.
enum class Form { Pixel, Plane, Const, ConstAC4 };

// ---- 8u and 16u ----------------------------------------------------------------------------------------

template <class T>
struct UModel {
  static constexpr int64_t F = sizeof(T) == 1 ? 255 : 65535;
  static float K1() { return sizeof(T) == 1 ? fbits(0x3B808081u) : 1.52590219e-05f; }
  static float K2() { return sizeof(T) == 1 ? fbits(0x37810182u) : 2.32837749e-10f; }
  // x / F rounded to nearest (F odd: no ties).
  static int64_t D(int64_t x) { return (2 * x + F) / (2 * F); }
  static int64_t S(int64_t x) { return x > F ? F : x; }
  static int64_t R(float v) { return static_cast<int64_t>(std::nearbyint(v)); }
  static int64_t R9(float v) {
    return static_cast<int64_t>(std::nearbyint(static_cast<double>(v) - 2147483648.0)) + 2147483648LL;
  }
  static float f(int64_t x) { return static_cast<float>(x); }

  static int64_t alpha(int op, int64_t a, int64_t b) {
    switch (op % 6) {
      case 0: return a + D((F - a) * b);
      case 1: return D(a * b);
      case 2: return D(a * (F - b));
      case 3: return b;
      case 4: {
        const float p = f(a) * f(F - b), q = f(F - a) * f(b);
        return R((p + q) * K1());
      }
      default: return S(a + b);
    }
  }

  static int64_t colour(int code, Form form, int64_t A, int64_t a, int64_t B, int64_t b) {
    const float k1 = K1(), k2 = K2();
    const float fA = f(A), fa = f(a), fB = f(B), fb = f(b), fna = f(F - a), fnb = f(F - b);
    if (form == Form::Const || form == Form::ConstAC4) {
      const float over = (fna * k1) * fb, in = (fa * k2) * fb, out = (fa * k2) * fnb;
      const float ab = fa * fb, nab = fna * fb, anb = fa * fnb;
      switch (code) {
        case 0: { const float p = fA * fa, q = fB * over; return R((p + q) * k1); }
        case 1: return R(fA * in);
        case 2: return R(fA * out);
        case 3: { const float p = fA * ab, q = fB * nab; return R((p + q) * k2); }
        case 4: { const float p = fA * anb, q = fB * nab; return R((p + q) * k2); }
        default: break;
      }
    }
    switch (code) {
      case 0: {
        const float p = fA * fa;
        const float q = form == Form::Plane ? ((fna * k1) * fB) * fb : ((fB * k1) * fna) * fb;
        return R((p + q) * k1);
      }
      case 1: return R(((fA * k2) * fa) * fb);
      case 2: return R(((fA * k2) * fa) * fnb);
      case 3: { const float p = fA * fa, q = fB * fna; return R(((p + q) * fb) * k2); }
      case 4: { const float p = fA * (fa * fnb), q = fB * (fna * fb); return R((p + q) * k2); }
      case 5: { const float p = fA * fa, q = fB * fb; return S(R((p + q) * k1)); }
      case 6: return S(A + D(B * (F - a)));
      case 7: return D(A * b);
      case 8: return D(A * (F - b));
      case 9: {
        const float p = fA * fb, q = fB * fna, v = (p + q) * k1;
        return S(form == Form::Pixel || form == Form::Const ? R9(v) : R(v));
      }
      case 10: { const float p = fA * fnb, q = fB * fna; return S(R((p + q) * k1)); }
      default: return S(A + B);
    }
  }
};

// ---- 16s -----------------------------------------------------------------------------------------------

struct S16Model {
  static constexpr int64_t M = 32767;
  static float K1() { return 3.05185094e-05f; }
  static float K2() { return 9.31379418e-10f; }
  static int64_t floorDiv(int64_t x, int64_t d) { return x >= 0 ? x / d : -((-x + d - 1) / d); }
  // (t + 16384 + ((t + 16384) >> 15)) >> 15 with floors for the shifts, exactly.
  static int64_t N(int64_t n) { return floorDiv(n + floorDiv(n, 32768), 32768); }
  static int64_t D(int64_t t) { return N(t + 16384); }
  static int16_t W(int64_t x) { return static_cast<int16_t>(x & 0xFFFF); }
  static int16_t Q(int64_t x) { return static_cast<int16_t>(x < -32768 ? -32768 : x > 32767 ? 32767 : x); }
  static int64_t R(float v) {
    const double r = std::nearbyint(static_cast<double>(v));
    return r >= 2147483648.0 || r < -2147483648.0 || r != r ? INT32_MIN : static_cast<int64_t>(r);
  }
  static int64_t RQf(float v) { return R(v < -32768.0f ? -32768.0f : v > 32767.0f ? 32767.0f : v); }
  static float f(int64_t x) { return static_cast<float>(x); }

  static int16_t alphaOnly(int op, int64_t a, int64_t b) {
    switch (op % 6) {
      case 0: return W(a + D((M - a) * b));
      case 1: return W(D(a * b));
      case 2: return W(D(a * (M - b)));
      case 3: return static_cast<int16_t>(b);
      case 4: { const float p = f(a) * f(M - b), q = f(M - a) * f(b); return W(N(R((p + 16384.0f) + q))); }
      default: return Q(a + b);
    }
  }
  static int16_t pixelAlpha(int code, int64_t a, int64_t b) {
    const int op = code % 6;
    if (op == 4) { const float p = f(a) * f(M - b), q = f(M - a) * f(b); return W(R((p + q) * K1())); }
    if (code >= 6 || op == 3 || op == 5) return alphaOnly(op, a, b);
    const float prod = op == 0 ? f(M - a) * f(b) : op == 1 ? f(a) * f(b) : f(a) * f(M - b);
    const int64_t n = N(R(prod + 16384.0f));
    return W(op == 0 ? a + n : n);
  }
  static int16_t colour(int code, bool constant, int64_t A, int64_t a, int64_t B, int64_t b) {
    const float k1 = K1(), k2 = K2();
    const float fA = f(A), fa = f(a), fB = f(B), fb = f(b), fna = f(M - a), fnb = f(M - b);
    if (constant && code <= 4) {
      const float over = (fna * k1) * fb, in = (fa * k2) * fb, out = (fa * k2) * fnb;
      const float ab = fa * fb, nab = fna * fb, anb = fa * fnb;
      switch (code) {
        case 0: { const float p = fA * fa, q = fB * over; return W(R((p + q) * k1)); }
        case 1: return W(R(fA * in));
        case 2: return W(R(fA * out));
        case 3: { const float p = fA * ab, q = fB * nab; return W(R((p + q) * k2)); }
        default: { const float p = fA * anb, q = fB * nab; return W(R((p + q) * k2)); }
      }
    }
    switch (code) {
      case 0: { const float p = fA * fa, q = ((fB * k1) * fna) * fb; return W(R((p + q) * k1)); }
      case 1: return W(R(((fA * k2) * fa) * fb));
      case 2: return W(R(((fA * k2) * fa) * fnb));
      case 3: { const float p = fA * fa, q = fB * fna; return W(R(((p + q) * fb) * k2)); }
      case 4: { const float p = fA * (fa * fnb), q = fB * (fna * fb); return W(R((p + q) * k2)); }
      case 5: { const float p = fA * fa, q = fB * fb; return static_cast<int16_t>(RQf((p + q) * k1)); }
      case 6: return Q(A + D(B * (M - a)));
      case 7: return W(D(A * b));
      case 8: return W(D(A * (M - b)));
      case 9: { const float p = fA * fb, q = fB * fna; return Q(R((p + q) * k1)); }
      case 10: { const float p = fA * fnb, q = fB * fna; return static_cast<int16_t>(RQf((p + q) * k1)); }
      default: return Q(A + B);
    }
  }
};

// ---- 32f -----------------------------------------------------------------------------------------------

struct F32Model {
  static float alphaOnly(int op, float a, float b) {
    const double da = a, db = b;
    switch (op % 6) {
      case 0: return static_cast<float>(da + (1.0 - da) * db);
      case 1: return a * b;
      case 2: return static_cast<float>(da * (1.0 - db));
      case 3: return b;
      case 4: { const double p = da * (1.0 - db), q = db * (1.0 - da); return static_cast<float>(p + q); }
      default: return a + b;
    }
  }
  static float colour(int code, float A, float a, float B, float b) {
    const double na = 1.0 - static_cast<double>(a), nb = 1.0 - static_cast<double>(b);
    const float Aa = A * a, Bb = B * b, ab = a * b;
    switch (code) {
      case 0: { const double q = static_cast<double>(Bb) * na; return static_cast<float>(static_cast<double>(Aa) + q); }
      case 1: return A * ab;
      case 2: return static_cast<float>(static_cast<double>(Aa) * nb);
      case 3: { const float Aab = A * ab; const double q = static_cast<double>(Bb) * na; return static_cast<float>(static_cast<double>(Aab) + q); }
      case 4: { const double p = static_cast<double>(Aa) * nb, q = static_cast<double>(Bb) * na; return static_cast<float>(p + q); }
      case 5: return Aa + Bb;
      case 6: { const double q = static_cast<double>(B) * na; return static_cast<float>(static_cast<double>(A) + q); }
      case 7: return A * b;
      case 8: return static_cast<float>(static_cast<double>(A) * nb);
      case 9: { const float Ab = A * b; const double q = static_cast<double>(B) * na; return static_cast<float>(static_cast<double>(Ab) + q); }
      case 10: { const double p = static_cast<double>(A) * nb, q = static_cast<double>(B) * na; return static_cast<float>(p + q); }
      default: return A + B;
    }
  }
};

// ---- 32s and 32u ---------------------------------------------------------------------------------------

// Rounding of a double in the current mode to an integer held in a double.
inline double rnd(double x) { return std::nearbyint(x); }
inline int64_t floorDivI(int64_t x, int64_t d) { return x >= 0 ? x / d : -((-(x + 1)) / d) - 1; }

struct S32Model {
  static constexpr int64_t Mi = 2147483647;
  static constexpr double M = 2147483647.0;
  static double K1() { return dbits(0x3E00000000200000ull); }
  static double K2() { return dbits(0x3C10000000400000ull); }
  static double f(int64_t x) { return static_cast<double>(x); }
  // D of t = P + 2^30 by the sign of P: nearest quotient by M, through the two definitions.
  static int64_t divT(int64_t t, bool nonNeg) {
    if (nonNeg) return static_cast<int64_t>((static_cast<uint64_t>(t) + (static_cast<uint64_t>(t) >> 31)) >> 31);
    return floorDivI(t - 1, Mi);
  }
  static int64_t Dx(int64_t p) { return divT(p + (1 << 30), p >= 0); }
  static int64_t Dd(double p) { return divT(static_cast<int64_t>(rnd(0x1p30 + p)), p >= 0); }
  static int32_t N(double x) {
    const double r = rnd(x);
    return r >= 2147483648.0 || r < -2147483648.0 ? INT32_MIN : static_cast<int32_t>(r);
  }
  static int32_t Ni(int64_t x) { return x > INT32_MAX || x < INT32_MIN ? INT32_MIN : static_cast<int32_t>(x); }
  static int32_t W(double x) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(rnd(x)))); }
  static int32_t S(double x) {
    const double r = rnd(x);
    return r > 2147483647.0 ? INT32_MAX : r < -2147483648.0 ? INT32_MIN : static_cast<int32_t>(r);
  }
  static int32_t Si(int64_t x) { return x > INT32_MAX ? INT32_MAX : x < INT32_MIN ? INT32_MIN : static_cast<int32_t>(x); }
  static int32_t low(int64_t x) { return static_cast<int32_t>(static_cast<uint32_t>(x)); }

  static int32_t alphaOnly(int op, int64_t a, int64_t b) {
    switch (op % 6) {
      case 0: return low(a + Dx((Mi - a) * b));
      case 1: return low(Dx((a) * b));
      case 2: return low(Dx((a) * (Mi - b)));
      case 3: return static_cast<int32_t>(b);
      case 4: {
        const double p = (M - f(b)) * f(a), q = (M - f(a)) * f(b), s = (0x1p30 + p) + q;
        const double r = rnd(s);
        const int64_t t = r >= 0x1p63 ? INT64_MAX : r <= -0x1p63 ? INT64_MIN : static_cast<int64_t>(r);
        // Past the 64-bit range the quotient is far outside the 32-bit one.
        if (t == INT64_MIN) return INT32_MIN;
        return Ni(divT(t, p + q >= 0));
      }
      default: return Si(a + b);
    }
  }
  static void pixel(int code, const int32_t* Ap, const int32_t* Bp, int32_t* out) {
    const int64_t a = Ap[3], b = Bp[3];
    const double k1 = K1(), k2 = K2(), na = M - f(a), nb = M - f(b);
    for (int c = 0; c < 3; ++c) out[c] = common(code, false, Ap[c], a, Bp[c], b);
    const double wA = nb * f(a), wB = na * f(b);
    switch (code) {
      case 0: out[3] = Ni(a + Dd(na * f(b))); break;
      case 1: out[3] = Ni(Dd(f(a) * f(b))); break;
      case 2: out[3] = Ni(Dd(nb * f(a))); break;
      case 4: case 10: out[3] = N((wA + wB) * k1); break;
      default: out[3] = alphaOnly(code, a, b); break;
    }
    (void)k2;
  }
  static int32_t common(int code, bool constant, int64_t A, int64_t a, int64_t B, int64_t b) {
    const double k1 = K1(), k2 = K2(), na = M - f(a), nb = M - f(b);
    if (constant) {
      switch (code) {
        case 0: { const double kB = (na * k1) * f(b); return N((f(A) * f(a) + f(B) * kB) * k1); }
        case 1: { const double k = (f(a) * k2) * f(b); return N(f(A) * k); }
        case 2: { const double k = (f(a) * k2) * nb; return N(f(A) * k); }
        case 3: { const double kA = f(a) * f(b), kB = na * f(b); return W((f(A) * kA + f(B) * kB) * k2); }
        case 4: { const double wA = nb * f(a), wB = na * f(b); return N((f(A) * wA + f(B) * wB) * k2); }
        default: break;
      }
    }
    switch (code) {
      case 0: return N((f(A) * f(a) + ((f(B) * k1) * na) * f(b)) * k1);
      case 1: return N(((f(A) * k2) * f(a)) * f(b));
      case 2: return N(((f(A) * k2) * f(a)) * nb);
      case 3: return W(((f(A) * f(a) + f(B) * na) * f(b)) * k2);
      case 4: return N((f(A) * (nb * f(a)) + f(B) * (na * f(b))) * k2);
      case 5: return S((f(A) * f(a) + f(B) * f(b)) * k1);
      case 6: return Si(A + Dx((B) * (Mi - a)));
      case 7: return low(Dx((A) * b));
      case 8: return low(Dx((A) * (Mi - b)));
      case 9: return S((f(A) * f(b) + f(B) * na) * k1);
      case 10: return S((f(A) * nb + f(B) * na) * k1);
      default: return Si(A + B);
    }
  }
};

struct U32Model {
  static constexpr uint64_t Mu = 0xFFFFFFFFull;
  static constexpr double M = 4294967295.0;
  static double K1() { return dbits(0x3DF0000000100000ull); }
  static double K2() { return dbits(0x3BF0000000200000ull); }
  static double f(uint64_t x) { return static_cast<double>(x); }
  static uint32_t D(uint64_t p) { return static_cast<uint32_t>((p + 0x80000000u) / Mu); }
  static uint32_t R(double x) { return static_cast<uint32_t>(static_cast<int64_t>(rnd(x))); }
  static uint32_t U(double x) { return static_cast<uint32_t>(static_cast<int64_t>(rnd(x - 0x1p31)) + 0x80000000LL); }
  static uint32_t Sat(double x) { const double r = rnd(x); return r >= M ? 0xFFFFFFFFu : static_cast<uint32_t>(r); }
  static uint32_t SatU(double x) { return rnd(x) >= M ? 0xFFFFFFFFu : U(x); }
  static uint32_t minM(uint64_t x) { return x > Mu ? 0xFFFFFFFFu : static_cast<uint32_t>(x); }

  static uint32_t alphaOnly(int op, uint64_t a, uint64_t b) {
    switch (op % 6) {
      case 0: return static_cast<uint32_t>(a + D((Mu - a) * b));
      case 1: return D(a * b);
      case 2: return D(a * (Mu - b));
      case 3: return static_cast<uint32_t>(b);
      case 4: return R((f(a) * (M - f(b)) + (M - f(a)) * f(b)) * K1());
      default: return minM(a + b);
    }
  }
  static uint32_t colour(int code, bool constant, uint64_t A, uint64_t a, uint64_t B, uint64_t b) {
    const double k1 = K1(), k2 = K2(), na = M - f(a), nb = M - f(b);
    if (constant) {
      switch (code) {
        case 0: { const double kB = (na * k1) * f(b); return U((f(A) * f(a) + f(B) * kB) * k1); }
        case 1: { const double k = (f(a) * k2) * f(b); return U(f(A) * k); }
        case 2: { const double k = (f(a) * k2) * nb; return U(f(A) * k); }
        case 3: { const double kA = f(a) * f(b), kB = na * f(b); return U((f(A) * kA + f(B) * kB) * k2); }
        case 4: { const double wA = nb * f(a), wB = na * f(b); return U((f(A) * wA + f(B) * wB) * k2); }
        default: break;
      }
    }
    switch (code) {
      case 0: return U((f(A) * f(a) + ((f(B) * k1) * na) * f(b)) * k1);
      case 1: return U(((f(A) * k2) * f(a)) * f(b));
      case 2: return U(((f(A) * k2) * f(a)) * nb);
      case 3: return U(((f(A) * f(a) + f(B) * na) * f(b)) * k2);
      case 4: return U((f(A) * (f(a) * nb) + f(B) * (na * f(b))) * k2);
      case 5: return Sat((f(A) * f(a) + f(B) * f(b)) * k1);
      case 6: return minM(A + D((Mu - a) * B));
      case 7: return D(A * b);
      case 8: return D(A * (Mu - b));
      case 9: return Sat((f(A) * f(b) + f(B) * na) * k1);
      case 10: return SatU((f(A) * nb + f(B) * na) * k1);
      default: return minM(A + B);
    }
  }
  static uint32_t pixelAlpha(int code, uint64_t a, uint64_t b) {
    if (code % 6 == 4) return U((f(a) * (M - f(b)) + (M - f(a)) * f(b)) * K1());
    return alphaOnly(code, a, b);
  }
};

}  // namespace wyq::test::alpha

#endif
