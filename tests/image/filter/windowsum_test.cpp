// Window sums with border against the definition of box_ref.h (exact sums, 16-bit ones converted once,
// 8u ones saturated), bit for bit, on a table of masks, regions and border words with sentinel
// destinations and guarded buffers of the queried size; then the row and column sums, the worked values,
// the mends, the checks and the size queries.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "box_ref.h"
#include "support/buffers.h"
#include "support/compare.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;
using box_ref::Framed;

namespace {

// Common signature of the bordered sums: source and step, destination and step, region, mask,
// border word, border value, work buffer. Both steps are in bytes. The tables below and the lambda
// in BuildsAgree rely on it.
template <class T, class O>
using SumFn = StatusCode (*)(const T*, int32_t, O*, int32_t, Size2D, Size2D, BorderWord, const T*, Wyq8u*);

// One function under test. ch counts the samples of a pixel in memory, nf the channels that are
// summed. AC4 has 4 and 3, so its fourth sample must come back unchanged.
template <class T, class O>
struct Entry {
  const char* name;
  SumFn<T, O> fn;
  int ch, nf;
};

// Any type not named here falls through to Elem32f, so a new sample type needs its own branch or
// the buffer size is queried for the wrong element.
template <class T>
constexpr ElemType elemOf() {
  if constexpr (std::is_same_v<T, uint8_t>) return Elem8u;
  else if constexpr (std::is_same_v<T, int16_t>) return Elem16s;
  else if constexpr (std::is_same_v<T, uint16_t>) return Elem16u;
  else return Elem32f;
}

// The name and the function pointer are built from the same tokens, so a failure trace names the
// function that was called. N is passed apart from T and O because the float form is called 32f,
// not 32f32f.
#define E(T, O, N, L, CH, NF) Entry<Wyq##T, Wyq##O>{"wyqiSumWindow_" #N "_" #L "R", wyqiSumWindow_##N##_##L##R, CH, NF}
const Entry<uint8_t, int32_t> k8u[] = {E(8u, 32s, 8u32s, C1, 1, 1), E(8u, 32s, 8u32s, C3, 3, 3), E(8u, 32s, 8u32s, C4, 4, 4), E(8u, 32s, 8u32s, AC4, 4, 3)};
const Entry<uint16_t, float> k16u[] = {E(16u, 32f, 16u32f, C1, 1, 1), E(16u, 32f, 16u32f, C3, 3, 3), E(16u, 32f, 16u32f, C4, 4, 4), E(16u, 32f, 16u32f, AC4, 4, 3)};
const Entry<int16_t, float> k16s[] = {E(16s, 32f, 16s32f, C1, 1, 1), E(16s, 32f, 16s32f, C3, 3, 3), E(16s, 32f, 16s32f, C4, 4, 4), E(16s, 32f, 16s32f, AC4, 4, 3)};
const Entry<float, float> k32f[] = {E(32f, 32f, 32f, C1, 1, 1), E(32f, 32f, 32f, C3, 3, 3), E(32f, 32f, 32f, C4, 4, 4), E(32f, 32f, 32f, AC4, 4, 3)};
#undef E

// Turns an exact sum into the expected output value. The float branch goes through long long,
// which drops fractions, so it suits sums of whole numbers only; it rounds once, and a zero sum
// comes out as +0.0f.
template <class O>
O finish(long double S) {
  if constexpr (std::is_same_v<O, int32_t>) {
    // 2903 x 2903 samples of 255 sum to 2148989295 and give 2147483647. There is no lower clamp
    // because 8u sums cannot be negative.
    return S > 2147483647.0L ? 2147483647 : static_cast<int32_t>(S);
  } else {
    return static_cast<float>(static_cast<long long>(S));
  }
}

template <class T>
T sample(Rng& rng) {
  // Whole numbers from -8 to 8. Their sums under the masks used here are exact in single precision
  // in whatever order they are added, which is what allows a bitwise comparison for 32f.
  if constexpr (std::is_same_v<T, float>) return static_cast<float>(static_cast<int>(rng.below(17)) - 8);
  else return static_cast<T>(rng.next());
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void. If the query fails,
// the test is marked failed and the caller still goes on with n.
int bufferSize(Size2D roi, Size2D mask, ElemType t, int ch) {
  int32_t n = -1;
  EXPECT_EQ(wyqiSumWindowGetBufferSize(roi, mask, t, ch, &n), StatusOk);
  return n;
}

// Runs one function on one case and compares each sample with the definition. The seed fixes the
// samples, the border value and the offset of the work buffer, so a failing case can be repeated.
// fill replaces the random source samples but not the border value.
template <class T, class O>
void checkCase(const Entry<T, O>& e, int w, int h, int mw, int mh, unsigned border, uint64_t seed, const T* fill = nullptr) {
  SCOPED_TRACE(testing::Message() << e.name << " roi " << w << "x" << h << " mask " << mw << "x" << mh << " border 0x"
                                  << std::hex << border);
  // The frame is as wide as the longer mask side, so a window that reaches past the region still
  // lies in allocated samples, even for a 5x11 mask on a 1x1 region.
  const int m = std::max(mw, mh);
  Framed<T> src(w, h, e.ch, m);
  Rng rng(seed);
  // The margin is filled as well as the region, so a function that reads the margin where it
  // should extend the edge, or the other way round, gets a different sum.
  for (auto& v : src.data) v = fill ? *fill : sample<T>(rng);
  const T value[4] = {sample<T>(rng), sample<T>(rng), sample<T>(rng), sample<T>(rng)};
  const auto sums = box_ref::windowSums(src, mw, mh, border, value, e.nf);
  const int size = bufferSize({w, h}, {mw, mh}, elemOf<T>(), e.ch);
  // The work buffer starts 0 to 2 bytes in and ends exactly where the allocation ends. With seed 5
  // the allocation is size + 2 bytes and the function gets the address 2 bytes in, so it has the
  // queried size and no more.
  GuardedBuffer<uint8_t> buf(size + seed % 3, Guard::After);
  SentinelImage<O> dst(w * e.ch, h);
  // A known pattern of 1 to 7, exact in both output types. Line by line it can be computed again
  // from the index, so no copy is needed to check the samples that must not be written.
  for (int y = 0; y < h; ++y)
    for (int i = 0; i < w * e.ch; ++i) dst.row(y)[i] = static_cast<O>(i % 7 + 1);
  ASSERT_EQ(e.fn(&src.at(0, 0, 0), src.stride() * sizeof(T), dst.data(), dst.step(), {w, h}, {mw, mh}, border, value,
                 buf.data() + seed % 3),
            StatusOk);
  EXPECT_TRUE(dst.intact());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < e.ch; ++c) {
        const O got = dst.row(y)[x * e.ch + c];
        // sums holds nf values per pixel, the destination ch. For AC4 at x = 2, c = 3 the index is
        // 11, and the sample must still be 11 % 7 + 1 = 5.
        const O want = c < e.nf ? finish<O>(sums[(size_t(y) * w + x) * e.nf + c]) : static_cast<O>((x * e.ch + c) % 7 + 1);
        // Compares bits, so a -0.0f where the definition gives +0.0f is a failure too. The first
        // mismatch ends the case to keep the log short.
        if (std::memcmp(&got, &want, sizeof(O)) != 0) {
          ADD_FAILURE() << "(" << x << ", " << y << ", " << c << "): " << got << " against " << want;
          return;
        }
      }
}

// Even sides are included because their windows cannot be centred on a pixel, and 5x11 because it
// shows width and height being swapped.
const int kMasks[][2] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {5, 11}};
const int kRegions[][2] = {{1, 1}, {5, 6}, {6, 5}, {6, 6}, {9, 9}, {10, 10}, {64, 48}};
const unsigned kBorders[] = {0x01, 0x03, 0x06, 0x13, 0x71, 0xB6, 0xF0};

// Runs 8 masks x 7 regions x 7 border words, 392 cases for each function. A failed ASSERT in
// checkCase leaves only checkCase, hence the HasFailure test that stops the sweep here.
template <class T, class O, size_t N>
void sweep(const Entry<T, O> (&entries)[N]) {
  uint64_t seed = 1;
  for (const auto& e : entries)
    for (auto& mk : kMasks)
      for (auto& rg : kRegions)
        for (unsigned b : kBorders) {
          checkCase(e, rg[0], rg[1], mk[0], mk[1], b, seed++);
          if (testing::Test::HasFailure()) return;
        }
}

// Every row length 1 ... 131 under a mask of 3 columns (direct sums) and of 7 and 33 (sums slid from
// register to register), against the definition.
template <class T, class O, size_t N>
void rowLengths(const Entry<T, O> (&entries)[N]) {
  uint64_t seed = 7;
  // For the 33-column mask the lengths kept are those with remainder 0, 1 or 15 modulo 16: 1, 15,
  // 16, 17, 31 and so on up to 129.
  for (const auto& e : entries)
    for (const int mw : {3, 7, 33})
      for (int w = 1; w <= 131; ++w) {
        // Every length under the two short masks; the seams of 16-sample steps under the wide one.
        if (mw == 33 && w % 16 > 1 && w % 16 != 15) continue;
        checkCase(e, w, 2, mw, 2, 0x01, seed++);
        if (testing::Test::HasFailure()) return;
      }
}

// HasFailure covers the whole test, so after a failure in one table each later table still runs a
// single case before it stops.
TEST(SumWindow, EveryRowLength) {
  rowLengths(k8u);
  rowLengths(k16u);
  rowLengths(k16s);
  rowLengths(k32f);
}

TEST(SumWindow, AgainstDefinition8u) { sweep(k8u); }
TEST(SumWindow, AgainstDefinition16u) { sweep(k16u); }
TEST(SumWindow, AgainstDefinition16s) { sweep(k16s); }
TEST(SumWindow, AgainstDefinitionSmallIntegers32f) { sweep(k32f); }

TEST(SumWindow, ExactSumsBeyondSinglePrecision) {
  const uint16_t top = 65535;
  // 17 x 17 x 65535 = 18939615 lies above 2^24 and is odd, so single precision cannot hold it and
  // the expected value is 18939616. Rounding partial sums on the way could end elsewhere.
  for (const auto& e : k16u) checkCase(e, 20, 19, 17, 17, 0x01, 5, &top);
  for (const auto& e : k16s) checkCase(e, 30, 25, 23, 25, 0x03, 6);
  // 190 x 190 x 65535 = 2365813500 is past 2^31 - 1, so a signed 32-bit accumulator would wrap.
  checkCase(k16u[1], 3, 2, 190, 190, 0x03, 8, &top);
  // The mask has 66049 samples, more than 2^16, and on a 2x2 region nearly all of them come from
  // the border.
  checkCase(k16s[3], 2, 2, 257, 257, 0x06, 9);
  const uint8_t t8 = 255;
  // 300 x 300 x 255 = 22950000 fits 32 bits and must come out exactly, not saturated.
  checkCase(k8u[0], 3, 2, 300, 300, 0x01, 7, &t8);
  // Beyond 2^31 - 1: saturated.
  checkCase(k8u[0], 1, 1, 2903, 2903, 0x01, 10, &t8);
}

TEST(SumWindow, NonFiniteValuesAndOneByOne) {
  const int w = 30, h = 20;
  for (const auto& e : k32f) {
    // A margin of 0 is enough because border word 0x03 is run here without reading outside the
    // region.
    Framed<float> src(w, h, e.ch, 0);
    Rng rng(9);
    for (auto& v : src.data) v = static_cast<float>(rng.unit());
    // A running sum that has taken in an infinity turns to NaN when the infinity is subtracted
    // again. The windows after it must nevertheless be finite.
    for (int c = 0; c < e.ch; ++c) src.at(7, 6, c) = INFINITY, src.at(20, 12, c) = NAN;
    std::vector<float> dst(size_t(w) * h * e.ch);
    std::vector<uint8_t> buf(bufferSize({w, h}, {3, 5}, Elem32f, e.ch));
    ASSERT_EQ(e.fn(src.data.data(), w * e.ch * 4, dst.data(), w * e.ch * 4, {w, h}, {3, 5}, 0x03, nullptr, buf.data()), StatusOk);
    const auto sums = box_ref::windowSums(src, 3, 5, 0x03, (const float*)nullptr, e.nf);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < e.nf; ++c) {
          // Fractional values, so finite sums are compared within 1e-4 rather than by bits. For
          // the others it is enough that the result is not finite; infinity and NaN are not told
          // apart.
          const double S = static_cast<double>(sums[(size_t(y) * w + x) * e.nf + c]);
          const float got = dst[(size_t(y) * w + x) * e.ch + c];
          if (std::isfinite(S)) ASSERT_NEAR(got, S, 1e-4) << e.name << " " << x << "," << y;
          else ASSERT_FALSE(std::isfinite(got)) << e.name;
        }
    // 1 x 1: the source bit for bit.
    const float v[] = {1e10f, 1.0f, 2.0f, -0.0f, NAN};
    std::vector<float> row, out(5 * e.ch, 7.0f);
    for (float x : v)
      for (int c = 0; c < e.ch; ++c) row.push_back(x);
    std::vector<uint8_t> b1(bufferSize({5, 1}, {1, 1}, Elem32f, e.ch));
    ASSERT_EQ(e.fn(row.data(), 5 * e.ch * 4, out.data(), 5 * e.ch * 4, {5, 1}, {1, 1}, 0x01, nullptr, b1.data()), StatusOk);
    // memcmp, because NaN never equals itself and -0.0f == 0.0f would hide a lost sign.
    for (size_t i = 0; i < row.size(); ++i)
      EXPECT_EQ(std::memcmp(&out[i], static_cast<int>(i % e.ch) < e.nf ? &row[i] : &out[i], 4), 0) << e.name << i;
  }
}

TEST(SumWindow, ChecksAndSizes) {
  float s[16] = {}, d[16] = {};
  uint8_t buf[4096];
  // The order of checks depends on the form: with a null source and a bad border word, C1 reports
  // the pointer and C3 the border.
  EXPECT_EQ(wyqiSumWindow_32f_C1R(nullptr, 64, d, 64, {2, 2}, {1, 1}, 300, nullptr, buf), ErrNullPointer);
  EXPECT_EQ(wyqiSumWindow_32f_C3R(nullptr, 64, d, 64, {2, 2}, {1, 1}, 300, nullptr, buf), ErrBorder);
  // A null border value is accepted with 0xF0 but not with 0xF6, so the value is required by the
  // border word and not in general.
  EXPECT_EQ(wyqiSumWindow_32f_C1R(s, 64, d, 64, {2, 2}, {1, 1}, 0xF0, nullptr, buf), StatusOk);
  EXPECT_EQ(wyqiSumWindow_32f_C1R(s, 64, d, 64, {2, 2}, {1, 1}, 0xF6, nullptr, buf), ErrNullPointer);
  for (BorderWord b : {0x10, 0x30, 0x02, 0x04, 0x05, 0x07, 0x100})
    EXPECT_EQ(wyqiSumWindow_16s32f_C1R((int16_t*)s, 64, d, 64, {2, 2}, {1, 1}, b, nullptr, buf), ErrBorder) << b;
  // These pin which error is returned for a zero step, a zero region height and a zero mask
  // height.
  EXPECT_EQ(wyqiSumWindow_8u32s_AC4R((uint8_t*)s, 0, (int32_t*)d, 64, {2, 2}, {1, 1}, 0x01, nullptr, buf), ErrStep);
  EXPECT_EQ(wyqiSumWindow_8u32s_C1R((uint8_t*)s, 64, (int32_t*)d, 64, {2, 0}, {1, 1}, 0x01, nullptr, buf), ErrSize);
  EXPECT_EQ(wyqiSumWindow_8u32s_C1R((uint8_t*)s, 64, (int32_t*)d, 64, {2, 2}, {1, 0}, 0x00, nullptr, buf), ErrMaskSize);
  struct Case {
    Size2D roi, mask;
    ElemType t;
    int ch, size;
  };
  // The sizes are exact expectations, not upper bounds. They do not grow steadily with the region:
  // under the same 5x7 mask a width of 10 needs 2440 bytes and a width of 9 needs 3020.
  const Case cases[] = {{{10, 14}, {5, 7}, Elem32f, 1, 2440}, {{9, 14}, {5, 7}, Elem32f, 1, 3020},
                        {{100, 50}, {5, 7}, Elem8u, 1, 11088}, {{8, 8}, {2, 2}, Elem8u, 1, 488},
                        {{3, 3}, {2, 2}, Elem32f, 3, 804}};
  for (const auto& c : cases) {
    int32_t n = -1;
    EXPECT_EQ(wyqiSumWindowGetBufferSize(c.roi, c.mask, c.t, c.ch, &n), StatusOk);
    EXPECT_EQ(n, c.size);
  }
  // The 5 must survive both overflow errors, so a failed query leaves the caller's size alone.
  int32_t n = 5;
  EXPECT_EQ(wyqiSumWindowGetBufferSize({100000, 100000}, {1001, 1001}, Elem32f, 4, &n), ErrSizeOverflow);
  EXPECT_EQ(wyqiSumWindowGetBufferSize({INT32_MAX, 4}, {1, 1}, Elem32f, 1, &n), ErrSizeOverflow);
  EXPECT_EQ(n, 5);
  // Both the type and the channel count are invalid here, and the type is reported first.
  EXPECT_EQ(wyqiSumWindowGetBufferSize({4, 4}, {3, 3}, 9, 2, &n), ErrDataType);
  EXPECT_EQ(wyqiSumWindowGetBufferSize({4, 4}, {3, 3}, Elem8u, 2, &n), ErrChannels);
  EXPECT_EQ(wyqiSumWindowGetBufferSize({4, 4}, {3, 3}, Elem8u, 1, nullptr), ErrNullPointer);
}

// ---- row and column sums ----

template <class T>
using LineFn = StatusCode (*)(const T*, int32_t, float*, int32_t, Size2D, int32_t, int32_t);

// One row or column function. column tells checkLine along which axis the window runs; mask and
// anchor are single numbers since the window is one sample thick.
template <class T>
struct Line {
  const char* name;
  LineFn<T> fn;
  int ch;
  bool column;
};

#define R(T, L, CH) Line<Wyq##T>{"wyqiSumWindowRow_" #T "32f_" #L "R", wyqiSumWindowRow_##T##32f_##L##R, CH, false}
#define C(T, L, CH) Line<Wyq##T>{"wyqiSumWindowColumn_" #T "32f_" #L "R", wyqiSumWindowColumn_##T##32f_##L##R, CH, true}
const Line<uint8_t> l8u[] = {R(8u, C1, 1), R(8u, C3, 3), R(8u, C4, 4), C(8u, C1, 1), C(8u, C3, 3), C(8u, C4, 4)};
const Line<int16_t> l16s[] = {R(16s, C1, 1), R(16s, C3, 3), R(16s, C4, 4), C(16s, C1, 1), C(16s, C3, 3), C(16s, C4, 4)};
const Line<uint16_t> l16u[] = {R(16u, C1, 1), R(16u, C3, 3), R(16u, C4, 4), C(16u, C1, 1), C(16u, C3, 3), C(16u, C4, 4)};
#undef R
#undef C

// Every window read from a guarded source with tight rows: nothing before position 0 or after the last.
template <class T>
void checkLine(const Line<T>& l, int w, int h, int mask, int anchor, uint64_t seed, const T* fill = nullptr) {
  SCOPED_TRACE(testing::Message() << l.name << " " << w << "x" << h << " mask " << mask << " anchor " << anchor);
  // Only the summed axis is lengthened, by mask - 1. A width of 3 under a mask of 3 needs 5 source
  // columns.
  const int sw = l.column ? w : w + mask - 1, sh = l.column ? h + mask - 1 : h;
  GuardedImage<T> src(sw * l.ch, sh, sw * l.ch * sizeof(T), Guard::After);
  Rng rng(seed);
  for (int y = 0; y < sh; ++y)
    for (int i = 0; i < sw * l.ch; ++i) src.row(y)[i] = fill ? *fill : static_cast<T>(rng.next());
  // The function is given position anchor, not 0, as its origin. Its window starts anchor
  // positions earlier, so output i covers source positions i to i + mask - 1 whatever the anchor,
  // and the loop below needs no anchor.
  const T* origin = l.column ? src.row(anchor) : src.row(0) + anchor * l.ch;
  SentinelImage<float> dst(w * l.ch, h, 16, seed % 16 * 4);
  ASSERT_EQ(l.fn(origin, src.step(), dst.data(), dst.step(), {w, h}, mask, anchor), StatusOk);
  EXPECT_TRUE(dst.intact());
  for (int y = 0; y < h; ++y)
    for (int i = 0; i < w * l.ch; ++i) {
      // The reference adds in 64-bit integers and converts once, so a function that rounds partial
      // sums is caught.
      long long S = 0;
      for (int k = 0; k < mask; ++k) S += l.column ? src.row(y + k)[i] : src.row(y)[i + k * l.ch];
      if (dst.row(y)[i] != static_cast<float>(S)) {
        ADD_FAILURE() << i << "," << y << ": " << dst.row(y)[i] << " against " << S;
        return;
      }
    }
}

template <class T, size_t N>
void sweepLines(const Line<T> (&lines)[N]) {
  uint64_t seed = 1;
  // Pairs of mask and anchor. The anchors include the first position (3, 0), the last (5, 4) and
  // ones between (8, 3).
  const int masks[][2] = {{1, 0}, {2, 1}, {3, 0}, {5, 4}, {8, 3}, {17, 16}, {300, 150}};
  for (const auto& l : lines)
    for (auto& mk : masks)
      for (int w : {1, 2, 3, 4, 5, 7, 8, 9, 16, 33, 67})
        for (int h : {1, 3}) {
          checkLine(l, w, h, mk[0], mk[1], seed++);
          if (testing::Test::HasFailure()) return;
        }
  // Rows across the row sums' chunks of 512 pixels, and windows either side of their 2048 samples.
  const int wide[][2] = {{3, 1}, {17, 0}, {513, 200}, {700, 699}};
  for (const auto& l : lines)
    for (auto& mk : wide)
      for (int w : {511, 512, 513, 1100}) {
        checkLine(l, w, 2, mk[0], mk[1], seed++);
        if (testing::Test::HasFailure()) return;
      }
}

TEST(SumWindowRowColumn, AgainstDefinition8u) { sweepLines(l8u); }
TEST(SumWindowRowColumn, AgainstDefinition16s) { sweepLines(l16s); }
TEST(SumWindowRowColumn, AgainstDefinition16u) { sweepLines(l16u); }

TEST(SumWindowRowColumn, WorkedValues) {
  const uint8_t r[] = {1, 2, 3, 4, 5};
  float d[8] = {};
  ASSERT_EQ(wyqiSumWindowRow_8u32f_C1R(r, 5, d, 32, {3, 1}, 3, 0), StatusOk);
  EXPECT_EQ(d[0], 6); EXPECT_EQ(d[1], 9); EXPECT_EQ(d[2], 12);
  const uint16_t c[] = {1, 2, 3, 4, 5, 6};
  ASSERT_EQ(wyqiSumWindowColumn_16u32f_C1R(c, 2, d, 4, {1, 4}, 3, 0), StatusOk);
  EXPECT_EQ(d[0], 6); EXPECT_EQ(d[1], 9); EXPECT_EQ(d[2], 12); EXPECT_EQ(d[3], 15);
  const uint8_t top = 255;
  for (const auto& l : l8u) {
    // 257 x 255 = 65535 just fits 16 bits and 258 x 255 = 65790 does not, so the two masks sit on
    // either side of a 16-bit accumulator's limit.
    checkLine(l, 9, 2, 257, 0, 1, &top);
    checkLine(l, 9, 2, 258, 257, 2, &top);
  }
  const int16_t lo[] = {-32768, 0, 32767};
  ASSERT_EQ(wyqiSumWindowRow_16s32f_C1R(lo, 6, d, 32, {2, 1}, 2, 0), StatusOk);
  EXPECT_EQ(d[0], -32768); EXPECT_EQ(d[1], 32767);
  // The 16u three-channel row form with a mask of 1 computes, whatever the step.
  const uint16_t px[] = {7, 8, 9};
  float o[3] = {};
  EXPECT_EQ(wyqiSumWindowRow_16u32f_C3R(px, 0, o, 0, {1, 1}, 1, 0), StatusOk);
  EXPECT_EQ(o[0], 7); EXPECT_EQ(o[1], 8); EXPECT_EQ(o[2], 9);
  // 70000 samples of 16 bits can add up to 4587450000, more than 32 bits hold.
  for (const auto& l : l16u) checkLine(l, 40, 3, 70000, 5, 3);
}

TEST(SumWindowRowColumn, Checks) {
  uint16_t s[8] = {};
  float d[8] = {};
  EXPECT_EQ(wyqiSumWindowRow_8u32f_C1R(nullptr, 8, d, 32, {2, 2}, 1, 0), ErrNullPointer);
  EXPECT_EQ(wyqiSumWindowRow_8u32f_C1R((uint8_t*)s, 8, d, 32, {2, 2}, 0, 0), ErrMaskSize);
  // For a mask of 3 the valid anchors are 0 to 2; these are the nearest values outside.
  for (int a : {-1, 3}) EXPECT_EQ(wyqiSumWindowRow_16s32f_C3R((int16_t*)s, 8, d, 32, {2, 2}, 3, a), ErrAnchor);
  // An empty region is not treated alike: these two forms return StatusOk, while the 16u row form
  // returns ErrSize, and does so before looking at the mask of 0.
  EXPECT_EQ(wyqiSumWindowRow_8u32f_C1R((uint8_t*)s, 8, d, 32, {2, 0}, 1, 0), StatusOk);
  EXPECT_EQ(wyqiSumWindowRow_16s32f_C4R((int16_t*)s, 8, d, 32, {0, 2}, 1, 0), StatusOk);
  EXPECT_EQ(wyqiSumWindowRow_16u32f_C1R(s, 8, d, 32, {2, 0}, 0, 0), ErrSize);
  EXPECT_EQ(wyqiSumWindowRow_16u32f_C1R(nullptr, 8, d, 32, {2, 0}, 0, 0), ErrNullPointer);
  // The column forms differ as well. 16s C3 reports the empty region ahead of the null source, 16u
  // C4 the null source first, and with a valid source it accepts the empty region.
  EXPECT_EQ(wyqiSumWindowColumn_16s32f_C3R(nullptr, 8, d, 32, {0, 2}, 1, 0), ErrSize);
  EXPECT_EQ(wyqiSumWindowColumn_16u32f_C3R(nullptr, 8, d, 32, {2, 2}, 1, 0), ErrNullPointer);
  EXPECT_EQ(wyqiSumWindowColumn_16u32f_C4R(nullptr, 8, d, 32, {0, 2}, 1, 0), ErrNullPointer);
  EXPECT_EQ(wyqiSumWindowColumn_16u32f_C4R(s, 8, d, 32, {0, 2}, 1, 0), StatusOk);
  EXPECT_EQ(wyqiSumWindowColumn_8u32f_C1R((uint8_t*)s, 8, d, 32, {2, 2}, 2, 2), ErrAnchor);
  // Mask and anchor are both invalid; the mask is reported.
  EXPECT_EQ(wyqiSumWindowColumn_8u32f_C1R((uint8_t*)s, 8, d, 32, {2, 2}, 0, 2), ErrMaskSize);
}

TEST(SumWindow, BuildsAgree) {
  const int w = 41, h = 23;
  Rng rng(4);
  std::vector<float> src(w * h * 3);
  for (auto& v : src) v = static_cast<float>(rng.unit() * 100);
  // The size is queried once and the same buffer serves each call, so the builds must manage with
  // one size.
  std::vector<uint8_t> buf(bufferSize({w, h}, {6, 4}, Elem32f, 3));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiSumWindow_32f_C3R", size_t(w) * h * 3, [&](SumFn<float, float> fn, float* d) {
    return fn(src.data(), w * 12, d, w * 12, {w, h}, {6, 4}, 0x03, nullptr, buf.data());
  }));
  // Four more rows than the output, as a mask of 5 with anchor 0 reads rows y to y + 4.
  std::vector<uint16_t> s16(w * (h + 4));
  for (auto& v : s16) v = static_cast<uint16_t>(rng.next());
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiSumWindowColumn_16u32f_C1R", size_t(w) * h, [&](LineFn<uint16_t> fn, float* d) {
    return fn(s16.data(), w * 2, d, w * 4, {w, h}, 5, 0);
  }));
}

// The one-channel 32f sums and the box filter's means, which share their engine, bit for bit against the
// running sums' defined order (box_ref.h) on values whose double sums round (magnitudes 2^-40 ... 2^40):
// heights on both sides of the four rows whose sums slide side by side and past a multiple of them,
// rows with an infinity or a NaN (done again with the leaving values' tests), in place and not, work
// buffers of exactly the queried size at odd offsets flush against a guard page, sources against one.
TEST(SumWindow, RunningOrderOfOneChannel32f) {
  struct Case {
    int w, h, mw, mh;
    unsigned border;
    int nonFinite;  // 0 none, 1 an infinity, 2 a NaN and an infinity
    bool inPlace;
  };
  const Case cases[] = {{1, 4, 1, 3, 0x01, 0, false}, {5, 4, 3, 3, 0x01, 0, false},  {7, 5, 3, 2, 0x03, 1, false},
                        {13, 7, 5, 5, 0x06, 2, false}, {31, 8, 15, 15, 0x01, 0, false}, {64, 9, 3, 3, 0xF0, 1, false},
                        {67, 13, 2, 4, 0x13, 0, true}, {131, 12, 7, 3, 0x01, 2, true}, {40, 23, 15, 15, 0x03, 1, false},
                        {9, 4, 1, 5, 0x06, 0, true},   {21, 6, 4, 2, 0xB6, 1, false}};
  uint64_t seed = 40;
  for (const Case& c : cases)
    for (bool box : {false, true}) {
      SCOPED_TRACE(testing::Message() << (box ? "box " : "sums ") << c.w << "x" << c.h << " mask " << c.mw << "x"
                                      << c.mh << " border 0x" << std::hex << c.border
                                      << (c.inPlace ? " in place" : ""));
      const int m = std::max(c.mw, c.mh);
      Framed<float> src(c.w, c.h, 1, m);
      Rng rng(++seed);
      // Exponents run from -40 to 40. A double has 53 bits, too few to hold 2^40 and 2^-40
      // together, so the sums depend on the order of additions and a different order shows up.
      for (auto& v : src.data)
        v = std::ldexp(static_cast<float>(rng.unit() * 2 - 1), static_cast<int>(rng.below(81)) - 40);
      if (c.nonFinite >= 1) src.at(c.w / 2, c.h / 2, 0) = -INFINITY;
      if (c.nonFinite == 2) src.at(c.w - 1, 0, 0) = NAN;
      const float value = 0.75f;
      // Computed from src, which is never handed to the functions, so running in place cannot
      // disturb the reference.
      const std::vector<double> S = box_ref::runningSums32f(src, c.mw, c.mh, c.border, value);
      // The mean is the sum rounded to float and then multiplied by the rounded reciprocal.
      // Dividing by the mask area could differ in the last bit.
      const float r = 1.0f / static_cast<float>(c.mw * c.mh);
      int32_t size = 0;
      const auto query = box ? wyqiFilterBoxBorderGetBufferSize : wyqiSumWindowGetBufferSize;
      ASSERT_EQ(query({c.w, c.h}, {c.mw, c.mh}, Elem32f, 1, &size), StatusOk);
      GuardedBuffer<uint8_t> buf(size + seed % 8, Guard::After);
      // The source with its margin is copied so that its end meets the guard page. In the in-place
      // cases the output goes over the region inside this copy.
      GuardedBuffer<float> frame(src.data.size(), Guard::After);
      std::memcpy(frame.data(), src.data.data(), src.data.size() * sizeof(float));
      const float* in = frame.data() + size_t(m) * src.stride() + m;
      const int step = src.stride() * 4;
      SentinelImage<float> dst(c.w, c.h);
      float* out = c.inPlace ? frame.data() + size_t(m) * src.stride() + m : dst.data();
      const int outStep = c.inPlace ? step : dst.step();
      const StatusCode st =
          box ? wyqiFilterBoxBorder_32f_C1R(in, step, out, outStep, {c.w, c.h}, {c.mw, c.mh}, c.border, &value,
                                            buf.data() + seed % 8)
              : wyqiSumWindow_32f_C1R(in, step, out, outStep, {c.w, c.h}, {c.mw, c.mh}, c.border, &value,
                                      buf.data() + seed % 8);
      ASSERT_EQ(st, StatusOk);
      if (!c.inPlace) EXPECT_TRUE(dst.intact());
      // The two output kinds have different steps, so the rows are gathered without gaps before
      // the comparison.
      std::vector<float> want(size_t(c.w) * c.h), got(size_t(c.w) * c.h);
      for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
          const float f = static_cast<float>(S[size_t(y) * c.w + x]);
          want[size_t(y) * c.w + x] = box ? f * r : f;
          got[size_t(y) * c.w + x] = reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(out) +
                                                                     size_t(y) * outStep)[x];
        }
      ASSERT_TRUE(equalValues(got.data(), want.data(), want.size()));
    }
}

}  // namespace
