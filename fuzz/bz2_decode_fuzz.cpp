// Fuzz target: the decoding pipeline of the block-sorting stages (unpack, decode, block decoder, run-length
// decoder, CRC check) over fuzz bytes read as a stream; the first byte chooses the room a decoding call
// gets. The stream, the Huffman decoder's state and the block decoder's work buffer lie against guard
// pages (level 1 streams only, so that the 400 KB work buffer is the one mapped).
#include <cstdint>
#include <cstring>

#include "compress/bwt/bz2_stream.h"
#include "frame/export.h"
#include "support/buffers.h"
#include "wyq/wyqcompress.h"

#define WYQ_BZ2_DECLARE(n) extern "C" decltype(n) WYQ_FN(n);
WYQ_BZ2_STAGES(WYQ_BZ2_DECLARE)
#undef WYQ_BZ2_DECLARE

using namespace wyq::test;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  const uint8_t choice = data[0];
  ++data;
  --size;
  GuardedBuffer<Wyq8u> in(size, Guard::After);
  std::memcpy(in.data(), data, size);
  in.data()[3] = '1';  // level 1: at most 100,000 bytes a block
#define WYQ_BZ2_OWN(n) &WYQ_FN(n),
  const Bz2Api api{WYQ_BZ2_STAGES(WYQ_BZ2_OWN)};
#undef WYQ_BZ2_OWN
  int32_t stateSize = 0;
  WYQ_FN(wyqsDecodeHuffGetSize_BZ2_8u16u)(100001, &stateSize);
  GuardedBuffer<Wyq8u> state(stateSize, Guard::After);
  GuardedBuffer<Wyq8u> work(400000, Guard::After);
  Bz2DecodeMemory mem;
  mem.state = state.data();
  mem.work = work.data();
  std::vector<uint8_t> out;
  const int32_t room = choice & 0x80 ? 1 + (choice & 0x3F) : 0;
  bz2DecompressStages(api, in.data(), size, &out, room, size_t{1} << 22, mem);
  return 0;
}
