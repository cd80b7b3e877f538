// Fuzz target: the checked decoders of the LZ block and stream formats over fuzz bytes, every buffer
// against a guard page. The first byte chooses the decoder (bits 0-1: the LZ4 decoder, the LZ4 dictionary
// decoder, the checked LZO1X decoder with the unchecked one's container path, the LZSS decoder fed in
// pieces) and the room and piece sizes (bits 2-7); the rest is the input.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "frame/export.h"
#include "support/buffers.h"
#include "wyq/wyqcompress.h"

extern "C" decltype(wyqsDecodeLZ4_8u) WYQ_FN(wyqsDecodeLZ4_8u);
extern "C" decltype(wyqsDecodeLZ4Dict_8u) WYQ_FN(wyqsDecodeLZ4Dict_8u);
extern "C" decltype(wyqsDecodeLZO_8u) WYQ_FN(wyqsDecodeLZO_8u);
extern "C" decltype(wyqsDecodeLZOSafe_8u) WYQ_FN(wyqsDecodeLZOSafe_8u);
extern "C" decltype(wyqsLZSSGetSize_8u) WYQ_FN(wyqsLZSSGetSize_8u);
extern "C" decltype(wyqsDecodeLZSSInit_8u) WYQ_FN(wyqsDecodeLZSSInit_8u);
extern "C" decltype(wyqsDecodeLZSS_8u) WYQ_FN(wyqsDecodeLZSS_8u);

using namespace wyq::test;

namespace {

uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

// The container rule of the decoders, restated: only a recognised container may go to the unchecked
// decoder, whose single-stream path trusts its input.
bool isContainer(const uint8_t* s, size_t n) {
  if (n <= 3 || s[0] != 0x55) return false;
  const uint32_t k = s[1];
  if (k < 1 || k > 32 || s[2] != (k ^ 0x55)) return false;
  auto marker = [&](uint64_t at) { return at + 3 <= n && s[at] == 17 && s[at + 1] == 0 && s[at + 2] == 0; };
  if (k == 1) return n >= 10 && marker(n - 3);
  if (n < 3 + 4 * k) return false;
  const uint64_t size0 = le32(s + 7);
  return size0 + 7 <= n && marker(4 * k + size0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t choice = data[0];
  ++data;
  --size;
  GuardedBuffer<Wyq8u> in(size, Guard::After);
  std::memcpy(in.data(), data, size);
  const int32_t n = static_cast<int32_t>(size);
  const size_t room = 1 + (static_cast<size_t>(choice >> 2) << 10);
  switch (choice & 3) {
    case 0: {
      GuardedBuffer<Wyq8u> dst(room, Guard::After);
      int32_t cell = static_cast<int32_t>(room);
      WYQ_FN(wyqsDecodeLZ4_8u)(in.data(), n, dst.data(), &cell);
      break;
    }
    case 1: {
      // A dictionary against its own guard page; the output after 100 bytes of earlier output.
      const size_t dictLen = 1 + (choice >> 2) * 37;
      GuardedBuffer<Wyq8u> dict(dictLen, Guard::Before);
      GuardedBuffer<Wyq8u> dst(100 + room, Guard::After);
      int32_t sl = n, cell = static_cast<int32_t>(room);
      WYQ_FN(wyqsDecodeLZ4Dict_8u)(in.data(), &sl, dst.data(), 100, &cell, dict.data(), static_cast<int32_t>(dictLen));
      break;
    }
    case 2: {
      GuardedBuffer<Wyq8u> dst(room, Guard::After);
      int32_t cell = static_cast<int32_t>(room);
      WYQ_FN(wyqsDecodeLZOSafe_8u)(in.data(), n, dst.data(), &cell);
      if (isContainer(in.data(), size)) {
        const uint32_t total = le32(in.data() + 3);
        if (total <= (1u << 22)) {
          GuardedBuffer<Wyq8u> whole(total ? total : 1, Guard::After);
          WYQ_FN(wyqsDecodeLZO_8u)(in.data(), n, whole.data(), &cell);
        }
      }
      break;
    }
    default: {
      int32_t stateSize = 0;
      WYQ_FN(wyqsLZSSGetSize_8u)(&stateSize);
      GuardedBuffer<Wyq8u> state(static_cast<size_t>(stateSize), Guard::After);
      auto* st = reinterpret_cast<LzssState*>(state.data());
      WYQ_FN(wyqsDecodeLZSSInit_8u)(st);
      const size_t piece = 1 + (choice >> 2), small = 1 + (choice >> 4);
      GuardedBuffer<Wyq8u> dst(small, Guard::After);
      size_t at = 0;
      // Each call consumes its piece or fills its room; the output is bounded by 258 bytes per 3 input
      // bytes, so the loop ends.
      for (int calls = 0; calls < 1 << 22; ++calls) {
        const Wyq8u* p = in.data() + at;
        int32_t sl = static_cast<int32_t>(std::min(piece, size - at));
        Wyq8u* d = dst.data();
        int32_t dl = static_cast<int32_t>(small);
        const StatusCode r = WYQ_FN(wyqsDecodeLZSS_8u)(&p, &sl, &d, &dl, st);
        at = static_cast<size_t>(p - in.data());
        if (r == StatusOk && at == size) break;
      }
      break;
    }
  }
  return 0;
}
