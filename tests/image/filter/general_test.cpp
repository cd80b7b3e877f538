// The general filter with border against the reference of general_ref.h, bit for bit: every entry and tap
// form on a table of kernels, regions (both sides of every width where a loop could change) and border
// words; sources against guard pages with tight steps holding only what the word names as readable;
// sentinel destinations; buffers and specs of exactly the queried size at offsets 0 … 63. Then the
// rounding table, the spec and size queries, the check orders, the MXCSR, and agreement of the builds.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "general_ref.h"
#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;
using namespace filter_ref;

namespace {

enum class Taps { Int16, Float32, Float64 };

// A prepared spec in a guarded block of exactly the reported size at a given offset.
struct Spec {
  GuardedBuffer<uint8_t> mem;
  int off;
  Spec(size_t bytes, int offset) : mem(bytes + offset, Guard::After), off(offset) {}
  FilterBorderSpec* get() { return reinterpret_cast<FilterBorderSpec*>(mem.data() + off); }
};

struct KernelSet {
  int kw, kh;
  std::vector<int16_t> i16;
  std::vector<float> f32;
  std::vector<double> f64;
};

KernelSet makeKernel(int kw, int kh, uint64_t seed, int magnitude) {
  Rng rng(seed);
  KernelSet k{kw, kh, {}, {}, {}};
  for (int i = 0; i < kw * kh; ++i) {
    k.i16.push_back(static_cast<int16_t>(static_cast<int64_t>(rng.below(2 * magnitude + 1)) - magnitude));
    k.f32.push_back(static_cast<float>(rng.unit() * 2 - 1));
    k.f64.push_back(rng.unit() * 2 - 1);
  }
  return k;
}

template <class T>
T randomSample(Rng& rng) {
  if constexpr (std::is_same_v<T, float>) {
    // Magnitudes around 2^24 with full mantissas: groupings round differently.
    const double m = (1 + rng.unit()) * std::ldexp(1.0, 20 + static_cast<int>(rng.below(6)));
    return static_cast<float>(rng.below(2) ? -m : m);
  } else if constexpr (std::is_same_v<T, double>) {
    const double m = (1 + rng.unit()) * std::ldexp(1.0, static_cast<int>(rng.below(60)) - 30);
    return rng.below(2) ? -m : m;
  } else {
    return static_cast<T>(rng.next());
  }
}

// Whether wyqiFilterBorderInit_16s takes float taps (the definition's path rule).
bool int16AsFloat(ElemType data, int ch, int kw, int kh) {
  if (data == Elem16u) return true;
  if (data != Elem16s) return false;
  return ch == 3 || ch == 4 || kw == 1 || kh == 1 || (ch == 1 && kw == 2);
}

template <class T>
constexpr ElemType elemOf() {
  if constexpr (std::is_same_v<T, uint8_t>) return Elem8u;
  else if constexpr (std::is_same_v<T, int16_t>) return Elem16s;
  else if constexpr (std::is_same_v<T, uint16_t>) return Elem16u;
  else if constexpr (std::is_same_v<T, float>) return Elem32f;
  else return Elem64f;
}
template <class T>
int64_t lo() { return std::is_same_v<T, uint8_t> ? 0 : std::is_same_v<T, int16_t> ? -32768 : 0; }
template <class T>
int64_t hi() { return std::is_same_v<T, uint8_t> ? 255 : std::is_same_v<T, int16_t> ? 32767 : 65535; }

template <class T>
using EntryFn = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, BorderWord, const T*, const FilterBorderSpec*,
                               Wyq8u*);

struct Finish {
  Taps taps;
  int32_t divisor = 1;
  int mode = 1;
  int32_t offset = 0;
};

// Prepares a spec for the form; returns false when the form does not apply.
template <class T>
bool prepare(Spec& spec, const KernelSet& k, int ch, const Finish& f) {
  const Size2D ks{k.kw, k.kh};
  StatusCode st;
  if (f.taps == Taps::Int16) st = wyqiFilterBorderInit_16s(k.i16.data(), ks, f.divisor, elemOf<T>(), ch, f.mode, spec.get());
  else if (f.taps == Taps::Float32) st = wyqiFilterBorderInit_32f(k.f32.data(), ks, elemOf<T>(), ch, f.mode, spec.get());
  else st = wyqiFilterBorderInit_64f(k.f64.data(), ks, Elem64f, 1, RoundNear, spec.get());
  if (st != StatusOk) return false;
  if (f.offset) EXPECT_EQ(wyqiFilterBorderSetMode(HintNone, f.offset, spec.get()), StatusOk);
  return true;
}

// The expected sample at (x, y, c).
template <class T>
T expected(const Extended<T>& e, const KernelSet& k, int ch, const Finish& f, ElemType data, int x, int y, int c) {
  const Geometry g(k.kw, k.kh);
  auto s = [&](int r, int col) { return e.at(x - g.ax + col, y - g.ay + r, c); };
  if constexpr (std::is_same_v<T, float>) {
    return value32f(ch, k.kw, k.kh, [&](int r, int col) { return k.f32[r * k.kw + col]; }, s);
  } else if constexpr (std::is_same_v<T, double>) {
    return value64f(k.kw, k.kh, [&](int r, int col) { return s(r, col) * k.f64[r * k.kw + col]; });
  } else {
    const bool intTaps = f.taps == Taps::Int16 && !int16AsFloat(data, ch, k.kw, k.kh);
    int64_t v;
    if (intTaps) {
      int64_t sum = 0;
      for (int r = 0; r < k.kh; ++r)
        for (int col = 0; col < k.kw; ++col) sum += int64_t{k.i16[r * k.kw + col]} * s(r, col);
      v = roundedQuotient(sum, f.divisor, f.mode & 3) + f.offset;
    } else {
      const double q = 1.0 / f.divisor;
      auto tap = [&](int i) {
        return f.taps == Taps::Int16 ? static_cast<float>(k.i16[i] * q) : k.f32[i];
      };
      float sum = 0;
      for (int r = 0; r < k.kh; ++r)
        for (int col = 0; col < k.kw; ++col) {
          const float p = tap(r * k.kw + col) * static_cast<float>(s(r, col));
          sum = r == 0 && col == 0 ? p : sum + p;
        }
      if (f.offset) sum = sum + static_cast<float>(f.offset);
      v = roundFloat(sum, f.mode & 3);
    }
    return static_cast<T>(v < lo<T>() ? lo<T>() : v > hi<T>() ? hi<T>() : v);
  }
}

template <class T>
bool same(T a, T b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// One call on a w x h region against the reference. Returns false after the first mismatch.
template <class T>
bool runCase(EntryFn<T> fn, int ch, const KernelSet& k, const Finish& f, int w, int h, int border, uint64_t seed,
             int off) {
  const Geometry g(k.kw, k.kh);
  const ElemType data = elemOf<T>();
  const ElemType tapType = f.taps == Taps::Int16 ? Elem16s : f.taps == Taps::Float32 ? Elem32f : Elem64f;
  int32_t specSize = 0, bufSize = 0;
  EXPECT_EQ(wyqiFilterBorderGetSize({k.kw, k.kh}, {w, h}, data, tapType, ch, &specSize, &bufSize), StatusOk);
  Spec spec(specSize, off);
  if (!prepare<T>(spec, k, ch, f)) return true;
  const Block b(g, border);
  const int bw = w + b.left + b.right, bh = h + b.top + b.bottom;
  // Tight steps, or steps of a few bytes more that put the rows between samples.
  const int pad = seed % 4 == 3 ? static_cast<int>(seed % 7) : 0;
  GuardedImage<T> src(bw * ch, bh, static_cast<int>(bw * ch * sizeof(T)) + pad, seed & 1 ? Guard::After : Guard::Before);
  Rng rng(seed);
  for (int y = 0; y < bh; ++y)
    for (int x = 0; x < bw * ch; ++x) {
      const T v = randomSample<T>(rng);
      std::memcpy(reinterpret_cast<uint8_t*>(src.row(y)) + x * sizeof(T), &v, sizeof(T));
    }
  T value[4];
  for (int c = 0; c < 4; ++c) value[c] = randomSample<T>(rng);
  SentinelImage<T> dst(w * ch, h, (seed % 4) * 3, off);
  GuardedBuffer<uint8_t> buf(bufSize + off, Guard::After);
  const T* region = reinterpret_cast<const T*>(reinterpret_cast<const uint8_t*>(src.row(b.top)) + b.left * ch * sizeof(T));
  // Integer taps run under any rounding field of the caller's (the results must not depend on it); every
  // call leaves the MXCSR as it was.
  const bool intTaps = f.taps == Taps::Int16 && !int16AsFloat(data, ch, k.kw, k.kh) && !std::is_floating_point_v<T>;
  const unsigned saved = _mm_getcsr();
  if (intTaps) _mm_setcsr((saved & ~0x6000u) | static_cast<unsigned>(seed % 4) << 13);
  const unsigned before = _mm_getcsr();
  const StatusCode st = fn(region, src.step(), dst.data(), dst.step(), {w, h}, border, value, spec.get(),
                           buf.data() + off);
  const unsigned after = _mm_getcsr();
  _mm_setcsr(saved);
  EXPECT_EQ(after & 0xFFC0u, before & 0xFFC0u);
  EXPECT_EQ(st, StatusOk);
  EXPECT_TRUE(dst.intact());
  const Extended<T> e{reinterpret_cast<const uint8_t*>(src.row(0)), src.step(), bw, bh, b.left, b.top, ch, border & 0xF, value};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < ch; ++c) {
        const T want = expected<T>(e, k, ch, f, data, x, y, c);
        T got;
        std::memcpy(&got, reinterpret_cast<const uint8_t*>(dst.data()) + static_cast<size_t>(y) * dst.step() +
                              (x * ch + c) * sizeof(T), sizeof(T));
        if (!same(got, want)) {
          ADD_FAILURE() << "kernel " << k.kw << "x" << k.kh << " region " << w << "x" << h << " border 0x"
                        << std::hex << border << std::dec << " ch " << ch << " taps " << int(f.taps) << " divisor "
                        << f.divisor << " mode " << f.mode << " offset " << f.offset << " at (" << x << ", " << y
                        << ", " << c << "): got " << +got << ", want " << +want;
          return false;
        }
      }
  return true;
}

const int kKernels[][2] = {{1, 1}, {1, 5}, {3, 1}, {2, 2}, {2, 3}, {3, 2}, {3, 3},
                           {4, 4}, {5, 5}, {7, 7}, {9, 1}, {15, 3}, {17, 2}, {25, 1}};

std::vector<std::pair<int, int>> regions(int kw) {
  return {{1, 1}, {3, 3}, {4, 4}, {10, 10}, {5, 5}, {64, 9}, {15, 3}, {16, 3}, {17, 2},
          {5, 2}, {6, 3}, {4, 2}, {kw + 8, 3}, {kw + 9, 4}};
}

std::vector<int> borders() {
  std::vector<int> v;
  for (int kind : {BorderRepl, BorderMirr, BorderConst})
    for (int sides : {0x00, 0x30, 0x40, 0x70}) v.push_back(kind | sides);
  v.push_back(0xF0);
  return v;
}

template <class T>
void sweep(EntryFn<T> fn, int ch, Taps taps) {
  static const int32_t divisors[] = {1, 2, 3, 4, 6, -3, 16, 9};
  static const int32_t offsets[] = {0, 10, -7};
  uint64_t seed = 1 + ch * 1000 + int(taps) * 100000 + sizeof(T);
  int n = 0;
  for (const auto& kk : kKernels) {
    const KernelSet k = makeKernel(kk[0], kk[1], seed, std::is_same_v<T, uint8_t> ? 300 : 9);
    for (const auto& r : regions(kk[0]))
      for (int border : borders()) {
        Finish f{taps};
        ++n;
        if (taps == Taps::Int16) f.divisor = divisors[n % 8];
        if (!std::is_same_v<T, float> && !std::is_same_v<T, double>) f.mode = n % 3;
        if ((std::is_same_v<T, uint8_t> || std::is_same_v<T, uint16_t>)) f.offset = offsets[n % 3];
        if (!runCase<T>(fn, ch, k, f, r.first, r.second, border, ++seed, static_cast<int>(seed % 64))) return;
      }
  }
}

}  // namespace

TEST(FilterBorder, IntegerAndFloatTapsOn8u) {
  sweep<uint8_t>(wyqiFilterBorder_8u_C1R, 1, Taps::Int16);
  sweep<uint8_t>(wyqiFilterBorder_8u_C3R, 3, Taps::Int16);
  sweep<uint8_t>(wyqiFilterBorder_8u_C4R, 4, Taps::Int16);
  sweep<uint8_t>(wyqiFilterBorder_8u_C1R, 1, Taps::Float32);
  sweep<uint8_t>(wyqiFilterBorder_8u_C3R, 3, Taps::Float32);
  sweep<uint8_t>(wyqiFilterBorder_8u_C4R, 4, Taps::Float32);
}

// The 8u integer-tap sums run in blocks of 16-bit lanes and the quotients in 32-bit lanes: every width
// from 1 to three blocks of the widest registers and one more, each border kind, every rounding mode,
// divisors of both signs and of every class, windows of odd and even widths.
TEST(FilterBorder, IntegerTapsOn8uEveryWidth) {
  const int32_t divisors[] = {7, -273, 1, 256, -1, 3};
  const EntryFn<uint8_t> fns[] = {wyqiFilterBorder_8u_C1R, wyqiFilterBorder_8u_C3R, wyqiFilterBorder_8u_C4R};
  uint64_t seed = 900;
  for (const auto& kk : {std::pair<int, int>{5, 5}, {4, 3}, {3, 3}, {1, 2}}) {
    const KernelSet k = makeKernel(kk.first, kk.second, seed, 300);
    for (int ch : {1, 3, 4})
      for (int w = 1; w <= 3 * 32 + 1; ++w) {
        ++seed;
        Finish f{Taps::Int16, divisors[seed % 6], static_cast<int>(seed % 3), seed % 5 == 0 ? -600 : 0};
        const int border = (seed % 3 == 0 ? BorderRepl : seed % 3 == 1 ? BorderMirr : BorderConst) | (seed % 7 == 0 ? 0x30 : 0);
        if (!runCase<uint8_t>(fns[ch == 1 ? 0 : ch == 3 ? 1 : 2], ch, k, f, w, 3, border, seed, static_cast<int>(seed % 64)))
          return;
      }
  }
}

// Small 8u taps, whose sums run in 16-bit lanes with the quotient taken there (taps within -128 … 127 whose
// magnitudes add up to at most 128, or taps of at least 0 adding up to at most 257), and the kernels just
// past those bounds; tall regions, whose left and right strips are read as runs of rows. Every width from 1
// to three blocks of the widest registers and one more, each border kind, every rounding mode, divisors
// and offsets on both sides of what the 16-bit lanes hold.
TEST(FilterBorder, SmallTapsOn8uEveryWidth) {
  // kw, kh, the sum of the absolute taps, whether they are all at least 0, the largest magnitude.
  struct Form {
    int kw, kh, sum;
    bool nonNegative;
    int most;
  };
  const Form forms[] = {{3, 3, 257, true, 64},  {5, 5, 257, true, 36},  {3, 3, 257, true, 127}, {3, 3, 128, false, 64},
                        {4, 3, 128, false, 127}, {1, 2, 128, false, 128}, {3, 3, 258, true, 64},  {3, 3, 129, false, 64},
                        {2, 2, 16, true, 8},     {7, 1, 100, false, 20}};
  const int32_t divisors[] = {1, 16, 3, 33, 273, 32767, -5, -16, 32768, 40000, 2, 7};
  const int32_t offsets[] = {0, 0, -7, 255, 300, -65535, -70000, 40000, -40000, 32767, 0};
  const EntryFn<uint8_t> fns[] = {wyqiFilterBorder_8u_C1R, wyqiFilterBorder_8u_C3R, wyqiFilterBorder_8u_C4R};
  uint64_t seed = 4000;
  for (const Form& form : forms) {
    // Random magnitudes up to `most`, then moved one by one until they add up to `sum` exactly.
    Rng rng(seed);
    KernelSet k{form.kw, form.kh, std::vector<int16_t>(form.kw * form.kh, 0), {}, {}};
    int total = 0;
    for (int16_t& t : k.i16) {
      t = static_cast<int16_t>(rng.below(static_cast<uint64_t>(form.most / 2 + 1)));
      total += t;
    }
    for (int i = 0; total != form.sum; i = (i + 1) % (form.kw * form.kh)) {
      int16_t& t = k.i16[i];
      if (total < form.sum && t < form.most) ++t, ++total;
      else if (total > form.sum && t > 0) --t, --total;
    }
    if (!form.nonNegative)
      for (size_t i = 0; i < k.i16.size(); i += 2) k.i16[i] = static_cast<int16_t>(-k.i16[i]);
    for (int ch : {1, 3, 4})
      for (int w = 1; w <= 3 * 32 + 1; ++w) {
        ++seed;
        Finish f{Taps::Int16, divisors[seed % 12], static_cast<int>(seed % 3), offsets[seed % 11]};
        const int border = (seed % 3 == 0 ? BorderRepl : seed % 3 == 1 ? BorderMirr : BorderConst) |
                           (seed % 7 == 0 ? 0x30 : seed % 7 == 1 ? 0xC0 : 0);
        const int h = seed % 4 == 0 ? 40 : seed % 4 == 1 ? 1 : 3 + static_cast<int>(seed % 5);
        if (!runCase<uint8_t>(fns[ch == 1 ? 0 : ch == 3 ? 1 : 2], ch, k, f, w, h, border, seed, static_cast<int>(seed % 64)))
          return;
      }
  }
  // Tall regions with taps far past the 16-bit bounds: the narrow strips of 32-bit sums as runs of rows.
  for (const auto& kk : {std::pair<int, int>{5, 5}, {7, 7}, {3, 3}, {4, 2}}) {
    const KernelSet k = makeKernel(kk.first, kk.second, seed, 300);
    for (int ch : {1, 3, 4})
      for (int h : {7, 40, 130}) {
        ++seed;
        Finish f{Taps::Int16, divisors[seed % 12], static_cast<int>(seed % 3), offsets[seed % 11] % 1000};
        const int border = seed % 3 == 0 ? BorderRepl : seed % 3 == 1 ? BorderMirr : BorderConst;
        for (int w : {kk.first + 1, 20, 37})
          if (!runCase<uint8_t>(fns[ch == 1 ? 0 : ch == 3 ? 1 : 2], ch, k, f, w, h, border, seed + w, static_cast<int>(seed % 64)))
            return;
      }
  }
}

TEST(FilterBorder, IntegerAndFloatTapsOn16s16u) {
  sweep<int16_t>(wyqiFilterBorder_16s_C1R, 1, Taps::Int16);
  sweep<int16_t>(wyqiFilterBorder_16s_C3R, 3, Taps::Int16);
  sweep<int16_t>(wyqiFilterBorder_16s_C4R, 4, Taps::Int16);
  sweep<int16_t>(wyqiFilterBorder_16s_C1R, 1, Taps::Float32);
  sweep<int16_t>(wyqiFilterBorder_16s_C4R, 4, Taps::Float32);
  sweep<uint16_t>(wyqiFilterBorder_16u_C1R, 1, Taps::Int16);
  sweep<uint16_t>(wyqiFilterBorder_16u_C3R, 3, Taps::Float32);
  sweep<uint16_t>(wyqiFilterBorder_16u_C4R, 4, Taps::Float32);
}

TEST(FilterBorder, SinglePrecisionAssociations) {
  sweep<float>(wyqiFilterBorder_32f_C1R, 1, Taps::Float32);
  sweep<float>(wyqiFilterBorder_32f_C3R, 3, Taps::Float32);
  sweep<float>(wyqiFilterBorder_32f_C4R, 4, Taps::Float32);
}

// Regions of 256 KiB of destination or more, whose inner part runs in bands of 8 rows and a shorter last one
// where a kernel row of 8 taps or more leaves a rest.
TEST(FilterBorder, SinglePrecisionBands) {
  const EntryFn<float> fns[] = {nullptr, wyqiFilterBorder_32f_C1R, nullptr, wyqiFilterBorder_32f_C3R,
                                wyqiFilterBorder_32f_C4R};
  const int sizes[][3] = {{1, 300, 260}, {3, 110, 240}, {4, 90, 220}};  // channels, width, height
  uint64_t seed = 77;
  for (const auto& z : sizes)
    for (const auto& kk : {std::pair<int, int>{9, 1}, {15, 3}, {11, 11}})
      for (int border : {int{BorderRepl}, BorderConst | 0x30, 0xF0}) {
        const KernelSet k = makeKernel(kk.first, kk.second, ++seed, 9);
        const Finish f{Taps::Float32};
        if (!runCase<float>(fns[z[0]], z[0], k, f, z[1], z[2], border, seed, static_cast<int>(seed % 64))) return;
      }
}

TEST(FilterBorder, DoublePrecisionOrders) { sweep<double>(wyqiFilterBorder_64f_C1R, 1, Taps::Float64); }

// Sums beyond 32 bits on 8u (625 taps of 32766 on 255) and the 16s tap bound on both sides of 65534.
TEST(FilterBorder, LargeTapSums) {
  KernelSet big{25, 25, std::vector<int16_t>(625, 32766), {}, {}};
  big.i16[7] = -32767;
  for (int mode : {0, 1, 2}) {
    Finish f{Taps::Int16, 3, mode, 0};
    runCase<uint8_t>(wyqiFilterBorder_8u_C1R, 1, big, f, 30, 3, BorderRepl, 5 + mode, 3);
  }
  for (int16_t a : {32766, 32767}) {
    for (int16_t b : {-32767, -32768}) {
      KernelSet k{3, 3, {a, 0, 0, 0, b, 0, 0, 0, 1}, {}, {}};
      for (int w : {15, 16, 40}) runCase<int16_t>(wyqiFilterBorder_16s_C1R, 1, k, {Taps::Int16, 7, 1, 0}, w, 4, BorderMirr, w + a, 0);
      // The stored tapsFit word (the header's word 23 on ia32, its natural place on x86-64).
      int32_t specSize, bufSize;
      ASSERT_EQ(wyqiFilterBorderGetSize({3, 3}, {20, 4}, Elem16s, Elem16s, 1, &specSize, &bufSize), StatusOk);
      Spec spec(specSize, 0);
      ASSERT_EQ(wyqiFilterBorderInit_16s(k.i16.data(), {3, 3}, 1, Elem16s, 1, RoundNear, spec.get()), StatusOk);
      int32_t fit;
      const uintptr_t base = (reinterpret_cast<uintptr_t>(spec.get()) + 63) & ~uintptr_t{63};
      std::memcpy(&fit, reinterpret_cast<const uint8_t*>(base) + (sizeof(void*) == 4 ? 92 : 116), 4);
      EXPECT_EQ(fit, a == 32766 && b == -32767) << a << " " << b;
    }
  }
  // Sum of the absolute taps 65534 and 65535 on extreme samples.
  for (int16_t last : {1, 2}) {
    KernelSet k{3, 2, {32766, -32766, 0, 0, 0, last}, {}, {}};
    for (int w : {15, 16, 33}) runCase<int16_t>(wyqiFilterBorder_16s_C1R, 1, k, {Taps::Int16, 1, 1, 0}, w, 3, BorderRepl, w, 5);
  }
}
