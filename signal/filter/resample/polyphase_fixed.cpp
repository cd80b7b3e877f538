// Fixed-ratio polyphase resampling between integer rates: the rates reduced by their gcd, outRate phases
// on a grid of 1/outRate input samples, each output one dot product of the input window with the row of
// its phase. The position is an exact integer count of grid steps, so nothing drifts between blocks.
//
// State (no alignment, no tag): a header (inRate, outRate, gain, halfLen w, flags, and the byte offsets
// of the advance table and of the row-offset array; one reserved word more in the 16s state), the advance
// table (outRate int16: input samples the window moves after an output of each phase), the row offsets
// (one int32 per row, from the state), the rows (float rows of L4 + 4 entries, or 16-bit rows of
// (L4 + 8) & ~7), and the scratch of the prototype. Row 0 holds 2w + 1 taps, every other row 2w.
#include <string.h>

#include <type_traits>
#include <utility>

#include "frame/export.h"
#include "signal/math/scalar_math.h"
#include "signal/stats/dot_kernels.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN
namespace resample {
namespace {

struct FixedHeader {
  int32_t inRate, outRate;
  float gain;
  int32_t halfLen;
  int32_t flags;
  int32_t advance;  // byte offsets from the state
  int32_t rows;
  int32_t reserved;  // 16s states only
};

struct Geometry {
  int64_t in, out, L4, w, P, rowF, rowS, adv, ptr, size, header, rowsBytes;
  bool floatRows;
};

int64_t gcdOf(int64_t a, int64_t b) {
  while (b) {
    const int64_t t = a % b;
    a = b;
    b = t;
  }
  return a;
}

// The layout of a state; false when it does not fit in 31 bits or an advance does not fit in 16 bits.
bool geometry(int32_t inRate, int32_t outRate, int32_t len, bool is16, bool accurate, Geometry* g) {
  const int64_t d = gcdOf(inRate, outRate);
  g->in = inRate / d;
  g->out = outRate / d;
  g->L4 = (int64_t{len} + 3) & ~int64_t{3};
  g->w = g->L4 / 2;
  g->P = g->out * g->w + 1;
  g->rowF = g->L4 + 4;
  g->rowS = (g->L4 + 8) & ~int64_t{7};
  g->adv = 2 * ((g->out + 7) & ~int64_t{7});
  g->ptr = 4 * ((g->out + 1 + 3) & ~int64_t{3});
  g->floatRows = !is16 || accurate;
  g->header = is16 ? 32 : 28;
  g->rowsBytes = g->floatRows ? 4 * g->out * g->rowF : 2 * g->out * g->rowS;
  g->size = g->floatRows ? 36 + g->adv + g->ptr + g->rowsBytes + 8 * g->P : 42 + g->adv + g->ptr + g->rowsBytes + 10 * g->P;
  const int64_t maxAdv = (g->in + g->out - 1) / g->out + 1;
  return g->size <= INT32_MAX - 1 && maxAdv <= 32767;
}

StatusCode sizeQuery(int32_t inRate, int32_t outRate, int32_t len, int32_t* pSize, int32_t* pLen, int32_t* pHeight,
                     bool is16, bool accurate) {
  if (!pSize || !pLen || !pHeight) return ErrNullPointer;
  if (inRate < 1 || outRate < 1 || len < 1) return ErrSize;
  Geometry g;
  if (!geometry(inRate, outRate, len, is16, accurate, &g)) return ErrBadArgument;
  *pSize = static_cast<int32_t>(g.size);
  *pLen = static_cast<int32_t>(g.L4);
  *pHeight = static_cast<int32_t>(g.out);
  return StatusOk;
}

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

// Scratch doubles at any alignment.
inline double ld(const uint8_t* p, int64_t i) {
  double v;
  memcpy(&v, p + 8 * i, 8);
  return v;
}
inline void st(uint8_t* p, int64_t i, double v) { memcpy(p + 8 * i, &v, 8); }

StatusCode init(int32_t inRate, int32_t outRate, int32_t len, float rollf, float alpha, void* pSpec, int32_t hint,
                bool is16) {
  if (!pSpec) return ErrNullPointer;
  if (inRate < 1 || outRate < 1 || len < 1) return ErrSize;
  if (!(rollf > 0) || rollf > 1 || !(alpha >= 1)) return ErrBadArgument;
  const bool accurate = hint == HintAccurate;
  Geometry g;
  if (!geometry(inRate, outRate, len, is16, accurate, &g)) return ErrBadArgument;
  uint8_t* base = static_cast<uint8_t*>(pSpec);
  const int64_t advOff = g.header, ptrOff = advOff + g.adv, rowsOff = ptrOff + g.ptr;
  const int64_t scratchOff = rowsOff + g.rowsBytes - (is16 && g.floatRows ? 4 : 0);
  uint8_t* h = base + scratchOff;
  const int64_t e = g.P - 1;
  const double a = static_cast<double>(g.out) / static_cast<double>(g.in) < 1 ? static_cast<double>(g.in)
                                                                               : static_cast<double>(g.out);
  const double pi = 3.14159265358979323846;
  // The prototype h(j), j = 0 .. e, by distance in grid steps.
  st(h, 0, rollf);
  const double i0a = besselI0(alpha);
  for (int64_t j = 1; j <= e; ++j) {
    const double x = static_cast<double>(j) * pi / a;
    const double r = static_cast<double>(j) / static_cast<double>(e);
    const double arg = 1 - r * r;
    st(h, j, wyqsSinOne(static_cast<double>(j) * rollf * pi / a) / x * (besselI0(alpha * (arg > 0 ? wyqsSqrtOne(arg) : 0)) / i0a));
  }
  double sum = ld(h, 0);
  const int64_t ai = static_cast<int64_t>(a);
  for (int64_t j = ai; j <= e; j += ai) sum += 2 * ld(h, j);
  const double inv = 1 / sum;
  for (int64_t j = 0; j <= e; ++j) st(h, j, ld(h, j) * inv);

  FixedHeader hd;
  memset(&hd, 0, sizeof hd);
  hd.inRate = static_cast<int32_t>(g.in);
  hd.outRate = static_cast<int32_t>(g.out);
  hd.gain = g.floatRows ? 1.0f : 0.00006103515625f;
  hd.halfLen = static_cast<int32_t>(g.w);
  hd.flags = accurate ? 1 : 2;
  hd.advance = static_cast<int32_t>(advOff);
  hd.rows = static_cast<int32_t>(ptrOff);
  // Advance: ceil((q + in)/out) - ceil(q/out) for the grid positions q of each phase.
  for (int64_t r = 0; r < g.out; ++r) {
    const int64_t adv = (r + g.in + g.out - 1) / g.out - (r + g.out - 1) / g.out;
    const int16_t v = static_cast<int16_t>(adv);
    memcpy(base + advOff + 2 * r, &v, 2);
  }
  const int64_t w = g.w, O = g.out;
  for (int64_t r = 0; r < O; ++r) {
    const int32_t off = static_cast<int32_t>(rowsOff + r * (g.floatRows ? 4 * g.rowF : 2 * g.rowS));
    memcpy(base + ptrOff + 4 * r, &off, 4);
  }
  // Rows from the prototype: entry c of row r is h(|d|), d the distance of the window's c-th sample from
  // the output time in grid steps. The 16-bit rows hold 16384 h rounded half away from zero.
  for (int64_t r = 0; r < O; ++r) {
    const int64_t n = r == 0 ? 2 * w + 1 : 2 * w;
    uint8_t* row = base + rowsOff + r * (g.floatRows ? 4 * g.rowF : 2 * g.rowS);
    for (int64_t c = 0; c < n; ++c) {
      int64_t d = r == 0 ? (c - w) * O : (c - w + 1) * O - r;
      if (d < 0) d = -d;
      const double v = ld(h, d);
      if (g.floatRows) {
        const float f = static_cast<float>(v);
        memcpy(row + 4 * c, &f, 4);
      } else {
        const double s = v * 16384;
        const int16_t q = static_cast<int16_t>(s > 0 ? static_cast<int64_t>(s + 0.5) : static_cast<int64_t>(s - 0.5));
        memcpy(row + 2 * c, &q, 2);
      }
    }
  }
  memcpy(base, &hd, is16 ? 32 : 28);
  return StatusOk;
}

inline int16_t round16(double y) {
  if (y > 32767) return 32767;
  if (y < -32768) return -32768;
  return static_cast<int16_t>(y >= 0 ? static_cast<int64_t>(y + 0.5) : static_cast<int64_t>(y - 0.5));
}

// f(std::integral_constant<int32_t, taps>{}) for a row length of 4, 8, ... 64 taps (the form 4 (kI + 1)),
// f(std::integral_constant<int32_t, 0>{}) for any other.
template <class F, int32_t... kI>
void withShortTaps(int64_t taps, F&& f, std::integer_sequence<int32_t, kI...>) {
  const bool hit = ((taps == 4 * (kI + 1) ? (f(std::integral_constant<int32_t, 4 * (kI + 1)>{}), true) : false) || ...);
  if (!hit) f(std::integral_constant<int32_t, 0>{});
}

template <class S>
StatusCode run(const S* src, int32_t len, S* dst, float norm, double* pTime, int32_t* pOutlen, const void* pSpec) {
  if (!pSpec || !src || !dst || !pOutlen || !pTime) return ErrNullPointer;
  if (len < 1) return ErrSize;
  const double t0 = *pTime;
  // A negative (or NaN) time would give a negative phase and a window before the history.
  if (!(t0 >= 0)) return ErrBadArgument;
  const uint8_t* base = static_cast<const uint8_t*>(pSpec);
  FixedHeader hd;
  memcpy(&hd, base, 28);
  const int64_t O = hd.outRate, I = hd.inRate, w = hd.halfLen;
  const int64_t l = static_cast<int64_t>(t0);
  const double f = t0 - static_cast<double>(l);
  const int64_t v = static_cast<int64_t>(static_cast<double>(O) * f + 0.5);
  const double ratio = static_cast<double>(O) / static_cast<double>(I);
  const double u = static_cast<double>(norm) * static_cast<double>(hd.gain) * (ratio < 1 ? ratio : 1);
  const S* x = src + l + 1 - w - (v == 0 ? 1 : 0);
  int64_t q = l * O + v;
  const int64_t end = (int64_t{len} + l) * O;
  const bool floatRows = std::is_same_v<S, float> || hd.flags == 1;
  int64_t count = 0;
  // The phase q mod O kept by steps of I mod O (q >= 0), no division per output.
  const int64_t stepR = I % O;
  int64_t r = q % O;
  // The row of phase ph, and the input samples the window moves after an output of that phase.
  const auto rowAt = [&](int64_t ph) {
    int32_t off;
    memcpy(&off, base + hd.rows + 4 * ph, 4);
    return base + off;
  };
  const auto advOf = [&](int64_t ph) {
    int16_t a;
    memcpy(&a, base + hd.advance + 2 * ph, 2);
    return a;
  };
  if constexpr (std::is_same_v<S, float>) {
    // Two outputs a step, their sums side by side and folded together (each the bits of the lone dot
    // product): one fold and one scaling serve both.
    if (hd.flags != 1) {
      // kTaps: the row length 2w when fixed at compile time (0: read at run time), so that the pairs
      // of rows other than phase 0 (and of phase 0 alone, with one phase) run the dot product without
      // its loop and length tests.
      const auto pairs = [&](auto kTaps) {
        // The walk and everything it reads in locals (the enclosing variables are reached by reference).
        int64_t qq = q, rr = r, cc = count;
        const S* xx = x;
        const int64_t II = I, OO = O, step = stepR, last = end, ww = w;
        const double scale = u;
        const uint8_t* const b = base;
        const uint8_t* const advTab = base + hd.advance;
        const uint8_t* const rowTab = base + hd.rows;
        float* const out = dst;
        const auto adv = [advTab](int64_t ph) {
          int16_t a;
          memcpy(&a, advTab + 2 * ph, 2);
          return a;
        };
        const auto row = [b, rowTab](int64_t ph) {
          int32_t off;
          memcpy(&off, rowTab + 4 * ph, 4);
          return reinterpret_cast<const float*>(b + off);
        };
        while (qq + II < last) {
          int64_t r1 = rr + step;
          if (r1 >= OO) r1 -= OO;
          const S* x1 = xx + adv(rr);
          float y0, y1;
          if (kTaps() != 0 && rr != 0 && r1 != 0) {
            dotProd32fPair(xx, row(rr), kTaps(), x1, row(r1), kTaps(), y0, y1);
          } else if (kTaps() != 0 && rr == 0 && r1 == 0) {  // one phase (equal rates, or 2:1 and the like)
            dotProd32fPair(xx, row(0), kTaps() + 1, x1, row(0), kTaps() + 1, y0, y1);
          } else {
            const int32_t n0 = static_cast<int32_t>(rr == 0 ? 2 * ww + 1 : 2 * ww);
            const int32_t n1 = static_cast<int32_t>(r1 == 0 ? 2 * ww + 1 : 2 * ww);
            dotProd32fPair(xx, row(rr), n0, x1, row(r1), n1, y0, y1);
          }
          out[cc] = static_cast<float>(static_cast<double>(y0) * scale);
          out[cc + 1] = static_cast<float>(static_cast<double>(y1) * scale);
          cc += 2;
          qq += 2 * II;
          xx = x1 + adv(r1);
          rr = r1 + step;
          if (rr >= OO) rr -= OO;
        }
        q = qq, r = rr, count = cc, x = xx;
      };
      withShortTaps(2 * w, pairs, std::make_integer_sequence<int32_t, 16>{});
    }
  }
  while (q < end) {
    const int64_t n = r == 0 ? 2 * w + 1 : 2 * w;
    const uint8_t* row = rowAt(r);
    double y;
    if constexpr (std::is_same_v<S, float>) {
      const float* t = reinterpret_cast<const float*>(row);
      // The groupings of the exported dot products: double accumulation for accurate states.
      const int32_t nn = static_cast<int32_t>(n);
      y = hd.flags == 1 ? dotProd32f64f(x, t, nn) : static_cast<double>(dotProd32f(x, t, nn));
      dst[count] = static_cast<float>(y * u);
    } else {
      if (floatRows) {
        const float* t = reinterpret_cast<const float*>(row);
        double acc = 0;
        for (int64_t c = 0; c < n; ++c) acc += static_cast<double>(static_cast<float>(x[c]) * t[c]);
        y = static_cast<double>(static_cast<float>(acc));
      } else {
        const int16_t* t = reinterpret_cast<const int16_t*>(row);
        int64_t acc = 0;
        for (int64_t c = 0; c < n; ++c) acc += int64_t{x[c]} * t[c];
        y = static_cast<double>(acc);
      }
      dst[count] = round16(y * u);
    }
    ++count;
    x += advOf(r);
    q += I;
    r += stepR;
    if (r >= O) r -= O;
  }
  *pOutlen = static_cast<int32_t>(count);
  *pTime = (t0 - static_cast<double>(l)) + static_cast<double>(q - v) / static_cast<double>(O);
  return StatusOk;
}

// Rows between the state and the caller's array of height rows, step elements apart; min(L4 + 4, step)
// elements a row. A height above the state's phase count is refused (it would pass the row table).
template <class E, bool Get>
StatusCode rowsCopy(E* arr, int32_t step, int32_t height, const void* pSpec) {
  if (!pSpec || !arr) return ErrNullPointer;
  if (step < 1 || height < 1) return ErrSize;
  const uint8_t* base = static_cast<const uint8_t*>(pSpec);
  FixedHeader hd;
  memcpy(&hd, base, 28);
  if (height > hd.outRate) return ErrSize;
  const int64_t rowLen = 2 * int64_t{hd.halfLen} + 4;
  const int64_t n = rowLen < step ? rowLen : step;
  for (int64_t i = 0; i < height; ++i) {
    int32_t rowOff;
    memcpy(&rowOff, base + hd.rows + 4 * i, 4);
    uint8_t* row = const_cast<uint8_t*>(base) + rowOff;
    if constexpr (Get)
      memcpy(arr + i * step, row, static_cast<size_t>(n) * sizeof(E));
    else
      memcpy(row, arr + i * step, static_cast<size_t>(n) * sizeof(E));
  }
  return StatusOk;
}

}  // namespace
}  // namespace resample
WYQ_NS_END

using namespace wyq::WYQ_CODE::resample;

extern "C" StatusCode WYQ_FN(wyqsResamplePolyphaseFixedGetSize_32f)(int32_t inRate, int32_t outRate, int32_t len,
                                                                   int32_t* pSize, int32_t* pLen, int32_t* pHeight) {
  return sizeQuery(inRate, outRate, len, pSize, pLen, pHeight, false, true);
}
WYQ_CHECK_SIGNATURE(wyqsResamplePolyphaseFixedGetSize_32f);
extern "C" StatusCode WYQ_FN(wyqsResamplePolyphaseFixedGetSize_16s)(int32_t inRate, int32_t outRate, int32_t len,
                                                                   int32_t* pSize, int32_t* pLen, int32_t* pHeight,
                                                                   AlgHint hint) {
  return sizeQuery(inRate, outRate, len, pSize, pLen, pHeight, true, hint == HintAccurate);
}
WYQ_CHECK_SIGNATURE(wyqsResamplePolyphaseFixedGetSize_16s);
extern "C" StatusCode WYQ_FN(wyqsResamplePolyphaseFixedInit_32f)(int32_t inRate, int32_t outRate, int32_t len,
                                                                Wyq32f rollf, Wyq32f alpha,
                                                                ResamplePolyphaseFixedState* pSpec, AlgHint hint) {
  return init(inRate, outRate, len, rollf, alpha, pSpec, hint, false);
}
WYQ_CHECK_SIGNATURE(wyqsResamplePolyphaseFixedInit_32f);
extern "C" StatusCode WYQ_FN(wyqsResamplePolyphaseFixedInit_16s)(int32_t inRate, int32_t outRate, int32_t len,
                                                                Wyq32f rollf, Wyq32f alpha,
                                                                ResamplePolyphaseFixedState* pSpec, AlgHint hint) {
  return init(inRate, outRate, len, rollf, alpha, pSpec, hint, true);
}
WYQ_CHECK_SIGNATURE(wyqsResamplePolyphaseFixedInit_16s);
extern "C" StatusCode WYQ_FN(wyqsResamplePolyphaseFixed_32f)(const Wyq32f* pSrc, int32_t len, Wyq32f* pDst, Wyq32f norm,
                                                            Wyq64f* pTime, int32_t* pOutlen,
                                                            const ResamplePolyphaseFixedState* pSpec) {
  return run(pSrc, len, pDst, norm, pTime, pOutlen, pSpec);
}
WYQ_CHECK_SIGNATURE(wyqsResamplePolyphaseFixed_32f);
extern "C" StatusCode WYQ_FN(wyqsResamplePolyphaseFixed_16s)(const Wyq16s* pSrc, int32_t len, Wyq16s* pDst, Wyq32f norm,
                                                            Wyq64f* pTime, int32_t* pOutlen,
                                                            const ResamplePolyphaseFixedState* pSpec) {
  return run(pSrc, len, pDst, norm, pTime, pOutlen, pSpec);
}
WYQ_CHECK_SIGNATURE(wyqsResamplePolyphaseFixed_16s);
extern "C" StatusCode WYQ_FN(wyqsResamplePolyphaseGetFixedFilter_32f)(Wyq32f* pDst, int32_t step, int32_t height,
                                                                     const ResamplePolyphaseFixedState* pSpec) {
  return rowsCopy<Wyq32f, true>(pDst, step, height, pSpec);
}
WYQ_CHECK_SIGNATURE(wyqsResamplePolyphaseGetFixedFilter_32f);
extern "C" StatusCode WYQ_FN(wyqsResamplePolyphaseGetFixedFilter_16s)(Wyq16s* pDst, int32_t step, int32_t height,
                                                                     const ResamplePolyphaseFixedState* pSpec) {
  return rowsCopy<Wyq16s, true>(pDst, step, height, pSpec);
}
WYQ_CHECK_SIGNATURE(wyqsResamplePolyphaseGetFixedFilter_16s);
extern "C" StatusCode WYQ_FN(wyqsResamplePolyphaseSetFixedFilter_32f)(const Wyq32f* pSrc, int32_t step, int32_t height,
                                                                     ResamplePolyphaseFixedState* pSpec) {
  return rowsCopy<const Wyq32f, false>(pSrc, step, height, pSpec);
}
WYQ_CHECK_SIGNATURE(wyqsResamplePolyphaseSetFixedFilter_32f);
extern "C" StatusCode WYQ_FN(wyqsResamplePolyphaseSetFixedFilter_16s)(const Wyq16s* pSrc, int32_t step, int32_t height,
                                                                     ResamplePolyphaseFixedState* pSpec) {
  return rowsCopy<const Wyq16s, false>(pSrc, step, height, pSpec);
}
WYQ_CHECK_SIGNATURE(wyqsResamplePolyphaseSetFixedFilter_16s);
