// The 32f entries' row driver against one f32Driver call on the same piece, bit for bit: four and three
// channels, kernels three taps wide (which the x86-64 AVX2 and SSE4.2 builds run with every window row in
// registers, each part of a row in its own operand order), five wide (which the AVX2 build runs so too) and
// one wide; one channel three wide (which both builds run so too), widths 1 … 3 × 8 + 1 pixels and four wide
// ones (every part of a row: the 8- or 4-float body, the 4- or 2-float step and the last floats one at a
// time; the pixel pairs, the steps after them and the one or two last pixels), kernel heights 1 … 5, samples
// and taps with NaNs of random payloads and both signs, ±infinity, −0 and subnormals, every rounding mode
// with FTZ and DAZ. Sources and destinations lie against a no-access page (after the last row, or before the
// first), the destination rows with padding that must keep its bytes.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "image/filter/general/general.h"
#include "support/buffers.h"
#include "support/random.h"
#include "support/test_code.h"

namespace {

namespace gen = wyq::WYQ_CODE::image::filter::general;
using wyq::test::Guard;
using wyq::test::GuardedImage;
using wyq::test::Rng;

// NaNs (quiet and signalling, both signs, random payloads) in about a quarter of the values, so that two
// NaNs meet in many products and sums; the rest ordinary values, ±infinity, −0 and subnormals.
// sparse: NaNs in about one value in twelve, so that the NaN of one product often survives a row's sums
// and the operand order of its last additions decides the payload.
float oddValue(Rng& rng, bool sparse = false) {
  uint32_t u;
  switch (rng.below(sparse ? 48 : 12)) {
    case 0: case 1: case 2: u = 0x7F800000u | static_cast<uint32_t>(1 + rng.below(0x7FFFFF)); break;
    case 3: u = 0xFF800000u | static_cast<uint32_t>(1 + rng.below(0x7FFFFF)); break;
    case 4: u = rng.below(2) ? 0x7F800000u : 0xFF800000u; break;
    case 5: u = 0x80000000u; break;
    case 6: u = static_cast<uint32_t>(1 + rng.below(0x7FFFFF)) | (rng.below(2) ? 0x80000000u : 0); break;
    default: {
      const float v = static_cast<float>(rng.unit() * 4 - 2);
      std::memcpy(&u, &v, 4);
    }
  }
  float v;
  std::memcpy(&v, &u, 4);
  return v;
}

// A sample's bits placed at window column x, row y of a piece.
struct Planted {
  int x, y;
  uint32_t bits;
};

// The first row and byte at which two destinations of h rows (rowBytes, and pad bytes more but in the last)
// differ, with the floats there; false where they agree.
struct Difference {
  int row, byte;
  uint32_t a, b;
};
bool firstDifference(GuardedImage<uint8_t>& a, GuardedImage<uint8_t>& b, int h, int rowBytes, int pad, Difference* d) {
  for (int y = 0; y < h; ++y) {
    const int n = y + 1 < h ? rowBytes + pad : rowBytes;
    if (std::memcmp(a.row(y), b.row(y), n) != 0) {
      int x = 0;
      while (a.row(y)[x] == b.row(y)[x]) ++x;
      d->row = y;
      d->byte = x;
      std::memcpy(&d->a, a.row(y) + (x & ~3), 4);
      std::memcpy(&d->b, b.row(y) + (x & ~3), 4);
      return true;
    }
  }
  return false;
}

// One piece through f32BandDriver<CH> and through f32Driver<CH>; false after the first difference. With
// planted values: every other sample and every tap ordinary (the taps finite, a few zero), so that NaN
// outputs are only where a planted value reaches.
template <int CH>
bool samePiece(int kw, int kh, int w, int h, uint64_t seed, bool sparse = false,
               const std::vector<Planted>* planted = nullptr) {
  Rng rng(seed);
  const int ax = (kw - 1) / 2, ay = (kh - 1) / 2;
  const int sw = w + kw - 1, sh = h + kh - 1;
  const Guard side = seed & 1 ? Guard::After : Guard::Before;
  GuardedImage<float> src(sw * CH, sh, static_cast<int>(sw * CH * 4 + 4 * (seed % 3)), side);
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < sw * CH; ++x)
      src.row(y)[x] = planted ? static_cast<float>(rng.unit() * 4 - 2) : oddValue(rng, sparse);
  if (planted)
    for (const Planted& p : *planted) std::memcpy(&src.row(p.y)[p.x], &p.bits, 4);
  std::vector<float> taps(static_cast<size_t>(kw) * kh);
  for (float& t : taps) {
    if (planted) t = rng.below(16) ? static_cast<float>(rng.unit() - 0.5) : 0.0f;
    else t = rng.below(3) ? static_cast<float>(rng.unit() - 0.5) : oddValue(rng, sparse);
  }
  gen::SpecHeader spec{};
  spec.kind = gen::Kind32f;
  spec.kernelWidth = kw;
  spec.kernelHeight = kh;
  spec.kernel = taps.data();
  spec.numChannels = CH;
  const int rowBytes = w * CH * 4, pad = static_cast<int>(4 * (seed % 5));
  GuardedImage<uint8_t> a(rowBytes, h, rowBytes + pad, side == Guard::After ? Guard::Before : Guard::After);
  GuardedImage<uint8_t> b(rowBytes, h, rowBytes + pad, side == Guard::After ? Guard::Before : Guard::After);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < (y + 1 < h ? rowBytes + pad : rowBytes); ++x)
      a.row(y)[x] = b.row(y)[x] = static_cast<uint8_t>(0xA5 ^ x);
  const uint8_t* first = reinterpret_cast<const uint8_t*>(src.row(ay)) + ax * CH * 4;
  static const unsigned kModes[] = {0x1F80, 0x3F80, 0x5F80, 0x7F80, 0x9FC0, 0xFFC0};
  const unsigned saved = _mm_getcsr();
  _mm_setcsr(kModes[seed % 6]);
  gen::f32BandDriver<CH>(first, src.step(), a.data(), a.step(), w, h, &spec, nullptr);
  gen::f32Driver<CH>(first, src.step(), b.data(), b.step(), w, h, &spec, nullptr);
  _mm_setcsr(saved);
  Difference at;
  if (firstDifference(a, b, h, rowBytes, pad, &at)) {
    ADD_FAILURE() << "C" << CH << " kernel " << kw << "x" << kh << " region " << w << "x" << h << " seed " << seed
                  << ": row " << at.row << " byte " << at.byte << " reads " << std::hex << at.a << ", one call gives "
                  << at.b;
    return false;
  }
  return true;
}

TEST(GeneralFilter32f, RowDriverGivesOneCallsBitsEveryWidth) {
  // NaN payloads of an instrumented library's build need not be the optimised build's.
  if (wyq::test::librarySanitized()) GTEST_SKIP() << "NaN payloads";
  const int shapes[][2] = {{3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}, {1, 3}, {5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}};
  uint64_t seed = 11;
  // Two NaNs meet in one given product of a row's last float in a few cases only: several seeds a shape.
  for (int round = 0; round < 4; ++round)
    for (const auto& k : shapes)
      for (int w = 1; w <= 3 * 8 + 1; ++w)
        for (int h : {1, 2, 4}) {
          ASSERT_TRUE(samePiece<4>(k[0], k[1], w, h, ++seed));
          ASSERT_TRUE(samePiece<3>(k[0], k[1], w, h, ++seed));
          if (k[0] == 3) {
            ASSERT_TRUE(samePiece<1>(3, k[1], w, h, ++seed));
          }
        }
  // One channel, kernels 8G + 3 wide: pieces narrower than a register (the border strips), whole registers
  // of two rows at a time (AVX2) or of the row sweeps with their taps in registers (SSE4.2), an odd last
  // row, one register left of a pair, and the floats past the last one.
  for (int round = 0; round < 4; ++round)
    for (int kh : {1, 2, 3, 11})
      for (int w = 1; w <= 3 * 8 + 1; ++w)
        for (int h : {1, 2, 3, 4}) ASSERT_TRUE(samePiece<1>(11, kh, w, h, ++seed, round & 1));
  for (int w : {1, 2, 3, 5, 7, 8, 16, 17, 33, 45})
    for (int h : {1, 5}) ASSERT_TRUE(samePiece<1>(19, 3, w, h, ++seed));
  for (int w : {301, 302, 303, 304}) {
    ASSERT_TRUE(samePiece<4>(3, 3, w, 5, ++seed));
    ASSERT_TRUE(samePiece<3>(3, 3, w, 5, ++seed));
    ASSERT_TRUE(samePiece<1>(3, 3, w, 5, ++seed));
    ASSERT_TRUE(samePiece<1>(3, 4, w + 4, 5, ++seed));
    ASSERT_TRUE(samePiece<1>(11, 11, w, 5, ++seed));
    ASSERT_TRUE(samePiece<4>(5, 5, w, 5, ++seed));
    ASSERT_TRUE(samePiece<3>(5, 5, w, 5, ++seed));
  }
}

// The SSE4.2 build's one-channel kernels 8G + 3 wide run their whole registers in an operand order of the
// compiler's choice where no tap is NaN and every exception is masked, and take the registers of a row
// that hold a NaN output again by the one call's order: two NaNs of different payloads (or one and the
// NaN of infinity × 0) placed so that they meet only in the last register of a row, only in the floats
// past it, only in one row (the first or the last) of many, or in many rows and registers; and in a tall
// piece, rows of many NaN outputs apart, the rows after the first taking the words.
TEST(GeneralFilter32f, RowDriverGivesOneCallsNaNsWhereNaNsMeet) {
  if (wyq::test::librarySanitized()) GTEST_SKIP() << "NaN payloads";
  Rng rng(140);
  const auto nan = [&rng] {
    return (rng.below(2) ? 0x7F800000u : 0xFF800000u) | static_cast<uint32_t>(1 + rng.below(0x7FFFFF));
  };
  uint64_t seed = 500;
  for (int round = 0; round < 24; ++round)
    for (int kh : {1, 3, 11})
      for (int w : {8, 40, 41, 43, 64}) {
        const int body = w & ~3, sw = w + 10, sh = (kh == 1 ? 6 : 7) + kh - 1, h = sh - kh + 1;
        // Window columns c reach the outputs c - 10 … c of a row, window rows r the rows r - kh + 1 … r.
        const int spots[][2] = {{body + 5 + static_cast<int>(rng.below(4)), static_cast<int>(rng.below(sh))},
                                {sw - 2, static_cast<int>(rng.below(sh))},
                                {static_cast<int>(rng.below(sw - 1)), 0},
                                {static_cast<int>(rng.below(sw - 1)), sh - 1},
                                {static_cast<int>(rng.below(sw - 1)), static_cast<int>(rng.below(sh))}};
        for (const auto& at : spots) {
          const int x = at[0] < sw - 1 ? at[0] : sw - 2;
          std::vector<Planted> planted = {{x, at[1], nan()}, {x + 1, at[1], rng.below(4) ? nan() : 0x7F800000u}};
          if (rng.below(3) == 0) planted.push_back({static_cast<int>(rng.below(sw)), at[1], nan()});
          ASSERT_TRUE(samePiece<1>(11, kh, w, h, ++seed, false, &planted));
        }
      }
  // A tall piece: a row of many NaN outputs sends the rows after it to the words (one more such row among
  // them).
  for (int round = 0; round < 8; ++round)
    for (int kh : {1, 3}) {
      std::vector<Planted> planted;
      for (int y : {4, 5 + kh + 17 + static_cast<int>(rng.below(6))})
        for (int x = 0; x + 1 < 50; x += 12) {
          planted.push_back({x, y, nan()});
          planted.push_back({x + 1, y, nan()});
        }
      ASSERT_TRUE(samePiece<1>(11, kh, 40, 44, ++seed, false, &planted));
    }
}

#ifdef WYQ_F32_WIDE_SIDES
// The one-channel entry's side strips of whole registers against the common cut of the same call (the
// border driver with ax- and right-pixel strips and the same row driver), bit for bit: kernels 11 and 19
// wide and 1, 2, 3 and 11 high (two rows mirrored: a bottom strip of two rows), every width modulo 8 and
// some wide ones, every border kind with the top and bottom in memory or not, NaN pairs of random payloads
// planted where the two cuts' pieces differ (the left strip, the inner region's last floats, the right
// strip) and elsewhere, among the rows. The source lies against a no-access page, the destination rows with
// padding that must keep its bytes.
TEST(GeneralFilter32f, WideSidesGiveTheCommonCutsBits) {
  if (wyq::test::librarySanitized()) GTEST_SKIP() << "NaN payloads";
  namespace flt = wyq::WYQ_CODE::image::filter;
  Rng rng(141);
  const auto nan = [&rng] {
    return (rng.below(2) ? 0x7F800000u : 0xFF800000u) | static_cast<uint32_t>(1 + rng.below(0x7FFFFF));
  };
  const int kinds[] = {BorderRepl, BorderMirr, BorderConst};
  int taken = 0, cases = 0;
  for (int kw : {11, 19})
    for (int kh : {1, 2, 3, 11})
      for (int w : {2 * kw + 9, 2 * kw + 10, 2 * kw + 11, 2 * kw + 12, 2 * kw + 13, 2 * kw + 14, 2 * kw + 15,
                    2 * kw + 16, 64, 643, 648})
        for (int round = 0; round < 6; ++round) {
          const int h = kh + 1 + static_cast<int>(rng.below(2 * kh));
          const int border = kinds[round % 3] | (round < 3 ? 0 : 0x10 * static_cast<int>(1 + rng.below(3)));
          // The source: the region's rows and, where the border word says so, the rows above and below it
          // that the windows reach; flush against the no-access page at the end without them.
          const int above = border & 0x10 ? (kh - 1) / 2 : 0, below = border & 0x20 ? kh / 2 : 0;
          const int sh = h + above + below;
          GuardedImage<float> src(w, sh, w * 4 + 4 * static_cast<int>(rng.below(3)),
                                  round & 1 ? Guard::After : Guard::Before);
          for (int y = 0; y < sh; ++y)
            for (int x = 0; x < w; ++x) src.row(y)[x] = static_cast<float>(rng.unit() * 4 - 2);
          for (int i = 0; i < 6; ++i) {
            // Columns c reach the outputs c - right … c + ax of a row: the left strip, the right-hand span,
            // anywhere.
            const int spans[] = {static_cast<int>(rng.below(kw)), w - kw + static_cast<int>(rng.below(kw - 1)),
                                 static_cast<int>(rng.below(w - 1))};
            const int x = spans[i % 3], y = static_cast<int>(rng.below(sh));
            const uint32_t p[2] = {nan(), rng.below(4) ? nan() : 0x7F800000u};
            std::memcpy(&src.row(y)[x], &p[0], 4);
            std::memcpy(&src.row(y)[x + 1], &p[1], 4);
          }
          std::vector<float> taps(static_cast<size_t>(kw) * kh);
          for (float& v : taps) v = rng.below(16) ? static_cast<float>(rng.unit() - 0.5) : 0.0f;
          gen::SpecHeader spec{};
          spec.kind = gen::Kind32f;
          spec.kernelWidth = kw;
          spec.kernelHeight = kh;
          spec.kernel = taps.data();
          spec.numChannels = 1;
          const float value = static_cast<float>(rng.unit());
          const int rowBytes = w * 4, pad = 4 * static_cast<int>(rng.below(3));
          const size_t area = 4 * flt::borderArea(kw, kh, w, h) + 256;
          std::vector<uint8_t> bufA(area), bufB(area);
          GuardedImage<uint8_t> a(rowBytes, h, rowBytes + pad, Guard::After);
          GuardedImage<uint8_t> b(rowBytes, h, rowBytes + pad, Guard::After);
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < (y + 1 < h ? rowBytes + pad : rowBytes); ++x)
              a.row(y)[x] = b.row(y)[x] = static_cast<uint8_t>(0xA5 ^ x);
          const uint8_t* first = reinterpret_cast<const uint8_t*>(src.row(above));
          // A region whose wider strips the buffer does not hold takes the common cut.
          ++cases;
          if (!gen::f32WideSides(first, src.step(), a.data(), a.step(), w, h, border, &value, bufA.data(), &spec,
                                 flt::workArea(bufA.data(), area - 256)))
            continue;
          ++taken;
          flt::filterWithBorder(first, src.step(), b.data(), b.step(), w, h, flt::Window(kw, kh), border, &value,
                                flt::CopyKind{4, 1}, bufB.data(), &gen::f32BandDriver<1>, &spec,
                                flt::workArea(bufB.data(), area - 256));
          Difference at;
          if (firstDifference(a, b, h, rowBytes, pad, &at)) {
            ADD_FAILURE() << "kernel " << kw << "x" << kh << " region " << w << "x" << h << " border " << std::hex
                          << border << ": row " << std::dec << at.row << " float " << at.byte / 4 << " reads "
                          << std::hex << at.a << ", the common cut gives " << at.b;
            return;
          }
        }
  EXPECT_GT(taken, cases / 2) << "of " << cases;  // regions the wider strips fit
}
#endif

}  // namespace
