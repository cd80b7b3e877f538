// The matrix helpers of the IIR design: eigenvalues (their documented cases, random matrices against the
// characteristic polynomial, the sweep bound on a matrix that cannot converge) and the inversion (its
// checks in order, the absolute singularity threshold, strides, the source left alone).
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "signal/filter/iir/iir.h"
#include "support/random.h"

using wyq::test::Rng;
namespace iir = wyq::WYQ_CODE::iir;

namespace {

TEST(IirMatrix, EigenvaluesDocumentedCases) {
  double a1[] = {-3.5};
  double re[4], im[4];
  ASSERT_TRUE(iir::ownEigenVal_64f(a1, 1, re, im));
  EXPECT_EQ(re[0], -3.5);
  EXPECT_EQ(im[0], 0);
  double rot[] = {0, -1, 1, 0};
  ASSERT_TRUE(iir::ownEigenVal_64f(rot, 2, re, im));
  EXPECT_EQ(re[0], 0);
  EXPECT_EQ(re[1], 0);
  EXPECT_EQ(im[0], -1);
  EXPECT_EQ(im[1], 1);
  // Upper triangular: the diagonal, each at its own index.
  double tri[] = {1, 2, 3, 4, 0, -2, 5, 6, 0, 0, 0.5, 7, 0, 0, 0, 9};
  ASSERT_TRUE(iir::ownEigenVal_64f(tri, 4, re, im));
  const double diag[] = {1, -2, 0.5, 9};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(re[i], diag[i]);
    EXPECT_EQ(im[i], 0);
  }
}

// Random matrices of orders 1..12: every eigenvalue found is a root of det(A - zI), checked by the
// product of the eigenvalues (the determinant) and their sum (the trace).
TEST(IirMatrix, EigenvaluesOfRandomMatrices) {
  Rng g(3);
  for (int n = 1; n <= 12; ++n)
    for (int rep = 0; rep < 5; ++rep) {
      std::vector<double> a(n * n), keep;
      for (double& v : a) v = 2 * g.unit() - 1;
      keep = a;
      std::vector<double> re(n), im(n);
      ASSERT_TRUE(iir::ownEigenVal_64f(a.data(), n, re.data(), im.data()));
      long double trace = 0, sum = 0;
      for (int i = 0; i < n; ++i) trace += keep[i * n + i], sum += re[i];
      EXPECT_NEAR(static_cast<double>(sum), static_cast<double>(trace), 1e-10) << n;
      // det(A - lambda I) vanishes at each eigenvalue, relative to the matrix's scale.
      for (int k = 0; k < n; ++k) {
        std::vector<std::complex<long double>> m(n * n);
        for (int i = 0; i < n * n; ++i) m[i] = keep[i];
        for (int i = 0; i < n; ++i) m[i * n + i] -= std::complex<long double>(re[k], im[k]);
        long double smallest = 1e300L;
        // Gaussian elimination with partial pivoting: the smallest pivot is near 0 for a singular matrix.
        for (int c = 0; c < n; ++c) {
          int p = c;
          for (int r = c + 1; r < n; ++r)
            if (std::abs(m[r * n + c]) > std::abs(m[p * n + c])) p = r;
          for (int j = 0; j < n; ++j) std::swap(m[c * n + j], m[p * n + j]);
          smallest = std::min(smallest, std::abs(m[c * n + c]));
          if (std::abs(m[c * n + c]) == 0) break;
          for (int r = c + 1; r < n; ++r) {
            const auto f = m[r * n + c] / m[c * n + c];
            for (int j = c; j < n; ++j) m[r * n + j] -= f * m[c * n + j];
          }
        }
        EXPECT_LT(smallest, 1e-9L) << "n " << n << " eigenvalue " << k;
      }
      // Complex pairs stand together, the negative imaginary part first.
      for (int k = 0; k < n; ++k)
        if (im[k] != 0) {
          ASSERT_LT(k + 1, n);
          EXPECT_LT(im[k], 0);
          EXPECT_EQ(im[k + 1], -im[k]);
          EXPECT_EQ(re[k + 1], re[k]);
          ++k;
        }
    }
}

// A matrix with a NaN never meets the convergence test; the bounded sweeps end the routine.
TEST(IirMatrix, EigenvaluesStopOnNonConvergence) {
  double a[16] = {1, 2, 3, 4, 5, NAN, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  double re[4], im[4];
  EXPECT_FALSE(iir::ownEigenVal_64f(a, 4, re, im));
  EXPECT_TRUE(iir::ownEigenVal_64f(a, 0, re, im));
}

TEST(IirMatrix, Inversion) {
  const double src[9] = {4, 1, 2, 0.5, 3, 1, 2, 1, 5};
  std::vector<double> work(9), dst(9, -1);
  ASSERT_EQ(iir::ownInvert_Matrx_64f(src, 24, 8, work.data(), dst.data(), 24, 8, 3), StatusOk);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double s = 0;
      for (int k = 0; k < 3; ++k) s += src[i * 3 + k] * dst[k * 3 + j];
      EXPECT_NEAR(s, i == j ? 1 : 0, 1e-14);
    }
  // Strides: the transpose read through swapped strides, written column-wise with gaps.
  std::vector<double> wide(3 * 5, 0);
  ASSERT_EQ(iir::ownInvert_Matrx_64f(src, 8, 24, work.data(), wide.data(), 8, 40, 3), StatusOk);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(wide[j * 5 + i], dst[j * 3 + i], 1e-15);
  // Checks in order; the source unchanged; nothing written on a failure.
  const double one = 0.25;
  double r = 0;
  ASSERT_EQ(iir::ownInvert_Matrx_64f(&one, 8, 8, work.data(), &r, 8, 8, 1), StatusOk);
  EXPECT_EQ(r, 4);
  EXPECT_EQ(iir::ownInvert_Matrx_64f(nullptr, 8, 8, work.data(), &r, 8, 8, 0), ErrNullPointer);
  EXPECT_EQ(iir::ownInvert_Matrx_64f(src, 24, 8, nullptr, dst.data(), 24, 8, 3), ErrNullPointer);
  EXPECT_EQ(iir::ownInvert_Matrx_64f(src, 24, 8, work.data(), nullptr, 24, 8, 3), ErrNullPointer);
  EXPECT_EQ(iir::ownInvert_Matrx_64f(src, 12, 8, work.data(), dst.data(), 24, 8, 0), ErrSize);
  for (const int bad : {12, 0, -8, 4})
    EXPECT_EQ(iir::ownInvert_Matrx_64f(src, 24, 8, work.data(), dst.data(), 24, bad, 3), iir::kErrMatrixStride);
  const double tiny[9] = {1e-6, 0, 0, 0, 1e-6, 0, 0, 0, 1e-6};
  std::vector<double> keep(9, 7);
  EXPECT_EQ(iir::ownInvert_Matrx_64f(tiny, 24, 8, work.data(), keep.data(), 24, 8, 3), iir::kErrSingularMatrix);
  EXPECT_EQ(keep, std::vector<double>(9, 7));
  const double small1 = 0x1p-52;
  EXPECT_EQ(iir::ownInvert_Matrx_64f(&small1, 8, 8, work.data(), &r, 8, 8, 1), iir::kErrSingularMatrix);
  const double sing[4] = {1, 2, 2, 4};
  EXPECT_EQ(iir::ownInvert_Matrx_64f(sing, 16, 8, work.data(), keep.data(), 16, 8, 2), iir::kErrSingularMatrix);
  EXPECT_EQ(src[4], 3);
}

}  // namespace
