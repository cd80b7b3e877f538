// Size queries, initialisations and delay-line access of the single-precision-coefficient IIR states.
#include <string.h>

#include "signal/filter/iir/iir32.h"

// Lays out single-precision IIR states inside a buffer the caller owns, reports how large that
// buffer must be, and copies delay lines in and out. The size query and the initialiser of a kind
// both rest on stateBytes32, whose terms follow the offsets used by the init functions, so a
// change to one side has to be made on the other. Initialisation checks its arguments, aligns the
// buffer, writes the header, fills the delay line, places the tables and normalises the taps last.
// From then on the tag in the state decides which delay-line calls accept it and how many floats
// they move.
WYQ_NS_BEGIN
namespace iir {

namespace {

// This enters both the size formula and the table offsets for orders up to 8, so the two must test
// it under the same conditions.
constexpr bool kWideTables = simd::kIntBytes == 32;  // the AVX2 build
// Byte offsets from the aligned start of the state to its taps. Both are multiples of 32, so the
// taps keep the alignment of the state.
constexpr int64_t kHead32f = 448, kHead32fc = 832;

// Moves the pointer forward by 0 to 31 bytes: an address ending in 0x05 goes to 0x20, one ending
// in 0x20 stays. The state address can therefore differ from the buffer address, and the caller
// must release the buffer by its own pointer.
inline Wyq8u* alignUp32(Wyq8u* p) {
  return reinterpret_cast<Wyq8u*>((reinterpret_cast<uintptr_t>(p) + 31) & ~static_cast<uintptr_t>(31));
}
// Offsets here count bytes, whereas arithmetic on the returned pointer counts floats. The init
// functions mix both, so check the unit before changing an offset.
inline float* at(Wyq8u* base, int64_t bytes) { return reinterpret_cast<float*>(base + bytes); }
inline Wyq8u* bytes(float* p) { return reinterpret_cast<Wyq8u*>(p); }


// Whether the tag is that of the plain kind of its layout (no output block).
bool plainTag(int32_t tag) {
  return tag == TagIIR_32f || tag == TagIIRBiQuad_32f || tag == TagIIR_32fc || tag == TagIIRBiQuad_32fc ||
         tag == TagIIRBiQuadDF1_32f;
}

// The delay-line values of a state: floats (complex: two per value).
int64_t dlyFloats(const IirState32f* st) {
  // The complex kinds must be listed by tag because order counts complex values there. A complex
  // cascade of 3 sections has order 6 and so 12 floats. The trailing zero of the arbitrary-order
  // kinds is not counted.
  const bool c = st->tag == TagIIR_32fc || st->tag == TagIIRBiQuad_32fc || st->tag == TagIIR32fc_16sc ||
                 st->tag == TagIIR32fcBiQuad_16sc;
  return (c ? 2 : 1) * static_cast<int64_t>(st->order);
}

void clearReset(IirState32f* st, bool complex) {
  if (complex) st->passInput = st->passOutput = nullptr;  // words 12 and 13
  else st->reset0 = st->reset1 = 0;
}

// Clears every table pointer, so it has to run before an init function assigns its own; those a
// kind does not assign stay null. The order passed in is the number of delay values, not always
// the filter order: 2 per section for the cascades, 4 per section for direct form I, and numBq is
// 0 for the arbitrary-order kinds.
void header(IirState32f* st, int32_t tag, int32_t order, int32_t numBq, float* taps, float* dly) {
  st->tag = tag;
  st->taps = taps;
  st->dlyLine = dly;
  st->order = order;
  st->numBq = numBq;
  st->ffTable = st->laTable = st->oneTaps = st->work = st->outBlock = nullptr;
  st->iirIirReady = 0;
  st->steadyState = st->passInput = st->passOutput = nullptr;
  st->reset0 = st->reset1 = 0;
}

// A null caller pointer means a start from rest, with all n floats set to zero. Here n counts
// floats, so complex callers pass twice their number of values.
void putDly(float* d, const float* caller, int64_t n) {
  if (caller) memcpy(d, caller, static_cast<size_t>(n) * sizeof(float));
  else memset(d, 0, static_cast<size_t>(n) * sizeof(float));
}

// ---- taps steps --------------------------------------------------------------------------------------------

// Real order N: one division r = 1 / a0, then one product per tap; a0 = +-0 is refused (a NaN is not).
StatusCode tapsReal(float* out, const float* taps, int64_t n) {
  const float a0 = taps[n + 1];
  if (a0 == 0.0f) return ErrDivByZeroConst;
  const float r = 1.0f / a0;
  for (int64_t k = 0; k <= n; ++k) out[k] = taps[k] * r;
  for (int64_t k = 1; k <= n; ++k) out[n + k] = taps[n + 1 + k] * r;
  return StatusOk;
}

// Real cascades: per section b0 = 0 or a0 = 0 refused; a0 exactly 1 keeps the taps bit for bit. A failing
// section ends the step with the sections before it written.
StatusCode tapsRealBq(float* out, const float* taps, int64_t nb) {
  for (int64_t s = 0; s < nb; ++s) {
    // A section goes from six values, b0 b1 b2 a0 a1 a2, to five without a0, which is the stride
    // of 5 the cascade filters step by. For example 2, 0, 0, 4, 2, 1 has r = 0.25 and becomes 0.5,
    // 0, 0, 0.5, 0.25.
    const float* t = taps + 6 * s;
    float* q = out + 5 * s;
    if (t[0] == 0.0f) return ErrDivByZeroConst;
    if (t[3] == 1.0f) {
      q[0] = t[0], q[1] = t[1], q[2] = t[2], q[3] = t[4], q[4] = t[5];
      continue;
    }
    if (t[3] == 0.0f) return ErrDivByZeroConst;
    const float r = 1.0f / t[3];
    q[0] = t[0] * r, q[1] = t[1] * r, q[2] = t[2] * r, q[3] = t[4] * r, q[4] = t[5] * r;
  }
  return StatusOk;
}

inline bool isZero(Cf a) { return a.re == 0.0f && a.im == 0.0f; }

// Complex order N: rho = conj(a0) / |a0|^2 in double, each tap times rho in double, rounded to float.
StatusCode tapsComplex(Cf* out, const Cf* taps, int64_t n) {
  const Cf a0 = taps[n + 1];
  if (isZero(a0)) return ErrDivByZeroConst;
  const double ar = a0.re, ai = a0.im;
  // In double the squares of finite floats neither overflow nor vanish, so s is finite for any
  // finite a0 that passed the zero test. For a0 = 3 + 4i, s is 1/25 and rho is 0.12 - 0.16i; a tap
  // equal to a0 then gives 0.36 + 0.64 = 1 and 0.48 - 0.48 = 0, up to rounding.
  const double s = 1.0 / (ar * ar + ai * ai);
  const double rr = ar * s, ri = -ai * s;
  auto norm = [&](Cf t) {
    const double tr = t.re, ti = t.im;
    // Four products rounded on their own: the FMA builds' vectoriser would pair the difference and the sum
    // into one fused multiply-add-subtract.
    double a = tr * rr, b = ti * ri, c = ti * rr, d = tr * ri;
    simd::unfused(a, b, c, d);
    return Cf{static_cast<float>(a - b), static_cast<float>(c + d)};
  };
  for (int64_t k = 0; k <= n; ++k) out[k] = norm(taps[k]);
  for (int64_t k = 1; k <= n; ++k) out[n + k] = norm(taps[n + 1 + k]);
  return StatusOk;
}

// Complex cascades: every section is checked (a0, then b0) before any is normalised, and then with the
// sections before a failing one left written; e = |a0|^2 summed in double, rho = conj(a0) / e and the
// products in single precision.
StatusCode tapsComplexBq(Cf* out, const Cf* taps, int64_t nb) {
  for (int64_t s = 0; s < nb; ++s) {
    const Cf* t = taps + 6 * s;
    // The test and the normalising share one loop, so a zero in section 2 is met only after
    // sections 0 and 1 have been written to out.
    if (isZero(t[3]) || isZero(t[0])) return ErrDivByZeroConst;
    const float e = static_cast<float>(static_cast<double>(t[3].re) * t[3].re + static_cast<double>(t[3].im) * t[3].im);
    const Cf rho{t[3].re / e, -t[3].im / e};
    Cf* q = out + 5 * s;
    q[0] = t[0] * rho, q[1] = t[1] * rho, q[2] = t[2] * rho, q[3] = t[4] * rho, q[4] = t[5] * rho;
  }
  return StatusOk;
}

// ---- layouts -----------------------------------------------------------------------------------------------

StatusCode initReal(IirState32f* st, Wyq8u* s, int32_t tag, const float* taps, int32_t n, const float* dly) {
  const int64_t N = n;
  float* t = at(s, kHead32f);
  // 2N+1 floats are 8N+4 bytes, and adding 15 before the mask rounds them up to a multiple of 16.
  // For N = 2, 20 bytes become 32.
  float* d = at(bytes(t), (8 * N + 19) & ~15);
  header(st, tag, n, 0, t, d);
  putDly(d, dly, N);
  // The recurrence adds d[k+1] for k up to N-1, so it reads this extra value but does not store to
  // it. putDly covers only the first N floats, hence the separate write.
  d[N] = 0.0f;
  st->ffTable = at(bytes(d), (4 * N + 19) & ~15);
  st->laTable = st->ffTable + 4 * (N + 1);
  // The wide length must be matched by the extra term in stateBytes32. For N = 2 it is 768 bytes
  // against 80, and the difference of 688 is 112 * 2 + 464.
  const int64_t la = tag == TagIIR_32f && kWideTables && N <= 8 ? 128 * N + 512 : 16 * N + 48;
  st->work = at(bytes(st->laTable), la);
  // The plain kind has no output block of its own and shares work; the 16-bit kind gets the block
  // that follows it.
  st->outBlock = tag == TagIIR_32f ? st->work : st->work + kBlock;
  return tapsReal(t, taps, N);
}

StatusCode initRealBq(IirState32f* st, Wyq8u* s, int32_t tag, const float* taps, int32_t m, const float* dly) {
  const int64_t M = m;
  float* t = at(s, kHead32f);
  float* d = at(bytes(t), (20 * M + 15) & ~15);
  header(st, tag, 2 * m, m, t, d);
  putDly(d, dly, 2 * M);
  // The plain kind leaves 16 more bytes between its delay line and ffTable. With 3 sections the 24
  // bytes of delays round up to 32, and ffTable starts at 48 instead.
  const int64_t hist = tag == TagIIRBiQuad_32f ? 16 : 0;
  st->ffTable = at(bytes(d), ((8 * M + 15) & ~15) + hist);
  st->laTable = st->ffTable + 12 * M;
  st->oneTaps = st->laTable + 20 * M;
  st->work = st->oneTaps + 8 * M;
  st->outBlock = st->work + kBlock;
  return tapsRealBq(t, taps, M);
}

// Each section keeps four history floats, hence order 4m. This kind uses no tables, so those
// pointers stay null from the header, and work follows the history directly, 16 bytes per section
// keeping it a multiple of 16 away.
StatusCode initDf1(IirState32f* st, Wyq8u* s, const float* taps, int32_t m, const float* dly) {
  const int64_t M = m;
  float* t = at(s, kHead32f);
  float* d = at(bytes(t), (20 * M + 15) & ~15);
  header(st, TagIIRBiQuadDF1_32f, 4 * m, m, t, d);
  putDly(d, dly, 4 * M);
  st->work = d + 4 * M;
  return tapsRealBq(t, taps, M);
}

StatusCode initComplex(IirState32f* st, Wyq8u* s, int32_t tag, const float* taps, int32_t n, const float* dly) {
  const int64_t N = n;
  float* t = at(s, kHead32fc);
  float* d = at(bytes(t), (16 * N + 39) & ~31);
  header(st, tag, n, 0, t, d);
  putDly(d, dly, 2 * N);
  // One complex zero after the N delay values, two floats wide, playing the same part as the
  // single trailing zero of the real kind.
  d[2 * N] = d[2 * N + 1] = 0.0f;
  st->ffTable = at(bytes(d), (8 * N + 39) & ~31);
  st->laTable = st->ffTable + 8 * (N + 1);
  // Beyond order 8, in narrow builds, or for the 16-bit kind, the table takes the short form. The
  // long one is 448 * N + 1856 bytes larger, the very term added in stateBytes32.
  const int64_t la = tag == TagIIR_32fc && kWideTables && N <= 8 ? 512 * N + 2048 : 64 * (N + 3);
  st->oneTaps = at(bytes(st->laTable), la);
  st->work = st->oneTaps + 8 * (N + 2);
  st->outBlock = tag == TagIIR_32fc ? st->work : st->work + 2 * kBlock;
  return tapsComplex(reinterpret_cast<Cf*>(t), reinterpret_cast<const Cf*>(taps), N);
}

// A section takes 5 complex taps (40 bytes) and 2 complex delays (16 bytes), both areas rounded up
// to 32 bytes. There is no trailing zero, as a cascade section uses just its own two delays.
StatusCode initComplexBq(IirState32f* st, Wyq8u* s, int32_t tag, const float* taps, int32_t m, const float* dly) {
  const int64_t M = m;
  float* t = at(s, kHead32fc);
  float* d = at(bytes(t), (40 * M + 31) & ~31);
  header(st, tag, 2 * m, m, t, d);
  putDly(d, dly, 4 * M);
  st->ffTable = at(bytes(d), (16 * M + 31) & ~31);
  st->laTable = st->ffTable + 24 * M;
  st->oneTaps = st->laTable + 48 * M;
  st->work = st->oneTaps + 20 * M;
  st->outBlock = tag == TagIIRBiQuad_32fc ? nullptr : st->work + 2 * kBlock;
  return tapsComplexBq(reinterpret_cast<Cf*>(t), reinterpret_cast<const Cf*>(taps), M);
}

}  // namespace

// The leading rounded terms are the taps and the delay line, the rest covers the header, tables
// and work blocks. n is the order or the section count, depending on the kind. The sum is kept in
// 64 bits so that callers can compare it with INT32_MAX before narrowing it.
int64_t stateBytes32(Kind32 kind, int64_t n, int32_t tag) {
  const bool plain = plainTag(tag);
  switch (kind) {
    case Kind32::kReal:
      // For order 2 without wide tables this is 32 + 16 + 64 + 4712 = 4824 bytes for the plain
      // kind. The 16-bit kind takes 4096 more, and wide tables add 688 to the plain one.
      return ((8 * n + 19) & ~15) + ((4 * n + 19) & ~15) + 32 * n + (plain ? 4712 : 8808) +
             (plain && kWideTables && n <= 8 ? 112 * n + 464 : 0);
    case Kind32::kRealBq:
      return ((20 * n + 15) & ~15) + ((8 * n + 15) & ~15) + (plain ? 288 * n + 4672 : 160 * n + 8744);
    case Kind32::kDf1:
      return ((20 * n + 15) & ~15) + 144 * n + 512;
    case Kind32::kComplex:
      return ((16 * n + 39) & ~31) + ((8 * n + 39) & ~31) + 128 * n + (plain ? 9456 : 17648) +
             (plain && kWideTables && n <= 8 ? 448 * n + 1856 : 0);
    case Kind32::kComplexBq:
      return ((40 * n + 31) & ~31) + ((16 * n + 31) & ~31) + 1184 * n + (plain ? 9152 : 17344);
  }
  return 0;
}

// Does no checking of its own: count and the pointers must have been validated, as init does. The
// state pointer is stored before the taps are examined, so it is set even when the result is an
// error.
StatusCode initState32(Kind32 kind, int32_t tag, IirState32f** ppState, const float* taps, int32_t count,
                       const float* dly, Wyq8u* pBuf) {
  Wyq8u* s = alignUp32(pBuf);
  IirState32f* st = reinterpret_cast<IirState32f*>(s);
  *ppState = st;
  switch (kind) {
    case Kind32::kReal:
      return initReal(st, s, tag, taps, count, dly);
    case Kind32::kRealBq:
      return initRealBq(st, s, tag, taps, count, dly);
    case Kind32::kDf1:
      return initDf1(st, s, taps, count, dly);
    case Kind32::kComplex:
      return initComplex(st, s, tag, taps, count, dly);
    case Kind32::kComplexBq:
      return initComplexBq(st, s, tag, taps, count, dly);
  }
  return ErrSpecMismatch;
}

namespace {

StatusCode sizeQuery(Kind32 kind, int32_t tag, int32_t count, int32_t* size) {
  if (!size) return ErrNullPointer;
  if (count < 1) return ErrFilterOrder;
  const int64_t b = stateBytes32(kind, count, tag);
  // The size is returned through an int32_t, so a count whose state would not fit is reported as a
  // bad order rather than truncated.
  if (b > INT32_MAX) return ErrFilterOrder;
  *size = static_cast<int32_t>(b);
  return StatusOk;
}

template <class St>
StatusCode init(Kind32 kind, int32_t tag, St** ppState, const void* taps, int32_t count, const void* dly, Wyq8u* buf) {
  if (!taps || !ppState || !buf) return ErrNullPointer;
  // Applies the same limits as the size query, before anything is written. The bound on the size
  // also keeps products such as 4 * m in the init functions within int32_t.
  if (count < 1 || stateBytes32(kind, count, tag) > INT32_MAX) return ErrFilterOrder;
  IirState32f* st = nullptr;
  // When the taps are refused, the caller still receives the state pointer along with the error
  // code. A null dly is allowed and gives a zeroed delay line.
  const StatusCode r =
      initState32(kind, tag, &st, static_cast<const float*>(taps), count, static_cast<const float*>(dly), buf);
  *ppState = static_cast<St*>(st);
  return r;
}

bool tagIn(const IirState32f* st, int32_t a, int32_t b, int32_t c) { return st->tag == a || st->tag == b || st->tag == c; }

// The delay-line pair of a group of kinds (c repeats a where the group has two). The 16-bit kinds' Set neither
// touches the trailing zero nor clears the reset words; the plain kinds' Set clears them.
StatusCode getDly(const IirState32f* st, void* out, int32_t a, int32_t b, int32_t c) {
  if (!st || !out) return ErrNullPointer;
  if (!tagIn(st, a, b, c)) return ErrSpecMismatch;
  // Copies the values as stored, without scaling or reordering, so what is read here can be given
  // back to the Set call of the same kind. out needs room for dlyFloats(st) floats.
  memcpy(out, st->dlyLine, static_cast<size_t>(dlyFloats(st)) * sizeof(float));
  return StatusOk;
}
StatusCode setDly(IirState32f* st, const void* in, int32_t a, int32_t b, int32_t c, bool reset, bool complex) {
  if (!st) return ErrNullPointer;
  if (!tagIn(st, a, b, c)) return ErrSpecMismatch;
  // A null input is not an error here: it zeroes the delay line, which restarts the filter without
  // a new initialisation. The taps and tables are left as they are.
  putDly(st->dlyLine, static_cast<const float*>(in), dlyFloats(st));
  if (reset) clearReset(st, complex);
  return StatusOk;
}

}  // namespace

}  // namespace iir
WYQ_NS_END

using namespace wyq::WYQ_CODE::iir;

// Defines the size query and the initialiser of one kind together, so that both receive the same
// kind and tag. Differing tags could make the reported size disagree with the layout, since the
// tag selects table lengths and blocks.
#define WYQ_IIR32_KIND(sizeName, initName, kind, tag, St, V)                                                    \
  extern "C" StatusCode WYQ_FN(sizeName)(int32_t count, int32_t * pBufferSize) {                               \
    return sizeQuery(kind, tag, count, pBufferSize);                                                           \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(sizeName);                                                                               \
  extern "C" StatusCode WYQ_FN(initName)(St * *ppState, const V* pTaps, int32_t count, const V* pDlyLine,      \
                                         Wyq8u* pBuf) {                                                        \
    return init(kind, tag, ppState, pTaps, count, pDlyLine, pBuf);                                             \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(initName);

WYQ_IIR32_KIND(wyqsIIRGetStateSize_32f, wyqsIIRInit_32f, Kind32::kReal, TagIIR_32f, IirState32f, Wyq32f)
WYQ_IIR32_KIND(wyqsIIRGetStateSize_BiQuad_32f, wyqsIIRInit_BiQuad_32f, Kind32::kRealBq, TagIIRBiQuad_32f, IirState32f,
               Wyq32f)
WYQ_IIR32_KIND(wyqsIIRGetStateSize_BiQuad_DF1_32f, wyqsIIRInit_BiQuad_DF1_32f, Kind32::kDf1, TagIIRBiQuadDF1_32f,
               IirState32f, Wyq32f)
WYQ_IIR32_KIND(wyqsIIRGetStateSize_32fc, wyqsIIRInit_32fc, Kind32::kComplex, TagIIR_32fc, IirState32fc, Wyq32fc)
WYQ_IIR32_KIND(wyqsIIRGetStateSize_BiQuad_32fc, wyqsIIRInit_BiQuad_32fc, Kind32::kComplexBq, TagIIRBiQuad_32fc,
               IirState32fc, Wyq32fc)
WYQ_IIR32_KIND(wyqsIIRGetStateSize32f_16s, wyqsIIRInit32f_16s, Kind32::kReal, TagIIR32f_16s, IirState32f, Wyq32f)
WYQ_IIR32_KIND(wyqsIIRGetStateSize32f_BiQuad_16s, wyqsIIRInit32f_BiQuad_16s, Kind32::kRealBq, TagIIR32fBiQuad_16s,
               IirState32f, Wyq32f)
WYQ_IIR32_KIND(wyqsIIRGetStateSize32fc_16sc, wyqsIIRInit32fc_16sc, Kind32::kComplex, TagIIR32fc_16sc, IirState32fc,
               Wyq32fc)
WYQ_IIR32_KIND(wyqsIIRGetStateSize32fc_BiQuad_16sc, wyqsIIRInit32fc_BiQuad_16sc, Kind32::kComplexBq,
               TagIIR32fcBiQuad_16sc, IirState32fc, Wyq32fc)

#define WYQ_IIR32_DLY(getName, setName, St, V, a, b, c, reset, complex)                                          \
  extern "C" StatusCode WYQ_FN(getName)(const St* pState, V* pDlyLine) { return getDly(pState, pDlyLine, a, b, c); } \
  WYQ_CHECK_SIGNATURE(getName);                                                                                \
  extern "C" StatusCode WYQ_FN(setName)(St * pState, const V* pDlyLine) {                                      \
    return setDly(pState, pDlyLine, a, b, c, reset, complex);                                                  \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(setName);

WYQ_IIR32_DLY(wyqsIIRGetDlyLine_32f, wyqsIIRSetDlyLine_32f, IirState32f, Wyq32f, TagIIR_32f, TagIIRBiQuad_32f,
              TagIIRBiQuadDF1_32f, true, false)
WYQ_IIR32_DLY(wyqsIIRGetDlyLine_32fc, wyqsIIRSetDlyLine_32fc, IirState32fc, Wyq32fc, TagIIR_32fc, TagIIRBiQuad_32fc, TagIIR_32fc,
              true, true)
WYQ_IIR32_DLY(wyqsIIRGetDlyLine32f_16s, wyqsIIRSetDlyLine32f_16s, IirState32f, Wyq32f, TagIIR32f_16s,
              TagIIR32fBiQuad_16s, TagIIR32f_16s, false, false)
WYQ_IIR32_DLY(wyqsIIRGetDlyLine32fc_16sc, wyqsIIRSetDlyLine32fc_16sc, IirState32fc, Wyq32fc, TagIIR32fc_16sc,
              TagIIR32fcBiQuad_16sc, TagIIR32fc_16sc, false, true)
