// Region sweeps of the colour conversions: a per-pixel reference applied to every pixel of every row,
// over widths 1 … 17, 1920 and 1921 (every remainder of groups of 4 and 8), rows at every byte offset
// mod 16, row gaps of whole elements (sentinel bytes that must survive), sources against guard pages,
// zero and negative steps. The destination starts with random bytes, so channels and pixels a
// conversion must keep are seen to keep their values. Every call runs under a control word that must be
// as it was afterwards.
#ifndef WYQ_TESTS_COLOR_MODEL_COLOR_SWEEP_H
#define WYQ_TESTS_COLOR_MODEL_COLOR_SWEEP_H

#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <vector>

#include "support/buffers.h"
#include "support/random.h"
#include "wyq/wyqtypes.h"

namespace wyq::test::color {

// Runs f under MXCSR `word` and checks that the control field (rounding, masks, flush-to-zero) is as it
// was afterwards.
template <class F>
::testing::AssertionResult keepsControl(uint32_t word, F&& f) {
  const uint32_t saved = _mm_getcsr();
  _mm_setcsr(word);
  f();
  const uint32_t after = _mm_getcsr();
  _mm_setcsr(saved);
  if ((after & 0xFFC0) != (word & 0xFFC0))
    return ::testing::AssertionFailure() << std::hex << "MXCSR 0x" << word << " became 0x" << after;
  return ::testing::AssertionSuccess();
}
constexpr uint32_t kDefaultCsr = 0x1F80, kTowardZeroCsr = 0x7F80;

struct Region {
  int width, height;
  int srcOffset, dstOffset;  // bytes past a 64-byte boundary
  int srcGap, dstGap;        // in elements
  int srcDir, dstDir;        // 1 rows downward, -1 upward, 0 every row in one
  int guard;                 // 0 none, 1 source against a page after it, 2 before it
};
inline std::ostream& operator<<(std::ostream& os, const Region& r) {
  return os << r.width << "x" << r.height << " offsets " << r.srcOffset << "/" << r.dstOffset << " gaps "
            << r.srcGap << "/" << r.dstGap << " dirs " << r.srcDir << "/" << r.dstDir << " guard " << r.guard;
}

inline std::vector<Region> regions() {
  std::vector<Region> v;
  for (int w = 1; w <= 17; ++w)
    for (int off = 0; off < 16; ++off) v.push_back({w, 2, off, (off * 7 + 3) % 16, off % 3, (off + 1) % 3, 1, 1, 0});
  for (int w : {1920, 1921})
    for (int off : {0, 1, 6, 13}) v.push_back({w, 2, off, (off * 5 + 2) % 16, 1, 2, 1, 1, 0});
  for (int w : {1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 1921}) {
    v.push_back({w, 2, 0, w % 16, 0, 0, 1, 1, 1});
    v.push_back({w, 2, 0, (w * 3) % 16, 0, 1, 1, 1, 2});
  }
  for (int w : {3, 9, 17}) {
    v.push_back({w, 3, 5, 2, 1, 1, -1, -1, 0});
    v.push_back({w, 3, 2, 9, 0, 0, 1, 0, 0});
    v.push_back({w, 3, 4, 0, 2, 0, 0, 1, 0});
  }
  return v;
}

// One sweep case: S and D element types, sch and dch elements per pixel; fill(S* p, size_t n, seed)
// writes the source elements; ref(const S* p, D* q) converts one pixel (writing what the conversion
// writes); call(const S*, int32_t, D*, int32_t, Size2D) runs the function under test.
template <class S, class D, class Fill, class Ref, class Call>
::testing::AssertionResult runRegion(const Region& g, int sch, int dch, Fill&& fill, Ref&& ref, Call&& call,
                                     uint64_t seed, uint32_t csr = kDefaultCsr) {
  const int w = g.width, h = g.height;
  const size_t sRow = size_t(w) * sch * sizeof(S), dRow = size_t(w) * dch * sizeof(D);
  const int sRows = g.srcDir == 0 ? 1 : h, dRows = g.dstDir == 0 ? 1 : h;
  const size_t sPhys = sRow + size_t(g.srcGap) * sizeof(S), dPhys = dRow + size_t(g.dstGap) * sizeof(D);

  std::unique_ptr<GuardedImage<uint8_t>> guarded;
  std::unique_ptr<SentinelImage<uint8_t>> plain;
  uint8_t* sBase;
  if (g.guard) {
    guarded = std::make_unique<GuardedImage<uint8_t>>(int(sRow), sRows, int(sPhys), g.guard == 1 ? Guard::After : Guard::Before);
    sBase = guarded->data();
  } else {
    plain = std::make_unique<SentinelImage<uint8_t>>(int(sRow), sRows, sPhys - sRow, g.srcOffset);
    sBase = plain->data();
  }
  std::vector<S> srcRow(size_t(w) * sch);
  for (int r = 0; r < sRows; ++r) {
    fill(srcRow.data(), srcRow.size(), seed + 31 * r);
    std::memcpy(sBase + r * sPhys, srcRow.data(), sRow);
  }
  SentinelImage<uint8_t> dst(int(dRow), dRows, dPhys - dRow, g.dstOffset);
  std::vector<uint8_t> want(dRow * dRows);
  for (int r = 0; r < dRows; ++r) {
    fillRandom(dst.row(r), dRow, seed + 977 * r + 5);
    std::memcpy(want.data() + r * dRow, dst.row(r), dRow);
  }
  auto physRow = [](int dir, int rows, int y) { return dir == 0 ? 0 : dir < 0 ? rows - 1 - y : y; };
  std::vector<D> dstRow(size_t(w) * dch);
  for (int y = 0; y < h; ++y) {
    const int sr = physRow(g.srcDir, sRows, y), dr = physRow(g.dstDir, dRows, y);
    std::memcpy(srcRow.data(), sBase + sr * sPhys, sRow);
    std::memcpy(dstRow.data(), want.data() + dr * dRow, dRow);
    for (int i = 0; i < w; ++i) ref(srcRow.data() + size_t(i) * sch, dstRow.data() + size_t(i) * dch);
    std::memcpy(want.data() + dr * dRow, dstRow.data(), dRow);
  }
  const S* sOrigin = reinterpret_cast<const S*>(sBase + (g.srcDir < 0 ? (sRows - 1) * sPhys : 0));
  D* dOrigin = reinterpret_cast<D*>(dst.row(g.dstDir < 0 ? dRows - 1 : 0));
  const int32_t ss = g.srcDir * int32_t(sPhys), ds = g.dstDir * int32_t(dPhys);
  StatusCode st = StatusOk;
  ::testing::AssertionResult kept = keepsControl(csr, [&] { st = call(sOrigin, ss, dOrigin, ds, Size2D{w, h}); });
  if (!kept) return kept;
  if (st != StatusOk) return ::testing::AssertionFailure() << "status " << st;
  for (int r = 0; r < dRows; ++r)
    for (size_t b = 0; b < dRow; ++b)
      if (dst.row(r)[b] != want[r * dRow + b])
        return ::testing::AssertionFailure() << "row " << r << " byte " << b << " (pixel " << b / (dch * sizeof(D))
                                             << "): got " << int(dst.row(r)[b]) << ", expected "
                                             << int(want[r * dRow + b]);
  return dst.intact();
}

// The sweep over every region (only those whose steps are positive, for functions that reject others).
template <class S, class D, class Fill, class Ref, class Call>
void sweep(const char* name, int sch, int dch, Fill&& fill, Ref&& ref, Call&& call, uint32_t csr = kDefaultCsr,
           bool positiveSteps = false) {
  uint64_t seed = 1;
  for (const Region& g : regions()) {
    if (positiveSteps && (g.srcDir != 1 || g.dstDir != 1)) continue;
    ::testing::AssertionResult r = runRegion<S, D>(g, sch, dch, fill, ref, call, seed += 101, csr);
    ASSERT_TRUE(r) << name << " " << g;
  }
}

// Rows of every length 1 … 131 at three offset pairs, for conversions that take blocks of pixels in
// vector registers and single pixels for the rest of a row: every position of a pixel in a register or a
// pair of registers meets every remainder.
template <class S, class D, class Fill, class Ref, class Call>
void sweepLengths(const char* name, int sch, int dch, Fill&& fill, Ref&& ref, Call&& call) {
  uint64_t seed = 7;
  for (int w = 1; w <= 131; ++w)
    for (int off : {0, 4, 9}) {
      const Region g{w, 2, off, (off + 6) % 16, 0, 1, 1, 1, 0};
      ::testing::AssertionResult r = runRegion<S, D>(g, sch, dch, fill, ref, call, seed += 13);
      ASSERT_TRUE(r) << name << " " << g;
    }
}

// Rows of every length 1 … 131 (as sweepLengths) under each rounding mode (to nearest, downward, upward,
// toward zero), against the conversion's own single-pixel call under the same mode: a pixel in a block's
// lane and the same pixel alone must round alike in every mode, or builds of other block widths part.
template <class S, class D, class Fill, class Call>
void sweepLengthsEveryMode(const char* name, int sch, int dch, Fill&& fill, Call&& call) {
  static const char* const kMode[4] = {"to nearest", "downward", "upward", "toward zero"};
  for (uint32_t mode = 0; mode < 4; ++mode) {
    const uint32_t csr = (kDefaultCsr & ~0x6000u) | mode << 13;
    auto pixel = [&](const S* p, D* q) {
      const uint32_t saved = _mm_getcsr();
      _mm_setcsr(csr);
      call(p, int32_t(sch * sizeof(S)), q, int32_t(dch * sizeof(D)), Size2D{1, 1});
      _mm_setcsr(saved);
    };
    uint64_t seed = 7;
    for (int w = 1; w <= 131; ++w)
      for (int off : {0, 4, 9}) {
        const Region g{w, 2, off, (off + 6) % 16, 0, 1, 1, 1, 0};
        ::testing::AssertionResult r = runRegion<S, D>(g, sch, dch, fill, pixel, call, seed += 13, csr);
        ASSERT_TRUE(r) << name << " " << kMode[mode] << " " << g;
      }
  }
}

// Rows of Ch channels (3, or 4 with element 3 kept) converted in batches of blocks: every length up to
// 300 pixels (more than two batches of the widest build, with every remainder after them), the source
// flush against a guard page after its end and before its start; then rows of lengths around the batch
// boundaries converted in place.
template <class T, int Ch = 3, class Fill, class Ref, class Call>
void sweepLongRows(const char* name, Fill&& fill, Ref&& ref, Call&& call) {
  for (int w = 1; w <= 300; ++w)
    for (int guard : {1, 2}) {
      const Region g{w, 2, 0, (w * 5) % 16, 0, guard, 1, 1, guard};
      ASSERT_TRUE((runRegion<T, T>(g, Ch, Ch, fill, ref, call, 40 + w))) << name << " " << g;
    }
  for (int w : {1, 7, 64, 129, 130, 131, 258, 300}) {
    std::vector<T> px(size_t(w) * Ch);
    fill(px.data(), px.size(), w);
    std::vector<T> want = px;
    for (int i = 0; i < w; ++i) ref(&px[size_t(i) * Ch], &want[size_t(i) * Ch]);
    const int32_t step = w * Ch * int32_t(sizeof(T));
    ASSERT_EQ(call(px.data(), step, px.data(), step, Size2D{w, 1}), StatusOk);
    ASSERT_EQ(0, std::memcmp(px.data(), want.data(), px.size() * sizeof(T))) << name << " in place, width " << w;
  }
}

// Random elements of a type: integers over their range; floats in [-0.25, 1.25) with a few edge values.
template <class T>
void fillColor(T* p, size_t n, uint64_t seed) {
  if constexpr (std::is_floating_point_v<T>) {
    Rng r(seed);
    for (size_t i = 0; i < n; ++i) p[i] = static_cast<T>(r.unit() * 1.5 - 0.25);
  } else {
    fillRandom(p, n, seed);
  }
}

// Pixels (0, G, 0), a third of them among random ones (fillColor), whose Y, the single 0.71516·G in the
// Lab and LUV sums alike (the zero terms add nothing), is the cube of a float of at most 8 significant bits
// within (lo, hi]: the cube root of such a Y is a single itself, and it is there that cube roots rounding
// alike to nearest part in the directed modes. Ch is the pixel's channel count.
template <int Ch>
void fillCubeLightness(float* p, size_t n, uint64_t seed, float lo, float hi) {
  std::vector<float> green;
  for (int e = -8; e <= 8; ++e)
    for (int k = 128; k < 256; ++k) {
      const float y = std::ldexp(float(k), e - 7), c = (y * y) * y;
      if (double(y) * y * y != double(c) || !(c > lo && c <= hi)) continue;
      float g = c / 0.71516f;
      for (int step = 0; step < 8 && 0.71516f * g != c; ++step) g = std::nextafter(g, 0.71516f * g < c ? 2 * g : 0.0f);
      if (0.71516f * g == c) green.push_back(g);
    }
  fillColor(p, n, seed);
  Rng r(seed ^ 0xc0be);
  for (size_t i = 0; i + 2 < n; i += Ch)
    if (r.unit() < 0.35) p[i] = 0.0f, p[i + 1] = green[r.next() % green.size()], p[i + 2] = 0.0f;
}

}  // namespace wyq::test::color

#endif
