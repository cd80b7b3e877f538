// Dilation and erosion of 32f images with one, three and four channels, both generations.
#include "vision/morph/advanced.h"
#include "vision/morph/entries.h"

// Exports the 32f wrappers around entry<float> and adds a pair of functions for passes that
// overwrite their own image. One-channel Border wrappers pass the address of their by-value border
// argument, so it is never null, whereas three and four channels hand on the caller's pointer.
WYQ_NS_BEGIN
namespace morph {

// kind is the border word's low four bits, already masked; spec must be non-null.
bool passInPlace32fAllowed(const MorphSpecL* spec, uint32_t kind) { return passRunsInPlace(spec, kind); }

// Call only after passInPlace32fAllowed returns true for this spec and kind; otherwise rows may be
// read after being overwritten.
StatusCode passInPlace32f(float* img, intptr_t step, Size2D_L roi, uint32_t word, const float* value,
                          const MorphSpecL* spec, uint8_t* buf, int32_t ch, int op) {
  // The last true lifts the ErrInPlace check, which img as both source and destination would
  // otherwise trip.
  return entry<float>(img, step, img, step, roi.width, roi.height, word, value, readPtr(spec), buf, ch, op,
                      EntryRule{true, true, ErrSizeOverflow, ErrSizeOverflow, true});
}

}  // namespace morph
WYQ_NS_END

WYQ_MORPH_BORDER_ENTRY(Dilate, 0, 32f, C1, Wyq32f, 1, Wyq32f, &borderValue, false)
WYQ_MORPH_BORDER_ENTRY(Erode, 1, 32f, C1, Wyq32f, 1, Wyq32f, &borderValue, false)
WYQ_MORPH_BORDER_ENTRY(Dilate, 0, 32f, C3, Wyq32f, 3, const Wyq32f*, borderValue, false)
WYQ_MORPH_BORDER_ENTRY(Erode, 1, 32f, C3, Wyq32f, 3, const Wyq32f*, borderValue, false)
WYQ_MORPH_BORDER_ENTRY(Dilate, 0, 32f, C4, Wyq32f, 4, const Wyq32f*, borderValue, false)
WYQ_MORPH_BORDER_ENTRY(Erode, 1, 32f, C4, Wyq32f, 4, const Wyq32f*, borderValue, false)
WYQ_MORPH_L_ENTRY(Dilate, 0, 32f, C1, Wyq32f, 1, ErrSize, ErrStep)
WYQ_MORPH_L_ENTRY(Erode, 1, 32f, C1, Wyq32f, 1, ErrSizeOverflow, ErrSizeOverflow)
WYQ_MORPH_L_ENTRY(Dilate, 0, 32f, C3, Wyq32f, 3, ErrSizeOverflow, ErrSizeOverflow)
WYQ_MORPH_L_ENTRY(Erode, 1, 32f, C3, Wyq32f, 3, ErrSizeOverflow, ErrSizeOverflow)
WYQ_MORPH_L_ENTRY(Dilate, 0, 32f, C4, Wyq32f, 4, ErrSizeOverflow, ErrSizeOverflow)
WYQ_MORPH_L_ENTRY(Erode, 1, 32f, C4, Wyq32f, 4, ErrSizeOverflow, ErrSizeOverflow)
