// Rows of 10-bit 4:2:2 samples packed three to a 32-bit word (bits 0–9, 10–19, 20–29; bits 30–31
// unused), six pixels to a group of four words, split into registers of one channel, pixels in lane order:
// sample s of a row is field s mod 3 of word s / 3, and pixel x has its Y at sample 2x + 1 and the Cb and
// Cr of its pair at 4(x / 2) and 4(x / 2) + 2. Beside the layer's header, so that a change to it recompiles
// only the sources that use it.
//
// Field f of a word lies in the word's bytes f and f + 1, at bit 2f of those 16 bits. A byte shuffle puts
// the two bytes in a 16-bit lane (zero in lanes that take no field); multiplied by 2^(6 − 2f) the field
// fills the lane's top ten bits (the other fields' bits above it overflow), and a logical shift by six
// leaves the field alone, 0..1023. The samples of the run of four pixels 4q .. 4q + 3 all lie in the four
// words from word 8(q / 3) + 2(q mod 3) on, which belong to the groups of the run's own pixels: a 16-byte
// window per run, and a unit of whole groups reads exactly its groups' words.
#ifndef WYQ_SIMD_PACKED10_H
#define WYQ_SIMD_PACKED10_H

#include <type_traits>

#include "simd/byte_pick.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace simd {

// The shuffles and multipliers of a unit of three B-byte registers of E-byte lanes: E = 4 gives int32 lanes
// of Y, Cb and Cr (a unit of 3B/4 pixels), E = 2 16-bit lanes of Y alone (3B/2 pixels, each 16-byte half
// of a register two runs, from two windows). Half h of register r takes run kHalves·r + h (E = 4), or
// runs 2(kHalves·r + h) + k from source k = 0, 1 (E = 2).
template <int B, int E>
struct Packed10Table {
  static constexpr int kHalves = B / 16, kSources = E == 2 ? 2 : 1, kChannels = E == 2 ? 1 : 3;
  int window[3][kSources][2];              // [r][k][h]: first word of the window, from the unit's start
  uint8_t idx[3][kChannels][kSources][B];  // [r][c][k]: shuffle of source k's window
  uint16_t scale[3][kChannels][B / 2];     // [r][c]: 2^(6 − 2f) in each lane's low 16 bits
  bool inWindows;                          // every sample inside its window
  static constexpr int sampleOf(int c, int x) { return c == 0 ? 2 * x + 1 : 4 * (x / 2) + 2 * (c - 1); }
  constexpr Packed10Table() : window(), idx(), scale(), inWindows(true) {
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < kSources; ++k)
        for (int h = 0; h < kHalves; ++h) {
          const int q = E == 4 ? kHalves * r + h : 2 * (kHalves * r + h) + k;
          window[r][k][h] = 8 * (q / 3) + 2 * (q % 3);
        }
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < kChannels; ++c)
        for (int h = 0; h < kHalves; ++h)
          for (int j = 0; j < 16 / E; ++j) {
            const int m = kHalves * r + h, run = E == 4 ? 0 : j / 4, x = (16 / E) * m + j;
            const int s = sampleOf(c, x), w = s / 3 - window[r][run][h], f = s % 3, at = 16 * h + E * j;
            inWindows = inWindows && w >= 0 && w <= 3;
            for (int k = 0; k < kSources; ++k)
              for (int b = 0; b < E; ++b)
                idx[r][c][k][at + b] = static_cast<uint8_t>(k == run && b < 2 ? 4 * w + f + b : 0x80);
            scale[r][c][at / 2] = static_cast<uint16_t>(1u << (6 - 2 * f));
          }
  }
};
template <int B, int E>
constexpr Packed10Table<B, E> kPacked10{};

// The fields that a shuffle put in the 16-bit lanes of v, by their multipliers: each alone, 0..1023.
template <class V>
WYQ_SIMD_INLINE V alignFields10(V v, const uint16_t* scale) {
  typedef Vec<uint16_t, sizeof(V)> U16;
  return as<V>((as<U16>(v) * load<U16>(scale)) >> 6);
}

// The 3·sizeof(V)/4 pixels of the whole groups at p (any address) into int32 lanes: c[0] Y, c[1] Cb,
// c[2] Cr, three registers each; exactly the groups' 2·sizeof(V) bytes are read.
template <class V>
WYQ_SIMD_INLINE void split422Packed10(const void* p, V (&c)[3][3]) {
  static_assert(std::is_same_v<typename Lanes<V>::T, int32_t>, "int32 lanes");
  constexpr const Packed10Table<sizeof(V), 4>& t = kPacked10<sizeof(V), 4>;
  static_assert(t.inWindows, "samples inside their windows");
  const uint8_t* q = static_cast<const uint8_t*>(p);
  for (int r = 0; r < 3; ++r) {
    const V w = loadHalves<V>(q + 4 * t.window[r][0][0], q + 4 * t.window[r][0][1]);
    for (int ch = 0; ch < 3; ++ch) c[ch][r] = alignFields10(pickBytes(w, load<V>(t.idx[r][ch][0])), t.scale[r][ch]);
  }
}

// The Y of the 3·sizeof(V)/2 pixels of the whole groups at p (any address) into 16-bit lanes, three
// registers; exactly the groups' 4·sizeof(V) bytes are read.
template <class V>
WYQ_SIMD_INLINE void pickLuma422Packed10(const void* p, V (&y)[3]) {
  static_assert(std::is_same_v<typename Lanes<V>::T, uint16_t>, "16-bit lanes");
  constexpr const Packed10Table<sizeof(V), 2>& t = kPacked10<sizeof(V), 2>;
  static_assert(t.inWindows, "samples inside their windows");
  const uint8_t* q = static_cast<const uint8_t*>(p);
  for (int r = 0; r < 3; ++r) {
    const V a = loadHalves<V>(q + 4 * t.window[r][0][0], q + 4 * t.window[r][0][1]);
    const V b = loadHalves<V>(q + 4 * t.window[r][1][0], q + 4 * t.window[r][1][1]);
    y[r] = alignFields10(pickBytes(a, load<V>(t.idx[r][0][0])) | pickBytes(b, load<V>(t.idx[r][0][1])), t.scale[r][0]);
  }
}

}  // namespace simd
WYQ_NS_END

#endif
