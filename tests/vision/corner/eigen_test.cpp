// Structure-tensor eigenvalues against a reference from the definitions: the derivative kernels over the
// source extended by the border word, the products, their window means (float(sum) times the rounded
// reciprocal of the area: small integer sources keep every sum exact) over the product planes extended by
// the averaging kind, then the two result stages as written. Then the worked tensors (straight edge, zero
// products, small off-diagonal terms), the checks, the queries and the builds' agreement.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

// Mirrors v into lo..hi without repeating the edge sample, by folding it over a period of 2 * len
// - 2. With lo = 0 and hi = 4 the period is 8: v = 5 gives t = 5 and index 3, v = -1 gives t = 7
// and index 1.
int reflect(int v, int lo, int hi) {
  if (v >= lo && v <= hi) return v;
  const int len = hi - lo + 1;
  // A single sample would make the period 0 and the remainder below undefined.
  if (len == 1) return lo;
  const int p = 2 * len - 2;
  int t = (v - lo) % p;
  // C++ remainders take the sign of the dividend, so a v below lo can leave t negative.
  if (t < 0) t += p;
  return lo + (t < len ? t : p - t);
}

// Index along one axis, or -1000 for the constant. mem: the side's bit; m: readable margin there.
int axis(int v, int n, bool loMem, bool hiMem, int kind, int m) {
  if ((v >= 0 && v < n) || (v < 0 && loMem) || (v >= n && hiMem)) return v;
  if (kind == BorderRepl) return v < 0 ? 0 : n - 1;
  // A side in memory moves the mirror range out by its margin m, so a mirrored index can land on
  // those readable pixels. For n = 1 with only the low side in memory and m = 1, v = 1 folds over
  // -1..0 and gives -1, not 0.
  if (kind == BorderMirr) return reflect(v, loMem ? -m : 0, hiMem ? n - 1 + m : n - 1);
  return -1000;
}

struct Img {
  int W, H, M;  // margin M on every side
  std::vector<int> px;
  // Takes x from -M to W + M - 1 and y likewise, unchecked; px must already hold (W + 2M) * (H +
  // 2M) values.
  int& at(int x, int y) { return px[(y + M) * (W + 2 * M) + x + M]; }
};

// dx, dy of the three kernels (0 Sobel, 1 Scharr, 2 negated Sobel) at aperture 3 or 5, exact.
void deriv(Img& im, int x, int y, int kernel, int ap, int border, int cv, double* dx, double* dy) {
  const int kind = border & 0xF, r = ap / 2;
  auto P = [&](int u, int v) -> double {
    // Bits 0x40, 0x80, 0x10 and 0x20 mark the left, right, top and bottom sides as readable
    // memory. A sample becomes the constant as soon as either axis asks for it.
    const int a = axis(u, im.W, border & 0x40, border & 0x80, kind, r), b = axis(v, im.H, border & 0x10, border & 0x20, kind, r);
    return a == -1000 || b == -1000 ? cv : im.at(a, b);
  };
  static const int s3[3] = {1, 2, 1}, d3[3] = {-1, 0, 1}, s5[5] = {1, 4, 6, 4, 1}, d5[5] = {-1, -2, 0, 2, 1};
  static const int c3[3] = {3, 10, 3};
  // Kernel 1 has only three smoothing weights, so aperture 5 would index past c3; the tests never
  // combine the two.
  const int* s = kernel == 1 ? c3 : ap == 3 ? s3 : s5;
  const int* d = ap == 3 ? d3 : d5;
  double gx = 0, gy = 0;
  for (int i = -r; i <= r; ++i)
    for (int j = -r; j <= r; ++j) {
      const double v = P(x + j, y + i);
      gx += s[i + r] * d[j + r] * v;  // right minus left
      gy += d[i + r] * s[j + r] * v;  // lower minus upper
    }
  *dx = kernel == 0 ? -gx : gx;  // the vertical Sobel filter is left minus right
  *dy = gy;
}

// The border word and cv extend the source for the derivatives; avgKind and avgValue separately
// extend the product planes for the window means.
struct Ref {
  int kernel, ap, wnd, border, avgKind;
  float avgValue;
  int cv;
};

void means(Img& im, int x, int y, const Ref& p, float S[3]) {
  const int h = p.wnd / 2;
  double sum[3] = {0, 0, 0};
  for (int i = -h; i <= h; ++i)
    for (int j = -h; j <= h; ++j) {
      // Both memory flags are false: products exist only for pixels of the region, so this border
      // is synthesised even where the source has readable pixels outside.
      const int u = axis(x + j, im.W, false, false, p.avgKind, 0), v = axis(y + i, im.H, false, false, p.avgKind, 0);
      float q[3];
      if (u == -1000 || v == -1000) {
        q[0] = q[1] = q[2] = p.avgValue;
      } else {
        double a, b;
        deriv(im, u, v, p.kernel, p.ap, p.border, p.cv, &a, &b);
        const float fa = static_cast<float>(a), fb = static_cast<float>(b);
        q[0] = fa * fa, q[1] = fa * fb, q[2] = fb * fb;
      }
      // Pixels up to 7 give derivatives of at most 16 * 3 * 7 = 336 at aperture 5, squares of
      // 112896 and a 5x5 sum of 2822400. That is below 2^24, so the sums also fit a float exactly
      // and the order of addition cannot change them.
      for (int k = 0; k < 3; ++k) sum[k] += q[k];
    }
  // Dividing by the area instead could differ in the last bit and fail the exact comparison in
  // check.
  const float inv = 1.0f / static_cast<float>(p.wnd * p.wnd);
  for (int k = 0; k < 3; ++k) S[k] = static_cast<float>(sum[k]) * inv;
}

// The divisor is 255 * 16 = 4080 at aperture 3 and 255 * 256 = 65280 at aperture 5. The factor
// scales the mean products, not the derivatives.
float scaleOf(int kernel, int ap) {
  float s = 1.0f / static_cast<float>(255 << (2 * ap - 2));
  return kernel == 1 ? s * 0.6125f : s;
}

// Writes lambda1, lambda2 and their two vectors for the matrix [a b; b d]. With a = d = 2, b = 1
// and sigma = 1, g is 2, the values are 3 and 1, and the vectors are (0.707, 0.707) and (0.707,
// -0.707). Sigma flips only the x components in the general branch, because the eigenvalues depend
// on b squared.
void refValues(const float S[3], float s, float sigma, float o[6]) {
  const float a = S[0] * s, d = S[2] * s, b = S[1] * s;
  const float g = std::sqrt((4.0f * b) * b + (a - d) * (a - d));
  const float l1 = ((a + d) + g) * 0.5f, l2 = ((a + d) - g) * 0.5f, t = std::fmax(a, d) * 0.001f;
  // A tensor whose smaller diagonal term or determinant falls below a thousandth of the larger
  // diagonal term gets six zeros. The comparisons are strict, so an all-zero tensor (t = 0) is not
  // caught here and runs on to the general formula.
  if (t > std::fmin(a, d) || t > a * d - b * b) {
    for (int i = 0; i < 6; ++i) o[i] = 0;
    return;
  }
  o[0] = l1, o[1] = l2;
  if (t > std::fabs(b)) {
    // The axis of the larger diagonal term belongs to lambda1: a > d picks the first row, and a
    // tie goes to the second.
    const float v[2][4] = {{1, 0, 0, -1}, {0, 1, 1, 0}};
    memcpy(o + 2, v[d >= a], 16);
    return;
  }
  const float bs = b * sigma, e1 = l1 - a, e2 = l2 - a;
  const float m1 = std::sqrt(e1 * e1 + bs * bs), m2 = std::sqrt(bs * bs + e2 * e2);
  // The floor keeps the reciprocal finite when a vector has zero length; its zero components then
  // stay zero.
  const float r1 = 1.0f / std::fmax(m1, 1.1920929e-7f), r2 = 1.0f / std::fmax(m2, 1.1920929e-7f);
  o[2] = bs * r1, o[3] = e1 * r1, o[4] = bs * r2, o[5] = e2 * r2;
}

// Runs the full and the minimum-only function on one random image and compares each output value
// with the reference. The seed picks the pixels and also the border constant, seed % 8, so
// successive seeds vary both.
template <class T>
void check(int kernel, int ap, int wnd, bool bordered, int border, int W, int H, uint64_t seed) {
  Img im{W, H, 2, {}};
  im.px.resize(static_cast<size_t>(W + 4) * (H + 4));
  fillUniform<int>(im.px.data(), im.px.size(), seed, 0, 7);
  std::vector<T> src(im.px.begin(), im.px.end());
  const int pitch = W + 4;
  // The region starts two rows and two columns in. That margin equals the radius of aperture 5, so
  // sides flagged as in memory have real pixels to read.
  const T* roi = src.data() + 2 * pitch + 2;
  const int cv = static_cast<int>(seed % 8);
  const int kind = border & 0xF;
  // Plain calls replicate the edge for source and products alike. Border calls reuse kinds 1, 3
  // and 6 for the averaging and fall back to kind 3 otherwise, as for 0xF0; the constant then
  // serves unscaled as a product value too.
  Ref p{kernel, ap, wnd, bordered ? border : BorderRepl, bordered ? (kind == 1 || kind == 3 || kind == 6 ? kind : 3) : 1,
        bordered ? static_cast<float>(cv) : 0.0f, bordered ? cv : 0};
  int32_t size = 0;
  if constexpr (sizeof(T) == 1)
    ASSERT_EQ(wyqiEigenValsVecsGetBufferSize_8u32f_C1R({W, H}, ap, wnd, &size), StatusOk);
  else
    ASSERT_EQ(wyqiEigenValsVecsGetBufferSize_32f_C1R({W, H}, ap, wnd, &size), StatusOk);
  // The buffer has exactly the queried size, with the guard behind it, and both functions share
  // it, so the one query has to cover both.
  GuardedBuffer<Wyq8u> buf(size, Guard::After);
  SentinelImage<float> vv(6 * W, H, 8), mv(W, H, 8);
  const int ss = pitch * static_cast<int>(sizeof(T));
  StatusCode a, b;
  if constexpr (sizeof(T) == 1) {
    if (bordered) {
      a = wyqiEigenValsVecsBorder_8u32f_C1R(roi, ss, vv.data(), vv.step(), {W, H}, kernel, ap, wnd, border, cv, buf.data());
      b = wyqiMinEigenValBorder_8u32f_C1R(roi, ss, mv.data(), mv.step(), {W, H}, kernel, ap, wnd, border, cv, buf.data());
    } else {
      a = wyqiEigenValsVecs_8u32f_C1R(roi, ss, vv.data(), vv.step(), {W, H}, kernel, ap, wnd, buf.data());
      b = wyqiMinEigenVal_8u32f_C1R(roi, ss, mv.data(), mv.step(), {W, H}, kernel, ap, wnd, buf.data());
    }
  } else {
    if (bordered) {
      a = wyqiEigenValsVecsBorder_32f_C1R(roi, ss, vv.data(), vv.step(), {W, H}, kernel, ap, wnd, border, cv, buf.data());
      b = wyqiMinEigenValBorder_32f_C1R(roi, ss, mv.data(), mv.step(), {W, H}, kernel, ap, wnd, border, cv, buf.data());
    } else {
      a = wyqiEigenValsVecs_32f_C1R(roi, ss, vv.data(), vv.step(), {W, H}, kernel, ap, wnd, buf.data());
      b = wyqiMinEigenVal_32f_C1R(roi, ss, mv.data(), mv.step(), {W, H}, kernel, ap, wnd, buf.data());
    }
  }
  ASSERT_EQ(a, StatusOk);
  ASSERT_EQ(b, StatusOk);
  ASSERT_TRUE(vv.intact() && mv.intact());
  const float s = scaleOf(kernel, ap), sigma = kernel == 1 ? 1.0f : -1.0f;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      float S[3], o[6];
      means(im, x, y, p, S);
      refValues(S, s, sigma, o);
      for (int k = 0; k < 6; ++k)
        ASSERT_EQ(vv.row(y)[6 * x + k], o[k]) << x << "," << y << " value " << k << " kernel " << kernel << " ap " << ap
                                              << " wnd " << wnd << " border 0x" << std::hex << border;
      // The minimum-only function has its own formula: it scales last, so its rounding can differ
      // from lambda2, and it has no threshold that replaces small values by zero.
      const float df = S[0] - S[2];
      const float m = ((S[0] + S[2]) - std::sqrt(df * df + (S[1] * S[1]) * 4.0f)) * (s * 0.5f);
      ASSERT_EQ(mv.row(y)[x], m) << x << "," << y;
    }
}

TEST(Eigen, MatchesTheReference) {
  uint64_t seed = 1;
  for (int kernel : {0, 1, 2})
    for (int ap : {3, 5}) {
      if (kernel == 1 && ap == 5) continue;
      for (int wnd : {3, 5}) {
        check<Wyq8u>(kernel, ap, wnd, false, 0, 13, 9, seed++);
        check<float>(kernel, ap, wnd, false, 0, 11, 7, seed++);
        // 0x31 is kind 1 with top and bottom in memory, 0xC6 is kind 6 with left and right in
        // memory, and 0xF0 has all four sides in memory, so its kind 0 is never consulted for the
        // source.
        for (int border : {int(BorderRepl), int(BorderMirr), int(BorderConst), 0x31, 0xC6, 0xF0}) {
          check<Wyq8u>(kernel, ap, wnd, true, border, 12, 8, seed++);
          check<float>(kernel, ap, wnd, true, border, 9, 10, seed++);
        }
      }
    }
}

TEST(Eigen, WorkedTensors) {
  const int W = 12, H = 10;
  int32_t size = 0;
  ASSERT_EQ(wyqiEigenValsVecsGetBufferSize_32f_C1R({W, H}, 3, 3, &size), StatusOk);
  std::vector<Wyq8u> buf(size);
  std::vector<float> vv(6 * W * H), mv(W * H);
  // A straight edge: one averaged square 0: six zeros, the smaller eigenvalue 0.
  std::vector<float> edge(W * H);
  // Rows are identical, so dy and with it S[1] and S[2] are zero. Near the step S[0] is positive,
  // t exceeds the zero diagonal term, and the threshold clears all six values.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) edge[y * W + x] = x < 6 ? 10.0f : 200.0f;
  ASSERT_EQ(wyqiEigenValsVecs_32f_C1R(edge.data(), 4 * W, vv.data(), 24 * W, {W, H}, DiffSobel, 3, 3, buf.data()), StatusOk);
  ASSERT_EQ(wyqiMinEigenVal_32f_C1R(edge.data(), 4 * W, mv.data(), 4 * W, {W, H}, DiffSobel, 3, 3, buf.data()), StatusOk);
  for (float v : vv) EXPECT_EQ(v, 0.0f);
  for (float v : mv) EXPECT_EQ(v, 0.0f);
  // All-zero products: lambda 0 and zero vectors (the general formula with m clamped).
  std::vector<float> flat(W * H, 3.0f);
  ASSERT_EQ(wyqiEigenValsVecs_32f_C1R(flat.data(), 4 * W, vv.data(), 24 * W, {W, H}, DiffScharr, 3, 5, buf.data()), StatusOk);
  for (float v : vv) EXPECT_EQ(v, 0.0f);
  // Plain forms equal the Border forms with kind 1.
  std::vector<float> rnd(W * H), vb(6 * W * H);
  fillUniform(rnd.data(), rnd.size(), 3, 0.0f, 255.0f);
  ASSERT_EQ(wyqiEigenValsVecs_32f_C1R(rnd.data(), 4 * W, vv.data(), 24 * W, {W, H}, DiffSobelNeg, 3, 3, buf.data()), StatusOk);
  ASSERT_EQ(wyqiEigenValsVecsBorder_32f_C1R(rnd.data(), 4 * W, vb.data(), 24 * W, {W, H}, DiffSobelNeg, 3, 3, BorderRepl,
                                            0.0f, buf.data()),
            StatusOk);
  // A byte comparison also tells 0.0 from -0.0, which the float comparisons elsewhere in these
  // tests do not.
  EXPECT_EQ(0, memcmp(vv.data(), vb.data(), 4 * vv.size()));
}

TEST(Eigen, SmallOffDiagonalTermsTakeTheAxes) {
  // Through the functions: an image whose tensor has a > d with a tiny b (a horizontal ramp with a faint
  // vertical trend), and the transposed one.
  const int W = 16, H = 16;
  for (int t = 0; t < 2; ++t) {
    std::vector<float> img(W * H), vv(6 * W * H);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        // Swapping the roles of x and y transposes the image, which exchanges the two diagonal
        // terms.
        const int u = t ? y : x, v = t ? x : y;
        img[y * W + x] = 8.0f * u + 0.5f * static_cast<float>((u * 7 + v * 3) % 5) + 0.01f * v;
      }
    int32_t size = 0;
    ASSERT_EQ(wyqiEigenValsVecsGetBufferSize_32f_C1R({W, H}, 3, 3, &size), StatusOk);
    std::vector<Wyq8u> buf(size);
    ASSERT_EQ(wyqiEigenValsVecs_32f_C1R(img.data(), 4 * W, vv.data(), 24 * W, {W, H}, DiffSobel, 3, 3, buf.data()),
              StatusOk);
    for (int i = 0; i < W * H; ++i) {
      const float* p = &vv[6 * i];
      // Thresholded pixels carry zero vectors, so the unit-length checks cannot apply to them.
      if (p[0] == 0 && p[1] == 0) continue;
      // Unit vectors of lambda1 then lambda2.
      EXPECT_NEAR(p[2] * p[2] + p[3] * p[3], 1.0f, 1e-5f);
      EXPECT_NEAR(p[4] * p[4] + p[5] * p[5], 1.0f, 1e-5f);
      EXPECT_GE(p[0], p[1]);
    }
  }
}

TEST(Eigen, ChecksAndQueries) {
  std::vector<float> s(64 * 8, 1.0f), d(6 * 64 * 8, 5.0f);
  std::vector<Wyq8u> s8(64 * 8, 1), buf(1 << 20);
  struct Row {
    const char* what;
    StatusCode got, want;
  };
  // Many rows break several rules at once, which pins the order of the checks: null pointers, then
  // size, row length, step alignment, kernel, and last aperture and window. The calls run while
  // the array is being initialised.
  const Row rows[] = {
      {"null", wyqiEigenValsVecs_32f_C1R(nullptr, 0, d.data(), 0, {0, 0}, 9, 9, 9, buf.data()), ErrNullPointer},
      {"size", wyqiEigenValsVecs_32f_C1R(s.data(), 0, d.data(), 0, {0, 8}, 9, 9, 9, buf.data()), ErrSize},
      {"dst row", wyqiEigenValsVecs_32f_C1R(s.data(), 32, d.data(), 32, {8, 8}, 9, 9, 9, buf.data()), ErrStep},
      {"src row", wyqiMinEigenVal_8u32f_C1R(s8.data(), 7, d.data(), 32, {8, 8}, 9, 9, 9, buf.data()), ErrStep},
      {"32f align", wyqiMinEigenVal_32f_C1R(s.data(), 34, d.data(), 32, {8, 8}, 9, 9, 9, buf.data()), ErrStepAlign},
      {"8u dst align", wyqiMinEigenVal_8u32f_C1R(s8.data(), 9, d.data(), 34, {8, 8}, 9, 9, 9, buf.data()), ErrStepAlign},
      {"kernel 3", wyqiMinEigenVal_8u32f_C1R(s8.data(), 9, d.data(), 32, {8, 8}, 3, 3, 9, buf.data()), ErrBadArgument},
      {"Scharr 5", wyqiMinEigenVal_8u32f_C1R(s8.data(), 9, d.data(), 32, {8, 8}, DiffScharr, 5, 3, buf.data()), ErrSize},
      {"aperture 4", wyqiMinEigenVal_8u32f_C1R(s8.data(), 9, d.data(), 32, {8, 8}, DiffSobel, 4, 3, buf.data()), ErrSize},
      {"window 4", wyqiMinEigenVal_8u32f_C1R(s8.data(), 9, d.data(), 32, {8, 8}, DiffSobel, 3, 4, buf.data()), ErrSize},
      {"word 0x1000", wyqiMinEigenValBorder_8u32f_C1R(s8.data(), 9, d.data(), 32, {8, 8}, DiffSobel, 3, 3, 0x1001, 0, buf.data()), ErrBorder},
      {"kind 2", wyqiMinEigenValBorder_8u32f_C1R(s8.data(), 9, d.data(), 32, {8, 8}, DiffSobel, 3, 3, 0x72, 0, buf.data()), ErrBorder},
      {"0x1F1 to the filter", wyqiMinEigenValBorder_8u32f_C1R(s8.data() + 9, 9, d.data(), 32, {7, 6}, DiffSobel, 3, 3, 0x1F1, 0, buf.data()), ErrBorder},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.what;
  // None of the refused calls may write output. This has to come before the successful call below,
  // which does write to d.
  for (float v : d) ASSERT_EQ(v, 5.0f);
  // Kind 0 is accepted here because all four sides are in memory. The source pointer leaves two
  // rows above and one column to the left for the aperture 3 kernel.
  EXPECT_EQ(wyqiMinEigenValBorder_8u32f_C1R(s8.data() + 9 * 2 + 1, 9, d.data(), 32, {7, 5}, DiffSobel, 3, 3, 0xF0, 0,
                                            buf.data()),
            StatusOk);
  int32_t a = -1, b = -1;
  EXPECT_EQ(wyqiMinEigenValGetBufferSize_32f_C1R({8, 8}, 3, 3, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiMinEigenValGetBufferSize_32f_C1R({8, 8}, 4, 3, &a), ErrSize);
  EXPECT_EQ(wyqiMinEigenValGetBufferSize_32f_C1R({8, 8}, 3, 7, &a), ErrSize);
  EXPECT_EQ(wyqiMinEigenValGetBufferSize_32f_C1R({0, 8}, 3, 3, &a), ErrSize);
  // The refused queries leave the size variable untouched.
  EXPECT_EQ(a, -1);
  EXPECT_EQ(wyqiMinEigenValGetBufferSize_8u32f_C1R({30000, 30000}, 5, 5, &a), ErrSizeOverflow);
  for (Size2D r : {Size2D{1, 1}, Size2D{17, 3}, Size2D{640, 480}})
    for (int ap : {3, 5}) {
      ASSERT_EQ(wyqiMinEigenValGetBufferSize_32f_C1R(r, ap, 5, &a), StatusOk);
      ASSERT_EQ(wyqiEigenValsVecsGetBufferSize_32f_C1R(r, ap, 5, &b), StatusOk);
      // Equal sizes let a caller pass one work buffer to both functions, as check does.
      EXPECT_EQ(a, b);
      ASSERT_EQ(wyqiMinEigenValGetBufferSize_8u32f_C1R(r, ap, 3, &a), StatusOk);
      ASSERT_EQ(wyqiEigenValsVecsGetBufferSize_8u32f_C1R(r, ap, 3, &b), StatusOk);
      EXPECT_EQ(a, b);
    }
}

TEST(EigenCross, BuildsAgree) {
  const int W = 70, H = 23;
  std::vector<Wyq8u> src(W * H);
  fillRandom(src.data(), src.size(), 9);
  int32_t size = 0;
  ASSERT_EQ(wyqiEigenValsVecsGetBufferSize_8u32f_C1R({W, H}, 5, 5, &size), StatusOk);
  std::vector<Wyq8u> buf(size);
  // Each pixel has six floats, so the output holds 6 * 70 * 23 = 9660 values and its row step is
  // 24 * 70 = 1680 bytes.
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiEigenValsVecsBorder_8u32f_C1R", 6 * W * H,
                          [&](decltype(&wyqiEigenValsVecsBorder_8u32f_C1R) fn, Wyq32f* out) {
                            return fn(src.data(), W, out, 24 * W, {W, H}, DiffSobel, 5, 5, BorderMirr, 0, buf.data());
                          }));
}

}  // namespace
}  // namespace wyq::test
