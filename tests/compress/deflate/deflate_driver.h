// The checks every deflate test applies to a stream: zlib (x86-64) and our inflate decode it to the input;
// the linked build's entries and those of a build the cross-build loader opened.
#ifndef WYQ_TESTS_COMPRESS_DEFLATE_DEFLATE_DRIVER_H
#define WYQ_TESTS_COMPRESS_DEFLATE_DEFLATE_DRIVER_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compress/deflate/deflate_streams.h"
#include "support/crossbuild.h"
#include "support/inflate_driver.h"
#include "wyq/wyqcompress.h"

#if defined(WYQ_HAVE_ZLIB)
#include <zlib.h>
#endif

namespace wyq::test {

// The linked build's entries.
inline DeflateApi linkedApi() {
  return DeflateApi{wyqsDeflateLZ77_8u,
                    wyqsDeflateLZ77Fast_8u,
                    wyqsDeflateLZ77Slow_8u,
                    wyqsDeflateDictionarySet_8u,
                    wyqsDeflateUpdateHash_8u,
                    wyqsDeflateHuff_8u,
                    wyqsDeflateLZ77FastestPrecompHeader_8u,
                    wyqsDeflateLZ77FastestGetStat_8u,
                    wyqsDeflateLZ77FastestGenHuffTable_8u,
                    wyqsDeflateLZ77FastestGenHeader_8u};
}

// The entries of one build opened by the cross-build loader; false (with *error) when one is missing.
inline bool apiOf(const Build& b, DeflateApi& api, std::string* error) {
  const auto get = [&](auto& fn, const char* name) {
    void* p = exportOf(b, name, error);
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(p);
    return p != nullptr;
  };
  return get(api.lz77, "wyqsDeflateLZ77_8u") && get(api.fast, "wyqsDeflateLZ77Fast_8u") &&
         get(api.slow, "wyqsDeflateLZ77Slow_8u") && get(api.dictionarySet, "wyqsDeflateDictionarySet_8u") &&
         get(api.updateHash, "wyqsDeflateUpdateHash_8u") && get(api.huff, "wyqsDeflateHuff_8u") &&
         get(api.fastest, "wyqsDeflateLZ77FastestPrecompHeader_8u") &&
         get(api.getStat, "wyqsDeflateLZ77FastestGetStat_8u") &&
         get(api.genTable, "wyqsDeflateLZ77FastestGenHuffTable_8u") &&
         get(api.genHeader, "wyqsDeflateLZ77FastestGenHeader_8u");
}

// Decodes a raw stream with our inflate (one call, and streamed in pieces).
inline ::testing::AssertionResult inflatesTo(const std::vector<uint8_t>& stream, const std::vector<uint8_t>& want) {
  const InflateApi api{wyqsInflate_8u, wyqsInflateBuildHuffTable};
  for (bool streamed : {false, true}) {
    InflateOptions opt;
    if (streamed) opt = InflateOptions{13, 3000, 32768, 0, size_t{64} << 20};
    const InflateRun r = inflateRaw(api, stream.data(), stream.size(), opt);
    if (!r.ok() || r.out != want)
      return ::testing::AssertionFailure() << "our inflate" << (streamed ? " (streamed)" : "") << ": status "
                                           << r.status << " " << r.error << ", " << r.out.size() << " of "
                                           << want.size() << " bytes";
  }
  return ::testing::AssertionSuccess();
}

#if defined(WYQ_HAVE_ZLIB)
// zlib's inflate of a stream with windowBits -15 (raw), 15 (zlib) or 31 (gzip), with an optional dictionary.
inline ::testing::AssertionResult zlibInflatesTo(const std::vector<uint8_t>& stream, const std::vector<uint8_t>& want,
                                                 int windowBits = -15, const std::vector<uint8_t>& dict = {}) {
  z_stream z{};
  if (inflateInit2(&z, windowBits) != Z_OK) return ::testing::AssertionFailure() << "inflateInit2";
  if (windowBits < 0 && !dict.empty()) inflateSetDictionary(&z, dict.data(), static_cast<uInt>(dict.size()));
  std::vector<uint8_t> out(want.size() + 1);
  z.next_in = const_cast<Bytef*>(stream.data());
  z.avail_in = static_cast<uInt>(stream.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  int rc = inflate(&z, Z_FINISH);
  if (rc == Z_NEED_DICT) {
    inflateSetDictionary(&z, dict.data(), static_cast<uInt>(dict.size()));
    rc = inflate(&z, Z_FINISH);
  }
  const size_t got = z.total_out;
  const size_t used = stream.size() - z.avail_in;
  inflateEnd(&z);
  if (rc != Z_STREAM_END)
    return ::testing::AssertionFailure() << "zlib: " << rc << " after " << got << " of " << want.size() << " bytes";
  out.resize(got);
  if (out != want) return ::testing::AssertionFailure() << "zlib decodes other bytes";
  if (used != stream.size()) return ::testing::AssertionFailure() << "zlib left " << stream.size() - used << " bytes";
  return ::testing::AssertionSuccess();
}
#endif

// Both decoders (zlib where installed).
inline ::testing::AssertionResult decodesTo(const std::vector<uint8_t>& stream, const std::vector<uint8_t>& want) {
#if defined(WYQ_HAVE_ZLIB)
  if (::testing::AssertionResult z = zlibInflatesTo(stream, want); !z) return z;
#endif
  return inflatesTo(stream, want);
}

}  // namespace wyq::test

#endif
