// Fuzz target: wyqsInflateBuildHuffTable on fuzz code lengths (the lengths and the state against guard
// pages), then, when the tables are accepted, one wyqsInflate_8u call over the remaining bytes with them.
// A failed build keeps tableKind; an accepted one writes a kind and widths the decoders accept; the decode
// ends with a status of the set and consistent cells.
#include <cstdint>
#include <cstring>
#include <vector>

#include "frame/export.h"
#include "support/buffers.h"
#include "wyq/wyqcompress.h"

extern "C" decltype(wyqsInflate_8u) WYQ_FN(wyqsInflate_8u);
extern "C" decltype(wyqsInflateBuildHuffTable) WYQ_FN(wyqsInflateBuildHuffTable);

using namespace wyq::test;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // Counts up to 511 and 127, so that the size checks are met too.
  const uint32_t litCount = data[0] + 256u * (data[1] & 1), distCount = data[1] >> 1;
  data += 2;
  size -= 2;
  const size_t n = litCount + distCount;
  GuardedBuffer<Wyq16u> lens(n ? n : 1, Guard::After);
  size_t used = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t b = used < size ? data[used++] : 0;
    lens[i] = static_cast<Wyq16u>(b < 240 ? b % 16 : b * 257u);  // now and then a length above 15
  }
  data += used;
  size -= used;
  GuardedBuffer<uint8_t> stateMem(sizeof(InflateState), Guard::After);
  InflateState* st = reinterpret_cast<InflateState*>(stateMem.data());
  std::memset(st, 0, sizeof *st);
  st->tableKind = 99;
  const Wyq16u* lensPtr = lens.data() + (n ? 0 : 1);
  const StatusCode s = WYQ_FN(wyqsInflateBuildHuffTable)(lensPtr, litCount, distCount, st);
  if (s != StatusOk) {
    if (st->tableKind != 99) __builtin_trap();
    return 0;
  }
  if (st->tableKind == TablesSingleLevel) {
    if (st->maxLitLen < 1 || st->maxLitLen > 11 || st->maxDistLen < 0 || st->maxDistLen > 10) __builtin_trap();
  } else if (st->tableKind != TablesTwoLevel) {
    __builtin_trap();
  }
  GuardedBuffer<Wyq8u> in(size ? size : 1, Guard::After);
  std::memcpy(in.data(), data, size);
  std::vector<Wyq8u> out(1 << 16);
  const Wyq8u* src = in.data() + (size ? 0 : 1);
  Wyq8u* dst = out.data();
  int32_t srcLen = static_cast<int32_t>(size), dstLen = static_cast<int32_t>(out.size());
  Wyq32u bb = 0, held = 0;
  InflateMode mode = InflateBlockDone;
  const Wyq8u* const src0 = src;
  const StatusCode d = WYQ_FN(wyqsInflate_8u)(&src, &srcLen, &bb, &held, 0, &dst, &dstLen, 0, &mode, st);
  if (d != StatusOk && d != ErrDeflateBlock) __builtin_trap();
  if (src < src0 || src + srcLen != src0 + size || dst + dstLen != out.data() + out.size() || held > 32) __builtin_trap();
  if (d == StatusOk && mode != InflateBlockDone && mode != InflateNeedInput && mode != InflateSuspended) __builtin_trap();
  return 0;
}
