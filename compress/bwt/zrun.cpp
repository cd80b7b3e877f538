// Zero-run coding (runs of zero bytes as RUNA/RUNB digits in bijective base 2, other bytes v as v + 1) and
// the dictionary mapping of bytes to and from their index among the values in use.
#include "compress/bwt/bwt.h"

WYQ_NS_BEGIN
namespace bwt {

namespace {

// Digits of a run of r zeros: floor(log2(r + 1)).
inline int runDigits(int64_t r) {
  int k = 0;
  for (uint64_t v = static_cast<uint64_t>(r) + 1; v > 1; v >>= 1) ++k;
  return k;
}

// The longest run that k digits hold: 2^(k+1) - 2.
inline int64_t longestRun(int64_t k) { return k >= 40 ? (int64_t{1} << 41) : (int64_t{2} << k) - 2; }

inline uint16_t* putRun(uint16_t* d, int64_t r, int32_t* freq) {
  while (r > 0) {
    const uint16_t digit = (r & 1) ? 0 : 1;  // odd: RUNA, even: RUNB
    *d++ = digit;
    ++freq[digit];
    r = (r - 1) >> 1;
  }
  return d;
}

}  // namespace

StatusCode encodeZeroRuns(const uint8_t** src, int32_t* srcLen, uint16_t* dst, int32_t* dstLen, int32_t* freq) {
  const uint8_t* s = *src;
  const uint8_t* const end = s + *srcLen;
  uint16_t* d = dst;
  uint16_t* const dend = dst + *dstLen;
  while (s < end) {
    const uint8_t* z = s;
    while (z < end && *z == 0) ++z;
    const int64_t run = z - s, room = dend - d;
    const int digits = runDigits(run);
    if (z < end && digits + 1 <= room) {
      d = putRun(d, run, freq);
      *d++ = static_cast<uint16_t>(*z + 1);
      ++freq[*z + 1];
      s = z + 1;
      if (d == dend) break;
      continue;
    }
    // The run (and what follows it) does not all fit: write the run, cut to the room.
    const int64_t w = digits <= room ? run : longestRun(room);
    d = putRun(d, w, freq);
    s += w;
    break;
  }
  *srcLen = static_cast<int32_t>(end - s);
  *src = s;
  *dstLen = static_cast<int32_t>(d - dst);
  return s < end ? WarnDstFull : StatusOk;
}

StatusCode decodeZeroRuns(const uint16_t** src, int32_t* srcLen, uint8_t* dst, int32_t* dstLen) {
  const uint16_t* s = *src;
  const uint16_t* const end = s + *srcLen;
  uint8_t* d = dst;
  const int64_t cap = *dstLen;
  int64_t e = 0;
  while (s < end) {
    // A run: digit j stands for 2^j or 2^(j+1). A sum past the room is too long whatever follows, so
    // counting stops there (no digit count can wrap it).
    const uint16_t* r = s;
    int64_t run = 0;
    bool fits = true;
    for (int j = 0; r < end && *r < 2; ++r, ++j)
      if (fits) {
        run += static_cast<int64_t>(*r + 1) << j;
        if (e + run > cap) fits = false;
      }
    if (!fits) break;
    for (int64_t k = 0; k < run; ++k) d[e + k] = 0;
    e += run;
    s = r;
    if (s == end) break;
    if (e == cap) break;
    d[e++] = static_cast<uint8_t>(*s - 1);  // symbols above 256 keep the low 8 bits of v - 1
    ++s;
  }
  *srcLen = static_cast<int32_t>(end - s);
  *src = s;
  *dstLen = static_cast<int32_t>(e);
  return s < end ? WarnDstFull : StatusOk;
}

}  // namespace bwt
WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsEncodeZ1Z2_BZ2_8u16u)(const Wyq8u** src, int32_t* srcLen, Wyq16u* dst,
                                                      int32_t* dstLen, int32_t* freq) {
  if (!src || !dst || !srcLen || !dstLen) return ErrNullPointer;
  if (!*src || !freq) return ErrNullPointer;
  if (*srcLen < 1 || *dstLen < 1) return ErrSize;
  return bwt::encodeZeroRuns(src, srcLen, dst, dstLen, freq);
}
WYQ_CHECK_SIGNATURE(wyqsEncodeZ1Z2_BZ2_8u16u);

extern "C" StatusCode WYQ_FN(wyqsDecodeZ1Z2_BZ2_16u8u)(const Wyq16u** src, int32_t* srcLen, Wyq8u* dst,
                                                      int32_t* dstLen) {
  if (!src || !dst || !srcLen || !dstLen) return ErrNullPointer;
  if (!*src) return ErrNullPointer;
  if (*srcLen < 1 || *dstLen < 1) return ErrSize;
  return bwt::decodeZeroRuns(src, srcLen, dst, dstLen);
}
WYQ_CHECK_SIGNATURE(wyqsDecodeZ1Z2_BZ2_16u8u);

extern "C" StatusCode WYQ_FN(wyqsReduceDictionary_8u_I)(const Wyq8u* inUse, Wyq8u* data, int32_t len,
                                                       int32_t* dictSize) {
  if (!inUse || !data || !dictSize) return ErrNullPointer;
  if (len < 1) return ErrSize;
  Wyq8u map[256];
  int32_t used = 0;
  for (int v = 0; v < 256; ++v) {
    map[v] = static_cast<Wyq8u>(used);
    used += inUse[v] != 0;
  }
  for (int32_t i = 0; i < len; ++i) data[i] = map[data[i]];
  *dictSize = used;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsReduceDictionary_8u_I);

extern "C" StatusCode WYQ_FN(wyqsExpandDictionary_8u_I)(const Wyq8u* inUse, Wyq8u* data, int32_t len,
                                                       int32_t dictSize) {
  if (!inUse || !data) return ErrNullPointer;
  if (len < 1 || dictSize < 1) return ErrSize;
  Wyq8u list[256] = {};  // indices at or past the dictionary size give 0
  int32_t used = 0;
  for (int v = 0; v < 256; ++v)
    if (inUse[v]) list[used++] = static_cast<Wyq8u>(v);
  if (used != dictSize) return ErrDerivedSize;
  for (int32_t i = 0; i < len; ++i) data[i] = list[data[i]];
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsExpandDictionary_8u_I);
