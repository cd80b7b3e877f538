// Real addition, subtraction, multiplication and square, single and double precision.
//
// Each result element is one correctly rounded IEEE operation under the standard environment (rounding
// to nearest, FZ and DAZ off, exceptions masked), so every loop shape below gives the same values; the
// shapes decide speed and what partly overlapping arrays see. No element is special: overflow, invalid
// operations and NaN inputs give their IEEE results, and the status is StatusOk after the argument tests.
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/arith/quiet.h"
#include "vecmath/dispatch.h"
#include "vecmath/harness.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;

// The element operations: one expression serves an element and a register of elements.
struct OpAdd {
  template <class X>
  static X f(X a, X b) {
    return a + b;
  }
};
struct OpSub {
  template <class X>
  static X f(X a, X b) {
    return a - b;
  }
};
struct OpMul {
  template <class X>
  static X f(X a, X b) {
    return a * b;
  }
};

inline uintptr_t addr(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// Whether [p, p + n) and [q, q + n) of elements of `size` bytes overlap: their starts are less than
// n * size bytes apart.
inline bool overlaps(const void* p, const void* q, int64_t n, size_t size) {
  const uintptr_t a = addr(p), b = addr(q);
  const uint64_t dist = a > b ? a - b : b - a;
  return dist < static_cast<uint64_t>(n) * size;
}

// Elements before p reaches a 16-byte boundary (p aligned to its element size).
template <class T>
inline int64_t toAlign16(const T* p) {
  return static_cast<int64_t>(((16 - (addr(p) & 15)) & 15) / sizeof(T));
}

// One element at a time, in ascending order: each element reads memory as the previous ones left it.
template <class Op, class T>
inline void twoOneByOne(const T* a, const T* b, T* d, int64_t from, int64_t to) {
  for (int64_t i = from; i < to; ++i) st(d + i, Op::f(ld<T>(a + i), ld<T>(b + i)));
}

// `count` elements from i in registers V (count a multiple of their lanes).
template <class V, class Op, class T>
inline void twoVectors(const T* a, const T* b, T* d, int64_t i, int64_t count) {
  for (int64_t g = 0; g < count; g += Lanes<V>::kN) store(d + i + g, Op::f(load<V>(a + i + g), load<V>(b + i + g)));
}

// Single precision, two sources. The destination is brought to a 16-byte boundary and the body runs in
// blocks of 32, then groups of eight (in 32-byte registers) and four, then the last elements one at a
// time; a misaligned (not 4-byte) destination takes the plain loop. Only exact equality of the
// destination with a source is supported as overlap: each group reads its inputs before it writes.
template <class Op>
void twoFloat(const float* a, const float* b, float* d, int64_t n) {
  using Q = Vec<float, 16>;
  if ((addr(d) & 3) != 0) return twoOneByOne<Op>(a, b, d, 0, n);
  const int64_t p = toAlign16(d);
  if (n < p + 4) return twoOneByOne<Op>(a, b, d, 0, n);
  twoOneByOne<Op>(a, b, d, 0, p);
  int64_t i = p;
  for (; n - i >= 32; i += 32) twoVectors<VF, Op>(a, b, d, i, 32);
  if (Lanes<VF>::kN == 8 && n - i >= 8) {
    const int64_t g = (n - i) & ~int64_t{7};
    twoVectors<VF, Op>(a, b, d, i, g);
    i += g;
  }
  for (; n - i >= 4; i += 4) twoVectors<Q, Op>(a, b, d, i, 4);
  twoOneByOne<Op>(a, b, d, i, n);
}

// Double precision, two sources. A destination that partly overlaps a source it is not equal to (or
// that overlaps the other source of an in-place call) makes the call strictly element by element, so
// each element sees what the earlier ones wrote; otherwise blocks of 16 and one of 8 from a 16-byte
// aligned destination, then groups of four and two, then the last element.
template <class Op>
void twoDouble(const double* a, const double* b, double* d, int64_t n) {
  const bool ov = d == a   ? overlaps(d, b, n, 8)
                  : d == b ? overlaps(d, a, n, 8)
                           : overlaps(d, a, n, 8) || overlaps(d, b, n, 8);
  if (n <= 6 || ov || (addr(d) & 7) != 0) return twoOneByOne<Op>(a, b, d, 0, n);
  const int64_t p = (addr(d) & 15) != 0 ? 1 : 0;
  twoOneByOne<Op>(a, b, d, 0, p);
  int64_t i = p;
  for (; n - i >= 16; i += 16) twoVectors<VD, Op>(a, b, d, i, 16);
  for (; n - i >= 8; i += 8) twoVectors<VD, Op>(a, b, d, i, 8);
  if (n - i >= 4) {
    const int64_t g = (n - i) & ~int64_t{Lanes<VD>::kN - 1};
    twoVectors<VD, Op>(a, b, d, i, g);
    i += g;
  }
  for (; n - i >= 2; i += 2) twoVectors<Vec<double, 16>, Op>(a, b, d, i, 2);
  twoOneByOne<Op>(a, b, d, i, n);
}

template <class T>
inline void sqrOneByOne(const T* s, T* d, int64_t from, int64_t to) {
  for (int64_t i = from; i < to; ++i) st(d + i, ld<T>(s + i) * ld<T>(s + i));
}

// Square: the source is brought to a 16-byte boundary, then blocks of 8. An overlapping destination
// other than the source itself makes the call element by element in ascending order.
template <class T>
void sqr(const T* s, T* d, int64_t n) {
  using V = Vec<T, kFloatBytes>;
  if (d != s && (n <= 6 || overlaps(d, s, n, sizeof(T)))) return sqrOneByOne(s, d, 0, n);
  if (n < 8 || (addr(s) % sizeof(T)) != 0) return sqrOneByOne(s, d, 0, n);
  const int64_t p = toAlign16(s);
  if (n < p + 8) return sqrOneByOne(s, d, 0, n);
  sqrOneByOne(s, d, 0, p);
  int64_t i = p;
  for (; n - i >= 8; i += 8)
    for (int g = 0; g < 8; g += Lanes<V>::kN) {
      const V v = load<V>(s + i + g);
      store(d + i + g, v * v);
    }
  sqrOneByOne(s, d, i, n);
}

// The kernel frame of the family: argument tests, standard environment (held for a quiet call), no special
// elements.
template <class Op, class T>
StatusCode twoSource(const ErrorSink& sink, const char* name, const T* a, const T* b, T* d, int32_t len) {
  if (const StatusCode e = checkArgs(len, a, b, d)) return e;
  return inFrame(sink, name, a, b, d, len, [&](auto&) {
    if constexpr (sizeof(T) == 4)
      twoFloat<Op>(a, b, d, len);
    else
      twoDouble<Op>(a, b, d, len);
  });
}

template <class T>
StatusCode square(const ErrorSink& sink, const char* name, const T* s, T* d, int32_t len) {
  if (const StatusCode e = checkArgs(len, s, d)) return e;
  return inFrame(sink, name, s, static_cast<const T*>(nullptr), d, len, [&](auto&) { sqr(s, d, len); });
}

}  // namespace
}  // namespace vm

StatusCode own_wyqs_sAdd_R4HAynn(const vm::ErrorSink& k, const Wyq32f* a, const Wyq32f* b, Wyq32f* d, int32_t n) {
  return vm::twoSource<vm::OpAdd>(k, "Add 32f HA", a, b, d, n);
}
StatusCode own_wyqs_sSub_R4HAynn(const vm::ErrorSink& k, const Wyq32f* a, const Wyq32f* b, Wyq32f* d, int32_t n) {
  return vm::twoSource<vm::OpSub>(k, "Sub 32f HA", a, b, d, n);
}
StatusCode own_wyqs_sMul_R4HAynn(const vm::ErrorSink& k, const Wyq32f* a, const Wyq32f* b, Wyq32f* d, int32_t n) {
  return vm::twoSource<vm::OpMul>(k, "Mul 32f HA", a, b, d, n);
}
StatusCode own_wyqs_dAdd_R4HAynn(const vm::ErrorSink& k, const Wyq64f* a, const Wyq64f* b, Wyq64f* d, int32_t n) {
  return vm::twoSource<vm::OpAdd>(k, "Add 64f HA", a, b, d, n);
}
StatusCode own_wyqs_dSub_R4HAynn(const vm::ErrorSink& k, const Wyq64f* a, const Wyq64f* b, Wyq64f* d, int32_t n) {
  return vm::twoSource<vm::OpSub>(k, "Sub 64f HA", a, b, d, n);
}
StatusCode own_wyqs_dMul_R4HAynn(const vm::ErrorSink& k, const Wyq64f* a, const Wyq64f* b, Wyq64f* d, int32_t n) {
  return vm::twoSource<vm::OpMul>(k, "Mul 64f HA", a, b, d, n);
}
StatusCode own_wyqs_sSqr_R4HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::square(k, "Sqr 32f HA", s, d, n);
}
StatusCode own_wyqs_dSqr_R4HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::square(k, "Sqr 64f HA", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(sAdd)
WYQ_VM_EXPORT(sSub)
WYQ_VM_EXPORT(sMul)
WYQ_VM_EXPORT(sSqr)
WYQ_VM_EXPORT(dAdd)
WYQ_VM_EXPORT(dSub)
WYQ_VM_EXPORT(dMul)
WYQ_VM_EXPORT(dSqr)
