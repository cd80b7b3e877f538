# The whole test run, as CI does it (cmake -P tools/run_tests.cmake):
#   1. as root, installs what is missing from Debian's packages (32-bit compiler support, GoogleTest's
#      sources, the test peers);
#   2. builds and tests every x86-64 build, every ia32 build, and the x86-64 AVX2 build under
#      AddressSanitizer and UndefinedBehaviorSanitizer;
#   3. runs every fuzz target for about a minute.
# Prints how long each stage took. Exits non-zero when any stage fails.
cmake_minimum_required(VERSION 3.25)
get_filename_component(root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)
set(timings "")

macro(stage name)
  string(TIMESTAMP t0 "%s")
  message(STATUS "== ${name}")
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${root} RESULT_VARIABLE rc)
  string(TIMESTAMP t1 "%s")
  math(EXPR dt "${t1} - ${t0}")
  string(APPEND timings "  ${name}: ${dt} s\n")
  if(NOT rc EQUAL 0)
    message("Stage times:\n${timings}")
    message(FATAL_ERROR "stage '${name}' failed (${rc})")
  endif()
endmacro()

# Debian packages the test run needs; installed only when missing and when running as root.
set(packages g++-multilib googletest libgtest-dev libbenchmark-dev zlib1g-dev liblz4-dev ninja-build)
# The compression peers (test oracles and bench rivals) and Debian's clang for the fuzz targets.
list(APPEND packages libdeflate-dev liblzo2-dev libbz2-dev libzfp-dev clang libclang-rt-dev)
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
set(missing "")
foreach(p IN LISTS packages)
  execute_process(COMMAND dpkg-query -W -f=\${Status} ${p} OUTPUT_VARIABLE st ERROR_QUIET)
  if(NOT st MATCHES "install ok installed")
    list(APPEND missing ${p})
  endif()
endforeach()
if(missing AND uid STREQUAL "0")
  stage("install ${missing}" sh -c "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq ${missing} >/dev/null")
elseif(missing)
  message(WARNING "missing packages (not root, not installed): ${missing}")
endif()

find_program(NINJA ninja)
if(NINJA)
  set(ENV{CMAKE_GENERATOR} Ninja)
endif()

foreach(preset release ia32 asan)
  stage("configure ${preset}" ${CMAKE_COMMAND} --preset ${preset} -DWYQ_TESTS=ON)
  stage("build ${preset}" ${CMAKE_COMMAND} --build --preset ${preset} -j ${jobs})
  stage("test ${preset}" ${CMAKE_CTEST_COMMAND} --preset ${preset} -j ${jobs})
endforeach()
stage("export report" ${CMAKE_COMMAND} -DBUILD=${root}/build/release -P ${root}/tools/export_report.cmake)

# Fuzzing: every libFuzzer target for about a minute, from its committed seeds (new inputs go to the build
# tree, so the seeds stay as committed). A crash, leak or sanitizer report fails the stage.
stage("configure fuzz" ${CMAKE_COMMAND} --preset fuzz)
stage("build fuzz" ${CMAKE_COMMAND} --build --preset fuzz -j ${jobs})
foreach(target inflate huff_table)
  file(MAKE_DIRECTORY ${root}/build/fuzz/work/${target})
  stage("fuzz ${target}" ${root}/build/fuzz/fuzz/fuzz_${target} -max_total_time=60 -rss_limit_mb=2048
        -print_final_stats=1 ${root}/build/fuzz/work/${target} ${root}/fuzz/corpus/${target})
endforeach()

message("Stage times:\n${timings}")
