// FAST-N corners: the segment test on a circle of n points, the score, the orientation bin, the 3x3
// suppression over three rolling rows, and the list of corner records.
//
// Spec words (32-bit, from the spec start): 0 tag, 1 element type (1), 2 channels (1), 3 W, 4 H, 5 radius,
// 6 N, 7 bins B, 8 option word, 9 unused, 10 threshold (float), 11 threshold T (truncated, saturating),
// 12 the address of the circle table (one word on 32-bit x86, two on x86-64), then with FastOrientation the
// n sines and n cosines of i·α (single precision) and float(B)·0.15915494. The detector takes the circle
// from the radius, never through the stored address, so a damaged spec cannot send it elsewhere.
#include <stdint.h>
#include <string.h>

#include "frame/export.h"
#include "signal/math/scalar_math.h"
#include "simd/simd.h"
#include "wyq/wyqvision.h"

WYQ_NS_BEGIN
namespace fastn {
namespace {

struct Pt {
  int32_t dx, dy;
};
// First halves of the circles; point i + n/2 is point i negated.
constexpr Pt kR1[] = {{0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
constexpr Pt kR2[] = {{0, 2}, {-1, 2}, {-2, 1}, {-2, 0}, {-2, -1}, {-1, -2}};
constexpr Pt kR3[] = {{0, 3}, {-1, 3}, {-2, 2}, {-3, 1}, {-3, 0}, {-3, -1}, {-2, -2}, {-1, -3}};
constexpr Pt kR5[] = {{0, 5},   {-1, 5},  {-2, 5},  {-3, 4},  {-4, 3},  {-5, 2},  {-5, 1},
                      {-5, 0},  {-5, -1}, {-5, -2}, {-4, -3}, {-3, -4}, {-2, -5}, {-1, -5}};
constexpr Pt kR7[] = {{0, 7},   {-1, 7},  {-2, 7},  {-3, 6},  {-4, 6},  {-5, 5},  {-6, 4},
                      {-6, 3},  {-7, 2},  {-7, 1},  {-7, 0},  {-7, -1}, {-7, -2}, {-6, -3},
                      {-6, -4}, {-5, -5}, {-4, -6}, {-3, -6}, {-2, -7}, {-1, -7}};
constexpr Pt kR9[] = {{0, 9},   {-1, 9},  {-2, 9},  {-3, 9},  {-4, 8},  {-5, 8},  {-6, 7},  {-7, 6},  {-8, 5},
                      {-8, 4},  {-9, 3},  {-9, 2},  {-9, 1},  {-9, 0},  {-9, -1}, {-9, -2}, {-9, -3}, {-8, -4},
                      {-8, -5}, {-7, -6}, {-6, -7}, {-5, -8}, {-4, -8}, {-3, -9}, {-2, -9}, {-1, -9}};

// The half circle of a radius and its point count n, or null.
const Pt* circleOf(int32_t r, int32_t* n) {
  switch (r) {
    case 1: *n = 8; return kR1;
    case 2: *n = 12; return kR2;
    case 3: *n = 16; return kR3;
    case 5: *n = 28; return kR5;
    case 7: *n = 40; return kR7;
    case 9: *n = 52; return kR9;
    default: *n = 0; return nullptr;
  }
}
inline Pt pointOf(const Pt* half, int32_t n, int32_t i) {
  return i < n / 2 ? half[i] : Pt{-half[i - n / 2].dx, -half[i - n / 2].dy};
}

inline bool validOption(int32_t o) { return (o & FastCorner) && !(o & ~0x27) && (!(o & FastNms) || (o & FastScore)); }

constexpr int kTrigWord = 12 + static_cast<int>(sizeof(void*) / 4);

inline int32_t* words(uint8_t* spec) { return reinterpret_cast<int32_t*>(spec); }
inline float wordF(const int32_t* w, int i) { return __builtin_bit_cast(float, w[i]); }

// The spec inside a block, or null when the offset byte is not one Init writes.
inline uint8_t* specOf(uint8_t* block) {
  const uint8_t d = block[0];
  return d >= 1 && d <= 8 ? block + d : nullptr;
}

// Checks shared by the query and the initialisation, after their own first ones.
StatusCode checkSettings(int32_t r, int32_t N, int32_t bins, int32_t option, int32_t type, int32_t ch, int32_t* n) {
  if (type != Elem8u) return ErrDataType;
  if (ch != 1) return ErrChannels;
  if (!validOption(option)) return ErrBadArgument;
  if ((option & FastOrientation) && (bins < 1 || bins > 64)) return ErrOutOfRange;
  if (!circleOf(r, n)) return ErrBadArgument;
  if (N <= *n / 2 || N > *n) return ErrOutOfRange;
  return StatusOk;
}

struct Detector {
  const uint8_t* src;
  int64_t step;
  int32_t n, N, T, option, bins;
  bool withScore;  // the score is computed only where it is stored
  int32_t off[52];
  double sinA[52], cosA[52];
  float binScale;

  // Corner byte (0 none, 64 bright, 128 dark, plus the bin) and score of pixel (x, y).
  void test(int64_t x, int64_t y, uint8_t* cornerByte, uint8_t* scoreByte) const {
    const uint8_t* p = src + y * step + x;
    const int32_t c = p[0];
    // The differences over two turns, so that a run or an arc from any start is read without wrapping.
    int32_t d[104];
    for (int32_t i = 0; i < n; ++i) d[i] = d[i + n] = int32_t(p[off[i]]) - c;
    auto neutral = [&](int32_t i) { return d[i] <= T && d[i] >= -T; };
    *cornerByte = 0, *scoreByte = 0;
    if ((neutral(n / 4) && neutral(3 * n / 4)) || (neutral(0) && neutral(n / 2))) return;
    // Longest cyclic run of bright (dark) points, counted over two turns.
    int kind = 0;
    for (int sign = 1; sign >= -1 && !kind; sign -= 2) {
      int32_t run = 0;
      for (int32_t i = 0; i < 2 * n && run < N; ++i) run = sign * d[i] > T ? run + 1 : 0;
      if (run >= N) kind = sign;
    }
    if (!kind) return;
    uint8_t byte = kind > 0 ? 64 : 128;
    // The score: the largest smallest difference of an arc of N points of the kind, at least T. An arc
    // whose smallest value is not above T has a point not of the kind (those count 0 here), so the
    // largest smallest value of all arcs, with T, is the score; the arcs' minima are formed side by side.
    int32_t best = T;
    if (withScore) {
      int32_t s[104], m[52];
      for (int32_t i = 0; i < 2 * n; ++i) {
        const int32_t v = kind * d[i];
        s[i] = v > T ? v : 0;
      }
      for (int32_t i = 0; i < n; ++i) m[i] = s[i];
      for (int32_t j = 1; j < N; ++j)
        for (int32_t i = 0; i < n; ++i) m[i] = s[i + j] < m[i] ? s[i + j] : m[i];
      for (int32_t i = 0; i < n; ++i) best = m[i] > best ? m[i] : best;
    }
    if (option & FastOrientation) {
      float S = 0.0f, C = 0.0f;
      for (int32_t i = 0; i < n; ++i) {
        S = S + static_cast<float>(static_cast<double>(d[i]) * sinA[i]);
        C = C + static_cast<float>(static_cast<double>(d[i]) * cosA[i]);
      }
      float th = static_cast<float>(wyqsAtan2One(static_cast<double>(C), static_cast<double>(S)));
      if (th < 0.0f) th = static_cast<float>(static_cast<double>(th) + 6.283185307179586);
      byte = static_cast<uint8_t>(byte + (static_cast<int32_t>(th * binScale) & 63));
    }
    *cornerByte = byte;
    *scoreByte = static_cast<uint8_t>(best);
  }
};

// The lanes of an integer vector that are not zero, lane j in bit j.
template <class V>
inline uint32_t nonzeroLanes(V v) {
  return ~simd::byteSignBits(v == V{}) & simd::allLanes(simd::Lanes<V>::kN);
}

// The fold of op over every cyclic arc of N of the n values a[0 .. n), all arcs joined by join. The folds
// of 1, 2, 4 ... values from every start are formed by doubling; an arc of N is two of them overlapping,
// len <= N < 2 len, which the idempotent folds (and, minimum) allow. NC is n where it is fixed (0 if not).
template <int NC, class V, class Op, class Join>
V arcs(const V* a, int32_t n, int32_t N, Op op, Join join) {
  if constexpr (NC > 0) n = NC;
  if (n < 1 || n > 52) __builtin_unreachable();
  V u[52], w[52];
  for (int32_t i = 0; i < n; ++i) u[i] = a[i];
  int32_t len = 1;
  for (; 2 * len <= N; len *= 2) {
    for (int32_t i = 0; i < n; ++i) w[i] = op(u[i], u[i + len < n ? i + len : i + len - n]);
    for (int32_t i = 0; i < n; ++i) u[i] = w[i];
  }
  const int32_t k = N - len;
  V r = op(u[0], u[k]);
  for (int32_t i = 1; i < n; ++i) r = join(r, op(u[i], u[i + k < n ? i + k : i + k - n]));
  return r;
}

// Calls f(x, corner byte, score byte) for the corners x of row y in [x0, x1), all testable, in increasing
// x; the other pixels are not corners. A vector of pixels takes the segment test in its lanes: the masks
// of points brighter (darker) than the centre by more than T, an arc of N of them as the and of the arc,
// the score as the largest of the arcs' smallest differences (a difference not of the kind counted 0; a
// corner's arc has its smallest above T, so T never wins). No pixel has arcs of both kinds, as 2N > n.
// A vector is left early when no lane has one of each pair of opposite points 0, n/2 and n/4, 3n/4 of a
// kind (an arc of N > n/2 holds two neighbouring ones of the four), or N points of a kind. The orientation
// bin, rows narrower than a vector, and thresholds outside 0 .. 254 (over 254 nothing is a corner; a
// negative one only a damaged spec holds) take the scalar test. Circle 16 has a body of its own, its loops
// unrolled (NC; 0 serves any circle).
template <int NC, class F>
void forCornersOf(const Detector& det, int64_t y, int64_t x0, int64_t x1, F&& f) {
  using V = simd::VU8;
  using S = simd::VS8;
  constexpr int L = simd::Lanes<V>::kN;
  if (det.T > 254) return;
  auto scalar = [&](int64_t x) {
    uint8_t cb, sb;
    det.test(x, y, &cb, &sb);
    if (cb) f(x, cb, sb);
  };
  if (x1 - x0 < L || det.T < 0) {
    for (int64_t x = x0; x < x1; ++x) scalar(x);
    return;
  }
  const uint8_t* row = det.src + y * det.step;
  const int32_t n = NC ? NC : det.n, N = det.N, q = n / 4;
  const bool orient = (det.option & FastOrientation) != 0;
  const V t = simd::splat<V>(static_cast<uint8_t>(det.T)), nLess1 = simd::splat<V>(static_cast<uint8_t>(N - 1));
  auto mask = [](V v) { return nonzeroLanes(v); };
  auto nonzero = [](V v) { return simd::as<V>(v != V{}); };
  auto minOp = [](V u, V v) { return simd::minOf(u, v); };
  auto maxOp = [](V u, V v) { return simd::maxOf(u, v); };
  // The corner lanes of block xb (bits from lane 0), their bytes and scores in cb, sb.
  auto block = [&](int64_t xb, uint8_t* cb, uint8_t* sb) -> uint32_t {
    const uint8_t* p = row + xb;
    const V c = simd::load<V>(p), hi = simd::addSat(c, t), lo = simd::subSat(c, t);
    // Nonzero in a lane whose point is brighter than the centre by more than T (darker, for dark).
    auto bright = [&](V v) { return simd::subSat(v, hi); };
    auto dark = [&](V v) { return simd::subSat(lo, v); };
    {
      const V a0 = simd::load<V>(p + det.off[0]), a1 = simd::load<V>(p + det.off[q]);
      const V a2 = simd::load<V>(p + det.off[2 * q]), a3 = simd::load<V>(p + det.off[3 * q]);
      const V B = nonzero(bright(a0) | bright(a2)) & nonzero(bright(a1) | bright(a3));
      const V D = nonzero(dark(a0) | dark(a2)) & nonzero(dark(a1) | dark(a3));
      if (!mask(B | D)) return 0;
    }
    // The longest runs of each kind over the circle and N - 1 points more (every cyclic arc of N), from
    // the running counts: one more on a point of the kind, 0 on any other (counts stay below 104).
    const V bias = simd::splat<V>(0x80);
    auto biased = [&](V v) { return simd::as<S>(v ^ bias); };  // the unsigned order as the signed one
    const S hiS = biased(hi), loS = biased(lo);
    V rb{}, rd{}, lb{}, ld{};
    for (int32_t i = 0; i < n + N - 1; ++i) {
      const S x = biased(simd::load<V>(p + det.off[i < n ? i : i - n]));
      const V mb = simd::as<V>(x > hiS), md = simd::as<V>(loS > x);
      rb = (rb - mb) & mb, rd = (rd - md) & md;
      lb = simd::maxOf(lb, rb), ld = simd::maxOf(ld, rd);
    }
    const V runB = nonzero(simd::subSat(lb, nLess1)), runD = nonzero(simd::subSat(ld, nLess1));
    const uint32_t corners = mask(runB | runD);
    if (!corners) return 0;
    simd::store(cb, (runB & simd::splat<V>(64)) | (runD & simd::splat<V>(128)));
    if (det.withScore) {
      V v[52];
      V sB{}, sD{};
      if (mask(runB)) {
        for (int32_t i = 0; i < n; ++i) {
          const V x = simd::load<V>(p + det.off[i]);
          v[i] = simd::subSat(x, c) & nonzero(bright(x));
        }
        sB = arcs<NC>(v, n, N, minOp, maxOp);
      }
      if (mask(runD)) {
        for (int32_t i = 0; i < n; ++i) {
          const V x = simd::load<V>(p + det.off[i]);
          v[i] = simd::subSat(c, x) & nonzero(dark(x));
        }
        sD = arcs<NC>(v, n, N, minOp, maxOp);
      }
      simd::store(sb, (runB & sB) | (runD & sD));
    }
    return corners;
  };
  alignas(32) uint8_t cb[L], sb[L] = {};
  auto each = [&](int64_t xb, uint32_t m, int first) {
    for (; m; m &= m - 1) {
      const int j = __builtin_ctz(m) + first;
      if (orient) scalar(xb + j);
      else f(xb + j, cb[j], sb[j]);
    }
  };
  int64_t x = x0;
  for (; x + L <= x1; x += L) each(x, block(x, cb, sb), 0);
  // The last, partial vector: the block ending at x1, its lanes before x already done.
  if (x < x1) {
    const int skip = static_cast<int>(L - (x1 - x));
    each(x1 - L, block(x1 - L, cb, sb) >> skip, skip);
  }
}
template <class F>
void forCorners(const Detector& det, int64_t y, int64_t x0, int64_t x1, F&& f) {
  if (det.n == 16) forCornersOf<16>(det, y, x0, x1, f);
  else forCornersOf<0>(det, y, x0, x1, f);
}

StatusCode detect(const uint8_t* src, int32_t srcStep, uint8_t* corner, int32_t cornerStep, uint8_t* score,
                  int32_t scoreStep, int32_t* count, Point2D offset, Size2D roi, uint8_t* block, uint8_t* buffer) {
  if (!src || !corner || !block || !buffer || !count) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  uint8_t* spec = specOf(block);
  if (!spec || words(spec)[0] != TagFastN) return ErrSpecMismatch;
  const int32_t* w = words(spec);
  if (w[1] != Elem8u) return ErrDataType;
  if (w[2] != 1) return ErrChannels;
  const int64_t W = w[3], H = w[4];
  if (W < 1 || H < 1) return ErrSize;
  const int32_t option = w[8], bins = w[7];
  if (!validOption(option)) return ErrBadArgument;
  if ((option & FastOrientation) && (bins < 1 || bins > 64)) return ErrOutOfRange;
  if ((option & FastScore) && !score) return ErrNullPointer;
  int32_t n = 0;
  const Pt* half = circleOf(w[5], &n);
  if (!half) return ErrBadArgument;
  const int32_t N = w[6];
  if (N <= n / 2 || N > n) return ErrOutOfRange;

  // The region, clipped to the source.
  int64_t ox = offset.x, oy = offset.y, rw = roi.width, rh = roi.height;
  StatusCode status = StatusOk;
  if (ox >= W || oy >= H) return WarnCropped;
  if (ox < 0) {
    rw += ox, ox = 0, status = WarnCropped;
    if (rw < 1) return WarnCropped;
  }
  if (oy < 0) {
    rh += oy, oy = 0, status = WarnCropped;
    if (rh < 1) return WarnCropped;
  }
  if (ox + rw > W) rw = W - ox, status = WarnCropped;
  if (oy + rh > H) rh = H - oy, status = WarnCropped;
  const bool withScore = (option & FastScore) != 0, nms = (option & FastNms) != 0;
  for (int64_t y = 0; y < rh && !nms; ++y) {
    memset(corner + y * cornerStep, 0, static_cast<size_t>(rw));
    if (withScore) memset(score + y * scoreStep, 0, static_cast<size_t>(rw));
  }

  Detector det;
  det.src = src, det.step = srcStep, det.n = n, det.N = N, det.T = w[11], det.option = option, det.bins = bins;
  det.withScore = withScore;
  const float alpha = 6.2831855f / static_cast<float>(n);
  for (int32_t i = 0; i < n; ++i) {
    const Pt q = pointOf(half, n, i);
    det.off[i] = srcStep * q.dy + q.dx;
    const double a = static_cast<double>(static_cast<float>(i) * alpha);
    det.sinA[i] = wyqsSinOne(a);
    det.cosA[i] = wyqsCosOne(a);
  }
  det.binScale = static_cast<float>(bins) * 0.15915494f;
  const int64_t r = w[5];

  int32_t corners = 0;
  // The testable columns of [xa, xb) in row y (an empty range for a row of the border).
  auto inner = [&](int64_t y, int64_t xa, int64_t xb, int64_t* x0, int64_t* x1) {
    *x0 = xa > r ? xa : r, *x1 = xb < W - r ? xb : W - r;
    return y >= r && y < H - r && *x0 < *x1;
  };
  if (!nms) {
    for (int64_t y = oy; y < oy + rh; ++y) {
      int64_t x0, x1;
      if (!inner(y, ox, ox + rw, &x0, &x1)) continue;
      forCorners(det, y, x0, x1, [&](int64_t x, uint8_t cb, uint8_t sb) {
        corner[(y - oy) * cornerStep + (x - ox)] = cb;
        if (withScore) score[(y - oy) * scoreStep + (x - ox)] = sb;
        ++corners;
      });
    }
  } else {
    // Three rows of corner bytes and scores over columns ox - 1 .. ox + rw, for rows y - 1, y, y + 1.
    const int64_t span = rw + 2;
    uint8_t* cb[3] = {buffer, buffer + span, buffer + 2 * span};
    uint8_t* sb[3] = {buffer + 3 * span, buffer + 4 * span, buffer + 5 * span};
    memset(buffer, 0, static_cast<size_t>(6 * span));
    auto compute = [&](int64_t y, int slot) {
      memset(cb[slot], 0, static_cast<size_t>(span));
      memset(sb[slot], 0, static_cast<size_t>(span));
      int64_t x0, x1;
      if (inner(y, ox - 1, ox + rw + 1, &x0, &x1))
        forCorners(det, y, x0, x1, [&](int64_t x, uint8_t c, uint8_t s) { cb[slot][x - ox + 1] = c, sb[slot][x - ox + 1] = s; });
    };
    compute(oy - 1, 0);
    compute(oy, 1);
    for (int64_t y = oy; y < oy + rh; ++y) {
      const int up = static_cast<int>((y - oy) % 3), mid = (up + 1) % 3, dn = (up + 2) % 3;
      compute(y + 1, dn);
      // A corner is kept when no neighbour scores more (a pixel that is no corner scores 0); every byte
      // of the output rows is written here.
      const uint8_t *su = sb[up], *sm = sb[mid], *sd = sb[dn], *cm = cb[mid];
      uint8_t* outC = corner + (y - oy) * cornerStep;  // column j - 1 for buffer column j
      uint8_t* outS = score + (y - oy) * scoreStep;
      using V = simd::VU8;
      constexpr int L = simd::Lanes<V>::kN;
      int64_t j = 1;
      for (; j + L - 1 <= rw; j += L) {
        auto at = [&](const uint8_t* row, int64_t dj) { return simd::load<V>(row + j + dj); };
        const V v = at(sm, 0), c = at(cm, 0);
        if (!nonzeroLanes(c)) {
          simd::store(outC + j - 1, V{}), simd::store(outS + j - 1, V{});
          continue;
        }
        const V around = simd::maxOf(simd::maxOf(simd::maxOf(at(su, -1), at(su, 0)), simd::maxOf(at(su, 1), at(sm, -1))),
                                     simd::maxOf(simd::maxOf(at(sm, 1), at(sd, -1)), simd::maxOf(at(sd, 0), at(sd, 1))));
        const V keep = simd::as<V>(c != V{}) & simd::as<V>(simd::maxOf(around, v) == v);
        simd::store(outC + j - 1, c & keep);
        simd::store(outS + j - 1, v & keep);
        corners += __builtin_popcount(nonzeroLanes(keep));
      }
      for (; j <= rw; ++j) {
        const uint8_t v = sm[j];
        bool keep = cm[j] != 0;
        for (int k = 0; k < 3 && keep; ++k) {
          const uint8_t* s = k == 0 ? su : k == 1 ? sm : sd;
          for (int64_t dj = -1; dj <= 1; ++dj)
            if (!(k == 1 && dj == 0) && s[j + dj] > v) keep = false;
        }
        outC[j - 1] = keep ? cm[j] : 0;
        outS[j - 1] = keep ? v : 0;
        corners += keep;
      }
    }
  }
  *count = corners;
  return status;
}

}  // namespace
}  // namespace fastn
WYQ_NS_END

using namespace wyq::WYQ_CODE;
using namespace wyq::WYQ_CODE::fastn;

extern "C" StatusCode WYQ_FN(wyqiFastNGetSize)(Size2D srcSize, int32_t circleRadius, int32_t N, int32_t orientationBins,
                                               int32_t option, ElemType dataType, int32_t nChannel, int32_t* pSpecSize) {
  if (!pSpecSize) return ErrNullPointer;
  if (srcSize.width < 1 || srcSize.height < 1) return ErrSize;
  int32_t n = 0;
  const StatusCode st = checkSettings(circleRadius, N, orientationBins, option, dataType, nChannel, &n);
  if (st != StatusOk) return st;
  // The words up to the scale word, and up to 8 bytes ahead of the spec for its alignment.
  *pSpecSize = 4 * (kTrigWord + 2 * n + 1) + 8;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiFastNGetSize);

extern "C" StatusCode WYQ_FN(wyqiFastNInit)(Size2D srcSize, int32_t circleRadius, int32_t N, int32_t orientationBins,
                                            int32_t option, Wyq32f threshold, ElemType dataType, int32_t nChannel,
                                            Wyq8u* pSpec) {
  if (!pSpec) return ErrNullPointer;
  if (srcSize.width < 1 || srcSize.height < 1) return ErrSize;
  if (!(threshold >= 0.0f)) return ErrThreshold;  // negative or NaN
  int32_t n = 0;
  const StatusCode st = checkSettings(circleRadius, N, orientationBins, option, dataType, nChannel, &n);
  if (st != StatusOk) return st;
  const uint8_t d = static_cast<uint8_t>(8 - reinterpret_cast<uintptr_t>(pSpec) % 8);
  pSpec[0] = d;
  uint8_t* spec = pSpec + d;
  int32_t* w = words(spec);
  w[0] = TagFastN, w[1] = Elem8u, w[2] = 1, w[3] = srcSize.width, w[4] = srcSize.height;
  w[5] = circleRadius, w[6] = N, w[7] = orientationBins, w[8] = option;
  w[10] = __builtin_bit_cast(int32_t, threshold);
  w[11] = threshold >= 2147483648.0f ? INT32_MAX : static_cast<int32_t>(threshold);
  const void* table = circleOf(circleRadius, &n);
  memcpy(spec + 48, &table, sizeof table);
  if (option & FastOrientation) {
    const float alpha = 6.2831855f / static_cast<float>(n);
    for (int32_t i = 0; i < n; ++i) {
      const double a = static_cast<double>(static_cast<float>(i) * alpha);
      w[kTrigWord + i] = __builtin_bit_cast(int32_t, static_cast<float>(wyqsSinOne(a)));
      w[kTrigWord + n + i] = __builtin_bit_cast(int32_t, static_cast<float>(wyqsCosOne(a)));
    }
    w[kTrigWord + 2 * n] = __builtin_bit_cast(int32_t, static_cast<float>(orientationBins) * 0.15915494f);
  }
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiFastNInit);

extern "C" StatusCode WYQ_FN(wyqiFastNGetBufferSize)(const Wyq8u* pSpec, Size2D dstRoiSize, int32_t* pBufSize) {
  if (!pSpec || !pBufSize) return ErrNullPointer;
  if (dstRoiSize.width < 1 || dstRoiSize.height < 1) return ErrSize;
  const int64_t size = 6 * int64_t(dstRoiSize.width) + 636;
  if (size > INT32_MAX) return ErrSizeOverflow;
  *pBufSize = static_cast<int32_t>(size);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiFastNGetBufferSize);

extern "C" StatusCode WYQ_FN(wyqiFastN_8u_C1R)(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDstCorner, int32_t dstCornerStep,
                                               Wyq8u* pDstScore, int32_t dstScoreStep, int32_t* pNumCorner,
                                               Point2D srcRoiOffset, Size2D dstRoiSize, Wyq8u* pSpec, Wyq8u* pBuffer) {
  return detect(pSrc, srcStep, pDstCorner, dstCornerStep, pDstScore, dstScoreStep, pNumCorner, srcRoiOffset, dstRoiSize,
                pSpec, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiFastN_8u_C1R);

extern "C" StatusCode WYQ_FN(wyqiFastN2DToVec_8u)(const Wyq8u* pSrcCorner, int32_t srcCornerStep, const Wyq8u* pSrcScore,
                                                  int32_t srcScoreStep, CornerFastN* pDst, Size2D srcRoiSize, int32_t maxLen,
                                                  int32_t* pNumCorners, Wyq8u* pSpec) {
  if (!pSrcCorner || !pDst || !pNumCorners || !pSpec) return ErrNullPointer;
  if (srcRoiSize.width < 1 || srcRoiSize.height < 1 || maxLen < 0) return ErrSize;
  uint8_t* spec = specOf(pSpec);
  if (!spec || words(spec)[0] != TagFastN) return ErrSpecMismatch;
  const int32_t* w = words(spec);
  if (w[1] != Elem8u) return ErrDataType;
  if (w[2] != 1) return ErrChannels;
  const int32_t option = w[8], bins = w[7];
  if (!validOption(option)) return ErrBadArgument;
  if ((option & FastOrientation) && (bins < 1 || bins > 64)) return ErrOutOfRange;
  if ((option & FastScore) && !pSrcScore) return ErrNullPointer;
  const bool orient = (option & FastOrientation) != 0, scored = (option & FastScore) != 0;
  const float degPerBin = orient ? 360.0f / static_cast<float>(bins) : 0.0f;
  int32_t count = 0;
  for (int64_t y = 0; y < srcRoiSize.height; ++y) {
    const uint8_t* row = pSrcCorner + y * srcCornerStep;
    for (int64_t x = 0; x < srcRoiSize.width; ++x) {
      const uint8_t b = row[x];
      if (!b) continue;
      if (count < maxLen) {
        CornerFastN& c = pDst[count];
        c.x = static_cast<int32_t>(x);
        c.y = static_cast<int32_t>(y);
        c.cornerType = b >> 7;
        c.orientation = orient ? (b & 63) : -1;
        c.angle = orient ? static_cast<float>(b & 63) * degPerBin : -1.0f;
        c.score = scored ? static_cast<float>(pSrcScore[y * srcScoreStep + x]) : -1.0f;
      }
      ++count;
    }
  }
  *pNumCorners = count;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiFastN2DToVec_8u);
