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
#include <stdint.h>

#include <type_traits>

#include "image/image.h"
#include "signal/generate/lagged.h"
#include "signal/math/scalar_math.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace generate {
namespace {

// The lagged generator seeded from the caller's word; newest() is the x of the latest step.
class NoiseStream {
 public:
  explicit NoiseStream(uint32_t seed) : g_(lagged::seeded32(seed)) {}
  int32_t next() { return lagged::step(g_); }
  uint32_t newest() const { return g_.swb[0]; }

 private:
  lagged::Core<uint32_t> g_;
};

template <class T>
constexpr bool kFloat = std::is_same_v<T, Wyq32f>;

template <class T>
inline T saturateSum(T s, int32_t n) {
  constexpr int32_t lo = std::is_same_v<T, Wyq16s> ? -32768 : 0;
  constexpr int32_t hi = std::is_same_v<T, Wyq8u> ? 255 : std::is_same_v<T, Wyq16u> ? 65535 : 32767;
  // |n| stays far below 2^30 for every bound or parameter of the type, so the sum cannot overflow.
  const int32_t v = static_cast<int32_t>(s) + n;
  return static_cast<T>(v < lo ? lo : v > hi ? hi : v);
}

// Visits the samples of the image in raster order: Pix elements per pixel, the first Take of them.
// f takes a sample and returns its new value. Rows lie at any byte address (the step is the caller's), so
// samples move with byte-aligned loads and stores.
template <class T, int Pix, int Take, class F>
void forEachSample(T* p, int32_t step, int64_t width, int32_t height, F&& f) {
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = reinterpret_cast<uint8_t*>(rowAt(p, step, y));
    for (int64_t x = 0; x < width; ++x)
      for (int c = 0; c < Take; ++c) {
        uint8_t* e = row + static_cast<intptr_t>((Pix * x + c) * static_cast<int64_t>(sizeof(T)));
        simd::st(e, f(simd::ld<T>(e)));
      }
  }
}

struct Uniform {
  double scale, mid;
};

template <class T>
Uniform uniformOf(T low, T high) {
  double span, sum;
  if constexpr (kFloat<T>) {
    span = static_cast<double>(high - low);
    sum = static_cast<double>(low + high);
  } else {
    span = static_cast<double>(static_cast<int32_t>(high) - static_cast<int32_t>(low));
    sum = static_cast<double>(static_cast<int32_t>(low) + static_cast<int32_t>(high));
  }
  return {span * 2.3283064365387e-10, sum * 0.5};
}

template <class T, int Pix, int Take>
void addUniform(T* p, int32_t step, int64_t width, int32_t height, T low, T high, uint32_t* seed) {
  NoiseStream stream(*seed);
  const Uniform u = uniformOf(low, high);
  forEachSample<T, Pix, Take>(p, step, width, height, [&](T s) -> T {
    const double value = static_cast<double>(stream.next()) * u.scale + u.mid;
    if constexpr (kFloat<T>) return s + static_cast<float>(value);
    else return saturateSum(s, simd::toInt32(value));
  });
  *seed = stream.newest();
}

template <class T, int Pix, int Take>
void addGauss(T* p, int32_t step, int64_t width, int32_t height, T mean, T stDev, uint32_t* seed) {
  NoiseStream stream(*seed);
  const double m = static_cast<double>(mean), sd = static_cast<double>(stDev);
  constexpr double kK = 4.656612873077e-10;
  bool pending = false;
  double held = 0;
  uint32_t lastX = 0;
  forEachSample<T, Pix, Take>(p, step, width, height, [&](T s) -> T {
    double g;
    if (pending) {
      g = held;
      pending = false;
    } else {
      double ua, ub, w;
      do {
        ua = static_cast<double>(stream.next()) * kK;
        ub = static_cast<double>(stream.next()) * kK;
        w = ub * ub + ua * ua;
      } while (w >= 1.0 || w == 0.0);
      lastX = stream.newest();
      const double f = wyqsSqrtOne((wyqsLogOne(w) * -2.0) / w);
      g = (ua * sd) * f + m;
      held = (ub * sd) * f + m;
      pending = true;
    }
    if constexpr (kFloat<T>) return s + static_cast<float>(g);
    else return saturateSum(s, static_cast<int32_t>(g));  // |g| < 2^20: the truncation is defined
  });
  *seed = lastX;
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
