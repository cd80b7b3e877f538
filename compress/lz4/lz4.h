// Internals of the LZ4 block codecs: the decoding kernel, the prefix-mode encoding kernels the stream
// encoder shares with the plain ones, and the sizes of the encoders' tables.
#ifndef WYQ_COMPRESS_LZ4_LZ4_H
#define WYQ_COMPRESS_LZ4_LZ4_H

#include <stddef.h>
#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqcompress.h"

WYQ_NS_BEGIN
namespace lz4 {

constexpr int32_t kHashEntries = 4096;                 // fast encoder: 12-bit hash
constexpr int32_t kTableBytes = kHashEntries * 4;      // room for 32-bit entries
constexpr int32_t kHcHashEntries = 32768;              // high-compression encoder: 15-bit hash
constexpr int32_t kHcChainEntries = 65536;             // indexed by stream position mod 65536
constexpr int32_t kMaxOffset = 65535;

}  // namespace lz4

// The decoding kernel: *srcLen bytes available on entry and consumed on return, *dstLen the room on entry
// and the bytes written on return (-1 with WarnDstFull and WarnSrcIncomplete).
StatusCode ownsDecodeLZ4_8u(const Wyq8u* src, int32_t* srcLen, Wyq8u* dst, int32_t* dstLen);

// Prefix-mode encoding of a block at stream position srcIdx (the srcIdx bytes before src are history)
// with 32-bit stream positions in the table. The table is used as it is (the caller clears or clamps it).
StatusCode ownsEncodeLZ4_8u(const Wyq8u* src, int32_t srcIdx, int32_t srcLen, Wyq8u* dst, int32_t* dstLen,
                            Wyq8u* table);
StatusCode ownsEncodeLZ4Safe_8u(const Wyq8u* src, int32_t srcIdx, int32_t* srcLen, Wyq8u* dst, int32_t* dstLen,
                                Wyq8u* table);

WYQ_NS_END

#endif
