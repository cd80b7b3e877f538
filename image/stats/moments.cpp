// Spatial moments of orders 0 to 3 of an image region, per channel, in a caller-owned state, and the
// shifted spatial, central, normalised and Hu moments derived from it.
//
// The state is a record at the very address the caller gives (no alignment asked for): tag (33), hint,
// channel count (-1 until a scan), four bytes of padding, then three blocks of 16 doubles at byte 16, so
// it is 400 bytes in both word sizes. Element p + 4q of block c holds M(p, q) of channel c for p + q <= 3,
// the other six elements are 0. The record is read and written through byte copies only.
//
// Sums, in double, in one order in every build (no fused multiply-add): per row and channel the four sums
// Σv, Σv·x, Σv·x², Σv·x³ (products left to right), each in two partial sums taken in increasing column
// order: within the whole steps of four pixels (two for 32f AC4) the even columns go to the first and the
// odd ones to the second, the pixels after the last whole step to the first; then first + second. The
// row then updates M00, M10, M01, M11, M20, M30, M21, M02, M12, M03 in that order with the row index y.
#include <string.h>

#include <type_traits>

#include "image/image.h"
#include "signal/math/scalar_math.h"
#include "simd/simd.h"
#include "wyq/wyqsignal.h"

WYQ_DECLARE_ENTRY(wyqsZero_8u)

WYQ_NS_BEGIN
namespace image {
namespace moments {
namespace {

constexpr int32_t kTag = TagMoment;
constexpr size_t kTagAt = 0, kHintAt = 4, kCountAt = 8, kBlocksAt = 16;
constexpr int32_t kStateBytes = 400;
static_assert(kBlocksAt + 3 * 16 * sizeof(double) == kStateBytes, "three blocks of 16 doubles after the header");
// 2^-52: a normalising moment of at most this magnitude is treated as zero.
constexpr double kTiny = 2.220446049250313e-16;

inline int32_t word(const MomentState* s, size_t at) {
  int32_t v;
  memcpy(&v, reinterpret_cast<const uint8_t*>(s) + at, sizeof v);
  return v;
}
inline void setWord(MomentState* s, size_t at, int32_t v) { memcpy(reinterpret_cast<uint8_t*>(s) + at, &v, sizeof v); }
inline uint8_t* blocksOf(MomentState* s) { return reinterpret_cast<uint8_t*>(s) + kBlocksAt; }
// Element k of block c.
inline double moment(const MomentState* s, int c, int k) {
  double v;
  memcpy(&v, reinterpret_cast<const uint8_t*>(s) + kBlocksAt + (static_cast<size_t>(c) * 16 + k) * sizeof(double),
         sizeof v);
  return v;
}

typedef simd::Vec<double, 16> D2;

// Grid elements of the ten moments, in the order a row updates them.
enum { M00 = 0, M10 = 1, M20 = 2, M30 = 3, M01 = 4, M11 = 5, M21 = 6, M02 = 8, M12 = 9, M03 = 12 };

// Adds the region's moments to the blocks (which the entry zeroed). P elements per pixel, C channels,
// whole steps of kStepPx pixels.
template <class T, int P, int C, int kStepPx>
void momentsKernel(const T* src, intptr_t step, int width, int height, uint8_t* blocks) {
  double m[C][16];
  memcpy(m, blocks, sizeof m);
  const int whole = width / kStepPx * kStepPx;
  double y = 0.0;
  for (int r = 0; r < height; ++r, y += 1.0) {
    const T* p = rowAt(src, step, r);
    D2 s0[C], s1[C], s2[C], s3[C];
    for (int c = 0; c < C; ++c) s0[c] = s1[c] = s2[c] = s3[c] = D2{0.0, 0.0};
    D2 x = {0.0, 1.0};
    int i = 0;
    for (; i < whole; i += 2, x += 2.0) {
      for (int c = 0; c < C; ++c) {
        const D2 v = {static_cast<double>(simd::ld<T>(p + static_cast<size_t>(i) * P + c)),
                      static_cast<double>(simd::ld<T>(p + static_cast<size_t>(i + 1) * P + c))};
        const D2 vx = v * x, vxx = vx * x, vxxx = vxx * x;
        s0[c] += v, s1[c] += vx, s2[c] += vxx, s3[c] += vxxx;
      }
    }
    double xs = static_cast<double>(i);
    for (; i < width; ++i, xs += 1.0) {
      for (int c = 0; c < C; ++c) {
        const double v = static_cast<double>(simd::ld<T>(p + static_cast<size_t>(i) * P + c));
        const double vx = v * xs, vxx = vx * xs, vxxx = vxx * xs;
        s0[c][0] += v, s1[c][0] += vx, s2[c][0] += vxx, s3[c][0] += vxxx;
      }
    }
    for (int c = 0; c < C; ++c) {
      const double S0 = s0[c][0] + s0[c][1], S1 = s1[c][0] + s1[c][1];
      const double S2 = s2[c][0] + s2[c][1], S3 = s3[c][0] + s3[c][1];
      const double S0y = S0 * y, S0yy = S0y * y;
      double* b = m[c];
      b[M00] += S0;
      b[M10] += S1;
      b[M01] += S0y;
      b[M11] += S1 * y;
      b[M20] += S2;
      b[M30] += S3;
      b[M21] += S2 * y;
      b[M02] += S0yy;
      b[M12] += (S1 * y) * y;
      b[M03] += S0yy * y;
    }
  }
  memcpy(blocks, m, sizeof m);
}

// One-channel 8u and 16u rows narrow enough that every product and partial sum of the defined order is an
// integer below 2^53 (Σv·x³ < vmax·W⁴/4): then every addition is exact, any grouping gives the same
// sums, and the row takes the build's widest double registers. The rows' updates of the moments are the
// defined ones.
template <class T>
constexpr int kExactWidth = sizeof(T) == 1 ? 3000 : 800;

// The four sums of one 16u row in double lanes (exact: any grouping).
inline void exactRowSums(const Wyq16u* p, int width, double S[4]) {
  using W = simd::VD;
  using I4 = simd::Vec<int32_t, 16>;
  constexpr int kL = simd::Lanes<W>::kN;
  W lane0;
  for (int j = 0; j < kL; ++j) lane0[j] = j;
  W a[2][4] = {};
  W x[2] = {lane0, lane0 + static_cast<double>(kL)};
  auto take = [&](int k, W v) {
    const W vx = v * x[k], vxx = vx * x[k];
    a[k][0] += v, a[k][1] += vx, a[k][2] += vxx, a[k][3] += vxx * x[k];
    x[k] += static_cast<double>(2 * kL);
  };
  int i = 0;
  for (; i + 8 <= width; i += 8) {
    for (int u = 0; u < 2; ++u) {
      const I4 q = simd::loadWiden<I4, Wyq16u>(p + i + 4 * u);
      if constexpr (kL == 4) {
        take(u, simd::toDoubleLow<W>(q));
      } else {
        take(0, simd::toDoubleLow<W>(q));
        take(1, simd::toDoubleLow<W>(__builtin_shufflevector(q, q, 2, 3, 2, 3)));
      }
    }
  }
  for (int k = 0; k < 4; ++k) {
    const W t = a[0][k] + a[1][k];
    S[k] = 0;
    for (int j = 0; j < kL; ++j) S[k] += t[j];
  }
  for (double xs = i; i < width; ++i, xs += 1.0) {
    const double v = static_cast<double>(simd::ld<Wyq16u>(p + i)), vx = v * xs, vxx = vx * xs;
    S[0] += v, S[1] += vx, S[2] += vxx, S[3] += vxx * xs;
  }
}

// The four sums of one 8u row in integers. The row goes in chunks of 64 pixels; within a chunk, with k the
// column inside it (k < 64), the sums Σv, Σv·k, Σv·k², Σv·k³ fit 32-bit lanes (255 · Σk³ < 2^30), formed
// by multiply-adds of 16-bit pairs (v·k < 2^14 and k² < 2^12 fit 16 bits); the chunk at column X then adds
// by the binomial expansion of (X + k)^n in 64 bits.
constexpr int kChunk = 64;
struct ChunkWeights {
  int16_t k[kChunk], kk[kChunk];
  constexpr ChunkWeights() : k(), kk() {
    for (int i = 0; i < kChunk; ++i) k[i] = static_cast<int16_t>(i), kk[i] = static_cast<int16_t>(i * i);
  }
};
constexpr ChunkWeights kWeights{};

inline void exactRowSums(const Wyq8u* p, int width, double S[4]) {
  using V16 = simd::VS16;
  using V32 = simd::VS32;
  constexpr int kL = simd::Lanes<V16>::kN;
  int64_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  const V16 one = simd::splat<V16>(1);
  int X = 0;
  for (; X + kL <= width; X += kChunk) {
    V32 b0{}, b1{}, b2{}, b3{};
    const int n = width - X < kChunk ? (width - X) / kL * kL : kChunk;
    for (int k = 0; k < n; k += kL) {
      const V16 v = simd::loadWiden<V16, uint8_t>(p + X + k);
      const V16 w = simd::load<V16>(kWeights.k + k), ww = simd::load<V16>(kWeights.kk + k);
      const V16 vk = v * w;
      b0 += simd::mulAddPairs(v, one);
      b1 += simd::mulAddPairs(v, w);
      b2 += simd::mulAddPairs(vk, w);
      b3 += simd::mulAddPairs(vk, ww);
    }
    // The four lane sums at once (each whole-chunk sum fits 32 bits): halves, then pairwise sums.
    typedef simd::Vec<int32_t, 16> Q;
    auto half = [](auto v) -> Q {
      if constexpr (sizeof(v) == 32) return __builtin_shufflevector(v, v, 0, 1, 2, 3) + __builtin_shufflevector(v, v, 4, 5, 6, 7);
      else return v;
    };
    auto pairs = [](Q a, Q b) -> Q {
      return __builtin_shufflevector(a, b, 0, 2, 4, 6) + __builtin_shufflevector(a, b, 1, 3, 5, 7);
    };
    const Q sums = pairs(pairs(half(b0), half(b1)), pairs(half(b2), half(b3)));
    const int64_t B0 = sums[0], B1 = sums[1], B2 = sums[2], B3 = sums[3];
    const int64_t x1 = X, x2 = x1 * x1, x3 = x2 * x1;
    s0 += B0;
    s1 += x1 * B0 + B1;
    s2 += x2 * B0 + 2 * x1 * B1 + B2;
    s3 += x3 * B0 + 3 * x2 * B1 + 3 * x1 * B2 + B3;
    if (n < kChunk) {
      X += n;
      break;
    }
  }
  for (int64_t x = X; x < width; ++x) {
    const int64_t v = p[x], vx = v * x, vxx = vx * x;
    s0 += v, s1 += vx, s2 += vxx, s3 += vxx * x;
  }
  S[0] = static_cast<double>(s0), S[1] = static_cast<double>(s1);
  S[2] = static_cast<double>(s2), S[3] = static_cast<double>(s3);
}

template <class T>
void momentsExactC1(const T* src, intptr_t step, int width, int height, uint8_t* blocks) {
  double m[16];
  memcpy(m, blocks, sizeof m);
  double y = 0.0;
  for (int r = 0; r < height; ++r, y += 1.0) {
    double S[4];
    exactRowSums(rowAt(src, step, r), width, S);
    const double S0y = S[0] * y, S0yy = S0y * y;
    m[M00] += S[0];
    m[M10] += S[1];
    m[M01] += S0y;
    m[M11] += S[1] * y;
    m[M20] += S[2];
    m[M30] += S[3];
    m[M21] += S[2] * y;
    m[M02] += S0yy;
    m[M12] += (S[1] * y) * y;
    m[M03] += S0yy * y;
  }
  memcpy(blocks, m, sizeof m);
}

template <class T, int P, int C, int kStepPx>
StatusCode scanEntry(const T* src, int32_t srcStep, Size2D roi, MomentState* state) {
  if (!src || !state) return ErrNullPointer;
  if (word(state, kTagAt) != kTag) return ErrSpecMismatch;
  if (srcStep <= 0) return ErrStep;
  if (roi.width <= 0 || roi.height <= 0) return ErrSize;
  if (static_cast<int64_t>(srcStep) < static_cast<int64_t>(roi.width) * P * static_cast<int64_t>(sizeof(T)))
    return ErrStepTooSmall;
  WYQ_FN(wyqsZero_8u)(blocksOf(state), 3 * 16 * static_cast<int32_t>(sizeof(double)));
  setWord(state, kCountAt, C);
  if constexpr (!std::is_floating_point_v<T> && C == 1) {
    if (roi.width <= kExactWidth<T>) {
      momentsExactC1(src, srcStep, roi.width, roi.height, blocksOf(state));
      return StatusOk;
    }
  }
  momentsKernel<T, P, C, kStepPx>(src, srcStep, roi.width, roi.height, blocksOf(state));
  return StatusOk;
}

// The checks every getter shares after its pointers: the tag, the orders (when it takes them), the
// channel against the last scan.
inline StatusCode stateChecks(const MomentState* s, int32_t ox, int32_t oy, bool orders, int32_t channel) {
  if (word(s, kTagAt) != kTag) return ErrSpecMismatch;
  // Negative orders name no moment: rejected with the orders beyond 3.
  if (orders && (ox < 0 || oy < 0 || static_cast<int64_t>(ox) + oy > 3)) return ErrSize;
  if (channel < 0 || channel >= word(s, kCountAt)) return ErrChannelCode;
  return StatusOk;
}
inline bool zeroMoment(double m00) { return !(m00 < -kTiny || m00 > kTiny); }

double spatial(const MomentState* s, int ox, int oy, int c, Point2D off) {
  const double a = off.x, b = off.y;
  auto M = [&](int k) { return moment(s, c, k); };
  switch (ox + 4 * oy) {
    case 0: return M(M00);
    case 1: return a * M(M00) + M(M10);
    case 4: return b * M(M00) + M(M01);
    case 2: return 2 * a * M(M10) + M(M20) + a * a * M(M00);
    case 8: return 2 * b * M(M01) + M(M02) + b * b * M(M00);
    case 5: return (b * M(M00) + M(M01)) * a + (b * M(M10) + M(M11));
    case 3: return ((a * M(M10) + M(M20)) * 3 + a * a * M(M00)) * a + M(M30);
    case 12: return ((b * M(M01) + M(M02)) * 3 + b * b * M(M00)) * b + M(M03);
    case 6: return (2 * a * M(M10) + M(M20) + a * a * M(M00)) * b + (2 * a * M(M11) + M(M21) + a * a * M(M01));
    default: return ((a * M(M00) + M(M10)) * b + 2 * a * M(M01)) * b + (a * M(M02) + M(M12) + 2 * b * M(M11));
  }
}

double central(const MomentState* s, int ox, int oy, int c) {
  auto M = [&](int k) { return moment(s, c, k); };
  const double r = 1.0 / M(M00), xc = M(M10) * r, yc = r * M(M01);
  switch (ox + 4 * oy) {
    case 0: return M(M00);
    case 1:
    case 4: return 0;
    case 2: return M(M20) - xc * M(M10);
    case 8: return M(M02) - yc * M(M01);
    case 5: return M(M11) - xc * M(M01);
    case 3: return (2 * xc * M(M10) - 3 * M(M20)) * xc + M(M30);
    case 12: return (2 * yc * M(M01) - 3 * M(M02)) * yc + M(M03);
    case 6: return (xc * M(M01) - M(M11)) * (2 * xc) + (M(M21) - yc * M(M20));
    default: return 2 * yc * (yc * M(M10) - M(M11)) + (M(M12) - xc * M(M02));
  }
}

inline double normaliser(const MomentState* s, int c, int ox, int oy) {
  return wyqsPowOne(moment(s, c, M00), static_cast<double>(ox + oy + 2) * -0.5);
}

}  // namespace
}  // namespace moments
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::moments;

extern "C" StatusCode WYQ_FN(wyqiMomentGetStateSize_64f)(AlgHint, int32_t* size) {
  if (!size) return ErrNullPointer;
  *size = kStateBytes;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiMomentGetStateSize_64f);

extern "C" StatusCode WYQ_FN(wyqiMomentInit_64f)(MomentState* state, AlgHint hint) {
  if (!state) return ErrNullPointer;
  setWord(state, kTagAt, kTag);
  setWord(state, kHintAt, hint);
  setWord(state, kCountAt, -1);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiMomentInit_64f);

#define WYQ_MOMENTS(t, L, P, C, STEP)                                                                      \
  extern "C" StatusCode WYQ_FN(wyqiMoments64f_##t##_##L##R)(const Wyq##t* src, int32_t srcStep, Size2D roi,  \
                                                             MomentState* state) {                          \
    return scanEntry<Wyq##t, P, C, STEP>(src, srcStep, roi, state);                                          \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqiMoments64f_##t##_##L##R);

WYQ_MOMENTS(8u, C1, 1, 1, 4)
WYQ_MOMENTS(8u, C3, 3, 3, 4)
WYQ_MOMENTS(8u, AC4, 4, 3, 4)
WYQ_MOMENTS(16u, C1, 1, 1, 4)
WYQ_MOMENTS(16u, C3, 3, 3, 4)
WYQ_MOMENTS(16u, AC4, 4, 3, 4)
WYQ_MOMENTS(32f, C1, 1, 1, 4)
WYQ_MOMENTS(32f, C3, 3, 3, 4)
WYQ_MOMENTS(32f, AC4, 4, 3, 2)

extern "C" StatusCode WYQ_FN(wyqiGetSpatialMoment_64f)(const MomentState* state, int32_t ox, int32_t oy,
                                                       int32_t channel, Point2D off, Wyq64f* value) {
  if (!state || !value) return ErrNullPointer;
  if (const StatusCode st = stateChecks(state, ox, oy, true, channel)) return st;
  *value = spatial(state, ox, oy, channel, off);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiGetSpatialMoment_64f);

extern "C" StatusCode WYQ_FN(wyqiGetCentralMoment_64f)(const MomentState* state, int32_t ox, int32_t oy,
                                                       int32_t channel, Wyq64f* value) {
  if (!state || !value) return ErrNullPointer;
  if (const StatusCode st = stateChecks(state, ox, oy, true, channel)) return st;
  if (zeroMoment(moment(state, channel, M00))) return ErrMomentZero;
  *value = central(state, ox, oy, channel);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiGetCentralMoment_64f);

extern "C" StatusCode WYQ_FN(wyqiGetNormalizedSpatialMoment_64f)(const MomentState* state, int32_t ox, int32_t oy,
                                                                 int32_t channel, Point2D off, Wyq64f* value) {
  if (!value || !state) return ErrNullPointer;
  if (const StatusCode st = stateChecks(state, ox, oy, true, channel)) return st;
  if (zeroMoment(moment(state, channel, M00))) return ErrMomentZero;
  *value = spatial(state, ox, oy, channel, off) * normaliser(state, channel, ox, oy);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiGetNormalizedSpatialMoment_64f);

extern "C" StatusCode WYQ_FN(wyqiGetNormalizedCentralMoment_64f)(const MomentState* state, int32_t ox, int32_t oy,
                                                                 int32_t channel, Wyq64f* value) {
  if (!value || !state) return ErrNullPointer;
  if (const StatusCode st = stateChecks(state, ox, oy, true, channel)) return st;
  if (zeroMoment(moment(state, channel, M00))) return ErrMomentZero;
  *value = central(state, ox, oy, channel) * normaliser(state, channel, ox, oy);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiGetNormalizedCentralMoment_64f);

extern "C" StatusCode WYQ_FN(wyqiGetHuMoments_64f)(const MomentState* state, int32_t channel, Wyq64f* hu) {
  if (!state || !hu) return ErrNullPointer;
  if (const StatusCode st = stateChecks(state, 0, 0, false, channel)) return st;
  const double m00 = moment(state, channel, M00);
  if (zeroMoment(m00)) return ErrMomentZero;
  const double s2 = wyq::WYQ_CODE::wyqsPowOne(m00, -2.0), s3 = wyq::WYQ_CODE::wyqsPowOne(m00, -2.5);
  const double n20 = central(state, 2, 0, channel) * s2, n02 = central(state, 0, 2, channel) * s2;
  const double n11 = central(state, 1, 1, channel) * s2;
  const double n30 = central(state, 3, 0, channel) * s3, n03 = central(state, 0, 3, channel) * s3;
  const double n21 = central(state, 2, 1, channel) * s3, n12 = central(state, 1, 2, channel) * s3;
  const double A = n30 + n12, B = n21 + n03;
  const double d = n20 - n02, p = n30 - 3 * n12, q = 3 * n21 - n03;
  const double A2 = A * A, B2 = B * B;
  hu[0] = n20 + n02;
  hu[1] = d * d + 4 * n11 * n11;
  hu[2] = p * p + q * q;
  hu[3] = A2 + B2;
  hu[4] = p * A * (A2 - 3 * B2) + q * B * (3 * A2 - B2);
  hu[5] = d * (A2 - B2) + 4 * n11 * A * B;
  hu[6] = q * A * (A2 - 3 * B2) - p * B * (3 * A2 - B2);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiGetHuMoments_64f);
