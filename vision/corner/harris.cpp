// Harris corner response and line suppression: the window-averaged structure tensor of a one-channel
// image from Sobel, Scharr or central-difference gradients, then per pixel the response
//   ((Sxx*Syy - Sxy*Sxy) - (Sxx + Syy)*(k*(Sxx + Syy))) * c,   c = scale * avgWndSize^4 (window sums),
// in that single order everywhere, or the line decision (Sxx + Syy)^2 > (Sxx*Syy - Sxy*Sxy) * threshold.
//
// Split: an image whose width or height is at most Lm + Tm (the reach before and after a pixel: window
// half plus gradient reach) is one region; otherwise the sides not in memory get strips (top, left, right,
// bottom; each adds the side bits of its neighbours inside the image) and the inner part is cut into tiles
// of a bounded area that read everything from memory. The box filter's running sums start anew in every
// rectangle, so the last bits of a response follow the split.
//
// One driver serves strips and tiles: the gradient over the rectangle's readable area (the rectangle
// widened on the sides in memory), the three products, each product plane extended by the border kind
// (replicate, mirror, else 0.0) to the window's reach, the box filter, the decision. The three window
// means are made together a row at a time with the box filter's own steps, reading the extension where
// the plane lies (harris_means.h); where the work area cannot hold their sums, each plane goes through
// the box filter itself (first copied extended where a side is not in memory), with the same bits. Every stage's status is examined; the first
// failure ends the call and is returned.
//
// Work buffer from its first 64-byte boundary: gx, gy (16-bit for 8u sources), gx*gx, gx*gy, gy*gy, rows
// of R32 bytes over the rectangle's extended size, then the stages' work area.
#include <string.h>

#include "image/filter/strips.h"
#include "image/image.h"
#include "signal/math/scalar_math.h"
#include "vision/corner/harris_means.h"
#include "wyq/wyqvision.h"

WYQ_DECLARE_ENTRY(wyqiGradientVectorSobel_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiGradientVectorScharr_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiGradientVectorSobel_8u16s_C1R)
WYQ_DECLARE_ENTRY(wyqiGradientVectorScharr_8u16s_C1R)
WYQ_DECLARE_ENTRY(wyqiGradientVectorGetBufferSize)
WYQ_DECLARE_ENTRY(wyqiFilterBoxBorder_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiFilterBoxBorderGetBufferSize)
WYQ_DECLARE_ENTRY(wyqiCopyReplicateBorder_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiCopyMirrorBorder_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiCopyConstBorder_32f_C1R)

WYQ_NS_BEGIN
namespace vision {
namespace corner {
namespace {

inline int64_t r32(int64_t n) { return (n + 31) & ~int64_t(31); }

template <class T> struct Grad { using G = float; };
template <> struct Grad<uint8_t> { using G = int16_t; };

struct Geo {
  int a0, a1, r, lm, tm;
  Geo(int mask, int wnd) : a0((wnd - 1) / 2), a1(wnd / 2), r(mask == Mask5x5 ? 2 : 1), lm(a0 + r), tm(a1 + r) {}
};

// Central differences over w x h: gx = P(x+1) - P(x-1), gy = P(y-1) - P(y+1). Beyond a side whose bit
// is set the pixel is read from memory; otherwise replicate (1), mirror (3; a line of one pixel repeats
// it, as the mirror copy does) or the constant.
template <class T>
void centralDiff(const T* src, intptr_t ss, typename Grad<T>::G* gx, intptr_t gxs, typename Grad<T>::G* gy,
                 intptr_t gys, int w, int h, BorderWord b, T cv) {
  using G = typename Grad<T>::G;
  const int kind = b & 0xF;
  // A line of one pixel mirrors onto the pixel beyond its far side when that side is in memory.
  auto side = [&](int v, int n, bool mem, bool farMem, bool lo, bool* isConst) -> int {
    *isConst = false;
    if (mem) return v;
    if (kind == BorderRepl || (kind == BorderMirr && n == 1 && !farMem)) return lo ? 0 : n - 1;
    if (kind == BorderMirr) return lo ? 1 : n - 2;
    *isConst = true;
    return 0;
  };
  for (int y = 0; y < h; ++y) {
    bool uc = false, dc = false;
    const int yu = y > 0 ? y - 1 : side(-1, h, b & BorderTopInMem, b & BorderBottomInMem, true, &uc);
    const int yd = y < h - 1 ? y + 1 : side(h, h, b & BorderBottomInMem, b & BorderTopInMem, false, &dc);
    const T* row = at(src, ss, y, 0);
    const T* up = at(src, ss, yu, 0);
    const T* dn = at(src, ss, yd, 0);
    G* ox = at(gx, gxs, y, 0);
    G* oy = at(gy, gys, y, 0);
    for (int x = 0; x < w; ++x) {
      bool lc = false, rc = false;
      const int xl = x > 0 ? x - 1 : side(-1, w, b & BorderLeftInMem, b & BorderRightInMem, true, &lc);
      const int xr = x < w - 1 ? x + 1 : side(w, w, b & BorderRightInMem, b & BorderLeftInMem, false, &rc);
      const T l = lc ? cv : row[xl], r = rc ? cv : row[xr], u = uc ? cv : up[x], d = dc ? cv : dn[x];
      if constexpr (sizeof(T) == 1) {
        ox[x] = static_cast<G>(static_cast<int>(r) - static_cast<int>(l));
        oy[x] = static_cast<G>(static_cast<int>(u) - static_cast<int>(d));
      } else {
        ox[x] = r - l;
        oy[x] = u - d;
      }
    }
  }
}

template <class T>
StatusCode gradient(int kernel, int mask, const T* src, intptr_t ss, typename Grad<T>::G* gx, intptr_t gxs,
                    typename Grad<T>::G* gy, intptr_t gys, int w, int h, BorderWord b, T cv, uint8_t* work) {
  if (kernel == GradCentralDiff) {
    centralDiff(src, ss, gx, gxs, gy, gys, w, h, b, cv);
    return StatusOk;
  }
  const int32_t s = static_cast<int32_t>(ss), xs = static_cast<int32_t>(gxs), ys = static_cast<int32_t>(gys);
  if constexpr (sizeof(T) == 1) {
    auto fn = kernel == GradSobel ? WYQ_FN(wyqiGradientVectorSobel_8u16s_C1R) : WYQ_FN(wyqiGradientVectorScharr_8u16s_C1R);
    return fn(src, s, gx, xs, gy, ys, nullptr, 0, nullptr, 0, {w, h}, mask, NormL1, b, cv, work);
  } else {
    auto fn = kernel == GradSobel ? WYQ_FN(wyqiGradientVectorSobel_32f_C1R) : WYQ_FN(wyqiGradientVectorScharr_32f_C1R);
    return fn(src, s, gx, xs, gy, ys, nullptr, 0, nullptr, 0, {w, h}, mask, NormL1, b, cv, work);
  }
}

// What the last stage does with the averaged tensor of one row.
struct Response {
  float k, c;
  float* dst;
  intptr_t ds;
  void row(int y, const float* sxx, const float* sxy, const float* syy, int w) const {
    float* d = at(dst, ds, y, 0);
    for (int x = 0; x < w; ++x) {
      const float a = sxx[x], b = sxy[x], e = syy[x], t = a + e;
      d[x] = ((a * e - b * b) - t * (k * t)) * c;
    }
  }
};
struct Suppress {
  float threshold;
  const uint8_t* feature;
  intptr_t fs;
  uint8_t* dst;
  intptr_t ds;
  void row(int y, const float* sxx, const float* sxy, const float* syy, int w) const {
    const uint8_t* f = at(feature, fs, y, 0);
    uint8_t* d = at(dst, ds, y, 0);
    for (int x = 0; x < w; ++x) {
      const float a = sxx[x], b = sxy[x], e = syy[x];
      const float t = (a + e) * (a + e), det = (a * e - b * b) * threshold;
      d[x] = t > det ? 0 : f[x];
    }
  }
};

// One rectangle of rw x rh pixels at src (the output's rectangle at out's origin), border word b.
template <class T, class Out>
StatusCode rect(const T* src, intptr_t ss, int rw, int rh, int kernel, int mask, int wnd, BorderWord b, T cv,
                uint8_t* buffer, const Out& out) {
  using G = typename Grad<T>::G;
  const Geo g(mask, wnd);
  const bool top = b & BorderTopInMem, bottom = b & BorderBottomInMem, left = b & BorderLeftInMem,
             right = b & BorderRightInMem;
  const bool all = top && bottom && left && right;
  const int ax = left ? g.a0 : 0, ay = top ? g.a0 : 0;
  const int U = rw + ax + (right ? g.a1 : 0), X = rh + ay + (bottom ? g.a1 : 0);
  const int64_t cw = static_cast<int64_t>(rw) + wnd - 1, ch = static_cast<int64_t>(rh) + wnd - 1;
  uint8_t* base = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(buffer) + 63) & ~uintptr_t(63));
  const intptr_t fp = r32(4 * static_cast<int64_t>(U)), gp = r32(static_cast<int64_t>(sizeof(G)) * U);
  G* gx = reinterpret_cast<G*>(base);
  G* gy = reinterpret_cast<G*>(base + gp * X);
  float* pxx = reinterpret_cast<float*>(base + 2 * gp * X);
  float* pxy = reinterpret_cast<float*>(base + 2 * gp * X + fp * X);
  float* pyy = reinterpret_cast<float*>(base + 2 * gp * X + 2 * fp * X);
  // The work area follows the planes of the largest area this rectangle can have (the size query's).
  const intptr_t gpMax = r32(static_cast<int64_t>(sizeof(G)) * cw), fpMax = r32(4 * static_cast<int64_t>(cw));
  uint8_t* work = base + (2 * gpMax + 3 * fpMax) * ch;

  if (StatusCode s = gradient<T>(kernel, mask, at(src, ss, -ay, -ax), ss, gx, gp, gy, gp, U, X, b, cv, work)) return s;
  for (int y = 0; y < X; ++y) {
    const G* a = at(gx, gp, y, 0);
    const G* c = at(gy, gp, y, 0);
    float* xx = at(pxx, fp, y, 0);
    float* xy = at(pxy, fp, y, 0);
    float* yy = at(pyy, fp, y, 0);
    for (int x = 0; x < U; ++x) {
      const float u = static_cast<float>(a[x]), v = static_cast<float>(c[x]);
      xx[x] = u * u;
      xy[x] = u * v;
      yy[x] = v * v;
    }
  }
  if (wnd == 1) {
    for (int y = 0; y < rh; ++y) out.row(y, at(pxx, fp, y, 0), at(pxy, fp, y, 0), at(pyy, fp, y, 0), rw);
    return StatusOk;
  }
  const intptr_t sp = r32(4 * static_cast<int64_t>(rw));
  const float zero = 0.0f;
  const Size2D roi = {rw, rh}, msk = {wnd, wnd};
  float* prod[3] = {pxx, pxy, pyy};
  float* avg[3];
  // With every side in memory the planes cover the reach: the three means are made together, their sums
  // and mean rows in the gradient planes (no longer read) where those hold them.
  const intptr_t csp = r32(8 * static_cast<int64_t>(cw)), mp = r32(4 * static_cast<int64_t>(rw));
  if (all && 3 * (csp + mp) <= 2 * gp * X) {
    double* const cs[3] = {reinterpret_cast<double*>(base), reinterpret_cast<double*>(base + csp),
                           reinterpret_cast<double*>(base + 2 * csp)};
    uint8_t* const m = base + 3 * csp;
    float* const mean[3] = {reinterpret_cast<float*>(m), reinterpret_cast<float*>(m + mp),
                            reinterpret_cast<float*>(m + 2 * mp)};
    planeMeans(InMemory{prod, fp}, 0, cw, rw, rh, wnd, cs, mean, out);
    return StatusOk;
  }
  const int kind = b & 0xF;
  const int topPad = top ? 0 : g.a0, leftPad = left ? 0 : g.a0;
  if (!all) {
    // The sums, mean rows and a row of zeros after the planes of this rectangle: free from there to the
    // end of the extended plane and box filter work the copies below would take (the size query's).
    int32_t boxSize = 0;
    if (StatusCode s = WYQ_FN(wyqiFilterBoxBorderGetBufferSize)(roi, msk, Elem32f, 1, &boxSize)) return s;
    uint8_t* const from = base + 2 * gp * X + 3 * fp * X;
    const intptr_t zp = r32(4 * static_cast<int64_t>(U));
    if (3 * (csp + mp) + zp <= work + r32(4 * static_cast<int64_t>(cw)) * ch + boxSize - from) {
      double* const cs[3] = {reinterpret_cast<double*>(from), reinterpret_cast<double*>(from + csp),
                             reinterpret_cast<double*>(from + 2 * csp)};
      uint8_t* const m = from + 3 * csp;
      float* const mean[3] = {reinterpret_cast<float*>(m), reinterpret_cast<float*>(m + mp),
                              reinterpret_cast<float*>(m + 2 * mp)};
      float* const zeros = reinterpret_cast<float*>(m + 3 * mp);
      memset(zeros, 0, static_cast<size_t>(U) * 4);
      const Extended src = {prod, fp, zeros, kind, topPad, leftPad, X, U};
      planeMeans(src, leftPad, leftPad + U, rw, rh, wnd, cs, mean, out);
      return StatusOk;
    }
  }
  if (all) {
    // The planes cover the window's reach: filter them where they are, each mean over a plane already used.
    avg[0] = reinterpret_cast<float*>(base);
    avg[1] = pxx;
    avg[2] = pxy;
    for (int i = 0; i < 3; ++i)
      if (StatusCode s = WYQ_FN(wyqiFilterBoxBorder_32f_C1R)(at(prod[i], fp, g.a0, g.a0), static_cast<int32_t>(fp),
                                                             avg[i], static_cast<int32_t>(sp), roi, msk,
                                                             BorderAllInMem, &zero, work))
        return s;
  } else {
    // Extend each plane to the reach by the border kind (0.0 for the constant: products, not pixels).
    const intptr_t ep = r32(4 * static_cast<int64_t>(cw));
    float* ext = reinterpret_cast<float*>(work);
    uint8_t* boxWork = work + ep * ch;
    for (int i = 0; i < 3; ++i) {
      StatusCode s;
      const Size2D from = {U, X}, to = {static_cast<int32_t>(cw), static_cast<int32_t>(ch)};
      if (kind == BorderRepl)
        s = WYQ_FN(wyqiCopyReplicateBorder_32f_C1R)(prod[i], static_cast<int32_t>(fp), from, ext, static_cast<int32_t>(ep),
                                                    to, topPad, leftPad);
      else if (kind == BorderMirr)
        s = WYQ_FN(wyqiCopyMirrorBorder_32f_C1R)(prod[i], static_cast<int32_t>(fp), from, ext, static_cast<int32_t>(ep),
                                                 to, topPad, leftPad);
      else
        s = WYQ_FN(wyqiCopyConstBorder_32f_C1R)(prod[i], static_cast<int32_t>(fp), from, ext, static_cast<int32_t>(ep),
                                                to, topPad, leftPad, 0.0f);
      if (s) return s;
      avg[i] = prod[i];
      if ((s = WYQ_FN(wyqiFilterBoxBorder_32f_C1R)(at(ext, ep, g.a0, g.a0), static_cast<int32_t>(ep), avg[i],
                                                   static_cast<int32_t>(sp), roi, msk, BorderAllInMem, &zero, boxWork)))
        return s;
    }
  }
  for (int y = 0; y < rh; ++y) out.row(y, at(avg[0], sp, y, 0), at(avg[1], sp, y, 0), at(avg[2], sp, y, 0), rw);
  return StatusOk;
}

// The output of a sub-rectangle at (x, y).
inline Response shift(const Response& o, int x, int y) { return {o.k, o.c, at(o.dst, o.ds, y, x), o.ds}; }
inline Suppress shift(const Suppress& o, int x, int y) {
  return {o.threshold, at(o.feature, o.fs, y, x), o.fs, at(o.dst, o.ds, y, x), o.ds};
}

// The split of the image into strips and tiles, N the tile area budget (bytes per pixel of the pipeline).
template <class T, class Out>
StatusCode split(const T* src, intptr_t ss, int W, int H, int kernel, int mask, int wnd, BorderWord b, T cv,
                 uint8_t* buffer, const Out& out, int N) {
  const Geo g(mask, wnd);
  if (static_cast<int64_t>(g.lm) + g.tm >= W || static_cast<int64_t>(g.lm) + g.tm >= H)
    return rect(src, ss, W, H, kernel, mask, wnd, b, cv, buffer, out);
  const int v = b & BorderTopInMem ? 0 : g.lm, lc = b & BorderLeftInMem ? 0 : g.lm,
            rc = b & BorderRightInMem ? 0 : g.tm, wb = b & BorderBottomInMem ? 0 : g.tm;
  auto sub = [&](int x, int y, int w, int h, BorderWord bw) {
    return rect(at(src, ss, y, x), ss, w, h, kernel, mask, wnd, bw, cv, buffer, shift(out, x, y));
  };
  if (v)
    if (StatusCode s = sub(0, 0, W, v, b | 0x20)) return s;
  const int A = H - v - wb, D = W - lc - rc;
  if (lc)
    if (StatusCode s = sub(0, v, lc, A, b | 0xB0)) return s;
  if (rc)
    if (StatusCode s = sub(W - rc, v, rc, A, b | 0x70)) return s;
  if (wb)
    if (StatusCode s = sub(0, H - wb, W, wb, b | 0x10)) return s;
  if (D < 1 || A < 1) return StatusOk;
  const int q = static_cast<int>(wyqsSqrtOneF(static_cast<float>(N)));
  int G = q - g.a0 - g.a1;
  G = G < 0 ? 0 : (G + 15) & ~15;
  const int64_t w8 = 8 * static_cast<int64_t>(wnd);
  const int64_t J0 = G > w8 ? G : w8, K1 = N / (G + g.a0 + g.a1) - g.a0 - g.a1, K0 = K1 > w8 ? K1 : w8;
  const int J = static_cast<int>(J0 < D ? J0 : D), K = static_cast<int>(K0 < A ? K0 : A);
  for (int y = 0; y < A; y += K) {
    const int th = A - y < K ? A - y : K;
    for (int x = 0; x < D; x += J) {
      const int tw = D - x < J ? D - x : J;
      if (StatusCode s = sub(lc + x, v + y, tw, th, BorderAllInMem)) return s;
    }
  }
  return StatusOk;
}

StatusCode kernelCheck(int kernel, int mask) {
  if (kernel == GradSobel) return mask == Mask3x3 || mask == Mask5x5 ? StatusOk : ErrMaskSize;
  if (kernel == GradScharr || kernel == GradCentralDiff) return mask == Mask3x3 ? StatusOk : ErrMaskSize;
  return ErrGradientKernel;
}

StatusCode borderCheck(BorderWord b, bool mirror) {
  const uint32_t u = static_cast<uint32_t>(b);
  if (u > 255) return ErrBorder;
  if (u == BorderAllInMem) return StatusOk;
  const uint32_t kind = u & 0xF;
  return kind == BorderRepl || kind == BorderConst || (mirror && kind == BorderMirr) ? StatusOk : ErrBorder;
}

template <class T>
StatusCode harris(const T* src, int32_t ss, float* dst, int32_t ds, Size2D roi, int kernel, int mask, int wnd, float k,
                  float scale, BorderWord b, T cv, uint8_t* buffer) {
  if (!src || !dst || !buffer) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if ((sizeof(T) == 4 && ss % 4) || ds % 4) return ErrStepAlign;
  if (StatusCode s = kernelCheck(kernel, mask)) return s;
  if (StatusCode s = borderCheck(b, true)) return s;
  if (wnd < 1) return ErrSize;
  if (ss < 0 || ds < 0) return ErrStep;
  if (sizeof(T) == 4 && static_cast<const void*>(src) == static_cast<const void*>(dst)) return ErrInPlace;
  const double w2 = static_cast<double>(wnd) * wnd;
  const Response out = {k, static_cast<float>(static_cast<double>(scale) * (w2 * w2)), dst, ds};
  // Tile budget: 256000 bytes over the pipeline's bytes per pixel (36 for 32f, 29 for 8u sources).
  return split(src, ss, roi.width, roi.height, kernel, mask, wnd, b, cv, buffer, out, sizeof(T) == 4 ? 7111 : 8827);
}

// Size query pieces (all in 64 bits).
struct Query {
  int mask, wnd;
  ElemType type;
  int64_t e;
  StatusCode gb(int64_t w, int64_t h, int64_t* out) const {
    int32_t s = 0;
    if (w > 0x7FFFFFFF || h > 0x7FFFFFFF) return ErrSizeOverflow;
    if (StatusCode st = WYQ_FN(wyqiGradientVectorGetBufferSize)({static_cast<int32_t>(w), static_cast<int32_t>(h)},
                                                                mask, type, 1, &s))
      return st;
    *out = s;
    return StatusOk;
  }
  StatusCode bb(int64_t w, int64_t h, int64_t* out) const {
    int32_t s = 0;
    if (StatusCode st = WYQ_FN(wyqiFilterBoxBorderGetBufferSize)({static_cast<int32_t>(w), static_cast<int32_t>(h)},
                                                                 {wnd, wnd}, Elem32f, 1, &s))
      return st;
    *out = s;
    return StatusOk;
  }
  int64_t planes(int64_t cw, int64_t ch) const {
    return (3 * r32(4 * cw) + 2 * (type == Elem8u ? r32(2 * cw) : r32(4 * cw))) * ch;
  }
  StatusCode tile(int64_t tw, int64_t th, int64_t* out) const {
    const int64_t cw = tw + wnd - 1, ch = th + wnd - 1;
    int64_t g, b;
    if (StatusCode s = gb(cw, ch, &g)) return s;
    if (StatusCode s = bb(tw, th, &b)) return s;
    *out = (g > b ? g : b) + planes(cw, ch) + 64;
    return StatusOk;
  }
  StatusCode region(int64_t rw, int64_t rh, int64_t* out) const {
    const Geo geo(mask, wnd);
    const int64_t cw = rw + wnd - 1, ch = rh + wnd - 1;
    // The gradient stage runs on the readable area, which is rw or rh widened by a0, a1, both or neither
    // as the border word says; its buffer need is not monotone in the size, so every case is counted.
    int64_t g = 0;
    const int64_t ws[4] = {rw, rw + geo.a0, rw + geo.a1, cw}, hs[4] = {rh, rh + geo.a0, rh + geo.a1, ch};
    for (int64_t w : ws)
      for (int64_t h : hs) {
        int64_t s;
        if (StatusCode st = gb(w, h, &s)) return st;
        if (s > g) g = s;
      }
    if ((rw == 1 || rh == 1) && (rw + 2) * (rh + 2) * e > g) g = (rw + 2) * (rh + 2) * e;
    int64_t b;
    if (StatusCode s = bb(rw, rh, &b)) return s;
    const int64_t ext = ch * r32(4 * cw) + b;
    *out = (g > ext ? g : ext) + planes(cw, ch) + 64;
    return StatusOk;
  }
};

StatusCode bufferSize(Size2D roi, int mask, int wnd, ElemType type, int ch, int32_t* size) {
  if (!size) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (mask != Mask3x3 && mask != Mask5x5) return ErrMaskSize;
  if (type != Elem8u && type != Elem32f) return ErrDataType;
  if (ch != 1) return ErrChannels;
  if (wnd < 1) return ErrSize;
  if (wnd > 0x7FFFFFFF / 2 - roi.width || wnd > 0x7FFFFFFF / 2 - roi.height) return ErrSizeOverflow;
  const Query Q = {mask, wnd, type, type == Elem8u ? 1 : 4};
  const Geo g(mask, wnd);
  const int64_t W = roi.width, H = roi.height;
  int64_t best = 0;
  int64_t v = 0;
  // Folds one need into the largest; the need is read after the query that writes it.
  auto keep = [&](StatusCode s) {
    if (!s && v > best) best = v;
    return s;
  };
  if (g.lm + g.tm >= W || g.lm + g.tm >= H) {
    if (StatusCode s = keep(Q.region(W, H, &v))) return s;
  } else {
    const int N = type == Elem8u ? 8827 : 7111;
    const int64_t q = static_cast<int64_t>(wyqsSqrtOneF(static_cast<float>(N)));
    int64_t G = q - g.a0 - g.a1;
    G = G < 0 ? 0 : (G + 15) & ~int64_t(15);
    const int64_t w8 = 8 * static_cast<int64_t>(wnd);
    const int64_t J0 = G > w8 ? G : w8, J = J0 < W ? J0 : W;
    const int64_t K1 = N / (G + g.a0 + g.a1) - g.a0 - g.a1, K0 = K1 > w8 ? K1 : w8, K = K0 < H ? K0 : H;
    const int64_t Jr = W % J, Kr = H % K;
    if (StatusCode s = keep(Q.tile(J, K, &v))) return s;
    if (Kr > 0)
      if (StatusCode s = keep(Q.tile(J, Kr, &v))) return s;
    if (Jr > 0)
      if (StatusCode s = keep(Q.tile(Jr, K, &v))) return s;
    if (Jr > 0 && Kr > 0)
      if (StatusCode s = keep(Q.tile(Jr, Kr, &v))) return s;
    if (StatusCode s = keep(Q.region(W, g.lm, &v))) return s;
    if (StatusCode s = keep(Q.region(g.lm, H, &v))) return s;
    if (StatusCode s = keep(Q.region(g.tm, H, &v))) return s;
    if (StatusCode s = keep(Q.region(W, g.tm, &v))) return s;
  }
  // In 64 bits: a wrapped 32-bit size would let the drivers write past the caller's buffer.
  if (best > 0x7FFFFFFF) return ErrSizeOverflow;
  *size = static_cast<int32_t>(best);
  return StatusOk;
}

}  // namespace
}  // namespace corner
}  // namespace vision
WYQ_NS_END

namespace vc = ::wyq::WYQ_CODE::vision::corner;

extern "C" StatusCode WYQ_FN(wyqiHarrisCornerGetBufferSize)(Size2D roiSize, int32_t mask, int32_t avgWndSize,
                                                            ElemType dataType, int32_t numChannels,
                                                            int32_t* pBufferSize) {
  return vc::bufferSize(roiSize, mask, avgWndSize, dataType, numChannels, pBufferSize);
}
WYQ_CHECK_SIGNATURE(wyqiHarrisCornerGetBufferSize);

extern "C" StatusCode WYQ_FN(wyqiHarrisCorner_32f_C1R)(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst,
                                                       int32_t dstStep, Size2D roiSize, GradKernel kernel,
                                                       int32_t mask, int32_t avgWndSize, Wyq32f k, Wyq32f scale,
                                                       BorderWord borderType, Wyq32f borderValue, Wyq8u* pBuffer) {
  return vc::harris(pSrc, srcStep, pDst, dstStep, roiSize, kernel, mask, avgWndSize, k, scale, borderType,
                    borderValue, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiHarrisCorner_32f_C1R);

extern "C" StatusCode WYQ_FN(wyqiHarrisCorner_8u32f_C1R)(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pDst,
                                                         int32_t dstStep, Size2D roiSize, GradKernel kernel,
                                                         int32_t mask, int32_t avgWndSize, Wyq32f k, Wyq32f scale,
                                                         BorderWord borderType, Wyq8u borderValue, Wyq8u* pBuffer) {
  return vc::harris(pSrc, srcStep, pDst, dstStep, roiSize, kernel, mask, avgWndSize, k, scale, borderType,
                    borderValue, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiHarrisCorner_8u32f_C1R);

extern "C" StatusCode WYQ_FN(wyqiLineSuppression_8u_C1R)(const Wyq8u* pSrc, int32_t srcStep, const Wyq8u* pFeature,
                                                         int32_t featureStep, Wyq8u* pDst, int32_t dstStep,
                                                         Size2D roiSize, GradKernel kernel, int32_t mask,
                                                         int32_t avgWndSize, Wyq32f threshold, BorderWord borderType,
                                                         Wyq8u borderValue, Wyq8u* pBuffer) {
  if (!pSrc || !pDst || !pFeature || !pBuffer) return ErrNullPointer;
  if (roiSize.width < 1 || roiSize.height < 1) return ErrSize;
  if (StatusCode s = vc::kernelCheck(kernel, mask)) return s;
  if (StatusCode s = vc::borderCheck(borderType, false)) return s;
  if (avgWndSize < 1) return ErrSize;
  if (srcStep < 0 || featureStep < 0 || dstStep < 0) return ErrStep;
  if (pFeature == pDst) return ErrInPlace;
  // Strips and tiles read source pixels around them that earlier rectangles would have overwritten.
  if (pSrc == pDst) return ErrInPlace;
  const vc::Suppress out = {threshold, pFeature, featureStep, pDst, dstStep};
  return vc::split(pSrc, srcStep, roiSize.width, roiSize.height, kernel, mask, avgWndSize, borderType, borderValue,
                   pBuffer, out, 8827);
}
WYQ_CHECK_SIGNATURE(wyqiLineSuppression_8u_C1R);

WYQ_IMAGE_FORWARD(wyqiLineSuppressionGetBufferSize, wyqiHarrisCornerGetBufferSize);
