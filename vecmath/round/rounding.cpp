// Rounding to integers, 32f and 64f: Ceil, Floor, Trunc, Round (half away from zero), Rint and
// NearbyInt (the caller's direction), Modf (integer and fractional parts) and Frac.
//
// Every function is the shifter trick: adding M = 2^23 (float) or 2^52 (double) to a magnitude below M
// leaves no fraction bits, so (x + M) - M is x rounded in the direction the environment sets; each
// function runs in the rounding direction of its environment variant, set once per call. Signs are put
// back with bit operations so that zero results keep the sign of x. Magnitudes of at least M are already
// integers and infinities and NaNs form their own class; blocks holding any of them go element by
// element, where the element takes the same formula or its own rule, so no result depends on the path.
// No element raises a warning.
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/harness.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;

template <class T>
struct Consts;
template <>
struct Consts<float> {
  static constexpr uint32_t kSign = 0x80000000, kAbs = 0x7FFFFFFF, kShifter = 0x4B000000, kNegShifter = 0xCB000000;
  static constexpr uint32_t kExp = 0x7F800000;
};
template <>
struct Consts<double> {
  static constexpr uint64_t kSign = 0x8000000000000000, kAbs = 0x7FFFFFFFFFFFFFFF, kShifter = 0x4330000000000000,
                            kNegShifter = 0xC330000000000000, kExp = 0x7FF0000000000000;
};

// The formulas on registers V (an element alone runs in every lane of a 16-byte register: the same
// operations, so the same result and the same flags). Each names the rounding direction it runs in.
template <class V>
struct Formula {
  using T = typename Lanes<V>::T;
  using U = typename Lanes<V>::U;
  using C = Consts<T>;
  static V bits(typename Lanes<V>::UT u) { return as<V>(splat<U>(u)); }
  // 1.0 where the comparison result m holds, else +0.
  template <class M>
  static V oneWhere(M m) {
    return bitAnd(as<V>(m), splat<V>(T(1.0)));
  }
  static V sign(V x) { return bitAnd(x, bits(C::kSign)); }
  static V mag(V x) { return bitAnd(x, bits(C::kAbs)); }
  static V shift(V a, V m) { return (a + m) - m; }
  // Ceil (upward), Rint and NearbyInt (the caller's): m = M with the sign of x; the sign ORed back gives
  // -0 for negative x rounded to zero.
  static V nearbyint(V x) {
    const V s = sign(x);
    return bitOr(shift(x, bitOr(bits(C::kShifter), s)), s);
  }
  // Floor (downward): k = x OR abs mask (all ones for negative x); (-M) AND k is +M or -M; AND k clears
  // the sign of an exact zero produced for positive x.
  static V floor(V x) {
    const V k = bitOr(x, bits(C::kAbs));
    return bitAnd(shift(x, bitAnd(bits(C::kNegShifter), k)), k);
  }
  // Trunc (toward zero) on the magnitude.
  static V trunc(V x) { return bitOr(shift(mag(x), bits(C::kShifter)), sign(x)); }
  // Round (to nearest): ties go to even, and the ones rounded down (a - r exactly 0.5) are moved up.
  static V round(V x) {
    const V a = mag(x);
    V r = shift(a, bits(C::kShifter));
    r = r + oneWhere(a - r == T(0.5));
    return bitOr(r, sign(x));
  }
  // Modf (toward zero): integer part h with the sign of x, fractional part a - h with the sign of x.
  static void modf(V x, V& ip, V& fp) {
    const V a = mag(x), s = sign(x);
    const V h = shift(a, bits(C::kShifter));
    ip = bitOr(h, s);
    fp = bitOr(a - h, s);
  }
  // Frac (to nearest): w = trunc(|x|) from the nearest rounding, corrected down by one where it rounded
  // up; t = w with the sign of x, or x itself beyond M; x - t is exact, and gets the sign of x.
  static V frac(V x) {
    const V a = mag(x), s = sign(x);
    V w = shift(a, bits(C::kShifter));
    w = w - oneWhere(w > a);
    const V t = select(a > bits(C::kShifter), x, bitOr(w, s));
    return bitOr(x - t, s);
  }
};

enum class Fn { Ceil, Floor, Trunc, Round, Rint, Frac };

template <Fn F, class V>
inline V apply(V x) {
  using Fm = Formula<V>;
  switch (F) {
    case Fn::Floor:
      return Fm::floor(x);
    case Fn::Trunc:
      return Fm::trunc(x);
    case Fn::Round:
      return Fm::round(x);
    case Fn::Frac:
      return Fm::frac(x);
    default:
      return Fm::nearbyint(x);  // Ceil, Rint, NearbyInt: the direction tells them apart
  }
}

// Infinity or NaN (exponent all ones), and "large": already an integer by magnitude. The block screen is
// float |x| bits above 0x4B000000, double exponent field above 0x432 (|x| >= 2^52).
template <class T>
inline bool nonFinite(T x) {
  return (bitsOf(x) & Consts<T>::kExp) == Consts<T>::kExp;
}
inline bool large(float x) { return (bitsOf(x) & 0x7FFFFFFFu) > 0x4B000000u; }
inline bool large(double x) { return ((bitsOf(x) >> 32) & 0x7FF00000u) > 0x43200000u; }

// The zero with the sign of x.
template <class T>
inline T signedZero(T x) {
  return __builtin_bit_cast(T, bitsOf(x) & Consts<T>::kSign);
}
// A formula on one element.
template <Fn F, class T>
inline T applyOne(T x) {
  return apply<F>(splat<Vec<T, 16>>(x))[0];
}

template <class T>
constexpr int kBlockOf = sizeof(T) == 4 ? 8 : 4;

// The block screen as ordered vector comparisons |x| <= limit: float 2^23 is the bit test
// |x| <= 0x4B000000; double 2^52 - 0.5, the largest double below 2^52, is the exponent test above. A NaN
// fails both, as it fails the bit tests.
template <class T>
inline bool blockScreen(const T* s) {
  using V = Vec<T, kFloatBytes>;
  constexpr int N = Lanes<V>::kN;
  const T limit = sizeof(T) == 4 ? T(8388608.0f) : T(4503599627370495.5);
  uint32_t all = ~0u;
  for (int g = 0; g < kBlockOf<T> / N; ++g) all &= signBits(Formula<V>::mag(load<V>(s + g * N)) <= limit);
  return all == allLanes(N);
}

// The screened family member of one function (Ceil ... NearbyInt), for runScreened.
template <Fn F, class T_>
struct Rounder {
  using T = T_;
  static constexpr int kBlock = kBlockOf<T>;
  static bool screen(const T* s) { return blockScreen(s); }
  static void block(const T* s, T* d) {
    using V = Vec<T, kFloatBytes>;
    constexpr int N = Lanes<V>::kN;
    V v[kBlock / N];
    for (int g = 0; g < kBlock / N; ++g) v[g] = load<V>(s + g * N);
    for (int g = 0; g < kBlock / N; ++g) store(d + g * N, apply<F>(v[g]));
  }
  static int32_t scalar(const T* s, T* r) {
    const T x = ld<T>(s);
    *r = nonFinite(x) ? x + x : large(x) ? x : applyOne<F>(x);
    return 0;
  }
};

// Where the build has the rounding instruction, Ceil, Floor, Trunc and Rint/NearbyInt are that
// instruction on every lane: it gives each class of element the result the formulas and the element
// rules give (NaNs quieted, infinities, zeros and integers kept), and raises the precision flag exactly
// where they do, so no block needs screening. Round (ties away from zero) and Frac keep the formulas.
template <Fn F>
constexpr bool kByInstruction = kHasRoundInstruction && F != Fn::Round && F != Fn::Frac;
template <Fn F>
constexpr RoundDir kDirOf = F == Fn::Floor ? RoundDir::Down
                            : F == Fn::Ceil ? RoundDir::Up
                            : F == Fn::Trunc ? RoundDir::TowardZero
                                             : RoundDir::Current;

template <Fn F, class T>
WYQ_SIMD_INLINE void roundByInstruction(const T* s, T* d, int64_t len) {
  using V = Vec<T, kFloatBytes>;
  constexpr int N = Lanes<V>::kN;
  int64_t i = 0;
  for (; len - i >= 2 * N; i += 2 * N) {
    const V a = load<V>(s + i), b = load<V>(s + i + N);
    store(d + i, roundInstruction<kDirOf<F>>(a));
    store(d + i + N, roundInstruction<kDirOf<F>>(b));
  }
  if (len - i >= N) {
    store(d + i, roundInstruction<kDirOf<F>>(load<V>(s + i)));
    i += N;
  }
  // The last elements one at a time in a 16-byte register (the same instruction per lane), which keeps
  // the entry free of a buffer for a partial register.
  for (; i < len; ++i) st(d + i, roundInstruction<kDirOf<F>>(splat<Vec<T, 16>>(ld<T>(s + i)))[0]);
}

// The frame of a directed entry by instruction, for a caller whose MXCSR has every exception masked and
// DAZ off but another control word than the entry's: VmFrame would load the entry's word and reload the
// caller's at the end, dropping the kernel's flags. The instruction names its direction itself and never
// produces a subnormal, so under the caller's word it gives the same lanes (DAZ alone would change an
// input). The lanes can raise only the precision flag (0x20) and, for a signalling NaN, invalid (0x01);
// where the caller's word holds both already the lanes leave it as it was, and the two control-word
// loads are skipped, else the caller's word is put back once. The x87 unit is not used; VmFrame's one
// lasting effect on it, the exception flags cleared, is repeated (its control word's masks matter to no
// lane here, so it is not read).
template <class Env>
inline bool directedCallerWord(uint32_t mx) {
  return (mx & 0x1FC0u) == kMxMasks && (mx & kMxControl) != Env::kMxWant;
}
template <Fn F, class T>
WYQ_SIMD_INLINE void roundInCallerWord(const T* s, T* d, int32_t len, uint32_t mx) {
  simd::memoryBarrier();  // the word read before the first load, put back after the last store
  roundByInstruction<F>(s, d, len);
  simd::memoryBarrier();
  if ((mx & 0x21u) != 0x21u) fpenv::loadMxcsr(mx);
}

// The entry in VmFrame: callers with other MXCSR words, and the formulas. Out of line, so that the
// by-instruction entry's common path keeps a small frame of its own.
template <Fn F, class Env, class T>
__attribute__((noinline)) StatusCode roundInFrame(const ErrorSink& sink, const char* name, const T* s, T* d,
                                                  int32_t len) {
  VmFrame<Env> frame(sink, name, s, s, d, d);
  if constexpr (kByInstruction<F>) roundByInstruction<F>(s, d, len);
  else runScreened<Rounder<F, T>>(frame, s, d, len);
  return frame.status();
}

template <Fn F, class Env, class T>
StatusCode roundKernel(const ErrorSink& sink, const char* name, const T* s, T* d, int32_t len) {
  if (const StatusCode e = checkArgs(len, s, d)) return e;
  if constexpr (kByInstruction<F> && Env::kMxTest == kMxControl) {
    // Both words are read before any lane is computed: each read waits for the operations in flight,
    // and the kernel leaves the x87 status as it finds it.
    const uint16_t sw = fpenv::readX87Status();
    const uint32_t mx = fpenv::readMxcsr();
    if (directedCallerWord<Env>(mx)) {
      if (sw & 0x80FFu) fpenv::clearX87Exceptions();  // six flags, stack fault, summary, busy
      roundInCallerWord<F>(s, d, len, mx);
      return StatusOk;
    }
  }
  return roundInFrame<F, Env>(sink, name, s, d, len);
}

// Modf: the screened shape with two results.
template <class T>
StatusCode modfKernel(const ErrorSink& sink, const char* name, const T* s, T* di, T* df, int32_t len) {
  if (const StatusCode e = checkArgs(len, s, di, df)) return e;
  VmFrame<EnvTowardZero> frame(sink, name, s, s, di, df);
  using V = Vec<T, kFloatBytes>;
  using Q = Vec<T, 16>;
  constexpr int B = kBlockOf<T>, N = Lanes<V>::kN;
  auto one = [&](int64_t k) {
    const T x = ld<T>(s + k);
    T ip, fp;
    if (nonFinite(x) && x != x) {
      ip = fp = x + x;  // a NaN comes out quiet in both
    } else if (nonFinite(x) || large(x)) {
      ip = x;
      fp = signedZero(x);
    } else {
      Q vi, vf;
      Formula<Q>::modf(splat<Q>(x), vi, vf);
      ip = vi[0], fp = vf[0];
    }
    st(di + k, ip);
    st(df + k, fp);
  };
  int64_t i = 0;
  for (; len - i >= B; i += B) {
    if (!blockScreen(s + i)) {
      for (int j = 0; j < B; ++j) one(i + j);
      continue;
    }
    V ip[B / N], fp[B / N];
    for (int g = 0; g < B / N; ++g) Formula<V>::modf(load<V>(s + i + g * N), ip[g], fp[g]);
    for (int g = 0; g < B / N; ++g) store(di + i + g * N, ip[g]), store(df + i + g * N, fp[g]);
  }
  for (; i < len; ++i) one(i);
  return frame.status();
}

// Frac: the masked shape with an aligned head; infinite and NaN lanes are finished one at a time
// (±inf gives ±0, a NaN its quiet self).
template <class T_>
struct FracKernel {
  using T = T_;
  static constexpr int kBlock = kBlockOf<T>;
  static constexpr int kInputs = 1;
  static constexpr bool kAlignedHead = true;
  static constexpr T kFiller = T(0.5);
  static void compute(const T* a, const T*, T* out) {
    using V = Vec<T, kFloatBytes>;
    constexpr int N = Lanes<V>::kN;
    for (int g = 0; g < kBlock / N; ++g) store(out + g * N, apply<Fn::Frac>(load<V>(a + g * N)));
  }
  static uint32_t specialMask(const T* a, const T*) {
    uint32_t m = 0;
    for (int j = 0; j < kBlock; ++j) m |= (nonFinite(a[j]) ? 1u : 0u) << j;
    return m;
  }
  static int32_t rare(const T* a, const T*, T* slot) {
    const T x = *a;
    *slot = x != x ? x + x : signedZero(x);
    return 0;
  }
};


}  // namespace
}  // namespace vm

#define WYQ_VM_ROUNDING(t, T, Name, F, Env, text)                                                \
  StatusCode own_wyqs_##t##Name##_R2HAynn(const vm::ErrorSink& k, const T* s, T* d, int32_t n) { \
    return vm::roundKernel<vm::Fn::F, vm::Env>(k, text, s, d, n);                                \
  }
WYQ_VM_ROUNDING(s, Wyq32f, Ceil, Ceil, EnvUpward, "Ceil 32f")
WYQ_VM_ROUNDING(d, Wyq64f, Ceil, Ceil, EnvUpward, "Ceil 64f")
WYQ_VM_ROUNDING(s, Wyq32f, Floor, Floor, EnvDownward, "Floor 32f")
WYQ_VM_ROUNDING(d, Wyq64f, Floor, Floor, EnvDownward, "Floor 64f")
WYQ_VM_ROUNDING(s, Wyq32f, Trunc, Trunc, EnvTowardZero, "Trunc 32f")
WYQ_VM_ROUNDING(d, Wyq64f, Trunc, Trunc, EnvTowardZero, "Trunc 64f")
WYQ_VM_ROUNDING(s, Wyq32f, Round, Round, EnvStandard, "Round 32f")
WYQ_VM_ROUNDING(d, Wyq64f, Round, Round, EnvStandard, "Round 64f")
WYQ_VM_ROUNDING(s, Wyq32f, Rint, Rint, EnvMasksOnly, "Rint 32f")
WYQ_VM_ROUNDING(d, Wyq64f, Rint, Rint, EnvMasksOnly, "Rint 64f")
WYQ_VM_ROUNDING(s, Wyq32f, NearbyInt, Rint, EnvMasksOnly, "NearbyInt 32f")
WYQ_VM_ROUNDING(d, Wyq64f, NearbyInt, Rint, EnvMasksOnly, "NearbyInt 64f")
#undef WYQ_VM_ROUNDING

StatusCode own_wyqs_sModf_R2HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* di, Wyq32f* df, int32_t n) {
  return vm::modfKernel(k, "Modf 32f", s, di, df, n);
}
StatusCode own_wyqs_dModf_R2HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* di, Wyq64f* df, int32_t n) {
  return vm::modfKernel(k, "Modf 64f", s, di, df, n);
}
StatusCode own_wyqs_sFrac_R4HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::FracKernel<Wyq32f>>(k, "Frac 32f", s, d, n);
}
StatusCode own_wyqs_dFrac_R4HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runMaskedUnary<vm::FracKernel<Wyq64f>>(k, "Frac 64f", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(sCeil)
WYQ_VM_EXPORT(dCeil)
WYQ_VM_EXPORT(sFloor)
WYQ_VM_EXPORT(dFloor)
WYQ_VM_EXPORT(sTrunc)
WYQ_VM_EXPORT(dTrunc)
WYQ_VM_EXPORT(sRound)
WYQ_VM_EXPORT(dRound)
WYQ_VM_EXPORT(sRint)
WYQ_VM_EXPORT(dRint)
WYQ_VM_EXPORT(sNearbyInt)
WYQ_VM_EXPORT(dNearbyInt)
WYQ_VM_EXPORT(sModf)
WYQ_VM_EXPORT(dModf)
WYQ_VM_EXPORT(sFrac)
WYQ_VM_EXPORT(dFrac)
