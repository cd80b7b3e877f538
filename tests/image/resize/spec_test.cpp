// Resize spec layout and queries: the sizes as tables, every check in order for the plain, _L and
// double-precision forms, the header words as each word size lays them out, specs that stay inside the
// reported size at every start offset, and the offset and region queries.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "image/resize/resize_ref.h"
#include "support/buffers.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;
using namespace wyq::test::resize;

namespace {

constexpr int32_t kExtra = kX64 ? 64 : 0;  // what x86-64 adds to every spec size

struct SizeCase {
  Size2D src, dst;
  int32_t interp, aa;
  StatusCode st;
  int32_t spec, init;  // ia32 sizes
};

TEST(ResizeQueries, SpecSizesAsTables) {
  const SizeCase cases[] = {
      {{7, 9}, {1, 1}, ResizeNearest, 0, StatusOk, 516, 64},
      {{1, 1}, {1, 1}, ResizeNearest, 0, StatusOk, 516, 64},
      {{100, 100}, {50, 50}, ResizeLinear, 0, StatusOk, 1284, 64},
      {{100, 100}, {50, 50}, ResizeCubic, 0, StatusOk, 3332, 576},
      {{100, 100}, {50, 50}, ResizeLanczos, 0, StatusOk, 4612, 576},
      {{100, 100}, {40, 40}, ResizeSuper, 0, StatusOk, 564, 64},
      // Antialiasing: taps 2 * ceil(n * ratio) per reduced axis, n at most 1:1; linear widening adds a row.
      {{100, 100}, {50, 50}, ResizeLinear, 1, StatusOk, 3972, 1088},
      {{50, 50}, {100, 100}, ResizeLinear, 1, StatusOk, 3300, 2112},
      {{100, 100}, {50, 50}, ResizeCubic, 1, StatusOk, 7172, 1088},
      {{100, 100}, {40, 40}, ResizeLanczos, 1, StatusOk, 10372, 1088},
      {{100, 50}, {40, 50}, ResizeLinear, 1, StatusOk, 2788, 1088},
      // Antialiasing does not apply to nearest and super-sampling: their plain sizes and a warning.
      {{7, 9}, {1, 1}, ResizeNearest, 1, WarnAntialiasIgnored, 516, 64},
      {{100, 100}, {40, 40}, ResizeSuper, 5, WarnAntialiasIgnored, 564, 64},
      // Minimum sources and the super-sampling reduction.
      {{40, 40}, {100, 100}, ResizeSuper, 0, ErrSize, 0, 0},
      {{1, 100}, {10, 10}, ResizeLinear, 0, ErrSize, 0, 0},
      {{100, 3}, {10, 10}, ResizeCubic, 0, ErrSize, 0, 0},
      {{3, 100}, {10, 10}, ResizeLanczos, 1, ErrSize, 0, 0},
      {{10, 10}, {10, 10}, 0, 0, ErrMode, 0, 0},
      {{10, 10}, {10, 10}, 0, 1, ErrMode, 0, 0},
      {{10, 10}, {10, 10}, 3, 0, ErrInterpolation, 0, 0},
      {{0, 10}, {10, 10}, 3, 0, WarnNothingDone, 0, 0},
      {{10, -1}, {10, 10}, 3, 0, ErrSize, 0, 0},
      {{10, 10}, {600000000, 1}, ResizeNearest, 0, ErrSizeOverflow, 0, 0},
  };
  for (const SizeCase& c : cases) {
    int32_t spec = -7, init = -7;
    ASSERT_EQ(wyqiResizeGetSize_8u(c.src, c.dst, c.interp, c.aa, &spec, &init), c.st)
        << c.src.width << "x" << c.src.height << " interp " << c.interp << " aa " << c.aa;
    if (c.st >= 0 && c.st != WarnNothingDone) {
      EXPECT_EQ(spec, c.spec + kExtra) << c.interp;
      EXPECT_EQ(init, c.init) << c.interp;
    } else {
      EXPECT_EQ(spec, -7);  // nothing written
      EXPECT_EQ(init, -7);
    }
    // The other types' queries are the same, and so is the _L query for 8u.
    int32_t s2 = 0, i2 = 0;
    EXPECT_EQ(wyqiResizeGetSize_32f(c.src, c.dst, c.interp, c.aa, &s2, &i2), c.st);
    intptr_t sl = -7, il = -7;
    const StatusCode stL = wyqiResizeGetSize_L({c.src.width, c.src.height}, {c.dst.width, c.dst.height}, Elem8u,
                                               c.interp, c.aa, &sl, &il);
    if (c.st != ErrSizeOverflow) EXPECT_EQ(stL, c.st);
    if (c.st >= 0 && c.st != WarnNothingDone) EXPECT_EQ(sl, c.spec + kExtra);
  }
  int32_t spec;
  EXPECT_EQ(wyqiResizeGetSize_8u({10, 10}, {10, 10}, ResizeNearest, 0, nullptr, &spec), ErrNullPointer);
  EXPECT_EQ(wyqiResizeGetSize_8u({0, 10}, {10, 10}, ResizeNearest, 0, &spec, nullptr), ErrNullPointer);
}

TEST(ResizeQueries, LongAndDoubleSizeChecksInOrder) {
  intptr_t s = -7, i = -7;
  auto L = [&](intptr_t sw, intptr_t dw, ElemType t, int32_t interp, int32_t aa) {
    return wyqiResizeGetSize_L({sw, 100}, {dw, 50}, t, interp, aa, &s, &i);
  };
  EXPECT_EQ(L(100, 33554432, Elem8u, ResizeLinear, 0), ErrSizeOverflow);
  EXPECT_EQ(L(33554432, 50, Elem32f, ResizeNearest, 0), ErrSizeOverflow);
  EXPECT_EQ(L(33554432, 50, 9, ResizeNearest, 0), ErrDataType);  // the type before the limit
  EXPECT_EQ(L(200, 100, Elem64f, ResizeCubic, 0), ErrDataType);
  EXPECT_EQ(L(200, 100, Elem64f, ResizeLinear, 1), ErrMode);
  EXPECT_EQ(L(200, 100, Elem64f, 3, 0), ErrInterpolation);
  EXPECT_EQ(L(0, 100, 9, 3, 0), WarnNothingDone);
  EXPECT_EQ(s, -7);
  EXPECT_EQ(L(200, 100, Elem64f, ResizeLinear, 0), StatusOk);
  EXPECT_EQ(s, 2560 + kExtra);
  EXPECT_EQ(i, 64);

  int32_t s32 = -7, i32 = -7;
  auto D = [&](Size2D src, Size2D dst, int32_t interp, int32_t aa) {
    return wyqiResizeGetSize_64f(src, dst, interp, aa, &s32, &i32);
  };
  EXPECT_EQ(D({200, 100}, {100, 50}, ResizeLinear, 0), StatusOk);
  EXPECT_EQ(s32, 2560 + kExtra);
  EXPECT_EQ(i32, 64);
  s32 = -7;
  EXPECT_EQ(D({200, 100}, {100, 50}, ResizeCubic, 0), ErrMode);
  EXPECT_EQ(D({200, 100}, {100, 50}, ResizeNearest, 0), ErrMode);
  EXPECT_EQ(D({200, 100}, {100, 50}, 0, 0), ErrMode);
  EXPECT_EQ(D({200, 100}, {100, 50}, 3, 0), ErrInterpolation);
  EXPECT_EQ(D({200, 100}, {100, 50}, ResizeLinear, 1), ErrMode);
  EXPECT_EQ(D({1, 100}, {100, 50}, ResizeLinear, 0), ErrSize);
  EXPECT_EQ(D({200, 100}, {100, 0}, ResizeLinear, 0), WarnNothingDone);
  EXPECT_EQ(s32, -7);
  EXPECT_EQ(wyqiResizeGetSize_64f({200, 100}, {100, 50}, ResizeLinear, 0, &s32, nullptr), ErrNullPointer);
}

// A spec made by the library in a plain buffer of the reported size.
struct Spec {
  std::vector<uint8_t> mem;
  ResizeSpec* get() { return reinterpret_cast<ResizeSpec*>(mem.data()); }
};
Spec linearSpec16u(Size2D src, Size2D dst) {
  int32_t size = 0, init = 0;
  EXPECT_EQ(wyqiResizeGetSize_16u(src, dst, ResizeLinear, 0, &size, &init), StatusOk);
  Spec s{std::vector<uint8_t>(size)};
  EXPECT_EQ(wyqiResizeLinearInit_16u(src, dst, s.get()), StatusOk);
  return s;
}
Spec linearSpec64f(Size2D src, Size2D dst) {
  int32_t size = 0, init = 0;
  EXPECT_EQ(wyqiResizeGetSize_64f(src, dst, ResizeLinear, 0, &size, &init), StatusOk);
  Spec s{std::vector<uint8_t>(size)};
  EXPECT_EQ(wyqiResizeLinearInit_64f(src, dst, s.get()), StatusOk);
  return s;
}

TEST(ResizeQueries, HeaderWordsAtTheirOffsets) {
  // ia32 33 words, x86-64 the same order with 8-byte addresses.
  if (!kX64) {
    EXPECT_EQ(kAxisY, 40);
    EXPECT_EQ(kAxisX, 84);
    EXPECT_EQ(kWeightFormat, 128);
  } else {
    EXPECT_EQ(kAxisX, 104);
    EXPECT_EQ(kWeightFormat, 168);
  }
  Spec s = linearSpec16u({10, 6}, {4, 9});
  const void* p = s.get();
  const uint8_t* h = headerOf(p);
  const int32_t want[10] = {TagResize, 13, ResizeLinear, 1, 1, 0, 1, 1, 1, 1};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(word(p, 4 * k), want[k]) << "word " << k;
  struct Ax {
    int at, src, dst, sp, dp;
  } axes[] = {{kAxisY, 6, 9, 2, 3}, {kAxisX, 10, 4, 5, 2}};
  for (const Ax& a : axes) {
    EXPECT_EQ(word(p, a.at + SrcLen), a.src);
    EXPECT_EQ(word(p, a.at + DstLen), a.dst);
    EXPECT_EQ(word(p, a.at + SrcPeriod), a.sp);
    EXPECT_EQ(word(p, a.at + DstPeriod), a.dp);
    EXPECT_EQ(address(p, a.at + axisPtr(2)), 0u);  // no double table
    EXPECT_EQ(address(p, a.at + axisPtr(3)), 0u);
    EXPECT_EQ(address(p, a.at + axisPtr(4)), 0u);
  }
  EXPECT_EQ(word(p, kWeightFormat), 2);
  // Tables: rows index, cols index, rows fractions, cols fractions, one after the other.
  const uintptr_t base = reinterpret_cast<uintptr_t>(h) + kHeaderBytes;
  EXPECT_EQ(address(p, kAxisY + axisPtr(0)), base);
  EXPECT_EQ(address(p, kAxisX + axisPtr(0)), base + 4 * 9);
  EXPECT_EQ(address(p, kAxisY + axisPtr(1)), base + 4 * 13);
  EXPECT_EQ(address(p, kAxisX + axisPtr(1)), base + 4 * 22);
  // 6 → 9 rows: x = (i + 0.5) * 2/3 - 0.5 is below 0 for i = 0 and at least 5 for i = 8.
  EXPECT_EQ(word(p, kAxisY + leadAt()), 1);
  EXPECT_EQ(word(p, kAxisY + leadAt() + 4), 1);

  // The double spec: its two tables each on a 64-byte boundary, after the index tables.
  Spec d = linearSpec64f({10, 6}, {4, 9});
  const void* q = d.get();
  const uintptr_t dbase = reinterpret_cast<uintptr_t>(headerOf(q)) + kHeaderBytes;
  EXPECT_EQ(word(q, 4), 19);
  EXPECT_EQ(address(q, kAxisY + axisPtr(1)), 0u);
  const uintptr_t rows64 = (dbase + 4 * 13 + 63) & ~uintptr_t{63};
  EXPECT_EQ(address(q, kAxisY + axisPtr(2)), rows64);
  EXPECT_EQ(address(q, kAxisX + axisPtr(2)), (rows64 + 8 * 9 + 63) & ~uintptr_t{63});

  // The fixed-point spec: a weight per row, then a pair per column.
  int32_t size = 0, init = 0;
  ASSERT_EQ(wyqiResizeGetSize_8u({10, 6}, {4, 9}, ResizeLinear, 0, &size, &init), StatusOk);
  std::vector<uint8_t> f(size);
  ASSERT_EQ(wyqiResizeLinearInit_8u({10, 6}, {4, 9}, reinterpret_cast<ResizeSpec*>(f.data())), StatusOk);
  const void* r = f.data();
  EXPECT_EQ(word(r, 4), 7);
  EXPECT_EQ(word(r, kWeightFormat), 1);
  const uintptr_t fbase = reinterpret_cast<uintptr_t>(headerOf(r)) + kHeaderBytes;
  EXPECT_EQ(address(r, kAxisY + axisPtr(1)), 0u);
  EXPECT_EQ(address(r, kAxisY + axisPtr(3)), fbase + 4 * 13);
  EXPECT_EQ(address(r, kAxisX + axisPtr(3)), fbase + 4 * 13 + 2 * 9);
  const int16_t* cols = reinterpret_cast<const int16_t*>(address(r, kAxisX + axisPtr(3)));
  // 10 → 4 columns: fractions 0.75, 0.25, 0.75, 0.25 → pairs (4096, 12288), (12288, 4096).
  EXPECT_EQ(cols[0], 4096);
  EXPECT_EQ(cols[1], 12288);
  EXPECT_EQ(cols[2], 12288);
  EXPECT_EQ(cols[3], 4096);

  // Nearest: the two index tables only, weight format 2, radii and borders 0.
  ASSERT_EQ(wyqiResizeGetSize_8u({10, 6}, {4, 9}, ResizeNearest, 0, &size, &init), StatusOk);
  std::vector<uint8_t> n(size);
  ASSERT_EQ(wyqiResizeNearestInit_32f({10, 6}, {4, 9}, reinterpret_cast<ResizeSpec*>(n.data())), StatusOk);
  const int32_t wantN[10] = {TagResize, 13, ResizeNearest, 0, 0, 0, 0, 0, 0, 0};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(word(n.data(), 4 * k), wantN[k]) << "word " << k;
  EXPECT_EQ(word(n.data(), kWeightFormat), 2);
  EXPECT_EQ(address(n.data(), kAxisX + axisPtr(1)), 0u);
}

// Every kind of spec these initialisations make ends inside the reported size at every start offset.
TEST(ResizeQueries, SpecsStayInsideTheReportedSize) {
  struct Kind {
    const char* name;
    int32_t interp;
    StatusCode (*size)(Size2D, Size2D, int32_t, int32_t, int32_t*, int32_t*);
    StatusCode (*init)(Size2D, Size2D, ResizeSpec*);
  } kinds[] = {
      {"nearest", ResizeNearest, wyqiResizeGetSize_8u, wyqiResizeNearestInit_8u},
      {"linear 8u", ResizeLinear, wyqiResizeGetSize_8u, wyqiResizeLinearInit_8u},
      {"linear 32f", ResizeLinear, wyqiResizeGetSize_32f, wyqiResizeLinearInit_32f},
      {"linear 64f", ResizeLinear, wyqiResizeGetSize_64f, wyqiResizeLinearInit_64f},
  };
  const Size2D dsts[] = {{1, 1}, {32, 32}, {33, 31}, {64, 1}, {1, 96}, {127, 65}};
  for (const Kind& k : kinds)
    for (const Size2D& d : dsts) {
      int32_t size = 0, init = 0;
      ASSERT_EQ(k.size({50, 40}, d, k.interp, 0, &size, &init), StatusOk);
      for (int off = 0; off < 64; ++off) {
        SentinelBuffer<uint8_t> buf(size, off);
        ASSERT_EQ(k.init({50, 40}, d, reinterpret_cast<ResizeSpec*>(buf.data())), StatusOk);
        ASSERT_TRUE(buf.intact()) << k.name << " " << d.width << "x" << d.height << " offset " << off;
      }
      GuardedBuffer<uint8_t> g(size, Guard::After);  // the byte after the reported size faults
      ASSERT_EQ(k.init({50, 40}, d, reinterpret_cast<ResizeSpec*>(g.data())), StatusOk);
    }
  // The _L double spec, sized by the _L query.
  for (const Size2D& d : dsts) {
    intptr_t size = 0, init = 0;
    ASSERT_EQ(wyqiResizeGetSize_L({50, 40}, {d.width, d.height}, Elem64f, ResizeLinear, 0, &size, &init), StatusOk);
    for (int off = 0; off < 64; ++off) {
      SentinelBuffer<uint8_t> buf(size, off);
      ASSERT_EQ(wyqiResizeLinearInit_L({50, 40}, {d.width, d.height}, Elem64f, reinterpret_cast<ResizeSpec*>(buf.data())),
                StatusOk);
      ASSERT_TRUE(buf.intact()) << d.width << "x" << d.height << " offset " << off;
    }
  }
}

TEST(ResizeQueries, BufferSizesAndChecks) {
  Spec s = linearSpec16u({200, 100}, {100, 50});
  int32_t size = -7;
  // r32(4h) + r32(4w) + 2 * r32(4cw) + 64
  EXPECT_EQ(wyqiResizeGetBufferSize_8u(s.get(), {100, 50}, 3, &size), StatusOk);
  EXPECT_EQ(size, 224 + 416 + 2 * 1216 + 64);
  EXPECT_EQ(wyqiResizeGetBufferSize_16s(s.get(), {150, 50}, 3, &size), WarnCropped);
  EXPECT_EQ(size, 224 + 416 + 2 * 1216 + 64);
  size = -7;
  EXPECT_EQ(wyqiResizeGetBufferSize_8u(s.get(), {0, 50}, 2, &size), WarnNothingDone);
  EXPECT_EQ(wyqiResizeGetBufferSize_8u(s.get(), {100, 50}, 2, &size), ErrChannels);
  EXPECT_EQ(wyqiResizeGetBufferSize_8u(s.get(), {-1, 50}, 1, &size), ErrSize);
  EXPECT_EQ(wyqiResizeGetBufferSize_8u(s.get(), {100, 50}, 1, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiResizeGetBufferSize_8u(nullptr, {0, 50}, 1, &size), ErrNullPointer);
  EXPECT_EQ(size, -7);
  intptr_t sizeL = -7;
  EXPECT_EQ(wyqiResizeGetBufferSize_L(s.get(), {100, 50}, 1, &sizeL), ErrSpecMismatch);
  EXPECT_EQ(wyqiResizeGetBufferSize_L(s.get(), {0, 50}, 1, &sizeL), WarnNothingDone);  // before the tag

  // Double precision: 64 + 4 (r32(h) + r32(w)) + 8c (r32(2w) + 32).
  Spec d = linearSpec64f({200, 100}, {100, 50});
  EXPECT_EQ(wyqiResizeGetBufferSize_64f(d.get(), {100, 50}, 3, &size), StatusOk);
  EXPECT_EQ(size, 6976);
  size = -7;
  EXPECT_EQ(wyqiResizeGetBufferSize_64f(d.get(), {150, 50}, 3, &size), WarnCropped);
  EXPECT_EQ(size, 6976);
  EXPECT_EQ(wyqiResizeGetBufferSize_64f(d.get(), {100, 50}, 2, &size), ErrChannels);
  EXPECT_EQ(wyqiResizeGetBufferSize_64f(s.get(), {100, 50}, 3, &size), ErrSpecMismatch);
  EXPECT_EQ(wyqiResizeGetBufferSize_8u(d.get(), {100, 50}, 3, &size), StatusOk);  // the double formula
  EXPECT_EQ(size, 6976);

  // Overflow: a header whose destination is 2^28 wide (only the header is read). The plain forms store 0,
  // the _L form nothing.
  std::vector<uint8_t> fake(kHeaderBytes + 64, 0);
  uint8_t* h = const_cast<uint8_t*>(headerOf(fake.data()));
  auto put = [h](int at, int32_t v) { std::memcpy(h + at, &v, 4); };
  put(0, TagResize);
  put(4, 13);
  put(8, ResizeLinear);
  put(12, 1);
  put(16, 1);
  put(kAxisX + DstLen, 1 << 28);
  put(kAxisY + DstLen, 1);
  auto* fs = reinterpret_cast<const ResizeSpec*>(fake.data());
  size = -7;
  EXPECT_EQ(wyqiResizeGetBufferSize_8u(fs, {1 << 28, 1}, 4, &size), ErrSizeOverflow);
  EXPECT_EQ(size, 0);
  put(8, 0);
  EXPECT_EQ(wyqiResizeGetBufferSize_8u(fs, {1, 1}, 1, &size), ErrMode);
  put(8, ResizeLinear);
  put(0, TagResizeL);
  sizeL = -7;
  EXPECT_EQ(wyqiResizeGetBufferSize_L(fs, {1 << 28, 1}, 4, &sizeL), ErrSizeOverflow);
  EXPECT_EQ(sizeL, -7);
  EXPECT_EQ(wyqiResizeGetBufferSize_L(fs, {1, 1}, 4, &sizeL), StatusOk);
  EXPECT_EQ(sizeL, 32 + 32 + 2 * 32 + 64);
  // A double-family header whose interpolation is not linear.
  put(0, TagResize);
  put(4, 19);
  put(8, ResizeNearest);
  EXPECT_EQ(wyqiResizeGetBufferSize_64f(fs, {1, 1}, 1, &size), ErrMode);
}

TEST(ResizeQueries, BorderOffsetAndRegion) {
  Spec s = linearSpec16u({10, 10}, {4, 4});  // column indices 0, 3, 5, 8
  BorderSize b{-1, -1, -1, -1};
  EXPECT_EQ(wyqiResizeGetBorderSize_8u(s.get(), &b), StatusOk);
  EXPECT_EQ(b.left + b.top + b.right + b.bottom, 4);
  EXPECT_EQ(wyqiResizeGetBorderSize_8u(s.get(), nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiResizeGetBorderSize_L(s.get(), &b), ErrSpecMismatch);
  EXPECT_EQ(wyqiResizeGetBorderSize_64f(s.get(), &b), ErrSpecMismatch);

  Point2D o{-1, -1};
  EXPECT_EQ(wyqiResizeGetSrcOffset_8u(s.get(), {0, 0}, &o), StatusOk);
  EXPECT_EQ(o.x, 0);
  EXPECT_EQ(wyqiResizeGetSrcOffset_16u(s.get(), {3, 1}, &o), StatusOk);
  EXPECT_EQ(o.x, 7);  // floor(3 * 2.5)
  EXPECT_EQ(o.y, 2);
  EXPECT_EQ(wyqiResizeGetSrcOffset_8u(s.get(), {4, 0}, &o), ErrOutOfRange);
  EXPECT_EQ(wyqiResizeGetSrcOffset_8u(s.get(), {0, -1}, &o), ErrOutOfRange);
  EXPECT_EQ(wyqiResizeGetSrcOffset_8u(s.get(), {0, 0}, nullptr), ErrNullPointer);
  Point2D_L oL;
  EXPECT_EQ(wyqiResizeGetSrcOffset_L(s.get(), {0, 0}, &oL), ErrSpecMismatch);

  struct Roi {
    Rect2D r;
    StatusCode st;
    int32_t ox, w;
  } rois[] = {
      {{1, 0, 2, 1}, StatusOk, 2, 4},    // index[2] - 2 + 1
      {{2, 0, 2, 1}, StatusOk, 5, 5},    // reaches the right edge: to the end of the source
      {{2, 0, 4, 1}, StatusOk, 5, 5},    // clipped without a warning
      {{0, 0, 5, 1}, WarnCropped, 0, 10},  // larger than the destination
  };
  for (const Roi& r : rois) {
    Point2D ro{-1, -1};
    Size2D rs{-1, -1};
    ASSERT_EQ(wyqiResizeGetSrcRoi_8u(s.get(), r.r, &ro, &rs), r.st) << r.r.x << "," << r.r.width;
    EXPECT_EQ(ro.x, r.ox);
    EXPECT_EQ(rs.width, r.w);
  }
  Point2D ro{-1, -1};
  Size2D rs{-1, -1};
  EXPECT_EQ(wyqiResizeGetSrcRoi_8u(s.get(), {0, 0, 0, 1}, &ro, &rs), ErrSize);
  EXPECT_EQ(wyqiResizeGetSrcRoi_8u(nullptr, {0, 0, 0, 1}, &ro, &rs), ErrNullPointer);
  EXPECT_EQ(wyqiResizeGetSrcRoi_8u(s.get(), {4, 0, 1, 1}, &ro, &rs), ErrOutOfRange);
  EXPECT_EQ(wyqiResizeGetSrcRoi_32f(s.get(), {0, 0, 1, -1}, &ro, &rs), ErrSize);
  Point2D_L roL;
  Size2D_L rsL;
  EXPECT_EQ(wyqiResizeGetSrcRoi_L(s.get(), {0, 0, 1, 1}, &roL, &rsL), ErrSpecMismatch);
  EXPECT_EQ(ro.x, -1);

  // The double forms: the same numbers on a double spec; the region from an offset and a size.
  Spec d = linearSpec64f({10, 10}, {4, 4});
  EXPECT_EQ(wyqiResizeGetSrcRoi_64f(d.get(), {1, 0}, {2, 1}, &ro, &rs), StatusOk);
  EXPECT_EQ(ro.x, 2);
  EXPECT_EQ(rs.width, 4);
  EXPECT_EQ(wyqiResizeGetSrcRoi_64f(d.get(), {2, 0}, {2, 1}, &ro, &rs), StatusOk);
  EXPECT_EQ(ro.x, 5);
  EXPECT_EQ(rs.width, 5);
  EXPECT_EQ(wyqiResizeGetSrcRoi_64f(s.get(), {2, 0}, {2, 1}, &ro, &rs), ErrSpecMismatch);
  EXPECT_EQ(wyqiResizeGetSrcRoi_64f(d.get(), {2, 0}, {0, 1}, &ro, &rs), ErrSize);
  EXPECT_EQ(wyqiResizeGetSrcOffset_64f(d.get(), {3, 0}, &o), StatusOk);
  EXPECT_EQ(o.x, 7);
  EXPECT_EQ(wyqiResizeGetSrcOffset_64f(s.get(), {3, 0}, &o), ErrSpecMismatch);
  EXPECT_EQ(wyqiResizeGetBorderSize_64f(d.get(), &b), StatusOk);

  // The _L forms on an _L spec.
  intptr_t size = 0, init = 0;
  ASSERT_EQ(wyqiResizeGetSize_L({10, 10}, {4, 4}, Elem32f, ResizeLinear, 0, &size, &init), StatusOk);
  std::vector<uint8_t> l(size);
  ASSERT_EQ(wyqiResizeLinearInit_L({10, 10}, {4, 4}, Elem32f, reinterpret_cast<ResizeSpec*>(l.data())), StatusOk);
  auto* ls = reinterpret_cast<const ResizeSpec*>(l.data());
  EXPECT_EQ(wyqiResizeGetSrcRoi_L(ls, {2, 1, 2, 9}, &roL, &rsL), WarnCropped);
  EXPECT_EQ(roL.x, 5);
  EXPECT_EQ(rsL.width, 5);
  EXPECT_EQ(roL.y, 2);
  EXPECT_EQ(rsL.height, 8);
  EXPECT_EQ(wyqiResizeGetSrcOffset_L(ls, {3, 0}, &oL), StatusOk);
  EXPECT_EQ(oL.x, 7);
  EXPECT_EQ(wyqiResizeGetSrcOffset_L(ls, {4, 0}, &oL), ErrOutOfRange);
  EXPECT_EQ(wyqiResizeGetBorderSize_L(ls, &b), StatusOk);
  EXPECT_EQ(wyqiResizeGetSrcOffset_8u(ls, {0, 0}, &o), ErrSpecMismatch);
}

// The super-sampling offset: a period's source span times whole periods plus the first tap of the
// position in its period. Built by hand: 8 → 2 columns (periods 4 and 1, 4 taps), 3 → 3 rows.
TEST(ResizeQueries, SuperSamplingOffsetFromTheTapTable) {
  std::vector<uint8_t> fake(kHeaderBytes + 64 + 64, 0);
  uint8_t* h = const_cast<uint8_t*>(headerOf(fake.data()));
  auto put = [h](int at, int32_t v) { std::memcpy(h + at, &v, 4); };
  int32_t taps[4] = {0, 1, 2, 3};
  int32_t rows[1] = {0};
  put(0, TagResize);
  put(4, 13);
  put(8, ResizeSuper);
  const int32_t ax[4] = {8, 2, 4, 1}, ay[4] = {3, 3, 1, 1};
  for (int k = 0; k < 4; ++k) put(kAxisX + 4 * k, ax[k]), put(kAxisY + 4 * k, ay[k]);
  const uintptr_t tx = reinterpret_cast<uintptr_t>(taps), ty = reinterpret_cast<uintptr_t>(rows);
  std::memcpy(h + kAxisX + axisPtr(0), &tx, kPtr);
  std::memcpy(h + kAxisY + axisPtr(0), &ty, kPtr);
  auto* fs = reinterpret_cast<const ResizeSpec*>(fake.data());
  Point2D o;
  ASSERT_EQ(wyqiResizeGetSrcOffset_8u(fs, {1, 2}, &o), StatusOk);
  EXPECT_EQ(o.x, 4);
  EXPECT_EQ(o.y, 2);
  Point2D ro;
  Size2D rs;
  ASSERT_EQ(wyqiResizeGetSrcRoi_8u(fs, {0, 0, 1, 1}, &ro, &rs), StatusOk);
  EXPECT_EQ(ro.x, 0);
  EXPECT_EQ(rs.width, 4);  // the whole period: srcPeriod - 1 is its last tap
}

}  // namespace
