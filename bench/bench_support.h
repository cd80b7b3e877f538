// Benchmark support: each case runs a wyq function and its rival on the same data, at an in-cache and an
// out-of-cache size, and the binary ends with a table of the wyq/rival throughput ratios.
//
// A domain's benchmark source defines wyq::bench::registerCases(), which registers its cases:
//
//   auto copy = wyqFunction<decltype(&wyqsCopy_8u)>("wyqsCopy_8u");   // null (and a note) if not exported
//   if (copy) registerPair("Copy_8u", "memcpy",
//       [=](size_t bytes) { const Wyq8u* s = buffer(0); Wyq8u* d = buffer(kFirstDestination);
//                           return [=] { copy(s, d, static_cast<int32_t>(bytes)); }; },
//       [=](size_t bytes) { ...; return [=] { std::memcpy(d, s, bytes); }; });
//
// A side is a factory called once per run, outside the timing, with the case's size in bytes; it returns the
// callable that does one iteration's work. Benchmarks are named <case>/<side>/<bytes>, the side being
// "wyq" or the rival's name, and count `bytes` per iteration (the bytes of the output, or of the input for
// reductions), so bytes/s of the two sides compare directly.
//
// The build under test is loaded with dlopen, so a binary builds and runs whatever its build implements:
// a function not exported yet leaves its case out with a note on standard output, as does a rival whose package was
// not found at configure time (skip()).
#ifndef WYQ_BENCH_SUPPORT_H
#define WYQ_BENCH_SUPPORT_H

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>
#include <string>
#include <tuple>
#include <type_traits>

namespace wyq::bench {

// In-cache and out-of-cache sizes of every case.
constexpr size_t kSizes[] = {size_t{4} << 10, size_t{64} << 20};
// The largest case size plus slack for cases that offset into a buffer (overlapping moves).
constexpr size_t kBufferBytes = (size_t{64} << 20) + (size_t{64} << 10);

// Defined by each domain's benchmark source.
void registerCases();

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
// (zeros, other types' bit patterns) becomes a later case's input.
uint8_t* buffer(int slot);
constexpr int kFirstDestination = 4;

namespace detail {

template <class F>
void runSide(benchmark::State& state, size_t bytes, F& factory) {
  auto work = factory(bytes);
  for (auto _ : state) {
    work();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

template <class F>
struct FirstParam : FirstParam<decltype(&F::operator())> {};
template <class C, class R, class P, class... A>
struct FirstParam<R (C::*)(P, A...) const> {
  using type = P;
};

}  // namespace detail

// The sizes of a case in bytes: kSizes unless the case names its own (e.g. short vectors that measure the
// per-call overhead).
using Sizes = std::vector<size_t>;
inline Sizes defaultSizes() { return Sizes(std::begin(kSizes), std::end(kSizes)); }

// Registers <name>/wyq/<bytes> and <name>/<rival>/<bytes> for every size.
template <class Wyq, class Rival>
void registerPair(const std::string& name, const std::string& rival, Wyq wyq, Rival rival_,
                  Sizes sizes = defaultSizes()) {
  for (size_t bytes : sizes) {
    const std::string size = "/" + std::to_string(bytes);
    benchmark::RegisterBenchmark((name + "/wyq" + size).c_str(),
                                 [=](benchmark::State& s) mutable { detail::runSide(s, bytes, wyq); });
    benchmark::RegisterBenchmark((name + "/" + rival + size).c_str(),
                                 [=](benchmark::State& s) mutable { detail::runSide(s, bytes, rival_); });
  }
}

// An elementwise case against the plain loop `dst[i] = op(src0[i], src1[i], ...)`, compiled in this binary
// with the build's instruction-set flags and -O3. Dst and the source types are given, the rest deduced:
//   elementwiseVsLoop<Wyq32f, Wyq16s>("Convert_16s32f", "wyqsConvert_16s32f",
//       [](Fn f, const Wyq16s* s, Wyq32f* d, int32_t n) { f(s, d, n); },
//       [](Wyq16s x) { return static_cast<Wyq32f>(x); });
// `call` receives the wyq function (its type is call's first parameter), the sources, the destination and
// the length. The elements per iteration are the size over the largest element type, so that the largest
// operand spans the size.
template <class Dst, class... Src, class Call, class Op>
void elementwiseVsLoop(const std::string& name, const char* wyqName, Call call, Op op,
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
          return [=] {
            std::apply([&](auto*... s) {
              for (size_t i = 0; i < n; ++i) dst[i] = op(s[i]...);
            }, srcs);
          };
        });
      },
      sizes);
}

}  // namespace wyq::bench

#endif
