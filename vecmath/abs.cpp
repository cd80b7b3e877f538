// Absolute value of real data (32f, 64f) and the modulus |re + i im| of complex data (32fc, 64fc).
//
// Real: x * s with s = (x AND sign) OR 1.0, so -0 becomes +0, -inf +inf, a NaN comes out quiet with its
// sign bit kept; the kernels keep the caller's rounding, flush-to-zero and denormals-are-zero modes
// (only the exception masks are forced), so a subnormal input gives +0 under denormals-are-zero.
//
// Complex: the squared modulus S is formed in the element precision and its square root taken from the
// processor's estimate of 1/sqrt(S) (relative error at most 1.5 * 2^-12), refined:
//   LA  one coupled Newton step for sqrt and 1/sqrt (32fc), or a degree-4 Taylor correction (64fc);
//   HA  S formed from split parts as hi + lo, so that the refinement sees the rounding error of S;
//   EP  the bare estimate (32fc) or a degree-2 correction (64fc).
// Elements whose S is outside the range where that arithmetic is safe (zero, tiny, huge, infinite or NaN
// parts) go to the fallback, which scales the parts by a power of two, forms S exactly enough from
// split parts and takes the root from a table seed with three coupled Newton steps and a correction.
// The estimate's last bits belong to the processor, so the LA, HA and EP results may differ in their
// last bits between processor models, never between builds on one. No warning is ever returned.
#include <emmintrin.h>
#include <stdint.h>

#include "vecmath/dispatch.h"
#include "vecmath/exact.h"
#include "vecmath/harness.h"
#include "vecmath/simd.h"
#include "vecmath/vlanes.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

// ---- real absolute value -------------------------------------------------------------------------------

template <class R>
inline R absLane(R x) {
  const R s = withBits<R>((bitsOf(x) & Bits<R>::kSign) | bitsOf(R(1)));  // ±1 with the sign of x
  return x * s;
}

template <class R>
StatusCode absReal(const ErrorSink& sink, const char* name, const R* s, R* d, int32_t len) {
  if (const StatusCode e = checkArgs(len, s, d)) return e;
  VmFrame<EnvMasksOnly> frame(sink, name, s, s, d, d);
  for (int64_t i = 0; i < len; ++i) st(d + i, absLane(ld(s + i)));
  return frame.status();
}

// ---- the fallback (vcabs_cout_rare, vzabs_cout_rare) ----------------------------------------------------

// Seeds 1/sqrt(2^p (1 + k/256)) for p in {0, 1}, k in 0..255, each to the nearest multiple of 2^-11.
struct HypotSeeds {
  double t[512];
  constexpr HypotSeeds() : t() {
    for (int i = 0; i < 512; ++i) {
      const double v = (i < 256 ? 1.0 : 2.0) * (1.0 + (i & 255) / 256.0);
      double y = 0.7;
      for (int n = 0; n < 60; ++n) y = y * (1.5 - 0.5 * v * y * y);
      const double scaled = y * 2048.0 + 0.5;
      t[i] = static_cast<double>(static_cast<int64_t>(scaled)) / 2048.0;
    }
  }
};
constexpr HypotSeeds kHypotSeeds{};
static_assert(kHypotSeeds.t[0] == 1.0 && kHypotSeeds.t[1] == 0.998046875 && kHypotSeeds.t[256] == 0.70703125 &&
                  kHypotSeeds.t[511] == 0.50048828125,
              "hypot seed table");

// The fallback's exponent handling for one element: the scale 2^k that brings big to [4, 8) (or below
// 2^-20 when 2^(1025 - e) would not be representable), its inverse, and whether small is split too
// (exponent fields at most 6 apart).
struct HypotScale {
  double up, down;
  bool nearParts;
};
inline HypotScale hypotScale(double big, double small) {
  const int eb = static_cast<int>(bitsOf(big) >> 52), es = static_cast<int>(bitsOf(small) >> 52);
  const int k = eb < 25 ? 1002 - eb : 1025 - eb;
  return {pow2(k), pow2(-k), eb - es <= 6};
}
// S = m 2^E, m in [1, 2): x0 = m 2^p in [1, 4) with p the low bit of E, the table seed for x0, and 2^q
// with sqrt(S) = sqrt(x0) 2^q.
struct HypotRoot {
  double x0, seed, scale;
};
inline HypotRoot hypotRoot(double S) {
  const int E = static_cast<int>(bitsOf(S) >> 52) - 1023;
  const int p = E & 1, q = (E - p) / 2;
  const int k8 = static_cast<int>((bitsOf(S) >> 44) & 0xFF);
  return {doubleOf((bitsOf(S) & 0x000FFFFFFFFFFFFFull) | (static_cast<uint64_t>(1023 + p) << 52)),
          kHypotSeeds.t[p * 256 + k8], pow2(q)};
}

// The fallback's arithmetic on one double or on eight lanes at once (the masked kernels run it for the
// finite flagged lanes of a block together; the results are the same bits either way). The exponent
// handling above runs lane by lane.
template <class V>
struct HypotOps;
template <>
struct HypotOps<double> {
  static double sel(bool m, double a, double b) { return m ? a : b; }
  static bool ge(double a, double b) { return a >= b; }
  static void scale(double big, double small, double& up, double& down, bool& nearParts) {
    const HypotScale h = hypotScale(big, small);
    up = h.up, down = h.down, nearParts = h.nearParts;
  }
  static void root(double S, double& x0, double& seed, double& scale) {
    const HypotRoot r = hypotRoot(S);
    x0 = r.x0, seed = r.seed, scale = r.scale;
  }
};
template <>
struct HypotOps<D8> {
  static D8 sel(L8 m, D8 a, D8 b) { return vm::sel(m, a, b); }
  static L8 ge(D8 a, D8 b) { return a >= b; }
  static I8 seli(I8 m, I8 a, I8 b) { return (m & a) | (~m & b); }
  static D8 pow2of(I8 e) { return doubles8(reinterpret_cast<Q8>(__builtin_convertvector(e + 1023, L8)) << 52); }
  // hypotScale and hypotRoot on the upper words of eight lanes.
  static void scale(D8 big, D8 small, D8& up, D8& down, L8& nearParts) {
    const I8 eb = upper8(big) >> 20, es = upper8(small) >> 20;
    const I8 k = seli(eb < 25, 1002 - eb, 1025 - eb);
    up = pow2of(k), down = pow2of(-k), nearParts = widenMask(eb - es <= 6);
  }
  static void root(D8 S, D8& x0, D8& seed, D8& scale) {
    const I8 hw = upper8(S);
    const I8 E = (hw >> 20) - 1023;
    const I8 p = E & 1, q = (E - p) >> 1, index = p * 256 + ((hw >> 12) & 0xFF);
    x0 = doubles8((bits8(S) & 0x000FFFFFFFFFFFFFull) | (reinterpret_cast<Q8>(__builtin_convertvector(p + 1023, L8)) << 52));
    alignas(64) double t[8];
    for (int j = 0; j < 8; ++j) t[j] = kHypotSeeds.t[index[j]];
    __builtin_memcpy(&seed, t, 64);
    scale = pow2of(q);
  }
};

template <class V>
inline void split27(V z, V& h, V& l) {  // Dekker's split with 2^27 + 1
  const V t = z * 134217729.0;
  h = t - (t - z);
  l = z - h;
}

// sqrt(x^2 + y^2) for x, y >= 0 finite and not both zero (big and small by value, which for such
// numbers is the order of their bit patterns).
template <class V>
inline V hypotCore(V x, V y) {
  using O = HypotOps<V>;
  const auto xBig = O::ge(x, y);
  V big = O::sel(xBig, x, y), small = O::sel(xBig, y, x);
  V up, down;
  decltype(O::ge(x, y)) nearParts;
  O::scale(big, small, up, down, nearParts);
  big = big * up, small = small * up;
  V bh, bl, sh0, sl0;
  split27(big, bh, bl);
  split27(small, sh0, sl0);
  const V sh = O::sel(nearParts, sh0, V{}), sl = O::sel(nearParts, sl0, small);
  const V S = (bh * bh + sh * sh) + ((small + sh) * sl + bl * (big + bh));
  V x0, seed, twoQ;
  O::root(S, x0, seed, twoQ);
  V g = x0 * seed, h = seed / 2;
  for (int n = 0; n < 3; ++n) {
    const V r = 0.5 - g * h;
    g = g + g * r;
    h = h + h * r;
  }
  V gh, gl;
  split27(g, gh, gl);
  // The residual x0 - g^2 = x0 - gh^2 - 2 gh gl - gl^2, each step exact: gh^2 and 2 gh gl have at most
  // 53 bits, and x0 - gh^2 cancels exactly (the two are within a factor of two).
  const V d = ((x0 - gh * gh) - 2 * gh * gl) - gl * gl;
  return (g + d * h) * twoQ * down;
}

// The modulus of finite or special parts in double; the single-precision fallback runs it on the
// widened parts and narrows the result once.
inline double hypotRare(double re, double im) {
  if (isInfinite(re) || isInfinite(im)) return positiveInfinity<double>();
  // One NaN part: that part squared (quiet, its sign bit kept). Two: re * im, which is re's NaN made
  // quiet; chosen explicitly, since the compiler may swap the operands of a product.
  if (isNaN(re)) return isNaN(im) ? quieted(re) : re * re;
  if (isNaN(im)) return im * im;
  if (re == 0 && im == 0) return 0.0;
  return hypotCore(withBits<double>(magOf(re)), withBits<double>(magOf(im)));
}

// The flagged lanes of a block whose parts are finite and not both zero take the fallback's arithmetic
// here, eight at a time; the rest (infinite, NaN, zero) are left flagged for the per-element fallback.
template <class R>
inline uint32_t blockFallback(D8 x, D8 y, uint32_t flagged, R* out) {
  if (!flagged) return 0;
  const double top = 1.7976931348623157e308;
  const uint32_t here = laneBits((x <= top) & (y <= top) & ((x != 0) | (y != 0))) & flagged;
  if (!here) return flagged;
  const D8 r = hypotCore(x, y);
  for (int j = 0; j < 8; ++j)
    if (here >> j & 1) out[j] = static_cast<R>(r[j]);
  return flagged & ~here;
}

// ---- complex kernels ------------------------------------------------------------------------------------

enum class Level { LA, HA, EP };

// 32fc. The fast range of LA and HA: bits of S, signed, in 0x1E300000 (1.375 * 2^-67) to 0x60A00000
// (1.25 * 2^66); EP: exponent field of S neither 0 nor 255. Eight lanes at a time.
template <Level L>
struct AbsSingle {
  using In = Wyq32fc;
  using Out = float;
  static constexpr int kBlock = 8, kInputs = 1;
  static constexpr bool kAlignedHead = false;
  static constexpr Wyq32fc kFiller{1, 1};

  static uint32_t computeMasked(const In* a, const In*, Out* out) {
    F8 re, im;
    deinterleave8(a, re, im);
    const F8 x = floats8(bits8(re) & 0x7FFFFFFFu), y = floats8(bits8(im) & 0x7FFFFFFFu);
    F8 S, hi = {}, lo = {};
    if (L != Level::HA) {
      S = y * y + x * x;
    } else {
      // big and small compared as bit patterns; five-bit heads, the small one dropped when the parts are
      // more than four binades apart.
      const I8 xBig = bits8(x) >= bits8(y);
      const F8 big = sel(xBig, x, y), small = sel(xBig, y, x);
      const F8 bh = floats8(bits8(big) & 0xFFF80000u), bl = big - bh;
      const F8 sh = sel(bits8(big) - bits8(small) > 0x02000000u, F8{}, floats8(bits8(small) & 0xFFF80000u));
      const F8 sl = small - sh;
      hi = bh * bh + sh * sh;
      lo = (small * sl + bl * (big + bh)) + sh * sl;
      S = hi + lo;
    }
    const F8 y0 = rsqrt8(S);
    F8 r;
    if (L == Level::EP) {
      r = S * y0;
    } else {
      const F8 s0 = S * y0, h0 = 0.5f * y0;
      const F8 t = 0.5f - s0 * h0;
      const F8 s1 = s0 + s0 * t, h1 = h0 + h0 * t;
      if (L == Level::LA) {
        r = s1 - h1 * (s1 * s1 - S);
      } else {
        const F8 q = floats8(bits8(s1) & 0xFFFFE000u), ql = s1 - q;
        const F8 e = s1 * ql + (q * ql + (q * q - hi));  // s1^2 - hi
        r = s1 - h1 * (e - lo);
      }
    }
    store8(out, r);
    uint32_t flagged;
    if (L == Level::EP) {
      const U8 f = bits8(S) >> 23 & 0xFFu;
      flagged = laneBits((f == 0u) | (f == 0xFFu));
    } else {
      const I8 sb = reinterpret_cast<I8>(bits8(S));
      flagged = laneBits((sb < 0x1E300000) | (sb > 0x60A00000));
    }
    return blockFallback(widen8(x), widen8(y), flagged, out);
  }
  static int32_t rare(const In* a, const In*, Out* slot) {
    *slot = static_cast<float>(hypotRare(a->re, a->im));
    return 0;
  }
};

// 64fc. V: the single-precision estimate of 1/sqrt(S) widened; the refinement uses W = S V^2 - 1 and
// the Taylor coefficients of (1 + W)^(-1/2) - 1. Fast range: upper word of S, signed, in 0x3BC00000
// (2^-67) to 0x44100000 (just above 2^66).
template <Level L>
struct AbsDouble {
  using In = Wyq64fc;
  using Out = double;
  // Two independent groups of eight lanes per block, so that one group's fallback chain overlaps the
  // other's arithmetic.
  static constexpr int kBlock = 16, kInputs = 1;
  static constexpr bool kAlignedHead = false;
  static constexpr Wyq64fc kFiller{1, 1};

  static uint32_t computeMasked(const In* a, const In*, Out* out) {
    return eight(a, out) | eight(a + 8, out + 8) << 8;
  }
  static uint32_t eight(const In* a, Out* out) {
    D8 re, im;
    deinterleave8(a, re, im);
    const D8 x = doubles8(bits8(re) & 0x7FFFFFFFFFFFFFFFull), y = doubles8(bits8(im) & 0x7FFFFFFFFFFFFFFFull);
    D8 S, hi = {}, lo = {};
    if (L != Level::HA) {
      S = y * y + x * x;
    } else {
      // Seven-bit heads; the small one dropped when the parts are more than six binades apart.
      const L8 xBig = x >= y;  // as values: the order of the bit patterns of these numbers
      const D8 big = sel(xBig, x, y), small = sel(xBig, y, x);
      const D8 bh = doubles8(bits8(big) & 0xFFFFC00000000000ull), bl = big - bh;
      const L8 far = widenMask(upper8(big) - upper8(small) > 0x00600000);
      const D8 sh = sel(far, D8{}, doubles8(bits8(small) & 0xFFFFC00000000000ull));
      const D8 sl = small - sh;
      hi = bh * bh + sh * sh;
      lo = (bl * (big + bh) + small * sl) + sh * sl;
      S = hi + lo;
    }
    const D8 V = widen8(rsqrt8(narrow8(S)));
    D8 r;
    if (L == Level::LA) {
      const D8 W = S * (V * V) - 1;
      const D8 p = W * (-0.5 + W * (0.375 + W * (-0.3125 + W * 0.2734375)));
      r = S * V + S * (p * V);
    } else if (L == Level::EP) {
      const D8 W = S * (V * V) - 1;
      const D8 p = W * (0.375 * W - 0.5);
      r = S * V + S * (p * V);
    } else {
      const D8 v2 = V * V;
      const D8 W = lo * v2 + (hi * v2 - 1);
      const D8 p = W * (-0.5 + W * (0.375 + W * (-0.3125 + W * (0.2734375 + W * -0.24609375))));
      r = hi * V + (lo * V + S * (V * p));
    }
    store8(out, r);
    const I8 hw = upper8(S);
    return blockFallback(x, y, laneBits((hw < 0x3BC00000) | (hw > 0x44100000)), out);
  }
  static int32_t rare(const In* a, const In*, Out* slot) {
    *slot = hypotRare(a->re, a->im);
    return 0;
  }
};

}  // namespace
}  // namespace vm

StatusCode own_wyqs_sAbs_R2HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::absReal(k, "Abs 32f HA", s, d, n);
}
StatusCode own_wyqs_dAbs_R2HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::absReal(k, "Abs 64f HA", s, d, n);
}

#define WYQ_VM_COMPLEX_ABS(kernel, K, C, R, text)                            \
  StatusCode kernel(const vm::ErrorSink& k, const C* s, R* d, int32_t n) { \
    return vm::runMaskedUnary<vm::K>(k, text, s, d, n);                         \
  }
WYQ_VM_COMPLEX_ABS(own_wyqs_cAbs_R4LAynn, AbsSingle<vm::Level::LA>, Wyq32fc, Wyq32f, "Abs 32fc LA")
WYQ_VM_COMPLEX_ABS(own_wyqs_cAbs_R4HAynn, AbsSingle<vm::Level::HA>, Wyq32fc, Wyq32f, "Abs 32fc HA")
WYQ_VM_COMPLEX_ABS(own_wyqs_cAbs_R4EPnnn, AbsSingle<vm::Level::EP>, Wyq32fc, Wyq32f, "Abs 32fc EP")
WYQ_VM_COMPLEX_ABS(own_wyqs_zAbs_R4LAynn, AbsDouble<vm::Level::LA>, Wyq64fc, Wyq64f, "Abs 64fc LA")
WYQ_VM_COMPLEX_ABS(own_wyqs_zAbs_R4HAynn, AbsDouble<vm::Level::HA>, Wyq64fc, Wyq64f, "Abs 64fc HA")
WYQ_VM_COMPLEX_ABS(own_wyqs_zAbs_R4EPnnn, AbsDouble<vm::Level::EP>, Wyq64fc, Wyq64f, "Abs 64fc EP")
#undef WYQ_VM_COMPLEX_ABS

WYQ_NS_END

WYQ_VM_EXPORT(sAbs)
WYQ_VM_EXPORT(dAbs)
WYQ_VM_EXPORT(cAbs)
WYQ_VM_EXPORT(zAbs)
