// Resampling by an arbitrary real factor through a tabulated Kaiser-windowed sinc, nStep table points per
// input sample, linearly interpolated between points. The state holds a header of eight 32-bit words
// (two reserved, invStep, nStep, tapsLen = N + 1, gain, flags, and the byte offset of the table from the
// state, which follows the header), the table of tapsLen + 1 entries (the last repeating entry N, so that
// interpolation may read one past it; float, or int16 scaled by gain), and a scratch area of tapsLen + 1
// doubles used by the initialisation. Offsets keep the header one size in every build.
//
// The run produces outputs at t = t0, t0 + 1/factor, ... while t < len + trunc(t0), reading the wings of
// the filter around each t from the caller's history before src and look-ahead after src + len - 1.
#include <string.h>

#include <type_traits>

#include "frame/export.h"
#include "signal/filter/resample/polyphase_wide.h"
#include "signal/math/scalar_math.h"
#include "simd/simd.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN
namespace resample {
namespace {

struct PolyState {
  int32_t reserved[2];
  float invStep;
  int32_t nStep;
  int32_t tapsLen;
  float gain;
  int32_t flags;
  int32_t taps;  // byte offset of the table
};
static_assert(sizeof(PolyState) == 32, "eight words");

constexpr int64_t a64(int64_t v) { return (v + 63) & ~int64_t{63}; }
constexpr int64_t kMaxTaps = 268435454;

// N = trunc(window * 0.5 * nStep), the products in single precision.
int64_t tapsOf(float window, int32_t nStep) {
  const float v = (window * 0.5f) * static_cast<float>(nStep);
  return static_cast<int64_t>(v) + 1;
}

StatusCode shape(float window, int32_t nStep, int64_t* taps) {
  if (nStep < 1) return ErrSize;
  if (2.0 / nStep > static_cast<double>(window)) return ErrBadArgument;
  *taps = tapsOf(window, nStep);
  if (*taps > kMaxTaps) return ErrBadArgument;
  return StatusOk;
}

int64_t stateBytes(int64_t tapsLen, int64_t e) { return 64 + a64(e * (tapsLen + 1)) + a64(8 * (tapsLen + 1)); }

// I0(x) by its power series, summed until a term falls below 1e-21 of the sum.
double besselI0(double x) {
  double t = 1, s = 1;
  const double h = x / 2;
  for (int k = 1;; ++k) {
    const double q = h / k;
    t *= q * q;
    s += t;
    if (t < 1e-21 * s) break;
  }
  return s;
}

template <bool Is16>
StatusCode init(float window, int32_t nStep, float rollf, float alpha, void* pState, int32_t hint) {
  if (!pState) return ErrNullPointer;
  int64_t tl = 0;
  const StatusCode st = shape(window, nStep, &tl);
  if (st == ErrSize) return st;
  if (st != StatusOk || !(rollf > 0) || rollf > 1 || !(alpha >= 1)) return ErrBadArgument;
  const bool fast = Is16 && hint != HintAccurate;
  const int64_t e = fast ? 2 : 4, n = tl - 1;
  uint8_t* base = static_cast<uint8_t*>(pState);
  double* h = reinterpret_cast<double*>(base + 64 + a64(e * (tl + 1)));
  const double pi = 3.14159265358979323846;
  h[0] = rollf;
  for (int64_t i = 1; i <= n; ++i) {
    const double x = static_cast<double>(i) * pi / nStep;
    h[i] = wyqsSinOne(static_cast<double>(i) * rollf * pi / nStep) / x;
  }
  const double i0a = besselI0(alpha);
  for (int64_t i = 1; i <= n; ++i) {
    const double r = static_cast<double>(i) / static_cast<double>(n);
    h[i] *= besselI0(alpha * wyqsSqrtOne(1 - r * r)) / i0a;
  }
  double sum = h[0];
  for (int64_t i = nStep; i <= n; i += nStep) sum += 2 * h[i];
  const double inv = 1 / sum;
  for (int64_t i = 0; i <= n; ++i) h[i] *= inv;
  PolyState* s = static_cast<PolyState*>(pState);
  const int32_t off = static_cast<int32_t>(sizeof(PolyState));
  if (fast) {
    double m = 0;
    for (int64_t i = 0; i <= n; ++i) {
      const double a = h[i] < 0 ? -h[i] : h[i];
      if (a > m) m = a;
    }
    s->gain = static_cast<float>(m / 16383);
    int16_t* t = reinterpret_cast<int16_t*>(base + off);
    for (int64_t i = 0; i <= n; ++i) {
      const double v = h[i] * (16383 / m);
      t[i] = static_cast<int16_t>(v > 0 ? static_cast<int64_t>(v + 0.5) : static_cast<int64_t>(v - 0.5));
    }
    t[n + 1] = t[n];
  } else {
    s->gain = 1.0f;
    float* t = reinterpret_cast<float*>(base + off);
    for (int64_t i = 0; i <= n; ++i) t[i] = static_cast<float>(h[i]);
    t[n + 1] = t[n];
  }
  s->invStep = static_cast<float>(1.0 / nStep);
  s->nStep = nStep;
  s->tapsLen = static_cast<int32_t>(tl);
  s->flags = hint == HintAccurate ? 1 : 2;
  s->taps = off;
  return StatusOk;
}

// One wing of an output: the taps at table positions j = p, p + nStep, ... (factor >= 1: a fixed fraction
// a between points) or q = q0, q0 + s, ... by repeated addition (factor < 1: j = trunc(q), fraction
// q - j), each the two neighbouring points interpolated in double; the samples x[-k] (left) or x[1 + k]
// (right) for the k-th tap.
template <class Tap, bool kUp>
struct Wing {
  const Tap* taps;
  int64_t tl, ns, j;
  double a, ca, q, s, lim;  // ca = 1 - a
  bool more() const { return kUp ? j < tl : q < lim; }
  double coef() const {
    if constexpr (kUp) return static_cast<double>(taps[j]) * ca + static_cast<double>(taps[j + 1]) * a;
    const int64_t i = static_cast<int64_t>(q);
    const double b = q - static_cast<double>(i);
    return static_cast<double>(taps[i]) * (1 - b) + static_cast<double>(taps[i + 1]) * b;
  }
  void next() {
    if constexpr (kUp) j += ns;
    else q += s;
  }
};

template <bool kUp, class Tap>
Wing<Tap, kUp> wingOf(const PolyState* st, const Tap* taps, double f, double factor) {
  Wing<Tap, kUp> w{};
  w.taps = taps, w.tl = st->tapsLen, w.ns = st->nStep;
  if constexpr (kUp) {
    const double u = static_cast<double>(w.ns) * f;
    w.j = static_cast<int64_t>(u + 1e-5);
    w.a = u - static_cast<double>(w.j);
    w.ca = 1 - w.a;
  } else {
    w.s = factor * static_cast<double>(w.ns), w.lim = static_cast<double>(w.tl) - 1e-5;
    w.q = w.s * f;
  }
  return w;
}

// acc over one wing from sample pointer x in steps of dx (left: x[0], x[-1], ...; right: x[1], x[2], ...),
// for one output or two side by side: each output's terms stay in its own order, the two chains of
// dependent additions overlap.
template <class W, class S>
WYQ_SIMD_INLINE void wingSums(W wa, const S* xa, double& acca, W* wb, const S* xb, double* accb, int dx) {
  if (wb) {
    for (; wa.more() && wb->more(); wa.next(), wb->next(), xa += dx, xb += dx) {
      acca += static_cast<double>(*xa) * wa.coef();
      *accb += static_cast<double>(*xb) * wb->coef();
    }
    for (; wb->more(); wb->next(), xb += dx) *accb += static_cast<double>(*xb) * wb->coef();
  }
  for (; wa.more(); wa.next(), xa += dx) acca += static_cast<double>(*xa) * wa.coef();
}

// The output at x + f (0 <= f < 1), and with xb a second one at xb + fb: the left wing from +0, then the
// right wing.
template <bool kUp, class Tap, class S>
void evalAt(const PolyState* st, const Tap* taps, const S* x, double f, const S* xb, double fb, double factor,
            double* acc) {
  double a0 = 0, a1 = 0;
  auto lb = wingOf<kUp>(st, taps, fb, factor), rb = wingOf<kUp>(st, taps, 1 - fb, factor);
  wingSums(wingOf<kUp>(st, taps, f, factor), x, a0, xb ? &lb : nullptr, xb, &a1, -1);
  wingSums(wingOf<kUp>(st, taps, 1 - f, factor), x + 1, a0, xb ? &rb : nullptr, xb ? xb + 1 : nullptr, &a1, 1);
  acc[0] = a0, acc[1] = a1;
}
template <class Tap, class S>
void evalAt(const PolyState* st, const Tap* taps, const S* x, double f, const S* xb, double fb, double factor,
            double* acc) {
  if (factor >= 1) evalAt<true>(st, taps, x, f, xb, fb, factor, acc);
  else evalAt<false>(st, taps, x, f, xb, fb, factor, acc);
}

inline int16_t round16(double y) {
  if (y > 32767) return 32767;
  if (y < -32768) return -32768;
  return static_cast<int16_t>(y >= 0 ? static_cast<int64_t>(y + 0.5) : static_cast<int64_t>(y - 0.5));
}

template <class S>
StatusCode run(const S* src, int32_t len, S* dst, double factor, float norm, double* pTime, int32_t* pOutlen,
               const void* pState) {
  if (!pState || !pTime || !src || !dst || !pOutlen) return ErrNullPointer;
  if (!(factor > 0)) return ErrSize;
  if (len < 1) return ErrSize;
  const PolyState* st = static_cast<const PolyState*>(pState);
  const uint8_t* base = static_cast<const uint8_t*>(pState);
  const bool intTaps = !std::is_same_v<S, float> && st->flags != 1;
  const double t0 = *pTime;
  const double limit = static_cast<double>(len) + static_cast<double>(static_cast<int64_t>(t0));
  const double d = 1 / factor;
  const float ng = norm * st->gain;
  int64_t count = 0;
  double t = t0;
  const auto put = [&](double acc) {
    const double y = factor >= 1 ? acc * static_cast<double>(ng)
                                 : acc * static_cast<double>(st->gain) * factor * static_cast<double>(norm);
    if constexpr (std::is_same_v<S, float>)
      dst[count] = static_cast<float>(y);
    else
      dst[count] = round16(y);
    ++count;
  };
#if WYQ_RESAMPLE_WIDE
  // From factor 1 up with float taps, outputs four a register where the call is long enough to pay for
  // regrouping the table (nStep + 2 rows of as many entries as a wing has terms at most: at least that
  // many outputs); a group holding a NaN goes through the loop below as two pairs, as every group would
  // have.
  WideTable wt;
  bool wide = false;
  if constexpr (std::is_same_v<S, float>)
    wide = factor >= 1 && (limit - t0) * factor >= static_cast<double>(st->nStep) + 2 &&
           wideTable(reinterpret_cast<const float*>(base + st->taps), st->tapsLen, st->nStep, &wt);
#endif
  // Outputs two at a time while both positions are below the limit (t, then t + d as the loop forms it).
  while (t < limit) {
#if WYQ_RESAMPLE_WIDE
    if constexpr (std::is_same_v<S, float>)
      if (wide && (count & 3) == 0) {
        bool nan = false;
        count += wideRun(wt, src, dst + count, &t, limit, d, static_cast<double>(ng), &nan);
        wide = nan;
        if (!(t < limit)) break;
      }
#endif
    const double t1 = t + d;
    const bool two = t1 < limit;
    const double i = wyqsFloorOne(t), i1 = two ? wyqsFloorOne(t1) : 0;
    const S* x = src + static_cast<int64_t>(i);
    const S* x1 = two ? src + static_cast<int64_t>(i1) : nullptr;
    const double f1 = two ? t1 - i1 : 0;
    double acc[2];
    if (intTaps)
      evalAt(st, reinterpret_cast<const int16_t*>(base + st->taps), x, t - i, x1, f1, factor, acc);
    else
      evalAt(st, reinterpret_cast<const float*>(base + st->taps), x, t - i, x1, f1, factor, acc);
    put(acc[0]);
    if (!two) {
      t = t1;
      break;
    }
    put(acc[1]);
    t = t1 + d;
  }
  *pTime = t;
  *pOutlen = static_cast<int32_t>(count);
  return StatusOk;
}

}  // namespace
}  // namespace resample
WYQ_NS_END

using namespace wyq::WYQ_CODE::resample;

extern "C" StatusCode WYQ_FN(wyqsResamplePolyphaseGetSize_32f)(Wyq32f window, int32_t nStep, int32_t* pSize) {
  if (!pSize) return ErrNullPointer;
  int64_t tl = 0;
  const StatusCode st = shape(window, nStep, &tl);
  if (st != StatusOk) return st;
  *pSize = static_cast<int32_t>(stateBytes(tl, 4));
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsResamplePolyphaseGetSize_32f);
extern "C" StatusCode WYQ_FN(wyqsResamplePolyphaseGetSize_16s)(Wyq32f window, int32_t nStep, int32_t* pSize,
                                                              AlgHint hint) {
  if (!pSize) return ErrNullPointer;
  int64_t tl = 0;
  const StatusCode st = shape(window, nStep, &tl);
  if (st != StatusOk) return st;
  *pSize = static_cast<int32_t>(stateBytes(tl, hint == HintAccurate ? 4 : 2));
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsResamplePolyphaseGetSize_16s);
extern "C" StatusCode WYQ_FN(wyqsResamplePolyphaseInit_32f)(Wyq32f window, int32_t nStep, Wyq32f rollf, Wyq32f alpha,
                                                           ResamplePolyphaseState* pState, AlgHint hint) {
  return init<false>(window, nStep, rollf, alpha, pState, hint);
}
WYQ_CHECK_SIGNATURE(wyqsResamplePolyphaseInit_32f);
extern "C" StatusCode WYQ_FN(wyqsResamplePolyphaseInit_16s)(Wyq32f window, int32_t nStep, Wyq32f rollf, Wyq32f alpha,
                                                           ResamplePolyphaseState* pState, AlgHint hint) {
  return init<true>(window, nStep, rollf, alpha, pState, hint);
}
WYQ_CHECK_SIGNATURE(wyqsResamplePolyphaseInit_16s);
extern "C" StatusCode WYQ_FN(wyqsResamplePolyphase_32f)(const Wyq32f* pSrc, int32_t len, Wyq32f* pDst, Wyq64f factor,
                                                       Wyq32f norm, Wyq64f* pTime, int32_t* pOutlen,
                                                       const ResamplePolyphaseState* pState) {
  return run(pSrc, len, pDst, factor, norm, pTime, pOutlen, pState);
}
WYQ_CHECK_SIGNATURE(wyqsResamplePolyphase_32f);
extern "C" StatusCode WYQ_FN(wyqsResamplePolyphase_16s)(const Wyq16s* pSrc, int32_t len, Wyq16s* pDst, Wyq64f factor,
                                                       Wyq32f norm, Wyq64f* pTime, int32_t* pOutlen,
                                                       const ResamplePolyphaseState* pState) {
  return run(pSrc, len, pDst, factor, norm, pTime, pOutlen, pState);
}
WYQ_CHECK_SIGNATURE(wyqsResamplePolyphase_16s);
