// Whole raw deflate streams made by hand for the inflate tests: fixed, dynamic and stored blocks of chosen
// literals and matches, with the bytes they decode to.
#ifndef WYQ_TESTS_COMPRESS_INFLATE_STREAM_BUILDER_H
#define WYQ_TESTS_COMPRESS_INFLATE_STREAM_BUILDER_H

#include <cstdint>
#include <vector>

#include "compress/inflate/block_writer.h"
#include "support/random.h"

namespace wyq::test {

// A symbol of a block: a literal (len 0) or a match.
struct Sym {
  uint32_t len, dist;
  uint8_t literal;
};

class StreamBuilder {
 public:
  // A compressed block under the fixed code (litLens empty) or a dynamic block with these lengths.
  void block(const std::vector<Sym>& syms, bool last, const std::vector<uint16_t>& litLens = {},
             const std::vector<uint16_t>& distLens = {}) {
    BitWriter& w = w_;
    w.bits(last, 1);
    const bool fixed = litLens.empty();
    w.bits(fixed ? 1 : 2, 2);
    if (!fixed) header(litLens, distLens);
    BlockWriter b = fixed ? BlockWriter::fixed() : BlockWriter(litLens, distLens);
    for (const Sym& s : syms) {
      if (s.len == 0) {
        b.literal(s.literal);
        out_.push_back(s.literal);
      } else {
        b.match(s.len, s.dist);
        for (uint32_t i = 0; i < s.len; ++i) {
          const uint8_t v = out_[out_.size() - s.dist];
          out_.push_back(v);
        }
      }
    }
    b.end();
    append(b.bits());
  }
  void stored(const std::vector<uint8_t>& bytes, bool last) {
    w_.bits(last, 1);
    w_.bits(0, 2);
    w_.alignToByte();
    w_.bits(static_cast<uint32_t>(bytes.size()), 16);
    w_.bits(static_cast<uint32_t>(bytes.size()) ^ 0xFFFF, 16);
    for (uint8_t v : bytes) w_.bits(v, 8);
    out_.insert(out_.end(), bytes.begin(), bytes.end());
  }
  const std::vector<uint8_t>& bytes() const { return w_.bytes(); }
  const std::vector<uint8_t>& decoded() const { return out_; }

 private:
  // HLIT, HDIST, HCLEN and a complete code-length code (symbols 0-12 of length 4, 13-18 of length 5), then
  // every length as its own code-length symbol.
  void header(const std::vector<uint16_t>& litLens, const std::vector<uint16_t>& distLens) {
    static const uint8_t order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    w_.bits(static_cast<uint32_t>(litLens.size() - 257), 5);
    w_.bits(static_cast<uint32_t>(distLens.size() - 1), 5);
    w_.bits(15, 4);
    std::vector<uint16_t> cl(19);
    for (int s = 0; s < 19; ++s) cl[s] = s <= 12 ? 4 : 5;
    for (int i = 0; i < 19; ++i) w_.bits(cl[order[i]], 3);
    const std::vector<uint32_t> codes = canonicalCodes(cl);
    for (uint16_t l : litLens) w_.code(codes[l], cl[l]);
    for (uint16_t l : distLens) w_.code(codes[l], cl[l]);
  }
  void append(const BitWriter& b) {
    for (size_t i = 0; i < b.bitCount(); ++i) w_.bit((b.bytes()[i / 8] >> (i % 8)) & 1);
  }
  BitWriter w_;
  std::vector<uint8_t> out_;
};

// A complete code over n symbols whose longest code is `longest`: lengths base and base + 1, except that
// one (base + 1)-bit slot is split into a chain of codes of lengths base + 2 ... longest and longest, on the
// symbols from chainAt on. Literal/length sets: lensWithLongest(286, 8, longest, 200) codes every symbol
// up to 285 (longest 11 with distances up to 10 bits gives the single-level format, 12 the two-level one);
// distance sets: lensWithLongest(30, 4, longest, 20).
inline std::vector<uint16_t> lensWithLongest(int n, int base, int longest, int chainAt) {
  std::vector<uint16_t> l(n, 0);
  const int chain = longest >= base + 2 ? longest - base : 0;
  const int k = n - chain;
  const int a = chain ? (1 << (base + 1)) - 1 - k : (1 << (base + 1)) - n;  // codes of length base
  for (int c = 0; c < chain; ++c)
    l[chainAt + c] = static_cast<uint16_t>(c + 1 < chain ? base + 2 + c : longest);
  int placed = 0;
  for (int s = 0; s < n; ++s) {
    if (l[s]) continue;
    l[s] = static_cast<uint16_t>(placed++ < a ? base : base + 1);
  }
  return l;
}

}  // namespace wyq::test

#endif
