// The byte-row copy of the repacking kernels: the string move, which the processor runs a line at a
// time. With it in place of 64-byte blocks of 32-byte vector stores, the 4:2:0 plane and two-plane
// conversions' ratio against libyuv (whose copy is the same move) went from 0.85-0.88 to 1.00-1.02 on
// 1920 x 1080 in the x86-64 AVX2 and SSE4.2 builds, and from 0.88-0.96 to 0.99-1.11 on 3840 x 2160, where
// the blocks had bypassed the cache. The C library's copy (64-byte vector stores here) took 1.19 times the
// string move's time on 1920 x 1080 planes.
#include "color/lumachroma/repack.h"

WYQ_NS_BEGIN
namespace color {
namespace lumachroma {

void rowCopy(const uint8_t* src, uint8_t* dst, size_t len) {
  asm volatile("rep movsb" : "+D"(dst), "+S"(src), "+c"(len) : : "memory");
}

}  // namespace lumachroma
}  // namespace color
WYQ_NS_END
