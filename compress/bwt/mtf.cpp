// Move-to-front coding. The encoder's state holds each value's position; it codes from the list those
// positions describe (a search from the front, short after a transform) and stores the positions back.
#include <string.h>

#include "compress/bwt/bwt.h"

WYQ_NS_BEGIN
namespace bwt {

namespace {

// The definition itself, for a state that is not a permutation (a caller's own table): every position
// below the one found moves back by one.
void mtfEncodeByPositions(const uint8_t* src, uint8_t* dst, size_t n, uint8_t* pos) {
  for (size_t i = 0; i < n; ++i) {
    const uint8_t b = src[i], r = pos[b];
    dst[i] = r;
    for (int v = 0; v < 256; ++v) pos[v] = static_cast<uint8_t>(pos[v] + (pos[v] < r));
    pos[b] = 0;
  }
}

}  // namespace

void mtfEncode(const uint8_t* src, uint8_t* dst, size_t n, uint8_t* positions) {
  uint8_t list[256];
  uint8_t seen[256] = {};
  for (int v = 0; v < 256; ++v) {
    if (seen[positions[v]]++) return mtfEncodeByPositions(src, dst, n, positions);
    list[positions[v]] = static_cast<uint8_t>(v);
  }
  for (size_t i = 0; i < n; ++i) {
    const uint8_t b = src[i];
    if (list[0] == b) {  // the most frequent case after a transform
      dst[i] = 0;
      continue;
    }
    const uint32_t r = mtfFind(list, b);
    mtfPromote(list, r);
    dst[i] = static_cast<uint8_t>(r);
  }
  for (int k = 0; k < 256; ++k) positions[list[k]] = static_cast<uint8_t>(k);
}

void mtfDecode(const uint8_t* src, uint8_t* dst, size_t n, uint8_t* state) {
  uint8_t list[256];
  memcpy(list, state, 256);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t k = src[i];
    dst[i] = k ? mtfPromote(list, k) : list[0];
  }
  memcpy(state, list, 256);
}

}  // namespace bwt
WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsMTFGetSize_8u)(int32_t* size) {
  if (!size) return ErrNullPointer;
  *size = 256;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsMTFGetSize_8u);

extern "C" StatusCode WYQ_FN(wyqsMTFInit_8u)(MtfState* state) {
  if (!state) return ErrNullPointer;
  for (int i = 0; i < 256; ++i) state->table[i] = static_cast<Wyq8u>(i);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsMTFInit_8u);

namespace {
// The checks both directions share: null pointers, then a length below 1, the state untouched.
template <void (*Kernel)(const uint8_t*, uint8_t*, size_t, uint8_t*)>
StatusCode checkedMtf(const Wyq8u* src, Wyq8u* dst, int32_t len, MtfState* state) {
  if (!src || !dst || !state) return ErrNullPointer;
  if (len < 1) return ErrSize;
  Kernel(src, dst, static_cast<size_t>(len), state->table);
  return StatusOk;
}
}  // namespace

extern "C" StatusCode WYQ_FN(wyqsMTFFwd_8u)(const Wyq8u* src, Wyq8u* dst, int32_t len, MtfState* state) {
  return checkedMtf<bwt::mtfEncode>(src, dst, len, state);
}
WYQ_CHECK_SIGNATURE(wyqsMTFFwd_8u);

extern "C" StatusCode WYQ_FN(wyqsMTFInv_8u)(const Wyq8u* src, Wyq8u* dst, int32_t len, MtfState* state) {
  return checkedMtf<bwt::mtfDecode>(src, dst, len, state);
}
WYQ_CHECK_SIGNATURE(wyqsMTFInv_8u);
