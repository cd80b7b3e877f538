// Uniform and Gaussian pseudo-random generators with their whole state in a caller block.
//
// The integer generator is the lagged generator (lagged.h) on 32-bit words for every form but the 64f
// uniform one, which runs it on 64-bit words; one value takes one step, whatever the split into calls.
//
// Blocks: the fields in the documented order, each 32-bit or wider field on a multiple of 4 bytes. The
// structs below are plain C layouts: the ia32 ABI aligns doubles and 64-bit integers inside a struct to 4
// bytes, which gives the documented sizes (uniform 48, 48, 52, 80; Gaussian 60, 60, 68, 76) exactly; the
// x86-64 build lays them out naturally (8-byte doubles) and its size queries report that. A block may lie at
// any address: it is copied in and out with byte copies, never dereferenced in place.
//
// Bounds: the 32f and 64f uniform values are limited to the bounds given to Init (to [high, low] when
// low > high). The 64f scale carries 2^-64 (1 + 2^-22), and the 32f centre is formed from a float sum, so
// without the limit values could leave the range by a little (64f) or by up to half the range (32f with
// low 1 and high 2^24); callers such as dithering rely on values between the bounds.
#include <stdint.h>
#include <string.h>

#include "frame/export.h"
#include "signal/generate/lagged.h"
#include "signal/math/scalar_math.h"
#include "signal/math/vector_math.h"
#include "simd/simd.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

enum : int32_t {
  TagRandUniform_8u = 35,
  TagRandUniform_16s = 36,
  TagRandUniform_32f = 37,
  TagRandUniform_64f = 38,
  TagRandGauss_8u = 39,
  TagRandGauss_16s = 40,
  TagRandGauss_32f = 41,
  TagRandGauss_64f = 42,
};

using lagged::Core;
using lagged::kLcgStart;
using lagged::l32;
using lagged::l64;
using lagged::step;

template <class E>
struct UniformState {
  int32_t tag;
  uint32_t seed;
  E low, high;
  double mid, scale;
  using W = std::conditional_t<std::is_same_v<E, double>, uint64_t, uint32_t>;
  W lcg, swb[3], borrow;
};

template <class E>
struct GaussState {
  int32_t tag;
  uint32_t seed;
  E mean, stdDev;
  uint32_t lcg;
  uint32_t reserved[sizeof(E) >= 4 ? 1 : 0];  // the 32f and 64f forms only; never read or written
  uint32_t swb[3], borrow;
  int32_t noSpare;
  double polarFactor, u1, u2;
};

#if defined(__x86_64__)
static_assert(sizeof(UniformState<uint8_t>) == 56 && sizeof(UniformState<int16_t>) == 56 &&
                  sizeof(UniformState<float>) == 56 && sizeof(UniformState<double>) == 80,
              "natural x86-64 layouts of the uniform blocks");
static_assert(sizeof(GaussState<uint8_t>) == 64 && sizeof(GaussState<int16_t>) == 64 &&
                  sizeof(GaussState<float>) == 72 && sizeof(GaussState<double>) == 80,
              "natural x86-64 layouts of the Gaussian blocks");
#else
static_assert(sizeof(UniformState<uint8_t>) == 48 && sizeof(UniformState<int16_t>) == 48 &&
                  sizeof(UniformState<float>) == 52 && sizeof(UniformState<double>) == 80,
              "documented uniform block sizes");
static_assert(sizeof(GaussState<uint8_t>) == 60 && sizeof(GaussState<int16_t>) == 60 &&
                  sizeof(GaussState<float>) == 68 && sizeof(GaussState<double>) == 76,
              "documented Gaussian block sizes");
#endif

template <class E>
constexpr int32_t uniformTag() {
  return std::is_same_v<E, uint8_t> ? TagRandUniform_8u
         : std::is_same_v<E, int16_t> ? TagRandUniform_16s
         : std::is_same_v<E, float> ? TagRandUniform_32f : TagRandUniform_64f;
}
template <class E>
constexpr int32_t gaussTag() {
  return uniformTag<E>() + (TagRandGauss_8u - TagRandUniform_8u);
}

inline bool tagIs(const void* state, int32_t tag) {
  int32_t t;
  memcpy(&t, state, sizeof t);
  return t == tag;
}

// ---- uniform ----

template <class E>
StatusCode uniformInit(void* state, E low, E high, uint32_t seed) {
  if (!state) return ErrNullPointer;
  using S = UniformState<E>;
  using W = typename S::W;
  S s;
  memset(&s, 0, sizeof s);
  s.tag = uniformTag<E>();
  s.seed = seed;
  s.low = low;
  s.high = high;
  if constexpr (std::is_same_v<E, double>) {
    s.mid = (low + high) * 0.5;
    s.scale = (high - low) * simd::doubleOf(0x3BF0000040000000ull);  // 2^-64 (1 + 2^-22)
    s.swb[1] = l64(seed);
    s.swb[2] = l64(s.swb[1]);
  } else {
    if constexpr (std::is_same_v<E, float>) {
      const float sum = low + high, diff = high - low;  // each rounded to float first
      s.mid = static_cast<double>(sum) * 0.5;
      s.scale = static_cast<double>(diff) * 0x1p-32;
    } else {
      s.mid = static_cast<double>(int32_t(low) + int32_t(high)) * 0.5;
      s.scale = static_cast<double>(int32_t(high) - int32_t(low)) * 0x1p-32;
    }
    s.swb[1] = l32(seed);
    s.swb[2] = l32(s.swb[1]);
  }
  s.lcg = kLcgStart;
  s.swb[0] = seed;
  s.borrow = W(0xFFFFFFFFu);  // the 64f form too: low half all ones, high half zero
  memcpy(state, &s, sizeof s);
  return StatusOk;
}

template <class E>
StatusCode uniformGen(E* dst, int32_t len, void* state) {
  using S = UniformState<E>;
  if (!dst || !state) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (!tagIs(state, uniformTag<E>())) return ErrSpecMismatch;
  S s;
  memcpy(&s, state, sizeof s);
  Core<typename S::W> g{s.lcg, {s.swb[0], s.swb[1], s.swb[2]}, s.borrow};
  const double mid = s.mid, scale = s.scale;
  const E lo = s.low < s.high ? s.low : s.high, hi = s.low < s.high ? s.high : s.low;
  for (int32_t i = 0; i < len; ++i) {
    const double v = static_cast<double>(step(g)) * scale + mid;
    if constexpr (std::is_floating_point_v<E>) {
      const E e = static_cast<E>(v);
      dst[i] = e < lo ? lo : (e > hi ? hi : e);
    } else {
      // r * scale + mid lies within [low, high] exactly: the rounded value is one of the bounds' integers.
      dst[i] = static_cast<E>(simd::toInt32(v));
    }
  }
  s.lcg = g.lcg;
  for (int k = 0; k < 3; ++k) s.swb[k] = g.swb[k];
  s.borrow = g.borrow;
  memcpy(state, &s, sizeof s);
  return StatusOk;
}

// ---- Gaussian (polar method) ----

template <class E>
StatusCode gaussInit(void* state, E mean, E stdDev, uint32_t seed) {
  if (!state) return ErrNullPointer;
  using S = GaussState<E>;
  S s;
  memcpy(&s, state, sizeof s);  // keeps the reserved word as found
  s.tag = gaussTag<E>();
  s.seed = seed;
  s.mean = mean;
  s.stdDev = stdDev;
  s.lcg = kLcgStart;
  s.swb[0] = seed;
  s.swb[1] = l32(seed);
  s.swb[2] = l32(s.swb[1]);
  s.borrow = 0xFFFFFFFFu;
  s.noSpare = 1;
  s.polarFactor = s.u1 = s.u2 = 0.0;
  memcpy(state, &s, sizeof s);
  return StatusOk;
}

template <class E>
inline E gaussOut(double v) {
  if constexpr (std::is_floating_point_v<E>) {
    return static_cast<E>(v);
  } else {
    // Limited before rounding: the same as saturating the rounded value, and never out of int32 range.
    constexpr double lo = std::is_same_v<E, uint8_t> ? 0.0 : -32768.0, hi = std::is_same_v<E, uint8_t> ? 255.0 : 32767.0;
    const double c = v < lo ? lo : (v > hi ? hi : v);
    return static_cast<E>(simd::toInt32(c));
  }
}

template <class E>
StatusCode gaussGen(E* dst, int32_t len, void* state) {
  using S = GaussState<E>;
  if (!dst || !state) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (!tagIs(state, gaussTag<E>())) return ErrSpecMismatch;
  S s;
  memcpy(&s, state, sizeof s);
  Core<uint32_t> g{s.lcg, {s.swb[0], s.swb[1], s.swb[2]}, s.borrow};
  const double mean = static_cast<double>(s.mean), sd = static_cast<double>(s.stdDev);
  // The spare's two products come in the other order in the 16s and 32f forms, as their sequences are
  // defined (it can change the last bit before the conversion).
  constexpr bool kFactorFirst = std::is_same_v<E, int16_t> || std::is_same_v<E, float>;
  int32_t i = 0;
  if (s.noSpare == 0) {
    dst[i++] = gaussOut<E>(kFactorFirst ? (sd * s.polarFactor) * s.u1 + mean : (sd * s.u1) * s.polarFactor + mean);
    s.noSpare = 1;
  }
  while (i < len) {
    double a, b, q;
    do {
      a = static_cast<double>(step(g)) * 0x1p-31;
      b = static_cast<double>(step(g)) * 0x1p-31;
      q = a * a + b * b;
    } while (q >= 1.0 || q == 0.0);
    double lnq;
    ownsLn_64f(&q, &lnq, 1);
    const double f = wyqsSqrtOne((lnq * -2.0) / q);
    s.polarFactor = f;
    s.u1 = a;
    s.u2 = b;
    dst[i++] = gaussOut<E>((b * sd) * f + mean);
    if (i < len) dst[i++] = gaussOut<E>((a * sd) * f + mean);
    else s.noSpare = 0;
  }
  s.lcg = g.lcg;
  for (int k = 0; k < 3; ++k) s.swb[k] = g.swb[k];
  s.borrow = g.borrow;
  memcpy(state, &s, sizeof s);
  return StatusOk;
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

#define WYQ_RAND_ENTRIES(T, E)                                                                             \
  extern "C" StatusCode WYQ_FN(wyqsRandUniformGetSize_##T)(int32_t * size) {                               \
    if (!size) return ErrNullPointer;                                                                     \
    *size = static_cast<int32_t>(sizeof(UniformState<E>));                                                \
    return StatusOk;                                                                                      \
  }                                                                                                       \
  WYQ_CHECK_SIGNATURE(wyqsRandUniformGetSize_##T);                                                        \
  extern "C" StatusCode WYQ_FN(wyqsRandGaussGetSize_##T)(int32_t * size) {                                 \
    if (!size) return ErrNullPointer;                                                                     \
    *size = static_cast<int32_t>(sizeof(GaussState<E>));                                                  \
    return StatusOk;                                                                                      \
  }                                                                                                       \
  WYQ_CHECK_SIGNATURE(wyqsRandGaussGetSize_##T);                                                          \
  extern "C" StatusCode WYQ_FN(wyqsRandUniformInit_##T)(RandUniformState * state, Wyq##T low, Wyq##T high, \
                                                        Wyq32u seed) {                                    \
    return uniformInit<E>(state, low, high, seed);                                                        \
  }                                                                                                       \
  WYQ_CHECK_SIGNATURE(wyqsRandUniformInit_##T);                                                           \
  extern "C" StatusCode WYQ_FN(wyqsRandGaussInit_##T)(RandGaussState * state, Wyq##T mean, Wyq##T stdDev,  \
                                                      Wyq32u seed) {                                      \
    return gaussInit<E>(state, mean, stdDev, seed);                                                       \
  }                                                                                                       \
  WYQ_CHECK_SIGNATURE(wyqsRandGaussInit_##T);                                                             \
  extern "C" StatusCode WYQ_FN(wyqsRandUniform_##T)(Wyq##T * dst, int32_t len, RandUniformState * state) { \
    return uniformGen<E>(dst, len, state);                                                                \
  }                                                                                                       \
  WYQ_CHECK_SIGNATURE(wyqsRandUniform_##T);                                                               \
  extern "C" StatusCode WYQ_FN(wyqsRandGauss_##T)(Wyq##T * dst, int32_t len, RandGaussState * state) {     \
    return gaussGen<E>(dst, len, state);                                                                  \
  }                                                                                                       \
  WYQ_CHECK_SIGNATURE(wyqsRandGauss_##T);

WYQ_RAND_ENTRIES(8u, uint8_t)
WYQ_RAND_ENTRIES(16s, int16_t)
WYQ_RAND_ENTRIES(32f, float)
WYQ_RAND_ENTRIES(64f, double)
