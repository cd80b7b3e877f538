// LZSS streams against a reference written here from the bit format (1 + byte for a literal; 0, a 15-bit
// distance and the length minus 3 for a match, most significant bit first): the reference decoder reads
// what the encoder writes, the encoder's tokens are those of a plain hash-free search by the same rules,
// and the decoder reads hand-made token streams fed 1 to 64 bytes a call into small rooms. Plus the
// documented cases and cross-build agreement.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <cstring>
#include <vector>

#include "compress/inflate/corpus.h"
#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqcompress.h"

using namespace wyq::test;

namespace {

using Bytes = std::vector<uint8_t>;

struct Token {
  bool literal;
  uint32_t a, b;  // literal: byte; match: distance, length
  bool operator==(const Token& o) const { return literal == o.literal && a == o.a && b == o.b; }
};

class BitWriter {
 public:
  void put(uint32_t v, int n) {
    for (int i = n - 1; i >= 0; --i) {
      if (bits_ % 8 == 0) out_.push_back(0);
      if ((v >> i) & 1) out_.back() |= static_cast<uint8_t>(0x80 >> (bits_ % 8));
      ++bits_;
    }
  }
  void token(const Token& t) {
    if (t.literal) {
      put(1, 1);
      put(t.a, 8);
    } else {
      put(0, 1);
      put(t.a, 15);
      put(t.b - 3, 8);
    }
  }
  const Bytes& bytes() const { return out_; }
  size_t bits() const { return bits_; }

 private:
  Bytes out_;
  size_t bits_ = 0;
};

// Tokens of a bit stream; the window before the first byte reads as zeros, distance 0 as 32,768.
Bytes referenceDecode(const Bytes& s, std::vector<Token>* tokens = nullptr) {
  Bytes out;
  size_t bit = 0;
  auto get = [&](int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i, ++bit) v = (v << 1) | ((s[bit / 8] >> (7 - bit % 8)) & 1);
    return v;
  };
  const size_t total = s.size() * 8;
  for (;;) {
    if (bit >= total) break;
    const bool lit = (s[bit / 8] >> (7 - bit % 8)) & 1;
    if (lit ? total - bit < 9 : total - bit < 24) break;
    get(1);
    if (lit) {
      const uint32_t b = get(8);
      out.push_back(static_cast<uint8_t>(b));
      if (tokens) tokens->push_back({true, b, 0});
    } else {
      uint32_t d = get(15);
      const uint32_t len = get(8) + 3;
      if (tokens) tokens->push_back({false, d, len});
      if (d == 0) d = 32768;
      for (uint32_t i = 0; i < len; ++i) out.push_back(out.size() >= d ? out[out.size() - d] : 0);
    }
  }
  return out;
}

// The encoder's rules in plain form for one call on a fresh state: at each position below n - 2 the
// longest match (at most 16 earlier candidates with the same three bytes, nearest first, each one only if
// its bytes at best - 1 and best agree, earlier ones winning ties) up to min(258, n - g - 2), less than
// 32,768 back; positions inside a match are entered as well. The encoder chains positions by a hash of the
// three bytes, which joins a few different triples; on data of few distinct triples no two of them
// share a hash, and the candidates are the same.
std::vector<Token> referenceTokens(const Bytes& in) {
  std::vector<Token> t;
  const size_t n = in.size();
  std::map<uint32_t, std::vector<size_t>> byKey;
  auto key = [&](size_t g) { return (static_cast<uint32_t>(in[g]) << 16) | (in[g + 1] << 8) | in[g + 2]; };
  size_t g = 0;
  auto enter = [&](size_t q) { byKey[key(q)].push_back(q); };
  while (g < n) {
    if (n - g <= 2) {
      t.push_back({true, in[g], 0});
      ++g;
      continue;
    }
    const size_t most = std::min<size_t>(258, n - g - 2);
    const auto& list = byKey[key(g)];
    size_t best = 2, dist = 0;
    int tries = 0;
    for (auto it = list.rbegin(); it != list.rend() && tries < 16 && g - *it < 32768 && best < most; ++it, ++tries) {
      const size_t c = *it;
      if (in[c + best - 1] != in[g + best - 1] || in[c + best] != in[g + best]) continue;
      size_t len = 0;
      while (len < most && in[c + len] == in[g + len]) ++len;
      if (len > best) best = len, dist = g - c;
    }
    enter(g);
    if (best >= 3 && most >= 3) {
      t.push_back({false, static_cast<uint32_t>(dist), static_cast<uint32_t>(best)});
      for (size_t q = g + 1; q < g + best; ++q) enter(q);
      g += best;
    } else {
      t.push_back({true, in[g], 0});
      ++g;
    }
  }
  return t;
}

struct State {
  std::vector<uint8_t> mem;
  LzssState* get() { return reinterpret_cast<LzssState*>(mem.data()); }
  State() {
    int32_t size = 0;
    EXPECT_EQ(wyqsLZSSGetSize_8u(&size), StatusOk);
    mem.assign(static_cast<size_t>(size), 0x5A);
  }
};

// Encodes `in` in pieces of `piece` bytes (0: one call) into rooms of `room` bytes, then flushes.
Bytes encode(const Bytes& in, size_t piece = 0, size_t room = 1 << 20) {
  State st;
  EXPECT_EQ(wyqsEncodeLZSSInit_8u(st.get()), StatusOk);
  Bytes out;
  Bytes buf(room);
  size_t at = 0;
  while (at < in.size()) {
    const size_t len = piece ? std::min(piece, in.size() - at) : in.size() - at;
    const Wyq8u* s = in.data() + at;
    int32_t sl = static_cast<int32_t>(len);
    for (;;) {
      Wyq8u* d = buf.data();
      int32_t dl = static_cast<int32_t>(room);
      const StatusCode r = wyqsEncodeLZSS_8u(&s, &sl, &d, &dl, st.get());
      out.insert(out.end(), buf.data(), d);
      if (r == StatusOk) break;
      EXPECT_EQ(r, WarnDstFull);
      if (sl == 0 && dl == 0) break;
    }
    at += len;
  }
  for (;;) {
    Wyq8u* d = buf.data();
    int32_t dl = static_cast<int32_t>(room);
    const StatusCode r = wyqsEncodeLZSSFlush_8u(&d, &dl, st.get());
    out.insert(out.end(), buf.data(), d);
    if (r == StatusOk) break;
    EXPECT_EQ(r, WarnDstFull);
  }
  return out;
}

// Decodes feeding `piece` bytes a call into rooms of `room` bytes.
Bytes decode(const Bytes& s, size_t piece, size_t room) {
  State st;
  EXPECT_EQ(wyqsDecodeLZSSInit_8u(st.get()), StatusOk);
  Bytes out;
  GuardedBuffer<Wyq8u> buf(room, Guard::After);
  size_t at = 0;
  for (;;) {
    const size_t len = std::min(piece, s.size() - at);
    const Wyq8u* p = s.data() + at;
    int32_t sl = static_cast<int32_t>(len);
    Wyq8u* d = buf.data();
    int32_t dl = static_cast<int32_t>(room);
    const StatusCode r = wyqsDecodeLZSS_8u(&p, &sl, &d, &dl, st.get());
    EXPECT_EQ(dl, static_cast<int32_t>(room) - (d - buf.data()));
    out.insert(out.end(), buf.data(), d);
    at += len - static_cast<size_t>(sl);
    if (r == StatusOk && at == s.size()) break;
    EXPECT_TRUE(r == StatusOk || r == WarnDstFull) << r;
    if (out.size() > 300 * s.size() + 1000) {
      ADD_FAILURE() << "no progress";
      break;
    }
  }
  return out;
}

TEST(LZSS, DocumentedCases) {
  State st;
  ASSERT_EQ(wyqsEncodeLZSSInit_8u(st.get()), StatusOk);
  // Capacity 0: the encoder warns, the decoder and the flush reject.
  const Bytes two = {0xC3, 0x3C};
  const Wyq8u* s = two.data();
  Wyq8u buf[8] = {};
  Wyq8u* d = buf;
  int32_t sl = 2, dl = 0;
  EXPECT_EQ(wyqsEncodeLZSS_8u(&s, &sl, &d, &dl, st.get()), WarnDstFull);
  EXPECT_EQ(wyqsEncodeLZSSFlush_8u(&d, &dl, st.get()), ErrSize);
  EXPECT_EQ(wyqsDecodeLZSS_8u(&s, &sl, &d, &dl, st.get()), ErrSize);
  // Two bytes: 18 bits, 2 bytes written and 2 bits pending; the flush writes a third byte.
  dl = 8;
  ASSERT_EQ(wyqsEncodeLZSS_8u(&s, &sl, &d, &dl, st.get()), StatusOk);
  EXPECT_EQ(d - buf, 2);
  EXPECT_EQ(sl, 0);
  EXPECT_EQ(s, two.data() + 2);
  ASSERT_EQ(wyqsEncodeLZSSFlush_8u(&d, &dl, st.get()), StatusOk);
  EXPECT_EQ(d - buf, 3);
  BitWriter w;
  w.token({true, 0xC3, 0});
  w.token({true, 0x3C, 0});
  EXPECT_EQ(Bytes(buf, buf + 3), w.bytes());
  EXPECT_EQ(decode(Bytes(buf, buf + 3), 3, 16), two);
  // Ten equal bytes: a literal, a match of distance 1 and length 7, two literals.
  std::vector<Token> tokens;
  referenceDecode(encode(Bytes(10, 'q')), &tokens);
  const std::vector<Token> want = {{true, 'q', 0}, {false, 1, 7}, {true, 'q', 0}, {true, 'q', 0}};
  EXPECT_EQ(tokens, want);
  // A flush that exactly fills the room: StatusOk, nothing left.
  ASSERT_EQ(wyqsEncodeLZSSInit_8u(st.get()), StatusOk);
  const Bytes one = {0x77};
  s = one.data();
  sl = 1;
  d = buf;
  dl = 8;
  ASSERT_EQ(wyqsEncodeLZSS_8u(&s, &sl, &d, &dl, st.get()), StatusOk);  // 9 bits: 1 byte out, 1 pending
  dl = 1;
  EXPECT_EQ(wyqsEncodeLZSSFlush_8u(&d, &dl, st.get()), StatusOk);
  EXPECT_EQ(dl, 0);
  dl = 4;
  Wyq8u* before = d;
  EXPECT_EQ(wyqsEncodeLZSSFlush_8u(&d, &dl, st.get()), StatusOk);
  EXPECT_EQ(d, before);
}

TEST(LZSS, ArgumentChecks) {
  State st;
  int32_t size = 0;
  EXPECT_EQ(wyqsLZSSGetSize_8u(nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsLZSSGetSize_8u(&size), StatusOk);
  if (sizeof(void*) == 4) EXPECT_EQ(size, 327724);
  EXPECT_EQ(wyqsEncodeLZSSInit_8u(nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsDecodeLZSSInit_8u(nullptr), ErrNullPointer);
  const Wyq8u* s = nullptr;
  Wyq8u buf[4];
  Wyq8u* d = buf;
  int32_t sl = 0, dl = 4;
  EXPECT_EQ(wyqsEncodeLZSS_8u(&s, &sl, &d, &dl, st.get()), ErrNullPointer);
  EXPECT_EQ(wyqsEncodeLZSSFlush_8u(&d, &dl, nullptr), ErrNullPointer);
  const Wyq8u x = 1;
  s = &x;
  ASSERT_EQ(wyqsEncodeLZSSInit_8u(st.get()), StatusOk);
  EXPECT_EQ(wyqsEncodeLZSS_8u(&s, &sl, &d, &dl, st.get()), StatusOk);  // empty source
  EXPECT_EQ(d, buf);
}

TEST(LZSS, EncoderMatchesTheReference) {
  // Few distinct three-byte keys with repeats near and far (the reference models same-key chains).
  Rng rng(5);
  Bytes in;
  const char* words[] = {"alpha ", "beta ", "gamma ", "delta ", "alphabet ", "betamax "};
  while (in.size() < 60000) {
    const char* w = words[rng.below(6)];
    in.insert(in.end(), w, w + std::strlen(w));
    if (rng.below(50) == 0) in.insert(in.end(), 300 + rng.below(200), 'z');
  }
  const Bytes stream = encode(in);
  std::vector<Token> tokens;
  EXPECT_EQ(referenceDecode(stream, &tokens), in);
  EXPECT_EQ(tokens, referenceTokens(in));
}

TEST(LZSS, RoundTripInPieces) {
  const std::vector<Bytes> items = {corpusText(40000, 1), randomVector<uint8_t>(3000, 2), corpusRuns(50000, 3),
                                    corpusMix(200000, 4)};
  for (const Bytes& in : items) {
    for (size_t piece : {size_t{0}, size_t{1}, size_t{7}, size_t{1000}, size_t{40000}}) {
      for (size_t room : {size_t{1}, size_t{5}, size_t{1 << 20}}) {
        if (piece == 1 && room == 1 && in.size() > 10000) continue;  // slow and adds nothing
        SCOPED_TRACE(::testing::Message() << "piece " << piece << " room " << room);
        const Bytes stream = encode(in, piece, room);
        ASSERT_EQ(referenceDecode(stream), in);
        // Pieces of one stream encoded with different splits decode alike.
        EXPECT_EQ(decode(stream, 64, 700), in);
      }
    }
  }
}

// Hand-made token streams: matches cut by small rooms, distances reaching before the first byte (zeros)
// and distance 0 (the byte 32,768 back), fed 1 to 64 bytes a call.
TEST(LZSS, DecoderAgainstReference) {
  Rng rng(77);
  for (int round = 0; round < 6; ++round) {
    BitWriter w;
    for (int i = 0; i < 5000; ++i) {
      if (rng.below(3) == 0) {
        w.token({true, static_cast<uint32_t>(rng.below(256)), 0});
      } else {
        const uint32_t d = rng.below(10) == 0 ? 0 : 1 + static_cast<uint32_t>(rng.below(round < 3 ? 40 : 32767));
        w.token({false, d, 3 + static_cast<uint32_t>(rng.below(256))});
      }
    }
    const Bytes s = w.bytes();
    const Bytes want = referenceDecode(s);
    for (size_t piece = 1; piece <= 64; piece += 9)
      for (size_t room : {size_t{1}, size_t{3}, size_t{100}}) {
        SCOPED_TRACE(::testing::Message() << "round " << round << " piece " << piece << " room " << room);
        ASSERT_EQ(decode(s, piece, room), want);
      }
  }
}

TEST(LZSS, CrossBuild) {
  const Bytes in = corpusMix(80000, 6);
  const Bytes stream = encode(in);
  EXPECT_TRUE(buildsAgree("wyqcompress", "wyqsEncodeLZSS_8u", stream.size() + 16,
                          [&](decltype(&wyqsEncodeLZSS_8u) fn, Wyq8u* out) {
                            State st;
                            wyqsEncodeLZSSInit_8u(st.get());
                            const Wyq8u* s = in.data();
                            int32_t sl = static_cast<int32_t>(in.size()), dl = static_cast<int32_t>(stream.size() + 16);
                            Wyq8u* d = out;
                            const StatusCode r = fn(&s, &sl, &d, &dl, st.get());
                            return r * 1000000 + dl;
                          }));
  EXPECT_TRUE(buildsAgree("wyqcompress", "wyqsDecodeLZSS_8u", in.size(), [&](decltype(&wyqsDecodeLZSS_8u) fn, Wyq8u* out) {
    State st;
    wyqsDecodeLZSSInit_8u(st.get());
    const Wyq8u* s = stream.data();
    int32_t sl = static_cast<int32_t>(stream.size()), dl = static_cast<int32_t>(in.size());
    Wyq8u* d = out;
    const StatusCode r = fn(&s, &sl, &d, &dl, st.get());
    return r * 1000000 + dl;
  }));
}

}  // namespace
