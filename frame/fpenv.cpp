// The floating-point helper set (see frame/fpenv.h). The merge rules live in the inline layer of the header,
// shared with FpEnvGuard; these are the out-of-line entry points with their exact read and write steps.
#include "frame/fpenv.h"

using namespace wyq::WYQ_CODE::fpenv;

extern "C" int32_t ps_get_cw_fpu(void) { return readX87Control(); }

extern "C" int32_t ps_set_cw_fpu(int32_t value, int32_t mask) {
  return setX87Control(static_cast<uint32_t>(value), static_cast<uint32_t>(mask));
}

extern "C" int32_t ps_get_sw_fpu(void) { return readX87Status(); }

extern "C" int32_t ps_clear_fpu(void) {
  const uint16_t sw = readX87Status();
  clearX87Exceptions();
  return sw;
}

extern "C" uint32_t ps_get_ssx(void) { return readMxcsr(); }

extern "C" uint32_t ps_set_ssx(uint32_t value, uint32_t mask) { return setMxcsr(value, mask); }

extern "C" uint32_t wyq_clear_ssx(void) {
  const uint32_t prev = readMxcsr();
  loadMxcsr(kMxcsrPowerUp);
  return prev;
}

extern "C" uint32_t wyq_set_rc_ssx(uint32_t rc) { return setMxcsrRounding(rc); }

extern "C" void wyq_set_cw_ssx(uint32_t word) { loadMxcsr(word); }

extern "C" int32_t wyq_set_rcpc_fpu(int32_t value, int32_t mask) {
  const uint16_t prev = readX87ControlWaiting();
  if ((prev & mask) != value) loadX87Control(static_cast<uint16_t>((prev & ~mask) | value));
  return prev;
}

extern "C" void wyq_set_cw_fpu(int32_t word) { loadX87Control(static_cast<uint16_t>(word)); }

extern "C" uint32_t wyq_control87(uint32_t newWord, uint32_t mask) {
  const uint32_t old = x87ToAbstract(readX87ControlWaiting());
  const uint32_t word = (newWord & mask) | (old & ~mask);
  loadX87Control(abstractToX87(word));
  return word;
}

extern "C" uint32_t wyq_status87(void) { return x87ExceptionsToAbstract(readX87StatusWaiting()); }

extern "C" uint32_t wyq_clear87(void) {
  const uint16_t sw = readX87Status();
  clearX87Exceptions();
  return x87ExceptionsToAbstract(sw);
}

// 1 exactly when the exponent is all ones and the fraction is not zero; the sign plays no part.
extern "C" int32_t wyq_isnan(double x) {
  const uint64_t u = doubleBits(x);
  const uint32_t top = static_cast<uint32_t>(u >> 48);
  const uint32_t hi = static_cast<uint32_t>(u >> 32);
  const uint32_t lo = static_cast<uint32_t>(u);
  if ((top & 0x7FF8) == 0x7FF0) return ((hi & 0x7FFFF) | lo) != 0 ? 1 : 0;  // signalling NaN or infinity
  return (top & 0x7FF8) == 0x7FF8 ? 1 : 0;                                   // quiet NaN
}

extern "C" int32_t wyq_finite(double x) {
  return (static_cast<uint32_t>(doubleBits(x) >> 48) & 0x7FF0) == 0x7FF0 ? 0 : 1;
}

// The area is zeroed first: a processor that does not fill in MXCSR_MASK (offset 28) leaves those bytes
// as they were, and 0 then selects the default mask.
extern "C" int32_t wyq_tst_daz_ssx(void) {
  alignas(16) uint8_t area[512];
  __builtin_memset(area, 0, sizeof area);
  __asm__ volatile("fxsave %0" : "+m"(area));
  uint32_t mask;
  __builtin_memcpy(&mask, area + 28, sizeof mask);
  return dazAllowed(mask);
}
