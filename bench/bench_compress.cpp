// Compression benchmarks: the checksums against zlib, libdeflate, a plain CRC32-instruction loop and a
// slicing-by-8 loop at 4 KiB and 1 MiB, and raw-deflate decoding (the test support's caller-side driver
// over wyqsInflateBuildHuffTable and wyqsInflate_8u, in one call into one buffer) against zlib's inflate
// and libdeflate on zlib level-6 and libdeflate level-12 streams of a generated mixed corpus, of text and
// of binary-like records.
#ifdef __SSE4_2__
#include <nmmintrin.h>
#endif

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "compress/inflate/corpus.h"
#include "support/inflate_driver.h"
#include "wyq/wyqcompress.h"

#ifdef WYQ_HAVE_ZLIB
#include <zlib.h>
#endif
#ifdef WYQ_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

namespace wyq::bench {

namespace {

const Sizes kChecksumSizes = {size_t{4} << 10, size_t{1} << 20};

int32_t len(size_t bytes) { return static_cast<int32_t>(bytes); }

// The bzip2 CRC by slicing by 8 (byte-swapped tables, the register held byte-swapped), as a careful C
// programmer writes it.
struct Bz2Slices {
  uint32_t t[8][256];
  Bz2Slices() {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t v = i << 24;
      for (int b = 0; b < 8; ++b) v = (v & 0x80000000u) ? (v << 1) ^ 0x04C11DB7u : v << 1;
      t[0][i] = __builtin_bswap32(v);
    }
    for (int k = 1; k < 8; ++k)
      for (int i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
  }
  uint32_t run(uint32_t crc, const uint8_t* p, size_t n) const {
    uint32_t r = ~__builtin_bswap32(crc);
    for (; n >= 8; p += 8, n -= 8) {
      uint32_t a, b;
      std::memcpy(&a, p, 4);
      std::memcpy(&b, p + 4, 4);
      a ^= r;
      r = t[7][a & 0xFF] ^ t[6][(a >> 8) & 0xFF] ^ t[5][(a >> 16) & 0xFF] ^ t[4][a >> 24] ^ t[3][b & 0xFF] ^
          t[2][(b >> 8) & 0xFF] ^ t[1][(b >> 16) & 0xFF] ^ t[0][b >> 24];
    }
    for (; n; ++p, --n) r = (r >> 8) ^ t[0][(r ^ *p) & 0xFF];
    return ~__builtin_bswap32(r);
  }
};

void checksums() {
  if (auto crc = wyqFunction<decltype(&wyqsCRC32_8u)>("wyqsCRC32_8u")) {
    auto mine = [=](size_t n) {
      return [=, s = buffer(0), d = buffer(kFirstDestination)] {
        Wyq32u c = 0;
        crc(s, len(n), &c);
        keepResult(d, c);
      };
    };
#ifdef WYQ_HAVE_ZLIB
    registerPair("CRC32_8u", "zlib", mine, [](size_t n) {
      return [=, s = buffer(0), d = buffer(kFirstDestination)] {
        keepResult(d, static_cast<Wyq32u>(crc32(0, s, static_cast<uInt>(n))));
      };
    }, keptResults(), kChecksumSizes);
#else
    skip("CRC32_8u vs zlib", "zlib not found");
#endif
#ifdef WYQ_HAVE_LIBDEFLATE
    registerPair("CRC32_8u", "libdeflate", mine, [](size_t n) {
      return [=, s = buffer(0), d = buffer(kFirstDestination)] { keepResult(d, Wyq32u{libdeflate_crc32(0, s, n)}); };
    }, keptResults(), kChecksumSizes);
#else
    skip("CRC32_8u vs libdeflate", "libdeflate not found");
#endif
  }
  if (auto adler = wyqFunction<decltype(&wyqsAdler32_8u)>("wyqsAdler32_8u")) {
    auto mine = [=](size_t n) {
      return [=, s = buffer(0), d = buffer(kFirstDestination)] {
        Wyq32u c = 1;
        adler(s, len(n), &c);
        keepResult(d, c);
      };
    };
#ifdef WYQ_HAVE_ZLIB
    registerPair("Adler32_8u", "zlib", mine, [](size_t n) {
      return [=, s = buffer(0), d = buffer(kFirstDestination)] {
        keepResult(d, static_cast<Wyq32u>(adler32(1, s, static_cast<uInt>(n))));
      };
    }, keptResults(), kChecksumSizes);
#endif
#ifdef WYQ_HAVE_LIBDEFLATE
    registerPair("Adler32_8u", "libdeflate", mine, [](size_t n) {
      return [=, s = buffer(0), d = buffer(kFirstDestination)] { keepResult(d, Wyq32u{libdeflate_adler32(1, s, n)}); };
    }, keptResults(), kChecksumSizes);
#endif
  }
  // The plain loop of the instruction: one stream, so bound by its latency (8 bytes in 3 cycles); the
  // three-stream limit of the instruction is three times that loop. A build without SSE4.2 has no such
  // instruction, so no such loop for a user to pick.
#ifdef __SSE4_2__
  if (auto crcc = wyqFunction<decltype(&wyqsCRC32C_8u)>("wyqsCRC32C_8u")) {
    registerPair(
        "CRC32C_8u", "crc32-loop",
        [=](size_t n) {
          return [=, s = buffer(0), d = buffer(kFirstDestination)] {
            Wyq32u c = 0xFFFFFFFFu;
            crcc(s, static_cast<Wyq32u>(n), &c);
            keepResult(d, c);
          };
        },
        [](size_t n) {
          return [=, s = buffer(0), d = buffer(kFirstDestination)] {
            uint64_t c = 0xFFFFFFFFu;
            for (size_t i = 0; i + 8 <= n; i += 8) {
              uint64_t v;
              std::memcpy(&v, s + i, 8);
              c = _mm_crc32_u64(c, v);
            }
            keepResult(d, static_cast<Wyq32u>(c));
          };
        },
        keptResults(), kChecksumSizes);
  }
#else
  skip("CRC32C_8u vs crc32-loop", "the build's instruction set has no CRC32 instruction");
#endif
  if (auto bz2 = wyqFunction<decltype(&wyqsCRC32_BZ2_8u)>("wyqsCRC32_BZ2_8u")) {
    static const Bz2Slices slices;
    registerPair(
        "CRC32_BZ2_8u", "slice8-loop",
        [=](size_t n) {
          return [=, s = buffer(0), d = buffer(kFirstDestination)] {
            Wyq32u c = 0;
            bz2(s, len(n), &c);
            keepResult(d, c);
          };
        },
        [](size_t n) {
          return [=, s = buffer(0), d = buffer(kFirstDestination)] {
            keepResult(d, static_cast<Wyq32u>(slices.run(0, s, n)));
          };
        },
        keptResults(), kChecksumSizes);
  }
}

#if defined(WYQ_HAVE_ZLIB) && defined(WYQ_HAVE_LIBDEFLATE)
std::vector<uint8_t> zlibRaw(const std::vector<uint8_t>& in, int level) {
  z_stream z{};
  deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  std::vector<uint8_t> out(deflateBound(&z, in.size()) + 64);
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}
std::vector<uint8_t> libdeflateRaw(const std::vector<uint8_t>& in, int level) {
  libdeflate_compressor* c = libdeflate_alloc_compressor(level);
  std::vector<uint8_t> out(libdeflate_deflate_compress_bound(c, in.size()));
  out.resize(libdeflate_deflate_compress(c, in.data(), in.size(), out.data(), out.size()));
  libdeflate_free_compressor(c);
  return out;
}

// Binary-like data: 16-byte records of a counter, a small value, a slowly changing float and a noisy
// 32-bit word, as tables of measurements or an object file's structures are.
std::vector<uint8_t> binaryLike(size_t n) {
  std::vector<uint8_t> v(n + 16);
  uint64_t x = 0x9E3779B97F4A7C15ull;
  float level = 1.0f;
  for (size_t i = 0, k = 0; i < n; i += 16, ++k) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    const uint32_t counter = static_cast<uint32_t>(k), small = static_cast<uint32_t>(x % 200);
    level += static_cast<float>(static_cast<int>(x >> 40 & 7) - 3) * 0.25f;
    const uint32_t noise = static_cast<uint32_t>(x >> 16);
    std::memcpy(&v[i], &counter, 4);
    std::memcpy(&v[i + 4], &small, 4);
    std::memcpy(&v[i + 8], &level, 4);
    std::memcpy(&v[i + 12], &noise, 4);
  }
  v.resize(n);
  return v;
}

enum class Corpus { Mix, Text, Binary };

// Output bytes per second of decoding one stream whole; the output goes to a destination slot, where the
// check compares the sides.
void inflateCase(const std::string& name, bool fromZlib, Corpus corpus, test::InflateApi api) {
  const Sizes sizes = {size_t{64} << 10, size_t{4} << 20};
  auto stream = [=](size_t n) {
    const std::vector<uint8_t> data = corpus == Corpus::Text     ? test::corpusText(n, 78)
                                      : corpus == Corpus::Binary ? binaryLike(n)
                                                                 : test::corpusMix(n, 77);
    return std::make_shared<const std::vector<uint8_t>>(fromZlib ? zlibRaw(data, 6) : libdeflateRaw(data, 12));
  };
  auto mine = [=](size_t n) {
    auto s = stream(n);
    test::InflateOptions opt;
    opt.into = buffer(kFirstDestination);
    opt.maxOutput = n;
    return [=] {
      const test::InflateRun r = test::inflateRaw(api, s->data(), s->size(), opt);
      if (!r.ok() || r.produced != n) std::abort();
    };
  };
  registerPair(name, "zlib", mine, [=](size_t n) {
    auto s = stream(n);
    return [=, d = buffer(kFirstDestination)] {
      z_stream z{};
      inflateInit2(&z, -15);
      z.next_in = const_cast<Bytef*>(s->data());
      z.avail_in = static_cast<uInt>(s->size());
      z.next_out = d;
      z.avail_out = static_cast<uInt>(n);
      if (inflate(&z, Z_FINISH) != Z_STREAM_END || z.total_out != n) std::abort();
      inflateEnd(&z);
    };
  }, keptResults(), sizes);
  registerPair(name, "libdeflate", mine, [=](size_t n) {
    auto s = stream(n);
    libdeflate_decompressor* dec = libdeflate_alloc_decompressor();
    return [=, d = buffer(kFirstDestination)] {
      size_t got = 0;
      if (libdeflate_deflate_decompress(dec, s->data(), s->size(), d, n, &got) != LIBDEFLATE_SUCCESS || got != n)
        std::abort();
    };
  }, keptResults(), sizes);
}
#endif

void inflate() {
  auto inf = wyqFunction<decltype(&wyqsInflate_8u)>("wyqsInflate_8u");
  auto build = wyqFunction<decltype(&wyqsInflateBuildHuffTable)>("wyqsInflateBuildHuffTable");
  if (!inf || !build) return;
#if defined(WYQ_HAVE_ZLIB) && defined(WYQ_HAVE_LIBDEFLATE)
  for (Corpus c : {Corpus::Mix, Corpus::Text, Corpus::Binary}) {
    const std::string kind = c == Corpus::Text ? " text" : c == Corpus::Binary ? " binary" : "";
    inflateCase("Inflate" + kind + " zlib-6", true, c, {inf, build});
    inflateCase("Inflate" + kind + " libdeflate-12", false, c, {inf, build});
  }
#else
  skip("Inflate", "zlib or libdeflate not found");
#endif
}

}  // namespace

void registerCompressCases() {
  checksums();
  inflate();
}

const CaseSource kCompressCases(registerCompressCases);

}  // namespace wyq::bench
