// Alpha compositing of unsigned 8- and 16-bit images: one rule table for both widths, in the terms of
// the full scale F (255 or 65535).
//
//   D(x)  = (x + h + ((x + h) >> s)) >> s, h = (F + 1) / 2, s = 8 or 16: x / F rounded to nearest for every
//           product x of two values (no ties: F is odd); all in unsigned 32-bit lanes (65535^2 + 2^16 fits).
//   K1, K2 the single-precision values nearest to 1/F and 1/F^2.
//   Float rules: each integer converted exactly, every product and sum one single-precision operation in
//   the order written, and the result converted in the caller's rounding mode. In 8u every such sum of
//   integer products stays below 2^24 and is exact; in 16u the products round, so the order matters.
//
// The vector bodies take one integer register of elements at a time and apply the same rule per lane:
// in 32-bit lanes, or for the integer rules of 8u in 16-bit lanes (every product of two bytes and the sums
// inside D fit). Each element's result depends only on the elements at its position, and a register is
// read from every source before it is written, so a destination equal to the second source gives the
// result of a separate one. The scalar body runs the row ends.
#ifndef WYQ_IMAGE_ALPHA_COMP_U_H
#define WYQ_IMAGE_ALPHA_COMP_U_H

#include "image/alpha/alpha.h"

WYQ_NS_BEGIN
namespace image {
namespace alpha {

template <class T>
struct Full;
template <>
struct Full<uint8_t> {
  static constexpr uint32_t kMax = 255, kHalf = 128;
  static constexpr int kShift = 8;
  static float k1() { return simd::floatOf(0x3B808081u); }  // 0.0039215689
  static float k2() { return simd::floatOf(0x37810182u); }  // 1.5378700e-5
};
template <>
struct Full<uint16_t> {
  static constexpr uint32_t kMax = 65535, kHalf = 32768;
  static constexpr int kShift = 16;
  static float k1() { return 0x1.0001p-16f; }  // 65537 * 2^-32
  static float k2() { return 0x1.0002p-32f; }  // 32769 * 2^-47
};

// Per-call terms of the constant-alpha forms, formed once before the rows.
struct ConstTerms {
  uint32_t a, b, na, nb;
  float over, in, out, ab, nab, anb;
};

template <class T>
struct RulesU {
  using Fs = Full<T>;

  template <class U>
  static WYQ_SIMD_INLINE U div(U x) {
    const U t = x + splatU<U>(Fs::kHalf);
    return (t + (t >> Fs::kShift)) >> Fs::kShift;
  }
  template <class U>
  static WYQ_SIMD_INLINE U sat(U x) {
    return minU(x, splatU<U>(Fs::kMax));
  }

  // The alpha result of operation Op (0 to 5) of alphas a and b.
  template <int Op, class U>
  static WYQ_SIMD_INLINE U alphaOf(U a, U b) {
    using F = FloatOf<U>;
    const U full = splatU<U>(Fs::kMax);
    if constexpr (Op == kOver) return a + div((full - a) * b);
    else if constexpr (Op == kIn) return div(a * b);
    else if constexpr (Op == kOut) return div(a * (full - b));
    else if constexpr (Op == kAtop) return b;
    else if constexpr (Op == kXor) {
      const F fa = toF(a), fb = toF(b), fna = toF(full - a), fnb = toF(full - b);
      return roundU<U>((fa * fnb + fna * fb) * splatF<F>(Fs::k1()));
    } else {
      return sat(a + b);
    }
  }

  // The colour result of code Code (0 to 11) of colours A, B and alphas a, b. PlaneOrder: the planar form's
  // order of the second Over product, ((F - a) * K1) * B instead of (B * K1) * (F - a). Biased9: code 9
  // converts through v - 2^31 in double (the interleaved and constant one- to four-channel forms).
  template <int Code, bool PlaneOrder, bool Biased9, class U>
  static WYQ_SIMD_INLINE U colourOf(U A, U a, U B, U b) {
    using F = FloatOf<U>;
    const U full = splatU<U>(Fs::kMax);
    const F k1 = splatF<F>(Fs::k1()), k2 = splatF<F>(Fs::k2());
    if constexpr (Code == 0) {
      const F fA = toF(A), fa = toF(a), fB = toF(B), fb = toF(b), fna = toF(full - a);
      const F second = PlaneOrder ? ((fna * k1) * fB) * fb : ((fB * k1) * fna) * fb;
      return roundU<U>((fA * fa + second) * k1);
    } else if constexpr (Code == 1) {
      return roundU<U>(((toF(A) * k2) * toF(a)) * toF(b));
    } else if constexpr (Code == 2) {
      return roundU<U>(((toF(A) * k2) * toF(a)) * toF(full - b));
    } else if constexpr (Code == 3) {
      return roundU<U>(((toF(A) * toF(a) + toF(B) * toF(full - a)) * toF(b)) * k2);
    } else if constexpr (Code == 4) {
      const F fa = toF(a), fb = toF(b);
      return roundU<U>((toF(A) * (fa * toF(full - b)) + toF(B) * (toF(full - a) * fb)) * k2);
    } else if constexpr (Code == 5) {
      return sat(roundU<U>((toF(A) * toF(a) + toF(B) * toF(b)) * k1));
    } else if constexpr (Code == 6) {
      return sat(A + div(B * (full - a)));
    } else if constexpr (Code == 7) {
      return div(A * b);
    } else if constexpr (Code == 8) {
      return div(A * (full - b));
    } else if constexpr (Code == 9) {
      const F v = (toF(A) * toF(b) + toF(B) * toF(full - a)) * k1;
      return sat(Biased9 ? roundBiasedU<U>(v) : roundU<U>(v));
    } else if constexpr (Code == 10) {
      return sat(roundU<U>((toF(A) * toF(full - b) + toF(B) * toF(full - a)) * k1));
    } else {
      return sat(A + B);
    }
  }

  static ConstTerms terms(T a, T b) {
    ConstTerms k;
    k.a = a;
    k.b = b;
    k.na = Fs::kMax - a;
    k.nb = Fs::kMax - b;
    const float fa = static_cast<float>(k.a), fb = static_cast<float>(k.b);
    const float fna = static_cast<float>(k.na), fnb = static_cast<float>(k.nb);
    k.over = (fna * Fs::k1()) * fb;
    k.in = (fa * Fs::k2()) * fb;
    k.out = (fa * Fs::k2()) * fnb;
    k.ab = fa * fb;
    k.nab = fna * fb;
    k.anb = fa * fnb;
    return k;
  }

  // The colour result of code Code with the constant alphas of k; codes 0 to 4 meet the per-call factors,
  // the others are the per-pixel rules with the constants as alphas.
  template <int Code, bool Biased9, class U>
  static WYQ_SIMD_INLINE U colourConst(U A, U B, const ConstTerms& k) {
    using F = FloatOf<U>;
    const F k1 = splatF<F>(Fs::k1()), k2 = splatF<F>(Fs::k2());
    if constexpr (Code == 0) return roundU<U>((toF(A) * splatF<F>(static_cast<float>(k.a)) + toF(B) * splatF<F>(k.over)) * k1);
    else if constexpr (Code == 1) return roundU<U>(toF(A) * splatF<F>(k.in));
    else if constexpr (Code == 2) return roundU<U>(toF(A) * splatF<F>(k.out));
    else if constexpr (Code == 3) return roundU<U>((toF(A) * splatF<F>(k.ab) + toF(B) * splatF<F>(k.nab)) * k2);
    else if constexpr (Code == 4) return roundU<U>((toF(A) * splatF<F>(k.anb) + toF(B) * splatF<F>(k.nab)) * k2);
    else return colourOf<Code, false, Biased9>(A, splatU<U>(k.a), B, splatU<U>(k.b));
  }
};

// ---- row kernels ---------------------------------------------------------------------------------------

// Whether a constant-alpha code reads the second source: in, out and their premultiplied forms do not
// (the pointer is checked, its memory never touched).
template <int Code>
constexpr bool kReadsB = !(Code == 1 || Code == 2 || Code == 7 || Code == 8);

// Lane j's pixel's alpha lane (4 * (j / 4) + 3), and whether lane j is an alpha lane, for 32- or 16-bit
// lanes.
template <class V = VU>
WYQ_SIMD_INLINE V alphaIndex() {
  V v;
  for (int j = 0; j < simd::Lanes<V>::kN; ++j) v[j] = static_cast<typename simd::Lanes<V>::T>(j | 3);
  return v;
}
template <class V = VU>
WYQ_SIMD_INLINE typename simd::Lanes<V>::Mask alphaLanes() {
  typename simd::Lanes<V>::Mask v;
  for (int j = 0; j < simd::Lanes<V>::kN; ++j) v[j] = (j & 3) == 3 ? -1 : 0;
  return v;
}

// The lanes a rule of T runs in: 16-bit lanes for the integer rules of 8u (alpha rules but Xor; colour
// codes 6, 7, 8, 11), 32-bit lanes otherwise.
template <class T, bool Integer>
using LanesFor = std::conditional_t<sizeof(T) == 1 && Integer, VW, VU>;
template <class T, bool Integer>
constexpr int kPartsFor = sizeof(T) == 1 && Integer ? 2 : kParts<T>;
template <int Code>
constexpr bool kIntegerColour = Code == 6 || Code == 7 || Code == 8 || Code == 11;

// Alpha-only rows: n alphas of each source.
template <class T, int Op>
void alphaRow(const T* a, const T* b, T* d, int64_t n) {
  using R = RulesU<T>;
  using L = LanesFor<T, Op != kXor>;
  constexpr int P = kPartsFor<T, Op != kXor>;
  int64_t i = 0;
  for (; i + kChunk<T> <= n; i += kChunk<T>) {
    L va[P], vb[P], r[P];
    loadParts(a + i, va);
    loadParts(b + i, vb);
    for (int k = 0; k < P; ++k) r[k] = R::template alphaOf<Op>(va[k], vb[k]);
    storeParts(d + i, r);
  }
  for (; i < n; ++i) d[i] = static_cast<T>(R::template alphaOf<Op, uint32_t>(a[i], b[i]));
}

// A colour plane: n colours and alphas of each source.
template <class T, int Code>
void planeRow(const T* cA, const T* aA, const T* cB, const T* aB, T* d, int64_t n) {
  using R = RulesU<T>;
  using L = LanesFor<T, kIntegerColour<Code>>;
  constexpr int P = kPartsFor<T, kIntegerColour<Code>>;
  int64_t i = 0;
  for (; i + kChunk<T> <= n; i += kChunk<T>) {
    L vA[P], va[P], vB[P], vb[P], r[P];
    loadParts(cA + i, vA);
    loadParts(aA + i, va);
    loadParts(cB + i, vB);
    loadParts(aB + i, vb);
    for (int k = 0; k < P; ++k) r[k] = R::template colourOf<Code, true, false>(vA[k], va[k], vB[k], vb[k]);
    storeParts(d + i, r);
  }
  for (; i < n; ++i)
    d[i] = static_cast<T>(R::template colourOf<Code, true, false, uint32_t>(cA[i], aA[i], cB[i], aB[i]));
}

// n elements composited with constant alphas.
template <class T, int Code, bool Biased9>
void constRow(const T* A, const T* B, T* d, int64_t n, const ConstTerms& k) {
  using R = RulesU<T>;
  using L = LanesFor<T, kIntegerColour<Code>>;
  constexpr int P = kPartsFor<T, kIntegerColour<Code>>;
  int64_t i = 0;
  for (; i + kChunk<T> <= n; i += kChunk<T>) {
    L vA[P], vB[P] = {}, r[P];
    loadParts(A + i, vA);
    if constexpr (kReadsB<Code>) loadParts(B + i, vB);
    for (int j = 0; j < P; ++j) r[j] = R::template colourConst<Code, Biased9>(vA[j], vB[j], k);
    storeParts(d + i, r);
  }
  for (; i < n; ++i)
    d[i] = static_cast<T>(R::template colourConst<Code, Biased9, uint32_t>(A[i], kReadsB<Code> ? B[i] : 0, k));
}


// Four-channel pixels with their own alphas: channels 1 to 3 the colour result, channel 4 the alpha.
template <class T, int Code>
void pixelRow(const T* A, const T* B, T* d, int64_t pixels) {
  using R = RulesU<T>;
  using L = LanesFor<T, kIntegerColour<Code>>;
  constexpr int P = kPartsFor<T, kIntegerColour<Code>>, kPix = kChunk<T> / 4;
  const L idx = alphaIndex<L>();
  const auto isAlpha = alphaLanes<L>();
  int64_t p = 0;
  for (; p + kPix <= pixels; p += kPix) {
    L vA[P], vB[P], r[P];
    loadParts(A + 4 * p, vA);
    loadParts(B + 4 * p, vB);
    for (int k = 0; k < P; ++k) {
      const L a = __builtin_shuffle(vA[k], idx), b = __builtin_shuffle(vB[k], idx);
      const L colour = R::template colourOf<Code, false, true>(vA[k], a, vB[k], b);
      const L al = R::template alphaOf<Code % 6>(a, b);
      r[k] = isAlpha != 0 ? al : colour;
    }
    storeParts(d + 4 * p, r);
  }
  for (; p < pixels; ++p) {
    const T* pa = A + 4 * p;
    const T* pb = B + 4 * p;
    const uint32_t a = pa[3], b = pb[3];
    uint32_t r[4];
    for (int c = 0; c < 3; ++c) r[c] = R::template colourOf<Code, false, true, uint32_t>(pa[c], a, pb[c], b);
    r[3] = R::template alphaOf<Code % 6, uint32_t>(a, b);
    for (int c = 0; c < 4; ++c) d[4 * p + c] = static_cast<T>(r[c]);
  }
}

// Four-channel pixels with constant alphas: channels 1 to 3 composited, channel 4 of the destination kept
// (the vector body stores back the value it loaded).
template <class T, int Code>
void constPixelRow(const T* A, const T* B, T* d, int64_t pixels, const ConstTerms& k) {
  using R = RulesU<T>;
  using L = LanesFor<T, kIntegerColour<Code>>;
  constexpr int P = kPartsFor<T, kIntegerColour<Code>>, kPix = kChunk<T> / 4;
  const auto isAlpha = alphaLanes<L>();
  int64_t p = 0;
  for (; p + kPix <= pixels; p += kPix) {
    L vA[P], vB[P] = {}, vD[P], r[P];
    loadParts(A + 4 * p, vA);
    if constexpr (kReadsB<Code>) loadParts(B + 4 * p, vB);
    loadParts(d + 4 * p, vD);
    for (int j = 0; j < P; ++j) r[j] = isAlpha != 0 ? vD[j] : R::template colourConst<Code, false>(vA[j], vB[j], k);
    storeParts(d + 4 * p, r);
  }
  for (; p < pixels; ++p) {
    uint32_t r[3];
    for (int c = 0; c < 3; ++c)
      r[c] = R::template colourConst<Code, false, uint32_t>(A[4 * p + c], kReadsB<Code> ? B[4 * p + c] : 0, k);
    for (int c = 0; c < 3; ++c) d[4 * p + c] = static_cast<T>(r[c]);
  }
}

// fn(std::integral_constant<int, code>) for a checked code 0 to 11.
template <class Fn>
WYQ_SIMD_INLINE void withCode(int32_t code, Fn fn) {
  switch (code) {
    case 0: fn(std::integral_constant<int, 0>{}); break;
    case 1: fn(std::integral_constant<int, 1>{}); break;
    case 2: fn(std::integral_constant<int, 2>{}); break;
    case 3: fn(std::integral_constant<int, 3>{}); break;
    case 4: fn(std::integral_constant<int, 4>{}); break;
    case 5: fn(std::integral_constant<int, 5>{}); break;
    case 6: fn(std::integral_constant<int, 6>{}); break;
    case 7: fn(std::integral_constant<int, 7>{}); break;
    case 8: fn(std::integral_constant<int, 8>{}); break;
    case 9: fn(std::integral_constant<int, 9>{}); break;
    case 10: fn(std::integral_constant<int, 10>{}); break;
    default: fn(std::integral_constant<int, 11>{}); break;
  }
}

// ---- entry bodies --------------------------------------------------------------------------------------

template <class T>
StatusCode compAC1(const T* a, int32_t as, const T* b, int32_t bs, T* d, int32_t ds, Size2D roi, int32_t op) {
  if (StatusCode st = checkComp(a && b && d, roi.width, roi.height, op)) return st;
  const int64_t n = roi.width;
  withCode(op % 6, [&](auto c) {
    eachRow(a, as, b, bs, d, ds, roi.height, [&](const T* ra, const T* rb, T* rd) { alphaRow<T, c.value>(ra, rb, rd, n); });
  });
  return StatusOk;
}

template <class T>
StatusCode compAC4(const T* a, int32_t as, const T* b, int32_t bs, T* d, int32_t ds, Size2D roi, int32_t op) {
  if (StatusCode st = checkComp(a && b && d, roi.width, roi.height, op)) return st;
  const int64_t n = roi.width;
  withCode(op, [&](auto c) {
    eachRow(a, as, b, bs, d, ds, roi.height, [&](const T* ra, const T* rb, T* rd) { pixelRow<T, c.value>(ra, rb, rd, n); });
  });
  return StatusOk;
}

// Planes 1 to 3 each through all rows, then the alpha plane: in place, every colour plane reads the
// second source's alphas as they were before the call.
template <class T>
StatusCode compAP4(const T* const* a, int32_t as, const T* const* b, int32_t bs, T* const* d, int32_t ds, Size2D roi,
                   int32_t op) {
  if (StatusCode st = checkComp(planesOk(a, b, d), roi.width, roi.height, op)) return st;
  const int64_t n = roi.width;
  withCode(op, [&](auto c) {
    for (int p = 0; p < 3; ++p)
      for (int32_t y = 0; y < roi.height; ++y)
        planeRow<T, c.value>(rowAt(a[p], as, y), rowAt(a[3], as, y), rowAt(b[p], bs, y), rowAt(b[3], bs, y),
                             rowAt(d[p], ds, y), n);
  });
  withCode(op % 6, [&](auto c) {
    eachRow(a[3], as, b[3], bs, d[3], ds, roi.height,
            [&](const T* ra, const T* rb, T* rd) { alphaRow<T, c.value % 6>(ra, rb, rd, n); });
  });
  return StatusOk;
}

// One, three or four channels, all composited alike.
template <class T, int Ch>
StatusCode compC(const T* a, int32_t as, T alphaA, const T* b, int32_t bs, T alphaB, T* d, int32_t ds, Size2D roi,
                 int32_t op) {
  if (StatusCode st = checkComp(a && b && d, roi.width, roi.height, op)) return st;
  const ConstTerms k = RulesU<T>::terms(alphaA, alphaB);
  const int64_t n = static_cast<int64_t>(roi.width) * Ch;
  withCode(op, [&](auto c) {
    eachRow(a, as, b, bs, d, ds, roi.height,
            [&](const T* ra, const T* rb, T* rd) { constRow<T, c.value, true>(ra, rb, rd, n, k); });
  });
  return StatusOk;
}

template <class T>
StatusCode compCAC4(const T* a, int32_t as, T alphaA, const T* b, int32_t bs, T alphaB, T* d, int32_t ds, Size2D roi,
                    int32_t op) {
  if (StatusCode st = checkComp(a && b && d, roi.width, roi.height, op)) return st;
  const ConstTerms k = RulesU<T>::terms(alphaA, alphaB);
  const int64_t n = roi.width;
  withCode(op, [&](auto c) {
    eachRow(a, as, b, bs, d, ds, roi.height,
            [&](const T* ra, const T* rb, T* rd) { constPixelRow<T, c.value>(ra, rb, rd, n, k); });
  });
  return StatusOk;
}

// The one-channel body on planes 1 to 3; plane 4 is checked but neither read nor written.
template <class T>
StatusCode compCAP4(const T* const* a, int32_t as, T alphaA, const T* const* b, int32_t bs, T alphaB, T* const* d,
                    int32_t ds, Size2D roi, int32_t op) {
  if (!planesOk(a, b, d)) return ErrNullPointer;
  for (int p = 0; p < 3; ++p)
    if (StatusCode st = compC<T, 1>(a[p], as, alphaA, b[p], bs, alphaB, d[p], ds, roi, op)) return st;
  return StatusOk;
}

}  // namespace alpha
}  // namespace image
WYQ_NS_END

// The 22 compositing entries of one unsigned type t (8u, 16u), in-place forms running the bodies with the
// second source as destination.
#define WYQ_ALPHA_U_ENTRIES(t)                                                                                       \
  extern "C" StatusCode WYQ_FN(wyqiAlphaComp_##t##_AC1R)(const Wyq##t* a, int32_t as, const Wyq##t* b, int32_t bs,  \
                                                          Wyq##t* d, int32_t ds, Size2D roi, AlphaOp op) {           \
    return compAC1(a, as, b, bs, d, ds, roi, op);                                                                    \
  }                                                                                                                  \
  WYQ_CHECK_SIGNATURE(wyqiAlphaComp_##t##_AC1R);                                                                     \
  extern "C" StatusCode WYQ_FN(wyqiAlphaComp_##t##_AC4R)(const Wyq##t* a, int32_t as, const Wyq##t* b, int32_t bs,  \
                                                          Wyq##t* d, int32_t ds, Size2D roi, AlphaOp op) {           \
    return compAC4(a, as, b, bs, d, ds, roi, op);                                                                    \
  }                                                                                                                  \
  WYQ_CHECK_SIGNATURE(wyqiAlphaComp_##t##_AC4R);                                                                     \
  extern "C" StatusCode WYQ_FN(wyqiAlphaComp_##t##_AC4IR)(const Wyq##t* a, int32_t as, Wyq##t* bd, int32_t bds,     \
                                                           Size2D roi, AlphaOp op) {                                 \
    return WYQ_FN(wyqiAlphaComp_##t##_AC4R)(a, as, bd, bds, bd, bds, roi, op);                                       \
  }                                                                                                                  \
  WYQ_CHECK_SIGNATURE(wyqiAlphaComp_##t##_AC4IR);                                                                    \
  extern "C" StatusCode WYQ_FN(wyqiAlphaComp_##t##_AP4R)(const Wyq##t* const a[4], int32_t as,                      \
                                                          const Wyq##t* const b[4], int32_t bs, Wyq##t* const d[4], \
                                                          int32_t ds, Size2D roi, AlphaOp op) {                      \
    return compAP4(a, as, b, bs, d, ds, roi, op);                                                                    \
  }                                                                                                                  \
  WYQ_CHECK_SIGNATURE(wyqiAlphaComp_##t##_AP4R);                                                                     \
  extern "C" StatusCode WYQ_FN(wyqiAlphaComp_##t##_AP4IR)(const Wyq##t* const a[4], int32_t as,                     \
                                                           Wyq##t* const bd[4], int32_t bds, Size2D roi,            \
                                                           AlphaOp op) {                                             \
    return WYQ_FN(wyqiAlphaComp_##t##_AP4R)(a, as, bd, bds, bd, bds, roi, op);                                       \
  }                                                                                                                  \
  WYQ_CHECK_SIGNATURE(wyqiAlphaComp_##t##_AP4IR);                                                                    \
  WYQ_ALPHA_U_CONST(t, C1, (compC<Wyq##t, 1>))                                                                       \
  WYQ_ALPHA_U_CONST(t, C3, (compC<Wyq##t, 3>))                                                                       \
  WYQ_ALPHA_U_CONST(t, C4, (compC<Wyq##t, 4>))                                                                       \
  WYQ_ALPHA_U_CONST(t, AC4, compCAC4<Wyq##t>)                                                                        \
  extern "C" StatusCode WYQ_FN(wyqiAlphaCompC_##t##_AP4R)(const Wyq##t* const a[4], int32_t as, Wyq##t alphaA,      \
                                                           const Wyq##t* const b[4], int32_t bs, Wyq##t alphaB,     \
                                                           Wyq##t* const d[4], int32_t ds, Size2D roi, AlphaOp op) { \
    return compCAP4(a, as, alphaA, b, bs, alphaB, d, ds, roi, op);                                                   \
  }                                                                                                                  \
  WYQ_CHECK_SIGNATURE(wyqiAlphaCompC_##t##_AP4R);                                                                    \
  extern "C" StatusCode WYQ_FN(wyqiAlphaCompC_##t##_AP4IR)(const Wyq##t* const a[4], int32_t as, Wyq##t alphaA,     \
                                                            Wyq##t* const bd[4], int32_t bds, Wyq##t alphaB,        \
                                                            Size2D roi, AlphaOp op) {                                \
    return WYQ_FN(wyqiAlphaCompC_##t##_AP4R)(a, as, alphaA, bd, bds, alphaB, bd, bds, roi, op);                      \
  }                                                                                                                  \
  WYQ_CHECK_SIGNATURE(wyqiAlphaCompC_##t##_AP4IR);

// A constant-alpha form and its in-place twin.
#define WYQ_ALPHA_U_CONST(t, L, BODY)                                                                               \
  extern "C" StatusCode WYQ_FN(wyqiAlphaCompC_##t##_##L##R)(const Wyq##t* a, int32_t as, Wyq##t alphaA,            \
                                                             const Wyq##t* b, int32_t bs, Wyq##t alphaB, Wyq##t* d, \
                                                             int32_t ds, Size2D roi, AlphaOp op) {                  \
    return BODY(a, as, alphaA, b, bs, alphaB, d, ds, roi, op);                                                      \
  }                                                                                                                 \
  WYQ_CHECK_SIGNATURE(wyqiAlphaCompC_##t##_##L##R);                                                                 \
  extern "C" StatusCode WYQ_FN(wyqiAlphaCompC_##t##_##L##IR)(const Wyq##t* a, int32_t as, Wyq##t alphaA,           \
                                                              Wyq##t* bd, int32_t bds, Wyq##t alphaB, Size2D roi,   \
                                                              AlphaOp op) {                                         \
    return WYQ_FN(wyqiAlphaCompC_##t##_##L##R)(a, as, alphaA, bd, bds, alphaB, bd, bds, roi, op);                   \
  }                                                                                                                 \
  WYQ_CHECK_SIGNATURE(wyqiAlphaCompC_##t##_##L##IR);

#endif
