// Bartlett and Hamming windows of a one-channel image: elliptical (a cone or a raised cosine over the
// inscribed ellipse, one weight per four mirrored quadrant pixels, the centre cross of odd sizes from the
// one-dimensional windows) and separable (the outer product of the row and column windows). The caller's
// buffer holds the two one-dimensional windows, made by the signal windows. Single precision throughout;
// the 8u and 16u forms run in round-to-nearest whatever the caller's mode (the rounding field comes back
// on return) and convert with ties to even, so their pixels never depend on the caller's environment;
// the 32f forms compute in the caller's environment, but the inline cosine takes its sign from a parity
// rounded to nearest by hand, so no rounding mode can flip the weight.
#include <stdint.h>

#include <type_traits>

#include "frame/fpenv.h"
#include "image/image.h"
#include "simd/simd.h"
#include "wyq/wyqsignal.h"

extern "C" decltype(wyqsSet_32f) WYQ_FN(wyqsSet_32f);
extern "C" decltype(wyqsWinBartlett_32f_I) WYQ_FN(wyqsWinBartlett_32f_I);
extern "C" decltype(wyqsWinHamming_32f_I) WYQ_FN(wyqsWinHamming_32f_I);

WYQ_NS_BEGIN
namespace image {
namespace window2d {

namespace {

enum class Kind { Bartlett, Hamming };

// Four lanes of the quadrant weights (the 4-wide groups): every step is the scalar step lane by lane.
using V4 = simd::Vec<float, 16>;
using I4 = simd::Vec<int32_t, 16>;

inline int32_t truncOf(float v) { return static_cast<int32_t>(v); }
inline I4 truncOf(V4 v) { return simd::truncToInt32(v); }
inline float floatOf(int32_t v) { return static_cast<float>(v); }
inline V4 floatOf(I4 v) { return simd::toFloat(v); }
// c ? a : b, lane by lane for the vector forms.
inline float pick(bool c, float a, float b) { return c ? a : b; }
inline V4 pick(I4 c, V4 a, V4 b) { return c ? a : b; }

// Nearest integer of 0 <= v < 2^23, ties to even, by truncation and the exact fraction: independent of
// the rounding mode.
template <class F>
inline auto nearestEven(F v) {
  const auto t = truncOf(v);
  const F f = v - floatOf(t);
  if constexpr (std::is_same_v<F, float>) {
    return t + ((f > 0.5f || (f == 0.5f && (t & 1))) ? 1 : 0);
  } else {
    const I4 up = (f > 0.5f) | ((f == 0.5f) & ((t & 1) != 0));  // -1 where the value rounds up
    return t - up;
  }
}

template <class T>
inline T applyWeight(T px, float w) {
  if constexpr (sizeof(T) == 4) {
    return px * w;
  } else {
    const float p = static_cast<float>(px) * w;
    const int32_t r = p <= 0.0f ? 0 : nearestEven(p);  // weights never exceed 1: no upper saturation needed
    const int32_t top = sizeof(T) == 1 ? 255 : 65535;
    return static_cast<T>(r > top ? top : r);
  }
}

// cos(theta) for theta in [0, pi]: sin(|theta - (q + 1/2) pi|) with pi in five parts, sign by the parity
// of theta / pi rounded to nearest.
template <class F>
inline F inlineCos(F theta) {
  const F n = theta * 0.318309873f;
  const auto q = truncOf(n);
  const auto m = nearestEven(n);
  const F h = floatOf(q) + 0.5f;
  F a = theta - h * 3.140625f;
  a = a - h * 0.000967502594f;
  a = a - h * 1.50990672e-7f;
  a = a - h * 5.1159077e-12f;
  a = a - h * 1.07806051e-14f;
  a = pick(a < 0.0f, -a, a);
  const F z = a * a;
  F s = ((2.6300338e-6f * z + -0.000198206646f) * z + 0.00833321549f) * z + -0.166666657f;
  s = s * (z * a) + a;
  return pick((m & 1) != 0, -s, s);
}

// The quadrant weight at xx = x^2 of a row with wy = y^2 / cy^2 and yt = y^2 (cx / cy)^2.
template <Kind K, class F>
inline F quadrantWeight(F xx, float ax, float wy, float yt, float cx, float k) {
  const auto inside = (xx * ax + wy) < 1.0f;
  if constexpr (K == Kind::Bartlett) {
    return pick(inside, 1.0f - simd::sqrtOf(xx + yt) * k, F{} + 0.0f);
  } else {
    const F r = simd::sqrtOf(xx + yt);
    const F theta = pick(inside, (cx - r) * k, F{} + 0.0f);
    return 0.540000021f - 0.460000008f * inlineCos(theta);
  }
}

// Four consecutive pixels at p weighted by w (lane l by lane l), to out; p may equal out.
template <class T>
inline void weigh4(const T* p, V4 w, T* out) {
  if constexpr (sizeof(T) == 4) {
    simd::store(out, simd::load<V4>(p) * w);
  } else {
    // Converted in the round-to-nearest mode the integer forms run in (ties to even, as nearestEven);
    // negative products saturate to 0 on the narrowing store.
    const V4 x = simd::toFloat(simd::loadWiden<I4, T>(p)) * w;
    simd::storeNarrowSat<T>(out, simd::Pack<I4, 1>{{simd::toInt32(x)}});
  }
}

inline const uint8_t* rowOf(const void* p, int32_t step, int32_t y) {
  return static_cast<const uint8_t*>(p) + static_cast<intptr_t>(step) * y;
}
inline uint8_t* rowOf(void* p, int32_t step, int32_t y) { return static_cast<uint8_t*>(p) + static_cast<intptr_t>(step) * y; }

// The elliptical kernel; src may equal dst with equal steps (in place).
template <Kind K, class T>
void elliptical(const T* src, int32_t srcStep, T* dst, int32_t dstStep, int32_t W, int32_t H, const float* rowWin,
                const float* colWin, float k) {
  const float cx = static_cast<float>(W) / 2.0f, cy = static_cast<float>(H) / 2.0f;
  const float ratio = cx / cy, t = ratio * ratio, ax = 1.0f / (cx * cx), ay = 1.0f / (cy * cy);
  auto at = [&](int32_t y, int32_t x) -> T& {
    return reinterpret_cast<T*>(rowOf(dst, dstStep, y))[x];
  };
  auto in = [&](int32_t y, int32_t x) -> const T& { return reinterpret_cast<const T*>(rowOf(src, srcStep, y))[x]; };
  float y = cy;
  for (int32_t i = 0; i < H / 2; ++i, y = y - 1.0f) {
    const float yy = y * y, wy = yy * ay, yt = yy * t;
    const int32_t b = H - 1 - i;
    int32_t j = 0;
    // x = cx - j exactly (multiples of 1/2 far below 2^23), as the scalar walk's repeated decrement gives.
    for (; j + 4 <= W / 2; j += 4) {
      const V4 x = cx - (V4{0.0f, 1.0f, 2.0f, 3.0f} + static_cast<float>(j));
      const V4 w = quadrantWeight<K>(x * x, ax, wy, yt, cx, k);
      const V4 wr = __builtin_shufflevector(w, w, 3, 2, 1, 0);  // the mirrored columns run backwards
      const int32_t rj = W - 4 - j;
      // Rows i and b and the column groups j and rj are disjoint: in place, each group is read before
      // it is written.
      weigh4(&in(i, j), w, &at(i, j));
      weigh4(&in(i, rj), wr, &at(i, rj));
      weigh4(&in(b, j), w, &at(b, j));
      weigh4(&in(b, rj), wr, &at(b, rj));
    }
    float x = cx - static_cast<float>(j);
    for (; j < W / 2; ++j, x = x - 1.0f) {
      const float w = quadrantWeight<K>(x * x, ax, wy, yt, cx, k);
      const int32_t rj = W - 1 - j;
      const T p0 = in(i, j), p1 = in(i, rj), p2 = in(b, j), p3 = in(b, rj);
      at(i, j) = applyWeight(p0, w);
      at(i, rj) = applyWeight(p1, w);
      at(b, j) = applyWeight(p2, w);
      at(b, rj) = applyWeight(p3, w);
    }
    if (W & 1) {
      const T p0 = in(i, W / 2), p1 = in(b, W / 2);
      at(i, W / 2) = applyWeight(p0, colWin[i]);
      at(b, W / 2) = applyWeight(p1, colWin[i]);
    }
  }
  if (H & 1)
    for (int32_t j = 0; j < W; ++j) at(H / 2, j) = applyWeight(in(H / 2, j), rowWin[j]);
}

// The separable kernel: (source colWin[y]) rowWin[x]; the last W mod 4 elements of a 32f row as
// rowWin[x] (colWin[y] source) in double, rounded once.
template <class T>
void separable(const T* src, int32_t srcStep, T* dst, int32_t dstStep, int32_t W, int32_t H, const float* rowWin,
               const float* colWin) {
  for (int32_t y = 0; y < H; ++y) {
    const T* s = reinterpret_cast<const T*>(rowOf(src, srcStep, y));
    T* d = reinterpret_cast<T*>(rowOf(dst, dstStep, y));
    const float cw = colWin[y];
    if constexpr (sizeof(T) == 4) {
      const int32_t body = W - W % 4;
      using V = simd::VF;
      constexpr int32_t kN = simd::Lanes<V>::kN;
      int32_t x = 0;
      for (; x + kN <= body; x += kN) simd::store(d + x, (simd::load<V>(s + x) * cw) * simd::load<V>(rowWin + x));
      for (; x < body; ++x) d[x] = (s[x] * cw) * rowWin[x];
      for (; x < W; ++x)
        d[x] = static_cast<float>(static_cast<double>(rowWin[x]) * (static_cast<double>(cw) * static_cast<double>(s[x])));
    } else {
      // Groups of 16 pixels: the same two products per pixel, converted in the call's round-to-nearest
      // mode (ties to even, as nearestEven) and saturated on the narrowing store (negative products give 0).
      // Lanes as wide as the integer registers (widening loads of 256 bits need them).
      using V = simd::Vec<float, simd::kIntBytes>;
      using I = simd::Vec<int32_t, simd::kIntBytes>;
      constexpr int32_t kN = simd::Lanes<V>::kN, kR = 16 / kN;
      int32_t x = 0;
      for (; x + 16 <= W; x += 16) {
        simd::Pack<I, kR> r;
        for (int q = 0; q < kR; ++q) {
          const V p = (simd::toFloat(simd::loadWiden<I, T>(s + x + q * kN)) * cw) * simd::load<V>(rowWin + x + q * kN);
          r.v[q] = simd::toInt32(p);
        }
        simd::storeNarrowSat<T>(d + x, r);
      }
      const int32_t top = sizeof(T) == 1 ? 255 : 65535;
      for (; x < W; ++x) {
        const float p = (static_cast<float>(s[x]) * cw) * rowWin[x];
        const int32_t r = p <= 0.0f ? 0 : nearestEven(p);
        d[x] = static_cast<T>(r > top ? top : r);
      }
    }
  }
}

// Round-to-nearest in the x87 control word for the call when `on`; the caller's field comes back.
class X87Nearest {
 public:
  explicit X87Nearest(bool on) : on_(on), saved_(on ? fpenv::readX87Control() : 0) {
    if (on_ && (saved_ & 0x0C00u)) fpenv::setX87Control(0, 0x0C00u);
  }
  ~X87Nearest() {
    if (on_ && (saved_ & 0x0C00u)) fpenv::setX87Control(saved_, 0x0C00u);
  }
  X87Nearest(const X87Nearest&) = delete;
  X87Nearest& operator=(const X87Nearest&) = delete;

 private:
  bool on_;
  uint16_t saved_;
};

constexpr uint64_t align16(uint64_t n) { return (n + 15) & ~uint64_t{15}; }

// The query shared by the four window families: 64-bit arithmetic, so a wide image reports an overflow
// instead of a wrapped size.
StatusCode bufferSize(ElemType type, Size2D roi, int32_t* pSize) {
  if (!pSize) return ErrNullPointer;
  if (roi.width < 3 || roi.height < 3) return ErrSize;
  if (type != Elem8u && type != Elem16u && type != Elem32f) return ErrDataType;
  const uint64_t n = align16(4 * static_cast<uint64_t>(roi.width)) + align16(4 * static_cast<uint64_t>(roi.height)) + 64;
  if (n > 0x7FFFFFFFu) return ErrSizeOverflow;
  *pSize = static_cast<int32_t>(n);
  return StatusOk;
}

template <Kind K, bool Separable, class T>
StatusCode run(const T* src, int32_t srcStep, T* dst, int32_t dstStep, Size2D roi, Wyq8u* pBuffer) {
  if (!src || !dst || !pBuffer) return ErrNullPointer;
  if (roi.width < 3 || roi.height < 3) return ErrSize;
  if (srcStep <= 0 || dstStep <= 0) return ErrStep;
  const int32_t W = roi.width, H = roi.height;
  // Integer pixels: round to nearest whatever the caller's mode; the rounding field returns on exit.
  // The one-dimensional windows may weight some pairs in the x87 unit: its rounding field too.
  const FpEnvGuard env = sizeof(T) == 4 ? FpEnvGuard::untouched() : FpEnvGuard::roundingMerged(0u);
  const X87Nearest x87(sizeof(T) != 4);
  float* rowWin = reinterpret_cast<float*>((reinterpret_cast<uintptr_t>(pBuffer) + 63) & ~uintptr_t{63});
  float* colWin = rowWin + align16(4 * static_cast<uint64_t>(W)) / 4;
  WYQ_FN(wyqsSet_32f)(1.0f, rowWin, W);
  WYQ_FN(wyqsSet_32f)(1.0f, colWin, H);
  if constexpr (K == Kind::Bartlett) {
    WYQ_FN(wyqsWinBartlett_32f_I)(rowWin, W);
    WYQ_FN(wyqsWinBartlett_32f_I)(colWin, H);
  } else {
    WYQ_FN(wyqsWinHamming_32f_I)(rowWin, W);
    WYQ_FN(wyqsWinHamming_32f_I)(colWin, H);
  }
  if constexpr (Separable) {
    separable(src, srcStep, dst, dstStep, W, H, rowWin, colWin);
  } else {
    const float k = K == Kind::Bartlett ? static_cast<float>(2.0 / W) : static_cast<float>(6.283185307179586 / W);
    elliptical<K>(src, srcStep, dst, dstStep, W, H, rowWin, colWin, k);
  }
  return StatusOk;
}

}  // namespace

}  // namespace window2d
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::window2d;

#define WYQ_WIN_FORMS(NAME, KIND, SEP, T)                                                                        \
  extern "C" StatusCode WYQ_FN(NAME##_##T##_C1R)(const Wyq##T* pSrc, int32_t srcStep, Wyq##T* pDst,              \
                                                 int32_t dstStep, Size2D roiSize, Wyq8u* pBuffer) {              \
    return run<Kind::KIND, SEP>(pSrc, srcStep, pDst, dstStep, roiSize, pBuffer);                                 \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(NAME##_##T##_C1R);                                                                         \
  extern "C" StatusCode WYQ_FN(NAME##_##T##_C1IR)(Wyq##T * pSrcDst, int32_t srcDstStep, Size2D roiSize,          \
                                                  Wyq8u * pBuffer) {                                             \
    return run<Kind::KIND, SEP>(static_cast<const Wyq##T*>(pSrcDst), srcDstStep, pSrcDst, srcDstStep, roiSize,   \
                                pBuffer);                                                                        \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(NAME##_##T##_C1IR);
#define WYQ_WIN_FAMILY(NAME, KIND, SEP)                                                                   \
  WYQ_WIN_FORMS(NAME, KIND, SEP, 8u)                                                                      \
  WYQ_WIN_FORMS(NAME, KIND, SEP, 16u)                                                                     \
  WYQ_WIN_FORMS(NAME, KIND, SEP, 32f)                                                                     \
  extern "C" StatusCode WYQ_FN(NAME##GetBufferSize)(ElemType dataType, Size2D roiSize, int32_t* pSize) { \
    return bufferSize(dataType, roiSize, pSize);                                                          \
  }                                                                                                       \
  WYQ_CHECK_SIGNATURE(NAME##GetBufferSize);

WYQ_WIN_FAMILY(wyqiWinBartlett, Bartlett, false)
WYQ_WIN_FAMILY(wyqiWinHamming, Hamming, false)
WYQ_WIN_FAMILY(wyqiWinBartlettSep, Bartlett, true)
WYQ_WIN_FAMILY(wyqiWinHammingSep, Hamming, true)
