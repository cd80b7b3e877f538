// The sweep the bitwise, shift and scaled-product families share: every region shape with positive steps
// (these families reject steps below 1), a case per exported form, and a reference of one element.
//
// A case's call takes (first source, its step, second source, its step, destination, its step, size,
// per-channel values); the in-place forms ignore what they do not take. Its reference gives one result
// from the first operand x and the second y: the second source's element, the source-destination's (two
// images in place), or the channel's value (constants, counts).
#ifndef WYQ_TESTS_IMAGE_LOGIC_LOGIC_SWEEP_H
#define WYQ_TESTS_IMAGE_LOGIC_LOGIC_SWEEP_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "support/image_sweep.h"
#include "wyq/wyqimage.h"

namespace wyq::test::logic {

using images::DestImage;
using images::Shape;
using images::SourceImage;
using images::Steps;

enum class Form { Two, TwoI, Const, ConstI };

template <class T, class Y>
struct Case {
  std::string name;
  int ch;
  bool alpha;
  Form form;
  std::function<StatusCode(const T*, int, const T*, int, T*, int, Size2D, const Y*)> call;
  std::function<T(T, Y)> ref;
};

template <class T>
T elemAt(const uint8_t* row, size_t k) {
  T v;
  std::memcpy(&v, row + k * sizeof(T), sizeof(T));
  return v;
}
template <class T>
void setAt(uint8_t* row, size_t k, T v) {
  std::memcpy(row + k * sizeof(T), &v, sizeof(T));
}

// The region shapes with every zero or negative step made a padded one.
inline std::vector<Shape> positiveStepShapes() {
  std::vector<Shape> v = images::regionShapes(false);
  for (Shape& s : v) {
    if (s.src == Steps::Zero || s.src == Steps::Negative) s.src = Steps::Padded;
    if (s.dst == Steps::Zero || s.dst == Steps::Negative) s.dst = Steps::Padded;
  }
  return v;
}

// Every shape, with the values of shape i from values(i) (four of them; C1 uses the first).
template <class T, class Y, class Values>
void sweep(const Case<T, Y>& c, Values values) {
  const std::vector<Shape> shapes = positiveStepShapes();
  for (size_t i = 0; i < shapes.size(); ++i) {
    const Shape& s = shapes[i];
    const std::vector<Y> v = values(i);
    const size_t n = static_cast<size_t>(s.width) * c.ch, rb = n * sizeof(T);
    SourceImage a(rb, s.height, s.src, s.srcPlace, 11 + i);
    SourceImage b(rb, s.height, s.src, images::atOffset((s.dstOffset * 3 + 1) % 64), 23 + i);
    DestImage d(rb, s.height, s.dst, s.dstOffset, 37 + i);
    for (int y = 0; y < s.height; ++y) {
      uint8_t* want = d.want(y);
      for (size_t k = 0; k < n; ++k) {
        if (c.alpha && k % 4 == 3) continue;
        T x;
        Y second;
        switch (c.form) {
          case Form::Two: x = elemAt<T>(a.row(y), k), second = static_cast<Y>(elemAt<T>(b.row(y), k)); break;
          case Form::TwoI: x = elemAt<T>(a.row(y), k), second = static_cast<Y>(elemAt<T>(want, k)); break;
          case Form::Const: x = elemAt<T>(a.row(y), k), second = v[k % c.ch]; break;
          default: x = elemAt<T>(want, k), second = v[k % c.ch]; break;
        }
        setAt(want, k, c.ref(x, second));
      }
    }
    T* out = reinterpret_cast<T*>(d.origin());
    ASSERT_EQ(c.call(reinterpret_cast<const T*>(c.form == Form::ConstI ? d.origin() : a.origin()),
                     c.form == Form::ConstI ? d.step() : a.step(), reinterpret_cast<const T*>(b.origin()), b.step(),
                     out, d.step(), {s.width, s.height}, v.data()),
              StatusOk)
        << c.name << " " << s;
    ASSERT_TRUE(d.matches()) << c.name << " " << s;
    ASSERT_TRUE(a.unchanged()) << c.name << " " << s;
    ASSERT_TRUE(b.unchanged()) << c.name << " " << s;
  }
}

// An in-place two-image call whose source is the source-destination itself (x op x for every element, alpha
// kept) on one padded image.
template <class T, class Y>
void withItself(const Case<T, Y>& c) {
  const int w = 37, h = 3;
  const size_t n = static_cast<size_t>(w) * c.ch, rb = n * sizeof(T);
  DestImage d(rb, h, Steps::Padded, 5, 91);
  for (int y = 0; y < h; ++y)
    for (size_t k = 0; k < n; ++k)
      if (!(c.alpha && k % 4 == 3)) {
        const T x = elemAt<T>(d.want(y), k);
        setAt(d.want(y), k, c.ref(x, static_cast<Y>(x)));
      }
  T* p = reinterpret_cast<T*>(d.origin());
  ASSERT_EQ(c.call(p, d.step(), nullptr, 0, p, d.step(), {w, h}, nullptr), StatusOk) << c.name;
  ASSERT_TRUE(d.matches()) << c.name << " with itself";
}

// One call of a check-order table: the status it must return, the one it returned, what it shows.
struct Outcome {
  StatusCode want, got;
  const char* what;
};
// Every outcome as it must be, and the buffer the calls were given (zeros) unwritten.
template <size_t N, size_t B>
void expectOutcomes(const Outcome (&rows)[N], const uint8_t (&buf)[B]) {
  for (const Outcome& r : rows) EXPECT_EQ(r.got, r.want) << r.what;
  for (uint8_t x : buf) ASSERT_EQ(x, 0) << "a failed call wrote";
}

}  // namespace wyq::test::logic

#endif
