// The tracker's patch kernels: Scharr derivatives of a window with a one-element margin (divided by 32,
// single precision, the row pass shared by both directions) and the bilinear resampling of a 16-bit
// derivative image at a fixed offset. They check nothing; the tracker passes regions inside its buffers.
#ifndef WYQ_VISION_MOTION_OPTICAL_FLOW_H
#define WYQ_VISION_MOTION_OPTICAL_FLOW_H

#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqvision.h"

WYQ_NS_BEGIN
namespace flow {

// Input n x m elements (margin included) from src; (n - 2) x (m - 2) values into gx and gy. tmpA and tmpB
// hold (n - 2) x m floats each. Nothing is written when n or m is below 3.
void ownOptConvolution_32f_C1R_R2(const float* src, int32_t srcStep, int32_t n, int32_t m, float* gx, int32_t gxStep,
                                  float* gy, int32_t gyStep, float* tmpA, float* tmpB);
// The same on 16-bit input read as signed (at most 32640 here); each derivative rounded to nearest even.
void ownOptConvolution_16s_C1R_R2(const int16_t* src, int32_t srcStep, int32_t n, int32_t m, int16_t* gx,
                                  int32_t gxStep, int16_t* gy, int32_t gyStep, float* tmpA, float* tmpB);
// d(r, c) = w00 s(r, c) + w01 s(r, c + 1) + w10 s(r + 1, c) + w11 s(r + 1, c + 1), rounded to nearest even;
// weights = {w00, w01, w10, w11}. Reads (width + 1) x (rows + 1) source elements. For values within int16
// only: the tracker's are a bilinear blend (weights times 4) of its raw Scharr sums, at most 4080.
void ownModifiedConvolution_16s_C1R_R2(const int16_t* src, int32_t srcStep, int16_t* dst, int32_t dstStep,
                                       int32_t width, int32_t rows, const float weights[4]);

// The five Gauss-Newton sums of the 8u tracker over columns x0..x1 of rows y0..y1 (x0 <= x1, y0 <= y1),
// rows ws elements apart in all four buffers: sums = {bx, by, xx, xy, yy} with bx = sum gx (a - b),
// by = sum gy (a - b), xx = sum gx gx, xy = sum gx gy, yy = sum gy gy; each row's total is an exact integer
// added in double, rows in order (xx, xy, yy left alone when matrix is false). Ranges the tracker keeps:
// 0 <= a, b <= 32640 (intensities x 128) and |gx|, |gy| <= 16320 (Scharr over 32, x 128), so every 16-bit
// difference and every sum of four products fits 32 bits. Up to 2^24 elements the rows' totals are added
// as one exact total: the same double wherever the sums start at integers (the tracker starts them at 0).
void ownFlowSums_16s(const int16_t* a, const int16_t* b, const int16_t* gx, const int16_t* gy, int64_t ws, int32_t x0,
                     int32_t y0, int32_t x1, int32_t y1, bool matrix, double sums[5]);

// The sum of (a - b)^2 over columns x0..x1 of rows y0..y1 (x0 <= x1, y0 <= y1), rows ws elements apart, as an
// exact integer; 0 <= a, b <= 32640, so each square is below 2^30 and a sum of four fits 32 bits unsigned.
int64_t ownFlowResidual_16s(const int16_t* a, const int16_t* b, int64_t ws, int32_t x0, int32_t y0, int32_t x1,
                            int32_t y1);

// Nearest integer, ties to even, whatever the rounding mode (|v| well below 2^23 here). Branch-free, so
// that the kernels' loops vectorise: truncate, then step by the sign where the remainder passes one half
// or equals it at an odd integer.
inline int32_t roundEvenOf(float v) {
  const int32_t t = static_cast<int32_t>(v);
  const float r = v - static_cast<float>(t);  // exact
  const int32_t odd = t & 1;
  const int32_t up = static_cast<int32_t>(r > 0.5f) | (static_cast<int32_t>(r == 0.5f) & odd);
  const int32_t down = static_cast<int32_t>(r < -0.5f) | (static_cast<int32_t>(r == -0.5f) & odd);
  return t + up - down;
}

}  // namespace flow
WYQ_NS_END

#endif
