// Address space that costs little memory, for rows and steps past 2^31 bytes on x86-64: a reservation of
// which only the touched pages become memory, and a block whose periods all map the same memory.
//
//   SparseBlock rows(size_t(step) * 2 + 64);        // three rows step bytes apart, a few pages touched
//   AliasedBlock row(bytes, size_t{1} << 21);        // byte i is byte i mod 2 MiB of every alias
#ifndef WYQ_TESTS_SUPPORT_SPARSE_H
#define WYQ_TESTS_SUPPORT_SPARSE_H

#include <cstddef>
#include <cstdint>

namespace wyq::test {

// `bytes` of an untouched reservation: only the pages a test writes or a call reads take memory, so a few
// rows gigabytes apart (x86-64 steps past 2^31) cost a few pages. data() is null when the address space
// cannot hold it.
class SparseBlock {
 public:
  explicit SparseBlock(size_t bytes);
  ~SparseBlock();
  SparseBlock(const SparseBlock&) = delete;
  SparseBlock& operator=(const SparseBlock&) = delete;
  uint8_t* data() const { return data_; }

 private:
  uint8_t* data_;
  size_t bytes_;
};

// `bytes` (a multiple of `period`, itself a multiple of the page size) of address space in which every
// `period` bytes map the same memory: a row of gigabytes that costs `period` bytes, whose byte i is byte
// i mod period of every alias (a write through one alias shows in all). data() is null when the address
// space cannot hold it.
class AliasedBlock {
 public:
  AliasedBlock(size_t bytes, size_t period);
  ~AliasedBlock();
  AliasedBlock(const AliasedBlock&) = delete;
  AliasedBlock& operator=(const AliasedBlock&) = delete;
  uint8_t* data() const { return data_; }

 private:
  uint8_t* data_ = nullptr;
  size_t bytes_;
};

}  // namespace wyq::test

#endif
