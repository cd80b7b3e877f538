// The fastest encoder: its checks in order, the short-block rules, the header only at position 0, and
// every room from 1 byte to the whole stream against a no-access page (never past the room, no bit lost,
// the stream finished by later calls decodes).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "compress/deflate/deflate_driver.h"
#include "compress/inflate/corpus.h"
#include "support/buffers.h"
#include "support/random.h"
#include "wyq/wyqcompress.h"

using namespace wyq::test;

namespace {

// Drives the fastest encoder one call at a time and checks its status codes, its cursors and the
// decoded result. The encoding state lives in cells the caller owns (source pointer, bytes left,
// position, pending bits, output index), and a Call holds one set, so a second run() on the same
// object continues where the first stopped. Code tables come from tablesFor(), which counts the
// data in a pass of its own. The tests that step the encoder by hand then move its bytes and
// pending bits into a BitSink, add the end-of-block code and decode; the room test leaves the
// calls to fastestStream().
struct Call {
  std::vector<uint8_t> data;
  std::vector<int32_t> head = std::vector<int32_t>(4096, -32768);
  const Wyq8u* src;
  Wyq32u n, pos = 0;
  // Three bits (binary 101) are already pending, so a call that drops or changes them shows up in
  // the checks.
  Wyq16u bitBuf = 5;
  int32_t bitCount = 3, idx = 0;
  std::vector<uint8_t> dst = std::vector<uint8_t>(4096, 0xEE);
  // data is declared before src and n, so it is filled when they are set from it. src points into
  // this object's own vector, so a copied Call would still read the original's bytes.
  explicit Call(std::vector<uint8_t> d) : data(std::move(d)), src(data.data()), n(static_cast<Wyq32u>(data.size())) {}
  StatusCode run(const DeflateHuffEntry* lt, const DeflateHuffEntry* dt, const uint8_t* header, int32_t hbits,
                 int32_t cap, Wyq32u flush, uint32_t winSize = 32768, uint32_t hashSize = 4096) {
    // src goes in twice: its address as the cursor to advance, its present value as the window
    // argument. A repeated run() therefore passes the pointer that belongs to the current pos.
    return wyqsDeflateLZ77FastestPrecompHeader_8u(&src, &n, &pos, src, winSize, head.data(), hashSize,
                                                  &bitBuf, &bitCount, dst.data(), cap, &idx, lt, dt, header, hbits,
                                                  flush);
  }
  bool untouched() const {
    return src == data.data() && n == data.size() && pos == 0 && bitBuf == 5 && bitCount == 3 && idx == 0 &&
           dst[0] == 0xEE;
  }
};

// Returns the literal/length table and fills dist with the distance table. The counting pass works
// on local cursors and a fresh hash table, so the caller's data can be encoded from its start
// afterwards.
std::vector<DeflateHuffEntry> tablesFor(const std::vector<uint8_t>& d, std::vector<DeflateHuffEntry>& dist) {
  std::vector<int32_t> ls(286), ds(30), head(4096, -32768);
  const Wyq8u* s = d.data();
  Wyq32u n = static_cast<Wyq32u>(d.size()), pos = 0;
  wyqsDeflateLZ77FastestGetStat_8u(&s, &n, &pos, s, 32768, head.data(), 4096, ls.data(), ds.data(), 2);
  // The tests write lit[256] themselves to close a block, so the end-of-block symbol needs a count
  // to be given a code.
  ls[256] = 1;
  std::vector<DeflateHuffEntry> lit(286);
  dist.resize(30);
  wyqsDeflateLZ77FastestGenHuffTable_8u(ls.data(), ds.data(), lit.data(), dist.data());
  return lit;
}

TEST(DeflateFastest, ChecksInOrder) {
  const std::vector<uint8_t> d = corpusText(1000, 1);
  std::vector<DeflateHuffEntry> dt;
  const std::vector<DeflateHuffEntry> lt = tablesFor(d, dt);
  const uint8_t hdr[4] = {};
  struct Case {
    const char* what;
    const DeflateHuffEntry *l, *dd;
    const uint8_t* h;
    int32_t hbits, cap, idx, bitCount;
    uint32_t ws;
    StatusCode want;
  };
  // Both tables null selects fixed codes; one table alone, or a header with fixed codes, is a
  // null-pointer error. Room is what lies between idx and cap, so idx 100 with cap 100 leaves
  // none. In the last row a 32-bit header needs 4 bytes and cap is 3.
  const Case cases[] = {
      {"window 128", nullptr, nullptr, nullptr, 0, 100, 0, 3, 128, ErrSize},
      {"index at the room", nullptr, nullptr, nullptr, 0, 100, 100, 3, 32768, ErrSize},
      {"index past the room", nullptr, nullptr, nullptr, 0, 100, 101, 3, 32768, ErrSize},
      {"no room, bad window", nullptr, nullptr, nullptr, 0, 0, 0, 3, 100, ErrSize},
      {"literal table alone", lt.data(), nullptr, nullptr, 0, 100, 0, 3, 32768, ErrNullPointer},
      {"header of 0 bits", lt.data(), dt.data(), hdr, 0, 100, 0, 3, 32768, ErrSize},
      {"fixed codes with a header", nullptr, nullptr, hdr, 20, 100, 0, 3, 32768, ErrNullPointer},
      {"fixed codes with a distance table", nullptr, dt.data(), nullptr, 0, 100, 0, 3, 32768, ErrNullPointer},
      {"negative index", nullptr, nullptr, nullptr, 0, 100, -1, 3, 32768, ErrSize},
      {"17 pending bits", nullptr, nullptr, nullptr, 0, 100, 0, 17, 32768, ErrSize},
      {"quick header without room", lt.data(), dt.data(), nullptr, 0, 20, 0, 3, 32768, ErrSize},
      {"header without room", lt.data(), dt.data(), hdr, 32, 3, 0, 3, 32768, ErrSize},
  };
  for (const Case& c : cases) {
    Call k(d);
    k.idx = c.idx;
    k.bitCount = c.bitCount;
    EXPECT_EQ(k.run(c.l, c.dd, c.h, c.hbits, c.cap, 2, c.ws), c.want) << c.what;
    // untouched() compares with the starting values 0 and 3, which some rows replace, so both are
    // put back first. The check then covers src, n, pos, bitBuf and the first output byte.
    k.idx = 0;
    k.bitCount = 3;
    EXPECT_TRUE(k.untouched()) << c.what;
  }
  Call k(d);
  const Wyq8u* none = nullptr;
  Wyq32u n = 10, pos = 0;
  Wyq16u bb = 0;
  int32_t bc = 0, idx = 0;
  uint8_t out[64];
  EXPECT_EQ(wyqsDeflateLZ77Fastest_8u(&none, &n, &pos, d.data(), 32768, k.head.data(), 4096, &bb, &bc, out, 64, &idx,
                                      nullptr, nullptr, 2),
            ErrNullPointer);
  EXPECT_EQ(wyqsDeflateLZ77Fastest_8u(&k.src, &n, &pos, d.data(), 32768, k.head.data(), 4096, &bb, nullptr, out, 64,
                                      &idx, nullptr, nullptr, 2),
            ErrNullPointer);
  int32_t ls[286], ds[30];
  EXPECT_EQ(wyqsDeflateLZ77FastestGetStat_8u(&k.src, &n, &pos, d.data(), 32768, k.head.data(), 4096, ls, nullptr, 2),
            ErrNullPointer);
  EXPECT_EQ(wyqsDeflateLZ77FastestGetStat_8u(&k.src, &n, &pos, d.data(), 32768, k.head.data(), 255, ls, ds, 2), ErrSize);
}

TEST(DeflateFastest, ShortBlocksAndTheHeaderPosition) {
  const std::vector<uint8_t> d = corpusText(200, 2);
  std::vector<DeflateHuffEntry> dt;
  const std::vector<DeflateHuffEntry> lt = tablesFor(d, dt);
  // 200 bytes with more to come: nothing in fixed mode, the first byte as a literal in dynamic mode.
  {
    Call k(d);
    ASSERT_EQ(k.run(nullptr, nullptr, nullptr, 0, 4096, 0), StatusOk);
    EXPECT_EQ(k.pos, 0u);
    // Whole bytes times 8 plus pending bits is the output position in bits; it is still the 3 bits
    // the Call began with.
    EXPECT_EQ(k.idx * 8 + k.bitCount, 3);
  }
  for (bool precomputed : {false, true}) {
    uint8_t header[563];
    int32_t hb = 0, hbits = 0;
    wyqsDeflateLZ77FastestGenHeader_8u(lt.data(), dt.data(), header, &hb, &hbits);
    Call k(d);
    ASSERT_EQ(k.run(lt.data(), dt.data(), precomputed ? header : nullptr, hbits, 4096, 0), StatusOk);
    // From here pos is no longer 0, so the next call sends no header although it is given the same
    // header arguments.
    EXPECT_EQ(k.pos, 1u);
    EXPECT_EQ(k.n, 199u);
    // The 3 bits pending at the start are not in this sum: a header sent at position 0 takes their
    // place, so the output is the header followed by one literal code.
    if (precomputed) EXPECT_EQ(k.idx * 8 + k.bitCount, hbits + lt[d[0]].len);
    // The rest of the block, then the end of block: the stream decodes.
    ASSERT_EQ(k.run(lt.data(), dt.data(), precomputed ? header : nullptr, hbits, 4096, 2), StatusOk);
    EXPECT_EQ(k.n, 0u);
    // The encoder leaves its last bits in bitBuf and writes no end-of-block code. The sink takes
    // over the bytes and those bits so that the code lands right behind them.
    BitSink s(4096);
    std::copy(k.dst.begin(), k.dst.begin() + k.idx, s.out.begin());
    s.idx = k.idx;
    s.bitBuf = k.bitBuf;
    s.bitCount = static_cast<Wyq32u>(k.bitCount);
    s.putCode(lt[256]);
    EXPECT_TRUE(decodesTo(s.finish(), d)) << precomputed;
  }
  // A call at the block start whose room takes the header but no record consumes nothing and sends nothing,
  // so that the call with more room sends the header once.
  for (bool precomputed : {false, true}) {
    const std::vector<uint8_t> big = corpusText(1000, 4);
    std::vector<DeflateHuffEntry> dtb;
    const std::vector<DeflateHuffEntry> ltb = tablesFor(big, dtb);
    uint8_t header[563];
    int32_t hb = 0, hbits = 0;
    wyqsDeflateLZ77FastestGenHeader_8u(ltb.data(), dtb.data(), header, &hb, &hbits);
    const uint8_t* h = precomputed ? header : nullptr;
    int stalled = 0;
    for (int32_t cap = 1; cap < 400; ++cap) {
      for (Wyq32u flush : {0u, 2u}) {
        Call k(big);
        const StatusCode st = k.run(ltb.data(), dtb.data(), h, hbits, cap, flush);
        // Rooms too small for the header return an error, and larger ones consume input; only
        // calls that succeed without consuming anything are examined.
        if (st != StatusOk || k.pos != 0) continue;
        ++stalled;
        EXPECT_TRUE(k.src == k.data.data() && k.n == big.size() && k.bitBuf == 5 && k.bitCount == 3 && k.idx == 0)
            << cap << " " << flush;
        // Continues with the same cells, now with ample room. A header already sent or half
        // written by the stalled call would spoil the decoded stream.
        ASSERT_EQ(k.run(ltb.data(), dtb.data(), h, hbits, 4096, 2), StatusOk);
        ASSERT_EQ(k.n, 0u);
        BitSink s(4096);
        std::copy(k.dst.begin(), k.dst.begin() + k.idx, s.out.begin());
        s.idx = k.idx;
        s.bitBuf = k.bitBuf;
        s.bitCount = static_cast<Wyq32u>(k.bitCount);
        s.putCode(ltb[256]);
        EXPECT_TRUE(decodesTo(s.finish(), big)) << cap << " " << flush << " " << precomputed;
      }
    }
    // Without at least one stalled call the checks in the loop would pass without having run.
    EXPECT_GT(stalled, 0) << precomputed;
  }
  // A dynamic block that does not start the stream: the caller sends its header, the encoder none.
  {
    const std::vector<uint8_t> whole = corpusText(5000, 3);
    const std::vector<uint8_t> second(whole.begin() + 3000, whole.end());
    std::vector<DeflateHuffEntry> dt2;
    const std::vector<DeflateHuffEntry> lt2 = tablesFor(second, dt2);
    std::vector<int32_t> head(4096, -32768);
    BitSink s(20000);
    // The block bits of the first block: not final, then type 1, fixed codes.
    s.put(0, 1);
    s.put(1, 2);
    const Wyq8u* src = whole.data();
    Wyq32u n = 3000, pos = 0;
    int32_t bc = static_cast<int32_t>(s.bitCount), idx = 0;
    ASSERT_EQ(wyqsDeflateLZ77Fastest_8u(&src, &n, &pos, whole.data(), 32768, head.data(), 4096, &s.bitBuf, &bc,
                                        s.out.data(), 20000, &idx, nullptr, nullptr, 2),
              StatusOk);
    s.idx = idx;
    s.bitCount = static_cast<Wyq32u>(bc);
    s.putCode(fixedEntries(true)[256]);
    uint8_t header[563];
    int32_t hb = 0, hbits = 0;
    wyqsDeflateLZ77FastestGenHeader_8u(lt2.data(), dt2.data(), header, &hb, &hbits);
    // The block's own first bits are part of the generated header, so nothing is put before it. It
    // goes through the sink because the previous block may end in the middle of a byte.
    s.putBits(header, hbits);
    // src already stands at byte 3000, so 5000 - 3000 = 2000 bytes remain.
    n = 2000;
    bc = static_cast<int32_t>(s.bitCount);
    // The output pointer below is moved on by s.idx and the room cut by the same amount, so this
    // index starts at 0 and is added to s.idx afterwards.
    int32_t idx2 = 0;
    ASSERT_EQ(pos, 3000u);
    ASSERT_EQ(wyqsDeflateLZ77Fastest_8u(&src, &n, &pos, src, 32768, head.data(), 4096, &s.bitBuf, &bc,
                                        s.out.data() + s.idx, 20000 - s.idx, &idx2, lt2.data(), dt2.data(), 2),
              StatusOk);
    s.idx += idx2;
    s.bitCount = static_cast<Wyq32u>(bc);
    s.putCode(lt2[256]);
    EXPECT_TRUE(decodesTo(s.finish(), whole));
  }
}

TEST(DeflateFastest, EveryRoomAgainstAGuardPage) {
  std::vector<uint8_t> d = corpusText(500, 4);
  const std::vector<uint8_t> runs = corpusRuns(300, 5);
  d.insert(d.end(), runs.begin(), runs.end());
  for (FastestHeader h : {FastestHeader::Fixed, FastestHeader::Quick, FastestHeader::Precomputed}) {
    // The stream's size with the default room sets the upper limit of the loop; the 8 extra bytes
    // also cover rooms larger than the whole stream.
    size_t full = 0;
    {
      FastestOptions o;
      o.header = h;
      full = fastestStream(linkedApi(), d, o).size();
    }
    for (size_t room = 1; room <= full + 8; ++room) {
      std::string trouble;
      // The buffer is exactly room bytes long and ends at the guard, so a write one byte too far
      // faults at once instead of going unnoticed.
      GuardedBuffer<uint8_t> fence(room, Guard::After);
      FastestOptions o;
      o.header = h;
      o.room = room;
      // The lambda refers to fence, which must outlive the fastestStream() call; both belong to
      // the same pass of the loop.
      o.roomBuffer = [&] { return fence.data(); };
      o.trouble = &trouble;
      const std::vector<uint8_t> s = fastestStream(linkedApi(), d, o);
      ASSERT_EQ(trouble, "") << "room " << room;
      ASSERT_TRUE(decodesTo(s, d)) << "header mode " << static_cast<int>(h) << " room " << room;
    }
  }
}

}  // namespace
