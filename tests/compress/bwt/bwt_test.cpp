// The forward transform against a plain rotation sort (every strategy, random and degenerate blocks up to
// 4 KiB, work buffers of exactly the reported size against a guard page), the inverse undoing it, the
// fused block decoder against the stage-by-stage inverse, the documented examples, the size queries and
// the argument rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqcompress.h"

using namespace wyq::test;

namespace {

using Bytes = std::vector<uint8_t>;

// The last column of the sorted rotations and the row of rotation 0, by comparing whole rotations.
void rotationSort(const Bytes& t, Bytes* last, int32_t* index) {
  const size_t n = t.size();
  std::vector<int32_t> rot(n);
  std::iota(rot.begin(), rot.end(), 0);
  Bytes twice(t);
  twice.insert(twice.end(), t.begin(), t.end());
  // In the doubled block the rotation starting at a is simply the n bytes from twice[a], so memcmp
  // needs no wrap-around. The stable sort keeps identical rotations in order of their start, which
  // puts rotation 0 first in its group.
  std::stable_sort(rot.begin(), rot.end(),
                   [&](int32_t a, int32_t b) { return std::memcmp(&twice[a], &twice[b], n) < 0; });
  last->resize(n);
  // The last byte of a rotation is the one just before its start; adding n keeps the index from
  // going below zero for rotation 0. For "banana" this gives "nnbaaa" with rotation 0 in row 3.
  for (size_t k = 0; k < n; ++k) {
    (*last)[k] = t[(rot[k] + n - 1) % n];
    if (rot[k] == 0) *index = static_cast<int32_t>(k);
  }
}

// Whether rotation 0 of t is one of a set of identical rotations (a periodic block).
bool periodic(const Bytes& t) {
  const size_t n = t.size();
  // A shift p that divides n and maps the block onto itself makes rotation p equal to rotation 0,
  // as with p = 2 in "abab". The row of rotation 0 is then not unique. A single byte is not
  // periodic, as the loop does not run.
  for (size_t p = 1; p < n; ++p)
    if (n % p == 0 && std::equal(t.begin() + p, t.end(), t.begin())) return true;
  return false;
}

struct Fwd {
  StatusCode status;
  Bytes dst;
  int32_t index;
};

// One call with a work buffer of exactly the reported size ending at a guard page.
Fwd forward(const Bytes& src, int strategy) {
  // A negative strategy is this helper's own sign for the plain entry points. Any other value is
  // passed on to the SelectSort pair, and the buffer size is asked from the matching query.
  const int32_t n = static_cast<int32_t>(src.size());
  int32_t size = 0;
  EXPECT_EQ(strategy < 0 ? wyqsBWTFwdGetSize_8u(n, &size) : wyqsBWTFwdGetBufSize_SelectSort_8u(n, &size, strategy),
            StatusOk);
  GuardedBuffer<Wyq8u> work(size, Guard::After);
  // The input also ends at a guard page, so reading one byte past the block faults just as
  // overrunning the work buffer does.
  GuardedBuffer<Wyq8u> in(n, Guard::After);
  std::memcpy(in.data(), src.data(), n);
  SentinelBuffer<Wyq8u> out(n, 3);
  Fwd f{};
  // A successful call gives an index from 0 to n - 1, so a -7 that survives shows that the index
  // was not written.
  f.index = -7;
  f.status = strategy < 0 ? wyqsBWTFwd_8u(in.data(), out.data(), n, &f.index, work.data())
                          : wyqsBWTFwd_SelectSort_8u(in.data(), out.data(), n, &f.index, work.data(), strategy);
  EXPECT_TRUE(out.intact());
  // The output is copied whatever the status, so callers have to look at status before they use
  // dst.
  f.dst.assign(out.data(), out.data() + n);
  return f;
}

Bytes inverse(const Bytes& last, int32_t index) {
  const int32_t n = static_cast<int32_t>(last.size());
  int32_t size = 0;
  EXPECT_EQ(wyqsBWTInvGetSize_8u(n, &size), StatusOk);
  GuardedBuffer<Wyq8u> work(size, Guard::After);
  SentinelBuffer<Wyq8u> out(n);
  EXPECT_EQ(wyqsBWTInv_8u(last.data(), out.data(), n, index, work.data()), StatusOk);
  EXPECT_TRUE(out.intact());
  return Bytes(out.data(), out.data() + n);
}

Bytes fromString(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Blocks of the shapes that stress the sorts: random over small and full alphabets, runs, short periods
// with a break, text-like words.
std::vector<Bytes> blocks() {
  std::vector<Bytes> b;
  Rng rng(42);
  // 99, 100 and 101 lie around the length where the short-block method gives way to the two-stage
  // sort.
  for (size_t n : {1, 2, 3, 5, 11, 12, 13, 63, 99, 100, 101, 257, 1000, 4096}) {
    for (int alpha : {2, 3, 4, 26, 256}) {
      Bytes v(n);
      // The remainder applies to the random number alone. The sum can pass 255 and wraps in the
      // cast, so alpha 256 covers the whole byte range.
      for (auto& x : v) x = static_cast<uint8_t>('a' + rng.below(alpha) % 256);
      b.push_back(v);
    }
    Bytes runs;
    while (runs.size() < n) runs.insert(runs.end(), 1 + rng.below(40), static_cast<uint8_t>(rng.below(3)));
    runs.resize(n);
    b.push_back(runs);
    Bytes copies;  // stretches of what came before again: long shared prefixes all over the block
    while (copies.size() < n) {
      if (copies.size() > 8 && rng.below(2)) {
        const size_t from = rng.below(copies.size()), len = 1 + rng.below(300);
        // The source index stays below the size because the vector grows by one byte per step. A
        // stretch longer than what follows from therefore repeats itself, which produces runs and
        // short periods as well as distant copies.
        for (size_t k = 0; k < len; ++k) copies.push_back(copies[from + k]);
      } else {
        copies.push_back(static_cast<uint8_t>('a' + rng.below(4)));
      }
    }
    copies.resize(n);
    b.push_back(copies);
    for (size_t period : {1, 2, 3, 7, 64}) {
      Bytes p(n);
      // The text has 11 letters, so a period of 64 runs through it five times and then takes 9
      // more before it starts again.
      for (size_t i = 0; i < n; ++i) p[i] = static_cast<uint8_t>("abcabdaxyzq"[i % period % 11]);
      b.push_back(p);                    // periodic when period divides n
      if (n > 1) {
        p[n / 2] ^= 1;                   // one break
        b.push_back(p);
      }
    }
  }
  return b;
}

TEST(BwtForward, MatchesRotationSortEveryStrategy) {
  for (const Bytes& t : blocks()) {
    Bytes want;
    int32_t wantIndex = 0;
    rotationSort(t, &want, &wantIndex);
    for (int strategy : {-1, 0, 1, 2, 3}) {
      const Fwd f = forward(t, strategy);
      SCOPED_TRACE(::testing::Message() << "n " << t.size() << " strategy " << strategy);
      // BwtSortIT works within a budget, so giving up on a repetitive block is an accepted result;
      // for the other strategies the same status fails on the next line.
      if (f.status == WarnWorkLimit && strategy == BwtSortIT) continue;
      ASSERT_EQ(f.status, StatusOk);
      ASSERT_EQ(f.dst, want);
      // In a periodic block several rows hold the same rotation, and a strategy may name any of
      // them. For those blocks the range checks and the round trip below decide whether the index
      // is usable.
      if (!periodic(t)) EXPECT_EQ(f.index, wantIndex);
      ASSERT_GE(f.index, 0);
      ASSERT_LT(f.index, static_cast<int32_t>(t.size()));
      EXPECT_EQ(inverse(f.dst, f.index), t);
    }
  }
}

TEST(BwtForward, DocumentedExamples) {
  const Fwd banana = forward(fromString("banana"), -1);
  EXPECT_EQ(banana.dst, fromString("nnbaaa"));
  EXPECT_EQ(banana.index, 3);
  EXPECT_EQ(inverse(fromString("nnbaaa"), 3), fromString("banana"));

  // All rotations are identical here, yet index 0 is required from each strategy, which is
  // stricter than the rule for periodic blocks in the test above.
  for (size_t n : {size_t{1}, size_t{1000}})
    for (int strategy : {-1, 0, 1, 2, 3}) {
      const Bytes same(n, 'q');
      const Fwd f = forward(same, strategy);
      EXPECT_EQ(f.status, StatusOk);
      EXPECT_EQ(f.dst, same);
      EXPECT_EQ(f.index, 0);
    }
  // 99 and 100 bytes of a b repeated and a closing c: the short-block method, then the two-stage sort.
  for (size_t n : {size_t{99}, size_t{100}}) {
    Bytes t(n);
    for (size_t i = 0; i + 1 < n; ++i) t[i] = "ab"[i % 2];
    t[n - 1] = 'c';
    Bytes want;
    int32_t wi = 0;
    rotationSort(t, &want, &wi);
    // Unlike in the sweep, the budgeted sort has to finish here. The single c makes all rotations
    // different, so the index can be compared directly.
    const Fwd f = forward(t, BwtSortIT);
    EXPECT_EQ(f.status, StatusOk);
    EXPECT_EQ(f.dst, want);
    EXPECT_EQ(f.index, wi);
  }
}

TEST(BwtForward, BudgetRunsOutOnRepetitiveBlock) {
  Bytes t(200000);
  // Rotations that start 7 bytes apart agree until one of them reaches the closing z, so
  // comparisons run through very long shared prefixes.
  for (size_t i = 0; i < t.size(); ++i) t[i] = "abcdefg"[i % 7];
  t.back() = 'z';
  int32_t size = 0;
  ASSERT_EQ(wyqsBWTFwdGetBufSize_SelectSort_8u(200000, &size, BwtSortIT), StatusOk);
  std::vector<Wyq8u> work(size);
  Bytes dst(t.size(), 0x5A);
  int32_t index = -3;
  // When the budget runs out, neither the output nor the index may have been touched, which the
  // fill of 0x5A and the -3 show.
  EXPECT_EQ(wyqsBWTFwd_SelectSort_8u(t.data(), dst.data(), 200000, &index, work.data(), BwtSortIT), WarnWorkLimit);
  EXPECT_EQ(dst, Bytes(t.size(), 0x5A));
  EXPECT_EQ(index, -3);
  // The block is too long for comparing whole rotations, so the three remaining strategies are
  // checked against one another and then by the round trip.
  const Fwd one = forward(t, BwtSortITUnlimited), two = forward(t, BwtSortDoubling), three = forward(t, BwtSortAuto);
  EXPECT_EQ(one.status, StatusOk);
  EXPECT_EQ(one.dst, two.dst);
  EXPECT_EQ(one.dst, three.dst);
  EXPECT_EQ(one.index, two.index);
  EXPECT_EQ(one.index, three.index);
  EXPECT_EQ(inverse(one.dst, one.index), t);
}

TEST(BwtForward, SizeQueriesAndArguments) {
  int32_t size = 0;
  struct Row {
    int strategy;  // -1: wyqsBWTFwdGetSize_8u
    int32_t n, want;
  };
  // Strategy 2 reports 18 * n + 80 bytes in both rows: 98 for n = 1 and 1800080 for n = 100000.
  // The plain query gives that same size for the long block but a much larger one for a single
  // byte.
  for (const Row& r : {Row{-1, 1, 524490}, Row{0, 1, 524490}, Row{1, 1, 524490}, Row{3, 1, 524490}, Row{2, 1, 98},
                       Row{2, 100000, 1800080}, Row{-1, 100000, 1800080}}) {
    EXPECT_EQ(r.strategy < 0 ? wyqsBWTFwdGetSize_8u(r.n, &size) : wyqsBWTFwdGetBufSize_SelectSort_8u(r.n, &size, r.strategy),
              StatusOk);
    EXPECT_EQ(size, r.want) << r.strategy << " " << r.n;
  }
  EXPECT_EQ(wyqsBWTFwdGetSize_8u(1, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsBWTFwdGetSize_8u(0, &size), ErrSize);
  EXPECT_EQ(wyqsBWTFwdGetSize_8u(INT32_MAX, &size), ErrSizeOverflow);
  EXPECT_EQ(wyqsBWTFwdGetBufSize_SelectSort_8u(INT32_MAX, &size, 0), ErrSizeOverflow);
  // 18 * 200000000 is 3.6 billion, more than an int32_t can hold, although the length itself still
  // fits.
  EXPECT_EQ(wyqsBWTFwdGetBufSize_SelectSort_8u(200000000, &size, 2), ErrSizeOverflow);
  EXPECT_EQ(wyqsBWTInvGetSize_8u(INT32_MAX, &size), ErrSizeOverflow);
  // A rejected strategy must leave the size alone, so 77 has to survive both calls.
  size = 77;
  for (int bad : {-1, 4}) {
    EXPECT_EQ(wyqsBWTFwdGetBufSize_SelectSort_8u(10, &size, bad), ErrBadArgument);
    EXPECT_EQ(size, 77);
  }
  Bytes src(200, 'x'), dst(200, 0);
  src[5] = 'y';
  std::vector<Wyq8u> work(2000000);
  int32_t index = -5;
  for (int bad : {-1, 4})
    for (int32_t n : {50, 200}) {
      EXPECT_EQ(wyqsBWTFwd_SelectSort_8u(src.data(), dst.data(), n, &index, work.data(), bad), ErrBadArgument);
      EXPECT_EQ(index, -5);
    }
  EXPECT_EQ(wyqsBWTFwd_8u(nullptr, dst.data(), 10, &index, work.data()), ErrNullPointer);
  EXPECT_EQ(wyqsBWTFwd_8u(src.data(), dst.data(), 10, nullptr, work.data()), ErrNullPointer);
  // Two rules are broken at once to fix their order: a null pointer is reported before a bad size.
  // The last call of this group does the same for a bad size and a bad strategy, where the size
  // comes first.
  EXPECT_EQ(wyqsBWTFwd_8u(src.data(), dst.data(), 0, &index, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsBWTFwd_8u(src.data(), dst.data(), 0, &index, work.data()), ErrSize);
  EXPECT_EQ(wyqsBWTFwd_SelectSort_8u(src.data(), dst.data(), -1, &index, work.data(), 9), ErrSize);

  EXPECT_EQ(wyqsBWTInvGetSize_8u(10, &size), StatusOk);
  EXPECT_EQ(size, 1064);
  EXPECT_EQ(wyqsBWTInv_8u(src.data(), dst.data(), 1, 0, work.data()), StatusOk);
  EXPECT_EQ(dst[0], 'x');
  // Valid indices for 6 bytes are 0 to 5, so 6 is the first one past the end.
  EXPECT_EQ(wyqsBWTInv_8u(src.data(), dst.data(), 6, 6, work.data()), ErrSize);
  EXPECT_EQ(wyqsBWTInv_8u(src.data(), dst.data(), 6, -1, work.data()), ErrSize);
  EXPECT_EQ(wyqsBWTInv_8u(src.data(), nullptr, 6, 0, work.data()), ErrNullPointer);
}

// The symbols the encoder stages give for a block: dictionary reduction, move-to-front and zero runs.
std::vector<uint16_t> blockSymbols(const Bytes& last, const uint8_t* inUse, int32_t* dict) {
  // Works on a copy, because the reduction and the move-to-front step both write in place.
  Bytes m = last;
  EXPECT_EQ(wyqsReduceDictionary_8u_I(inUse, m.data(), static_cast<int32_t>(m.size()), dict), StatusOk);
  MtfState s;
  wyqsMTFInit_8u(&s);
  wyqsMTFFwd_8u(m.data(), m.data(), static_cast<int32_t>(m.size()), &s);
  std::vector<uint16_t> sym(m.size() + 1);
  // n goes in as the capacity of sym and comes back as the number of symbols written, which the
  // resize below relies on.
  int32_t freq[258] = {}, n = static_cast<int32_t>(sym.size()), left = static_cast<int32_t>(m.size());
  const uint8_t* p = m.data();
  EXPECT_EQ(wyqsEncodeZ1Z2_BZ2_8u16u(&p, &left, sym.data(), &n, freq), StatusOk);
  sym.resize(n);
  return sym;
}

TEST(BwtBlockDecoder, UndoesTheEncoderStages) {
  for (const Bytes& t : blocks()) {
    const Fwd f = forward(t, -1);
    // Marks the byte values that occur in the block. The same table goes to the reduction and to
    // the decoder, which needs it to map the reduced values back to bytes.
    uint8_t inUse[256] = {};
    for (uint8_t b : t) inUse[b] = 1;
    int32_t dict = 0;
    const std::vector<uint16_t> sym = blockSymbols(f.dst, inUse, &dict);
    const int32_t cap = static_cast<int32_t>(t.size());
    int32_t size = 0;
    ASSERT_EQ(wyqsDecodeBlockGetSize_BZ2_8u(cap, &size), StatusOk);
    GuardedBuffer<Wyq8u> work(size, Guard::After);
    GuardedBuffer<Wyq16u> in(sym.size(), Guard::After);
    std::copy(sym.begin(), sym.end(), in.data());
    SentinelBuffer<Wyq8u> out(cap);
    // len is the output capacity on entry and the decoded length on return, so it has to be set
    // again before each call.
    int32_t len = cap;
    ASSERT_EQ(wyqsDecodeBlock_BZ2_16u8u(in.data(), static_cast<int32_t>(sym.size()), out.data(), &len, f.index, dict,
                                        inUse, work.data()),
              StatusOk);
    EXPECT_EQ(len, cap);
    EXPECT_TRUE(out.intact());
    EXPECT_EQ(Bytes(out.data(), out.data() + cap), t);
    // One entry less of capacity: the block no longer fits.
    if (cap > 1) {
      // An index equal to the capacity would be refused as a bad argument with ErrSize before
      // decoding starts. Replacing it with 0 lets the call get as far as the overflow that gives
      // ErrDerivedSize.
      len = cap - 1;
      EXPECT_EQ(wyqsDecodeBlock_BZ2_16u8u(in.data(), static_cast<int32_t>(sym.size()), out.data(), &len,
                                          f.index < cap - 1 ? f.index : 0, dict, inUse, work.data()),
                ErrDerivedSize);
    }
  }
}

TEST(BwtBlockDecoder, DocumentedCasesAndMalformedBlocks) {
  uint8_t inUse[256] = {};
  inUse['a'] = 1;
  std::vector<Wyq8u> work(4 * 1000);
  Bytes dst(1000, 0);
  int32_t len = 0;
  // Symbols 0 and 1 are the digits of a run length: at position k, 0 adds 2^k and 1 adds 2 * 2^k.
  // A single 1 is therefore a run of two entries, and both rows are a valid primary index.
  const Wyq16u runB[] = {1};
  for (int32_t index : {0, 1}) {
    len = 1000;
    EXPECT_EQ(wyqsDecodeBlock_BZ2_16u8u(runB, 1, dst.data(), &len, index, 1, inUse, work.data()), StatusOk);
    EXPECT_EQ(len, 2);
    EXPECT_EQ(dst[0], 'a');
    EXPECT_EQ(dst[1], 'a');
  }
  // A run that fills the capacity exactly, and one entry more.
  const Wyq16u run3[] = {0, 0};  // 1 + 2
  len = 3;
  EXPECT_EQ(wyqsDecodeBlock_BZ2_16u8u(run3, 2, dst.data(), &len, 0, 1, inUse, work.data()), StatusOk);
  EXPECT_EQ(len, 3);
  len = 2;
  EXPECT_EQ(wyqsDecodeBlock_BZ2_16u8u(run3, 2, dst.data(), &len, 0, 1, inUse, work.data()), ErrDerivedSize);
  // Forty RUNB symbols: 2^41 - 2 entries, never a wrapped small count.
  std::vector<Wyq16u> forty(40, 1);
  len = 1000;
  EXPECT_EQ(wyqsDecodeBlock_BZ2_16u8u(forty.data(), 40, dst.data(), &len, 0, 1, inUse, work.data()), ErrDerivedSize);
  // Three values in use, dictionary size 4; an index past the dictionary; a primary index past the block.
  inUse['b'] = inUse['c'] = 1;
  len = 1000;
  EXPECT_EQ(wyqsDecodeBlock_BZ2_16u8u(runB, 1, dst.data(), &len, 0, 4, inUse, work.data()), ErrDerivedSize);
  // With three values in use, positions 1 and 2 of the move-to-front list are symbols 2 and 3, so
  // 4 is the first symbol past them.
  const Wyq16u past[] = {4};
  len = 1000;
  EXPECT_EQ(wyqsDecodeBlock_BZ2_16u8u(past, 1, dst.data(), &len, 0, 3, inUse, work.data()), ErrDerivedSize);
  len = 1000;
  // Index 2 is below the capacity of 1000 and passes the argument check. The block turns out to
  // have two entries, so the error appears after the run has been decoded.
  EXPECT_EQ(wyqsDecodeBlock_BZ2_16u8u(runB, 1, dst.data(), &len, 2, 3, inUse, work.data()), ErrDerivedSize);
  // Argument rules in order.
  len = 1000;
  EXPECT_EQ(wyqsDecodeBlock_BZ2_16u8u(runB, 1, dst.data(), &len, 0, 3, nullptr, work.data()), ErrNullPointer);
  EXPECT_EQ(wyqsDecodeBlock_BZ2_16u8u(runB, 0, dst.data(), &len, 0, 3, inUse, work.data()), ErrSize);
  // The index is checked against the capacity in len, so 1000 is the first value refused.
  EXPECT_EQ(wyqsDecodeBlock_BZ2_16u8u(runB, 1, dst.data(), &len, 1000, 3, inUse, work.data()), ErrSize);
  EXPECT_EQ(wyqsDecodeBlock_BZ2_16u8u(runB, 1, dst.data(), &len, -1, 3, inUse, work.data()), ErrSize);
  EXPECT_EQ(wyqsDecodeBlock_BZ2_16u8u(runB, 1, dst.data(), &len, 0, -1, inUse, work.data()), ErrSize);
  EXPECT_EQ(wyqsDecodeBlock_BZ2_16u8u(runB, 1, dst.data(), &len, 0, 257, inUse, work.data()), ErrSize);
  // 2^24 is one more than the largest capacity accepted; the size query below has the same limit
  // and asks for 4 bytes per entry.
  len = 1 << 24;
  EXPECT_EQ(wyqsDecodeBlock_BZ2_16u8u(runB, 1, dst.data(), &len, 0, 3, inUse, work.data()), ErrSize);
  int32_t size = 0;
  EXPECT_EQ(wyqsDecodeBlockGetSize_BZ2_8u(16777215, &size), StatusOk);
  EXPECT_EQ(size, 67108860);
  EXPECT_EQ(wyqsDecodeBlockGetSize_BZ2_8u(16777216, &size), ErrSize);
  EXPECT_EQ(wyqsDecodeBlockGetSize_BZ2_8u(-1, &size), ErrSize);
}

TEST(BwtCrossBuild, ForwardAndInverseAgree) {
  Bytes t(5000);
  Rng rng(7);
  for (auto& x : t) x = static_cast<uint8_t>(rng.below(5));
  // One buffer serves all strategies and the inverse: 700000 bytes, against 18 * 5000 + 80 = 90080
  // for strategy 2.
  std::vector<Wyq8u> work(20 * t.size() + 600000);
  for (int strategy : {0, 1, 2, 3})
    EXPECT_TRUE(buildsAgree("wyqcompress", "wyqsBWTFwd_SelectSort_8u", t.size(),
                            [&](decltype(&wyqsBWTFwd_SelectSort_8u) fn, Wyq8u* out) {
                              int32_t index = 0;
                              const StatusCode st = fn(t.data(), out, 5000, &index, work.data(), strategy);
                              // Packs the status and the index into one number. The index is below
                              // 5000, so the factor of 100000 keeps the two apart.
                              return st * 100000 + index;
                            }));
  // The inverse gets the random block itself and not a real last column, so the builds are
  // compared on arbitrary input; 17 is just an index inside the block.
  EXPECT_TRUE(buildsAgree("wyqcompress", "wyqsBWTInv_8u", t.size(), [&](decltype(&wyqsBWTInv_8u) fn, Wyq8u* out) {
    return fn(t.data(), out, 5000, 17, work.data());
  }));
}

}  // namespace
