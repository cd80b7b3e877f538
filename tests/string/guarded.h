// Byte strings placed against a no-access page, for the string tests: a read past either end of a string
// faults.
//
//   GuardedArena src(400);                           // room for strings of up to 400 bytes
//   for (Guard side : kGuardSides) {
//     const Wyq8u* s = src.place(bytes.data(), bytes.size(), side);   // flush against the guard
//     ...
//   }
//
// An arena holds one string at a time per side (placing another overwrites it); a call that takes several
// strings uses an arena for each.
#ifndef WYQ_TESTS_STRING_GUARDED_H
#define WYQ_TESTS_STRING_GUARDED_H

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/buffers.h"

namespace wyq::test {

constexpr Guard kGuardSides[] = {Guard::After, Guard::Before};

inline const char* sideName(Guard g) { return g == Guard::After ? "guard after" : "guard before"; }

class GuardedArena {
 public:
  explicit GuardedArena(size_t capacity) : cap_(capacity), after_(capacity, Guard::After), before_(capacity, Guard::Before) {}

  // A copy of p[0, n) whose last byte (Guard::After) or first byte (Guard::Before) touches the guard page.
  template <class T>
  T* place(const T* p, size_t n, Guard side) {
    const size_t bytes = n * sizeof(T);
    if (bytes > cap_) std::abort();
    uint8_t* d = side == Guard::After ? after_.data() + cap_ - bytes : before_.data();
    if (bytes) std::memcpy(d, p, bytes);
    return reinterpret_cast<T*>(d);
  }
  template <class T>
  T* place(const std::vector<T>& v, Guard side) {
    return place(v.data(), v.size(), side);
  }
  // Room for n elements of T against the guard, contents unspecified.
  template <class T>
  T* room(size_t n, Guard side) {
    const size_t bytes = n * sizeof(T);
    if (bytes > cap_) std::abort();
    return reinterpret_cast<T*>(side == Guard::After ? after_.data() + cap_ - bytes : before_.data());
  }

 private:
  size_t cap_;
  GuardedBuffer<uint8_t> after_, before_;
};

// Bytes of a text literal (without its terminator).
inline std::vector<uint8_t> bytesOf(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

}  // namespace wyq::test

#endif
