# Every source set, registered by the directory that holds its files. A directory lists its sources with
# wyq_sources(<set> files...); the sets each deliverable carries are in WyqBuild.cmake.
foreach(dir frame image vision signal vecmath color compress string)
  if(EXISTS ${WYQ_SOURCE_ROOT}/${dir}/sources.cmake)
    include(${WYQ_SOURCE_ROOT}/${dir}/sources.cmake)
  endif()
endforeach()
