// Trimming through every string build: the documented examples, set lengths on both sides of every
// membership method against a plain test, the in-place forms against the out-of-place ones, strings against
// no-access pages, argument checks, agreement of the builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "string/guarded.h"
#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqstring.h"

using namespace wyq::test;

namespace {

using Bytes = std::vector<uint8_t>;
using SetTrim = StatusCode (*)(const Wyq8u*, int32_t, const Wyq8u*, int32_t, Wyq8u*, int32_t*);

// Ties each call to the ends it trims, so plainTrim can compute the expected bytes for all three
// forms from the two flags; the name only labels failure messages.
struct SetForm {
  SetTrim fn;
  bool start, end;
  const char* name;
};
// The order matters: DocumentedExamples pairs entry k with want[k], so a moved or inserted form
// needs its expected result moved too.
const SetForm kSetForms[] = {{wyqsTrimCAny_8u, true, true, "both"},
                             {wyqsTrimStartCAny_8u, true, false, "start"},
                             {wyqsTrimEndCAny_8u, false, true, "end"}};

// Narrows the half-open range [f, l) from the ends that are asked for and copies what is left.
// With s = 09 20 41 09 and the set 20 09, f stops at 2 and l at 3, which leaves 41.
Bytes plainTrim(const Bytes& s, const Bytes& set, bool start, bool end) {
  auto in = [&](uint8_t b) { return std::find(set.begin(), set.end(), b) != set.end(); };
  size_t f = 0, l = s.size();
  if (start)
    while (f < l && in(s[f])) ++f;
  // Bounded by f rather than 0: a string of nothing but set bytes has f == l by now, and going
  // lower would hand the constructor a reversed range.
  if (end)
    while (l > f && in(s[l - 1])) --l;
  return Bytes(s.begin() + f, s.begin() + l);
}

// Calls a set form with a sentinel destination of srcLen bytes; the kept bytes must match and nothing
// outside them may change (an empty result leaves the destination untouched).
void expectSetTrim(const SetForm& f, const Wyq8u* src, const Bytes& s, const Wyq8u* set, const Bytes& setBytes,
                   const char* what) {
  const Bytes want = plainTrim(s, setBytes, f.start, f.end);
  // One byte more than the source, so that the loop below has a byte to check even when nothing is
  // trimmed, and the buffer is not empty for an empty source.
  SentinelBuffer<Wyq8u> dst(s.size() + 1);
  std::memset(dst.data(), 0xA5, s.size() + 1);
  int32_t len = -7;
  // A failed ASSERT returns from this helper only; the calling test goes on with its next case.
  ASSERT_EQ(f.fn(src, static_cast<int32_t>(s.size()), set, static_cast<int32_t>(setBytes.size()), dst.data(), &len),
            StatusOk)
      << f.name << " " << what;
  ASSERT_EQ(len, static_cast<int32_t>(want.size())) << f.name << " " << what << " n " << s.size();
  ASSERT_TRUE(std::equal(want.begin(), want.end(), dst.data())) << f.name << " " << what;
  for (size_t i = want.size(); i <= s.size(); ++i) ASSERT_EQ(dst[i], 0xA5) << f.name << " " << what;
  ASSERT_TRUE(dst.intact());
}

TEST(Trim, DocumentedExamples) {
  {
    const Bytes s = {0x20, 0x20, 0x41, 0x20, 0x42, 0x20};
    Bytes dst(6, 0);
    int32_t len = 0;
    ASSERT_EQ(wyqsTrimC_8u(s.data(), 6, 0x20, dst.data(), &len), StatusOk);
    EXPECT_EQ(len, 3);
    EXPECT_EQ(Bytes(dst.begin(), dst.begin() + 3), (Bytes{0x41, 0x20, 0x42}));
  }
  const Bytes set = {0x20, 0x09}, s = {0x09, 0x20, 0x41, 0x09};
  // Same order as kSetForms: both ends lose their set bytes, then only the leading 09 20 goes,
  // then only the final 09.
  const Bytes want[] = {{0x41}, {0x41, 0x09}, {0x09, 0x20, 0x41}};
  for (int k = 0; k < 3; ++k) {
    Bytes dst(4, 0);
    int32_t len = 0;
    ASSERT_EQ(kSetForms[k].fn(s.data(), 4, set.data(), 2, dst.data(), &len), StatusOk);
    EXPECT_EQ(Bytes(dst.begin(), dst.begin() + len), want[k]) << kSetForms[k].name;
  }
}

TEST(Trim, EverythingTrimmedOrNothing) {
  const Bytes only(40, ' '), set = {' '}, empty;
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
  for (const SetForm& f : kSetForms) {
    expectSetTrim(f, only.data(), only, set.data(), set, "only set bytes");
    Bytes anything(77);
    fillRandom(anything.data(), anything.size(), 3);
    // Every byte value is a member here, so the expected result is empty whatever the random
    // source holds.
    expectSetTrim(f, anything.data(), anything, all.data(), all, "all 256 values");
    expectSetTrim(f, anything.data(), anything, set.data(), empty, "set of length 0");  // a valid pointer
    // The source pointer is set.data() because data() of an empty vector may be null, which the
    // functions reject even for length 0.
    expectSetTrim(f, set.data(), empty, set.data(), set, "empty source");
  }
  Bytes dst(40, 0xA5);
  int32_t len = -1;
  ASSERT_EQ(wyqsTrimC_8u(only.data(), 40, ' ', dst.data(), &len), StatusOk);
  EXPECT_EQ(len, 0);
  EXPECT_EQ(dst, Bytes(40, 0xA5));
  Bytes inPlace = only;
  // The in-place form takes the source length from this cell and writes the new length back to it.
  len = 40;
  ASSERT_EQ(wyqsTrimC_8u_I(inPlace.data(), &len, ' '), StatusOk);
  EXPECT_EQ(len, 0);
  EXPECT_EQ(inPlace, only);
}

// Sources with runs of set bytes at both ends (some repeated in the set), set lengths around every
// method switch, every string against a guard page.
TEST(Trim, SetLengthsAgainstPlainMembership) {
  GuardedArena srcArena(300), setArena(300);
  for (size_t k : {1u, 2u, 3u, 8u, 9u, 16u, 17u, 56u, 57u, 131u, 132u, 256u})
    for (size_t n = 0; n <= 300; n += (n < 70 ? 1 : 19)) {
      Rng rng(k * 1000 + n);
      Bytes set(k);
      // Sets below 100 bytes are drawn from 0 to 127, so source bytes from 128 up are certain
      // non-members; longer sets use the full range. Draws may repeat, so k is the set's length
      // and not its number of distinct values.
      for (auto& b : set) b = static_cast<uint8_t>(rng.below(k < 100 ? 128 : 256));
      Bytes s(n);
      for (size_t i = 0; i < n; ++i) {
        // The first third and the last quarter are mostly set bytes: for n = 40 those are indexes
        // 0 to 12 and 30 to 39. About one byte in eight there is drawn freely, so the runs end at
        // varying places.
        const bool edge = i < n / 3 || i >= n - n / 4;
        s[i] = edge && rng.below(8) ? set[rng.below(k)] : static_cast<uint8_t>(rng.below(256));
      }
      for (Guard side : kGuardSides)
        for (const SetForm& f : kSetForms)
          expectSetTrim(f, srcArena.place(s, side), s, setArena.place(set, side), set, sideName(side));
    }
}

TEST(Trim, OneValueInPlaceAgreesWithOutOfPlace) {
  for (int core = 0; core <= 40; ++core)
    for (int lead = 0; lead <= 20; lead += (core > 10 ? 5 : 1))
      for (int trail = 0; trail <= 20; trail += (core > 10 ? 3 : 1))
        for (size_t off = 0; off < 4; ++off) {
          const uint8_t odd = 0x30;
          Bytes s(lead, odd);
          s.reserve(64);  // storage even for an empty string
          // The trimmed value also sits inside the core, where it must survive. A core of 2 is 'a'
          // then 0x30, whose second byte joins the trailing run, so the expected length comes from
          // plainTrim and not from core.
          for (int i = 0; i < core; ++i) s.push_back(static_cast<uint8_t>(i % 3 == 1 ? odd : 'a' + i % 26));
          s.insert(s.end(), trail, odd);
          const Bytes want = plainTrim(s, {odd}, true, true);
          const int32_t n = static_cast<int32_t>(s.size());
          SentinelBuffer<Wyq8u> a(s.size() + 1, off), b(s.size() + 1, off), c(s.size() + 1, off);
          std::memcpy(a.data(), s.data(), s.size());
          std::memcpy(b.data(), s.data(), s.size());
          // Only lenB is an input as well, so it must start at n; the other two are pure outputs.
          int32_t lenA = 0, lenB = n, lenC = 0;
          ASSERT_EQ(wyqsTrimC_8u(a.data(), n, odd, a.data(), &lenA), StatusOk);  // dst == src
          ASSERT_EQ(wyqsTrimC_8u_I(b.data(), &lenB, odd), StatusOk);
          ASSERT_EQ(wyqsTrimC_8u(s.data(), n, odd, c.data(), &lenC), StatusOk);
          ASSERT_EQ(lenA, static_cast<int32_t>(want.size()));
          ASSERT_EQ(lenB, lenA);
          ASSERT_EQ(lenC, lenA);
          // Compares all the source's bytes, not just the kept ones: both in-place routes must
          // also leave the same bytes behind the result.
          ASSERT_EQ(std::memcmp(a.data(), b.data(), s.size()), 0) << core << " " << lead << " " << trail;
          ASSERT_TRUE(std::equal(want.begin(), want.end(), c.data()));
          ASSERT_TRUE(std::equal(want.begin(), want.end(), a.data()));
          ASSERT_TRUE(a.intact() && b.intact() && c.intact());
        }
}

TEST(Trim, ArgumentChecksInOrder) {
  Wyq8u s[4] = {1, 2, 3, 4}, d[4] = {9, 9, 9, 9};
  int32_t len = 55;
  EXPECT_EQ(wyqsTrimC_8u(nullptr, -1, 1, d, &len), ErrNullPointer);
  EXPECT_EQ(wyqsTrimC_8u(s, -1, 1, nullptr, &len), ErrNullPointer);
  EXPECT_EQ(wyqsTrimC_8u(s, -1, 1, d, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsTrimC_8u(s, -1, 1, d, &len), ErrNegativeLength);
  // The same check with source and destination equal, so the in-place route has to reject the
  // length too.
  EXPECT_EQ(wyqsTrimC_8u(s, -1, 1, s, &len), ErrNegativeLength);
  EXPECT_EQ(len, 55);
  EXPECT_EQ(wyqsTrimC_8u_I(nullptr, &len, 1), ErrNullPointer);
  EXPECT_EQ(wyqsTrimC_8u_I(s, nullptr, 1), ErrNullPointer);
  len = -3;
  EXPECT_EQ(wyqsTrimC_8u_I(s, &len, 1), ErrNegativeLength);  // read from the cell
  EXPECT_EQ(len, -3);
  for (const SetForm& f : kSetForms) {
    // The cell still holds -3 or an earlier form's value; 55 marks it afresh so that any write on
    // failure shows.
    len = 55;
    EXPECT_EQ(f.fn(nullptr, -1, s, 1, d, &len), ErrNullPointer);
    EXPECT_EQ(f.fn(s, -1, s, 1, nullptr, &len), ErrNullPointer);
    EXPECT_EQ(f.fn(s, 4, nullptr, 0, d, &len), ErrNullPointer);  // even with a set length of 0
    EXPECT_EQ(f.fn(s, -1, s, 1, d, nullptr), ErrNullPointer);
    EXPECT_EQ(f.fn(s, -1, s, 1, d, &len), ErrNegativeLength);
    EXPECT_EQ(f.fn(s, 4, s, -1, d, &len), ErrNegativeLength);
    EXPECT_EQ(len, 55);
  }
  EXPECT_EQ(d[0], 9);
}

TEST(Trim, BuildsAgree) {
  // 100 spaces, 500 letters cycling through a to g, 100 spaces. The lengths below cover an empty
  // source, spaces only, a single kept byte (s[100] is 'c') and both runs.
  Bytes s(700, ' ');
  for (size_t i = 100; i < 600; ++i) s[i] = static_cast<uint8_t>('a' + i % 7);
  // 'a' and 'g' occur only within the letters, which begin with 'c' and end with 'e', so they have
  // to be kept although they are members.
  const Bytes set = {' ', 'a', 'g'};
  for (int32_t n : {0, 5, 101, 700}) {
    EXPECT_TRUE(buildsAgree("wyqstring", "wyqsTrimCAny_8u", 701, [&](decltype(&wyqsTrimCAny_8u) f, Wyq8u* out) {
      int32_t len = 0;
      const StatusCode st = f(s.data(), n, set.data(), 3, out, &len);
      // A result takes at most cells 0 to 699, so the last one is free to carry the length along
      // with the bytes. It keeps the low eight bits only: 500 is stored as 244.
      out[700] = static_cast<Wyq8u>(len);
      return st;
    }));
    EXPECT_TRUE(buildsAgree("wyqstring", "wyqsTrimC_8u", 701, [&](decltype(&wyqsTrimC_8u) f, Wyq8u* out) {
      int32_t len = 0;
      const StatusCode st = f(s.data(), n, ' ', out, &len);
      out[700] = static_cast<Wyq8u>(len);
      return st;
    }));
  }
}

}  // namespace
