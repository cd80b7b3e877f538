// The passes of a separable linear or cubic resize: row kernels filter one source row into a work row
// through per-pixel tap offsets (elements from the row's start) and weights or fractions; column kernels
// blend two (linear) or four (cubic) work rows into a destination row. Three forms: planes (one element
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

}  // namespace remap
}  // namespace image
WYQ_NS_END

#endif
