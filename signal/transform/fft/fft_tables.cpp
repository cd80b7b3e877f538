// FFT tables: the static quarter-wave sine tables, the computed base table, the radix-4 twiddle table, the
// recombination tables of the real kinds and the bit-reversal index tables. Every twiddle is a copy of a
// base-table entry (with its sign flipped where the angle's quadrant asks), so factors of different stages
// and of the recombination agree exactly.
#include <string.h>

#include "signal/math/scalar_math.h"
#include "signal/transform/fft/fft.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace fft {

namespace {

// sin(2 pi k / 1024), evaluated in extended precision at compile time and rounded once.
template <class T, int Size>
struct FixTable {
  T v[Size];
};
template <class T, int Size>
constexpr FixTable<T, Size> makeFix() {
  FixTable<T, Size> t{};
  for (int k = 0; k <= 256; ++k)
    t.v[k] = static_cast<T>(__builtin_sinl(2 * 3.141592653589793238462643383279502884L * k / 1024));
  return t;
}
constexpr FixTable<double, 260> kFix64 = makeFix<double, 260>();
constexpr FixTable<float, 264> kFix32 = makeFix<float, 264>();

// The low `bits` bits of x reversed, 0 <= bits <= 31 (x below 2^bits): the whole word reversed by
// swapping halves, bytes, nibbles, pairs and bits, then moved down; straight-line, so table loops
// vectorise.
inline uint32_t revBits(uint32_t x, int bits) {
  x = (x >> 16) | (x << 16);
  x = ((x >> 8) & 0x00ff00ffu) | ((x & 0x00ff00ffu) << 8);
  x = ((x >> 4) & 0x0f0f0f0fu) | ((x & 0x0f0f0f0fu) << 4);
  x = ((x >> 2) & 0x33333333u) | ((x & 0x33333333u) << 2);
  x = ((x >> 1) & 0x55555555u) | ((x & 0x55555555u) << 1);
  return (x >> (31 - bits)) >> 1;  // the word's bit 0 is x's bit 31, zero
}

// table[i] = rev(i) << shift for i < 2^bits (rev over the low `bits` bits; rev(i) << shift stays below
// 2^31): built by doubling, since rev(i + 2^t) = rev(i) + 2^(bits - 1 - t) for i < 2^t, each step one
// pass of adds over the entries made so far.
inline void reversedTimes(int bits, int shift, int32_t* table) {
  table[0] = 0;
  for (int t = 0; t < bits; ++t) {
    const int32_t add = int32_t{1} << (bits - 1 - t + shift);
    const int64_t half = int64_t{1} << t;
    for (int64_t i = 0; i < half; ++i) table[half + i] = table[i] + add;
  }
}

template <class T, class P>
inline T* endAligned(P* last) {
  return reinterpret_cast<T*>(alignUp64(reinterpret_cast<uintptr_t>(last)));
}

// The factors cos(2 pi j / L) and -sin(2 pi j / L), 0 <= j < L, copied from the base table with its
// entries T[m] = sin(2 pi m / 2^B); h = 2^B / L. An index on a quadrant boundary belongs to the lower
// quadrant; a negated zero entry is -0.0.
template <class T>
struct Factors {
  const T* t;
  int64_t h, q;  // q = L/4
  T c(int64_t j) const {
    if (j <= q) return t[(q - j) * h];
    if (j <= 2 * q) return -t[(j - q) * h];
    if (j <= 3 * q) return -t[(3 * q - j) * h];
    return t[(j - 3 * q) * h];
  }
  T s(int64_t j) const {
    if (j <= q) return -t[j * h];
    if (j <= 2 * q) return -t[(2 * q - j) * h];
    if (j <= 3 * q) return t[(j - 2 * q) * h];
    return t[(4 * q - j) * h];
  }
};

// groups x S values: group g holds sign * src[b (g S + l)], l < S, at o + g pitch (one 16-byte register a
// group). Strides |b| of 1 and 2 load whole registers and move lanes; the others assemble the lanes one
// by one. Only entries the group takes are read. Multiplying by sign = +-1 is exact, as in the entry-wise
// form.
template <int S, class T>
void stridedGroups(const T* src, int64_t b, T sign, T* o, int64_t pitch, int64_t groups) {
  using V = simd::Vec<T, 16>;
  static_assert(S * sizeof(T) == 16, "one register a group");
  const V sg = simd::splat<V>(sign);
  const int64_t adv = b * S;
  const auto each = [&](auto pick) {
    for (int64_t g = 0; g < groups; ++g, src += adv, o += pitch) simd::store(o, sg * pick(src));
  };
  if constexpr (S == 4) {
    switch (b) {
      case 1: return each([](const T* s) { return simd::load<V>(s); });
      case -1:
        return each([](const T* s) {
          const V x = simd::load<V>(s - 3);
          return __builtin_shufflevector(x, x, 3, 2, 1, 0);
        });
      case 2:
        return each([](const T* s) {
          const V x = simd::load<V>(s), y = simd::load<V>(s + 3);  // s[0..3], s[3..6]
          return __builtin_shufflevector(x, y, 0, 2, 5, 7);
        });
      case -2:
        return each([](const T* s) {
          const V x = simd::load<V>(s - 6), y = simd::load<V>(s - 3);  // s[-6..-3], s[-3..0]
          return __builtin_shufflevector(x, y, 7, 5, 2, 0);
        });
      default: break;
    }
    return each([b](const T* s) { return V{s[0], s[b], s[2 * b], s[3 * b]}; });
  } else {
    if (b == 1) return each([](const T* s) { return simd::load<V>(s); });
    if (b == -1)
      return each([](const T* s) {
        const V x = simd::load<V>(s - 1);
        return __builtin_shufflevector(x, x, 1, 0);
      });
    return each([b](const T* s) { return V{s[0], s[b]}; });
  }
}

// f.c(m j) (kSine false) or f.s(m j) for first <= j < first + count, m j <= 4q, in the slots of a layout
// of groups of S consecutive slots (slot k % S of group k / S for k = j - first, groups `pitch` apart from
// out): the index range is split where m j crosses a quadrant boundary (a boundary index belongs to the
// lower quadrant, as in c and s), each run a strided copy with one sign; the same values as the
// entry-wise forms.
template <bool kSine, int S, class T>
void factorRuns(const Factors<T>& f, int64_t m, int64_t count, T* out, int64_t pitch, int64_t first = 0) {
  const int64_t q = f.q, h = f.h, stop = first + count;
  // Quadrant i: the table index a + b m j, negated or not.
  constexpr int64_t kA[2][4] = {{1, -1, 3, -3}, {0, 2, -2, 4}};  // times q
  constexpr int64_t kB[2][4] = {{-1, 1, -1, 1}, {1, -1, 1, -1}};
  constexpr bool kNeg[2][4] = {{false, true, true, false}, {true, true, false, false}};
  int64_t j = first;
  for (int i = 0; i < 4 && j < stop; ++i) {
    int64_t end = (i + 1) * q / m + 1;  // first j with m j above (i + 1) q
    if (end > stop) end = stop;
    const int64_t a = kA[kSine][i] * q * h, b = kB[kSine][i] * m * h;
    const T sign = kNeg[kSine][i] ? T(-1) : T(1);  // exact, and -1 * 0 = -0 as a negation gives
    const auto one = [&](int64_t j) {
      const int64_t k = j - first;
      out[k / S * pitch + k % S] = sign * f.t[a + b * j];
    };
    for (; j < end && (j - first) % S; ++j) one(j);
    const int64_t groups = (end - j) / S;
    if (groups > 0) {
      stridedGroups<S>(f.t + (a + b * j), b, sign, out + (j - first) / S * pitch, pitch, groups);
      j += groups * S;
    }
    for (; j < end; ++j) one(j);
  }
}

template <class T>
T* baseTable(int order, T* table) {
  const int64_t n = int64_t{1} << order, q = n / 4, e = n / 8;
  const double x = 2 * 3.141592653589793 / static_cast<double>(n);
  // Entry k up to N/8 is the sine of the angle k x, entry q - k above it the cosine of the same angle
  // (a float table takes the angle rounded to float first); both come from one reduction per angle, with
  // the bits of one call per entry. Angles j = 0 .. last: sines for j <= e, cosines for j < q - e (which
  // is e from order 3 on; order 2 has one cosine and no sine past j = 0).
  const int64_t last = e > q - e - 1 ? e : q - e - 1;
  constexpr int64_t kBlock = 256;
  double a[kBlock], sn[kBlock], cs[kBlock];
  for (int64_t j0 = 0; j0 <= last; j0 += kBlock) {
    const int64_t m = last + 1 - j0 < kBlock ? last + 1 - j0 : kBlock;
    // j < 2^27: the 32-bit index converts to the same double, and converts a register at a time.
    const int32_t jb = static_cast<int32_t>(j0);
    for (int32_t i = 0; i < static_cast<int32_t>(m); ++i) {
      a[i] = static_cast<double>(jb + i) * x;
      if constexpr (sizeof(T) == 4) a[i] = static_cast<double>(static_cast<float>(a[i]));
    }
    wyqsSinCosMany(a, sn, cs, m);
    const int64_t ms = e + 1 - j0 < m ? e + 1 - j0 : m, mc = q - e - j0 < m ? q - e - j0 : m;
    for (int64_t i = 0; i < ms; ++i) table[j0 + i] = static_cast<T>(sn[i]);
    T* rev = table + (q - j0);
    for (int64_t i = 0; i < mc; ++i) rev[-i] = static_cast<T>(cs[i]);
  }
  return endAligned<T>(table + q + 1);
}

template <class T>
T* twiddleL1(int order, const T* base, int baseOrder, T* table) {
  const int64_t n = int64_t{1} << order;
  if (n <= 8) return table;
  T* p = table;
  const bool odd = order & 1;
  // Per group of step indices k: c(k), s(k), c(2k), s(2k), c(3k), s(3k), step values each.
  constexpr int step = sizeof(T) == 8 ? 2 : 4;  // one register of factors
  auto stage = [&](int64_t len) {
    const Factors<T> f{base, (int64_t{1} << baseOrder) / len, len / 4};
    const int64_t q = len / 4;  // a multiple of step
    for (int m = 1; m <= 3; ++m) {
      factorRuns<false, step>(f, m, q, p + 2 * (m - 1) * step, 6 * step);
      factorRuns<true, step>(f, m, q, p + (2 * m - 1) * step, 6 * step);
    }
    p += 6 * q;
  };
  if constexpr (sizeof(T) == 8) {
    for (int64_t len = odd ? 32 : 16; len <= n; len *= 4) stage(len);
  } else {
    for (int64_t len = 16; len <= (odd ? n / 2 : n); len *= 4) stage(len);
    if (odd) {
      // Per group of four: c(k), s(k).
      const Factors<T> f{base, (int64_t{1} << baseOrder) / n, n / 4};
      factorRuns<false, 4>(f, 1, n / 2, p, 8);
      factorRuns<true, 4>(f, 1, n / 2, p + 4, 8);
      p += n;
    }
  }
  return endAligned<T>(table + 2 * n);
}

// Records of the pairs k, k + 1 (k odd, 1 .. last - 1) of the factors a(cos t_k), b(sin t_k), with
// cos t_k = base[(q - k) h] and sin t_k = base[k h]: double (a k, a k+1, b k, b k+1), float (a k+1, b k+1,
// a k, b k); with a second table, the same records of a2, b2 there from the same loads. kH is h when known
// at compile time (1 for every order that has a base table of its own), 0 otherwise; unit steps let the
// loop run in registers.
template <int64_t kH, class T, class A, class B, class A2, class B2>
T* recRecords(const T* base, int64_t q, int64_t h, int64_t last, T* __restrict table, A a, B b,
              T* __restrict table2, A2 a2, B2 b2) {
  const int64_t hh = kH ? kH : h;
  T* p = table;
  T* p2 = table2;
  const auto put = [](T* o, T c0, T c1, T s0, T s1, auto fa, auto fb) {
    if constexpr (sizeof(T) == 8) {
      o[0] = fa(c0), o[1] = fa(c1), o[2] = fb(s0), o[3] = fb(s1);
    } else {
      o[0] = fa(c1), o[1] = fb(s1), o[2] = fa(c0), o[3] = fb(s0);
    }
  };
  int64_t k = 1;
  if constexpr (kH == 1 && sizeof(T) == 4) {
    // Two float records a step in whole registers: the sines k .. k + 3 load forward, the cosines
    // (q - k - 3 .. q - k) backward, and each lane goes through the same operation as the entry-wise
    // form; reads stay within entries 0 .. k + 3 <= last <= q. (The double records, one a register, ran
    // no faster this way.)
    using V = simd::Vec<T, 16>;
    for (; k + 2 < last; k += 4, p += 8) {
      const V c = simd::load<V>(base + (q - k - 3)), sn = simd::load<V>(base + k);  // (c3 .. c0), (s0 .. s3)
      const V fc = a(c), fs = b(sn);
      simd::store(p, __builtin_shufflevector(fc, fs, 2, 5, 3, 4));
      simd::store(p + 4, __builtin_shufflevector(fc, fs, 0, 7, 1, 6));
      if (table2) {
        const V gc = a2(c), gs = b2(sn);
        simd::store(p2 + (p - table), __builtin_shufflevector(gc, gs, 2, 5, 3, 4));
        simd::store(p2 + (p - table) + 4, __builtin_shufflevector(gc, gs, 0, 7, 1, 6));
      }
    }
  }
  for (; k < last; k += 2, p += 4) {
    const T c0 = base[(q - k) * hh], c1 = base[(q - k - 1) * hh], s0 = base[k * hh], s1 = base[(k + 1) * hh];
    put(p, c0, c1, s0, s1, a, b);
    if (table2) put(p2 + (p - table), c0, c1, s0, s1, a2, b2);
  }
  return p;
}
template <class T, class A, class B, class A2, class B2>
T* recRecords(const T* base, int64_t q, int64_t h, int64_t last, T* table, A a, B b, T* table2, A2 a2, B2 b2) {
  return h == 1 ? recRecords<1>(base, q, h, last, table, a, b, table2, a2, b2)
                : recRecords<0>(base, q, h, last, table, a, b, table2, a2, b2);
}

// From this real order on the recombination tables take the two-level form: level 1 the factors
// (cos t_r, -sin t_r) of r = 1 .. P in the inverse records' layout, level 2 right behind it the
// interleaved pairs (cos f_m, -sin f_m), f_m = 2 pi P m / N, m = 0 .. Q/P - 1; the pass multiplies them.
// The forward and the inverse table of this form are the same values.
template <class T>
constexpr int kRecTwoLevelOrder = sizeof(T) == 8 ? 18 : 19;
template <class T>
constexpr int64_t kRecBlock = sizeof(T) == 8 ? 512 : 1024;

// Both recombination tables: the forward factors A(k) = 0.5 cos t_k (exact) and B(k) = 0.5 - 0.5 sin t_k
// rounded once (the two-level form holds the plain factors instead) at table, the inverse factors cos t_k
// and -sin t_k from the next multiple of 64 after it (*inverse); returns the next multiple of 64 after the
// inverse table. A float table forms the forward factors in float with the bits of the double evaluation
// they are defined by: halving is exact (entries are 0 or at least sin(2 pi / 2^29), far above the
// subnormals), and 0.5 - 0.5 s is exact in double (its bits span at most 2^-2 .. 2^-51), so both forms
// round the same exact value once, in the same mode.
template <class T>
T* recTables(int order, const T* base, int baseOrder, T* table, T** inverse) {
  const int64_t h = int64_t{1} << (baseOrder - order), q = (int64_t{1} << order) / 4;
  // Each factor's operation applies to one value or, lane by lane, to a register of them.
  const auto plainC = [](auto c) { return c; };
  const auto plainS = [](auto s) { return -s; };
  if (order < kRecTwoLevelOrder<T>) {
    // q / 2 records of 4 factors each.
    T* inv = endAligned<T>(table + 2 * q);
    recRecords(
        base, q, h, q, table, [](auto c) { return T(0.5) * c; }, [](auto s) { return T(0.5) - T(0.5) * s; }, inv, plainC,
        plainS);
    *inverse = inv;
    return endAligned<T>(inv + 2 * q);
  }
  T* p = recRecords(base, q, h, kRecBlock<T>, table, plainC, plainS, static_cast<T*>(nullptr), plainC, plainS);
  for (int64_t m = 0; m < q / kRecBlock<T>; ++m) {
    *p++ = base[(q - kRecBlock<T> * m) * h];
    *p++ = -base[kRecBlock<T> * m * h];
  }
  T* inv = endAligned<T>(p);
  memcpy(inv, table, static_cast<size_t>(p - table) * sizeof(T));
  *inverse = inv;
  return endAligned<T>(inv + (p - table));
}

template <class T>
T* stepTable(int L, const T* base, int baseOrder, T* table) {
  using Plan = LargePlan<T>;
  constexpr int V = 16 / sizeof(T);
  const int b = Plan::blk(L), u = Plan::buf(L), passes = b / 2;
  const int64_t g = int64_t{1} << (L - b), w = int64_t{1} << (u - b);
  T* p = table;
  for (int64_t i = 0; i < g / w; ++i) {
    for (int c = 0; c < passes; ++c) {
      const bool last = c == passes - 1;
      // W_E^x = cos(2 pi x / E) - i sin(2 pi x / E), E = g 4^(c + 1).
      const int64_t e = g << (2 * (c + 1));
      const Factors<T> f{base, (int64_t{1} << baseOrder) / e, e / 4};
      const int64_t rowsOff = last ? (int64_t{1} << (2 * c)) / 2 : int64_t{1} << (2 * c);
      const int mults = last ? 2 : 3;
      // Row j's records, one per V columns s = i w + g j + k V .. + V - 1: for each multiple m of the
      // step, the V real parts of W_E^(m s), then the V imaginary parts.
      for (int64_t j = 0; j < rowsOff; ++j, p += 2 * mults * w) {
        const int64_t s0 = i * w + g * j;
        for (int m = 1; m <= mults; ++m) {
          factorRuns<false, V>(f, m, w, p + 2 * (m - 1) * V, 2 * mults * V, s0);
          factorRuns<true, V>(f, m, w, p + (2 * m - 1) * V, 2 * mults * V, s0);
        }
      }
    }
  }
  return table + (int64_t{1} << L);  // 2^(L-1) complex values
}

// Tables of a level of order L at depth d from p: the inner level's (or the leaf's radix-4 table) first,
// then this level's step table. need: the work bytes of the level and everything below it.
// At most two levels: the sub-transforms of the inner level are leaves.
template <int D, class T>
Wyq8u* levelTables(FftHeader<T>* hd, int L, const T* base, int baseOrder, Wyq8u* p, int64_t* need) {
  using Plan = LargePlan<T>;
  constexpr int64_t es = 2 * sizeof(T);
  const int b = Plan::blk(L);
  bool leaf = L - b <= Plan::kLeafMax;
  if constexpr (D == 0) {
    if (!leaf) p = levelTables<1>(hd, L - b, base, baseOrder, p, need);
  } else {
    leaf = true;
  }
  if (leaf) {
    hd->twdTab = reinterpret_cast<T*>(p);
    p = reinterpret_cast<Wyq8u*>(twiddleL1(L - b, base, baseOrder, reinterpret_cast<T*>(p)));
    *need = es << (L - b);
  }
  hd->stepTwdTab[D] = reinterpret_cast<T*>(p);
  Wyq8u* end = reinterpret_cast<Wyq8u*>(stepTable(L, base, baseOrder, reinterpret_cast<T*>(p)));
  if (*need < (es << Plan::buf(L))) *need = es << Plan::buf(L);
  return end;
}

template <class T>
void levelSizes(int L, int64_t* spec, int64_t* work) {
  using Plan = LargePlan<T>;
  constexpr int64_t es = 2 * sizeof(T);
  const int b = Plan::blk(L);
  if (L - b <= Plan::kLeafMax) {
    // The leaf's radix-4 table plus 64 bytes.
    *spec = ((es << (L - b)) + 64 + es - 1) & ~int64_t{63};
    *work = es << (L - b);
  } else {
    levelSizes<T>(L - b, spec, work);
  }
  *spec += es << (L - 1);
  if (*work < (es << Plan::buf(L))) *work = es << Plan::buf(L);
}

// Two tiles of the tiled bit reversal.
template <class T>
constexpr int64_t kTileWork = 2 * sizeof(T) == 16 ? 32768 : 65536;

}  // namespace

const double* const kFixTwiddle64f = kFix64.v;
const float* const kFixTwiddle32f = kFix32.v;

double* initTabTwdBase(int order, double* table) { return baseTable(order, table); }
float* initTabTwdBase(int order, float* table) { return baseTable(order, table); }
double* initTabTwdL1(int order, const double* base, int baseOrder, double* table) {
  return twiddleL1(order, base, baseOrder, table);
}
float* initTabTwdL1(int order, const float* base, int baseOrder, float* table) {
  return twiddleL1(order, base, baseOrder, table);
}

double* initTabTwdRecs(int order, const double* base, int baseOrder, double* table, double** inverse) {
  return recTables(order, base, baseOrder, table, inverse);
}
float* initTabTwdRecs(int order, const float* base, int baseOrder, float* table, float** inverse) {
  return recTables(order, base, baseOrder, table, inverse);
}

template <class T>
void largeSizes(int order, int64_t* specBytes, int64_t* workBytes) {
  using Plan = LargePlan<T>;
  levelSizes<T>(order, specBytes, workBytes);
  if (order < Plan::kTileOrder) {
    *specBytes += ((int64_t{1} << order) + 67) & ~int64_t{63};  // the radix-4 table, N/4 + 1 words
  } else {
    // Partner offsets, 2^(order - 2s) words, and the in-tile pair table of order 2s.
    const int s2 = 2 * Plan::kTileBits;
    *specBytes += (int64_t{4} << (order - s2)) + ((int64_t{4} << (s2 - 2)) + 4 + 63) / 64 * 64;
    if (*workBytes < kTileWork<T>) *workBytes = kTileWork<T>;
  }
}

template <class T>
Wyq8u* initTabTwdLarge(FftHeader<T>* h, int order, const T* base, int baseOrder, Wyq8u* area) {
  using Plan = LargePlan<T>;
  int32_t* br = reinterpret_cast<int32_t*>(area);
  h->bitRevTab = br;
  const bool tiles = order >= Plan::kTileOrder;
  Wyq8u* p = reinterpret_cast<Wyq8u*>(tiles ? initTabBitRevLarge(order, Plan::kTileBits, br)
                                            : initTabBitRevNorm(order, br));
  int64_t need = 0;
  p = levelTables<0>(h, order, base, baseOrder, p, &need);
  if (tiles && need < kTileWork<T>) need = kTileWork<T>;
  h->workSize = static_cast<int32_t>(need);
  return p;
}

template <class T>
T* initTabStepTwd(int L, const T* base, int baseOrder, T* table) {
  return stepTable(L, base, baseOrder, table);
}

template void largeSizes<double>(int, int64_t*, int64_t*);
template void largeSizes<float>(int, int64_t*, int64_t*);
template Wyq8u* initTabTwdLarge<double>(FftHeader<double>*, int, const double*, int, Wyq8u*);
template Wyq8u* initTabTwdLarge<float>(FftHeader<float>*, int, const float*, int, Wyq8u*);
template double* initTabStepTwd<double>(int, const double*, int, double*);
template float* initTabStepTwd<float>(int, const float*, int, float*);

int32_t* initTabBitRevNorm(int m, int32_t* table) {
  if (m < 2) return table;
  const uint32_t b = 1u << (m - 2);
  reversedTimes(m - 2, 1, table);
  table[b] = 0;
  return endAligned<int32_t>(table + b + 1);
}

int32_t* initTabBitRev(int m, int32_t* table) {
  if (m < 2) return table;
  const uint32_t b = 1u << (m - 2);
  uint32_t front = 0, back = b - 1;
  for (uint32_t k = 1; k < b; ++k) {
    const uint32_t c = revBits(k, m - 2);
    if (k < c) {
      table[front++] = static_cast<int32_t>(4 * k);
      table[front++] = static_cast<int32_t>(4 * c);
    } else if (k == c) {
      table[back--] = static_cast<int32_t>(4 * k);
    }
  }
  table[front] = 0;  // ends the pairs and stands for k = 0; the self-paired words meet it exactly
  table[b] = 0;
  return endAligned<int32_t>(table + b + 1);
}

int32_t* initTabBitRevLarge(int m, int s, int32_t* table) {
  const uint32_t count = 1u << (m - 2 * s);
  reversedTimes(m - 2 * s, s, table);
  return initTabBitRev(2 * s, table + count);
}

}  // namespace fft
WYQ_NS_END
