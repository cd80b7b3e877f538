// Hand-made deflate block bodies for the inflate tests: literals, matches and the end-of-block code under
// a code given by its lengths (the fixed code, or any lengths a test passes to wyqsInflateBuildHuffTable),
// written from RFC 1951 independently of the library.
#ifndef WYQ_TESTS_COMPRESS_INFLATE_BLOCK_WRITER_H
#define WYQ_TESTS_COMPRESS_INFLATE_BLOCK_WRITER_H

#include <cstdint>
#include <vector>

namespace wyq::test {

class BitWriter {
 public:
  // k bits of v, least significant first (the order of deflate's fixed-width fields).
  void bits(uint32_t v, int k) {
    for (int i = 0; i < k; ++i) bit((v >> i) & 1);
  }
  // A Huffman code: most significant bit first.
  void code(uint32_t c, int len) {
    for (int i = len - 1; i >= 0; --i) bit((c >> i) & 1);
  }
  void bit(uint32_t b) {
    if (n_ % 8 == 0) bytes_.push_back(0);
    bytes_.back() |= static_cast<uint8_t>(b << (n_ % 8));
    ++n_;
  }
  void alignToByte() {
    while (n_ % 8) bit(0);
  }
  size_t bitCount() const { return n_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  size_t n_ = 0;
};

// Canonical codes of a length set (RFC 1951, 3.2.2).
inline std::vector<uint32_t> canonicalCodes(const std::vector<uint16_t>& lens) {
  uint32_t count[17] = {}, next[17] = {};
  for (uint16_t l : lens) ++count[l];
  count[0] = 0;
  uint32_t code = 0;
  for (int l = 1; l <= 16; ++l) {
    code = (code + count[l - 1]) << 1;
    next[l] = code;
  }
  std::vector<uint32_t> codes(lens.size());
  for (size_t s = 0; s < lens.size(); ++s)
    if (lens[s]) codes[s] = next[lens[s]]++;
  return codes;
}

inline std::vector<uint16_t> fixedLitLens() {
  std::vector<uint16_t> l(288);
  for (int s = 0; s < 288; ++s) l[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
  return l;
}
inline std::vector<uint16_t> fixedDistLens() { return std::vector<uint16_t>(32, 5); }

// RFC 1951, 3.2.5: base lengths and extra bits of length symbols 257 to 285, base distances and extra bits
// of distance codes 0 to 29.
inline constexpr uint16_t kLengthBases[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                              31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
inline constexpr uint8_t kLengthExtraBits[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
inline constexpr uint16_t kDistanceBases[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                                33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                                1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
inline constexpr uint8_t kDistanceExtraBits[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                                   6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

class BlockWriter {
 public:
  BlockWriter(std::vector<uint16_t> litLens, std::vector<uint16_t> distLens)
      : litLens_(std::move(litLens)), distLens_(std::move(distLens)), lit_(canonicalCodes(litLens_)),
        dist_(canonicalCodes(distLens_)) {}
  static BlockWriter fixed() { return BlockWriter(fixedLitLens(), fixedDistLens()); }

  void symbol(int s) { w_.code(lit_[s], litLens_[s]); }
  void literal(uint8_t b) { symbol(b); }
  void end() { symbol(256); }
  void distanceCode(int d) { w_.code(dist_[d], distLens_[d]); }
  void match(uint32_t len, uint32_t dist) {
    int l = 28;
    while (kLengthBases[l] > len) --l;
    if (len == 258) l = 28;
    else if (l == 28) l = 27;
    symbol(257 + l);
    w_.bits(len - kLengthBases[l], kLengthExtraBits[l]);
    int d = 29;
    while (kDistanceBases[d] > dist) --d;
    distanceCode(d);
    w_.bits(dist - kDistanceBases[d], kDistanceExtraBits[d]);
  }
  BitWriter& bits() { return w_; }
  const std::vector<uint8_t>& bytes() const { return w_.bytes(); }

 private:
  std::vector<uint16_t> litLens_, distLens_;
  std::vector<uint32_t> lit_, dist_;
  BitWriter w_;
};

}  // namespace wyq::test

#endif
