// UTF-8 / UTF-16 conversion through every string build: valid text against the C library's iconv in both
// byte orders and both directions, the documented vectors, malformed bytes against a reference written
// from the conversion rules, sequences cut by the end of the source, limited room and piecewise
// continuation, every string against a no-access page, argument checks, agreement of the builds.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "string/guarded.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqstring.h"

using namespace wyq::test;

namespace {

using Bytes = std::vector<uint8_t>;
using Units = std::vector<uint16_t>;

uint16_t swapped(uint16_t u) { return static_cast<uint16_t>((u >> 8) | (u << 8)); }

// ---- references written from the rules ----

// One character at s[0, n): its value and length; an invalid sequence (a continuation byte or 0xFE/0xFF as
// lead, a byte that is no continuation, a sequence cut by the end, an overlong form) is the first byte
// by itself.
void refDecode(const uint8_t* s, size_t n, uint32_t* value, size_t* len) {
  static const uint32_t kMinimum[7] = {0, 0, 0x80, 0x800, 0x10000, 0x200000, 0x4000000};
  const uint8_t b = s[0];
  *value = b;
  *len = 1;
  if (b < 0x80) return;
  size_t k = 0;
  if (b >= 0xC0 && b < 0xE0) k = 2;
  else if (b >= 0xE0 && b < 0xF0) k = 3;
  else if (b >= 0xF0 && b < 0xF8) k = 4;
  else if (b >= 0xF8 && b < 0xFC) k = 5;
  else if (b >= 0xFC && b < 0xFE) k = 6;
  if (k == 0 || k > n) return;
  uint32_t v = b & (0x7Fu >> k);
  for (size_t i = 1; i < k; ++i) {
    if ((s[i] & 0xC0) != 0x80) return;
    v = (v << 6) | (s[i] & 0x3F);
  }
  if (v < kMinimum[k]) return;
  *value = v;
  *len = k;
}

// What a conversion consumed of its source and wrote.
template <class T>
struct Converted {
  size_t consumed;
  std::vector<T> out;
};
using Result8to16 = Converted<uint16_t>;
using Result16to8 = Converted<uint8_t>;

Result8to16 ref8to16(const Bytes& s, size_t room, bool swap) {
  Result8to16 r{0, {}};
  while (r.consumed < s.size() && r.out.size() < room) {
    uint32_t v;
    size_t len;
    refDecode(s.data() + r.consumed, s.size() - r.consumed, &v, &len);
    if (v > 0xFFFF) {
      if (room - r.out.size() < 2) break;
      const uint32_t w = v - 0x10000;
      r.out.push_back(static_cast<uint16_t>(0xD800 + ((w >> 10) & 0x3FF)));
      r.out.push_back(static_cast<uint16_t>(0xDC00 + (w & 0x3FF)));
    } else {
      r.out.push_back(static_cast<uint16_t>(v));
    }
    r.consumed += len;
  }
  if (swap)
    for (auto& u : r.out) u = swapped(u);
  return r;
}

Bytes encode(uint32_t v) {
  if (v < 0x80) return {static_cast<uint8_t>(v)};
  if (v < 0x800) return {static_cast<uint8_t>(0xC0 | v >> 6), static_cast<uint8_t>(0x80 | (v & 0x3F))};
  if (v < 0x10000)
    return {static_cast<uint8_t>(0xE0 | v >> 12), static_cast<uint8_t>(0x80 | ((v >> 6) & 0x3F)),
            static_cast<uint8_t>(0x80 | (v & 0x3F))};
  return {static_cast<uint8_t>(0xF0 | v >> 18), static_cast<uint8_t>(0x80 | ((v >> 12) & 0x3F)),
          static_cast<uint8_t>(0x80 | ((v >> 6) & 0x3F)), static_cast<uint8_t>(0x80 | (v & 0x3F))};
}

Result16to8 ref16to8(const Units& in, size_t room, bool swap) {
  Result16to8 r{0, {}};
  auto unit = [&](size_t i) { return swap ? swapped(in[i]) : in[i]; };
  while (r.consumed < in.size() && r.out.size() < room) {
    uint32_t v = unit(r.consumed);
    size_t used = 1;
    if (v >= 0xD800 && v <= 0xDBFF && r.consumed + 1 < in.size()) {
      const uint32_t w = unit(r.consumed + 1);
      if (w >= 0xDC00 && w <= 0xDFFF) {
        v = (((v & 0x3FF) << 10) | (w & 0x3FF)) + 0x10000;
        used = 2;
      }
    }
    const Bytes e = encode(v);
    if (e.size() > room - r.out.size()) break;
    r.out.insert(r.out.end(), e.begin(), e.end());
    r.consumed += used;
  }
  return r;
}

// ---- the library, against guard pages ----

template <class S, class D>
Converted<D> libConvert(StatusCode (*fn)(const S*, Wyq32u*, D*, Wyq32u*, int32_t), const std::vector<S>& s,
                        size_t room, bool swap, Guard side) {
  static GuardedArena src(1 << 17), dst(1 << 18);
  const S* p = src.place(s, side);
  D* d = dst.room<D>(room, side);
  Wyq32u n = static_cast<Wyq32u>(s.size()), m = static_cast<Wyq32u>(room);
  EXPECT_EQ(fn(p, &n, d, &m, swap ? 1 : 0), StatusOk);
  EXPECT_LE(m, room);
  return {n, std::vector<D>(d, d + m)};
}
Result8to16 lib8to16(const Bytes& s, size_t room, bool swap, Guard side) {
  return libConvert(wyqsConvertUTF_8u16u, s, room, swap, side);
}
Result16to8 lib16to8(const Units& s, size_t room, bool swap, Guard side) {
  return libConvert(wyqsConvertUTF_16u8u, s, room, swap, side);
}

// ---- iconv ----

Bytes viaIconv(const char* to, const char* from, const Bytes& in) {
  iconv_t cd = iconv_open(to, from);
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << from << " -> " << to;
  Bytes out(in.size() * 4 + 16);
  char* ip = const_cast<char*>(reinterpret_cast<const char*>(in.data()));
  char* op = reinterpret_cast<char*>(out.data());
  size_t il = in.size(), ol = out.size();
  EXPECT_NE(iconv(cd, &ip, &il, &op, &ol), static_cast<size_t>(-1)) << from << " -> " << to;
  iconv_close(cd);
  out.resize(out.size() - ol);
  return out;
}

// Valid text: runs of ASCII (long enough for the vector paths) between characters of every length.
Bytes validText(size_t chars, uint64_t seed) {
  Rng rng(seed);
  Bytes t;
  for (size_t i = 0; i < chars; ++i) {
    const uint32_t kind = static_cast<uint32_t>(rng.below(8));
    uint32_t v;
    if (kind < 4) v = static_cast<uint32_t>(rng.below(0x80));
    else if (kind == 4) v = 0x80 + static_cast<uint32_t>(rng.below(0x780));
    else if (kind == 5) v = 0x800 + static_cast<uint32_t>(rng.below(0xF800 - 0x800 - 0x800));  // no surrogates
    else if (kind == 6) v = 0x10000 + static_cast<uint32_t>(rng.below(0x100000));
    else {
      const size_t run = rng.below(70);
      for (size_t k = 0; k < run; ++k) t.push_back(static_cast<uint8_t>(' ' + rng.below(90)));
      continue;
    }
    if (v >= 0xD800 && v < 0xE000) v += 0x800;
    const Bytes e = encode(v);
    t.insert(t.end(), e.begin(), e.end());
  }
  return t;
}

// The memory image of units (in the machine's byte order).
Bytes bytesOfUnits(const Units& u) {
  Bytes b;
  for (uint16_t x : u) {
    b.push_back(static_cast<uint8_t>(x & 0xFF));
    b.push_back(static_cast<uint8_t>(x >> 8));
  }
  return b;
}

TEST(Utf, ValidTextAgainstIconv) {
  for (size_t chars : {0u, 1u, 5u, 40u, 300u, 3000u})
    for (uint64_t seed = 0; seed < 6; ++seed) {
      const Bytes text = validText(chars, chars * 10 + seed);
      for (bool swap : {false, true}) {
        const char* order = swap ? "UTF-16BE" : "UTF-16LE";
        const Bytes want16 = viaIconv(order, "UTF-8", text);
        for (Guard side : kGuardSides) {
          const Result8to16 r = lib8to16(text, want16.size() / 2 + 3, swap, side);
          ASSERT_EQ(r.consumed, text.size());
          ASSERT_EQ(bytesOfUnits(r.out), want16) << order << " chars " << chars;
          // And back, against iconv's conversion of the same units.
          const Result16to8 back = lib16to8(r.out, text.size() + 5, swap, side);
          ASSERT_EQ(back.consumed, r.out.size());
          ASSERT_EQ(back.out, viaIconv("UTF-8", order, want16));
          ASSERT_EQ(back.out, text);
        }
      }
    }
}

TEST(Utf, DocumentedVectors) {
  const struct {
    Bytes in;
    Units out;
  } decode[] = {
      {{0xF0, 0x9F, 0x98, 0x80}, {0xD83D, 0xDE00}}, {{0xC0, 0x80}, {0x00C0, 0x0080}},
      {{0x80}, {0x0080}},                           {{0xE0, 0x80, 0x41}, {0x00E0, 0x0080, 0x0041}},
      {{0xED, 0xA0, 0x80}, {0xD800}},               {{0xFE, 0xFF, 0x41}, {0xFE, 0xFF, 0x41}},
      {{0xF4, 0x90, 0x80, 0x80}, {0xD800, 0xDC00}},  // 0x110000: ten bits a half
      {{0xF8, 0x88, 0x80, 0x80, 0x80}, {0xDBC0, 0xDC00}},  // 0x200000: five bytes, the high bits lost
  };
  for (const auto& c : decode)
    for (bool swap : {false, true})
      for (Guard side : kGuardSides) {
        const Result8to16 r = lib8to16(c.in, 8, swap, side);
        Units want = c.out;
        if (swap)
          for (auto& u : want) u = swapped(u);
        EXPECT_EQ(r.consumed, c.in.size());
        EXPECT_EQ(r.out, want);
      }
  const struct {
    Units in;
    Bytes out;
  } encodeCases[] = {
      {{0xD83D, 0xDE00}, {0xF0, 0x9F, 0x98, 0x80}},
      {{0xD83D, 0x0041}, {0xED, 0xA0, 0xBD, 0x41}},
      {{0xD83D}, {0xED, 0xA0, 0xBD}},
      {{0xDE00}, {0xED, 0xB8, 0x80}},
      {{0x0041, 0x00E9, 0x20AC}, {0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC}},
  };
  for (const auto& c : encodeCases)
    for (bool swap : {false, true}) {
      Units in = c.in;
      if (swap)
        for (auto& u : in) u = swapped(u);
      const Result16to8 r = lib16to8(in, 8, swap, Guard::After);
      EXPECT_EQ(r.consumed, c.in.size());
      EXPECT_EQ(r.out, c.out);
    }
}

TEST(Utf, RoomAndEmptyInputs) {
  // One unit of room for a pair: nothing written, nothing consumed.
  const Bytes smile = {0xF0, 0x9F, 0x98, 0x80};
  Result8to16 r = lib8to16(smile, 1, false, Guard::After);
  EXPECT_EQ(r.consumed, 0u);
  EXPECT_TRUE(r.out.empty());
  const Bytes ab = {'a', 0xF0, 0x9F, 0x98, 0x80};
  r = lib8to16(ab, 2, false, Guard::Before);
  EXPECT_EQ(r.consumed, 1u);
  EXPECT_EQ(r.out, Units{'a'});
  // Three bytes of room for 0041 20AC: only 41.
  const Result16to8 e = lib16to8({0x0041, 0x20AC}, 3, false, Guard::After);
  EXPECT_EQ(e.consumed, 1u);
  EXPECT_EQ(e.out, Bytes{0x41});
  // A pair with three bytes of room, a lone high surrogate with two.
  EXPECT_EQ(lib16to8({0xD83D, 0xDE00}, 3, false, Guard::After).consumed, 0u);
  EXPECT_EQ(lib16to8({0xD83D}, 2, false, Guard::After).consumed, 0u);
  // Empty source; no room.
  for (Guard side : kGuardSides) {
    EXPECT_EQ(lib8to16({}, 5, false, side).consumed, 0u);
    EXPECT_EQ(lib8to16(ab, 0, false, side).consumed, 0u);
    EXPECT_EQ(lib16to8({}, 5, false, side).consumed, 0u);
    EXPECT_EQ(lib16to8({0x41}, 0, false, side).consumed, 0u);
  }
}

// A lead byte that promises more bytes than the source holds: its bytes convert one by one (and the end of
// the source, against a guard page, is never passed).
TEST(Utf, SequenceCutByTheEndOfTheSource) {
  const Bytes full[] = {{0xC3, 0xA9}, {0xE2, 0x82, 0xAC}, {0xF0, 0x9F, 0x98, 0x80},
                        {0xF8, 0x88, 0x80, 0x80, 0x80}, {0xFC, 0x84, 0x80, 0x80, 0x80, 0x80}};
  for (const Bytes& f : full)
    for (size_t cut = 1; cut < f.size(); ++cut)
      for (size_t lead : {0u, 1u, 40u}) {
        Bytes s(lead, 'x');
        s.insert(s.end(), f.begin(), f.begin() + cut);
        for (Guard side : kGuardSides) {
          const Result8to16 r = lib8to16(s, 64, false, side);
          EXPECT_EQ(r.consumed, s.size());
          Units want(lead, 'x');
          want.insert(want.end(), f.begin(), f.begin() + cut);
          EXPECT_EQ(r.out, want) << "cut " << cut << " of " << f.size();
        }
      }
}

TEST(Utf, MalformedBytesAgainstTheRules) {
  Rng rng(77);
  for (int trial = 0; trial < 3000; ++trial) {
    const size_t n = rng.below(trial < 2000 ? 40 : 300);
    Bytes s(n);
    for (auto& b : s) {
      // Mostly lead and continuation bytes, with some ASCII.
      const uint64_t k = rng.below(10);
      b = static_cast<uint8_t>(k < 3 ? rng.below(0x80) : k < 7 ? 0x80 + rng.below(0x40) : 0xC0 + rng.below(0x40));
    }
    const size_t room = rng.below(3) ? n * 2 + 2 : rng.below(n + 2);
    const bool swap = rng.below(2) != 0;
    const Guard side = kGuardSides[trial % 2];
    const Result8to16 want = ref8to16(s, room, swap), got = lib8to16(s, room, swap, side);
    ASSERT_EQ(got.consumed, want.consumed) << "trial " << trial;
    ASSERT_EQ(got.out, want.out) << "trial " << trial;
    // Random units, surrogates frequent, against the rules.
    Units u(n);
    for (auto& x : u) x = static_cast<uint16_t>(rng.below(3) ? 0xD800 + rng.below(0x800) : rng.below(0x10000));
    const Result16to8 w8 = ref16to8(u, room + n, swap), g8 = lib16to8(u, room + n, swap, side);
    ASSERT_EQ(g8.consumed, w8.consumed) << "trial " << trial;
    ASSERT_EQ(g8.out, w8.out) << "trial " << trial;
  }
}

// Text of ASCII and two-byte sequences (alphabetic scripts), with now and then a byte run that must not be
// decoded as such: overlong leads, a stray continuation, a lead before ASCII or cut by the end, a
// three-byte sequence. Every length, both orders, full and short room, against the rules.
TEST(Utf, TwoByteTextWithFaults) {
  const Bytes faults[] = {{0xC0, 0x80}, {0xC1, 0xBF}, {0x80}, {0xBF, 0xBF}, {0xD0, 'a'}, {0xDF}, {0xE2, 0x82, 0xAC},
                          {0xC2, 0xC2, 0x80}, {0xF0, 0x9F, 0x98, 0x80}, {0xFF}};
  Rng rng(31);
  for (size_t n = 0; n <= 160; ++n)
    for (int trial = 0; trial < 6; ++trial) {
      Bytes s;
      while (s.size() < n) {
        const uint64_t r = rng.below(64);
        if (r < 8) {
          s.push_back(static_cast<uint8_t>(' ' + r));
        } else if (r < 8 + static_cast<uint64_t>(trial)) {  // trial 0 has no faults
          const Bytes& f = faults[rng.below(sizeof(faults) / sizeof(faults[0]))];
          s.insert(s.end(), f.begin(), f.end());
        } else {
          const uint32_t v = 0x80 + static_cast<uint32_t>(rng.below(0x780));
          s.push_back(static_cast<uint8_t>(0xC0 | (v >> 6)));
          s.push_back(static_cast<uint8_t>(0x80 | (v & 0x3F)));
        }
      }
      s.resize(n);  // may cut a sequence at the end
      const bool swap = trial % 2 != 0;
      for (size_t room : {n + 1, n / 2 + 1, size_t{17}}) {
        const Result8to16 want = ref8to16(s, room, swap);
        for (Guard side : kGuardSides) {
          const Result8to16 got = lib8to16(s, room, swap, side);
          ASSERT_EQ(got.consumed, want.consumed) << "n " << n << " trial " << trial << " room " << room;
          ASSERT_EQ(got.out, want.out) << "n " << n << " trial " << trial << " room " << room;
        }
      }
    }
}

// UTF-16 to UTF-8 at every length to past two of the widest registers and every start alignment, against
// the reference: units of one to three bytes (the three-byte ones from every part of the range), and
// pairs, lone high and lone low surrogates (one of them at every position of the first 40 units, or
// scattered), in both byte orders; with room for everything, and with the room cut at every byte. The
// bytes past those written stay as the caller left them; the units and the room lie against no-access
// pages too.
TEST(Utf, UnitsToBytesAtEveryLengthAndAlignment) {
  constexpr size_t kMaxN = 2 * 64 + 3, kSlack = 32;
  alignas(64) static uint16_t srcBuf[kMaxN + 32];
  alignas(64) static uint8_t dstBuf[3 * kMaxN + kSlack];
  Rng rng(11);
  const auto unit = [&](int form) -> uint16_t {
    switch (form) {
      case 0: return static_cast<uint16_t>(rng.below(0x80));
      case 1: return static_cast<uint16_t>(0x80 + rng.below(0x780));
      case 2: return static_cast<uint16_t>(0x800 + rng.below(0xD800 - 0x800));
      default: return static_cast<uint16_t>(0xE000 + rng.below(0x2000));
    }
  };
  // One special at p: a pair (whose low unit may fall past the end), a lone high or a lone low surrogate.
  const auto plant = [&](Units& u, size_t p, int kind) {
    if (kind == 0) {
      u[p] = static_cast<uint16_t>(0xD800 + rng.below(0x400));
      if (p + 1 < u.size()) u[p + 1] = static_cast<uint16_t>(0xDC00 + rng.below(0x400));
    } else {
      u[p] = static_cast<uint16_t>((kind == 1 ? 0xD800 : 0xDC00) + rng.below(0x400));
      if (kind == 1 && p + 1 < u.size() && (u[p + 1] & 0xFC00) == 0xDC00) u[p + 1] = 'x';
    }
  };
  // Calls the library on srcBuf + off, dstBuf filled with a mark first; checks against the reference. The
  // units after the source are low surrogates (in both orders), which a read past the end would pair.
  const auto check = [&](const Units& in, size_t off, size_t room, bool swap, const char* what) {
    std::fill(std::begin(srcBuf), std::end(srcBuf), uint16_t{0xDCDC});
    std::copy(in.begin(), in.end(), srcBuf + off);
    std::memset(dstBuf, 0xA5, sizeof dstBuf);
    Wyq32u n = static_cast<Wyq32u>(in.size()), m = static_cast<Wyq32u>(room);
    ASSERT_EQ(wyqsConvertUTF_16u8u(srcBuf + off, &n, dstBuf, &m, swap ? 1 : 0), StatusOk);
    const Result16to8 want = ref16to8(in, room, swap);
    ASSERT_EQ(n, want.consumed) << what << " n " << in.size() << " off " << off << " room " << room;
    ASSERT_EQ(Bytes(dstBuf, dstBuf + m), want.out) << what << " n " << in.size() << " off " << off << " room " << room;
    for (size_t k = m; k < sizeof dstBuf; ++k)
      ASSERT_EQ(dstBuf[k], 0xA5) << what << " byte " << k << " past " << m << " n " << in.size() << " room " << room;
  };
  for (size_t n = 1; n <= kMaxN; ++n)
    for (bool swap : {false, true}) {
      const auto ordered = [&](Units u) {
        if (swap)
          for (auto& x : u) x = swapped(x);
        return u;
      };
      for (int mix = 0; mix < 4; ++mix) {
        // 0: ASCII and two-byte units; 1: every form but surrogates; 2: surrogates scattered among them;
        // 3: mostly ASCII (the fewest bytes a group).
        Units u(n);
        for (auto& x : u)
          x = unit(mix == 0 ? static_cast<int>(rng.below(2))
                   : mix == 3 ? (rng.below(8) == 0 ? 2 : 0)
                              : static_cast<int>(rng.below(4)));
        if (mix == 2)
          for (size_t p = rng.below(6); p < n; p += 1 + rng.below(12)) plant(u, p, static_cast<int>(rng.below(3)));
        const Units in = ordered(u);
        const size_t need = ref16to8(in, 3 * n, swap).out.size();
        for (size_t off = 0; off < 32; ++off) check(in, off, 3 * n, swap, "alignment");
        for (size_t room = 0; room < need; ++room) check(in, (room * 5) % 32, room, swap, "short room");
        for (Guard side : kGuardSides)
          for (size_t room : {need, 3 * n}) {
            const Result16to8 got = lib16to8(in, room, swap, side), want = ref16to8(in, room, swap);
            ASSERT_EQ(got.consumed, want.consumed) << "n " << n;
            ASSERT_EQ(got.out, want.out) << "n " << n;
          }
      }
      for (size_t p = 0; p < n && p < 40; ++p) {
        Units u(n);
        for (auto& x : u) x = unit(1 + static_cast<int>(rng.below(3)));
        plant(u, p, static_cast<int>(p % 3));
        check(ordered(u), (p * 3 + n) % 32, 3 * n, swap, "special");
      }
    }
}

// UTF-8 to UTF-16 the same way: ASCII and sequences of two and three bytes (surrogate values among them),
// with now and then one that must not be decoded as such: overlong forms, a lead that too few
// continuation bytes follow, four-byte sequences, stray continuation bytes, 0xFF; every length, every
// start alignment, full and every short room, both orders, the units past those written left as they
// were.
TEST(Utf, BytesToUnitsAtEveryLengthAndAlignment) {
  constexpr size_t kMaxN = 2 * 64 + 3, kSlack = 16;
  alignas(64) static uint8_t srcBuf[kMaxN + 64 + 8];
  alignas(64) static uint16_t dstBuf[kMaxN + kSlack];
  const Bytes faults[] = {{0xE0, 0x80, 0x80}, {0xE0, 0x9F, 0xBF}, {0xC1, 0xBF}, {0xE2, 0x82, 'a'}, {0xE2, 'a'},
                          {0xED, 0xA0, 0x80, 0xED, 0xBF, 0xBF},  // surrogate values: valid here
                          {0xF0, 0x9F, 0x98, 0x80}, {0xBF}, {0xD0}, {0xEF}, {0xFF}};
  Rng rng(12);
  const auto check = [&](const Bytes& in, size_t off, size_t room, bool swap, const char* what) {
    // The bytes after the source continue a sequence, which a read past the end would take.
    std::fill(std::begin(srcBuf), std::end(srcBuf), uint8_t{0x80});
    std::copy(in.begin(), in.end(), srcBuf + off);
    std::fill(std::begin(dstBuf), std::end(dstBuf), uint16_t{0xA5A5});
    Wyq32u n = static_cast<Wyq32u>(in.size()), m = static_cast<Wyq32u>(room);
    ASSERT_EQ(wyqsConvertUTF_8u16u(srcBuf + off, &n, dstBuf, &m, swap ? 1 : 0), StatusOk);
    const Result8to16 want = ref8to16(in, room, swap);
    ASSERT_EQ(n, want.consumed) << what << " n " << in.size() << " off " << off << " room " << room;
    ASSERT_EQ(Units(dstBuf, dstBuf + m), want.out) << what << " n " << in.size() << " off " << off << " room " << room;
    for (size_t k = m; k < kMaxN + kSlack; ++k)
      ASSERT_EQ(dstBuf[k], 0xA5A5) << what << " unit " << k << " past " << m << " n " << in.size() << " room " << room;
  };
  for (size_t n = 1; n <= kMaxN; ++n)
    for (int mix = 0; mix < 4; ++mix) {
      // 0: ASCII and two-byte sequences; 1: three-byte ones too; 2: with faults; 3: three-byte sequences
      // only (the fewest units a run).
      Bytes s;
      while (s.size() < n) {
        const uint64_t r = mix == 3 ? 15 : rng.below(16);
        if (mix == 2 && r == 0) {
          const Bytes& f = faults[rng.below(sizeof(faults) / sizeof(faults[0]))];
          s.insert(s.end(), f.begin(), f.end());
        } else {
          const uint32_t v = r < 5 ? static_cast<uint32_t>(rng.below(0x80))
                             : r < 10 || mix == 0 ? 0x80 + static_cast<uint32_t>(rng.below(0x780))
                                                  : 0x800 + static_cast<uint32_t>(rng.below(0xF800));
          const Bytes e = encode(v);
          s.insert(s.end(), e.begin(), e.end());
        }
      }
      s.resize(n);  // may cut a sequence at the end
      for (bool swap : {false, true}) {
        const size_t need = ref8to16(s, n, swap).out.size();
        for (size_t off = 0; off < 64; ++off) check(s, off, n, swap, "alignment");
        for (size_t room = 0; room < need; ++room) check(s, (room * 5) % 64, room, swap, "short room");
        for (Guard side : kGuardSides)
          for (size_t room : {need, n}) {
            const Result8to16 got = lib8to16(s, room, swap, side), want = ref8to16(s, room, swap);
            ASSERT_EQ(got.consumed, want.consumed) << "n " << n;
            ASSERT_EQ(got.out, want.out) << "n " << n;
          }
      }
    }
}

// Converting in pieces, each call starting at the first unconsumed element with a little room, gives the
// output of one call.
TEST(Utf, PiecewiseContinuation) {
  Rng rng(8);
  for (uint64_t seed = 0; seed < 20; ++seed) {
    const Bytes text = validText(200, seed);
    const Units whole = ref8to16(text, text.size() * 2, false).out;
    Units pieces;
    size_t at = 0;
    while (at < text.size()) {
      const Bytes rest(text.begin() + at, text.end());
      const Result8to16 r = lib8to16(rest, 1 + rng.below(40), false, Guard::After);
      ASSERT_GT(r.consumed, 0u);
      at += r.consumed;
      pieces.insert(pieces.end(), r.out.begin(), r.out.end());
    }
    ASSERT_EQ(pieces, whole);
    Bytes back;
    at = 0;
    while (at < whole.size()) {
      const Units rest(whole.begin() + at, whole.end());
      const Result16to8 r = lib16to8(rest, 4 + rng.below(40), false, Guard::Before);
      ASSERT_GT(r.consumed, 0u);
      at += r.consumed;
      back.insert(back.end(), r.out.begin(), r.out.end());
    }
    ASSERT_EQ(back, text);
  }
}

TEST(Utf, ArgumentChecks) {
  Wyq8u b[4] = {1, 2, 3, 4};
  Wyq16u u[4] = {1, 2, 3, 4};
  Wyq32u n = 4, m = 4;
  EXPECT_EQ(wyqsConvertUTF_8u16u(nullptr, &n, u, &m, 0), ErrNullPointer);
  EXPECT_EQ(wyqsConvertUTF_8u16u(b, nullptr, u, &m, 0), ErrNullPointer);
  EXPECT_EQ(wyqsConvertUTF_8u16u(b, &n, nullptr, &m, 0), ErrNullPointer);
  EXPECT_EQ(wyqsConvertUTF_8u16u(b, &n, u, nullptr, 0), ErrNullPointer);
  EXPECT_EQ(wyqsConvertUTF_16u8u(nullptr, &n, b, &m, 0), ErrNullPointer);
  EXPECT_EQ(wyqsConvertUTF_16u8u(u, nullptr, b, &m, 0), ErrNullPointer);
  EXPECT_EQ(wyqsConvertUTF_16u8u(u, &n, nullptr, &m, 0), ErrNullPointer);
  EXPECT_EQ(wyqsConvertUTF_16u8u(u, &n, b, nullptr, 0), ErrNullPointer);
  EXPECT_EQ(n, 4u);
  EXPECT_EQ(m, 4u);
  EXPECT_EQ(u[0], 1);
}

TEST(Utf, BuildsAgree) {
  Bytes text = validText(500, 1);
  Bytes junk(300);
  fillRandom(junk.data(), junk.size(), 2);
  text.insert(text.end(), junk.begin(), junk.end());
  for (int32_t flag : {0, 1}) {
    EXPECT_TRUE(buildsAgree("wyqstring", "wyqsConvertUTF_8u16u", text.size() + 2,
                            [&](decltype(&wyqsConvertUTF_8u16u) f, Wyq16u* out) {
                              Wyq32u n = static_cast<Wyq32u>(text.size()), m = static_cast<Wyq32u>(text.size());
                              const StatusCode st = f(text.data(), &n, out, &m, flag);
                              out[text.size()] = static_cast<Wyq16u>(n);
                              out[text.size() + 1] = static_cast<Wyq16u>(m);
                              return st;
                            }));
    const Units units = ref8to16(text, text.size(), flag != 0).out;
    EXPECT_TRUE(buildsAgree("wyqstring", "wyqsConvertUTF_16u8u", units.size() * 3 + 2,
                            [&](decltype(&wyqsConvertUTF_16u8u) f, Wyq8u* out) {
                              Wyq32u n = static_cast<Wyq32u>(units.size()), m = static_cast<Wyq32u>(units.size() * 3);
                              const StatusCode st = f(units.data(), &n, out, &m, flag);
                              out[units.size() * 3] = static_cast<Wyq8u>(n);
                              out[units.size() * 3 + 1] = static_cast<Wyq8u>(m);
                              return st;
                            }));
  }
}

}  // namespace
