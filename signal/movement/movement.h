// Byte kernels of copy, move, set and zero: the row primitives under every copy and fill operation of the
// image, vision, signal, colour, compression and string libraries.
//
// Kernels assume non-null pointers and a length of at least 1 and check nothing. Stores in the main loops are
// aligned vector stores (32 bytes in AVX builds, 16 bytes otherwise); loads need no alignment. Above a
// threshold the copy and fill kernels bypass the cache with non-temporal stores and end with a store fence.
// Every path writes the same bytes, exactly the destination range and nothing else.
#ifndef WYQ_SIGNAL_MOVEMENT_H
#define WYQ_SIGNAL_MOVEMENT_H

#include <stddef.h>
#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqtypes.h"

WYQ_NS_BEGIN

// Lengths are bytes for the 8u kernels and elements for the pattern fills (2, 4, 8 and 16 bytes each).
// Fill patterns are bit images stored in little-endian order; ownsSet_64sc stores lo at the lower address.
Wyq8u* ownsCopy_8u(const Wyq8u* src, Wyq8u* dst, int32_t len);
void ownsMove_8u(const Wyq8u* src, Wyq8u* dst, int32_t len);
Wyq8u* ownsZero_8u(Wyq8u* dst, int32_t len);
Wyq8u* ownsSet_8u(Wyq8u value, Wyq8u* dst, int32_t len);
void* ownsSet_16u(Wyq16u value, void* dst, int32_t len);
void* ownsSet_32s(Wyq32u value, void* dst, int32_t len);
void* ownsSet_64s(Wyq64u value, void* dst, int32_t len);
void* ownsSet_64sc(Wyq64u lo, Wyq64u hi, void* dst, int32_t len);

// Forms over byte counts of the full address width, used by callers whose byte count may exceed 31 bits.
// The cache bypass is taken when more than streamAbove bytes remain after the destination is aligned;
// the kernels above pass the threshold derived from the largest data cache (wyqGetMaxCacheSizeB), tests
// pass 0 to run the streaming path at every length. kNoStreaming never streams.
constexpr size_t kNoStreaming = ~static_cast<size_t>(0);

// Stream limits of the public kernels: copy above 128 KiB and half the largest cache; fills above their
// fixed threshold and the whole cache. Without a reported cache size nothing streams.
size_t copyStreamLimit(size_t bytes);
size_t fillStreamLimit(size_t bytes, size_t fixedThreshold);

void copyBytes(const void* src, void* dst, size_t bytes, size_t streamAbove);
void moveBytes(const void* src, void* dst, size_t bytes);
// Fills bytes (a whole number of patterns of size 1, 2, 4, 8 or 16) with the pattern {lo, hi} as it is laid
// out in memory: byte k of the destination is byte (k mod size) of the 16-byte little-endian image of
// lo followed by hi.
void fillPattern(Wyq64u lo, Wyq64u hi, int size, void* dst, size_t bytes, size_t streamAbove);

// Full-width forms with the cache-bypass rules of the public kernels: what every shortcut copy, fill and zero
// fill of the library uses. Byte fills stream above 512 KiB, wider patterns above 1 MiB (and the cache).
void copyAll(const void* src, void* dst, size_t bytes);
void fillAll(Wyq64u lo, Wyq64u hi, int size, void* dst, size_t bytes);
inline void zeroAll(void* dst, size_t bytes) { fillAll(0, 0, 1, dst, bytes); }

WYQ_NS_END

#endif
