// Benchmark support: each case runs a wyq function and its rival on the same data, at an in-cache and an
// out-of-cache size, and the binary prints one row per case, rival and size: the median over interleaved
// pairs of rival time / wyq time (above 1: wyq is faster) with the pairs' 25th and 75th percentiles.
//
// A domain's benchmark sources (bench_<domain>.cpp and bench/<domain>/*.cpp, one per family) each hand a
// function that registers their cases to a CaseSource at namespace scope; main() calls them all:
//
//   void registerCopyCases() { ... }
//   const CaseSource kCopyCases(registerCopyCases);
//
// where a case is, for instance:
//
//   auto copy = wyqFunction<decltype(&wyqsCopy_8u)>("wyqsCopy_8u");   // null (and a note) if not exported
//   if (copy) registerPair("Copy_8u", "memcpy",
//       [=](size_t bytes) { const Wyq8u* s = buffer(0); Wyq8u* d = buffer(kFirstDestination);
//                           return [=] { copy(s, d, static_cast<int32_t>(bytes)); }; },
//       [=](size_t bytes) { ...; return [=] { std::memcpy(d, s, bytes); }; },
//       exactOn<Wyq8u>());
//
// A side is a factory called once per row, outside the timing, with the case's size in bytes; it returns the
// callable that does one iteration's work. A row is named <case>/<rival>/<bytes> (what --filter matches);
// `bytes` is what one iteration processes (the bytes of the output, or of the input for reductions), so that
// the rates of the two sides compare directly. A case may have several rivals: one registerPair each, and
// each row times its own wyq side beside its rival.
//
// How a row is timed (bench_support.cpp): both sides are made for the size, warmed and calibrated each to a
// repetition count of at least ~2 ms of processor time a sample; then samples are taken in pairs, the order
// alternating (wyq rival, rival wyq, ...), at least 15 pairs and more while the row is short. Each pair gives
// one ratio of the per-iteration times, so that a burst of load that slows one pair moves one ratio and not
// the median. The rivals that choose their code from the processor are held to the build's instruction set
// (the binary re-executes itself with the libraries' variables set), and each row says the set it ran at.
//
// Where the function is defined to the bit, the case says so (exactOn) and the two sides first run once on
// check data (sources random over their type's values, every tail of a vector left over): a rival whose
// output differs from wyq's is not timed, with a note why, and fails the check mode (--check: every case
// once at its smallest size, no timing; CI runs it). A rival is thus the same function done another way,
// never a cheaper one; one that computes a different result within a stated tolerance (differentOn) is timed
// and its row says by how much.
//
// The build under test is loaded with dlopen, so a binary builds and runs whatever its build implements:
// a function not exported yet leaves its case out with a note on standard output, as does a rival whose
// package was not found at configure time (skip()).
#ifndef WYQ_BENCH_SUPPORT_H
#define WYQ_BENCH_SUPPORT_H

// Google Benchmark for its DoNotOptimize and ClobberMemory only: the harness times the rows itself.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/core/hal/interface.h>
#endif

namespace wyq::bench {

// In-cache and out-of-cache sizes of every case.
constexpr size_t kSizes[] = {size_t{4} << 10, size_t{64} << 20};
// The largest case size plus slack for cases that offset into a buffer (overlapping moves).
constexpr size_t kBufferBytes = (size_t{64} << 20) + (size_t{64} << 10);

// Enrols one source's case-registering function (constructed at namespace scope, so before main()).
struct CaseSource {
  explicit CaseSource(void (*registerCases)());
};

// The export `name` of the build under test; null, with a note that the case is skipped, when the build
// does not export it.
void* wyqSymbol(const char* name);
template <class Fn>
Fn wyqFunction(const char* name) {
  return reinterpret_cast<Fn>(wyqSymbol(name));
}

// A note that a case is left out and why.
void skip(const std::string& caseName, const std::string& why);

// Buffer `slot` (0 … 7): kBufferBytes, 64-byte aligned, shared by every case, touched before any timing.
// Its bytes are drawn from 0x3F … 0x42, so that read as float or double every element is a normal number
// of moderate size (no subnormal or NaN slow paths); as integers they are arbitrary. Slots below
// kFirstDestination are sources only: a case writes to kFirstDestination and above, so no case's output
// (zeros, other types' bit patterns) becomes a later case's input. While a start-up check runs, buffer()
// hands out the check's own slots instead.
uint8_t* buffer(int slot);
constexpr int kSlots = 8, kFirstDestination = 4;
// The bytes of a check slot (a case's check data and its output each fit in one), and the bytes of all the
// destination slots, which the check hands a Diff (the rows' own comparisons hand it their output's bytes).
constexpr size_t kCheckSlotBytes = size_t{64} << 10;
constexpr size_t kCheckedBytes = (kSlots - kFirstDestination) * kCheckSlotBytes;

// The start-up check of a case defined to the bit: how each source slot is filled (the values of one
// scalar type; a complex type is checked through its parts) and which slot, if any, holds a divisor and
// so never a zero (where the zero-divisor answer is the function's own convention rather than what the
// rival computes). A Verify without fills means the case is not checked: only for a rival whose output
// cannot be compared with wyq's (another format, a stand-in), which the case says at its registration.
using Fill = void (*)(uint8_t* p, size_t bytes, int slot, bool nonZero);
// How far apart wyq's and the rival's destination bytes lie, read as elements of one type: the largest
// absolute difference (|a - b| for reals, NaNs equal only to NaNs; the integer distance for integers), the
// largest magnitude of wyq's elements it compares with (the scale of a sum's rounding: a transform's error
// spreads over all outputs alike), and the largest relative difference of one element (|a - b| over the
// larger of |a| and |b|: 1 where one side is zero, up to 2 where the signs differ, infinity where one side
// alone is NaN or infinite); and how many elements differ in their bits at all (a -0 against +0 or a
// quieted signalling NaN among them, which the measures above count as equal).
struct Apart {
  double abs = 0, scale = 0, rel = 0;
  size_t count = 0;
};
using Diff = Apart (*)(const uint8_t* wyq, const uint8_t* rival, size_t bytes);
struct Verify {
  Fill fill[kFirstDestination] = {};
  int nonZeroSlot = -1;
  // Null: the sides must agree to the byte. Otherwise the rival computes a different result (another
  // rounding, fixed-point weights, a cheaper power): the row is timed and says how far apart the sides
  // are, and an absolute difference above `tolerance` is a fault of the case (it fails the check mode).
  Diff diff = nullptr;
  double tolerance = 0;
  // With diff: each row also says how far apart the sides are on the row's own data and size (both run
  // once before the row is timed, wyq's output in kFirstDestination kept aside), for cases whose row
  // takes another path than the check's shape (a filter's direct path on short blocks, a transform of
  // another length). The case's size is the bytes of its one output, in kFirstDestination, unless
  // outputBytes gives them for the size. The destination's bytes before wyq's run are put back before the
  // rival's, so that an in-place case's sides start from the same data.
  bool eachRow = false;
  size_t (*outputBytes)(size_t caseBytes) = nullptr;
  // An in-place case's start: the first destination slot's check data before each side runs (null: the
  // destinations' fixed pattern, any bits), filled as a source slot of that index would be.
  Fill destination = nullptr;
};

// Check data of type T from a xorshift sequence seeded by the slot: element i is value(x) for the sequence's
// i-th state x. For cases whose data must stay in a range of their own (the general check data's full-range
// values would overflow their sums or drive them unstable).
template <class T, class Value>
void fillXorshift(uint8_t* p, size_t bytes, int slot, Value value) {
  T* v = reinterpret_cast<T*>(p);
  uint64_t x = 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(slot + 3);
  for (size_t i = 0; i < bytes / sizeof(T); ++i) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    v[i] = value(x);
  }
}

// Check data of scalar type S for one slot (each slot its own): integers over their whole range with the
// extremes, 0 and +-1 among them; reals finite and of either sign, from 2^-24 to 2^24 in magnitude, a
// quarter of them small multiples of 1/4 (ties, integers and zeros for the rounding functions).
template <class S>
void fillCheck(uint8_t* p, size_t bytes, int slot, bool nonZero) {
  S* v = reinterpret_cast<S*>(p);
  const size_t n = bytes / sizeof(S);
  uint64_t x = 0x243F6A8885A308D3ull ^ (static_cast<uint64_t>(slot + 1) * 0x9E3779B97F4A7C15ull);
  auto next = [&x] {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x;
  };
  for (size_t i = 0; i < n; ++i) {
    const uint64_t r = next();
    S e;
    if constexpr (std::is_integral_v<S>) {
      using L = std::numeric_limits<S>;
      const S edges[] = {L::min(), L::max(), S(0), S(1), static_cast<S>(-1)};
      // At three places in every 16 an edge value; the slots' edges meet in pairs of every kind (each
      // value with itself, and rotated by one and by two against the next slot's).
      const size_t at = i % 16, k = i / 16 + static_cast<size_t>(slot) * (at == 5 ? 1 : at == 11 ? 2 : 0);
      e = at == 5 || at == 11 || at == 13 ? edges[k % 5] : static_cast<S>(r);
    } else if (i % 4 == 0) {
      e = static_cast<S>(static_cast<int>(r % 513) - 256) / 4;  // -64 ... 64 in quarters
    } else {
      const S unit = 1 + static_cast<S>(r >> 11) / static_cast<S>(uint64_t{1} << 53);  // [1, 2)
      e = std::ldexp((r & 1) ? -unit : unit, static_cast<int>((r >> 1) % 49) - 24);
    }
    v[i] = nonZero && e == S(0) ? S(1) : e;
  }
}

// Every source slot holds values of S.
template <class S>
Verify exactOn(int nonZeroSlot = -1) {
  Verify v;
  for (Fill& f : v.fill) f = &fillCheck<S>;
  v.nonZeroSlot = nonZeroSlot;
  return v;
}
// The same check with every source slot holding check data of a case's own (a range, a scene).
inline Verify withFill(Verify v, Fill fill) {
  for (Fill& f : v.fill) f = fill;
  return v;
}

template <class S>
Apart maxDifference(const uint8_t* a, const uint8_t* b, size_t bytes) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  Apart worst;
  for (size_t i = 0; i + sizeof(S) <= bytes; i += sizeof(S)) {
    S x, y;
    std::memcpy(&x, a + i, sizeof(S));
    std::memcpy(&y, b + i, sizeof(S));
    double d = 0, r = 0;
    if constexpr (std::is_floating_point_v<S>) {
      if (std::isnan(x) || std::isnan(y)) {
        d = r = std::isnan(x) && std::isnan(y) ? 0 : kInf;
      } else if (x != y) {
        const double u = static_cast<double>(x), v = static_cast<double>(y);
        d = std::fabs(u - v);
        // A pair of which one side is infinite differs by infinity in both measures.
        r = std::isinf(d) ? kInf : d / std::max(std::fabs(u), std::fabs(v));
      }
    } else if (x != y) {
      const double u = static_cast<double>(x), v = static_cast<double>(y);
      d = std::fabs(u - v);
      r = d / std::max(std::fabs(u), std::fabs(v));
    }
    if (std::memcmp(a + i, b + i, sizeof(S)) != 0) ++worst.count;
    const double ax = std::fabs(static_cast<double>(x));
    if (!std::isnan(ax)) worst.scale = std::max(worst.scale, ax);
    worst.abs = std::max(worst.abs, d);
    worst.rel = std::max(worst.rel, r);
  }
  return worst;
}

// Angles of type S compared modulo 2 pi, for a rival of another range ([0, 2 pi) against wyq's [-pi, pi],
// and -pi where the rival gives pi for a negative zero imaginary part). Otherwise as maxDifference; a
// magnitude compared this way (a Cartesian-to-polar check holds both outputs) differs by far less than pi
// and is measured unchanged.
template <class S>
Apart angleDifference(const uint8_t* a, const uint8_t* b, size_t bytes) {
  constexpr double kInf = std::numeric_limits<double>::infinity(), kTwoPi = 6.283185307179586;
  Apart worst;
  for (size_t i = 0; i + sizeof(S) <= bytes; i += sizeof(S)) {
    S x, y;
    std::memcpy(&x, a + i, sizeof(S));
    std::memcpy(&y, b + i, sizeof(S));
    double d = 0, r = 0;
    if (std::isnan(x) || std::isnan(y)) {
      d = r = std::isnan(x) && std::isnan(y) ? 0 : kInf;
    } else if (x != y) {
      const double u = x, v = y;
      d = std::fmod(std::fabs(u - v), kTwoPi);
      d = std::min(d, kTwoPi - d);
      r = std::isinf(d) ? kInf : d / std::max(std::fabs(u), std::fabs(v));
    }
    if (std::memcmp(a + i, b + i, sizeof(S)) != 0) ++worst.count;
    if (!std::isnan(x)) worst.scale = std::max(worst.scale, std::fabs(static_cast<double>(x)));
    worst.abs = std::max(worst.abs, d);
    worst.rel = std::max(worst.rel, r);
  }
  return worst;
}

// Sources of In, destinations compared as Out, and a rival allowed to differ by up to `tolerance`.
template <class Out, class In = Out>
Verify differentOn(double tolerance, int nonZeroSlot = -1) {
  Verify v = exactOn<In>(nonZeroSlot);
  v.diff = &maxDifference<Out>;
  v.tolerance = tolerance;
  return v;
}

// v, and each row says how far apart the sides are on its own data (Verify::eachRow), over `span` bytes of
// the first destination for a case's size (null: the case's bytes).
inline Verify onEachRow(Verify v, size_t (*span)(size_t) = nullptr) {
  v.eachRow = true;
  v.outputBytes = span;
  return v;
}
// differentOn, and each row says how far apart the sides are on its own data.
template <class Out, class In = Out>
Verify differentOnEachRow(double tolerance, int nonZeroSlot = -1) {
  return onEachRow(differentOn<Out, In>(tolerance, nonZeroSlot));
}

// Sides whose result is not in a destination slot (a position, a count, a checksum, a length) keep it
// there for the start-up check: keepResult(d, r) stores r at d, the first destination slot the side took
// when made (in the check, the check's own), one small store a call on both sides alike. keptResults() is
// such a case's check: the kept bytes compared exactly (the sources' fill only marks the case checked; the
// sides make their own data).
template <class R>
inline void keepResult(uint8_t* d, const R& r) {
  std::memcpy(d, &r, sizeof r);
}
inline Verify keptResults() { return exactOn<uint8_t>(); }
// The same for an output in a side's own buffer, kept only in the check's run (forCheck of the factory's
// size, below): its first bytes, at most half a check slot.
constexpr size_t kKeptBytes = size_t{32} << 10;
inline void keepBytes(uint8_t* d, const void* p, size_t n) { std::memcpy(d, p, n < kKeptBytes ? n : kKeptBytes); }

namespace detail {

// The size in bytes the agreement check hands the factories: 523 elements of 8 bytes, so that at every
// element size a tail of every vector width is left over (a factory may map it to a shape of its own).
constexpr size_t kCheckBytes = 8 * 523;

// One side of a case made ready for one size: `once` runs one iteration (the agreement check, the check
// mode), `run(n)` runs n iterations and returns the processor time they took, in seconds.
struct Timed {
  std::function<void()> once;
  std::function<double(uint64_t)> run;
};
using Side = std::function<Timed(size_t)>;

// The processor time of the whole process, in seconds: a side is charged for what it computes, not for the
// time the process waits on a loaded machine; the threads a rival might start are charged to it too.
double processSeconds();

// Wraps one iteration's callable; the loop around it is compiled with the callable, as a hand-written loop
// would be. The callable may be move-only.
template <class W>
Timed timed(W work) {
  auto w = std::make_shared<W>(std::move(work));
  return {[w] { (*w)(); },
          [w](uint64_t n) {
            const double t0 = processSeconds();
            for (uint64_t i = 0; i < n; ++i) {
              (*w)();
              benchmark::ClobberMemory();
            }
            return processSeconds() - t0;
          }};
}

template <class F>
Side side(F factory) {
  return [factory](size_t bytes) mutable { return timed(factory(bytes)); };
}

// Enrols one row per size of a case: the wyq side, the rival's, the agreement check and the sizes.
void addCase(const std::string& name, const std::string& rival, Side wyq, Side other, const Verify& verify,
             const std::vector<size_t>& sizes);

template <class F>
struct FirstParam : FirstParam<decltype(&F::operator())> {};
template <class C, class R, class P, class... A>
struct FirstParam<R (C::*)(P, A...) const> {
  using type = P;
};

}  // namespace detail

// Whether a factory is made for the start-up check (of detail::kCheckBytes, on the check slots) rather than
// for a row: a case whose sides map that size to a shape or length of their own, or keep their output only
// in the check's run, asks this.
inline bool forCheck(size_t bytes) { return bytes == detail::kCheckBytes; }

// The sizes of a case in bytes: kSizes unless the case names its own (e.g. short vectors that measure the
// per-call overhead).
using Sizes = std::vector<size_t>;
inline Sizes defaultSizes() { return Sizes(std::begin(kSizes), std::end(kSizes)); }

// Enrols the case <name> vs <rival> at every size. The harness calls each factory outside the timing, with the
// size in bytes, for the callable of one iteration. Before a case is timed (and in the check mode) the two
// sides run once on check data when `verify` asks for it; a rival that disagrees is not timed, with a note
// why, and fails the check mode.
template <class Wyq, class Rival>
void registerPair(const std::string& name, const std::string& rival, Wyq wyq, Rival rival_, const Verify& verify,
                  Sizes sizes = defaultSizes()) {
  detail::addCase(name, rival, detail::side(std::move(wyq)), detail::side(std::move(rival_)), verify, sizes);
}

// A wyq function with no rival to race (a stage of a coder alone): its rows give the rate only, the median
// of at least 15 samples, and stay out of the ratios' summary. Named <name>/wyq/<bytes>.
template <class Wyq>
void registerAlone(const std::string& name, Wyq wyq, Sizes sizes) {
  detail::addCase(name, "", detail::side(std::move(wyq)), nullptr, Verify{}, sizes);
}

// The same without the start-up check: for cases whose own tests hold wyq to its definition and whose rival
// computes something else at the edges (image, compression and string cases).
template <class Wyq, class Rival>
void registerPair(const std::string& name, const std::string& rival, Wyq wyq, Rival rival_, Sizes sizes) {
  registerPair(name, rival, wyq, rival_, Verify{}, sizes);
}

// The plain-loop rival: dst[i] = op(src0[i], src1[i], ...) over distinct arrays, as a user writing for
// speed has it (restrict pointers; op in the form the compiler vectorises). Out of line, so that every
// case's loop is its own, aligned as the benchmark flags say.
template <class Op, class Dst, class... Src>
[[gnu::noinline]] void loop(Op op, size_t n, Dst* __restrict dst, const Src* __restrict... src) {
  for (size_t i = 0; i < n; ++i) dst[i] = op(src[i]...);
}

// An elementwise case against the plain loop of op. Dst and the source types are given, the rest deduced:
//   elementwiseVsLoop<Wyq32f, Wyq16s>("Convert_16s32f", "wyqsConvert_16s32f",
//       [](Fn f, const Wyq16s* s, Wyq32f* d, int32_t n) { f(s, d, n); },
//       [](Wyq16s x) { return static_cast<Wyq32f>(x); }, exactOn<Wyq16s>());
// `call` receives the wyq function (its type is call's first parameter), the sources, the destination and
// the length. The elements per iteration are the size over the largest element type, so that the largest
// operand spans the size.
template <class Dst, class... Src, class Call, class Op>
void elementwiseVsLoop(const std::string& name, const char* wyqName, Call call, Op op, const Verify& verify,
                       Sizes sizes = defaultSizes()) {
  using Fn = typename detail::FirstParam<Call>::type;
  static_assert(std::is_pointer_v<Fn>, "call's first parameter is the wyq function pointer");
  const Fn fn = wyqFunction<Fn>(wyqName);
  if (!fn) return;
  constexpr size_t widest = std::max({sizeof(Dst), sizeof(Src)...});
  auto buffers = [](size_t bytes, auto body) {
    const size_t n = bytes / widest;
    int slot = 0;
    // Sources in slots 0, 1, … (a braced list is evaluated in order), the destination in the first
    // destination slot.
    std::tuple<const Src*...> srcs{reinterpret_cast<const Src*>(buffer(slot++))...};
    (void)slot;
    Dst* dst = reinterpret_cast<Dst*>(buffer(kFirstDestination));
    return body(srcs, dst, n);
  };
  registerPair(
      name, "loop",
      [=](size_t bytes) {
        return buffers(bytes, [=](auto srcs, Dst* dst, size_t n) {
          return [=] { std::apply([&](auto*... s) { call(fn, s..., dst, static_cast<int32_t>(n)); }, srcs); };
        });
      },
      [=](size_t bytes) {
        return buffers(bytes, [=](auto srcs, Dst* dst, size_t n) {
          return [=] { std::apply([&](auto*... s) { loop(op, n, dst, s...); }, srcs); };
        });
      },
      verify, sizes);
}

#ifdef WYQ_HAVE_OPENCV4
// OpenCV's depth code of an element type, for the rivals' matrices.
template <class T>
constexpr int cvDepth() {
  return std::is_same_v<T, uint8_t> ? CV_8U : std::is_same_v<T, int8_t> ? CV_8S : std::is_same_v<T, uint16_t> ? CV_16U
         : std::is_same_v<T, int16_t> ? CV_16S : std::is_same_v<T, int32_t> ? CV_32S : std::is_same_v<T, float> ? CV_32F
                                                                                      : CV_64F;
}
#endif

}  // namespace wyq::bench

#endif
