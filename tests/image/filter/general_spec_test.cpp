// The general filter's queries and spec words, the check orders of its entries, the rounding table (each
// case at two widths), the double-precision filter read in place, the caller's MXCSR, and agreement of
// the builds.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "general_ref.h"
#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

// Tests the general border filter from its size queries through its spec to its output, and the
// double-precision filter that needs no spec. The usual order is query, Init, an optional SetMode,
// then the filter call with a work buffer of the queried size. The struct below owns the memory of
// a spec: the library gets the raw start, while the tests read the spec's words from the next
// 64-byte boundary. Reference values come from hand-worked tables, from the summation orders in
// general_ref.h, or from a second run under other conditions.
struct Block64 {
  std::vector<uint8_t> mem;
  // The extra 64 bytes cover the move to the boundary, which takes at most 63, so n bytes remain
  // usable behind it wherever the vector is allocated.
  explicit Block64(size_t n) : mem(n + 64) {}
  FilterBorderSpec* spec() { return reinterpret_cast<FilterBorderSpec*>(mem.data()); }
  uint8_t* data() { return mem.data(); }
  // Rounds the address up to a multiple of 64: 0x1010 + 63 = 0x104F, and clearing the low six bits
  // gives 0x1040. An address already on the boundary stays as it is.
  const uint8_t* base() const {
    return reinterpret_cast<const uint8_t*>((reinterpret_cast<uintptr_t>(mem.data()) + 63) & ~uintptr_t{63});
  }
  // The offset counts bytes from the aligned base, not words, so word(12) is the fourth 32-bit
  // word.
  int32_t word(int offset) const {
    int32_t v;
    std::memcpy(&v, base() + offset, 4);
    return v;
  }
};

}  // namespace

TEST(FilterBorderSpec, SizeQueries) {
  int32_t spec = -1, buf = -1;
  ASSERT_EQ(wyqiFilterBorderGetSize({3, 3}, {100, 100}, Elem8u, Elem16s, 1, &spec, &buf), StatusOk);
  EXPECT_EQ(buf, 1375);
  // The size includes 63 bytes for reaching the boundary: 447 = 384 + 63. InitsReadOnlyTheKernel
  // takes the same 63 off again to find the end of the tables.
  EXPECT_EQ(spec, 447);
  // Integer taps are sized as float taps exactly where Init_16s takes float taps.
  struct Q { int kw, kh; ElemType data; int ch; bool asFloat; };
  // With 16s data, integer taps stay integer only for one channel, a width of at least 3 and at
  // least two rows: 3 x 2 does, while 3 x 1 and 2 x 5 do not. The 16u cases all count as float and
  // the 8u cases all stay integer.
  const Q cases[] = {{1, 1, Elem16s, 1, true},  {2, 5, Elem16s, 1, true}, {3, 1, Elem16s, 1, true},
                     {3, 3, Elem16s, 3, true},  {3, 3, Elem16s, 4, true}, {3, 3, Elem16u, 1, true},
                     {5, 2, Elem16u, 4, true},  {3, 2, Elem16s, 1, false}, {1, 1, Elem8u, 1, false},
                     {3, 3, Elem8u, 3, false}};
  for (const Q& q : cases) {
    int32_t s7, b7, s13, b13;
    ASSERT_EQ(wyqiFilterBorderGetSize({q.kw, q.kh}, {40, 30}, q.data, Elem16s, q.ch, &s7, &b7), StatusOk);
    ASSERT_EQ(wyqiFilterBorderGetSize({q.kw, q.kh}, {40, 30}, q.data, Elem32f, q.ch, &s13, &b13), StatusOk);
    // Both sizes have to match for a float case; for an integer case it is enough that one of them
    // differs.
    EXPECT_EQ(s7 == s13 && b7 == b13, q.asFloat) << q.kw << "x" << q.kh << " data " << q.data << " ch " << q.ch;
  }
  int32_t size = -1;
  EXPECT_EQ(wyqiFilterGetBufSize_64f_C1R({3, 3}, 10, &size), StatusOk);
  EXPECT_EQ(size, 243);
  EXPECT_EQ(wyqiFilterGetBufSize_64f_C1R({1, 5}, 16, &size), StatusOk);
  EXPECT_EQ(size, 160);
  // One column less than the width of 16 above brings the size from 160 down to 0. The filter
  // still wants a pointer then, as InPlaceNeighbourhood shows.
  EXPECT_EQ(wyqiFilterGetBufSize_64f_C1R({1, 5}, 15, &size), StatusOk);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(wyqiFilterGetBufSize_64f_C1R({3, 3}, 10, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiFilterGetBufSize_64f_C1R({0, 3}, 10, &size), ErrSize);
  // Sizes past 2^31 - 1: ErrSizeOverflow, the buffer size 0, the spec size untouched.
  const struct { Size2D k, r; ElemType data, taps; int ch; } huge[] = {
      {{40000, 40000}, {50000, 50000}, Elem32f, Elem32f, 4}, {{30000, 30000}, {30000, 30000}, Elem8u, Elem16s, 1},
      {{20000, 20000}, {10, 10}, Elem8u, Elem16s, 1},       {{20000, 20000}, {10, 10}, Elem64f, Elem64f, 1},
      {{1, 30000}, {30000, 10}, Elem64f, Elem64f, 1}};
  // The overflow can come from different places. A 20000 x 20000 kernel of doubles needs
  // 400,000,000 x 8 = 3.2e9 bytes for its taps alone, while the 1 x 30000 kernel has only 240,000
  // bytes of taps and overflows all the same.
  for (const auto& h : huge) {
    // Set again for each case, because the buffer size must be seen to become 0 and the spec size
    // to keep its 77.
    spec = 77, buf = 77;
    EXPECT_EQ(wyqiFilterBorderGetSize(h.k, h.r, h.data, h.taps, h.ch, &spec, &buf), ErrSizeOverflow);
    EXPECT_EQ(buf, 0);
    EXPECT_EQ(spec, 77);
  }
  size = 77;
  EXPECT_EQ(wyqiFilterGetBufSize_64f_C1R({40000, 40000}, 10, &size), ErrSizeOverflow);
  EXPECT_EQ(size, 0);
  // Check order of the query.
  EXPECT_EQ(wyqiFilterBorderGetSize({0, 3}, {10, 10}, 99, 99, 9, nullptr, nullptr), ErrSize);
  // Double taps go only with double data here, and double data only with one channel. The null
  // pointers are tried with valid types and channels, after the call above has shown that a bad
  // size wins over everything else.
  EXPECT_EQ(wyqiFilterBorderGetSize({3, 3}, {10, 10}, Elem8u, Elem64f, 1, &spec, &buf), ErrDataType);
  EXPECT_EQ(wyqiFilterBorderGetSize({3, 3}, {10, 10}, Elem64f, Elem64f, 2, &spec, &buf), ErrChannelCode);
  EXPECT_EQ(wyqiFilterBorderGetSize({3, 3}, {10, 10}, Elem64f, Elem64f, 1, nullptr, &buf), ErrNullPointer);
  EXPECT_EQ(wyqiFilterBorderGetSize({3, 3}, {10, 10}, Elem16s, 1, 1, &spec, &buf), ErrDataType);
  EXPECT_EQ(wyqiFilterBorderGetSize({3, 3}, {10, 10}, Elem16s, Elem16s, 5, &spec, &buf), ErrChannelCode);
  EXPECT_EQ(wyqiFilterBorderGetSize({3, 3}, {10, 10}, Elem16s, Elem16s, 1, &spec, nullptr), ErrNullPointer);
}

TEST(FilterBorderSpec, InitAndSetMode) {
  Block64 b(4096);
  const int16_t k9[9] = {1, 2, 1, 2, 4, 2, 1, 2, 1};
  const float f9[9] = {1, 2, 1, 2, 4, 2, 1, 2, 1};
  const double d9[9] = {1, 2, 1, 2, 4, 2, 1, 2, 1};
  // Byte offsets from the spec's aligned base, for use with word().
  const int kRoundMode = 52, kOffset = 56;
  // WarnRoundFlagIgnored per kind.
  EXPECT_EQ(wyqiFilterBorderInit_16s(k9, {3, 3}, 16, Elem16u, 1, 0x11, b.spec()), WarnRoundFlagIgnored);
  // Word 0 tells which path Init chose. In this test 0 and 1 stand for integer taps on 8u and 16s
  // data, and 3, 4 and 5 for float taps on 8u, 16s and 16u data. The flag 0x10 in the mode
  // survives only with integer taps: 0x12 is stored whole for 8u, but on a float path it is stored
  // as 2 and Init returns the warning.
  EXPECT_EQ(b.word(0), 5);
  EXPECT_EQ(b.word(kRoundMode), 1);
  EXPECT_EQ(wyqiFilterBorderInit_16s(k9, {3, 3}, 16, Elem8u, 1, 0x12, b.spec()), StatusOk);
  EXPECT_EQ(b.word(0), 0);
  EXPECT_EQ(b.word(kRoundMode), 0x12);
  EXPECT_EQ(wyqiFilterBorderInit_32f(f9, {3, 3}, Elem8u, 1, 0x12, b.spec()), WarnRoundFlagIgnored);
  EXPECT_EQ(b.word(0), 3);
  EXPECT_EQ(b.word(kRoundMode), 2);
  // A 1 x 1 kernel on 16s data takes the float path, yet there is no warning, because mode 1
  // carries no flag to drop.
  EXPECT_EQ(wyqiFilterBorderInit_16s(k9, {1, 1}, 1, Elem16s, 1, 1, b.spec()), StatusOk);
  EXPECT_EQ(b.word(0), 4);
  EXPECT_EQ(wyqiFilterBorderInit_16s(k9, {3, 2}, 1, Elem16s, 1, 0x11, b.spec()), StatusOk);
  EXPECT_EQ(b.word(0), 1);
  EXPECT_EQ(wyqiFilterBorderInit_16s(k9, {3, 3}, 1, Elem16s, 3, 0x11, b.spec()), WarnRoundFlagIgnored);
  EXPECT_EQ(b.word(0), 4);
  // Divisor classes.
  EXPECT_EQ(wyqiFilterBorderInit_16s(k9, {3, 3}, 8, Elem8u, 1, 1, b.spec()), StatusOk);
  // A divisor of 8 is class 1, and the words beside it fit 8 = 2^3, half of 8 and 8 - 1. Class 2
  // takes 6, which is no power of two, and also -4, so a negative divisor does not count as a
  // power of two whatever its magnitude.
  EXPECT_EQ(b.word(12), 1);
  EXPECT_EQ(b.word(16), 3);
  EXPECT_EQ(b.word(20), 4);
  EXPECT_EQ(b.word(44), 7);
  EXPECT_EQ(wyqiFilterBorderInit_16s(k9, {3, 3}, 6, Elem8u, 1, 1, b.spec()), StatusOk);
  EXPECT_EQ(b.word(12), 2);
  EXPECT_EQ(wyqiFilterBorderInit_16s(k9, {3, 3}, -4, Elem8u, 1, 1, b.spec()), StatusOk);
  EXPECT_EQ(b.word(12), 2);
  // Check order: ErrDivisorZero after the type, channel and rounding checks.
  EXPECT_EQ(wyqiFilterBorderInit_16s(nullptr, {3, 3}, 0, 99, 9, 7, b.spec()), ErrNullPointer);
  // Each call mends the fault that the one before reported and keeps those behind it, which gives
  // the order pointer, size, data type, channels, rounding mode, divisor.
  EXPECT_EQ(wyqiFilterBorderInit_16s(k9, {3, 0}, 0, 99, 9, 7, b.spec()), ErrSize);
  EXPECT_EQ(wyqiFilterBorderInit_16s(k9, {3, 3}, 0, Elem32f, 9, 7, b.spec()), ErrDataType);
  EXPECT_EQ(wyqiFilterBorderInit_16s(k9, {3, 3}, 0, Elem8u, 5, 7, b.spec()), ErrChannelCode);
  EXPECT_EQ(wyqiFilterBorderInit_16s(k9, {3, 3}, 0, Elem8u, 1, 3, b.spec()), ErrRoundMode);
  EXPECT_EQ(wyqiFilterBorderInit_16s(k9, {3, 3}, 0, Elem8u, 1, 1, b.spec()), ErrDivisorZero);
  EXPECT_EQ(wyqiFilterBorderInit_32f(f9, {3, 3}, Elem64f, 1, 1, b.spec()), ErrDataType);
  EXPECT_EQ(wyqiFilterBorderInit_32f(f9, {3, 3}, Elem32f, 1, 0x13, b.spec()), ErrRoundMode);
  // The double form refuses modes 0 and 2 and accepts 0x11 below without the warning that the
  // float paths give for the flag.
  for (int mode : {0, 2}) EXPECT_EQ(wyqiFilterBorderInit_64f(d9, {3, 3}, Elem64f, 1, mode, b.spec()), ErrRoundMode);
  EXPECT_EQ(wyqiFilterBorderInit_64f(d9, {3, 3}, Elem64f, 2, 1, b.spec()), ErrChannelCode);
  EXPECT_EQ(wyqiFilterBorderInit_64f(d9, {3, 3}, Elem32f, 1, 1, b.spec()), ErrDataType);
  EXPECT_EQ(wyqiFilterBorderInit_64f(d9, {3, 3}, Elem64f, 1, 0x11, b.spec()), StatusOk);
  EXPECT_EQ(wyqiFilterBorderSetMode(HintNone, 0, b.spec()), StatusOk);
  EXPECT_EQ(wyqiFilterBorderSetMode(HintNone, 0, nullptr), ErrNullPointer);
  // The double spec has to be replaced first, since the next call is about 32f data: there a
  // nonzero offset is refused with ErrMode.
  EXPECT_EQ(wyqiFilterBorderInit_32f(f9, {3, 3}, Elem32f, 1, 1, b.spec()), StatusOk);
  EXPECT_EQ(wyqiFilterBorderSetMode(HintNone, 5, b.spec()), ErrMode);
  // Offset 3 with divisor 16: word offsetF = 48, and 3 added to every result.
  EXPECT_EQ(wyqiFilterBorderInit_16s(k9, {3, 3}, 16, Elem8u, 1, 1, b.spec()), StatusOk);
  // The hint decides the flag in the rounding word: HintAccurate turns 1 into 0x11, and HintNone
  // turns it back into 1. The offset is kept twice, as the integer 3 and as the float 3 x 16 = 48,
  // which can be added to the sum before the division.
  EXPECT_EQ(wyqiFilterBorderSetMode(HintAccurate, 3, b.spec()), StatusOk);
  EXPECT_EQ(b.word(kOffset), 3);
  float offF;
  std::memcpy(&offF, b.base() + 60, 4);
  EXPECT_EQ(offF, 48.0f);
  EXPECT_EQ(b.word(kRoundMode), 0x11);
  // The same offset given a second time replaces the first. If it were added instead, the outputs
  // compared at the end would differ by 6, not 3.
  EXPECT_EQ(wyqiFilterBorderSetMode(HintNone, 3, b.spec()), StatusOk);
  EXPECT_EQ(b.word(kRoundMode), 1);
  const int w = 20, h = 4;
  std::vector<uint8_t> src(w * h), dst(w * h), dst0(w * h);
  for (int i = 0; i < w * h; ++i) src[i] = static_cast<uint8_t>(i * 37);
  int32_t specSize, bufSize;
  ASSERT_EQ(wyqiFilterBorderGetSize({3, 3}, {w, h}, Elem8u, Elem16s, 1, &specSize, &bufSize), StatusOk);
  std::vector<uint8_t> buf(bufSize);
  ASSERT_EQ(wyqiFilterBorder_8u_C1R(src.data(), w, dst.data(), w, {w, h}, BorderRepl, nullptr, b.spec(), buf.data()), StatusOk);
  EXPECT_EQ(wyqiFilterBorderSetMode(HintNone, 0, b.spec()), StatusOk);
  ASSERT_EQ(wyqiFilterBorder_8u_C1R(src.data(), w, dst0.data(), w, {w, h}, BorderRepl, nullptr, b.spec(), buf.data()), StatusOk);
  // The taps sum to the divisor 16, so without an offset no output passes 255. With it 250 becomes
  // 253 and 254 stops at 255. Adding 48 before dividing by 16 moves every result by exactly 3, so
  // rounding cannot disturb the comparison.
  for (int i = 0; i < w * h; ++i) EXPECT_EQ(dst[i], std::min(255, dst0[i] + 3)) << i;
}

// Each case on a uniform image with a kernel 3 x 3 whose only tap is the centre: every output is f(v).
TEST(FilterBorder, RoundingTable) {
  // The flag int16 picks the Init function: the divisor counts only when it is true and the tap
  // only when it is false, since the integer kernel's centre is fixed at 1.
  struct R {
    ElemType data;
    bool int16;
    int32_t divisor;
    int mode;
    float tap;
    int32_t v, offset, want;
  };
  // Mode 0 cuts toward zero, mode 1 rounds ties to even and mode 2 rounds ties away from zero: 5 /
  // 2 = 2.5 gives 2, 2 and 3, and 7 / 2 = 3.5 gives 3, 4 and 4. The offset joins before rounding:
  // 50 / 9 + 10 = 15.56 gives 16 in mode 1 and 15 in mode 0. The last rows saturate: 2 x 20000
  // stops at 32767, and -5 becomes 0 in 16u.
  const R cases[] = {
      {Elem8u, true, 2, 1, 1, 5, 0, 2},      {Elem8u, true, 2, 1, 1, 7, 0, 4},
      {Elem8u, true, 2, 2, 1, 5, 0, 3},      {Elem8u, true, 2, 2, 1, 7, 0, 4},
      {Elem8u, true, 2, 0, 1, 5, 0, 2},      {Elem8u, true, 2, 0, 1, 7, 0, 3},
      {Elem8u, true, 3, 0, 1, 8, 0, 2},      {Elem8u, true, 9, 1, 1, 50, 10, 16},
      {Elem8u, true, 9, 0, 1, 50, 10, 15},   {Elem8u, true, 1, 1, 1, 250, 10, 255},
      {Elem16s, true, 4, 0, 1, 6, 0, 1},     {Elem16s, true, 4, 2, 1, 10, 0, 3},
      {Elem16s, true, 4, 2, 1, -10, 0, -3},  {Elem16s, true, 4, 1, 1, 10, 0, 2},
      {Elem16s, true, 4, 1, 1, -10, 0, -2},  {Elem16s, true, -3, 1, 1, 7, 0, -2},
      {Elem16s, true, -3, 1, 1, -7, 0, 2},   {Elem16s, true, 6, 1, 1, 9, 0, 2},
      {Elem16s, true, 6, 1, 1, 15, 0, 2},    {Elem16s, true, 6, 1, 1, -9, 0, -2},
      {Elem16s, true, 6, 1, 1, -15, 0, -2},  {Elem16s, true, 6, 2, 1, 15, 0, 3},
      {Elem16s, true, 6, 2, 1, -15, 0, -3},  {Elem16s, true, 6, 0, 1, -17, 0, -2},
      {Elem8u, false, 1, 0, 0.5f, 7, 0, 3},  {Elem8u, false, 1, 1, 0.5f, 7, 0, 4},
      {Elem8u, false, 1, 2, 0.5f, 5, 0, 3},  {Elem8u, false, 1, 1, 0.5f, 5, 0, 2},
      {Elem16s, false, 1, 1, 0.5f, -5, 0, -2}, {Elem16s, false, 1, 2, 0.5f, -5, 0, -3},
      {Elem8u, false, 1, 1, 250.4f, 1, 10, 255}, {Elem8u, false, 1, 1, 250.4f, 1, 0, 250},
      {Elem16s, false, 1, 1, 2, 20000, 0, 32767}, {Elem16s, false, 1, 1, 2, -20000, 0, -32768},
      {Elem16u, false, 1, 1, 2, 35000, 0, 65535}, {Elem16u, false, 1, 1, -1, 5, 0, 0}};
  for (const R& c : cases)
    for (int w : {15, 17}) {
      // Three rows are enough, because the replicated border of a uniform image repeats the same
      // value and the edge pixels must give the same result as the inner one.
      const int h = 3;
      Block64 b(4096);
      const int16_t k16[9] = {0, 0, 0, 0, 1, 0, 0, 0, 0};
      const float k32[9] = {0, 0, 0, 0, c.tap, 0, 0, 0, 0};
      const StatusCode init = c.int16 ? wyqiFilterBorderInit_16s(k16, {3, 3}, c.divisor, c.data, 1, c.mode, b.spec())
                                      : wyqiFilterBorderInit_32f(k32, {3, 3}, c.data, 1, c.mode, b.spec());
      ASSERT_EQ(init, StatusOk);
      // Must follow Init, since it changes the spec that Init has just written.
      if (c.offset) ASSERT_EQ(wyqiFilterBorderSetMode(HintNone, c.offset, b.spec()), StatusOk);
      int32_t specSize, bufSize;
      // The tap type has to match the Init used above, because the sizes for integer and float
      // taps can differ.
      ASSERT_EQ(wyqiFilterBorderGetSize({3, 3}, {w, h}, c.data, c.int16 ? Elem16s : Elem32f, 1, &specSize, &bufSize),
                StatusOk);
      std::vector<uint8_t> buf(bufSize);
      // Widened to 32 bits so that one loop can compare all three data types, negative results
      // included.
      std::vector<int32_t> got(w * h);
      if (c.data == Elem8u) {
        std::vector<uint8_t> s(w * h, static_cast<uint8_t>(c.v)), d(w * h);
        ASSERT_EQ(wyqiFilterBorder_8u_C1R(s.data(), w, d.data(), w, {w, h}, BorderRepl, nullptr, b.spec(), buf.data()), StatusOk);
        for (int i = 0; i < w * h; ++i) got[i] = d[i];
      } else if (c.data == Elem16s) {
        std::vector<int16_t> s(w * h, static_cast<int16_t>(c.v)), d(w * h);
        ASSERT_EQ(wyqiFilterBorder_16s_C1R(s.data(), 2 * w, d.data(), 2 * w, {w, h}, BorderRepl, nullptr, b.spec(), buf.data()), StatusOk);
        for (int i = 0; i < w * h; ++i) got[i] = d[i];
      } else {
        std::vector<uint16_t> s(w * h, static_cast<uint16_t>(c.v)), d(w * h);
        ASSERT_EQ(wyqiFilterBorder_16u_C1R(s.data(), 2 * w, d.data(), 2 * w, {w, h}, BorderRepl, nullptr, b.spec(), buf.data()), StatusOk);
        for (int i = 0; i < w * h; ++i) got[i] = d[i];
      }
      for (int i = 0; i < w * h; ++i)
        ASSERT_EQ(got[i], c.want) << "data " << c.data << " divisor " << c.divisor << " mode " << c.mode << " v " << c.v
                                  << " width " << w << " at " << i;
    }
}

TEST(FilterBorder, CheckOrder) {
  Block64 b(4096);
  const float f9[9] = {1, 2, 1, 2, 4, 2, 1, 2, 1};
  // A spec belongs to one data type and one channel count. This one fits the three-channel float
  // entry called below, so the failures before the mismatch cases come from the arguments.
  ASSERT_EQ(wyqiFilterBorderInit_32f(f9, {3, 3}, Elem32f, 3, 1, b.spec()), StatusOk);
  const int w = 8, h = 4;
  std::vector<float> src(w * h * 3), dst(w * h * 3);
  int32_t specSize, bufSize;
  ASSERT_EQ(wyqiFilterBorderGetSize({3, 3}, {w, h}, Elem32f, Elem32f, 3, &specSize, &bufSize), StatusOk);
  std::vector<uint8_t> buf(bufSize);
  const float v[3] = {1, 2, 3};
  const int step = w * 12;
  auto call = [&](const float* s, float* d, int ss, int ds, Size2D r, int border, const float* value,
                  FilterBorderSpec* sp, uint8_t* bf) { return wyqiFilterBorder_32f_C3R(s, ss, d, ds, r, border, value, sp, bf); };
  EXPECT_EQ(call(nullptr, dst.data(), step, step, {w, h}, 1, v, b.spec(), buf.data()), ErrNullPointer);
  EXPECT_EQ(call(src.data(), dst.data(), step, step, {w, h}, 1, v, b.spec(), nullptr), ErrNullPointer);
  // The border word 0x16 needs the constant, so a null value is an error here, while the calls
  // with BorderRepl elsewhere in this file pass null and succeed.
  EXPECT_EQ(call(src.data(), dst.data(), step, step, {w, h}, 0x16, nullptr, b.spec(), buf.data()), ErrNullPointer);
  // Both steps are 0 as well, which shows that the region is checked before them. The next call
  // pairs a step of 0 with a bad border word, and the step wins.
  EXPECT_EQ(call(src.data(), dst.data(), 0, 0, {0, h}, 0x16, v, b.spec(), buf.data()), ErrSize);
  EXPECT_EQ(call(src.data(), dst.data(), 0, step, {w, h}, 0x102, v, b.spec(), buf.data()), ErrStep);
  // A row takes 8 x 12 = 96 bytes, so 95 is one too few.
  EXPECT_EQ(call(src.data(), dst.data(), step, step - 1, {w, h}, 0x102, v, b.spec(), buf.data()), ErrStep);
  EXPECT_EQ(call(src.data(), dst.data(), step, step, {w, h}, 0x102, v, b.spec(), buf.data()), ErrBorder);
  // A word with only some side bits and no kind is refused, because the other sides would have
  // nothing to be filled from. With all four sides in memory, 0xF0 below is accepted without a
  // kind.
  EXPECT_EQ(call(src.data(), dst.data(), step, step, {w, h}, 0x10, v, b.spec(), buf.data()), ErrBorder);
  EXPECT_EQ(call(src.data(), dst.data(), step, step, {w, h}, 2, v, b.spec(), buf.data()), ErrBorder);
  // All sides in memory: the neighbours are read around the region.
  std::vector<float> padded((w + 2) * (h + 2) * 3);
  // The region starts one row and one pixel into the padded image: 10 x 3 + 3 = 33 floats. That
  // leaves the ring of one pixel that a 3 x 3 kernel reads around it.
  EXPECT_EQ(call(padded.data() + (w + 2) * 3 + 3, dst.data(), (w + 2) * 12, step, {w, h}, 0xF0, v, b.spec(), buf.data()),
            StatusOk);
  EXPECT_EQ(call(src.data(), dst.data(), step, step, {w, h}, 1, v, b.spec(), buf.data()), StatusOk);
  // Specs of another channel count or kind.
  ASSERT_EQ(wyqiFilterBorderInit_32f(f9, {3, 3}, Elem32f, 1, 1, b.spec()), StatusOk);
  // The copy is compared after the refused call, so a mismatch has to be found before any output
  // is written.
  std::vector<float> before = dst;
  EXPECT_EQ(call(src.data(), dst.data(), step, step, {w, h}, 1, v, b.spec(), buf.data()), ErrSpecMismatch);
  EXPECT_EQ(dst, before);
  const double d9[9] = {1, 2, 1, 2, 4, 2, 1, 2, 1};
  ASSERT_EQ(wyqiFilterBorderInit_64f(d9, {3, 3}, Elem64f, 1, 1, b.spec()), StatusOk);
  std::vector<uint8_t> s8(w * h), d8(w * h);
  EXPECT_EQ(wyqiFilterBorder_8u_C1R(s8.data(), w, d8.data(), w, {w, h}, 1, nullptr, b.spec(), buf.data()), ErrSpecMismatch);
  const int16_t k9[9] = {1, 2, 1, 2, 4, 2, 1, 2, 1};
  // Here the type differs only in sign, and then only the channel count is wrong; both are still
  // refused.
  ASSERT_EQ(wyqiFilterBorderInit_16s(k9, {3, 3}, 16, Elem16s, 1, 1, b.spec()), StatusOk);
  std::vector<uint16_t> s16(w * h * 3), d16(w * h * 3);
  EXPECT_EQ(wyqiFilterBorder_16u_C1R(s16.data(), 2 * w, d16.data(), 2 * w, {w, h}, 1, nullptr, b.spec(), buf.data()), ErrSpecMismatch);
  EXPECT_EQ(wyqiFilterBorder_16s_C3R(reinterpret_cast<int16_t*>(s16.data()), 6 * w, reinterpret_cast<int16_t*>(d16.data()), 6 * w,
                                     {w, h}, 1, nullptr, b.spec(), buf.data()), ErrSpecMismatch);
}

// The double-precision filter read in place, against the orders of its definition.
TEST(Filter64f, InPlaceNeighbourhood) {
  // Kernel size, anchor and region size. The anchor may lie outside the kernel, as in (4, -2) for
  // 3 x 3, since it only shifts the neighbourhood against the source pointer.
  struct C { int kw, kh, ax, ay, w, h; };
  const C cases[] = {{3, 3, -1, 0, 9, 4},  {3, 3, 1, 1, 10, 3},  {1, 1, 0, 0, 5, 2},   {1, 5, 0, 2, 15, 3},
                     {1, 5, 0, 4, 16, 3},  {1, 2, 0, 0, 30, 2},  {6, 1, 2, 0, 17, 2},  {10, 1, 0, 0, 19, 2},
                     {10, 2, 9, 1, 11, 3}, {14, 1, 3, 0, 8, 2},  {17, 1, 5, 0, 13, 2}, {8, 1, 7, 0, 9, 1},
                     {12, 1, 4, 0, 7, 2},  {7, 2, 3, 1, 9, 2},   {9, 3, 4, 1, 6, 3},   {13, 2, 0, 0, 5, 2},
                     {3, 4, 1, 1, 9, 3},   {2, 2, 0, 0, 7, 2},   {5, 4, 2, 3, 6, 2},   {11, 3, 5, 1, 4, 2},
                     {15, 1, 7, 0, 9, 2},  {4, 3, 1, 1, 5, 2},   {21, 2, 0, 0, 3, 2},  {1, 9, 0, 0, 40, 2},
                     {3, 3, 4, -2, 7, 3},  {6, 2, 2, 1, 9, 3},   {10, 3, 4, 1, 13, 2}, {14, 2, -3, 5, 6, 2}};
  // The seed also picks the side of the guard page. It rises by one per run and each case has
  // three runs, so every case meets both sides.
  uint64_t seed = 11;
  for (const C& c : cases)
    for (int bufShift : {0, 1, 3}) {
      // The neighbourhood: columns ax - (kw - 1) … ax + w - 1, rows ay - (kh - 1) … ay + h - 1.
      const int nw = c.w + c.kw - 1, nh = c.h + c.kh - 1;
      // Position of the neighbourhood's first element relative to the source pointer. A 3 x 3
      // kernel with anchor (1, 1) gives (-1, -1), so the pointer below lands on row 1, column 1 of
      // the image, which holds the neighbourhood and nothing more.
      const int x0 = c.ax - (c.kw - 1), y0 = c.ay - (c.kh - 1);
      GuardedImage<double> nb(nw, nh, nw * 8, seed & 1 ? Guard::After : Guard::Before);
      Rng rng(seed++);
      std::vector<double> kernel(c.kw * c.kh);
      for (double& k : kernel) k = rng.unit() * 2 - 1;
      // The magnitudes run from 2^-20 to just under 2^20 with mixed signs, so adding the products
      // in another order would usually change the last bits. That is what makes the exact
      // comparison below a test of the order.
      for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x) nb.row(y)[x] = (1 + rng.unit()) * std::ldexp(1.0, static_cast<int>(rng.below(40)) - 20) * (rng.below(2) ? 1 : -1);
      const double* src = nb.row(-y0) - x0;
      SentinelImage<double> dst(c.w, c.h, 8, 0);
      int32_t size = -1;
      ASSERT_EQ(wyqiFilterGetBufSize_64f_C1R({c.kw, c.kh}, c.w, &size), StatusOk);
      // Unaligned work buffers, and a work buffer whose reported size is 0 still has to be given.
      std::vector<uint8_t> work(size + 8);
      ASSERT_EQ(wyqiFilter_64f_C1R(src, nw * 8, dst.data(), dst.step(), {c.w, c.h}, kernel.data(), {c.kw, c.kh},
                                   {c.ax, c.ay}, work.data() + bufShift), StatusOk);
      EXPECT_TRUE(dst.intact());
      for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
          // The kernel is read backwards, as in a true convolution: for 3 x 3 the first
          // neighbourhood element, p(0, 0), meets kernel[8].
          auto p = [&](int r, int col) {
            return nb.row(y + r)[x + col] * kernel[(c.kh - 1 - r) * c.kw + (c.kw - 1 - col)];
          };
          const double want = filter_ref::value64f(c.kw, c.kh, p);
          // Bytes are compared instead of values, because == would take -0.0 and +0.0 for equal.
          ASSERT_EQ(std::memcmp(&dst.row(y)[x], &want, 8), 0)
              << c.kw << "x" << c.kh << " at " << x << "," << y << ": " << dst.row(y)[x] << " vs " << want;
        }
    }
  // A one-tap kernel shows the mirroring: element (i, j) = (2, 1) of a 3 x 3 kernel with anchor (1, 1).
  {
    std::vector<double> img(8 * 8);
    for (int i = 0; i < 64; ++i) img[i] = i;
    const double kernel[9] = {0, 0, 0, 0, 0, 2, 0, 0, 0};
    std::vector<double> out(4 * 4);
    uint8_t work[256];
    // The tap of 2 is in column 2 of row 1, and x + 1 - 2 makes each output read the element to
    // its left. The first output is 2 x img[17] = 34.
    ASSERT_EQ(wyqiFilter_64f_C1R(&img[2 * 8 + 2], 64, out.data(), 32, {4, 4}, kernel, {3, 3}, {1, 1}, work), StatusOk);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(out[y * 4 + x], 2 * img[(2 + y) * 8 + (2 + x + 1 - 2)]);
  }
  // A 3 x 3 kernel starts from +0.0; a 3 x 4 one from p(0, 0): negative zeros tell them apart.
  {
    std::vector<double> img(8 * 8, -0.0);
    const double k33[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1}, k34[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    double out[2];
    uint8_t work[512];
    ASSERT_EQ(wyqiFilter_64f_C1R(&img[3 * 8 + 3], 64, out, 16, {2, 1}, k33, {3, 3}, {1, 1}, work), StatusOk);
    // The sum 0.0 + -0.0 is +0.0, so a start from zero loses the sign. A sum that starts from the
    // first product adds only negative zeros and keeps it.
    EXPECT_FALSE(std::signbit(out[0]));
    ASSERT_EQ(wyqiFilter_64f_C1R(&img[3 * 8 + 3], 64, out, 16, {2, 1}, k34, {3, 4}, {1, 1}, work), StatusOk);
    EXPECT_TRUE(std::signbit(out[0]));
  }
  // Check order.
  std::vector<double> s(64), d(64);
  const double k[9] = {};
  uint8_t work[256];
  EXPECT_EQ(wyqiFilter_64f_C1R(s.data(), 64, d.data(), 64, {4, 4}, nullptr, {3, 3}, {1, 1}, work), ErrNullPointer);
  EXPECT_EQ(wyqiFilter_64f_C1R(s.data(), 64, d.data(), 64, {4, 0}, k, {3, 3}, {1, 1}, work), ErrSize);
  // The source step has to hold a row of the neighbourhood, not of the region: (4 + 3 - 1) x 8 =
  // 48 bytes, so 47 fails. The destination needs 4 x 8 = 32, so 31 fails. The last call uses
  // exactly 48 and 32 and succeeds.
  EXPECT_EQ(wyqiFilter_64f_C1R(s.data(), 47, d.data(), 64, {4, 4}, k, {3, 3}, {1, 1}, work), ErrStep);
  EXPECT_EQ(wyqiFilter_64f_C1R(s.data() + 9, 48, d.data(), 31, {4, 4}, k, {3, 3}, {1, 1}, work), ErrStep);
  EXPECT_EQ(wyqiFilter_64f_C1R(s.data() + 9, 48, d.data(), 32, {4, 4}, k, {3, 3}, {1, 1}, nullptr), ErrNullPointer);
  // Even a 1 x 1 kernel needs a work pointer.
  EXPECT_EQ(wyqiFilter_64f_C1R(s.data(), 64, d.data(), 64, {4, 4}, k, {1, 1}, {0, 0}, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiFilter_64f_C1R(s.data() + 9, 48, d.data(), 32, {4, 4}, k, {3, 3}, {1, 1}, work), StatusOk);
}

// Integer taps give the same bytes under every rounding field; no call changes the caller's MXCSR.
TEST(FilterBorder, CallersRoundingField) {
  const int w = 33, h = 5;
  std::vector<uint8_t> src(w * h * 3);
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i * 97 + 13);
  const int16_t k9[9] = {3, -1, 2, 5, 7, 1, -2, 4, 3};
  const float f9[9] = {0.3f, -0.1f, 0.25f, 0.5f, 0.75f, 0.125f, -0.2f, 0.4f, 0.3f};
  // One reference image for integer taps and one for float taps, filled in the first round, when
  // the field is 0, so the later rounds have something to compare with.
  std::vector<uint8_t> want[2];
  // The four settings of the MXCSR rounding bits: nearest, down, up and toward zero.
  for (int field : {0x0000, 0x2000, 0x4000, 0x6000}) {
    for (int form = 0; form < 2; ++form) {
      Block64 b(8192);
      if (form == 0) ASSERT_EQ(wyqiFilterBorderInit_16s(k9, {3, 3}, 6, Elem8u, 3, RoundZero, b.spec()), StatusOk);
      else ASSERT_EQ(wyqiFilterBorderInit_32f(f9, {3, 3}, Elem8u, 3, RoundHalfAway, b.spec()), StatusOk);
      int32_t specSize, bufSize;
      ASSERT_EQ(wyqiFilterBorderGetSize({3, 3}, {w, h}, Elem8u, form == 0 ? Elem16s : Elem32f, 3, &specSize, &bufSize), StatusOk);
      std::vector<uint8_t> buf(bufSize), dst(w * h * 3);
      const unsigned saved = _mm_getcsr();
      _mm_setcsr((saved & ~0x6000u) | field);
      // Read back right before the call, so that the comparison starts from what the register
      // really held.
      const unsigned set = _mm_getcsr();
      const StatusCode st = wyqiFilterBorder_8u_C3R(src.data(), 3 * w, dst.data(), 3 * w, {w, h}, BorderMirr, nullptr,
                                                    b.spec(), buf.data());
      const unsigned after = _mm_getcsr();
      // The old state returns before the checks, so that neither the test framework nor the next
      // round works under a changed rounding mode.
      _mm_setcsr(saved);
      EXPECT_EQ(st, StatusOk);
      // The mask drops the low six bits, the sticky exception flags, which ordinary arithmetic may
      // set. The rounding field, the exception masks and the denormal controls must come back
      // unchanged.
      EXPECT_EQ(after & 0xFFC0u, set & 0xFFC0u) << "field " << field;
      // Float-tap sums run in the caller's environment; integer taps depend on no field.
      if (field == 0) want[form] = dst;
      else if (form == 0) EXPECT_EQ(dst, want[form]) << "field " << field;
    }
  }
}

TEST(FilterBorder, BuildsAgree) {
  const int w = 37, h = 6;
  // Room for four channels of 8-byte samples, more than any entry below reads from it.
  std::vector<uint8_t> bytes(w * h * 4 * 8);
  Rng rng(5);
  for (auto& v : bytes) v = static_cast<uint8_t>(rng.next());
  // Doubles and floats from the bytes, kept finite.
  std::vector<float> f(w * h * 4);
  std::vector<double> d(w * h);
  for (auto& v : f) v = static_cast<float>(rng.unit() * 4e6 - 2e6);
  for (auto& v : d) v = rng.unit() * 2 - 1;
  const int16_t k16[15] = {3, -1, 2, 5, 7, 1, -2, 4, 3, 9, 1, 1, -6, 2, 2};
  float k32[15];
  double k64[15];
  for (int i = 0; i < 15; ++i) k32[i] = static_cast<float>(rng.unit() - 0.5), k64[i] = rng.unit() - 0.5;
  Block64 b(8192);
  std::vector<uint8_t> buf(1 << 16);
  // The member taps picks the Init function: 0 for 16s, 1 for 32f, 2 for 64f. The member sample is
  // the size of one sample in bytes and goes into the step.
  struct E { const char* name; int ch; int taps; ElemType data; int sample; };
  const E entries[] = {{"wyqiFilterBorder_8u_C1R", 1, 0, Elem8u, 1},   {"wyqiFilterBorder_8u_C3R", 3, 1, Elem8u, 1},
                       {"wyqiFilterBorder_8u_C4R", 4, 0, Elem8u, 1},   {"wyqiFilterBorder_16s_C1R", 1, 0, Elem16s, 2},
                       {"wyqiFilterBorder_16s_C3R", 3, 1, Elem16s, 2}, {"wyqiFilterBorder_16s_C4R", 4, 0, Elem16s, 2},
                       {"wyqiFilterBorder_16u_C1R", 1, 1, Elem16u, 2}, {"wyqiFilterBorder_16u_C3R", 3, 0, Elem16u, 2},
                       {"wyqiFilterBorder_16u_C4R", 4, 1, Elem16u, 2}, {"wyqiFilterBorder_32f_C1R", 1, 1, Elem32f, 4},
                       {"wyqiFilterBorder_32f_C3R", 3, 1, Elem32f, 4}, {"wyqiFilterBorder_32f_C4R", 4, 1, Elem32f, 4},
                       {"wyqiFilterBorder_64f_C1R", 1, 2, Elem64f, 8}};
  for (const E& e : entries) {
    // Zero or above is accepted, so a warning from Init does not stop the test; only an error
    // does.
    if (e.taps == 0) ASSERT_GE(wyqiFilterBorderInit_16s(k16, {5, 3}, 7, e.data, e.ch, RoundNear, b.spec()), 0);
    else if (e.taps == 1) ASSERT_GE(wyqiFilterBorderInit_32f(k32, {5, 3}, e.data, e.ch, RoundHalfAway, b.spec()), 0);
    else ASSERT_EQ(wyqiFilterBorderInit_64f(k64, {5, 3}, Elem64f, 1, RoundNear, b.spec()), StatusOk);
    const void* src = e.data == Elem32f ? static_cast<const void*>(f.data())
                      : e.data == Elem64f ? static_cast<const void*>(d.data()) : static_cast<const void*>(bytes.data());
    const int step = w * e.ch * e.sample;
    using Fn = StatusCode (*)(const void*, int32_t, void*, int32_t, Size2D, BorderWord, const void*,
                              const FilterBorderSpec*, Wyq8u*);
    const uint8_t value[32] = {};
    // The spec is set up once, outside the callback, and every function handed in reads that same
    // spec. The builds therefore have to agree on its layout as well as on the output bytes.
    EXPECT_TRUE(buildsAgree("wyqimage", e.name, static_cast<size_t>(step) * h, [&](Fn fn, uint8_t* out) {
      return fn(src, step, out, step, Size2D{w, h}, BorderConst, value, b.spec(), buf.data());
    })) << e.name;
  }
}

// Init reverses the kernel into the spec (and builds its tables from it): the kernel flush against a
// no-access page at both ends, every tap count 1 .. 70 as a row and as a column, and two rows of it from
// three taps on (the integer path of 16s data), on every path of the three Inits; the spec's tables the
// same bytes as from an ordinary array.
TEST(FilterBorderSpec, InitsReadOnlyTheKernel) {
  struct Case {
    const char* name;
    ElemType data;
    int ch;
    int kind;  // 0: Init_16s, 1: Init_32f, 2: Init_64f
  };
  const Case cases[] = {{"16s taps, 8u data", Elem8u, 1, 0},      {"16s taps, 16s data", Elem16s, 1, 0},
                        {"16s taps, 16s data C3", Elem16s, 3, 0}, {"32f taps, 32f data", Elem32f, 1, 1},
                        {"32f taps, 8u data", Elem8u, 1, 1},      {"64f taps", Elem64f, 1, 2}};
  for (Guard g : {Guard::After, Guard::Before}) {
    GuardedArena side;
    for (const Case& c : cases)
      for (int n = 1; n <= 70; ++n)
        for (const Size2D k : {Size2D{n, 1}, Size2D{1, n}, Size2D{n, 2}}) {
          // Two-row kernels narrower than 3 are skipped, because 16s data takes the integer path
          // only from a width of 3.
          if (k.height == 2 && n < 3) continue;
          const size_t taps = static_cast<size_t>(k.width) * k.height;
          const ElemType kt = c.kind == 0 ? Elem16s : c.kind == 1 ? Elem32f : Elem64f;
          int32_t specSize = 0, bufSize = 0;
          ASSERT_EQ(wyqiFilterBorderGetSize(k, {8, 4}, c.data, kt, c.ch, &specSize, &bufSize), StatusOk);
          guardNote("FilterBorderInit, %s, kernel %dx%d, %s", c.name, k.width, k.height,
                    g == Guard::After ? "kernel ending at a page" : "kernel starting after a page");
          // Both blocks start out zeroed, so bytes that Init leaves unwritten are equal in the two
          // and cannot upset the comparison.
          Block64 spec[2] = {Block64(specSize), Block64(specSize)};
          auto init = [&](const void* kernel, Block64& b) {
            switch (c.kind) {
              case 0:
                return wyqiFilterBorderInit_16s(static_cast<const Wyq16s*>(kernel), k, 3, c.data, c.ch, RoundNear,
                                                b.spec());
              case 1:
                return wyqiFilterBorderInit_32f(static_cast<const Wyq32f*>(kernel), k, c.data, c.ch, RoundNear,
                                                b.spec());
              default:
                return wyqiFilterBorderInit_64f(static_cast<const Wyq64f*>(kernel), k, c.data, c.ch, RoundNear,
                                                b.spec());
            }
          };
          std::vector<uint8_t> kernel(taps * (c.kind == 0 ? 2 : c.kind == 1 ? 4 : 8));
          if (c.kind == 0)
            fillUniform(reinterpret_cast<Wyq16s*>(kernel.data()), taps, n, Wyq16s(-300), Wyq16s(300));
          else if (c.kind == 1)
            fillUniform(reinterpret_cast<Wyq32f*>(kernel.data()), taps, n, -1.0f, 1.0f);
          else
            fillUniform(reinterpret_cast<Wyq64f*>(kernel.data()), taps, n, -1.0, 1.0);
          // The same kernel bytes go in twice, first from beside the guard page and then from an
          // ordinary vector. A read past the guarded end would fault in the first call.
          ASSERT_EQ(init(side.place(kernel, g), spec[0]), StatusOk);
          ASSERT_EQ(init(kernel.data(), spec[1]), StatusOk);
          // Each vector may sit differently against the 64-byte boundary, so each range is counted
          // from its own base: a base 48 bytes in starts the comparison at 48 + 128 = 176. The
          // first 128 bytes of the spec are left out, and the end drops the 63 alignment bytes
          // that the queried size includes.
          const size_t from = static_cast<size_t>(spec[0].base() - spec[0].data()) + 128;
          const size_t till = static_cast<size_t>(spec[0].base() - spec[0].data()) + specSize - 63;
          EXPECT_TRUE(std::equal(spec[0].mem.begin() + from, spec[0].mem.begin() + till,
                                 spec[1].mem.begin() + (spec[1].base() - spec[1].data()) + 128))
              << c.name << ", kernel " << k.width << "x" << k.height;
        }
  }
}
