// Pyramidal Lucas-Kanade tracking: the state size query and initialisations, and the three trackers.
//
// Work area (from the state's workArea, every piece on a 16- or 32-byte boundary), for window side w and
// ws = w + 2: the patch buffers A (first image, window with margin), B (second image), GX and GY, each
// ws x ws elements with rows ws apart (int16 for the 8u tracker, float otherwise); two float temporaries of
// w x ws for the patch derivatives; the whole-level images of (roiWidth + 5) x (roiHeight + 5) elements
// (16u: the converted level, then GX and GY as floats; 32f: GX, GY as floats; 8u: GX, GY as int16); the
// Scharr filters' buffer. The size formula below leaves room for all of it on both archs.
//
// Window buffers hold intensities (8u: times 128, at most 32640) and derivatives (8u: times 128). The Gauss-
// Newton sums of the 8u tracker are exact integers per row (64 bits: a row of maximal squares passes 2^31),
// each row total added in double; the 16u and 32f sums and the residual follow fixed column orders so that
// every build gives the same bits. Positions and errors follow the caller's rounding mode.
#include <stdint.h>

#include "frame/export.h"
#include "signal/math/scalar_math.h"
#include "vision/motion/optical_flow.h"
#include "vision/motion/subpix.h"
#include "wyq/wyqimage.h"
#include "wyq/wyqvision.h"

WYQ_DECLARE_ENTRY(wyqiFilterScharrVertMaskBorder_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiFilterScharrHorizMaskBorder_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiFilterScharrVertMaskBorder_8u16s_C1R)
WYQ_DECLARE_ENTRY(wyqiFilterScharrHorizMaskBorder_8u16s_C1R)
WYQ_DECLARE_ENTRY(wyqiFilterScharrVertMaskBorderGetBufferSize)
WYQ_DECLARE_ENTRY(wyqiFilterScharrHorizMaskBorderGetBufferSize)
WYQ_DECLARE_ENTRY(wyqiCopySubpix_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiCopySubpixIntersect_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiCopySubpixIntersect_16u32f_C1R)
WYQ_DECLARE_ENTRY(wyqiCopySubpixIntersect_8u16u_C1R_Sfs)

WYQ_NS_BEGIN
namespace flow {
namespace {

constexpr int32_t kMask3x3 = 33;

inline uintptr_t alignUp(uintptr_t v, uintptr_t a) { return (v + a - 1) & ~(a - 1); }

// The larger of the two Scharr buffer sizes for a region; false when a query fails (its size overflows).
bool scharrBuffer(Size2D roi, ElemType src, ElemType dst, int64_t* out) {
  int32_t a = 0, b = 0;
  if (WYQ_FN(wyqiFilterScharrHorizMaskBorderGetBufferSize)(roi, kMask3x3, src, dst, 1, &a) != StatusOk) return false;
  if (WYQ_FN(wyqiFilterScharrVertMaskBorderGetBufferSize)(roi, kMask3x3, src, dst, 1, &b) != StatusOk) return false;
  *out = a > b ? a : b;
  return true;
}

StatusCode stateSize(int32_t winSize, Size2D roi, ElemType type, int64_t* out) {
  const int64_t s = int64_t(winSize) + 3, W = int64_t(roi.width) + 5, H = int64_t(roi.height) + 5;
  if (W > INT32_MAX || H > INT32_MAX) return ErrSizeOverflow;
  int64_t B = 0;
  const Size2D wh{static_cast<int32_t>(W), static_cast<int32_t>(H)};
  if (!scharrBuffer(wh, type == Elem8u ? Elem8u : Elem32f, type == Elem8u ? Elem16s : Elem32f, &B))
    return ErrSizeOverflow;
  // Every term is below 2^63: s, W and H are at most 2^31 + 4.
  int64_t v;
  if (type == Elem8u)
    v = 40 * s * s + 2 * (B + 2 * W * H) + 90;
  else
    v = 48 * s * s + 4 * B + (type == Elem16u ? 12 : 8) * W * H + 84;
  if (v > INT32_MAX) return ErrSizeOverflow;
  *out = v;
  return StatusOk;
}

StatusCode init(OpticalFlowPyrLKState** state, Size2D roi, int32_t winSize, AlgHint hint, uint8_t* block,
                ElemType type) {
  if (winSize < 1 || roi.height < 1 || roi.width < 1) return ErrSize;
  if (!state || !block) return ErrNullPointer;
  OpticalFlowPyrLKState* st = reinterpret_cast<OpticalFlowPyrLKState*>(block);
  st->roiWidth = roi.width;
  st->roiHeight = roi.height;
  st->workSetCount = 1;
  st->elemType = type;
  st->hint = hint;
  st->winSize = winSize;
  st->workArea = reinterpret_cast<uint8_t*>(alignUp(reinterpret_cast<uintptr_t>(block) + sizeof(OpticalFlowPyrLKState), 16));
  *state = st;
  return StatusOk;
}

struct Rect {
  int32_t x0, y0, x1, y1;
  bool empty() const { return x1 < x0 || y1 < y0; }
  bool operator==(const Rect& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
};

struct Vec2 {
  float x, y;
};

inline double absOf(double v) { return v < 0.0 ? -v : v; }

// Per element type: the window elements P, the derivative elements G and the level readers.
template <class T> struct Traits;
template <> struct Traits<uint8_t> {
  using P = uint16_t;  // intensity x 128, read as signed 16-bit by the kernels
  using G = int16_t;   // derivative x 128
  static constexpr ElemType kType = Elem8u;
  static StatusCode first(const uint8_t* s, int32_t ss, Size2D sr, P* d, int32_t ds, Size2D dr, Point2D32f c,
                          Point2D* mn, Point2D* mx) {
    return WYQ_FN(wyqiCopySubpixIntersect_8u16u_C1R_Sfs)(s, ss, sr, d, ds, dr, c, mn, mx, -7);
  }
  static StatusCode second(const uint8_t* s, int32_t ss, Size2D sr, P* d, int32_t ds, Size2D dr, Point2D32f c,
                           Point2D* mn, Point2D* mx) {
    return subpix::ownGetRectSubpix_8u16u_C1R_Sfs(s, ss, sr, d, ds, dr, c, mn, mx, -7);
  }
};
template <> struct Traits<uint16_t> {
  using P = float;
  using G = float;
  static constexpr ElemType kType = Elem16u;
  static StatusCode first(const uint16_t* s, int32_t ss, Size2D sr, P* d, int32_t ds, Size2D dr, Point2D32f c,
                          Point2D* mn, Point2D* mx) {
    return WYQ_FN(wyqiCopySubpixIntersect_16u32f_C1R)(s, ss, sr, d, ds, dr, c, mn, mx);
  }
  static StatusCode second(const uint16_t* s, int32_t ss, Size2D sr, P* d, int32_t ds, Size2D dr, Point2D32f c,
                           Point2D* mn, Point2D* mx) {
    return subpix::ownGetRectSubpix_16u32f_C1R(s, ss, sr, d, ds, dr, c, mn, mx);
  }
};
template <> struct Traits<float> {
  using P = float;
  using G = float;
  static constexpr ElemType kType = Elem32f;
  static StatusCode first(const float* s, int32_t ss, Size2D sr, P* d, int32_t ds, Size2D dr, Point2D32f c,
                          Point2D* mn, Point2D* mx) {
    return WYQ_FN(wyqiCopySubpixIntersect_32f_C1R)(s, ss, sr, d, ds, dr, c, mn, mx);
  }
  static StatusCode second(const float* s, int32_t ss, Size2D sr, P* d, int32_t ds, Size2D dr, Point2D32f c,
                           Point2D* mn, Point2D* mx) {
    return subpix::ownGetRectSubpix_32f_C1R(s, ss, sr, d, ds, dr, c, mn, mx);
  }
};

// The five Gauss-Newton sums over R. Integer windows: exact per row, the row totals added in double.
// Float windows: per row, columns R.x0, R.x0 + 2, ... into the running sums and R.x0 + 1, R.x0 + 3, ...
// into row sums from 0, joined after the pairs, then a last unpaired column; the squares and the cross
// product of the pairs are single-precision products, those of the unpaired column double products.
struct Sums {
  double bx, by, xx, xy, yy;
};

inline void addSums(const uint16_t* A, const uint16_t* B, const int16_t* gx, const int16_t* gy, int64_t ws, Rect R,
                    bool matrix, Sums* s) {
  double t[5] = {s->bx, s->by, s->xx, s->xy, s->yy};
  ownFlowSums_16s(reinterpret_cast<const int16_t*>(A), reinterpret_cast<const int16_t*>(B), gx, gy, ws, R.x0, R.y0,
                  R.x1, R.y1, matrix, t);
  *s = Sums{t[0], t[1], t[2], t[3], t[4]};
}

inline void addSums(const float* A, const float* B, const float* gx, const float* gy, int64_t ws, Rect R, bool matrix,
                    Sums* s) {
  for (int64_t y = R.y0; y <= R.y1; ++y) {
    const float* a = A + y * ws;
    const float* b = B + y * ws;
    const float* g = gx + y * ws;
    const float* h = gy + y * ws;
    double bx1 = 0, by1 = 0, xx1 = 0, xy1 = 0, yy1 = 0;
    int64_t x = R.x0;
    for (; x + 1 <= R.x1; x += 2) {
      const float d0 = a[x] - b[x], d1 = a[x + 1] - b[x + 1];
      s->bx += double(g[x]) * double(d0);
      bx1 += double(g[x + 1]) * double(d1);
      s->by += double(h[x]) * double(d0);
      by1 += double(h[x + 1]) * double(d1);
      if (matrix) {
        s->xx += double(g[x] * g[x]);
        xx1 += double(g[x + 1] * g[x + 1]);
        s->xy += double(g[x] * h[x]);
        xy1 += double(g[x + 1] * h[x + 1]);
        s->yy += double(h[x] * h[x]);
        yy1 += double(h[x + 1] * h[x + 1]);
      }
    }
    s->bx += bx1;
    s->by += by1;
    if (matrix) {
      s->xx += xx1;
      s->xy += xy1;
      s->yy += yy1;
    }
    if (x <= R.x1) {
      const float d = a[x] - b[x];
      s->bx += double(g[x]) * double(d);
      s->by += double(h[x]) * double(d);
      if (matrix) {
        s->xx += double(g[x]) * double(g[x]);
        s->xy += double(g[x]) * double(h[x]);
        s->yy += double(h[x]) * double(h[x]);
      }
    }
  }
}

inline float diffOf(uint16_t a, uint16_t b) {
  return static_cast<float>(static_cast<int16_t>(a)) - static_cast<float>(static_cast<int16_t>(b));
}
inline float diffOf(float a, float b) { return a - b; }

// The residual: sum of squared differences over R without its last row and column, rows in order; per row
// eight-column groups into four partial sums (s0 from the running sum) joined as (s0 + s2) + (s1 + s3),
// then pairs into two (the first from the running sum), then a last column.
template <class P>
double residual(const P* A, const P* B, int64_t ws, Rect R, int64_t rows, int64_t cols) {
  // 8u windows: every term is an integer below 2^30, so while the whole sum stays below 2^53 each partial
  // sum above is exact and the order does not matter: the exact integer sum is the same value.
  if constexpr (sizeof(P) == 2)
    if (rows >= 1 && cols >= 1 && rows * cols <= (int64_t(1) << 23))
      return static_cast<double>(ownFlowResidual_16s(reinterpret_cast<const int16_t*>(A),
                                                     reinterpret_cast<const int16_t*>(B), ws, R.x0, R.y0,
                                                     static_cast<int32_t>(R.x0 + cols - 1),
                                                     static_cast<int32_t>(R.y0 + rows - 1)));
  double run = 0.0;
  for (int64_t y = R.y0; y < R.y0 + rows; ++y) {
    const P* a = A + y * ws + R.x0;
    const P* b = B + y * ws + R.x0;
    auto t = [&](int64_t j) {
      const double d = diffOf(a[j], b[j]);
      return d * d;
    };
    int64_t j = 0;
    if (cols >= 8) {
      double s0 = run, s1 = 0, s2 = 0, s3 = 0;
      for (; j + 8 <= cols; j += 8) {
        s0 += t(j), s1 += t(j + 1), s2 += t(j + 2), s3 += t(j + 3);
        s0 += t(j + 4), s1 += t(j + 5), s2 += t(j + 6), s3 += t(j + 7);
      }
      run = (s0 + s2) + (s1 + s3);
    }
    if (j + 2 <= cols) {
      double p0 = run, p1 = 0;
      for (; j + 2 <= cols; j += 2) p0 += t(j), p1 += t(j + 1);
      run = p0 + p1;
    }
    if (j < cols) run += t(j);
  }
  return run;
}

template <class T>
class Tracker {
  using P = typename Traits<T>::P;
  using G = typename Traits<T>::G;
  static constexpr bool kInt = sizeof(T) == 1;

 public:
  Tracker(const Pyramid* p1, const Pyramid* p2, const Point2D32f* prev, Point2D32f* next, int8_t* status, float* error,
          int32_t maxIter, float threshold, const OpticalFlowPyrLKState* st)
      : p1_(p1), p2_(p2), prev_(prev), next_(next), status_(status), error_(error), maxIter_(maxIter),
        w_(st->winSize), ws_(int64_t(st->winSize) + 2) {
    thr2_ = static_cast<double>(threshold * threshold);
    undo_ = static_cast<float>(wyqsSqrtOne(1.0 / 8388608.0));
    uintptr_t o = reinterpret_cast<uintptr_t>(st->workArea);
    const uintptr_t patch = static_cast<uintptr_t>(ws_ * ws_) * sizeof(P);
    auto take = [&](uintptr_t bytes, uintptr_t align) {
      o = alignUp(o, align);
      const uintptr_t at = o;
      o += bytes;
      return at;
    };
    A_ = reinterpret_cast<P*>(take(patch, 16));
    B_ = reinterpret_cast<P*>(take(patch, 16));
    GX_ = reinterpret_cast<G*>(take(patch, 16));
    GY_ = reinterpret_cast<G*>(take(patch, 16));
    const uintptr_t tmp = static_cast<uintptr_t>(w_) * static_cast<uintptr_t>(ws_) * sizeof(float);
    tA_ = reinterpret_cast<float*>(take(tmp, 16));
    tB_ = reinterpret_cast<float*>(take(tmp, 16));
    imgW_ = int64_t(st->roiWidth) + 5;
    const uintptr_t img = static_cast<uintptr_t>(imgW_) * static_cast<uintptr_t>(int64_t(st->roiHeight) + 5);
    if constexpr (sizeof(T) == 2) conv_ = reinterpret_cast<float*>(take(img * sizeof(float), 32));
    dx_ = reinterpret_cast<G*>(take(img * sizeof(G), 32));
    dy_ = reinterpret_cast<G*>(take(img * sizeof(G), 32));
    scharr_ = reinterpret_cast<uint8_t*>(alignUp(o, 32));
  }

  void wholeLevel(int32_t L) {
    const Size2D size = p1_->levelSizes[L];
    bool wanted = false;
    for (int64_t i = 0; i < numFeat_ && !wanted; ++i) wanted = status_[i] == L + 1;
    if (!wanted) return;  // every point was lost above this level
    const bool ready = derivatives(L);
    for (int64_t i = 0; i < numFeat_; ++i) {
      if (status_[i] != L + 1) continue;
      const double sc = p1_->levelScales[L];
      Vec2 p{static_cast<float>(double(next_[i].x) * sc), static_cast<float>(double(next_[i].y) * sc)};
      status_[i] = static_cast<int8_t>(L);
      const Point2D32f c{static_cast<float>(double(prev_[i].x) * sc), static_cast<float>(double(prev_[i].y) * sc)};
      Rect R1;
      if (!ready || !readFirst(L, c, &R1)) {
        lose(i, L);
        continue;
      }
      if (!R1.empty()) sampleDerivatives(c, R1);
      Vec2 result;
      Rect R;
      if (!iterate(i, L, p, R1, size, &result, &R)) continue;
      if (L >= 1) {
        next_[i] = Point2D32f{static_cast<float>(double(result.x) / sc), static_cast<float>(double(result.y) / sc)};
      } else {
        status_[i] = 0;
        next_[i] = Point2D32f{result.x, result.y};
      }
      error_[i] = errorOf(R);
    }
  }

  void patchLevels(int32_t k) {
    const double factor = maxLevel_ >= 1 ? 1.0 / p1_->levelScales[1] : 1.0;
    for (int64_t i = 0; i < numFeat_; ++i) {
      if (status_[i] != k + 1) continue;
      const double sk = p1_->levelScales[k];
      Vec2 p{static_cast<float>(double(next_[i].x) * sk), static_cast<float>(double(next_[i].y) * sk)};
      Rect R{};
      bool lost = false;
      for (int32_t L = k; L >= 0; --L) {
        status_[i] = static_cast<int8_t>(L);
        const double sc = p1_->levelScales[L];
        const Point2D32f c{static_cast<float>(double(prev_[i].x) * sc), static_cast<float>(double(prev_[i].y) * sc)};
        Rect R1;
        if (!readFirst(L, c, &R1)) {
          lose(i, L);
          lost = true;
          break;
        }
        if (!R1.empty()) {
          const P* src = A_ + R1.y0 * ws_ + R1.x0;
          const int32_t n = R1.x1 - R1.x0 + 3, m = R1.y1 - R1.y0 + 3;
          const int32_t step = static_cast<int32_t>(ws_ * sizeof(P));
          const int32_t gstep = static_cast<int32_t>(ws_ * sizeof(G));
          G* gx = GX_ + R1.y0 * ws_ + R1.x0;
          G* gy = GY_ + R1.y0 * ws_ + R1.x0;
          if constexpr (kInt)
            ownOptConvolution_16s_C1R_R2(reinterpret_cast<const int16_t*>(src), step, n, m, gx, gstep, gy, gstep, tA_, tB_);
          else
            ownOptConvolution_32f_C1R_R2(src, step, n, m, gx, gstep, gy, gstep, tA_, tB_);
        }
        Vec2 result;
        if (!iterate(i, L, p, R1, p1_->levelSizes[L], &result, &R)) {
          lost = true;
          break;
        }
        if (L >= 1) {
          p = Vec2{static_cast<float>(double(result.x) * factor), static_cast<float>(double(result.y) * factor)};
        } else {
          status_[i] = 0;
          next_[i] = Point2D32f{result.x, result.y};
        }
      }
      if (!lost) error_[i] = errorOf(R);
    }
  }

  void run(int64_t numFeat, int32_t maxLevel, const OpticalFlowPyrLKState* st) {
    numFeat_ = numFeat;
    maxLevel_ = maxLevel;
    for (int64_t i = 0; i < numFeat; ++i) status_[i] = static_cast<int8_t>(maxLevel + 1);
    int32_t k = maxLevel;
    while (k >= 0 && p1_->levelSizes[k].width < st->roiWidth && p1_->levelSizes[k].height < st->roiHeight) --k;
    for (int32_t L = maxLevel; L > k; --L) wholeLevel(L);
    if (k >= 0) patchLevels(k);
  }

 private:
  const T* level(const Pyramid* p, int32_t L) const { return reinterpret_cast<const T*>(p->levelImages[L]); }

  void lose(int64_t i, int32_t L) {
    status_[i] = static_cast<int8_t>(L + 1);
    error_[i] = 0.0f;
  }

  // The first image's window with margin; R1 the valid derivative rectangle in window coordinates.
  bool readFirst(int32_t L, Point2D32f c, Rect* R1) {
    Point2D mn, mx;
    const int32_t side = static_cast<int32_t>(ws_);
    if (Traits<T>::first(level(p1_, L), p1_->levelSteps[L], p1_->levelSizes[L], A_,
                         static_cast<int32_t>(ws_ * sizeof(P)), Size2D{side, side}, c, &mn, &mx) != StatusOk)
      return false;
    R1->x0 = mn.x > 0 ? mn.x - 1 : mn.x;
    R1->x1 = mx.x > w_ ? mx.x - 2 : mx.x - 1;
    R1->y0 = mn.y > 0 ? mn.y - 1 : mn.y;
    R1->y1 = mx.y > w_ ? mx.y - 2 : mx.y - 1;
    return true;
  }

  // Whole-level derivative images of the first image's level L; false when the filters refuse the level.
  bool derivatives(int32_t L) {
    const Size2D size = p1_->levelSizes[L];
    const int32_t step = p1_->levelSteps[L];
    const int32_t gstep = static_cast<int32_t>(imgW_ * int64_t(sizeof(G)));
    const int64_t w = size.width, h = size.height;
    if (!p1_->levelImages[L] || step < w * int64_t(sizeof(T))) return false;
    if constexpr (kInt) {
      const uint8_t* src = level(p1_, L);
      if (WYQ_FN(wyqiFilterScharrVertMaskBorder_8u16s_C1R)(src, step, dx_, gstep, size, kMask3x3, BorderRepl, 0,
                                                           scharr_) != StatusOk)
        return false;
      if (WYQ_FN(wyqiFilterScharrHorizMaskBorder_8u16s_C1R)(src, step, dy_, gstep, size, kMask3x3, BorderRepl, 0,
                                                            scharr_) != StatusOk)
        return false;
      // The raw sums, 32 x the derivative (at most 4080), stay as they are: the resampling's weights carry
      // the factor 4 to the windows' scale of 128 (see sampleDerivatives).
      return true;
    } else {
      const float* src;
      int32_t sstep;
      if constexpr (sizeof(T) == 2) {
        const uint16_t* s16 = level(p1_, L);
        if (step & 1) return false;
        for (int64_t y = 0; y < h; ++y) {
          const uint16_t* r = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(s16) + intptr_t(y) * step);
          float* o = conv_ + y * imgW_;
          for (int64_t x = 0; x < w; ++x) o[x] = static_cast<float>(r[x]) * 0.03125f;
        }
        src = conv_;
        sstep = gstep;
      } else {
        src = level(p1_, L);
        sstep = step;
      }
      if (WYQ_FN(wyqiFilterScharrVertMaskBorder_32f_C1R)(src, sstep, dx_, gstep, size, kMask3x3, BorderRepl, 0.0f,
                                                         scharr_) != StatusOk)
        return false;
      if (WYQ_FN(wyqiFilterScharrHorizMaskBorder_32f_C1R)(src, sstep, dy_, gstep, size, kMask3x3, BorderRepl, 0.0f,
                                                          scharr_) != StatusOk)
        return false;
      if constexpr (sizeof(T) == 4)
        for (int64_t y = 0; y < h; ++y)
          for (int64_t x = 0; x < w; ++x) {
            dx_[y * imgW_ + x] *= 0.03125f;
            dy_[y * imgW_ + x] *= 0.03125f;
          }
      return true;
    }
  }

  // GX and GY over R1 sampled from the whole-level images at the window's sub-pixel position.
  void sampleDerivatives(Point2D32f c, Rect R1) {
    const float half = static_cast<float>(w_ + 1) * 0.5f;
    const float xs = c.x - half, ys = c.y - half;
    auto start = [](float v) -> int64_t { return v < 0.0f ? 0 : int64_t(static_cast<int32_t>(subpix::truncOf(v))) + 1; };
    auto frac = [](float v) {
      const float f = v - subpix::truncOf(v);
      return f < 0.0f ? f + 1.0f : f;
    };
    const int64_t cx = start(xs), cy = start(ys);
    const float fx = frac(xs), fy = frac(ys);
    const Size2D rect{R1.x1 - R1.x0 + 1, R1.y1 - R1.y0 + 1};
    const G* sx = dx_ + cy * imgW_ + cx;
    const G* sy = dy_ + cy * imgW_ + cx;
    G* ox = GX_ + R1.y0 * ws_ + R1.x0;
    G* oy = GY_ + R1.y0 * ws_ + R1.x0;
    const int32_t sstep = static_cast<int32_t>(imgW_ * int64_t(sizeof(G)));
    const int32_t ostep = static_cast<int32_t>(ws_ * int64_t(sizeof(G)));
    if constexpr (kInt) {
      // The level's raw Scharr sums times 4 are the derivatives x 128. The 4 goes into the weights: 4 w is
      // exact, and (4 w) s is the same real number as w (4 s), so every product, sum and rounding is that
      // of the blend of the scaled derivatives.
      const float gx = 1.0f - fx, gy = 1.0f - fy;
      const float wt[4] = {4.0f * (gx * gy), 4.0f * (fx * gy), 4.0f * (gx * fy), 4.0f * (fx * fy)};
      ownModifiedConvolution_16s_C1R_R2(sx, sstep, ox, ostep, rect.width, rect.height, wt);
      ownModifiedConvolution_16s_C1R_R2(sy, sstep, oy, ostep, rect.width, rect.height, wt);
    } else {
      WYQ_FN(wyqiCopySubpix_32f_C1R)(sx, sstep, ox, ostep, rect, fx, fy);
      WYQ_FN(wyqiCopySubpix_32f_C1R)(sy, sstep, oy, ostep, rect, fx, fy);
    }
  }

  // Gauss-Newton at level L from p; false when the point is lost (status and error set). On success the
  // result and the last iteration's overlap R (with its B still in the buffer).
  bool iterate(int64_t i, int32_t L, Vec2 p, Rect R1, Size2D size, Vec2* result, Rect* Rout) {
    const double sc = p1_->levelScales[L];
    double prevX = double(size.width) + double(size.height), prevY = prevX;
    Sums s{0, 0, 0, 0, 0};
    Rect last{0, 0, -1, -1};
    const int32_t side = static_cast<int32_t>(w_);
    const P* A = A_ + ws_ + 1;  // window coordinates inside the margin
    for (int32_t m = 0; m < maxIter_; ++m) {
      Point2D mn, mx;
      if (Traits<T>::second(level(p2_, L), p2_->levelSteps[L], size, B_, static_cast<int32_t>(ws_ * sizeof(P)),
                            Size2D{side, side}, Point2D32f{p.x, p.y}, &mn, &mx) != StatusOk) {
        lose(i, L);
        return false;
      }
      const Rect R{R1.x0 > mn.x ? R1.x0 : mn.x, R1.y0 > mn.y ? R1.y0 : mn.y, R1.x1 < mx.x ? R1.x1 : mx.x,
                   R1.y1 < mx.y ? R1.y1 : mx.y};
      if (R.empty()) {
        next_[i] = Point2D32f{static_cast<float>(double(p.x) / sc), static_cast<float>(double(p.y) / sc)};
        lose(i, L);
        return false;
      }
      const bool matrix = m == 0 || !(R == last);
      s.bx = s.by = 0.0;
      if (matrix) s.xx = s.xy = s.yy = 0.0;
      addSums(A, B_, GX_, GY_, ws_, R, matrix, &s);
      last = R;
      *Rout = R;
      const double det = s.xx * s.yy - s.xy * s.xy;
      if (1.0 / 4503599627370496.0 > det) {  // 2^-52
        lose(i, L);
        return false;
      }
      const double dx = (s.yy * s.bx - s.xy * s.by) / det;
      const double dy = (s.xx * s.by - s.xy * s.bx) / det;
      const Vec2 q{static_cast<float>(double(p.x) + dx), static_cast<float>(double(p.y) + dy)};
      if (thr2_ > dx * dx + dy * dy) {
        *result = q;
        return true;
      }
      p = q;
      if (absOf(prevX + dx) < undo_ && absOf(prevY + dy) < undo_) {
        *result = Vec2{static_cast<float>(double(p.x) - 0.5 * dx), static_cast<float>(double(p.y) - 0.5 * dy)};
        return true;
      }
      prevX = dx;
      prevY = dy;
    }
    *result = p;
    return true;
  }

  float errorOf(Rect R) const {
    const int64_t rows = int64_t(R.y1) - R.y0, cols = int64_t(R.x1) - R.x0;
    const double sum = residual(A_ + ws_ + 1, B_, ws_, R, rows, cols);
    if (rows < 1 || !(sum > 0.0)) return 0.0f;
    double e = wyqsSqrtOne(sum / static_cast<double>(rows * cols));
    if constexpr (kInt) e *= 1.0 / 128.0;
    return static_cast<float>(e);
  }

  const Pyramid *p1_, *p2_;
  const Point2D32f* prev_;
  Point2D32f* next_;
  int8_t* status_;
  float* error_;
  int32_t maxIter_;
  int32_t w_;
  int64_t ws_;
  int64_t numFeat_ = 0;
  int32_t maxLevel_ = 0;
  double thr2_;
  float undo_;
  P *A_, *B_;
  G *GX_, *GY_;
  float *tA_, *tB_;
  int64_t imgW_;
  float* conv_ = nullptr;
  G *dx_, *dy_;
  uint8_t* scharr_;
};

template <class T>
StatusCode track(const Pyramid* p1, const Pyramid* p2, const Point2D32f* prev, Point2D32f* next, int8_t* status,
                 float* error, int32_t numFeat, int32_t winSize, int32_t maxLevel, int32_t maxIter, float threshold,
                 OpticalFlowPyrLKState* st) {
  if (!p1 || !p2 || !st || !prev || !next || !status || !error) return ErrNullPointer;
  if (numFeat < 1 || winSize < 1 || winSize != st->winSize) return ErrSize;
  // A state of another type has a work area laid out for other element sizes.
  if (st->elemType != Traits<T>::kType) return ErrSpecMismatch;
  // Levels beyond either pyramid's arrays, and statuses that would not fit a signed byte.
  if (maxLevel < 0 || maxIter < 1 || threshold < 0.0f || maxLevel > 126 || maxLevel > p1->topLevel ||
      maxLevel > p2->topLevel)
    return ErrBadArgument;
  Tracker<T> t(p1, p2, prev, next, status, error, maxIter, threshold, st);
  t.run(numFeat, maxLevel, st);
  return StatusOk;
}

}  // namespace
}  // namespace flow
WYQ_NS_END

using namespace wyq::WYQ_CODE::flow;

extern "C" StatusCode WYQ_FN(wyqiOpticalFlowPyrLKGetSize)(int32_t winSize, Size2D roiSize, ElemType dataType,
                                                          AlgHint hint, int32_t* pStateSize) {
  (void)hint;
  if (winSize < 1 || roiSize.height < 1 || roiSize.width < 1) return ErrSize;
  if (dataType != Elem8u && dataType != Elem16u && dataType != Elem32f) return ErrDataType;
  if (!pStateSize) return ErrNullPointer;
  int64_t v = 0;
  if (StatusCode st = stateSize(winSize, roiSize, dataType, &v); st != StatusOk) return st;
  *pStateSize = static_cast<int32_t>(v);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiOpticalFlowPyrLKGetSize);

#define WYQ_FLOW(T, S, E)                                                                                         \
  extern "C" StatusCode WYQ_FN(wyqiOpticalFlowPyrLKInit_##S##_C1R)(OpticalFlowPyrLKState * *ppState,              \
                                                                   Size2D roiSize, int32_t winSize, AlgHint hint,  \
                                                                   Wyq8u * pStateBuf) {                            \
    return init(ppState, roiSize, winSize, hint, pStateBuf, E);                                                   \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiOpticalFlowPyrLKInit_##S##_C1R);                                                        \
  extern "C" StatusCode WYQ_FN(wyqiOpticalFlowPyrLK_##S##_C1R)(                                                   \
      const Pyramid* pPyr1, const Pyramid* pPyr2, const Point2D32f* pPrev, Point2D32f* pNext, Wyq8s* pStatus,     \
      Wyq32f* pError, int32_t numFeat, int32_t winSize, int32_t maxLevel, int32_t maxIter, Wyq32f threshold,      \
      OpticalFlowPyrLKState* pState) {                                                                            \
    return track<T>(pPyr1, pPyr2, pPrev, pNext, pStatus, pError, numFeat, winSize, maxLevel, maxIter, threshold,  \
                    pState);                                                                                      \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiOpticalFlowPyrLK_##S##_C1R);

WYQ_FLOW(uint8_t, 8u, Elem8u)
WYQ_FLOW(uint16_t, 16u, Elem16u)
WYQ_FLOW(float, 32f, Elem32f)
#undef WYQ_FLOW
