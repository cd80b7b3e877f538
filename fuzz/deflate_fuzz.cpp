// Fuzz target: encoder round trips. Two option bytes choose the encoder (the level driver at a level 0 to
// 29 with fixed or dynamic blocks, or the fastest encoder in one of its three header modes), the input
// pieces, the records per block or the room per call, and the window; the rest is the data. Whatever the
// choice, the stream must decode with our inflate to the data, and the stream makers' cell checks must hold.
#include <cstdint>
#include <string>
#include <vector>

#include "compress/deflate/deflate_streams.h"
#include "frame/export.h"
#include "support/inflate_driver.h"
#include "wyq/wyqcompress.h"

#define WYQ_FUZZ_DECL(name) extern "C" decltype(name) WYQ_FN(name);
WYQ_FUZZ_DECL(wyqsDeflateLZ77_8u)
WYQ_FUZZ_DECL(wyqsDeflateLZ77Fast_8u)
WYQ_FUZZ_DECL(wyqsDeflateLZ77Slow_8u)
WYQ_FUZZ_DECL(wyqsDeflateDictionarySet_8u)
WYQ_FUZZ_DECL(wyqsDeflateUpdateHash_8u)
WYQ_FUZZ_DECL(wyqsDeflateHuff_8u)
WYQ_FUZZ_DECL(wyqsDeflateLZ77FastestPrecompHeader_8u)
WYQ_FUZZ_DECL(wyqsDeflateLZ77FastestGetStat_8u)
WYQ_FUZZ_DECL(wyqsDeflateLZ77FastestGenHuffTable_8u)
WYQ_FUZZ_DECL(wyqsDeflateLZ77FastestGenHeader_8u)
WYQ_FUZZ_DECL(wyqsInflate_8u)
WYQ_FUZZ_DECL(wyqsInflateBuildHuffTable)

using namespace wyq::test;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t a = data[0], b = data[1];
  const std::vector<uint8_t> in(data + 2, data + size);
  const DeflateApi api{WYQ_FN(wyqsDeflateLZ77_8u),
                       WYQ_FN(wyqsDeflateLZ77Fast_8u),
                       WYQ_FN(wyqsDeflateLZ77Slow_8u),
                       WYQ_FN(wyqsDeflateDictionarySet_8u),
                       WYQ_FN(wyqsDeflateUpdateHash_8u),
                       WYQ_FN(wyqsDeflateHuff_8u),
                       WYQ_FN(wyqsDeflateLZ77FastestPrecompHeader_8u),
                       WYQ_FN(wyqsDeflateLZ77FastestGetStat_8u),
                       WYQ_FN(wyqsDeflateLZ77FastestGenHuffTable_8u),
                       WYQ_FN(wyqsDeflateLZ77FastestGenHeader_8u)};
  const uint32_t window = 256u << (b >> 5);  // 256 .. 32768
  std::string trouble;
  std::vector<uint8_t> stream;
  if (a < 240) {
    LevelOptions o;
    o.level = a % 30;
    o.codes = (a / 30) & 1 ? Codes::Fixed : Codes::Dynamic;
    o.piece = (a / 60) ? 1 + (b & 31) * 37 : 0;
    o.records = 64 + (b & 7) * 400;
    o.winSize = window;
    o.hashSize = 256u << (b & 7);
    o.trouble = &trouble;
    stream = levelStream(api, in, o);
  } else {
    FastestOptions o;
    o.header = static_cast<FastestHeader>(a % 3);
    o.piece = (b & 1) ? 1 + (b & 63) * 29 : 0;
    o.room = (b & 2) ? 1 + (b >> 2) : 0;
    o.winSize = window;
    o.trouble = &trouble;
    stream = fastestStream(api, in, o);
  }
  if (!trouble.empty()) __builtin_trap();
  const InflateApi inflate{WYQ_FN(wyqsInflate_8u), WYQ_FN(wyqsInflateBuildHuffTable)};
  const InflateRun r = inflateRaw(inflate, stream.data(), stream.size());
  if (!r.ok() || r.out != in) __builtin_trap();
  return 0;
}
