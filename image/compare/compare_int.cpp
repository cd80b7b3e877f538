// Comparisons of 8u and 16u (unsigned) and 16s (signed) images, with images and with per-channel
// constants, in every layout.
#include "image/compare/entries.h"

WYQ_ICMP_TYPE(8u)
WYQ_ICMP_TYPE(16s)
WYQ_ICMP_TYPE(16u)
