// Row kernels of the direct valid-shape paths: every vector body against its scalar body, bit for bit, at
// destination widths 1 .. 131, several element offsets of the rows, kernel widths that cover the tap
// tables' chunks, both the accumulating and the finishing call. Rows end at their last element, so a read
// past one meets the sanitizer; destination rows carry sentinels on both sides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "image/filter/convolution/valid_rows.h"
#include "support/buffers.h"
#include "support/random.h"

namespace {

namespace cv = wyq::WYQ_CODE::image::filter::convolution::valid;

constexpr int kMaxWidth = 2 * 64 + 3;
constexpr unsigned char kSentinel = 0xA5;

// n elements ending at the end of their allocation, `off` elements after a start of the allocation.
template <class T>
struct Tail {
  std::vector<T> mem;
  T* p;
  Tail(size_t n, size_t off) : mem(n + off), p(mem.data() + off) {}
};

template <class T>
bool sameBytes(const T* a, const T* b, size_t n) {
  return std::memcmp(a, b, n * sizeof(T)) == 0;
}

// ---- 8u ------------------------------------------------------------------------------------------------

template <int Ch, bool IntAcc>
void check8u() {
  wyq::test::Rng rng(95 + Ch + (IntAcc ? 10 : 0));
  const int kws[] = {1, 2, 3, 5, 8, 13, 24, 32, 33, 65};
  for (int32_t dw = 1; dw <= kMaxWidth; ++dw)
    for (int32_t kw : kws) {
      if (!IntAcc && Ch != 1 && dw + kw >= 12) continue;  // the float form's calls
      if (IntAcc && dw + kw < 12) continue;
      if (kw > 24 && dw % 7 != 0) continue;  // the chunked tap tables on a few widths
      const size_t off = static_cast<size_t>(dw + kw) % 3;
      const size_t nv = static_cast<size_t>(Ch) * dw, ni = static_cast<size_t>(Ch) * (dw + kw - 1);
      Tail<Wyq8u> img(ni, off), ker(static_cast<size_t>(Ch) * kw, 2 - off);
      for (size_t i = 0; i < ni; ++i) img.p[i] = rng.below(7) == 0 ? 255 : static_cast<Wyq8u>(rng.below(256));
      for (int32_t i = 0; i < Ch * kw; ++i) ker.p[i] = rng.below(5) == 0 ? 255 : static_cast<Wyq8u>(rng.below(256));
      const float dinvs[] = {1.0f / (127.0f * kw), 1.0f, -1.0f / 3.0f};
      for (int32_t rowsLeft : {2, 1}) {
        const float dinv = dinvs[(dw + rowsLeft) % 3];
        std::vector<Wyq8u> dv(nv + 32, kSentinel), ds(dv);
        if constexpr (IntAcc) {
          Tail<int32_t> av(nv, off), as(nv, off);
          for (size_t i = 0; i < nv; ++i) av.p[i] = as.p[i] = static_cast<int32_t>(rng.below(1u << 24));
          cv::rowInt8u<true, int32_t, Ch>(img.p, dw, ker.p, kw, av.p, dv.data() + 16, rowsLeft, dinv);
          cv::rowInt8u<false, int32_t, Ch>(img.p, dw, ker.p, kw, as.p, ds.data() + 16, rowsLeft, dinv);
          ASSERT_TRUE(sameBytes(av.p, as.p, nv)) << Ch << " channels, width " << dw << ", kernel " << kw;
        } else {
          Tail<float> av(nv, off), as(nv, off);
          for (size_t i = 0; i < nv; ++i) av.p[i] = as.p[i] = static_cast<float>(rng.unit() * 3e6);
          cv::rowFloat8u<true, int32_t, Ch>(img.p, dw, ker.p, kw, av.p, dv.data() + 16, rowsLeft, dinv);
          cv::rowFloat8u<false, int32_t, Ch>(img.p, dw, ker.p, kw, as.p, ds.data() + 16, rowsLeft, dinv);
          if (rowsLeft > 1) {
            ASSERT_TRUE(sameBytes(av.p, as.p, nv)) << Ch << " channels, width " << dw << ", kernel " << kw;
          }
        }
        ASSERT_EQ(dv, ds) << Ch << " channels, width " << dw << ", kernel " << kw << ", rowsLeft " << rowsLeft;
      }
    }
}

// The one-channel integer filter row: shift and scale conversions (saturating both ways), odd and even
// kernel widths (the lone last tap), one to three kernel rows.
TEST(ImageConvValidRows, Vector8uFilterEqualsScalar) {
  wyq::test::Rng rng(953);
  const int kws[] = {3, 4, 5, 8, 9, 16, 23};
  for (int32_t dw = 1; dw <= kMaxWidth; ++dw)
    for (int32_t kw : kws)
      for (int32_t kh = 1; kh <= 3; ++kh) {
        const int32_t kwEven = (kw + 1) & ~1, step = dw + kw - 1 + kh;  // rows step apart, not pixel-packed
        const size_t off = static_cast<size_t>(dw + kw + kh) % 4;
        Tail<Wyq8u> img(static_cast<size_t>(step) * (kh - 1) + dw + kw - 1, off);
        for (size_t i = 0; i < img.mem.size() - off; ++i) img.p[i] = rng.below(6) == 0 ? 255 : static_cast<Wyq8u>(rng.below(256));
        std::vector<int16_t> taps(static_cast<size_t>(kwEven) * 4 * kh);
        for (int32_t r = 0; r < kh; ++r)
          for (int32_t p = 0; 2 * p < kw; ++p) {
            const int16_t t0 = static_cast<int16_t>(rng.below(256)), t1 = 2 * p + 1 < kw ? static_cast<int16_t>(rng.below(256)) : 0;
            for (int q = 0; q < 4; ++q) {
              taps[static_cast<size_t>(r) * kwEven * 4 + 8 * p + 2 * q] = t0;
              taps[static_cast<size_t>(r) * kwEven * 4 + 8 * p + 2 * q + 1] = t1;
            }
          }
        const int32_t form = (dw + kw + kh) % 4;  // shift 0 with two scales, shifts 3 and 16
        const int32_t shift = form == 2 ? 3 : form == 3 ? 16 : 0;
        const float scale = form == 0 ? 1.0f / (64.0f * kw * kh) : form == 1 ? 1.0f / 7.0f : 1.0f;
        std::vector<int32_t> sv(static_cast<size_t>(dw)), ss(sv);
        std::vector<Wyq8u> dv(static_cast<size_t>(dw) + 32, kSentinel), ds(dv);
        cv::filterRow8u<true>(img.p, step, kh, dw, taps.data(), kw, sv.data(), scale, shift, dv.data() + 16);
        cv::filterRow8u<false>(img.p, step, kh, dw, taps.data(), kw, ss.data(), scale, shift, ds.data() + 16);
        ASSERT_EQ(dv, ds) << "dst " << dw << ", kernel " << kw << " x " << kh << ", shift " << shift;
      }
}

TEST(ImageConvValidRows, Vector8uEqualsScalar) {
  check8u<1, false>();
  check8u<3, false>();
  check8u<4, false>();
  check8u<3, true>();
  check8u<4, true>();
}

// The whole-kernel form, both bodies, against the exact sum over the kernel: f(S) times dinv, to nearest,
// saturated. One to four image rows a step apart that is no whole number of pixels, flush against a guard
// page on either side, kernels up to the table's limit (an odd pixel count ends in a lone tap), every
// destination width: the groups' last one overlapping, rows narrower than a group.
template <int Ch>
void checkWhole8u() {
  wyq::test::Rng rng(771 + Ch);
  wyq::test::GuardedArena arena(4096);
  const int32_t kernels[][2] = {{1, 1}, {2, 1}, {3, 3}, {5, 2}, {1, 4}, {8, 3}, {11, 4}, {43, 2}, {64, 2}};
  for (const auto& k : kernels) {
    const int32_t kw = k[0], kh = k[1], kstep = Ch * kw + 1;
    std::vector<Wyq8u> ker(static_cast<size_t>(kstep) * (kh - 1) + Ch * kw);
    for (Wyq8u& e : ker) e = rng.below(5) == 0 ? 255 : static_cast<Wyq8u>(rng.below(256));
    for (int32_t dw = 1; dw <= kMaxWidth; ++dw) {
      if (kw > 11 && dw % 7 != 0) continue;
      const int32_t iw = Ch * (dw + kw - 1), step = iw + dw % 3;
      std::vector<Wyq8u> img(static_cast<size_t>(step) * (kh - 1) + iw);
      for (Wyq8u& e : img) e = rng.below(7) == 0 ? 255 : static_cast<Wyq8u>(rng.below(256));
      const cv::rows8u::PairTable<Ch> table(ker.data(), kstep, kw, kh, step);
      // Saturating above, in range, halves (ties to even), negative.
      const float dinvs[] = {1.0f, 1.0f / (127.0f * kw * kh), 0.5f, -1.0f / 3.0f};
      const float dinv = dinvs[dw % 4];
      const size_t nv = static_cast<size_t>(Ch) * dw;
      std::vector<Wyq8u> want(nv + 32, kSentinel);
      for (size_t v = 0; v < nv; ++v) {
        const size_t x = v / Ch, ch = v % Ch;
        int64_t s = 0;
        for (int32_t r = 0; r < kh; ++r)
          for (int32_t i = 0; i < kw; ++i)
            s += int64_t{img[static_cast<size_t>(r) * step + Ch * (x + i) + ch]} *
                 ker[static_cast<size_t>(kh - 1 - r) * kstep + Ch * (kw - 1 - i) + ch];
        const float q = static_cast<float>(s) * dinv;
        want[16 + v] = static_cast<Wyq8u>(std::fmin(255.0, std::fmax(0.0, std::nearbyint(static_cast<double>(q)))));
      }
      for (wyq::test::Guard side : {wyq::test::Guard::After, wyq::test::Guard::Before}) {
        wyq::test::guardNote("%d channels, width %d, kernel %d x %d", Ch, dw, kw, kh);
        const Wyq8u* g = arena.place(img, side);
        std::vector<Wyq8u> dv(want), ds(want);
        cv::rowWhole8u<true, Ch>(g, dw, table, dv.data() + 16, dinv);
        cv::rowWhole8u<false, Ch>(g, dw, table, ds.data() + 16, dinv);
        ASSERT_EQ(dv, want) << Ch << " channels, width " << dw << ", kernel " << kw << " x " << kh;
        ASSERT_EQ(ds, want) << Ch << " channels, width " << dw << ", kernel " << kw << " x " << kh;
      }
    }
  }
}

TEST(ImageConvValidRows, Whole8uEqualsExact) {
  checkWhole8u<3>();
  checkWhole8u<4>();
}


// ---- 32f -----------------------------------------------------------------------------------------------

// Values of mixed signs and magnitudes (every sum rounds), a few zeros and negative zeros.
float value32f(wyq::test::Rng& rng) {
  const uint64_t r = rng.below(40);
  if (r == 0) return 0.0f;
  if (r == 1) return -0.0f;
  const float m = static_cast<float>(rng.unit() * 2.0 - 1.0);
  return r < 8 ? m * 1e6f : r < 14 ? m * 1e-3f : m;
}

// Three channels: every row-kernel width W, store and add calls, odd and even rows.
template <int W>
void checkC3(wyq::test::Rng& rng) {
  for (int32_t dw = 1; dw <= kMaxWidth; ++dw)
    for (bool store : {true, false}) {
      const size_t off = static_cast<size_t>(dw + W + (store ? 1 : 0)) % 4;
      const size_t nv = 3 * static_cast<size_t>(dw), ni = 3 * static_cast<size_t>(dw + W - 1);
      Tail<float> img(ni, off), ker(3 * W, 3 - off);
      for (size_t i = 0; i < ni; ++i) img.p[i] = value32f(rng);
      for (int i = 0; i < 3 * W; ++i) ker.p[i] = value32f(rng);
      std::vector<float> ov(nv + 2 * 8 + off);
      for (float& f : ov) f = value32f(rng);
      std::vector<float> os(ov);  // copied by construction: GCC 12 at -O3 warns, wrongly, on an assignment
      const float* kerPix = ker.p + 3 * (W - 1);
      cv::rowC3_32f<true, W>(img.p, kerPix, dw, ov.data() + 8 + off, store);
      cv::rowC3_32f<false, W>(img.p, kerPix, dw, os.data() + 8 + off, store);
      ASSERT_TRUE(sameBytes(ov.data(), os.data(), ov.size())) << "width " << W << ", dst " << dw << ", store " << store;
    }
}

// All kernel rows of a destination row in one call: the vector form against one scalar call per kernel row
// (the first storing), for 1 … 8 kernel rows, rows at their own addresses.
template <int W>
void checkC3Rows(wyq::test::Rng& rng) {
  for (int32_t dw = 1; dw <= kMaxWidth; dw += dw < 24 ? 1 : 5)
    for (int32_t kh = 1; kh <= cv::rows32f::kMaxRows; ++kh) {
      const size_t nv = 3 * static_cast<size_t>(dw), ni = 3 * static_cast<size_t>(dw + W - 1);
      std::vector<Tail<float>> img, ker;
      const float* ip[cv::rows32f::kMaxRows];
      const float* kp[cv::rows32f::kMaxRows];
      for (int32_t r = 0; r < kh; ++r) {
        img.emplace_back(ni, static_cast<size_t>(r + dw) % 4);
        ker.emplace_back(3 * W, static_cast<size_t>(r) % 4);
      }
      for (int32_t r = 0; r < kh; ++r) {
        for (size_t i = 0; i < ni; ++i) img[r].p[i] = value32f(rng);
        for (int i = 0; i < 3 * W; ++i) ker[r].p[i] = value32f(rng);
        ip[r] = img[r].p;
        kp[r] = ker[r].p + 3 * (W - 1);
      }
      std::vector<float> ov(nv + 16);
      for (float& f : ov) f = value32f(rng);
      std::vector<float> os(ov);
      const cv::RowsC3_32f<true, W> rows(kp, kh);
      rows(ip, dw, ov.data() + 8);
      for (int32_t r = kh - 1; r >= 0; --r) cv::rowC3_32f<false, W>(ip[r], kp[r], dw, os.data() + 8, r == kh - 1);
      ASSERT_TRUE(sameBytes(ov.data(), os.data(), ov.size())) << "width " << W << ", dst " << dw << ", rows " << kh;
    }
}

template <int... W>
void checkC3All(std::integer_sequence<int, W...>) {
  wyq::test::Rng rng(951);
  (checkC3<W + 1>(rng), ...);
  (checkC3Rows<W + 1>(rng), ...);
}

TEST(ImageConvValidRows, Vector32fC3EqualsScalar) { checkC3All(std::make_integer_sequence<int, 8>{}); }

// Four channels: kernel widths 1 .. 24 (every short group, both forms).
TEST(ImageConvValidRows, Vector32fC4EqualsScalar) {
  wyq::test::Rng rng(952);
  for (int32_t dw = 1; dw <= kMaxWidth; ++dw)
    for (int32_t kw = 1; kw <= 24; ++kw) {
      if (dw > 40 && kw % 5 != dw % 5) continue;  // every width of kernel on the short rows, a spread on the long
      const size_t off = static_cast<size_t>(dw + kw) % 4;
      const size_t nv = 4 * static_cast<size_t>(dw), ni = 4 * static_cast<size_t>(dw + kw - 1);
      Tail<float> img(ni, off), ker(4 * static_cast<size_t>(kw), 3 - off);
      for (size_t i = 0; i < ni; ++i) img.p[i] = value32f(rng);
      for (int32_t i = 0; i < 4 * kw; ++i) ker.p[i] = value32f(rng);
      std::vector<float> ov(nv + 16);
      for (float& f : ov) f = value32f(rng);
      std::vector<float> os(ov);
      cv::rowC4_32f<true>(img.p, dw, ker.p, kw, ov.data() + 8);
      cv::rowC4_32f<false>(img.p, dw, ker.p, kw, os.data() + 8);
      ASSERT_TRUE(sameBytes(ov.data(), os.data(), ov.size())) << "kernel " << kw << ", dst " << dw;
    }
}

// Four channels over whole kernels: the register-held rows against the row kernel's scalar body added row
// by row onto a cleared row.
TEST(ImageConvValidRows, Vector32fC4RowsEqualRowByRow) {
  wyq::test::Rng rng(954);
  for (int32_t dw = 1; dw <= kMaxWidth; ++dw)
    for (int32_t kw : {1, 3, 4, 5, 8, 11})
      for (int32_t kh = 1; kh <= 3; ++kh) {
        const int32_t step = 4 * (dw + kw - 1) + 3;  // floats between rows: not a multiple of a vector
        const size_t off = static_cast<size_t>(dw + kw + kh) % 4;
        Tail<float> img(static_cast<size_t>(step) * (kh - 1) + 4 * static_cast<size_t>(dw + kw - 1), off);
        Tail<float> ker(4 * static_cast<size_t>(kw) * kh, 3 - off);
        for (size_t i = 0; i < img.mem.size() - off; ++i) img.p[i] = value32f(rng);
        for (int32_t i = 0; i < 4 * kw * kh; ++i) ker.p[i] = value32f(rng);
        std::vector<float> ov(4 * static_cast<size_t>(dw) + 16, 7.0f), os(ov.size(), 7.0f);
        std::fill(os.begin() + 8, os.end() - 8, 0.0f);
        cv::rowsC4_32f<true>(img.p, 4 * step, ker.p, 16 * kw, kh, dw, kw, ov.data() + 8);
        for (int32_t r = 0; r < kh; ++r)
          cv::rowC4_32f<false>(img.p + static_cast<size_t>(r) * step, dw, ker.p + 4 * kw * (kh - 1 - r), kw, os.data() + 8);
        ASSERT_TRUE(sameBytes(ov.data(), os.data(), ov.size())) << "kernel " << kw << " x " << kh << ", dst " << dw;
      }
}

// ---- 16s -----------------------------------------------------------------------------------------------

// Values with many -32768 (pair sums of 2^31) and 32767 among random ones.
Wyq16s value16s(wyq::test::Rng& rng) {
  const uint64_t r = rng.below(8);
  if (r == 0) return -32768;
  if (r == 1) return 32767;
  return static_cast<Wyq16s>(static_cast<int32_t>(rng.below(65536)) - 32768);
}

template <int Ch>
void check16s() {
  wyq::test::Rng rng(960 + Ch);
  const int kws[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 24, 32, 35, 66};
  for (int32_t dw = 1; dw <= kMaxWidth; ++dw)
    for (int32_t kw : kws) {
      if (kw > 24 && dw % 5 != 0) continue;  // the chunked tap tables on a few widths
      const size_t off = static_cast<size_t>(dw + kw) % 3;
      const size_t nv = static_cast<size_t>(Ch) * dw, ni = static_cast<size_t>(Ch) * (dw + kw - 1);
      Tail<Wyq16s> img(ni, off), ker(static_cast<size_t>(Ch) * kw, 2 - off);
      for (size_t i = 0; i < ni; ++i) img.p[i] = value16s(rng);
      for (int32_t i = 0; i < Ch * kw; ++i) ker.p[i] = value16s(rng);
      const float dinvs[] = {1.0f / (32768.0f * kw), 1.0f / 65536.0f, -1.0f / 3.0f};
      for (int32_t rowsLeft : {2, 1}) {
        const float dinv = dinvs[(dw + rowsLeft) % 3];
        std::vector<Wyq16s> dv(nv + 32, 0x5A5A), ds(dv);
        Tail<float> av(nv, off), as(nv, off);
        for (size_t i = 0; i < nv; ++i) av.p[i] = as.p[i] = static_cast<float>((rng.unit() - 0.5) * 1e10);
        cv::row16s<true, Ch>(img.p, dw, ker.p, kw, av.p, dv.data() + 16, rowsLeft, dinv);
        cv::row16s<false, Ch>(img.p, dw, ker.p, kw, as.p, ds.data() + 16, rowsLeft, dinv);
        if (rowsLeft > 1) {
          ASSERT_TRUE(sameBytes(av.p, as.p, nv)) << Ch << " channels, width " << dw << ", kernel " << kw;
        }
        ASSERT_EQ(dv, ds) << Ch << " channels, width " << dw << ", kernel " << kw << ", rowsLeft " << rowsLeft;
      }
    }
}

TEST(ImageConvValidRows, Vector16sEqualsScalar) {
  check16s<3>();
  check16s<4>();
}

// The one-channel large-kernel row pair: every tail of the blocks of 16 taps, odd and even addresses.
TEST(ImageConvValidRows, Vector16sC1EqualsScalar) {
  wyq::test::Rng rng(963);
  for (int32_t dw = 1; dw <= kMaxWidth; ++dw)
    for (int32_t kw = 1; kw <= 40; ++kw) {
      if (dw > 24 && kw % 7 != dw % 7) continue;
      const size_t off = static_cast<size_t>(dw + kw) % 4;
      const size_t ni = static_cast<size_t>(dw + kw - 1);
      Tail<Wyq16s> img(ni, off), ker(static_cast<size_t>(kw), 3 - off);
      for (size_t i = 0; i < ni; ++i) img.p[i] = value16s(rng);
      for (int32_t i = 0; i < kw; ++i) ker.p[i] = value16s(rng);
      std::vector<float> av(static_cast<size_t>(dw) + 16);
      for (float& f : av) f = static_cast<float>((rng.unit() - 0.5) * 1e10);
      std::vector<float> as(av);
      cv::rowC1_16s<true>(img.p, dw, ker.p, kw, av.data() + 8);
      cv::rowC1_16s<false>(img.p, dw, ker.p, kw, as.data() + 8);
      ASSERT_TRUE(sameBytes(av.data(), as.data(), av.size())) << "kernel " << kw << ", dst " << dw;
    }
}

}  // namespace
