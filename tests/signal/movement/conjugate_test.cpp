// Complex conjugation, conjugation with reversal and the conjugate-symmetric expansions of the Ccs, Pack
// and Perm half spectra, against references written from the definitions: sign bits of floating imaginary
// parts flipped (NaN payloads kept, +0.0 to -0.0), 16sc imaginary parts negated with saturation.
#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>
#include <vector>

#include "support/row_sweep.h"
#include "support/crossbuild.h"
#include "wyq/wyqsignal.h"

namespace {
using namespace wyq::test;
using namespace wyq::test::rows;

// Checks a family of complex conjugation kernels by running them next to simple scalar code on the
// same input. Kernels reach the templated checkers as bundles of function pointers, so one checker
// body serves several element types. For the half spectra, one random vector is the origin of both
// sides: packed() turns it into kernel input and fullSpectrum() into the expected output. Random
// floating input may hold NaNs, so those results are compared by bits, not with ==.
template <class C>
using Part = decltype(C::re);

template <class C>
C conjRef(C x) {
  using R = Part<C>;
  if constexpr (std::is_integral_v<R>) {
    // The operand is promoted to int, so the negation itself cannot overflow, but 32768 does not
    // fit 16 bits; without this case the cast would not give the saturated 32767.
    x.im = x.im == INT16_MIN ? INT16_MAX : static_cast<R>(-x.im);
  } else {
    using U = std::conditional_t<sizeof(R) == 4, uint32_t, uint64_t>;
    U u;
    std::memcpy(&u, &x.im, sizeof u);
    // Flipping the top bit on an integer copy involves no floating arithmetic that could alter a
    // NaN. The one has type U because the shift reaches 63 for doubles. Example: 1.0f is
    // 0x3F800000 and becomes 0xBF800000.
    u ^= U(1) << (8 * sizeof(U) - 1);
    std::memcpy(&x.im, &u, sizeof u);
  }
  return x;
}

// Random bit patterns in floating parts; 16sc parts over the whole range with extremes mixed in.
template <class C>
auto partsFill() {
  // The result is a callable taking pointer, element count and seed, hence the double call
  // partsFill<C>()(...). The floating branch views the elements as a flat run of parts, so its
  // count is 2 * n.
  return [](C* p, size_t n, uint64_t seed) {
    if constexpr (std::is_integral_v<Part<C>>)
      fillRandom(p, n, seed, 0.2);
    else
      bitsFill<Part<C>>()(reinterpret_cast<Part<C>*>(p), 2 * n, seed);
  };
}

// Filled by position in the brace lists below. The members conj and flip have the same type, so
// swapping them would still compile and fail only when the tests run.
template <class C>
struct ConjFns {
  StatusCode (*conj)(const C*, C*, int32_t);
  StatusCode (*conjI)(C*, int32_t);
  StatusCode (*flip)(const C*, C*, int32_t);
};

template <class C>
void checkConj(const ConjFns<C>& f) {
  auto ref = [](const C* s, C* w, int n) { for (int i = 0; i < n; ++i) w[i] = conjRef(s[i]); };
  sweepRow<C, 1, C, 1>(partsFill<C>(), f.conj, ref);
  sweepInPlace<C>(partsFill<C>(), f.conjI, ref);
  // The reference reads from the far end: for n = 3 the output is conj(s[2]), conj(s[1]),
  // conj(s[0]).
  sweepRow<C, 1, C, 1>(partsFill<C>(), f.flip,
      [](const C* s, C* w, int n) { for (int i = 0; i < n; ++i) w[i] = conjRef(s[n - 1 - i]); });
}

TEST(Conjugate, EveryLengthAndOffset) {
  checkConj<Wyq16sc>({wyqsConj_16sc, wyqsConj_16sc_I, wyqsConjFlip_16sc});
  checkConj<Wyq32fc>({wyqsConj_32fc, wyqsConj_32fc_I, wyqsConjFlip_32fc});
  checkConj<Wyq64fc>({wyqsConj_64fc, wyqsConj_64fc_I, wyqsConjFlip_64fc});
}

TEST(Conjugate, EdgeValues) {
  // The first element saturates in its imaginary part, while the third has -32768 as its real
  // part, which must pass through unchanged.
  const Wyq16sc s[] = {{5, -32768}, {0, 0}, {-32768, 32767}, {32767, 1}, {-1, -32767}};
  const Wyq16sc want[] = {{5, 32767}, {0, 0}, {-32768, -32767}, {32767, -1}, {-1, 32767}};
  Wyq16sc d[5];
  ASSERT_EQ(wyqsConj_16sc(s, d, 5), StatusOk);
  EXPECT_TRUE(equalValues(d, want, 5));
  const Wyq32fc z = {1.0f, +0.0f};
  Wyq32fc zd;
  ASSERT_EQ(wyqsConj_32fc(&z, &zd, 1), StatusOk);
  // The sign has to be read from the bits, since -0.0f == +0.0f holds and a float comparison would
  // accept an unflipped zero.
  uint32_t bits;
  std::memcpy(&bits, &zd.im, 4);
  EXPECT_EQ(bits, 0x80000000u);
  EXPECT_EQ(zd.re, 1.0f);
}

// The full spectrum F of length n from the half spectrum x[0 … n/2]: F[m] = x[m] up to n/2, then
// conj(x[n - m]).
template <class C>
std::vector<C> fullSpectrum(const std::vector<C>& x, int n) {
  std::vector<C> f(n);
  // For n = 5 this gives x0, x1, x2, conj(x2), conj(x1); for n = 4 it gives x0, x1, x2, conj(x1).
  // The imaginary parts of x[0] and of the middle element are copied as they are, even when
  // non-zero.
  for (int m = 0; m < n; ++m) f[m] = m <= n / 2 ? x[m] : conjRef(x[n - m]);
  return f;
}

enum class Layout { Ccs, Pack, Perm };

// The packed parts of x in a layout (Pack and Perm carry no imaginary part of x[0] and, for even n, of
// x[n/2]).
template <class C>
std::vector<Part<C>> packed(const std::vector<C>& x, int n, Layout l) {
  std::vector<Part<C>> p;
  p.push_back(x[0].re);
  // Perm places the middle real part second, Pack places it last. For n = 4, Perm is re0, re2,
  // re1, im1 and Pack is re0, re1, im1, re2. For odd n there is no such part and the two layouts
  // coincide.
  if (l == Layout::Perm && n % 2 == 0) p.push_back(x[n / 2].re);
  // The bound (n - 1) / 2 stops before the middle element of an even n, so both packed layouts
  // hold exactly n parts.
  for (int m = 1; m <= (n - 1) / 2; ++m) p.push_back(x[m].re), p.push_back(x[m].im);
  if (l == Layout::Pack && n % 2 == 0) p.push_back(x[n / 2].re);
  return p;
}

// The in-place Pack and Perm forms take a C pointer although their input is a run of parts,
// because the same buffer must have room for n complex results.
template <class C>
struct ExpandFns {
  StatusCode (*ccs)(const C*, C*, int32_t);
  StatusCode (*ccsI)(C*, int32_t);
  StatusCode (*pack)(const Part<C>*, C*, int32_t);
  StatusCode (*packI)(C*, int32_t);
  StatusCode (*perm)(const Part<C>*, C*, int32_t);
  StatusCode (*permI)(C*, int32_t);
};

template <class C>
void checkExpand(const ExpandFns<C>& f) {
  using R = Part<C>;
  std::vector<int> ns;
  for (int n = 1; n <= kTailMax; ++n) ns.push_back(n);
  for (int n : {1030, 1031, 65536 + 61}) ns.push_back(n);
  for (int n : ns)
    for (int off : {0, 4, 8, 13, 32 + 8}) {
      std::vector<C> x(n / 2 + 1);
      // Offsets stay below 64, so each pair of length and offset gets its own repeatable seed.
      partsFill<C>()(x.data(), x.size(), static_cast<uint64_t>(n) * 64 + off);
      const std::vector<C> want = fullSpectrum(x, n);
      std::vector<C> wantPacked = want;
      // Packed input cannot carry these imaginary parts, so the kernels must produce them as +0.0;
      // the bit comparison would reject -0.0.
      wantPacked[0].im = R(0);
      if (n % 2 == 0) wantPacked[n / 2].im = R(0);
      for (Layout l : {Layout::Ccs, Layout::Pack, Layout::Perm}) {
        SCOPED_TRACE(::testing::Message() << "n " << n << " offset " << off << " layout " << static_cast<int>(l));
        const std::vector<C>& w = l == Layout::Ccs ? want : wantPacked;
        const std::vector<R> in = packed(x, n, l);
        // Out of place, the source against a guard page past its end.
        SentinelBuffer<C> dst(n, off);
        StatusCode st;
        if (l == Layout::Ccs) {
          GuardedBuffer<C> src(x.size(), Guard::After);
          std::memcpy(static_cast<void*>(src.data()), x.data(), x.size() * sizeof(C));
          st = f.ccs(src.data(), dst.data(), n);
        } else {
          GuardedBuffer<R> src(in.size(), Guard::After);
          std::memcpy(src.data(), in.data(), in.size() * sizeof(R));
          st = (l == Layout::Pack ? f.pack : f.perm)(src.data(), dst.data(), n);
        }
        // A failed ASSERT returns from checkExpand, ending the sweep for this element type; the
        // calling test still goes on to its next one.
        ASSERT_EQ(st, StatusOk);
        ASSERT_TRUE(equalBits(dst.data(), w.data(), n));
        ASSERT_TRUE(dst.intact());
        // In place, and the out-of-place Pack and Perm forms given src == dst.
        for (int form = 0; form < (l == Layout::Ccs ? 1 : 2); ++form) {
          SentinelBuffer<C> buf(n, off);
          if (l == Layout::Ccs) {
            std::memcpy(static_cast<void*>(buf.data()), x.data(), x.size() * sizeof(C));
            st = f.ccsI(buf.data(), n);
          } else {
            // Input fills the first half of the buffer that the output will cover. With Pack and n
            // = 4, writing element 1 overwrites parts 2 and 3, which are im1 and re2, so a kernel
            // must not store over parts it still needs.
            std::memcpy(static_cast<void*>(buf.data()), in.data(), in.size() * sizeof(R));
            R* asR = reinterpret_cast<R*>(buf.data());
            if (form == 0)
              st = (l == Layout::Pack ? f.packI : f.permI)(buf.data(), n);
            else
              st = (l == Layout::Pack ? f.pack : f.perm)(asR, buf.data(), n);
          }
          ASSERT_EQ(st, StatusOk);
          ASSERT_TRUE(equalBits(buf.data(), w.data(), n)) << "in place, form " << form;
          ASSERT_TRUE(buf.intact());
        }
      }
    }
}

TEST(ConjugateSymmetric, EveryLengthLayoutAndForm) {
  // The order must follow ExpandFns: the Pack and Perm entries have matching types, so the
  // compiler would not notice an exchange.
  checkExpand<Wyq32fc>({wyqsConjCcs_32fc, wyqsConjCcs_32fc_I, wyqsConjPack_32fc, wyqsConjPack_32fc_I,
                        wyqsConjPerm_32fc, wyqsConjPerm_32fc_I});
  checkExpand<Wyq64fc>({wyqsConjCcs_64fc, wyqsConjCcs_64fc_I, wyqsConjPack_64fc, wyqsConjPack_64fc_I,
                        wyqsConjPerm_64fc, wyqsConjPerm_64fc_I});
}

// Worked layouts: Perm of length 4 and Pack of length 5.
TEST(ConjugateSymmetric, WorkedLayouts) {
  // Here x0 = 1, the middle element is 2 and x1 = (3, 4), whose conjugate fills the last place.
  const float perm[4] = {1, 2, 3, 4};
  Wyq32fc d[5];
  ASSERT_EQ(wyqsConjPerm_32fc(perm, d, 4), StatusOk);
  const Wyq32fc wantPerm[4] = {{1, 0}, {3, 4}, {2, 0}, {3, -4}};
  EXPECT_TRUE(equalBits(d, wantPerm, 4));
  const float pack[5] = {1, 2, 3, 4, 5};
  ASSERT_EQ(wyqsConjPack_32fc(pack, d, 5), StatusOk);
  const Wyq32fc wantPack[5] = {{1, 0}, {2, 3}, {4, 5}, {4, -5}, {2, -3}};
  EXPECT_TRUE(equalBits(d, wantPack, 5));
  // With n = 2 both parts are real, so no conjugate pair occurs at all.
  const float two[2] = {7, 8};
  ASSERT_EQ(wyqsConjPack_32fc(two, d, 2), StatusOk);
  const Wyq32fc wantTwo[2] = {{7, 0}, {8, 0}};
  EXPECT_TRUE(equalBits(d, wantTwo, 2));
}

TEST(Conjugate, StatusCodesInCheckOrder) {
  Wyq32fc a[2] = {}, b[2] = {};
  float r[4] = {};
  // The loop needs one common function type, which is why the out-of-place Pack and Perm forms,
  // with their float source, have a loop of their own below.
  for (auto fn : {wyqsConj_32fc, wyqsConjFlip_32fc, wyqsConjCcs_32fc}) {
    // Both arguments are bad here, so the expected code shows that the pointer check precedes the
    // size check.
    EXPECT_EQ(fn(nullptr, b, 0), ErrNullPointer);
    EXPECT_EQ(fn(a, nullptr, 0), ErrNullPointer);
    EXPECT_EQ(fn(a, b, 0), ErrSize);
    EXPECT_EQ(fn(a, b, -1), ErrSize);
  }
  for (auto fn : {wyqsConj_32fc_I, wyqsConjCcs_32fc_I, wyqsConjPack_32fc_I, wyqsConjPerm_32fc_I}) {
    EXPECT_EQ(fn(nullptr, 0), ErrNullPointer);
    EXPECT_EQ(fn(a, 0), ErrSize);
  }
  for (auto fn : {wyqsConjPack_32fc, wyqsConjPerm_32fc}) {
    EXPECT_EQ(fn(nullptr, nullptr, 1), ErrNullPointer);  // src == dst: the in-place form's status
    EXPECT_EQ(fn(reinterpret_cast<float*>(a), a, 0), ErrSize);
    EXPECT_EQ(fn(nullptr, b, 0), ErrNullPointer);
    EXPECT_EQ(fn(r, nullptr, 0), ErrNullPointer);
    EXPECT_EQ(fn(r, b, 0), ErrSize);
  }
  EXPECT_EQ(wyqsConj_16sc_I(nullptr, 3), ErrNullPointer);
  EXPECT_EQ(wyqsConjFlip_64fc(nullptr, nullptr, -3), ErrNullPointer);
}

TEST(Conjugate, BuildsAgree) {
  const int n = 1027;
  const auto c16 = randomVector<Wyq16sc>(n, 1, 0.2);
  std::vector<Wyq32fc> c32(n);
  std::vector<Wyq64fc> c64(n);
  partsFill<Wyq32fc>()(c32.data(), n, 2);
  partsFill<Wyq64fc>()(c64.data(), n, 3);
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsConj_16sc", n,
      [&](decltype(&wyqsConj_16sc) fn, Wyq16sc* o) { return fn(c16.data(), o, n); }));
  // Writing from o + 1 shifts the destination by one element; the length drops to n - 1 to stay
  // inside the n elements, and o[0] is not written by the call.
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsConjFlip_16sc", n,
      [&](decltype(&wyqsConjFlip_16sc) fn, Wyq16sc* o) { return fn(c16.data(), o + 1, n - 1); }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsConj_64fc_I", n, [&](decltype(&wyqsConj_64fc_I) fn, Wyq64fc* o) {
    // An in-place kernel reads what it overwrites, so the input is copied into the output buffer
    // before each run.
    std::memcpy(static_cast<void*>(o), c64.data(), n * sizeof(Wyq64fc));
    return fn(o, n);
  }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsConjFlip_32fc", n,
      [&](decltype(&wyqsConjFlip_32fc) fn, Wyq32fc* o) { return fn(c32.data(), o, n); }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsConjCcs_64fc", n,
      [&](decltype(&wyqsConjCcs_64fc) fn, Wyq64fc* o) { return fn(c64.data(), o, n); }));
  // The odd n = 1027 means 1027 floats are read, starting at the real part of the first element.
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsConjPack_32fc", n, [&](decltype(&wyqsConjPack_32fc) fn, Wyq32fc* o) {
    return fn(&c32[0].re, o, n);
  }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsConjPerm_64fc_I", n, [&](decltype(&wyqsConjPerm_64fc_I) fn, Wyq64fc* o) {
    // The size is that of one part, not of a complex element, as Perm input is a run of parts. The
    // call then uses n - 1 = 1026, an even length, so the middle real part is present.
    std::memcpy(static_cast<void*>(o), c64.data(), n * sizeof(Wyq64f));
    return fn(o, n - 1);
  }));
}

}  // namespace
