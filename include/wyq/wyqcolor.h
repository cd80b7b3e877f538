/* Colour conversion: the functions of the wyqcolor libraries. */
#ifndef WYQ_WYQCOLOR_H
#define WYQ_WYQCOLOR_H

#include "wyq/wyqtypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The library's version record: the same static record on every call, never null. */
const VersionRecord* wyqccGetLibVersion(void);

/* --- colour models: gray, colour twist, CIE XYZ --- */
/* Gray: luminance with the fixed weights (0.299, 0.587, 0.114; 8u words 9798, 19235, 3736) or the
 * caller's (coeffs null selects the fixed ones); gray spread to three channels, or four with alphaValue. */
StatusCode wyqiRGBToGray_8u_C3C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
/* The 8u words are the weights times 32768: 0.299 * 32768 = 9797.6, stored as 9798. They add up to
   32769, one above 2^15, so white gives 255 * 32769 / 32768 = 255.008 and is 255 whether the
   division truncates or rounds. A changed word has to keep the sum next to 2^15, or gray pixels
   stop mapping to themselves. */
StatusCode wyqiRGBToGray_8u_AC4C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
/* The fixed weights sum to 1.000, so a pixel with equal channels keeps its value and the result
   cannot leave the range of its inputs. Channel order matters: (1000, 2000, 3000) gives 299 + 1174
   + 342 = 1815, while the same memory holding B first would need the weights reversed and give 897
   + 1174 + 114 = 2185. */
StatusCode wyqiRGBToGray_16u_C3C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToGray_16u_AC4C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToGray_16s_C3C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToGray_16s_AC4C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToGray_32f_C3C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToGray_32f_AC4C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize);
/* The bound in coeffs[3] is not enforced by the language: the parameter is a plain pointer, which
   is why null can be passed and why a shorter array still compiles. Weights of (0.25, 0.5, 0.25)
   turn (100, 200, 40) into 25 + 100 + 10 = 135. Weights that sum to more than 1 can push a bright
   pixel past the top of an integer type. */
StatusCode wyqiColorToGray_8u_C3C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, const Wyq32f coeffs[3]);
StatusCode wyqiColorToGray_8u_AC4C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, const Wyq32f coeffs[3]);
StatusCode wyqiColorToGray_16u_C3C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize, const Wyq32f coeffs[3]);
StatusCode wyqiColorToGray_16u_AC4C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize, const Wyq32f coeffs[3]);
StatusCode wyqiColorToGray_16s_C3C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize, const Wyq32f coeffs[3]);
StatusCode wyqiColorToGray_16s_AC4C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize, const Wyq32f coeffs[3]);
StatusCode wyqiColorToGray_32f_C3C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize, const Wyq32f coeffs[3]);
StatusCode wyqiColorToGray_32f_AC4C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize, const Wyq32f coeffs[3]);
/* Double images take their weights as doubles, so a float array prepared for the other depths does
   not convert. There is no 64f counterpart among the fixed-weight functions above; a null coeffs
   is how a 64f caller gets 0.299, 0.587, 0.114. */
StatusCode wyqiColorToGray_64f_C3C1R(const Wyq64f* pSrc, int32_t srcStep, Wyq64f* pDst, int32_t dstStep, Size2D roiSize, const Wyq64f coeffs[3]);
StatusCode wyqiColorToGray_64f_AC4C1R(const Wyq64f* pSrc, int32_t srcStep, Wyq64f* pDst, int32_t dstStep, Size2D roiSize, const Wyq64f coeffs[3]);
StatusCode wyqiGrayToRGB_8u_C1C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
/* alphaValue has the element type of the image, so a wider argument is converted before the call:
   256 reaches an 8u form as 0. The same value goes into every pixel, so an image with varying
   alpha needs that channel written separately afterwards. */
StatusCode wyqiGrayToRGB_8u_C1C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, Wyq8u alphaValue);
StatusCode wyqiGrayToRGB_16u_C1C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiGrayToRGB_16u_C1C4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize, Wyq16u alphaValue);
StatusCode wyqiGrayToRGB_32f_C1C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiGrayToRGB_32f_C1C4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize, Wyq32f alphaValue);
/* Colour twist: d_i = (twist[i][3] + twist[i][0]*x0) + (twist[i][1]*x1 + twist[i][2]*x2) in single
 * precision; integer forms round to nearest (whatever the caller's mode) and saturate. Steps below 1 are
 * rejected. The C4R form is linear in all four channels. */
StatusCode wyqiColorTwist_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize, const Wyq32f twist[3][4]);
/* Columns 0 to 2 of each row are multipliers and column 3 is an offset added once per pixel. With
   the row (0.5, 0.25, 0.25, 10) and the pixel (100, 40, 20), the result is (10 + 50) + (10 + 5) =
   75. An identity twist has ones on the diagonal and zeros in column 3. */
StatusCode wyqiColorTwist_32f_AC4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize, const Wyq32f twist[3][4]);
/* Each output depends on all three inputs of its pixel, so in place the three values have to be
   loaded before the first one is stored. Otherwise d_1 would be computed from d_0 instead of x0,
   and the result would differ from the two-buffer form. */
StatusCode wyqiColorTwist_32f_C3IR(Wyq32f* pSrcDst, int32_t srcDstStep, Size2D roiSize, const Wyq32f twist[3][4]);
/* The grouping of the sum is part of the result. Single-precision addition is not associative, so
   adding the offset last, or folding the terms left to right, can change the last bits, and in the
   integer forms can tip a value near a half to the neighbouring code. */
StatusCode wyqiColorTwist_32f_AC4IR(Wyq32f* pSrcDst, int32_t srcDstStep, Size2D roiSize, const Wyq32f twist[3][4]);
/* One step serves all three planes of an image, so the planes must have equal row pitch; planes
   from separate allocations with different padding cannot be described here. The planar Lab
   functions further down take a step per plane instead. In C, an array of non-const plane pointers
   needs a cast to match the const-qualified parameter, while C++ converts it implicitly. */
StatusCode wyqiColorTwist_32f_P3R(const Wyq32f* const pSrc[3], int32_t srcStep, Wyq32f* const pDst[3], int32_t dstStep, Size2D roiSize, const Wyq32f twist[3][4]);
StatusCode wyqiColorTwist_32f_IP3R(Wyq32f* const pSrcDst[3], int32_t srcDstStep, Size2D roiSize, const Wyq32f twist[3][4]);
/* With a 4x4 matrix the last column multiplies x3 instead of being an offset, so a 3x4 twist gives
   the same first three results only where x3 is 1. Both matrix types decay to a pointer to rows of
   four floats, so passing a 3x4 array here compiles, and the read of row 3 then runs past its end. */
StatusCode wyqiColorTwist_32f_C4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize, const Wyq32f twist[4][4]);
StatusCode wyqiColorTwist32f_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, const Wyq32f twist[3][4]);
/* Rejecting steps below 1 rules out describing a bottom-up image by a negative step, and also a
   zero step for a single row. Saturation happens after rounding: with 8u output, 260.2 becomes 255
   and -3.4 becomes 0, so a twist that overshoots loses the excess and cannot be undone by its
   inverse matrix. */
StatusCode wyqiColorTwist32f_8u_AC4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, const Wyq32f twist[3][4]);
StatusCode wyqiColorTwist32f_8u_C3IR(Wyq8u* pSrcDst, int32_t srcDstStep, Size2D roiSize, const Wyq32f twist[3][4]);
StatusCode wyqiColorTwist32f_8u_AC4IR(Wyq8u* pSrcDst, int32_t srcDstStep, Size2D roiSize, const Wyq32f twist[3][4]);
StatusCode wyqiColorTwist32f_8u_P3R(const Wyq8u* const pSrc[3], int32_t srcStep, Wyq8u* const pDst[3], int32_t dstStep, Size2D roiSize, const Wyq32f twist[3][4]);
StatusCode wyqiColorTwist32f_8u_IP3R(Wyq8u* const pSrcDst[3], int32_t srcDstStep, Size2D roiSize, const Wyq32f twist[3][4]);
/* The offset column is in destination codes and is not scaled by depth. Multipliers carry over
   from an 8u twist unchanged, but an offset of 16 has to become 16 * 257 = 4112 to mean the same
   share of the 16u range, because 65535 / 255 = 257. */
StatusCode wyqiColorTwist32f_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize, const Wyq32f twist[3][4]);
StatusCode wyqiColorTwist32f_16u_AC4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize, const Wyq32f twist[3][4]);
StatusCode wyqiColorTwist32f_16u_C3IR(Wyq16u* pSrcDst, int32_t srcDstStep, Size2D roiSize, const Wyq32f twist[3][4]);
StatusCode wyqiColorTwist32f_16u_AC4IR(Wyq16u* pSrcDst, int32_t srcDstStep, Size2D roiSize, const Wyq32f twist[3][4]);
StatusCode wyqiColorTwist32f_16u_P3R(const Wyq16u* const pSrc[3], int32_t srcStep, Wyq16u* const pDst[3], int32_t dstStep, Size2D roiSize, const Wyq32f twist[3][4]);
StatusCode wyqiColorTwist32f_16u_IP3R(Wyq16u* const pSrcDst[3], int32_t srcDstStep, Size2D roiSize, const Wyq32f twist[3][4]);
/* Signed images saturate at -32768 and 32767. If the samples are unsigned data shifted down by
   32768, a twist made for the unsigned codes needs its offsets adjusted: each row has to add 32768
   times the sum of its three multipliers and subtract 32768 again. For an identity row these
   cancel. */
StatusCode wyqiColorTwist32f_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize, const Wyq32f twist[3][4]);
StatusCode wyqiColorTwist32f_16s_AC4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize, const Wyq32f twist[3][4]);
StatusCode wyqiColorTwist32f_16s_C3IR(Wyq16s* pSrcDst, int32_t srcDstStep, Size2D roiSize, const Wyq32f twist[3][4]);
StatusCode wyqiColorTwist32f_16s_AC4IR(Wyq16s* pSrcDst, int32_t srcDstStep, Size2D roiSize, const Wyq32f twist[3][4]);
StatusCode wyqiColorTwist32f_16s_P3R(const Wyq16s* const pSrc[3], int32_t srcStep, Wyq16s* const pDst[3], int32_t dstStep, Size2D roiSize, const Wyq32f twist[3][4]);
StatusCode wyqiColorTwist32f_16s_IP3R(Wyq16s* const pSrcDst[3], int32_t srcDstStep, Size2D roiSize, const Wyq32f twist[3][4]);
/* CIE XYZ, linear RGB with BT.709 primaries and the D65 white; 32f forward limits Z, inverse R, G, B to [0, 1]. */
StatusCode wyqiRGBToXYZ_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
/* The input is taken as linear light, so gamma-coded pixels have to be decoded first or the XYZ
   values are wrong for every mid-tone. The wyqiGammaInv functions in this header undo the BT.709
   curve; images coded with a different curve need their own decoding. */
StatusCode wyqiRGBToXYZ_8u_AC4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToXYZ_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToXYZ_16u_AC4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToXYZ_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToXYZ_16s_AC4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize);
/* Z needs the limit because the D65 white has Z of about 1.089 when Y is 1. X peaks at about 0.950
   and Y at 1, so those two stay inside [0, 1] for inputs in [0, 1] and need no limit. Bright
   bluish and white pixels therefore lose part of their Z. */
StatusCode wyqiRGBToXYZ_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToXYZ_32f_AC4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiXYZToRGB_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiXYZToRGB_8u_AC4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiXYZToRGB_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiXYZToRGB_16u_AC4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiXYZToRGB_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiXYZToRGB_16s_AC4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize);
/* Limited Z shows up on the way back. White arrives as about (0.950, 1, 1) instead of (0.950, 1,
   1.089), and the usual BT.709 inverse then gives R near 1.04, limited to 1, G near 0.996 and B
   near 0.906. A forward and inverse pair is therefore not an identity for colours whose true Z is
   above 1. */
StatusCode wyqiXYZToRGB_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiXYZToRGB_32f_AC4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize);
/* CIE Lab from linear RGB or BGR and back (D65 white; 8u Lab codes L*255/100, a+128, b+128; 16u codes
 * L*65535/100, (a+128)*255, (b+128)*255). The inverse has no linear segment. Planar forms take one step per plane. */
StatusCode wyqiRGBToLab_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
/* White, with L = 100 and a = b = 0, is coded as (255, 128, 128), and every neutral gray has both
   chroma codes at 128. One 8u step is 100 / 255 = 0.39 of L but a whole unit of a or b. Values of
   a and b outside -128 to 127 do not fit the code. */
StatusCode wyqiBGRToLab_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
/* Source and destination elements differ in width, so the two images need different steps even at
   equal size. Neutral chroma is 128 * 255 = 32640 here, not 32768, and a code step is 1/255 of a
   unit. The offered 16u Lab forms are the BGR ones, this and wyqiLabToBGR_16u8u_C3R; data in R, G,
   B order has to be reordered first. */
StatusCode wyqiBGRToLab_8u16u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToLab_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiBGRToLab_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize);
/* Cubing without the linear segment lifts the darkest tones. For L = 0 the cube root term is
   16/116, whose cube is 0.0026, so black returns as a relative luminance of 0.0026 rather than 0.
   A luminance of 0.001, coded through CIE's linear segment as L = 0.90, returns as about 0.0031.
   From L of about 8 upward the two directions agree. */
StatusCode wyqiLabToRGB_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiLabToBGR_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiLabToBGR_16u8u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiLabToRGB_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiLabToBGR_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize);
/* Steps are arrays parallel to the plane pointers: srcStep[i] belongs to pSrc[i] and dstStep[i] to
   pDst[i], so planes of different padding can be mixed. Passing a single int, as the planar colour
   twist takes, does not fit this signature. */
StatusCode wyqiRGBToLab_32f_P3R(const Wyq32f* const pSrc[3], const int32_t srcStep[3], Wyq32f* const pDst[3], const int32_t dstStep[3], Size2D roiSize);
/* The _L form carries steps as intptr_t and the size as Size2D_L, so on a 64-bit platform a step
   is not held to the 2147483647 of int32_t. An int32_t step array cannot be passed by casting its
   pointer: the elements are of another width there, and two steps would be read as one. */
StatusCode wyqiRGBToLab_32f_P3R_L(const Wyq32f* const pSrc[3], const intptr_t srcStep[3], Wyq32f* const pDst[3], const intptr_t dstStep[3], Size2D_L roiSize);
StatusCode wyqiRGBToLab_64f_P3R(const Wyq64f* const pSrc[3], const int32_t srcStep[3], Wyq64f* const pDst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiRGBToLab_64f_P3R_L(const Wyq64f* const pSrc[3], const intptr_t srcStep[3], Wyq64f* const pDst[3], const intptr_t dstStep[3], Size2D_L roiSize);
StatusCode wyqiLabToRGB_32f_P3R(const Wyq32f* const pSrc[3], const int32_t srcStep[3], Wyq32f* const pDst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiLabToRGB_32f_P3R_L(const Wyq32f* const pSrc[3], const intptr_t srcStep[3], Wyq32f* const pDst[3], const intptr_t dstStep[3], Size2D_L roiSize);
/* Doubles have planar Lab forms and no packed ones in this header, so packed 64f pixels have to be
   split into planes before the call and merged afterwards. The dark tones are cubed here too, so
   the higher precision does not make a round trip of near-black values exact. */
StatusCode wyqiLabToRGB_64f_P3R(const Wyq64f* const pSrc[3], const int32_t srcStep[3], Wyq64f* const pDst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiLabToRGB_64f_P3R_L(const Wyq64f* const pSrc[3], const intptr_t srcStep[3], Wyq64f* const pDst[3], const intptr_t dstStep[3], Size2D_L roiSize);
/* CIE LUV from linear RGB or BGR and back (D65 white; 8u codes 255L/100, 255(u+134)/354, 255(v+140)/262; 16u
 * codes 655.35L, 185.127121(u+134), 250.133591(v+140); 16s the 16u code - 32768). */
StatusCode wyqiRGBToLUV_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
/* Neutral colours do not sit at mid-code in LUV: u = 0 gives 255 * 134 / 354 = 96.5 and v = 0
   gives 255 * 140 / 262 = 136.3. The codes span u from -134 to 220 and v from -140 to 122, so one
   8u step is about 1.39 units of u and 1.03 of v. */
StatusCode wyqiRGBToLUV_8u_AC4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
/* The 16u factors are the 8u ones times 257: 65535 / 354 = 185.127 and 65535 / 262 = 250.134.
   Neutral chroma is therefore coded near 24807 for u and 35019 for v. Changing an offset or factor
   in one direction alone would tint every gray on the way back. */
StatusCode wyqiRGBToLUV_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToLUV_16u_AC4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize);
/* Subtracting 32768 moves the whole 16u code, chroma included, so zero is not neutral here. L runs
   from -32768 for black to 32767 for L = 100, and a gray pixel has u near -7961 and v near 2251. */
StatusCode wyqiRGBToLUV_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToLUV_16s_AC4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToLUV_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToLUV_32f_AC4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiLUVToRGB_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiLUVToRGB_8u_AC4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiLUVToRGB_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiLUVToRGB_16u_AC4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiLUVToRGB_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiLUVToRGB_16s_AC4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiLUVToRGB_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiLUVToRGB_32f_AC4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize);
/* The BGR forms of LUV cover 8u and 32f with three channels. Calling them on R, G, B data
   compiles, since the signature is the same as the RGB form, and exchanges red and blue in the
   result while grays stay right, which makes the mistake easy to overlook in a test with gray
   images. */
StatusCode wyqiBGRToLUV_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiBGRToLUV_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiLUVToBGR_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiLUVToBGR_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize);

/* --- colour models: PhotoYCC, HSV, HLS (packed and planar), YCoCg --- */
/* PhotoYCC: Y = 0.7132668*luma, C1 from B - luma and C2 from R - luma with the offsets 156/137 (8u),
 * 40092/35209 (16u; 16s on the 16u scale plus 32768); 32f forward unclamped, inverse limited to [0, 1]. */
StatusCode wyqiRGBToYCC_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
/* The factor leaves headroom above white: luma 255 gives Y = 0.7132668 * 255 = 181.9, so codes
   above 182 stand for brighter than white. On grays B - luma and R - luma are both zero, so C1 and
   C2 sit exactly at their offsets, 156 and 137. */
StatusCode wyqiRGBToYCC_8u_AC4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCCToRGB_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCCToRGB_8u_AC4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
/* The 16u offsets are the 8u ones times 257: 156 * 257 = 40092 and 137 * 257 = 35209. White has Y
   of about 46744. Scaling 8u PhotoYCC data by 257 therefore gives valid 16u data, where scaling by
   256 would shift the neutral point and tint the grays. */
StatusCode wyqiRGBToYCC_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToYCC_16u_AC4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCCToRGB_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCCToRGB_16u_AC4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize);
/* Adding 32768 to a 16s sample gives its 16u value, so the stored neutral chroma is 40092 - 32768
   = 7324 for C1 and 35209 - 32768 = 2441 for C2, and black Y is -32768. */
StatusCode wyqiRGBToYCC_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToYCC_16s_AC4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCCToRGB_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCCToRGB_16s_AC4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToYCC_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToYCC_32f_AC4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize);
/* Because the forward form does not clamp, intermediate values outside the nominal range survive
   until this conversion, where R, G and B are cut to [0, 1]. Out-of-range input to the forward
   form is thus lost at this end, not at the other. */
StatusCode wyqiYCCToRGB_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCCToRGB_32f_AC4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize);
/* HSV: 8u components and hue 0..255 (a sector is 42.5 codes), 16u 0..65535. */
StatusCode wyqiRGBToHSV_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
/* Six sectors of 42.5 codes put red at 0, green at 85 and blue at 170, while yellow, cyan and
   magenta fall on half codes (42.5, 127.5, 212.5) and have to be rounded. Codes 0 and 255 are the
   same hue, red, so hue differences must be taken around the circle. A gray pixel has saturation 0
   and no meaningful hue. */
StatusCode wyqiRGBToHSV_8u_AC4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiHSVToRGB_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiHSVToRGB_8u_AC4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
/* At 16 bits a sector is 65535 / 6 = 10922.5 codes, with green at 21845 and blue at 43690. These
   are 257 times the 8u codes, and one step is about 0.0055 degrees against 1.41 degrees at 8 bits. */
StatusCode wyqiRGBToHSV_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToHSV_16u_AC4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiHSVToRGB_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiHSVToRGB_16u_AC4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize);
/* HLS: hue codes h*M/360, lightness and saturation l*M, s*M (M = 255 or 65535; 16s the 16u code - 32768;
 * 32f h/360, l, s). The BGR forms reject steps below 1 (after the pointers and sizes); the planar forms
 * check pointers, plane pointers, steps, then sizes, and copy the alpha channel or plane. */
StatusCode wyqiRGBToHLS_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
/* Lightness is the second channel and saturation the third, unlike HSV, where saturation comes
   second. Pure red is h = 0, l = 0.5, s = 1 here but 0, 1, 1 in HSV, so a buffer passed to the
   wrong inverse gives plausible but wrong colours. */
StatusCode wyqiRGBToHLS_8u_AC4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiHLSToRGB_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiHLSToRGB_8u_AC4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToHLS_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToHLS_16u_AC4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiHLSToRGB_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiHLSToRGB_16u_AC4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize);
/* After the shift by 32768, hue 0 is stored as -32768 and pure green, h = 120, as 21845 - 32768 =
   -10923. Saturation 0 is -32768 too, so a gray test on 16s data has to compare with that and not
   with zero. */
StatusCode wyqiRGBToHLS_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToHLS_16s_AC4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiHLSToRGB_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiHLSToRGB_16s_AC4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize);
/* The float hue is a fraction of a turn, not degrees or radians: 120 degrees is 0.3333. Pure green
   is (0.3333, 0.5, 1), and multiplying each component by 255 gives the 8u code, 85 for the hue. */
StatusCode wyqiRGBToHLS_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToHLS_32f_AC4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiHLSToRGB_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiHLSToRGB_32f_AC4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize);
/* The order of checks decides which status a call with several bad arguments returns. With an
   empty size and a zero step, this packed form has already judged the size when it reaches the
   step, while the planar forms below report the step first. Callers that branch on the status
   depend on that order. */
StatusCode wyqiBGRToHLS_8u_AC4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiBGRToHLS_8u_C3P3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* const pDst[3], int32_t dstStep, Size2D roiSize);
/* The pointer array needs four entries, the last one for the alpha plane. The bound in the
   parameter is not enforced, so a three-entry array compiles and the fourth pointer is read from
   beyond it. All four planes share dstStep. */
StatusCode wyqiBGRToHLS_8u_AC4P4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* const pDst[4], int32_t dstStep, Size2D roiSize);
StatusCode wyqiBGRToHLS_8u_P3C3R(const Wyq8u* const pSrc[3], int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiBGRToHLS_8u_AP4C4R(const Wyq8u* const pSrc[4], int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiBGRToHLS_8u_P3R(const Wyq8u* const pSrc[3], int32_t srcStep, Wyq8u* const pDst[3], int32_t dstStep, Size2D roiSize);
StatusCode wyqiBGRToHLS_8u_AP4R(const Wyq8u* const pSrc[4], int32_t srcStep, Wyq8u* const pDst[4], int32_t dstStep, Size2D roiSize);
/* From HLS back to B, G, R there is no packed-to-packed form here; either the source or the
   destination is planar. For packed data on both sides, wyqiHLSToRGB_8u_C3R and its AC4 form write
   R first, and red and blue then have to be exchanged. */
StatusCode wyqiHLSToBGR_8u_C3P3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* const pDst[3], int32_t dstStep, Size2D roiSize);
StatusCode wyqiHLSToBGR_8u_AC4P4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* const pDst[4], int32_t dstStep, Size2D roiSize);
StatusCode wyqiHLSToBGR_8u_P3C3R(const Wyq8u* const pSrc[3], int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiHLSToBGR_8u_AP4C4R(const Wyq8u* const pSrc[4], int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiHLSToBGR_8u_P3R(const Wyq8u* const pSrc[3], int32_t srcStep, Wyq8u* const pDst[3], int32_t dstStep, Size2D roiSize);
StatusCode wyqiHLSToBGR_8u_AP4R(const Wyq8u* const pSrc[4], int32_t srcStep, Wyq8u* const pDst[4], int32_t dstStep, Size2D roiSize);
/* YCoCg between interleaved B, G, R (R, G, B in the 8u chroma-plus-128 pair) and three planes; _Rev the
 * reversible lifting form. Backward results are saturated to the destination type, except the reversible
 * 16s pair, which works modulo 65536 and so returns every input exactly. C4 forms ignore source element 3
 * and write alphaValue to destination element 3. */
StatusCode wyqiBGRToYCoCg_8u16s_C3P3R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* const pDst[3], int32_t dstStep, Size2D roiSize);
/* Chroma is a signed difference, so planes for 8u input are 16s. In the usual plain form Y = (R +
   2G + B) / 4, Co = (R - B) / 2 and Cg = (2G - R - B) / 4. The divisions drop low bits, so this
   form does not promise to return each pixel exactly. Source alpha is not carried into any plane. */
StatusCode wyqiBGRToYCoCg_8u16s_C4P3R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* const pDst[3], int32_t dstStep, Size2D roiSize);
/* The usual lifting steps are Co = R - B, t = B + (Co >> 1), Cg = G - t, Y = t + (Cg >> 1). For R,
   G, B = 200, 100, 50 they give Co = 150, t = 125, Cg = -25 and Y = 125 - 13 = 112. Backward, t =
   112 + 13 = 125, G = 100, B = 125 - 75 = 50 and R = 200. */
StatusCode wyqiBGRToYCoCg_Rev_8u16s_C3P3R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* const pDst[3], int32_t dstStep, Size2D roiSize);
StatusCode wyqiBGRToYCoCg_Rev_8u16s_C4P3R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* const pDst[3], int32_t dstStep, Size2D roiSize);
StatusCode wyqiSBGRToYCoCg_16s_C3P3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* const pDst[3], int32_t dstStep, Size2D roiSize);
StatusCode wyqiSBGRToYCoCg_16s_C4P3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* const pDst[3], int32_t dstStep, Size2D roiSize);
StatusCode wyqiSBGRToYCoCg_16s32s_C3P3R(const Wyq16s* pSrc, int32_t srcStep, Wyq32s* const pDst[3], int32_t dstStep, Size2D roiSize);
StatusCode wyqiSBGRToYCoCg_16s32s_C4P3R(const Wyq16s* pSrc, int32_t srcStep, Wyq32s* const pDst[3], int32_t dstStep, Size2D roiSize);
/* R - B of two 16s values needs 17 bits, so Co can wrap: 30000 - (-10000) = 40000 is stored as
   -25536. The inverse adds it back modulo 65536 and gets 30000 again, since both directions halve
   the same wrapped value. The wrapped plane must not be filtered, scaled or compared as a number;
   the 16s32s forms hold the true difference. */
StatusCode wyqiSBGRToYCoCg_Rev_16s_C3P3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* const pDst[3], int32_t dstStep, Size2D roiSize);
StatusCode wyqiSBGRToYCoCg_Rev_16s_C4P3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* const pDst[3], int32_t dstStep, Size2D roiSize);
StatusCode wyqiSBGRToYCoCg_Rev_16s32s_C3P3R(const Wyq16s* pSrc, int32_t srcStep, Wyq32s* const pDst[3], int32_t dstStep, Size2D roiSize);
StatusCode wyqiSBGRToYCoCg_Rev_16s32s_C4P3R(const Wyq16s* pSrc, int32_t srcStep, Wyq32s* const pDst[3], int32_t dstStep, Size2D roiSize);
/* Adding 128 lets the signed chroma fit a byte, with 128 meaning no colour: (R - B) / 2 spans
   -127.5 to 127.5. Planes from this form belong to wyqiYCoCgToRGB_8u_P3C3R; the 16s decoders
   expect chroma without the offset and would read neutral gray as strongly coloured. */
StatusCode wyqiRGBToYCoCg_8u_C3P3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* const pDst[3], int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCoCgToBGR_16s8u_P3C3R(const Wyq16s* const pSrc[3], int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
/* The alpha dropped by the C4P3R encoders cannot be rebuilt from the planes. This form fills one
   constant instead, so a caller who needs the original alpha has to keep it and write it back
   after this call. */
StatusCode wyqiYCoCgToBGR_16s8u_P3C4R(const Wyq16s* const pSrc[3], int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, Wyq8u alphaValue);
StatusCode wyqiYCoCgToBGR_Rev_16s8u_P3C3R(const Wyq16s* const pSrc[3], int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCoCgToBGR_Rev_16s8u_P3C4R(const Wyq16s* const pSrc[3], int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, Wyq8u alphaValue);
StatusCode wyqiYCoCgToSBGR_16s_P3C3R(const Wyq16s* const pSrc[3], int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCoCgToSBGR_16s_P3C4R(const Wyq16s* const pSrc[3], int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize, Wyq16s alphaValue);
/* The 32s planes hold differences that do not fit 16s, and the result is cut to -32768..32767 on
   return. Plain and _Rev planes have the same types but different chroma scales, Co being halved
   in one and whole in the other, so the decoder has to be chosen to match the encoder. */
StatusCode wyqiYCoCgToSBGR_32s16s_P3C3R(const Wyq32s* const pSrc[3], int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCoCgToSBGR_32s16s_P3C4R(const Wyq32s* const pSrc[3], int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize, Wyq16s alphaValue);
StatusCode wyqiYCoCgToSBGR_Rev_16s_P3C3R(const Wyq16s* const pSrc[3], int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCoCgToSBGR_Rev_16s_P3C4R(const Wyq16s* const pSrc[3], int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize, Wyq16s alphaValue);
StatusCode wyqiYCoCgToSBGR_Rev_32s16s_P3C3R(const Wyq32s* const pSrc[3], int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCoCgToSBGR_Rev_32s16s_P3C4R(const Wyq32s* const pSrc[3], int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize, Wyq16s alphaValue);
StatusCode wyqiYCoCgToRGB_8u_P3C3R(const Wyq8u* const pSrc[3], int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);

/* --- Luma-chroma encoders: RGB and BGR to YCbCr and YUV at every subsampling --- */

/* BT.601 studio range 4:4:4: Y 16..235, Cb and Cr 16..240; RGB planes and YCbCr planes share one step. */
StatusCode wyqiRGBToYCbCr_8u_C3R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
/* Black becomes (16, 128, 128) and white (235, 128, 128). Pure red has Y = 16 + 219 * 0.299 =
   81.5, Cb near 90 and Cr at its maximum, 240. Codes outside the studio range are not produced
   from valid RGB, but filtering afterwards can create them, and the decoders then have to
   saturate. */
StatusCode wyqiRGBToYCbCr_8u_AC4R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToYCbCr_8u_C3P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToYCbCr_8u_AC4P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToYCbCr_8u_P3R(const Wyq8u* const src[3], int32_t srcStep, Wyq8u* const dst[3], int32_t dstStep, Size2D roiSize);
/* YUV 4:4:4: full-range Y, U = 0.492 (B - Y) + 128, V = 0.877 (R - Y) + 128 clamped; AC4P4R copies the source alpha to plane 3. */
StatusCode wyqiRGBToYUV_8u_C3R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
/* The clamp on V is reached by saturated colours. Pure red has Y = 76.2 and V = 0.877 * 178.8 +
   128 = 284.8, stored as 255. Decoding that gives R = 76.2 + 127 / 0.877 = 221, so strong reds
   come back darker. U stays inside the byte: pure blue gives about 239. */
StatusCode wyqiRGBToYUV_8u_AC4R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToYUV_8u_C3P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToYUV_8u_P3R(const Wyq8u* const src[3], int32_t srcStep, Wyq8u* const dst[3], int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToYUV_8u_AC4P4R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[4], int32_t dstStep, Size2D roiSize);
/* BT.601 4:2:2: chroma of pixel pairs; an odd last pixel gets a half group in packed rows, its Y alone in planes (WarnOddSize). */
StatusCode wyqiRGBToYCbCr422_8u_C3C2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
/* Each plane has its own step because the chroma planes are half as wide as Y. For width 5 the
   chroma of the two whole pairs fills 2 columns, and pixel 4 contributes to Y alone. In the packed
   form the same row takes 10 bytes: two groups of four and a half group of two. */
StatusCode wyqiRGBToYCbCr422_8u_C3P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiRGBToYCbCr422_8u_P3C2R(const Wyq8u* const src[3], int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
/* The YCrCb forms differ from the YCbCr ones in the place of the two chroma bytes, and the buffers
   have the same size and type. Nothing in the data tells the orders apart, so decoding with the
   wrong one compiles, runs and exchanges the two colour differences. */
StatusCode wyqiRGBToYCrCb422_8u_C3C2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToYCrCb422_8u_P3C2R(const Wyq8u* const src[3], int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiBGRToYCbCr422_8u_C3C2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiBGRToYCbCr422_8u_AC4C2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiBGRToYCbCr422_8u_C3P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiBGRToYCbCr422_8u_AC4P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
/* In the CbYCr order chroma comes first in each pixel's two bytes, so luma sits at odd offsets: 1,
   3, 5 and so on. Code that picks luma from a packed row has to know the order, since YCbCr and
   YCrCb rows have it at even offsets. */
StatusCode wyqiRGBToCbYCr422_8u_C3C2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRGBToCbYCr422Gamma_8u_C3C2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiBGRToCbYCr422_8u_AC4C2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
/* YUV 4:2:2: packed or planar (chroma planes ceil(w/2) wide); the forms without steps take packed rows. */
StatusCode wyqiRGBToYUV422_8u_C3C2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
/* Rounding up makes the chroma planes one column wider than BT.601 ones at odd widths: width 5
   needs 3 columns here and 2 there. Sizing buffers with w / 2 in integer arithmetic is one byte
   per row too small for this family. */
StatusCode wyqiRGBToYUV422_8u_C3P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
/* Packed rows mean no padding: for width 5 a source row is 15 bytes, a Y row 5 and each chroma row
   3. An image whose rows are padded for alignment, or a rectangle inside a wider image, has to go
   through the form with steps. */
StatusCode wyqiRGBToYUV422_8u_C3P3(const Wyq8u* src, Wyq8u* const dst[3], Size2D roiSize);
StatusCode wyqiRGBToYUV422_8u_P3R(const Wyq8u* const src[3], int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiRGBToYUV422_8u_P3(const Wyq8u* const src[3], Wyq8u* const dst[3], Size2D roiSize);
/* BT.601 4:2:0 (floor(w/2) x floor(h/2) blocks; WarnOddSize for an odd size) and 4:1:1 planes. */
StatusCode wyqiBGRToYCbCr420_8u_C3P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
/* A 7 x 5 image gives 3 x 2 chroma samples, so the last column and row have none of their own. The
   odd size is reported as WarnOddSize, so a caller that compares the status with success alone
   treats such an image as failed. */
StatusCode wyqiBGRToYCbCr420_8u_AC4P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiBGRToYCrCb420_8u_C3P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiBGRToYCrCb420_8u_AC4P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
/* Three-plane 4:2:0 from R, G, B comes in two forms that do not mirror each other: four-channel
   input with Cr before Cb, and three-channel input with Cb before Cr. Since the orders differ in
   which plane gets which component, exchanging dst[1] with dst[2], and their steps with them,
   turns one order into the other. */
StatusCode wyqiRGBToYCrCb420_8u_AC4P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiRGBToYCbCr420_8u_C3P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
/* 4:1:1 keeps one chroma sample for four pixels in a row and every row, where 4:2:0 keeps one for
   a 2 x 2 block. An 8 x 4 image has 2 x 4 chroma samples here and 4 x 2 there: equal counts but
   another shape, so the planes are not interchangeable. */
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
/* The chroma plane holds one two-byte pair per 2 x 2 block, so for an even width its rows are as
   long as the luma rows, and there are half as many. A 640 x 480 image takes 307200 bytes of Y and
   153600 of chroma. The two planes have separate pointers and need not be adjacent. */
StatusCode wyqiBGRToYCbCr420_8u_AC4P2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dstY, int32_t dstYStep, Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roiSize);
StatusCode wyqiRGBToYCbCr420_8u_C3P2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dstY, int32_t dstYStep, Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roiSize);
StatusCode wyqiRGBToYCbCr420_8u_C4P2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dstY, int32_t dstYStep, Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roiSize);
/* BT.709 weights, studio range, 4:2:0 from BGR. */
StatusCode wyqiBGRToYCbCr420_709CSC_8u_C3P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
/* The weights matter most for green: 16 + 219 * 0.7152 = 172.6 for pure green, against 16 + 219 *
   0.587 = 144.6 with BT.601. The planes look the same in layout and range, so the choice has to be
   remembered beside the data and a 709CSC decoder used on it. */
StatusCode wyqiBGRToYCbCr420_709CSC_8u_AC4P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiBGRToYCbCr420_709CSC_8u_C3P2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dstY, int32_t dstYStep, Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roiSize);
StatusCode wyqiBGRToYCbCr420_709CSC_8u_AC4P2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dstY, int32_t dstYStep, Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roiSize);
StatusCode wyqiBGRToYCrCb420_709CSC_8u_C3P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiBGRToYCrCb420_709CSC_8u_AC4P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
/* BT.709 weights, full-range luma, every byte 1..254. */
StatusCode wyqiBGRToCbYCr422_709HDTV_8u_C3C2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
/* Codes 0 and 255 are kept out of the output; digital video interfaces reserve them for timing
   signals. Black luma is therefore 1 and white 254. Data in this range must not go to a
   studio-range decoder, which would stretch 16..235 to the full scale and clip both ends. */
StatusCode wyqiBGRToCbYCr422_709HDTV_8u_AC4C2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiBGRToYCbCr420_709HDTV_8u_AC4P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);

/* --- Luma-chroma decoders: YCbCr and YUV to RGB and BGR at every subsampling, 10-bit packed 4:2:2 --- */

/* One formula per family for every pixel: BT.601 studio range, YUV full-range luma, BT.709 studio (709CSC)
   and full range (709HDTV). C4 destinations get the low byte of alpha; AC4 from AC4 keeps the fourth byte,
   AC4 from planes gets 0. */
StatusCode wyqiYCbCrToRGB_8u_C3R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
/* Studio range is undone by a gain of 255 / 219 = 1.164 on Y - 16. The code (81, 90, 240) gives R
   = 75.7 + 1.596 * 112 = 254.4, G just below 0 and B near -1, so saturation is needed even for
   codes that came from valid colours, because the encoder rounded them. */
StatusCode wyqiYCbCrToRGB_8u_AC4R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCbCrToRGB_8u_P3C3R(const Wyq8u* const src[3], int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
/* alpha is a full int of which the low byte counts: 255 and -1 both give 255, and 256 gives 0.
   This differs from the alphaValue parameters above, which already have the element type. A
   fraction such as 1.0 converts to 1, almost fully transparent, not to 255. */
StatusCode wyqiYCbCrToRGB_8u_P3C4R(const Wyq8u* const src[3], int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t alpha);
StatusCode wyqiYCbCrToRGB_8u_P3R(const Wyq8u* const src[3], int32_t srcStep, Wyq8u* const dst[3], int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCbCrToBGR_8u_P3C3R(const Wyq8u* const src[3], int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCbCrToBGR_8u_P3C4R(const Wyq8u* const src[3], int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t alpha);
StatusCode wyqiYUVToRGB_8u_C3R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYUVToRGB_8u_AC4R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
/* Among the YUV decoders this is the one with an alpha argument. The planar YUV forms with a
   four-byte destination have none and write 0, so their output needs its alpha filled in before
   being blended. */
StatusCode wyqiYUVToRGB_8u_C3C4R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t alpha);
StatusCode wyqiYUVToRGB_8u_P3C3R(const Wyq8u* const src[3], int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYUVToRGB_8u_P3R(const Wyq8u* const src[3], int32_t srcStep, Wyq8u* const dst[3], int32_t dstStep, Size2D roiSize);
/* BT.601 4:2:2, packed (an odd last pixel takes its own chroma byte and the other component of the previous
   pair) or planes with floor(w/2)-wide chroma rows (an odd last pixel takes pair floor(w/2) - 1). */
StatusCode wyqiYCbCr422ToRGB_8u_C2C3R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
/* For width 5 the bytes are Y0 Cb0 Y1 Cr0, Y2 Cb1 Y3 Cr1, Y4 Cb2. Pixel 4 has Cb2 of its own and
   borrows Cr1 from the pair before it. In the YCrCb order the roles turn: the last pixel owns a Cr
   and borrows the Cb. */
StatusCode wyqiYCbCr422ToRGB_8u_C2C4R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t alpha);
StatusCode wyqiYCbCr422ToRGB_8u_C2P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], int32_t dstStep, Size2D roiSize);
/* With floor(5 / 2) = 2 chroma columns, pixel 4 reuses pair 1, the last one present. Reading
   column 2 instead would go past the chroma row. srcStep is an array here, while the 4:4:4
   decoders above, whose planes are equally wide, take one step. */
StatusCode wyqiYCbCr422ToRGB_8u_P3C3R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCbCr422ToBGR_8u_C2C3R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCbCr422ToBGR_8u_C2C4R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t alpha);
StatusCode wyqiYCbCr422ToBGR_8u_P3C3R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCbYCr422ToRGB_8u_C2C3R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCbYCr422ToBGR_8u_C2C4R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t alpha);
StatusCode wyqiYCrCb422ToRGB_8u_C2C3R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCrCb422ToRGB_8u_C2C4R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t alpha);
StatusCode wyqiYCrCb422ToRGB_8u_C2P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCrCb422ToBGR_8u_C2C3R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCrCb422ToBGR_8u_C2C4R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t alpha);
/* 10-bit packed 4:2:2 rows (steps in 32-bit and 16-bit words) to BT.709 colour packed 5-6-5 (the top bits of
   each component held to 0..1023) or to the 10-bit luma. */
StatusCode wyqiYUV422v210ToBGR_709HDTV_32u16u_C3(const Wyq32u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
/* Six pixels take four 32-bit words, three 10-bit samples to a word, so 1920 pixels take 1280
   words. The step is that word count plus any padding; passing the 5120 bytes would skip three
   rows in four. Reducing to 5-6-5 keeps 5 or 6 top bits: 600 becomes 600 >> 5 = 18, or 37 for the
   6-bit component. */
StatusCode wyqiYUV422v210ToRGB_709HDTV_32u16u_C3(const Wyq32u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
/* The luma stays at 10 bits in a 16-bit element, so values do not exceed 1023. Code that treats
   the result as full-scale 16u sees a nearly black image and has to multiply by about 64 first. No
   colour matrix is needed for this output. */
StatusCode wyqiYUV422v210ToGray_709HDTV_32u16u_C3C1(const Wyq32u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
/* BT.601 4:2:0 (floor(w/2) x floor(h/2) blocks; WarnOddSize for an odd size), two-plane and three-plane;
   the _Filter form interpolates chroma horizontally. 4:1:1: the last w mod 4 pixels take the last group's chroma. */
StatusCode wyqiYCbCr420ToRGB_8u_P2C3R(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcCbCr, int32_t srcCbCrStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
/* Luma and chroma have separate steps and pointers, since many buffers pad the two planes
   differently. One chroma pair colours a 2 x 2 block, so luma rows 2j and 2j + 1 both read chroma
   row j; advancing the chroma pointer on every luma row would stretch the colours over twice the
   image. */
StatusCode wyqiYCbCr420ToRGB_8u_P2C4R(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcCbCr, int32_t srcCbCrStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t alpha);
StatusCode wyqiYCbCr420ToBGR_8u_P2C3R(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcCbCr, int32_t srcCbCrStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCbCr420ToBGR_8u_P2C4R(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcCbCr, int32_t srcCbCrStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t alpha);
/* The Cr-first forms have the same parameter types as the Cb-first ones, so the compiler cannot
   catch a mix-up. Its effect is that red and blue tints change places while neutral areas look
   right. */
StatusCode wyqiYCrCb420ToRGB_8u_P2C3R(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcCrCb, int32_t srcCrCbStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCrCb420ToRGB_8u_P2C4R(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcCrCb, int32_t srcCrCbStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t alpha);
StatusCode wyqiYCrCb420ToBGR_8u_P2C3R(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcCrCb, int32_t srcCrCbStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCrCb420ToBGR_8u_P2C4R(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcCrCb, int32_t srcCrCbStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t alpha);
StatusCode wyqiYCbCr420ToBGR_8u_P3C3R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCbCr420ToBGR_8u_P3C4R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t alpha);
StatusCode wyqiYCbCr420ToRGB_8u_P3C3R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCrCb420ToRGB_8u_P3C4R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t alpha);
/* The unfiltered decoders give both pixels of a pair the same chroma, which shows as two-pixel
   steps along coloured vertical edges. Interpolating between neighbouring samples smooths these.
   The output therefore differs from that of the plain forms, so the two should not be mixed within
   one image. */
StatusCode wyqiYCrCb420ToBGR_Filter_8u_P3C4R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t alpha);
StatusCode wyqiYCbCr411ToBGR_8u_P3C3R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
/* For width 10 there are 10 / 4 = 2 whole groups, and pixels 8 and 9 take the chroma of group 1,
   which belongs to pixels 4 to 7. The chroma planes are thus read for 2 columns, and a third
   column, if present, has no effect. */
StatusCode wyqiYCbCr411ToBGR_8u_P3C4R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t alpha);
/* BT.709 studio range (4:2:0 and 4:4:4) and full range (packed CbYCr 4:2:2 and 4:2:0) to BGR. */
StatusCode wyqiYCbCr420ToBGR_709CSC_8u_P3C3R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
/* All three planes are full size in 4:4:4, so a single step is passed where the 4:2:0 form just
   above takes an array. Changing a call from one to the other means changing the step argument as
   well as the function name. */
StatusCode wyqiYCbCrToBGR_709CSC_8u_P3C3R(const Wyq8u* const src[3], int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCbCrToBGR_709CSC_8u_P3C4R(const Wyq8u* const src[3], int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t alpha);
StatusCode wyqiCbYCr422ToBGR_709HDTV_8u_C2C3R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
/* Range and matrix both have to match the encoder. A luma code of 235 is white in the studio-range
   709CSC family but stays at 235 here, so studio data decoded by this form looks washed out: black
   at 16 and white at 235. */
StatusCode wyqiCbYCr422ToBGR_709HDTV_8u_C2C4R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t alpha);
StatusCode wyqiYCbCr420ToBGR_709HDTV_8u_P3C4R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t alpha);
/* YUV 4:2:2 (packed, or planes with ceil(w/2)-wide chroma rows) and 4:2:0; the forms without steps take
   packed rows. */
StatusCode wyqiYUV422ToRGB_8u_C2C3R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
/* With chroma rows rounded up, the odd last pixel has a sample of its own: for width 5, pixel 4
   reads column 2. The planes of wyqiRGBToYUV422_8u_C3P3R have that shape; BT.601 planes, rounded
   down, are one column short for this reader. */
StatusCode wyqiYUV422ToRGB_8u_P3C3R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
/* Each plane is read as if its rows touched, so the chroma pointers advance by ceil(w / 2) per row
   and luma by w. Padding in a single plane shifts every later row of that plane and shows as a
   slanted image. */
StatusCode wyqiYUV422ToRGB_8u_P3C3(const Wyq8u* const src[3], Wyq8u* dst, Size2D roiSize);
StatusCode wyqiYUV422ToRGB_8u_P3R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* const dst[3], int32_t dstStep, Size2D roiSize);
StatusCode wyqiYUV422ToRGB_8u_P3(const Wyq8u* const src[3], Wyq8u* const dst[3], Size2D roiSize);
StatusCode wyqiYUV422ToRGB_8u_P3AC4R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYUV420ToRGB_8u_P3R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* const dst[3], int32_t dstStep, Size2D roiSize);
StatusCode wyqiYUV420ToRGB_8u_P3(const Wyq8u* const src[3], Wyq8u* const dst[3], Size2D roiSize);
StatusCode wyqiYUV420ToRGB_8u_P3C3R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYUV420ToRGB_8u_P3C3(const Wyq8u* const src[3], Wyq8u* dst, Size2D roiSize);
/* Being fed from planes, this form has no fourth component to preserve and writes 0 there. Viewers
   that honour alpha show the result as fully transparent, although the colours are right. */
StatusCode wyqiYUV420ToRGB_8u_P3AC4R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYUV420ToBGR_8u_P3C3R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize);

/* --- Luma-chroma repacking: layouts, subsampling changes, interlaced and filtered chroma --- */
/* Chroma-plane resamplers between 4:2:0 and 4:1:1 or 1620 (w/4 x h/4 chroma), both ways; luma copied. */
StatusCode wyqiYCbCr420To1620_8u_P3R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
/* One 1620 chroma sample covers a 4 x 4 block and one 4:2:0 sample a 2 x 2 block. For a 16 x 16
   image the chroma planes grow from 4 x 4 to 8 x 8. The detail lost by the opposite conversion
   does not return, so the pair does not restore an image. */
StatusCode wyqiYCbCr1620To420_8u_P3R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
/* Chroma changes shape in both directions at once: a 16 x 16 image goes from 8 x 8 samples to 4 x
   16. The destination planes need twice the rows and half the columns of the source, so neither
   the plane heights nor the steps can be reused. */
StatusCode wyqiYCbCr420To411_8u_P3R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiYCbCr411To420_8u_P3R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
/* Interlaced 4:2:2 and 4:2:0, chroma filtered within each field (WarnOddSize for an odd width or a height not a multiple of 4). */
StatusCode wyqiCbYCr422ToYCbCr420_Interlace_8u_C2P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
/* Even and odd rows belong to fields taken at different moments. Filtering across adjacent rows
   would mix the two and leave colour fringes on moving edges, hence the filtering within a field.
   Each field has h / 2 rows and its 4:2:0 chroma h / 4, which is why a height such as 6, with 3
   rows per field, is flagged. */
StatusCode wyqiYCbCr420To422_Interlace_8u_P3R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiYCbCr420ToCbYCr422_Interlace_8u_P3C2R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCbCr422To420_Interlace_8u_P3R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
/* 4:2:0 to 4:2:2 with four-tap interpolated chroma rows, and the sliced two-plane conversions with vertical averages
   (layout 1 first, 4 middle, 16 last slice, 21 whole image; other values ErrBadArgument). */
StatusCode wyqiYCbCr420ToYCbCr422_Filter_8u_P3R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
/* Doubling the chroma height by interpolation makes new rows from several source rows, so the
   result depends on rows above and below. Converting an image in separate strips with this form
   therefore does not match one call near the seams. It differs from the YCbCr form above in the
   order of the two source chroma planes. */
StatusCode wyqiYCrCb420ToYCbCr422_Filter_8u_P3R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiYCbCr420ToYCbCr422_Filter_8u_P2P3R(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcCbCr, int32_t srcCbCrStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
/* Averaging needs the neighbouring chroma row, which lies in another slice except at the image's
   top and bottom, so the function has to be told where the slice sits. 21 is 1 + 4 + 16, but the
   values are not free flags: 5, first plus middle, is refused with ErrBadArgument. An unsliced
   image must pass 21, not 0. */
StatusCode wyqiYCbCr420ToYCbCr422_Filter_8u_P2C2R(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcCbCr, int32_t srcCbCrStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t layout);
StatusCode wyqiYCbCr420ToYCrCb420_Filter_8u_P2P3R(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcCbCr, int32_t srcCbCrStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize, int32_t layout);
/* Packed 4:2:2, two-plane and three-plane repacking by sample copies (4:2:0 chroma from the even row; sizes rounded down). */
StatusCode wyqiYCbCr422ToCbYCr422_8u_C2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
/* Going between the two orders swaps the bytes of each pair: Y Cb Y Cr becomes Cb Y Cr Y. Swapping
   twice restores the data, so this conversion and the one above do the same byte operation and
   lose nothing for even widths. At width 5, rounding down leaves the last pixel unconverted. */
StatusCode wyqiCbYCr422ToYCbCr422_8u_C2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
/* Taking chroma from the even row is a choice of one sample, not an average: rows 1, 3, 5 lose
   theirs. It is cheap and adds no rounding, but thin coloured lines on odd rows lose their colour
   while their luma stays. */
StatusCode wyqiYCbCr422ToYCbCr420_8u_C2P2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dstY, int32_t dstYStep, Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roiSize);
StatusCode wyqiYCbCr422ToYCrCb420_8u_C2P2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dstY, int32_t dstYStep, Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roiSize);
StatusCode wyqiCbYCr422ToYCbCr420_8u_C2P2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dstY, int32_t dstYStep, Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roiSize);
StatusCode wyqiYCbCr422ToYCrCb420_8u_C2P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiCbYCr422ToYCrCb420_8u_C2P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
/* One chroma row has to serve two output rows, so output rows 2j and 2j + 1 carry the same chroma.
   Converting back by taking the even rows then returns the original samples, which makes this
   direction free of loss for even sizes. */
StatusCode wyqiYCbCr420ToYCbCr422_8u_P2C2R(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcCbCr, int32_t srcCbCrStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCbCr420ToCbYCr422_8u_P2C2R(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcCbCr, int32_t srcCbCrStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCbCr420ToYCrCb420_8u_P2P3R(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcCbCr, int32_t srcCbCrStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
/* Samples are interleaved and not computed: the pair at column x of the chroma plane comes from
   column x of the two chroma planes. The source has Cr in src[1] by its order and the destination
   has Cb first, so the planes are crossed on the way; wyqiYCbCr420_8u_P3P2R is the uncrossed form. */
StatusCode wyqiYCrCb420ToYCbCr420_8u_P3P2R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dstY, int32_t dstYStep, Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roiSize);
StatusCode wyqiYCrCb420ToYCbCr422_8u_P3C2R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCrCb420ToCbYCr422_8u_P3C2R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCbCr422_8u_P3C2R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCbCr422_8u_C2P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiYCbCr422ToCbYCr422_8u_P3C2R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCbCr422ToYCrCb422_8u_P3C2R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
/* The exchange touches the two chroma bytes of each four-byte group: Y0 Cb Y1 Cr becomes Y0 Cr Y1
   Cb, with luma in place. It is its own inverse, so the same call turns YCrCb data into YCbCr. */
StatusCode wyqiYCbCr422ToYCrCb422_8u_C2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCrCb422ToYCbCr422_8u_C2P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiCbYCr422ToYCbCr422_8u_C2P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
/* Luma is every second byte, so 8 source bytes give 4 gray ones. Being a copy, it keeps the source
   range: studio data yields a gray image running from 16 to 235, not 0 to 255. */
StatusCode wyqiYCbCr422ToGray_8u_C2C1R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCbCr420_8u_P2P3R(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcCbCr, int32_t srcCbCrStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
/* Splitting and interleaving the chroma are exact inverses, so this form and wyqiYCbCr420_8u_P2P3R
   restore each other's data for even sizes. Exchanging src[1] with src[2], together with their
   steps, yields Cr-first pairs. */
StatusCode wyqiYCbCr420_8u_P3P2R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dstY, int32_t dstYStep, Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roiSize);
StatusCode wyqiYCbCr411_8u_P2P3R(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcCbCr, int32_t srcCbCrStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiYCbCr411_8u_P3P2R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dstY, int32_t dstYStep, Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roiSize);
/* Chroma subsampling changes between 4:2:2, 4:2:0 and 4:1:1 by sample copies (keep even rows or columns, repeat
   rows or columns, move the right sample down or the lower sample right); sizes rounded down. */
StatusCode wyqiYCbCr422ToYCbCr420_8u_C2P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiYCrCb422ToYCbCr420_8u_C2P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiCbYCr422ToYCbCr420_8u_C2P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiYCbCr422ToYCbCr420_8u_P3P2R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dstY, int32_t dstYStep, Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roiSize);
/* Half of the chroma rows go and the columns stay: an 8 x 4 image goes from 4 x 4 chroma samples
   to 4 x 2. The kept rows are 0 and 2. The luma plane keeps its full size. */
StatusCode wyqiYCbCr422ToYCbCr420_8u_P3R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiYCbCr422ToYCbCr411_8u_C2P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiYCrCb422ToYCbCr411_8u_C2P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiCbYCr422ToYCbCr411_8u_C2P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiYCbCr422ToYCbCr411_8u_C2P2R(const Wyq8u* src, int32_t srcStep, Wyq8u* dstY, int32_t dstYStep, Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roiSize);
StatusCode wyqiYCbCr422ToYCbCr411_8u_P3P2R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dstY, int32_t dstYStep, Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roiSize);
/* Here the columns are halved and the rows stay: an 8 x 4 image keeps chroma columns 0 and 2 of
   its four, giving 2 x 4 samples. The colour of pixels 2 and 3 is dropped and they take the sample
   of pixels 0 and 1. */
StatusCode wyqiYCbCr422ToYCbCr411_8u_P3R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiYCbCr420ToYCbCr422_8u_P2P3R(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcCbCr, int32_t srcCbCrStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiYCbCr420ToYCbCr422_8u_P3R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiYCrCb420ToYCbCr422_8u_P3R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
/* A 4 x 2 block of pixels has two chroma samples in both formats, side by side in 4:2:0 and one
   above the other in 4:1:1. The left sample therefore goes to the upper row and the right one to
   the lower. No sample is lost, though the colour of the right half now covers the whole lower
   row. */
StatusCode wyqiYCbCr420ToYCbCr411_8u_P2P3R(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcCbCr, int32_t srcCbCrStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiYCbCr420ToYCbCr411_8u_P3P2R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dstY, int32_t dstYStep, Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roiSize);
StatusCode wyqiYCrCb420ToYCbCr411_8u_P3P2R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dstY, int32_t dstYStep, Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roiSize);
StatusCode wyqiYCbCr411ToYCbCr420_8u_P2P3R(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcCbCr, int32_t srcCbCrStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiYCbCr411ToYCrCb420_8u_P2P3R(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcCbCr, int32_t srcCbCrStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiYCbCr411ToYCbCr420_8u_P3P2R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dstY, int32_t dstYStep, Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roiSize);
/* This is the reverse move: in each 4 x 2 block the upper sample becomes the left one and the
   lower the right one. Running it after the 4:2:0 to 4:1:1 conversion puts every sample back where
   it was, for sizes that are whole multiples of the block. */
StatusCode wyqiYCbCr411ToYCbCr420_8u_P3R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiYCbCr411ToYCbCr422_8u_P2C2R(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcCbCr, int32_t srcCbCrStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCbCr411ToYCbCr422_8u_P2P3R(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcCbCr, int32_t srcCbCrStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiYCbCr411ToYCbCr422_8u_P3C2R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiYCbCr411ToYCrCb422_8u_P3C2R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
/* Each chroma sample is written to two neighbouring columns, so an 8-pixel row goes from samples
   (a, b) to (a, a, b, b). Keeping the even columns afterwards returns (a, b), so widening and
   narrowing again changes nothing. */
StatusCode wyqiYCbCr411ToYCbCr422_8u_P3R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);
StatusCode wyqiYCbCr411ToYCrCb422_8u_P3R(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roiSize);

/* --- Bit reduction and dithering, gamma correction, tone mapping --- */
/* Bit reduction to `levels` (2..256 for 8-bit, 2..65536 for 16-bit destinations) without dithering, with
 * error diffusion (1 Floyd-Steinberg, 2 Jarvis-Judice-Ninke, 3 Stucki) or ordered dithering (4), each with
 * noise 0..100 per cent; pBuffer of at least wyqiReduceBitsGetBufferSize bytes where the path takes one. */
StatusCode wyqiReduceBits_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, int32_t noise, int32_t ditherType, int32_t levels, Wyq8u* pBuffer);
/* Channels are reduced separately, so `levels` counts values per channel and not colours: 2 levels
   in three channels allow 2 * 2 * 2 = 8 colours. Error diffusion passes each pixel's error to
   pixels not yet visited, so an image dithered in separate tiles does not match one call and can
   show seams. */
StatusCode wyqiReduceBits_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, int32_t noise, int32_t ditherType, int32_t levels, Wyq8u* pBuffer);
StatusCode wyqiReduceBits_8u_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, int32_t noise, int32_t ditherType, int32_t levels, Wyq8u* pBuffer);
StatusCode wyqiReduceBits_8u_AC4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, int32_t noise, int32_t ditherType, int32_t levels, Wyq8u* pBuffer);
/* pBuffer is a byte pointer at each depth, and its size is in bytes, not elements. Floyd-Steinberg
   sends error one row down, while Jarvis-Judice-Ninke and Stucki reach two rows down, so the work
   space depends on the dither type and a buffer sized for one type must not be reused for another. */
StatusCode wyqiReduceBits_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize, int32_t noise, int32_t ditherType, int32_t levels, Wyq8u* pBuffer);
StatusCode wyqiReduceBits_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize, int32_t noise, int32_t ditherType, int32_t levels, Wyq8u* pBuffer);
StatusCode wyqiReduceBits_16u_C4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize, int32_t noise, int32_t ditherType, int32_t levels, Wyq8u* pBuffer);
StatusCode wyqiReduceBits_16u_AC4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize, int32_t noise, int32_t ditherType, int32_t levels, Wyq8u* pBuffer);
StatusCode wyqiReduceBits_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize, int32_t noise, int32_t ditherType, int32_t levels, Wyq8u* pBuffer);
StatusCode wyqiReduceBits_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize, int32_t noise, int32_t ditherType, int32_t levels, Wyq8u* pBuffer);
StatusCode wyqiReduceBits_16s_C4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize, int32_t noise, int32_t ditherType, int32_t levels, Wyq8u* pBuffer);
StatusCode wyqiReduceBits_16s_AC4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize, int32_t noise, int32_t ditherType, int32_t levels, Wyq8u* pBuffer);
/* The destination sets the limit on `levels`: a 16u source written to 8u allows at most 256,
   although the source has 65536 values. Moving a call from a 16-bit to an 8-bit destination may
   therefore need a smaller argument. */
StatusCode wyqiReduceBits_16u8u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, int32_t noise, int32_t ditherType, int32_t levels, Wyq8u* pBuffer);
StatusCode wyqiReduceBits_16u8u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, int32_t noise, int32_t ditherType, int32_t levels, Wyq8u* pBuffer);
StatusCode wyqiReduceBits_16u8u_C4R(const Wyq16u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, int32_t noise, int32_t ditherType, int32_t levels, Wyq8u* pBuffer);
StatusCode wyqiReduceBits_16u8u_AC4R(const Wyq16u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, int32_t noise, int32_t ditherType, int32_t levels, Wyq8u* pBuffer);
StatusCode wyqiReduceBits_16s8u_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, int32_t noise, int32_t ditherType, int32_t levels, Wyq8u* pBuffer);
StatusCode wyqiReduceBits_16s8u_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, int32_t noise, int32_t ditherType, int32_t levels, Wyq8u* pBuffer);
StatusCode wyqiReduceBits_16s8u_C4R(const Wyq16s* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, int32_t noise, int32_t ditherType, int32_t levels, Wyq8u* pBuffer);
StatusCode wyqiReduceBits_16s8u_AC4R(const Wyq16s* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, int32_t noise, int32_t ditherType, int32_t levels, Wyq8u* pBuffer);
StatusCode wyqiReduceBits_32f8u_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, int32_t noise, int32_t ditherType, int32_t levels, Wyq8u* pBuffer);
StatusCode wyqiReduceBits_32f8u_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, int32_t noise, int32_t ditherType, int32_t levels, Wyq8u* pBuffer);
StatusCode wyqiReduceBits_32f8u_C4R(const Wyq32f* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, int32_t noise, int32_t ditherType, int32_t levels, Wyq8u* pBuffer);
StatusCode wyqiReduceBits_32f8u_AC4R(const Wyq32f* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, int32_t noise, int32_t ditherType, int32_t levels, Wyq8u* pBuffer);
StatusCode wyqiReduceBits_32f16u_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize, int32_t noise, int32_t ditherType, int32_t levels, Wyq8u* pBuffer);
StatusCode wyqiReduceBits_32f16u_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize, int32_t noise, int32_t ditherType, int32_t levels, Wyq8u* pBuffer);
StatusCode wyqiReduceBits_32f16u_C4R(const Wyq32f* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize, int32_t noise, int32_t ditherType, int32_t levels, Wyq8u* pBuffer);
StatusCode wyqiReduceBits_32f16u_AC4R(const Wyq32f* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize, int32_t noise, int32_t ditherType, int32_t levels, Wyq8u* pBuffer);
StatusCode wyqiReduceBits_32f16s_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize, int32_t noise, int32_t ditherType, int32_t levels, Wyq8u* pBuffer);
StatusCode wyqiReduceBits_32f16s_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize, int32_t noise, int32_t ditherType, int32_t levels, Wyq8u* pBuffer);
StatusCode wyqiReduceBits_32f16s_C4R(const Wyq32f* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize, int32_t noise, int32_t ditherType, int32_t levels, Wyq8u* pBuffer);
StatusCode wyqiReduceBits_32f16s_AC4R(const Wyq32f* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize, int32_t noise, int32_t ditherType, int32_t levels, Wyq8u* pBuffer);
/* Call this first, with the layout, size, noise and dither type of the later call, since a change
   in one of them can change the answer. The number of levels and the sample type are not
   parameters, so one result serves the various depths and level counts. The size is returned
   through pBufferSize and the status as the return value. */
StatusCode wyqiReduceBitsGetBufferSize(ChanLayout layout, Size2D roiSize, int32_t noise, int32_t ditherType, int32_t* pBufferSize);
/* One bit per pixel, most significant bit first from bit 7 - (dstBitOffset mod 8); threshold or Stucki (3). */
StatusCode wyqiReduceBits_8u1u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, int32_t dstBitOffset, Size2D roiSize, int32_t reserved1, int32_t reserved2, int32_t ditherType, Wyq8u threshold, Wyq8u* pBuffer);
/* The BT.709 transfer curve, forward (encode) and inverse (decode); 32f over the range [vMin, vMax]. */
StatusCode wyqiGammaFwd_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
/* The BT.709 curve is 4.5 * x below 0.018 and 1.099 * x^0.45 - 0.099 above. Code 128 is 0.502,
   which maps to 0.707 and code 180; code 4 falls in the linear part and gives 18. The curve is
   applied to each channel alone, so the in-place form works equally for R, G, B and B, G, R order. */
StatusCode wyqiGammaFwd_8u_C3IR(Wyq8u* pSrcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiGammaFwd_8u_AC4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiGammaFwd_8u_AC4IR(Wyq8u* pSrcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiGammaFwd_8u_P3R(const Wyq8u* const pSrc[3], int32_t srcStep, Wyq8u* const pDst[3], int32_t dstStep, Size2D roiSize);
StatusCode wyqiGammaFwd_8u_IP3R(Wyq8u* const pSrcDst[3], int32_t srcDstStep, Size2D roiSize);
/* At 16 bits the linear part ends near 0.018 * 65535 = 1180, so code 1000 becomes 4500. The finer
   scale keeps dark tones apart that share a code at 8 bits, which makes this depth the better one
   for holding linear data between an inverse and a forward call. */
StatusCode wyqiGammaFwd_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiGammaFwd_16u_C3IR(Wyq16u* pSrcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiGammaFwd_16u_AC4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiGammaFwd_16u_AC4IR(Wyq16u* pSrcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiGammaFwd_16u_P3R(const Wyq16u* const pSrc[3], int32_t srcStep, Wyq16u* const pDst[3], int32_t dstStep, Size2D roiSize);
StatusCode wyqiGammaFwd_16u_IP3R(Wyq16u* const pSrcDst[3], int32_t srcDstStep, Size2D roiSize);
/* vMin and vMax describe the data, and the curve works on the position of a value between them:
   with 0 and 1, an input of 0.5 gives 0.7055. An image scaled to 0..255 needs those limits
   instead. The range must have a width, so vMax has to lie above vMin. */
StatusCode wyqiGammaFwd_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize, Wyq32f vMin, Wyq32f vMax);
StatusCode wyqiGammaFwd_32f_C3IR(Wyq32f* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq32f vMin, Wyq32f vMax);
StatusCode wyqiGammaFwd_32f_AC4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize, Wyq32f vMin, Wyq32f vMax);
StatusCode wyqiGammaFwd_32f_AC4IR(Wyq32f* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq32f vMin, Wyq32f vMax);
StatusCode wyqiGammaFwd_32f_P3R(const Wyq32f* const pSrc[3], int32_t srcStep, Wyq32f* const pDst[3], int32_t dstStep, Size2D roiSize, Wyq32f vMin, Wyq32f vMax);
StatusCode wyqiGammaFwd_32f_IP3R(Wyq32f* const pSrcDst[3], int32_t srcDstStep, Size2D roiSize, Wyq32f vMin, Wyq32f vMax);
StatusCode wyqiGammaInv_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
/* Decoding to 8 bits merges dark codes: codes 1 and 2 are divided by 4.5 and become 0.22 and 0.44,
   both nearest to 0. Encoding again cannot separate them, and since this form overwrites its
   input, the original is gone. Mid-tones fare better: 180 decodes to 127.6, nearest to 128, which
   encodes to 180. */
StatusCode wyqiGammaInv_8u_C3IR(Wyq8u* pSrcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiGammaInv_8u_AC4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiGammaInv_8u_AC4IR(Wyq8u* pSrcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiGammaInv_8u_P3R(const Wyq8u* const pSrc[3], int32_t srcStep, Wyq8u* const pDst[3], int32_t dstStep, Size2D roiSize);
StatusCode wyqiGammaInv_8u_IP3R(Wyq8u* const pSrcDst[3], int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiGammaInv_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiGammaInv_16u_C3IR(Wyq16u* pSrcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiGammaInv_16u_AC4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiGammaInv_16u_AC4IR(Wyq16u* pSrcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiGammaInv_16u_P3R(const Wyq16u* const pSrc[3], int32_t srcStep, Wyq16u* const pDst[3], int32_t dstStep, Size2D roiSize);
StatusCode wyqiGammaInv_16u_IP3R(Wyq16u* const pSrcDst[3], int32_t srcDstStep, Size2D roiSize);
/* The limits should be those given to the forward call. With another range the value's position
   between vMin and vMax changes, the curve is entered at a different point, and the result is not
   the original even after rescaling. */
StatusCode wyqiGammaInv_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize, Wyq32f vMin, Wyq32f vMax);
StatusCode wyqiGammaInv_32f_C3IR(Wyq32f* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq32f vMin, Wyq32f vMax);
StatusCode wyqiGammaInv_32f_AC4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize, Wyq32f vMin, Wyq32f vMax);
StatusCode wyqiGammaInv_32f_AC4IR(Wyq32f* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq32f vMin, Wyq32f vMax);
StatusCode wyqiGammaInv_32f_P3R(const Wyq32f* const pSrc[3], int32_t srcStep, Wyq32f* const pDst[3], int32_t dstStep, Size2D roiSize, Wyq32f vMin, Wyq32f vMax);
StatusCode wyqiGammaInv_32f_IP3R(Wyq32f* const pSrcDst[3], int32_t srcDstStep, Size2D roiSize, Wyq32f vMin, Wyq32f vMax);
/* 32f to 8u by one linear scale: white at the image maximum, or at twice the mean (saturated above). */
StatusCode wyqiToneMapLinear_32f8u_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
/* With a mean of 0.4, white lies at 0.8: a pixel at the mean maps to 127.5 and one at 1.2
   saturates to 255. The maximum-based form keeps every highlight, but a single very bright pixel
   darkens the rest: with a maximum of 4, a pixel of 1 gets 63.75. */
StatusCode wyqiToneMapMean_32f8u_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize);

/* --- Demosaicing: bilinear with edge-directed green, gradient voting (VNG), adaptive homogeneity (AHD) --- */
/* grid: the 2x2 pattern at the image's top-left pixel, 0 BGGR, 1 RGGB, 2 GBRG, 3 GRBG; pSrc addresses pixel
 * (0, 0) of the whole image, pDst the pixel of the rectangle's origin. */
StatusCode wyqiCFAToRGB_8u_C1C3R(const Wyq8u* pSrc, Rect2D srcRoi, Size2D srcSize, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, int32_t grid);
/* Because grid refers to the whole image, it stays the same when srcRoi moves; for a rectangle
   starting at column 1 of a BGGR image, the caller still passes 0 and not 2. Passing the address
   of the rectangle as pSrc as well would apply the offset twice. The destination differs: it
   starts at the rectangle's first pixel. */
StatusCode wyqiCFAToRGB_16u_C1C3R(const Wyq16u* pSrc, Rect2D srcRoi, Size2D srcSize, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, int32_t grid);
/* B, G, R scaled by pScale[0..2] (null: 1); the fourth channel of computed pixels is kept. */
StatusCode wyqiCFAToBGRA_VNG_8u_C1C4R_L(const Wyq8u* pSrc, Rect2D srcRoi, Size2D srcSize, int32_t srcStep, const Wyq32f* pScale, Wyq8u* pDst, int32_t dstStep, int32_t grid);
/* pBuffer: 30 rows of (clipped width + 8) elements, rows bufferStep bytes apart. */
StatusCode wyqiDemosaicAHD_8u_C1C3R(const Wyq8u* pSrc, Rect2D srcRoi, Size2D srcSize, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, int32_t grid, Wyq8u* pBuffer, int32_t bufferStep);
/* The buffer is counted in elements but its step in bytes, which matters at 16 bits. For a clipped
   width of 1000 a row has 1008 elements, so bufferStep is at least 2016 and the whole buffer 30 *
   2016 = 60480 bytes. The same width at 8 bits needs 1008 and 30240. */
StatusCode wyqiDemosaicAHD_16u_C1C3R(const Wyq16u* pSrc, Rect2D srcRoi, Size2D srcSize, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, int32_t grid, Wyq16u* pBuffer, int32_t bufferStep);
/* Since the fourth channel is kept, the caller has to fill the destination's alpha beforehand, or
   it holds whatever the memory held. pScale follows the output order, so pScale[0] is the gain of
   blue and pScale[2] that of red. Despite the _L ending, steps and sizes are the ordinary int32_t
   and Size2D, unlike the planar Lab forms. */
StatusCode wyqiCFAToBGRA_VNG_16u_C1C4R_L(const Wyq16u* pSrc, Rect2D srcRoi, Size2D srcSize, int32_t srcStep, const Wyq32f* pScale, Wyq16u* pDst, int32_t dstStep, int32_t grid);

#ifdef __cplusplus
}
#endif
#endif
