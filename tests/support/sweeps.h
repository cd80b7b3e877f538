// Shapes that find faults in vector code: every tail of the widest vector (64 bytes, so 1 … 2·64+3
// elements cover every remainder of one and two full 8-bit vectors), unaligned starts, short heights.
//
//   for (int len : lengths())
//     for (int off : offsets()) ...
//   for (bool inPlace : inPlaceModes()) ...
#ifndef WYQ_TESTS_SUPPORT_SWEEPS_H
#define WYQ_TESTS_SUPPORT_SWEEPS_H

#include <cfenv>
#include <vector>

namespace wyq::test {

// The four rounding modes, to nearest first (fesetround's values and the names a message shows).
struct RoundingMode {
  int mode;
  const char* name;
};
inline constexpr RoundingMode kRoundingModes[] = {
    {FE_TONEAREST, "to nearest"}, {FE_TOWARDZERO, "toward zero"}, {FE_UPWARD, "upward"}, {FE_DOWNWARD, "downward"}};

// The longest length of the tail sweep: two widest vectors of bytes and three more.
constexpr int kTailMax = 2 * 64 + 3;

// 1 … kTailMax.
inline const std::vector<int>& tailLengths() {
  static const std::vector<int> v = [] {
    std::vector<int> r;
    for (int n = 1; n <= kTailMax; ++n) r.push_back(n);
    return r;
  }();
  return v;
}

// tailLengths() and a few large lengths: odd sizes past unrolled loops, a page, and 64 KiB + a tail.
inline const std::vector<int>& lengths() {
  static const std::vector<int> v = [] {
    std::vector<int> r = tailLengths();
    for (int n : {257, 1031, 4096 + 35, 65536 + 61}) r.push_back(n);
    return r;
  }();
  return v;
}

// Byte offsets of a start address from a 64-byte boundary: 0 … 63.
inline const std::vector<int>& offsets() {
  static const std::vector<int> v = [] {
    std::vector<int> r;
    for (int o = 0; o < 64; ++o) r.push_back(o);
    return r;
  }();
  return v;
}

// Image heights 1 … 5: a single row, and row counts that leave every remainder of a 2- or 4-row block.
inline const std::vector<int>& heights() {
  static const std::vector<int> v = {1, 2, 3, 4, 5};
  return v;
}

// Out of place (false), then in place (true).
inline const std::vector<bool>& inPlaceModes() {
  static const std::vector<bool> v = {false, true};
  return v;
}

}  // namespace wyq::test

#endif
