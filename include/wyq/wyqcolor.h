/* Colour conversion: the functions of the wyqcolor libraries. */
#ifndef WYQ_WYQCOLOR_H
#define WYQ_WYQCOLOR_H

#include "wyq/wyqtypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The library's version record: the same static record on every call, never null. */
const VersionRecord* wyqccGetLibVersion(void);

/* --- Luma-chroma encoders: RGB and BGR to YCbCr and YUV at every subsampling --- */

/* BT.601 studio range 4:4:4: Y 16..235, Cb and Cr 16..240; RGB planes and YCbCr planes share one step. */
StatusCode wyqiRGBToYCbCr_8u_C3R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToYCbCr_8u_AC4R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToYCbCr_8u_C3P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToYCbCr_8u_AC4P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToYCbCr_8u_P3R(const Wyq8u* const src[3], int32_t srcStep, Wyq8u* const dst[3], int32_t dstStep, Size2D roiSize);
/* YUV 4:4:4: full-range Y, U = 0.492 (B - Y) + 128, V = 0.877 (R - Y) + 128 clamped; AC4P4R copies the source alpha to plane 3. */
StatusCode wyqiRGBToYUV_8u_C3R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToYUV_8u_AC4R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToYUV_8u_C3P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToYUV_8u_P3R(const Wyq8u* const src[3], int32_t srcStep, Wyq8u* const dst[3], int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToYUV_8u_AC4P4R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[4], int32_t dstStep, Size2D roiSize);
/* BT.601 4:2:2: chroma of pixel pairs; an odd last pixel gets a half group in packed rows, its Y alone in planes (WarnOddSize). */
StatusCode wyqiRGBToYCbCr422_8u_C3C2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToYCbCr422_8u_C3P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiRGBToYCbCr422_8u_P3C2R(const Wyq8u* const src[3], int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToYCrCb422_8u_C3C2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToYCrCb422_8u_P3C2R(const Wyq8u* const src[3], int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiBGRToYCbCr422_8u_C3C2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiBGRToYCbCr422_8u_AC4C2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiBGRToYCbCr422_8u_C3P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiBGRToYCbCr422_8u_AC4P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiRGBToCbYCr422_8u_C3C2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToCbYCr422Gamma_8u_C3C2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiBGRToCbYCr422_8u_AC4C2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
/* YUV 4:2:2: packed or planar (chroma planes ceil(w/2) wide); the forms without steps take packed rows. */
StatusCode wyqiRGBToYUV422_8u_C3C2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToYUV422_8u_C3P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiRGBToYUV422_8u_C3P3(const Wyq8u* src, Wyq8u* const dst[3], Size2D roiSize);
StatusCode wyqiRGBToYUV422_8u_P3R(const Wyq8u* const src[3], int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiRGBToYUV422_8u_P3(const Wyq8u* const src[3], Wyq8u* const dst[3], Size2D roiSize);
/* BT.601 4:2:0 (floor(w/2) x floor(h/2) blocks; WarnOddSize for an odd size) and 4:1:1 planes. */
StatusCode wyqiBGRToYCbCr420_8u_C3P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiBGRToYCbCr420_8u_AC4P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiBGRToYCrCb420_8u_C3P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiBGRToYCrCb420_8u_AC4P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiRGBToYCrCb420_8u_AC4P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiRGBToYCbCr420_8u_C3P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiBGRToYCbCr411_8u_C3P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiBGRToYCbCr411_8u_AC4P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
/* YUV 4:2:0 planes. */
StatusCode wyqiRGBToYUV420_8u_C3P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiRGBToYUV420_8u_C3P3(const Wyq8u* src, Wyq8u* const dst[3], Size2D roiSize);
StatusCode wyqiRGBToYUV420_8u_P3R(const Wyq8u* const src[3], int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiRGBToYUV420_8u_P3(const Wyq8u* const src[3], Wyq8u* const dst[3], Size2D roiSize);
StatusCode wyqiBGRToYUV420_8u_AC4P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
/* BT.601 two-plane 4:2:0: a Y plane and a plane of Cb, Cr pairs. */
StatusCode wyqiBGRToYCbCr420_8u_C3P2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dstY, int32_t dstYStep, Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roiSize);
StatusCode wyqiBGRToYCbCr420_8u_AC4P2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dstY, int32_t dstYStep, Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roiSize);
StatusCode wyqiRGBToYCbCr420_8u_C3P2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dstY, int32_t dstYStep, Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roiSize);
StatusCode wyqiRGBToYCbCr420_8u_C4P2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dstY, int32_t dstYStep, Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roiSize);
/* BT.709 weights, studio range, 4:2:0 from BGR. */
StatusCode wyqiBGRToYCbCr420_709CSC_8u_C3P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiBGRToYCbCr420_709CSC_8u_AC4P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiBGRToYCbCr420_709CSC_8u_C3P2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dstY, int32_t dstYStep, Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roiSize);
StatusCode wyqiBGRToYCbCr420_709CSC_8u_AC4P2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dstY, int32_t dstYStep, Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roiSize);
StatusCode wyqiBGRToYCrCb420_709CSC_8u_C3P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiBGRToYCrCb420_709CSC_8u_AC4P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
/* BT.709 weights, full-range luma, every byte 1..254. */
StatusCode wyqiBGRToCbYCr422_709HDTV_8u_C3C2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiBGRToCbYCr422_709HDTV_8u_AC4C2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiBGRToYCbCr420_709HDTV_8u_AC4P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);

#ifdef __cplusplus
}
#endif
#endif
