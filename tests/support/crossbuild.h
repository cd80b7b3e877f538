// Cross-build agreement: every build of a library of this word size, given the same inputs, gives the same
// outputs.
//
//   EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsAdd_32f", len,
//       [&](decltype(&wyqsAdd_32f) add, Wyq32f* out) { return add(a.data(), b.data(), out, len); }));
//
// The builds are the lines of the file named by WYQ_DELIVERABLES whose name is <stem>_<suffix>; builds
// the processor cannot run are left out. Each is opened with dlopen(RTLD_NOW | RTLD_LOCAL), so that the
// same names in several builds do not clash, and stays open. For each build, the callable receives the
// build's export (cast to the callable's first parameter type) and an output buffer of `count` elements
// (the element type is the callable's second parameter), filled with 0xCD bytes beforehand so untouched
// elements compare equal too, and surrounded by sentinels: a write outside it fails the check. When the callable returns a value (a status), the values must agree as well.
// Outputs are compared bit for bit with the first build's, or with `compare(got, want, count)` — e.g.
// [](auto* g, auto* w, size_t n) { return withinUlps(g, w, n, 1); } — where a function allows a difference.
// The callable must be a lambda with a fixed signature (not `auto` parameters).
#ifndef WYQ_TESTS_SUPPORT_CROSSBUILD_H
#define WYQ_TESTS_SUPPORT_CROSSBUILD_H

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "support/buffers.h"
#include "support/compare.h"

namespace wyq::test {

struct Build {
  std::string name, domain, code, path, exports;
};

// The listed builds of a library stem that this processor can run. *error is set when the list is
// missing or names no build of the stem.
std::vector<Build> runnableBuilds(const char* stem, std::string* error);

// The folder where the x86-64 tests leave streams for the ia32 builds to read, from WYQ_PEER_STREAMS_DIR
// (ctest sets it); empty, with *error set, when that is not set.
std::string peerStreamsDir(std::string* error);

// The address of `name` in a build's image, opening it on first use; null (with *error set) when the
// image cannot be opened or does not export the name.
void* exportOf(const Build& build, const char* name, std::string* error);

namespace detail {

template <class F>
struct CallShape : CallShape<decltype(&F::operator())> {};
template <class C, class R, class Fn, class T>
struct CallShape<R (C::*)(Fn, T*) const> {
  using Result = R;
  using Function = Fn;
  using Elem = T;
};
template <class C, class R, class Fn, class T>
struct CallShape<R (C::*)(Fn, T*)> : CallShape<R (C::*)(Fn, T*) const> {};

}  // namespace detail

template <class Call, class Compare>
::testing::AssertionResult buildsAgree(const char* stem, const char* name, size_t count, Call&& call,
                                       Compare&& compare) {
  using Shape = detail::CallShape<std::decay_t<Call>>;
  using T = typename Shape::Elem;
  using R = typename Shape::Result;
  std::string error;
  const std::vector<Build> builds = runnableBuilds(stem, &error);
  if (!error.empty()) return ::testing::AssertionFailure() << error;

  SentinelBuffer<T> first(count), out(count);
  std::conditional_t<std::is_void_v<R>, int, R> firstResult{};
  for (size_t b = 0; b < builds.size(); ++b) {
    void* sym = exportOf(builds[b], name, &error);
    if (!sym) return ::testing::AssertionFailure() << error;
    SentinelBuffer<T>& dst = b == 0 ? first : out;
    dst.rearm();
    std::memset(static_cast<void*>(dst.data()), 0xCD, count * sizeof(T));
    auto fn = reinterpret_cast<typename Shape::Function>(sym);
    if constexpr (std::is_void_v<R>) {
      call(fn, dst.data());
    } else {
      R r = call(fn, dst.data());
      if (b == 0) {
        firstResult = r;
      } else if (!(r == firstResult)) {
        return ::testing::AssertionFailure() << name << " returns " << ::testing::PrintToString(r) << " in "
                                             << builds[b].name << ", " << ::testing::PrintToString(firstResult)
                                             << " in " << builds[0].name;
      }
    }
    if (::testing::AssertionResult kept = dst.intact(); !kept)
      return ::testing::AssertionFailure() << name << " in " << builds[b].name << ": " << kept.message();
    if (b == 0) continue;
    ::testing::AssertionResult same = compare(out.data(), first.data(), count);
    if (!same)
      return ::testing::AssertionFailure() << name << ": " << builds[b].name << " (got) and " << builds[0].name
                                           << " (expected) differ: " << same.message();
  }
  return ::testing::AssertionSuccess() << builds.size() << " builds agree";
}

template <class Call>
::testing::AssertionResult buildsAgree(const char* stem, const char* name, size_t count, Call&& call) {
  using T = typename detail::CallShape<std::decay_t<Call>>::Elem;
  return buildsAgree(stem, name, count, std::forward<Call>(call),
                     [](const T* g, const T* w, size_t n) { return equalBits(g, w, n); });
}

}  // namespace wyq::test

#endif
