// The Haar classifier block: its size query, the upright and tilted initialisations, the tilting of chosen
// features and the window-size query.
//
// Every rectangle is validated before the block is written, so a failing initialisation leaves the block
// as it was. Corner coordinates are formed with 32-bit wrap (in unsigned arithmetic); they only ever
// address memory through the application, whose images the caller sizes by the window-size query.
#include "vision/haar/block.h"

WYQ_NS_BEGIN
namespace haar {
namespace {

constexpr ElemType kType32s = 11, kType32f = 13;

inline int32_t wadd(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
inline int32_t wsub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }

// Bytes a block needs for n features of c rectangles in all (the work area included, with its 64-byte
// boundaries); on ia32 24n + 52c + 116 (32s) and 36n + 60c + 500 (32f).
inline int64_t blockBytes(bool f32, int64_t n, int64_t c) {
  // V is four bytes wide in both block types, so Feature<float> sizes either one. The 52 bytes per
  // rectangle are the 36-byte record plus 16 bytes of work area, which the 32f block uses for four
  // corner offsets.
  const int64_t base = static_cast<int64_t>(sizeof(Header)) + static_cast<int64_t>(sizeof(Feature<float>)) * n + 52 * c;
  // The 32f extras follow tables32f: 4 + 4 bytes per rectangle for counts and weights, 12 per
  // feature for threshold, lower and upper, and 448 bytes to absorb the gaps before its 64-byte
  // boundaries. The 32s block has a single boundary to reach, hence 64. On ia32, one feature of
  // two rectangles takes 24 + 104 + 116 = 244 bytes as 32s and 36 + 120 + 500 = 656 as 32f.
  return f32 ? base + 8 * c + 12 * n + 448 : base + 64;
}

// rects and weights are flat lists: feature i owns the counts[i] entries that follow those of
// features 0 to i - 1. The block's capacity is not a parameter, so the caller must have allocated
// what the size query gives for the same type and counts.
template <class V>
StatusCode init(HaarClassifierBlock* block, const Rect2D* rects, const V* weights, const V* thresholds, const V* lowers,
                const V* uppers, const int32_t* counts, int32_t featureCount, bool tilted) {
  if (!block || !rects || !weights || !thresholds || !lowers || !uppers || !counts) return ErrNullPointer;
  if (featureCount < 1) return ErrSize;
  int64_t total = 0;
  for (int32_t i = 0; i < featureCount; ++i) {
    if (counts[i] < 1) return ErrSize;
    total += counts[i];
  }
  if (total > INT32_MAX) return ErrSize;
  for (int64_t k = 0; k < total; ++k) {
    const Rect2D& r = rects[k];
    if (r.x < 0 || r.y < 0 || r.width < 1 || r.height < 1) return ErrBadArgument;
    // A tilted rectangle reaches left to column x - height, and -1 is the furthest accepted. With
    // x = 3, height 4 passes and height 5 is refused. The sum is 64-bit so that x = INT32_MAX does
    // not overflow.
    if (tilted && static_cast<int64_t>(r.x) + 1 < r.height) return ErrBadArgument;
  }

  // Start of each caller feature's rectangles.
  Header* h = reinterpret_cast<Header*>(block);
  Feature<V>* feats = reinterpret_cast<Feature<V>*>(reinterpret_cast<uint8_t*>(block) + sizeof(Header));
  Rect<V>* out = reinterpret_cast<Rect<V>*>(feats + featureCount);
  h->featureCount = featureCount;
  h->rectCount = static_cast<int32_t>(total);
  // This pointer, each record's rects and work are absolute addresses inside the block, so a byte
  // copy placed elsewhere would still refer to the old memory.
  h->features = feats;
  int32_t lo[2] = {INT32_MAX, INT32_MAX}, hi[2] = {0, 0};
  for (int64_t k = 0; k < total; ++k) {
    const Rect2D& r = rects[k];
    lo[0] = r.x < lo[0] ? r.x : lo[0];
    lo[1] = r.y < lo[1] ? r.y : lo[1];
    const int32_t ex = wadd(r.x, r.width), ey = wadd(r.y, r.height);
    hi[0] = ex > hi[0] ? ex : hi[0];
    hi[1] = ey > hi[1] ? ey : hi[1];
  }
  // These are upright extents even for a tilted block, and tilt leaves them alone; windowSize
  // reads the corners instead.
  h->bounds[0] = lo[0], h->bounds[1] = lo[1], h->bounds[2] = hi[0], h->bounds[3] = hi[1];
  h->marks = tilted ? 1 : 0;
  h->w8 = h->w9 = h->w10 = 0;

  int32_t written = 0, count2 = 0, count3 = 0;
  bool firstMinusOne = true;
  Feature<V>* f = feats;
  // Writes the next feature record and its rectangles, moving f and out forward, so the order of
  // calls is the order of the records.
  auto emit = [&](int32_t i, int64_t first) {
    f->n = counts[i];
    f->rects = out;
    f->threshold = thresholds[i];
    f->lower = lowers[i];
    f->upper = uppers[i];
    // The position survives reordering here, and tilt finds a record by index >> 8. Caller feature
    // 3 gives 768, or 769 when tilted. The shift returns the position only for i below 2^23.
    f->index = static_cast<int32_t>(static_cast<uint32_t>(i) << 8) | (tilted ? 1 : 0);
    if (!(weights[first] == static_cast<V>(-1))) firstMinusOne = false;
    for (int32_t k = 0; k < counts[i]; ++k, ++out) {
      const Rect2D& r = rects[first + k];
      const int32_t x = r.x, y = r.y, w = r.width, hh = r.height;
      if (!tilted) {
        out->brx = wadd(x, w), out->bry = wadd(y, hh);
        out->blx = x, out->bly = wadd(y, hh);
        out->trx = wadd(x, w), out->try_ = y;
        out->tlx = x, out->tly = y;
      } else {
        // From the top corner (x, y) the width runs down-right and the height down-left. x = 5, y
        // = 1, w = 3, h = 2 gives TL (5, 1), TR (8, 4), BL (3, 3), BR (6, 6).
        out->brx = wsub(wadd(x, w), hh), out->bry = wadd(wadd(y, w), hh);
        out->blx = wsub(x, hh), out->bly = wadd(y, hh);
        out->trx = wadd(x, w), out->try_ = wadd(y, w);
        out->tlx = x, out->tly = y;
      }
      out->weight = weights[first + k];
      ++written;
    }
    ++f;
  };
  if (!tilted) {
    // Two-rectangle features, then three-rectangle ones, then the rest, each in the caller's order.
    for (int pass = 0; pass < 3; ++pass) {
      int64_t first = 0;
      // first advances in the loop header so that a skipped feature still moves it past its
      // rectangles; counts[i] has to be added before i changes.
      for (int32_t i = 0; i < featureCount; first += counts[i], ++i) {
        // Single-rectangle features go with the last group. Counts {3, 1, 2, 4, 2} store caller
        // features 2, 4, 0, 1, 3, with count2 = 2 and count2 + count3 = 3 marking where the groups
        // end.
        const bool take = pass == 0 ? counts[i] == 2 : pass == 1 ? counts[i] == 3 : counts[i] > 3 || counts[i] == 1;
        if (!take) continue;
        emit(i, first);
        count2 += pass == 0;
        count3 += pass == 1;
      }
    }
  } else {
    int64_t first = 0;
    // Tilted blocks are not grouped by rectangle count, so count2 and count3 stay 0 whatever the
    // counts are.
    for (int32_t i = 0; i < featureCount; first += counts[i], ++i) emit(i, first);
  }
  if (std::is_same<V, float>::value) {
    h->w8 = count2, h->w9 = count2 + count3, h->w10 = written;
    if (!tilted) h->w11 = firstMinusOne ? 1 : 0;
  } else {
    h->w8 = written, h->w9 = count2, h->w10 = count2 + count3;
  }
  // out now points just past the last rectangle record. The gap to the boundary depends on the
  // block's own address and is at most 63 bytes, which blockBytes allows for.
  h->work = reinterpret_cast<void*>(align64(reinterpret_cast<uintptr_t>(out)));
  return StatusOk;
}

// Turns the chosen upright features into tilted ones in place. mask has one entry per feature, in
// the caller's order rather than the order of the records.
template <class V>
StatusCode tilt(const Wyq8u* mask, int32_t flag, HaarClassifierBlock* block) {
  if (!block || !mask) return ErrNullPointer;
  Header* h = reinterpret_cast<Header*>(block);
  // Width and height are recovered from upright corners, which tilting overwrites, so a block that
  // already holds a tilted feature is refused. All features to be tilted must therefore be chosen
  // in one call.
  if (h->marks & 1) return ErrBadArgument;
  if (h->featureCount < 1) return StatusOk;
  Feature<V>* feats = features<V>(h);
  bool any = false;
  for (int32_t i = 0; i < h->featureCount; ++i) {
    if (!mask[i]) continue;
    any = true;
    Feature<V>* f = nullptr;
    // Upright initialisation regroups the features, so record i need not be caller feature i and
    // has to be searched for.
    for (int32_t k = 0; k < h->featureCount; ++k)
      if ((feats[k].index >> 8) == i) {
        f = &feats[k];
        break;
      }
    if (!f) continue;
    // The caller position is lost: 1 >> 8 is 0, so the record now reads as position 0. The search
    // still works because i ascends, and position 0 is looked up before any record has changed.
    f->index = 1;
    for (int32_t k = 0; k < f->n; ++k) {
      Rect<V>& r = f->rects[k];
      // Copies are taken first because the assignments below overwrite the corners they come from.
      // The wrapping subtraction undoes the wrapping addition in init exactly.
      const int32_t x = r.tlx, y = r.tly, w = wsub(r.brx, r.tlx), hh = wsub(r.bry, r.tly);
      if (flag) {
        r.tlx = x, r.tly = y;
        r.trx = wadd(x, w), r.try_ = wadd(y, w);
        r.blx = wsub(x, hh), r.bly = wadd(y, hh);
        r.brx = wsub(wadd(x, w), hh), r.bry = wadd(wadd(y, w), hh);
      } else {
        // Pivot about the lower-left corner (x, y + h).
        r.brx = x, r.bry = wadd(y, hh);
        // Here the pivot is the lowest corner, with the width running up-right and the height
        // up-left. x = 5, y = 4, w = 3, h = 2 gives BR (5, 6), BL (3, 4), TR (8, 3), TL (6, 1).
        r.blx = wsub(x, hh), r.bly = y;
        r.trx = wadd(x, w), r.try_ = wsub(wadd(y, hh), w);
        r.tlx = wsub(wadd(x, w), hh), r.tly = wsub(y, w);
      }
    }
  }
  // A mask of zeros leaves the block upright, so it can still be tilted by a later call.
  if (any) h->marks |= 1;
  return StatusOk;
}

// Two corners are enough: with positive width and height, TR is the rightmost and BR the lowest in
// the upright form and in both tilted forms. The rectangle x = 2, y = 1, w = 3, h = 4 needs 5 x 5
// upright and 5 x 8 when tilted about its top-left corner. A block with no features gives 0 x 0.
template <class V>
StatusCode windowSize(const HaarClassifierBlock* block, Size2D* size) {
  if (!block || !size) return ErrNullPointer;
  const Header* h = reinterpret_cast<const Header*>(block);
  const Feature<V>* feats = static_cast<const Feature<V>*>(h->features);
  int32_t w = 0, hh = 0;
  for (int32_t i = 0; i < h->featureCount; ++i)
    for (int32_t k = 0; k < feats[i].n; ++k) {
      const Rect<V>& r = feats[i].rects[k];
      w = r.trx > w ? r.trx : w;
      hh = r.bry > hh ? r.bry : hh;
    }
  size->width = w;
  size->height = hh;
  return StatusOk;
}

}  // namespace
}  // namespace haar
WYQ_NS_END

using namespace wyq::WYQ_CODE::haar;

// roiSize is only checked and does not affect the result. *pSize is written on success alone.
extern "C" StatusCode WYQ_FN(wyqiHaarClassifierGetSize)(ElemType dataType, Size2D roiSize, const int32_t* pNum,
                                                         int32_t length, int32_t* pSize) {
  if (!pNum || !pSize) return ErrNullPointer;
  if (length < 1 || roiSize.width < 1 || roiSize.height < 1) return ErrSize;
  int64_t c = 0;
  for (int32_t i = 0; i < length; ++i) {
    if (pNum[i] < 1) return ErrSize;
    c += pNum[i];
  }
  if (dataType != kType32s && dataType != kType32f) return ErrDataType;
  const int64_t bytes = blockBytes(dataType == kType32f, length, c);
  if (bytes > INT32_MAX) return ErrSizeOverflow;
  *pSize = static_cast<int32_t>(bytes);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiHaarClassifierGetSize);

// pVal1 becomes each feature's lower value and pVal2 its upper one. The expansion ends in its own
// semicolon, so the uses below have none.
#define WYQ_HAAR_INIT(name, V, tilted)                                                                           \
  extern "C" StatusCode WYQ_FN(name)(HaarClassifierBlock * pState, const Rect2D* pFeature, const V* pWeight,     \
                                     const V* pThreshold, const V* pVal1, const V* pVal2, const int32_t* pNum,  \
                                     int32_t length) {                                                          \
    return init<V>(pState, pFeature, pWeight, pThreshold, pVal1, pVal2, pNum, length, tilted);                  \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(name);
// The header does not record the element type, so later calls on a block must use the same _32f or
// _32s suffix as its initialisation.
WYQ_HAAR_INIT(wyqiHaarClassifierInit_32f, Wyq32f, false)
WYQ_HAAR_INIT(wyqiHaarClassifierInit_32s, Wyq32s, false)
WYQ_HAAR_INIT(wyqiTiltedHaarClassifierInit_32f, Wyq32f, true)
WYQ_HAAR_INIT(wyqiTiltedHaarClassifierInit_32s, Wyq32s, true)

extern "C" StatusCode WYQ_FN(wyqiTiltHaarFeatures_32f)(const Wyq8u* pMask, int32_t flag, HaarClassifierBlock* pState) {
  return tilt<Wyq32f>(pMask, flag, pState);
}
WYQ_CHECK_SIGNATURE(wyqiTiltHaarFeatures_32f);
extern "C" StatusCode WYQ_FN(wyqiTiltHaarFeatures_32s)(const Wyq8u* pMask, int32_t flag, HaarClassifierBlock* pState) {
  return tilt<Wyq32s>(pMask, flag, pState);
}
WYQ_CHECK_SIGNATURE(wyqiTiltHaarFeatures_32s);
// The answer comes from the current corners, so tilting features can change it and a size obtained
// earlier may be too small.
extern "C" StatusCode WYQ_FN(wyqiGetHaarClassifierSize_32f)(const HaarClassifierBlock* pState, Size2D* pSize) {
  return windowSize<Wyq32f>(pState, pSize);
}
WYQ_CHECK_SIGNATURE(wyqiGetHaarClassifierSize_32f);
extern "C" StatusCode WYQ_FN(wyqiGetHaarClassifierSize_32s)(const HaarClassifierBlock* pState, Size2D* pSize) {
  return windowSize<Wyq32s>(pState, pSize);
}
WYQ_CHECK_SIGNATURE(wyqiGetHaarClassifierSize_32s);
