// The passes of separable resizes: row kernels filter one source row into a work row through per-pixel
// tap offsets (elements from the row's start) and weights or fractions; column kernels blend two (linear),
// four (cubic) or six (Lanczos-3) work rows into a destination row; super-sampling rows sum a band of rows. Three forms: planes (one element
// per pixel), pixels of three or four elements carrying three channels (the fourth neither carried nor
// written), and four channels.
//
// Linear: 14-bit fixed point, weight pairs (w0, w1) per pixel with w0 + w1 = 16384. 8-bit work rows hold
// the value times 64, rows (s0·w0 + s1·w1 + 128) >> 8 saturated to int16, columns (r1·(16384 − w) + r2·w +
// 2^19) >> 20 saturated to 0 … 255; 16-bit rows and columns (… + 8192) >> 14, the low 16 bits kept.
// Cubic: the Newton form through the taps at −1, 0, 1, 2 in single precision; columns round by
// floor(v + 0.5000001) and saturate. Cubic plane rows and every cubic column write whole groups of four
// values: ⌈count / 4⌉·4, at least four (tables and work rows are read as far).
#ifndef WYQ_IMAGE_REMAP_PLANE_KERNELS_H
#define WYQ_IMAGE_REMAP_PLANE_KERNELS_H

#include <stdint.h>

#include "frame/export.h"

WYQ_NS_BEGIN
namespace image {
namespace remap {

void ownpi_CoefLinear8pl(const uint8_t* src, int32_t count, const int32_t* index, const int16_t* weights, int16_t* work);
void ownpi_RowLinear8pl(const uint8_t* src, int32_t count, const int32_t* index, const int16_t* weights, int16_t* work);
void ownpi_CoefLinear8px(const uint8_t* src, int32_t count, int32_t channels, const int32_t* index,
                         const int16_t* weights, int16_t* work);
void ownpi_RowLinear8px(const uint8_t* src, int32_t count, int32_t channels, const int32_t* index,
                        const int16_t* weights, int16_t* work);
void ownpi_CoefLinear8px4(const uint8_t* src, int32_t count, const int32_t* index, const int16_t* weights, int16_t* work);
void ownpi_RowLinear8px4(const uint8_t* src, int32_t count, const int32_t* index, const int16_t* weights, int16_t* work);
void ownpi_CoefLinear16pl(const uint16_t* src, int32_t count, const int32_t* index, const uint16_t* weights,
                          uint16_t* work);
void ownpi_CoefLinear16px4(const uint16_t* src, int32_t count, const int32_t* index, const uint16_t* weights,
                           uint16_t* work);
void ownpi_CoefLinear16Spl(const int16_t* src, int32_t count, const int32_t* index, const int16_t* weights,
                           int16_t* work);
void ownpi_CoefLinear16Spx(const int16_t* src, int32_t count, int32_t channels, const int32_t* index,
                           const int16_t* weights, int16_t* work);
void ownpi_CoefLinear16Spx4(const int16_t* src, int32_t count, const int32_t* index, const int16_t* weights,
                            int16_t* work);

void ownpi_SummLinear8pl(uint8_t* dst, int32_t count, uint32_t w, const int16_t* r1, const int16_t* r2);
void ownpi_ColLinear8pl(uint8_t* dst, int32_t count, uint32_t w, const int16_t* r1, const int16_t* r2);
void ownpi_SummLinear8px(uint8_t* dst, int32_t count, uint32_t w, const int16_t* r1, const int16_t* r2);
void ownpi_ColLinear8px(uint8_t* dst, int32_t count, uint32_t w, const int16_t* r1, const int16_t* r2);
void ownpi_SummLinear16pl(uint16_t* dst, int32_t count, uint32_t w, const uint16_t* r1, const uint16_t* r2);
void ownpi_SummLinear16px(uint16_t* dst, int32_t count, uint32_t w, const uint16_t* r1, const uint16_t* r2);
void ownpi_SummLinear16Spl(int16_t* dst, int32_t count, uint32_t w, const int16_t* r1, const int16_t* r2);
void ownpi_SummLinear16Spx(int16_t* dst, int32_t count, uint32_t w, const int16_t* r1, const int16_t* r2);

void ownpi_CoefCubic8pl_opt(const uint8_t* src, int32_t count, const int32_t* index, const float* t, float* work);
void ownpi_CoefCubic8px(const uint8_t* src, int32_t count, int32_t channels, const int32_t* index, const float* t,
                        float* work);
void ownpi_CoefCubic8px4(const uint8_t* src, int32_t count, const int32_t* index, const float* t, float* work);
void ownpi_CoefCubic16pl_opt(const uint16_t* src, int32_t count, const int32_t* index, const float* t, float* work);
void ownpi_CoefCubic16px(const uint16_t* src, int32_t count, int32_t channels, const int32_t* index, const float* t,
                         float* work);
void ownpi_CoefCubic16px4(const uint16_t* src, int32_t count, const int32_t* index, const float* t, float* work);
void ownpi_CoefCubic32px(const float* src, int32_t count, int32_t channels, const int32_t* index, const float* t,
                         float* work);
void ownpi_CoefCubic32px4(const float* src, int32_t count, const int32_t* index, const float* t, float* work);

void ownpi_SummCubic8pl_opt(uint8_t* dst, int32_t count, float t, const float* r1, const float* r2, const float* r3,
                            const float* r4);
void ownpi_SummCubic8px_opt(uint8_t* dst, int32_t count, float t, const float* r1, const float* r2, const float* r3,
                            const float* r4);
void ownpi_SummCubic16pl_opt(uint16_t* dst, int32_t count, float t, const float* r1, const float* r2,
                             const float* r3, const float* r4);
void ownpi_SummCubic16px_opt(uint16_t* dst, int32_t count, float t, const float* r1, const float* r2,
                             const float* r3, const float* r4);

// Super-sampling rows: a band of `rows` source rows `step` bytes apart summed element by element (32-bit
// integers, or single precision row by row for 32f). Pixel form: elements 0 … 2 of pixels of 4 elements
// (channels 4) or 3 (any other value); with four-element pixels the sums keep the four-slot stride and the
// fourth slot is left alone.
void ownpi_RowSuper8pl(const uint8_t* src, int32_t step, int32_t count, int32_t rows, int32_t* acc);
void ownpi_RowSuper16pl(const uint16_t* src, int32_t step, int32_t count, int32_t rows, int32_t* acc);
void ownpi_RowSuper16Spl(const int16_t* src, int32_t step, int32_t count, int32_t rows, int32_t* acc);
void ownpi_RowSuper32pl(const float* src, int32_t step, int32_t count, int32_t rows, float* acc);
void ownpi_RowSuper8px(const uint8_t* src, int32_t step, int32_t count, int32_t rows, int32_t* acc, int32_t channels);
void ownpi_RowSuper16px(const uint16_t* src, int32_t step, int32_t count, int32_t rows, int32_t* acc, int32_t channels);
void ownpi_RowSuper16Spx(const int16_t* src, int32_t step, int32_t count, int32_t rows, int32_t* acc, int32_t channels);
void ownpi_RowSuper32px(const float* src, int32_t step, int32_t count, int32_t rows, float* acc, int32_t channels);
void ownpi_RowSuper8px4(const uint8_t* src, int32_t step, int32_t count, int32_t rows, int32_t* acc);
void ownpi_RowSuper16px4(const uint16_t* src, int32_t step, int32_t count, int32_t rows, int32_t* acc);
void ownpi_RowSuper16Spx4(const int16_t* src, int32_t step, int32_t count, int32_t rows, int32_t* acc);
void ownpi_RowSuper32px4(const float* src, int32_t step, int32_t count, int32_t rows, float* acc);

// Lanczos-3 rows: six taps at −2 … 3 pixels from the centre offset, six weights per destination pixel, the
// products summed in single precision. Pixel form: 3 elements per pixel (channels 3) or 4 (any other value),
// three values written per pixel.
void ownpi_RowLanczosSP8pl(const uint8_t* src, const int32_t* index, const float* weights, float* work, int32_t count);
void ownpi_RowLanczosSP16pl(const uint16_t* src, const int32_t* index, const float* weights, float* work, int32_t count);
void ownpi_RowLanczosSP16Spl(const int16_t* src, const int32_t* index, const float* weights, float* work, int32_t count);
void ownpi_RowLanczosSP32pl(const float* src, const int32_t* index, const float* weights, float* work, int32_t count);
void ownpi_RowLanczosSP8px(const uint8_t* src, int32_t channels, const int32_t* index, const float* weights, float* work,
                           int32_t count);
void ownpi_RowLanczosSP16px(const uint16_t* src, int32_t channels, const int32_t* index, const float* weights,
                            float* work, int32_t count);
void ownpi_RowLanczosSP16Spx(const int16_t* src, int32_t channels, const int32_t* index, const float* weights,
                             float* work, int32_t count);
void ownpi_RowLanczosSP32px(const float* src, int32_t channels, const int32_t* index, const float* weights, float* work,
                            int32_t count);
void ownpi_RowLanczosSP8px4(const uint8_t* src, const int32_t* index, const float* weights, float* work, int32_t count);
void ownpi_RowLanczosSP16px4(const uint16_t* src, const int32_t* index, const float* weights, float* work,
                             int32_t count);
void ownpi_RowLanczosSP16Spx4(const int16_t* src, const int32_t* index, const float* weights, float* work,
                              int32_t count);
void ownpi_RowLanczosSP32px4(const float* src, const int32_t* index, const float* weights, float* work, int32_t count);

// Lanczos-3 columns: ((((r1·c0 + r2·c1) + r3·c2) + r4·c3) + r5·c4) + r6·c5, integer types rounded by
// floor(sum + 0.5000001) and saturated. Pixel form: count in pixels, three values into elements 0 … 2 of
// four-element destination pixels.
void ownpi_ColLanczos8pl(uint8_t* dst, int32_t count, const float* c, const float* r1, const float* r2, const float* r3,
                         const float* r4, const float* r5, const float* r6);
void ownpi_ColLanczos16pl(uint16_t* dst, int32_t count, const float* c, const float* r1, const float* r2,
                          const float* r3, const float* r4, const float* r5, const float* r6);
void ownpi_ColLanczos16Spl(int16_t* dst, int32_t count, const float* c, const float* r1, const float* r2,
                           const float* r3, const float* r4, const float* r5, const float* r6);
void ownpi_ColLanczos32pl(float* dst, int32_t count, const float* c, const float* r1, const float* r2, const float* r3,
                          const float* r4, const float* r5, const float* r6);
void ownpi_ColLanczos8px(uint8_t* dst, int32_t count, const float* c, const float* r1, const float* r2, const float* r3,
                         const float* r4, const float* r5, const float* r6);
void ownpi_ColLanczos16px(uint16_t* dst, int32_t count, const float* c, const float* r1, const float* r2,
                          const float* r3, const float* r4, const float* r5, const float* r6);
void ownpi_ColLanczos16Spx(int16_t* dst, int32_t count, const float* c, const float* r1, const float* r2,
                           const float* r3, const float* r4, const float* r5, const float* r6);
void ownpi_ColLanczos32px(float* dst, int32_t count, const float* c, const float* r1, const float* r2, const float* r3,
                          const float* r4, const float* r5, const float* r6);

}  // namespace remap
}  // namespace image
WYQ_NS_END

#endif
