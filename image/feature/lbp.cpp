// Local binary patterns: per pixel, one bit per neighbour telling whether it is at least the centre, in
// one of four bit orders; and the horizontal correlation of two code images (5x5 sums of the Hamming
// distances between the first image and the shifted second one).
//
// Border rule (both families): a neighbour beyond a side whose bit (0x10 top, 0x20 bottom, 0x40 left,
// 0x80 right) is set is read from memory at its own position; beyond any other side its row or column is
// clamped to the region's edge row or column, rows and columns independently. Every region, down to one
// pixel, is computed by this one rule; nothing beyond a side not in memory is read and nothing outside the
// region is written. The border kind (low four bits) and the bits from 8 up are ignored.
//
// 32f sources compare n >= c as an ordered comparison on every path: NaN on either side clears the bit,
// -0 equals +0, equal infinities set it, and no difference is formed that flush-to-zero could change.
#include <string.h>

#include "image/image.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace feature {
namespace {

// Neighbour sets as (dy, dx), walked clockwise.
struct Nb {
  int8_t dy, dx;
};
constexpr Nb kNb3x3[8] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
constexpr Nb kNb5x5[8] = {{-1, -1}, {-2, 0}, {-1, 1}, {0, 2}, {1, 1}, {2, 0}, {1, -1}, {0, -2}};
constexpr Nb kNb5x5x16[16] = {{-1, -2}, {-1, -1}, {-2, -1}, {-2, 0}, {-2, 1}, {-1, 1}, {-1, 2}, {0, 2},
                              {1, 2},   {1, 1},   {2, 1},   {2, 0},  {2, -1}, {1, -1}, {1, -2}, {0, -2}};

// Bit position of neighbour k per mode.
constexpr uint8_t kShift8[4][8] = {
    {0, 7, 6, 5, 4, 3, 2, 1}, {0, 1, 2, 3, 4, 5, 6, 7}, {7, 6, 5, 4, 3, 2, 1, 0}, {1, 2, 3, 4, 5, 6, 7, 0}};
constexpr uint8_t kShift16[4][16] = {{0, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
                                     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
                                     {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
                                     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0}};

enum Set { S3x3, S5x5, S5x5x16 };
template <int SET> struct SetOf;
template <> struct SetOf<S3x3> {
  static constexpr int N = 8, R = 1;
  static constexpr const Nb* nb = kNb3x3;
};
template <> struct SetOf<S5x5> {
  static constexpr int N = 8, R = 2;
  static constexpr const Nb* nb = kNb5x5;
};
template <> struct SetOf<S5x5x16> {
  static constexpr int N = 16, R = 2;
  static constexpr const Nb* nb = kNb5x5x16;
};

// Which sides are readable in memory.
struct Sides {
  bool top, bottom, left, right;
  explicit Sides(BorderWord b)
      : top(b & BorderTopInMem), bottom(b & BorderBottomInMem), left(b & BorderLeftInMem),
        right(b & BorderRightInMem) {}
};

inline int clampRow(int r, int H, const Sides& s) {
  if (r < 0 && !s.top) return 0;
  if (r >= H && !s.bottom) return H - 1;
  return r;
}
inline int clampCol(int c, int W, const Sides& s) {
  if (c < 0 && !s.left) return 0;
  if (c >= W && !s.right) return W - 1;
  return c;
}

template <class T>
inline const T* rowAt(const T* src, intptr_t step, int r) {
  return reinterpret_cast<const T*>(reinterpret_cast<const uint8_t*>(src) + r * step);
}
inline int clampInt(int64_t v, int lo, int hi) { return static_cast<int>(v < lo ? lo : v > hi ? hi : v); }

// p advanced by a byte offset.
template <class T>
inline const T* at(const T* p, intptr_t bytes) {
  return reinterpret_cast<const T*>(reinterpret_cast<const uint8_t*>(p) + bytes);
}

// A run of one row: pixels x0 .. x1-1, whose neighbours need no column clamp; off[k] is neighbour k's
// offset in bytes from its pixel (the row already clamped; the steps need not be whole elements). The code
// of each lane is the OR of the neighbours' masks, each cut to its bit; 8u sources build the codes in byte
// lanes (16-bit codes as a low and a high byte), 32f sources in 32-bit lanes. A run of a register or more
// ends on the register ending at x1 (its first pixels again, the same codes), so no pixel of a run is left
// to the scalar loop.
template <int SET, class T, class C>
void interiorRun(const T* row, const intptr_t* off, C* dst, int x0, int x1, int mode) {
  using S = SetOf<SET>;
  const uint8_t* sh = S::N == 8 ? kShift8[mode] : kShift16[mode];
  int x = x0;
  if constexpr (sizeof(T) == 1) {
    using V = simd::VU8;
    using W = simd::VU16;
    constexpr int L = simd::Lanes<V>::kN;
    // Each neighbour's bit in the low or the high byte of its code, formed once for the row: the byte
    // stores below may alias the shift table, so nothing would keep it in registers otherwise.
    V bitLo[S::N], bitHi[S::N];
    for (int k = 0; k < S::N; ++k) {
      bitLo[k] = simd::splat<V>(static_cast<uint8_t>(sh[k] < 8 ? 1u << sh[k] : 0u));
      bitHi[k] = simd::splat<V>(static_cast<uint8_t>(sh[k] < 8 ? 0u : 1u << (sh[k] - 8)));
    }
    auto one = [&](int i) {
      const V c = simd::load<V>(row + i);
      V lo = V{}, hi = V{};
      for (int k = 0; k < S::N; ++k) {
        const V m = reinterpret_cast<V>(simd::load<V>(at(row + i, off[k])) >= c);
        lo |= m & bitLo[k];
        if constexpr (S::N > 8) hi |= m & bitHi[k];
      }
      if constexpr (sizeof(C) == 1) {
        simd::store(dst + i, lo);
      } else {
        simd::store(dst + i, simd::widenLo<W>(lo) | simd::widenLo<W>(hi) << 8);
        simd::store(dst + i + L / 2, simd::widenHi<W>(lo) | simd::widenHi<W>(hi) << 8);
      }
    };
    for (; x + L <= x1; x += L) one(x);
    if (x < x1 && x1 - x0 >= L) one(x1 - L), x = x1;
  } else {
    using V = simd::VF;
    using M = simd::VU;
    constexpr int L = simd::Lanes<V>::kN;
    using Out = simd::Vec<C, L * sizeof(C)>;
    auto one = [&](int i) {
      const V c = simd::load<V>(row + i);
      M code = M{};
      for (int k = 0; k < S::N; ++k) {
        const V n = simd::load<V>(at(row + i, off[k]));
        code |= reinterpret_cast<M>(n >= c) & (1u << sh[k]);
      }
      const Out o = __builtin_convertvector(code, Out);
      memcpy(dst + i, &o, sizeof o);
    };
    for (; x + L <= x1; x += L) one(x);
    if (x < x1 && x1 - x0 >= L) one(x1 - L), x = x1;
  }
  for (; x < x1; ++x) {
    const T c = row[x];
    unsigned code = 0;
    for (int k = 0; k < S::N; ++k) code |= static_cast<unsigned>(*at(row + x, off[k]) >= c) << sh[k];
    dst[x] = static_cast<C>(code);
  }
}

// One pixel through the clamp rule.
template <int SET, class T>
inline unsigned clampedCode(const T* src, intptr_t step, int x, int y, int W, int H, const Sides& s,
                            const uint8_t* sh) {
  using S = SetOf<SET>;
  const T c = rowAt(src, step, y)[x];
  unsigned code = 0;
  for (int k = 0; k < S::N; ++k) {
    const T n = rowAt(src, step, clampRow(y + S::nb[k].dy, H, s))[clampCol(x + S::nb[k].dx, W, s)];
    code |= static_cast<unsigned>(n >= c) << sh[k];
  }
  return code;
}

template <int SET, class T, class C>
StatusCode lbp(const T* src, int32_t ss, C* dst, int32_t ds, Size2D roi, int mode, BorderWord border) {
  if (!src || !dst) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  using S = SetOf<SET>;
  constexpr int R = S::R;
  mode &= 3;
  const Sides s(border);
  const int W = roi.width, H = roi.height;
  const uint8_t* sh = S::N == 8 ? kShift8[mode] : kShift16[mode];
  // Columns x0 .. x1-1 need no column clamp: their neighbours lie at fixed offsets from them, each
  // neighbour row clamped once for the row.
  const int x0 = s.left ? 0 : (R < W ? R : W), x1 = s.right ? W : (W - R > x0 ? W - R : x0);
  for (int y = 0; y < H; ++y) {
    C* d = reinterpret_cast<C*>(reinterpret_cast<uint8_t*>(dst) + static_cast<intptr_t>(y) * ds);
    for (int x = 0; x < x0; ++x) d[x] = static_cast<C>(clampedCode<SET>(src, ss, x, y, W, H, s, sh));
    if (x0 < x1) {
      intptr_t off[S::N];
      for (int k = 0; k < S::N; ++k)
        off[k] = static_cast<intptr_t>(clampRow(y + S::nb[k].dy, H, s) - y) * ss +
                 S::nb[k].dx * static_cast<intptr_t>(sizeof(T));
      interiorRun<SET>(rowAt(src, ss, y), off, d, x0, x1, mode);
    }
    for (int x = x1; x < W; ++x) d[x] = static_cast<C>(clampedCode<SET>(src, ss, x, y, W, H, s, sh));
  }
  return StatusOk;
}

// Bit counts of 16-bit values by the parallel count (pairs, nibbles, bytes, then the two bytes).
inline uint32_t bits16(uint32_t v) {
  v = v - ((v >> 1) & 0x5555u);
  v = (v & 0x3333u) + ((v >> 2) & 0x3333u);
  v = (v + (v >> 4)) & 0x0F0Fu;
  return (v + (v >> 8)) & 0x1Fu;
}

// Bit counts of a code of T: bytes by two nibble lookups, 16-bit codes by the parallel count.
template <class T>
inline uint32_t bitsOf(uint32_t v) {
  static constexpr uint8_t kNibble[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
  if constexpr (sizeof(T) == 1) return static_cast<uint32_t>(kNibble[v & 15] + kNibble[(v >> 4) & 15]);
  else return bits16(v);
}

// Correlation. D(x, y) = sum over the 5 columns c = x-2 .. x+2 of V(c), V(c) = sum over the 5 rows of
// bits(S1(col(c), r) ^ S2(col(c + E), r)); the column sums of a chunk of the row are formed once and shared
// by the five pixels around each column. Columns whose own and shifted positions need no clamp form one
// run (the conditions are monotone in c) and are read directly.
template <class T>
StatusCode corr(const T* s1, int32_t st1, const T* s2, int32_t st2, T* dst, int32_t ds, Size2D roi, int32_t shift,
                BorderWord border) {
  if (!s1 || !s2 || !dst) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  const int W = roi.width, H = roi.height;
  const int E = shift > W ? W : shift < -W ? -W : shift;
  const Sides s(border);
  // Direct columns: c and c + E both inside [0, W) or beyond a side in memory.
  int64_t lo = -2, hi = W + 1;  // the columns any pixel needs
  if (!s.left) lo = lo > 0 ? lo : 0, lo = lo > -E ? lo : -E;
  if (!s.right) hi = hi < W - 1 ? hi : W - 1, hi = hi < W - 1 - E ? hi : W - 1 - E;
  constexpr int kChunk = 256;
  uint16_t v[kChunk + 4];
  for (int y = 0; y < H; ++y) {
    const T* r1[5];
    const T* r2[5];
    for (int k = 0; k < 5; ++k) {
      const int r = clampRow(y + k - 2, H, s);
      r1[k] = rowAt(s1, st1, r);
      r2[k] = rowAt(s2, st2, r);
    }
    T* d = reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(dst) + static_cast<intptr_t>(y) * ds);
    for (int x0 = 0; x0 < W; x0 += kChunk) {
      const int n = W - x0 < kChunk ? W - x0 : kChunk;
      // v[i] holds V(x0 - 2 + i), i = 0 .. n + 3.
      const int c0 = x0 - 2, c1 = x0 + n + 1;
      const int a = clampInt(lo, c0, c1 + 1), b = clampInt(hi + 1, a, c1 + 1);
      for (int c = c0; c <= c1; ++c) {
        if (c == a && a < b) {
          int cc = a;
          if constexpr (sizeof(T) == 1) {
            // 16 columns a step: the bit counts of the five rows' bytes by nibble table (at most 40 a
            // column, so byte lanes hold the sums), widened to the 16-bit column sums.
            using B = simd::Vec<uint8_t, 16>;
            using H = simd::Vec<uint16_t, 32>;
            const B nibbleBits = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
            auto block = [&](int at) {
              B acc = {};
              for (int k = 0; k < 5; ++k) {
                B x, y;
                memcpy(&x, r1[k] + at, 16);
                memcpy(&y, r2[k] + E + at, 16);
                x ^= y;
                acc += simd::lookupBytes(nibbleBits, x & 15) + simd::lookupBytes(nibbleBits, x >> 4);
              }
              const H w = __builtin_convertvector(acc, H);
              memcpy(v + (at - c0), &w, sizeof w);
            };
            for (; cc + 16 <= b; cc += 16) block(cc);
            // A run of 16 or more ends on a block reaching back (its columns again, same sums).
            if (cc < b && b - a >= 16) block(b - 16), cc = b;
          }
          for (int i = cc - c0; i < b - c0; ++i) v[i] = 0;
          for (int k = 0; k < 5; ++k) {
            const T* p = r1[k];
            const T* q = r2[k] + E;
            for (int j = cc; j < b; ++j) v[j - c0] = static_cast<uint16_t>(v[j - c0] + bitsOf<T>(p[j] ^ q[j]));
          }
          c = b - 1;
          continue;
        }
        const int p = clampCol(c, W, s), q = clampCol(c + E, W, s);
        uint32_t t = 0;
        for (int k = 0; k < 5; ++k) t += bitsOf<T>(r1[k][p] ^ r2[k][q]);
        v[c - c0] = static_cast<uint16_t>(t);
      }
      for (int i = 0; i < n; ++i)
        d[x0 + i] = static_cast<T>(v[i] + v[i + 1] + v[i + 2] + v[i + 3] + v[i + 4]);
    }
  }
  return StatusOk;
}

}  // namespace
}  // namespace feature
}  // namespace image
WYQ_NS_END

namespace wl = ::wyq::WYQ_CODE::image::feature;

#define WYQ_LBP(NAME, SET, S, C)                                                                             \
  extern "C" StatusCode WYQ_FN(NAME)(const S* pSrc, int32_t srcStep, C* pDst, int32_t dstStep, Size2D roiSize, \
                                     int32_t mode, BorderWord borderType) {                                  \
    return wl::lbp<wl::SET>(pSrc, srcStep, pDst, dstStep, roiSize, mode, borderType);                        \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(NAME);

WYQ_LBP(wyqiLBPImageMode3x3_8u_C1R, S3x3, Wyq8u, Wyq8u)
WYQ_LBP(wyqiLBPImageMode3x3_32f8u_C1R, S3x3, Wyq32f, Wyq8u)
WYQ_LBP(wyqiLBPImageMode5x5_8u_C1R, S5x5, Wyq8u, Wyq8u)
WYQ_LBP(wyqiLBPImageMode5x5_32f8u_C1R, S5x5, Wyq32f, Wyq8u)
WYQ_LBP(wyqiLBPImageMode5x5_8u16u_C1R, S5x5x16, Wyq8u, Wyq16u)
WYQ_LBP(wyqiLBPImageMode5x5_32f16u_C1R, S5x5x16, Wyq32f, Wyq16u)

#define WYQ_LBP_CORR(NAME, T)                                                                                 \
  extern "C" StatusCode WYQ_FN(NAME)(const T* pSrc1, int32_t src1Step, const T* pSrc2, int32_t src2Step,     \
                                     T* pDst, int32_t dstStep, Size2D roiSize, int32_t horShift,             \
                                     BorderWord borderType) {                                                \
    return wl::corr(pSrc1, src1Step, pSrc2, src2Step, pDst, dstStep, roiSize, horShift, borderType);         \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(NAME);

WYQ_LBP_CORR(wyqiLBPImageHorizCorr_8u_C1R, Wyq8u)
WYQ_LBP_CORR(wyqiLBPImageHorizCorr_16u_C1R, Wyq16u)
