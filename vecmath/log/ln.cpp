// Natural logarithms dst[i] = ln(src[i]), single and double precision.
//
//   32f LA, EP  x = 2^k m with m in [2/3, 4/3) by integer steps on the pattern, a polynomial of degree 8
//               (LA) or 5 (EP) in r = m - 1, and k ln 2 in one constant
//   32f HA      the same reduction, degree 10, k ln 2 in two parts
//   64f HA      (also the LA slot) a 513-row table of reciprocals r_j of 1 + j/512 with -ln r_j in two
//               parts, the reduced argument split so that its leading product is exact, degree 5
//   64f EP      a 257-row table of ln(1 + j/256) and 256/(256 + j), a quadratic
// The float kernels are masked loops whose rare lanes (everything but positive normal numbers) take the
// double-precision logarithm of the rare-lane routine; the double ones are block loops whose failing
// blocks go element by element (64f EP: until the remaining count is a multiple of 4).
//
// +-0 gives -inf with WarnSingularity, a negative number or -inf the default NaN with the sign set and
// WarnDomain, +inf gives +inf, a NaN its quiet form (64f HA: the NaN as it is), all without a code.
#include <stdint.h>

#include <limits>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/harness.h"
#include "vecmath/log/ln_tables.h"
#include "vecmath/log/log_common.h"
#include "vecmath/log/log_rare.h"
#include "vecmath/root/rsqrt.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;

// ---- single precision ------------------------------------------------------------------------------------

// The rare lanes of the float kernels: the logarithm in double precision, rounded once.
int32_t lnSingleRare(const float* p, float* out) {
  const float x = ld<float>(p);
  const uint32_t b = bitsOf(x);
  if ((b & 0x7F800000u) == 0x7F800000u) {
    if (b == 0xFF800000u) {
      *out = defaultNaN<float>();
      return WarnDomain;
    }
    *out = x * unfused(x);
    return 0;
  }
  if ((b & 0x7FFFFFFFu) == 0) {
    *out = -std::numeric_limits<float>::infinity();
    return WarnSingularity;
  }
  if (b & 0x80000000u) {
    *out = defaultNaN<float>();
    return WarnDomain;
  }
  *out = static_cast<float>(logPositive<LogSum::FloatLn>(x));
  return 0;
}

// The float formulas in two halves for the frame's pipelined direct runs (LaneKernel): start() takes the
// reduction and the first Split Horner steps, finish() the rest; fast() is finish(start(x)), the same
// operations in the same order.
template <class V>
struct LnPart {
  V k, r, p;  // the exponent, m - 1, the polynomial so far
};

// k, r and the Horner steps from c[Deg] down to c[Deg - Split] (c[Deg] * r + c[Deg - 1] is the first).
template <int Deg, int Split, class V>
inline LnPart<V> lnStart(V x, const float* c) {
  LnPart<V> s;
  reduceSingle(x, s.k, s.r);
  s.p = simd::splat<V>(c[Deg]);
  for (int i = Deg - 1; i >= Deg - Split; --i) s.p = s.p * s.r + c[i];
  return s;
}

// The remaining steps down to c[2], then p r r.
template <int Deg, int Split, class V>
inline V lnRest(const LnPart<V>& s, const float* c) {
  V p = s.p;
  for (int i = Deg - Split - 1; i >= 2; --i) p = p * s.r + c[i];
  return (p * s.r) * s.r;
}

struct LnSingleBase {
  using T = float;
  static constexpr bool kAlignedHead = true;
  static constexpr bool kDirect = true;  // whole ordinary groups straight to the destination
  static constexpr float kFiller = 0.75f;
  // Everything but positive normal numbers, on the bits (raising nothing): the signed sum b + 0x00800000
  // is at least 0x01000000 for the patterns 0x00800000 .. 0x7F7FFFFF only (from +inf up the sum wraps to
  // negative, from -inf up to below 0x00800000).
  template <class V>
  static auto special(V x, V = V{}) {
    using U = typename simd::Lanes<V>::U;
    using I = typename simd::Lanes<V>::Mask;
    return reinterpret_cast<I>(reinterpret_cast<U>(x) + 0x00800000u) < 0x01000000;
  }
  static int32_t rare(const float* x, float* slot) { return lnSingleRare(x, slot); }
};

// LA (Deg 8, blocks of 8) and EP (Deg 5, blocks of 16): p = r^2 (c2 + c3 r + ...), result
// (r + p) + k ln 2.
template <int Deg>
struct LnSingle : LnSingleBase {
  static constexpr int kBlock = Deg == 8 ? 8 : 16;
  static constexpr float kLa[9] = {0, 0, -0.5f, 0x1.555dcep-2f, -0x1.000c3ap-2f, 0x1.95f702p-3f,
                                   -0x1.5126b0p-3f, 0x1.5b70d6p-3f, -0x1.36d444p-3f};
  static constexpr float kEp[6] = {0, 0, -0.5f, 0x1.54e2c0p-2f, -0x1.11d1fcp-2f, 0x1.c25266p-3f};
  static constexpr const float* kC = Deg == 8 ? kLa : kEp;
  static constexpr int kSplit = Deg == 8 ? 2 : 1;
  template <class V>
  static LnPart<V> start(V x) {
    return lnStart<Deg, kSplit>(x, kC);
  }
  template <class V>
  static V finish(const LnPart<V>& s) {
    return (s.r + lnRest<Deg, kSplit>(s, kC)) + s.k * 0x1.62e430p-1f;
  }
  template <class V>
  static V fast(V x) {
    return finish(start(x));
  }
};

// HA: degree 10, y = ((f + t) + k L_lo) + k L_hi.
struct LnSingleHA : LnSingleBase {
  static constexpr int kBlock = 16;
  static constexpr float kC[11] = {0,
                                   0,
                                   -0.5f,
                                   0x1.555506p-2f,
                                   -0x1.fffef0p-3f,
                                   0x1.99d028p-3f,
                                   -0x1.559dccp-3f,
                                   0x1.1ed718p-3f,
                                   -0x1.f3113cp-4f,
                                   0x1.1e66bap-3f,
                                   -0x1.080590p-3f};
  static constexpr int kSplit = 4;
  template <class V>
  static LnPart<V> start(V x) {
    return lnStart<10, kSplit>(x, kC);
  }
  template <class V>
  static V finish(const LnPart<V>& s) {
    return ((s.r + lnRest<10, kSplit>(s, kC)) + s.k * 0x1.7f7d1cp-20f) + s.k * 0x1.62e400p-1f;
  }
  template <class V>
  static V fast(V x) {
    return finish(start(x));
  }
};

// ---- double precision ------------------------------------------------------------------------------------

// 64f HA: k is the exponent plus 1 from row 256 on, -ln r_j in two parts, degree 5; a subnormal is
// scaled by 2^52 and 52 ln 2 taken off.
struct LnConstants {
  static constexpr const double* kTable = &kLnHa[0][0];
  static constexpr uint32_t kExponentAddend = 0x00180400;  // (h - 0x3FE7FC00) >> 20, plus 1024
  static constexpr uint64_t kHighMask = 0xFFFFFFFF00000000u;
  static constexpr double kShift = 1.0;
  static constexpr double kL2hi = 0x1.62e42fefa3800p-1, kL2lo = 0x1.ef35793c76730p-45;
  static constexpr double kCoef[4] = {0x1.9999b39037e04p-3, -0x1.00000d588d052p-2, 0x1.555555555512ap-2,
                                      -0x1.ffffffffffca9p-2};
  static constexpr bool kHasConstant = false;
  static constexpr double kConstant = 0;
  static constexpr double kSubnormalLess = 0x1.205966f2b4f12p+5;  // 52 ln 2
};

// 64f EP: j = the top eight fraction bits rounded by the ninth (0 .. 256), m_r = 1 + j/256 (m rounded by
// the shifter 2^44 with the rounding bits set), u = (m - m_r) R_j, n the exponent;
// y = ((c3 u + c) u u + u) + (n ln 2 + L_hi_j). The quadratic alone leaves an absolute error of about
// u^3/3 (|u| <= 2^-9, up to 2.5e-9), more than 2^-25 of the logarithms below 0.083 in magnitude: for
// |x - 1| < 1/8 the cubic term c3 = 1/3 is added, elsewhere c3 = 0 and c3 u + c is c exactly, so those
// lanes keep the quadratic's bits.
template <class V>
inline V lnDoubleEP(V x) {
  using Q = Vec<uint64_t, sizeof(V)>;
  const Q b = reinterpret_cast<Q>(x), h = b >> 32;
  const Q j = ((((h >> 7) & 0x1FF0u) + 0x10u) & 0x3FE0u) >> 5;
  const V m = reinterpret_cast<V>((b & 0x000FFFFFFFFFFFFFu) | 0x3FF0000000000000u);
  const V mr = (reinterpret_cast<V>(reinterpret_cast<Q>(m) | 0x000003FF000003FFu) + 0x1p44) - 0x1p44;
  V lhi, R;
  tableColumns<V>(&kLnEp[0][0], j, &lhi, nullptr, &R, nullptr);
  const V u = (m - mr) * R;
  const V n = exactDouble<V>(h >> 20, 1023.0);
  const V d = x - 1.0;
  const V c3 = select((d < 0.125) & (d > -0.125), splat<V>(1.0 / 3), zero<V>());
  return (((c3 * u + -0x1.fffffffffcaaep-2) * u) * u + u) + (n * 0x1.62e42fefa4000p-1 + lhi);
}

struct LnDoubleEP {
  using T = double;
  static constexpr int kBlock = 4;
  static constexpr bool kDirect = true;
  static constexpr ResumeRule kResume = ResumeRule::ToMultiple;
  template <class V>
  static V fast(V x) {
    return lnDoubleEP(x);
  }
  template <class V>
  static auto ordinary(V x, V) {
    return positiveNormal(x);
  }
  // Positive subnormals take the rare-lane logarithm (correctly rounded but for the rarest cases, and
  // independent of the caller's x87 precision); every NaN gives its quiet form without a code.
  static int32_t scalar(const double* p, double* r) {
    const double x = ld<double>(p);
    switch (classify(x)) {
      case Cls::PosNormal:
        *r = viaLane(x, [](auto v) { return lnDoubleEP(v); });
        return 0;
      case Cls::PosSubnormal:
        *r = logPositive<LogSum::DoubleLog1p>(x);
        return 0;
      case Cls::PosInf:
        *r = x;
        return 0;
      case Cls::NaN:
        *r = quieted(x);
        return 0;
      case Cls::Zero:
        *r = -std::numeric_limits<double>::infinity();
        return WarnSingularity;
      case Cls::Negative:
        break;
    }
    *r = defaultNaN<double>();
    return WarnDomain;
  }
};

}  // namespace
}  // namespace vm

StatusCode own_wyqs_sLn_R4LAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::LnSingle<8>>>(k, "Ln 32f LA", s, d, n);
}
StatusCode own_wyqs_sLn_R4HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::LnSingleHA>>(k, "Ln 32f HA", s, d, n);
}
StatusCode own_wyqs_sLn_R4EPnnn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::LnSingle<5>>>(k, "Ln 32f EP", s, d, n);
}
StatusCode own_wyqs_dLn_R2HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runScreenedUnary<vm::LogDoubleHAKernel<vm::LnConstants>>(k, "Ln 64f HA", s, d, n);
}
StatusCode own_wyqs_dLn_R2EPnnn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runScreenedUnary<vm::BlockKernel<vm::LnDoubleEP>>(k, "Ln 64f EP", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(sLn)
WYQ_VM_EXPORT(dLn)
