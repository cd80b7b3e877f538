# Build descriptions, source sets and deliverables.
#
# A deliverable is one domain library built for one target: its own source set and the sets of the lower
# layers it carries, each compiled once per target as an object library and shared by every deliverable of
# that target, plus a version record and the generated entry binding.

set(WYQ_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)
set(WYQ_EXPORTS_DIR ${WYQ_SOURCE_ROOT}/frame/exports)

# domain: file stem, version query, domain word, carried source sets (lowest layer last). The sets are one
# element, their separators escaped, so that list(GET ... 3) yields all of them. The colour library carries
# frame_fp without frame_fpsel.
set(WYQ_DOMAINS image vision signal color vecmath compress string)
set(WYQ_DOMAIN_image    wyqimage    wyqiGetLibVersion  wyqIP "frame_fp\;frame_fpsel\;frame_ialloc\;image\;signal\;vecmath")
set(WYQ_DOMAIN_vision   wyqvision   wyqcvGetLibVersion wyqCV "frame_fp\;frame_fpsel\;vision\;image\;signal\;vecmath")
set(WYQ_DOMAIN_signal   wyqsignal   wyqsGetLibVersion  wyqSP "frame_fp\;frame_fpsel\;frame_salloc\;signal\;vecmath")
set(WYQ_DOMAIN_color    wyqcolor    wyqccGetLibVersion wyqCC "frame_fp\;color\;image\;signal\;vecmath")
set(WYQ_DOMAIN_vecmath  wyqvecmath  wyqvmGetLibVersion wyqVM "vecmath")
set(WYQ_DOMAIN_compress wyqcompress wyqdcGetLibVersion wyqDC "compress\;signal\;vecmath")
set(WYQ_DOMAIN_string   wyqstring   wyqchGetLibVersion wyqCH "string\;signal\;vecmath")

# Flags every build uses. Contraction stays off: a fused multiply-add is written out where a function's
# definition asks for it. ia32 computes in SSE registers, since x87 excess precision changes results.
# -Wno-psabi: GCC notes that a 32-byte vector passed or returned in a build without AVX changes the calling
# convention; every function with a vector argument is internal to one build (the exported entries take
# plain C types), so no caller compiled otherwise ever sees that convention.
set(WYQ_COMMON_FLAGS -ffp-contract=off -falign-loops=32 -fvisibility=hidden -fPIC -ffunction-sections -fdata-sections
    -fno-semantic-interposition -fno-plt -fstack-protector-strong -Wall -Wextra -Wno-psabi)
set(WYQ_CXX_FLAGS -fno-exceptions -fno-rtti -fvisibility-inlines-hidden -fno-threadsafe-statics)
set(WYQ_IA32_FLAGS -msse2 -mfpmath=sse)
set(WYQ_LINK_FLAGS -Wl,--no-as-needed -Wl,--no-undefined -Wl,-z,relro -Wl,-z,now -Wl,--gc-sections -static-libgcc
    -Wl,-z,noexecstack)

# Element pointers at any byte address are part of the interface (x86 loads and stores need no
# alignment, and the tests sweep byte offsets), so the alignment check of the sanitizer is left out.
set(WYQ_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize=alignment -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
if(WYQ_SANITIZE)
  # The instrumented library compiles at -O1 with line tables, for readable reports at a bearable cost
  # (instrumented, -O1 compiles about 30 % faster than -O2); the tree's own build type stays that of the
  # release tree, so that the uninstrumented test sources compile with the release tree's command line
  # (and the compile cache serves them from it).
  list(APPEND WYQ_COMMON_FLAGS ${WYQ_SANITIZE_FLAGS} -O1 -g1)
  # The sanitizer run-times are shared libraries that the images then need.
  set(WYQ_LINK_FLAGS -Wl,-z,relro -Wl,-z,now -Wl,--gc-sections -fsanitize=address,undefined)
endif()

# Load the target descriptions of this word size.
set(WYQ_ALL_CODES r8 r7 r5 r6 j8 j7 j5 j6)
set(WYQ_CODES "")
foreach(code IN LISTS WYQ_ALL_CODES)
  include(${WYQ_SOURCE_ROOT}/targets/${code}.cmake)
  if(NOT WYQ_TARGET_ARCH STREQUAL WYQ_ARCH)
    continue()
  endif()
  if(WYQ_BUILDS AND NOT code IN_LIST WYQ_BUILDS)
    continue()
  endif()
  list(APPEND WYQ_CODES ${code})
  set(WYQ_ISA_${code} "${WYQ_TARGET_ISA_FLAGS}")
  set(WYQ_PROC_WORD_${code} "${WYQ_TARGET_PROC_WORD}")
  set(WYQ_SUFFIX_${code} "${WYQ_TARGET_SUFFIX}")
  set(WYQ_TARGET_DOMAINS_${code} "${WYQ_TARGET_DOMAINS}")
endforeach()
if(NOT WYQ_CODES)
  message(FATAL_ERROR "No build of word size ${WYQ_ARCH} matches WYQ_BUILDS='${WYQ_BUILDS}'")
endif()
message(STATUS "wyq: ${WYQ_ARCH} builds ${WYQ_CODES}")

# Registers sources (relative to the calling directory) in a named source set.
function(wyq_sources set)
  set(files "")
  foreach(f IN LISTS ARGN)
    get_filename_component(abs ${f} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_LIST_DIR})
    list(APPEND files ${abs})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY WYQ_SET_${set} ${files})
endfunction()

# Compile options of one build, for library code and for tests that link its object libraries.
function(wyq_build_options target code)
  target_compile_options(${target} PRIVATE ${WYQ_COMMON_FLAGS} ${WYQ_ISA_${code}}
    $<$<COMPILE_LANGUAGE:CXX>:${WYQ_CXX_FLAGS}>)
  if(WYQ_ARCH STREQUAL "ia32")
    target_compile_options(${target} PRIVATE ${WYQ_IA32_FLAGS})
  endif()
  target_compile_definitions(${target} PRIVATE WYQ_CODE=${code})
  target_include_directories(${target} BEFORE PRIVATE ${CMAKE_BINARY_DIR}/generated)
  target_include_directories(${target} PRIVATE ${WYQ_SOURCE_ROOT}/include ${WYQ_SOURCE_ROOT}
    ${WYQ_SOURCE_ROOT}/wyqcore/include)
endfunction()

# Through ccache, sources that read a precompiled header compile by way of tools/ccache_pch, which lets
# ccache serve them in every tree and clone (GCC's .gch is not reproducible).
set(WYQ_PCH_LAUNCHER "")
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "(^|/)ccache$")
  set(WYQ_PCH_LAUNCHER ${WYQ_SOURCE_ROOT}/tools/ccache_pch ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# Most library sources read the vector layer's header, and with it the intrinsics headers: about 0.35 s a
# source, 9 % of the library's compile (paired sample of 72 sources). With GCC it is precompiled once per
# build, by an owner that compiles an empty source with the build's options, and every source set of the
# build reads it (the command lines are the same; a source with options of its own skips it). Reading it
# first changes no source's meaning: it depends on no macro a source defines.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(WYQ_LIB_PCH_SOURCE ${CMAKE_BINARY_DIR}/generated/pch_owner.cpp)
  if(NOT EXISTS ${WYQ_LIB_PCH_SOURCE})
    file(WRITE ${WYQ_LIB_PCH_SOURCE} "// Owner of the library's precompiled vector-layer header.\n")
  endif()
endif()
function(wyq_lib_pch target code)
  if(NOT WYQ_LIB_PCH_SOURCE)
    return()
  endif()
  set(owner wyq_lib_pch_${code})
  if(NOT TARGET ${owner})
    add_library(${owner} OBJECT EXCLUDE_FROM_ALL ${WYQ_LIB_PCH_SOURCE})
    wyq_build_options(${owner} ${code})
    target_precompile_headers(${owner} PRIVATE [["simd/simd.h"]])
    set_target_properties(${owner} PROPERTIES CXX_COMPILER_LAUNCHER "${WYQ_PCH_LAUNCHER}")
  endif()
  wyq_pch_skip_own_options(${target})
  set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM ${owner}
    CXX_COMPILER_LAUNCHER "${WYQ_PCH_LAUNCHER}")
endfunction()

# The sources of <target> with compile options of their own read its precompiled header as text: the
# header was compiled with the shared command line only.
function(wyq_pch_skip_own_options target)
  get_target_property(files ${target} SOURCES)
  foreach(f IN LISTS files)
    get_source_file_property(own ${f} COMPILE_OPTIONS)
    if(own)
      set_source_files_properties(${f} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()

# The object library of one source set for one build, made once; empty sets give no target.
function(wyq_object_set out set code)
  set(tgt wyqobj_${set}_${code})
  if(NOT TARGET ${tgt})
    get_property(files GLOBAL PROPERTY WYQ_SET_${set})
    if(NOT files)
      set(${out} "" PARENT_SCOPE)
      return()
    endif()
    add_library(${tgt} OBJECT ${files})
    wyq_build_options(${tgt} ${code})
    wyq_lib_pch(${tgt} ${code})
  endif()
  set(${out} ${tgt} PARENT_SCOPE)
endfunction()

# One deliverable: lib<stem>_<suffix>.so for a domain and a build.
function(wyq_add_deliverable domain code)
  list(GET WYQ_DOMAIN_${domain} 0 stem)
  list(GET WYQ_DOMAIN_${domain} 1 query)
  list(GET WYQ_DOMAIN_${domain} 2 word)
  list(GET WYQ_DOMAIN_${domain} 3 sets)
  set(name ${stem}_${WYQ_SUFFIX_${code}})

  # The version record is the one piece compiled per domain and build.
  add_library(wyqver_${name} OBJECT ${WYQ_SOURCE_ROOT}/frame/version.cpp)
  wyq_build_options(wyqver_${name} ${code})
  # The texts hold spaces and parentheses, which compile definitions cannot carry: a header does.
  set(cfg ${CMAKE_CURRENT_BINARY_DIR}/bind/${name}_version.h)
  set(procword "${WYQ_PROC_WORD_${code}}")
  file(CONFIGURE OUTPUT ${cfg} CONTENT [[
#define WYQ_VERSION_QUERY @query@
#define WYQ_LIBRARY_NAME "@word@ @procword@ (@code@)"
#define WYQ_CODE_TEXT "@code@"
#define WYQ_VERSION_MAJOR @PROJECT_VERSION_MAJOR@
#define WYQ_VERSION_MINOR @PROJECT_VERSION_MINOR@
#define WYQ_VERSION_PATCH @PROJECT_VERSION_PATCH@
#define WYQ_VERSION_REVISION @WYQ_REVISION@
#define WYQ_VERSION_TEXT "@WYQ_VERSION_TEXT@"
#define WYQ_BUILD_DATE "@WYQ_BUILD_DATE@"
]] @ONLY)
  # Named relative to an include folder: a tree's own path in a definition would make every clone miss
  # the compile cache (the cache rewrites include folders, not definitions).
  target_include_directories(wyqver_${name} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/bind)
  target_compile_definitions(wyqver_${name} PRIVATE WYQ_VERSION_CONFIG="${name}_version.h")

  set(objlibs wyqver_${name})
  foreach(set IN LISTS sets)
    wyq_object_set(obj ${set} ${code})
    if(obj)
      list(APPEND objlibs ${obj})
    endif()
  endforeach()
  set(objexprs "")
  foreach(o IN LISTS objlibs)
    list(APPEND objexprs "$<TARGET_OBJECTS:${o}>")
  endforeach()

  wyq_binding(${name} ${domain} ${code} "${objlibs}" "${objexprs}" "")

  add_library(${name} SHARED ${CMAKE_CURRENT_BINARY_DIR}/bind/${name}.S ${objexprs})
  add_dependencies(${name} ${objlibs})
  set_target_properties(${name} PROPERTIES
    LINKER_LANGUAGE C
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib
    LINK_DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/bind/${name}.map)
  target_link_options(${name} PRIVATE ${WYQ_LINK_FLAGS}
    -Wl,--version-script=${CMAKE_CURRENT_BINARY_DIR}/bind/${name}.map)
  # CMake appends the C++ run-time for C++ objects; --as-needed after wyqcore drops it unless used (and the
  # image test then fails, since a deliverable must not need it).
  target_link_libraries(${name} PRIVATE wyqcore -Wl,--as-needed)

  set_property(GLOBAL APPEND PROPERTY WYQ_DELIVERABLES ${name})
  set_property(GLOBAL PROPERTY WYQ_DELIVERABLE_${name} ${domain} ${code})
endfunction()

# Generates the entry stubs, cells and version script of one image from the names its objects implement.
# extra_table: an additional name table owned by this image (used by the binding's own test fixture).
function(wyq_binding name domain code objlibs objexprs extra_table)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/bind)
  # One object a line: a set of several files expands to a list, which JOIN breaks up.
  set(lines "")
  foreach(e IN LISTS objexprs)
    list(APPEND lines "$<JOIN:${e},\n>")
  endforeach()
  list(JOIN lines "\n" content)
  file(GENERATE OUTPUT ${dir}/${name}.objects CONTENT "${content}\n")
  file(GLOB tables ${WYQ_EXPORTS_DIR}/*.names)
  add_custom_command(
    OUTPUT ${dir}/${name}.S ${dir}/${name}.map ${dir}/${name}.exports
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DCODE=${code} -DARCH=${WYQ_ARCH} -DDOMAIN=${domain}
            -DTABLES=${WYQ_EXPORTS_DIR} -DEXTRA_TABLE=${extra_table} -DOBJECTS=${dir}/${name}.objects
            -DOUT=${dir}/${name} -P ${WYQ_SOURCE_ROOT}/tools/gen_binding.cmake
    DEPENDS ${objexprs} ${objlibs} ${dir}/${name}.objects ${tables} ${extra_table}
            ${WYQ_SOURCE_ROOT}/tools/gen_binding.cmake
    COMMENT "Binding ${name}"
    VERBATIM)
endfunction()

# Build date of the version records: from SOURCE_DATE_EPOCH, else the commit date, so that two builds of one
# commit are byte-identical. Month, day in two characters, four-digit year.
function(wyq_build_date out)
  if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git log -1 --format=%ct WORKING_DIRECTORY ${WYQ_SOURCE_ROOT}
      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc ERROR_QUIET)
    if(rc EQUAL 0 AND epoch)
      set(ENV{SOURCE_DATE_EPOCH} ${epoch})
    endif()
  endif()
  string(TIMESTAMP month "%b" UTC)
  string(TIMESTAMP day "%d" UTC)
  string(TIMESTAMP year "%Y" UTC)
  string(REGEX REPLACE "^0" " " day "${day}")
  set(${out} "${month} ${day} ${year}" PARENT_SCOPE)
endfunction()

wyq_build_date(WYQ_BUILD_DATE)
set(WYQ_VERSION_TEXT "${PROJECT_VERSION} Release (r${WYQ_REVISION})")
string(LENGTH "${WYQ_VERSION_TEXT}" _len)
if(NOT _len EQUAL 22)
  message(FATAL_ERROR "The version text '${WYQ_VERSION_TEXT}' must be 22 characters")
endif()

function(wyq_add_all_deliverables)
  foreach(code IN LISTS WYQ_CODES)
    foreach(domain IN LISTS WYQ_TARGET_DOMAINS_${code})
      wyq_add_deliverable(${domain} ${code})
    endforeach()
  endforeach()
  # A list the export report and the image tests read: name domain code file exports-list.
  get_property(libs GLOBAL PROPERTY WYQ_DELIVERABLES)
  set(rows "")
  foreach(lib IN LISTS libs)
    get_property(dc GLOBAL PROPERTY WYQ_DELIVERABLE_${lib})
    list(GET dc 0 domain)
    list(GET dc 1 code)
    string(APPEND rows "${lib} ${domain} ${code} $<TARGET_FILE:${lib}> ${CMAKE_BINARY_DIR}/bind/${lib}.exports\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/wyq_deliverables.txt CONTENT "${rows}")
endfunction()
