// Gamma correction of 8u and 16u images: every processed value replaced by its entry of the forward or the
// inverse table of its type (tools/gen_gamma_tables.py). The 16-bit inverse table switches segments at
// 0.0812 and is not monotonic at 5321/5322, as the curve's definition makes it.
#include "color/gamma/gamma.h"
#include "color/gamma/gamma_tables.h"
#include "image/lut/map_runs.h"

using namespace wyq::WYQ_CODE;
using namespace wyq::WYQ_CODE::color::gamma;

namespace {

template <class T>
const T* tableOf(bool forward) {
  if constexpr (sizeof(T) == 1) return forward ? kGammaFwd8u : kGammaInv8u;
  else return forward ? kGammaFwd16u : kGammaInv16u;
}

// A row of consecutive bytes through a 256-entry table, eight at a time: one 8-byte load of the indices,
// each entry stored as its own byte. The walk's cost is its operations a byte (the table loads cannot be
// avoided), and the word load replaces seven of every eight index loads and the loop's count and branch.
// In place is safe: a word is read before any of its bytes is written.
inline void mapBytes(const uint8_t* table, const uint8_t* s, uint8_t* d, intptr_t n) {
  intptr_t j = 0;
  for (; j + 8 <= n; j += 8) {
    const uint64_t v = wyq::WYQ_CODE::simd::ld<uint64_t>(s + j);
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) d[j + k] = table[(v >> (8 * k)) & 0xFF];
  }
  for (; j < n; ++j) d[j] = table[s[j]];
}

// Consecutive 8-bit values in a 64-bit build (a 32-bit build keeps the value-by-value walk: its 8-byte
// word would be two registers and shifts across them).
template <Lay L, class T>
constexpr bool kWordWalk = sizeof(T) == 1 && L != Lay::AC4 && sizeof(void*) == 8;

// Runs of consecutive values a register at a time through the lookup tables' forms (sixteen in-register
// tables for bytes with 32-byte registers, each value's entry inserted into a 16-byte register otherwise),
// where a run's source and destination are one or apart and, for 16u, rows lie at even addresses; the
// walks above take the others, AC4 rows and the builds without byte inserts. At 640 x 480 and 1080p the
// 8u C3 rows ran 1.64 times the word walk's speed with 32-byte registers and as fast as it with 16-byte
// ones, the 16u rows 1.36-1.37 times the one-value walk's.
template <Lay L, class T>
constexpr bool kRegisterRuns = L != Lay::AC4 && (sizeof(T) == 2 || simd::kHasLaneInserts);

template <Lay L, class T>
StatusCode mapTable(const T* const* src, int32_t ss, T* const* dst, int32_t ds, Size2D roi, bool forward) {
  if (const StatusCode st = checkRest(roi, ss, ds)) return st;
  const T* table = tableOf<T>(forward);
  const intptr_t n = valuesPerRow<L>(roi.width);
  const auto walk = [table, n](const T* s, T* d) {
    if constexpr (kWordWalk<L, T>) {
      mapBytes(table, s, d, n);
    } else {
      for (intptr_t j = 0; j < n; ++j) {
        const intptr_t i = valueAt<L>(j);
        stAt(d, i, table[ldAt(s, i)]);
      }
    }
  };
  if constexpr (kRegisterRuns<L, T>) {
    constexpr int kPlanes = L == Lay::P3 ? 3 : 1;
    uintptr_t bits = static_cast<uintptr_t>(ss) | static_cast<uintptr_t>(ds);
    for (int p = 0; p < kPlanes; ++p) bits |= reinterpret_cast<uintptr_t>(src[p]) | reinterpret_cast<uintptr_t>(dst[p]);
    if (bits % sizeof(T) == 0) {
      for (int p = 0; p < kPlanes; ++p)
        image::lut::mapRowsInRegisters<T, 1>(src[p], ss, dst[p], ds, size_t(n), roi.height, table, walk);
      return StatusOk;
    }
  }
  eachRow<L>(src, ss, dst, ds, roi, [&walk](const T* s, T* d, intptr_t) { walk(s, d); });
  return StatusOk;
}

template <Lay L, class T>
StatusCode packed(const T* s, int32_t ss, T* d, int32_t ds, Size2D roi, bool forward) {
  if (const StatusCode st = checkPointers(s, d)) return st;
  T* dd = d;
  return mapTable<L, T>(&s, ss, &dd, ds, roi, forward);
}
template <class T>
StatusCode planar(const T* const* s, int32_t ss, T* const* d, int32_t ds, Size2D roi, bool forward) {
  if (const StatusCode st = checkPlanes(s, d)) return st;
  return mapTable<Lay::P3, T>(s, ss, d, ds, roi, forward);
}
template <class T>
StatusCode planarInPlace(T* const* sd, int32_t step, Size2D roi, bool forward) {
  if (!sd) return ErrNullPointer;
  const T* const* s = const_cast<const T* const*>(sd);
  if (const StatusCode st = checkPlanes(s, s)) return st;
  return mapTable<Lay::P3, T>(s, step, sd, step, roi, forward);
}

}  // namespace

#define WYQ_GAMMA_INT(DIR, FWD, TY, T)                                                                          \
  extern "C" StatusCode WYQ_FN(wyqiGamma##DIR##_##TY##_C3R)(const T* s, int32_t ss, T* d, int32_t ds, Size2D r) { \
    return packed<Lay::C3>(s, ss, d, ds, r, FWD);                                                            \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqiGamma##DIR##_##TY##_C3R);                                                          \
  extern "C" StatusCode WYQ_FN(wyqiGamma##DIR##_##TY##_C3IR)(T * sd, int32_t st, Size2D r) {                 \
    return packed<Lay::C3, T>(sd, st, sd, st, r, FWD);                                                       \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqiGamma##DIR##_##TY##_C3IR);                                                         \
  extern "C" StatusCode WYQ_FN(wyqiGamma##DIR##_##TY##_AC4R)(const T* s, int32_t ss, T* d, int32_t ds, Size2D r) { \
    return packed<Lay::AC4>(s, ss, d, ds, r, FWD);                                                           \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqiGamma##DIR##_##TY##_AC4R);                                                         \
  extern "C" StatusCode WYQ_FN(wyqiGamma##DIR##_##TY##_AC4IR)(T * sd, int32_t st, Size2D r) {                \
    return packed<Lay::AC4, T>(sd, st, sd, st, r, FWD);                                                      \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqiGamma##DIR##_##TY##_AC4IR);                                                        \
  extern "C" StatusCode WYQ_FN(wyqiGamma##DIR##_##TY##_P3R)(const T* const s[3], int32_t ss, T* const d[3],  \
                                                            int32_t ds, Size2D r) {                          \
    return planar(s, ss, d, ds, r, FWD);                                                                     \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqiGamma##DIR##_##TY##_P3R);                                                          \
  extern "C" StatusCode WYQ_FN(wyqiGamma##DIR##_##TY##_IP3R)(T* const sd[3], int32_t st, Size2D r) {         \
    return planarInPlace(sd, st, r, FWD);                                                                    \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqiGamma##DIR##_##TY##_IP3R);

WYQ_GAMMA_INT(Fwd, true, 8u, Wyq8u)
WYQ_GAMMA_INT(Inv, false, 8u, Wyq8u)
WYQ_GAMMA_INT(Fwd, true, 16u, Wyq16u)
WYQ_GAMMA_INT(Inv, false, 16u, Wyq16u)
