/*
 * The shared public header must be usable from plain C99. This translation
 * unit is compiled as C99 with warnings as errors; the file-scope checks
 * below fail the compilation if the binary interface drifts, and the probe
 * function exercises the records the way a C caller would.
 */
#include "wyq/wyq.h"

int wyq_header_c_probe(void);

/* Status codes are signed 32-bit values. */
WYQ_STATIC_ASSERT(sizeof(StatusCode) == 4, probe_status_size);
WYQ_STATIC_ASSERT((StatusCode)-1 < 0, probe_status_signed);
WYQ_STATIC_ASSERT(StatusOk == 0, probe_ok_zero);
WYQ_STATIC_ASSERT(ErrNullPointer == -8 && ErrSize == -6 && ErrStep == -16, probe_common_errors);
WYQ_STATIC_ASSERT(ErrDerivedSize == -2 && ErrChannelCode == -47 && ErrGammaRange == -49, probe_error_gaps);
WYQ_STATIC_ASSERT(ErrInPlace == -9998 && ErrIirIirLength == -234, probe_error_ends);
WYQ_STATIC_ASSERT(WarnDivByZero == 2 && WarnCropped == 48 && WarnRoundFlagIgnored == 52, probe_warnings);

/* Element types have their exact widths; complex pairs are {re, im}, packed. */
WYQ_STATIC_ASSERT(sizeof(Wyq8u) == 1 && sizeof(Wyq8s) == 1, probe_8bit);
WYQ_STATIC_ASSERT(sizeof(Wyq16u) == 2 && sizeof(Wyq16s) == 2 && sizeof(Wyq16f) == 2, probe_16bit);
WYQ_STATIC_ASSERT(sizeof(Wyq32u) == 4 && sizeof(Wyq32s) == 4 && sizeof(Wyq32f) == 4, probe_32bit);
WYQ_STATIC_ASSERT(sizeof(Wyq64u) == 8 && sizeof(Wyq64s) == 8 && sizeof(Wyq64f) == 8, probe_64bit);
WYQ_STATIC_ASSERT((Wyq8s)-1 < 0 && (Wyq16s)-1 < 0 && (Wyq32s)-1 < 0 && (Wyq64s)-1 < 0, probe_signed);
WYQ_STATIC_ASSERT((Wyq16f)-1 > 0, probe_half_is_bit_pattern);
WYQ_STATIC_ASSERT(sizeof(Wyq8sc) == 2 && offsetof(Wyq8sc, im) == 1, probe_8sc);
WYQ_STATIC_ASSERT(sizeof(Wyq16sc) == 4 && offsetof(Wyq16sc, im) == 2, probe_16sc);
WYQ_STATIC_ASSERT(sizeof(Wyq32sc) == 8 && offsetof(Wyq32sc, im) == 4, probe_32sc);
WYQ_STATIC_ASSERT(sizeof(Wyq64sc) == 16 && offsetof(Wyq64sc, im) == 8, probe_64sc);
WYQ_STATIC_ASSERT(sizeof(Wyq32fc) == 8 && offsetof(Wyq32fc, im) == 4, probe_32fc);
WYQ_STATIC_ASSERT(sizeof(Wyq64fc) == 16 && offsetof(Wyq64fc, im) == 8, probe_64fc);

/* Geometry records are plain int32 sequences in declaration order. */
WYQ_STATIC_ASSERT(sizeof(Size2D) == 8 && offsetof(Size2D, height) == 4, probe_size2d);
WYQ_STATIC_ASSERT(sizeof(Point2D) == 8 && offsetof(Point2D, y) == 4, probe_point2d);
WYQ_STATIC_ASSERT(sizeof(Rect2D) == 16 && offsetof(Rect2D, width) == 8 && offsetof(Rect2D, height) == 12,
                  probe_rect2d);
WYQ_STATIC_ASSERT(sizeof(Size3D) == 12 && offsetof(Size3D, depth) == 8, probe_size3d);
WYQ_STATIC_ASSERT(sizeof(Box3D) == 24 && offsetof(Box3D, z) == 8 && offsetof(Box3D, width) == 12 &&
                  offsetof(Box3D, depth) == 20, probe_box3d);

/* The version record's pointers follow the code bytes at pointer alignment. */
WYQ_STATIC_ASSERT(sizeof(((VersionRecord*)0)->targetCode) == 4, probe_target_code_bytes);
WYQ_STATIC_ASSERT(offsetof(VersionRecord, libraryName) == (sizeof(void*) == 8 ? 24 : 20), probe_ver_name);
WYQ_STATIC_ASSERT(sizeof(VersionRecord) == 16 + 4 * sizeof(void*), probe_ver_size);

/* Option codes. */
WYQ_STATIC_ASSERT(Elem8u == 1 && Elem16s == 7 && Elem32f == 13 && Elem64fc == 20, probe_elem_types);
WYQ_STATIC_ASSERT(RoundZero == 0 && RoundNear == 1 && RoundHalfAway == 2 && RoundAccurateFlag == 0x10,
                  probe_round_modes);
WYQ_STATIC_ASSERT(HintNone == 0 && HintFast == 1 && HintAccurate == 2, probe_hints);
WYQ_STATIC_ASSERT(CmpLT == 0 && CmpGT == 4, probe_cmp_ops);
WYQ_STATIC_ASSERT(BorderRepl == 1 && BorderConst == 6 && BorderTransp == 7, probe_border_kinds);
WYQ_STATIC_ASSERT((BorderTopInMem | BorderBottomInMem | BorderLeftInMem | BorderRightInMem) == BorderAllInMem,
                  probe_border_sides);
WYQ_STATIC_ASSERT((BorderAllInMem | BorderFrontInMem | BorderBackInMem) == BorderAllInMem3D, probe_border_3d);
WYQ_STATIC_ASSERT((BorderAllInMem & 0x0F) == 0, probe_border_sides_clear_kind);

int wyq_header_c_probe(void)
{
    /* A C caller builds and reads the records with ordinary initialisers. */
    static const VersionRecord ver = { 1, 2, 3, 4, { 'r', '6', '\0', '\0' }, "name", "text", "Jan 01 2000" };
    Size2D roi = { 3, 2 };
    Box3D voi = { 0, 0, 0, 4, 5, 6 };
    Wyq32fc c = { 1.0f, -1.0f };
    BorderWord border = BorderRepl | BorderLeftInMem;
    StatusCode status = StatusOk;

    if (ver.targetCode[2] != '\0' || ver.targetCode[3] != '\0' || ver.libraryName[0] != 'n') {
        status = ErrBadArgument;
    }
    if (roi.width * roi.height != 6 || voi.width * voi.height * voi.depth != 120) {
        status = ErrSize;
    }
    if (!(c.re > 0.0f) || !(c.im < 0.0f) || (border & 0x0F) != BorderRepl) {
        status = ErrRange;
    }
    return status;
}
