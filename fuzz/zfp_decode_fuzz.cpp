// Fuzz target: the float block decoder over fuzz bytes. The first ten bytes give the four parameters
// (minBits and maxBits from 0 to 65535 or, with the top bit of the flags byte, INT_MAX; maxPrec from -8
// to 64 or so; minExp spread over -300 to 300 or the default) and the destination layout; the rest is the
// stream, against a guard page, as is the destination block. Blocks are decoded until the stream is
// exhausted: a success must leave 0 to 63 unread bits and never read past the stream; a failure must
// leave the destination as it was.
#include <climits>
#include <cstdint>
#include <cstring>

#include "frame/export.h"
#include "support/buffers.h"
#include "wyq/wyqcompress.h"

extern "C" decltype(wyqsEncodeZfpGetStateSize_32f) WYQ_FN(wyqsEncodeZfpGetStateSize_32f);
extern "C" decltype(wyqsEncodeZfpInit_32f) WYQ_FN(wyqsEncodeZfpInit_32f);
extern "C" decltype(wyqsEncodeZfpSet_32f) WYQ_FN(wyqsEncodeZfpSet_32f);
extern "C" decltype(wyqsDecodeZfp444_32f) WYQ_FN(wyqsDecodeZfp444_32f);

using namespace wyq::test;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 10) return 0;
  const uint8_t flags = data[0];
  const int32_t minBits = flags & 0x80 ? INT_MAX : data[1] | data[2] << 8;
  const int32_t maxBits = flags & 0x40 ? INT_MAX : data[3] | data[4] << 8;
  const int32_t maxPrec = static_cast<int8_t>(data[5]) % 73;
  const int32_t minExp = flags & 0x20 ? -10740 : static_cast<int16_t>(data[6] | data[7] << 8) % 301;
  // Either the block packed (row 16 bytes, plane 64) or with reversed rows and planes.
  const bool reversed = flags & 1;
  data += 10;
  size -= 10;
  if (size == 0) return 0;

  GuardedBuffer<Wyq8u> in(size, Guard::After);
  std::memcpy(in.data(), data, size);
  GuardedBuffer<Wyq32f> out(64, Guard::After);
  Wyq32f* base = reversed ? out.data() + 60 : out.data();
  // Reversed: (x, y, z) lies at 60 + x - 4y - 16z floats past the start, 0 to 63.
  const int32_t rowStep = reversed ? -16 : 16, planeStep = reversed ? -64 : 64;

  int32_t stateSize = 0;
  WYQ_FN(wyqsEncodeZfpGetStateSize_32f)(&stateSize);
  alignas(8) uint8_t record[1024];
  if (stateSize > static_cast<int32_t>(sizeof record)) __builtin_trap();
  ZfpState* state = reinterpret_cast<ZfpState*>(record);
  if (WYQ_FN(wyqsEncodeZfpInit_32f)(in.data(), static_cast<int32_t>(size), state) != StatusOk) __builtin_trap();
  WYQ_FN(wyqsEncodeZfpSet_32f)(minBits, maxBits, maxPrec, minExp, state);

  for (int block = 0; block < 4096; ++block) {
    std::memset(out.data(), 0x5C, 64 * sizeof(Wyq32f));
    const StatusCode st = WYQ_FN(wyqsDecodeZfp444_32f)(state, base, rowStep, planeStep);
    if (st == ErrNoSpace) {
      for (int i = 0; i < 64 * 4; ++i)
        if (reinterpret_cast<const uint8_t*>(out.data())[i] != 0x5C) __builtin_trap();
      break;
    }
    if (st != StatusOk) __builtin_trap();
    if (state->bitCount < 0 || state->bitCount > 63 || state->current > state->end) __builtin_trap();
  }
  return 0;
}
