// The equal-value fills and the run-stack buffer query.
#include "vision/fill/fill.h"

// Each exported fill is a thin wrapper that a macro stamps out around one template. That template
// checks the pointers, then the geometry, runs the fill in place and reports the region. The
// caller asks the size query for the buffer first, with the same roi, because the fill places its
// run stack and pending bitmap by that same formula.
WYQ_NS_BEGIN
namespace fill {
namespace {

template <class T, int C, bool kEight>
StatusCode equalEntry(T* img, int32_t step, Size2D roi, Point2D seed, const T* nv, FilledRegion* reg, uint8_t* buf) {
  // Pointers come first because checkFill leaves them to its caller, so a null pointer wins over a
  // bad size or step.
  if (!img || !reg || !buf || !nv) return ErrNullPointer;
  if (const StatusCode st = checkFill<T, C>(roi, step, seed); st != StatusOk) return st;
  Extent e;
  // A false return means the seed already equals the new value in every channel: the image and
  // *reg stay untouched, e holds no box, and the status is still StatusOk. For floats, filling a 0
  // seed with -0 ends this way, while a NaN seed matches no neighbour and fills just itself, area
  // 1.
  if (fillEqual<T, C, kEight>(img, step, roi, seed, nv, buf, &e)) writeRegion<T, C>(reg, e, nv);
  return StatusOk;
}

}  // namespace
}  // namespace fill
WYQ_NS_END

using namespace wyq::WYQ_CODE::fill;

extern "C" StatusCode WYQ_FN(wyqiFloodFillGetSize)(Size2D roiSize, int32_t* pBufferSize) {
  if (!pBufferSize) return ErrNullPointer;
  if (roiSize.width < 1 || roiSize.height < 1) return ErrSize;
  // For example, 640 x 480 gives 6 · 307200 + 32 = 1843232 bytes.
  const int64_t n = runBufferBytes(roiSize.width, roiSize.height);
  // The largest area that fits is 357913935 pixels, needing 2147483642 bytes; on an error
  // *pBufferSize is not written.
  if (n > INT32_MAX) return ErrSizeOverflow;
  *pBufferSize = static_cast<int32_t>(n);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiFloodFillGetSize);

// newVal arrives by value, so its address is valid only until the call returns.
#define WYQ_FILL_EQ(Con, kEight, TN, T)                                                                         \
  extern "C" StatusCode WYQ_FN(wyqiFloodFill_##Con##_##TN##_C1IR)(T * pImage, int32_t imageStep, Size2D roiSize, \
                                                                   Point2D seed, T newVal, FilledRegion* pRegion, \
                                                                   Wyq8u* pBuffer) {                             \
    return equalEntry<T, 1, kEight>(pImage, imageStep, roiSize, seed, &newVal, pRegion, pBuffer);               \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqiFloodFill_##Con##_##TN##_C1IR);
#define WYQ_FILL_EQ3(Con, kEight, TN, T)                                                                         \
  extern "C" StatusCode WYQ_FN(wyqiFloodFill_##Con##_##TN##_C3IR)(T * pImage, int32_t imageStep, Size2D roiSize, \
                                                                   Point2D seed, const T* pNewVal,               \
                                                                   FilledRegion* pRegion, Wyq8u* pBuffer) {      \
    if (!pImage || !pRegion || !pBuffer || !pNewVal) return ErrNullPointer;                                      \
    return equalEntry<T, 3, kEight>(pImage, imageStep, roiSize, seed, pNewVal, pRegion, pBuffer);               \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqiFloodFill_##Con##_##TN##_C3IR);

// The flag must agree with the name: true widens each probe by one column at both ends, which adds
// the diagonal neighbours.
WYQ_FILL_EQ(4Con, false, 8u, Wyq8u)
WYQ_FILL_EQ(8Con, true, 8u, Wyq8u)
WYQ_FILL_EQ(4Con, false, 16u, Wyq16u)
WYQ_FILL_EQ(8Con, true, 16u, Wyq16u)
WYQ_FILL_EQ(4Con, false, 32f, Wyq32f)
WYQ_FILL_EQ(8Con, true, 32f, Wyq32f)
WYQ_FILL_EQ(4Con, false, 32s, Wyq32s)
WYQ_FILL_EQ(8Con, true, 32s, Wyq32s)
WYQ_FILL_EQ3(4Con, false, 8u, Wyq8u)
WYQ_FILL_EQ3(8Con, true, 8u, Wyq8u)
WYQ_FILL_EQ3(4Con, false, 16u, Wyq16u)
WYQ_FILL_EQ3(8Con, true, 16u, Wyq16u)
WYQ_FILL_EQ3(4Con, false, 32f, Wyq32f)
WYQ_FILL_EQ3(8Con, true, 32f, Wyq32f)
