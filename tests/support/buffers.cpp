/*
 * Gives tests two ways to notice a call that leaves its buffer. SentinelBlock fills the margins
 * and the gaps between rows with marks, and intact() compares them afterwards, so it reports stray
 * writes but not reads. GuardPageBlock puts the data against a no-access page, where a read or a
 * write faults at once, and the handler prints the text last set through guardNote. GuardedArena
 * keeps one such block per side and reuses it from call to call.
 */
#include "support/buffers.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace wyq::test {

namespace {

constexpr size_t kMargin = 64;

// The sentinel of a byte depends on its position, so that a shifted or repeated write shows.
uint8_t sentinel(size_t pos) { return static_cast<uint8_t>((pos * 2654435761u) >> 13) ^ 0xA5; }

}  // namespace

SentinelBlock::SentinelBlock(size_t rowBytes, size_t rows, size_t stepBytes, size_t offset)
    : rowBytes_(rowBytes), rows_(rows), step_(stepBytes < rowBytes ? rowBytes : stepBytes) {
  // Only the distance from a 64-byte boundary counts: 70 acts as 6.
  offset &= 63;
  const size_t span = rows ? (rows - 1) * step_ + rowBytes : 0;
  // Room for the margin, up to 63 bytes to reach a 64-byte boundary, the offset, the rows and the margin.
  mem_.resize(kMargin + 63 + offset + span + kMargin);
  const uintptr_t base = reinterpret_cast<uintptr_t>(mem_.data());
  // Lands 64 to 127 bytes past base, so a full front margin remains however the vector is aligned.
  const uintptr_t aligned = (base + kMargin + 63) & ~uintptr_t{63};
  start_ = aligned - base + offset;
  rearm();
  for (size_t y = 0; y < rows_; ++y) std::memset(data() + y * step_, 0, rowBytes_);
}

// With rows of 10 bytes and a step of 16, offset 12 is row 0, column 12: a gap, so outside.
// Zero-width rows must return before the division, since step_ may then be 0.
bool SentinelBlock::inside(size_t pos) const {
  if (pos < start_ || rowBytes_ == 0) return false;
  const size_t rel = pos - start_;
  return rel / step_ < rows_ && rel % step_ < rowBytes_;
}

void SentinelBlock::rearm() {
  for (size_t i = 0; i < mem_.size(); ++i)
    if (!inside(i)) mem_[i] = sentinel(i);
}

::testing::AssertionResult SentinelBlock::intact() const {
  size_t bad = 0;
  std::string list;
  for (size_t i = 0; i < mem_.size(); ++i) {
    if (inside(i) || mem_[i] == sentinel(i)) continue;
    // Counting goes on after 16 listed bytes, so the message still gives the full total.
    if (++bad > 16) continue;
    char where[96];
    const long long rel = static_cast<long long>(i) - static_cast<long long>(start_);
    const size_t span = rows_ ? (rows_ - 1) * step_ + rowBytes_ : 0;
    if (rel < 0)
      std::snprintf(where, sizeof where, "byte -%lld, before the region", -rel);
    else if (static_cast<size_t>(rel) >= span)
      std::snprintf(where, sizeof where, "byte %zu after the region's end", static_cast<size_t>(rel) - span);
    else
      std::snprintf(where, sizeof where, "row %zu, byte %zu (row is %zu bytes)", static_cast<size_t>(rel) / step_,
                    static_cast<size_t>(rel) % step_, rowBytes_);
    char line[160];
    std::snprintf(line, sizeof line, "\n  %s: 0x%02x (sentinel 0x%02x)", where, mem_[i], sentinel(i));
    list += line;
  }
  if (bad == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << bad << " byte(s) written outside the region:" << list
                                       << (bad > 16 ? "\n  ..." : "");
}

GuardPageBlock::GuardPageBlock(size_t bytes, Guard side) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t body = (bytes + page - 1) / page * page;
  mapBytes_ = body + page;
  void* m = mmap(nullptr, mapBytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m == MAP_FAILED) {
    std::perror("mmap");
    std::abort();
  }
  map_ = static_cast<uint8_t*>(m);
  uint8_t* guard = side == Guard::After ? map_ + body : map_;
  if (mprotect(guard, page, PROT_NONE) != 0) {
    std::perror("mprotect");
    std::abort();
  }
  // For 5000 bytes and 4096-byte pages the body is 8192, and with Guard::After the data starts at
  // 3192 so that its last byte touches the guard. The pointer is therefore aligned only as far as
  // the size allows.
  data_ = side == Guard::After ? guard - bytes : guard + page;
}

GuardPageBlock::~GuardPageBlock() { munmap(map_, mapBytes_); }

namespace {

char gGuardCase[160];

// Only async-signal-safe calls; the default action then ends the run with the signal.
extern "C" void onGuardFault(int sig) {
  static const char head[] = "fault outside a caller's array during ";
  auto put = [](const char* s, size_t n) { return write(2, s, n) == static_cast<ssize_t>(n); };
  if (put(head, sizeof head - 1) && put(gGuardCase, strlen(gGuardCase))) put("\n", 1);
  // Restored before raising, so that the signal ends the process instead of entering this handler
  // again.
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

}  // namespace

void guardNote(const char* fmt, ...) {
  static const bool installed = [] {
    // Under AddressSanitizer its own fault handling stays in place.
    if (dlsym(RTLD_DEFAULT, "__asan_init") == nullptr) {
      std::signal(SIGSEGV, onGuardFault);
      std::signal(SIGBUS, onGuardFault);
    }
    return true;
  }();
  (void)installed;
  va_list a;
  va_start(a, fmt);
  std::vsnprintf(gGuardCase, sizeof gGuardCase, fmt, a);
  va_end(a);
}

GuardedArena::GuardedArena(size_t capacity) {
  if (capacity == 0) return;
  roomBytes(capacity, Guard::After);
  roomBytes(capacity, Guard::Before);
}

uint8_t* GuardedArena::roomBytes(size_t bytes, Guard side) {
  Side& s = sides_[side == Guard::After ? 0 : 1];
  if (!s.block || bytes > s.capacity) {
    s.block.reset();
    // Growing at least doubles the capacity and unmaps the old block, so pointers handed out
    // earlier for this side become invalid.
    s.capacity = bytes > 2 * s.capacity ? bytes : 2 * s.capacity;
    s.block = std::make_unique<GuardPageBlock>(s.capacity, side);
  }
  // A capacity of 200 and a request for 30 give data() + 170, ending at the guard. Requests on one
  // side overlap, and old contents remain.
  return side == Guard::After ? s.block->data() + (s.capacity - bytes) : s.block->data();
}

}  // namespace wyq::test
