// FIR design by windowed ideal responses: linear-phase low-pass, high-pass, band-pass and band-stop taps.
//
// The first half of the taps (nearest the centre first) comes from tone generator calls whose start phase
// turns element k into sin or cos of 2 pi f m_k, m_k = k + 1 (odd L) or k + 1/2 (even L), each divided by
// pi m_k; the divisor starts at pi (odd L) or pi/2 (even L) and advances by pi per element. The second half
// is zeroed before the window so that only the significant half is weighted, and then written as an exact
// (or, for the even-length high-pass, negated) mirror of the first.
#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqsignal.h"

WYQ_DECLARE_ENTRY(wyqsTone_64f)
WYQ_DECLARE_ENTRY(wyqsWinBartlett_64f_I)
WYQ_DECLARE_ENTRY(wyqsWinBlackmanOpt_64f_I)
WYQ_DECLARE_ENTRY(wyqsWinHamming_64f_I)
WYQ_DECLARE_ENTRY(wyqsWinHann_64f_I)

WYQ_NS_BEGIN
namespace fir {
namespace {

constexpr double kPi = 3.14159265358979323846;

enum Kind { Low, High, Pass, Stop };

inline double* align16(void* p) {
  return reinterpret_cast<double*>((reinterpret_cast<uintptr_t>(p) + 15) & ~static_cast<uintptr_t>(15));
}

// The start phase that makes tone element k sin(2 pi f m_k) (sine) or -sin(2 pi f m_k) (negSine) for odd L;
// for even L the phases of the table (sine: pi (f + 1.5); negSine: pi (f + 0.5); cosine: pi f).
enum Wave { Sine, NegSine, Cosine };
double phaseOf(Wave w, double f, bool odd) {
  if (odd) {
    if (w == Sine) return f < 0.25 ? 2 * kPi * (f + 0.75) : 2 * kPi * (f - 0.25);
    return 2 * kPi * (f + 0.25);  // NegSine
  }
  if (w == Sine) return kPi * (f + 1.5);
  if (w == NegSine) return kPi * (f + 0.5);
  return kPi * f;
}

void tone(double* dst, int32_t n, double f, double phase) {
  WYQ_FN(wyqsTone_64f)(dst, n, 1.0, f, &phase, HintAccurate);
}

StatusCode design(Kind kind, double fl, double fh, double* taps, int32_t L, FirWindow window, int32_t normalise,
                  Wyq8u* buffer) {
  if (!taps || !buffer) return ErrNullPointer;
  if (L < 5 || !(fl > 0 && fl < 0.5)) return ErrSize;
  if ((kind == Pass || kind == Stop) && !(fh > 0 && fh < 0.5 && fl < fh)) return ErrSize;
  const int32_t len = L / 2;
  const bool odd = (L & 1) != 0;
  double* t1 = align16(buffer);
  double* t2 = align16(t1 + len + 1);
  // Tone 1 and, for the band filters, tone 2, so that taps[len - 1 - k] = (sign + t1[k] + t2[k]) / (pi m_k).
  switch (kind) {
    case Low: tone(t1, len + 1, fl, phaseOf(Sine, fl, odd)); break;
    case High: tone(t1, len + 1, fl, odd ? phaseOf(NegSine, fl, true) : phaseOf(Cosine, fl, false)); break;
    case Pass:
      tone(t1, len + 1, fl, phaseOf(NegSine, fl, odd));
      tone(t2, len + 1, fh, phaseOf(Sine, fh, odd));
      break;
    case Stop:
      tone(t1, len + 1, fl, odd ? phaseOf(Sine, fl, true) : phaseOf(NegSine, fl, false));
      tone(t2, len + 1, fh, odd ? phaseOf(NegSine, fh, true) : phaseOf(Sine, fh, false));
      break;
  }
  double c = 0;
  if (odd) {
    if (kind == Low) c = 2 * fl;
    else if (kind == High) c = 1 - 2 * fl;
    else if (kind == Pass) c = 2 * (fh - fl);
    else c = 1 - 2 * (fh - fl);
    taps[len] = c;
  }
  double d = odd ? kPi : kPi / 2;
  for (int32_t k = 0; k < len; ++k, d += kPi) {
    double v;
    if (kind == Low || kind == High) v = t1[k];
    else if (kind == Pass || odd) v = t1[k] + t2[k];
    else v = ((k & 1) ? -1.0 : 1.0) - t1[k] - t2[k];
    taps[len - 1 - k] = v / d;
  }
  for (int32_t i = L - len; i < L; ++i) taps[i] = 0;
  switch (window) {
    case FirWinBartlett: WYQ_FN(wyqsWinBartlett_64f_I)(taps, L); break;
    case FirWinBlackmanOpt: WYQ_FN(wyqsWinBlackmanOpt_64f_I)(taps, L); break;
    case FirWinHamming: WYQ_FN(wyqsWinHamming_64f_I)(taps, L); break;
    case FirWinHann: WYQ_FN(wyqsWinHann_64f_I)(taps, L); break;
    default: break;
  }
  if (normalise) {
    if (odd) c = taps[len];
    double g = 0;
    if (kind == Low || kind == Stop) {
      for (int32_t i = 0; i < len; ++i) g += taps[i];
      g = 2 * g + c;
    } else if (kind == High) {
      for (int32_t i = 0; i < len; ++i) g += (i & 1) ? taps[i] : -taps[i];
      g = 2 * g - ((len & 1) ? -c : c);
    } else {
      const double fc = (fl + fh) / 2;
      tone(t1, len, fc, odd ? 2 * kPi * fc : kPi * fc);
      for (int32_t k = 0; k < len; ++k) g += taps[len - 1 - k] * t1[k];
      g = 2 * g + c;
    }
    const double s = 1 / (g < 0 ? -g : g);
    for (int32_t i = 0; i < len + (odd ? 1 : 0); ++i) taps[i] *= s;
  }
  const bool negate = kind == High && !odd;
  for (int32_t i = 0; i < len; ++i) taps[L - 1 - i] = negate ? -taps[i] : taps[i];
  return StatusOk;
}

}  // namespace
}  // namespace fir
WYQ_NS_END

using namespace wyq::WYQ_CODE::fir;

extern "C" StatusCode WYQ_FN(wyqsFIRGenGetBufferSize)(int32_t tapsLen, int32_t* pBufferSize) {
  if (!pBufferSize) return ErrNullPointer;
  if (tapsLen < 5) return ErrSize;
  const int64_t len = tapsLen / 2;
  *pBufferSize = static_cast<int32_t>(((16 * len + 46) & ~int64_t{31}) + 16);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsFIRGenGetBufferSize);

#define WYQ_FIR_GEN1(name, kind)                                                                            \
  extern "C" StatusCode WYQ_FN(name)(Wyq64f rFreq, Wyq64f* pTaps, int32_t tapsLen, FirWindow winType,      \
                                     int32_t doNormal, Wyq8u* pBuffer) {                                    \
    return design(kind, rFreq, 0, pTaps, tapsLen, winType, doNormal, pBuffer);                              \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(name);
#define WYQ_FIR_GEN2(name, kind)                                                                            \
  extern "C" StatusCode WYQ_FN(name)(Wyq64f rLowFreq, Wyq64f rHighFreq, Wyq64f* pTaps, int32_t tapsLen,    \
                                     FirWindow winType, int32_t doNormal, Wyq8u* pBuffer) {                 \
    return design(kind, rLowFreq, rHighFreq, pTaps, tapsLen, winType, doNormal, pBuffer);                   \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(name);
WYQ_FIR_GEN1(wyqsFIRGenLowpass_64f, Low)
WYQ_FIR_GEN1(wyqsFIRGenHighpass_64f, High)
WYQ_FIR_GEN2(wyqsFIRGenBandpass_64f, Pass)
WYQ_FIR_GEN2(wyqsFIRGenBandstop_64f, Stop)
