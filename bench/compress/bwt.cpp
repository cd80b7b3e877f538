// The block-sorting stages assembled as a caller would (the stream helpers of the tests: run-length
// coding, forward transform, dictionary, move-to-front, zero runs, Huffman coding; and the inverse chain
// with the fused block decoder), against libbz2's whole-buffer compressor (block size 9) and decompressor,
// on the generated mixed corpus and on a highly repetitive block series (where the doubling sort takes
// over). Bytes per second of uncompressed data.
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "compress/bwt/bz2_stream.h"
#include "compress/inflate/corpus.h"
#include "wyq/wyqcompress.h"

#if defined(WYQ_HAVE_BZIP2)
#include <bzlib.h>
#endif

namespace wyq::bench {
namespace {

#if defined(WYQ_HAVE_BZIP2)
std::vector<uint8_t> corpusOf(bool repetitive, size_t n) {
  if (!repetitive) return test::corpusMix(n, 77);
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = "abcdefg"[i % 7];
  return v;
}

std::vector<uint8_t> peerCompress(const std::vector<uint8_t>& in) {
  std::vector<char> z(in.size() + in.size() / 50 + 1000);
  unsigned int len = static_cast<unsigned int>(z.size());
  if (BZ2_bzBuffToBuffCompress(z.data(), &len, reinterpret_cast<char*>(const_cast<uint8_t*>(in.data())),
                               static_cast<unsigned int>(in.size()), 9, 0, 0) != BZ_OK)
    std::abort();
  return std::vector<uint8_t>(z.begin(), z.begin() + len);
}

void cases(const test::Bz2Api& api) {
  const Sizes sizes = {size_t{256} << 10, size_t{4} << 20};
  for (bool rep : {false, true}) {
    const std::string tag = rep ? " period-7" : " mix";
    registerPair(
        "Bz2 compress stages" + tag, "libbz2",
        [=](size_t n) {
          auto data = std::make_shared<const std::vector<uint8_t>>(corpusOf(rep, n));
          test::Bz2Options o;
          o.blockBytes = 900000;
          return [=] {
            if (test::bz2CompressStages(api, *data, o).empty()) std::abort();
          };
        },
        [=](size_t n) {
          auto data = std::make_shared<const std::vector<uint8_t>>(corpusOf(rep, n));
          return [=] { benchmark::DoNotOptimize(peerCompress(*data)); };
        },
        sizes);
    registerPair(
        "Bz2 decompress stages" + tag, "libbz2",
        [=](size_t n) {
          auto z = std::make_shared<const std::vector<uint8_t>>(peerCompress(corpusOf(rep, n)));
          auto out = std::make_shared<std::vector<uint8_t>>();
          return [=] {
            if (!test::bz2DecompressStages(api, z->data(), z->size(), out.get()) || out->size() != n) std::abort();
          };
        },
        [=](size_t n) {
          auto z = std::make_shared<const std::vector<uint8_t>>(peerCompress(corpusOf(rep, n)));
          auto out = std::make_shared<std::vector<char>>(n);
          return [=] {
            unsigned int len = static_cast<unsigned int>(n);
            if (BZ2_bzBuffToBuffDecompress(out->data(), &len, reinterpret_cast<char*>(const_cast<uint8_t*>(z->data())),
                                           static_cast<unsigned int>(z->size()), 0, 0) != BZ_OK || len != n)
              std::abort();
          };
        },
        sizes);
  }
}
#endif

void registerBwtCases() {
  test::Bz2Api api{};
  bool all = true;
#define WYQ_BZ2_LOAD(n) all = (api.n = wyqFunction<decltype(&::n)>(#n)) != nullptr && all;
  WYQ_BZ2_STAGES(WYQ_BZ2_LOAD)
#undef WYQ_BZ2_LOAD
  if (!all) return;
#if defined(WYQ_HAVE_BZIP2)
  cases(api);
#else
  skip("Bz2 stages", "libbz2 not found");
#endif
}

const CaseSource kBwtCases(registerBwtCases);

}  // namespace
}  // namespace wyq::bench
