// Lookup tables: the maps of the nearest, linear and cubic builders against a reference written from
// their definitions (random, falling, equal and out-of-domain levels; saturating values), the documented
// tables, 32f evaluation, the spec sizes, every check in order, every layout R and IR over every region
// shape with sentinel destinations, rows of every length against guard pages, the 16-bit
// direct search against the map, a failing re-initialisation, and agreement of builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

// Pointer size decides the spec's fixed part, so the size tests hold for 32 and 64-bit builds
// alike.
constexpr bool kWide = sizeof(void*) == 8;
// Header plus alignment slack: 184 with 4-byte pointers, 288 with 8-byte ones.
constexpr int32_t kFixed = kWide ? 288 : 184;

// The primary template has no body, so a type without a domain below does not compile. The bounds
// are 64-bit so that hi + 1 and hi - lo need no care about overflow.
template <class T>
struct Dom;
template <>
struct Dom<Wyq8u> {
  static constexpr int64_t lo = 0, hi = 255;
};
template <>
struct Dom<Wyq16u> {
  static constexpr int64_t lo = 0, hi = 65535;
};
template <>
struct Dom<Wyq16s> {
  static constexpr int64_t lo = -32768, hi = 32767;
};

// Rounds down, then saturates. The callers have already added 0.5 to y, so together this is
// rounding to nearest with halves going up: 20 + 0.5 gives 20, and 19.5 + 0.5 gives 20.
template <class T>
int64_t satR(double y) {
  // NaN has to go first: it fails both range tests below and would reach the integer cast, which
  // is undefined for it. Infinities are caught by those tests.
  if (std::isnan(y)) return 0;
  const double f = std::floor(y);
  if (f <= Dom<T>::lo) return Dom<T>::lo;
  if (f >= Dom<T>::hi) return Dom<T>::hi;
  return static_cast<int64_t>(f);
}
int64_t clampI(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// Reference entry of input x, found per x: from the last level on (or below the first) x itself;
// otherwise the last rising interval whose domain-clipped range holds x decides (later intervals overwrite
// earlier ones), with x's position in that clipped range choosing the cubic form.
template <class T>
int64_t refEntry(int interp, const std::vector<int32_t>& V, const std::vector<int32_t>& L, bool cubicOk, int64_t x) {
  // Needs at least two levels, and four when the cubic form is used. Levels may be equal, fall, or
  // lie outside the type's domain.
  const int n = static_cast<int>(L.size());
  if (x >= L[n - 1]) return x;  // identity from the last level on, written last
  for (int i = n - 2; i >= 0; --i) {
    // Equal and falling neighbours span nothing and are passed over.
    if (!(L[i + 1] > L[i])) continue;
    // Inputs exist only inside the domain, so the interval is cut to it, with hi exclusive: for 8u
    // the levels -10 and 300 become 0 to 256.
    const int64_t lo = std::max<int64_t>(L[i], Dom<T>::lo), hi = std::min<int64_t>(L[i + 1], Dom<T>::hi + 1);
    if (x < lo || x >= hi) continue;
    // An interval of one input that begins on its own level gives V[i] without arithmetic. The
    // test lo == L[i] matters when the domain cut the interval: levels -1 and 1 leave only input
    // 0, which lies halfway and has to take the line's value.
    if (interp == LutNearest || (hi - lo == 1 && lo == L[i])) return clampI(V[i], Dom<T>::lo, Dom<T>::hi);
    if (interp == LutLinear || !cubicOk) {
      // The differences wrap modulo 2^32, as unsigned subtraction does: values -2000000000 and
      // 2000000000 differ by 4000000000, which becomes -294967296.
      const double s = double(int32_t(uint32_t(V[i + 1]) - uint32_t(V[i]))) / double(int32_t(uint32_t(L[i + 1]) - uint32_t(L[i])));
      // The half for rounding sits in the offset. Levels 0, 10 with values -100, 500 give s = 60
      // and b = -99.5: input 2 gives 20.5, so 20; input 1 gives -39.5, so 0; input 6 gives 260.5,
      // so 255.
      const double b = (double(V[i]) + 0.5) - double(L[i]) * s;
      return satR<T>(double(x) * s + b);
    }
    // Cramer's rule around the group's second point, in the documented order.
    const int s0 = std::min(std::max(i - 1, 0), n - 4);
    // The cubic goes through four neighbouring points starting at s0, one before the interval
    // where possible: with five levels the last interval, i = 3, uses points 1 to 4. Measured from
    // the second point the constant term is known, which leaves three unknowns.
    const double d0 = L[s0] - L[s0 + 1], d2 = L[s0 + 2] - L[s0 + 1], d3 = L[s0 + 3] - L[s0 + 1];
    // One operand is made double before subtracting, so large values of opposite sign do not
    // overflow int.
    const double e0 = V[s0] - double(V[s0 + 1]), e2 = V[s0 + 2] - double(V[s0 + 1]), e3 = V[s0 + 3] - double(V[s0 + 1]);
    const double p0 = d0 * d0, q0 = p0 * d0, p2 = d2 * d2, q2 = p2 * d2, p3 = d3 * d3, q3 = p3 * d3;
    // A, D and F are the 2 x 2 determinants of the square and cube columns. They and the
    // numerators below carry the same reversed sign, which cancels in the quotients. Equal levels
    // in the group make the divisor 0, and satR then has to deal with infinities or NaN.
    const double A = p2 * q0 - p0 * q2, D = p0 * q3 - p3 * q0, F = p3 * q2 - p2 * q3;
    const double k = 1.0 / (A * d3 + (D * d2 + F * d0));
    // a1, a2 and a3 are the factors of m, m squared and m cubed.
    const double a1 = (A * e3 + (D * e2 + F * e0)) * k;
    const double a2 = ((q0 * d3 - d0 * q3) * e2 + ((q2 * d0 - q0 * d2) * e3 + (d2 * q3 - d3 * q2) * e0)) * k;
    const double a3 = ((p0 * d2 - p2 * d0) * e3 + ((p3 * d0 - p0 * d3) * e2 + (p2 * d3 - p3 * d2) * e0)) * k;
    // Levels 0, 64, 128, 256 with values 0, 64, 256, 1024 follow x * x / 64. Input 100 has m = 36,
    // a1 = 2, a2 = 1/64 and a3 = 0: 64.5 + 72 + 20.25 = 156.75, so the entry is 156.
    const double c0 = V[s0 + 1] + 0.5, m = double(x - L[s0 + 1]), mm = m * m;
    // The last input of a clipped range of odd length, 3 or more, is summed in another order. Both
    // sums are equal on paper but may round differently, and an entry on the edge of an integer
    // would then change; keep the brackets of both as they are.
    const bool single = (hi - lo) >= 3 && ((hi - lo) & 1) && x == hi - 1;
    return satR<T>(single ? (a3 * mm + a1) * m + (mm * a2 + c0) : ((a1 * m + c0) + (a3 * m) * mm) + mm * a2);
  }
  return x;  // below the first level and in no interval
}

// Picks the Init function by element type, so that the templates below can be written once. if
// constexpr leaves only the matching call in each instance.
template <class T>
StatusCode initT(int interp, int layout, const Wyq32s** v, const Wyq32s** l, const int32_t* n, LutSpec* s) {
  if constexpr (std::is_same_v<T, Wyq8u>) return wyqiLUT_Init_8u(interp, layout, {4, 4}, v, l, n, s);
  if constexpr (std::is_same_v<T, Wyq16u>) return wyqiLUT_Init_16u(interp, layout, {4, 4}, v, l, n, s);
  if constexpr (std::is_same_v<T, Wyq16s>) return wyqiLUT_Init_16s(interp, layout, {4, 4}, v, l, n, s);
}
template <class T>
constexpr ElemType elemOf() {
  return std::is_same_v<T, Wyq8u> ? Elem8u : std::is_same_v<T, Wyq16u> ? Elem16u : Elem16s;
}

// A spec in an owned block at a chosen misalignment.
struct SpecMem {
  std::vector<uint8_t> mem;
  LutSpec* spec;
  SpecMem(int32_t size, size_t off = 0) : mem(size + 64 + off) {
    spec = reinterpret_cast<LutSpec*>((reinterpret_cast<uintptr_t>(mem.data()) + 63) / 64 * 64 + off);
  }
};

// Channel descriptions: levels and values per channel.
struct Desc {
  std::vector<std::vector<int32_t>> V, L;
  const Wyq32s* vp[4];
  const Wyq32s* lp[4];
  int32_t n[4];
  void bind() {
    for (size_t c = 0; c < V.size(); ++c) vp[c] = V[c].data(), lp[c] = L[c].data(), n[c] = int32_t(L[c].size());
  }
};

template <class T>
Desc randomDesc(int chans, uint64_t seed, int minLevels, bool rising = false) {
  std::mt19937_64 g(seed);
  Desc d;
  for (int c = 0; c < chans; ++c) {
    // From minLevels to minLevels + 5 levels.
    const int n = minLevels + int(g() % 6);
    std::vector<int32_t> L(n), V(n);
    const int64_t span = Dom<T>::hi - Dom<T>::lo;
    // The first level may lie a little below the domain or up to about a quarter of the way into
    // it, so that inputs below the first level occur as well.
    int64_t at = Dom<T>::lo - int64_t(g() % 40) + int64_t(g() % (span / 4 + 1));
    for (int j = 0; j < n; ++j) {
      // Unless rising is asked for, about a tenth of the levels repeat the one before and a tenth
      // fall or stay; the rest rise by 1 to span / n + 2. The first level has none before it and
      // takes the rising branch whatever kind says.
      const int kind = int(g() % 10);
      if (kind == 0 && j && !rising) at = L[j - 1];                                 // equal
      else if (kind == 1 && j && !rising) at = L[j - 1] - int64_t(g() % (span / 8 + 2));  // falling
      else at += 1 + int64_t(g() % (span / n + 2));
      L[j] = int32_t(at);
      // For 8u this is -63 to 318, so entries saturate at both ends.
      V[j] = int32_t(Dom<T>::lo - span / 4 + int64_t(g() % uint64_t(span + span / 2)));  // some saturate
    }
    d.L.push_back(L), d.V.push_back(V);
  }
  d.bind();
  // The pointers set by bind stay good because returning d moves the vectors at most, and moved
  // vectors keep their storage.
  return d;
}

// Every input of the type through an initialised C1 spec, against the reference.
template <class T>
void checkMapC1(int interp, Desc& d) {
  int32_t size = 0;
  ASSERT_EQ(wyqiLUT_GetSize(interp, elemOf<T>(), LayoutC1, {1, 1}, d.n, &size), StatusOk);
  // The block is sized from what GetSize returned, and the spec starts 8 bytes past a 64-byte
  // boundary.
  SpecMem sm(size, 8);
  ASSERT_EQ(initT<T>(interp, LayoutC1, d.vp, d.lp, d.n, sm.spec), StatusOk);
  const int64_t count = Dom<T>::hi - Dom<T>::lo + 1;
  std::vector<T> in(count), out(count);
  // Input x stands at index x - lo, so the output row is the complete map in index order.
  for (int64_t x = 0; x < count; ++x) in[x] = T(x + Dom<T>::lo);
  // 65536-pixel rows take the map, never the direct search.
  StatusCode st;
  // Only the line for T is compiled. Steps are in bytes: 65536 samples of 16 bits make 131072.
  if constexpr (std::is_same_v<T, Wyq8u>) st = wyqiLUT_8u_C1R(in.data(), 256, out.data(), 256, {256, 1}, sm.spec);
  if constexpr (std::is_same_v<T, Wyq16u>) st = wyqiLUT_16u_C1R(in.data(), 131072, out.data(), 131072, {65536, 1}, sm.spec);
  if constexpr (std::is_same_v<T, Wyq16s>) st = wyqiLUT_16s_C1R(in.data(), 131072, out.data(), 131072, {65536, 1}, sm.spec);
  ASSERT_EQ(st, StatusOk);
  const bool cubicOk = d.L[0].size() >= 4;
  for (int64_t x = 0; x < count; ++x)
    ASSERT_EQ(int64_t(out[x]), refEntry<T>(interp, d.V[0], d.L[0], cubicOk, x + Dom<T>::lo))
        << "interp " << interp << " input " << x + Dom<T>::lo;
}

TEST(ImageLut, MapsAgainstReference) {
  for (int interp : {LutNearest, LutLinear, LutCubic})
    for (uint64_t seed = 1; seed <= 24; ++seed) {
      // Every fourth seed lets the cubic builder have as few as two levels, where it has to fall
      // back to the line; the other seeds give it four or more. The 16-bit types get six seeds, as
      // each of their maps has 65536 entries.
      Desc a = randomDesc<Wyq8u>(1, seed * 3 + interp, interp == LutCubic && seed % 4 ? 4 : 2);
      checkMapC1<Wyq8u>(interp, a);
      if (seed <= 6) {
        Desc b = randomDesc<Wyq16u>(1, seed * 5 + interp, interp == LutCubic ? 4 : 2);
        checkMapC1<Wyq16u>(interp, b);
        Desc c = randomDesc<Wyq16s>(1, seed * 7 + interp, interp == LutCubic ? 4 : 2);
        checkMapC1<Wyq16s>(interp, c);
      }
    }
}

// Documented entries: {level list, value list, interpolation, (input, entry) pairs}.
struct Worked {
  int interp;
  std::vector<int32_t> L, V;
  std::vector<std::pair<int64_t, int64_t>> io;
};

template <class T>
std::vector<T> mapOf(int interp, std::vector<int32_t> L, std::vector<int32_t> V) {
  Desc d;
  d.L = {L}, d.V = {V};
  d.bind();
  int32_t size = 0;
  EXPECT_EQ(wyqiLUT_GetSize(interp, elemOf<T>(), LayoutC1, {1, 1}, d.n, &size), StatusOk);
  SpecMem sm(size);
  EXPECT_EQ(initT<T>(interp, LayoutC1, d.vp, d.lp, d.n, sm.spec), StatusOk);
  // Reads the map straight from the spec: the second pointer-sized field of the header is taken as
  // the address of the first map. If the header's layout changes, this line has to change with it.
  const T* maps = *reinterpret_cast<T* const*>(reinterpret_cast<uint8_t*>(sm.spec) + sizeof(void*));
  // Returned as a copy, because the spec's memory goes away with sm.
  return std::vector<T>(maps, maps + (sizeof(T) == 1 ? 256 : 65536));
}

TEST(ImageLut, DocumentedEntries) {
  // In the row with levels 0, 200, 100 the second interval falls and is passed over. Input 99
  // gives 99 x 0.5 + 0.5 = 50, but from the last level, 100, onwards inputs map to themselves,
  // although the first interval reaches to 200.
  const std::vector<Worked> w8 = {
      {LutNearest, {0, 128, 256}, {10, 200, 0}, {{0, 10}, {127, 10}, {128, 200}, {255, 200}}},
      {LutNearest, {50, 100}, {7, 9}, {{49, 49}, {50, 7}, {99, 7}, {100, 100}}},
      {LutNearest, {300, 400}, {7, 9}, {{0, 0}, {255, 255}}},
      {LutLinear, {0, 10}, {-100, 500}, {{0, 0}, {1, 0}, {2, 20}, {3, 80}, {4, 140}, {5, 200}, {6, 255}, {9, 255}, {10, 10}}},
      {LutLinear, {0, 256}, {0, 255}, {{128, 128}, {254, 253}, {255, 254}}},
      {LutLinear, {16, 240}, {0, 255}, {{15, 15}, {16, 0}, {128, 128}, {239, 254}, {240, 240}}},
      {LutLinear, {-10, 300}, {0, 310}, {{0, 10}, {1, 11}, {245, 255}, {255, 255}}},
      {LutLinear, {0, 300, 400}, {0, 100, 0}, {{255, 85}}},
      {LutLinear, {-1, 1, 5}, {0, 200, 0}, {{0, 100}, {1, 200}}},
      {LutLinear, {0, 100, 100, 200}, {0, 50, 200, 250}, {{99, 50}, {100, 200}, {199, 250}, {200, 200}}},
      {LutLinear, {0, 200, 100}, {0, 100, 0}, {{1, 1}, {2, 1}, {99, 50}, {100, 100}, {199, 199}}},
      {LutLinear, {100, 50}, {7, 9}, {{75, 75}}},
      {LutCubic, {0, 64, 128, 256}, {0, 64, 256, 1024}, {{8, 1}, {32, 16}, {63, 62}, {64, 64}, {100, 156}, {127, 252}, {128, 255}, {255, 255}}},
      {LutCubic, {0, 85, 170, 255}, {255, 170, 85, 0}, {{1, 254}, {84, 171}, {170, 85}, {254, 1}, {255, 255}}},
      {LutCubic, {0, 10, 20, 30, 40}, {0, 10, 20, 30, 100}, {{19, 19}, {22, 20}, {25, 21}, {28, 25}, {35, 54}, {39, 89}, {40, 40}}},
      {LutCubic, {107, 147, 181, 251}, {23, 43, 60, 5}, {{133, 34}, {107, 23}, {147, 43}}},
      {LutCubic, {39, 43, 67, 99}, {191, 9, 53, 166}, {{71, 151}}},
      {LutCubic, {0, 10, 20, 30}, {0, 2000000000, 2000000000, 0}, {{0, 0}, {1, 255}, {15, 255}, {29, 255}, {30, 30}}},
      {LutCubic, {0, 100, 256, 300}, {0, 50, 200, 255}, {{255, 199}, {100, 50}, {200, 137}}},
      {LutCubic, {0, 128, 256}, {0, 64, 255}, {{64, 32}}},  // three levels: linear
  };
  for (const auto& w : w8) {
    const auto m = mapOf<Wyq8u>(w.interp, w.L, w.V);
    for (auto [x, e] : w.io) EXPECT_EQ(int(m[x]), e) << "interp " << w.interp << " L0 " << w.L[0] << " x " << x;
  }
  // Values are saturated for nearest as well: -40000 becomes -32768.
  const std::vector<Worked> w16s = {
      {LutNearest, {-100, 100}, {-40000, 5}, {{-101, -101}, {-100, -32768}, {99, -32768}, {100, 100}}},
      {LutLinear, {-100, 100}, {-10, -10}, {{-101, -101}, {-100, -10}, {99, -10}, {100, 100}}},
      {LutLinear, {-32768, 32767}, {32767, -32768}, {{-32768, 32767}, {-32767, 32766}, {32766, -32767}, {32767, 32767}}},
      {LutCubic, {-30000, -10000, 10000, 30000}, {-30000, -10000, 10000, 30000}, {{-32768, -32768}, {-29999, -29999}, {-1, -1}, {12345, 12345}}},
  };
  for (const auto& w : w16s) {
    // Entry 0 belongs to input -32768, so a signed input is found at x + 32768.
    const auto m = mapOf<Wyq16s>(w.interp, w.L, w.V);
    for (auto [x, e] : w.io) EXPECT_EQ(int(m[x + 32768]), e) << "x " << x;
  }
  const auto lin = mapOf<Wyq16s>(LutLinear, {-5, 5}, {-3, 3});
  // The slope is 0.6 and the offset 0.5: input -3 gives -1.3, rounded down to -2, and input 2
  // gives 1.7, so 1. Rounding goes down on both sides of zero, which truncation towards zero would
  // not do. Inputs -6, 5 and 6 lie outside the interval and stay.
  const int want[13] = {-6, -3, -2, -2, -1, -1, 0, 1, 1, 2, 2, 5, 6};
  for (int x = -6; x <= 6; ++x) EXPECT_EQ(int(lin[x + 32768]), want[x + 6]) << x;
  const auto u = mapOf<Wyq16u>(LutLinear, {1000, 2000}, {0, 131070});
  EXPECT_EQ(u[999], 999);
  EXPECT_EQ(u[1000], 0);
  EXPECT_EQ(u[1500], 65535);
  EXPECT_EQ(u[1999], 65535);
  EXPECT_EQ(u[2000], 2000);
  // The four points lie on a parabola: halfway through the first interval it is 0.625 x 65535 =
  // 40959.4, so 40959, and in the middle it rises to 1.125 x 65535 and saturates.
  const auto cu = mapOf<Wyq16u>(LutCubic, {1000, 2000, 3000, 4000}, {0, 65535, 65535, 0});
  EXPECT_EQ(cu[999], 999);
  EXPECT_EQ(cu[1000], 0);
  EXPECT_EQ(cu[1500], 40959);
  EXPECT_EQ(cu[2500], 65535);
  EXPECT_EQ(cu[3999], 98);
  EXPECT_EQ(cu[4000], 4000);
  // Both levels lie below the domain, so every input is past the last level and maps to itself.
  const auto id = mapOf<Wyq16u>(LutNearest, {-5, -2}, {1, 2});
  for (int x : {0, 1, 65535}) EXPECT_EQ(id[x], x);
}

TEST(ImageLut, SizesAndChecks) {
  int32_t s = 0;
  const int32_t two[4] = {2, 2, 2, 2}, five[1] = {5}, three[1] = {3}, four[1] = {4};
  for (int interp : {LutNearest, LutLinear, LutCubic}) {
    ASSERT_EQ(wyqiLUT_GetSize(interp, Elem8u, LayoutC1, {1, 1}, two, &s), StatusOk);
    EXPECT_EQ(s, kFixed + 256);
  }
  EXPECT_EQ(wyqiLUT_GetSize(LutNearest, Elem16u, LayoutC1, {1, 1}, five, &s), StatusOk);
  // One map of 65536 two-byte entries is 131072 bytes; nearest C1 with five levels takes 40 more.
  EXPECT_EQ(s, kFixed + 131112);
  EXPECT_EQ(wyqiLUT_GetSize(LutNearest, Elem16u, LayoutAC4, {1, 1}, two, &s), StatusOk);
  // Three maps of 131072 bytes: AC4 has none for alpha.
  EXPECT_EQ(s, kFixed + 393216);
  EXPECT_EQ(wyqiLUT_GetSize(LutCubic, Elem32f, LayoutC1, {1, 1}, three, &s), StatusOk);
  EXPECT_EQ(s, kFixed + 80);
  EXPECT_EQ(wyqiLUT_GetSize(LutCubic, Elem32f, LayoutC1, {1, 1}, four, &s), StatusOk);
  EXPECT_EQ(s, kFixed + 136);
  // Check order: interpolation before pointers; counts before layout; layout before type.
  const int32_t c4bad[4] = {2, 2, 2, 1}, c0bad[4] = {1, 2, 2, 2};
  // Calls with more than one error show which is tested first: interpolation 3 with null pointers
  // must report the interpolation, and the unknown type 2 is reported only once size, level counts
  // and layout are right.
  EXPECT_EQ(wyqiLUT_GetSize(3, Elem8u, LayoutC1, {1, 1}, nullptr, nullptr), ErrInterpolation);
  EXPECT_EQ(wyqiLUT_GetSize(LutLinear, Elem8u, LayoutC1, {1, 1}, nullptr, &s), ErrNullPointer);
  EXPECT_EQ(wyqiLUT_GetSize(LutLinear, Elem8u, LayoutC1, {1, 1}, two, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiLUT_GetSize(LutLinear, 2, LayoutC1, {0, 1}, two, &s), ErrSize);
  EXPECT_EQ(wyqiLUT_GetSize(LutLinear, 2, LayoutC4, {1, 1}, c4bad, &s), ErrLutLevels);
  EXPECT_EQ(wyqiLUT_GetSize(LutLinear, 2, LayoutC3, {1, 1}, c0bad, &s), ErrLutLevels);
  EXPECT_EQ(wyqiLUT_GetSize(LutLinear, 2, 2, {1, 1}, two, &s), ErrChannelCode);
  EXPECT_EQ(wyqiLUT_GetSize(LutLinear, 2, LayoutC1, {1, 1}, two, &s), ErrDataType);
  // Three channels of 2^31 - 1 float levels need more bytes than an int32_t can count, which must
  // be an error and not a wrapped size. C3 does not need the fourth count.
  const int32_t huge[4] = {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 2};
  EXPECT_EQ(wyqiLUT_GetSize(LutLinear, Elem32f, LayoutC3, {1, 1}, huge, &s), ErrSizeOverflow);

  // Init check order (nearest and the builders), then apply check order.
  SpecMem sm(kFixed + 131072 * 4 + 4096);
  const Wyq32s lv[2] = {0, 100}, vv[2] = {5, 6};
  const Wyq32s* lp[4] = {lv, lv, lv, lv};
  const Wyq32s* vp[4] = {vv, vv, vv, vv};
  const Wyq32s* vnull[4] = {vv, nullptr, vv, vv};
  // The third channel has a single level, one too few, while vnull lacks the second channel's
  // values.
  const int32_t n1[4] = {2, 2, 1, 2};
  for (int interp : {LutNearest, LutLinear, LutCubic}) {
    EXPECT_EQ(wyqiLUT_Init_8u(3, LayoutC1, {1, 1}, vp, lp, two, sm.spec), ErrInterpolation);
    EXPECT_EQ(wyqiLUT_Init_8u(interp, LayoutC1, {0, 1}, nullptr, lp, two, sm.spec), ErrSize);
    EXPECT_EQ(wyqiLUT_Init_16u(interp, 2, {1, 1}, vp, lp, two, nullptr), ErrNullPointer);
    EXPECT_EQ(wyqiLUT_Init_16s(interp, 2, {1, 1}, vp, lp, two, sm.spec), ErrChannelCode);
    // The second channel's null pointer is reported although the third has a bad count as well:
    // pointers and counts are tested channel by channel.
    EXPECT_EQ(wyqiLUT_Init_16s(interp, LayoutC3, {1, 1}, vnull, lp, n1, sm.spec), ErrNullPointer);
    EXPECT_EQ(wyqiLUT_Init_8u(interp, LayoutC3, {1, 1}, vp, lp, n1, sm.spec), ErrLutLevels);
    EXPECT_EQ(wyqiLUT_Init_8u(interp, LayoutC4, {1, 1}, vp, lp, n1, sm.spec), ErrLutLevels);
    EXPECT_EQ(wyqiLUT_Init_8u(interp, LayoutAC4, {1, 1}, vp, lp, n1, sm.spec), ErrLutLevels);
  }
  // AC4 never reads index 3.
  const int32_t ac4n[3] = {2, 2, 2};
  // ac4n has just three elements, so reading a fourth count would run off the array.
  EXPECT_EQ(wyqiLUT_Init_16u(LutCubic, LayoutAC4, {1, 1}, vp, lp, ac4n, sm.spec), StatusOk);
  Wyq16u px[4] = {1, 2, 3, 4}, out[4] = {9, 9, 9, 9};
  EXPECT_EQ(wyqiLUT_16u_AC4R(nullptr, 8, out, 8, {1, 1}, sm.spec), ErrNullPointer);
  EXPECT_EQ(wyqiLUT_16u_AC4R(px, 8, out, 8, {1, 1}, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiLUT_16u_AC4R(px, 0, out, 8, {0, 1}, sm.spec), ErrStep);
  EXPECT_EQ(wyqiLUT_16u_AC4R(px, 8, out, -8, {0, 1}, sm.spec), ErrStep);
  // With height 0 too the null spec is reported first; the next call, with a good spec, reports
  // the size.
  EXPECT_EQ(wyqiLUT_16u_AC4R(px, 8, out, 8, {1, 0}, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiLUT_16u_AC4R(px, 8, out, 8, {1, 0}, sm.spec), ErrSize);
  EXPECT_EQ(wyqiLUT_16u_AC4IR(px, 0, {1, 1}, sm.spec), ErrStep);
  // A spec of another layout or type, or none, is ErrBadArgument.
  EXPECT_EQ(wyqiLUT_16u_C4R(px, 8, out, 8, {1, 1}, sm.spec), ErrBadArgument);
  EXPECT_EQ(wyqiLUT_16s_AC4R(reinterpret_cast<Wyq16s*>(px), 8, reinterpret_cast<Wyq16s*>(out), 8, {1, 1}, sm.spec), ErrBadArgument);
  // The calls refused above must have left the spec usable. Two levels make the cubic a line:
  // input 1 gives 0.01 + 5.5 = 5.51, so 5, and alpha keeps its 9.
  EXPECT_EQ(wyqiLUT_16u_AC4R(px, 8, out, 8, {1, 1}, sm.spec), StatusOk);
  EXPECT_EQ(out[0], 5);
  EXPECT_EQ(out[3], 9);
  // With its first 64 bytes overwritten the block can no longer be recognised as a spec, and both
  // applies have to refuse it.
  std::memset(sm.spec, 0x5A, 64);
  EXPECT_EQ(wyqiLUT_16u_AC4R(px, 8, out, 8, {1, 1}, sm.spec), ErrBadArgument);
  EXPECT_EQ(wyqiLUT_32f_C1IR(reinterpret_cast<Wyq32f*>(px), 8, {1, 1}, sm.spec), ErrBadArgument);
}

// A failing Init of every kind leaves the spec it overwrote mapping as before.
TEST(ImageLut, FailedReinitKeepsSpec) {
  // Input 1 maps to 5 with the first description and to 70 with the second, so the result shows
  // which of them the spec follows.
  const Wyq32s lv[2] = {0, 100}, vv[2] = {5, 6}, lv2[2] = {0, 200}, vv2[2] = {70, 80};
  const Wyq32s* lp[4] = {lv, lv, lv, lv};
  const Wyq32s* vp[4] = {vv, vv, vv, vv};
  const Wyq32s* lp2[4] = {lv2, lv2, lv2, lv2};
  const Wyq32s* vp2[4] = {vv2, vv2, vv2, vv2};
  const int32_t two[4] = {2, 2, 2, 2}, bad[4] = {2, 2, 2, 1}, bad3[4] = {2, 2, 1, 2};
  for (int layout : {LayoutC1, LayoutC3, LayoutC4})
    for (int interp : {LutNearest, LutLinear, LutCubic}) {
      SpecMem sm(kFixed + 131072 * 4 + 4096);
      ASSERT_EQ(wyqiLUT_Init_16u(interp, layout, {1, 1}, vp, lp, two, sm.spec), StatusOk);
      const int32_t* n = layout == LayoutC1 ? two : bad;  // C1 with the second channel never read
      const Wyq32s* badv[4] = {vv2, vv2, vv2, nullptr};
      // Each layout fails at its last channel, after the earlier ones have passed their tests: C1
      // on a count of 1, C3 on the third count, C4 on the null values of the fourth. An Init that
      // wrote while still checking would be caught here.
      const StatusCode st = layout == LayoutC1 ? wyqiLUT_Init_16u(interp, layout, {1, 1}, vp2, lp2, bad + 3, sm.spec)
                                               : layout == LayoutC3 ? wyqiLUT_Init_16u(interp, layout, {1, 1}, vp2, lp2, bad3, sm.spec)
                                                                    : wyqiLUT_Init_16u(interp, layout, {1, 1}, badv, lp2, n, sm.spec);
      ASSERT_NE(st, StatusOk);
      std::vector<Wyq16u> img(4 * 70 * 70, 1), out(img.size());
      for (int h : {1, 70}) {  // the direct search and the map
        // The C3 and C4 layout codes are used as channel counts.
        const int ch = layout == LayoutC1 ? 1 : layout;
        const StatusCode a = layout == LayoutC1 ? wyqiLUT_16u_C1R(img.data(), 140, out.data(), 140, {70, h}, sm.spec)
                             : layout == LayoutC3 ? wyqiLUT_16u_C3R(img.data(), 140 * 3, out.data(), 140 * 3, {70, h}, sm.spec)
                                                  : wyqiLUT_16u_C4R(img.data(), 140 * 4, out.data(), 140 * 4, {70, h}, sm.spec);
        ASSERT_EQ(a, StatusOk);
        // The first sample of the last row; all inputs are 1, and nearest as well as the line give
        // 5.
        EXPECT_EQ(out[ch * 70 * (h - 1)], 5) << layout << " " << interp;
      }
    }
  // 32f: a later channel's missing pointer.
  const Wyq32f fl[2] = {0, 1}, fv[2] = {0, 10};
  const Wyq32f* flp[4] = {fl, fl, fl, fl};
  const Wyq32f* fvp[4] = {fv, fv, fv, fv};
  const Wyq32f* fbad[4] = {fv, fv, nullptr, fv};
  SpecMem sm(kFixed + 4096);
  ASSERT_EQ(wyqiLUT_Init_32f(LutLinear, LayoutC3, {1, 1}, fvp, flp, two, sm.spec), StatusOk);
  // Had the new levels been taken over, 0.5 would lie past the last one, 0.25, and come back
  // unchanged instead of as 5.
  const Wyq32f fl2[2] = {0, 0.25f};
  const Wyq32f* flp2[4] = {fl2, fl2, fl2, fl2};
  ASSERT_EQ(wyqiLUT_Init_32f(LutNearest, LayoutC3, {1, 1}, fbad, flp2, two, sm.spec), ErrNullPointer);
  Wyq32f p[3] = {0.5f, 0.5f, 0.5f};
  ASSERT_EQ(wyqiLUT_32f_C3IR(p, 12, {1, 1}, sm.spec), StatusOk);
  EXPECT_EQ(p[0], 5.0f);
  EXPECT_EQ(p[2], 5.0f);
}

// Every layout, R and IR, over region shapes, against the reference map; AC4 keeps alpha.
template <class T, class R, class I>
void sweepLayout(int interp, int layout, int N, R r, I ir, uint64_t seed) {
  // C channels have maps and N samples make a pixel; for AC4 these are 3 and 4.
  const int C = layout == LayoutAC4 ? 3 : N;
  // The direct search of small 16-bit nearest C1 and C3 regions follows the map for rising levels only.
  const bool rising = sizeof(T) == 2 && interp == LutNearest && (layout == LayoutC1 || layout == LayoutC3);
  Desc d = randomDesc<T>(C, seed, interp == LutCubic ? 4 : 2, rising);
  int32_t size = 0;
  ASSERT_EQ(wyqiLUT_GetSize(interp, elemOf<T>(), layout, {1, 1}, d.n, &size), StatusOk);
  // The offset follows the seed and is not rounded, so specs also start at addresses that are not
  // multiples of a pointer's size.
  SpecMem sm(size, seed % 64);
  ASSERT_EQ(initT<T>(interp, layout, d.vp, d.lp, d.n, sm.spec), StatusOk);
  std::mt19937_64 g(seed);
  std::vector<std::vector<int64_t>> ref(C);
  const int64_t count = Dom<T>::hi - Dom<T>::lo + 1;
  // The cubic form holds for the spec as a whole: one channel with fewer than four levels makes
  // every channel linear.
  bool allFour = true;
  for (int c = 0; c < C; ++c) allFour = allFour && d.L[c].size() >= 4;
  for (int c = 0; c < C; ++c) {
    ref[c].resize(count);
    // The reference is worked out once per input and then looked up, as refEntry would be slow to
    // run for each sample of every shape.
    for (int64_t x = 0; x < count; ++x) ref[c][x] = refEntry<T>(interp, d.V[c], d.L[c], allFour, x + Dom<T>::lo);
  }
  for (int h = 1; h <= 5; h += 2)
    for (int w = 1; w <= 131; w += (w < 20 ? 1 : 9)) {
      // The byte offset is cut down to whole elements: width 4 and height 1 give 29, which is 28
      // for 16-bit samples.
      const size_t off = (w * 7 + h) % 64 / sizeof(T) * sizeof(T);
      std::vector<T> srcv(size_t(N) * w * h + 16);
      T* src = srcv.data();
      for (auto& v : srcv) {
        // Values near the levels and anywhere in the domain.
        const int64_t lv = d.L[g() % C][0] + int64_t(g() % 7) - 3;
        // Half of the samples lie within 3 of some channel's first level, clamped to the domain,
        // where an interval off by one would show; the others come from the whole domain.
        v = T(g() % 2 ? clampI(lv, Dom<T>::lo, Dom<T>::hi) : Dom<T>::lo + int64_t(g() % uint64_t(count)));
      }
      SentinelImage<T> dst(N * w, h, 8 + off, off);
      // A known pattern goes in first, so that the alpha samples AC4 must not write can be tested
      // for the very value they had.
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < N * w; ++x) dst.row(y)[x] = T(x * 31 + y);
      ASSERT_EQ(r(src, N * w * int(sizeof(T)), dst.data(), dst.step(), Size2D{w, h}, sm.spec), StatusOk);
      EXPECT_TRUE(dst.intact());
      std::vector<T> inpl(srcv.begin(), srcv.end());
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < N * w; ++x) {
          const int c = x % N;
          const T s = src[y * N * w + x];
          const int64_t want = c < C ? ref[c][int64_t(s) - Dom<T>::lo] : int64_t(T(x * 31 + y));
          ASSERT_EQ(int64_t(dst.row(y)[x]), want) << "layout " << layout << " interp " << interp << " w " << w << " h " << h << " x " << x;
        }
      ASSERT_EQ(ir(inpl.data(), N * w * int(sizeof(T)), Size2D{w, h}, sm.spec), StatusOk);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < N * w; ++x) {
          const int c = x % N;
          // In place the alpha to be kept is the source's own; the other samples are compared with
          // the results already verified above.
          const T want = c < C ? dst.row(y)[x] : src[y * N * w + x];
          ASSERT_EQ(inpl[y * N * w + x], want) << "in place, layout " << layout << " w " << w;
        }
    }
}

// Seeds 10 apart for each layout keep the descriptions of the layouts different; t names the
// functions and T is the element type.
#define WYQ_T_SWEEP(t, T, seed)                                                                          \
  for (int interp : {LutNearest, LutLinear, LutCubic}) {                                                \
    sweepLayout<T>(interp, LayoutC1, 1, wyqiLUT_##t##_C1R, wyqiLUT_##t##_C1IR, seed + interp);          \
    sweepLayout<T>(interp, LayoutC3, 3, wyqiLUT_##t##_C3R, wyqiLUT_##t##_C3IR, seed + 10 + interp);     \
    sweepLayout<T>(interp, LayoutC4, 4, wyqiLUT_##t##_C4R, wyqiLUT_##t##_C4IR, seed + 20 + interp);     \
    sweepLayout<T>(interp, LayoutAC4, 4, wyqiLUT_##t##_AC4R, wyqiLUT_##t##_AC4IR, seed + 30 + interp);  \
  }

TEST(ImageLut, EveryLayoutAndShape8u) { WYQ_T_SWEEP(8u, Wyq8u, 100) }
TEST(ImageLut, EveryLayoutAndShape16u) { WYQ_T_SWEEP(16u, Wyq16u, 200) }
TEST(ImageLut, EveryLayoutAndShape16s) { WYQ_T_SWEEP(16s, Wyq16s, 300) }

// The direct search of small 16-bit nearest C1 and C3 regions equals the map (rising levels).
TEST(ImageLut, DirectSearchEqualsMap) {
  // The outer levels lie outside the 16s domain and two values saturate, so search and map must
  // agree on clipping as well. 900 and 901 enclose a single input.
  std::vector<int32_t> L = {-40000, -7, 3, 900, 901, 30000, 70000}, V = {1, -50000, 7, 80000, 9, 4, 0};
  for (int layout : {LayoutC1, LayoutC3}) {
    const int N = layout == LayoutC1 ? 1 : 3;
    Desc d;
    for (int c = 0; c < N; ++c) d.L.push_back(L), d.V.push_back(V);
    d.bind();
    SpecMem sm(kFixed + 131072 * 3 + 1024);
    ASSERT_EQ(wyqiLUT_Init_16s(LutNearest, layout, {1, 1}, d.vp, d.lp, d.n, sm.spec), StatusOk);
    std::mt19937_64 g(5);
    std::vector<Wyq16s> img(N * 65 * 64);
    // Three samples in four lie within 2 of one of the first six levels. Around -40000 the cast
    // wraps to about 25536, still a valid input.
    for (auto& v : img) v = Wyq16s(g() % 4 ? L[g() % 6] + int(g() % 5) - 2 : int(g()));
    std::vector<Wyq16s> a(img.size()), b(img.size());
    const int step = N * 65 * 2;
    // Both widths use the same image and step, so the narrower call sees the same pixels without
    // the last column.
    auto run = [&](Wyq16s* out, int w) {
      return N == 1 ? wyqiLUT_16s_C1R(img.data(), step, out, step, {w, 64}, sm.spec)
                    : wyqiLUT_16s_C3R(img.data(), step, out, step, {w, 64}, sm.spec);
    };
    ASSERT_EQ(run(a.data(), 64), StatusOk);  // 4096 pixels: search
    ASSERT_EQ(run(b.data(), 65), StatusOk);  // 4160: map
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64 * N; ++x) ASSERT_EQ(a[y * 65 * N + x], b[y * 65 * N + x]) << y << " " << x;
  }
}

TEST(ImageLut, Float) {
  // The vectors are parameters and are gone once init returns, so the later lookups can rest only
  // on what the spec itself holds.
  auto init = [](int interp, int layout, std::vector<std::vector<float>> L, std::vector<std::vector<float>> V, SpecMem& sm) {
    const Wyq32f* lp[4];
    const Wyq32f* vp[4];
    int32_t n[4];
    for (size_t c = 0; c < L.size(); ++c) lp[c] = L[c].data(), vp[c] = V[c].data(), n[c] = int32_t(L[c].size());
    int32_t size = 0;
    EXPECT_EQ(wyqiLUT_GetSize(interp, Elem32f, layout, {1, 1}, n, &size), StatusOk);
    EXPECT_LE(size, int32_t(sm.mem.size() - 64));
    return wyqiLUT_Init_32f(interp, layout, {1, 1}, vp, lp, n, sm.spec);
  };
  auto map1 = [](SpecMem& sm, float v) {
    float o = -1;
    EXPECT_EQ(wyqiLUT_32f_C1R(&v, 4, &o, 4, {1, 1}, sm.spec), StatusOk);
    return o;
  };
  SpecMem sm(4096, 24);
  ASSERT_EQ(init(LutLinear, LayoutC1, {{0, 1}}, {{0, 10}}, sm), StatusOk);
  EXPECT_EQ(map1(sm, 0.5f), 5.0f);
  // The last level belongs to no interval, and so 1.0 comes back as it is instead of as 10.
  EXPECT_EQ(map1(sm, 1.0f), 1.0f);
  EXPECT_EQ(map1(sm, -0.1f), -0.1f);
  const uint32_t nanBits = 0x7FC12345u;
  float qnan;
  std::memcpy(&qnan, &nanBits, 4);
  const float got = map1(sm, qnan);
  uint32_t gotBits;
  std::memcpy(&gotBits, &got, 4);
  // A NaN lies in no interval and must pass through with its payload; the bits are compared
  // because NaN is not equal to itself.
  EXPECT_EQ(gotBits, nanBits);
  ASSERT_EQ(init(LutLinear, LayoutC1, {{0, 3}}, {{0, 1}}, sm), StatusOk);
  EXPECT_EQ(map1(sm, 1.0f), 1.0f / 3.0f);
  // The four points lie on the cube of x, which the cubic must reproduce exactly: 0.5 gives 0.125
  // and 2.5 gives 15.625.
  ASSERT_EQ(init(LutCubic, LayoutC1, {{0, 1, 2, 3}}, {{0, 1, 8, 27}}, sm), StatusOk);
  EXPECT_EQ(map1(sm, 0.5f), 0.125f);
  EXPECT_EQ(map1(sm, 1.5f), 3.375f);
  EXPECT_EQ(map1(sm, 2.5f), 15.625f);
  EXPECT_EQ(map1(sm, 3.0f), 3.0f);
  ASSERT_EQ(init(LutCubic, LayoutC1, {{0, 1, 2, 3, 4}}, {{0, 1, 8, 27, 64}}, sm), StatusOk);
  EXPECT_EQ(map1(sm, 2.5f), 15.625f);
  EXPECT_EQ(map1(sm, 3.5f), 42.875f);
  // Three levels fall back to the line, which gives 5 at 0.5; a parabola through the three points
  // would give 7.5.
  ASSERT_EQ(init(LutCubic, LayoutC1, {{0, 1, 2}}, {{0, 10, 0}}, sm), StatusOk);
  EXPECT_EQ(map1(sm, 0.5f), 5.0f);
  // The interval from 2 to 2 is empty, so 2.0 belongs to the one after it and takes its value, 3.
  ASSERT_EQ(init(LutNearest, LayoutC1, {{0, 2, 2, 4}}, {{1, 2, 3, 4}}, sm), StatusOk);
  EXPECT_EQ(map1(sm, 2.0f), 3.0f);
  EXPECT_EQ(map1(sm, 1.0f), 1.0f);
  EXPECT_EQ(map1(sm, 4.0f), 4.0f);
  // Cubic C3 with a channel of three levels: every channel linear; AC4 keeps alpha; in place.
  const std::vector<float> l5 = {0, 1, 2, 3, 4}, v5 = {0, 1, 8, 27, 64}, l3 = {0, 2, 4}, v3 = {0, 20, 0};
  // The third channel's three levels make the first two linear as well: 2.5 gives 8 + 0.5 x 19 =
  // 17.5, not the cubic's 15.625.
  ASSERT_EQ(init(LutCubic, LayoutAC4, {l5, l5, l3}, {v5, v5, v3}, sm), StatusOk);
  float px[8] = {2.5f, 0.5f, 1.0f, 77.0f, -1.0f, 4.0f, 3.0f, 78.0f}, out[8] = {0, 0, 0, -5, 0, 0, 0, -6};
  ASSERT_EQ(wyqiLUT_32f_AC4R(px, 32, out, 32, {2, 1}, sm.spec), StatusOk);
  const float want[8] = {17.5f, 0.5f, 10.0f, -5, -1.0f, 4.0f, 10.0f, -6};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], want[i]) << i;
  ASSERT_EQ(wyqiLUT_32f_AC4IR(px, 32, {2, 1}, sm.spec), StatusOk);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(px[i], i % 4 == 3 ? (i == 3 ? 77.0f : 78.0f) : want[i]) << i;
  // C4 with four cubic channels over a few rows with a step above the row.
  const std::vector<float> lc = {0, 1, 2, 3}, vc = {0, 1, 8, 27};
  ASSERT_EQ(init(LutCubic, LayoutC4, {lc, lc, lc, lc}, {vc, vc, vc, vc}, sm), StatusOk);
  std::vector<float> img(3 * 20, 0.5f), res(3 * 20, 0);
  ASSERT_EQ(wyqiLUT_32f_C4R(img.data(), 80, res.data(), 80, {4, 3}, sm.spec), StatusOk);
  // Four pixels fill 16 floats of the 20 in a step; the last four must keep their zeros.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 20; ++x) EXPECT_EQ(res[y * 20 + x], x < 16 ? 0.125f : 0.0f);
}

// 32f nearest and linear tables (and cubic ones of two levels, linear) over whole rows, bit for bit
// against the definition: the first interval in index order that holds a value decides (ascending
// levels, levels out of order and repeated ones, channels of different interval counts, more intervals
// than a vector pass takes), values on the levels, NaN, infinities and signed zeros among random ones;
// rows of 1 to 3 x 8 pixels + 1, flush against a guard page on either side, a row step past the row, and
// in place.
float lutDefinition(float v, const std::vector<float>& L, const std::vector<float>& V, bool linear) {
  for (size_t k = 0; k + 1 < L.size(); ++k) {
    // Half open, so a value on a level belongs to the interval that starts there. Equal or falling
    // neighbours hold nothing, and NaN fails both comparisons.
    if (!(L[k] <= v && v < L[k + 1])) continue;
    if (!linear) return V[k];
    const float slope = (V[k + 1] - V[k]) / (L[k + 1] - L[k]);
    // The slope and the distance are rounded to float, while product and sum are formed in double
    // and rounded once at the end. The test compares bits, so other precisions here would no
    // longer match.
    return static_cast<float>(static_cast<double>(v - L[k]) * static_cast<double>(slope) + static_cast<double>(V[k]));
  }
  return v;
}

TEST(ImageLut, FloatRowsAgainstDefinition) {
  std::mt19937_64 g(11);
  // The top 53 bits of the generator scaled by 2^-53, which spreads the values between 0 and 1.
  const auto unit = [&] { return static_cast<float>(static_cast<double>(g() >> 11) * 0x1p-53); };
  using Fn = decltype(&wyqiLUT_32f_C3R);
  using InPlace = decltype(&wyqiLUT_32f_C3IR);
  struct Layout {
    int layout, ch;
    Fn fn;
    InPlace ip;
  };
  const Layout layouts[] = {{LayoutC1, 1, wyqiLUT_32f_C1R, wyqiLUT_32f_C1IR},
                            {LayoutC3, 3, wyqiLUT_32f_C3R, wyqiLUT_32f_C3IR},
                            {LayoutC4, 4, wyqiLUT_32f_C4R, wyqiLUT_32f_C4IR}};
  // Counts the widths over all cases to choose the guard side. There are 25 widths a case, an odd
  // number, so a width that had its guard page before the rows gets it after them in the next
  // case.
  int n = 0;
  for (const Layout& lay : layouts)
    for (int interp : {LutNearest, LutLinear, LutCubic})
      for (int shape = 0; shape < (interp == LutCubic ? 1 : 4); ++shape) {  // cubic of two levels: linear
        // 0: two levels; 1: a few ascending; 2: out of order with repeats; 3: 17 to 20 intervals.
        std::vector<std::vector<float>> L(lay.ch), V(lay.ch);
        for (int c = 0; c < lay.ch; ++c) {
          // In shape 3 the channels have 18 to 21 levels, so the interval counts differ from
          // channel to channel.
          const int levels = shape == 0 ? 2 : shape == 3 ? 18 + c : 2 + int(g() % 6);
          for (int k = 0; k < levels; ++k) {
            // Shape 2 rounds random levels down to integers from a range of eight, which brings
            // repeats and falling steps; the other shapes spread them evenly from -4 to 4.
            L[c].push_back(shape == 2 ? std::floor(unit() * 8 - 4) : -4 + 8.0f * float(k) / float(levels - 1));
            V[c].push_back(unit() * 200 - 100);
          }
        }
        const Wyq32f* lp[4];
        const Wyq32f* vp[4];
        int32_t cnt[4];
        for (int c = 0; c < lay.ch; ++c) lp[c] = L[c].data(), vp[c] = V[c].data(), cnt[c] = int32_t(L[c].size());
        int32_t size = 0;
        ASSERT_EQ(wyqiLUT_GetSize(interp, Elem32f, lay.layout, {1, 1}, cnt, &size), StatusOk);
        SpecMem sm(size);
        ASSERT_EQ(wyqiLUT_Init_32f(interp, lay.layout, {1, 1}, vp, lp, cnt, sm.spec), StatusOk);
        for (int w = 1; w <= 25; ++w, ++n) {
          // Rows of odd width get three floats of padding, the others follow each other directly.
          const int h = 1 + w % 3, row = w * lay.ch, step = 4 * row + (w % 2 ? 12 : 0);
          const Guard side = n % 2 ? Guard::Before : Guard::After;
          wyq::test::GuardedImage<float> src(row, h, step, side), dst(row, h, step, side);
          const float specials[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                    -std::numeric_limits<float>::infinity(), -0.0f, 0.0f};
          for (int y = 0; y < h; ++y)
            for (int i = 0; i < row; ++i) {
              const uint64_t r = g() % 16;
              const std::vector<float>& lc = L[i % lay.ch];
              // One sample in 16 is a special value and three lie exactly on a level of their own
              // channel. The others run from -5 to 5, past the levels on both sides, so unchanged
              // values occur too.
              src.row(y)[i] = r == 0 ? specials[g() % 5] : r < 4 ? lc[g() % lc.size()] : unit() * 10 - 5;
            }
          ASSERT_EQ(lay.fn(src.data(), step, dst.data(), step, {w, h}, sm.spec), StatusOk);
          for (int y = 0; y < h; ++y)
            for (int i = 0; i < row; ++i) {
              const float want = lutDefinition(src.row(y)[i], L[i % lay.ch], V[i % lay.ch], interp != LutNearest);
              // Compared by bits: a NaN would never be equal to itself, and -0.0 would pass for
              // 0.0.
              ASSERT_EQ(std::memcmp(&dst.row(y)[i], &want, 4), 0)
                  << "layout " << lay.ch << " interp " << interp << " shape " << shape << " width " << w << " at " << i
                  << "," << y << ": " << dst.row(y)[i] << " for " << src.row(y)[i] << ", want " << want;
            }
          // This overwrites src, so it has to come after the loop above, which still reads the
          // inputs; dst, verified by then, is what it is compared with.
          ASSERT_EQ(lay.ip(src.data(), step, {w, h}, sm.spec), StatusOk);
          for (int y = 0; y < h; ++y) ASSERT_EQ(std::memcmp(src.row(y), dst.row(y), 4 * size_t(row)), 0) << "in place";
        }
      }
}

// Rows go a register at a time: C1, C3 and C4 rows of 1 to 97 samples (three 32-byte registers of bytes
// and one more), ending flush against a no-access page or starting at each sample of the 32 bytes after
// one, out of place and in place, against the reference entry by entry: 8u an arbitrary map (nearest, one
// level a value), 16u and 16s a line of random rising levels (linear: the map, never the direct search),
// every channel's the same (8-bit: one map for every lane) and with one value of the last channel's
// description changed (each lane its channel's map).
template <class T, class Fn, class InPlace>
void lookupRows(int layout, int ch, Fn fn, InPlace ip, uint64_t seed) {
  std::mt19937_64 g(seed);
  const bool bytes = sizeof(T) == 1;
  Desc one;
  if (bytes) {
    one.L.push_back({}), one.V.push_back({});
    // 257 levels one apart give each byte an interval of its own, so the map can be any table. The
    // last value is never used, as level 256 is past the domain.
    for (int i = 0; i <= 256; ++i) one.L[0].push_back(i), one.V[0].push_back(int32_t(g() % 256));
  } else {
    one = randomDesc<T>(1, seed, 3, true);
  }
  const int interp = bytes ? LutNearest : LutLinear;
  const int64_t count = Dom<T>::hi - Dom<T>::lo + 1;
  for (bool oneApart : {false, true}) {
    // With a single channel there is no other for it to differ from.
    if (oneApart && ch == 1) continue;
    Desc d;
    for (int c = 0; c < ch; ++c) d.L.push_back(one.L[0]), d.V.push_back(one.V[0]);
    // For the 16-bit types, changing the second level's value tilts the lines on both sides of it.
    if (oneApart) d.V[ch - 1][bytes ? 200 : 1] += 7;  // 8u: an entry past the first half
    d.bind();
    std::vector<std::vector<int64_t>> ref(ch, std::vector<int64_t>(count));
    for (int c = 0; c < ch; ++c)
      for (int64_t x = 0; x < count; ++x) ref[c][x] = refEntry<T>(interp, d.V[c], d.L[c], false, x + Dom<T>::lo);
    int32_t size = 0;
    ASSERT_EQ(wyqiLUT_GetSize(interp, elemOf<T>(), layout, {1, 1}, d.n, &size), StatusOk);
    SpecMem sm(size);
    ASSERT_EQ(initT<T>(interp, layout, d.vp, d.lp, d.n, sm.spec), StatusOk);
    GuardedArena src, dst;
    // C3 and C4 rows stop at 96 samples, the largest multiple of 3 and 4 within 97; C1 reaches 97.
    for (int w = 1; ch * w <= 97; ++w) {
      const int row = ch * w;
      const size_t n = size_t(row);
      std::vector<T> in(n), want(n);
      for (size_t i = 0; i < n; ++i) {
        in[i] = T(Dom<T>::lo + int64_t(g() % uint64_t(count)));
        want[i] = T(ref[i % ch][int64_t(in[i]) - Dom<T>::lo]);
      }
      for (Guard side : {Guard::After, Guard::Before})
        for (int off = 0; off < (side == Guard::Before ? 32 : 1); off += int(sizeof(T))) {
          // The room asked for is off bytes longer than the row, and the row is placed at its end.
          // With the guard before it, the start moves through 32 bytes one sample at a time; with
          // the guard after it, off stays 0.
          T* s = reinterpret_cast<T*>(src.roomBytes(n * sizeof(T) + off, side) + off);
          T* o = reinterpret_cast<T*>(dst.roomBytes(n * sizeof(T) + off, side) + off);
          std::memcpy(s, in.data(), n * sizeof(T));
          guardNote("lookup rows, %d-byte samples, %d channels, width %d, one apart %d, %s, offset %d", int(sizeof(T)),
                    ch, w, int(oneApart), side == Guard::After ? "end flush" : "start after the guard", off);
          const int step = row * int(sizeof(T));
          ASSERT_EQ(fn(s, step, o, step, {w, 1}, sm.spec), StatusOk);
          // The first pass judges the call with its own destination; o is then refilled with the
          // inputs, and the second pass judges the call in place.
          for (int pass = 0; pass < 2; ++pass) {
            size_t i = 0;
            while (i < n && o[i] == want[i]) ++i;
            // The message is only formed on failure, when i is below n, so o[n] is not read.
            ASSERT_EQ(i, n) << (pass ? "in place, " : "") << ch << " channels, width " << w << ", one apart " << oneApart
                            << ": sample " << i << " is " << int64_t(o[i]) << " for " << int64_t(in[i]) << ", want "
                            << int64_t(want[i]);
            if (pass) break;
            std::memcpy(o, in.data(), n * sizeof(T));
            ASSERT_EQ(ip(o, step, {w, 1}, sm.spec), StatusOk);
          }
        }
    }
  }
}

#define WYQ_T_ROWS(t, T, seed)                                                               \
  lookupRows<T>(LayoutC1, 1, wyqiLUT_##t##_C1R, wyqiLUT_##t##_C1IR, seed);                  \
  lookupRows<T>(LayoutC3, 3, wyqiLUT_##t##_C3R, wyqiLUT_##t##_C3IR, seed + 1);              \
  lookupRows<T>(LayoutC4, 4, wyqiLUT_##t##_C4R, wyqiLUT_##t##_C4IR, seed + 2);

TEST(ImageLut, RowsEveryLengthAndStart) {
  WYQ_T_ROWS(8u, Wyq8u, 5)
  WYQ_T_ROWS(16u, Wyq16u, 15)
  WYQ_T_ROWS(16s, Wyq16s, 25)
}

TEST(ImageLut, BuildsAgree) {
  // At least five levels in each channel keep the cubic form in use.
  Desc d = randomDesc<Wyq16s>(3, 77, 5);
  int32_t size = 0;
  ASSERT_EQ(wyqiLUT_GetSize(LutCubic, Elem16s, LayoutC3, {1, 1}, d.n, &size), StatusOk);
  SpecMem sm(size);
  ASSERT_EQ(wyqiLUT_Init_16s(LutCubic, LayoutC3, {1, 1}, d.vp, d.lp, d.n, sm.spec), StatusOk);
  std::mt19937_64 g(3);
  const int w = 67, h = 3;
  std::vector<Wyq16s> img(3 * w * h);
  for (auto& v : img) v = Wyq16s(g());
  // Only the lookup goes through f. The spec was filled once by the Init called directly above, so
  // each f has to read the same block the same way.
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiLUT_16s_C3R", img.size(), [&](decltype(&wyqiLUT_16s_C3R) f, Wyq16s* out) {
    return f(img.data(), 6 * w, out, 6 * w, {w, h}, sm.spec);
  }));
  Desc e = randomDesc<Wyq8u>(1, 78, 4);
  // The 8u C1 size that SizesAndChecks establishes for all three interpolations.
  SpecMem s8(kFixed + 256);
  ASSERT_EQ(wyqiLUT_Init_8u(LutCubic, LayoutC1, {1, 1}, e.vp, e.lp, e.n, s8.spec), StatusOk);
  std::vector<Wyq8u> b(256 * 2);
  // 7 is odd, so its multiples modulo 256 pass through every byte value once in each row of 256.
  for (size_t i = 0; i < b.size(); ++i) b[i] = Wyq8u(i * 7);
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiLUT_8u_C1R", b.size(), [&](decltype(&wyqiLUT_8u_C1R) f, Wyq8u* out) {
    return f(b.data(), 256, out, 256, {256, 2}, s8.spec);
  }));
}

}  // namespace
