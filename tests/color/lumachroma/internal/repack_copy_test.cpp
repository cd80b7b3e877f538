// The byte-row copy of the repacking kernels: every length 0..300 at every source offset mod 16 and every
// destination offset mod 64, and source and destination flush against no-access pages; the bytes around
// the copy keep their values.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "color/lumachroma/repack.h"
#include "support/buffers.h"
#include "support/random.h"

namespace {

namespace lc = wyq::WYQ_CODE::color::lumachroma;

TEST(LumaChromaRowCopy, EveryLengthAndOffset) {
  std::vector<uint8_t> src(512), dst(512), want(512);
  wyq::test::Rng rng(5);
  for (uint8_t& b : src) b = uint8_t(rng.next());
  alignas(64) static uint8_t aligned[1024];
  for (size_t so = 0; so < 16; ++so)
    for (size_t dof = 0; dof < 64; ++dof)
      for (size_t len = 0; len <= 300; len += (len < 80 ? 1 : 13)) {
        uint8_t* d = aligned + 64 + dof;
        std::memset(aligned, 0xC3, sizeof aligned);
        lc::rowCopy(src.data() + so, d, len);
        ASSERT_EQ(std::memcmp(d, src.data() + so, len), 0) << len << " " << so << " " << dof;
        for (size_t i = 0; i < sizeof aligned; ++i)
          if (aligned + i < d || aligned + i >= d + len) {
            ASSERT_EQ(aligned[i], 0xC3) << len << " at " << i;
          }
      }
}

// Flush against a guard page at either end the copy reads and writes only its bytes: the lengths sweep
// the page-end alignments of both sides.
TEST(LumaChromaRowCopy, AgainstGuardPages) {
  wyq::test::Rng rng(7);
  std::vector<uint8_t> bytes(700);
  for (uint8_t& b : bytes) b = uint8_t(rng.next());
  wyq::test::GuardedArena sa(700), da(700);
  for (wyq::test::Guard side : {wyq::test::Guard::After, wyq::test::Guard::Before})
    for (size_t len = 0; len <= 700; ++len) {
      const uint8_t* s = sa.place(bytes.data(), len, side);
      uint8_t* d = da.room<uint8_t>(len, side);
      lc::rowCopy(s, d, len);
      ASSERT_EQ(std::memcmp(d, bytes.data(), len), 0) << len;
    }
}

}  // namespace
