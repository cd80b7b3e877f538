// Row kernels of division: two vectors, a vector by a constant, a constant by a vector, with a rounding
// mode, for the signal entries and the image library's per-row division.
//
// Kernels check nothing: pointers are valid and len >= 1. dst may be the very array of a source (the
// in-place forms pass it so); other overlaps are not supported. Nothing outside the first len elements of
// an array is read or written. Divisors come first: dst[i] = src2[i] / src1[i].
//
// Integer results: the exact quotient n * 2^-sf / d rounded once (to nearest with ties to even, or by the
// kernel's rounding mode) and saturated to the destination type, for every element on every path, in
// every build. A zero divisor gives the destination maximum for a positive dividend, the minimum for a
// negative one and 0 for a zero dividend (16sc: (0, 0)). The kernels that report zero divisors return an
// int32 indicator, 0 when no divisor was zero and 1 otherwise. None depends on the caller's rounding mode.
//
// Floating results: the IEEE quotient of the element precision (32fc and 64fc: the complex quotient
// formed in a wider precision and rounded once to the element type), under the caller's rounding mode;
// the zero-divisor values are given per kernel below.
#ifndef WYQ_SIGNAL_DIV_H
#define WYQ_SIGNAL_DIV_H

#include <stdint.h>

#include <type_traits>

#include "frame/export.h"
#include "frame/fpenv.h"
#include "wyq/wyqtypes.h"

WYQ_NS_BEGIN

// --- two integer vectors, scale factor passed unchanged ---
// Scale-factor spans the entries hand over: 8u -15..8, 16s -30..15, 32s -62..32, 32s16s -29..31, 16sc any
// sf up to 32 (the kernels give the exact value for any sf; outside a span the entries answer from signs).
int32_t ownwyqsDiv_8u(const Wyq8u* src1, const Wyq8u* src2, Wyq8u* dst, int32_t len, int32_t scaleFactor);
int32_t ownwyqsDiv_16s(const Wyq16s* src1, const Wyq16s* src2, Wyq16s* dst, int32_t len, int32_t scaleFactor);
int32_t ownwyqsDiv_32s(const Wyq32s* src1, const Wyq32s* src2, Wyq32s* dst, int32_t len, int32_t scaleFactor);
int32_t ownwyqsDiv_32s16s(const Wyq16s* src1, const Wyq32s* src2, Wyq16s* dst, int32_t len, int32_t scaleFactor);
int32_t ownwyqsDiv_16sc(const Wyq16sc* src1, const Wyq16sc* src2, Wyq16sc* dst, int32_t len, int32_t scaleFactor);
// 16u, any sf from -31 to 16.
int32_t ownps_Div_16u_Sfs(const Wyq16u* src1, const Wyq16u* src2, Wyq16u* dst, int32_t len, int32_t scaleFactor);
int32_t ownps_Div_16u_ISfs(const Wyq16u* src, Wyq16u* srcDst, int32_t len, int32_t scaleFactor);

// --- rounding mode: 0 toward zero, 1 to nearest even, any other value half away from zero ---
// Spans: 8u -15..8, 16s -30..16, 16u -31..16. Toward zero and to nearest set that MXCSR rounding field for
// the call and, when it had to be changed, load the whole entry word back at the end (flags raised
// meanwhile are dropped); half away touches no register.
int32_t ownwyqsDiv_Round_8u(const Wyq8u* src1, const Wyq8u* src2, Wyq8u* dst, int32_t len, int32_t rndMode,
                            int32_t scaleFactor);
int32_t ownwyqsDiv_Round_16s(const Wyq16s* src1, const Wyq16s* src2, Wyq16s* dst, int32_t len, int32_t rndMode,
                             int32_t scaleFactor);
int32_t ownwyqsDiv_Round_16u(const Wyq16u* src1, const Wyq16u* src2, Wyq16u* dst, int32_t len, int32_t rndMode,
                             int32_t scaleFactor);

// --- integer vector by a non-zero constant (low 8 or 16 bits of val count; 16s read as signed) ---
// Spans: 8u -15..8, 16s -30..15, 16u -31..16.
void ownwyqsDivC_8u(const Wyq8u* src, int32_t val, Wyq8u* dst, int32_t len, int32_t scaleFactor);
void ownwyqsDivC_16s(const Wyq16s* src, int32_t val, Wyq16s* dst, int32_t len, int32_t scaleFactor);
void ownps_DivC_16u_Sfs(const Wyq16u* src, int32_t val, Wyq16u* dst, int32_t len, int32_t scaleFactor);
void ownps_DivC_16u_ISfs(int32_t val, Wyq16u* srcDst, int32_t len, int32_t scaleFactor);
// Complex constant (not (0, 0)); any sf.
void ownwyqsDivC_16sc(const Wyq16sc* src, Wyq16sc val, Wyq16sc* dst, int32_t len, int32_t scaleFactor);
// In place by *val (not 0); any sf.
void ownsDivC_64s_ISfs_R4(const Wyq64s* val, Wyq64s* srcDst, int32_t len, int32_t scaleFactor);

// --- constant by vector ---
// val / src[i] rounded to nearest even, val >= 1; a zero element gives 65535.
int32_t ownwyqsDivCRev_16u(const Wyq16u* src, Wyq16u val, Wyq16u* dst, int32_t len);
// IEEE val / src[i]; a zero element with a zero or NaN val gives the NaN 0x7FC00000.
int32_t ownwyqsDivCRev_32f(const Wyq32f* src, Wyq32f val, Wyq32f* dst, int32_t len);

// --- floating vectors ---
// 32f: a zero divisor (+-0) is counted; with a zero or NaN dividend it gives the bits 0x7FBFFFFF, else the
//      IEEE infinity. The invalid and divide-by-zero flags of MXCSR come back as they were on entry.
// 64f: a zero or NaN divisor is counted; a NaN divisor, or a zero one with a zero or NaN dividend, gives
//      the bits 0xFFF8000000000000, else the IEEE infinity.
// 32fc, 64fc: a divisor (+-0, +-0) is counted and gives both parts 0x7FBFFFFF (32fc) or
//      0xFFF8000000000000 (64fc); a divisor with a NaN part gives the same pattern uncounted. 32fc clears
//      the invalid flag again when it met a zero divisor and the flag was clear on entry.
int32_t ownwyqsDiv_32f(const Wyq32f* src1, const Wyq32f* src2, Wyq32f* dst, int32_t len);
int32_t ownwyqsDiv_64f(const Wyq64f* src1, const Wyq64f* src2, Wyq64f* dst, int32_t len);
int32_t ownwyqsDiv_32fc(const Wyq32fc* src1, const Wyq32fc* src2, Wyq32fc* dst, int32_t len);
int32_t ownwyqsDiv_64fc(const Wyq64fc* src1, const Wyq64fc* src2, Wyq64fc* dst, int32_t len);

// --- rows of a caller that divides many of them in one call ---
// The bodies of wyqsDiv_8u_Sfs, _16s_Sfs, _16u_Sfs and wyqsDiv_32f after their argument checks (len >= 1;
// every scale factor, spans and the answers outside them as the entries give them), returning the
// indicator, without the kernels' own handling of MXCSR: they run inside one DivRowsState of their type,
// which does it once around all the rows. Values, indicators and the MXCSR left behind are those of one
// entry call per row.
int32_t ownwyqsDivRow_8u(const Wyq8u* src1, const Wyq8u* src2, Wyq8u* dst, int32_t len, int32_t scaleFactor);
int32_t ownwyqsDivRow_16s(const Wyq16s* src1, const Wyq16s* src2, Wyq16s* dst, int32_t len, int32_t scaleFactor);
int32_t ownwyqsDivRow_16u(const Wyq16u* src1, const Wyq16u* src2, Wyq16u* dst, int32_t len, int32_t scaleFactor);
int32_t ownwyqsDivRow_32f(const Wyq32f* src1, const Wyq32f* src2, Wyq32f* dst, int32_t len);
// The same row with the destination's aligned registers stored past the caches; a streamFence() after the
// rows.
int32_t ownwyqsDivRowStream_32f(const Wyq32f* src1, const Wyq32f* src2, Wyq32f* dst, int32_t len);

// The state those rows need. Integer rows: MXCSR's rounding field at nearest, set for the scope when it
// differs and only the field put back (flags raised meanwhile stay), as each row's kernel does alone. 32f:
// the invalid and divide-by-zero flags as they were on entry to the scope, the other flags kept.
template <class T>
class DivRowsState {
 public:
  DivRowsState()
      : rounding_(kFloat ? FpEnvGuard::untouched() : FpEnvGuard::roundingMerged(0)),
        entry_(kFloat ? fpenv::readMxcsr() : 0) {}
  ~DivRowsState() {
    if constexpr (kFloat) {
      const uint32_t now = fpenv::readMxcsr();
      if ((now ^ entry_) & kKept) fpenv::loadMxcsr((now & ~kKept) | (entry_ & kKept));
    }
  }
  DivRowsState(const DivRowsState&) = delete;
  DivRowsState& operator=(const DivRowsState&) = delete;

 private:
  static constexpr bool kFloat = std::is_same_v<T, Wyq32f>;
  static constexpr uint32_t kKept = 0x0001 | 0x0004;  // invalid, divide-by-zero
  const FpEnvGuard rounding_;
  const uint32_t entry_;
};

WYQ_NS_END

#endif
