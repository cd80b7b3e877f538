// The bit-reduction buffer query and the reduction to one bit per pixel.
//
// Query, in order: null pBufferSize, width below 1 (the height is not looked at), a layout other than 1, 3,
// 4, 9 (ErrChannelCode), noise above 100 as unsigned, then the dither type: none 0 bytes; ordered 0; Floyd-
// Steinberg 8w + 16; Jarvis-Judice-Ninke and Stucki 12w + 48; with noise 6256 more (the tables and the two
// generator states, each rounded up to 16 bytes); a non-zero total gains 64 for the alignment. Formed in
// 64 bits: a size beyond the int32 range is ErrSize with nothing written.
//
// One bit per pixel: the threshold path sets a bit for a source above the threshold; the Stucki path
// diffuses in integers, in units of 1/8 grey level (v = s·8192 + 23·S, light when v > threshold·8192, the
// error floor(v / 1024) less 2047 for a light pixel), over three rows of width + 4 values zeroed once per
// call. Pixels pack from bit 7 − (offset mod 8) of each row's first byte downward; bits of the first and last
// bytes that hold no pixel keep their values.
#include <string.h>

#include "color/dither/reduce.h"

using namespace wyq::WYQ_CODE::color::dither;

extern "C" StatusCode WYQ_FN(wyqiReduceBitsGetBufferSize)(ChanLayout layout, Size2D roi, int32_t noise,
                                                           int32_t type, int32_t* size) {
  if (!size) return ErrNullPointer;
  if (roi.width < 1) return ErrSize;
  if (layout != 1 && layout != 3 && layout != 4 && layout != 9) return ErrChannelCode;
  if (static_cast<uint32_t>(noise) > 100u) return ErrNoiseRange;
  if (type == DitherNone) {
    *size = 0;
    return StatusOk;
  }
  const int64_t w = roi.width;
  int64_t total;
  switch (type) {
    case DitherBayer: total = 0; break;
    case DitherFS: total = 8 * w + 16; break;
    case DitherJJN:
    case DitherStucki: total = 12 * w + 48; break;
    default: return ErrDitherType;
  }
  if (noise != 0) total += 48 + 64 + 6144;
  if (total != 0) total += 64;
  if (total > INT32_MAX) return ErrSize;
  *size = static_cast<int32_t>(total);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiReduceBitsGetBufferSize);

namespace {

// Collects a row's bits and writes them a byte at a time, keeping the bits outside the row in its first and
// last bytes.
class BitRow {
 public:
  BitRow(uint8_t* p, int bit) : p_(p), pos_(bit), keep_(static_cast<uint8_t>(0xFF00u >> bit)) {
    acc_ = static_cast<uint8_t>(*p & keep_);
  }
  void put(bool on) {
    if (on) acc_ = static_cast<uint8_t>(acc_ | (0x80u >> pos_));
    if (++pos_ == 8) {
      *p_++ = acc_;
      pos_ = 0;
      acc_ = 0;
      keep_ = 0;
    }
  }
  void finish() {
    if (pos_ == 0) return;
    const uint8_t tail = static_cast<uint8_t>(0xFFu >> pos_);  // bits after the last pixel
    *p_ = static_cast<uint8_t>((acc_ & ~tail) | (*p_ & tail));
  }

 private:
  uint8_t* p_;
  int pos_;
  uint8_t keep_;
  uint8_t acc_;
};

}  // namespace

extern "C" StatusCode WYQ_FN(wyqiReduceBits_8u1u_C1R)(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
                                                       int32_t bitOffset, Size2D roi, int32_t, int32_t, int32_t type,
                                                       Wyq8u threshold, Wyq8u* buffer) {
  if (!src || !dst) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1 || bitOffset < 0) return ErrSize;
  const int bit = bitOffset & 7;
  const intptr_t w = roi.width;
  if (type == DitherNone) {
    for (int32_t y = 0; y < roi.height; ++y, src = advance(src, srcStep), dst = advance(dst, dstStep)) {
      BitRow row(dst, bit);
      for (intptr_t x = 0; x < w; ++x) row.put(src[x] > threshold);
      row.finish();
    }
    return StatusOk;
  }
  if (type != DitherStucki) return ErrDitherType;
  if (!buffer) return ErrNullPointer;
  int32_t* block = reinterpret_cast<int32_t*>(alignBuffer(buffer));
  memset(block, 0, static_cast<size_t>(3 * w + 12) * sizeof(int32_t));
  int32_t* e2 = block + 2;
  int32_t* e1 = block + w + 6;
  int32_t* e0 = block + 2 * w + 10;
  const int32_t limit = static_cast<int32_t>(threshold) * 8192;
  for (int32_t y = 0; y < roi.height; ++y, src = advance(src, srcStep), dst = advance(dst, dstStep)) {
    BitRow row(dst, bit);
    for (intptr_t x = 0; x < w; ++x) {
      // |S| stays below 42 · 2048 and the source term below 2^21, far inside int32.
      const int32_t S = e2[x - 2] + e2[x + 2] + 2 * (e2[x - 1] + e2[x + 1] + e1[x - 2] + e1[x + 2]) +
                        4 * (e2[x] + e1[x - 1] + e1[x + 1] + e0[x - 2]) + 8 * (e1[x] + e0[x - 1]);
      const int32_t v = static_cast<int32_t>(src[x]) * 8192 + 23 * S;
      const bool on = v > limit;
      int32_t e = v >> 10;
      if (on) e -= 2047;
      e0[x] = e;
      row.put(on);
    }
    row.finish();
    int32_t* t = e2;
    e2 = e1;
    e1 = e0;
    e0 = t;
  }
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiReduceBits_8u1u_C1R);
