// Three-channel 32f rows in 16-byte registers, four pixels (three registers) a step: each output register
// computed as it is stored from coefficient registers laid out for its lanes and operands picked from the
// loaded registers, where a split into channel registers and a join, beside a splat a coefficient,
// overfill sixteen registers and spill. Output register J's lane L is element e = 4J + L, channel e mod 3
// of pixel e / 3: its operand of column K holds element 3 (e / 3) + K, and its coefficient registers hold
// row e mod 3 of the matrix.
#ifndef WYQ_COLOR_MODEL_COLUMNS3_H
#define WYQ_COLOR_MODEL_COLUMNS3_H

#include <stdint.h>

#include <type_traits>

#include "simd/simd.h"

WYQ_NS_BEGIN
namespace color {
namespace columns3 {

using F4 = simd::Vec<float, 16>;

// Elements E0 … E3 of the twelve held in three registers (within two neighbouring ones).
template <int E0, int E1, int E2, int E3>
inline F4 pickElements(const F4 (&v)[3]) {
  constexpr int r = E0 / 4, o = 4 * r;
  static_assert(E3 / 4 <= r + 1 && E3 < 12, "elements of two neighbouring registers");
  return __builtin_shufflevector(v[r], v[r < 2 ? r + 1 : 2], E0 - o, E1 - o, E2 - o, E3 - o);
}
// Output register J's operand of column K.
template <int J, int K>
inline F4 operandOf(const F4 (&v)[3]) {
  return pickElements<4 * J / 3 * 3 + K, (4 * J + 1) / 3 * 3 + K, (4 * J + 2) / 3 * 3 + K, (4 * J + 3) / 3 * 3 + K>(v);
}
// The channel of output register j's lane l.
constexpr int channelOf(int j, int l) { return (4 * j + l) % 3; }

// A 3 × K matrix's columns laid out for the three output registers ([register][column]), formed once a call.
template <int K>
struct Columns {
  F4 c[3][K];
  explicit Columns(const float (&t)[3][K]) {
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < K; ++k)
        c[j][k] = F4{t[channelOf(j, 0)][k], t[channelOf(j, 1)][k], t[channelOf(j, 2)][k], t[channelOf(j, 3)][k]};
  }
};

// The row's whole steps of four pixels from s to d; out(std::integral_constant<int, J>{}, v) gives output
// register J from the step's loaded registers v. The step's 12 elements are all loaded before any is
// stored, and exactly they are written, so in-place rows give the per-pixel values. Returns the pixels done.
template <class Out>
inline intptr_t rows(const float* s, float* d, intptr_t width, Out&& out) {
  intptr_t x = 0;
  for (; x + 4 <= width; x += 4) {
    const float* p = s + 3 * x;
    const F4 v[3] = {simd::load<F4>(p), simd::load<F4>(p + 4), simd::load<F4>(p + 8)};
    const F4 o[3] = {out(std::integral_constant<int, 0>{}, v), out(std::integral_constant<int, 1>{}, v),
                     out(std::integral_constant<int, 2>{}, v)};
    for (int j = 0; j < 3; ++j) simd::store(d + 3 * x + 4 * j, o[j]);
  }
  return x;
}

}  // namespace columns3
}  // namespace color
WYQ_NS_END

#endif
