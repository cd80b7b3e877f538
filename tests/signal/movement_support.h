// Test helpers of the data-movement tests: sentinel-margined and guard-page buffers, a seeded generator,
// and the cross-build check that runs one call on every signal build of this word size.
#ifndef WYQ_TESTS_SIGNAL_MOVEMENT_SUPPORT_H
#define WYQ_TESTS_SIGNAL_MOVEMENT_SUPPORT_H

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace wyq::test::movement {

inline uint64_t mix(uint64_t& s) {
  uint64_t z = (s += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

inline void randomBytes(void* p, size_t n, uint64_t seed) {
  auto* b = static_cast<uint8_t*>(p);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(mix(seed) >> 24);
}

// `bytes` bytes at `offset` (0..63) past a 64-byte boundary with 64 sentinel bytes on both sides.
class Margined {
 public:
  Margined(size_t bytes, size_t offset) : mem_(bytes + 256), bytes_(bytes) {
    const size_t mis = reinterpret_cast<uintptr_t>(mem_.data()) & 63;
    lo_ = (mis ? 64 - mis : 0) + 64 + offset;
    for (size_t i = 0; i < mem_.size(); ++i) mem_[i] = sentinel(i);
  }
  uint8_t* data() { return mem_.data() + lo_; }
  template <class T>
  T* as() { return reinterpret_cast<T*>(data()); }
  ::testing::AssertionResult intact() const {
    for (size_t i = 0; i < mem_.size(); ++i) {
      if (i >= lo_ && i < lo_ + bytes_) continue;
      if (mem_[i] != sentinel(i))
        return ::testing::AssertionFailure()
               << "byte " << static_cast<long>(i) - static_cast<long>(lo_) << " outside the region written";
    }
    return ::testing::AssertionSuccess();
  }

 private:
  static uint8_t sentinel(size_t i) { return static_cast<uint8_t>(0xA5 ^ (i * 37)); }
  std::vector<uint8_t> mem_;
  size_t lo_, bytes_;
};

// `bytes` accessible bytes ending at a no-access page (the byte past the last one faults).
class GuardedEnd {
 public:
  explicit GuardedEnd(size_t bytes) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    pages_ = (bytes + page - 1) / page + 1;
    map_ = static_cast<uint8_t*>(
        mmap(nullptr, pages_ * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    mprotect(map_ + (pages_ - 1) * page, page, PROT_NONE);
    data_ = map_ + (pages_ - 1) * page - bytes;
    page_ = page;
  }
  ~GuardedEnd() { munmap(map_, pages_ * page_); }
  GuardedEnd(const GuardedEnd&) = delete;
  GuardedEnd& operator=(const GuardedEnd&) = delete;
  uint8_t* data() const { return data_; }
  template <class T>
  T* as() const { return reinterpret_cast<T*>(data_); }

 private:
  uint8_t* map_;
  uint8_t* data_;
  size_t pages_, page_;
};

// The signal deliverables of this word size, opened once.
inline const std::vector<std::pair<std::string, void*>>& signalBuilds() {
  static const std::vector<std::pair<std::string, void*>> libs = [] {
    std::vector<std::pair<std::string, void*>> v;
    const char* list = std::getenv("WYQ_DELIVERABLES");
    if (!list) return v;
    std::ifstream in(list);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream s(line);
      std::string name, domain, code, path;
      if (!(s >> name >> domain >> code >> path) || domain != "signal") continue;
      if (void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) v.emplace_back(name, h);
    }
    return v;
  }();
  return libs;
}

// Runs `run(fn)` with the function `name` of every signal build; each run returns the bytes it produced,
// and all must be equal. Builds the processor cannot run are left out.
template <class Fn, class Run>
void expectBuildsAgree(const char* name, Run run) {
  const auto& libs = signalBuilds();
  ASSERT_FALSE(libs.empty()) << "no signal deliverables listed in WYQ_DELIVERABLES";
  std::vector<uint8_t> first;
  std::string firstName;
  for (const auto& [lib, h] : libs) {
    const bool avx2 = lib.find("avx2") != std::string::npos;
    if (avx2 && !__builtin_cpu_supports("avx2")) continue;
    auto fn = reinterpret_cast<Fn>(dlsym(h, name));
    ASSERT_NE(fn, nullptr) << lib << " lacks " << name;
    std::vector<uint8_t> out = run(fn);
    if (firstName.empty()) {
      first = out;
      firstName = lib;
    } else {
      EXPECT_EQ(out, first) << name << ": " << lib << " differs from " << firstName;
    }
  }
}

}  // namespace wyq::test::movement

#endif
