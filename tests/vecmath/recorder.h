// A recording error sink for the kernel tests of the vector-math library, and the report check of the
// one-input kernels: one report per reporting element, in index order, with the caller's array starts,
// each made after the element's result was stored, and the status the last report's code.
#ifndef WYQ_TESTS_VECMATH_RECORDER_H
#define WYQ_TESTS_VECMATH_RECORDER_H

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "vecmath/dispatch.h"

namespace wyq::test::vm {

namespace kvm = ::wyq::WYQ_CODE::vm;

struct Recorder {
  struct Seen {
    int32_t code, index;
    const void *s1, *s2, *d1, *d2;
    std::vector<unsigned char> elem;  // the destination element at report time
  };
  std::vector<Seen> got;
  size_t elemSize;
  kvm::ErrorSink sink{&Recorder::report, this};
  explicit Recorder(size_t size) : elemSize(size) {}
  static void report(void* ctx, const kvm::ErrorReport& r) {
    auto* self = static_cast<Recorder*>(ctx);
    ASSERT_NE(r.name, nullptr);
    const auto* p = static_cast<const unsigned char*>(r.dst1) + static_cast<size_t>(r.index) * self->elemSize;
    self->got.push_back({r.code, r.index, r.src1, r.src2, r.dst1, r.dst2, {p, p + self->elemSize}});
  }
  std::vector<int32_t> indices() const {
    std::vector<int32_t> v;
    for (const Seen& s : got) v.push_back(s.index);
    return v;
  }
};

template <class T>
bool sameBytes(const std::vector<unsigned char>& b, const T& x) {
  return b.size() == sizeof(T) && std::memcmp(b.data(), &x, sizeof(T)) == 0;
}

// n copies of `fill`, with a at index i and b at index j.
template <class T>
std::vector<T> with(int n, int i, T a, int j, T b, T fill = T(0.75)) {
  std::vector<T> x(n, fill);
  x[i] = a;
  x[j] = b;
  return x;
}

// The sink form of a one-input kernel.
template <class T>
using SinkUnary = StatusCode (*)(const kvm::ErrorSink&, const T*, T*, int32_t);

// Runs k on x (out of place, then in place) and expects the reports `want` (index, code) in that order.
template <class T>
void checkReports(SinkUnary<T> k, const char* name, const std::vector<T>& x,
                  const std::vector<std::pair<int32_t, int32_t>>& want) {
  for (bool inPlace : {false, true}) {
    std::vector<T> src = x, out(x.size());
    T* d = inPlace ? src.data() : out.data();
    Recorder rec(sizeof(T));
    const StatusCode st = k(rec.sink, src.data(), d, static_cast<int32_t>(x.size()));
    EXPECT_EQ(st, want.empty() ? StatusOk : want.back().second) << name;
    ASSERT_EQ(rec.got.size(), want.size()) << name << (inPlace ? " in place" : "");
    for (size_t i = 0; i < want.size(); ++i) {
      const auto& s = rec.got[i];
      EXPECT_EQ(s.index, want[i].first) << name;
      EXPECT_EQ(s.code, want[i].second) << name;
      EXPECT_EQ(s.s1, src.data());
      EXPECT_EQ(s.s2, src.data());
      EXPECT_EQ(s.d1, d);
      EXPECT_EQ(s.d2, d);
      EXPECT_TRUE(sameBytes(s.elem, d[s.index])) << name << ": result stored before the report";
    }
  }
}

}  // namespace wyq::test::vm

#endif
