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
