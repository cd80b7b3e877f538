// Interleaved-complex twiddle butterflies of radix 7, 11 and 13, double and single precision, forward and
// inverse: one factor step of the prime-factor engine, usually in place. Each pass reads all legs of the
// butterflies it computes (one to eight columns) before it writes their outputs, which lie on the same bytes
// (the final forms included: a pair or quad block holds exactly the elements it is rewritten as), so
// dst may equal src.
#include "signal/transform/dft/butterfly_core.h"
#include "signal/transform/dft/prime_modules.h"

WYQ_NS_BEGIN
namespace dft {

namespace {

using namespace core;

inline bool aligned16(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 15) == 0; }

template <class T, bool Al>
inline const T* hintIn(const T* p) {
  if constexpr (Al) return static_cast<const T*>(__builtin_assume_aligned(p, 16));
  return p;
}
template <class T, bool Al>
inline T* hintOut(T* p) {
  if constexpr (Al) return static_cast<T*>(__builtin_assume_aligned(p, 16));
  return p;
}

// Double, one group after another (count 0: the final form, one group, pair-blocked in and interleaved
// out): odd len interleaved in and out, even len pair-blocked.
template <int N, bool Inv, bool Al>
void cFact64(const double* src, double* dst, int32_t len, int32_t count, const double* tw) {
  if (count < 0 || (count == 0 && (len & 1))) return;
  src = hintIn<double, Al>(src);
  dst = hintOut<double, Al>(dst);
  const ptrdiff_t L = len;
  const bool blockedOut = count != 0 && (len & 1) == 0;
  const int32_t groups = count == 0 ? 1 : count;
  for (int32_t g = 0; g < groups; ++g) {
    double* d = dst + 2 * N * L * g;
    doubleColumns<N, Inv>(src + 2 * N * L * g, L, tw, [&](ptrdiff_t j, const auto* y) {
      constexpr int W = lanesOf<decltype(*y)>;
      if constexpr (W > 1) {
        if (blockedOut) {
          for (int m = 0; m < N; ++m) store<2>(d, m * L + j, y[m]);
          return;
        }
      }
      for (int m = 0; m < N; ++m) store<1>(d, m * L + j, y[m]);
    });
  }
}

// Len a multiple of 4: quad-blocked in, quad-blocked out (count >= 1) or interleaved out (count 0, one
// group). Float always; double where registers hold four doubles (the engine's wide layout, the records
// still the tables' pair blocks). DataB 8: the float octet blocks of the wide layout (len a multiple of 8).
template <class T, int N, bool Inv, bool Al, int DataB = 4>
void cFactQuad(const T* src, T* dst, int32_t len, int32_t count, const T* tw) {
  if (count < 0) return;
  src = hintIn<T, Al>(src);
  dst = hintOut<T, Al>(dst);
  const ptrdiff_t L = len;
  const int32_t groups = count == 0 ? 1 : count;
  for (int32_t g = 0; g < groups; ++g) {
    T* d = dst + 2 * N * L * g;
    auto put = [&](ptrdiff_t j, const auto* y) {
      if (count == 0)
        for (int m = 0; m < N; ++m) store<1>(d, m * L + j, y[m]);
      else
        for (int m = 0; m < N; ++m) store<DataB>(d, m * L + j, y[m]);
    };
    if constexpr (sizeof(T) == 8) doubleQuadColumns<N, Inv>(src + 2 * N * L * g, L, tw, put);
    else quadColumns<N, Inv, DataB>(src + 2 * N * L * g, L, tw, put);
  }
}

// Float, any other len: interleaved in and out; butterfly 0 of an odd len alone and untwiddled, then the
// pairs (j, j + 1) with records (re, im, re, im) of 4 floats per leg, from the table start (even len) or
// after the unread slot of butterfly 0 (odd len); several pairs run side by side, one column a lane.
template <int N, bool Inv, bool Al>
void cFact32Pair(const float* src, float* dst, int32_t len, int32_t count, const float* tw) {
  src = hintIn<float, Al>(src);
  dst = hintOut<float, Al>(dst);
  const ptrdiff_t L = len;
  for (int32_t g = 0; g < count; ++g) {
    const float* s = src + 2 * N * L * g;
    float* d = dst + 2 * N * L * g;
    ptrdiff_t j = 0, skip = 0;
    if (len & 1) {
      Z<float, 1> y[N];
      butterflyCols<float, N, Inv, 1, 1, false, true>(s, L, 0, nullptr, y);
      for (int m = 0; m < N; ++m) store<1>(d, m * L, y[m]);
      j = 1;
      skip = 2 * (N - 1);
    }
    pairRecordColumns<N, Inv>(s, L, j, tw, skip, [&](ptrdiff_t c, const auto* y) {
      for (int m = 0; m < N; ++m) store<1>(d, m * L + c, y[m]);
    });
  }
}

}  // namespace

// The bodies: _a and _m (double, aligned and any alignment), _4a and _4m (float, len a multiple of 4),
// _2a (float radix 13, the aligned two-wide path, which radices 7 and 11 run from their entries).
#define WYQ_DFT_CFACT_BODIES(dir, inv, n)                                                                    \
  void cDft##dir##_Fact##n##_a(const double* src, double* dst, int32_t len, int32_t count, const double* tw) { \
    cFact64<n, inv, true>(src, dst, len, count, tw);                                                        \
  }                                                                                                         \
  void cDft##dir##_Fact##n##_m(const double* src, double* dst, int32_t len, int32_t count, const double* tw) { \
    cFact64<n, inv, false>(src, dst, len, count, tw);                                                       \
  }                                                                                                         \
  void cDft##dir##_Fact##n##_4a(const float* src, float* dst, int32_t len, int32_t count, const float* tw) { \
    cFactQuad<float, n, inv, true>(src, dst, len, count, tw);                                                    \
  }                                                                                                         \
  void cDft##dir##_Fact##n##_4m(const float* src, float* dst, int32_t len, int32_t count, const float* tw) { \
    cFactQuad<float, n, inv, false>(src, dst, len, count, tw);                                                   \
  }
WYQ_DFT_CFACT_BODIES(Fwd, false, 7)
WYQ_DFT_CFACT_BODIES(Fwd, false, 11)
WYQ_DFT_CFACT_BODIES(Fwd, false, 13)
WYQ_DFT_CFACT_BODIES(Inv, true, 7)
WYQ_DFT_CFACT_BODIES(Inv, true, 11)
WYQ_DFT_CFACT_BODIES(Inv, true, 13)
#undef WYQ_DFT_CFACT_BODIES
void cDftFwd_Fact13_2a(const float* src, float* dst, int32_t len, int32_t count, const float* tw) {
  cFact32Pair<13, false, true>(src, dst, len, count, tw);
}
void cDftInv_Fact13_2a(const float* src, float* dst, int32_t len, int32_t count, const float* tw) {
  cFact32Pair<13, true, true>(src, dst, len, count, tw);
}

// Double entries: the aligned body when src and dst are both on 16 bytes. Float entries: len a multiple
// of 4 takes a quad body by the alignment; otherwise an odd len or a pointer off 16 bytes the general
// two-wide path, the rest the aligned two-wide path.
#define WYQ_DFT_CFACT(dir, inv, n, twoAligned)                                                               \
  void ownscDft##dir##_Fact##n##_64fc(const double* src, double* dst, int32_t len, int32_t count,           \
                                      const double* twiddles) {                                             \
    if (aligned16(src) && aligned16(dst)) return cDft##dir##_Fact##n##_a(src, dst, len, count, twiddles);   \
    cDft##dir##_Fact##n##_m(src, dst, len, count, twiddles);                                                \
  }                                                                                                         \
  void ownscDft##dir##_Fact##n##_32fc(const float* src, float* dst, int32_t len, int32_t count,             \
                                      const float* twiddles) {                                              \
    const bool al = aligned16(src) && aligned16(dst);                                                       \
    if ((len & 3) == 0) {                                                                                   \
      if (al) return cDft##dir##_Fact##n##_4a(src, dst, len, count, twiddles);                              \
      return cDft##dir##_Fact##n##_4m(src, dst, len, count, twiddles);                                      \
    }                                                                                                       \
    if ((len & 1) || !al) return cFact32Pair<n, inv, false>(src, dst, len, count, twiddles);                \
    twoAligned(src, dst, len, count, twiddles);                                                             \
  }
WYQ_DFT_CFACT(Fwd, false, 7, (cFact32Pair<7, false, true>))
WYQ_DFT_CFACT(Fwd, false, 11, (cFact32Pair<11, false, true>))
WYQ_DFT_CFACT(Fwd, false, 13, cDftFwd_Fact13_2a)
WYQ_DFT_CFACT(Inv, true, 7, (cFact32Pair<7, true, true>))
WYQ_DFT_CFACT(Inv, true, 11, (cFact32Pair<11, true, true>))
WYQ_DFT_CFACT(Inv, true, 13, cDftInv_Fact13_2a)
#undef WYQ_DFT_CFACT

namespace {
template <class T>
void factWide(int32_t N, bool inv, const T* src, T* dst, int32_t len, int32_t count, const T* tw) {
  constexpr int B = sizeof(T) == 8 ? 4 : 8;
  auto run = [&](auto n) {
    constexpr int R = decltype(n)::value;
    if (inv) cFactQuad<T, R, true, false, B>(src, dst, len, count, tw);
    else cFactQuad<T, R, false, false, B>(src, dst, len, count, tw);
  };
  if (N == 7) return run(std::integral_constant<int, 7>{});
  if (N == 11) return run(std::integral_constant<int, 11>{});
  run(std::integral_constant<int, 13>{});
}
}  // namespace

void dftFactWide(int32_t N, bool inv, const double* src, double* dst, int32_t len, int32_t count, const double* tw) {
  factWide(N, inv, src, dst, len, count, tw);
}
void dftFactWide(int32_t N, bool inv, const float* src, float* dst, int32_t len, int32_t count, const float* tw) {
  factWide(N, inv, src, dst, len, count, tw);
}

}  // namespace dft
WYQ_NS_END
