# The Debian packages the project's commands need, and the one piece of code that installs them.
#
# Included by tools/run_tests.cmake (script mode) and by the benchmark configure (bench/CMakeLists.txt), so
# that the test command and the bench command both work on a fresh machine: what is missing is installed
# from Debian's packages when running as root, and otherwise named in a warning (the commands then go on
# with what there is: a missing test peer fails its tests, a missing bench peer skips its cases).
include_guard(GLOBAL)

# The test run: 32-bit compiler support, GoogleTest's sources, the build tools (Ninja, ccache for the
# compile cache) and the test peers.
set(WYQ_TEST_PACKAGES g++-multilib googletest libgtest-dev libbenchmark-dev zlib1g-dev liblz4-dev ninja-build
    ccache)
# The compression peers (test oracles and bench rivals) and Debian's clang for the fuzz targets.
list(APPEND WYQ_TEST_PACKAGES libdeflate-dev liblzo2-dev libbz2-dev libzfp-dev clang libclang-rt-dev)
# The regular-expression peer (oracle and bench rival) and the Unicode character database its tables are
# checked against.
list(APPEND WYQ_TEST_PACKAGES libpcre2-dev unicode-data)
# The correctly rounded reference of the vector-math accuracy sweep, for both word sizes: the 32-bit test
# programs link Debian's i386 copies (multiarch; the installer below adds the architecture to dpkg).
list(APPEND WYQ_TEST_PACKAGES libmpfr-dev libgmp-dev libmpfr-dev:i386 libgmp-dev:i386)
# The image and colour peers: FFTW (the two-dimensional FFT's layout and scale), OpenCV and libyuv (colour
# conversions), found through pkg-config or by header and library.
list(APPEND WYQ_TEST_PACKAGES pkg-config libfftw3-dev libopencv-dev libyuv-dev)
# The benchmarks: Google Benchmark, pkg-config (which finds the peers) and the peer libraries the rivals
# come from, those of families still to come included.
set(WYQ_BENCH_PACKAGES libbenchmark-dev pkg-config libopencv-dev libsleef-dev libfftw3-dev zlib1g-dev
    libdeflate-dev liblz4-dev liblzo2-dev libbz2-dev libzfp-dev libpcre2-dev libyuv-dev)

# wyq_missing_packages(<out> packages...): those of the packages dpkg does not list as installed.
function(wyq_missing_packages out)
  set(missing "")
  foreach(p IN LISTS ARGN)
    execute_process(COMMAND dpkg-query -W -f=\${Status} ${p} OUTPUT_VARIABLE st ERROR_QUIET)
    if(NOT st MATCHES "install ok installed")
      list(APPEND missing ${p})
    endif()
  endforeach()
  set(${out} "${missing}" PARENT_SCOPE)
endfunction()

# wyq_install_missing_packages(<result> packages...): installs the missing ones when running as root (no
# recommended extras); a package named <name>:<arch> of another architecture first adds that architecture
# to dpkg's list. <result> is "" when nothing was missing, "installed <list>" when they were installed, and
# otherwise the reason they are still missing (also printed as a warning).
function(wyq_install_missing_packages result)
  set(${result} "" PARENT_SCOPE)
  find_program(WYQ_DPKG_QUERY dpkg-query)
  if(NOT WYQ_DPKG_QUERY)
    return()  # not a Debian system: nothing to check
  endif()
  wyq_missing_packages(missing ${ARGN})
  if(NOT missing)
    return()
  endif()
  execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT uid STREQUAL "0")
    set(why "missing packages (not root, not installed): ${missing}")
    message(WARNING "${why}")
    set(${result} "${why}" PARENT_SCOPE)
    return()
  endif()
  list(JOIN missing " " names)
  message(STATUS "wyq: installing ${names}")
  execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE native OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND dpkg --print-foreign-architectures OUTPUT_VARIABLE foreign)
  string(REGEX REPLACE "[ \t\r\n]+" ";" foreign "${foreign}")
  foreach(p IN LISTS missing)
    if(p MATCHES ":([a-z0-9]+)$" AND NOT CMAKE_MATCH_1 STREQUAL native AND NOT CMAKE_MATCH_1 IN_LIST foreign)
      execute_process(COMMAND dpkg --add-architecture ${CMAKE_MATCH_1})
      list(APPEND foreign ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(install "DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends ${names} >/dev/null")
  execute_process(COMMAND sh -c "apt-get update -qq && ${install}" RESULT_VARIABLE rc)
  wyq_missing_packages(still ${missing})
  if(NOT rc EQUAL 0 OR still)
    set(why "installing ${names} failed (${rc}); still missing: ${still}")
    message(WARNING "${why}")
    set(${result} "${why}" PARENT_SCOPE)
    return()
  endif()
  set(${result} "installed ${names}" PARENT_SCOPE)
endfunction()
