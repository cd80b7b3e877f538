// Building and editing strings through every string build: concatenation of pairs and lists, insertion,
// removal, byte replacement and splitting, with the documented examples, the in-place forms against the
// out-of-place ones, strings against no-access pages, the split's warnings, argument checks and
// agreement of the builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "string/guarded.h"
#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/sweeps.h"
#include "wyq/wyqstring.h"

using namespace wyq::test;

namespace {

using Bytes = std::vector<uint8_t>;

// The literal becomes a std::string on the way, so it ends at its first zero byte and the
// terminator is left out.
Bytes text(const char* s) { return bytesOf(s); }

// The pair form is checked on random strings against guard pages, the list forms on small fixed
// lists whose result can be read off.
TEST(Concat, PairsAndLists) {
  GuardedArena a(300), b(300);
  for (int n1 = 0; n1 <= 70; n1 += 3)
    for (int n2 : {0, 1, 16, 33, 299}) {
      Bytes x(n1), y(n2);
      fillRandom(x.data(), n1, n1);
      // The seed differs from the one for x, so that at n1 = n2 = 33 the two strings hold
      // different bytes and a swapped order would show.
      fillRandom(y.data(), n2, n2 + 1);
      for (Guard side : kGuardSides) {
        // The extra byte keeps the size at least 1 when both strings are empty.
        SentinelBuffer<Wyq8u> dst(n1 + n2 + 1);
        ASSERT_EQ(wyqsConcat_8u(a.place(x, side), n1, b.place(y, side), n2, dst.data()), StatusOk);
        ASSERT_TRUE(std::equal(x.begin(), x.end(), dst.data()));
        ASSERT_TRUE(std::equal(y.begin(), y.end(), dst.data() + n1));
        ASSERT_TRUE(dst.intact());
      }
    }
  const Bytes ab = text("ab"), c = text("c");
  // The middle entry points at "ab" but has length 0, so the length alone decides what is copied.
  // The joined result is 2 + 0 + 1 bytes plus two separators, 5 in all, and the sixth byte must
  // keep its 0xEE.
  const Wyq8u* srcs[] = {ab.data(), ab.data(), c.data()};
  const int32_t lens[] = {2, 0, 1};
  Bytes dst(8, 0xEE);
  ASSERT_EQ(wyqsConcatC_8u_D2L(srcs, lens, 3, 0x2C, dst.data()), StatusOk);
  EXPECT_EQ(Bytes(dst.begin(), dst.begin() + 6), (Bytes{'a', 'b', ',', ',', 'c', 0xEE}));
  ASSERT_EQ(wyqsConcat_8u_D2L(srcs, lens, 3, dst.data()), StatusOk);
  EXPECT_EQ(Bytes(dst.begin(), dst.begin() + 3), text("abc"));
  // The calls before left bytes in dst, so it is filled again; otherwise the 0xEE expected behind
  // the lone string would prove nothing.
  dst.assign(8, 0xEE);
  ASSERT_EQ(wyqsConcatC_8u_D2L(srcs, lens, 1, 0x2C, dst.data()), StatusOk);  // no separator
  EXPECT_EQ(Bytes(dst.begin(), dst.begin() + 3), (Bytes{'a', 'b', 0xEE}));
  // A list needs at least one string: both a count of 0 and a negative count give ErrSize.
  EXPECT_EQ(wyqsConcatC_8u_D2L(srcs, lens, 0, 0x2C, dst.data()), ErrSize);
  EXPECT_EQ(wyqsConcat_8u_D2L(srcs, lens, -1, dst.data()), ErrSize);
}

// An error at list position 2 of 4 returns after strings 0 and 1 (and the separator before 1).
TEST(Concat, ListErrorsAfterTheStringsBefore) {
  const Bytes x = text("xy"), z = text("z");
  const Wyq8u* srcs[] = {x.data(), z.data(), nullptr, z.data()};
  // Both arrays agree up to index 1, so the null pointer and the negative length each strike at
  // the same place and leave the same bytes behind.
  const int32_t lens[] = {2, 1, 1, 1}, badLens[] = {2, 1, -1, 1};
  Bytes dst(8, 0xEE);
  EXPECT_EQ(wyqsConcatC_8u_D2L(srcs, lens, 4, '+', dst.data()), ErrNullPointer);
  // Byte 4 is still 0xEE: the separator that would stand before string 2 is not written when that
  // string is refused.
  EXPECT_EQ(dst, (Bytes{'x', 'y', '+', 'z', 0xEE, 0xEE, 0xEE, 0xEE}));
  dst.assign(8, 0xEE);
  EXPECT_EQ(wyqsConcat_8u_D2L(srcs, lens, 4, dst.data()), ErrNullPointer);
  EXPECT_EQ(dst, (Bytes{'x', 'y', 'z', 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));
  // With no null in the list, the negative length is the only error left to report.
  const Wyq8u* all[] = {x.data(), z.data(), z.data(), z.data()};
  dst.assign(8, 0xEE);
  EXPECT_EQ(wyqsConcatC_8u_D2L(all, badLens, 4, '+', dst.data()), ErrNegativeLength);
  EXPECT_EQ(dst, (Bytes{'x', 'y', '+', 'z', 0xEE, 0xEE, 0xEE, 0xEE}));
  EXPECT_EQ(wyqsConcat_8u_D2L(nullptr, lens, 4, dst.data()), ErrNullPointer);
  // The count of 0 would give ErrSize on its own, so this and the next call show that null
  // pointers are checked before the count.
  EXPECT_EQ(wyqsConcat_8u_D2L(all, nullptr, 0, dst.data()), ErrNullPointer);
  EXPECT_EQ(wyqsConcatC_8u_D2L(all, lens, 0, '+', nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsConcat_8u(nullptr, -1, x.data(), 1, dst.data()), ErrNullPointer);
  EXPECT_EQ(wyqsConcat_8u(x.data(), 1, x.data(), -1, dst.data()), ErrNegativeLength);
}

// The reference result, built from three runs: the bytes before start, the insertion, the rest.
// "abc" with "XY" at 1 gives "aXYbc". The iterators need start between 0 and s.size().
Bytes plainInsert(const Bytes& s, const Bytes& ins, size_t start) {
  Bytes r(s.begin(), s.begin() + start);
  r.insert(r.end(), ins.begin(), ins.end());
  r.insert(r.end(), s.begin() + start, s.end());
  return r;
}

TEST(Insert, EveryPositionInAndOutOfPlace) {
  GuardedArena srcArena(100), insArena(100);
  for (int n : {0, 1, 7, 31, 64, 99})
    for (int k : {0, 1, 5, 40})
      for (int start = 0; start <= n; start += (n > 40 ? 7 : 1)) {
        Bytes s(n), ins(k);
        s.reserve(1);  // storage even for empty strings
        ins.reserve(1);
        fillRandom(s.data(), n, n * 100 + k);
        fillRandom(ins.data(), k, k + 7);
        const Bytes want = plainInsert(s, ins, start);
        for (Guard side : kGuardSides) {
          // The buffer has exactly the size of the result, so a byte written beyond it falls on
          // the sentinels that intact() checks.
          SentinelBuffer<Wyq8u> dst(n + k);
          ASSERT_EQ(wyqsInsert_8u(srcArena.place(s, side), n, insArena.place(ins, side), k, dst.data(), start),
                    StatusOk);
          ASSERT_TRUE(std::equal(want.begin(), want.end(), dst.data())) << n << " " << k << " " << start;
          ASSERT_TRUE(dst.intact());
        }
        // dst == src, and the in-place form, in a buffer with room for the insertion.
        SentinelBuffer<Wyq8u> same(n + k), inPlace(n + k);
        std::copy(s.begin(), s.end(), same.data());
        std::copy(s.begin(), s.end(), inPlace.data());
        // With dst equal to src the tail has to move up before the insertion is written, or its
        // bytes would be lost. For n = 7, k = 5 and start = 2, bytes 2 to 6 go to 7 to 11 and the
        // insertion fills 2 to 6.
        ASSERT_EQ(wyqsInsert_8u(same.data(), n, ins.data(), k, same.data(), start), StatusOk);
        int32_t len = n;
        // The length goes in as the size of the string and comes back as the size after the
        // insertion; the capacity of the buffer is not passed, so the caller must provide the
        // room.
        ASSERT_EQ(wyqsInsert_8u_I(ins.data(), k, inPlace.data(), &len, start), StatusOk);
        ASSERT_EQ(len, n + k);
        ASSERT_TRUE(std::equal(want.begin(), want.end(), same.data()));
        ASSERT_TRUE(std::equal(want.begin(), want.end(), inPlace.data()));
        ASSERT_TRUE(same.intact() && inPlace.intact());
      }
}

TEST(Insert, ChecksAndEdges) {
  const Bytes s = text("abc"), ins = text("XY");
  Bytes dst(8, 0);
  // The valid positions are 0 to srcLen, both included. A position outside them is reported with
  // the same status as a negative length.
  EXPECT_EQ(wyqsInsert_8u(s.data(), 3, ins.data(), 2, dst.data(), 4), ErrNegativeLength);  // srcLen + 1
  EXPECT_EQ(wyqsInsert_8u(s.data(), 3, ins.data(), 2, dst.data(), -1), ErrNegativeLength);
  // The length is negative too, but the null destination is what gets reported.
  EXPECT_EQ(wyqsInsert_8u(s.data(), -1, ins.data(), 2, nullptr, 0), ErrNullPointer);
  EXPECT_EQ(wyqsInsert_8u(s.data(), 3, ins.data(), -2, dst.data(), 0), ErrNegativeLength);
  // None of the refused calls above has written to dst.
  EXPECT_EQ(dst, Bytes(8, 0));
  ASSERT_EQ(wyqsInsert_8u(s.data(), 3, ins.data(), 2, dst.data(), 3), StatusOk);  // appends
  EXPECT_EQ(Bytes(dst.begin(), dst.begin() + 5), text("abcXY"));
  ASSERT_EQ(wyqsInsert_8u(s.data(), 3, ins.data(), 2, dst.data(), 0), StatusOk);  // prepends
  EXPECT_EQ(Bytes(dst.begin(), dst.begin() + 5), text("XYabc"));
  ASSERT_EQ(wyqsInsert_8u(s.data(), 3, ins.data(), 0, dst.data(), 1), StatusOk);
  EXPECT_EQ(Bytes(dst.begin(), dst.begin() + 3), s);
  // This buffer has room for the three bytes of s only, so the in-place calls on it have to fail
  // before they write.
  Bytes buf = s;
  int32_t len = 3;
  EXPECT_EQ(wyqsInsert_8u_I(ins.data(), 2, buf.data(), &len, 4), ErrNegativeLength);
  EXPECT_EQ(wyqsInsert_8u_I(nullptr, 2, buf.data(), &len, 0), ErrNullPointer);
  EXPECT_EQ(wyqsInsert_8u_I(ins.data(), 2, buf.data(), nullptr, 0), ErrNullPointer);
  len = -1;
  EXPECT_EQ(wyqsInsert_8u_I(ins.data(), 2, buf.data(), &len, 0), ErrNegativeLength);
  // A length that would pass the int32 range is refused before anything moves.
  len = INT32_MAX - 1;
  // The sum would be 2147483646 + 2 = 2147483648, one more than an int32 can hold.
  EXPECT_EQ(wyqsInsert_8u_I(ins.data(), 2, buf.data(), &len, 0), ErrNegativeLength);
  EXPECT_EQ(len, INT32_MAX - 1);
  EXPECT_EQ(buf, s);
}

// The loops reach the empty run, runs at either end and, for the short strings, the removal of the
// whole string; the refused ranges follow.
TEST(Remove, RunsInAndOutOfPlace) {
  GuardedArena arena(100);
  for (int n : {0, 1, 8, 33, 100})
    for (int start = 0; start <= n; start += (n > 40 ? 9 : 1))
      for (int run = 0; start + run <= n; run += (n > 40 ? 11 : 1)) {
        Bytes s(n);
        fillRandom(s.data(), n, n * 7 + start);
        // The expected string is the bytes before the run joined to those after it.
        Bytes want(s.begin(), s.begin() + start);
        want.insert(want.end(), s.begin() + start + run, s.end());
        for (Guard side : kGuardSides) {
          SentinelBuffer<Wyq8u> dst(n - run);
          ASSERT_EQ(wyqsRemove_8u(arena.place(s, side), n, dst.data(), start, run), StatusOk);
          ASSERT_TRUE(std::equal(want.begin(), want.end(), dst.data()));
          ASSERT_TRUE(dst.intact());
        }
        // The in-place form works in a buffer of the original n bytes. Only the first n - run are
        // compared, since the rest is no longer part of the string.
        SentinelBuffer<Wyq8u> buf(n);
        std::copy(s.begin(), s.end(), buf.data());
        int32_t len = n;
        ASSERT_EQ(wyqsRemove_8u_I(buf.data(), &len, start, run), StatusOk);
        ASSERT_EQ(len, n - run);
        ASSERT_TRUE(std::equal(want.begin(), want.end(), buf.data()));
        ASSERT_TRUE(buf.intact());
      }
  const Bytes s = text("abcd");
  Bytes dst(4, 0);
  // The run would end at 2 + 3 = 5, past the 4 bytes of the string.
  EXPECT_EQ(wyqsRemove_8u(s.data(), 4, dst.data(), 2, 3), ErrNegativeLength);
  EXPECT_EQ(wyqsRemove_8u(s.data(), 4, dst.data(), -1, 1), ErrNegativeLength);
  EXPECT_EQ(wyqsRemove_8u(s.data(), 4, dst.data(), 0, -1), ErrNegativeLength);
  // Added as wrapping int32 values, start and run would give -2, which would pass a plain test
  // against the length.
  EXPECT_EQ(wyqsRemove_8u(s.data(), 4, dst.data(), INT32_MAX, INT32_MAX), ErrNegativeLength);  // no wrap
  EXPECT_EQ(wyqsRemove_8u(nullptr, -4, dst.data(), 0, 1), ErrNullPointer);
  Bytes buf = s;
  int32_t len = 4;
  EXPECT_EQ(wyqsRemove_8u_I(buf.data(), &len, 1, INT32_MAX), ErrNegativeLength);
  EXPECT_EQ(wyqsRemove_8u_I(nullptr, &len, 0, 1), ErrNullPointer);
  EXPECT_EQ(wyqsRemove_8u_I(buf.data(), nullptr, 0, 1), ErrNullPointer);
  // This call relies on the refused ones before it having left len at 4.
  ASSERT_EQ(wyqsRemove_8u_I(buf.data(), &len, 0, 4), StatusOk);
  EXPECT_EQ(len, 0);
  // A negative length is refused even when there is nothing to remove.
  len = -2;
  EXPECT_EQ(wyqsRemove_8u_I(buf.data(), &len, 0, 0), ErrNegativeLength);
}

TEST(Replace, EveryLengthInAndOutOfPlace) {
  GuardedArena arena(70000);
  for (int n : lengths()) {
    Bytes s(n);
    fillRandom(s.data(), n, n);
    // The values are now 0 to 4, so a byte to replace turns up about once in five.
    for (auto& b : s) b %= 5;  // many bytes to replace
    // The three pairs cover a new value that the source does not hold, a replacement by the same
    // value, and a new value that is already present, where the old 3s and the replaced 4s must
    // both end up as 3.
    for (auto [from, to] : {std::pair<int, int>{3, 200}, {0, 0}, {4, 3}}) {
      Bytes want = s;
      for (auto& b : want)
        if (b == from) b = static_cast<uint8_t>(to);
      for (Guard side : kGuardSides)
        for (size_t off : {0u, 1u, 31u}) {
          SentinelBuffer<Wyq8u> dst(n, off);
          ASSERT_EQ(wyqsReplaceC_8u(arena.place(s, side), dst.data(), n, from, to), StatusOk);
          ASSERT_TRUE(std::equal(want.begin(), want.end(), dst.data())) << n << " " << from;
          ASSERT_TRUE(dst.intact());
        }
      // The string is placed anew because the in-place call overwrites it, and the next pair has
      // to start from the original bytes.
      Wyq8u* p = arena.place(s, Guard::After);
      ASSERT_EQ(wyqsReplaceC_8u(p, p, n, from, to), StatusOk);  // dst == src
      ASSERT_TRUE(std::equal(want.begin(), want.end(), p)) << "in place " << n << " " << from;
    }
  }
  Wyq8u b[1] = {7};
  // The byte equals the value to replace, so a call that touched it despite length 0 would turn it
  // into 8.
  EXPECT_EQ(wyqsReplaceC_8u(b, b, 0, 7, 8), StatusOk);
  EXPECT_EQ(b[0], 7);
  // The length is negative in these calls as well; the null pointer comes first.
  EXPECT_EQ(wyqsReplaceC_8u(nullptr, b, -1, 7, 8), ErrNullPointer);
  EXPECT_EQ(wyqsReplaceC_8u(b, nullptr, -1, 7, 8), ErrNullPointer);
  EXPECT_EQ(wyqsReplaceC_8u(b, b, -1, 7, 8), ErrNegativeLength);
}

// Splits src into `slots` slots of `capacity` bytes each; returns the status, the pieces and the count.
struct SplitResult {
  StatusCode status;
  std::vector<std::string> pieces;
  // The count as the call left it: the number of pieces on success or a warning.
  int32_t count;
};
SplitResult split(const std::string& src, int slots, int capacity = 16) {
  // The spare byte behind each slot keeps 0xEE, so an overrun shows even when a piece fills its
  // whole capacity.
  std::vector<Bytes> bufs(slots, Bytes(capacity + 1, 0xEE));
  std::vector<Wyq8u*> dsts;
  for (auto& b : bufs) dsts.push_back(b.data());
  // An in-out array: the capacity of each slot goes in, and the length of its piece comes out. The
  // count below works likewise, with slots in and pieces out.
  std::vector<int32_t> lens(slots, capacity);
  int32_t count = slots;
  SplitResult r;
  r.status = wyqsSplitC_8u_D2L(reinterpret_cast<const Wyq8u*>(src.data()), static_cast<int32_t>(src.size()), ',',
                               dsts.data(), lens.data(), &count);
  r.count = count;
  for (int i = 0; i < count; ++i) {
    r.pieces.emplace_back(bufs[i].begin(), bufs[i].begin() + lens[i]);
    // The byte right behind a piece must be untouched, so no terminator is written either.
    EXPECT_EQ(bufs[i][lens[i]], 0xEE) << "slot " << i << " written past its piece";
  }
  // Slots that received no piece keep their capacity in lens.
  for (int i = count; i < slots; ++i) EXPECT_EQ(lens[i], capacity) << "unused slot " << i;
  return r;
}

TEST(Split, PiecesAndWarnings) {
  using V = std::vector<std::string>;
  // A separator ends a piece, so "a," is one piece and "," is one empty piece. That is also why
  // "a,b," fits in two slots without a warning. A piece too long for its slot is cut and its
  // remainder skipped, so the next piece is "x". When a piece is cut and source is also left over,
  // WarnSrcNotConsumed is the status returned.
  const struct {
    std::string src;
    int slots, capacity;
    StatusCode status;
    V pieces;
  } cases[] = {
      {"a,,b", 4, 16, StatusOk, {"a", "", "b"}},
      {"a,", 4, 16, StatusOk, {"a"}},
      {",", 4, 16, StatusOk, {""}},
      {"", 4, 16, StatusOk, {}},
      {"abc", 1, 16, StatusOk, {"abc"}},
      {"a,b,c", 2, 16, WarnSrcNotConsumed, {"a", "b"}},
      {"a,b,", 2, 16, StatusOk, {"a", "b"}},
      {"0123456789,x", 4, 4, WarnTruncated, {"0123", "x"}},
      {"0123456789,x", 1, 4, WarnSrcNotConsumed, {"0123"}},
      {"x,0123456789", 2, 4, WarnTruncated, {"x", "0123"}},
      {"0123456789,x,y", 2, 4, WarnSrcNotConsumed, {"0123", "x"}},
  };
  for (const auto& c : cases) {
    const SplitResult r = split(c.src, c.slots, c.capacity);
    EXPECT_EQ(r.status, c.status) << c.src;
    EXPECT_EQ(r.count, static_cast<int32_t>(c.pieces.size())) << c.src;
    EXPECT_EQ(r.pieces, c.pieces) << c.src;
  }
  // Long sources: pieces found by the vector search.
  std::string big;
  V want;
  for (int i = 0; i < 40; ++i) {
    // The lengths run through 0 to 36 in steps of 3 modulo 37 (i = 12 gives 36, i = 13 gives 2),
    // all below the capacity of 40. The last piece has its separator too, so 40 pieces are
    // expected in the 50 slots.
    want.push_back(std::string(i * 3 % 37, static_cast<char>('a' + i % 26)));
    big += want.back() + ",";
  }
  const SplitResult r = split(big, 50, 40);
  EXPECT_EQ(r.status, StatusOk);
  EXPECT_EQ(r.pieces, want);
}

TEST(Split, ArgumentChecks) {
  const Bytes s = text("a,b,c");
  Bytes b0(4), b1(4);
  // The null sits in the middle slot, so that one piece can be written before it is met.
  Wyq8u* dsts[] = {b0.data(), nullptr, b1.data()};
  int32_t lens[] = {4, 4, 4}, count = 3;
  EXPECT_EQ(wyqsSplitC_8u_D2L(nullptr, -1, ',', dsts, lens, &count), ErrNullPointer);
  EXPECT_EQ(wyqsSplitC_8u_D2L(s.data(), 5, ',', nullptr, lens, &count), ErrNullPointer);
  EXPECT_EQ(wyqsSplitC_8u_D2L(s.data(), 5, ',', dsts, nullptr, &count), ErrNullPointer);
  EXPECT_EQ(wyqsSplitC_8u_D2L(s.data(), 5, ',', dsts, lens, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsSplitC_8u_D2L(s.data(), -1, ',', dsts, lens, &count), ErrNegativeLength);
  // With no slots at all the call gives ErrSize instead of a warning.
  count = 0;
  EXPECT_EQ(wyqsSplitC_8u_D2L(s.data(), 5, ',', dsts, lens, &count), ErrSize);
  // A null slot is reported when it is reached; earlier pieces stay written and the count is kept.
  count = 3;
  EXPECT_EQ(wyqsSplitC_8u_D2L(s.data(), 5, ',', dsts, lens, &count), ErrNullPointer);
  EXPECT_EQ(count, 3);
  // The capacity of 4 has been replaced by the length of "a" although the call failed.
  EXPECT_EQ(lens[0], 1);
  EXPECT_EQ(b0[0], 'a');
  Wyq8u* ok[] = {b0.data(), b1.data(), b1.data()};
  // The first capacity is valid and the second negative; count is still 3 from the failed call
  // above.
  int32_t badLens[] = {4, -1, 4};
  EXPECT_EQ(wyqsSplitC_8u_D2L(s.data(), 5, ',', ok, badLens, &count), ErrNegativeLength);
}

TEST(Edit, BuildsAgree) {
  Bytes s(900);
  fillRandom(s.data(), s.size(), 4);
  // Values 0 to 8 make sure that the 3s replaced below are frequent.
  for (auto& b : s) b %= 9;
  for (int32_t n : {0, 9, 100, 900}) {
    // The output size is at least 1, even for the empty string.
    EXPECT_TRUE(buildsAgree("wyqstring", "wyqsReplaceC_8u", n ? n : 1, [&](decltype(&wyqsReplaceC_8u) f, Wyq8u* out) {
      return f(s.data(), out, n, 3, 77);
    }));
    // The insertion is nine bytes of s itself, placed in the middle; at n = 0 the output is those
    // nine bytes alone.
    EXPECT_TRUE(buildsAgree("wyqstring", "wyqsInsert_8u", n + 9, [&](decltype(&wyqsInsert_8u) f, Wyq8u* out) {
      return f(s.data(), n, s.data() + 1, 9, out, n / 2);
    }));
  }
}

}  // namespace
