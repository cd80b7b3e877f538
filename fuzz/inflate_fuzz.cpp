// Fuzz target: the raw-deflate driver over fuzz bytes, twice: in one call into one buffer without a window,
// and streamed (small input pieces, small chunks through a small ring, little room a call) as the first
// byte chooses. The stream lies against a guard page. Every call must leave consistent cells and make
// progress (the driver checks), and where both decodes succeed they must give the same bytes.
#include <cstdint>
#include <cstring>

#include "frame/export.h"
#include "support/buffers.h"
#include "support/inflate_driver.h"
#include "wyq/wyqcompress.h"

extern "C" decltype(wyqsInflate_8u) WYQ_FN(wyqsInflate_8u);
extern "C" decltype(wyqsInflateBuildHuffTable) WYQ_FN(wyqsInflateBuildHuffTable);

using namespace wyq::test;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t choice = data[0];
  ++data;
  --size;
  GuardedBuffer<Wyq8u> in(size ? size : 1, Guard::After);
  std::memcpy(in.data(), data, size);
  const uint8_t* stream = in.data() + (size ? 0 : 1);
  const InflateApi api{WYQ_FN(wyqsInflate_8u), WYQ_FN(wyqsInflateBuildHuffTable)};

  InflateOptions whole;
  whole.maxOutput = size_t{1} << 20;
  const InflateRun a = inflateRaw(api, stream, size, whole);

  InflateOptions streamed;
  streamed.inputPiece = 1 + (choice & 15);
  streamed.chunk = 64 + 61 * ((choice >> 4) & 7);
  streamed.ringSize = (choice & 0x80) ? 1000 : 1024;
  streamed.roomPerCall = choice % 3 == 0 ? 1 + choice % 5 : 0;
  streamed.maxOutput = size_t{1} << 20;
  const InflateRun b = inflateRaw(api, stream, size, streamed);

  if (a.interfaceBroken() || b.interfaceBroken()) __builtin_trap();
  if (a.ok() && b.ok() && a.out != b.out) __builtin_trap();
  return 0;
}
