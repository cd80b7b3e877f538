// Byte-order reversal of 16-, 24-, 32- and 64-bit words, out of place and in place, against the byte
// definition at every tail length and offset; the cache-bypassing 24-bit path; worked values; status codes
// in check order; build agreement.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/row_sweep.h"
#include "support/crossbuild.h"
#include "wyq/wyqsignal.h"

namespace {
using namespace wyq::test;
using namespace wyq::test::rows;

// E-byte words as byte rows: word i is bytes E i … E i + E - 1, written in reverse.
template <int E>
void swapRef(const Wyq8u* s, Wyq8u* w, int n) {
  // For E = 3 the first word maps s[0], s[1], s[2] to w[2], w[1], w[0]. The source and destination
  // must be separate buffers, because the later bytes of a word are read after its first ones have
  // been written.
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < E; ++k) w[E * i + k] = s[E * i + E - 1 - k];
}

// E is given explicitly because T cannot tell the word size: the 24-bit functions take Wyq8u
// pointers, so T is one byte while a word is three. The length passed on counts words, not T
// elements.
template <int E, class T>
void checkSwap(StatusCode (*fn)(const T*, T*, int32_t), StatusCode (*fnI)(T*, int32_t), const char* name) {
  SCOPED_TRACE(name);
  // The sweep handles plain bytes, so this adapter casts them back to the element type that the
  // function under test declares.
  auto call = [&](const Wyq8u* s, Wyq8u* d, int n) {
    return fn(reinterpret_cast<const T*>(s), reinterpret_cast<T*>(d), n);
  };
  sweepRow<Wyq8u, E, Wyq8u, E>(randomFill<Wyq8u>(), call, swapRef<E>);
  // In place over the same shapes: bytes of E-byte words at every byte offset.
  for (int len : lengths())
    for (int off : offsetsFor(len)) {
      const size_t bytes = static_cast<size_t>(len) * E;
      std::vector<Wyq8u> in(bytes), want(bytes);
      // The seed gives each pair of length and offset its own data as long as offsets stay below
      // 64.
      fillRandom(in.data(), bytes, static_cast<uint64_t>(len) * 64 + off);
      // The expected bytes come from `in`, which stays untouched; the in-place call overwrites its
      // only input in `buf`.
      swapRef<E>(in.data(), want.data(), len);
      SentinelBuffer<Wyq8u> buf(bytes, off);
      std::memcpy(buf.data(), in.data(), bytes);
      ASSERT_EQ(fnI(reinterpret_cast<T*>(buf.data()), len), StatusOk);
      ASSERT_TRUE(equalBits(buf.data(), want.data(), bytes)) << "in place, len " << len << " offset " << off;
      ASSERT_TRUE(buf.intact());
    }
}

TEST(SwapBytes, EveryWordSizeLengthAndOffset) {
  checkSwap<2>(wyqsSwapBytes_16u, wyqsSwapBytes_16u_I, "16u");
  checkSwap<3>(wyqsSwapBytes_24u, wyqsSwapBytes_24u_I, "24u");
  checkSwap<4>(wyqsSwapBytes_32u, wyqsSwapBytes_32u_I, "32u");
  checkSwap<8>(wyqsSwapBytes_64u, wyqsSwapBytes_64u_I, "64u");
}

// Over 512 KiB of aligned 24-bit words (the streaming path), and the same length unaligned.
TEST(SwapBytes, LongPacked24) {
  // 0x80000 / 3 is 174762, so n is 175769 words or 527307 bytes, 3019 more than 512 KiB. The count
  // is odd, which leaves a remainder after blocks of an even number of words.
  const int n = 0x80000 / 3 + 1000 + 7;
  std::vector<Wyq8u> in(3 * static_cast<size_t>(n)), want(in.size());
  fillRandom(in.data(), in.size(), 9);
  swapRef<3>(in.data(), want.data(), n);
  for (int off : {0, 32, 5}) {
    // Source and destination share the offset, so both are displaced alike.
    SentinelBuffer<Wyq8u> src(in.size(), off), dst(in.size(), off);
    std::memcpy(src.data(), in.data(), in.size());
    ASSERT_EQ(wyqsSwapBytes_24u(src.data(), dst.data(), n), StatusOk);
    EXPECT_TRUE(equalBits(dst.data(), want.data(), want.size())) << "offset " << off;
    EXPECT_TRUE(dst.intact());
  }
}

TEST(SwapBytes, WorkedValues) {
  const Wyq64u x = 0x0102030405060708ull;
  Wyq64u y;
  ASSERT_EQ(wyqsSwapBytes_64u(&x, &y, 1), StatusOk);
  EXPECT_EQ(y, 0x0807060504030201ull);
  // With an odd word size the middle byte stays where it is and only the outer two change places.
  Wyq8u t[3] = {1, 2, 3};
  ASSERT_EQ(wyqsSwapBytes_24u_I(t, 1), StatusOk);
  EXPECT_EQ(t[0], 3);
  EXPECT_EQ(t[1], 2);
  EXPECT_EQ(t[2], 1);
  Wyq32u w = 0xA1B2C3D4u;
  ASSERT_EQ(wyqsSwapBytes_32u_I(&w, 1), StatusOk);
  EXPECT_EQ(w, 0xD4C3B2A1u);
}

TEST(SwapBytes, StatusCodesInCheckOrder) {
  Wyq16u a[2] = {1, 2}, b[2] = {};
  // A null pointer is reported ahead of a bad length, so calls that break both rules expect
  // ErrNullPointer.
  EXPECT_EQ(wyqsSwapBytes_16u(nullptr, b, 0), ErrNullPointer);
  EXPECT_EQ(wyqsSwapBytes_16u(a, nullptr, -1), ErrNullPointer);
  EXPECT_EQ(wyqsSwapBytes_16u(a, b, 0), ErrSize);
  EXPECT_EQ(wyqsSwapBytes_16u_I(nullptr, 0), ErrNullPointer);
  EXPECT_EQ(wyqsSwapBytes_16u_I(a, -5), ErrSize);
  EXPECT_EQ(wyqsSwapBytes_24u(nullptr, nullptr, 1), ErrNullPointer);
  EXPECT_EQ(wyqsSwapBytes_24u_I(reinterpret_cast<Wyq8u*>(a), 0), ErrSize);
  EXPECT_EQ(wyqsSwapBytes_64u_I(nullptr, 1), ErrNullPointer);
  // The rejected calls must leave both the source and the destination as they were.
  EXPECT_EQ(a[0], 1);
  EXPECT_EQ(b[0], 0);
}

TEST(SwapBytes, BuildsAgree) {
  const int n = 1029;
  // The 24-bit run reads 3 * 1028 = 3084 bytes from offset 1, which fits in the 3095 bytes here.
  // Its output starts at offset 2 and ends at 3086 of the 3087 bytes requested.
  const auto b = randomVector<Wyq8u>(3 * n + 8, 1);
  const auto h = randomVector<Wyq16u>(n, 2);
  const auto w = randomVector<Wyq32u>(n, 3);
  const auto q = randomVector<Wyq64u>(n, 4);
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsSwapBytes_24u", 3 * n,
      [&](decltype(&wyqsSwapBytes_24u) fn, Wyq8u* o) { return fn(b.data() + 1, o + 2, n - 1); }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsSwapBytes_16u", n,
      [&](decltype(&wyqsSwapBytes_16u) fn, Wyq16u* o) { return fn(h.data(), o + 1, n - 1); }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsSwapBytes_32u_I", n, [&](decltype(&wyqsSwapBytes_32u_I) fn, Wyq32u* o) {
    // The in-place form needs its input in the output buffer, so each build's run starts by
    // copying in the same words.
    std::memcpy(o, w.data(), n * 4);
    return fn(o, n);
  }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsSwapBytes_64u", n,
      [&](decltype(&wyqsSwapBytes_64u) fn, Wyq64u* o) { return fn(q.data(), o, n); }));
}

}  // namespace
