# Build r8: AVX2, 32-bit x86.
set(WYQ_TARGET_CODE     r8)
set(WYQ_TARGET_ARCH     ia32)
set(WYQ_TARGET_ISA_FLAGS "-mavx2;-mfma;-mbmi;-mbmi2;-mlzcnt;-mpopcnt")
set(WYQ_TARGET_PROC_WORD "AVX2")
set(WYQ_TARGET_SUFFIX   avx2)
set(WYQ_TARGET_DOMAINS  "image;vision;signal;color;vecmath;compress;string")
