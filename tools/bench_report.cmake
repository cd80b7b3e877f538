# Benchmark report (cmake [-DBUILD=<dir>] [-DMIN_TIME=<seconds>] [-DFILTER=<regex>] -P tools/bench_report.cmake).
#
# Runs every bench_<domain> binary of a configured and built benchmark tree (default build/bench, the
# bench preset), each benchmark for at least MIN_TIME seconds (default 0.1), and prints per binary the
# cases it left out and one table: case, size, wyq and rival throughput, and their ratio (wyq over rival;
# above 1 wyq is faster). Builds nothing.
cmake_minimum_required(VERSION 3.25)
get_filename_component(root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
if(NOT BUILD)
  set(BUILD ${root}/build/bench)
endif()
if(NOT MIN_TIME)
  set(MIN_TIME 0.1)
endif()
file(GLOB bins ${BUILD}/bench/bench_*)
if(NOT bins)
  message(FATAL_ERROR "no benchmark binaries in ${BUILD}/bench: "
    "cmake --preset bench && cmake --build --preset bench first")
endif()

set(args --benchmark_min_time=${MIN_TIME} --benchmark_color=false)
if(FILTER)
  list(APPEND args --benchmark_filter=${FILTER})
endif()
set(fail "")
foreach(bin IN LISTS bins)
  get_filename_component(name ${bin} NAME)
  execute_process(COMMAND ${bin} ${args} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  message("== ${name}")
  if(NOT rc EQUAL 0)
    list(APPEND fail ${name})
    message("${out}${err}")
    continue()
  endif()
  # Standard output holds the notes of cases left out, the console report, and last the ratio table; the
  # machine description goes to standard error.
  string(REGEX MATCHALL "(^|\n)(skipped|processor cannot)[^\n]*" notes "${out}")
  foreach(n IN LISTS notes)
    string(STRIP "${n}" n)
    message("${n}")
  endforeach()
  string(FIND "${out}" "\nwyq/rival" at)
  if(at LESS 0)
    message("(nothing measured)\n")
  else()
    math(EXPR at "${at} + 1")
    string(SUBSTRING "${out}" ${at} -1 table)
    message("${table}")
  endif()
endforeach()
if(fail)
  message(FATAL_ERROR "failed: ${fail}")
endif()
