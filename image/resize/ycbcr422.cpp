// The spec-free packed 4:2:2 resize: a source ROI onto the whole destination, nearest, linear, two cubic
// kernels or Lanczos-3, with a caller work buffer. This file holds the entry, the buffer query, the nearest
// path, the shared coordinates and the linear path.
//
// Linear: the first and last destination rows whose source position lies above row 0 or at or below the
// last row use that row alone, and the columns and pairs at the ends of the middle rows use edge rules
// (the first or last pixel, or the full blend with taps held inside the image); those edge values round by
// trunc(v + 0.5000001). The inner region blends filtered rows and rounds in the current mode. The path masks
// the underflow exception while it runs and clears an underflow flag that it raised.
#include "frame/fpenv.h"
#include "image/resize/ycbcr422.h"
#include "image/resize/resize.h"
#include "signal/math/scalar_math.h"

WYQ_NS_BEGIN
namespace image {
namespace resize {

uint8_t* buildCoords422(const Call422& c, void* buffer, Coords422* t) {
  const int32_t W = c.dw & ~1, P = W / 2, H = c.dh;
  t->W = W;
  t->P = P;
  t->H = H;
  uint8_t* b = alignedAt(static_cast<uint8_t*>(buffer), 16);
  auto take = [&b](int32_t n) {
    uint8_t* p = b;
    b = alignedAt(b + 4 * static_cast<intptr_t>(n), 16);
    return p;
  };
  t->lumaOff = reinterpret_cast<int32_t*>(take(W));
  t->pairOff = reinterpret_cast<int32_t*>(take(P));
  t->rows = reinterpret_cast<int32_t*>(take(H));
  t->fx = reinterpret_cast<float*>(take(W));
  t->fc = reinterpret_cast<float*>(take(P));
  t->fy = reinterpret_cast<float*>(take(H));
  // X0: the ROI's x rounded down to even (two's complement: -3 gives -4), so that its pairs are whole.
  const int32_t X0 = c.rx & ~1;
  const double xs = static_cast<double>(c.rw & ~1) / W, ys = static_cast<double>(c.rh) / H;
  for (int32_t k = 0; k < H; ++k) {
    const double y = (c.ry - 0.5) + (k + 0.5) * ys;
    const double iy = wyqsFloorOne(y);
    t->rows[k] = static_cast<int32_t>(iy);
    t->fy[k] = static_cast<float>(y - iy);
  }
  for (int32_t i = 0; i < W; ++i) {
    const double xL = (X0 - 0.5) + (i + 0.5) * xs;
    const double f = wyqsFloorOne(xL);
    t->lumaOff[i] = 2 * static_cast<int32_t>(f);
    t->fx[i] = static_cast<float>(xL - f);
    if (i < P) {
      const double xC = (X0 / 2 - 0.5) + (i + 0.5) * xs;
      const double g = wyqsFloorOne(xC);
      t->pairOff[i] = 4 * static_cast<int32_t>(g);
      t->fc[i] = static_cast<float>(xC - g);
    }
  }
  return b;
}

namespace {

// ---- nearest --------------------------------------------------------------------------------------------

// Columns and rows trunc((i + 0.5)·scale − 1e-10) of the ROI (a position exactly on a pixel boundary takes
// the left or upper pixel); pair p's chroma from pair cx(p) counted from the pair that holds the ROI's first
// pixel. Positions outside the image take the nearest column, complete pair or row inside it.
void ownResizeYUY2_NN(const Call422& c, void* buffer) {
  const int32_t W = c.dw & ~1, P = W / 2, H = c.dh;
  uint8_t* b = alignedAt(static_cast<uint8_t*>(buffer), 16);
  int32_t* luma = reinterpret_cast<int32_t*>(b);
  int32_t* pair = reinterpret_cast<int32_t*>(alignedAt(b + 4 * static_cast<intptr_t>(W), 16));
  int32_t* rows = reinterpret_cast<int32_t*>(alignedAt(reinterpret_cast<uint8_t*>(pair + P), 16));
  const double xs = static_cast<double>(c.rw) / c.dw, ys = static_cast<double>(c.rh) / c.dh;
  const int32_t X0 = c.rx & ~1, lastPair = lastPairByte(c);
  for (int32_t i = 0; i < W; ++i) {
    const int32_t cx = static_cast<int32_t>((i + 0.5) * xs - 1e-10);
    luma[i] = 2 * clampTo422(c.rx + cx, c.sw - 1);
    if (i < P) pair[i] = clampTo422(2 * X0 + 4 * cx, lastPair);
  }
  for (int32_t k = 0; k < H; ++k) {
    const int32_t cy = static_cast<int32_t>((k + 0.5) * ys - 1e-10);
    rows[k] = clampTo422(c.ry + cy, c.sh - 1);
  }
  nearestRows(c.src, c.srcStep, rows, H, luma, pair, P, c.dst, c.dstStep);
}

// ---- linear ---------------------------------------------------------------------------------------------

struct LinearView {
  const Call422* c;
  Coords422 t;
  int32_t L, R;  // left columns with xL < 0 (first half), right columns with xL >= even width - 1 (second)
  int32_t lastLuma, lastPair;
};

// The two taps of a luma or pair offset in an edge rule: outside the row both are the nearest end.
inline void edgeTaps(int32_t o, int32_t stride, int32_t last, int32_t* a, int32_t* b) {
  if (o < 0) {
    *a = *b = 0;
  } else if (o >= last) {
    *a = *b = last;
  } else {
    *a = o;
    *b = o + stride;
  }
}
inline float lerp(int32_t a, int32_t b, float f) {
  return static_cast<float>(a) + static_cast<float>(b - a) * f;
}

// A row of single-row blends (the top and bottom rows) from image row `r`.
void edgeRow(const LinearView& v, int32_t r, uint8_t* d) {
  const Call422& c = *v.c;
  const uint8_t* s = rowAt(c.src, c.srcStep, r);
  for (int32_t i = 0; i < v.t.W; ++i) {
    int32_t a, b;
    edgeTaps(v.t.lumaOff[i], 2, v.lastLuma, &a, &b);
    d[2 * i] = edgeByte(lerp(s[a], s[b], v.t.fx[i]));
  }
  for (int32_t p = 0; p < v.t.P; ++p) {
    int32_t a, b;
    edgeTaps(v.t.pairOff[p], 4, v.lastPair, &a, &b);
    d[4 * p + 1] = edgeByte(lerp(s[a + 1], s[b + 1], v.t.fc[p]));
    d[4 * p + 3] = edgeByte(lerp(s[a + 3], s[b + 3], v.t.fc[p]));
  }
}

// Inner pairs [p0, p1) of one image row filtered into 4 floats per pair in destination byte order. Taps
// stay inside the row whatever the counts say (they do for every region the counts leave inner): pairs at
// the ends whose taps would leave it are clamped, the others read their taps as words.
void innerRowPass(const LinearView& v, const uint8_t* s, int32_t p0, int32_t p1, float* out) {
  auto clamped = [&](int32_t p) {
    const int32_t o0 = v.t.lumaOff[2 * p], o1 = v.t.lumaOff[2 * p + 1];
    const int32_t a0 = clampTo422(o0, v.lastLuma), b0 = clampTo422(o0 + 2, v.lastLuma);
    const int32_t a1 = clampTo422(o1, v.lastLuma), b1 = clampTo422(o1 + 2, v.lastLuma);
    const int32_t ca = clampTo422(v.t.pairOff[p], v.lastPair), cb = clampTo422(v.t.pairOff[p] + 4, v.lastPair);
    const float g = v.t.fc[p];
    float* o = out + 4 * (p - p0);
    o[0] = lerp(s[a0], s[b0], v.t.fx[2 * p]);
    o[1] = lerp(s[ca + 1], s[cb + 1], g);
    o[2] = lerp(s[a1], s[b1], v.t.fx[2 * p + 1]);
    o[3] = lerp(s[ca + 3], s[cb + 3], g);
  };
  auto inside = [&](int32_t p) {
    return v.t.lumaOff[2 * p] >= 0 && v.t.pairOff[p] >= 0 && v.t.lumaOff[2 * p + 1] + 2 <= v.lastLuma &&
           v.t.pairOff[p] + 4 <= v.lastPair;
  };
  int32_t k0 = p0, k1 = p1;
  while (k0 < p1 && !inside(k0)) clamped(k0++);
  while (k1 > k0 && !inside(k1 - 1)) clamped(--k1);
  lerpPairs(s, v.t.lumaOff + 2 * k0, v.t.pairOff + k0, v.t.fx + 2 * k0, v.t.fc + k0, k1 - k0, out + 4 * (k0 - p0));
}

void ownResizeYUY2_LIN(const Call422& c, void* buffer) {
  // Underflow masked for the call; a flag raised here is cleared, one the caller had is kept.
  const uint32_t entry = ps_get_ssx();
  const bool hadUnderflow = (entry & 0x10) != 0, masked = (entry & 0x800) == 0;
  if (masked) ps_set_ssx(entry | 0x800, 0x1F80);

  LinearView v;
  v.c = &c;
  uint8_t* end = buildCoords422(c, buffer, &v.t);
  const Coords422& t = v.t;
  const int32_t W = t.W, P = t.P;
  int32_t H = t.H;
  v.lastLuma = lastLumaByte(c);
  v.lastPair = lastPairByte(c);
  const int32_t evenW = c.sw & ~1;
  int32_t top = 0, bottom = 0, L = 0, R = 0;
  for (int32_t k = 0; k < H; ++k) {
    top += t.rows[k] < 0;
    bottom += t.rows[k] >= c.sh - 1;
  }
  for (int32_t i = 0; i < P; ++i) L += t.lumaOff[i] < 0;
  for (int32_t i = P; i < W; ++i) R += t.lumaOff[i] / 2 >= evenW - 1;
  v.L = L;
  v.R = R;
  const int32_t p0 = L, p1 = P - R;  // inner pairs
  const bool inner = p1 - p0 >= 1;
  float* rowsBuf = reinterpret_cast<float*>(alignedAt(end, 16));
  float* buf[2] = {rowsBuf, rowsBuf + 2 * static_cast<intptr_t>(W)};
  int64_t held[2] = {INT64_MIN, INT64_MIN};
  int next = 0;
  DoublingTile dt{};
  bool ints = false;
  int32_t dp0 = 0;
  auto filtered = [&](int32_t r) -> const float* {
    for (int k = 0; k < 2; ++k)
      if (held[k] == r) {
        next = 1 - k;
        return buf[k];
      }
    float* b = buf[next];
    held[next] = r;
    next = 1 - next;
    if (ints) doubledRowClamped(dt, dp0, rowAt(c.src, c.srcStep, r), reinterpret_cast<uint16_t*>(b));
    else innerRowPass(v, rowAt(c.src, c.srcStep, r), p0, p1, b);
    return b;
  };

  // A destination that is inner throughout and halves the ROI on both axes.
  const bool allInner = top == 0 && bottom == 0 && L == 0 && R == 0 && W >= 2 && t.pairOff[P - 1] + 4 <= v.lastPair;
  if (allInner && halveExact(c.src, c.srcStep, t.rows, t.lumaOff, t.pairOff, t.fx, t.fc, t.fy, W, H, c.dst, c.dstStep))
    H = 0;
  // An enlargement by 2 on x with row fractions in quarters: the inner pairs in integers, the same bytes.
  if (inner && H > 0) {
    dt = {c.src, c.srcStep, nullptr, 0, 2 * (p1 - p0), H, t.rows, t.lumaOff + 2 * p0, t.pairOff + p0, t.fy,
          t.fx + 2 * p0, t.fc + p0, true, c.sh - 1, v.lastLuma, v.lastPair, nullptr, nullptr};
    ints = doublingInner(dt, &dp0);
  }
  for (int32_t k = 0; k < H; ++k) {
    uint8_t* d = rowAt(c.dst, c.dstStep, k);
    if (k >= H - bottom) {
      edgeRow(v, c.sh - 1, d);
      continue;
    }
    if (k < top) {
      edgeRow(v, 0, d);
      continue;
    }
    const int32_t iy = t.rows[k];
    const float fy = t.fy[k];
    const uint8_t* up = rowAt(c.src, c.srcStep, iy);
    const uint8_t* lo = rowAt(c.src, c.srcStep, iy + 1);
    if (inner) {
      const float* a = filtered(iy);
      const float* b = filtered(iy + 1);
      if (ints)
        blendRowQuarters(reinterpret_cast<const uint16_t*>(a), reinterpret_cast<const uint16_t*>(b), fy, d + 4 * p0,
                         4 * (p1 - p0));
      else
        blendRows(a, b, fy, d + 4 * p0, 4 * (p1 - p0));
    }
    // Luma bands in the order [0, L) first pixel, [L, 2L) full blend, [W - 2R, W - R) full blend,
    // [W - R, W) last pixel; a later band wins where they meet.
    auto full = [&](int32_t i) {
      int32_t a, b;
      edgeTaps(t.lumaOff[i], 2, v.lastLuma, &a, &b);
      const float u = lerp(up[a], up[b], t.fx[i]), l = lerp(lo[a], lo[b], t.fx[i]);
      d[2 * i] = edgeByte(u + (l - u) * fy);
    };
    for (int32_t i = 0; i < L && i < W; ++i) d[2 * i] = edgeByte(lerp(up[0], lo[0], fy));
    for (int32_t i = L; i < 2 * L && i < W; ++i) full(i);
    for (int32_t i = W - 2 * R < 0 ? 0 : W - 2 * R; i < W - R; ++i) full(i);
    for (int32_t i = W - R; i < W; ++i) d[2 * i] = edgeByte(lerp(up[v.lastLuma], lo[v.lastLuma], fy));
    // Chroma bands: [0, L) pair 0, [P - R, P) the last pair.
    for (int32_t p = 0; p < L && p < P; ++p) {
      d[4 * p + 1] = edgeByte(lerp(up[1], lo[1], fy));
      d[4 * p + 3] = edgeByte(lerp(up[3], lo[3], fy));
    }
    for (int32_t p = P - R < 0 ? 0 : P - R; p < P; ++p) {
      d[4 * p + 1] = edgeByte(lerp(up[v.lastPair + 1], lo[v.lastPair + 1], fy));
      d[4 * p + 3] = edgeByte(lerp(up[v.lastPair + 3], lo[v.lastPair + 3], fy));
    }
  }

  const uint32_t now = ps_get_ssx();
  if (masked) ps_set_ssx(now & ~0x800u, 0x1F80);
  if (!hadUnderflow && (now & 0x10)) ps_set_ssx(ps_get_ssx() & ~0x10u, 0x3F);
}

bool codeKnown(int32_t code) { return code == 1 || code == 2 || code == 4 || code == 6 || code == 16; }

inline int64_t a16(int64_t n) { return (n + 15) & ~int64_t{15}; }
inline int64_t a32(int64_t n) { return (n + 31) & ~int64_t{31}; }
inline int64_t down(int64_t n, int64_t m) { return n & ~(m - 1); }

}  // namespace
}  // namespace resize
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image;
using namespace wyq::WYQ_CODE::image::resize;

extern "C" StatusCode WYQ_FN(wyqiResizeYCbCr422_8u_C2R)(const Wyq8u* pSrc, Size2D srcSize, int32_t srcStep,
                                                        Rect2D srcRoi, Wyq8u* pDst, int32_t dstStep, Size2D dstSize,
                                                        int32_t interpolation, Wyq8u* pBuffer) {
  if (!pSrc || !pDst || !pBuffer) return ErrNullPointer;
  if (srcSize.width < 2 || srcRoi.width < 2 || dstSize.width < 2 || srcSize.height < 1 || srcRoi.height < 1 ||
      dstSize.height < 1)
    return ErrSize;
  if (!codeKnown(interpolation)) return ErrInterpolation;
  const int64_t x = srcRoi.x, y = srcRoi.y;
  if (x >= srcSize.width || y >= srcSize.height || x + srcRoi.width <= 0 || y + srcRoi.height <= 0)
    return WarnSrcRoiOutside;
  Call422 c;
  c.src = pSrc;
  c.srcStep = srcStep;
  c.sw = srcSize.width;
  c.sh = srcSize.height;
  c.rx = srcRoi.x;
  c.ry = srcRoi.y;
  // Clipped at the right and bottom only, in 64 bits (x may be negative).
  c.rw = static_cast<int32_t>(srcRoi.width < srcSize.width - x ? srcRoi.width : srcSize.width - x);
  c.rh = static_cast<int32_t>(srcRoi.height < srcSize.height - y ? srcRoi.height : srcSize.height - y);
  c.dst = pDst;
  c.dstStep = dstStep;
  c.dw = dstSize.width;
  c.dh = dstSize.height;
  switch (interpolation) {
    case 1: ownResizeYUY2_NN(c, pBuffer); break;
    case 2: ownResizeYUY2_LIN(c, pBuffer); break;
    case 4: case 6: ownResizeYUY2_CUB(c, interpolation, pBuffer); break;
    default: ownResizeYUY2_LAN(c, pBuffer); break;
  }
  if (((srcRoi.x | srcSize.width | c.rw | dstSize.width) & 1) != 0) return WarnOddSize;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiResizeYCbCr422_8u_C2R);

extern "C" StatusCode WYQ_FN(wyqiResizeYCbCr422GetBufSize)(Rect2D srcRoi, Size2D dstSize, int32_t interpolation,
                                                           int32_t* pSize) {
  if (srcRoi.width < 2 || dstSize.width < 2 || srcRoi.height < 1 || dstSize.height < 1) return ErrSize;
  if (!codeKnown(interpolation)) return ErrInterpolation;
  if (!pSize) return ErrNullPointer;
  const int64_t W = dstSize.width & ~1, H = dstSize.height;
  const int64_t T = 4 * a16(W / 2) + 4 * a16(W) + 4 * a16(H);
  int64_t size;
  switch (interpolation) {
    case 1: size = T + 64; break;
    case 2: size = 2 * T + down(8 * W + 252, 128) + 8 * a32(W) + 64; break;
    case 4: case 6:
      size = 2 * T + 2 * down(16 * W + 508, 128) + 3 * down(8 * W + 252, 128) + down(16 * H + 508, 128) + 64;
      break;
    default:
      size = 2 * T + 8 * down(6 * W + 191, 32) + 12 * down(3 * W + 95, 32) + 4 * down(6 * H + 191, 32) + 64;
      break;
  }
  // A size that an int32 cannot hold is refused rather than wrapped.
  if (size > INT32_MAX) return ErrSizeOverflow;
  *pSize = static_cast<int32_t>(size);
  if (((srcRoi.x | srcRoi.width | dstSize.width) & 1) != 0) return WarnOddSize;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiResizeYCbCr422GetBufSize);
