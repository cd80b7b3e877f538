// Real and imaginary parts: extraction of one part of a complex vector and interleaving of two part
// vectors (either of which may be absent) into a complex vector.
//
// Parts move as unsigned lanes of their width (16, 32 or 64 bits), so floating values keep their bits.
// The 64-bit kernels bypass the cache above fixed element counts: 4 MiB of data read and written, i.e.
// 0x2AAAA elements for extraction (24 bytes each) and 0x20000 for interleaving (32 bytes each).
#include "signal/movement/rows.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

using namespace rows;

constexpr size_t kExtract64Stream = 0x2AAAA + 8;
constexpr size_t kJoin64Stream = 0x20000 + 4;

// dst[i] = part P of src[i]; src holds {re, im} pairs of U lanes.
template <class U, int P>
struct PartRow {
  const uint8_t* s;
  uint8_t* d;
  void one(size_t i) { st<U>(d + i * sizeof(U), ld<U>(s + (2 * i + P) * sizeof(U))); }
  static constexpr size_t B = W / sizeof(U);
  template <bool Stream>
  void block(size_t i) {
    const uint8_t* p = s + 2 * i * sizeof(U);
    const Reg<U> a = simd::load<Reg<U>>(p), b = simd::load<Reg<U>>(p + W);
    put<Stream>(d + i * sizeof(U), P ? simd::oddLanes(a, b) : simd::evenLanes(a, b));
  }
};

// dst[i] = {re[i], im[i]}; an absent part (HasRe or HasIm false) is written as all-zero bits.
template <class U, bool HasRe, bool HasIm>
struct JoinRow {
  const uint8_t* re;
  const uint8_t* im;
  uint8_t* d;
  void one(size_t i) {
    st<U>(d + 2 * i * sizeof(U), HasRe ? ld<U>(re + i * sizeof(U)) : U(0));
    st<U>(d + (2 * i + 1) * sizeof(U), HasIm ? ld<U>(im + i * sizeof(U)) : U(0));
  }
  static constexpr size_t B = W / sizeof(U);
  template <bool Stream>
  void block(size_t i) {
    const Reg<U> r = HasRe ? simd::load<Reg<U>>(re + i * sizeof(U)) : Reg<U>{};
    const Reg<U> m = HasIm ? simd::load<Reg<U>>(im + i * sizeof(U)) : Reg<U>{};
    put<Stream>(d + 2 * i * sizeof(U), simd::zipLo(r, m));
    put<Stream>(d + 2 * i * sizeof(U) + W, simd::zipHi(r, m));
  }
};

template <class U, int P>
inline void partRow(const void* src, void* dst, int32_t len, size_t streamAbove = kNoStream) {
  PartRow<U, P> k{static_cast<const uint8_t*>(src), static_cast<uint8_t*>(dst)};
  runRow(k, dst, sizeof(U), static_cast<size_t>(len), streamAbove);
}

template <class U, bool HasRe, bool HasIm>
inline void joinRow(const void* re, const void* im, void* dst, int32_t len, size_t streamAbove = kNoStream) {
  JoinRow<U, HasRe, HasIm> k{static_cast<const uint8_t*>(re), static_cast<const uint8_t*>(im),
                             static_cast<uint8_t*>(dst)};
  runRow(k, dst, 2 * sizeof(U), static_cast<size_t>(len), streamAbove);
}

}  // namespace

// Kernels: valid pointers, len >= 1.
void ownsReal_16sc_R2(const Wyq16sc* src, Wyq16s* dst, int32_t len) { partRow<uint16_t, 0>(src, dst, len); }
void ownsImag_16sc_R2(const Wyq16sc* src, Wyq16s* dst, int32_t len) { partRow<uint16_t, 1>(src, dst, len); }
void ownsReal_32fc_R2(const Wyq32fc* src, Wyq32f* dst, int32_t len) { partRow<uint32_t, 0>(src, dst, len); }
void ownsImag_32fc_R2(const Wyq32fc* src, Wyq32f* dst, int32_t len) { partRow<uint32_t, 1>(src, dst, len); }
// dst[i] = the 8-byte value at src + 16i. The imaginary parts have a kernel of their own rather than this
// one at src + 8: its last block would load the 8 bytes after the row.
void ownsReal_64fc_R2(const void* src, Wyq64f* dst, int32_t len) {
  partRow<uint64_t, 0>(src, dst, len, kExtract64Stream);
}
void ownsImag_64fc(const Wyq64fc* src, Wyq64f* dst, int32_t len) {
  partRow<uint64_t, 1>(src, dst, len, kExtract64Stream);
}
void ownsRealToCplx_16s_R2(const Wyq16s* re, const Wyq16s* im, Wyq16sc* dst, int32_t len) {
  joinRow<uint16_t, true, true>(re, im, dst, len);
}
void ownsRealToCplxRe_16s_R2(const Wyq16s* re, Wyq16sc* dst, int32_t len) {
  joinRow<uint16_t, true, false>(re, nullptr, dst, len);
}
void ownsRealToCplxIm_16s_R2(const Wyq16s* im, Wyq16sc* dst, int32_t len) {
  joinRow<uint16_t, false, true>(nullptr, im, dst, len);
}
void ownsRealToCplx_32f_R2(const Wyq32f* re, const Wyq32f* im, Wyq32fc* dst, int32_t len) {
  joinRow<uint32_t, true, true>(re, im, dst, len);
}
void ownsRealToCplxRe_32f_R2(const Wyq32f* re, Wyq32fc* dst, int32_t len) {
  joinRow<uint32_t, true, false>(re, nullptr, dst, len);
}
void ownsRealToCplxIm_32f_R2(const Wyq32f* im, Wyq32fc* dst, int32_t len) {
  joinRow<uint32_t, false, true>(nullptr, im, dst, len);
}
void ownsRealToCplx_64f_R2(const Wyq64f* re, const Wyq64f* im, Wyq64fc* dst, int32_t len) {
  joinRow<uint64_t, true, true>(re, im, dst, len, kJoin64Stream);
}

namespace {

template <class C, class R, class Kernel>
inline StatusCode partEntry(const C* src, R* dst, int32_t len, Kernel kernel) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1 || !addressable(len, sizeof(C))) return ErrSize;
  kernel(src, dst, len);
  return StatusOk;
}

template <class C, class R, class KRe, class KIm>
inline StatusCode bothPartsEntry(const C* src, R* dstRe, R* dstIm, int32_t len, KRe re, KIm im) {
  if (!src || !dstRe || !dstIm) return ErrNullPointer;
  if (len < 1 || !addressable(len, sizeof(C))) return ErrSize;
  re(src, dstRe, len);
  im(src, dstIm, len);
  return StatusOk;
}

// The length is tested before the two sources: both null with len 0 is ErrSize.
template <class U, class R, class C>
inline StatusCode joinEntry(const R* re, const R* im, C* dst, int32_t len, size_t streamAbove) {
  if (!dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (!re && !im) return ErrNullPointer;
  if (!addressable(len, sizeof(C))) return ErrSize;
  if (re && im) {
    joinRow<U, true, true>(re, im, dst, len, streamAbove);
  } else if (re) {
    joinRow<U, true, false>(re, nullptr, dst, len);
  } else {
    joinRow<U, false, true>(nullptr, im, dst, len);
  }
  return StatusOk;
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsReal_16sc)(const Wyq16sc* src, Wyq16s* dstRe, int32_t len) {
  return partEntry(src, dstRe, len, ownsReal_16sc_R2);
}
WYQ_CHECK_SIGNATURE(wyqsReal_16sc);
extern "C" StatusCode WYQ_FN(wyqsReal_32fc)(const Wyq32fc* src, Wyq32f* dstRe, int32_t len) {
  return partEntry(src, dstRe, len, ownsReal_32fc_R2);
}
WYQ_CHECK_SIGNATURE(wyqsReal_32fc);
extern "C" StatusCode WYQ_FN(wyqsReal_64fc)(const Wyq64fc* src, Wyq64f* dstRe, int32_t len) {
  return partEntry(src, dstRe, len, ownsReal_64fc_R2);
}
WYQ_CHECK_SIGNATURE(wyqsReal_64fc);
extern "C" StatusCode WYQ_FN(wyqsImag_16sc)(const Wyq16sc* src, Wyq16s* dstIm, int32_t len) {
  return partEntry(src, dstIm, len, ownsImag_16sc_R2);
}
WYQ_CHECK_SIGNATURE(wyqsImag_16sc);
extern "C" StatusCode WYQ_FN(wyqsImag_32fc)(const Wyq32fc* src, Wyq32f* dstIm, int32_t len) {
  return partEntry(src, dstIm, len, ownsImag_32fc_R2);
}
WYQ_CHECK_SIGNATURE(wyqsImag_32fc);
extern "C" StatusCode WYQ_FN(wyqsImag_64fc)(const Wyq64fc* src, Wyq64f* dstIm, int32_t len) {
  return partEntry(src, dstIm, len, ownsImag_64fc);
}
WYQ_CHECK_SIGNATURE(wyqsImag_64fc);
extern "C" StatusCode WYQ_FN(wyqsCplxToReal_16sc)(const Wyq16sc* src, Wyq16s* dstRe, Wyq16s* dstIm, int32_t len) {
  return bothPartsEntry(src, dstRe, dstIm, len, ownsReal_16sc_R2, ownsImag_16sc_R2);
}
WYQ_CHECK_SIGNATURE(wyqsCplxToReal_16sc);
extern "C" StatusCode WYQ_FN(wyqsCplxToReal_32fc)(const Wyq32fc* src, Wyq32f* dstRe, Wyq32f* dstIm, int32_t len) {
  return bothPartsEntry(src, dstRe, dstIm, len, ownsReal_32fc_R2, ownsImag_32fc_R2);
}
WYQ_CHECK_SIGNATURE(wyqsCplxToReal_32fc);
extern "C" StatusCode WYQ_FN(wyqsCplxToReal_64fc)(const Wyq64fc* src, Wyq64f* dstRe, Wyq64f* dstIm, int32_t len) {
  return bothPartsEntry(src, dstRe, dstIm, len, ownsReal_64fc_R2, ownsImag_64fc);
}
WYQ_CHECK_SIGNATURE(wyqsCplxToReal_64fc);
extern "C" StatusCode WYQ_FN(wyqsRealToCplx_16s)(const Wyq16s* srcRe, const Wyq16s* srcIm, Wyq16sc* dst,
                                                 int32_t len) {
  return joinEntry<uint16_t>(srcRe, srcIm, dst, len, kNoStream);
}
WYQ_CHECK_SIGNATURE(wyqsRealToCplx_16s);
extern "C" StatusCode WYQ_FN(wyqsRealToCplx_32f)(const Wyq32f* srcRe, const Wyq32f* srcIm, Wyq32fc* dst,
                                                 int32_t len) {
  return joinEntry<uint32_t>(srcRe, srcIm, dst, len, kNoStream);
}
WYQ_CHECK_SIGNATURE(wyqsRealToCplx_32f);
extern "C" StatusCode WYQ_FN(wyqsRealToCplx_64f)(const Wyq64f* srcRe, const Wyq64f* srcIm, Wyq64fc* dst,
                                                 int32_t len) {
  return joinEntry<uint64_t>(srcRe, srcIm, dst, len, kJoin64Stream);
}
WYQ_CHECK_SIGNATURE(wyqsRealToCplx_64f);
