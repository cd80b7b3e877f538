// The IIR rows' checks: check data of a bounded signal, and how far two roundings of the same stable filter
// may lie apart on it. wyq and the plain loops run one filter (the same normalised taps) and differ in the
// order of their additions only (the double-coefficient kinds run long blocks through feed-forward sums and
// look-ahead rows, the loops sample after sample), so their outputs lie within the filter's rounding bound:
// every output of a section is a sum of at most ops = 2 order + 4 terms rounded in each side's order, each
// term below T = (sum |b| + sum |a| H G) U (U the largest input of the section, H the l1 norm of its impulse
// response, G that of 1 / A, which also bounds the look-ahead rows' weights); a rounding error e of a
// section's output reaches the filter's output at most G times the later sections' H larger. The bound
// counts both sides and only first-order terms of the unit roundoff u.
#ifndef WYQ_BENCH_SIGNAL_IIR_CHECKS_H
#define WYQ_BENCH_SIGNAL_IIR_CHECKS_H

#include <cmath>
#include <cstdint>
#include <vector>

#include "bench_support.h"

namespace wyq::bench {

// A signal in [-1, 1) held as T (float or double).
template <class T>
void fillUnitSignal(uint8_t* p, size_t bytes, int slot, bool) {
  fillXorshift<T>(p, bytes, slot, [](uint64_t x) {
    return static_cast<T>(static_cast<double>(static_cast<int64_t>(x >> 11) - (int64_t{1} << 52)) * 0x1p-52);
  });
}

// One section b0..bN, a0..aN (a0 = 1) of a filter.
struct IirSection {
  std::vector<double> b, a;
};

// The l1 norm of the impulse response of b / a over 4096 samples (the rows' poles lie within radius 0.8,
// where the rest of the response is below 2^-1300 of its start).
inline double iirGain(const std::vector<double>& b, const std::vector<double>& a) {
  const size_t n = a.size() - 1;
  std::vector<long double> d(n + 1, 0.0L);
  long double sum = 0;
  for (int t = 0; t < 4096; ++t) {
    const long double x = t == 0 ? 1 : 0;
    const long double y = (b.empty() ? 0 : b[0]) * x + d[0];
    for (size_t j = 0; j < n; ++j) d[j] = (j + 1 < b.size() ? b[j + 1] : 0) * x - a[j + 1] * y + d[j + 1];
    sum += std::fabs(y);
  }
  return static_cast<double>(sum);
}

// The bound of the header for sections in turn, inputs below x, unit roundoff u.
inline double iirApart(const std::vector<IirSection>& sections, double x, double u) {
  std::vector<double> h, g;
  for (const IirSection& s : sections) {
    h.push_back(iirGain(s.b, s.a));
    g.push_back(iirGain({1.0}, s.a));
  }
  double bound = 0, in = x;
  for (size_t k = 0; k < sections.size(); ++k) {
    const IirSection& s = sections[k];
    double sb = 0, sa = 0;
    for (double v : s.b) sb += std::fabs(v);
    for (size_t m = 1; m < s.a.size(); ++m) sa += std::fabs(s.a[m]);
    const double ops = 2.0 * static_cast<double>(s.a.size() - 1) + 4, terms = (sb + sa * h[k] * g[k]) * in;
    double later = g[k];
    for (size_t r = k + 1; r < sections.size(); ++r) later *= h[r];
    bound += 2 * ops * u * terms * later;
    in *= h[k];
  }
  return bound;
}

// The sections of taps in the rows' layout: order N as b0..bN a0..aN, or `count` biquads b0 b1 b2 a0 a1 a2.
template <class T>
std::vector<IirSection> iirSections(const std::vector<T>& taps, int count, bool biquads) {
  std::vector<IirSection> s;
  const int parts = biquads ? count : 1, order = biquads ? 2 : count;
  for (int p = 0; p < parts; ++p) {
    const T* t = taps.data() + p * (2 * order + 2);
    s.push_back({std::vector<double>(t, t + order + 1), std::vector<double>(t + order + 1, t + 2 * order + 2)});
  }
  return s;
}

// The largest output of the filter for inputs below x.
inline double iirLargest(const std::vector<IirSection>& sections, double x) {
  for (const IirSection& s : sections) x *= iirGain(s.b, s.a);
  return x;
}

}  // namespace wyq::bench

#endif
