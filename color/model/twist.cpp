// The colour twist: a caller's 3 × 4 affine matrix on three-channel pixels (interleaved, with an alpha
// channel left alone, or planar; in place or not) and a 4 × 4 linear matrix on four-channel 32f pixels.
// Each output is (t[i][3] + t[i][0]·x0) + (t[i][1]·x1 + t[i][2]·x2), every product and sum one
// single-precision operation in this grouping, in every path, so results depend on nothing but the
// pixel. A pixel's channels are all read before any is written, so in-place use equals out-of-place use.
//
// The integer forms compute under round-to-nearest whatever the caller's mode (set for the call and put
// back, exception flags included, when the caller's mode was another), clamp from above (a NaN gives the
// top) then from below, and convert to nearest with ties to even.
#include <string.h>

#include <type_traits>

#include "color/model/frame.h"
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

template <class T>
inline T store(float v) {
  if constexpr (sizeof(T) == 4) {
    return v;
  } else {
    float m = v < Range<T>::hi ? v : Range<T>::hi;  // NaN compares false: the top
    m = m > Range<T>::lo ? m : Range<T>::lo;
    return static_cast<T>(roundCurrent(m));
  }
}

// The matrix copied once per call (the caller's is read once and never written).
struct Twist {
  float t[3][4];
  template <class T>
  void pixel(T x0in, T x1in, T x2in, T* o0, T* o1, T* o2) const {
    const float x0 = static_cast<float>(x0in), x1 = static_cast<float>(x1in), x2 = static_cast<float>(x2in);
    const float d0 = (t[0][3] + t[0][0] * x0) + (t[0][1] * x1 + t[0][2] * x2);
    const float d1 = (t[1][3] + t[1][0] * x0) + (t[1][1] * x1 + t[1][2] * x2);
    const float d2 = (t[2][3] + t[2][0] * x0) + (t[2][1] * x1 + t[2][2] * x2);
    *o0 = store<T>(d0);
    *o1 = store<T>(d1);
    *o2 = store<T>(d2);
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

// The vector prefix of an 8u three-channel row: a register of pixels split into channels, widened to
// float lanes, the scalar form's operations in its grouping per lane (no fused products), clamped by
// the instructions whose NaN rule is the scalar form's (minimum with the top first, so NaN gives the
// top), converted in the current mode (nearest, set by the caller) and packed. Every pixel of the
// register is read before any is written, so in-place rows give the scalar bytes too. Returns the pixels
// done.
intptr_t twist8uC3Vector(const Twist& m, const uint8_t* s, uint8_t* d, intptr_t width) {
  using namespace simd;
  typedef VU8 B;
  typedef VS32 I;
  typedef Vec<float, sizeof(I)> F;
  constexpr intptr_t n = sizeof(B), nf = Lanes<F>::kN;
  F t[3][4];
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 4; ++k) t[i][k] = splat<F>(m.t[i][k]);
  const F lo = splat<F>(0.0f), hi = splat<F>(255.0f);
  intptr_t x = 0;
  for (; x + n <= width; x += n) {
    B c[3];
    splitBytes3(s + 3 * x, c);
    uint8_t ch[3][n];
    for (int k = 0; k < 3; ++k) simd::store(ch[k], c[k]);
    B out[3];
    for (int i = 0; i < 3; ++i) {
      I q[4];
      // Four float registers of a byte register's pixels (kIntBytes / 4 lanes each).
      static_assert(4 * nf == n, "four float registers a byte register");
      for (int j = 0; j < 4; ++j) {
        const F x0 = toFloat(loadWiden<I, uint8_t>(ch[0] + j * nf)), x1 = toFloat(loadWiden<I, uint8_t>(ch[1] + j * nf)),
                x2 = toFloat(loadWiden<I, uint8_t>(ch[2] + j * nf));
        const F v = (t[i][3] + t[i][0] * x0) + (t[i][1] * x1 + t[i][2] * x2);
        q[j] = toInt32(maxOf(minOf(v, hi), lo));
      }
      out[i] = packSat4<uint8_t>(q[0], q[1], q[2], q[3]);
    }
    joinBytes3(d + 3 * x, out[0], out[1], out[2]);
  }
  return x;
}

template <class T, int Ch>
StatusCode packed(const T* s, int32_t ss, T* d, int32_t ds, Size2D roi, const float (*twist)[4]) {
  const StatusCode st = checkTwist(s && d && twist, roi, ss, ds);
  if (st != StatusOk) return st;
  Twist m;
  memcpy(m.t, twist, sizeof m.t);
  auto run = [&] {
    for (int32_t y = 0; y < roi.height; ++y, s = advance(s, ss), d = advance(d, ds)) {
      intptr_t i = 0;
      if constexpr (std::is_same_v<T, uint8_t> && Ch == 3) i = twist8uC3Vector(m, s, d, roi.width);
      const T* p = s + i * Ch;
      T* q = d + i * Ch;
      for (; i < roi.width; ++i, p += Ch, q += Ch) m.pixel(p[0], p[1], p[2], q, q + 1, q + 2);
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
  Twist m;
  memcpy(m.t, twist, sizeof m.t);
  auto run = [&] {
    for (int32_t y = 0; y < roi.height; ++y) {
      const T* p0 = image::rowAt(s[0], ss, y);
      const T* p1 = image::rowAt(s[1], ss, y);
      const T* p2 = image::rowAt(s[2], ss, y);
      T* q0 = image::rowAt(d[0], ds, y);
      T* q1 = image::rowAt(d[1], ds, y);
      T* q2 = image::rowAt(d[2], ds, y);
      for (int32_t i = 0; i < roi.width; ++i) m.pixel(p0[i], p1[i], p2[i], q0 + i, q1 + i, q2 + i);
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

// 4 × 4 linear form: ((t[i][0]·x0 + t[i][1]·x1) + t[i][2]·x2) + t[i][3]·x3 for every channel, alpha
// included. Ordinary stores throughout, so nothing is left unordered behind the call.
StatusCode twistC4(const float* s, int32_t ss, float* d, int32_t ds, Size2D roi, const float (*twist)[4]) {
  const StatusCode st = checkTwist(s && d && twist, roi, ss, ds);
  if (st != StatusOk) return st;
  float t[4][4];
  memcpy(t, twist, sizeof t);
  for (int32_t y = 0; y < roi.height; ++y, s = advance(s, ss), d = advance(d, ds)) {
    const float* p = s;
    float* q = d;
    for (int32_t i = 0; i < roi.width; ++i, p += 4, q += 4) {
      const float x0 = p[0], x1 = p[1], x2 = p[2], x3 = p[3];
      float o[4];
      for (int k = 0; k < 4; ++k) o[k] = ((t[k][0] * x0 + t[k][1] * x1) + t[k][2] * x2) + t[k][3] * x3;
      q[0] = o[0];
      q[1] = o[1];
      q[2] = o[2];
      q[3] = o[3];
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
