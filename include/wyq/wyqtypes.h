/*
 * wyqtypes.h - types, status codes and records shared by every wyq library.
 *
 * Every domain header includes this one. It is plain C99 and C++ compatible,
 * depends on <stdint.h> and <stddef.h> only, and declares no functions: it
 * fixes the binary interface (element types, geometry records, the version
 * record and the numeric option and result codes) that all libraries share.
 */
#ifndef WYQ_WYQTYPES_H
#define WYQ_WYQTYPES_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Compile-time check usable from C99 and C++. C99 has no static assertion, so
 * there a false condition declares an array of negative size; `tag` must be
 * unique per use because it names that array type.
 */
#if defined(__cplusplus)
#define WYQ_STATIC_ASSERT(cond, tag) static_assert((cond), #tag)
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define WYQ_STATIC_ASSERT(cond, tag) _Static_assert((cond), #tag)
#else
#define WYQ_STATIC_ASSERT(cond, tag) \
    typedef char wyq_static_assert_##tag[(cond) ? 1 : -1]
#endif

/* ------------------------------------------------------------------------ */
/* Element types                                                            */
/* ------------------------------------------------------------------------ */

typedef uint8_t  Wyq8u;
typedef int8_t   Wyq8s;
typedef uint16_t Wyq16u;
typedef int16_t  Wyq16s;
typedef uint32_t Wyq32u;
typedef int32_t  Wyq32s;
typedef uint64_t Wyq64u;
typedef int64_t  Wyq64s;
typedef float    Wyq32f;
typedef double   Wyq64f;

/* Half-precision value held as its raw 16-bit pattern (sign, 5-bit exponent,
 * 10-bit fraction); no arithmetic is implied by the type. */
typedef uint16_t Wyq16f;

/* Complex values: interleaved {re, im} pairs of the base type, real part
 * first. Arrays of these are the interleaved complex layouts. */
typedef struct Wyq8sc  { Wyq8s  re; Wyq8s  im; } Wyq8sc;
typedef struct Wyq16sc { Wyq16s re; Wyq16s im; } Wyq16sc;
typedef struct Wyq32sc { Wyq32s re; Wyq32s im; } Wyq32sc;
typedef struct Wyq64sc { Wyq64s re; Wyq64s im; } Wyq64sc;
typedef struct Wyq32fc { Wyq32f re; Wyq32f im; } Wyq32fc;
typedef struct Wyq64fc { Wyq64f re; Wyq64f im; } Wyq64fc;

/* ------------------------------------------------------------------------ */
/* Geometry records                                                         */
/* ------------------------------------------------------------------------ */

/* Region size in elements; a width or height below 1 is normally rejected
 * with ErrSize. Passed by value. */
typedef struct Size2D {
    int32_t width;
    int32_t height;
} Size2D;

/* Region size of the _L forms: platform-width members (32-bit in the 32-bit builds, 64-bit on x86-64).
 * Passed by value. */
typedef struct Size2D_L {
    intptr_t width;
    intptr_t height;
} Size2D_L;

/* Anchor, offset or seed position. */
typedef struct Point2D {
    int32_t x;
    int32_t y;
} Point2D;

/* Rectangle: top-left corner and size. */
typedef struct Rect2D {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
} Rect2D;

/* Volume size in elements. */
typedef struct Size3D {
    int32_t width;
    int32_t height;
    int32_t depth;
} Size3D;

/* Volume size of the _L forms: platform-width members, as Size2D_L. Passed by value. */
typedef struct Size3D_L {
    intptr_t width;
    intptr_t height;
    intptr_t depth;
} Size3D_L;

/* Anchor of a volume kernel. */
typedef struct Point3D {
    int32_t x;
    int32_t y;
    int32_t z;
} Point3D;

/* Volume of interest: front-top-left corner and size. */
typedef struct Box3D {
    int32_t x;
    int32_t y;
    int32_t z;
    int32_t width;
    int32_t height;
    int32_t depth;
} Box3D;

/* ------------------------------------------------------------------------ */
/* Version record                                                           */
/* ------------------------------------------------------------------------ */

/*
 * One static, read-only record per library image, returned by its version
 * query. The layout is part of the binary interface: 32 bytes with 4-byte
 * pointers, 48 bytes on x86-64, where four zero padding bytes follow
 * targetCode so that the pointers are 8-byte aligned.
 */
typedef struct VersionRecord {
    int32_t     major;         /* release numbers, equal in every image */
    int32_t     minor;
    int32_t     patch;
    int32_t     revision;      /* revision of the release's sources */
    char        targetCode[4]; /* two-character build code, then two NULs */
    const char* libraryName;   /* "<domain word> <processor word> (<code>)" */
    const char* versionText;   /* "<major>.<minor>.<patch> <stage> (r<revision>)" */
    const char* buildDateText; /* "Mmm dd yyyy", 11 characters */
} VersionRecord;

#if defined(__x86_64__) || defined(_M_X64)
WYQ_STATIC_ASSERT(offsetof(VersionRecord, major) == 0, ver_major_at_0);
WYQ_STATIC_ASSERT(offsetof(VersionRecord, minor) == 4, ver_minor_at_4);
WYQ_STATIC_ASSERT(offsetof(VersionRecord, patch) == 8, ver_patch_at_8);
WYQ_STATIC_ASSERT(offsetof(VersionRecord, revision) == 12, ver_revision_at_12);
WYQ_STATIC_ASSERT(offsetof(VersionRecord, targetCode) == 16, ver_target_at_16);
WYQ_STATIC_ASSERT(offsetof(VersionRecord, libraryName) == 24, ver_name_at_24);
WYQ_STATIC_ASSERT(offsetof(VersionRecord, versionText) == 32, ver_text_at_32);
WYQ_STATIC_ASSERT(offsetof(VersionRecord, buildDateText) == 40, ver_date_at_40);
WYQ_STATIC_ASSERT(sizeof(VersionRecord) == 48, ver_size_48);
#elif defined(__i386__) || defined(_M_IX86)
WYQ_STATIC_ASSERT(offsetof(VersionRecord, major) == 0, ver_major_at_0);
WYQ_STATIC_ASSERT(offsetof(VersionRecord, minor) == 4, ver_minor_at_4);
WYQ_STATIC_ASSERT(offsetof(VersionRecord, patch) == 8, ver_patch_at_8);
WYQ_STATIC_ASSERT(offsetof(VersionRecord, revision) == 12, ver_revision_at_12);
WYQ_STATIC_ASSERT(offsetof(VersionRecord, targetCode) == 16, ver_target_at_16);
WYQ_STATIC_ASSERT(offsetof(VersionRecord, libraryName) == 20, ver_name_at_20);
WYQ_STATIC_ASSERT(offsetof(VersionRecord, versionText) == 24, ver_text_at_24);
WYQ_STATIC_ASSERT(offsetof(VersionRecord, buildDateText) == 28, ver_date_at_28);
WYQ_STATIC_ASSERT(sizeof(VersionRecord) == 32, ver_size_32);
#endif

/* ------------------------------------------------------------------------ */
/* Status codes                                                             */
/* ------------------------------------------------------------------------ */

/*
 * Result of every function that reports one. 0 is the only success value;
 * negative values are errors (the call was refused or its work failed),
 * positive values are warnings (the call finished; the code says what was
 * unusual and how much output is written). The 118 values below are the
 * complete set: no function returns any other number, and the numbers in the
 * gaps (-3, -48, ...) never occur.
 */
typedef int32_t StatusCode;

enum {
    StatusOk                = 0,     /* done; every output written */

    /* Errors. */
    ErrFailed               = -1,    /* an operation that cannot be completed (code lengths that cannot be limited) */
    ErrDerivedSize          = -2,    /* failure with no narrower code: derived count overflows, inconsistent coded data, unknown state phase */
    ErrNoSpace              = -4,    /* a buffer bound was reached, or a required buffer exceeds the 32-bit range */
    ErrBadArgument          = -5,    /* an argument lies outside the set or range the family accepts */
    ErrSize                 = -6,    /* a size, length or count is below 1 or below the family's minimum */
    ErrRange                = -7,    /* lower bound above upper bound, levels not rising, or a selector outside its set */
    ErrNullPointer          = -8,    /* a required pointer (or a row pointer of a pointer array) is null */
    ErrWorkBuffer           = -9,    /* an aligned work pointer is null, or an index built into a state leaves the 32-bit range */
    ErrDivByZeroConst       = -10,   /* a caller-given divisor is zero */
    ErrOutOfRange           = -11,   /* a position, offset, bit count or value lies outside its permitted range */
    ErrValueRange           = -12,   /* the value range of a scaling is empty (max - min not positive) */
    ErrSpecMismatch         = -13,   /* a setup or state block lacks its family's identifying word, or its fields do not fit the call */
    ErrMode                 = -14,   /* a mode, flag or option is not supported by this call */
    ErrNegativeLength       = -15,   /* a string length or position is negative, or a position lies beyond the string */
    ErrStep                 = -16,   /* a row step is below 1 or smaller than one row of the region */
    ErrFftOrder             = -17,   /* a transform order is above 30 or above the limit of the transform kind */
    ErrFftFlag              = -18,   /* a transform normalisation flag is not 1, 2, 4 or 8 */
    ErrThreshold            = -19,   /* threshold levels are inconsistent (lower above upper, or negative where not allowed) */
    ErrThresholdNegative    = -20,   /* a negative level given to an absolute-value, complex or inverse threshold */
    ErrMomentZero           = -21,   /* the normalising moment has magnitude at most 2^-52 */
    ErrMirrorAxis           = -22,   /* the mirror axis is not supported by this form */
    ErrInterpolation        = -23,   /* the interpolation code is not accepted by this family */
    ErrResizeFactor         = -24,   /* a resize factor is zero or negative */
    ErrFilterOrder          = -25,   /* an IIR filter order is below 1 */
    ErrTapsLength           = -26,   /* an FIR tap count is below 1 */
    ErrRelFreq              = -27,   /* a relative frequency lies outside [0, 1) */
    ErrFirMrPhase           = -28,   /* a multi-rate FIR phase lies outside [0, factor) */
    ErrFirMrFactor          = -29,   /* a multi-rate FIR up- or down-sampling factor is below 1 */
    ErrSamplePhase          = -30,   /* an up- or down-sampling phase lies outside [0, factor) */
    ErrSampleFactor         = -31,   /* an up- or down-sampling factor is below 1 */
    ErrShift                = -32,   /* a shift count is negative */
    ErrMaskSize             = -33,   /* a mask size is below 1, even where it must be odd, or a mask code is not offered */
    ErrAnchor               = -34,   /* an anchor lies outside the mask or kernel */
    ErrWtOffset             = -35,   /* a wavelet filter offset is below -1 */
    ErrEpsilon              = -36,   /* a comparison tolerance is negative */
    ErrStepTooSmall         = -37,   /* a row step is smaller than one row (where ErrStep covers steps below 1) */
    ErrJaehneMagnitude      = -38,   /* the magnitude of a Jaehne test vector is negative */
    ErrKaiserAlpha          = -39,   /* the Kaiser parameter is too large for the window length */
    ErrTriangleAsym         = -40,   /* a triangle-wave asymmetry lies outside [-pi, pi) */
    ErrTrianglePhase        = -41,   /* a triangle-wave phase lies outside [0, 2 pi) */
    ErrTriangleFreq         = -42,   /* a triangle-wave relative frequency lies outside [0, 0.5) */
    ErrTriangleMagnitude    = -43,   /* a triangle-wave magnitude is not positive (below 1 for integer output) */
    ErrTonePhase            = -44,   /* a tone phase lies outside [0, 2 pi) */
    ErrToneFreq             = -45,   /* a tone relative frequency lies outside [0, 0.5) real or [0, 1) complex */
    ErrToneMagnitude        = -46,   /* a tone magnitude is not positive (below 1 for integer output) */
    ErrChannelCode          = -47,   /* a channel count, layout code or channel index is outside the accepted set */
    ErrGammaRange           = -49,   /* the value range of a gamma correction is empty */
    ErrAlphaOp              = -50,   /* the compositing operation code is above 11 */
    ErrDivisorZero          = -51,   /* the divisor of an integer kernel is zero */
    ErrChannelOfInterest    = -52,   /* the channel of interest is not 1, 2 or 3 */
    ErrChannels             = -53,   /* the number of channels is not supported */
    ErrLevels               = -54,   /* the output level count lies outside 2..256 (2..65536 for 16-bit output) */
    ErrNoiseRange           = -55,   /* a noise amount is above 100 per cent */
    ErrCoefficients         = -56,   /* degenerate input: collapsed quadrangle, non-invertible transform, non-positive metric */
    ErrSrcRect              = -57,   /* a source rectangle is smaller than 2 pixels across or lies outside the source */
    ErrQuad                 = -58,   /* a quadrangle has three collinear consecutive vertices or is not convex */
    ErrDataType             = -59,   /* the ElemType code is not accepted */
    ErrChannelOrder         = -60,   /* a channel-order index lies outside the source channels */
    ErrLutLevels            = -106,  /* a lookup table has fewer than 2 levels */
    ErrHistLevels           = -107,  /* a histogram has fewer than 2 levels */
    ErrStepAlign            = -108,  /* a row step is not a multiple of the element size */
    ErrNoiseValue           = -125,  /* a noise level lies outside [0, 1) */
    ErrRegexEscape          = -183,  /* a pattern holds a malformed escape or an unknown property name */
    ErrRegexSyntax          = -184,  /* a pattern has a syntax error (unclosed quote or class, reversed class range) */
    ErrReplaceTemplate      = -185,  /* a reference to a missing group, or a malformed "$" in a replacement template */
    ErrRegexNesting         = -186,  /* malformed group: unbalanced, bad inline option, variable-length look-behind, unsupported */
    ErrRegexQuantifier      = -187,  /* a quantifier follows an element that cannot repeat */
    ErrMatchLimit           = -188,  /* a search exceeded the match limit of its state */
    ErrRegexState           = -189,  /* a regular-expression state lacks its identifying word */
    ErrRegexOption          = -190,  /* an option letter is not accepted */
    ErrSparseTaps           = -194,  /* sparse tap positions are negative or not strictly increasing */
    ErrDeflateBlock         = -200,  /* compressed data or a code-length table cannot form a valid code */
    ErrIirGenOrder          = -206,  /* an IIR design order lies outside 1..12 */
    ErrIirGenCutoff         = -208,  /* an IIR design cut-off frequency lies outside (0, 0.5) */
    ErrIirGenPassband       = -209,  /* an IIR design pass-band ripple lies outside (0, 29] */
    ErrQualityDenominator   = -210,  /* the quality-index denominator is below 2^-23; the index is written as NaN */
    ErrCenterWeight         = -211,  /* a centre-pixel weight is zero or negative */
    ErrDecimationFraction   = -212,  /* the decimation fraction code is not 0..4 */
    ErrRoundMode            = -213,  /* the rounding mode (with its flag) is not accepted */
    ErrLzoStream            = -214,  /* corrupt LZO input: a run would pass the end of its buffer */
    ErrDitherType           = -224,  /* the dithering method is not accepted */
    ErrBorder               = -225,  /* the border word is 256 or more, or its kind is not accepted by the family */
    ErrChromaAlign          = -227,  /* an offset or size is odd where chroma subsampling needs it even */
    ErrAlgorithm            = -228,  /* the algorithm selector is above 2, or its normalisation or shape byte is not accepted */
    ErrNorm                 = -229,  /* the norm code is not accepted */
    ErrGradientKernel       = -230,  /* the gradient kernel code is not 2, 5 or 8 */
    ErrDirection            = -231,  /* a warp direction flag is not 0 or 1 */
    ErrSizeOverflow         = -232,  /* a computed size exceeds 2^31 - 1 bytes, or a dimension exceeds an _L limit */
    ErrQuadFlag             = -233,  /* a quadrangle warp flag is not 0 or 1 */
    ErrIirIirLength         = -234,  /* the vector is too short for the forward-backward IIR of this order */
    ErrInPlace              = -9998, /* source and destination are the same buffer, which this function refuses */

    /* Warnings. */
    WarnNothingDone         = 1,     /* nothing to do; no output written */
    WarnDivByZero           = 2,     /* a division by zero (or a zero reference norm); those results follow the zero-divisor rule */
    WarnSqrtNegative        = 3,     /* a square root of a negative value was taken */
    WarnInvZero             = 4,     /* an inverse threshold met a zero element */
    WarnEvenMask            = 5,     /* an even median mask length was reduced by one */
    WarnLogZero             = 7,     /* a logarithm of zero was taken */
    WarnLogNegative         = 8,     /* a logarithm of a negative value was taken */
    WarnNonFinite           = 9,     /* infinities or NaNs were left out; the result describes the finite elements */
    WarnOverflow            = 12,    /* a result did not fit: overflow to infinity, a size above 2^31 - 1, or a short output array */
    WarnUnderflow           = 17,    /* an element underflowed */
    WarnSingularity         = 18,    /* an element lies on a pole; its result is a signed infinity */
    WarnDomain              = 19,    /* an element lies outside the function's domain; its result is NaN */
    WarnSrcNotConsumed      = 26,    /* the destination list ran out before the source was used up */
    WarnTruncated           = 27,    /* a split-off substring was cut to the length of its destination */
    WarnNotParallelogram    = 28,    /* not a parallelogram; the transform of the first three vertices is used */
    WarnSrcRoiOutside       = 29,    /* the source region does not meet the source image; nothing written */
    WarnQuadOutside         = 30,    /* the transformed source does not meet the destination region; nothing written */
    WarnSrcIncomplete       = 32,    /* the source ended inside a coded sequence; more input is needed */
    WarnDstFull             = 33,    /* the destination filled up first; it holds what fits */
    WarnOddSize             = 35,    /* a size is not a multiple of the chroma subsampling; converted anyway */
    WarnKernelNotSymmetric  = 38,    /* a kernel is not symmetric; the spec was built from its left half and centre */
    WarnEvenWeight          = 39,    /* an even centre weight was reduced by one */
    WarnSrcVoiOutside       = 40,    /* the source volume of interest does not meet the source volume; nothing written */
    WarnAntialiasIgnored    = 46,    /* antialiasing does not apply to this interpolation and was ignored */
    WarnWorkLimit           = 47,    /* a bounded sort hit its work limit; the output is not a result */
    WarnCropped             = 48,    /* the destination region reaches past the destination; only the inside is written */
    WarnRoundFlagIgnored    = 52     /* the rounding flag was given with a data type that does not use it */
};

/* ------------------------------------------------------------------------ */
/* Option codes                                                             */
/* ------------------------------------------------------------------------ */

/*
 * Data-type argument of size queries and initialisation functions. Any value
 * outside the set is ErrDataType. Besides the named codes, 0 (1-bit),
 * 9 (unsigned 32-bit), 15 (unsigned 64-bit) and 17 (signed 64-bit) belong to
 * the set; each function accepts its own subset.
 */
typedef int32_t ElemType;

enum {
    Elem8u   = 1,
    Elem16u  = 5,
    Elem16s  = 7,
    Elem32s  = 11,
    Elem32f  = 13,
    Elem32fc = 14,
    Elem64f  = 19,
    Elem64fc = 20
};

/* Rounding of integer results. RoundAccurateFlag is a flag bit that may be
 * or-ed into a mode; each function states whether it accepts, uses or
 * ignores it. A mode a function does not accept is ErrRoundMode. */
typedef int32_t RoundMode;

enum {
    RoundZero         = 0,    /* toward zero */
    RoundNear         = 1,    /* to nearest, ties to even */
    RoundHalfAway     = 2,    /* to nearest, ties away from zero */
    RoundAccurateFlag = 0x10
};

/* Speed/accuracy hint. */
typedef int32_t AlgHint;

enum {
    HintNone     = 0,
    HintFast     = 1,
    HintAccurate = 2     /* double accumulation, exact rounding */
};

/* Channel layout argument of size queries. */
typedef int32_t ChanLayout;

enum {
    LayoutC1  = 1,
    LayoutC3  = 3,
    LayoutC4  = 4,
    LayoutAC4 = 9
};

/* Algorithm word: bits 0-7 the algorithm, bits 8-15 a normalisation, bits 16-23 the output shape. */
typedef int32_t AlgType;

enum {
    AlgAuto    = 0,
    AlgDirect  = 1,
    AlgFFT     = 2,
    ShapeFull  = 0x00000,
    ShapeValid = 0x10000,
    ShapeSame  = 0x20000
};

/* Relation of a comparison: element <op> reference. */
typedef int32_t CmpOp;

enum {
    CmpLT = 0,
    CmpLE = 1,
    CmpEQ = 2,
    CmpGE = 3,
    CmpGT = 4
};

/* Norm of a gradient magnitude: |dx| + |dy| (NormL1), the Euclidean length (NormL2), max(|dx|, |dy|) (NormInf). */
typedef int32_t NormFlag;
enum { NormInf = 1, NormL1 = 2, NormL2 = 4 };

/*
 * Border word: the low four bits select how pixels outside the region are
 * made; the side bits say that the caller's memory beyond that side of the
 * region is readable and is used instead. For images a word of 256 or more
 * is ErrBorder; each family accepts its own subset of kinds and bits.
 */
typedef int32_t BorderWord;

enum {
    BorderRepl        = 1,      /* replicate the edge pixel */
    BorderWrap        = 2,      /* wrap around to the opposite edge */
    BorderMirr        = 3,      /* mirror without repeating the edge pixel */
    BorderMirrR       = 4,      /* mirror repeating the edge pixel */
    BorderExtreme     = 5,      /* the element type's extreme value (morphology) */
    BorderConst       = 6,      /* the caller's constant value */
    BorderTransp      = 7,      /* leave the destination pixel unchanged */

    BorderTopInMem    = 0x10,   /* rows above the region are readable */
    BorderBottomInMem = 0x20,   /* rows below the region are readable */
    BorderLeftInMem   = 0x40,   /* pixels left of the region are readable */
    BorderRightInMem  = 0x80,   /* pixels right of the region are readable */
    BorderAllInMem    = 0xF0,   /* all four sides readable; used alone */

    /* Volumes only. */
    BorderFrontInMem  = 0x1000, /* planes in front of the volume are readable */
    BorderBackInMem   = 0x2000, /* planes behind the volume are readable */
    BorderAllInMem3D  = 0x30F0  /* all six sides readable; used alone */
};

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* WYQ_WYQTYPES_H */
