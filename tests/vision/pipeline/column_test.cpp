// Column pipelines of every type against the reference models: widths 1 .. 2 * 64 + 3, kernel sizes 1 .. 33,
// heights 1 .. 5, source rows out of address order with one row standing for two entries, destination
// images with sentinels at several offsets.
#include <gtest/gtest.h>

#include <cfenv>
#include <limits>
#include <type_traits>

#include "support/sweeps.h"
#include "vision/pipeline/harness.h"

namespace wyq::test::pipe {
namespace {

// Runs the column filter pipelines over many shapes, kernels and divisors and compares each output
// element, bit for bit, with a reference value computed from the same window of source rows.
// Shapes come from colShapes, and checkColumn builds the sources, calls a pipeline through a
// lambda and checks sentinels before values. Two further tests bring their own buffers, to put
// rows against guard pages and to write the output over the source. A running turn counter seeds
// the random data and picks taps and divisors, so a failing case comes back on the next run. The
// last test also changes the rounding mode around its calls.
struct ColShape {
  int w, h, n;
};

std::vector<ColShape> colShapes() {
  std::vector<ColShape> out;
  unsigned turn = 0;
  // Each kernel size gets the widths 1 .. 20 one by one and then 27, 34 and so on up to 125, while
  // the height cycles through 1 .. 5 from shape to shape.
  for (int n : {1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 33})
    for (int w = 1; w <= 131; w += (w < 20 ? 1 : 7))
      out.push_back({w, 1 + static_cast<int>(turn++ % 5), n});
  return out;
}

// Runs one column pipeline: `rows` source rows of w * ch elements, entry i of the pointer list naming row
// (i * 5 + 3) mod rows, so that the list runs out of address order and repeats rows.
template <class S, class D, class Call, class Ref>
::testing::AssertionResult checkColumn(const ColShape& sh, int ch, uint64_t seed, int32_t bufBytes,
                                       const std::function<S(Rng&)>& gen, Call&& call, Ref&& ref) {
  // An output of h rows under n taps reads h + n - 1 list entries. Beyond three entries one row
  // fewer is stored, which forces a repeat: with h = 3 and n = 3 the five entries name rows 3, 0,
  // 1, 2, 3 of four.
  const long elems = static_cast<long>(sh.w) * ch, count = sh.h + sh.n - 1, rows = count > 3 ? count - 1 : count;
  // The spare element at the end of each row makes room for the shift by one element that odd
  // seeds apply to the list pointers below.
  std::vector<std::vector<S>> store(rows, std::vector<S>(elems + 1));
  Rng rng(seed);
  for (auto& r : store)
    for (auto& e : r) e = gen(rng);
  std::vector<const S*> list(count);
  for (long i = 0; i < count; ++i) list[i] = store[(i * 5 + 3) % rows].data() + (seed % 2);
  // The seed varies both layout arguments. The first is a whole number of elements, 0 to 8, so the
  // step stays a multiple of the element size and passes the alignment check.
  SentinelImage<D> dst(static_cast<int>(elems), sh.h, sizeof(D) * (seed % 9), seed % 13);
  // The work buffer gets exactly the number of bytes the caller obtained from the size query, so
  // writing past the reported size disturbs the sentinels.
  SentinelBuffer<Wyq8u> buf(static_cast<size_t>(bufBytes), 3);
  const StatusCode st = call(list.data(), dst.data(), dst.step(), Size2D{sh.w, sh.h}, buf.data());
  if (st != StatusOk) return ::testing::AssertionFailure() << "status " << st;
  // Sentinels come before values, so a write outside the image or the work buffer is reported as
  // such and not as a wrong pixel.
  if (auto ok = dst.intact(); !ok) return ok;
  if (auto ok = buf.intact(); !ok) return ::testing::AssertionFailure() << "work buffer: " << ok.message();
  for (long y = 0; y < sh.h; ++y)
    for (long x = 0; x < elems; ++x) {
      // Moving the list by y makes p[0] the top row of the window for output row y, so a reference
      // reads its taps from p[0] .. p[n - 1].
      const D want = ref(list.data() + y, x, elems, y);
      const D got = dst.row(static_cast<int>(y))[x];
      if (!sameBits(got, want))
        return ::testing::AssertionFailure() << "w " << sh.w << " h " << sh.h << " n " << sh.n << " ch " << ch
                                             << ": row " << y << " x " << x << " got " << +got << " want " << +want;
    }
  return ::testing::AssertionSuccess();
}

// Positive and negative divisors, powers of two and others. Three tests index this array with turn
// % 12, so a change in its length has to be carried to each of them.
const int kDivisors[] = {1, 2, 3, 4, 16, 41, 61, -1, -4, 16384, 16385, 1 << 20};

template <class S>
S pickOf(Rng& r, std::initializer_list<S> edges) {
  // About one draw in six returns one of the listed edge values, which plain random bits would
  // seldom hit; the rest keep the low bits of the generator's output.
  if (r.below(6) == 0) return edges.begin()[r.below(edges.size())];
  return static_cast<S>(r.next());
}

TEST(FilterColumnPipeline, SixteenSignedSourcesAgreeWithTheReference) {
  unsigned turn = 0;
  // The three signatures differ only in the destination type. They let one variable hold the
  // one-channel or the three-channel form, which share a type.
  typedef StatusCode (*Fn8u)(const Wyq16s* const*, Wyq8u*, int32_t, Size2D, const Wyq16s*, int32_t, int32_t, Wyq8u*);
  typedef StatusCode (*Fn8s)(const Wyq16s* const*, Wyq8s*, int32_t, Size2D, const Wyq16s*, int32_t, int32_t, Wyq8u*);
  typedef StatusCode (*Fn16)(const Wyq16s* const*, Wyq16s*, int32_t, Size2D, const Wyq16s*, int32_t, int32_t, Wyq8u*);
  for (const ColShape& sh : colShapes()) {
    Rng rng(turn * 977 + 11);
    std::vector<int16_t> k(sh.n);
    // Every third shape gets taps of -4 .. 4, whose sums often stay inside the output range. The
    // others use the full 16-bit range with its extremes, where saturation takes over.
    for (auto& t : k) t = turn % 3 == 0 ? static_cast<int16_t>(static_cast<int>(rng.below(9)) - 4) : pickOf<int16_t>(rng, {32767, -32768, 0});
    // Equal outer taps make a kernel of 3 symmetric. Longer kernels get only their outer pair
    // matched, and a single tap is left as it was.
    if (turn % 4 == 1) k[sh.n - 1] = k[0];
    const int d = kDivisors[turn % 12];
    // A third of the samples lie in -300 .. 299, near the limits of the 8-bit outputs; the rest
    // spread over all 16 bits.
    auto gen = [](Rng& r) { return r.below(3) == 0 ? static_cast<Wyq16s>(static_cast<int>(r.below(600)) - 300) : pickOf<Wyq16s>(r, {32767, -32768}); };
    for (int ch : {1, 3}) {
      auto ref = [&](int lo, int hi) {
        // lo and hi are parameters of the outer lambda and are gone once it returns, so the inner
        // one copies them. The kernel, shape and divisor outlive both and are held by reference.
        return [&, lo, hi](const Wyq16s* const* p, long x, long, long y) {
          std::vector<long long> v(sh.n);
          for (int j = 0; j < sh.n; ++j) v[j] = p[j][x];
          // The reference takes the output row y along with the window, so a caller must pass the
          // true row index and not a constant.
          return col16s(v, k.data(), sh.n, d, y, lo, hi);
        };
      };
      int32_t size = 0;
      const Size2D roi{sh.w, sh.h};
      // The size queried for the 16s8u form also serves the 16s8s run below; the 16s and low forms
      // query their own.
      ASSERT_EQ((ch == 1 ? wyqiFilterColumnPipelineGetBufferSize_16s8u_C1R : wyqiFilterColumnPipelineGetBufferSize_16s8u_C3R)(roi, sh.n, &size), StatusOk);
      Fn8u f8u = ch == 1 ? wyqiFilterColumnPipeline_16s8u_C1R : wyqiFilterColumnPipeline_16s8u_C3R;
      Fn8s f8s = ch == 1 ? wyqiFilterColumnPipeline_16s8s_C1R : wyqiFilterColumnPipeline_16s8s_C3R;
      Fn16 f16 = ch == 1 ? wyqiFilterColumnPipeline_16s_C1R : wyqiFilterColumnPipeline_16s_C3R;
      // The extra parentheses keep the comma between the template arguments from splitting the
      // macro's argument.
      ASSERT_TRUE((checkColumn<Wyq16s, Wyq8u>(sh, ch, turn, size, gen,
          [&](const Wyq16s* const* s, Wyq8u* dst, int step, Size2D r, Wyq8u* b) { return f8u(s, dst, step, r, k.data(), sh.n, d, b); },
          [&](const Wyq16s* const* p, long x, long e, long y) { return static_cast<Wyq8u>(ref(0, 255)(p, x, e, y)); })));
      ASSERT_TRUE((checkColumn<Wyq16s, Wyq8s>(sh, ch, turn, size, gen,
          [&](const Wyq16s* const* s, Wyq8s* dst, int step, Size2D r, Wyq8u* b) { return f8s(s, dst, step, r, k.data(), sh.n, d, b); },
          [&](const Wyq16s* const* p, long x, long e, long y) { return static_cast<Wyq8s>(ref(-128, 127)(p, x, e, y)); })));
      ASSERT_EQ((ch == 1 ? wyqiFilterColumnPipelineGetBufferSize_16s_C1R : wyqiFilterColumnPipelineGetBufferSize_16s_C3R)(roi, sh.n, &size), StatusOk);
      ASSERT_TRUE((checkColumn<Wyq16s, Wyq16s>(sh, ch, turn, size, gen,
          [&](const Wyq16s* const* s, Wyq16s* dst, int step, Size2D r, Wyq8u* b) { return f16(s, dst, step, r, k.data(), sh.n, d, b); },
          [&](const Wyq16s* const* p, long x, long e, long y) { return static_cast<Wyq16s>(ref(-32768, 32767)(p, x, e, y)); })));
      // Low: symmetric 5-tap kernels with divisor 16 take the shift kernels.
      std::vector<int16_t> kl = k;
      int dl = d;
      // Taps a, b, c, d, e become a, b, c, b, a. The change goes to copies because the
      // three-channel round of the loop still needs the taps and divisor as drawn.
      if (sh.n == 5 && turn % 2 == 0) kl[4] = kl[0], kl[3] = kl[1], dl = 16;
      ASSERT_EQ((ch == 1 ? wyqiFilterColumnPipelineGetBufferSize_Low_16s_C1R : wyqiFilterColumnPipelineGetBufferSize_Low_16s_C3R)(roi, sh.n, &size), StatusOk);
      ASSERT_TRUE((checkColumn<Wyq16s, Wyq16s>(sh, ch, turn, size, gen,
          [&](const Wyq16s* const* s, Wyq16s* dst, int step, Size2D r, Wyq8u* b) {
            return (ch == 1 ? wyqiFilterColumnPipeline_Low_16s_C1R : wyqiFilterColumnPipeline_Low_16s_C3R)(s, dst, step, r, kl.data(), sh.n, dl, b);
          },
          [&](const Wyq16s* const* p, long x, long, long) {
            long long S = 0;
            // The sum is kept in 64 bits: a single product can reach 2^30, so a few full-size taps
            // already pass the range of a 32-bit integer.
            for (int j = 0; j < sh.n; ++j) S += kl[j] * static_cast<long long>(p[j][x]);
            return lowOf(S, dl);
          })));
    }
    // The counter moves once per shape, after both channel counts, so the one-channel and
    // three-channel runs share taps, divisor and seed.
    ++turn;
  }
}

TEST(FilterColumnPipeline, SixteenUnsignedAndSinglePrecisionAgreeWithTheReference) {
  unsigned turn = 0;
  for (const ColShape& sh : colShapes()) {
    Rng rng(turn * 7 + 13);
    std::vector<uint16_t> k(sh.n);
    // Odd turns draw taps of 0 .. 4, even turns any 16-bit value, so both small and saturating
    // sums occur.
    for (auto& t : k) t = turn % 2 ? static_cast<uint16_t>(rng.below(5)) : static_cast<uint16_t>(rng.next());
    const int divs[] = {1, 3, 4, 41, 32768, 1 << 20, -1, -7};
    const int d = divs[turn % 8];
    std::vector<float> kf(sh.n);
    fillRandom(kf.data(), kf.size(), turn);
    // Taps of -2 .. 2 replace the random ones every third shape, which brings in exact zeros and
    // ones. The mirroring after it works on whichever taps are then in place.
    if (turn % 3 == 0)
      for (auto& t : kf) t = static_cast<float>(static_cast<int>(rng.below(5)) - 2);
    if (turn % 4 == 1)
      for (int j = 0; j < sh.n / 2; ++j) kf[sh.n - 1 - j] = kf[j];
    for (int ch : {1, 3}) {
      const Size2D roi{sh.w, sh.h};
      int32_t size = 0;
      ASSERT_EQ((ch == 1 ? wyqiFilterColumnPipelineGetBufferSize_16u_C1R : wyqiFilterColumnPipelineGetBufferSize_16u_C3R)(roi, sh.n, &size), StatusOk);
      ASSERT_TRUE((checkColumn<Wyq16u, Wyq16u>(sh, ch, turn, size, [](Rng& r) { return pickOf<Wyq16u>(r, {65535, 0}); },
          [&](const Wyq16u* const* s, Wyq16u* dst, int step, Size2D r, Wyq8u* b) {
            return (ch == 1 ? wyqiFilterColumnPipeline_16u_C1R : wyqiFilterColumnPipeline_16u_C3R)(s, dst, step, r, k.data(), sh.n, d, b);
          },
          [&](const Wyq16u* const* p, long x, long, long) {
            std::vector<long long> v(sh.n);
            for (int j = 0; j < sh.n; ++j) v[j] = p[j][x];
            return col16u(v, k.data(), sh.n, d);
          })));
      ASSERT_EQ((ch == 1 ? wyqiFilterColumnPipelineGetBufferSize_32f_C1R : wyqiFilterColumnPipelineGetBufferSize_32f_C3R)(roi, sh.n, &size), StatusOk);
      ASSERT_TRUE((checkColumn<Wyq32f, Wyq32f>(sh, ch, turn, size,
          [](Rng& r) { float f; fillRandom(&f, 1, r.next()); return f; },
          [&](const Wyq32f* const* s, Wyq32f* dst, int step, Size2D r, Wyq8u* b) {
            return (ch == 1 ? wyqiFilterColumnPipeline_32f_C1R : wyqiFilterColumnPipeline_32f_C3R)(s, dst, step, r, kf.data(), sh.n, b);
          },
          [&](const Wyq32f* const* p, long x, long e, long) {
            std::vector<float> v(sh.n);
            for (int j = 0; j < sh.n; ++j) v[j] = p[j][x];
            // The 32f reference is given the element index and the row length besides the window,
            // so both must count elements and not pixels: e is w * ch.
            return col32f(v, kf.data(), sh.n, x, e);
          })));
    }
    ++turn;
  }
}

// The passes that make several output rows per load of a source row: kernel sizes 3 .. 13 (the unrolled
// sizes, the symmetric 3-tap and 32f 5-tap forms and the any-size form), widths 1 .. 3 * 16 + 1 elements, heights 1 .. 9
// (whole blocks of rows and every remainder), source rows laid one after another flush against a
// no-access page on either side, the destination likewise. 16u taps summing to at most 65537 and beyond;
// 16s taps small enough for exact integer sums and beyond.
TEST(FilterColumnPipeline, RowBlocksAgainstGuardPages) {
  unsigned turn = 0;
  for (int n : {3, 5, 7, 9, 11, 13})
    for (int w = 1; w <= 49; ++w)
      for (Guard side : {Guard::After, Guard::Before}) {
        // Heights cycle through 1 .. 9 and every fifth case has three channels. e counts elements
        // per row, the unit used for the images and the comparison.
        const int h = 1 + static_cast<int>(turn % 9), count = h + n - 1, ch = turn % 5 == 0 ? 3 : 1, e = w * ch;
        Rng rng(turn * 31 + 5);
        std::vector<int16_t> k16(n);
        std::vector<uint16_t> k16u(n);
        std::vector<float> kf(n);
        // Every third case small taps and a power-of-two divisor: the 16s-to-8u sums are then exact in
        // integers for any source.
        const bool exact = turn % 3 == 0;
        // In the exact case taps stay within 30, so 13 taps over any 16-bit source sum to at most
        // 13 * 30 * 32768 = 12779520, below 2^24, which single precision holds without rounding.
        for (int j = 0; j < n; ++j) {
          k16[j] = exact ? static_cast<int16_t>(static_cast<int>(rng.below(61)) - 30)
                   : turn % 2 ? static_cast<int16_t>(static_cast<int>(rng.below(4001)) - 2000)
                              : pickOf<int16_t>(rng, {32767, -32767, 0});
          // Limiting each tap to 65537 / n bounds the sum: for n = 3 a tap is at most 21845 and
          // three of them at most 65535. Every third case lifts the limit.
          k16u[j] = turn % 3 ? static_cast<uint16_t>(rng.below(65537 / n + 1)) : static_cast<uint16_t>(rng.next());
          fillRandom(&kf[j], 1, rng.next());
        }
        if (turn % 4 == 3) k16[n - 1] = k16[0];
        // Symmetric 32f taps every fourth case (the 5-tap pass's symmetric form).
        if (turn % 4 == 1)
          for (int j = 0; j < n / 2; ++j) kf[n - 1 - j] = kf[j];
        // With small taps the divisor is a power of two from 1 to 4096, so the division brings in
        // no error before the final rounding; other cases draw from the shared list.
        const int d = exact ? 1 << (turn % 13) : kDivisors[turn % 12];
        guardNote("column blocks n %d w %d h %d ch %d side %d", n, w, h, ch, side == Guard::After);
        // s0 and d0 are null pointers that carry only the element types S and D and are never
        // read, so one body serves all five pipelines.
        auto run = [&](auto s0, auto d0, auto call, auto ref) {
          using S = std::remove_pointer_t<decltype(s0)>;
          using D = std::remove_pointer_t<decltype(d0)>;
          // The step equals the row length in bytes, so no padding separates the rows that could
          // hide a read past the end of one.
          GuardedImage<S> src(e, count, e * static_cast<int>(sizeof(S)), side);
          for (int r = 0; r < count; ++r)
            for (int x = 0; x < e; ++x) {
              // Floats are filled from random seeds; integers go through pickOf with the largest
              // and lowest value of their type as edges. if constexpr drops the branch that does
              // not fit S.
              if constexpr (std::is_same_v<S, float>) fillRandom(&src.row(r)[x], 1, rng.next());
              else src.row(r)[x] = pickOf<S>(rng, {std::numeric_limits<S>::max(), std::numeric_limits<S>::lowest()});
            }
          std::vector<const S*> list(count);
          for (int r = 0; r < count; ++r) list[r] = src.row(r);
          GuardedImage<D> dst(e, h, e * static_cast<int>(sizeof(D)), side);
          std::vector<Wyq8u> buf(1 << 12);
          ASSERT_EQ(call(list.data(), dst.data(), dst.step(), Size2D{w, h}, buf.data()), StatusOk);
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < e; ++x) {
              // The window has the type the reference expects: float for 32f, and 64-bit integers
              // for the others, so its sums cannot wrap.
              std::vector<std::conditional_t<std::is_same_v<S, float>, float, long long>> v(n);
              for (int j = 0; j < n; ++j) v[j] = list[y + j][x];
              const D want = ref(v, x, e, y), got = dst.row(y)[x];
              ASSERT_TRUE(sameBits(got, want)) << "n " << n << " w " << w << " h " << h << " ch " << ch << " row " << y
                                               << " x " << x << " got " << +got << " want " << +want;
            }
        };
        run((Wyq16s*)nullptr, (Wyq8u*)nullptr,
            [&](const Wyq16s* const* s, Wyq8u* o, int st, Size2D r, Wyq8u* b) {
              return (ch == 1 ? wyqiFilterColumnPipeline_16s8u_C1R : wyqiFilterColumnPipeline_16s8u_C3R)(s, o, st, r, k16.data(), n, d, b);
            },
            [&](const std::vector<long long>& v, long, long, long y) { return static_cast<Wyq8u>(col16s(v, k16.data(), n, d, y, 0, 255)); });
        run((Wyq16s*)nullptr, (Wyq8s*)nullptr,
            [&](const Wyq16s* const* s, Wyq8s* o, int st, Size2D r, Wyq8u* b) {
              return (ch == 1 ? wyqiFilterColumnPipeline_16s8s_C1R : wyqiFilterColumnPipeline_16s8s_C3R)(s, o, st, r, k16.data(), n, d, b);
            },
            [&](const std::vector<long long>& v, long, long, long y) { return static_cast<Wyq8s>(col16s(v, k16.data(), n, d, y, -128, 127)); });
        run((Wyq16s*)nullptr, (Wyq16s*)nullptr,
            [&](const Wyq16s* const* s, Wyq16s* o, int st, Size2D r, Wyq8u* b) {
              return (ch == 1 ? wyqiFilterColumnPipeline_16s_C1R : wyqiFilterColumnPipeline_16s_C3R)(s, o, st, r, k16.data(), n, d, b);
            },
            [&](const std::vector<long long>& v, long, long, long y) { return static_cast<Wyq16s>(col16s(v, k16.data(), n, d, y, -32768, 32767)); });
        // The 16u reference does not depend on the row or column, so its lambda ignores the three
        // positions that run passes to each reference.
        run((Wyq16u*)nullptr, (Wyq16u*)nullptr,
            [&](const Wyq16u* const* s, Wyq16u* o, int st, Size2D r, Wyq8u* b) {
              return (ch == 1 ? wyqiFilterColumnPipeline_16u_C1R : wyqiFilterColumnPipeline_16u_C3R)(s, o, st, r, k16u.data(), n, d, b);
            },
            [&](const std::vector<long long>& v, long, long, long) { return col16u(v, k16u.data(), n, d); });
        run((Wyq32f*)nullptr, (Wyq32f*)nullptr,
            [&](const Wyq32f* const* s, Wyq32f* o, int st, Size2D r, Wyq8u* b) {
              return (ch == 1 ? wyqiFilterColumnPipeline_32f_C1R : wyqiFilterColumnPipeline_32f_C3R)(s, o, st, r, kf.data(), n, b);
            },
            [&](const std::vector<float>& v, long x, long e2, long) { return col32f(v, kf.data(), n, x, e2); });
        ++turn;
      }
}

// The passes of one element type may write each destination row over the top source row of its own
// window (the vector steps never overlap, the row blocks load a step's rows before storing it): the
// in-place call over a packed source image equals the call into a separate destination, at widths 1 ..
// 3 * 16 + 1 elements, heights 1 .. 9 (whole row blocks and every remainder), the unrolled kernel sizes,
// the symmetric forms and the any-size form, the 16s, low 16s, 16u and 32f pipelines of one and three
// channels; the source rows below the last window top keep their values.
TEST(FilterColumnPipeline, InPlaceOverTheWindowTopsEqualsSeparate) {
  unsigned turn = 0;
  for (int n : {1, 2, 3, 4, 5, 7, 9, 13})
    for (int w = 1; w <= 3 * 16 + 1; ++w) {
      // count is the number of packed source rows, n - 1 more than the output has. Those extra
      // rows are the ones the in-place call must leave alone.
      const int h = 1 + static_cast<int>(turn % 9), count = h + n - 1, ch = turn % 4 == 0 ? 3 : 1, e = w * ch;
      Rng rng(turn * 17 + 11);
      std::vector<int16_t> k16(n);
      std::vector<uint16_t> k16u(n);
      std::vector<float> kf(n);
      for (int j = 0; j < n; ++j) {
        k16[j] = static_cast<int16_t>(static_cast<int>(rng.below(4001)) - 2000);
        k16u[j] = static_cast<uint16_t>(rng.below(65537 / n + 1));
        // Multiples of 1/256 between -3.90625 and 3.90625, which a float represents exactly.
        kf[j] = static_cast<float>(static_cast<int>(rng.below(2001)) - 1000) / 256.0f;
      }
      // Symmetric taps every other case (the 3-tap and 5-tap symmetric forms), the low shift kernels' 16.
      const bool sym = turn % 2 == 1;
      // Each lower tap is copied to its mirror place, and a middle tap, if there is one, stays as
      // drawn. The three arrays change together because they share the loop.
      if (sym)
        for (int j = 0; j < n / 2; ++j) k16[n - 1 - j] = k16[j], k16u[n - 1 - j] = k16u[j], kf[n - 1 - j] = kf[j];
      // Symmetric 5-tap kernels take 16 whatever the turn, as that pairing selects the shift
      // kernels of the low pipeline. The 16s and 16u calls of the turn use it as well.
      const int d = sym && n == 5 ? 16 : kDivisors[turn % 12];
      auto run = [&](auto zero, auto call, const char* name) {
        using S = decltype(zero);
        std::vector<S> img(static_cast<size_t>(count) * e);
        for (auto& v : img) {
          if constexpr (std::is_same_v<S, float>) fillRandom(&v, 1, rng.next());
          else v = pickOf<S>(rng, {std::numeric_limits<S>::max(), std::numeric_limits<S>::lowest()});
        }
        // The in-place call overwrites img, so the rows it has to preserve can be compared only
        // with a copy taken beforehand.
        const std::vector<S> before = img;
        std::vector<const S*> list(count);
        for (int r = 0; r < count; ++r) list[r] = img.data() + static_cast<size_t>(r) * e;
        std::vector<S> want(static_cast<size_t>(h) * e);
        std::vector<Wyq8u> buf(1 << 14);
        const int step = e * static_cast<int>(sizeof(S));
        // The separate call must run first, while the sources are still whole; after the second
        // call the top h rows of img hold results.
        ASSERT_EQ(call(list.data(), want.data(), step, Size2D{w, h}, buf.data()), StatusOk);
        // Source and destination share start and step, so output row y lands exactly on source row
        // y, the top of its own window. A different step would write over rows that later windows
        // still need.
        ASSERT_EQ(call(list.data(), img.data(), step, Size2D{w, h}, buf.data()), StatusOk);
        for (size_t i = 0; i < img.size(); ++i) {
          // The first h * e elements must match the separate result, and the n - 1 rows behind
          // them their old values. For n = 3 and h = 4 that is rows 0 .. 3 and rows 4 and 5.
          const S expect = i < want.size() ? want[i] : before[i];
          ASSERT_TRUE(sameBits(img[i], expect)) << name << " n " << n << " w " << w << " h " << h << " ch " << ch
                                                << " row " << i / e << " element " << i % e << " got " << +img[i]
                                                << " want " << +expect;
        }
      };
      run(Wyq16s{}, [&](const Wyq16s* const* s, Wyq16s* o, int st, Size2D r, Wyq8u* b) {
        return (ch == 1 ? wyqiFilterColumnPipeline_16s_C1R : wyqiFilterColumnPipeline_16s_C3R)(s, o, st, r, k16.data(), n, d, b);
      }, "16s");
      run(Wyq16s{}, [&](const Wyq16s* const* s, Wyq16s* o, int st, Size2D r, Wyq8u* b) {
        return (ch == 1 ? wyqiFilterColumnPipeline_Low_16s_C1R : wyqiFilterColumnPipeline_Low_16s_C3R)(s, o, st, r, k16.data(), n, d, b);
      }, "low 16s");
      run(Wyq16u{}, [&](const Wyq16u* const* s, Wyq16u* o, int st, Size2D r, Wyq8u* b) {
        return (ch == 1 ? wyqiFilterColumnPipeline_16u_C1R : wyqiFilterColumnPipeline_16u_C3R)(s, o, st, r, k16u.data(), n, d, b);
      }, "16u");
      run(Wyq32f{}, [&](const Wyq32f* const* s, Wyq32f* o, int st, Size2D r, Wyq8u* b) {
        return (ch == 1 ? wyqiFilterColumnPipeline_32f_C1R : wyqiFilterColumnPipeline_32f_C3R)(s, o, st, r, kf.data(), n, b);
      }, "32f");
      // A failed ASSERT leaves only the run lambda, so the test looks for it here and stops before
      // moving on to the next width.
      if (HasFatalFailure()) return;
      ++turn;
    }
}

// Every output of the 16s-to-8u, 16s-to-8s and 16s column pipelines in each rounding mode where the
// weighted sums are exact (divisors +-2^s, sum |k_j| |x| < 2^24: exactBound): S / divisor for the integer
// column sum S in every order a pass adds in, so the vector steps and the columns after them must round it
// alike, in the caller's mode, then saturate. Small taps, taps of any size, the symmetric 3-tap form.
TEST(FilterColumnPipeline, ExactSumsRoundInTheCallersModeInEveryColumn) {
  typedef StatusCode (*Fn8u)(const Wyq16s* const*, Wyq8u*, int32_t, Size2D, const Wyq16s*, int32_t, int32_t, Wyq8u*);
  typedef StatusCode (*Fn8s)(const Wyq16s* const*, Wyq8s*, int32_t, Size2D, const Wyq16s*, int32_t, int32_t, Wyq8u*);
  typedef StatusCode (*Fn16)(const Wyq16s* const*, Wyq16s*, int32_t, Size2D, const Wyq16s*, int32_t, int32_t, Wyq8u*);
  // The nine entries are powers of two with either sign, so dividing changes only the exponent and
  // the sign of a sum. The index below is turn % 9.
  const int divisors[] = {2, 4, 1, 8, -2, 256, -16, 32768, 1 << 20};
  unsigned turn = 0;
  for (const ColShape& sh : colShapes()) {
    Rng rng(turn * 389 + 7);
    std::vector<int16_t> k(sh.n);
    for (auto& t : k)
      t = turn % 3 == 0 ? static_cast<int16_t>(static_cast<int>(rng.below(41)) - 20) : static_cast<int16_t>(rng.next());
    if (turn % 4 == 1) k[sh.n - 1] = k[0];
    const int d = divisors[turn % 9];
    // Large taps shrink the samples: magnitudes adding up to 90000 allow |x| up to 186, since
    // 90000 * 186 = 16740000 is below 2^24 and 90000 * 187 is not.
    const long bound = exactBound(k.data(), sh.n);
    auto gen = [bound](Rng& r) {
      // The positive side is capped at 32767, the top of Wyq16s, while the negative side goes down
      // to -bound. One sample in six sits on an end of that range, so sums come close to the
      // limit.
      const long hi = bound < 32767 ? bound : 32767;
      return r.below(6) == 0 ? static_cast<Wyq16s>(r.below(2) ? hi : -bound)
                             : static_cast<Wyq16s>(static_cast<long>(r.below(static_cast<uint64_t>(hi + bound) + 1)) - bound);
    };
    for (int ch : {1, 3}) {
      const Size2D roi{sh.w, sh.h};
      int32_t s8 = 0, s16 = 0;
      ASSERT_EQ((ch == 1 ? wyqiFilterColumnPipelineGetBufferSize_16s8u_C1R : wyqiFilterColumnPipelineGetBufferSize_16s8u_C3R)(roi, sh.n, &s8), StatusOk);
      ASSERT_EQ((ch == 1 ? wyqiFilterColumnPipelineGetBufferSize_16s_C1R : wyqiFilterColumnPipelineGetBufferSize_16s_C3R)(roi, sh.n, &s16), StatusOk);
      Fn8u f8u = ch == 1 ? wyqiFilterColumnPipeline_16s8u_C1R : wyqiFilterColumnPipeline_16s8u_C3R;
      Fn8s f8s = ch == 1 ? wyqiFilterColumnPipeline_16s8s_C1R : wyqiFilterColumnPipeline_16s8s_C3R;
      Fn16 f16 = ch == 1 ? wyqiFilterColumnPipeline_16s_C1R : wyqiFilterColumnPipeline_16s_C3R;
      for (const RoundingMode& rm : kRoundingModes) {
        auto ref = [&](long lo, long hi) {
          return [&, lo, hi](const Wyq16s* const* p, long x, long, long) {
            long long S = 0;
            for (int j = 0; j < sh.n; ++j) S += k[j] * static_cast<long long>(p[j][x]);
            // The mode is handed to the reference explicitly, and S is an exact integer. With S =
            // 5 and divisor 2 the value 2.5 must become 2 in FE_TONEAREST and 3 in FE_UPWARD.
            return exactRounded(S, d, rm.mode, lo, hi);
          };
        };
        // The mode is set before the calls because the pipelines are expected to round in whatever
        // mode the calling thread has.
        std::fesetround(rm.mode);
        // Results are stored first and asserted later: a failing ASSERT returns from the test at
        // once and would leave the changed rounding mode to the tests after it.
        const ::testing::AssertionResult r[3] = {
            checkColumn<Wyq16s, Wyq8u>(sh, ch, turn, s8, gen,
                [&](const Wyq16s* const* s, Wyq8u* o, int st, Size2D q, Wyq8u* b) { return f8u(s, o, st, q, k.data(), sh.n, d, b); },
                [&](const Wyq16s* const* p, long x, long e, long y) { return static_cast<Wyq8u>(ref(0, 255)(p, x, e, y)); }),
            checkColumn<Wyq16s, Wyq8s>(sh, ch, turn, s8, gen,
                [&](const Wyq16s* const* s, Wyq8s* o, int st, Size2D q, Wyq8u* b) { return f8s(s, o, st, q, k.data(), sh.n, d, b); },
                [&](const Wyq16s* const* p, long x, long e, long y) { return static_cast<Wyq8s>(ref(-128, 127)(p, x, e, y)); }),
            checkColumn<Wyq16s, Wyq16s>(sh, ch, turn, s16, gen,
                [&](const Wyq16s* const* s, Wyq16s* o, int st, Size2D q, Wyq8u* b) { return f16(s, o, st, q, k.data(), sh.n, d, b); },
                [&](const Wyq16s* const* p, long x, long e, long y) { return static_cast<Wyq16s>(ref(-32768, 32767)(p, x, e, y)); })};
        // Back to the default mode before anything is asserted or printed, and before the next
        // mode is chosen.
        std::fesetround(FE_TONEAREST);
        const char* names[3] = {"16s8u", "16s8s", "16s"};
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(r[i]) << names[i] << ", " << rm.name << ", divisor " << d;
      }
    }
    ++turn;
  }
}

}  // namespace
}  // namespace wyq::test::pipe
