// What the cubic and Lanczos tests share: specs built through the exported initialisations, the weight
// tables they hold, and the reference tile written from the definitions: K taps per axis around the
// centre index, a tap beyond a side that is not in memory taken from the edge pixel, the spec's weights,
// the ruled orders of addition, and the conversion in the current rounding mode after saturation by value.
#ifndef WYQ_TESTS_IMAGE_RESIZE_CUBIC_REF_H
#define WYQ_TESTS_IMAGE_RESIZE_CUBIC_REF_H

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "image/resize/resize_ref.h"
#include "wyq/wyqimage.h"

namespace wyq::test::resize {

// How a spec is built.
enum class Kind { Cubic, CubicFast, Lanczos2, Lanczos3, Lanczos2Fast, Lanczos3Fast };
inline bool isFast(Kind k) { return k == Kind::CubicFast || k == Kind::Lanczos2Fast || k == Kind::Lanczos3Fast; }
inline int tapsOf(Kind k) { return k == Kind::Lanczos3 || k == Kind::Lanczos3Fast ? 6 : 4; }
inline bool isCubic(Kind k) { return k == Kind::Cubic || k == Kind::CubicFast; }

struct Spec {
  std::vector<uint8_t> block;
  size_t offset = 0;
  StatusCode status = ErrFailed;
  const ResizeSpec* get() const { return reinterpret_cast<const ResizeSpec*>(block.data() + offset); }
};

// A spec at `offset` bytes into its block; _L forms unless `plain`.
inline Spec makeSpec(Kind k, int sw, int sh, int dw, int dh, bool plain = false, float B = 0.0f, float C = 0.5f,
                     size_t offset = 0) {
  const Size2D_L sl{sw, sh}, dl{dw, dh};
  intptr_t size = 0, init = 0;
  const ResizeInterp interp = isCubic(k) ? ResizeCubic : ResizeLanczos;
  EXPECT_EQ(wyqiResizeGetSize_L(sl, dl, Elem8u, interp, 0, &size, &init), StatusOk);
  Spec s;
  s.block.assign(static_cast<size_t>(size) + offset, 0xEE);
  s.offset = offset;
  std::vector<uint8_t> ib(static_cast<size_t>(init));
  auto* p = reinterpret_cast<ResizeSpec*>(s.block.data() + offset);
  const Size2D sp{sw, sh}, dp{dw, dh};
  const int lobes = tapsOf(k) / 2;
  switch (k) {
    case Kind::Cubic:
      s.status = plain ? wyqiResizeCubicInit_32f(sp, dp, B, C, p, ib.data())
                       : wyqiResizeCubicInit_8u_L(sl, dl, B, C, HintNone, p, ib.data());
      break;
    case Kind::CubicFast: s.status = wyqiResizeCubicInit_8u_L(sl, dl, B, C, HintFast, p, ib.data()); break;
    case Kind::Lanczos2:
    case Kind::Lanczos3:
      s.status = plain ? wyqiResizeLanczosInit_16s(sp, dp, lobes, p, ib.data())
                       : wyqiResizeLanczosInit_L(sl, dl, Elem32f, lobes, p, ib.data());
      break;
    default: s.status = wyqiResizeLanczosInit_8u_L(sl, dl, lobes, HintFast, p, ib.data()); break;
  }
  return s;
}

// The weight tables of a spec (axis kAxisY or kAxisX).
inline const float* weights32f(const void* spec, int axis) {
  return reinterpret_cast<const float*>(address(spec, axis + axisPtr(1)));
}
inline const int16_t* weightsQ14(const void* spec, int axis) {
  return reinterpret_cast<const int16_t*>(address(spec, axis + axisPtr(3)));
}

// ---- reference arithmetic --------------------------------------------------------------------------------

inline float rowSum(const float* t, int K, int C) {
  if (K == 4) {
    if (C == 1) return (t[0] + t[1]) + (t[2] + t[3]);
    if (C == 2) return (t[0] + t[2]) + (t[1] + t[3]);
    return (t[1] + t[2]) + (t[3] + t[0]);
  }
  if (C == 1) return ((t[0] + t[4]) + (t[1] + t[5])) + (t[2] + t[3]);
  if (C == 2) return (t[4] + (t[0] + t[2])) + (t[5] + (t[1] + t[3]));
  return (t[4] + t[5]) + ((t[0] + t[1]) + (t[2] + t[3]));
}
inline float colSum(const float* t, int K) {
  if (K == 4) return (t[0] + t[1]) + (t[2] + t[3]);
  return (t[4] + t[5]) + ((t[0] + t[1]) + (t[2] + t[3]));
}
template <class T>
T fromFloat(float v) {
  if constexpr (std::is_same_v<T, float>) {
    return v;
  } else {
    const double lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
    if (std::isnan(v)) return std::numeric_limits<T>::min();
    if (v <= lo) return std::numeric_limits<T>::min();
    if (v >= hi) return std::numeric_limits<T>::max();
    return static_cast<T>(std::nearbyint(v));
  }
}

// The reference tile. `at(r, p, c)` reads source row r, pixel column p, channel c (any position the
// source block holds); dstX/dstY place the tile in the destination; `border` decides which sides clamp.
template <class T, class At>
std::vector<T> referenceTile(const void* spec, Kind k, int C, int border, int dstX, int dstY, int w, int h, At at) {
  const int K = tapsOf(k), lead = K / 2 - 1;
  const int sw = word(spec, kAxisX + SrcLen), sh = word(spec, kAxisY + SrcLen);
  const int32_t* fy = table(spec, kAxisY);
  const int32_t* fx = table(spec, kAxisX);
  const bool clampTop = (border & 0xF0) != 0xF0 && !(border & 0x10);
  const bool clampBottom = (border & 0xF0) != 0xF0 && !(border & 0x20);
  const bool clampLeft = (border & 0xF0) != 0xF0 && !(border & 0x40);
  const bool clampRight = (border & 0xF0) != 0xF0 && !(border & 0x80);
  std::vector<T> out(static_cast<size_t>(w) * h * C);
  for (int i = 0; i < h; ++i)
    for (int j = 0; j < w; ++j) {
      int rows[6], cols[6];
      for (int n = 0; n < K; ++n) {
        int r = fy[dstY + i] + n - lead, p = fx[dstX + j] + n - lead;
        if (clampTop && r < 0) r = 0;
        if (clampBottom && r > sh - 1) r = sh - 1;
        if (clampLeft && p < 0) p = 0;
        if (clampRight && p > sw - 1) p = sw - 1;
        rows[n] = r;
        cols[n] = p;
      }
      for (int c = 0; c < C; ++c) {
        T v;
        if (isFast(k)) {
          const int16_t* xw = weightsQ14(spec, kAxisX) + K * (dstX + j);
          const int16_t* yw = weightsQ14(spec, kAxisY) + K * (dstY + i);
          int16_t hs[6];
          for (int m = 0; m < K; ++m) {
            uint32_t s = 128;
            for (int n = 0; n < K; ++n) s += static_cast<uint32_t>(xw[n] * static_cast<int32_t>(at(rows[m], cols[n], c)));
            hs[m] = static_cast<int16_t>(static_cast<int32_t>(s) >> 8);
          }
          uint32_t a = 1u << 19;
          for (int m = 0; m < K; ++m) a += static_cast<uint32_t>(yw[m] * int32_t{hs[m]});
          const int32_t sa = static_cast<int32_t>(a);
          v = static_cast<T>(sa < 0 ? 0 : (sa >> 20) > 255 ? 255 : (sa >> 20));
        } else {
          const float* xw = weights32f(spec, kAxisX) + K * (dstX + j);
          const float* yw = weights32f(spec, kAxisY) + K * (dstY + i);
          float hs[6];
          for (int m = 0; m < K; ++m) {
            float t[6];
            for (int n = 0; n < K; ++n) t[n] = xw[n] * static_cast<float>(at(rows[m], cols[n], c));
            hs[m] = rowSum(t, K, C);
          }
          float t[6];
          for (int m = 0; m < K; ++m) t[m] = yw[m] * hs[m];
          v = fromFloat<T>(colSum(t, K));
        }
        out[(static_cast<size_t>(i) * w + j) * C + c] = v;
      }
    }
  return out;
}

}  // namespace wyq::test::resize

#endif
