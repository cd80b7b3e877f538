// Row pipelines of every type against the reference models: every tail length, kernel size, anchor, height
// and border word of the sweep, random data with extremes, taps chosen to reach every path of each type.
#include <gtest/gtest.h>

#include <cfenv>

#include "support/sweeps.h"
#include "vision/pipeline/harness.h"

namespace wyq::test::pipe {
namespace {

const int kDivisors[] = {1, 2, 3, 4, 16, 41, 61, -1, -4, 16384, 16385, 1 << 20};

template <class T>
T pick(Rng& rng, std::initializer_list<T> edges, T lo, T hi) {
  if (rng.below(8) == 0) return edges.begin()[rng.below(edges.size())];
  return static_cast<T>(lo + static_cast<long long>(rng.below(static_cast<uint64_t>(hi - lo) + 1)));
}

// Taps of 16-bit types in several regimes: small, any, with -32768, mirror-symmetric.
std::vector<int16_t> taps16s(Rng& rng, int n, unsigned turn) {
  std::vector<int16_t> k(n);
  const int regime = turn % 4;
  for (int j = 0; j < n; ++j) {
    if (regime == 0) k[j] = static_cast<int16_t>(static_cast<int>(rng.below(41)) - 20);
    else k[j] = pick<int16_t>(rng, {32767, -32768, -32767, 0, 1}, -32768, 32767);
  }
  if (regime == 2) k[rng.below(n)] = -32768;
  if (regime == 3)
    for (int j = 0; j < n / 2; ++j) k[n - 1 - j] = k[j];
  return k;
}

// The 8u16s row pipeline of taps k and divisor over shape sh, one and three channels (border values v1 and
// v3), against the exact model: the first failure.
::testing::AssertionResult rows8u16s(const RowShape& sh, const std::vector<int16_t>& k, int divisor, unsigned turn,
                                     const std::function<Wyq8u(Rng&)>& gen, Wyq8u v1, const Wyq8u* v3) {
  auto ref = [&](const std::vector<long long>& v, Where, int) { return row8u16s(v, k.data(), sh.n, divisor); };
  for (int ch : {1, 3}) {
    int32_t size = 0;
    if ((ch == 1 ? wyqiFilterRowBorderPipelineGetBufferSize_8u16s_C1R
                 : wyqiFilterRowBorderPipelineGetBufferSize_8u16s_C3R)(Size2D{sh.w, sh.h}, sh.n, &size) != StatusOk)
      return ::testing::AssertionFailure() << "buffer size query";
    const ::testing::AssertionResult ok =
        ch == 1 ? checkRow<Wyq8u, 1, long long, Wyq16s>(
                      sh, size, &v1, turn, gen,
                      [&](const Wyq8u* s, int step, Wyq16s* const* d, Size2D roi, uint32_t b, Wyq8u* buf) {
                        return wyqiFilterRowBorderPipeline_8u16s_C1R(s, step, d, roi, k.data(), sh.n, sh.a, b, v1,
                                                                     divisor, buf);
                      },
                      ref)
                : checkRow<Wyq8u, 3, long long, Wyq16s>(
                      sh, size, v3, turn, gen,
                      [&](const Wyq8u* s, int step, Wyq16s* const* d, Size2D roi, uint32_t b, Wyq8u* buf) {
                        return wyqiFilterRowBorderPipeline_8u16s_C3R(s, step, d, roi, k.data(), sh.n, sh.a, b, v3,
                                                                     divisor, buf);
                      },
                      ref);
    if (!ok) return ok;
  }
  return ::testing::AssertionSuccess();
}

TEST(FilterRowPipeline, EightBitToSixteenAgreesWithTheReference) {
  unsigned turn = 0;
  for (const RowShape& sh : rowShapes()) {
    Rng rng(turn * 7919 + 1);
    const std::vector<int16_t> k = taps16s(rng, sh.n, turn);
    const Wyq8u v3[3] = {5, 250, 128};
    auto gen = [](Rng& r) { return static_cast<Wyq8u>(r.next()); };
    ASSERT_TRUE(rows8u16s(sh, k, kDivisors[turn % 12], turn, gen, 77, v3));
    ++turn;
  }
}

// Integer sums (divisor 1) of taps whose absolute sum is at the largest every 8u window sum fits int16 at
// (255 sum |k_j| <= 32767: 128) and one above, mirror-symmetric and not, with pixels mostly at 0 and 255 so
// that the sums reach the bound: the passes that form these sums in 16-bit lanes against the exact model.
TEST(FilterRowPipeline, EightBitIntegerSumsAtTheSixteenBitBound) {
  unsigned turn = 0;
  for (const RowShape& sh : rowShapes()) {
    Rng rng(turn * 4099 + 3);
    const bool sym = turn % 2 == 0;
    const int target = 128 + static_cast<int>(turn / 2 % 3 == 2);
    std::vector<int16_t> k(sh.n);
    for (int j = 0; j < sh.n; ++j) k[j] = static_cast<int16_t>(static_cast<int>(rng.below(7)) - 3);
    if (sym)
      for (int j = 0; j < sh.n / 2; ++j) k[sh.n - 1 - j] = k[j];
    int sum = 0;
    for (int16_t t : k) sum += t < 0 ? -t : t;
    // The rest of the bound goes to the middle tap (the two middle ones of an even mirror-symmetric kernel,
    // which then reach the bound's even neighbour), negative in one kernel of two.
    const int mid = sh.n / 2, sign = rng.below(2) ? 1 : -1;
    auto add = [&](int j, int m) {
      sum -= k[j] < 0 ? -k[j] : k[j];
      k[j] = static_cast<int16_t>(sign * ((k[j] < 0 ? -k[j] : k[j]) + m));
      sum += k[j] < 0 ? -k[j] : k[j];
    };
    if (sym && sh.n % 2 == 0) {
      const int m = (target - sum) / 2;
      add(mid - 1, m);
      add(mid, m);
    } else {
      add(mid, target - sum);
    }
    const Wyq8u v3[3] = {255, 0, 255};
    auto gen = [](Rng& r) {
      const uint32_t u = r.below(8);
      return u < 4 ? Wyq8u{255} : u < 6 ? Wyq8u{0} : static_cast<Wyq8u>(r.next());
    };
    ASSERT_TRUE(rows8u16s(sh, k, 1, turn, gen, 255, v3));
    ++turn;
  }
}

// Long 8u kernels, up to the 257 taps whose sums fit 32 bits and beyond (sums in 64 bits): taps of one
// sign at the extremes, so that the sums come near 2^31 and every output saturates, and mixed ones.
TEST(FilterRowPipeline, EightBitLongKernelsAgreeWithTheReference) {
  unsigned turn = 0;
  for (int n : {128, 129, 200, 257, 258})
    for (int w : {n - 1, n, n + 1, n + 15, n + 16, n + 17, n + 48, n + 49})
      for (int regime = 0; regime < 3; ++regime) {
        const RowShape sh{w, 1 + static_cast<int>(turn % 3), n, turn % 2 ? n / 2 : n - 1,
                          turn % 3 == 0 ? 0x01u : turn % 3 == 1 ? 0x06u : 0xF0u};
        Rng rng(turn * 131 + 17);
        std::vector<int16_t> k(n);
        for (auto& t : k) t = regime == 0 ? int16_t{32767} : regime == 1 ? int16_t{-32768} : pick<int16_t>(rng, {32767, -32768}, -32768, 32767);
        const int divisor = kDivisors[turn % 12];
        const Wyq8u v3[3] = {255, 0, 200};
        auto gen = [](Rng& r) { return r.below(2) ? Wyq8u{255} : static_cast<Wyq8u>(r.next()); };
        EXPECT_TRUE(rows8u16s(sh, k, divisor, turn, gen, 255, v3));
        ++turn;
      }
}

TEST(FilterRowPipeline, SixteenSignedAgreesWithTheReference) {
  unsigned turn = 0;
  for (const RowShape& sh : rowShapes()) {
    Rng rng(turn * 104729 + 3);
    std::vector<int16_t> k = taps16s(rng, sh.n, turn);
    const int divisor = kDivisors[(turn / 4) % 12];
    const Wyq16s v1 = -1234, v3[3] = {32767, -32768, 7};
    auto gen = [](Rng& r) { return pick<Wyq16s>(r, {32767, -32768, -1, 0}, -32768, 32767); };
    for (int ch : {1, 3}) {
      int32_t size = 0;
      ASSERT_EQ((ch == 1 ? wyqiFilterRowBorderPipelineGetBufferSize_16s_C1R
                         : wyqiFilterRowBorderPipelineGetBufferSize_16s_C3R)(Size2D{sh.w, sh.h}, sh.n, &size),
                StatusOk);
      if (ch == 1)
        ASSERT_TRUE((checkRow<Wyq16s, 1, long long, Wyq16s>(
            sh, size, &v1, turn, gen,
            [&](const Wyq16s* s, int step, Wyq16s* const* d, Size2D roi, uint32_t b, Wyq8u* buf) {
              return wyqiFilterRowBorderPipeline_16s_C1R(s, step, d, roi, k.data(), sh.n, sh.a, b, v1, divisor, buf);
            },
            [&](const std::vector<long long>& v, Where at, int) {
              return row16sC1(v, k.data(), sh.n, divisor, at);
            })));
      else
        ASSERT_TRUE((checkRow<Wyq16s, 3, long long, Wyq16s>(
            sh, size, v3, turn, gen,
            [&](const Wyq16s* s, int step, Wyq16s* const* d, Size2D roi, uint32_t b, Wyq8u* buf) {
              return wyqiFilterRowBorderPipeline_16s_C3R(s, step, d, roi, k.data(), sh.n, sh.a, b, v3, divisor, buf);
            },
            [&](const std::vector<long long>& v, Where at, int) {
              return row16sC3(v, k.data(), sh.n, divisor, at);
            })));
    }
    ++turn;
  }
}

TEST(FilterRowPipeline, LowSixteenSignedAgreesWithTheReference) {
  unsigned turn = 0;
  for (RowShape sh : rowShapes()) {
    Rng rng(turn * 31337 + 5);
    std::vector<int16_t> k = taps16s(rng, sh.n, turn);
    int divisor = kDivisors[(turn / 3) % 12];
    // Every fourth 5-tap case is a candidate for the shift kernel (replicate, centred, symmetric, 16).
    if (sh.n == 5 && turn % 4 == 1) sh.border = 1, sh.a = 2, divisor = 16, k[4] = k[0], k[3] = k[1];
    const Wyq16s v1 = 321, v3[3] = {-5, 0, 32767};
    auto gen = [](Rng& r) { return pick<Wyq16s>(r, {32767, -32768, 2048, -1}, -32768, 32767); };
    for (int ch : {1, 3}) {
      int32_t size = 0;
      ASSERT_EQ((ch == 1 ? wyqiFilterRowBorderPipelineGetBufferSize_Low_16s_C1R
                         : wyqiFilterRowBorderPipelineGetBufferSize_Low_16s_C3R)(Size2D{sh.w, sh.h}, sh.n, &size),
                StatusOk);
      auto ref = [&](const std::vector<long long>& v, Where, int) { return rowLow(v, k.data(), sh.n, divisor); };
      if (ch == 1)
        ASSERT_TRUE((checkRow<Wyq16s, 1, long long, Wyq16s>(
            sh, size, &v1, turn, gen,
            [&](const Wyq16s* s, int step, Wyq16s* const* d, Size2D roi, uint32_t b, Wyq8u* buf) {
              return wyqiFilterRowBorderPipeline_Low_16s_C1R(s, step, d, roi, k.data(), sh.n, sh.a, b, v1, divisor,
                                                             buf);
            },
            ref)));
      else
        ASSERT_TRUE((checkRow<Wyq16s, 3, long long, Wyq16s>(
            sh, size, v3, turn, gen,
            [&](const Wyq16s* s, int step, Wyq16s* const* d, Size2D roi, uint32_t b, Wyq8u* buf) {
              return wyqiFilterRowBorderPipeline_Low_16s_C3R(s, step, d, roi, k.data(), sh.n, sh.a, b, v3, divisor,
                                                             buf);
            },
            ref)));
    }
    ++turn;
  }
}

TEST(FilterRowPipeline, SixteenUnsignedAgreesWithTheReference) {
  unsigned turn = 0;
  for (const RowShape& sh : rowShapes()) {
    Rng rng(turn * 65537 + 7);
    std::vector<uint16_t> k(sh.n);
    for (auto& t : k) t = turn % 3 == 0 ? static_cast<uint16_t>(rng.below(300)) : pick<uint16_t>(rng, {65535, 0, 32768}, 0, 65535);
    const int divs[] = {1, 2, 3, 4, 16, 41, 61, 16384, 65535, 1 << 20, 16777217};
    const int divisor = divs[turn % 11];
    const Wyq16u v1 = 65535, v3[3] = {1, 40000, 65535};
    auto gen = [](Rng& r) { return pick<Wyq16u>(r, {65535, 0, 1}, 0, 65535); };
    for (int ch : {1, 3}) {
      int32_t size = 0;
      ASSERT_EQ((ch == 1 ? wyqiFilterRowBorderPipelineGetBufferSize_16u_C1R
                         : wyqiFilterRowBorderPipelineGetBufferSize_16u_C3R)(Size2D{sh.w, sh.h}, sh.n, &size),
                StatusOk);
      auto ref = [&, ch](const std::vector<long long>& v, Where, int) { return row16u(v, k.data(), sh.n, divisor, ch); };
      if (ch == 1)
        ASSERT_TRUE((checkRow<Wyq16u, 1, long long, Wyq16u>(
            sh, size, &v1, turn, gen,
            [&](const Wyq16u* s, int step, Wyq16u* const* d, Size2D roi, uint32_t b, Wyq8u* buf) {
              return wyqiFilterRowBorderPipeline_16u_C1R(s, step, d, roi, k.data(), sh.n, sh.a, b, v1, divisor, buf);
            },
            ref)));
      else
        ASSERT_TRUE((checkRow<Wyq16u, 3, long long, Wyq16u>(
            sh, size, v3, turn, gen,
            [&](const Wyq16u* s, int step, Wyq16u* const* d, Size2D roi, uint32_t b, Wyq8u* buf) {
              return wyqiFilterRowBorderPipeline_16u_C3R(s, step, d, roi, k.data(), sh.n, sh.a, b, v3, divisor, buf);
            },
            ref)));
    }
    ++turn;
  }
}

TEST(FilterRowPipeline, SinglePrecisionAgreesWithTheReference) {
  unsigned turn = 0;
  for (RowShape sh : rowShapes()) {
    Rng rng(turn * 2654435761u + 9);
    // Centred 3- and 5-tap kernels without in-memory bits reach the whole-image kernels from 19 and 17
    // pixels; every second such case is steered there.
    if ((sh.n == 3 || sh.n == 5) && turn % 2 == 0) sh.a = sh.n / 2, sh.border = (sh.border & 15) ? (sh.border & 15) : 1;
    std::vector<float> k(sh.n);
    std::vector<float> tv(sh.n);
    fillRandom(tv.data(), tv.size(), turn);
    for (int j = 0; j < sh.n; ++j) k[j] = turn % 3 == 0 ? static_cast<float>(static_cast<int>(rng.below(9)) - 4) : tv[j] * 1e-3f;
    if (turn % 5 == 1)
      for (int j = 0; j < sh.n / 2; ++j) k[sh.n - 1 - j] = k[j];
    const Wyq32f v1 = -2.5f, v3[3] = {1.0f, -0.0f, 3.25f};
    auto gen = [](Rng& r) {
      float f;
      fillRandom(&f, 1, r.next());
      return r.below(4) == 0 ? static_cast<float>(static_cast<int>(r.below(200)) - 100) : f;
    };
    for (int ch : {1, 3}) {
      int32_t size = 0;
      ASSERT_EQ((ch == 1 ? wyqiFilterRowBorderPipelineGetBufferSize_32f_C1R
                         : wyqiFilterRowBorderPipelineGetBufferSize_32f_C3R)(Size2D{sh.w, sh.h}, sh.n, &size),
                StatusOk);
      if (ch == 1)
        ASSERT_TRUE((checkRow<Wyq32f, 1, float, Wyq32f>(
            sh, size, &v1, turn, gen,
            [&](const Wyq32f* s, int step, Wyq32f* const* d, Size2D roi, uint32_t b, Wyq8u* buf) {
              return wyqiFilterRowBorderPipeline_32f_C1R(s, step, d, roi, k.data(), sh.n, sh.a, b, v1, buf);
            },
            [&](const std::vector<float>& v, Where, int) { return row32fC1(v, k.data(), sh.n); })));
      else
        ASSERT_TRUE((checkRow<Wyq32f, 3, float, Wyq32f>(
            sh, size, v3, turn, gen,
            [&](const Wyq32f* s, int step, Wyq32f* const* d, Size2D roi, uint32_t b, Wyq8u* buf) {
              return wyqiFilterRowBorderPipeline_32f_C3R(s, step, d, roi, k.data(), sh.n, sh.a, b, v3, buf);
            },
            [&](const std::vector<float>& v, Where at, int) { return row32fC3(v, k.data(), sh.n, sh.a, at); })));
    }
    ++turn;
  }
}

// One row pipeline over h rows of w pixels laid one after another flush against a no-access page (the
// destination rows likewise), every output against the reference.
template <class S, int Ch, class V, class D>
::testing::AssertionResult guardedRow(const RowShape& sh, Guard side, int32_t bufBytes, const S* values, uint64_t seed,
                                      const std::function<S(Rng&)>& gen, const RowCall<S, D>& call,
                                      const RowRef<V, D>& ref, bool guardWork = false) {
  const int e = sh.w * Ch;
  GuardedImage<S> src(e, sh.h, e * static_cast<int>(sizeof(S)), side);
  GuardedImage<D> dst(e, sh.h, e * static_cast<int>(sizeof(D)), side);
  Rng rng(seed);
  for (int y = 0; y < sh.h; ++y)
    for (int x = 0; x < e; ++x) src.row(y)[x] = gen(rng);
  std::vector<D*> rows(sh.h);
  for (int y = 0; y < sh.h; ++y) rows[y] = dst.row(y);
  // guardWork: the work buffer of exactly the queried size, its end against a no-access page.
  std::vector<Wyq8u> buf(guardWork ? 0 : static_cast<size_t>(bufBytes));
  GuardedImage<Wyq8u> work(guardWork ? bufBytes : 1, 1, guardWork ? bufBytes : 1, Guard::After);
  guardNote("row w %d h %d n %d a %d border 0x%x ch %d", sh.w, sh.h, sh.n, sh.a, sh.border, Ch);
  const StatusCode st = call(src.data(), src.step(), rows.data(), Size2D{sh.w, sh.h}, sh.border,
                             guardWork ? work.data() : buf.data());
  if (st != StatusOk) return ::testing::AssertionFailure() << "status " << st;
  return compareRows<S, Ch, V>(sh, values, rows.data(), ref,
                               [&](int y, long p, int c) { return src.row(y)[p * Ch + c]; });
}

// The vector bodies of the row passes (taps held in registers, the first 64 of them; the 16s four-tap
// groups and the 3- and 5-tap sums by pair multiply-adds where their sums fit 32 bits; the 16s
// three-channel steps of one register;
// the unrolled sizes; the three-channel rows converted in chunks): rows of 0 .. 3 * 16 + 1 inner outputs
// and two of several hundred, heights 1 .. 9, the replicated, mirrored and constant borders, sources and destinations against guard
// pages.
TEST(FilterRowPipeline, LongKernelBodiesAgainstGuardPages) {
  unsigned turn = 0;
  for (int n : {3, 5, 7, 9, 11, 13, 67}) {
    std::vector<int> widths;
    for (int w = n - 1; w <= n + 48; ++w) widths.push_back(w);
    widths.push_back(n + 200);  // rows long enough for a pass to work in chunks
    widths.push_back(n + 401);
    for (int w : widths)
      for (uint32_t border : {1u, 3u, 6u}) {
        const Guard side = turn % 2 ? Guard::After : Guard::Before;
        const RowShape sh{w, 1 + static_cast<int>(turn % 9), n, turn % 3 ? n / 2 : n - 1, border};
        Rng rng(turn * 7919 + 1);
        std::vector<int16_t> k16 = taps16s(rng, n, turn % 2 ? 0 : 1);
        if (turn % 4 == 1)  // small mirrored taps: the mirrored elements' sum leaves int16
          for (int j = 0; j < n / 2; ++j) k16[n - 1 - j] = k16[j];
        std::vector<uint16_t> k16u(n);
        for (auto& t : k16u) t = pick<uint16_t>(rng, {65535, 0}, 0, 65535);
        std::vector<float> kf(n);
        fillRandom(kf.data(), kf.size(), turn);
        for (auto& t : kf) t *= 1e-3f;
        const int divisor = kDivisors[turn % 12], du = 1 + static_cast<int>(rng.below(70000));  // 16u: positive
        const Wyq16s s1 = -7, s3[3] = {32767, -32768, 5};
        const Wyq16u u1 = 65535, u3[3] = {0, 1, 65535};
        const Wyq32f f1 = 1.5f, f3[3] = {-0.0f, 2.0f, -3.0f};
        auto g16 = [](Rng& r) { return pick<Wyq16s>(r, {32767, -32768}, -32768, 32767); };
        auto g16u = [](Rng& r) { return pick<Wyq16u>(r, {65535, 0}, 0, 65535); };
        auto g32 = [](Rng& r) { float f; fillRandom(&f, 1, r.next()); return f; };
        const Size2D roi{sh.w, sh.h};
        int32_t b16 = 0, b16u = 0, b32 = 0;
        ASSERT_EQ(wyqiFilterRowBorderPipelineGetBufferSize_16s_C3R(roi, n, &b16), StatusOk);
        ASSERT_EQ(wyqiFilterRowBorderPipelineGetBufferSize_16u_C3R(roi, n, &b16u), StatusOk);
        ASSERT_EQ(wyqiFilterRowBorderPipelineGetBufferSize_32f_C3R(roi, n, &b32), StatusOk);
        ASSERT_TRUE((guardedRow<Wyq16s, 1, long long, Wyq16s>(sh, side, b16, &s1, turn, g16,
            [&](const Wyq16s* s, int st, Wyq16s* const* d, Size2D r, uint32_t b, Wyq8u* buf) {
              return wyqiFilterRowBorderPipeline_16s_C1R(s, st, d, r, k16.data(), n, sh.a, b, s1, divisor, buf);
            },
            [&](const std::vector<long long>& v, Where at, int) { return row16sC1(v, k16.data(), n, divisor, at); })));
        ASSERT_TRUE((guardedRow<Wyq16s, 3, long long, Wyq16s>(sh, side, b16, s3, turn, g16,
            [&](const Wyq16s* s, int st, Wyq16s* const* d, Size2D r, uint32_t b, Wyq8u* buf) {
              return wyqiFilterRowBorderPipeline_16s_C3R(s, st, d, r, k16.data(), n, sh.a, b, s3, divisor, buf);
            },
            [&](const std::vector<long long>& v, Where at, int) { return row16sC3(v, k16.data(), n, divisor, at); })));
        for (int ch : {1, 3}) {
          auto ru = [&, ch](const std::vector<long long>& v, Where, int) { return row16u(v, k16u.data(), n, du, ch); };
          if (ch == 1)
            ASSERT_TRUE((guardedRow<Wyq16u, 1, long long, Wyq16u>(sh, side, b16u, &u1, turn, g16u,
                [&](const Wyq16u* s, int st, Wyq16u* const* d, Size2D r, uint32_t b, Wyq8u* buf) {
                  return wyqiFilterRowBorderPipeline_16u_C1R(s, st, d, r, k16u.data(), n, sh.a, b, u1, du, buf);
                }, ru)));
          else
            ASSERT_TRUE((guardedRow<Wyq16u, 3, long long, Wyq16u>(sh, side, b16u, u3, turn, g16u,
                [&](const Wyq16u* s, int st, Wyq16u* const* d, Size2D r, uint32_t b, Wyq8u* buf) {
                  return wyqiFilterRowBorderPipeline_16u_C3R(s, st, d, r, k16u.data(), n, sh.a, b, u3, du, buf);
                }, ru)));
        }
        ASSERT_TRUE((guardedRow<Wyq32f, 1, float, Wyq32f>(sh, side, b32, &f1, turn, g32,
            [&](const Wyq32f* s, int st, Wyq32f* const* d, Size2D r, uint32_t b, Wyq8u* buf) {
              return wyqiFilterRowBorderPipeline_32f_C1R(s, st, d, r, kf.data(), n, sh.a, b, f1, buf);
            },
            [&](const std::vector<float>& v, Where, int) { return row32fC1(v, kf.data(), n); })));
        ASSERT_TRUE((guardedRow<Wyq32f, 3, float, Wyq32f>(sh, side, b32, f3, turn, g32,
            [&](const Wyq32f* s, int st, Wyq32f* const* d, Size2D r, uint32_t b, Wyq8u* buf) {
              return wyqiFilterRowBorderPipeline_32f_C3R(s, st, d, r, kf.data(), n, sh.a, b, f3, buf);
            },
            [&](const std::vector<float>& v, Where at, int) { return row32fC3(v, kf.data(), n, sh.a, at); })));
        ++turn;
      }
  }
}

// The 8u-to-16s passes' register bodies: the one-channel pair body of divisors 2^s (3 <= s <= 22) with
// 255 sum |k_j| < 2^22, and the edge outputs a register at a time (every 8u pass but the 3-tap one of
// divisor 1). Taps nonnegative and of mixed signs (negative sums: toward zero rounds them up), at the
// body's range ends and just past them, even and odd sizes; rows of n - 1 .. n + 3 * 16 + 1 pixels (every
// tail of both register widths) and two longer ones, heights 1 .. 9, anchors at both ends and the centre,
// the replicated, mirrored and constant borders, sources, destinations and the work buffer of exactly the
// queried size against no-access pages, the rounding modes in turn.
TEST(FilterRowPipeline, EightBitRegisterBodiesAgainstGuardPages) {
  struct Case {
    std::vector<int16_t> k;
    int divisor;
  };
  const Case cases[] = {
      {{223, 1000, 1649, 1000, 223}, 4096}, {{1024, 2048, 1024}, 4096}, {{-3, 7, 20, -1, 9, 4, 2}, 8},
      {{5000, 6448, 5000}, 1 << 22},        // 255 sum |k| just below 2^22: the body's last sums
      {{5000, 6449, 5000}, 1 << 22},        // just beyond: the general body
      {{-8000, 8000, -448}, 1 << 20},       // negative sums at the range's end
      {{3, 9, 9, 3}, 16},                   {{30, -90, 200, 500, 200, -90, 30, 7, 1}, 1 << 10},
      {{1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1}, 32}, {{100, 200, 100}, 4},   // s = 2: below the body's range
      {{100, 200, 100}, 1 << 23},           // s = 23: above it
  };
  unsigned turn = 0;
  for (const Case& cs : cases) {
    const int n = static_cast<int>(cs.k.size());
    std::vector<int> widths;
    for (int w = n - 1; w <= n + 3 * 16 + 1; ++w) widths.push_back(w);
    widths.push_back(n + 200);
    widths.push_back(n + 401);
    for (int w : widths)
      for (uint32_t border : {1u, 3u, 6u}) {
        if (w < 1) continue;
        const Guard side = turn % 2 ? Guard::After : Guard::Before;
        const int a = turn % 3 == 0 ? n / 2 : turn % 3 == 1 ? 0 : n - 1;
        const RowShape sh{w, 1 + static_cast<int>(turn % 9), n, a, border};
        const RoundingMode& rm = kRoundingModes[turn % 4];
        const Wyq8u v1 = 255, v3[3] = {0, 255, 91};
        auto gen = [](Rng& r) { return r.below(4) == 0 ? static_cast<Wyq8u>(r.below(2) ? 255 : 0) : static_cast<Wyq8u>(r.next()); };
        auto ref = [&](const std::vector<long long>& v, Where, int) { return row8u16s(v, cs.k.data(), n, cs.divisor); };
        const Size2D roi{sh.w, sh.h};
        int32_t b1 = 0, b3 = 0;
        ASSERT_EQ(wyqiFilterRowBorderPipelineGetBufferSize_8u16s_C1R(roi, n, &b1), StatusOk);
        ASSERT_EQ(wyqiFilterRowBorderPipelineGetBufferSize_8u16s_C3R(roi, n, &b3), StatusOk);
        std::fesetround(rm.mode);
        const ::testing::AssertionResult r1 = guardedRow<Wyq8u, 1, long long, Wyq16s>(
            sh, side, b1, &v1, turn, gen,
            [&](const Wyq8u* s, int st, Wyq16s* const* d, Size2D q, uint32_t b, Wyq8u* buf) {
              return wyqiFilterRowBorderPipeline_8u16s_C1R(s, st, d, q, cs.k.data(), n, a, b, v1, cs.divisor, buf);
            },
            ref, true);
        const ::testing::AssertionResult r3 = guardedRow<Wyq8u, 3, long long, Wyq16s>(
            sh, side, b3, v3, turn, gen,
            [&](const Wyq8u* s, int st, Wyq16s* const* d, Size2D q, uint32_t b, Wyq8u* buf) {
              return wyqiFilterRowBorderPipeline_8u16s_C3R(s, st, d, q, cs.k.data(), n, a, b, v3, cs.divisor, buf);
            },
            ref, true);
        std::fesetround(FE_TONEAREST);
        ASSERT_TRUE(r1) << rm.name << ", divisor " << cs.divisor;
        ASSERT_TRUE(r3) << rm.name << ", divisor " << cs.divisor;
        ++turn;
      }
  }
}

}  // namespace
}  // namespace wyq::test::pipe

namespace wyq::test::pipe {
namespace {

// The 16s one-channel edge outputs of the kernels other than 3 and 5 taps (and every output of rows with
// at most 16 inner ones) in each rounding mode: f_j = fl(k_j fl(1 / fl(divisor))), the even and the odd
// taps' products summed in two chains from +0, the chains added, the odd last tap's product added, the sum
// clamped to [-32768, 32767] and rounded to an integer in the caller's mode, as the inner outputs are.
// Replicated borders, anchors
// at both ends and the middle, widths across the edge runs' registers, rows against a no-access page on
// either side.
TEST(FilterRowPipeline, SixteenSignedEdgesInEveryRoundingMode) {
  unsigned turn = 0;
  for (const RoundingMode& rm : kRoundingModes)
    for (int n : {2, 4, 6, 7, 8, 9, 11, 13, 20, 31})
      for (int a : {0, n / 2, n - 1})
        for (int w : {1, 2, 3, n - 1, n, n + 3, n + 16, n + 17, n + 40}) {
          if (w < 1) continue;
          const Guard side = turn % 2 ? Guard::After : Guard::Before;
          Rng rng(turn * 6151 + 11);
          std::vector<int16_t> k = taps16s(rng, n, turn);
          const int divisor = kDivisors[turn % 12];
          ++turn;
          const int h = 2;
          GuardedImage<Wyq16s> src(w, h, w * 2, side), dst(w, h, w * 2, side);
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) src.row(y)[x] = pick<Wyq16s>(rng, {32767, -32768, -1, 0}, -32768, 32767);
          Wyq16s* rows[h] = {dst.row(0), dst.row(1)};
          int32_t size = 0;
          ASSERT_EQ(wyqiFilterRowBorderPipelineGetBufferSize_16s_C1R(Size2D{w, h}, n, &size), StatusOk);
          std::vector<Wyq8u> buf(static_cast<size_t>(size));
          // The reciprocal and the prescaled taps too are rounded in the caller's mode.
          std::fesetround(rm.mode);
          const volatile float r = 1.0f / static_cast<float>(divisor);
          std::vector<float> f(n);
          for (int j = 0; j < n; ++j) f[j] = static_cast<float>(k[j]) * r;
          const int count = w >= n ? w - n + 1 : 0;
          const StatusCode st = wyqiFilterRowBorderPipeline_16s_C1R(src.data(), src.step(), rows, Size2D{w, h}, k.data(),
                                                                    n, a, BorderRepl, 0, divisor, buf.data());
          std::vector<int16_t> want(static_cast<size_t>(w) * h);
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
              auto v = [&](int j) {
                const int p = x - a + j;
                return static_cast<float>(src.row(y)[p < 0 ? 0 : p >= w ? w - 1 : p]);
              };
              // Each product and sum rounded on its own.
              auto prod = [&](int j) {
                volatile float pj = v(j) * f[j];
                return static_cast<float>(pj);
              };
              volatile float A = 0.0f, B = 0.0f;
              for (int i = 0; i < n / 2; ++i) {
                A = A + prod(2 * i);
                B = B + prod(2 * i + 1);
              }
              volatile float q = A + B;
              if (n & 1) q = q + prod(n - 1);
              const float c = q < -32768.0f ? -32768.0f : q > 32767.0f ? 32767.0f : static_cast<float>(q);
              want[static_cast<size_t>(y) * w + x] = static_cast<int16_t>(roundInMode(c, rm.mode));
            }
          std::fesetround(FE_TONEAREST);
          ASSERT_EQ(st, StatusOk);
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
              const bool edge = x < a || x >= a + count || count <= 16;
              if (edge)
                ASSERT_EQ(dst.row(y)[x], want[static_cast<size_t>(y) * w + x])
                    << rm.name << ", n " << n << " a " << a << " w " << w << " divisor " << divisor << " at " << x
                    << "," << y;
            }
        }
}

// The 16s three-channel outputs in each rounding mode, inexact sums included: the edge runs (read from the
// work row a register at a time) and the 1 .. 4 pixels after the blocks take U, the exact products each
// converted and summed in tap order, then fl(U r); the blocks the prescaled taps. The model runs in the
// same mode. Anchors at both ends and the middle, widths 1 .. n + 3 x 8 + 1, the replicated, mirrored and
// constant borders, rows and the work buffer (its queried size) against a no-access page.
TEST(FilterRowPipeline, SixteenSignedThreeChannelsInEveryRoundingMode) {
  const uint32_t borders[] = {1, 3, 6};
  unsigned turn = 0;
  for (const RoundingMode& rm : kRoundingModes)
    for (int n : {1, 2, 3, 5, 7, 11, 13, 20})
      for (int a : {0, n / 2, n - 1})
        for (int w = 1; w <= n + 3 * 8 + 1; ++w) {
          const RowShape sh{w, 1 + static_cast<int>(turn % 3), n, a, borders[turn / 2 % 3]};
          const Guard side = turn % 2 ? Guard::After : Guard::Before;
          Rng rng(turn * 4099 + 17);
          const std::vector<int16_t> k = taps16s(rng, n, turn);
          const int divisor = kDivisors[turn % 12];
          const Wyq16s v3[3] = {-32768, 32767, 3};
          int32_t size = 0;
          ASSERT_EQ(wyqiFilterRowBorderPipelineGetBufferSize_16s_C3R(Size2D{w, sh.h}, n, &size), StatusOk);
          auto gen = [](Rng& r) { return pick<Wyq16s>(r, {32767, -32768, -1, 0}, -32768, 32767); };
          std::fesetround(rm.mode);
          const ::testing::AssertionResult r = guardedRow<Wyq16s, 3, long long, Wyq16s>(
              sh, side, size, v3, turn, gen,
              [&](const Wyq16s* s, int st, Wyq16s* const* d, Size2D roi, uint32_t b, Wyq8u* buf) {
                return wyqiFilterRowBorderPipeline_16s_C3R(s, st, d, roi, k.data(), n, a, b, v3, divisor, buf);
              },
              [&](const std::vector<long long>& v, Where at, int) { return row16sC3(v, k.data(), n, divisor, at); },
              true);
          std::fesetround(FE_TONEAREST);
          ASSERT_TRUE(r) << rm.name << ", divisor " << divisor;
          ++turn;
        }
}

// One row pipeline of S sources and Ch channels (its size query and entry) with taps k against the exact
// model: the integer window sum divided by the divisor, rounded in `mode` and saturated.
template <class S, int Ch, class Size, class Fn>
::testing::AssertionResult exactRow(Size size, Fn fn, const RowShape& sh, unsigned seed, const std::vector<int16_t>& k,
                                    int divisor, int mode, const S* values, const std::function<S(Rng&)>& gen) {
  int32_t bytes = 0;
  if (size(Size2D{sh.w, sh.h}, sh.n, &bytes) != StatusOk) return ::testing::AssertionFailure() << "size query";
  return checkRow<S, Ch, long long, Wyq16s>(
      sh, bytes, values, seed, gen,
      [&](const S* s, int step, Wyq16s* const* d, Size2D roi, uint32_t b, Wyq8u* buf) {
        if constexpr (Ch == 1) return fn(s, step, d, roi, k.data(), sh.n, sh.a, b, *values, divisor, buf);
        else return fn(s, step, d, roi, k.data(), sh.n, sh.a, b, values, divisor, buf);
      },
      [&](const std::vector<long long>& v, Where, int) {
        long long sum = 0;
        for (int j = 0; j < sh.n; ++j) sum += k[j] * v[j];
        return static_cast<Wyq16s>(exactRounded(sum, divisor, mode, -32768, 32767));
      });
}

// Every output of the 16s and 8u-to-16s row pipelines in each rounding mode where the arithmetic before the
// last rounding is exact: divisors +-2^s, and taps and values with sum |k_j| |v| < 2^24 (exactBound), so that
// every path's sum, in whatever order it adds, is S / divisor for the integer window sum S. What is left to
// differ is the conversion, and it must be the same at the edges, in the vector bodies and in their tails:
// S / divisor rounded in the caller's mode and saturated. Taps small, of any size (the single-precision
// paths of 3 and 5 taps), with -32768 (the any-size single-precision path) and mirror-symmetric.
TEST(FilterRowPipeline, ExactSumsRoundInTheCallersModeAtEveryPlace) {
  const int divisors[] = {2, 4, 1, 8, -2, 1024, -16, 32768, 1 << 20};
  unsigned turn = 0;
  for (const RowShape& sh : rowShapes()) {
    Rng rng(turn * 2713 + 5);
    std::vector<int16_t> k = taps16s(rng, sh.n, turn);
    const int divisor = divisors[(turn / 4) % 9];
    const long bound = exactBound(k.data(), sh.n);
    // 8u sources: the taps halved until sum |k_j| 255 < 2^24.
    std::vector<int16_t> k8 = k;
    while (exactBound(k8.data(), sh.n) < 255)
      for (auto& t : k8) t = static_cast<int16_t>(t / 2);
    auto gen16 = [bound](Rng& r) {
      const long hi = bound < 32767 ? bound : 32767;
      return r.below(6) == 0 ? static_cast<Wyq16s>(r.below(2) ? hi : -bound)
                             : static_cast<Wyq16s>(static_cast<long>(r.below(static_cast<uint64_t>(hi + bound) + 1)) - bound);
    };
    auto gen8 = [](Rng& r) { return static_cast<Wyq8u>(r.next()); };
    const Wyq16s b1 = static_cast<Wyq16s>(-bound / 3), b3[3] = {static_cast<Wyq16s>(bound < 32767 ? bound : 32767),
                                                             static_cast<Wyq16s>(-bound), 3};
    const Wyq8u c1 = 201, c3[3] = {0, 255, 77};
    for (const RoundingMode& rm : kRoundingModes) {
      std::fesetround(rm.mode);
      const ::testing::AssertionResult r[4] = {
          exactRow<Wyq16s, 1>(wyqiFilterRowBorderPipelineGetBufferSize_16s_C1R, wyqiFilterRowBorderPipeline_16s_C1R,
                              sh, turn, k, divisor, rm.mode, &b1, gen16),
          exactRow<Wyq16s, 3>(wyqiFilterRowBorderPipelineGetBufferSize_16s_C3R, wyqiFilterRowBorderPipeline_16s_C3R,
                              sh, turn, k, divisor, rm.mode, b3, gen16),
          exactRow<Wyq8u, 1>(wyqiFilterRowBorderPipelineGetBufferSize_8u16s_C1R, wyqiFilterRowBorderPipeline_8u16s_C1R,
                             sh, turn, k8, divisor, rm.mode, &c1, gen8),
          exactRow<Wyq8u, 3>(wyqiFilterRowBorderPipelineGetBufferSize_8u16s_C3R, wyqiFilterRowBorderPipeline_8u16s_C3R,
                             sh, turn, k8, divisor, rm.mode, c3, gen8)};
      std::fesetround(FE_TONEAREST);
      const char* names[4] = {"16s C1", "16s C3", "8u16s C1", "8u16s C3"};
      for (int i = 0; i < 4; ++i) ASSERT_TRUE(r[i]) << names[i] << ", " << rm.name << ", divisor " << divisor;
    }
    ++turn;
  }
}

}  // namespace
}  // namespace wyq::test::pipe
