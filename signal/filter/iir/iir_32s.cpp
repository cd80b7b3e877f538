// 32s IIR filtering with double-precision coefficients: the arbitrary-order kind, the biquad cascade and the
// direct-form-I cascade, one channel or several.
//
// The cascades run one section over a whole block per pass, sample after sample, so their results do not
// depend on where blocks or calls begin: y = b0 x + d0, d0 = c1 y + (b1 x + d1), d1 = c2 y + b2 x, with the
// section's record b'0 b'1 b'2 c1 c2 (the last five values of its one-sample record). The last section's
// outputs are y 2^-sf rounded in the caller's mode, saturated by their sign; the delay values stay unscaled.
#include "signal/filter/iir/iir_entries.h"

WYQ_NS_BEGIN
namespace iir {

namespace {

struct Sec {
  double b0, b1, b2, c1, c2;
  Sec(const IirState* st, int32_t s) {
    const double* p = st->pOneStep + 6 * static_cast<int64_t>(s) + 1;
    b0 = p[0], b1 = p[1], b2 = p[2], c1 = p[3], c2 = p[4];
  }
};

// One section over len samples; In is Wyq32s or double, Out double or Wyq32s (the last section).
template <class In, class Out>
void sectionPass(const In* src, Out* dst, int32_t len, double* dly, const Sec& q, const Scale& scale) {
  double d0 = dly[0], d1 = dly[1];
  for (int32_t k = 0; k < len; ++k) {
    const double x = static_cast<double>(src[k]);
    const double y = q.b0 * x + d0;
    d0 = q.c1 * y + (q.b1 * x + d1);
    d1 = q.c2 * y + q.b2 * x;
    if constexpr (std::is_same_v<Out, double>) dst[k] = y;
    else dst[k] = sectionRound(scale(y));
  }
  dly[0] = d0, dly[1] = d1;
}

// One block of n samples through every section: first into pWork1, middles in place, last out. after(s)
// runs once section s (not the last) has written its outputs.
template <class After>
void cascadeBlock(const Wyq32s* src, Wyq32s* dst, int32_t n, IirState* st, const Scale& scale, After after) {
  const int32_t nb = st->numBq;
  double* dly = st->pDelay;
  if (nb == 1) {
    sectionPass(src, dst, n, dly, Sec(st, 0), scale);
    return;
  }
  double* w = st->pWork1;
  sectionPass(src, w, n, dly, Sec(st, 0), scale);
  after(0);
  for (int32_t s = 1; s + 1 < nb; ++s) {
    sectionPass(w, w, n, dly + 2 * s, Sec(st, s), scale);
    after(s);
  }
  sectionPass(w, dst, n, dly + 2 * (nb - 1), Sec(st, nb - 1), scale);
}

}  // namespace

StatusCode bq32s(const Wyq32s* src, Wyq32s* dst, int32_t len, IirState* st, int32_t sf) {
  const Scale scale(sf);
  if (st->numBq == 1) {
    sectionPass(src, dst, len, st->pDelay, Sec(st, 0), scale);
    return StatusOk;
  }
  for (int32_t pos = 0; pos < len;) {
    const int32_t n = len - pos < kBlock ? len - pos : kBlock;
    cascadeBlock(src + pos, dst + pos, n, st, scale, [](int32_t) {});
    pos += n;
  }
  return StatusOk;
}

// The direct-form-I cascade: the delay values come from the history (x(n-2), x(n-1), y(n-2), y(n-1) per
// section) at the start of every call, and the history is renewed from the call's last samples.
StatusCode bqDf132s(const Wyq32s* src, Wyq32s* dst, int32_t len, IirState* st, int32_t sf) {
  const Scale scale(sf);
  const int32_t nb = st->numBq;
  double* hist = st->pDelayDF1;
  double* dly = st->pDelay;
  auto norm = [&](int32_t s) { return st->pNormTaps + 5 * static_cast<int64_t>(s); };
  for (int32_t s = 0; s < nb; ++s) {
    const double* q = norm(s);
    const double* h = hist + 4 * s;
    dly[2 * s] = ((q[1] * h[1] + q[2] * h[0]) - q[3] * h[3]) - q[4] * h[2];
    dly[2 * s + 1] = q[2] * h[1] - q[4] * h[3];
  }
  if (len == 1) {
    // Every history shifts by one place; the last section's output is kept as the double it was.
    double u = static_cast<double>(src[0]);
    for (int32_t s = 0; s < nb; ++s) {
      const Sec q(st, s);
      double* d = dly + 2 * s;
      const double y = q.b0 * u + d[0];
      d[0] = q.c1 * y + (q.b1 * u + d[1]);
      d[1] = q.c2 * y + q.b2 * u;
      double* h = hist + 4 * s;
      h[0] = h[1], h[1] = u, h[2] = h[3], h[3] = y;
      u = y;
    }
    dst[0] = sectionRound(scale(u));
    return StatusOk;
  }
  // The inputs of section 0 that become its history, read before an in-place call overwrites them.
  const double x2 = static_cast<double>(src[len - 2]), x1 = static_cast<double>(src[len - 1]);
  if (nb == 1) {
    sectionPass(src, dst, len, dly, Sec(st, 0), scale);
  } else {
    for (int32_t pos = 0; pos < len;) {
      int32_t n = len - pos < kBlock ? len - pos : kBlock;
      if (len - pos == kBlock + 1) n = kBlock - 1;  // the final block keeps at least two samples
      const bool final = pos + n == len;
      const double* w = st->pWork1;
      cascadeBlock(src + pos, dst + pos, n, st, scale, [&](int32_t s) {
        if (!final) return;
        // Section s's last outputs: its y history and the next section's x history.
        double* h = hist + 4 * s;
        h[2] = w[n - 2], h[3] = w[n - 1];
        double* g = hist + 4 * (s + 1);
        g[0] = w[n - 2], g[1] = w[n - 1];
      });
      pos += n;
    }
  }
  hist[0] = x2, hist[1] = x1;
  // The last section's outputs are rebuilt from its delay values: p = a'2 y(n-1), q = a'1 y(n-1) + a'2 y(n-2).
  const int32_t s = nb - 1;
  const double* q = norm(s);
  double* h = hist + 4 * s;
  const double p = q[2] * h[1] - dly[2 * s + 1];
  const double r = (q[1] * h[1] + q[2] * h[0]) - dly[2 * s];
  if (!(q[4] == 0)) {
    h[3] = p / q[4];
    h[2] = (r - q[3] * h[3]) / q[4];
  } else if (!(q[3] == 0)) {
    h[3] = r / q[3];
    h[2] = 0;
  } else {
    h[3] = h[2] = 0;
  }
  return StatusOk;
}

namespace {

StatusCode filter32s(const Wyq32s* src, Wyq32s* dst, int32_t len, IirState* st, int32_t sf) {
  if (!st || !src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  switch (st->tag) {
    case TagIIR64f_32s:
      filterAr(src, dst, len, st, sf);
      return StatusOk;
    case TagIIR64fBiQuad_32s:
      return bq32s(src, dst, len, st, sf);
    case TagIIR64fBiQuadDF1_32s:
      return bqDf132s(src, dst, len, st, sf);
    default:
      return ErrSpecMismatch;
  }
}

// Several channels, each as the one-channel entry with its own state and scale factor. The cascade kinds
// check a pair of channels (0 and 1, 2 and 3, ...) before filtering it; results are per channel.
StatusCode filter32sChannels(const Wyq32s* const* src, Wyq32s* const* dst, int32_t len, int32_t nch,
                             IirState* const* states, const int32_t* sfs) {
  if (!states || !src || !dst || !sfs) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (nch < 1) return ErrChannelCode;
  if (!states[0]) return ErrNullPointer;
  const int32_t tag = states[0]->tag;
  if (tag != TagIIR64f_32s && tag != TagIIR64fBiQuad_32s && tag != TagIIR64fBiQuadDF1_32s) return ErrSpecMismatch;
  auto check = [&](int32_t c) -> StatusCode {
    if (!states[c] || !src[c] || !dst[c]) return ErrNullPointer;
    if (states[c]->tag != tag) return ErrSpecMismatch;
    return StatusOk;
  };
  const int32_t group = tag == TagIIR64f_32s || (tag == TagIIR64fBiQuadDF1_32s && len == 1) ? 1 : 2;
  for (int32_t c = 0; c < nch; c += group) {
    const int32_t end = c + group < nch ? c + group : nch;
    for (int32_t k = c; k < end; ++k)
      if (const StatusCode e = check(k); e != StatusOk) return e;
    for (int32_t k = c; k < end; ++k) filter32s(src[k], dst[k], len, states[k], sfs[k]);
  }
  return StatusOk;
}

}  // namespace

}  // namespace iir
WYQ_NS_END

using namespace wyq::WYQ_CODE::iir;

extern "C" StatusCode WYQ_FN(wyqsIIR64f_32s_Sfs)(const Wyq32s* pSrc, Wyq32s* pDst, int32_t len, IirState* pState,
                                                 int32_t scaleFactor) {
  return filter32s(pSrc, pDst, len, pState, scaleFactor);
}
WYQ_CHECK_SIGNATURE(wyqsIIR64f_32s_Sfs);

extern "C" StatusCode WYQ_FN(wyqsIIR64f_32s_ISfs)(Wyq32s* pSrcDst, int32_t len, IirState* pState,
                                                  int32_t scaleFactor) {
  return filter32s(pSrcDst, pSrcDst, len, pState, scaleFactor);
}
WYQ_CHECK_SIGNATURE(wyqsIIR64f_32s_ISfs);

extern "C" StatusCode WYQ_FN(wyqsIIR64f_32s_PSfs)(const Wyq32s** ppSrc, Wyq32s** ppDst, int32_t len, int32_t nChannels,
                                                  IirState** ppState, const int32_t* pScaleFactor) {
  return filter32sChannels(ppSrc, ppDst, len, nChannels, ppState, pScaleFactor);
}
WYQ_CHECK_SIGNATURE(wyqsIIR64f_32s_PSfs);

extern "C" StatusCode WYQ_FN(wyqsIIR64f_32s_IPSfs)(Wyq32s** ppSrcDst, int32_t len, int32_t nChannels,
                                                   IirState** ppState, const int32_t* pScaleFactor) {
  return filter32sChannels(ppSrcDst, ppSrcDst, len, nChannels, ppState, pScaleFactor);
}
WYQ_CHECK_SIGNATURE(wyqsIIR64f_32s_IPSfs);
