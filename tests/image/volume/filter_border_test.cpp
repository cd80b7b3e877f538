// The volume filter with border against a plain correlation written from the definition: the window
// p - (k - 1 - a) ... p + a on every axis, the border applied by index (replicate clamps to the region, the
// constant replaces, a side declared in memory is read from the larger volume around the region), int16
// taps as an exact sum divided and rounded half to even with saturation, float taps summed one product
// after the other over planes, rows, columns (bit for bit), double taps in double. Kernels 1x1x1, 3x3x3,
// 5x3x1, 4x1x3 and 2x2x2 (even sizes read nothing outside the padded copy), regions smaller and larger
// than the kernel, all 64 side-flag sets; buffers of exactly the reported size against a guard page,
// sources against one too, sentinel destinations; the worked values; check orders; builds agree.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

// Each sweep case draws a kernel and a source volume from a seed, builds a spec through the
// library's own query and init calls, runs one entry point, then recomputes every output with
// plain loops and compares. runCase ties this together: makeSpec supplies the spec, Source the
// readable volume, bordered one window element, and reference the expected value. TapKind selects
// the tap array, the init function and the arithmetic, so makeSpec, runCase and reference must
// treat its values alike. Seeds come from loop counters, so a failing case comes back on the next
// run. The later tests call the library directly for fixed values, sizes and status codes.
enum class TapKind { Int16, Float, Double };

// Declared without a body, so a type that has no WYQ_MEMBER line fails to compile instead of
// picking a wrong entry point.
template <class T>
struct Member;
// T is pasted into the entry point names and C is the element type. Both wrappers take the plane
// step before the row step, for source and destination alike, and differ only in the width of
// steps and sizes, which lets runCase switch between them.
#define WYQ_MEMBER(T, C, CODE)                                                                                \
  template <>                                                                                                 \
  struct Member<C> {                                                                                          \
    static constexpr ElemType kCode = CODE;                                                                   \
    static constexpr const char* kName = "wyqrFilterBorder_" #T "_C1V";                                       \
    static StatusCode runL(const C* s, intptr_t sps, intptr_t ss, C* d, intptr_t dps, intptr_t ds, Size3D_L v, \
                           BorderWord b, const C* val, const VolumeFilterSpec* sp, Wyq8u* buf) {              \
      return wyqrFilterBorder_##T##_C1V_L(s, sps, ss, d, dps, ds, v, b, val, sp, buf);                        \
    }                                                                                                         \
    static StatusCode run(const C* s, int32_t sps, int32_t ss, C* d, int32_t dps, int32_t ds, Size3D v,       \
                          BorderWord b, const C* val, const VolumeFilterSpec* sp, Wyq8u* buf) {               \
      return wyqrFilterBorder_##T##_C1V(s, sps, ss, d, dps, ds, v, b, val, sp, buf);                          \
    }                                                                                                         \
  };
WYQ_MEMBER(8u, Wyq8u, Elem8u)
WYQ_MEMBER(16s, Wyq16s, Elem16s)
WYQ_MEMBER(16u, Wyq16u, Elem16u)
WYQ_MEMBER(32f, Wyq32f, Elem32f)
WYQ_MEMBER(64f, Wyq64f, Elem64f)

struct Shape {
  // Tap arrays for a shape run x fastest: the tap at column i, row j, plane l has index (l * kh +
  // j) * kw + i.
  int kw, kh, kd;
};
struct Region {
  int w, h, d;
};

// Taps of every kind for one kernel; the int16 divisor.
struct Kernel {
  Shape k;
  // The three arrays have the same length but hold separate random draws; they are not conversions
  // of one another.
  std::vector<Wyq16s> i16;
  std::vector<Wyq32f> f32;
  std::vector<Wyq64f> f64;
  // Used with the int16 taps only; the float and double inits take no divisor.
  int32_t divisor = 1;
};

// Small int16 taps keep the sums inside 32 bits; wide ones (the whole int16 range) need 64.
Kernel randomKernel(Shape k, uint64_t seed, bool wide = false) {
  Kernel r{k, {}, {}, {}, 1};
  Rng rng(seed);
  const size_t n = static_cast<size_t>(k.kw) * k.kh * k.kd;
  // One generator feeds all three arrays in turn, so adding or dropping a draw changes every later
  // tap for the same seed.
  for (size_t i = 0; i < n; ++i) {
    // The small taps run from -3 to 5. With 27 of them over 16-bit samples a sum stays below 27 *
    // 5 * 65535, about 8.8 million.
    r.i16.push_back(static_cast<Wyq16s>(wide ? static_cast<int>(rng.below(65536)) - 32768
                                              : static_cast<int>(rng.below(9)) - 3));
    r.f32.push_back(static_cast<float>(rng.unit() * 2 - 0.9));
    r.f64.push_back(rng.unit() * 2 - 0.9);
  }
  // The seed picks the divisor: seed 12 gives index 2, a divisor of 3. Quotients by 2 and -2 can
  // land on a tie, while 3 and 5 never can, and -2 also flips the sign.
  const int32_t divisors[] = {1, 2, 3, -2, 5};
  r.divisor = divisors[seed % 5];
  return r;
}

// A spec of the reported size holding the kernel as `taps` for data of the member's type.
template <class T>
std::vector<uint8_t> makeSpec(const Kernel& kn, TapKind taps) {
  const ElemType kernelType = taps == TapKind::Int16 ? Elem16s : taps == TapKind::Float ? Elem32f : Elem64f;
  int32_t specSize = 0, bufSize = 0;
  // The region {1, 1, 1} is a placeholder, since only specSize is used here. runCase asks again
  // with the real region to get the work buffer size.
  EXPECT_EQ(wyqrFilterBorderGetSize({kn.k.kw, kn.k.kh, kn.k.kd}, {1, 1, 1}, Member<T>::kCode, kernelType, 1,
                                    &specSize, &bufSize),
            StatusOk);
  std::vector<uint8_t> spec(static_cast<size_t>(specSize));
  auto* s = reinterpret_cast<VolumeFilterSpec*>(spec.data());
  const Size3D kv{kn.k.kw, kn.k.kh, kn.k.kd};
  // The data type passed is the member's own, so the spec fits the entry point that runCase calls
  // with the same T.
  StatusCode st = taps == TapKind::Int16 ? wyqrFilterBorderInit_16s(kn.i16.data(), kv, kn.divisor, Member<T>::kCode, 1, s)
                  : taps == TapKind::Float ? wyqrFilterBorderInit_32f(kn.f32.data(), kv, Member<T>::kCode, 1, s)
                                           : wyqrFilterBorderInit_64f(kn.f64.data(), kv, Member<T>::kCode, 1, s);
  // EXPECT rather than ASSERT, because a fatal gtest assertion can't be used in a function that
  // returns a value.
  EXPECT_EQ(st, StatusOk);
  return spec;
}

// NaN goes first because both comparisons below are false for it. The clamp comes before the
// rounding, so the result is within lo and hi and the caller's cast to an integer type is defined.
// For instance 2.5 gives 2, 3.5 gives 4, and 300 with hi 255 gives 255.
double roundRef(double q, double lo, double hi) {
  if (std::isnan(q)) return 0;
  if (q >= hi) return hi;
  if (q <= lo) return lo;
  return std::nearbyint(q);  // the default mode: to nearest, ties to even
}

// The correlation of one output from its window values, x fastest, then y, then z.
template <class T>
T reference(const std::vector<T>& window, const Kernel& kn, TapKind taps) {
  // Tap i meets window element i with no mirroring, so the caller must gather the window in tap
  // order.
  const size_t n = window.size();
  constexpr bool isInt = std::is_integral_v<T>;
  // The bounds matter for integer T only. The unsigned types start at 0, and the element size then
  // separates 255 from 65535.
  constexpr double lo = std::is_signed_v<T> ? -32768.0 : 0.0, hi = sizeof(T) == 1 ? 255.0 : std::is_signed_v<T> ? 32767.0 : 65535.0;
  if (taps == TapKind::Int16) {
    int64_t s = 0;
    // Both factors are widened before the product. The total, at most about 5.8e10 for 27 wide
    // taps, also converts to double without loss.
    for (size_t i = 0; i < n; ++i) s += static_cast<int64_t>(kn.i16[i]) * static_cast<int64_t>(window[i]);
    // The 8-bit case multiplies by the rounded reciprocal while the 16-bit cases divide. The two
    // can differ in the last bit for a divisor such as 3, so they are not interchangeable in an
    // exact reference. With divisor 2 both are exact: a sum of 5 gives 2.5, which rounds to 2.
    const double q = sizeof(T) == 1 ? static_cast<double>(s) * (1.0 / kn.divisor)
                                    : static_cast<double>(s) / kn.divisor;
    return static_cast<T>(roundRef(q, lo, hi));
  }
  if (taps == TapKind::Double) {
    double s = 0;
    for (size_t i = 0; i < n; ++i) s += kn.f64[i] * static_cast<double>(window[i]);
    return static_cast<T>(s);
  }
  if constexpr (!isInt) {
    // A single float accumulator in window order. Float addition is not associative, so splitting
    // or reordering this loop could change the low bits that runCase compares.
    float s = 0;
    for (size_t i = 0; i < n; ++i) s += kn.f32[i] * static_cast<float>(window[i]);
    return static_cast<T>(s);
  } else if (sizeof(T) == 1) {
    float s = 0;
    for (size_t i = 0; i < n; ++i) s += kn.f32[i] * static_cast<float>(window[i]);
    return static_cast<T>(roundRef(s, lo, hi));
  } else {
    // For 16-bit data each product is still formed from two floats and only the running sum is
    // double, unlike the 8-bit branch above, which accumulates in float.
    double s = 0;
    for (size_t i = 0; i < n; ++i) s += static_cast<double>(kn.f32[i] * static_cast<float>(window[i]));
    return static_cast<T>(roundRef(s, lo, hi));
  }
}

// A kernel of k taps reads k - 1 - (k - 1) / 2 elements before the output and (k - 1) / 2 after
// it. Five taps need 2 on both sides; seven would need 3, so a larger shape in the tables means
// raising this.
constexpr int kMargin = 2;  // the largest extent the kernels here read beyond a side

// A region inside a volume with kMargin readable elements on every side, the last byte against a guard
// page; element (x, y, z) of the region at at(x, y, z) for x, y, z from -kMargin.
template <class T>
struct Source {
  // The declaration order matters: step is computed from the region, planeStep from step, and the
  // size of block from both, and members are initialised in the order they are declared.
  Region r;
  int64_t step, planeStep;
  GuardPageBlock block;
  // Rows are 8 bytes longer than their elements, but the last row is counted without that padding,
  // so the final element touches the guard page. For bytes and a 1x1x1 region: step 13, planeStep
  // 65, block 65 * 4 + 13 * 4 + 5 = 317 bytes.
  Source(Region reg, uint64_t seed)
      : r(reg), step((reg.w + 2 * kMargin) * int64_t(sizeof(T)) + 8),
        planeStep(step * (reg.h + 2 * kMargin)),
        block(static_cast<size_t>(planeStep * (reg.d + 2 * kMargin - 1) + step * (reg.h + 2 * kMargin - 1) +
                                  (reg.w + 2 * kMargin) * int64_t(sizeof(T))),
              Guard::After) {
    const int64_t n = (reg.w + 2 * kMargin);
    Rng rng(seed);
    // The margin gets random values as well. A side read from memory when it should be padded, or
    // the reverse, then tends to show up as a wrong output.
    for (int z = -kMargin; z < reg.d + kMargin; ++z)
      for (int y = -kMargin; y < reg.h + kMargin; ++y)
        for (int64_t x = -kMargin; x < n - kMargin; ++x) {
          // Integer samples keep the low bits of the draw, so they can take any value of the type.
          T v;
          if constexpr (std::is_integral_v<T>) v = static_cast<T>(rng.next());
          else v = static_cast<T>(rng.unit() * 200 - 100);
          *at(static_cast<int>(x), y, z) = v;
        }
  }
  T* at(int x, int y, int z) {
    // Planes and rows are stepped in bytes before the cast, columns in elements after it. at(-2,
    // -2, -2) is the first byte of the block.
    return reinterpret_cast<T*>(block.data() + (z + kMargin) * planeStep + (y + kMargin) * step) + (x + kMargin);
  }
  T* origin() { return at(0, 0, 0); }
};

// The source element a padded copy holds at region index (x, y, z) under the border word, or the value.
template <class T>
T bordered(Source<T>& src, int32_t border, T value, int x, int y, int z) {
  // The all-in-memory word is matched as a whole and turns off padding on all six sides; otherwise
  // the low four bits give the kind and the higher bits the sides.
  const bool all = border == BorderAllInMem3D;
  const bool repl = !all && (border & 0xF) == BorderRepl;
  int idx[3] = {x, y, z};
  const int n[3] = {src.r.w, src.r.h, src.r.d};
  // Indexed by axis x, y, z: the near flag covers indices below 0, the far flag indices at or past
  // the extent. A set flag means that side is read from memory.
  const int32_t nearFlag[3] = {0x40, 0x10, 0x1000}, farFlag[3] = {0x80, 0x20, 0x2000};
  for (int a = 0; a < 3; ++a) {
    const bool below = idx[a] < 0 && !all && !(border & nearFlag[a]);
    const bool above = idx[a] >= n[a] && !all && !(border & farFlag[a]);
    if (!below && !above) continue;
    // One padded axis is enough to make the element the constant, even if another axis lies on a
    // side in memory.
    if (!repl) return value;
    // Each axis is clamped by itself. In a 3x3x3 region with replicate and flag 0x10, index (-1,
    // -1, 3) becomes (0, -1, 2): x and z are clamped, y is read from the margin.
    idx[a] = below ? 0 : n[a] - 1;
  }
  return *src.at(idx[0], idx[1], idx[2]);
}

template <class T>
::testing::AssertionResult runCase(const Kernel& kn, TapKind taps, Region r, int32_t border, uint64_t seed,
                                   bool plain) {
  Source<T> src(r, seed);
  // The border value varies with the seed for integer types: seed 12 gives 444, which is 188 as a
  // byte. It is passed for replicate borders too, where the reference ignores it.
  T value;
  if constexpr (std::is_integral_v<T>) value = static_cast<T>(seed * 37);
  else value = static_cast<T>(1.25);
  const std::vector<uint8_t> spec = makeSpec<T>(kn, taps);
  const ElemType kernelType = taps == TapKind::Int16 ? Elem16s : taps == TapKind::Float ? Elem32f : Elem64f;
  // Only bufSize is needed from this query; the spec was already sized in makeSpec.
  int32_t specSize = 0, bufSize = 0;
  EXPECT_EQ(wyqrFilterBorderGetSize({kn.k.kw, kn.k.kh, kn.k.kd}, {r.w, r.h, r.d}, Member<T>::kCode, kernelType, 1,
                                    &specSize, &bufSize),
            StatusOk);
  // The buffer has exactly the reported size, so an access just past it faults instead of going
  // unnoticed.
  GuardPageBlock buffer(static_cast<size_t>(bufSize), Guard::After);
  // The row pitch asked for adds 0, 4 or 8 bytes to the row, depending on the seed. The code below
  // takes the pitch from dst.step(), and planes follow one another with no extra gap.
  SentinelBlock dst(r.w * sizeof(T), static_cast<size_t>(r.h) * r.d, r.w * sizeof(T) + 4 * (seed % 3),
                    static_cast<size_t>(seed % 64));
  const int64_t ds = static_cast<int64_t>(dst.step()), dps = ds * r.h;
  auto* sp = reinterpret_cast<const VolumeFilterSpec*>(spec.data());
  // Both forms get the same spec, buffer and data. The steps of these small regions fit in 32
  // bits, so the narrowing casts lose nothing.
  const StatusCode st =
      plain ? Member<T>::run(src.origin(), static_cast<int32_t>(src.planeStep), static_cast<int32_t>(src.step),
                             reinterpret_cast<T*>(dst.data()), static_cast<int32_t>(dps), static_cast<int32_t>(ds),
                             {r.w, r.h, r.d}, border, &value, sp, buffer.data())
            : Member<T>::runL(src.origin(), src.planeStep, src.step, reinterpret_cast<T*>(dst.data()), dps, ds,
                              {r.w, r.h, r.d}, border, &value, sp, buffer.data());
  if (st != StatusOk) return ::testing::AssertionFailure() << "status " << st;
  // Checked before the values, so a write outside the rows is reported as such and not as a wrong
  // output.
  if (auto kept = dst.intact(); !kept) return kept;
  // Elements the window holds before the output on each axis. Three taps give 1, five give 2, four
  // give 2 with one after, and two give 1 with none after.
  const int bx = kn.k.kw - 1 - (kn.k.kw - 1) / 2, by = kn.k.kh - 1 - (kn.k.kh - 1) / 2,
            bz = kn.k.kd - 1 - (kn.k.kd - 1) / 2;
  std::vector<T> window;
  for (int z = 0; z < r.d; ++z)
    for (int y = 0; y < r.h; ++y)
      for (int x = 0; x < r.w; ++x) {
        window.clear();
        // Planes are outermost and columns innermost, the same order as the taps; reference relies
        // on this pairing and on it for the order of its float sums.
        for (int l = 0; l < kn.k.kd; ++l)
          for (int j = 0; j < kn.k.kh; ++j)
            for (int i = 0; i < kn.k.kw; ++i)
              window.push_back(bordered(src, border, value, x - bx + i, y - by + j, z - bz + l));
        const T want = reference(window, kn, taps);
        const T* got = reinterpret_cast<const T*>(dst.data() + z * dps + y * ds) + x;
        // Compares bytes, so 0.0 and -0.0 count as different and a NaN matches only the same bit
        // pattern. The unary plus in the message prints byte outputs as numbers, not characters.
        if (std::memcmp(got, &want, sizeof(T)) != 0)
          return ::testing::AssertionFailure() << "output (" << x << ", " << y << ", " << z << "): got "
                                               << +*got << ", want " << +want;
      }
  return ::testing::AssertionSuccess();
}

const Shape kShapes[] = {{1, 1, 1}, {3, 3, 3}, {5, 3, 1}, {4, 1, 3}, {2, 2, 2}};
// In the 1x1x1 region a three-tap window is padded on both sides of the same output; in 11x3x4 the
// x axis has outputs whose window needs no padding in x.
const Region kRegions[] = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {7, 5, 6}, {11, 3, 4}};
// The third entry leaves the near y and z sides in memory, the fourth the far y, near x and far z
// sides, so padded and in-memory sides meet at corners.
const int32_t kBorders[] = {BorderRepl, BorderConst, BorderRepl | 0x10 | 0x1000,
                            BorderConst | 0x20 | 0x40 | 0x2000, BorderAllInMem3D};

template <class T>
void sweep(TapKind taps) {
  // The seed moves on by one for each case. Its parity selects the 32-bit or the _L form, and as
  // there are five borders, a given border switches form from one region to the next.
  uint64_t seed = 11;
  for (const Shape& k : kShapes)
    for (const Region& r : kRegions)
      for (int32_t b : kBorders) {
        ++seed;
        const Kernel kn = randomKernel(k, seed);
        EXPECT_TRUE(runCase<T>(kn, taps, r, b, seed, seed % 2 == 0))
            << Member<T>::kName << " taps " << int(taps) << " kernel " << k.kw << "x" << k.kh << "x" << k.kd
            << " region " << r.w << "x" << r.h << "x" << r.d << " border 0x" << std::hex << b;
      }
}

TEST(VolumeFilterBorder, Int16TapsEachIntegerType) {
  sweep<Wyq8u>(TapKind::Int16);
  sweep<Wyq16s>(TapKind::Int16);
  sweep<Wyq16u>(TapKind::Int16);
}

TEST(VolumeFilterBorder, Int16TapsBeyond32BitSums) {
  // Two products can already leave 32 bits: 2 * 32768 * 65535 is about 4.29e9. The 1x1x1 shape has
  // one product, at most 2147450880 in size, which still fits.
  uint64_t seed = 900;
  for (const Shape& k : {Shape{3, 3, 3}, Shape{5, 3, 1}, Shape{1, 1, 1}})
    for (int32_t b : {BorderRepl, BorderConst}) {
      const Kernel kn = randomKernel(k, ++seed, true);
      EXPECT_TRUE(runCase<Wyq8u>(kn, TapKind::Int16, {7, 5, 6}, b, seed, false));
      EXPECT_TRUE(runCase<Wyq16s>(kn, TapKind::Int16, {7, 5, 6}, b, seed, true));
      EXPECT_TRUE(runCase<Wyq16u>(kn, TapKind::Int16, {7, 5, 6}, b, seed, false));
    }
}

TEST(VolumeFilterBorder, FloatTapsEachType) {
  sweep<Wyq8u>(TapKind::Float);
  sweep<Wyq16s>(TapKind::Float);
  sweep<Wyq16u>(TapKind::Float);
  sweep<Wyq32f>(TapKind::Float);
}

TEST(VolumeFilterBorder, DoubleTaps) { sweep<Wyq64f>(TapKind::Double); }

// Every set of the six side flags under both kinds: the slabs along the sides without a flag, the inner
// block straight from the source.
TEST(VolumeFilterBorder, AllSideFlagSets) {
  // Bit b of set selects bits[b], so set 5 (bits 0 and 2) gives 0x10 | 0x40 = 0x50.
  const int32_t bits[6] = {0x10, 0x20, 0x40, 0x80, 0x1000, 0x2000};
  for (int set = 0; set < 64; ++set) {
    int32_t flags = 0;
    for (int b = 0; b < 6; ++b)
      if (set & (1 << b)) flags |= bits[b];
    for (int32_t kind : {BorderRepl, BorderConst}) {
      // The kernel depends on set alone, so replicate and constant borders run with the same taps
      // and, for each type, the same source.
      const Kernel kn = randomKernel({3, 3, 3}, static_cast<uint64_t>(set) + 500);
      // Each extent here is larger than the kernel's 3, so some outputs have a window fully inside
      // the region next to those that need padding.
      EXPECT_TRUE(runCase<Wyq16s>(kn, TapKind::Int16, {6, 5, 7}, kind | flags, set, false))
          << "border 0x" << std::hex << (kind | flags);
      EXPECT_TRUE(runCase<Wyq32f>(kn, TapKind::Float, {5, 7, 6}, kind | flags, set, true))
          << "border 0x" << std::hex << (kind | flags);
    }
  }
}

// Worked values: ties to the even neighbour, saturation, a negating divisor, the float kernel of a 16s spec.
TEST(VolumeFilterBorder, WorkedValues) {
  struct Case {
    Wyq16s tap;
    int32_t divisor;
    std::vector<Wyq8u> in, out;
  };
  // First case, divided by 2: 5, 7, 1, 3 become 2.5, 3.5, 0.5, 1.5 and round to 2, 4, 0, 2. Second
  // case, times 100: 3 gives 300 and 255 gives 25500, both held at 255, while 2 gives 200.
  const Case cases8u[] = {{1, 2, {5, 7, 1, 3, 0}, {2, 4, 0, 2, 0}}, {100, 1, {3, 2, 1, 0, 255}, {255, 200, 100, 0, 255}}};
  for (const Case& c : cases8u) {
    // Room for the header, at most 64 bytes, and one 2-byte tap.
    std::vector<uint8_t> spec(64 + 2);
    ASSERT_EQ(wyqrFilterBorderInit_16s(&c.tap, {1, 1, 1}, c.divisor, Elem8u, 1,
                                       reinterpret_cast<VolumeFilterSpec*>(spec.data())),
              StatusOk);
    std::vector<Wyq8u> out(c.in.size());
    Wyq8u buf[128];
    const int32_t w = static_cast<int32_t>(c.in.size());
    // A replicate border needs no value, so null is accepted. With one row in one plane, w serves
    // as both steps.
    ASSERT_EQ(wyqrFilterBorder_8u_C1V(c.in.data(), w, w, out.data(), w, w, {w, 1, 1}, BorderRepl, nullptr,
                                      reinterpret_cast<VolumeFilterSpec*>(spec.data()), buf),
              StatusOk);
    EXPECT_EQ(out, c.out);
  }
  // Divisor -1 negates with saturation; the 16s member runs the integer kernel for an int16 spec and the
  // float kernel for a float spec of 16s data.
  const Wyq16s in[4] = {-32768, 5, 32767, -3};
  Wyq16s out[4];
  Wyq8u buf[128];
  // The 8 bytes after the header hold either the int16 or the float tap, as the same block is
  // initialised twice.
  std::vector<uint8_t> spec(64 + 8);
  auto* sp = reinterpret_cast<VolumeFilterSpec*>(spec.data());
  const Wyq16s one = 1;
  ASSERT_EQ(wyqrFilterBorderInit_16s(&one, {1, 1, 1}, -1, Elem16s, 1, sp), StatusOk);
  ASSERT_EQ(wyqrFilterBorder_16s_C1V(in, 8, 8, out, 8, 8, {4, 1, 1}, BorderRepl, nullptr, sp, buf), StatusOk);
  // -32768 negates to 32768, which doesn't fit and saturates to 32767; 32767 negates to -32767
  // without saturating.
  EXPECT_EQ(std::vector<Wyq16s>(out, out + 4), (std::vector<Wyq16s>{32767, -5, -32767, 3}));
  const Wyq32f half = 0.5f;
  ASSERT_EQ(wyqrFilterBorderInit_32f(&half, {1, 1, 1}, Elem16s, 1, sp), StatusOk);
  ASSERT_EQ(wyqrFilterBorder_16s_C1V(in, 8, 8, out, 8, 8, {4, 1, 1}, BorderRepl, nullptr, sp, buf), StatusOk);
  // Halving gives 2.5, 16383.5 and -1.5, which go to the even neighbours 2, 16384 and -2.
  EXPECT_EQ(std::vector<Wyq16s>(out, out + 4), (std::vector<Wyq16s>{-16384, 2, 16384, -2}));
}

TEST(VolumeFilterBorder, QueryChecksAndSizes) {
  int32_t s = -1, b = -1;
  EXPECT_EQ(wyqrFilterBorderGetSize({3, 3, 3}, {4, 4, 4}, Elem8u, Elem16s, 1, nullptr, &b), ErrNullPointer);
  EXPECT_EQ(wyqrFilterBorderGetSize({3, 3, 3}, {4, 4, 4}, Elem8u, Elem16s, 1, &s, nullptr), ErrNullPointer);
  struct Row {
    Size3D k, v;
    ElemType data, taps;
    int32_t ch;
    StatusCode want;
  };
  // Several rows carry more than one bad argument to pin the order of checks: extent -1 with type
  // 99 reports the size, and a bad type pair with two channels reports the type. In the last row
  // 2000 cubed is 8e9 bytes, beyond a 32-bit size.
  const Row rows[] = {
      {{0, 3, 3}, {4, 4, 4}, Elem8u, Elem16s, 1, ErrSize},     {{3, 3, -1}, {4, 4, 4}, 99, Elem16s, 1, ErrSize},
      {{3, 3, 3}, {4, 4, 0}, 99, Elem16s, 2, ErrSize},         {{3, 3, 3}, {4, 4, 4}, Elem64f, Elem16s, 2, ErrDataType},
      {{3, 3, 3}, {4, 4, 4}, Elem8u, Elem64f, 1, ErrDataType}, {{3, 3, 3}, {4, 4, 4}, Elem32s, Elem32f, 1, ErrDataType},
      {{3, 3, 3}, {4, 4, 4}, Elem16u, Elem32f, 3, ErrChannelCode},
      {{1, 1, 1}, {2000, 2000, 2000}, Elem8u, Elem16s, 1, ErrSizeOverflow},
  };
  for (const Row& r : rows) {
    s = b = -1;
    EXPECT_EQ(wyqrFilterBorderGetSize(r.k, r.v, r.data, r.taps, r.ch, &s, &b), r.want);
    // A refused query leaves both outputs as they were.
    EXPECT_EQ(s, -1);
    EXPECT_EQ(b, -1);
  }
  // The _L query reports at pointer width: beyond 31 bits on x86-64 only.
  intptr_t sl = -1, bl = -1;
  EXPECT_EQ(wyqrFilterBorderGetSize_L({1, 1, 1}, {2000, 2000, 2000}, Elem8u, Elem16s, 1, &sl, &bl),
            sizeof(void*) == 8 ? StatusOk : ErrSizeOverflow);
  // The spec: header and taps; the buffer: the padded region rounded to 64, plus 32.
  const intptr_t header = sizeof(void*) == 8 ? 64 : 52;
  ASSERT_EQ(wyqrFilterBorderGetSize_L({3, 3, 3}, {10, 10, 10}, Elem16s, Elem32f, 1, &sl, &bl), StatusOk);
  EXPECT_EQ(sl, header + 27 * 4);
  // Three taps pad each extent of 10 by 2. 12 * 12 * 12 * 2 = 3456 is already a multiple of 64, so
  // the total is 3488.
  EXPECT_EQ(bl, (12 * 12 * 12 * 2 + 63) / 64 * 64 + 32);
  ASSERT_EQ(wyqrFilterBorderGetSize({2, 2, 2}, {4, 5, 6}, Elem64f, Elem64f, 1, &s, &b), StatusOk);
  EXPECT_EQ(s, header + 8 * 8);
  // Here the rounding shows: 5 * 6 * 7 * 8 = 1680 goes up to 1728, and the total is 1760.
  EXPECT_EQ(b, (5 * 6 * 7 * 8 + 63) / 64 * 64 + 32);
}

TEST(VolumeFilterBorder, InitChecksAndSpecInsideReportedSize) {
  const Wyq16s k16[27] = {};
  const Wyq32f k32[27] = {};
  const Wyq64f k64[27] = {};
  // The fill pattern makes a write by a refused init visible in the comparison after these calls.
  std::vector<uint8_t> spec(512, 0xEE);
  auto* sp = reinterpret_cast<VolumeFilterSpec*>(spec.data());
  EXPECT_EQ(wyqrFilterBorderInit_16s(nullptr, {3, 3, 3}, 1, Elem8u, 1, sp), ErrNullPointer);
  EXPECT_EQ(wyqrFilterBorderInit_16s(k16, {3, 3, 3}, 1, Elem8u, 1, nullptr), ErrNullPointer);
  // This call has a bad size, type, channel count and divisor at once. The next three calls mend
  // one after another, which fixes the order: size, type, channels, divisor.
  EXPECT_EQ(wyqrFilterBorderInit_16s(k16, {3, 0, 3}, 0, 99, 2, sp), ErrSize);
  EXPECT_EQ(wyqrFilterBorderInit_16s(k16, {3, 3, 3}, 0, Elem32f, 2, sp), ErrDataType);
  EXPECT_EQ(wyqrFilterBorderInit_16s(k16, {3, 3, 3}, 0, Elem16u, 2, sp), ErrChannelCode);
  EXPECT_EQ(wyqrFilterBorderInit_16s(k16, {3, 3, 3}, 0, Elem16u, 1, sp), ErrDivisorZero);
  EXPECT_EQ(wyqrFilterBorderInit_32f_L(nullptr, {3, 3, 3}, Elem8u, 1, sp), ErrNullPointer);
  EXPECT_EQ(wyqrFilterBorderInit_32f_L(k32, {3, 3, -3}, 99, 1, sp), ErrSize);
  EXPECT_EQ(wyqrFilterBorderInit_32f_L(k32, {3, 3, 3}, Elem64f, 2, sp), ErrDataType);
  EXPECT_EQ(wyqrFilterBorderInit_32f_L(k32, {3, 3, 3}, Elem32f, 2, sp), ErrChannelCode);
  EXPECT_EQ(wyqrFilterBorderInit_64f(k64, {3, 3, 3}, Elem32f, 1, sp), ErrDataType);
  EXPECT_EQ(wyqrFilterBorderInit_64f(k64, {3, 3, 3}, Elem64f, 0, sp), ErrChannelCode);
  EXPECT_EQ(spec, std::vector<uint8_t>(512, 0xEE));
  // Each initialisation stays inside the size the query reports.
  for (ElemType taps : {Elem16s, Elem32f, Elem64f}) {
    int32_t s = 0, b = 0;
    // Double taps are paired with double data because the 64f init refuses Elem32f data above; the
    // other two kinds share 16u.
    const ElemType data = taps == Elem64f ? Elem64f : Elem16u;
    ASSERT_EQ(wyqrFilterBorderGetSize({3, 3, 3}, {1, 1, 1}, data, taps, 1, &s, &b), StatusOk);
    SentinelBuffer<uint8_t> block(static_cast<size_t>(s), 1);
    auto* p = reinterpret_cast<VolumeFilterSpec*>(block.data());
    const StatusCode st = taps == Elem16s ? wyqrFilterBorderInit_16s_L(k16, {3, 3, 3}, 1, data, 1, p)
                          : taps == Elem32f ? wyqrFilterBorderInit_32f(k32, {3, 3, 3}, data, 1, p)
                                            : wyqrFilterBorderInit_64f_L(k64, {3, 3, 3}, data, 1, p);
    EXPECT_EQ(st, StatusOk);
    EXPECT_TRUE(block.intact());
  }
}

// Processing checks in their order; a spec whose kind names a tap pointer the member's kernel does not
// get is refused. Nothing is written on any refusal.
TEST(VolumeFilterBorder, ProcessingChecksInOrder) {
  const Wyq16s k16 = 1;
  const Wyq32f k32 = 1;
  const Wyq64f k64 = 1;
  std::vector<uint8_t> s16(128), s32(128), s64(128), sMedian(64);
  // Made for 8u data, so this is the matching spec for the 8u member in the table; the other two
  // specs used there are meant to be refused or to prove an earlier check.
  ASSERT_EQ(wyqrFilterBorderInit_16s(&k16, {1, 1, 1}, 1, Elem8u, 1, reinterpret_cast<VolumeFilterSpec*>(s16.data())),
            StatusOk);
  ASSERT_EQ(wyqrFilterBorderInit_32f(&k32, {1, 1, 1}, Elem8u, 1, reinterpret_cast<VolumeFilterSpec*>(s32.data())),
            StatusOk);
  ASSERT_EQ(wyqrFilterBorderInit_64f(&k64, {1, 1, 1}, Elem64f, 1, reinterpret_cast<VolumeFilterSpec*>(s64.data())),
            StatusOk);
  ASSERT_EQ(wyqrFilterMedianInit({1, 1, 1}, Elem8u, 1, reinterpret_cast<VolumeMedianSpec*>(sMedian.data())),
            StatusOk);
  auto spec = [](std::vector<uint8_t>& v) { return reinterpret_cast<const VolumeFilterSpec*>(v.data()); };
  Wyq8u src[8] = {1, 2, 3, 4, 5, 6, 7, 8}, dst[8] = {}, buf[256], value = 0;
  struct Row {
    const char* what;
    bool nullSrc, nullDst, nullSpec, nullBuf, nullValue;
    int32_t sps, ss, dps, ds;
    Size3D v;
    int32_t border;
    const VolumeFilterSpec* sp;
    StatusCode want;
  };
  // Rows stack faults to show which check comes first. The null spec row also has a zero step, the
  // zero plane step row also has width 0 and border 99, and the rows with a bad border or missing
  // value also carry a mismatched spec.
  const Row rows[] = {
      {"null src", true, false, false, false, false, 8, 8, 8, 8, {2, 2, 2}, BorderRepl, spec(s16), ErrNullPointer},
      {"null dst", false, true, false, false, false, 8, 8, 8, 8, {2, 2, 2}, BorderRepl, spec(s16), ErrNullPointer},
      {"null spec", false, false, true, false, false, 0, 8, 8, 8, {2, 2, 2}, BorderRepl, spec(s16), ErrNullPointer},
      {"null buffer", false, false, false, true, false, 0, 8, 8, 8, {2, 2, 2}, BorderRepl, spec(s16), ErrNullPointer},
      {"plane step 0", false, false, false, false, false, 0, 4, 4, 2, {0, 2, 2}, 99, spec(s16), ErrStep},
      {"row step 0", false, false, false, false, false, 4, 2, 4, 0, {2, 2, 2}, BorderRepl, spec(s16), ErrStep},
      {"depth 0", false, false, false, false, false, 4, 2, 4, 2, {2, 2, 0}, 99, spec(s16), ErrSize},
      {"width -1", false, false, false, false, false, 4, 2, 4, 2, {-1, 2, 2}, BorderRepl, spec(s16), ErrSize},
      {"border kind 2", false, false, false, false, false, 4, 2, 4, 2, {2, 2, 2}, 2, spec(s64), ErrBorder},
      {"border kind 0 with flags", false, false, false, false, false, 4, 2, 4, 2, {2, 2, 2}, 0x10F0, spec(s64),
       ErrBorder},
      {"const without value", false, false, false, false, true, 4, 2, 4, 2, {2, 2, 2}, BorderConst, spec(s64),
       ErrNullPointer},
      {"64f spec for 8u", false, false, false, false, false, 4, 2, 4, 2, {2, 2, 2}, BorderRepl, spec(s64),
       ErrSpecMismatch},
      {"median spec for 8u", false, false, false, false, false, 4, 2, 4, 2, {2, 2, 2}, BorderRepl, spec(sMedian),
       ErrSpecMismatch},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(wyqrFilterBorder_8u_C1V(r.nullSrc ? nullptr : src, r.sps, r.ss, r.nullDst ? nullptr : dst, r.dps, r.ds,
                                      r.v, r.border, r.nullValue ? nullptr : &value, r.nullSpec ? nullptr : r.sp,
                                      r.nullBuf ? nullptr : buf),
              r.want);
    // The destination started as zeros and the source has none, so even a plain copy by a refused
    // call would show.
    EXPECT_EQ(std::vector<Wyq8u>(dst, dst + 8), std::vector<Wyq8u>(8, 0));
  }
  // All six sides in memory takes any value pointer; a float spec for 8u data serves every integer member.
  Wyq16s s16v[8] = {}, d16[8] = {};
  Wyq16u u16v[8] = {}, du16[8] = {};
  Wyq32f f[8] = {}, df[8] = {};
  Wyq64f g[8] = {}, dg[8] = {};
  // A 1x1x1 kernel reads nothing around the region, so the 8-byte source is enough even with all
  // sides declared in memory.
  EXPECT_EQ(wyqrFilterBorder_8u_C1V(src, 4, 2, dst, 4, 2, {2, 2, 2}, BorderAllInMem3D, nullptr, spec(s32), buf),
            StatusOk);
  EXPECT_EQ(wyqrFilterBorder_16s_C1V(s16v, 8, 4, d16, 8, 4, {2, 2, 2}, BorderRepl, nullptr, spec(s32), buf), StatusOk);
  EXPECT_EQ(wyqrFilterBorder_16u_C1V(u16v, 8, 4, du16, 8, 4, {2, 2, 2}, BorderRepl, nullptr, spec(s32), buf), StatusOk);
  EXPECT_EQ(wyqrFilterBorder_32f_C1V(f, 16, 8, df, 16, 8, {2, 2, 2}, BorderRepl, nullptr, spec(s32), buf), StatusOk);
  // Integer kinds belong to their own member, the double kind to 64f only.
  EXPECT_EQ(wyqrFilterBorder_16s_C1V(s16v, 8, 4, d16, 8, 4, {2, 2, 2}, BorderRepl, nullptr, spec(s16), buf),
            ErrSpecMismatch);
  EXPECT_EQ(wyqrFilterBorder_16u_C1V(u16v, 8, 4, du16, 8, 4, {2, 2, 2}, BorderRepl, nullptr, spec(s16), buf),
            ErrSpecMismatch);
  EXPECT_EQ(wyqrFilterBorder_32f_C1V(f, 16, 8, df, 16, 8, {2, 2, 2}, BorderRepl, nullptr, spec(s16), buf),
            ErrSpecMismatch);
  EXPECT_EQ(wyqrFilterBorder_64f_C1V(g, 32, 16, dg, 32, 16, {2, 2, 2}, BorderRepl, nullptr, spec(s32), buf),
            ErrSpecMismatch);
  // The double spec that the 8u member refused runs here, so those refusals came from the pairing
  // and not from a broken spec.
  EXPECT_EQ(wyqrFilterBorder_64f_C1V(g, 32, 16, dg, 32, 16, {2, 2, 2}, BorderRepl, nullptr, spec(s64), buf), StatusOk);
}

TEST(VolumeFilterBorder, BuildsAgree) {
  const Kernel kn = randomKernel({3, 3, 3}, 9);
  // The spec is built once and the same bytes go to every function the lambda is called with.
  std::vector<uint8_t> spec = makeSpec<Wyq32f>(kn, TapKind::Float);
  std::vector<Wyq32f> src(9 * 8 * 7);
  fillRandom(src.data(), src.size(), 5);
  // More than the call needs: the padded 11x10x9 floats take 3960 bytes, or 4000 by the size
  // formula checked above.
  std::vector<Wyq8u> buf(40000);
  const Wyq32f value = 0.5f;
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqrFilterBorder_32f_C1V", 9 * 8 * 7,
                          [&](decltype(&wyqrFilterBorder_32f_C1V) fn, Wyq32f* out) {
                            // Steps are in bytes: 9 floats make a row of 36, and 8 rows a plane of
                            // 288. The constant border makes the outputs along the sides depend on
                            // value.
                            return fn(src.data(), 9 * 8 * 4, 36, out, 9 * 8 * 4, 36, {9, 8, 7}, BorderConst,
                                      &value, reinterpret_cast<const VolumeFilterSpec*>(spec.data()), buf.data());
                          }));
}

}  // namespace
