// Gamma correction of 32f images over the caller's range [vMin, vMax], range = vMax − vMin, for every
// processed value x with d = x − vMin and t = d / range (the reciprocal formed once):
//   forward  t < 0.018:  d·4.5 + vMin        else ((t^0.45·1.099) − 0.099)·range + vMin
//   inverse  t < 0.0812: d·0.22222222 + vMin else (((t + 0.099)·0.9099181)^2.2222223)·range + vMin
// each a single-precision operation in the order written; values outside the range are not clamped, a NaN
// takes the power segment. The forms differ in the power and in the precision of t, by design:
//   forward C3, C3I       the scalar power, t in single precision
//   forward P3, IP3       the scalar power, t = d·(1/range) in double rounded to single
//   forward AC4           the vector power (lower accuracy), t in single precision
//   forward AC4I          the vector power of (float)t, t and its test in double
//   inverse AC4, AC4I     the vector power; t, t + 0.099 and the product in double, rounded for the power,
//                         the test in double
//   inverse C3, C3I       the vector power, single precision; the row first holds d (a ±0 vMin copies the
//                         row instead of subtracting), vMin is added last (not added when ±0)
//   inverse P3, IP3       as inverse C3 with the double t of the AC4 forms
// The vector power runs on blocks of at most 384 values (128 pixels of three channels); every lane is
// computed alone, so results do not depend on the block boundaries. It is the lower-accuracy power of
// the vector-math library, evaluated here lane for lane by the same formula and rare-lane routine, so every
// build gives the same values.
#include <string.h>

#include "color/gamma/gamma.h"
#include "color/gamma/pow_one.h"
#include "color/gamma/pow_one_rows.h"
#include "vecmath/pow/pow_paths.h"

using namespace wyq::WYQ_CODE::color;
using namespace wyq::WYQ_CODE::color::gamma;

namespace {

namespace pp = wyq::WYQ_CODE::vm::powpath;
namespace sd = wyq::WYQ_CODE::simd;

constexpr int kBlock = 384;

// buf[0 … n) raised to y in place by the lower-accuracy vector power.
void powBlock(float* buf, int n, float y) {
  using V = wyq::WYQ_CODE::simd::VF;
  constexpr int N = wyq::WYQ_CODE::simd::Lanes<V>::kN;
  for (int i = n; i % N; ++i) buf[i] = 0.75f;  // filler lanes, never read back
  const V yv = wyq::WYQ_CODE::simd::splat<V>(y);
  for (int at = 0; at < n; at += N) {
    uint32_t special;
    const V x = wyq::WYQ_CODE::simd::load<V>(buf + at);
    const V r = pp::SplitSingle::eval(x, yv, special);
    float xs[N];
    memcpy(xs, buf + at, sizeof xs);
    wyq::WYQ_CODE::simd::store(buf + at, r);
    while (special) {
      const int j = __builtin_ctz(special);
      special &= special - 1;
      pp::SplitSingle::rare(xs[j], y, buf + at + j);
    }
  }
}

enum class Pw { Scalar, Vector };
enum class Prec { Single, Double };

template <bool Forward, Pw Power, Prec P, bool RowPass>
struct Variant {
  float vMin, range, invF;
  double invD;
  bool zeroMin;
  Variant(float lo, float r) : vMin(lo), range(r) {
    invF = 1.0f / r;
    invD = 1.0 / static_cast<double>(r);
    zeroMin = (powone::fb(lo) & 0x7FFFFFFFu) == 0;
  }
  float diff(float x) const {
    if constexpr (RowPass) return zeroMin ? x : x - vMin;
    else return x - vMin;
  }
  float finish(float r) const {
    if constexpr (RowPass) return zeroMin ? r : r + vMin;
    else return r + vMin;
  }
  // Whether d lies on the linear segment; `base` receives the power's argument.
  bool linear(float d, float& base) const {
    if constexpr (Forward) {
      if constexpr (P == Prec::Single) {
        const float t = d * invF;
        base = t;
        return t < 0.018f;
      } else if constexpr (Power == Pw::Scalar) {
        const float t = static_cast<float>(static_cast<double>(d) * invD);
        base = t;
        return t < 0.018f;
      } else {
        const double t = static_cast<double>(d) * invD;
        base = static_cast<float>(t);
        return t < static_cast<double>(0.018f);
      }
    } else {
      if constexpr (P == Prec::Single) {
        const float t = d * invF;
        base = (t + 0.099f) * 0.9099181f;
        return t < 0.0812f;
      } else {
        const double t = static_cast<double>(d) * invD;
        base = static_cast<float>((t + static_cast<double>(0.099f)) * static_cast<double>(0.9099181f));
        return t < static_cast<double>(0.0812f);
      }
    }
  }
  float linearValue(float d) const { return Forward ? d * 4.5f : d * 0.22222222f; }
  float powerValue(float p) const { return Forward ? ((p * 1.099f) - 0.099f) * range : p * range; }
  static constexpr float kExp = Forward ? 0.45f : 2.2222223f;

  // The forward forms on the scalar power over consecutive values (C3, P3), a register of lanes at a time:
  // the same single-precision operations per lane as diff, linear, linearValue, powerValue and finish
  // (t in double for P3: widened, multiplied, rounded back). lanesIn keeps d and the linear mask and sets
  // the power's arguments; lanesOut stores the results. Both return how many values they took, the rest
  // being left to the scalar loops.
  using VF = sd::VF;
  using VI = sd::VI;
  static constexpr int kLanes = sd::Lanes<VF>::kN;
  VF tOf(VF d) const {
    if constexpr (P == Prec::Single) {
      return d * sd::splat<VF>(invF);
    } else {
      using VD = sd::VD;
      VD lo, hi;
      sd::widen(d, lo, hi);
      const VD inv = sd::splat<VD>(invD);
      return sd::narrow(lo * inv, hi * inv);
    }
  }
  int lanesIn(const float* s, float* dv, int32_t* linMask, float* buf, int m) const {
    static_assert(Forward && Power == Pw::Scalar && !RowPass, "the forward forms on the scalar power");
    int j = 0;
    for (; j + kLanes <= m; j += kLanes) {
      const VF d = sd::load<VF>(s + j) - sd::splat<VF>(vMin);
      const VF t = tOf(d);
      const VI lin = t < sd::splat<VF>(0.018f);
      sd::store(dv + j, d);
      sd::store(linMask + j, lin);
      sd::store(buf + j, sd::select(lin, sd::splat<VF>(1.0f), t));
    }
    return j;
  }
  int lanesOut(const float* dv, const int32_t* linMask, const float* buf, float* dst, int m) const {
    int j = 0;
    for (; j + kLanes <= m; j += kLanes) {
      const VF d = sd::load<VF>(dv + j), p = sd::load<VF>(buf + j);
      const VF onLine = d * sd::splat<VF>(4.5f);
      const VF onPower = ((p * sd::splat<VF>(1.099f)) - sd::splat<VF>(0.099f)) * sd::splat<VF>(range);
      sd::store(dst + j, sd::select(sd::load<VI>(linMask + j), onLine, onPower) + sd::splat<VF>(vMin));
    }
    return j;
  }

  template <Lay L>
  void row(const float* s, float* d, intptr_t n) const {
    if constexpr (Power == Pw::Scalar) {
      // The scalar power of each value, run over blocks; a linear value's slot holds 1 (its power unused).
      float buf[kBlock], dv[kBlock];
      bool lin[kBlock];
      int32_t linMask[kBlock];
      for (intptr_t at = 0; at < n; at += kBlock) {
        const int m = n - at < kBlock ? static_cast<int>(n - at) : kBlock;
        int j0 = 0;
        if constexpr (L != Lay::AC4) j0 = lanesIn(s + at, dv, linMask, buf, m);
        for (int j = j0; j < m; ++j) {
          dv[j] = diff(ldAt(s, valueAt<L>(at + j)));
          lin[j] = linear(dv[j], buf[j]);
          if (lin[j]) buf[j] = 1.0f;
        }
        powone::powOneRow<true>(buf, m, kExp);
        if constexpr (L != Lay::AC4) j0 = lanesOut(dv, linMask, buf, d + at, m);
        for (int j = j0; j < m; ++j)
          stAt(d, valueAt<L>(at + j), finish(lin[j] ? linearValue(dv[j]) : powerValue(buf[j])));
      }
    } else {
      alignas(64) float buf[kBlock + 16];
      float dv[kBlock];
      bool lin[kBlock];
      for (intptr_t at = 0; at < n; at += kBlock) {
        const int m = n - at < kBlock ? static_cast<int>(n - at) : kBlock;
        for (int j = 0; j < m; ++j) {
          dv[j] = diff(ldAt(s, valueAt<L>(at + j)));
          lin[j] = linear(dv[j], buf[j]);
        }
        powBlock(buf, m, kExp);
        for (int j = 0; j < m; ++j)
          stAt(d, valueAt<L>(at + j), finish(lin[j] ? linearValue(dv[j]) : powerValue(buf[j])));
      }
    }
  }
};

template <Lay L, class V>
StatusCode run(const float* const* s, int32_t ss, float* const* d, int32_t ds, Size2D roi, const V& v) {
  if (const StatusCode st = checkRest(roi, ss, ds)) return st;
  eachRow<L>(s, ss, d, ds, roi, [&v](const float* a, float* b, intptr_t n) { v.template row<L>(a, b, n); });
  return StatusOk;
}

inline bool badRange(float lo, float hi) { return !(hi - lo > 0.0f); }

template <Lay L, class V>
StatusCode packed(const float* s, int32_t ss, float* d, int32_t ds, Size2D roi, float lo, float hi) {
  if (badRange(lo, hi)) return ErrGammaRange;
  if (const StatusCode st = checkPointers(s, d)) return st;
  return run<L>(&s, ss, &d, ds, roi, V(lo, hi - lo));
}
template <class V>
StatusCode planar(const float* const* s, int32_t ss, float* const* d, int32_t ds, Size2D roi, float lo, float hi) {
  if (badRange(lo, hi)) return ErrGammaRange;
  if (const StatusCode st = checkPlanes(s, d)) return st;
  return run<Lay::P3>(s, ss, d, ds, roi, V(lo, hi - lo));
}
template <class V>
StatusCode planarInPlace(float* const* sd, int32_t st, Size2D roi, float lo, float hi) {
  if (badRange(lo, hi)) return ErrGammaRange;
  if (!sd) return ErrNullPointer;
  return planar<V>(const_cast<const float* const*>(sd), st, sd, st, roi, lo, hi);
}

using FwdC3 = Variant<true, Pw::Scalar, Prec::Single, false>;
using FwdP3 = Variant<true, Pw::Scalar, Prec::Double, false>;
using FwdAC4 = Variant<true, Pw::Vector, Prec::Single, false>;
using FwdAC4I = Variant<true, Pw::Vector, Prec::Double, false>;
using InvAC4 = Variant<false, Pw::Vector, Prec::Double, false>;
using InvC3 = Variant<false, Pw::Vector, Prec::Single, true>;
using InvP3 = Variant<false, Pw::Vector, Prec::Double, true>;

}  // namespace

#define WYQ_GAMMA_32F(DIR, VC3, VAC4, VAC4I, VP3)                                                                 \
  extern "C" StatusCode WYQ_FN(wyqiGamma##DIR##_32f_C3R)(const Wyq32f* s, int32_t ss, Wyq32f* d, int32_t ds,   \
                                                         Size2D r, Wyq32f lo, Wyq32f hi) {                      \
    return packed<Lay::C3, VC3>(s, ss, d, ds, r, lo, hi);                                                      \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(wyqiGamma##DIR##_32f_C3R);                                                              \
  extern "C" StatusCode WYQ_FN(wyqiGamma##DIR##_32f_C3IR)(Wyq32f * sd, int32_t st, Size2D r, Wyq32f lo, Wyq32f hi) { \
    return packed<Lay::C3, VC3>(sd, st, sd, st, r, lo, hi);                                                    \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(wyqiGamma##DIR##_32f_C3IR);                                                             \
  extern "C" StatusCode WYQ_FN(wyqiGamma##DIR##_32f_AC4R)(const Wyq32f* s, int32_t ss, Wyq32f* d, int32_t ds,  \
                                                          Size2D r, Wyq32f lo, Wyq32f hi) {                     \
    return packed<Lay::AC4, VAC4>(s, ss, d, ds, r, lo, hi);                                                   \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(wyqiGamma##DIR##_32f_AC4R);                                                             \
  extern "C" StatusCode WYQ_FN(wyqiGamma##DIR##_32f_AC4IR)(Wyq32f * sd, int32_t st, Size2D r, Wyq32f lo,       \
                                                           Wyq32f hi) {                                         \
    return packed<Lay::AC4, VAC4I>(sd, st, sd, st, r, lo, hi);                                                \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(wyqiGamma##DIR##_32f_AC4IR);                                                            \
  extern "C" StatusCode WYQ_FN(wyqiGamma##DIR##_32f_P3R)(const Wyq32f* const s[3], int32_t ss,                 \
                                                         Wyq32f* const d[3], int32_t ds, Size2D r, Wyq32f lo,   \
                                                         Wyq32f hi) {                                           \
    return planar<VP3>(s, ss, d, ds, r, lo, hi);                                                               \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(wyqiGamma##DIR##_32f_P3R);                                                              \
  extern "C" StatusCode WYQ_FN(wyqiGamma##DIR##_32f_IP3R)(Wyq32f* const sd[3], int32_t st, Size2D r, Wyq32f lo, \
                                                          Wyq32f hi) {                                          \
    return planarInPlace<VP3>(sd, st, r, lo, hi);                                                              \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(wyqiGamma##DIR##_32f_IP3R);

WYQ_GAMMA_32F(Fwd, FwdC3, FwdAC4, FwdAC4I, FwdP3)
WYQ_GAMMA_32F(Inv, InvC3, InvAC4, InvAC4, InvP3)
