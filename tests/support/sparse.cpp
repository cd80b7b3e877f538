/*
 * Maps large address ranges with little memory behind them: one block gets pages as they are
 * touched, the other repeats a single shared period. The destructors unmap only when data_ is set.
 */
#include "support/sparse.h"

#include <sys/mman.h>
#include <unistd.h>

namespace wyq::test {

SparseBlock::SparseBlock(size_t bytes) : bytes_(bytes) {
  void* m = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  data_ = m == MAP_FAILED ? nullptr : static_cast<uint8_t*>(m);
}

SparseBlock::~SparseBlock() {
  if (data_) munmap(data_, bytes_);
}

AliasedBlock::AliasedBlock(size_t bytes, size_t period) : bytes_(bytes) {
  const int fd = memfd_create("aliased", 0);
  if (fd < 0) return;
  void* m = MAP_FAILED;
  if (ftruncate(fd, static_cast<off_t>(period)) == 0)
    m = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (m != MAP_FAILED) {
    data_ = static_cast<uint8_t*>(m);
    // Each step replaces part of the reservation, so bytes must be a multiple of period. A write
    // at offset 1 also appears at period + 1.
    for (size_t at = 0; at < bytes; at += period)
      if (mmap(data_ + at, period, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, fd, 0) == MAP_FAILED) {
        munmap(data_, bytes);
        data_ = nullptr;
        break;
      }
  }
  // The mappings keep the memory alive without the descriptor.
  close(fd);
}

AliasedBlock::~AliasedBlock() {
  if (data_) munmap(data_, bytes_);
}

}  // namespace wyq::test
