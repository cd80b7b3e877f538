// 16-bit volume convolution with 32-bit taps, an anchor and a divisor, without border handling:
//   D(x, y, z) = R(sum over l, j, i of K[l][j][i] * S(x + ax - i, y + ay - j, z + az - l), divisor),
// R the quotient of the exact sum rounded half to even and saturated to int16, whatever the rounding mode
// and whichever path computes it.
//
// Two paths give that value. The 16-bit path (the fast one) copies the taps reversed into the work buffer
// as int16 and forms 32-bit row sums; it runs only where those sums cannot wrap: every tap in
// [-32767, 32766], the taps' magnitudes summing to at most 65535 (so |sum| <= 65535 * 32768 < 2^31), a
// destination at least 16 wide, and a kernel of 3 or more on every axis. Everything else takes the exact
// path: 64-bit products and sums, the buffer untouched.
//
// Row steps arrive in bytes and are halved by an arithmetic shift (an odd step loses its low bit); plane
// steps are bytes. Neither steps nor anchors are checked: the source must be readable over the window.
#include "image/volume/volume.h"

WYQ_NS_BEGIN
namespace image {
namespace volume {
namespace {

// The divisor's class: 1 (no division), 2^s for s in 1..30 (a shift), or anything else.
struct Divisor {
  int64_t d;
  int shift;
};
inline Divisor classify(int32_t d) {
  Divisor c{d, 0};
  if (d > 1 && (d & (d - 1)) == 0)
    while ((int64_t{1} << c.shift) < d) ++c.shift;
  return c;
}

inline int16_t saturate16(int64_t v) {
  return static_cast<int16_t>(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
}

// s / d rounded half to even, exactly, then saturated. The shift form adds its rounding term at 64 bits,
// so sums near the int32 limits saturate instead of wrapping.
inline int16_t quotient(int64_t s, const Divisor& c) {
  if (c.shift) {
    const int64_t half = (int64_t{1} << (c.shift - 1)) - 1;
    return saturate16((s + half + ((s >> c.shift) & 1)) >> c.shift);
  }
  if (c.d == 1) return saturate16(s);
  int64_t q = s / c.d;
  const int64_t r = s - q * c.d;
  const uint64_t r2 = 2 * static_cast<uint64_t>(r < 0 ? -r : r), ad = static_cast<uint64_t>(c.d < 0 ? -c.d : c.d);
  if (r2 > ad || (r2 == ad && (q & 1))) q += ((s < 0) != (c.d < 0)) ? -1 : 1;
  return saturate16(q);
}

// One accumulator row to the destination row.
void convert32s16s(const int32_t* acc, int16_t* dst, const Divisor& c, intptr_t len) {
  for (intptr_t i = 0; i < len; ++i) dst[i] = quotient(acc[i], c);
}

// Block layout: plane w at src + w * planeStep; planar: the caller's plane array.
struct BlockPlanes {
  const uint8_t* src;
  intptr_t srcPlane;
  uint8_t* dst;
  intptr_t dstPlane;
  const int16_t* source(intptr_t w) const { return reinterpret_cast<const int16_t*>(rowAt(src, srcPlane, w)); }
  int16_t* target(intptr_t z) const { return reinterpret_cast<int16_t*>(rowAt(dst, dstPlane, z)); }
};
struct ArrayPlanes {
  const int16_t* const* src;
  int16_t* const* dst;
  const int16_t* source(intptr_t w) const { return src[w]; }
  int16_t* target(intptr_t z) const { return dst[z]; }
};

struct Problem {
  intptr_t srcStep, dstStep;  // elements
  intptr_t W, H, D;
  const int32_t* kernel;
  intptr_t kw, kh, kd;
  intptr_t ox, oy, oz;  // window origin of output 0: -(k - 1 - anchor) per axis
  Divisor div;
};

// Element x of row y of a plane, at pointer width.
inline const int16_t* sampleAt(const int16_t* plane, intptr_t step, intptr_t x, intptr_t y) {
  return advance(plane, static_cast<intptr_t>((static_cast<uintptr_t>(y) * static_cast<uintptr_t>(step) +
                                               static_cast<uintptr_t>(x)) * 2u));
}

constexpr intptr_t kRun = 128;

// Exact path: per output row, runs of 64-bit sums taking the reversed taps in window order. The sums are
// formed modulo 2^64 (exact below 2^63, beyond any kernel a buffer can describe at full-scale taps).
template <class Planes>
void exactPath(const Planes& pl, const Problem& p) {
  uint64_t acc[kRun];
  for (intptr_t z = 0; z < p.D; ++z) {
    int16_t* outPlane = pl.target(z);
    for (intptr_t y = 0; y < p.H; ++y) {
      int16_t* out = advance(outPlane, static_cast<intptr_t>(static_cast<uintptr_t>(y) *
                                                             static_cast<uintptr_t>(p.dstStep) * 2u));
      for (intptr_t x0 = 0; x0 < p.W; x0 += kRun) {
        const intptr_t n = p.W - x0 < kRun ? p.W - x0 : kRun;
        for (intptr_t c = 0; c < n; ++c) acc[c] = 0;
        for (intptr_t kz = 0; kz < p.kd; ++kz) {
          const int16_t* plane = pl.source(z + p.oz + kz);
          for (intptr_t ky = 0; ky < p.kh; ++ky) {
            const int16_t* row = sampleAt(plane, p.srcStep, x0 + p.ox, y + p.oy + ky);
            const int32_t* taps = p.kernel + ((p.kd - 1 - kz) * p.kh + (p.kh - 1 - ky)) * p.kw;
            for (intptr_t kx = 0; kx < p.kw; ++kx) {
              const int64_t t = taps[p.kw - 1 - kx];
              const int16_t* s = row + kx;
              for (intptr_t c = 0; c < n; ++c)
                acc[c] += static_cast<uint64_t>(t * static_cast<int64_t>(s[c]));
            }
          }
        }
        for (intptr_t c = 0; c < n; ++c) out[x0 + c] = quotient(static_cast<int64_t>(acc[c]), p.div);
      }
    }
  }
}

// 16-bit path: reversed int16 taps at the 16-byte aligned buffer start, kh * kd rows of kw (window
// order: row kz * kh + ky serves window plane kz, row ky), and a 16-byte aligned row of int32 sums after.
template <class Planes>
void shortPath(const Planes& pl, const Problem& p, uint8_t* buffer) {
  auto* taps = reinterpret_cast<int16_t*>((reinterpret_cast<uintptr_t>(buffer) + 15) & ~uintptr_t{15});
  const intptr_t rows = p.kh * p.kd;
  for (intptr_t r = 0; r < rows; ++r)
    for (intptr_t c = 0; c < p.kw; ++c)
      taps[r * p.kw + c] = static_cast<int16_t>(p.kernel[(rows - 1 - r) * p.kw + (p.kw - 1 - c)]);
  const uintptr_t tapEnd = reinterpret_cast<uintptr_t>(taps + rows * p.kw);
  auto* acc = reinterpret_cast<int32_t*>((tapEnd + 15) & ~uintptr_t{15});
  for (intptr_t z = 0; z < p.D; ++z) {
    int16_t* outPlane = pl.target(z);
    for (intptr_t y = 0; y < p.H; ++y) {
      for (intptr_t c = 0; c < p.W; ++c) acc[c] = 0;
      for (intptr_t kz = 0; kz < p.kd; ++kz) {
        const int16_t* plane = pl.source(z + p.oz + kz);
        for (intptr_t ky = 0; ky < p.kh; ++ky) {
          const int16_t* row = sampleAt(plane, p.srcStep, p.ox, y + p.oy + ky);
          const int16_t* t = taps + (kz * p.kh + ky) * p.kw;
          // Partial sums are bounded by the magnitude sum of the taps times 32768, inside int32.
          for (intptr_t kx = 0; kx < p.kw; ++kx) {
            const int32_t tap = t[kx];
            const int16_t* s = row + kx;
            for (intptr_t c = 0; c < p.W; ++c) acc[c] += tap * static_cast<int32_t>(s[c]);
          }
        }
      }
      convert32s16s(acc, advance(outPlane, static_cast<intptr_t>(static_cast<uintptr_t>(y) *
                                                                 static_cast<uintptr_t>(p.dstStep) * 2u)),
                    p.div, p.W);
    }
  }
}

template <class Planes>
void drive(const Planes& pl, const Problem& p, uint8_t* buffer) {
  bool fits = p.W >= 16 && p.kw >= 3 && p.kh >= 3 && p.kd >= 3;
  const uint64_t n = static_cast<uint64_t>(p.kw) * static_cast<uint64_t>(p.kh) * static_cast<uint64_t>(p.kd);
  int64_t magnitude = 0;
  for (uint64_t i = 0; fits && i < n; ++i) {
    const int64_t t = p.kernel[i];
    fits = t >= -32767 && t <= 32766 && (magnitude += t < 0 ? -t : t) <= 65535;
  }
  if (fits) shortPath(pl, p, buffer);
  else exactPath(pl, p);
}

inline bool sizesOk(const Size3D& v) { return v.width >= 1 && v.height >= 1 && v.depth >= 1; }

inline Problem problemOf(int32_t srcStep, int32_t dstStep, Size3D dv, const int32_t* kernel, Size3D kv, Point3D a,
                         int32_t divisor) {
  return {srcStep >> 1,
          dstStep >> 1,
          dv.width,
          dv.height,
          dv.depth,
          kernel,
          kv.width,
          kv.height,
          kv.depth,
          -(static_cast<intptr_t>(kv.width) - 1 - a.x),
          -(static_cast<intptr_t>(kv.height) - 1 - a.y),
          -(static_cast<intptr_t>(kv.depth) - 1 - a.z),
          classify(divisor)};
}

}  // namespace
}  // namespace volume
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::volume;

extern "C" StatusCode WYQ_FN(wyqrFilter_16s_C1V)(const Wyq16s* pSrc, int32_t srcStep, int32_t srcPlaneStep,
                                                  Wyq16s* pDst, int32_t dstStep, int32_t dstPlaneStep,
                                                  Size3D dstVolume, const Wyq32s* pKernel, Size3D kernelVolume,
                                                  Point3D anchor, int32_t divisor, Wyq8u* pBuffer) {
  if (!pSrc || !pDst || !pKernel || !pBuffer) return ErrNullPointer;
  if (!sizesOk(dstVolume) || !sizesOk(kernelVolume) || divisor == 0) return ErrSize;
  const BlockPlanes pl{reinterpret_cast<const uint8_t*>(pSrc), srcPlaneStep, reinterpret_cast<uint8_t*>(pDst),
                       dstPlaneStep};
  drive(pl, problemOf(srcStep, dstStep, dstVolume, pKernel, kernelVolume, anchor, divisor), pBuffer);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqrFilter_16s_C1V);

extern "C" StatusCode WYQ_FN(wyqrFilter_16s_C1PV)(const Wyq16s* const* ppSrc, int32_t srcStep,
                                                   Wyq16s* const* ppDst, int32_t dstStep, Size3D dstVolume,
                                                   const Wyq32s* pKernel, Size3D kernelVolume, Point3D anchor,
                                                   int32_t divisor, Wyq8u* pBuffer) {
  if (!ppSrc || !ppDst || !pKernel || !pBuffer) return ErrNullPointer;
  if (!sizesOk(dstVolume) || !sizesOk(kernelVolume) || divisor == 0) return ErrSize;
  const ArrayPlanes pl{ppSrc, ppDst};
  drive(pl, problemOf(srcStep, dstStep, dstVolume, pKernel, kernelVolume, anchor, divisor), pBuffer);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqrFilter_16s_C1PV);

// (kw rounded up to even) * 16 * kh * kd + 4 * (width rounded up to 16) + 64 bytes, in 64 bits.
extern "C" StatusCode WYQ_FN(wyqrFilterGetBufSize)(Size3D dstVolume, Size3D kernelVolume, int32_t nChannels,
                                                    int32_t* pSize) {
  if (!pSize) return ErrNullPointer;
  if (!sizesOk(dstVolume) || !sizesOk(kernelVolume)) return ErrSize;
  if (nChannels != 1) return ErrChannels;
  const int64_t kw = (static_cast<int64_t>(kernelVolume.width) + 1) & ~int64_t{1};
  const int64_t row = (static_cast<int64_t>(dstVolume.width) * nChannels + 15) & ~int64_t{15};
  int64_t taps = 0;
  if (__builtin_mul_overflow(kw * 16, static_cast<int64_t>(kernelVolume.height), &taps) ||
      __builtin_mul_overflow(taps, static_cast<int64_t>(kernelVolume.depth), &taps) ||
      taps + 4 * row + 64 > INT32_MAX)
    return ErrSizeOverflow;
  *pSize = static_cast<int32_t>(taps + 4 * row + 64);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqrFilterGetBufSize);
