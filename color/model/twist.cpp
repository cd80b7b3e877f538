// The colour twist: a caller's 3 × 4 affine matrix on three-channel pixels (interleaved, with an alpha
// channel left alone, or planar; in place or not) and a 4 × 4 linear matrix on four-channel 32f pixels.
// Each output is (t[i][3] + t[i][0]·x0) + (t[i][1]·x1 + t[i][2]·x2), every product and sum one
// single-precision operation in this grouping, in every path, so results depend on nothing but the
// pixel. A pixel's channels are all read before any is written, so in-place use equals out-of-place use.
//
// The integer forms compute under round-to-nearest whatever the caller's mode (set for the call and put
// back, exception flags included, when the caller's mode was another), clamp from above (a NaN gives the
// top) then from below, and convert to nearest with ties to even.
#include <math.h>
#include <string.h>

#include <type_traits>

#include "color/model/columns3.h"
#include "color/model/frame.h"
#include "color/model/lanes.h"
#include "frame/fpenv.h"
#include "simd/pixel_bytes.h"

WYQ_NS_BEGIN
namespace color {
namespace {

template <class T>
struct Range;
template <>
struct Range<uint8_t> {
  static constexpr float lo = 0.0f, hi = 255.0f;
};
template <>
struct Range<uint16_t> {
  static constexpr float lo = 0.0f, hi = 65535.0f;
};
template <>
struct Range<int16_t> {
  static constexpr float lo = -32768.0f, hi = 32767.0f;
};

// The matrix copied once per call (the caller's is read once and never written), as a converter over a
// lane type F (lanes.h): float for one pixel, a vector for a block. The integer forms clamp from above
// (the minimum with the top first, so NaN gives the top), then from below, and round in the current
// mode (nearest, set by the entry), giving an integer-valued float within the type's range.
template <class T>
struct Twist {
  // 32f three-channel rows in the rotated pixel order where it pays (lanes::kRotatedRows): 640 x 480
  // 1.08-1.15x the other order.
  static constexpr bool kRotated = lanes::kRotatedRows;
  float t[3][4];
  template <class F>
  void run(const F (&in)[3], F (&out)[3]) const {
    for (int i = 0; i < 3; ++i) {
      const F v = (t[i][3] + t[i][0] * in[0]) + (t[i][1] * in[1] + t[i][2] * in[2]);
      if constexpr (sizeof(T) == 4)
        out[i] = v;
      else
        out[i] = lanes::roundF(lanes::maxOf(lanes::minOf(v, F{} + Range<T>::hi), F{} + Range<T>::lo));
    }
  }
};

inline StatusCode checkTwist(bool pointers, Size2D roi, int32_t ss, int32_t ds) {
  if (!pointers) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (ss < 1 || ds < 1) return ErrStep;
  return StatusOk;
}

// Round-to-nearest for the integer forms; the caller's word comes back only when its mode was another.
class NearestScope {
 public:
  NearestScope() : saved_(wyq_set_rc_ssx(0)) {}
  ~NearestScope() {
    if (saved_ & 0x6000) wyq_set_cw_ssx(saved_);
  }

 private:
  uint32_t saved_;
};

#if defined(__x86_64__)
// The groups of the last register: every half's 12 bytes and nothing after them.
template <class V>
inline void storeLastGroups(uint8_t* o, V v) {
  __m128i last;
  if constexpr (sizeof(V) == 32) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm256_castsi256_si128(simd::nat(v)));
    last = _mm256_extracti128_si256(simd::nat(v), 1);
    o += 12;
  } else {
    last = simd::nat(v);
  }
  _mm_storel_epi64(reinterpret_cast<__m128i*>(o), last);
  const int32_t tail = _mm_cvtsi128_si32(_mm_srli_si128(last, 8));
  memcpy(o + 8, &tail, 4);
}

// The vector prefix of an 8u three-channel row in the 64-bit builds, four pixels (12 bytes) a 128-bit half:
// a half loads the 16 bytes at its pixels (4 past them: the loop keeps two pixels of reach, and a row's
// last block comes from a copy), one byte shuffle a channel widens them to int32 lanes, the
// per-pixel form's operations run in its grouping per lane (no fused products), the result is limited by
// the minimum with the top first (NaN gives the top) — left out where the matrix keeps every result
// within ±2^30 (Bounded), as the packs' saturation then limits alike — converted in the current mode
// (nearest, set by the entry), packed with signed then unsigned saturation (the limit from below: negative
// codes, and the out-of-range code of values below −2^31, give 0) and shuffled back to pixel order.
// A block's pixels (8 in the 16-byte builds, 16 in the 32-byte ones) are loaded before any is stored, and
// the stores write exactly their bytes, in order (a 16-byte store's last 4 bytes are written again by the
// next), so in-place rows give the per-pixel bytes too. Returns the pixels done.
template <bool Bounded>
intptr_t twist8uC3Vector(const Twist<uint8_t>& m, const uint8_t* s, uint8_t* d, intptr_t width) {
  using namespace simd;
  typedef VS32 I;
  typedef Vec<float, sizeof(I)> F;
  // Halves a register, registers a block, pixels a block: two registers, so that in the 16-byte builds the
  // twelve splat taps and the channel picks leave registers for the block's values.
  constexpr int H = sizeof(I) / 16, R = 2, N = 4 * H * R;
  static constexpr uint8_t kChannel[3][16] = {{0, 0x80, 0x80, 0x80, 3, 0x80, 0x80, 0x80, 6, 0x80, 0x80, 0x80, 9, 0x80, 0x80, 0x80},
                                              {1, 0x80, 0x80, 0x80, 4, 0x80, 0x80, 0x80, 7, 0x80, 0x80, 0x80, 10, 0x80, 0x80, 0x80},
                                              {2, 0x80, 0x80, 0x80, 5, 0x80, 0x80, 0x80, 8, 0x80, 0x80, 0x80, 11, 0x80, 0x80, 0x80}};
  // From the packed bytes (channel 0 of the four pixels, then channels 1 and 2) to pixel order.
  static constexpr uint8_t kPixels[16] = {0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7, 11, 0x80, 0x80, 0x80, 0x80};
  F t[3][4];
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 4; ++k) t[i][k] = splat<F>(m.t[i][k]);
  const F hi = splat<F>(255.0f);
  // N pixels from p to o.
  auto block = [&](const uint8_t* p, uint8_t* o) {
    I in[R];
    for (int r = 0; r < R; ++r) in[r] = loadHalves<I>(p + 12 * H * r, p + 12 * (H * r + 1));
    VU8 out[R];
    for (int r = 0; r < R; ++r) {
      const F x0 = toFloat(shuffleBytes(in[r], kChannel[0])), x1 = toFloat(shuffleBytes(in[r], kChannel[1])),
              x2 = toFloat(shuffleBytes(in[r], kChannel[2]));
      I q[3];
      for (int i = 0; i < 3; ++i) {
        const F v = (t[i][3] + t[i][0] * x0) + (t[i][1] * x1 + t[i][2] * x2);
        q[i] = toInt32(Bounded ? v : minOf(v, hi));
      }
      const auto w01 = packSatBlocks<int16_t>(q[0], q[1]), w22 = packSatBlocks<int16_t>(q[2], q[2]);
      out[r] = shuffleBytes(packSatBlocks<uint8_t>(w01, w22), kPixels);
    }
    for (int r = 0; r + 1 < R; ++r) storeHalves(o + 12 * H * r, o + 12 * (H * r + 1), out[r]);
    storeLastGroups(o + 3 * N - 12 * H, out[R - 1]);
  };
  intptr_t x = 0;
  for (; x + N + 2 <= width; x += N) block(s + 3 * x, d + 3 * x);
  if (x + N <= width) {
    // The row's last N pixels without the reach: from a copy (which also keeps in-place rows sound).
    uint8_t copy[64];
    memcpy(copy, s + 3 * x, 3 * N);
    block(copy, d + 3 * x);
    x += N;
  }
  return x;
}

// Whether every result of the matrix on 8-bit values stays within ±2^30 in single precision (the exact
// bound below 2^30; each rounding adds at most a unit in 2^24 of it).
inline bool boundedOn8u(const float (&t)[3][4]) {
  for (int i = 0; i < 3; ++i) {
    const double b = fabs(static_cast<double>(t[i][3])) +
                     255.0 * (fabs(static_cast<double>(t[i][0])) + fabs(static_cast<double>(t[i][1])) + fabs(static_cast<double>(t[i][2])));
    if (!(b < 0x1p30)) return false;
  }
  return true;
}
#else
// The vector prefix of an 8u three-channel row: a register of pixels split into channels, widened to
// float lanes a quarter at a time, the per-pixel form's operations in its grouping per lane (no fused
// products), limited by the minimum with the top first (NaN gives the top), converted in the current
// mode (nearest, set by the entry) and packed with unsigned saturation, which is the limit from below
// (negative codes, and the out-of-range code of values below −2^31, give 0). Every pixel of the register
// is read before any is written, so in-place rows give the per-pixel bytes too. Returns the pixels done.
intptr_t twist8uC3Vector(const Twist<uint8_t>& m, const uint8_t* s, uint8_t* d, intptr_t width) {
  using namespace simd;
  typedef VU8 B;
  typedef VS32 I;
  typedef Vec<float, sizeof(I)> F;
  constexpr intptr_t n = sizeof(B), nf = Lanes<F>::kN;
  static_assert(4 * nf == n, "four float registers a byte register");
  F t[3][4];
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 4; ++k) t[i][k] = splat<F>(m.t[i][k]);
  const F hi = splat<F>(255.0f);
  intptr_t x = 0;
  for (; x + n <= width; x += n) {
    B c[3];
    splitBytes3(s + 3 * x, c);
    uint8_t ch[3][n];
    for (int k = 0; k < 3; ++k) simd::store(ch[k], c[k]);
    I q[3][4];
    for (int j = 0; j < 4; ++j) {
      const F x0 = toFloat(loadWiden<I, uint8_t>(ch[0] + j * nf)), x1 = toFloat(loadWiden<I, uint8_t>(ch[1] + j * nf)),
              x2 = toFloat(loadWiden<I, uint8_t>(ch[2] + j * nf));
      for (int i = 0; i < 3; ++i)
        q[i][j] = toInt32(minOf((t[i][3] + t[i][0] * x0) + (t[i][1] * x1 + t[i][2] * x2), hi));
    }
    joinBytes3(d + 3 * x, packSat4<uint8_t>(q[0][0], q[0][1], q[0][2], q[0][3]),
               packSat4<uint8_t>(q[1][0], q[1][1], q[1][2], q[1][3]), packSat4<uint8_t>(q[2][0], q[2][1], q[2][2], q[2][3]));
  }
  return x;
}
#endif

using columns3::F4;
using TwistColumns = columns3::Columns<4>;
// The three-channel 32f row with 16-byte registers in the per-pixel form's grouping and operand order.
inline intptr_t twist32fC3Vector(const TwistColumns& cols, const float* s, float* d, intptr_t width) {
  return columns3::rows(s, d, width, [&](auto j, const F4 (&v)[3]) {
    constexpr int J = decltype(j)::value;
    const F4(&c)[4] = cols.c[J];
    using columns3::operandOf;
    return (c[3] + c[0] * operandOf<J, 0>(v)) + (c[1] * operandOf<J, 1>(v) + c[2] * operandOf<J, 2>(v));
  });
}

template <class T, int Ch>
StatusCode packed(const T* s, int32_t ss, T* d, int32_t ds, Size2D roi, const float (*twist)[4]) {
  const StatusCode st = checkTwist(s && d && twist, roi, ss, ds);
  if (st != StatusOk) return st;
  Twist<T> m;
  memcpy(m.t, twist, sizeof m.t);
  auto run = [&] {
    [[maybe_unused]] const TwistColumns cols(m.t);  // for 32f three-channel rows with 16-byte registers
#if defined(__x86_64__)
    bool bounded = false;
    if constexpr (std::is_same_v<T, uint8_t> && Ch == 3) bounded = boundedOn8u(m.t);
#endif
    for (int32_t y = 0; y < roi.height; ++y, s = advance(s, ss), d = advance(d, ds)) {
      intptr_t i = 0;
#if defined(__x86_64__)
      if constexpr (std::is_same_v<T, uint8_t> && Ch == 3)
        i = bounded ? twist8uC3Vector<true>(m, s, d, roi.width) : twist8uC3Vector<false>(m, s, d, roi.width);
#else
      if constexpr (std::is_same_v<T, uint8_t> && Ch == 3) i = twist8uC3Vector(m, s, d, roi.width);
#endif
      if constexpr (std::is_same_v<T, float> && Ch == 3 && simd::kFloatBytes == 16)
        i = twist32fC3Vector(cols, s, d, roi.width);
      // Nothing left: the walker's set-up (the matrix copied, its splats) would cost a 64-pixel row a tenth.
      if (i == roi.width) continue;
      const T* p = s + i * Ch;
      T* q = d + i * Ch;
      lanes::convertRow<Twist<T>, Ch, Ch>(lanes::Side<const T>{{p, p + 1, p + 2, nullptr}},
                                          lanes::Side<T>{{q, q + 1, q + 2, nullptr}}, static_cast<int32_t>(roi.width - i), m);
    }
  };
  if constexpr (sizeof(T) == 4) {
    run();
  } else {
    NearestScope nearest;
    run();
  }
  return StatusOk;
}

template <class T>
StatusCode planar(const T* const* s, int32_t ss, T* const* d, int32_t ds, Size2D roi, const float (*twist)[4]) {
  if (!s || !d || !twist) return ErrNullPointer;
  for (int k = 0; k < 3; ++k)
    if (!s[k]) return ErrNullPointer;
  for (int k = 0; k < 3; ++k)
    if (!d[k]) return ErrNullPointer;
  const StatusCode st = checkTwist(true, roi, ss, ds);
  if (st != StatusOk) return st;
  Twist<T> m;
  memcpy(m.t, twist, sizeof m.t);
  auto run = [&] {
    for (int32_t y = 0; y < roi.height; ++y)
      lanes::convertRow<Twist<T>, 1, 1>(
          lanes::Side<const T>{{image::rowAt(s[0], ss, y), image::rowAt(s[1], ss, y), image::rowAt(s[2], ss, y), nullptr}},
          lanes::Side<T>{{image::rowAt(d[0], ds, y), image::rowAt(d[1], ds, y), image::rowAt(d[2], ds, y), nullptr}},
          roi.width, m);
  };
  if constexpr (sizeof(T) == 4) {
    run();
  } else {
    NearestScope nearest;
    run();
  }
  return StatusOk;
}

// 4 × 4 linear form: ((t[i][0]·x0 + t[i][1]·x1) + t[i][2]·x2) + t[i][3]·x3 for every channel, alpha
// included, a pixel a register: lane i of column j holds t[i][j], each x broadcast. A pixel is loaded
// whole before it is stored, so in place is sound; ordinary stores throughout, so nothing is left
// unordered behind the call.
StatusCode twistC4(const float* s, int32_t ss, float* d, int32_t ds, Size2D roi, const float (*twist)[4]) {
  const StatusCode st = checkTwist(s && d && twist, roi, ss, ds);
  if (st != StatusOk) return st;
  F4 col[4];
  for (int j = 0; j < 4; ++j) col[j] = F4{twist[0][j], twist[1][j], twist[2][j], twist[3][j]};
  for (int32_t y = 0; y < roi.height; ++y, s = advance(s, ss), d = advance(d, ds)) {
    for (intptr_t i = 0; i < roi.width; ++i) {
      const F4 x = simd::load<F4>(s + 4 * i);
      const F4 o = ((col[0] * __builtin_shufflevector(x, x, 0, 0, 0, 0) + col[1] * __builtin_shufflevector(x, x, 1, 1, 1, 1)) +
                    col[2] * __builtin_shufflevector(x, x, 2, 2, 2, 2)) +
                   col[3] * __builtin_shufflevector(x, x, 3, 3, 3, 3);
      simd::store(d + 4 * i, o);
    }
  }
  return StatusOk;
}

}  // namespace
}  // namespace color
WYQ_NS_END

using namespace wyq::WYQ_CODE::color;

#define WYQ_TWIST(NAME, T)                                                                                    \
  extern "C" StatusCode WYQ_FN(NAME##_C3R)(const T* s, int32_t ss, T* d, int32_t ds, Size2D r,              \
                                           const Wyq32f tw[3][4]) {                                         \
    return packed<T, 3>(s, ss, d, ds, r, tw);                                                               \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(NAME##_C3R);                                                                          \
  extern "C" StatusCode WYQ_FN(NAME##_AC4R)(const T* s, int32_t ss, T* d, int32_t ds, Size2D r,             \
                                            const Wyq32f tw[3][4]) {                                        \
    return packed<T, 4>(s, ss, d, ds, r, tw);                                                               \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(NAME##_AC4R);                                                                         \
  extern "C" StatusCode WYQ_FN(NAME##_C3IR)(T * sd, int32_t sds, Size2D r, const Wyq32f tw[3][4]) {          \
    return packed<T, 3>(sd, sds, sd, sds, r, tw);                                                           \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(NAME##_C3IR);                                                                         \
  extern "C" StatusCode WYQ_FN(NAME##_AC4IR)(T * sd, int32_t sds, Size2D r, const Wyq32f tw[3][4]) {         \
    return packed<T, 4>(sd, sds, sd, sds, r, tw);                                                           \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(NAME##_AC4IR);                                                                        \
  extern "C" StatusCode WYQ_FN(NAME##_P3R)(const T* const s[3], int32_t ss, T* const d[3], int32_t ds,      \
                                           Size2D r, const Wyq32f tw[3][4]) {                               \
    return planar<T>(s, ss, d, ds, r, tw);                                                                  \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(NAME##_P3R);                                                                          \
  extern "C" StatusCode WYQ_FN(NAME##_IP3R)(T* const sd[3], int32_t sds, Size2D r, const Wyq32f tw[3][4]) { \
    return planar<T>(sd, sds, sd, sds, r, tw);                                                              \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(NAME##_IP3R);
WYQ_TWIST(wyqiColorTwist_32f, Wyq32f)
WYQ_TWIST(wyqiColorTwist32f_8u, Wyq8u)
WYQ_TWIST(wyqiColorTwist32f_16u, Wyq16u)
WYQ_TWIST(wyqiColorTwist32f_16s, Wyq16s)

extern "C" StatusCode WYQ_FN(wyqiColorTwist_32f_C4R)(const Wyq32f* s, int32_t ss, Wyq32f* d, int32_t ds, Size2D r,
                                                     const Wyq32f tw[4][4]) {
  return twistC4(s, ss, d, ds, r, tw);
}
WYQ_CHECK_SIGNATURE(wyqiColorTwist_32f_C4R);
