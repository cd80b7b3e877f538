// wyqsInflate_8u on hand-made streams (fixed, single-level and two-level tables, stored blocks) in every way
// a caller can feed it, the argument checks, resumption, history through the ring window, the give-back of
// the hot loops, the rejections of invalid data, and agreement of every compression build.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "compress/inflate/stream_builder.h"
#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/inflate_driver.h"
#include "support/random.h"
#include "wyq/wyqcompress.h"

#if defined(WYQ_HAVE_ZLIB)
#include <zlib.h>
#endif

using namespace wyq::test;

namespace {

const InflateApi kApi{wyqsInflate_8u, wyqsInflateBuildHuffTable};

// The table formats a block can be decoded with, as code lengths (empty: the fixed code).
struct Tables {
  const char* name;
  std::vector<uint16_t> lit, dist;
};
const std::vector<Tables>& tableKinds() {
  static const std::vector<Tables> t = {
      {"fixed", {}, {}},
      {"single-level", lensWithLongest(286, 8, 11, 200), lensWithLongest(30, 4, 10, 15)},
      {"two-level", lensWithLongest(286, 8, 15, 200), lensWithLongest(30, 4, 14, 15)},
  };
  return t;
}

// Random literals and matches of distance up to maxDist (and the output so far), with the runs of short
// distances and long lengths that the pattern copies handle.
std::vector<Sym> randomSymbols(Rng& rng, size_t count, size_t produced, uint32_t maxDist) {
  std::vector<Sym> s;
  for (size_t i = 0; i < count; ++i) {
    if (produced < 8 || rng.below(3) == 0) {
      s.push_back({0, 0, static_cast<uint8_t>(rng.next())});
      ++produced;
      continue;
    }
    const uint32_t reach = static_cast<uint32_t>(produced < maxDist ? produced : maxDist);
    const uint32_t dist = rng.below(4) == 0 ? 1 + static_cast<uint32_t>(rng.below(8)) : 1 + static_cast<uint32_t>(rng.below(reach));
    const uint32_t len = rng.below(5) == 0 ? 64 + static_cast<uint32_t>(rng.below(195)) : 3 + static_cast<uint32_t>(rng.below(40));
    s.push_back({len, dist, 0});
    produced += len;
  }
  return s;
}

// A stream of every block kind: fixed, single-level, two-level and stored blocks, with distances 1 to 8 at
// lengths 64 and more, a 258-byte run, and distances up to maxDist.
StreamBuilder handStream(uint64_t seed, uint32_t maxDist) {
  Rng rng(seed);
  StreamBuilder b;
  std::vector<Sym> first;
  for (int i = 0; i < 16; ++i) first.push_back({0, 0, static_cast<uint8_t>('a' + i)});
  for (uint32_t d = 1; d <= 8; ++d) first.push_back({64 + 7 * d, d, 0});
  first.push_back({258, 1, 0});
  b.block(first, false);
  size_t produced = b.decoded().size();
  for (int round = 0; round < 2; ++round) {
    for (const Tables& t : tableKinds()) {
      const std::vector<Sym> syms = randomSymbols(rng, 300, produced, maxDist);
      b.block(syms, false, t.lit, t.dist);
      produced = b.decoded().size();
    }
    b.stored(randomVector<uint8_t>(100 + round, seed + round), false);
    produced = b.decoded().size();
  }
  b.block(randomSymbols(rng, 50, produced, maxDist), true);
  return b;
}

TEST(Inflate, HandMadeStreamsInEveryFeedingMode) {
  struct Mode {
    const char* name;
    InflateOptions opt;
  };
  std::vector<Mode> modes = {
      {"one call", {}},
      {"one input byte a call", {1, 0, 0, 0, size_t{1} << 20}},
      {"one byte of room a call", {0, 0, 0, 1, size_t{1} << 20}},
      {"one input byte and one byte of room a call", {1, 0, 0, 1, size_t{1} << 20}},
      {"13-byte pieces into 3000-byte chunks, 32 KiB ring", {13, 3000, 32768, 0}},
      {"300-byte chunks through a 1000-byte ring", {0, 300, 1000, 0}},
      {"7-byte pieces, 257-byte chunks, 1000-byte ring, 5 bytes of room a call", {7, 257, 1000, 5}},
  };
  // Input that ends at every offset from a hot loop's refill.
  for (size_t piece = 2; piece <= 40; ++piece) modes.push_back({"pieces", {piece, 0, 0, 0, size_t{1} << 20}});
  for (uint64_t seed = 1; seed <= 3; ++seed) {
    const StreamBuilder s = handStream(seed, 1000);
    for (const Mode& m : modes) {
      const InflateRun r = inflateRaw(kApi, s.bytes().data(), s.bytes().size(), m.opt);
      ASSERT_TRUE(r.ok()) << m.name << " " << m.opt.inputPiece << ": status " << r.status << " " << r.error;
      ASSERT_TRUE(r.out == s.decoded()) << m.name << " " << m.opt.inputPiece << " seed " << seed;
      EXPECT_EQ(r.blocks, 10u);
    }
  }
}

// ---- direct calls ---------------------------------------------------------------------------------------

// A state with tables for t (fixed, or built from its lengths).
void prepare(InflateState& st, const Tables& t) {
  std::memset(&st, 0, sizeof st);
  if (t.lit.empty()) {
    st.tableKind = TablesFixed;
    return;
  }
  std::vector<uint16_t> lens = t.lit;
  lens.insert(lens.end(), t.dist.begin(), t.dist.end());
  ASSERT_EQ(wyqsInflateBuildHuffTable(lens.data(), static_cast<Wyq32u>(t.lit.size()),
                                      static_cast<Wyq32u>(t.dist.size()), &st),
            StatusOk);
}

BlockWriter writerFor(const Tables& t) { return t.lit.empty() ? BlockWriter::fixed() : BlockWriter(t.lit, t.dist); }

// One call over a block body: the cells and the result.
struct Call {
  std::vector<uint8_t> in;
  std::vector<uint8_t> out = std::vector<uint8_t>(1000, 0xEE);
  size_t room = 1000, dstPos = 0;
  Wyq32u bitBuf = 0, bitsHeld = 0;
  int32_t windowPos = 0;
  InflateMode mode = InflateBlockDone;
  StatusCode status = StatusOk;
  size_t consumed = 0, written = 0;
  void run(InflateState& st) {
    const Wyq8u* src = in.data();
    int32_t srcLen = static_cast<int32_t>(in.size());
    Wyq8u* dst = out.data() + dstPos;
    int32_t dstLen = static_cast<int32_t>(room);
    status = wyqsInflate_8u(&src, &srcLen, &bitBuf, &bitsHeld, windowPos, &dst, &dstLen, static_cast<int32_t>(dstPos),
                            &mode, &st);
    consumed = static_cast<size_t>(src - in.data());
    written = static_cast<size_t>(dst - (out.data() + dstPos));
    EXPECT_EQ(consumed + static_cast<size_t>(srcLen), in.size());
    EXPECT_EQ(written + static_cast<size_t>(dstLen), room);
    EXPECT_LE(bitsHeld, 32u);
  }
  // Drops the input the last call took, for the next call.
  void dropConsumed() { in.erase(in.begin(), in.begin() + static_cast<long>(consumed)); }
};

TEST(Inflate, ArgumentChecksInOrder) {
  InflateState st;
  prepare(st, tableKinds()[0]);
  uint8_t in[4] = {0x03, 0x00, 0, 0}, out[4];  // an empty fixed block body: the end code only
  const Wyq8u* src = in;
  Wyq8u* dst = out;
  int32_t srcLen = 4, dstLen = 4;
  Wyq32u bb = 0, held = 0;
  InflateMode mode = InflateBlockDone;
  EXPECT_EQ(wyqsInflate_8u(nullptr, &srcLen, &bb, &held, 0, &dst, &dstLen, 0, &mode, &st), ErrNullPointer);
  EXPECT_EQ(wyqsInflate_8u(&src, nullptr, &bb, &held, 0, &dst, &dstLen, 0, &mode, &st), ErrNullPointer);
  EXPECT_EQ(wyqsInflate_8u(&src, &srcLen, nullptr, &held, 0, &dst, &dstLen, 0, &mode, &st), ErrNullPointer);
  EXPECT_EQ(wyqsInflate_8u(&src, &srcLen, &bb, nullptr, 0, &dst, &dstLen, 0, &mode, &st), ErrNullPointer);
  EXPECT_EQ(wyqsInflate_8u(&src, &srcLen, &bb, &held, 0, nullptr, &dstLen, 0, &mode, &st), ErrNullPointer);
  EXPECT_EQ(wyqsInflate_8u(&src, &srcLen, &bb, &held, 0, &dst, nullptr, 0, &mode, &st), ErrNullPointer);
  EXPECT_EQ(wyqsInflate_8u(&src, &srcLen, &bb, &held, 0, &dst, &dstLen, 0, nullptr, &st), ErrNullPointer);
  EXPECT_EQ(wyqsInflate_8u(&src, &srcLen, &bb, &held, 0, &dst, &dstLen, 0, &mode, nullptr), ErrNullPointer);
  const Wyq8u* nullSrc = nullptr;
  Wyq8u* nullDst = nullptr;
  EXPECT_EQ(wyqsInflate_8u(&nullSrc, &srcLen, &bb, &held, 0, &dst, &dstLen, 0, &mode, &st), ErrNullPointer);
  EXPECT_EQ(wyqsInflate_8u(&src, &srcLen, &bb, &held, 0, &nullDst, &dstLen, 0, &mode, &st), ErrNullPointer);
  held = 33;  // the null checks come first
  EXPECT_EQ(wyqsInflate_8u(&nullSrc, &srcLen, &bb, &held, 0, &dst, &dstLen, 0, &mode, &st), ErrNullPointer);
  EXPECT_EQ(wyqsInflate_8u(&src, &srcLen, &bb, &held, 0, &dst, &dstLen, 0, &mode, &st), ErrSize);
  held = 0;
  st.windowSize = 100;
  EXPECT_EQ(wyqsInflate_8u(&src, &srcLen, &bb, &held, 101, &dst, &dstLen, 0, &mode, &st), ErrSize);
  EXPECT_EQ(wyqsInflate_8u(&src, &srcLen, &bb, &held, -1, &dst, &dstLen, 0, &mode, &st), ErrSize);
  // Negative counts and positions.
  srcLen = -1;
  EXPECT_EQ(wyqsInflate_8u(&src, &srcLen, &bb, &held, 0, &dst, &dstLen, 0, &mode, &st), ErrSize);
  srcLen = 4;
  dstLen = -1;
  EXPECT_EQ(wyqsInflate_8u(&src, &srcLen, &bb, &held, 0, &dst, &dstLen, 0, &mode, &st), ErrSize);
  dstLen = 4;
  EXPECT_EQ(wyqsInflate_8u(&src, &srcLen, &bb, &held, 0, &dst, &dstLen, -1, &mode, &st), ErrSize);
  // A table kind outside the set changes nothing.
  st.tableKind = 3;
  EXPECT_EQ(wyqsInflate_8u(&src, &srcLen, &bb, &held, 0, &dst, &dstLen, 0, &mode, &st), ErrDeflateBlock);
  EXPECT_EQ(src, in);
  EXPECT_EQ(dst, out);
  EXPECT_EQ(srcLen, 4);
  EXPECT_EQ(dstLen, 4);
  EXPECT_EQ(mode, InflateBlockDone);
  // The limits themselves are accepted: 32 bits held, windowPos equal to windowSize.
  st.tableKind = TablesFixed;
  bb = 0;
  held = 32;  // 32 zero bits: the end code (7 zero bits) and 25 bits left over
  EXPECT_EQ(wyqsInflate_8u(&src, &srcLen, &bb, &held, 100, &dst, &dstLen, 0, &mode, &st), StatusOk);
  EXPECT_EQ(mode, InflateBlockDone);
  EXPECT_EQ(held, 25u);
  EXPECT_EQ(srcLen, 4);
}

// The bits above the count are ignored.
TEST(Inflate, BitsAboveTheCountAreMasked) {
  for (const Tables& t : tableKinds()) {
    InflateState st;
    prepare(st, t);
    BlockWriter w = writerFor(t);
    w.literal('x');
    w.literal('y');
    w.end();
    Call c;
    c.in = w.bytes();
    // Move the first byte into the bit buffer, with garbage above its 8 bits.
    c.bitBuf = 0xA5A5A500u | c.in[0];
    c.bitsHeld = 8;
    c.in.erase(c.in.begin());
    c.run(st);
    ASSERT_EQ(c.status, StatusOk) << t.name;
    EXPECT_EQ(c.mode, InflateBlockDone);
    ASSERT_EQ(c.written, 2u);
    EXPECT_EQ(c.out[0], 'x');
    EXPECT_EQ(c.out[1], 'y');
  }
}

TEST(Inflate, NoRoomOnTheFirstCall) {
  for (const Tables& t : tableKinds()) {
    InflateState st;
    prepare(st, t);
    // An empty block ends at once.
    BlockWriter e = writerFor(t);
    e.end();
    Call c;
    c.in = e.bytes();
    c.room = 0;
    c.run(st);
    EXPECT_EQ(c.status, StatusOk);
    EXPECT_EQ(c.mode, InflateBlockDone) << t.name;
    // A literal is decoded and kept; a match is kept whole; both complete when room comes.
    BlockWriter w = writerFor(t);
    w.literal('q');
    w.match(10, 1);
    w.end();
    Call d;
    d.in = w.bytes();
    d.room = 0;
    d.run(st);
    ASSERT_EQ(d.status, StatusOk);
    ASSERT_EQ(d.mode, InflateSuspended) << t.name;
    EXPECT_EQ(st.resumeStep, StepLiteral);
    EXPECT_EQ(st.resumeA, 'q');
    d.dropConsumed();
    d.room = 1;
    d.run(st);
    ASSERT_EQ(d.status, StatusOk);
    ASSERT_EQ(d.mode, InflateSuspended) << t.name;  // the match found no room
    EXPECT_EQ(st.resumeStep, StepCopy);
    EXPECT_EQ(st.resumeA, 10);
    d.dropConsumed();
    d.dstPos = 1;
    d.room = 100;
    d.run(st);
    ASSERT_EQ(d.status, StatusOk);
    EXPECT_EQ(d.mode, InflateBlockDone);
    EXPECT_EQ(d.written, 10u);
    EXPECT_EQ(std::string(d.out.begin(), d.out.begin() + 11), std::string(11, 'q'));
  }
}

TEST(Inflate, EndCodeAtTheEndOfTheInput) {
  for (const Tables& t : tableKinds()) {
    InflateState st;
    prepare(st, t);
    BlockWriter w = writerFor(t);
    w.literal('z');
    w.end();
    w.bits().bits(0x5, 3);  // bits of the next header
    Call c;
    c.in = w.bytes();
    c.run(st);
    ASSERT_EQ(c.status, StatusOk);
    EXPECT_EQ(c.mode, InflateBlockDone) << t.name;
    EXPECT_EQ(c.consumed, c.in.size());
    ASSERT_GE(c.bitsHeld, 3u);
    EXPECT_EQ(c.bitBuf & 7, 5u);
    EXPECT_EQ(c.bitsHeld, 8 * c.in.size() - (w.bits().bitCount() - 3)) << t.name;
  }
}

// A match whose history lies partly before the destination buffer: the end of the ring, its first bytes,
// then the buffer's start, in the careful loop (input ending at the block) and in the hot loops (40 more
// bytes), with ring sizes that are not powers of two.
TEST(Inflate, MatchAcrossTheRingWrapIntoTheBuffer) {
  for (const Tables& t : tableKinds()) {
    for (uint32_t ringSize : {1000u, 1024u, 37u}) {
      for (size_t pad : {size_t{0}, size_t{40}}) {
        InflateState st;
        prepare(st, t);
        std::vector<uint8_t> ring(ringSize);
        for (uint32_t i = 0; i < ringSize; ++i) ring[i] = static_cast<uint8_t>(i * 7 + 1);
        st.window = ring.data();
        st.windowSize = ringSize;
        const uint32_t windowPos = 10, dstPos = 5, dist = dstPos + 20, len = 60;
        BlockWriter w = writerFor(t);
        w.match(len, dist);
        w.literal('!');
        w.end();
        Call c;
        c.in = w.bytes();
        c.in.resize(c.in.size() + pad, 0);
        c.windowPos = static_cast<int32_t>(windowPos);
        c.dstPos = dstPos;
        for (size_t i = 0; i < dstPos; ++i) c.out[i] = static_cast<uint8_t>(200 + i);
        c.run(st);
        ASSERT_EQ(c.status, StatusOk) << t.name << " ring " << ringSize << " pad " << pad;
        ASSERT_EQ(c.mode, InflateBlockDone);
        // The history in order, oldest first: the ring from windowPos round to windowPos, then the buffer.
        std::vector<uint8_t> hist;
        for (uint32_t i = 0; i < ringSize; ++i) hist.push_back(ring[(windowPos + i) % ringSize]);
        hist.insert(hist.end(), c.out.begin(), c.out.begin() + dstPos);
        for (uint32_t i = 0; i < len; ++i) {
          const uint8_t v = hist[hist.size() - dist];
          hist.push_back(v);
        }
        hist.push_back('!');
        ASSERT_EQ(c.written, len + 1);
        EXPECT_TRUE(std::equal(c.out.begin(), c.out.begin() + dstPos + len + 1, hist.end() - (dstPos + len + 1)))
            << t.name << " ring " << ringSize << " pad " << pad;
      }
    }
  }
}

// Mend: a distance reaching further before the destination buffer than the window holds is invalid in
// every path, with no window and with a 1 KiB ring; so is one into a missing window.
TEST(Inflate, MatchBeforeTheStreamStartIsInvalid) {
  for (const Tables& t : tableKinds()) {
    for (bool withRing : {false, true}) {
      for (size_t pad : {size_t{0}, size_t{40}}) {
        InflateState st;
        prepare(st, t);
        std::vector<uint8_t> ring(1024, 0x11);
        if (withRing) {
          st.window = ring.data();
          st.windowSize = 1024;
        }
        BlockWriter w = writerFor(t);
        w.literal('a');
        w.literal('b');
        w.match(10, withRing ? 2 + 1024 + 1 : 3);
        w.end();
        Call c;
        c.in = w.bytes();
        c.in.resize(c.in.size() + pad, 0);
        c.windowPos = withRing ? 1024 : 0;
        c.run(st);
        EXPECT_EQ(c.status, ErrDeflateBlock) << t.name << (withRing ? " ring" : " no window") << " pad " << pad;
        EXPECT_EQ(c.out[2], 0xEE) << "nothing of the match is written";
      }
    }
  }
}

#if defined(WYQ_HAVE_ZLIB)
// Mend: a stream with distances up to 32 KiB through a 4 KiB ring is invalid data, never wrong bytes.
TEST(Inflate, StreamThroughATooSmallRingIsInvalid) {
  std::vector<uint8_t> data;
  for (const std::vector<uint8_t>& part : {randomVector<uint8_t>(20000, 7), randomVector<uint8_t>(20000, 8)})
    data.insert(data.end(), part.begin(), part.end());
  data.insert(data.end(), data.begin(), data.begin() + 20000);  // a repeat from 40,000 bytes back
  data.insert(data.end(), data.end() - 30000, data.end() - 10000);  // and one from 30,000 back
  uLongf n = compressBound(data.size());
  std::vector<uint8_t> z(n + 64);
  z_stream s{};
  ASSERT_EQ(deflateInit2(&s, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
  s.next_in = data.data();
  s.avail_in = static_cast<uInt>(data.size());
  s.next_out = z.data();
  s.avail_out = static_cast<uInt>(z.size());
  ASSERT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
  z.resize(s.total_out);
  deflateEnd(&s);
  const InflateRun ok = inflateRaw(kApi, z.data(), z.size(), {13, 3000, 32768, 0});
  ASSERT_TRUE(ok.ok());
  ASSERT_TRUE(ok.out == data);
  const InflateRun r = inflateRaw(kApi, z.data(), z.size(), {13, 3000, 4096, 0});
  EXPECT_EQ(r.status, ErrDeflateBlock) << r.error;
}
#endif

// Mend: resumed steps that no decoder saves are invalid data, never a loop or a copy.
TEST(Inflate, ResumesOfInvalidSteps) {
  struct Case {
    const char* name;
    int32_t step, a, b, c;  // in the two-level layout; the single-level one moves b and c
    StatusCode want;
  };
  const Case cases[] = {
      {"step 9", 9, 0, 0, 0, ErrDeflateBlock},
      {"step 0", 0, 0, 0, 0, ErrDeflateBlock},
      {"step 1", StepSymbol, 0, 0, 0, ErrDeflateBlock},
      {"step 7", StepBad, 0, 0, 0, ErrDeflateBlock},
      {"negative step", -3, 0, 0, 0, ErrDeflateBlock},
      {"copy of distance 40,000", StepCopy, 10, 0, 40000, ErrDeflateBlock},
      {"copy of distance 0", StepCopy, 10, 0, 0, ErrDeflateBlock},
      {"copy of 259 bytes", StepCopy, 259, 0, 3, ErrDeflateBlock},
      {"length 2", StepDistance, 2, 0, 0, ErrDeflateBlock},
      {"length 300", StepDistance, 300, 0, 0, ErrDeflateBlock},
      {"6 length extra bits", StepLengthExtra, 10, 6, 0, ErrDeflateBlock},
      {"14 distance extra bits", StepDistanceExtra, 10, 14, 5, ErrDeflateBlock},
      {"a valid copy", StepCopy, 10, 0, 3, StatusOk},
      {"a valid literal", StepLiteral, 'k', 0, 0, StatusOk},
  };
  for (const Tables& t : tableKinds()) {
    const bool single = t.name == std::string("single-level");
    for (const Case& k : cases) {
      InflateState st;
      prepare(st, t);
      st.resumeStep = k.step;
      st.resumeA = k.a;
      if (single) {
        st.resumeB = k.step == StepCopy ? k.c : k.step == StepDistanceExtra ? k.c : 0;
        st.resumeC = k.step == StepCopy ? 0 : k.b;
      } else {
        st.resumeB = k.b;
        st.resumeC = k.c;
      }
      BlockWriter w = writerFor(t);
      w.end();
      Call c;
      c.in = w.bytes();
      c.dstPos = 5;
      c.mode = InflateSuspended;
      c.run(st);
      EXPECT_EQ(c.status, k.want) << t.name << ": " << k.name;
    }
  }
}

// Invalid codes: literal/length symbols 286 and 287, distance codes 30 and 31 of the fixed code, and the
// unused one-bit pattern of a code whose only symbol is the end code.
TEST(Inflate, InvalidSymbolsFailInEveryFormat) {
  std::vector<Tables> kinds = tableKinds();
  kinds[1].lit = lensWithLongest(288, 8, 11, 200);
  kinds[2].lit = lensWithLongest(288, 8, 12, 200);
  for (const Tables& t : kinds) {
    for (int sym : {286, 287}) {
      for (size_t pad : {size_t{0}, size_t{40}}) {
        InflateState st;
        prepare(st, t);
        BlockWriter w = writerFor(t);
        w.literal('a');
        w.symbol(sym);
        w.end();
        Call c;
        c.in = w.bytes();
        c.in.resize(c.in.size() + pad, 0);
        c.run(st);
        EXPECT_EQ(c.status, ErrDeflateBlock) << t.name << " symbol " << sym << " pad " << pad;
      }
    }
  }
  for (int code : {30, 31}) {
    for (size_t pad : {size_t{0}, size_t{40}}) {
      InflateState st;
      prepare(st, kinds[0]);
      BlockWriter w = BlockWriter::fixed();
      w.literal('a');
      w.symbol(257);  // length 3
      w.distanceCode(code);
      w.end();
      Call c;
      c.in = w.bytes();
      c.in.resize(c.in.size() + pad, 0);
      c.run(st);
      EXPECT_EQ(c.status, ErrDeflateBlock) << "distance code " << code << " pad " << pad;
    }
  }
  std::vector<uint16_t> endOnly(257, 0);
  endOnly[256] = 1;
  InflateState st;
  std::memset(&st, 0, sizeof st);
  ASSERT_EQ(wyqsInflateBuildHuffTable(endOnly.data(), 257, 0, &st), StatusOk);
  for (uint8_t bit : {0, 1}) {
    Call c;
    c.in = {bit};
    c.run(st);
    EXPECT_EQ(c.status, bit ? ErrDeflateBlock : StatusOk);
    if (!bit) EXPECT_EQ(c.mode, InflateBlockDone);
  }
}

// The hot loops give back bytes they took ahead, but never move the input before its entry position, even
// when the call enters with 32 bits held and leaves after a few 1-bit codes.
TEST(Inflate, GiveBackStaysAfterTheEntryPosition) {
  for (int longest : {4, 12}) {  // single-level and two-level
    // 'A' 1 bit, the end code 2 bits, 'B' 3 bits, then a chain of lengths 4 ... longest, longest.
    std::vector<uint16_t> lit(286, 0), dist(1, 1);
    lit['A'] = 1;
    lit[256] = 2;
    lit['B'] = 3;
    const int syms[] = {257, 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K'};
    for (int l = 4, k = 0; l <= longest; ++l, ++k) lit[syms[k]] = static_cast<uint16_t>(l);
    lit[syms[longest - 3]] = static_cast<uint16_t>(longest);
    InflateState st;
    prepare(st, Tables{"", lit, dist});
    EXPECT_EQ(st.tableKind, longest <= 11 ? TablesSingleLevel : TablesTwoLevel);
    BlockWriter w(lit, dist);
    for (int i = 0; i < 5; ++i) w.literal('A');
    w.end();
    std::vector<uint8_t> body = w.bytes();
    body.resize(40, 0xFF);
    Call c;
    std::memcpy(&c.bitBuf, body.data(), 4);  // 32 bits held on entry
    c.bitsHeld = 32;
    c.in.assign(body.begin() + 4, body.end());
    c.run(st);
    ASSERT_EQ(c.status, StatusOk);
    EXPECT_EQ(c.mode, InflateBlockDone);
    EXPECT_EQ(c.written, 5u);
    EXPECT_EQ(c.consumed, 0u) << "longest " << longest;  // all that was used came from the bit buffer
    EXPECT_EQ(c.bitsHeld, 32u - 7u);
  }
}

TEST(Inflate, BuildsAgree) {
  const StreamBuilder s = handStream(9, 1000);
  const size_t n = s.decoded().size();
  for (const InflateOptions& opt : {InflateOptions{}, InflateOptions{5, 300, 1000, 0}}) {
    EXPECT_TRUE(buildsAgree("wyqcompress", "wyqsInflate_8u", n, [&](decltype(&wyqsInflate_8u) f, Wyq8u* out) {
      const InflateRun r = inflateRaw(InflateApi{f, wyqsInflateBuildHuffTable}, s.bytes().data(), s.bytes().size(), opt);
      std::memcpy(out, r.out.data(), r.out.size() < n ? r.out.size() : n);
      return r.ok();
    }));
  }
}

}  // namespace
