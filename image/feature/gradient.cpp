// Gradient vectors: gx, gy, magnitude and angle of a region under the Sobel (3x3, 5x5), Scharr and
// Prewitt operators, one channel or three (the channel with the largest squared magnitude wins).
//
// Signs: gy is the lower rows minus the upper rows; gx is left minus right for Sobel and Prewitt and right
// minus left for Scharr. Integer sources sum exactly in 32 bits (|gx|, |gy| < 2^22 for 16-bit sources,
// <= 12240 for 8-bit ones). 32f sums are evaluated in one fixed order everywhere, left to right:
//   3x3: S = (a*T + b*M) + c*B, D = B - T, gx = S(x-1) - S(x+1), gy = (a*D(x-1) + b*D(x)) + c*D(x+1);
//   5x5: V = (((R-2 + 4R-1) + 6R0) + 4R+1) + R+2, E = (R+2 - R-2) + 2(R+1 - R-1),
//        gx = ((V(x-2) + 2V(x-1)) - 2V(x+1)) - V(x+2), gy = ((((E(x-2) + 4E(x-1)) + 6E(x)) + 4E(x+1)) + E(x+2)
// so every build, stripe and inner block gives the same bits; zero taps never enter a sum.
//
// Driver: with all four side bits set the kernel runs on the source. Else a region whose short side is
// below 4 (3x3) or 8 (5x5) is copied whole with its border into the stripe area; otherwise each bordered
// side gets a thin stripe (3r rows or columns), consumed before the next, and the inner block is read in
// place. Work buffer: two kernel rows of width gx/gy elements (unrequested gx, gy land there), then the
// stripe area sized for the largest stripe.
#include <string.h>

#include "image/feature/gradient_row.h"
#include "image/image.h"
#include "wyq/wyqsignal.h"
#include "wyq/wyqvecmath.h"

WYQ_DECLARE_ENTRY(wyqsMagnitude_32f)
WYQ_DECLARE_ENTRY(wyqsMagnitude_16s_Sfs)
WYQ_DECLARE_ENTRY(wyqiCopyMirrorBorder_8u_C1R)
WYQ_DECLARE_ENTRY(wyqiCopyMirrorBorder_8u_C3R)
WYQ_DECLARE_ENTRY(wyqiCopyMirrorBorder_16u_C1R)
WYQ_DECLARE_ENTRY(wyqiCopyMirrorBorder_16u_C3R)
WYQ_DECLARE_ENTRY(wyqiCopyMirrorBorder_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiCopyMirrorBorder_32f_C3R)

WYQ_NS_BEGIN
namespace image {
namespace feature {
namespace {

template <class G, class A>
inline G store(A v) { return static_cast<G>(v); }

// Squared magnitude used by the channel choice: exact integers for 8u, single precision otherwise.
template <class T, class A>
inline auto sq(A gx, A gy) {
  if constexpr (sizeof(T) == 1) {
    return gx * gx + gy * gy;
  } else {
    const float fx = static_cast<float>(gx), fy = static_cast<float>(gy);
    return fx * fx + fy * fy;
  }
}

void l1Row(const float* a, const float* b, float* d, int n) {
  for (int i = 0; i < n; ++i) {
    // |v| by clearing the sign bit: exact, and a NaN stays a NaN.
    uint32_t ux, uy;
    memcpy(&ux, &a[i], 4);
    memcpy(&uy, &b[i], 4);
    ux &= 0x7FFFFFFFu;
    uy &= 0x7FFFFFFFu;
    float fx, fy;
    memcpy(&fx, &ux, 4);
    memcpy(&fy, &uy, 4);
    d[i] = fx + fy;
  }
}
void l1Row(const int16_t* a, const int16_t* b, int16_t* d, int n) {
  for (int i = 0; i < n; ++i) {
    const int32_t x = a[i] < 0 ? -a[i] : a[i], y = b[i] < 0 ? -b[i] : b[i];
    d[i] = static_cast<int16_t>(static_cast<uint16_t>(x + y));
  }
}
void l2Row(const float* a, const float* b, float* d, int n) { WYQ_FN(wyqsMagnitude_32f)(a, b, d, n); }
void l2Row(const int16_t* a, const int16_t* b, int16_t* d, int n) { WYQ_FN(wyqsMagnitude_16s_Sfs)(a, b, d, n, 0); }
void angleRow(const float* gy, const float* gx, float* d, int n) { WYQ_FN(wyqsAtan2_32f_A21)(gy, gx, d, n); }
// 16-bit pairs go through the arctangent in blocks of 64 converted exactly to single precision.
void angleRow(const int16_t* gy, const int16_t* gx, float* d, int n) {
  float y[64], x[64];
  for (int i = 0; i < n; i += 64) {
    const int m = n - i < 64 ? n - i : 64;
    for (int j = 0; j < m; ++j) {
      y[j] = gy[i + j];
      x[j] = gx[i + j];
    }
    WYQ_FN(wyqsAtan2_32f_A21)(y, x, d + i, m);
  }
}

// Single precision in one pass where the arctangent may run in the caller's environment (see
// fusedEnvironment): the packs of finishPacks32f, the row's rest through the row services. Rows that
// overlap keep the services' order, magnitude row before angle row.
bool resultRow32f(unsigned sel, const float* gx, const float* gy, float* mag, float* ang, int w, int norm) {
  if ((sel & 4) && (!apart(mag, gx, w) || !apart(mag, gy, w))) return false;
  if ((sel & 8) && (!apart(ang, gx, w) || !apart(ang, gy, w) || ((sel & 4) && !apart(ang, mag, w)))) return false;
  const int x = finishPacks32f(sel, gx, gy, mag, ang, w, norm == NormL1);
  if (x < w) {
    if (sel & 4) norm == NormL1 ? l1Row(gx + x, gy + x, mag + x, w - x) : l2Row(gx + x, gy + x, mag + x, w - x);
    if (sel & 8) angleRow(gy + x, gx + x, ang + x, w - x);
  }
  return true;
}

// The magnitude (sel 4) and the angle (sel 8) of a row of w gradient vectors, in that order (a magnitude
// written over gx then gives the angle its values, as the caller asked).
template <class G>
void resultRow(unsigned sel, const G* gx, const G* gy, G* mag, float* ang, int w, int norm, bool fuse = false) {
  if constexpr (std::is_same_v<G, float>)
    if (fuse && (sel & 12) && resultRow32f(sel, gx, gy, mag, ang, w, norm)) return;
  if (sel & 4) {
    if (norm == NormL1)
      l1Row(gx, gy, mag, w);
    else
      l2Row(gx, gy, mag, w);
  }
  if (sel & 8) angleRow(gy, gx, ang, w);
}

// Kernel: block w x h, every source pixel up to r beyond the block readable. Steps in elements of their
// images (a three-channel source step counts channel elements). sel: 1 gx, 2 gy, 4 magnitude, 8 angle.
template <int OP, bool FIVE, class T, int CH>
void kernel(unsigned sel, const T* src, intptr_t ss, typename Num<T>::G* gx, intptr_t gxs, typename Num<T>::G* gy,
            intptr_t gys, typename Num<T>::G* mag, intptr_t ms, float* ang, intptr_t as, int w, int h, int norm,
            uint8_t* buf, bool fuse) {
  using A = typename Num<T>::A;
  using G = typename Num<T>::G;
  G* const rowX = reinterpret_cast<G*>(buf);
  G* const rowY = rowX + w;
  if (!(sel & 1)) gx = rowX, gxs = 0;
  if (!(sel & 2)) gy = rowY, gys = 0;
  for (int y = 0; y < h; ++y, src += ss) {
    if constexpr (CH == 1) rowScalar<OP, FIVE, T>(src, ss, gx, gy, rowVector<OP, FIVE, T>(src, ss, gx, gy, w), w);
    for (int x = 0; x < w && CH != 1; ++x) {
      A bx = 0, by = 0;
      auto bm = sq<T>(A(0), A(0));
      for (int c = 0; c < CH; ++c) {
        A ex, ey;
        pixelAt<OP, FIVE, T, CH>(src + x * CH + c, ss, ex, ey);
        if constexpr (CH == 1) {
          bx = ex, by = ey;
        } else {
          // Strictly greater wins, so ties keep the lower channel and a NaN never takes over.
          const auto m = sq<T>(ex, ey);
          if (c == 0 || m > bm) bx = ex, by = ey, bm = m;
        }
      }
      gx[x] = store<G>(bx);
      gy[x] = store<G>(by);
    }
    if (sel & 12) resultRow(sel, gx, gy, mag, ang, w, norm, fuse);
    if (sel & 4) mag += ms;
    if (sel & 8) ang += as;
    gx += gxs;
    gy += gys;
  }
}

template <class T, int CH>
void mirrorCopy(const T* s, int32_t ssB, Size2D sr, T* d, int32_t dsB, Size2D dr, int top, int left) {
  if constexpr (sizeof(T) == 1) {
    const Wyq8u* a = reinterpret_cast<const Wyq8u*>(s);
    Wyq8u* b = reinterpret_cast<Wyq8u*>(d);
    if constexpr (CH == 1) WYQ_FN(wyqiCopyMirrorBorder_8u_C1R)(a, ssB, sr, b, dsB, dr, top, left);
    else WYQ_FN(wyqiCopyMirrorBorder_8u_C3R)(a, ssB, sr, b, dsB, dr, top, left);
  } else if constexpr (sizeof(T) == 2) {
    const Wyq16u* a = reinterpret_cast<const Wyq16u*>(s);
    Wyq16u* b = reinterpret_cast<Wyq16u*>(d);
    if constexpr (CH == 1) WYQ_FN(wyqiCopyMirrorBorder_16u_C1R)(a, ssB, sr, b, dsB, dr, top, left);
    else WYQ_FN(wyqiCopyMirrorBorder_16u_C3R)(a, ssB, sr, b, dsB, dr, top, left);
  } else {
    if constexpr (CH == 1) WYQ_FN(wyqiCopyMirrorBorder_32f_C1R)(s, ssB, sr, d, dsB, dr, top, left);
    else WYQ_FN(wyqiCopyMirrorBorder_32f_C3R)(s, ssB, sr, d, dsB, dr, top, left);
  }
}

// Stripe copy: stripe (sx, sy, sw, sh) in region coordinates into st (row pitch sts elements). Replicate
// clamps each axis on its own, and only on bordered sides; constant puts the value wherever either axis
// lies beyond a bordered side; mirror hands the part in region or memory to the mirror border copy.
template <class T, int CH>
void copyStripe(const T* src, intptr_t ss, int W, int H, T* st, intptr_t sts, int sx, int sy, int sw, int sh,
                int border, const T* val, int r) {
  const bool bt = !(border & 0x10), bb = !(border & 0x20), bl = !(border & 0x40), br = !(border & 0x80);
  const int kind = border & 0xF;
  if (kind == BorderMirr) {
    const int T0 = sy < 0 && bt ? r : 0, B0 = sy + sh > H && bb ? r : 0;
    const int L0 = sx < 0 && bl ? r : 0, R0 = sx + sw > W && br ? r : 0;
    mirrorCopy<T, CH>(src + (sy + T0) * ss + static_cast<intptr_t>(sx + L0) * CH, static_cast<int32_t>(ss * sizeof(T)),
                      Size2D{sw - L0 - R0, sh - T0 - B0}, st, static_cast<int32_t>(sts * sizeof(T)), Size2D{sw, sh},
                      T0, L0);
    return;
  }
  const bool repl = kind == BorderRepl;
  for (int i = 0; i < sh; ++i) {
    int y = sy + i;
    bool cy = false;
    if (y < 0 && bt) repl ? (void)(y = 0) : (void)(cy = true);
    if (y >= H && bb) repl ? (void)(y = H - 1) : (void)(cy = true);
    T* d = st + i * sts;
    const T* row = src + y * ss;
    for (int j = 0; j < sw; ++j, d += CH) {
      int x = sx + j;
      bool cx = false;
      if (x < 0 && bl) repl ? (void)(x = 0) : (void)(cx = true);
      if (x >= W && br) repl ? (void)(x = W - 1) : (void)(cx = true);
      memcpy(d, cy || cx ? val : row + static_cast<intptr_t>(x) * CH, sizeof(T) * CH);
    }
  }
}

template <class T>
constexpr int rowArea() { return sizeof(T) == 1 ? 4 : 8; }

// The pieces of a bordered region (or the whole region in memory) with the results of sel.
template <int OP, bool FIVE, class T, int CH>
void pieces(unsigned sel, const T* src, intptr_t ss, typename Num<T>::G* gx, intptr_t gxs, typename Num<T>::G* gy,
            intptr_t gys, typename Num<T>::G* mag, intptr_t ms, float* ang, intptr_t as, int W, int H, int norm,
            int border, const T* val, uint8_t* buf, bool fuse) {
  constexpr int r = FIVE ? 2 : 1, n = 3 * r;
  // Moves each result to the first output pixel of a block; unselected results stay as they are.
  auto run = [&](const T* s, intptr_t sst, int bx, int by, int bw, int bh) {
    kernel<OP, FIVE, T, CH>(sel, s, sst, gx ? gx + by * gxs + bx : nullptr, gxs, gy ? gy + by * gys + bx : nullptr, gys,
                            mag ? mag + by * ms + bx : nullptr, ms, ang ? ang + by * as + bx : nullptr, as, bw, bh,
                            norm, buf, fuse);
  };
  if ((border & 0xF0) == 0xF0) {
    run(src, ss, 0, 0, W, H);
    return;
  }
  T* const area = reinterpret_cast<T*>(buf + static_cast<intptr_t>(rowArea<T>()) * W);
  const int shortSide = W < H ? W : H;
  if (shortSide < (FIVE ? 8 : 4)) {
    const intptr_t p = static_cast<intptr_t>(W + 2 * r) * CH;
    copyStripe<T, CH>(src, ss, W, H, area, p, -r, -r, W + 2 * r, H + 2 * r, border, val, r);
    run(area + r * p + r * CH, p, 0, 0, W, H);
    return;
  }
  int J = 0, B = 0, L = 0, R = 0;
  const intptr_t wide = static_cast<intptr_t>(W + 2 * r) * CH, narrow = static_cast<intptr_t>(n) * CH;
  if (!(border & 0x10)) {
    copyStripe<T, CH>(src, ss, W, H, area, wide, -r, -r, W + 2 * r, n, border, val, r);
    run(area + r * wide + r * CH, wide, 0, 0, W, r);
    J = r;
  }
  if (!(border & 0x20)) {
    copyStripe<T, CH>(src, ss, W, H, area, wide, -r, H - 2 * r, W + 2 * r, n, border, val, r);
    run(area + r * wide + r * CH, wide, 0, H - r, W, r);
    B = r;
  }
  const int P = H - J - B;
  if (!(border & 0x40)) {
    copyStripe<T, CH>(src, ss, W, H, area, narrow, -r, J - r, n, P + 2 * r, border, val, r);
    run(area + r * narrow + r * CH, narrow, 0, J, r, P);
    L = r;
  }
  if (!(border & 0x80)) {
    copyStripe<T, CH>(src, ss, W, H, area, narrow, W - 2 * r, J - r, n, P + 2 * r, border, val, r);
    run(area + r * narrow + r * CH, narrow, W - r, J, r, P);
    R = r;
  }
  run(src + J * ss + static_cast<intptr_t>(L) * CH, ss, L, J, W - L - R, P);
}

template <int OP, bool FIVE, class T, int CH>
void drive(const T* src, intptr_t ss, typename Num<T>::G* gx, intptr_t gxs, typename Num<T>::G* gy, intptr_t gys,
           typename Num<T>::G* mag, intptr_t ms, float* ang, intptr_t as, int W, int H, int norm, int border,
           const T* val, uint8_t* buf) {
  const unsigned sel = (gx ? 1u : 0u) | (gy ? 2u : 0u) | (mag ? 4u : 0u) | (ang ? 8u : 0u);
  const bool fuse = sizeof(typename Num<T>::G) == 4 && (sel & 8) && fusedEnvironment();
  // With gx and gy in the caller's images, a bordered region's pieces leave the magnitude and the angle
  // to whole rows afterwards: the stripes a pixel or two wide would otherwise call them once a row each,
  // and both give every element the same bits wherever it lies in the row.
  if ((border & 0xF0) == 0xF0 || (sel & 3) != 3 || !(sel & 12)) {
    pieces<OP, FIVE, T, CH>(sel, src, ss, gx, gxs, gy, gys, mag, ms, ang, as, W, H, norm, border, val, buf, fuse);
  } else {
    pieces<OP, FIVE, T, CH>(3, src, ss, gx, gxs, gy, gys, nullptr, 0, nullptr, 0, W, H, norm, border, val, buf, fuse);
    for (int y = 0; y < H; ++y)
      resultRow(sel, gx + y * gxs, gy + y * gys, mag ? mag + y * ms : nullptr, ang ? ang + y * as : nullptr, W, norm,
                fuse);
  }
  if (fuse) endFused();
}

inline StatusCode stepCheck(int32_t step, int e) {
  if (step <= 0) return ErrStep;
  return step % e ? ErrStepAlign : StatusOk;
}

// The shared checks, in their order: border word, source, its step, buffer, each given result's step
// (the norm with the magnitude), then the size.
StatusCode params(int es, int eg, const void* src, int32_t ss, const void* gx, int32_t gxs, const void* gy,
                  int32_t gys, const void* mag, int32_t ms, const void* ang, int32_t as, Size2D roi, NormFlag norm,
                  BorderWord border, const void* buf) {
  const uint32_t bw = static_cast<uint32_t>(border);
  if (bw >= 256 || (bw != 0xF0 && (bw & 0xF) != BorderRepl && (bw & 0xF) != BorderMirr && (bw & 0xF) != BorderConst))
    return ErrBorder;
  if (!src) return ErrNullPointer;
  if (StatusCode s = stepCheck(ss, es)) return s;
  if (!buf) return ErrNullPointer;
  if (gx)
    if (StatusCode s = stepCheck(gxs, eg)) return s;
  if (gy)
    if (StatusCode s = stepCheck(gys, eg)) return s;
  if (mag) {
    if (StatusCode s = stepCheck(ms, eg)) return s;
    if (norm != NormL1 && norm != NormL2) return ErrBadArgument;
  }
  if (ang)
    if (StatusCode s = stepCheck(as, 4)) return s;
  if (roi.width <= 0 || roi.height <= 0) return ErrSize;
  return StatusOk;
}

template <int OP, class T, int CH>
StatusCode entry(const T* src, int32_t ss, typename Num<T>::G* gx, int32_t gxs, typename Num<T>::G* gy, int32_t gys,
                 typename Num<T>::G* mag, int32_t ms, float* ang, int32_t as, Size2D roi, MaskCode mask,
                 NormFlag norm, BorderWord border, const T* val, uint8_t* buf) {
  using G = typename Num<T>::G;
  const int es = sizeof(T), eg = sizeof(G);
  if (StatusCode s = params(es, eg, src, ss, gx, gxs, gy, gys, mag, ms, ang, as, roi, norm, border, buf)) return s;
  if (CH == 3 && !val) return ErrNullPointer;
  if (mask != Mask3x3 && !(OP == Sobel && mask == Mask5x5)) return ErrMaskSize;
  const intptr_t sse = ss / es, gxe = gx ? gxs / eg : 0, gye = gy ? gys / eg : 0, mse = mag ? ms / eg : 0,
                 ase = ang ? as / 4 : 0;
  if (mask == Mask5x5) {
    if constexpr (OP == Sobel)
      drive<OP, true, T, CH>(src, sse, gx, gxe, gy, gye, mag, mse, ang, ase, roi.width, roi.height, norm, border, val,
                             buf);
  } else {
    drive<OP, false, T, CH>(src, sse, gx, gxe, gy, gye, mag, mse, ang, ase, roi.width, roi.height, norm, border, val,
                            buf);
  }
  return StatusOk;
}

}  // namespace
}  // namespace feature
}  // namespace image
WYQ_NS_END

namespace wf = ::wyq::WYQ_CODE::image::feature;

extern "C" StatusCode WYQ_FN(wyqiGradientVectorGetBufferSize)(Size2D roiSize, MaskCode mask, ElemType dataType,
                                                            int32_t numChannels, int32_t* pBufferSize) {
  if (!pBufferSize) return ErrNullPointer;
  if (roiSize.width < 1 || roiSize.height < 1) return ErrSize;
  if (mask != Mask3x3 && mask != Mask5x5) return ErrMaskSize;
  if (dataType != Elem8u && dataType != Elem16u && dataType != Elem16s && dataType != Elem32f) return ErrDataType;
  if (numChannels != 1 && numChannels != 3) return ErrChannels;
  const int64_t W = roiSize.width, H = roiSize.height, k = mask == Mask3x3 ? 3 : 5;
  const int64_t e = dataType == Elem8u ? 1 : dataType == Elem32f ? 4 : 2;
  const int64_t s = W < H ? W : H, l = W > H ? W : H;
  const int64_t n = s < (k == 3 ? 4 : 8) ? s + k - 1 : (k == 3 ? 3 : 6), m = l + k - 1;
  // In 64 bits: a wrapped 32-bit figure would let the gradient functions write past the caller's buffer.
  const int64_t size = e * numChannels * n * m + (e == 1 ? 4 : 8) * W;
  if (size > 0x7FFFFFFF) {
    *pBufferSize = 0;
    return ErrSizeOverflow;
  }
  *pBufferSize = static_cast<int32_t>(size);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiGradientVectorGetBufferSize);

#define WYQ_GRAD_C1(OP, TW, S, G)                                                                               \
  extern "C" StatusCode WYQ_FN(wyqiGradientVector##OP##_##TW##_C1R)(                                            \
      const S* pSrc, int32_t srcStep, G* pGx, int32_t gxStep, G* pGy, int32_t gyStep, G* pMag, int32_t magStep, \
      Wyq32f* pAngle, int32_t angleStep, Size2D roiSize, MaskCode mask, NormFlag normType, BorderWord borderType, \
      S borderValue, Wyq8u* pBuffer) {                                                                            \
    return wf::entry<wf::OP, S, 1>(pSrc, srcStep, pGx, gxStep, pGy, gyStep, pMag, magStep, pAngle, angleStep, roiSize, \
                             mask, normType, borderType, &borderValue, pBuffer);                                  \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiGradientVector##OP##_##TW##_C1R);

#define WYQ_GRAD_C3(OP, TW, S, G)                                                                               \
  extern "C" StatusCode WYQ_FN(wyqiGradientVector##OP##_##TW##_C3C1R)(                                          \
      const S* pSrc, int32_t srcStep, G* pGx, int32_t gxStep, G* pGy, int32_t gyStep, G* pMag, int32_t magStep, \
      Wyq32f* pAngle, int32_t angleStep, Size2D roiSize, MaskCode mask, NormFlag normType, BorderWord borderType, \
      const S* pBorderValue, Wyq8u* pBuffer) {                                                                    \
    return wf::entry<wf::OP, S, 3>(pSrc, srcStep, pGx, gxStep, pGy, gyStep, pMag, magStep, pAngle, angleStep,   \
                                   roiSize, mask, normType, borderType, pBorderValue, pBuffer);                  \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiGradientVector##OP##_##TW##_C3C1R);

#define WYQ_GRAD_TYPES(OP, X)                                                          \
  X(OP, 8u16s, Wyq8u, Wyq16s) X(OP, 16u32f, Wyq16u, Wyq32f) X(OP, 16s32f, Wyq16s, Wyq32f) \
  X(OP, 32f, Wyq32f, Wyq32f)

WYQ_GRAD_TYPES(Sobel, WYQ_GRAD_C1)
WYQ_GRAD_TYPES(Scharr, WYQ_GRAD_C1)
WYQ_GRAD_TYPES(Prewitt, WYQ_GRAD_C1)
WYQ_GRAD_TYPES(Sobel, WYQ_GRAD_C3)
WYQ_GRAD_TYPES(Scharr, WYQ_GRAD_C3)
WYQ_GRAD_TYPES(Prewitt, WYQ_GRAD_C3)
