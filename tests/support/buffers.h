// Buffers that catch accesses outside the region a function was given.
//
// Sentinel buffers surround the region with bytes of a known pattern: before the first element, after the
// last, and (2-D) in the gap between the end of each row and the start of the next. After the call,
// EXPECT_TRUE(buf.intact()) fails with the offsets and values of every byte written outside the region.
// A write of exactly the sentinel byte at its position goes unseen; the pattern varies per byte, so an
// off-by-one write is missed with odds of 1 in 256 for one arbitrary byte.
//
// Guard-page buffers place the region against a no-access page, directly before it (Guard::After: the
// byte past the last element faults) or directly after it (Guard::Before: the byte before the first
// element faults). Use them for reads, which no sentinel can see; run the call in a death test to expect
// the fault, or normally to check that a function stays inside.
//
//   SentinelBuffer<Wyq8u> dst(len, offset);            // dst.data() % 64 == offset
//   wyqsCopy_8u(src, dst.data(), len);
//   EXPECT_TRUE(dst.intact());
//
//   SentinelImage<Wyq16s> img(width, height, 24);     // rows 2*width + 24 bytes apart
//   GuardedBuffer<Wyq32f> in(len, Guard::After);       // in.data() + len is the first no-access byte
#ifndef WYQ_TESTS_SUPPORT_BUFFERS_H
#define WYQ_TESTS_SUPPORT_BUFFERS_H

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace wyq::test {

// The byte layout shared by the typed sentinel buffers: `rows` rows of `rowBytes` bytes, `stepBytes` apart
// (stepBytes >= rowBytes), the first at an address that is `offset` (0..63) past a multiple of 64, with at
// least 64 sentinel bytes before the first row and after the last. The rows start zeroed.
class SentinelBlock {
 public:
  SentinelBlock(size_t rowBytes, size_t rows, size_t stepBytes, size_t offset);
  uint8_t* data() { return mem_.data() + start_; }
  const uint8_t* data() const { return mem_.data() + start_; }
  size_t step() const { return step_; }
  // Success, or a failure naming every byte outside the rows that lost its sentinel (the first 16 in full).
  ::testing::AssertionResult intact() const;
  // Rewrites every sentinel, so one buffer can serve several calls.
  void rearm();

 private:
  bool inside(size_t pos) const;
  std::vector<uint8_t> mem_;
  size_t start_, rowBytes_, rows_, step_;
};

// `count` elements of T, the first at `offset` bytes (0..63) past a 64-byte boundary.
template <class T>
class SentinelBuffer {
 public:
  explicit SentinelBuffer(size_t count, size_t offset = 0)
      : block_(count * sizeof(T), 1, count * sizeof(T), offset), count_(count) {}
  T* data() { return reinterpret_cast<T*>(block_.data()); }
  const T* data() const { return reinterpret_cast<const T*>(block_.data()); }
  size_t size() const { return count_; }
  T& operator[](size_t i) { return data()[i]; }
  const T& operator[](size_t i) const { return data()[i]; }
  ::testing::AssertionResult intact() const { return block_.intact(); }
  void rearm() { block_.rearm(); }

 private:
  SentinelBlock block_;
  size_t count_;
};

// `height` rows of `width` elements of T; rows are width * sizeof(T) + gapBytes bytes apart, and the gap
// is sentinel too. The first row starts `offset` bytes (0..63) past a 64-byte boundary.
template <class T>
class SentinelImage {
 public:
  SentinelImage(int width, int height, size_t gapBytes = 16, size_t offset = 0)
      : block_(width * sizeof(T), height, width * sizeof(T) + gapBytes, offset), width_(width),
        height_(height) {}
  T* data() { return reinterpret_cast<T*>(block_.data()); }
  const T* data() const { return reinterpret_cast<const T*>(block_.data()); }
  // Distance between rows in bytes, as the library's step arguments take it.
  int step() const { return static_cast<int>(block_.step()); }
  T* row(int y) { return reinterpret_cast<T*>(block_.data() + y * block_.step()); }
  const T* row(int y) const { return reinterpret_cast<const T*>(block_.data() + y * block_.step()); }
  int width() const { return width_; }
  int height() const { return height_; }
  ::testing::AssertionResult intact() const { return block_.intact(); }
  void rearm() { block_.rearm(); }

 private:
  SentinelBlock block_;
  int width_, height_;
};

enum class Guard { After, Before };

// `bytes` read-write bytes with a no-access page on the given side, touching the region. Zero-filled.
class GuardPageBlock {
 public:
  GuardPageBlock(size_t bytes, Guard side);
  ~GuardPageBlock();
  GuardPageBlock(const GuardPageBlock&) = delete;
  GuardPageBlock& operator=(const GuardPageBlock&) = delete;
  uint8_t* data() const { return data_; }

 private:
  uint8_t* map_;
  size_t mapBytes_;
  uint8_t* data_;
};

// `count` elements of T against a guard page. With Guard::After the data pointer is only as aligned as
// count * sizeof(T) makes it; with Guard::Before it is page-aligned.
template <class T>
class GuardedBuffer {
 public:
  GuardedBuffer(size_t count, Guard side) : block_(count * sizeof(T), side), count_(count) {}
  T* data() { return reinterpret_cast<T*>(block_.data()); }
  const T* data() const { return reinterpret_cast<const T*>(block_.data()); }
  size_t size() const { return count_; }
  T& operator[](size_t i) { return data()[i]; }

 private:
  GuardPageBlock block_;
  size_t count_;
};

// Arrays of any size flush against a guard page, from two mappings kept for the arena's life (one with
// the guard after its end, one with the guard before its start), so that a sweep over many lengths maps
// once rather than per call. A side holds one array at a time: placing another reuses its bytes, and one
// larger than the side's mapping remaps it (the capacity given is where both sides start). Contents of a
// room are unspecified.
//
//   GuardedArena src(400);                               // both sides ready for 400 bytes
//   for (Guard side : {Guard::After, Guard::Before}) {
//     const Wyq8u* s = src.place(bytes.data(), bytes.size(), side);   // a copy flush against the guard
//     float* d = dst.room<float>(len, side);                          // room for len floats, likewise
class GuardedArena {
 public:
  explicit GuardedArena(size_t capacity = 0);
  template <class T>
  T* room(size_t n, Guard side) {
    return reinterpret_cast<T*>(roomBytes(n * sizeof(T), side));
  }
  template <class T>
  T* place(const T* p, size_t n, Guard side) {
    T* d = room<T>(n, side);
    if (n) std::memcpy(static_cast<void*>(d), p, n * sizeof(T));
    return d;
  }
  template <class T>
  T* place(const std::vector<T>& v, Guard side) {
    return place(v.data(), v.size(), side);
  }
  uint8_t* roomBytes(size_t bytes, Guard side);

 private:
  struct Side {
    size_t capacity = 0;
    std::unique_ptr<GuardPageBlock> block;
  };
  Side sides_[2];
};

// A read or write into a guard page ends the run with SIGSEGV before any assertion can name the case:
// guardNote(fmt, ...) records the case in flight (printf-style, truncated to 160 bytes), and on the first
// call installs a handler that prints it before the signal ends the run (not under a sanitizer, whose
// own report names the fault).
void guardNote(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// `height` rows of `width` elements, `stepBytes` apart, against a guard page: with Guard::After the last
// element of the last row is the last accessible byte (nothing of the step beyond it is mapped), with
// Guard::Before the first row starts at the end of the page.
template <class T>
class GuardedImage {
 public:
  GuardedImage(int width, int height, int stepBytes, Guard side)
      : block_(static_cast<size_t>(height - 1) * stepBytes + width * sizeof(T), side), step_(stepBytes) {}
  T* data() { return reinterpret_cast<T*>(block_.data()); }
  int step() const { return step_; }
  T* row(int y) { return reinterpret_cast<T*>(block_.data() + static_cast<size_t>(y) * step_); }

 private:
  GuardPageBlock block_;
  int step_;
};

}  // namespace wyq::test

#endif
