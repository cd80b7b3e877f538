// The float block coder against libzfp's block functions (zfp_encode_block_float_3 and
// zfp_decode_block_float_3) at the same settings, fixed precision 16 and fixed rate 8 bits a value, over a
// smooth field cut into consecutive 4 x 4 x 4 blocks, both encoding and decoding. Bytes per second of
// uncompressed floats.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "compress/zfp/zfp_peer.h"
#include "wyq/wyqcompress.h"

namespace wyq::bench {
namespace {

#if defined(WYQ_HAVE_ZFP)
// Filled by position in registerZfpCases, so the order of the members must match the order of the
// lookups there.
struct Api {
  decltype(&wyqsEncodeZfpGetStateSize_32f) size;
  decltype(&wyqsEncodeZfpInit_32f) init;
  decltype(&wyqsEncodeZfpSet_32f) set;
  decltype(&wyqsEncodeZfp444_32f) encode;
  decltype(&wyqsEncodeZfpFlush_32f) flush;
  decltype(&wyqsDecodeZfp444_32f) decode;
};

// The limits for one 64-value block. Equal minBits and maxBits give a fixed rate: 512 bits / 64
// values = 8 bits a value. With minBits 0 and maxPrec 16, precision is the limit and the block
// lengths vary.
struct Setting {
  const char* name;
  int minBits, maxBits, maxPrec;
};

// n bytes of blocks (64 floats each) of a smooth field with a little noise.
std::shared_ptr<std::vector<float>> field(size_t bytes) {
  // Rounds down to whole blocks: 262144 bytes give 65536 floats, or 1024 blocks, while 1000 bytes
  // would give 192 floats.
  const size_t n = bytes / sizeof(float) / 64 * 64;
  auto v = std::make_shared<std::vector<float>>(n);
  uint32_t r = 12345;
  for (size_t i = 0; i < n; ++i) {
    // b is the block and k the value within it, x running fastest. Blocks lie one after another in
    // memory, 64 to a row and 64 rows to a layer. For i = 4229, b = 66 and k = 5, so x = 2 * 4 + 1
    // = 9, y = 1 * 4 + 1 = 5 and z = 0.
    const size_t b = i / 64, k = i % 64;
    const double x = static_cast<double>(b % 64 * 4 + k % 4), y = static_cast<double>(b / 64 % 64 * 4 + k / 4 % 4),
                 z = static_cast<double>(b / 4096 * 4 + k / 16);
    // The generator wraps modulo 2^32 and starts from a fixed value, so both sides get the same
    // field. r >> 8 is below 2^24, which keeps the noise below 2^-10.
    r = r * 1664525u + 1013904223u;
    (*v)[i] = static_cast<float>(std::sin(0.05 * x) * std::cos(0.03 * y) + 0.01 * z + (r >> 8) * 0x1p-34);
  }
  return v;
}

struct Peer : test::zfp::PeerStream {
  Peer(size_t bytes, const Setting& s)
      : PeerStream(std::vector<uint8_t>(bytes), s.minBits, s.maxBits, s.maxPrec, -10740) {}
};

// wyq's stream buffer and coder state. start must run before the first block of each pass, whether
// encoding or decoding.
struct Ours {
  Ours(const Api& a, size_t bytes, const Setting& s) : api(a), buf(bytes), setting(s) {
    int32_t n = 0;
    api.size(&n);
    // The size comes in bytes; 64-bit words give the state 8-byte alignment, and the extra word
    // covers the remainder: 100 bytes take 13 words, or 104 bytes.
    record.resize(static_cast<size_t>(n) / 8 + 1);
  }
  ZfpState* state() { return reinterpret_cast<ZfpState*>(record.data()); }
  // Puts the coder back at the start of buf with the case's settings. Decoding relies on the
  // stream already in buf surviving this.
  void start() {
    if (api.init(buf.data(), static_cast<int32_t>(buf.size()), state()) != StatusOk ||
        api.set(setting.minBits, setting.maxBits, setting.maxPrec, -10740, state()) != StatusOk)
      std::abort();
  }
  Api api;
  std::vector<uint8_t> buf;
  std::vector<uint64_t> record;
  Setting setting;
};

void cases(const Api& api) {
  const Sizes sizes = {size_t{256} << 10, size_t{16} << 20};
  for (const Setting s : {Setting{"precision 16", 0, 4171, 16}, Setting{"rate 8", 512, 512, 64}}) {
    registerPair(
        std::string("Zfp encode ") + s.name, "libzfp",
        [=](size_t n) {
          auto data = field(n);
          auto ours = std::make_shared<Ours>(api, n + 4096, s);
          // The check compares the streams' first bytes: the same format at the same settings.
          return [=, check = forCheck(n), k = buffer(kFirstDestination)] {
            // Without this, a second run would go on behind the first one's stream.
            ours->start();
            // The steps are in bytes: 4 floats make a row of 16, and 4 rows a plane of 64.
            for (size_t b = 0; b < data->size(); b += 64)
              if (api.encode(data->data() + b, 16, 64, ours->state()) != StatusOk) std::abort();
            // Bits of the last blocks may still sit in the state until they are flushed to the
            // buffer.
            api.flush(ours->state());
            // The n bytes reach past the stream: at rate 8, 262144 bytes of floats make 65536
            // bytes of stream. Both buffers start zeroed, so the rest can be compared too.
            if (check) keepBytes(k, ours->buf.data(), n);
          };
        },
        [=](size_t n) {
          auto data = field(n);
          auto peer = std::make_shared<Peer>(n + 4096, s);
          return [=, check = forCheck(n), k = buffer(kFirstDestination)] {
            // Rewinding resets the position only; the settings given to Peer stay.
            zfp_stream_rewind(peer->zs);
            for (size_t b = 0; b < data->size(); b += 64) zfp_encode_block_float_3(peer->zs, data->data() + b);
            zfp_stream_flush(peer->zs);
            if (check) keepBytes(k, peer->buf.data(), n);
          };
        },
        keptResults(), sizes);
    // Each side decodes its own stream of the same field.
    registerPair(
        std::string("Zfp decode ") + s.name, "libzfp",
        [=](size_t n) {
          auto data = field(n);
          auto ours = std::make_shared<Ours>(api, n + 4096, s);
          // The stream is made once during set-up, so the repeated closure only decodes.
          ours->start();
          for (size_t b = 0; b < data->size(); b += 64) api.encode(data->data() + b, 16, 64, ours->state());
          api.flush(ours->state());
          auto out = std::make_shared<std::vector<float>>(data->size());
          return [=, check = forCheck(n), k = buffer(kFirstDestination)] {
            ours->start();
            for (size_t b = 0; b < out->size(); b += 64)
              if (api.decode(ours->state(), out->data() + b, 16, 64) != StatusOk) std::abort();
            if (check) keepBytes(k, out->data(), out->size() * sizeof(float));
          };
        },
        [=](size_t n) {
          auto data = field(n);
          auto peer = std::make_shared<Peer>(n + 4096, s);
          for (size_t b = 0; b < data->size(); b += 64) zfp_encode_block_float_3(peer->zs, data->data() + b);
          zfp_stream_flush(peer->zs);
          auto out = std::make_shared<std::vector<float>>(data->size());
          return [=, check = forCheck(n), k = buffer(kFirstDestination)] {
            // Needed before the first decoding too, as encoding left the position at the stream's
            // end.
            zfp_stream_rewind(peer->zs);
            for (size_t b = 0; b < out->size(); b += 64) zfp_decode_block_float_3(peer->zs, out->data() + b);
            if (check) keepBytes(k, out->data(), out->size() * sizeof(float));
          };
        },
        keptResults(), sizes);
  }
}
#endif

void registerZfpCases() {
#if defined(WYQ_HAVE_ZFP)
  // Using api inside its own initialiser is fine here, because decltype only looks at the type and
  // reads no value.
  Api api{wyqFunction<decltype(api.size)>("wyqsEncodeZfpGetStateSize_32f"),
          wyqFunction<decltype(api.init)>("wyqsEncodeZfpInit_32f"),
          wyqFunction<decltype(api.set)>("wyqsEncodeZfpSet_32f"),
          wyqFunction<decltype(api.encode)>("wyqsEncodeZfp444_32f"),
          wyqFunction<decltype(api.flush)>("wyqsEncodeZfpFlush_32f"),
          wyqFunction<decltype(api.decode)>("wyqsDecodeZfp444_32f")};
  // One null entry point leaves out both the encoding and the decoding cases.
  if (!api.size || !api.init || !api.set || !api.encode || !api.flush || !api.decode) return;
  cases(api);
#else
  skip("Zfp", "libzfp not found");
#endif
}

const CaseSource kZfpCases(registerZfpCases);

}  // namespace
}  // namespace wyq::bench
