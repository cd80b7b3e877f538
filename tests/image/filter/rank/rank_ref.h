// The rank-order filters from their definitions: each window's samples, per channel, over the source
// extended by the border word (the readable block widened by the sides whose bit is set, then replicate,
// mirror or constant, each axis on its own); the median sorts them, the extrema fold each window row left
// to right and then the row results top to bottom, keeping the accumulator only while strictly better.
#ifndef WYQ_TESTS_IMAGE_FILTER_RANK_RANK_REF_H
#define WYQ_TESTS_IMAGE_FILTER_RANK_RANK_REF_H

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "../box_ref.h"

namespace rank_ref {

using box_ref::Framed;

enum class Op { Median, Max, Min };

// 32f samples in the median's order: by bit pattern, -0 below +0, NaN beyond the infinities by sign.
inline int32_t orderKey(float v) {
  int32_t b;
  std::memcpy(&b, &v, 4);
  return b < 0 ? ~b | INT32_MIN : b;
}
template <class T>
bool before(T a, T b) {
  if constexpr (std::is_same_v<T, float>) return orderKey(a) < orderKey(b);
  else return a < b;
}

// out[(y * w + x) * ch + c] for c < nf.
template <class T>
std::vector<T> filter(const Framed<T>& s, int mw, int mh, unsigned border, const T* value, int nf, Op op) {
  const int ax = (mw - 1) / 2, ay = (mh - 1) / 2, bx = mw - 1 - ax, by = mh - 1 - ay;
  const int kind = border & 0xF;
  const long top = border & 0x10 ? -ay : 0, bottom = border & 0x20 ? s.h + by : s.h;
  const long left = border & 0x40 ? -ax : 0, right = border & 0x80 ? s.w + bx : s.w;
  std::vector<T> out(size_t(s.w) * s.h * s.ch);
  std::vector<T> win;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x)
      for (int c = 0; c < nf; ++c) {
        auto at = [&](int i, int j) {
          const long r = box_ref::mapLine(y + j, top, bottom, kind), q = box_ref::mapLine(x + i, left, right, kind);
          return (r == -1000000 || q == -1000000) ? value[c] : s.at(int(q), int(r), c);
        };
        T res{};
        if (op == Op::Median) {
          win.clear();
          for (int j = -ay; j <= by; ++j)
            for (int i = -ax; i <= bx; ++i) win.push_back(at(i, j));
          std::sort(win.begin(), win.end(), before<T>);
          res = win[win.size() / 2];
        } else {
          auto fold = [&](T a, T e) { return op == Op::Max ? (a > e ? a : e) : (a < e ? a : e); };
          for (int j = -ay; j <= by; ++j) {
            T r = at(-ax, j);
            for (int i = -ax + 1; i <= bx; ++i) r = fold(r, at(i, j));
            res = j == -ay ? r : fold(res, r);
          }
        }
        out[(size_t(y) * s.w + x) * s.ch + c] = res;
      }
  return out;
}

}  // namespace rank_ref

#endif
