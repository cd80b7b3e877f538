// Deflate encoding: the level driver with dynamic blocks (as a user of the primitives assembles it: matcher,
// GenHuffTable, GenHeader, the emitter) at levels 1, 6 and 9 against zlib's deflate and libdeflate at the
// same levels, and the fastest encoder (quick header, fixed codes) against both at level 1, on the generated
// mixed corpus at 1 MiB and 16 MiB. Throughput counts input bytes; the compressed sizes, wyq's over the
// rival's, are printed once per case and size when the cases are registered.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "compress/deflate/deflate_streams.h"
#include "compress/inflate/corpus.h"
#include "wyq/wyqcompress.h"

#ifdef WYQ_HAVE_ZLIB
#include <zlib.h>
#endif
#ifdef WYQ_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

namespace wyq::bench {

namespace {

#if defined(WYQ_HAVE_ZLIB) && defined(WYQ_HAVE_LIBDEFLATE)
const Sizes kDeflateSizes = {size_t{1} << 20, size_t{16} << 20};

std::shared_ptr<const std::vector<uint8_t>> corpus(size_t n) {
  return std::make_shared<const std::vector<uint8_t>>(test::corpusMix(n, 91));
}

size_t zlibDeflate(const std::vector<uint8_t>& in, int level, std::vector<uint8_t>& out) {
  z_stream z{};
  deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  out.resize(deflateBound(&z, in.size()) + 64);
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  if (deflate(&z, Z_FINISH) != Z_STREAM_END) std::abort();
  deflateEnd(&z);
  return z.total_out;
}

struct Libdeflate {
  libdeflate_compressor* c;
  explicit Libdeflate(int level) : c(libdeflate_alloc_compressor(level)) {}
  ~Libdeflate() { libdeflate_free_compressor(c); }
  size_t run(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) const {
    out.resize(libdeflate_deflate_compress_bound(c, in.size()));
    return libdeflate_deflate_compress(c, in.data(), in.size(), out.data(), out.size());
  }
};

// The sizes once per case size, for the table's reader.
void printSizes(const std::string& name, size_t in, size_t wyq, size_t zlib, size_t libdeflate) {
  std::printf("%s: compressed size at %zu MiB: wyq %zu, zlib %zu (ratio %.3f), libdeflate %zu (ratio %.3f)\n",
              name.c_str(), in >> 20, wyq, zlib, static_cast<double>(wyq) / zlib, libdeflate,
              static_cast<double>(wyq) / libdeflate);
}

// The check of two encoders, whose streams differ (the sizes are printed above): each side's raw stream
// decoded by zlib's inflate, the decoded bytes kept, which must be the input on both sides.
void keepInflated(uint8_t* keep, const uint8_t* stream, size_t len, size_t n) {
  std::vector<uint8_t> back(n);
  z_stream z{};
  inflateInit2(&z, -15);
  z.next_in = const_cast<Bytef*>(stream);
  z.avail_in = static_cast<uInt>(len);
  z.next_out = back.data();
  z.avail_out = static_cast<uInt>(n);
  const bool ended = inflate(&z, Z_FINISH) == Z_STREAM_END;
  keepBytes(keep, back.data(), ended ? z.total_out : 0);
  inflateEnd(&z);
}

// Registers one case against zlib and libdeflate at a level.
template <class Mine>
void against(const std::string& name, int level, Mine mine) {
  for (size_t n : kDeflateSizes) {
    const auto d = corpus(n);
    std::vector<uint8_t> out;
    printSizes(name, n, mine(*d, nullptr).size(), zlibDeflate(*d, level, out), Libdeflate(level).run(*d, out));
  }
  // Like the rivals' output buffers, the stream's storage is kept from run to run.
  auto wyqSide = [=](size_t n) {
    auto d = corpus(n);
    auto storage = std::make_shared<test::StreamStorage>();
    return [=, check = forCheck(n), k = buffer(kFirstDestination)] {
      mine(*d, storage.get());
      benchmark::DoNotOptimize(storage->length);
      if (check) keepInflated(k, storage->bytes.data(), storage->length, n);
    };
  };
  registerPair(name, "zlib", wyqSide, [=](size_t n) {
    auto d = corpus(n);
    auto out = std::make_shared<std::vector<uint8_t>>();
    return [=, check = forCheck(n), k = buffer(kFirstDestination)] {
      const size_t len = zlibDeflate(*d, level, *out);
      if (check) keepInflated(k, out->data(), len, n);
    };
  }, keptResults(), kDeflateSizes);
  registerPair(name, "libdeflate", wyqSide, [=](size_t n) {
    auto d = corpus(n);
    auto c = std::make_shared<Libdeflate>(level);
    auto out = std::make_shared<std::vector<uint8_t>>();
    return [=, check = forCheck(n), k = buffer(kFirstDestination)] {
      const size_t len = c->run(*d, *out);
      if (check) keepInflated(k, out->data(), len, n);
    };
  }, keptResults(), kDeflateSizes);
}
#endif

void deflateCases() {
  test::DeflateApi api{
      wyqFunction<decltype(&wyqsDeflateLZ77_8u)>("wyqsDeflateLZ77_8u"),
      wyqFunction<decltype(&wyqsDeflateLZ77Fast_8u)>("wyqsDeflateLZ77Fast_8u"),
      wyqFunction<decltype(&wyqsDeflateLZ77Slow_8u)>("wyqsDeflateLZ77Slow_8u"),
      wyqFunction<decltype(&wyqsDeflateDictionarySet_8u)>("wyqsDeflateDictionarySet_8u"),
      wyqFunction<decltype(&wyqsDeflateUpdateHash_8u)>("wyqsDeflateUpdateHash_8u"),
      wyqFunction<decltype(&wyqsDeflateHuff_8u)>("wyqsDeflateHuff_8u"),
      wyqFunction<decltype(&wyqsDeflateLZ77FastestPrecompHeader_8u)>("wyqsDeflateLZ77FastestPrecompHeader_8u"),
      wyqFunction<decltype(&wyqsDeflateLZ77FastestGetStat_8u)>("wyqsDeflateLZ77FastestGetStat_8u"),
      wyqFunction<decltype(&wyqsDeflateLZ77FastestGenHuffTable_8u)>("wyqsDeflateLZ77FastestGenHuffTable_8u"),
      wyqFunction<decltype(&wyqsDeflateLZ77FastestGenHeader_8u)>("wyqsDeflateLZ77FastestGenHeader_8u")};
  if (!api.lz77 || !api.huff || !api.fastest || !api.getStat || !api.genTable || !api.genHeader) return;
#if defined(WYQ_HAVE_ZLIB) && defined(WYQ_HAVE_LIBDEFLATE)
  for (int level : {1, 6, 9}) {
    against("Deflate level " + std::to_string(level), level,
            [=](const std::vector<uint8_t>& d, test::StreamStorage* storage) {
      test::LevelOptions o;
      o.level = level;
      o.storage = storage;
      return test::levelStream(api, d, o);
    });
  }
  // Dynamic codes take a statistics pass before the encoding pass; the fixed codes one pass.
  for (test::FastestHeader h : {test::FastestHeader::Quick, test::FastestHeader::Fixed}) {
    against(h == test::FastestHeader::Quick ? "DeflateFastest quick header" : "DeflateFastest fixed codes", 1,
            [=](const std::vector<uint8_t>& d, test::StreamStorage* storage) {
              test::FastestOptions o;
              o.header = h;
              o.storage = storage;
              return test::fastestStream(api, d, o);
            });
  }
#else
  skip("Deflate", "zlib or libdeflate not found");
#endif
}

const CaseSource kDeflateCases(deflateCases);

}  // namespace

}  // namespace wyq::bench
