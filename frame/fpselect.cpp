// The two helpers that the colour library does not carry: the XMM scrubber and the selector over the
// register helpers. A source set of its own (frame_fpsel) so that the colour deliverables can leave it out.
#include "frame/fpenv.h"

extern "C" void ps_destroy_ssx(void) {
#if defined(__AVX__)
  // VEX forms: no transition penalty in AVX code (they clear bits 128 and up, which are no XMM bits).
  __asm__ volatile(
      "vpcmpeqd %%xmm0, %%xmm0, %%xmm0\n\tvpcmpeqd %%xmm1, %%xmm1, %%xmm1\n\t"
      "vpcmpeqd %%xmm2, %%xmm2, %%xmm2\n\tvpcmpeqd %%xmm3, %%xmm3, %%xmm3\n\t"
      "vpcmpeqd %%xmm4, %%xmm4, %%xmm4\n\tvpcmpeqd %%xmm5, %%xmm5, %%xmm5\n\t"
      "vpcmpeqd %%xmm6, %%xmm6, %%xmm6\n\tvpcmpeqd %%xmm7, %%xmm7, %%xmm7"
      : : : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7");
#else
  __asm__ volatile(
      "pcmpeqd %%xmm0, %%xmm0\n\tpcmpeqd %%xmm1, %%xmm1\n\tpcmpeqd %%xmm2, %%xmm2\n\t"
      "pcmpeqd %%xmm3, %%xmm3\n\tpcmpeqd %%xmm4, %%xmm4\n\tpcmpeqd %%xmm5, %%xmm5\n\t"
      "pcmpeqd %%xmm6, %%xmm6\n\tpcmpeqd %%xmm7, %%xmm7"
      : : : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7");
#endif
}

extern "C" int32_t wyqFpuSsx4TS(int32_t selector, int32_t a, int32_t b) {
  switch (selector) {
    case 1: return ps_set_cw_fpu(a, b);
    case 2: return ps_get_cw_fpu();
    case 3: return ps_get_sw_fpu();
    case 4: return ps_clear_fpu();
    case 5: return static_cast<int32_t>(ps_set_ssx(static_cast<uint32_t>(a), static_cast<uint32_t>(b)));
    case 6: return static_cast<int32_t>(ps_get_ssx());
    case 7: ps_destroy_ssx(); return 0;
    default: return 0;
  }
}
