# Build r6: SSSE3, 32-bit x86.
set(WYQ_TARGET_CODE     r6)
set(WYQ_TARGET_ARCH     ia32)
set(WYQ_TARGET_ISA_FLAGS "-mssse3")
set(WYQ_TARGET_PROC_WORD "Onyr")
set(WYQ_TARGET_SUFFIX   ssse3)
set(WYQ_TARGET_DOMAINS  "image;vision;signal;color;vecmath;compress;string")
