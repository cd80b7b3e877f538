/* The platform library every deliverable links against: aligned allocation, cache sizes and processor
 * features. It is a separate shared object (libwyqcore.so) so that one copy serves every loaded build. */
#ifndef WYQCORE_H
#define WYQCORE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Blocks are 64-byte aligned; null when the block cannot be had or the count is below 1. */
void* wyqMalloc(int32_t bytes);
void* wyqMalloc_L(intptr_t bytes);
/* Releases a block of either allocator; null is ignored. */
void wyqFree(void* ptr);
/* The first address at or after ptr that is a multiple of align (a power of two). */
void* wyqAlignPtr(void* ptr, int32_t align);
/* Writes the size in bytes of the largest data cache; returns 0, or -8 for a null pointer and
 * -1002 when no size can be found (size is then 0). */
int32_t wyqGetMaxCacheSizeB(int32_t* size);
/* The data cache line size in bytes (64 when the processor does not report it). */
int32_t wyq_get_cache_line_size(void);

/* Processor features, as bits of the mask ownGetFeature takes. A feature counts as present only when the
 * operating system has also enabled the register state it needs. */
#define WYQ_FEATURE_SSE2 (1ull << 0)
#define WYQ_FEATURE_SSE3 (1ull << 1)
#define WYQ_FEATURE_SSSE3 (1ull << 2)
#define WYQ_FEATURE_SSE41 (1ull << 3)
#define WYQ_FEATURE_SSE42 (1ull << 4)
#define WYQ_FEATURE_POPCNT (1ull << 5)
#define WYQ_FEATURE_PCLMULQDQ (1ull << 6)
#define WYQ_FEATURE_AES (1ull << 7)
#define WYQ_FEATURE_MOVBE (1ull << 8)
#define WYQ_FEATURE_AVX (1ull << 9)
#define WYQ_FEATURE_F16C (1ull << 10)
#define WYQ_FEATURE_FMA (1ull << 11)
#define WYQ_FEATURE_AVX2 (1ull << 12)
#define WYQ_FEATURE_BMI1 (1ull << 13)
#define WYQ_FEATURE_BMI2 (1ull << 14)
#define WYQ_FEATURE_LZCNT (1ull << 15)
#define WYQ_FEATURE_AVX512F (1ull << 16)
#define WYQ_FEATURE_AVX512BW (1ull << 17)
#define WYQ_FEATURE_SHA (1ull << 18)

/* 1 when the processor has every feature of mask, else 0. */
int32_t ownGetFeature(uint64_t mask);

#ifdef __cplusplus
}
#endif
#endif
