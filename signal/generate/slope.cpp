// Ramps: dst[i] = offset + i * slope, rounded to nearest even and saturated for the integer types.
//
// The values come from repeated additions on a fixed schedule of 16 bytes of lanes (four float or two double
// lanes) times four vectors, counted from element 0 of the call, never from an address: the same offset and
// slope give the same values at any destination address, so a ramp drawn row by row into an image does not
// change with the row's alignment. Lane l of schedule vector m starts at ((l * s + q) + q ...) + o with m
// additions of q (the lane count times s), and every block of 16 / sizeof(T) * 4 elements adds
// Q = (q + q) + (q + q) to each vector. Elements after the last whole block continue from the next block's
// first value, adding s once per element. A wider register holds two schedule vectors side by side, which
// changes nothing in the arithmetic.
//
// Integer forms first set, with the fill kernels, the leading and trailing stretches that the split points
// (1 / slope against the distances of offset to the range limits) say lie outside the range; the kernel
// clamps what remains anyway, so a value that the split points misjudge by rounding still saturates.
#include <stdint.h>

#include "frame/export.h"
#include "frame/fpenv.h"
#include "simd/simd.h"
#include "signal/generate/slope.h"
#include "signal/movement/movement.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

// Output rule of a ramp type: the arithmetic type T, the range limits, the bias added to the offset (16u
// and 32u run on the signed type of their width) and the stored element.
template <class Out>
struct RampTraits;
template <>
struct RampTraits<Wyq8u> {
  using T = float;
  static constexpr T kLo = 0, kHi = 255, kBias = 0;
};
template <>
struct RampTraits<Wyq16s> {
  using T = float;
  static constexpr T kLo = -32768, kHi = 32767, kBias = 0;
};
template <>
struct RampTraits<Wyq16u> {
  using T = float;
  static constexpr T kLo = -32768, kHi = 32767, kBias = -32768;
};
template <>
struct RampTraits<Wyq32s> {
  using T = double;
  static constexpr T kLo = -2147483648.0, kHi = 2147483647.0, kBias = 0;
};
template <>
struct RampTraits<Wyq32u> {
  using T = double;
  static constexpr T kLo = -2147483648.0, kHi = 2147483647.0, kBias = -2147483648.0;
};
template <>
struct RampTraits<Wyq32f> {
  using T = float;
};
template <>
struct RampTraits<Wyq64f> {
  using T = double;
};

template <class Out>
constexpr bool kIntegerRamp = !std::is_floating_point_v<Out>;

// x limited to [lo, hi]; a NaN gives lo (the instructions' maximum returns its second operand then).
template <class T>
inline T clampTo(T x, T lo, T hi) {
  const T a = x > lo ? x : lo;
  return a < hi ? a : hi;
}

// One ramp value to the output element: floats stored, integers clamped (biased range), rounded in the
// current mode and unbiased by flipping the sign bit.
template <class Out, class T>
inline Out outOf(T v) {
  if constexpr (!kIntegerRamp<Out>) {
    return static_cast<Out>(v);
  } else {
    using R = RampTraits<Out>;
    const T c = clampTo(v, R::kLo, R::kHi);
    const int32_t i = simd::toInt32(c);
    if constexpr (R::kBias != 0) return static_cast<Out>(static_cast<uint32_t>(i) ^ (sizeof(Out) == 2 ? 0x8000u : 0x80000000u));
    else return static_cast<Out>(i);
  }
}

// The vector store of one block: kN schedule values in K registers of the build's floating width.
template <class Out, class V, int K>
inline void storeBlock(Out* dst, const simd::Pack<V, K>& v) {
  using T = typename simd::Lanes<V>::T;
  if constexpr (!kIntegerRamp<Out>) {
    simd::storePack(dst, v);
  } else {
    using R = RampTraits<Out>;
    simd::Pack<V, K> c;
    for (int k = 0; k < K; ++k) {
      const V a = simd::maxOf(v.v[k], simd::splat<V>(R::kLo));
      c.v[k] = simd::minOf(a, simd::splat<V>(R::kHi));
    }
    if constexpr (sizeof(T) == 4) {
      using I = simd::Vec<int32_t, sizeof(V)>;
      I q[K];
      for (int k = 0; k < K; ++k) q[k] = simd::toInt32(c.v[k]);
      if constexpr (sizeof(Out) == 2) {
        for (int k = 0; k < K; k += 2) {
          auto h = simd::packSat<int16_t>(q[k], q[k + 1]);
          if constexpr (R::kBias != 0) h ^= static_cast<int16_t>(-32768);
          simd::store(dst + k * simd::Lanes<V>::kN, h);
        }
      } else {
        // 16 values: int16 first, then bytes; a 32-byte register's second half repeats the first.
        if constexpr (K == 4) {
          simd::store(dst, simd::packSat4<uint8_t>(q[0], q[1], q[2], q[3]));
        } else {
          const auto h = simd::packSat<int16_t>(q[0], q[1]);
          simd::storePartial(dst, simd::packSat<uint8_t>(h, h), 16);
        }
      }
    } else {
      for (int k = 0; k < K; k += 2) {
        auto q = simd::toInt32(c.v[k], c.v[k + 1]);
        if constexpr (R::kBias != 0) q ^= static_cast<int32_t>(0x80000000u);
        simd::store(dst + k * simd::Lanes<V>::kN, q);
      }
    }
  }
}

template <class Out>
void fillWith(Out* dst, int32_t count, Out v);

// Where the values go: to consecutive elements (the exported generator), or to the first three elements of
// consecutive four-element pixels (the ramp images that keep an alpha channel). A sink takes a block of
// kBlock values at element i, one value, or a run of one value; `at` offsets the positions.
template <class Out>
struct ToElements {
  Out* dst;
  template <class P>
  void block(int32_t i, const P& v) const {
    storeBlock(dst + i, v);
  }
  void one(int32_t i, Out v) const { dst[i] = v; }
  void fill(int32_t i, int32_t count, Out v) const { fillWith(dst + i, count, v); }
  ToElements at(int32_t k) const { return {dst + k}; }
};
template <class Out>
struct ToColourChannels {
  Out* dst;  // pixel 0, four elements per pixel
  template <class P>
  void block(int32_t i, const P& v) const {
    constexpr int32_t n = simd::PackTraits<P>::kLanes;
    Out part[n];
    storeBlock(part, v);
    for (int32_t j = 0; j < n; ++j) one(i + j, part[j]);
  }
  void one(int32_t i, Out v) const {
    Out* p = dst + 4 * static_cast<intptr_t>(i);
    p[0] = v, p[1] = v, p[2] = v;
  }
  void fill(int32_t i, int32_t count, Out v) const {
    for (int32_t j = 0; j < count; ++j) one(i + j, v);
  }
  ToColourChannels at(int32_t k) const { return {dst + 4 * static_cast<intptr_t>(k)}; }
};

// The ramp kernel: count >= 1 values of offset + i * slope on the schedule above (the 64f form has its own
// start, below), into the sink. o is the biased offset.
template <class Out, class Sink>
void rampKernel(const Sink& sink, int32_t count, typename RampTraits<Out>::T o, typename RampTraits<Out>::T s) {
  using T = typename RampTraits<Out>::T;
  // Integer outputs pack in integer registers, which the AVX builds have only 16 bytes wide.
  using V = simd::Vec<T, kIntegerRamp<Out> ? simd::kIntBytes : simd::kFloatBytes>;
  constexpr int kL = 16 / sizeof(T);    // lanes of one schedule vector
  constexpr int kBlock = 4 * kL;        // elements of one block
  constexpr int kK = kBlock / simd::Lanes<V>::kN;
  T sched[kBlock];
  T q;
  if constexpr (kL == 4) q = (s + s) + (s + s);
  else q = s + s;
  const T bigQ = (q + q) + (q + q);
  if constexpr (std::is_same_v<Out, Wyq64f>) {
    // Doubles: lanes (k, k + 1) * s + o with k = 0, stepping 2s from vector to vector within a block and
    // 8s from block to block.
    const T s2 = s + s;
    sched[0] = T(0) * s + o;
    sched[1] = T(1) * s + o;
    for (int m = 1; m < 4; ++m)
      for (int l = 0; l < kL; ++l) sched[m * kL + l] = sched[(m - 1) * kL + l] + s2;
  } else {
    for (int l = 0; l < kL; ++l) {
      T e = static_cast<T>(l) * s;
      sched[l] = e + o;
      for (int m = 1; m < 4; ++m) {
        e = e + q;
        sched[m * kL + l] = e + o;
      }
    }
  }
  int32_t i = 0;
  T next = sched[0];
  if (count >= kBlock) {
    simd::Pack<V, kK> v;
    simd::loadPack(sched, v);
    const simd::Pack<V, kK> step = simd::splatPack<simd::Pack<V, kK>>(std::is_same_v<Out, Wyq64f> ? s * T(8) : bigQ);
    for (; count - i >= kBlock; i += kBlock) {
      sink.block(i, v);
      v = v + step;
    }
    next = v.v[0][0];
  }
  for (; i < count; ++i) {
    sink.one(i, outOf<Out>(next));
    next = next + s;
  }
}

// The stretch of the fill kernels: count copies of the range limit v (unbiased to the output type).
template <class Out>
void fillWith(Out* dst, int32_t count, Out v) {
  if (count < 1) return;
  Wyq64u pattern = 0;
  __builtin_memcpy(&pattern, &v, sizeof(Out));
  fillAll(pattern, 0, static_cast<int>(sizeof(Out)), dst, static_cast<size_t>(count) * sizeof(Out));
}

// A split point to an element count: NaN and negatives 0, 2^31 and above 2^31 - 1, else truncated.
template <class T>
inline int32_t countOf(T x) {
  if (!(x >= 0)) return 0;
  if (x >= T(2147483648.0)) return 2147483647;
  return static_cast<int32_t>(x);
}

// The ramp of len >= 1 values into the sink.
template <class Out, class Sink>
void slopeInto(const Sink& sink, int32_t len, typename RampTraits<Out>::T offset, typename RampTraits<Out>::T slope) {
  using R = RampTraits<Out>;
  using T = typename R::T;
  if constexpr (!kIntegerRamp<Out>) {
    rampKernel<Out>(sink, len, offset, slope);
  } else {
    constexpr T lo = R::kLo - R::kBias, hi = R::kHi - R::kBias;  // the output type's limits
    const Out outLo = static_cast<Out>(lo), outHi = static_cast<Out>(hi);
    if (slope == 0) {
      // Half away from zero, unlike the kernel's ties to even.
      T v = offset > 0 ? offset + T(0.5) : offset;
      if (v < 0) v = v - T(0.5);
      v = clampTo(v, lo, hi);
      sink.fill(0, len, static_cast<Out>(static_cast<int64_t>(v)));
      return;
    }
    T r = T(1) / slope, a, b;
    if constexpr (sizeof(T) == 8) {
      r = static_cast<float>(r);
      a = static_cast<float>((lo - offset) * r + 1);
      b = static_cast<float>(1 + r * (hi - offset));
    } else {
      a = (lo - offset) * r + 1;
      b = 1 + r * (hi - offset);
    }
    const int32_t na = countOf(a), nb = countOf(b);
    // Slope > 0: na leading elements lie below lo and elements from nb on above hi; slope < 0 the other way.
    const bool up = slope > 0;
    if (up || slope < 0) {
      const int32_t cut = up ? nb : na, lead = up ? na : nb;
      if (cut > 0 && cut < len) {
        sink.fill(cut, len - cut, up ? outHi : outLo);
        len = cut;
      }
      if (lead > 0) {
        const int32_t k = lead < len ? lead : len;
        sink.fill(0, k, up ? outLo : outHi);
        len -= k;
        offset = offset + static_cast<T>(k) * slope;
        if (len > 0) rampKernel<Out>(sink.at(k), len, offset + R::kBias, slope);
        return;
      }
    }
    if (len > 0) rampKernel<Out>(sink, len, offset + R::kBias, slope);
  }
}

template <class Out>
StatusCode vectorSlope(Out* dst, int32_t len, typename RampTraits<Out>::T offset, typename RampTraits<Out>::T slope) {
  if (!dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  slopeInto<Out>(ToElements<Out>{dst}, len, offset, slope);
  return StatusOk;
}

}  // namespace

namespace generate {
void slopeIntoColour8u(Wyq8u* dst, int32_t len, float offset, float slope) {
  slopeInto<Wyq8u>(ToColourChannels<Wyq8u>{dst}, len, offset, slope);
}
void slopeIntoColour16u(Wyq16u* dst, int32_t len, float offset, float slope) {
  slopeInto<Wyq16u>(ToColourChannels<Wyq16u>{dst}, len, offset, slope);
}
void slopeIntoColour16s(Wyq16s* dst, int32_t len, float offset, float slope) {
  slopeInto<Wyq16s>(ToColourChannels<Wyq16s>{dst}, len, offset, slope);
}
void slopeIntoColour32f(Wyq32f* dst, int32_t len, float offset, float slope) {
  slopeInto<Wyq32f>(ToColourChannels<Wyq32f>{dst}, len, offset, slope);
}
}  // namespace generate

WYQ_NS_END

using namespace wyq::WYQ_CODE;

#define WYQ_SLOPE_ENTRY(T, A)                                                                      \
  extern "C" StatusCode WYQ_FN(wyqsVectorSlope_##T)(Wyq##T * dst, int32_t len, A offset, A slope) { \
    return vectorSlope<Wyq##T>(dst, len, offset, slope);                                           \
  }                                                                                                \
  WYQ_CHECK_SIGNATURE(wyqsVectorSlope_##T);

WYQ_SLOPE_ENTRY(8u, Wyq32f)
WYQ_SLOPE_ENTRY(16s, Wyq32f)
WYQ_SLOPE_ENTRY(16u, Wyq32f)
WYQ_SLOPE_ENTRY(32s, Wyq64f)
WYQ_SLOPE_ENTRY(32f, Wyq32f)
WYQ_SLOPE_ENTRY(64f, Wyq64f)

// The conversions of the 32u kernel raise the invalid-operation flag only for NaN values; a ramp that
// raised it leaves the caller's MXCSR as it found it.
extern "C" StatusCode WYQ_FN(wyqsVectorSlope_32u)(Wyq32u* dst, int32_t len, Wyq64f offset, Wyq64f slope) {
  const uint32_t saved = fpenv::readMxcsr();
  const StatusCode st = vectorSlope<Wyq32u>(dst, len, offset, slope);
  if (((fpenv::readMxcsr() ^ saved) & 1u) != 0) fpenv::loadMxcsr(saved);
  return st;
}
WYQ_CHECK_SIGNATURE(wyqsVectorSlope_32u);
