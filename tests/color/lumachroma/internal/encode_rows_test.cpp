// The encoder row kernels with their vector prefixes against the same kernels' scalar bodies: every row
// length 1..131 (every register tail of the widest build, twice over; 4:1:1 rows to 262 pixels), source
// and destination offsets mod 16, every family and source reader, every destination form; the bytes after
// the row, and the kept fourth bytes of four-byte 4:4:4 pixels, keep their sentinel. Sources mix random
// bytes with 0 and 255, so whole groups reach the clamps (the HDTV limits, the YUV V range).
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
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
  compareForms<Row>(name + " 4:4:4 four-byte", [](bool v, const Row& s, const Row&, Rows& d, size_t n, size_t o) {
    if (v) lc::row444Packed<Fam, Row, true>(s, d.at(0, o), n, 4);
    else lc::row444Packed<Fam, Row, false>(s, d.at(0, o), n, 4);
  });
  // 2n or 2n − 1 pixels (every width mod 4, and two vector steps of the widest build), with and without
  // the luma of the last w mod 4 pixels.
  for (int tail = 0; tail < 2; ++tail)
    compareForms<Row>(name + (tail ? " 4:1:1 with luma tail" : " 4:1:1"),
                      [=](bool v, const Row& s, const Row&, Rows& d, size_t n, size_t o) {
                        const size_t w = 2 * n - (n & 2 ? 1 : 0);
                        if (v) lc::row411<Fam, Row, true>(s, d.at(0, o), d.at(1, o), d.at(2, o), w, tail != 0);
                        else lc::row411<Fam, Row, false>(s, d.at(0, o), d.at(1, o), d.at(2, o), w, tail != 0);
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

// The four-byte rows in pixel order (BT.601), the vector prefix against the scalar body: every colour once
// through a 4:2:2 row (every luma) and a 4:4:4 row (every chroma of one pixel), and every pair of group differences S0 − S1, S2 − S1 (byte positions 0
// and 2 against green) that a 4:2:0 block or a 4:2:2 pair can have, its channel sums at their smallest
// (each sum spread over the group's pixels as evenly as it goes, so sums of 0 and of 4·255 both occur).
template <bool Bgr>
void fourByteRowsEveryValue(const std::string& name) {
  typedef lc::PackedRow<4, Bgr> Row;
  constexpr size_t kGroups = 2048;
  std::vector<uint8_t> src[2], want[3], got[3];
  for (auto& v : src) v.assign(8 * kGroups, 0);
  for (int k = 0; k < 3; ++k) want[k].assign(4 * kGroups, 0), got[k].assign(4 * kGroups, 0);
  // Both luma rows (the second from byte 2·kGroups) and the chroma rows.
  const auto compare = [&](const std::string& what) {
    for (int k = 0; k < 3; ++k) {
      for (size_t i = 0; i < want[k].size(); ++i)
        if (want[k][i] != got[k][i]) {
          ADD_FAILURE() << name << " " << what << ": plane " << k << " byte " << i << ": " << int(got[k][i]) << " for "
                        << int(want[k][i]);
          return false;
        }
    }
    return true;
  };
  // Every colour: 2·kGroups pixels a row (a length the compiler does not see, which would otherwise warn
  // about the scalar tail it cannot prove empty).
  volatile size_t rowLength = 2 * kGroups;
  for (uint32_t first = 0; first < (1u << 24); first += 2 * kGroups) {
    for (size_t x = 0; x < 2 * kGroups; ++x) {
      const uint32_t c = first + static_cast<uint32_t>(x);
      uint8_t* q = src[0].data() + 4 * x;
      q[0] = static_cast<uint8_t>(c), q[1] = static_cast<uint8_t>(c >> 8), q[2] = static_cast<uint8_t>(c >> 16);
      q[3] = static_cast<uint8_t>(x * 37);
    }
    const Row s{src[0].data()};
    const size_t len = rowLength;
    lc::row422Planes<lc::Bt601, lc::Lone::OwnChroma, Row, false>(s, want[0].data(), want[1].data(), want[2].data(), len);
    lc::row422Planes<lc::Bt601, lc::Lone::OwnChroma, Row, true>(s, got[0].data(), got[1].data(), got[2].data(), len);
    if (!compare("colours from " + std::to_string(first))) return;
    // The same colours one by one (4:4:4, every chroma of a single pixel).
    lc::row444Planes<lc::Bt601, Row, false>(s, want[0].data(), want[1].data(), want[2].data(), len);
    lc::row444Planes<lc::Bt601, Row, true>(s, got[0].data(), got[1].data(), got[2].data(), len);
    if (!compare("4:4:4 colours from " + std::to_string(first))) return;
  }
  // Every difference pair of groups of n pixels (n = 4: 2 x 2 blocks, n = 2: pairs of a row).
  for (int n : {4, 2}) {
    const int top = 255 * n;
    size_t g = 0;
    const auto flush = [&]() {
      if (g == 0) return true;
      const Row s0{src[0].data()}, s1{src[1].data()};
      bool ok;
      if (n == 4) {
        lc::rowPair420<lc::Bt601, Row, false>(s0, s1, want[0].data(), want[0].data() + kGroups * 2, want[1].data(), want[2].data(), g, false);
        lc::rowPair420<lc::Bt601, Row, true>(s0, s1, got[0].data(), got[0].data() + kGroups * 2, got[1].data(), got[2].data(), g, false);
        ok = compare("4:2:0 blocks");
      } else {
        lc::row422Planes<lc::Bt601, lc::Lone::OwnChroma, Row, false>(s0, want[0].data(), want[1].data(), want[2].data(), 2 * g);
        lc::row422Planes<lc::Bt601, lc::Lone::OwnChroma, Row, true>(s0, got[0].data(), got[1].data(), got[2].data(), 2 * g);
        ok = compare("4:2:2 pairs");
      }
      g = 0;
      return ok;
    };
    for (int d0 = -top; d0 <= top; ++d0)
      for (int d2 = -top; d2 <= top; ++d2) {
        const int s1 = std::max({0, -d0, -d2});
        const int sums[3] = {s1 + d0, s1, s1 + d2};
        if (sums[0] > top || sums[2] > top) continue;
        // Pixel i of the group: (sum + i) / n of each sum; pixels 0, 1 in the first row, 2, 3 in the second.
        for (int i = 0; i < n; ++i) {
          uint8_t* q = src[i / 2].data() + 4 * (2 * g + i % 2);
          for (int b = 0; b < 3; ++b) q[b] = static_cast<uint8_t>((sums[b] + i) / n);
          q[3] = static_cast<uint8_t>(d0 + d2);
        }
        if (++g == kGroups && !flush()) return;
      }
    if (!flush()) return;
  }
}

TEST(LumaChromaEncodeRows, FourByteRowsEveryColourAndGroupDifference) {
  fourByteRowsEveryValue<false>("RGB C4");
  fourByteRowsEveryValue<true>("BGR C4");
}

// Every colour through both luma rows of the 4:2:0 row pairs, three- and four-byte pixels, the second row
// the colours of the first shifted by one pixel: the vector prefix against the scalar body (BT.601, whose
// x86-64 rows form the luma from the chroma's pixel differences, and the 709 studio range, split into
// channel registers).
template <class Fam, int Bpp, bool Bgr>
void rowPairsEveryColour(const std::string& name) {
  typedef lc::PackedRow<Bpp, Bgr> Row;
  constexpr size_t kBlocks = 2048, kPixels = 2 * kBlocks;
  std::vector<uint8_t> src(2 * Bpp * kPixels), want(3 * kPixels), got(3 * kPixels);
  volatile size_t blocks = kBlocks;  // a length the compiler does not see (see above)
  for (uint32_t first = 0; first < (1u << 24); first += kPixels) {
    for (size_t r = 0; r < 2; ++r)
      for (size_t x = 0; x < kPixels; ++x) {
        const uint32_t c = first + static_cast<uint32_t>((x + r) % kPixels);
        uint8_t* q = src.data() + Bpp * (r * kPixels + x);
        q[0] = static_cast<uint8_t>(c), q[1] = static_cast<uint8_t>(c >> 8), q[2] = static_cast<uint8_t>(c >> 16);
        if (Bpp == 4) q[3] = static_cast<uint8_t>(x * 37);
      }
    const Row s0{src.data()}, s1{src.data() + Bpp * kPixels};
    const size_t n = blocks;
    uint8_t* w = want.data();
    uint8_t* g = got.data();
    lc::rowPair420<Fam, Row, false>(s0, s1, w, w + kPixels, w + 2 * kPixels, w + 2 * kPixels + kBlocks, n, false);
    lc::rowPair420<Fam, Row, true>(s0, s1, g, g + kPixels, g + 2 * kPixels, g + 2 * kPixels + kBlocks, n, false);
    for (size_t i = 0; i < want.size(); ++i)
      if (want[i] != got[i]) {
        ADD_FAILURE() << name << ": colours from " << first << ", byte " << i << ": " << int(got[i]) << " for "
                      << int(want[i]);
        return;
      }
  }
}

TEST(LumaChromaEncodeRows, RowPairsEveryColour) {
  rowPairsEveryColour<lc::Bt601, 4, true>("BT.601 BGR C4");
  rowPairsEveryColour<lc::Bt601, 3, false>("BT.601 RGB C3");
  rowPairsEveryColour<lc::Bt709Csc, 4, true>("709CSC BGR C4");
  rowPairsEveryColour<lc::Bt709Csc, 3, true>("709CSC BGR C3");
}

}  // namespace
