// The region sweep of the compositing and premultiplication tests: for every shape of regionShapes(), the
// sources (one image, or four planes with one step) with random contents against guard pages or at
// offsets, the destination with sentinel margins (for the in-place forms also the second source), the
// expected destination written by a model from the rows as the function reads them, and the check that
// the destination matches and the sources are unchanged.
#ifndef WYQ_TESTS_IMAGE_ALPHA_SWEEP_H
#define WYQ_TESTS_IMAGE_ALPHA_SWEEP_H

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/image_sweep.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

namespace wyq::test::alpha {

template <class T>
T at(const uint8_t* row, size_t k) {
  T v;
  std::memcpy(&v, row + k * sizeof(T), sizeof(T));
  return v;
}
template <class T>
void put(uint8_t* row, size_t k, T v) {
  std::memcpy(row + k * sizeof(T), &v, sizeof(T));
}

// Rows of plane p (0 for interleaved images) at logical row y.
using Rows = std::function<uint8_t*(int p, int y)>;

// planes: 1 or 4; sources: 1 (premultiplication) or 2; inPlace: the destination is the last source.
struct SweepForm {
  const char* name;
  int planes, sources;
  bool inPlace;
  size_t rowBytes;  // per plane, for a width of 1
};

// call(A, as, B, bs, D, ds, roi): pointers are plane-pointer arrays of `planes` entries (B empty for one
// source; for in place B == D). model(A, B, D, w, h) writes the expected rows through D, reading B (in
// place: D itself) as the function does.
using Call = std::function<StatusCode(uint8_t* const* A, int as, uint8_t* const* B, int bs, uint8_t* const* D,
                                      int ds, Size2D roi)>;
using Model = std::function<void(const Rows& A, const Rows& B, const Rows& D, int w, int h)>;
// Writes a row's bytes with values of the tested type (in place of the random bytes of the harness).
using Fill = std::function<void(uint8_t* row, size_t bytes, uint64_t seed)>;

inline void sweepOne(const SweepForm& f, const images::Shape& s, uint64_t seed, const Call& call, const Model& model,
                     const Fill& fill = nullptr) {
  using namespace images;
  const size_t rb = f.rowBytes * s.width;
  const int nSrc = f.inPlace ? f.sources - 1 : f.sources;
  std::vector<std::unique_ptr<SourceImage>> src;
  for (int i = 0; i < nSrc * f.planes; ++i)
    src.push_back(std::make_unique<SourceImage>(rb, s.height, s.src, s.srcPlace, seed + 31 * i));
  std::vector<std::unique_ptr<DestImage>> dst;
  for (int p = 0; p < f.planes; ++p)
    dst.push_back(std::make_unique<DestImage>(rb, s.height, s.dst, (s.dstOffset + 8 * p) % 64, seed + 1000 + p));
  uint8_t* A[4] = {};
  uint8_t* B[4] = {};
  uint8_t* D[4] = {};
  for (int p = 0; p < f.planes; ++p) {
    A[p] = src[p]->origin();
    if (f.sources == 2) B[p] = f.inPlace ? dst[p]->origin() : src[f.planes + p]->origin();
    D[p] = dst[p]->origin();
  }
  // Typed values: every logical row of the sources rewritten (the last write of a shared row stays), and
  // of an in-place destination both the image and its expected copy; the sources are then compared with
  // a snapshot of their rows.
  std::vector<std::vector<uint8_t>> snap;
  if (fill) {
    for (size_t i = 0; i < src.size(); ++i)
      for (int y = 0; y < s.height; ++y) fill(src[i]->row(y), rb, seed + 7 * i + 131 * y);
    for (size_t i = 0; i < src.size(); ++i)
      for (int y = 0; y < s.height; ++y) snap.emplace_back(src[i]->row(y), src[i]->row(y) + rb);
    for (int p = 0; p < f.planes; ++p) {
      for (int y = 0; y < s.height; ++y) fill(dst[p]->want(y), rb, seed + 977 * p + 31 * y);
      dst[p]->reset();
    }
  }
  const Rows rowsA = [&](int p, int y) { return src[p]->row(y); };
  const Rows rowsW = [&](int p, int y) { return dst[p]->want(y); };
  const Rows rowsB = f.inPlace ? rowsW : Rows([&](int p, int y) { return src[f.planes + p]->row(y); });
  model(rowsA, rowsB, rowsW, s.width, s.height);
  const int bs = f.sources == 2 ? (f.inPlace ? dst[0]->step() : src[f.planes]->step()) : 0;
  ASSERT_EQ(call(A, src[0]->step(), B, bs, D, dst[0]->step(), {s.width, s.height}), StatusOk) << f.name << " " << s;
  for (auto& d : dst) ASSERT_TRUE(d->matches()) << f.name << " " << s;
  if (!fill) {
    for (auto& i : src) ASSERT_TRUE(i->unchanged()) << f.name << " " << s;
  } else {
    size_t k = 0;
    for (size_t i = 0; i < src.size(); ++i)
      for (int y = 0; y < s.height; ++y, ++k)
        ASSERT_EQ(std::memcmp(snap[k].data(), src[i]->row(y), rb), 0) << f.name << " " << s << " source row " << y;
  }
}

}  // namespace wyq::test::alpha

#endif
