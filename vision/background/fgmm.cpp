// Gaussian-mixture background model: per pixel a mixture of colour Gaussians (weight, one variance for the
// three channels, a three-channel mean) kept in decreasing order of weight as far as the update reorders
// them. Every step is single precision in the order written; the update runs under round-to-nearest
// whatever the caller's mode, so masks and backgrounds never depend on it.
//
// State (from the block's first 32-byte boundary, N = maxNGauss, W x H the initialisation's region):
// the 96-byte FGMMState header, the row buffer at +96 (r(12·W·N) bytes, r = round up to 32), the means
// (r(12·W·H·N)), the (weight, variance) pairs (r(8·W·H·N)) and the per-pixel counts (W·H bytes). The
// per-pixel arrays use componentCount as their stride and the call's width as the row length.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "frame/export.h"
#include "frame/fpenv.h"
#include "simd/simd.h"
#include "wyq/wyqsignal.h"
#include "wyq/wyqvision.h"

WYQ_DECLARE_ENTRY(wyqsZero_8u)

static_assert(sizeof(FGMMModel) == 44, "the model record is 44 bytes on both word sizes");
static_assert(sizeof(FGMMState) <= 96, "the header fits its 96 bytes");
static_assert(offsetof(FGMMState, historyLength) == (sizeof(void*) == 4 ? 20 : 40) &&
                  offsetof(FGMMState, maxNGauss) == (sizeof(void*) == 4 ? 64 : 84) &&
                  offsetof(FGMMState, roiWidth) == (sizeof(void*) == 4 ? 68 : 88),
              "ia32 offsets to the byte; x86-64 the natural layout");

WYQ_NS_BEGIN
namespace fgmm {
namespace {

constexpr int64_t kHeaderBytes = 96;

inline int64_t r32(int64_t v) { return (v + 31) & ~int64_t{31}; }

int64_t stateBytes(int64_t w, int64_t h, int64_t n) {
  return r32(12 * w * n) + r32(w * h) + r32(12 * w * h * n) + r32(8 * w * h * n) + 384;
}

inline FGMMState* header(FGMMState* block) {
  return reinterpret_cast<FGMMState*>((reinterpret_cast<uintptr_t>(block) + 31) & ~uintptr_t{31});
}

inline bool tooLarge(Size2D roi, const FGMMState* s) { return roi.width > s->roiWidth || roi.height > s->roiHeight; }

void copyModel(FGMMState* s, const FGMMModel* m) {
  s->historyLength = m->historyLength;
  s->initialVariance = m->initialVariance;
  s->minVariance = m->minVariance;
  s->maxVariance = m->maxVariance;
  s->backgroundThreshold = m->backgroundThreshold;
  s->backgroundWeight = m->backgroundWeight;
  s->matchThreshold = m->matchThreshold;
  s->complexityPrior = m->complexityPrior;
  s->shadowValue = m->shadowValue;
  s->shadowDetect = m->shadowDetect;
  s->shadowRatio = m->shadowRatio;
}

// The components of one pixel: means (3 floats each) and (weight, variance) pairs.
struct Mixture {
  float* m;
  float* wv;
  void swap(int32_t a, int32_t b) const {
    for (int k = 0; k < 3; ++k) {
      const float t = m[3 * a + k];
      m[3 * a + k] = m[3 * b + k];
      m[3 * b + k] = t;
    }
    for (int k = 0; k < 2; ++k) {
      const float t = wv[2 * a + k];
      wv[2 * a + k] = wv[2 * b + k];
      wv[2 * b + k] = t;
    }
  }
  // Moves component j toward the front while the weight stored before it is at most w; returns its place.
  int32_t rise(int32_t j, float w) const {
    while (j > 0 && wv[2 * (j - 1)] <= w) {
      swap(j - 1, j);
      --j;
    }
    return j;
  }
};

struct Rates {
  float alpha, prune, keep;
};

// Divides the first c weights by total; from eight weights on, the first multiple of eight are multiplied
// by the reciprocal estimate refined by one Newton step (2r - total·r²) and the rest divided.
void normalise(float* wv, int32_t c, float total) {
  int32_t j = 0;
  if (c >= 8) {
    const float r0 = simd::rcpEstimate(total);
    const float r = (r0 + r0) - total * (r0 * r0);
    for (; j < (c & ~7); ++j) wv[2 * j] = wv[2 * j] * r;
  }
  for (; j < c; ++j) wv[2 * j] = wv[2 * j] / total;
}

uint8_t updatePixel(const FGMMState& s, const Rates& rt, const float* x, const Mixture& mx, uint8_t* count) {
  // A count above the stride (componentCount lowered between frames) is read as a full mixture, so no
  // component is ever addressed beyond the pixel's componentCount slots.
  const int32_t n = *count < s.componentCount ? *count : s.componentCount;
  bool bg = false, fitted = false;
  float total = 0.0f;
  int32_t c = n;
  for (int32_t j = 0; j < c; ++j) {
    float w = mx.wv[2 * j] * rt.keep + rt.prune;
    int32_t at = j;
    if (!fitted) {
      float* m = mx.m + 3 * j;
      const float d0 = m[0] - x[0], d1 = m[1] - x[1], d2 = m[2] - x[2];
      const float dist2 = (d0 * d0 + d1 * d1) + d2 * d2;
      float v = mx.wv[2 * j + 1];
      if (total < s.backgroundWeight && dist2 < s.backgroundThreshold * v) bg = true;
      if (dist2 < s.matchThreshold * v) {
        fitted = true;
        w = w + rt.alpha;
        // A weight of 0 (a learning rate of 0 on a component created with weight 0) moves nothing.
        const float k = w == 0.0f ? 0.0f : rt.alpha / w;
        m[0] = m[0] - d0 * k;
        m[1] = m[1] - d1 * k;
        m[2] = m[2] - d2 * k;
        v = v + (dist2 - v) * k;
        v = v < s.minVariance ? s.minVariance : v;
        v = v > s.maxVariance ? s.maxVariance : v;
        mx.wv[2 * j + 1] = v;
        at = mx.rise(j, w);
      }
    }
    if (w < -rt.prune) {
      w = 0.0f;
      --c;
    }
    mx.wv[2 * at] = w;
    total = total + w;
  }
  if (c > 0) normalise(mx.wv, c, total);

  int32_t stored = n;
  if (!fitted) {
    int32_t j;
    if (n == s.componentCount) {
      j = n - 1;
    } else {
      j = n;
      stored = n + 1;
    }
    float w = 1.0f;
    if (stored != 1) {
      w = rt.alpha;
      for (int32_t k = 0; k < stored - 1; ++k) mx.wv[2 * k] = mx.wv[2 * k] * rt.keep;
    }
    mx.m[3 * j] = x[0];
    mx.m[3 * j + 1] = x[1];
    mx.m[3 * j + 2] = x[2];
    mx.wv[2 * j] = w;
    mx.wv[2 * j + 1] = s.initialVariance;
    mx.rise(j, rt.alpha);
  }
  *count = static_cast<uint8_t>(stored);

  if (bg) return 0;
  if (!s.shadowDetect || stored < 1) return 255;
  float sum = 0.0f;
  for (int32_t j = 0; j < stored; ++j) {
    const float* m = mx.m + 3 * j;
    const float num = (x[0] * m[0] + x[1] * m[1]) + x[2] * m[2];
    const float den = (m[0] * m[0] + m[1] * m[1]) + m[2] * m[2];
    if (den == 0.0f) break;
    if (num <= den && num >= s.shadowRatio * den) {
      const float a = num / den;
      const float e0 = a * m[0] - x[0], e1 = a * m[1] - x[1], e2 = a * m[2] - x[2];
      if ((e0 * e0 + e1 * e1) + e2 * e2 < ((s.backgroundThreshold * mx.wv[2 * j + 1]) * a) * a) return s.shadowValue;
    }
    sum = sum + mx.wv[2 * j];
    if (sum > s.backgroundWeight) break;
  }
  return 255;
}

// Round to nearest, ties to even, of a value already clamped to [0, 255].
inline uint8_t roundEven(float v) {
  const int32_t t = static_cast<int32_t>(v);
  const float f = v - static_cast<float>(t);
  return static_cast<uint8_t>(f > 0.5f || (f == 0.5f && (t & 1)) ? t + 1 : t);
}

}  // namespace
}  // namespace fgmm
WYQ_NS_END

using namespace wyq::WYQ_CODE;
using namespace wyq::WYQ_CODE::fgmm;

extern "C" StatusCode WYQ_FN(wyqiFGMMGetBufferSize_8u_C3R)(Size2D roiSize, int32_t maxNGauss, int32_t* pStateSize) {
  if (!pStateSize) return ErrNullPointer;
  if (roiSize.width < 1 || roiSize.height < 1) return ErrSize;
  if (maxNGauss < 1) return ErrBadArgument;
  const int64_t bytes = stateBytes(roiSize.width, roiSize.height, maxNGauss);
  if (bytes > INT32_MAX) return ErrSizeOverflow;
  *pStateSize = static_cast<int32_t>(bytes);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiFGMMGetBufferSize_8u_C3R);

extern "C" StatusCode WYQ_FN(wyqiFGMMInit_8u_C3R)(Size2D roiSize, int32_t maxNGauss, const FGMMModel* pModel,
                                                  FGMMState* pState) {
  if (!pModel || !pState) return ErrNullPointer;
  if (roiSize.width < 1 || roiSize.height < 1) return ErrSize;
  if (maxNGauss < 1 || pModel->historyLength == 0) return ErrBadArgument;
  const int64_t W = roiSize.width, H = roiSize.height, N = maxNGauss;
  const int64_t bytes = stateBytes(W, H, N);
  if (bytes > INT32_MAX) return ErrSizeOverflow;
  WYQ_FN(wyqsZero_8u)(reinterpret_cast<uint8_t*>(pState), static_cast<int32_t>(bytes));
  FGMMState* s = header(pState);
  uint8_t* base = reinterpret_cast<uint8_t*>(s);
  s->rowBuffer = reinterpret_cast<float*>(base + kHeaderBytes);
  s->means = reinterpret_cast<float*>(base + kHeaderBytes + r32(12 * W * N));
  s->weightsVariances = reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(s->means) + r32(12 * W * H * N));
  s->usedCounts = reinterpret_cast<uint8_t*>(s->weightsVariances) + r32(8 * W * H * N);
  copyModel(s, pModel);
  s->componentCount = maxNGauss;
  s->maxNGauss = maxNGauss;
  s->frameCount = 0;
  s->roiWidth = roiSize.width;
  s->roiHeight = roiSize.height;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiFGMMInit_8u_C3R);

extern "C" StatusCode WYQ_FN(wyqiFGMMForeground_8u_C3R)(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
                                                        Size2D roiSize, FGMMState* pState, const FGMMModel* pModel,
                                                        Wyq64f learningRate) {
  if (!pSrc || !pDst || !pState) return ErrNullPointer;
  if (srcStep < 1 || dstStep < 1) return ErrStep;
  if (roiSize.width < 1 || roiSize.height < 1) return ErrSize;
  FGMMState* s = header(pState);
  if (tooLarge(roiSize, s)) return ErrSize;
  if (pModel) {
    if (static_cast<uint32_t>(pModel->componentCount) > static_cast<uint32_t>(s->maxNGauss)) return ErrBadArgument;
    // componentCount 0 would create components before the pixel's arrays, historyLength 0 divide by zero.
    if (pModel->componentCount == 0 || pModel->historyLength == 0) return ErrBadArgument;
    copyModel(s, pModel);
    s->componentCount = pModel->componentCount;
  }
  const FpEnvGuard nearest = FpEnvGuard::rounding(0u);
  s->frameCount += 1;
  double rate;
  if (learningRate >= 0.0 && s->frameCount > 1) {
    rate = learningRate;
  } else {
    const uint32_t twice = 2u * s->frameCount, hist = static_cast<uint32_t>(s->historyLength);
    rate = 1.0 / static_cast<double>(twice < hist ? twice : hist);
  }
  Rates rt;
  rt.alpha = static_cast<float>(rate);
  rt.prune = static_cast<float>(-rate * static_cast<double>(s->complexityPrior));
  rt.keep = 1.0f - rt.alpha;

  const int32_t W = roiSize.width, cc = s->componentCount;
  float* row = s->rowBuffer;
  for (int32_t y = 0; y < roiSize.height; ++y) {
    const uint8_t* src = pSrc + static_cast<intptr_t>(y) * srcStep;
    uint8_t* dst = pDst + static_cast<intptr_t>(y) * dstStep;
    for (int32_t i = 0; i < 3 * W; ++i) row[i] = static_cast<float>(src[i]);
    for (int32_t x = 0; x < W; ++x) {
      const intptr_t idx = static_cast<intptr_t>(y) * W + x;
      const Mixture mx{s->means + 3 * idx * cc, s->weightsVariances + 2 * idx * cc};
      dst[x] = updatePixel(*s, rt, row + 3 * x, mx, s->usedCounts + idx);
    }
  }
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiFGMMForeground_8u_C3R);

extern "C" StatusCode WYQ_FN(wyqiFGMMBackground_8u_C3R)(Wyq8u* pDst, int32_t dstStep, Size2D roiSize, FGMMState* pState) {
  if (!pDst || !pState) return ErrNullPointer;
  if (dstStep < 1) return ErrStep;
  if (roiSize.width < 1 || roiSize.height < 1) return ErrSize;
  const FGMMState* s = header(pState);
  if (tooLarge(roiSize, s)) return ErrSize;
  const FpEnvGuard nearest = FpEnvGuard::rounding(0u);
  const int32_t W = roiSize.width, cc = s->componentCount;
  for (int32_t y = 0; y < roiSize.height; ++y) {
    uint8_t* dst = pDst + static_cast<intptr_t>(y) * dstStep;
    for (int32_t x = 0; x < W; ++x) {
      const intptr_t idx = static_cast<intptr_t>(y) * W + x;
      const float* m = s->means + 3 * idx * cc;
      const float* wv = s->weightsVariances + 2 * idx * cc;
      const int32_t n = s->usedCounts[idx] < cc ? s->usedCounts[idx] : cc;
      float ws = 0.0f, sum[3] = {0.0f, 0.0f, 0.0f};
      for (int32_t j = 0; j < n; ++j) {
        const float w = wv[2 * j];
        ws = ws + w;
        for (int k = 0; k < 3; ++k) sum[k] = sum[k] + m[3 * j + k] * w;
        if (ws > s->backgroundWeight) break;
      }
      // No components, or components whose weights sum to 0 (a learning rate of 0): black.
      if (n == 0 || ws == 0.0f) {
        dst[3 * x] = dst[3 * x + 1] = dst[3 * x + 2] = 0;
        continue;
      }
      const float inv = 1.0f / ws;
      for (int k = 0; k < 3; ++k) {
        float v = sum[k] * inv;
        v = v > 255.0f ? 255.0f : v;
        v = v >= 0.0f ? v : 0.0f;  // NaN to 0 as well
        dst[3 * x + k] = roundEven(v);
      }
    }
  }
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiFGMMBackground_8u_C3R);
