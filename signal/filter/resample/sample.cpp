// Up-sampling by zero insertion and down-sampling by decimation, for every element size; samples are
// moved bit for bit. Up: dst[k factor + phase] = src[k], zeros elsewhere, phase unchanged (each call
// writes whole groups). Down: dst[k] = src[phase + k factor] while inside src; the phase then names the
// next block's first kept sample, phase + n factor - srcLen, in [0, factor).
#include <stdint.h>
#include <string.h>

#include <utility>

#include "frame/export.h"
#include "simd/simd.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN
namespace resample {
namespace {

// Samples move as unsigned words of their size (two 64-bit words for 16-byte elements), which may alias
// the caller's typed samples: no floating-point load may quiet a signalling NaN, and plain word copies in
// countable loops vectorise. The word type is only ever named inside the loops (a template argument would
// drop its attribute).
template <size_t E>
struct WordOf;
template <>
struct WordOf<2> { typedef uint16_t __attribute__((may_alias)) type; };
template <>
struct WordOf<4> { typedef uint32_t __attribute__((may_alias)) type; };
template <>
struct WordOf<8> { typedef uint64_t __attribute__((may_alias)) type; };
template <>
struct WordOf<16> { typedef uint64_t __attribute__((may_alias)) type; };
template <class T>
constexpr int kWords = sizeof(T) == 16 ? 2 : 1;
template <class T>
const typename WordOf<sizeof(T)>::type* words(const T* p) {
  return reinterpret_cast<const typename WordOf<sizeof(T)>::type*>(p);
}
template <class T>
typename WordOf<sizeof(T)>::type* words(T* p) {
  return reinterpret_cast<typename WordOf<sizeof(T)>::type*>(p);
}

// Up by F (a constant for the common small factors, 0 for a run-time f) from n samples. A constant factor
// writes each group of outputs once, the sample at phase p and zeros around it; a run-time one clears the
// whole output, then places the samples (an inner loop over a run-time group measured 0.3 of that).
template <int F, class T>
void upBy(const T* src, T* dst, int64_t n, int f, int p) {
  constexpr int C = kWords<T>;
  const auto* s = words(src);
  auto* d = words(dst);
  if constexpr (F == 0) {
    memset(dst, 0, static_cast<size_t>(n * f) * sizeof(T));
    for (int64_t k = 0; k < n; ++k)
      for (int c = 0; c < C; ++c) d[(k * f + p) * C + c] = s[k * C + c];
  } else {
    for (int64_t k = 0; k < n; ++k)
      for (int64_t j = 0; j < F; ++j)
        for (int c = 0; c < C; ++c) d[(k * F + j) * C + c] = j == p ? s[k * C + c] : 0;
  }
}
template <int F, class T, int... P>
void upByPhase(const T* src, T* dst, int64_t n, int p, std::integer_sequence<int, P...>) {
  // One loop per phase, so that the inner group is a fixed pattern of copies and zeros.
  ((p == P ? upBy<F>(src, dst, n, F, P) : void()), ...);
}

// Up by 3 in registers for 2-, 4- and 8-byte samples: an input register of R bytes (L = R / E samples)
// fills three output registers, each one byte shuffle of a source whose top-bit indices give the zeros.
// Output sample o takes input (o - p) / 3; for the outputs of one 16-byte half of output register r that
// input lies in input half (0, 0), (0, 1), (1, 1) for r = 0, 1, 2 at every phase, so a 32-byte register
// needs no lane crossing, only its sources (the low half twice, the register, the high half twice). The
// tables are made and checked at compile time.
template <int R, int E>
struct Up3Table {
  uint8_t idx[3][3][R];  // [phase][output register][byte]
  bool ok;
};
template <int R, int E>
constexpr Up3Table<R, E> makeUp3Table() {
  constexpr int kHalf[3][2] = {{0, 0}, {0, 1}, {1, 1}};
  Up3Table<R, E> t{};
  t.ok = true;
  for (int p = 0; p < 3; ++p)
    for (int r = 0; r < 3; ++r)
      for (int b = 0; b < R; ++b) {
        const int o = (r * R + b) / E;
        uint8_t v = 0x80;
        if (o >= p && (o - p) % 3 == 0) {
          const int i = (o - p) / 3 * E + b % E - (R == 32 ? 16 * kHalf[r][b / 16] : 0);
          if (i < 0 || i >= 16) t.ok = false;
          v = static_cast<uint8_t>(i);
        }
        t.idx[p][r][b] = v;
      }
  return t;
}
// Writes the 3n outputs of n >= L samples; the last, partial register is the last whole one again (it
// rewrites the same outputs).
template <class T>
void upBy3Registers(const T* src, T* dst, int64_t n, int p) {
  using V = simd::VU8;
  constexpr int R = sizeof(V), E = sizeof(T), L = R / E;
  static constexpr Up3Table<R, E> kTable = makeUp3Table<R, E>();
  static_assert(kTable.ok, "an output half reaches outside its source half");
  const V m0 = simd::load<V>(kTable.idx[p][0]), m1 = simd::load<V>(kTable.idx[p][1]),
          m2 = simd::load<V>(kTable.idx[p][2]);
  const auto* s = reinterpret_cast<const uint8_t*>(src);
  auto* d = reinterpret_cast<uint8_t*>(dst);
  const auto block = [&](int64_t k) {
    const uint8_t* x = s + k * E;
    uint8_t* y = d + 3 * k * E;
    V a, b, c;
    if constexpr (R == 32) {
      a = simd::loadHalves<V>(x, x);
      b = simd::load<V>(x);
      c = simd::loadHalves<V>(x + 16, x + 16);
    } else {
      a = b = c = simd::load<V>(x);
    }
    simd::store(y, simd::lookupBytes(a, m0));
    simd::store(y + R, simd::lookupBytes(b, m1));
    simd::store(y + 2 * R, simd::lookupBytes(c, m2));
  };
  int64_t k = 0;
  for (; k + L <= n; k += L) block(k);
  if (k < n) block(n - L);
}
template <class T>
void upBy3(const T* src, T* dst, int64_t n, int p) {
  constexpr int L = sizeof(simd::VU8) / sizeof(T);
  if constexpr (sizeof(T) <= 8) {
    if (n >= L) return upBy3Registers(src, dst, n, p);
  }
  upByPhase<3>(src, dst, n, p, std::make_integer_sequence<int, 3>{});
}
// Down by F (0: run-time f), n outputs: dst[k] = src[k f].
template <int F, class T>
void downBy(const T* src, T* dst, int64_t n, int f) {
  constexpr int C = kWords<T>;
  const auto* s = words(src);
  auto* d = words(dst);
  const int64_t g = F ? F : f;
  for (int64_t k = 0; k < n; ++k)
    for (int c = 0; c < C; ++c) d[k * C + c] = s[k * g * C + c];
}

// Down by 3 in registers for 2-, 4- and 8-byte samples: each 16-byte half of an output register takes
// every third sample of 48 input bytes, one byte pick from each 16-byte third, or-ed. A block reads all
// 3 R bytes behind its first kept sample, up to two samples past its last, so blocks run only while those
// stay inside the avail samples from src; the last is the last such block again (it rewrites the same
// outputs) and at most one output is left to the word loop. In place (dst = src) a block reads at or
// beyond everything written before it, the repeated last one only where 3 last >= k; otherwise the word
// loop, which reads ahead of its writes, finishes.
template <int E>
struct Down3Table {
  uint8_t idx[3][16];  // [input third][byte]
};
template <int E>
constexpr Down3Table<E> makeDown3Table() {
  Down3Table<E> t{};
  for (int c = 0; c < 3; ++c)
    for (int b = 0; b < 16; ++b) {
      const int i = 3 * (b / E) * E + b % E;
      t.idx[c][b] = i / 16 == c ? static_cast<uint8_t>(i % 16) : uint8_t{0x80};
    }
  return t;
}
template <class T>
void downBy3(const T* src, T* dst, int64_t n, int64_t avail) {
  using V = simd::VU8;
  constexpr int R = sizeof(V), E = sizeof(T), L = R / E;
  // Four-byte samples with 32-byte registers: six 16-byte loads per register of outputs against the word
  // loop's three 32-byte ones, measured 1.09 times the word loop's speed on 4 KiB but 0.92 on 16 MiB
  // (bound by the shared cache's bandwidth); from 1 MiB of source on, the word loop.
  constexpr bool kWordLoopWhenLarge = E == 4 && R == 32;
  if constexpr (E <= 8) {
    if (avail >= 3 * L && !(kWordLoopWhenLarge && avail * E > (int64_t{1} << 20))) {
      static constexpr Down3Table<E> kTable = makeDown3Table<E>();
      const V m0 = simd::loadTable16<V>(kTable.idx[0]), m1 = simd::loadTable16<V>(kTable.idx[1]),
              m2 = simd::loadTable16<V>(kTable.idx[2]);
      const auto* s = reinterpret_cast<const uint8_t*>(src);
      auto* d = reinterpret_cast<uint8_t*>(dst);
      const auto block = [&](int64_t k) {
        const uint8_t* x = s + 3 * k * E;
        const V a = simd::loadHalves<V>(x, x + 48), b = simd::loadHalves<V>(x + 16, x + 64),
                c = simd::loadHalves<V>(x + 32, x + 80);
        simd::store(d + k * E, simd::lookupBytes(a, m0) | simd::lookupBytes(b, m1) | simd::lookupBytes(c, m2));
      };
      const int64_t last = (avail - 3 * L) / 3;
      int64_t k = 0;
      for (; k <= last; k += L) block(k);
      if (k - L < last && 3 * last >= k) {
        block(last);
        k = last + L;
      }
      if (k < n) downBy<3>(src + 3 * k, dst + k, n - k, 3);
      return;
    }
  }
  downBy<3>(src, dst, n, 3);
}

template <class T>
StatusCode checks(const T* src, int32_t srcLen, const T* dst, const int32_t* dstLen, int32_t factor,
                  const int32_t* phase) {
  if (!src || !dst || !dstLen || !phase) return ErrNullPointer;
  if (srcLen < 1) return ErrSize;
  if (factor < 1) return ErrSampleFactor;
  if (*phase < 0 || *phase >= factor) return ErrSamplePhase;
  return StatusOk;
}

template <class T>
StatusCode up(const T* src, int32_t srcLen, T* dst, int32_t* dstLen, int32_t factor, int32_t* phase) {
  const StatusCode st = checks(src, srcLen, dst, dstLen, factor, phase);
  if (st != StatusOk) return st;
  const int64_t total = int64_t{srcLen} * factor;
  // The output's length must be a length the caller can be told: beyond int32 nothing is written.
  if (total > INT32_MAX) return ErrSize;
  *dstLen = static_cast<int32_t>(total);
  if (factor == 1) {
    memcpy(dst, src, static_cast<size_t>(srcLen) * sizeof(T));
    return StatusOk;
  }
  const int p = *phase;
  if (factor == 2) upByPhase<2>(src, dst, srcLen, p, std::make_integer_sequence<int, 2>{});
  else if (factor == 3) upBy3(src, dst, srcLen, p);
  else if (factor == 4) upByPhase<4>(src, dst, srcLen, p, std::make_integer_sequence<int, 4>{});
  else upBy<0>(src, dst, srcLen, factor, p);
  return StatusOk;
}

template <class T>
StatusCode down(const T* src, int32_t srcLen, T* dst, int32_t* dstLen, int32_t factor, int32_t* phase) {
  const StatusCode st = checks(src, srcLen, dst, dstLen, factor, phase);
  if (st != StatusOk) return st;
  if (factor == 1) {
    memcpy(dst, src, static_cast<size_t>(srcLen) * sizeof(T));
    *dstLen = srcLen;
    *phase = 0;
    return StatusOk;
  }
  const int64_t p = *phase;
  // The kept samples p, p + factor, ... below srcLen.
  const int64_t n = p < srcLen ? (srcLen - 1 - p) / factor + 1 : 0;
  const T* first = src + (n ? p : 0);
  if (factor == 2) downBy<2>(first, dst, n, factor);
  else if (factor == 3) downBy3(first, dst, n, srcLen - p);
  else if (factor == 4) downBy<4>(first, dst, n, factor);
  else downBy<0>(first, dst, n, factor);
  *dstLen = static_cast<int32_t>(n);
  *phase = static_cast<int32_t>(p + n * factor - srcLen);
  return StatusOk;
}

}  // namespace
}  // namespace resample
WYQ_NS_END

using namespace wyq::WYQ_CODE::resample;

#define WYQ_SAMPLE(t, T)                                                                                      \
  extern "C" StatusCode WYQ_FN(wyqsSampleUp_##t)(const T* pSrc, int32_t srcLen, T* pDst, int32_t* pDstLen,   \
                                                 int32_t factor, int32_t* pPhase) {                          \
    return up(pSrc, srcLen, pDst, pDstLen, factor, pPhase);                                                  \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqsSampleUp_##t);                                                                     \
  extern "C" StatusCode WYQ_FN(wyqsSampleDown_##t)(const T* pSrc, int32_t srcLen, T* pDst, int32_t* pDstLen, \
                                                   int32_t factor, int32_t* pPhase) {                        \
    return down(pSrc, srcLen, pDst, pDstLen, factor, pPhase);                                                \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqsSampleDown_##t);

WYQ_SAMPLE(16s, Wyq16s)
WYQ_SAMPLE(16sc, Wyq16sc)
WYQ_SAMPLE(32f, Wyq32f)
WYQ_SAMPLE(32fc, Wyq32fc)
WYQ_SAMPLE(64f, Wyq64f)
WYQ_SAMPLE(64fc, Wyq64fc)
