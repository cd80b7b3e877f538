// LZO1X streams: the documented encodings and decodings as tables, the container, the checked decoder's
// rejections (inside guard pages), round trips, liblzo2 both ways (x86-64, where the package is) and
// cross-build agreement.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "compress/inflate/corpus.h"
#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqcompress.h"

#if defined(WYQ_HAVE_LZO2)
#include <lzo/lzo1x.h>
#endif

using namespace wyq::test;

namespace {

using Bytes = std::vector<uint8_t>;

// The largest stream the tests allow for n source bytes, used both as room and as the limit
// checked in the round trip. It is LZO's usual worst case of n / 16 + 64 extra bytes, plus 3 for
// the end marker: 60000 bytes give 60000 + 3750 + 67 = 63817.
size_t bound(size_t n) { return n + n / 16 + 67; }

// Owns the memory an encoder state lives in. The order in the constructor matters: the library
// names the size, the memory is allocated, and Init then writes into it. The pointer from get()
// stays valid as long as mem is not resized.
struct State {
  std::vector<uint8_t> mem;
  LzoState* get() { return reinterpret_cast<LzoState*>(mem.data()); }
  State() {
    int32_t size = 0;
    EXPECT_EQ(wyqsEncodeLZOGetSize(0, 0, &size), StatusOk);
    // A non-zero fill, so that Init cannot lean on memory that happens to be cleared.
    mem.assign(static_cast<size_t>(size), 0xA5);
    EXPECT_EQ(wyqsEncodeLZOInit_8u(0, 0, get()), StatusOk);
  }
};

// Encodes with the given state, or with a fresh one. A given state is not initialised again here,
// so its method word and whatever an earlier call left in it carry over into this one;
// ArgumentsAndState relies on that.
Bytes encode(const Bytes& in, State* st = nullptr) {
  State own;
  Bytes out(bound(in.size()));
  int32_t len = -1;
  EXPECT_EQ(wyqsEncodeLZO_8u(in.data(), static_cast<int32_t>(in.size()), out.data(), &len, (st ? st : &own)->get()),
            StatusOk);
  out.resize(static_cast<size_t>(len));
  return out;
}

// The checked decoder with source and room against guard pages; the bytes, or the code.
StatusCode decodeSafe(const Bytes& src, size_t room, Bytes* out) {
  // An empty source or room still gets one byte of buffer, while the call below is told the true
  // length of 0.
  GuardedBuffer<Wyq8u> s(src.size() ? src.size() : 1, Guard::After);
  if (!src.empty()) std::memcpy(s.data(), src.data(), src.size());
  GuardedBuffer<Wyq8u> d(room ? room : 1, Guard::After);
  int32_t cell = static_cast<int32_t>(room);
  const StatusCode st = wyqsDecodeLZOSafe_8u(s.data(), static_cast<int32_t>(src.size()), d.data(), &cell);
  // On failure out keeps what it held before, so callers compare it only after StatusOk.
  if (st == StatusOk) out->assign(d.data(), d.data() + cell);
  else EXPECT_EQ(cell, static_cast<int32_t>(room)) << "the cell changed on failure";
  return st;
}

// This decoder is given no room: the cell is a pure result, which is why it can start at -5. The
// caller therefore has to know the decoded size, and passes only streams from an encoder or ones
// decodeSafe has accepted. The extra byte keeps the output pointer usable when size is 0.
Bytes decodeUnchecked(const Bytes& src, size_t size) {
  Bytes out(size + 1);
  int32_t cell = -5;
  EXPECT_EQ(wyqsDecodeLZO_8u(src.data(), static_cast<int32_t>(src.size()), out.data(), &cell), StatusOk);
  out.resize(static_cast<size_t>(cell < 0 ? 0 : cell));
  return out;
}

Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes r;
  for (const Bytes& p : parts) r.insert(r.end(), p.begin(), p.end());
  return r;
}

// The end of a stream: 17 is 16 | 1, a long-distance match whose two distance bytes are zero.
const Bytes kMarker = {17, 0, 0};
// A first byte above 17 is a literal run of that byte minus 17, so 21 announces 4 literals.
const Bytes kAbcd = {21, 'a', 'b', 'c', 'd', 17, 0, 0};

TEST(LZOEncode, DocumentedStreams) {
  Bytes seventeen(17);
  for (int i = 0; i < 17; ++i) seventeen[i] = static_cast<uint8_t>(i * 7);
  // 19 distinct bytes, then the last 15 of them again (the search starts at the fifth byte): a literal
  // run of 19 before a match.
  Bytes nineteen(19);
  for (int i = 0; i < 19; ++i) nineteen[i] = static_cast<uint8_t>(100 + i);
  // 19 + 15 + 20 = 54 bytes. The repeated part lies 15 bytes back, and the closing run of 0xEE
  // keeps the match away from the end of the source.
  const Bytes twice = cat({nineteen, Bytes(nineteen.begin() + 4, nineteen.end()), Bytes(20, 0xEE)});
  // The literal count takes two forms here. A stream without a match starts with 17 + count, so 17
  // bytes give 34. Before a match the general form is expected: 0, then the count less 18, so 19
  // literals give 0, 1.
  const struct {
    const char* name;
    Bytes in, prefix;
    bool whole;  // the prefix is the whole stream
  } cases[] = {
      {"abcd", {'a', 'b', 'c', 'd'}, kAbcd, true},
      {"17 bytes", seventeen, cat({{34}, seventeen, kMarker}), true},
      {"19 literals before a match", twice, cat({{0, 1}, nineteen}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes out = encode(c.in);
    if (c.whole) {
      EXPECT_EQ(out, c.prefix);
    } else {
      ASSERT_GE(out.size(), c.prefix.size());
      EXPECT_EQ(Bytes(out.begin(), out.begin() + c.prefix.size()), c.prefix);
    }
    Bytes back;
    EXPECT_EQ(decodeSafe(out, c.in.size(), &back), StatusOk);
    EXPECT_EQ(back, c.in);
  }
  // Empty: nothing written.
  State st;
  Wyq8u out[4] = {9, 9, 9, 9};
  int32_t len = -1;
  const Wyq8u one = 0;
  EXPECT_EQ(wyqsEncodeLZO_8u(&one, 0, out, &len, st.get()), StatusOk);
  EXPECT_EQ(len, 0);
  EXPECT_EQ(out[0], 9);
  // A negative length writes only the end marker.
  EXPECT_EQ(wyqsEncodeLZO_8u(&one, -4, out, &len, st.get()), StatusOk);
  EXPECT_EQ(len, 3);
  EXPECT_EQ(Bytes(out, out + 3), kMarker);
}

TEST(LZOEncode, ArgumentsAndState) {
  int32_t size = 7;
  EXPECT_EQ(wyqsEncodeLZOGetSize(0, 0, nullptr), ErrNullPointer);
  // A refused method also clears the size, which is why it starts at 7.
  EXPECT_EQ(wyqsEncodeLZOGetSize(2, 0, &size), ErrBadArgument);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(wyqsEncodeLZOGetSize(1, 0, &size), StatusOk);
  EXPECT_EQ(static_cast<size_t>(size), sizeof(void*) == 4 ? 65560u : 131104u);
  State a, b;
  EXPECT_EQ(wyqsEncodeLZOInit_8u(0, 0, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsEncodeLZOInit_8u(-1, 0, a.get()), ErrBadArgument);
  // Init with method 1 still writes a single stream.
  ASSERT_EQ(wyqsEncodeLZOInit_8u(1, 0, a.get()), StatusOk);
  const Bytes in = corpusMix(100000, 5);
  const Bytes sa = encode(in, &a);
  // 0x55 is the first byte of a container, so anything else shows a bare stream.
  EXPECT_NE(sa[0], 0x55);
  // Two states prepared by Init give the same stream, whatever their memory held before.
  std::memset(b.mem.data(), 0x3C, b.mem.size());
  ASSERT_EQ(wyqsEncodeLZOInit_8u(0, 0, b.get()), StatusOk);
  // State a has already encoded once since its Init, b has not. Equal streams therefore also mean
  // that a's earlier call leaves no trace in the next one.
  EXPECT_EQ(encode(in, &b), encode(in, &a));
  // The method word set to 1 by the caller: a one-chunk container that both decoders read.
  reinterpret_cast<int32_t*>(a.mem.data())[0] = 1;
  // The third header byte is the XOR of the first two: 0x55 ^ 1 = 0x54, and 0x55 ^ 2 = 0x57 in the
  // two-chunk containers further down.
  const Bytes box = encode(in, &a);
  EXPECT_EQ(Bytes(box.begin(), box.begin() + 3), Bytes({0x55, 1, 0x54}));
  Bytes back;
  EXPECT_EQ(decodeSafe(box, in.size(), &back), StatusOk);
  EXPECT_EQ(back, in);
  EXPECT_EQ(decodeUnchecked(box, in.size()), in);
  reinterpret_cast<int32_t*>(a.mem.data())[0] = 3;
  Bytes out(16);
  int32_t len = 0;
  EXPECT_EQ(wyqsEncodeLZO_8u(in.data(), 10, out.data(), &len, a.get()), ErrBadArgument);
}

TEST(LZOEncode, NoMatchBeyond49151) {
  // The second copy lies 50000 bytes back. The farthest LZO1X match reaches 16384 + 32767 = 49151,
  // so the copy cannot be used and the stream grows.
  const Bytes half = randomVector<uint8_t>(50000, 9);
  const Bytes in = cat({half, half});
  const Bytes out = encode(in);
  EXPECT_GT(out.size(), in.size());
  EXPECT_EQ(decodeUnchecked(out, in.size()), in);
}

TEST(LZODecode, DocumentedStreams) {
  const Bytes abcd = {'a', 'b', 'c', 'd'};
  const Bytes abcdabc = {'a', 'b', 'c', 'd', 'a', 'b', 'c'};
  // M2 match of 3 at distance 4: (2 << 5) | (3 << 2), 0.
  const Bytes m2 = {76, 0};
  // A first run of 2 literals (byte 19), a 2-byte M1 at distance 2 (t = 1 << 2), then the marker.
  const Bytes m1Short = {19, 'x', 'y', 4, 0, 17, 0, 0};
  // A first run of 4 literals, then a 3-byte M1 at 2049 or more: reaches before the start.
  const Bytes m1Long = {21, 'a', 'b', 'c', 'd', 0, 0, 17, 0, 0};
  // Worked rows: in m1Short, 19 - 17 = 2 literals are followed by 4, 0, which copies 2 bytes from
  // distance (4 >> 2) + 1 = 2. In the last row 76 | (7 << 2) is 92, a match at distance 7 + 1 = 8
  // with just 4 bytes written. The two rows with a leading 16 differ in what precedes it: after
  // kAbcd the match at distance 4 finds the first stream's output, at the very start it finds
  // nothing.
  const struct {
    const char* name;
    Bytes src;
    size_t room;
    StatusCode status;
    Bytes want;
  } cases[] = {
      {"marker only", kMarker, 10, StatusOk, {}},
      {"marker then anything", {17, 0, 0, 99, 98}, 10, StatusOk, {}},
      {"abcd", kAbcd, 4, StatusOk, abcd},
      {"two streams", cat({kAbcd, kAbcd}), 8, StatusOk, cat({abcd, abcd})},
      {"a second stream of only the marker", cat({kAbcd, kMarker}), 8, ErrLzoStream, {}},
      {"room one short", kAbcd, 3, ErrLzoStream, {}},
      {"no end marker", {21, 'a', 'b', 'c', 'd'}, 8, ErrLzoStream, {}},
      {"cut in the marker", {21, 'a', 'b', 'c', 'd', 17, 0}, 8, ErrLzoStream, {}},
      {"second stream starting with 16", cat({kAbcd, {16}, m2, kMarker}), 7, StatusOk, abcdabc},
      {"first byte 16 and nothing behind", cat({{16}, m2, kMarker}), 7, ErrLzoStream, {}},
      {"2-byte match after a first short run", m1Short, 4, StatusOk, {'x', 'y', 'x', 'y'}},
      {"3-byte match after a first run reaching back too far", m1Long, 100, ErrLzoStream, {}},
      {"match reaching before the start", {21, 'a', 'b', 'c', 'd', 76 | (7 << 2), 0, 17, 0, 0}, 100, ErrLzoStream, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes out;
    EXPECT_EQ(decodeSafe(c.src, c.room, &out), c.status);
    if (c.status == StatusOk) {
      EXPECT_EQ(out, c.want);
      // Run for accepted rows alone, because this decoder has no room to stop at.
      EXPECT_EQ(decodeUnchecked(c.src, c.room), c.want);
    }
  }
}

// Low byte first whatever the host's byte order: 7 becomes 7, 0, 0, 0.
Bytes le32(uint32_t v) {
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 24)};
}

TEST(LZODecode, Container) {
  const Bytes chunk0 = {20, 'x', 'y', 'z', 17, 0, 0};
  // After the three header bytes come the total decoded size and the coded length of the first
  // chunk. Both are 7 here by coincidence: 3 + 4 decoded bytes, and a chunk0 of 7 coded bytes. The
  // last chunk has no length of its own; it runs to the end of the source.
  const Bytes box = cat({{0x55, 2, 0x57}, le32(7), le32(7), chunk0, kAbcd});
  Bytes out;
  ASSERT_EQ(decodeSafe(box, 7, &out), StatusOk);
  EXPECT_EQ(out, Bytes({'x', 'y', 'z', 'a', 'b', 'c', 'd'}));
  EXPECT_EQ(decodeUnchecked(box, 7), out);
  // A total beyond the room: rejected, nothing written past the room (guard page).
  const Bytes huge = cat({{0x55, 2, 0x57}, le32(1000000), le32(7), chunk0, kAbcd});
  EXPECT_EQ(decodeSafe(huge, 100, &out), ErrLzoStream);
  // A failing chunk fails the container; the cell stays.
  const Bytes badChunk = cat({{0x55, 2, 0x57}, le32(7), le32(7), chunk0, {21, 'a', 'b', 'c', 'd', 17, 0, 1}});
  // The final 1 turns the marker into a match at distance 16384 + 64, far before the start. The
  // first chunk is sound, yet the whole call has to fail.
  EXPECT_EQ(decodeSafe(badChunk, 7, &out), ErrLzoStream);
  // A header whose first chunk lies past the source is no container: decoded as a stream, it fails.
  const Bytes past = cat({{0x55, 2, 0x57}, le32(7), le32(0x7FFFFFF0), chunk0});
  // Read as a stream, 0x55 asks for 85 - 17 = 68 literals, but 17 bytes follow it.
  EXPECT_EQ(decodeSafe(past, 100, &out), ErrLzoStream);
  // One chunk: recognised by the marker at the source end.
  const Bytes one = cat({{0x55, 1, 0x54}, le32(4), kAbcd});
  ASSERT_EQ(decodeSafe(one, 4, &out), StatusOk);
  EXPECT_EQ(out, Bytes({'a', 'b', 'c', 'd'}));
}

TEST(LZODecode, ArgumentChecks) {
  Wyq8u out[4];
  int32_t cell = 4;
  EXPECT_EQ(wyqsDecodeLZOSafe_8u(nullptr, 3, out, &cell), ErrNullPointer);
  EXPECT_EQ(wyqsDecodeLZO_8u(kAbcd.data(), 8, nullptr, &cell), ErrNullPointer);
  EXPECT_EQ(wyqsDecodeLZOSafe_8u(kAbcd.data(), -1, out, &cell), ErrSize);
  cell = 4;
  // A source length of 0 is a success with no output, unlike the negative length above.
  EXPECT_EQ(wyqsDecodeLZOSafe_8u(kAbcd.data(), 0, out, &cell), StatusOk);
  EXPECT_EQ(cell, 0);
}

TEST(LZOCodec, RoundTrip) {
  const std::vector<CorpusItem> items = {{"one", {1}},
                                         {"text", corpusText(30000, 1)},
                                         {"random", randomVector<uint8_t>(5000, 2)},
                                         {"runs", corpusRuns(50000, 3)},
                                         {"zeros", Bytes(100000, 0)},
                                         {"mix", corpusMix(500000, 4)}};
  for (const auto& item : items) {
    SCOPED_TRACE(item.name);
    // The guard page sits at the bound itself, so an encoder that writes past it faults even if
    // the length it reports is small enough.
    GuardedBuffer<Wyq8u> dst(bound(item.data.size()), Guard::After);
    State st;
    int32_t len = 0;
    ASSERT_EQ(wyqsEncodeLZO_8u(item.data.data(), static_cast<int32_t>(item.data.size()), dst.data(), &len, st.get()),
              StatusOk);
    ASSERT_LE(static_cast<size_t>(len), bound(item.data.size()));
    const Bytes stream(dst.data(), dst.data() + len);
    Bytes out;
    EXPECT_EQ(decodeSafe(stream, item.data.size(), &out), StatusOk);
    EXPECT_EQ(out, item.data);
    EXPECT_EQ(decodeUnchecked(stream, item.data.size()), item.data);
    // One byte less room has to be refused. The one-byte item is left out, since its room would
    // become 0.
    if (item.data.size() > 1) EXPECT_EQ(decodeSafe(stream, item.data.size() - 1, &out), ErrLzoStream);
  }
}

#if defined(WYQ_HAVE_LZO2)
Bytes peerCompress(const Bytes& in, bool best) {
  std::vector<uint8_t> work(best ? LZO1X_999_MEM_COMPRESS : LZO1X_1_MEM_COMPRESS);
  // The liblzo2 compressors do not treat len as a limit, so the room has to cover the worst case.
  Bytes out(bound(in.size()));
  lzo_uint len = out.size();
  const int r = best ? lzo1x_999_compress(in.data(), in.size(), out.data(), &len, work.data())
                     : lzo1x_1_compress(in.data(), in.size(), out.data(), &len, work.data());
  EXPECT_EQ(r, LZO_E_OK);
  out.resize(len);
  return out;
}

// Whether the byte after the stream's first literal run is an M1 match (below 16).
bool m1AfterFirstRun(const Bytes& s) {
  // i walks past the length bytes while t becomes the literal count, so s[i + t] is the
  // instruction after the run. First bytes 16 and 17 start no literal run.
  size_t i = 1, t = s[0];
  if (t >= 18) {
    t -= 17;
  } else if (t == 0) {
    // Each zero byte adds 255 and the first non-zero byte ends the count: 0, 0, 5 means 18 + 255 +
    // 5 = 278 literals.
    t = 18;
    while (s[i] == 0) t += 255, ++i;
    t += s[i++];
  } else if (t < 16) {
    t += 3;
  } else {
    return false;
  }
  return i + t < s.size() && s[i + t] < 16;
}
#endif

TEST(LZOPeer, BothWays) {
#if !defined(WYQ_HAVE_LZO2)
  GTEST_SKIP() << "liblzo2 not available";
#else
  // liblzo2 requires this call before its other functions.
  ASSERT_EQ(lzo_init(), LZO_E_OK);
  const std::vector<Bytes> items = {{7}, corpusText(30000, 81), randomVector<uint8_t>(5000, 82), corpusRuns(50000, 83),
                                    corpusMix(400000, 84)};
  for (const Bytes& in : items) {
    const Bytes ours = encode(in);
    Bytes back(in.size());
    // Room on the way in, bytes written on the way out.
    lzo_uint len = back.size();
    ASSERT_EQ(lzo1x_decompress_safe(ours.data(), ours.size(), back.data(), &len, nullptr), LZO_E_OK);
    ASSERT_EQ(len, in.size());
    EXPECT_EQ(back, in);
    for (bool best : {false, true}) {
      const Bytes theirs = peerCompress(in, best);
      Bytes out;
      EXPECT_EQ(decodeSafe(theirs, in.size(), &out), StatusOk);
      EXPECT_EQ(out, in);
      EXPECT_EQ(decodeUnchecked(theirs, in.size()), in);
    }
  }
  // Data that starts with 2.1 to 3.6 KB of random bytes: the best level sometimes follows the first
  // literal run with an M1 match. Both decoders read such streams.
  int found = 0;
  // After a run of four or more literals an M1 match reaches back at least 2049 bytes, hence at
  // least 2100 random bytes in front. Few inputs yield such a stream, so seeds are tried until two
  // are found or 300 are used up.
  for (uint64_t seed = 0; seed < 300 && found < 2; ++seed) {
    Rng rng(seed);
    Bytes in = randomVector<uint8_t>(2100 + rng.below(1500), seed + 1000);
    const Bytes text = corpusText(3000, seed);
    in.insert(in.end(), text.begin(), text.end());
    in.insert(in.end(), in.begin() + 100, in.begin() + 1200);
    const Bytes theirs = peerCompress(in, true);
    if (!m1AfterFirstRun(theirs)) continue;
    ++found;
    Bytes out;
    EXPECT_EQ(decodeSafe(theirs, in.size(), &out), StatusOk) << seed;
    EXPECT_EQ(out, in);
    EXPECT_EQ(decodeUnchecked(theirs, in.size()), in);
  }
  // Without this the loop could pass having tested nothing.
  EXPECT_GT(found, 0) << "no stream with an M1 match after its first literal run";
#endif
}

TEST(LZOCrossBuild, Agree) {
  const Bytes in = corpusMix(60000, 90);
  EXPECT_TRUE(buildsAgree("wyqcompress", "wyqsEncodeLZO_8u", bound(in.size()),
                          [&](decltype(&wyqsEncodeLZO_8u) fn, Wyq8u* out) {
                            // The state is prepared by the Init linked into this test, whichever
                            // build fn comes from, so the builds have to agree on its layout too.
                            State st;
                            int32_t len = 0;
                            const StatusCode s = fn(in.data(), static_cast<int32_t>(in.size()), out, &len, st.get());
                            // Status and length in one number. The length is at most 63817, below
                            // the factor, so the two cannot blur.
                            return s * 1000000 + len;
                          }));
  // Encoded once, outside the callback, so that each decoder gets the same bytes.
  const Bytes stream = encode(in);
  EXPECT_TRUE(buildsAgree("wyqcompress", "wyqsDecodeLZOSafe_8u", in.size(),
                          [&](decltype(&wyqsDecodeLZOSafe_8u) fn, Wyq8u* out) {
                            int32_t cell = static_cast<int32_t>(in.size());
                            const StatusCode s = fn(stream.data(), static_cast<int32_t>(stream.size()), out, &cell);
                            return s * 1000000 + cell;
                          }));
}

}  // namespace
