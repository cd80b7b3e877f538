// The short DFTs through their sixteen-slot tables: every slot of every table against a long-double DFT,
// the scaled twins against the plain ones, in place and at element alignment with the margins untouched,
// the direction symmetry, the real kinds against the split kind, and the documented values that show the
// stored constants and the order of the sums.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "signal/transform/dft/internal/short_support.h"
#include "support/compare.h"
#include "support/random.h"

using namespace wyq::test;
using namespace wyq::test::shortdft;

namespace {

template <class T>
T eps() {
  return std::numeric_limits<T>::epsilon();
}

// The worst error of the slot's kernel over random and impulse inputs, in units of eps times the input's
// L1 norm (times |s| for the scaled kernels).
template <class T>
double worstError(Kind kind, int n, bool inv, bool scaled) {
  const T s = scaled ? T(0.375) : T(1);
  double worst = 0;
  std::vector<std::vector<T>> inputs;  // 2n values each: re, im interleaved (kind r: n values)
  for (uint64_t seed = 1; seed <= 3; ++seed) {
    std::vector<T> v(2 * n);
    fillUniform(v.data(), v.size(), seed * 977 + n, T(-1), T(1));
    inputs.push_back(v);
  }
  for (int i = 0; i < (kind == kR ? n : 2 * n); ++i) {
    std::vector<T> v(2 * n, T(0));
    v[i] = T(1);
    inputs.push_back(v);
  }
  for (const std::vector<T>& in : inputs) {
    std::vector<LCx> x(n), want;
    std::vector<T> got(2 * n);
    if (kind == kR) {
      if (!inv) {
        for (int j = 0; j < n; ++j) x[j] = in[j];
        const std::vector<LCx> X = refDft(x, false);
        callC<T>(kR, n, false, scaled, s, in.data(), got.data());
        // The Perm output read back as the whole spectrum: each R_k and I_k is compared (twice).
        const std::vector<LCx> gotX = fromPerm(got.data(), n);
        for (int k = 0; k < n; ++k) {
          const long double e = std::abs(gotX[k] - X[k] * static_cast<long double>(s));
          worst = std::max(worst, static_cast<double>(e / (eps<T>() * l1(x) * s)));
        }
        continue;
      }
      x = fromPerm(in.data(), n);
      want = refDft(x, true);
      callC<T>(kR, n, true, scaled, s, in.data(), got.data());
      for (int j = 0; j < n; ++j) {
        const long double e = fabsl(got[j] - want[j].real() * s);
        worst = std::max(worst, static_cast<double>(e / (eps<T>() * l1(x) * s)));
      }
      continue;
    }
    for (int j = 0; j < n; ++j) x[j] = LCx(in[2 * j], in[2 * j + 1]);
    want = refDft(x, inv);
    if (kind == kC) {
      callC<T>(kC, n, inv, scaled, s, in.data(), got.data());
    } else {
      std::vector<T> sr(n), si(n), dr(n), di(n);
      for (int j = 0; j < n; ++j) sr[j] = in[2 * j], si[j] = in[2 * j + 1];
      callCr<T>(n, inv, scaled, s, sr.data(), si.data(), dr.data(), di.data());
      for (int j = 0; j < n; ++j) got[2 * j] = dr[j], got[2 * j + 1] = di[j];
    }
    for (int k = 0; k < n; ++k) {
      const long double e = std::abs(LCx(got[2 * k], got[2 * k + 1]) - want[k] * static_cast<long double>(s));
      worst = std::max(worst, static_cast<double>(e / (eps<T>() * l1(x) * s)));
    }
  }
  return worst;
}

// Every slot of the 24 tables: within 3 eps of the input's L1 norm of the exact transform. A wrong slot,
// sign, index map or constant is off by far more.
template <class T>
void checkAllSlots() {
  for (int n = 1; n <= 16; ++n)
    for (Kind kind : {kC, kCr, kR})
      for (bool inv : {false, true})
        for (bool scaled : {false, true}) {
          const double w = worstError<T>(kind, n, inv, scaled);
          EXPECT_LE(w, 3.0) << "n " << n << " kind " << kindName(kind) << (inv ? " inverse" : " forward")
                            << (scaled ? " scaled" : "");
        }
}
TEST(ShortDftTables, EverySlotMatchesTheExactTransform) {
  checkAllSlots<float>();
  checkAllSlots<double>();
}

// Slots 0 and 1 hold one kernel for both directions.
template <class T>
void checkSharedSlots() {
  const SmallDftTables<T>& t = smallDftTables<T>();
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(t.tbl_cDFTfwd_small[i], t.tbl_cDFTinv_small[i]);
    EXPECT_EQ(t.tbl_cDFTfwd_small_scale[i], t.tbl_cDFTinv_small_scale[i]);
    EXPECT_EQ(t.tbl_crDFTfwd_small[i], t.tbl_crDFTinv_small[i]);
    EXPECT_EQ(t.tbl_crDFTfwd_small_scale[i], t.tbl_crDFTinv_small_scale[i]);
    EXPECT_EQ(t.tbl_rDFTfwd_small[i], t.tbl_rDFTinv_small[i]);
    EXPECT_EQ(t.tbl_rDFTfwd_small_scale[i], t.tbl_rDFTinv_small_scale[i]);
  }
}
TEST(ShortDftTables, LengthsOneAndTwoShareTheirKernel) {
  checkSharedSlots<float>();
  checkSharedSlots<double>();
}

// One call of any kernel on the arrays of a (n complex values, or n real ones for kind r), the results in
// out; src and dst may be the same.
template <class T>
void callAny(Kind kind, int n, bool inv, bool scaled, T s, const T* src, T* dst) {
  if (kind == kCr) callCr<T>(n, inv, scaled, s, src, src + n, dst, dst + n);
  else callC<T>(kind, n, inv, scaled, s, src, dst);
}

// In place gives the bits of out of place; so does every element offset; nothing outside the n values
// (2n for the complex kinds) is written.
template <class T>
void checkPlacement() {
  const T sentinel = T(-1234.5);
  for (int n = 1; n <= 16; ++n)
    for (Kind kind : {kC, kCr, kR})
      for (bool inv : {false, true})
        for (bool scaled : {false, true}) {
          const int len = kind == kR ? n : 2 * n;
          std::vector<T> in(len), ref(len);
          fillUniform(in.data(), len, 55 + n, T(-2), T(2));
          callAny<T>(kind, n, inv, scaled, T(0.625), in.data(), ref.data());
          for (int off = 0; off < 4; ++off) {
            // Out of place at offset off (the source one element further on), with margins.
            std::vector<T> src(len + 8, T(7)), dst(len + 8, sentinel);
            std::memcpy(src.data() + off + 1, in.data(), len * sizeof(T));
            callAny<T>(kind, n, inv, scaled, T(0.625), src.data() + off + 1, dst.data() + off);
            EXPECT_TRUE(equalValues(dst.data() + off, ref.data(), len))
                << "n " << n << " kind " << kindName(kind) << " inv " << inv << " scaled " << scaled
                << " off " << off;
            for (int i = 0; i < len + 8; ++i) {
              if (i < off || i >= off + len) {
                EXPECT_EQ(dst[i], sentinel) << "written outside at " << i;
              }
            }
            // In place.
            std::vector<T> buf(len + 8, sentinel);
            std::memcpy(buf.data() + off, in.data(), len * sizeof(T));
            callAny<T>(kind, n, inv, scaled, T(0.625), buf.data() + off, buf.data() + off);
            EXPECT_TRUE(equalValues(buf.data() + off, ref.data(), len))
                << "in place: n " << n << " kind " << kindName(kind) << " inv " << inv << " off " << off;
          }
        }
}
TEST(ShortDftKernels, InPlaceAndAtEveryElementOffset) {
  checkPlacement<float>();
  checkPlacement<double>();
}

// Kind c: the scaled result is the rounded product of the unscaled one and s (the float kernels of 6, 10
// and 14 scale their group results before the last butterflies: only close). Kinds cr and r with s = 1
// give the unscaled bits, except 10, 14 and 15, whose scaled twins add u0 last in some groups.
template <class T>
void checkScaledTwins() {
  for (int n : ownLengths())
    for (Kind kind : {kC, kCr, kR})
      for (bool inv : {false, true}) {
        const int len = kind == kR ? n : 2 * n;
        std::vector<T> in(len), plain(len), scaled(len), one(len);
        fillUniform(in.data(), len, 91 + n, T(-1), T(1));
        callAny<T>(kind, n, inv, false, T(1), in.data(), plain.data());
        callAny<T>(kind, n, inv, true, T(1), in.data(), one.data());
        const std::string what =
            "n " + std::to_string(n) + " kind " + kindName(kind) + (inv ? " inverse" : " forward");
        if (kind == kC || (n != 10 && n != 14 && n != 15))
          EXPECT_TRUE(equalValues(one.data(), plain.data(), len)) << what;
        else EXPECT_TRUE(withinUlps(one.data(), plain.data(), len, 64)) << what;
        if (kind != kC) continue;
        const T s = T(0.3);
        callAny<T>(kind, n, inv, true, s, in.data(), scaled.data());
        std::vector<T> want(len);
        for (int i = 0; i < len; ++i) want[i] = plain[i] * s;
        if (sizeof(T) == 8 || (n != 6 && n != 10 && n != 14))
          EXPECT_TRUE(equalValues(scaled.data(), want.data(), len)) << what;
        else EXPECT_TRUE(withinUlps(scaled.data(), want.data(), len, 4)) << what;
      }
}
TEST(ShortDftKernels, ScaledTwinsFollowTheirKindsRule) {
  checkScaledTwins<float>();
  checkScaledTwins<double>();
}

// Kinds c and cr: inverse(x) = conj(forward(conj x)), scaled or not.
template <class T>
void checkSymmetry() {
  for (int n : ownLengths())
    for (Kind kind : {kC, kCr})
      for (bool scaled : {false, true}) {
        std::vector<T> x(2 * n), xc(2 * n), inv(2 * n), fwd(2 * n);
        fillUniform(x.data(), x.size(), 300 + n, T(-1), T(1));
        if (kind == kCr) {
          for (int i = 0; i < n; ++i) xc[i] = x[i], xc[n + i] = -x[n + i];
        } else {
          for (int i = 0; i < n; ++i) xc[2 * i] = x[2 * i], xc[2 * i + 1] = -x[2 * i + 1];
        }
        callAny<T>(kind, n, true, scaled, T(0.7), x.data(), inv.data());
        callAny<T>(kind, n, false, scaled, T(0.7), xc.data(), fwd.data());
        for (int i = 0; i < n; ++i) {
          if (kind == kCr) fwd[n + i] = -fwd[n + i];
          else fwd[2 * i + 1] = -fwd[2 * i + 1];
        }
        EXPECT_TRUE(sameValues(inv.data(), fwd.data(), 2 * n)) << "n " << n << " kind " << kindName(kind);
      }
}
TEST(ShortDftKernels, InverseIsTheConjugatedForward) {
  checkSymmetry<float>();
  checkSymmetry<double>();
}

// The real forward gives the split forward's values for a zero imaginary array (length 9: all but X[2],
// which it takes from X[7]); the real inverse the real parts of the split inverse of the Hermitian
// spectrum (not 9, which folds a column by doubling, nor 15, which runs its own rows). Interleaved and split
// unscaled agree where their orders do (3, 6, 9, 12).
template <class T>
void checkKindsAgree() {
  for (int n : ownLengths())
    for (bool scaled : {false, true}) {
      const T s = scaled ? T(0.8) : T(1);
      std::vector<T> x(n), zero(n, T(0)), perm(n), re(n), im(n);
      fillUniform(x.data(), n, 400 + n, T(-1), T(1));
      callC<T>(kR, n, false, scaled, s, x.data(), perm.data());
      callCr<T>(n, false, scaled, s, x.data(), zero.data(), re.data(), im.data());
      const std::vector<T> want = [&] {
        std::vector<LCx> X(n);
        for (int k = 0; k < n; ++k) X[k] = LCx(re[k], im[k]);
        return toPerm<T>(X);
      }();
      if (n == 9) perm[3] = want[3], perm[4] = want[4];
      EXPECT_TRUE(sameValues(perm.data(), want.data(), n)) << "forward n " << n << " scaled " << scaled;

      if (n == 9 || n == 15) continue;
      std::vector<T> p(n), y(n), hr(n), hi(n), yr(n), yi(n);
      fillUniform(p.data(), n, 500 + n, T(-1), T(1));
      callC<T>(kR, n, true, scaled, s, p.data(), y.data());
      const std::vector<LCx> H = fromPerm(p.data(), n);
      for (int k = 0; k < n; ++k) hr[k] = static_cast<T>(H[k].real()), hi[k] = static_cast<T>(H[k].imag());
      callCr<T>(n, true, scaled, s, hr.data(), hi.data(), yr.data(), yi.data());
      EXPECT_TRUE(sameValues(y.data(), yr.data(), n)) << "inverse n " << n << " scaled " << scaled;
    }
  for (int n : {3, 6, 9, 12})
    for (bool inv : {false, true}) {
      std::vector<T> x(2 * n), c(2 * n), sr(n), si(n), dr(n), di(n);
      fillUniform(x.data(), x.size(), 600 + n, T(-1), T(1));
      for (int i = 0; i < n; ++i) sr[i] = x[2 * i], si[i] = x[2 * i + 1];
      callC<T>(kC, n, inv, false, T(1), x.data(), c.data());
      callCr<T>(n, inv, false, T(1), sr.data(), si.data(), dr.data(), di.data());
      for (int i = 0; i < n; ++i)
        EXPECT_TRUE(c[2 * i] == dr[i] && c[2 * i + 1] == di[i]) << "n " << n << " at " << i;
    }
}
TEST(ShortDftKernels, RealAndSplitKindsAgree) {
  checkKindsAgree<float>();
  checkKindsAgree<double>();
}

// ---- documented values ----------------------------------------------------------------------------------

// All-ones input, forward and inverse: X[0] = N, zero imaginary parts, X[N-k] = X[k], and residues in the
// real parts (k = 1 .. N/2) that the stored constants and the order of the sums give. Kind r: the forward
// R_k of the same data.
struct Residues {
  int n;
  bool dbl;
  const char* kinds;  // which of c, s (split), r the row holds for
  std::vector<double> re;
};
double p2(int e) { return std::ldexp(1.0, e); }

const std::vector<Residues>& residues() {
  static const std::vector<Residues> v = {
      {5, true, "csr", {p2(-52), p2(-52)}},
      {7, true, "csr", {p2(-51), p2(-51), p2(-51)}},
      {7, false, "c", {0, p2(-23), 0}},
      {7, false, "sr", {p2(-23), 0, p2(-25)}},
      {10, true, "csr", {0, p2(-51), 0, p2(-51), 0}},
      {11, true, "csr", {p2(-52), p2(-51), 3 * p2(-52), p2(-51), 5 * p2(-53)}},
      {11, false, "c", {p2(-23), 0, 0, 0, 0}},
      {11, false, "sr", {p2(-23), 0, 0, -p2(-24), -p2(-25)}},
      {13, true, "c", {3 * p2(-52), p2(-52), p2(-51), p2(-51), p2(-51), 3 * p2(-53)}},
      {13, true, "sr", {-p2(-52), p2(-51), p2(-51), p2(-51), p2(-51), 13 * p2(-55)}},
      {13, false, "c", {0, -p2(-23), -p2(-23), -p2(-23), 0, -p2(-23)}},
      {13, false, "sr", {-p2(-21), -3 * p2(-23), -p2(-23), -p2(-23), -p2(-23), -9 * p2(-26)}},
      {14, true, "csr", {0, p2(-50), 0, p2(-50), 0, p2(-50), 0}},
      {14, false, "c", {0, p2(-22), 0, 0, 0, 0, 0}},
      {14, false, "sr", {0, 0, 0, p2(-24), 0, p2(-22), 0}},
      {15, true, "csr", {0, 0, 3 * p2(-52), 0, 0, 3 * p2(-52), 0}},
  };
  return v;
}

template <class T>
void checkResidues() {
  const bool dbl = sizeof(T) == 8;
  for (int n : ownLengths())
    for (char kind : {'c', 's', 'r'}) {
      std::vector<double> half(n / 2, 0.0);  // no row: every residue zero
      for (const Residues& r : residues())
        if (r.n == n && r.dbl == dbl && std::strchr(r.kinds, kind)) half = r.re;
      std::vector<T> want(2 * n, T(0));
      want[0] = T(n);
      for (int k = 1; k <= n / 2; ++k) want[2 * k] = want[2 * (n - k)] = static_cast<T>(half[k - 1]);
      const std::string what = std::string("n ") + std::to_string(n) + " kind " + kind;
      if (kind == 'r') {
        std::vector<T> x(n, T(1)), perm(n), X(2 * n);
        callC<T>(kR, n, false, false, T(1), x.data(), perm.data());
        std::vector<LCx> full = fromPerm(perm.data(), n);
        for (int k = 0; k < n; ++k)
          X[2 * k] = static_cast<T>(full[k].real()), X[2 * k + 1] = static_cast<T>(full[k].imag());
        EXPECT_TRUE(sameValues(X.data(), want.data(), 2 * n)) << what;
        continue;
      }
      for (bool inv : {false, true}) {
        std::vector<T> X(2 * n);
        if (kind == 'c') {
          std::vector<T> x(2 * n, T(0));
          for (int i = 0; i < n; ++i) x[2 * i] = T(1);
          callC<T>(kC, n, inv, false, T(1), x.data(), X.data());
        } else {
          std::vector<T> re(n, T(1)), im(n, T(0)), dr(n), di(n);
          callCr<T>(n, inv, false, T(1), re.data(), im.data(), dr.data(), di.data());
          for (int k = 0; k < n; ++k) X[2 * k] = dr[k], X[2 * k + 1] = di[k];
        }
        EXPECT_TRUE(sameValues(X.data(), want.data(), 2 * n)) << what << (inv ? " inverse" : " forward");
      }
    }
  // Length 14: the scaled split kernel takes u0 last in group O, which shows with s = 1.
  if (!dbl) {
    std::vector<float> re(14, 1.0f), im(14, 0.0f), dr(14), di(14);
    callCr<float>(14, false, true, 1.0f, re.data(), im.data(), dr.data(), di.data());
    EXPECT_EQ(dr[1], std::ldexp(1.0f, -23));
  }
}
TEST(ShortDftDocumented, AllOnesResiduesShowTheOrderOfTheSums) {
  checkResidues<float>();
  checkResidues<double>();
}

// Double kernels, forward, unit impulse at x[1]: X[k] is exactly a stored constant (kinds c and cr).
struct Impulse {
  int n, k;
  double re, im;
};
TEST(ShortDftDocumented, ImpulseGivesTheStoredDoubleConstants) {
  const std::vector<Impulse> rows = {
      {3, 1, -0.5, -0.8660254037844386},
      {5, 2, -0.8090169943749473, -0.5877852522924732},
      {7, 1, 0.6234898018587336, -0.7818314824680298},
      {7, 2, -0.22252093395631434, -0.9749279121818236},
      {7, 3, -0.900968867902419, -0.43388373911755823},
      {9, 1, 0.766044443118978, -0.6427876096865394},
      {9, 2, 0.17364817766693036, -0.984807753012208},
      {9, 3, -0.5, -0.8660254037844386},
      {10, 1, 0.8090169943749473, -0.5877852522924732},
      {10, 2, 0.30901699437494745, -0.9510565162951535},
      {11, 3, -0.142314838273285, -0.9898214418809328},
      {11, 4, -0.654860733945285, -0.7557495743542583},
      {11, 5, -0.9594929736144974, -0.28173255684142967},
      {12, 2, 0.5, -0.8660254037844386},
      {13, 1, 0.8854560256532099, -0.4647231720437685},
      {13, 2, 0.5680647467311559, -0.8229838658936564},
      {13, 3, 0.120536680255323, -0.992708874098054},
      {13, 4, -0.35460488704253545, -0.9350162426854148},
      {13, 5, -0.7485107481711012, -0.6631226582407952},
      {13, 6, -0.970941817426052, -0.23931566428755768},
      {14, 1, 0.900968867902419, -0.43388373911755823},
      {15, 1, 0.9135454576426009, -0.40673664307580015},
  };
  for (const Impulse& r : rows) {
    const int n = r.n;
    std::vector<double> x(2 * n, 0.0), X(2 * n), re(n, 0.0), im(n, 0.0), dr(n), di(n);
    x[2] = 1.0, re[1] = 1.0;
    callC<double>(kC, n, false, false, 1.0, x.data(), X.data());
    callCr<double>(n, false, false, 1.0, re.data(), im.data(), dr.data(), di.data());
    if (n == 15) {  // X[1] = c_1 - i s_1 of length 5 and the 3-point factor; within rounding only
      EXPECT_NEAR(X[2 * r.k], r.re, 4e-16);
      EXPECT_NEAR(X[2 * r.k + 1], r.im, 4e-16);
      continue;
    }
    EXPECT_EQ(X[2 * r.k], r.re) << "n " << n << " k " << r.k;
    EXPECT_EQ(X[2 * r.k + 1], r.im) << "n " << n << " k " << r.k;
    EXPECT_EQ(dr[r.k], r.re) << "split n " << n << " k " << r.k;
    EXPECT_EQ(di[r.k], r.im) << "split n " << n << " k " << r.k;
    // The inverse gives the conjugates.
    callC<double>(kC, n, true, false, 1.0, x.data(), X.data());
    EXPECT_EQ(X[2 * r.k], r.re);
    EXPECT_EQ(X[2 * r.k + 1], -r.im);
  }
  // Length 15: an impulse at x[3] gives X[1] and X[6] exactly c_1 - i s_1 of length 5.
  std::vector<double> x(30, 0.0), X(30);
  x[6] = 1.0;
  callC<double>(kC, 15, false, false, 1.0, x.data(), X.data());
  for (int k : {1, 6}) {
    EXPECT_EQ(X[2 * k], 0.30901699437494745);
    EXPECT_EQ(X[2 * k + 1], -0.9510565162951535);
  }
}

// The real inverse of one spectrum line: exact doublings of stored constants.
TEST(ShortDftDocumented, RealInverseOfOneLine) {
  struct Row {
    int n, at;  // Perm position set to 1
    std::vector<double> y;
  };
  const double s3 = 1.7320508075688772, c51 = 0.30901699437494745, c52 = -0.8090169943749473;
  const std::vector<Row> rows = {
      {5, 1, {2, 0.6180339887498949, -1.6180339887498947, -1.6180339887498947, 0.6180339887498949}},
      {6, 1, {1, -1, 1, -1, 1, -1}},
      {6, 2, {2, 1, -1, -2, -1, 1}},
      {6, 3, {0, -s3, -s3, 0, s3, s3}},
      {9, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {10, 1, {1, -1, 1, -1, 1, -1, 1, -1, 1, -1}},
      {10, 2, {2, -2 * c52, 2 * c51, -2 * c51, 2 * c52, -2, 2 * c52, -2 * c51, 2 * c51, -2 * c52}},
      {14, 1, {1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1}},
  };
  for (const Row& r : rows) {
    std::vector<double> p(r.n, 0.0), y(r.n);
    p[r.at] = 1.0;
    callC<double>(kR, r.n, true, false, 1.0, p.data(), y.data());
    EXPECT_TRUE(sameValues(y.data(), r.y.data(), r.n)) << "n " << r.n << " at " << r.at;
  }
  // Length 14, R1 = 1: 2 cos(2 pi n/14) = 2, -2 c_3, 2 c_1, -2 c_2, 2 c_2, -2 c_1, 2 c_3, -2 of length 7.
  const double c1 = 0.6234898018587336, c2 = -0.22252093395631434, c3 = -0.900968867902419;
  const std::vector<double> w = {2,  -2 * c3, 2 * c1,  -2 * c2, 2 * c2,  -2 * c1, 2 * c3,
                                 -2, 2 * c3,  -2 * c1, 2 * c2,  -2 * c2, 2 * c1,  -2 * c3};
  std::vector<double> p(14, 0.0), y(14);
  p[2] = 1.0;
  callC<double>(kR, 14, true, false, 1.0, p.data(), y.data());
  EXPECT_TRUE(sameValues(y.data(), w.data(), 14));
}

}  // namespace
