# Every source set. A domain directory's C++ sources (recursively) form its set; frame/ registers its own
# sets by family in frame/sources.cmake. Globbing with CONFIGURE_DEPENDS lets a new file join its set on
# the next build without editing a list.
foreach(dir image vision signal vecmath color compress string)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${WYQ_SOURCE_ROOT}/${dir}/*.cpp)
  if(files)
    set_property(GLOBAL APPEND PROPERTY WYQ_SET_${dir} ${files})
  endif()
endforeach()
include(${WYQ_SOURCE_ROOT}/frame/sources.cmake)
include(${WYQ_SOURCE_ROOT}/vecmath/sources.cmake)

# Sources whose per-pixel work runs under a rounding mode they set themselves: nothing may be folded or
# moved under an assumed round-to-nearest.
set_source_files_properties(${WYQ_SOURCE_ROOT}/vision/motion/undistort_radial.cpp PROPERTIES COMPILE_OPTIONS -frounding-math)
# The integer filter pipelines convert floats to integers in the caller's rounding mode by the maths
# built-in (pipeline.h, roundClamp16s): without errno it is the conversion instruction, in scalar code and in
# the loops the vectoriser takes. No other maths function is called there.
set_source_files_properties(${WYQ_SOURCE_ROOT}/vision/pipeline/row_16s.cpp ${WYQ_SOURCE_ROOT}/vision/pipeline/row_8u16s.cpp
                            ${WYQ_SOURCE_ROOT}/vision/pipeline/column.cpp PROPERTIES COMPILE_OPTIONS -fno-math-errno)
# The packed 4:2:2 luma pick and the other byte moves of these rows are loops of about ten instructions:
# aligned to 32 bytes one may straddle two 64-byte fetch windows, which took the 640 x 480 luma pick from
# 6.1 to 9.2 µs with the same instructions (SSE4.2 build). Aligned to 64 bytes each such loop lies in one
# (those the compiler aligns at all: a loop it enters by falling through takes simd::loopOnLine).
set_source_files_properties(${WYQ_SOURCE_ROOT}/color/lumachroma/repack_layout.cpp PROPERTIES COMPILE_OPTIONS -falign-loops=64)
# The byte scans' main loops (four registers a step, about 80 bytes of code in the 16-byte builds): aligned
# to 32 bytes only, the backward scan's fell on the middle of a 64-byte line after code before it grew,
# and took 4 KiB from 43 to 58 ns with the same instructions (SSSE3 build); aligned to 64 it starts one.
set_source_files_properties(${WYQ_SOURCE_ROOT}/string/search/find_byte.cpp PROPERTIES COMPILE_OPTIONS -falign-loops=64)
# The power spectrum rows (a one-register loop of eight instructions, 37 bytes): aligned to 32 bytes it fell
# across a 64-byte line and took 4 KiB in 58 ns against 30-38 ns on one line (AVX2 build).
set_source_files_properties(${WYQ_SOURCE_ROOT}/signal/power/magnitude.cpp PROPERTIES COMPILE_OPTIONS -falign-loops=64)
# The terminated search's entry runs without the address checker (its aligned reads pass the caller's
# allocation, never a page the string does not reach). The kernels inlined into it still mark their scoped
# locals out of scope at their ends, and an entry without the checker clears nothing on return: a later
# caller's frame on that stack then reads as used after scope (a test that ran after the terminated
# searches in one process). Scope marking is left out of that source.
if(WYQ_SANITIZE)
  set_property(SOURCE ${WYQ_SOURCE_ROOT}/string/search/find.cpp APPEND PROPERTY COMPILE_OPTIONS
               -fno-sanitize-address-use-after-scope)
endif()
