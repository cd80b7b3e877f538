// Shifts of image elements by constant counts: left shifts of 8u, 16u and 32s (the bits shifted out are
// lost), logical right shifts of 8u and 16u, arithmetic right shifts of 16s and 32s; one count for C1, one
// per channel otherwise (AC4 keeps the destination's alpha).
//
// Counts are unsigned 32-bit values and every one is valid: a count of the element width W or more shifts
// every bit out (0; the sign for arithmetic right shifts). The packed shifts take the count from a
// register and give exactly that for any count, so no count is limited before use. Bytes have no shift
// instruction: they are shifted as 16-bit pairs and masked with the bits a byte shift by the count keeps.
//
// Short cuts: a count of 0 copies and (left and logical shifts) a count of W or more fills with zeros,
// through the image copy and set functions of the element size; C3 and C4 with equal counts shift one
// count over the whole row; unequal counts shift each register once per distinct count and keep each
// channel's bytes through a mask.
#include "image/logic/logic.h"

WYQ_NS_BEGIN
namespace image {
namespace logic {
namespace {

// The lanes a register of T is shifted as.
template <class T>
using ShiftLane = std::conditional_t<sizeof(T) == 1, uint16_t, T>;

// The bits of an element that a shift by n keeps in place, as a byte mask; a packed shift of 16- and
// 32-bit lanes needs none.
template <bool Left, class T>
inline uint8_t keptBits(uint32_t n) {
  if constexpr (sizeof(T) > 1) return 0xFF;
  if (n >= 8) return 0;
  return static_cast<uint8_t>(Left ? 0xFF << n : 0xFF >> n);
}

template <bool Left, class T>
inline VB shiftReg(VB x, uint32_t n) {
  using VL = simd::Vec<ShiftLane<T>, static_cast<int>(kRegBytes)>;
  const VL v = simd::as<VL>(x);
  return simd::as<VB>(Left ? simd::shiftLeftBy(v, n) : simd::shiftRightBy(v, n));
}

// Rows of pixels of N elements shifted by G counts: G = 1 shifts every element (AC4: channels 0 to 2) by
// one count, G = N (AC4: 3) channel k by count k. The channel pattern of a register repeats every R
// registers; mask[k][g] keeps, in register k of the pattern, the bits of the elements of count group g.
template <bool Left, class T, int N, int G, bool Alpha>
struct ShiftRows {
  static constexpr int R = N == 3 ? 3 : 1;
  // Whether a register needs masks: bytes, channel groups or alpha; a single count over 16- and 32-bit
  // lanes is the packed shift alone.
  static constexpr bool kMasked = sizeof(T) == 1 || G > 1 || Alpha;
  uint32_t count[G];
  alignas(64) uint8_t mask[R][G][kRegBytes];
  alignas(64) uint8_t alpha[kRegBytes];

  explicit ShiftRows(const uint32_t* counts) {
    for (int g = 0; g < G; ++g) count[g] = counts[g];
    for (int k = 0; k < R; ++k)
      for (int g = 0; g < G; ++g)
        for (size_t j = 0; j < kRegBytes; ++j) {
          const int ch = static_cast<int>((k * kRegBytes + j) / sizeof(T)) % N;
          const bool in = G == 1 ? !(Alpha && ch == 3) : ch == g;
          mask[k][g][j] = in ? keptBits<Left, T>(count[g]) : 0;
        }
    for (size_t j = 0; j < kRegBytes; ++j) alpha[j] = (j / sizeof(T)) % 4 == 3 ? 0xFF : 0;
  }

  void rows(const T* a, int32_t as, T* d, int32_t ds, uint64_t elems, int32_t h) const {
    VB m[R][G];
    for (int k = 0; k < R; ++k)
      for (int g = 0; g < G; ++g) m[k][g] = simd::load<VB>(mask[k][g]);
    const VB am = simd::load<VB>(alpha);
    uint32_t c[G];
    for (int g = 0; g < G; ++g) c[g] = count[g];
    // One register's pattern and no destination read: past the caches where the images exceed them.
    const bool past =
        R == 1 && !Alpha && streamsPast(Stream::Decide, a, a, d, 2 * elems * sizeof(T) * static_cast<uint64_t>(h));
    eachRow<true>(a, as, nullptr, 0, d, ds, elems * sizeof(T), h,
                  [&](const uint8_t* ra, const uint8_t*, uint8_t* rd, size_t n) {
                    auto f = [&](int k, VB x, VB, VB o) {
                      VB r = shiftReg<Left, T>(x, c[0]);
                      if constexpr (kMasked) r &= m[k][0];
                      for (int g = 1; g < G; ++g) r |= shiftReg<Left, T>(x, c[g]) & m[k][g];
                      if constexpr (Alpha) r |= o & am;
                      return r;
                    };
                    if constexpr (R == 1 && !Alpha) {
                      if (past) return streamedRow<Second::None>(ra, nullptr, rd, n, sizeof(T), f);
                    }
                    registerRow<R, R == 1 ? 4 : 1, Second::None, Alpha>(ra, nullptr, rd, n, f);
                  });
    if (past) simd::streamFence();
  }
};

// An image shifted by counts c (one for C1, three for C3 and AC4, four for C4); in place a = d.
template <bool Left>
struct Shift {
  template <class T, Lay L>
  static StatusCode constant(const T* a, int32_t as, const Wyq32u* c, T* d, int32_t ds, Size2D r) {
    if (StatusCode st = checkArgs(a && c && d, r, as, ds)) return st;
    constexpr uint32_t W = 8 * sizeof(T);
    constexpr bool kZeroes = Left || !std::is_signed_v<T>;  // counts of W or more leave 0
    constexpr int N = kChannels<L>;
    const uint64_t elems = static_cast<uint64_t>(r.width) * N;
    const int nc = L == Lay::AC4 ? 3 : N;
    bool allOut = true;
    for (int k = 0; k < nc; ++k) allOut = allOut && c[k] >= W;
    if constexpr (L != Lay::AC4) {
      if (allEqual(c, nc)) {
        if (c[0] == 0) return copyImage<L>(a, as, d, ds, r);
        if (kZeroes && allOut) return zeroFill<L>(d, ds, r);
        ShiftRows<Left, T, 1, 1, false>(c).rows(a, as, d, ds, elems, r.height);
      } else {
        if (kZeroes && allOut) return zeroFill<L>(d, ds, r);
        ShiftRows<Left, T, N, N, false>(c).rows(a, as, d, ds, elems, r.height);
      }
    } else {
      if (kZeroes && allOut) return zeroFill<L>(d, ds, r);
      if (allEqual(c, 3)) {
        if (c[0] == 0) return copyImage<L>(a, as, d, ds, r);
        ShiftRows<Left, T, 4, 1, true>(c).rows(a, as, d, ds, elems, r.height);
      } else {
        ShiftRows<Left, T, 4, 3, true>(c).rows(a, as, d, ds, elems, r.height);
      }
    }
    return StatusOk;
  }
};

}  // namespace
}  // namespace logic
}  // namespace image
WYQ_NS_END

WYQ_ILOGIC_CONST_LAYOUTS(wyqiLShiftC_8u, Wyq8u, Wyq32u, wyq_ilogic::Shift<true>::constant)
WYQ_ILOGIC_CONST_LAYOUTS(wyqiLShiftC_16u, Wyq16u, Wyq32u, wyq_ilogic::Shift<true>::constant)
WYQ_ILOGIC_CONST_LAYOUTS(wyqiLShiftC_32s, Wyq32s, Wyq32u, wyq_ilogic::Shift<true>::constant)
WYQ_ILOGIC_CONST_LAYOUTS(wyqiRShiftC_8u, Wyq8u, Wyq32u, wyq_ilogic::Shift<false>::constant)
WYQ_ILOGIC_CONST_LAYOUTS(wyqiRShiftC_16u, Wyq16u, Wyq32u, wyq_ilogic::Shift<false>::constant)
WYQ_ILOGIC_CONST_LAYOUTS(wyqiRShiftC_16s, Wyq16s, Wyq32u, wyq_ilogic::Shift<false>::constant)
WYQ_ILOGIC_CONST_LAYOUTS(wyqiRShiftC_32s, Wyq32s, Wyq32u, wyq_ilogic::Shift<false>::constant)
