// The pixel maps of the copy, set, plane and duplication families (see permute.h), per element size E.
#ifndef WYQ_IMAGE_COPY_MAPS_H
#define WYQ_IMAGE_COPY_MAPS_H

#include "image/copy/permute.h"

WYQ_NS_BEGIN
namespace image {
namespace maps {

constexpr int c0 = from(0, 0), c1 = from(0, 1), c2 = from(0, 2), c3 = from(0, 3);

// Copies between channel layouts. The pointers of the channel forms address the chosen channel.
template <int E> using AC4 = PixelMap<E, 4, 1, false, false, false, c0, c1, c2, kKeep>;
template <int E> using AC4C3 = PixelMap<E, 4, 1, false, false, false, c0, c1, c2>;
template <int E> using C3AC4 = PixelMap<E, 3, 1, false, false, false, c0, c1, c2, kKeep>;
template <int E> using C1C3 = PixelMap<E, 1, 1, false, false, true, c0, kKeep, kKeep>;
template <int E> using C1C4 = PixelMap<E, 1, 1, false, false, true, c0, kKeep, kKeep, kKeep>;
template <int E> using C3C1 = PixelMap<E, 3, 1, false, false, true, c0>;
template <int E> using C4C1 = PixelMap<E, 4, 1, false, false, true, c0>;
template <int E> using C3CR = PixelMap<E, 3, 1, false, false, true, c0, kKeep, kKeep>;
template <int E> using C4CR = PixelMap<E, 4, 1, false, false, true, c0, kKeep, kKeep, kKeep>;

// Masked copies.
template <int E> using C1M = PixelMap<E, 1, 1, true, false, false, c0>;
template <int E> using C3M = PixelMap<E, 3, 1, true, false, false, c0, c1, c2>;
template <int E> using C4M = PixelMap<E, 4, 1, true, false, false, c0, c1, c2, c3>;
template <int E> using AC4M = PixelMap<E, 4, 1, true, false, false, c0, c1, c2, kKeep>;

// Planes to pixels (one stream per plane).
template <int E> using P3C3 = PixelMap<E, 1, 3, false, false, false, from(0, 0), from(1, 0), from(2, 0)>;
template <int E>
using P4C4 = PixelMap<E, 1, 4, false, false, false, from(0, 0), from(1, 0), from(2, 0), from(3, 0)>;

// Fills from a pattern: channels 0 to 2 of four, one channel of interest, masked.
template <int E> using SetAC4 = PixelMap<E, 4, 1, false, true, false, c0, c1, c2, kKeep>;
template <int E> using SetC3C = PixelMap<E, 1, 1, false, true, true, c0, kKeep, kKeep>;
template <int E> using SetC4C = PixelMap<E, 1, 1, false, true, true, c0, kKeep, kKeep, kKeep>;
template <int E> using SetC1M = PixelMap<E, 1, 1, true, true, false, c0>;
template <int E> using SetC3M = PixelMap<E, 3, 1, true, true, false, c0, c1, c2>;
template <int E> using SetC4M = PixelMap<E, 4, 1, true, true, false, c0, c1, c2, c3>;
template <int E> using SetAC4M = PixelMap<E, 4, 1, true, true, false, c0, c1, c2, kKeep>;

// One channel spread over three or four.
using Dup3 = PixelMap<1, 1, 1, false, false, false, c0, c0, c0>;
using Dup4 = PixelMap<1, 1, 1, false, false, false, c0, c0, c0, c0>;

}  // namespace maps
}  // namespace image
WYQ_NS_END

#endif
