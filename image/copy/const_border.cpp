// Constant-border copies: the source region placed into a larger destination whose every other pixel is
// the constant, and the in-place form that fills only the border around a region already inside the image.
//
// Rows from the top down: the top strip, each body row as left strip, region row and right strip, then the
// bottom strip. Strips are pixel fills (alpha-keeping for AC4), the region rows byte copies (alpha-keeping
// copies for AC4); the in-place form neither reads nor writes the region. Nothing outside the dstW x dstH
// destination is written, and no cache-bypassing stores are used.
#include "image/copy/copy.h"
#include "signal/movement/movement.h"

WYQ_NS_BEGIN
namespace image {

void constBorder(const void* src, intptr_t srcStep, void* dst, intptr_t dstStep, const BorderGeometry& g,
                 const void* value, int channels, int elemBytes, bool alphaKept) {
  const uint64_t px = static_cast<uint64_t>(channels) * static_cast<uint64_t>(elemBytes);
  const PixelFill pixel = alphaKept ? PixelFill::alphaKept(value, elemBytes) : PixelFill(value, static_cast<int>(px), true);
  auto fill = [&](uint8_t* p, uint64_t n) { pixel.run(p, n, false); };
  auto row = [&](uint64_t j) { return rowAt(static_cast<uint8_t*>(dst), dstStep, static_cast<intptr_t>(j)); };
  for (uint64_t j = 0; j < g.top; ++j) fill(row(j), g.dstW);
  const uint64_t right = g.dstW - g.left - g.srcW;
  // Borders of at most 32 bytes on both sides of a row of 32 bytes or more: one 32-byte pattern store at
  // each end of the row (the end one in the pixel's phase), then the region copied over the middle.
  const uint64_t rowBytes = g.dstW * px;
  const bool edges = src && !alphaKept && g.left * px <= 32 && right * px <= 32 && rowBytes >= 32;
  const uint8_t* tail = pixel.pattern() + (rowBytes - 32) % px;
  for (uint64_t r = 0; r < g.srcH; ++r) {
    uint8_t* d = row(g.top + r);
    if (edges) {
      __builtin_memcpy(d, pixel.pattern(), 32);
      __builtin_memcpy(d + rowBytes - 32, tail, 32);
      copyRun(rowAt(static_cast<const uint8_t*>(src), srcStep, static_cast<intptr_t>(r)), d + g.left * px,
              g.srcW * px, kNoStreaming);
      continue;
    }
    fill(d, g.left);
    if (src) {
      const auto* s = rowAt(static_cast<const uint8_t*>(src), srcStep, static_cast<intptr_t>(r));
      if (alphaKept) copyRowAC4(s, d + g.left * px, g.srcW, elemBytes);
      else copyRun(s, d + g.left * px, g.srcW * px, kNoStreaming);
    }
    fill(d + (g.left + g.srcW) * px, right);
  }
  for (uint64_t j = g.top + g.srcH; j < g.dstH; ++j) fill(row(j), g.dstW);
}

namespace {

// The size and border tests of both forms, sums taken without overflow.
inline bool geometryOk(intptr_t sw, intptr_t sh, intptr_t dw, intptr_t dh, intptr_t top, intptr_t left) {
  return sw >= 1 && sh >= 1 && dw >= 1 && dh >= 1 && top >= 0 && left >= 0 && dw - sw >= left && dh - sh >= top;
}

inline BorderGeometry geometry(intptr_t sw, intptr_t sh, intptr_t dw, intptr_t dh, intptr_t top, intptr_t left) {
  return {static_cast<uint64_t>(sw), static_cast<uint64_t>(sh), static_cast<uint64_t>(dw),
          static_cast<uint64_t>(dh), static_cast<uint64_t>(top), static_cast<uint64_t>(left)};
}

// Out of place: pointers, steps, sizes, and then (value arrays) the value.
template <int E, int N, bool Alpha>
StatusCode border(const void* src, intptr_t srcStep, intptr_t sw, intptr_t sh, void* dst, intptr_t dstStep,
                  intptr_t dw, intptr_t dh, intptr_t top, intptr_t left, const void* value) {
  if (!src || !dst) return ErrNullPointer;
  if (srcStep < 1 || dstStep < 1) return ErrStep;
  if (!geometryOk(sw, sh, dw, dh, top, left)) return ErrSize;
  if (!value) return ErrNullPointer;
  constBorder(src, srcStep, dst, dstStep, geometry(sw, sh, dw, dh, top, left), value, Alpha ? 4 : N, E, Alpha);
  return StatusOk;
}

// In place: the image pointer and the value first, then the step and the sizes. The image starts top rows
// above and left pixels before srcDst, at pointer width.
template <int E, int N, bool Alpha>
StatusCode borderInPlace(void* srcDst, intptr_t step, intptr_t sw, intptr_t sh, intptr_t dw, intptr_t dh,
                         intptr_t top, intptr_t left, const void* value) {
  if (!srcDst || !value) return ErrNullPointer;
  if (step < 1) return ErrStep;
  if (!geometryOk(sw, sh, dw, dh, top, left)) return ErrSize;
  const intptr_t px = (Alpha ? 4 : N) * E;
  uint8_t* origin = advance(rowAt(static_cast<uint8_t*>(srcDst), step, -top),
                            static_cast<intptr_t>(static_cast<uintptr_t>(0) - static_cast<uintptr_t>(left) *
                                                                                   static_cast<uintptr_t>(px)));
  constBorder(nullptr, 0, origin, step, geometry(sw, sh, dw, dh, top, left), value, Alpha ? 4 : N, E, Alpha);
  return StatusOk;
}

}  // namespace
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image;

// VALUE_DECL is the value parameter, VALUE_PTR the pointer to its elements; N channels written per border
// pixel (ALPHA: channels 0 to 2 of four).
#define WYQ_BORDER_R(T, L, N, ALPHA, VALUE_DECL, VALUE_PTR)                                                    \
  extern "C" StatusCode WYQ_FN(wyqiCopyConstBorder_##T##_##L##R)(                                             \
      const Wyq##T* src, int32_t srcStep, Size2D srcRoiSize, Wyq##T* dst, int32_t dstStep, Size2D dstRoiSize,  \
      int32_t topBorderHeight, int32_t leftBorderWidth, VALUE_DECL) {                                          \
    return border<sizeof(Wyq##T), N, ALPHA>(src, srcStep, srcRoiSize.width, srcRoiSize.height, dst, dstStep,  \
                                            dstRoiSize.width, dstRoiSize.height, topBorderHeight,              \
                                            leftBorderWidth, VALUE_PTR);                                       \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqiCopyConstBorder_##T##_##L##R);                                                       \
  extern "C" StatusCode WYQ_FN(wyqiCopyConstBorder_##T##_##L##R_L)(                                           \
      const Wyq##T* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq##T* dst, intptr_t dstStep,                 \
      Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, VALUE_DECL) {                   \
    return border<sizeof(Wyq##T), N, ALPHA>(src, srcStep, srcRoiSize.width, srcRoiSize.height, dst, dstStep,  \
                                            dstRoiSize.width, dstRoiSize.height, topBorderHeight,              \
                                            leftBorderWidth, VALUE_PTR);                                       \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqiCopyConstBorder_##T##_##L##R_L);

#define WYQ_BORDER_IR(T, L, N, ALPHA, VALUE_DECL, VALUE_PTR)                                                   \
  extern "C" StatusCode WYQ_FN(wyqiCopyConstBorder_##T##_##L##IR_L)(                                          \
      Wyq##T* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize, Size2D_L dstRoiSize, intptr_t topBorderHeight, \
      intptr_t leftBorderWidth, VALUE_DECL) {                                                                  \
    return borderInPlace<sizeof(Wyq##T), N, ALPHA>(srcDst, srcDstStep, srcRoiSize.width, srcRoiSize.height,   \
                                                   dstRoiSize.width, dstRoiSize.height, topBorderHeight,       \
                                                   leftBorderWidth, VALUE_PTR);                                \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqiCopyConstBorder_##T##_##L##IR_L);

#define WYQ_BORDER_ARRAYS_R(T)                                                \
  WYQ_BORDER_R(T, C3, 3, false, const Wyq##T value[3], value)                 \
  WYQ_BORDER_R(T, C4, 4, false, const Wyq##T value[4], value)                 \
  WYQ_BORDER_R(T, AC4, 3, true, const Wyq##T value[3], value)
#define WYQ_BORDER_ARRAYS_IR(T)                                               \
  WYQ_BORDER_IR(T, C3, 3, false, const Wyq##T value[3], value)                \
  WYQ_BORDER_IR(T, C4, 4, false, const Wyq##T value[4], value)                \
  WYQ_BORDER_IR(T, AC4, 3, true, const Wyq##T value[3], value)
#define WYQ_BORDER_ONE(T)                                                     \
  WYQ_BORDER_R(T, C1, 1, false, Wyq##T value, &value)                         \
  WYQ_BORDER_IR(T, C1, 1, false, Wyq##T value, &value)

WYQ_BORDER_ONE(8u)
WYQ_BORDER_ARRAYS_R(8u)
WYQ_BORDER_ARRAYS_IR(8u)
WYQ_BORDER_ONE(16s)
WYQ_BORDER_ARRAYS_R(16s)
WYQ_BORDER_ONE(16u)
WYQ_BORDER_ARRAYS_IR(16u)
WYQ_BORDER_ONE(32s)
WYQ_BORDER_ARRAYS_R(32s)
WYQ_BORDER_ARRAYS_IR(32s)

// The same 16 bits: 16u copies run 16s, 16s in-place fills run 16u; 32f runs 32s throughout.
#define WYQ_BORDER_FORWARD(FROM, TO, L) WYQ_IMAGE_FORWARD(wyqiCopyConstBorder_##FROM##_##L, wyqiCopyConstBorder_##TO##_##L);
WYQ_BORDER_FORWARD(16u, 16s, C3R)
WYQ_BORDER_FORWARD(16u, 16s, C4R)
WYQ_BORDER_FORWARD(16u, 16s, AC4R)
WYQ_BORDER_FORWARD(16u, 16s, C3R_L)
WYQ_BORDER_FORWARD(16u, 16s, C4R_L)
WYQ_BORDER_FORWARD(16u, 16s, AC4R_L)
WYQ_BORDER_FORWARD(16s, 16u, C3IR_L)
WYQ_BORDER_FORWARD(16s, 16u, C4IR_L)
WYQ_BORDER_FORWARD(16s, 16u, AC4IR_L)
#define WYQ_BORDER_32F(L)                  \
  WYQ_BORDER_FORWARD(32f, 32s, L##R)       \
  WYQ_BORDER_FORWARD(32f, 32s, L##R_L)     \
  WYQ_BORDER_FORWARD(32f, 32s, L##IR_L)
// A float value arrives in another register than a 32-bit integer on x86-64, so the one-channel 32f forms
// pass its bits on instead of sharing the entry.
extern "C" StatusCode WYQ_FN(wyqiCopyConstBorder_32f_C1R)(const Wyq32f* src, int32_t srcStep, Size2D srcRoiSize,
                                                          Wyq32f* dst, int32_t dstStep, Size2D dstRoiSize,
                                                          int32_t topBorderHeight, int32_t leftBorderWidth,
                                                          Wyq32f value) {
  return WYQ_FN(wyqiCopyConstBorder_32s_C1R)(reinterpret_cast<const Wyq32s*>(src), srcStep, srcRoiSize,
                                             reinterpret_cast<Wyq32s*>(dst), dstStep, dstRoiSize, topBorderHeight,
                                             leftBorderWidth, __builtin_bit_cast(Wyq32s, value));
}
WYQ_CHECK_SIGNATURE(wyqiCopyConstBorder_32f_C1R);
extern "C" StatusCode WYQ_FN(wyqiCopyConstBorder_32f_C1R_L)(const Wyq32f* src, intptr_t srcStep,
                                                            Size2D_L srcRoiSize, Wyq32f* dst, intptr_t dstStep,
                                                            Size2D_L dstRoiSize, intptr_t topBorderHeight,
                                                            intptr_t leftBorderWidth, Wyq32f value) {
  return WYQ_FN(wyqiCopyConstBorder_32s_C1R_L)(reinterpret_cast<const Wyq32s*>(src), srcStep, srcRoiSize,
                                               reinterpret_cast<Wyq32s*>(dst), dstStep, dstRoiSize,
                                               topBorderHeight, leftBorderWidth, __builtin_bit_cast(Wyq32s, value));
}
WYQ_CHECK_SIGNATURE(wyqiCopyConstBorder_32f_C1R_L);
extern "C" StatusCode WYQ_FN(wyqiCopyConstBorder_32f_C1IR_L)(Wyq32f* srcDst, intptr_t srcDstStep,
                                                             Size2D_L srcRoiSize, Size2D_L dstRoiSize,
                                                             intptr_t topBorderHeight, intptr_t leftBorderWidth,
                                                             Wyq32f value) {
  return WYQ_FN(wyqiCopyConstBorder_32s_C1IR_L)(reinterpret_cast<Wyq32s*>(srcDst), srcDstStep, srcRoiSize,
                                                dstRoiSize, topBorderHeight, leftBorderWidth,
                                                __builtin_bit_cast(Wyq32s, value));
}
WYQ_CHECK_SIGNATURE(wyqiCopyConstBorder_32f_C1IR_L);
WYQ_BORDER_32F(C3)
WYQ_BORDER_32F(C4)
WYQ_BORDER_32F(AC4)
