# The whole test run, as CI does it (cmake [-DJOBS=<n>] [-DWERROR=ON|OFF] -P tools/run_tests.cmake):
#   1. as root, installs what is missing from Debian's packages (32-bit compiler support, GoogleTest's
#      sources, the build tools, the test peers: tools/debian_packages.cmake);
#   2. builds and tests every x86-64 build, every ia32 build, and the x86-64 AVX2 build under
#      AddressSanitizer and UndefinedBehaviorSanitizer, each tree's tests beside the next tree's build (the
#      x86-64 tree's tests include the benchmarks' check mode);
#   3. runs every fuzz target for about a minute, side by side.
# Compiles through ccache where the machine has it, the cache shared by every checkout of the project, so
# that a fresh clone in another folder compiles only what changed. Builds and tests with JOBS parallel
# jobs (default: every logical core). Prints how long each stage took and the cache's hits of this run.
# Exits non-zero when any stage fails.
#
# WERROR (on by default) configures every tree with WYQ_WERROR, so that a compiler warning fails the build;
# the trees' command lines then carry -Werror, so their objects are cached apart from those of trees
# configured without it (-DWERROR=OFF for a compiler newer than the one the tree is kept clean with).
cmake_minimum_required(VERSION 3.25)
get_filename_component(root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
if(NOT DEFINED WERROR)
  set(WERROR ON)
endif()
include(${root}/tools/debian_packages.cmake)
if(NOT JOBS)
  cmake_host_system_information(RESULT JOBS QUERY NUMBER_OF_LOGICAL_CORES)
endif()
set(timings "")

macro(stage_done name t0)
  string(TIMESTAMP t1 "%s")
  math(EXPR dt "${t1} - ${t0}")
  string(APPEND timings "  ${name}: ${dt} s\n")
endmacro()

# The compile cache's hits and misses of this run so far, and each stage's time.
macro(report)
  if(CCACHE AND EXISTS ${root}/build/ccache-stats.log)
    execute_process(COMMAND ${CCACHE} --show-log-stats OUTPUT_VARIABLE stats)
    string(REGEX MATCH "Hits: *[0-9]+ / *[0-9]+[^\n]*" hits "${stats}")
    string(REGEX MATCH "Misses: *[0-9]+ / *[0-9]+[^\n]*" misses "${stats}")
    message("Compile cache: ${hits}, ${misses}")
  endif()
  message("Stage times (${JOBS} jobs):\n${timings}")
endmacro()

macro(stage name)
  string(TIMESTAMP t0 "%s")
  message(STATUS "== ${name}")
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${root} RESULT_VARIABLE rc)
  stage_done("${name}" ${t0})
  if(NOT rc EQUAL 0)
    report()
    message(FATAL_ERROR "stage '${name}' failed (${rc})")
  endif()
endmacro()

string(TIMESTAMP t0 "%s")
wyq_install_missing_packages(installed ${WYQ_TEST_PACKAGES})
if(installed MATCHES "^installed ")
  stage_done("${installed}" ${t0})
elseif(installed MATCHES "^installing ")
  message(FATAL_ERROR "${installed}")
endif()

find_program(NINJA ninja)
if(NINJA)
  set(ENV{CMAKE_GENERATOR} Ninja)
endif()

# The compile cache. Paths below the checkout reach the compiler relative to it (CCACHE_BASEDIR), and the
# debug information names directories relative to it too (ccache then hashes the mapped directory), so an
# object compiled in one clone serves every other. The cache is ccache's own (under $HOME unless
# configured elsewhere), which outlives the clones; the flags reach each tree at its first configure.
find_program(CCACHE ccache)
set(launchers "")
if(CCACHE)
  set(ENV{CCACHE_BASEDIR} ${root})
  if(NOT DEFINED ENV{CCACHE_DIR} AND NOT DEFINED ENV{HOME})
    set(ENV{CCACHE_DIR} /var/cache/ccache)
  endif()
  foreach(var CFLAGS CXXFLAGS ASMFLAGS)
    set(ENV{${var}} "$ENV{${var}} -fdebug-prefix-map=${root}=.")
  endforeach()
  # (CMake takes a launcher for C and C++, not for assembly: passed one, it warns that the variable went
  # unused. The few generated binding sources assemble in a moment.)
  foreach(lang C CXX)
    list(APPEND launchers -DCMAKE_${lang}_COMPILER_LAUNCHER=${CCACHE})
  endforeach()
  # On a miss ccache runs the preprocessor before the compiler, to hash the preprocessed text; in depend
  # mode it takes the included files from the compiler's dependency file instead (every source has one),
  # which saves that pass. The hits are the same: they come from the direct lookup in both modes.
  if(NOT DEFINED ENV{CCACHE_DEPEND})
    set(ENV{CCACHE_DEPEND} 1)
  endif()
  # This run's own hits and misses, whatever else uses the cache meanwhile.
  file(MAKE_DIRECTORY ${root}/build)
  set(ENV{CCACHE_STATSLOG} ${root}/build/ccache-stats.log)
  file(REMOVE ${root}/build/ccache-stats.log)
else()
  message(STATUS "ccache not found: every source is compiled")
endif()

# One tree's tests run while the next tree builds: a build leaves cores idle while it configures, links and
# waits on its longest compiles, and a test stage while its longest tests finish, so side by side they take
# less than one after the other. The tests write only to their log (printed when they end), the build to
# the console; the stage times list the pair's time and the tests' own.
macro(stage_beside name tested)
  string(TIMESTAMP t0 "%s")
  message(STATUS "== ${name}, beside test ${tested}")
  set(log ${root}/build/test-${tested}.log)
  file(REMOVE ${log})
  execute_process(
    COMMAND ${CMAKE_CTEST_COMMAND} --preset ${tested} -j ${JOBS} -Q --output-log ${log}
    COMMAND ${ARGN}
    WORKING_DIRECTORY ${root} RESULTS_VARIABLE rcs)
  stage_done("${name}, beside test ${tested}" ${t0})
  list(GET rcs 0 trc)
  list(GET rcs 1 brc)
  set(tlog "")
  if(EXISTS ${log})
    file(READ ${log} tlog)
  endif()
  if(trc EQUAL 0)
    string(REGEX MATCH "[0-9]+% tests passed[^\n]*" summary "${tlog}")
    message(STATUS "test ${tested}: ${summary}")
  else()
    message("${tlog}")
  endif()
  string(REGEX MATCH "Total Test time \\(real\\) = *[0-9.]+" ttime "${tlog}")
  string(REGEX REPLACE ".*= *" "" ttime "${ttime}")
  string(APPEND timings "  test ${tested}: ${ttime} s\n")
  if(NOT trc EQUAL 0 OR NOT brc EQUAL 0)
    report()
    if(NOT trc EQUAL 0)
      message(FATAL_ERROR "stage 'test ${tested}' failed (${trc})")
    endif()
    message(FATAL_ERROR "stage '${name}' failed (${brc})")
  endif()
endmacro()

# The release tree also builds the benchmark binaries (for its first build, over the libraries it builds
# anyway), so that its tests run each one's check mode: every case once at its smallest size against every
# build's library, no timing; a rival that disagrees beyond its tolerance fails the run.
set(extra_release -DWYQ_BENCH=ON)
set(previous "")
foreach(preset release ia32 asan)
  stage("configure ${preset}" ${CMAKE_COMMAND} --preset ${preset} -DWYQ_TESTS=ON -DWYQ_WERROR=${WERROR} ${extra_${preset}}
        ${launchers})
  if(previous)
    stage_beside("build ${preset}" ${previous} ${CMAKE_COMMAND} --build --preset ${preset} -j ${JOBS})
  else()
    stage("build ${preset}" ${CMAKE_COMMAND} --build --preset ${preset} -j ${JOBS})
    stage("export report" ${CMAKE_COMMAND} -DBUILD=${root}/build/release -P ${root}/tools/export_report.cmake)
  endif()
  set(previous ${preset})
endforeach()

# Fuzzing: every libFuzzer target for about a minute from its committed seeds, side by side (each target
# is a test of the fuzz tree: fuzz/CMakeLists.txt). A crash, leak or sanitizer report fails the stage. The
# targets run alone, so that each gets its share of the cores for its minute.
stage("configure fuzz" ${CMAKE_COMMAND} --preset fuzz -DWYQ_WERROR=${WERROR} ${launchers})
stage_beside("build fuzz" ${previous} ${CMAKE_COMMAND} --build --preset fuzz -j ${JOBS})
stage("fuzz" ${CMAKE_CTEST_COMMAND} --preset fuzz -j ${JOBS})

report()
