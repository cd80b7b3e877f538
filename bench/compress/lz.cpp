// The LZ block coders on the generated mixed corpus at 1 MiB and 16 MiB (the high-compression encoder at
// 1 MiB): LZ4 encoding against LZ4_compress_default, level 9 against LZ4_compress_HC, decoding against
// LZ4_decompress_safe; LZO1X encoding against lzo1x_1_compress, the checked decoder against
// lzo1x_decompress_safe and the unchecked one against lzo1x_decompress. Throughput counts the
// uncompressed bytes; the compressed sizes, wyq's over the rival's, are printed once per case. LZSS has no
// peer: its encoder and decoder run alone.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "compress/inflate/corpus.h"
#include "wyq/wyqcompress.h"

#ifdef WYQ_HAVE_LIBLZ4
#include <lz4.h>
#include <lz4hc.h>
#endif
#ifdef WYQ_HAVE_LZO2
#include <lzo/lzo1x.h>
#endif

namespace wyq::bench {

namespace {

using Bytes = std::vector<uint8_t>;
const Sizes kLzSizes = {size_t{1} << 20, size_t{16} << 20};
const Sizes kHcSizes = {size_t{1} << 20};

// Both sides of a pair call this with the same n, so they work on equal input. The shared pointer
// lets the closures that capture it share one buffer instead of copying megabytes.
std::shared_ptr<const Bytes> corpus(size_t n) { return std::make_shared<const Bytes>(test::corpusMix(n, 93)); }

// A ratio below 1 means wyq's stream is the smaller one: 500000 against 520000 prints 0.962. The
// text names 1 MiB whatever is passed, so call it only with lengths from input of that size.
void printSizes(const char* name, size_t wyq, size_t rival) {
  std::printf("%s: compressed size at 1 MiB: wyq %zu, rival %zu (ratio %.3f)\n", name, wyq, rival,
              static_cast<double>(wyq) / static_cast<double>(rival));
}

// The entry points are looked up by name as the struct is constructed, and a lookup may yield
// null, so lz4Cases tests them before use. The decltype takes the signature from the header
// without calling or linking the function; the string beside it is not checked by the compiler and
// must name the same function.
struct Lz4Api {
  decltype(&wyqsEncodeLZ4_8u) encode = wyqFunction<decltype(&wyqsEncodeLZ4_8u)>("wyqsEncodeLZ4_8u");
  decltype(&wyqsEncodeLZ4HC_8u) encodeHc = wyqFunction<decltype(&wyqsEncodeLZ4HC_8u)>("wyqsEncodeLZ4HC_8u");
  decltype(&wyqsEncodeLZ4HCHashTableInit_8u) hcInit =
      wyqFunction<decltype(&wyqsEncodeLZ4HCHashTableInit_8u)>("wyqsEncodeLZ4HCHashTableInit_8u");
  decltype(&wyqsDecodeLZ4_8u) decode = wyqFunction<decltype(&wyqsDecodeLZ4_8u)>("wyqsDecodeLZ4_8u");
};

struct LzoApi {
  decltype(&wyqsEncodeLZOGetSize) getSize = wyqFunction<decltype(&wyqsEncodeLZOGetSize)>("wyqsEncodeLZOGetSize");
  decltype(&wyqsEncodeLZOInit_8u) init = wyqFunction<decltype(&wyqsEncodeLZOInit_8u)>("wyqsEncodeLZOInit_8u");
  decltype(&wyqsEncodeLZO_8u) encode = wyqFunction<decltype(&wyqsEncodeLZO_8u)>("wyqsEncodeLZO_8u");
  decltype(&wyqsDecodeLZOSafe_8u) decodeSafe = wyqFunction<decltype(&wyqsDecodeLZOSafe_8u)>("wyqsDecodeLZOSafe_8u");
  decltype(&wyqsDecodeLZO_8u) decode = wyqFunction<decltype(&wyqsDecodeLZO_8u)>("wyqsDecodeLZO_8u");
};

#ifdef WYQ_HAVE_LIBLZ4
// Work memory and output of wyq's encoders, kept from run to run. Once out has its size, a further
// resize to that size does nothing, so repeated runs on one input neither allocate nor zero it.
struct Lz4Run {
  Lz4Api api;
  // The tables are passed as bare pointers without a length, so these sizes must be at least what
  // the encoders use.
  Bytes table = Bytes(16384), hash = Bytes(131072), chain = Bytes(262144), out;
  size_t encode(const Bytes& in) {
    // The worst case of an LZ4 block, the same formula as LZ4_compressBound: input that doesn't
    // compress grows by a length byte for each 255 literals, plus a little. For 1 MiB that is
    // 1048576 + 4112 + 16 = 1052704 bytes. It has to suffice, since len goes in as 0 and tells the
    // encoder nothing about the room.
    out.resize(in.size() + in.size() / 255 + 16);
    int32_t len = 0;
    api.encode(in.data(), static_cast<int32_t>(in.size()), out.data(), &len, table.data());
    return static_cast<size_t>(len);
  }
  size_t encodeHc(const Bytes& in) {
    Wyq8u* pair[2] = {hash.data(), chain.data()};
    // The tables are set up anew before each encoding, so positions from the previous run are not
    // taken for matches. This cost belongs to the measured work, as LZ4_compress_HC also prepares
    // its state inside the call.
    api.hcInit(pair);
    out.resize(in.size() + in.size() / 255 + 16);
    // len carries the room in and the stream's length out.
    int32_t n = static_cast<int32_t>(in.size()), len = static_cast<int32_t>(out.size());
    api.encodeHc(in.data(), 0, &n, out.data(), &len, pair, nullptr, 0, 9);
    return static_cast<size_t>(len);
  }
};

// hcLevel 0 selects the default encoder, any other value the high-compression one at that level.
// With LZ4_compressBound bytes of room, compression cannot fail for want of space. out is left at
// the bound, not at the stream's length, so the caller must use the returned length.
size_t peerLz4(const Bytes& in, Bytes& out, int hcLevel) {
  out.resize(static_cast<size_t>(LZ4_compressBound(static_cast<int>(in.size()))));
  const char* s = reinterpret_cast<const char*>(in.data());
  char* d = reinterpret_cast<char*>(out.data());
  const int n = static_cast<int>(in.size()), cap = static_cast<int>(out.size());
  return static_cast<size_t>(hcLevel ? LZ4_compress_HC(s, d, n, cap, hcLevel) : LZ4_compress_default(s, d, n, cap));
}

// The check of two encoders, whose streams differ (the sizes are printed above): each side's stream decoded
// by the rival's decoder, the decoded bytes kept, which must be the input on both sides.
void keepLz4Decoded(uint8_t* keep, const Bytes& stream, size_t len, size_t n) {
  Bytes back(n);
  const int r = LZ4_decompress_safe(reinterpret_cast<const char*>(stream.data()), reinterpret_cast<char*>(back.data()),
                                    static_cast<int>(len), static_cast<int>(n));
  // A negative result means the decoder rejected the stream. Nothing is kept then, so the failure
  // shows as a difference from the other side rather than as a huge size after the cast.
  keepBytes(keep, back.data(), r < 0 ? 0 : static_cast<size_t>(r));
}

void lz4Cases() {
  Lz4Api api;
  // One null entry point drops the LZ4 cases altogether, including those that don't need it.
  if (!api.encode || !api.encodeHc || !api.hcInit || !api.decode) return;
  {
    // The scope releases this corpus and these buffers before the cases are registered.
    const auto d = corpus(size_t{1} << 20);
    Lz4Run r;
    Bytes out;
    // C++ leaves the order of the two encodings open; it doesn't matter here, since r and out are
    // separate buffers.
    printSizes("LZ4 encode", r.encode(*d), peerLz4(*d, out, 0));
    printSizes("LZ4 HC 9 encode", r.encodeHc(*d), peerLz4(*d, out, 9));
  }
  // hc is both the switch and the level: 0 takes the plain encoders, 9 goes on to peerLz4 as its
  // level and equals the one fixed in Lz4Run::encodeHc.
  for (const int hc : {0, 9}) {
    // Each side is a factory: the outer lambda prepares data for one size, and the closure it
    // returns does the repeated work. Anything put in the closure counts as part of a run, which
    // is why the corpus and buffers are made outside it.
    registerPair(hc ? "LZ4 HC 9 encode" : "LZ4 encode", "liblz4", [=](size_t n) {
      auto d = corpus(n);
      auto r = std::make_shared<Lz4Run>();
      return [=, check = forCheck(n), k = buffer(kFirstDestination)] {
        const size_t len = hc ? r->encodeHc(*d) : r->encode(*d);
        if (check) keepLz4Decoded(k, r->out, len, n);
      };
    }, [=](size_t n) {
      auto d = corpus(n);
      auto out = std::make_shared<Bytes>();
      return [=, check = forCheck(n), k = buffer(kFirstDestination)] {
        const size_t len = peerLz4(*d, *out, hc);
        if (check) keepLz4Decoded(k, *out, len, n);
      };
    }, keptResults(), hc ? kHcSizes : kLzSizes);
  }
  // Both decoders read liblz4's block.
  auto block = [](size_t n) {
    auto d = corpus(n);
    auto b = std::make_shared<Bytes>();
    // peerLz4 first grows the vector to the bound, then the outer resize cuts it to the returned
    // length, so that b->size() is exactly the block's length. LZ4_decompress_safe needs that
    // exact length.
    b->resize(peerLz4(*d, *b, 0));
    return std::make_pair(d, b);
  };
  registerPair("LZ4 decode", "liblz4", [=](size_t n) {
    auto [d, b] = block(n);
    auto out = std::make_shared<Bytes>(n);
    auto api2 = std::make_shared<Lz4Api>();
    return [=, check = forCheck(n), k = buffer(kFirstDestination)] {
      // room is the capacity going in and the decoded length coming out, so it is set afresh for
      // each run.
      int32_t room = static_cast<int32_t>(out->size());
      api2->decode(b->data(), static_cast<int32_t>(b->size()), out->data(), &room);
      // A wrong length stops the program, so a decoder that gives up early can't pass for a fast
      // one. The content is compared through the kept bytes.
      if (room != static_cast<int32_t>(d->size())) std::abort();
      if (check) keepBytes(k, out->data(), n);
    };
  }, [=](size_t n) {
    auto [d, b] = block(n);
    auto out = std::make_shared<Bytes>(n);
    return [=, check = forCheck(n), k = buffer(kFirstDestination)] {
      const int r = LZ4_decompress_safe(reinterpret_cast<const char*>(b->data()), reinterpret_cast<char*>(out->data()),
                                        static_cast<int>(b->size()), static_cast<int>(out->size()));
      // This also catches malformed input, for which r is negative.
      if (r != static_cast<int>(d->size())) std::abort();
      if (check) keepBytes(k, out->data(), n);
    };
  }, keptResults(), kLzSizes);
}
#else
void lz4Cases() { skip("LZ4", "liblz4 not found"); }
#endif

#ifdef WYQ_HAVE_LZO2
// The constructor calls through api at once, so the entry points must have been tested before a
// LzoRun is made. The state is initialised once and then reused by each encode.
struct LzoRun {
  LzoApi api;
  Bytes state, out;
  LzoRun() {
    int32_t size = 0;
    // The size must be known before the state can be allocated, and init needs the allocated
    // state. getSize and init take the same first two arguments; change them together, or the size
    // may not fit the state.
    api.getSize(0, 0, &size);
    state.resize(static_cast<size_t>(size));
    api.init(0, 0, reinterpret_cast<LzoState*>(state.data()));
  }
  size_t encode(const Bytes& in) {
    // LZO's documented worst case, a sixteenth more plus 67 bytes: 1048576 + 65536 + 67 = 1114179
    // for 1 MiB.
    out.resize(in.size() + in.size() / 16 + 67);
    int32_t len = 0;
    api.encode(in.data(), static_cast<int32_t>(in.size()), out.data(), &len, reinterpret_cast<LzoState*>(state.data()));
    return static_cast<size_t>(len);
  }
};

size_t peerLzo(const Bytes& in, Bytes& out) {
  // Allocated on the first call and shared by later ones, which keeps the allocation out of the
  // repeated runs. Two threads must not be in this function at once.
  static std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS);
  out.resize(in.size() + in.size() / 16 + 67);
  // lzo1x_1_compress doesn't check the room it is given, so out must already have the worst-case
  // size.
  lzo_uint len = out.size();
  lzo1x_1_compress(in.data(), in.size(), out.data(), &len, work.data());
  return len;
}

// As keepLz4Decoded, by liblzo2's checked decoder.
void keepLzoDecoded(uint8_t* keep, const Bytes& stream, size_t len, size_t n) {
  Bytes back(n);
  lzo_uint got = n;
  // got is the room going in and the decoded length coming out; a failed decoding keeps no bytes.
  if (lzo1x_decompress_safe(stream.data(), len, back.data(), &got, nullptr) != LZO_E_OK) got = 0;
  keepBytes(keep, back.data(), got);
}

void lzoCases() {
  LzoApi api;
  if (!api.getSize || !api.init || !api.encode || !api.decodeSafe || !api.decode) return;
  // liblzo2 requires lzo_init before its other functions, so this stands ahead of the first
  // peerLzo call.
  if (lzo_init() != LZO_E_OK) return skip("LZO1X", "lzo_init failed");
  {
    const auto d = corpus(size_t{1} << 20);
    LzoRun r;
    Bytes out;
    printSizes("LZO1X encode", r.encode(*d), peerLzo(*d, out));
  }
  registerPair("LZO1X encode", "liblzo2", [](size_t n) {
    auto d = corpus(n);
    auto r = std::make_shared<LzoRun>();
    return [=, check = forCheck(n), k = buffer(kFirstDestination)] {
      const size_t len = r->encode(*d);
      if (check) keepLzoDecoded(k, r->out, len, n);
    };
  }, [](size_t n) {
    auto d = corpus(n);
    auto out = std::make_shared<Bytes>();
    return [=, check = forCheck(n), k = buffer(kFirstDestination)] {
      const size_t len = peerLzo(*d, *out);
      if (check) keepLzoDecoded(k, *out, len, n);
    };
  }, keptResults(), kLzSizes);
  // Both decoders read liblzo2's stream, trimmed from the worst-case size to its real length as
  // the LZ4 block is.
  auto stream = [](size_t n) {
    auto d = corpus(n);
    auto s = std::make_shared<Bytes>();
    s->resize(peerLzo(*d, *s));
    return std::make_pair(d, s);
  };
  // Like is paired with like: wyq's checked decoder with liblzo2's checked one, unchecked with
  // unchecked. The unchecked ones rely on a valid stream and on out holding the full n bytes.
  for (bool checked : {true, false}) {
    registerPair(checked ? "LZO1X decode checked" : "LZO1X decode unchecked", "liblzo2", [=](size_t n) {
      auto [d, s] = stream(n);
      auto out = std::make_shared<Bytes>(n);
      auto a = std::make_shared<LzoApi>();
      return [=, check = forCheck(n), k = buffer(kFirstDestination)] {
        int32_t cell = static_cast<int32_t>(out->size());
        (checked ? a->decodeSafe : a->decode)(s->data(), static_cast<int32_t>(s->size()), out->data(), &cell);
        if (cell != static_cast<int32_t>(d->size())) std::abort();
        if (check) keepBytes(k, out->data(), n);
      };
    }, [=](size_t n) {
      auto [d, s] = stream(n);
      auto out = std::make_shared<Bytes>(n);
      return [=, check = forCheck(n), k = buffer(kFirstDestination)] {
        lzo_uint len = out->size();
        if (checked)
          lzo1x_decompress_safe(s->data(), s->size(), out->data(), &len, nullptr);
        else
          lzo1x_decompress(s->data(), s->size(), out->data(), &len, nullptr);
        // The return codes are not read; the decoded length decides instead.
        if (len != d->size()) std::abort();
        if (check) keepBytes(k, out->data(), n);
      };
    }, keptResults(), kLzSizes);
  }
}
#else
void lzoCases() { skip("LZO1X", "liblzo2 not found"); }
#endif

// LZSS alone: one encoding call and flush, one decoding call, at 1 MiB.
void lzssCases() {
  auto getSize = wyqFunction<decltype(&wyqsLZSSGetSize_8u)>("wyqsLZSSGetSize_8u");
  auto encInit = wyqFunction<decltype(&wyqsEncodeLZSSInit_8u)>("wyqsEncodeLZSSInit_8u");
  auto enc = wyqFunction<decltype(&wyqsEncodeLZSS_8u)>("wyqsEncodeLZSS_8u");
  auto flush = wyqFunction<decltype(&wyqsEncodeLZSSFlush_8u)>("wyqsEncodeLZSSFlush_8u");
  auto decInit = wyqFunction<decltype(&wyqsDecodeLZSSInit_8u)>("wyqsDecodeLZSSInit_8u");
  auto dec = wyqFunction<decltype(&wyqsDecodeLZSS_8u)>("wyqsDecodeLZSS_8u");
  if (!getSize || !encInit || !enc || !flush || !decInit || !dec) return;
  const size_t n = size_t{1} << 20;
  auto d = corpus(n);
  int32_t size = 0;
  getSize(&size);
  auto state = std::make_shared<Bytes>(static_cast<size_t>(size));
  // Room for nine bits per input byte and 64 bytes more, 1179712 in total.
  auto out = std::make_shared<Bytes>(n * 9 / 8 + 64);
  // The calls take the pointers and remaining counts by address and move them on. flush therefore
  // continues where enc stopped, and the distance from the buffer's start to p is the stream's
  // length. Copies of this closure share one state and one output, so they must not run at the
  // same time.
  auto encodeOnce = [=] {
    auto* st = reinterpret_cast<LzssState*>(state->data());
    encInit(st);
    const Wyq8u* s = d->data();
    int32_t sl = static_cast<int32_t>(n), dl = static_cast<int32_t>(out->size());
    Wyq8u* p = out->data();
    enc(&s, &sl, &p, &dl, st);
    flush(&p, &dl, st);
    return static_cast<size_t>(p - out->data());
  };
  // This run supplies the printed size and also fills out for the decoding case.
  const size_t streamLen = encodeOnce();
  std::printf("LZSS encode: compressed size at 1 MiB: %zu (ratio to the input %.3f)\n", streamLen,
              static_cast<double>(streamLen) / static_cast<double>(n));
  // The decoding case gets its own copy, because each run of the encoding case writes over out.
  auto stream = std::make_shared<Bytes>(out->begin(), out->begin() + static_cast<long>(streamLen));
  registerAlone(
      "LZSS encode", [=](size_t) { return [=] { benchmark::DoNotOptimize(encodeOnce()); }; }, Sizes{n});
  auto back = std::make_shared<Bytes>(n);
  auto decState = std::make_shared<Bytes>(static_cast<size_t>(size));
  registerAlone(
      "LZSS decode",
      [=](size_t) {
        return [=] {
          auto* st = reinterpret_cast<LzssState*>(decState->data());
          // The state, pointers and counts all start over, since the previous run left them at the
          // end of the stream.
          decInit(st);
          const Wyq8u* p = stream->data();
          int32_t sl = static_cast<int32_t>(stream->size()), dl = static_cast<int32_t>(n);
          Wyq8u* q = back->data();
          dec(&p, &sl, &q, &dl, st);
          benchmark::DoNotOptimize(q);
        };
      },
      Sizes{n});
}

void lzCases() {
  lz4Cases();
  lzoCases();
  lzssCases();
}

// Constructing this object at program start hands lzCases to the bench support; nothing else here
// refers to the function.
const CaseSource kLzCases(lzCases);

}  // namespace

}  // namespace wyq::bench
