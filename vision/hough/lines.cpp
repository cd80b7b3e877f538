// Standard Hough lines over the (θ, ρ) accumulator, three angle rows at a time.
//
// NR = trunc(float(2 (w + h) + 1) / dρ) cells of ρ around the centre cell c = (NR - 1) / 2, NA + 1 angles
// with NA = trunc(3.14159 / double(dθ)), accumulated in single precision. Votes use the fixed-point
// tables cosK = trunc(cos θ · K), sinK likewise, K = double(1.0f / dρ) · 1024: the plain form rounds
// x·cosK + y·sinK (single precision) to an integer, the region form sums in 64-bit integers; the cell is
// ((v + 512) >> 10) + c. The whole call runs with round-to-nearest (only the rounding field is put back),
// so no vote depends on the caller's mode.
//
// Peaks of angle a are found once angle a + 1 is voted: Rc[k] > threshold, >= the floor (the votes of the
// last kept line once the list is full), > Rc[k - 1], >= Rc[k + 1], >= the next angle's cell, > the
// previous angle's cell. The kept list is sorted by votes; a peak goes before the first line with fewer
// votes. Cells outside the rows count as 0. The list is held as a heap while the peaks are found and put in
// its order at the end (the same lines in the same order: the first maxLines peaks by votes, ties in the
// order found).
//
// Buffer (from the first 32-byte boundary): three rows of NR + 4 int32 (four margin cells below index 0),
// the kept list, the cosine and sine tables, the row offsets of the point lists and the x coordinates of
// every non-zero pixel, then where they fit those of the rows' last points that fill no register (below);
// within the size the query reports.
#include <stdint.h>
#include <string.h>

#include "frame/export.h"
#include "frame/fpenv.h"
#include "signal/math/scalar_math.h"
#include "simd/simd.h"
#include "wyq/wyqvision.h"

WYQ_NS_BEGIN
namespace hough {
namespace {

constexpr double kPi = 3.14159;

inline int64_t align32(int64_t v) { return (v + 31) & ~int64_t(31); }

// NR and NA; false when either does not fit int32.
bool counts(Size2D roi, PolarPoint d, int64_t* nr, int64_t* na) {
  const float r = static_cast<float>(2 * (int64_t(roi.width) + roi.height) + 1) / d.rho;
  const double a = kPi / static_cast<double>(d.theta);
  if (!(r < 2147483648.0f) || !(a < 2147483648.0)) return false;
  *nr = static_cast<int64_t>(r);
  *na = static_cast<int64_t>(a);
  return true;
}

StatusCode sizeOf(Size2D roi, PolarPoint d, int32_t maxLines, int64_t* size) {
  int64_t nr, na;
  if (!counts(roi, d, &nr, &na)) return ErrSizeOverflow;
  const int64_t s = 16 * nr + int64_t(roi.height) * (4 * int64_t(roi.width) + 48) + 16 * int64_t(maxLines) + 8 * na + 264;
  if (s > INT32_MAX) return ErrSizeOverflow;
  *size = s;
  return StatusOk;
}

// Nearest integer, ties to even, independent of the rounding mode: the truncation and the remainder
// v - t are exact for every float.
inline int64_t nearestEven(float v) {
  int64_t t = static_cast<int64_t>(v);
  const float f = v - static_cast<float>(t);
  if (f > 0.5f || (f == 0.5f && (t & 1))) ++t;
  else if (f < -0.5f || (f == -0.5f && (t & 1))) --t;
  return t;
}

inline int32_t fixedOf(double v) {
  // trunc(v) as int32; the tables of any accepted dρ fit, the clamp only keeps the conversion defined.
  return v >= 2147483647.0 ? INT32_MAX : v <= -2147483648.0 ? INT32_MIN : static_cast<int32_t>(v);
}

struct Line {
  int32_t rho, angle, votes, zero;
};

struct Hough {
  int64_t NR, NA, c;
  int32_t* rows[3];
  Line* kept;
  int32_t* cosK;
  int32_t* sinK;
  int32_t* offsets;  // H + 1 starts into xs
  int32_t* xs;
  int64_t W, H;
  int32_t threshold, floor, maxLines;
  int64_t n;

  int32_t cell(const int32_t* row, int64_t k) const { return k < -4 || k >= NR ? 0 : row[k + 4]; }

  // Whether line x ranks after line y in the kept list: fewer votes, or as many and found later (peaks
  // are found by angle, then by ρ cell, so a later find has a later angle or the same angle and a larger
  // cell; no two finds share both).
  static bool after(const Line& x, const Line& y) {
    if (x.votes != y.votes) return x.votes < y.votes;
    return x.angle != y.angle ? x.angle > y.angle : x.rho > y.rho;
  }
  // kept[0, count) as a heap with the line that ranks last on top.
  void siftDown(int64_t i, int64_t count) {
    const Line t = kept[i];
    for (;;) {
      int64_t c = 2 * i + 1;
      if (c >= count) break;
      if (c + 1 < count && after(kept[c + 1], kept[c])) ++c;
      if (!after(kept[c], t)) break;
      kept[i] = kept[c];
      i = c;
    }
    kept[i] = t;
  }
  // A peak found: the list holds the maxLines finds that rank first, so a find joins while the list has
  // room and otherwise replaces the last-ranking line if it has more votes (with as many it ranks after
  // it, being found later). floor is the last-ranking line's votes once the list is full.
  void offer(const Line& line) {
    if (n < maxLines) {
      int64_t i = n++;
      for (; i > 0 && after(line, kept[(i - 1) / 2]); i = (i - 1) / 2) kept[i] = kept[(i - 1) / 2];
      kept[i] = line;
    } else {
      if (line.votes <= kept[0].votes) return;
      kept[0] = line;
      siftDown(0, n);
    }
    if (n == maxLines) floor = kept[0].votes;
  }
  // The heap into the list's order, first-ranking line first.
  void order() {
    for (int64_t end = n - 1; end > 0; --end) {
      const Line t = kept[0];
      kept[0] = kept[end];
      kept[end] = t;
      siftDown(0, end);
    }
  }

  void peaks(int64_t a, const int32_t* rc, const int32_t* rn, const int32_t* rp, int64_t lo, int64_t hi) {
    const int64_t start = lo >= 0 ? lo & ~int64_t(3) : -((-lo + 3) & ~int64_t(3));
    // The floor of this angle is the one on entry; the peaks are decided before any is inserted.
    const int32_t fl = floor;
    for (int64_t k = start; k <= hi; ++k) {
      const int32_t v = cell(rc, k);
      if (!(v > threshold && v >= fl && v > cell(rc, k - 1) && v >= cell(rc, k + 1) && v >= cell(rn, k) &&
            v > cell(rp, k)))
        continue;
      offer(Line{static_cast<int32_t>(k), static_cast<int32_t>(a), v, 0});
    }
  }
};

StatusCode run(const uint8_t* src, int32_t srcStep, Size2D roi, PolarPoint d, int32_t threshold, PolarPoint* lines,
               int32_t maxLines, int32_t* lineCount, uint8_t* buffer, const PolarPoint* region) {
  int64_t NR, NA;
  if (!counts(roi, d, &NR, &NA)) return ErrSizeOverflow;
  const FpEnvGuard env = FpEnvGuard::roundingMerged(0u);
  Hough hg;
  hg.NR = NR, hg.NA = NA, hg.c = (NR - 1) / 2, hg.W = roi.width, hg.H = roi.height;
  hg.threshold = threshold, hg.floor = 0, hg.maxLines = maxLines, hg.n = 0;
  uint8_t* p = buffer + ((32 - reinterpret_cast<uintptr_t>(buffer) % 32) % 32);
  const int64_t rowBytes = align32(4 * (NR + 4));
  for (int i = 0; i < 3; ++i) hg.rows[i] = reinterpret_cast<int32_t*>(p + i * rowBytes);
  p += 3 * rowBytes;
  hg.kept = reinterpret_cast<Line*>(p);
  p += 16 * int64_t(maxLines);
  hg.cosK = reinterpret_cast<int32_t*>(p);
  hg.sinK = hg.cosK + (NA + 1);
  hg.offsets = hg.sinK + (NA + 1);
  hg.xs = hg.offsets + (hg.H + 1);
  for (int i = 0; i < 3; ++i) memset(hg.rows[i], 0, static_cast<size_t>(4 * (NR + 4)));
  const double K = static_cast<double>(1.0f / d.rho) * 1024.0;
  float theta = 0.0f;
  for (int64_t i = 0; i <= NA; ++i, theta = theta + d.theta) {
    hg.cosK[i] = fixedOf(wyqsCosOne(static_cast<double>(theta)) * K);
    hg.sinK[i] = fixedOf(wyqsSinOne(static_cast<double>(theta)) * K);
  }
  int64_t total = 0;
  for (int64_t y = 0; y < hg.H; ++y) {
    hg.offsets[y] = static_cast<int32_t>(total);
    const uint8_t* r = src + y * srcStep;
    for (int64_t x = 0; x < hg.W; ++x)
      if (r[x]) hg.xs[total++] = static_cast<int32_t>(x);
  }
  hg.offsets[hg.H] = static_cast<int32_t>(total);

  float tmin = 0, tmax = 0;
  int64_t kmin = 0, kmax = 0;
  if (region) {
    tmin = region[0].theta, tmax = region[1].theta;
    auto toCell = [&](float rho) -> int64_t {
      const float q = rho / d.rho + static_cast<float>(hg.c);
      return q >= 4.0e18f ? INT64_C(4000000000000000000) : q <= -4.0e18f ? -INT64_C(4000000000000000000) : static_cast<int64_t>(q);
    };
    kmin = toCell(region[0].rho), kmax = toCell(region[1].rho);
  }
  auto inRange = [&](int64_t i) {
    if (!region) return true;
    const float t = static_cast<float>(i) * d.theta;
    return tmin <= t && t <= tmax;
  };
  // Plain votes take kN points at a time in float lanes where every x·cos + y·sin lies well inside int32:
  // the same product and sum per lane, and the conversion rounds to nearest with ties to even (the call
  // runs in round-to-nearest), as nearestEven does. There |r| < 2^30 and c < 2^30, so the cell
  // ((r + 512) >> 10) + c is exact in int32 lanes too; a register whose cells all lie in the row updates
  // the angle's lowest and highest cell in lanes, any other takes the scalar vote lane by lane. Where
  // integer registers are narrower than float ones (the AVX build) the cells stay scalar: there the wide
  // integer operations are pairs of narrow ones and cost more than they save.
  constexpr bool kLaneCells = simd::kIntBytes == simd::kFloatBytes;
  using VF = simd::VF;
  using VI = simd::VI;
  constexpr int kN = simd::kFloatBytes / 4;
  int64_t tableMax = 0;
  for (int64_t i = 0; i <= NA; ++i) {
    const int64_t a = hg.cosK[i], b = hg.sinK[i];
    tableMax = a > tableMax ? a : -a > tableMax ? -a : tableMax;
    tableMax = b > tableMax ? b : -b > tableMax ? -b : tableMax;
  }
  const bool lanes = !region && static_cast<double>(hg.W + hg.H) * tableMax < 1073741824.0;
  // Where x and y fit one int32 word, points voted from a list of x | y << 16 words, each lane forming
  // y·sin as a row does, with one scalar tail an angle in place of one a row: with at most 8 registers of
  // points a row on average, the whole list (the rows' loop costs more than their y·sin saves: 64 x 64
  // 1.15-1.36 times as fast as the form below, AVX2 640 x 480 1.03); with more, the rows' whole registers
  // with the row's y·sin and only their last points, fewer than a register each, gathered right after the
  // point list where the buffer holds them (SSE4.2 640 x 480, 1080p in both builds 1.03-1.06 times as fast
  // as the whole list).
  int32_t* listed = nullptr;  // the points voted from the list
  int64_t listCount = 0;
  bool rows = true;  // whether rows vote their whole registers
  if (lanes && hg.W <= 65536 && hg.H <= 32768) {
    if (total <= int64_t{8 * kN} * hg.H) {
      for (int64_t y = 0; y < hg.H; ++y)
        for (int32_t j = hg.offsets[y]; j < hg.offsets[y + 1]; ++j) hg.xs[j] |= static_cast<int32_t>(y << 16);
      listed = hg.xs, listCount = total, rows = false;
    } else {
      int64_t n = 0, size = 0;
      for (int64_t y = 0; y < hg.H; ++y) n += (hg.offsets[y + 1] - hg.offsets[y]) % kN;
      if (sizeOf(roi, d, maxLines, &size) == StatusOk &&
          reinterpret_cast<uint8_t*>(hg.xs + total + n) <= buffer + size) {
        listed = hg.xs + total;
        for (int64_t y = 0; y < hg.H; ++y)
          for (int32_t j = hg.offsets[y + 1] - (hg.offsets[y + 1] - hg.offsets[y]) % kN; j < hg.offsets[y + 1]; ++j)
            listed[listCount++] = hg.xs[j] | static_cast<int32_t>(y << 16);
      }
    }
  }
  const VI vcen = simd::splat<VI>(static_cast<int32_t>(hg.c)), vfirst = simd::splat<VI>(-4),
           vend = simd::splat<VI>(static_cast<int32_t>(NR));
  int64_t prevLo = NR - 1, prevHi = 0;
  for (int64_t i = 0; i <= NA; ++i) {
    int32_t* row = hg.rows[i % 3];
    memset(row, 0, static_cast<size_t>(4 * (NR + 4)));
    int64_t lo = NR - 1, hi = 0;
    auto vote = [&](int64_t k) {
      if (k < -4 || k >= NR) return;  // never for accepted steps; keeps every vote inside the row
      ++row[k + 4];
      lo = k < lo ? k : lo;
      hi = k > hi ? k : hi;
    };
    VI vlo = simd::splat<VI>(static_cast<int32_t>(NR - 1)), vhi = simd::splat<VI>(0);
    if (inRange(i)) {
      const int64_t cs = hg.cosK[i], sn = hg.sinK[i];
      const float cf = static_cast<float>(cs), sf = static_cast<float>(sn);
      const VF vc = simd::splat<VF>(cf);
      // The votes of a register of rounded x·cos + y·sin.
      auto laneVotes = [&](VI t) __attribute__((always_inline)) {
        int32_t r[kN];
        if constexpr (!kLaneCells) {
          simd::store(r, t);
          for (int l = 0; l < kN; ++l) vote(((static_cast<int64_t>(r[l]) + 512) >> 10) + hg.c);
          return;
        }
        const VI k = ((t + 512) >> 10) + vcen;
        if (simd::signBits((k < vfirst) | (k >= vend)) == 0) {
          vlo = simd::minOf(vlo, k), vhi = simd::maxOf(vhi, k);
          simd::store(r, k + 4);
          for (int l = 0; l < kN; ++l) ++row[r[l]];
        } else {
          simd::store(r, k);
          for (int l = 0; l < kN; ++l) vote(r[l]);
        }
      };
      for (int64_t y = 0; rows && y < hg.H; ++y) {
        const float ys = static_cast<float>(y) * sf;
        const int64_t yi = y * sn;
        int32_t j = hg.offsets[y];
        const int32_t e = hg.offsets[y + 1];
        if (lanes) {
          const VF vy = simd::splat<VF>(ys);
          for (; j + kN <= e; j += kN) laneVotes(simd::toInt32(simd::toFloat(simd::load<VI>(hg.xs + j)) * vc + vy));
          if (listed) continue;
        }
        for (; j < e; ++j) {
          const int64_t x = hg.xs[j];
          if (!region) {
            vote(((nearestEven(static_cast<float>(x) * cf + ys) + 512) >> 10) + hg.c);
          } else {
            const int64_t k = ((x * cs + 512 + yi) >> 10) + hg.c;
            if (k >= kmin && k <= kmax) vote(k);
          }
        }
      }
      if (listed) {
        const VF vs = simd::splat<VF>(sf);
        const VI low = simd::splat<VI>(0xFFFF);
        int64_t j = 0;
        for (; j + kN <= listCount; j += kN) {
          const VI q = simd::load<VI>(listed + j);
          laneVotes(simd::toInt32(simd::toFloat(q & low) * vc + simd::toFloat(q >> 16) * vs));
        }
        for (; j < listCount; ++j) {
          const int32_t q = listed[j];
          const float ys = static_cast<float>(q >> 16) * sf;
          vote(((nearestEven(static_cast<float>(q & 0xFFFF) * cf + ys) + 512) >> 10) + hg.c);
        }
      }
    }
    int32_t laneLo[kN], laneHi[kN];
    simd::store(laneLo, vlo), simd::store(laneHi, vhi);
    for (int l = 0; l < kN; ++l) {
      lo = laneLo[l] < lo ? laneLo[l] : lo;
      hi = laneHi[l] > hi ? laneHi[l] : hi;
    }
    if (i > 0 && inRange(i - 1))
      hg.peaks(i - 1, hg.rows[(i - 1) % 3], row, i >= 2 ? hg.rows[(i - 2) % 3] : hg.rows[(i + 1) % 3], prevLo, prevHi);
    prevLo = lo, prevHi = hi;
  }
  int32_t* next = hg.rows[(NA + 1) % 3];
  memset(next, 0, static_cast<size_t>(4 * (NR + 4)));
  if (inRange(NA))
    hg.peaks(NA, hg.rows[NA % 3], next, NA >= 1 ? hg.rows[(NA - 1) % 3] : next, prevLo, prevHi);
  hg.order();
  const int32_t count = static_cast<int32_t>(hg.n);
  for (int32_t j = 0; j < count; ++j) {
    lines[j].rho = static_cast<float>(int64_t(hg.kept[j].rho) - hg.c) * d.rho;
    lines[j].theta = static_cast<float>(hg.kept[j].angle) * d.theta;
  }
  *lineCount = count;
  return StatusOk;
}

StatusCode check(const void* src, int32_t srcStep, Size2D roi, PolarPoint d, int32_t threshold, const void* lines,
                 int32_t maxLines, const void* lineCount, const void* buffer) {
  if (!src || !lines || !lineCount || !buffer) return ErrNullPointer;
  if (srcStep < 1) return ErrStep;
  if (roi.width < 1 || roi.height < 1 || maxLines < 1) return ErrSize;
  if (!(d.rho > 0.0f) || d.rho > static_cast<float>(int64_t(roi.width) + roi.height) || !(d.theta > 0.0f) ||
      static_cast<double>(d.theta) > kPi || threshold < 1)
    return ErrBadArgument;
  return StatusOk;
}

}  // namespace
}  // namespace hough
WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqiHoughLineGetSize_8u_C1R)(Size2D roiSize, PolarPoint delta, int32_t maxLineCount,
                                                          int32_t* pBufSize) {
  if (!pBufSize) return ErrNullPointer;
  if (roiSize.width < 1 || roiSize.height < 1) return ErrSize;
  if (!(delta.rho > 0.0f) || !(delta.theta > 0.0f)) return ErrBadArgument;
  int64_t size = 0;
  const StatusCode st = hough::sizeOf(roiSize, delta, maxLineCount, &size);
  if (st != StatusOk) return st;
  *pBufSize = static_cast<int32_t>(size);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiHoughLineGetSize_8u_C1R);

extern "C" StatusCode WYQ_FN(wyqiHoughLine_8u32f_C1R)(const Wyq8u* pSrc, int32_t srcStep, Size2D roiSize, PolarPoint delta,
                                                      int32_t threshold, PolarPoint* pLine, int32_t maxLineCount,
                                                      int32_t* pLineCount, Wyq8u* pBuffer) {
  const StatusCode st = hough::check(pSrc, srcStep, roiSize, delta, threshold, pLine, maxLineCount, pLineCount, pBuffer);
  if (st != StatusOk) return st;
  return hough::run(pSrc, srcStep, roiSize, delta, threshold, pLine, maxLineCount, pLineCount, pBuffer, nullptr);
}
WYQ_CHECK_SIGNATURE(wyqiHoughLine_8u32f_C1R);

extern "C" StatusCode WYQ_FN(wyqiHoughLine_Region_8u32f_C1R)(const Wyq8u* pSrc, int32_t srcStep, Size2D roiSize,
                                                             PolarPoint* pLine, PolarPoint dstRoi[2], int32_t maxLineCount,
                                                             int32_t* pLineCount, PolarPoint delta, int32_t threshold,
                                                             Wyq8u* pBuffer) {
  if (!dstRoi) return ErrNullPointer;
  const StatusCode st = hough::check(pSrc, srcStep, roiSize, delta, threshold, pLine, maxLineCount, pLineCount, pBuffer);
  if (st != StatusOk) return st;
  if (dstRoi[1].theta < dstRoi[0].theta || dstRoi[1].rho < dstRoi[0].rho) {
    *pLineCount = 0;
    return ErrRange;
  }
  for (int i = 0; i < 2; ++i) {
    const double t = static_cast<double>(dstRoi[i].theta);
    float c = static_cast<float>(t < hough::kPi ? t : hough::kPi);
    if (!(c >= 0.0f)) c = 0.0f;
    dstRoi[i].theta = c;
  }
  return hough::run(pSrc, srcStep, roiSize, delta, threshold, pLine, maxLineCount, pLineCount, pBuffer, dstRoi);
}
WYQ_CHECK_SIGNATURE(wyqiHoughLine_Region_8u32f_C1R);
