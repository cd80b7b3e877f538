// The plain-loop rivals' dot product: sum_j a[j] b[j] in eight partial sums, combined pairwise, then the
// remainder in order (what a plain -O3 loop that the compiler vectorises computes).
#ifndef WYQ_BENCH_SIGNAL_PLAIN_DOT_H
#define WYQ_BENCH_SIGNAL_PLAIN_DOT_H

namespace wyq::bench {

template <class T>
inline T dot8(const T* __restrict a, const T* __restrict b, int n) {
  T s[8] = {};
  int j = 0;
  for (; j + 8 <= n; j += 8)
    for (int l = 0; l < 8; ++l) s[l] += a[j + l] * b[j + l];
  T r = ((s[0] + s[1]) + (s[2] + s[3])) + ((s[4] + s[5]) + (s[6] + s[7]));
  for (; j < n; ++j) r += a[j] * b[j];
  return r;
}

}  // namespace wyq::bench

#endif
