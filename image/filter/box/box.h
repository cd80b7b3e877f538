// The box filter with border: buffer record, entry checks and the finishing rules of the means.
//
// Integer sources are summed exactly (32 bits where the largest window sum fits, 64 beyond); the mean is
// float(S) x r with r = 1 / area in single precision, plus 0.5 (16s C1, C3: minus 0.5 for a negative
// sum; 16s C4, AC4: the sum biased by 32768 per value, the bias removed after truncation), truncated and
// saturated, all under round-to-nearest whatever the caller's rounding field (restored on return). 32f
// sums are double-precision running sums, a non-finite value leaving a sum reforming it from its
// members; the mean float(S) x r is formed in the caller's rounding mode.
#ifndef WYQ_IMAGE_FILTER_BOX_BOX_H
#define WYQ_IMAGE_FILTER_BOX_BOX_H

#include "frame/fpenv.h"
#include "image/filter/strips.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace box {

// Products and sums that saturate at 2^63: every total beyond 2^31 - 1 stays beyond it.
inline uint64_t mulSat(uint64_t a, uint64_t b) {
  uint64_t r;
  return __builtin_mul_overflow(a, b, &r) || r > (uint64_t{1} << 63) ? (uint64_t{1} << 63) : r;
}
inline uint64_t addSat(uint64_t a, uint64_t b) {
  const uint64_t r = a + b;
  return r < a || r > (uint64_t{1} << 63) ? (uint64_t{1} << 63) : r;
}

struct Record {
  uint64_t staging, colSums, rowRing, ringTable;
  uint64_t total() const { return addSat(addSat(staging, colSums), addSat(rowRing, ringTable)); }
};

inline int elemBytes(int32_t type) { return type == Elem8u ? 1 : type == Elem32f ? 4 : 2; }

// The record of the box filter (window sums: sums = true, whose strip term counts 2 x by rows and
// 2 x bx columns, the same numbers). All products in saturating 64-bit arithmetic.
inline Record record(int32_t roiW, int32_t roiH, int32_t mw, int32_t mh, int32_t type, int32_t ch) {
  const uint64_t es = static_cast<uint64_t>(elemBytes(type)), c = static_cast<uint64_t>(ch);
  const uint64_t ax = static_cast<uint64_t>((mw - 1) >> 1), ay = static_cast<uint64_t>((mh - 1) >> 1);
  const uint64_t bx = static_cast<uint64_t>(mw) - 1 - ax, by = static_cast<uint64_t>(mh) - 1 - ay;
  const uint64_t W = static_cast<uint64_t>(roiW) + static_cast<uint64_t>(mw) - 1;
  const uint64_t H = static_cast<uint64_t>(roiH) + static_cast<uint64_t>(mh) - 1;
  const bool large = static_cast<int64_t>(roiW) >= 2 * static_cast<int64_t>(mw) &&
                     static_cast<int64_t>(roiH) >= 2 * static_cast<int64_t>(mh);
  uint64_t S = addSat(mulSat(2 * W, static_cast<uint64_t>(mh) - 1 + by), mulSat(2 * H, static_cast<uint64_t>(mw) - 1 + bx));
  if (mh == 2) S = addSat(S, W);
  if (mw == 2) S = addSat(S, H);
  Record r;
  r.staging = mulSat(4 * c, S);
  r.colSums = mulSat(static_cast<uint64_t>(roiW) + static_cast<uint64_t>(mw) + 3, ch == 1 ? 4 : 16);
  if (large && type == Elem32f && ch == 1) {
    const uint64_t w4 = (static_cast<uint64_t>(roiW) + 3) & ~uint64_t{3};
    r.rowRing = addSat(mulSat(4 * w4, static_cast<uint64_t>(mh)), 64);
    r.ringTable = 0;
  } else {
    uint64_t R = addSat(mulSat(mulSat(static_cast<uint64_t>(roiW) * c, ay + 1), es), 64);
    if (!large) {
      const uint64_t whole = mulSat(mulSat(W, H), c * es);
      if (whole > R) R = whole;
    }
    r.rowRing = R;
    r.ringTable = (ay + 1) * 4;
  }
  return r;
}

// The buffer query both bordered families share (their records are the same numbers): checks in the
// entries' order, then the total, which must fit an int32.
inline StatusCode bufferSize(Size2D roi, Size2D mask, int32_t type, int32_t ch, int32_t* size) {
  if (!size) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (mask.width < 1 || mask.height < 1) return ErrMaskSize;
  if (type != Elem8u && type != Elem16u && type != Elem16s && type != Elem32f) return ErrDataType;
  if (ch != 1 && ch != 3 && ch != 4) return ErrChannels;
  const uint64_t total = record(roi.width, roi.height, mask.width, mask.height, type, ch).total();
  if (total > 2147483647u) return ErrSizeOverflow;
  *size = static_cast<int32_t>(total);
  return StatusOk;
}

// Round-to-nearest for the integer means, the caller's field restored on return.
class NearestScope {
 public:
  NearestScope() : saved_(fpenv::readMxcsr()) { fpenv::loadMxcsr(saved_ & ~fpenv::kMxcsrRounding); }
  ~NearestScope() { fpenv::loadMxcsr(saved_); }
  NearestScope(const NearestScope&) = delete;
  NearestScope& operator=(const NearestScope&) = delete;

 private:
  uint32_t saved_;
};

template <class T>
constexpr int64_t maxMagnitude() {
  return sizeof(T) == 1 ? 255 : static_cast<T>(-1) > 0 ? 65535 : 32768;
}

// The box of one type and layout: CH samples per pixel, NF filtered, Biased the 16s C4/AC4 rounding.
template <class T, int CH, int NF, bool Biased>
StatusCode filter(const T* pSrc, intptr_t srcStep, T* pDst, intptr_t dstStep, Size2D roi, Size2D mask,
                  uint32_t border, const T* value, uint8_t* buffer, int32_t type);

}  // namespace box
}  // namespace filter
}  // namespace image
WYQ_NS_END

#endif
