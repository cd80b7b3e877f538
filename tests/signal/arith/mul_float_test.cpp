// Floating and complex multiplication, by vectors and constants, products of packed spectra and floating
// accumulated products, through the deliverable. References are written from the definitions: every
// product rounded to the element precision, each complex part one rounded sum or difference; the AVX2
// builds' fused complex products against fma. Every tail length 1 … 2·64+3 and longer rows, all 64
// destination offsets with sentinel margins, in place and out of place; then the documented values,
// statuses and cross-build agreement.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "support/buffers.h"
#include "support/compare.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/sweeps.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;

namespace {

// The AVX2 builds name themselves "... (j8)" or "... (r8)".
bool fusedBuild() {
  const std::string name = wyqsGetLibVersion()->libraryName;
  // Only the two AVX2 tags count as fused. A library name that carries neither makes the vector
  // tests below expect separately rounded products.
  return name.find("(j8)") != std::string::npos || name.find("(r8)") != std::string::npos;
}

// Maps a complex type to the real type of its parts. The primary template has no definition, so
// using it with any type but the two below fails to compile.
template <class C>
struct Part;
template <>
struct Part<Wyq32fc> {
  using T = Wyq32f;
};
template <>
struct Part<Wyq64fc> {
  using T = Wyq64f;
};

// Selects the rounding and the sign pattern that cmulRef applies: separately rounded products, a
// fused sum, or the product with the second factor conjugated.
enum class Cm { Plain, Fused, Conj };

// Reference complex product of a and b. For (1, 2) and (3, 4) the four products are p = 3, q = 8,
// r = 6, s = 4. Plain gives (3 - 8, 6 + 4) = (-5, 10), and Conj, which is a * conj(b), gives (3 +
// 8, 6 - 4) = (11, 2).
template <class C>
C cmulRef(C a, C b, Cm m) {
  using T = typename Part<C>::T;
  // Only the inner product of each part is rounded by itself; fma takes the other one exactly and
  // rounds once with the sum. Swapping the two products within a part would change the last bit of
  // some results, so a.re * b.re and a.im * b.re must stay the exact ones.
  if (m == Cm::Fused) return {std::fma(a.re, b.re, -(a.im * b.im)), std::fma(a.im, b.re, a.re * b.im)};
  if (m == Cm::Conj) {
    const T p = a.re * b.re, q = a.im * b.im, r = a.im * b.re, s = a.re * b.im;
    return {p + q, r - s};
  }
  const T p = a.re * b.re, q = a.im * b.im, r = a.im * b.re, s = a.re * b.im;
  return {p - q, r + s};
}

std::vector<int> sweepLengths() {
  std::vector<int> v = tailLengths();
  // The three longer lengths are odd, so a row of them also ends in a partial vector after many
  // full ones.
  for (int n : {257, 1031, 4099}) v.push_back(n);
  return v;
}

// n elements from the given seed. A complex vector is filled as 2 * n reals, which relies on re
// and im lying next to each other without padding.
template <class T>
std::vector<T> randomOf(size_t n, uint64_t seed) {
  std::vector<T> v(n);
  // The choice has to be made at compile time: Part has no definition for a real T, so the second
  // branch must not be instantiated for one.
  if constexpr (std::is_floating_point_v<T>)
    fillRandom(v.data(), n, seed, 0.1);
  else
    fillRandom(reinterpret_cast<typename Part<T>::T*>(v.data()), 2 * n, seed, 0.1);
  return v;
}

// Copies bytes and not values, so NaN bits arrive unchanged; the memcmp on the source at the end
// of sweep2 depends on that.
template <class T>
void put(T* dst, const std::vector<T>& v) { std::memcpy(static_cast<void*>(dst), v.data(), v.size() * sizeof(T)); }

// call(a, b, d, len) out of place; callI(a, sd, len) in place (sd holds b on entry); ref(a[i], b[i]) the
// element. Every destination offset for the tail lengths, a spread for the longer rows.
template <class A, class B, class Call, class CallI, class Ref>
void sweep2(const char* name, Call call, CallI callI, Ref ref, bool allOffsets = true) {
  for (int len : sweepLengths()) {
    const size_t n = static_cast<size_t>(len);
    std::vector<int> offs = offsets();
    // Lengths above kTailMax, and callers that pass allOffsets = false, run five offsets in place
    // of the full list.
    if (len > kTailMax || !allOffsets) offs = {0, 4, 8, 29, 63};
    for (int off : offs) {
      // The seeds differ at every length: they would meet only where 12 * len = 1000, which no
      // integer satisfies. Equal seeds could hide a kernel that reads one source twice.
      const auto a = randomOf<A>(n, 17u * len + off), b = randomOf<B>(n, 5u * len + off + 1000);
      std::vector<B> want(n);
      // The expected row comes from the vectors and not from the aligned buffers, so it holds for
      // both calls below even after the second one overwrites sb.
      for (size_t i = 0; i < n; ++i) want[i] = ref(a[i], b[i]);
      // The factors 37 and 13 are odd, so while off runs through 0 to 63 each source offset also
      // takes all 64 values in another order. Offset 0 pairs 11, 7 and 0; offset 1 pairs 48, 20
      // and 1. This covers the in-place call too, whose destination is sb.
      SentinelBuffer<A> sa(n, (off * 37 + 11) % 64);
      SentinelBuffer<B> sb(n, (off * 13 + 7) % 64), d(n, off);
      put(sa.data(), a);
      put(sb.data(), b);
      // The out-of-place call must come first, because it needs b in sb and the in-place call
      // replaces it with the result.
      ASSERT_EQ(call(sa.data(), sb.data(), d.data(), len), StatusOk) << name;
      ASSERT_TRUE(equalValues(d.data(), want.data(), n)) << name << " len " << len << " offset " << off;
      ASSERT_TRUE(d.intact()) << name << " len " << len;
      ASSERT_EQ(callI(sa.data(), sb.data(), len), StatusOk) << name;
      ASSERT_TRUE(equalValues(sb.data(), want.data(), n)) << name << "_I len " << len << " offset " << off;
      ASSERT_TRUE(sb.intact() && sa.intact()) << name << "_I len " << len;
      // Compared as bytes and after both calls, so a write to the source by either form is caught,
      // including one that changes only the sign of a zero or the bits of a NaN.
      ASSERT_EQ(std::memcmp(sa.data(), a.data(), n * sizeof(A)), 0) << name << "_I changed its source";
    }
  }
}

TEST(MulFloat, VectorsMatchTheDefinition) {
  // The build is known only at run time, so the complex vector references follow the library that
  // is loaded.
  const Cm fusedOrPlain = fusedBuild() ? Cm::Fused : Cm::Plain;
  sweep2<Wyq32f, Wyq32f>("Mul_32f", wyqsMul_32f, wyqsMul_32f_I, [](Wyq32f a, Wyq32f b) { return a * b; });
  sweep2<Wyq64f, Wyq64f>("Mul_64f", wyqsMul_64f, wyqsMul_64f_I, [](Wyq64f a, Wyq64f b) { return a * b; });
  sweep2<Wyq32fc, Wyq32fc>("Mul_32fc", wyqsMul_32fc, wyqsMul_32fc_I,
                           [&](Wyq32fc a, Wyq32fc b) { return cmulRef(a, b, fusedOrPlain); });
  sweep2<Wyq64fc, Wyq64fc>("Mul_64fc", wyqsMul_64fc, wyqsMul_64fc_I,
                           [&](Wyq64fc a, Wyq64fc b) { return cmulRef(a, b, fusedOrPlain); });
  // A real factor scales each part with a single product. There is no sum to fuse, so the same
  // reference serves every build.
  sweep2<Wyq32f, Wyq32fc>("Mul_32f32fc", wyqsMul_32f32fc, wyqsMul_32f32fc_I,
                          [](Wyq32f a, Wyq32fc b) { return Wyq32fc{a * b.re, a * b.im}; });
}

TEST(MulFloat, ConstantsMatchTheDefinition) {
  // The constants 1 and 0 take the shortcuts; the others, NaN included, the kernels.
  for (Wyq64f v : {-1.5, 3.25e-3, 7e5, 1.0, 0.0, -0.0, std::numeric_limits<double>::quiet_NaN()}) {
    const Wyq32f f = static_cast<Wyq32f>(v);
    // -0.0 compares equal to 0 and so expects +0, while NaN fails both comparisons and goes
    // through the multiplication. The shortcut for 0 has to be modelled: -3 * 0 would be -0 and
    // infinity * 0 would be NaN.
    auto ref32 = [f](Wyq32f a, Wyq32f) { return f == 1 ? a : (f == 0 ? 0.0f : a * f); };
    auto ref64 = [v](Wyq64f a, Wyq64f) { return v == 1 ? a : (v == 0 ? 0.0 : a * v); };
    // sweep2 supplies two sources, and the constant forms ignore the second. The in-place wrapper
    // therefore first overwrites sd, which holds b on entry, with a. Only -1.5 runs every offset;
    // the other constants run the short list.
    sweep2<Wyq32f, Wyq32f>(
        "MulC_32f", [f](const Wyq32f* a, const Wyq32f*, Wyq32f* d, int len) { return wyqsMulC_32f(a, f, d, len); },
        [f](const Wyq32f* a, Wyq32f* sd, int len) {
          std::memcpy(sd, a, len * sizeof(Wyq32f));
          return wyqsMulC_32f_I(f, sd, len);
        },
        ref32, v == -1.5);
    sweep2<Wyq64f, Wyq64f>(
        "MulC_64f", [v](const Wyq64f* a, const Wyq64f*, Wyq64f* d, int len) { return wyqsMulC_64f(a, v, d, len); },
        [v](const Wyq64f* a, Wyq64f* sd, int len) {
          std::memcpy(sd, a, len * sizeof(Wyq64f));
          return wyqsMulC_64f_I(v, sd, len);
        },
        ref64, v == -1.5);
    // The imaginary parts are never zero, so these constants stay full complex factors even when v
    // is 1 or 0.
    const Wyq32fc c32{f, -2.5f};
    const Wyq64fc c64{v, 1e-3};
    // The reference is Plain in every build: unlike the vector products, a product by a complex
    // constant is expected to round each product separately on AVX2 too.
    sweep2<Wyq32fc, Wyq32fc>(
        "MulC_32fc",
        [c32](const Wyq32fc* a, const Wyq32fc*, Wyq32fc* d, int len) { return wyqsMulC_32fc(a, c32, d, len); },
        [c32](const Wyq32fc* a, Wyq32fc* sd, int len) {
          std::memcpy(sd, a, len * sizeof(Wyq32fc));
          return wyqsMulC_32fc_I(c32, sd, len);
        },
        [c32](Wyq32fc a, Wyq32fc) { return cmulRef(a, c32, Cm::Plain); }, v == -1.5);
    sweep2<Wyq64fc, Wyq64fc>(
        "MulC_64fc",
        [c64](const Wyq64fc* a, const Wyq64fc*, Wyq64fc* d, int len) { return wyqsMulC_64fc(a, c64, d, len); },
        [c64](const Wyq64fc* a, Wyq64fc* sd, int len) {
          std::memcpy(sd, a, len * sizeof(Wyq64fc));
          return wyqsMulC_64fc_I(c64, sd, len);
        },
        [c64](Wyq64fc a, Wyq64fc) { return cmulRef(a, c64, Cm::Plain); }, v == -1.5);
  }
}

TEST(MulFloat, AccumulatedProductsMatchTheDefinition) {
  // srcDst + a*a for the vector forms (one source twice), srcDst + a*val for the constant forms.
  sweep2<Wyq32f, Wyq32f>(
      "AddProduct_32f",
      [](const Wyq32f* a, const Wyq32f* b, Wyq32f* d, int len) {
        // The function adds to what d already holds, so b is copied in first as the starting
        // accumulator. The in-place wrapper needs no copy, since sd holds b on entry.
        std::memcpy(d, b, len * sizeof(Wyq32f));
        return wyqsAddProduct_32f(a, a, d, len);
      },
      [](const Wyq32f* a, Wyq32f* sd, int len) { return wyqsAddProduct_32f(a, a, sd, len); },
      [](Wyq32f a, Wyq32f b) { return b + a * a; });
  sweep2<Wyq64f, Wyq64f>(
      "AddProductC_64f",
      [](const Wyq64f* a, const Wyq64f* b, Wyq64f* d, int len) {
        std::memcpy(d, b, len * sizeof(Wyq64f));
        return wyqsAddProductC_64f(a, -0.75, d, len);
      },
      [](const Wyq64f* a, Wyq64f* sd, int len) { return wyqsAddProductC_64f(a, -0.75, sd, len); },
      [](Wyq64f a, Wyq64f b) { return b + a * -0.75; });
  sweep2<Wyq32f, Wyq32f>(
      "AddProductC_32f",
      [](const Wyq32f* a, const Wyq32f* b, Wyq32f* d, int len) {
        std::memcpy(d, b, len * sizeof(Wyq32f));
        return wyqsAddProductC_32f(a, 3.5f, d, len);
      },
      [](const Wyq32f* a, Wyq32f* sd, int len) { return wyqsAddProductC_32f(a, 3.5f, sd, len); },
      [](Wyq32f a, Wyq32f b) { return b + a * 3.5f; });
  // The two products are added one after the other, each sum rounded. Forming the complex product
  // first and adding it to the accumulator would round differently and would not match. The
  // generic lambda serves both precisions through decltype(b).
  auto complexAcc = [](auto a, auto b) {
    // (s.re + ar*br) - ai*bi and (s.im + ai*br) + ar*bi with a = b = the source, s the accumulator.
    return decltype(b){(b.re + a.re * a.re) - a.im * a.im, (b.im + a.im * a.re) + a.re * a.im};
  };
  sweep2<Wyq32fc, Wyq32fc>(
      "AddProduct_32fc",
      [](const Wyq32fc* a, const Wyq32fc* b, Wyq32fc* d, int len) {
        std::memcpy(d, b, len * sizeof(Wyq32fc));
        return wyqsAddProduct_32fc(a, a, d, len);
      },
      [](const Wyq32fc* a, Wyq32fc* sd, int len) { return wyqsAddProduct_32fc(a, a, sd, len); }, complexAcc);
  sweep2<Wyq64fc, Wyq64fc>(
      "AddProduct_64fc",
      [](const Wyq64fc* a, const Wyq64fc* b, Wyq64fc* d, int len) {
        std::memcpy(d, b, len * sizeof(Wyq64fc));
        return wyqsAddProduct_64fc(a, a, d, len);
      },
      [](const Wyq64fc* a, Wyq64fc* sd, int len) { return wyqsAddProduct_64fc(a, a, sd, len); }, complexAcc);
}

TEST(MulFloat, AccumulatorOverlappingASource) {
  // The accumulator one element past the source: element by element, each sum sees the updated value.
  std::vector<Wyq32fc> buf(40), want;
  for (size_t i = 0; i < buf.size(); ++i) buf[i] = {static_cast<float>(i) * 0.5f, 1.0f - static_cast<float>(i)};
  want = buf;
  const Wyq32fc c{0.25f, -2.0f};
  std::vector<Wyq32fc> cs(39, c);
  // Must run upward, because each step reads the element that the previous one wrote. Step 0 takes
  // a = (0, 1) and s = (0.5, 0) and stores (0.5 + 2, 0.25) = (2.5, 0.25) in want[1]; step 1 then
  // multiplies that value and not the initial (0.5, 0). A kernel that loads several sources ahead
  // of its stores fails here.
  for (size_t i = 0; i < 39; ++i) {
    const Wyq32fc a = want[i], s = want[i + 1];
    want[i + 1] = {(s.re + a.re * c.re) - a.im * c.im, (s.im + a.im * c.re) + a.re * c.im};
  }
  ASSERT_EQ(wyqsAddProduct_32fc(buf.data(), cs.data(), buf.data() + 1, 39), StatusOk);
  // All 40 elements are compared, so element 0, which is only a source, must be unchanged.
  EXPECT_TRUE(equalValues(buf.data(), want.data(), buf.size()));
}

// Pack and Perm references from the layouts: real terms as reals, the K pairs as complex values.
template <class T>
std::vector<T> spectrumRef(const std::vector<T>& a, const std::vector<T>& b, bool perm, Cm m) {
  const size_t len = a.size();
  std::vector<T> r(len);
  // Element 0 is a real term in both layouts, so the length must be at least 1.
  r[0] = a[0] * b[0];
  const bool even = len % 2 == 0;
  if (even) {
    // An even length has a second real term: Perm keeps it next to the first, Pack at the end. At
    // length 2 both put it at index 1.
    const size_t j = perm ? 1 : len - 1;
    r[j] = a[j] * b[j];
  }
  // For length 6 there are (6 - 1) / 2 = 2 pairs: Pack has them at (1, 2) and (3, 4) with the real
  // term at 5, Perm at (2, 3) and (4, 5). For odd lengths the two layouts coincide, with pairs
  // from index 1.
  const size_t first = perm && even ? 2 : 1;
  using C = std::conditional_t<sizeof(T) == 4, Wyq32fc, Wyq64fc>;
  for (size_t k = 0; k < (len - 1) / 2; ++k) {
    const size_t j = first + 2 * k;
    const C p = cmulRef(C{a[j], a[j + 1]}, C{b[j], b[j + 1]}, m);
    r[j] = p.re, r[j + 1] = p.im;
  }
  return r;
}

template <class T, class Fn, class FnI>
void sweepSpectrum(const char* name, Fn fn, FnI fnI, bool perm, Cm m) {
  for (int len : sweepLengths()) {
    const size_t n = static_cast<size_t>(len);
    const auto a = randomOf<T>(n, 3u * len), b = randomOf<T>(n, 11u * len + 5);
    const auto want = spectrumRef(a, b, perm, m);
    // Each length runs at one set of offsets. The factors 1, 7 and 3 are odd, so 64 consecutive
    // lengths take each buffer through all 64 offsets.
    SentinelBuffer<T> sa(n, len % 64), sb(n, (len * 7) % 64), d(n, (len * 3 + 1) % 64);
    put(sa.data(), a);
    put(sb.data(), b);
    // A null fn marks an operation tested in place only. It still needs a function pointer type,
    // since the call below has to compile.
    if (fn) {
      ASSERT_EQ(fn(sa.data(), sb.data(), d.data(), len), StatusOk);
      ASSERT_TRUE(equalValues(d.data(), want.data(), n)) << name << " len " << len;
      ASSERT_TRUE(d.intact()) << name;
    }
    ASSERT_EQ(fnI(sa.data(), sb.data(), len), StatusOk);
    ASSERT_TRUE(equalValues(sb.data(), want.data(), n)) << name << "_I len " << len;
    ASSERT_TRUE(sb.intact()) << name;
  }
}

TEST(MulSpectrum, PackAndPermMatchTheLayouts) {
  using F32 = StatusCode (*)(const Wyq32f*, const Wyq32f*, Wyq32f*, int32_t);
  using F64 = StatusCode (*)(const Wyq64f*, const Wyq64f*, Wyq64f*, int32_t);
  sweepSpectrum<Wyq32f>("MulPack_32f", wyqsMulPack_32f, wyqsMulPack_32f_I, false, Cm::Plain);
  sweepSpectrum<Wyq64f>("MulPack_64f", wyqsMulPack_64f, wyqsMulPack_64f_I, false, Cm::Plain);
  sweepSpectrum<Wyq32f>("MulPerm_32f", wyqsMulPerm_32f, wyqsMulPerm_32f_I, true, Cm::Plain);
  sweepSpectrum<Wyq64f>("MulPerm_64f", wyqsMulPerm_64f, wyqsMulPerm_64f_I, true, Cm::Plain);
  // The conjugate products pass a typed null for the out-of-place form, so only the in-place one
  // runs.
  sweepSpectrum<Wyq32f>("MulPackConj_32f", F32{}, wyqsMulPackConj_32f_I, false, Cm::Conj);
  sweepSpectrum<Wyq64f>("MulPackConj_64f", F64{}, wyqsMulPackConj_64f_I, false, Cm::Conj);
}

TEST(MulSpectrum, DocumentedValues) {
  const Wyq32f a[4] = {2, 1, 1, 3}, b[4] = {3, 1, -1, 5};
  Wyq32f d[4];
  ASSERT_EQ(wyqsMulPack_32f(a, b, d, 4), StatusOk);
  // Reals 2 * 3 and 3 * 5 at the ends; the pair (1, 1) * (1, -1) is (1 + 1, 1 - 1).
  const Wyq32f pack[4] = {6, 2, 0, 15};
  EXPECT_TRUE(equalValues(d, pack, 4));
  ASSERT_EQ(wyqsMulPerm_32f(a, b, d, 4), StatusOk);  // reals 0 and 1, pair (2, 3): (-1 - 15, 5 - 3)
  const Wyq32f perm[4] = {6, 1, -16, 2};
  EXPECT_TRUE(equalValues(d, perm, 4));
  // Conjugate in place: (0, 1) * conj(1, 0) = (0, 1); (1, 0) * conj(0, 1) = (0, -1); src = srcDst: |x|^2.
  Wyq64f s[5] = {1, 0, 1, 1, 0}, sd[5] = {2, 1, 0, 0, 1};
  ASSERT_EQ(wyqsMulPackConj_64f_I(s, sd, 5), StatusOk);
  const Wyq64f conj[5] = {2, 0, 1, 0, -1};
  EXPECT_TRUE(equalValues(sd, conj, 5));
  // With source and destination the same, the real term is squared and the pair (3, -4) becomes (9
  // + 16, 0).
  Wyq64f sq[3] = {-2, 3, -4};
  ASSERT_EQ(wyqsMulPackConj_64f_I(sq, sq, 3), StatusOk);
  const Wyq64f mag[3] = {4, 25, 0};
  EXPECT_TRUE(equalValues(sq, mag, 3));
  // A destination equal to a source is the in-place form, statuses included.
  Wyq32f x[3] = {1, 2, 3}, y[3] = {4, 5, 6};
  // The destination is the second source. The pair (2, 3) * (5, 6) is (-8, 27); storing -8 before
  // the imaginary part is formed would give 3 * -8 + 2 * 6 = -12 instead.
  ASSERT_EQ(wyqsMulPerm_32f(x, y, y, 3), StatusOk);
  const Wyq32f xy[3] = {4, 10 - 18, 12 + 15};
  EXPECT_TRUE(equalValues(y, xy, 3));
  EXPECT_EQ(wyqsMulPerm_32f(x, nullptr, nullptr, 3), ErrNullPointer);
  // Both the pointer and the length are bad here, and the null pointer is the one reported.
  EXPECT_EQ(wyqsMulPack_64f(nullptr, sq, sq, 0), ErrNullPointer);
  EXPECT_EQ(wyqsMulPack_32f(x, y, d, 0), ErrSize);
  EXPECT_EQ(wyqsMulPackConj_32f_I(x, nullptr, 3), ErrNullPointer);
}

TEST(MulFloat, DocumentedValues) {
  const float inf = std::numeric_limits<float>::infinity();
  const Wyq32fc a[2] = {{1, 2}, {inf, 0}}, b[2] = {{3, 4}, {0, 1}};
  Wyq32fc d[2];
  ASSERT_EQ(wyqsMul_32fc(a, b, d, 2), StatusOk);
  EXPECT_EQ(d[0].re, -5);
  EXPECT_EQ(d[0].im, 10);
  // The real part is inf * 0 - 0 * 1, which is NaN; the imaginary part is 0 * 0 + inf * 1, which
  // stays infinite.
  EXPECT_TRUE(std::isnan(d[1].re));
  EXPECT_EQ(d[1].im, inf);
  ASSERT_EQ(wyqsMulC_32fc(a, Wyq32fc{3, 4}, d, 1), StatusOk);
  EXPECT_EQ(d[0].re, -5);
  EXPECT_EQ(d[0].im, 10);
  // A complex constant {1, 0} still multiplies: an infinite part gives NaN parts.
  ASSERT_EQ(wyqsMulC_32fc(a + 1, Wyq32fc{1, 0}, d, 1), StatusOk);
  // The imaginary part is 0 * 1 + inf * 0, so a shortcut that copied the source for {1, 0} would
  // fail here.
  EXPECT_TRUE(std::isnan(d[0].im));
  const Wyq32f r = 2, nanR = std::numeric_limits<float>::quiet_NaN();
  const Wyq32fc c = {3, -4};
  ASSERT_EQ(wyqsMul_32f32fc(&r, &c, d, 1), StatusOk);
  EXPECT_EQ(d[0].re, 6);
  EXPECT_EQ(d[0].im, -8);
  ASSERT_EQ(wyqsMul_32f32fc(&nanR, &c, d, 1), StatusOk);
  EXPECT_TRUE(std::isnan(d[0].re) && std::isnan(d[0].im));

  // val = 1 copies bits (a signalling NaN and -0 survive); val = +-0 writes +0 over Inf, NaN, negatives.
  const uint32_t sNaN = 0x7FA00001u;
  Wyq32f src[4] = {-0.0f, inf, -3, 0};
  // The bits are copied in because a signalling NaN passed as a float value may be turned into a
  // quiet one on the way.
  std::memcpy(&src[3], &sNaN, 4);
  Wyq32f out[4];
  ASSERT_EQ(wyqsMulC_32f(src, 1.0f, out, 4), StatusOk);
  // Bits are compared because a NaN is unequal to itself and -0 equals +0 as values.
  EXPECT_TRUE(equalBits(out, src, 4));
  for (Wyq32f z : {0.0f, -0.0f}) {
    ASSERT_EQ(wyqsMulC_32f(src, z, out, 4), StatusOk);
    const Wyq32f zeros[4] = {0, 0, 0, 0};
    EXPECT_TRUE(equalBits(out, zeros, 4));
  }
  Wyq32f keep[4];
  std::memcpy(keep, src, sizeof keep);
  ASSERT_EQ(wyqsMulC_32f_I(1.0f, keep, 4), StatusOk);
  EXPECT_TRUE(equalBits(keep, src, 4));

  // Statuses: null before length, the special constants only after both.
  EXPECT_EQ(wyqsMulC_32f(src, 1.0f, nullptr, 4), ErrNullPointer);
  // The shortcut for 1 does not skip the length check.
  EXPECT_EQ(wyqsMulC_32f(src, 1.0f, out, 0), ErrSize);
  EXPECT_EQ(wyqsMulC_64f_I(0.0, nullptr, 0), ErrNullPointer);
  EXPECT_EQ(wyqsMul_32f(nullptr, src, out, 0), ErrNullPointer);
  EXPECT_EQ(wyqsMul_64fc_I(nullptr, nullptr, -1), ErrNullPointer);
  EXPECT_EQ(wyqsMul_32fc(a, b, d, -5), ErrSize);
  EXPECT_EQ(wyqsMulC_64fc(nullptr, Wyq64fc{1, 0}, nullptr, 1), ErrNullPointer);
  EXPECT_EQ(wyqsAddProduct_64fc(nullptr, nullptr, nullptr, 0), ErrNullPointer);
  EXPECT_EQ(wyqsAddProductC_32f(src, 1, out, 0), ErrSize);

  // Products round before the sum: (1 + 2^-12)^2 - (1 + 2^-11) is 0 in single precision, 2^-24 fused.
  Wyq32f p = 1 + 0x1p-12f, acc = -(1 + 0x1p-11f);
  ASSERT_EQ(wyqsAddProduct_32f(&p, &p, &acc, 1), StatusOk);
  EXPECT_EQ(acc, 0.0f);
}

TEST(MulFloat, FloatingEnvironmentIsLeftAlone) {
  // Flush-to-zero and denormals-are-zero of the caller apply (subnormal products flush) and stay set.
  const uint32_t saved = _mm_getcsr();
  // The default control word 0x1F80, all exceptions masked, plus flush-to-zero (0x8000) and
  // denormals-are-zero (0x40).
  _mm_setcsr(0x9FC0);
  // The first product, 2^-130, lies below the smallest normal float 2^-126 and flushes; the second
  // stays normal and must survive.
  const Wyq32f a[3] = {0x1p-100f, 0x1p-100f, 3}, b[3] = {0x1p-30f, 1, 0x1p-140f};
  Wyq32f d[3];
  const StatusCode st = wyqsMul_32f(a, b, d, 3);
  const uint32_t after = _mm_getcsr();
  // Restored before any assertion: a failing ASSERT leaves the test at once and would leak the
  // modes into later tests. The comparisons below need it too, since with denormals-are-zero a
  // subnormal result would compare equal to 0.
  _mm_setcsr(saved);
  ASSERT_EQ(st, StatusOk);
  // The mask drops the low six bits, the sticky exception flags, which the multiplication may set.
  EXPECT_EQ(after & 0xFFC0, 0x9FC0u);
  EXPECT_EQ(d[0], 0.0f);
  EXPECT_EQ(d[1], 0x1p-100f);
  EXPECT_EQ(d[2], 0.0f);  // the subnormal operand reads as zero
}

TEST(MulFloat, BuildsAgree) {
  const int len = 1000;
  const auto a = randomOf<Wyq32fc>(len, 41), b = randomOf<Wyq32fc>(len, 43);
  const auto a64 = randomOf<Wyq64fc>(len, 45), b64 = randomOf<Wyq64fc>(len, 47);
  const auto ra = randomOf<Wyq32f>(2 * len, 49);
  // Every build gives, element by element, the plain or (AVX2) the fused product: exactly the difference
  // the fused multiply-add allows, nothing else.
  auto plainOrFused = [](const auto& x, const auto& y) {
    // x and y are held by reference, so the vectors must outlive the returned comparison.
    return [&x, &y](auto* g, auto* w, size_t n) -> ::testing::AssertionResult {
      for (size_t i = 0; i < n; ++i) {
        const auto p = cmulRef(x[i], y[i], Cm::Plain), f = cmulRef(x[i], y[i], Cm::Fused);
        // The two outputs are checked separately and need not equal each other. Both parts of an
        // element must match the same kind of product, so a plain real part with a fused imaginary
        // part fails.
        for (const auto* v : {g + i, w + i})
          if (!equalValues(v, &p, 1) && !equalValues(v, &f, 1))
            return ::testing::AssertionFailure() << "element " << i << " is neither the plain nor the fused product";
      }
      return ::testing::AssertionSuccess();
    };
  };
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsMul_32fc", len, [&](decltype(&wyqsMul_32fc) f, Wyq32fc* o) {
    return f(a.data(), b.data(), o, len);
  }, plainOrFused(a, b)));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsMul_64fc", len, [&](decltype(&wyqsMul_64fc) f, Wyq64fc* o) {
    return f(a64.data(), b64.data(), o, len);
  }, plainOrFused(a64, b64)));
  // For the operations that no build fuses, the outputs must have equal values throughout.
  auto same = [](auto* g, auto* w, size_t n) { return equalValues(g, w, n); };
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsMulC_32fc", len, [&](decltype(&wyqsMulC_32fc) f, Wyq32fc* o) {
    return f(a.data(), Wyq32fc{0.3f, -7}, o, len);
  }, same));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsMul_32f", 2 * len, [&](decltype(&wyqsMul_32f) f, Wyq32f* o) {
    return f(ra.data(), reinterpret_cast<const Wyq32f*>(a.data()), o, 2 * len);
  }, same));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsMulPerm_32f", 2 * len, [&](decltype(&wyqsMulPerm_32f) f, Wyq32f* o) {
    return f(ra.data(), reinterpret_cast<const Wyq32f*>(b.data()), o, 2 * len);
  }, same));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsAddProduct_64fc", len, [&](decltype(&wyqsAddProduct_64fc) f, Wyq64fc* o) {
    // The output is also the accumulator, so it needs the same starting values for every build
    // before the call.
    for (int i = 0; i < len; ++i) o[i] = b64[i];
    return f(a64.data(), b64.data(), o, len);
  }, same));
}

}  // namespace
