# Installs a build tree into a fresh prefix and builds the consumer program against it twice, through
# pkg-config and through find_package(wyq), for each named deliverable; runs each program.
# cmake -DBUILD=<tree> -DWORK=<scratch dir> -DLIBS="signal_x64avx2;signal_x64ssse3" -P tools/check_install.cmake
cmake_minimum_required(VERSION 3.25)
get_filename_component(root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(prefix ${WORK}/prefix)
file(REMOVE_RECURSE ${WORK})

macro(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
endmacro()

run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix})
# The pkg-config folder is <libdir>/pkgconfig, wherever the tree's library folder is.
file(GLOB_RECURSE corepc ${prefix}/wyqcore.pc)
get_filename_component(pcdirs "${corepc}" DIRECTORY)
find_program(CC NAMES cc gcc REQUIRED)
find_program(PKGCONFIG pkg-config REQUIRED)

foreach(lib IN LISTS LIBS)
  # pkg-config: the flags it gives are all a plain compiler line needs.
  set(ENV{PKG_CONFIG_PATH} "${pcdirs}")
  run(${PKGCONFIG} --cflags --libs wyq${lib})
  string(STRIP "${out}" flags)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  run(${CC} -std=c99 -o ${WORK}/pc_${lib} ${root}/tests/install/consumer.c ${flags})
  get_filename_component(libdir ${pcdirs} DIRECTORY)
  set(ENV{LD_LIBRARY_PATH} ${libdir})
  run(${WORK}/pc_${lib})
  message(STATUS "pkg-config ${lib}: ${out}")
  unset(ENV{LD_LIBRARY_PATH})

  # find_package(wyq): the imported target carries include directory, library and wyq::core.
  run(${CMAKE_COMMAND} -S ${root}/tests/install -B ${WORK}/cm_${lib} -DCMAKE_PREFIX_PATH=${prefix}
      -DLIB=${lib})
  run(${CMAKE_COMMAND} --build ${WORK}/cm_${lib})
  run(${WORK}/cm_${lib}/consumer)
  message(STATUS "find_package ${lib}: ${out}")
endforeach()
