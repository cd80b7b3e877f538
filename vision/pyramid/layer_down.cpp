// Layer down: size queries, spec initialisation and processing of the six instances.
//
// Regular spec (k < w and k < H of the initialisation), regions in address order from the block S (P the
// pointer size, t the tap size, X64 = 16 on x86-64 and 0 on ia32, Wm = max(w, 2k), Hm = max(H, 2k),
// A4 = align4(c · Wm)):
//   taps         tapsAddress(S)                                   k taps
//   work         align32(S + t·k + 80 + X64)                       Hm intermediate rows, then the temporary line
//   slot         S + D, D = t·k + 112 + X64 + work size            P bytes: the record's address
//   level list   slot + P                                          n + 1 Size2D
//   record R     align32(slot + P + 32 + 8n)                       LayerDownConv, then four tables of k addresses
//   ring lines   align32(R + |record| + 4Pk + 32)                  k lines of 4·A4 bytes
//   strips 1, 2, tapsX8, tapsX4f                                   as the ia32 table places them, from the
//                                                                  bound of the ring lines on
// On ia32 this is the documented placement to the byte. Small spec: taps, then the work area (result
// image, bordered copy behind it, the temporary line over the dead copy), then the second work area.
//
// A regular spec also serves small calls (k ≥ the call's width or height). Their scratch stays in the work
// area when it fits there; otherwise it goes behind the whole regular layout, which the size query counts,
// so it never overwrites the slot, the level list or the record that later calls read.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <type_traits>

#include "frame/export.h"
#include "frame/fpenv.h"
#include "simd/first_nan_add.h"
#include "simd/simd.h"
#include "vision/pyramid/down.h"
#include "vision/pyramid/levels.h"
#include "vision/pyramid/spec.h"
#include "wyq/wyqvision.h"

WYQ_NS_BEGIN
namespace pyramid {
namespace {

template <class T> struct DownType;
template <> struct DownType<Wyq8u> { using Tap = Wyq16s; using I = int16_t; static constexpr int32_t code = 1, shift = 15; };
template <> struct DownType<Wyq16u> { using Tap = Wyq16s; using I = int32_t; static constexpr int32_t code = 5, shift = 11; };
template <> struct DownType<Wyq32f> { using Tap = Wyq32f; using I = float; static constexpr int32_t code = 13, shift = 0; };

constexpr int64_t kP = sizeof(void*), kX64 = sizeof(void*) == 8 ? 16 : 0;
constexpr int64_t kRecord = sizeof(LayerDownConv);

inline int64_t al4(int64_t v) { return (v + 3) & ~int64_t(3); }
inline int64_t al8(int64_t v) { return (v + 7) & ~int64_t(7); }
inline int64_t al32(int64_t v) { return (v + 31) & ~int64_t(31); }

// Intermediate row stride in elements for a width (8u: align8 of the elements, 16u and 32f: align4).
inline int64_t interStride(int32_t type, int64_t c, int64_t w) { return type == 1 ? al8(c * w) : al4(c * w); }
inline int64_t interElem(int32_t type) { return type == 1 ? 2 : 4; }
inline int64_t srcElem(int32_t type) { return type == 1 ? 1 : type == 5 ? 2 : 4; }

// The scratch of a small call of w × H (from its base): result rows, then the bordered copy or the
// temporary line of the resampling, whichever is longer.
inline int64_t smallNeed(int32_t type, int64_t c, int64_t w, int64_t H, int64_t k) {
  const int64_t h = k / 2, ie = interElem(type), rs = interStride(type, c, w);
  const int64_t result = ie * rs * H, bord = (w + 2 * h) * (H + 2 * h) * c * ie, line = 4 * (rs > H ? rs : H);
  return result + (bord > line ? bord : line);
}

// Every address of a spec at S, as offsets (int64) from address 0 (S itself may be any value).
struct Layout {
  int64_t taps, work, slot, levels, rec, tables, ring, sr1, sr2, tX8, tX4f, end;
  int64_t workSize, ringLine, strip, smallBase, smallEnd;
};

Layout layoutOf(int64_t S, int32_t type, int64_t c, int64_t w, int64_t H, int64_t k, int64_t n, bool regular) {
  Layout L{};
  const int64_t h = k / 2, t = type == 13 ? 4 : 2;
  L.taps = static_cast<int64_t>(tapsAddress(reinterpret_cast<void*>(static_cast<uintptr_t>(S))));
  L.work = al32(S + t * k + 80 + kX64);
  if (!regular) {
    L.smallBase = L.work;
    L.smallEnd = L.work + smallNeed(type, c, w, H, k);
    L.end = al32(L.smallEnd);  // the second work area starts here; nothing reads it
    return L;
  }
  const int64_t Wm = w > 2 * k ? w : 2 * k, Hm = H > 2 * k ? H : 2 * k, A4 = al4(c * Wm);
  L.workSize = interElem(type) * interStride(type, c, Wm) * Hm + 4 * (A4 > Hm ? A4 : Hm);
  L.slot = S + t * k + 112 + kX64 + L.workSize;
  L.levels = L.slot + kP;
  L.rec = al32(L.slot + kP + 32 + 8 * n);
  L.tables = L.rec + kRecord;
  L.ringLine = 4 * A4;
  const int64_t tableEnd = L.tables + 4 * kP * k;
  L.ring = al32(tableEnd + 32);
  const int64_t sr1Bound = tableEnd + 64 + 4 * k * A4;
  const int64_t rsRaw = (k + h - 1) * c * srcElem(type), X = (rsRaw + 32) * k;
  L.strip = al32(rsRaw);
  L.sr1 = al32(sr1Bound);
  L.sr2 = al32(sr1Bound + 32 + X);
  L.tX8 = al32(sr1Bound + 64 + 2 * X);
  L.tX4f = type == 13 ? 0 : al32(sr1Bound + 80 + 2 * X + 16 * h) + 32;
  L.end = (type == 13 ? L.tX8 : L.tX4f) + 16 * (h + 1);
  // Small calls: the larger of a full-height call k wide and a full-width call k high.
  const int64_t wk = w < k ? w : k, hk = H < k ? H : k;
  const int64_t a = smallNeed(type, c, wk, H, k), b = smallNeed(type, c, w, hk, k);
  const int64_t need = a > b ? a : b;
  L.smallBase = need <= L.workSize ? L.work : al32(L.end);
  L.smallEnd = L.smallBase + need;
  return L;
}

// The spec size of the formula (ia32), in 64 bits.
int64_t partSize(int32_t type, int64_t c, int64_t w, int64_t H, int64_t k, int64_t n, bool regular) {
  const int64_t h = k / 2;
  if (!regular) {
    const int64_t B = type == 13 ? al4(c * w) : al8(c * w);
    const int64_t per = type == 1 ? 2 : type == 5 ? 4 : 8;
    return (4 * B + (type == 13 ? 56 : 54)) * k + per * c * k * (k + h) + 4 * c * (B > H ? B : H) +
           4 * (H + k) * (B + k) + 244;
  }
  const int64_t Wm = w > 2 * k ? w : 2 * k, Hm = H > 2 * k ? H : 2 * k, A4 = al4(c * Wm), A8 = al8(c * Wm);
  const int64_t mx = A4 > Hm ? A4 : Hm;
  if (type == 1)
    return 96 * h + k * ((c == 1 ? 2 : 6) * (k + h) + (c == 1 ? 110 : 106) + 4 * A4) + 4 * mx + 2 * (A8 * Hm + k) + 8 * n + 348;
  if (type == 5)
    return 96 * h + k * ((c == 1 ? 4 : 12) * (k + h) + (c == 1 ? 110 : 102) + 4 * A4) + 4 * A4 * Hm + 4 * mx + 8 * n + 348;
  return 112 * h + k * ((c == 1 ? 8 : 24) * (k + h) + (c == 1 ? 104 : 88) + 4 * A4) + 4 * A4 * Hm + 4 * (mx + k) + 8 * n + 364;
}

// The reported size: the formula or, where it is short (x86-64, or small calls of a regular spec), the
// largest end of the layout over the 32 block addresses modulo 32. A double bound of every term comes
// first, so that the exact 64-bit evaluation never overflows; the exact size then decides.
StatusCode specSize(int32_t type, int32_t c, int32_t w, int32_t H, int32_t k, int32_t n, bool regular, int32_t* out) {
  const double dw = w, dH = H, dk = k;
  const double est = (dw + 4 * dk) * (dH + 4 * dk) * 16.0 * c + dk * dk * 64.0 * c + 8.0 * n + 4096.0;
  if (est > 1e17) return ErrSizeOverflow;
  int64_t size = partSize(type, c, w, H, k, n, regular);
  for (int64_t s = 0; s < 32; ++s) {
    const Layout L = layoutOf(s, type, c, w, H, k, n, regular);
    const int64_t end = (L.end > L.smallEnd ? L.end : L.smallEnd) - s;
    if (end > size) size = end;
  }
  if (size > INT32_MAX) return ErrSizeOverflow;
  *out = static_cast<int32_t>(size);
  return StatusOk;
}

template <class T, int C>
StatusCode getSize(Size2D roi, float rate, int32_t k, int32_t* pSpecSize, int32_t* pBufSize) {
  if (!pSpecSize || !pBufSize) return ErrNullPointer;
  if (roi.height < 1 || roi.width < 1) return ErrSize;
  if (!rateOk(rate) || k < 3 || (k & 1) == 0) return ErrBadArgument;
  const bool regular = k < roi.width && k < roi.height;
  int32_t n = 0;
  int64_t buf = 0;
  if (regular) {
    buf = 8 * static_cast<int64_t>(roi.width > roi.height ? roi.width : roi.height);
    if (buf > INT32_MAX) return ErrSizeOverflow;
    n = levelCount(roi, rate);
  }
  int32_t size = 0;
  const StatusCode st = specSize(DownType<T>::code, C, roi.width, roi.height, k, n, regular, &size);
  if (st != StatusOk) return st;
  if (regular) *pBufSize = static_cast<int32_t>(buf);
  *pSpecSize = size;
  return StatusOk;
}

template <class V>
inline void putAt(uint8_t* block, size_t off, V v) {
  memcpy(block + off, &v, sizeof v);
}

template <class T, int C>
StatusCode init(LayerDownSpec** ppSpec, Size2D roi, float rate, const typename DownType<T>::Tap* kernel, int32_t k,
                int32_t mode, Wyq8u* block, Wyq8u* buffer) {
  using Tap = typename DownType<T>::Tap;
  constexpr int32_t type = DownType<T>::code;
  if (mode != 2) return ErrBadArgument;
  const bool regular = k < roi.width && k < roi.height;
  if (!ppSpec || !kernel || !block || (regular && !buffer)) return ErrNullPointer;
  if (roi.height < 1 || roi.width < 1) return ErrSize;
  if (!rateOk(rate) || k < 3 || (k & 1) == 0) return ErrBadArgument;

  const int32_t n = regular ? writeLevels(roi, rate, buffer) : 0;
  const int64_t S = static_cast<int64_t>(reinterpret_cast<uintptr_t>(block));
  const Layout L = layoutOf(S, type, C, roi.width, roi.height, k, n, regular);
  auto addr = [](int64_t a) { return reinterpret_cast<void*>(static_cast<uintptr_t>(a)); };
  putAt(block, offsetof(LayerDownSpec, kernelSize), k);
  putAt(block, offsetof(LayerDownSpec, elemType), type);
  putAt(block, offsetof(LayerDownSpec, initWidth), roi.width);
  putAt(block, offsetof(LayerDownSpec, initHeight), roi.height);
  putAt(block, offsetof(LayerDownSpec, taps), addr(L.taps));
  putAt(block, offsetof(LayerDownSpec, work), addr(L.work));

  const int32_t h = k / 2;
  Tap* taps = static_cast<Tap*>(addr(L.taps));
  bool symmetric = true;
  for (int32_t d = 1; d <= h; ++d) {
    const Tap a = kernel[h - d], b = kernel[h + d];
    if constexpr (sizeof(Tap) == 2) symmetric &= a == b;
    else symmetric &= !(a - b > kTiny || b - a > kTiny);
  }
  if constexpr (sizeof(Tap) == 2) {
    int32_t sumL = 0;
    for (int32_t j = 0; j < h; ++j) sumL += kernel[j];
    const int32_t sum = kernel[h] + 2 * sumL;
    const int32_t sh = type == 1 ? 1 : 2;
    // The quotient is shifted as a 32-bit number and saturated to int16 (raw kernels far from unit gain).
    auto tap = [&](Tap v) -> Tap {
      if (sum == 0) return v;
      const int32_t q = (int32_t(v) * 16384 / sum) >> sh;
      return static_cast<Tap>(q > 32767 ? 32767 : q < -32768 ? -32768 : q);
    };
    for (int32_t j = 0; j < h; ++j) taps[j] = taps[k - 1 - j] = tap(kernel[j]);
    taps[h] = tap(kernel[h]);
  } else {
    float sumL = 0.0f;
    for (int32_t j = 0; j < h; ++j) sumL += kernel[j];
    const float sum = kernel[h] + 2.0f * sumL;
    const bool scale = sum > kTiny || sum < -kTiny;
    for (int32_t j = 0; j < h; ++j) taps[j] = taps[k - 1 - j] = scale ? kernel[j] / sum : kernel[j];
    taps[h] = scale ? kernel[h] / sum : kernel[h];
  }

  if (regular) {
    LayerDownConv* rec = static_cast<LayerDownConv*>(addr(L.rec));
    void** tables = static_cast<void**>(addr(L.tables));
    LayerDownConv r;
    memset(&r, 0, sizeof r);
    r.srcRows = const_cast<const void**>(tables);
    r.shortRows1 = tables + k;
    r.shortRows2 = tables + 2 * k;
    r.filteredRows = tables + 3 * k;
    for (int32_t j = 0; j < k; ++j) {
      r.shortRows1[j] = addr(L.sr1 + j * L.strip);
      r.shortRows2[j] = addr(L.sr2 + j * L.strip);
      r.filteredRows[j] = addr(L.ring + j * L.ringLine);
    }
    r.tapsX8 = addr(L.tX8);
    r.tapsX4f = type == 13 ? nullptr : static_cast<float*>(addr(L.tX4f));
    for (int32_t d = 0; d <= h; ++d) {
      if constexpr (sizeof(Tap) == 2) {
        for (int i = 0; i < 8; ++i) static_cast<int16_t*>(r.tapsX8)[8 * d + i] = taps[h + d];
        for (int i = 0; i < 4; ++i) r.tapsX4f[4 * d + i] = static_cast<float>(taps[h + d]);
      } else {
        for (int i = 0; i < 4; ++i) static_cast<float*>(r.tapsX8)[4 * d + i] = taps[h + d];
      }
    }
    r.slot = static_cast<LayerDownConv**>(addr(L.slot));
    r.bandRows = 0;
    const double rd = static_cast<double>(rate);
    if (rd > 1.99998 && rd < 2.00002)
      r.path = type != 13 && k == 5 && kernel[0] == 1 && kernel[1] == 4 && kernel[2] == 6 ? kPathBinomial : kPathRate2;
    else
      r.path = kPathGeneral;
    // The record's word at 24 is written (0) only for 32f: keep the block's bytes otherwise.
    if (type != 13) memcpy(&r.unused24, reinterpret_cast<uint8_t*>(rec) + offsetof(LayerDownConv, unused24), sizeof(void*));
    memcpy(rec, &r, sizeof r);
    *r.slot = rec;
    memcpy(addr(L.levels), buffer, 8 * (static_cast<size_t>(n) + 1));
    putAt(block, offsetof(LayerDownSpec, conv), addr(L.rec));
    putAt(block, offsetof(LayerDownSpec, levels), addr(L.levels));
    putAt(block, offsetof(LayerDownSpec, levelCount), n);
  } else {
    putAt(block, offsetof(LayerDownSpec, levels), static_cast<void*>(nullptr));
    putAt(block, offsetof(LayerDownSpec, conv), addr(L.end));
  }
  putAt(block, offsetof(LayerDownSpec, mode), int32_t(2));
  putAt(block, offsetof(LayerDownSpec, rate), rate);
  putAt(block, offsetof(LayerDownSpec, freeSize), int32_t(1));
  *ppSpec = reinterpret_cast<LayerDownSpec*>(block);
  return symmetric ? StatusOk : WarnKernelNotSymmetric;
}

// One bilinear value between a and b (a at the lower index) with fraction f. 32f: the sum in its written
// order, so that where both products are NaN b's survives in every build (f is never NaN, so each product
// keeps its one NaN whichever way the compiler orders it).
template <class I>
inline I lerp(I a, I b, float f) {
  if constexpr (sizeof(I) == 4 && static_cast<I>(0.5) != 0) {
    return simd::addKeepingFirstNaN(b * f, (1.0f - f) * a);
  } else if constexpr (sizeof(I) == 2) {
    // int16 a and b with f in [0, 1): the sum lies within ±32768.5, so the truncation neither saturates nor
    // meets a NaN, and the plain conversion (which vectorises) is truncSat32's value.
    const int32_t v = static_cast<int32_t>((static_cast<float>(b) * f + 0.5f) + static_cast<float>(a) * (1.0f - f));
    return static_cast<I>(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
  } else {
    return truncSat32((static_cast<float>(b) * f + 0.5f) + static_cast<float>(a) * (1.0f - f));
  }
}
template <class I>
inline float asFloat(I v) {
  if constexpr (sizeof(I) == 4 && static_cast<I>(0.5) == 0) return toFloat(int64_t(v));
  else return static_cast<float>(v);
}

template <class T, int C>
StatusCode layerDown(const T* pSrc, int32_t srcStep, Size2D sr, T* pDst, int32_t dstStep, Size2D dr, LayerDownSpec* pSpec) {
  using I = typename DownType<T>::I;
  constexpr int32_t type = DownType<T>::code;
  constexpr int64_t e = sizeof(T);
  if (!pSrc || !pDst || !pSpec) return ErrNullPointer;
  if (sr.height < 1 || sr.width < 1) return ErrSize;
  if (srcStep < C * e * sr.width || dstStep < C * e * static_cast<int64_t>(dr.width)) return ErrStep;
  if (srcStep % e != 0 || dstStep % e != 0) return ErrStepAlign;
  const LayerDownSpec hd = loadHeader<LayerDownSpec>(pSpec);
  if (!rateOk(hd.rate)) return ErrBadArgument;
  Size2D want{0, 0};
  bool listed = false;
  if (hd.levels) {
    const Size2D* lv = static_cast<const Size2D*>(hd.levels);
    for (int32_t i = 0; i < hd.levelCount && !listed; ++i) {
      Size2D a;
      memcpy(&a, lv + i, sizeof a);
      if (a.width == sr.width && a.height == sr.height) {
        memcpy(&want, lv + i + 1, sizeof want);
        listed = true;
      }
    }
  }
  if (!listed) {
    if (hd.freeSize != 1) return ErrBadArgument;
    want = reduce(sr, hd.rate);
  }
  if (dr.width != want.width || dr.height != want.height) return ErrSize;
  // The work areas hold a source of at most the initialised size, of the initialised type.
  if (sr.width > hd.initWidth || sr.height > hd.initHeight) return ErrSize;
  if (hd.elemType != type) return ErrSpecMismatch;

  // 8u and 16u results never depend on the caller's rounding mode; 32f follows it.
  const FpEnvGuard env = sizeof(T) == 4 ? FpEnvGuard::untouched() : FpEnvGuard::rounding(0u);
  const int32_t k = hd.kernelSize, w = sr.width, H = sr.height;
  const bool regularCall = k < w && k < H;
  const float rate = hd.rate;
  const double rd = static_cast<double>(rate);
  const bool rate2 = rd >= 1.99998 && rd <= 2.00002;
  LayerDownConv* conv = static_cast<LayerDownConv*>(hd.conv);
  const int32_t stride = static_cast<int32_t>(interStride(type, C, w));
  const int32_t stepEl = static_cast<int32_t>(srcStep / e);
  I* inter = static_cast<I*>(hd.work);

  if (regularCall) {
    LayerDownConv rc;
    memcpy(&rc, conv, sizeof rc);
    if constexpr (sizeof(T) == 1 && C == 1) {
      if (rc.path != kPathGeneral && k == 5) {
        if (rc.path == kPathBinomial)
          ownPyramidR2Kr146_8u16s_C1R_5x5_R2(pSrc, srcStep, pDst, conv, dstStep, w, H, 5, 18, 3, 0);
        else
          ownPyramidR2_8u16s_C1R_5x5_R2cn(pSrc, srcStep, pDst, conv, dstStep, w, H, 5, 18, 3, 0);
        return StatusOk;
      }
    }
    // At rate 2 the rows convert into the destination as they finish when its shape is the kernel's
    // (every level the size rule gives); the intermediate's first row is then the only scratch.
    if (rate2 && dr.width == (w + 1) / 2 && dr.height == (H + 1) / 2) {
      ownPyramidConvolution<T, I, C>(pSrc, stepEl, inter, conv, stride, w, H, k, DownType<T>::shift, 3, 0, 2, pDst,
                                     static_cast<int32_t>(dstStep / e));
      return StatusOk;
    }
    ownPyramidConvolution<T, I, C>(pSrc, stepEl, inter, conv, stride, w, H, k, DownType<T>::shift, 3, 0,
                                   rate2 ? 2 : 1);
  } else {
    // A small call: in a small spec the work area; in a regular one wherever its layout put the scratch.
    I* base = inter;
    if (hd.levels) {
      const Layout L = layoutOf(static_cast<int64_t>(reinterpret_cast<uintptr_t>(pSpec)), type, C, hd.initWidth,
                                hd.initHeight, k, hd.levelCount, true);
      base = reinterpret_cast<I*>(static_cast<uintptr_t>(L.smallBase));
    }
    inter = base;
    ownPyramidConvolution_sm<T, I, C>(pSrc, srcStep, w, H, hd.taps, k, inter, stride, DownType<T>::shift, k / 2);
  }

  const int32_t dw = dr.width, dh = dr.height;
  auto dstRow = [&](int32_t y) {
    return reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(pDst) + static_cast<ptrdiff_t>(dstStep) * y);
  };
  if (rate2) {
    for (int32_t y = 0; y < dh; ++y) {
      // A regular call's kernels keep the even columns only, packed; the small-call result has them all.
      const I* in = inter + static_cast<size_t>(stride) * 2 * y;
      T* o = dstRow(y);
      if (regularCall) {
        for (int32_t e = 0; e < dw * C; ++e) o[e] = layerOut<T, I>(in[e]);
      } else {
        for (int32_t x = 0; x < dw; ++x)
          for (int32_t c = 0; c < C; ++c) o[x * C + c] = layerOut<T, I>(in[2 * x * C + c]);
      }
    }
    return StatusOk;
  }
  // Bilinear, rows first, in place: the rate exceeds 1, so float(j) * rate >= j and element j of a row
  // reads only elements at or after j, none of them yet overwritten. Four rows share each column's position
  // and fraction.
  auto rowsAt = [&](int32_t r, auto n) {
    I* row[n.value];
    for (int q = 0; q < n.value; ++q) row[q] = inter + static_cast<size_t>(stride) * (r + q);
    for (int32_t j = 0; j < dw; ++j) {
      const float x = static_cast<float>(j) * rate;
      const int32_t i = static_cast<int32_t>(x);
      const float f = x - static_cast<float>(i);
      const bool edge = j == dw - 1 && i + 1 >= w;
      for (int q = 0; q < n.value; ++q)
        for (int32_t c = 0; c < C; ++c) {
          const I a = row[q][i * C + c];
          row[q][j * C + c] = edge ? a : lerp<I>(a, row[q][(i + 1) * C + c], f);
        }
    }
  };
  int32_t r = 0;
  for (; r + 4 <= H; r += 4) rowsAt(r, std::integral_constant<int, 4>{});
  for (; r < H; ++r) rowsAt(r, std::integral_constant<int, 1>{});
  // Columns a destination row at a time (each element depends only on its own two inputs, so the order
  // is free): both rows it reads and the row it writes stay in cache.
  for (int32_t kk = 0; kk < dh; ++kk) {
    const float y = static_cast<float>(kk) * rate;
    const int32_t i = static_cast<int32_t>(y);
    const float f = y - static_cast<float>(i);
    const I* r0 = inter + static_cast<size_t>(stride) * i;
    T* o = dstRow(kk);
    if (kk == dh - 1 && i + 1 >= H) {
      for (int32_t e = 0; e < dw * C; ++e) o[e] = layerOut<T, I>(r0[e]);
    } else {
      const I* r1 = r0 + stride;
      int32_t e = 0;
      if constexpr (sizeof(T) == 4) {
        // lerp lane by lane (the ordered addition is an instruction the compiler does not vectorise).
        using VF = simd::Vec<float, simd::kFloatBytes>;
        constexpr int32_t N = simd::kFloatBytes / 4;
        const VF vf = simd::splat<VF>(f), vg = simd::splat<VF>(1.0f - f);
        for (; e + N <= dw * C; e += N) {
          VF a, b;
          memcpy(&a, r0 + e, sizeof a);
          memcpy(&b, r1 + e, sizeof b);
          const VF v = simd::addKeepingFirstNaN(b * vf, vg * a);
          memcpy(o + e, &v, sizeof v);
        }
      }
      for (; e < dw * C; ++e) o[e] = layerOut<T, I>(lerp<I>(r0[e], r1[e], f));
    }
  }
  return StatusOk;
}

}  // namespace
}  // namespace pyramid
WYQ_NS_END

using namespace wyq::WYQ_CODE::pyramid;

#define WYQ_LAYER_DOWN(T, ET, KT, C)                                                                               \
  extern "C" StatusCode WYQ_FN(wyqiPyramidLayerDownGetSize_##T##_C##C##R)(Size2D srcRoi, Wyq32f rate, int32_t kerSize, \
                                                                         int32_t* pSpecSize, int32_t* pBufSize) { \
    return getSize<ET, C>(srcRoi, rate, kerSize, pSpecSize, pBufSize);                                             \
  }                                                                                                                \
  WYQ_CHECK_SIGNATURE(wyqiPyramidLayerDownGetSize_##T##_C##C##R);                                                  \
  extern "C" StatusCode WYQ_FN(wyqiPyramidLayerDownInit_##T##_C##C##R)(LayerDownSpec * *ppSpec, Size2D srcRoi,        \
                                                                      Wyq32f rate, const KT* pKernel, int32_t kerSize, \
                                                                      int32_t mode, Wyq8u* pSpecMem, Wyq8u* pBuffer) { \
    return init<ET, C>(ppSpec, srcRoi, rate, pKernel, kerSize, mode, pSpecMem, pBuffer);                            \
  }                                                                                                                \
  WYQ_CHECK_SIGNATURE(wyqiPyramidLayerDownInit_##T##_C##C##R);                                                     \
  extern "C" StatusCode WYQ_FN(wyqiPyramidLayerDown_##T##_C##C##R)(const ET* pSrc, int32_t srcStep, Size2D srcRoi,    \
                                                                  ET* pDst, int32_t dstStep, Size2D dstRoi,        \
                                                                  LayerDownSpec* pSpec) {                          \
    return layerDown<ET, C>(pSrc, srcStep, srcRoi, pDst, dstStep, dstRoi, pSpec);                                  \
  }                                                                                                                \
  WYQ_CHECK_SIGNATURE(wyqiPyramidLayerDown_##T##_C##C##R);

WYQ_LAYER_DOWN(8u, Wyq8u, Wyq16s, 1)
WYQ_LAYER_DOWN(8u, Wyq8u, Wyq16s, 3)
WYQ_LAYER_DOWN(16u, Wyq16u, Wyq16s, 1)
WYQ_LAYER_DOWN(16u, Wyq16u, Wyq16s, 3)
WYQ_LAYER_DOWN(32f, Wyq32f, Wyq32f, 1)
WYQ_LAYER_DOWN(32f, Wyq32f, Wyq32f, 3)
