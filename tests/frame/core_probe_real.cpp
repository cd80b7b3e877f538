// The real core library under other names, so that core_probe.cpp can wrap its allocation entries.
#define wyqMalloc wyqProbeRealMalloc
#define wyqMalloc_L wyqProbeRealMalloc_L
#define wyqFree wyqProbeRealFree
#include "wyqcore.cpp"
