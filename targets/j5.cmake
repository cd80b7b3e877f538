# Build j5: SSE4.2, x86-64.
set(WYQ_TARGET_CODE     j5)
set(WYQ_TARGET_ARCH     x64)
set(WYQ_TARGET_ISA_FLAGS "-msse4.2;-mpopcnt")
set(WYQ_TARGET_PROC_WORD "SSE4.2")
set(WYQ_TARGET_SUFFIX   x64sse42)
set(WYQ_TARGET_DOMAINS  "image;vision;color;compress")
