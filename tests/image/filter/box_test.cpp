// The box filters with border against the definition of box_ref.h, bit for bit: every entry on a table of
// masks, regions and border words, out of place and in place, with destinations between sentinels and work
// buffers of exactly the queried size against a guard page; then the worked values, the mends (exact
// integer sums, non-finite values, 1 x 1 copies, the rounding field), the checks and the size queries.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "box_ref.h"
#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;
using box_ref::Framed;

namespace {

template <class T>
using BoxFn = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, Size2D, BorderWord, const T*, Wyq8u*);

template <class T>
struct Entry {
  const char* name;
  BoxFn<T> fn;
  int ch, nf;
  bool biased;
};

template <class T>
constexpr ElemType elemOf() {
  if constexpr (std::is_same_v<T, uint8_t>) return Elem8u;
  else if constexpr (std::is_same_v<T, int16_t>) return Elem16s;
  else if constexpr (std::is_same_v<T, uint16_t>) return Elem16u;
  else return Elem32f;
}

#define E(T, L, CH, NF, B) Entry<Wyq##T>{"wyqiFilterBoxBorder_" #T "_" #L "R", wyqiFilterBoxBorder_##T##_##L##R, CH, NF, B}
const Entry<uint8_t> k8u[] = {E(8u, C1, 1, 1, false), E(8u, C3, 3, 3, false), E(8u, C4, 4, 4, false), E(8u, AC4, 4, 3, false)};
const Entry<int16_t> k16s[] = {E(16s, C1, 1, 1, false), E(16s, C3, 3, 3, false), E(16s, C4, 4, 4, true), E(16s, AC4, 4, 3, true)};
const Entry<uint16_t> k16u[] = {E(16u, C1, 1, 1, false), E(16u, C3, 3, 3, false), E(16u, C4, 4, 4, false), E(16u, AC4, 4, 3, false)};
const Entry<float> k32f[] = {E(32f, C1, 1, 1, false), E(32f, C3, 3, 3, false), E(32f, C4, 4, 4, false), E(32f, AC4, 4, 3, false)};
#undef E

// The mean of a window sum by the rule of the entry.
template <class T>
T mean(long double S, long area, bool biased) {
  if constexpr (std::is_same_v<T, float>) {
    return static_cast<float>(static_cast<double>(S)) * (1.0f / static_cast<float>(area));
  } else {
    // The definition's rounding: to nearest, whatever the field under test.
    const unsigned csr = _mm_getcsr();
    _mm_setcsr(csr & ~0x6000u);
    const float r = 1.0f / static_cast<float>(area);
    const long long s = static_cast<long long>(S);
    long long v;
    if (biased) {
      v = static_cast<long long>(static_cast<float>(s + 32768LL * area) * r + 0.5f) - 32768;
    } else {
      const float p = static_cast<float>(s) * r;
      v = static_cast<long long>(std::is_signed_v<T> && s < 0 ? p - 0.5f : p + 0.5f);
    }
    _mm_setcsr(csr);
    const long long lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
    return static_cast<T>(v < lo ? lo : v > hi ? hi : v);
  }
}

template <class T>
T sample(Rng& rng, int range) {
  if constexpr (std::is_same_v<T, float>) return static_cast<float>(static_cast<int>(rng.below(2 * range + 1)) - range);
  else if constexpr (std::is_same_v<T, int16_t>) return static_cast<T>(rng.next());
  else return static_cast<T>(rng.next());
}

int bufferSize(Size2D roi, Size2D mask, ElemType t, int ch) {
  int32_t n = -1;
  EXPECT_EQ(wyqiFilterBoxBorderGetBufferSize(roi, mask, t, ch, &n), StatusOk);
  return n;
}

template <class T>
bool same(T a, T b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// One call out of place and one in place against the definition. fill: the value every sample takes when
// set (else random), offset: the work buffer's misalignment.
template <class T>
void checkCase(const Entry<T>& e, int w, int h, int mw, int mh, unsigned border, uint64_t seed, int offset = 0,
               const T* fill = nullptr) {
  SCOPED_TRACE(testing::Message() << e.name << " roi " << w << "x" << h << " mask " << mw << "x" << mh << " border 0x"
                                  << std::hex << border);
  const int m = std::max(mw, mh);
  Framed<T> src(w, h, e.ch, m);
  Rng rng(seed);
  for (auto& v : src.data) v = fill ? *fill : sample<T>(rng, 8);
  const T value[4] = {sample<T>(rng, 8), sample<T>(rng, 8), sample<T>(rng, 8), sample<T>(rng, 8)};
  const auto sums = box_ref::windowSums(src, mw, mh, border, value, e.nf);
  const long area = long(mw) * mh;
  const int size = bufferSize({w, h}, {mw, mh}, elemOf<T>(), e.ch);
  GuardedBuffer<uint8_t> buf(size + offset, Guard::After);
  const int sstep = src.stride() * sizeof(T);
  // Out of place.
  SentinelImage<T> dst(w * e.ch, h);
  for (int y = 0; y < h; ++y)
    for (int i = 0; i < w * e.ch; ++i) dst.row(y)[i] = static_cast<T>(i % 7 + 1);
  ASSERT_EQ(e.fn(&src.at(0, 0, 0), sstep, dst.data(), dst.step(), {w, h}, {mw, mh}, border, value, buf.data() + offset), StatusOk);
  EXPECT_TRUE(dst.intact());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < e.ch; ++c) {
        const T got = dst.row(y)[x * e.ch + c];
        const T want = c < e.nf ? mean<T>(sums[(size_t(y) * w + x) * e.nf + c], area, e.biased) : static_cast<T>((x * e.ch + c) % 7 + 1);
        if (!same(got, want)) {
          ADD_FAILURE() << "out of place (" << x << ", " << y << ", " << c << "): " << +got << " against " << +want;
          return;
        }
      }
  // In place: the region replaced, the pixels around it read and kept.
  Framed<T> img = src;
  ASSERT_EQ(e.fn(&img.at(0, 0, 0), sstep, &img.at(0, 0, 0), sstep, {w, h}, {mw, mh}, border, value, buf.data() + offset), StatusOk);
  for (int y = -m; y < h + m; ++y)
    for (int x = -m; x < w + m; ++x)
      for (int c = 0; c < e.ch; ++c) {
        const bool in = x >= 0 && y >= 0 && x < w && y < h && c < e.nf;
        const T want = in ? dst.row(y)[x * e.ch + c] : src.at(x, y, c);
        if (!same(img.at(x, y, c), want)) {
          ADD_FAILURE() << "in place (" << x << ", " << y << ", " << c << "): " << +img.at(x, y, c) << " against " << +want;
          return;
        }
      }
}

const int kMasks[][2] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {41, 2}, {5, 11}};
const int kRegions[][2] = {{1, 1}, {5, 6}, {6, 5}, {6, 6}, {9, 9}, {10, 10}, {64, 48}, {7, 1}};
const unsigned kBorders[] = {0x01, 0x03, 0x06, 0x13, 0x71, 0xB6, 0xD3, 0xF0, 0xF3};

template <class T, size_t N>
void sweep(const Entry<T> (&entries)[N]) {
  uint64_t seed = 1;
  for (const auto& e : entries)
    for (auto& mk : kMasks)
      for (auto& rg : kRegions)
        for (unsigned b : kBorders) {
          if (rg[0] * rg[1] > 100 && mk[0] * mk[1] > 25 && b != 0x03) continue;  // the large pairs once
          checkCase(e, rg[0], rg[1], mk[0], mk[1], b, seed++, static_cast<int>(seed % 5));
          if (testing::Test::HasFailure()) return;
        }
}

// Every row length 1 ... 131 (in samples: times the channel count) under a mask whose rows add their
// column sums directly (3 columns) and two whose rows slide the sums from register to register (7, 33),
// each against the definition: the register blocks, the carries between them, the tails and their seams.
template <class T, size_t N>
void rowLengths(const Entry<T> (&entries)[N]) {
  uint64_t seed = 7;
  for (const auto& e : entries)
    for (const int mw : {3, 7, 33})
      for (int w = 1; w <= 131; ++w) {
        // Every length under the two short masks; the seams of 16-sample steps under the wide one.
        if (mw == 33 && w % 16 > 1 && w % 16 != 15) continue;
        checkCase(e, w, 2, mw, 2, 0x01, seed++, w % 4);
        if (testing::Test::HasFailure()) return;
      }
}

TEST(FilterBoxBorder, EveryRowLength) {
  rowLengths(k8u);
  rowLengths(k16s);
  rowLengths(k16u);
  rowLengths(k32f);
}

TEST(FilterBoxBorder, AgainstDefinition8u) { sweep(k8u); }
TEST(FilterBoxBorder, AgainstDefinition16s) { sweep(k16s); }
TEST(FilterBoxBorder, AgainstDefinition16u) { sweep(k16u); }
TEST(FilterBoxBorder, AgainstDefinitionSmallIntegers32f) { sweep(k32f); }

TEST(FilterBoxBorder, TopOnlyAndOneRowUnderATallMask) {
  for (const auto& e : k8u) checkCase(e, 8, 6, 3, 3, 0x11, 7);
  for (const auto& e : k16s) checkCase(e, 8, 6, 3, 3, 0x13, 8);
  for (const auto& e : k16u) checkCase(e, 6, 1, 3, 9, 0xF1, 9);
  for (const auto& e : k32f) checkCase(e, 6, 1, 3, 9, 0xF1, 10);
}

// Masks whose sums leave single precision's exact range: the means of the exact sums, saturated.
TEST(FilterBoxBorder, ExactSumsBeyondSinglePrecision) {
  const uint16_t top16 = 65535;
  for (const auto& e : k16u) checkCase(e, 20, 19, 17, 17, 0x01, 11, 0, &top16);
  for (const auto& e : k16u) checkCase(e, 40, 38, 17, 17, 0x03, 12);
  for (const auto& e : k16s) checkCase(e, 40, 38, 23, 25, 0x06, 13);
  // Areas whose sums need 64 bits.
  checkCase(k16u[3], 3, 2, 190, 190, 0x01, 16, 0, &top16);
  checkCase(k16s[0], 2, 2, 257, 257, 0x03, 17);
  const uint8_t top8 = 255;
  checkCase(k8u[0], 3, 2, 300, 300, 0x01, 14, 0, &top8);
  checkCase(k8u[1], 2, 2, 300, 300, 0x03, 15);
}

template <class T>
std::vector<T> runRow(const Entry<T>& e, const std::vector<T>& row, int mw, int mh, unsigned border = 0x01) {
  const int w = static_cast<int>(row.size()) / e.ch;
  std::vector<T> out(row.size());
  const int size = bufferSize({w, 1}, {mw, mh}, elemOf<T>(), e.ch);
  std::vector<uint8_t> buf(size);
  EXPECT_EQ(e.fn(row.data(), static_cast<int>(row.size() * sizeof(T)), out.data(), static_cast<int>(out.size() * sizeof(T)),
                 {w, 1}, {mw, mh}, border, row.data(), buf.data()),
            StatusOk);
  return out;
}

// A pixel whose window is (a, b) horizontally under a 2 x 1 mask: region a, b with a replicated right edge.
TEST(FilterBoxBorder, WorkedValues) {
  for (const auto& e : k16s) {
    std::vector<int16_t> row;
    for (int v : {-3, -2})
      for (int c = 0; c < e.ch; ++c) row.push_back(static_cast<int16_t>(v));
    EXPECT_EQ(runRow(e, row, 2, 1)[0], e.biased ? -2 : -3) << e.name;
  }
  for (const auto& e : k16u) {
    std::vector<uint16_t> row;
    for (int v : {2, 3})
      for (int c = 0; c < e.ch; ++c) row.push_back(static_cast<uint16_t>(v));
    EXPECT_EQ(runRow(e, row, 2, 1)[0], 3) << e.name;
  }
  // 41 x 2 over 41 fours above 41 threes (sum 287, mean 3.5): p falls short of the half unless biased.
  for (int sign : {1, -1})
    for (const auto& e : k16s) {
      Framed<int16_t> img(1, 1, e.ch, 41);
      for (int y = -41; y < 42; ++y)
        for (int x = -41; x < 42; ++x)
          for (int c = 0; c < e.ch; ++c) img.at(x, y, c) = static_cast<int16_t>(sign * (y <= 0 ? 4 : 3));
      int16_t out[4] = {};
      std::vector<uint8_t> buf(bufferSize({1, 1}, {41, 2}, Elem16s, e.ch));
      ASSERT_EQ(e.fn(&img.at(0, 0, 0), img.stride() * 2, out, 8, {1, 1}, {41, 2}, 0xF0, nullptr, buf.data()), StatusOk);
      EXPECT_EQ(out[0], sign * (e.biased ? 4 : 3)) << e.name << " sign " << sign;
    }
  {
    const auto a = runRow(k8u[0], {0, 0, 1, 9}, 3, 1);
    EXPECT_EQ(a[1], 0);
    const auto b = runRow(k8u[0], {0, 1, 1, 9}, 3, 1);
    EXPECT_EQ(b[1], 1);
  }
  {
    // 1, 2 under 2 x 1 (mean 1.5) goes up.
    const auto a = runRow(k8u[0], {1, 2}, 2, 1);
    EXPECT_EQ(a[0], 2);
  }
}

TEST(FilterBoxBorder, Single3x3SumsAndOnes) {
  for (int sign : {1, -1}) {
    // Nine values summing to sign * 14: mean 1.56 -> 2.
    Framed<int16_t> img(1, 1, 1, 1);
    const int v[9] = {1, 2, 1, 2, 2, 1, 2, 2, 1};
    for (int i = 0; i < 9; ++i) img.at(i % 3 - 1, i / 3 - 1, 0) = static_cast<int16_t>(sign * v[i]);
    int16_t out = 0;
    std::vector<uint8_t> buf(bufferSize({1, 1}, {3, 3}, Elem16s, 1));
    ASSERT_EQ(wyqiFilterBoxBorder_16s_C1R(&img.at(0, 0, 0), img.stride() * 2, &out, 2, {1, 1}, {3, 3}, 0xF0, nullptr, buf.data()), StatusOk);
    EXPECT_EQ(out, sign * 2);
  }
  const uint8_t one = 1;
  for (const auto& e : k8u) checkCase(e, 12, 14, 5, 11, 0x01, 20, 3, &one);
}

// Outputs whose windows hold only finite values stay finite next to an infinity and a NaN.
TEST(FilterBoxBorder, NonFiniteValuesStayInTheirWindows) {
  const int w = 40, h = 30, mw = 5, mh = 4;
  for (const auto& e : k32f) {
    Framed<float> src(w, h, e.ch, 0);
    Rng rng(5);
    for (auto& v : src.data) v = static_cast<float>(rng.unit());
    for (int c = 0; c < e.ch; ++c) src.at(10, 8, c) = INFINITY, src.at(25, 20, c) = NAN;
    std::vector<float> dst(size_t(w) * h * e.ch);
    std::vector<uint8_t> buf(bufferSize({w, h}, {mw, mh}, Elem32f, e.ch));
    ASSERT_EQ(e.fn(src.data.data(), w * e.ch * 4, dst.data(), w * e.ch * 4, {w, h}, {mw, mh}, 0x01, nullptr, buf.data()), StatusOk);
    const auto sums = box_ref::windowSums(src, mw, mh, 0x01, (const float*)nullptr, e.nf);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < e.nf; ++c) {
          const long double S = sums[(size_t(y) * w + x) * e.nf + c];
          const float got = dst[(size_t(y) * w + x) * e.ch + c];
          if (std::isfinite(static_cast<double>(S))) {
            ASSERT_NEAR(got, static_cast<double>(S) / (mw * mh), 1e-5) << e.name << " " << x << "," << y;
          } else {
            ASSERT_FALSE(std::isfinite(got)) << e.name << " " << x << "," << y;
          }
        }
  }
}

// A pixel's channels run the one-channel filter's double sums, each in its own order: every channel of
// the multi-channel forms equals the one-channel form on that channel's plane bit for bit, at every row
// length, with values of wide range (rounding in the sums) and a non-finite value re-forming some sums.
TEST(FilterBoxBorder, ChannelsKeepTheOneChannelSums32f) {
  const int h = 5, mw = 3, mh = 3;
  for (int w = 1; w <= 2 * 64 + 3; ++w)
    for (const auto& e : k32f) {
      if (e.ch == 1) continue;
      Rng rng(static_cast<uint64_t>(w) * 7 + e.ch);
      std::vector<float> src(size_t(w) * h * e.ch), dst(src.size());
      // Magnitudes 2^-30 ... 2^30: the double sums round.
      for (auto& v : src) v = std::ldexp(static_cast<float>(rng.unit() - 0.5), static_cast<int>(rng.below(61)) - 30);
      if (w > 20) src[(size_t(2) * w + 9) * e.ch + 1] = NAN;
      std::vector<uint8_t> buf(bufferSize({w, h}, {mw, mh}, Elem32f, e.ch));
      ASSERT_EQ(e.fn(src.data(), w * e.ch * 4, dst.data(), w * e.ch * 4, {w, h}, {mw, mh}, 0x01, nullptr, buf.data()), StatusOk);
      std::vector<float> plane(size_t(w) * h), out(plane.size());
      std::vector<uint8_t> buf1(bufferSize({w, h}, {mw, mh}, Elem32f, 1));
      for (int c = 0; c < e.nf; ++c) {
        for (size_t i = 0; i < plane.size(); ++i) plane[i] = src[i * e.ch + c];
        ASSERT_EQ(wyqiFilterBoxBorder_32f_C1R(plane.data(), w * 4, out.data(), w * 4, {w, h}, {mw, mh}, 0x01, nullptr, buf1.data()), StatusOk);
        for (size_t i = 0; i < out.size(); ++i)
          ASSERT_TRUE(same(dst[i * e.ch + c], out[i])) << e.name << " w " << w << " channel " << c << " at " << i;
      }
    }
}

// Constant images: the mean is float(sum) x (1 / area), which need not give the constant back.
TEST(FilterBoxBorder, ConstantImages32f) {
  struct Case {
    float v;
    int mw, mh;
    float want;
  };
  const Case cases[] = {{3.0f, 4, 7, 3.0000002f}, {1.0f, 11, 11, 0.99999994f}, {1.0f, 10, 11, 0.99999994f},
                        {1.0f, 3, 3, 1.0f}, {1.0f, 6, 3, 1.0f}, {1.0f, 9, 9, 1.0f}};
  for (const auto& c : cases)
    for (const auto& e : k32f) {
      const int w = 24, h = 20;
      std::vector<float> src(size_t(w) * h * e.ch, c.v), dst(src.size());
      std::vector<uint8_t> buf(bufferSize({w, h}, {c.mw, c.mh}, Elem32f, e.ch));
      ASSERT_EQ(e.fn(src.data(), w * e.ch * 4, dst.data(), w * e.ch * 4, {w, h}, {c.mw, c.mh}, 0x01, nullptr, buf.data()), StatusOk);
      for (size_t i = 0; i < dst.size(); ++i)
        if (static_cast<int>(i % e.ch) < e.nf) ASSERT_EQ(dst[i], c.want) << e.name << " " << c.mw << "x" << c.mh << " " << i;
    }
}

TEST(FilterBoxBorder, OneByOneCopiesBitForBit) {
  const float vals[] = {1e10f, 1.0f, 2.0f, -0.0f, NAN};
  for (const auto& e : k32f) {
    std::vector<float> row, out;
    for (float v : vals)
      for (int c = 0; c < e.ch; ++c) row.push_back(v);
    out = runRow(e, row, 1, 1);
    for (size_t i = 0; i < row.size(); ++i)
      if (static_cast<int>(i % e.ch) < e.nf) EXPECT_TRUE(same(out[i], row[i])) << e.name << " " << i;
  }
}

// The integer means do not follow the caller's rounding field, which comes back unchanged.
TEST(FilterBoxBorder, RoundingFieldKeptAndIgnored) {
  const unsigned saved = _mm_getcsr();
  for (unsigned rc : {0x0000u, 0x2000u, 0x4000u, 0x6000u}) {
    _mm_setcsr((saved & ~0x6000u) | rc);
    for (const auto& e : k16u) checkCase(e, 30, 29, 17, 17, 0x01, 30);
    for (const auto& e : k16s) checkCase(e, 12, 9, 41, 2, 0x06, 31);
    EXPECT_EQ(_mm_getcsr() & 0x6000u, rc);
    _mm_setcsr(saved);
  }
}

TEST(FilterBoxBorder, CheckOrders) {
  float s[16] = {}, d[16] = {};
  uint8_t buf[4096];
  const float v[4] = {};
  // Pointers first against border first.
  EXPECT_EQ(wyqiFilterBoxBorder_32f_C1R(s, 64, nullptr, 64, {2, 2}, {1, 1}, 0x02, v, buf), ErrNullPointer);
  EXPECT_EQ(wyqiFilterBoxBorder_32f_C3R(s, 64, nullptr, 64, {2, 2}, {1, 1}, 0x02, v, buf), ErrBorder);
  EXPECT_EQ(wyqiFilterBoxBorder_8u_AC4R(nullptr, 64, (uint8_t*)d, 64, {2, 2}, {1, 1}, 0x100, nullptr, buf), ErrNullPointer);
  EXPECT_EQ(wyqiFilterBoxBorder_16u_C1R(nullptr, 64, (uint16_t*)d, 64, {2, 2}, {1, 1}, 0x100, nullptr, buf), ErrBorder);
  for (BorderWord b : {0x10, 0x02, 0x100, 0x30, 0x05})
    EXPECT_EQ(wyqiFilterBoxBorder_32f_C1R(s, 64, d, 64, {2, 2}, {1, 1}, b, v, buf), ErrBorder) << b;
  EXPECT_EQ(wyqiFilterBoxBorder_32f_C1R(s, 64, d, 64, {2, 2}, {1, 1}, 0xF0, nullptr, buf), StatusOk);
  EXPECT_EQ(wyqiFilterBoxBorder_32f_C1R(s, 64, d, 64, {2, 2}, {1, 1}, 0xF6, nullptr, buf), ErrNullPointer);
  EXPECT_EQ(wyqiFilterBoxBorder_32f_C1R(s, 64, d, 64, {2, 2}, {1, 1}, 0x01, v, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiFilterBoxBorder_32f_C1R(s, 0, d, 64, {2, 2}, {1, 1}, 0x01, v, buf), ErrStep);
  EXPECT_EQ(wyqiFilterBoxBorder_32f_C1R(s, 64, d, 0, {0, 2}, {1, 1}, 0x01, v, buf), ErrStep);
  EXPECT_EQ(wyqiFilterBoxBorder_32f_C1R(s, 64, d, 64, {0, 2}, {0, 1}, 0x01, v, buf), ErrSize);
  EXPECT_EQ(wyqiFilterBoxBorder_32f_C1R(s, 64, d, 64, {2, 2}, {1, 0}, 0x99, v, buf), ErrMaskSize);
  EXPECT_EQ(wyqiFilterBoxBorder_32f_C3R(s, 64, d, 64, {2, 2}, {1, 0}, 0x01, v, buf), ErrMaskSize);
}

TEST(FilterBoxBorder, BufferSizes) {
  struct Case {
    Size2D roi, mask;
    ElemType t;
    int ch, size;
  };
  const Case cases[] = {{{10, 10}, {3, 3}, Elem32f, 1, 848}, {{1, 1}, {1, 1}, Elem8u, 1, 89},
                        {{5, 5}, {5, 5}, Elem16s, 4, 4324}, {{7, 3}, {4, 2}, Elem32f, 1, 580},
                        {{64, 48}, {5, 5}, Elem8u, 3, 19084}, {{64, 48}, {5, 5}, Elem32f, 1, 7392}};
  for (const auto& c : cases) {
    int32_t n = -1;
    EXPECT_EQ(wyqiFilterBoxBorderGetBufferSize(c.roi, c.mask, c.t, c.ch, &n), StatusOk);
    EXPECT_EQ(n, c.size);
  }
  int32_t n = 7;
  EXPECT_EQ(wyqiFilterBoxBorderGetBufferSize({100000, 100000}, {1001, 1001}, Elem32f, 4, &n), ErrSizeOverflow);
  EXPECT_EQ(wyqiFilterBoxBorderGetBufferSize({INT32_MAX, INT32_MAX}, {INT32_MAX, INT32_MAX}, Elem32f, 4, &n), ErrSizeOverflow);
  EXPECT_EQ(n, 7);
  EXPECT_EQ(wyqiFilterBoxBorderGetBufferSize({1048576, 1048576}, {3, 3}, Elem8u, 1, &n), StatusOk);
  EXPECT_GT(n, 50000000);
  EXPECT_EQ(wyqiFilterBoxBorderGetBufferSize({4, 4}, {3, 3}, Elem8u, 2, &n), ErrChannels);
  EXPECT_EQ(wyqiFilterBoxBorderGetBufferSize({4, 4}, {3, 3}, 9, 2, &n), ErrDataType);
  EXPECT_EQ(wyqiFilterBoxBorderGetBufferSize({4, 4}, {0, 3}, 9, 2, &n), ErrMaskSize);
  EXPECT_EQ(wyqiFilterBoxBorderGetBufferSize({4, 0}, {0, 3}, 9, 2, &n), ErrSize);
  EXPECT_EQ(wyqiFilterBoxBorderGetBufferSize({4, 4}, {3, 3}, Elem8u, 1, nullptr), ErrNullPointer);
}

// A source whose last row ends at a guard page, rows tight, every side read from memory.
TEST(FilterBoxBorder, TightGuardedSource) {
  const int w = 13, h = 7, mw = 4, mh = 3, ch = 4;
  const int W = w + mw - 1, H = h + mh - 1;
  GuardedImage<float> img(W * ch, H, W * ch * 4, Guard::After);
  for (int y = 0; y < H; ++y)
    for (int i = 0; i < W * ch; ++i) img.row(y)[i] = static_cast<float>((i * 7 + y) % 11);
  std::vector<uint8_t> buf(bufferSize({w, h}, {mw, mh}, Elem32f, ch));
  std::vector<float> out(w * h * ch);
  const float* region = img.row(1) + 1 * ch;  // ax = 1, ay = 1
  for (auto fn : {wyqiFilterBoxBorder_32f_C4R, wyqiFilterBoxBorder_32f_AC4R})
    EXPECT_EQ(fn(region, img.step(), out.data(), w * ch * 4, {w, h}, {mw, mh}, 0xF0, nullptr, buf.data()), StatusOk);
  GuardedImage<uint8_t> img8(W, H, W, Guard::After);
  std::vector<uint8_t> out8(w * h);
  std::vector<uint8_t> buf8(bufferSize({w, h}, {mw, mh}, Elem8u, 1));
  EXPECT_EQ(wyqiFilterBoxBorder_8u_C1R(img8.row(1) + 1, W, out8.data(), w, {w, h}, {mw, mh}, 0xF0, nullptr, buf8.data()), StatusOk);
}

TEST(FilterBoxBorder, BuildsAgree) {
  const int w = 37, h = 21;
  Rng rng(3);
  std::vector<float> src(w * h * 4);
  for (auto& v : src) v = static_cast<float>(rng.unit() * 1000 - 500);
  std::vector<uint8_t> buf(bufferSize({w, h}, {7, 5}, Elem32f, 4));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiFilterBoxBorder_32f_C4R", size_t(w) * h * 4, [&](BoxFn<float> fn, float* d) {
    return fn(src.data(), w * 16, d, w * 16, {w, h}, {7, 5}, 0x03, nullptr, buf.data());
  }));
  std::vector<float> src1(w * h);
  for (auto& v : src1) v = static_cast<float>(rng.unit());
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiFilterBoxBorder_32f_C1R", size_t(w) * h, [&](BoxFn<float> fn, float* d) {
    return fn(src1.data(), w * 4, d, w * 4, {w, h}, {4, 6}, 0x01, nullptr, buf.data());
  }));
  std::vector<uint16_t> s16(w * h * 3);
  for (auto& v : s16) v = static_cast<uint16_t>(rng.next());
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiFilterBoxBorder_16u_C3R", size_t(w) * h * 3, [&](BoxFn<uint16_t> fn, uint16_t* d) {
    return fn(s16.data(), w * 6, d, w * 6, {w, h}, {5, 5}, 0x06, s16.data(), buf.data());
  }));
}

}  // namespace
