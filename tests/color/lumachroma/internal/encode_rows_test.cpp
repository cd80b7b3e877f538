// The encoder row kernels with their vector prefixes against the same kernels' scalar bodies: every row
// length 1..131 (every register tail of the widest build, twice over), source and destination offsets mod
// 16, every family and source reader, every destination form; the bytes after the row keep their
// sentinel. Sources mix random bytes with 0 and 255, so whole groups reach the clamps (the HDTV limits,
// the YUV V range).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "color/lumachroma/lumachroma.h"
#include "support/random.h"

namespace {

namespace lc = wyq::WYQ_CODE::color::lumachroma;

constexpr size_t kMaxLen = 131;
constexpr uint8_t kSentinel = 0xA5;

std::vector<uint8_t> sourceBytes(size_t n, uint64_t seed) {
  std::vector<uint8_t> v(n);
  wyq::test::Rng rng(seed);
  for (uint8_t& b : v) {
    const uint32_t u = static_cast<uint32_t>(rng.next());
    b = (u & 3) == 0 ? ((u & 4) ? 255 : 0) : static_cast<uint8_t>(u >> 8);
  }
  return v;
}

// Two source rows of one reader kind (a 4:2:0 kernel reads both) of 2·kMaxLen pixels, taken at byte
// offset `off`: interleaved bytes, or three planes.
template <class Row>
struct SourceOf;
template <int Bpp, bool Bgr>
struct SourceOf<lc::PackedRow<Bpp, Bgr>> {
  static constexpr size_t kBytes = 2 * kMaxLen * Bpp + 16;
  std::vector<uint8_t> bytes = sourceBytes(2 * kBytes, 11 + Bpp + Bgr);
  lc::PackedRow<Bpp, Bgr> at(size_t off, int row) const { return {bytes.data() + row * kBytes + off}; }
};
template <>
struct SourceOf<lc::PlanarRow> {
  static constexpr size_t kBytes = 2 * kMaxLen + 16;
  std::vector<uint8_t> bytes = sourceBytes(6 * kBytes, 17);
  lc::PlanarRow at(size_t off, int row) const {
    const uint8_t* p = bytes.data() + 3 * row * kBytes + off;
    return {p, p + kBytes, p + 2 * kBytes};
  }
};

// Four destination rows (luma, second luma or chroma, chroma) in sentinel buffers.
struct Rows {
  static constexpr size_t kBytes = 4 * kMaxLen + 32;
  uint8_t buf[4][kBytes];
  Rows() { std::memset(buf, kSentinel, sizeof buf); }
  uint8_t* at(int k, size_t dof) { return buf[k] + dof; }
};

// Compares the vector and scalar forms of kernel(vector, row0, row1, rows, n, dof) at every n 1..kMaxLen
// (pixels, or 2 x 2 blocks of a row pair) and several source and destination offsets.
template <class Row, class Kernel>
void compareForms(const std::string& what, Kernel kernel) {
  const SourceOf<Row> src;
  for (size_t off : {0, 1, 7, 13})
    for (size_t dof : {0, 3, 9})
      for (size_t n = 1; n <= kMaxLen; ++n) {
        Rows want, got;
        kernel(false, src.at(off, 0), src.at(off, 1), want, n, dof);
        kernel(true, src.at(off, 0), src.at(off, 1), got, n, dof);
        for (int k = 0; k < 4; ++k)
          if (std::memcmp(want.buf[k], got.buf[k], Rows::kBytes) != 0) {
            size_t i = 0;
            while (want.buf[k][i] == got.buf[k][i]) ++i;
            FAIL() << what << ": length " << n << ", offsets " << off << "/" << dof << ", row " << k << " byte "
                   << i << ": " << int(got.buf[k][i]) << " for " << int(want.buf[k][i]);
          }
      }
}

template <class Fam, class Row>
void everyKernel(const std::string& name) {
  compareForms<Row>(name + " 4:4:4 planes", [](bool v, const Row& s, const Row&, Rows& d, size_t n, size_t o) {
    if (v) lc::row444Planes<Fam, Row, true>(s, d.at(0, o), d.at(1, o), d.at(2, o), n);
    else lc::row444Planes<Fam, Row, false>(s, d.at(0, o), d.at(1, o), d.at(2, o), n);
  });
  compareForms<Row>(name + " 4:4:4 three-byte", [](bool v, const Row& s, const Row&, Rows& d, size_t n, size_t o) {
    if (v) lc::row444Packed<Fam, Row, true>(s, d.at(0, o), n, 3);
    else lc::row444Packed<Fam, Row, false>(s, d.at(0, o), n, 3);
  });
  compareForms<Row>(name + " 4:2:2 planes", [](bool v, const Row& s, const Row&, Rows& d, size_t n, size_t o) {
    if (v) lc::row422Planes<Fam, lc::Lone::OwnChroma, Row, true>(s, d.at(0, o), d.at(1, o), d.at(2, o), n);
    else lc::row422Planes<Fam, lc::Lone::OwnChroma, Row, false>(s, d.at(0, o), d.at(1, o), d.at(2, o), n);
  });
  compareForms<Row>(name + " 4:2:2 Y0 Cb Y1 Cr", [](bool v, const Row& s, const Row&, Rows& d, size_t n, size_t o) {
    if (v) lc::row422Packed<Fam, lc::kYCbCr422, Row, true>(s, d.at(0, o), n);
    else lc::row422Packed<Fam, lc::kYCbCr422, Row, false>(s, d.at(0, o), n);
  });
  compareForms<Row>(name + " 4:2:2 Cb Y0 Cr Y1", [](bool v, const Row& s, const Row&, Rows& d, size_t n, size_t o) {
    if (v) lc::row422Packed<Fam, lc::kCbYCr422, Row, true>(s, d.at(0, o), n);
    else lc::row422Packed<Fam, lc::kCbYCr422, Row, false>(s, d.at(0, o), n);
  });
  compareForms<Row>(name + " 4:2:2 Y0 Cr Y1 Cb", [](bool v, const Row& s, const Row&, Rows& d, size_t n, size_t o) {
    if (v) lc::row422Packed<Fam, lc::kYCrCb422, Row, true>(s, d.at(0, o), n);
    else lc::row422Packed<Fam, lc::kYCrCb422, Row, false>(s, d.at(0, o), n);
  });
  for (int interleaved = 0; interleaved < 2; ++interleaved)
    compareForms<Row>(name + (interleaved ? " 4:2:0 two planes" : " 4:2:0 planes"),
                      [=](bool v, const Row& s0, const Row& s1, Rows& d, size_t n, size_t o) {
                        uint8_t* c2 = interleaved ? nullptr : d.at(3, o);
                        if (v) lc::rowPair420<Fam, Row, true>(s0, s1, d.at(0, o), d.at(1, o), d.at(2, o), c2, n, interleaved != 0);
                        else lc::rowPair420<Fam, Row, false>(s0, s1, d.at(0, o), d.at(1, o), d.at(2, o), c2, n, interleaved != 0);
                      });
}

template <class Fam>
void everyReader(const std::string& name) {
  everyKernel<Fam, lc::PackedRow<3, false>>(name + " RGB C3");
  everyKernel<Fam, lc::PackedRow<3, true>>(name + " BGR C3");
  everyKernel<Fam, lc::PackedRow<4, false>>(name + " RGB C4");
  everyKernel<Fam, lc::PackedRow<4, true>>(name + " BGR C4");
  everyKernel<Fam, lc::PlanarRow>(name + " planes");
}

TEST(LumaChromaEncodeRows, VectorEqualsScalar) {
  everyReader<lc::Bt601>("BT.601");
  everyReader<lc::Yuv>("YUV");
  everyReader<lc::Bt709Csc>("709CSC");
  everyReader<lc::Bt709Hdtv>("709HDTV");
}

}  // namespace
