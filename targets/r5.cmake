# Build r5: SSE4.2, 32-bit x86.
set(WYQ_TARGET_CODE     r5)
set(WYQ_TARGET_ARCH     ia32)
set(WYQ_TARGET_ISA_FLAGS "-msse4.2;-mpopcnt")
set(WYQ_TARGET_PROC_WORD "SSE4.2")
set(WYQ_TARGET_SUFFIX   sse42)
set(WYQ_TARGET_DOMAINS  "image;vision;color;compress")
