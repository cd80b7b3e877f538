// Running a row or column pipeline against the reference models: sources with readable margins, destination
// rows with sentinels handed in reverse address order, work buffers of exactly the build's size at an odd
// address, and a bit-for-bit comparison of every output.
#ifndef WYQ_TESTS_VISION_PIPELINE_HARNESS_H
#define WYQ_TESTS_VISION_PIPELINE_HARNESS_H

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "support/buffers.h"
#include "support/random.h"
#include "vision/pipeline/reference.h"
#include "wyq/wyqvision.h"

namespace wyq::test::pipe {

struct RowShape {
  int w, h, n, a;
  uint32_t border;
};

template <class T>
inline bool sameBits(T a, T b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// A row pipeline bound to its taps, divisor and border value: (src, srcStep, ppDst, roi, border, buffer).
template <class S, class D>
using RowCall = std::function<StatusCode(const S*, int, D* const*, Size2D, uint32_t, Wyq8u*)>;
// The reference of one output of channel c: (window values, place, channel).
template <class V, class D>
using RowRef = std::function<D(const std::vector<V>&, Where, int)>;

// Every output of a run against the reference: at(y, p, c) is channel c of pixel p (relative to the row's
// first pixel, any sign) of source row y, rows[y] the destination row y.
template <class S, int Ch, class V, class D, class At>
::testing::AssertionResult compareRows(const RowShape& sh, const S* values, D* const* rows, const RowRef<V, D>& ref,
                                       const At& at) {
  std::vector<V> win(sh.n);
  for (int y = 0; y < sh.h; ++y)
    for (long x = 0; x < sh.w; ++x)
      for (int c = 0; c < Ch; ++c) {
        for (int j = 0; j < sh.n; ++j) {
          const Cell cell = extCell(x - sh.a + j, sh.w, sh.n, sh.a, sh.border);
          win[j] = cell.constant ? static_cast<V>(values[c]) : static_cast<V>(at(y, cell.pos, c));
        }
        const D want = ref(win, placeOf(x, sh.w, sh.n, sh.a), c);
        const D got = rows[y][x * Ch + c];
        if (!sameBits(got, want))
          return ::testing::AssertionFailure()
                 << "w " << sh.w << " h " << sh.h << " n " << sh.n << " a " << sh.a << " border 0x" << std::hex
                 << sh.border << std::dec << " ch " << Ch << ": row " << y << " x " << x << " c " << c << " got "
                 << +got << " want " << +want;
      }
  return ::testing::AssertionSuccess();
}

// The source of the run: h rows, each with n readable pixels on both sides, filled by gen.
template <class S, int Ch, class V, class D>
::testing::AssertionResult checkRow(const RowShape& sh, int32_t bufBytes, const S* values, uint64_t seed,
                                    const std::function<S(Rng&)>& gen, const RowCall<S, D>& call,
                                    const RowRef<V, D>& ref) {
  const long margin = sh.n, pitch = (2 * margin + sh.w) * Ch;
  std::vector<S> img(static_cast<size_t>(pitch * sh.h));
  Rng rng(seed);
  for (auto& e : img) e = gen(rng);
  SentinelImage<D> dst(sh.w * Ch, sh.h, 16 + 2 * (seed % 5), seed % 7);
  std::vector<D*> rows(sh.h);
  for (int i = 0; i < sh.h; ++i) rows[i] = dst.row(sh.h - 1 - i);
  SentinelBuffer<Wyq8u> buf(static_cast<size_t>(bufBytes), 1 + 2 * (seed % 3));
  const StatusCode st = call(img.data() + margin * Ch, static_cast<int>(pitch * sizeof(S)), rows.data(),
                             Size2D{sh.w, sh.h}, sh.border, buf.data());
  if (st != StatusOk) return ::testing::AssertionFailure() << "status " << st;
  if (auto ok = dst.intact(); !ok) return ok;
  if (auto ok = buf.intact(); !ok) return ::testing::AssertionFailure() << "work buffer: " << ok.message();
  return compareRows<S, Ch, V>(sh, values, rows.data(), ref, [&](int y, long p, int c) {
    return img[static_cast<size_t>(y * pitch + (margin + p) * Ch + c)];
  });
}

// The shapes of a sweep: kernel sizes 1 .. 33 (every size a pass unrolls among them), widths below, at and
// above the kernel size and each path threshold and every tail up to 2 * 64 + 3, anchors 0, centre and
// n - 1, heights 1 .. 5, border words taken in turn.
inline std::vector<RowShape> rowShapes(bool allBorders = true) {
  static const int sizes[] = {1, 2, 3, 4, 5, 7, 8, 9, 11, 16, 17, 33};
  static const uint32_t borders[] = {1, 3, 6, 0x41, 0x43, 0x81, 0x83, 0xC3, 0xF0, 0xF1, 0x16, 0x46, 0x86, 0x33};
  std::vector<RowShape> out;
  unsigned turn = 0;
  for (int n : sizes) {
    std::vector<int> widths;
    for (int w = 1; w <= 40; ++w) widths.push_back(w);
    for (int w : {n - 1, n, n + 1, n + 3, n + 4, n + 5, n + 8, n + 15, n + 16, n + 17, 63, 64, 65, 127, 128, 129, 131})
      if (w > 40) widths.push_back(w);
    for (int w : widths)
      for (int a : {0, n / 2, n - 1}) {
        if (a == n / 2 && (n == 1 || n == 2) && a != 0 && a == n - 1) continue;
        const uint32_t b = allBorders ? borders[turn % 14] : borders[turn % 3];
        out.push_back({w, 1 + static_cast<int>(turn % 5), n, a, b});
        ++turn;
      }
  }
  return out;
}

}  // namespace wyq::test::pipe

#endif
