// Real and imaginary parts: extraction and interleaving against the element definition at every tail
// length and offset (random bit patterns, so NaN payloads and signed zeros must pass unchanged), the
// cache-bypassing lengths of the 64-bit kernels, the status codes in check order, and build agreement.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/row_sweep.h"
#include "support/crossbuild.h"
#include "wyq/wyqsignal.h"

namespace {
using namespace wyq::test;
using namespace wyq::test::rows;

template <class T, class C>
struct PartFns {
  StatusCode (*real)(const C*, T*, int32_t);
  StatusCode (*imag)(const C*, T*, int32_t);
  StatusCode (*both)(const C*, T*, T*, int32_t);
  StatusCode (*join)(const T*, const T*, C*, int32_t);
};

// The source row as parts: s[2i] is the real part of element i, s[2i + 1] the imaginary part.
template <class T, class C>
void checkParts(const PartFns<T, C>& f) {
  const Shape shape = Shape::Full;
  auto cs = [](const T* s) { return reinterpret_cast<const C*>(s); };
  for (int part : {0, 1}) {
    SCOPED_TRACE(part ? "imaginary" : "real");
    auto fn = part ? f.imag : f.real;
    sweepRow<T, 2, T, 1>(bitsFill<T>(), [&](const T* s, T* d, int n) { return fn(cs(s), d, n); },
        [&](const T* s, T* w, int n) { for (int i = 0; i < n; ++i) w[i] = s[2 * i + part]; }, shape);
  }
  // Both parts: the destination row holds the real parts, then the imaginary parts.
  sweepRow<T, 2, T, 2>(bitsFill<T>(), [&](const T* s, T* d, int n) { return f.both(cs(s), d, d + n, n); },
      [](const T* s, T* w, int n) {
        for (int i = 0; i < n; ++i) w[i] = s[2 * i], w[n + i] = s[2 * i + 1];
      }, shape);
  // Interleaving: the source row holds the real parts, then the imaginary parts; an absent part is zero
  // bits (+0.0 for floating types).
  auto asC = [](T* d) { return reinterpret_cast<C*>(d); };
  sweepRow<T, 2, T, 2>(bitsFill<T>(), [&](const T* s, T* d, int n) { return f.join(s, s + n, asC(d), n); },
      [](const T* s, T* w, int n) {
        for (int i = 0; i < n; ++i) w[2 * i] = s[i], w[2 * i + 1] = s[n + i];
      }, shape);
  T zero;
  std::memset(&zero, 0, sizeof zero);
  sweepRow<T, 1, T, 2>(bitsFill<T>(), [&](const T* s, T* d, int n) { return f.join(s, nullptr, asC(d), n); },
      [&](const T* s, T* w, int n) {
        for (int i = 0; i < n; ++i) w[2 * i] = s[i], w[2 * i + 1] = zero;
      }, Shape::Light);
  sweepRow<T, 1, T, 2>(bitsFill<T>(), [&](const T* s, T* d, int n) { return f.join(nullptr, s, asC(d), n); },
      [&](const T* s, T* w, int n) {
        for (int i = 0; i < n; ++i) w[2 * i] = zero, w[2 * i + 1] = s[i];
      }, Shape::Light);
}

const PartFns<Wyq16s, Wyq16sc> k16 = {wyqsReal_16sc, wyqsImag_16sc, wyqsCplxToReal_16sc, wyqsRealToCplx_16s};
const PartFns<Wyq32f, Wyq32fc> k32 = {wyqsReal_32fc, wyqsImag_32fc, wyqsCplxToReal_32fc, wyqsRealToCplx_32f};
const PartFns<Wyq64f, Wyq64fc> k64 = {wyqsReal_64fc, wyqsImag_64fc, wyqsCplxToReal_64fc, wyqsRealToCplx_64f};

TEST(ComplexParts, EveryLengthAndOffset) {
  checkParts(k16);
  checkParts(k32);
  checkParts(k64);
}

// Lengths past the cache-bypass thresholds of the 64-bit kernels (0x2AAAA + 8 extracted elements,
// 0x20000 + 4 joined), at aligned and unaligned destinations.
TEST(ComplexParts, StreamingLengths) {
  for (int n : {0x2AAAA + 8 + 1 + 37, 0x20000 + 4 + 1 + 3})
    for (int off : {0, 8, 3}) {
      std::vector<Wyq64f> src(2 * static_cast<size_t>(n));
      bitsFill<Wyq64f>()(src.data(), src.size(), static_cast<uint64_t>(n + off));
      const auto* c = reinterpret_cast<const Wyq64fc*>(src.data());
      SentinelBuffer<Wyq64f> re(n, off), im(n, off);
      SentinelBuffer<Wyq64fc> joined(n, off);
      ASSERT_EQ(wyqsCplxToReal_64fc(c, re.data(), im.data(), n), StatusOk);
      ASSERT_EQ(wyqsRealToCplx_64f(re.data(), im.data(), joined.data(), n), StatusOk);
      std::vector<Wyq64f> wantRe(n), wantIm(n);
      for (int i = 0; i < n; ++i) wantRe[i] = src[2 * i], wantIm[i] = src[2 * i + 1];
      EXPECT_TRUE(equalBits(re.data(), wantRe.data(), n)) << n << " offset " << off;
      EXPECT_TRUE(equalBits(im.data(), wantIm.data(), n)) << n << " offset " << off;
      EXPECT_TRUE(equalBits(joined.data(), c, n)) << n << " offset " << off;
      EXPECT_TRUE(re.intact() && im.intact() && joined.intact());
    }
}

TEST(ComplexParts, StatusCodesInCheckOrder) {
  Wyq32fc c[2] = {};
  Wyq32f a[2] = {}, b[2] = {};
  struct Case {
    const Wyq32fc* src;
    Wyq32f* re;
    Wyq32f* im;
    int32_t len;
    StatusCode want;
  };
  const Case cases[] = {{nullptr, a, b, 0, ErrNullPointer}, {c, nullptr, b, 0, ErrNullPointer},
                        {c, a, nullptr, 0, ErrNullPointer}, {c, a, b, 0, ErrSize},
                        {c, a, b, -7, ErrSize},             {c, a, b, 1, StatusOk}};
  for (const Case& t : cases) {
    EXPECT_EQ(wyqsCplxToReal_32fc(t.src, t.re, t.im, t.len), t.want);
    if (t.im) {
      EXPECT_EQ(wyqsReal_32fc(t.src, t.re, t.len), t.want);
      EXPECT_EQ(wyqsImag_32fc(t.src, t.re, t.len), t.want);
    }
  }
  // Interleaving tests dst, then the length, then that one source is given.
  Wyq16s r[2] = {}, m[2] = {};
  Wyq16sc d[2] = {};
  EXPECT_EQ(wyqsRealToCplx_16s(r, m, nullptr, 0), ErrNullPointer);
  EXPECT_EQ(wyqsRealToCplx_16s(nullptr, nullptr, d, 0), ErrSize);
  EXPECT_EQ(wyqsRealToCplx_16s(nullptr, nullptr, d, 1), ErrNullPointer);
  EXPECT_EQ(wyqsRealToCplx_64f(nullptr, nullptr, reinterpret_cast<Wyq64fc*>(c), 1), ErrNullPointer);
  EXPECT_EQ(wyqsImag_64fc(nullptr, reinterpret_cast<Wyq64f*>(a), 1), ErrNullPointer);
  EXPECT_EQ(wyqsRealToCplx_16s(r, nullptr, d, 1), StatusOk);
}

TEST(ComplexParts, BuildsAgree) {
  const int n = 1027;
  const auto c16 = randomVector<Wyq16sc>(n, 1);
  const auto c32 = randomVector<Wyq32fc>(n, 2, 0.2);
  const auto c64 = randomVector<Wyq64fc>(n, 3, 0.2);
  const auto r32 = randomVector<Wyq32f>(n, 4, 0.2);
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsImag_16sc", n,
      [&](decltype(&wyqsImag_16sc) fn, Wyq16s* o) { return fn(c16.data(), o + 1, n - 1); }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsReal_32fc", n,
      [&](decltype(&wyqsReal_32fc) fn, Wyq32f* o) { return fn(c32.data(), o, n); }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsCplxToReal_64fc", 2 * n,
      [&](decltype(&wyqsCplxToReal_64fc) fn, Wyq64f* o) { return fn(c64.data(), o, o + n, n); }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsRealToCplx_32f", n,
      [&](decltype(&wyqsRealToCplx_32f) fn, Wyq32fc* o) { return fn(nullptr, r32.data(), o, n); }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsRealToCplx_16s", n,
      [&](decltype(&wyqsRealToCplx_16s) fn, Wyq16sc* o) {
        return fn(&c16[0].re, &c16[n / 2].im, o, n / 2);
      }));
}

}  // namespace
