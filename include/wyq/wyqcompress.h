/* Data compression: the functions of the wyqcompress libraries. */
#ifndef WYQ_WYQCOMPRESS_H
#define WYQ_WYQCOMPRESS_H

#include "wyq/wyqtypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The library's version record: the same static record on every call, never null. */
const VersionRecord* wyqdcGetLibVersion(void);

/* --- checksums --- */
/* Running checksums: each call folds len more bytes into the caller's cell, so a stream can be summed piece
 * by piece with the same result as in one call.
 * Adler-32 (RFC 1950): the cell holds the finished value; a stream starts from 1. A null source resets the
 * cell to 1; a length of 0 or below reads nothing and only reduces both halves modulo 65521.
 * CRC-32 (reflected 0xEDB88320) and the bzip2 CRC (0x04C11DB7, most significant bit first): the cell holds
 * the finished, complemented CRC; a stream starts from 0. A length below 1 is ErrSize.
 * CRC-32C (reflected 0x82F63B78): the cell is the raw register with no complement; preset 0xFFFFFFFF and
 * complement the final value for the standard CRC-32C. A length of 0 is ErrSize. */
StatusCode wyqsAdler32_8u(const Wyq8u* src, int32_t len, Wyq32u* adler);
StatusCode wyqsCRC32_8u(const Wyq8u* src, int32_t len, Wyq32u* crc);
StatusCode wyqsCRC32C_8u(const Wyq8u* src, Wyq32u len, Wyq32u* crc);
StatusCode wyqsCRC32_BZ2_8u(const Wyq8u* src, int32_t len, Wyq32u* crc);

/* --- inflate --- */
/* Decoding of the Huffman-coded body of one deflate block (RFC 1951). The caller reads block headers,
 * copies stored blocks and decodes the code-length code itself; for a fixed-code block it sets tableKind
 * to TablesFixed, for a dynamic block it passes the code lengths to wyqsInflateBuildHuffTable. It
 * then calls wyqsInflate_8u until *mode is InflateBlockDone, giving more input after InflateNeedInput
 * and more input or room after InflateSuspended (calling again with *mode still InflateSuspended). */

/* Which tables decode the block. */
typedef int32_t InflateTableKind;

enum {
    TablesFixed       = 0,   /* the built-in table of the fixed code; tables is not read */
    TablesTwoLevel    = 1,   /* two-level tables built by wyqsInflateBuildHuffTable */
    TablesSingleLevel = 2    /* single-level tables built by wyqsInflateBuildHuffTable */
};

/* In: InflateSuspended resumes the saved step; any other value starts at a symbol boundary.
 * Out (with StatusOk): the block ended, the input ran out at a symbol boundary (nothing pending), or the
 * call stopped inside a symbol or with a decoded symbol that found no room (the step is saved). */
typedef int32_t InflateMode;

enum {
    InflateBlockDone  = 0,
    InflateNeedInput  = 1,
    InflateSuspended  = 2
};

/* The decoder's position inside a symbol, saved in resumeStep when it suspends (steps 2 to 6 only). */
typedef int32_t InflateStep;

enum {
    StepSymbol       = 1,   /* decode the next literal/length code */
    StepLengthExtra  = 2,   /* read the extra bits of a length */
    StepDistance     = 3,   /* decode the distance code */
    StepDistanceExtra = 4,  /* read the extra bits of a distance */
    StepCopy         = 5,   /* copy a match */
    StepLiteral      = 6,   /* write a decoded literal */
    StepBad          = 7    /* invalid data; never saved */
};

/*
 * One per stream, built by the caller: it sets window and windowSize, and tableKind for a fixed block (or
 * wyqsInflateBuildHuffTable does). A back-reference reaches first into the destination buffer (the dstPos
 * bytes before *dst), then into the ring window: the byte d bytes before the destination buffer is
 * window[(windowPos - d) mod windowSize], for d up to windowSize. The library reads the window and never
 * writes it. On ia32 the layout is fixed to the byte (7,208 bytes); on x86-64 the window pointer takes 8
 * bytes and the fields follow it in the same order.
 */
typedef struct InflateState {
    const Wyq8u* window;      /* start of the ring of older history; may be null when nothing reaches it */
    Wyq32u windowSize;        /* bytes in the ring */
    InflateTableKind tableKind;
    Wyq32u reserved;          /* neither read nor written */
    InflateStep resumeStep;   /* saved by the decoder when it suspends */
    int32_t resumeA;
    int32_t resumeB;
    int32_t resumeC;
    int32_t maxLitLen;        /* longest literal/length code (single-level tables) */
    int32_t maxDistLen;       /* longest distance code (single-level tables) */
    Wyq8u tables[7168];       /* decoding tables written by wyqsInflateBuildHuffTable */
} InflateState;

#if defined(__i386__)
WYQ_STATIC_ASSERT(offsetof(InflateState, windowSize) == 4, inflate_window_size_at_4);
WYQ_STATIC_ASSERT(offsetof(InflateState, resumeStep) == 16, inflate_resume_step_at_16);
WYQ_STATIC_ASSERT(offsetof(InflateState, maxDistLen) == 36, inflate_max_dist_at_36);
WYQ_STATIC_ASSERT(offsetof(InflateState, tables) == 40, inflate_tables_at_40);
WYQ_STATIC_ASSERT(sizeof(InflateState) == 7208, inflate_state_size_7208);
#endif

/* Decodes from *src (advanced past every byte taken into the bit buffer, *srcLen lowered) into *dst
 * (advanced past every byte written, *dstLen lowered). *bitBuf holds *bitsHeld (0 to 32) not yet used
 * stream bits, the next one in bit 0; bits above them are ignored. windowPos: the ring position after the
 * newest window byte (0 to windowSize). dstPos: the bytes of this stream already in the destination
 * buffer before *dst. The bits after the end-of-block code stay in *bitBuf and the input.
 * ErrNullPointer: a null argument, *src or *dst. ErrSize: *bitsHeld above 32, windowPos above windowSize,
 * or a negative *srcLen, *dstLen or dstPos. ErrDeflateBlock: a tableKind outside the set (nothing
 * changed), an invalid code, or a distance reaching before the destination buffer further than the
 * window holds; the stream cannot go on. */
StatusCode wyqsInflate_8u(const Wyq8u** src, int32_t* srcLen, Wyq32u* bitBuf, Wyq32u* bitsHeld,
                          int32_t windowPos, Wyq8u** dst, int32_t* dstLen, int32_t dstPos, InflateMode* mode,
                          InflateState* state);

/* Builds the decoding tables of a dynamic block from litCount literal/length code lengths (at most 288)
 * followed by distCount distance code lengths (at most 30); a length of 0 means no code, 1 to 15 a code.
 * Writes tableKind (single-level when no literal/length code is longer than 11 bits and no distance code
 * longer than 10, else two-level) and, for single-level tables, maxLitLen and maxDistLen.
 * ErrNullPointer, then ErrSize for counts above their limits, then ErrDeflateBlock (tableKind kept) for a
 * length above 15, an over-subscribed or incomplete code (a single code of length 1 is accepted; so is an
 * empty distance code), or no code for the end-of-block symbol 256. */
StatusCode wyqsInflateBuildHuffTable(const Wyq16u* codeLens, Wyq32u litCount, Wyq32u distCount,
                                     InflateState* state);

#ifdef __cplusplus
}
#endif
#endif
