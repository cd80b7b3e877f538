# Build r7: AVX, 32-bit x86.
set(WYQ_TARGET_CODE     r7)
set(WYQ_TARGET_ARCH     ia32)
set(WYQ_TARGET_ISA_FLAGS "-mavx;-mpopcnt")
set(WYQ_TARGET_PROC_WORD "AVX")
set(WYQ_TARGET_SUFFIX   avx)
set(WYQ_TARGET_DOMAINS  "image;vision;color;compress")
