// Region sweeps of conversions that change the layout: each side is one interleaved image of `ch`
// channels or `ch` separate planes sharing one step. Widths 1 … 17 and 33 at every byte offset mod 16
// (each plane at its own offset), 1920 and 1921, row gaps (sentinel bytes that must survive), sources
// against guard pages. The destination starts with random bytes, so whatever a conversion must keep is
// seen to keep it. Every call runs under a control word that must be as it was afterwards.
#ifndef WYQ_TESTS_COLOR_MODEL_PLANE_SWEEP_H
#define WYQ_TESTS_COLOR_MODEL_PLANE_SWEEP_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "color/model/color_sweep.h"
#include "support/buffers.h"
#include "support/random.h"
#include "wyq/wyqtypes.h"

namespace wyq::test::color {

// A layout: `planar` planes of one channel each, or one image of `ch` interleaved channels.
struct Layout {
  bool planar;
  int ch;
};

struct PlaneRegion {
  int width, height, offset, gap;  // offset in bytes of plane 0 (plane k adds 5k mod 16), gap in bytes
  bool guard;                      // sources against guard pages
};

inline std::vector<PlaneRegion> planeRegions() {
  std::vector<PlaneRegion> v;
  for (int w = 1; w <= 17; ++w)
    for (int off = 0; off < 16; ++off) v.push_back({w, 2, off, (off % 3) * 2, false});
  for (int off = 0; off < 16; off += 3) v.push_back({33, 3, off, 4, false});
  for (int w : {1920, 1921})
    for (int off : {0, 1, 6, 13}) v.push_back({w, 2, off, 8, false});
  for (int w : {1, 3, 4, 5, 8, 9, 16, 17, 1921}) v.push_back({w, 2, 0, 0, true});
  return v;
}

// ref(const S (&in)[4], D (&out)[4]) converts one pixel: in holds the source channels, out the
// destination channels as the destination held them before; it writes what the conversion writes.
// call(const S* const* src, int32_t ss, D* const* dst, int32_t ds, Size2D) runs the function under test
// (an interleaved side passes its one pointer as element 0).
template <class S, class D, class Ref, class Call>
::testing::AssertionResult runPlaneRegion(const PlaneRegion& g, Layout sl, Layout dl, Ref&& ref, Call&& call,
                                          uint64_t seed) {
  const int w = g.width, h = g.height;
  const int sImgs = sl.planar ? sl.ch : 1, dImgs = dl.planar ? dl.ch : 1;
  const int sElems = sl.planar ? w : w * sl.ch, dElems = dl.planar ? w : w * dl.ch;
  std::vector<std::unique_ptr<SentinelImage<S>>> sPlain;
  std::vector<std::unique_ptr<GuardedImage<S>>> sGuard;
  std::vector<S*> sp;
  int ss = 0;
  for (int k = 0; k < sImgs; ++k) {
    if (g.guard) {
      ss = int(sElems * sizeof(S) + g.gap);
      sGuard.push_back(std::make_unique<GuardedImage<S>>(sElems, h, ss, k % 2 ? Guard::Before : Guard::After));
      sp.push_back(sGuard.back()->data());
    } else {
      sPlain.push_back(std::make_unique<SentinelImage<S>>(sElems, h, g.gap, (g.offset + 5 * k) % 16));
      sp.push_back(sPlain.back()->data());
      ss = sPlain.back()->step();
    }
    for (int y = 0; y < h; ++y) fillRandom(reinterpret_cast<S*>(reinterpret_cast<uint8_t*>(sp[k]) + size_t(y) * ss), sElems, seed + 17 * k + 3 * y);
  }
  std::vector<std::unique_ptr<SentinelImage<D>>> dImg;
  std::vector<D*> dp;
  for (int k = 0; k < dImgs; ++k) {
    dImg.push_back(std::make_unique<SentinelImage<D>>(dElems, h, g.gap + 2 * sizeof(D), (g.offset * 3 + 7 * k + 1) % 16));
    dp.push_back(dImg.back()->data());
    for (int y = 0; y < h; ++y) fillRandom(dImg.back()->row(y), dElems, seed + 1000 + 13 * k + y);
  }
  const int ds = dImg[0]->step();
  // The expected destination rows.
  std::vector<std::vector<D>> want(size_t(dImgs) * h);
  for (int k = 0; k < dImgs; ++k)
    for (int y = 0; y < h; ++y) want[size_t(k) * h + y].assign(dImg[k]->row(y), dImg[k]->row(y) + dElems);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      S in[4] = {};
      D out[4] = {};
      for (int c = 0; c < sl.ch; ++c) {
        const S* row = reinterpret_cast<const S*>(reinterpret_cast<const uint8_t*>(sp[sl.planar ? c : 0]) + size_t(y) * ss);
        in[c] = sl.planar ? row[x] : row[size_t(x) * sl.ch + c];
      }
      for (int c = 0; c < dl.ch; ++c)
        out[c] = dl.planar ? want[size_t(c) * h + y][x] : want[y][size_t(x) * dl.ch + c];
      ref(in, out);
      for (int c = 0; c < dl.ch; ++c)
        (dl.planar ? want[size_t(c) * h + y][x] : want[y][size_t(x) * dl.ch + c]) = out[c];
    }
  StatusCode st = StatusOk;
  ::testing::AssertionResult kept =
      keepsControl(kDefaultCsr, [&] { st = call(sp.data(), int32_t(ss), dp.data(), int32_t(ds), Size2D{w, h}); });
  if (!kept) return kept;
  if (st != StatusOk) return ::testing::AssertionFailure() << "status " << st;
  for (int k = 0; k < dImgs; ++k) {
    for (int y = 0; y < h; ++y)
      for (int e = 0; e < dElems; ++e)
        if (dImg[k]->row(y)[e] != want[size_t(k) * h + y][e])
          return ::testing::AssertionFailure() << "image " << k << " row " << y << " element " << e << ": got "
                                               << int64_t(dImg[k]->row(y)[e]) << ", expected "
                                               << int64_t(want[size_t(k) * h + y][e]);
    ::testing::AssertionResult in = dImg[k]->intact();
    if (!in) return in;
  }
  for (auto& p : sPlain) {
    ::testing::AssertionResult in = p->intact();
    if (!in) return in << " (source)";
  }
  return ::testing::AssertionSuccess();
}

template <class S, class D, class Ref, class Call>
void planeSweep(const char* name, Layout sl, Layout dl, Ref&& ref, Call&& call) {
  uint64_t seed = 7;
  for (const PlaneRegion& g : planeRegions()) {
    ::testing::AssertionResult r = runPlaneRegion<S, D>(g, sl, dl, ref, call, seed += 101);
    ASSERT_TRUE(r) << name << " width " << g.width << " offset " << g.offset << " gap " << g.gap << " guard " << g.guard;
  }
}

}  // namespace wyq::test::color

#endif
