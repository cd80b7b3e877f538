# Build j8: AVX2, x86-64.
set(WYQ_TARGET_CODE     j8)
set(WYQ_TARGET_ARCH     x64)
set(WYQ_TARGET_ISA_FLAGS "-mavx2;-mfma;-mbmi;-mbmi2;-mlzcnt;-mpopcnt")
set(WYQ_TARGET_PROC_WORD "AVX2")
set(WYQ_TARGET_SUFFIX   x64avx2)
set(WYQ_TARGET_DOMAINS  "image;vision;signal;color;vecmath;compress;string")
