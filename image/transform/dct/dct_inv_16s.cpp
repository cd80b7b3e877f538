// Inverse 8x8 DCT in fixed point: a row pass of 32-bit multiply-accumulates (sums wrap modulo 2^32 for
// coefficients beyond -12646 ... 12646, results shifted arithmetically and saturated to 16 bits), then a
// column pass in saturating 16-bit arithmetic with tangent multipliers. One body serves every output:
// the standard kernels shift rows by 11 and columns by 6 (results in -512 ... 511), the A10 kernel by 12
// and 5 with doubled rounders (-1024 ... 1023). The reduced inverses of low-frequency corners are the
// full body on the corner alone; the To forms average 2x2 or 4x4 cells through their own row weights.
// Every kernel reads the whole source before it writes, so the contiguous forms may run in place.
#include <initializer_list>

#include "image/transform/dct/dct8x8.h"

WYQ_NS_BEGIN
namespace image {
namespace dct {

namespace {

constexpr int32_t kT1 = 13036, kT2 = 27146, kT3 = 43790, kC4 = 46341;
constexpr double kPi = 3.14159265358979323846;

// mul(t, K) = floor(t K / 2^16); |t K| < 2^31 for K below 2^16, and |result| <= |t|.
inline int16_t mulK(int16_t t, int32_t k) { return static_cast<int16_t>((int32_t{t} * k) >> 16); }

// The cos(s pi/16) factor of each coefficient row.
constexpr int kRowSet[8] = {4, 1, 2, 3, 4, 3, 2, 1};

struct InvWeights {
  int16_t k[5][8];         // [s][j]: 2^15 cos(s pi/16) cos(j pi/16), j = 1 ... 7 (K4 also weighs x0)
  int16_t to4[5][11];      // D, E2, E6, O1a, O3a, O5a, O7a, O1b, O3b, O5b, O7b
  int16_t to2[5][5];       // D, L1, L3, L5, L7
};
constexpr InvWeights makeInvWeights() {
  InvWeights w{};
  for (int s = 1; s <= 4; ++s) {
    const double cs = 32768 * __builtin_cos(s * kPi / 16);
    for (int j = 0; j < 8; ++j) w.k[s][j] = static_cast<int16_t>(__builtin_round(cs * __builtin_cos(j * kPi / 16)));
    auto cell = [&](int p, int k) {  // mean of the row inverse over columns 2p, 2p + 1
      const double a = k ? 1.0 : 1 / __builtin_sqrt(2.0);
      return static_cast<int16_t>(__builtin_round(
          cs * a * (__builtin_cos((4 * p + 1) * k * kPi / 16) + __builtin_cos((4 * p + 3) * k * kPi / 16)) / 2));
    };
    const int16_t to4[11] = {cell(0, 0), cell(0, 2), cell(0, 6), cell(0, 1), cell(0, 3), cell(0, 5),
                             cell(0, 7), cell(1, 1), cell(1, 3), cell(1, 5), cell(1, 7)};
    for (int i = 0; i < 11; ++i) w.to4[s][i] = to4[i];
    auto half = [&](int k) {  // mean of the row inverse over columns 0 ... 3
      const double a = k ? 1.0 : 1 / __builtin_sqrt(2.0);
      double sum = 0;
      for (int j = 0; j < 4; ++j) sum += __builtin_cos((2 * j + 1) * k * kPi / 16);
      return static_cast<int16_t>(__builtin_round(cs * a * sum / 4));
    };
    const int16_t to2[5] = {half(0), half(1), half(3), half(5), half(7)};
    for (int i = 0; i < 5; ++i) w.to2[s][i] = to2[i];
  }
  return w;
}
constexpr InvWeights kW = makeInvWeights();

constexpr int32_t kRoundStd[8] = {65536, 2901, 2260, 1704, 1024, 455, 512, 373};
constexpr int32_t kRoundA10[8] = {65536, 5802, 4520, 3408, 2048, 910, 1024, 746};
constexpr int32_t kRoundTo4[8] = {66560, 5802, 4520, 3408, 0, 910, 1024, 746};
constexpr int32_t kRoundTo2[8] = {67072, 5802, 0, 3408, 0, 910, 0, 746};

// 32-bit two's-complement sum of products, wrapping.
inline uint32_t wprod(int32_t w, int16_t x) { return static_cast<uint32_t>(w * int32_t{x}); }
inline int16_t rowOut(uint32_t sum, int shift) { return sat16(static_cast<int32_t>(sum) >> shift); }

void rowPass(const int16_t* src, int16_t* y, int shift, const int32_t* rnd) {
  for (int r = 0; r < 8; ++r) {
    const int16_t* x = src + 8 * r;
    const int16_t* K = kW.k[kRowSet[r]];
    const uint32_t R = static_cast<uint32_t>(rnd[r]);
    const uint32_t a0 = wprod(K[4], x[0]), a4 = wprod(K[4], x[4]);
    const uint32_t e0 = a0 + wprod(K[2], x[2]) + a4 + wprod(K[6], x[6]) + R;
    const uint32_t e1 = a0 + wprod(K[6], x[2]) - a4 - wprod(K[2], x[6]) + R;
    const uint32_t e2 = a0 - wprod(K[6], x[2]) - a4 + wprod(K[2], x[6]) + R;
    const uint32_t e3 = a0 - wprod(K[2], x[2]) + a4 - wprod(K[6], x[6]) + R;
    const uint32_t o0 = wprod(K[1], x[1]) + wprod(K[3], x[3]) + wprod(K[5], x[5]) + wprod(K[7], x[7]);
    const uint32_t o1 = wprod(K[3], x[1]) - wprod(K[7], x[3]) - wprod(K[1], x[5]) - wprod(K[5], x[7]);
    const uint32_t o2 = wprod(K[5], x[1]) - wprod(K[1], x[3]) + wprod(K[7], x[5]) + wprod(K[3], x[7]);
    const uint32_t o3 = wprod(K[7], x[1]) - wprod(K[5], x[3]) + wprod(K[3], x[5]) - wprod(K[1], x[7]);
    const uint32_t e[4] = {e0, e1, e2, e3}, o[4] = {o0, o1, o2, o3};
    for (int k = 0; k < 4; ++k) {
      y[8 * r + k] = rowOut(e[k] + o[k], shift);
      y[8 * r + 7 - k] = rowOut(e[k] - o[k], shift);
    }
  }
}

void columnPass(const int16_t* y, int16_t* out, int shift) {
  for (int c = 0; c < 8; ++c) {
    const int16_t Y0 = y[c], Y1 = y[8 + c], Y2 = y[16 + c], Y3 = y[24 + c], Y4 = y[32 + c], Y5 = y[40 + c],
                  Y6 = y[48 + c], Y7 = y[56 + c];
    const int16_t P = adds(Y3, mulK(Y5, kT3)), Q = subs(Y5, mulK(Y3, kT3));
    const int16_t S = adds(Y1, mulK(Y7, kT1)), W = subs(mulK(Y1, kT1), Y7);
    const int16_t B0 = adds(P, S), B3 = adds(W, Q), T1 = subs(S, P), T2 = subs(W, Q);
    const int16_t B1 = mulK(adds(T1, T2), kC4), B2 = mulK(subs(T1, T2), kC4);
    const int16_t H1 = adds(Y2, mulK(Y6, kT2)), H2 = subs(mulK(Y2, kT2), Y6);
    const int16_t G0 = adds(Y0, Y4), G1 = subs(Y0, Y4);
    const int16_t A0 = adds(G0, H1), A3 = subs(G0, H1), A1 = adds(G1, H2), A2 = subs(G1, H2);
    const int16_t Z[8] = {adds(A0, B0), adds(A1, B1), adds(A2, B2), adds(A3, B3),
                          subs(A3, B3), subs(A2, B2), subs(A1, B1), subs(A0, B0)};
    for (int m = 0; m < 8; ++m) out[8 * m + c] = static_cast<int16_t>(Z[m] >> shift);
  }
}

// ---- vector body ----
// The row pass on the transposed block (lane r: row r), its sums formed in pairs by PMADDWD (modulo 2^32,
// as the scalar body's wrapping sums; no weight is -32768, so no pair sum wraps on its own), then the
// column pass on the rows (lane c: column c).

// The pair weights of the row sums: [sum e0 .. e3, o0 .. o3][pair][rows 0-3, 4-7][lane], pairs (x0, x2)
// and (x4, x6) for the even sums, (x1, x3) and (x5, x7) for the odd ones, each lane pair one row's two
// weights.
struct InvPairWeights {
  int16_t w[8][2][2][8];
};
constexpr InvPairWeights makeInvPairWeights() {
  // Per sum and pair: the kernel-weight index and sign of its two elements.
  constexpr int idx[8][2][2] = {{{4, 2}, {4, 6}}, {{4, 6}, {4, 2}}, {{4, 6}, {4, 2}}, {{4, 2}, {4, 6}},
                                {{1, 3}, {5, 7}}, {{3, 7}, {1, 5}}, {{5, 1}, {7, 3}}, {{7, 5}, {3, 1}}};
  constexpr int sgn[8][2][2] = {{{1, 1}, {1, 1}},   {{1, 1}, {-1, -1}}, {{1, -1}, {-1, 1}}, {{1, -1}, {1, -1}},
                                {{1, 1}, {1, 1}},   {{1, -1}, {-1, -1}}, {{1, -1}, {1, 1}}, {{1, -1}, {1, -1}}};
  InvPairWeights t{};
  for (int s = 0; s < 8; ++s)
    for (int p = 0; p < 2; ++p)
      for (int h = 0; h < 2; ++h)
        for (int l = 0; l < 8; ++l) {
          const int r = 4 * h + l / 2, e = l & 1;
          t.w[s][p][h][l] = static_cast<int16_t>(sgn[s][p][e] * kW.k[kRowSet[r]][idx[s][p][e]]);
        }
  return t;
}
constexpr InvPairWeights kInvPairs = makeInvPairWeights();

// mul(t, K) of the column pass: K at or above 2^15 as the signed high product by K - 2^16 plus t.
template <int32_t K>
WYQ_SIMD_INLINE V16 mulKv(V16 t) {
  if constexpr (K < 32768) return simd::mulHigh(t, simd::splat<V16>(static_cast<int16_t>(K)));
  else return simd::mulHigh(t, simd::splat<V16>(static_cast<int16_t>(K - 65536))) + t;
}

// The transposed block's element pairs the row sums take: pr[even, odd][pair][rows 0-3, 4-7], pairs
// (x0, x2), (x4, x6) for the even sums and (x1, x3), (x5, x7) for the odd ones, lane pairs by row.
WYQ_SIMD_INLINE void rowPairs(const int16_t* src, V16 (&pr)[2][2][2]) {
  V16 x[8];
  for (int i = 0; i < 8; ++i) x[i] = simd::load<V16>(src + 8 * i);
  transpose8(x);  // x[j] lane r: element j of row r
  const int first[2][2] = {{0, 4}, {1, 5}};
  for (int k = 0; k < 2; ++k)
    for (int p = 0; p < 2; ++p) {
      const V16 a = x[first[k][p]], b = x[first[k][p] + 2];
      pr[k][p][0] = simd::interleaveLo(a, b);
      pr[k][p][1] = simd::interleaveHi(a, b);
    }
}
void inv16sVector(const int16_t* src, int16_t* dst, bool a10) {
  using simd::addSat;
  using simd::subSat;
  const int shift = a10 ? 12 : 11;
  const int32_t* rnd = a10 ? kRoundA10 : kRoundStd;
  V16 pr[2][2][2];
  rowPairs(src, pr);
  V16 y[8];
  for (int k = 0; k < 4; ++k) {
    V32 out[2][2];  // [e + o, e - o][rows 0-3, 4-7]
    for (int h = 0; h < 2; ++h) {
      const U32 R = simd::as<U32>(simd::load<V32>(rnd + 4 * h));
      const auto sum = [&](int s, int kind) {
        return simd::as<U32>(simd::mulAddPairs(pr[kind][0][h], simd::load<V16>(kInvPairs.w[s][0][h]))) +
               simd::as<U32>(simd::mulAddPairs(pr[kind][1][h], simd::load<V16>(kInvPairs.w[s][1][h])));
      };
      const U32 e = sum(k, 0) + R, o = sum(4 + k, 1);
      out[0][h] = simd::shiftRightBy(simd::as<V32>(e + o), static_cast<uint32_t>(shift));
      out[1][h] = simd::shiftRightBy(simd::as<V32>(e - o), static_cast<uint32_t>(shift));
    }
    y[k] = simd::packSat<int16_t>(out[0][0], out[0][1]);
    y[7 - k] = simd::packSat<int16_t>(out[1][0], out[1][1]);
  }
  transpose8(y);  // y[m] lane c: element c of row m
  const V16 Y0 = y[0], Y1 = y[1], Y2 = y[2], Y3 = y[3], Y4 = y[4], Y5 = y[5], Y6 = y[6], Y7 = y[7];
  const V16 P = addSat(Y3, mulKv<kT3>(Y5)), Q = subSat(Y5, mulKv<kT3>(Y3));
  const V16 S = addSat(Y1, mulKv<kT1>(Y7)), W = subSat(mulKv<kT1>(Y1), Y7);
  const V16 B0 = addSat(P, S), B3 = addSat(W, Q), T1 = subSat(S, P), T2 = subSat(W, Q);
  const V16 B1 = mulKv<kC4>(addSat(T1, T2)), B2 = mulKv<kC4>(subSat(T1, T2));
  const V16 H1 = addSat(Y2, mulKv<kT2>(Y6)), H2 = subSat(mulKv<kT2>(Y2), Y6);
  const V16 G0 = addSat(Y0, Y4), G1 = subSat(Y0, Y4);
  const V16 A0 = addSat(G0, H1), A3 = subSat(G0, H1), A1 = addSat(G1, H2), A2 = subSat(G1, H2);
  const V16 Z[8] = {addSat(A0, B0), addSat(A1, B1), addSat(A2, B2), addSat(A3, B3),
                    subSat(A3, B3), subSat(A2, B2), subSat(A1, B1), subSat(A0, B0)};
  const uint32_t fin = a10 ? 5 : 6;
  for (int m = 0; m < 8; ++m) simd::store(dst + 8 * m, simd::shiftRightBy(Z[m], fin));
}

}  // namespace

template <bool Vector>
void inv16sBody(const int16_t* src, int16_t* dst, bool a10) {
  if constexpr (Vector) {
    inv16sVector(src, dst, a10);
  } else {
    int16_t y[64];
    rowPass(src, y, a10 ? 12 : 11, a10 ? kRoundA10 : kRoundStd);
    columnPass(y, dst, a10 ? 5 : 6);
  }
}
template void inv16sBody<false>(const int16_t*, int16_t*, bool);
template void inv16sBody<true>(const int16_t*, int16_t*, bool);

void inv16s(const int16_t* src, int16_t* dst, bool a10) { inv16sBody<true>(src, dst, a10); }

// The full inverse of the top-left n x n coefficients alone; nothing else of the source is read.
void invCorner(const int16_t* src, int16_t* dst, int n) {
  int16_t b[64] = {};
  for (int u = 0; u < n; ++u)
    for (int v = 0; v < n; ++v) b[8 * u + v] = src[8 * u + v];
  inv16s(b, dst, false);
}

// 4 x 4 means of the 2 x 2 cells; row 4 is not read.
void invTo4x4Scalar(const int16_t* src, int16_t* out16) {
  int16_t Y[8][4] = {};
  for (int r : {0, 1, 2, 3, 5, 6, 7}) {
    const int16_t* x = src + 8 * r;
    const int16_t* w = kW.to4[kRowSet[r]];
    const uint32_t R = static_cast<uint32_t>(kRoundTo4[r]);
    const uint32_t d = wprod(w[0], x[0]), ev = wprod(w[1], x[2]) + wprod(w[2], x[6]);
    const uint32_t e0 = d + ev + R, e1 = d - ev + R;
    const uint32_t o0 = wprod(w[3], x[1]) + wprod(w[4], x[3]) + wprod(w[5], x[5]) + wprod(w[6], x[7]);
    const uint32_t o1 = wprod(w[7], x[1]) + wprod(w[8], x[3]) + wprod(w[9], x[5]) + wprod(w[10], x[7]);
    Y[r][0] = rowOut(e0 + o0, 12);
    Y[r][1] = rowOut(e1 + o1, 12);
    Y[r][2] = rowOut(e1 - o1, 12);
    Y[r][3] = rowOut(e0 - o0, 12);
  }
  for (int c = 0; c < 4; ++c) {
    const int16_t Y0 = Y[0][c], Y1 = Y[1][c], Y2 = Y[2][c], Y3 = Y[3][c], Y5 = Y[5][c], Y6 = Y[6][c], Y7 = Y[7][c];
    const int16_t P = adds(Y3, mulK(Y5, kT3)), Q = subs(Y5, mulK(Y3, kT3));
    const int16_t S = adds(Y1, mulK(Y7, kT1)), W = subs(mulK(Y1, kT1), Y7);
    const int16_t B0 = adds(P, S), B3 = adds(W, Q), T1 = subs(S, P), T2 = subs(W, Q);
    const int16_t B1 = mulK(adds(T1, T2), kC4), B2 = mulK(subs(T1, T2), kC4);
    const int16_t H = adds(subs(mulK(Y2, kT2), Y6), adds(Y2, mulK(Y6, kT2)));
    const int16_t D0 = adds(Y0, Y0), U = adds(H, D0), L = subs(D0, H);
    const int16_t B01 = adds(B1, B0), B23 = adds(B2, B3);
    out16[c] = static_cast<int16_t>(adds(B01, U) >> 6);
    out16[4 + c] = static_cast<int16_t>(adds(B23, L) >> 6);
    out16[8 + c] = static_cast<int16_t>(subs(L, B23) >> 6);
    out16[12 + c] = static_cast<int16_t>(subs(U, B01) >> 6);
  }
}

// 2 x 2 means of the 4 x 4 cells; rows 2, 4 and 6 are not read.
void invTo2x2Scalar(const int16_t* src, int16_t* out4) {
  int16_t Y[8][2] = {};
  for (int r : {0, 1, 3, 5, 7}) {
    const int16_t* x = src + 8 * r;
    const int16_t* w = kW.to2[kRowSet[r]];
    const uint32_t e = wprod(w[0], x[0]) + static_cast<uint32_t>(kRoundTo2[r]);
    const uint32_t o = wprod(w[1], x[1]) + wprod(w[2], x[3]) + wprod(w[3], x[5]) + wprod(w[4], x[7]);
    Y[r][0] = rowOut(e + o, 12);
    Y[r][1] = rowOut(e - o, 12);
  }
  for (int c = 0; c < 2; ++c) {
    const int16_t Y0 = Y[0][c], Y1 = Y[1][c], Y3 = Y[3][c], Y5 = Y[5][c], Y7 = Y[7][c];
    const int16_t P = adds(Y3, mulK(Y5, kT3)), Q = subs(Y5, mulK(Y3, kT3));
    const int16_t S = adds(Y1, mulK(Y7, kT1)), W = subs(mulK(Y1, kT1), Y7);
    const int16_t B0 = adds(P, S), T1 = subs(S, P), B3 = adds(W, Q);
    const int16_t N = mulK(T1, kC4);
    const int16_t Tot = adds(adds(B0, B3), adds(N, N));
    const int16_t D4 = adds(adds(Y0, Y0), adds(Y0, Y0));
    out4[c] = static_cast<int16_t>(adds(D4, Tot) >> 7);
    out4[2 + c] = static_cast<int16_t>(subs(D4, Tot) >> 7);
  }
}

namespace {

// ---- vector bodies of the To forms ----
// The row pass as in inv16sVector (lane r: row r, pair sums by PMADDWD, wrapping like the scalar sums; the
// rows the scalar body skips have zero weights and rounders, and their results are not read), then the
// column pass on the transposed results (lane c: column c of the reduced block).

// [sum][pair][rows 0-3, 4-7][lane]. To4x4: sums e0 = D + Ev, e1 = D - Ev on pairs (x0, x2), (x4, x6) and o0,
// o1 on (x1, x3), (x5, x7). To2x2: e = D on (x0, x2), o on (x1, x3), (x5, x7).
struct ToPairWeights {
  int16_t w[4][2][2][8];
};
template <int N>
constexpr ToPairWeights makeToPairWeights() {
  ToPairWeights t{};
  for (int h = 0; h < 2; ++h)
    for (int l = 0; l < 8; ++l) {
      const int r = 4 * h + l / 2, e = l & 1;
      const bool used = N == 4 ? r != 4 : (r & 1) || r == 0;
      if (!used) continue;
      const int s = kRowSet[r];
      if (N == 4) {
        const int16_t* w = kW.to4[s];
        const int16_t even[2][2] = {{w[0], w[1]}, {0, w[2]}};
        for (int p = 0; p < 2; ++p) {
          t.w[0][p][h][l] = even[p][e];
          t.w[1][p][h][l] = static_cast<int16_t>(e || p ? -even[p][e] : even[p][e]);
          t.w[2][p][h][l] = w[3 + 2 * p + e];
          t.w[3][p][h][l] = w[7 + 2 * p + e];
        }
      } else {
        const int16_t* w = kW.to2[s];
        t.w[0][0][h][l] = e ? 0 : w[0];
        for (int p = 0; p < 2; ++p) t.w[1][p][h][l] = w[1 + 2 * p + e];
      }
    }
  return t;
}
constexpr ToPairWeights kTo4Pairs = makeToPairWeights<4>(), kTo2Pairs = makeToPairWeights<2>();

// Sum s of rows 0-3 (h = 0) or 4-7 (h = 1): the first pair of rowPairs' kind (even, odd) against its
// weights, and with both the second pair too; wrapping modulo 2^32.
WYQ_SIMD_INLINE U32 pairSum(const V16 (&pr)[2][2][2], int kind, const ToPairWeights& t, int s, int h, bool both) {
  U32 r = simd::as<U32>(simd::mulAddPairs(pr[kind][0][h], simd::load<V16>(t.w[s][0][h])));
  if (both) r = r + simd::as<U32>(simd::mulAddPairs(pr[kind][1][h], simd::load<V16>(t.w[s][1][h])));
  return r;
}
// rowOut of both halves' sums: shifted by 12 and saturated to 16 bits, lane r: row r.
WYQ_SIMD_INLINE V16 rowOut12(U32 lo, U32 hi) {
  return simd::packSat<int16_t>(simd::shiftRightBy(simd::as<V32>(lo), 12u), simd::shiftRightBy(simd::as<V32>(hi), 12u));
}
// The odd-row part of the reduced column passes: B0, B3 and T1 (and T2 for To4x4).
struct OddCols {
  V16 B0, B3, T1, T2;
};
WYQ_SIMD_INLINE OddCols oddColumns(V16 Y1, V16 Y3, V16 Y5, V16 Y7) {
  using simd::addSat;
  using simd::subSat;
  const V16 P = addSat(Y3, mulKv<kT3>(Y5)), Q = subSat(Y5, mulKv<kT3>(Y3));
  const V16 S = addSat(Y1, mulKv<kT1>(Y7)), W = subSat(mulKv<kT1>(Y1), Y7);
  return {addSat(P, S), addSat(W, Q), subSat(S, P), subSat(W, Q)};
}

void invTo4x4Vector(const int16_t* src, int16_t* out16) {
  using simd::addSat;
  using simd::subSat;
  V16 pr[2][2][2];
  rowPairs(src, pr);
  U32 e[2][2], o[2][2];  // [sum][half]
  for (int h = 0; h < 2; ++h) {
    const U32 R = simd::as<U32>(simd::load<V32>(kRoundTo4 + 4 * h));
    for (int k = 0; k < 2; ++k) {
      e[k][h] = pairSum(pr, 0, kTo4Pairs, k, h, true) + R;
      o[k][h] = pairSum(pr, 1, kTo4Pairs, 2 + k, h, true);
    }
  }
  V16 y[8] = {rowOut12(e[0][0] + o[0][0], e[0][1] + o[0][1]), rowOut12(e[1][0] + o[1][0], e[1][1] + o[1][1]),
              rowOut12(e[1][0] - o[1][0], e[1][1] - o[1][1]), rowOut12(e[0][0] - o[0][0], e[0][1] - o[0][1]),
              V16{}, V16{}, V16{}, V16{}};
  transpose8(y);  // y[r] lanes 0-3: row r of the 8 x 4 row results
  const OddCols b = oddColumns(y[1], y[3], y[5], y[7]);
  const V16 B1 = mulKv<kC4>(addSat(b.T1, b.T2)), B2 = mulKv<kC4>(subSat(b.T1, b.T2));
  const V16 H = addSat(subSat(mulKv<kT2>(y[2]), y[6]), addSat(y[2], mulKv<kT2>(y[6])));
  const V16 D0 = addSat(y[0], y[0]), U = addSat(H, D0), L = subSat(D0, H);
  const V16 B01 = addSat(B1, b.B0), B23 = addSat(B2, b.B3);
  const V16 r0 = simd::shiftRightBy(addSat(B01, U), 6u), r1 = simd::shiftRightBy(addSat(B23, L), 6u);
  const V16 r2 = simd::shiftRightBy(subSat(L, B23), 6u), r3 = simd::shiftRightBy(subSat(U, B01), 6u);
  simd::store(out16, simd::as<V16>(simd::interleaveLo(simd::as<V64>(r0), simd::as<V64>(r1))));
  simd::store(out16 + 8, simd::as<V16>(simd::interleaveLo(simd::as<V64>(r2), simd::as<V64>(r3))));
}

void invTo2x2Vector(const int16_t* src, int16_t* out4) {
  using simd::addSat;
  using simd::subSat;
  V16 pr[2][2][2];
  rowPairs(src, pr);
  U32 e[2], o[2];
  for (int h = 0; h < 2; ++h) {
    e[h] = pairSum(pr, 0, kTo2Pairs, 0, h, false) + simd::as<U32>(simd::load<V32>(kRoundTo2 + 4 * h));
    o[h] = pairSum(pr, 1, kTo2Pairs, 1, h, true);
  }
  V16 y[8] = {rowOut12(e[0] + o[0], e[1] + o[1]), rowOut12(e[0] - o[0], e[1] - o[1]), V16{}, V16{}, V16{}, V16{},
              V16{}, V16{}};
  transpose8(y);  // y[r] lanes 0-1: row r of the 8 x 2 row results
  const OddCols b = oddColumns(y[1], y[3], y[5], y[7]);
  const V16 N = mulKv<kC4>(b.T1);
  const V16 Tot = addSat(addSat(b.B0, b.B3), addSat(N, N));
  const V16 D4 = addSat(addSat(y[0], y[0]), addSat(y[0], y[0]));
  const V16 r0 = simd::shiftRightBy(addSat(D4, Tot), 7u), r1 = simd::shiftRightBy(subSat(D4, Tot), 7u);
  simd::storePartial(out4, simd::as<V16>(simd::interleaveLo(simd::as<V32>(r0), simd::as<V32>(r1))), 4);
}

}  // namespace

template <int N, bool Vector>
void invToBody(const int16_t* src, int16_t* out) {
  if constexpr (N == 4) Vector ? invTo4x4Vector(src, out) : invTo4x4Scalar(src, out);
  else Vector ? invTo2x2Vector(src, out) : invTo2x2Scalar(src, out);
}
template void invToBody<4, false>(const int16_t*, int16_t*);
template void invToBody<4, true>(const int16_t*, int16_t*);
template void invToBody<2, false>(const int16_t*, int16_t*);
template void invToBody<2, true>(const int16_t*, int16_t*);

inline uint8_t sat8(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

template <bool Vector>
void toPixels(const int16_t* t, uint8_t* dst, intptr_t step, int16_t addVal, uint8_t lo, uint8_t hi) {
  if constexpr (Vector) {
    // Two rows per register: the sum wraps in unsigned lanes, the pack saturates to 0 ... 255.
    using U8 = simd::Vec<uint8_t, 16>;
    const U16 a = simd::splat<U16>(static_cast<uint16_t>(addVal));
    const U8 vlo = simd::splat<U8>(lo), vhi = simd::splat<U8>(hi);
    for (int m = 0; m < 8; m += 2) {
      const V16 r0 = simd::as<V16>(simd::as<U16>(simd::load<V16>(t + 8 * m)) + a);
      const V16 r1 = simd::as<V16>(simd::as<U16>(simd::load<V16>(t + 8 * m + 8)) + a);
      const U8 p = simd::minOf(simd::maxOf(simd::packSat<uint8_t>(r0, r1), vlo), vhi);
      uint8_t b[16];
      __builtin_memcpy(b, &p, 16);
      __builtin_memcpy(dst + m * step, b, 8);
      __builtin_memcpy(dst + (m + 1) * step, b + 8, 8);
    }
  } else {
    for (int m = 0; m < 8; ++m)
      for (int c = 0; c < 8; ++c) {
        int p = sat8(wrapAdd(t[8 * m + c], addVal));
        p = p < lo ? lo : p;
        p = p > hi ? hi : p;
        dst[m * step + c] = static_cast<uint8_t>(p);
      }
  }
}
template void toPixels<false>(const int16_t*, uint8_t*, intptr_t, int16_t, uint8_t, uint8_t);
template void toPixels<true>(const int16_t*, uint8_t*, intptr_t, int16_t, uint8_t, uint8_t);

}  // namespace dct
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::dct;

#define WYQ_DCT_INV_PAIR(NAME, CALL)                                                        \
  extern "C" StatusCode WYQ_FN(NAME##_C1)(const Wyq16s* pSrc, Wyq16s* pDst) {               \
    if (!pSrc || !pDst) return ErrNullPointer;                                              \
    const int16_t* s = pSrc;                                                                \
    int16_t* d = pDst;                                                                      \
    CALL;                                                                                   \
    return StatusOk;                                                                        \
  }                                                                                         \
  WYQ_CHECK_SIGNATURE(NAME##_C1);                                                           \
  extern "C" StatusCode WYQ_FN(NAME##_C1I)(Wyq16s* pSrcDst) {                               \
    if (!pSrcDst) return ErrNullPointer;                                                    \
    const int16_t* s = pSrcDst;                                                             \
    int16_t* d = pSrcDst;                                                                   \
    CALL;                                                                                   \
    return StatusOk;                                                                        \
  }                                                                                         \
  WYQ_CHECK_SIGNATURE(NAME##_C1I);

WYQ_DCT_INV_PAIR(wyqiDCT8x8Inv_16s, inv16s(s, d, false))
WYQ_DCT_INV_PAIR(wyqiDCT8x8Inv_A10_16s, inv16s(s, d, true))
WYQ_DCT_INV_PAIR(wyqiDCT8x8Inv_4x4_16s, invCorner(s, d, 4))
WYQ_DCT_INV_PAIR(wyqiDCT8x8Inv_2x2_16s, invCorner(s, d, 2))
// The To forms build their result apart and write only its 16 or 4 elements.
WYQ_DCT_INV_PAIR(wyqiDCT8x8To4x4Inv_16s, int16_t r[16]; (invToBody<4, true>(s, r)); __builtin_memcpy(d, r, sizeof r))
WYQ_DCT_INV_PAIR(wyqiDCT8x8To2x2Inv_16s, int16_t r[4]; (invToBody<2, true>(s, r)); __builtin_memcpy(d, r, sizeof r))

extern "C" StatusCode WYQ_FN(wyqiDCT8x8Inv_16s_C1R)(const Wyq16s* pSrc, Wyq16s* pDst, int32_t dstStep) {
  if (!pSrc || !pDst) return ErrNullPointer;
  if (dstStep <= 0) return ErrStep;
  int16_t t[64];
  inv16s(pSrc, t, false);
  for (int m = 0; m < 8; ++m)
    __builtin_memcpy(reinterpret_cast<uint8_t*>(pDst) + static_cast<intptr_t>(m) * dstStep, t + 8 * m, 16);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiDCT8x8Inv_16s_C1R);
extern "C" StatusCode WYQ_FN(wyqiDCT8x8Inv_16s8u_C1R)(const Wyq16s* pSrc, Wyq8u* pDst, int32_t dstStep) {
  if (!pSrc || !pDst) return ErrNullPointer;
  if (dstStep <= 0) return ErrStep;
  int16_t t[64];
  inv16s(pSrc, t, false);
  toPixels<true>(t, pDst, dstStep, 0, 0, 255);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiDCT8x8Inv_16s8u_C1R);
extern "C" StatusCode WYQ_FN(wyqiDCT8x8InvLSClip_16s8u_C1R)(const Wyq16s* pSrc, Wyq8u* pDst, int32_t dstStep,
                                                            Wyq16s addVal, Wyq8u clipDown, Wyq8u clipUp) {
  if (!pSrc || !pDst) return ErrNullPointer;
  if (dstStep <= 0) return ErrStep;
  int16_t t[64];
  inv16s(pSrc, t, false);
  // Down first, then up: clipDown above clipUp gives clipUp.
  toPixels<true>(t, pDst, dstStep, addVal, clipDown, clipUp);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiDCT8x8InvLSClip_16s8u_C1R);
