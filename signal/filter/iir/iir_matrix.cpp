// The matrix helpers of the IIR design: all eigenvalues of a real square matrix (Hessenberg reduction by
// elimination, then Francis double-shift QR sweeps) and the inverse of a square matrix with byte strides
// (determinant by column pivoting, adjugate by minors). Both work on the caller's memory only.
#include "signal/filter/iir/iir.h"
#include "signal/math/scalar_math.h"

// Finds eigenvalues and inverses with plain scalar loops over row-major doubles. ownEigenVal_64f
// destroys its input: hessenberg reduces the matrix in place, then QR sweeps shrink the active
// block l..e from the bottom right, and wr[i], wi[i] receive the values as one or two rows split
// off. ownInvert_Matrx_64f eliminates a copy in work to get the determinant, then refills work
// with one minor per element. It rereads src while writing dst, so the two must not overlap.
WYQ_NS_BEGIN
namespace iir {

namespace {

inline double fabsOf(double x) { return x < 0 ? -x : x; }
// Relative threshold: a subdiagonal element no larger than this fraction of its two diagonal
// neighbours' magnitudes counts as zero.
constexpr double kEps = 5e-14;
constexpr double kSingular = 2.220446049250313e-16;  // 2^-52, an absolute threshold

// Reduction to upper Hessenberg form by elimination with row and column interchanges; the multipliers stay
// below the subdiagonal.
void hessenberg(double* a, int32_t n) {
  auto A = [&](int32_t i, int32_t j) -> double& { return a[static_cast<int64_t>(i) * n + j]; };
  for (int32_t k = 0; k + 2 < n; ++k) {
    double x = 0;
    int32_t r = k + 1;
    for (int32_t j = k + 1; j < n; ++j)
      if (fabsOf(A(j, k)) > fabsOf(x)) x = A(j, k), r = j;
    if (r != k + 1) {
      // Columns left of k hold stored multipliers in these rows, not matrix elements, so the row
      // swap starts at k. The column swap below runs over all rows; doing both keeps the
      // eigenvalues.
      for (int32_t j = k; j < n; ++j) {
        const double t = A(r, j);
        A(r, j) = A(k + 1, j), A(k + 1, j) = t;
      }
      for (int32_t j = 0; j < n; ++j) {
        const double t = A(j, r);
        A(j, r) = A(j, k + 1), A(j, k + 1) = t;
      }
    }
    if (x == 0) continue;
    // Subtracting y times row k + 1 from row i is paired with adding y times column i to column k
    // + 1, the inverse operation, so the eigenvalues stay. With A(1,0) = 4 and A(2,0) = 2, y is
    // 0.5.
    for (int32_t i = k + 2; i < n; ++i) {
      double y = A(i, k);
      if (y == 0) continue;
      y /= x;
      A(i, k) = y;
      for (int32_t j = k + 1; j < n; ++j) A(i, j) -= y * A(k + 1, j);
      for (int32_t j = 0; j < n; ++j) A(j, k + 1) += y * A(j, i);
    }
  }
}

}  // namespace

// The sweeps are bounded (30 per row on the whole), so a matrix on which they do not converge (non-finite
// entries among them) ends the routine instead of keeping it looping.
bool ownEigenVal_64f(double* a, int32_t n, double* wr, double* wi) {
  if (n <= 0) return true;
  auto A = [&](int32_t i, int32_t j) -> double& { return a[static_cast<int64_t>(i) * n + j]; };
  hessenberg(a, n);
  double anorm = fabsOf(A(0, 0));
  // The sum starts at the subdiagonal to leave the stored multipliers out. It serves as the scale
  // where two neighbouring diagonal elements are both zero.
  for (int32_t i = 1; i < n; ++i)
    for (int32_t j = i - 1; j < n; ++j) anorm += fabsOf(A(i, j));
  int64_t sweeps = 30 * static_cast<int64_t>(n);
  int32_t e = n - 1;
  while (e >= 0) {
    int32_t l = e;
    // Ends with l at the first row of the unreduced block that ends at e, or at 0 when no
    // subdiagonal element is negligible.
    for (; l >= 1; --l) {
      double s = fabsOf(A(l - 1, l - 1)) + fabsOf(A(l, l));
      if (s == 0) s = anorm;
      if (fabsOf(A(l, l - 1)) <= kEps * s) break;
    }
    double x = A(e, e);
    if (l == e) {
      wr[e] = x, wi[e] = 0;
      --e;
      continue;
    }
    double y = A(e - 1, e - 1);
    double w = A(e, e - 1) * A(e - 1, e);
    if (l == e - 1) {
      // The roots are x + p ± sqrt(q). Giving z the sign of p avoids cancellation, and the second
      // root follows from the product of the shifted roots, -w. For rows (2, 1) and (1, 2): p = 0,
      // q = 1, z = 1, giving 3 and 2 - 1 / 1 = 1.
      const double p = 0.5 * (y - x), q = p * p + w;
      double z = wyqsSqrtOne(fabsOf(q));
      if (q >= 0) {
        z = p >= 0 ? p + fabsOf(z) : p - fabsOf(z);
        wr[e - 1] = wr[e] = x + z;
        if (z != 0) wr[e] = x - w / z;
        wi[e - 1] = wi[e] = 0;
      } else {
        wr[e - 1] = wr[e] = x + p;
        wi[e] = z, wi[e - 1] = -z;
      }
      e -= 2;
      continue;
    }
    // On failure wr and wi stay unwritten for rows 0..e; the values already split off below them
    // are kept.
    if (sweeps-- == 0) return false;
    // One double-shift sweep over rows l..e with the trailing block's shifts.
    int32_t m = e - 2;
    double p = 0, q = 0, r = 0, z = 0;
    for (;; --m) {
      z = A(m, m);
      const double rr = x - z, ss = y - z;
      // p, q, r are proportional to the first column of the shifted product, divided by A(m + 1,
      // m), which the scan for l found not negligible.
      p = (rr * ss - w) / A(m + 1, m) + A(m, m + 1);
      q = A(m + 1, m + 1) - rr - ss - z;
      r = A(m + 2, m + 1);
      const double sc = fabsOf(p) + fabsOf(q) + fabsOf(r);
      p /= sc, q /= sc, r /= sc;
      // This test must come before the next one, which reads column m - 1; that lies outside the
      // block, and outside the matrix when l is 0.
      if (m == l) break;
      const double u = fabsOf(A(m, m - 1)) * (fabsOf(q) + fabsOf(r));
      const double v = fabsOf(p) * (fabsOf(A(m - 1, m - 1)) + fabsOf(z) + fabsOf(A(m + 1, m + 1)));
      if (u <= kEps * v) break;
    }
    // Clears the multipliers left by hessenberg and the stale elements of earlier sweeps, which
    // the reflections would otherwise take for matrix elements.
    for (int32_t i = m + 2; i <= e; ++i) {
      A(i, i - 2) = 0;
      if (i != m + 2) A(i, i - 3) = 0;
    }
    for (int32_t k = m; k <= e - 1; ++k) {
      if (k != m) {
        p = A(k, k - 1), q = A(k + 1, k - 1);
        r = k != e - 1 ? A(k + 2, k - 1) : 0.0;
        x = fabsOf(p) + fabsOf(q) + fabsOf(r);
        if (x != 0) p /= x, q /= x, r /= x;
      }
      double s = wyqsSqrtOne(p * p + q * q + r * r);
      if (p < 0) s = -s;
      if (s == 0) continue;
      if (k == m) {
        if (l != m) A(k, k - 1) = -A(k, k - 1);
      } else {
        // Undoes the scaling by x: a column (3, 4, 0) has x = 7 and s = 5/7, so the element
        // becomes -5.
        A(k, k - 1) = -s * x;
      }
      p += s;
      x = p / s, y = q / s, z = r / s, q /= p, r /= p;
      for (int32_t j = k; j <= e; ++j) {
        double t = A(k, j) + q * A(k + 1, j);
        if (k != e - 1) {
          t += r * A(k + 2, j);
          A(k + 2, j) -= t * z;
        }
        A(k + 1, j) -= t * y;
        A(k, j) -= t * x;
      }
      // Below row k + 3 the columns k..k + 2 are still zero, so the column update can stop there.
      const int32_t top = e < k + 3 ? e : k + 3;
      for (int32_t i = l; i <= top; ++i) {
        double t = x * A(i, k) + y * A(i, k + 1);
        if (k != e - 1) {
          t += z * A(i, k + 2);
          A(i, k + 2) -= t * r;
        }
        A(i, k + 1) -= t * q;
        A(i, k) -= t;
      }
    }
  }
  return true;
}

namespace {

// Determinant of the m x m row-major matrix in place, by elimination in natural order without
// interchanges; a diagonal element of magnitude at most 2^-52 makes it 0.
double minorDeterminant(double* a, int32_t m) {
  double det = 1;
  for (int32_t i = 0; i < m; ++i) {
    double* ri = a + static_cast<int64_t>(i) * m;
    const double piv = ri[i];
    if (fabsOf(piv) <= kSingular) return 0;
    det *= piv;
    for (int32_t j = i; j < m; ++j) ri[j] /= piv;
    for (int32_t k = i + 1; k < m; ++k) {
      double* rk = a + static_cast<int64_t>(k) * m;
      // The factor is saved first because the loop starts at column i and overwrites rk[i].
      const double f = rk[i];
      for (int32_t j = i; j < m; ++j) rk[j] -= f * ri[j];
    }
  }
  return det;
}

}  // namespace

StatusCode ownInvert_Matrx_64f(const double* src, int32_t srcRowStride, int32_t srcElemStride, double* work, double* dst,
                        int32_t dstRowStride, int32_t dstElemStride, int32_t n) {
  if (!src || !dst || !work) return ErrNullPointer;
  if (n < 1) return ErrSize;
  // Strides are in bytes. Rows and elements have independent strides, so a transposed layout (row
  // stride 8, element stride 8 n) is accepted too.
  for (const int32_t s : {srcRowStride, srcElemStride, dstRowStride, dstElemStride})
    if (s < 1 || s % 8 != 0) return kErrMatrixStride;
  auto S = [&](int32_t i, int32_t j) {
    return *reinterpret_cast<const double*>(reinterpret_cast<const char*>(src) +
                                            static_cast<int64_t>(i) * srcRowStride +
                                            static_cast<int64_t>(j) * srcElemStride);
  };
  auto D = [&](int32_t i, int32_t j) -> double& {
    return *reinterpret_cast<double*>(reinterpret_cast<char*>(dst) + static_cast<int64_t>(i) * dstRowStride +
                                      static_cast<int64_t>(j) * dstElemStride);
  };
  if (n == 1) {
    if (fabsOf(S(0, 0)) <= kSingular) return kErrSingularMatrix;
    D(0, 0) = 1 / S(0, 0);
    return StatusOk;
  }
  auto W = [&](int32_t i, int32_t j) -> double& { return work[static_cast<int64_t>(i) * n + j]; };
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j) W(i, j) = S(i, j);
  double det = 1;
  for (int32_t i = 0; i < n; ++i) {
    int32_t c = i;
    for (int32_t j = i + 1; j < n; ++j)
      if (fabsOf(W(i, j)) > fabsOf(W(i, c))) c = j;
    const double piv = W(i, c);
    if (fabsOf(piv) <= kSingular) return kErrSingularMatrix;
    if (c != i) {
      for (int32_t k = i; k < n; ++k) {
        const double t = W(k, i);
        W(k, i) = W(k, c), W(k, c) = t;
      }
      det = -det;
    }
    det *= piv;
    for (int32_t j = i; j < n; ++j) W(i, j) /= piv;
    for (int32_t k = i + 1; k < n; ++k) {
      const double f = W(k, i);
      for (int32_t j = i; j < n; ++j) W(k, j) -= f * W(i, j);
    }
  }
  // Pivots that pass one by one can still give too small a product: a diagonal of 1e-9, 1e-9 gives
  // 1e-18 and is rejected. No error path has written to dst.
  if (fabsOf(det) <= kSingular) return kErrSingularMatrix;
  const double inv = 1 / det;
  const int32_t m = n - 1;
  for (int32_t r = 0; r < n; ++r)
    for (int32_t c = 0; c < n; ++c) {
      int64_t k = 0;
      for (int32_t i = 0; i < n; ++i) {
        if (i == r) continue;
        for (int32_t j = 0; j < n; ++j)
          if (j != c) work[k++] = S(i, j);
      }
      const double v = minorDeterminant(work, m) * inv;
      // Storing at (c, r) transposes the cofactors. For rows (2, 1) and (4, 3), det is 2; r = 0, c
      // = 1 leaves the minor 4, so D(1, 0) = -2.
      D(c, r) = (r + c) % 2 ? -v : v;
    }
  return StatusOk;
}

}  // namespace iir
WYQ_NS_END
