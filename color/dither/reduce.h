// Bit reduction: the type pairs, the level decisions of every dither type, the output of a level, the
// noise tables and the carving of the work buffer.
//
// Every quantiser decides a level index k in single precision, as its dither type defines (which level,
// the thresholds, the error carried from the single-precision level), and writes level k, limited to
// 0 … maxLevel, as the exact k·R / maxLevel rounded half up (R the destination maximum, 255 or 65535),
// plus −32768 for a 16s destination. The top level is therefore the destination maximum and a full-range
// reduction is the identity, whatever the single-precision value of k·levelStep. A NaN source takes level 0
// and carries no error; values whose level product leaves the int32 range take level 0 or maxLevel.
//
// Layout codes (not ChanLayout values): 1 C1R, 3 C3R, 4 AC4R (three channels of four-element pixels, the
// fourth destination element never written), 5 C4R.
#ifndef WYQ_COLOR_DITHER_REDUCE_H
#define WYQ_COLOR_DITHER_REDUCE_H

#include <stddef.h>
#include <stdint.h>

#include <type_traits>

#include "frame/export.h"
#include "image/image.h"
#include "signal/generate/lagged.h"
#include "simd/simd.h"
#include "wyq/wyqcolor.h"

WYQ_NS_BEGIN
namespace color {
namespace dither {

using image::advance;

enum : int32_t { DitherNone = 0, DitherFS = 1, DitherJJN = 2, DitherStucki = 3, DitherBayer = 4 };

inline int channelsOf(int code) { return code > 3 ? code - 1 : code; }
inline int strideOf(int code) { return code > 4 ? code - 1 : code; }

// ---- type pairs ------------------------------------------------------------------------------------------

template <class S, class D>
struct Pair {
  static constexpr bool kFloatSrc = std::is_same_v<S, Wyq32f>;
  static constexpr bool kSignedSrc = std::is_same_v<S, Wyq16s>;
  // The working range of the source: 0 … 255, 0 … 65535 (16s offset by 32768), 0 … 1.
  static constexpr float kRange = kFloatSrc ? 1.0f : sizeof(S) == 1 ? 255.0f : 65535.0f;
  static constexpr uint32_t kOutMax = sizeof(D) == 1 ? 255u : 65535u;
  static constexpr int32_t kOutOffset = std::is_same_v<D, Wyq16s> ? -32768 : 0;
  // Floyd-Steinberg's order of the gathered error: A for the integer pairs with an integer-level output,
  // B for 16s8u and the 32f pairs.
  static constexpr bool kOrderB = kFloatSrc || (kSignedSrc && sizeof(D) == 1);

  static float work(S s) {
    if constexpr (kSignedSrc) return static_cast<float>(static_cast<int32_t>(s) + 32768);
    else return static_cast<float>(s);
  }
  // The no-dithering normalisation to 0 … 1 (the factors the nearest floats to 1/255 and 1/65535).
  static float norm(S s) {
    if constexpr (kFloatSrc) return s;
    else if constexpr (sizeof(S) == 1) return work(s) * (1.0f / 255.0f);
    else return work(s) * (1.0f / 65535.0f);
  }
};

// levelStep and invLevelStep: each quotient rounded once. The 8u step is formed as (65280 / m) / 256,
// which is the single-precision 255 / m.
template <class P>
struct Steps {
  float step, inv;
  explicit Steps(int32_t maxLevel) {
    const float m = static_cast<float>(maxLevel);
    if constexpr (P::kRange == 255.0f) step = (65280.0f / m) * 0.00390625f;
    else step = P::kRange / m;
    inv = P::kFloatSrc ? m : m / P::kRange;
  }
};

// ---- the output of a level -----------------------------------------------------------------------------

// out(k) = floor((2kR + m) / 2m) + offset for k limited to 0 … m. The quotient comes from a double product
// with 1/2m (error far below one unit at N < 2^33) and is corrected by one exact integer comparison each
// way, so it is the exact floor.
template <class D>
class LevelOut {
 public:
  explicit LevelOut(int32_t maxLevel) : m_(maxLevel), den_(2 * static_cast<int64_t>(maxLevel)) {
    inv_ = 1.0 / static_cast<double>(den_);
    if constexpr (sizeof(D) == 1)
      for (int32_t k = 0; k <= maxLevel; ++k) table_[k] = static_cast<uint8_t>(exact(k));
  }
  D operator()(int32_t k) const {
    k = k < 0 ? 0 : k > m_ ? m_ : k;
    if constexpr (sizeof(D) == 1) return table_[k];
    else return static_cast<D>(exact(k) + Pair<Wyq8u, D>::kOutOffset);
  }
  D top() const { return (*this)(m_); }
  D bottom() const { return (*this)(0); }

 private:
  int32_t exact(int32_t k) const {
    const int64_t n = 2 * static_cast<int64_t>(k) * Pair<Wyq8u, D>::kOutMax + m_;
    int64_t q = static_cast<int64_t>(static_cast<double>(n) * inv_);
    if ((q + 1) * den_ <= n) ++q;
    if (q * den_ > n) --q;
    return static_cast<int32_t>(q);
  }
  int32_t m_;
  int64_t den_;
  double inv_;
  uint8_t table_[sizeof(D) == 1 ? 256 : 1] = {};
};

// trunc(x) toward zero into int32, with NaN and values outside the int32 range reported: returns false for
// NaN, else k saturated to the int32 range.
inline bool truncSat(float x, int32_t& k) {
  if (!(x == x)) return false;
  if (x >= 2147483648.0f) k = INT32_MAX;
  else if (x < -2147483648.0f) k = INT32_MIN;
  else k = static_cast<int32_t>(x);
  return true;
}

// ---- row access ----------------------------------------------------------------------------------------

// Elements at any byte address: the steps the entries pass are the caller's, some of them byte steps that
// need not be multiples of the element size.
template <class T>
inline T ldE(const T* p, intptr_t i) {
  return simd::ld<T>(reinterpret_cast<const uint8_t*>(p) + i * static_cast<intptr_t>(sizeof(T)));
}
template <class T>
inline void stE(T* p, intptr_t i, T v) {
  simd::st(reinterpret_cast<uint8_t*>(p) + i * static_cast<intptr_t>(sizeof(T)), v);
}

// The byte distance between rows: an element step (the byte step shifted right arithmetically by the
// element size, then counted in bytes again) or the byte step itself.
template <class T>
inline intptr_t rowBytes(int32_t step, bool elementSteps) {
  if (!elementSteps || sizeof(T) == 1) return step;
  constexpr int shift = sizeof(T) == 2 ? 1 : 2;
  return static_cast<intptr_t>(step >> shift) * static_cast<intptr_t>(sizeof(T));
}

// ---- noise tables --------------------------------------------------------------------------------------

// The lagged generator (signal/generate/lagged.h), seeded as the signal library's 16s and 32f
// initialisations seed it; value = r·scale + mean in double with scale = (high − low)·2^−32 and
// mean = (low + high)/2.
class UniformStream {
 public:
  explicit UniformStream(uint32_t seed) : g_(lagged::seeded32(seed)) {}
  int32_t next() { return lagged::step(g_); }

 private:
  lagged::Core<uint32_t> g_;
};

// Nearest, ties to even, of a double well inside the int32 range, whatever the caller's rounding mode.
inline int32_t nearestEven(double x) {
  const double f = static_cast<double>(static_cast<int64_t>(x));  // toward zero
  const double fl = f > x ? f - 1.0 : f;                            // floor
  const double r = x - fl;
  int64_t n = static_cast<int64_t>(fl);
  if (r > 0.5 || (r == 0.5 && (n & 1))) ++n;
  return static_cast<int32_t>(n);
}

// The tables every noise driver builds at the 64-byte-aligned start A of its buffer: 1024 thresholds
// uniform in [lowF, highF] at A, 1024 indices uniform in 0 … 1024 at A + 4096, both from seed 0. The
// generator states of 48 and 52 bytes would follow at A + 6144; the error rows of the noise drivers
// start after them, at A + 6244.
constexpr intptr_t kNoiseRowsOffset = 6144 + 48 + 52;

inline uint8_t* alignBuffer(uint8_t* p) {
  return reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(p) + 63u) & ~static_cast<uintptr_t>(63));
}

inline void buildNoiseTables(uint8_t* a, float lowF, float highF) {
  float* thresholds = reinterpret_cast<float*>(a);
  uint16_t* indices = reinterpret_cast<uint16_t*>(a + 4096);
  {
    UniformStream s(0);
    const double mean = (0 + 1024) * 0.5, scale = 1024 * 2.3283064365386963e-10;
    for (int i = 0; i < 1024; ++i)
      indices[i] = static_cast<uint16_t>(nearestEven(static_cast<double>(s.next()) * scale + mean));
  }
  {
    UniformStream s(0);
    const double mean = static_cast<double>(lowF + highF) * 0.5;
    const double scale = static_cast<double>(highF - lowF) * 2.3283064365386963e-10;
    for (int i = 0; i < 1024; ++i) thresholds[i] = static_cast<float>(static_cast<double>(s.next()) * scale + mean);
  }
}

// The drawn value of column x in a row whose phase is 2y: thresholds[(indices[x & 1023] + x + 2y) & 1023].
struct NoiseDraw {
  const float* thresholds;
  const uint16_t* indices;
  float at(intptr_t x, int32_t phase) const {
    const uint32_t i = indices[x & 1023];
    return thresholds[(i + static_cast<uint32_t>(x) + static_cast<uint32_t>(phase)) & 1023u];
  }
};

}  // namespace dither
}  // namespace color
WYQ_NS_END

#endif
