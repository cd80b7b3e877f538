// Multi-rate FIR filters: up-sampling by U (the sample at up phase pu of every U), L taps, down-sampling
// by D (the output at down phase pd of every D). With w[kU + pu] = input k and zeros between, output m of
// a call is y[m] = sum_j h[j] w[mD + pd - j]; a call takes n = numIters D inputs and gives numIters U
// outputs, and the caller's delay line carries the last M = ceil(L/U) inputs between calls.
//
// Spec: at the caller's block rounded up to 64, the single-rate header layout (tapsLen, the tap pointer,
// the words of the single-rate form, then mr0 = the byte offset of the inner state from the aligned spec
// and mr1 = 1 for a single-rate spec), the taps at the end of the header (round64(L es) bytes), then the
// inner state: a header of 28 int32 words (links are byte offsets from the state, so the header has one
// size in every build) and five areas: the reversed taps, the arranged taps, the index table, a zeroed
// delay-line area and a work area, sized as the size query states. U = D = 1 makes the block a
// single-rate spec, filtered by the single-rate entries.
//
// Output m reads the inputs k = q - c + 1 .. q with q = floor((mD + pd - pu)/U), r = (mD + pd - pu) mod U
// and c = the count of taps j = r (mod U); the arranged taps hold, for each residue r, h[r + (M-1-s)U] in
// slot s (zero where the index passes L), so slot s meets input q - (M-1-s). Complex sums run oldest input
// first; real ones are grouped dot products whose partial sums follow the position in the window, the same
// in every build. Sums are formed in the data's precision. One polyphase scheme serves the direct, decimating and
// indexed kinds, whose choice the spec records.
#include <string.h>

#include <type_traits>

#include "signal/filter/fir/fir_sr.h"
#include "signal/stats/dot_kernels.h"

WYQ_DECLARE_ENTRY(wyqsFIRSRGetSize)
WYQ_DECLARE_ENTRY(wyqsFIRSRGetSize32f_32fc)
WYQ_DECLARE_ENTRY(wyqsFIRSRInit_32f)
WYQ_DECLARE_ENTRY(wyqsFIRSRInit_32fc)
WYQ_DECLARE_ENTRY(wyqsFIRSRInit_64f)
WYQ_DECLARE_ENTRY(wyqsFIRSRInit_64fc)
WYQ_DECLARE_ENTRY(wyqsFIRSRInit32f_32fc)
WYQ_DECLARE_ENTRY(wyqsFIRSR_32f)
WYQ_DECLARE_ENTRY(wyqsFIRSR_32fc)
WYQ_DECLARE_ENTRY(wyqsFIRSR_64f)
WYQ_DECLARE_ENTRY(wyqsFIRSR_64fc)
WYQ_DECLARE_ENTRY(wyqsFIRSR32f_32fc)
WYQ_DECLARE_ENTRY(wyqsFIRSR_16s)
WYQ_DECLARE_ENTRY(wyqsFIRSR_16sc)
WYQ_DECLARE_ENTRY(wyqsConvert_16s32f)
WYQ_DECLARE_ENTRY(wyqsConvert_32f16s_Sfs)

WYQ_NS_BEGIN
namespace fir {
namespace {

// Inner state header: 28 int32 words, the named ones at their word positions.
struct MrState {
  int32_t tag;        // 0
  int32_t revTaps;    // 1: area 1
  int32_t delayArea;  // 2: area 4
  int32_t L, U, Hi, D, Ho;  // 3 .. 7
  int32_t w8[4];      // 8 .. 11: counts of the arrangement (residue block length)
  int32_t indexTab;   // 12: area 3
  int32_t arranged;   // 13: area 2
  int32_t perWindow;  // 14
  int32_t kind;       // 15
  int32_t M;          // 16
  int32_t w17[3];
  int32_t work;       // 20: area 5
  int32_t w21[2];
  int32_t pu, pd;     // 23, 24
  int32_t w25[3];
};
static_assert(sizeof(MrState) == 112, "28 words");

constexpr int32_t kKindDir = 1, kKindDec = 2, kKindIdx = 3;

template <Form F>
constexpr int32_t kTag = F == F32 ? 0x46493033 : F == F32C ? 0x46493034 : F == F64 ? 0x46493135 : F == F64C ? 0x46493136 : 0x46493335;

template <Form F>
constexpr int64_t kEs = F == F32 || F == MIX ? 4 : F == F64C ? 16 : 8;

constexpr int64_t r16(int64_t v) { return (v + 15) & ~int64_t{15}; }
constexpr int64_t r128(int64_t v) { return (v + 127) & ~int64_t{127}; }
constexpr int64_t maxOf(int64_t a, int64_t b) { return a > b ? a : b; }

// The derived quantities of Part sizes, all in 64 bits.
struct Shape {
  int64_t L, U, D, M, N, g, M2, NN, Ho, Hi, r;
  int32_t kind;
};

template <Form F>
Shape shapeOf(int64_t L, int64_t U, int64_t D) {
  Shape s;
  s.L = L;
  s.U = U;
  s.D = D;
  s.M = (L + U - 1) / U;
  s.N = (L + 3 * D + U - 1) / U * U;
  s.g = s.N / U;
  s.M2 = (s.M + 1) & ~int64_t{1};
  s.NN = maxOf(s.N, U * s.M2);
  const int64_t c = (s.M + D - 1) / D;
  s.r = (4 - c % 4) % 4;
  s.Ho = U * (c + s.r);
  if constexpr (F == F32 || F == F64) {
    bool direct;
    if constexpr (F == F32) {
      const float q = static_cast<float>(L) / static_cast<float>(L + 3 * D);
      direct = U == 1 ? q > 0.5f : static_cast<double>(q) > 0.3;
    } else {
      const double q = static_cast<double>(L) / static_cast<double>(L + 3 * D);
      direct = U == 1 ? q > 0.5 : q > 0.3;
    }
    s.kind = direct ? kKindDir : U == 1 ? kKindDec : kKindIdx;
  } else {
    s.kind = kKindIdx;
  }
  const int64_t w = s.kind == kKindDir ? s.g : s.M;
  s.Hi = (w / (4 * D) + 1) * 4 * D + 1 + s.r * D;
  return s;
}

template <Form F>
int64_t stateBytes(const Shape& s) {
  const int64_t L = s.L, U = s.U, M = s.M, N = s.N, NN = s.NN, Hi = s.Hi;
  if constexpr (F == F32) {
    if (s.kind == kKindDir) return r16(4 * L) + 16 * (U / 4) + 16 * N + 4 * maxOf(4096, 4 * N) + ((4 * (M + Hi)) & ~15) + 160;
    return r16(4 * L) + 16 * U + 16 * N + 4 * maxOf(4096, 8 * N) + ((4 * (M + Hi)) & ~15) + 144;
  } else if constexpr (F == F64) {
    if (s.kind == kKindDir) return r16(8 * L) + 16 * (U / 4) + 32 * N + 8 * maxOf(4096, 4 * N) + ((8 * (M + Hi)) & ~15) + 144;
    return r16(8 * L) + 16 * U + 32 * N + maxOf(32768, 32 * N) + ((8 * (M + Hi)) & ~15) + 159;
  } else if constexpr (F == F32C) {
    return r16(8 * L) + 16 * U + 64 * NN + maxOf(32768, 32 * NN) + ((8 * (M + Hi)) & ~15) + 144;
  } else if constexpr (F == F64C) {
    return 16 * (L + U + M) + 128 * NN + maxOf(65536, 32 * NN) + 16 * Hi + 159;
  } else {
    return r16(4 * L) + 16 * U + 32 * N + maxOf(32768, 32 * N) + ((8 * (M + Hi)) & ~15) + 144;
  }
}

// Spec and work-buffer bytes; false when a size, or the cycle of 4 U D positions, leaves 31 bits.
template <Form F>
bool mrSizes(const Shape& s, int64_t& spec, int64_t& buf) {
  if (4 * s.U * s.D >= INT32_MAX) return false;
  spec = a64(stateBytes<F>(s)) + a64(s.L * kEs<F>) + 63 + kHeaderBytes;
  buf = r128(32 * s.M) + ((16 * (s.M + s.Hi)) & ~int64_t{63}) + 65663;
  return spec <= INT32_MAX && buf <= INT32_MAX;
}

template <Form F>
using HdrOf = typename Fir<F>::Hdr;

template <Form F>
StatusCode getSize(int32_t L, int32_t U, int32_t D, int32_t* specSize, int32_t* bufSize) {
  int64_t spec = 0, buf = 0;
  if (!mrSizes<F>(shapeOf<F>(L, U, D), spec, buf)) return ErrWorkBuffer;
  *specSize = static_cast<int32_t>(spec);
  *bufSize = static_cast<int32_t>(buf);
  return StatusOk;
}

// ---- initialisation -----------------------------------------------------------------------------------

template <Form F>
StatusCode srInitOf(const typename Fir<F>::Tap* taps, int32_t L, Wyq8u* spec) {
  if constexpr (F == F32) return WYQ_FN(wyqsFIRSRInit_32f)(taps, L, AlgAuto, spec);
  else if constexpr (F == F32C) return WYQ_FN(wyqsFIRSRInit_32fc)(taps, L, AlgAuto, spec);
  else if constexpr (F == F64) return WYQ_FN(wyqsFIRSRInit_64f)(taps, L, AlgAuto, spec);
  else if constexpr (F == F64C) return WYQ_FN(wyqsFIRSRInit_64fc)(taps, L, AlgAuto, spec);
  else return WYQ_FN(wyqsFIRSRInit32f_32fc)(taps, L, AlgAuto, spec);
}

template <Form F>
StatusCode init(const typename Fir<F>::Tap* taps, int32_t L, int32_t U, int32_t pu, int32_t D, int32_t pd, Wyq8u* pSpec) {
  using Tap = typename Fir<F>::Tap;
  if (L < 1) return ErrTapsLength;
  if (U < 0 || D < 0) return ErrFirMrFactor;
  if (pu < 0 || pu >= U || pd < 0 || pd >= D) return ErrFirMrPhase;
  if (!taps || !pSpec) return ErrNullPointer;
  Wyq8u* spec = alignSpec(pSpec);
  HdrOf<F>* h = reinterpret_cast<HdrOf<F>*>(spec);
  if (U == 1 && D == 1) {
    const StatusCode st = srInitOf<F>(taps, L, pSpec);
    if (st != StatusOk) return st;
    h->tapsLen = L;
    h->mr1 = 1;
    return StatusOk;
  }
  const Shape s = shapeOf<F>(L, U, D);
  int64_t specBytes = 0, bufBytes = 0;
  if (int64_t{pd} + 4 * int64_t{U} * D >= INT32_MAX || !mrSizes<F>(s, specBytes, bufBytes)) {
    h->mr0 = 0;
    return ErrWorkBuffer;
  }
  const int64_t es = kEs<F>;
  Wyq8u* st = spec + kHeaderBytes + a64(L * es);
  MrState* ms = reinterpret_cast<MrState*>(st);
  memset(ms, 0, sizeof(*ms));
  const int64_t m = s.M;
  // Areas from byte 112 (16-aligned): reversed taps, arranged taps (U blocks of M slots), index table,
  // delay-line area, work area.
  int64_t at = sizeof(MrState);
  Tap* rev = reinterpret_cast<Tap*>(st + at);
  at += r16(L * es);
  Tap* arr = reinterpret_cast<Tap*>(st + at);
  at += r16(s.U * m * es);
  int32_t* idx = reinterpret_cast<int32_t*>(st + at);
  at += r16(4 * (4 * s.U + 1));
  Wyq8u* dly = st + at;
  at += r16((m + s.Hi + 1) * (F == MIX ? 8 : es));
  for (int32_t i = 0; i < L; ++i) rev[i] = taps[L - 1 - i];
  for (int64_t r = 0; r < s.U; ++r) {
    int64_t cnt = 0;
    for (int64_t sl = 0; sl < m; ++sl) {
      const int64_t j = r + (m - 1 - sl) * s.U;
      if (j < L) {
        arr[r * m + sl] = taps[j];
        ++cnt;
      } else {
        memset(&arr[r * m + sl], 0, sizeof(Tap));
      }
    }
    idx[r] = static_cast<int32_t>(cnt);
  }
  idx[s.U] = static_cast<int32_t>(s.D);
  memset(dly, 0, static_cast<size_t>((m + s.Hi + 1) * (F == MIX ? 8 : es)));
  ms->tag = kTag<F>;
  ms->revTaps = static_cast<int32_t>(sizeof(MrState));
  ms->delayArea = static_cast<int32_t>(dly - st);
  ms->L = L;
  ms->U = U;
  ms->Hi = static_cast<int32_t>(s.Hi);
  ms->D = D;
  ms->Ho = static_cast<int32_t>(s.Ho);
  ms->w8[0] = static_cast<int32_t>(m);
  ms->indexTab = static_cast<int32_t>(reinterpret_cast<Wyq8u*>(idx) - st);
  ms->arranged = static_cast<int32_t>(reinterpret_cast<Wyq8u*>(arr) - st);
  ms->perWindow = static_cast<int32_t>(s.kind == kKindDir ? s.g : (F == F32C || F == F64C) ? s.M2 : s.M);
  ms->kind = s.kind;
  ms->M = static_cast<int32_t>(m);
  ms->work = static_cast<int32_t>(at);
  ms->pu = pu;
  ms->pd = pd;
  Tap* copy = reinterpret_cast<Tap*>(spec + kHeaderBytes);
  memcpy(copy, taps, static_cast<size_t>(L * es));
  h->tapsLen = L;
  h->pTaps = copy;
  h->mr0 = static_cast<int32_t>(st - spec);
  h->mr1 = 0;
  return StatusOk;
}

// ---- filtering -----------------------------------------------------------------------------------------

// acc += x t: complex data times complex or real taps, or real times real.
inline void mac(float& acc, float x, float t) { acc += x * t; }
inline void mac(double& acc, double x, double t) { acc += x * t; }
// Each of the four products is rounded on its own: the vectoriser would otherwise pair the real and
// imaginary steps into one fused multiply-add-subtract in the FMA builds, which rounds differently.
template <class C>
inline void macComplex(C& acc, const C& x, const C& t) {
  auto rr = x.re * t.re, ii = x.im * t.im, ri = x.re * t.im, ir = x.im * t.re;
  simd::unfused(rr, ii, ri, ir);
  acc.re += rr - ii;
  acc.im += ri + ir;
}
inline void mac(Wyq32fc& acc, const Wyq32fc& x, const Wyq32fc& t) { macComplex(acc, x, t); }
inline void mac(Wyq64fc& acc, const Wyq64fc& x, const Wyq64fc& t) { macComplex(acc, x, t); }
inline void mac(Wyq32fc& acc, const Wyq32fc& x, float t) {
  acc.re += x.re * t;
  acc.im += x.im * t;
}

template <Form F>
struct Acc {
  using Data = typename Fir<F>::Data;
  static Data zero() {
    Data d;
    memset(&d, 0, sizeof d);
    return d;
  }
};

// Outputs [m0, m1) of a block to y[0 ..]: x holds the block's inputs (x[k], k >= 0) and b the combined head
// (b[0 .. M - 1] the delay line, oldest first, then the first inputs of the block).
template <Form F>
void runOutputs(const MrState* ms, const typename Fir<F>::Data* x, const typename Fir<F>::Data* b,
                typename Fir<F>::Data* y, int64_t m0, int64_t m1) {
  using Data = typename Fir<F>::Data;
  using Tap = typename Fir<F>::Tap;
  const Wyq8u* st = reinterpret_cast<const Wyq8u*>(ms);
  const Tap* arr = reinterpret_cast<const Tap*>(st + ms->arranged);
  const int32_t* cnt = reinterpret_cast<const int32_t*>(st + ms->indexTab);
  const int64_t U = ms->U, D = ms->D, M = ms->M;
  // q, r of the first output: mD + pd - pu = qU + r, 0 <= r < U.
  const int64_t v = m0 * D + ms->pd - ms->pu;
  int64_t q = v >= 0 ? v / U : -((-v + U - 1) / U);
  int64_t r = v - q * U;
  const int64_t dq = D / U, dr = D % U;
  // The first input of the window that ends at input q (c inputs): a window that starts in the delay
  // line ends before input M - 1, inside the head.
  const auto window = [&](int64_t oq, int64_t c) { return (oq - c + 1 >= 0 ? x : b + M) + (oq - c + 1); };
  // The output whose window ends at input q with phase r; real data: the window's c inputs against slots
  // M - c .. M - 1 as one grouped dot product.
  const auto output = [&](int64_t oq, int64_t orr) {
    const int64_t c = cnt[orr];
    Data acc = Acc<F>::zero();
    if (c > 0) {
      const Tap* t = arr + orr * M + (M - c);
      const Data* w = window(oq, c);
      if constexpr (F == F32)
        acc = dotProd32f(w, t, static_cast<int32_t>(c));
      else if constexpr (F == F64)
        acc = dotProd64fBy8(w, t, c);
      else
        for (int64_t s = 0; s < c; ++s) mac(acc, w[s], t[s]);
    }
    return acc;
  };
  const auto next = [&](int64_t& nq, int64_t& nr) {
    nq += dq;
    nr += dr;
    if (nr >= U) {
      nr -= U;
      ++nq;
    }
  };
  // Two outputs a step, each the same sum as alone: one's reduction overlaps the other's products (32f:
  // one fold serves both).
  int64_t m = m0;
  for (; m + 1 < m1; m += 2) {
    int64_t q1 = q, r1 = r;
    next(q1, r1);
    Data y0, y1;
    const int64_t c0 = cnt[r], c1 = cnt[r1];
    if constexpr (F == F32) {
      if (c0 > 0 && c1 > 0) {
        dotProd32fPair(window(q, c0), arr + r * M + (M - c0), static_cast<int32_t>(c0), window(q1, c1),
                       arr + r1 * M + (M - c1), static_cast<int32_t>(c1), y0, y1);
      } else {
        y0 = output(q, r), y1 = output(q1, r1);
      }
    } else {
      y0 = output(q, r), y1 = output(q1, r1);
    }
    y[m - m0] = y0;
    y[m - m0 + 1] = y1;
    q = q1, r = r1;
    next(q, r);
  }
  if (m < m1) y[m - m0] = output(q, r);
}

inline Wyq8u* align64(Wyq8u* p) { return alignSpec(p); }

template <Form F>
StatusCode srFilterOf(const typename Fir<F>::Data* s, typename Fir<F>::Data* d, int32_t n, const Wyq8u* spec,
                      const typename Fir<F>::Data* ds, typename Fir<F>::Data* dd, Wyq8u* buf) {
  if constexpr (F == F32) return WYQ_FN(wyqsFIRSR_32f)(s, d, n, spec, ds, dd, buf);
  else if constexpr (F == F32C) return WYQ_FN(wyqsFIRSR_32fc)(s, d, n, spec, ds, dd, buf);
  else if constexpr (F == F64) return WYQ_FN(wyqsFIRSR_64f)(s, d, n, spec, ds, dd, buf);
  else if constexpr (F == F64C) return WYQ_FN(wyqsFIRSR_64fc)(s, d, n, spec, ds, dd, buf);
  else return WYQ_FN(wyqsFIRSR32f_32fc)(s, d, n, spec, ds, dd, buf);
}

// S: the caller's element (the data type, or 16s / 16sc through single precision).
template <Form F, class S>
constexpr bool kIs16 = !std::is_same_v<S, typename Fir<F>::Data>;

template <Form F, class S>
void toData(const S* s, typename Fir<F>::Data* d, int64_t n) {
  if constexpr (kIs16<F, S>)
    WYQ_FN(wyqsConvert_16s32f)(reinterpret_cast<const Wyq16s*>(s), reinterpret_cast<float*>(d),
                               static_cast<int>(n * int64_t{sizeof(S) / 2}));
  else
    memcpy(d, s, static_cast<size_t>(n) * sizeof(S));
}
template <Form F, class S>
void fromData(const typename Fir<F>::Data* d, S* s, int64_t n) {
  if constexpr (kIs16<F, S>)
    WYQ_FN(wyqsConvert_32f16s_Sfs)(reinterpret_cast<const float*>(d), reinterpret_cast<Wyq16s*>(s),
                                   static_cast<int>(n * int64_t{sizeof(S) / 2}), RoundNear, 0);
  else
    memcpy(s, d, static_cast<size_t>(n) * sizeof(S));
}

// The multi-rate run on an aligned multi-rate spec. Work buffer (rounded up to 64): the head, 2M elements
// (the delay line, then the block's first inputs); the block's inputs in the data type; for 16-bit data an
// output block of 16384 bytes. The inputs are read from src directly when they need no conversion and
// the call is not in place; otherwise in blocks that fit the buffer, each block's inputs copied first, and
// in place with D < U the unread inputs moved to just after the block's output before it is written.
template <Form F, class S>
StatusCode mrFilter(const S* src, S* dst, int64_t iters, const Wyq8u* spec, const S* dlySrc, S* dlyDst, Wyq8u* pBuf) {
  using Data = typename Fir<F>::Data;
  const HdrOf<F>* h = reinterpret_cast<const HdrOf<F>*>(spec);
  const MrState* ms = reinterpret_cast<const MrState*>(spec + h->mr0);
  if (h->mr0 == 0 || (ms->kind != kKindDir && ms->kind != kKindDec && ms->kind != kKindIdx)) return ErrSpecMismatch;
  const int64_t M = ms->M, U = ms->U, D = ms->D, es = sizeof(Data);
  constexpr bool is16 = kIs16<F, S>;
  Wyq8u* base = align64(pBuf);
  Data* head = reinterpret_cast<Data*>(base);
  const int64_t headBytes = a64(2 * M * es);
  // What the reported buffer size leaves after the head and the alignment.
  const int64_t room = ((16 * (M + ms->Hi)) & ~int64_t{63}) + 65600 - (is16 ? 16384 : 0);
  Data* in = reinterpret_cast<Data*>(base + headBytes);
  Data* out = is16 ? reinterpret_cast<Data*>(base + headBytes + (room & ~int64_t{63})) : nullptr;
  const int64_t capIn = room / es, capOut = 16384 / es;
  if (dlySrc)
    toData<F>(dlySrc, head, M);
  else
    memset(head, 0, static_cast<size_t>(M) * sizeof(Data));
  const bool direct = !is16 && src != dst;
  const int64_t per = direct ? iters : (capIn / D > 0 ? capIn / D : 1);
  int64_t done = 0, inPos = 0, outPos = 0;
  while (done < iters) {
    const int64_t b = iters - done < per ? iters - done : per;
    const int64_t n = b * D, outs = b * U;
    const Data* x;
    if (direct) {
      x = reinterpret_cast<const Data*>(src);
    } else {
      toData<F>(src + inPos, in, n);
      x = in;
    }
    const int64_t hn = n < M ? n : M;
    memcpy(head + M, x, static_cast<size_t>(hn) * sizeof(Data));
    done += b;
    const int64_t rest = (iters - done) * D;
    if (src == dst && D < U && rest > 0) {
      memmove(dst + outPos + outs, src + inPos + n, static_cast<size_t>(rest) * sizeof(S));
      inPos = outPos + outs;
    } else {
      inPos += n;
    }
    if constexpr (is16) {
      for (int64_t m0 = 0; m0 < outs; m0 += capOut) {
        const int64_t m1 = outs - m0 < capOut ? outs : m0 + capOut;
        runOutputs<F>(ms, x, head, out, m0, m1);
        fromData<F>(out, dst + outPos + m0, m1 - m0);
      }
    } else {
      runOutputs<F>(ms, x, head, reinterpret_cast<Data*>(dst) + outPos, 0, outs);
    }
    outPos += outs;
    // The last M inputs of the stream, oldest first, become the head's delay line.
    if (n >= M)
      memcpy(head, x + n - M, static_cast<size_t>(M) * sizeof(Data));
    else
      memmove(head, head + n, static_cast<size_t>(M) * sizeof(Data));
  }
  if (dlyDst) fromData<F>(head, dlyDst, M);
  return StatusOk;
}

template <Form F, class S>
StatusCode filter(const S* src, S* dst, int32_t numIters, const Wyq8u* pSpec, const S* dlySrc, S* dlyDst, Wyq8u* buf) {
  if (!pSpec || !src || !dst || !buf) return ErrNullPointer;
  if (numIters < 1) return ErrSize;
  const Wyq8u* spec = alignSpec(const_cast<Wyq8u*>(pSpec));
  const HdrOf<F>* h = reinterpret_cast<const HdrOf<F>*>(spec);
  if (h->mr1 == 1) {
    // A single-rate spec: its delay line has L - 1 elements, the multi-rate one L. Both lines are offset by
    // one element, so a destination line equal to the source line stays equal for the single-rate filter;
    // element 0 then repeats element 1.
    const S* ds = dlySrc ? dlySrc + 1 : nullptr;
    S* dd = dlyDst ? dlyDst + 1 : nullptr;
    StatusCode st;
    if constexpr (std::is_same_v<S, Wyq16s>)
      st = WYQ_FN(wyqsFIRSR_16s)(src, dst, numIters, spec, ds, dd, buf);
    else if constexpr (std::is_same_v<S, Wyq16sc>)
      st = WYQ_FN(wyqsFIRSR_16sc)(src, dst, numIters, spec, ds, dd, buf);
    else
      st = srFilterOf<F>(src, dst, numIters, spec, ds, dd, buf);
    if (st == StatusOk && dlyDst && h->tapsLen > 1) dlyDst[0] = dlyDst[1];
    return st;
  }
  return mrFilter<F>(src, dst, numIters, spec, dlySrc, dlyDst, buf);
}

StatusCode sizeChecks(int32_t L, int32_t U, int32_t D, const int32_t* a, const int32_t* b) {
  if (L < 1) return ErrTapsLength;
  if (U < 0 || D < 0) return ErrFirMrFactor;
  if (!a || !b) return ErrNullPointer;
  return StatusOk;
}

}  // namespace
}  // namespace fir
WYQ_NS_END

using namespace wyq::WYQ_CODE::fir;

extern "C" StatusCode WYQ_FN(wyqsFIRMRGetSize)(int32_t tapsLen, int32_t upFactor, int32_t downFactor, ElemType tapsType,
                                               int32_t* pSpecSize, int32_t* pBufSize) {
  const StatusCode st = sizeChecks(tapsLen, upFactor, downFactor, pSpecSize, pBufSize);
  if (st != StatusOk) return st;
  if (tapsType != Elem32f && tapsType != Elem32fc && tapsType != Elem64f && tapsType != Elem64fc) return ErrDataType;
  if (upFactor == 1 && downFactor == 1) return WYQ_FN(wyqsFIRSRGetSize)(tapsLen, tapsType, pSpecSize, pBufSize);
  if (upFactor == 0 || downFactor == 0) return ErrFirMrFactor;
  switch (tapsType) {
    case Elem32f: return getSize<F32>(tapsLen, upFactor, downFactor, pSpecSize, pBufSize);
    case Elem32fc: return getSize<F32C>(tapsLen, upFactor, downFactor, pSpecSize, pBufSize);
    case Elem64f: return getSize<F64>(tapsLen, upFactor, downFactor, pSpecSize, pBufSize);
    default: return getSize<F64C>(tapsLen, upFactor, downFactor, pSpecSize, pBufSize);
  }
}
WYQ_CHECK_SIGNATURE(wyqsFIRMRGetSize);

extern "C" StatusCode WYQ_FN(wyqsFIRMRGetSize32f_32fc)(int32_t tapsLen, int32_t upFactor, int32_t downFactor,
                                                       int32_t* pSpecSize, int32_t* pBufSize) {
  const StatusCode st = sizeChecks(tapsLen, upFactor, downFactor, pSpecSize, pBufSize);
  if (st != StatusOk) return st;
  if (upFactor == 1 && downFactor == 1) return WYQ_FN(wyqsFIRSRGetSize32f_32fc)(tapsLen, pSpecSize, pBufSize);
  if (upFactor == 0 || downFactor == 0) return ErrFirMrFactor;
  return getSize<MIX>(tapsLen, upFactor, downFactor, pSpecSize, pBufSize);
}
WYQ_CHECK_SIGNATURE(wyqsFIRMRGetSize32f_32fc);

#define WYQ_FIR_MR_INIT(name, form, T)                                                                       \
  extern "C" StatusCode WYQ_FN(name)(const T* pTaps, int32_t tapsLen, int32_t upFactor, int32_t upPhase,    \
                                     int32_t downFactor, int32_t downPhase, Wyq8u* pSpec) {                 \
    return init<form>(pTaps, tapsLen, upFactor, upPhase, downFactor, downPhase, pSpec);                     \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(name);
WYQ_FIR_MR_INIT(wyqsFIRMRInit_32f, F32, Wyq32f)
WYQ_FIR_MR_INIT(wyqsFIRMRInit_32fc, F32C, Wyq32fc)
WYQ_FIR_MR_INIT(wyqsFIRMRInit_64f, F64, Wyq64f)
WYQ_FIR_MR_INIT(wyqsFIRMRInit_64fc, F64C, Wyq64fc)
WYQ_FIR_MR_INIT(wyqsFIRMRInit32f_32fc, MIX, Wyq32f)
#undef WYQ_FIR_MR_INIT

#define WYQ_FIR_MR_RUN(name, form, T)                                                                        \
  extern "C" StatusCode WYQ_FN(name)(const T* pSrc, T* pDst, int32_t numIters, const Wyq8u* pSpec,          \
                                     const T* pDlySrc, T* pDlyDst, Wyq8u* pBuf) {                           \
    return filter<form>(pSrc, pDst, numIters, pSpec, pDlySrc, pDlyDst, pBuf);                               \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(name);
WYQ_FIR_MR_RUN(wyqsFIRMR_32f, F32, Wyq32f)
WYQ_FIR_MR_RUN(wyqsFIRMR_32fc, F32C, Wyq32fc)
WYQ_FIR_MR_RUN(wyqsFIRMR_64f, F64, Wyq64f)
WYQ_FIR_MR_RUN(wyqsFIRMR_64fc, F64C, Wyq64fc)
WYQ_FIR_MR_RUN(wyqsFIRMR32f_32fc, MIX, Wyq32fc)
#undef WYQ_FIR_MR_RUN

extern "C" StatusCode WYQ_FN(wyqsFIRMR_16s)(const Wyq16s* pSrc, Wyq16s* pDst, int32_t numIters, const Wyq8u* pSpec,
                                            const Wyq16s* pDlySrc, Wyq16s* pDlyDst, Wyq8u* pBuf) {
  return filter<F32>(pSrc, pDst, numIters, pSpec, pDlySrc, pDlyDst, pBuf);
}
WYQ_CHECK_SIGNATURE(wyqsFIRMR_16s);
extern "C" StatusCode WYQ_FN(wyqsFIRMR_16sc)(const Wyq16sc* pSrc, Wyq16sc* pDst, int32_t numIters,
                                             const Wyq8u* pSpec, const Wyq16sc* pDlySrc, Wyq16sc* pDlyDst,
                                             Wyq8u* pBuf) {
  return filter<F32C>(pSrc, pDst, numIters, pSpec, pDlySrc, pDlyDst, pBuf);
}
WYQ_CHECK_SIGNATURE(wyqsFIRMR_16sc);
