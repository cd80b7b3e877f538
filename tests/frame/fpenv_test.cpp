// The floating-point helper set and FpEnvGuard on the registers of this thread: bit tables for each
// helper and each save/restore sequence leaving the environment as defined, with exceptions masked and
// unmasked. Every test starts from and returns to a clean environment (all masked, nearest, no flags).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "frame/fpenv.h"

namespace {

namespace fe = wyq::WYQ_CODE::fpenv;
using wyq::WYQ_CODE::FpEnvGuard;

uint16_t cw() { return fe::readX87Control(); }
uint32_t csr() { return fe::readMxcsr(); }
// The x87 control-word bits a processor keeps (bit 6 and 13-15 read back as the processor likes).
constexpr uint16_t kCwBits = 0x1F3F;

class FpEnv : public testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    fe::clearX87Exceptions();
    fe::loadX87Control(0x037F);
    fe::loadMxcsr(0x1F80);
  }
};

// Work that raises SSE flags; volatile so that nothing is folded at compile time.
void sseInexact() {
  volatile float a = 1.0f, b = 3.0f;
  volatile float r = a / b;
  (void)r;
}
// A result below the smallest normal: underflow (flushed to zero under FZ) and inexact.
float sseTiny() {
  volatile float a = 1e-30f, b = 1e-30f;
  volatile float r = a * b;
  return r;
}

double fromBits(uint64_t u) {
  double d;
  std::memcpy(&d, &u, 8);
  return d;
}

TEST_F(FpEnv, NanAndFiniteBitTests) {
  const struct {
    uint64_t bits;
    int nan, finite;
  } rows[] = {
      {0x0000000000000000, 0, 1}, {0x8000000000000000, 0, 1}, {0x0000000000000001, 0, 1},
      {0x800FFFFFFFFFFFFF, 0, 1}, {0x7FEFFFFFFFFFFFFF, 0, 1}, {0x3FF0000000000000, 0, 1},
      {0x7FF0000000000000, 0, 0}, {0xFFF0000000000000, 0, 0}, {0x7FF8000000000000, 1, 0},
      {0xFFF8000000000000, 1, 0}, {0x7FF0000000000001, 1, 0}, {0x7FF4000000000000, 1, 0},
      {0xFFF0000100000000, 1, 0}, {0x7FF7FFFFFFFFFFFF, 1, 0}, {0xFFFFFFFFFFFFFFFF, 1, 0},
  };
  fe::loadMxcsr(0x0000);  // every exception unmasked: a floating-point compare would trap on a NaN
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << std::hex << r.bits);
    EXPECT_EQ(wyq_isnan(fromBits(r.bits)), r.nan);
    EXPECT_EQ(wyq_finite(fromBits(r.bits)), r.finite);
  }
  EXPECT_EQ(csr(), 0x0000u);
}

TEST_F(FpEnv, X87AbstractTranslation) {
  const struct {
    uint16_t hw;
    uint32_t abstract;
  } toAbstract[] = {
      {0x037F, 0x8001F},                 // power-up: all masked, 64-bit, nearest
      {0x027F, 0x9001F},                 // 53-bit
      {0x007F, 0xA001F},                 // 24-bit
      {0x017F, 0x8001F},                 // reserved precision reads as 64-bit
      {0x0F40, 0x00300},                 // toward zero, nothing masked
      {0x0740, 0x00100},                 // down
      {0x0B40, 0x00200},                 // up
      {0x1300, 0x40000},                 // infinity control
      {0xE0C0 | 0x0300, 0x00000},        // reserved bits read as nothing
      {0x0301, 0x00010}, {0x0302, 0x80000}, {0x0304, 0x8}, {0x0308, 0x4}, {0x0310, 0x2}, {0x0320, 0x1},
  };
  for (const auto& r : toAbstract) EXPECT_EQ(fe::x87ToAbstract(r.hw), r.abstract) << std::hex << r.hw;
  const struct {
    uint32_t abstract;
    uint16_t hw;
  } toHw[] = {
      {0x8001F, 0x033F}, {0x9001F, 0x023F}, {0xA001F, 0x003F}, {0xB001F, 0x003F},  // 0x30000 is 24-bit
      {0x2001F, 0x003D},
      {0x00300, 0x0F00}, {0x40000, 0x1300}, {0xFFF00000u | 0x10, 0x0301},          // unlisted bits dropped
  };
  for (const auto& r : toHw) EXPECT_EQ(fe::abstractToX87(r.abstract), r.hw) << std::hex << r.abstract;
}

TEST_F(FpEnv, Control87) {
  // Read-only call: returns the abstract form and reloads the register from it.
  fe::loadX87Control(0x0B72);  // rounding up, 64-bit, DM UM PM masked
  const uint32_t a = wyq_control87(0, 0);
  EXPECT_EQ(a, fe::x87ToAbstract(0x0B72));
  EXPECT_EQ(cw() & kCwBits, 0x0B32);
  // Precision 0x30000 loads 24-bit and comes back as written.
  const uint32_t b = wyq_control87(0x30000, 0x30000);
  EXPECT_EQ(b & 0x30000, 0x30000u);
  EXPECT_EQ(cw() & 0x0300, 0x0000);
  EXPECT_EQ(b & ~0x30000u, a & ~0x30000u);
  // Masked merge over the word read back (precision now reads 0x20000): rounding toward zero, the rest
  // as before; bits outside the table are returned as given.
  const uint32_t before = fe::x87ToAbstract(cw());
  EXPECT_EQ(before & 0x30000, 0x20000u);
  const uint32_t c = wyq_control87(0x01000300, 0x01000300);
  EXPECT_EQ(c, (before & ~0x01000300u) | 0x01000300u);
  EXPECT_EQ(cw() & 0x0C00, 0x0C00);
}

TEST_F(FpEnv, SetCwFpuMerge) {
  const struct {
    uint16_t start;
    int32_t value, mask;
    uint16_t loaded;
  } rows[] = {
      {0x037F, 0x0000, 0x0300, 0x007F},  {0x037F, 0x0C00, 0x0C00, 0x0F7F}, {0x037F, 0xFFFF, 0x0004, 0x037F},
      {0x037F, 0x0000, 0x0004, 0x037B},  {0x027F, 0x0300, 0x0300, 0x037F}, {0x0F7F, 0x1234, 0x0000, 0x0F7F},
      {0x037F, 0x7FFF0C00, 0x7FFF0F3F, 0x0C00 | 0x0040},
  };
  for (const auto& r : rows) {
    fe::loadX87Control(r.start);
    EXPECT_EQ(ps_set_cw_fpu(r.value, r.mask) & 0xFFFF, r.start & 0xFFFF);
    EXPECT_EQ(cw() & kCwBits, r.loaded & kCwBits) << std::hex << r.start << " " << r.value << " " << r.mask;
    EXPECT_EQ(ps_get_cw_fpu() & kCwBits, r.loaded & kCwBits);
  }
  fe::loadX87Control(0x037F);
  wyq_set_cw_fpu(0x7FFF0C7F);
  EXPECT_EQ(cw() & kCwBits, 0x0C3F);
}

TEST_F(FpEnv, SetRcpcFpu) {
  const struct {
    uint16_t start;
    int32_t value, mask;
    uint16_t loaded;
  } rows[] = {
      {0x037F, 0x0200, 0x0300, 0x027F},  // 53-bit
      {0x027F, 0x0200, 0x0300, 0x027F},  // already: nothing written
      {0x037F, 0x0C00, 0x0C00, 0x0F7F},
      {0x037F, 0x0C01, 0x0C00, 0x0F7F},  // value not masked: bit 0 is OR-ed in (already set here)
      {0x037E, 0x0C01, 0x0C00, 0x0F7F},
  };
  for (const auto& r : rows) {
    fe::loadX87Control(r.start);
    EXPECT_EQ(wyq_set_rcpc_fpu(r.value, r.mask) & 0xFFFF, r.start & 0xFFFF);
    EXPECT_EQ(cw() & kCwBits, r.loaded & kCwBits) << std::hex << r.start << " " << r.value;
  }
}

TEST_F(FpEnv, SetSsxMergeAndReservedBits) {
  const struct {
    uint32_t start, value, mask, loaded;
  } rows[] = {
      {0x1F80, 0x6000, 0x6000, 0x7F80}, {0x7F80, 0x0000, 0x6000, 0x1F80}, {0x1F80, 0x8800, 0x8800, 0x9F80},
      {0x1FBF, 0x0000, 0x003F, 0x1F80}, {0x1F80, 0x1234, 0x0000, 0x1F80},
      {0x1F80, 0xFFFF9F80, 0xFFFF8000, 0x9F80},  // reserved bits never reach the register
      {0x1F80, 0xFFFFFFFF, 0xFFFF0000, 0x1F80},
  };
  for (const auto& r : rows) {
    fe::loadMxcsr(r.start);
    EXPECT_EQ(ps_set_ssx(r.value, r.mask), r.start);
    EXPECT_EQ(csr(), r.loaded) << std::hex << r.start << " " << r.value << " " << r.mask;
    EXPECT_EQ(ps_get_ssx(), r.loaded);
  }
  wyq_set_cw_ssx(0x12349F80);
  EXPECT_EQ(csr(), 0x9F80u);
}

TEST_F(FpEnv, SetRcSsx) {
  const struct {
    uint32_t start, rc, after;
  } rows[] = {
      {0x1F80, 0x6000, 0x7F80}, {0x7F80, 0x6000, 0x7F80}, {0x7FA0, 0x6000, 0x7FA0}, {0x3F80, 0x0000, 0x1F80},
      {0x1F80, 0x0000, 0x1F80},
      // A whole saved word: its rounding comes back and its other bits are OR-ed into the present word.
      {0x1FA0, 0x7F80, 0x7FA0}, {0x1F81, 0x7F90, 0x7F91},
  };
  for (const auto& r : rows) {
    fe::loadMxcsr(r.start);
    EXPECT_EQ(wyq_set_rc_ssx(r.rc), r.start);
    EXPECT_EQ(csr(), r.after) << std::hex << r.start << " " << r.rc;
  }
}

TEST_F(FpEnv, ClearSsx) {
  const uint32_t daz = wyq_tst_daz_ssx() ? 0x0040 : 0;
  const uint32_t starts[] = {0x1F80, 0x0000, 0xFFBF & ~0x0040u, 0x7F80 | 0x3F, 0x8000 | daz | 0x0A00};
  for (uint32_t s : starts) {
    fe::loadMxcsr(s);
    EXPECT_EQ(wyq_clear_ssx(), s);
    EXPECT_EQ(csr(), 0x1F80u);
  }
}

TEST_F(FpEnv, DazProbe) {
  EXPECT_EQ(fe::dazAllowed(0xFFFF), 1);
  EXPECT_EQ(fe::dazAllowed(0xFFBF), 0);
  EXPECT_EQ(fe::dazAllowed(0), 0);
  const int32_t daz = wyq_tst_daz_ssx();
  ASSERT_TRUE(daz == 0 || daz == 1);
  if (daz) {  // then loading DAZ is allowed and sticks
    fe::loadMxcsr(0x1FC0);
    EXPECT_EQ(csr(), 0x1FC0u);
  }
}

// An x87 division by zero under the zero-divide mask raises ZE (status 0x0004, abstract 0x8).
void x87ZeroDivide() {
  volatile long double one = 1.0L, zero = 0.0L;
  volatile long double r = one / zero;
  (void)r;
}

TEST_F(FpEnv, X87StatusAndClear) {
  x87ZeroDivide();
  EXPECT_EQ(ps_get_sw_fpu() & 0x3F, 0x04);
  EXPECT_EQ(wyq_status87(), 0x8u);
  EXPECT_EQ(wyq_clear87(), 0x8u);
  EXPECT_EQ(wyq_clear87(), 0u);
  EXPECT_EQ(wyq_status87(), 0u);
  x87ZeroDivide();
  EXPECT_EQ(ps_clear_fpu() & 0x3F, 0x04);
  EXPECT_EQ(ps_get_sw_fpu() & 0xFF, 0);
  // The x87 helpers never touch MXCSR.
  EXPECT_EQ(csr(), 0x1F80u);
}

TEST_F(FpEnv, Selector) {
  fe::loadX87Control(0x027F);
  fe::loadMxcsr(0x3F80);
  x87ZeroDivide();
  for (int32_t sel : {0, 8, -1, 100, INT32_MIN}) {
    EXPECT_EQ(wyqFpuSsx4TS(sel, 0x0C00, 0x0F3F), 0);
    EXPECT_EQ(cw() & kCwBits, 0x023F);
    EXPECT_EQ(csr(), 0x3F80u);
    EXPECT_EQ(ps_get_sw_fpu() & 0x3F, 0x04);
  }
  EXPECT_EQ(wyqFpuSsx4TS(2, 7, 7) & kCwBits, 0x023F);
  EXPECT_EQ(wyqFpuSsx4TS(3, 0, 0) & 0x3F, 0x04);
  EXPECT_EQ(wyqFpuSsx4TS(4, 0, 0) & 0x3F, 0x04);
  EXPECT_EQ(ps_get_sw_fpu() & 0x3F, 0);
  EXPECT_EQ(wyqFpuSsx4TS(1, 0x0C00, 0x0C00) & kCwBits, 0x023F);
  EXPECT_EQ(cw() & kCwBits, 0x0E3F);
  EXPECT_EQ(static_cast<uint32_t>(wyqFpuSsx4TS(6, 0, 0)), 0x3F80u);
  EXPECT_EQ(static_cast<uint32_t>(wyqFpuSsx4TS(5, 0x8000, 0xE000)), 0x3F80u);
  EXPECT_EQ(csr(), 0x9F80u);

  // Selector 7 sets every bit of XMM0 to XMM7; read them straight after the call.
  alignas(16) uint8_t regs[8 * 16];
  std::memset(regs, 0, sizeof regs);
  int32_t (*volatile sel)(int32_t, int32_t, int32_t) = wyqFpuSsx4TS;
  const int32_t r = sel(7, 1, 2);
  __asm__ volatile(
      "movdqu %%xmm0, 0(%0)\n\tmovdqu %%xmm1, 16(%0)\n\tmovdqu %%xmm2, 32(%0)\n\tmovdqu %%xmm3, 48(%0)\n\t"
      "movdqu %%xmm4, 64(%0)\n\tmovdqu %%xmm5, 80(%0)\n\tmovdqu %%xmm6, 96(%0)\n\tmovdqu %%xmm7, 112(%0)"
      : : "r"(regs) : "memory");
  EXPECT_EQ(r, 0);
  for (int i = 0; i < 128; ++i) ASSERT_EQ(regs[i], 0xFF) << "xmm" << i / 16 << " byte " << i % 16;
}

// --- the save/restore sequences --------------------------------------------------------------------

TEST_F(FpEnv, WholeRestoreRounding) {
  const struct {
    uint32_t entry, rc;
  } rows[] = {{0x1F80, 0x6000}, {0x1FA0, 0x6000}, {0x7F80, 0x0000}, {0x1780, 0x6000}, {0x3F80, 0x6000}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << std::hex << r.entry << " " << r.rc);
    fe::loadMxcsr(r.entry);
    {
      FpEnvGuard g = FpEnvGuard::rounding(r.rc);
      EXPECT_EQ(g.saved(), r.entry);
      EXPECT_EQ(csr() & 0x6000, r.rc);
      sseInexact();
      EXPECT_TRUE(csr() & 0x20);
    }
    EXPECT_EQ(csr(), r.entry);  // flags raised meanwhile are dropped with the whole word
  }
  // Field already as requested: nothing written on either side, raised flags stay.
  fe::loadMxcsr(0x7F80);
  {
    FpEnvGuard g = FpEnvGuard::rounding(0x6000);
    sseInexact();
  }
  EXPECT_EQ(csr(), 0x7FA0u);
}

TEST_F(FpEnv, MergedRestoreRounding) {
  fe::loadMxcsr(0x1F80);
  {
    FpEnvGuard g = FpEnvGuard::roundingMerged(0x6000);
    EXPECT_EQ(csr(), 0x7F80u);
    sseInexact();
  }
  EXPECT_EQ(csr(), 0x1FA0u);  // rounding back, inexact stays
  // Unmasked underflow at entry stays unmasked.
  fe::loadMxcsr(0x1780 | 0x2000);
  {
    FpEnvGuard g = FpEnvGuard::roundingMerged(0x6000);
    sseInexact();
  }
  EXPECT_EQ(csr(), 0x37A0u);
}

TEST_F(FpEnv, RoundingWithFlushOff) {
  const struct {
    uint32_t entry, rc, inside, after;
  } rows[] = {
      {0x9F80, 0x0000, 0x1F80, 0x9F80},  // FZ on: cleared, whole word back, inexact dropped
      {0x1F80, 0x6000, 0x7F80, 0x1F80},
      {0x1F80, 0x0000, 0x1F80, 0x1FA0},  // nothing changed: no restore, inexact stays
      {0xFF80, 0x6000, 0x7F80, 0xFF80},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << std::hex << r.entry);
    fe::loadMxcsr(r.entry);
    {
      FpEnvGuard g = FpEnvGuard::roundingFlushOff(r.rc);
      EXPECT_EQ(csr(), r.inside);
      sseInexact();
    }
    EXPECT_EQ(csr(), r.after);
  }
}

TEST_F(FpEnv, FlushToZero) {
  const struct {
    uint32_t entry, after;
  } rows[] = {
      {0x1F80, 0x1FA0},           // FZ, UM, UE back; PE from the flushed result stays
      {0x1780, 0x17A0},           // underflow unmasked at entry: masked inside, unmasked again after
      {0x9F90, 0x9FB0},           // FZ and UE set at entry stay set
      {0x5780 | 0x0001, 0x57A1},  // rounding up and an old invalid flag are not touched
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << std::hex << r.entry);
    fe::loadMxcsr(r.entry);
    {
      FpEnvGuard g = FpEnvGuard::flushToZero();
      EXPECT_EQ(csr() & 0x8800, 0x8800u);
      EXPECT_EQ(sseTiny(), 0.0f);
      EXPECT_TRUE(csr() & 0x10);
    }
    EXPECT_EQ(csr(), r.after);
  }
}

TEST_F(FpEnv, UnderflowMasked) {
  const struct {
    uint32_t entry, after;
  } rows[] = {
      {0x1780, 0x17A0},  // UM clear: set inside, cleared after, UE back to clear, PE stays
      {0x1F80, 0x1FA0},  // UM set: untouched; the UE raised meanwhile is cleared again
      {0x1F90, 0x1FB0},  // UE set at entry stays set
      {0x1790, 0x17B0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << std::hex << r.entry);
    fe::loadMxcsr(r.entry);
    {
      FpEnvGuard g = FpEnvGuard::underflowMasked();
      EXPECT_TRUE(csr() & 0x0800);
      (void)sseTiny();
      EXPECT_TRUE(csr() & 0x10);
    }
    EXPECT_EQ(csr(), r.after);
  }
}

TEST_F(FpEnv, X87ExtendedPrecision) {
  const uint16_t entries[] = {0x027F, 0x007F, 0x0E7F, 0x027B /* zero divide unmasked */, 0x037F};
  for (uint16_t e : entries) {
    SCOPED_TRACE(testing::Message() << std::hex << e);
    fe::loadX87Control(e);
    {
      FpEnvGuard g = FpEnvGuard::x87Extended();
      EXPECT_EQ(g.saved(), e);
      EXPECT_EQ(cw() & 0x0300, 0x0300);
      EXPECT_EQ(cw() & 0x1C3F, e & 0x1C3F);
      volatile long double one = 1.0L, tiny = 0x1p-60L;
      volatile long double s = one + tiny;
      EXPECT_NE(s - one, 0.0L);  // 64-bit significand
    }
    EXPECT_EQ(cw() & kCwBits, e & kCwBits);
  }
  EXPECT_EQ(ps_get_sw_fpu() & 0x3F & ~0x20, 0);  // nothing but inexact raised
}

TEST_F(FpEnv, X87ZeroDivideMaskOnly) {
  const struct {
    uint16_t entry, inside, after;
  } rows[] = {
      {0x037F, 0x0F7B, 0x0F7F},  // zero-divide mask back, the rounding changed meanwhile stays
      {0x037B, 0x037F, 0x037B},
      {0x037F, 0x027F, 0x027F},  // mask unchanged: nothing written
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << std::hex << r.entry);
    fe::loadX87Control(r.entry);
    {
      FpEnvGuard g = FpEnvGuard::x87ZeroDivide();
      fe::loadX87Control(r.inside);
    }
    EXPECT_EQ(cw() & kCwBits, r.after & kCwBits);
  }
}

TEST_F(FpEnv, UntouchedGuard) {
  fe::loadMxcsr(0x3F80);
  {
    FpEnvGuard g = FpEnvGuard::untouched();
    sseInexact();
  }
  EXPECT_EQ(csr(), 0x3FA0u);
}

}  // namespace
