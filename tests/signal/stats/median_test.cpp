// Running median against a brute-force median of each window of the extended signal (history, then the
// source), for every window class, with and without delay lines, in place and out of place; two blocks
// with the delay lines passed on against one call; NaN data in guarded buffers; the worked cases, the
// buffer-size query and status codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqsignal.h"

namespace {
using namespace wyq::test;

// Arguments in order: source, destination, length, window size, incoming delay line, outgoing
// delay line, work buffer. Either delay line may be null.
template <class T>
using Filter = StatusCode (*)(const T*, T*, int32_t, int32_t, const T*, T*, Wyq8u*);
// The in-place form has one array in place of source and destination; the rest is the same.
template <class T>
using FilterI = StatusCode (*)(T*, int32_t, int32_t, const T*, T*, Wyq8u*);

// Outputs and the outgoing line of the definition.
template <class T>
void medianRef(const std::vector<T>& src, int mask, const T* hist, std::vector<T>& out, std::vector<T>& line) {
  // An even window is reduced by one, so 12 works as 11, and h is the number of earlier samples
  // that a window needs. Without a history the first source sample is repeated h times. For mask 3
  // and source {5, 1, 4} the extended signal is {5, 5, 5, 1, 4}.
  const int b = mask % 2 ? mask : mask - 1, h = b - 1, n = static_cast<int>(src.size());
  std::vector<T> ext;
  for (int i = 0; i < h; ++i) ext.push_back(hist ? hist[i] : src[0]);
  ext.insert(ext.end(), src.begin(), src.end());
  out.resize(n);
  for (int k = 0; k < n; ++k) {
    // Window k ends at src[k], so an output depends on no later sample. Each window is a copy, as
    // sorting ext itself would spoil the windows that follow.
    std::vector<T> w(ext.begin() + k, ext.begin() + k + b);
    std::sort(w.begin(), w.end());
    // b is odd, so there is exactly one middle element.
    out[k] = w[b / 2];
  }
  // The last h samples are taken from the extended signal, not from the source, so a block shorter
  // than h passes on part of its own history.
  line.assign(ext.end() - h, ext.end());
}

// Both forms of one type must match medianRef in output, outgoing line and status.
template <class T>
void checkType(Filter<T> fn, FilterI<T> fnI, ElemType type, const char* name) {
  SCOPED_TRACE(name);
  // The even sizes repeat the window of the odd size below them and add the warning status. Many
  // lengths are shorter than the window, down to 1 against 31, so there outputs rest mostly on the
  // history.
  for (int mask : {1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 31})
    for (int n : {1, 2, 3, 5, 6, 7, 13, 40, 200})
      for (bool withHist : {false, true}) {
        const int b = mask % 2 ? mask : mask - 1, h = b - 1;
        int32_t bytes = 0;
        ASSERT_EQ(wyqsFilterMedianGetBufferSize(mask, type, &bytes), mask % 2 ? StatusOk : WarnEvenMask);
        // One element more than h, so that the vector isn't empty when a one-sample window makes h
        // zero.
        std::vector<T> src(n), hist(h + 1);
        if constexpr (std::is_floating_point_v<T>) {
          fillUniform(src.data(), n, n * 31 + mask, T(-50), T(50));
          fillUniform(hist.data(), h + 1, n + mask, T(-50), T(50));
        } else {
          // The small range makes repeated values common within a window, and it suits the
          // unsigned type as well as the signed ones.
          fillUniform(src.data(), n, n * 31 + mask, T(0), T(9));
          fillUniform(hist.data(), h + 1, n + mask, T(0), T(9));
        }
        std::vector<T> want, wantLine;
        medianRef(src, mask, withHist ? hist.data() : nullptr, want, wantLine);
        // An even window is a warning and not a failure: the outputs are still checked in full.
        const StatusCode status = mask % 2 ? StatusOk : WarnEvenMask;
        for (bool inPlace : {false, true}) {
          SentinelBuffer<T> in(n, 4), out(n, 8), line(h + 1, 2);
          SentinelBuffer<Wyq8u> buf(bytes, 1);
          std::memcpy(in.data(), src.data(), n * sizeof(T));
          // The fill makes it possible to see below whether the line was written.
          std::memset(static_cast<void*>(line.data()), 0x5A, (h + 1) * sizeof(T));
          const T* hp = withHist ? hist.data() : nullptr;
          T* result = inPlace ? in.data() : out.data();
          ASSERT_EQ(inPlace ? fnI(in.data(), n, mask, hp, line.data(), buf.data())
                            : fn(in.data(), out.data(), n, mask, hp, line.data(), buf.data()),
                    status);
          ASSERT_TRUE(equalBits(result, want.data(), n)) << "mask " << mask << " n " << n << " hist " << withHist;
          if (b > 1) ASSERT_TRUE(equalBits(line.data(), wantLine.data(), h)) << "line, mask " << mask << " n " << n;
          else {
            // A one-sample window leaves the outgoing line untouched.
            std::vector<uint8_t> pattern((h + 1) * sizeof(T), 0x5A);
            ASSERT_EQ(std::memcmp(line.data(), pattern.data(), pattern.size()), 0);
          }
          EXPECT_TRUE(in.intact() && out.intact() && line.intact() && buf.intact());
        }
      }
}

TEST(FilterMedian, AgainstBruteForceEveryWindowClass) {
  checkType<Wyq8u>(wyqsFilterMedian_8u, wyqsFilterMedian_8u_I, Elem8u, "8u");
  checkType<Wyq16s>(wyqsFilterMedian_16s, wyqsFilterMedian_16s_I, Elem16s, "16s");
  checkType<Wyq32s>(wyqsFilterMedian_32s, wyqsFilterMedian_32s_I, Elem32s, "32s");
  checkType<Wyq32f>(wyqsFilterMedian_32f, wyqsFilterMedian_32f_I, Elem32f, "32f");
  checkType<Wyq64f>(wyqsFilterMedian_64f, wyqsFilterMedian_64f_I, Elem64f, "64f");
}

TEST(FilterMedian, TwoBlocksEqualOneCall) {
  for (int mask : {3, 5, 7, 12}) {
    const int n = 300, cut = 77;
    std::vector<Wyq32s> src(n), whole(n), parts(n);
    // The range is wide, so a wrong sample in a window is likely to change its median.
    fillUniform(src.data(), n, mask, -1000, 1000);
    std::vector<Wyq8u> buf(16 * mask);
    // mask elements are enough for the delay line, which holds b - 1 of them.
    std::vector<Wyq32s> line(mask);
    wyqsFilterMedian_32s(src.data(), whole.data(), n, mask, nullptr, nullptr, buf.data());
    // The first block has no history and leaves its last b - 1 samples in line, which the second
    // block takes as its history.
    wyqsFilterMedian_32s(src.data(), parts.data(), cut, mask, nullptr, line.data(), buf.data());
    // One buffer as both delay lines.
    wyqsFilterMedian_32s(src.data() + cut, parts.data() + cut, n - cut, mask, line.data(), line.data(), buf.data());
    // The first b - 1 outputs after the cut depend on the passed line; for mask 12 these are 77 to
    // 86.
    EXPECT_EQ(whole, parts) << mask;
  }
}

TEST(FilterMedian, WorkedCases) {
  const Wyq32s s[3] = {5, 1, 4};
  Wyq32s d[3];
  // Sized for the larger window used here, 7; the 3-sample window needs less.
  Wyq8u buf[16 * 7];
  ASSERT_EQ(wyqsFilterMedian_32s(s, d, 3, 3, nullptr, nullptr, buf), StatusOk);
  // The windows are {5, 5, 5}, {5, 5, 1} and {5, 1, 4}, with medians 5, 5 and 4.
  EXPECT_TRUE(d[0] == 5 && d[1] == 5 && d[2] == 4);
  const Wyq16s hist[6] = {9, 1, 8, 2, 7, 3}, x = 5;
  Wyq16s out, line[6];
  ASSERT_EQ(wyqsFilterMedian_16s(&x, &out, 1, 7, hist, line, buf), StatusOk);
  // The history and x sort to 1 2 3 5 7 8 9, whose middle is 5. The outgoing line drops the oldest
  // sample, 9, and appends x.
  EXPECT_EQ(out, 5);
  const Wyq16s wantLine[6] = {1, 8, 2, 7, 3, 5};
  EXPECT_EQ(std::memcmp(line, wantLine, sizeof line), 0);
}

// NaN samples: the filter ends and stays inside guarded buffers; outputs are input samples.
TEST(FilterMedian, NaNDataStaysInside) {
  for (int mask : {3, 5, 7, 9}) {
    const int n = 50;
    // The line has exactly mask - 1 elements and the work buffer exactly 16 * mask bytes, the size
    // the query gives for an odd window, so a write past either end hits the guard page.
    GuardedBuffer<Wyq64f> in(n, Guard::After), out(n, Guard::After), line(mask - 1, Guard::After);
    GuardedBuffer<Wyq8u> buf(16 * mask, Guard::After);
    // Every third sample is NaN, from the first one on, so the repeated start value is NaN too.
    for (int i = 0; i < n; ++i) in[i] = i % 3 == 0 ? std::numeric_limits<double>::quiet_NaN() : i;
    ASSERT_EQ(wyqsFilterMedian_64f(in.data(), out.data(), n, mask, nullptr, line.data(), buf.data()), StatusOk);
    // NaN has no place in an ordering, so no exact median is expected, only a NaN or a value
    // within the range of the input.
    for (int i = 0; i < n; ++i) EXPECT_TRUE(std::isnan(out[i]) || (out[i] >= 0 && out[i] < n));
  }
}

TEST(FilterMedian, StatusCodesAndBufferSize) {
  Wyq8u s[2] = {1, 2}, d[2] = {7, 7}, buf[64];
  // Each of these four calls mends the first error of the one before, which fixes the order of the
  // checks: source and destination pointers, length, window size, work buffer.
  EXPECT_EQ(wyqsFilterMedian_8u(nullptr, d, 0, 0, nullptr, nullptr, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsFilterMedian_8u(s, d, 0, 0, nullptr, nullptr, nullptr), ErrSize);
  EXPECT_EQ(wyqsFilterMedian_8u(s, d, 2, 0, nullptr, nullptr, nullptr), ErrMaskSize);
  EXPECT_EQ(wyqsFilterMedian_8u(s, d, 2, 3, nullptr, nullptr, nullptr), ErrNullPointer);
  EXPECT_TRUE(d[0] == 7 && d[1] == 7);
  // Window 2 works as 1, so the source is copied unchanged and the status is the warning.
  EXPECT_EQ(wyqsFilterMedian_8u(s, d, 2, 2, nullptr, nullptr, buf), WarnEvenMask);
  EXPECT_TRUE(d[0] == 1 && d[1] == 2);
  int32_t size = 5;
  EXPECT_EQ(wyqsFilterMedianGetBufferSize(3, Elem8u, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsFilterMedianGetBufferSize(0, Elem8u, &size), ErrMaskSize);
  EXPECT_EQ(wyqsFilterMedianGetBufferSize(3, Elem16u, &size), ErrDataType);
  // The failed queries leave size as it was.
  EXPECT_EQ(size, 5);
  EXPECT_EQ(wyqsFilterMedianGetBufferSize(8, Elem64f, &size), WarnEvenMask);
  // The size is that of the reduced window, 7, not 8.
  EXPECT_EQ(size, 7 * 16);
  // b * 16 formed in 64 bits: the largest window whose size fits, and the first that does not.
  EXPECT_EQ(wyqsFilterMedianGetBufferSize((1 << 27) - 1, Elem32f, &size), StatusOk);
  EXPECT_EQ(size, ((1 << 27) - 1) * 16);
  size = 5;
  // (2^27 + 1) * 16 is 2147483664, just above INT32_MAX. In 32 bits it would wrap to a negative
  // size, and INT32_MAX * 16 would wrap to -16.
  EXPECT_EQ(wyqsFilterMedianGetBufferSize((1 << 27) + 1, Elem32f, &size), ErrMaskSize);
  EXPECT_EQ(wyqsFilterMedianGetBufferSize(INT32_MAX, Elem32f, &size), ErrMaskSize);
  EXPECT_EQ(size, 5);
}

}  // namespace
