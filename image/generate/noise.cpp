// Uniform and Gaussian noise added to an image in place, from one reproducible stream.
//
// The stream is the 32-bit lagged generator (signal/generate/lagged.h) seeded from one word S as the
// signal library's uniform generator is. Every call reseeds, and writes back the newest lagged word it used.
//
// The stream runs over the samples in raster order without a gap at row ends: every sample of C1, C3 and C4
// (C4 includes the fourth channel), channels 0 to 2 of AC4 pixels, whose fourth channel is never written.
//
// Uniform: value = r * span * 2.3283064365387e-10 + (low + high) / 2 in double; integer samples add it
//   rounded in the caller's mode and saturate, 32f adds it rounded to single.
// Gauss: pairs (u_a, u_b) = r * 4.656612873077e-10, rejected unless 0 < w = u_b^2 + u_a^2 < 1;
//   f = sqrt(-2 ln w / w); g = (u stDev) f + mean. Integer samples add g truncated and saturate; a pair's
//   second value goes to the next sample, and is dropped at the end of the image.
//
// The work goes a run at a time (at most kRun noise values, whole pixels, within a row): the stream's steps
// for the run first (lagged.h's bulk steps, the serial words alone in a scalar loop), then the run's noise
// values a register at a time, then the samples. Gaussian pairs are tested a register at a time and the
// accepted ones packed to the front; their logarithms are taken a register at a time (log_lanes.h, the bits
// of wyqsLogOne) and their roots by the vector square root (correctly rounded, as the scalar one is), so
// each value is the sequence of double operations one pair at a time gives it. While the divider works on
// those, the integer units make the next block's serial words.
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <type_traits>

#include "image/image.h"
#include "signal/generate/lagged.h"
#include "signal/math/log_lanes.h"
#include "simd/compact_lanes.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace generate {
namespace {

using simd::VD;
constexpr int kWD = simd::Lanes<VD>::kN;
using I4 = simd::Vec<int32_t, 16>;

// Noise values of a run at most: whole AC4 pixels and whole registers in every build.
constexpr int kRun = 480;

template <class T>
constexpr bool kFloat = std::is_same_v<T, Wyq32f>;

// A sample's noise before it meets the sample: the integer it adds, or the single-precision value.
template <class T>
using NoiseOf = std::conditional_t<kFloat<T>, float, int32_t>;

template <class T>
inline T saturateSum(T s, int32_t n) {
  constexpr int32_t lo = std::is_same_v<T, Wyq16s> ? -32768 : 0;
  constexpr int32_t hi = std::is_same_v<T, Wyq8u> ? 255 : std::is_same_v<T, Wyq16u> ? 65535 : 32767;
  // |n| stays far below 2^30 for every bound or parameter of the type, so the sum cannot overflow.
  const int32_t v = static_cast<int32_t>(s) + n;
  return static_cast<T>(v < lo ? lo : v > hi ? hi : v);
}

// A value as noise: rounded to single, or to an integer in the caller's mode or (Truncate) toward zero.
template <class N, bool Truncate>
inline N noiseOf(double v) {
  if constexpr (std::is_same_v<N, float>) return static_cast<float>(v);
  else if constexpr (Truncate) return static_cast<int32_t>(v);  // |v| < 2^20: the truncation is defined
  else return simd::toInt32(v);
}
// The same for two registers of values, lo's first, stored at out.
template <class N, bool Truncate>
WYQ_SIMD_INLINE void storeNoise(N* out, VD lo, VD hi) {
  if constexpr (std::is_same_v<N, float>) simd::store(out, simd::narrow(lo, hi));
  else if constexpr (Truncate) simd::store(out, simd::truncToInt32(lo, hi));
  else simd::store(out, simd::toInt32(lo, hi));
}

// 2 kN stream values at p as doubles (exact), the first kN in lo.
template <class V>
WYQ_SIMD_INLINE void loadDoubles(const int32_t* p, V& lo, V& hi) {
  const I4 a = simd::load<I4>(p);
  lo = simd::toDoubleLow<V>(a);
  if constexpr (simd::Lanes<V>::kN == 4) hi = simd::toDoubleLow<V>(simd::load<I4>(p + 4));
  else hi = simd::toDoubleLow<V>(__builtin_shufflevector(a, a, 2, 3, 2, 3));
}
// The even lanes of (a, b) in x and the odd ones in y (Zip false), or the inverse: a's and b's lanes
// alternating, the first half in x (for two lanes both are the one transposition).
template <bool Zip, class V>
WYQ_SIMD_INLINE void evenOdd(V a, V b, V& x, V& y) {
  if constexpr (simd::Lanes<V>::kN == 2) {
    x = __builtin_shufflevector(a, b, 0, 2), y = __builtin_shufflevector(a, b, 1, 3);
  } else if constexpr (Zip) {
    x = __builtin_shufflevector(a, b, 0, 4, 1, 5), y = __builtin_shufflevector(a, b, 2, 6, 3, 7);
  } else {
    x = __builtin_shufflevector(a, b, 0, 2, 4, 6), y = __builtin_shufflevector(a, b, 1, 3, 5, 7);
  }
}

// Uniform values in stream order, one step each.
template <class N>
class UniformSource {
 public:
  UniformSource(uint32_t seed, double scale, double mid) : g_(lagged::seeded32(seed)), scale_(scale), mid_(mid) {}
  // The next n (1 ... kRun) values into out.
  void fill(N* out, int n) {
    lagged::steps32(g_, x_, r_, n);
    int i = 0;
    for (; i + 2 * kWD <= n; i += 2 * kWD) {
      VD lo, hi;
      loadDoubles(r_ + i, lo, hi);
      storeNoise<N, false>(out + i, lo * scale_ + mid_, hi * scale_ + mid_);
    }
    for (; i < n; ++i) out[i] = noiseOf<N, false>(static_cast<double>(r_[i]) * scale_ + mid_);
  }
  // The lagged word of the last value made.
  uint32_t lastWord() const { return g_.swb[0]; }

 private:
  lagged::Core<uint32_t> g_;
  double scale_, mid_;
  uint32_t x_[kRun];
  int32_t r_[kRun];
};

// Gaussian values in stream order: each accepted pair gives two, its first value first.
template <class N>
class GaussSource {
 public:
  // values: how many the image takes in all; no pair is drawn beyond those.
  GaussSource(uint32_t seed, double mean, double stDev, int64_t values)
      : g_(lagged::seeded32(seed)), mean_(mean), sd_(stDev), left_(values) {}
  // The next n (1 ... kRun) values into out.
  void fill(N* out, int n) {
    while (n > 0) {
      if (pos_ == count_) refill();
      const int k = std::min(n, count_ - pos_);
      memcpy(out, vals_ + pos_, static_cast<size_t>(k) * sizeof(N));
      out += k, n -= k, pos_ += k;
    }
  }
  // The second lagged word of the pair of the last value taken, whether or not its second value was: the
  // pair of the block drawn last whose acceptance bit is the ((pos - 1) / 2 + 1)-th one set.
  uint32_t lastWord() const {
    int k = (pos_ - 1) >> 1;
    for (int j = 0;; ++j)
      for (uint64_t b = accepted_[j]; b != 0; b &= b - 1)
        if (k-- == 0) return x_[2 * (64 * j + __builtin_ctzll(b)) + 1];
  }

 private:
  static constexpr int kPairs = kRun / 2;
  using VQ = simd::Lanes<VD>::U;

  // The values of the next pairs: no more pairs than the image's values still need, since each accepted
  // one gives two, so the stream never runs past the last pair the image uses.
  void refill() {
    const int pairs = static_cast<int>(std::min<int64_t>(kPairs, (left_ + 1) / 2));
    if (ready_ < 2 * pairs) lagged::swb32(g_, x_ + ready_, 2 * pairs - ready_);
    lagged::lcg32(g_, x_, r_, 2 * pairs);
    constexpr double kK = 4.656612873077e-10;
    // The pairs tested a register at a time; the accepted ones' stream values (a pair in 64 bits) packed to
    // the front, in order.
    for (uint64_t& b : accepted_) b = 0;
    int a = 0, i = 0;
    for (; i + kWD <= pairs; i += kWD) {
      VD lo, hi, ra, rb;
      loadDoubles(r_ + 2 * i, lo, hi);
      evenOdd<false>(lo, hi, ra, rb);
      const VD ua = ra * kK, ub = rb * kK, w = ub * ub + ua * ua;
      const uint32_t ok = simd::signBits((w < 1.0) & (w != 0.0));
      accepted_[i / 64] |= static_cast<uint64_t>(ok) << (i % 64);
      a += simd::compactStore(pair_ + a, simd::load<VQ>(r_ + 2 * i), ok);
    }
    for (; i < pairs; ++i) {
      const double ua = static_cast<double>(r_[2 * i]) * kK, ub = static_cast<double>(r_[2 * i + 1]) * kK;
      const double w = ub * ub + ua * ua;
      const bool ok = w < 1.0 && w != 0.0;
      accepted_[i / 64] |= static_cast<uint64_t>(ok) << (i % 64);
      memcpy(pair_ + a, r_ + 2 * i, sizeof(uint64_t));
      a += ok;
    }
    pos_ = 0, count_ = 2 * a;
    left_ -= count_;
    // The last register completed with a harmless pair (u = 0.5).
    const int whole = (a + kWD - 1) / kWD * kWD;
    for (i = a; i < whole; ++i) pair_[i] = 0x4000000040000000ull;
    // The accepted pairs' values, and meanwhile the next block's lagged words: their serial chain leaves
    // the integer units idle, these steps wait on the divider, so the two overlap. x is free for them:
    // only the last block's words are read again (lastWord), and after the last block no words are made.
    const int next = left_ > 0 ? 2 * static_cast<int>(std::min<int64_t>(kPairs, (left_ + 1) / 2)) : 0;
    constexpr int kSteps = 3 * kWD;  // a whole round of swb32, about the words a register of pairs takes
    lagged::Core<uint32_t> g = g_;  // in registers through the loop
    ready_ = 0;
    for (i = 0; i < whole; i += kWD) {
      if (ready_ + kSteps <= next) {
        lagged::swb32(g, x_ + ready_, kSteps);
        ready_ += kSteps;
      }
      VD lo, hi, ra, rb;
      loadDoubles(reinterpret_cast<const int32_t*>(pair_ + i), lo, hi);
      evenOdd<false>(lo, hi, ra, rb);
      const VD ua = ra * kK, ub = rb * kK, w = ub * ub + ua * ua;
      const VD f = simd::sqrtOf((log_lanes::logLanes(w) * -2.0) / w);  // w is normal: K^2 <= w < 1
      evenOdd<true>((ua * sd_) * f + mean_, (ub * sd_) * f + mean_, lo, hi);
      storeNoise<N, true>(vals_ + 2 * i, lo, hi);
    }
    g_ = g;
  }

  lagged::Core<uint32_t> g_;
  double mean_, sd_;
  int64_t left_;  // values the image needs beyond those made
  int pos_ = 0, count_ = 0;
  int ready_ = 0;  // lagged words of the next block made already
  uint32_t x_[2 * kPairs];
  int32_t r_[2 * kPairs];
  uint64_t accepted_[(kPairs + 63) / 64];  // bit i: pair i of the block accepted
  uint64_t pair_[kPairs + kWD];
  N vals_[2 * (kPairs + kWD)];
};

// The AC4 noise of the pixels of register lanes from i (a multiple of 4): each 16 bytes from nz + 3 (i / 4),
// so lanes 0 to 2 hold a pixel's three values and lane 3 the next pixel's first, for the caller to clear.
template <class V, class N>
WYQ_SIMD_INLINE V pixelNoise(const N* nz, int i) {
  return simd::loadHalves<V>(nz + i / 4 * 3, nz + i / 4 * 3 + 3);
}
// All ones in lanes 3, 7, ... (the fourth channels).
template <class M>
WYQ_SIMD_INLINE M alphaLanes() {
  M m{};
  for (int l = 3; l < simd::Lanes<M>::kN; l += 4) m[l] = -1;
  return m;
}

// The noise nz of units samples (Pix 1) or AC4 pixels (Pix 4, three values each) added to the samples at
// row. Rows lie at any byte address (the step is the caller's), so samples move with byte-addressed loads and
// stores. For AC4, nz holds one value past the run's (its lane is cleared).
template <class T, int Pix>
void addRun(uint8_t* row, const NoiseOf<T>* nz, int units) {
  constexpr int kE = sizeof(T);
  const int count = units * Pix;
  int i = 0;
  if constexpr (kFloat<T>) {
    using V = simd::VF;
    constexpr int kL = simd::Lanes<V>::kN;
    for (; i + kL <= count; i += kL) {
      const V s = simd::load<V>(row + i * kE);
      if constexpr (Pix == 1) {
        simd::store(row + i * kE, s + simd::load<V>(nz + i));
      } else {
        // The fourth channel keeps its bits, and no operation meets it (a signalling NaN raises nothing).
        const simd::VI alpha = alphaLanes<simd::VI>();
        const V sum = simd::select(alpha, V{}, s) + pixelNoise<V>(nz, i);
        simd::store(row + i * kE, simd::select(alpha, s, sum));
      }
    }
  } else {
    using V = simd::VS32;
    constexpr int kL = simd::Lanes<V>::kN;
    for (; i + kL <= count; i += kL) {
      const V s = simd::loadWiden<V, T>(row + i * kE);
      V n;
      if constexpr (Pix == 1) n = simd::load<V>(nz + i);
      else n = pixelNoise<V>(nz, i) & ~alphaLanes<V>();  // the fourth channel adds 0, within range
      simd::storeNarrowSat<T>(reinterpret_cast<T*>(row + i * kE), simd::Pack<V, 1>{{s + n}});
    }
  }
  for (; i < count; ++i) {
    if (Pix == 4 && i % 4 == 3) continue;
    uint8_t* e = row + i * kE;
    const NoiseOf<T> n = nz[Pix == 1 ? i : i / 4 * 3 + i % 4];
    if constexpr (kFloat<T>) simd::st(e, simd::ld<T>(e) + n);
    else simd::st(e, saturateSum(simd::ld<T>(e), n));
  }
}

// The image's samples a run at a time, in raster order: Pix elements per pixel, the first Take of them
// (C1 form: 1 and 1; AC4: 4 and 3), width pixels a row.
template <class T, int Pix, int Take, class Source>
void addNoise(T* p, int32_t step, int64_t width, int32_t height, Source& src) {
  constexpr int kUnits = kRun / Take;
  NoiseOf<T> nz[kRun + 4] = {};
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = reinterpret_cast<uint8_t*>(rowAt(p, step, y));
    for (int64_t x = 0; x < width; x += kUnits) {
      const int units = static_cast<int>(std::min<int64_t>(kUnits, width - x));
      src.fill(nz, units * Take);
      addRun<T, Pix>(row + x * Pix * static_cast<int64_t>(sizeof(T)), nz, units);
    }
  }
}

template <class T, int Pix, int Take>
void addUniform(T* p, int32_t step, int64_t width, int32_t height, T low, T high, uint32_t* seed) {
  double span, sum;
  if constexpr (kFloat<T>) {
    span = static_cast<double>(high - low);
    sum = static_cast<double>(low + high);
  } else {
    span = static_cast<double>(static_cast<int32_t>(high) - static_cast<int32_t>(low));
    sum = static_cast<double>(static_cast<int32_t>(low) + static_cast<int32_t>(high));
  }
  UniformSource<NoiseOf<T>> src(*seed, span * 2.3283064365387e-10, sum * 0.5);
  addNoise<T, Pix, Take>(p, step, width, height, src);
  *seed = src.lastWord();
}

template <class T, int Pix, int Take>
void addGauss(T* p, int32_t step, int64_t width, int32_t height, T mean, T stDev, uint32_t* seed) {
  GaussSource<NoiseOf<T>> src(*seed, static_cast<double>(mean), static_cast<double>(stDev), width * height * Take);
  addNoise<T, Pix, Take>(p, step, width, height, src);
  *seed = src.lastWord();
}

// Checks of the C1 and AC4 forms; the C3 and C4 forms test the width first and then run the C1 checks on
// their widened rows.
template <class T>
StatusCode checkNoise(const T* p, int32_t step, int64_t width, int32_t height, const uint32_t* seed) {
  if (!p || !seed) return ErrNullPointer;
  if (height < 1 || width < 1) return ErrSize;
  if (step < 1) return ErrStep;
  return StatusOk;
}

// Layout 1, 3, 4 or 0 (AC4); Gauss picks the distribution. a and b are the bounds or mean and deviation.
template <bool Gauss, class T, int Layout>
StatusCode noise(T* p, int32_t step, Size2D roi, T a, T b, uint32_t* seed) {
  if (Layout == 3 || Layout == 4) {
    if (roi.width < 1) return ErrSize;
  }
  constexpr int kPix = Layout == 0 ? 4 : 1, kTake = Layout == 0 ? 3 : 1;
  // C3 and C4 rows are C1 rows of 3 or 4 samples per pixel, counted in 64 bits.
  const int64_t width = static_cast<int64_t>(roi.width) * (Layout == 0 ? 1 : Layout);
  const StatusCode st = checkNoise(p, step, width, roi.height, seed);
  if (st != StatusOk) return st;
  if constexpr (Gauss) addGauss<T, kPix, kTake>(p, step, width, roi.height, a, b, seed);
  else addUniform<T, kPix, kTake>(p, step, width, roi.height, a, b, seed);
  return StatusOk;
}

}  // namespace
}  // namespace generate
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE;

#define WYQ_NOISE(KIND, GAUSS, T, L, LAYOUT)                                                                     \
  extern "C" StatusCode WYQ_FN(wyqiAddRand##KIND##_##T##_##L##IR)(Wyq##T * pSrcDst, int32_t srcDstStep,          \
                                                                  Size2D roiSize, Wyq##T a, Wyq##T b,          \
                                                                  uint32_t* pSeed) {                           \
    return image::generate::noise<GAUSS, Wyq##T, LAYOUT>(pSrcDst, srcDstStep, roiSize, a, b, pSeed);              \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiAddRand##KIND##_##T##_##L##IR);
#define WYQ_NOISES(T)                     \
  WYQ_NOISE(Uniform, false, T, C1, 1)     \
  WYQ_NOISE(Uniform, false, T, C3, 3)     \
  WYQ_NOISE(Uniform, false, T, C4, 4)     \
  WYQ_NOISE(Uniform, false, T, AC4, 0)    \
  WYQ_NOISE(Gauss, true, T, C1, 1)        \
  WYQ_NOISE(Gauss, true, T, C3, 3)        \
  WYQ_NOISE(Gauss, true, T, C4, 4)        \
  WYQ_NOISE(Gauss, true, T, AC4, 0)

WYQ_NOISES(8u)
WYQ_NOISES(16u)
WYQ_NOISES(16s)
WYQ_NOISES(32f)
