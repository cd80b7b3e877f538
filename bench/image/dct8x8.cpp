// The fixed 8 x 8 DCT in single precision against cv::dct on 8 x 8 matrices (one thread), checked within
// both sides' rounding; the 16-bit forward and inverse transforms and the zigzag gather against plain loops
// of the same integer steps (the same weight tables and rounders, saturating 16-bit column steps, wrapping
// 32-bit row sums), as are the reduced inverses to 4 x 4 and 2 x 2 cell means, all checked at start-up. The
// operand is a run of contiguous 64-element blocks, as many as the region (64 x 64) or the whole image
// (1920 x 1080) holds, each transformed on its own into the destination.
#include <cmath>
#include <cstdint>
#include <string>

#include "bench_support.h"
#include "image/image_bench.h"
#include "wyq/wyqimage.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/core.hpp>
#endif

namespace wyq::bench {

namespace {

// ---- plain loops of the 16-bit transforms ----

int16_t sat16(int32_t a) { return static_cast<int16_t>(a < -32768 ? -32768 : a > 32767 ? 32767 : a); }
int16_t adds(int16_t a, int16_t b) { return sat16(int32_t{a} + b); }
int16_t subs(int16_t a, int16_t b) { return sat16(int32_t{a} - b); }
int16_t shl(int16_t a, int n) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint16_t>(a) << n)); }
int16_t mulhi(int16_t a, int32_t c) { return static_cast<int16_t>((int32_t{a} * c) >> 16); }
int16_t or1(int16_t a) { return static_cast<int16_t>(a | 1); }

struct PlainTables {
  int16_t fwd[8][8][4];  // 2^14 K_u beta_v cos((2j + 1) v pi/16)
  int16_t inv[5][8];     // 2^15 cos(s pi/16) cos(j pi/16)
  int16_t to4[5][11];    // the row inverse's means over column pairs: D, E2, E6, O1a ... O7a, O1b ... O7b
  int16_t to2[5][5];     // its means over columns 0 ... 3: D, L1, L3, L5, L7
  int32_t zigzag[64];    // zigzag position -> natural index
  PlainTables() {
    const double pi = 3.14159265358979323846, r2 = std::sqrt(2.0);
    const double k[8] = {1, r2 * std::cos(pi / 16), r2 * std::cos(pi / 8), r2 * std::cos(3 * pi / 16),
                         1, r2 * std::cos(3 * pi / 16), r2 * std::cos(pi / 8), r2 * std::cos(pi / 16)};
    for (int u = 0; u < 8; ++u)
      for (int v = 0; v < 8; ++v)
        for (int j = 0; j < 4; ++j)
          fwd[u][v][j] = static_cast<int16_t>(std::round(16384.0 * k[u] * (v ? r2 : 1.0) * std::cos((2 * j + 1) * v * pi / 16)));
    for (int s = 0; s < 5; ++s)
      for (int j = 0; j < 8; ++j) inv[s][j] = static_cast<int16_t>(std::round(32768 * std::cos(s * pi / 16) * std::cos(j * pi / 16)));
    for (int s = 1; s < 5; ++s) {
      const double cs = 32768 * std::cos(s * pi / 16);
      const auto a = [&](int k) { return k ? 1.0 : 1 / std::sqrt(2.0); };
      const auto cell = [&](int p, int k) {
        return static_cast<int16_t>(
            std::round(cs * a(k) * (std::cos((4 * p + 1) * k * pi / 16) + std::cos((4 * p + 3) * k * pi / 16)) / 2));
      };
      const int cells[11][2] = {{0, 0}, {0, 2}, {0, 6}, {0, 1}, {0, 3}, {0, 5}, {0, 7}, {1, 1}, {1, 3}, {1, 5}, {1, 7}};
      for (int i = 0; i < 11; ++i) to4[s][i] = cell(cells[i][0], cells[i][1]);
      const int halves[5] = {0, 1, 3, 5, 7};
      for (int i = 0; i < 5; ++i) {
        double sum = 0;
        for (int j = 0; j < 4; ++j) sum += std::cos((2 * j + 1) * halves[i] * pi / 16);
        to2[s][i] = static_cast<int16_t>(std::round(cs * a(halves[i]) * sum / 4));
      }
    }
    int i = 0;
    for (int d = 0; d < 15; ++d)
      for (int q = d < 8 ? 0 : d - 7; q <= (d < 8 ? d : 7); ++q) {
        const int row = d % 2 ? q : d - q;
        zigzag[i++] = 8 * row + d - row;
      }
  }
};
const PlainTables& plainTables() {
  static const PlainTables t;
  return t;
}

[[gnu::noinline]] void plainFwd16s(const int16_t* __restrict f, int16_t* __restrict out, const PlainTables& tb) {
  constexpr int16_t T1 = 13036, T2 = 27146, T3 = -21746, C4 = 23170;
  int16_t y[64];
  for (int x = 0; x < 8; ++x) {
    const int16_t* r = f + x;
    const int16_t t0 = adds(r[0], r[56]), t1 = adds(r[8], r[48]), t2 = adds(r[16], r[40]), t3 = adds(r[24], r[32]);
    const int16_t d0 = subs(r[0], r[56]), d1 = subs(r[8], r[48]), d2 = subs(r[16], r[40]), d3 = subs(r[24], r[32]);
    const int16_t a1 = shl(t1, 3), a2 = shl(t2, 3), m12 = subs(a1, a2), p12 = adds(a1, a2);
    const int16_t m03 = shl(subs(t0, t3), 3), p03 = shl(adds(t0, t3), 3);
    y[x] = adds(p03, p12);
    y[32 + x] = subs(p03, p12);
    y[16 + x] = or1(adds(mulhi(m12, T2), m03));
    y[48 + x] = or1(subs(mulhi(m03, T2), m12));
    const int16_t b1 = shl(d1, 4), b2 = shl(d2, 4), b0 = shl(d0, 3), b3 = shl(d3, 3);
    const int16_t p = or1(mulhi(adds(b1, b2), C4)), q = mulhi(subs(b1, b2), C4);
    const int16_t e1 = adds(b3, q), e2 = subs(b3, q), f1 = adds(b0, p), f2 = subs(b0, p);
    y[8 + x] = or1(adds(mulhi(e1, T1), f1));
    y[56 + x] = subs(mulhi(f1, T1), e1);
    y[24 + x] = subs(f2, adds(mulhi(e2, T3), e2));
    y[40 + x] = adds(adds(mulhi(f2, T3), f2), e2);
  }
  for (int u = 0; u < 8; ++u) {
    const int16_t* z = y + 8 * u;
    int16_t sd[2][4];
    for (int j = 0; j < 4; ++j) sd[0][j] = adds(z[j], z[7 - j]), sd[1][j] = subs(z[j], z[7 - j]);
    for (int v = 0; v < 8; ++v) {
      uint32_t acc = 1u << 19;
      for (int j = 0; j < 4; ++j) acc += static_cast<uint32_t>(int32_t{tb.fwd[u][v][j]} * sd[v & 1][j]);
      out[8 * u + v] = sat16(static_cast<int32_t>(acc) >> 20);
    }
  }
}

[[gnu::noinline]] void plainInv16s(const int16_t* __restrict src, int16_t* __restrict out, const PlainTables& tb) {
  constexpr int32_t T1 = 13036, T2 = 27146, T3 = 43790, C4 = 46341;
  constexpr int kRowSet[8] = {4, 1, 2, 3, 4, 3, 2, 1};
  constexpr int32_t kRound[8] = {65536, 2901, 2260, 1704, 1024, 455, 512, 373};
  const auto w = [](int32_t k, int16_t x) { return static_cast<uint32_t>(k * int32_t{x}); };
  int16_t y[64];
  for (int r = 0; r < 8; ++r) {
    const int16_t* x = src + 8 * r;
    const int16_t* K = tb.inv[kRowSet[r]];
    const uint32_t R = static_cast<uint32_t>(kRound[r]), a0 = w(K[4], x[0]), a4 = w(K[4], x[4]);
    const uint32_t e[4] = {a0 + w(K[2], x[2]) + a4 + w(K[6], x[6]) + R, a0 + w(K[6], x[2]) - a4 - w(K[2], x[6]) + R,
                           a0 - w(K[6], x[2]) - a4 + w(K[2], x[6]) + R, a0 - w(K[2], x[2]) + a4 - w(K[6], x[6]) + R};
    const uint32_t o[4] = {w(K[1], x[1]) + w(K[3], x[3]) + w(K[5], x[5]) + w(K[7], x[7]),
                           w(K[3], x[1]) - w(K[7], x[3]) - w(K[1], x[5]) - w(K[5], x[7]),
                           w(K[5], x[1]) - w(K[1], x[3]) + w(K[7], x[5]) + w(K[3], x[7]),
                           w(K[7], x[1]) - w(K[5], x[3]) + w(K[3], x[5]) - w(K[1], x[7])};
    for (int k = 0; k < 4; ++k) {
      y[8 * r + k] = sat16(static_cast<int32_t>(e[k] + o[k]) >> 11);
      y[8 * r + 7 - k] = sat16(static_cast<int32_t>(e[k] - o[k]) >> 11);
    }
  }
  for (int c = 0; c < 8; ++c) {
    const int16_t* Y = y + c;
    const int16_t P = adds(Y[24], mulhi(Y[40], T3)), Q = subs(Y[40], mulhi(Y[24], T3));
    const int16_t S = adds(Y[8], mulhi(Y[56], T1)), W = subs(mulhi(Y[8], T1), Y[56]);
    const int16_t B0 = adds(P, S), B3 = adds(W, Q), U1 = subs(S, P), U2 = subs(W, Q);
    const int16_t B1 = mulhi(adds(U1, U2), C4), B2 = mulhi(subs(U1, U2), C4);
    const int16_t H1 = adds(Y[16], mulhi(Y[48], T2)), H2 = subs(mulhi(Y[16], T2), Y[48]);
    const int16_t G0 = adds(Y[0], Y[32]), G1 = subs(Y[0], Y[32]);
    const int16_t A0 = adds(G0, H1), A3 = subs(G0, H1), A1 = adds(G1, H2), A2 = subs(G1, H2);
    const int16_t Z[8] = {adds(A0, B0), adds(A1, B1), adds(A2, B2), adds(A3, B3),
                          subs(A3, B3), subs(A2, B2), subs(A1, B1), subs(A0, B0)};
    for (int m = 0; m < 8; ++m) out[8 * m + c] = static_cast<int16_t>(Z[m] >> 6);
  }
}

// The reduced inverses: the row pass of the 8 x 8 inverse with the column-pair (To4x4) or column-quarter
// (To2x2) means of its weights and doubled rounders, shifted by 12; then the column pass's steps combined
// into the cell means, shifted by 6 (To4x4) or 7 (To2x2). Row 4 (To2x2: rows 2, 4, 6) is not read.
[[gnu::noinline]] void plainTo4x4(const int16_t* __restrict src, int16_t* __restrict out, const PlainTables& tb) {
  constexpr int32_t T1 = 13036, T2 = 27146, T3 = 43790, C4 = 46341;
  constexpr int kRowSet[8] = {4, 1, 2, 3, 4, 3, 2, 1};
  constexpr int32_t kRound[8] = {66560, 5802, 4520, 3408, 0, 910, 1024, 746};
  const auto w = [](int32_t k, int16_t x) { return static_cast<uint32_t>(k * int32_t{x}); };
  int16_t Y[8][4] = {};
  for (int r = 0; r < 8; ++r) {
    if (r == 4) continue;
    const int16_t* x = src + 8 * r;
    const int16_t* K = tb.to4[kRowSet[r]];
    const uint32_t d = w(K[0], x[0]), ev = w(K[1], x[2]) + w(K[2], x[6]), R = static_cast<uint32_t>(kRound[r]);
    const uint32_t e0 = d + ev + R, e1 = d - ev + R;
    const uint32_t o0 = w(K[3], x[1]) + w(K[4], x[3]) + w(K[5], x[5]) + w(K[6], x[7]);
    const uint32_t o1 = w(K[7], x[1]) + w(K[8], x[3]) + w(K[9], x[5]) + w(K[10], x[7]);
    Y[r][0] = sat16(static_cast<int32_t>(e0 + o0) >> 12);
    Y[r][1] = sat16(static_cast<int32_t>(e1 + o1) >> 12);
    Y[r][2] = sat16(static_cast<int32_t>(e1 - o1) >> 12);
    Y[r][3] = sat16(static_cast<int32_t>(e0 - o0) >> 12);
  }
  for (int c = 0; c < 4; ++c) {
    const int16_t P = adds(Y[3][c], mulhi(Y[5][c], T3)), Q = subs(Y[5][c], mulhi(Y[3][c], T3));
    const int16_t S = adds(Y[1][c], mulhi(Y[7][c], T1)), W = subs(mulhi(Y[1][c], T1), Y[7][c]);
    const int16_t B0 = adds(P, S), B3 = adds(W, Q), U1 = subs(S, P), U2 = subs(W, Q);
    const int16_t B1 = mulhi(adds(U1, U2), C4), B2 = mulhi(subs(U1, U2), C4);
    const int16_t H = adds(subs(mulhi(Y[2][c], T2), Y[6][c]), adds(Y[2][c], mulhi(Y[6][c], T2)));
    const int16_t D0 = adds(Y[0][c], Y[0][c]), U = adds(H, D0), L = subs(D0, H);
    const int16_t B01 = adds(B1, B0), B23 = adds(B2, B3);
    out[c] = static_cast<int16_t>(adds(B01, U) >> 6);
    out[4 + c] = static_cast<int16_t>(adds(B23, L) >> 6);
    out[8 + c] = static_cast<int16_t>(subs(L, B23) >> 6);
    out[12 + c] = static_cast<int16_t>(subs(U, B01) >> 6);
  }
}

[[gnu::noinline]] void plainTo2x2(const int16_t* __restrict src, int16_t* __restrict out, const PlainTables& tb) {
  constexpr int32_t T1 = 13036, T3 = 43790, C4 = 46341;
  constexpr int kRowSet[8] = {4, 1, 2, 3, 4, 3, 2, 1};
  constexpr int32_t kRound[8] = {67072, 5802, 0, 3408, 0, 910, 0, 746};
  const auto w = [](int32_t k, int16_t x) { return static_cast<uint32_t>(k * int32_t{x}); };
  int16_t Y[8][2] = {};
  for (int r : {0, 1, 3, 5, 7}) {
    const int16_t* x = src + 8 * r;
    const int16_t* K = tb.to2[kRowSet[r]];
    const uint32_t e = w(K[0], x[0]) + static_cast<uint32_t>(kRound[r]);
    const uint32_t o = w(K[1], x[1]) + w(K[2], x[3]) + w(K[3], x[5]) + w(K[4], x[7]);
    Y[r][0] = sat16(static_cast<int32_t>(e + o) >> 12);
    Y[r][1] = sat16(static_cast<int32_t>(e - o) >> 12);
  }
  for (int c = 0; c < 2; ++c) {
    const int16_t P = adds(Y[3][c], mulhi(Y[5][c], T3)), Q = subs(Y[5][c], mulhi(Y[3][c], T3));
    const int16_t S = adds(Y[1][c], mulhi(Y[7][c], T1)), W = subs(mulhi(Y[1][c], T1), Y[7][c]);
    const int16_t B0 = adds(P, S), U1 = subs(S, P), B3 = adds(W, Q);
    const int16_t N = mulhi(U1, C4);
    const int16_t Tot = adds(adds(B0, B3), adds(N, N));
    const int16_t D4 = adds(adds(Y[0][c], Y[0][c]), adds(Y[0][c], Y[0][c]));
    out[c] = static_cast<int16_t>(adds(D4, Tot) >> 7);
    out[2 + c] = static_cast<int16_t>(subs(D4, Tot) >> 7);
  }
}

[[gnu::noinline]] void plainZigzag(const int16_t* __restrict src, int16_t* __restrict out, const PlainTables& tb) {
  for (int i = 0; i < 64; ++i) out[i] = src[tb.zigzag[i]];
}

// wyq's 16-bit block transform name against the plain loop, over the blocks of the shape (outputs 64
// elements apart, the reduced forms' 16 or 4 at the start of each), checked at start-up.
void vsPlain(const char* name, const char* wyqName, void (*plain)(const int16_t*, int16_t*, const PlainTables&)) {
  using Fn = decltype(&wyqiDCT8x8Fwd_16s_C1);
  const auto fn = wyqFunction<Fn>(wyqName);
  if (!fn) return;
  constexpr int px = 2;
  const auto blocks = [](size_t bytes) {
    const ImageShape s = shapeOf(bytes, px);
    return s.width * s.height / 64;
  };
  registerPair(
      name, "loop",
      [=](size_t bytes) {
        const int16_t* a = reinterpret_cast<const int16_t*>(src(0));
        int16_t* o = reinterpret_cast<int16_t*>(dst());
        const int n = blocks(bytes);
        return [=] {
          for (int b = 0; b < n; ++b) fn(a + 64 * b, o + 64 * b);
        };
      },
      [=](size_t bytes) {
        const int16_t* a = reinterpret_cast<const int16_t*>(src(0));
        int16_t* o = reinterpret_cast<int16_t*>(dst());
        const int n = blocks(bytes);
        const PlainTables* tb = &plainTables();
        return [=] {
          for (int b = 0; b < n; ++b) plain(a + 64 * b, o + 64 * b, *tb);
        };
      },
      exactOn<Wyq16s>(), imageSizes(px));
}

void registerPlainCases() {
  vsPlain("DCT8x8Fwd_16s_C1", "wyqiDCT8x8Fwd_16s_C1", plainFwd16s);
  vsPlain("DCT8x8Inv_16s_C1", "wyqiDCT8x8Inv_16s_C1", plainInv16s);
  vsPlain("ZigzagFwd8x8_16s_C1", "wyqiZigzagFwd8x8_16s_C1", plainZigzag);
  vsPlain("DCT8x8To4x4Inv_16s_C1", "wyqiDCT8x8To4x4Inv_16s_C1", plainTo4x4);
  vsPlain("DCT8x8To2x2Inv_16s_C1", "wyqiDCT8x8To2x2Inv_16s_C1", plainTo2x2);
}

#ifdef WYQ_HAVE_OPENCV4

void dct8x8(bool fwd) {
  using Fn = decltype(&wyqiDCT8x8Fwd_32f_C1);
  const char* wyqName = fwd ? "wyqiDCT8x8Fwd_32f_C1" : "wyqiDCT8x8Inv_32f_C1";
  const auto fn = wyqFunction<Fn>(wyqName);
  if (!fn) return;
  constexpr int px = 4;
  auto blocks = [](const ImageShape& s) { return s.width * s.height / 64; };
  auto wyq = [=](const ImageShape& s) {
    const float* a = reinterpret_cast<const float*>(src(0));
    float* o = reinterpret_cast<float*>(dst());
    const int n = blocks(s);
    return [=] {
      for (int b = 0; b < n; ++b) fn(a + 64 * b, o + 64 * b);
    };
  };
  auto cv = [=](const ImageShape& s) {
    float* a = reinterpret_cast<float*>(src(0));
    float* o = reinterpret_cast<float*>(dst());
    const int n = blocks(s), flags = fwd ? 0 : cv::DCT_INVERSE;
    return [=] {
      for (int b = 0; b < n; ++b) {
        const cv::Mat in(8, 8, CV_32F, a + 64 * b);
        cv::Mat out(8, 8, CV_32F, o + 64 * b);
        cv::dct(in, out, flags);
      }
    };
  };
  // Both the orthonormal transform, summed in other orders: checked on pixels (the blocks the check's image
  // holds), each side rounding in 2 log2(8) = 6 stages and a scaling, within a unit in the last place of the
  // largest output each: below 2^11 forward (the DC term, 64 255 / 8), below 2^12 inverse (255 (1/sqrt 8 +
  // 7/2)^2): 2 x 8 units of 2^-13 and 2^-12 apart at most.
  vsOpenCv(fwd ? "DCT8x8Fwd_32f_C1" : "DCT8x8Inv_32f_C1", wyqName, px, wyq, cv,
           pixelsApart<Wyq32f>(fwd ? 16 * 0x1p-13 : 16 * 0x1p-12));
}

void registerDct8x8Cases() {
  dct8x8(true);
  dct8x8(false);
  registerPlainCases();
}

#else

void registerDct8x8Cases() {
  skip("8 x 8 DCT", "OpenCV (pkg-config opencv4) was not found at configure time");
  registerPlainCases();
}

#endif

}  // namespace

const CaseSource kDct8x8Cases(registerDct8x8Cases);

}  // namespace wyq::bench
