// The cubic affine warp's per-pixel core and its row families (in-memory, constant, replicate and
// transparent borders), one template over element type and channel count. Included by affine_rows.h,
// whose Frame, RowTerms, intPart and store it uses.
//
// Weights: the two-parameter cubic kernel in B and C, w_j(t) = ((M0 + M1 t) + M2 t^2) + M3 t^3, the
// table held in single precision (double for 64f). Blend order, fixed in every member and build:
// h_r = ((v0 wx0 + v1 wx1) + v2 wx2) + v3 wx3, then ((h0 wy0 + h1 wy1) + h2 wy2) + h3 wy3.
// The split of a coordinate into base and fraction is a position: it is the round-to-nearest one
// whatever the caller's rounding mode; only the store follows the mode.
#ifndef WYQ_IMAGE_WARP_AFFINE_CUBIC_H
#define WYQ_IMAGE_WARP_AFFINE_CUBIC_H

WYQ_NS_BEGIN
namespace image {
namespace warp {
namespace rows {

template <class T>
struct CubicCoeffs {
  Acc<T> m[4][4];  // [power][tap k-1 .. k+2]
};

template <class T>
CubicCoeffs<T> computeCubicCoeffs(double B, double C) {
  using A = Acc<T>;
  const double v0 = 0.16666666666666666 * B, v1 = (0.5 * B) + C, v2 = C + ((0.5 * B) + C);
  const double v3 = (-0.16666666666666666 * B) - C, v4 = (-0.3333333333333333 * B) + 1, v5 = ((B - 3) + B) + C;
  const double v6 = ((-1.5 * B) + 2) - C, v7 = (((2.5 * B) - 3) + C) + C, v8 = C;
  const A a0 = static_cast<A>(v0), a1 = static_cast<A>(v1), a2 = static_cast<A>(v2), a3 = static_cast<A>(v3);
  const A a4 = static_cast<A>(v4), a5 = static_cast<A>(v5), a6 = static_cast<A>(v6), a7 = static_cast<A>(v7);
  const A a8 = static_cast<A>(v8);
  return CubicCoeffs<T>{{{a0, a4, a0, 0}, {-a1, 0, a1, 0}, {a2, a5, -a7, -a8}, {a3, a6, -a6, -a3}}};
}

// The four weights at fraction t after the flush of t, t^2 and t^3 (each test strict, on the flushed t).
template <class T>
inline void cubicWeights(const CubicCoeffs<T>& M, Acc<T> t, Acc<T> w[4]) {
  using A = Acc<T>;
  constexpr bool d = sizeof(A) == 8;
  const A th0 = d ? static_cast<A>(1e-32) : static_cast<A>(1e-16f);
  const A th1 = d ? static_cast<A>(1e-16) : static_cast<A>(1e-8f);
  const A th2 = d ? static_cast<A>(2.1544e-11) : static_cast<A>(4.6416e-6f);
  const A a = t < 0 ? -t : t;
  if (!(a > th0)) t = 0;
  const A at = t < 0 ? -t : t;
  const A t2 = at > th1 ? t * t : A(0);
  const A t3 = at > th2 ? (t * t) * t : A(0);
  for (int j = 0; j < 4; ++j) w[j] = ((M.m[0][j] + M.m[1][j] * t) + M.m[2][j] * t2) + M.m[3][j] * t3;
}

// Far finite coordinates land beyond their own edge (replicate and transparent rows): 2^30 keeps every
// tap index inside int32 and the fraction 0.
inline double clampFar(double v) {
  return v > 0x1p30 ? 0x1p30 : v < -0x1p30 ? -0x1p30 : v;
}

struct CubicFrame {
  int32_t maxX, maxY;  // the largest column and row the taps may read
  int32_t minX, minY;  // the smallest (0, or -1 for an in-memory side)
};

// The split of v raised to lo (0 or 1) and then lowered to hi: the limits applied to the point before
// its integer part give the same index, since every point below lo, a NaN and a point at or beyond 2^31
// (whose split is -2^31) give lo, and truncation of a limited point is its floor.
inline int32_t limitedBase(double v, int32_t lo, int32_t hi) {
  double c = v > lo && v < 2147483648.0 ? v : static_cast<double>(lo);
  c = c < hi ? c : static_cast<double>(hi);
  return static_cast<int32_t>(c);
}

// One channel's blend of the 4 x 4 samples s[r][j] (pointers to the tap pixels).
template <class T, int C>
inline void blend16(const T* const s[4][4], const Acc<T> wx[4], const Acc<T> wy[4], T* d) {
  using A = Acc<T>;
  for (int k = 0; k < C; ++k) {
    A h[4];
    for (int r = 0; r < 4; ++r)
      h[r] = ((static_cast<A>(s[r][0][k]) * wx[0] + static_cast<A>(s[r][1][k]) * wx[1]) +
              static_cast<A>(s[r][2][k]) * wx[2]) +
             static_cast<A>(s[r][3][k]) * wx[3];
    d[k] = store<T>(((h[0] * wy[0] + h[1] * wy[1]) + h[2] * wy[2]) + h[3] * wy[3]);
  }
}

enum class CRule { Direct, Inside, Band, Clamped };

// One destination pixel at source point (xs, ys).
//   Direct: base clamped to minX + 1 .. maxX - 2 (in-memory rows: 0 .. maxX - 2 with minX = -1).
//   Inside: base clamped to minX + 1 .. maxX - 2, taps read directly (minX is 0 except for the
//   transparent rows' left or top side in memory).
//   Band: taps outside minX .. maxX (or the rows) take the border pixel, all channels at once.
//   Clamped: far points brought to +-2^30, each tap clamped into the readable range.
template <class T, int C, CRule R>
inline void cubicPixel(const Frame& f, const CubicFrame& cf, const CubicCoeffs<T>& M, double xs, double ys,
                       const T* border, T* d) {
  using A = Acc<T>;
  if constexpr (R == CRule::Clamped) xs = clampFar(xs), ys = clampFar(ys);
  int32_t kx, ky;
  if constexpr (R == CRule::Direct || R == CRule::Inside) {
    kx = limitedBase(xs, cf.minX + 1, cf.maxX - 2), ky = limitedBase(ys, cf.minY + 1, cf.maxY - 2);
  } else {
    kx = intPart<false>(xs), ky = intPart<false>(ys);
  }
  A wx[4], wy[4];
  cubicWeights<T>(M, static_cast<A>(xs - kx), wx);
  cubicWeights<T>(M, static_cast<A>(ys - ky), wy);
  const T* s[4][4];
  if constexpr (R == CRule::Direct || R == CRule::Inside) {
    // The limited base keeps the four taps within minX .. maxX: the in-memory rows have maxX >= 2 with
    // minX = -1, and the callers take the inside rule only with four readable columns and rows.
    const T* p = srcPx<T, C>(f, kx - 1, ky - 1);
    for (int r = 0; r < 4; ++r, p = reinterpret_cast<const T*>(reinterpret_cast<const uint8_t*>(p) + f.srcStep))
      for (int j = 0; j < 4; ++j) s[r][j] = p + j * C;
    blend16<T, C>(s, wx, wy, d);
    return;
  }
  for (int r = 0; r < 4; ++r) {
    int64_t ry = int64_t{ky} - 1 + r;
    const bool rowIn = ry >= cf.minY && ry <= cf.maxY;
    if constexpr (R != CRule::Band) ry = ry < cf.minY ? cf.minY : ry > cf.maxY ? cf.maxY : ry;
    for (int j = 0; j < 4; ++j) {
      int64_t cx = int64_t{kx} - 1 + j;
      if constexpr (R == CRule::Band) {
        const bool colIn = cx >= cf.minX && cx <= cf.maxX;
        s[r][j] = rowIn && colIn ? srcPx<T, C>(f, static_cast<int32_t>(cx), static_cast<int32_t>(ry)) : border;
      } else {
        cx = cx < cf.minX ? cf.minX : cx > cf.maxX ? cf.maxX : cx;
        s[r][j] = srcPx<T, C>(f, static_cast<int32_t>(cx), static_cast<int32_t>(ry));
      }
    }
  }
  blend16<T, C>(s, wx, wy, d);
}

// Whether cubicBlock reads 8u three- and four-channel tap rows whole (cubicTapRowBlock): in the builds
// with the widening loads (SSE4.1 on); without them the element copies stay.
template <class T, int C>
constexpr bool kCubicTapRows = sizeof(T) == 1 && C > 1 && simd::kHasLaneInserts;

// Whether a block's tap rows may be read as 16 bytes each: always for four channels (the four taps);
// three channels read 4 bytes past their 12, so every pixel's last tap row must end 4 bytes before the
// end of the readable range (row maxY up to column maxX).
template <int C>
inline bool cubicTapRows(const Frame& f, const CubicFrame& cf, const int32_t* kx, const int32_t* ky) {
  if constexpr (C == 3) {
    const int64_t end = int64_t{f.srcStep} * cf.maxY + (int64_t{cf.maxX} + 1) * 3;
    for (int k = 0; k < kInnerBlock; ++k)
      if (int64_t{f.srcStep} * (int64_t{ky[k]} + 2) + (int64_t{kx[k]} - 1) * 3 + 16 > end) return false;
  }
  return true;
}

// cubicBlock's blend for 8u pixels of three or four channels whose 4 x 4 taps start at (kx[k] - 1,
// ky[k] - 1) and whose weights are w[axis][tap][pixel]: each pixel's tap row loaded as 16 bytes (three
// channels: moved to four bytes a tap, the fourth byte zero) and widened in lanes, a register holding P4
// pixels' four lanes of one tap; each pixel's weights in its four lanes; the same products and sums per
// element as cubicBlock's; stored with saturation (four channels: all four lanes; three: the first three
// of each pixel). On 640 x 480 rotations the rows' inside runs ran at 2.5 to 2.8 (four channels) and 1.4
// to 1.7 (three) times the speed of the element copies (AVX2 and SSE4.2).
// (L, the lanes of the build's integer register, a parameter so that only its own form is compiled.)
template <int C, int L = simd::kIntBytes / 4>
inline void cubicTapRowBlock(const Frame& f, const int32_t* kx, const int32_t* ky, const float (&w)[2][4][kInnerBlock],
                             uint8_t* d) {
  using VF = simd::Vec<float, 4 * L>;
  using VI = simd::Vec<int32_t, 4 * L>;
  constexpr int P4 = L / 4, R = kInnerBlock / P4;
  static_assert(P4 == 1 || P4 == 2, "one or two pixels a register");
  static constexpr uint8_t kSpread3[16] = {0, 1, 2, 0x80, 3, 4, 5, 0x80, 6, 7, 8, 0x80, 9, 10, 11, 0x80};
  VI out[R];
  for (int e = 0; e < R; ++e) {
    const int k0 = e * P4;
    // Each pixel's weight in its four lanes: a broadcast, or a lane permutation of the register of
    // weights that holds the two pixels.
    VF wxv[4], wyv[4];
    for (int j = 0; j < 4; ++j) {
      if constexpr (P4 == 1) {
        wxv[j] = simd::splat<VF>(w[0][j][k0]), wyv[j] = simd::splat<VF>(w[1][j][k0]);
      } else {
        const int m = k0 % L, at = k0 - m;
        const VI spread = {m, m, m, m, m + 1, m + 1, m + 1, m + 1};
        wxv[j] = simd::permuteLanes(simd::load<VF>(w[0][j] + at), spread);
        wyv[j] = simd::permuteLanes(simd::load<VF>(w[1][j] + at), spread);
      }
    }
    VF h[4];
    for (int r = 0; r < 4; ++r) {
      // The P4 pixels' tap rows, four bytes a tap.
      alignas(16) uint8_t rows[P4][16];
      const uint8_t* at[P4];
      for (int p = 0; p < P4; ++p) {
        const uint8_t* src = reinterpret_cast<const uint8_t*>(srcPx<uint8_t, C>(f, kx[k0 + p] - 1, ky[k0 + p] - 1 + r));
        if constexpr (C == 3) {
          simd::store(rows[p], simd::shuffleBytes(simd::load<simd::Vec<uint8_t, 16>>(src), kSpread3));
          at[p] = rows[p];
        } else {
          at[p] = src;
        }
      }
      VF v[4];
      if constexpr (P4 == 1) {
        for (int j = 0; j < 4; ++j) v[j] = simd::toFloat(simd::loadWiden<VI, uint8_t>(at[0] + 4 * j));
      } else {
        for (int hf = 0; hf < 2; ++hf) {
          const VI x = simd::loadWiden<VI, uint8_t>(at[0] + 8 * hf), y = simd::loadWiden<VI, uint8_t>(at[1] + 8 * hf);
          v[2 * hf] = simd::toFloat(VI(__builtin_shufflevector(x, y, 0, 1, 2, 3, 8, 9, 10, 11)));
          v[2 * hf + 1] = simd::toFloat(VI(__builtin_shufflevector(x, y, 4, 5, 6, 7, 12, 13, 14, 15)));
        }
      }
      h[r] = ((v[0] * wxv[0] + v[1] * wxv[1]) + v[2] * wxv[2]) + v[3] * wxv[3];
    }
    out[e] = simd::toInt32(((h[0] * wyv[0] + h[1] * wyv[1]) + h[2] * wyv[2]) + h[3] * wyv[3]);
  }
  // Four registers hold 4 P4 pixels: packed to a byte a lane, then stored whole or three bytes a pixel.
  for (int g = 0; g < R; g += 4) {
    const VI b = simd::as<VI>(simd::packSat4<uint8_t>(out[g], out[g + 1], out[g + 2], out[g + 3]));
    if constexpr (C == 4) simd::store(d + g * P4 * 4, b);
    else simd::pack24(d + g * P4 * 3, b);
  }
}

// Whether cubicBlock takes 8u one-channel pixels in lanes across the pixels from their points on
// (cubicLaneBlock1): the x86-64 AVX2 and SSE4.2 builds, where it was measured. The element copies it
// replaces spread each tap byte by scalar moves and inserts, about 87 of the 130 instructions a pixel
// took (AVX2).
constexpr bool kCubicLaneBuild = sizeof(void*) == 8 && (simd::kHasGather || (simd::kHasLaneInserts && simd::kFloatBytes == 16));
template <class T, int C>
constexpr bool kCubicLanes1 = sizeof(T) == 1 && C == 1 && kCubicLaneBuild;

// Whether every tap of the readable range (columns minX .. maxX, rows minY .. maxY, minX and minY 0 or
// -1) lies at a byte offset from the source origin within int32, of either sign: |row| <= maxY + 1 and
// |column| <= maxX + 1.
inline bool cubicOffsetsFit(const Frame& f, const CubicFrame& cf) {
  if (f.srcStep < -int64_t{INT32_MAX} || f.srcStep > INT32_MAX) return false;
  const int64_t step = f.srcStep < 0 ? -int64_t{f.srcStep} : int64_t{f.srcStep};
  return step * (int64_t{cf.maxY} + 1) + cf.maxX + 1 <= INT32_MAX;
}

// cubicWeights on a register of single-precision fractions, lane by lane (a NaN fails every test and
// becomes 0).
template <class VF>
inline void cubicLaneWeights(const CubicCoeffs<uint8_t>& M, VF u, VF (&w)[4]) {
  const VF zero = simd::splat<VF>(0.0f);
  u = simd::select(simd::absBits(u) > simd::splat<VF>(1e-16f), u, zero);
  const VF at = simd::absBits(u);
  const VF u2 = simd::select(at > simd::splat<VF>(1e-8f), u * u, zero);
  const VF u3 = simd::select(at > simd::splat<VF>(4.6416e-6f), (u * u) * u, zero);
  for (int j = 0; j < 4; ++j)
    w[j] = ((simd::splat<VF>(M.m[0][j]) + simd::splat<VF>(M.m[1][j]) * u) + simd::splat<VF>(M.m[2][j]) * u2) +
           simd::splat<VF>(M.m[3][j]) * u3;
}

// cubicBlock for 8u one-channel pixels, a pixel a 32-bit lane (L lanes a register; the parameter so that
// only the build's own form is compiled): limitedBase's clamps on the points in double lanes and its
// truncation (the round toward zero, exact on the clamped point), the fractions v - i in double narrowed
// in the current mode, the weights by cubicLaneWeights, then per tap row the four taps of
// every pixel as one 32-bit word from its byte offset (the gather instruction, or a load a lane), each
// tap byte brought to its lane's low byte and converted, and the blend of blend16 in its order, stored
// by storeBlock. The same operations on each pixel as cubicPixel's, so the same bytes; cubicOffsetsFit
// must hold.
template <int L = simd::kIntBytes / 4>
inline void cubicLaneBlock1(const Frame& f, const CubicFrame& cf, const CubicCoeffs<uint8_t>& M, const double* px,
                            const double* py, uint8_t* d) {
  using VF = simd::Vec<float, 4 * L>;
  using VI = simd::Vec<int32_t, 4 * L>;
  using VU = simd::Vec<uint32_t, 4 * L>;
  using VD = simd::Vec<double, 4 * L>;
  constexpr int H = L / 2, G = kInnerBlock / L;
  static_assert(kInnerBlock % L == 0, "whole registers");
  const VD top = simd::splat<VD>(2147483648.0);
  const VD loX = simd::splat<VD>(static_cast<double>(cf.minX + 1)), hiX = simd::splat<VD>(static_cast<double>(cf.maxX - 2));
  const VD loY = simd::splat<VD>(static_cast<double>(cf.minY + 1)), hiY = simd::splat<VD>(static_cast<double>(cf.maxY - 2));
  // limitedBase: below lo, NaN and 2^31 or beyond give lo; then lowered to hi; then truncated.
  auto base = [&](VD v, VD lo, VD hi) {
    VD c = (v > lo) & (v < top) ? v : lo;
    c = c < hi ? c : hi;
    return simd::roundInstruction<simd::RoundDir::TowardZero>(c);
  };
  static constexpr uint8_t kByte1[16] = {1, 0x80, 0x80, 0x80, 5, 0x80, 0x80, 0x80, 9, 0x80, 0x80, 0x80, 13, 0x80, 0x80, 0x80};
  static constexpr uint8_t kByte2[16] = {2, 0x80, 0x80, 0x80, 6, 0x80, 0x80, 0x80, 10, 0x80, 0x80, 0x80, 14, 0x80, 0x80, 0x80};
  const VI step = simd::splat<VI>(static_cast<int32_t>(f.srcStep)), one = simd::splat<VI>(1), low = simd::splat<VI>(255);
  simd::Pack<VF, G> q;
  for (int g = 0; g < G; ++g) {
    VD x[2], y[2], bx[2], by[2];
    for (int h = 0; h < 2; ++h) {
      x[h] = simd::load<VD>(px + g * L + h * H), y[h] = simd::load<VD>(py + g * L + h * H);
      bx[h] = base(x[h], loX, hiX), by[h] = base(y[h], loY, hiY);
    }
    const VI kx = simd::truncToInt32(bx[0], bx[1]), ky = simd::truncToInt32(by[0], by[1]);
    VF wx[4], wy[4];
    cubicLaneWeights(M, simd::narrow(x[0] - bx[0], x[1] - bx[1]), wx);
    cubicLaneWeights(M, simd::narrow(y[0] - by[0], y[1] - by[1]), wy);
    // The offset of each pixel's top-left tap; within int32 (cubicOffsetsFit), the taps inside the range.
    VI at = (ky - one) * step + (kx - one);
    VF hr[4];
    for (int r = 0; r < 4; ++r, at += step) {
      const VI w = simd::gatherBytes32(f.src, at);
      const VF v0 = simd::toFloat(w & low), v1 = simd::toFloat(simd::shuffleBytes(w, kByte1));
      const VF v2 = simd::toFloat(simd::shuffleBytes(w, kByte2)), v3 = simd::toFloat(reinterpret_cast<VI>(reinterpret_cast<VU>(w) >> 24));
      hr[r] = ((v0 * wx[0] + v1 * wx[1]) + v2 * wx[2]) + v3 * wx[3];
    }
    q.v[g] = ((hr[0] * wy[0] + hr[1] * wy[1]) + hr[2] * wy[2]) + hr[3] * wy[3];
  }
  storeBlock<uint8_t>(q, d);
}

// The clamped rule for kInnerBlock 8u one-channel pixels, a pixel a 32-bit lane as in cubicLaneBlock1:
// the points brought to +-2^30 (clampFar), their integer parts as intPart gives them (the floor, with
// the split's two exceptions; a NaN's truncation gives -2^31 there and here), the fractions and weights
// as cubicPixel forms them. Each pixel's base column is first held to minX - 4 .. maxX + 4 (which moves
// no clamped tap and keeps the sums below in int32); per tap row the word of the four columns from
// a = kx - 1 held to minX .. maxX - 3 on the row clamped into minY .. maxY, and tap j as byte
// clamp(kx - 1 + j) - a (0 .. 3) of that word, a byte shuffle per tap. The same taps, weights and blend
// as cubicPixel's, so the same bytes; the caller ensures maxX - minX >= 3 and cubicOffsetsFit.
template <int L = simd::kIntBytes / 4>
inline void cubicClampedBlock1(const Frame& f, const CubicFrame& cf, const CubicCoeffs<uint8_t>& M, const double* px,
                               const double* py, uint8_t* d) {
  using VF = simd::Vec<float, 4 * L>;
  using VI = simd::Vec<int32_t, 4 * L>;
  using VD = simd::Vec<double, 4 * L>;
  constexpr int H = L / 2, G = kInnerBlock / L;
  static_assert(kInnerBlock % L == 0, "whole registers");
  const VD far = simd::splat<VD>(0x1p30), nearFar = simd::splat<VD>(-0x1p30), zd = simd::splat<VD>(0.0);
  const VD tiny = simd::splat<VD>(-0x1p-54), odd = simd::splat<VD>(-1.0 + 0x1p-53), two = simd::splat<VD>(-2.0);
  // clampFar, then intPart<false> as a double (NaN stays NaN and truncates to -2^31).
  auto base = [&](VD v, VD& c) {
    c = v > far ? far : v;
    c = v < nearFar ? nearFar : c;
    VD k = simd::roundInstruction<simd::RoundDir::Down>(c);
    k = (c < zd) & (c >= tiny) ? zd : k;
    return c == odd ? two : k;
  };
  auto clampI = [](VI v, VI lo, VI hi) {
    v = v < lo ? lo : v;
    return v > hi ? hi : v;
  };
  const VI minX = simd::splat<VI>(cf.minX), maxX = simd::splat<VI>(cf.maxX), minY = simd::splat<VI>(cf.minY),
           maxY = simd::splat<VI>(cf.maxY), four = simd::splat<VI>(4), one = simd::splat<VI>(1);
  const VI step = simd::splat<VI>(static_cast<int32_t>(f.srcStep));
  // Each lane's first byte index within its 16-byte half, the other three bytes zeroed by the shuffle.
  VI laneByte;
  for (int k = 0; k < L; ++k) laneByte[k] = static_cast<int32_t>(0x80808000u | unsigned(4 * (k % 4)));
  simd::Pack<VF, G> q;
  for (int g = 0; g < G; ++g) {
    VD x[2], y[2], cx[2], cy[2], bx[2], by[2];
    for (int h = 0; h < 2; ++h) {
      x[h] = simd::load<VD>(px + g * L + h * H), y[h] = simd::load<VD>(py + g * L + h * H);
      bx[h] = base(x[h], cx[h]), by[h] = base(y[h], cy[h]);
    }
    VF wx[4], wy[4];
    cubicLaneWeights(M, simd::narrow(cx[0] - bx[0], cx[1] - bx[1]), wx);
    cubicLaneWeights(M, simd::narrow(cy[0] - by[0], cy[1] - by[1]), wy);
    const VI kx = clampI(simd::truncToInt32(bx[0], bx[1]), minX - four, maxX + four) - one;
    const VI ky = clampI(simd::truncToInt32(by[0], by[1]), minY - four, maxY + four) - one;
    const VI a = clampI(kx, minX, maxX - simd::splat<VI>(3));
    VI pick[4];
    for (int j = 0; j < 4; ++j) pick[j] = (clampI(kx + simd::splat<VI>(j), minX, maxX) - a) + laneByte;
    VF hr[4];
    for (int r = 0; r < 4; ++r) {
      const VI w = simd::gatherBytes32(f.src, clampI(ky + simd::splat<VI>(r), minY, maxY) * step + a);
      VF v[4];
      for (int j = 0; j < 4; ++j) v[j] = simd::toFloat(simd::lookupBytes(w, pick[j]));
      hr[r] = ((v[0] * wx[0] + v[1] * wx[1]) + v[2] * wx[2]) + v[3] * wx[3];
    }
    q.v[g] = ((hr[0] * wy[0] + hr[1] * wy[1]) + hr[2] * wy[2]) + hr[3] * wy[3];
  }
  storeBlock<uint8_t>(q, d);
}

// The direct and inside rules for kInnerBlock pixels whose points are px[k], py[k], lanes across the
// pixels (and their channels): the base indices and fractions of cubicPixel pixel by pixel, the weights
// of every pixel in one loop of cubicWeights' operations, the four taps of each tap row moved as one
// block (they are adjacent and, under these rules, inside the readable range), then the blend of
// every channel in vector registers in blend16's order, stored as store does.
template <class T, int C>
inline void cubicBlock(const Frame& f, const CubicFrame& cf, const CubicCoeffs<T>& M, const double* px,
                       const double* py, T* d) {
  using A = Acc<T>;
  constexpr int P = kInnerBlock, N = P * C;
  constexpr bool dbl = sizeof(A) == 8;
  if constexpr (kCubicLanes1<T, C>) {
    if (cubicOffsetsFit(f, cf)) {
      cubicLaneBlock1(f, cf, M, px, py, reinterpret_cast<uint8_t*>(d));
      return;
    }
  }
  int32_t kx[P], ky[P];
  alignas(32) A t[2][P];
  for (int k = 0; k < P; ++k) {
    const int32_t ix = limitedBase(px[k], cf.minX + 1, cf.maxX - 2), iy = limitedBase(py[k], cf.minY + 1, cf.maxY - 2);
    kx[k] = ix, ky[k] = iy;
    t[0][k] = static_cast<A>(px[k] - ix);
    t[1][k] = static_cast<A>(py[k] - iy);
  }
  // w[axis][tap][pixel]: cubicWeights lane by lane (a NaN fraction fails every test and becomes 0).
  using VF = BlockVec<T>;
  constexpr int L = sizeof(VF) / sizeof(A);
  alignas(32) A w[2][4][P];
  const VF th0 = simd::splat<VF>(dbl ? static_cast<A>(1e-32) : static_cast<A>(1e-16f));
  const VF th1 = simd::splat<VF>(dbl ? static_cast<A>(1e-16) : static_cast<A>(1e-8f));
  const VF th2 = simd::splat<VF>(dbl ? static_cast<A>(2.1544e-11) : static_cast<A>(4.6416e-6f));
  const VF zero = simd::splat<VF>(A(0));
  for (int a = 0; a < 2; ++a)
    for (int e = 0; e < P; e += L) {
      VF u = simd::load<VF>(t[a] + e);
      u = simd::select(simd::absBits(u) > th0, u, zero);
      const VF at = simd::absBits(u);
      const VF u2 = simd::select(at > th1, u * u, zero), u3 = simd::select(at > th2, (u * u) * u, zero);
      for (int j = 0; j < 4; ++j)
        simd::store(w[a][j] + e, ((simd::splat<VF>(M.m[0][j]) + simd::splat<VF>(M.m[1][j]) * u) +
                                  simd::splat<VF>(M.m[2][j]) * u2) +
                                     simd::splat<VF>(M.m[3][j]) * u3);
    }
  if constexpr (kCubicTapRows<T, C>) {
    if (cubicTapRows<C>(f, cf, kx, ky)) {
      cubicTapRowBlock<C>(f, kx, ky, w, reinterpret_cast<uint8_t*>(d));
      return;
    }
  }
  // v[row][tap][pixel * C + channel]
  alignas(32) A v[4][4][N];
  if constexpr (!kFloat<T> && C > 1) {
    // Integer taps of several channels spread as elements first, then converted in bulk: the values are
    // exact floats either way, and the conversions run in lanes instead of one scalar conversion per tap
    // (1080p and 640 x 480 rotations, 8u C3: AVX2 1.10 to 1.13 times as fast, SSE4.2 1.05, AVX 1.08,
    // SSSE3 1.25; C4 0.99 to 1.03; 16u 1.00; one channel ran at 0.98 and keeps the direct form).
    alignas(32) T e8[4][4][N];
    for (int r = 0; r < 4; ++r)
      for (int k = 0; k < P; ++k) {
        T tap[4 * C];
        __builtin_memcpy(tap, srcPx<T, C>(f, kx[k] - 1, ky[k] - 1 + r), sizeof tap);
        for (int j = 0; j < 4; ++j)
          for (int c = 0; c < C; ++c) e8[r][j][k * C + c] = tap[j * C + c];
      }
    for (int r = 0; r < 4; ++r)
      for (int j = 0; j < 4; ++j)
        for (int e = 0; e < N; ++e) v[r][j][e] = static_cast<A>(e8[r][j][e]);
  } else {
    for (int r = 0; r < 4; ++r)
      for (int k = 0; k < P; ++k) {
        T tap[4 * C];
        __builtin_memcpy(tap, srcPx<T, C>(f, kx[k] - 1, ky[k] - 1 + r), sizeof tap);
        for (int j = 0; j < 4; ++j)
          for (int c = 0; c < C; ++c) v[r][j][k * C + c] = static_cast<A>(tap[j * C + c]);
      }
  }
  alignas(32) A wx[4][N], wy[4][N];
  for (int j = 0; j < 4; ++j)
    for (int k = 0; k < P; ++k)
      for (int c = 0; c < C; ++c) wx[j][k * C + c] = w[0][j][k], wy[j][k * C + c] = w[1][j][k];
  static_assert(N % L == 0, "whole registers");
  simd::Pack<VF, N / L> q;
  for (int e = 0; e < N; e += L) {
    VF h[4];
    for (int r = 0; r < 4; ++r)
      h[r] = ((simd::load<VF>(v[r][0] + e) * simd::load<VF>(wx[0] + e) +
               simd::load<VF>(v[r][1] + e) * simd::load<VF>(wx[1] + e)) +
              simd::load<VF>(v[r][2] + e) * simd::load<VF>(wx[2] + e)) +
             simd::load<VF>(v[r][3] + e) * simd::load<VF>(wx[3] + e);
    q.v[e / L] = ((h[0] * simd::load<VF>(wy[0] + e) + h[1] * simd::load<VF>(wy[1] + e)) +
                  h[2] * simd::load<VF>(wy[2] + e)) +
                 h[3] * simd::load<VF>(wy[3] + e);
  }
  storeBlock<T>(q, d);
}

// Whether the inside and in-memory runs' blocks of 16u and 16s one-channel pixels go four pixels a
// register (cubicQuadBlock1, x86-64 SSE4.2 build: affine_cubic_lanes.cpp, a source of its own so that
// the other members' code keeps its placement). The table goes by value: its own address kept from the
// call, the in-memory rows' last pixels still see how its entries were formed and form their weights as
// before (the compiler's forms of them round otherwise in a directed mode).
template <class T, int C>
constexpr bool kCubicQuadLanes1 = WYQ_WARP_AFFINE_QUAD_LANES && C == 1 && sizeof(T) == 2;
// Whether the inside and in-memory runs of 32f one-channel pixels go whole to cubicQuadRun32f (the same
// build and source): its blocks four pixels a register, its last pixels one by one, each in the operand
// order (which of two NaNs a sum keeps) and the weights' forms (how they round in a directed mode) of
// that run's object before, which the compiler had chosen differently for each run.
template <class T, int C>
constexpr bool kCubicQuadRun32f = WYQ_WARP_AFFINE_QUAD_LANES && C == 1 && std::is_same_v<T, float>;
#if WYQ_WARP_AFFINE_QUAD_LANES
template <class T>
void cubicQuadBlock1(const Frame& f, const CubicFrame& cf, CubicCoeffs<T> M, const double* px, const double* py,
                     T* d);
template <bool Direct>
void cubicQuadRun32f(const Frame& f, const CubicFrame& cf, const CubicCoeffs<float>& M, double& xs, double& ys,
                     float* d, int64_t n);
#else
template <class T>
void cubicQuadBlock1(const Frame&, const CubicFrame&, CubicCoeffs<T>, const double*, const double*, T*) {}
template <bool Direct>
void cubicQuadRun32f(const Frame&, const CubicFrame&, const CubicCoeffs<float>&, double&, double&, float*, int64_t) {}
#endif

// Whether the inside and in-memory runs' blocks of 16u and 16s one-channel pixels go eight pixels a
// register (cubicOctBlocks1, x86-64 AVX2 build: affine_cubic_lanes.cpp, a source of its own so that the
// other members' code keeps its placement). The table goes by value, as for cubicQuadBlock1.
#if defined(__x86_64__) && defined(__AVX2__)
#define WYQ_WARP_CUBIC_OCT_LANES 1
#else
#define WYQ_WARP_CUBIC_OCT_LANES 0
#endif
template <class T, int C>
constexpr bool kCubicOctLanes1 = WYQ_WARP_CUBIC_OCT_LANES && C == 1 && sizeof(T) == 2;
template <class T>
void cubicOctBlock1(const Frame& f, const CubicFrame& cf, CubicCoeffs<T> M, const double* px, const double* py,
                    T* d);
// Whether the inside runs of 32f one-channel pixels go whole to cubicOctRun32f (the same build and
// source; its last pixels in lanes too, in the operand order those pixels had). The in-memory runs keep
// their code: the compiler formed their last pixels' weights from the table's known entries (some as
// subtractions, which round otherwise in a directed mode).
template <class T, int C>
constexpr bool kCubicOctRun32f = WYQ_WARP_CUBIC_OCT_LANES && C == 1 && std::is_same_v<T, float>;
void cubicOctRun32f(const Frame& f, const CubicFrame& cf, CubicCoeffs<float> M, double& xs, double& ys, float* d,
                    int64_t n);
template <class T>
void cubicOctBlocks1(const Frame& f, const CubicFrame& cf, CubicCoeffs<T> M, double& xs, double& ys, T* d,
                     int64_t blocks);

// Whether the inside runs of 32f three-channel pixels go whole to cubicRun32f3 (affine_cubic_lanes.cpp):
// in the x86-64 SSE4.2 build a pixel a register, in the AVX2 build two, each pixel's three channels in
// lanes with the operand orders of that build's pixels before (Band: called from the constant rows, whose
// pixels took one product of the third channel the other way round in SSE4.2). The pixels one by one
// were 85 % of a 640 x 480 rotation's time (AVX2, replicate and transparent rows).
template <class T, int C>
constexpr bool kCubicRun32f3 = (WYQ_WARP_AFFINE_QUAD_LANES || WYQ_WARP_CUBIC_OCT_LANES) && C == 3 &&
                               std::is_same_v<T, float>;
template <bool Band>
void cubicRun32f3(const Frame& f, const CubicFrame& cf, const CubicCoeffs<float>& M, double& xs, double& ys,
                  float* d, int64_t n);

// The inside rule's runs of 64f one channel in the x86-64 SSE4.2 and AVX2 builds: in double lanes
// (affine_64f_cubic.cpp, a source of its own, so that the other members' code keeps its placement), with
// the operand order of each addition and product that these builds' pixel loop had (which of two NaNs
// survives). The pixel loop ran 90 % of a 640 x 480 call's time. The run's terms go by value (a copy of
// the weight table among them), so that the callers' code stays as it was.
#if defined(__x86_64__) && defined(__SSE4_1__) && (!defined(__AVX__) || defined(__AVX2__))
#define WYQ_WARP_CUBIC_LANES64 1
#else
#define WYQ_WARP_CUBIC_LANES64 0
#endif
struct CubicLaneRun {
  CubicCoeffs<double> M;
  const uint8_t* src;
  intptr_t srcStep;
  double* d;
  int64_t n;
  CubicFrame cf;
  double sx, sy, x, y;  // the steps and the first point; the point after the run left in x, y
};
void cubicLaneRun64(CubicLaneRun& r);

template <class T, int C, CRule R>
inline void cubicRun(const Frame& f, const CubicFrame& cf, const CubicCoeffs<T>& M, double& xs, double& ys,
                     int32_t y, int32_t a, int32_t b, const T* border) {
  if constexpr (kCubicQuadRun32f<T, C> && (R == CRule::Direct || R == CRule::Inside)) {
    cubicQuadRun32f<R == CRule::Direct>(f, cf, M, xs, ys, dstPx<T, C>(f, a, y), int64_t{b} - a + 1);
    return;
  }
  if constexpr (kCubicOctRun32f<T, C> && R == CRule::Inside) {
    cubicOctRun32f(f, cf, M, xs, ys, dstPx<T, C>(f, a, y), int64_t{b} - a + 1);
    return;
  }
  if constexpr (WYQ_WARP_CUBIC_LANES64 && std::is_same_v<T, double> && C == 1 && R == CRule::Inside) {
    CubicLaneRun r{M, f.src, f.srcStep, dstPx<T, C>(f, a, y), int64_t{b} - a + 1, cf, f.c[0], f.c[3], xs, ys};
    cubicLaneRun64(r);
    xs = r.x, ys = r.y;
    return;
  }
  T* d = dstPx<T, C>(f, a, y);
  int32_t x = a;
  // The lanes pay for their staging where a pixel holds few elements to blend: every 8u layout and the
  // one-channel 16u, 16s and 32f members; the others run pixel by pixel.
  constexpr bool lanes = sizeof(T) == 1 || (C == 1 && sizeof(T) <= 4);
  if constexpr (lanes && (R == CRule::Direct || R == CRule::Inside)) {
    // Blocks of points as the loop below forms them, one addition at a time.
    if constexpr (kCubicLaneBuild && sizeof(T) == 1) {
      // The sums and steps in locals: through xs and ys (which the destination's stores may alias) each
      // addition waited on a store and a reload (8u one channel: 1.2 to 1.35 times the speed in locals,
      // AVX2, 640 x 480 and 1920 x 1080 rotations). Only the 8u members of the builds where it was
      // measured: the others' code is left as it was (a 32f build compiled otherwise may pick another of
      // two NaN operands' payloads).
      const double sx = f.c[0], sy = f.c[3];
      double qx = xs, qy = ys;
      for (; int64_t{b} - x + 1 >= kInnerBlock; x += kInnerBlock, d += kInnerBlock * C) {
        double px[kInnerBlock], py[kInnerBlock];
        for (int k = 0; k < kInnerBlock; ++k) {
          px[k] = qx, py[k] = qy;
          qx += sx, qy += sy;
        }
        cubicBlock<T, C>(f, cf, M, px, py, d);
      }
      xs = qx, ys = qy;
    } else if constexpr (kCubicOctLanes1<T, C>) {
      const int64_t blocks = (int64_t{b} - x + 1) / kInnerBlock;
      if (blocks > 0) {
        cubicOctBlocks1<T>(f, cf, M, xs, ys, d, blocks);
        x += static_cast<int32_t>(blocks * kInnerBlock), d += blocks * kInnerBlock;
      }
    } else {
      for (; int64_t{b} - x + 1 >= kInnerBlock; x += kInnerBlock, d += kInnerBlock * C) {
        double px[kInnerBlock], py[kInnerBlock];
        for (int k = 0; k < kInnerBlock; ++k) {
          px[k] = xs, py[k] = ys;
          xs += f.c[0], ys += f.c[3];
        }
        if constexpr (kCubicQuadLanes1<T, C>) cubicQuadBlock1<T>(f, cf, M, px, py, d);
        else cubicBlock<T, C>(f, cf, M, px, py, d);
      }
    }
  }
  if constexpr (kCubicLanes1<T, C> && R == CRule::Clamped) {
    // The replicate rows' outer runs and the transparent rows' edge runs in lanes, where a tap row's four
    // columns fit in the readable range (rotations, AVX2: the replicate rows 1.05 times the speed with the
    // pixels at 64 x 64, 1.38 at 640 x 480 and 1920 x 1080; the transparent ones 0.99 to 1.00).
    if (cf.maxX - cf.minX >= 3 && cubicOffsetsFit(f, cf)) {
      const double sx = f.c[0], sy = f.c[3];
      double qx = xs, qy = ys;
      for (; int64_t{b} - x + 1 >= kInnerBlock; x += kInnerBlock, d += kInnerBlock * C) {
        double bx[kInnerBlock], by[kInnerBlock];
        for (int k = 0; k < kInnerBlock; ++k) {
          bx[k] = qx, by[k] = qy;
          qx += sx, qy += sy;
        }
        cubicClampedBlock1(f, cf, M, bx, by, reinterpret_cast<uint8_t*>(d));
      }
      xs = qx, ys = qy;
    }
  }
  // The point, its steps and the weight table in locals: the stores of the pixels (8u ones, or those of
  // the blend's own type) could otherwise alias them and force a reload after every pixel.
  const CubicCoeffs<T> Mv = M;
  const CubicFrame cv = cf;
  const double sx = f.c[0], sy = f.c[3];
  double px = xs, py = ys;
  for (; x <= b; ++x, d += C) {
    cubicPixel<T, C, R>(f, cv, Mv, px, py, border, d);
    px += sx, py += sy;
  }
  xs = px, ys = py;
}

// In-memory (Direct) and transparent (Clamped) rows: the inside spans only; WarnQuadOutside when the
// call wrote no pixel.
template <class T, int C, CRule R>
StatusCode cMem(const Frame& f, const CubicFrame& cf, const CubicCoeffs<T>& M, int32_t first, int32_t last,
                const WarpRowSpan* inner) {
  return spanRows(f, first, last, inner, sizeof(T) == 8, [&](const RowTerms& rt, int32_t y, int32_t a, int32_t b) {
    double xs = f.c[0] * a + rt.x, ys = f.c[3] * a + rt.y;
    cubicRun<T, C, R>(f, cf, M, xs, ys, y, a, b, nullptr);
  });
}

// Constant (Outer = Band), replicate and transparent (Outer = Clamped) rows: each row's pixels from x0
// to x1, the inside span by the inside rule, the rest by the outer one. With fewer than four readable
// columns or rows every pixel takes the outer rule. Kept out of line: inlined into the row loops its
// runs' registers spill (the 64f constant rows ran at two thirds of the speed).
template <class T, int C, CRule Outer>
[[gnu::noinline]] void cSplitRowPixels(const Frame& f, const CubicFrame& cf, const CubicCoeffs<T>& M, double xs,
                                       double ys, int32_t y, int32_t x0, int32_t x1, const WarpRowSpan* in,
                                       const T* border) {
  const bool insideOk = cf.maxX - cf.minX >= 3 && cf.maxY - cf.minY >= 3;
  int32_t lo = x1 + 1, hi = x1;
  if (in && insideOk) {
    lo = in->xFirst > x0 ? in->xFirst : x0;
    hi = in->xLast < x1 ? in->xLast : x1;
  }
  if (lo > hi) {
    cubicRun<T, C, Outer>(f, cf, M, xs, ys, y, x0, x1, border);
    return;
  }
  if (lo > x0) cubicRun<T, C, Outer>(f, cf, M, xs, ys, y, x0, lo - 1, border);
  cubicRun<T, C, CRule::Inside>(f, cf, M, xs, ys, y, lo, hi, border);
  if (hi < x1) cubicRun<T, C, Outer>(f, cf, M, xs, ys, y, hi + 1, x1, border);
}

// cSplitRow for 32f three channels where cubicRun32f3 takes the inside runs: the row's outer pixels and
// the first and last pixel of its inside span by cSplitRowPixels (the code before, kept whole, so that
// its pixels keep the operand orders the compiler gave them), the inside pixels between by the lanes.
// The points go on one addition a pixel from xs, ys, as the row's runs carry them.
template <CRule Outer>
[[gnu::noinline]] void cSplitRowLanes(const Frame& f, const CubicFrame& cf, const CubicCoeffs<float>& M, double xs,
                                      double ys, int32_t y, int32_t x0, int32_t x1, const WarpRowSpan* in,
                                      const float* border) {
  const bool insideOk = cf.maxX - cf.minX >= 3 && cf.maxY - cf.minY >= 3;
  const int32_t lo = in && insideOk ? (in->xFirst > x0 ? in->xFirst : x0) : x1 + 1;
  const int32_t hi = in && insideOk ? (in->xLast < x1 ? in->xLast : x1) : x1;
  if (lo > hi || hi - lo < 2) {
    cSplitRowPixels<float, 3, Outer>(f, cf, M, xs, ys, y, x0, x1, in, border);
    return;
  }
  const WarpRowSpan first{lo, lo}, last{hi, hi};
  cSplitRowPixels<float, 3, Outer>(f, cf, M, xs, ys, y, x0, lo, &first, border);
  const double sx = f.c[0], sy = f.c[3];
  for (int32_t x = x0; x <= lo; ++x) xs += sx, ys += sy;
  // Copies for the call out of this source: the callers' frame, range and table do not escape, so that
  // their code is compiled as before (the in-memory rows' pixels formed their weights from the table's
  // known entries).
  const Frame fc = f;
  const CubicFrame cc = cf;
  const CubicCoeffs<float> Mc = M;
  cubicRun32f3<Outer == CRule::Band>(fc, cc, Mc, xs, ys, dstPx<float, 3>(f, lo + 1, y), int64_t{hi} - lo - 1);
  cSplitRowPixels<float, 3, Outer>(f, cf, M, xs, ys, y, hi, x1, &last, border);
}

template <class T, int C, CRule Outer>
inline void cSplitRow(const Frame& f, const CubicFrame& cf, const CubicCoeffs<T>& M, double xs, double ys, int32_t y,
                      int32_t x0, int32_t x1, const WarpRowSpan* in, const T* border) {
  if constexpr (kCubicRun32f3<T, C>) cSplitRowLanes<Outer>(f, cf, M, xs, ys, y, x0, x1, in, border);
  else cSplitRowPixels<T, C, Outer>(f, cf, M, xs, ys, y, x0, x1, in, border);
}

template <class T, int C>
StatusCode cConst(const Frame& f, const CubicFrame& cf, const CubicCoeffs<T>& M, int32_t first, int32_t last,
                  const WarpRowSpan* outer, int32_t innerFirst, int32_t innerLast, const WarpRowSpan* inner,
                  const T* border) {
  if (last < first) return StatusOk;
  RowTerms rt(f.c, first, sizeof(T) == 8);
  for (int32_t y = first;; ++y) {
    const WarpRowSpan& o = outer[y - first];
    const int32_t x0 = spanFirst(f, o), x1 = spanLast(f, o);
    if (x0 <= x1) {
      const WarpRowSpan* in = inner && y >= innerFirst && y <= innerLast ? &inner[y - innerFirst] : nullptr;
      cSplitRow<T, C, CRule::Band>(f, cf, M, f.c[0] * x0 + rt.x, f.c[3] * x0 + rt.y, y, x0, x1, in, border);
    }
    if (y == last) break;
    rt.next(y + 1);
  }
  return StatusOk;
}

// Transparent rows: the band table's pixels (source point within the source), the inside spans read
// directly, the rest with every tap clamped into the readable range; WarnQuadOutside when the call
// wrote no pixel.
template <class T, int C>
StatusCode cTransp(const Frame& f, const CubicFrame& cf, const CubicCoeffs<T>& M, int32_t first, int32_t last,
                   const WarpRowSpan* outer, int32_t innerFirst, int32_t innerLast, const WarpRowSpan* inner) {
  return spanRows(f, first, last, outer, sizeof(T) == 8, [&](const RowTerms& rt, int32_t y, int32_t x0, int32_t x1) {
    const WarpRowSpan* in = inner && y >= innerFirst && y <= innerLast ? &inner[y - innerFirst] : nullptr;
    cSplitRow<T, C, CRule::Clamped>(f, cf, M, f.c[0] * x0 + rt.x, f.c[3] * x0 + rt.y, y, x0, x1, in, nullptr);
  });
}

template <class T, int C>
StatusCode cRepl(const Frame& f, const CubicFrame& cf, const CubicCoeffs<T>& M, int32_t first, int32_t last,
                 int32_t innerFirst, int32_t innerLast, const WarpRowSpan* inner) {
  RowTerms rt(f.c, first, sizeof(T) == 8);
  for (int32_t y = first;; ++y) {
    const WarpRowSpan* in = inner && y >= innerFirst && y <= innerLast ? &inner[y - innerFirst] : nullptr;
    cSplitRow<T, C, CRule::Clamped>(f, cf, M, f.c[0] * f.xMin + rt.x, f.c[3] * f.xMin + rt.y, y, f.xMin, f.xMax,
                                    in, nullptr);
    if (y == last) break;
    rt.next(y + 1);
  }
  return StatusOk;
}

// The cubic rows of one tile, chosen by the border word (0xF0, kind 1, kind 7, kind 6 in that order).
// The right and bottom side bits make the column right of the source and the row below it readable
// for every kind; the left and top bits widen the range only for the all-in-memory word and the
// transparent rows (the replicate and constant rows never read left of column 0 or above row 0).
template <class T, int C>
StatusCode cubicRows(const Frame& f, const WarpSpec* s, int32_t tileY, int32_t lastY, int32_t iF, int32_t iL,
                     const WarpRowSpan* pInner, int32_t oF, int32_t oL, const WarpRowSpan* pOuter, const T* border) {
  const CubicCoeffs<T> M = computeCubicCoeffs<T>(s->cubicB, s->cubicC);
  const int32_t word = s->borderType, kind = word & 0xF;
  CubicFrame cf{word & 0x80 ? s->srcWidth : f.srcLastX, word & 0x20 ? s->srcHeight : f.srcLastY, 0, 0};
  if ((word & 0xF0) == 0xF0) {
    cf = CubicFrame{s->srcWidth, s->srcHeight, -1, -1};
    return cMem<T, C, CRule::Direct>(f, cf, M, iF, iL, pInner);
  }
  if (kind == 1) return cRepl<T, C>(f, cf, M, tileY, lastY, iF, iL, pInner);
  if (kind == 7) {
    cf.minX = word & 0x40 ? -1 : 0, cf.minY = word & 0x10 ? -1 : 0;
    return cTransp<T, C>(f, cf, M, oF, oL, pOuter, iF, iL, pInner);
  }
  if (kind == 6) return cConst<T, C>(f, cf, M, oF, oL, pOuter, iF, iL, pInner, border);
  return ErrBorder;
}

}  // namespace rows
}  // namespace warp
}  // namespace image
WYQ_NS_END

#endif
