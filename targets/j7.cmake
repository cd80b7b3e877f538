# Build j7: AVX, x86-64.
set(WYQ_TARGET_CODE     j7)
set(WYQ_TARGET_ARCH     x64)
set(WYQ_TARGET_ISA_FLAGS "-mavx;-mpopcnt")
set(WYQ_TARGET_PROC_WORD "AVX")
set(WYQ_TARGET_SUFFIX   x64avx)
set(WYQ_TARGET_DOMAINS  "image;vision;color;compress")
