// Size queries, initialisations and delay-line access of the double-coefficient IIR states.
#include <string.h>

#include "frame/fpenv.h"
#include "signal/filter/iir/iir.h"

// Builds filter states inside a buffer the caller owns. sizeQuery reports the bytes for a layout,
// order and tag; init checks its arguments and initState picks the routine that aligns the buffer,
// writes the header, carves the arrays one after another, loads the delay line and derives the
// tables from the normalised taps. The state keeps absolute pointers into its own block, so a byte
// copy elsewhere would still refer to the old one. The sizes in stateBytes must stay in step with
// the pointer arithmetic of the init routines. Macros at the end generate the exported entries,
// whose delay-line access checks the tag before touching the state.
WYQ_NS_BEGIN
namespace iir {

namespace {

// Affects just the size formulas in stateBytes; the init routines place their arrays the same way
// in either build.
constexpr bool kWideTables = simd::kIntBytes == 32;  // the AVX2 build

// Skips up to 31 bytes of the caller's buffer, which the reported size has to cover.
inline Wyq8u* alignUp32(Wyq8u* p) {
  return reinterpret_cast<Wyq8u*>((reinterpret_cast<uintptr_t>(p) + 31) & ~static_cast<uintptr_t>(31));
}
// The offset is in bytes, whereas the additions to double pointers in the init routines count
// doubles.
inline double* at(Wyq8u* base, int64_t bytes) { return reinterpret_cast<double*>(base + bytes); }

// dlyLen counts delay elements (doubles or complex values), not bytes: N for a plain filter, two
// per section for a cascade. numBq is 0 for plain filters.
void header(IirState* st, int32_t tag, int32_t dlyLen, int32_t numBq) {
  st->tag = tag;
  st->dlyLen = dlyLen;
  st->numBq = numBq;
  st->flag = 0;
}

template <class V>
void putDelay(double* d, const V* caller, int64_t n) {
  // A null line means a zero history. n counts elements of V, so the same code serves double and
  // complex lines.
  if (caller) memcpy(d, caller, static_cast<size_t>(n) * sizeof(V));
  else memset(d, 0, static_cast<size_t>(n) * sizeof(V));
}

// Stores the value followed by itself with its parts swapped: 3 + 4i becomes 3, 4, 4, 3.
inline void put4(double* p, Cx v) { p[0] = v.re, p[1] = v.im, p[2] = v.im, p[3] = v.re; }
inline void put2(double* p, double v) { p[0] = v, p[1] = v; }

// 1 / a0 as a complex value: (re / |a0|^2, -im / |a0|^2).
inline Cx recip(Cx a) {
  // The callers reject a zero a0 first, since m would be 0. For 3 + 4i, m is 25 and the result
  // 0.12 - 0.16i.
  const double m = a.re * a.re + a.im * a.im;
  return Cx{a.re / m, -a.im / m};
}
inline bool isZero(Cx a) { return a.re == 0 && a.im == 0; }

// Look-ahead rows F[j][0..3] of an order-N recursion with coefficients c(m) for m = 1..N (0 beyond), in
// the order of evaluation of the real initialisation; put stores one row.
template <class V, class C, class Put>
void lookAhead(C c, int32_t n, Put put) {
  // Coefficients beyond the order read as zero, so low orders need no special case and the
  // caller's taps are not overrun.
  auto cm = [&](int64_t m) { return m <= n ? c(m) : V{}; };
  const V c1 = cm(1), c2 = cm(2), c3 = cm(3);
  // Column k of row j is the weight of the past output y[i - 1 - j] in y[i + k], which lets four
  // outputs be computed from the history alone. For N = 1 and c1 = 0.5 the row is 0.5, 0.25,
  // 0.125, 0.0625. The grouping of the sums fixes the rounding; regrouping can change the last
  // bits.
  for (int32_t j = 0; j < n; ++j) {
    const V f0 = cm(j + 1);
    const V f1 = c1 * f0 + cm(j + 2);
    const V f2 = (f1 * c1 + c2 * f0) + cm(j + 3);
    const V f3 = ((f2 * c1 + c2 * f1) + c3 * f0) + cm(j + 4);
    put(j, f0, f1, f2, f3);
  }
}

// ---- layout 1: real, order N -------------------------------------------------------------------------

StatusCode initReal(IirState** ppState, int32_t tag, const double* taps, int32_t n, const double* dly, Wyq8u* buf) {
  Wyq8u* s = alignUp32(buf);
  IirState* st = reinterpret_cast<IirState*>(s);
  *ppState = st;
  const int64_t N = n;
  header(st, tag, n, 0);
  st->pNormTaps = at(s, kHeaderReal);
  // Room for 2 N + 2 doubles, of which 2 N + 1 are filled: b0..bN, then a1..aN. The normalised a0
  // is 1 and is not stored.
  st->pDelay = st->pNormTaps + 2 * N + 2;
  putDelay(st->pDelay, dly, N);
  // The line has one slot more than the order. setDly copies N elements and does not touch this
  // one.
  st->pDelay[N] = 0.0;
  st->pTapsRep = at(reinterpret_cast<Wyq8u*>(st->pDelay), round16(8 * N + 8));
  st->pLookAhead = st->pTapsRep + 2 * N + 2;
  st->pOneStep = nullptr;
  // The offset adds up the tables before it: 2 N + 2 doubles of repeated taps, 4 N of look-ahead
  // rows and the 12 of the start table.
  st->pWork1 = st->pTapsRep + 6 * N + 14;
  // The 64f kind has a single work area, so both pointers name it; the other kinds get a second
  // one kBlock doubles further on.
  st->pWork2 = tag == TagIIR_64f ? st->pWork1 : st->pWork1 + kBlock;
  st->pDelayDF1 = nullptr;
  st->word12 = st->word13 = st->word14 = st->word15 = 0;
  const double a0 = taps[N + 1];
  // *ppState is already set here, so on this error the caller holds a state whose header and delay
  // line are filled but whose tables are not.
  if (a0 == 0) return ErrDivByZeroConst;
  const double r = 1.0 / a0;
  // taps holds b0..bN, then a0..aN. With N = 1 and taps 2, 4, 2, 1, r is 0.5 and the normalised
  // values are 1, 2, 0.5, so c1 is -0.5.
  for (int64_t m = 0; m <= N; ++m) st->pNormTaps[m] = taps[m] * r;
  for (int64_t m = 1; m <= N; ++m) st->pNormTaps[N + m] = taps[N + 1 + m] * r;
  for (int64_t m = 0; m <= N; ++m) put2(st->pTapsRep + 2 * m, taps[m] * r);
  // c_m = (-r) a_m, which the filters read as the F rows' first column.
  double* f = st->pLookAhead;
  auto c = [&](int64_t m) { return (-r) * taps[N + 1 + m]; };
  lookAhead<double>(c, n, [&](int32_t j, double f0, double f1, double f2, double f3) {
    double* row = f + 4 * static_cast<int64_t>(j);
    row[0] = f0, row[1] = f1, row[2] = f2, row[3] = f3;
  });
  // Three rows of four follow the look-ahead rows: the start of the recursion's impulse response,
  // shifted right by one place per row. For c1 = 0.5 and N = 1 they are 1, 0.5, 0.25, 0.125, then
  // 0, 1, 0.5, 0.25, then 0, 0, 1, 0.5. f[0..2] belong to row 0, which exists for N = 1 too.
  double* t = f + 4 * N;
  const double h[4] = {1, f[0], f[1], f[2]};
  for (int r2 = 0; r2 < 3; ++r2)
    for (int k = 0; k < 4; ++k) t[4 * r2 + k] = k < r2 ? 0.0 : h[k - r2];
  return StatusOk;
}

// ---- layout 2: complex, order N ----------------------------------------------------------------------

StatusCode initComplex(IirState** ppState, int32_t tag, const Cx* taps, int32_t n, const Cx* dly, Wyq8u* buf) {
  Wyq8u* s = alignUp32(buf);
  IirState* st = reinterpret_cast<IirState*>(s);
  *ppState = st;
  const int64_t N = n;
  header(st, tag, n, 0);
  st->pNormTaps = at(s, kHeaderComplex);
  // 32 N + 16 bytes are exactly 2 N + 1 complex values: b0..bN and a1..aN.
  st->pDelay = at(reinterpret_cast<Wyq8u*>(st->pNormTaps), 32 * N + 16);
  putDelay(st->pDelay, dly, N);
  // One complex slot beyond the N of the delay line, as in the real layout.
  st->pDelay[2 * N] = st->pDelay[2 * N + 1] = 0.0;
  st->pTapsRep = st->pDelay + 2 * N + 2;
  st->pLookAhead = st->pTapsRep + 4 * N + 4;
  st->pOneStep = st->pLookAhead + 16 * N;
  st->pWork1 = st->pOneStep + 8 * N + 16;
  // Work areas hold complex values, hence the factor 2, and are N values longer than kBlock. The
  // 64fc kind shares one area between both pointers.
  st->pWork2 = tag == TagIIR_64fc ? st->pWork1 : st->pWork1 + 2 * (kBlock + N);
  st->pDelayDF1 = nullptr;
  st->word12 = st->word13 = st->word14 = st->word15 = 0;
  const Cx a0 = taps[N + 1];
  // As in initReal, the pointer has been handed out before this check can fail.
  if (isZero(a0)) return ErrDivByZeroConst;
  const Cx r = recip(a0);
  Cx* norm = reinterpret_cast<Cx*>(st->pNormTaps);
  for (int64_t m = 0; m <= N; ++m) norm[m] = taps[m] * r;
  for (int64_t m = 1; m <= N; ++m) norm[N + m] = taps[N + 1 + m] * r;
  for (int64_t m = 0; m <= N; ++m) put4(st->pTapsRep + 4 * m, norm[m]);
  // c_m, the negated product a_m r.
  auto c = [&](int64_t m) {
    const Cx p = taps[N + 1 + m] * r;
    return Cx{-p.re, -p.im};
  };
  // b0 comes first, then b and c of each delay side by side, four doubles apiece: for N = 2 the
  // order is b0, b1, c1, b2, c2.
  put4(st->pOneStep, norm[0]);
  for (int64_t m = 1; m <= N; ++m) {
    put4(st->pOneStep + 8 * m - 4, norm[m]);
    put4(st->pOneStep + 8 * m, c(m));
  }
  lookAhead<Cx>(c, n, [&](int32_t j, Cx f0, Cx f1, Cx f2, Cx f3) {
    // A row takes 16 doubles, four complex values of four doubles each.
    double* row = st->pLookAhead + 16 * static_cast<int64_t>(j);
    put4(row, f0), put4(row + 4, f1), put4(row + 8, f2), put4(row + 12, f3);
  });
  return StatusOk;
}

// ---- layouts 3 and 5: real cascades -------------------------------------------------------------------

// Both passes over the sections: the normalised values (stopping at a zero a0 or b0), then the tables.
StatusCode setTapsBq(IirState* st, const double* taps, int64_t nb) {
  // A section comes in as b0, b1, b2, a0, a1, a2 and is kept as five values without a0. Checking
  // here, before the second pass, means a bad section leaves the tables of all sections unwritten.
  for (int64_t s = 0; s < nb; ++s) {
    const double* t = taps + 6 * s;
    if (t[3] == 0 || t[0] == 0) return ErrDivByZeroConst;
    const double r = 1.0 / t[3];
    double* q = st->pNormTaps + 5 * s;
    q[0] = t[0] * r, q[1] = t[1] * r, q[2] = t[2] * r, q[3] = t[4] * r, q[4] = t[5] * r;
  }
  for (int64_t s = 0; s < nb; ++s) {
    const double* t = taps + 6 * s;
    const double r = 1.0 / t[3];
    const double b0 = t[0] * r, b1 = t[1] * r, b2 = t[2] * r;
    const double c1 = (-r) * t[4], c2 = (-r) * t[5];
    double* rep = st->pTapsRep + 6 * s;
    put2(rep, b0), put2(rep + 2, b1), put2(rep + 4, b2);
    double* one = st->pOneStep + 6 * s;
    one[0] = b0, one[1] = b0, one[2] = b1, one[3] = b2, one[4] = c1, one[5] = c2;
    double* f = st->pLookAhead + 20 * s;
    // These are the lookAhead rows written out for order 2. With c1 = c2 = 1, g is 2 and h is 3,
    // so the rows are 1, 2, 3, 5 and 1, 1, 2, 3.
    const double g = c1 * c1 + c2, h = (g + c2) * c1;
    f[0] = c1, f[1] = g, f[2] = h, f[3] = c1 * h + g * c2;
    f[4] = c2, f[5] = c1 * c2, f[6] = c2 * c2 + c1 * (c1 * c2), f[7] = c2 * (c1 * c2) + f[6] * c1;
    // The same shifted start table as in initReal. Together with the two rows above it fills the
    // 20 doubles a section has here.
    const double tt[12] = {1, c1, g, h, 0, 1, c1, g, 0, 0, 1, c1};
    memcpy(f + 8, tt, sizeof tt);
  }
  return StatusOk;
}

// Per section the tables take 6 doubles of repeated taps, 20 of look-ahead and 6 of one-step
// values, which gives the offsets 6, 26 and 32 times nb. Unlike initReal, a kind without a second
// work area gets a null pWork2.
StatusCode initRealBq(IirState** ppState, int32_t tag, const double* taps, int32_t n, const double* dly, Wyq8u* buf) {
  Wyq8u* s = alignUp32(buf);
  IirState* st = reinterpret_cast<IirState*>(s);
  *ppState = st;
  const int64_t nb = n;
  header(st, tag, 2 * n, n);
  st->pNormTaps = at(s, kHeaderReal);
  st->pDelay = at(reinterpret_cast<Wyq8u*>(st->pNormTaps), round16(40 * nb));
  putDelay(st->pDelay, dly, 2 * nb);
  st->pTapsRep = st->pDelay + 2 * nb;
  st->pLookAhead = st->pTapsRep + 6 * nb;
  st->pOneStep = st->pTapsRep + 26 * nb;
  st->pWork1 = st->pTapsRep + 32 * nb;
  st->pWork2 = tag == TagIIRBiQuad_64f ? nullptr : st->pWork1 + kBlock;
  st->pDelayDF1 = nullptr;
  st->word12 = st->word13 = st->word14 = st->word15 = 0;
  return setTapsBq(st, taps, nb);
}

// The history of this kind lives in pDelayDF1 as four doubles per section, twice dlyLen. The
// caller passes it as 32-bit integers, which a double holds exactly. The tag is fixed, so none is
// passed in.
StatusCode initDf1(IirState** ppState, const double* taps, int32_t n, const Wyq32s* dly, Wyq8u* buf) {
  Wyq8u* s = alignUp32(buf);
  IirState* st = reinterpret_cast<IirState*>(s);
  *ppState = st;
  const int64_t nb = n;
  header(st, TagIIR64fBiQuadDF1_32s, 2 * n, n);
  st->pNormTaps = at(s, kHeaderDf1);
  st->pDelay = at(reinterpret_cast<Wyq8u*>(st->pNormTaps), round16(40 * nb));
  st->pDelayDF1 = st->pDelay + 2 * nb;
  for (int64_t i = 0; i < 4 * nb; ++i) st->pDelayDF1[i] = dly ? static_cast<double>(dly[i]) : 0.0;
  st->pTapsRep = st->pDelayDF1 + 4 * nb;
  st->pLookAhead = st->pTapsRep + 6 * nb;
  st->pOneStep = st->pTapsRep + 26 * nb;
  st->pWork1 = st->pTapsRep + 32 * nb;
  st->pWork2 = st->pWork1 + kBlock;
  return setTapsBq(st, taps, nb);
}

// ---- layout 4: complex cascades ----------------------------------------------------------------------

StatusCode initComplexBq(IirState** ppState, int32_t tag, const Cx* taps, int32_t n, const Cx* dly, Wyq8u* buf) {
  // Offsets count doubles: 10 per section for five normalised values, 4 for two delay values, then
  // 12, 32 and 20 for the tables, whose entries take four doubles each.
  Wyq8u* s = alignUp32(buf);
  IirState* st = reinterpret_cast<IirState*>(s);
  *ppState = st;
  const int64_t nb = n;
  header(st, tag, 2 * n, n);
  st->pNormTaps = at(s, kHeaderComplex);
  st->pDelay = st->pNormTaps + 10 * nb;
  putDelay(st->pDelay, dly, 2 * nb);
  st->pTapsRep = st->pDelay + 4 * nb;
  st->pLookAhead = st->pTapsRep + 12 * nb;
  st->pOneStep = st->pTapsRep + 44 * nb;
  st->pWork1 = st->pTapsRep + 64 * nb;
  st->pWork2 = tag == TagIIRBiQuad_64fc ? nullptr : st->pWork1 + 2 * kBlock + 4 * nb;
  st->pDelayDF1 = nullptr;
  st->word12 = st->word13 = st->word14 = st->word15 = 0;
  Cx* norm = reinterpret_cast<Cx*>(st->pNormTaps);
  // All sections are validated and normalised before the first table is written, as in setTapsBq.
  for (int64_t k = 0; k < nb; ++k) {
    const Cx* t = taps + 6 * k;
    if (isZero(t[3]) || isZero(t[0])) return ErrDivByZeroConst;
    const Cx r = recip(t[3]);
    Cx* q = norm + 5 * k;
    q[0] = t[0] * r, q[1] = t[1] * r, q[2] = t[2] * r, q[3] = t[4] * r, q[4] = t[5] * r;
  }
  for (int64_t k = 0; k < nb; ++k) {
    const Cx* q = norm + 5 * k;
    const Cx c1{-q[3].re, -q[3].im}, c2{-q[4].re, -q[4].im};
    double* rep = st->pTapsRep + 12 * k;
    put4(rep, q[0]), put4(rep + 4, q[1]), put4(rep + 8, q[2]);
    double* one = st->pOneStep + 20 * k;
    put4(one, q[0]), put4(one + 4, q[1]), put4(one + 8, q[2]), put4(one + 12, c1), put4(one + 16, c2);
    // The recurrences of setTapsBq in complex arithmetic. The start table is not stored here, so a
    // section takes 32 doubles.
    const Cx g = c1 * c1 + c2, h = (g + c2) * c1;
    const Cx f12 = c2 * c2 + c1 * (c1 * c2);
    const Cx rows[8] = {c1, g, h, c1 * h + g * c2, c2, c1 * c2, f12, c2 * (c1 * c2) + f12 * c1};
    double* f = st->pLookAhead + 32 * k;
    for (int e = 0; e < 8; ++e) put4(f + 4 * e, rows[e]);
  }
  return StatusOk;
}

}  // namespace

// Returns bytes, computed in 64 bits so that a large n exceeds INT32_MAX visibly instead of
// wrapping. Tags that are not pure pay for a second work area, in the complex layout 16 n + 16384
// bytes more.
int64_t stateBytes(Layout layout, int64_t n, int32_t tag) {
  const bool two = !pureTag(tag);
  switch (layout) {
    case Layout::kReal:
      // Low orders report more in the wide build: for n = 4 with two work areas 32 + 640 + 17840 =
      // 18512 bytes, against 17712 by the general formula.
      if (kWideTables && n <= 8) return 16 * (n / 2) + 160 * n + 17840 - (two ? 0 : 8192);
      return 64 * n + 16 * (n / 2) + (two ? 17424 : 9232);
    case Layout::kComplex:
      if (kWideTables && n <= 8 && tag == TagIIR_64fc) return 672 * n + 20288;
      return two ? 304 * n + 34624 : 288 * n + 18240;
    case Layout::kRealBq:
      return round16(40 * n) + 272 * n + (two ? 17280 : 9088);
    case Layout::kComplexBq:
      return 1136 * n + (two ? 34432 : 18048);
    case Layout::kDf1:
      return round16(40 * n) + 304 * n + 16448 + kHeaderDf1;
  }
  return 0;
}

// Does no argument checks; init does them beforehand. The type behind dly depends on the layout:
// doubles, complex values, or 32-bit integers for kDf1, where tag is not used either.
StatusCode initState(Layout layout, int32_t tag, IirState** ppState, const double* taps, int32_t count,
                     const void* dly, Wyq8u* pBuf) {
  switch (layout) {
    case Layout::kReal:
      return initReal(ppState, tag, taps, count, static_cast<const double*>(dly), pBuf);
    case Layout::kComplex:
      return initComplex(ppState, tag, reinterpret_cast<const Cx*>(taps), count, static_cast<const Cx*>(dly), pBuf);
    case Layout::kRealBq:
      return initRealBq(ppState, tag, taps, count, static_cast<const double*>(dly), pBuf);
    case Layout::kComplexBq:
      return initComplexBq(ppState, tag, reinterpret_cast<const Cx*>(taps), count, static_cast<const Cx*>(dly),
                           pBuf);
    case Layout::kDf1:
      return initDf1(ppState, taps, count, static_cast<const Wyq32s*>(dly), pBuf);
  }
  // Reached for a value outside the enumeration, for which stateBytes gives 0 and so passes the
  // size check in init.
  return ErrSpecMismatch;
}

namespace {

// On any error *size is left as it was. The upper limit on count comes from the 31-bit size: at
// 1136 n + 18048 bytes, the largest complex cascade has 1890374 sections.
StatusCode sizeQuery(Layout layout, int32_t tag, int32_t count, int32_t* size) {
  if (!size) return ErrNullPointer;
  if (count < 1) return ErrFilterOrder;
  const int64_t bytes = stateBytes(layout, count, tag);
  if (bytes > INT32_MAX) return ErrFilterOrder;
  *size = static_cast<int32_t>(bytes);
  return StatusOk;
}

StatusCode init(Layout layout, int32_t tag, IirState** ppState, const void* taps, int32_t count, const void* dly,
                Wyq8u* buf) {
  // dly is not checked, because null asks for a zero history.
  if (!taps || !ppState || !buf) return ErrNullPointer;
  if (count < 1 || stateBytes(layout, count, tag) > INT32_MAX) return ErrFilterOrder;
  return initState(layout, tag, ppState, static_cast<const double*>(taps), count, dly, buf);
}

// One pair of delay-line entries serves both the plain filter and the cascade of a sample type,
// hence two accepted tags.
bool tagOf(const IirState* st, int32_t ar, int32_t bq) { return st->tag == ar || st->tag == bq; }

// Delay-line reader and writer of a kind; V is the line's element (double or complex).
template <class V>
StatusCode getDly(const IirState* st, V* out, int32_t ar, int32_t bq) {
  if (!st || !out) return ErrNullPointer;
  if (!tagOf(st, ar, bq)) return ErrSpecMismatch;
  // The tag check above is what makes V agree with the element type the state was initialised
  // with. A cascade copies two elements per section.
  memcpy(out, st->pDelay, static_cast<size_t>(st->dlyLen) * sizeof(V));
  return StatusOk;
}
template <class V>
StatusCode setDly(IirState* st, const V* in, int32_t ar, int32_t bq, bool reset64f, bool reset64fc) {
  if (!st) return ErrNullPointer;
  if (!tagOf(st, ar, bq)) return ErrSpecMismatch;
  putDelay(st->pDelay, in, st->dlyLen);
  // The flags are fixed per exported entry: the 64f setter clears words 14 and 15, the 64fc setter
  // words 12 and 13, and the other setters neither pair.
  if (reset64f) st->word14 = st->word15 = 0;
  if (reset64fc) st->word12 = st->word13 = 0;
  return StatusOk;
}

}  // namespace

}  // namespace iir
WYQ_NS_END

using namespace wyq::WYQ_CODE::iir;

// The size query, initialisation and delay-line pair of each kind.
#define WYQ_IIR_KIND(sizeName, initName, layout, tag, TapT, DlyT)                                                \
  extern "C" StatusCode WYQ_FN(sizeName)(int32_t count, int32_t * pBufferSize) {                               \
    return sizeQuery(layout, tag, count, pBufferSize);                                                         \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(sizeName);                                                                               \
  extern "C" StatusCode WYQ_FN(initName)(IirState * *ppState, const TapT* pTaps, int32_t count,                \
                                         const DlyT* pDlyLine, Wyq8u* pBuf) {                                  \
    return init(layout, tag, ppState, pTaps, count, pDlyLine, pBuf);                                           \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(initName);

// Both entries of a row share layout and tag, and must, since the size depends on both. The DF1
// row at the end is the one whose delay line is integer.
WYQ_IIR_KIND(wyqsIIRGetStateSize_64f, wyqsIIRInit_64f, Layout::kReal, TagIIR_64f, Wyq64f, Wyq64f)
WYQ_IIR_KIND(wyqsIIRGetStateSize_BiQuad_64f, wyqsIIRInit_BiQuad_64f, Layout::kRealBq, TagIIRBiQuad_64f, Wyq64f, Wyq64f)
WYQ_IIR_KIND(wyqsIIRGetStateSize_64fc, wyqsIIRInit_64fc, Layout::kComplex, TagIIR_64fc, Wyq64fc, Wyq64fc)
WYQ_IIR_KIND(wyqsIIRGetStateSize_BiQuad_64fc, wyqsIIRInit_BiQuad_64fc, Layout::kComplexBq, TagIIRBiQuad_64fc, Wyq64fc,
             Wyq64fc)
WYQ_IIR_KIND(wyqsIIRGetStateSize64f_32f, wyqsIIRInit64f_32f, Layout::kReal, TagIIR64f_32f, Wyq64f, Wyq64f)
WYQ_IIR_KIND(wyqsIIRGetStateSize64f_BiQuad_32f, wyqsIIRInit64f_BiQuad_32f, Layout::kRealBq, TagIIR64fBiQuad_32f,
             Wyq64f, Wyq64f)
WYQ_IIR_KIND(wyqsIIRGetStateSize64fc_32fc, wyqsIIRInit64fc_32fc, Layout::kComplex, TagIIR64fc_32fc, Wyq64fc, Wyq64fc)
WYQ_IIR_KIND(wyqsIIRGetStateSize64fc_BiQuad_32fc, wyqsIIRInit64fc_BiQuad_32fc, Layout::kComplexBq,
             TagIIR64fcBiQuad_32fc, Wyq64fc, Wyq64fc)
WYQ_IIR_KIND(wyqsIIRGetStateSize64f_32s, wyqsIIRInit64f_32s, Layout::kReal, TagIIR64f_32s, Wyq64f, Wyq64f)
WYQ_IIR_KIND(wyqsIIRGetStateSize64f_BiQuad_32s, wyqsIIRInit64f_BiQuad_32s, Layout::kRealBq, TagIIR64fBiQuad_32s,
             Wyq64f, Wyq64f)
WYQ_IIR_KIND(wyqsIIRGetStateSize64fc_32sc, wyqsIIRInit64fc_32sc, Layout::kComplex, TagIIR64fc_32sc, Wyq64fc, Wyq64fc)
WYQ_IIR_KIND(wyqsIIRGetStateSize64fc_BiQuad_32sc, wyqsIIRInit64fc_BiQuad_32sc, Layout::kComplexBq,
             TagIIR64fcBiQuad_32sc, Wyq64fc, Wyq64fc)
WYQ_IIR_KIND(wyqsIIRGetStateSize64f_16s, wyqsIIRInit64f_16s, Layout::kReal, TagIIR64f_16s, Wyq64f, Wyq64f)
WYQ_IIR_KIND(wyqsIIRGetStateSize64f_BiQuad_16s, wyqsIIRInit64f_BiQuad_16s, Layout::kRealBq, TagIIR64fBiQuad_16s,
             Wyq64f, Wyq64f)
WYQ_IIR_KIND(wyqsIIRGetStateSize64fc_16sc, wyqsIIRInit64fc_16sc, Layout::kComplex, TagIIR64fc_16sc, Wyq64fc, Wyq64fc)
WYQ_IIR_KIND(wyqsIIRGetStateSize64fc_BiQuad_16sc, wyqsIIRInit64fc_BiQuad_16sc, Layout::kComplexBq,
             TagIIR64fcBiQuad_16sc, Wyq64fc, Wyq64fc)
WYQ_IIR_KIND(wyqsIIRGetStateSize64f_BiQuad_DF1_32s, wyqsIIRInit64f_BiQuad_DF1_32s, Layout::kDf1,
             TagIIR64fBiQuadDF1_32s, Wyq64f, Wyq32s)

#define WYQ_IIR_DLY(getName, setName, V, ar, bq, r64f, r64fc)                                                     \
  extern "C" StatusCode WYQ_FN(getName)(const IirState* pState, V* pDlyLine) {                                 \
    return getDly(pState, pDlyLine, ar, bq);                                                                   \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(getName);                                                                                \
  extern "C" StatusCode WYQ_FN(setName)(IirState * pState, const V* pDlyLine) {                                \
    return setDly(pState, pDlyLine, ar, bq, r64f, r64fc);                                                      \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(setName);

WYQ_IIR_DLY(wyqsIIRGetDlyLine_64f, wyqsIIRSetDlyLine_64f, Wyq64f, TagIIR_64f, TagIIRBiQuad_64f, true, false)
WYQ_IIR_DLY(wyqsIIRGetDlyLine_64fc, wyqsIIRSetDlyLine_64fc, Wyq64fc, TagIIR_64fc, TagIIRBiQuad_64fc, false, true)
WYQ_IIR_DLY(wyqsIIRGetDlyLine64f_32f, wyqsIIRSetDlyLine64f_32f, Wyq64f, TagIIR64f_32f, TagIIR64fBiQuad_32f, false, false)
WYQ_IIR_DLY(wyqsIIRGetDlyLine64fc_32fc, wyqsIIRSetDlyLine64fc_32fc, Wyq64fc, TagIIR64fc_32fc, TagIIR64fcBiQuad_32fc,
            false, false)
WYQ_IIR_DLY(wyqsIIRGetDlyLine64f_32s, wyqsIIRSetDlyLine64f_32s, Wyq64f, TagIIR64f_32s, TagIIR64fBiQuad_32s, false, false)
WYQ_IIR_DLY(wyqsIIRGetDlyLine64fc_32sc, wyqsIIRSetDlyLine64fc_32sc, Wyq64fc, TagIIR64fc_32sc, TagIIR64fcBiQuad_32sc,
            false, false)
WYQ_IIR_DLY(wyqsIIRGetDlyLine64f_16s, wyqsIIRSetDlyLine64f_16s, Wyq64f, TagIIR64f_16s, TagIIR64fBiQuad_16s, false, false)
WYQ_IIR_DLY(wyqsIIRGetDlyLine64fc_16sc, wyqsIIRSetDlyLine64fc_16sc, Wyq64fc, TagIIR64fc_16sc, TagIIR64fcBiQuad_16sc,
            false, false)

// The direct-form-I history as integers: rounded to nearest even on the way out (whatever the caller's
// rounding mode), converted exactly on the way in.
extern "C" StatusCode WYQ_FN(wyqsIIRGetDlyLine64f_DF1_32s)(const IirState* pState, Wyq32s* pDlyLine) {
  if (!pState || !pDlyLine) return ErrNullPointer;
  if (pState->tag != TagIIR64fBiQuadDF1_32s) return ErrSpecMismatch;
  // Has to be a named object: a temporary would be destroyed at the end of this statement, before
  // the loop rounds anything.
  const wyq::WYQ_CODE::FpEnvGuard near = wyq::WYQ_CODE::FpEnvGuard::rounding(0);
  // dlyLen is two per section and this history has four values per section, hence the factor 2.
  for (int64_t i = 0; i < 2 * static_cast<int64_t>(pState->dlyLen); ++i)
    pDlyLine[i] = sectionRound(pState->pDelayDF1[i]);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsIIRGetDlyLine64f_DF1_32s);

// A null line clears the history, as in the other setters, whereas the getter rejects a null
// destination. The taps and tables stay as they are.
extern "C" StatusCode WYQ_FN(wyqsIIRSetDlyLine64f_DF1_32s)(IirState* pState, const Wyq32s* pDlyLine) {
  if (!pState) return ErrNullPointer;
  if (pState->tag != TagIIR64fBiQuadDF1_32s) return ErrSpecMismatch;
  for (int64_t i = 0; i < 2 * static_cast<int64_t>(pState->dlyLen); ++i)
    pState->pDelayDF1[i] = pDlyLine ? static_cast<double>(pDlyLine[i]) : 0.0;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsIIRSetDlyLine64f_DF1_32s);
