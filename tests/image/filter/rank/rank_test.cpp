// The median, maximum and minimum filters with border against the definitions of rank_ref.h, bit for bit:
// every entry on a table of masks, border words and regions, work buffers of exactly the queried size
// against a guard page at offsets 0 .. 31, destinations between sentinels, the single-channel medians in
// place too; then the worked values, the checks in order and the size queries.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "rank_ref.h"
#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;
using rank_ref::Framed;
using rank_ref::Op;

namespace {

template <class T>
using FnC1 = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, Size2D, BorderWord, T, Wyq8u*);
template <class T>
using FnCn = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, Size2D, BorderWord, const T*, Wyq8u*);
using QueryFn = StatusCode (*)(Size2D, Size2D, ElemType, int32_t, int32_t*);

template <class T>
struct Entry {
  const char* name;
  FnC1<T> c1;  // the single-channel form, or
  FnCn<T> cn;  // the multi-channel one
  int ch, nf;
  Op op;
  StatusCode call(const T* s, int ss, T* d, int ds, Size2D roi, Size2D mask, unsigned b, const T* v, Wyq8u* buf) const {
    return c1 ? c1(s, ss, d, ds, roi, mask, static_cast<BorderWord>(b), v ? *v : T{}, buf)
              : cn(s, ss, d, ds, roi, mask, static_cast<BorderWord>(b), v, buf);
  }
  QueryFn query() const { return op == Op::Median ? wyqiFilterMedianBorderGetBufferSize : wyqiFilterMaxBorderGetBufferSize; }
};

template <class T>
constexpr ElemType elemOf() {
  if constexpr (std::is_same_v<T, uint8_t>) return Elem8u;
  else if constexpr (std::is_same_v<T, int16_t>) return Elem16s;
  else if constexpr (std::is_same_v<T, uint16_t>) return Elem16u;
  else return Elem32f;
}

#define M1(T) Entry<Wyq##T>{"wyqiFilterMedianBorder_" #T "_C1R", wyqiFilterMedianBorder_##T##_C1R, nullptr, 1, 1, Op::Median}
#define MN(T, L, CH, NF) Entry<Wyq##T>{"wyqiFilterMedianBorder_" #T "_" #L "R", nullptr, wyqiFilterMedianBorder_##T##_##L##R, CH, NF, Op::Median}
#define X1(O, T) Entry<Wyq##T>{"wyqiFilter" #O "Border_" #T "_C1R", wyqiFilter##O##Border_##T##_C1R, nullptr, 1, 1, Op::O}
#define XN(O, T, L, CH, NF) Entry<Wyq##T>{"wyqiFilter" #O "Border_" #T "_" #L "R", nullptr, wyqiFilter##O##Border_##T##_##L##R, CH, NF, Op::O}
#define XALL(O, T) X1(O, T), XN(O, T, C3, 3, 3), XN(O, T, C4, 4, 4), XN(O, T, AC4, 4, 3)
#define MALL(T) M1(T), MN(T, C3, 3, 3), MN(T, C4, 4, 4), MN(T, AC4, 4, 3)
const Entry<uint8_t> k8u[] = {MALL(8u), XALL(Max, 8u), XALL(Min, 8u)};
const Entry<int16_t> k16s[] = {MALL(16s), XALL(Max, 16s), XALL(Min, 16s)};
const Entry<uint16_t> k16u[] = {MALL(16u), XALL(Max, 16u), XALL(Min, 16u)};
const Entry<float> k32f[] = {M1(32f), XALL(Max, 32f), XALL(Min, 32f)};

template <class T>
T sample(Rng& rng, uint32_t odds = 40) {
  if constexpr (std::is_same_v<T, float>) {
    // Small integers with the odd signed zero, infinity and NaN (each 1 in odds): the orders the
    // definitions fix.
    const uint32_t r = rng.below(odds);
    if (r == 0) return -0.0f;
    if (r == 1) return std::numeric_limits<float>::infinity();
    if (r == 2) return std::numeric_limits<float>::quiet_NaN();
    if (r == 3) return -std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(static_cast<int>(rng.below(17)) - 8);
  } else {
    return static_cast<T>(rng.next());
  }
}

template <class T>
bool same(T a, T b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

int query(QueryFn q, Size2D roi, Size2D mask, ElemType t, int ch) {
  int32_t n = -1;
  EXPECT_EQ(q(roi, mask, t, ch, &n), StatusOk);
  return n;
}

// One call out of place (and, single-channel median, in place) against the definition.
template <class T>
void checkCase(const Entry<T>& e, int w, int h, int mw, int mh, unsigned border, uint64_t seed, int offset,
               const T* fill = nullptr, uint32_t odds = 40, int levels = 0) {
  SCOPED_TRACE(testing::Message() << e.name << " roi " << w << "x" << h << " mask " << mw << "x" << mh
                                  << " border 0x" << std::hex << border << " offset " << std::dec << offset);
  const int m = std::max(mw, mh);
  Framed<T> src(w, h, e.ch, m);
  Rng rng(seed);
  for (auto& v : src.data) v = fill ? *fill : sample<T>(rng, odds);
  if (levels)
    for (auto& v : src.data) v = static_cast<T>(static_cast<int>(v) % levels);
  const T value[4] = {sample<T>(rng), sample<T>(rng), sample<T>(rng), sample<T>(rng)};
  const auto want = rank_ref::filter(src, mw, mh, border, value, e.nf, e.op);
  const int size = query(e.query(), {w, h}, {mw, mh}, elemOf<T>(), e.ch);
  GuardedBuffer<uint8_t> buf(size + offset, Guard::After);
  const int sstep = src.stride() * sizeof(T);
  SentinelImage<T> dst(w * e.ch, h, 16, (offset * sizeof(T)) % 64);
  auto kept = [&](int x, int c) { return static_cast<T>((x * e.ch + c) % 7 + 1); };
  for (int y = 0; y < h; ++y)
    for (int i = 0; i < w * e.ch; ++i) dst.row(y)[i] = kept(i / e.ch, i % e.ch);
  ASSERT_EQ(e.call(&src.at(0, 0, 0), sstep, dst.data(), dst.step(), {w, h}, {mw, mh}, border, value, buf.data() + offset), StatusOk);
  EXPECT_TRUE(dst.intact());
  auto expect = [&](int x, int y, int c) { return c < e.nf ? want[(size_t(y) * w + x) * e.ch + c] : kept(x, c); };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < e.ch; ++c)
        if (!same(dst.row(y)[x * e.ch + c], expect(x, y, c))) {
          ADD_FAILURE() << "(" << x << ", " << y << ", " << c << "): " << +dst.row(y)[x * e.ch + c] << " against "
                        << +expect(x, y, c);
          return;
        }
  if (e.op != Op::Median || e.ch != 1) return;
  Framed<T> img = src;
  ASSERT_EQ(e.call(&img.at(0, 0, 0), sstep, &img.at(0, 0, 0), sstep, {w, h}, {mw, mh}, border, value, buf.data() + offset), StatusOk);
  for (int y = -m; y < h + m; ++y)
    for (int x = -m; x < w + m; ++x) {
      const bool in = x >= 0 && y >= 0 && x < w && y < h;
      const T v = in ? want[size_t(y) * w + x] : src.at(x, y, 0);
      if (!same(img.at(x, y, 0), v)) {
        ADD_FAILURE() << "in place (" << x << ", " << y << "): " << +img.at(x, y, 0) << " against " << +v;
        return;
      }
    }
}

const int kOddMasks[][2] = {{1, 1}, {1, 3}, {1, 5}, {3, 1}, {5, 1}, {3, 3}, {5, 5}, {3, 5}, {5, 3}, {1, 7}, {7, 1}, {7, 7}, {9, 3}};
const int kEvenMasks[][2] = {{2, 2}, {4, 2}, {1, 4}, {2, 1}, {1, 2}};
const int kRegions[][2] = {{1, 1}, {5, 5}, {7, 6}, {9, 9}, {17, 4}, {33, 11}, {3, 13}};
const unsigned kWords[] = {0xF0, 0xF1, 0xF6, 0x01, 0x06, 0x03, 0x31, 0xC1, 0x51, 0xA6, 0x13};

template <class T, size_t N>
void sweep(const Entry<T> (&entries)[N]) {
  uint64_t seed = 1;
  for (const auto& e : entries) {
    auto run = [&](int mw, int mh) {
      for (auto& rg : kRegions)
        for (unsigned b : kWords) {
          if ((b & 0xF) == 3 && e.op == Op::Median) continue;
          if (rg[0] * rg[1] > 100 && mw * mh > 25 && b != 0x01) continue;  // the large pairs once
          checkCase(e, rg[0], rg[1], mw, mh, b, seed, static_cast<int>(seed % 32));
          ++seed;
          if (testing::Test::HasFailure()) return;
        }
    };
    for (auto& mk : kOddMasks) run(mk[0], mk[1]);
    if (e.op != Op::Median)
      for (auto& mk : kEvenMasks) run(mk[0], mk[1]);
    // Masks as wide and as high as the region.
    checkCase(e, 9, 6, 9, 3, 0x06, seed++, 3);
    checkCase(e, 7, 5, 3, 5, 0x01, seed++, 5);
    checkCase(e, 1, 1, 5, 5, 0x01, seed++, 0);
    if (testing::Test::HasFailure()) return;
  }
}

TEST(FilterRankBorder, AgainstDefinition8u) { sweep(k8u); }
TEST(FilterRankBorder, AgainstDefinition16s) { sweep(k16s); }
TEST(FilterRankBorder, AgainstDefinition16u) { sweep(k16u); }
TEST(FilterRankBorder, AgainstDefinition32f) { sweep(k32f); }

// Widths around every block and tail, one row of windows beside the strips.
TEST(FilterRankBorder, Widths) {
  const int widths[] = {2, 3, 4, 7, 8, 15, 16, 17, 31, 32, 33, 63, 64, 65, 131};
  uint64_t seed = 100;
  for (int w : widths) {
    checkCase(k8u[0], w, 7, 3, 3, 0x01, seed++, w % 16);
    checkCase(k8u[4], w, 6, 5, 5, 0x03, seed++, w % 16);
    checkCase(k16u[0], w, 6, 5, 5, 0x06, seed++, (w % 8) * 2 + 1);
    checkCase(k16s[2], w, 7, 3, 1, 0x01, seed++, w % 16);
    checkCase(k32f[0], w, 6, 1, 5, 0x01, seed++, w % 16);
    checkCase(k32f[2], w, 7, 4, 2, 0x03, seed++, w % 16);
  }
  // Rows of more than 512 elements, which the integer minimum and maximum take in column blocks, the last
  // short of a 16- and of a 32-lane register past a block, and wide masks fold by doubling in blocks of
  // 1024; heights odd and even.
  for (int w : {520, 530, 1100}) {
    checkCase(k8u[4], w, 5, 3, 3, 0x01, seed++, w % 16);
    checkCase(k16u[11], w / 4, 6, 5, 4, 0x06, seed++, 1);
    checkCase(k16s[9], w / 3 + 1, 7, 9, 3, 0x03, seed++, 3);
    checkCase(k8u[8], w, 5, 15, 3, 0x03, seed++, 7);
  }
  // Rows of more than 4096 bytes, which the minimum and maximum take through the side strips.
  checkCase(k32f[7], 300, 7, 5, 5, 0x06, seed++, 2);
  checkCase(k8u[4], 4200, 4, 3, 3, 0xA6, seed++, 5);
  checkCase(k16u[6], 600, 5, 4, 2, 0x03, seed++, 1);
}

// Regions narrower than a register and tall enough for their columns to fill one (the side strips of the
// small masks run on their transposed columns in bands of rows; the last band short), and one
// register's height less than that.
TEST(FilterRankBorder, NarrowTallMedians) {
  uint64_t seed = 700;
  const int masks[][2] = {{3, 3}, {5, 5}, {1, 5}, {5, 1}, {3, 1}, {1, 3}};
  for (auto& mk : masks)
    for (int w : {1, 2, 3, 6, 9}) {
      for (int h : {7, 40, 131, 300}) {
        checkCase(k8u[0], w, h, mk[0], mk[1], 0x01, seed, int(seed % 16));
        checkCase(k32f[0], w, h, mk[0], mk[1], 0x06, seed + 1, int(seed % 8));
        seed += 2;
      }
      checkCase(k8u[2], w, 137, mk[0], mk[1], 0x06, seed++, 1);   // C4
      checkCase(k16u[3], w, 33, mk[0], mk[1], 0x01, seed++, 3);   // AC4
      checkCase(k16s[1], w, 150, mk[0], mk[1], 0x06, seed++, 0);  // C3
      if (testing::Test::HasFailure()) return;
    }
  // A wide region: its side strips are tall.
  checkCase(k32f[0], 40, 300, 3, 3, 0x01, seed++, 2);
  checkCase(k8u[1], 70, 140, 5, 5, 0x06, seed++, 5);
}

// 8u medians of more than 25 samples on few distinct values: long runs of equal samples, the median of
// one window many levels or none away from the last one's, every layout.
TEST(FilterRankBorder, FewLevelMedians8u) {
  uint64_t seed = 900;
  for (int e = 0; e < 4; ++e)
    for (int levels : {2, 3, 5})
      for (auto mk : {std::pair{7, 7}, std::pair{9, 3}}) {
        checkCase(k8u[e], 70, 12, mk.first, mk.second, 0x01, seed++, 3, static_cast<const Wyq8u*>(nullptr), 40, levels);
        checkCase(k8u[e], 41, 9, mk.first, mk.second, 0x06, seed++, 0, static_cast<const Wyq8u*>(nullptr), 40, levels);
        if (testing::Test::HasFailure()) return;
      }
}

// The 8u 7x7 median on whole registers: rows of every element count through three 32-lane registers and
// past them, heights 1 … 9, every layout. With every side in memory the rows are read where they lie:
// the source (its three-pixel margins included) and the destination against a no-access page on either
// side; replicated and constant borders run through the grown copy in the exactly sized work buffer.
// Uniform bytes and three levels (long runs of equal samples).
TEST(FilterRankBorder, Median7x7RowsGuarded8u) {
  uint64_t seed = 1300;
  for (int e = 0; e < 4; ++e) {
    const Entry<uint8_t>& en = k8u[e];
    const int ch = en.ch;
    for (int w = 1; w <= 96 / ch + 3; ++w)
      for (int h = 1; h <= 9; h += (w % 4 == 0 ? 1 : 4))
        for (Guard g : {Guard::After, Guard::Before}) {
          SCOPED_TRACE(testing::Message() << en.name << " " << w << "x" << h << (g == Guard::After ? " after" : " before"));
          const int levels = (w + h) % 2 ? 0 : 3;
          Framed<uint8_t> ref(w, h, ch, 3);
          Rng rng(seed++);
          for (auto& v : ref.data) v = static_cast<uint8_t>(levels ? rng.below(levels) : rng.next());
          const int sw = (w + 6) * ch;
          GuardedImage<uint8_t> src(sw, h + 6, sw, g);
          for (int y = 0; y < h + 6; ++y) std::memcpy(src.row(y), &ref.data[size_t(y) * ref.stride()], sw);
          GuardedImage<uint8_t> dst(w * ch, h, w * ch, g);
          for (int y = 0; y < h; ++y)
            for (int i = 0; i < w * ch; ++i) dst.row(y)[i] = static_cast<uint8_t>(i % 7 + 1);
          const auto want = rank_ref::filter(ref, 7, 7, 0xF0, static_cast<const uint8_t*>(nullptr), en.nf, Op::Median);
          std::vector<uint8_t> buf(query(en.query(), {w, h}, {7, 7}, Elem8u, ch) + 1);
          const uint8_t zero[4] = {};
          ASSERT_EQ(en.call(src.row(3) + 3 * ch, sw, dst.data(), w * ch, {w, h}, {7, 7}, 0xF0, zero, buf.data()), StatusOk);
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
              for (int c = 0; c < ch; ++c) {
                const uint8_t exp = c < en.nf ? want[(size_t(y) * w + x) * ch + c] : static_cast<uint8_t>((x * ch + c) % 7 + 1);
                ASSERT_EQ(+dst.row(y)[x * ch + c], +exp) << "(" << x << ", " << y << ", " << c << ")";
              }
          if (g == Guard::After) {
            checkCase(en, w, h, 7, 7, 0x01, seed++, w % 32, static_cast<const uint8_t*>(nullptr), 40, levels);
            checkCase(en, w, h, 7, 7, 0x06, seed++, h % 32, static_cast<const uint8_t*>(nullptr), 40, levels);
            if (testing::Test::HasFailure()) return;
          }
        }
  }
}

// A network of minimums and maximums selects the median of every input once it does of every input of
// zeros and ones (thresholding commutes with both), and a window of zeros and ones is known up to order by
// the count of ones in each of its seven columns. Columns whose counts run through a de Bruijn sequence of
// order 7 over 0 … 7 give every one of the 8^7 count tuples as the window of one pixel of the middle row.
TEST(FilterRankBorder, Median7x7EveryZeroOneWindow) {
  std::vector<int> seq, a(16, 0);
  auto db = [&](auto&& self, int t, int p) -> void {
    if (t > 7) {
      if (7 % p == 0)
        for (int j = 1; j <= p; ++j) seq.push_back(a[j]);
      return;
    }
    a[t] = a[t - p];
    self(self, t + 1, p);
    for (int j = a[t - p] + 1; j < 8; ++j) {
      a[t] = j;
      self(self, t + 1, t);
    }
  };
  db(db, 1, 1);
  ASSERT_EQ(seq.size(), size_t(1) << 21);
  for (int j = 0; j < 6; ++j) seq.push_back(seq[j]);  // the cyclic sequence's last windows
  const int w = static_cast<int>(seq.size()), h = 7;
  std::vector<uint8_t> src(size_t(w) * h), dst(size_t(w) * h);
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) src[size_t(y) * w + x] = static_cast<uint8_t>((x * 5 + y * 3) % 7 < seq[x] ? 255 : 0);
  std::vector<uint8_t> buf(query(wyqiFilterMedianBorderGetBufferSize, {w, h}, {7, 7}, Elem8u, 1));
  ASSERT_EQ(wyqiFilterMedianBorder_8u_C1R(src.data(), w, dst.data(), w, {w, h}, {7, 7}, BorderRepl, 0, buf.data()),
            StatusOk);
  int ones = 0;
  for (int x = 0; x < w; ++x) {
    ones += seq[x] - (x >= 7 ? seq[x - 7] : 0);
    if (x >= 6) ASSERT_EQ(+dst[size_t(3) * w + x - 3], ones >= 25 ? 255 : 0) << "window ending at column " << x;
  }
}

// 32f minimum and maximum on data with a rare NaN, infinity or negative zero: windows free of them fold in
// any grouping (two rows a pass, doubling row folds), the others in the definition's order, side by side
// in one image; widths around the 8-lane register, masks on both sides of the doubling's 8 columns.
TEST(FilterRankBorder, RareSpecials32f) {
  uint64_t seed = 500;
  const int masks[][2] = {{3, 3}, {9, 9}, {5, 11}, {15, 15}, {16, 2}};
  for (const auto& e : k32f) {
    if (e.op == Op::Median) continue;
    for (auto& mk : masks)
      for (int w : {5, 9, 40, 131}) {
        checkCase(e, w, 23, mk[0], mk[1], 0x01, seed, int(seed % 8), static_cast<const float*>(nullptr), 1000);
        ++seed;
        if (testing::Test::HasFailure()) return;
      }
  }
}

// 32f minimum and maximum where ring rows with and without NaNs meet: two output rows share one column
// fold only while no ring row of their windows holds a NaN, which the row folds find as they store their
// results (the row after the window too, folded in registers). Widths 1 … 3 × 8 + 1 (the widest
// register's lanes and past it), heights 1 … 9, every border kind, narrow masks and wide ones (doubling).
TEST(FilterRankBorder, NaNRowsAmongFreeRows32f) {
  uint64_t seed = 2000;
  const unsigned words[] = {0xF0, 0x01, 0x03, 0x06, 0x51, 0xA3, 0x36};
  const int masks[][2] = {{3, 3}, {5, 2}, {7, 7}, {9, 5}, {15, 15}};
  for (const auto& e : k32f) {
    if (e.op == Op::Median || (e.ch != 1 && e.nf != 3)) continue;  // C1 and AC4
    for (auto& mk : masks)
      for (unsigned b : words)
        for (int w = 1; w <= 25; w += e.ch == 1 ? 1 : 3)
          for (int h = 1; h <= 9; ++h) {
            checkCase(e, w, h, mk[0], mk[1], b, seed, int(seed % 8), static_cast<const float*>(nullptr), 150);
            ++seed;
            if (testing::Test::HasFailure()) return;
          }
  }
}

// One-channel 32f rows of 128 results and more under masks 9, 11, 13 and 15 wide fold by lane slides
// where no NaN is among their samples, else in the definition's order: every tail of the widest register
// past 128 (widths 128 ... 153) at heights 1 ... 9 and rows of 640 and 1,000 pixels (read in place between
// built edges), every border word, samples with a NaN in about 150 and in about 4,000.
TEST(FilterRankBorder, SlidRowsOf32f) {
  uint64_t seed = 9100;
  const unsigned words[] = {0xF0, 0x01, 0x03, 0x06, 0x51, 0xA3, 0x36};
  const int masks[][2] = {{9, 3}, {11, 1}, {13, 6}, {15, 15}, {15, 2}};
  for (const auto& e : k32f) {
    if (e.op == Op::Median || e.ch != 1) continue;
    for (auto& mk : masks) {
      for (int w = 128; w <= 153; ++w)
        for (int h = 1; h <= 9; ++h) {
          checkCase(e, w, h, mk[0], mk[1], words[(w + h) % 7], seed, int(seed % 8), static_cast<const float*>(nullptr),
                    (w + h) % 2 ? 150 : 4000);
          ++seed;
          if (testing::Test::HasFailure()) return;
        }
      for (int w : {640, 1000})
        for (unsigned b : words) {
          checkCase(e, w, 1 + int(seed % 3), mk[0], mk[1], b, seed, int(seed % 8), static_cast<const float*>(nullptr),
                    seed % 2 ? 150 : 4000);
          ++seed;
          if (testing::Test::HasFailure()) return;
        }
    }
  }
}

// The definition on a source and destination of exactly the region's rows, each flush against a no-access
// page on the given side (border words without side bits: nothing outside the region is read).
template <class T>
void checkGuarded(const Entry<T>& e, int w, int h, int mw, int mh, unsigned border, uint64_t seed, Guard g,
                  uint32_t odds) {
  SCOPED_TRACE(testing::Message() << e.name << " guarded roi " << w << "x" << h << " mask " << mw << "x" << mh
                                  << " border 0x" << std::hex << border << (g == Guard::After ? " after" : " before"));
  Framed<T> ref(w, h, 1, 0);
  Rng rng(seed);
  for (auto& v : ref.data) v = sample<T>(rng, odds);
  const T value = sample<T>(rng);
  const auto want = rank_ref::filter(ref, mw, mh, border, &value, 1, e.op);
  guardNote("%s guarded roi %dx%d mask %dx%d border 0x%x %s", e.name, w, h, mw, mh, border,
            g == Guard::After ? "after" : "before");
  const int step = w * static_cast<int>(sizeof(T));
  GuardedImage<T> src(w, h, step, g), dst(w, h, step, g);
  for (int y = 0; y < h; ++y) std::memcpy(src.row(y), &ref.data[size_t(y) * ref.stride()], step);
  std::vector<uint8_t> buf(query(e.query(), {w, h}, {mw, mh}, elemOf<T>(), 1));
  ASSERT_EQ(e.call(src.data(), step, dst.data(), step, {w, h}, {mw, mh}, border, &value, buf.data()), StatusOk);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (!same(dst.row(y)[x], want[size_t(y) * w + x])) {
        ADD_FAILURE() << "(" << x << ", " << y << "): " << +dst.row(y)[x] << " against " << +want[size_t(y) * w + x];
        return;
      }
}

// Minimum and maximum under 3 x 3 and 5 x 5 masks, which one-channel rows take in unrolled folds (two output
// rows and the next ring row a pass): widths 1 ... 3 x lanes + 1 of the widest register, heights 1 ... 9, every
// border word, the work buffer and the destination between guards (checkCase) and every third case with
// source and destination flush against a no-access page; 32f samples with a NaN, infinity or -0 in about
// 150 (windows that may regroup beside ones that may not). The 3 x 5 and 5 x 3 masks keep the general
// folds and check the same cases against them, and so do the three- and four-channel layouts (two output
// rows a pass through the general folds, AC4 keeping the fourth channel) on rows of as many elements, a
// third of the table.
template <class T, size_t N>
void smallMasks(const Entry<T> (&entries)[N], uint64_t seed) {
  const unsigned words[] = {0xF0, 0x01, 0x03, 0x06, 0x51, 0xA3, 0x36, 0xC6};
  const unsigned plain[] = {0x01, 0x03, 0x06};
  const int masks[][2] = {{3, 3}, {5, 5}, {3, 5}, {5, 3}};
  const int elems = 3 * 32 / static_cast<int>(sizeof(T)) + 1;
  for (const auto& e : entries) {
    if (e.op == Op::Median) continue;
    const int widest = (elems + e.ch - 1) / e.ch;
    for (auto& mk : masks)
      for (int w = 1; w <= widest; ++w)
        for (int h = 1; h <= 9; ++h) {
          if (e.ch > 1 && (w + h) % 3) continue;
          checkCase(e, w, h, mk[0], mk[1], words[(w + 3 * h) % 8], seed, int(seed % 32), static_cast<const T*>(nullptr),
                    150);
          if (e.ch == 1 && seed % 3 == 0)
            checkGuarded(e, w, h, mk[0], mk[1], plain[(w + h) % 3], seed, seed % 2 ? Guard::After : Guard::Before, 150);
          ++seed;
          if (testing::Test::HasFailure()) return;
        }
  }
}

// Minimum and maximum under masks of 8 rows and more, which fold blocks of mH output rows from suffixes
// and prefixes: heights short of a block, one and two blocks and the rows after them, widths around one
// register and the tails of three, every layout (AC4 keeps the two-row fold), every border word; the work
// buffer and destination between guards and, one-channel, every third case source and destination flush
// against a no-access page. 32f samples in turn without specials, with a NaN, infinity or -0 in about one
// in 600 (a NaN row at any place of a block, beside whole blocks) and in about one in 60.
template <class T, size_t N>
void tallMasks(const Entry<T> (&entries)[N], uint64_t seed) {
  const unsigned words[] = {0xF0, 0x01, 0x03, 0x06, 0x51, 0xA3, 0x36, 0xC6};
  const unsigned plain[] = {0x01, 0x03, 0x06};
  const int masks[][2] = {{1, 8}, {3, 9}, {15, 15}, {9, 15}};
  const int lanes = 32 / static_cast<int>(sizeof(T));
  for (const auto& e : entries) {
    if (e.op == Op::Median) continue;
    for (auto& mk : masks)
      for (int h : {7, 8, 9, 15, 16, 17, 29, 30, 31, 46})
        for (int w : {1, 2, lanes / 2, lanes - 1, lanes, lanes + 1, 2 * lanes + 1, 3 * lanes - 1, 3 * lanes + 1}) {
          if (e.ch > 1 && w > lanes + 1) continue;
          const uint32_t odds = seed % 3 == 0 ? 1u << 30 : seed % 3 == 1 ? 600 : 60;
          checkCase(e, w, h, mk[0], mk[1], words[(w + h) % 8], seed, int(seed % 32), static_cast<const T*>(nullptr),
                    odds);
          if (e.ch == 1 && seed % 3 == 0)
            checkGuarded(e, w, h, mk[0], mk[1], plain[(w + h) % 3], seed, seed % 2 ? Guard::After : Guard::Before,
                         seed % 2 ? 600 : 1u << 30);
          ++seed;
          if (testing::Test::HasFailure()) return;
        }
  }
}

// The medians with border under the masks the selection networks serve (3 x 3, 5 x 5, 1 x 3, 3 x 1, 1 x 5,
// 5 x 1) and one they do not (3 x 5, gathered and selected), through the border driver: the inner region
// and rows of at least a register of keys on whole registers (3 x 3 two output rows a pass), the side
// strips (half a mask wide) on their transposed columns or one key at a time, one-channel calls in place
// through the bands of mH rows. Rows of 1 ... 3 x lanes + 1 elements of the widest integer register in
// every layout, heights 1 ... 9 and past two bands of the 5-row masks, every border word; in place
// (checkCase) and every third one-channel case with source and destination flush against a no-access page.
// One-channel 3 x 3 and 5 x 5 rows past lanes + 1 take a third of the table, the other masks and the
// multi-channel layouts a sixth (each width still at one height or more).
template <class T, size_t N>
void smallMedians(const Entry<T> (&entries)[N], uint64_t seed) {
  const unsigned words[] = {0xF0, 0x01, 0x06, 0x51, 0xA6, 0x36, 0xC1, 0x96};
  const unsigned plain[] = {0x01, 0x06};
  const int masks[][2] = {{3, 3}, {5, 5}, {1, 3}, {3, 1}, {1, 5}, {5, 1}, {3, 5}};
  const int lanes = 32 / static_cast<int>(sizeof(T));  // 32f selects on 32-bit integer keys
  for (const auto& e : entries) {
    if (e.op != Op::Median) continue;
    const int widest = (3 * lanes + 1 + e.ch - 1) / e.ch;
    for (int k = 0; k < 7; ++k)
      for (int w = 1; w <= widest; ++w)
        for (int h : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 14}) {
          const int part = e.ch > 1 || k > 1 ? 6 : w > lanes + 1 ? 3 : 1;
          if ((w + h + k) % part) continue;
          const int mw = masks[k][0], mh = masks[k][1];
          checkCase(e, w, h, mw, mh, words[(w + 3 * h + k) % 8], seed, int(seed % 32), static_cast<const T*>(nullptr),
                    150);
          if (e.ch == 1 && seed % 3 == 0)
            checkGuarded(e, w, h, mw, mh, plain[(w + h) % 2], seed, seed % 2 ? Guard::After : Guard::Before, 150);
          ++seed;
          if (testing::Test::HasFailure()) return;
        }
  }
}

TEST(FilterRankBorder, SmallMediansEveryTailHeightAndBorder) {
  smallMedians(k8u, 32000);
  smallMedians(k16u, 34000);
  smallMedians(k16s, 36000);
  smallMedians(k32f, 38000);
}

TEST(FilterRankBorder, TallIntegerMasksEveryBlockAndBorder) {
  tallMasks(k8u, 22000);
  tallMasks(k16u, 24000);
  tallMasks(k16s, 26000);
}

TEST(FilterRankBorder, TallFloatMasksEveryBlockNaNRowAndBorder) { tallMasks(k32f, 28000); }

TEST(FilterRankBorder, SmallMasksEveryTailHeightAndBorder) {
  smallMasks(k8u, 12000);
  smallMasks(k16u, 14000);
  smallMasks(k16s, 16000);
  smallMasks(k32f, 18000);
}

template <class T>
T runOne(const Entry<T>& e, std::vector<T> img, int w, int h, int mw, int mh, unsigned border = 0xF0) {
  const int size = query(e.query(), {1, 1}, {mw, mh}, elemOf<T>(), e.ch);
  std::vector<uint8_t> buf(size + 64);
  T out[4] = {};
  const int ax = (mw - 1) / 2, ay = (mh - 1) / 2;
  EXPECT_EQ(e.call(&img[(size_t(ay) * w + ax) * e.ch], w * e.ch * sizeof(T), out, 64, {1, 1}, {mw, mh}, border,
                   img.data(), buf.data()),
            StatusOk);
  (void)h;
  return out[0];
}

// Steps that are not whole elements: rows lie at the byte step as passed (16-bit rows at odd addresses).
TEST(FilterRankBorder, ByteSteps) {
  const int w = 9, h = 5, ss = 2 * w + 7, ds = 2 * w + 1, m = 3;
  Framed<int16_t> ref(w, h, 1, 0);
  std::vector<uint8_t> src(size_t(ss) * (h + 2 * m) + 64), dst(size_t(ds) * h + 8, 0x5A);
  Rng rng(77);
  uint8_t* s0 = src.data() + 1 + size_t(ss) * m + 2 * m;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int16_t v = static_cast<int16_t>(rng.next());
      ref.at(x, y, 0) = v;
      std::memcpy(s0 + size_t(y) * ss + 2 * x, &v, 2);
    }
  for (Op op : {Op::Min, Op::Max}) {
    const auto want = rank_ref::filter(ref, 3, 3, 0x01, static_cast<const int16_t*>(nullptr), 1, op);
    std::vector<uint8_t> buf(query(wyqiFilterMaxBorderGetBufferSize, {w, h}, {3, 3}, Elem16s, 1));
    const auto fn = op == Op::Min ? wyqiFilterMinBorder_16s_C1R : wyqiFilterMaxBorder_16s_C1R;
    ASSERT_EQ(fn(reinterpret_cast<const int16_t*>(s0), ss, reinterpret_cast<int16_t*>(dst.data() + 1), ds, {w, h}, {3, 3},
                 BorderRepl, 0, buf.data()),
              StatusOk);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int16_t got;
        std::memcpy(&got, dst.data() + 1 + size_t(y) * ds + 2 * x, 2);
        EXPECT_EQ(got, want[size_t(y) * w + x]) << x << ", " << y;
      }
  }
}

TEST(FilterRankBorder, WorkedValues) {
  EXPECT_EQ(runOne(k16u[0], {0x7FFF, 0x8000, 0xFFFF}, 3, 1, 3, 1), 0x8000);
  EXPECT_EQ(runOne(k16s[0], {-32768, 32767, -1}, 3, 1, 3, 1), -1);
  {
    std::vector<uint16_t> v(15, 0x0100);
    for (int i = 0; i < 7; ++i) v[i * 2] = 0x00FF;
    EXPECT_EQ(runOne(k16u[0], v, 3, 5, 3, 5), 0x0100);
  }
  for (int ones : {13, 12}) {
    std::vector<uint8_t> v(25, 0);
    for (int i = 0; i < ones; ++i) v[(i * 7) % 25] = 1;
    EXPECT_EQ(runOne(k8u[0], v, 5, 5, 5, 5), ones == 13 ? 1 : 0);
  }
  EXPECT_EQ(runOne(k16u[0], {0, 40000, 0, 40000, 100, 40000, 0, 40000, 0}, 3, 3, 3, 3), 100);
  // Extrema of 16u in unsigned order; the even mask 4 x 2 covers x - 1 .. x + 2, y .. y + 1.
  EXPECT_EQ(runOne(k16u[4], {0x7FFF, 0x8000}, 2, 1, 2, 1), 0x8000);
  EXPECT_EQ(runOne(k16u[8], {0x7FFF, 0x8000}, 2, 1, 2, 1), 0x7FFF);
  {
    std::vector<uint8_t> v = {9, 1, 2, 3, 4, 9, 9, 5, 6, 7, 8, 9};  // 6 x 2; window x = 1 covers columns 0 .. 3
    const int size = query(wyqiFilterMaxBorderGetBufferSize, {1, 1}, {4, 2}, Elem8u, 1);
    std::vector<uint8_t> buf(size);
    uint8_t out = 0, outMin = 0;
    EXPECT_EQ(wyqiFilterMaxBorder_8u_C1R(&v[1], 6, &out, 1, {1, 1}, {4, 2}, BorderAllInMem, 0, buf.data()), StatusOk);
    EXPECT_EQ(wyqiFilterMinBorder_8u_C1R(&v[1], 6, &outMin, 1, {1, 1}, {4, 2}, BorderAllInMem, 0, buf.data()), StatusOk);
    EXPECT_EQ(out, 9);
    EXPECT_EQ(outMin, 1);
    std::vector<uint8_t> u = {0, 1, 2, 3, 4, 0, 0, 5, 6, 7, 8, 0};  // columns 1 .. 4 hold the window
    EXPECT_EQ(wyqiFilterMaxBorder_8u_C1R(&u[2], 6, &out, 1, {1, 1}, {4, 2}, BorderAllInMem, 0, buf.data()), StatusOk);
    EXPECT_EQ(out, 8);
  }
  // 32f folds: 1, NaN, 2 gives 2; 1, 2, NaN gives NaN; +0 then -0 gives -0.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(runOne(k32f[1], {1.0f, nan, 2.0f}, 3, 1, 3, 1), 2.0f);
  EXPECT_TRUE(std::isnan(runOne(k32f[1], {1.0f, 2.0f, nan}, 3, 1, 3, 1)));
  EXPECT_TRUE(std::signbit(runOne(k32f[1], {0.0f, -0.0f}, 2, 1, 2, 1)));
  EXPECT_TRUE(std::signbit(runOne(k32f[5], {0.0f, -0.0f}, 2, 1, 2, 1)));
  // Rows folded top to bottom from the window's first row whatever its ring slot: a NaN in the top row
  // and a number below give the number, at every row of a tall region.
  {
    const int w = 3, h = 9;
    Framed<float> s(w, h, 1, 2);
    for (int y = -2; y < h + 2; ++y)
      for (int x = -2; x < w + 2; ++x) s.at(x, y, 0) = (y & 1) ? nan : float(y);
    const auto want = rank_ref::filter(s, 3, 3, 0xF0, s.data.data(), 1, Op::Max);
    std::vector<float> out(w * h);
    std::vector<uint8_t> buf(query(wyqiFilterMaxBorderGetBufferSize, {w, h}, {3, 3}, Elem32f, 1));
    ASSERT_EQ(wyqiFilterMaxBorder_32f_C1R(&s.at(0, 0, 0), s.stride() * 4, out.data(), w * 4, {w, h}, {3, 3}, BorderAllInMem, 0, buf.data()), StatusOk);
    for (int i = 0; i < w * h; ++i) EXPECT_TRUE(same(out[i], want[i])) << i;
  }
}

TEST(FilterRankBorder, AlphaKeptAndCopies) {
  // Covered by the sweep (the AC4 entries compare the fourth channel with its old value, the C4 entries
  // with the filtered one, and 1 x 1 masks with the source); here a 1 x 1 mask in place leaves the image.
  std::vector<uint8_t> img = {1, 2, 3, 4};
  std::vector<uint8_t> buf(query(wyqiFilterMedianBorderGetBufferSize, {4, 1}, {1, 1}, Elem8u, 1));
  EXPECT_EQ(wyqiFilterMedianBorder_8u_C1R(img.data(), 4, img.data(), 4, {4, 1}, {1, 1}, BorderConst, 9, buf.data()), StatusOk);
  EXPECT_EQ(img, (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST(FilterRankBorder, Checks) {
  uint8_t s[512] = {}, d[512] = {}, b[4096] = {};
  int16_t s16[512] = {}, d16[512] = {};
  float s32[512] = {}, d32[512] = {};
  const uint8_t v3[3] = {};
  struct Case {
    unsigned border;
    Size2D roi, mask;
    int step;
    bool nullSrc, nullValue;
    StatusCode median8, median16, medianC3, max8, maxC3;
  };
  const Case cases[] = {
      {0x01, {4, 4}, {3, 3}, 16, true, false, ErrNullPointer, ErrNullPointer, ErrNullPointer, ErrNullPointer, ErrNullPointer},
      {0x01, {0, 4}, {3, 3}, 16, false, false, ErrSize, ErrSize, ErrSize, ErrSize, ErrSize},
      {0x01, {4, 4}, {3, 3}, 5, false, false, StatusOk, ErrStepAlign, StatusOk, StatusOk, StatusOk},
      {0x01, {4, 4}, {3, 2}, 16, false, false, ErrMaskSize, ErrMaskSize, ErrMaskSize, StatusOk, StatusOk},
      {0x01, {4, 4}, {0, 3}, 16, false, false, ErrMaskSize, ErrMaskSize, ErrMaskSize, ErrMaskSize, ErrMaskSize},
      {0x01, {4, 4}, {0, 3}, 5, false, false, ErrMaskSize, ErrStepAlign, ErrMaskSize, ErrMaskSize, ErrMaskSize},
      {0x03, {4, 4}, {3, 3}, 16, false, false, ErrBorder, ErrBorder, ErrBorder, StatusOk, StatusOk},
      {0xF3, {4, 4}, {3, 3}, 16, false, false, ErrBorder, ErrBorder, ErrBorder, StatusOk, StatusOk},
      {0x13, {4, 4}, {3, 3}, 16, false, false, ErrBorder, ErrBorder, ErrBorder, StatusOk, StatusOk},
      {0x70, {4, 4}, {3, 3}, 16, false, false, ErrBorder, ErrBorder, ErrBorder, ErrBorder, ErrBorder},
      {0x100, {4, 4}, {3, 3}, 16, false, false, ErrBorder, ErrBorder, ErrBorder, ErrBorder, ErrBorder},
      {0x02, {4, 4}, {3, 3}, 16, false, false, ErrBorder, ErrBorder, ErrBorder, ErrBorder, ErrBorder},
      {static_cast<unsigned>(-15), {4, 4}, {3, 3}, 16, false, false, ErrBorder, ErrBorder, ErrBorder, ErrBorder, ErrBorder},
      {0x06, {4, 4}, {3, 3}, 16, false, true, StatusOk, StatusOk, ErrNullPointer, StatusOk, ErrNullPointer},
      {0xF6, {4, 4}, {3, 3}, 16, false, true, StatusOk, StatusOk, ErrNullPointer, StatusOk, ErrNullPointer},
      {0xF0, {4, 4}, {3, 3}, 16, false, true, StatusOk, StatusOk, StatusOk, StatusOk, StatusOk},
      {0x01, {4, 4}, {3, 3}, 16, false, true, StatusOk, StatusOk, StatusOk, StatusOk, StatusOk},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "border 0x" << std::hex << c.border << std::dec << " step " << c.step);
    const auto bw = static_cast<BorderWord>(c.border);
    // The sources sit inside their arrays so the in-memory sides are readable.
    EXPECT_EQ(wyqiFilterMedianBorder_8u_C1R(c.nullSrc ? nullptr : s + 64, c.step, d, c.step, c.roi, c.mask, bw, 0, b), c.median8);
    EXPECT_EQ(wyqiFilterMedianBorder_16u_C1R(c.nullSrc ? nullptr : reinterpret_cast<uint16_t*>(s16 + 64), c.step, reinterpret_cast<uint16_t*>(d16), c.step, c.roi, c.mask, bw, 0, b), c.median16);
    const int step32 = c.step == 5 ? 6 : c.step * 2;
    EXPECT_EQ(wyqiFilterMedianBorder_32f_C1R(c.nullSrc ? nullptr : s32 + 64, step32, d32, step32, c.roi, c.mask, bw, 0, b), c.median16);
    EXPECT_EQ(wyqiFilterMedianBorder_8u_C3R(c.nullSrc ? nullptr : s + 64, c.step * 3, d, c.step * 3, c.roi, c.mask, bw, c.nullValue ? nullptr : v3, b), c.medianC3);
    EXPECT_EQ(wyqiFilterMaxBorder_8u_C1R(c.nullSrc ? nullptr : s + 64, c.step, d, c.step, c.roi, c.mask, bw, 0, b), c.max8);
    EXPECT_EQ(wyqiFilterMinBorder_8u_AC4R(c.nullSrc ? nullptr : s + 64, c.step * 2, d, c.step * 2, c.roi, c.mask, bw, c.nullValue ? nullptr : v3, b), c.maxC3);
  }
  EXPECT_EQ(wyqiFilterMedianBorder_8u_C1R(s, 16, d, 16, {4, 4}, {3, 3}, BorderRepl, 0, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiFilterMaxBorder_32f_C4R(s32, 64, nullptr, 64, {1, 1}, {3, 3}, BorderRepl, nullptr, b), ErrNullPointer);
}

TEST(FilterRankBorder, Queries) {
  struct Case {
    QueryFn fn;
    Size2D roi, mask;
    int type, ch;
    StatusCode st;
    int64_t size;  // -1: not written
  };
  const QueryFn med = wyqiFilterMedianBorderGetBufferSize, mx = wyqiFilterMaxBorderGetBufferSize,
                mn = wyqiFilterMinBorderGetBufferSize;
  const Case cases[] = {
      {med, {0, 4}, {3, 3}, Elem8u, 1, ErrSize, -1},
      {med, {4, 4}, {3, 2}, Elem8u, 1, ErrMaskSize, -1},
      {med, {4, 4}, {3, 3}, 2, 2, ErrChannels, -1},
      {med, {4, 4}, {3, 3}, Elem32f, 3, ErrDataType, -1},
      {med, {4, 4}, {3, 3}, Elem64f, 1, ErrDataType, -1},
      {med, {30000, 30000}, {30001, 30001}, Elem32f, 1, ErrSizeOverflow, 0},
      // Strip case: 2 x R32(64) x 3 + 2 x R32(64) + 2 x R32(64) + R32(max(66 x 4, 4 x 66)) = 384 + 128 + 128 + 288.
      {med, {64, 64}, {3, 3}, Elem8u, 1, StatusOk, 928},
      // A mask as high as the region: the grown copy or the in-place blocks, whichever is larger.
      {med, {64, 3}, {3, 3}, Elem8u, 1, StatusOk, 384},
      {med, {64, 64}, {3, 3}, Elem16s, 3, StatusOk, 1216},
      {med, {64, 64}, {3, 5}, Elem16s, 3, StatusOk, 2400 + 120},
      // Multi-channel sizes past 2^31 - 1 are refused too.
      {med, {20000, 20000}, {20001, 1}, Elem16u, 4, ErrSizeOverflow, 0},
      {mx, {4, 4}, {3, 3}, 2, 2, ErrChannels, -1},
      {mx, {4, 4}, {0, 3}, Elem8u, 1, ErrMaskSize, -1},
      {mx, {4, 4}, {3, 3}, Elem64f, 1, ErrDataType, -1},
      // R32(S x P) + R32(mW x P) + mH x R32(W x P) + 32: S = max(66 x 3, 3 x 66).
      {mx, {64, 64}, {3, 3}, Elem8u, 1, StatusOk, 224 + 32 + 192 + 32},
      {mn, {64, 64}, {3, 3}, Elem32f, 1, StatusOk, 800 + 32 + 768 + 32 + 64},
      {mx, {40000, 40000}, {40001, 1}, Elem32f, 4, ErrSizeOverflow, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.roi.width << "x" << c.roi.height << " mask " << c.mask.width << "x" << c.mask.height);
    int32_t n = -7;
    EXPECT_EQ(c.fn(c.roi, c.mask, static_cast<ElemType>(c.type), c.ch, &n), c.st);
    EXPECT_EQ(n, c.size < 0 ? -7 : c.size);
  }
  EXPECT_EQ(med({4, 4}, {3, 3}, Elem8u, 1, nullptr), ErrNullPointer);
  EXPECT_EQ(mx({4, 4}, {3, 3}, Elem8u, 1, nullptr), ErrNullPointer);
  // The 2^31 boundary: the largest figures that fit, and one row more.
  int32_t n = 0;
  EXPECT_EQ(med({1, 2147483584}, {1, 1}, Elem8u, 1, &n), StatusOk);  // 1 x 1 counts as a general mask
  EXPECT_EQ(n, 2147483616);
  EXPECT_EQ(med({1, 2147483585}, {1, 1}, Elem8u, 1, &n), ErrSizeOverflow);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(mx({1, 2147483520}, {1, 1}, Elem8u, 1, &n), StatusOk);
  EXPECT_EQ(n, 2147483616);
  EXPECT_EQ(mn({1, 2147483521}, {1, 1}, Elem8u, 1, &n), ErrSizeOverflow);
  EXPECT_EQ(n, 0);
}

TEST(FilterRankBorder, BuildsAgree) {
  const int w = 37, h = 9;
  Framed<uint8_t> s8(w, h, 4, 3);
  Framed<float> s32(w, h, 1, 3);
  Rng rng(5);
  for (auto& v : s8.data) v = sample<uint8_t>(rng);
  for (auto& v : s32.data) v = sample<float>(rng);
  std::vector<uint8_t> buf(1 << 16);
  const uint8_t v4[4] = {1, 2, 3, 4};
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiFilterMedianBorder_8u_C4R", size_t(w * h * 4),
                          [&](decltype(&wyqiFilterMedianBorder_8u_C4R) f, Wyq8u* out) {
                            return f(&s8.at(0, 0, 0), s8.stride(), out, w * 4, {w, h}, {5, 5}, BorderConst, v4, buf.data());
                          }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiFilterMedianBorder_32f_C1R", size_t(w * h),
                          [&](decltype(&wyqiFilterMedianBorder_32f_C1R) f, Wyq32f* out) {
                            return f(&s32.at(0, 0, 0), s32.stride() * 4, out, w * 4, {w, h}, {3, 3}, BorderRepl, 0.f, buf.data());
                          }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiFilterMaxBorder_32f_C1R", size_t(w * h),
                          [&](decltype(&wyqiFilterMaxBorder_32f_C1R) f, Wyq32f* out) {
                            return f(&s32.at(0, 0, 0), s32.stride() * 4, out, w * 4, {w, h}, {4, 3}, BorderMirr, 0.f, buf.data());
                          }));
  // Paths whose registers differ by build: the 8u 7x7 and 16-bit 5x5 networks, the tall integer masks'
  // blocks of mH rows and the 32f rows of 128 results and more that the eight-lane builds fold by lane
  // slides.
  const int W = 160, H = 20;
  Framed<uint8_t> t8(W, H, 3, 7);
  Framed<uint16_t> t16(W, H, 1, 7);
  Framed<float> t32(W, H, 1, 7);
  for (auto& v : t8.data) v = sample<uint8_t>(rng);
  for (auto& v : t16.data) v = sample<uint16_t>(rng);
  for (auto& v : t32.data) v = sample<float>(rng, 400);
  std::vector<uint8_t> big(1 << 20);
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiFilterMedianBorder_8u_C3R", size_t(W * H * 3),
                          [&](decltype(&wyqiFilterMedianBorder_8u_C3R) f, Wyq8u* out) {
                            return f(&t8.at(0, 0, 0), t8.stride(), out, W * 3, {W, H}, {7, 7}, BorderRepl, v4, big.data());
                          }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiFilterMedianBorder_16u_C1R", size_t(W * H),
                          [&](decltype(&wyqiFilterMedianBorder_16u_C1R) f, Wyq16u* out) {
                            return f(&t16.at(0, 0, 0), t16.stride() * 2, out, W * 2, {W, H}, {5, 5}, BorderConst, 7, big.data());
                          }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiFilterMinBorder_8u_C3R", size_t(W * H * 3),
                          [&](decltype(&wyqiFilterMinBorder_8u_C3R) f, Wyq8u* out) {
                            return f(&t8.at(0, 0, 0), t8.stride(), out, W * 3, {W, H}, {15, 15}, BorderMirr, v4, big.data());
                          }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiFilterMaxBorder_32f_C1R", size_t(W * H),
                          [&](decltype(&wyqiFilterMaxBorder_32f_C1R) f, Wyq32f* out) {
                            return f(&t32.at(0, 0, 0), t32.stride() * 4, out, W * 4, {W, H}, {11, 9}, BorderRepl, 0.f, big.data());
                          }));
}

}  // namespace
