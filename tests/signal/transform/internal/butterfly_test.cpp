// The DFT twiddle butterflies of radix 7, 11 and 13 (interleaved or blocked work data in and out, split
// destinations, real half-spectra; double and float; forward and inverse) against a long-double DFT of
// the twiddled columns, with the twiddle tables built here in the plan's layouts: every form chosen by
// len and count (the final forms included), in place equal to out of place, every alignment
// bit-identical, the unread table slots free (NaN), nothing written outside the destination or for the
// empty calls, every lane width equal to the one-column path, and a digest of every butterfly's output
// that every build must reproduce.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>

#include "signal/transform/dft/butterfly_core.h"
#include "signal/transform/dft/prime_modules.h"
#include "signal/transform/internal/butterfly_reference.h"
#include "support/buffers.h"

using namespace wyq::WYQ_CODE::dft;
using namespace dfttest;
using wyq::test::Guard;
using wyq::test::GuardedArena;
using wyq::test::guardNote;

namespace {

template <class T>
using FactFn = void (*)(const T*, T*, int32_t, int32_t, const T*);
template <class T>
struct Fact {
  const char* name;
  int n;
  bool inv;
  FactFn<T> fn;
};
#define WYQ_ROW(f, n, inv) {#f, n, inv, f}
const Fact<double> kFact64[] = {
    WYQ_ROW(ownscDftFwd_Fact7_64fc, 7, false),  WYQ_ROW(ownscDftFwd_Fact11_64fc, 11, false),
    WYQ_ROW(ownscDftFwd_Fact13_64fc, 13, false), WYQ_ROW(ownscDftInv_Fact7_64fc, 7, true),
    WYQ_ROW(ownscDftInv_Fact11_64fc, 11, true),  WYQ_ROW(ownscDftInv_Fact13_64fc, 13, true)};
const Fact<float> kFact32[] = {
    WYQ_ROW(ownscDftFwd_Fact7_32fc, 7, false),  WYQ_ROW(ownscDftFwd_Fact11_32fc, 11, false),
    WYQ_ROW(ownscDftFwd_Fact13_32fc, 13, false), WYQ_ROW(ownscDftInv_Fact7_32fc, 7, true),
    WYQ_ROW(ownscDftInv_Fact11_32fc, 11, true),  WYQ_ROW(ownscDftInv_Fact13_32fc, 13, true)};

template <class T>
using SplitFn = void (*)(const T*, T*, T*, int32_t, const T*);
template <class T>
struct SplitFact {
  const char* name;
  int n;
  bool inv;
  SplitFn<T> fn;
};
const SplitFact<double> kSplit64[] = {
    WYQ_ROW(ownscrDftFwd_Fact7_64f, 7, false),  WYQ_ROW(ownscrDftFwd_Fact11_64f, 11, false),
    WYQ_ROW(ownscrDftFwd_Fact13_64f, 13, false), WYQ_ROW(ownscrDftInv_Fact7_64f, 7, true),
    WYQ_ROW(ownscrDftInv_Fact11_64f, 11, true),  WYQ_ROW(ownscrDftInv_Fact13_64f, 13, true)};
const SplitFact<float> kSplit32[] = {
    WYQ_ROW(ownscrDftFwd_Fact7_32f, 7, false),  WYQ_ROW(ownscrDftFwd_Fact11_32f, 11, false),
    WYQ_ROW(ownscrDftFwd_Fact13_32f, 13, false), WYQ_ROW(ownscrDftInv_Fact7_32f, 7, true),
    WYQ_ROW(ownscrDftInv_Fact11_32f, 11, true),  WYQ_ROW(ownscrDftInv_Fact13_32f, 13, true)};

template <class T>
using RealFn = void (*)(const T*, T*, int32_t, int32_t, const T*);
template <class T>
struct RealFact {
  const char* name;
  int n;
  bool inv;
  RealFn<T> fn;
};
const RealFact<double> kReal64[] = {
    WYQ_ROW(ownsrDftFwd_Fact7_64f, 7, false),  WYQ_ROW(ownsrDftFwd_Fact11_64f, 11, false),
    WYQ_ROW(ownsrDftFwd_Fact13_64f, 13, false), WYQ_ROW(ownsrDftInv_Fact7_64f, 7, true),
    WYQ_ROW(ownsrDftInv_Fact11_64f, 11, true),  WYQ_ROW(ownsrDftInv_Fact13_64f, 13, true)};
const RealFact<float> kReal32[] = {
    WYQ_ROW(ownsrDftFwd_Fact7_32f, 7, false),  WYQ_ROW(ownsrDftFwd_Fact11_32f, 11, false),
    WYQ_ROW(ownsrDftFwd_Fact13_32f, 13, false), WYQ_ROW(ownsrDftInv_Fact7_32f, 7, true),
    WYQ_ROW(ownsrDftInv_Fact11_32f, 11, true),  WYQ_ROW(ownsrDftInv_Fact13_32f, 13, true)};
#undef WYQ_ROW

// Layout of the work data for a sub-length: double pair-blocked when even, float quad-blocked when a
// multiple of 4, else interleaved.
template <class T>
int layoutOf(int len) {
  if (sizeof(T) == 8) return len % 2 == 0 ? 2 : 1;
  return len % 4 == 0 ? 4 : 1;
}

// The reference output of butterfly j of a group whose elements (natural order) are x: legs 1 .. n-1
// times the stored twiddles (conjugated for the inverse), butterfly 0 of an odd len untwiddled (its table
// slot is NaN), then the n-point DFT.
template <class T>
std::vector<CL> refButterfly(int n, bool inv, int len, const std::vector<CL>& x, int j, LD* mass) {
  std::vector<CL> legs(n);
  *mass = 0;
  for (int k = 0; k < n; ++k) {
    CL v = x[static_cast<size_t>(k) * len + j];
    if (k > 0 && !(j == 0 && (len & 1))) {
      const CL w = storedTwiddle<T>(n, len, j, k);
      v *= inv ? std::conj(w) : w;
    }
    legs[k] = v;
    *mass += std::abs(v);
  }
  return dft(legs, inv ? 1 : -1);
}

// count values of the interleaved butterflies: groups, the final form where it exists, and the empty
// calls (negative; 0 where no final form exists).
template <class T>
bool hasFinal(int len) {
  return sizeof(T) == 8 ? len % 2 == 0 : len % 4 == 0;
}

template <class T>
void checkInterleaved(const Fact<T>* table) {
  for (int r = 0; r < 6; ++r) {
    const Fact<T>& f = table[r];
    for (int len : {1, 2, 3, 4, 5, 6, 8, 12}) {
      const std::vector<T> tw = complexTable<T>(f.n, len);
      // A copy on a 16-byte boundary: the tables are read with aligned loads.
      Guarded<T> gtw(tw.size(), 0);
      gtw.copyFrom(tw.data());
      for (int count : {1, 3, 0, -1}) {
        SCOPED_TRACE(std::string(f.name) + " len " + std::to_string(len) + " count " + std::to_string(count));
        const int groups = count < 1 ? 1 : count;
        const size_t elems = static_cast<size_t>(f.n) * len * groups;
        const int inB = layoutOf<T>(len);
        const bool final = count == 0 && hasFinal<T>(len);
        const int outB = final ? 1 : inB;
        const std::vector<T> raw = uniform<T>(2 * elems, 1000 + 17 * len + count);
        std::vector<CL> nat(elems);
        for (size_t e = 0; e < elems; ++e) nat[e] = CL(raw[2 * e], raw[2 * e + 1]);
        std::vector<T> in(2 * elems);
        for (size_t e = 0; e < elems; ++e) putElem(in.data(), inB, e, nat[e]);
        auto run = [&](size_t srcShift, size_t dstShift, bool inPlace) {
          Guarded<T> s(in.size(), srcShift), d(in.size(), dstShift);
          s.copyFrom(in.data());
          d.fillSentinel();
          if (inPlace) {
            d.copyFrom(in.data());
            f.fn(d.data(), d.data(), len, count, gtw.data());
          } else {
            f.fn(s.data(), d.data(), len, count, gtw.data());
            EXPECT_TRUE(sameBits(s.vec(), in)) << "source written";
            if (count < 0 || (count == 0 && !final)) {
              EXPECT_TRUE(d.untouched()) << "empty call wrote";
            }
          }
          EXPECT_TRUE(d.marginsIntact());
          return d.vec();
        };
        const std::vector<T> out = run(0, 0, false);
        if (count < 0 || (count == 0 && !final)) {
          EXPECT_TRUE(sameBits(run(0, 0, true), in)) << "empty call in place";
          continue;
        }
        for (int g = 0; g < groups; ++g) {
          const std::vector<CL> grp(nat.begin() + static_cast<size_t>(g) * f.n * len,
                                    nat.begin() + static_cast<size_t>(g + 1) * f.n * len);
          for (int j = 0; j < len; ++j) {
            LD mass;
            const std::vector<CL> want = refButterfly<T>(f.n, f.inv, len, grp, j, &mass);
            for (int m = 0; m < f.n; ++m) {
              const size_t e = static_cast<size_t>(g) * f.n * len + static_cast<size_t>(m) * len + j;
              ASSERT_LE(std::abs(getElem(out.data(), outB, e) - want[m]), tolerance<T>(f.n, mass))
                  << "group " << g << " column " << j << " row " << m;
            }
          }
        }
        EXPECT_TRUE(sameBits(run(0, 0, true), out)) << "in place";
        for (size_t sa : {size_t(0), size_t(4), size_t(8)})
          for (size_t da : {size_t(0), size_t(4), size_t(8)}) {
            if ((sa == 0 && da == 0) || (sizeof(T) == 8 && (sa == 4 || da == 4))) continue;
            EXPECT_TRUE(sameBits(run(sa, da, false), out)) << "src +" << sa << " dst +" << da;
            if (sa == da) {
              EXPECT_TRUE(sameBits(run(sa, sa, true), out)) << "in place +" << sa;
            }
          }
        // The final form computes the same numbers as one group, only stored interleaved.
        if (final) {
          Guarded<T> s(in.size(), 0), d(in.size(), 0);
          s.copyFrom(in.data());
          f.fn(s.data(), d.data(), len, 1, gtw.data());
          for (size_t e = 0; e < elems; ++e) {
            const CL a = getElem(d.data(), inB, e), b = getElem(out.data(), 1, e);
            const T ar = static_cast<T>(a.real()), ai = static_cast<T>(a.imag());
            const T br = static_cast<T>(b.real()), bi = static_cast<T>(b.imag());
            ASSERT_TRUE(std::memcmp(&ar, &br, sizeof(T)) == 0 && std::memcmp(&ai, &bi, sizeof(T)) == 0)
                << "element " << e;
          }
        }
      }
    }
  }
}

TEST(DftButterflies, InterleavedDoubleAgainstLongDoubleDft) { checkInterleaved(kFact64); }
TEST(DftButterflies, InterleavedFloatAgainstLongDoubleDft) { checkInterleaved(kFact32); }

template <class T>
void checkSplit(const SplitFact<T>* table) {
  for (int r = 0; r < 6; ++r) {
    const SplitFact<T>& f = table[r];
    for (int len : {0, 1, 2, 3, 4, 5, 6, 8, 12}) {
      SCOPED_TRACE(std::string(f.name) + " len " + std::to_string(len));
      const std::vector<T> tw = complexTable<T>(f.n, std::max(len, 1));
      Guarded<T> gtw(tw.size(), 0);
      gtw.copyFrom(tw.data());
      const size_t elems = static_cast<size_t>(f.n) * len;
      const int inB = layoutOf<T>(len);
      const std::vector<T> raw = uniform<T>(2 * elems + 2, 2000 + len);
      std::vector<CL> nat(elems);
      std::vector<T> in(2 * elems);
      for (size_t e = 0; e < elems; ++e) {
        nat[e] = CL(raw[2 * e], raw[2 * e + 1]);
        putElem(in.data(), inB, e, nat[e]);
      }
      Guarded<T> src(in.size(), 0);
      src.copyFrom(in.data());
      auto run = [&](size_t reShift, size_t imShift, std::vector<T>* im) {
        Guarded<T> dre(elems, reShift), dim(elems, imShift);
        dre.fillSentinel();
        dim.fillSentinel();
        f.fn(src.data(), dre.data(), dim.data(), len, gtw.data());
        EXPECT_TRUE(dre.marginsIntact() && dim.marginsIntact());
        EXPECT_TRUE(sameBits(src.vec(), in)) << "work area written";
        *im = dim.vec();
        return dre.vec();
      };
      std::vector<T> im;
      const std::vector<T> re = run(0, 0, &im);
      for (int j = 0; j < len; ++j) {
        LD mass;
        const std::vector<CL> want = refButterfly<T>(f.n, f.inv, len, nat, j, &mass);
        for (int m = 0; m < f.n; ++m) {
          const size_t e = static_cast<size_t>(m) * len + j;
          ASSERT_LE(std::abs(CL(re[e], im[e]) - want[m]), tolerance<T>(f.n, mass)) << "column " << j << " row " << m;
        }
      }
      for (auto [a, b] : {std::pair<size_t, size_t>{0, 8}, {8, 0}, {8, 8}, {4, 0}, {0, 12}}) {
        if (sizeof(T) == 8 && (a % 8 || b % 8)) continue;
        std::vector<T> im2;
        EXPECT_TRUE(sameBits(run(a, b, &im2), re) && sameBits(im2, im)) << "dst +" << a << ", +" << b;
      }
    }
  }
}

TEST(DftButterflies, SplitDestinationsAgainstLongDoubleDft) {
  checkSplit(kSplit64);
  checkSplit(kSplit32);
}

// Real butterflies. Forward: Y[k] = sum_r e^(-2 pi i r k/(N L)) A_r[k mod L] (A_r[L - c] = conj A_r[c]);
// inverse: B_r[c] = e^(+2 pi i r c/(N L)) sum_q Y[c + q L] e^(+2 pi i q r/N) (Y[N L - k] = conj Y[k]).
CL halfBin(const std::vector<LD>& h, size_t base, int len, int64_t c) {
  c %= len;
  if (c == 0) return h[base];
  if (2 * c < len) return CL(h[base + 2 * c - 1], h[base + 2 * c]);
  const int64_t m = len - c;
  return CL(h[base + 2 * m - 1], -h[base + 2 * m]);
}

template <class T>
void checkReal(const RealFact<T>* table) {
  for (int r = 0; r < 6; ++r) {
    const RealFact<T>& f = table[r];
    for (int len : {1, 3, 5, 7, 9, 11, 17, 25}) {
      const std::vector<T> tw = realTable<T>(f.n, len);
      for (int count : {1, 2, 0}) {
        SCOPED_TRACE(std::string(f.name) + " L " + std::to_string(len) + " count " + std::to_string(count));
        const int total = f.n * len;
        const size_t size = static_cast<size_t>(total) * std::max(count, 1);
        const std::vector<T> in = uniform<T>(size, 3000 + len + count);
        auto run = [&](size_t srcShift, size_t dstShift, size_t twShift) {
          Guarded<T> s(size, srcShift), d(size, dstShift), t(tw.size(), twShift);
          s.copyFrom(in.data());
          t.copyFrom(tw.data());
          d.fillSentinel();
          f.fn(s.data(), d.data(), len, count, len == 1 ? nullptr : t.data());
          EXPECT_TRUE(d.marginsIntact());
          EXPECT_TRUE(sameBits(s.vec(), in)) << "source written";
          if (count == 0) {
            EXPECT_TRUE(d.untouched());
          }
          return d.vec();
        };
        const std::vector<T> out = run(0, 0, 0);
        if (count == 0) continue;
        const std::vector<LD> h(in.begin(), in.end());
        for (int b = 0; b < count; ++b) {
          const size_t blk = static_cast<size_t>(b) * total;
          LD mass = 0;
          for (int i = 0; i < total; ++i) mass += 2 * fabsl(h[blk + i]);
          const LD tol = tolerance<T>(f.n + 2 * len, mass);
          for (int k = 0; k <= (total - 1) / 2; ++k) {
            if (!f.inv) {
              CL y = 0;
              for (int rr = 0; rr < f.n; ++rr)
                y += root(static_cast<int64_t>(rr) * k, total, -1) * halfBin(h, blk + static_cast<size_t>(rr) * len, len, k);
              const CL got = k == 0 ? CL(out[blk]) : CL(out[blk + 2 * k - 1], out[blk + 2 * k]);
              ASSERT_LE(std::abs(got - y), tol) << "block " << b << " bin " << k;
            }
          }
          if (f.inv)
            for (int rr = 0; rr < f.n; ++rr)
              for (int c = 0; c <= (len - 1) / 2; ++c) {
                CL s = 0;
                for (int q = 0; q < f.n; ++q) {
                  const int64_t k = c + static_cast<int64_t>(q) * len;
                  const CL yk = k == 0 ? CL(h[blk])
                                : 2 * k < total ? CL(h[blk + 2 * k - 1], h[blk + 2 * k])
                                                : std::conj(CL(h[blk + 2 * (total - k) - 1], h[blk + 2 * (total - k)]));
                  s += yk * root(static_cast<int64_t>(q) * rr, f.n, 1);
                }
                s *= root(static_cast<int64_t>(rr) * c, total, 1);
                const size_t row = blk + static_cast<size_t>(rr) * len;
                const CL got = c == 0 ? CL(out[row]) : CL(out[row + 2 * c - 1], out[row + 2 * c]);
                ASSERT_LE(std::abs(got - s), tol) << "block " << b << " row " << rr << " bin " << c;
              }
        }
        EXPECT_TRUE(sameBits(run(sizeof(T), 8, 4 * (sizeof(T) == 4)), out));
        EXPECT_TRUE(sameBits(run(8, sizeof(T), 8), out));
      }
    }
  }
}

TEST(DftButterflies, RealHalfSpectraAgainstLongDouble) {
  checkReal(kReal64);
  checkReal(kReal32);
}

// x_1 = 1 in a single untwiddled butterfly: the stored constants exactly, y_1 = (cos, -+sin).
TEST(DftButterflies, ImpulseGivesStoredConstants) {
  const double c7 = 0.6234898018587336, s7 = 0.7818314824680298;
  for (const Fact<double>& f : kFact64) {
    std::vector<double> x(2 * f.n, 0.0), y(2 * f.n, 0.0);
    x[2] = 1;
    f.fn(x.data(), y.data(), 1, 1, nullptr);
    if (f.n == 7) {
      EXPECT_EQ(y[2], c7) << f.name;
      EXPECT_EQ(y[3], f.inv ? s7 : -s7) << f.name;
      EXPECT_EQ(y[13], f.inv ? -s7 : s7) << f.name;
    }
    for (int m = 1; m < f.n; ++m)
      EXPECT_NEAR(y[2 * m], static_cast<double>(root(m, f.n, 1).real()), 1e-15) << f.name;
  }
  for (const Fact<float>& f : kFact32) {
    std::vector<float> x(2 * f.n, 0.0f), y(2 * f.n, 0.0f);
    x[2] = 1;
    f.fn(x.data(), y.data(), 1, 1, nullptr);
    for (int m = 1; m < f.n; ++m) {
      const CL w = root(m, f.n, f.inv ? 1 : -1);
      EXPECT_EQ(y[2 * m], static_cast<float>(w.real())) << f.name << " m " << m;
      EXPECT_EQ(y[2 * m + 1], static_cast<float>(w.imag())) << f.name << " m " << m;
    }
  }
}

// Double, odd len: the columns after column 0 run two at a time, one per lane. Column j of a len-L call
// must equal, bit for bit, both columns of a len-3 call whose columns 1 and 2 hold column j's legs and
// twiddle record (so each lane, beside any neighbour, gives the same bits), interleaved and split.
TEST(DftButterflies, DoubleOddColumnsIndependentOfTheirLane) {
  auto check = [](int n, int len, auto fn, bool split) {
    const size_t elems = static_cast<size_t>(n) * len;
    const std::vector<double> in = uniform<double>(2 * elems, 31 + len), tw = complexTable<double>(n, len);
    Guarded<double> s(2 * elems, 0), d(2 * elems, 0), t(tw.size(), 0);
    s.copyFrom(in.data());
    t.copyFrom(tw.data());
    if constexpr (std::is_same_v<decltype(fn), SplitFn<double>>)
      fn(s.data(), d.data(), d.data() + elems, len, t.data());
    else
      fn(s.data(), d.data(), len, 1, t.data());
    auto outAt = [split](const double* p, size_t e, ptrdiff_t m, ptrdiff_t l, ptrdiff_t j, int part) {
      return split ? p[part * e + m * l + j] : p[2 * (m * l + j) + part];
    };
    for (int j = 1; j < len; ++j) {
      std::vector<double> in3(2 * 3 * n), tw3 = complexTable<double>(n, 3);
      for (int m = 0; m < n; ++m)
        for (int c = 0; c < 3; ++c)
          for (int part = 0; part < 2; ++part)
            in3[2 * (m * 3 + c) + part] = in[2 * (static_cast<size_t>(m) * len + (c ? j : 0)) + part];
      for (int c = 1; c < 3; ++c)
        for (int k = 0; k < 2 * (n - 1); ++k) tw3[2 * (n - 1) * c + k] = tw[2 * (n - 1) * j + k];
      Guarded<double> s3(in3.size(), 0), d3(in3.size(), 0), t3(tw3.size(), 0);
      s3.copyFrom(in3.data());
      t3.copyFrom(tw3.data());
      if constexpr (std::is_same_v<decltype(fn), SplitFn<double>>)
        fn(s3.data(), d3.data(), d3.data() + 3 * n, 3, t3.data());
      else
        fn(s3.data(), d3.data(), 3, 1, t3.data());
      for (int c = 1; c < 3; ++c)
        for (int m = 0; m < n; ++m)
          for (int part = 0; part < 2; ++part) {
            const double a = outAt(d.data(), elems, m, len, j, part), b = outAt(d3.data(), 3 * n, m, 3, c, part);
            ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "n " << n << " len " << len << " column " << j
                                                        << " lane " << c - 1 << " row " << m;
          }
    }
  };
  for (int len = 1; len <= 131; len += 2) {
    if (len > 25 && len % 10 != 1 && len != 131) continue;  // every short len, then a spread up to 131
    for (const auto& f : kFact64) check(f.n, len, f.fn, false);
    for (const auto& f : kSplit64) check(f.n, len, f.fn, true);
  }
}

// The one-column path: column j's legs x (N interleaved values in natural order) times the record rec
// (N - 1 interleaved twiddles; none for an untwiddled column) through the butterflies' scalar body.
template <class T, int N, bool Inv>
void oneColumn(const T* x, const T* rec, T* y) {
  core::Z<T, 1> z[N];
  if (rec) core::butterflyCols<T, N, Inv, 1, 1, true, false>(x, 1, 0, rec, z);
  else core::butterflyCols<T, N, Inv, 1, 1, false, true>(x, 1, 0, nullptr, z);
  for (int m = 0; m < N; ++m) y[2 * m] = z[m].re.v[0], y[2 * m + 1] = z[m].im.v[0];
}
template <class T>
void oneColumn(int n, bool inv, const T* x, const T* rec, T* y) {
  switch (n * 2 + inv) {
    case 14: return oneColumn<T, 7, false>(x, rec, y);
    case 15: return oneColumn<T, 7, true>(x, rec, y);
    case 22: return oneColumn<T, 11, false>(x, rec, y);
    case 23: return oneColumn<T, 11, true>(x, rec, y);
    case 26: return oneColumn<T, 13, false>(x, rec, y);
    default: return oneColumn<T, 13, true>(x, rec, y);
  }
}

// The one-column results of a group in layout inB (len columns of n legs), element m len + j interleaved.
template <class T>
std::vector<T> oneColumnResults(int n, bool inv, int len, const std::vector<T>& in, int inB) {
  std::vector<T> want(2 * static_cast<size_t>(n) * len);
  for (int j = 0; j < len; ++j) {
    std::vector<T> x(2 * n), rec(2 * (n - 1)), y(2 * n);
    for (int m = 0; m < n; ++m) {
      const CL v = getElem(in.data(), inB, static_cast<size_t>(m) * len + j);
      x[2 * m] = static_cast<T>(v.real()), x[2 * m + 1] = static_cast<T>(v.imag());
    }
    for (int m = 1; m < n; ++m) {
      const CL w = storedTwiddle<T>(n, len, j, m);
      rec[2 * (m - 1)] = static_cast<T>(w.real()), rec[2 * (m - 1) + 1] = static_cast<T>(w.imag());
    }
    oneColumn<T>(n, inv, x.data(), j == 0 && (len & 1) ? nullptr : rec.data(), y.data());
    for (int m = 0; m < n; ++m) {
      want[2 * (static_cast<size_t>(m) * len + j)] = y[2 * m];
      want[2 * (static_cast<size_t>(m) * len + j) + 1] = y[2 * m + 1];
    }
  }
  return want;
}

// Every lane width the butterflies take (up to eight float columns a pass, four double, then fewer)
// against the one-column path: for every len 1 .. 25 (each count of columns a pass can leave, in every
// layout) and each form (groups, the final form where one exists, split destinations), every column
// equals bit for bit the column computed alone, interleaved out of place and in place, with the data
// and the table flush against a no-access page after their end and before their start.
template <class T>
void checkLanesAgainstOneColumn(const Fact<T>* table, const SplitFact<T>* splitTable) {
  GuardedArena src, dst, dst2, tws;
  for (int r = 0; r < 6; ++r) {
    const Fact<T>& f = table[r];
    const SplitFact<T>& sf = splitTable[r];
    ASSERT_TRUE(f.n == sf.n && f.inv == sf.inv);
    for (int len = 1; len <= 25; ++len) {
      const std::vector<T> tw = complexTable<T>(f.n, len);
      const int inB = layoutOf<T>(len);
      const size_t elems = static_cast<size_t>(f.n) * len;
      const std::vector<T> in = uniform<T>(2 * elems, 5000 + len);
      const std::vector<T> want = oneColumnResults<T>(f.n, f.inv, len, in, inB);
      for (Guard side : {Guard::After, Guard::Before}) {
        const T* t = tws.place(tw, side);
        const T* s = src.place(in, side);
        for (int count : {1, 0}) {
          if (count == 0 && !hasFinal<T>(len)) continue;
          const int outB = count == 0 ? 1 : inB;
          for (bool inPlace : {false, true}) {
            guardNote("%s len %d count %d%s, against the page %s", f.name, len, count, inPlace ? " in place" : "",
                      side == Guard::After ? "after" : "before");
            T* d = inPlace ? dst.place(in, side) : dst.room<T>(in.size(), side);
            f.fn(inPlace ? d : s, d, len, count, t);
            for (size_t e = 0; e < elems; ++e) {
              const T got[2] = {d[reAt(outB, e)], d[reAt(outB, e) + outB]};
              ASSERT_EQ(std::memcmp(got, &want[2 * e], sizeof got), 0)
                  << f.name << " len " << len << " count " << count << " column " << e % len << " row " << e / len
                  << (inPlace ? " in place" : "");
            }
          }
        }
        guardNote("%s len %d, against the page %s", sf.name, len, side == Guard::After ? "after" : "before");
        T* re = dst.room<T>(elems, side);
        T* im = dst2.room<T>(elems, side);
        sf.fn(s, re, im, len, t);
        for (size_t e = 0; e < elems; ++e) {
          const T got[2] = {re[e], im[e]};
          ASSERT_EQ(std::memcmp(got, &want[2 * e], sizeof got), 0)
              << sf.name << " len " << len << " column " << e % len << " row " << e / len;
        }
      }
    }
  }
}

TEST(DftButterflies, EveryLaneWidthEqualsTheOneColumnPath) {
  checkLanesAgainstOneColumn(kFact64, kSplit64);
  checkLanesAgainstOneColumn(kFact32, kSplit32);
}

// Cross-build check: the digest of every butterfly's output on fixed data is the x86-64 AVX2 build's.
TEST(DftButterflies, SameBitsInEveryBuild) {
  Digest dg;
  auto one = [&](auto zero, auto fn, int n, int len, int count, bool split) {
    using T = decltype(zero);
    const int groups = count < 1 ? 1 : count;
    const size_t elems = static_cast<size_t>(n) * len * groups;
    const std::vector<T> tw = complexTable<T>(n, len);
    Guarded<T> s(2 * elems, 0), d(2 * elems, 0), t(tw.size(), 0);
    const std::vector<T> in = uniform<T>(2 * elems, 77 + len);
    s.copyFrom(in.data());
    t.copyFrom(tw.data());
    d.fillSentinel();
    if constexpr (std::is_same_v<decltype(fn), SplitFn<T>>)
      fn(s.data(), d.data(), d.data() + elems, len, t.data());
    else
      fn(s.data(), d.data(), len, count, t.data());
    (void)split;
    dg.add(d.data(), 2 * elems);
  };
  for (int len : {3, 4, 6, 8}) {
    for (const auto& f : kFact64) one(0.0, f.fn, f.n, len, len % 2 ? 2 : 0, false);
    for (const auto& f : kFact32) one(0.0f, f.fn, f.n, len, len % 4 ? 2 : 0, false);
    for (const auto& f : kSplit64) one(0.0, f.fn, f.n, len, 1, true);
    for (const auto& f : kSplit32) one(0.0f, f.fn, f.n, len, 1, true);
  }
  auto real = [&](auto zero, const auto* table) {
    using T = decltype(zero);
    for (int r = 0; r < 6; ++r)
      for (int len : {5, 11}) {
        const std::vector<T> tw = realTable<T>(table[r].n, len);
        const std::vector<T> in = uniform<T>(2 * table[r].n * len, 99 + len);
        std::vector<T> out(in.size(), T(0));
        table[r].fn(in.data(), out.data(), len, 2, tw.data());
        dg.add(out.data(), out.size());
      }
  };
  real(0.0, kReal64);
  real(0.0f, kReal32);
  EXPECT_EQ(dg.h, 0x6f7a227f144d99d9ull) << std::hex << dg.h;
}

}  // namespace
