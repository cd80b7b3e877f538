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

/* --- deflate --- */
/* Encoding into deflate (RFC 1951) block bodies. Positions are signed 32-bit offsets that grow over the
 * whole stream; the position cell holds S, the position of the first byte at the source cursor, and the
 * byte of a position p below S is window[p - S]: the history and the source share one buffer (window is
 * the source cursor, or the source follows the history in memory), and at least winSize - 1 bytes of
 * history lie before window once that many have passed. winSize (256 to 32768) and hashSize (256 to
 * 65536) are powers of two. Before the first call of a stream every entry of the head table (hashSize
 * entries) and of the chain table (winSize entries) is set to a position at least winSize below the first
 * one (-32768 serves every size). The caller writes block headers, stored blocks, the end-of-block code and
 * the stream framing. Flush mode 0 or 1: up to the last 261 (fastest encoder: 258) bytes stay unconsumed
 * for the next call; 2 or more: the source is consumed to its end while records or room last. */

/* A symbol count; the second half is never touched. */
typedef struct DeflateFreqEntry {
    Wyq16u freq;
    Wyq16u reserved;
} DeflateFreqEntry;

/* A Huffman code: the code bit-reversed (its first-sent bit in bit 0) and its length in bits. */
typedef struct DeflateHuffEntry {
    Wyq16u code;
    Wyq16u len;
} DeflateHuffEntry;

/* Matcher parameters: candidates examined per position (0: single-probe greedy matching), the match
 * length from which the search shrinks to a quarter, the length that ends it, and the longest match whose
 * inner positions the greedy matcher indexes (the lazy matcher: the pending length from which it does not
 * search). */
typedef struct DeflateLevelRow {
    int32_t chainLimit;
    int32_t goodLength;
    int32_t niceLength;
    int32_t lazyLimit;
} DeflateLevelRow;

/* LZ77 records: srcLenCell, posCell and the cursor advance over the consumed bytes; the records go to
 * lenOrLit (a literal byte, or match length - 3) and dist (0 for a literal, else the match distance) from
 * index 0, *capacity (free records) drops by their number; freqLit (286) and freqDist (30) count their
 * symbols (end of block never). wyqsDeflateLZ77_8u takes a level 0 to 29 (ErrSize otherwise): levels whose
 * last digit is 5 to 9 run the lazy matcher. ErrNullPointer, then ErrSize (winSize, hashSize), then
 * ErrBadArgument for a row the matcher cannot use. A full record array is not an error. */
StatusCode wyqsDeflateLZ77_8u(const Wyq8u** src, Wyq32u* srcLen, Wyq32u* pos, const Wyq8u* window,
                              Wyq32u winSize, int32_t* hashHead, int32_t* hashPrev, Wyq32u hashSize,
                              DeflateFreqEntry* freqLit, DeflateFreqEntry* freqDist, Wyq8u* lenOrLit,
                              Wyq16u* dist, int32_t* capacity, int32_t level, Wyq32u flush);
StatusCode wyqsDeflateLZ77Fast_8u(const Wyq8u** src, Wyq32u* srcLen, Wyq32u* pos, const Wyq8u* window,
                                  Wyq32u winSize, int32_t* hashHead, int32_t* hashPrev, Wyq32u hashSize,
                                  DeflateFreqEntry* freqLit, DeflateFreqEntry* freqDist, Wyq8u* lenOrLit,
                                  Wyq16u* dist, int32_t* capacity, const DeflateLevelRow* row, Wyq32u flush);
StatusCode wyqsDeflateLZ77Slow_8u(const Wyq8u** src, Wyq32u* srcLen, Wyq32u* pos, const Wyq8u* window,
                                  Wyq32u winSize, int32_t* hashHead, int32_t* hashPrev, Wyq32u hashSize,
                                  DeflateFreqEntry* freqLit, DeflateFreqEntry* freqDist, Wyq8u* lenOrLit,
                                  Wyq16u* dist, int32_t* capacity, const DeflateLevelRow* row, Wyq32u flush);

/* Hash priming. hashMode 0: the rolling three-byte hash of the single-probe rows (head table only);
 * otherwise the four-byte hash of the chained rows (chain and head tables).
 * wyqsDeflateDictionarySet_8u copies the last min(dictLen, winSize) dictionary bytes to window[0...]
 * (positions 0 on) and indexes all but the last 257 of them; the stream then starts at that position with
 * its source right behind the copy. wyqsDeflateUpdateHash_8u indexes len bytes at positions pos on that
 * were passed on without matching. */
StatusCode wyqsDeflateDictionarySet_8u(const Wyq8u* dict, Wyq32u dictLen, int32_t* hashHead, Wyq32u hashSize,
                                       int32_t* hashPrev, Wyq8u* window, Wyq32u winSize, int32_t hashMode);
StatusCode wyqsDeflateUpdateHash_8u(const Wyq8u* src, int32_t pos, Wyq32u len, int32_t* hashHead,
                                    Wyq32u hashSize, int32_t* hashPrev, Wyq32u winSize, int32_t hashMode);

/* Appends the codes of count records to dst at *dstIdx (least significant bit first); *bitBuf holds
 * *bitCount pending bits (up to 16 on entry, 0 to 7 on return). No room check: dst needs 6 bytes per record
 * and 2 more past *dstIdx. ErrNullPointer; ErrSize for more than 16 pending bits; ErrBadArgument (nothing
 * written) for a distance above 32768. */
StatusCode wyqsDeflateHuff_8u(const Wyq8u* lenOrLit, const Wyq16u* dist, Wyq32u count, Wyq16u* bitBuf,
                              Wyq32u* bitCount, const DeflateHuffEntry* litTable, const DeflateHuffEntry* distTable,
                              Wyq8u* dst, int32_t* dstIdx);

/* One-pass encoder: single-probe matching, each record coded at once with the fixed codes (litTable,
 * distTable and header null) or the caller's tables, at dst + *dstIdx, never past dstLen bytes. A call at
 * position 0 with tables sends the block header after the caller's three block bits (in *bitBuf): the
 * caller's header from its bit 3 on, or a quick header built from the tables. It never sends the block
 * bits or the end of block. On return at most 7 bits are pending, or up to 16 when the room ended the call
 * (then a call with more room goes on). ErrNullPointer, ErrSize (sizes; *dstIdx outside 0 .. dstLen - 1;
 * *bitCount outside 0..16; room for the header), ErrNullPointer for tables or header without litTable. */
StatusCode wyqsDeflateLZ77Fastest_8u(const Wyq8u** src, Wyq32u* srcLen, Wyq32u* pos, const Wyq8u* window,
                                     Wyq32u winSize, int32_t* hashHead, Wyq32u hashSize, Wyq16u* bitBuf,
                                     int32_t* bitCount, Wyq8u* dst, int32_t dstLen, int32_t* dstIdx,
                                     const DeflateHuffEntry* litTable, const DeflateHuffEntry* distTable,
                                     Wyq32u flush);
StatusCode wyqsDeflateLZ77FastestPrecompHeader_8u(const Wyq8u** src, Wyq32u* srcLen, Wyq32u* pos,
                                                  const Wyq8u* window, Wyq32u winSize, int32_t* hashHead,
                                                  Wyq32u hashSize, Wyq16u* bitBuf, int32_t* bitCount, Wyq8u* dst,
                                                  int32_t dstLen, int32_t* dstIdx, const DeflateHuffEntry* litTable,
                                                  const DeflateHuffEntry* distTable, const Wyq8u* header,
                                                  int32_t headerBits, Wyq32u flush);
/* The symbol counts the encoder's matching gives (added to litStat[286] and distStat[30]); no rebasing. */
StatusCode wyqsDeflateLZ77FastestGetStat_8u(const Wyq8u** src, Wyq32u* srcLen, Wyq32u* pos, const Wyq8u* window,
                                            Wyq32u winSize, int32_t* hashHead, Wyq32u hashSize, int32_t* litStat,
                                            int32_t* distStat, Wyq32u flush);
/* Code tables from counts: every symbol gets a code, literal/length codes of at most 15 bits, distance
 * codes of at most 9. ErrFailed (tables written all the same) when the lengths cannot be limited. */
StatusCode wyqsDeflateLZ77FastestGenHuffTable_8u(const int32_t* litStat, const int32_t* distStat,
                                                 DeflateHuffEntry* litTable, DeflateHuffEntry* distTable);
/* A dynamic block header for 286 and 30 codes (its final-block bit set) into header (563 bytes):
 * *headerBytes bytes holding *headerBits bits. */
StatusCode wyqsDeflateLZ77FastestGenHeader_8u(const DeflateHuffEntry* litTable, const DeflateHuffEntry* distTable,
                                              Wyq8u* header, int32_t* headerBytes, int32_t* headerBits);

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

/* --- block-sorting stages --- */
/* The stages of a block-sorting compressor, each a function of its own: initial run-length coding, the
 * Burrows-Wheeler transform, move-to-front, zero-run coding and multi-table Huffman coding, and their
 * inverses (or the fused block decoder). The caller writes the stream and block headers, the block CRC,
 * the in-use bitmap and the trailer. Streaming stages take a source cursor and count and lower the count
 * by what they consume; destination counts are the room on entry and what was written on return. */

/* Strategies of wyqsBWTFwd_SelectSort_8u. */
enum {
    BwtSortIT          = 0,   /* two-stage sort with a work budget; WarnWorkLimit when it runs out */
    BwtSortITUnlimited = 1,   /* two-stage sort without budget */
    BwtSortDoubling    = 2,   /* prefix-doubling sort */
    BwtSortAuto        = 3    /* two-stage sort, the doubling sort when the budget runs out */
};

/* The forward transform of one block of len bytes: dst gets the last column of the sorted cyclic
 * rotations, *index the row of the unrotated block. A block of one repeated value gives a copy and index 0.
 * The work buffer holds what the size query reports (from any address). ErrNullPointer, then ErrSize for
 * a length below 1; the strategy outside 0..3 is ErrBadArgument (blocks of every length). A size above
 * 2^31 - 1 is ErrSizeOverflow. */
StatusCode wyqsBWTFwdGetSize_8u(int32_t len, int32_t* size);
StatusCode wyqsBWTFwd_8u(const Wyq8u* src, Wyq8u* dst, int32_t len, int32_t* index, Wyq8u* buffer);
StatusCode wyqsBWTFwdGetBufSize_SelectSort_8u(int32_t len, int32_t* size, int32_t strategy);
StatusCode wyqsBWTFwd_SelectSort_8u(const Wyq8u* src, Wyq8u* dst, int32_t len, int32_t* index, Wyq8u* buffer,
                                    int32_t strategy);

/* The inverse transform (work buffer 4 * len + 1,024 bytes); index in 0..len-1 or ErrSize. */
StatusCode wyqsBWTInvGetSize_8u(int32_t len, int32_t* size);
StatusCode wyqsBWTInv_8u(const Wyq8u* src, Wyq8u* dst, int32_t len, int32_t index, Wyq8u* buffer);

/* The fused block decoder: undoes zero-run coding, move-to-front over the dictionary of the in-use table
 * (entries 1 to 127 mark a used value) and the transform of one block's symbols (RUNA 0, RUNB 1, index
 * v - 1 for v >= 2; no end-of-block symbol). *dstLen is the capacity of dst and of the work buffer
 * (4 bytes an entry, at most 16,777,215 entries) on entry and the block length on return.
 * ErrDerivedSize: symbols that do not form a block within the capacity, a dictionary size that differs
 * from the in-use count, or an index not below the block length. */
StatusCode wyqsDecodeBlockGetSize_BZ2_8u(int32_t capacity, int32_t* size);
StatusCode wyqsDecodeBlock_BZ2_16u8u(const Wyq16u* src, int32_t srcLen, Wyq8u* dst, int32_t* dstLen,
                                     int32_t index, int32_t dictSize, const Wyq8u* inUse, Wyq8u* buffer);

/* Move-to-front: a 256-byte state, identity after Init. The encoder keeps in it each value's list
 * position, the decoder the list itself, so one state serves one direction. dst may equal src. */
typedef struct MtfState {
    Wyq8u table[256];
} MtfState;

StatusCode wyqsMTFGetSize_8u(int32_t* size);
StatusCode wyqsMTFInit_8u(MtfState* state);
StatusCode wyqsMTFFwd_8u(const Wyq8u* src, Wyq8u* dst, int32_t len, MtfState* state);
StatusCode wyqsMTFInv_8u(const Wyq8u* src, Wyq8u* dst, int32_t len, MtfState* state);

/* Initial run-length coding: 4 to 259 equal bytes become 4 bytes and a count byte (run - 4).
 * The encoder marks in inUse every value it writes, keeps its last byte and the run so far; a count
 * byte still pending at the end of the source is written by a later call or by the flush.
 * The decoder keeps the byte of the run it writes in lastByte (-1 for none) and in runLength the copies
 * still to write (bits 0 to 23) and how many equal bytes of a possible run it has passed (bits 24 to 26),
 * so a block may be split anywhere between calls; the flush writes the pending copies. Both return
 * WarnDstFull while source bytes remain (or, decoding, copies are pending). */
typedef struct RleStateBZ2 {
    Wyq8u inUse[256];
    int32_t lastByte;
    int32_t runLength;
} RleStateBZ2;

StatusCode wyqsRLEGetSize_BZ2_8u(int32_t* size);
StatusCode wyqsEncodeRLEInit_BZ2_8u(RleStateBZ2* state);
StatusCode wyqsEncodeRLE_BZ2_8u(const Wyq8u** src, int32_t* srcLen, Wyq8u* dst, int32_t* dstLen,
                                RleStateBZ2* state);
StatusCode wyqsEncodeRLEFlush_BZ2_8u(Wyq8u* dst, int32_t* dstLen, RleStateBZ2* state);
StatusCode wyqsRLEGetInUseTable_8u(Wyq8u* inUse, const RleStateBZ2* state);
StatusCode wyqsDecodeRLEStateInit_BZ2_8u(RleStateBZ2* state);
StatusCode wyqsDecodeRLEState_BZ2_8u(const Wyq8u** src, int32_t* srcLen, Wyq8u** dst, int32_t* dstLen,
                                     RleStateBZ2* state);
StatusCode wyqsDecodeRLEStateFlush_BZ2_8u(RleStateBZ2* state, Wyq8u** dst, int32_t* dstLen);

/* Zero-run coding: runs of zero bytes become RUNA/RUNB digits (bijective base 2, least significant
 * first), a byte v becomes v + 1; the encoder adds every symbol to freq (which it never clears). A run
 * and the symbol after it are written together or the run alone; a run that does not fit is cut (encoder)
 * or left unconsumed (decoder, also a run too long to count). Dictionary mapping replaces each byte by its
 * index among the used values of the in-use table (entries not 0) and back. */
StatusCode wyqsEncodeZ1Z2_BZ2_8u16u(const Wyq8u** src, int32_t* srcLen, Wyq16u* dst, int32_t* dstLen,
                                    int32_t* freq);
StatusCode wyqsDecodeZ1Z2_BZ2_16u8u(const Wyq16u** src, int32_t* srcLen, Wyq8u* dst, int32_t* dstLen);
StatusCode wyqsReduceDictionary_8u_I(const Wyq8u* inUse, Wyq8u* data, int32_t len, int32_t* dictSize);
StatusCode wyqsExpandDictionary_8u_I(const Wyq8u* inUse, Wyq8u* data, int32_t len, int32_t dictSize);

/* Multi-table Huffman coding of one block's symbols (groups of 50, 2 to 6 tables, codes of at most 17
 * bits). The states are caller blocks sized by their queries; the bit buffer holds its pending bits at
 * the top, most significant first, with their count (0 to 32).
 * Encoder: Init with the block's symbols and frequencies (alphabet at most 258, every symbol below it,
 * at most 1,638,350 symbols, else ErrSize), then Pack (table count, selectors, code lengths), then Encode
 * with the same symbols. WarnDstFull: the room did not hold everything; code the block again.
 * Decoder: Init with the alphabet size (at most 258), Unpack, then Decode until the end-of-block symbol
 * (alphabet size - 1, not stored). A state keeps at most 18,002 selectors (a 900,000-symbol block);
 * a block that needs a later one, an over-subscribed code, or a bit pattern no code reaches, is
 * ErrDeflateBlock. */
typedef struct HuffEncStateBZ2 HuffEncStateBZ2;
typedef struct HuffDecStateBZ2 HuffDecStateBZ2;

StatusCode wyqsEncodeHuffGetSize_BZ2_16u8u(int32_t maxSymbols, int32_t* size);
StatusCode wyqsEncodeHuffInit_BZ2_16u8u(int32_t alphabetSize, const int32_t* freq, const Wyq16u* src,
                                        int32_t srcLen, HuffEncStateBZ2* state);
StatusCode wyqsPackHuffContext_BZ2_16u8u(int32_t* bitBuf, int32_t* bitCount, Wyq8u* dst, int32_t* dstLen,
                                         HuffEncStateBZ2* state);
StatusCode wyqsEncodeHuff_BZ2_16u8u(int32_t* bitBuf, int32_t* bitCount, const Wyq16u** src, int32_t* srcLen,
                                    Wyq8u* dst, int32_t* dstLen, HuffEncStateBZ2* state);
StatusCode wyqsDecodeHuffGetSize_BZ2_8u16u(int32_t maxSymbols, int32_t* size);
StatusCode wyqsDecodeHuffInit_BZ2_8u16u(int32_t alphabetSize, HuffDecStateBZ2* state);
StatusCode wyqsUnpackHuffContext_BZ2_8u16u(int32_t* bitBuf, int32_t* bitCount, const Wyq8u** src,
                                           int32_t* srcLen, HuffDecStateBZ2* state);
StatusCode wyqsDecodeHuff_BZ2_8u16u(int32_t* bitBuf, int32_t* bitCount, const Wyq8u** src, int32_t* srcLen,
                                    Wyq16u* dst, int32_t* dstLen, HuffDecStateBZ2* state);

/* --- float block coder --- */
/* Lossy coding of single-precision volumes cut into 4 x 4 x 4 blocks: each block call appends one block to
 * (or reads one from) a continuous bit stream in a caller buffer, in the caller's block order. The stream
 * carries no header and no parameters: decode with the parameters the encoder had. Value (x, y, z) of a
 * block is the float at byte address base + z * planeStep + y * rowStep + 4 * x; the steps may be zero or
 * negative. Modes: fixed rate, Set(64 r, 64 r, 64, -10740) for r >= 1 bits a value (every block then
 * takes exactly 64 r bits); fixed precision, Set(0, 4171, p, -10740) for p bit planes; fixed accuracy,
 * SetAccuracy(tolerance). The SSSE3, the SSE4.2/AVX and the AVX2 encoders use different forward transforms
 * and write different streams for the same block; every build decodes every build's stream to the same
 * values.
 * Blocks whose largest magnitude is at most 2^-97 (subnormals included) are coded to the block's
 * precision like any other. A NaN is coded as 0; an infinity as the largest magnitude of its block's
 * exponent, +-2^128 (the block exponent is that of the largest magnitude other than a NaN), so it comes back
 * as an infinity of its sign or a value of the largest binade; the block's finite values keep only what
 * that exponent leaves them. A negative maxPrec acts as 0, a maxPrec above 32 as 32. */

/* The record of one stream, for either direction: the caller allocates the size the size query reports
 * (560 bytes in the 32-bit builds; the x86-64 record is larger by its pointers) at any address. Init
 * stamps the tag and the defaults; the other fields are the library's. */
typedef struct ZfpState {
    Wyq32u tag;
    int32_t minBits;       /* fewest bits a block takes (zero padding); default 0 */
    int32_t maxBits;       /* most bits a block takes, its 9 header bits included; default 4171 */
    int32_t maxPrec;       /* most bit planes a block codes; default 64 (acts as 32) */
    int32_t minExp;        /* lowest bit-plane exponent coded; default -10740 (no limit) */
    int32_t bitCount;      /* bits pending in bitBuffer (encoding) or loaded and unread (decoding) */
    Wyq64u bitBuffer;      /* those bits, the oldest in bit 0 */
    Wyq8u* current;        /* next byte stored or loaded */
    Wyq8u* begin;
    Wyq8u* end;
    Wyq32f block[64];      /* scratch of one block call */
    int32_t coefficients[64];
} ZfpState;

#if defined(__i386__)
WYQ_STATIC_ASSERT(offsetof(ZfpState, bitBuffer) == 24, zfp_bit_buffer_at_24);
WYQ_STATIC_ASSERT(offsetof(ZfpState, block) == 44, zfp_block_at_44);
WYQ_STATIC_ASSERT(sizeof(ZfpState) <= 560, zfp_state_within_560);
#endif

/* Writes the record size. ErrNullPointer. */
StatusCode wyqsEncodeZfpGetStateSize_32f(int32_t* size);
StatusCode wyqsDecodeZfpGetStateSize_32f(int32_t* size);
/* Starts a stream over buf[0..len-1] with the default parameters. ErrNullPointer (state, then buf), ErrSize
 * for len <= 0; the record is untouched on an error. The Decode name is the same function. */
StatusCode wyqsEncodeZfpInit_32f(Wyq8u* buf, int32_t len, ZfpState* state);
StatusCode wyqsDecodeZfpInit_32f(const Wyq8u* buf, int32_t len, ZfpState* state);
/* Stores the four parameters as given (no range check). ErrNullPointer, ErrSpecMismatch. */
StatusCode wyqsEncodeZfpSet_32f(int32_t minBits, int32_t maxBits, int32_t maxPrec, int32_t minExp, ZfpState* state);
StatusCode wyqsDecodeZfpSet_32f(int32_t minBits, int32_t maxBits, int32_t maxPrec, int32_t minExp, ZfpState* state);
/* minExp = the binary exponent of tolerance (its biased exponent field - 1023: floor(log2) of a normal
 * tolerance, -1023 for a subnormal, 1024 for +infinity); -10740 for a tolerance not above 0 or NaN. */
StatusCode wyqsEncodeZfpSetAccuracy_32f(double tolerance, ZfpState* state);
StatusCode wyqsDecodeZfpSetAccuracy_32f(double tolerance, ZfpState* state);
/* Appends one block read from src. ErrNullPointer (src, state), ErrSpecMismatch; ErrNoSpace when the buffer
 * runs out: the stream is then incomplete and cannot go on (start again with Init). */
StatusCode wyqsEncodeZfp444_32f(const Wyq32f* src, int32_t rowStep, int32_t planeStep, ZfpState* state);
/* Stores the pending bits: a whole word where eight bytes of room remain, else byte by byte; ErrNoSpace
 * when the room ends first (the unsent bits stay pending). Call once, after the last block. */
StatusCode wyqsEncodeZfpFlush_32f(ZfpState* state);
/* Bytes stored (encoding) or loaded (decoding) so far; pending bits are not counted. */
StatusCode wyqsEncodeZfpGetCompressedSize_32f(const ZfpState* state, int32_t* size);
/* Reads the next block into dst. ErrNullPointer (dst, state), ErrSpecMismatch; ErrNoSpace when the stream
 * ends inside the block, with dst untouched (the stream cannot go on). */
StatusCode wyqsDecodeZfp444_32f(ZfpState* state, Wyq32f* dst, int32_t rowStep, int32_t planeStep);

/* --- LZ4 blocks --- */
/* Blocks of the LZ4 block format (token, literal-count extension, literals, 16-bit offset, match-length
 * extension), one block per call.
 *
 * Decoding: *dstLen is the room on entry and the bytes written on return. WarnDstFull (a literal run or a
 * match does not fit) and WarnSrcIncomplete (the block ends inside a literal run, a length extension or an
 * offset) set *dstLen to -1; what was decoded before stays in dst. ErrSize: a length extension that
 * overflows int32, an offset of 0, or an offset reaching before dst (before index 0 in the dictionary
 * form); the cells keep their values. No input makes either decoder read or write outside src, dict and
 * the room. The dictionary form decodes from dst[dstIdx] on; a match reading index i < dictLen reads
 * dict[i], one reading i >= dictLen reads dst[i]; a null dict or dictLen 0 decodes as the plain form at
 * dst + dstIdx and stores the bytes consumed in *srcLen (else *srcLen is left alone). */
StatusCode wyqsDecodeLZ4_8u(const Wyq8u* src, int32_t srcLen, Wyq8u* dst, int32_t* dstLen);
StatusCode wyqsDecodeLZ4Dict_8u(const Wyq8u* src, int32_t* srcLen, Wyq8u* dst, int32_t dstIdx, int32_t* dstLen,
                                const Wyq8u* dict, int32_t dictLen);

/* Fast encoding through a 16,384-byte hash table (4096 entries; 16-bit positions for sources below 65,536
 * bytes, else 32-bit), cleared by every call of the plain and room-limited forms. The plain forms write at
 * most srcLen + srcLen / 255 + 16 bytes and trust the caller for that room. The room-limited (Safe) forms
 * never write past *dstLen: they encode the longest prefix that fits as a complete block, set *srcLen to
 * its length and return WarnDstFull when it is not the whole source. */
StatusCode wyqsEncodeLZ4HashTableGetSize_8u(int32_t* size);
StatusCode wyqsEncodeLZ4HashTableInit_8u(Wyq8u* table, int32_t srcLen);
StatusCode wyqsEncodeLZ4_8u(const Wyq8u* src, int32_t srcLen, Wyq8u* dst, int32_t* dstLen, Wyq8u* table);
StatusCode wyqsEncodeLZ4Safe_8u(const Wyq8u* src, int32_t* srcLen, Wyq8u* dst, int32_t* dstLen, Wyq8u* table);

/* One block of a longer stream, at stream position srcIdx. The table holds stream positions and carries
 * history from call to call: srcIdx 0 clears it, any other index first lowers every entry above srcIdx - 1
 * to srcIdx - 1. Without a dictionary (or with one that is exactly the srcIdx bytes before src in memory)
 * the srcIdx bytes before src are history the caller keeps readable; a separate dictionary ends right
 * before the source in stream order and is never entered into the table. Matches reach up to 65,535
 * bytes back. */
StatusCode wyqsEncodeLZ4DictHashTableInit_8u(Wyq8u* table, int32_t len);
StatusCode wyqsEncodeLZ4Dict_8u(const Wyq8u* src, int32_t srcIdx, int32_t srcLen, Wyq8u* dst, int32_t* dstLen,
                                Wyq8u* table, const Wyq8u* dict, int32_t dictLen);
StatusCode wyqsEncodeLZ4DictSafe_8u(const Wyq8u* src, int32_t srcIdx, int32_t* srcLen, Wyq8u* dst,
                                    int32_t* dstLen, Wyq8u* table, const Wyq8u* dict, int32_t dictLen);

/* High-compression encoding: hash chains over a table pair {hash table of 32,768 int32, chain table of
 * 65,536 int32} that the caller clears once (Init) and keeps for the whole stream. Level 1 to 9 (0 means 9;
 * others are clamped) examines 2^(level - 1) candidates per search. *dstLen is the room; a block that does
 * not fit gives WarnDstFull with the cells unchanged and dst holding an unusable partial block. */
StatusCode wyqsEncodeLZ4HCHashTableGetSize_8u(int32_t* hashSize, int32_t* chainSize);
StatusCode wyqsEncodeLZ4HCHashTableInit_8u(Wyq8u** tables);
StatusCode wyqsEncodeLZ4HC_8u(const Wyq8u* src, int32_t srcIdx, int32_t* srcLen, Wyq8u* dst, int32_t* dstLen,
                              Wyq8u** tables, const Wyq8u* dict, int32_t dictLen, int32_t level);

/* --- LZO1X streams --- */
/* Encoding of a whole buffer into one LZO1X stream ending with 17, 0, 0, at most srcLen + srcLen / 16 + 67
 * bytes, which the caller provides (there is no room check). The state (size from the query: it holds
 * addresses, so the x86-64 builds need more) is prepared by Init, which clears its match dictionary; only
 * its method word may be changed by the caller: 1 writes a one-chunk container (0x55, 1, 0x54, the length,
 * then the stream). */
typedef struct LzoState LzoState;

StatusCode wyqsEncodeLZOGetSize(int32_t method, int32_t unused, int32_t* size);
StatusCode wyqsEncodeLZOInit_8u(int32_t method, int32_t unused, LzoState* state);
StatusCode wyqsEncodeLZO_8u(const Wyq8u* src, int32_t srcLen, Wyq8u* dst, int32_t* dstLen, LzoState* state);

/* Decoding of LZO1X streams (several back to back decode one after the other) and of the multi-chunk
 * container (0x55, k, k ^ 0x55, total length, k - 1 chunk sizes, the chunks), whose chunks are always
 * decoded with checks. wyqsDecodeLZO_8u trusts a single stream entirely: a malformed stream or a
 * destination smaller than the decoded data makes it read and write out of bounds; use it only on streams
 * of known origin. wyqsDecodeLZOSafe_8u checks every read and write against srcLen and the room in
 * *dstLen and reports ErrLzoStream (the cell unchanged) for any overrun, a look-behind before the output
 * start, a container longer than the room, or a source that does not end with an end marker. A negative
 * srcLen is ErrSize. */
StatusCode wyqsDecodeLZO_8u(const Wyq8u* src, int32_t srcLen, Wyq8u* dst, int32_t* dstLen);
StatusCode wyqsDecodeLZOSafe_8u(const Wyq8u* src, int32_t srcLen, Wyq8u* dst, int32_t* dstLen);

/* --- LZSS streams --- */
/* A bit format of its own, most significant bit first: a literal is 1 and the byte (9 bits), a match is 0,
 * the distance (15 bits, 1 to 32,767) and the length minus 3 (8 bits, 3 to 258). No header and no end
 * marker; the flush pads the last byte with zero bits. The encoder and the decoder each keep their
 * history and partial bits in a state block of the size the query reports (it holds pointers into
 * itself: do not move or copy it between Init and its last use). The encoder sends the last two bytes of
 * every call's source as literals. A distance reaching before the first output byte reads zeros (Init
 * clears the window); a distance of 0 reads the byte 32,768 back. */
typedef struct LzssState LzssState;

StatusCode wyqsLZSSGetSize_8u(int32_t* size);
StatusCode wyqsEncodeLZSSInit_8u(LzssState* state);
StatusCode wyqsEncodeLZSS_8u(const Wyq8u** src, int32_t* srcLen, Wyq8u** dst, int32_t* dstLen, LzssState* state);
StatusCode wyqsEncodeLZSSFlush_8u(Wyq8u** dst, int32_t* dstLen, LzssState* state);
StatusCode wyqsDecodeLZSSInit_8u(LzssState* state);
StatusCode wyqsDecodeLZSS_8u(const Wyq8u** src, int32_t* srcLen, Wyq8u** dst, int32_t* dstLen, LzssState* state);

#ifdef __cplusplus
}
#endif
#endif
