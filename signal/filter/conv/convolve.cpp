// Full linear convolution (direct or through the real FFT) and the biased convolution window.
//
// Convolve: the longer input is the signal (len), the shorter the kernel (n; src1 on equal lengths);
// dst[m] = sum_i signal[i] kernel[m - i], len + n - 1 outputs. AlgAuto takes the FFT from 512 outputs and
// 64 kernel taps on; the FFT path transforms the whole for len < 3n and runs overlap-save blocks of
// N = 4 2^ceil(log2 n) otherwise. The work buffer (rounded up to 64) holds the FFT spec, its init and work
// buffers and two arrays of N elements; the spec is the shared one of its order where there is one
// (shared_spec.h), else built in the buffer on every call.
#include <string.h>

#include <type_traits>

#include "frame/export.h"
#include "signal/filter/conv/convolve_small.h"
#include "signal/filter/direct_sum.h"
#include "signal/transform/fft/shared_spec.h"
#include "simd/simd.h"
#include "wyq/wyqsignal.h"

WYQ_DECLARE_ENTRY(wyqsFFTGetSize_R_32f)
WYQ_DECLARE_ENTRY(wyqsFFTGetSize_R_64f)
WYQ_DECLARE_ENTRY(wyqsFFTFwd_RToPerm_32f_I)
WYQ_DECLARE_ENTRY(wyqsFFTFwd_RToPerm_64f_I)
WYQ_DECLARE_ENTRY(wyqsFFTInv_PermToR_32f_I)
WYQ_DECLARE_ENTRY(wyqsFFTInv_PermToR_64f_I)
WYQ_DECLARE_ENTRY(wyqsMulPerm_32f)
WYQ_DECLARE_ENTRY(wyqsMulPerm_64f)

WYQ_NS_BEGIN
namespace conv {
namespace {

constexpr int64_t r64(int64_t v) { return (v + 63) & ~int64_t{63}; }
inline Wyq8u* align64(Wyq8u* p) {
  return reinterpret_cast<Wyq8u*>((reinterpret_cast<uintptr_t>(p) + 63) & ~uintptr_t{63});
}
inline int ceilLog2(int64_t v) {
  int o = 0;
  while ((int64_t{1} << o) < v) ++o;
  return o;
}

template <class T>
struct RFft;
#define WYQ_CONV_FFT(T, t)                                                                                    \
  template <>                                                                                               \
  struct RFft<T> {                                                                                          \
    static StatusCode size(int order, int32_t* s, int32_t* i, int32_t* w) {                                 \
      return WYQ_FN(wyqsFFTGetSize_R_##t)(order, FftScaleInv, HintNone, s, i, w);                           \
    }                                                                                                       \
    static StatusCode init(void** spec, int order, Wyq8u* mem, Wyq8u* buf) {                                \
      return fft::sharedFFTInit_R_##t(reinterpret_cast<FFTSpec_R_##t**>(spec), order, FftScaleInv,          \
                                       HintNone, mem, buf);                                                 \
    }                                                                                                       \
    static StatusCode fwd(T* v, const void* spec, Wyq8u* w) {                                               \
      return WYQ_FN(wyqsFFTFwd_RToPerm_##t##_I)(v, static_cast<const FFTSpec_R_##t*>(spec), w);             \
    }                                                                                                       \
    static StatusCode inv(T* v, const void* spec, Wyq8u* w) {                                               \
      return WYQ_FN(wyqsFFTInv_PermToR_##t##_I)(v, static_cast<const FFTSpec_R_##t*>(spec), w);             \
    }                                                                                                       \
    static void mul(const T* a, const T* b, T* d, int32_t n) { WYQ_FN(wyqsMulPerm_##t)(a, b, d, n); }       \
  };
WYQ_CONV_FFT(Wyq32f, 32f)
WYQ_CONV_FFT(Wyq64f, 64f)
#undef WYQ_CONV_FFT

bool useFft(int32_t alg, int64_t outLen, int64_t n) {
  const int a = alg & 0xFF;
  return a == AlgFFT || (a == AlgAuto && outLen >= 512 && n >= 64);
}
int orderOf(int64_t len, int64_t n, int64_t outLen) {
  return len < 3 * n ? ceilLog2(outLen) : ceilLog2(2 * n) + 1;
}

// dst[i + j] += s[i] k[j]; each output accumulated in T, taps outermost so the inner loop runs along dst.
template <class T>
void ownConvolve(const T* s, int64_t len, const T* k, int64_t n, T* dst) {
  for (int64_t j = 0; j < n; ++j) {
    const T kj = k[j];
    T* d = dst + j;
    for (int64_t i = 0; i < len; ++i) d[i] += s[i] * kj;
  }
}

using dsum::EdgeLanes;

// Outputs m0 .. m0 + G W - 1 (W lanes a register), each one sum from +0 in order of j over its terms
// k[j] s[m - j] with 0 <= m - j < len, as the tap-outer loop below forms it. Register r has all its lanes
// inside the signal for j in [C_r, D_r]; over the j common to every register ([C_{G-1}, D_0]) all G run
// side by side, and before and after it each register takes its own j in order: inside ones straight from
// the signal, those across an end through the edge lanes with the other lanes' products masked to +0.
// Adding +0 leaves a sum from +0 as it is in every rounding mode (such a sum is -0 only after an exact
// cancellation rounded down, and -0 + +0 is -0 there); a register wholly outside adds nothing.
template <class T, int G, int W>
void edgeBlock(const T* s, const EdgeLanes<T, W>& edge, const T* k, int64_t n, int64_t m0, T* dst) {
  using V = simd::Vec<T, W * sizeof(T)>;
  using M = typename simd::Lanes<V>::Mask;
  using I = std::remove_reference_t<decltype(M{}[0])>;
  const int64_t len = edge.len;
  M lane;
  for (int l = 0; l < W; ++l) lane[l] = static_cast<I>(l);
  V a[G];
  for (int r = 0; r < G; ++r) a[r] = simd::zero<V>();
  const auto lo0 = [&](int64_t m) { return m - len + 1 > 0 ? m - len + 1 : int64_t{0}; };  // first j of output m
  const auto hi0 = [&](int64_t m) { return m < n - 1 ? m : n - 1; };                      // last j
  // Register r over j in [ja, jb]: lanes m = m0 + r W + l.
  const auto run = [&](int r, int64_t ja, int64_t jb) {
    const int64_t b = m0 + int64_t{r} * W;
    const int64_t c = lo0(b + W - 1) > ja ? lo0(b + W - 1) : ja;  // from here every lane is inside ...
    const int64_t d = hi0(b) < jb ? hi0(b) : jb;                  // ... up to here
    const auto partial = [&](int64_t j) {
      const int64_t i0 = b - j;
      const I lo = static_cast<I>(i0 < 0 ? -i0 : 0), hi = static_cast<I>(i0 + W > len ? len - i0 : W);
      const M in = (lane >= lo) & (lane < hi);
      a[r] = a[r] + simd::as<V>(simd::as<M>(simd::splat<V>(k[j]) * simd::load<V>(edge.at(i0))) & in);
    };
    if (c > d) {
      for (int64_t j = ja; j <= jb; ++j) partial(j);
      return;
    }
    int64_t j = ja;
    for (; j < c; ++j) partial(j);
    for (; j <= d; ++j) a[r] = a[r] + simd::splat<V>(k[j]) * simd::load<V>(s + (b - j));
    for (; j <= jb; ++j) partial(j);
  };
  const int64_t cAll = lo0(m0 + int64_t{G} * W - 1), dAll = hi0(m0);
  if (cAll > dAll) {
    for (int r = 0; r < G; ++r) run(r, lo0(m0 + int64_t{r} * W), hi0(m0 + int64_t{r} * W + W - 1));
  } else {
    for (int r = 0; r < G; ++r) run(r, lo0(m0 + int64_t{r} * W), cAll - 1);
    for (int64_t j = cAll; j <= dAll; ++j) {
      const V t = simd::splat<V>(k[j]);
      const T* p = s + (m0 - j);
#pragma GCC unroll 8
      for (int r = 0; r < G; ++r) a[r] = a[r] + t * simd::load<V>(p + r * W);
    }
    for (int r = 0; r < G; ++r) run(r, dAll + 1, hi0(m0 + int64_t{r} * W + W - 1));
  }
  for (int r = 0; r < G; ++r) simd::store(dst + m0 + int64_t{r} * W, a[r]);
}

// Outputs [b, e) of the full convolution (outLen outputs in all) by edge blocks of four registers, then
// of one; a block may reach past e (or be placed to end at outLen), writing outputs that other blocks
// write too, with the same bits. Below one register of outputs in all, the loop.
template <class T, int W>
void edgeOutputs(const T* s, const EdgeLanes<T, W>& edge, const T* k, int64_t n, int64_t b, int64_t e, int64_t outLen,
                 T* dst) {
  constexpr int G = 4;
  const int64_t len = edge.len;
  int64_t m = b;
  while (m < e) {
    if (e - m > 2 * W && m + G * W <= outLen) {
      edgeBlock<T, G>(s, edge, k, n, m, dst);
      m += G * W;
    } else if (outLen >= W) {
      const int64_t at = m + W <= outLen ? m : outLen - W;
      edgeBlock<T, 1>(s, edge, k, n, at, dst);
      m = at + W;
    } else {
      for (; m < e; ++m) {
        T acc = 0;
        for (int64_t j = m - len + 1 > 0 ? m - len + 1 : 0; j <= m && j < n; ++j) acc += k[j] * s[m - j];
        dst[m] = acc;
      }
    }
  }
}

// The whole convolution: the outputs with all n terms inside the signal (n - 1 .. len - 1) several to a
// register by the direct-sum kernel from +0, the others as the tap-outer loop forms them; every output is
// that loop's sum, bit for bit.
template <class T>
void registerConvolve(const T* s, int64_t len, const T* k, int64_t n, T* dst) {
  const int64_t outLen = len + n - 1;
  dsum::directReal<T, true>(k, 1, s + (n - 1), dst + (n - 1), len - n + 1, static_cast<int32_t>(n), -1);
  if (n == 1) return;
  const EdgeLanes<T, simd::Lanes<simd::Vec<T, simd::kFloatBytes>>::kN> edge(s, len);
  edgeOutputs(s, edge, k, n, 0, n - 1, outLen, dst);
  edgeOutputs(s, edge, k, n, len, outLen, outLen, dst);
}

template <class T>
StatusCode convolve(const T* src1, int32_t len1, const T* src2, int32_t len2, T* dst, int32_t alg, Wyq8u* buffer) {
  if (!src1 || !src2 || !dst || !buffer) return ErrNullPointer;
  if (len1 < 1 || len2 < 1) return ErrSize;
  if ((alg & 0xFF) > 2) return ErrAlgorithm;
  const bool swap = len2 > len1;
  const T* sig = swap ? src2 : src1;
  const T* ker = swap ? src1 : src2;
  const int64_t len = swap ? len2 : len1, n = swap ? len1 : len2, outLen = len + n - 1;
  if (!useFft(alg, outLen, n)) {
    if ((alg & 0xFF) == AlgDirect || len < 4096) {
      // Both forms give the same bits. The register path pays for its edge blocks where 256 taps or more
      // run in them, or where the outputs with every tap inside the signal are at least twice the taps
      // and 32 registers; on smaller shapes the tap-outer loop measured as fast or faster (16-byte
      // builds: 0.6 - 0.9 of it at 64 x 64, 128 x 128, 40 x 9 and 64 x 8).
      constexpr int64_t kLanes = simd::Lanes<simd::Vec<T, simd::kFloatBytes>>::kN;
      const int64_t interior = len - n + 1;
      if (n >= 256 || (interior >= 2 * n && interior >= 32 * kLanes)) {
        registerConvolve(sig, len, ker, n, dst);
      } else {
#if WYQ_CONV_SMALL
        if constexpr (sizeof(T) == 4 || kSmall64f)
          if (outLen <= kSmallOut && (kSmallLongSignal || 2 * n >= len) && convolveSmall(sig, len, ker, n, dst))
            return StatusOk;
#endif
        memset(dst, 0, static_cast<size_t>(outLen) * sizeof(T));
        ownConvolve(sig, len, ker, n, dst);
      }
      return StatusOk;
    }
    // Blocks of 4096 signal samples, each adding onto the n - 1 outputs the block before left.
    memset(dst, 0, static_cast<size_t>(n - 1) * sizeof(T));
    for (int64_t p = 0; p < len; p += 4096) {
      const int64_t b = len - p < 4096 ? len - p : 4096;
      memset(dst + p + n - 1, 0, static_cast<size_t>(b) * sizeof(T));
      ownConvolve(sig + p, b, ker, n, dst + p);
    }
    return StatusOk;
  }
  const int order = orderOf(len, n, outLen);
  int32_t S = 0, I = 0, W = 0;
  StatusCode st = RFft<T>::size(order, &S, &I, &W);
  if (st != StatusOk) return st;
  const int64_t N = int64_t{1} << order;
  Wyq8u* p = align64(buffer);
  Wyq8u* specMem = p;
  Wyq8u* initBuf = specMem + r64(S);
  Wyq8u* work = initBuf + r64(I);
  T* A = reinterpret_cast<T*>(work + r64(W));
  T* B = reinterpret_cast<T*>(reinterpret_cast<Wyq8u*>(A) + r64(2 * N * int64_t{sizeof(T)}) / 2);
  void* spec = nullptr;
  st = RFft<T>::init(&spec, order, specMem, initBuf);
  if (st != StatusOk) return st;
  if (len < 3 * n) {
    memcpy(A, sig, static_cast<size_t>(len) * sizeof(T));
    memset(A + len, 0, static_cast<size_t>(N - len) * sizeof(T));
    memcpy(B, ker, static_cast<size_t>(n) * sizeof(T));
    memset(B + n, 0, static_cast<size_t>(N - n) * sizeof(T));
    if ((st = RFft<T>::fwd(A, spec, work)) != StatusOk) return st;
    if ((st = RFft<T>::fwd(B, spec, work)) != StatusOk) return st;
    RFft<T>::mul(A, B, B, static_cast<int32_t>(N));
    if ((st = RFft<T>::inv(B, spec, work)) != StatusOk) return st;
    memcpy(dst, B, static_cast<size_t>(outLen) * sizeof(T));
    return StatusOk;
  }
  // Overlap-save: A keeps the kernel spectrum; each block yields L = N - n + 1 outputs.
  memcpy(A, ker, static_cast<size_t>(n) * sizeof(T));
  memset(A + n, 0, static_cast<size_t>(N - n) * sizeof(T));
  if ((st = RFft<T>::fwd(A, spec, work)) != StatusOk) return st;
  const int64_t L = N - n + 1;
  for (int64_t s = 0; s < outLen; s += L) {
    const int64_t h = s == 0 ? 0 : n - 1;
    int64_t c = len - (s - h);
    if (c > L + h) c = L + h;
    if (c < 0) c = 0;
    if (c > 0) memcpy(B, sig + (s - h), static_cast<size_t>(c) * sizeof(T));
    if (c < N) memset(B + c, 0, static_cast<size_t>(N - c) * sizeof(T));
    if ((st = RFft<T>::fwd(B, spec, work)) != StatusOk) return st;
    RFft<T>::mul(A, B, B, static_cast<int32_t>(N));
    if ((st = RFft<T>::inv(B, spec, work)) != StatusOk) return st;
    const int64_t m = outLen - s < L ? outLen - s : L;
    memcpy(dst + s, B + h, static_cast<size_t>(m) * sizeof(T));
  }
  return StatusOk;
}

StatusCode bufferSize(int32_t len1, int32_t len2, ElemType type, int32_t alg, int32_t* size) {
  if (!size) return ErrNullPointer;
  if (len1 < 1 || len2 < 1) return ErrSize;
  if ((alg & 0xFF) > 2) return ErrAlgorithm;
  if (type != Elem32f && type != Elem64f) {
    *size = 0;
    return ErrDataType;
  }
  const int64_t n = len1 < len2 ? len1 : len2, len = len1 < len2 ? len2 : len1, outLen = len + n - 1;
  if (!useFft(alg, outLen, n)) {
    *size = 64;
    return StatusOk;
  }
  const int order = orderOf(len, n, outLen);
  int32_t S = 0, I = 0, W = 0;
  const StatusCode st = type == Elem32f ? RFft<Wyq32f>::size(order, &S, &I, &W) : RFft<Wyq64f>::size(order, &S, &I, &W);
  if (st != StatusOk) {
    *size = 0;
    return st;
  }
  const int64_t es = type == Elem32f ? 4 : 8;
  const int64_t total = r64(I) + r64(S) + r64(W) + r64(2 * (int64_t{1} << order) * es) + 64;
  if (total > INT32_MAX) {
    *size = 0;
    return ErrSize;
  }
  *size = static_cast<int32_t>(total);
  return StatusOk;
}

// ---- biased convolution ----------------------------------------------------------------------------------

// dst[n] = sum_k h[k] s[n - k] over the terms with -bias <= n - k < len2 - bias.
StatusCode convBiased(const float* h, int32_t len1, const float* s, int32_t len2, float* dst, int32_t dstLen,
                      int32_t bias) {
  if (!h || !s || !dst) return ErrNullPointer;
  if (len1 < 1 || len2 < 1 || dstLen < 1) return ErrSize;
  const int64_t b = bias;
  if (len1 == len2 && len2 == dstLen && bias == 0) {
    // Equal lengths: the even and the odd k of the complete pairs in two partial sums, then the last
    // term of an even n.
    for (int64_t n = 0; n < dstLen; ++n) {
      float e = 0.0f, o = 0.0f;
      int64_t k = 0;
      for (; k + 1 <= n; k += 2) {
        e += h[k] * s[n - k];
        o += h[k + 1] * s[n - k - 1];
      }
      float r = e + o;
      if (k == n) r += h[n] * s[0];
      dst[n] = r;
    }
    return StatusOk;
  }
  // Outputs [nA, nB) have every term inside the signal (n - k from n - len1 + 1 to n): one sum from +0 in
  // order of k, several outputs to a register; the others keep the bounds-tested loop, in the same order.
  int64_t nA = int64_t{len1} - 1 - b, nB = int64_t{len2} - b;
  if (nA < 0) nA = 0;
  if (nB > dstLen) nB = dstLen;
  if (nB < nA) nB = nA;
  for (int64_t n = 0; n < dstLen; ++n) {
    if (n == nA && nB > nA) {
      dsum::directReal<float, true>(h, 1, s + nA, dst + nA, nB - nA, len1, -1);
      n = nB - 1;
      continue;
    }
    // Signal index m = n - k must satisfy -bias <= m < len2 - bias: k in (n - len2 + bias, n + bias].
    int64_t k0 = n - int64_t{len2} + b + 1, k1 = n + b;
    if (k0 < 0) k0 = 0;
    if (k1 > len1 - 1) k1 = len1 - 1;
    float acc = 0.0f;
    for (int64_t k = k0; k <= k1; ++k) acc += h[k] * s[n - k];
    dst[n] = acc;
  }
  return StatusOk;
}

}  // namespace
}  // namespace conv
WYQ_NS_END

using namespace wyq::WYQ_CODE::conv;

extern "C" StatusCode WYQ_FN(wyqsConvolve_32f)(const Wyq32f* pSrc1, int32_t src1Len, const Wyq32f* pSrc2,
                                               int32_t src2Len, Wyq32f* pDst, AlgType algType, Wyq8u* pBuffer) {
  return convolve(pSrc1, src1Len, pSrc2, src2Len, pDst, algType, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqsConvolve_32f);
#if WYQ_CONV_SMALL_NEAREST
// Out of line, so that every other shape reaches convolve from the exported function through a jump.
[[gnu::noinline]] static StatusCode nearestFirst(const Wyq64f* a, int32_t la, const Wyq64f* b, int32_t lb, Wyq64f* d,
                                                 int32_t alg, Wyq8u* buffer) {
  if (convolveSmallNearest(a, la, b, lb, d, buffer)) return StatusOk;
  return convolve(a, la, b, lb, d, alg, buffer);
}
#endif
extern "C" StatusCode WYQ_FN(wyqsConvolve_64f)(const Wyq64f* pSrc1, int32_t src1Len, const Wyq64f* pSrc2,
                                               int32_t src2Len, Wyq64f* pDst, AlgType algType, Wyq8u* pBuffer) {
#if WYQ_CONV_SMALL_NEAREST
  if (nearestShape(src1Len, src2Len, algType))
    return nearestFirst(pSrc1, src1Len, pSrc2, src2Len, pDst, algType, pBuffer);
#endif
  return convolve(pSrc1, src1Len, pSrc2, src2Len, pDst, algType, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqsConvolve_64f);
extern "C" StatusCode WYQ_FN(wyqsConvolveGetBufferSize)(int32_t src1Len, int32_t src2Len, ElemType dataType,
                                                        AlgType algType, int32_t* pBufferSize) {
  return bufferSize(src1Len, src2Len, dataType, algType, pBufferSize);
}
WYQ_CHECK_SIGNATURE(wyqsConvolveGetBufferSize);
extern "C" StatusCode WYQ_FN(wyqsConvBiased_32f)(const Wyq32f* pSrc1, int32_t len1, const Wyq32f* pSrc2, int32_t len2,
                                                 Wyq32f* pDst, int32_t dstLen, int32_t bias) {
  return convBiased(pSrc1, len1, pSrc2, len2, pDst, dstLen, bias);
}
WYQ_CHECK_SIGNATURE(wyqsConvBiased_32f);
