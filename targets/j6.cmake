# Build j6: SSSE3, x86-64.
set(WYQ_TARGET_CODE     j6)
set(WYQ_TARGET_ARCH     x64)
set(WYQ_TARGET_ISA_FLAGS "-mssse3")
set(WYQ_TARGET_PROC_WORD "Onyr")
set(WYQ_TARGET_SUFFIX   x64ssse3)
set(WYQ_TARGET_DOMAINS  "image;vision;signal;color;vecmath;compress;string")
