// The checks and kind dispatch every filtering entry shares.
#ifndef WYQ_SIGNAL_FILTER_IIR_IIR_ENTRIES_H
#define WYQ_SIGNAL_FILTER_IIR_IIR_ENTRIES_H

#include "signal/filter/iir/iir_filter.h"

WYQ_NS_BEGIN
namespace iir {

// Pointers, then the length, then the tag: the arbitrary-order or the cascade kind of the sample type.
template <class T>
StatusCode filterEntry(const T* src, T* dst, int32_t len, IirState* st, int32_t sf, int32_t arTag, int32_t bqTag) {
  if (!st || !src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (st->tag == arTag) filterAr(src, dst, len, st, sf);
  else if (st->tag == bqTag) filterBq(src, dst, len, st, sf);
  else return ErrSpecMismatch;
  return StatusOk;
}

}  // namespace iir
WYQ_NS_END

#endif
