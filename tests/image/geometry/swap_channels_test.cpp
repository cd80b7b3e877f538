// Channel swaps against the mapping of their definition: destination channel c takes source channel
// dstOrder[c] (C3C4R: the value for entry 3, the old channel for larger entries; AC4R: channel 3 never
// written), over the region shapes of the image sweep, every layout and type, in place, the worked tables,
// the three check orders, and agreement of the builds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/crossbuild.h"
#include "support/image_sweep.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;
using namespace wyq::test::images;

namespace {

// Each row puts one typed entry point behind a common signature: a lambda without captures
// converts to a plain function pointer, so the tests loop over types and layouts. e is the element
// size in bytes. written is the number of destination channels the form stores, which differs from
// dstCh for AC4R (3 of 4).
struct Forms {
  std::string name;
  int e, srcCh, dstCh, written;
  bool insert;
  // Copying forms (C3C4R takes the value's bytes); null for the in-place-only names.
  StatusCode (*r)(const void*, int32_t, void*, int32_t, Size2D, const int32_t*, const void*);
  // Selects the expected error precedence in ChecksInOrder; it has no effect on the pixels.
  int group;
};
// The lambda drops the value pointer, as these layouts have no value to insert. The stringized
// name must match the exported symbol, because BuildsAgree passes it on for lookup.
#define WYQ_S(T, L, SC, DC, WR, G)                                                                             \
  Forms {                                                                                                      \
    "wyqiSwapChannels_" #T "_" #L, int(sizeof(Wyq##T)), SC, DC, WR, false,                                     \
        [](const void* s, int32_t ss, void* d, int32_t ds, Size2D r, const int32_t* o, const void*) {          \
          return wyqiSwapChannels_##T##_##L(static_cast<const Wyq##T*>(s), ss, static_cast<Wyq##T*>(d), ds, r, o); \
        },                                                                                                     \
        G                                                                                                      \
  }
// The value arrives as raw bytes and is copied into a typed variable, so the byte array it comes
// from needs no alignment for T.
#define WYQ_S_INSERT(T)                                                                                        \
  Forms {                                                                                                      \
    "wyqiSwapChannels_" #T "_C3C4R", int(sizeof(Wyq##T)), 3, 4, 4, true,                                       \
        [](const void* s, int32_t ss, void* d, int32_t ds, Size2D r, const int32_t* o, const void* v) {        \
          Wyq##T x;                                                                                            \
          std::memcpy(&x, v, sizeof x);                                                                        \
          return wyqiSwapChannels_##T##_C3C4R(static_cast<const Wyq##T*>(s), ss, static_cast<Wyq##T*>(d), ds, r, o, \
                                              x);                                                              \
        },                                                                                                     \
        1                                                                                                      \
  }
// G reaches C3R alone: the 8u C3R checks in the order of group 1, the wider C3R forms in that of
// group 2. The other layouts have the same group for each type.
#define WYQ_S_TYPE(T, G)                                                                                    \
  WYQ_S(T, C3R, 3, 3, 3, G), WYQ_S(T, C4R, 4, 4, 4, 2), WYQ_S(T, AC4R, 4, 4, 3, 2), WYQ_S(T, C4C3R, 4, 3, 3, 1), \
      WYQ_S_INSERT(T)
const std::vector<Forms>& forms() {
  static const std::vector<Forms> v = {WYQ_S_TYPE(8u, 1), WYQ_S_TYPE(16u, 2), WYQ_S_TYPE(16s, 2),
                                       WYQ_S_TYPE(32s, 2), WYQ_S_TYPE(32f, 2)};
  return v;
}

// Tables each form accepts: reversals, identities, repeats, drops and (C3C4R) values and kept channels.
std::vector<std::vector<int32_t>> tables(const Forms& f) {
  // Positions matter here: BuildsAgree takes entry 1 of this list, {0, 1, 2, 4}, because its last
  // entry keeps the old channel and no value is needed. Entry 3 stands for the value; 4 and 1000
  // both mean keep.
  if (f.insert) return {{0, 1, 2, 3}, {0, 1, 2, 4}, {3, 0, 1, 2}, {3, 3, 3, 3}, {0, 1, 2, 0}, {2, 1000, 3, 0}, {2, 1, 0, 1}};
  if (f.srcCh == 4 && f.written == 4) return {{3, 2, 1, 0}, {0, 1, 2, 3}, {1, 1, 3, 0}};
  if (f.srcCh == 4 && f.dstCh == 3) return {{0, 1, 2}, {3, 3, 3}, {2, 3, 0}};
  // AC4R ends up here with C3R, since it writes three channels and its tables therefore have three
  // entries.
  return {{2, 1, 0}, {0, 0, 0}, {1, 2, 0}};
}

// Builds one expected row. Entries above 3 write nothing, so d must already hold the destination's
// old bytes. For 16-bit C4C3R with order {2, 3, 0}, pixel 1 channel 1 goes to byte (1 * 3 + 1) * 2
// = 8 and comes from byte (1 * 4 + 3) * 2 = 14.
void reference(const Forms& f, const uint8_t* s, uint8_t* d, int w, const int32_t* order, const uint8_t* val) {
  const int e = f.e;
  for (int x = 0; x < w; ++x)
    for (int c = 0; c < f.written; ++c) {
      uint8_t* out = d + (x * f.dstCh + c) * e;
      // An entry of 3 depends on the layout: with four source channels 3 < 4 and source channel 3
      // is copied, while for C3C4R 3 < 3 fails and the next branch stores the value. An entry of 4
      // or 1000 matches neither branch.
      if (order[c] < f.srcCh && !(f.written == 3 && f.srcCh == 4 && f.dstCh == 4 && order[c] > 2))
        std::memcpy(out, s + (x * f.srcCh + order[c]) * e, e);
      else if (order[c] == 3) std::memcpy(out, val, e);
    }
}

TEST(ImageSwapChannels, EveryFormTableAndShape) {
  uint64_t seed = 11;
  for (const Forms& f : forms())
    for (const auto& order : tables(f))
      for (const Shape& s : regionShapes(false)) {
        if (s.width > 300 || s.src == Steps::Zero) continue;  // a zero step is an error here
        SourceImage src(s.width * f.srcCh * f.e, s.height, s.src, s.srcPlace, seed += 3);
        DestImage dst(s.width * f.dstCh * f.e, s.height, s.dst, s.dstOffset, seed + 1);
        // Four bytes cover the widest element. Narrower types use the first e of them, both in the
        // reference and in the form's lambda.
        uint8_t val[4];
        fillRandom(val, 4, seed);
        for (int y = 0; y < s.height; ++y) reference(f, src.row(y), dst.want(y), s.width, order.data(), val);
        ASSERT_EQ(f.r(src.origin(), src.step(), dst.origin(), dst.step(), {s.width, s.height}, order.data(), val),
                  StatusOk);
        ASSERT_TRUE(dst.matches()) << f.name << " " << s << " order " << order[0] << order[1] << order[2];
        ASSERT_TRUE(src.unchanged());
      }
}

// In place: C3IR, C4IR and C3R with src == dst (any step given for src) equal the copying result.
TEST(ImageSwapChannels, InPlace) {
  // These tables fail if a channel is stored before the whole pixel is read: {2, 1, 0} turns (10,
  // 20, 30) into (30, 20, 10), but storing one channel at a time would give (30, 20, 30).
  const std::vector<std::vector<int32_t>> t3 = {{0, 0, 0}, {2, 1, 0}, {1, 2, 2}}, t4 = {{3, 2, 1, 0}, {0, 0, 3, 3}};
  for (int ch : {3, 4})
    for (const auto& order : ch == 3 ? t3 : t4)
      for (int w : {1, 2, 3, 7, 8, 9, 16, 17, 33, 67})
        for (int off : {0, 1, 4}) {
          // off is both the start offset and the row padding. With three channels, w = 3 and off =
          // 1, the step is 10 and rows begin at bytes 1, 11, 21 and 31, so their alignment changes
          // from row to row.
          const int h = 1 + w % 4, rowBytes = w * ch, step = rowBytes + off;
          // The last row ends exactly at step * h, which leaves 64 bytes behind it to reveal
          // writes past the region.
          std::vector<uint8_t> img(static_cast<size_t>(step) * h + 64), copy;
          fillRandom(img.data(), img.size(), w + off);
          // Starting from a full copy makes the later comparison cover the lead-in, the row
          // padding and the tail as well as the pixels.
          std::vector<uint8_t> want(img);
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
              for (int c = 0; c < ch; ++c) want[off + y * step + x * ch + c] = img[off + y * step + x * ch + order[c]];
          // Three channels run twice, through C3IR and through the aliased C3R; four channels run
          // once, through C4IR.
          for (int form = 0; form < (ch == 3 ? 2 : 1); ++form) {
            copy = img;
            uint8_t* q = copy.data() + off;
            const StatusCode st = ch == 4 ? wyqiSwapChannels_8u_C4IR(q, step, {w, h}, order.data())
                                  : form == 0 ? wyqiSwapChannels_8u_C3IR(q, step, {w, h}, order.data())
                                              : wyqiSwapChannels_8u_C3R(q, -5, q, step, {w, h}, order.data());
            ASSERT_EQ(st, StatusOk);
            ASSERT_EQ(copy, want) << ch << " channels, width " << w << " form " << form;
          }
        }
}

// 16s val −1 is written as all bits set; 32f NaN payloads move unchanged.
TEST(ImageSwapChannels, ValuesAreBitPatterns) {
  const Wyq16s s16[3] = {1, 2, 3};
  // The nines differ from the value, so the check on d16[3] shows that it was stored.
  Wyq16s d16[4] = {9, 9, 9, 9};
  const int32_t o[4] = {0, 1, 2, 3};
  ASSERT_EQ(wyqiSwapChannels_16s_C3C4R(s16, 6, d16, 8, {1, 1}, o, -1), StatusOk);
  EXPECT_EQ(d16[3], -1);
  // Two NaNs with different payloads, the first a signalling one, and negative zero. Arithmetic or
  // a conversion on the way could change such bits.
  const uint32_t bits[3] = {0x7FA00001u, 0xFFC0BEEFu, 0x80000000u};
  Wyq32f s32[3], d32[4];
  std::memcpy(s32, bits, sizeof bits);
  const int32_t r[4] = {2, 1, 0, 3};
  ASSERT_EQ(wyqiSwapChannels_32f_C3C4R(s32, 12, d32, 16, {1, 1}, r, s32[0]), StatusOk);
  // Compared as integers, because a NaN is unequal to itself as a float and negative zero equals
  // zero.
  uint32_t got[4];
  std::memcpy(got, d32, sizeof got);
  EXPECT_EQ(got[0], bits[2]);
  EXPECT_EQ(got[2], bits[0]);
  EXPECT_EQ(got[3], bits[0]);
}

// The three orders: group 1 pointers, size, step, table; group 2 pointers, step, size, table pointer,
// table; group 3 (C4IR) both pointers, step, size, table.
TEST(ImageSwapChannels, ChecksInOrder) {
  uint8_t a[256] = {}, b[256] = {};
  // neg is refused by each form. three is valid where 3 names a source channel or the value, and
  // four just for C3C4R, where it keeps the old channel.
  const int32_t ok[4] = {0, 1, 2, 0}, neg[4] = {0, -1, 2, 1}, three[4] = {3, 0, 1, 0}, four[4] = {4, 0, 1, 2};
  for (const Forms& f : forms()) {
    const bool g1 = f.group == 1;
    auto call = [&](const void* s, int32_t ss, void* d, int32_t ds, Size2D r, const int32_t* o) {
      return f.r(s, ss, d, ds, r, o, a);
    };
    // Each of the first three calls has two faults at once, so the code returned shows which check
    // comes first.
    EXPECT_EQ(call(a, 16, b, 16, {0, 1}, nullptr), g1 ? ErrNullPointer : ErrSize) << f.name;
    EXPECT_EQ(call(a, 0, nullptr, 16, {1, 1}, ok), ErrNullPointer) << f.name;
    EXPECT_EQ(call(a, 0, b, 16, {0, 1}, ok), g1 ? ErrSize : ErrStep) << f.name;
    EXPECT_EQ(call(a, 16, b, 0, {1, 1}, ok), ErrStep) << f.name;
    // Negative steps are accepted. With a height of 1 no second row is addressed, so nothing
    // before the arrays is needed.
    EXPECT_EQ(call(a, -16, b, -16, {1, 1}, ok), StatusOk) << f.name;
    EXPECT_EQ(call(a, 16, b, 16, {1, 1}, neg), ErrChannelOrder) << f.name;
    // && binds tighter than ||, so this is true for C3C4R, C4R and C4C3R, and false for C3R and
    // AC4R.
    const bool takes3 = f.insert || f.srcCh == 4 && f.written == 4 || f.srcCh == 4 && f.dstCh == 3;
    EXPECT_EQ(call(a, 16, b, 16, {1, 1}, three), takes3 ? StatusOk : ErrChannelOrder) << f.name;
    EXPECT_EQ(call(a, 16, b, 16, {1, 1}, four), f.insert ? StatusOk : ErrChannelOrder) << f.name;
  }
  // The C3IR calls together fix the order step, size, table pointer, table: a zero width wins over
  // the null table, and a zero step wins over the zero width.
  EXPECT_EQ(wyqiSwapChannels_8u_C3IR(a, 16, {0, 1}, nullptr), ErrSize);
  EXPECT_EQ(wyqiSwapChannels_8u_C3IR(a, 0, {0, 1}, ok), ErrStep);
  EXPECT_EQ(wyqiSwapChannels_8u_C3IR(a, 16, {1, 1}, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiSwapChannels_8u_C3IR(a, 16, {1, 1}, three), ErrChannelOrder);
  // C4IR differs from C3IR here: the same zero width with a null table now reports the pointer.
  EXPECT_EQ(wyqiSwapChannels_8u_C4IR(a, 16, {0, 1}, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiSwapChannels_8u_C4IR(a, 0, {0, 1}, ok), ErrStep);
  EXPECT_EQ(wyqiSwapChannels_8u_C4IR(a, 16, {0, 1}, ok), ErrSize);
  EXPECT_EQ(wyqiSwapChannels_8u_C4IR(a, 16, {1, 1}, four), ErrChannelOrder);
}

TEST(ImageSwapChannels, BuildsAgree) {
  // 16 bytes is the largest source pixel, four channels of four bytes, so one buffer serves the
  // whole list of forms.
  std::vector<uint8_t> src(67 * 5 * 16);
  fillRandom(src.data(), src.size(), 5);
  for (const Forms& f : forms()) {
    // C3C4R through the six-argument shape: a table that never writes the value.
    const std::vector<int32_t> kept = tables(f)[f.insert ? 1 : 2];
    const int32_t* order = kept.data();
    // Rows are packed. For 16-bit C4C3R the pixels take 8 and 6 bytes, giving steps of 536 and 402
    // and 2010 output bytes.
    const int sp = f.srcCh * f.e, dp = f.dstCh * f.e;
    EXPECT_TRUE(buildsAgree("wyqimage", f.name.c_str(), static_cast<size_t>(67) * 5 * dp,
                            [&](StatusCode (*fn)(const void*, int32_t, void*, int32_t, Size2D, const int32_t*),
                                uint8_t* out) { return fn(src.data(), 67 * sp, out, 67 * dp, {67, 5}, order); }));
  }
}

}  // namespace
