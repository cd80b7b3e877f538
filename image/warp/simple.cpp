// Setup of the shift/scale fast path: the destination rectangles its tables cover, the sub-spec and
// scratch sizes, the work-buffer size of one tile, and the cubic and linear table builders.
#include "frame/fpenv.h"
#include "image/resize/cubic.h"
#include "image/warp/warp.h"
#include "signal/math/scalar_math.h"

// Prepares warps whose matrix has no cross terms, so each axis is an independent scale and shift:
// F[0] and F[2] for x, F[4] and F[5] for y. A caller needs the destination rectangle first, then
// the sizes for it, then an init function that fills the spec with the same rectangle. The init
// functions store, for each destination column and row, a source index and its weights in tables
// directly behind the spec. The spec points into its own block, so a byte copy would still refer
// to the old tables.
WYQ_NS_BEGIN
namespace image {
namespace warp {
namespace {

// Slack for axisSpan, so that an end computed a hair off a whole pixel still counts as that pixel.
constexpr double kEps = 1e-10;

// Rounds the destination span [p, q] of one axis (swapped for a scale of zero or below) and
// intersects it with [lo, hi]; false when empty. The comparisons run in double, so an infinite end
// never reaches an integer conversion.
bool axisSpan(double s, double t, double a, double b, bool outward, int32_t lo, int32_t hi, int32_t* first,
              int32_t* last) {
  double p = s * a + t, q = s * b + t;
  // A negative scale reverses the axis, so the ends are exchanged to keep p the lower one.
  if (!(s > 0)) {
    const double x = p;
    p = q, q = x;
  }
  // With scale 2, shift 0.5 and source span 0..9 the ends are 0.5 and 18.5: inward rounding gives
  // 1..18, outward 0..19.
  double f = outward ? wyqsFloorOne(p + kEps) : wyqsCeilOne(p - kEps);
  double l = outward ? wyqsCeilOne(q - kEps) : wyqsFloorOne(q + kEps);
  if (f < lo) f = lo;
  if (l > hi) l = hi;
  if (!(f <= l)) return false;  // NaN ends count as empty
  *first = static_cast<int32_t>(f), *last = static_cast<int32_t>(l);
  return true;
}

int64_t r32down(int64_t v) { return v & ~int64_t{31}; }
int64_t a32(int64_t v) { return (v + 31) & ~int64_t{31}; }

// The mask works only when a is a power of two.
template <typename T>
T* alignUp(void* p, uintptr_t a) {
  return reinterpret_cast<T*>((reinterpret_cast<uintptr_t>(p) + a - 1) & ~(a - 1));
}

// The fixed part first, the tables behind it.
int32_t* tablesAfter(WarpSimpleSpec* s) { return reinterpret_cast<int32_t*>(s + 1); }

// The reciprocal is stored because the tables run from destination to source. The outside counters
// and the weight table are not set here; the init functions clear the spec beforehand.
void setAxis(WarpSimpleAxis& a, double scale, double shift, int32_t first, int32_t last, int32_t srcLength,
             int32_t* index) {
  a.invScale = 1.0 / scale;
  a.shift = shift;
  a.dstFirst = first;
  a.dstLast = last;
  a.srcLength = srcLength;
  a.indexTable = index;
}

}  // namespace

// Returns 1 when the smaller scale magnitude reaches a threshold that depends on the interpolation
// and data type. The default is the largest finite double, which no ordinary scale reaches;
// interpolation 6 with scales 0.5 and 1 gives 0, as 0.5 is below two thirds.
int32_t ownpi_CheckResizeCall(int32_t dataType, const double* F, int32_t interpolation) {
  if (!(F[1] == 0.0 && F[3] == 0.0)) return 0;
  double t = 1.7976931348623157e308;
  if (interpolation == 2 && (dataType == Elem16u || dataType == Elem16s || dataType == Elem32f)) t = 0;
  if (interpolation == 6 && dataType != Elem64f) t = 0.6666666666666666;
  const double a = F[0] < 0 ? -F[0] : F[0], b = F[4] < 0 ? -F[4] : F[4];
  return (a < b ? a : b) >= t ? 1 : 0;
}

int32_t ownpi_getWarpSimpleRect_Mem(int32_t srcWidth, int32_t srcHeight, int32_t x, int32_t y, int32_t width,
                                    int32_t height, const double* F, int32_t interpolation, int32_t border,
                                    int32_t out[4]) {
  int32_t L = 0, T = 0, R = 1, B = 1;
  if (interpolation == 6) {
    // Interpolation 6 needs one source pixel before and two after a position. Each border bit
    // drops the margin on its own side, so a width of 100 allows positions 1..97 without the bits
    // and 0..99 with both horizontal ones.
    L = border & 0x40 ? 0 : 1, T = border & 0x10 ? 0 : 1, R = border & 0x80 ? 0 : 2, B = border & 0x20 ? 0 : 2;
    if (srcWidth < L + R / 2 + 2 || srcHeight < T + B / 2 + 2) return 0;
  }
  int32_t r[4];
  if (!axisSpan(F[0], F[2], L, srcWidth - R - 1, false, x, x + width - 1, &r[0], &r[2])) return 0;
  if (!axisSpan(F[4], F[5], T, srcHeight - B - 1, false, y, y + height - 1, &r[1], &r[3])) return 0;
  // out is written only once both axes are non-empty, so a return of 0 leaves it as it was.
  for (int i = 0; i < 4; ++i) out[i] = r[i];
  return 1;
}

// Unlike the _Mem variant, this keeps no margin and takes the destination limits as inclusive
// edges.
int32_t ownpi_getWarpSimpleRectInside(int32_t srcWidth, int32_t srcHeight, int32_t left, int32_t top, int32_t right,
                                      int32_t bottom, const double* F, int32_t, int32_t out[4]) {
  int32_t r[4];
  if (!axisSpan(F[0], F[2], 0, srcWidth - 1, false, left, right, &r[0], &r[2])) return 0;
  if (!axisSpan(F[4], F[5], 0, srcHeight - 1, false, top, bottom, &r[1], &r[3])) return 0;
  for (int i = 0; i < 4; ++i) out[i] = r[i];
  return 1;
}

// The box is given in source coordinates and rounded outward, so partly covered destination pixels
// are included.
int32_t ownpi_getWarpSimpleRectOutside(double boxLeft, double boxTop, double boxRight, double boxBottom, int32_t left,
                                       int32_t top, int32_t right, int32_t bottom, const double* F, int32_t,
                                       int32_t out[4]) {
  int32_t r[4];
  if (!axisSpan(F[0], F[2], boxLeft, boxRight, true, left, right, &r[0], &r[2])) return 0;
  if (!axisSpan(F[4], F[5], boxTop, boxBottom, true, top, bottom, &r[1], &r[3])) return 0;
  for (int i = 0; i < 4; ++i) out[i] = r[i];
  return 1;
}

StatusCode ownpi_WarpSimpleGetSize(int32_t srcWidth, int32_t srcHeight, int32_t left, int32_t top, int32_t right,
                                   int32_t bottom, int32_t interpolation, int32_t, int64_t* specBytes,
                                   int64_t* scratchBytes) {
  if (srcWidth < 2 || srcHeight < 2) return ErrSize;
  // Widened first, because the difference of two int32 edges may not fit in 32 bits.
  const int64_t nx = int64_t{right} - left + 1, ny = int64_t{bottom} - top + 1;
  // Rounds each count up to a multiple of 32: 100 gives 128.
  const int64_t RX = r32down(nx - 1 + 32), RY = r32down(ny - 1 + 32);
  // Always at least 96 above 4 * n, which leaves room to align the weight tables to 32 bytes: n =
  // 100 gives 512.
  auto A = [](int64_t n) { return r32down(4 * n + 127); };
  int64_t S, T;
  if (interpolation == 6) {
    // Interpolation 6 stores one index and four float weights per entry and keeps the fractions in
    // scratch. The other branch stores an index and one fraction, so it needs no scratch beyond
    // the fixed 64 bytes.
    S = 4 * (RX + RY) + 184 + 4 * (A(nx) + A(ny));
    T = 4 * (RX + RY);
  } else {
    S = 8 * (RX + RY) + 184;
    T = 0;
  }
  if (S + 64 >= kSizeLimit || T + 64 >= kSizeLimit) return ErrSizeOverflow;
  *specBytes = S + 64;
  *scratchBytes = T + 64;
  return StatusOk;
}

StatusCode ownpi_WarpSimpleGetBufferSize(int64_t width, int64_t height, int32_t interpolation, int32_t,
                                         int32_t channels, int64_t* bytes) {
  // For 100 by 50 pixels, three channels and k = 1 the sum is 64 + 416 + 224 + 2 * 1216 = 3136
  // bytes.
  const int64_t k = interpolation == 6 ? 2 : 1, W = width, H = height;
  *bytes = 64 + a32(4 * W) + a32(4 * H) + 2 * k * a32(4 * channels * W);
  return StatusOk;
}

void buildCubicAxis(WarpSimpleAxis& a, float* frac, int32_t lo, int32_t hi) {
  const int32_t n = a.dstLast - a.dstFirst + 1;
  for (int32_t k = 0; k < n; ++k) {
    const double u = (static_cast<double>(a.dstFirst + k) - a.shift) * a.invScale;
    int32_t idx;
    float f;
    // Compared in double before any conversion: positions far outside the int32 range clamp.
    if (!(u >= lo)) idx = lo, f = 0.0f;
    else if (u >= static_cast<double>(hi) + 1.0) idx = hi, f = 1.0f;
    else idx = static_cast<int32_t>(u), f = static_cast<float>(u - idx);
    a.indexTable[k] = idx;
    frac[k] = f;
  }
}

// Counting mode when innerLo >= 0: entries whose two taps are not both inside [innerLo, innerHi + 1]
// are counted, leading ones into leadOutside and the rest into trailOutside.
void buildLinearAxis(WarpSimpleAxis& a, float* frac, int32_t lo, int32_t hi, int32_t innerLo, int32_t innerHi) {
  const int32_t n = a.dstLast - a.dstFirst + 1;
  const bool counting = innerLo >= 0;
  bool seenInside = false;
  for (int32_t k = 0; k < n; ++k) {
    const double u = (static_cast<double>(a.dstFirst + k) - a.shift) * a.invScale;
    // Counting mode comes with lo = -1, where truncation would be wrong: -0.25 must give index -1
    // and fraction 0.75, not index 0.
    const double kf = counting ? wyqsFloorOne(u) : u;
    if (counting) {
      // If no entry is inside, all of them are counted as leading.
      const bool outside = !(u >= innerLo) || !(kf <= innerHi);
      if (!outside) seenInside = true;
      else if (seenInside) ++a.trailOutside;
      else ++a.leadOutside;
    }
    int32_t idx;
    float f;
    if (!(u >= lo)) idx = lo, f = 0.0f;
    else if (!(kf < static_cast<double>(hi) + 1.0)) idx = hi, f = 1.0f;
    else idx = static_cast<int32_t>(kf), f = static_cast<float>(u - idx);
    a.indexTable[k] = idx;
    frac[k] = f;
  }
}

StatusCode ownpi_WarpSimpleCubicInit(int32_t srcWidth, int32_t srcHeight, int32_t left, int32_t top, int32_t right,
                                     int32_t bottom, const double* F, int32_t, int32_t border, float B, float C,
                                     WarpSimpleSpec* s, uint8_t* scratch) {
  __builtin_memset(s, 0, sizeof(WarpSimpleSpec));
  if (!(F[1] == 0.0 && F[3] == 0.0)) return ErrDerivedSize;
  // The floating-point control state is changed for the table arithmetic and handed back after the
  // kernels have run. A return added in between would leave the caller with the changed state.
  const uint32_t saved = ps_get_ssx();
  ps_set_ssx(0x8800, 0x8800);
  const int32_t nx = right - left + 1, ny = bottom - top + 1;
  // The block holds row indices, column indices, row weights, then column weights, with each
  // weight table aligned to 32 bytes. This must agree with ownpi_WarpSimpleGetSize.
  int32_t* rowIdx = tablesAfter(s);
  setAxis(s->rowAxis, F[4], F[5], top, bottom, srcHeight, rowIdx);
  setAxis(s->colAxis, F[0], F[2], left, right, srcWidth, rowIdx + ny);
  float* frac = alignUp<float>(scratch, 4);
  // Without a border bit the index keeps one row before it and two after it inside the source; a
  // set bit widens the range by one on that side.
  buildCubicAxis(s->rowAxis, frac, border & 0x10 ? 0 : 1, border & 0x20 ? srcHeight - 2 : srcHeight - 3);
  buildCubicAxis(s->colAxis, frac + ny, border & 0x40 ? 0 : 1, border & 0x80 ? srcWidth - 2 : srcWidth - 3);
  s->rowAxis.weightTable = alignUp<float>(s->colAxis.indexTable + nx, 32);
  s->colAxis.weightTable = alignUp<float>(s->rowAxis.weightTable + 4 * ny, 32);
  // Three exact (B, C) pairs have kernels of their own, and other pairs take the general one. The
  // comparison is exact, so a slightly different 0.3 takes the general path.
  auto run = [&](const float* t, int32_t n, float* out) {
    const uint32_t count = static_cast<uint32_t>(n);
    if (B == 0.0f && C == 0.5f) resize::ownCubicKernel1(t, count, out);
    else if (B == 1.0f && C == 0.0f) resize::ownCubicKernel2(t, count, out);
    else if (B == 0.5f && C == 0.3f) resize::ownCubicKernel3(t, count, out);
    else resize::ownCubicKernel0(t, B, C, count, out);
  };
  run(frac + ny, nx, s->colAxis.weightTable);
  run(frac, ny, s->rowAxis.weightTable);
  ps_set_ssx(saved, 0x8810);
  s->dstX0 = left, s->dstY0 = top, s->dstX1 = right, s->dstY1 = bottom;
  return StatusOk;
}

StatusCode ownpi_WarpSimpleLinearInit(int32_t srcWidth, int32_t srcHeight, int32_t, int32_t, int32_t left,
                                      int32_t top, int32_t right, int32_t bottom, const double* F, int32_t,
                                      int32_t border, int32_t, int32_t, int32_t, int32_t, WarpSimpleSpec* s) {
  if (srcWidth < 2 || srcHeight < 2) return ErrSize;
  __builtin_memset(s, 0, sizeof(WarpSimpleSpec));
  if (!(F[1] == 0.0 && F[3] == 0.0)) return ErrDerivedSize;
  const int32_t nx = right - left + 1, ny = bottom - top + 1;
  int32_t* rowIdx = tablesAfter(s);
  setAxis(s->rowAxis, F[4], F[5], top, bottom, srcHeight, rowIdx);
  setAxis(s->colAxis, F[0], F[2], left, right, srcWidth, rowIdx + ny);
  // The fractions serve directly as weights, so they go straight into the spec, unaligned, with ny
  // row values before the column values.
  s->rowAxis.weightTable = reinterpret_cast<float*>(s->colAxis.indexTable + nx);
  s->colAxis.weightTable = s->rowAxis.weightTable + ny;
  WarpSimpleAxis* axes[2] = {&s->rowAxis, &s->colAxis};
  for (WarpSimpleAxis* a : axes) {
    const int32_t N = a->srcLength;
    // Border 6 lets indices run from -1 to N - 1 and counts entries lacking a full pair of source
    // pixels. For N = 10, position 9 gives index 9 and counts as outside. Otherwise indices stay
    // in 0..N - 2, and the negative innerLo turns counting off.
    if (border == 6) buildLinearAxis(*a, a->weightTable, -1, N - 1, 0, N - 2);
    else buildLinearAxis(*a, a->weightTable, 0, N - 2, -1, -1);
  }
  s->dstX0 = left, s->dstY0 = top, s->dstX1 = right, s->dstY1 = bottom;
  return StatusOk;
}

}  // namespace warp
}  // namespace image
WYQ_NS_END
