// The colour kernels' pixel loads and stores of the vector layer (two-, three- and four-byte pixels split
// into channel registers, two-, three- and four-byte pixels joined back, three bytes joined into four-byte
// pixels whose fourth byte is kept, two- and four-byte splits and four-byte joins also in spread order,
// two-byte splits and four-byte joins also in block order, two-byte splits also of bytes already in
// registers and as single even or odd byte picks) at every width the build has, against the byte layout
// itself: rows of every length 0 .. 3 registers + 1 pixels, whole registers by the operation and the rest
// by plain bytes, at every alignment 0 .. 63, against a no-access page at either end.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "simd/pixel_bytes.h"
#include "simd_check.h"
#include "support/buffers.h"

namespace {

using namespace wyq::test::simd_check;
using wyq::test::Guard;
using wyq::test::GuardedBuffer;
using wyq::test::Rng;

// Channel c of pixel i of a row of C-byte pixels is byte C·i + c; the channel rows hold byte i of pixel i.
template <int C>
struct Row {
  std::vector<uint8_t> pixels;        // C·n bytes
  std::vector<uint8_t> channels[4];  // n bytes each, the first C used
};
template <int C>
Row<C> randomRow(size_t n, uint64_t seed) {
  Rng rng(seed);
  Row<C> r;
  r.pixels.resize(C * n);
  for (auto& b : r.pixels) b = static_cast<uint8_t>(rng.next());
  for (int c = 0; c < C; ++c) {
    r.channels[c].resize(n);
    for (size_t i = 0; i < n; ++i) r.channels[c][i] = r.pixels[C * i + c];
  }
  return r;
}

// Every length and alignment: `f(p, n, row)` gets the C·n bytes of a row of n pixels at p.
template <int C, class F>
void eachPlacement(size_t maxPixels, F&& f) {
  for (size_t n = 0; n <= maxPixels; ++n)
    for (size_t a = 0; a < 64; ++a) {
      const Row<C> row = randomRow<C>(n, 131 * n + a);
      // The row ends at the guard a bytes into its block (so every alignment), or starts right after a
      // guard with the block's a spare bytes behind it; the spare bytes must stay untouched.
      for (Guard g : {Guard::After, Guard::Before}) {
        GuardedBuffer<uint8_t> buf(C * n + a, g);
        uint8_t* p = g == Guard::After ? buf.data() + a : buf.data();
        std::memset(buf.data(), 0xA5, C * n + a);
        f(p, n, row);
        const uint8_t* rest = g == Guard::After ? buf.data() : buf.data() + C * n;
        for (size_t i = 0; i < a; ++i) ASSERT_EQ(rest[i], 0xA5) << "a byte beside the row, n " << n << " offset " << a;
      }
    }
}

// The pixel that lane j of an R-byte register holds in spread order: a 32-byte register's block k holds
// the four-pixel runs k, k + 2, k + 4 and k + 6; a 16-byte register is in lane order.
size_t spreadPixel(size_t R, size_t j) {
  if (R != 32) return j;
  const size_t block = j / 16, run = j % 16 / 4;
  return 8 * run + 4 * block + j % 4;
}
// The same in block order: a 32-byte register's block k holds the eight-pixel runs k and k + 2.
size_t blockPixel(size_t R, size_t j) {
  if (R != 32) return j;
  const size_t block = j / 16, run = j % 16 / 8;
  return 16 * run + 8 * block + j % 8;
}
// The lane order of registers: 0 lane order, 1 spread order, 2 block order.
size_t orderPixel(int order, size_t R, size_t j) { return order == 1 ? spreadPixel(R, j) : order == 2 ? blockPixel(R, j) : j; }

// The layer's split and join of C-byte pixels (Regs: two-byte pixels split from two plain loads; Pick:
// each channel of two-byte pixels picked alone; block order with Regs: the in-block splits and the unpacks
// as two steps).
template <int C, int Order, class V, bool Regs = false, bool Pick = false>
void split(const uint8_t* p, V (&c)[C]) {
  if constexpr (C == 2 && Pick) c[0] = pickBytes2<V>(p, 0), c[1] = pickBytes2<V>(p, 1);
  else if constexpr (C == 2 && Regs && Order == 2)
    splitBytes2Unpack(splitBytes2InBlocks(load<V>(p)), splitBytes2InBlocks(load<V>(p + sizeof(V))), c);
  else if constexpr (C == 2 && Regs) splitBytes2(load<V>(p), load<V>(p + sizeof(V)), c);
  else if constexpr (C == 2 && Order == 2) splitBytes2Blocks(p, c);
  else if constexpr (C == 2) splitBytes2<Order == 1>(p, c);
  else if constexpr (C == 3) splitBytes3(p, c);
  else splitBytes4<Order == 1>(p, c);
}
template <int C, int Order, class V>
void join(uint8_t* p, const V (&c)[C]) {
  if constexpr (C == 2) zipBytes(p, c[0], c[1]);
  else if constexpr (C == 3) joinBytes3(p, c[0], c[1], c[2]);
  else if constexpr (Order == 2) joinBytes4Blocks(p, c[0], c[1], c[2], c[3]);
  else joinBytes4<Order == 1>(p, c[0], c[1], c[2], c[3]);
}

template <class V, int C, int Order = 0, bool Regs = false, bool Pick = false>
void checkSplit() {
  constexpr size_t R = sizeof(V);
  eachPlacement<C>(3 * R + 1, [](uint8_t* p, size_t n, const Row<C>& row) {
    if (n != 0) std::memcpy(p, row.pixels.data(), C * n);  // an empty row's data() may be null
    for (size_t i = 0; i + R <= n; i += R) {
      V c[C];
      split<C, Order, V, Regs, Pick>(p + C * i, c);
      for (int k = 0; k < C; ++k)
        for (size_t j = 0; j < R; ++j) {
          const size_t x = i + orderPixel(Order, R, j);
          ASSERT_EQ(c[k][j], row.channels[k][x]) << "channel " << k << " pixel " << x << " order " << Order;
        }
    }
  });
}

// Joins write exactly their registers' pixels: the tail keeps its bytes.
template <class V, int C, int Order = 0>
void checkJoin() {
  constexpr size_t R = sizeof(V);
  eachPlacement<C>(3 * R + 1, [](uint8_t* p, size_t n, const Row<C>& row) {
    size_t i = 0;
    for (; i + R <= n; i += R) {
      V c[C];
      for (int k = 0; k < C; ++k)
        for (size_t j = 0; j < R; ++j) c[k][j] = row.channels[k][i + orderPixel(Order, R, j)];
      join<C, Order>(p + C * i, c);
    }
    for (size_t t = C * i; t < C * n; ++t) ASSERT_EQ(p[t], 0xA5) << "past the registers, n " << n;
    for (size_t t = 0; t < C * i; ++t) ASSERT_EQ(p[t], row.pixels[t]) << "byte " << t << ", n " << n;
  });
}

// joinBytes3Over4 writes the first three bytes of exactly its registers' pixels and keeps every fourth byte
// (the row's bytes beforehand: 0xA5).
template <class V, int Order = 0>
void checkJoinOver4() {
  constexpr size_t R = sizeof(V);
  eachPlacement<4>(3 * R + 1, [](uint8_t* p, size_t n, const Row<4>& row) {
    size_t i = 0;
    for (; i + R <= n; i += R) {
      V c[3];
      for (int k = 0; k < 3; ++k)
        for (size_t j = 0; j < R; ++j) c[k][j] = row.channels[k][i + orderPixel(Order, R, j)];
      joinBytes3Over4<Order == 1>(p + 4 * i, c[0], c[1], c[2]);
    }
    for (size_t t = 4 * i; t < 4 * n; ++t) ASSERT_EQ(p[t], 0xA5) << "past the registers, n " << n;
    for (size_t t = 0; t < 4 * i; ++t)
      ASSERT_EQ(p[t], t % 4 == 3 ? 0xA5 : row.pixels[t]) << "byte " << t << ", n " << n << " order " << Order;
  });
}

// spreadBytes3 writes each byte lane three times, exactly its registers' pixels: the tail keeps its bytes.
template <class V>
void checkSpread3() {
  constexpr size_t R = sizeof(V);
  eachPlacement<3>(3 * R + 1, [](uint8_t* p, size_t n, const Row<3>& row) {
    size_t i = 0;
    for (; i + R <= n; i += R) {
      V g;
      for (size_t j = 0; j < R; ++j) g[j] = row.channels[0][i + j];
      spreadBytes3(p + 3 * i, g);
    }
    for (size_t t = 3 * i; t < 3 * n; ++t) ASSERT_EQ(p[t], 0xA5) << "past the registers, n " << n;
    for (size_t t = 0; t < 3 * i; ++t) ASSERT_EQ(p[t], row.channels[0][t / 3]) << "byte " << t << ", n " << n;
  });
}

TEST(PixelBytes, SplitTwoThreeAndFourBytePixels) {
  forWidths<uint8_t>([](auto tag) {
    using V = typename decltype(tag)::type;
    checkSplit<V, 2>();
    checkSplit<V, 3>();
    checkSplit<V, 4>();
    checkSplit<V, 4, 1>();
    checkSplit<V, 2, 1>();
    checkSplit<V, 2, 2>();
    checkSplit<V, 2, 0, true>();
    checkSplit<V, 2, 2, true>();
    checkSplit<V, 2, 0, false, true>();
  });
}

TEST(PixelBytes, JoinTwoThreeAndFourBytePixels) {
  forWidths<uint8_t>([](auto tag) {
    using V = typename decltype(tag)::type;
    checkJoin<V, 2>();
    checkJoin<V, 3>();
    checkJoin<V, 4>();
    checkJoin<V, 4, 1>();
    checkJoin<V, 4, 2>();
    checkJoinOver4<V>();
    checkJoinOver4<V, 1>();
    checkSpread3<V>();
  });
}

}  // namespace
