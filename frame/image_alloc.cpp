// wyqiMalloc_<type>_<layout>, their _L forms and wyqiFree: every combination of seven element types and
// five layouts, instantiated from alloc::image.
#include "frame/alloc.h"
#include "wyq/wyqimage.h"

WYQ_NS_BEGIN
#define WYQ_IMALLOC(tw, layout, T, channels)                                                           \
  extern "C" T* WYQ_FN(wyqiMalloc_##tw##_##layout)(int32_t width, int32_t height, int32_t* step) {    \
    return alloc::image<T, channels, false>(width, height, step);                                      \
  }                                                                                                    \
  extern "C" T* WYQ_FN(wyqiMalloc_##tw##_##layout##_L)(intptr_t width, intptr_t height, intptr_t* step) { \
    return alloc::image<T, channels, true>(width, height, step);                                       \
  }                                                                                                    \
  WYQ_CHECK_SIGNATURE(wyqiMalloc_##tw##_##layout);                                                     \
  WYQ_CHECK_SIGNATURE(wyqiMalloc_##tw##_##layout##_L);

#define WYQ_IMALLOC_LAYOUTS(tw, T) \
  WYQ_IMALLOC(tw, C1, T, 1)        \
  WYQ_IMALLOC(tw, C2, T, 2)        \
  WYQ_IMALLOC(tw, C3, T, 3)        \
  WYQ_IMALLOC(tw, C4, T, 4)        \
  WYQ_IMALLOC(tw, AC4, T, 4)

WYQ_IMALLOC_LAYOUTS(8u, Wyq8u)
WYQ_IMALLOC_LAYOUTS(16u, Wyq16u)
WYQ_IMALLOC_LAYOUTS(16s, Wyq16s)
WYQ_IMALLOC_LAYOUTS(32s, Wyq32s)
WYQ_IMALLOC_LAYOUTS(32f, Wyq32f)
WYQ_IMALLOC_LAYOUTS(32sc, Wyq32sc)
WYQ_IMALLOC_LAYOUTS(32fc, Wyq32fc)

// No test of its own: null goes to the core library as well.
extern "C" void WYQ_FN(wyqiFree)(void* ptr) { wyqFree(ptr); }
WYQ_CHECK_SIGNATURE(wyqiFree);
WYQ_NS_END
