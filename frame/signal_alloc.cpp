// wyqsMalloc_<type>, their _L forms and wyqsFree, instantiated from alloc::vector. There is no 64u form.
#include "frame/alloc.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN
#define WYQ_SMALLOC(tw, T)                                                                           \
  extern "C" T* WYQ_FN(wyqsMalloc_##tw)(int32_t len) { return alloc::vector<T, false>(len); }     \
  extern "C" T* WYQ_FN(wyqsMalloc_##tw##_L)(intptr_t len) { return alloc::vector<T, true>(len); } \
  WYQ_CHECK_SIGNATURE(wyqsMalloc_##tw);                                                              \
  WYQ_CHECK_SIGNATURE(wyqsMalloc_##tw##_L);

WYQ_SMALLOC(8u, Wyq8u)
WYQ_SMALLOC(8s, Wyq8s)
WYQ_SMALLOC(8sc, Wyq8sc)
WYQ_SMALLOC(16u, Wyq16u)
WYQ_SMALLOC(16s, Wyq16s)
WYQ_SMALLOC(16sc, Wyq16sc)
WYQ_SMALLOC(32u, Wyq32u)
WYQ_SMALLOC(32s, Wyq32s)
WYQ_SMALLOC(32f, Wyq32f)
WYQ_SMALLOC(32sc, Wyq32sc)
WYQ_SMALLOC(32fc, Wyq32fc)
WYQ_SMALLOC(64s, Wyq64s)
WYQ_SMALLOC(64f, Wyq64f)
WYQ_SMALLOC(64sc, Wyq64sc)
WYQ_SMALLOC(64fc, Wyq64fc)

// No test of its own: null goes to the core library as well.
extern "C" void WYQ_FN(wyqsFree)(void* ptr) { wyqFree(ptr); }
WYQ_CHECK_SIGNATURE(wyqsFree);
WYQ_NS_END
