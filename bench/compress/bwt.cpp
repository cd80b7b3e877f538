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
// The repetitive series is "abcdefg" over and over: byte 7 is 'a' again, so no two neighbouring
// bytes are equal and run-length coding finds nothing to shorten.
std::vector<uint8_t> corpusOf(bool repetitive, size_t n) {
  if (!repetitive) return test::corpusMix(n, 77);
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = "abcdefg"[i % 7];
  return v;
}

std::vector<uint8_t> peerCompress(const std::vector<uint8_t>& in) {
  // bzip2 output can exceed its input by about 1% plus 600 bytes; 2% plus 1000 covers that, so a
  // failure here is not a matter of room.
  std::vector<char> z(in.size() + in.size() / 50 + 1000);
  unsigned int len = static_cast<unsigned int>(z.size());
  if (BZ2_bzBuffToBuffCompress(z.data(), &len, reinterpret_cast<char*>(const_cast<uint8_t*>(in.data())),
                               static_cast<unsigned int>(in.size()), 9, 0, 0) != BZ_OK)
    std::abort();
  // The call has replaced len, the room on entry, by the compressed length; the copy drops the
  // unused tail.
  return std::vector<uint8_t>(z.begin(), z.begin() + len);
}

// The check of the compressors, whose streams may differ: each side's stream decoded by libbz2, the decoded
// bytes kept, which must be the input on both sides.
void keepBz2Decoded(uint8_t* keep, const std::vector<uint8_t>& z, size_t n) {
  // One byte more than the input, so a stream that decodes to n + 1 bytes shows that length
  // instead of being cut to a plausible n. Longer or broken streams fail and are kept as length 0.
  std::vector<char> back(n + 1);
  unsigned int len = static_cast<unsigned int>(back.size());
  if (BZ2_bzBuffToBuffDecompress(back.data(), &len, reinterpret_cast<char*>(const_cast<uint8_t*>(z.data())),
                                 static_cast<unsigned int>(z.size()), 0, 0) != BZ_OK)
    len = 0;
  keepBytes(keep, back.data(), len);
}

// One stage alone on a 900,000-byte block (the largest the format has), bytes of the stage's input per second.
template <class Work>
void registerStage(const std::string& name, size_t n, Work work) {
  // The size argument is ignored because work already holds buffers made for exactly n bytes,
  // which is the one size registered.
  registerAlone(name, [=](size_t) { return work; }, Sizes{n});
}

// Times each stage on input prepared once, at registration, by running the stages before it. The
// closures copy api and share the buffers through shared_ptr, so both outlive this call. A timed
// stage rewrites its output buffer, which a later stage may read, so it must produce the same
// bytes on each run.
void stageCases(const test::Bz2Api& api) {
  auto mtfInv = wyqFunction<decltype(&::wyqsMTFInv_8u)>("wyqsMTFInv_8u");
  if (!mtfInv) return;
  constexpr int32_t n = 900000;
  for (bool rep : {false, true}) {
    const std::string tag = rep ? " period-7" : " mix";
    auto block = std::make_shared<const std::vector<uint8_t>>(corpusOf(rep, n));
    int32_t size = 0;
    // The work buffer depends on the block length and the sort choice, so the same n and
    // BwtSortAuto must go to the transform.
    api.wyqsBWTFwdGetBufSize_SelectSort_8u(n, &size, BwtSortAuto);
    auto work = std::make_shared<std::vector<uint8_t>>(size);
    auto last = std::make_shared<std::vector<uint8_t>>(n);
    int32_t index = 0;
    // This untimed run fills last, which the move-to-front stage below reads even if the
    // transform's own case is never run.
    api.wyqsBWTFwd_SelectSort_8u(block->data(), last->data(), n, &index, work->data(), BwtSortAuto);
    registerStage("Bz2 stage forward transform" + tag, n, [=] {
      int32_t i = 0;
      api.wyqsBWTFwd_SelectSort_8u(block->data(), last->data(), n, &i, work->data(), BwtSortAuto);
      benchmark::DoNotOptimize(i);
    });
    // The period-7 block is timed for the transform only.
    if (rep) continue;
    // The later stages on what the transform of the mixed block gives them.
    auto coded = std::make_shared<std::vector<uint8_t>>(n);
    // The move-to-front state changes with each byte coded, so every run, forward or inverse,
    // starts from a newly initialised one.
    MtfState m;
    api.wyqsMTFInit_8u(&m);
    api.wyqsMTFFwd_8u(last->data(), coded->data(), n, &m);
    registerStage("Bz2 stage move-to-front" + tag, n, [=] {
      MtfState st;
      api.wyqsMTFInit_8u(&st);
      api.wyqsMTFFwd_8u(last->data(), coded->data(), n, &st);
    });
    auto plain = std::make_shared<std::vector<uint8_t>>(n);
    registerStage("Bz2 stage move-to-front inverse" + tag, n, [=] {
      MtfState st;
      api.wyqsMTFInit_8u(&st);
      mtfInv(coded->data(), plain->data(), n, &st);
    });
    // Four equal bytes become five (the four and a count of 0), the worst growth: 900,000 bytes
    // can become 1,125,000, hence the extra quarter.
    auto rleOut = std::make_shared<std::vector<uint8_t>>(n + n / 4 + 16);
    registerStage("Bz2 stage run-length" + tag, n, [=] {
      RleStateBZ2 st;
      api.wyqsEncodeRLEInit_BZ2_8u(&st);
      // The coder takes the pointer and counts by address, so each run passes fresh locals and
      // starts again at the head of the block.
      const Wyq8u* s = block->data();
      int32_t left = n, room = static_cast<int32_t>(rleOut->size());
      api.wyqsEncodeRLE_BZ2_8u(&s, &left, rleOut->data(), &room, &st);
      benchmark::DoNotOptimize(room);
    });
    // A run of k zeros takes no more than k symbols (7 zeros take 3), so n places hold the coded
    // block and the extra one is for the end-of-block symbol.
    auto syms = std::make_shared<std::vector<uint16_t>>(n + 1);
    int32_t freq[258] = {};
    const Wyq8u* z = coded->data();
    int32_t zl = n, nsym = n;
    api.wyqsEncodeZ1Z2_BZ2_8u16u(&z, &zl, syms->data(), &nsym, freq);
    // Two zero-run symbols, 255 for the positions 1 to 255 and the end of block make 258, so the
    // end of block is symbol 257.
    const int32_t alpha = 258;  // every byte value in use
    (*syms)[nsym++] = alpha - 1;
    // The end of block is appended by hand, so it must be counted by hand too, before the code
    // lengths are derived from freq.
    ++freq[alpha - 1];
    api.wyqsEncodeHuffGetSize_BZ2_16u8u(nsym, &size);
    auto hs = std::make_shared<std::vector<uint8_t>>(size);
    // bzip2 codes are at most 20 bits long, so three bytes a symbol suffice; the fixed part leaves
    // room for the code tables and selectors.
    auto bits = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(nsym) * 3 + 65536);
    // The state is reached through hs inside the closure, so the closure keeps it alive.
    auto encodeOnce = [=] {
      auto* enc = reinterpret_cast<HuffEncStateBZ2*>(hs->data());
      api.wyqsEncodeHuffInit_BZ2_16u8u(alpha, freq, syms->data(), nsym, enc);
      // The header can end inside a byte: bb and bc carry the unfinished bits from it to the
      // symbol encoder and must not be reset in between.
      int32_t bb = 0, bc = 0, len = static_cast<int32_t>(bits->size());
      api.wyqsPackHuffContext_BZ2_16u8u(&bb, &bc, bits->data(), &len, enc);
      int32_t at = len;
      const uint16_t* sp = syms->data();
      int32_t sl = nsym;
      // len went in as room and came out as bytes written, so it is set again to what remains
      // after the header.
      len = static_cast<int32_t>(bits->size()) - at;
      api.wyqsEncodeHuff_BZ2_16u8u(&bb, &bc, &sp, &sl, bits->data() + at, &len, enc);
      if (bc > 0) (*bits)[at + len++] = static_cast<uint8_t>(static_cast<uint32_t>(bb) >> 24);  // the pending bits
      return at + len;
    };
    // Run once before the decode case is registered: it fills bits and gives the length the
    // decoder is told.
    const int32_t streamLen = encodeOnce();
    registerStage("Bz2 stage Huffman encode" + tag, n, [=] { benchmark::DoNotOptimize(encodeOnce()); });
    api.wyqsDecodeHuffGetSize_BZ2_8u16u(nsym, &size);
    auto ds = std::make_shared<std::vector<uint8_t>>(size);
    auto back = std::make_shared<std::vector<uint16_t>>(nsym);
    registerStage("Bz2 stage Huffman decode" + tag, n, [=] {
      auto* dec = reinterpret_cast<HuffDecStateBZ2*>(ds->data());
      api.wyqsDecodeHuffInit_BZ2_8u16u(alpha, dec);
      // The eight further bytes lie in the slack of bits, beyond the encoded block.
      int32_t bb = 0, bc = 0, len = streamLen + 8;  // as if a stream went on after the block
      const Wyq8u* p = bits->data();
      api.wyqsUnpackHuffContext_BZ2_8u16u(&bb, &bc, &p, &len, dec);
      int32_t room = nsym;
      api.wyqsDecodeHuff_BZ2_8u16u(&bb, &bc, &p, &len, back->data(), &room, dec);
      benchmark::DoNotOptimize(room);
    });
  }
}

void cases(const test::Bz2Api& api) {
  stageCases(api);
  const Sizes sizes = {size_t{256} << 10, size_t{4} << 20};
  for (bool rep : {false, true}) {
    const std::string tag = rep ? " period-7" : " mix";
    registerPair(
        "Bz2 compress stages" + tag, "libbz2",
        [=](size_t n) {
          auto data = std::make_shared<const std::vector<uint8_t>>(corpusOf(rep, n));
          test::Bz2Options o;
          // The block size of libbz2's level 9, so both sides sort blocks of the same nominal
          // length.
          o.blockBytes = 900000;
          return [=, check = forCheck(n), k = buffer(kFirstDestination)] {
            const std::vector<uint8_t> z = test::bz2CompressStages(api, *data, o);
            if (z.empty()) std::abort();
            if (check) keepBz2Decoded(k, z, n);
          };
        },
        [=](size_t n) {
          auto data = std::make_shared<const std::vector<uint8_t>>(corpusOf(rep, n));
          return [=, check = forCheck(n), k = buffer(kFirstDestination)] {
            const std::vector<uint8_t> z = peerCompress(*data);
            benchmark::DoNotOptimize(z.data());
            if (check) keepBz2Decoded(k, z, n);
          };
        },
        keptResults(), sizes);
    registerPair(
        "Bz2 decompress stages" + tag, "libbz2",
        [=](size_t n) {
          // Both decoders are given libbz2's stream, so the pair differs in decoding alone.
          // Compression happens here, outside the timed closure.
          auto z = std::make_shared<const std::vector<uint8_t>>(peerCompress(corpusOf(rep, n)));
          auto out = std::make_shared<std::vector<uint8_t>>();
          return [=, check = forCheck(n), k = buffer(kFirstDestination)] {
            if (!test::bz2DecompressStages(api, z->data(), z->size(), out.get()) || out->size() != n) std::abort();
            if (check) keepBytes(k, out->data(), n);
          };
        },
        [=](size_t n) {
          auto z = std::make_shared<const std::vector<uint8_t>>(peerCompress(corpusOf(rep, n)));
          // Exactly n bytes: a longer result fails for lack of room, and a shorter one is caught
          // by len != n.
          auto out = std::make_shared<std::vector<char>>(n);
          return [=, check = forCheck(n), k = buffer(kFirstDestination)] {
            unsigned int len = static_cast<unsigned int>(n);
            if (BZ2_bzBuffToBuffDecompress(out->data(), &len, reinterpret_cast<char*>(const_cast<uint8_t*>(z->data())),
                                           static_cast<unsigned int>(z->size()), 0, 0) != BZ_OK || len != n)
              std::abort();
            if (check) keepBytes(k, out->data(), n);
          };
        },
        keptResults(), sizes);
  }
}
#endif

void registerBwtCases() {
  test::Bz2Api api{};
  bool all = true;
// The assignment stands before "&& all", so each entry is loaded even after one was missing, while
// all stays false from the first null on.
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
