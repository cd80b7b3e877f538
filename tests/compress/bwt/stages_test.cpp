// Move-to-front, run-length and zero-run coding and the dictionary mapping: the documented examples as
// tables, plain references written from the definitions on random data, splits into calls at every
// position, the room limits, and the argument rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqcompress.h"

using namespace wyq::test;

namespace {

using Bytes = std::vector<uint8_t>;
using Syms = std::vector<uint16_t>;

// ---- move-to-front ----

Bytes mtfReference(const Bytes& in) {
  // The list starts as the identity, so the first code of a byte value not yet seen depends on
  // that value and on how many larger values have already moved ahead of it. For {1, 1, 0}: 1 sits
  // at rank 1, then at rank 0 because it was moved to the front, and 0 has been pushed to rank 1,
  // giving {1, 0, 1}.
  std::vector<uint8_t> list(256);
  for (int i = 0; i < 256; ++i) list[i] = static_cast<uint8_t>(i);
  Bytes out;
  for (uint8_t b : in) {
    // The rank is taken before the list changes. Erasing and reinserting the same value keeps the
    // list a permutation of all 256 bytes, so the search cannot miss and the rank fits in a byte.
    const size_t r = std::find(list.begin(), list.end(), b) - list.begin();
    out.push_back(static_cast<uint8_t>(r));
    list.erase(list.begin() + r);
    list.insert(list.begin(), b);
  }
  return out;
}

// Checks the coder against mtfReference and the decoder against an inverse written out below, with
// one state object carrying the list from call to call. Each independent stream needs a fresh
// init, or it would start from the order the previous stream left.
TEST(Mtf, ExamplesAndReference) {
  MtfState s;
  int32_t size = 0;
  EXPECT_EQ(wyqsMTFGetSize_8u(&size), StatusOk);
  EXPECT_EQ(size, 256);
  wyqsMTFInit_8u(&s);
  const Bytes in{1, 1, 0};
  Bytes out(3);
  EXPECT_EQ(wyqsMTFFwd_8u(in.data(), out.data(), 3, &s), StatusOk);
  EXPECT_EQ(out, (Bytes{1, 0, 1}));

  wyqsMTFInit_8u(&s);
  Bytes same(1000, 200), coded(1000);
  wyqsMTFFwd_8u(same.data(), coded.data(), 1000, &s);
  // The first 200 is at rank 200 of the identity list; from then on it is at the front, so the
  // other 999 codes are 0.
  Bytes want(1000, 0);
  want[0] = 200;
  EXPECT_EQ(coded, want);

  // Random data over a skewed alphabet: the reference, two calls as one, decoding in pieces, in place.
  Rng rng(3);
  Bytes data(5000);
  for (auto& x : data) x = static_cast<uint8_t>(rng.below(4) ? rng.below(8) : rng.next());
  const Bytes ref = mtfReference(data);
  for (int32_t split : {1, 2, 3, 17, 2500, 4999}) {
    // The second call must find the list as the first one left it, so the pieces share a state and
    // together equal the one-pass reference. The decoder gets its own state, since e has already
    // moved past the data.
    MtfState e;
    wyqsMTFInit_8u(&e);
    Bytes c(data.size());
    wyqsMTFFwd_8u(data.data(), c.data(), split, &e);
    wyqsMTFFwd_8u(data.data() + split, c.data() + split, 5000 - split, &e);
    EXPECT_EQ(c, ref);
    MtfState d;
    wyqsMTFInit_8u(&d);
    wyqsMTFInv_8u(c.data(), c.data(), split, &d);  // in place
    wyqsMTFInv_8u(c.data() + split, c.data() + split, 5000 - split, &d);
    EXPECT_EQ(c, data);
  }
  // Every position of the list, on either side of each register boundary, decoded against the definition
  // and coded back.
  Bytes codes;
  // Each k adds four codes, 1024 in all. The 0 and 1 that follow the two far ranks cover the
  // shortest moves: 0 leaves the list as it is and 1 swaps the first two entries.
  for (int k = 0; k < 256; ++k) codes.insert(codes.end(), {static_cast<uint8_t>(k), static_cast<uint8_t>(255 - k), 0, 1});
  std::vector<uint8_t> list(256);
  for (int i = 0; i < 256; ++i) list[i] = static_cast<uint8_t>(i);
  Bytes plain;
  for (uint8_t k : codes) {
    // Inverse of the reference: the code is a position, so the value is read there first and then
    // moved to the front.
    const uint8_t v = list[k];
    list.erase(list.begin() + k);
    list.insert(list.begin(), v);
    plain.push_back(v);
  }
  Bytes got(codes.size());
  wyqsMTFInit_8u(&s);
  wyqsMTFInv_8u(codes.data(), got.data(), static_cast<int32_t>(codes.size()), &s);
  EXPECT_EQ(got, plain);
  // Comparing the table as well as the output shows that the state is right for a following call.
  // It also fixes the layout: table[0] is the most recently used byte.
  EXPECT_EQ(std::memcmp(s.table, list.data(), 256), 0);
  wyqsMTFInit_8u(&s);
  wyqsMTFFwd_8u(plain.data(), got.data(), static_cast<int32_t>(plain.size()), &s);
  EXPECT_EQ(got, codes);
  // A length of 0 leaves the state alone; null pointers.
  wyqsMTFInit_8u(&s);
  MtfState before = s;
  EXPECT_EQ(wyqsMTFFwd_8u(in.data(), out.data(), 0, &s), ErrSize);
  EXPECT_EQ(wyqsMTFInv_8u(in.data(), out.data(), 0, &s), ErrSize);
  EXPECT_EQ(std::memcmp(&before, &s, 256), 0);
  EXPECT_EQ(wyqsMTFFwd_8u(in.data(), out.data(), 3, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsMTFInv_8u(nullptr, out.data(), 3, &s), ErrNullPointer);
  EXPECT_EQ(wyqsMTFInit_8u(nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsMTFGetSize_8u(nullptr), ErrNullPointer);
}

// ---- run-length coding ----

Bytes rleReference(const Bytes& in) {
  // Runs of four or more become four literals plus a count of the rest. The cap of 259 is 4 + 255,
  // the largest count a byte holds; a longer run starts again as a new one, so 260 nines code as 9
  // 9 9 9 255 9.
  Bytes out;
  for (size_t i = 0; i < in.size();) {
    size_t run = 1;
    while (i + run < in.size() && in[i + run] == in[i] && run < 259) ++run;
    // A run of exactly four still gets a count byte of 0, because a decoder takes whatever follows
    // four equal bytes as a count.
    if (run >= 4) {
      out.insert(out.end(), 4, in[i]);
      out.push_back(static_cast<uint8_t>(run - 4));
    } else {
      out.insert(out.end(), run, in[i]);
    }
    i += run;
  }
  return out;
}

// Result of one encoder call. The state is kept because the count of a run still open at the end
// of the source is held there until a flush.
struct Enc {
  StatusCode status;
  Bytes out;
  int32_t consumed;
  RleStateBZ2 state;
};
// Makes a single call with the given room. A state passed in is copied, so the caller's object
// stays unchanged and the continued one is in the result; without one, coding starts fresh.
Enc encode(const Bytes& in, int32_t room, RleStateBZ2* st = nullptr) {
  Enc e{};
  if (st) e.state = *st;
  else wyqsEncodeRLEInit_BZ2_8u(&e.state);
  SentinelBuffer<Wyq8u> dst(room);
  const Wyq8u* p = in.data();
  int32_t left = static_cast<int32_t>(in.size()), len = room;
  // The length goes in as the room and comes back as the number of bytes written, while the source
  // pointer and count move past what was consumed.
  e.status = wyqsEncodeRLE_BZ2_8u(&p, &left, dst.data(), &len, &e.state);
  EXPECT_TRUE(dst.intact());
  EXPECT_EQ(p - in.data(), static_cast<int32_t>(in.size()) - left);
  e.consumed = static_cast<int32_t>(p - in.data());
  e.out.assign(dst.data(), dst.data() + len);
  return e;
}

TEST(Rle, EncoderExamples) {
  Enc e = encode(Bytes(4, 9), 100);
  EXPECT_EQ(e.status, StatusOk);
  EXPECT_EQ(e.out, Bytes(4, 9));
  Bytes f(5, 0xEE);
  int32_t len = 5;
  // The encoder cannot know that a run of four has ended until another byte or a flush arrives, so
  // its count of 0 appears here and not in the output above.
  EXPECT_EQ(wyqsEncodeRLEFlush_BZ2_8u(f.data(), &len, &e.state), StatusOk);
  EXPECT_EQ(len, 1);
  EXPECT_EQ(f[0], 0);

  e = encode(Bytes(260, 9), 100);
  EXPECT_EQ(e.out, (Bytes{9, 9, 9, 9, 255, 9}));
  // 260 nines fill one run of 259, whose count 255 is written when the last nine opens a new run
  // of length 1.
  EXPECT_EQ(e.state.runLength, 1);

  e = encode(Bytes(3, 9), 100);
  EXPECT_EQ(e.out, Bytes(3, 9));
  len = 5;
  EXPECT_EQ(wyqsEncodeRLEFlush_BZ2_8u(f.data(), &len, &e.state), StatusOk);
  // Three equal bytes take no count, so the flush succeeds with nothing to write.
  EXPECT_EQ(len, 0);

  e = encode(Bytes{1, 2}, 1);
  EXPECT_EQ(e.status, WarnDstFull);
  EXPECT_EQ(e.out, Bytes{1});

  e = encode(Bytes(5, 7), 100);
  len = 5;
  wyqsEncodeRLEFlush_BZ2_8u(f.data(), &len, &e.state);
  uint8_t inUse[256];
  EXPECT_EQ(wyqsRLEGetInUseTable_8u(inUse, &e.state), StatusOk);
  // The table describes the coded bytes, not the input: five sevens code as 7 7 7 7 1, so the
  // count value 1 is marked too. The flush has to come first, as it is what emits that count.
  for (int v = 0; v < 256; ++v) EXPECT_EQ(inUse[v], v == 7 || v == 1) << v;
}

// The coded bytes must not depend on how the source is cut or how small the room is, so one state
// lives across all the pieces and refills of a combination.
TEST(Rle, EncoderMatchesReferenceInPieces) {
  Rng rng(11);
  Bytes data;
  while (data.size() < 6000) data.insert(data.end(), 1 + rng.below(rng.below(3) ? 6 : 600), static_cast<uint8_t>(rng.below(4)));
  const Bytes want = rleReference(data);
  // 259 and 260 end a call at and just past the longest run; the small pieces end calls inside the
  // four literals and right before a count.
  for (int32_t piece : {1, 2, 3, 5, 7, 259, 260, 4096}) {
    for (int32_t room : {1, 2, 5, 1 << 16}) {
      RleStateBZ2 st;
      wyqsEncodeRLEInit_BZ2_8u(&st);
      Bytes out, dst(room);
      for (size_t at = 0; at < data.size(); at += piece) {
        const Wyq8u* p = data.data() + at;
        int32_t left = static_cast<int32_t>(std::min<size_t>(piece, data.size() - at));
        while (left > 0) {
          int32_t len = room;
          const StatusCode s = wyqsEncodeRLE_BZ2_8u(&p, &left, dst.data(), &len, &st);
          ASSERT_EQ(s, left ? WarnDstFull : StatusOk);
          // Each call must write something or finish the source, otherwise this loop would spin.
          // No output with the source used up is legitimate: the fifth and later bytes of a run
          // only raise the count.
          ASSERT_TRUE(len > 0 || left == 0);
          out.insert(out.end(), dst.begin(), dst.begin() + len);
        }
      }
      int32_t len = room;
      // The data may end inside a run of four or more, whose count would be lost without the
      // flush.
      wyqsEncodeRLEFlush_BZ2_8u(dst.data(), &len, &st);
      out.insert(out.end(), dst.begin(), dst.begin() + len);
      ASSERT_EQ(out, want) << "piece " << piece << " room " << room;
    }
  }
}

// Decodes `in` split at the given positions (each piece one call, room per call as given), then flushes.
Bytes decodeSplit(const Bytes& in, const std::vector<size_t>& cuts, int32_t roomPerCall, StatusCode* last = nullptr) {
  RleStateBZ2 st;
  wyqsDecodeRLEStateInit_BZ2_8u(&st);
  Bytes out;
  size_t from = 0;
  std::vector<size_t> ends(cuts);
  // The end of the input closes the last piece. Cuts must be ascending and within the input, since
  // each piece is the distance from the previous end.
  ends.push_back(in.size());
  for (size_t end : ends) {
    const Wyq8u* p = in.data() + from;
    int32_t left = static_cast<int32_t>(end - from);
    while (left > 0) {
      SentinelBuffer<Wyq8u> dst(roomPerCall);
      Wyq8u* d = dst.data();
      int32_t room = roomPerCall;
      // Unlike the encoder's length, the room here counts down as the output pointer advances, so
      // the two together must add up to the room given.
      const StatusCode s = wyqsDecodeRLEState_BZ2_8u(&p, &left, &d, &room, &st);
      EXPECT_TRUE(s == StatusOk || s == WarnDstFull);
      EXPECT_EQ(d - dst.data(), roomPerCall - room);
      EXPECT_TRUE(dst.intact());
      // Source left over must be reported as a full destination. The warning can also come with
      // the source used up, when a count has been read but part of its run is still owed.
      if (left > 0 || s == WarnDstFull) EXPECT_EQ(s, WarnDstFull);
      out.insert(out.end(), dst.data(), d);
      if (last) *last = s;
    }
    from = end;
  }
  // Bytes still owed after the last piece are in the state alone. With a room of 1 a long run
  // takes many flushes; StatusOk ends the loop, and the output is appended before that test
  // because the final flush may deliver bytes too.
  for (;;) {
    Bytes f(roomPerCall);
    Wyq8u* d = f.data();
    int32_t room = roomPerCall;
    const StatusCode s = wyqsDecodeRLEStateFlush_BZ2_8u(&st, &d, &room);
    out.insert(out.end(), f.data(), d);
    if (s == StatusOk) break;
    EXPECT_EQ(s, WarnDstFull);
  }
  return out;
}

// Plain decoder that works from the number of equal bytes just emitted: after four, the next byte
// is a repeat count, whatever its value.
Bytes rleDecodeReference(const Bytes& in) {
  Bytes out;
  int eq = 0;
  int last = -1;
  for (uint8_t b : in) {
    if (eq == 4) {
      out.insert(out.end(), b, static_cast<uint8_t>(last));
      // The count closes the run, so an equal byte after it starts a new one. That is why a a a a
      // 2 a a a a 0 gives 4 + 2 + 4 = 10 bytes; without the reset the second group would be
      // misread.
      eq = 0;
      continue;
    }
    eq = (eq && b == last) ? eq + 1 : 1;
    last = b;
    out.push_back(b);
  }
  return out;
}

// Covers counted runs, two adjacent runs of the same byte, and output that stops partway through a
// run.
TEST(Rle, DecoderExamples) {
  EXPECT_EQ(decodeSplit(Bytes{'x', 'a', 'a', 'a', 'a', 5}, {}, 100), (Bytes{'x', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a'}));
  EXPECT_EQ(decodeSplit(Bytes{'a', 'a', 'a', 'a', 2, 'a', 'a', 'a', 'a', 0}, {}, 100), Bytes(10, 'a'));
  // A run of 10 into a room of 3, then a flush of 7.
  RleStateBZ2 st;
  wyqsDecodeRLEStateInit_BZ2_8u(&st);
  const Bytes in{'a', 'a', 'a', 'a', 6};
  const Wyq8u* p = in.data();
  int32_t left = 5, room = 3;
  Bytes out(10, 0);
  Wyq8u* d = out.data();
  EXPECT_EQ(wyqsDecodeRLEState_BZ2_8u(&p, &left, &d, &room, &st), WarnDstFull);
  EXPECT_EQ(d - out.data(), 3);
  // The output pointer stays where the first call left it. The flush takes no source, so the
  // remaining 10 - 3 = 7 bytes must come from the state.
  room = 7;
  EXPECT_EQ(wyqsDecodeRLEStateFlush_BZ2_8u(&st, &d, &room), StatusOk);
  EXPECT_EQ(room, 0);
  EXPECT_EQ(out, Bytes(10, 'a'));
  // Once nothing is owed, the last byte is set to a value no byte can equal, so the next byte
  // cannot join the finished run.
  EXPECT_EQ(st.lastByte, -1);
  // Room running out in the last bytes of the source: a warning, never StatusOk with source left.
  wyqsDecodeRLEStateInit_BZ2_8u(&st);
  const Bytes tail{'p', 'q', 'r'};
  p = tail.data();
  left = 3;
  room = 1;
  d = out.data();
  EXPECT_EQ(wyqsDecodeRLEState_BZ2_8u(&p, &left, &d, &room, &st), WarnDstFull);
  EXPECT_EQ(left, 2);
}

// Tries each cut of a short prefix with tight and ample rooms, then the full data, so that a call
// can end before, inside and after the literals and the count.
TEST(Rle, DecoderSplitAtEveryPosition) {
  Rng rng(5);
  Bytes raw;
  while (raw.size() < 3000) raw.insert(raw.end(), 1 + rng.below(rng.below(2) ? 5 : 300), static_cast<uint8_t>(rng.below(3)));
  const Bytes coded = rleReference(raw);
  // The two references must undo each other first; a failure further down then points at the
  // decoder under test.
  ASSERT_EQ(rleDecodeReference(coded), raw);
  // Each cut decodes the whole prefix again, so 200 bytes keep the cost down. The prefix may stop
  // in the middle of a run, which is why its expected output comes from the reference decoder and
  // not from a slice of the raw data.
  const Bytes small(coded.begin(), coded.begin() + std::min<size_t>(coded.size(), 200));
  const Bytes smallRaw = rleDecodeReference(small);
  for (size_t cut = 1; cut < small.size(); ++cut)
    for (int32_t room : {1, 3, 1000})
      ASSERT_EQ(decodeSplit(small, {cut}, room), smallRaw) << cut << " " << room;
  for (int32_t room : {1, 2, 7, 100, 1 << 16}) EXPECT_EQ(decodeSplit(coded, {}, room), raw) << room;
  // Every byte its own call.
  std::vector<size_t> all;
  for (size_t i = 1; i < coded.size(); ++i) all.push_back(i);
  EXPECT_EQ(decodeSplit(coded, all, 5), raw);
}

// Mostly short runs (no count byte for a while, then runs of three, four, five ending anywhere in a
// register's worth of bytes), split into calls at random places and decoded into rooms of many sizes.
TEST(Rle, DecoderShortRunsAnySplit) {
  Rng rng(11);
  // With few distinct values neighbouring draws often repeat the same byte and merge into longer
  // runs; with 256 they mostly stay apart.
  for (int alpha : {2, 3, 256}) {
    Bytes raw;
    while (raw.size() < 6000) {
      const size_t len = rng.below(8) ? 1 + rng.below(5) : 1 + rng.below(40);
      raw.insert(raw.end(), len, static_cast<uint8_t>(rng.below(alpha)));
    }
    const Bytes coded = rleReference(raw);
    ASSERT_EQ(rleDecodeReference(coded), raw);
    std::vector<size_t> cuts;
    for (size_t at = 1 + rng.below(50); at < coded.size(); at += 1 + rng.below(50)) cuts.push_back(at);
    // The rooms lie just below, at and just above 16 and 32 bytes, with one byte and an ample room
    // as the extremes.
    for (int32_t room : {1, 15, 16, 17, 31, 32, 33, 1 << 16}) {
      EXPECT_EQ(decodeSplit(coded, {}, room), raw) << alpha << " " << room;
      EXPECT_EQ(decodeSplit(coded, cuts, room), raw) << alpha << " " << room;
    }
  }
}

// Each call has one bad argument where possible, with the others restored in between, so the
// status names its cause. Where two are bad, the expected status shows which check comes first.
TEST(Rle, Arguments) {
  RleStateBZ2 st;
  int32_t size = 0;
  EXPECT_EQ(wyqsRLEGetSize_BZ2_8u(&size), StatusOk);
  EXPECT_EQ(size, 264);
  wyqsEncodeRLEInit_BZ2_8u(&st);
  Bytes in(4, 1), out(4);
  const Wyq8u* p = in.data();
  // The functions take the address of a pointer, so a null pointer behind a valid address is a
  // separate case from a null address.
  const Wyq8u* np = nullptr;
  Wyq8u* d = out.data();
  int32_t left = 4, room = 4;
  EXPECT_EQ(wyqsEncodeRLE_BZ2_8u(nullptr, &left, out.data(), &room, &st), ErrNullPointer);
  EXPECT_EQ(wyqsEncodeRLE_BZ2_8u(&np, &left, out.data(), &room, &st), ErrNullPointer);
  EXPECT_EQ(wyqsEncodeRLE_BZ2_8u(&p, &left, out.data(), &room, nullptr), ErrNullPointer);
  left = 0;
  EXPECT_EQ(wyqsEncodeRLE_BZ2_8u(&p, &left, out.data(), &room, &st), ErrSize);
  left = 4;
  room = 0;
  EXPECT_EQ(wyqsEncodeRLE_BZ2_8u(&p, &left, out.data(), &room, &st), ErrSize);
  EXPECT_EQ(wyqsEncodeRLEFlush_BZ2_8u(out.data(), &room, &st), ErrSize);
  // The room is still 0 here, so this also shows that null pointers are reported ahead of sizes.
  // The decoder's flush is tested the same way below.
  EXPECT_EQ(wyqsEncodeRLEFlush_BZ2_8u(nullptr, &room, &st), ErrNullPointer);
  EXPECT_EQ(wyqsRLEGetInUseTable_8u(nullptr, &st), ErrNullPointer);
  room = 4;
  EXPECT_EQ(wyqsDecodeRLEState_BZ2_8u(&p, &left, nullptr, &room, &st), ErrNullPointer);
  EXPECT_EQ(wyqsDecodeRLEState_BZ2_8u(&np, &left, &d, &room, &st), ErrNullPointer);
  EXPECT_EQ(wyqsDecodeRLEState_BZ2_8u(&p, &left, &d, &room, nullptr), ErrNullPointer);
  room = 0;
  EXPECT_EQ(wyqsDecodeRLEState_BZ2_8u(&p, &left, &d, &room, &st), ErrSize);
  Wyq8u* nd = nullptr;
  EXPECT_EQ(wyqsDecodeRLEStateFlush_BZ2_8u(&st, &nd, &room), ErrNullPointer);
  EXPECT_EQ(wyqsDecodeRLEStateInit_BZ2_8u(nullptr), ErrNullPointer);
}

// ---- zero runs and dictionaries ----

struct Z {
  StatusCode status;
  Syms out;
  int32_t left;
  std::vector<int32_t> freq;
};
// One encoder call with fresh symbol counts. The symbols run from 0 to 256, as byte 255 becomes
// 256, so the 258 counters cover them all.
Z encodeZ(const Bytes& in, int32_t room) {
  Z z{};
  z.freq.assign(258, 0);
  SentinelBuffer<Wyq16u> dst(room);
  const Wyq8u* p = in.data();
  int32_t left = static_cast<int32_t>(in.size()), len = room;
  z.status = wyqsEncodeZ1Z2_BZ2_8u16u(&p, &left, dst.data(), &len, z.freq.data());
  EXPECT_TRUE(dst.intact());
  EXPECT_EQ(p - in.data(), static_cast<int32_t>(in.size()) - left);
  z.left = left;
  z.out.assign(dst.data(), dst.data() + len);
  return z;
}

// Writes a run of zeros in base 2 with the digits 1 and 2, lowest first, as symbols 0 and 1. Ten
// zeros: 10 is even, so 1, leaving 4; even again, so 1, leaving 1; odd, so 0. The symbols 1 1 0
// stand for 2 + 4 + 4 = 10.
Syms zReference(const Bytes& in) {
  Syms out;
  size_t zeros = 0;
  auto run = [&]() {
    for (size_t r = zeros; r > 0; r = (r - 1) / 2) out.push_back(r % 2 ? 0 : 1);
    zeros = 0;
  };
  for (uint8_t b : in) {
    if (b == 0) {
      ++zeros;
      continue;
    }
    run();
    // Symbols 0 and 1 are taken by the run digits, so nonzero bytes shift up by one. Byte 255
    // becomes 256, which is why the output is 16 bits wide.
    out.push_back(static_cast<uint16_t>(b + 1));
  }
  // Zeros at the end have no following byte to close them. For an empty run the loop emits
  // nothing, so the call needs no test.
  run();
  return out;
}

TEST(ZeroRuns, Examples) {
  Z z = encodeZ(Bytes{0, 0, 0, 5}, 10);
  EXPECT_EQ(z.status, StatusOk);
  EXPECT_EQ(z.out, (Syms{0, 0, 6}));
  EXPECT_EQ(z.freq[0], 2);
  EXPECT_EQ(z.freq[6], 1);
  EXPECT_EQ(encodeZ(Bytes{0, 0, 3}, 10).out, (Syms{1, 4}));
  EXPECT_EQ(encodeZ(Bytes{0}, 10).out, (Syms{0}));
  Bytes ten(10, 0);
  ten.push_back(1);
  z = encodeZ(ten, 3);
  EXPECT_EQ(z.status, WarnDstFull);
  EXPECT_EQ(z.out, (Syms{1, 1, 0}));
  // The three symbols hold all ten zeros; the one byte left is the final 1, whose symbol had no
  // room.
  EXPECT_EQ(z.left, 1);
  z = encodeZ(ten, 2);
  EXPECT_EQ(z.out, (Syms{1, 1}));
  // With room for two digits, 1 1 stands for 2 + 4 = 6 zeros. Of the 11 source bytes, four zeros
  // and the final 1 remain, so a cut run still decodes correctly.
  EXPECT_EQ(z.left, 5);

  const Syms s{0, 1, 2};
  const Wyq16u* p = s.data();
  int32_t left = 3, len = 10;
  Bytes out(10, 0xEE);
  EXPECT_EQ(wyqsDecodeZ1Z2_BZ2_16u8u(&p, &left, out.data(), &len), StatusOk);
  // Symbol 0 in first place is worth 1 and symbol 1 in second place is worth 2 * 2, which makes
  // five zeros; symbol 2 is then the byte 1.
  EXPECT_EQ(len, 6);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 6), (Bytes{0, 0, 0, 0, 0, 1}));
  // Forty RUNB: too long to count, left unconsumed.
  const Syms forty(40, 1);
  p = forty.data();
  left = 40;
  len = 10;
  EXPECT_EQ(wyqsDecodeZ1Z2_BZ2_16u8u(&p, &left, out.data(), &len), WarnDstFull);
  EXPECT_EQ(left, 40);
  EXPECT_EQ(len, 0);
}

TEST(ZeroRuns, ReferenceAndRoomLimits) {
  Rng rng(9);
  Bytes data;
  while (data.size() < 30000) {
    if (rng.below(2)) data.insert(data.end(), rng.below(rng.below(4) ? 10 : 5000), 0);
    else data.push_back(static_cast<uint8_t>(1 + rng.below(255)));
  }
  const Syms want = zReference(data);
  // Exactly the room needed must be enough for the whole output.
  EXPECT_EQ(encodeZ(data, static_cast<int32_t>(want.size())).out, want);
  // Any room: what is written is a prefix of whole runs and symbols that decodes to a prefix of the data.
  for (int32_t room : {1, 2, 3, 4, 20, 21, 22, 100}) {
    const Z z = encodeZ(data, room);
    EXPECT_EQ(z.status, WarnDstFull);
    const Wyq16u* p = z.out.data();
    int32_t left = static_cast<int32_t>(z.out.size()), len = 1 << 20;
    Bytes back(len);
    // When nothing was written there is nothing to decode, and a source length of 0 would be an
    // error, not an empty result.
    if (left == 0) continue;
    EXPECT_EQ(wyqsDecodeZ1Z2_BZ2_16u8u(&p, &left, back.data(), &len), StatusOk);
    back.resize(len);
    // The symbols written must stand for exactly the source bytes reported as consumed, so a
    // caller can resume from there.
    EXPECT_EQ(static_cast<size_t>(len), data.size() - z.left);
    EXPECT_TRUE(std::equal(back.begin(), back.end(), data.begin()));
  }
  // The decoder with every room: runs and bytes whole or not at all, continued by the next call.
  for (int32_t room : {1, 2, 3, 7, 4999, 5001}) {
    const Wyq16u* p = want.data();
    int32_t left = static_cast<int32_t>(want.size());
    Bytes back;
    int guard = 0;
    while (left > 0 && guard++ < 200000) {
      SentinelBuffer<Wyq8u> dst(room);
      int32_t len = room;
      const StatusCode st = wyqsDecodeZ1Z2_BZ2_16u8u(&p, &left, dst.data(), &len);
      EXPECT_TRUE(dst.intact());
      back.insert(back.end(), dst.data(), dst.data() + len);
      // A run is written whole, so no progress means it can never fit this room. Neighbouring zero
      // draws merge, so even the largest room may be too small; the final comparison is skipped in
      // that case.
      if (len == 0) break;  // a run longer than the room
      EXPECT_EQ(st, left ? WarnDstFull : StatusOk);
    }
    if (left == 0) EXPECT_EQ(back, data) << room;
  }
}

// The dictionary maps the byte values in use to consecutive numbers in ascending order. With 3, 7
// and 200 in use these are 0, 1 and 2, so {3, 200, 7} becomes {0, 2, 1} in place.
TEST(ZeroRuns, DictionaryAndArguments) {
  uint8_t inUse[256] = {};
  inUse[3] = inUse[7] = inUse[200] = 1;
  Bytes d{3, 200, 7};
  int32_t size = 0;
  EXPECT_EQ(wyqsReduceDictionary_8u_I(inUse, d.data(), 3, &size), StatusOk);
  EXPECT_EQ(d, (Bytes{0, 2, 1}));
  EXPECT_EQ(size, 3);
  // The table has three values in use, so a stated size of 2 contradicts it, and the data must be
  // left untouched.
  EXPECT_EQ(wyqsExpandDictionary_8u_I(inUse, d.data(), 3, 2), ErrDerivedSize);
  EXPECT_EQ(d, (Bytes{0, 2, 1}));
  EXPECT_EQ(wyqsExpandDictionary_8u_I(inUse, d.data(), 3, 3), StatusOk);
  EXPECT_EQ(d, (Bytes{3, 200, 7}));
  EXPECT_EQ(wyqsExpandDictionary_8u_I(inUse, d.data(), 3, 0), ErrSize);
  EXPECT_EQ(wyqsReduceDictionary_8u_I(inUse, d.data(), 0, &size), ErrSize);
  EXPECT_EQ(wyqsReduceDictionary_8u_I(inUse, d.data(), 3, nullptr), ErrNullPointer);

  const Bytes in{0, 1};
  const Wyq8u* p = in.data();
  int32_t left = 2, room = 4, freq[258] = {};
  Wyq16u out[4];
  EXPECT_EQ(wyqsEncodeZ1Z2_BZ2_8u16u(&p, &left, out, &room, nullptr), ErrNullPointer);
  room = 0;
  EXPECT_EQ(wyqsEncodeZ1Z2_BZ2_8u16u(&p, &left, out, &room, freq), ErrSize);
  const Wyq16u* q = nullptr;
  room = 4;
  EXPECT_EQ(wyqsDecodeZ1Z2_BZ2_16u8u(&q, &left, d.data(), &room), ErrNullPointer);
  q = out;
  left = 0;
  EXPECT_EQ(wyqsDecodeZ1Z2_BZ2_16u8u(&q, &left, d.data(), &room), ErrSize);
}

// Runs the same input through the builds buildsAgree compares. The states are created inside the
// lambdas, so no call sees what an earlier one left.
TEST(StagesCrossBuild, Agree) {
  Rng rng(1);
  Bytes data(4000);
  for (auto& x : data) x = static_cast<uint8_t>(rng.below(3) ? 0 : rng.below(9));
  EXPECT_TRUE(buildsAgree("wyqcompress", "wyqsMTFFwd_8u", data.size(), [&](decltype(&wyqsMTFFwd_8u) fn, Wyq8u* out) {
    MtfState s;
    // The identity list is filled in by hand, so the comparison involves the function passed in
    // and not the init function.
    for (int i = 0; i < 256; ++i) s.table[i] = static_cast<Wyq8u>(i);
    return fn(data.data(), out, 4000, &s);
  }));
  EXPECT_TRUE(buildsAgree("wyqcompress", "wyqsEncodeZ1Z2_BZ2_8u16u", data.size(),
                          [&](decltype(&wyqsEncodeZ1Z2_BZ2_8u16u) fn, Wyq16u* out) {
                            const Wyq8u* p = data.data();
                            int32_t left = 4000, room = 4000, freq[258] = {};
                            // Status and output length are packed into one number so that both are
                            // compared; the length is at most 4000, well below the factor, and
                            // cannot spill into the status part.
                            return fn(&p, &left, out, &room, freq) * 100000 + room;
                          }));
  // Four literals plus a count is the worst growth, 5 bytes for 4, so twice the source size leaves
  // ample room.
  EXPECT_TRUE(buildsAgree("wyqcompress", "wyqsEncodeRLE_BZ2_8u", data.size() * 2,
                          [&](decltype(&wyqsEncodeRLE_BZ2_8u) fn, Wyq8u* out) {
                            RleStateBZ2 s{};
                            // No byte equals -1, so the first source byte starts a run even when
                            // it is 0, which a zeroed field would match.
                            s.lastByte = -1;
                            const Wyq8u* p = data.data();
                            int32_t left = 4000, room = 8000;
                            return fn(&p, &left, out, &room, &s) * 100000 + room;
                          }));
}

}  // namespace
