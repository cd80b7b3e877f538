// Tone generator: magnitude cos(phase + n w) (real forms) or magnitude (cos, sin)(phase + n w) (complex
// forms), w = 2 pi f, and the phase at which the next call continues.
//
// Only the first samples come from the double vector-math cosine (and sine); the rest follow from
// three-term recurrences in double with c = 2 cos w:
//   accurate path (any hint but HintFast): y2 = c y1 - y0, y3 = c y2 - y1, then y[n] = c2 y[n-2] - y[n-4]
//   (c2 = 2 cos 2w) for real forms; re and im each by y[n] = c y[n-1] - y[n-2] for complex forms;
//   fast path: per block of B samples, two exact samples, c-recurrence to the head of H samples, then a
//   kernel continuing y[i] = k y[i-L] - y[i-2L] on the flat scalar array, L scalars = 32 bytes of lanes
//   (k = 2 cos of L samples' phase step: c8 / c4 float, c4 / c2 double), so no recurrence runs across a
//   block. The single-precision kernels carry float values: for 16-bit output the head values rounded to
//   float start the recurrence, whose values are rounded to nearest and saturated when stored.
// 16-bit samples elsewhere are truncated toward zero and saturated.
#include <stdint.h>

#include <type_traits>

#include "frame/export.h"
#include "simd/simd.h"
#include "wyq/wyqsignal.h"
#include "wyq/wyqvecmath.h"

WYQ_DECLARE_ENTRY(wyqsCos_64f_A26)
WYQ_DECLARE_ENTRY(wyqsCos_64f_A50)
WYQ_DECLARE_ENTRY(wyqsCos_64f_A53)
WYQ_DECLARE_ENTRY(wyqsSinCos_64f_A26)
WYQ_DECLARE_ENTRY(wyqsSinCos_64f_A50)
WYQ_DECLARE_ENTRY(wyqsSinCos_64f_A53)

WYQ_NS_BEGIN

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kInvTwoPi = 0.15915494309189535;

// S the scalar type of dst (int16, float, double), C whether samples are (re, im) pairs.
template <class S, bool C>
struct ToneForm {
  static constexpr bool k16 = std::is_same_v<S, Wyq16s>;
  static constexpr bool k64 = std::is_same_v<S, Wyq64f>;
  using K = std::conditional_t<k64, double, float>;         // kernel precision
  static constexpr int kParts = C ? 2 : 1;
  static constexpr int kBlock = k64 ? 2048 : 1024;           // samples
  static constexpr int kHead = (k64 ? 8 : 16) / kParts;      // samples
  static constexpr int kLag = 32 / static_cast<int>(sizeof(K));  // scalars between recurrence terms
};

// A 16-bit sample from a double: truncated toward zero (NaN as the conversion's indefinite), saturated.
inline Wyq16s truncated16(double v) {
  if (!(v == v)) return INT16_MIN;
  return static_cast<Wyq16s>(static_cast<int32_t>(v < -32768.0 ? -32768.0 : v > 32767.0 ? 32767.0 : v));
}

template <class S>
inline S sampleOf(double v) {
  if constexpr (std::is_same_v<S, Wyq16s>) return truncated16(v);
  else return static_cast<S>(v);
}

// dst[i] = k dst[i - L] - dst[i - 2L] for i < count, L scalars of 32 bytes; reads the 2L scalars before dst.
// Non-temporal stores when dst is register-aligned, the tail through a partial store.
template <class T>
void floatKernel(T* dst, int32_t count, T k) {
  using V = simd::Vec<T, simd::kFloatBytes>;
  constexpr int n = static_cast<int>(sizeof(V) / sizeof(T)), L = 32 / static_cast<int>(sizeof(T)), R = L / n;
  V a[R], b[R];
  for (int r = 0; r < R; ++r) {
    a[r] = simd::load<V>(dst - 2 * L + r * n);
    b[r] = simd::load<V>(dst - L + r * n);
  }
  const V kv = simd::splat<V>(k);
  const bool aligned = reinterpret_cast<uintptr_t>(dst) % sizeof(V) == 0;
  int32_t i = 0;
  for (; i + L <= count; i += L)
    for (int r = 0; r < R; ++r) {
      const V y = kv * b[r] - a[r];
      a[r] = b[r];
      b[r] = y;
      if (aligned) simd::streamStore(dst + i + r * n, y);
      else simd::store(dst + i + r * n, y);
    }
  if (aligned) simd::streamFence();
  for (int r = 0; i < count; ++r, i += n) {
    const V y = kv * b[r] - a[r];
    simd::storePartial(dst + i, y, count - i < n ? count - i : n);
  }
}

// The 16-bit kernel: the float sequence continues from its 16 preceding values in state; each value is
// stored rounded to nearest and saturated.
void int16Kernel(const float* state, Wyq16s* dst, int32_t count, float k) {
  using V = simd::Vec<float, 16>;
  using I = simd::Vec<int32_t, 16>;
  V a[2], b[2];
  for (int r = 0; r < 2; ++r) {
    a[r] = simd::load<V>(state + r * 4);
    b[r] = simd::load<V>(state + 8 + r * 4);
  }
  const V kv = simd::splat<V>(k);
  for (int32_t i = 0; i < count; i += 8) {
    simd::Pack<I, 2> q;
    for (int r = 0; r < 2; ++r) {
      const V y = kv * b[r] - a[r];
      a[r] = b[r];
      b[r] = y;
      q.v[r] = simd::toInt32(y);
    }
    if (count - i >= 8) {
      simd::storeNarrowSat<int16_t>(dst + i, q);
    } else {
      alignas(16) int16_t t[8];
      simd::storeNarrowSat<int16_t>(t, q);
      for (int32_t j = 0; j < count - i; ++j) dst[i + j] = t[j];
    }
  }
}

// The vector-math cosine (and sine) of the tone's form on four angles.
template <class S, bool C, int Acc>
void cosines(const double (&x)[4], double (&cs)[4], double (&sn)[4]) {
  if constexpr (C) {
    if constexpr (Acc == 26) WYQ_FN(wyqsSinCos_64f_A26)(x, sn, cs, 4);
    else if constexpr (Acc == 50) WYQ_FN(wyqsSinCos_64f_A50)(x, sn, cs, 4);
    else WYQ_FN(wyqsSinCos_64f_A53)(x, sn, cs, 4);
  } else {
    if constexpr (Acc == 26) WYQ_FN(wyqsCos_64f_A26)(x, cs, 4);
    else if constexpr (Acc == 50) WYQ_FN(wyqsCos_64f_A50)(x, cs, 4);
    else WYQ_FN(wyqsCos_64f_A53)(x, cs, 4);
    sn[0] = sn[1] = 0;
  }
}

template <class S, bool C, int Acc, class M, class P>
StatusCode tone(S* dst, int32_t len, M magnitude, P freq, P* pPhase, AlgHint hint) {
  using F = ToneForm<S, C>;
  using K = typename F::K;
  if (!pPhase) return ErrNullPointer;
  if (magnitude <= M(0)) return ErrToneMagnitude;
  if (freq < P(0) || freq >= P(0.5)) return ErrToneFreq;
  const double phi = static_cast<double>(*pPhase);
  if (phi < 0 || phi >= kTwoPi) return ErrTonePhase;
  if (!dst) return ErrNullPointer;
  if (len < 1) return ErrSize;

  const double w = static_cast<double>(freq) * kTwoPi;
  {
    const double t0 = static_cast<double>(len) * w + phi, x = t0 * kInvTwoPi;
    // x lies below 2^31 pi / 2 pi for finite input; NaN stays NaN.
    const double q = x < 9.0e18 ? static_cast<double>(static_cast<int64_t>(x)) : x;
    const P t = static_cast<P>(t0 - q * kTwoPi);
    *pPhase = static_cast<double>(t) < 0 || static_cast<double>(t) >= kTwoPi ? P(0) : t;
  }
  const double mag = static_cast<double>(magnitude);
  double cs[4], sn[4];
  const auto start = [&](int64_t off) {
    const double x[4] = {static_cast<double>(off) * w + phi, static_cast<double>(off + 1) * w + phi, w, 0.0};
    cosines<S, C, Acc>(x, cs, sn);
  };
  start(0);
  const double c = 2.0 * cs[2], s2 = c * c, c2 = s2 - 2, c4 = s2 * (s2 - 4) + 2, c8 = c4 * c4 - 2;
  constexpr int kP = F::kParts;

  if (hint != HintFast) {
    if constexpr (!C) {
      double y[4] = {cs[0] * mag, cs[1] * mag, 0, 0};
      dst[0] = sampleOf<S>(y[0]);
      if (len > 1) dst[1] = sampleOf<S>(y[1]);
      if (len > 2) dst[2] = sampleOf<S>(y[2] = c * y[1] - y[0]);
      if (len > 3) dst[3] = sampleOf<S>(y[3] = c * y[2] - y[1]);
      // Two interleaved chains (even and odd samples), four samples a round in registers.
      double a = y[0], b = y[1], p = y[2], q = y[3];
      int32_t n = 4;
      for (; n + 4 <= len; n += 4) {
        const double e = c2 * p - a, f = c2 * q - b;
        const double g = c2 * e - p, h = c2 * f - q;
        dst[n] = sampleOf<S>(e);
        dst[n + 1] = sampleOf<S>(f);
        dst[n + 2] = sampleOf<S>(g);
        dst[n + 3] = sampleOf<S>(h);
        a = e, b = f, p = g, q = h;
      }
      for (; n < len; ++n) {
        const double v = c2 * p - a;
        a = b, b = p, p = q, q = v;
        dst[n] = sampleOf<S>(v);
      }
    } else {
      double re0 = cs[0] * mag, im0 = sn[0] * mag, re1 = cs[1] * mag, im1 = sn[1] * mag;
      dst[0] = sampleOf<S>(re0);
      dst[1] = sampleOf<S>(im0);
      if (len > 1) {
        dst[2] = sampleOf<S>(re1);
        dst[3] = sampleOf<S>(im1);
      }
      for (int32_t n = 2; n < len; ++n) {
        const double re = c * re1 - re0, im = c * im1 - im0;
        re0 = re1, im0 = im1, re1 = re, im1 = im;
        dst[2 * n] = sampleOf<S>(re);
        dst[2 * n + 1] = sampleOf<S>(im);
      }
    }
    return StatusOk;
  }

  // Fast path: blocks of B samples, each from exact cosines at its start.
  const K kc = static_cast<K>(F::k64 ? (C ? c2 : c4) : (C ? c4 : c8));
  const int64_t B = F::kBlock, H = F::kHead;
  for (int64_t off = 0; off < len; off += B) {
    const int64_t r = len - off < B ? len - off : B;
    if (off) start(off);
    S* d = dst + off * kP;
    double head[2 * 16];  // the head values, re and im interleaved for pairs
    const int64_t h = r < H ? r : H;
    head[0] = cs[0] * mag;
    if (C) head[1] = sn[0] * mag;
    if (h > 1) {
      head[kP] = cs[1] * mag;
      if (C) head[kP + 1] = sn[1] * mag;
    }
    for (int64_t j = 2 * kP; j < h * kP; ++j) head[j] = c * head[j - kP] - head[j - 2 * kP];
    for (int64_t j = 0; j < h * kP; ++j) d[j] = sampleOf<S>(head[j]);
    if (r > H) {
      const int32_t rest = static_cast<int32_t>((r - H) * kP);
      if constexpr (F::k16) {
        alignas(16) float state[16];
        for (int j = 0; j < 16; ++j) state[j] = static_cast<float>(head[j]);
        int16Kernel(state, d + H * kP, rest, kc);
      } else {
        floatKernel<S>(d + H * kP, rest, kc);
      }
    }
  }
  return StatusOk;
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

#define WYQ_TONE_ENTRY(T, S, C, ACC, M, P)                                                                   \
  extern "C" StatusCode WYQ_FN(wyqsTone_##T)(Wyq##T * dst, int32_t len, M magnitude, P rFreq, P * pPhase,    \
                                             AlgHint hint) {                                                 \
    return tone<S, C, ACC>(reinterpret_cast<S*>(dst), len, magnitude, rFreq, pPhase, hint);                 \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqsTone_##T);

WYQ_TONE_ENTRY(16s, Wyq16s, false, 26, Wyq16s, Wyq32f)
WYQ_TONE_ENTRY(16sc, Wyq16s, true, 26, Wyq16s, Wyq32f)
WYQ_TONE_ENTRY(32f, Wyq32f, false, 50, Wyq32f, Wyq32f)
WYQ_TONE_ENTRY(32fc, Wyq32f, true, 50, Wyq32f, Wyq32f)
WYQ_TONE_ENTRY(64f, Wyq64f, false, 53, Wyq64f, Wyq64f)
WYQ_TONE_ENTRY(64fc, Wyq64f, true, 53, Wyq64f, Wyq64f)
