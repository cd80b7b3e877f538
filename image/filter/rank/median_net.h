// The keys the medians with border select on, and their small masks as selection networks on whole
// registers of keys.
//
// Keys have one total order: integers as they are; 32f as bit patterns mapped so that -NaN < -Inf < ...
// < -0 < +0 < ... < +Inf < +NaN.
#ifndef WYQ_IMAGE_FILTER_RANK_MEDIAN_NET_H
#define WYQ_IMAGE_FILTER_RANK_MEDIAN_NET_H

#include <stdint.h>
#include <string.h>

#include <type_traits>

#include "image/filter/rank/net.h"
#include "image/image.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace rank {

template <class T>
struct Key {
  using K = T;
  static K of(T v) { return v; }
  static T back(K k) { return k; }
};
template <>
struct Key<Wyq32f> {
  using K = int32_t;
  static K of(Wyq32f v) {
    int32_t b;
    memcpy(&b, &v, 4);
    return b ^ ((b >> 31) & 0x7FFFFFFF);
  }
  static Wyq32f back(K k) {
    const int32_t b = k ^ ((k >> 31) & 0x7FFFFFFF);
    Wyq32f v;
    memcpy(&v, &b, 4);
    return v;
  }
};

// The small masks (1x3, 3x1, 1x5, 5x1, 3x3, 5x5) as selection networks on whole registers of keys, the
// lanes consecutive elements of the row (for several channels a flat run: the neighbour of element e in
// the next column is e + CH). The keys are totally ordered and equal keys are equal samples, so any exact
// network gives the selection's sample. A row of fewer elements than a register returns false (the
// caller selects per element); a last part shorter than a register is covered by one register ending at
// the row's end, which writes some elements twice with the same values (the rows read are never the
// rows written). AC4 keeps the destination's fourth channel.
template <class T, int CH, bool Alpha, int MW, int MH>
void medianNetRows(const uint8_t* s0, intptr_t ss, uint8_t* dst, intptr_t ds, int32_t w, int32_t h) {
  using KT = typename Key<T>::K;
  using V = simd::Vec<KT, simd::kIntBytes>;
  constexpr intptr_t N = simd::Lanes<V>::kN;
  constexpr intptr_t es = static_cast<intptr_t>(sizeof(T));
  const intptr_t n = static_cast<intptr_t>(w) * CH;
  auto key = [](V v) {
    if constexpr (std::is_same_v<T, Wyq32f>) return v ^ ((v >> 31) & 0x7FFFFFFF);  // its own inverse
    else return v;
  };
  V alpha{};
  for (intptr_t j = 0; j < N; ++j) alpha[j] = Alpha && j % 4 == 3 ? -1 : 0;
  for (intptr_t y = 0; y < h; ++y) {
    const uint8_t* rows[MH];
    for (int j = 0; j < MH; ++j) rows[j] = rowAt(s0, ss, y + j);
    uint8_t* d = rowAt(dst, ds, y);
    auto block = [&](intptr_t e) {
      auto at = [&](int i, int j) { return key(simd::load<V>(rows[j] + (e + i * CH) * es)); };
      V m;
      if constexpr (MW == 1 && MH == 3) m = med3(at(0, 0), at(0, 1), at(0, 2));
      else if constexpr (MW == 3 && MH == 1) m = med3(at(0, 0), at(1, 0), at(2, 0));
      else if constexpr (MW == 1 && MH == 5) m = med5(at(0, 0), at(0, 1), at(0, 2), at(0, 3), at(0, 4));
      else if constexpr (MW == 5 && MH == 1) m = med5(at(0, 0), at(1, 0), at(2, 0), at(3, 0), at(4, 0));
      else if constexpr (MW == 3) {
        m = median3x3(sort3(at(0, 0), at(0, 1), at(0, 2)), sort3(at(1, 0), at(1, 1), at(1, 2)),
                      sort3(at(2, 0), at(2, 1), at(2, 2)));
      } else {
        V c[5][5];
        for (int i = 0; i < 5; ++i) {
          for (int j = 0; j < 5; ++j) c[i][j] = at(i, j);
          sort5(c[i]);
        }
        m = median5x5(c);
      }
      m = key(m);
      if constexpr (Alpha) m = simd::select(alpha, simd::load<V>(d + e * es), m);
      simd::store(d + e * es, m);
    };
    intptr_t e = 0;
    for (; e + N <= n; e += N) block(e);
    if (e < n) block(n - N);
  }
}

// Whether the mask is one the networks serve and the row holds a register; then the rows are filtered.
template <class T, int CH, bool Alpha>
bool medianByNetwork(const uint8_t* s0, intptr_t ss, uint8_t* dst, intptr_t ds, int32_t w, int32_t h, int32_t mW,
                     int32_t mH) {
  using V = simd::Vec<typename Key<T>::K, simd::kIntBytes>;
  if (static_cast<intptr_t>(w) * CH < simd::Lanes<V>::kN) return false;
  if (mW == 1 && mH == 3) medianNetRows<T, CH, Alpha, 1, 3>(s0, ss, dst, ds, w, h);
  else if (mW == 3 && mH == 1) medianNetRows<T, CH, Alpha, 3, 1>(s0, ss, dst, ds, w, h);
  else if (mW == 1 && mH == 5) medianNetRows<T, CH, Alpha, 1, 5>(s0, ss, dst, ds, w, h);
  else if (mW == 5 && mH == 1) medianNetRows<T, CH, Alpha, 5, 1>(s0, ss, dst, ds, w, h);
  else if (mW == 3 && mH == 3) medianNetRows<T, CH, Alpha, 3, 3>(s0, ss, dst, ds, w, h);
  else if (mW == 5 && mH == 5) medianNetRows<T, CH, Alpha, 5, 5>(s0, ss, dst, ds, w, h);
  else return false;
  return true;
}

}  // namespace rank
}  // namespace filter
}  // namespace image
WYQ_NS_END

#endif
