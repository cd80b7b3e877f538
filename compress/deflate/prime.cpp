// Hash priming: a preset dictionary copied into the window and indexed, and data passed on without
// matching indexed at its positions, with the hash of the matcher that reads the tables (rolling three-
// byte hash for mode 0, the four-byte chained hash otherwise).
#include "compress/deflate/deflate.h"
#include "signal/movement/movement.h"

WYQ_NS_BEGIN
namespace deflate {

namespace {

// Enters positions pos .. pos + count - 1 of the bytes at p (which hold count + 2 or count + 3 bytes).
// Positions are taken modulo 2^32, as the caller's int32 positions wrap.
void index(const uint8_t* p, uint32_t pos, uint64_t count, int32_t* head, uint32_t hashSize, int32_t* chain,
           uint32_t winSize, int32_t mode) {
  const uint32_t hmask = hashSize - 1, wmask = winSize - 1;
  if (mode == 0) {
    uint32_t h = (static_cast<uint32_t>(p[0]) << 5) ^ p[1];
    for (uint64_t i = 0; i < count; ++i) {
      h = ((h << 5) ^ p[i + 2]) & hmask;
      head[h] = static_cast<int32_t>(pos + static_cast<uint32_t>(i));
    }
  } else {
    for (uint64_t i = 0; i < count; ++i) {
      const uint32_t q = pos + static_cast<uint32_t>(i);
      const uint32_t h = hash4(p + i) & hmask;
      chain[q & wmask] = head[h];
      head[h] = static_cast<int32_t>(q);
    }
  }
}

}  // namespace

}  // namespace deflate
WYQ_NS_END

using namespace wyq::WYQ_CODE;
using namespace wyq::WYQ_CODE::deflate;

extern "C" StatusCode WYQ_FN(wyqsDeflateDictionarySet_8u)(const Wyq8u* dict, Wyq32u dictLen, int32_t* hashHead,
                                                          Wyq32u hashSize, int32_t* hashPrev, Wyq8u* window,
                                                          Wyq32u winSize, int32_t hashMode) {
  if (!dict || !hashHead || !hashPrev || !window) return ErrNullPointer;
  if (!sizesValid(winSize, hashSize)) return ErrSize;
  if (dictLen < (hashMode == 0 ? 3u : 4u)) return StatusOk;
  const uint32_t count = dictLen < winSize ? dictLen : winSize;
  ownsCopy_8u(dict + (dictLen - count), window, static_cast<int32_t>(count));
  if (count < 258) return StatusOk;
  index(window, 0, count - 257, hashHead, hashSize, hashPrev, winSize, hashMode);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsDeflateDictionarySet_8u);

extern "C" StatusCode WYQ_FN(wyqsDeflateUpdateHash_8u)(const Wyq8u* src, int32_t pos, Wyq32u len, int32_t* hashHead,
                                                       Wyq32u hashSize, int32_t* hashPrev, Wyq32u winSize,
                                                       int32_t hashMode) {
  if (!src || !hashHead || !hashPrev) return ErrNullPointer;
  if (!sizesValid(winSize, hashSize)) return ErrSize;
  const uint32_t tail = hashMode == 0 ? 2 : 3;
  if (len < tail + 1) return StatusOk;
  index(src, static_cast<uint32_t>(pos), uint64_t{len} - tail, hashHead, hashSize, hashPrev, winSize, hashMode);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsDeflateUpdateHash_8u);
