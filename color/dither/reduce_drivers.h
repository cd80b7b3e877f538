// The bit-reduction drivers, one template per dither type over the type pair, the layout code and the
// noise form, and the entry that validates and dispatches. Included by the sources that instantiate the
// entries of a few pairs each.
//
// Entry checks, in order: null pointers, width or height below 1 (ErrSize), noise above 100 as unsigned
// (ErrNoiseRange), levels outside 2 … 256 or 2 … 65536 (ErrLevels), then the dither type (ErrDitherType);
// the drivers that take a buffer test it for null before anything else.
//
// Row steps: the no-dithering path and the four-channel ordered paths use the byte steps; every other path
// uses element steps (byte step shifted right arithmetically by the element size).
#ifndef WYQ_COLOR_DITHER_REDUCE_DRIVERS_H
#define WYQ_COLOR_DITHER_REDUCE_DRIVERS_H

#include <string.h>

#include "color/dither/ordered_rows.h"
#include "color/dither/reduce.h"

WYQ_NS_BEGIN
namespace color {
namespace dither {

// ---- no dithering --------------------------------------------------------------------------------------

// k = trunc(m·Lm); one level up when m − k·g > h strictly (a tie stays at the lower level).
template <class P>
struct NearestLevel {
  float lm, g, h;
  int32_t maxLevel;
  explicit NearestLevel(int32_t m) : maxLevel(m) {
    lm = static_cast<float>(m);
    g = 1.0f / lm;
    h = 0.5f / lm;
  }
  template <class S>
  int32_t operator()(S s) const {
    const float m = P::norm(s);
    int32_t k;
    if (!truncSat(m * lm, k) || k < 0) return 0;
    if (k >= maxLevel) return maxLevel;
    const float L = static_cast<float>(k) * g;
    return m - L > h ? k + 1 : k;
  }
};

template <class S, class D>
void reduceNone(const S* src, intptr_t ss, D* dst, intptr_t ds, Size2D roi, int32_t maxLevel, int code) {
  using P = Pair<S, D>;
  const NearestLevel<P> level(maxLevel);
  const LevelOut<D> out(maxLevel);
  const int ch = channelsOf(code), stride = strideOf(code);
  if constexpr (sizeof(S) == 1) {
    // An 8-bit source has 256 values: their outputs once, then one lookup per value.
    D lut[256];
    for (int v = 0; v < 256; ++v) lut[v] = out(level(static_cast<S>(v)));
    for (int32_t y = 0; y < roi.height; ++y, src = advance(src, ss), dst = advance(dst, ds)) {
      if (ch == stride) {
        const intptr_t n = roi.width * ch;
        for (intptr_t i = 0; i < n; ++i) stE(dst, i, lut[ldE(src, i)]);
      } else {
        for (intptr_t x = 0; x < roi.width; ++x)
          for (int c = 0; c < ch; ++c) stE(dst, x * stride + c, lut[ldE(src, x * stride + c)]);
      }
    }
    return;
  }
  for (int32_t y = 0; y < roi.height; ++y, src = advance(src, ss), dst = advance(dst, ds))
    for (intptr_t x = 0; x < roi.width; ++x)
      for (int c = 0; c < ch; ++c) stE(dst, x * stride + c, out(level(ldE(src, x * stride + c))));
}

// ---- ordered dithering ---------------------------------------------------------------------------------

// The 4×4 matrix: nearest floats to index / 15, row-major.
inline float bayerEntry(int r, int c) {
  static constexpr uint8_t kIndex[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return static_cast<float>(kIndex[r][c]) / 15.0f;
}

// Noise: t = (n + M[y & 3][x & 3])·step with the pixel's draw n; without: t = M·step (the scaled table).
template <class S, class D, bool Noise>
void reduceBayer(const S* src, intptr_t ss, D* dst, intptr_t ds, Size2D roi, int32_t maxLevel, int code,
                 const NoiseDraw& draw) {
  using P = Pair<S, D>;
  const Steps<P> st(maxLevel);
  const LevelOut<D> out(maxLevel);
  float scaled[4][4];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) scaled[r][c] = bayerEntry(r, c) * st.step;
  const int ch = channelsOf(code), stride = strideOf(code);
  if constexpr (!Noise && std::is_same_v<S, Wyq8u> && std::is_same_v<D, Wyq8u>) {
    if (code == 1) {
      for (int32_t y = 0; y < roi.height; ++y, src = advance(src, ss), dst = advance(dst, ds))
        orderedRow8u<true>(src, dst, roi.width, scaled[y & 3], st, maxLevel, out);
      return;
    }
  }
  for (int32_t y = 0; y < roi.height; ++y, src = advance(src, ss), dst = advance(dst, ds))
    for (intptr_t x = 0; x < roi.width; ++x) {
      float t;
      if constexpr (Noise) t = (draw.at(x, 2 * y) + bayerEntry(y & 3, x & 3)) * st.step;
      else t = scaled[y & 3][x & 3];
      for (int c = 0; c < ch; ++c) {
        const float v = P::work(ldE(src, x * stride + c));
        stE(dst, x * stride + c, out(orderedLevel(v, t, st, maxLevel)));
      }
    }
}

// ---- error diffusion -----------------------------------------------------------------------------------

// float(k) for k = trunc(q), q the level quotient of a corrected value in bottom … top: −0 ≤ q < 65536, so
// k is exact in a float. The 64-bit SSE4.1 builds truncate in the float register (ROUNDSS toward zero,
// whatever the rounding mode, then the sign cleared so that a q of −0 gives +0 as the conversion does)
// rather than converting k back, which takes the round trip through an integer register off the carried
// error's chain; k itself is converted beside it, raising the same flags as before.
inline float levelIndexOf(float q, int32_t k) {
#if defined(__SSE4_1__) && defined(__x86_64__)
  (void)k;
  return __builtin_fabsf(__builtin_truncf(q));
#else
  (void)q;
  return static_cast<float>(k);
#endif
}

// One corrected value v: at or above top the maximum, below bottom (or NaN) the minimum, both with zero
// error; else the level at or below v, up one when t < v − L strictly, the error v − L from the
// single-precision level.
template <class P, class D>
inline D diffuseOne(float v, float t, float top, float bottom, const Steps<P>& st, const LevelOut<D>& out,
                    float& err) {
  if (v >= top) {
    err = 0.0f;
    return out.top();
  }
  if (!(v >= bottom)) {
    err = 0.0f;
    return out.bottom();
  }
  const float q = v * st.inv;
  int32_t k = static_cast<int32_t>(q);
  float L = levelIndexOf(q, k) * st.step;
  if (t < v - L) {
    L = L + st.step;
    ++k;
  }
  err = v - L;
  return out(k);
}

template <class P>
inline float diffusionTop() {
  return P::kFloatSrc ? 1.0f : P::kRange;
}

// Floyd-Steinberg: two rows of width + 2 errors (guards at −1 and width), zeroed at the start of every
// channel so that each channel is dithered as its own plane.
template <class S, class D, bool Noise>
void reduceFS(const S* src, intptr_t ss, D* dst, intptr_t ds, Size2D roi, int32_t maxLevel, int code, float* block,
              const NoiseDraw& draw) {
  using P = Pair<S, D>;
  const Steps<P> st(maxLevel);
  const LevelOut<D> out(maxLevel);
  const float top = diffusionTop<P>();
  const float bottom = P::kFloatSrc ? 1.1920929e-7f : 0.0f;
  const intptr_t w = roi.width;
  const int ch = channelsOf(code), stride = strideOf(code);
  for (int c = 0; c < ch; ++c) {
    memset(block, 0, static_cast<size_t>(2 * w + 4) * sizeof(float));
    float* prev = block + 1;
    float* cur = block + w + 3;
    const S* s = src;
    D* d = dst;
    for (int32_t y = 0; y < roi.height; ++y, s = advance(s, ss), d = advance(d, ds)) {
      // The errors of the three pixels above and of the one to the left ride in registers, so the
      // carried error never waits on a store to the row and its reload (the byte stores of the output
      // may alias the rows as far as the compiler knows).
      float upLeft = prev[-1], up = prev[0], left = cur[-1];
      for (intptr_t x = 0; x < w; ++x) {
        const float upRight = prev[x + 1];
        float g;
        if constexpr (P::kOrderB) g = ((3.0f * upRight + 5.0f * up) + upLeft) + 7.0f * left;
        else g = ((3.0f * upRight + upLeft) + 5.0f * up) + 7.0f * left;
        const float v = P::work(ldE(s, x * stride + c)) + g * 0.0625f;
        float t;
        if constexpr (Noise) t = draw.at(x, 2 * y);
        else t = 0.5f * st.step;
        float e;
        stE(d, x * stride + c, diffuseOne(v, t, top, bottom, st, out, e));
        cur[x] = e;
        left = e;
        upLeft = up;
        up = upRight;
      }
      float* tmp = prev;
      prev = cur;
      cur = tmp;
    }
  }
}

// Jarvis-Judice-Ninke (2) and Stucki (3): three rows of width + 4 errors (guards at −2, −1, width,
// width + 1), zeroed at the start of every channel; the pull-form weights over the rows two above, one
// above and the current one, summed in the fixed order of the kernel. The kernel is a template argument
// so that its weights are constants.
template <class S, class D, bool Noise, bool Stucki>
void reduceJJN(const S* src, intptr_t ss, D* dst, intptr_t ds, Size2D roi, int32_t maxLevel, int code, float* block,
               const NoiseDraw& draw) {
  using P = Pair<S, D>;
  static constexpr float kJ[3][5] = {{1, 3, 5, 3, 1}, {3, 5, 7, 5, 3}, {5, 7, 0, 0, 0}};
  static constexpr float kS[3][5] = {{1, 2, 4, 2, 1}, {2, 4, 8, 4, 2}, {4, 8, 0, 0, 0}};
  constexpr const float(&wt)[3][5] = Stucki ? kS : kJ;
  static_assert(wt[0][4] == 1.0f, "the far upper-right weight is applied as an add");
  constexpr float r = Stucki ? 0.023809524f : 0.020833334f;
  const Steps<P> st(maxLevel);
  const LevelOut<D> out(maxLevel);
  const float top = diffusionTop<P>();
  const intptr_t w = roi.width;
  const int ch = channelsOf(code), stride = strideOf(code);
  for (int c = 0; c < ch; ++c) {
    memset(block, 0, static_cast<size_t>(3 * w + 12) * sizeof(float));
    float* ea = block + 2;
    float* eb = block + w + 6;
    float* ec = block + 2 * w + 10;
    const S* s = src;
    D* d = dst;
    for (int32_t y = 0; y < roi.height; ++y, s = advance(s, ss), d = advance(d, ds)) {
      // A window of five errors from each row above and the two to the left ride in registers, so the
      // carried error never waits on a store to the row and its reload (the output stores may alias the
      // rows as far as the compiler knows). Same operations, same order as the pull form above.
      float a0 = ea[-2], a1 = ea[-1], a2 = ea[0], a3 = ea[1];
      float b0 = eb[-2], b1 = eb[-1], b2 = eb[0], b3 = eb[1];
      float c0 = ec[-2], c1 = ec[-1];
      for (intptr_t x = 0; x < w; ++x) {
        const float a4 = ea[x + 2], b4 = eb[x + 2];
        float L0 = wt[0][0] * a0 + wt[1][0] * b0;
        float L1 = wt[0][1] * a1 + wt[1][1] * b1;
        const float L2 = wt[0][2] * a2 + wt[1][2] * b2;
        const float L3 = wt[0][3] * a3 + wt[1][3] * b3;
        L0 = wt[2][0] * c0 + L0;
        L1 = wt[2][1] * c1 + L1;
        float sum = (L1 + L3) + (L0 + L2);
        sum = sum + a4;
        sum = sum + wt[1][4] * b4;
        const float v = P::work(ldE(s, x * stride + c)) + sum * r;
        float t;
        if constexpr (Noise) t = draw.at(x, 2 * y);
        else t = 0.5f * st.step;
        float e;
        stE(d, x * stride + c, diffuseOne(v, t, top, 0.0f, st, out, e));
        ec[x] = e;
        c0 = c1;
        c1 = e;
        a0 = a1, a1 = a2, a2 = a3, a3 = a4;
        b0 = b1, b1 = b2, b2 = b3, b3 = b4;
      }
      float* tmp = ea;
      ea = eb;
      eb = ec;
      ec = tmp;
    }
  }
}

// ---- entry ---------------------------------------------------------------------------------------------

template <class S, class D>
StatusCode reduceBits(const S* src, int32_t srcStep, D* dst, int32_t dstStep, Size2D roi, int32_t noise,
                      int32_t type, int32_t levels, uint8_t* buffer, int code) {
  using P = Pair<S, D>;
  if (!src || !dst) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (static_cast<uint32_t>(noise) > 100u) return ErrNoiseRange;
  if (static_cast<uint32_t>(levels - 2) > (sizeof(D) == 1 ? 254u : 65534u)) return ErrLevels;
  const int32_t maxLevel = levels - 1;
  const intptr_t ssE = rowBytes<S>(srcStep, true), dsE = rowBytes<D>(dstStep, true);
  if (type == DitherNone) {
    reduceNone(src, intptr_t(srcStep), dst, intptr_t(dstStep), roi, maxLevel, code);
    return StatusOk;
  }
  if (type < DitherFS || type > DitherBayer) return ErrDitherType;
  if (type == DitherBayer && noise == 0) {
    const bool bytes = code == 5;
    reduceBayer<S, D, false>(src, bytes ? srcStep : ssE, dst, bytes ? dstStep : dsE, roi, maxLevel, code, {});
    return StatusOk;
  }
  if (!buffer) return ErrNullPointer;
  uint8_t* a = alignBuffer(buffer);
  NoiseDraw draw{reinterpret_cast<const float*>(a), reinterpret_cast<const uint16_t*>(a + 4096)};
  if (noise != 0) {
    if (type == DitherBayer) {
      const float n = static_cast<float>(noise);
      buildNoiseTables(a, -n / 100.0f, n / 100.0f);
    } else {
      const float step = Steps<P>(maxLevel).step;
      buildNoiseTables(a, static_cast<float>(50 - noise) * step / 100.0f, static_cast<float>(50 + noise) * step / 100.0f);
    }
  }
  float* rows = reinterpret_cast<float*>(a + (noise != 0 ? kNoiseRowsOffset : 0));
  switch (type) {
    case DitherBayer: {
      const bool bytes = code == 5;
      reduceBayer<S, D, true>(src, bytes ? srcStep : ssE, dst, bytes ? dstStep : dsE, roi, maxLevel, code, draw);
      break;
    }
    case DitherFS:
      if (noise) reduceFS<S, D, true>(src, ssE, dst, dsE, roi, maxLevel, code, rows, draw);
      else reduceFS<S, D, false>(src, ssE, dst, dsE, roi, maxLevel, code, rows, draw);
      break;
    default:
      if (type == DitherStucki) {
        if (noise) reduceJJN<S, D, true, true>(src, ssE, dst, dsE, roi, maxLevel, code, rows, draw);
        else reduceJJN<S, D, false, true>(src, ssE, dst, dsE, roi, maxLevel, code, rows, draw);
      } else {
        if (noise) reduceJJN<S, D, true, false>(src, ssE, dst, dsE, roi, maxLevel, code, rows, draw);
        else reduceJJN<S, D, false, false>(src, ssE, dst, dsE, roi, maxLevel, code, rows, draw);
      }
      break;
  }
  return StatusOk;
}

}  // namespace dither
}  // namespace color
WYQ_NS_END

// The four layouts of one pair, at file scope after `using namespace wyq::WYQ_CODE::color::dither;`.
#define WYQ_REDUCE_BITS_ONE(PAIR, S, D, LAYOUT, CODE)                                                        \
  extern "C" StatusCode WYQ_FN(wyqiReduceBits_##PAIR##_##LAYOUT)(const S* s, int32_t ss, D* d, int32_t ds,   \
                                                                  Size2D roi, int32_t noise, int32_t type,  \
                                                                  int32_t levels, Wyq8u* buffer) {          \
    return reduceBits(s, ss, d, ds, roi, noise, type, levels, buffer, CODE);                                \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(wyqiReduceBits_##PAIR##_##LAYOUT);
#define WYQ_REDUCE_BITS_PAIR(PAIR, S, D)        \
  WYQ_REDUCE_BITS_ONE(PAIR, S, D, C1R, 1)       \
  WYQ_REDUCE_BITS_ONE(PAIR, S, D, C3R, 3)       \
  WYQ_REDUCE_BITS_ONE(PAIR, S, D, AC4R, 4)      \
  WYQ_REDUCE_BITS_ONE(PAIR, S, D, C4R, 5)

#endif
